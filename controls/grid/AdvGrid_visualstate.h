// Cell look state of the grid control: the selection-look switches, the vertical text flag and what the last
// resolved cell looked like before the selection coloured it.
#pragma once

#include "platform/Graphics.h"

struct TGridVisualState {
    bool FSelectionColorMixer = false;
    bool FSelectionRectangle = false;
    bool FSelectionResizer = false;
    // DT_TOP, DT_VCENTER or DT_BOTTOM, kept in step with VAlignment.
    unsigned FVAlignFlags = 0;
    // A plain press began a new disjunct row or column selection and the button is still down.
    bool FMouseDown = false;
    // The brush and font colours of the last resolved cell before any selection rule ran.
    TColor FUnselBrushColor = clNone;
    TColor FUnselFontColor = clNone;
};
