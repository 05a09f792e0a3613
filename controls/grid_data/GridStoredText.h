// Reading stored texts in place for the grid's bulk readers (find, copy): where the grid shows a cell's
// stored text as it stands, a reader compares or copies it where it is stored, without a copy of its own or a
// display step per cell.
//
// Invariant: text() answers only for cells whose shown text is the stored one. That holds for the grid class
// itself (a descendant's display step may show any text) while no display event is set and no group count is
// shown, and for a cell without an object (a merged cell's part shows its base cell's text, and a cell with
// properties may be a check box or a node); every other cell gives null and is read through the grid.
#pragma once

#include "controls/grid/AdvGrid.h"

#include <optional>
#include <typeinfo>

class TStoredTextReader {
public:
    // Decides once for one bulk read; the grid's events and settings must not change during it.
    explicit TStoredTextReader(TZurIrovodUdav& G)
        : store_(G.Store()),
          on_(typeid(G) == typeid(TZurIrovodUdav) && !G.OnGetDisplText && !G.OnGetDisplWideText &&
              !(G.Grouping().ShowGroupCount() && G.HasNodeRows()))
    {
    }
    bool On() const { return on_; }
    // The stored text of a cell by real column and storage row, or none when the cell is read through the
    // grid. The view is valid until the grid changes.
    std::optional<QStringView> Text(int RealCol, int StorageRow) const
    {
        if (!on_ || store_.StorageObjects(RealCol, StorageRow)) return std::nullopt;
        return store_.StorageCellRef(RealCol, StorageRow);
    }
    const TGridCellStore& Store() const { return store_; }

private:
    const TGridCellStore& store_;
    bool on_;
};
