// Painting services of the drop-down controls: the banded gradient.
#include "controls/dropdown/AdvDropDown_paint.h"

#include <algorithm>
#include <cmath>

void PaintGradientBands(TCanvas& Canvas, TColor FromColor, TColor ToColor, bool Horizontal, const TRect& Rect,
                        int Steps)
{
    constexpr long long Limit = 1 << 24;
    const long long l = std::clamp<long long>(Rect.Left, -Limit, Limit), r = std::clamp<long long>(Rect.Right, -Limit, Limit);
    const long long t = std::clamp<long long>(Rect.Top, -Limit, Limit), b = std::clamp<long long>(Rect.Bottom, -Limit, Limit);
    if (r <= l || b <= t) return;
    TColor from = FromColor == clNone ? clNone : platform::ColorToRGB(FromColor);
    TColor to = ToColor == clNone ? clNone : platform::ColorToRGB(ToColor);
    if (from == clNone) from = to;
    if (to == clNone) to = from;
    if (from == clNone) return;
    const long long span = Horizontal ? r - l : b - t;
    const long long steps = std::clamp<long long>(Steps, 1, span);
    const TBrushStyle style = Canvas.Brush().Style();
    const TPenStyle penStyle = Canvas.Pen().Style();
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Pen().SetStyle(psSolid);
    for (long long i = 0; i < steps; ++i) {
        TColor c = 0;
        for (int ch = 0; ch < 3; ++ch) {
            const int c1 = (from >> (8 * ch)) & 0xFF, c2 = (to >> (8 * ch)) & 0xFF;
            const double v = steps == 1 ? c1 : c1 + (c2 - c1) * static_cast<double>(i) / static_cast<double>(steps - 1);
            c |= static_cast<TColor>(std::clamp(std::nearbyint(v), 0.0, 255.0)) << (8 * ch);
        }
        const long long a = span * i / steps, z = span * (i + 1) / steps;
        Canvas.Pen().SetColor(c);
        Canvas.Brush().SetColor(c);
        if (Horizontal) Canvas.FillRect(TRect{int(l + a), int(t), int(l + z), int(b)});
        else Canvas.FillRect(TRect{int(l), int(t + a), int(r), int(t + z)});
    }
    Canvas.Brush().SetStyle(style);
    Canvas.Pen().SetStyle(penStyle);
}
