// Painting services of the drop-down controls: the banded gradient, colour mixing, boxes and captions.
#include "controls/dropdown/AdvDropDown_paint.h"

#include "controls/foundation/AsgHTMLE.h"
#include "platform/ImageList.h"

#include <algorithm>
#include <cmath>

void PaintGradientBands(TCanvas& Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& Rect,
                        bool Horizontal)
{
    constexpr long long Limit = 1 << 24;
    const long long l = std::clamp<long long>(Rect.Left, -Limit, Limit), r = std::clamp<long long>(Rect.Right, -Limit, Limit);
    const long long t = std::clamp<long long>(Rect.Top, -Limit, Limit), b = std::clamp<long long>(Rect.Bottom, -Limit, Limit);
    if (r <= l || b <= t || Steps < 0) return;
    // clNone has no colour of its own: its channels read as white.
    const TColor from = FromColor == clNone ? clWhite : platform::ColorToRGB(FromColor);
    const TColor to = ToColor == clNone ? clWhite : platform::ColorToRGB(ToColor);
    // The bands share the rectangle less its last pixel, each one pixel wider than its share, so that they
    // overlap; the colour moves one step per band, the last band stopping a step short of ToColor.
    const long long steps = std::clamp<long long>(Steps, 1, 65535);
    const double band = static_cast<double>(Horizontal ? r - 1 - l : b - 1 - t) / static_cast<double>(steps);
    const long long width = std::llround(std::nearbyint(band)) + 1;
    const TBrushStyle style = Canvas.Brush().Style();
    const TPenStyle penStyle = Canvas.Pen().Style();
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Pen().SetStyle(psSolid);
    for (long long i = 0; i < steps; ++i) {
        TColor c = 0;
        for (int ch = 0; ch < 3; ++ch) {
            const int c1 = (from >> (8 * ch)) & 0xFF, c2 = (to >> (8 * ch)) & 0xFF;
            const double d = static_cast<double>(c2 - c1) / static_cast<double>(steps);
            c |= static_cast<TColor>(std::clamp(c1 + std::nearbyint(static_cast<double>(i) * d), 0.0, 255.0)) << (8 * ch);
        }
        const long long o = std::llround(std::nearbyint(static_cast<double>(i) * band));
        Canvas.Pen().SetColor(c);
        Canvas.Brush().SetColor(c);
        // Not cut at the rectangle: where the rounding of the offset and of the width both go up, the last
        // band reaches one pixel past it.
        if (Horizontal) Canvas.FillRect(TRect{int(l + o), int(t), int(l + o + width), int(b)});
        else Canvas.FillRect(TRect{int(l), int(t + o), int(r), int(t + o + width)});
    }
    Canvas.Brush().SetStyle(style);
    Canvas.Pen().SetStyle(penStyle);
}

// --- Colour, box and caption routines.

namespace {

int channel(TColor c, int ch) { return static_cast<int>((c >> (8 * ch)) & 0xFF); }

// Num / 100 rounded half to even, exactly (percentages of channels hit .5 often, where floating point may not).
long long hundredthsRounded(long long Num)
{
    long long q = Num / 100, r = Num % 100;
    if (r < 0) {
        r += 100;
        --q;
    }
    if (r > 50 || (r == 50 && (q & 1) != 0)) ++q;
    return q;
}

}  // namespace

TColor BlendColor(TColor Color1, TColor Color2, int Percent)
{
    if (Percent >= 100) return Color1;
    if (Percent <= 0) return Color2;
    const TColor a = platform::ColorToRGB(Color1), b = platform::ColorToRGB(Color2);
    TColor out = 0;
    for (int ch = 0; ch < 3; ++ch) {
        const long long v = hundredthsRounded(static_cast<long long>(Percent) * channel(a, ch) +
                                              static_cast<long long>(100 - Percent) * channel(b, ch));
        out |= static_cast<TColor>(std::clamp(v, 0LL, 255LL)) << (8 * ch);
    }
    return out;
}

TColor ScaleColorChannels(TColor Color, int DeltaR, int DeltaG, int DeltaB)
{
    const TColor c = platform::ColorToRGB(Color);
    const int deltas[3] = {DeltaR, DeltaG, DeltaB};
    TColor out = 0;
    for (int ch = 0; ch < 3; ++ch) {
        const int v = channel(c, ch);
        // Wide enough for any delta: 100 + delta and its product with a channel cannot overflow. The result
        // keeps its low 8 bits.
        const long long d = deltas[ch];
        const long long scaled = v != 0 ? hundredthsRounded(std::min(100LL, 100 + d) * v) : std::max(0LL, d);
        out |= static_cast<TColor>(static_cast<unsigned long long>(scaled) & 0xFF) << (8 * ch);
    }
    return out;
}

void DrawRectBackground(TCanvas& Canvas, const TRect& Rect, TColor Color, TColor ColorTo, TColor BorderColor,
                        int BorderWidth, TGradientDirection Direction)
{
    if (ColorTo != clNone) {
        PaintGradientBands(Canvas, Color, ColorTo, 80, Rect, Direction == gdHorizontal);
    } else if (Color != clNone) {
        Canvas.Brush().SetStyle(bsSolid);
        Canvas.Brush().SetColor(Color);
        Canvas.FillRect(Rect);
    }
    if (BorderColor == clNone || BorderWidth <= 0) return;
    // A pen of BorderWidth pixels straddles the outline: the part outside Rect paints over whatever is around it.
    const TBrushStyle style = Canvas.Brush().Style();
    const int penWidth = Canvas.Pen().Width();
    Canvas.Brush().SetStyle(bsClear);
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Pen().SetColor(BorderColor);
    Canvas.Pen().SetWidth(BorderWidth);
    Canvas.Rectangle(Rect);
    Canvas.Pen().SetWidth(penWidth);
    Canvas.Brush().SetStyle(style);
}

void DrawImageAndCaption(TCanvas& Canvas, const TRect& Rect, const QString& Caption, const TImageList* Images,
                         int ImageIndex)
{
    TRect text = Rect;
    bool image = false;
    if (ImageIndex >= 0 && Images) {
        Images->Draw(Canvas, Rect.Left + 4, Rect.Top + (Rect.Height() - Images->Height()) / 2, ImageIndex);
        text.Left = Rect.Left + Images->Width() + 8;
        image = true;
    }
    if (Caption.isEmpty()) return;
    const TBrushStyle style = Canvas.Brush().Style();
    Canvas.Brush().SetStyle(bsClear);
    Canvas.DrawText(Caption, text,
                    DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (image ? DT_LEFT : DT_CENTER));
    Canvas.Brush().SetStyle(style);
}

TSize GetTextExtent(TCanvas& Canvas, const QString& Text)
{
    if (Text.isEmpty()) return {};
    TRect r{0, 0, 1000, 500};
    Canvas.DrawText(Text, r, DT_CALCRECT | DT_SINGLELINE);
    return TSize{r.Right, r.Bottom};
}

void DrawGlyphTransparent(TCanvas& Canvas, const TBitmap& Bitmap, TColor BackColor, const TRect& Rect)
{
    const int w = Rect.Width(), h = Rect.Height();
    if (w <= 0 || h <= 0) return;
    TBitmap work;
    work.SetSize(w, h);
    work.Canvas().Brush().SetStyle(bsSolid);
    work.Canvas().Brush().SetColor(BackColor);
    work.Canvas().FillRect(TRect{0, 0, w, h});
    if (!Bitmap.Empty()) {
        TBitmap glyph;
        glyph.Assign(Bitmap);
        glyph.SetTransparentColor(Bitmap.Pixel(0, 0));
        glyph.SetTransparent(true);
        work.Canvas().Draw(0, 0, glyph);
    }
    Canvas.Draw(Rect.Left, Rect.Top, work);
}

QString FitTextToWidth(TCanvas& Canvas, const QString& Text, int MaxWidth, bool Ellipsis)
{
    if (GetTextExtent(Canvas, Text).cx <= MaxWidth) return Text;
    const QString tail = Ellipsis ? QStringLiteral("...") : QString();
    const auto fits = [&](qsizetype k) { return GetTextExtent(Canvas, Text.left(k) + tail).cx < MaxWidth; };
    // The first start that fits, counting down from Length - 1. A start never ends inside a character of two
    // code units. A long line begins the count a little above the longest start a halving finds, so that a
    // paint measures it a few dozen times rather than once per character.
    qsizetype k = Text.size() - 1;
    constexpr qsizetype LongLine = 32, Margin = 8;
    if (Text.size() > LongLine && fits(0)) {
        qsizetype lo = 0, hi = Text.size() - 1;
        while (lo < hi) {
            const qsizetype mid = lo + (hi - lo + 1) / 2;
            if (fits(mid)) lo = mid;
            else hi = mid - 1;
        }
        k = std::min(k, lo + Margin);
    }
    for (; k >= 0; --k) {
        if (k > 0 && Text.at(k - 1).isHighSurrogate()) continue;
        if (fits(k)) return Text.left(k) + tail;
    }
    return Text;
}

TSize DrawHTMLCaption(TCanvas& Canvas, const QString& Text, const TRect& Rect, const TImageList* Images, bool Draw,
                      QWidget* Window)
{
    if (Text.isEmpty()) return {};
    THTMLPaintOptions o;
    o.ImageList = Images;
    o.MeasureOnly = !Draw;
    o.ThemeWindow = Window;
    THTMLPaintResult r;
    PaintHTMLText(Canvas, Text, Rect, o, r);
    return TSize{r.MaxLineWidth, r.TotalHeight};
}
