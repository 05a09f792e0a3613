// The canvas and its graphics objects over QPainter (rules and invariants in Graphics.h). A grid frame calls
// in here for every cell, so a call builds no QFont or QFontMetrics, lays no text out that it laid out before,
// and fills solid straight lines and one-colour rectangles at once rather than pixel by pixel.
#include "platform/Graphics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <unordered_map>

namespace platform {

// A colour with 0xFF in its top byte is a system colour: the low byte is an index, looked up in
// the application palette at each call, so a changed palette shows with the next drawing. An index
// without a case gets the window background. The result has red in the lowest byte, then green,
// then blue, and a zero top byte.
TColor ColorToRGB(TColor c)
{
    if ((c & 0xFF000000u) == 0xFF000000u) {
        const QPalette pal = QApplication::palette();
        QColor q;
        switch (c & 0xFFu) {
        case 0x05: q = pal.color(QPalette::Base); break;                      // clWindow
        case 0x06: q = pal.color(QPalette::WindowText); break;                // clWindowFrame
        case 0x08: q = pal.color(QPalette::Text); break;                      // clWindowText
        case 0x0D: q = pal.color(QPalette::Highlight); break;                 // clHighlight
        case 0x0E: q = pal.color(QPalette::HighlightedText); break;           // clHighlightText
        case 0x0F: q = pal.color(QPalette::Button); break;                    // clBtnFace
        case 0x10: q = pal.color(QPalette::Dark); break;                      // clBtnShadow
        case 0x11: q = pal.color(QPalette::Disabled, QPalette::Text); break;  // clGrayText
        case 0x12: q = pal.color(QPalette::ButtonText); break;                // clBtnText
        case 0x14: q = pal.color(QPalette::Light); break;                     // clBtnHighlight
        case 0x15: q = pal.color(QPalette::Shadow); break;                    // cl3DDkShadow
        case 0x16: q = pal.color(QPalette::Midlight); break;                  // cl3DLight
        case 0x17: q = pal.color(QPalette::ToolTipText); break;               // clInfoText
        case 0x18: q = pal.color(QPalette::ToolTipBase); break;               // clInfoBk
        case 0x1A: q = pal.color(QPalette::Link); break;                      // clHotLight
        default: q = pal.color(QPalette::Window); break;
        }
        return static_cast<TColor>(q.red()) | (static_cast<TColor>(q.green()) << 8) | (static_cast<TColor>(q.blue()) << 16);
    }
    // Any other colour only loses its top byte: 0x02FF8000 becomes 0x00FF8000.
    return c & 0x00FFFFFFu;
}

// System colours are resolved first, so callers may pass either kind. 0x00FF8000 gives red 0,
// green 128, blue 255, because red sits in the lowest byte.
QColor ToQColor(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace platform

namespace {

// Coordinates far outside any device are pulled in, so sizes and line lengths cannot overflow.
constexpr int CoordLimit = 1 << 24;
// The limit is 16777216, so two clamped values differ by at most 33554432, and sums such as 2 * dy
// - dx in rasterLine still fit in an int.
int clampCoord(int v) { return std::clamp(v, -CoordLimit, CoordLimit); }

// Qt keeps red in the third byte and TColor in the lowest, so the channels change places; the
// alpha byte is dropped.
TColor fromQRgb(QRgb p) { return static_cast<TColor>(qRed(p)) | (static_cast<TColor>(qGreen(p)) << 8) | (static_cast<TColor>(qBlue(p)) << 16); }

// Expects a colour that has been through ColorToRGB, since the top byte is ignored here. qRgb sets
// alpha to 255, so a comparison with pixels of another alpha has to mask that byte, as masked()
// does.
QRgb toQRgb(TColor rgb) { return qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// Dash patterns of one-pixel pens (on, off, on, off ...), as the platform's cosmetic pens draw them.
const std::vector<int>& dashPattern(TPenStyle s)
{
    static const std::vector<int> none;
    static const std::vector<int> dash{18, 6};
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (s) {
    case psDash: return dash;
    case psDot: return dot;
    case psDashDot: return dashDot;
    case psDashDotDot: return dashDotDot;
    default: return none;
    }
}

// Entries at even indexes are drawn, those at odd indexes are gaps. With {18, 6} the period is 24:
// position 20 passes the first entry, leaves 2 and falls in the gap; position 25 wraps to 1 and is
// drawn. The position must not be negative.
bool patternOn(const std::vector<int>& pat, int pos)
{
    // An empty pattern means a solid line. It has to leave here, as its period of 0 cannot be
    // divided by below.
    if (pat.empty()) return true;
    int period = 0;
    for (int v : pat) period += v;
    pos %= period;
    for (size_t i = 0; i < pat.size(); ++i) {
        if (pos < pat[i]) return i % 2 == 0;
        pos -= pat[i];
    }
    return true;
}

// Adds pixel (x, y) to a list of 1-pixel-thick runs, extending the last run where it touches it.
void addPixel(std::vector<QRect>& spans, int x, int y)
{
    if (!spans.empty()) {
        QRect& s = spans.back();
        // A single pixel passes both the row test and the column test, so the second pixel decides
        // the direction; from then on only that direction can match. (3, 5), (4, 5), (5, 6) give
        // one run of two pixels and a new run for the third.
        if (s.height() == 1 && s.top() == y) {
            if (x == s.right() + 1) { s.setRight(x); return; }
            if (x == s.left() - 1) { s.setLeft(x); return; }
        }
        if (s.width() == 1 && s.left() == x) {
            if (y == s.bottom() + 1) { s.setBottom(y); return; }
            if (y == s.top() - 1) { s.setTop(y); return; }
        }
    }
    spans.emplace_back(x, y, 1, 1);
}

// Clips the segment to box (Liang-Barsky); false when nothing of it lies inside.
bool clipSegment(double& x0, double& y0, double& x1, double& y1, const QRectF& box)
{
    const double dx = x1 - x0, dy = y1 - y0;
    double t0 = 0, t1 = 1;
    // Entry i of p and q stands for the left, right, top and bottom edge in turn: the point at
    // parameter t is on the inner side while p * t <= q. A negative p means that the line enters
    // across that edge, which can only raise t0; a positive p means that it leaves there, which
    // can only lower t1.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - box.left(), box.right() - x0, y0 - box.top(), box.bottom() - y0};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it is either wholly outside, or the edge does
        // not limit it. Dividing by p would fail here.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    // Both new ends are worked out from the old start, so all four values are computed before any
    // of them is overwritten.
    const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy, nx1 = x0 + t1 * dx, ny1 = y0 + t1 * dy;
    x0 = nx0; y0 = ny0; x1 = nx1; y1 = ny1;
    return true;
}

// Hatched styles paint only their lines and leave the pixels between them as they are. A clear
// brush becomes NoBrush, which fills nothing, and a style without a case fills solid.
QBrush toQBrush(const TBrush& b)
{
    const QColor c = platform::ToQColor(b.Color());
    switch (b.Style()) {
    case bsHorizontal: return QBrush(c, Qt::HorPattern);
    case bsVertical: return QBrush(c, Qt::VerPattern);
    case bsFDiagonal: return QBrush(c, Qt::FDiagPattern);
    case bsBDiagonal: return QBrush(c, Qt::BDiagPattern);
    case bsCross: return QBrush(c, Qt::CrossPattern);
    case bsDiagCross: return QBrush(c, Qt::DiagCrossPattern);
    case bsClear: return QBrush(Qt::NoBrush);
    default: return QBrush(c);
    }
}

// One line of DrawText: its text and the positions of the characters a "&" marks.
struct TextLine {
    // The text as it is shown, with the marks already taken out; positions and widths refer to
    // this text, not to the caller's string.
    QString text;
    std::vector<int> underlined;
};

// Removes the "&" marks ("&&" stands for one "&"); returns the marked positions.
TextLine stripPrefixes(const QString& s, bool process, bool record)
{
    TextLine out;
    // Without prefix handling every "&" stays in the text as an ordinary character.
    if (!process) {
        out.text = s;
        return out;
    }
    out.text.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c != QLatin1Char('&')) {
            out.text += c;
            continue;
        }
        if (i + 1 >= s.size()) break;  // a closing "&" marks nothing
        if (s[i + 1] == QLatin1Char('&')) {
            out.text += c;
            ++i;
            continue;
        }
        // The position is the length so far, which is the index the next character will get.
        // "&File" gives "File" with mark 0, and "A&&B" gives "A&B" with no mark. With record off
        // the "&" still disappears, only its position is not kept.
        if (record) out.underlined.push_back(static_cast<int>(out.text.size()));
    }
    return out;
}

// Takes the characters from "from" up to but not including "to" and shifts the marks to match:
// cutting 5 to 9 out of "Save File" with mark 5 gives "File" with mark 0.
TextLine slice(const TextLine& l, int from, int to)
{
    TextLine r;
    r.text = l.text.mid(from, to - from);
    for (int u : l.underlined)
        if (u >= from && u < to) r.underlined.push_back(u - from);
    return r;
}

// Tab stops lie eight columns apart, counted in characters from the last line break: in "ab"
// followed by a tab the column is 2, so six spaces follow. It runs before the "&" marks are
// removed, so a mark counts as a column here.
QString expandTabs(const QString& s)
{
    QString out;
    int col = 0;
    for (QChar c : s) {
        if (c == QLatin1Char('\t')) {
            const int n = 8 - col % 8;
            out += QString(n, QLatin1Char(' '));
            col += n;
        } else {
            out += c;
            col = (c == QLatin1Char('\n') || c == QLatin1Char('\r')) ? 0 : col + 1;
        }
    }
    return out;
}

// Breaks one paragraph into lines no wider than width, at spaces; a word wider than a line stands alone
// (or, with breakChars, is cut between characters).
std::vector<TextLine> wrapParagraph(const TextLine& para, int width, bool breakChars, const QFontMetrics& fm)
{
    std::vector<TextLine> lines;
    const QString& s = para.text;
    const int n = static_cast<int>(s.size());
    // The whole stretch is measured as one string, so the value compared with the width is that of
    // the line as it will be drawn.
    auto w = [&](int from, int to) { return fm.horizontalAdvance(s.mid(from, to - from)); };
    int pos = 0;
    while (true) {
        // A line starts with one word, whatever its width. Spaces before it are kept too, but only
        // the paragraph's first line can have them, because later lines start at the next word.
        int end = pos;
        while (end < n && s[end] == QLatin1Char(' ')) ++end;
        while (end < n && s[end] != QLatin1Char(' ')) ++end;
        if (w(pos, end) > width && breakChars) {
            // At least one character is taken even where it is wider than the line; otherwise pos
            // would not advance and the loop would not end.
            int fit = pos + 1;
            while (fit < end && w(pos, fit + 1) <= width) ++fit;
            end = fit;
        } else {
            // Adds further words while the line still fits. "one two three" in a width that holds
            // "one two" goes from end 3 to end 7, finds "three" too wide, and the next line starts
            // at 8, behind the space.
            while (end < n) {
                int j = end;
                while (j < n && s[j] == QLatin1Char(' ')) ++j;
                // Only spaces are left: they are not made part of the line, and the test below
                // then ends the paragraph.
                if (j == n) break;
                int k = j;
                while (k < n && s[k] != QLatin1Char(' ')) ++k;
                if (w(pos, k) > width) break;
                end = k;
            }
        }
        lines.push_back(slice(para, pos, end));
        int next = end;
        while (next < n && s[next] == QLatin1Char(' ')) ++next;
        // The test stands after the push, so an empty paragraph still yields one empty line and a
        // blank line in the text keeps its height.
        if (next >= n) break;
        pos = next;
    }
    return lines;
}

// Cuts characters off the end until the rest and the dots fit together. Where not even the dots
// fit, the text becomes just the three dots, which may then be wider than asked for.
void endEllipsis(TextLine& l, int width, const QFontMetrics& fm)
{
    if (fm.horizontalAdvance(l.text) <= width) return;
    const QString dots = QStringLiteral("...");
    QString t = l.text;
    while (!t.isEmpty() && fm.horizontalAdvance(t + dots) > width) t.chop(1);
    l.text = t + dots;
    // The size is that of the text before the dots were added, so marks of removed characters go
    // and none can end up under a dot.
    std::erase_if(l.underlined, [&](int u) { return u >= t.size(); });
}

// What a text's font decides: the Qt font, its metrics and the numbers DrawText uses.
struct FontEntry {
    // Name, height and style are what fontEntry searches by; the rest is derived from them once.
    // Colour and orientation are left out because the metrics do not depend on them.
    QString name;
    int height;
    std::uint64_t style;
    QFont font;
    QFontMetrics fm;
    int lineHeight, ascent, leading, underlinePos, lineWidth;
};

// The few fonts a frame paints with, most recent first; building a QFont and its metrics per call costs more
// than the text it measures.
std::shared_ptr<const FontEntry> fontEntry(const TFont& f)
{
    // One list per thread, so no lock is needed. Callers hold a shared pointer, so an entry pushed
    // out of the list lives on until its last user lets go of it.
    thread_local std::vector<std::shared_ptr<const FontEntry>> fonts;
    const std::uint64_t style = f.Style().Bits();
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        const FontEntry& e = *fonts[i];
        if (e.height == f.Height() && e.style == style && e.name == f.Name()) {
            // Moves the entry found to the front and shifts those before it back by one: with A,
            // B, C and a hit on C the order becomes C, A, B. The last entry is therefore the one
            // unused for longest.
            if (i > 0) std::rotate(fonts.begin(), fonts.begin() + static_cast<std::ptrdiff_t>(i), fonts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return fonts.front();
        }
    }
    const QFont qf = f.ToQFont();
    const QFontMetrics fm(qf);
    // The values are given in the order in which FontEntry declares its members; a member added or
    // moved there needs the same change here.
    auto e = std::make_shared<const FontEntry>(FontEntry{f.Name(), f.Height(), style, qf, fm, fm.height(), fm.ascent(),
                                                         fm.leading(), fm.underlinePos(), fm.lineWidth()});
    constexpr std::size_t Kept = 16;
    if (fonts.size() == Kept) fonts.pop_back();
    fonts.insert(fonts.begin(), e);
    return e;
}

// The formats that change how a text breaks into lines.
constexpr unsigned LayoutFormats = DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX | DT_HIDEPREFIX | DT_WORDBREAK |
                                   DT_EDITCONTROL | DT_END_ELLIPSIS;

// widths[i] belongs to lines[i], so both vectors have the same length. The widths are those of the
// final text, after wrapping and any ellipsis.
struct TextLayout {
    std::vector<TextLine> lines;
    std::vector<int> widths;
    int maxWidth = 0;
};

struct LayoutKey {
    QString text;
    QString fontName;
    int fontHeight;
    std::uint64_t fontStyle;
    int width;  // 0 where the width cannot change the lines
    unsigned format;
    // The comparison covers every field, so two keys with the same hash still cannot be given each
    // other's layout. A new input to buildLayout has to become a field here.
    bool operator==(const LayoutKey&) const = default;
};

// Each step multiplies by 31 before adding, so the same values in different fields give different
// sums. Negative heights wrap to large unsigned numbers, which does no harm as equal keys still
// hash alike.
struct LayoutKeyHash {
    std::size_t operator()(const LayoutKey& k) const
    {
        std::size_t h = qHash(k.text);
        h = h * 31 + qHash(k.fontName);
        h = h * 31 + static_cast<std::size_t>(k.fontHeight);
        h = h * 31 + static_cast<std::size_t>(k.fontStyle);
        h = h * 31 + static_cast<std::size_t>(k.width);
        return h * 31 + k.format;
    }
};

// The order of the steps matters: tabs are expanded first, then line breaks are settled, "&" marks
// removed, paragraphs wrapped, lines shortened with dots, and only then are the widths taken.
TextLayout buildLayout(const QString& Text, unsigned Format, int width, const QFontMetrics& fm)
{
    const bool single = (Format & DT_SINGLELINE) != 0;
    QString src = (Format & DT_EXPANDTABS) ? expandTabs(Text) : Text;
    QStringList paragraphs;
    if (single) {
        // The pair is replaced before its single characters, so a carriage return with a line feed
        // gives one space and not two.
        src.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        src.replace(QLatin1Char('\r'), QLatin1Char(' '));
        src.replace(QLatin1Char('\n'), QLatin1Char(' '));
        paragraphs << src;
    } else {
        // Again the pair goes first: replaced one by one, its two characters would make an extra
        // empty line.
        src.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        src.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        paragraphs = src.split(QLatin1Char('\n'));
    }
    const bool prefix = (Format & DT_NOPREFIX) == 0;
    const bool record = (Format & DT_HIDEPREFIX) == 0;
    TextLayout out;
    for (const QString& para : paragraphs) {
        TextLine l = stripPrefixes(para, prefix, record);
        // DT_SINGLELINE wins over DT_WORDBREAK, and DT_EDITCONTROL matters only while wrapping,
        // where it allows a break inside a long word.
        if ((Format & DT_WORDBREAK) && !single) {
            for (TextLine& w : wrapParagraph(l, width, (Format & DT_EDITCONTROL) != 0, fm)) out.lines.push_back(std::move(w));
        } else {
            out.lines.push_back(std::move(l));
        }
    }
    // Works on each line after wrapping, so a single word too wide for the rectangle is shortened
    // as well.
    if (Format & DT_END_ELLIPSIS)
        for (TextLine& l : out.lines) endEllipsis(l, width, fm);
    for (const TextLine& l : out.lines) {
        out.widths.push_back(fm.horizontalAdvance(l.text));
        out.maxWidth = std::max(out.maxWidth, out.widths.back());
    }
    return out;
}

// A text's lines and widths, built once per text, font, width and format. The key holds all that decides
// the layout, so an entry is never stale; the least recently used go first.
std::shared_ptr<const TextLayout> textLayout(const QString& Text, unsigned Format, int width, const FontEntry& f)
{
    struct Cache {
        using Item = std::pair<LayoutKey, std::shared_ptr<const TextLayout>>;
        // The list owns the entries, most recent first, and the index holds iterators into it.
        // List iterators stay valid when an entry is moved by splice or others are added, so a hit
        // needs no change to the index.
        std::list<Item> order;
        std::unordered_map<LayoutKey, std::list<Item>::iterator, LayoutKeyHash> index;
    };
    thread_local Cache cache;
    constexpr std::size_t Kept = 4096;
    // Formats such as DT_CENTER or DT_VCENTER only move the finished lines, so they are dropped
    // from the key and the same text shares one entry under all of them.
    Format &= LayoutFormats;
    // The width counts only when lines are wrapped or shortened. Otherwise the key holds 0, and
    // the same text drawn in columns of different widths is laid out once.
    const bool widthMatters = ((Format & DT_WORDBREAK) && !(Format & DT_SINGLELINE)) || (Format & DT_END_ELLIPSIS);
    LayoutKey key{Text, f.name, f.height, f.style, widthMatters ? width : 0, Format};
    if (const auto it = cache.index.find(key); it != cache.index.end()) {
        cache.order.splice(cache.order.begin(), cache.order, it->second);
        return it->second->second;
    }
    auto layout = std::make_shared<const TextLayout>(buildLayout(Text, Format, width, f.fm));
    if (cache.order.size() >= Kept) {
        // The index entry goes first, because its key is read from the list item that the next
        // line destroys.
        cache.index.erase(cache.order.back().first);
        cache.order.pop_back();
    }
    // The list takes a copy of the key before the index takes the original by move; the other way
    // round the list would store an emptied key.
    cache.order.emplace_front(key, layout);
    cache.index.emplace(std::move(key), cache.order.begin());
    return layout;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TFont

TFont::TFont() : name_(QStringLiteral("Tahoma")) {}

// The sign is kept and the size limited to 4096, so the multiplication by 72 in Size stays small.
void TFont::SetHeight(int h) { height_ = std::clamp(h, -4096, 4096); }

int TFont::Size() const
{
    // -MulDiv(Height, 72, PixelsPerInch), rounding halves away from zero.
    const int num = -height_ * 72;
    // Adding half the divisor rounds to the nearest whole point. At 96 pixels per inch a height of
    // -11 gives 792, plus 48 is 840, divided by 96 is 8 points.
    const int q = (std::abs(num) + PixelsPerInch / 2) / PixelsPerInch;
    return num < 0 ? -q : q;
}

// The reverse of Size, storing a negative height for positive points. At 96 pixels per inch 8
// points give 768, plus 36 is 804, divided by 72 is 11, so the height becomes -11.
void TFont::SetSize(int points)
{
    // At 96 pixels per inch 3072 points are exactly 4096 pixels, the limit in SetHeight.
    points = std::clamp(points, -3072, 3072);
    const int num = points * PixelsPerInch;
    const int q = (std::abs(num) + 36) / 72;
    SetHeight(num < 0 ? q : -q);
}

// Uses only the size of the height, not its sign. Colour and orientation have no place in the
// QFont; TextOut and DrawText take the colour from the TFont themselves, and TextOut also applies
// the orientation.
QFont TFont::ToQFont() const
{
    QFont f;
    if (!name_.isEmpty()) f.setFamily(name_);
    int px = std::abs(height_);
    // A height of 0 means a default size, as Qt accepts only pixel sizes above zero.
    if (px == 0) px = 11;
    f.setPixelSize(std::clamp(px, 1, 2000));
    f.setBold(style_.Contains(fsBold));
    f.setItalic(style_.Contains(fsItalic));
    f.setUnderline(style_.Contains(fsUnderline));
    f.setStrikeOut(style_.Contains(fsStrikeOut));
    return f;
}

TFont TFont::FromQFont(const QFont& q)
{
    TFont f;
    f.SetName(q.family());
    // A QFont set in points reports -1 as its pixel size; its points are then converted with
    // PixelsPerInch. The height is stored negative and is at least one pixel in size, and colour
    // and orientation stay those of a new TFont.
    const int px = q.pixelSize() > 0 ? q.pixelSize() : static_cast<int>(std::lround(q.pointSizeF() * PixelsPerInch / 72.0));
    f.SetHeight(-std::max(1, px));
    TFontStyles st;
    if (q.bold()) st.Include(fsBold);
    if (q.italic()) st.Include(fsItalic);
    if (q.underline()) st.Include(fsUnderline);
    if (q.strikeOut()) st.Include(fsStrikeOut);
    f.SetStyle(st);
    return f;
}

// ---------------------------------------------------------------------------------------------------------
// TCanvas

TCanvas::TCanvas(QPaintDevice* device) : device_(device) {}

// Only the pointer is stored: TBitmap passes itself in while it is still being constructed, so
// nothing of the owner may be read here.
TCanvas::TCanvas(TBitmap* owner) : owner_(owner) {}

TCanvas::~TCanvas() { release(); }

void TCanvas::SetPixelsPerInch(int X, int Y)
{
    // Each axis is checked on its own, and a value outside 24 to 4800, such as 0, is replaced by
    // the font's PixelsPerInch.
    auto sane = [](int v) { return v >= 24 && v <= 4800 ? v : TFont::PixelsPerInch; };
    ppiX_ = sane(X);
    ppiY_ = sane(Y);
}

QPainter* TCanvas::painter()
{
    // A clip that leaves nothing of the device paints nothing (the painter would take it for no clip).
    if (clipped_) {
        // clipEmpty_ is -1 while unknown, then 0 or 1. The intersection is worked out once per
        // clip, and whatever changes the clip or ends the painter has to set it back to -1.
        if (clipEmpty_ < 0) clipEmpty_ = clip_.intersected(QRect(QPoint(0, 0), deviceSize())).isEmpty() ? 1 : 0;
        if (clipEmpty_ == 1) return nullptr;
    }
    // The painter stays open between calls, so drawing operations must leave it with the modes the
    // next one expects. release() ends it.
    if (painter_) return painter_.get();
    QPaintDevice* dev = device_;
    if (owner_) {
        if (owner_->image_.isNull()) return nullptr;
        owner_->image_.detach();  // never paint into pixels shared with a copy
        dev = &owner_->image_;
    }
    if (!dev) return nullptr;
    auto p = std::make_unique<QPainter>();
    // On failure the canvas keeps no painter, so the next drawing call tries again; callers take a
    // null result as nothing to draw on.
    if (!p->begin(dev)) return nullptr;
    p->setRenderHint(QPainter::Antialiasing, false);
    // The painter is stored before applyClip is called, since that does nothing while the member
    // is null.
    painter_ = std::move(p);
    applyClip();
    return painter_.get();
}

void TCanvas::applyClip()
{
    // Without an open painter the clip just waits in clip_; painter() applies it when it opens
    // one.
    if (!painter_) return;
    // The painter gets only the part over the device; the region itself may reach far beyond it.
    const QSize ds = deviceSize();
    if (!clipped_) {
        // Through the clip operation: a clip only switched off (setClipping) is taken up again, stale, by
        // the raster engine when the next region is set.
        painter_->setClipRegion(QRegion(), Qt::NoClip);
        return;
    }
    painter_->setClipRegion(clip_.intersected(QRect(-1, -1, ds.width() + 2, ds.height() + 2)));
}

// Ends the running painter, after which the device's pixels may be read, replaced or freed. The
// next drawing call opens a new one, so calling this more often than needed costs time but loses
// nothing.
void TCanvas::release()
{
    // What was remembered applied to that painter only: the device may have another size by the
    // next paint, and a new painter does not have the font set.
    devSizeKnown_ = false;
    clipEmpty_ = -1;
    painterFont_.reset();
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

void TCanvas::changed()
{
    if (owner_) owner_->changed();
    if (OnChange) OnChange();
}

QSize TCanvas::deviceSize() const
{
    if (owner_) return QSize(owner_->width_, owner_->height_);
    if (!device_) return QSize();
    // A widget asks its screen for every metric: while the painter is open the size is taken once.
    if (painter_ && devSizeKnown_) return devSize_;
    const QSize s(device_->width(), device_->height());
    // The size is remembered only while a painter is open, and release() drops it; a widget
    // resized between two paints is thus measured again.
    if (painter_) {
        devSize_ = s;
        devSizeKnown_ = true;
    }
    return s;
}

// Sets the painter's way of combining colours with what is already there. The painter stays open,
// so every caller has to go back to SourceOver afterwards, or the next fill would combine as well.
void TCanvas::applyMode(QPainter* p) const
{
    QPainter::CompositionMode m = QPainter::CompositionMode_SourceOver;
    switch (pen_.Mode()) {
    case pmNot: m = QPainter::RasterOp_NotDestination; break;
    case pmNotCopy: m = QPainter::RasterOp_NotSource; break;
    case pmMergePenNot: m = QPainter::RasterOp_SourceOrNotDestination; break;
    case pmMaskPenNot: m = QPainter::RasterOp_SourceAndNotDestination; break;
    case pmMergeNotPen: m = QPainter::RasterOp_NotSourceOrDestination; break;
    case pmMaskNotPen: m = QPainter::RasterOp_NotSourceAndDestination; break;
    case pmMerge: m = QPainter::RasterOp_SourceOrDestination; break;
    case pmNotMerge: m = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case pmMask: m = QPainter::RasterOp_SourceAndDestination; break;
    case pmNotMask: m = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case pmXor: m = QPainter::RasterOp_SourceXorDestination; break;
    case pmNotXor: m = QPainter::RasterOp_NotSourceXorDestination; break;
    // Modes without a case paint normally. For pmBlack and pmWhite the callers replace the colour
    // instead, and pmNop is dealt with before any painting.
    default: break;
    }
    p->setCompositionMode(m);
}

void TCanvas::drawRuns(const QRect* runs, std::size_t count, TColor c)
{
    if (count == 0 || pen_.Mode() == pmNop) return;
    QPainter* p = painter();
    if (!p) return;
    QColor q = platform::ToQColor(c);
    // These two modes ignore the colour handed in.
    if (pen_.Mode() == pmBlack) q = Qt::black;
    if (pen_.Mode() == pmWhite) q = Qt::white;
    applyMode(p);
    for (std::size_t i = 0; i < count; ++i)
        if (!runs[i].isEmpty()) p->fillRect(runs[i], q);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The pixels a solid one-pixel pen sets from (x0, y0) towards (x1, y1), end left out, when they form one
// horizontal or vertical run; only its part near the device is kept. False for slanted or patterned lines.
bool TCanvas::solidRun(int x0, int y0, int x1, int y1, QRect& run) const
{
    // Only straight solid lines qualify; for the rest the caller has to walk the pixels.
    if ((x0 != x1 && y0 != y1) || !dashPattern(pen_.Style()).empty()) return false;
    // A line of no length sets no pixel, since its end is left out. It still counts as handled,
    // with an empty run that drawRuns skips.
    if (x0 == x1 && y0 == y1) {
        run = QRect();
        return true;
    }
    // The start belongs to the run and the end does not, in either direction: from x 2 to 6 it
    // covers 2 to 5, and from 6 back to 2 it covers 3 to 6.
    if (y0 == y1) run = x1 > x0 ? QRect(QPoint(x0, y0), QPoint(x1 - 1, y0)) : QRect(QPoint(x1 + 1, y0), QPoint(x0, y0));
    else run = y1 > y0 ? QRect(QPoint(x0, y0), QPoint(x0, y1 - 1)) : QRect(QPoint(x0, y1 + 1), QPoint(x0, y0));
    const QSize ds = deviceSize();
    run = run.intersected(QRect(-4, -4, ds.width() + 8, ds.height() + 8));
    return true;
}

// Bresenham from (x0, y0) towards (x1, y1), the end pixel left out; pen dashes counted by dashPos.
void TCanvas::rasterLine(int x0, int y0, int x1, int y1, std::vector<QRect>& spans, int& dashPos) const
{
    const QSize ds = deviceSize();
    const QRectF box(-4, -4, ds.width() + 8.0, ds.height() + 8.0);
    if (!box.contains(x0, y0) || !box.contains(x1, y1)) {
        // Only the part over the device can show; the clipped end lies outside it, so leaving it out is harmless.
        double fx0 = x0, fy0 = y0, fx1 = x1, fy1 = y1;
        if (!clipSegment(fx0, fy0, fx1, fy1, box)) return;
        x0 = static_cast<int>(std::lround(fx0));
        y0 = static_cast<int>(std::lround(fy0));
        x1 = static_cast<int>(std::lround(fx1));
        y1 = static_cast<int>(std::lround(fy1));
    }
    const std::vector<int>& pat = dashPattern(pen_.Style());
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const int steps = std::max(dx, dy);
    int x = x0, y = y0;
    if (dx >= dy) {
        // The sign of err tells when the line has drifted far enough for a step sideways. From (0,
        // 0) to (4, 2) it starts at 0 and is 4 at the second pixel, which moves y on, so the
        // pixels are (0, 0), (1, 0), (2, 1) and (3, 1); (4, 2) is left out.
        int err = 2 * dy - dx;
        for (int i = 0; i < steps; ++i) {
            // The position advances on gaps as well as on drawn pixels. The caller owns the
            // counter, so the dashes run on from one side of a shape into the next.
            if (patternOn(pat, dashPos++)) addPixel(spans, x, y);
            if (err > 0) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        // The same walk with the axes swapped, for lines steeper than 45 degrees, so every row
        // gets a pixel.
        int err = 2 * dx - dy;
        for (int i = 0; i < steps; ++i) {
            if (patternOn(pat, dashPos++)) addPixel(spans, x, y);
            if (err > 0) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
}

void TCanvas::LineTo(int X, int Y)
{
    X = clampCoord(X);
    Y = clampCoord(Y);
    const TPoint from = penPos_;
    // The pen position moves before any test, so a line that draws nothing still sets where the
    // next one starts.
    penPos_ = TPoint{X, Y};
    if (pen_.Style() == psClear || pen_.Mode() == pmNop) return;
    if (QRect run; pen_.Width() <= 1 && solidRun(from.X, from.Y, X, Y, run)) {
        drawRuns(&run, 1, pen_.Color());
    } else if (pen_.Width() <= 1) {
        std::vector<QRect> spans;
        // Each LineTo begins its dash pattern anew, unlike the sides of a rectangle or polygon,
        // which share one counter.
        int dash = 0;
        rasterLine(from.X, from.Y, X, Y, spans, dash);
        drawSpans(spans, pen_.Color());
    } else {
        QPainter* p = painter();
        if (!p) return;
        applyMode(p);
        // Pens wider than one pixel are drawn solid whatever their style, with round ends and
        // corners.
        p->setPen(QPen(platform::ToQColor(pen_.Color()), pen_.Width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->drawLine(from.X, from.Y, X, Y);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    changed();
}

// The outline of l..r-1 x t..b-1 with the pen (the rectangle is normalised and not empty).
void TCanvas::outline(int l, int t, int r, int b)
{
    const int pw = pen_.Width();
    // Both sides must be longer than one pixel; otherwise opposite sides would fall on the same
    // pixels and a mode such as pmXor would undo itself there.
    if (pw <= 1 && dashPattern(pen_.Style()).empty() && r - l > 1 && b - t > 1) {
        // The four sides of a solid pen, each pixel once (top, right, bottom, left as the line walk sets them).
        const QSize ds = deviceSize();
        const QRect nearDevice(-4, -4, ds.width() + 8, ds.height() + 8);
        // Each side leaves out the corner where the next one starts. For 4 by 3 pixels the sides
        // have 3, 2, 3 and 2 pixels, together the 10 pixels of the border.
        const QRect sides[4] = {QRect(l, t, r - l - 1, 1).intersected(nearDevice), QRect(r - 1, t, 1, b - t - 1).intersected(nearDevice),
                                QRect(l + 1, b - 1, r - l - 1, 1).intersected(nearDevice), QRect(l, t + 1, 1, b - t - 1).intersected(nearDevice)};
        drawRuns(sides, 4, pen_.Color());
        return;
    }
    if (pw <= 1) {
        std::vector<QRect> spans;
        int dash = 0;
        if (r - l == 1 || b - t == 1) {
            // A one-pixel-wide or -high rectangle is a single run; only its part over the device is kept, so a
            // run millions of pixels long costs nothing.
            const QSize ds = deviceSize();
            const QRect run = QRect(QPoint(l, t), QPoint(r - 1, b - 1)).intersected(QRect(-4, -4, ds.width() + 8, ds.height() + 8));
            if (!run.isEmpty()) spans.push_back(run);
        } else {
            // The four sides go round clockwise with one dash counter, so the pattern turns the
            // corners without starting again.
            rasterLine(l, t, r - 1, t, spans, dash);
            rasterLine(r - 1, t, r - 1, b - 1, spans, dash);
            rasterLine(r - 1, b - 1, l, b - 1, spans, dash);
            rasterLine(l, b - 1, l, t, spans, dash);
        }
        drawSpans(spans, pen_.Color());
        return;
    }
    // Wide pens are solid; they straddle the outline, or lie inside it with psInsideFrame.
    const bool inside = pen_.Style() == psInsideFrame;
    // These are the first pixels of each band. With a width of 3 the left band covers l - 1 to l +
    // 1 when straddling and l to l + 2 when inside; the right band covers r - 2 to r or r - 3 to r
    // - 1.
    const int lo = inside ? l : l - pw / 2;
    const int to = inside ? t : t - pw / 2;
    const int ro = inside ? r - pw : r - 1 - pw / 2;
    const int bo = inside ? b - pw : b - 1 - pw / 2;
    std::vector<QRect> bands;
    bands.emplace_back(QPoint(lo, to), QPoint(ro + pw - 1, to + pw - 1));
    bands.emplace_back(QPoint(lo, bo), QPoint(ro + pw - 1, bo + pw - 1));
    // The side bands fill only the gap between the top and bottom bands, so the corners are not
    // painted a second time. Where there is no gap, they are not needed.
    if (bo > to + pw) {
        bands.emplace_back(QPoint(lo, to + pw), QPoint(lo + pw - 1, bo - 1));
        bands.emplace_back(QPoint(ro, to + pw), QPoint(ro + pw - 1, bo - 1));
    }
    drawSpans(bands, pen_.Color());
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    // The corners may come in any order, and the right and bottom edges are not part of the shape.
    int l = clampCoord(std::min(X1, X2)), r = clampCoord(std::max(X1, X2));
    int t = clampCoord(std::min(Y1, Y2)), b = clampCoord(std::max(Y1, Y2));
    if (r == l || b == t) return;
    const bool pen = pen_.Style() != psClear;
    // The resolved colours are compared, so a system colour and a plain one that look the same
    // also take this short way. Any other pen mode is kept out, since the single fill below always
    // paints normally.
    if (pen_.Style() == psSolid && pen_.Width() <= 1 && pen_.Mode() == pmCopy && brush_.Style() == bsSolid &&
        platform::ColorToRGB(pen_.Color()) == platform::ColorToRGB(brush_.Color())) {
        // Outline and fill in one colour cover the whole rectangle: one fill (the gradients' bands).
        if (QPainter* p = painter()) {
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
            p->fillRect(QRect(l, t, r - l, b - t), platform::ToQColor(brush_.Color()));
        }
        changed();
        return;
    }
    if (brush_.Style() != bsClear && pen_.Mode() != pmNop) {
        QRect fill;
        if (!pen) {
            // Without a pen the fill ends one pixel short at the right and bottom: Rectangle(0, 0,
            // 10, 10) fills 0 to 8 in both directions.
            fill = QRect(QPoint(l, t), QPoint(r - 2, b - 2));
        } else {
            const int pw = pen_.Width();
            const bool inside = pen_.Style() == psInsideFrame || pw <= 1;
            const int in = inside ? pw : pw - pw / 2;  // pixels of the pen inside the left and top edges
            const int out = inside ? pw : pw / 2 + 1;  // the same at the right and bottom edges
            // The fill starts where outline() stops. A straddling pen of width 3 covers l - 1 to l
            // + 1 and r - 2 to r, so in and out are both 2 and the fill runs from l + 2 to r - 3;
            // no pixel is combined twice.
            fill = QRect(QPoint(l + in, t + in), QPoint(r - 1 - out, b - 1 - out));
        }
        // The rectangle turns invalid when the pen alone covers the whole inside.
        if (fill.isValid()) {
            if (QPainter* p = painter()) {
                QBrush br = toQBrush(brush_);
                if (pen_.Mode() == pmBlack) br.setColor(Qt::black);
                if (pen_.Mode() == pmWhite) br.setColor(Qt::white);
                applyMode(p);
                p->fillRect(fill, br);
                p->setCompositionMode(QPainter::CompositionMode_SourceOver);
            }
        }
    }
    if (pen) outline(l, t, r, b);
    changed();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3)
{
    const int l = clampCoord(std::min(X1, X2)), r = clampCoord(std::max(X1, X2));
    const int t = clampCoord(std::min(Y1, Y2)), b = clampCoord(std::max(Y1, Y2));
    // With fewer than two pixels in a direction there is nothing to round.
    if (r - l < 2 || b - t < 2 || pen_.Mode() == pmNop) {
        Rectangle(l, t, r, b);
        return;
    }
    QPainter* p = painter();
    if (!p) return;
    // X3 and Y3 are the full width and height of the corner ellipse, so they are halved. The cap
    // at half the path lets Ellipse ask for corners as large as the whole rectangle.
    const double rx = std::clamp(std::abs(X3) / 2.0, 0.0, (r - l - 1) / 2.0);
    const double ry = std::clamp(std::abs(Y3) / 2.0, 0.0, (b - t - 1) / 2.0);
    if (pen_.Style() == psClear) {
        p->setPen(Qt::NoPen);
    } else {
        // A pen width of 0 is Qt's cosmetic pen, one pixel wide under any scaling.
        QPen qp(platform::ToQColor(pen_.Color()), pen_.Width() <= 1 ? 0 : pen_.Width());
        switch (pen_.Style()) {
        case psDash: qp.setStyle(Qt::DashLine); break;
        case psDot: qp.setStyle(Qt::DotLine); break;
        case psDashDot: qp.setStyle(Qt::DashDotLine); break;
        case psDashDotDot: qp.setStyle(Qt::DashDotDotLine); break;
        default: break;
        }
        p->setPen(qp);
    }
    p->setBrush(toQBrush(brush_));
    applyMode(p);
    // The path runs through the first and last pixel inside the bounds; a clear pen leaves the fill one
    // pixel short on the right and at the bottom, as the pen would have covered it.
    p->drawRoundedRect(QRectF(l, t, r - l - 1, b - t - 1), rx, ry, Qt::AbsoluteSize);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // There is no save and restore around this, so brush and pen are cleared by hand for the next
    // drawing call.
    p->setBrush(Qt::NoBrush);
    p->setPen(Qt::NoPen);
    changed();
}

// Takes neither the pen nor its mode into account and fills right up to the excluded right and
// bottom edges. Unlike Rectangle it does not swap reversed edges: such a rectangle draws nothing.
void TCanvas::FillRect(const TRect& r)
{
    if (brush_.Style() == bsClear) return;
    const int l = clampCoord(r.Left), t = clampCoord(r.Top), rr = clampCoord(r.Right), b = clampCoord(r.Bottom);
    if (rr <= l || b <= t) return;
    QPainter* p = painter();
    if (!p) return;
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->fillRect(QRect(l, t, rr - l, b - t), toQBrush(brush_));
    changed();
}

// Draws the border with the brush, one pixel wide, whatever the pen is set to.
void TCanvas::FrameRect(const TRect& r)
{
    if (brush_.Style() == bsClear) return;
    const int l = clampCoord(r.Left), t = clampCoord(r.Top), rr = clampCoord(r.Right), b = clampCoord(r.Bottom);
    if (rr <= l || b <= t) return;
    QPainter* p = painter();
    if (!p) return;
    const QBrush br = toQBrush(brush_);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->fillRect(QRect(l, t, rr - l, 1), br);
    // The checks on height and width keep one-pixel rectangles from being painted twice. At a
    // height of 4 the sides take the 2 rows between top and bottom.
    if (b - t > 1) p->fillRect(QRect(l, b - 1, rr - l, 1), br);
    if (b - t > 2) {
        p->fillRect(QRect(l, t + 1, 1, b - t - 2), br);
        if (rr - l > 1) p->fillRect(QRect(rr - 1, t + 1, 1, b - t - 2), br);
    }
    changed();
}

void TCanvas::DrawFocusRect(const TRect& r)
{
    const int l = clampCoord(r.Left), t = clampCoord(r.Top), rr = clampCoord(r.Right), b = clampCoord(r.Bottom);
    if (rr <= l || b <= t) return;
    QPainter* p = painter();
    if (!p) return;
    // Only the part over the device matters; the dots keep their place on the (x + y) even grid.
    const QSize ds = deviceSize();
    std::vector<QPoint> pts;
    auto dot = [&](int x, int y) {
        if ((x + y) % 2 == 0 && x >= -1 && y >= -1 && x <= ds.width() && y <= ds.height()) pts.emplace_back(x, y);
    };
    const int x0 = std::max(l, -1), x1 = std::min(rr - 1, ds.width());
    const int y0 = std::max(t, -1), y1 = std::min(b - 1, ds.height());
    for (int x = x0; x <= x1; ++x) {
        dot(x, t);
        // Rows and columns one pixel thick must not add a dot twice: under the exclusive or below
        // the second dot would take back the first.
        if (b - 1 != t) dot(x, b - 1);
    }
    // The corners already belong to the top and bottom rows, so the sides start one below and stop
    // one above.
    for (int y = std::max(y0, t + 1); y <= std::min(y1, b - 2); ++y) {
        dot(l, y);
        if (rr - 1 != l) dot(rr - 1, y);
    }
    // Exclusive or with white inverts each pixel, so drawing the same rectangle a second time
    // removes it.
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (const QPoint& pt : pts) p->fillRect(QRect(pt, QSize(1, 1)), Qt::white);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    changed();
}

TColor TCanvas::Pixels(int X, int Y)
{
    // Only a bitmap's canvas can be read back; on any other device, outside the picture or without
    // an image the answer is clNone.
    if (!owner_ || X < 0 || Y < 0 || X >= owner_->width_ || Y >= owner_->height_ || owner_->image_.isNull()) return clNone;
    return fromQRgb(owner_->image_.pixel(X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor c)
{
    const QSize ds = deviceSize();
    // Tested before painter() is asked for, so a pixel outside the device opens no painter. A
    // pixel inside still obeys the clip.
    if (X < 0 || Y < 0 || X >= ds.width() || Y >= ds.height()) return;
    QPainter* p = painter();
    if (!p) return;
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(QRect(X, Y, 1, 1), platform::ToQColor(c));
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    changed();
}

// Measures the string as it stands, as TextOut draws it: "&" and tabs count as characters, unlike
// in DrawText.
int TCanvas::TextWidth(const QString& Text) const { return fontEntry(font_)->fm.horizontalAdvance(Text); }

int TCanvas::TextHeight(const QString& Text) const
{
    Q_UNUSED(Text);
    // The line height of the font, the same for every text, even an empty one or one with line
    // breaks.
    return fontEntry(font_)->lineHeight;
}

TSize TCanvas::TextExtent(const QString& Text) const { return TSize{TextWidth(Text), TextHeight(Text)}; }

void TCanvas::TextOut(int X, int Y, const QString& Text)
{
    X = clampCoord(X);
    Y = clampCoord(Y);
    const std::shared_ptr<const FontEntry> f = fontEntry(font_);
    const QFont& qf = f->font;
    const QFontMetrics& fm = f->fm;
    const int w = fm.horizontalAdvance(Text);
    // The pen moves to the right of the text even if nothing gets painted, and by the unrotated
    // width.
    penPos_ = TPoint{X + w, Y};
    QPainter* p = painter();
    if (!p || Text.isEmpty()) return;
    p->save();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->translate(X, Y);
    // Orientation counts tenths of a degree anticlockwise while Qt turns clockwise, hence the
    // minus: 900 makes the text run upwards. The origin was moved to (X, Y) first, so the text
    // turns about that point.
    if (font_.Orientation() != 0) p->rotate(-font_.Orientation() / 10.0);
    if (brush_.Style() == bsSolid) p->fillRect(QRect(0, 0, w, fm.height()), platform::ToQColor(brush_.Color()));
    // Set inside the save, so the restore brings back the font that painterFont_ still records for
    // DrawText.
    p->setFont(qf);
    p->setPen(platform::ToQColor(font_.Color()));
    // Qt places text by its baseline, so the ascent is added to make Y the top of the text.
    p->drawText(QPoint(0, fm.ascent()), Text);
    p->restore();
    changed();
}

int TCanvas::DrawText(const QString& Text, TRect& Rect, unsigned Format)
{
    // Held for the whole call, so the entry stays alive whatever happens to the cache.
    const std::shared_ptr<const FontEntry> font = fontEntry(font_);
    const FontEntry& f = *font;
    const bool single = (Format & DT_SINGLELINE) != 0;
    const int lineH = f.lineHeight + ((Format & DT_EXTERNALLEADING) ? std::max(0, f.leading) : 0);
    // An empty text is one line high with DT_SINGLELINE and has no height otherwise; nothing is
    // painted in either case.
    if (Text.isEmpty()) {
        if (Format & DT_CALCRECT) {
            Rect.Right = Rect.Left;
            Rect.Bottom = Rect.Top + (single ? lineH : 0);
        }
        return single ? lineH : 0;
    }

    const int width = Rect.Right - Rect.Left;
    const std::shared_ptr<const TextLayout> layout = textLayout(Text, Format, width, f);
    const std::vector<TextLine>& lines = layout->lines;
    const int total = static_cast<int>(lines.size()) * lineH;
    // Only measures: Left and Top stay, Right and Bottom move to fit the text, and no painter is
    // opened.
    if (Format & DT_CALCRECT) {
        Rect.Right = Rect.Left + layout->maxWidth;
        Rect.Bottom = Rect.Top + total;
        return total;
    }

    int y = Rect.Top;
    // Vertical placement applies to single-line text only. In a rectangle 20 high a line of 13
    // starts 3 pixels down, and the call then returns 16, the distance from Rect.Top to the foot
    // of the text.
    if (single && (Format & DT_VCENTER)) y = Rect.Top + (Rect.Bottom - Rect.Top - lineH) / 2;
    else if (single && (Format & DT_BOTTOM)) y = Rect.Bottom - lineH;
    const int top = y;
    QPainter* p = painter();
    // The height is returned even if there is nothing to paint on, so callers that stack texts get
    // the same positions.
    if (!p) return (top - Rect.Top) + total;
    // Setting a font resolves it against the device (a widget asks its screen): it is set once per font,
    // outside the save, so the restore keeps it for the next text.
    if (painterFont_ != font) {
        p->setFont(f.font);
        // Holding the entry itself keeps its address from being reused, so comparing the two
        // pointers is enough to know the font.
        painterFont_ = font;
    }
    p->save();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Narrows the canvas's own clip instead of replacing it, and the restore takes it back. A
    // reversed rectangle counts as size 0.
    if (!(Format & DT_NOCLIP)) p->setClipRect(QRect(Rect.Left, Rect.Top, std::max(0, width), std::max(0, Rect.Bottom - Rect.Top)), Qt::IntersectClip);
    const QColor textColor = platform::ToQColor(font_.Color());
    // The underline sits at least one pixel below the baseline and is at least one pixel thick, so
    // it also shows in small fonts.
    const int ulY = f.ascent + std::max(1, f.underlinePos);
    const int ulW = std::max(1, f.lineWidth);
    const QFontMetrics& fm = f.fm;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& l = lines[i];
        const int w = layout->widths[i];
        int x = Rect.Left;
        if (Format & DT_CENTER) x = Rect.Left + (width - w) / 2;
        else if (Format & DT_RIGHT) x = Rect.Right - w;
        // The background covers just the line's own width, not the full width of the rectangle.
        if (brush_.Style() == bsSolid) p->fillRect(QRect(x, y, w, lineH), platform::ToQColor(brush_.Color()));
        p->setPen(textColor);
        p->drawText(QPoint(x, y + f.ascent), l.text);
        for (int u : l.underlined) {
            // The mark's place is the width of the text before it: for mark 2 in "Save" the line
            // starts after "Sa" and is as wide as "v".
            const int ux = x + fm.horizontalAdvance(l.text.left(u));
            const int uw = fm.horizontalAdvance(l.text.mid(u, 1));
            p->fillRect(QRect(ux, y + ulY, std::max(1, uw), ulW), textColor);
        }
        y += lineH;
    }
    p->restore();
    changed();
    return (top - Rect.Top) + total;
}

void TCanvas::drawImage(const QRect& target, const TBitmap& Graphic)
{
    // A target of no or negative size draws nothing, so StretchDraw does not mirror a picture when
    // its edges are reversed.
    if (Graphic.Empty() || target.isEmpty()) return;
    // Take the source before painting: drawing a bitmap onto itself must read the old pixels.
    QImage src = Graphic.Transparent() ? Graphic.masked() : Graphic.Image();
    if (&Graphic == owner_) src = src.copy();
    QPainter* p = painter();
    if (!p) return;
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // At equal sizes the pixels are copied without scaling.
    if (target.size() == src.size()) p->drawImage(target.topLeft(), src);
    else p->drawImage(target, src);
    changed();
}

void TCanvas::Draw(int X, int Y, const TBitmap& Graphic)
{
    drawImage(QRect(clampCoord(X), clampCoord(Y), Graphic.Width(), Graphic.Height()), Graphic);
}

void TCanvas::StretchDraw(const TRect& Rect, const TBitmap& Graphic)
{
    const int l = clampCoord(Rect.Left), t = clampCoord(Rect.Top);
    drawImage(QRect(l, t, clampCoord(Rect.Right) - l, clampCoord(Rect.Bottom) - t), Graphic);
}

void TCanvas::Polygon(const std::vector<TPoint>& Points)
{
    if (Points.size() < 2 || pen_.Mode() == pmNop) return;
    QPolygon poly;
    poly.reserve(static_cast<qsizetype>(Points.size()));
    for (const TPoint& pt : Points) poly << QPoint(clampCoord(pt.X), clampCoord(pt.Y));
    // Two points enclose no area, so they give only a line. As in Rectangle, the fill follows the
    // pen's mode.
    if (brush_.Style() != bsClear && Points.size() >= 3) {
        if (QPainter* p = painter()) {
            QBrush br = toQBrush(brush_);
            if (pen_.Mode() == pmBlack) br.setColor(Qt::black);
            if (pen_.Mode() == pmWhite) br.setColor(Qt::white);
            applyMode(p);
            p->setPen(Qt::NoPen);
            p->setBrush(br);
            // Qt fills a pixel when its centre lies inside; moving the outline by half a pixel makes that
            // "the pixel's position lies inside".
            p->drawPolygon(QPolygonF(poly).translated(0.5, 0.5), Qt::OddEvenFill);
            p->setBrush(Qt::NoBrush);
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
    if (pen_.Style() != psClear) {
        if (pen_.Width() <= 1) {
            std::vector<QRect> spans;
            int dash = 0;
            for (qsizetype i = 0; i < poly.size(); ++i) {
                // The remainder brings the last point back to the first, which closes the shape.
                // Each side leaves out its end, which is the next side's start, so a corner is not
                // set twice in passing.
                const QPoint a = poly[i], b = poly[(i + 1) % poly.size()];
                rasterLine(a.x(), a.y(), b.x(), b.y(), spans, dash);
            }
            drawSpans(spans, pen_.Color());
        } else if (QPainter* p = painter()) {
            applyMode(p);
            p->setPen(QPen(platform::ToQColor(pen_.Color()), pen_.Width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p->drawPolygon(poly);
            p->setPen(Qt::NoPen);
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
    changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    const int l = clampCoord(std::min(X1, X2)), r = clampCoord(std::max(X1, X2));
    const int t = clampCoord(std::min(Y1, Y2)), b = clampCoord(std::max(Y1, Y2));
    if (r == l || b == t || pen_.Mode() == pmNop) return;
    if (pen_.Width() > 1) {
        // Wide pens: the rounded rectangle whose corner ellipse is the whole rectangle.
        RoundRect(l, t, r, b, r - l, b - t);
        return;
    }
    // Pixel (x, y) belongs to the ellipse when its position lies inside the ellipse through the outermost
    // pixel centres grown by half a pixel; computed per row from the centre, so the shape is symmetric.
    const double cx = (l + r - 1) / 2.0, cy = (t + b - 1) / 2.0;
    // Half the full size, measured from the pixel centres' middle. Ellipse(0, 0, 4, 4) has its
    // centre at 1.5 and a half size of 2: row 0 spans pixels 1 to 2 and row 1 spans 0 to 3, and
    // the lower half mirrors them.
    const double ax = (r - l) / 2.0, ay = (b - t) / 2.0;
    // Gives the first and last pixel of one row, or false for a row outside the shape, which also
    // tells the caller that the row next to it is the top or bottom one.
    auto span = [&](int y, int& x0, int& x1) {
        if (y < t || y >= b) return false;
        const double dy = (y - cy) / ay;
        const double half = ax * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        // The tiny allowance keeps a pixel lying exactly on the border from being lost to
        // rounding, on both sides alike.
        x0 = static_cast<int>(std::ceil(cx - half - 1e-9));
        x1 = static_cast<int>(std::floor(cx + half + 1e-9));
        return x0 <= x1;
    };
    const bool pen = pen_.Style() != psClear;
    const bool brush = brush_.Style() != bsClear;
    std::vector<QRect> outline, fill;
    const QSize ds = deviceSize();
    // Rows far off the device are skipped, so a huge ellipse costs only the rows that can show.
    for (int y = std::max(t, -4); y < std::min(b, ds.height() + 4); ++y) {
        int x0, x1;
        if (!span(y, x0, x1)) continue;
        if (!pen) {
            fill.emplace_back(QPoint(x0, y), QPoint(x1, y));
            continue;
        }
        // The outline is every pixel of the shape with a side neighbour outside it.
        int a0, a1, c0, c1;
        int i0 = x0 + 1, i1 = x1 - 1;
        if (span(y - 1, a0, a1) && span(y + 1, c0, c1)) {
            i0 = std::max({i0, a0 + 1, c0 + 1});
            i1 = std::min({i1, a1 - 1, c1 - 1});
        } else {
            // The top and bottom rows belong wholly to the outline; a start beyond the end says
            // that there is no inside.
            i0 = x1 + 1;
            i1 = x1;
        }
        if (i0 > i1) {
            outline.emplace_back(QPoint(x0, y), QPoint(x1, y));
            continue;
        }
        fill.emplace_back(QPoint(i0, y), QPoint(i1, y));
        outline.emplace_back(QPoint(x0, y), QPoint(i0 - 1, y));
        outline.emplace_back(QPoint(i1 + 1, y), QPoint(x1, y));
    }
    // Fill and outline were gathered as separate pixels, so neither paints over the other and
    // combining modes touch each pixel once.
    if (brush && !fill.empty()) {
        if (QPainter* p = painter()) {
            QBrush br = toQBrush(brush_);
            if (pen_.Mode() == pmBlack) br.setColor(Qt::black);
            if (pen_.Mode() == pmWhite) br.setColor(Qt::white);
            applyMode(p);
            for (const QRect& f : fill) p->fillRect(f, br);
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
    if (pen) drawSpans(outline, pen_.Color());
    changed();
}

namespace {
// Edges may be reversed here, and right and bottom are not included. Clamping keeps the result
// inside the region that everywhere() returns.
QRect clipQRect(const TRect& r)
{
    const int l = clampCoord(std::min(r.Left, r.Right)), t = clampCoord(std::min(r.Top, r.Bottom));
    const int rr = clampCoord(std::max(r.Left, r.Right)), b = clampCoord(std::max(r.Top, r.Bottom));
    return QRect(l, t, rr - l, b - t);
}
// Stands for "no clip yet" as a real region, so that ExcludeClipRect has something to cut from. It
// spans the clamped coordinate range.
const QRegion& everywhere()
{
    static const QRegion all(QRect(-CoordLimit, -CoordLimit, 2 * CoordLimit, 2 * CoordLimit));
    return all;
}
}  // namespace

void TCanvas::IntersectClipRect(const TRect& R)
{
    // Each call narrows the clip further; only ResetClip widens it again.
    clip_ = (clipped_ ? clip_ : everywhere()).intersected(clipQRect(R));
    clipped_ = true;
    // The remembered answer belonged to the old region. An open painter is given the new one at
    // once by applyClip.
    clipEmpty_ = -1;
    applyClip();
}

void TCanvas::ExcludeClipRect(const TRect& R)
{
    clip_ = (clipped_ ? clip_ : everywhere()).subtracted(clipQRect(R));
    clipped_ = true;
    clipEmpty_ = -1;
    applyClip();
}

void TCanvas::ResetClip()
{
    clip_ = QRegion();
    clipped_ = false;
    clipEmpty_ = -1;
    applyClip();
}

// The smallest box around what can still be painted; a hole cut into the clip does not show in it.
// An empty TRect means that nothing can be.
TRect TCanvas::ClipBox() const
{
    const QSize ds = deviceSize();
    QRect box(QPoint(0, 0), ds);
    if (clipped_) box = clip_.intersected(box).boundingRect();
    if (box.isEmpty()) return TRect{};
    // The width is added because QRect::right() is the last pixel inside, while TRect holds the
    // edge after it.
    return TRect{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
}

void TCanvas::PaintWithQt(const std::function<void(QPainter&)>& Paint)
{
    if (!Paint) return;
    QPainter* p = painter();
    if (!p) return;
    // Whatever Paint changes on the painter is taken back by the restore, so the painter must
    // still be open when Paint returns. Paint is not called at all if there is nothing to draw on.
    p->save();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    Paint(*p);
    p->restore();
    // The restore takes back any font text set inside: the next text sets its own again.
    painterFont_.reset();
    changed();
}

// ---------------------------------------------------------------------------------------------------------
// Edges and frame controls

namespace {

// Fills r in one colour without disturbing the caller's brush.
void fillSolid(TCanvas& c, int l, int t, int r, int b, TColor col)
{
    if (r <= l || b <= t) return;
    // The brush is copied and put back, so frame drawing leaves the caller's settings as they
    // were. FillRect ignores the pen and its mode.
    const TBrush saved = c.Brush();
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(col);
    c.FillRect(Rect(l, t, r, b));
    c.Brush().Assign(saved);
}

// One ring of an edge: light colour on the left and top sides, then dark on the right and bottom; the sides
// drawn move the rectangle in by one.
void edgeRing(TCanvas& c, TRect& r, unsigned sides, TColor light, TColor dark)
{
    if (r.IsEmpty()) return;
    if (sides & BF_LEFT) fillSolid(c, r.Left, r.Top, r.Left + 1, r.Bottom, light);
    if (sides & BF_TOP) fillSolid(c, r.Left, r.Top, r.Right, r.Top + 1, light);
    // Right and bottom come last, so the top right and bottom left corners get the dark colour.
    if (sides & BF_RIGHT) fillSolid(c, r.Right - 1, r.Top, r.Right, r.Bottom, dark);
    if (sides & BF_BOTTOM) fillSolid(c, r.Left, r.Bottom - 1, r.Right, r.Bottom, dark);
    if (sides & BF_LEFT) ++r.Left;
    if (sides & BF_TOP) ++r.Top;
    if (sides & BF_RIGHT) --r.Right;
    if (sides & BF_BOTTOM) --r.Bottom;
    // A rectangle one pixel wide loses a pixel at both sides and would turn inside out; it becomes
    // empty instead, and the next ring draws nothing.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
}

TRect normalised(const TRect& r)
{
    return TRect{clampCoord(std::min(r.Left, r.Right)), clampCoord(std::min(r.Top, r.Bottom)),
                 clampCoord(std::max(r.Left, r.Right)), clampCoord(std::max(r.Top, r.Bottom))};
}

enum class ArrowDir { Up, Down, Left, Right };

// A solid arrow head centred in r: its base is about half of r's smaller side, but 5 pixels where that fits
// (odd, so it has a tip pixel).
void arrowGlyph(TCanvas& c, const TRect& r, ArrowDir d, TColor col)
{
    const int s = std::min(r.Width(), r.Height());
    if (s <= 0) return;
    // Setting the lowest bit makes the numbers odd, and the first term keeps the arrow within the
    // square. A side of 16 gives base 9 and depth 5, a side of 8 gives base 5, and a side of 4
    // gives base 3.
    const int base = std::min((s - 1) | 1, std::max(5, (s / 2) | 1));
    const int depth = (base + 1) / 2;
    const bool vertical = d == ArrowDir::Up || d == ArrowDir::Down;
    const int w = vertical ? base : depth, h = vertical ? depth : base;
    const int x0 = r.Left + (r.Width() - w) / 2, y0 = r.Top + (r.Height() - h) / 2;
    for (int i = 0; i < depth; ++i) {
        // Row or column i from the wide side holds base - 2i pixels.
        const int len = base - 2 * i;
        switch (d) {
        case ArrowDir::Down: fillSolid(c, x0 + i, y0 + i, x0 + i + len, y0 + i + 1, col); break;
        case ArrowDir::Up: fillSolid(c, x0 + i, y0 + depth - 1 - i, x0 + i + len, y0 + depth - i, col); break;
        case ArrowDir::Right: fillSolid(c, x0 + i, y0 + i, x0 + i + 1, y0 + i + len, col); break;
        case ArrowDir::Left: fillSolid(c, x0 + depth - 1 - i, y0 + i, x0 + depth - i, y0 + i + len, col); break;
        }
    }
}

// The face of a push button or scroll arrow: raised, a shadow line when flat; pushed, a push button is sunken
// and a scroll arrow flat.
TRect buttonFace(TCanvas& c, const TRect& rect, unsigned state, bool pushButton)
{
    TRect r = rect;
    unsigned flags = BF_RECT | BF_MIDDLE | BF_ADJUST | (pushButton ? BF_SOFT : 0);
    unsigned edge = EDGE_RAISED;
    // Flat wins over pushed: a flat button looks the same whether it is pressed or not.
    if (state & DFCS_FLAT) flags |= BF_FLAT;
    else if (state & (DFCS_PUSHED | DFCS_CHECKED)) {
        if (pushButton) edge = EDGE_SUNKEN;
        else flags |= BF_FLAT;
    }
    // BF_ADJUST turns r into the area inside the edge, which is returned for the glyph or caption;
    // the caller's rectangle stays as it was.
    DrawEdge(c, r, edge, flags);
    return r;
}

// The classic tick: seven columns of three pixels, down for three columns and up for four, centred in r.
void checkGlyph(TCanvas& c, const TRect& r, TColor col)
{
    static constexpr int start[7] = {2, 3, 4, 3, 2, 1, 0};
    // The tick starts between row 0 and row 4 and each column is three pixels high, so it just
    // fills the seven by seven box placed here.
    const int x0 = r.Left + (r.Width() - 7) / 2, y0 = r.Top + (r.Height() - 7) / 2;
    for (int i = 0; i < 7; ++i) fillSolid(c, x0 + i, y0 + start[i], x0 + i + 1, y0 + start[i] + 3, col);
}

}  // namespace

bool DrawEdge(TCanvas& Canvas, TRect& Rect, unsigned Edge, unsigned Flags)
{
    // All work is done on a copy with its edges in order; the caller's rectangle changes only with
    // BF_ADJUST.
    TRect r = normalised(Rect);
    const unsigned sides = Flags & BF_RECT;
    const bool soft = (Flags & BF_SOFT) != 0;
    const unsigned outer = Edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
    const unsigned inner = Edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
    TColor middle = clBtnFace;
    if (Flags & (BF_FLAT | BF_MONO)) {
        const bool mono = (Flags & BF_MONO) != 0;
        // The outer ring is drawn first and moves r in, so the inner ring lies directly inside it.
        // Flat and mono edges use one colour all round, so raised and sunken look alike.
        if (outer) edgeRing(Canvas, r, sides, mono ? clWindowText : clBtnShadow, mono ? clWindowText : clBtnShadow);
        if (inner) edgeRing(Canvas, r, sides, mono ? clWindow : clBtnFace, mono ? clWindow : clBtnFace);
        if (mono) middle = clWindow;
    } else {
        // Where both the raised and the sunken bit are set, raised wins. BF_SOFT changes only the
        // left and top colours.
        if (outer & BDR_RAISEDOUTER) edgeRing(Canvas, r, sides, soft ? clBtnHighlight : cl3DLight, cl3DDkShadow);
        else if (outer) edgeRing(Canvas, r, sides, soft ? cl3DDkShadow : clBtnShadow, clBtnHighlight);
        if (inner & BDR_RAISEDINNER) edgeRing(Canvas, r, sides, soft ? cl3DLight : clBtnHighlight, clBtnShadow);
        else if (inner) edgeRing(Canvas, r, sides, soft ? clBtnShadow : cl3DDkShadow, cl3DLight);
    }
    // Fills what the rings have left over.
    if (Flags & BF_MIDDLE) fillSolid(Canvas, r.Left, r.Top, r.Right, r.Bottom, middle);
    if (Flags & BF_ADJUST) Rect = r;
    return true;
}

// Returns false, with nothing drawn and Rect unchanged, for a type or scroll direction it does not
// know. Rect receives the inner area only with DFCS_ADJUSTRECT.
bool DrawFrameControl(TCanvas& Canvas, TRect& Rect, unsigned Type, unsigned State)
{
    const TRect rect = normalised(Rect);
    TRect inner = rect;
    const bool inactive = (State & DFCS_INACTIVE) != 0;
    if (Type == DFC_BUTTON) {
        if (State & DFCS_BUTTONPUSH) {
            inner = buttonFace(Canvas, rect, State, true);
        } else {
            // Check boxes and radio buttons sit in a square at the left, vertically centred.
            const int s = std::min(rect.Width(), rect.Height());
            const int top = rect.Top + (rect.Height() - s) / 2;
            TRect box{rect.Left, top, rect.Left + s, top + s};
            const TColor paper = (inactive || (State & DFCS_PUSHED)) ? clBtnFace : clWindow;
            const TColor ink = inactive ? clGrayText : clWindowText;
            if (State & DFCS_BUTTONRADIO) {
                // Ellipse draws with the canvas's own pen and brush, so copies are kept here and
                // assigned back once the circle and its dot are done.
                TPen pen = Canvas.Pen();
                TBrush brush = Canvas.Brush();
                Canvas.Pen().SetStyle(psSolid);
                Canvas.Pen().SetWidth(1);
                Canvas.Pen().SetMode(pmCopy);
                Canvas.Pen().SetColor(clBtnShadow);
                Canvas.Brush().SetStyle(bsSolid);
                Canvas.Brush().SetColor(paper);
                Canvas.Ellipse(box);
                if (State & DFCS_CHECKED) {
                    // The dot is a third of the box, but at least 2 pixels: a box of 13 gets a dot
                    // of 4, placed 4 pixels in.
                    const int d = std::max(2, s / 3);
                    const int x = box.Left + (s - d) / 2, y = box.Top + (s - d) / 2;
                    Canvas.Pen().SetColor(ink);
                    Canvas.Brush().SetColor(ink);
                    Canvas.Ellipse(x, y, x + d, y + d);
                }
                Canvas.Pen().Assign(pen);
                Canvas.Brush().Assign(brush);
                inner = box;
            } else {
                // Shrinks box to the area within the sunken edge, which the paper colour then
                // fills and the tick is centred in.
                DrawEdge(Canvas, box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | ((State & DFCS_FLAT) ? BF_FLAT : 0));
                fillSolid(Canvas, box.Left, box.Top, box.Right, box.Bottom, paper);
                if (State & DFCS_CHECKED) checkGlyph(Canvas, box, (State & DFCS_BUTTON3STATE) ? clBtnShadow : ink);
                inner = box;
            }
        }
    } else if (Type == DFC_SCROLL) {
        ArrowDir dir;
        switch (State & 0xFu) {
        case DFCS_SCROLLUP: dir = ArrowDir::Up; break;
        case DFCS_SCROLLDOWN:
        case DFCS_SCROLLCOMBOBOX: dir = ArrowDir::Down; break;
        case DFCS_SCROLLLEFT: dir = ArrowDir::Left; break;
        case DFCS_SCROLLRIGHT: dir = ArrowDir::Right; break;
        default: return false;
        }
        inner = buttonFace(Canvas, rect, State, false);
        TRect glyph = inner;
        // A pressed arrow moves one pixel right and down; with the flat style it stays in place.
        if ((State & DFCS_PUSHED) && !(State & DFCS_FLAT)) {
            ++glyph.Left;
            ++glyph.Top;
            ++glyph.Right;
            ++glyph.Bottom;
        }
        if (inactive) {
            // Embossed: a highlight one pixel down and right under the shadow-coloured glyph.
            TRect lit{glyph.Left + 1, glyph.Top + 1, glyph.Right + 1, glyph.Bottom + 1};
            // The highlight goes first, so the shadow-coloured glyph covers it except along its
            // lower right side.
            arrowGlyph(Canvas, lit, dir, clBtnHighlight);
            arrowGlyph(Canvas, glyph, dir, clBtnShadow);
        } else {
            arrowGlyph(Canvas, glyph, dir, clBtnText);
        }
    } else {
        return false;
    }
    if (State & DFCS_ADJUSTRECT) Rect = inner;
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// TBitmap

TBitmap::TBitmap() : canvas_(this) {}

// Ends the painter while the image it paints on still exists, whatever order the members are
// destroyed in.
TBitmap::~TBitmap() { canvas_.release(); }

void TBitmap::SetSize(int w, int h)
{
    w = std::max(w, 0);
    h = std::max(h, 0);
    // Setting the size the bitmap already has keeps its pixels and reports no change.
    if (w == width_ && h == height_) return;
    // 2^28 pixels (1 GiB) is far beyond any picture of the program; larger sizes are bad input.
    if (static_cast<std::int64_t>(w) * h > (std::int64_t{1} << 28) || w > 1000000 || h > 1000000) throw EOutOfResources();
    canvas_.release();
    QImage img;
    // With one side 0 there is no image, but width and height are still stored as given, so 10 by
    // 0 is remembered as such.
    if (w > 0 && h > 0) {
        img = QImage(w, h, QImage::Format_RGB32);
        if (img.isNull()) throw EOutOfResources();
        // Area the old picture does not cover comes out white; the part both sizes share is copied
        // below, from the top left corner.
        img.fill(Qt::white);
        if (!image_.isNull()) {
            const int cw = std::min(w, image_.width()), ch = std::min(h, image_.height());
            for (int y = 0; y < ch; ++y)
                std::copy_n(reinterpret_cast<const QRgb*>(image_.constScanLine(y)), cw, reinterpret_cast<QRgb*>(img.scanLine(y)));
        }
    }
    // The members are replaced only now, so an exception thrown above leaves the old picture in
    // place.
    image_ = img;
    width_ = w;
    height_ = h;
    changed();
}

void TBitmap::SetTransparent(bool t)
{
    transparent_ = t;
    maskValid_ = false;
}

void TBitmap::SetTransparentMode(TTransparentMode m)
{
    transparentMode_ = m;
    // Going back to the automatic mode forgets a colour set earlier.
    if (m == tmAuto) transparentColor_ = clNone;
    maskValid_ = false;
}

TColor TBitmap::TransparentColor() const
{
    if (transparentMode_ == tmFixed) return transparentColor_;
    if (Empty()) return clNone;
    // In automatic mode the bottom left pixel decides, so the colour can change with any drawing.
    return Pixel(0, height_ - 1);
}

// Choosing a colour also switches to the fixed mode, so the bottom left pixel no longer counts.
void TBitmap::SetTransparentColor(TColor c)
{
    transparentColor_ = c;
    transparentMode_ = tmFixed;
    maskValid_ = false;
}

void TBitmap::Assign(const TBitmap& Source)
{
    if (&Source == this) return;
    canvas_.release();
    // Image() first ends the source's painter, and copy() gives this bitmap pixels of its own, so
    // later drawing on one does not show on the other.
    image_ = Source.Image().copy();
    width_ = Source.width_;
    height_ = Source.height_;
    transparent_ = Source.transparent_;
    transparentMode_ = Source.transparentMode_;
    transparentColor_ = Source.transparentColor_;
    changed();
}

// Drops the picture but leaves the transparency settings as they are.
void TBitmap::Clear()
{
    canvas_.release();
    image_ = QImage();
    width_ = height_ = 0;
    changed();
}

void TBitmap::LoadFromResourceName(const QString& Name)
{
    QImage img(QStringLiteral(":/bitmaps/") + Name + QStringLiteral(".png"));
    // The .png resource is preferred and the .bmp is tried after it. If neither loads, the
    // exception comes before the current picture is touched.
    if (img.isNull()) img = QImage(QStringLiteral(":/bitmaps/") + Name + QStringLiteral(".bmp"));
    if (img.isNull()) throw EResNotFound(Name);
    LoadFromImage(img);
}

void TBitmap::LoadFromImage(const QImage& Image)
{
    canvas_.release();
    if (Image.isNull()) {
        Clear();
        return;
    }
    // The stored format has no alpha, so the picture is laid over a magenta ground: fully
    // transparent pixels become exactly that colour and partly transparent ones a mixture with it.
    if (Image.hasAlphaChannel()) {
        QImage flat(Image.size(), QImage::Format_RGB32);
        flat.fill(QColor(0xFF, 0x00, 0xFF));
        QPainter p(&flat);
        p.drawImage(0, 0, Image);
        p.end();
        image_ = flat;
    } else {
        image_ = Image.convertToFormat(QImage::Format_RGB32);
    }
    width_ = image_.width();
    height_ = image_.height();
    changed();
}

TColor TBitmap::Pixel(int X, int Y) const
{
    if (X < 0 || Y < 0 || X >= width_ || Y >= height_ || image_.isNull()) return clNone;
    return fromQRgb(Image().pixel(X, Y));
}

// Ends the canvas's painter before handing out the pixels, so reading never meets an image still
// being painted. The reference is to the bitmap's own image and follows its later changes.
const QImage& TBitmap::Image() const
{
    const_cast<TCanvas&>(canvas_).release();
    return image_;
}

const QImage& TBitmap::masked() const
{
    const TColor key = TransparentColor();
    // The colour is compared as well as the flag, because in automatic mode it follows the bottom
    // left pixel.
    if (maskValid_ && key == maskKey_) return mask_;
    mask_ = Image().convertToFormat(QImage::Format_ARGB32);
    // With no transparent colour the result is a plain opaque copy.
    if (key != clNone) {
        // The alpha byte is masked on both sides, so only red, green and blue have to match.
        // Matching pixels become 0, which is fully transparent.
        const QRgb k = toQRgb(platform::ColorToRGB(key)) & 0x00FFFFFFu;
        for (int y = 0; y < mask_.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(mask_.scanLine(y));
            for (int x = 0; x < mask_.width(); ++x)
                if ((line[x] & 0x00FFFFFFu) == k) line[x] = 0;
        }
    }
    maskKey_ = key;
    maskValid_ = true;
    return mask_;
}
