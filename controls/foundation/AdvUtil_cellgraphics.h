// Painters of the graphic content a grid cell can hold: progress bars (classic and styled), the range bar,
// the pie gauge, the cell shapes and the wavy underline below erroneous text.
//
// Colours are TColor values; clNone draws nothing where it is a fill or a frame. Rounding goes to the
// nearest integer, halves to the even neighbour. Zero spans (Max = Min, Range 0, empty rectangles) never
// divide: they draw the documented empty or full look instead.
#pragma once

#include "platform/Graphics.h"
#include "platform/Types.h"

#include <QString>
#include <cstdint>

class QWidget;

enum TCellShape : std::uint8_t {
    csRectangle, csCircle, csTriangleLeft, csTriangleRight, csTriangleUp, csTriangleDown, csDiamond,
    csLineVert, csLineHorz, csRoundRect, csEllips, csSquare, csRoundSquare, csStar, csArrowUp, csArrowDown,
    csArrowLeft, csArrowRight, csHalfStar
};

// The look of the styled progress bar; the grid fills it from its progress settings before each call.
struct TStyledProgressAppearance {
    TColor Level0Color = 0x00FF00, Level0ColorTo = 0x80FF80;
    TColor Level1Color = 0x00FFFF, Level1ColorTo = 0x80FFFF;
    TColor Level2Color = 0x0080FF, Level2ColorTo = 0x80C0FF;
    TColor Level3Color = 0x0000FF, Level3ColorTo = 0x8080FF;
    int Level1Perc = 70;
    int Level2Perc = 90;
    TColor BorderColor = clBlack;
    bool ShowBorder = true;
    bool Stacked = false;
    bool ShowPercentage = true;
    TFont Font;
    TColor CompleteFontColor = clBlack;
    bool CompletionSmooth = true;
    bool ShowGradient = true;
    int Steps = 11;
    TColor UnCompleteColor = clWhite;
};

// The percent the classic bar shows for Value in Min..Max, limited to 0..100. A zero span has nothing to
// divide: 100 when Value reaches Max, else 0.
int ProgressPercent(double Value, double Min, double Max);
// The bar's text: round(Value) and "%" without a Format; a Format holding a small "d" or "u" anywhere (its
// text included) gets round(Value), any other Format gets Value as a floating-point number.
QString ProgressText(double Value, const QString& Format);

// RightToLeft: the bars are drawn as on a mirrored canvas (filled from the right, a negative range bar growing
// rightwards from the middle); their texts still read as written.
void PaintProgressBar(TCanvas& Canvas, const TRect& Rect, TColor FillColor, TColor FillTextColor, TColor EmptyColor,
                      TColor EmptyTextColor, double Value, int MarginX, int MarginY, double Min, double Max,
                      const QString& Format, TColor BorderColor, bool Printing, bool RightToLeft = false);
void PaintStyledProgressBar(TCanvas& Canvas, const TRect& Rect, int Percent, const TStyledProgressAppearance& Appearance,
                            bool RightToLeft = false);
// Range 0 (or below) has no scale: nothing is drawn.
void PaintRangeBar(TCanvas& Canvas, const TRect& Rect, int Value, int Range, bool ShowValue, TColor NegativeColor,
                   TColor PositiveColor, bool RightToLeft = false);
void PaintProgressPie(TCanvas& Canvas, const TRect& Rect, TColor FillColor, int Percent, bool Printing);
void PaintCellShape(TCanvas& Canvas, int X, int Y, int Width, int Height, TCellShape Shape, TColor BrushColor,
                    TColor PenColor);
// Character positions on a single line, as a one-line edit on Owner shows them (Owner's font, the edit's left
// margin); without an Owner, the canvas font's advances from the rectangle's left edge.
void DrawWavyUnderline(QWidget* Owner, TCanvas& Canvas, const QString& Text, const TRect& Rect, int YOffset, int From,
                       int Length);
