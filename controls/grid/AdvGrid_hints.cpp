// Cell hints: the hint the grid builds for the cell under the mouse, which the windows' OnGridHint completes.
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"

void TZurIrovodUdav::HintShow(QString& HintStr, THintInfo& HintInfo)
{
    BuildCellHint(HintStr, HintInfo);
}

void TZurIrovodUdav::BuildCellHint(QString& HintStr, THintInfo& HintInfo)
{
    if (FControlLook.HintMaxWidth() > 0) HintInfo.HintMaxWidth = FControlLook.HintMaxWidth();
    int ACol = -1;
    int ARow = -1;
    MouseToCell(HintInfo.CursorPos.X, HintInfo.CursorPos.Y, ACol, ARow);
    if (ACol >= 0 && ARow >= 0) {
        const int rc = RealColIndex(ACol);
        if (rc >= 0 && rc < TotalColCount() && ARow < RowCount()) {
            const QPoint b = BaseCell(rc, ARow);
            ACol = RealToDisplCol(b.x());
            ARow = b.y();
        }
        mouse.FLastHintPos = TPoint{ACol, ARow};
        const TRect R = CellRect(ACol, ARow);
        const int r = RealColIndex(ACol);
        HintInfo.HintPos = TPoint{HintInfo.CursorPos.X, R.Bottom + 6};
        const bool normal = ACol >= FixedCols() && ACol < ColCount() - FixedRightCols() && ARow >= FixedRows() &&
                            ARow < RowCount() - FixedFooters();
        if (mouse.FHintShowCells && normal) {
            HintInfo.HintPos.Y = R.Top;
            const QString text = Cells(r, ARow);
            // RTF source means nothing to a reader: the hint shows its text.
            if (CellTextKind(text, true) == 2)
                HintStr = richPlainText(text);
            else
                HintStr = mouse.FHTMLHint ? text : StrippedCells(r, ARow);
        }
        const bool footerRow = FFloatingFooter.Visible() && ARow == RowCount() - 1;
        if (!footerRow) DoGridHint(ACol, ARow, HintStr);
    }
    HintInfo.HintColor = look.FHintColor;
}
