// Selection lists and row flags: disjunct row and column selection, the selected-row and selected-cell lists,
// the modified and enabled flags per row, range selection, and repainting cells, rows, columns and rectangles.
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"

#include "platform/ClassErrors.h"

#include <algorithm>
#include <limits>

namespace {
// Rows beyond this never exist (the cell store's own limit), so no flag list grows past it.
constexpr int RowFlagLimit = TStringGrid::MaxRowCount;

// Reads a flag list without growing it. An index below 0 or past the end reads as not set, so
// callers need no range check of their own.
template <class V>
bool flagAt(const V& v, int i)
{
    return i >= 0 && i < static_cast<int>(v.size()) && v[static_cast<std::size_t>(i)] != 0;
}

// Grows the list with zeros up to count entries and leaves a longer list alone, so existing flags
// keep their values. Callers pass index + 1 before they write that index.
template <class V>
void growTo(V& v, int count)
{
    if (static_cast<int>(v.size()) < count) v.resize(static_cast<std::size_t>(count), 0);
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The selected-cell list

int TSelectedCellList::Count() const
{
    return static_cast<int>(std::min<std::int64_t>(Count64(), std::numeric_limits<int>::max()));
}

bool TSelectedCellList::Contains(int ACol, int ARow) const
{
    // A view is answered from its inclusive bounds alone, because FIndex is empty while the list
    // stands for a rectangle.
    if (FView) return ACol >= FRect.Left && ACol <= FRect.Right && ARow >= FRect.Top && ARow <= FRect.Bottom;
    return FIndex.count(Key(ACol, ARow)) != 0;
}

void TSelectedCellList::SetRect(const TGridRect& R)
{
    // Read per index in loops: the same rectangle again must not clear (and walk) the tables each time.
    if (FView && FRect == R) return;
    // Drops listed cells and any earlier view before the empty check, so an empty R ends as an
    // empty list rather than keeping the old cells.
    Clear();
    if (R.Left > R.Right || R.Top > R.Bottom) return;
    FView = true;
    FRect = R;
}

// Turns a view into listed cells, column by column and downwards within each column. This is the
// order At computes for a view, so a cell's index is the same before and after. SetRect has
// already emptied both tables, so they start from nothing.
void TSelectedCellList::materialise()
{
    if (!FView) return;
    const TGridRect r = FRect;
    FView = false;
    FOrder.reserve(static_cast<std::size_t>(viewArea()));
    FIndex.reserve(static_cast<std::size_t>(viewArea()));
    for (int c = r.Left; c <= r.Right; ++c)
        for (int row = r.Top; row <= r.Bottom; ++row) {
            // The key's position is taken before the push, so it is the place the next line fills.
            // Swapping the two lines would make every position one too high.
            FIndex.emplace(Key(c, row), FOrder.size());
            FOrder.push_back(Key(c, row));
        }
}

// Squeezes the removed entries out of FOrder and gives each surviving key its new position in
// FIndex. The order of the survivors does not change.
void TSelectedCellList::compact()
{
    if (FTombstones == 0) return;
    std::vector<std::uint64_t> kept;
    kept.reserve(FIndex.size());
    for (std::uint64_t k : FOrder)
        if (k != Tombstone) {
            FIndex[k] = kept.size();
            kept.push_back(k);
        }
    FOrder.swap(kept);
    FTombstones = 0;
}

bool TSelectedCellList::Add(int ACol, int ARow)
{
    // Tested before materialise, so adding a cell the rectangle already covers leaves the view
    // unexpanded.
    if (Contains(ACol, ARow)) return false;
    materialise();
    // Column and row must not both be -1: that pair's key has all bits set, which is the value
    // FOrder uses to mark a removed entry.
    const std::uint64_t k = Key(ACol, ARow);
    FIndex.emplace(k, FOrder.size());
    FOrder.push_back(k);
    return true;
}

bool TSelectedCellList::Remove(int ACol, int ARow)
{
    if (!Contains(ACol, ARow)) return false;
    materialise();
    auto it = FIndex.find(Key(ACol, ARow));
    // Only marks the place, since erasing it would shift every later position stored in FIndex.
    // The iterator is still needed here, so the erase comes after.
    FOrder[it->second] = Tombstone;
    FIndex.erase(it);
    // Compact once removed entries make up half of the order list.
    if (++FTombstones * 2 > FOrder.size()) compact();
    return true;
}

void TSelectedCellList::Clear()
{
    FOrder.clear();
    FIndex.clear();
    FTombstones = 0;
    FView = false;
}

// Maps an index to a cell. Not const, because a listed selection may have to be compacted first.
TPoint TSelectedCellList::At(int Index)
{
    if (Index < 0 || Index >= Count64()) throw platform::EListError(Index);
    if (FView) {
        const int h = FRect.Bottom - FRect.Top + 1;
        // Cells run down a column before moving right. With Left 2, Top 5 and Bottom 7, h is 3,
        // and index 4 gives column 2 + 4 / 3 = 3 and row 5 + 4 % 3 = 6.
        return TPoint{FRect.Left + Index / h, FRect.Top + Index % h};
    }
    // With removed entries gone, a position in FOrder equals the index the caller counts by.
    compact();
    const std::uint64_t k = FOrder[static_cast<std::size_t>(Index)];
    // Undoes Key: the low 32 bits are the column, the high 32 bits the row.
    return TPoint{static_cast<int>(static_cast<std::uint32_t>(k)), static_cast<int>(static_cast<std::uint32_t>(k >> 32))};
}

// Copies the cells in the order At gives them, but skips removed entries instead of compacting, so
// it can stay const.
std::vector<TPoint> TSelectedCellList::Cells() const
{
    std::vector<TPoint> out;
    if (FView) {
        out.reserve(static_cast<std::size_t>(viewArea()));
        for (int c = FRect.Left; c <= FRect.Right; ++c)
            for (int r = FRect.Top; r <= FRect.Bottom; ++r) out.push_back(TPoint{c, r});
        return out;
    }
    out.reserve(FIndex.size());
    for (std::uint64_t k : FOrder)
        if (k != Tombstone)
            out.push_back(TPoint{static_cast<int>(static_cast<std::uint32_t>(k)),
                                 static_cast<int>(static_cast<std::uint32_t>(k >> 32))});
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// The selected-row list

std::size_t TSelectedRowList::find(int ARow) const
{
    // An empty list may have no slots at all, and its FShift of 32 is not a valid shift for home,
    // so this test must come before both are used.
    if (FCount == 0 || ARow < 0) return npos;
    const std::size_t mask = FSlots.size() - 1;
    // Linear probing that wraps through the mask. It ends at the row or at the first free slot,
    // and a free slot exists because the table is at most half full.
    for (std::size_t i = home(ARow);; i = (i + 1) & mask) {
        if (FSlots[i].row == ARow) return i;
        if (FSlots[i].row < 0) return npos;
    }
}

// Places a row in the first free slot from its home onwards. The caller must have made room with
// reserveFor and checked that the row is not there yet, as neither is tested here.
void TSelectedRowList::insert(int ARow, std::uint32_t Pos)
{
    const std::size_t mask = FSlots.size() - 1;
    std::size_t i = home(ARow);
    while (FSlots[i].row >= 0) i = (i + 1) & mask;
    FSlots[i] = Slot{ARow, Pos};
}

// Keeps the table at least twice as large as the number of rows. It only grows the table; Clear is
// what frees it.
void TSelectedRowList::reserveFor(std::size_t N)
{
    if (N * 2 <= FSlots.size()) return;
    std::size_t cap = 16;
    // The shift stays at 32 minus the number of index bits: 16 slots need 4 bits, hence 28. For N
    // = 9 the loop runs once and gives 32 slots and a shift of 27.
    int shift = 28;
    while (cap < N * 2) {
        cap <<= 1;
        --shift;
    }
    std::vector<Slot> old(cap);
    old.swap(FSlots);
    // Must be set before the rows are put back, because insert finds each home through FShift. The
    // stored positions stay valid, as FOrder is not touched.
    FShift = shift;
    for (const Slot& s : old)
        if (s.row >= 0) insert(s.row, s.pos);
}

bool TSelectedRowList::Add(int ARow)
{
    if (ARow < 0 || find(ARow) != npos) return false;
    reserveFor(FCount + 1);
    // The position is the length of FOrder, not FCount, because removed entries still take up
    // places there.
    insert(ARow, static_cast<std::uint32_t>(FOrder.size()));
    FOrder.push_back(ARow);
    ++FCount;
    return true;
}

bool TSelectedRowList::Remove(int ARow)
{
    std::size_t i = find(ARow);
    if (i == npos) return false;
    // Marks the place in the order list while slot i still holds the row; the deletion below may
    // overwrite that slot.
    FOrder[FSlots[i].pos] = -1;
    --FCount;
    // Backward-shift deletion: entries after the hole that may move into it do, so no probe chain breaks.
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t j = (i + 1) & mask; FSlots[j].row >= 0; j = (j + 1) & mask) {
        // Example with 16 slots, hole i = 3 and an entry at j = 5: with home 2 the distances are 3
        // and 2, so it moves to 3. With home 4 they are 1 and 2, so it stays, since a probe
        // starting at 4 would miss it at 3.
        const std::size_t h = home(FSlots[j].row);
        // j's entry may fill the hole at i when its home does not lie in (i, j] cyclically.
        if (((j - h) & mask) >= ((j - i) & mask)) {
            FSlots[i] = FSlots[j];
            i = j;
        }
    }
    // Frees the last hole, which is where the final moved entry came from, or the removed row's
    // own slot if nothing moved.
    FSlots[i] = Slot{};
    // With four places this first holds at the third removal, when one row is left (2 < 4). The
    // slots are already consistent here, so find can locate each remaining row and store its new
    // position.
    if (FCount * 2 < FOrder.size()) {
        std::vector<int> kept;
        kept.reserve(FCount);
        for (int r : FOrder)
            if (r >= 0) {
                FSlots[find(r)].pos = static_cast<std::uint32_t>(kept.size());
                kept.push_back(r);
            }
        FOrder.swap(kept);
    }
    return true;
}

void TSelectedRowList::Clear()
{
    // Swapping with an empty vector releases the memory, which clear() would not do.
    std::vector<int>().swap(FOrder);
    std::vector<Slot>().swap(FSlots);
    FCount = 0;
    FShift = 32;
}

std::vector<int> TSelectedRowList::Rows() const
{
    std::vector<int> out;
    out.reserve(FCount);
    for (int r : FOrder)
        if (r >= 0) out.push_back(r);
    return out;
}

// Replaces the whole list and keeps the first of any repeated rows: 5, 7, 5, 9 becomes 5, 7, 9.
// Rows must be 0 or above, as find reports a negative row as absent.
void TSelectedRowList::rebuild(std::vector<int> Order)
{
    Clear();
    // Sized for the full input, duplicates included, so the table does not have to grow during the
    // loop.
    reserveFor(Order.size());
    std::size_t w = 0;
    for (int r : Order)
        if (find(r) == npos) {
            insert(r, static_cast<std::uint32_t>(w));
            // Writing into the vector being read is fine because w cannot run ahead of the element
            // under the loop.
            Order[w++] = r;
            ++FCount;
        }
    Order.resize(w);
    FOrder = std::move(Order);
}

// ---------------------------------------------------------------------------------------------------------
// Row and column flags

int TZurIrovodUdav::rowSelectIndex(int ARow)
{
    return FMouseActions.RowSelectPersistent() ? RealRowIndex(ARow) : ARow;
}

// Keeps the ordered row list in step with a flag change. A fixed row can carry a flag but does not
// enter the list; removal has no such test.
void TZurIrovodUdav::noteSelectedRow(int ARow, bool Selected)
{
    if (!Selected) {
        selection.FSelectedRows.Remove(ARow);
        return;
    }
    if (ARow >= FixedRows()) selection.FSelectedRows.Add(ARow);
}

std::vector<int> TZurIrovodUdav::SelectedRows() const
{
    return selection.FSelectedRows.Rows();
}

bool TZurIrovodUdav::GetRowSelect(int ARow)
{
    // A read grows the flag list to the row, so a later write of the same state is no change; a negative
    // row (possible with RowSelectPersistent) has no flag.
    const int limit = RowCount() + NumHiddenRows();
    if ((ARow < 0 || ARow >= limit) && !FMouseActions.RowSelectPersistent()) raiseInvalidRowNumber(ARow);
    if (FMouseActions.DisjunctRowSelect()) {
        // Reading past RowFlagLimit does not grow the list; flagAt then simply answers false.
        if (ARow >= 0 && ARow < RowFlagLimit) growTo(selection.FRowSelect, ARow + 1);
        return flagAt(selection.FRowSelect, ARow);
    }
    const TGridRect s = Selection();
    // Takes the smaller and larger of the two ends, so a selection whose Top lies below its Bottom
    // still matches.
    return ARow >= std::min(s.Top, s.Bottom) && ARow <= std::max(s.Top, s.Bottom);
}

// Sets one row's flag, asking OnRowDisjunctSelect first when the state would change or the row has
// no flag yet. A refusal leaves flag and list untouched. OnRowDisjunctSelected follows each call
// that was not refused, even when the flag already had the value.
void TZurIrovodUdav::SetRowSelect(int ARow, bool Value)
{
    if (ARow < 0 || ARow >= RowFlagLimit) raiseInvalidRow();
    if (ARow >= RowCount() + NumHiddenRows() && RowCount() > FixedRows()) raiseInvalidRow();
    bool Allow = true;
    if (ARow >= static_cast<int>(selection.FRowSelect.size()) || flagAt(selection.FRowSelect, ARow) != Value)
        if (OnRowDisjunctSelect) OnRowDisjunctSelect(this, ARow, Value, Allow);
    if (!Allow) return;
    growTo(selection.FRowSelect, ARow + 1);
    std::uint8_t& flag = selection.FRowSelect[static_cast<std::size_t>(ARow)];
    if (Value) {
        if (flag != 1) RepaintRow(ARow);
        flag = 1;
    } else {
        if (flag != 0) RepaintRow(ARow);
        flag = 0;
    }
    // Runs for an unchanged flag too; the list ignores a row it already holds and the removal of
    // one it does not.
    noteSelectedRow(ARow, Value);
    if (OnRowDisjunctSelected) OnRowDisjunctSelected(this, ARow);
}

bool TZurIrovodUdav::GetColSelect(int ACol)
{
    if (ACol < 0 || ACol >= ColCount()) raiseInvalidColumn();
    growTo(selection.FColSelect, ACol + 1);
    return selection.FColSelect[static_cast<std::size_t>(ACol)] != 0;
}

void TZurIrovodUdav::SetColSelect(int ACol, bool Value)
{
    if (ACol < 0 || ACol >= ColCount()) raiseInvalidColumn();
    growTo(selection.FColSelect, ACol + 1);
    std::uint8_t& flag = selection.FColSelect[static_cast<std::size_t>(ACol)];
    const std::uint8_t v = Value ? 1 : 0;
    if (flag == v) return;
    flag = v;
    RepaintCol(ACol);
}

// ---------------------------------------------------------------------------------------------------------
// Range operations

void TZurIrovodUdav::SelectRows(int RowIndex, int RCount)
{
    if (RowIndex < 0) raiseInvalidRow();
    // Cuts the count at the last row: with 10 rows, RowIndex 8 and RCount 5 leave 2. A start past
    // the end gives zero or less and selects nothing.
    RCount = std::min(RCount, RowCount() - RowIndex);
    if (RCount > 0) {
        if (!FMouseActions.DisjunctRowSelect()) {
            SetSelection(TGridRect{FixedCols(), RowIndex, ColCount() - 1, RowIndex + RCount - 1});
        } else {
            // Adds to the rows already selected; earlier flags are not cleared.
            for (int r = RowIndex; r < RowIndex + RCount; ++r) {
                const int idx = rowSelectIndex(r);
                if (idx < RowCount()) SetRowSelect(idx, true);
            }
        }
        if (!FRowIndicator.Empty()) RepaintCol(0);
    }
    selection.FSelChange = false;
}

void TZurIrovodUdav::UnSelectRows(int RowIndex, int RCount)
{
    if (FMouseActions.DisjunctRowSelect()) {
        for (int r = std::max(RowIndex, 0); r < RowIndex + RCount && r < RowCount(); ++r) {
            const int idx = rowSelectIndex(r);
            if (idx < 0 || idx >= RowCount() || !flagAt(selection.FRowSelect, idx)) continue;
            // Writes the flag directly rather than through SetRowSelect, so neither row selection
            // event fires. The list and the repaint therefore have to be handled here.
            selection.FRowSelect[static_cast<std::size_t>(idx)] = 0;
            noteSelectedRow(idx, false);
            RepaintRow(idx);
        }
    }
    selection.FSelChange = false;
}

void TZurIrovodUdav::SelectCols(int ColIndex, int CCount)
{
    if (ColIndex < 0) raiseInvalidColumn();
    // With 6 columns, ColIndex 4 and CCount 5 this is min(9, 6) - 1 = 5. A count of 0 puts last
    // before ColIndex and the method returns.
    const int last = std::min(ColIndex + CCount, ColCount()) - 1;
    if (last < ColIndex) return;
    if (!FMouseActions.DisjunctColSelect()) {
        SetSelection(TGridRect{ColIndex, FixedRows(), last, RowCount() - 1});
        return;
    }
    for (int c = ColIndex; c <= last; ++c) SetColSelect(c, true);
}

void TZurIrovodUdav::UnSelectCols(int ColIndex, int CCount)
{
    if (!FMouseActions.DisjunctColSelect()) return;
    for (int c = std::max(ColIndex, 0); c < ColIndex + CCount && c < ColCount(); ++c) SetColSelect(c, false);
}

void TZurIrovodUdav::SelectRange(int FromCol, int ToCol, int FromRow, int ToRow)
{
    SetRow(ToRow);
    SetCol(ToCol);
    // Set last, so the requested rectangle stands whatever moving the current cell did to the
    // selection.
    SetSelection(TGridRect{FromCol, FromRow, ToCol, ToRow});
}

// Clears the flags without firing the row selection events and repaints only rows that were set.
// The flag list keeps its length; the ordered list is emptied with it so the two agree.
void TZurIrovodUdav::ClearRowSelect()
{
    for (std::size_t i = 0; i < selection.FRowSelect.size(); ++i)
        if (selection.FRowSelect[i]) {
            selection.FRowSelect[i] = 0;
            RepaintRow(static_cast<int>(i));
        }
    selection.FSelectedRows.Clear();
}

void TZurIrovodUdav::ClearColSelect()
{
    for (std::size_t i = 0; i < selection.FColSelect.size(); ++i)
        if (selection.FColSelect[i]) {
            selection.FColSelect[i] = 0;
            RepaintCol(static_cast<int>(i));
        }
}

// Copies the rectangle selection into row flags. With All, rows outside it are cleared as well;
// without it they keep their flags. Each row goes through SetRowSelect, so its events fire and may
// refuse the change.
void TZurIrovodUdav::SelectionToRowSelect(bool All)
{
    TGridRect s = Selection();
    // Keeps footer rows out: with 10 rows and 2 footers, a selection down to row 9 ends at row 7.
    s.Bottom = std::min(s.Bottom, RowCount() - dims.FFixedFooters - 1);
    for (int r = FixedRows(); r < RowCount(); ++r) {
        const bool inside = r >= s.Top && r <= s.Bottom;
        if (All || inside) SetRowSelect(rowSelectIndex(r), inside);
    }
    if (NumHiddenRows() > 0) Invalidate();
}

void TZurIrovodUdav::SelectionToColSelect(bool All)
{
    const TGridRect s = Selection();
    for (int c = FixedCols(); c < ColCount(); ++c) {
        const bool inside = c >= s.Left && c <= s.Right;
        if (All || inside) SetColSelect(c, inside);
    }
}

int TZurIrovodUdav::RowSelectCount()
{
    if (FMouseActions.DisjunctRowSelect()) {
        const auto& flags = selection.FRowSelect;
        // Flags past the shown and hidden rows are left out of the count, since the list does not
        // shrink by itself.
        const int n = std::min(RowCount() + NumHiddenRows(), static_cast<int>(flags.size()));
        return static_cast<int>(std::count(flags.begin(), flags.begin() + n, std::uint8_t{1}));
    }
    const TGridRect s = Selection();
    return s.Bottom - s.Top + 1;
}

int TZurIrovodUdav::ColSelectCount()
{
    if (FMouseActions.DisjunctColSelect())
        return static_cast<int>(std::count(selection.FColSelect.begin(), selection.FColSelect.end(), std::uint8_t{1}));
    const TGridRect s = Selection();
    return s.Right - s.Left + 1;
}

// ---------------------------------------------------------------------------------------------------------
// Modified and enabled rows

bool TZurIrovodUdav::GetRowModified(int ARow) const
{
    return flagAt(selection.FModifiedRows, ARow);
}

void TZurIrovodUdav::SetRowModified(int ARow, bool Value)
{
    // The list grows to any row the grid can have.
    if (ARow < 0 || ARow >= RowFlagLimit) raiseInvalidRow();
    growTo(selection.FModifiedRows, ARow + 1);
    std::uint8_t& flag = selection.FModifiedRows[static_cast<std::size_t>(ARow)];
    // Adds the difference between new and old flag: +1 when set, -1 when cleared, 0 when
    // unchanged, so a repeated call does not count a row twice.
    selection.FModifiedCount += (Value ? 1 : 0) - flag;
    flag = Value ? 1 : 0;
    RepaintCell(0, ARow);
}

bool TZurIrovodUdav::GetRowEnabled(int ARow) const
{
    // The list stores 1 for disabled, so a row without an entry counts as enabled.
    return !flagAt(selection.FEnabledRows, ARow);
}

void TZurIrovodUdav::SetRowEnabled(int ARow, bool Value)
{
    if (ARow < 0 || ARow >= RowFlagLimit) raiseInvalidRow();
    // The current row leaves the row whatever the new value (enabling moves it too).
    if (ARow == Row())
        for (int r = FixedRows(); r < RowCount(); ++r)
            if (r != ARow && GetRowEnabled(r)) {
                SetRow(r);
                break;
            }
    selection.FUseEnabledRows = true;
    growTo(selection.FEnabledRows, ARow + 1);
    selection.FEnabledRows[static_cast<std::size_t>(ARow)] = Value ? 0 : 1;
    RepaintRow(ARow);
}

// ---------------------------------------------------------------------------------------------------------
// Cells and repainting

void TZurIrovodUdav::SwapCells(TPoint FromCell, TPoint ToCell)
{
    // Both cells are checked before anything is moved, so a bad index raises with the grid
    // unchanged.
    for (const TPoint& p : {FromCell, ToCell}) {
        if (p.X < 0 || p.X >= TotalColCount()) raiseInvalidColumn();
        if (p.Y < 0 || p.Y >= RowCount()) raiseInvalidRow();
    }
    if (FromCell == ToCell) return;
    const QString t1 = TStringGrid::Cells(FromCell.X, FromCell.Y);
    const QString t2 = TStringGrid::Cells(ToCell.X, ToCell.Y);
    // Both objects are taken into local ownership before either is put back, so storing one cannot
    // overwrite the other.
    std::unique_ptr<TCellObject> o1 = TakeObject(FromCell.X, FromCell.Y);
    std::unique_ptr<TCellObject> o2 = TakeObject(ToCell.X, ToCell.Y);
    TStringGrid::SetCells(FromCell.X, FromCell.Y, t2);
    TStringGrid::SetCells(ToCell.X, ToCell.Y, t1);
    TStringGrid::SetObjects(FromCell.X, FromCell.Y, std::move(o2));
    TStringGrid::SetObjects(ToCell.X, ToCell.Y, std::move(o1));
}

void TZurIrovodUdav::RepaintCell(int c, int r)
{
    const TRect R = CellRect(c, r);
    if (R.IsEmpty()) return;
    ++lifecycle.FRepaintRequests;
    InvalidateRect(R, true);
}

// Invalidates one strip across the row, from column 0 to the last visible column, instead of cell
// by cell. An empty rectangle for column 0 means there is nothing to repaint.
void TZurIrovodUdav::RepaintRow(int ARow)
{
    const TRect first = CellRect(0, ARow);
    if (first.IsEmpty()) return;
    const TRect last = CellRect(std::min(LeftCol() + VisibleColCount(), ColCount() - 1), ARow);
    ++lifecycle.FRepaintRequests;
    // If the last cell has no rectangle, the strip runs to the control's right edge.
    InvalidateRect(TRect{first.Left, first.Top, last.IsEmpty() ? Width() : last.Right, first.Bottom}, false);
}

// The counterpart of RepaintRow: a strip from the top visible row down to the last visible one, or
// to the control's bottom edge when that cell has no rectangle.
void TZurIrovodUdav::RepaintCol(int ACol)
{
    const TRect first = CellRect(ACol, TopRow());
    if (first.IsEmpty()) return;
    const TRect last = CellRect(ACol, std::min(TopRow() + VisibleRowCount(), RowCount() - 1));
    ++lifecycle.FRepaintRequests;
    InvalidateRect(TRect{first.Left, first.Top, first.Right, last.IsEmpty() ? Height() : last.Bottom}, false);
}

void TZurIrovodUdav::RepaintRect(const TGridRect& r)
{
    if (r.Left < 0 || r.Top < 0 || r.Right < 0 || r.Bottom < 0) return;
    const TRect tl = CellRect(r.Left, r.Top);
    const TRect br = CellRect(std::min(r.Right, VisibleColCount() + FixedCols()), r.Bottom);
    // Without both corners the area cannot be worked out, so the whole grid is invalidated. This
    // path does not add to FRepaintRequests.
    if (tl.IsEmpty() || br.IsEmpty()) {
        Invalidate();
        return;
    }
    ++lifecycle.FRepaintRequests;
    InvalidateRect(TRect{std::min(tl.Left, br.Left), std::min(tl.Top, br.Top), std::max(tl.Right, br.Right),
                         std::max(tl.Bottom, br.Bottom)},
                   true);
}

// Decides by the first active mode: cells, then rows, then columns, then the plain rectangle.
// Fixed cells are ruled out first. Unlike GetRowSelect and GetColSelect, the flag lookups here
// neither grow a list nor raise on a bad index.
bool TZurIrovodUdav::IsSelected(int ACol, int ARow)
{
    if (ACol < FixedCols() || ARow < FixedRows()) return false;
    if (FMouseActions.DisjunctCellSelect()) return selection.FSelectedCells.Contains(ACol, ARow);
    if (FMouseActions.DisjunctRowSelect()) return flagAt(selection.FRowSelect, rowSelectIndex(ARow));
    if (FMouseActions.DisjunctColSelect()) return flagAt(selection.FColSelect, ACol);
    const TGridRect s = Selection();
    return ACol >= s.Left && ACol <= s.Right && ARow >= s.Top && ARow <= s.Bottom;
}
