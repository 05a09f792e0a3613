// Cell control state of the grid control.
#pragma once

#include "controls/foundation/AdvObj_lists.h"

// The cell controls' state: the controls placed on cells and how many cells hold one.
struct TGridCellControlState {
    TControlList FControlList;
    int FCellControlCount = 0;
};
