// The grid's plain answers to the steps the column grid answers per column: column sizing and the edit
// limit (the formatted cell text is in AdvGrid_dispatch.cpp).
#include "controls/grid/AdvGrid.h"

void TZurIrovodUdav::DoUpdateColumnSize(int ACol, int& Width)
{
    if (OnUpdateColumnSize) OnUpdateColumnSize(this, ACol, Width);
}

void TZurIrovodUdav::DoUpdateAutoColumnSize(int ACol, int& Width)
{
    if (OnUpdateColumnSize) OnUpdateColumnSize(this, ACol, Width);
}

