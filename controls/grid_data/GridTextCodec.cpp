// Code page tables from iconv, byte order marks, and the output sink of the exchange formats.
#include "controls/grid_data/GridTextCodec.h"

#include "controls/grid_data/GridFileIO.h"

#include <iconv.h>

#include <QtEndian>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace gridtext {

namespace {

// Decodes byte b of a code page through iconv; false when the byte has no character there.
bool iconvByte(iconv_t cd, unsigned char b, char16_t& out)
{
    char in[1] = {static_cast<char>(b)};
    char buf[8];
    char* ip = in;
    char* op = buf;
    std::size_t il = 1, ol = sizeof buf;
    // Puts the converter back in its initial state, so that a byte which failed earlier can't
    // affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Exactly one UTF-16 unit must come out, leaving 6 of the 8 bytes free. A surrogate pair or no
    // output at all counts as no character.
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || ol != sizeof buf - 2) return false;
    out = static_cast<char16_t>(static_cast<unsigned char>(buf[0]) | static_cast<unsigned char>(buf[1]) << 8);
    return true;
}

// Indexed by UTF-16 code unit; 0 means that the code page has no byte for it.
struct ReverseTable {
    std::array<unsigned char, 65536> t{};
};

// One lock for both caches, the pages in findByName and the reverse tables in encode. It isn't
// recursive, so neither may be called while it is held.
std::mutex& tablesMutex()
{
    static std::mutex m;
    return m;
}

}  // namespace

const TCodePage* TCodePage::find(int Number)
{
    if (Number <= 0 || Number >= 100000) return nullptr;
    return findByName("CP" + QByteArray::number(Number));
}

const TCodePage* TCodePage::findByName(const QByteArray& Name)
{
    // Entries are never removed or replaced, so the pointers handed out stay valid while the
    // program runs. A name that failed is kept as null and isn't tried again.
    static std::map<QByteArray, std::unique_ptr<TCodePage>> pages;
    std::lock_guard<std::mutex> lock(tablesMutex());
    auto it = pages.find(Name);
    if (it != pages.end()) return it->second.get();
    std::unique_ptr<TCodePage> page;
    iconv_t cd = Name.isEmpty() ? reinterpret_cast<iconv_t>(-1) : iconv_open("UTF-16LE", Name.constData());
    if (cd != reinterpret_cast<iconv_t>(-1)) {
        page = std::make_unique<TCodePage>();
        // Counts failed names too, so numbers may have gaps but never repeat: the third name
        // looked up gets 3 even if the second had no page.
        page->number_ = static_cast<int>(pages.size()) + 1;
        int known = 0;
        for (int b = 0x80; b <= 0xFF; ++b) {
            char16_t u = 0;
            // A byte the code page leaves undefined keeps its own value, as the older readers did.
            if (iconvByte(cd, static_cast<unsigned char>(b), u)) ++known;
            else u = static_cast<char16_t>(b);
            page->high_[b - 0x80] = u;
        }
        // ASCII must stay ASCII, and a multi-byte code page decodes no single high byte.
        char16_t a = 0;
        // UTF-8 fails the first test, since each lone byte from 0x80 up is incomplete or invalid.
        // An EBCDIC page fails the second, since its byte 0x41 isn't A.
        if (known == 0 || !iconvByte(cd, 'A', a) || a != u'A') page.reset();
        iconv_close(cd);
    }
    // Taken before the move below empties page; the table itself stays where it is.
    const TCodePage* p = page.get();
    pages.emplace(Name, std::move(page));
    return p;
}

const TCodePage& TCodePage::orDefault(int Number, int Fallback)
{
    if (const TCodePage* p = find(Number)) return *p;
    if (const TCodePage* p = find(Fallback)) return *p;
    // A C library without the converters: bytes stand for the characters of the same code.
    static const TCodePage latin1 = [] {
        TCodePage page;
        // Pages from findByName count from 1, so -1 keeps this page's reverse table apart from
        // theirs.
        page.number_ = -1;
        for (int b = 0x80; b <= 0xFF; ++b) page.high_[b - 0x80] = static_cast<char16_t>(b);
        return page;
    }();
    return latin1;
}

unsigned char TCodePage::encode(char16_t Char) const
{
    // Leaves 0 to mean "not in the code page" for every character but U+0000, which callers must
    // tell apart themselves.
    if (Char < 0x80) return static_cast<unsigned char>(Char);
    // Built on first use per page; the table is 64 KB.
    static std::map<int, std::unique_ptr<ReverseTable>> reverse;
    const ReverseTable* t = nullptr;
    {
        std::lock_guard<std::mutex> lock(tablesMutex());
        auto& slot = reverse[number_];
        if (!slot) {
            slot = std::make_unique<ReverseTable>();
            // Runs downwards so that the lowest byte wins when several decode to the same
            // character, as it is written last.
            for (int b = 0xFF; b >= 0x80; --b) slot->t[high_[b - 0x80]] = static_cast<unsigned char>(b);
        }
        t = slot.get();
    }
    // The table was filled before the lock was released and doesn't change afterwards, so the
    // lookup needs no lock.
    return t->t[Char];
}

QString TCodePage::decode(const char* Bytes, qsizetype Size) const
{
    QString s(Size, Qt::Uninitialized);
    QChar* d = s.data();
    for (qsizetype i = 0; i < Size; ++i) d[i] = QChar(decode(static_cast<unsigned char>(Bytes[i])));
    return s;
}

TBom detectBom(const QByteArray& Bytes, qsizetype& Skip)
{
    Skip = 0;
    if (Bytes.startsWith("\xEF\xBB\xBF")) {
        Skip = 3;
        return TBom::Utf8;
    }
    if (Bytes.startsWith("\xFF\xFE")) {
        Skip = 2;
        return TBom::Utf16LE;
    }
    if (Bytes.startsWith("\xFE\xFF")) {
        Skip = 2;
        return TBom::Utf16BE;
    }
    return TBom::None;
}

QString fromUtf8(const char* Bytes, qsizetype Size)
{
    return gridfiles::decodeUtf8(Bytes, Size);
}

QString decodeFile(const QByteArray& Bytes, const TCodePage& CodePage)
{
    qsizetype skip = 0;
    const TBom bom = detectBom(Bytes, skip);
    const char* p = Bytes.constData() + skip;
    const qsizetype n = Bytes.size() - skip;
    switch (bom) {
    case TBom::Utf8:
        return fromUtf8(p, n);
    case TBom::Utf16LE:
    case TBom::Utf16BE: {
        // An odd last byte is dropped: 5 bytes after the mark give 2 characters.
        QString s(n / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < n / 2; ++i) {
            const unsigned a = static_cast<unsigned char>(p[2 * i]), b = static_cast<unsigned char>(p[2 * i + 1]);
            s[i] = QChar(static_cast<char16_t>(bom == TBom::Utf16BE ? (a << 8 | b) : (b << 8 | a)));
        }
        return s;
    }
    case TBom::None:
        break;
    }
    // Pure ASCII doesn't count as UTF-8 here and goes through the code page, which gives the same
    // text.
    return looksUtf8(p, n) ? fromUtf8(p, n) : CodePage.decode(p, n);
}

QString decodeBomOrCodePage(const QByteArray& Bytes, const TCodePage& CodePage)
{
    qsizetype skip = 0;
    // decodeFile finds the mark again and skips it; with a mark present it never gets as far as
    // guessing.
    if (detectBom(Bytes, skip) != TBom::None) return decodeFile(Bytes, CodePage);
    return CodePage.decode(Bytes.constData(), Bytes.size());
}

bool looksUtf8(const char* Bytes, qsizetype Size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(Bytes);
    bool wide = false;
    for (qsizetype i = 0; i < Size;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int k = 0;
        char32_t cp = 0;
        // 0xC0 and 0xC1 are left out because they could only begin overlong forms. k is the number
        // of continuation bytes, cp the bits gathered so far.
        if (b >= 0xC2 && b <= 0xDF) {
            k = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            k = 2;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            k = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the data fails as well. Example: C3 A9 starts with cp
        // 3, then 3 << 6 | 0x29 gives 0xE9.
        for (int j = 1; j <= k; ++j) {
            if (i + j >= Size || (p[i + j] & 0xC0) != 0x80) return false;
            cp = cp << 6 | (p[i + j] & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        if ((k == 2 && cp < 0x800) || (k == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        wide = true;
        i += k + 1;
    }
    return wide;
}

// ---- TTextSink ------------------------------------------------------------------------------------------

TTextSink::TTextSink(Mode M, const TCodePage* CP, bool CharRefs) : mode_(M), cp_(CP), charRefs_(CharRefs)
{
    // Must come before the marks are written, so that the changed mode gets its mark. It also
    // ensures that cp_ is set whenever the mode is CodePage, which text() and switchToUtf8() rely
    // on.
    if (mode_ == CodePage && !cp_) mode_ = Utf8Bom;
    if (mode_ == Utf8Bom) b_ = QByteArray("\xEF\xBB\xBF");
    if (mode_ == Utf16Bom) b_ = QByteArray("\xFF\xFE");
}

// Extends the output by K bytes, which the caller must fill completely, and returns their start.
// The pointer holds only until the output next grows.
char* TTextSink::room(qsizetype K)
{
    const qsizetype at = b_.size();
    // At least doubles the capacity, so many short writes cause few reallocations. An empty sink
    // asked for 5 bytes reserves 4101.
    if (at + K > b_.capacity()) b_.reserve(std::max(2 * b_.capacity(), at + K + 4096));
    b_.resize(at + K);
    return b_.data() + at;
}

void TTextSink::ascii(const char* S, qsizetype N)
{
    // Bytes go out unchanged here, so text() can also send encoded code page bytes through the
    // one-character overload.
    if (mode_ != Utf16Bom) {
        std::memcpy(room(N), S, static_cast<std::size_t>(N));
        return;
    }
    char* d = room(2 * N);
    for (qsizetype i = 0; i < N; ++i) {
        d[2 * i] = S[i];
        d[2 * i + 1] = 0;
    }
}

void TTextSink::ascii(char C)
{
    if (mode_ != Utf16Bom) {
        const qsizetype at = b_.size();
        if (at + 1 > b_.capacity()) b_.reserve(std::max(2 * b_.capacity(), at + 4096));
        b_.append(C);
        return;
    }
    ascii(&C, 1);
}

void TTextSink::ascii(const char* S)
{
    ascii(S, static_cast<qsizetype>(std::strlen(S)));
}

void TTextSink::utf8(QStringView S)
{
    const char16_t* p = S.utf16();
    const qsizetype n = S.size();
    qsizetype i = 0;
    while (i < n && p[i] < 0x80) ++i;
    char* d = room(i);
    for (qsizetype k = 0; k < i; ++k) d[k] = static_cast<char>(p[k]);
    // Everything from the first non-ASCII character on is converted in one go; the ASCII before it
    // was copied directly.
    if (i < n) b_.append(S.mid(i).toUtf8());
}

void TTextSink::text(QStringView S)
{
    switch (mode_) {
    case Utf8:
    case Utf8Bom:
        utf8(S);
        return;
    case Utf16Bom: {
        char* d = room(2 * S.size());
        const char16_t* p = S.utf16();
        for (qsizetype i = 0; i < S.size(); ++i) {
            d[2 * i] = static_cast<char>(p[i] & 0xFF);
            d[2 * i + 1] = static_cast<char>(p[i] >> 8);
        }
        return;
    }
    case CodePage:
        break;
    }
    const char16_t* p = S.utf16();
    const qsizetype n = S.size();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = cp_->encode(p[i]);
        // A 0 for U+0000 is a real byte; for any other character it means the code page lacks it.
        if (c != 0 || p[i] == 0) {
            ascii(static_cast<char>(c));
            continue;
        }
        if (!charRefs_) {
            // Characters before i are already in the output and get converted with it, so only the
            // rest from i is added. Later calls take the UTF-8 branch above.
            switchToUtf8();
            utf8(S.mid(i));
            return;
        }
        // One reference per code point (a surrogate pair is one character).
        char32_t cp = p[i];
        // D83D DE00 becomes &#128512; and the low half is skipped.
        if (QChar::isHighSurrogate(p[i]) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            cp = QChar::surrogateToUcs4(p[i], p[i + 1]);
            ++i;
        }
        ascii("&#");
        ascii(QByteArray::number(static_cast<uint>(cp)).constData());
        ascii(';');
    }
}

void TTextSink::switchToUtf8()
{
    // Until now the output held only code page bytes without a mark, so decoding all of it gives
    // back the text: in CP1252, E9 becomes C3 A9.
    b_ = QByteArray("\xEF\xBB\xBF") + cp_->decode(b_.constData(), b_.size()).toUtf8();
    mode_ = Utf8Bom;
}

QByteArray TTextSink::take()
{
    // Hands over the buffer without a copy, so this is the last call on a sink: bytes written
    // afterwards would have no byte order mark before them.
    return std::move(b_);
}

}  // namespace gridtext
