// Cell graphic painting state of the grid control: the image list image cells draw from and the hot button.
#pragma once

#include "platform/Graphics.h"
#include "platform/ImageList.h"

// The painter's per-cell state (AdvGrid_paintcontext.h).
struct TCellPaintContext;

struct TGridCellGraphicState {
    TImageList FGridImages;
    // The button cell under the mouse (displayed column, row); (-1, -1) for none.
    TPoint FHotButtonCell{-1, -1};
};
