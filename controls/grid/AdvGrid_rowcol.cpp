// Row and column edits of the grid: removing, inserting, swapping and merging rows and columns, the
// removals of selected, unselected, checked and duplicate rows, and the update bracket.
//
// Invariants:
// - Every full row removal, of one row or of a hundred thousand, goes through removeRowSet: one pass over the
//   cell store (TBaseGrid::DeleteRowList) and one over each per-row list (flags, selected rows, selected
//   cells, cell controls), so its cost is O(rows + removed) however the removed rows are scattered. The
//   multi-row removals first decide which rows go (on the grid as it stands, with a hash for duplicates),
//   then remove them at once and report the changes one row at a time, as the row-by-row removal would,
//   unless nobody can see those reports (no handler, no footer calculation, no descendant's own steps).
// - Where the removed rows hold no objects and nobody hears the reports, the work per removed row is a few
//   word operations on flat arrays (no allocation, no hash node, no call), so removing 100,000 rows stays
//   within a small factor of removing one; the removed rows' texts are freed later (DefersFreeing).
// - Flags kept by displayed row (modified, enabled, row select) lose the entries of the removed displayed
//   rows; row-select flags kept by real row (RowSelectPersistent) those of the removed real rows. Hidden
//   rows are never removed by a removal of displayed rows; they keep their place among their neighbours.
// - Cell controls are listed by (real column, real row): an entry of a removed row is dropped and its
//   control hidden; the others follow their rows and columns.
// - The light removal keeps more in place: RemoveRowsEx moves texts and objects only (heights stay, only
//   row-select flags lose entries).
// - An insertion moves hidden rows down with their neighbours and leaves the row-select flags on their
//   indexes.
#include "controls/foundation/AdvUtil_text.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"
#include "controls/grid_edit/AdvCGrid.h"
#include "platform/SysUtils.h"

#include <QHash>
#include <QWidget>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <typeinfo>
#include <vector>

namespace {

// Brackets an edit with BeginUpdate / EndUpdate, also when the edit raises.
class TUpdateBracket {
public:
    explicit TUpdateBracket(TZurIrovodUdav& Grid) : g(Grid) { g.BeginUpdate(); }
    ~TUpdateBracket() { g.EndUpdate(); }
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
    TZurIrovodUdav& g;
};

// Set bits of X (no library call: the build targets no particular processor).
int popcount64(std::uint64_t X)
{
    X = X - ((X >> 1) & 0x5555555555555555ULL);
    X = (X & 0x3333333333333333ULL) + ((X >> 2) & 0x3333333333333333ULL);
    X = (X + (X >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((X * 0x0101010101010101ULL) >> 56);
}

// A sorted list of distinct indexes, asked in O(1) whether it holds an index and how many it holds below
// one: a bit per index up to the largest, with the count before each word.
class TIndexSet {
public:
    explicit TIndexSet(const std::vector<int>& Sorted) : total(static_cast<int>(Sorted.size()))
    {
        if (Sorted.empty()) return;
        const std::size_t words = static_cast<std::size_t>(Sorted.back()) / 64 + 1;
        bits.assign(words, 0);
        for (int i : Sorted) bits[static_cast<std::size_t>(i) >> 6] |= std::uint64_t{1} << (i & 63);
        before.resize(words);
        int n = 0;
        for (std::size_t w = 0; w < words; ++w) {
            before[w] = n;
            n += popcount64(bits[w]);
        }
    }
    bool contains(int I) const
    {
        const auto w = static_cast<std::size_t>(I) >> 6;
        return I >= 0 && w < bits.size() && ((bits[w] >> (I & 63)) & 1u);
    }
    int below(int I) const
    {
        if (I <= 0) return 0;
        const auto w = static_cast<std::size_t>(I) >> 6;
        if (w >= bits.size()) return total;
        return before[w] + popcount64(bits[w] & ((std::uint64_t{1} << (I & 63)) - 1));
    }
    // The index I moves to once the listed ones are gone, or -1 when it is listed.
    int after(int I) const { return contains(I) ? -1 : I - below(I); }

private:
    int total;
    std::vector<std::uint64_t> bits;
    std::vector<int> before;
};

bool isListed(const std::vector<int>& List, int I)
{
    return std::binary_search(List.begin(), List.end(), I);
}

// The listed indexes (ascending) below I.
int listedBelow(const std::vector<int>& List, int I)
{
    return static_cast<int>(std::lower_bound(List.begin(), List.end(), I) - List.begin());
}

// The texts seen so far, for finding duplicates: open addressing over the texts' hashes in one flat table
// (a node per text would cost an allocation and a cache miss each).
class TSeenTexts {
public:
    explicit TSeenTexts(int Expected)
    {
        std::size_t cap = 16;
        while (cap < static_cast<std::size_t>(std::max(Expected, 0)) * 2) cap <<= 1;
        table.assign(cap, Slot{});
        texts.reserve(static_cast<std::size_t>(std::max(Expected, 0)));
    }
    // True when Text was seen before; otherwise it is remembered.
    bool seenBefore(QString Text)
    {
        if (texts.size() * 2 >= table.size()) grow();
        const std::size_t h = qHash(Text);
        for (std::size_t i = h & (table.size() - 1);; i = (i + 1) & (table.size() - 1)) {
            Slot& s = table[i];
            if (s.text == 0) {
                texts.push_back(std::move(Text));
                s = Slot{h, static_cast<std::uint32_t>(texts.size())};
                return false;
            }
            if (s.hash == h && texts[s.text - 1] == Text) return true;
        }
    }

private:
    struct Slot {
        std::size_t hash = 0;
        std::uint32_t text = 0;  // 1-based index into texts; 0 = free
    };
    void grow()
    {
        std::vector<Slot> old(table.size() * 2);
        old.swap(table);
        for (const Slot& s : old) {
            if (s.text == 0) continue;
            std::size_t i = s.hash & (table.size() - 1);
            while (table[i].text != 0) i = (i + 1) & (table.size() - 1);
            table[i] = s;
        }
    }
    std::vector<Slot> table;
    std::vector<QString> texts;
};

// Takes the entries at the listed indexes (ascending) out of a list that grows on demand (absent entries
// are 0) in one pass; returns how many of them were set.
int eraseEntries(std::vector<std::uint8_t>& V, const std::vector<int>& At)
{
    auto it = std::lower_bound(At.begin(), At.end(), 0);
    if (it == At.end() || *it >= static_cast<int>(V.size())) return 0;
    int set = 0;
    auto w = static_cast<std::size_t>(*it);
    for (std::size_t i = w; i < V.size(); ++i) {
        if (it != At.end() && static_cast<std::size_t>(*it) == i) {
            set += V[i] ? 1 : 0;
            ++it;
            continue;
        }
        V[w++] = V[i];
    }
    V.resize(w);
    return set;
}

// N unset entries at At (when the list reaches that far).
void insertEntries(std::vector<std::uint8_t>& V, int At, int N)
{
    if (At >= 0 && At < static_cast<int>(V.size())) V.insert(V.begin() + At, static_cast<std::size_t>(N), 0);
}

// The same for the cell controls; a dropped entry's control is hidden (never freed). Returns how many went.
int remapControls(TControlList& List, const std::function<TPoint(int X, int Y)>& Map)
{
    if (List.Count() == 0) return 0;
    TControlList kept;
    int dropped = 0;
    for (int i = 0; i < List.Count(); ++i) {
        const TControlItem* item = List.Items(i);
        const TPoint p = Map(item->X(), item->Y());
        if (p.X < 0 || p.Y < 0) {
            if (QWidget* w = item->Control()) w->setVisible(false);
            ++dropped;
            continue;
        }
        kept.AddControl(p.X, p.Y, item->Control());
    }
    List = std::move(kept);
    return dropped;
}

// Whether the change reports of a removal can be seen: a handler listens, the footer row is recalculated on
// every change, or a descendant answers the change steps itself (the grid and the column grid answer them
// with the grid's own, which do nothing else).
bool changeReportsSeen(TZurIrovodUdav& G)
{
    if (G.OnCellsChanged) return true;
    TFloatingFooter& f = G.FloatingFooter();
    if (f.Visible() && f.FooterStyle() == fsFixedLastRow && f.EnableCalculation()) return true;
    const std::type_info& t = typeid(G);
    return t != typeid(TZurIrovodUdav) && t != typeid(TAdvColumnGrid);
}

std::vector<int> consecutive(int From, int Count)
{
    std::vector<int> v(static_cast<std::size_t>(Count));
    std::iota(v.begin(), v.end(), From);
    return v;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Update bracket

void TZurIrovodUdav::BeginUpdate()
{
    if (lifecycle.FUpdateCount++ == 0) setUpdatesEnabled(false);
}

void TZurIrovodUdav::EndUpdate()
{
    // At a count of 0 drawing is still switched back on: ResetUpdate may have cleared the count of an open
    // section.
    if (lifecycle.FUpdateCount > 0) --lifecycle.FUpdateCount;
    if (lifecycle.FUpdateCount > 0 || lifecycle.FDestroying) return;
    selection.FSelChange = false;
    setUpdatesEnabled(true);
    Invalidate();
    UpdateScrollBarAlways(false);
}

// ---------------------------------------------------------------------------------------------------------
// The one pass behind every row removal and insertion

void TZurIrovodUdav::removeRowSet(const std::vector<int>& Rows)
{
    if (Rows.empty()) return;
    if (NodeCount() > 0) nodeRowsRemoved(Rows);
    // Without hidden rows the real rows are the displayed ones.
    std::vector<int> mapped;
    if (NumHiddenRows() > 0) {
        mapped.reserve(Rows.size());
        for (int d : Rows) mapped.push_back(RealRowIndex(d));
    }
    const std::vector<int>& reals = NumHiddenRows() > 0 ? mapped : Rows;
    const bool persistent = FMouseActions.RowSelectPersistent();
    // The index sets only for the lists that hold something to re-key.
    std::optional<TIndexSet> shownSet;
    std::optional<TIndexSet> realSet;
    const auto shown = [&]() -> const TIndexSet& { return shownSet ? *shownSet : shownSet.emplace(Rows); };
    const auto real = [&]() -> const TIndexSet& { return realSet ? *realSet : realSet.emplace(reals); };

    selection.FModifiedCount -= eraseEntries(selection.FModifiedRows, Rows);
    eraseEntries(selection.FEnabledRows, Rows);
    eraseEntries(selection.FRowSelect, persistent ? reals : Rows);
    if (selection.FSelectedRows.Count() > 0) {
        const TIndexSet& selKeys = persistent ? real() : shown();
        selection.FSelectedRows.Remap([&](int r) { return selKeys.after(r); });
    }
    if (selection.FSelectedCells.Count() > 0)
        selection.FSelectedCells.Remap([&](TPoint p) { return TPoint{p.X, shown().after(p.Y)}; });
    if (cellControls.FControlList.Count() > 0) {
        const int dropped =
            remapControls(cellControls.FControlList, [&](int X, int Y) { return TPoint{X, real().after(Y)}; });
        cellControls.FCellControlCount = std::max(cellControls.FCellControlCount - dropped, 0);
    }

    TBaseGrid::DeleteRowList(Rows);
    FNormalRowCount = RowCount();
}

void TZurIrovodUdav::insertRowSet(int RowIndex, int RCount, bool UpdateCellControls)
{
    const int oldRows = RowCount();
    // Hidden rows at or after the insert point move down with their neighbours (a contracted node's rows
    // stay under their node); the row-select flags stay on their indexes.
    const int at = RowIndex < oldRows ? RealRowIndex(RowIndex) : TotalRowCount();
    insertEntries(selection.FModifiedRows, RowIndex, RCount);
    insertEntries(selection.FEnabledRows, RowIndex, RCount);
    selection.FSelectedCells.Remap([&](TPoint p) { return TPoint{p.X, p.Y >= RowIndex ? p.Y + RCount : p.Y}; });
    // Without UpdateCellControls the caller places the controls itself.
    if (UpdateCellControls)
        remapControls(cellControls.FControlList, [&](int X, int Y) { return TPoint{X, Y >= at ? Y + RCount : Y}; });
    TBaseGrid::InsertRows(RowIndex, RCount);
    // The floating footer's row stays last: the rows above it move down over it, and the new last row
    // comes empty with the default height.
    if (FFloatingFooter.Visible() && RowIndex < oldRows) {
        const int last = RowCount() - 1;
        ClearCells(TGridRect{0, last, StorageColCount() - 1, last});
        SetRowHeights(last, DefaultRowHeight());
    }
    FNormalRowCount = RowCount();
    dims.FMaxRowCount = std::max(dims.FMaxRowCount, RowCount());
}

void TZurIrovodUdav::placeCurrentRow(int SavedRow, int SavedTop, bool RestoreRow)
{
    const int dataEnd = RowCount() - FixedFooters();
    if (SavedRow < dataEnd) {
        if (RestoreRow && Row() != SavedRow) TBaseGrid::SetRow(SavedRow);
        SetTopRowEx(SavedTop);
        return;
    }
    if (FixedRows() < dataEnd)
        TBaseGrid::SetRow(dataEnd - 1);
    else
        HideSelection();
    selection.FSelHidden = false;
}

// ---------------------------------------------------------------------------------------------------------
// Removing and inserting rows

void TZurIrovodUdav::RemoveRows(int RowIndex, int RCount)
{
    if (RowIndex < 0 || RowIndex >= RowCount() || RCount <= 0) return;
    RCount = std::min(RCount, RowCount() - RowIndex);
    const int savedRow = Row();
    const int savedTop = TopRow();
    {
        TUpdateBracket bracket(*this);
        removeRowSet(consecutive(RowIndex, RCount));
        dims.FMaxRowCount = std::max(dims.FMaxRowCount - RCount, 0);
        placeCurrentRow(savedRow, savedTop, !FMouseActions.DisjunctRowSelect());
    }
    DoCellsChanged(TGridRect{0, RowIndex, ColCount() - 1, RowIndex + RCount});
    // Scrolled so that the rows left fill the view.
    const int lastTop = RowCount() + FixedRows() - VisibleRowCount() - 2;
    if (TopRow() >= lastTop && RowCount() - VisibleRowCount() - 1 > 0) SetTopRowEx(lastTop);
    if (cellControls.FControlList.Count() > 0) CellControlsUpdate(false);
}

void TZurIrovodUdav::RemoveRowsEx(int RowIndex, int RCount)
{
    if (RowIndex < 0 || RowIndex >= RowCount() || RCount <= 0) return;
    RCount = std::min(RCount, RowCount() - RowIndex);
    const int savedRow = Row();
    const int savedTop = TopRow();
    {
        TUpdateBracket bracket(*this);
        // The light removal: texts and objects move up, the heights stay with the displayed places, and of
        // the lists beside the rows only the row-select flags lose the removed entries.
        std::vector<int> heights;
        for (int d = RowIndex; d < RowCount(); ++d) heights.push_back(RowHeights(d));
        const std::vector<int> rows = consecutive(RowIndex, RCount);
        if (NodeCount() > 0) nodeRowsRemoved(rows);
        if (FMouseActions.DisjunctRowSelect()) {
            eraseEntries(selection.FRowSelect, rows);
            const TIndexSet gone(rows);
            selection.FSelectedRows.Remap([&](int r) { return gone.after(r); });
        }
        TBaseGrid::DeleteRowList(rows);
        FNormalRowCount = RowCount();
        dims.FMaxRowCount = std::max(dims.FMaxRowCount - RCount, 0);
        for (int d = RowIndex; d < RowCount(); ++d) SetRowHeights(d, heights[static_cast<std::size_t>(d - RowIndex)]);
        if (savedRow < RowCount()) {
            if (Row() != savedRow) TBaseGrid::SetRow(savedRow);
            SetTopRowEx(savedTop);
        } else if (FixedRows() < RowCount()) {
            TBaseGrid::SetRow(FixedRows());
            SetTopRowEx(FixedRows());
        }
    }
    DoCellsChanged(TGridRect{0, RowIndex, ColCount() - 1, RowIndex + RCount});
}

void TZurIrovodUdav::DeleteRows(int ARow, int RCount)
{
    // The rows' properties go with them, hidden columns included.
    DeleteRowRange(ARow, RCount, true);
}

void TZurIrovodUdav::DeleteRowRange(int ARow, int RCount, bool Delete)
{
    if (ARow < 0 || ARow >= RowCount() || RCount <= 0) return;
    if (!Delete) {
        // Rows kept out of the display are hidden rows here; HideRows keeps their cells and controls.
        HideRows(RealRowIndex(ARow), RealRowIndex(std::min(ARow + RCount, RowCount()) - 1));
        return;
    }
    // Rows past the last one cannot be deleted: the ones there are go, then the error is raised.
    const bool pastEnd = RCount > RowCount() - ARow;
    RCount = std::min(RCount, RowCount() - ARow);
    const int savedRow = Row();
    const int savedTop = TopRow();
    {
        TUpdateBracket bracket(*this);
        if (NodeCount() > 0 && Row() < RowCount()) TBaseGrid::SetCol(FixedCols());
        removeRowSet(consecutive(ARow, RCount));
        placeCurrentRow(savedRow, savedTop, true);
    }
    DoCellsChanged(TGridRect{0, ARow, ColCount() - 1, ARow + RCount});
    if (TopRow() >= RowCount() - 1) SetTopRowEx(RowCount() - 1);
    if (cellControls.FControlList.Count() > 0) CellControlsUpdate(false);
    if (pastEnd) raiseInvalidRow();
}

void TZurIrovodUdav::InsertRows(int RowIndex, int RCount, bool UpdateCellControls)
{
    InsertRowRange(RowIndex, RCount, UpdateCellControls);
}

void TZurIrovodUdav::InsertRowRange(int RowIndex, int RCount, bool UpdateCellControls)
{
    if (RowIndex < 0 || RowIndex > RowCount()) raiseInvalidRow();
    if (RCount <= 0) return;
    if (selection.FSelHidden || Col() >= ColCount() || Row() >= RowCount()) UnHideSelection();
    insertRowSet(RowIndex, RCount, UpdateCellControls);
    if (UpdateCellControls && cellControls.FControlList.Count() > 0) CellControlsUpdate(false);
    if (!lifecycle.FDestroying) DoCellsChanged(TGridRect{0, RowIndex, ColCount() - 1, RowIndex + RCount});
}

void TZurIrovodUdav::AddRow()
{
    if (FFloatingFooter.Visible()) {
        InsertRows(RowCount() - 1, 1, true);
        if (FFloatingFooter.FooterStyle() == fsFixedLastRow) ClearRows(RowCount() - 2, 1);
        return;
    }
    InsertRows(RowCount(), 1, true);
    ClearRows(RowCount() - 1, 1);
}

// ---------------------------------------------------------------------------------------------------------
// Removing many rows at once

std::vector<int> TZurIrovodUdav::rowsBySelection(bool Selected)
{
    std::vector<int> rows;
    const int first = FixedRows();
    const int end = RowCount() - FixedFooters();
    if (first >= end) return rows;
    if (!FMouseActions.DisjunctRowSelect()) {
        const TGridRect s = Selection();
        for (int d = first; d < end; ++d)
            if ((d >= s.Top && d <= s.Bottom) == Selected) rows.push_back(d);
        return rows;
    }
    const auto& flags = selection.FRowSelect;
    // The listed selected rows are about as many as the set flags (fixed rows are flagged, never listed).
    if (Selected) rows.reserve(static_cast<std::size_t>(selection.FSelectedRows.Count()));
    const auto flagged = [&](int i) { return i < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(i)]; };
    if (!FMouseActions.RowSelectPersistent()) {
        if (Selected) {
            // Eight flags (0 or 1) at a time: words without a set flag are passed over at once.
            const std::uint8_t* base = flags.data();
            const std::size_t limit = std::min(flags.size(), static_cast<std::size_t>(end));
            std::size_t i = static_cast<std::size_t>(first);
            for (; i < limit && (i & 7) != 0; ++i)
                if (base[i]) rows.push_back(static_cast<int>(i));
            for (; i + 8 <= limit; i += 8) {
                std::uint64_t w = 0;
                std::memcpy(&w, base + i, 8);
                for (w &= 0x0101010101010101ULL; w != 0; w &= w - 1)
                    rows.push_back(static_cast<int>(i) + std::countr_zero(w) / 8);
            }
            for (; i < limit; ++i)
                if (base[i]) rows.push_back(static_cast<int>(i));
            return rows;
        }
        for (int d = first; d < end; ++d)
            if (!flagged(d)) rows.push_back(d);
        return rows;
    }
    // Flags of real rows: the shown rows in order, walked once.
    const int storage = TotalRowCount();
    int d = 0;
    for (int r = NextShownRow(0); r < storage && d < end; r = NextShownRow(r + 1), ++d)
        if (d >= first && flagged(r) == Selected) rows.push_back(d);
    return rows;
}

void TZurIrovodUdav::RemoveSelectedRows()
{
    const std::vector<int> rows = rowsBySelection(true);
    const int savedRow = Row();
    const int savedTop = TopRow();
    {
        TUpdateBracket bracket(*this);
        // Every row-select flag goes at the end anyway: gone first, there are none for the removal to carry
        // (the bracket repaints the whole grid).
        if (FMouseActions.DisjunctRowSelect()) clearRowSelectFlags();
        removeRowSet(rows);
        if (!rows.empty()) placeCurrentRow(savedRow, savedTop, true);
    }
    // As removing them from the bottom up, one row at a time (where anyone can tell).
    if (changeReportsSeen(*this))
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) DoCellsChanged(TGridRect{0, *it, ColCount() - 1, *it + 1});
    if (!rows.empty() && TopRow() >= RowCount() - 1) SetTopRowEx(RowCount() - 1);
    if (!rows.empty() && cellControls.FControlList.Count() > 0) CellControlsUpdate(false);
}

void TZurIrovodUdav::RemoveUnSelectedRows()
{
    const std::vector<int> rows = rowsBySelection(false);
    const int savedRow = Row();
    const int savedTop = TopRow();
    {
        TUpdateBracket bracket(*this);
        removeRowSet(rows);
        if (!rows.empty()) placeCurrentRow(savedRow, savedTop, true);
    }
    if (changeReportsSeen(*this))
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) DoCellsChanged(TGridRect{0, *it, ColCount() - 1, *it + 1});
    if (!rows.empty() && TopRow() >= RowCount() - 1) SetTopRowEx(RowCount() - 1);
    if (!rows.empty() && cellControls.FControlList.Count() > 0) CellControlsUpdate(false);
    if (FMouseActions.RowSelectPersistent())
        SelectRows(FixedRows(), RowCount() - FixedRows());
    else
        ClearRowSelect();
}

void TZurIrovodUdav::clearRowSelectFlags()
{
    std::vector<std::uint8_t>().swap(selection.FRowSelect);
    selection.FSelectedRows.Clear();
}

bool TZurIrovodUdav::rowIsChecked(int ACol, int ARow)
{
    // The check-box state is read by real row.
    return IsChecked(ACol, RealRowIndex(ARow));
}

void TZurIrovodUdav::RemoveCheckedRows(int CheckBoxColumn, bool RemoveChecked)
{
    if (CheckBoxColumn < 0 || CheckBoxColumn >= AllColCount()) raiseInvalidColumn();
    std::vector<int> rows;
    for (int d = FixedRows(); d < RowCount() - FixedFooters(); ++d)
        if (rowIsChecked(CheckBoxColumn, d) == RemoveChecked) rows.push_back(d);
    const int savedRow = Row();
    const int savedTop = TopRow();
    {
        TUpdateBracket bracket(*this);
        removeRowSet(rows);
        dims.FMaxRowCount = std::max(dims.FMaxRowCount - static_cast<int>(rows.size()), 0);
        if (!rows.empty()) placeCurrentRow(savedRow, savedTop, !FMouseActions.DisjunctRowSelect());
    }
    if (changeReportsSeen(*this))
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) DoCellsChanged(TGridRect{0, *it, ColCount() - 1, *it + 1});
    const int lastTop = RowCount() + FixedRows() - VisibleRowCount() - 2;
    if (!rows.empty() && TopRow() >= lastTop && RowCount() - VisibleRowCount() - 1 > 0) SetTopRowEx(lastTop);
    if (!rows.empty() && cellControls.FControlList.Count() > 0) CellControlsUpdate(false);
}

QString TZurIrovodUdav::textAfterRemovals(int ACol, int ARow, const std::vector<int>& Removed, int NormalRows)
{
    // The cell as Cells would read it once the rows before it are gone: a merged range has lost those rows
    // too, so its base is its first row still there, and the display hooks see the row's index by then.
    int bx = ACol;
    int by = ARow;
    if (MergeCount() > 0 && IsMergedCell(ACol, ARow)) {
        const TGridRect g = FullCell(ACol, ARow);
        bx = g.Left;
        by = g.Top;
        while (by < ARow && isListed(Removed, by)) ++by;
    }
    QString Value = TStringGrid::Cells(bx, by);
    // Every removed row lies above the row asked; only a merged range's base may lie among them.
    const int row = by == ARow ? by - static_cast<int>(Removed.size()) : by - listedBelow(Removed, by);
    if (row < NormalRows) {
        DoGetDisplText(bx, row, Value);
        if (OnGetDisplWideText) {
            QString wide = DecodeWideCellText(Value);
            DoGetDisplWideText(bx, row, wide);
            Value = EncodeWideCellText(wide);
        }
    }
    return Value;
}

void TZurIrovodUdav::RemoveDuplicates(int ACol, bool DoCase)
{
    if (ACol < 0 || ACol >= ColCount()) raiseInvalidColumn();
    const int col = RealColIndex(ACol);
    const int end = RowCount() - FixedFooters();
    std::vector<int> rows;
    TSeenTexts seen(end - FixedRows());
    for (int d = FixedRows(); d < end; ++d) {
        // Until the first removal the hooks see the rows as FNormalRowCount says, then as the row count does.
        const int normal = rows.empty() ? FNormalRowCount : RowCount() - static_cast<int>(rows.size());
        QString text = textAfterRemovals(col, d, rows, normal);
        if (seen.seenBefore(DoCase ? std::move(text) : text.toUpper())) rows.push_back(d);
    }
    const int savedRow = Row();
    const int savedTop = TopRow();
    {
        TUpdateBracket bracket(*this);
        removeRowSet(rows);
        if (!rows.empty()) placeCurrentRow(savedRow, savedTop, true);
    }
    // Each duplicate was removed where it stood once the ones above it were gone.
    if (changeReportsSeen(*this))
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int at = rows[i] - static_cast<int>(i);
            DoCellsChanged(TGridRect{0, at, ColCount() - 1, at + 1});
        }
    if (!rows.empty() && TopRow() >= RowCount() - 1) SetTopRowEx(RowCount() - 1);
    if (!rows.empty() && cellControls.FControlList.Count() > 0) CellControlsUpdate(false);
}

namespace {

// The row-select flag of displayed row d as GetRowSelect answers it: the flag list with DisjunctRowSelect
// (the real row's flag with RowSelectPersistent), else the selection rectangle.
bool rowSelectFlagOf(TZurIrovodUdav& G, int d)
{
    TMouseActions& m = G.MouseActions();
    if (!m.DisjunctRowSelect()) return G.GetRowSelect(d);
    return G.GetRowSelect(m.RowSelectPersistent() ? G.RealRowIndex(d) : d);
}

}  // namespace

void TZurIrovodUdav::HideSelectedRows()
{
    // Decided first, then hidden: hiding moves the displayed rows after it. The footer rows are looked at
    // too.
    std::vector<int> rows;
    for (int d = FixedRows(); d < RowCount(); ++d)
        if (rowSelectFlagOf(*this, d)) rows.push_back(d);
    TUpdateBracket bracket(*this);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int r = RealRowIndex(*it);
        HideRows(r, r);
    }
}

void TZurIrovodUdav::HideUnSelectedRows()
{
    std::vector<int> rows;
    for (int d = FixedRows(); d < RowCount(); ++d)
        if (!rowSelectFlagOf(*this, d)) rows.push_back(RealRowIndex(d));
    TUpdateBracket bracket(*this);
    for (int r : rows) HideRows(r, r);
}

// ---------------------------------------------------------------------------------------------------------
// Swapping rows

void TZurIrovodUdav::SwapRows(int ARow1, int ARow2)
{
    if (ARow1 < 0 || ARow1 >= RowCount() || ARow2 < 0 || ARow2 >= RowCount()) raiseInvalidRow();
    if (ARow1 == ARow2) return;
    const int r1 = RealRowIndex(ARow1);
    const int r2 = RealRowIndex(ARow2);
    const auto swapped = [](int i, int a, int b) { return i == a ? b : i == b ? a : i; };
    // Cells, objects and heights change places, and the controls and selected cells go with their rows; the
    // flags kept by row index stay where they are.
    TBaseGrid::SwapRows(ARow1, ARow2);
    selection.FSelectedCells.Remap([&](TPoint p) { return TPoint{p.X, swapped(p.Y, ARow1, ARow2)}; });
    remapControls(cellControls.FControlList, [&](int X, int Y) { return TPoint{X, swapped(Y, r1, r2)}; });
    if (cellControls.FControlList.Count() > 0) CellControlsUpdate(false);
}

// ---------------------------------------------------------------------------------------------------------
// Columns

void TZurIrovodUdav::columnsRemoved(int ColIndex, int CCount, const std::vector<int>& DisplCols)
{
    // The sort column, the column-select flags and the column order keep their numbers.
    const int last = ColIndex + CCount - 1;
    const auto realAfter = [&](int c) { return c < ColIndex ? c : c > last ? c - CCount : -1; };
    selection.FSelectedCells.Remap([&](TPoint p) {
        return TPoint{isListed(DisplCols, p.X) ? -1 : p.X - listedBelow(DisplCols, p.X), p.Y};
    });
    const int dropped = remapControls(cellControls.FControlList, [&](int X, int Y) { return TPoint{realAfter(X), Y}; });
    cellControls.FCellControlCount = std::max(cellControls.FCellControlCount - dropped, 0);
}

void TZurIrovodUdav::columnsInserted(int ColIndex, int CCount)
{
    const int displAt = RealToDisplCol(ColIndex);
    selection.FSelectedCells.Remap([&](TPoint p) { return TPoint{p.X >= displAt ? p.X + CCount : p.X, p.Y}; });
    remapControls(cellControls.FControlList, [&](int X, int Y) { return TPoint{X >= ColIndex ? X + CCount : X, Y}; });
}

void TZurIrovodUdav::RemoveCols(int ColIndex, int CCount)
{
    if (CCount <= 0) return;
    // A column outside the grid is the caller's error; a count reaching past the last column is cut.
    if (ColIndex < 0 || ColIndex >= AllColCount()) raiseInvalidColumn();
    CCount = std::min(CCount, AllColCount() - ColIndex);
    std::vector<int> displ;
    for (int c = ColIndex; c < ColIndex + CCount; ++c)
        if (!IsHiddenColumn(c)) displ.push_back(RealToDisplCol(c));
    TBaseGrid::DeleteCols(ColIndex, CCount);
    columnsRemoved(ColIndex, CCount, displ);
    if (cellControls.FControlList.Count() > 0) CellControlsUpdate(false);
    DoCellsChanged(TGridRect{ColIndex, 0, ColIndex + CCount, RowCount() - 1});
}

void TZurIrovodUdav::InsertCols(int ColIndex, int CCount)
{
    if (ColIndex < 0 || ColIndex > AllColCount()) raiseInvalidColumn();
    if (CCount <= 0) return;
    TBaseGrid::InsertCols(ColIndex, CCount);
    columnsInserted(ColIndex, CCount);
    if (cellControls.FControlList.Count() > 0) CellControlsUpdate(false);
}

void TZurIrovodUdav::AddColumn()
{
    InsertCols(ColCount(), 1);
}

void TZurIrovodUdav::RemoveSelectedCols()
{
    std::vector<int> cols;
    if (FMouseActions.DisjunctColSelect()) {
        for (int c = ColCount() - 1; c >= FixedCols(); --c)
            if (GetColSelect(c)) cols.push_back(c);
    } else {
        const TGridRect s = Selection();
        for (int c = std::min(s.Right, ColCount() - 1); c >= std::max(s.Left, 0); --c) cols.push_back(c);
    }
    // From the right, each displayed column by its real index, so hidden columns between them stay.
    for (int c : cols) RemoveCols(RealColIndex(c), 1);
    if (FMouseActions.DisjunctColSelect()) ClearColSelect();
}

void TZurIrovodUdav::RemoveUnSelectedCols()
{
    std::vector<int> cols;
    if (FMouseActions.DisjunctColSelect()) {
        for (int c = ColCount() - 1; c >= FixedCols(); --c)
            if (!GetColSelect(c)) cols.push_back(c);
    } else {
        const TGridRect s = Selection();
        for (int c = ColCount() - 1; c >= FixedCols(); --c)
            if (c < s.Left || c > s.Right) cols.push_back(c);
    }
    for (int c : cols) RemoveCols(RealColIndex(c), 1);
    ClearColSelect();
}

void TZurIrovodUdav::MergeCols(int ColIndex1, int ColIndex2, const QString& Separator)
{
    if (ColIndex1 < 0 || ColIndex1 >= AllColCount() || ColIndex2 < 0 || ColIndex2 >= AllColCount())
        raiseInvalidColumn();
    if (ColIndex1 == ColIndex2) return;
    for (int r = FixedRows(); r < RowCount(); ++r)
        SetCellEx(ColIndex1, r, platform::Trim(GetCellEx(ColIndex1, r) + Separator + GetCellEx(ColIndex2, r)));
    RemoveCols(ColIndex2, 1);
}

void TZurIrovodUdav::SwapColumns(int ACol1, int ACol2)
{
    if (ACol1 < 0 || ACol1 >= AllColCount() || ACol2 < 0 || ACol2 >= AllColCount()) raiseInvalidColumn();
    if (ACol1 == ACol2) return;
    TBaseGrid::SwapCols(ACol1, ACol2);
    const int sort = FSortSettings.Column();
    if (sort == ACol1 || sort == ACol2) FSortSettings.SetColumn(sort == ACol1 ? ACol2 : ACol1);
    remapControls(cellControls.FControlList,
                  [&](int X, int Y) { return TPoint{X == ACol1 ? ACol2 : X == ACol2 ? ACol1 : X, Y}; });
    if (cellControls.FControlList.Count() > 0) CellControlsUpdate(false);
}
