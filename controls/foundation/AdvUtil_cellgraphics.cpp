// Cell graphics painters: progress bars, range bar, pie, shapes and the wavy underline.
#include "controls/foundation/AdvUtil_cellgraphics.h"

#include "controls/foundation/AdvUtil_paint.h"
#include "platform/EditCtrls.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The hidden one-line edit the wavy underline takes its positions from: x of a character counted from the
// inside of the edit's frame (its client area), the edit's own left margin included.
class PositionEdit : public TEdit {
public:
    // The edit is hidden at once because it serves for measuring and is not meant to appear over
    // Owner's own content.
    explicit PositionEdit(QWidget* Owner) : TEdit(Owner) { setVisible(false); }
    // Each call moves the edit's cursor to Index first, so calls may come in any order.
    // DrawWavyUnderline limits Index to the text's length before it gets here.
    int ClientX(int Index)
    {
        setCursorPosition(Index);
        QStyleOptionFrame o;
        initStyleOption(&o);
        const QRect client = style()->subElementRect(QStyle::SE_LineEditContents, &o, this);
        // The caret rectangle stands around the caret line.
        return qRound(QRectF(cursorRect()).center().x()) - client.left();
    }
};

// Coordinates are held within 16777216 either way, so that a sum or difference of two of them,
// such as r.Left + r.Right when a bar is mirrored, stays far inside the range of int.
constexpr int CoordLimit = 1 << 24;
// The parameter is long long so that callers can add a margin before the limit is applied, without
// the sum overflowing int.
int clampCoord(long long v) { return static_cast<int>(std::clamp<long long>(v, -CoordLimit, CoordLimit)); }
// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
// NaN and infinities give 0, and the limit of 1e15 keeps the cast to an integer defined.
long long roundEven(double v)
{
    if (!std::isfinite(v)) return 0;
    return static_cast<long long>(std::nearbyint(std::clamp(v, -1e15, 1e15)));
}

// Keeps the caller's clip (as its bounding box) across a temporary narrower one.
class ClipScope {
public:
    // Remembers whether there was a clip at all, so that a canvas without one gets none back
    // instead of a box.
    explicit ClipScope(TCanvas& c) : c_(c), had_(c.HasClip()), box_(c.ClipBox()) {}
    ~ClipScope() { restore(); }
    void restore()
    {
        // Intersecting can only shrink a clip, so the temporary one has to be dropped before the
        // saved box is applied again.
        c_.ResetClip();
        if (had_) c_.IntersectClipRect(box_);
    }

private:
    TCanvas& c_;
    bool had_;
    TRect box_;
};

// One argument through a format of the run-time library's kind: %[-][width][.prec]type with d, u, x, f, n,
// e, g and %% understood; anything else is copied as it stands.
QString formatOne(const QString& fmt, double value, bool asInt)
{
    QString out;
    int i = 0;
    const int n = static_cast<int>(fmt.size());
    // The same value goes to each specifier met, so "%d of %d" writes one number twice.
    while (i < n) {
        const QChar ch = fmt[i];
        if (ch != '%') {
            out += ch;
            ++i;
            continue;
        }
        if (i + 1 < n && fmt[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // j runs ahead over the specifier while i stays on its percent sign, so an unknown or
        // cut-off specifier can still be copied whole from i.
        int j = i + 1;
        bool left = false;
        if (j < n && fmt[j] == '-') {
            left = true;
            ++j;
        }
        // The digit loop stops once width reaches 1000, which keeps it from overflowing. In
        // "%12345d" it stops at 1234, the "5" is then taken as an unknown type, and the specifier
        // comes out as plain text. A leading 0 counts as a digit of the width, not as zero
        // padding.
        int width = 0;
        while (j < n && fmt[j].isDigit() && width < 1000) width = width * 10 + fmt[j++].digitValue();
        // -1 stands for no precision given, which selects the default of each type below. A lone
        // "." gives precision 0.
        int prec = -1;
        if (j < n && fmt[j] == '.') {
            ++j;
            prec = 0;
            while (j < n && fmt[j].isDigit() && prec < 100) prec = prec * 10 + fmt[j++].digitValue();
        }
        // The format ended inside a specifier, as in "50%" or "%5": the rest is copied unchanged
        // and the walk ends.
        if (j >= n) {
            out += fmt.mid(i);
            break;
        }
        const QChar t = fmt[j].toLower();
        QString s;
        const long long iv = roundEven(value);
        // Without a precision, "f" and "n" show 2 decimals. For "e" the precision counts the digit
        // before the point as well, so "%.3e" asks Qt for 2 decimals.
        if (t == 'd' || t == 'u') s = QString::number(asInt ? iv : roundEven(value));
        else if (t == 'x') s = QString::number(iv, 16).toUpper();
        else if (t == 'f') s = QString::number(value, 'f', prec < 0 ? 2 : prec);
        else if (t == 'n') s = QLocale(QLocale::English).toString(value, 'f', prec < 0 ? 2 : prec);
        else if (t == 'e') s = QString::number(value, 'E', prec < 0 ? 14 : std::max(prec - 1, 0));
        else if (t == 'g') s = QString::number(value, 'g', prec < 0 ? 15 : std::max(prec, 1));
        else {
            out += fmt.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        // Width is a minimum: longer text is never cut, shorter text is padded with blanks.
        if (s.size() < width) s = left ? s.leftJustified(width) : s.rightJustified(width);
        out += s;
        i = j + 1;
    }
    return out;
}

// The pen takes the fill colour too, so that the rectangle's outline does not stand out from its
// inside. Pen and brush keep this colour afterwards.
void fillSolid(TCanvas& c, const TRect& r, TColor col)
{
    if (col == clNone || r.IsEmpty()) return;
    c.Pen().SetColor(col);
    c.Brush().SetColor(col);
    c.Brush().SetStyle(bsSolid);
    c.Rectangle(r);
}

// The brush keeps the frame's colour, so a caller that needs its old colour must set it again.
void frame(TCanvas& c, const TRect& r, TColor col)
{
    if (col == clNone) return;
    c.Brush().SetColor(col);
    c.FrameRect(r);
}

}  // namespace

int ProgressPercent(double Value, double Min, double Max)
{
    const double span = Max - Min;
    // This comes before the span test, so an infinite Value gives 0 even when Min equals Max.
    if (!std::isfinite(Value)) return 0;
    if (span == 0 || !std::isfinite(span)) return Value >= Max ? 100 : 0;
    // Value 30 in 20..60 gives 10 * 100 / 40 = 25. Both differences change sign when Min is above
    // Max, so a reversed scale works too: 30 with Min 100 and Max 0 gives 70.
    return static_cast<int>(std::clamp<long long>(roundEven((Value - Min) * 100.0 / span), 0, 100));
}

QString ProgressText(double Value, const QString& Format)
{
    // A Value that is not finite shows as "0%", since roundEven turns it into 0.
    if (Format.isEmpty()) return QString::number(roundEven(Value)) + "%";
    // A small "d" or "u" anywhere in the format (also in its text, as in "dB") makes the argument the
    // rounded value.
    const bool asInt = Format.contains(QLatin1Char('d')) || Format.contains(QLatin1Char('u'));
    // The rounding applies whatever the specifier is: 3.7 through "%.1f dB" becomes "4.0 dB",
    // because of the "d" in the unit.
    return formatOne(Format, asInt ? static_cast<double>(roundEven(Value)) : Value, asInt);
}

// The bar is drawn as two areas that meet at the percent position. The whole text is drawn once in
// each, clipped to that area, so its colour changes exactly where the fill ends, even in the
// middle of a letter.
void PaintProgressBar(TCanvas& Canvas, const TRect& Rect, TColor FillColor, TColor FillTextColor, TColor EmptyColor,
                      TColor EmptyTextColor, double Value, int MarginX, int MarginY, double Min, double Max,
                      const QString& Format, TColor BorderColor, bool Printing, bool RightToLeft)
{
    // Read before anything here changes the brush: this colour draws the outermost frame and is
    // set again at the end.
    const TColor saved = Canvas.Brush().Color();
    PlainCanvasTools tools(Canvas);
    const QString text = ProgressText(Value, Format);
    // Without a Format the value is the percent itself.
    const int percent = Format.isEmpty() ? static_cast<int>(std::clamp<long long>(roundEven(Value), 0, 100))
                                         : ProgressPercent(Value, Min, Max);

    TRect R{clampCoord(Rect.Left + static_cast<long long>(MarginX)), clampCoord(Rect.Top + static_cast<long long>(MarginY)),
            clampCoord(Rect.Right - static_cast<long long>(MarginX)), clampCoord(Rect.Bottom - static_cast<long long>(MarginY))};
    // Margins larger than half the cell make Right smaller than Left; the width then counts as 0
    // and nothing is filled.
    const int w = std::max(R.Right - R.Left, 0);
    // A width of 50 at 45 percent gives 22.5, which rounds to 22.
    const int fw = static_cast<int>(roundEven(static_cast<double>(w) * percent / 100.0));
    // Both parts start as the full bar and then share one edge, so they neither overlap nor leave
    // a gap. With a bar from 0 to 50 and fw 22, the filled part is 0..22, or 28..50 when mirrored.
    TRect filled = R, rest = R;
    if (RightToLeft) {
        filled.Left = R.Right - fw;
        rest.Right = filled.Left;
    } else {
        filled.Right = R.Left + fw;
        rest.Left = filled.Right;
    }

    const int tw = Canvas.TextWidth(text), th = Canvas.TextHeight(text);
    // Mirrored, the text's box stands where its mirror image would.
    const int x = RightToLeft ? R.Right - tw - (R.Right - R.Left - tw) / 2 : R.Left + (R.Right - R.Left - tw) / 2;
    // For a bar from 0 to 20 and a text height of 10, y is 5 on screen and 15 when printing.
    const int y = Printing ? R.Top + (R.Bottom - R.Top + th) / 2 : R.Top + (R.Bottom - R.Top - th) / 2;

    const auto part = [&](const TRect& area, TColor back, TColor fore) {
        if (area.IsEmpty()) return;
        // The clip lasts for this part alone; the destructor puts the caller's clip back before
        // the other part sets its own.
        ClipScope clip(Canvas);
        Canvas.IntersectClipRect(area);
        if (back != clNone) {
            Canvas.Brush().SetColor(back);
            Canvas.Pen().SetColor(back);
            Canvas.FillRect(area);
        }
        Canvas.Font().SetColor(fore);
        Canvas.Brush().SetStyle(bsClear);
        // x and y come from the whole bar, not from area, so the two clipped drawings join into
        // one text.
        Canvas.TextOut(x, y, text);
        Canvas.Brush().SetStyle(bsSolid);
    };
    part(filled, FillColor, FillTextColor);
    part(rest, EmptyColor, EmptyTextColor);

    // Both frames lie outside the filled bar, each one pixel further out. With margins of 2 the
    // outer one falls on the edge of Rect.
    R = TRect{R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1};
    frame(Canvas, R, BorderColor);
    R = TRect{R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1};
    frame(Canvas, R, saved);
    Canvas.Brush().SetColor(saved);
}

void PaintStyledProgressBar(TCanvas& Canvas, const TRect& Rect, int Percent, const TStyledProgressAppearance& A,
                            bool RightToLeft)
{
    PlainCanvasTools tools(Canvas);
    const TRect r{clampCoord(Rect.Left), clampCoord(Rect.Top), clampCoord(Rect.Right), clampCoord(Rect.Bottom)};
    // Without a border the outline takes the background colour and so blends into it; it is clNone
    // only when that colour is.
    const TColor edge = A.ShowBorder ? A.BorderColor : A.UnCompleteColor;
    Canvas.Brush().SetColor(A.UnCompleteColor);
    Canvas.Pen().SetColor(edge);
    if (A.UnCompleteColor == clNone) Canvas.Brush().SetStyle(bsClear);
    // Rectangle paints background and outline together. Without an outline colour the background
    // alone is filled, and with neither colour nothing is drawn.
    if (edge != clNone) Canvas.Rectangle(r);
    else if (A.UnCompleteColor != clNone) Canvas.FillRect(r);
    Canvas.Brush().SetStyle(bsSolid);
    // The inside of the bar, one pixel less on each side for the frame: a cell 102 wide leaves 100
    // for the parts.
    const int size = r.Right - r.Left - 2;
    // Parts are worked out from the left; mirrored, each goes to its mirror image in r.
    const auto shown = [&](const TRect& p) {
        // Left and right swap around the middle of r: in 0..100, a part at 10..30 moves to 70..90.
        return RightToLeft ? TRect{r.Left + r.Right - p.Right, p.Top, r.Left + r.Right - p.Left, p.Bottom} : p;
    };

    const auto part = [&](int left, int width, TColor color, TColor colorTo) {
        // A percent above 100 must not reach into the neighbouring cells.
        const int right = std::min<long long>(static_cast<long long>(left) + width, r.Right - 1);
        if (width <= 0 || right <= left) return;
        const TRect p = shown(TRect{left, r.Top + 1, right, r.Bottom - 1});
        // The two gradients meet at mid with the same colour: the upper half runs from colorTo to
        // color, the lower half back again.
        if (A.ShowGradient) {
            const int mid = p.Top + (p.Bottom - p.Top) / 2;
            FillGradient(Canvas, colorTo, color, A.Steps, TRect{p.Left, p.Top, p.Right, mid}, false);
            FillGradient(Canvas, color, colorTo, A.Steps, TRect{p.Left, mid, p.Right, p.Bottom}, false);
        } else {
            fillSolid(Canvas, p, color);
        }
    };

    // At 0 percent or below, or in a cell with no room inside the frame, the background is left as
    // it is.
    if (Percent > 0 && size > 0) {
        if (A.Stacked) {
            // Level1Perc and Level2Perc cut the bar into up to three parts placed end to end. With
            // levels 70 and 90, size 200 and Percent 95 they are 140, 40 and 10 pixels wide. The
            // third part uses the Level3 colours; the Level2 colours appear only in a bar that is
            // not stacked.
            const int w1 = static_cast<int>(roundEven(std::min(Percent, A.Level1Perc) / 100.0 * size));
            part(r.Left + 1, w1, A.Level0Color, A.Level0ColorTo);
            int w2 = 0;
            if (Percent >= A.Level1Perc) {
                w2 = static_cast<int>(roundEven(size * (std::min(Percent, A.Level2Perc) - A.Level1Perc) / 100.0));
                part(r.Left + 1 + w1, w2, A.Level1Color, A.Level1ColorTo);
            }
            if (Percent >= A.Level2Perc) {
                // At 100 percent the last part takes what is left, so rounding cannot leave a gap.
                // With size 12 and levels 70 and 90 the first parts are 8 and 2 wide; rounding the
                // third would give 1, the remainder gives 2.
                const int w3 = Percent >= 100 ? size - w1 - w2
                                              : static_cast<int>(roundEven(size * (Percent - A.Level2Perc) / 100.0));
                part(r.Left + 1 + w1 + w2, w3, A.Level3Color, A.Level3ColorTo);
            }
        } else {
            // One colour pair covers the whole bar, chosen by Percent. With levels 70 and 90, 69
            // takes Level0, 70 takes Level1, 90 takes Level2, and 100 or more keeps Level3.
            TColor c = A.Level3Color, cTo = A.Level3ColorTo;
            if (Percent < A.Level1Perc) c = A.Level0Color, cTo = A.Level0ColorTo;
            else if (Percent < A.Level2Perc) c = A.Level1Color, cTo = A.Level1ColorTo;
            else if (Percent < 100) c = A.Level2Color, cTo = A.Level2ColorTo;
            if (A.CompletionSmooth) {
                part(r.Left + 1, static_cast<int>(roundEven(Percent / 100.0 * size)), c, cTo);
            } else {
                // T is the filled length in pixels. Blocks repeat every 9 pixels, 7 of block and 2
                // of gap. T = 30 gives blocks at 2..9, 11..18 and 20..27 from r.Left, then a short
                // one at 29..31 for the remainder of 3.
                const long long T = roundEven(static_cast<double>(Percent) * size / 100.0);
                const auto block = [&](int left, int right) {
                    // Up to the frame at a full bar; a percent above 100 stays inside the cell.
                    right = std::min(right, r.Right - 1);
                    if (right <= left) return;
                    // The blocks stay 2 pixels away from top and bottom, so a line of background
                    // shows between them and the frame.
                    const TRect b = shown(TRect{left, r.Top + 2, right, r.Bottom - 2});
                    if (A.ShowGradient) {
                        const int mid = b.Top + (b.Bottom - b.Top) / 2;
                        FillGradient(Canvas, cTo, c, A.Steps, TRect{b.Left, b.Top, b.Right, mid}, false);
                        FillGradient(Canvas, c, cTo, A.Steps, TRect{b.Left, mid, b.Right, b.Bottom}, false);
                    } else {
                        fillSolid(Canvas, b, c);
                    }
                };
                if (T > 9) {
                    int x = r.Left + 2;
                    block(x, x + 7);
                    x += 7;
                    // Blocks past the bar's end would be cut off anyway: stop one block beyond it.
                    const long long more = std::min<long long>(T / 9 - 1, size / 9 + 1);
                    for (long long k = 0; k < more; ++k) {
                        x += 2;
                        block(x, x + 7);
                        x += 7;
                    }
                    // The first 2 pixels of a remainder are the gap, so a remainder of 2 or less
                    // draws nothing.
                    if (T % 9 > 2) {
                        x += 2;
                        block(x, x + static_cast<int>(T % 9) - 1);
                    }
                } else if (T >= 2) {
                    // A short bar is a single block T - 1 pixels wide. Below 2 there is no room
                    // for even one pixel.
                    block(r.Left + 2, r.Left + static_cast<int>(T) + 1);
                }
            }
        }
    }

    if (A.ShowPercentage) {
        Canvas.Brush().SetStyle(bsClear);
        Canvas.Font().SetName(A.Font.Name());
        Canvas.Font().SetHeight(A.Font.Height());
        Canvas.Font().SetStyle(A.Font.Style());
        Canvas.Font().SetColor(A.CompleteFontColor);
        // The text shows Percent as passed in, so 120 reads "120%" although the bar stops at the
        // frame.
        const QString s = QString::number(Percent) + "%";
        const int tw = Canvas.TextWidth(s);
        const int x = r.Left + (r.Right - r.Left) / 2 - tw / 2;
        const int y = r.Top + (r.Bottom - r.Top) / 2 - Canvas.TextHeight(s) / 2;
        Canvas.TextOut(RightToLeft ? r.Left + r.Right - x - tw : x, y, s);
    }
    // The outline is drawn once more, over the parts and the text, with a clear brush so that the
    // inside is kept.
    if (edge != clNone) {
        Canvas.Pen().SetColor(edge);
        Canvas.Brush().SetStyle(bsClear);
        Canvas.Rectangle(r);
    }
}

void PaintRangeBar(TCanvas& Canvas, const TRect& Rect, int Value, int Range, bool ShowValue, TColor NegativeColor,
                   TColor PositiveColor, bool RightToLeft)
{
    if (Range <= 0) return;
    PlainCanvasTools tools(Canvas);
    const TRect R{clampCoord(Rect.Left + 2LL), clampCoord(Rect.Top + 2LL), clampCoord(Rect.Right - 2LL),
                  clampCoord(Rect.Bottom - 2LL)};
    const int H = (R.Right - R.Left) / 2;
    const int V = std::clamp(Value, -Range, Range);
    // L carries the sign of the value. For Rect 0..104, R is 2..102 and H is 50; Value -30 with
    // Range 60 gives L = -25 and a bar from 27 to 52, the middle. A value of 0 gives an empty bar,
    // which fillSolid skips.
    const int L = static_cast<int>(roundEven(static_cast<double>(V) * H / Range));
    TRect bar = V < 0 ? TRect{R.Left + H + L, R.Top, R.Left + H, R.Bottom}
                      : TRect{R.Left + H, R.Top, R.Left + H + L, R.Bottom};
    // Mirrored, the bar is the mirror image of the left-to-right one in R.
    if (RightToLeft) bar = TRect{R.Left + R.Right - bar.Right, bar.Top, R.Left + R.Right - bar.Left, bar.Bottom};
    fillSolid(Canvas, bar, V < 0 ? NegativeColor : PositiveColor);
    // The value itself is left to the caller's text; only the mode is prepared for it.
    if (ShowValue) Canvas.Brush().SetStyle(bsClear);
}

void PaintProgressPie(TCanvas& Canvas, const TRect& Rect, TColor FillColor, int Percent, bool /*Printing*/)
{
    // With three equal channels this grey is the same number as a TColor and as the QRgb rim
    // below. Both must change together, or the flood fill no longer recognises the outline.
    constexpr TColor Border = 0x808080;
    const TRect r{clampCoord(Rect.Left), clampCoord(Rect.Top), clampCoord(Rect.Right), clampCoord(Rect.Bottom)};
    if (r.IsEmpty()) return;
    const TPenStyle style = Canvas.Pen().Style();
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Pen().SetWidth(1);
    Canvas.Pen().SetColor(Border);
    // The brush has not been set yet, so the disc behind the slice is drawn with the caller's
    // brush.
    Canvas.Ellipse(r);
    const int cx = r.Left + (r.Right - r.Left) / 2, cy = r.Top + (r.Bottom - r.Top) / 2;
    const double rx = (r.Right - r.Left + 1) * 0.5, ry = (r.Bottom - r.Top + 1) * 0.5;
    const double a = Percent / 100.0 * 2 * std::numbers::pi;
    // The angle runs clockwise from 12 o'clock, hence sine for x and cosine for y. In a cell 0..20
    // at 25 percent, rx is 10.5, which rounds to 10, and the end point is (20, 10).
    const auto at = [&](double ang) {
        return TPoint{cx + static_cast<int>(roundEven(std::sin(ang) * rx)), cy - static_cast<int>(roundEven(std::cos(ang) * ry))};
    };
    Canvas.Pen().SetColor(Border);
    Canvas.MoveTo(cx, r.Top);
    Canvas.LineTo(cx, cy);
    const TPoint end = at(a);
    Canvas.LineTo(end.X, end.Y);
    // The slice clockwise from 12 o'clock: flood-filled from just right of the top centre up to the grey
    // rim and radii. The flood runs on a copy of the outline alone, so it neither depends on what lay under
    // the cell nor needs a canvas it can read back; four-way steps cannot slip through the rim's diagonal
    // joints, so the fill stays inside it.
    constexpr int MaxSide = 8192;
    // The size limit bounds the memory for the bitmap and the flags. A larger cell gets the
    // outline and radii without a filled slice.
    const int w = r.Right - r.Left, h = r.Bottom - r.Top;
    if (Percent != 0 && FillColor != clNone && w <= MaxSide && h <= MaxSide) {
        TBitmap outline;
        outline.SetSize(w, h);
        TCanvas& oc = outline.Canvas();
        oc.Brush().SetColor(clWhite);
        oc.FillRect(TRect{0, 0, w, h});
        oc.Pen().SetColor(Border);
        oc.Brush().SetStyle(bsClear);
        oc.Ellipse(0, 0, w, h);
        // The same lines as on Canvas, shifted so that the corner of r is at 0, 0. They have to
        // match, since the filled runs are copied back by adding r.Left and r.Top.
        oc.MoveTo(cx - r.Left, 0);
        oc.LineTo(cx - r.Left, cy - r.Top);
        oc.LineTo(end.X - r.Left, end.Y - r.Top);
        const QImage img = outline.Image().convertToFormat(QImage::Format_RGB32);
        // The comparison is exact: a rim pixel blended with its surroundings would count as open
        // and let the flood through.
        const QRgb rim = qRgb(0x80, 0x80, 0x80);
        std::vector<char> done(static_cast<size_t>(w) * h, 0);
        std::vector<QPoint> todo;
        // One pixel right of the vertical radius, so the flood starts inside the slice. At 100
        // percent both radii coincide and it runs round below the centre to fill the whole disc.
        // In a tiny cell the point may lie outside; open then refuses it.
        const QPoint seed(cx + 1 - r.Left, 2);
        const auto open = [&](QPoint q) {
            return q.x() >= 0 && q.y() >= 0 && q.x() < w && q.y() < h && !done[static_cast<size_t>(q.y()) * w + q.x()] &&
                   (img.pixel(q) & 0xFFFFFF) != (rim & 0xFFFFFF);
        };
        if (open(seed)) {
            done[static_cast<size_t>(seed.y()) * w + seed.x()] = 1;
            todo.push_back(seed);
        }
        while (!todo.empty()) {
            const QPoint q = todo.back();
            todo.pop_back();
            for (QPoint n : {QPoint(q.x() + 1, q.y()), QPoint(q.x() - 1, q.y()), QPoint(q.x(), q.y() + 1), QPoint(q.x(), q.y() - 1)})
                if (open(n)) {
                    // The pixel is marked when it is pushed, not when it is popped, so it enters
                    // the list once and the list cannot outgrow the bitmap.
                    done[static_cast<size_t>(n.y()) * w + n.x()] = 1;
                    todo.push_back(n);
                }
        }
        Canvas.Brush().SetColor(FillColor);
        // Neighbouring filled pixels in a row are joined into one rectangle of height 1, which
        // takes far fewer calls than painting single pixels. Rim pixels are never marked, so the
        // grey lines stay visible.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w;) {
                if (!done[static_cast<size_t>(y) * w + x]) {
                    ++x;
                    continue;
                }
                const int x0 = x;
                while (x < w && done[static_cast<size_t>(y) * w + x]) ++x;
                Canvas.FillRect(TRect{r.Left + x0, r.Top + y, r.Left + x, r.Top + y + 1});
            }
    }
    Canvas.Brush().SetColor(FillColor == clNone ? Canvas.Brush().Color() : FillColor);
    Canvas.Pen().SetStyle(style);
}

void PaintCellShape(TCanvas& Canvas, int X, int Y, int Width, int Height, TCellShape Shape, TColor BrushColor,
                    TColor PenColor)
{
    // 18 is csHalfStar, the last value of TCellShape. A shape added after it needs a higher limit
    // here.
    if (static_cast<int>(Shape) > 18) return;
    X = clampCoord(X);
    Y = clampCoord(Y);
    int W = std::clamp(Width, 0, CoordLimit), H = std::clamp(Height, 0, CoordLimit);
    // These shapes use the shorter side for both directions and stay at X, Y; they are not centred
    // in the longer one.
    if (Shape == csCircle || Shape == csSquare || Shape == csRoundSquare) W = H = std::min(W, H);
    PlainCanvasTools tools(Canvas);
    if (BrushColor == clNone) Canvas.Brush().SetStyle(bsClear);
    else Canvas.Brush().SetColor(BrushColor);
    if (PenColor == clNone) Canvas.Pen().SetStyle(psClear);
    else Canvas.Pen().SetColor(PenColor);
    // EW and EH drop an odd pixel so that an arrow's tip at half of them is in the exact middle: W
    // = 11 gives EW 10 and the tip at 5.
    const int HW = W / 2, HH = H / 2, EW = W & ~1, EH = H & ~1, QW = EW / 4, QH = EH / 4;
    const auto P = [](int x, int y) { return TPoint{x, y}; };
    // Corner k of a five-pointed star, in steps of 36 degrees clockwise from the top. Even corners
    // lie on the outer ellipse, odd ones at a third of its radii.
    const auto star = [&](int k) {
        const double ang = k * 36 * std::numbers::pi / 180;
        const double rx = k % 2 == 0 ? HW : HW / 3.0, ry = k % 2 == 0 ? HH : HH / 3.0;
        return P(X + HW + static_cast<int>(roundEven(std::sin(ang) * rx)), Y + HH - static_cast<int>(roundEven(std::cos(ang) * ry)));
    };
    switch (Shape) {
    case csRectangle:
    case csSquare: Canvas.Rectangle(X + 1, Y + 1, X + W - 1, Y + H - 1); break;
    case csCircle:
    case csEllips: Canvas.Ellipse(X, Y, X + W, Y + H); break;
    case csTriangleLeft: Canvas.Polygon({P(X + W, Y), P(X + W, Y + H), P(X, Y + HH)}); break;
    case csTriangleRight: Canvas.Polygon({P(X, Y), P(X, Y + H), P(X + W, Y + HH)}); break;
    case csTriangleUp: Canvas.Polygon({P(X, Y + H), P(X + W, Y + H), P(X + HW, Y)}); break;
    case csTriangleDown: Canvas.Polygon({P(X, Y), P(X + W, Y), P(X + HW, Y + H)}); break;
    // The far corners use twice the half size instead of W and H, so an odd size stays symmetric:
    // W = 11 puts the corners at 0, 5 and 10.
    case csDiamond: Canvas.Polygon({P(X, Y + HH), P(X + HW, Y), P(X + 2 * HW, Y + HH), P(X + HW, Y + 2 * HH)}); break;
    case csLineVert: Canvas.Rectangle(X + HW, Y, X + HW + 1, Y + H); break;
    case csLineHorz: Canvas.Rectangle(X, Y + HH, X + W, Y + HH + 1); break;
    case csRoundRect:
    case csRoundSquare: Canvas.RoundRect(X, Y, X + W, Y + H, 10, 10); break;
    case csStar: {
        std::vector<TPoint> pts;
        for (int k = 0; k < 10; ++k) pts.push_back(star(k));
        Canvas.Polygon(pts);
        break;
    }
    case csArrowUp:
        // The head fills the upper half and the shaft the middle half of the width below it. For
        // 16 x 20 the tip is at (8, 0), the head ends at y = 10 and the shaft runs from x = 4 to
        // 12.
        Canvas.Polygon({P(X, Y + HH), P(X + EW / 2, Y), P(X + EW, Y + HH), P(X + 3 * QW, Y + HH), P(X + 3 * QW, Y + H),
                        P(X + QW, Y + H), P(X + QW, Y + HH)});
        break;
    case csArrowDown:
        Canvas.Polygon({P(X, Y + HH), P(X + EW / 2, Y + H), P(X + EW, Y + HH), P(X + 3 * QW, Y + HH), P(X + 3 * QW, Y),
                        P(X + QW, Y), P(X + QW, Y + HH)});
        break;
    case csArrowLeft:
        Canvas.Polygon({P(X, Y + EH / 2), P(X + HW, Y), P(X + HW, Y + QH), P(X + W, Y + QH), P(X + W, Y + 3 * QH),
                        P(X + HW, Y + 3 * QH), P(X + HW, Y + EH)});
        break;
    case csArrowRight:
        Canvas.Polygon({P(X + W, Y + EH / 2), P(X + HW, Y), P(X + HW, Y + QH), P(X, Y + QH), P(X, Y + 3 * QH),
                        P(X + HW, Y + 3 * QH), P(X + HW, Y + EH)});
        break;
    // The left half: 0 (outer), 180 (inner), 216, 252, 288 and 324 degrees.
    case csHalfStar: Canvas.Polygon({star(0), star(5), star(6), star(7), star(8), star(9)}); break;
    }
}

void DrawWavyUnderline(QWidget* Owner, TCanvas& Canvas, const QString& Text, const TRect& Rect, int YOffset, int From,
                       int Length)
{
    const int len = static_cast<int>(Text.size());
    From = std::max(From, 0);
    Length = std::clamp(Length, 0, CoordLimit);
    // The positions are those of a hidden one-line edit on Owner, in Owner's font and after the edit's own
    // left margin; without an Owner the canvas font stands in, from the rectangle's left edge.
    std::optional<PositionEdit> edit;
    if (Owner) {
        edit.emplace(Owner);
        // Size and text must be set before the first ClientX call, which reads the cursor position
        // from the laid-out edit.
        edit->setGeometry(Rect.Left, Rect.Top, std::max(1, Rect.Width()), std::max(1, Rect.Height()));
        edit->SetText(Text);
    }
    const auto xOf = [&](int i) {
        // The limit also covers empty text and a range of length 0 at the start, where the calls
        // below ask for index -1.
        i = std::clamp(i, 0, len);
        return edit ? edit->ClientX(i) : Canvas.TextWidth(Text.left(i));
    };
    // A start at or behind the end of the text has no character to take its position from, so the
    // line begins 4 pixels after the text.
    const int startX = From < len ? xOf(From) : xOf(len) + 4;
    const long long last = static_cast<long long>(From) + Length;
    // endX is the left edge of the last marked character, not its right one; the steps drawn past
    // endX below carry the line under it. In "hello" with From 1 and Length 2 it is the position
    // of index 2.
    const int endX = last < len ? xOf(static_cast<int>(last) - 1) : xOf(len - 1) + 4;
    // The positions are known now, so the hidden edit is removed from Owner before the drawing
    // starts.
    edit.reset();
    const int startY = 0, endY = 0;  // one line: every character on the first line

    const TPenStyle style = Canvas.Pen().Style();
    const int width = Canvas.Pen().Width();
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Pen().SetColor(clRed);
    Canvas.Pen().SetWidth(2);
    // offset switches between 3 and 0, which makes the zigzag. From startX 10 to endX 20 the loop
    // draws to 13, 16, 19 and 22, and the step after it ends at 25.
    int x = startX, offset = 3;
    Canvas.MoveTo(Rect.Left + x, Rect.Top + startY + YOffset + 3);
    while (x <= endX) {
        offset = offset == 3 ? 0 : 3;
        Canvas.LineTo(Rect.Left + x + 3, Rect.Top + endY + YOffset + offset);
        x += 3;
    }
    offset = offset == 3 ? 0 : 3;
    Canvas.LineTo(Rect.Left + x + 3, Rect.Top + endY + YOffset + offset);
    Canvas.Pen().SetStyle(style);
    Canvas.Pen().SetWidth(width);
}
