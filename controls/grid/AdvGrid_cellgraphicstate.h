// Cell graphic painting state of the grid control: the image list image cells draw from and the hot button.
#pragma once

#include "platform/Graphics.h"
#include "platform/ImageList.h"

// The painter's per-cell state (AdvGrid_paintcontext.h).
struct TCellPaintContext;

struct TGridCellGraphicState {
    TImageList FGridImages;
    // The list set through GridImages (none: the grid's own); forgotten when it is destroyed.
    TImageList* FGridImagesRef = nullptr;
    TImageListFreeNotification FGridImagesGone;
    TImageList& inUse() { return FGridImagesRef ? *FGridImagesRef : FGridImages; }
    const TImageList& inUse() const { return FGridImagesRef ? *FGridImagesRef : FGridImages; }
    // The button cell under the mouse (displayed column, row); (-1, -1) for none.
    TPoint FHotButtonCell{-1, -1};
};
