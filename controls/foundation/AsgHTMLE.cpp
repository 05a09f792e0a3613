// The mini-HTML renderer: draws, measures and hit-tests a marked-up text line by line.
//
// Invariants:
// - Each line runs twice from the same starting state: a measuring pass that consumes exactly one line of
//   the text (its markup) and a second pass over that markup in the line's placed rectangle (painting, or
//   measuring again for a hit test). Both passes see the same tags, so they lay the line out alike.
// - Nothing outlives a call but the canvas drawing and the outputs; the canvas font, brush and pen are
//   restored on return.
// - The text is consumed from the front in every loop step (a run, a tag or the rest of the text), so any
//   input ends.
#include "controls/foundation/AsgHTMLE.h"
#include "controls/foundation/AsgHTMLE_layoutcache.h"

#include "controls/foundation/AdvUtil_text.h"
#include "controls/foundation/AdvUtil_theme.h"
#include "controls/foundation/AdvXPVS.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QRawFont>
#include <QGlyphRun>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace {

// Runs are aligned to the bottom of their box, so fonts of different heights in one line share a
// lower edge. External leading is part of the drawn line height, which is why drawRun adds it
// again when it works out where a recorded or turned run starts.
constexpr unsigned kRunFormat = DT_BOTTOM | DT_SINGLELINE | DT_EXPANDTABS | DT_EXTERNALLEADING;

// Everything a tag may change, copied whole at a line's start so both passes begin alike.
struct PassState {
    TFont font;
    // clNone stands for no background: drawRun then clears the brush and the text is drawn
    // transparently.
    TColor bg = clNone;
    bool shadow = false, hidden = false, sup = false, sub = false, error = false, parBg = false;
    int listLevel = 0;
    // Raised at the opening tag. The focused index is compared before the increment and the hover
    // index after it, so the first link is focused with FocusedLinkIndex 0 but hovered with
    // HoverLinkIndex 1.
    int linkCount = 0;
    int pictureCount = 0;
    bool inLink = false;
    QString linkRef, linkTitle;
    TColor savedLinkBg = clNone, savedLinkText = clNone;
    TColor savedFontBg = clNone;
    TColor savedHiBg = clNone, savedHiText = clNone;
    TColor savedParBg = clNone;
    int align = 0;   // 0 left, 1 right, 2 centre
    int indent = 0;
    bool rotated = false;
    // The font as it was when the first rotation tag opened. A second rotation tag inside it does
    // not overwrite this, so the closing tag finds the orientation from before both.
    TFont beforeRotation;
};

// Values of one line handed from its measuring pass to its second pass.
struct LineValues {
    // Width used so far, counted from the line's reading edge. It moves together with the canvas
    // position x; the fit and hit tests use runPos, the drawing uses x.
    int runPos = 0;
    int height = 0;
    // Found by the measuring pass and copied into the second one, so text that stands ahead of a
    // superscript or an aligned picture is already placed with the final offsets.
    int subOffset = 0, supOffset = 0, picOffset = 0;
    bool overLinkText = false, overObject = false;
};

// One drawn run of a cached layout, relative to the rectangle's top-left corner.
struct RunOp {
    QRect fill;  // empty without a background
    QColor fillColor;
    QList<QGlyphRun> glyphs;  // shaped once, positions from the top-left of the text line
    // Underline and strike-out lines, placed as the painter's own text drawing places them.
    std::vector<QLineF> lines;
    qreal thickness = 1;
    QColor color;
    QPoint pos;  // top-left of the text line
};

// Filled by drawRun while a layout may still be kept. Once cacheable is false it stays so for the
// rest of the call and no further runs are recorded.
struct Recording {
    bool cacheable = true;
    std::vector<RunOp> ops;
};

// One instance serves one call of run. The loop in run measures a line with PaintHTMLLine, places
// it, resets st to the line's start and sends the consumed markup through PaintHTMLLine again;
// tag, picture and control change st and the line's values on the way. A new tag must therefore
// have the same effect on widths and heights in both passes, and limit only its drawing to paint.
class Renderer {
public:
    Renderer(TCanvas& canvas, const THTMLPaintOptions& o, THTMLPaintResult& r) : c(canvas), opt(o), res(r) {}
    bool run(QString text, const TRect& rect);

private:
    // One pass over one line. Consumes the front of Text (measuring) or all of it (second pass) and returns
    // what it consumed.
    QString PaintHTMLLine(QString& text, const TRect& lr, bool measure, bool paint, LineValues& lv);
    // Handles the tag at the front of Text; false when its item does not fit or the line ends before it
    // (the tag stays in the text).
    bool tag(QString& text, QString& markup, const TRect& lr, bool measure, bool paint, LineValues& lv, bool& lineEnded,
             int& x, bool& lineHasLi);
    const QFontMetrics& metrics();
    int ghHeight() { return metrics().height(); }
    int runWidth(const QString& run);
    void applyFont() { c.Font().Assign(st.font); }
    void setBg(TColor col)
    {
        st.bg = col;
    }
    void drawRun(const QString& run, TRect box, TColor color);
    void drawZigzag(int left, int right, int bottom);
    bool picture(const QString& tagText, const TRect& lr, bool measure, bool paint, LineValues& lv, int& x);
    bool control(const QString& tagText, const TRect& lr, bool measure, bool paint, LineValues& lv, int& x);
    void focusRect(const TRect& r);

    TCanvas& c;
    TRect rect_;
    const THTMLPaintOptions& opt;
    THTMLPaintResult& res;
    PassState st;
    TFont baseFont;
    // The brush colour on entry. Blinking text takes it as its colour in the off phase, and an
    // animated picture's room is wiped with it before the next frame is drawn.
    TColor entryBg = clNone;
    bool result = false;
    bool visualStyles = false;
    // Link rectangle and focus rectangle state.
    bool linkPending = false;
    TPoint linkStart;
    int linkStartLine = 0;
    int lineNo = 0;
    bool focusOpen = false;
    TRect focus;
    // Number of the picture hit, or -1. A hit found in the measuring pass makes the second pass
    // take the ALT source for the picture with that number.
    int pictureUnderPoint = -1;
    int controlHeight = 25;
    int itemWidth = 0, itemHeight = 0;
    // Keyed by the font's key string. The fm pointer refers into this map, which is sound because
    // an unordered_map keeps its elements in place when it grows.
    std::unordered_map<QString, QFontMetrics> fmCache;
    TFont fmFont;
    const QFontMetrics* fm = nullptr;

public:
    // Right-to-left reading: runs and items are placed and tested from the line's right edge.
    bool rtl = false;
    // Mirrors an item of width w inside the line when reading right to left. With a line from 10
    // to 110, x = 30 and w = 20, the item is drawn at 110 - 20 - 20 = 70; reading left to right it
    // stays at 30.
    int drawX(const TRect& lr, int x, int w) const { return rtl ? lr.Right - (x - lr.Left) - w : x; }
    // Gives the point's distance from the reading edge, so it compares directly with runPos. For a
    // line from 10 to 110 and X = 50 this is 40 reading left to right and 60 reading right to
    // left.
    int pointX(const TRect& lr) const { return rtl ? lr.Right - opt.X : opt.X - lr.Left; }
    Recording* rec = nullptr;
    TPoint origin;
    // Anything drawn but plain runs makes the layout one that is not kept.
    void uncacheable()
    {
        if (rec) rec->cacheable = false;
    }
};

const QFontMetrics& Renderer::metrics()
{
    // Consecutive requests mostly concern the same font, so comparing with the last one avoids
    // building a QFont and its key string. Changing st.font needs no notice here, as the
    // comparison finds it.
    if (fm && fmFont == st.font) return *fm;
    const QFont qf = st.font.ToQFont();
    const QString key = qf.key();
    auto it = fmCache.find(key);
    if (it == fmCache.end()) it = fmCache.emplace(key, QFontMetrics(qf)).first;
    fmFont = st.font;
    fm = &it->second;
    return *fm;
}

// A run as drawn: tabs expanded, "&&" one "&", a single "&" marks the next letter.
QString drawnText(const QString& run)
{
    QString s;
    s.reserve(run.size());
    int col = 0;
    for (qsizetype i = 0; i < run.size(); ++i) {
        QChar ch = run[i];
        if (ch == QLatin1Char('&')) {
            // A mark at the very end has no letter to apply to and is dropped. Otherwise the
            // character after the mark is taken as it is, which turns "&&" into one "&" and "&x"
            // into "x".
            if (i + 1 >= run.size()) break;
            ch = run[++i];
        }
        if (ch == QLatin1Char('\t')) {
            // Fills up to the next multiple of 8, counted in characters from the run's start:
            // after three characters a tab gives 5 spaces. The column count starts again with each
            // run, so a tab's width does not depend on the text before the run.
            const int n = 8 - col % 8;
            s += QString(n, QLatin1Char(' '));
            col += n;
            continue;
        }
        s += ch;
        ++col;
    }
    return s;
}

// Measures the text as it will appear, so "a&&b" counts as "a&b" and a tab as its spaces.
// Measuring the raw run would break lines too early.
int Renderer::runWidth(const QString& run) { return metrics().horizontalAdvance(drawnText(run)); }

// Draws one run on the canvas and, while a recording is open, also stores it as a RunOp for later
// paints. The font is assigned anew for each run because controls, shadows and bullets change the
// canvas font in between.
void Renderer::drawRun(const QString& run, TRect box, TColor color)
{
    c.Font().Assign(st.font);
    c.Font().SetColor(color);
    if (st.bg == clNone) {
        c.Brush().SetStyle(bsClear);
    } else {
        c.Brush().SetColor(st.bg);
        c.Brush().SetStyle(bsSolid);
    }
    unsigned fmt = kRunFormat;
    // Without wrapping, the run that reaches past the line's edge is the last one drawn, so a cut
    // there is shown by an ellipsis.
    if (!opt.WordWrap) fmt |= DT_END_ELLIPSIS;
    if (rec && rec->cacheable) {
        const QFontMetrics& m = metrics();
        const int lineH = m.height() + std::max(0, m.leading());
        // Measured on the run itself rather than on drawnText; the test below turns away runs with
        // marks or tabs, for which the two would differ.
        const int w = m.horizontalAdvance(run);
        // Only runs that DrawText shows as they are: no mark, tab, rotation, cut or clip.
        if (st.font.Orientation() != 0 || run.contains(QLatin1Char('&')) || run.contains(QLatin1Char('\t')) ||
            w > box.Right - box.Left || lineH > box.Bottom - box.Top) {
            uncacheable();
        } else {
            RunOp op;
            // Repeats DrawText's bottom alignment: with the box ending at 40 and a line height of
            // 16 the text starts at 24, and with the rectangle's top at 10 the stored position is
            // 14. Storing it relative to the rectangle lets the layout be replayed at another
            // place.
            const int y = box.Bottom - lineH;
            if (st.bg != clNone) {
                op.fill = QRect(box.Left - origin.X, y - origin.Y, w, lineH);
                op.fillColor = platform::ToQColor(st.bg);
            }
            const QFont qf = st.font.ToQFont();
            QTextLayout layout(run, qf);
            layout.beginLayout();
            QTextLine tl = layout.createLine();
            layout.endLayout();
            if (tl.isValid()) op.glyphs = layout.glyphRuns();
            // The glyph runs carry the font's decoration flags and drawGlyphRun would draw those
            // lines itself. They are switched off because op.lines holds them already.
            for (QGlyphRun& g : op.glyphs) {
                g.setUnderline(false);
                g.setStrikeOut(false);
                g.setOverline(false);
            }
            if ((qf.underline() || qf.strikeOut()) && !op.glyphs.isEmpty()) {
                const QRawFont raw = op.glyphs.front().rawFont();
                const qreal base = m.ascent();
                const QLineF line(0, base, std::floor(QFontMetricsF(qf).horizontalAdvance(run)), base);
                op.thickness = raw.lineThickness();
                if (qf.underline()) {
                    // Below the base line by the ceiled offset, but inside the descent.
                    const qreal offset = raw.underlinePosition();
                    qreal adjusted = std::ceil(offset) + 0.5;
                    // Keeps the underline from falling below the descent. With an offset of 1.2
                    // the line goes to 2.5 below the base line; if the descent is 2.4 it is pulled
                    // up to 1.9.
                    if (offset <= raw.descent()) adjusted = std::min(adjusted, raw.descent() - 0.5);
                    op.lines.push_back(line.translated(0, adjusted));
                }
                if (qf.strikeOut()) op.lines.push_back(line.translated(0, -raw.ascent() / 3.));
            }
            op.color = platform::ToQColor(color);
            op.pos = QPoint(box.Left - origin.X, y - origin.Y);
            rec->ops.push_back(std::move(op));
        }
    }
    if (st.font.Orientation() != 0) {
        // Turned about the corner where DrawText would start the level run (bottom-aligned, leading included).
        const QFontMetrics& m = metrics();
        c.TextOut(box.Left, box.Bottom - (m.height() + std::max(0, m.leading())), drawnText(run));
        return;
    }
    c.DrawText(run, box, fmt);
}

void Renderer::drawZigzag(int left, int right, int bottom)
{
    uncacheable();
    const TColor saved = c.Pen().Color();
    c.Pen().SetColor(0x0000FF);
    // The start is rounded down to an even x and the phase is taken from x modulo 4, so the wave
    // is fixed to the canvas and neighbouring runs join without a break. From left = 7 it starts
    // at x = 6 on the upper level and reaches x = 8 on the lower one.
    int x = left & ~1;
    bool up = (x % 4) != 0;
    c.MoveTo(x, bottom + (up ? -1 : 1));
    while (x < right) {
        x += 2;
        up = !up;
        c.LineTo(x, bottom + (up ? -1 : 1));
    }
    c.Pen().SetColor(saved);
}

void Renderer::focusRect(const TRect& r)
{
    uncacheable();
    c.Brush().SetStyle(bsClear);
    c.DrawFocusRect(r);
}

// Sizes and positions read from the text are held to what a screen can show, so that sums of them never
// overflow.
constexpr int kMaxExtent = 100000;
int sane(int n) { return std::clamp(n, -kMaxExtent, kMaxExtent); }

// A size at 96 dots per inch converted to the canvas's resolution (halves rounded away from zero).
int byResolution(int n, int ppi)
{
    // The product is formed in 64 bits so that a large picture cannot overflow it. At 144 dots per
    // inch a width of 17 becomes (2448 + 48) / 96 = 26, with 96 as the font's base resolution.
    return sane(static_cast<int>((qint64(n) * ppi + TFont::PixelsPerInch / 2) / TFont::PixelsPerInch));
}

// A size stretched by the print scale; a scale that is no number counts as 1.
int printScaled(int n, double scale)
{
    if (!std::isfinite(scale) || scale <= 0) scale = 1.0;
    // The cap is applied before rounding, so a huge scale cannot push lround out of the range of
    // its result. 33 pixels at scale 1.5 give 49.5 and so 50.
    return sane(static_cast<int>(std::lround(std::min(double(n) * scale, double(kMaxExtent)))));
}

// A point size as a pixel height at the canvas's resolution, rounded as the font's own size setter does.
int pointsToHeight(int points, int ppi)
{
    // Positive points give a negative height, the form that stands for the character height. 10
    // points at 96 dots per inch are (960 + 36) / 72 = 13, returned as -13. The caller limits
    // points to 1000 either way, which keeps the product within an int.
    const int num = points * ppi;
    const int q = (std::abs(num) + 36) / 72;
    return num < 0 ? q : -q;
}

// A number in an attribute written as the letter, one more character (usually "="), then a quoted number.
int letterNumber(const QString& tagText, QChar letter, bool& ok)
{
    ok = false;
    const qsizetype p = tagText.indexOf(letter, 0, Qt::CaseInsensitive);
    if (p < 0) return 0;
    // Skips the letter and the one character after it, then an opening quote. For the tag rest IN
    // x="20" the letter is at 3, the remainder starts at the quote and the number read is 20.
    // Without the letter the result is 0 and ok stays false.
    QString rest = tagText.mid(p + 2);
    if (rest.startsWith(QLatin1Char('"'))) rest.remove(0, 1);
    return HTMLReadNumber(rest, &ok);
}

TColor colourValue(const QString& value)
{
    if (value.startsWith(QLatin1Char('#'))) return HexToColor(value.toUpper());
    return ColorNameToColor(value.toLower());
}

QString decodeRun(const QString& run)
{
    // Resolves the entities that prepareEntities leaves alone. "&lt;" and "&gt;" must wait until a
    // run has been cut out: replaced up front, their "<" would be taken for the start of a tag.
    // "&nbsp;" waits as well, because PaintHTMLLine looks for break spaces in the raw text and so
    // does not break at it.
    if (!run.contains(QLatin1Char('&'))) return run;
    QString out;
    out.reserve(run.size());
    for (qsizetype i = 0; i < run.size();) {
        if (run[i] != QLatin1Char('&')) {
            out += run[i++];
            continue;
        }
        const QStringView rest = QStringView(run).mid(i);
        if (rest.startsWith(QLatin1String("&&"))) {  // an escaped "&" stays escaped for drawing
            out += QLatin1String("&&");
            i += 2;
        } else if (rest.startsWith(QLatin1String("&nbsp;"), Qt::CaseInsensitive)) {
            out += QLatin1Char(' ');
            i += 6;
        } else if (rest.startsWith(QLatin1String("&lt;"), Qt::CaseInsensitive)) {
            out += QLatin1Char('<');
            i += 4;
        } else if (rest.startsWith(QLatin1String("&gt;"), Qt::CaseInsensitive)) {
            out += QLatin1Char('>');
            i += 4;
        } else {
            // An "&" that starts none of these is kept as it is; the drawing then takes it as the
            // mark for the next letter.
            out += run[i++];
        }
    }
    return out;
}

// One left-to-right pass over the entities the renderer replaces up front; "&amp;" becomes "&&", which the
// drawing shows as one "&" and which no later step reads as the start of another entity.
QString prepareEntities(const QString& text)
{
    static const std::pair<QLatin1StringView, const char16_t*> table[] = {
        {QLatin1StringView("&amp;"), u"&&"}, {QLatin1StringView("&quot;"), u"\""}, {QLatin1StringView("&sect;"), u"\u00A7"},
        {QLatin1StringView("&permil;"), u"\u2030"}, {QLatin1StringView("&reg;"), u"\u00AE"}, {QLatin1StringView("&copy;"), u"\u00A9"},
        {QLatin1StringView("&para;"), u"\u00B6"}, {QLatin1StringView("&trade;"), u"\u2122"}, {QLatin1StringView("&euro;"), u"\u20AC"}};
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] != QLatin1Char('&')) {
            out += text[i++];
            continue;
        }
        const QStringView rest = QStringView(text).mid(i);
        // Copies an escaped pair as a whole, so its second "&" cannot begin an entity: "&&copy;"
        // stays as written and is shown as "&copy;". In the same way "&amp;lt;" becomes "&&lt;"
        // and ends up on screen as "&lt;", not as "<".
        if (rest.startsWith(QLatin1String("&&"))) {
            out += QLatin1String("&&");
            i += 2;
            continue;
        }
        bool done = false;
        for (const auto& [name, repl] : table)
            if (rest.startsWith(name, Qt::CaseInsensitive)) {
                out += QString::fromUtf16(repl);
                i += name.size();
                done = true;
                break;
            }
        if (!done) out += text[i++];
    }
    return out;
}

// Chooses the source by its form: an "IDX:" number, a system icon, a name without a colon from the
// container, or an address with "://" from the cache. Each branch sets iw and ih, the room the
// item takes, and draws only when painting. A source that is not found leaves both at 0, so it
// takes no room and cannot be hit.
bool Renderer::picture(const QString& tagText, const TRect& lr, bool measure, bool paint, LineValues& lv, int& x)
{
    ++st.pictureCount;
    const QString attrs = upperCaseKeepLength(tagText.mid(2));
    // Sources are compared in capitals; file names keep their letter case (the file system tells them apart).
    const QString original = tagText.mid(2);
    QString src = HTMLAttribute(attrs, attrs, QStringLiteral("SRC"));
    QString url = HTMLAttribute(attrs, original, QStringLiteral("SRC"));
    bool hasAlt = false;
    const QString alt = HTMLAttribute(attrs, attrs, QStringLiteral("ALT"), &hasAlt);
    // Shows the alternative source while the picture is the one under the point. ALT is read
    // twice, in capitals for comparing and in its original letters for the address.
    if (hasAlt && st.pictureCount == pictureUnderPoint) {
        src = alt;
        url = HTMLAttribute(attrs, original, QStringLiteral("ALT"));
    }
    const int wAttr = sane(HTMLReadNumber(HTMLAttribute(attrs, attrs, QStringLiteral("WIDTH"))));
    const int hAttr = sane(HTMLReadNumber(HTMLAttribute(attrs, attrs, QStringLiteral("HEIGHT"))));
    int iw = 0, ih = 0;
    const int top = lr.Top;
    const int ppiX = c.PixelsPerInchX(), ppiY = c.PixelsPerInchY();
    if (src.startsWith(QLatin1String("IDX:"))) {
        const int n = HTMLReadNumber(src.mid(4));
        // A list of images takes precedence: the image list in the branch below is asked only when
        // Images is null, not when the number is out of range here.
        if (opt.Images && n >= 0 && n < static_cast<int>(opt.Images->size())) {
            const QImage& img = (*opt.Images)[static_cast<std::size_t>(n)];
            iw = byResolution(img.width(), ppiX);
            ih = byResolution(img.height(), ppiY);
            if (paint) {
                uncacheable();
                // On paper the image is stretched by the print scale; on a canvas it keeps its own size (only
                // its room follows the resolution).
                const int dw = opt.Printing ? printScaled(img.width(), opt.PrintScale) : img.width();
                const int dh = opt.Printing ? printScaled(img.height(), opt.PrintScale) : img.height();
                c.PaintWithQt([&](QPainter& p) {
                    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
                    p.drawImage(QRect(drawX(lr, x, dw), top, dw, dh), img);
                });
            }
        } else if (!opt.Images && opt.ImageList && opt.ImageList->Image(n)) {
            const TImageList& list = *opt.ImageList;
            iw = byResolution(list.Width(), ppiX);
            ih = byResolution(list.Height(), ppiY);
            if (paint) {
                uncacheable();
                const int dw = opt.Printing ? printScaled(list.Width(), opt.PrintScale) : list.Width();
                const int dh = opt.Printing ? printScaled(list.Height(), opt.PrintScale) : list.Height();
                const int dx = drawX(lr, x, dw);
                // At the list's own size the list draws it (transparency and the cut to its size included).
                if (dw == list.Width() && dh == list.Height()) list.Draw(c, dx, top, n);
                else c.StretchDraw(TRect{dx, top, dx + dw, top + dh}, *list.Image(n));
            }
        }
    } else if (src.startsWith(QLatin1String("SSYS:")) || src.startsWith(QLatin1String("LSYS:"))) {
        const bool large = src.startsWith(QLatin1Char('L'));
        TSize size;
        // This call passes false where the painting call below passes true; it supplies the icon's
        // size, which both passes need for the layout.
        DrawSystemIcon(c, 0, top, src.mid(5), large, false, opt.Printing, opt.PrintScale, size);
        iw = byResolution(size.cx, ppiX);
        ih = byResolution(size.cy, ppiY);
        if (paint) {
            uncacheable();
            // Off paper the icon keeps its own size; only its room follows the resolution.
            const int dw = opt.Printing ? printScaled(size.cx, opt.PrintScale) : size.cx;
            DrawSystemIcon(c, drawX(lr, x, dw), top, src.mid(5), large, true, opt.Printing, opt.PrintScale, size);
        }
    } else {
        THTMLPicture* pic = nullptr;
        if (!src.contains(QLatin1Char(':'))) {
            if (opt.PictureContainer) pic = opt.PictureContainer->FindPicture(src);
        } else if (src.contains(QLatin1String("://")) && opt.PictureCache) {
            pic = opt.PictureCache->FindPicture(url);
            if (!pic) {
                pic = opt.PictureCache->AddPicture();
                pic->SetAsynch(false);
                // The address is set as the new entry's ID before loading, so that a look-up by
                // the same address can find this entry instead of adding another.
                pic->SetID(url);
                pic->LoadFromURL(url);
            }
        }
        // Width and height are checked here because the proportional sizes below divide by them.
        if (pic && !pic->Empty() && pic->Width() > 0 && pic->Height() > 0) {
            int dw = pic->Width(), dh = pic->Height();
            const bool sized = wAttr > 0 || hAttr > 0;
            if (wAttr > 0 && hAttr > 0) {
                dw = wAttr;
                dh = hAttr;
            } else if (wAttr > 0) {
                // One given dimension keeps the proportions: a 200 by 100 picture with WIDTH 50
                // gets a height of 100 * 50 / 200 = 25. When both are given they are taken as they
                // stand.
                dh = sane(static_cast<int>(std::lround(double(pic->Height()) * wAttr / pic->Width())));
                dw = wAttr;
            } else if (hAttr > 0) {
                dw = sane(static_cast<int>(std::lround(double(pic->Width()) * hAttr / pic->Height())));
                dh = hAttr;
            }
            // Without a size of its own the picture takes its largest frame's room at the canvas's resolution.
            iw = sized ? dw : byResolution(pic->MaxWidth(), ppiX);
            ih = sized ? dh : byResolution(pic->MaxHeight(), ppiY);
            if (paint) {
                uncacheable();
                const int left = drawX(lr, x, iw);
                if (sized) {
                    pic->SetStretch(true);
                    c.PaintWithQt([&](QPainter& p) { pic->Draw(p, TRect{left, top, left + dw, top + dh}); });
                } else if (pic->FrameCount() > 1) {
                    // An animated picture: the previous frame is wiped with the entry background, then the
                    // current frame is drawn at its place inside the logical screen.
                    if (entryBg != clNone) {
                        c.Brush().SetStyle(bsSolid);
                        c.Brush().SetColor(entryBg);
                        c.FillRect(TRect{left, top, left + iw, top + ih});
                    }
                    // The text after it keeps that background and pen.
                    st.bg = entryBg;
                    c.Pen().SetColor(entryBg);
                    const QImage frame = pic->FrameImage();
                    const QRect target(left + byResolution(pic->FrameXPos(), ppiX), top + byResolution(pic->FrameYPos(), ppiY),
                                       byResolution(frame.width(), ppiX), byResolution(frame.height(), ppiY));
                    c.PaintWithQt([&](QPainter& p) { p.drawImage(target, frame); });
                } else {
                    c.PaintWithQt([&](QPainter& p) { pic->Draw(p, TRect{left, top, left + iw, top + ih}, ppiX, ppiY); });
                }
            }
        }
    }
    // Hit: a linked picture under the point.
    const int rx = pointX(lr);
    // Pictures count as hit only inside a link, and points exactly on the border do not count.
    if (iw > 0 && lv.runPos < rx && rx < lv.runPos + iw && lr.Top < opt.Y && opt.Y < lr.Top + ih && st.inLink) {
        lv.overObject = true;
        res.HitRef = st.linkRef;
        res.LinkTitle = st.linkTitle;
        pictureUnderPoint = st.pictureCount;
    }
    const int lineWidth = lr.Right - lr.Left;
    // Sends the picture to the next line when it would overrun this one. A picture as wide as the
    // line or wider, or one at the line's start, is taken here instead, since waiting would not
    // give it more room. The count is taken back because the next line meets the same picture
    // again and must give it the same number.
    if (measure && lv.runPos + iw > lineWidth && iw < lineWidth && lv.runPos > 0) {
        --st.pictureCount;
        return false;
    }
    lv.runPos += iw;
    x += iw;
    lv.height = std::max(lv.height, ih);
    const qsizetype al = attrs.indexOf(QLatin1String("ALIGN"));
    if (al >= 0) {
        const QString v = attrs.mid(al);
        // The amount by which the line's text is raised beside the picture. With a line height of
        // 32 and a font height of 16, TOP raises the text by 16 and MIDDLE by 8; without either it
        // stays at the bottom.
        if (v.contains(QLatin1String("\"TOP"))) lv.picOffset = lv.height - ghHeight();
        else if (v.contains(QLatin1String("\"MIDDLE"))) lv.picOffset = (lv.height - ghHeight()) / 2;
    }
    return true;
}

bool Renderer::control(const QString& tagText, const TRect& lr, bool measure, bool paint, LineValues& lv, int& x)
{
    QString type, id, value, width, height, prop, maxLen;
    ParseHTMLControlTag(tagText.mid(8), type, id, value, width, height, prop, maxLen);
    bool hok = false;
    controlHeight = sane(HTMLReadNumber(height, &hok));
    if (!hok) controlHeight = 25;
    // A control without a width is skipped: returning true lets the tag be consumed without taking
    // room.
    if (width.isEmpty()) return true;
    bool wok = false;
    const int w = sane(HTMLReadNumber(width, &wok));
    if (wok) {
        itemWidth = w;
        itemHeight = ghHeight() + 10;
    }
    const bool small = type == QLatin1String("CHECK") || type == QLatin1String("RADIO");
    lv.height = small ? 16 : 23;
    if (controlHeight > 25) lv.height = controlHeight - 2;
    // The box hangs from the placed line's bottom, while its top follows the height the control set.
    const int b = lr.Bottom - lv.subOffset;
    if (paint) {
        uncacheable();
        // Check boxes and radio buttons have a fixed width of 16, which itemWidth receives only
        // after the painting, so it is given directly here.
        const int px = drawX(lr, x, small ? 16 : itemWidth);
        const TColor border = visualStyles ? 0xB99D7F : 0x808080;
        const bool hot = px - 2 < opt.X && opt.X < px + itemWidth - 2 && b - itemHeight - 2 < opt.Y && opt.Y < b - 2;
        const int LH = lv.height;
        const bool checked = value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
        // The pen and a copy of the brush are put back after painting, since the drawing below
        // changes both.
        const TColor savedPen = c.Pen().Color();
        const TBrush savedBrush = c.Brush();
        auto box = [&](int right) {
            c.Pen().SetColor(border);
            c.Brush().SetStyle(bsSolid);
            c.Brush().SetColor(clWhite);
            c.Rectangle(px, b - LH + 4, right, b + 2);
        };
        // Values are drawn as runs are: "&&" (an "&amp;" in the text) shows one "&".
        auto text = [&](const QString& s, TRect r, unsigned fmt) {
            c.Brush().SetStyle(bsClear);
            c.Font().Assign(st.font);
            c.DrawText(s, r, fmt);
        };
        // A box's value is drawn on its white face, and the text after the box stays transparent.
        if (type == QLatin1String("EDIT") || type == QLatin1String("PASSWORD") || type == QLatin1String("MASK") ||
            type == QLatin1String("COMBO"))
            st.bg = clNone;
        if (type == QLatin1String("EDIT") || type == QLatin1String("PASSWORD") || type == QLatin1String("MASK")) {
            box(px + itemWidth);
            text(type == QLatin1String("PASSWORD") ? PasswordMask(value) : value, TRect{px + 2, b - LH + 4, px + itemWidth, b},
                 DT_SINGLELINE | DT_VCENTER);
        } else if (type == QLatin1String("COMBO")) {
            box(px + itemWidth);
            text(value, TRect{px + 4, b - LH + 4, px + itemWidth - 18, b}, DT_SINGLELINE | DT_VCENTER);
            // The drop-down button takes the right 17 pixels inside the frame; the value's
            // rectangle above ends 18 pixels before the edge so that text does not run under it.
            TRect r{px + itemWidth - 18, b - LH + 5, px + itemWidth - 1, b + 1};
            if (visualStyles) drawThemePart(c, opt.ThemeWindow, QStringLiteral("combobox"), 1, hot ? 2 : 1, r);
            else DrawFrameControl(c, r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (hot ? DFCS_HOT : 0));
        } else if (type == QLatin1String("CHECK")) {
            TRect r{px + 2, b - 15, px + 15, b};
            if (visualStyles) drawThemePart(c, opt.ThemeWindow, QStringLiteral("button"), 3, checked ? 5 : 1, r);
            else DrawFrameControl(c, r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (checked ? DFCS_CHECKED : 0));
        } else if (type == QLatin1String("RADIO")) {
            TRect r{px + 2, b - 14, px + 14, b};
            if (visualStyles) drawThemePart(c, opt.ThemeWindow, QStringLiteral("button"), 2, checked ? 5 : 1, r);
            else DrawFrameControl(c, r, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_FLAT | (checked ? DFCS_CHECKED : 0));
        } else if (type == QLatin1String("BUTTON")) {
            itemHeight = 24;
            TRect r{px + 2, b - controlHeight, px + itemWidth - 2, b};
            if (visualStyles) drawThemePart(c, opt.ThemeWindow, QStringLiteral("button"), 1, opt.ControlDown ? 3 : hot ? 2 : 1, r);
            else DrawFrameControl(c, r, DFC_BUTTON, DFCS_BUTTONPUSH | (hot && opt.ControlDown ? DFCS_PUSHED : 0));
            text(value, TRect{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2}, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        }
        c.Pen().SetColor(savedPen);
        c.Brush().Assign(savedBrush);
    }
    // These sizes are set after the painting and apply to the hit test and the line height below.
    if (type == QLatin1String("BUTTON") || type == QLatin1String("COMBO")) itemHeight = 25;
    if (small) itemWidth = itemHeight = 16;
    const int rx = pointX(lr);
    // With a hit test the caller may put a control's ID into the result beforehand; run keeps it
    // in that mode, and the control is then found and its rectangle returned wherever the point
    // lies.
    const bool byId = opt.HitTestOnly && !res.ControlID.isEmpty() && res.ControlID == id;
    if ((lv.runPos < rx && rx < lv.runPos + itemWidth && lr.Top < opt.Y && opt.Y < lr.Top + itemHeight) || byId) {
        lv.overObject = true;
        res.HitRef = QStringLiteral("ctrl");
        pictureUnderPoint = st.pictureCount;
        const int left = drawX(lr, lr.Left + lv.runPos, itemWidth);
        res.ControlRect = TRect{left, lr.Top, left + itemWidth, lr.Top + itemHeight};
        res.ControlValue = value;
        res.ControlID = id;
        res.ControlType = type;
    }
    // The same rule as for pictures: only a control that would fit on a line of its own, and that
    // is not the first thing in this one, is left for the next.
    const int lineWidth = lr.Right - lr.Left;
    // A control left for the next line has already set the height of the line it ends.
    if (measure && lv.runPos + itemWidth > lineWidth && itemWidth < lineWidth && lv.runPos > 0) return false;
    // A negative width takes room back; many of them stay within what a screen can show.
    const int runPos = sane(lv.runPos + itemWidth);
    x += runPos - lv.runPos;
    lv.runPos = runPos;
    lv.height = std::max(lv.height, itemHeight);
    return true;
}

bool Renderer::tag(QString& text, QString& markup, const TRect& lr, bool measure, bool paint, LineValues& lv,
                   bool& lineEnded, int& x, bool& lineHasLi)
{
    // At most two characters are left, which is too short for a complete tag, so they are dropped
    // without being added to the markup.
    if (text.size() <= 2) {
        text.clear();
        return true;
    }
    const bool closing = text[1] == QLatin1Char('/') && text.size() > 3;
    // A tag without ">" reaches to the end of the text, and consume then takes all that is left.
    const qsizetype gt = text.indexOf(QLatin1Char('>'));
    const QString tagText = gt < 0 ? text : text.left(gt + 1);
    // The capitals must keep the length, because attributes are searched in this copy while values
    // such as link targets are cut out of the original at the same positions.
    const QString upper = upperCaseKeepLength(tagText);
    const qsizetype li = closing ? 2 : 1;
    const QChar L = upper[li];
    const QChar L2 = li + 1 < upper.size() ? upper[li + 1] : QChar();
    const int lineLeft = lr.Left;

    // Moves the tag from the text to the markup, so the second pass meets it again. A branch that
    // returns false must not have called this, or the item would be lost to the next line.
    auto consume = [&]() {
        if (gt < 0) {
            markup += text;
            text.clear();
        } else {
            markup += text.left(gt + 1);
            text.remove(0, gt + 1);
        }
        return true;
    };
    // Used by tags that break the line. PaintHTMLLine sees lineEnded and stops after this tag;
    // what follows starts the next line.
    auto endLineHere = [&]() {
        // The tag itself ends the line and is consumed with it.
        lineEnded = true;
        return consume();
    };
    auto setStyle = [&](TFontStyle s, bool on) {
        TFontStyles fs = st.font.Style();
        if (on) fs.Include(s);
        else fs.Exclude(s);
        st.font.SetStyle(fs);
    };

    if (!closing) {
        switch (L.unicode()) {
        case u'A': {
            if (paint && opt.FocusedLinkIndex == st.linkCount) {
                focusOpen = true;
                focus.Left = x;
                focus.Top = lr.Top;
            }
            ++st.linkCount;
            // With HoverOnlyStyle the underline and hover colours go to the link under the pointer
            // alone; without it, every link gets them. The closing tag tests the same condition,
            // which still holds because linkCount does not change in between.
            const bool styled = !opt.HoverOnlyStyle || opt.HoverLinkIndex == st.linkCount;
            if (paint && styled) {
                setStyle(fsUnderline, true);
                if (opt.HoverBackColor != clNone) {
                    st.savedLinkBg = st.bg;
                    st.bg = opt.HoverBackColor;
                }
                if (opt.HoverTextColor != clNone) {
                    st.savedLinkText = st.font.Color();
                    st.font.SetColor(opt.HoverTextColor);
                }
            }
            if (!opt.KeepTextColor &&
                (opt.HoverTextColor == clNone || opt.HoverLinkIndex != st.linkCount || !opt.HoverOnlyStyle))
                st.font.SetColor(opt.LinkColor);
            const QString attrs = upper.mid(2);
            bool has = false;
            const QString href = HTMLAttribute(attrs, tagText.mid(2), QStringLiteral("HREF"), &has);
            // Only a tag with HREF opens a link for hit testing. One without it is still counted,
            // so the numbers of later links include it.
            if (has) {
                st.linkRef = href;
                st.inLink = true;
            }
            const QString title = HTMLAttribute(attrs, tagText.mid(2), QStringLiteral("TITLE"), &has);
            if (has) st.linkTitle = title;
            linkStart = TPoint{lineLeft + lv.runPos, lr.Top};
            linkStartLine = lineNo;
            return consume();
        }
        case u'B':
            if (L2 == QLatin1Char('>')) setStyle(fsBold, true);
            else if (L2 == QLatin1Char('R')) {
                res.PlainText += QLatin1Char('\r');
                return endLineHere();
            } else if (L2 == QLatin1Char('L')) {
                // In the off phase the text is drawn in the entry background's colour. It keeps
                // its width, so the line does not move as it blinks.
                if (!opt.BlinkOn) st.font.SetColor(entryBg);
            } else if (L2 == QLatin1Char('O') && paint && gt >= 0) {
                uncacheable();
                const QString attrs = upper.mid(5);
                const QString bgv = HTMLAttribute(attrs, attrs, QStringLiteral("BGCOLOR"));
                const QString img = HTMLAttribute(attrs, attrs, QStringLiteral("BACKGROUND"));
                if (!img.isEmpty()) {
                    THTMLPicture* pic = nullptr;
                    if (!img.contains(QLatin1Char(':'))) {
                        if (opt.PictureContainer) pic = opt.PictureContainer->FindPicture(img);
                    } else if (img.contains(QLatin1String("://")) && opt.PictureCache) {
                        const QString url = HTMLAttribute(attrs, tagText.mid(5), QStringLiteral("BACKGROUND"));
                        pic = opt.PictureCache->FindPicture(url);
                        if (!pic) {
                            pic = opt.PictureCache->AddPicture();
                            pic->SetAsynch(false);
                            pic->SetID(url);
                            pic->LoadFromURL(url);
                        }
                    }
                    // Zero-sized pictures are never tiled: the loop below would not advance.
                    if (pic && !pic->Empty() && pic->Width() > 0 && pic->Height() > 0) {
                        const int pw = pic->Width(), ph = pic->Height();
                        const TRect area = rect_;
                        c.PaintWithQt([&](QPainter& p) {
                            p.save();
                            p.setClipRect(QRect(area.Left, area.Top, area.Width(), area.Height()), Qt::IntersectClip);
                            for (int yy = area.Top; yy < area.Bottom; yy += ph)
                                for (int xx = area.Left; xx < area.Right; xx += pw) pic->Draw(p, TRect{xx, yy, xx + pw, yy + ph});
                            p.restore();
                        });
                    }
                }
                if (!bgv.isEmpty()) {
                    TColor col = 0;
                    if (bgv.contains(QLatin1String("CL"))) col = ColorNameToColor(bgv.toLower());
                    if (bgv.contains(QLatin1Char('#'))) col = HexToColor(bgv);
                    st.bg = col;
                    // Also stored as the font background, so that a closing font tag returns to
                    // the body's colour and not to a transparent background.
                    st.savedFontBg = col;
                    c.Brush().SetStyle(bsSolid);
                    c.Brush().SetColor(col);
                    c.FillRect(rect_);
                }
            }
            return consume();
        case u'C':
            if (!control(tagText, lr, measure, paint, lv, x)) return false;
            return consume();
        case u'E':
            if (paint) st.error = true;
            return consume();
        case u'F': {
            if (gt < 0) return consume();
            const QString attrs = upper.mid(5);
            const QString orig = tagText.mid(5);
            bool has = false;
            const QString face = HTMLAttribute(attrs, attrs, QStringLiteral("FACE"), &has);
            // Takes effect in both passes, as do size and style, since they decide the run widths.
            // The background below is set only when painting, as it has no influence on the
            // layout.
            if (has) st.font.SetName(face);
            if (!opt.KeepTextColor) {
                // The leading blank in the name keeps the search from finding the end of BGCOLOR.
                const QString col = HTMLAttribute(attrs, attrs, QStringLiteral(" COLOR"));
                if (!col.isEmpty()) st.font.SetColor(colourValue(col));
                const QString bgc = HTMLAttribute(attrs, attrs, QStringLiteral("BGCOLOR"), &has);
                if (has && paint) {
                    st.savedFontBg = st.bg;
                    if (!bgc.isEmpty()) st.bg = colourValue(bgc);
                }
            }
            const qsizetype sz = attrs.indexOf(QLatin1String("SIZE"));
            if (sz >= 0) {
                QString rest = orig.mid(sz + 4);
                const qsizetype eq = rest.indexOf(QLatin1Char('='));
                rest = eq >= 0 ? rest.mid(eq + 1) : QString();
                const qsizetype q = rest.indexOf(QLatin1Char('"'));
                if (q >= 0) rest = rest.mid(q + 1);
                int n = HTMLReadNumber(rest);
                static const int sizes[] = {8, 10, 12, 14, 16};
                // Values from 1 to 5 are steps of a scale and other numbers are points: size 3
                // means 12 points, a height of -16 at 96 dots per inch, while size 9 is 9 points.
                if (n >= 1 && n <= 5) n = sizes[n - 1];
                // Held to 1000 points either way: a mistyped size asks for no giant font.
                st.font.SetHeight(pointsToHeight(std::clamp(n, -1000, 1000), c.PixelsPerInchY()));
            }
            return consume();
        }
        case u'H':
            if (L2 == QLatin1Char('I')) {
                if (paint) {
                    st.savedHiText = st.font.Color();
                    st.savedHiBg = st.bg;
                    st.bg = HTMLHighlightBackColor();
                    st.font.SetColor(HTMLHighlightTextColor());
                }
            } else if (L2 == QLatin1Char('R')) {
                if (paint) {
                    uncacheable();
                    const TColor saved = c.Pen().Color();
                    c.Pen().SetColor(0);
                    // The rule is drawn one pixel below the line's measured height, which is known
                    // in the second pass because its values start as a copy of the measured ones.
                    const int y = lr.Top + lv.height + lv.supOffset + 1;
                    c.MoveTo(lr.Left, y);
                    c.LineTo(lr.Right, y);
                    c.Pen().SetColor(saved);
                }
                return endLineHere();
            }
            return consume();
        case u'I':
            if (L2 == QLatin1Char('>')) setStyle(fsItalic, true);
            else if (L2 == QLatin1Char('N')) {
                bool ok = false;
                const int n = sane(letterNumber(tagText.mid(1), QLatin1Char('x'), ok));
                // Moves forward only. With 30 pixels used, a position of 50 continues at 50; with
                // 60 used, the tag has no effect.
                if (ok && n > lv.runPos) {
                    x = rect_.Left + n;
                    lv.runPos = n;
                }
            } else if (L2 == QLatin1Char('M')) {
                if (!picture(tagText, lr, measure, paint, lv, x)) return false;
            }
            return consume();
        case u'L': {
            // The run position grows before a second item ends the line, so the line it ends counts it.
            lv.runPos += 12 * st.listLevel;
            if (lineHasLi && measure) return false;
            lineHasLi = true;
            // Both counters move by 12 pixels for each list level in total: on level 2, x advances
            // 12, the bullet takes the next 12 and the text starts at 24, which matches the 24
            // added to runPos.
            x += 12 * (st.listLevel - 1);
            if (paint) {
                const TFont saved = st.font;
                st.font.SetName(QStringLiteral("Symbol"));
                TRect box{x, lr.Top, x + 12, lr.Top + lv.height};
                // The bullet changes with the depth: a dot on odd levels and an "o" on even ones.
                // It is drawn through drawRun, so it is recorded with the layout like other text.
                drawRun(st.listLevel % 2 == 1 ? QString(QChar(0x00B7)) : QStringLiteral("o"), box, st.font.Color());
                st.font = saved;
            }
            x += 12;
            return consume();
        }
        case u'P': {
            const QString attrs = upper.mid(2);
            bool has = false;
            const QString al = HTMLAttribute(attrs, attrs, QStringLiteral("ALIGN"), &has);
            if (has) {
                // Alignment and indent are set in the measuring pass too, because run reads them
                // from there to place the very line that holds this tag.
                if (al.contains(QLatin1String("RIGHT"))) st.align = 1;
                if (al.contains(QLatin1String("LEFT"))) st.align = 0;
                if (al.contains(QLatin1String("CENTER"))) st.align = 2;
            }
            const QString ind = HTMLAttribute(attrs, attrs, QStringLiteral("INDENT"), &has);
            if (has) st.indent = sane(HTMLReadNumber(ind));
            const QString bgv = HTMLAttribute(attrs, attrs, QStringLiteral("BGCOLOR"), &has);
            if (has && paint) {
                uncacheable();
                const TColor col = bgv.isEmpty() ? clNone : colourValue(bgv);
                st.parBg = true;
                st.savedParBg = st.bg;
                st.bg = col;
                if (col != clNone) {
                    c.Brush().SetStyle(bsSolid);
                    c.Brush().SetColor(col);
                    // The paragraph's background spans the whole rectangle, wherever the line is placed in it,
                    // down to the line's bottom (a superscript's lift included).
                    c.FillRect(TRect{rect_.Left, lr.Top, rect_.Right, lr.Top + lv.height + lv.supOffset});
                }
            }
            return consume();
        }
        case u'R': {
            bool ok = false;
            const int a = letterNumber(tagText.mid(1), QLatin1Char('a'), ok);
            if (!st.rotated) st.beforeRotation = st.font;
            st.rotated = true;
            // The font's orientation is in tenths of a degree. An angle of 405 is reduced to 45
            // and stored as 450.
            st.font.SetOrientation((a % 360) * 10);
            return consume();
        }
        case u'S':
            if (upper.startsWith(QLatin1String("<SUB>"))) st.sub = true;
            else if (upper.startsWith(QLatin1String("<SUP>"))) st.sup = true;
            else if (L2 == QLatin1Char('H')) st.shadow = true;
            else if (L2 == QLatin1Char('>')) setStyle(fsStrikeOut, true);
            return consume();
        case u'U':
            if (L2 == QLatin1Char('>')) {
                setStyle(fsUnderline, true);
                return consume();
            }
            // The new level applies from the next line on, as the tag ends the current one. The
            // first item then finds the level already raised.
            ++st.listLevel;
            return endLineHere();
        case u'Z':
            st.hidden = true;
            return consume();
        default:
            return consume();
        }
    }

    switch (L.unicode()) {
    case u'A': {
        if (paint && (!opt.HoverOnlyStyle || opt.HoverLinkIndex == st.linkCount)) {
            setStyle(fsUnderline, false);
            if (opt.HoverBackColor != clNone) st.bg = st.savedLinkBg;
            if (opt.HoverTextColor != clNone) st.font.SetColor(st.savedLinkText);
        }
        // Goes back to the colour the canvas font had on entry, not to that of a font tag around
        // the link.
        if (!opt.KeepTextColor) st.font.SetColor(baseFont.Color());
        st.inLink = false;
        if (linkPending) {
            // Completed in whichever pass ends the link: a measuring pass reaches to the area's bottom.
            TPoint start = linkStart;
            // When the link began on an earlier line, the rectangle covers only its part on this
            // line, from the line's left edge.
            if (linkStartLine != lineNo) start = TPoint{lineLeft, lr.Top};
            res.LinkRect = TRect{start.X, start.Y, lineLeft + lv.runPos, lr.Bottom - lv.subOffset};
            // Counted from 1, as linkCount has already been raised for this link; that is the form
            // HoverLinkIndex is compared in.
            res.LinkIndexAtPoint = st.linkCount;
            linkPending = false;
        }
        if (st.linkCount - 1 == opt.FocusedLinkIndex && focusOpen && paint) {
            // The bottom is raised by the picture offset as the text is, so the focus rectangle
            // encloses the words and not the height of a tall line.
            const int bottom = lr.Top + lv.height + lv.supOffset - lv.picOffset;
            focusRect(TRect{focus.Left - 1, bottom - ghHeight(), x + 1, bottom});
            focusOpen = false;
        }
        return consume();
    }
    case u'B':
        if (L2 == QLatin1Char('>')) setStyle(fsBold, false);
        else st.font.SetColor(baseFont.Color());
        return consume();
    case u'E':
        if (paint) st.error = false;
        return consume();
    case u'F':
        // Font tags do not nest: the closing tag restores name and height of the font on entry,
        // whatever an outer font tag had set. Bold, italic and underline are left alone.
        st.font.SetName(baseFont.Name());
        st.font.SetHeight(baseFont.Height());
        if (paint && !opt.KeepTextColor) {
            st.font.SetColor(baseFont.Color());
            st.bg = st.savedFontBg;
        }
        return consume();
    case u'H':
        if (paint) {
            st.font.SetColor(st.savedHiText);
            st.bg = st.savedHiBg;
        }
        return consume();
    case u'I':
        setStyle(fsItalic, false);
        return consume();
    case u'L':
        return endLineHere();
    case u'P':
        if (paint) {
            st.bg = st.savedParBg;
            st.parBg = false;
        }
        return endLineHere();
    case u'R':
        if (st.rotated) st.font.SetOrientation(st.beforeRotation.Orientation());
        st.rotated = false;
        return consume();
    case u'S':
        if (L2 == QLatin1Char('U')) st.sub = st.sup = false;
        else if (L2 == QLatin1Char('H')) st.shadow = false;
        else setStyle(fsStrikeOut, false);
        return consume();
    case u'U':
        // "</U>" ends the underline, while a longer name such as "</UL>" closes a list level as
        // long as one is open.
        if (L2 == QLatin1Char('>')) setStyle(fsUnderline, false);
        else if (st.listLevel > 0) --st.listLevel;
        else setStyle(fsUnderline, false);
        return consume();
    case u'Z':
        st.hidden = false;
        return consume();
    default:
        return consume();
    }
}

// Works through text and tags from the front until the line is full, a tag ends it or the text
// runs out. When measuring, text is the whole remaining input and lv receives the line's size; in
// the second pass it is the markup returned by the first, and lv already holds that size. The
// return value is what was consumed.
QString Renderer::PaintHTMLLine(QString& text, const TRect& lr, bool measure, bool paint, LineValues& lv)
{
    QString markup;
    lv.overLinkText = lv.overObject = false;
    lv.runPos = 0;
    int x = lr.Left;
    const int lineWidth = lr.Right - lr.Left;
    bool lineEnded = false;
    bool hasText = false;
    bool lastSpace = false;
    int spaceWidth = 0;
    bool lineHasLi = false;
    const bool hit = !paint;
    const int lineBottom = lr.Top + lv.height + lv.supOffset;
    // Continues a paragraph background that was opened on an earlier line. It has to come first,
    // as the fill would cover text already drawn on this line.
    if (st.parBg && paint && st.bg != clNone) {
        uncacheable();
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(st.bg);
        // The paragraph's background spans the whole rectangle, wherever the line is placed in it.
        c.FillRect(TRect{rect_.Left, lr.Top, rect_.Right, lr.Top + lv.height});
    }
    while (!text.isEmpty() && !lineEnded) {
        if (text[0] != QLatin1Char('<')) {
            qsizetype end = text.indexOf(QLatin1Char('<'));
            if (end < 0) end = text.size();
            if (opt.WordWrap) {
                const qsizetype sp = text.indexOf(QLatin1Char(' '));
                // With wrapping, a run ends after its first space, so the line can be broken
                // behind each word. The space belongs to the word before it.
                if (sp >= 0 && sp < end) end = sp + 1;
            }
            const QString raw = text.left(end);
            const QString run = decodeRun(raw);
            const int h = metrics().height();
            if (measure) {
                lv.height = std::max(lv.height, h);
                // Text set lower or higher needs a quarter of its height as extra room: a 16 pixel
                // font adds 4. The largest offset in the line counts.
                if (st.sub) lv.subOffset = std::max(lv.subOffset, h / 4);
                if (st.sup) lv.supOffset = std::max(lv.supOffset, h / 4);
            }
            // Every run a pass meets counts, also one that waits for the next line and is met again there.
            res.PlainText += run;
            if (st.hidden) {
                // Hidden text is consumed without being added to the markup, so the second pass
                // does not meet it. It has already gone into PlainText and into the line's height.
                text.remove(0, end);
                continue;
            }
            const int w = runWidth(run);
            const int before = lv.runPos;
            if (paint) {
                // Reading left to right, the box reaches to the line's edge, where the drawing can
                // cut the text; reading right to left, it is exactly as wide as the run.
                TRect box{drawX(lr, x, w), lr.Top, rtl ? drawX(lr, x, w) + w : lr.Right, lineBottom};
                if (st.sup) box.Bottom -= lv.supOffset;
                if (st.sub) box.Bottom += lv.subOffset;
                box.Bottom -= lv.picOffset;
                // The shadow goes first so that the text lies over it. It is drawn without a
                // background, which would otherwise paint a shifted block.
                if (st.shadow) {
                    TRect sbox{box.Left + opt.ShadowOffset, box.Top + opt.ShadowOffset, box.Right + opt.ShadowOffset,
                               box.Bottom + opt.ShadowOffset};
                    const TColor bg = st.bg;
                    st.bg = clNone;
                    drawRun(run, sbox, opt.ShadowColor);
                    st.bg = bg;
                }
                drawRun(run, box, st.font.Color());
                if (st.linkCount - 1 == opt.FocusedLinkIndex) res.FocusedLinkRef = st.linkRef;
                if (st.error) drawZigzag(drawX(lr, x, w), std::min(drawX(lr, x, w) + w, lr.Right), lineBottom);
            }
            x += w;
            lv.runPos += w;
            if (hit) {
                const int rx = pointX(lr);
                if (rx >= before && rx <= lv.runPos && st.inLink) {
                    lv.overLinkText = true;
                    if (opt.Y > lr.Top) {
                        res.HitRef = st.linkRef;
                        res.LinkTitle = st.linkTitle;
                        // Marks that the rectangle of this link is still to be worked out; the
                        // next closing link tag does so, once the link's end is known.
                        linkPending = true;
                    }
                }
            }
            bool taken = true;
            if (measure) {
                // A run that exactly fills the line does not count as fitting. One as wide as the
                // line or wider is accepted, since no other line has room for it either.
                const bool fits = lv.runPos < lineWidth || w >= lineWidth;
                // A word divided by a tag stays together: in "ab<B>cd" the second run follows text
                // without a space, so it is kept on the line even if it overruns.
                taken = fits || (hasText && !lastSpace) || !opt.WordWrap;
                // Without wrapping, the run that overruns is kept for drawing with an ellipsis and
                // the rest of the text is dropped, line breaks and the lines after them included.
                if (!opt.WordWrap && !fits && hasText) {
                    markup += raw;
                    text.clear();
                    break;
                }
            }
            if (!taken) {
                // Takes back what was added for this run. It stays at the front of the text and
                // opens the next line, while the markup ends before it.
                lv.runPos -= w;
                x -= w;
                lineEnded = true;
                break;
            }
            markup += raw;
            text.remove(0, end);
            hasText = true;
            lastSpace = run.endsWith(QLatin1Char(' '));
            spaceWidth = lastSpace ? metrics().horizontalAdvance(QLatin1Char(' ')) : 0;
            continue;
        }
        if (!tag(text, markup, lr, measure, paint, lv, lineEnded, x, lineHasLi)) break;
    }
    // A trailing space does not count in the line's width; otherwise right-aligned lines would end
    // short of the edge and centred ones would sit too far left.
    lv.runPos -= spaceWidth;
    if (measure) res.MaxLineWidth = std::max(res.MaxLineWidth, lv.runPos);
    // The focused link goes on past this line: its part here gets a rectangle of its own, and the
    // next part starts at the left of the following line.
    if (focusOpen && paint) {
        focusRect(TRect{focus.Left - 1, focus.Top, x + 1, lineBottom});
        focus.Left = lr.Left + 1;
        focus.Top = lineBottom;
    }
    return markup;
}

bool Renderer::run(QString text, const TRect& rect)
{
    const TColor penColor = c.Pen().Color();
    const int penWidth = c.Pen().Width();
    const TBrush brush = c.Brush();
    const TFont entryFont = c.Font();
    entryBg = brush.Color();
    baseFont = entryFont;
    st.font = entryFont;
    st.savedHiText = st.savedLinkText = entryFont.Color();
    // Asked once for the whole call, so that the controls of one text share the same look.
    visualStyles = IsWinXPOrLater() && AdvXPVS().ThemeActive();
    rtl = opt.BiDiMode != bdLeftToRight && QGuiApplication::layoutDirection() == Qt::RightToLeft;

    res.ControlRect = TRect{};
    res.ControlValue.clear();
    res.ControlType.clear();
    // For a hit test the ID may be the caller's question, see control, so it is left standing.
    // HitRef and LinkRect are not reset in this block at all, so without a hit they keep what the
    // caller had in them.
    if (!opt.HitTestOnly) res.ControlID.clear();
    res.PlainText.clear();
    res.FocusedLinkRef.clear();
    res.LinkTitle.clear();
    res.MaxLineWidth = res.TotalHeight = res.LinkCount = 0;
    res.LinkIndexAtPoint = -1;

    // Comes before the tags are read. Entities for angle brackets are not among those replaced
    // here, so no new tag can arise.
    if (text.contains(QLatin1Char('&'))) text = prepareEntities(text);
    for (qsizetype p = text.indexOf(QLatin1String("<#")); p >= 0; p = text.indexOf(QLatin1String("<#"), p)) {
        // Turns a tag written with "<#" into plain text by removing its angle brackets: "<#B>x" is
        // shown as "#Bx". The search goes on from the same position, so the loop ends when no "<#"
        // is left.
        text.remove(p, 1);
        const qsizetype gt = text.indexOf(QLatin1Char('>'), p);
        if (gt >= 0) text.remove(gt, 1);
    }
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
        // Line feeds go first and carriage returns then become break tags, so a pair of both gives
        // one break and not two.
        text.remove(QLatin1Char('\n'));
        text.replace(QLatin1Char('\r'), QLatin1String("<BR>"));
    }

    rect_ = rect;
    TRect lr{rect.Left + 1, rect.Top, rect.Right, rect.Bottom};
    while (!text.isEmpty()) {
        // Sub- and superscript end with their line.
        st.sub = st.sup = false;
        const PassState start = st;
        LineValues lv;
        // Starts from the current font's height, so a line without any text, such as one made by
        // two breaks in a row, still has a height.
        lv.height = ghHeight();
        const int gh = lv.height;
        const QString markup = PaintHTMLLine(text, lr, true, false, lv);
        PassState measured = st;
        int lineWidth = lv.runPos;
        TRect placed = lr;
        if (st.align == 1 && rect.Right - lineWidth > placed.Left) placed.Left = rect.Right - lineWidth;
        else if (st.align == 2 && lr.Width() - lineWidth > 0) placed.Left += (lr.Width() - lineWidth) / 2;
        placed.Left += st.indent;
        placed.Bottom = placed.Top + lv.height + lv.subOffset + lv.supOffset;
        if (!opt.MeasureOnly) {
            // Puts back the counters and styles from the start of the line. Without this the
            // second pass would count links and pictures twice and begin in the font the line
            // ended with.
            st = start;
            st.align = measured.align;
            st.indent = measured.indent;
            // Works on a copy because control and picture change the height; the step to the next
            // line below uses the measured values.
            LineValues pv = lv;
            QString again = markup;
            PaintHTMLLine(again, placed, false, !opt.HitTestOnly, pv);
            if (pv.overObject) result = true;
            if (pv.overLinkText && opt.HitTestOnly) {
                const int bottom = placed.Bottom - pv.picOffset;
                // For link text the horizontal test in PaintHTMLLine is not enough: the point must
                // also lie in the strip of one font height above the line's bottom. With the
                // bottom at 40 and a height of 16, Y from 25 to 39 is a hit.
                if (opt.Y > bottom - gh && opt.Y < bottom) result = true;
            }
        }
        ++lineNo;
        const int step = lv.height + lv.subOffset + lv.supOffset;
        lr.Top += step;
        res.TotalHeight += step;
        // Stops when another line of this font height would not fit: with the next top at 48, a
        // height of 16 and the bottom at 60, 64 is too low. A pure measurement goes on to the end
        // and so returns the full height.
        if (!opt.MeasureOnly && lr.Top + gh > rect.Bottom) text.clear();
        if (markup.isEmpty() && !text.isEmpty()) {
            // Nothing consumed (an item wider than the line at its start): take it alone to go on.
            const qsizetype gt = text.indexOf(QLatin1Char('>'));
            text.remove(0, gt < 0 ? text.size() : gt + 1);
        }
    }
    res.LinkCount = st.linkCount;
    if (res.TotalHeight == 0) {
        st.font = entryFont;
    st.savedHiText = st.savedLinkText = entryFont.Color();
        // A text that gave no line, for example an empty one, is reported as one line high in the
        // entry font.
        res.TotalHeight = metrics().height();
    }
    c.Pen().SetColor(penColor);
    c.Pen().SetWidth(penWidth);
    c.Brush().Assign(brush);
    c.Font().Assign(entryFont);
    return opt.MeasureOnly ? false : result;
}

// The key of a cached layout: everything the painted runs depend on.
struct LayoutKey {
    QString text;
    QString fontName;
    std::array<qint64, 16> n{};
    // Two keys match only if text, font name and all 16 numbers are equal, so layouts with the
    // same hash value are still told apart.
    bool operator==(const LayoutKey&) const = default;
};

struct LayoutKeyHash {
    std::size_t operator()(const LayoutKey& k) const noexcept
    {
        std::size_t h = qHash(k.text) ^ (qHash(k.fontName) * 31);
        for (qint64 v : k.n) h = h * 1000003u ^ static_cast<std::size_t>(v);
        return h;
    }
};

struct CachedLayout {
    std::vector<RunOp> ops;
    THTMLPaintResult result;
};

LayoutKey keyOf(const TCanvas& c, const QString& text, const TRect& r, const THTMLPaintOptions& o)
{
    // The canvas's accessors are not const, hence the cast; the canvas is only read here.
    TCanvas& cc = const_cast<TCanvas&>(c);
    const TFont& f = cc.Font();
    LayoutKey k;
    k.text = text;
    k.fontName = f.Name();
    // The rectangle enters with its size but not its position, so a cell that has merely moved
    // finds its layout again. A new option that changes how runs are painted must be added here,
    // or the cache would return a layout made for another setting. ControlDown can be left out,
    // because a painted control keeps the layout from being stored.
    k.n = {r.Width(), r.Height(), f.Height(), qint64(f.Color()), qint64(f.Style().Bits()), f.Orientation(),
           qint64(cc.Brush().Color()), o.FocusedLinkIndex, o.HoverLinkIndex, o.ShadowOffset,
           (o.KeepTextColor ? 1 : 0) | (o.BlinkOn ? 2 : 0) | (o.HoverOnlyStyle ? 4 : 0) | (o.WordWrap ? 8 : 0) |
               (qint64(o.BiDiMode) << 4) | (QGuiApplication::layoutDirection() == Qt::RightToLeft ? 64 : 0) |
               qint64(cc.PixelsPerInchX()) << 8 | qint64(cc.PixelsPerInchY()) << 24,
           qint64(o.LinkColor), qint64(o.HoverBackColor), qint64(o.HoverTextColor), qint64(o.ShadowColor),
           qint64(HTMLHighlightBackColor()) << 32 | HTMLHighlightTextColor()};
    return k;
}

}  // namespace

struct THTMLLayoutCache::Impl {
    std::unordered_map<LayoutKey, CachedLayout, LayoutKeyHash> map;
};

THTMLLayoutCache::THTMLLayoutCache() : d(std::make_unique<Impl>()) {}
// Defined here and not in the header because destroying the owned Impl needs its full definition.
THTMLLayoutCache::~THTMLLayoutCache() = default;
void THTMLLayoutCache::Clear() { d->map.clear(); }
int THTMLLayoutCache::Count() const { return static_cast<int>(d->map.size()); }

bool PaintHTMLText(TCanvas& Canvas, const QString& Text, const TRect& Rect, const THTMLPaintOptions& Options,
                   THTMLPaintResult& Result)
{
    return PaintHTMLTextCached(nullptr, Canvas, Text, Rect, Options, Result);
}

bool PaintHTMLTextCached(THTMLLayoutCache* cache, TCanvas& Canvas, const QString& Text, const TRect& Rect,
                         const THTMLPaintOptions& Options, THTMLPaintResult& Result)
{
    // The cache serves plain paints whose point lies left of or above the rectangle, where nothing can be
    // hit (the hit outputs stay unset).
    const bool pointInside = Options.X > Rect.Left && Options.Y > Rect.Top;
    // Measurements and hit tests are about the outputs and not the painted runs. The picture
    // sources and the print scale are not part of the key, so paints that use them go past the
    // cache too.
    if (!cache || Options.MeasureOnly || Options.HitTestOnly || Options.Printing || Options.PictureCache ||
        Options.PictureContainer || Options.ImageList || pointInside) {
        Renderer r(Canvas, Options, Result);
        return r.run(Text, Rect);
    }
    // Taken before the renderer runs, so that it holds the font and brush the caller set on the
    // canvas.
    LayoutKey key = keyOf(Canvas, Text, Rect, Options);
    auto& map = cache->impl()->map;
    if (auto it = map.find(key); it != map.end()) {
        const CachedLayout& l = it->second;
        Canvas.PaintWithQt([&](QPainter& p) {
            // The operations are relative to the rectangle's corner, so shifting the painter is
            // all that is needed to replay them elsewhere.
            p.translate(Rect.Left, Rect.Top);
            for (const RunOp& op : l.ops) {
                if (!op.fill.isEmpty()) p.fillRect(op.fill, op.fillColor);
                p.setPen(op.color);
                for (const QGlyphRun& g : op.glyphs) p.drawGlyphRun(op.pos, g);
                if (!op.lines.empty()) {
                    p.setPen(QPen(op.color, op.thickness, Qt::SolidLine, Qt::FlatCap));
                    p.setBrush(Qt::NoBrush);
                    for (const QLineF& l : op.lines) p.drawLine(l.translated(op.pos));
                }
            }
        });
        // A full run leaves these two as the caller had them when nothing is hit. They are saved
        // over the assignment, so a paint from the cache behaves the same and does not bring in
        // values from the call that was stored.
        const QString hitRef = Result.HitRef;
        const TRect linkRect = Result.LinkRect;
        Result = l.result;
        Result.HitRef = hitRef;
        Result.LinkRect = linkRect;
        // Only layouts painted without a hit are stored, so this is the result the full run gave
        // as well.
        return false;
    }
    Recording rec;
    Renderer r(Canvas, Options, Result);
    r.rec = &rec;
    r.origin = TPoint{Rect.Left, Rect.Top};
    const bool hit = r.run(Text, Rect);
    if (rec.cacheable && !hit) {
        // At the limit the whole map is emptied rather than single entries chosen; layouts still
        // in use are stored again with their next paint.
        if (static_cast<int>(map.size()) >= cache->MaxEntries) map.clear();
        CachedLayout l;
        l.ops = std::move(rec.ops);
        l.result = Result;
        map.emplace(std::move(key), std::move(l));
    }
    return hit;
}
