// Colour arithmetic, the banded gradient fill and what is built on it: gradient cell backgrounds, the rounded
// button face of the Office-like looks, small fills and arrows, bitmaps drawn with a transparent colour.
//
// Colours are TColor values. A system colour is resolved to its RGB value before any arithmetic; clNone
// means no colour: it is never painted, and the arithmetic reads its channels as white. Rounding goes to the nearest
// integer, halves to the even neighbour; computed channels are kept inside 0 .. 255.
// The painters leave the pen and brush in the colours they drew last (as a caller of the class library would
// find them) but give back the pen's style, width and mode and the brush's style (FillRectColor leaves a
// solid brush, as a brush colour write does).
#pragma once

#include "platform/Graphics.h"
#include "platform/Types.h"

#include <QString>

// Each channel halved, rounding down.
TColor HalveColor(TColor Color);
// Each channel c becomes round(c + c x Percent / 100): a negative Percent darkens, a positive one lightens.
TColor ScaleColorPercent(TColor Color, int Percent);
// Color when ColorTo is clNone; otherwise per channel c1 + round((c2 - c1) / (Max - Min) x Pos), Pos counting
// from 0. Max = Min has no span to divide by and gives ColorTo.
TColor InterpolateColor(TColor Color, TColor ColorTo, int Min, int Max, int Pos);

// Steps + 1 bands from FromColor to ToColor, left to right when Horizontal, else top to bottom (top and
// bottom swapped are put right, left and right are taken as given); Steps is
// limited to the span in pixels less one and at least 1. With one colour clNone the rectangle is filled in the
// other; with both clNone nothing is drawn. Nothing is drawn for a rectangle of no height.
void FillGradient(TCanvas& Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R, bool Horizontal);
// A cell or header background: a gradient (split in two halves with a mirror gradient), or a solid fill one
// pixel taller than R, then a border (both sides only, or a frame).
void PaintGradientCell(TCanvas& Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor MirrorColor,
                       TColor MirrorColorTo, bool Vertical, TColor BorderColor, bool SideBordersOnly, bool Fill);
// The rounded face of a button-like cell: Kind 0 closes both sides, 1 the left, 2 the right, 3 neither; a
// kind outside 0 .. 3 closes no side but keeps the inner fill two pixels from both edges. Lines and pixels in
// clNone are left out.
void PaintOfficeButtonFace(TCanvas& Canvas, TColor Color, TColor ColorTo, TColor MirrorColor, TColor MirrorColorTo,
                           TColor TopLineColor, TColor BottomLineColor, TColor BorderColor, TColor CornerColor,
                           TColor OuterCornerColor, const TRect& R, int Kind);
// R filled in Color (the brush takes the colour; clNone fills nothing).
void FillRectColor(TCanvas& Canvas, const TRect& R, TColor Color);
// A filled triangle with corners (X - 3, Y), (X + 3, Y), (X, Y + 3).
void PaintSmallDownArrow(TCanvas& Canvas, int X, int Y, TColor Color);
// The bitmap at R's top-left corner at its own size, its pixels of the top-left pixel's colour shown in
// BackColor (left unpainted when BackColor is clNone).
void DrawBitmapTransparent(TCanvas& Canvas, const TBitmap& Bitmap, TColor BackColor, const TRect& R);
// The same for one of the program's bitmap resources; a missing resource draws nothing (painting never
// raises).
void DrawResourceBitmapTransparent(TCanvas& Canvas, TColor BackColor, const TRect& R, const QString& ResName);

// For the painters of this unit: a plain one-pixel solid pen and a solid brush while it lives, the caller's
// styles given back at its end (colours stay as drawn).
class PlainCanvasTools {
public:
    explicit PlainCanvasTools(TCanvas& c) : c_(c), pen_(c.Pen()), brushStyle_(c.Brush().Style())
    {
        c.Pen().SetStyle(psSolid);
        c.Pen().SetWidth(1);
        c.Pen().SetMode(pmCopy);
        c.Brush().SetStyle(bsSolid);
    }
    ~PlainCanvasTools()
    {
        c_.Pen().SetStyle(pen_.Style());
        c_.Pen().SetWidth(pen_.Width());
        c_.Pen().SetMode(pen_.Mode());
        c_.Brush().SetStyle(brushStyle_);
    }
    PlainCanvasTools(const PlainCanvasTools&) = delete;
    PlainCanvasTools& operator=(const PlainCanvasTools&) = delete;

    // Pen and brush in one colour (a rectangle drawn so covers exactly its bounds).
    void both(TColor col)
    {
        c_.Pen().SetColor(col);
        c_.Brush().SetColor(col);
        c_.Brush().SetStyle(bsSolid);
    }
    void line(TColor col, int x0, int y0, int x1, int y1)
    {
        if (col == clNone) return;
        c_.Pen().SetColor(col);
        c_.MoveTo(x0, y0);
        c_.LineTo(x1, y1);
    }
    void pixel(TColor col, int x, int y)
    {
        if (col != clNone) c_.SetPixels(x, y, col);
    }

private:
    TCanvas& c_;
    TPen pen_;
    TBrushStyle brushStyle_;
};
