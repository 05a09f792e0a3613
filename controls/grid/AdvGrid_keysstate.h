// State of the key handling, the grid timer and the control messages.
#pragma once

// The timer's tick count and blink switch, the cursor-change flag of the mouse-move step, the fixed-edge
// sizing flags cleared with the hover highlight and the size handler's re-entry guard. The key handler's
// own state (FMoveSelection, FLastTabCol, FLastTabRow) is the editing area's.
struct TGridKeyState {
    int FTimerTicks = 0;
    bool FEnableBlink = false;
    bool Invokedchange = false;
    bool FDisableSize = false;
    bool FSizeFixed = false;
    bool FSizeFixedR = false;
    bool FNoMouseLeave = false;
};
