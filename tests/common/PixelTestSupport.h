// Bitmap helpers for the painting tests: a filled bitmap and the pixels of a colour or off a background.
#pragma once

#include "platform/Graphics.h"

#include <algorithm>
#include <set>
#include <utility>

namespace pixeltest {

using Pixels = std::set<std::pair<int, int>>;

inline constexpr TColor Paper = 0xFFFFFF;

// A bitmap of w x h filled with one colour.
inline void makeBitmap(TBitmap& b, int w, int h, TColor c = Paper)
{
    b.SetSize(w, h);
    b.Canvas().Brush().SetColor(c);
    b.Canvas().FillRect(Rect(0, 0, w, h));
}

// Every pixel of colour c, inside area (the whole bitmap by default).
inline Pixels pixelsOf(const TBitmap& b, TColor c, const TRect& area = TRect{0, 0, 1 << 20, 1 << 20})
{
    Pixels out;
    for (int y = std::max(0, area.Top); y < std::min(b.Height(), area.Bottom); ++y)
        for (int x = std::max(0, area.Left); x < std::min(b.Width(), area.Right); ++x)
            if (b.Pixel(x, y) == c) out.insert({x, y});
    return out;
}

// Every pixel that differs from the background.
inline Pixels inked(const TBitmap& b, TColor background = Paper)
{
    Pixels out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != background) out.insert({x, y});
    return out;
}

}  // namespace pixeltest
