// Mouse and hint state of the grid control: cursor numbers, hint placement and the area's fields.
#pragma once

#include "platform/Graphics.h"

#include <cstdint>

enum THintShowLargeTextPos : std::uint8_t { hpCell, hpCursor };

// Cursor numbers of the class library (0 and below are the screen's own cursors).
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crNo = -18;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// The mouse and hint area's state: the cursor, the last click and the hint placement.
struct TGridMouseState {
    TCursor FCursor = crDefault;
    TCursor FOldCursor = crDefault;
    int FClickCol = -1;
    int FClickRow = -1;
    THintShowLargeTextPos FHintShowLargeTextPos = hpCell;
    bool FAnchorHint = false;
    bool FUseInternalHintClass = true;
    bool FHintShowCells = false;
    bool FHintShowLargeText = false;
    bool FHTMLHint = false;
    // The cell the last hint was built for.
    TPoint FLastHintPos{-1, -1};
};
