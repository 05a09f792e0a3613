// State of the key and button steps the grid layers on the base grid's own.
#pragma once

#include "platform/Graphics.h"
#include "platform/GridCellStore.h"

struct TGridInputState {
    // The current cell when the last key went down, before the base step moved it.
    TPoint FLastKeyCell{-1, -1};
    // True only while the base press step runs inside the grid's press step.
    bool FEditStart = false;
    // The selection when the last button went down: a release that leaves it changed reports it.
    TGridRect FPressSelection{-1, -1, -1, -1};
};
