// Sorting the grid's rows: the entry points of the single-column and the indexed sort.
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"

void TZurIrovodUdav::QSort()
{
    if (FSortSettings.Column() < 0) return;
    raiseSortingNotAvailable();
}

void TZurIrovodUdav::QSortIndexed()
{
    if (sorting.FSortIndexes.Count() == 0) raiseNoSortIndexes();
    raiseSortingNotAvailable();
}
