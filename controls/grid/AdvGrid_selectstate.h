// Selection state of the grid control: the disjunct cell list and the selection area's fields.
#pragma once

#include "platform/Graphics.h"
#include "platform/StringGrid.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

enum TMouseSelectMode : std::uint8_t { msNormal, msColumn, msRow, msAll, msURL, msResize };

// Cells of a disjunct cell selection, each at most once, in the order they were added. The key is the full
// column and row pair, so no two cells share one. The list may instead stand for a rectangle's cells (column
// by column, row by row within a column) without listing them: counting and indexing such a view is O(1),
// and it is written out only when a single cell is added to or removed from it.
class TSelectedCellList {
public:
    static std::uint64_t Key(int ACol, int ARow)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ARow)) << 32) |
               static_cast<std::uint32_t>(ACol);
    }
    // Saturates at the largest int for a rectangle wider than that.
    int Count() const;
    std::int64_t Count64() const { return FView ? viewArea() : static_cast<std::int64_t>(FIndex.size()); }
    bool Contains(int ACol, int ARow) const;
    // False when the cell was listed already.
    bool Add(int ACol, int ARow);
    // False when the cell was not listed.
    bool Remove(int ACol, int ARow);
    void Clear();
    // The list becomes the cells of R (ordered, inclusive); an empty R leaves it empty.
    void SetRect(const TGridRect& R);
    // Whether the list stands for a rectangle (SetRect) rather than listing its cells.
    bool IsView() const { return FView; }
    // The Index-th cell (x = column, y = row); an index outside the list raises the list's index error.
    TPoint At(int Index);
    // The listed cells in order (x = column, y = row).
    std::vector<TPoint> Cells() const;
    // Re-keys every cell through Map (TPoint -> TPoint), keeping the order; a cell mapped to a column or
    // row below 0 (its line was removed) leaves the list. A rectangle view is cleared instead: it is
    // refilled from Selection at the next count read, where listing it would cost a write per cell.
    template <class Map>
    void Remap(Map&& M)
    {
        if (Count64() == 0) return;
        if (FView) {
            Clear();
            return;
        }
        const std::vector<TPoint> old = Cells();
        Clear();
        for (const TPoint& p : old)
            if (const TPoint q = M(p); q.X >= 0 && q.Y >= 0) Add(q.X, q.Y);
    }

private:
    std::int64_t viewArea() const
    {
        return static_cast<std::int64_t>(FRect.Right - FRect.Left + 1) * (FRect.Bottom - FRect.Top + 1);
    }
    // Writes a rectangle view out as listed cells.
    void materialise();
    // Drops the tombstones, so positions in FOrder are indexes again.
    void compact();

    std::vector<std::uint64_t> FOrder;  // removed entries are tombstoned, compacted when they dominate
    std::unordered_map<std::uint64_t, std::size_t> FIndex;
    std::size_t FTombstones = 0;
    bool FView = false;
    TGridRect FRect;
    static constexpr std::uint64_t Tombstone = ~std::uint64_t{0};
};

// Rows of a disjunct row selection, each at most once, in the order they were selected. Flat: the order in
// one list (removed entries are -1, compacted when they make up half of it) and each row's place in an
// open-addressed table, so clearing or rebuilding it frees two arrays, never a node per row.
class TSelectedRowList {
public:
    int Count() const { return static_cast<int>(FCount); }
    bool Contains(int ARow) const { return find(ARow) != npos; }
    // False when the row was listed already (or is negative).
    bool Add(int ARow);
    // False when the row was not listed.
    bool Remove(int ARow);
    // Forgets every row and frees the storage.
    void Clear();
    // The listed rows in order.
    std::vector<int> Rows() const;
    // The Index-th listed row, -1 outside the list.
    int At(int Index)
    {
        if (Index < 0 || Index >= Count()) return -1;
        if (FOrder.size() != FCount) rebuild(Rows());
        return FOrder[static_cast<std::size_t>(Index)];
    }
    // Re-keys every row through Map (a result below 0 drops it), keeping the order; a row mapped onto one
    // already kept is dropped.
    template <class Map>
    void Remap(Map&& M)
    {
        if (FCount == 0) return;
        std::vector<int> order;
        order.reserve(FCount);
        for (int r : FOrder)
            if (r >= 0)
                if (const int m = M(r); m >= 0) order.push_back(m);
        rebuild(std::move(order));
    }

private:
    struct Slot {
        int row = -1;  // -1: free
        std::uint32_t pos = 0;
    };
    static constexpr std::size_t npos = ~std::size_t{0};
    std::size_t home(int ARow) const
    {
        return static_cast<std::size_t>((static_cast<std::uint32_t>(ARow) * 0x9E3779B9u) >> FShift);
    }
    // The slot holding ARow, or npos.
    std::size_t find(int ARow) const;
    void insert(int ARow, std::uint32_t Pos);
    void reserveFor(std::size_t N);
    // Takes Order (distinct rows not guaranteed) as the new list.
    void rebuild(std::vector<int> Order);

    std::vector<int> FOrder;
    std::vector<Slot> FSlots;  // a power of two, at most half full
    std::size_t FCount = 0;
    int FShift = 32;
};

// The selection area's state: the row and column flags grown on demand, the disjunct selections, the
// hidden selection and the mouse's selection mode.
struct TGridSelectionState {
    std::vector<std::uint8_t> FRowSelect;
    std::vector<std::uint8_t> FColSelect;
    std::vector<std::uint8_t> FModifiedRows;
    std::vector<std::uint8_t> FEnabledRows;  // 1 = disabled
    bool FUseEnabledRows = false;
    bool FSelChange = false;
    bool FSelHidden = false;
    TGridRect FOldSelection;
    TSelectedCellList FSelectedCells;
    TSelectedRowList FSelectedRows;
    int FModifiedCount = 0;
    TMouseSelectMode FMouseSelectMode = msNormal;
    int FMouseSelectStart = -1;
    int FOldSelRow = -1;
    int FLastReportedRow = -1;  // the row OnRowUpdate last reported
};
