// Row and column move state of the grid control.
#pragma once

// The moves area's state: whether a move takes the displayed sizes with it, and the flag that keeps a
// synchronised grid from repeating a move back.
struct TGridMoveState {
    bool FEnhRowColMove = true;
    bool FSyncedMove = false;  // set while another grid repeats its move on this one
    bool FColMoveFlg = false;  // an enhanced move happened; the left button release clears it
};
