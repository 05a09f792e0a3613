// Scopes the text importers load inside: painting held off, and the floating footer out of the way.
#pragma once

#include "controls/grid/AdvGrid.h"

#include <algorithm>

namespace gridx {

class UpdateGuard {
public:
    explicit UpdateGuard(TZurIrovodUdav& g) : g_(g) { g_.BeginUpdate(); }
    ~UpdateGuard() { g_.EndUpdate(); }
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;

private:
    TZurIrovodUdav& g_;
};

// While the floating footer shows, every change of RowCount carries the last row along, which would move a
// loaded row. The guard hides the footer for its life and shows it again with its fixed footer rows; the
// importer places a footer row itself.
class FooterOff {
public:
    explicit FooterOff(TZurIrovodUdav& g) : g_(g), on_(g.FloatingFooter().Visible()), footers_(g.FixedFooters())
    {
        if (on_) g_.FloatingFooter().SetVisible(false);
    }
    ~FooterOff()
    {
        if (!on_) return;
        g_.FloatingFooter().SetVisible(true);
        g_.SetFixedFooters(footers_);
    }
    FooterOff(const FooterOff&) = delete;
    FooterOff& operator=(const FooterOff&) = delete;

private:
    TZurIrovodUdav& g_;
    bool on_;
    int footers_;
};

// An export that writes hidden columns raises ColCount by their number for its duration, so handlers that
// read the grid during the export see the columns it writes; the count is lowered again on the way out,
// also after an error.
class RaiseColCount {
public:
    RaiseColCount(TZurIrovodUdav& g, int H) : g_(g), h_(H)
    {
        if (h_ > 0) g_.SetColCount(g_.ColCount() + h_);
    }
    ~RaiseColCount()
    {
        if (h_ <= 0) return;
        try {
            g_.SetColCount(std::max(0, g_.ColCount() - h_));
        } catch (...) {
        }
    }
    RaiseColCount(const RaiseColCount&) = delete;
    RaiseColCount& operator=(const RaiseColCount&) = delete;

private:
    TZurIrovodUdav& g_;
    int h_;
};

}  // namespace gridx
