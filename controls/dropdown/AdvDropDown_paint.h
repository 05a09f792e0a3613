// Painting services of the drop-down controls that the grid's background uses.
#pragma once

#include "platform/Graphics.h"
#include "platform/Types.h"

class QWidget;

// Fills Rect with Steps bands (0 counts as 1, fewer paint nothing) from FromColor towards ToColor: band i
// starts at round(i * s) along the rectangle less its last pixel, s being that length / Steps, and is
// round(s) + 1 pixels long, so neighbours overlap; its channels are FromColor's plus round(i * (to - from) /
// Steps), so the last band stops one step short of ToColor. Horizontal runs the colour left to right, else top
// to bottom; rounding is half to even. Pen and brush are left in the last band's colour. clNone reads as
// white; an empty rectangle is left as it is.
void PaintGradientBands(TCanvas& Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& Rect,
                        bool Horizontal);
// The order with Horizontal and Steps swapped would still compile through bool and int conversions.
void PaintGradientBands(TCanvas&, TColor, TColor, bool, const TRect&, int) = delete;

// --- Colour, box and caption routines of the drop-down controls (their bars and pop-up buttons).
class TImageList;

enum TGradientDirection : std::uint8_t { gdHorizontal, gdVertical };

// Color1 mixed with Color2: Percent of Color1 per channel (rounded half to even). 100 or more gives Color1
// and 0 or less gives Color2, both unchanged (system colours stay system colours).
TColor BlendColor(TColor Color1, TColor Color2, int Percent);
// Each channel scaled by its delta in percent: a negative delta darkens by that much, a positive one leaves
// a lit channel as it is; a channel at 0 becomes max(0, delta). Every result is kept to 8 bits.
TColor ScaleColorChannels(TColor Color, int DeltaR, int DeltaG, int DeltaB);
// A box: an 80-band gradient from Color to ColorTo (left to right for gdHorizontal, else top to bottom), or
// Color alone when ColorTo is clNone; then a frame of BorderWidth pixels in BorderColor unless that is clNone.
void DrawRectBackground(TCanvas& Canvas, const TRect& Rect, TColor Color, TColor ColorTo, TColor BorderColor,
                        int BorderWidth, TGradientDirection Direction);
// The image ImageIndex of Images 4 pixels in from the left and vertically centred, then Caption on one line,
// vertically centred with an end ellipsis: centred across Rect without an image, left-aligned after it. A
// "&" marks the accelerator (underlined, not drawn); "&&" draws one "&".
void DrawImageAndCaption(TCanvas& Canvas, const TRect& Rect, const QString& Caption, const TImageList* Images,
                         int ImageIndex);
// The single-line extent of Text in the canvas font; (0, 0) for an empty text.
TSize GetTextExtent(TCanvas& Canvas, const QString& Text);
// The top-left Rect.Width() x Rect.Height() pixels of Bitmap copied into Rect over BackColor: the pixels of
// the bitmap's top-left colour show BackColor, and so does any part of Rect beyond the bitmap.
void DrawGlyphTransparent(TCanvas& Canvas, const TBitmap& Bitmap, TColor BackColor, const TRect& Rect);
// Text when it is not wider than MaxWidth; otherwise its longest start that, followed by "..." when Ellipsis,
// is narrower than MaxWidth. When not even the empty start fits, Text unchanged.
QString FitTextToWidth(TCanvas& Canvas, const QString& Text, int MaxWidth, bool Ellipsis);
// A mini-HTML caption drawn by the renderer in Rect, or only measured when Draw is false; answers the size
// of the text the renderer reports. (0, 0) for an empty text. Window is the window the theme is read from.
TSize DrawHTMLCaption(TCanvas& Canvas, const QString& Text, const TRect& Rect, const TImageList* Images, bool Draw,
                      QWidget* Window = nullptr);
// --- End of colour, box and caption routines.
