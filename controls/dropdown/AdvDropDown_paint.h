// Painting services of the drop-down controls that the grid's background uses.
#pragma once

#include "platform/Graphics.h"
#include "platform/Types.h"

// Fills Rect with Steps bands (0 or less counts as 1) from FromColor to ToColor: the first band in FromColor,
// the last in ToColor, every channel interpolated between; Horizontal runs the colour left to right, else
// top to bottom. Bands never get narrower than a pixel (Steps is limited to the span). Pen and brush are left
// in the last band's colour. With one colour clNone the rectangle is filled in the other.
void PaintGradientBands(TCanvas& Canvas, TColor FromColor, TColor ToColor, bool Horizontal, const TRect& Rect,
                        int Steps);
