// Text encodings of the exchange formats: the legacy single-byte code pages (ANSI and OEM, chosen by number,
// since Linux has no system code page), byte-order marks, and a byte sink that never loses a character.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

namespace gridtext {

// A single-byte code page as a table, built once from the C library's converters.
class TCodePage {
public:
    // The code page of that number ("CP<n>"); nullptr when the system has no single-byte one of that number.
    static const TCodePage* find(int Number);
    // By the C library's name of the code page ("ISO-8859-1", "CP1252").
    static const TCodePage* findByName(const QByteArray& Name);
    // Number's code page, else the fallback's (1252 or 437 always exist).
    static const TCodePage& orDefault(int Number, int Fallback);

    char16_t decode(unsigned char Byte) const { return Byte < 0x80 ? char16_t(Byte) : high_[Byte - 0x80]; }
    // The byte of a character; 0 when the code page lacks it (ASCII maps to itself).
    unsigned char encode(char16_t Char) const;
    QString decode(const char* Bytes, qsizetype Size) const;

private:
    int number_ = 0;  // unique per table (keys the reverse table)
    std::array<char16_t, 128> high_{};
};

// What a byte order mark at the start of Bytes says; Skip is its length (0 without one).
enum class TBom { None, Utf8, Utf16LE, Utf16BE };
TBom detectBom(const QByteArray& Bytes, qsizetype& Skip);

// A whole file as text: UTF-8 or UTF-16 by its byte order mark; without one UTF-8 when the bytes hold
// non-ASCII characters and are valid UTF-8 (what other programs write), else in the code page.
QString decodeFile(const QByteArray& Bytes, const TCodePage& CodePage);
// Bytes that hold at least one non-ASCII character and are valid UTF-8 throughout.
bool looksUtf8(const char* Bytes, qsizetype Size);
// A whole file as text: UTF-8 or UTF-16 by its byte order mark, else in the code page (no guessing).
QString decodeBomOrCodePage(const QByteArray& Bytes, const TCodePage& CodePage);

// UTF-8 bytes as text, with a fast path for ASCII.
QString fromUtf8(const char* Bytes, qsizetype Size);

// Bytes of a file written piece by piece. In code-page mode a character the code page lacks switches the
// whole output to UTF-8 with a byte order mark (what was written so far is converted), or, with
// CharRefs, is written as "&#N;" (XML and HTML documents).
class TTextSink {
public:
    enum Mode { CodePage, Utf8, Utf8Bom, Utf16Bom };
    TTextSink(Mode M, const TCodePage* CP = nullptr, bool CharRefs = false);

    void reserve(qsizetype Bytes) { b_.reserve(Bytes); }
    void ascii(char C);
    void ascii(const char* S, qsizetype N);
    void ascii(const char* S);
    void text(QStringView S);
    // The finished bytes (with the byte order mark when the mode has one).
    QByteArray take();
    // The mode the bytes ended in (CodePage may have become Utf8Bom).
    Mode mode() const { return mode_; }

private:
    char* room(qsizetype K);
    void utf8(QStringView S);
    void switchToUtf8();

    QByteArray b_;
    Mode mode_;
    const TCodePage* cp_;
    bool charRefs_;
};

}  // namespace gridtext
