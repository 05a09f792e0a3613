// Grid: the plain cell text over the background's slice.
#include "controls/grid/AdvGrid.h"

void TZurIrovodUdav::DrawCellContent(TCanvas& ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    // The background's slice under the text, except where the selection, hover or active row shows.
    const bool hovered = HoverRow() && ARow == HoverRowIdx();
    const bool active = ActiveRowShow() && ARow == Row() && ACol >= FixedCols();
    if (!AState.Contains(gdSelected) && !hovered && !active && ShowsBackGround(ACol, ARow)) {
        const int lw = AState.Contains(gdFixed) ? 0 : GridLineWidth();
        // The line width the content lost lies on the cell's leading side (the right one when mirrored).
        const TRect cell = UseRightToLeftAlignment() ? TRect{ARect.Left, ARect.Top - lw, ARect.Right + lw, ARect.Bottom}
                                                     : TRect{ARect.Left - lw, ARect.Top - lw, ARect.Right, ARect.Bottom};
        if (!BackGround().Bitmap().Empty()) {
            if (BackGround().Display() == bdTile) PaintCellBackgroundTiles(ACanvas, RealColOf(ACol), ARow, cell);
            else PaintCellBackgroundImage(ACanvas, cell);
        } else if (BackGround().IsGradient()) {
            PaintCellBackgroundGradient(ACanvas, cell);
        }
    }
    if (!DefaultDrawing()) return;
    const int real = RealColOf(ACol);
    if (real < 0 || real >= StorageColCount() || ARow < 0 || ARow >= RowCount()) return;
    const QString text = TStringGrid::Cells(real, ARow);
    if (text.isEmpty()) return;
    TRect r{ARect.Left + 1, ARect.Top + 1, ARect.Right - 1, ARect.Bottom};
    const TBrushStyle style = ACanvas.Brush().Style();
    ACanvas.Brush().SetStyle(bsClear);
    // Mirrored, the text starts at the cell's right edge; the text itself reads as it is.
    const unsigned side = UseRightToLeftAlignment() ? DT_RIGHT : DT_LEFT;
    ACanvas.DrawText(text, r, DT_SINGLELINE | DT_NOPREFIX | side | DT_TOP);
    ACanvas.Brush().SetStyle(style);
}
