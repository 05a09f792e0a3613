// Scrolling and column sizing: fitting the stretch column to the client width.
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"

void TZurIrovodUdav::StretchColumn(int Index)
{
    if (lifecycle.FLoading || lifecycle.FDestroying) return;
    if (Index < -1 || Index >= ColCount()) raiseStretchColumnOutOfRange();
    if (ColCount() == 0 || !FColumnSize.Stretch()) return;
    // Widths fitted to the client area also need the resize and scroll handling that keeps them fitted;
    // until that exists a stretch asked for says so rather than leaving the columns as they are.
    raiseStretchingNotAvailable();
}
