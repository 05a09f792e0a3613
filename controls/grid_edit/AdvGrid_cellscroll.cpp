// In-cell scroll bars: the values a cell's scroll-bar graphic keeps, the range that follows the cell's text,
// and the bar the cell painter draws at the cell's right edge (its mirror image at the left one right to left)
// with the text scrolled by its position.
#include "controls/grid/AdvGrid.h"

#include "controls/grid/AdvGrid_paintcontext.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {

// No negative position: a stored -1 would read as "no scroll bar".
void clampPosition(TCellGraphic& G)
{
    G.SetCellIndex(std::max(0, G.CellIndex()));
}

}  // namespace

TCellGraphic* TZurIrovodUdav::baseScrollBar(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0 || ACol >= TotalColCount() || ARow >= RowCount()) return nullptr;
    const QPoint B = BaseCell(ACol, ARow);
    TCellGraphic* g = GetCellGraphic(B.x(), B.y());
    return g && g->CellType() == ctScrollbar ? g : nullptr;
}

void TZurIrovodUdav::AddScrollBar(int ACol, int ARow, bool AutoRange)
{
    if (ACol < 0 || ARow < 0 || ACol >= TotalColCount() || ARow >= RowCount()) return;
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    if (!g) return;
    g->SetCellType(ctScrollbar);
    g->SetCellAngle(0);
    g->SetCellErrFrom(100);
    g->SetCellIndex(0);
    g->SetCellBoolean(AutoRange);
    if (AutoRange) CellTextChanged(ACol, ARow);
}

void TZurIrovodUdav::RemoveScrollBar(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctScrollbar);
}

bool TZurIrovodUdav::HasScrollBar(int ACol, int ARow)
{
    return baseScrollBar(ACol, ARow) != nullptr;
}

bool TZurIrovodUdav::HasAutoRangeScrollBar(int ACol, int ARow)
{
    const TCellGraphic* g = baseScrollBar(ACol, ARow);
    return g && g->CellBoolean();
}

void TZurIrovodUdav::SetScrollPosition(int ACol, int ARow, int Pos)
{
    TCellGraphic* g = baseScrollBar(ACol, ARow);
    if (!g) return;
    g->SetCellIndex(Pos);
    clampPosition(*g);
    const QPoint B = BaseCell(ACol, ARow);
    repaintGraphicCell(B.x(), B.y());
    syncCellScrollBar(B);
}

int TZurIrovodUdav::GetScrollPosition(int ACol, int ARow)
{
    const TCellGraphic* g = baseScrollBar(ACol, ARow);
    return g ? g->CellIndex() : -1;
}

void TZurIrovodUdav::SetScrollProp(int ACol, int ARow, TScrollProp Prop)
{
    TCellGraphic* g = baseScrollBar(ACol, ARow);
    if (!g) return;
    g->SetCellAngle(std::max(0, Prop.PageSize));
    g->SetCellErrFrom(std::max(0, Prop.Range));
    clampPosition(*g);
    const QPoint B = BaseCell(ACol, ARow);
    repaintGraphicCell(B.x(), B.y());
    syncCellScrollBar(B);
}

TScrollProp TZurIrovodUdav::GetScrollProp(int ACol, int ARow)
{
    const TCellGraphic* g = baseScrollBar(ACol, ARow);
    return g ? TScrollProp{g->CellAngle(), g->CellErrFrom()} : TScrollProp{-1, -1};
}

void TZurIrovodUdav::CellTextChanged(int ACol, int ARow)
{
    TBaseGrid::CellTextChanged(ACol, ARow);
    if (!HasAutoRangeScrollBar(ACol, ARow)) return;
    const TSize text = GetCellTextSize(ACol, ARow, true, true);
    SetScrollProp(ACol, ARow, TScrollProp{RowHeights(ARow), text.cy});
}

void TZurIrovodUdav::paintCellScrollBar(TCanvas& Canvas, TRect& R, TCellPaintContext& C)
{
    const TCellGraphic* g = GetCellGraphic(C.RCol, C.ARow);
    if (!g || g->CellType() != ctScrollbar) return;
    const int page = std::max(0, g->CellAngle());
    const int range = std::max(0, g->CellErrFrom());
    if (range <= page) return;

    // As a bar with a page does, the position goes no further than range - page + 1.
    const int maxPos = range - std::max(page, 1) + 1;
    const int pos = std::clamp(g->CellIndex(), 0, maxPos);
    C.ScrollOffset = pos;
    // R is in client coordinates: a mirrored grid has the cell's right edge on the left.
    TRect bar;
    if (UseRightToLeftAlignment()) {
        bar = TRect{R.Left, R.Top, R.Left + InCellScrollBarWidth, R.Bottom};
        R.Left += InCellScrollBarWidth;
    } else {
        R.Right -= InCellScrollBarWidth;
        bar = TRect{R.Right, R.Top, R.Right + InCellScrollBarWidth, R.Bottom};
    }

    if (FPaintScrollBar) {
        FPaintScrollBar->setRange(0, maxPos);
        FPaintScrollBar->setPageStep(page);
        FPaintScrollBar->setValue(pos);
        FPaintScrollBar->resize(InCellScrollBarWidth, bar.Height());
    }
    QStyleOptionSlider o;
    o.initFrom(this);
    o.orientation = Qt::Vertical;
    o.state &= ~QStyle::State_HasFocus;
    o.minimum = 0;
    o.maximum = maxPos;
    o.pageStep = page;
    o.singleStep = 1;
    o.sliderPosition = pos;
    o.sliderValue = pos;
    o.subControls = QStyle::SC_All;
    // Styles place a scroll bar's parts from (0, 0) of its rectangle: the painter carries the offset. Mirrored,
    // the bar is the mirror image of the left-to-right one, as the rest of the cell is.
    o.direction = Qt::LeftToRight;
    o.rect = QRect(0, 0, bar.Width(), bar.Height());
    const bool mirrored = UseRightToLeftAlignment();
    Canvas.PaintWithQt([&](QPainter& p) {
        p.translate(mirrored ? bar.Right : bar.Left, bar.Top);
        if (mirrored) p.scale(-1, 1);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &o, &p, this);
    });
}
