// State of the grid's cell painter and window chrome: the fixed-cell press state the mouse code keeps for the
// header painter, the sizing lines on show, the focus frame and the design-time panel.
#pragma once

#include "platform/Graphics.h"

#include <QPointer>
#include <QWidget>

#include <vector>

// Painter and chrome area's state.
struct TGridChromeState {
    // The grid draws its own 3-D edges while not Flat.
    bool FCtl3D = true;
    bool FNoImageAndText = false;
    // Mouse code: the mouse is pressed on the hover fixed cell, the displayed column being moved (-1 none),
    // the fixed drop-down button pressed.
    bool FMouseDownMove = false;
    int FMoveColInd = -1;
    bool FFixedDropDownDown = false;
    // Exclusive-or sizing lines now on show (drawing one again removes it).
    std::vector<int> FColSizingLines;
    std::vector<int> FRowSizingLines;
    // Design-time panel: the column-number option and the item last under the mouse (-1 none).
    bool FShowColumnNumbers = false;
    int FDesignHit = -1;
    // The cell rectangle the focus frame was last built for (client coordinates).
    TRect FFocusFrameRect;
};
