// Base grid: geometry of merged ranges and the steps that keep the current cell on a range's base cell.
//
// Invariants kept here: after every key, wheel and select step the current cell is the base cell of the
// range holding it; a range is repainted as one rectangle (the union of its first and last cell), so a
// change of any of its cells repaints the whole range.
#include "controls/foundation/BaseGrid.h"

#include <algorithm>

namespace {

TRect unite(const TRect& a, const TRect& b)
{
    return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Geometry

TRect TBaseGrid::CellRect(int c, int r) const
{
    if (const std::optional<TGridRect> g = rangeOf(c, r)) {
        TRect first = CellRectUnclipped(g->Left, g->Top);
        // A zero-width column would lose its edge in the union.
        if (first.Width() == 0) ++first.Right;
        TRect last = CellRectUnclipped(g->Right, g->Bottom);
        if (last.Width() == 0) --last.Left;
        return unite(first, last);
    }
    if (const TCellProperties* p = propsAt(c, r); p && p->Control()) return CellRectUnclipped(c, r);
    TRect R = TStringGrid::CellRect(c, r);
    // Out of view stays empty; in view the cell is answered whole, also where the client area cuts it.
    if (R.IsEmpty()) return R;
    // The client area cuts a cell on its far side: the right one, or the left one when mirrored.
    if (UseRightToLeftAlignment())
        R.Left = R.Right - ColWidths(c);
    else
        R.Right = R.Left + ColWidths(c);
    R.Bottom = R.Top + RowHeights(r);
    return R;
}

TPoint TBaseGrid::CellSize(int c, int r) const
{
    TRect R = CellRectUnclipped(c, r);
    if (const std::optional<TGridRect> g = rangeOf(c, r))
        R = unite(CellRectUnclipped(g->Left, g->Top), CellRectUnclipped(g->Right, g->Bottom));
    return TPoint{R.Width(), R.Height()};
}

int TBaseGrid::FixedColsWidth() const
{
    int w = 0;
    for (int i = 0; i < std::min(FixedCols(), ColCount()); ++i) w += ColWidths(i);
    return w;
}

int TBaseGrid::FixedRowsHeight() const
{
    int h = 0;
    for (int i = 0; i < std::min(FixedRows(), RowCount()); ++i) h += RowHeights(i);
    return h;
}

// ---------------------------------------------------------------------------------------------------------
// Current cell

void TBaseGrid::MoveToBaseCell()
{
    if (!HasCellProperties(Col(), Row())) return;
    const QPoint b = BaseCell(Col(), Row());
    if (b.x() != Col()) SetCol(b.x());
    if (b.y() != Row()) SetRow(b.y());
}

void TBaseGrid::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const bool hasProps = HasCellProperties(Col(), Row());
    const QPoint b = hasProps ? BaseCell(Col(), Row()) : QPoint(Col(), Row());
    const TCellProperties* bp = hasProps ? propsAt(b.x(), b.y()) : nullptr;
    switch (Key) {
    case Qt::Key_PageDown:
        if (RowCount() == VisibleRowCount() + TopRow() - FixedRows() + 1 && FHideLastRow && RowCount() > 1)
            SetRow(RowCount() - 2);
        break;
    case Qt::Key_Right:
        if (bp) {
            // To the range's last column, so that the library step leaves the range.
            const int e = b.x() + bp->CellSpanX();
            if (e >= Col() && Col() < ColCount() - 1 && b.x() < ColCount() - 1 && e < ColCount()) SetCol(e);
        }
        break;
    case Qt::Key_Down:
        if (bp) {
            const int e = b.y() + bp->CellSpanY();
            if (e >= Row() && Row() < RowCount() - 1 && b.y() < RowCount() - 1) SetRow(e);
        }
        break;
    case Qt::Key_Left:
        // From a covered cell the step starts at the range's first column, so it lands just before the
        // range and never skips a column.
        if (bp && b.x() < Col()) SetCol(b.x());
        break;
    case Qt::Key_Up:
        if (bp && b.y() < Row()) SetRow(b.y());
        break;
    default: break;
    }
    TStringGrid::KeyDown(Key, Shift);
    MoveToBaseCell();
}

bool TBaseGrid::DoMouseWheelDown(Qt::KeyboardModifiers Shift, TPoint MousePos)
{
    // From inside a range the step starts at its last row: from the base it would land on a covered cell
    // of the same range and go back, and the wheel could never pass the range.
    if (const std::optional<TGridRect> g = rangeOf(Col(), Row()); g && g->Bottom > Row() && g->Bottom < RowCount() - 1)
        SetRow(g->Bottom);
    const bool handled = TStringGrid::DoMouseWheelDown(Shift, MousePos);
    // The hidden last row must not keep the row above it out of view.
    if (VisibleRowCount() < Row() - TopRow() && Row() < RowCount() - 1 && FHideLastRow) SetTopRow(TopRow() + 1);
    MoveToBaseCell();
    return handled;
}

bool TBaseGrid::DoMouseWheelUp(Qt::KeyboardModifiers Shift, TPoint MousePos)
{
    const bool handled = TStringGrid::DoMouseWheelUp(Shift, MousePos);
    MoveToBaseCell();
    return handled;
}

void TBaseGrid::TopLeftChanged()
{
    TStringGrid::TopLeftChanged();
    if (FMergeCount == 0) return;
    const int lastRow = std::min(TopRow() + VisibleRowCount(), RowCount() - 1);
    for (int r = TopRow(); r <= lastRow; ++r)
        for (int c = 0; c < FixedCols(); ++c)
            if (IsMergedCell(c, r)) RepaintCell(c, r);
    const int lastCol = std::min(LeftCol() + VisibleColCount(), ColCount() - 1);
    for (int c = LeftCol(); c <= lastCol; ++c)
        for (int r = 0; r < FixedRows(); ++r)
            if (IsMergedCell(c, r)) RepaintCell(c, r);
}

bool TBaseGrid::SelectCell(int ACol, int ARow)
{
    // Mirrored, the whole control is repainted rather than the two cells.
    if (UseRightToLeftAlignment()) {
        const bool can = TStringGrid::SelectCell(ACol, ARow);
        Invalidate();
        return can;
    }
    RepaintCell(Col(), Row());
    const bool can = TStringGrid::SelectCell(ACol, ARow);
    RepaintCell(ACol, ARow);
    return can;
}
