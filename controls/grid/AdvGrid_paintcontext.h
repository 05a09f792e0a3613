// One cell's paint state, worked out once by the main cell painter (DrawCellContent) and read by its
// text and graphic steps, so the steps never resolve the same thing twice.
#pragma once

#include "controls/foundation/AdvObj.h"
#include "controls/grid_edit/CellGraphic.h"
#include "platform/Graphics.h"
#include "platform/GridTypes.h"
#include "platform/Types.h"

#include <QPainter>
#include <QTransform>

struct TCellPaintContext {
    int ACol = 0;    // displayed column
    int ARow = 0;    // displayed row
    int RCol = 0;    // real column
    int SelRow = 0;  // row the selection tests use (the real row with a persistent disjunct row selection)
    TGridDrawState AState;
    TRect CellRect;  // the rectangle DrawCellContent received
    bool Printing = false;

    // The resolved look (GetVisualProperties with selection colouring off).
    TColor ColorTo = clNone;
    TColor MirrorColor = clNone;
    TColor MirrorColorTo = clNone;
    TAlignment HA = taLeftJustify;
    TVAlignment VA = vtaTop;
    bool WordWrap = false;
    TCellGradientDirection GD = GradientVertical;

    // The cell graphic (GetCellGraphicInfo).
    TCellGraphic* Graphic = nullptr;
    TCellHAlign GraphicHA = haLeft;
    TCellVAlign GraphicVA = vaTop;
    bool ShowText = true;
    int GraphicWidth = 0;
    int GraphicHeight = 0;

    // Left by the text step for the graphic step.
    int TextWidth = 0;
    int TextHeight = 0;

    int ScrollOffset = 0;     // vertical offset of an in-cell scroll bar
    bool FilterGlyph = false; // the header filter row's column has a filter
    bool FixedLook = false;   // painted as a fixed cell
    bool Styled = false;      // painted by an application style
};

// Runs Draw with the canvas mirrored about the vertical axis of Around, so that a bevel shaded for left to
// right comes out as a right-to-left window shows it (light and dark sides swapped); without Mirrored, Draw
// runs as it is.
template <class F>
void paintMirroredAbout(TCanvas& Canvas, const TRect& Around, bool Mirrored, F&& Draw)
{
    if (!Mirrored) {
        Draw();
        return;
    }
    Canvas.PaintWithQt([&](QPainter& p) {
        p.setTransform(QTransform(-1, 0, 0, 1, Around.Left + Around.Right, 0), true);
        Draw();
    });
}
