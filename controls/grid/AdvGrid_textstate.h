// The cell text area's state: the text switches that have no other home, the hover and blink state the HTML
// text is painted with, and the laid-out HTML texts kept between paints.
#pragma once

#include "controls/foundation/AsgHTMLE.h"
#include "platform/Graphics.h"
#include "platform/Types.h"

#include <memory>

class THTMLLayoutCache;

struct TGridTextState {
    bool FEnhTextSize = false;
    bool FURLUnderlineOnHover = false;
    bool FXYOffsetTopLeftOnly = false;
    // Set by the mouse code: the cell whose link is hovered, and whether Ctrl is down over it.
    TPoint FHoverHTMLCell{-1, -1};
    bool FCtrlDown = false;
    // Phase of blinking HTML text, flipped by the grid timer.
    bool FBlinkOn = true;
    // The vertical DrawText flag of the last plain text drawn.
    unsigned FCurrentVAFlag = 0;
    // Made at the first HTML paint. Shared only so that its type stays out of the grid's header: the
    // renderer's store is no part of the grid's face.
    std::shared_ptr<THTMLLayoutCache> FLayoutCache;
    // Scratch bitmap whose canvas measures texts outside painting.
    std::unique_ptr<TBitmap> FMeasure;
};
