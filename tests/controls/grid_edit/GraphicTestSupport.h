// Shared by the cell-graphic tests: objects that count their destruction, a grid that records repaints,
// an undo component that records what it is told, and a grid that lends a data check box per column as a
// descendant grid does.
#pragma once

#include "controls/grid/AdvGrid.h"

#include <QString>

#include <vector>

// A graphic that counts how often it was freed.
class CountingGraphic : public TCellGraphic {
public:
    explicit CountingGraphic(int& Freed) : freed(Freed) {}
    ~CountingGraphic() override { ++freed; }
    int& freed;
};

class CountingList : public TStringList {
public:
    explicit CountingList(int& Freed) : freed(Freed) {}
    ~CountingList() { ++freed; }
    int& freed;
};

class CountingBitmap : public TBitmap {
public:
    explicit CountingBitmap(int& Freed) : freed(Freed) {}
    ~CountingBitmap() { ++freed; }
    int& freed;
};

struct CellAt {
    int col, row;
    bool operator==(const CellAt&) const = default;
};

// Records every repaint of a cell (displayed column, row).
class RecordingGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    void RepaintCell(int c, int r) override
    {
        repaints.push_back({c, r});
        TZurIrovodUdav::RepaintCell(c, r);
    }
    bool repainted(int c, int r) const
    {
        for (const CellAt& p : repaints)
            if (p == CellAt{c, r}) return true;
        return false;
    }
    std::vector<CellAt> repaints;
};

struct UndoEntry {
    int col, row;
    QString oldValue, newValue;
    bool operator==(const UndoEntry&) const = default;
};

class RecordingUndo : public TAdvGridUndoRedo {
public:
    void RegisterChange(int ACol, int ARow, const QString& OldValue, const QString& NewValue) override
    {
        entries.push_back({ACol, ARow, OldValue, NewValue});
    }
    std::vector<UndoEntry> entries;
};

// Lends one shared ctVirtCheckBox graphic to every inner cell of column `column` that has no graphic of
// its own, and reports those cells as ctDataCheckBox, as a grid with data check-box columns does.
class LendingGrid : public RecordingGrid {
public:
    using RecordingGrid::RecordingGrid;
    TCellGraphic* GetCellGraphic(int ACol, int ARow) override
    {
        TCellGraphic* g = RecordingGrid::GetCellGraphic(ACol, ARow);
        if (g || !lends(ACol, ARow)) return g;
        shared.SetCellType(ctVirtCheckBox);
        return &shared;
    }
    TCellType GetCellType(int ACol, int ARow) override
    {
        const TCellType t = RecordingGrid::GetCellType(ACol, ARow);
        return t == ctEmpty && lends(ACol, ARow) ? ctDataCheckBox : t;
    }
    bool lends(int ACol, int ARow) const
    {
        return ACol == column && ARow >= FixedRows() && ARow < RowCount() && ACol < TotalColCount();
    }
    int column = 2;
    int sharedFreed = 0;
    CountingGraphic shared{sharedFreed};
};
