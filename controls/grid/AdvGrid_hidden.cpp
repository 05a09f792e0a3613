// Hidden rows and columns: the display <-> real index maps, hiding and showing, filter levels, the parked
// selection, the used-cell and save ranges and the screen-to-cell queries.
//
// Invariants: hidden rows and columns stay in the string-grid base's store (a flag per real index, no
// cell ever moves), so every mapping is the base's O(1) / O(log rows) lookup. A row hidden by a filter level
// carries the level + 1 as its row tag; a row hidden any other way carries tag 0, so popping a level shows
// exactly that level's rows.
#include "controls/grid/AdvGrid.h"

#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdlib>

// ---------------------------------------------------------------------------------------------------------
// Index maps

int TZurIrovodUdav::RealToDisplCol(int ACol) const
{
    return ACol < 0 ? -1 : DisplColOf(ACol);
}

int TZurIrovodUdav::DisplToRealCol(int ACol) const
{
    return ACol < 0 ? -1 : RealColOf(ACol);
}

int TZurIrovodUdav::RealToDisplRow(int ARow) const
{
    return DisplRowOf(ARow);
}

int TZurIrovodUdav::DisplToRealRow(int ARow) const
{
    return RealRowOf(ARow);
}

int TZurIrovodUdav::DisplColIndex(int ACol)
{
    return RealToDisplCol(ACol);
}

int TZurIrovodUdav::NumHiddenColumns() const
{
    return HiddenColCount();
}

int TZurIrovodUdav::NumHiddenRows() const
{
    return HiddenRowCount();
}

int TZurIrovodUdav::TotalColCount() const
{
    return ColCount() + NumHiddenColumns();
}

int TZurIrovodUdav::TotalRowCount() const
{
    return RowCount() + NumHiddenRows();
}

bool TZurIrovodUdav::IsHiddenColumn(int Colindex) const
{
    return ColHidden(Colindex);
}

bool TZurIrovodUdav::IsHiddenRow(int Rowindex) const
{
    return RowHidden(Rowindex);
}

bool TZurIrovodUdav::IsHiddenRow(int Rowindex, std::unique_ptr<TIntList>& ListHidden) const
{
    if (!ListHidden) {
        ListHidden = std::make_unique<TIntList>(0, 0);
        const int total = TotalRowCount();
        for (int r = 0; r < total && ListHidden->Count() < NumHiddenRows(); ++r)
            if (RowHidden(r)) ListHidden->Insert(ListHidden->Count(), r);
    }
    return RowHidden(Rowindex);
}

bool TZurIrovodUdav::IsIgnoredColumn(int ACol) const
{
    return FIgnoreColumns.HasValue(ACol);
}

// ---------------------------------------------------------------------------------------------------------
// Columns

void TZurIrovodUdav::HideColumns(int FromCol, int ToCol)
{
    // The columns under an open editor are about to move.
    HideInplaceEdit();
    FromCol = std::max(FromCol, 0);
    ToCol = std::min(ToCol, TotalColCount() - 1);
    bool changed = false;
    for (int c = FromCol; c <= ToCol; ++c) {
        if (IsHiddenColumn(c) || ColCount() <= 1) continue;
        // The current column stays inside the grid: from the last displayed column it moves one left.
        if (Col() == ColCount() - 1 && Col() > 0) SetCol(Col() - 1);
        changed = SetColHidden(c, true) || changed;
    }
    if (changed) Invalidate();
}

void TZurIrovodUdav::UnHideColumns(int FromCol, int ToCol)
{
    HideInplaceEdit();
    FromCol = std::max(FromCol, 0);
    ToCol = std::min(ToCol, TotalColCount() - 1);
    bool changed = false;
    for (int c = FromCol; c <= ToCol; ++c) changed = SetColHidden(c, false) || changed;
    if (changed) Invalidate();
}

void TZurIrovodUdav::UnHideColumnsAll()
{
    UnHideColumns(0, TotalColCount() - 1);
}

// ---------------------------------------------------------------------------------------------------------
// Rows

void TZurIrovodUdav::showRowControls(int FromRow, int ToRow, bool Show)
{
    if (cellControls.FControlList.Count() == 0) return;
    for (int i = 0; i < cellControls.FControlList.Count(); ++i) {
        const TControlItem* item = cellControls.FControlList.Items(i);
        if (!item || item->Y() < FromRow || item->Y() > ToRow) continue;
        if (QWidget* w = item->Control()) {
            if (!Show)
                w->setVisible(false);
            else if (!RowHidden(item->Y()))
                w->setVisible(true);
        }
    }
    // The rows below moved up or down: every control goes back over its cell.
    CellControlsUpdate(false);
}

void TZurIrovodUdav::HideRows(int FromRow, int ToRow)
{
    FromRow = std::max(FromRow, 0);
    ToRow = std::min(ToRow, TotalRowCount() - 1);
    if (FromRow > ToRow) return;
    // Rows hidden already keep their own contents and reason; only the others are hidden here.
    int first = FromRow;
    while (first <= ToRow && RowHidden(first)) ++first;
    if (SetRowsHidden(FromRow, ToRow, true) == 0) return;
    // The control of column 1 on the first row hidden goes out of sight at once; the repositioning puts
    // every other control where its cell is (or out of sight with it).
    for (int i = 0; i < cellControls.FControlList.Count(); ++i) {
        const TControlItem* item = cellControls.FControlList.Items(i);
        if (item && item->X() == 1 && item->Y() == first && item->Control()) item->Control()->setVisible(false);
    }
    if (cellControls.FControlList.Count() > 0) CellControlsUpdate(false);
    Invalidate();
}

void TZurIrovodUdav::HideRowsEx(int FromRow, int ToRow)
{
    // Nothing when the range starts on a hidden row. Otherwise removing the rows from the display is what
    // hiding does already; nothing has to be copied.
    if (IsHiddenRow(FromRow)) return;
    HideRows(FromRow, ToRow);
}

void TZurIrovodUdav::HideRowList(const TIntList& RowList)
{
    // The listed rows are displayed indexes: all of them are mapped before any is hidden.
    std::vector<int> reals;
    reals.reserve(static_cast<std::size_t>(RowList.Count()));
    for (int i = 0; i < RowList.Count(); ++i) {
        const int d = RowList[i];
        if (d >= 0 && d < RowCount()) reals.push_back(DisplToRealRow(d));
    }
    const int level = std::min(filter.FFilterLevel + 1, int(kFilterTagMask));
    for (int r : reals) setFilterTag(r, level);
    SetRowListHidden(reals, true);
    ++filter.FFilterLevel;
    if (!reals.empty()) {
        showRowControls(*std::min_element(reals.begin(), reals.end()), *std::max_element(reals.begin(), reals.end()),
                        false);
        Invalidate();
    }
}

void TZurIrovodUdav::UnHideRow(int Rowindex)
{
    if (!SetRowHidden(Rowindex, false)) return;
    setFilterTag(Rowindex, 0);
    showRowControls(Rowindex, Rowindex, true);
    Invalidate();
}

void TZurIrovodUdav::UnHideRows(int FromRow, int ToRow)
{
    if (!IsHiddenRow(FromRow)) return;
    ToRow = std::min(ToRow, TotalRowCount() - 1);
    if (HasStorageRowTags())
        for (int r = FromRow; r <= ToRow; ++r)
            if (RowHidden(r)) setFilterTag(r, 0);
    SetRowsHidden(FromRow, ToRow, false);
    showRowControls(FromRow, ToRow, true);
    Invalidate();
}

void TZurIrovodUdav::UnHideRowList()
{
    if (filter.FFilterLevel <= 0 || !HasStorageRowTags()) return;
    const int level = std::min(filter.FFilterLevel, int(kFilterTagMask));
    std::vector<int> rows;
    const int total = TotalRowCount();
    for (int r = 0; r < total; ++r)
        if (filterTag(r) == level && RowHidden(r)) rows.push_back(r);
    if (rows.empty()) return;
    for (int r : rows) setFilterTag(r, 0);
    SetRowListHidden(rows, false);
    showRowControls(rows.front(), rows.back(), true);
    Invalidate();
}

void TZurIrovodUdav::UnHideRowsAll()
{
    if (NumHiddenRows() == 0) return;
    const int total = TotalRowCount();
    if (HasStorageRowTags())
        for (int r = 0; r < total; ++r) setFilterTag(r, 0);
    SetRowsHidden(0, total - 1, false);
    showRowControls(0, total - 1, true);
    Invalidate();
}

// ---------------------------------------------------------------------------------------------------------
// Selection parking, used cells, save ranges and hit tests

void TZurIrovodUdav::HideSelection()
{
    selection.FOldSelection = Selection();
    SetSelection(TGridRect{ColCount(), RowCount(), ColCount(), RowCount()});
    selection.FSelHidden = true;
}

void TZurIrovodUdav::UpdateEditMode()
{
    HandleSelectCell(Col(), Row());
}

void TZurIrovodUdav::UnHideSelection()
{
    if (!selection.FSelHidden) return;
    selection.FSelHidden = false;
    if (selection.FOldSelection.Top < RowCount() && selection.FOldSelection.Left < ColCount()) {
        SetSelection(selection.FOldSelection);
        return;
    }
    const int top = dims.FFixedRowAlways && FixedRows() == RowCount() ? 0 : FixedRows();
    const int left = dims.FFixedColAlways && FixedCols() == ColCount() ? 0 : FixedCols();
    SetSelection(TGridRect{left, top, left, top});
}

TGridRect TZurIrovodUdav::GetUsedCells()
{
    TGridRect r{INT_MAX, INT_MAX, -1, -1};
    for (int row = 0; row < RowCount(); ++row)
        for (int c = 0; c < ColCount(); ++c) {
            if (GetCellEx(c, row).isEmpty()) continue;
            r.Left = std::min(r.Left, c);
            r.Top = std::min(r.Top, row);
            r.Right = std::max(r.Right, c);
            r.Bottom = std::max(r.Bottom, row);
        }
    return r.Right < 0 ? TGridRect{0, 0, 0, 0} : r;
}

int TZurIrovodUdav::SaveStartCol() const
{
    return SaveFixedCells() || SaveFixedCols() ? 0 : FixedCols();
}

int TZurIrovodUdav::SaveEndCol() const
{
    return SaveFixedCells() || SaveFixedCols() ? ColCount() - 1 : ColCount() - dims.FFixedRightCols - 1;
}

int TZurIrovodUdav::SaveColCount() const
{
    return SaveFixedCells() || SaveFixedCols() ? ColCount() : ColCount() - FixedCols() - dims.FFixedRightCols;
}

int TZurIrovodUdav::SaveStartRow() const
{
    return SaveFixedCells() || SaveFixedRows() ? 0 : FixedRows();
}

int TZurIrovodUdav::SaveEndRow() const
{
    return SaveFixedCells() || SaveFixedRows() ? RowCount() - 1 : RowCount() - dims.FFixedFooters - 1;
}

int TZurIrovodUdav::SaveRowCount() const
{
    return SaveFixedCells() || SaveFixedRows() ? RowCount() : RowCount() - FixedRows() - dims.FFixedFooters;
}

void TZurIrovodUdav::ScreenToCell(TPoint pt, int& ACol, int& ARow) const
{
    const QPoint p = mapFromGlobal(QPoint(pt.X, pt.Y));
    MouseToCell(p.x(), p.y(), ACol, ARow);
}

bool TZurIrovodUdav::IsOnSizingBorder(int X, int Y)
{
    int c = -1;
    int r = -1;
    MouseToCell(X, Y, c, r);
    if (c < 0 || r < 0) return false;
    // The same geometry as the hit test above: the string-grid base's.
    const TRect rc = TStringGrid::CellRect(c, r);
    bool result = false;
    if (Options().Contains(goColSizing) && r <= FixedRows())
        result = std::abs(X - rc.Left) < 4 || std::abs(X - rc.Right) < 4;
    if (Options().Contains(goRowSizing) && c <= FixedCols())
        result = std::abs(Y - rc.Top) < 4 || std::abs(Y - rc.Bottom) < 4;
    return result;
}
