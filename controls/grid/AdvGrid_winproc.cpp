// The grid's wheel handling, the top-left-changed step, the thin scroll controls of the Metro style and the
// floating header drag button.
//
// Invariants: a thumb's place and size come from the counts, TopRow/LeftCol and the few fixed sizes only
// (never a walk over the rows), so the controls cost the same at a million rows as at ten; every division
// by a count or a length is guarded, and a zero span leaves the view as it is.
#include "controls/grid/AdvGrid.h"

#include "controls/foundation/AsgHTMLE.h"
#include "platform/EventGuard.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Rounds halves to the even neighbour, as the thumb arithmetic expects.
int roundEven(double v)
{
    // The result rests on the default floating-point rounding mode: 2.5 gives 2, 3.5 gives 4 and
    // 0.5 gives 0.
    return static_cast<int>(std::nearbyint(v));
}

// Extent of a scroll control across its direction. It is also the upper limit in SetScrollWidth,
// so a painted thumb cannot be wider than the widget that holds it.
constexpr int MetroControlThickness = 6;
// Lower limit for the thumb's length, so that it can still be grabbed when the visible part is a
// tiny share of the rows.
constexpr int MinThumb = 20;

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Wheel

void TZurIrovodUdav::wheelEvent(QWheelEvent* e)
{
    // One step per wheel message, whatever its size: a high-resolution wheel sends many small deltas and each
    // of them moves the grid.
    const int delta = e->angleDelta().y();
    // Accepted before the zero test, so a purely sideways wheel message is used up here too and
    // does not travel on to the parent widget.
    e->accept();
    if (delta == 0) return;
    const QPoint p = e->position().toPoint();
    const Qt::KeyboardModifiers mods = e->modifiers();
    // Qt reports a negative vertical angle when the wheel turns towards the user, which is the
    // downward direction here.
    platform::Guarded([&] { HandleWheel(delta < 0, mods, TPoint{p.x(), p.y()}); });
}

// Hook with no action of its own. HandleWheel passes the row distance and a flag that starts as
// true; an implementation that clears the flag keeps the wheel events from being raised.
void TZurIrovodUdav::DoWheelMoved(int, bool&) {}

void TZurIrovodUdav::HandleWheel(bool Down, Qt::KeyboardModifiers Shift, TPoint MousePos)
{
    // Two modes follow: in scroll mode the view moves and the current row stays where it is,
    // otherwise the current row moves and the view follows from that. Events and the selection
    // notice come last, when the new position is settled.
    bool handled = true;
    const int lines = std::max(1, scroll.wheelscrl);
    if ((Shift & Qt::ControlModifier) && IntelliZoom()) {
        // Zooming leaves the method at once, so it neither moves the selection nor raises a wheel
        // event.
        Zoom(Down ? lines : -lines);
        // The larger or smaller font needs cells that fit it.
        AutoSizeCells(true, 4, 4);
        return;
    }
    if (!EnableWheel() || (FixedRowAlways() && RowCount() == 1)) return;

    const TGridRect before = Selection();
    const bool scrollMode = MouseActions().WheelAction() == waScroll;
    // A configured increment takes precedence; zero or a negative one falls back to the line
    // count, which is at least 1.
    int n = MouseActions().WheelIncrement() > 0 ? MouseActions().WheelIncrement() : lines;
    int target = Row();
    if (!scrollMode) {
        // The target may lie outside the grid at this point; the clamp further down brings it back
        // between the fixed rows and the footers.
        target = Down ? Row() + n : Row() - n;
    } else if (Down) {
        // Never further than the last row that still fills the view.
        if (TopRow() < MaxTopRow() && TopRow() + n >= FixedRows()) SetTopRow(std::min(TopRow() + n, MaxTopRow()));
    } else {
        // Shortens the last step so that it ends exactly on the first scrolling row. With TopRow
        // 3, one fixed row and n = 5, n becomes 2 and the view goes to row 1.
        if (TopRow() - n < FixedRows()) n = TopRow() - FixedRows();
        if (TopRow() > FixedRows() && TopRow() - n >= FixedRows()) SetTopRow(TopRow() - n);
    }

    // Footer rows cannot become current: with 10 rows and one footer the last movable row is 8.
    // The test below also keeps the bounds of the clamp in order, which std::clamp requires.
    const int lastMovable = RowCount() - FixedFooters() - 1;
    if (lastMovable < FixedRows()) return;  // no movable row to go to
    target = std::clamp(target, FixedRows(), lastMovable);
    if (Col() > ColCount() - 1 && Row() > RowCount() - 1) FocusCell(ColCount() - 1, RowCount() - 1);
    // Without a scrolling column the upper bound would be below the lower one, and std::clamp has
    // no defined result for that.
    if (ColCount() > FixedCols()) {
        const int c = std::clamp(Col(), FixedCols(), ColCount() - 1);
        if (c != Col()) SetCol(c);
    }

    int moved = 0;
    if (target >= 0 && target < RowCount()) {
        BeginUpdate();
        // Changing the row may scroll sideways when whole rows are selected, so the left column is
        // noted first and put back after the move if the options ask for it.
        const int left = LeftCol();
        if (MouseActions().DisjunctRowSelect() && !scrollMode) ClearRowSelect();
        // Taken before the row is set, so it is the distance asked for, even if the grid then
        // refuses the row. In scroll mode it is 0 as long as the current row is a movable one.
        moved = target - Row();
        if (!scrollMode) {
            SetRow(target);
            // A row that may not become current: try half the way.
            if (Row() != target) {
                // From row 5 with a refused target of 10, half of the distance is 2.5, rounded to
                // 2, so row 7 is tried. A refused step of one row rounds to 0 and the row stays.
                SetRow(Row() + roundEven((target - Row()) / 2.0));
                if (TopRow() > FixedRows()) SetTopRow(TopRow() - 1);
            }
        }
        if (Options().Contains(Grids::goRowSelect) && Navigation().KeepHorizScroll()) SetLeftCol(left);
        EndUpdate();
    }
    DoWheelMoved(moved, handled);
    // With a wheel increment or disjunct row selection the wheel events tell the program; the shift state and
    // position only with disjunct row selection.
    if ((MouseActions().WheelIncrement() != 0 || MouseActions().DisjunctRowSelect()) && handled) {
        const bool disjunct = MouseActions().DisjunctRowSelect();
        const TShiftState sh = disjunct ? Shift : TShiftState{};
        const TPoint pos = disjunct ? MousePos : TPoint{0, 0};
        bool eventHandled = false;
        // The handlers run after the move, so they find the new row and top row already in place.
        if (Down && OnMouseWheelDown) OnMouseWheelDown(this, sh, pos, eventHandled);
        if (!Down && OnMouseWheelUp) OnMouseWheelUp(this, sh, pos, eventHandled);
    }
    const TGridRect after = Selection();
    // Compared with the selection noted at the start, so a wheel step that merely scrolled the
    // view raises no selection notice.
    if (after != before) DoSelectionChanged(after.Left, after.Top, after.Right, after.Bottom);
    if (SearchFooter().Visible() && TopRow() == MaxTopRow()) ScrollAboveSearchFooter();
}

// ---------------------------------------------------------------------------------------------------------
// Top-left change

void TZurIrovodUdav::TopLeftChanged()
{
    TBaseGrid::TopLeftChanged();
    // The footer's columns follow the grid's sideways.
    UpdateFooter();
    // The in-cell scroll bar stood over a cell that has moved; the next move places it again.
    hideCellScrollBar();
    if (SelectionRectangle()) {
        // The whole view is repainted just for a selection that spans more than one row; a
        // selection within one row, however wide, does not ask for it here.
        const TGridRect s = Selection();
        if (s.Bottom > s.Top) Invalidate();
    }
    // A text editor scrolls with the grid; the other editors stand over the cell they were opened on.
    if (EditMode() && EditControl() != edNormal) HideInplaceEdit();
    if (cellControls.FControlList.Count() > 0) CellControlsUpdate(false);
    winproc.FOldLeftCol = LeftCol();
    winproc.FOldTopRow = TopRow();
    // A synchronised grid follows the view; the flag keeps two grids that follow each other from ping-pong.
    if ((FSyncGrid.ScrollVertical() || FSyncGrid.ScrollHorizontal()) && !lifecycle.FSyncing) {
        // A null link, a grid of another class and a link to this very grid are all passed over.
        auto* other = dynamic_cast<TZurIrovodUdav*>(FSyncGrid.Grid());
        if (other && other != this) {
            // The flag belongs to this grid. If the other grid follows back, it sets this grid's
            // top row, this method runs again, finds the flag set and goes no further.
            lifecycle.FSyncing = true;
            try {
                if (FSyncGrid.ScrollVertical()) other->SetTopRow(TopRow());
                if (FSyncGrid.ScrollHorizontal()) other->SetLeftCol(LeftCol());
            } catch (...) {
                // Left set after an exception, the flag would stop this grid from leading the
                // other one from then on.
                lifecycle.FSyncing = false;
                throw;
            }
            lifecycle.FSyncing = false;
        }
    }
    // The thumbs keep no position of their own: it is worked out from TopRow and LeftCol at each
    // paint, so a repaint is enough to move them.
    if (winproc.FVertScroller) winproc.FVertScroller->update();
    if (winproc.FHorzScroller) winproc.FHorzScroller->update();
}

// ---------------------------------------------------------------------------------------------------------
// The Metro scroll style: two thin painted controls replace the window's scroll bars.

void TZurIrovodUdav::ApplyScrollType()
{
    if (scroll.FScrollType == ssMetro) {
        CreateScrollControls();
        return;
    }
    if (winproc.FVertScroller || winproc.FHorzScroller) FreeScrollControls();
}

void TZurIrovodUdav::CreateScrollControls()
{
    // The pointers are tested one by one, so a repeated call creates just the control that does
    // not exist and keeps the other with its settings.
    if (!winproc.FVertScroller) {
        winproc.FVertScroller = new TScrollControl(this, sdVertical);
        winproc.FVertScroller->show();
    }
    if (!winproc.FHorzScroller) {
        winproc.FHorzScroller = new TScrollControl(this, sdHorizontal);
        winproc.FHorzScroller->show();
    }
    scroll.FScrollControls = true;
    // The window's own bars have to go, or they would show beside the painted controls.
    SetScrollBars(Grids::ssNone);
    ApplyScrollColor();
}

void TZurIrovodUdav::FreeScrollControls()
{
    // QPointer turns null when its object is deleted, so the null tests elsewhere hold afterwards
    // and CreateScrollControls can build new ones. Deleting a null pointer does nothing.
    delete winproc.FVertScroller.data();
    delete winproc.FHorzScroller.data();
    scroll.FScrollControls = false;
}

void TZurIrovodUdav::ApplyScrollColor()
{
    // The colour is looked up while painting, so nothing is copied into the controls. One that was
    // given its own colour through SetColor keeps it.
    for (TScrollControl* c : {winproc.FVertScroller.data(), winproc.FHorzScroller.data()})
        if (c) c->update();
}

TColor TZurIrovodUdav::MetroThumbColor() const
{
    // An explicit scroll colour comes first, then the selection colour, then grey; clNone stands
    // for "not set" in both settings.
    if (scroll.FScrollColor != clNone) return scroll.FScrollColor;
    // The look's selection colour marks what the user acts on; a look without one keeps the neutral grey.
    const TColor sel = look.FSelectionColor;
    return sel == clNone ? TColor(0xC0C0C0) : sel;
}

// ---------------------------------------------------------------------------------------------------------
// TScrollControl

TScrollControl::TScrollControl(TZurIrovodUdav* AOwner, TScrollDirection ADirection)
    : QWidget(AOwner), FGrid(AOwner), FDirection(ADirection)
{
    // Transparent: the grid's cells show around the thumb.
    setAttribute(Qt::WA_NoSystemBackground);
    // A click on the control leaves the keyboard focus where it was, so the grid's keys go on
    // working after scrolling.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    // Watching the grid's events lets the control follow its size without the grid having to call
    // it. The first placement is made directly, as the grid may already have its size.
    if (AOwner) AOwner->installEventFilter(this);
    place();
}

TZurIrovodUdav* TScrollControl::OwnerGrid() const
{
    return FGrid;
}

void TScrollControl::SetColor(TColor Value)
{
    // Set before the equality test, so that a colour equal to the stored one also counts as chosen
    // and wins over MetroThumbColor in paintEvent.
    FColorSet = true;
    if (Value == FColor) return;
    FColor = Value;
    update();
}

void TScrollControl::SetScrollWidth(int Value)
{
    // The range of 1 to 6 keeps the offset computed in paintEvent between 5 and 0.
    Value = std::clamp(Value, 1, MetroControlThickness);
    if (Value == FScrollWidth) return;
    FScrollWidth = Value;
    update();
}

bool TScrollControl::eventFilter(QObject* Watched, QEvent* Event)
{
    // Returning false below lets the grid handle the watched events as usual.
    if (Watched == FGrid && (Event->type() == QEvent::Resize || Event->type() == QEvent::Show)) place();
    return false;
}

void TScrollControl::place()
{
    if (!FGrid) return;
    // QRect::right() is the last pixel inside, hence the + 1: in a rectangle from 0 with width 200
    // the vertical control starts at 194 and covers 194 to 199.
    const QRect r = FGrid->contentsRect();
    if (FDirection == sdVertical)
        setGeometry(r.right() + 1 - MetroControlThickness, r.top(), MetroControlThickness, r.height());
    else
        setGeometry(r.left(), r.bottom() + 1 - MetroControlThickness, r.width(), MetroControlThickness);
    // Child widgets created after this one would otherwise lie on top of it.
    raise();
}

int TScrollControl::first() const
{
    // This and the small helpers below use FGrid without a test. Their callers check it first,
    // mostly through HasThumb, and new callers must do the same.
    return FDirection == sdVertical ? FGrid->TopRow() : FGrid->LeftCol();
}

void TScrollControl::setFirst(int Value)
{
    if (FDirection == sdVertical)
        FGrid->SetTopRow(Value);
    else
        FGrid->SetLeftCol(Value);
}

int TScrollControl::count() const
{
    return FDirection == sdVertical ? FGrid->RowCount() : FGrid->ColCount();
}

int TScrollControl::fixedLead() const
{
    return FDirection == sdVertical ? FGrid->FixedRows() : FGrid->FixedCols();
}

int TScrollControl::visible() const
{
    return FDirection == sdVertical ? FGrid->VisibleRowCount() : FGrid->VisibleColCount();
}

int TScrollControl::maxFirst() const
{
    // Not below the first scrolling index, so the lower and upper limits used for dragging cannot
    // cross when all the rows fit.
    return std::max(fixedLead(), FDirection == sdVertical ? FGrid->MaxTopRow() : FGrid->MaxLeftCol());
}

int TScrollControl::axisLength() const
{
    return FDirection == sdVertical ? height() : width();
}

int TScrollControl::sizeOf(int Index) const
{
    return FDirection == sdVertical ? FGrid->RowHeights(Index) : FGrid->ColWidths(Index);
}

int TScrollControl::TrackStart() const
{
    if (!FGrid) return 0;
    int s = 0;
    // Limited by the count, since a grid may hold fewer rows than its fixed number. The loop runs
    // over the fixed rows alone, so the cost does not grow with the data.
    const int n = std::min(fixedLead(), count());
    for (int i = 0; i < n; ++i) s += sizeOf(i);
    return s;
}

int TScrollControl::TrackLength() const
{
    if (!FGrid) return 0;
    const int trailing = FDirection == sdVertical ? FGrid->FixedFooters() : FGrid->FixedRightCols();
    int tail = 0;
    // Starts no earlier than the end of the fixed rows, so a row is not taken off twice. With a
    // height of 400, a fixed row of 22 and a footer of 22, the track is 356 long.
    for (int i = std::max(fixedLead(), count() - trailing); i < count(); ++i) tail += sizeOf(i);
    return std::max(0, axisLength() - TrackStart() - tail);
}

bool TScrollControl::HasThumb() const
{
    // With 101 rows, one fixed and 100 visible, 100 > 100 is false: everything fits, nothing is
    // painted and presses have no effect.
    return FGrid && count() - fixedLead() > visible();
}

void TScrollControl::GetThumb(int& Pos, int& Size) const
{
    Pos = 0;
    Size = 0;
    // Both divisors used below are tested here. When either is not positive the caller gets a
    // thumb of size 0.
    if (!FGrid || count() <= 0 || count() - fixedLead() <= 0) return;
    const int len = TrackLength();
    // For a track of 380 with 20 of 1001 rows visible the share is 7.6, rounded to 8 and raised to
    // the minimum of 20.
    Size = std::max(MinThumb, roundEven(static_cast<double>(len) * visible() / count()));
    // Same grid, one fixed row, track starting at 20: top row 501 gives 20 + 380 * 500 / 1000 =
    // 210.
    Pos = TrackStart() + roundEven(static_cast<double>(len) * (first() - fixedLead()) / (count() - fixedLead()));
    // The minimum size can push the thumb over the end. At top row 981 the position is 392, and
    // 392 + 20 passes an axis of 400, so the thumb is drawn back to 380.
    if (Pos + Size > axisLength()) Pos = axisLength() - Size;
}

void TScrollControl::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [&] {
        if (!HasThumb()) return;
        int pos = 0, size = 0;
        GetThumb(pos, size);
        TCanvas canvas(this);
        const TColor c = FColorSet ? FColor : FGrid->MetroThumbColor();
        // Pen and brush share the colour, so the thumb has no visible outline.
        canvas.Pen().SetColor(c);
        canvas.Brush().SetColor(c);
        // Flush with the grid's edge, so the thumb keeps clear of the cells' text.
        const int off = MetroControlThickness - FScrollWidth;
        if (FDirection == sdVertical)
            canvas.Rectangle(off, pos, off + FScrollWidth, pos + size);
        else
            canvas.Rectangle(pos, off, pos + size, off + FScrollWidth);
    });
}

void TScrollControl::ScrollMouseDown(int X, int Y)
{
    if (!HasThumb()) return;
    const int at = FDirection == sdVertical ? Y : X;
    int pos = 0, size = 0;
    GetThumb(pos, size);
    // A view too small for one whole row may report 0; a press beside the thumb still has to move
    // by one.
    const int vis = std::max(1, visible());
    if (at < pos) {
        // A press before or behind the thumb pages by the visible count and starts no drag.
        setFirst(std::max(fixedLead(), first() - vis));
    } else if (at > pos + size) {
        setFirst(std::min(first() + vis, maxFirst()));
    } else {
        // The drag keeps the place and first row of the press. Moves are measured from there, so
        // rounding errors do not add up and returning the mouse to its start restores the view.
        FDownOnScroller = true;
        FDownPos = at;
        FDownRow = first();
    }
}

void TScrollControl::ScrollMouseMove(int X, int Y)
{
    if (!FDownOnScroller || !FGrid) return;
    const int at = FDirection == sdVertical ? Y : X;
    // The mouse's way over the control less the first row (column) stands for all the rows (columns).
    const int span = axisLength() - (count() > 0 ? sizeOf(0) : 0);
    if (span <= 0) return;
    // With an axis of 420 and a first row of 20 the span is 400; moving 40 pixels in a grid of
    // 1000 rows stands for 100 rows.
    const double delta = static_cast<double>(at - FDownPos) / span * count();
    // Added in 64 bits, so the start row plus a large distance cannot overflow before the limits
    // are applied.
    const long long want = static_cast<long long>(FDownRow) + roundEven(delta);
    setFirst(static_cast<int>(std::max<long long>(fixedLead(), std::min<long long>(want, maxFirst()))));
}

void TScrollControl::ScrollMouseUp()
{
    FDownOnScroller = false;
}

void TScrollControl::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    // Other buttons do nothing here but are accepted all the same. An ignored press would go on to
    // the parent grid, where a middle click may start panning.
    if (e->button() == Qt::LeftButton) platform::Guarded([&] { ScrollMouseDown(p.x(), p.y()); });
    e->accept();
}

void TScrollControl::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    platform::Guarded([&] { ScrollMouseMove(p.x(), p.y()); });
    e->accept();
}

void TScrollControl::mouseReleaseEvent(QMouseEvent* e)
{
    platform::Guarded([&] { ScrollMouseUp(); });
    e->accept();
}

// ---------------------------------------------------------------------------------------------------------
// THeaderDragButton

THeaderDragButton* TZurIrovodUdav::MoveButton()
{
    // The grid is the button's parent and deletes it; the QPointer notices if it goes earlier, and
    // the next call then makes a new one.
    if (!winproc.FMoveButton) winproc.FMoveButton = new THeaderDragButton(this);
    return winproc.FMoveButton;
}

THeaderDragButton::THeaderDragButton(TZurIrovodUdav* AGrid)
    : QWidget(AGrid, Qt::ToolTip | Qt::FramelessWindowHint), FGrid(AGrid)
{
    // A pop-up window placed on the screen, owned by the grid; it never takes the mouse or the focus from the
    // grid that moves it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void THeaderDragButton::SetCaption(const QString& Value)
{
    if (Value == FCaption) return;
    FCaption = Value;
    update();
}

void THeaderDragButton::SetFlat(bool Value)
{
    if (Value == FFlat) return;
    FFlat = Value;
    update();
}

void THeaderDragButton::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [&] {
        TCanvas canvas(this);
        const TRect r{0, 0, width(), height()};
        canvas.Brush().SetColor(clBtnFace);
        canvas.FillRect(r);
        // Cell 0,0 lends the button the look of a fixed cell, so there must be one. Border and
        // caption are drawn after it, or the cell would cover them.
        if (FGrid && FGrid->ColCount() > 0 && FGrid->RowCount() > 0)
            FGrid->PaintCellExt(canvas, 0, 0, r, TGridDrawState{gdFixed});
        // The border a pop-up window would have.
        canvas.Brush().SetColor(clBtnShadow);
        canvas.FrameRect(r);
        // Chosen after the cell is painted, so the caption does not depend on the font the cell
        // painting left on the canvas.
        canvas.SetFont(FGrid ? FGrid->FixedFont() : canvas.Font());
        if (CaptionIsHTML()) {
            THTMLPaintOptions o;
            o.ImageList = FGrid ? &FGrid->GridImages() : nullptr;
            TRect tr{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
            // Centred as a plain caption is: measured first, then drawn in the middle.
            THTMLPaintOptions measure = o;
            measure.MeasureOnly = true;
            THTMLPaintResult size;
            PaintHTMLText(canvas, FCaption, tr, measure, size);
            // An area 96 wide and text 40 wide give a shift of 28. Text larger than the area gets
            // 0 and starts at the left or top edge instead of outside it.
            const int dx = std::max(0, (tr.Right - tr.Left - size.MaxLineWidth) / 2);
            const int dy = std::max(0, (tr.Bottom - tr.Top - size.TotalHeight) / 2);
            tr.Left += dx;
            tr.Top += dy;
            THTMLPaintResult res;
            PaintHTMLText(canvas, FCaption, tr, o, res);
        } else {
            // A clear brush lets the cell's background show behind the letters.
            canvas.Brush().SetStyle(bsClear);
            TRect tr{r.Left + 2, r.Top, r.Right - 2, r.Bottom};
            canvas.DrawText(FCaption, tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        }
    });
}

// ---------------------------------------------------------------------------------------------------------
// Wheel-click panning

namespace {

// Milliseconds between steps; PanStep moves by one row or column per tick, so this value sets the
// panning speed.
constexpr int PanTimerInterval = 10;
constexpr int PanDeadZone = 5;

// The pan cursor of one direction: a round mark with a dot, and for a moving direction one arrow pointing
// that way, so each of the nine directions reads apart at a glance.
QCursor makePanCursor(int H, int V)
{
    constexpr int S = 32;
    constexpr int M = S / 2;
    QPixmap pm(S, S);
    pm.fill(Qt::transparent);
    {
        // The painter lives in a block of its own, so it has finished with the pixmap before the
        // cursor is made from it.
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(M, M), 9.5, 9.5);
        p.setBrush(QColor(0x40, 0x40, 0x40));
        p.drawEllipse(QPointF(M, M), 2, 2);
        if (H != 0 || V != 0) {
            // Dividing by the length makes diagonal arrows as long as straight ones: for 1, 1 both
            // parts are 0.707 and the tip lies at about 26.6, 26.6, still inside the 32 pixels.
            const double len = std::hypot(H, V);
            const double dx = H / len;
            const double dy = V / len;
            const QPointF tip(M + dx * 15, M + dy * 15);
            const QPointF base(M + dx * 8, M + dy * 8);
            const QPointF side(-dy * 5, dx * 5);
            p.setBrush(Qt::black);
            p.drawPolygon(QPolygonF{tip, base + side, base - side});
        }
    }
    return QCursor(pm, M, M);
}

const QCursor& panCursor(int H, int V)
{
    // Built once: panning asks for one on every timer tick.
    static const std::array<QCursor, 9> cursors = [] {
        std::array<QCursor, 9> c;
        // The index is (v + 1) * 3 + h + 1: up-left is 0, standing still is 4 and down-right is 8.
        // The lookup below must use the same formula.
        for (int v = -1; v <= 1; ++v)
            for (int h = -1; h <= 1; ++h) c[(v + 1) * 3 + h + 1] = makePanCursor(h, v);
        return c;
    }();
    return cursors[(std::clamp(V, -1, 1) + 1) * 3 + std::clamp(H, -1, 1) + 1];
}

}  // namespace

void TZurIrovodUdav::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    platform::Guarded([&] {
        if (winproc.wheelpan) {
            endPanning();
            // This return leaves the lambda alone; the press still reaches the base grid below, so
            // the click that ends panning also acts as an ordinary one.
            return;
        }
        if (e->button() == Qt::MiddleButton) startPanning(p);
    });
    TBaseGrid::mousePressEvent(e);
}

void TZurIrovodUdav::keyPressEvent(QKeyEvent* e)
{
    // A key ends panning first and then has its usual effect.
    if (winproc.wheelpan) platform::Guarded([&] { endPanning(); });
    TBaseGrid::keyPressEvent(e);
}

bool TZurIrovodUdav::startPanning(QPoint At)
{
    // A second start is refused while panning is on; it would save the panning cursor and the
    // switched-off hint as the state to restore.
    if (scroll.wheelmsg == 0 || winproc.wheelpan || winproc.FIntelliPan == ipNone || RowCount() <= FixedRows())
        return false;
    winproc.wheelpan = true;
    scroll.FPanning = true;
    winproc.wheelpanpos = At;
    winproc.FPanH = winproc.FPanV = 0;
    // Cursor and hint setting are saved before they are changed; endPanning puts both back.
    winproc.FPrevCursor = cursor();
    setCursor(panCursor(0, 0));
    winproc.FPanHint = ShowHint();
    SetShowHint(false);
    // With the mouse grabbed, presses outside the grid also arrive here and can end panning. Each
    // grab needs the release in endPanning.
    grabMouse();
    // The timer is made and connected once and then reused; connecting again on every start would
    // run several steps per tick.
    if (!winproc.wheeltimer) {
        winproc.wheeltimer = new QTimer(this);
        winproc.wheeltimer->setInterval(PanTimerInterval);
        connect(winproc.wheeltimer, &QTimer::timeout, this, [this] {
            platform::Guarded([&] {
                // The position is polled rather than taken from move events, so the view keeps
                // moving while the mouse rests away from the origin.
                if (winproc.wheelpan) PanStep(mapFromGlobal(QCursor::pos()));
            });
        });
    }
    winproc.wheeltimer->start();
    delete winproc.FPanGlyph.data();
    winproc.FPanGlyph = new TPanOriginGlyph(this, winproc.FIntelliPan);
    winproc.FPanGlyph->move(At);
    winproc.FPanGlyph->show();
    return true;
}

void TZurIrovodUdav::endPanning()
{
    // The saved cursor and hint are valid only after a start, so a call without one must change
    // nothing.
    if (!winproc.wheelpan) return;
    releaseMouse();
    if (winproc.wheeltimer) winproc.wheeltimer->stop();
    setCursor(winproc.FPrevCursor);
    SetShowHint(winproc.FPanHint);
    winproc.wheelpan = false;
    scroll.FPanning = false;
    winproc.FPanH = winproc.FPanV = 0;
    delete winproc.FPanGlyph.data();
}

void TZurIrovodUdav::PanStep(QPoint Mouse)
{
    if (!winproc.wheelpan || scroll.wheelmsg == 0 || winproc.FIntelliPan == ipNone) return;
    const QPoint o = winproc.wheelpanpos;
    // With the origin at 100, positions 95 to 105 stand still, 94 gives -1 and 106 gives 1. The
    // distance beyond that does not change the speed.
    int h = Mouse.x() < o.x() - PanDeadZone ? -1 : (Mouse.x() > o.x() + PanDeadZone ? 1 : 0);
    int v = Mouse.y() < o.y() - PanDeadZone ? -1 : (Mouse.y() > o.y() + PanDeadZone ? 1 : 0);
    if (winproc.FIntelliPan == ipHorizontal) v = 0;
    if (winproc.FIntelliPan == ipVertical) h = 0;
    winproc.FPanH = h;
    winproc.FPanV = v;

    const TGridRect before = Selection();
    const int lastRow = RowCount() - FixedFooters() - 1;
    const int lastCol = ColCount() - FixedRightCols() - 1;
    // Guarantees that the bounds of the clamps below are in order. Without a scrolling cell only
    // the cursor is updated.
    if (lastRow >= FixedRows() && lastCol >= FixedCols()) {
        int col = std::clamp(Col(), FixedCols(), lastCol);
        int row = std::clamp(Row(), FixedRows(), lastRow);
        if (MouseActions().WheelAction() == waMoveSelection) {
            // One cell per tick, stopping before fixed and footer cells. Focus is set only on a
            // change, so resting at an edge does not select the same cell again and again.
            if (h == -1 && col > FixedCols()) --col;
            if (h == 1 && col < lastCol) ++col;
            if (v == -1 && row > FixedRows()) --row;
            if (v == 1 && row < lastRow) ++row;
            if (col != Col() || row != Row()) FocusCell(col, row);
        } else {
            // In this mode the view moves and the current cell stays; it is refocused only if it
            // lay outside the scrolling area.
            if (col != Col() || row != Row()) FocusCell(col, row);
            // The inner maximum keeps the upper bound from dropping below the fixed columns when
            // everything fits.
            if (h != 0) SetLeftCol(std::clamp(LeftCol() + h, FixedCols(), std::max(FixedCols(), MaxLeftCol())));
            if (v != 0) SetTopRow(std::clamp(TopRow() + v, FixedRows(), std::max(FixedRows(), MaxTopRow())));
        }
    }
    setCursor(panCursor(h, v));
    // Other child widgets of the grid may have come to lie over the origin mark.
    if (winproc.FPanGlyph) winproc.FPanGlyph->raise();
    const TGridRect after = Selection();
    if (after != before) DoSelectionChanged(after.Left, after.Top, after.Right, after.Bottom);
}

TPanOriginGlyph::TPanOriginGlyph(QWidget* AParent, TIntelliPan AMode) : QWidget(AParent), FMode(AMode)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(GlyphSize, GlyphSize);
}

void TPanOriginGlyph::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [&] {
        TCanvas canvas(this);
        const int s = GlyphSize;
        canvas.Pen().SetColor(0x404040);
        canvas.Brush().SetColor(clWhite);
        canvas.Ellipse(0, 0, s, s);
        canvas.Brush().SetColor(0x404040);
        canvas.Ellipse(s / 2 - 2, s / 2 - 2, s / 2 + 3, s / 2 + 3);
        const int m = s / 2;
        // The arrows show the axes that can move; ipBoth passes both tests and gets all four.
        if (FMode == ipVertical || FMode == ipBoth) {
            canvas.Polygon({TPoint{m, 3}, TPoint{m - 4, 8}, TPoint{m + 4, 8}});
            canvas.Polygon({TPoint{m, s - 4}, TPoint{m - 4, s - 9}, TPoint{m + 4, s - 9}});
        }
        if (FMode == ipHorizontal || FMode == ipBoth) {
            canvas.Polygon({TPoint{3, m}, TPoint{8, m - 4}, TPoint{8, m + 4}});
            canvas.Polygon({TPoint{s - 4, m}, TPoint{s - 9, m - 4}, TPoint{s - 9, m + 4}});
        }
    });
}
