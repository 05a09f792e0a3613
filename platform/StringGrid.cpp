// The string grid's writes: counts, structural edits, hiding and rectangles go to the cell store, then the
// fixed counts and the view follow, the descendant's steps run and the changed area is repainted. The view
// itself (sizes, painting, input) is in StringGrid_view.cpp; the store in GridCellStore.cpp.
#include "platform/StringGrid.h"

#include "platform/EventGuard.h"

#include <QTimer>

#include <algorithm>

// The count read back from the store, not Value, decides whether anything follows. fixedCols_ is
// lowered before countsChanged() so that the view is fitted against valid fixed counts: with 2
// fixed columns, shrinking from 5 to 2 leaves 1 fixed, and shrinking to 0 leaves none.
// SizeChanged() comes last with the old counts, so a descendant sees the finished grid.
void TStringGrid::SetColCount(int Value)
{
    const int old = ColCount();
    store_.SetColCount(Value);
    if (ColCount() == old) return;
    if (fixedCols_ >= ColCount()) fixedCols_ = std::max(ColCount() - 1, 0);
    countsChanged();
    SizeChanged(old, RowCount());
}

// Keeps at most one timer pending. Each turn frees up to FreeSlice rows and arms the next, so
// 10000 removed rows take three turns: 4096, 4096 and 1808. The grid is the timer's context, so Qt
// drops the call if the grid is destroyed first.
void TStringGrid::freeRemovedRowsLater()
{
    if (freeingScheduled_ || store_.PendingFreeRows() == 0) return;
    freeingScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        platform::Guarded([this] {
            // Cleared before the call below, which would otherwise return at once and leave the
            // remaining rows waiting.
            freeingScheduled_ = false;
            if (store_.FreeRemovedRows(FreeSlice) > 0) freeRemovedRowsLater();
        });
    });
}

void TStringGrid::SetRowCount(int Value)
{
    const int old = RowCount();
    store_.SetRowCount(Value);
    freeRemovedRowsLater();
    if (RowCount() == old) return;
    if (fixedRows_ >= RowCount()) fixedRows_ = std::max(RowCount() - 1, 0);
    countsChanged();
    SizeChanged(ColCount(), old);
}

void TStringGrid::SetFixedCols(int Value)
{
    // 0 is accepted even in a grid without columns; otherwise at least one column must stay
    // scrollable, so 3 columns allow 0 to 2.
    if (Value < 0 || (Value > 0 && Value >= ColCount())) EStringGridError::RaiseFixedCols();
    fixedCols_ = Value;
    countsChanged();
}

void TStringGrid::SetFixedRows(int Value)
{
    if (Value < 0 || (Value > 0 && Value >= RowCount())) EStringGridError::RaiseFixedRows();
    fixedRows_ = Value;
    countsChanged();
}

// ---------------------------------------------------------------------------------------------------------
// Cells

void TStringGrid::invalidateStorageCell(int ACol, int ARow)
{
    // A negative row is how shownRowOf() reports a hidden one, and columns past the map are the
    // extra ones that are not displayed. The hidden column test is needed because DisplColOf()
    // answers with the next shown column, whose cell would be repainted instead.
    if (ARow < 0 || ACol < 0 || ACol >= store_.ColMap().Count() || store_.ColHidden(ACol)) return;
    InvalidateCell(DisplColOf(ACol), ARow);
}

void TStringGrid::ClearCells(const TGridRect& R)
{
    store_.ClearCells(R);
    if (!isVisible()) return;
    // The displayed cells of the rectangle that are in view: its shown columns and displayed rows.
    const int top = std::max(R.Top, 0);
    const int bottom = std::min(R.Bottom, RowCount() - 1);
    const int left = std::max(R.Left, 0);
    const int right = std::min(R.Right, store_.ColMap().Count() - 1);
    if (top > bottom || left > right) return;
    const int firstCol = DisplColOf(left);
    // A hidden column maps to the next shown one, so the last shown column up to right is the one
    // before DisplColOf(right + 1). With column 2 of 0 to 4 hidden, columns 2 to 3 give 2 and 2,
    // while column 2 alone gives 2 and 1, an empty range.
    const int lastCol = DisplColOf(right + 1) - 1;
    if (firstCol > lastCol) return;
    invalidateCells(firstCol, top, lastCol, bottom);
}

// ---------------------------------------------------------------------------------------------------------
// Structural edits

void TStringGrid::InsertRows(int ARow, int ACount)
{
    const int old = RowCount();
    store_.InsertRows(ARow, ACount);
    if (ACount == 0) return;
    countsChanged();
    SizeChanged(ColCount(), old);
}

void TStringGrid::DeleteRows(int ARow, int ACount)
{
    const int old = RowCount();
    store_.DeleteRows(ARow, ACount);
    freeRemovedRowsLater();
    if (RowCount() == old) return;
    if (fixedRows_ >= RowCount()) fixedRows_ = std::max(RowCount() - 1, 0);
    countsChanged();
    SizeChanged(ColCount(), old);
}

void TStringGrid::DeleteRowList(const std::vector<int>& Rows)
{
    const int old = RowCount();
    store_.DeleteRowList(Rows);
    freeRemovedRowsLater();
    if (RowCount() == old) return;
    if (fixedRows_ >= RowCount()) fixedRows_ = std::max(RowCount() - 1, 0);
    countsChanged();
    SizeChanged(ColCount(), old);
}

void TStringGrid::SwapRows(int ARow1, int ARow2)
{
    store_.SwapRows(ARow1, ARow2);
    // Heights were exchanged: positions and scroll ranges follow.
    if (ARow1 != ARow2) countsChanged();
}

// Order holds old offsets: FromRow 2 with Order 2, 0, 1 puts old row 4 at 2, old row 2 at 3 and
// old row 3 at 4.
void TStringGrid::PermuteRows(int FromRow, const std::vector<int>& Order)
{
    store_.PermuteRows(FromRow, Order);
    // Heights may have moved: positions and scroll ranges follow.
    if (Order.size() > 1) countsChanged();
}

void TStringGrid::SwapCols(int ACol1, int ACol2)
{
    store_.SwapCols(ACol1, ACol2);
    if (ACol1 == ACol2) return;
    // Widths were exchanged: positions and scroll ranges follow.
    countsChanged();
}

void TStringGrid::InsertCols(int ACol, int ACount)
{
    const int old = ColCount();
    store_.InsertCols(ACol, ACount);
    if (ACount == 0) return;
    countsChanged();
    SizeChanged(old, RowCount());
}

void TStringGrid::DeleteCols(int ACol, int ACount)
{
    const int old = ColCount();
    const int oldWidth = StorageColCount();
    store_.DeleteCols(ACol, ACount);
    // Storage columns are compared because taking an extra column leaves ColCount() alone: with 5
    // displayed and 2 extra, deleting an extra one goes from 7 to 6 and still refreshes the view,
    // but SizeChanged() is skipped as the displayed count stays 5.
    if (StorageColCount() == oldWidth) return;
    if (fixedCols_ >= ColCount()) fixedCols_ = std::max(ColCount() - 1, 0);
    countsChanged();
    if (ColCount() != old) SizeChanged(old, RowCount());
}

void TStringGrid::MoveRow(int FromIndex, int ToIndex)
{
    store_.MoveRow(FromIndex, ToIndex);
    if (FromIndex == ToIndex) return;
    // update() only queues a paint, so RowMoved() runs before the moved rows are drawn.
    update();
    RowMoved(FromIndex, ToIndex);
}

void TStringGrid::MoveColumn(int FromIndex, int ToIndex)
{
    store_.MoveColumn(FromIndex, ToIndex);
    if (FromIndex == ToIndex) return;
    update();
    ColumnMoved(FromIndex, ToIndex);
}

// ---------------------------------------------------------------------------------------------------------
// Hiding: flags in the store, then the counts, the view and the steps follow.

void TStringGrid::rowsHiddenChanged(int oldRowCount)
{
    countsChanged();
    SizeChanged(ColCount(), oldRowCount);
}

bool TStringGrid::SetRowHidden(int ARow, bool Hidden)
{
    const int old = RowCount();
    if (!store_.SetRowHidden(ARow, Hidden)) return false;
    rowsHiddenChanged(old);
    return true;
}

int TStringGrid::SetRowsHidden(int FromRow, int ToRow, bool Hidden)
{
    const int old = RowCount();
    const int n = store_.SetRowsHidden(FromRow, ToRow, Hidden);
    if (n > 0) rowsHiddenChanged(old);
    return n;
}

int TStringGrid::SetRowListHidden(const std::vector<int>& Rows, bool Hidden)
{
    const int old = RowCount();
    const int n = store_.SetRowListHidden(Rows, Hidden);
    if (n > 0) rowsHiddenChanged(old);
    return n;
}

bool TStringGrid::SetColHidden(int ACol, bool Hidden)
{
    const int old = ColCount();
    if (!store_.SetColHidden(ACol, Hidden)) return false;
    if (fixedCols_ >= ColCount()) fixedCols_ = std::max(ColCount() - 1, 0);
    countsChanged();
    SizeChanged(old, RowCount());
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Steps for descendants

void TStringGrid::SizeChanged(int, int) {}
// The moved step tells the application, so a descendant that calls it first acts after the event.
void TStringGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

// Empty defaults, so a descendant overrides only the steps it needs; the object steps are reached
// from the store through TStoreEvents.
void TStringGrid::RowMoved(int, int) {}
void TStringGrid::ObjectStored(TCellObject*, int, int) {}
void TStringGrid::ObjectReleased(TCellObject*) {}
void TStringGrid::ObjectMoved(TCellObject*, int, int) {}
