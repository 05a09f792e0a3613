// Moving columns and rows by dragging their headers: the enhanced feedback of the move step (floating
// picture or header button, arrow windows, auto-scroll, drag and no-drop cursors), its end at the release and
// at cancel mode, and the screen cursor.
#include "controls/grid/AdvGrid.h"
#include "platform/EventGuard.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

namespace {

// One screen for the whole program, as the class library has it.
TCursor screenCursor = crDefault;

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The floating picture

TNoActiveForm::TNoActiveForm(QWidget* AOwner, const QPixmap& Picture) : FPicture(Picture)
{
    // Like the arrow windows: never activated, so the grid's window keeps the activation during the move.
    // Transparent for input too: a drag beside the cursor finds the window below it, not this one.
    setParent(AOwner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::WindowTransparentForInput);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The cells below show through.
    setWindowOpacity(192.0 / 255.0);
    resize(FPicture.size() / FPicture.devicePixelRatio());
    hide();
}

void TNoActiveForm::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [this] {
        QPainter p(this);
        p.drawPixmap(0, 0, FPicture);
    });
}

std::unique_ptr<TNoActiveForm> TZurIrovodUdav::SelectionToForm(const TGridRect& R)
{
    const QPixmap grid = grab();
    TRect R1 = CellRectUnclipped(R.Left, R.Top);
    TRect R2 = CellRectUnclipped(R.Right, R.Bottom);
    if (R2.Left < R1.Left) std::swap(R1, R2);
    if (R2.Bottom < R1.Bottom) {
        std::swap(R1.Top, R2.Top);
        std::swap(R1.Bottom, R2.Bottom);
    }
    // From one pixel right of and below the first cell's corner to two past the last cell's, no larger than
    // the grid's own picture (nothing beyond it is painted).
    const qreal dpr = grid.devicePixelRatio();
    const QSize most = grid.size() / dpr;
    const int w = std::clamp(R2.Right - R1.Left + 1, 1, std::max(1, most.width()));
    const int h = std::clamp(R2.Bottom - R1.Top + 1, 1, std::max(1, most.height()));
    QPixmap picture(QSize(w, h) * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.drawPixmap(QPoint(-(R1.Left + 1), -(R1.Top + 1)), grid);
        // The grid lines before the first cells are left out: where those are fixed lines, they are drawn
        // back along the edges.
        p.setPen(platform::ToQColor(GridFixedLineColor()));
        if (R.Left == 0 && FixedCols() > 0 && Options().Contains(Grids::goFixedHorzLine)) p.drawLine(0, 0, 0, h - 1);
        if (R.Top == 0 && FixedRows() > 0 && Options().Contains(Grids::goFixedVertLine)) p.drawLine(0, 0, w - 1, 0);
    }
    return std::make_unique<TNoActiveForm>(this, picture);
}

// ---------------------------------------------------------------------------------------------------------
// Screen cursor and notifications

TCursor TZurIrovodUdav::ScreenCursor()
{
    return screenCursor;
}

void TZurIrovodUdav::SetScreenCursor(TCursor Value)
{
    if (Value == screenCursor) return;
    if (Value == crDefault)
        QGuiApplication::restoreOverrideCursor();
    else if (screenCursor == crDefault)
        QGuiApplication::setOverrideCursor(gridCursor(Value));
    else
        QGuiApplication::changeOverrideCursor(gridCursor(Value));
    screenCursor = Value;
}

void TZurIrovodUdav::DoStartBlockFocus()
{
    if (OnStartBlockFocus) OnStartBlockFocus(this);
}

void TZurIrovodUdav::DoEndBlockFocus()
{
    if (OnEndBlockFocus) OnEndBlockFocus(this);
}

TArrowWindow* TZurIrovodUdav::MoveArrow(TArrowDirection Direction) const
{
    switch (Direction) {
    case arrUp: return ArwU.get();
    case arrDown: return ArwD.get();
    case arrLeft: return ArwL.get();
    case arrRight: return ArwR.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// The move step

void TZurIrovodUdav::DragMoveColumn(int FromIndex, int ToIndex)
{
    dragMove.FMoveEnded = true;
    MoveColumn(FromIndex, ToIndex);
}

void TZurIrovodUdav::DragMoveRow(int FromIndex, int ToIndex)
{
    dragMove.FMoveEnded = true;
    MoveRow(FromIndex, ToIndex);
}

void TZurIrovodUdav::hideMoveArrows()
{
    for (TArrowWindow* a : {ArwU.get(), ArwD.get(), ArwL.get(), ArwR.get()})
        if (a) a->hide();
}

void TZurIrovodUdav::placeColumnArrows(int ACol)
{
    // The target of the previous step: the arrows trail the pointer by one move.
    const int t = chrome.FMoveColInd;
    const TRect R = t >= FixedCols() && t >= 0 && t < ColCount() ? CellRect(t, 0) : TRect{};
    if (ACol < 0 || R.IsEmpty() || t < LeftCol()) {
        ArwU->hide();
        ArwD->hide();
        return;
    }
    // Before the target when it lies before the moved column, after it otherwise (mirrored: on screen).
    const bool before = t < Movecell;
    const int edge = before != UseRightToLeftAlignment() ? R.Left : R.Right;
    ArwU->move(mapToGlobal(QPoint(edge - 5, R.Bottom)));
    ArwD->move(mapToGlobal(QPoint(edge - 5, R.Top - 8)));
    ArwU->show();
    ArwD->show();
}

void TZurIrovodUdav::placeRowArrows(int ACol)
{
    const int t = press.FMoveRowInd;
    // The footer shown as the last row never receives a row.
    const bool footer = FloatingFooter().Visible() && FloatingFooter().FooterStyle() == fsFixedLastRow &&
                        t == RowCount() - 1;
    const TRect R = t >= FixedRows() && t >= 0 && t < RowCount() && ColCount() > 0 ? CellRect(0, t) : TRect{};
    if (ACol < 0 || footer || R.IsEmpty() || t < TopRow()) {
        ArwL->hide();
        ArwR->hide();
        return;
    }
    const int y = (t > Movecell ? R.Bottom : R.Top) - 5;
    ArwL->move(mapToGlobal(QPoint(R.Left - 10, y)));
    ArwR->move(mapToGlobal(QPoint(R.Right, y)));
    ArwL->show();
    ArwR->show();
}

void TZurIrovodUdav::moveHeaderFeedback(int ACol, int ARow, int X, int Y)
{
    if (!Moving()) return;
    const bool cols = GridState() == gsColMoving;
    // The application may end the move at any step.
    bool Allow = true;
    if (cols && OnColumnMove) OnColumnMove(this, Movecell, Allow);
    if (!cols && OnRowMove) OnRowMove(this, Movecell, Allow);
    if (!Allow) {
        CancelMode();
        return;
    }
    if (RowCount() <= 1 || (X == press.Clickposx && Y == press.Clickposy) || !EnhRowColMove() || press.FSizingFixed ||
        press.FSizingFixedR)
        return;
    if (!dragMove.FBlocking) {
        dragMove.FBlocking = true;
        DoStartBlockFocus();
    }
    const bool showCells = FDragDropSettings.ShowCells();
    THeaderDragButton* button = MoveButton();
    if (cols && Movecell >= FixedCols() && ARow >= 0 && Movecell < ColCount()) {
        if (!dragMove.MoveForm && showCells)
            dragMove.MoveForm = SelectionToForm(TGridRect{Movecell, 0, Movecell, TopRow() + VisibleRowCount() - FixedRows()});
        button->SetCaption(Cells(RealColIndex(Movecell), 0));
        button->resize(ColWidths(Movecell), RowHeights(ARow));
        button->update();
    } else if (!cols && Movecell >= FixedRows() && ACol >= 0 && Movecell < RowCount()) {
        if (!dragMove.MoveForm && showCells)
            dragMove.MoveForm = SelectionToForm(TGridRect{0, Movecell, LeftCol() + VisibleColCount() - FixedCols(), Movecell});
        button->SetCaption(Cells(RealColIndex(0), Movecell));
        button->resize(ColWidths(ACol), RowHeights(Movecell));
        button->update();
    }
    // The picture keeps the press point under the pointer.
    const QPoint at(X - MoveOfsX, Y - MoveOfsY);
    if (showCells) {
        if (TNoActiveForm* form = dragMove.MoveForm.get()) {
            QPoint P = mapToGlobal(at);
            if (UseRightToLeftAlignment()) P.setX(ColWidths(0) + P.x() - form->width());
            form->move(P);
            form->show();
            form->raise();
        }
    } else {
        button->move(mapToGlobal(at));
    }
    if (cols) {
        placeColumnArrows(ACol);
        chrome.FMoveColInd = ACol;
        press.FMoveRowInd = 0;
        if (OnColumnMoving) OnColumnMoving(this, ACol, Allow);
    } else {
        placeRowArrows(ACol);
        chrome.FMoveColInd = 0;
        press.FMoveRowInd = ARow;
        if (OnRowMoving) OnRowMoving(this, ARow, Allow);
    }
    // From outside the scrollable area the view follows the pointer, one line per move.
    if (cols && VisibleColCount() < ColCount() - FixedCols()) {
        const int x = UseRightToLeftAlignment() ? width() - 1 - X : X;
        const int fixedWidth = FixedColsWidth();
        if (x < fixedWidth && LeftCol() > FixedCols()) {
            SetLeftCol(LeftCol() - 1);
            Invalidate();
        } else if (x > width() && LeftCol() + VisibleColCount() < ColCount()) {
            SetLeftCol(LeftCol() + 1);
            Invalidate();
        }
    } else if (!cols && VisibleRowCount() < RowCount() - FixedRows()) {
        const int fixedHeight = FixedRowsHeight();
        if (Y < fixedHeight && TopRow() > FixedRows()) {
            SetTopRow(TopRow() - 1);
            Invalidate();
        } else if (Y > height() && TopRow() + VisibleRowCount() < RowCount()) {
            SetTopRow(TopRow() + 1);
            Invalidate();
        }
    }
    if (!showCells && !dragMove.FButtonShown) {
        dragMove.FButtonShown = true;
        button->show();
        button->raise();
    }
    button->setEnabled(true);
    SetScreenCursor(Allow ? crDrag : crNoDrop);
}

// ---------------------------------------------------------------------------------------------------------
// The end of a move

void TZurIrovodUdav::endMoveFeedback()
{
    if (winproc.FMoveButton) {
        winproc.FMoveButton->setEnabled(false);
        winproc.FMoveButton->hide();
    }
    dragMove.FButtonShown = false;
    dragMove.MoveForm.reset();
    hideMoveArrows();
    // The painter shows no header as the drop target any more.
    chrome.FMoveColInd = -1;
    press.FMoveRowInd = -1;
    if (ScreenCursor() == crDrag || ScreenCursor() == crNoDrop) SetScreenCursor(crDefault);
    if (dragMove.FBlocking) {
        dragMove.FBlocking = false;
        DoEndBlockFocus();
    }
}

bool TZurIrovodUdav::endEnhancedMove(int ACol, int ARow)
{
    const TCursor cursor = ScreenCursor();
    if ((cursor != crDrag && cursor != crNoDrop) || !Moving() || !EnhRowColMove()) return false;
    const bool cols = GridState() == gsColMoving;
    const bool Drop = cursor == crDrag;
    const int from = Movecell;
    endMoveFeedback();
    // The state is normal before anything moves, so the library's release does not move again.
    KillMoveTimer();
    gridState_ = gsNormal;
    if (Drop) {
        if (cols && from >= FixedCols() && from < ColCount() && ACol >= FixedCols() && from != ACol)
            MoveColumn(from, ACol);
        if (!cols && from >= FixedRows() && from < RowCount() && ARow >= FixedRows() && from != ARow)
            MoveRow(from, ARow);
    } else if (from >= 0) {
        if (cols)
            RepaintRow(0);
        else
            RepaintCol(0);
    }
    return true;
}

void TZurIrovodUdav::CancelMode()
{
    if (Moving()) {
        endMoveFeedback();
        dragMove.FMoveEnded = true;
    }
    TBaseGrid::CancelMode();
}
