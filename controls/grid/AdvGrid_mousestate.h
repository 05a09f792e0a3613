// Mouse and hint state of the grid control: cursor numbers, hint placement and the area's fields.
#pragma once

#include "controls/grid_edit/GridTransEdit.h"
#include "platform/EditCtrls.h"
#include "platform/GridCellStore.h"
#include "platform/Graphics.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <vector>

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

// ---- Mouse press and release state ----
// What a left press opened and its release (or the next move) closes: sizing of fixed columns and rows, a
// pressed fixed cell or cell button, the selection resize drag, a held HTML button, disjunct flags and the
// sort bookkeeping of a header click. Indexes are displayed unless a name says real.
struct TGridPressState {
    bool FDoOnClick = false;
    bool FMouseKeepDown = false;
    bool FSpinUpClick = false;
    bool FSpinDnClick = false;
    // The selection resize drag and the selection when it began.
    bool FMouseResize = false;
    TGridRect FDropSelection{-1, -1, -1, -1};
    int FMoveRowInd = -1;
    bool FSelectionClick = false;
    TPoint FPushedCellButton{-1, -1};
    TRect FPushedFixedCell;
    bool FFixedCellPushed = false;
    // The cell the press may size is the scrolling area's sizing bookkeeping (Colclicked, Rowclicked).
    int Clickposx = -1;
    int Clickposy = -1;
    int Clickposdx = 0;
    int Clickposdy = 0;
    // Set by the move step when the pointer is within 2 pixels of a fixed column's right (row's bottom) edge.
    bool FSizingFixed = false;
    bool FSizingFixedR = false;
    int FSizingFixedCol = -1;
    int FSizingFixedRow = -1;
    int FSizeFixedX = 0;
    int FSizeFixedY = 0;
    int FMouseSelectStart = -1;
    bool FDeselectState = false;
    bool FCtrlDown = false;
    TPoint FCtrlXY{-1, -1};
    int FOldTopRow = 0;
    int FOldKeepLeftCol = 0;
    // A left button is down on the grid (the move step then leaves the hover zones alone).
    bool FLeftDown = false;
    // Release bookkeeping.
    bool ColSizeFlg = false;
    bool FDblClk = false;
    bool FURLEdit = false;
    // The fixed cell being edited (displayed column and row) and its two editors (children of the grid).
    int FFixedColEdit = -1;
    int FFixedRowEdit = -1;
    int FFixedEditRealCol = -1;
    QPointer<TGridTransEdit> EditTrans;
    QPointer<TGridTransCombo> ComboTrans;
};
// ---- end of mouse press and release state ----
