// The mouse-move step: hover of rows, fixed cells and cell buttons, drag selection of rows and columns with
// auto-scroll, sizing zones and selection modes, the drag start of selected cells, and the hover of links.
//
// Invariants: one move costs O(fixed columns + fixed rows + one cell's text), never O(rows) or O(columns),
// and it repaints single cells or rows only when the recorded hover state changes.
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/foundation/AsgHTMLE.h"
#include "controls/grid/AdvGrid.h"

#include "controls/grid_data/GridDragDrop.h"

#include <QBitmap>
#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QPixmap>

#include <algorithm>
#include <cstdlib>

// Outside any namespace: Q_INIT_RESOURCE names a global function.
static void initGridCursorResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(GridCursors);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// A cursor drawn on magenta (the see-through colour), with its hot spot.
QCursor resourceCursor(const char* Name, int HotX, int HotY, Qt::CursorShape Fallback)
{
    initGridCursorResources();
    QPixmap pm(QStringLiteral(":/cursors/%1.png").arg(QLatin1String(Name)));
    if (pm.isNull()) return QCursor(Fallback);
    pm.setMask(pm.createMaskFromColor(QColor(255, 0, 255)));
    return QCursor(pm, HotX, HotY);
}

bool contains(const TRect& R, int X, int Y)
{
    return R.Right > R.Left && R.Bottom > R.Top && X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

}  // namespace

QCursor TZurIrovodUdav::gridCursor(int Cursor)
{
    // Built once: a move shows them many times over.
    static const QCursor row = resourceCursor("GRIDROW", 18, 8, Qt::ArrowCursor);
    static const QCursor col = resourceCursor("GRIDCOL", 8, 18, Qt::UpArrowCursor);
    static const QCursor all = resourceCursor("GRIDALL", 16, 16, Qt::SizeAllCursor);
    static const QCursor cell = resourceCursor("GRIDCELL", 15, 15, Qt::CrossCursor);
    switch (Cursor) {
    case crGridRowSelect: return row;
    case crGridColumnSelect: return col;
    case crGridSelectAll: return all;
    case crGridCellSelector: return cell;
    default: return QCursor(cursorShapeOf(Cursor));
    }
}

void TZurIrovodUdav::MouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    HandleMouseMove(Shift, X, Y);
}

void TZurIrovodUdav::DoMouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TZurIrovodUdav::HandleMouseMove(TShiftState Shift, int X, int Y)
{
    const TGridRect S0 = Selection();
    int ACol = -1;
    int ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    mouseMove.FScrolledUp = false;
    // A held press that moves selects a range rather than editing.
    if (chrome.FMouseDownMove && FMouseActions.RangeSelectAndEdit() && Options().Contains(goEditing) && !EditorMode()) {
        TGridOptions o = Options();
        o.Exclude(goEditing);
        SetOptions(o);
    }
    if (!IsDesigning()) moveHover(ACol, ARow, X, Y);
    if (!IsDesigning()) moveCellScrollBar(ACol, ARow);
    moveDragSelect(ACol, ARow, Y);
    // A fixed edge being dragged: the sizing line follows the pointer.
    if (press.FSizingFixed) {
        DrawColSizingLine(press.FSizeFixedX);
        press.FSizeFixedX = X;
        DrawColSizingLine(X);
    } else if (press.FSizingFixedR) {
        DrawRowSizingLine(press.FSizeFixedY);
        press.FSizeFixedY = Y;
        DrawRowSizingLine(Y);
    } else {
        const bool onResize = SelectionResizer() && SelectionRectangle() && contains(resizeHandleRect(), X, Y);
        moveDragStart(ACol, ARow, X, Y, onResize);
        if (!IsDesigning()) moveHeaderFeedback(ACol, ARow, X, Y);
        if (!press.FLeftDown) {
            // The zones a press would act on where the pointer rests now.
            keys.FSizeFixed = FMouseActions.SizeFixedCol() && fixedColEdgeAt(X) >= 0;
            keys.FSizeFixedR = !keys.FSizeFixed && FMouseActions.SizeFixedRow() && fixedRowEdgeAt(Y) >= 0;
            // The cursor step shows the split cursors from the same zones.
            if (FMouseActions.SizeFixedCol() || FMouseActions.SizeFixedRow())
                SetFixedSizing(keys.FSizeFixed, keys.FSizeFixedR);
        }
        // The selection mode follows the pointer on every move, a held press too: a row or column drag that
        // leaves the header stops growing.
        bool setMode = false;
        TMouseSelectMode newMode = msNormal;
        if (!IsDesigning()) {
            const int c = ACol;
            const int r = ARow;
            // The footer shown as the last row never starts a row selection.
            const bool footerRow = FloatingFooter().Visible() && FloatingFooter().FooterStyle() == fsFixedLastRow;
            const int lastSelectable = RowCount() - (footerRow ? 2 : 1);
            TMouseSelectMode mode = msNormal;
            if (onResize)
                mode = msResize;
            else if (c >= 0 && r >= 0 && c < FixedCols() && r < FixedRows() && FMouseActions.AllSelect())
                mode = msAll;
            else if (c >= FixedCols() && r >= 0 && r < FixedRows() && FMouseActions.ColSelect() &&
                     !onSizingEdge(c, r, X, Y))
                mode = msColumn;
            else if (c >= 0 && c < FixedCols() && r >= 0 && r <= lastSelectable &&
                     (r >= FixedRows() || mouseMove.FScrolledUp) && FMouseActions.RowSelect() &&
                     !onSizingEdge(c, r, X, Y) && !(c == 0 && IsNode(r) && IsOnNodeGlyph(r, X)))
                mode = msRow;
            // Without any of these options the mode stays as a descendant set it. Set after the cursor steps
            // below: a cursor change that is not the grid's own puts the mode back to msNormal.
            setMode = FMouseActions.AllSelect() || FMouseActions.ColSelect() || FMouseActions.RowSelect() ||
                      (SelectionResizer() && SelectionRectangle());
            newMode = mode;
        }
        const bool link = !press.FLeftDown && !IsDesigning() && moveLinkHover(ACol, ARow, X, Y);
        TBaseGrid::MouseMove(Shift, X, Y);
        // A held press keeps the view where it was sideways.
        if (FNavigation.KeepHorizScroll() && press.FMouseKeepDown && gridState_ != gsColMoving &&
            LeftCol() != press.FOldKeepLeftCol) {
            StartUpdate();
            SetLeftCol(press.FOldKeepLeftCol);
            ResetUpdate();
        }
        if (link) {
            // The cursor step leaves the link cursor in place while the mode says so.
            selection.FMouseSelectMode = msURL;
            showCursor(LinkCursor);
        } else if (setMode) {
            selection.FMouseSelectMode = newMode;
        } else if (selection.FMouseSelectMode == msURL) {
            selection.FMouseSelectMode = msNormal;
        }
    }
    DoMouseMove(Shift, X, Y);
    moveSizingFeedback(X, Y);
    const TGridRect S = Selection();
    if (S != S0) DoSelectionChanged(S.Left, S.Top, S.Right, S.Bottom);
}

void TZurIrovodUdav::moveHover(int ACol, int ARow, int X, int Y)
{
    const bool inCell = ACol >= 0 && ARow >= 0 && ACol < ColCount() && ARow < RowCount();
    if (HoverRow() && inCell) SetHoverRowIdx(ARow);
    // Hovered fixed cells: the fixed band counts its first movable row and column.
    if (HoverFixedCells() != hfNone && !keys.FNoMouseLeave) {
        const int oc = look.FHoverFixedX;
        const int orow = look.FHoverFixedY;
        if (oc != ACol || orow != ARow) {
            look.FHoverFixedX = ACol;
            look.FHoverFixedY = ARow;
            const auto band = [&](int c, int r) {
                return c >= 0 && r >= 0 && c < ColCount() && r < RowCount() && (r <= FixedRows() || c <= FixedCols());
            };
            if (band(oc, orow)) RepaintCell(oc, orow);
            if (band(ACol, ARow)) RepaintCell(ACol, ARow);
        }
    }
    // The list-view header's hot cell.
    if (Look() == glListView && (look.FHotFixedCell.X != ACol || look.FHotFixedCell.Y != ARow)) {
        const auto fixedCell = [&](TPoint P) {
            return P.X >= 0 && P.Y >= 0 && P.X < ColCount() && P.Y < RowCount() &&
                   (P.X < FixedCols() || P.Y < FixedRows());
        };
        const TPoint old = look.FHotFixedCell;
        if (fixedCell(old)) RepaintCell(old.X, old.Y);
        look.FHotFixedCell = TPoint{ACol, ARow};
        if (fixedCell(look.FHotFixedCell)) RepaintCell(ACol, ARow);
    }
    // Cell buttons and expand glyphs light up under the mouse.
    bool onButton = false;
    if (inCell) {
        const int rc = RealColIndex(ACol);
        onButton = (HasButton(rc, ARow) && contains(GetCellButtonRect(ACol, ARow), X, Y)) ||
                   (HasExpand(rc, ARow) && contains(GetExpandButtonRect(rc, ARow), X, Y));
    }
    TPoint& hb = mouseMove.FHoverButton;
    const auto repaintValid = [&](TPoint P) {
        if (P.X >= 0 && P.Y >= 0 && P.X < ColCount() && P.Y < RowCount()) RepaintCell(P.X, P.Y);
    };
    if (onButton) {
        if (hb.X != ACol || hb.Y != ARow) {
            repaintValid(hb);
            hb = TPoint{ACol, ARow};
            RepaintCell(ACol, ARow);
        }
    } else if (hb.X >= 0 || hb.Y >= 0) {
        const TPoint old = hb;
        hb = TPoint{-1, -1};
        repaintValid(old);
    }
}

void TZurIrovodUdav::moveDragSelect(int ACol, int ARow, int Y)
{
    if (press.FMouseSelectStart < 0) return;
    const int fr = FixedRows();
    const int fc = FixedCols();
    const int start = press.FMouseSelectStart;
    if (FMouseActions.RowSelect() && selection.FMouseSelectMode == msRow) {
        // The footer rows below the data never join the selection.
        if (ARow >= fr && ARow < RowCount() - FixedFooters()) {
            const int b = std::max(fr, ARow);
            const TGridRect R{fc, std::min(start, b), ColCount() - 1, std::max(start, b)};
            if (R != Selection()) SetSelection(R);
        }
        // At the bottom edge, and above the first row, the drag scrolls one row per move.
        if (Y > height() - 4) {
            if (TopRow() + VisibleRowCount() < RowCount()) SetTopRow(TopRow() + 1);
        } else if (fr > 0 && Y < RowHeights(0) && TopRow() > fr) {
            SetTopRow(TopRow() - 1);
            mouseMove.FScrolledUp = true;
        }
    }
    if (FMouseActions.ColSelect() && selection.FMouseSelectMode == msColumn && ACol >= 0 && ACol < ColCount()) {
        const int b = std::max(fc, ACol);
        const TGridRect R{std::min(start, b), fr, std::max(start, b), RowCount() - 1};
        if (R != Selection()) SetSelection(R);
    }
}

void TZurIrovodUdav::moveDragStart(int ACol, int ARow, int X, int Y, bool OnResize)
{
    if (!press.FSelectionClick || !press.FLeftDown || ACol < 0 || ARow < 0) return;
    // A press turns into a drag only once the mouse leaves the 3-pixel square around it.
    if (std::abs(X - press.Clickposx) <= 3 && std::abs(Y - press.Clickposy) <= 3) return;
    if (!FDragDropSettings.OleDropSource() || gridState_ == gsColSizing || OnResize) return;
    press.FSelectionClick = false;
    const int rc = RealColIndex(ACol);
    bool Allow = true;
    if (FDragDropSettings.OleColumnsOnly() && ARow >= FixedRows())
        Allow = false;
    else if (OnOleDrag)
        OnOleDrag(this, ARow, rc, Cells(rc, ARow), Allow);
    if (!Allow) {
        // Refused: the gesture goes on as a range selection.
        if (gridState_ == gsNormal) gridState_ = gsSelecting;
        return;
    }
    if (OnOleDragStart) OnOleDragStart(this, ARow, rc);
    // A press on a header row drags the column.
    if (FDragDropSettings.OleColumnDragDrop() && ARow < FixedRows())
        startColumnDrag(rc);
    else
        StartCellDrag(ARow, rc);
}

bool TZurIrovodUdav::onSizingEdge(int ACol, int ARow, int X, int Y)
{
    // The same zones the class library's sizing takes a press in.
    return ACol >= 0 && ARow >= 0 && IsOnSizingEdge(X, Y);
}

bool TZurIrovodUdav::linkHitTest(const QString& Text, int ACol, int ARow, int RC, int X, int Y,
                                 THTMLPaintResult& Hit)
{
    TRect hr = CellRect(ACol, ARow);
    int y = Y;
    if (HasScrollBar(RC, ARow)) {
        const int P = GetScrollPosition(RC, ARow);
        hr.Right -= InCellScrollBarWidth;
        y += P;
        hr.Bottom += P;
    }
    hr.Right -= XYOffset().X;
    hr.Left += 1 + XYOffset().X;
    hr.Top += 1 + XYOffset().Y;
    if (HasCheckBox(RC, ARow)) hr.Left += FControlLook.CheckSize();
    TCanvas& cv = measureCanvas();
    TGridDrawState st;
    TBrush brush;
    TFont font = Font();
    GetFontProperties(ACol, RC, ARow, st, font, brush, false);
    cv.SetFont(font);
    THTMLPaintOptions o;
    o.X = X;
    o.Y = y;
    o.HitTestOnly = true;
    o.FocusedLinkIndex = -1;
    o.HoverLinkIndex = -1;
    o.ShadowOffset = 1;
    o.WordWrap = !EnhTextSize();
    o.LinkColor = URLColor();
    o.ShadowColor = 0x808080;
    SetCellHTMLPictures(o);
    return PaintHTMLText(cv, Text, hr, o, Hit) && !Hit.ControlID.isEmpty();
}

bool TZurIrovodUdav::moveLinkHover(int ACol, int ARow, int X, int Y)
{
    const bool inCell = ACol >= 0 && ARow >= 0 && ACol < ColCount() && ARow < RowCount();
    const int rc = inCell ? RealColIndex(ACol) : -1;
    const QString text = inCell && rc >= 0 ? Cells(rc, ARow) : QString();
    const bool html = inCell && CellTextKind(text, EnableHTML()) == 1;
    QString anchor;
    int linkIndex = -1;
    QString hint;
    if (html) {
        THTMLPaintResult hit;
        linkHitTest(text, ACol, ARow, rc, X, Y, hit);
        anchor = hit.HitRef;
        linkIndex = hit.LinkIndexAtPoint;
        hint = hit.LinkTitle;
    }
    TPoint& hc = mouseMove.FHoverCell;
    const auto repaintValid = [&](TPoint P) {
        if (P.X >= 0 && P.Y >= 0 && P.X < ColCount() && P.Y < RowCount()) RepaintCell(P.X, P.Y);
    };
    if (URLUnderlineOnHover()) {
        if (html) {
            const bool cellChanged = hc.X != ACol || hc.Y != ARow;
            if (cellChanged || mouseMove.FHoverlink >= 0) repaintValid(hc);
            if (cellChanged || linkIndex != mouseMove.FHoverlink) {
                hc = TPoint{ACol, ARow};
                mouseMove.FHoverlink = linkIndex;
                RepaintCell(ACol, ARow);
            }
        } else if (hc.X >= 0 || mouseMove.FHoverlink >= 0) {
            const TPoint old = hc;
            hc = TPoint{-1, -1};
            mouseMove.FHoverlink = -1;
            repaintValid(old);
        }
    }
    if (!anchor.isEmpty()) {
        if (hint.isEmpty() && OnAnchorHint) OnAnchorHint(this, ARow, ACol, hint);
        if (hint != hints.FLastAnchorHint && !hints.FLastAnchorHint.isEmpty() && anchor != mouseMove.FAnchor) {
            hints.FLastAnchorHint = hint;
            CancelHint();
        }
        if (anchor != mouseMove.FAnchor) {
            mouseMove.FAnchor = anchor;
            if (OnAnchorEnter) OnAnchorEnter(this, ARow, ACol, anchor);
        }
        return true;
    }
    if (!mouseMove.FAnchor.isEmpty()) {
        const QString left = mouseMove.FAnchor;
        mouseMove.FAnchor.clear();
        if (OnAnchorExit) OnAnchorExit(this, ARow, ACol, left);
    }
    // A plain text with a link scheme is a link as a whole.
    return inCell && !html && URLShow() && HasURLScheme(text);
}
