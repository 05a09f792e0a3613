// Streams in the class library's terms (a position over bytes), and the component stream: a component's
// class name, name and properties (integers, Booleans, texts, identifiers, sets, string lists and
// collections of items) in a binary form of our own.
//
// Component stream layout (integers little-endian):
//   "ZCS1", text ClassName, text Name, properties, 0-length text (end of properties)
//   property   = text Name (not empty), value
//   text       = uint32 byte count, UTF-8 bytes
//   value      = uint8 kind, then: 1 int32 | 2 false | 3 true | 4 text | 5 identifier text |
//                6 set: uint32 count, identifier texts | 7 list: uint32 count, texts |
//                8 collection: uint32 count, per item its properties and a 0-length text
// Invariants of the reader: every count and length is checked against the bytes left before anything is
// allocated, collections nest at most MaxCollectionDepth deep, and any failure leaves the stream's position
// where it was and reports what was wrong and where; nothing is read past the stream's end.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace platform {

// A stream that cannot be read as what it should hold.
class EReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A stream that cannot be loaded from or saved to its file.
class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TStream {
public:
    virtual ~TStream() = default;
    virtual qint64 Size() const = 0;
    virtual qint64 Position() const = 0;
    // Clamped to 0..Size().
    virtual void SetPosition(qint64 Value) = 0;
    // Up to Count bytes from the position on; the position moves past them.
    virtual QByteArray Read(qint64 Count) = 0;
    // Writes at the position, growing the stream as needed; the position moves past the bytes.
    virtual void Write(const QByteArray& Bytes) = 0;
};

class TMemoryStream : public TStream {
public:
    // Files larger than this are refused by LoadFromFile.
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

    TMemoryStream() = default;
    explicit TMemoryStream(const QByteArray& Bytes) : FData(Bytes) {}
    qint64 Size() const override { return FData.size(); }
    qint64 Position() const override { return FPosition; }
    void SetPosition(qint64 Value) override;
    QByteArray Read(qint64 Count) override;
    void Write(const QByteArray& Bytes) override;
    const QByteArray& Memory() const { return FData; }
    void Clear();
    // The whole file becomes the stream (position 0); a failure raises EStreamError with the reason.
    void LoadFromFile(const QString& FileName);
    // Writes the whole stream atomically; a failure raises EStreamError with the reason.
    void SaveToFile(const QString& FileName) const;

private:
    QByteArray FData;
    qint64 FPosition = 0;
};

// ---- Component stream ------------------------------------------------------------------------------

struct TStreamProperty;
// The items of a collection: each item's properties in their order.
using TStreamItems = std::vector<std::vector<TStreamProperty>>;

struct TStreamValue {
    enum Kind : std::uint8_t { vkInteger = 1, vkFalse = 2, vkTrue = 3, vkString = 4, vkIdent = 5, vkSet = 6, vkList = 7, vkCollection = 8 };
    Kind kind = vkInteger;
    std::int32_t Int = 0;
    // vkString and vkIdent.
    QString Text;
    // vkSet (identifiers) and vkList (texts).
    QStringList Strings;
    TStreamItems Items;

    static TStreamValue Integer(std::int32_t V);
    static TStreamValue Boolean(bool V);
    static TStreamValue String(const QString& V);
    static TStreamValue Ident(const QString& V);
    static TStreamValue Set(const QStringList& V);
    static TStreamValue List(const QStringList& V);
    static TStreamValue Collection(TStreamItems V);
    bool IsBoolean() const { return kind == vkFalse || kind == vkTrue; }
};

struct TStreamProperty {
    QString Name;
    TStreamValue Value;
};

struct TStreamComponent {
    QString ClassName;
    QString Name;
    std::vector<TStreamProperty> Properties;
};

constexpr int MaxCollectionDepth = 4;

// Writes the component at the stream's position.
void WriteComponent(TStream& Stream, const TStreamComponent& Component);
// Reads a component from the stream's position and moves past it. Bad, truncated or oversized input raises
// EReadError ("Invalid component stream at byte <n>: <what>") and leaves the position unchanged.
TStreamComponent ReadComponent(TStream& Stream);

}  // namespace platform
