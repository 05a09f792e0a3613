// A grid that records the rows and cells it is asked to repaint.
#pragma once

#include "controls/grid/AdvGrid.h"

#include <algorithm>
#include <utility>
#include <vector>

// Logs each repaint request in call order, then forwards it to the base grid so that its own
// handling still runs. The lists keep growing until a test clears them, and a row request does not
// count as repainting its cells.
class RepaintRecorder : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    std::vector<int> rows;
    std::vector<std::pair<int, int>> cells;
    void RepaintRow(int ARow) override
    {
        rows.push_back(ARow);
        TZurIrovodUdav::RepaintRow(ARow);
    }
    void RepaintCell(int c, int r) override
    {
        cells.emplace_back(c, r);
        TZurIrovodUdav::RepaintCell(c, r);
    }
    bool repainted(int c, int r) const { return std::find(cells.begin(), cells.end(), std::pair{c, r}) != cells.end(); }
    bool repaintedRow(int r) const { return std::find(rows.begin(), rows.end(), r) != rows.end(); }
};
