/*
 * Keeps bytes in memory behind a position, and turns a component's class name, name and properties
 * into a flat byte form and back. Writing builds the whole form in a private buffer and hands it
 * to the stream in one call. Reading copies the bytes from the position on, decodes the copy
 * recursively and moves the position only on success. Writer and reader mirror each other field by
 * field, so a change to one needs the same change in the other.
 */
#include "platform/Streams.h"

#include "platform/FileUtils.h"

#include <QStringDecoder>

#include <algorithm>

namespace platform {

// ---------------------------------------------------------------------------------------------------------
// Memory stream

void TMemoryStream::SetPosition(qint64 Value)
{
    FPosition = std::clamp<qint64>(Value, 0, FData.size());
}

QByteArray TMemoryStream::Read(qint64 Count)
{
    // FPosition stays within 0..size, so the upper bound here is not negative. With 10 bytes and
    // position 8, Read(5) returns 2 bytes and stops at 10; a negative count returns nothing.
    const qint64 n = std::clamp<qint64>(Count, 0, FData.size() - FPosition);
    QByteArray out = FData.mid(FPosition, n);
    FPosition += n;
    return out;
}

void TMemoryStream::Write(const QByteArray& Bytes)
{
    const qint64 end = FPosition + Bytes.size();
    // The array must grow before the copy. With 10 bytes and position 8, writing 5 bytes gives end
    // 13: bytes 8 and 9 are overwritten and 10 to 12 are new.
    if (end > FData.size()) FData.resize(end);
    std::copy(Bytes.cbegin(), Bytes.cend(), FData.begin() + FPosition);
    FPosition = end;
}

void TMemoryStream::Clear()
{
    FData.clear();
    // A position left behind would lie past the now empty data and break the range that Read and
    // Write rely on.
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const QString& FileName)
{
    // The file is read into a local first, so a failed load leaves both the data and the position
    // as they were.
    QByteArray bytes;
    QString why;
    if (!ReadFileBytes(FileName, bytes, &why, MaxFileBytes))
        throw EStreamError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, why).toStdString());
    FData = bytes;
    FPosition = 0;
}

void TMemoryStream::SaveToFile(const QString& FileName) const
{
    QString why;
    if (!WriteFileAtomic(FileName, FData, &why))
        throw EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, why).toStdString());
}

// ---------------------------------------------------------------------------------------------------------
// Component stream values

TStreamValue TStreamValue::Integer(std::int32_t V)
{
    TStreamValue v;
    v.kind = vkInteger;
    v.Int = V;
    return v;
}

TStreamValue TStreamValue::Boolean(bool V)
{
    TStreamValue v;
    v.kind = V ? vkTrue : vkFalse;
    return v;
}

TStreamValue TStreamValue::String(const QString& V)
{
    TStreamValue v;
    v.kind = vkString;
    v.Text = V;
    return v;
}

TStreamValue TStreamValue::Ident(const QString& V)
{
    TStreamValue v;
    v.kind = vkIdent;
    v.Text = V;
    return v;
}

TStreamValue TStreamValue::Set(const QStringList& V)
{
    TStreamValue v;
    v.kind = vkSet;
    v.Strings = V;
    return v;
}

TStreamValue TStreamValue::List(const QStringList& V)
{
    TStreamValue v;
    v.kind = vkList;
    v.Strings = V;
    return v;
}

TStreamValue TStreamValue::Collection(TStreamItems V)
{
    TStreamValue v;
    v.kind = vkCollection;
    v.Items = std::move(V);
    return v;
}

// ---------------------------------------------------------------------------------------------------------
// Writing

namespace {

constexpr char Signature[4] = {'Z', 'C', 'S', '1'};

class Writer {
public:
    QByteArray out;

    void u32(std::uint32_t v)
    {
        // Lowest byte first, whatever the machine's own order: 258 becomes 02 01 00 00.
        for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void text(const QString& s)
    {
        const QByteArray b = s.toUtf8();
        u32(static_cast<std::uint32_t>(b.size()));
        out.append(b);
    }
    void texts(const QStringList& l)
    {
        u32(static_cast<std::uint32_t>(l.size()));
        for (const QString& s : l) text(s);
    }
    void properties(const std::vector<TStreamProperty>& props)
    {
        for (const TStreamProperty& p : props) {
            // An empty name ends a property list, so such a property cannot be written.
            if (p.Name.isEmpty()) continue;
            text(p.Name);
            value(p.Value);
        }
        // A zero count is also what text() writes for an empty string, so the reader meets it as
        // an empty name and stops.
        u32(0);
    }
    void value(const TStreamValue& v)
    {
        // The enum's numbers are the bytes stored here, so renumbering a kind changes how existing
        // streams are read.
        out.append(static_cast<char>(v.kind));
        switch (v.kind) {
        case TStreamValue::vkInteger: u32(static_cast<std::uint32_t>(v.Int)); break;
        case TStreamValue::vkFalse:
        case TStreamValue::vkTrue: break;
        case TStreamValue::vkString:
        case TStreamValue::vkIdent: text(v.Text); break;
        case TStreamValue::vkSet:
        case TStreamValue::vkList: texts(v.Strings); break;
        case TStreamValue::vkCollection:
            u32(static_cast<std::uint32_t>(v.Items.size()));
            for (const auto& item : v.Items) properties(item);
            break;
        }
    }
};

// ---------------------------------------------------------------------------------------------------------
// Reading

class Reader {
public:
    Reader(const QByteArray& Bytes, qint64 Base) : bytes(Bytes), base(Base) {}

    const QByteArray& bytes;
    const qint64 base;  // the stream position of bytes[0], for the messages
    qint64 pos = 0;

    [[noreturn]] void fail(const QString& what) const
    {
        throw EReadError(QStringLiteral("Invalid component stream at byte %1: %2").arg(base + pos).arg(what).toStdString());
    }
    qint64 left() const { return bytes.size() - pos; }
    void need(qint64 n, const char* what) const
    {
        if (n > left()) fail(QStringLiteral("%1 cut short").arg(QLatin1String(what)));
    }
    std::uint8_t u8(const char* what)
    {
        need(1, what);
        return static_cast<std::uint8_t>(bytes[pos++]);
    }
    std::uint32_t u32(const char* what)
    {
        need(4, what);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<std::uint8_t>(bytes[pos + i])) << (8 * i);
        pos += 4;
        return v;
    }
    QString text(const char* what)
    {
        const std::uint32_t n = u32(what);
        // Checked before the decoder gets a pointer into the bytes; n is widened to 64 bits, so
        // even a length near 4 GiB compares correctly.
        need(n, what);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Naming QString makes the lazy decode run here; hasError() below would otherwise be asked
        // before any byte was decoded.
        QString s = decoder.decode(QByteArrayView(bytes.constData() + pos, n));
        if (decoder.hasError()) fail(QStringLiteral("%1 is not UTF-8 text").arg(QLatin1String(what)));
        pos += n;
        return s;
    }
    // A count of elements that each take at least minBytes: more than the bytes left can hold is corrupt.
    std::uint32_t count(std::uint32_t minBytes, const char* what)
    {
        const std::uint32_t n = u32(what);
        // The product is taken in 64 bits because it could wrap in 32. With 10 bytes left, a count
        // of 3 texts needs at least 12 and fails before texts() reserves anything.
        if (qint64(n) * minBytes > left()) fail(QStringLiteral("%1 count %2 too large").arg(QLatin1String(what)).arg(n));
        return n;
    }
    QStringList texts(const char* what)
    {
        const std::uint32_t n = count(4, what);
        QStringList l;
        l.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) l << text(what);
        return l;
    }
    std::vector<TStreamProperty> properties(int depth)
    {
        std::vector<TStreamProperty> props;
        for (;;) {
            const QString name = text("property name");
            if (name.isEmpty()) return props;
            props.push_back(TStreamProperty{name, value(depth)});
        }
    }
    TStreamValue value(int depth)
    {
        const std::uint8_t kind = u8("value kind");
        switch (kind) {
        case TStreamValue::vkInteger: return TStreamValue::Integer(static_cast<std::int32_t>(u32("integer")));
        case TStreamValue::vkFalse: return TStreamValue::Boolean(false);
        case TStreamValue::vkTrue: return TStreamValue::Boolean(true);
        case TStreamValue::vkString: return TStreamValue::String(text("text"));
        case TStreamValue::vkIdent: {
            const QString id = text("identifier");
            if (id.isEmpty()) fail(QStringLiteral("empty identifier"));
            return TStreamValue::Ident(id);
        }
        case TStreamValue::vkSet: return TStreamValue::Set(texts("set"));
        case TStreamValue::vkList: return TStreamValue::List(texts("list"));
        case TStreamValue::vkCollection: {
            // The component's own properties are depth 0 and a collection's items are one deeper.
            // With a limit of 4, collections at depths 0 to 3 are read and one at depth 4 is
            // refused, which also bounds the recursion.
            if (depth >= MaxCollectionDepth) fail(QStringLiteral("collections nested too deep"));
            // Every item takes at least its 4-byte end mark.
            const std::uint32_t n = count(4, "collection");
            TStreamItems items;
            items.reserve(n);
            for (std::uint32_t i = 0; i < n; ++i) items.push_back(properties(depth + 1));
            return TStreamValue::Collection(std::move(items));
        }
        // u8() has already moved past the kind, so pos steps back to make the message name that
        // byte.
        default: --pos; fail(QStringLiteral("unknown value kind %1").arg(kind));
        }
    }
};

}  // namespace

void WriteComponent(TStream& Stream, const TStreamComponent& Component)
{
    Writer w;
    w.out.append(Signature, sizeof Signature);
    w.text(Component.ClassName);
    w.text(Component.Name);
    w.properties(Component.Properties);
    Stream.Write(w.out);
}

TStreamComponent ReadComponent(TStream& Stream)
{
    const qint64 start = Stream.Position();
    const QByteArray bytes = Stream.Read(Stream.Size() - start);
    // Going back before any decoding means that a decoding error below leaves the position at the
    // start, without a catch.
    Stream.SetPosition(start);
    Reader r(bytes, start);
    r.need(sizeof Signature, "signature");
    if (!bytes.startsWith(QByteArrayView(Signature, sizeof Signature))) r.fail(QStringLiteral("not a component stream"));
    r.pos = sizeof Signature;
    TStreamComponent c;
    c.ClassName = r.text("class name");
    if (c.ClassName.isEmpty()) r.fail(QStringLiteral("empty class name"));
    c.Name = r.text("component name");
    c.Properties = r.properties(0);
    // r.pos counts from the start of the copy, so start is added; bytes after the component stay
    // unread for the next caller.
    Stream.SetPosition(start + r.pos);
    return c;
}

}  // namespace platform
