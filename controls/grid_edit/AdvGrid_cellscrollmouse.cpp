// The in-cell scroll bar under the mouse: the grid's one real bar stands over the right edge of the
// scroll-bar cell the mouse is on, and scrolling it moves that cell's text and reports OnScrollCell.
#include "controls/grid/AdvGrid.h"

#include "platform/EventGuard.h"

#include <QAbstractSlider>
#include <QScrollBar>

#include <algorithm>

namespace {

// A line and a page of the bar, in the cell's scroll units.
constexpr int CellScrollLine = 10;
constexpr int CellScrollPage = 100;

}  // namespace

void TZurIrovodUdav::moveCellScrollBar(int ACol, int ARow)
{
    mouseLeave.FLastMoveCell = TPoint{ACol, ARow};
    QScrollBar* bar = FScrollBar.get();
    if (!bar) return;
    const bool inCell = ACol >= 0 && ARow >= 0 && ACol < ColCount() && ARow < RowCount();
    const int rc = inCell ? RealColIndex(ACol) : -1;
    if (!inCell || rc < 0 || rc >= TotalColCount() || !HasScrollBar(rc, ARow)) {
        hideCellScrollBar();
        return;
    }
    const TScrollProp prop = GetScrollProp(rc, ARow);
    // Nothing to scroll: no bar, as the painter draws none.
    if (prop.PageSize >= prop.Range) {
        hideCellScrollBar();
        return;
    }
    if (!mouseLeave.FScrollBarWired) {
        mouseLeave.FScrollBarWired = true;
        QObject::connect(bar, &QAbstractSlider::actionTriggered, this,
                         [this](int Action) { platform::Guarded([&] { cellScrollBarAction(Action); }); });
        QObject::connect(bar, &QAbstractSlider::valueChanged, this,
                         [this](int Value) { platform::Guarded([&] { cellScrollBarMoved(Value); }); });
    }
    mouseLeave.FScrollCol = ACol;
    mouseLeave.FScrollRow = ARow;
    const TRect R = CellRect(ACol, ARow);
    const int L = GridLineWidth();
    const int w = InCellScrollBarWidth;
    // The painter draws the bar on the cell's right edge, its left edge when mirrored.
    const int left = UseRightToLeftAlignment() ? R.Left + L : R.Right - w - L;
    const QRect place(left, R.Top + L, w, std::max(0, R.Height() - 2 * L));
    const int maxPos = prop.Range - std::max(prop.PageSize, 1) + 1;
    const bool syncing = mouseLeave.FScrollBarSyncing;
    mouseLeave.FScrollBarSyncing = true;
    if (!bar->isVisible() || bar->geometry() != place || bar->maximum() != maxPos ||
        bar->pageStep() != std::max(prop.PageSize, 1)) {
        bar->setRange(0, maxPos);
        bar->setPageStep(std::max(prop.PageSize, 1));
        bar->setSingleStep(CellScrollLine);
        bar->setGeometry(place);
        bar->setEnabled(true);
        bar->show();
        bar->raise();
    }
    bar->setValue(std::max(0, GetScrollPosition(rc, ARow)));
    mouseLeave.FScrollBarSyncing = syncing;
}

void TZurIrovodUdav::syncCellScrollBar(const QPoint& Base)
{
    const int c = mouseLeave.FScrollCol;
    const int r = mouseLeave.FScrollRow;
    if (!FScrollBar || !FScrollBar->isVisible() || c < 0 || r < 0 || c >= ColCount() || r >= RowCount()) return;
    const int rc = RealColIndex(c);
    if (rc < 0 || rc >= TotalColCount() || BaseCell(rc, r) != Base) return;
    moveCellScrollBar(c, r);
}

void TZurIrovodUdav::hideCellScrollBar()
{
    mouseLeave.FScrollCol = -1;
    mouseLeave.FScrollRow = -1;
    if (FScrollBar && FScrollBar->isVisible()) FScrollBar->hide();
}

void TZurIrovodUdav::cellScrollBarAction(int Action)
{
    QScrollBar* bar = FScrollBar.get();
    if (!bar || mouseLeave.FScrollBarSyncing) return;
    // The slider has moved by Qt's steps already; the cell's own steps replace them.
    const int pos = bar->value();
    int to = bar->sliderPosition();
    switch (Action) {
    case QAbstractSlider::SliderSingleStepSub: to = std::max(bar->minimum(), pos - CellScrollLine); break;
    case QAbstractSlider::SliderSingleStepAdd: to = std::min(bar->maximum(), pos + CellScrollLine); break;
    case QAbstractSlider::SliderPageStepSub: to = pos - CellScrollPage; break;
    case QAbstractSlider::SliderPageStepAdd: to = pos + CellScrollPage; break;
    default: break;
    }
    bar->setSliderPosition(std::clamp(to, bar->minimum(), bar->maximum()));
}

void TZurIrovodUdav::cellScrollBarMoved(int Value)
{
    if (mouseLeave.FScrollBarSyncing) return;
    const int c = mouseLeave.FScrollCol;
    const int r = mouseLeave.FScrollRow;
    if (c < 0 || r < 0 || c >= ColCount() || r >= RowCount()) return;
    const int rc = RealColIndex(c);
    if (rc < 0 || rc >= TotalColCount() || !HasScrollBar(rc, r)) return;
    // SetScrollPosition repaints the cell.
    SetScrollPosition(rc, r, Value);
    DoScrollCell();
}

void TZurIrovodUdav::DoScrollCell()
{
    const int c = mouseLeave.FScrollCol;
    const int r = mouseLeave.FScrollRow;
    if (!OnScrollCell || c < 0 || r < 0 || !FScrollBar) return;
    const int rc = RealColIndex(c);
    const TScrollProp prop = GetScrollProp(rc, r);
    OnScrollCell(this, c, r, FScrollBar->value(), FScrollBar->minimum(), std::max(prop.Range, 0));
}
