// Cell text conversions of AdvUtil: line breaks, quoting, code pages, the wide form and HTML helpers.
#include "controls/foundation/AdvUtil_text.h"

#include <array>
#include <cstdint>

namespace {

constexpr QChar kCR(13);
constexpr QChar kLF(10);
constexpr QChar kVT(11);
const QString kCRLF = QStringLiteral("\r\n");
const QString kWideMarker = QStringLiteral("|\\");
// These three literals frame the fragment in BuildClipboardHTML. Their sizes enter the offsets of
// clipboardHTMLHeader through size(), so a change of wording here needs no change of numbers
// there.
const QString kClipDoctype = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">");
const QString kClipHead = QStringLiteral(
    "<html><head><META http-equiv=Content-Type content=\"text/html; charset=iso-8859-1\"></head><body>"
    "<!--StartFragment-->");
const QString kClipTail = QStringLiteral("<!--EndFragment--></body></html>");

// Upper halves (0x80..0xFF) of the two single-byte code pages; the lower halves are ASCII.
constexpr char16_t kOem850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC,
    0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8,
    0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE,
    0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF,
    0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2,
    0x25A0, 0x00A0,
};
// Windows-1252 0x80..0x9F; 0xA0..0xFF equal their Latin-1 code points. Undefined positions keep their own code.
constexpr char16_t kAnsi1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t decodeOem(std::uint8_t b) { return b < 0x80 ? b : kOem850[b - 0x80]; }

char16_t decodeAnsi(std::uint8_t b)
{
    if (b < 0x80 || b >= 0xA0) return b;
    return kAnsi1252High[b - 0x80];
}

using ReverseTable = std::array<std::uint8_t, 65536>;  // 0 = not in the code page (ASCII is handled apart)

// Inverts a decoder: the table is indexed by character and holds the byte. Only bytes from 0x80 up
// are stored, which is why 0 can stand for "absent". The counter is an int because an 8-bit one
// would wrap from 0xFF to 0 and never end the loop.
ReverseTable buildReverse(char16_t (*decode)(std::uint8_t))
{
    ReverseTable t{};
    for (int b = 0x80; b <= 0xFF; ++b) t[decode(static_cast<std::uint8_t>(b))] = static_cast<std::uint8_t>(b);
    return t;
}

// ASCII returns before the lookup, since its table entries are 0 and would come out as "?". The
// euro sign U+20AC, for example, has no entry in the OEM table and becomes "?" there, while the
// ANSI table gives 0x80.
std::uint8_t encodeWith(const ReverseTable& t, QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80) return static_cast<std::uint8_t>(u);
    const std::uint8_t b = t[u];
    return b != 0 ? b : static_cast<std::uint8_t>('?');
}

// The 64 KB table is built on the first call and then shared; initialisation of a function-local
// static is thread-safe in C++11 and later.
const ReverseTable& oemReverse()
{
    static const ReverseTable t = buildReverse(decodeOem);
    return t;
}

const ReverseTable& ansiReverse()
{
    static const ReverseTable t = buildReverse(decodeAnsi);
    return t;
}

// The range "-" to ":" covers hyphen, dot, slash, the digits and the colon. "&" is outside the
// set, so in LinkifyURL a "<" behind the address, by then escaped to an entity, ends the link.
bool isUrlChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u > 255) return false;
    return u == u'%' || u == u'(' || u == u')' || (u >= u'-' && u <= u':') || (u >= u'@' && u <= u'Z') || u == u'\\' ||
           u == u'_' || (u >= u'a' && u <= u'{') || u == u'}';
}

}  // namespace

QString upperCaseKeepLength(const QString& S)
{
    QString r(S);
    for (QChar& c : r) c = c.toUpper();
    return r;
}

QString DoubleQuoteChars(const QString& S)
{
    QString r(S);
    r.replace(QChar(u'"'), QStringLiteral("\"\""));
    return r;
}

// Each CRLF pair shrinks to one VT, so the quoted text has no CRLF left; a CR or LF standing alone
// stays. Quotes inside the text are not doubled here, which is the work of DoubleQuoteChars.
void QuoteMultiLineText(QString& S)
{
    S.replace(kCRLF, QString(kVT));
    S = QChar(u'"') + S + QChar(u'"');
}

void VTToCRLF(QString& S)
{
    if (S.contains(kVT)) S.replace(kVT, kCRLF);
}

void CRLFToLF(QString& S) { S.replace(kCRLF, QString(kLF)); }

// Replaces one for one, so the length stays the same and a CRLF pair becomes two LFs.
QString CRToLF(const QString& S)
{
    QString r(S);
    r.replace(kCR, kLF);
    return r;
}

QString RemoveCRChars(const QString& S)
{
    QString r(S);
    r.remove(kCR);
    return r;
}

QString CRToBrTags(const QString& S)
{
    if (!S.contains(kCR)) return S;
    QString r(S);
    r.replace(kCR, QStringLiteral("<br>"));
    return r;
}

// Dropping LF makes a CRLF pair yield a single escape. An LF without a CR leaves no trace in the
// result.
QString EscapeLineBreaks(const QString& S)
{
    QString r;
    r.reserve(S.size());
    for (QChar c : S) {
        if (c == kCR) r += QStringLiteral("\\n");
        else if (c != kLF) r += c;
    }
    return r;
}

QString UnescapeLineBreaks(const QString& S)
{
    QString r(S);
    r.replace(QStringLiteral("\\n"), QString(kCR));
    return r;
}

// LF goes first, so that a CRLF pair gives one tilde; a lone LF is lost.
void LineBreaksToTilde(QString& S)
{
    S.remove(kLF);
    S.replace(kCR, QChar(u'~'));
}

// A text that consists of just "^" stands for the empty text.
void TildeToLineBreaks(QString& S)
{
    S.replace(QChar(u'~'), kCRLF);
    if (S == QStringLiteral("^")) S.clear();
}

// Swaps characters one for one (CR to 9, LF to 8, NUL to 1), so positions do not move. A text
// without CR is returned as it is, even if it holds LF or NUL.
QString EncodeLineBreaks(const QString& S)
{
    if (!S.contains(kCR)) return S;
    QString r(S);
    for (QChar& c : r) {
        if (c == kCR) c = QChar(9);
        else if (c == kLF) c = QChar(8);
        else if (c.unicode() == 0) c = QChar(1);
    }
    return r;
}

// Character 8 marks an encoded text. Without it the text is returned unchanged, so the tabs
// (character 9) of an ordinary text do not turn into CRs. With MultiLine false only the first
// decoded line is returned.
QString DecodeLineBreaks(const QString& Text, bool MultiLine)
{
    if (!Text.contains(QChar(8))) return Text;
    QString r(Text);
    for (QChar& c : r) {
        if (c.unicode() == 9) c = kCR;
        else if (c.unicode() == 8) c = kLF;
        else if (c.unicode() == 1) c = QChar(0);
    }
    if (MultiLine) return r;
    QString line;
    TakeFirstLine(r, false, line);
    return line;
}

// Splits at the first CR and swallows one LF right behind it: "a", CR, LF, "b" gives Line "a" and,
// with KeepRest, S "b". Without a CR the whole text is the line and S ends up empty whatever
// KeepRest says. Both parts are built in locals and Line is assigned last, so if S and Line are
// the same string it ends up holding the line.
void TakeFirstLine(QString& S, bool KeepRest, QString& Line)
{
    const qsizetype p = S.indexOf(kCR);
    if (p < 0) {
        QString line = S;
        S.clear();
        Line = line;
        return;
    }
    QString line = S.left(p);
    QString rest = S.mid(p + 1);
    if (rest.startsWith(kLF)) rest.remove(0, 1);
    S = KeepRest ? rest : QString();
    Line = line;
}

// Only CR counts. An empty text is one line, and a CR at the end adds an empty last line.
int CountTextLines(const QString& Text, bool MultiLine)
{
    return MultiLine ? 1 + static_cast<int>(Text.count(kCR)) : 1;
}

// Each pair collapses to one character and an odd one left over is kept: a run of three gives two,
// a run of four also gives two.
QString UndoubleChar(QChar Ch, const QString& S)
{
    if (!S.contains(Ch)) return S;
    QString r;
    r.reserve(S.size());
    for (qsizetype i = 0; i < S.size(); ++i) {
        r += S.at(i);
        if (S.at(i) == Ch && i + 1 < S.size() && S.at(i + 1) == Ch) ++i;
    }
    return r;
}

namespace {
// 0-based index just past the first unescaped Ch at or after start (so also its 1-based position), 0 if none.
qsizetype findUnescaped(QChar Ch, const QString& S, qsizetype start)
{
    const qsizetype n = S.size();
    qsizetype i = start;
    while (i < n) {
        if (S.at(i) != Ch) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && S.at(j) == Ch) ++j;
        // An even run is made of escaped pairs and is skipped, unless it reaches the end of the
        // text, where a run of any length counts. With a quote as Ch, the text a""b"c passes over
        // the pair and returns 5, the 1-based position of the single quote. A find is at least 1,
        // so 0 is free to mean "none".
        if ((j - i) % 2 == 1 || j == n) return j;
        i = j;
    }
    return 0;
}
}  // namespace

int PosUnescapedChar(QChar Ch, const QString& S, int& P)
{
    P = static_cast<int>(findUnescaped(Ch, S, 0));
    return P;
}

int CountUnescapedChars(QChar Ch, const QString& S)
{
    // Cutting the text after each find equals resuming the scan there: a find always ends a run.
    int count = 0;
    qsizetype from = 0;
    while (from < S.size()) {
        const qsizetype p = findUnescaped(Ch, S, from);
        if (p == 0) break;
        ++count;
        // p is past the run just counted and so greater than from; the loop advances and counts no
        // run twice.
        from = p;
    }
    return count;
}

int CountCharInText(QChar Ch, const QString& S) { return static_cast<int>(S.count(Ch)); }

void FillStringWithChar(QString& S, QChar Ch) { S.fill(Ch); }

QString JoinStringsPlain(const TStringList& Strings) { return Strings.Items().join(QString()); }

// If Delimiter is empty or absent, the result is empty and S keeps its whole text, so the part
// behind the last delimiter stays in S for the caller. An empty token in front of a delimiter also
// returns an empty string, but then S gets shorter.
QString CutToken(QString& S, const QString& Delimiter)
{
    const qsizetype p = Delimiter.isEmpty() ? -1 : S.indexOf(Delimiter);
    if (p < 0) return QString();
    QString token = S.left(p);
    S.remove(0, p + 1);
    return token;
}

// The result holds OEM bytes, each shown as the Windows-1252 character of the same value. "é" is
// OEM byte 0x82, which reads as U+201A in Windows-1252; OEMToString takes U+201A back to 0x82 and
// then to "é".
void StringToOEM(QString& S)
{
    const ReverseTable& oem = oemReverse();
    for (QChar& c : S) c = QChar(decodeAnsi(encodeWith(oem, c)));
}

void OEMToString(QString& S)
{
    const ReverseTable& ansi = ansiReverse();
    for (QChar& c : S) c = QChar(decodeOem(encodeWith(ansi, c)));
}

// Works on UTF-16 code units, so a surrogate pair takes four characters. U+20AC becomes characters
// 0x20 and 0xAC; "A" becomes 0 and 0x41, so the result can contain NUL characters and must be
// handled by length.
QString EncodeWideCellText(const QString& WideText)
{
    QString r;
    r.reserve(2 + 2 * WideText.size());
    r += kWideMarker;
    for (QChar c : WideText) {
        r += QChar(c.unicode() >> 8);
        r += QChar(c.unicode() & 0xFF);
    }
    return r;
}

QString DecodeWideCellText(const QString& Text)
{
    if (!Text.startsWith(kWideMarker)) return Text;
    QString r;
    r.reserve((Text.size() - 2) / 2);
    // Starts behind the two marker characters; an odd character left at the end is dropped.
    for (qsizetype k = 2; k + 1 < Text.size(); k += 2) {
        const unsigned code = Text.at(k).unicode() * 256u + Text.at(k + 1).unicode();
        r += QChar(static_cast<char16_t>(code & 0xFFFF));
    }
    return r;
}

int WidePos(const QString& SubStr, const QString& S)
{
    // indexOf finds an empty string at index 0, which would be reported as position 1.
    if (SubStr.isEmpty()) return 0;
    return static_cast<int>(S.indexOf(SubStr) + 1);
}

QString clipboardHTMLHeader(qint64 FragmentLength)
{
    auto field = [](const char* label, qint64 value) {
        return QString::asprintf("%s%.8lld", label, static_cast<long long>(value)) + kCRLF;
    };
    // The header holds its own length: 97 characters with 8-digit fields. A fragment so long that a field
    // needs more digits lengthens the header, so the offsets are recomputed until they agree with it.
    qint64 headerLen = 97;
    QString header;
    for (int pass = 0; pass < 4; ++pass) {
        const qint64 startFragment = headerLen + kClipDoctype.size() + kClipHead.size();
        const qint64 endFragment = startFragment + FragmentLength;
        header = QStringLiteral("Version:1.0") + kCRLF + field("StartHTML:", headerLen) +
                 field("EndHTML:", endFragment + kClipTail.size()) + field("StartFragment:", startFragment) +
                 field("EndFragment:", endFragment);
        if (header.size() == headerLen) break;
        headerLen = header.size();
    }
    return header;
}

void BuildClipboardHTML(QString& Fragment)
{
    // The order of the parts must match the sums in clipboardHTMLHeader. The right side is
    // complete before the assignment, so the header is computed from the bare fragment.
    Fragment = clipboardHTMLHeader(Fragment.size()) + kClipDoctype + kClipHead + Fragment + kClipTail;
}

// TColor keeps red in its lowest byte, while HTML puts red first: 0x0000FF gives "FF0000". No "#"
// is added.
QString ColorToHTMLHex(TColor Color)
{
    return QString::asprintf("%02X%02X%02X", Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

// Prefix is compared with upper-cased text, so it must itself be in upper case to match. Only the
// first occurrence becomes a link, and Html is left untouched when the result is false.
bool LinkifyURL(const QString& Text, const QString& Prefix, QString& Html)
{
    if (Prefix.isEmpty() || !upperCaseKeepLength(Text).contains(Prefix)) return false;
    QString h(Text);
    h.replace(QChar(u'<'), QStringLiteral("&lt;"));
    h.replace(QChar(u'>'), QStringLiteral("&gt;"));
    // Searched again because escaping moves positions: in "a<b ftp:x" the prefix "FTP:" is at
    // index 4 before and at index 7 after it.
    const qsizetype from = upperCaseKeepLength(h).indexOf(Prefix);
    if (from < 0) return false;  // only a prefix holding "<" or ">" can vanish in the escaping
    // The scan starts at the prefix itself: a prefix character outside the URL set ends the link there.
    qsizetype end = from;
    while (end < h.size() && isUrlChar(h.at(end))) ++end;
    const QString url = h.mid(from, end - from);
    Html = h.left(from) + QStringLiteral("<a href=\"") + url + QStringLiteral("\">") + url + QStringLiteral("</a>") +
           h.mid(end);
    return true;
}
