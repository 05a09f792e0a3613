// What the mouse-leave step and the in-cell scroll bar under the mouse keep between moves.
#pragma once

#include "platform/Types.h"

#include <functional>

using TScrollCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, int ScrollPosition, int ScrollMin, int ScrollMax)>;

struct TGridMouseLeaveState {
    // The cell under the mouse at the last move ((-1, -1) outside the cells or after leaving): the anchor
    // left by leaving the grid is reported for it.
    TPoint FLastMoveCell{-1, -1};
    // The displayed cell whose scroll bar the grid's one in-cell bar stands over; -1 none.
    int FScrollCol = -1;
    int FScrollRow = -1;
    // True while the grid itself sets the bar's range and position (no scroll is reported).
    bool FScrollBarSyncing = false;
    bool FScrollBarWired = false;
};
