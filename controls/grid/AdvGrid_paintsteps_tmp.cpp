// Grid: the least the cell painter's text step must do until its own code lands.
#include "controls/grid/AdvGrid.h"

void TZurIrovodUdav::PaintCellText(TCanvas& Canvas, TRect& R, TCellPaintContext& C)
{
    // The background's slice under the text, except where the selection, hover or active row shows.
    const bool hovered = HoverRow() && C.ARow == HoverRowIdx();
    const bool active = ActiveRowShow() && C.ARow == Row() && C.ACol >= FixedCols();
    if (!C.AState.Contains(gdSelected) && !hovered && !active && ShowsBackGround(C.ACol, C.ARow)) {
        const int lw = C.AState.Contains(gdFixed) ? 0 : GridLineWidth();
        const TRect cell{C.CellRect.Left - lw, C.CellRect.Top - lw, C.CellRect.Right, C.CellRect.Bottom};
        if (!BackGround().Bitmap().Empty()) {
            if (BackGround().Display() == bdTile) PaintCellBackgroundTiles(Canvas, C.RCol, C.ARow, cell);
            else PaintCellBackgroundImage(Canvas, cell);
        } else if (BackGround().IsGradient()) {
            PaintCellBackgroundGradient(Canvas, cell);
        }
    }
    if (C.RCol < 0 || C.RCol >= StorageColCount() || C.ARow < 0 || C.ARow >= RowCount()) return;
    const QString text = TStringGrid::Cells(C.RCol, C.ARow);
    if (text.isEmpty()) return;
    unsigned fmt = DT_SINGLELINE | DT_NOPREFIX;
    fmt |= C.HA == taCenter ? DT_CENTER : C.HA == taRightJustify ? DT_RIGHT : DT_LEFT;
    fmt |= C.VA == vtaCenter ? DT_VCENTER : C.VA == vtaBottom ? DT_BOTTOM : DT_TOP;
    TRect r{R.Left + 2, R.Top + 1, R.Right - 2, R.Bottom - 1};
    const TBrushStyle style = Canvas.Brush().Style();
    Canvas.Brush().SetStyle(bsClear);
    Canvas.DrawText(text, r, fmt);
    Canvas.Brush().SetStyle(style);
}
