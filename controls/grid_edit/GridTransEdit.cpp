// The fixed-cell editors: leaving one ends its edit through the grid's fixed-cell validation.
#include "controls/grid_edit/GridTransEdit.h"

#include "controls/grid/AdvGrid.h"

bool StopFixedCellEdit(TZurIrovodUdav* Grid, QWidget* Editor)
{
    if (!Grid) {
        Editor->hide();
        return true;
    }
    return Grid->stopFixedEdit();
}
