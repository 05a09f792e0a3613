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
// column and row pair, so no two cells share one.
class TSelectedCellList {
public:
    static std::uint64_t Key(int ACol, int ARow)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ARow)) << 32) |
               static_cast<std::uint32_t>(ACol);
    }
    int Count() const { return static_cast<int>(FIndex.size()); }
    bool Contains(int ACol, int ARow) const { return FIndex.count(Key(ACol, ARow)) != 0; }
    // False when the cell was listed already.
    bool Add(int ACol, int ARow);
    // False when the cell was not listed.
    bool Remove(int ACol, int ARow);
    void Clear();
    // The listed cells in order (x = column, y = row).
    std::vector<TPoint> Cells() const;

private:
    std::vector<std::uint64_t> FOrder;  // removed entries are tombstoned, compacted when they dominate
    std::unordered_map<std::uint64_t, std::size_t> FIndex;
    std::size_t FTombstones = 0;
    static constexpr std::uint64_t Tombstone = ~std::uint64_t{0};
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
    std::vector<int> FSelectedRowOrder;  // removed entries are -1 until compacted
    std::unordered_map<int, std::size_t> FSelectedRowPos;
    int FModifiedCount = 0;
    TMouseSelectMode FMouseSelectMode = msNormal;
    int FMouseSelectStart = -1;
    int FOldSelRow = -1;
    int FLastReportedRow = -1;  // the row OnRowUpdate last reported
};
