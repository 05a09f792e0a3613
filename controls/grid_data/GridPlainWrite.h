// Writing texts straight into the cell store for the grid's bulk writers (text paste, the grid text file):
// where writing a cell through the grid's cell path would only store the text, a bulk writer stores it with
// one call, without the per-cell steps that do nothing for that cell (property lookups, the merged-range
// and check-box tests, the copies of the text on the way).
//
// Invariant: Plain() answers true only for cells whose write through the grid's cell path (SetCells, and
// PasteCellText without undo) stores the text and asks for a repaint, nothing else. That holds for the grid class
// itself (a descendant may override any step), for a cell without an object (a merged cell's part writes its
// base cell, a cell with properties may be a check box, read-only or a node), outside column 0 of a grid with
// row check boxes, and below the last row (a hidden last row is refreshed by the full path). Every other cell
// goes through the grid.
#pragma once

#include "controls/grid/AdvGrid.h"

#include <typeinfo>

class TPlainCellWriter {
public:
    // Decides once for one bulk write; a cell is still tested on its own, as the events fired between the
    // writes may change the grid.
    explicit TPlainCellWriter(TZurIrovodUdav& G) : g_(G), on_(typeid(G) == typeid(TZurIrovodUdav)) {}
    bool On() const { return on_; }
    // Whether the cell (real column, displayed row) is written plainly.
    bool Plain(int RealCol, int Row) const
    {
        if (!on_ || RealCol < 0 || Row < 0 || Row + 1 >= g_.RowCount()) return false;
        if (RealCol == 0 && g_.MouseActions().HotmailRowSelect()) return false;
        return !g_.Store().HasObjects() || !g_.Store().Objects(RealCol, Row);
    }
    // IsEditable of a plain cell: no properties to ask, so only the editing switches and the two hooks.
    bool Editable(int RealCol, int Row) const
    {
        if (!g_.Options().Contains(Grids::goEditing) && !g_.MouseActions().RangeSelectAndEdit() && !g_.EditDisable())
            return false;
        bool canEdit = true;
        if (RealCol < g_.ColCount() + g_.NumHiddenColumns()) g_.DoCanEditCell(RealCol, Row, canEdit);
        bool fixed = false;
        g_.DoIsFixedCell(g_.RealColIndex(RealCol), Row, fixed);
        return canEdit && !fixed;
    }
    // Stores the text of a plain cell (real column, displayed row).
    void Write(int RealCol, int Row, const QString& Value) const { g_.SetGridCell(RealCol, Row, Value); }

private:
    TZurIrovodUdav& g_;
    bool on_;
};
