// Window procedure state of the grid control: the thin scroll controls, the header drag button and the view
// of the last top-left change.
#pragma once

#include "controls/grid/AdvGrid_scrollcontrol.h"

#include <QCursor>
#include <QPoint>
#include <QPointer>
#include <QTimer>

struct TGridWinProcState {
    // Children of the grid (Qt ownership); made for the Metro scroll style only.
    QPointer<TScrollControl> FVertScroller;
    QPointer<TScrollControl> FHorzScroller;
    // Made on first need.
    QPointer<THeaderDragButton> FMoveButton;
    // Wheel-click panning: on, where it started (client point), the 10 ms step timer and the origin mark.
    TIntelliPan FIntelliPan = ipVertical;
    bool wheelpan = false;
    QPoint wheelpanpos;
    QPointer<QTimer> wheeltimer;
    QPointer<TPanOriginGlyph> FPanGlyph;
    // The panning direction the cursor shows (-1, 0, 1 each way).
    int FPanH = 0;
    int FPanV = 0;
    QCursor FPrevCursor;
    bool FPanHint = false;
    int FOldLeftCol = 1;
    int FOldTopRow = 1;
};
