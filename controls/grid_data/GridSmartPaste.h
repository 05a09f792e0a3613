// The smart step after a paste into a selection: one value fills the selection; two seeds in a one-column
// or one-row selection continue as a date, time, decimal or whole-number series or repeat as a text
// pattern; a single pasted line or column repeats over a larger selection.
//
// A series starts at the first seed and steps from value to value; every visited editable cell, the seeds
// too, is written: dates in the short date form, times in the long time form, decimals with the grid's
// FloatFormat, whole numbers as 32-bit integers. A month or year series ends at the first month that lacks
// its day.
#pragma once

#include "platform/GridCellStore.h"

#include <QString>

class TZurIrovodUdav;

class TGridSmartPaste {
public:
    explicit TGridSmartPaste(TZurIrovodUdav& Grid) : g_(Grid) {}
    // N values were pasted, Cols and Rows the shape the paste reported.
    void run(int N, int Cols, int Rows);

    // The series kinds, by the seeds A and B (exposed for tests).
    enum class Kind { DateTime, Float, Integer, Text };
    static Kind kindOf(const QString& A, const QString& B);

private:
    // The cell protocol: before event (not at the origin), PasteCellText, CellsPasted, after event.
    void cell(int c, int r, const QString& V, const TGridRect& S);
    // True when a date, decimal or integer series ran (the operation ends there).
    bool series(const TGridRect& S, int N);
    TZurIrovodUdav& g_;
};
