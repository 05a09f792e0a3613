// Moving displayed rows and columns with everything that belongs to them, and the column order list.
//
// The string-grid base moves the cells, properties, hidden flags, sizes and row tags of a storage line; this
// file moves what the grid keeps beside the base: selection and row flags, the cell-control list, the
// column order, the sort column and index, and the current column.
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"

#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Where index C ends up when the line at From is taken out and put in at To.
int movedIndex(int C, int From, int To)
{
    if (C == From) return To;
    if (From < To && C > From && C <= To) return C - 1;
    if (To < From && C >= To && C < From) return C + 1;
    return C;
}

// The same move over a flag list that grows on demand (absent entries are 0).
void moveFlag(std::vector<std::uint8_t>& v, int From, int To)
{
    const int lo = std::min(From, To);
    const int hi = std::max(From, To);
    if (static_cast<int>(v.size()) <= lo) return;
    if (static_cast<int>(v.size()) <= hi) v.resize(static_cast<std::size_t>(hi) + 1, 0);
    const auto b = v.begin();
    if (From < To)
        std::rotate(b + From, b + From + 1, b + To + 1);
    else
        std::rotate(b + To, b + From, b + From + 1);
}

// Re-anchors every control entry (column, real row) through Map, keeping the list's order.
void remapControls(TControlList& List, const std::function<TPoint(int X, int Y)>& Map)
{
    if (List.Count() == 0) return;
    TControlList moved;
    for (int i = 0; i < List.Count(); ++i) {
        const TControlItem* item = List.Items(i);
        const TPoint p = Map(item->X(), item->Y());
        moved.AddControl(p.X, p.Y, item->Control());
    }
    List = std::move(moved);
}

// Runs Move; with KeepSizes the displayed lines From..To get their sizes back afterwards, so the sizes stay
// where they were while the contents move.
void moveKeepingSizes(bool KeepSizes, int From, int To, const std::function<int(int)>& Size,
                      const std::function<void(int, int)>& SetSize, const std::function<void()>& Move)
{
    const int lo = std::min(From, To);
    const int hi = std::max(From, To);
    std::vector<int> sizes;
    if (KeepSizes)
        for (int d = lo; d <= hi; ++d) sizes.push_back(Size(d));
    Move();
    if (KeepSizes)
        for (int d = lo; d <= hi; ++d) SetSize(d, sizes[static_cast<std::size_t>(d - lo)]);
}

// Runs a move on the synchronised grid, which must not hand it back.
template <class F>
void repeatOn(TZurIrovodUdav& Other, bool& OtherSyncedMove, F&& Move)
{
    OtherSyncedMove = true;
    try {
        Move(Other);
    } catch (...) {
        OtherSyncedMove = false;
        throw;
    }
    OtherSyncedMove = false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Columns

void TZurIrovodUdav::MoveColumn(int FromIndex, int ToIndex)
{
    if (FromIndex < 0 || FromIndex >= ColCount() || ToIndex < 0 || ToIndex >= ColCount()) raiseInvalidColumn();
    if (FColumnOrder.Count() == 0) SetColumnOrder();
    if (FromIndex == ToIndex) return;
    HandleColumnMove(FromIndex, ToIndex);
    CellControlsUpdate(false);
}

void TZurIrovodUdav::HandleColumnMove(int FromIndex, int ToIndex)
{
    if (FromIndex < 0 || FromIndex >= ColCount() || ToIndex < 0 || ToIndex >= ColCount()) raiseInvalidColumn();
    if (FromIndex == ToIndex) return;
    const int RF = RealColIndex(FromIndex);
    const int RT = RealColIndex(ToIndex);
    // The order list has moved when the base's step reports the move (OnColumnMoved).
    if (RF < FColumnOrder.Count() && RT < FColumnOrder.Count()) {
        const int entry = FColumnOrder[RF];
        FColumnOrder.Delete(RF);
        FColumnOrder.Insert(RT, entry);
    }
    moveKeepingSizes(
        !moves.FEnhRowColMove, FromIndex, ToIndex, [this](int d) { return ColWidths(d); },
        [this](int d, int w) { SetColWidths(d, w); }, [&] { TBaseGrid::MoveColumn(RF, RT); });
    if (FSortSettings.Column() >= 0) FSortSettings.SetColumn(movedIndex(FSortSettings.Column(), RF, RT));
    if (FSortSettings.IndexShow())
        for (int i = 0; i < sorting.FSortIndexes.Count(); ++i)
            sorting.FSortIndexes.SetSortColumns(i, movedIndex(sorting.FSortIndexes.SortColumns(i), RF, RT));
    moveFlag(selection.FColSelect, FromIndex, ToIndex);
    selection.FSelectedCells.Remap([&](TPoint p) { return TPoint{movedIndex(p.X, FromIndex, ToIndex), p.Y}; });
    remapControls(cellControls.FControlList, [&](int X, int Y) { return TPoint{movedIndex(X, RF, RT), Y}; });
    // The current column and the anchor follow the move as plain indexes: nothing is asked of the
    // cell-selection step, since the cell itself stays the same.
    const TGridRect sel = Selection();
    const int anchorCol = sel.Left == Col() ? sel.Right : sel.Left;
    const int anchorRow = sel.Top == Row() ? sel.Bottom : sel.Top;
    const int col = movedIndex(Col(), FromIndex, ToIndex);
    const int anchor = movedIndex(anchorCol, FromIndex, ToIndex);
    if (col != Col() || anchor != anchorCol) SetSelection(TGridRect{anchor, anchorRow, col, Row()});
    if (FFloatingFooter.Visible()) FLink.UpdateFooter();
    if (moves.FEnhRowColMove) moves.FColMoveFlg = true;

    if (moves.FSyncedMove || !FSyncGrid.MoveColumn()) return;
    auto* other = dynamic_cast<TZurIrovodUdav*>(FSyncGrid.Grid());
    if (!other || other == this) return;
    repeatOn(*other, other->moves.FSyncedMove, [&](TZurIrovodUdav& g) { g.MoveColumn(FromIndex, ToIndex); });
}

// ---------------------------------------------------------------------------------------------------------
// Rows

void TZurIrovodUdav::moveDisplayedRow(int FromIndex, int ToIndex)
{
    // Flags kept by real row (persistent row selection) move with the storage rows in between, hidden ones
    // included; flags kept by displayed row move over the displayed rows.
    const int selFrom = rowSelectIndex(FromIndex);
    const int selTo = rowSelectIndex(ToIndex);
    const int RF = RealRowIndex(FromIndex);
    const int RT = RealRowIndex(ToIndex);
    moveKeepingSizes(
        !moves.FEnhRowColMove, FromIndex, ToIndex, [this](int d) { return RowHeights(d); },
        [this](int d, int h) { SetRowHeights(d, h); }, [&] { TBaseGrid::MoveRow(FromIndex, ToIndex); });
    moveFlag(selection.FRowSelect, selFrom, selTo);
    moveFlag(selection.FModifiedRows, FromIndex, ToIndex);
    moveFlag(selection.FEnabledRows, FromIndex, ToIndex);
    selection.FSelectedRows.Remap([&](int r) { return movedIndex(r, selFrom, selTo); });
    selection.FSelectedCells.Remap([&](TPoint p) { return TPoint{p.X, movedIndex(p.Y, FromIndex, ToIndex)}; });
    remapControls(cellControls.FControlList, [&](int X, int Y) { return TPoint{X, movedIndex(Y, RF, RT)}; });
}

void TZurIrovodUdav::MoveRow(int FromIndex, int ToIndex)
{
    if (FromIndex < 0 || FromIndex >= RowCount() || ToIndex < 0 || ToIndex >= RowCount()) raiseInvalidRow();
    if (FromIndex == ToIndex) return;
    HandleRowMove(FromIndex, ToIndex);
}

void TZurIrovodUdav::HandleRowMove(int FromIndex, int ToIndex)
{
    if (FromIndex < 0 || FromIndex >= RowCount() || ToIndex < 0 || ToIndex >= RowCount()) raiseInvalidRow();
    if (FromIndex == ToIndex) return;
    // The footer row stays last.
    if (FFloatingFooter.Visible() && FFloatingFooter.FooterStyle() == fsFixedLastRow && ToIndex == RowCount() - 1)
        return;
    moveDisplayedRow(FromIndex, ToIndex);
    if (moves.FEnhRowColMove) moves.FColMoveFlg = true;
    CellControlsUpdate(false);
    if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);

    if (moves.FSyncedMove || !FSyncGrid.MoveRow()) return;
    auto* other = dynamic_cast<TZurIrovodUdav*>(FSyncGrid.Grid());
    if (!other || other == this) return;
    repeatOn(*other, other->moves.FSyncedMove, [&](TZurIrovodUdav& g) { g.MoveRow(FromIndex, ToIndex); });
}

void TZurIrovodUdav::MoveRows(int FromIndex, int ToIndex, int Count)
{
    if (FromIndex == ToIndex || Count == 0) return;
    if (Count < 0 || FromIndex < 0 || FromIndex >= RowCount() || Count > RowCount() - FromIndex) raiseInvalidRow();
    // ToIndex names a row below the block as it stands; with the block taken out that row is Count higher.
    if (FromIndex + Count < ToIndex) ToIndex -= Count;
    if (ToIndex < 0 || ToIndex > RowCount() - Count) raiseInvalidRow();
    // One row at a time through the base's move, so that every row keeps its cells, properties, height,
    // hidden neighbours and flags; the block keeps its order.
    // The heights do not travel with the block: the rows above ToIndex keep theirs, the block's rows get the
    // default height and the rows below it take the heights of the rows Count above them.
    std::vector<int> heights;
    for (int d = 0; d < RowCount(); ++d) heights.push_back(RowHeights(d));
    if (ToIndex > FromIndex)
        for (int i = 0; i < Count; ++i) moveDisplayedRow(FromIndex, ToIndex + Count - 1);
    else
        for (int i = 0; i < Count; ++i) moveDisplayedRow(FromIndex + i, ToIndex + i);
    for (int d = std::min(FromIndex, ToIndex); d < RowCount(); ++d)
        SetRowHeights(d, d < ToIndex           ? heights[static_cast<std::size_t>(d)]
                         : d < ToIndex + Count ? DefaultRowHeight()
                                               : heights[static_cast<std::size_t>(d - Count)]);
    CellControlsUpdate(false);
}

// ---------------------------------------------------------------------------------------------------------
// Column order

void TZurIrovodUdav::SetColumnOrder()
{
    FColumnOrder.Clear();
    for (int c = 0; c < ColCount(); ++c) FColumnOrder.Insert(c, c);
}

int TZurIrovodUdav::ColumnPosition(int ACol) const
{
    if (FColumnOrder.Count() == 0) return ACol;
    int p = ACol;
    const int n = std::min(FColumnOrder.Count(), AllColCount());
    for (int i = 0; i < n; ++i)
        if (FColumnOrder[i] == ACol) {
            p = i;
            break;
        }
    // A grouped column is out of the grid, so the columns after it sit one further left.
    if (sorting.FGroupColumn != -1 && ACol >= sorting.FGroupColumn) --p;
    return p;
}

QString TZurIrovodUdav::GetOriginalCells(int ACol, int ARow)
{
    const int p = ColumnPosition(ACol);
    return GetCellEx(p == -1 ? ACol : p, ARow);
}

void TZurIrovodUdav::SetOriginalCells(int ACol, int ARow, const QString& Value)
{
    const int p = ColumnPosition(ACol);
    SetCellEx(p == -1 ? ACol : p, ARow, Value);
}
