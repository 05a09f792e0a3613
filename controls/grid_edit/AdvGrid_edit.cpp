// In-place editing entry points of the grid and the placing of controls embedded in cells.
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"

#include <QWidget>

void TZurIrovodUdav::ShowInplaceEdit()
{
    raiseEditingNotAvailable();
}

// Hiding comes from paths that must go on (clicks, hiding rows, sorting); no editor is ever open.
void TZurIrovodUdav::HideInplaceEdit() {}

void TZurIrovodUdav::EditCell(int, int)
{
    raiseEditingNotAvailable();
}

void TZurIrovodUdav::CellControlsUpdate(bool RebuildList)
{
    if (!lifecycle.FWindowCreated) return;
    if (RebuildList) {
        cellControls.FControlList.Clear();
        const int cols = TotalColCount();
        ForEachObject(0, RowCount() - 1, [&](int c, int r, TCellObject* o) {
            const auto* p = dynamic_cast<const TCellProperties*>(o);
            if (p && p->Control() && c < cols) cellControls.FControlList.AddControl(c, RealRowIndex(r), p->Control());
        });
        cellControls.FCellControlCount = cellControls.FControlList.Count();
    }
    const int left = LeftCol();
    const int top = TopRow();
    const int right = left + VisibleColCount();
    const int bottom = top + VisibleRowCount();
    for (int i = 0; i < cellControls.FControlList.Count(); ++i) {
        const TControlItem* item = cellControls.FControlList.Items(i);
        QWidget* w = item->Control();
        if (!w) continue;
        if (IsHiddenRow(item->Y()) || IsHiddenColumn(item->X())) {
            w->setVisible(false);
            continue;
        }
        const int c = RealToDisplCol(item->X());
        const int r = RealToDisplRow(item->Y());
        // Controls in fixed cells are the owner's to place.
        if (c < FixedCols() || r < FixedRows()) continue;
        const TRect R = TStringGrid::CellRect(c, r);
        if (c > right || r > bottom || c < left || r < top || R.IsEmpty()) {
            w->setVisible(false);
            continue;
        }
        w->setGeometry(R.Left - 1, R.Top - 1, R.Right - R.Left + 1, R.Bottom - R.Top + 1);
        w->setVisible(true);
    }
}
