// The rich-text reader: groups, font and colour tables, character and paragraph formats, code pages.
#include "platform/RichText.h"

#include <QColor>
#include <QHash>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace platform {

namespace {

// A parameter never leaves this range, whatever the digits say.
constexpr std::int64_t MaxParam = 0x7FFFFFFF;
// The format's own limit on a control word's letters; longer words are unknown.
constexpr int MaxWordLength = 32;
// Half points: 1 to 1638 points.
constexpr int MaxHalfPoints = 3276;

// Indexed by byte minus 0x80, so byte 0x80 reads the first entry, 0x20AC. Outside 0x80 to 0x9F
// decode() gives each byte the character of the same number and needs no table.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows code page of a font character set; 0 keeps the document's.
int codePageOfCharset(std::int64_t Charset)
{
    switch (Charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0;
    }
}

// Turns runs of bytes into text by code page, keeping the Qt decoders it has looked up for as long
// as the reader lives.
class Decoders {
public:
    // UTF-8 and Latin-1 have direct conversions, other pages go through decoderFor(), and 1252
    // comes from the table above. The table also serves a page that Qt has no decoder for, so such
    // bytes still give text.
    QString decode(const QByteArray& Bytes, int CodePage)
    {
        if (CodePage == 65001) return QString::fromUtf8(Bytes);
        if (CodePage == 28591) return QString::fromLatin1(Bytes);
        if (CodePage != 1252) {
            if (QStringDecoder* d = decoderFor(CodePage)) {
                return d->decode(Bytes);
            }
        }
        QString out;
        out.reserve(Bytes.size());
        for (const char ch : Bytes) {
            const auto b = static_cast<unsigned char>(ch);
            out.append(b >= 0x80 && b <= 0x9F ? QChar(kCp1252High[b - 0x80]) : QChar(b));
        }
        return out;
    }

private:
    // nullptr when Qt cannot decode that code page (1252 is then used).
    QStringDecoder* decoderFor(int CodePage)
    {
        // A failed lookup is cached too, as a null pointer, so the names are not tried again for
        // each run of bytes.
        auto it = cache.find(CodePage);
        if (it != cache.end()) return it->second.get();
        std::unique_ptr<QStringDecoder> d;
        for (const char* prefix : {"windows-", "cp", "ibm"}) {
            const QByteArray name = QByteArray(prefix) + QByteArray::number(CodePage);
            // Stateless: a multi-byte character cut off at the end of one run leaves nothing
            // behind that could garble the next.
            auto candidate = std::make_unique<QStringDecoder>(name.constData(), QStringDecoder::Flag::Stateless);
            if (candidate->isValid()) {
                d = std::move(candidate);
                break;
            }
        }
        QStringDecoder* raw = d.get();
        cache.emplace(CodePage, std::move(d));
        return raw;
    }
    std::map<int, std::unique_ptr<QStringDecoder>> cache;
};

enum class Dest : std::uint8_t { Text, Skip, FontTable, ColorTable };

struct State {
    Dest dest = Dest::Text;
    QTextCharFormat fmt;
    Qt::Alignment align = Qt::AlignLeft;
    int uc = 1;
    int codePage = 1252;
};

struct FontEntry {
    QString name;
    int codePage = 0;
};

bool isLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Words that open a destination whose text is not shown.
bool isSkippedDestination(QStringView w)
{
    static const QStringList words = {
        QStringLiteral("stylesheet"), QStringLiteral("info"),      QStringLiteral("pict"),
        QStringLiteral("header"),     QStringLiteral("headerl"),   QStringLiteral("headerr"),
        QStringLiteral("headerf"),    QStringLiteral("footer"),    QStringLiteral("footerl"),
        QStringLiteral("footerr"),    QStringLiteral("footerf"),   QStringLiteral("object"),
        QStringLiteral("objdata"),    QStringLiteral("listtable"), QStringLiteral("listoverridetable"),
        QStringLiteral("rsidtbl"),    QStringLiteral("generator"), QStringLiteral("xmlnstbl"),
        QStringLiteral("themedata"),  QStringLiteral("colorschememapping"), QStringLiteral("latentstyles"),
        QStringLiteral("datastore"),  QStringLiteral("revtbl"),    QStringLiteral("filetbl"),
        QStringLiteral("fldinst"),    QStringLiteral("footnote"),  QStringLiteral("shp"),
        QStringLiteral("shpinst"),    QStringLiteral("nonshppict"), QStringLiteral("falt"),
        QStringLiteral("panose"),     QStringLiteral("bkmkstart"), QStringLiteral("bkmkend"),
        QStringLiteral("annotation"), QStringLiteral("atnid"),     QStringLiteral("atnauthor"),
        QStringLiteral("template"),   QStringLiteral("userprops"), QStringLiteral("docvar"),
        QStringLiteral("pn"),         QStringLiteral("ftnsep"),    QStringLiteral("ftnsepc"),
        QStringLiteral("ftncn"),      QStringLiteral("aftnsep"),   QStringLiteral("aftnsepc"),
        QStringLiteral("aftncn"),     QStringLiteral("xe"),        QStringLiteral("tc"),
        QStringLiteral("pgdsctbl"),   QStringLiteral("mmathPr"),   QStringLiteral("fchars"),
        QStringLiteral("lchars"),     QStringLiteral("author"),    QStringLiteral("operator"),
        QStringLiteral("title"),      QStringLiteral("subject"),   QStringLiteral("keywords"),
        QStringLiteral("comment"),    QStringLiteral("company"),   QStringLiteral("doccomm")};
    return words.contains(w);
}

// Reads the text in one pass into the document. step() passes the input to the brace, control or
// literal handlers; bytes collects undecoded bytes and pending collects decoded text of one
// format, so the path is addByte, flushBytes, text, flushRun. Bytes must be flushed before st
// changes, because text() files them under the destination and format in force at that moment.
class Reader {
public:
    Reader(QStringView Text, QTextDocument& Document) : p(Text.utf16()), end(Text.utf16() + Text.size()), doc(Document)
    {
        doc.clear();
        cursor = QTextCursor(&doc);
    }

    TRichTextReadResult run()
    {
        // Input that fails this check is still read as far as it goes; the result then carries the
        // problem.
        if (!QStringView(p, end).startsWith(QLatin1String("{\\rtf"))) problem(QStringLiteral("not rich text"));
        while (p < end && !finished) step();
        flushBytes();
        flushRun();
        if (!finished && (!stack.empty() || overflow > 0)) problem(QStringLiteral("unbalanced braces"));
        // The last paragraph mark closes the last paragraph; it opens no empty one.
        if (endsWithPar && doc.blockCount() > 1) {
            cursor.movePosition(QTextCursor::End);
            // Deleting backwards from the empty last block removes the break before it, joining it
            // to the paragraph above.
            if (cursor.block().text().isEmpty()) cursor.deletePreviousChar();
        }
        return result;
    }

private:
    void problem(const QString& What)
    {
        if (result.WellFormed) result.Problem = What;
        result.WellFormed = false;
    }

    void step()
    {
        const char16_t c = *p;
        if (c == u'{') {
            ++p;
            flushBytes();
            skip = 0;
            push();
        } else if (c == u'}') {
            ++p;
            flushBytes();
            skip = 0;
            pop();
        } else if (c == u'\\') {
            ++p;
            control();
        } else if (c == u'\r' || c == u'\n') {
            // A bare line break is no text. It neither flushes bytes nor counts as a skipped
            // character, so a two-byte character may be split over two lines.
            ++p;
        } else {
            ++p;
            if (skip > 0) {
                --skip;
                return;
            }
            literal(c);
        }
    }

    // Past the depth limit groups are counted instead of saved, which bounds the memory while
    // pop() can still match each closing brace to its opening one.
    void push()
    {
        if (stack.size() >= std::size_t(MaxRichTextDepth)) {
            if (overflow == 0) problem(QStringLiteral("groups nested too deep"));
            ++overflow;
            return;
        }
        stack.push_back(st);
    }

    void pop()
    {
        if (overflow > 0) {
            --overflow;
            return;
        }
        if (stack.empty()) {
            problem(QStringLiteral("unbalanced braces"));
            return;
        }
        // Takes in a last font entry that has no closing semicolon; after a semicolon the name is
        // already empty and nothing is added.
        if (st.dest == Dest::FontTable) commitFont();
        // The group's text takes the group's paragraph alignment when nothing closes the paragraph later.
        flushRun();
        st = stack.back();
        stack.pop_back();
        fmtDirty = true;
        // Whatever follows the outermost group is not part of the text.
        if (stack.empty()) finished = true;
    }

    // Reads what follows a backslash: a symbol, or a word of letters with an optional signed
    // number and one space that belongs to it. In \fs24 x the word is fs, the parameter 24, and
    // the text goes on at x.
    void control()
    {
        if (p >= end) return;
        const char16_t c = *p;
        if (!isLetter(c)) {
            ++p;
            symbol(c);
            return;
        }
        const char16_t* start = p;
        while (p < end && isLetter(*p)) ++p;
        // One letter more than the limit is kept, so that an overlong word can be told from one of
        // exactly 32 letters. It is dropped below once its parameter and space have been passed.
        const QStringView word(start, std::min<qsizetype>(p - start, MaxWordLength + 1));
        bool hasParam = false;
        std::int64_t param = 0;
        bool negative = false;
        if (p < end && *p == u'-' && p + 1 < end && isDigit(p[1])) {
            negative = true;
            ++p;
        }
        while (p < end && isDigit(*p)) {
            hasParam = true;
            // Capping at each digit keeps the product far inside 64 bits however long the number
            // is.
            param = std::min<std::int64_t>(param * 10 + (*p - u'0'), MaxParam + 1);
            ++p;
        }
        if (negative) param = -param;
        param = std::clamp<std::int64_t>(param, -MaxParam, MaxParam);
        if (p < end && *p == u' ') ++p;
        if (word.size() > MaxWordLength) return;
        if (word == QLatin1String("bin")) {
            // Binary data: its bytes are not text, whatever they hold.
            const std::int64_t n = hasParam ? std::max<std::int64_t>(param, 0) : 0;
            p += std::min<std::int64_t>(n, end - p);
            return;
        }
        // A control word other than bin counts as one fallback character, and skipping it means
        // that it has no effect.
        if (skip > 0) {
            --skip;
            return;
        }
        flushBytes();
        apply(word, hasParam, static_cast<int>(param));
    }

    void symbol(char16_t c)
    {
        if (c == u'\'') {
            int hi = p < end ? hexValue(*p) : -1;
            int lo = p + 1 < end ? hexValue(p[1]) : -1;
            if (hi < 0 || lo < 0) {
                // A broken escape: what follows is read as text.
                return;
            }
            p += 2;
            if (skip > 0) {
                --skip;
                return;
            }
            // \'e4 gives 14 * 16 + 4 = 228. The byte waits for its neighbours, because in a code
            // page such as 932 two of them can make one character.
            addByte(static_cast<char>(hi * 16 + lo));
            return;
        }
        if (skip > 0) {
            --skip;
            return;
        }
        switch (c) {
        case u'\\':
        case u'{':
        case u'}': literal(c); break;
        case u'~': flushBytes(), text(QString(QChar(0x00A0))); break;
        case u'_': flushBytes(), text(QString(QChar(0x2011))); break;
        case u'\r':
        case u'\n': flushBytes(), paragraph(); break;
        case u'*':
            flushBytes();
            // Skips the group unless a following word sets another destination, as \fonttbl does;
            // pop() brings the old one back.
            st.dest = Dest::Skip;
            break;
        default: break;  // \- optional hyphen, \| and \: index marks
        }
    }

    void literal(char16_t c)
    {
        if (st.dest == Dest::FontTable && c == u';') {
            flushBytes();
            commitFont();
            return;
        }
        if (st.dest == Dest::ColorTable && c == u';') {
            // An entry without components gets an invalid colour, which setColor() treats as the
            // default. For \colortbl;\red255\green0\blue0; entry 0 is invalid and entry 1 is red.
            colors.push_back(colorSet ? QColor(red, green, blue) : QColor());
            red = green = blue = 0;
            colorSet = false;
            return;
        }
        // Characters in this range are taken as raw bytes and still have to go through the code
        // page.
        if (c >= 0x80 && c <= 0xFF) {
            addByte(static_cast<char>(c));
            return;
        }
        flushBytes();
        text(QString(QChar(c)));
    }

    void addByte(char b)
    {
        if (st.dest == Dest::Skip || st.dest == Dest::ColorTable) return;
        // Font names use the document's page, since st.codePage follows the font selected for
        // text.
        const int cp = st.dest == Dest::FontTable ? ansiCodePage : st.codePage;
        if (!bytes.isEmpty() && cp != bytesCodePage) flushBytes();
        bytesCodePage = cp;
        bytes.append(b);
    }

    void flushBytes()
    {
        if (bytes.isEmpty()) return;
        const QString s = decoders.decode(bytes, bytesCodePage);
        bytes.clear();
        text(s);
    }

    // Text of the current destination.
    void text(const QString& s)
    {
        switch (st.dest) {
        case Dest::Skip:
        case Dest::ColorTable: return;
        case Dest::FontTable: fontName += s; return;
        case Dest::Text: break;
        }
        // Formats are compared just when one may have changed. Text of equal format keeps
        // gathering in pending, so a second \b inside bold text does not split the run.
        if (fmtDirty) {
            if (!pending.isEmpty() && !(st.fmt == pendingFmt)) flushRun();
            pendingFmt = st.fmt;
            fmtDirty = false;
        }
        for (const QChar ch : s) {
            const char16_t u = ch.unicode();
            // Control characters and the document's own structure marks never enter as text.
            if (u < 0x20 && u != u'\t') continue;
            if (u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC || u == 0x2029)
                pending.append(QChar(0xFFFD));
            else
                pending.append(ch);
        }
        endsWithPar = false;
    }

    // Writes the pending text into the current block. The block takes the alignment in force now,
    // not the one from when the text was read, so \qc after the text but before \par still centres
    // it.
    void flushRun()
    {
        if (pending.isEmpty()) return;
        applyAlignment();
        cursor.insertText(pending, pendingFmt);
        pending.clear();
    }

    void applyAlignment()
    {
        QTextBlockFormat bf;
        bf.setAlignment(st.align);
        cursor.mergeBlockFormat(bf);
    }

    void paragraph()
    {
        if (st.dest != Dest::Text) return;
        flushRun();
        // An empty paragraph has no run to bring its alignment, so it is applied here as well. The
        // new block starts with the old one's format until text or the next mark sets its own.
        applyAlignment();
        cursor.insertBlock();
        endsWithPar = true;
    }

    // Stores the collected entry when it has both a number and a name, then resets the fields.
    // After the reset a second call stores nothing, as when a semicolon is followed by the end of
    // the group. A repeated number replaces the earlier entry.
    void commitFont()
    {
        const QString name = fontName.trimmed();
        if (fontNumber >= 0 && !name.isEmpty()) fonts.insert(fontNumber, FontEntry{name, fontCodePage});
        fontName.clear();
        fontNumber = -1;
        fontCodePage = 0;
    }

    // An unknown number leaves font and code page as they are. The code page follows the font: one
    // declared with \fcharset204 has the bytes after it read as 1251.
    void selectFont(int N)
    {
        const auto it = fonts.constFind(N);
        if (it == fonts.constEnd()) return;
        st.fmt.setFontFamilies({it->name});
        st.codePage = it->codePage != 0 ? it->codePage : ansiCodePage;
        fmtDirty = true;
    }

    // An index outside the table, or one whose entry is invalid, clears the colour. Index 0 clears
    // the background even when the table gives it a colour.
    void setColor(int N, bool Foreground)
    {
        const bool known = N >= 0 && std::size_t(N) < colors.size() && colors[std::size_t(N)].isValid();
        if (Foreground) {
            if (known)
                st.fmt.setForeground(colors[std::size_t(N)]);
            else
                st.fmt.clearForeground();
        } else {
            if (known && N != 0)
                st.fmt.setBackground(colors[std::size_t(N)]);
            else
                st.fmt.clearBackground();
        }
        fmtDirty = true;
    }

    // Carries out one control word. Once the destination words have been tried, the current
    // destination decides what a word means: inside a font or colour table it reaches that table's
    // code alone. A word without a parameter arrives with n = 0, which is why hasParam is passed
    // as well.
    void apply(QStringView w, bool hasParam, int n)
    {
        // A switch is on without a parameter or with a nonzero one: \b and \b1 turn bold on, \b0
        // turns it off.
        const bool on = !hasParam || n != 0;
        // Destinations first: they change where text goes.
        if (w == QLatin1String("fonttbl")) {
            st.dest = Dest::FontTable;
            return;
        }
        if (w == QLatin1String("colortbl")) {
            st.dest = Dest::ColorTable;
            colors.clear();
            return;
        }
        if (isSkippedDestination(w)) {
            st.dest = Dest::Skip;
            return;
        }
        if (st.dest == Dest::FontTable) {
            if (w == QLatin1String("f")) {
                // A new number also ends the entry before it when no semicolon did.
                if (!fontName.trimmed().isEmpty()) commitFont();
                fontNumber = n;
            } else if (w == QLatin1String("fcharset")) {
                fontCodePage = codePageOfCharset(n);
            } else if (w == QLatin1String("cpg")) {
                fontCodePage = n;
            }
            return;
        }
        if (st.dest == Dest::ColorTable) {
            const int v = std::clamp(n, 0, 255);
            if (w == QLatin1String("red")) red = v, colorSet = true;
            else if (w == QLatin1String("green")) green = v, colorSet = true;
            else if (w == QLatin1String("blue")) blue = v, colorSet = true;
            return;
        }
        if (w == QLatin1String("ansicpg")) {
            // Sets the document's page and the current one together; the first outlives the group,
            // the second is restored by pop().
            if (n > 0) ansiCodePage = st.codePage = n;
        } else if (w == QLatin1String("ansi")) {
            ansiCodePage = st.codePage = 1252;
        } else if (w == QLatin1String("mac")) {
            ansiCodePage = st.codePage = 10000;
        } else if (w == QLatin1String("pc")) {
            ansiCodePage = st.codePage = 437;
        } else if (w == QLatin1String("pca")) {
            ansiCodePage = st.codePage = 850;
        } else if (w == QLatin1String("deff")) {
            // Just the number is kept, as the font table may come later; \plain looks it up.
            defaultFont = n;
        } else if (w == QLatin1String("u")) {
            // Values above 32767 may be written as negative 16-bit numbers: -10179 + 65536 = 55357
            // = 0xD83D. Characters beyond 0xFFFF come as two such words, whose halves meet in
            // pending.
            int code = n < 0 ? n + 65536 : n;
            if (code < 0 || code > 0xFFFF) code = 0xFFFD;
            text(QString(QChar(char16_t(code))));
            skip = st.uc;
        } else if (w == QLatin1String("uc")) {
            st.uc = std::max(n, 0);
        } else if (w == QLatin1String("par") || w == QLatin1String("sect") || w == QLatin1String("page") ||
                   w == QLatin1String("row")) {
            paragraph();
        } else if (w == QLatin1String("line")) {
            text(QString(QChar(QChar::LineSeparator)));
        } else if (w == QLatin1String("tab") || w == QLatin1String("cell")) {
            text(QStringLiteral("\t"));
        } else if (w == QLatin1String("pard")) {
            st.align = Qt::AlignLeft;
        } else if (w == QLatin1String("ql")) {
            st.align = Qt::AlignLeft;
        } else if (w == QLatin1String("qc")) {
            st.align = Qt::AlignHCenter;
        } else if (w == QLatin1String("qr")) {
            st.align = Qt::AlignRight;
        } else if (w == QLatin1String("qj")) {
            st.align = Qt::AlignJustify;
        } else if (w == QLatin1String("plain")) {
            st.fmt = QTextCharFormat();
            // The code page must go back with the font, and before selectFont(), which sets the
            // default font's own page when that font is known.
            st.codePage = ansiCodePage;
            fmtDirty = true;
            if (defaultFont >= 0) selectFont(defaultFont);
        } else if (w == QLatin1String("b")) {
            st.fmt.setFontWeight(on ? QFont::Bold : QFont::Normal);
            fmtDirty = true;
        } else if (w == QLatin1String("i")) {
            st.fmt.setFontItalic(on);
            fmtDirty = true;
        } else if (w == QLatin1String("ulnone")) {
            st.fmt.setFontUnderline(false);
            fmtDirty = true;
        } else if (w == QLatin1String("ul") || w == QLatin1String("uld") || w == QLatin1String("uldb") ||
                   w == QLatin1String("uldash") || w == QLatin1String("ulw") || w == QLatin1String("ulwave") ||
                   w == QLatin1String("ulth")) {
            st.fmt.setFontUnderline(on);
            fmtDirty = true;
        } else if (w == QLatin1String("strike") || w == QLatin1String("striked")) {
            st.fmt.setFontStrikeOut(on);
            fmtDirty = true;
        } else if (w == QLatin1String("fs")) {
            if (hasParam && n > 0) {
                // The parameter counts half points: \fs25 gives 12.5 points, and the cap gives
                // 1638.
                st.fmt.setFontPointSize(std::min(n, MaxHalfPoints) / 2.0);
                fmtDirty = true;
            }
        } else if (w == QLatin1String("f")) {
            if (hasParam) selectFont(n);
        } else if (w == QLatin1String("cf")) {
            setColor(n, true);
        } else if (w == QLatin1String("highlight") || w == QLatin1String("cb") || w == QLatin1String("chcbpat")) {
            setColor(n, false);
        } else if (w == QLatin1String("super")) {
            st.fmt.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            fmtDirty = true;
        } else if (w == QLatin1String("sub")) {
            st.fmt.setVerticalAlignment(QTextCharFormat::AlignSubScript);
            fmtDirty = true;
        } else if (w == QLatin1String("nosupersub")) {
            st.fmt.setVerticalAlignment(QTextCharFormat::AlignNormal);
            fmtDirty = true;
        } else if (w == QLatin1String("emdash")) {
            text(QString(QChar(0x2014)));
        } else if (w == QLatin1String("endash")) {
            text(QString(QChar(0x2013)));
        } else if (w == QLatin1String("bullet")) {
            text(QString(QChar(0x2022)));
        } else if (w == QLatin1String("lquote")) {
            text(QString(QChar(0x2018)));
        } else if (w == QLatin1String("rquote")) {
            text(QString(QChar(0x2019)));
        } else if (w == QLatin1String("ldblquote")) {
            text(QString(QChar(0x201C)));
        } else if (w == QLatin1String("rdblquote")) {
            text(QString(QChar(0x201D)));
        } else if (w == QLatin1String("emspace") || w == QLatin1String("enspace") || w == QLatin1String("qmspace")) {
            text(QStringLiteral(" "));
        }
        // Every other word is not ours to show: skipped with its parameter.
    }

    const char16_t* p;
    const char16_t* const end;
    QTextDocument& doc;
    QTextCursor cursor;
    TRichTextReadResult result;

    State st;
    std::vector<State> stack;
    // Open groups beyond MaxRichTextDepth, for which the stack has no entry.
    int overflow = 0;
    bool finished = false;
    int skip = 0;

    QString pending;
    QTextCharFormat pendingFmt;
    bool fmtDirty = true;
    bool endsWithPar = false;

    QByteArray bytes;
    int bytesCodePage = 1252;
    // The document's page, kept outside State so that the end of a group leaves it alone.
    int ansiCodePage = 1252;
    Decoders decoders;

    QHash<int, FontEntry> fonts;
    int defaultFont = -1;
    // The entry being read; -1 means no number has come yet, and commitFont() then stores nothing.
    int fontNumber = -1;
    int fontCodePage = 0;
    QString fontName;

    std::vector<QColor> colors;
    // The colour entry being read; colorSet tells a black one from an empty one.
    int red = 0, green = 0, blue = 0;
    bool colorSet = false;
};

}  // namespace

TRichTextReadResult ReadRichText(QStringView Rtf, QTextDocument& Document)
{
    return Reader(Rtf, Document).run();
}

TRichTextReadResult ReadRichText(const QByteArray& Rtf, QTextDocument& Document)
{
    // Latin-1 maps each byte to the character of the same number, which keeps bytes from 0x80 up
    // recognisable to literal(). The string must live until the read is done, as the view points
    // into it.
    const QString bytes = QString::fromLatin1(Rtf);
    return ReadRichText(QStringView(bytes), Document);
}

// Blocks are joined with a line end between them, so the last one gets none; line separators
// inside a block become line ends too.
QString RichDocumentPlainText(const QTextDocument& Document)
{
    QString out;
    for (QTextBlock b = Document.begin(); b.isValid(); b = b.next()) {
        if (b != Document.begin()) out += QLatin1String("\r\n");
        out += b.text().replace(QChar(QChar::LineSeparator), QLatin1String("\r\n"));
    }
    return out;
}

// Reads into a scratch document and ignores the read result, so malformed input gives whatever
// text could be read.
QString RichTextToPlainText(QStringView Rtf)
{
    QTextDocument doc;
    ReadRichText(Rtf, doc);
    return RichDocumentPlainText(doc);
}

// Copies the rich text without its line breaks so that it reads the same. A break that ends a
// control word or marks a paragraph needs a replacement; other breaks simply go. The word scan
// follows Reader::control(), and the two must agree on where a word and its parameter end.
QString RichTextOnOneLine(QStringView Rtf)
{
    QString out;
    out.reserve(Rtf.size());
    const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
    const qsizetype n = Rtf.size();
    // The output ends with a control word that has no delimiter yet: what is dropped after it must leave a
    // space, or the word would run into the next letters.
    bool afterWord = false;
    // Supplies the delimiter. With \b\bin3 abcx the data goes and the result is \b x; without the
    // space it would be the word bx.
    const auto separate = [&] {
        if (afterWord) out += u' ';
        afterWord = false;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = Rtf[i];
        if (isBreak(c)) {
            ++i;
            continue;
        }
        if (c != u'\\' || i + 1 >= n) {
            out += c;
            afterWord = false;
            ++i;
            continue;
        }
        const QChar next = Rtf[i + 1];
        if (isBreak(next)) {
            // Backslash and line break: a paragraph mark.
            out += QLatin1String("\\par ");
            afterWord = false;
            // Of a CR LF pair this takes the CR; the LF is dropped as a bare break on the next
            // turn.
            i += 2;
            continue;
        }
        if (next == u'\'') {
            if (i + 3 < n && hexValue(Rtf[i + 2].unicode()) >= 0 && hexValue(Rtf[i + 3].unicode()) >= 0) {
                out += Rtf.mid(i, 4);
                afterWord = false;
                i += 4;
            } else {
                // A broken escape is not read; what follows it is text.
                separate();
                i += 2;
            }
            continue;
        }
        if (!isLetter(next.unicode())) {
            // Both characters go out together, so the second backslash of an escaped pair is not
            // taken for the start of a word.
            out += c;
            out += next;
            afterWord = false;
            i += 2;
            continue;
        }
        const qsizetype wordStart = i;
        qsizetype j = i + 1;
        while (j < n && isLetter(Rtf[j].unicode())) ++j;
        const QStringView word = Rtf.mid(i + 1, j - i - 1);
        const qsizetype paramStart = j;
        if (j + 1 < n && Rtf[j] == u'-' && isDigit(Rtf[j + 1].unicode())) ++j;
        std::int64_t param = 0;
        while (j < n && isDigit(Rtf[j].unicode())) {
            param = std::min<std::int64_t>(param * 10 + (Rtf[j].unicode() - u'0'), MaxParam + 1);
            ++j;
        }
        const bool hasParam = j > paramStart;
        const bool negative = hasParam && Rtf[paramStart] == u'-';
        const bool delimited = j < n && Rtf[j] == u' ';
        if (word == QLatin1String("bin")) {
            // Binary data is never text: dropped with its word, line breaks and all.
            std::int64_t len = hasParam && !negative ? std::min(param, MaxParam) : 0;
            if (delimited) ++j;
            j += static_cast<qsizetype>(std::min<std::int64_t>(len, n - j));
            separate();
            i = j;
            continue;
        }
        out += Rtf.mid(wordStart, j - wordStart);
        afterWord = true;
        i = j;
        // The branches leave a space where joining could change the word. For \b- followed by a
        // line break and 5, plain joining would give \b-5, a parameter that was not there.
        if (delimited) {
            out += u' ';
            afterWord = false;
            ++i;
        } else if (i < n && isBreak(Rtf[i])) {
            // The line break delimited the word; a space does so on one line.
            out += u' ';
            afterWord = false;
        } else if (!hasParam && i < n && Rtf[i] == u'-') {
            // A minus that is text must not become the parameter of the word.
            out += u' ';
            afterWord = false;
        }
    }
    return out;
}

}  // namespace platform
