// What the calculations and the grouping keep on the grid: their events and their state.
#pragma once

#include "platform/Classes.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TGridCalculator;

// A custom column or group calculation: Res is preset to 0.
using TColumnCalcEvent = std::function<void(TObject* Sender, int ACol, int FromRow, int ToRow, double& Res)>;

// ---- State of the grid control ----

struct TGridCalcState {
    std::unique_ptr<TGridCalculator> FCalculator;  // made on first use
};

// The grouped column's settings while it is out of the grid, and the sub-grouped column's apart from it,
// so that ungrouping puts back the column that grouping took away.
struct TGridGroupState {
    int FGroupWidth = 0;
    QString FGroupCaption;
    QString FGroupFooter;
    bool FGrouping = false;  // while Group or UnGroup rebuild rows
    int FSubGroupColumn = -1;
    // Hidden rows take no part in grouping: their texts of the grouped column wait in one storage column
    // past the grid's columns (never shown), which travels with the rows through inserts, deletes and
    // sorts, until UnGroup gives them back.
    bool FKeptHiddenTexts = false;
};
