// Update locking beside BeginUpdate and EndUpdate, the grid timer's tick, the size step with column
// scaling and the stretch column, the control messages, the fixed-cell hover highlight, and the steps the
// keys call into features of their own.
//
// Invariants: the update count never goes below 0;
// a timer tick touches only the cells in view (the blink pass costs O(visible cells), whatever the rows).
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"

#include <QApplication>
#include <QCursor>
#include <QTimerEvent>

#include <algorithm>

// ---------------------------------------------------------------------------------------------------------
// Update locking

void TZurIrovodUdav::StartUpdate()
{
    ++lifecycle.FUpdateCount;
}

void TZurIrovodUdav::ResetUpdate()
{
    // Closes a StartUpdate by clearing the whole count; drawing is left as it is (StartUpdate never switched
    // it off), so an enclosing BeginUpdate still needs its EndUpdate to paint again.
    lifecycle.FUpdateCount = 0;
}

void TZurIrovodUdav::SetLockUpdate(bool Value)
{
    if (Value)
        BeginUpdate();
    else
        EndUpdate();
}

// ---------------------------------------------------------------------------------------------------------
// Fixed-cell hover highlight

void TZurIrovodUdav::ResetFixedCellHighlight()
{
    keys.FSizeFixed = false;
    keys.FSizeFixedR = false;
    keys.FNoMouseLeave = false;
    if (look.FHoverFixedCells == hfNone || (look.FHoverFixedX == -1 && look.FHoverFixedY == -1)) return;
    const int c = look.FHoverFixedX;
    const int r = look.FHoverFixedY;
    look.FHoverFixedX = -1;
    look.FHoverFixedY = -1;
    RepaintCell(c, r);
}

bool TZurIrovodUdav::IsHoverFixedCell(int ACol, int ARow)
{
    const THoverFixedCells h = look.FHoverFixedCells;
    if (h == hfNone || ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return false;
    bool result = ACol < FixedCols() && (h == hfAll || h == hfFixedColumns);
    if (ARow < FixedRows()) result = result || h == hfAll || h == hfFixedRows;
    return result;
}

// ---------------------------------------------------------------------------------------------------------
// Grid timer

void TZurIrovodUdav::HandleWMTimer(int TimerID)
{
    // The string grid keeps timers of its own (drag scrolling, for one).
    if (TimerID != lifecycle.FGridTimerID) {
        QTimerEvent other(TimerID);
        TBaseGrid::timerEvent(&other);
        return;
    }
    ++keys.FTimerTicks;
    SearchTick();
    if (look.FHovering && !lifecycle.FDesigning) hoverFollow(QCursor::pos());
    if (!keys.FEnableBlink) return;
    cellText.FBlinkOn = !cellText.FBlinkOn;
    // Only cells in view are looked at: the visible normal rows over the visible columns, the fixed rows
    // over the visible columns and the fixed columns over the visible rows.
    const auto blinks = [this](int c, int r) {
        const int rc = RealColIndex(c);
        return rc >= 0 && rc < TotalColCount() && GetCellEx(rc, r).toUpper().contains(QLatin1String("<BLI"));
    };
    const int rowEnd = std::min(TopRow() + VisibleRowCount(), RowCount());
    const int colEnd = std::min(LeftCol() + VisibleColCount(), ColCount());
    for (int r = TopRow(); r < rowEnd; ++r)
        for (int c = LeftCol(); c < colEnd; ++c)
            if (blinks(c, r)) RepaintCell(c, r);
    for (int r = 0; r < std::min(FixedRows(), RowCount()); ++r)
        for (int c = LeftCol(); c < colEnd; ++c)
            if (blinks(c, r)) RepaintCell(c, r);
    for (int r = TopRow(); r < rowEnd; ++r)
        for (int c = 0; c < std::min(FixedCols(), ColCount()); ++c)
            if (blinks(c, r)) RepaintCell(c, r);
}

void TZurIrovodUdav::hoverFollow(QPoint GlobalPos)
{
    if (QApplication::widgetAt(GlobalPos) != this) return;
    const QPoint p = mapFromGlobal(GlobalPos);
    if (!rect().contains(p)) return;
    int c = -1;
    int r = -1;
    MouseToCell(p.x(), p.y(), c, r);
    if (c < FixedCols() || c >= ColCount() || r < FixedRows() || r >= RowCount()) return;
    SetFocus();
    SetRow(r);
    SetCol(c);
}

// ---------------------------------------------------------------------------------------------------------
// Size

void TZurIrovodUdav::InitOrigColSizes()
{
    FOrigColSizes.Clear();
    for (int c = 0; c < ColCount(); ++c) FOrigColSizes.Insert(FOrigColSizes.Count(), ColWidths(c));
    dims.FOldSize = ClientGridWidth();
}

void TZurIrovodUdav::HandleWMSize(int W)
{
    alignSearchPanel();
    alignFooterPanel();
    // Column widths scaled from the widths taken at FOldSize.
    if (dims.FOldSize > 0 && FColumnSize.SynchWithGrid()) {
        HideInplaceEdit();
        // W is the client width; the grid's single border adds a pixel on either side.
        const double factor = static_cast<double>(W + 2) / dims.FOldSize;
        const bool normal = FColumnSize.SynchNormalCellsOnly();
        const int from = normal ? FixedCols() : 0;
        const int to = normal ? ColCount() - FixedRightCols() - 1 : ColCount() - 1;
        for (int c = from; c <= to && c < FOrigColSizes.Count(); ++c)
            SetColWidths(c, std::max(0, static_cast<int>(FOrigColSizes[c] * factor)));
    }
    bool stretched = false;
    const TScrollBarAlways always = scroll.FScrollBarAlways;
    const int sc = FColumnSize.StretchColumn() == -1 ? ColCount() - 1 : FColumnSize.StretchColumn();
    if (FColumnSize.Stretch() && (always == saNone || always == saVert) && sc >= 0 && sc < ColCount()) {
        const std::int64_t sum = Store().ColMap().TotalSize() - ColWidths(sc);
        if (sum < W) {
            StretchColumn(FColumnSize.StretchColumn());
            stretched = true;
        }
    }
    // The stretch column took the new width: the grid's resize steps have nothing left to do.
    if (stretched && always == saNone) {
        if (OnGridResize) OnGridResize(this);
        return;
    }
    Resize();
    if (scroll.FScrollProportional) {
        UpdateVertProportionalRange();
        UpdateHorzProportionalRange();
    }
    if (!stretched && !keys.FDisableSize) {
        const FlagScope guard(keys.FDisableSize, true);
        UpdateFlatScrollBars();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Control messages

void TZurIrovodUdav::HandleCMEnabledChanged()
{
    Invalidate();
}

void TZurIrovodUdav::HandleCMFontChanged()
{
    // The string grid has already taken the new font; a descendant may add to it.
}

void TZurIrovodUdav::HandleCMColorChanged()
{
    if (FFloatingFooter.Visible()) FFloatingFooter.Invalidate();
}

void TZurIrovodUdav::HandleCMCursorChanged()
{
    if (!keys.Invokedchange) selection.FMouseSelectMode = msNormal;
    keys.Invokedchange = false;
}

bool TZurIrovodUdav::HasCellBorderHook()
{
    return static_cast<bool>(OnGetCellBorder);
}

