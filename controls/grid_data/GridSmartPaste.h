// The smart step after a paste into a selection: one value fills the selection; two seeds in a one-column
// or one-row selection continue as a date, time, decimal or whole-number series or repeat as a text
// pattern; a single pasted line or column repeats over a larger selection.
//
// Series are computed from the first seed (seed + k x step, never step upon step), so decimals do not
// drift and a month series started on the 31st keeps the 31st where a month has it and takes the month's
// last day where it does not (leap days likewise for years). The two seeds are never rewritten; decimals
// are written with as many places as the seeds show, times with the seeds' fields.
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
