// Text routines of the markup unit: entities, colour names, tag stripping and search marking.
#include "controls/foundation/AsgHTMLE.h"

#include "controls/foundation/AdvUtil_text.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QStyle>

#include <cmath>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// One pair for the whole program, not per control. A change reaches texts painted afterwards,
// while layouts kept in a THTMLLayoutCache need its Clear.
TColor gHighlightBack = clHighlight;
TColor gHighlightText = clHighlightText;

// The named characters (entity names kept with their case: "&Eacute;" and "&eacute;" differ).
struct NamedEntity {
    char16_t ch;
    const char* name;
};
// The count is part of the type and must equal the number of entries: a larger one would leave
// entries with a null name. Order matters too, because the caseless pass of DecodeHTMLEntities
// takes the first hit: "&EACUTE;" matches no name exactly and becomes the small letter, which is
// listed before the capital.
constexpr std::array<NamedEntity, 51> kEntities{{
    {u'\u00E9', "&eacute;"}, {u'\u00E8', "&egrave;"}, {u'\u00EB', "&euml;"}, {u'\u00EA', "&ecirc;"},
    {u'\u00F3', "&oacute;"}, {u'\u00F2', "&ograve;"}, {u'\u00F6', "&ouml;"}, {u'\u00F4', "&ocirc;"},
    {u'\u00ED', "&iacute;"}, {u'\u00EC', "&igrave;"}, {u'\u00EF', "&iuml;"}, {u'\u00EE', "&icirc;"},
    {u'\u00FA', "&uacute;"}, {u'\u00F9', "&ugrave;"}, {u'\u00FC', "&uuml;"}, {u'\u00FB', "&ucirc;"},
    {u'\u00E1', "&aacute;"}, {u'\u00E0', "&agrave;"}, {u'\u00E4', "&auml;"}, {u'\u00E2', "&acirc;"},
    {u'\u00C9', "&Eacute;"}, {u'\u00C8', "&Egrave;"}, {u'\u00CB', "&Euml;"}, {u'\u00CA', "&Ecirc;"},
    {u'\u00D3', "&Oacute;"}, {u'\u00D2', "&Ograve;"}, {u'\u00D6', "&Ouml;"}, {u'\u00D4', "&Ocirc;"},
    {u'\u00CD', "&Iacute;"}, {u'\u00CC', "&Igrave;"}, {u'\u00CF', "&Iuml;"}, {u'\u00CE', "&Icirc;"},
    {u'\u00DA', "&Uacute;"}, {u'\u00D9', "&Ugrave;"}, {u'\u00DC', "&Uuml;"}, {u'\u00DB', "&Ucirc;"},
    {u'\u00C1', "&Aacute;"}, {u'\u00C0', "&Agrave;"}, {u'\u00C4', "&Auml;"}, {u'\u00C2', "&Acirc;"},
    {u'\u00E7', "&ccedil;"}, {u'\u00C7', "&Ccedil;"}, {u'\u00F8', "&oslash;"}, {u'\u00D8', "&Oslash;"},
    {u'\u00E5', "&aring;"}, {u'\u00C5', "&Aring;"}, {u'\u00A9', "&copy;"}, {u'\u00AE', "&reg;"},
    {u'\u20AC', "&euro;"}, {u'\u00AB', "&laquo;"}, {u'\u00BB', "&raquo;"},
}};

bool startsWithAt(const QString& s, qsizetype at, QLatin1StringView what, Qt::CaseSensitivity cs)
{
    return QStringView(s).mid(at).startsWith(what, cs);
}

// Changes a to z alone and yields one unit per unit, so positions in the compared strings stay
// aligned. Accented letters must match exactly.
char16_t upperAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? char16_t(u - 32) : u;
}

}  // namespace

void SetHTMLHighlightColors(TColor BackColor, TColor TextColor)
{
    gHighlightBack = BackColor;
    gHighlightText = TextColor;
}
TColor HTMLHighlightBackColor() { return gHighlightBack; }
TColor HTMLHighlightTextColor() { return gHighlightText; }

bool IsWinXPOrLater() { return true; }

int HTMLPosNoCase(const QString& SubStr, const QString& S)
{
    // An empty search text counts as absent, as does one longer than S, which would make last
    // negative.
    if (SubStr.isEmpty() || SubStr.size() > S.size()) return 0;
    // The last start at which SubStr still fits: with sizes 10 and 3 it is 7, so S[i + k] stays
    // inside S.
    const qsizetype last = S.size() - SubStr.size();
    for (qsizetype i = 0; i <= last; ++i) {
        qsizetype k = 0;
        while (k < SubStr.size() && upperAscii(S[i + k]) == upperAscii(SubStr[k])) ++k;
        if (k == SubStr.size()) return static_cast<int>(i + 1);
    }
    return 0;
}

// The result tells whether something was replaced, so the call can serve as a loop condition. In
// such a loop Replacement must not contain Find, or the loop would not end.
bool ReplaceFirstNoCase(const QString& Find, const QString& Replacement, QString& Text)
{
    const int p = HTMLPosNoCase(Find, Text);
    if (p == 0) return false;
    Text.replace(p - 1, Find.size(), Replacement);
    return true;
}

// Reads blanks, a sign, a base prefix and digits, in that order, and ignores what follows: "
// -12px" gives -12, "$1F" gives 31. A bare "0x" gives 0 with Ok false.
int HTMLReadNumber(const QString& S, bool* Ok)
{
    qsizetype i = 0;
    while (i < S.size() && S[i] == QLatin1Char(' ')) ++i;
    bool neg = false;
    if (i < S.size() && (S[i] == QLatin1Char('-') || S[i] == QLatin1Char('+'))) neg = S[i++] == QLatin1Char('-');
    int base = 10;
    if (i < S.size() && S[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < S.size() && S[i] == QLatin1Char('0') && (S[i + 1] == QLatin1Char('x') || S[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    long long v = 0;
    bool any = false;
    for (; i < S.size(); ++i) {
        // isDigit also accepts digits of other scripts, hence the test below 128. Letters count in
        // base 16 alone: "f" becomes 70 - 65 + 10 = 15. A value of -1 ends the number.
        const int d = QChar(S[i]).isDigit() && S[i].unicode() < 128 ? S[i].unicode() - '0'
                      : (base == 16 && upperAscii(S[i]) >= u'A' && upperAscii(S[i]) <= u'F') ? upperAscii(S[i]) - u'A' + 10
                                                                                           : -1;
        if (d < 0) break;
        any = true;
        v = v * base + d;
        // Capping after each digit keeps the next multiplication far inside long long, and the
        // negated cap, -2147483647, still fits an int.
        if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;  // absurd values saturate rather than wrap
    }
    if (Ok) *Ok = any;
    return static_cast<int>(neg ? -v : v);
}

// The search in Upper is exact, so Keyword must be given in upper case. Upper and Original must
// have the same length, because quote positions found in one cut the value out of the other, which
// keeps its letter case.
QString HTMLAttribute(const QString& Upper, const QString& Original, const QString& Keyword, bool* Found)
{
    const qsizetype k = Upper.indexOf(Keyword);
    if (Found) *Found = k >= 0;
    if (k < 0) return {};
    const qsizetype q1 = Upper.indexOf(QLatin1Char('"'), k + Keyword.size());
    if (q1 < 0) return {};
    const qsizetype q2 = Upper.indexOf(QLatin1Char('"'), q1 + 1);
    if (q2 < 0) return {};
    return Original.mid(q1 + 1, q2 - q1 - 1);
}

QString DecodeHTMLEntities(const QString& Text, bool AllEntities)
{
    // Each entity starts with "&", so a text without one is returned as it is.
    if (!Text.contains(QLatin1Char('&'))) return Text;
    static const std::array<std::pair<QLatin1StringView, QChar>, 4> basic{{
        {QLatin1StringView("&lt;"), u'<'}, {QLatin1StringView("&gt;"), u'>'},
        {QLatin1StringView("&amp;"), u'&'}, {QLatin1StringView("&quot;"), u'"'}}};
    QString out;
    out.reserve(Text.size());
    // The loop has no step of its own: each round moves i past one copied character or one whole
    // entity name.
    for (qsizetype i = 0; i < Text.size();) {
        if (Text[i] != QLatin1Char('&')) {
            out += Text[i++];
            continue;
        }
        bool done = false;
        for (const auto& [name, ch] : basic)
            if (startsWithAt(Text, i, name, Qt::CaseInsensitive)) {
                out += ch;
                i += name.size();
                done = true;
                break;
            }
        // Some names differ only by the case of their first letter: an exact match wins over a caseless one.
        for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
            for (const NamedEntity& e : kEntities) {
                // After a hit i already points past the entity, perhaps at the end of the text, so
                // no further name may be compared in this round. The break leaves the inner loop
                // alone; done then stops the caseless pass at its first entry.
                if (done || !AllEntities) break;
                const QLatin1StringView name(e.name);
                if (startsWithAt(Text, i, name, cs)) {
                    out += QChar(e.ch);
                    i += name.size();
                    done = true;
                }
            }
        // An "&" that starts no known name is copied as a plain character and the scan goes on
        // behind it. "&nbsp;" is in neither table and so passes through unchanged.
        if (!done) out += Text[i++];
    }
    return out;
}

QString EncodeHTMLEntities(const QString& Text, bool AllEntities)
{
    QString out;
    out.reserve(Text.size() + 16);
    for (QChar c : Text) {
        switch (c.unicode()) {
        // Here continue belongs to the for loop, not to the switch: it goes straight to the next
        // character and skips the named lookup.
        case u'&': out += QLatin1String("&amp;"); continue;
        case u'"': out += QLatin1String("&quot;"); continue;
        case u'<': out += QLatin1String("&lt;"); continue;
        case u'>': out += QLatin1String("&gt;"); continue;
        default: break;
        }
        bool named = false;
        if (AllEntities)
            for (const NamedEntity& e : kEntities)
                if (c.unicode() == e.ch) {
                    out += QLatin1String(e.name);
                    named = true;
                    break;
                }
        if (!named) out += c;
    }
    return out;
}

// Blanks inside tags are replaced as well, so this is for text that has no markup yet: "a b"
// becomes "a&nbsp;b".
QString EncodeHTMLSpaces(const QString& Text)
{
    QString out = Text;
    out.replace(QLatin1Char(' '), QLatin1String("&nbsp;"));
    return out;
}

TColor ColorNameToColor(const QString& Name)
{
    // Values hold red in the lowest byte and blue in the third: clred is 0x0000FF and clblue
    // 0xFF0000.
    static const std::array<std::pair<QLatin1StringView, TColor>, 16> plain{{
        {QLatin1StringView("clred"), 0x0000FF}, {QLatin1StringView("clblack"), 0x000000},
        {QLatin1StringView("clblue"), 0xFF0000}, {QLatin1StringView("clgreen"), 0x008000},
        {QLatin1StringView("claqua"), 0xFFFF00}, {QLatin1StringView("clyellow"), 0x00FFFF},
        {QLatin1StringView("clfuchsia"), 0xFF00FF}, {QLatin1StringView("clwhite"), 0xFFFFFF},
        {QLatin1StringView("cllime"), 0x00FF00}, {QLatin1StringView("clsilver"), 0xC0C0C0},
        {QLatin1StringView("clgray"), 0x808080}, {QLatin1StringView("clolive"), 0x008080},
        {QLatin1StringView("clnavy"), 0x800000}, {QLatin1StringView("clpurple"), 0x800080},
        {QLatin1StringView("clteal"), 0x808000}, {QLatin1StringView("clmaroon"), 0x000080}}};
    // The place in the table is the system colour's number, so the order must not change: clwindow
    // stands at index 5 and gives 0xFF000005.
    static const std::array<QLatin1StringView, 24> system{{
        QLatin1StringView("clscrollbar"), QLatin1StringView("clbackground"), QLatin1StringView("clactivecaption"),
        QLatin1StringView("clinactivecaption"), QLatin1StringView("clmenu"), QLatin1StringView("clwindow"),
        QLatin1StringView("clwindowframe"), QLatin1StringView("clmenutext"), QLatin1StringView("clwindowtext"),
        QLatin1StringView("clcaptiontext"), QLatin1StringView("clactiveborder"), QLatin1StringView("clinactiveborder"),
        QLatin1StringView("clappworkspace"), QLatin1StringView("clhighlight"), QLatin1StringView("clhighlighttext"),
        QLatin1StringView("clbtnface"), QLatin1StringView("clbtnshadow"), QLatin1StringView("clgraytext"),
        QLatin1StringView("clbtntext"), QLatin1StringView("clinactivecaptiontext"), QLatin1StringView("clbtnhighlight"),
        QLatin1StringView("cl3ddkshadow"), QLatin1StringView("cl3dlight"), QLatin1StringView("clinfotext")}};
    for (const auto& [name, value] : plain)
        if (Name == name) return value;
    // Index 0 (the scroll bar) is not a known name; the table starts at clbackground.
    for (std::size_t i = 1; i < system.size(); ++i)
        if (Name == system[i]) return 0xFF000000u + static_cast<TColor>(i);
    // Number 24 (0x18), the one after clinfotext at index 23.
    if (Name == QLatin1String("clinfobk")) return 0xFF000018u;
    // Black also stands for an unknown name, so callers cannot tell a misspelt name from clblack.
    return 0;
}

// Two digits make one byte, "1F" giving 1 * 16 + 15 = 31. A shorter text counts as 0, which lets
// HexToColor take a colour with parts missing.
int HexByte(const QString& Two)
{
    if (Two.size() < 2) return 0;
    auto digit = [](QChar c) { return c.unicode() < u'A' ? int(c.unicode()) - '0' : int(c.unicode()) - 'A' + 10; };
    return digit(Two[0]) * 16 + digit(Two[1]);
}

TColor HexToColor(const QString& Text)
{
    // Index 0, the "#", is skipped without a check. "#FF8000" gives r 255, g 128 and b 0, which
    // add up to 0x0080FF, red in the lowest byte.
    const int r = HexByte(Text.mid(1, 2));
    const int g = HexByte(Text.mid(3, 2));
    const int b = HexByte(Text.mid(5, 2));
    // Parts that are no hex digits can be large or negative: add them with 32-bit wrap-around.
    const std::uint32_t v = static_cast<std::uint32_t>(r) + static_cast<std::uint32_t>(g) * 256u + static_cast<std::uint32_t>(b) * 65536u;
    return static_cast<TColor>(v);
}

QString HTMLToPlainText(const QString& Html)
{
    if (!Html.contains(QLatin1Char('<'))) return Html;
    QString html = Html;
    // Must come before the loop below, which would drop these tags without leaving a line break.
    // The match covers the bare tag; one with attributes is simply stripped.
    html.replace(QLatin1String("<BR>"), QLatin1String("\r\n"), Qt::CaseInsensitive);
    html.replace(QLatin1String("<HR>"), QLatin1String("\r\n"), Qt::CaseInsensitive);
    QString out;
    out.reserve(html.size());
    qsizetype i = 0;
    while (true) {
        const qsizetype lt = html.indexOf(QLatin1Char('<'), i);
        if (lt < 0) break;
        out += QStringView(html).mid(i, lt - i);
        const qsizetype gt = html.indexOf(QLatin1Char('>'), lt);
        if (gt < 0) {
            // Going back to the "<" makes the final append copy the unclosed rest, bracket
            // included.
            i = lt;
            break;
        }
        i = gt + 1;
    }
    out += QStringView(html).mid(i);
    return out;
}

QString RemoveHTMLTags(const QString& Html)
{
    QString out;
    qsizetype i = 0;
    while (true) {
        const qsizetype lt = Html.indexOf(QLatin1Char('<'), i);
        const qsizetype gt = Html.indexOf(QLatin1Char('>'), i);
        // Both searches start at i, so a ">" ahead of the next "<" ends the stripping, as does a
        // missing ">" (gt is -1). "a<b>c" gives "ac", but "a>b<i>c" comes back whole.
        // HighlightHTMLText relies on brackets left over here to notice markup it cannot tell from
        // text.
        if (lt < 0 || gt <= lt) break;
        out += QStringView(Html).mid(i, lt - i);
        i = gt + 1;
    }
    out += QStringView(Html).mid(i);
    return out;
}

namespace {

// Index (0-based) in Html where visible character N (1-based) goes: right after the (N-1)th visible
// character, so a mark closes before a following tag. One past the last visible character (or beyond)
// appends, after any trailing tags.
qsizetype visibleIndex(const QString& Html, qsizetype N)
{
    // The first visible character goes to index 0, ahead of any leading tags.
    if (N <= 1) return 0;
    qsizetype seen = 0;
    // Set once character N - 1 has been passed. As N is at least 2 here, that happens before
    // character N can be reached, so -1 is not returned.
    qsizetype after = -1;
    bool inTag = false;
    for (qsizetype i = 0; i < Html.size(); ++i) {
        const QChar c = Html[i];
        if (inTag) {
            if (c == QLatin1Char('>')) inTag = false;
            continue;
        }
        if (c == QLatin1Char('<')) {
            inTag = true;
            continue;
        }
        // Returns the place noted after the previous visible character, not the current index. In
        // "a<B>bc</B>" character 2 is the "b" at index 4, but the result is 1, just before "<B>".
        if (++seen == N) return after;
        if (seen == N - 1) after = i + 1;
    }
    return Html.size();
}

}  // namespace

QString HighlightHTMLText(const QString& Html, const QString& Find, const QString& Tag, bool CaseSensitive)
{
    if (Find.isEmpty()) return Html;
    QString html = Html;
    QString find = Find;
    QString visible = RemoveHTMLTags(html);
    if (html.contains(find) && (visible.contains(QLatin1Char('<')) || visible.contains(QLatin1Char('>')))) {
        // Markup that cannot be told from text: mark the visible text alone, its brackets escaped.
        auto escape = [](QString s) {
            s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
            s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
            return s;
        };
        // From here on the text, its visible form and the search text are all in escaped form, so
        // their positions agree. The original tags are gone from the result in this case.
        visible = escape(visible);
        html = visible;
        find = escape(find);
    }
    // Matches found in hay are used as positions in the visible text, so folding the case must not
    // change its length.
    const QString hay = CaseSensitive ? visible : upperCaseKeepLength(visible);
    const QString needle = CaseSensitive ? find : upperCaseKeepLength(find);
    const QString open = QLatin1Char('<') + Tag + QLatin1Char('>');
    const QString close = QLatin1String("</") + Tag + QLatin1Char('>');
    // Matches are found in the visible text and placed from the last one back, so earlier indexes hold.
    std::vector<qsizetype> starts;
    for (qsizetype from = 0;;) {
        const qsizetype p = hay.indexOf(needle, from);
        if (p < 0) break;
        // Stored 1-based, as visibleIndex counts.
        starts.push_back(p + 1);
        from = p + 1 + needle.size();  // resumes a character past the match: an adjacent occurrence stays unmarked
    }
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
        // visibleIndex skips tags, so marks already inserted do not disturb the count. With "abcd"
        // and Find "bc" the start is 2: the closing mark goes to visibleIndex 4, index 3, and the
        // opening one to index 1, which gives a<Tag>bc</Tag>d.
        html.insert(visibleIndex(html, *it + needle.size()), close);
        html.insert(visibleIndex(html, *it), open);
    }
    return html;
}

QString RemoveHTMLHighlight(const QString& Html, const QString& Tag)
{
    QString text = Html;
    const QString open = QLatin1Char('<') + Tag + QLatin1Char('>');
    const QString close = QLatin1String("</") + Tag + QLatin1Char('>');
    // Each round removes one tag, whatever its letter case, and puts nothing in its place, so the
    // text shrinks and the loop ends.
    while (ReplaceFirstNoCase(open, QString(), text)) {}
    while (ReplaceFirstNoCase(close, QString(), text)) {}
    // Puts back the brackets that HighlightHTMLText may have escaped. It comes after the tags are
    // removed, so text that turns into a tag here is not taken for a mark.
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    return text;
}

void DrawSystemIcon(TCanvas& Canvas, int X, int Y, const QString& Name, bool Large, bool Draw, bool Printing,
                    double PrintScale, TSize& Size)
{
    const int side = Large ? 32 : 16;
    // Set before the Draw test, so a call that merely measures gets the size too. It is the
    // unscaled side even when printing.
    Size = TSize{side, side};
    if (!Draw) return;
    QIcon icon;
    bool isNumber = false;
    // The whole name must be a number: "12" picks a standard icon, while "12.txt" is treated as a
    // file name.
    const int index = Name.toInt(&isNumber);
    if (isNumber) {
        // Range-checked before the cast to the enumeration. A number outside it leaves the icon
        // null, so nothing is drawn, though Size is set.
        if (QApplication::instance() && index >= 0 && index <= int(QStyle::SP_LineEditClearButton))
            icon = QApplication::style()->standardIcon(static_cast<QStyle::StandardPixmap>(index));
    } else if (QApplication::instance()) {
        const QFileInfo info(Name);
        QFileIconProvider provider;
        // A path that does not exist gets a general icon: the folder one when it ends in a slash
        // or backslash, otherwise the file one.
        icon = info.exists() ? provider.icon(info)
                             : provider.icon(Name.endsWith(QLatin1Char('/')) || Name.endsWith(QLatin1Char('\\'))
                                                 ? QAbstractFileIconProvider::Folder
                                                 : QAbstractFileIconProvider::File);
    }
    if (icon.isNull()) return;
    // A print scale that is no number, or not above 0, counts as 1; the printed side stays on a page's scale.
    const double scale = Printing && std::isfinite(PrintScale) && PrintScale > 0 ? PrintScale : 1.0;
    // The cap is applied before rounding, so a huge scale cannot overflow the int. A large icon at
    // scale 2.5 is drawn 80 wide.
    const int drawn = static_cast<int>(std::lround(std::min(side * scale, 100000.0)));
    const QRect target(X, Y, drawn, drawn);
    // Requested at the unscaled side; drawing it into target does the enlarging.
    const QPixmap pm = icon.pixmap(side, side);
    Canvas.PaintWithQt([&](QPainter& p) { p.drawPixmap(target, pm); });
}
