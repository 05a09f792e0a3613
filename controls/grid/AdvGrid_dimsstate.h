// Dimension state of the grid control.
#pragma once

#include "platform/Types.h"

// The dimensions area's state: the largest and minimum counts, the fixed footers and right columns, the
// size limits and the zoom.
struct TGridDimensionState {
    int FMaxRowCount = 0;
    int FMaxColCount = 0;
    int FFixedRowsMin = 0;
    int FFixedColsMin = 0;
    bool FFixedRowAlways = false;
    bool FFixedColAlways = false;
    int FFixedFooters = 0;
    int FFixedRightCols = 0;
    int FFixedRowHeight = 0;
    TAlignment FDefaultAlignment = taLeftJustify;
    int FMinRowHeight = 0;
    int FMaxRowHeight = 0;
    int FMinColWidth = 0;
    int FMaxColWidth = 0;
    int FZoomFactor = 0;
    bool FSizeGrowOnly = false;
    bool FFitCellsInGrid = true;
    bool FIntegralHeight = false;
    bool FSizeWithForm = false;
    bool FAutoSize = false;
    int FOldSize = -1;
};
