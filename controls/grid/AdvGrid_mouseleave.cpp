// The mouse leaving the grid, and the fixed cells' drop-down menu from its pop-up to its close.
#include "controls/grid/AdvGrid.h"

#include "platform/Modal.h"

#include <QPointer>

void TZurIrovodUdav::MouseLeave()
{
    HandleMouseLeave();
}

void TZurIrovodUdav::HandleMouseLeave()
{
    TBaseGrid::MouseLeave();
    selection.FMouseSelectMode = msNormal;
    keys.FSizeFixed = false;
    keys.FSizeFixedR = false;
    SetFixedSizing(false, false);
    const auto repaintValid = [&](TPoint P) {
        if (P.X >= 0 && P.Y >= 0 && P.X < ColCount() && P.Y < RowCount()) RepaintCell(P.X, P.Y);
    };
    // The hovered fixed cell, unless a drop-down menu holds it.
    if (!keys.FNoMouseLeave && HoverFixedCells() != hfNone && (look.FHoverFixedX != -1 || look.FHoverFixedY != -1)) {
        const TPoint old{look.FHoverFixedX, look.FHoverFixedY};
        look.FHoverFixedX = -1;
        look.FHoverFixedY = -1;
        repaintValid(old);
    }
    // The list-view header's hot cell is drawn again; its record stays.
    const TPoint hot = look.FHotFixedCell;
    if (Look() == glListView && hot.X != -1 && hot.Y != -1 && (hot.X < FixedCols() || hot.Y < FixedRows()))
        repaintValid(hot);
    if (HoverRow() && HoverRowIdx() != -1) SetHoverRowIdx(-1);

    // What the move step lit up under the mouse.
    TPoint& hb = mouseMove.FHoverButton;
    if (hb.X != -1 || hb.Y != -1) {
        const TPoint old = hb;
        hb = TPoint{-1, -1};
        repaintValid(old);
    }
    TPoint& hc = mouseMove.FHoverCell;
    if (hc.X != -1 || hc.Y != -1 || mouseMove.FHoverlink != -1) {
        const TPoint old = hc;
        hc = TPoint{-1, -1};
        mouseMove.FHoverlink = -1;
        repaintValid(old);
    }
    const TPoint last = mouseLeave.FLastMoveCell;
    mouseLeave.FLastMoveCell = TPoint{-1, -1};
    if (!mouseMove.FAnchor.isEmpty()) {
        const QString left = mouseMove.FAnchor;
        mouseMove.FAnchor.clear();
        if (OnAnchorExit) OnAnchorExit(this, last.Y, last.X, left);
    }
    CancelHint();
    hideCellScrollBar();
}

void TZurIrovodUdav::popupFixedDropDown(QWidget* Menu, int ACol, int ARow, const TRect& R, bool /*Keep*/)
{
    look.FHoverFixedX = ACol;
    look.FHoverFixedY = ARow;
    RepaintCell(ACol, ARow);
    const QPointer<TZurIrovodUdav> self(this);
    // Below the button: at the cell's left edge when mirrored.
    const QPoint at = mapToGlobal(QPoint(UseRightToLeftAlignment() ? R.Left : R.Right - 16, R.Bottom));
    PopupWidgetAt(Menu, at.x(), at.y());
    // A menu item's handler may have freed the grid.
    if (!self) return;
    // The menu took the release: the press is over.
    press.FLeftDown = false;
    press.FMouseKeepDown = false;
    chrome.FMouseDownMove = false;
    // The menu is closed: the hover goes; a handler's wish to keep the highlight only keeps the mouse
    // leaving from clearing a later one.
    look.FHoverFixedX = -1;
    look.FHoverFixedY = -1;
    if (ACol < ColCount() && ARow < RowCount()) RepaintCell(ACol, ARow);
}
