/*
 * Turns colour values into painted cell backgrounds, gradients and button faces. The arithmetic
 * routines unpack a colour into three channels, compute on each and pack them again inside 0 ..
 * 255. The shape painters clamp their coordinates first and draw through a PlainCanvasTools
 * object, whose destructor gives the caller's styles back. FillGradient is the common base: the
 * cell and button painters cut their area into parts and pass it each part with its own pair of
 * colours. Drawing order matters throughout, since later strokes cover earlier ones.
 */
#include "controls/foundation/AdvUtil_paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Far beyond any device; keeps spans and loop counts inside int.
constexpr int CoordLimit = 1 << 24;
// Two clamped values differ by at most 2^25, so the subtractions and small offsets made later
// cannot overflow.
int clampCoord(int v) { return std::clamp(v, -CoordLimit, CoordLimit); }

// Callers keep |v| far below 2^62 (channel values times an int at most).
long long roundEven(double v) { return static_cast<long long>(std::nearbyint(v)); }

// Index 0 is the lowest byte, the order in which fromChannels packs: 0xCC8844 gives 0x44, 0x88,
// 0xCC.
int channel(TColor c, int i) { return static_cast<int>((c >> (8 * i)) & 0xFF); }

TColor fromChannels(long long r, long long g, long long b)
{
    // Clamping has to come before the shifts: a channel of 300 would otherwise spill into its
    // neighbour.
    auto c = [](long long v) { return static_cast<TColor>(std::clamp<long long>(v, 0, 255)); };
    return c(r) | (c(g) << 8) | (c(b) << 16);
}

// clNone is passed through unchanged so that callers can still compare the result with it.
TColor resolve(TColor c) { return c == clNone ? clNone : platform::ColorToRGB(c); }

// The three channels of a resolved colour: none (0x1FFFFFFF) reads as white.
TColor rgbOf(TColor c) { return resolve(c) & 0xFFFFFFu; }

}  // namespace

TColor HalveColor(TColor Color)
{
    // All three channels are shifted at once; the mask clears the top bit of each, where the
    // neighbour's lowest bit has landed. 0x000301 becomes 0x000180, and masked 0x000100: 3 gives 1
    // and 1 gives 0.
    return (rgbOf(Color) >> 1) & 0x7F7F7Fu;
}

TColor ScaleColorPercent(TColor Color, int Percent)
{
    const TColor c = rgbOf(Color);
    long long v[3];
    for (int i = 0; i < 3; ++i) {
        // Held in 64 bits so that the product with an extreme Percent cannot overflow. A channel
        // of 200 at -25 gives 200 - 50 = 150; at 50 it gives 300, which fromChannels cuts to 255.
        const long long ch = channel(c, i);
        // The product is an integer; the scaled sum is rounded, halves to even.
        v[i] = roundEven(static_cast<double>(ch) + static_cast<double>(ch * Percent) / 100.0);
    }
    return fromChannels(v[0], v[1], v[2]);
}

TColor InterpolateColor(TColor Color, TColor ColorTo, int Min, int Max, int Pos)
{
    // Color goes back unresolved here, so a system colour stays a system colour.
    if (ColorTo == clNone) return Color;
    const TColor to = resolve(ColorTo);
    const TColor from = rgbOf(Color);
    // Widened before subtracting: limits far apart with opposite signs would overflow an int.
    const long long span = static_cast<long long>(Max) - Min;
    if (span == 0) return to;
    long long v[3];
    for (int i = 0; i < 3; ++i) {
        const int c1 = channel(from, i), c2 = channel(to, i);
        // From 100 to 200 over a span of 8, Pos 3 gives 12.5 x 3 = 37.5, rounded to 38, so 138. A
        // Pos outside the span extrapolates until the channel limits stop it.
        v[i] = c1 + roundEven(static_cast<double>(c2 - c1) / static_cast<double>(span) * Pos);
    }
    return fromChannels(v[0], v[1], v[2]);
}

void FillGradient(TCanvas& Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R, bool Horizontal)
{
    TRect r{clampCoord(R.Left), clampCoord(R.Top), clampCoord(R.Right), clampCoord(R.Bottom)};
    if (r.Top == r.Bottom) return;
    if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
    const TColor from = resolve(FromColor), to = resolve(ToColor);
    PlainCanvasTools tools(Canvas);
    if (from == clNone || to == clNone) {
        const TColor only = from == clNone ? to : from;
        if (only == clNone) return;
        tools.both(only);
        Canvas.Rectangle(r);
        return;
    }
    const int span = (Horizontal ? r.Right - r.Left : r.Bottom - r.Top) - 1;
    // The lower bound is applied last, so a span of 0 (one pixel) still divides by 1; both bands
    // then fall on that pixel and ToColor stays visible.
    Steps = std::max(std::min(Steps, span), 1);
    const double bandSize = static_cast<double>(span) / Steps;
    double increment[3];
    for (int c = 0; c < 3; ++c) increment[c] = static_cast<double>(channel(to, c) - channel(from, c)) / Steps;
    // Rounded up so that fractional band sizes leave no gaps. A height of 11 with 4 steps has span
    // 10 and band size 2.5: bands 3 pixels high start at 0, 2, 5, 7 and 10, each covering the
    // overlap of the one before, the last cut off at the edge.
    const int bandExtent = static_cast<int>(bandSize + 1);
    // The end is inclusive so that the last band reaches ToColor itself.
    for (int i = 0; i <= Steps; ++i) {
        const TColor band = fromChannels(channel(from, 0) + roundEven(i * increment[0]),
                                         channel(from, 1) + roundEven(i * increment[1]),
                                         channel(from, 2) + roundEven(i * increment[2]));
        const int offset = static_cast<int>(i * bandSize);
        tools.both(band);
        if (Horizontal)
            Canvas.Rectangle(r.Left + offset, r.Top, std::min(r.Right, r.Left + offset + bandExtent), r.Bottom);
        else
            Canvas.Rectangle(r.Left, r.Top + offset, r.Right, std::min(r.Bottom, r.Top + offset + bandExtent));
    }
}

void PaintGradientCell(TCanvas& Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor MirrorColor,
                       TColor MirrorColorTo, bool Vertical, TColor BorderColor, bool SideBordersOnly, bool Fill)
{
    const TRect r{clampCoord(R.Left), clampCoord(R.Top), clampCoord(R.Right), clampCoord(R.Bottom)};
    if (Fill && Color != clNone) {
        if (MirrorColor != clNone) {
            TRect first = r, second = r;
            if (Vertical) {
                // Both halves share this coordinate, so they meet without gap or overlap; of a
                // height of 21 the first gets 10 and the second 11.
                first.Bottom = second.Top = r.Top + (r.Bottom - r.Top) / 2;
            } else {
                first.Right = second.Left = r.Left + (r.Right - r.Left) / 2;
            }
            FillGradient(Canvas, Color, ColorTo, 128, first, !Vertical);
            FillGradient(Canvas, MirrorColor, MirrorColorTo, 128, second, !Vertical);
        } else if (ColorTo == clNone) {
            PlainCanvasTools tools(Canvas);
            tools.both(Color);
            Canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom + 1);
        } else {
            FillGradient(Canvas, Color, ColorTo, 128, r, !Vertical);
        }
    }
    if (BorderColor == clNone) return;
    // Created only after the fills, whose own tools objects have by then restored the caller's
    // styles.
    PlainCanvasTools tools(Canvas);
    if (SideBordersOnly) {
        tools.line(BorderColor, r.Left, r.Top, r.Left, r.Bottom);
        tools.line(BorderColor, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
    } else {
        Canvas.Pen().SetColor(BorderColor);
        // With a clear brush the frame leaves the background just painted visible inside it.
        Canvas.Brush().SetStyle(bsClear);
        Canvas.Rectangle(r);
    }
}

void PaintOfficeButtonFace(TCanvas& Canvas, TColor Color, TColor ColorTo, TColor MirrorColor, TColor MirrorColorTo,
                           TColor TopLineColor, TColor BottomLineColor, TColor BorderColor, TColor CornerColor,
                           TColor OuterCornerColor, const TRect& R, int Kind)
{
    const bool leftClosed = Kind == 0 || Kind == 1;
    const bool rightClosed = Kind == 0 || Kind == 2;
    // The edges are pulled in here once and everything below is relative to them. A rectangle 0,
    // 0, 100, 22 gives Rt 99, B 20 and M 10, and for Kind 0 an inner fill of 2, 2, 97, 19, just
    // inside the highlight lines.
    const int L = clampCoord(R.Left), T = clampCoord(R.Top), Rt = clampCoord(R.Right) - 1, B = clampCoord(R.Bottom) - 2;
    const int M = T + (B - T) / 2;
    PlainCanvasTools tools(Canvas);

    tools.line(TopLineColor, L, T + 1, Rt, T + 1);
    if (leftClosed) tools.line(TopLineColor, L + 1, T + 1, L + 1, M);
    if (rightClosed) tools.line(TopLineColor, Rt - 2, T + 1, Rt - 2, M);

    tools.line(BottomLineColor, L, B - 1, Rt, B - 1);
    if (leftClosed) tools.line(BottomLineColor, L + 1, M, L + 1, B - 1);
    if (rightClosed) tools.line(BottomLineColor, Rt - 2, M, Rt - 2, B - 1);

    // On an open side the inset is 0, so border and fill run on to that edge.
    const int DL = (Kind == 2 || Kind == 3) ? 0 : 2;
    const int DR = (Kind == 1 || Kind == 3) ? 0 : 2;

    tools.line(BorderColor, L + DL, T, Rt - DR, T);
    tools.line(BorderColor, L + DL, B, Rt - DR, B);
    if (rightClosed) tools.line(BorderColor, Rt - 1, T + 2, Rt - 1, B - 1);
    if (leftClosed) tools.line(BorderColor, L, T + 2, L, B - 1);

    if (leftClosed) {
        // Drawn after the lines because these pixels replace their ends to make the rounding; a
        // corner colour of clNone leaves the line ends as they are.
        for (auto [x, y] : {std::pair{L + 1, T}, {L + 1, T + 1}, {L, T + 1}, {L + 1, B}, {L + 1, B - 1}, {L, B - 1}})
            tools.pixel(CornerColor, x, y);
        tools.pixel(OuterCornerColor, L, T);
        tools.pixel(OuterCornerColor, L, B);
    }
    if (rightClosed) {
        for (auto [x, y] : {std::pair{Rt - 2, T}, {Rt - 2, T + 1}, {Rt - 1, T + 1}, {Rt - 2, B}, {Rt - 2, B - 1}, {Rt - 1, B - 1}})
            tools.pixel(CornerColor, x, y);
        tools.pixel(OuterCornerColor, Rt - 1, T);
        tools.pixel(OuterCornerColor, Rt - 1, B);
    }

    const TRect inner{L + DL, T + 2, Rt - DR, B - 1};
    if (ColorTo == clNone) {
        if (Color == clNone) return;
        tools.both(Color);
        Canvas.Rectangle(inner);
    } else if (MirrorColor == clNone) {
        FillGradient(Canvas, Color, ColorTo, 16, inner, false);
    } else {
        TRect upper = inner, lower = inner;
        upper.Bottom = lower.Top = inner.Top + (inner.Bottom - inner.Top) / 2;
        FillGradient(Canvas, Color, ColorTo, 16, upper, false);
        FillGradient(Canvas, MirrorColor, MirrorColorTo, 16, lower, false);
    }
}

void FillRectColor(TCanvas& Canvas, const TRect& R, TColor Color)
{
    if (Color == clNone) return;
    // The colour write makes a clear brush solid; it stays so after the fill.
    Canvas.Brush().SetColor(Color);
    Canvas.FillRect(R);
}

void PaintSmallDownArrow(TCanvas& Canvas, int X, int Y, TColor Color)
{
    if (Color == clNone) return;
    X = clampCoord(X);
    Y = clampCoord(Y);
    PlainCanvasTools tools(Canvas);
    tools.both(Color);
    Canvas.Polygon({Point(X - 3, Y), Point(X + 3, Y), Point(X, Y + 3)});
}

void DrawBitmapTransparent(TCanvas& Canvas, const TBitmap& Bitmap, TColor BackColor, const TRect& R)
{
    // Must come before the read of pixel (0, 0) below, which needs a bitmap with content.
    if (Bitmap.Empty()) return;
    TBitmap copy;
    // The transparency settings go on a copy, as the caller's bitmap must stay unchanged.
    copy.Assign(Bitmap);
    copy.SetTransparent(true);
    copy.SetTransparentColor(copy.Pixel(0, 0));
    const int x = clampCoord(R.Left), y = clampCoord(R.Top);
    // The key pixels show the back colour: lay it under the bitmap, then draw the rest over it.
    FillRectColor(Canvas, TRect{x, y, x + copy.Width(), y + copy.Height()}, BackColor);
    Canvas.Draw(x, y, copy);
}

void DrawResourceBitmapTransparent(TCanvas& Canvas, TColor BackColor, const TRect& R, const QString& ResName)
{
    TBitmap bitmap;
    try {
        bitmap.LoadFromResourceName(ResName);
    } catch (const EResNotFound&) {
        return;
    }
    DrawBitmapTransparent(Canvas, bitmap, BackColor, R);
}
