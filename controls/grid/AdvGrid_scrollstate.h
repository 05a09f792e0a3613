// Scrolling state of the grid control: the scroll bar vocabulary and the scrolling area's fields.
#pragma once

#include "platform/Graphics.h"
#include "platform/Types.h"

#include <cstdint>

enum TScrollType : std::uint8_t { ssNormal, ssFlat, ssEncarta, ssMetro };
enum TScrollBarAlways : std::uint8_t { saNone, saVert, saHorz, saBoth };
enum TScrollHintType : std::uint8_t { shNone, shVertical, shHorizontal, shBoth };

// The scrolling area's state: the scroll bars' look and forcing, the wheel and the remembered position.
struct TGridScrollState {
    TScrollType FScrollType = ssNormal;
    TColor FScrollColor = clNone;
    int FScrollWidth = 0;
    bool FScrollProportional = false;
    bool FScrollSynch = false;
    TScrollHintType FScrollHints = shNone;
    TScrollBarAlways FScrollBarAlways = saNone;
    bool FScrollHintShow = false;
    TPoint FRememberedScroll{1, 1};
    bool FEnableWheel = true;
    bool FIntelliZoom = true;
    int wheelmsg = 0;
    int wheelscrl = 0;
    bool FPanning = false;
    bool FScrollControls = false;
    int FPaintCount = 0;
};
