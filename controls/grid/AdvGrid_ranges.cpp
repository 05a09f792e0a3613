// Cell rectangles of the grid: clearing, trimming and colouring, merging and splitting runs of equal cells,
// and the recorded column order.
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"
#include "controls/grid_data/GridTextFile.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

// Runs of consecutive real columns, each as (first, last).
using ColumnRuns = std::vector<std::pair<int, int>>;

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Clearing

// A range only partly inside R would keep a base whose span reaches over cleared cells: it is split first.
void TZurIrovodUdav::splitRangesCrossing(const TGridRect& R)
{
    // The walk below goes through the stored cell objects, so a grid without merged ranges leaves
    // before it.
    if (MergeCount() == 0) return;
    // Several cells of one range can lie inside R, so the set lets each range be judged once, by
    // its top left cell. Splitting waits until the walk is over, because SplitCells changes the
    // merge state that the walk is reading.
    std::set<std::pair<int, int>> bases;
    std::vector<TGridRect> crossing;
    ForEachObject(R.Top, R.Bottom, [&](int c, int r, TCellObject*) {
        if (c < R.Left || c > R.Right || !IsMergedCell(c, r)) return;
        const TGridRect g = FullCell(c, r);
        if (!bases.insert({g.Left, g.Top}).second) return;
        // With R covering columns 2 to 4, a range over columns 3 to 5 is noted because 5 > 4,
        // while one over columns 3 to 4 in rows of R stays whole.
        if (g.Left < R.Left || g.Right > R.Right || g.Top < R.Top || g.Bottom > R.Bottom) crossing.push_back(g);
    });
    for (const TGridRect& g : crossing) SplitCells(g.Left, g.Top);
}

// Takes real columns and limits that are already clamped; ClearRect sees to both. Full clearing
// splits the crossing ranges before ClearCells, while text-only clearing leaves merges as they
// are.
void TZurIrovodUdav::clearRealRect(int Left, int Top, int Right, int Bottom)
{
    if (!ClearTextOnly()) {
        splitRangesCrossing(TGridRect{Left, Top, Right, Bottom});
        ClearCells(TGridRect{Left, Top, Right, Bottom});
        return;
    }
    // Texts only, through Cells: a covered cell of a merged range clears the range's text.
    for (int r = Top; r <= Bottom; ++r)
        for (int c = Left; c <= Right; ++c)
            if (!GetCellEx(c, r).isEmpty()) SetCellEx(c, r, QString());
}

// Rows and columns outside the grid are cut off, and a rectangle with swapped corners clears
// nothing. The other Clear methods for rows, columns and cells rely on this clamping when they
// pass their limits.
void TZurIrovodUdav::ClearRect(int ACol1, int ARow1, int ACol2, int ARow2)
{
    const int top = std::max(ARow1, 0);
    const int bottom = std::min(ARow2, RowCount() - 1);
    if (top > bottom || ACol1 > ACol2) return;
    // With SaveHiddenCells the columns are displayed ones and the hidden columns between them keep their
    // cells; otherwise they are real columns.
    ColumnRuns runs;
    if (SaveHiddenCells()) {
        // Neighbouring displayed columns are joined while their real indexes follow on. If real
        // column 2 is hidden, displayed columns 0 to 3 are real 0, 1, 3 and 4 and give the runs
        // (0, 1) and (3, 4).
        for (int c = std::max(ACol1, 0); c <= std::min(ACol2, ColCount() - 1); ++c) {
            const int a = RealColIndex(c);
            if (!runs.empty() && runs.back().second + 1 == a)
                runs.back().second = a;
            else
                runs.emplace_back(a, a);
        }
    } else if (std::max(ACol1, 0) <= std::min(ACol2, AllColCount() - 1)) {
        runs.emplace_back(std::max(ACol1, 0), std::min(ACol2, AllColCount() - 1));
    }
    for (const auto& [first, last] : runs) clearRealRect(first, top, last, bottom);
    // One notification spans the first to the last run, so columns 0 to 4 in the case above,
    // although hidden column 2 kept its cells. None is sent while the grid is being destroyed.
    if (!lifecycle.FDestroying && !runs.empty())
        DoCellsChanged(TGridRect{runs.front().first, ARow1, runs.back().second, ARow2});
}

void TZurIrovodUdav::ClearRows(int RowIndex, int RCount)
{
    if (RowCount() > 0 && AllColCount() > 0 && RCount > 0)
        ClearRect(0, RowIndex, AllColCount() - 1, RowIndex + RCount - 1);
}

void TZurIrovodUdav::ClearCols(int ColIndex, int CCount)
{
    if (RowCount() > 0 && AllColCount() > 0 && CCount > 0)
        ClearRect(ColIndex, 0, ColIndex + CCount - 1, RowCount() - 1);
}

void TZurIrovodUdav::ClearNormalRows(int RowIndex, int RCount)
{
    if (RowCount() > 0 && AllColCount() > 0 && RCount > 0)
        ClearRect(FixedCols(), RowIndex, AllColCount() - FixedRightCols() - 1, RowIndex + RCount - 1);
}

void TZurIrovodUdav::ClearNormalCols(int ColIndex, int CCount)
{
    // Fixed rows and fixed footers stay: with 10 rows, 1 fixed row and 1 fixed footer, rows 1 to 8
    // are cleared.
    if (RowCount() > 0 && AllColCount() > 0 && CCount > 0)
        ClearRect(ColIndex, FixedRows(), ColIndex + CCount - 1, RowCount() - FixedFooters() - 1);
}

void TZurIrovodUdav::ClearNormalCells()
{
    // Without fixed columns the node column is cleared too: the nodes go first.
    if (FixedCols() == 0 && HasNodeRows()) RemoveAllNodes();
    if (RowCount() > 0 && AllColCount() > 0)
        ClearRect(FixedCols(), FixedRows(), AllColCount() - FixedRightCols() - 1, RowCount() - FixedFooters() - 1);
}

void TZurIrovodUdav::ClearSelection()
{
    // Disjunct row selection is looked at first, then disjunct column selection; the plain
    // selection rectangle counts only when both are off.
    if (FMouseActions.DisjunctRowSelect()) {
        const auto& flags = selection.FRowSelect;
        for (int r = FixedRows(); r < RowCount(); ++r) {
            const auto i = static_cast<std::size_t>(rowSelectIndex(r));
            // The flag list may be shorter than the grid, and a row without a flag counts as not
            // selected. A negative index turns into a huge unsigned value and fails the same test.
            if (i < flags.size() && flags[i]) ClearRows(r, 1);
        }
        return;
    }
    if (FMouseActions.DisjunctColSelect()) {
        for (int c = FixedCols(); c < ColCount(); ++c)
            if (GetColSelect(c)) ClearCols(c, 1);
        return;
    }
    const TGridRect s = Selection();
    ClearRect(s.Left, s.Top, s.Right, s.Bottom);
}

void TZurIrovodUdav::Clear()
{
    TGridTextFile::StopLoads(*this);
    // Nodes go before the limits for ClearRect are read, so RowCount() is taken from the grid as
    // it stands without them.
    if (HasNodeRows()) RemoveAllNodes();
    if (RowCount() > 0 && AllColCount() > 0) ClearRect(0, 0, AllColCount() - 1, RowCount() - 1);
    nav.SearchInc.clear();
    if (NumHiddenColumns() > 0) Invalidate();
}

void TZurIrovodUdav::ClearAll()
{
    Clear();
    // The hidden rows' cells too; the rows stay hidden.
    const int hidden = NumHiddenRows();
    // Hidden rows have no displayed index, so their cells are written straight to storage by total
    // row number, across all storage columns.
    const int cols = StorageColCount();
    // Counting the hidden rows met so far ends the scan early: with storage rows 3 and 7 hidden,
    // it stops after row 7.
    for (int r = 0, seen = 0; seen < hidden && r < TotalRowCount(); ++r) {
        if (!IsHiddenRow(r)) continue;
        ++seen;
        for (int c = 0; c < cols; ++c) {
            SetStorageCells(c, r, QString());
            if (!ClearTextOnly()) SetStorageObjects(c, r, nullptr);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Trimming and colouring

void TZurIrovodUdav::TrimRect(int ACol1, int ARow1, int ACol2, int ARow2)
{
    const int top = std::max(ARow1, 0);
    const int bottom = std::min(ARow2, RowCount() - 1);
    const int left = std::max(ACol1, 0);
    // The columns follow the numbering of ClearRect: displayed ones with SaveHiddenCells, real
    // ones otherwise. The limit here and the mapping in the loop must agree on it.
    const int right = std::min(ACol2, SaveHiddenCells() ? ColCount() - 1 : AllColCount() - 1);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            const int a = SaveHiddenCells() ? RealColIndex(c) : c;
            const QString text = GetCellEx(a, r);
            const QString trimmed = platform::Trim(text);
            // Trimming only removes characters, so equal length means equal text and the cell is
            // not written again.
            if (trimmed.size() != text.size()) SetCellEx(a, r, trimmed);
        }
}

void TZurIrovodUdav::TrimColumn(int ACol)
{
    TrimRect(ACol, 0, ACol, RowCount() - 1);
}

void TZurIrovodUdav::TrimRow(int ARow)
{
    TrimRect(0, ARow, ColCount() - 1, ARow);
}

void TZurIrovodUdav::TrimAll()
{
    TrimRect(0, 0, ColCount() - 1, RowCount() - 1);
}

// Columns are real ones whatever SaveHiddenCells says, so hidden columns inside the range are
// coloured too.
void TZurIrovodUdav::ColorRect(int ACol1, int ARow1, int ACol2, int ARow2, TColor AColor)
{
    for (int r = std::max(ARow1, 0); r <= std::min(ARow2, RowCount() - 1); ++r)
        for (int c = std::max(ACol1, 0); c <= std::min(ACol2, AllColCount() - 1); ++c) SetColors(c, r, AColor);
}

// ---------------------------------------------------------------------------------------------------------
// Merging and splitting runs

void TZurIrovodUdav::MergeColumnCells(int ColIndex, bool MainMerge)
{
    if (ColIndex < 0 || ColIndex >= AllColCount()) raiseInvalidColumn();
    const int end = RowCount() - FixedFooters();
    // The inner loop moves r to the last row of a run of equal texts, and the outer step goes on
    // below it. Texts A, A, B in rows 1 to 3 merge rows 1 and 2 with height 2 and leave row 3
    // alone. Empty texts are equal too, so blank runs merge.
    for (int r = FixedRows(); r < end; ++r) {
        const int first = r;
        const QString text = GetCellEx(ColIndex, r);
        while (r + 1 < end && GetCellEx(ColIndex, r + 1) == text && (MainMerge || RowSpanIdentical(r, r + 1))) ++r;
        if (r > first) MergeCells(ColIndex, first, 1, r - first + 1);
    }
}

// Works as MergeColumnCells does, along a row: equal texts in columns 2 to 4 become one range of
// width 3. Without MainMerge, each further column must also pass ColSpanIdentical.
void TZurIrovodUdav::MergeRowCells(int RowIndex, bool MainMerge)
{
    if (RowIndex < 0 || RowIndex >= RowCount()) raiseInvalidRow();
    const int end = ColCount() - FixedRightCols();
    for (int c = FixedCols(); c < end; ++c) {
        const int first = c;
        const QString text = GetCellEx(c, RowIndex);
        while (c + 1 < end && GetCellEx(c + 1, RowIndex) == text && (MainMerge || ColSpanIdentical(c, c + 1))) ++c;
        if (c > first) MergeCells(first, RowIndex, c - first + 1, 1);
    }
}

void TZurIrovodUdav::SplitColumnCells(int ColIndex)
{
    if (ColIndex < 0 || ColIndex >= AllColCount()) raiseInvalidColumn();
    // The last data row starts no range of its own worth a walk: the walk stops before it.
    const int end = RowCount() - FixedFooters() - 1;
    for (int r = 0; r < end; ++r) {
        if (!IsYMergedCell(ColIndex, r)) continue;
        // The extent has to be read before the split, since the range is gone afterwards. For rows
        // 2 to 5, r becomes 5 and the walk resumes at row 6.
        const TGridRect g = FullCell(ColIndex, r);
        SplitCells(ColIndex, r);
        r = g.Bottom;
    }
}

void TZurIrovodUdav::SplitAllColumnCells()
{
    for (int c = 0; c < AllColCount(); ++c) SplitColumnCells(c);
}

void TZurIrovodUdav::RemergeColumnCells()
{
    for (int i = 0; i < FMergedColumns.Count(); ++i) {
        const int c = FMergedColumns[i];
        // The first listed column merges on its texts alone; later ones must also pass
        // RowSpanIdentical. Entries outside the grid are skipped here because MergeColumnCells
        // would raise an error for them.
        if (c >= 0 && c < AllColCount()) MergeColumnCells(c, i == 0);
    }
}

void TZurIrovodUdav::SplitRowCells(int RowIndex)
{
    if (RowIndex < 0 || RowIndex >= RowCount()) raiseInvalidRow();
    const int end = ColCount() - FixedRightCols() - 1;
    for (int c = 0; c < end; ++c) {
        if (!IsMergedCell(c, RowIndex) || CellSpan(c, RowIndex).x() < 0) continue;
        const TGridRect g = FullCell(c, RowIndex);
        SplitCells(c, RowIndex);
        // Continues right of the range just split, whose extent was read while it still existed.
        c = g.Right;
    }
}

void TZurIrovodUdav::SplitAllCells()
{
    if (MergeCount() == 0) return;
    // Base cells are collected first and split afterwards, so the walk never runs over objects
    // being changed. The set keeps one entry per range, however many of its cells are met.
    std::set<std::pair<int, int>> bases;
    ForEachObject(0, RowCount() - 1, [&](int c, int r, TCellObject*) {
        if (IsMergedCell(c, r)) {
            const QPoint b = BaseCell(c, r);
            bases.insert({b.x(), b.y()});
        }
    });
    for (const auto& [c, r] : bases) SplitCells(c, r);
}

// ---------------------------------------------------------------------------------------------------------
// Column order

int TZurIrovodUdav::ColumnAtPosition(int ACol)
{
    // The order is recorded on first use. A position outside the recorded list is returned
    // unchanged.
    if (FColumnOrder.Count() == 0) SetColumnOrder();
    if (ACol < 0 || ACol >= FColumnOrder.Count()) return ACol;
    int c = FColumnOrder[ACol];
    // Recorded entries do not count the group column, so those at or beyond it move up by one:
    // with group column 1, entry 0 stays 0 and entry 1 becomes 2.
    if (sorting.FGroupColumn != -1 && c >= sorting.FGroupColumn) ++c;
    return c;
}

void TZurIrovodUdav::ResetColumnOrder()
{
    // Hidden columns come back first, so that the passes below can reach every column by its
    // displayed position.
    UnHideColumnsAll();
    if (FColumnOrder.Count() == 0) {
        SetColumnOrder();
        return;
    }
    // A list that is not a permutation (written by hand, or recorded before columns were added) could make
    // the passes go on for ever: at most one pass per column.
    for (int pass = 0; pass <= ColCount(); ++pass) {
        bool moved = false;
        for (int i = 0; i < std::min(ColCount(), FColumnOrder.Count()); ++i) {
            const int entry = FColumnOrder[i];
            // Moving left is enough, because a permutation that is out of order has some entry
            // smaller than its position. Order 2, 0, 1 becomes 0, 2, 1 and then 0, 1, 2. This
            // relies on MoveColumn moving the entries of FColumnOrder along with the columns.
            if (entry >= 0 && entry < i) {
                MoveColumn(i, entry);
                moved = true;
            }
        }
        if (!moved) break;
    }
}

int TZurIrovodUdav::ColumnByHeader(const QString& AValue)
{
    if (TotalRowCount() == 0) return -1;
    // The comparison is exact and case-sensitive. With duplicate headers the lowest column index
    // wins, and -1 means no match.
    for (int c = 0; c < AllColCount(); ++c)
        if (GetCellsEx(c, 0) == AValue) return c;
    return -1;
}
