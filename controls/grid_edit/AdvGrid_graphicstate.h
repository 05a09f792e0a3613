// The cell-graphic area's state of the grid control: the graphic it lends for row check boxes and the
// check-box editor.
#pragma once

#include "controls/foundation/BaseGrid_undo.h"
#include "controls/grid_edit/CellGraphic.h"
#include "controls/grid_edit/GridCheckBox.h"

#include <QPointer>

#include <memory>

struct TGridGraphicState {
    // Lent for the row check boxes of MouseActions.HotmailRowSelect: prepared anew on every query, never
    // stored in a cell, so no cell operation frees it.
    TCellGraphic FCellGraphic;
    // Created with the grid; a child of it.
    std::unique_ptr<TGridCheckBox> EditCheck;
};
