// The string grid's moving of columns and rows by dragging their header cells: the press that starts it,
// the drop position that follows the pointer with its line and drag-scroll timer, the release that moves,
// and the cancel-mode step that ends a move where it started.
#include "platform/EventGuard.h"
#include "platform/StringGrid.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

// The drop line's thickness and the drag-scroll timer's period.
constexpr int MoveLineWidth = 3;
// With one line per tick, this period limits drag-scrolling to about 16 lines a second.
constexpr int MoveTimerMs = 60;

}  // namespace

void TStringGrid::DragMoveColumn(int FromIndex, int ToIndex)
{
    // Both indexes are display positions and are turned into storage positions before the move.
    MoveColumn(RealColOf(FromIndex), RealColOf(ToIndex));
}

// Returns true when the press belongs to a move, either one it starts here or one already under
// way. A press it declines leaves the state and the move fields untouched.
bool TStringGrid::MovingMouseDown(TMouseButton Button, int X, int Y)
{
    // Another button during a move leaves the move as it is.
    if (Moving()) return true;
    if (Button != mbLeft) return false;
    int c = -1;
    int r = -1;
    MouseToCell(X, Y, c, r);
    if (c < 0 || r < 0) return false;
    // Column headers lie in the fixed rows and row headers in the fixed columns. With one fixed
    // row and one fixed column, cell (3, 0) moves column 3, cell (0, 3) moves row 3, and the
    // corner (0, 0) moves nothing.
    const bool cols = options_.Contains(Grids::goColMoving) && r < fixedRows_ && c >= fixedCols_;
    const bool rows = !cols && options_.Contains(Grids::goRowMoving) && c < fixedCols_ && r >= fixedRows_;
    if (!cols && !rows) return false;
    if (IsOnSizingEdge(X, Y)) return false;
    gridState_ = cols ? Grids::gsColMoving : Grids::gsRowMoving;
    Movecell = cols ? c : r;
    const TRect R = CellRect(c, r);
    MoveOfsX = X - R.Left;
    MoveOfsY = Y - R.Top;
    // Starting on the moved line itself keeps the drop line hidden until the pointer reaches
    // another line.
    moving_.Pos = Movecell;
    moving_.LastX = X;
    moving_.LastY = Y;
    if (ShowsMoveLine()) {
        // The timer is made on first use, belongs to the grid and is reused by later moves, which
        // only start and stop it.
        if (!moving_.Timer) {
            moving_.Timer = new QTimer(this);
            moving_.Timer->setInterval(MoveTimerMs);
            QObject::connect(moving_.Timer, &QTimer::timeout, this,
                             [this] { platform::Guarded([this] { moveTimerTick(); }); });
        }
        moving_.Timer->start();
    }
    updateMoveLine();
    return true;
}

// Gives the display index of the line a drop at this point would target, or -1 when no line is
// movable. The axis comes from gridState_, so the call must come before the state is reset.
int TStringGrid::movePosAt(int X, int Y)
{
    const bool rows = gridState_ == Grids::gsRowMoving;
    const int count = axisCount(rows);
    const int fixed = axisFixed(rows);
    if (count <= fixed) return -1;
    // Along the moved axis only, in the left-to-right layout.
    const std::int64_t p = rows ? Y : (UseRightToLeftAlignment() ? width() - 1 - X : X);
    int d = -1;
    // Over the fixed lines or before them, the target is the first line in view; past the far edge
    // it is the last one in view.
    if (p < axisAbs(rows, fixed))
        d = axisFirst(rows);
    else if (p >= axisLimit(rows))
        d = axisAt(rows, axisLimit(rows) - 1);
    else
        d = axisAt(rows, p);
    // Past the last line: the last line.
    if (d < 0) d = count - 1;
    // Fixed lines are never a target: with 10 lines and 1 fixed, the result stays within 1 to 9.
    return std::clamp(d, fixed, count - 1);
}

bool TStringGrid::MovingMouseMove(int X, int Y)
{
    if (!Moving()) return false;
    // Kept for moveTimerTick, which has to work while the pointer rests and no mouse events
    // arrive.
    moving_.LastX = X;
    moving_.LastY = Y;
    const int pos = movePosAt(X, Y);
    if (pos != moving_.Pos) {
        moving_.Pos = pos;
        updateMoveLine();
    }
    return true;
}

bool TStringGrid::MovingMouseUp(TMouseButton Button, int X, int Y)
{
    if (!Moving()) return false;
    if (Button != mbLeft) return true;
    const bool cols = gridState_ == Grids::gsColMoving;
    const int from = Movecell;
    // Read while gridState_ still names the axis being moved.
    const int to = movePosAt(X, Y);
    // The move is over before any line is moved, so code run by the drop finds the grid in its
    // normal state.
    gridState_ = Grids::gsNormal;
    KillMoveTimer();
    // The grid may have shrunk while the button was held.
    const int count = axisCount(!cols);
    // A drop on the starting line, or with no valid target, still uses up the release but moves
    // nothing.
    if (from < axisFixed(!cols) || from >= count || to < 0 || to >= count || from == to) return true;
    if (cols)
        DragMoveColumn(from, to);
    else
        DragMoveRow(from, to);
    return true;
}

void TStringGrid::moveTimerTick()
{
    if (!Moving()) {
        KillMoveTimer();
        return;
    }
    // From outside the scrollable area the view scrolls one line per tick towards the pointer.
    const bool rows = gridState_ == Grids::gsRowMoving;
    const std::int64_t p = rows ? moving_.LastY : (UseRightToLeftAlignment() ? width() - 1 - moving_.LastX : moving_.LastX);
    const int first = axisFirst(rows);
    int next = first;
    if (p < axisAbs(rows, axisFixed(rows)) && first > axisFixed(rows))
        next = first - 1;
    else if (p >= axisLimit(rows) && first < axisMaxFirst(rows))
        next = first + 1;
    // The pointer is over the scrollable area, or the view is already at its end in that
    // direction.
    if (next == first) return;
    if (rows)
        SetTopRow(next);
    else
        SetLeftCol(next);
    moving_.Pos = movePosAt(moving_.LastX, moving_.LastY);
    updateMoveLine();
}

void TStringGrid::KillMoveTimer()
{
    if (moving_.Timer) moving_.Timer->stop();
    if (moving_.Line) moving_.Line->hide();
}

// An empty rectangle means no line is to be drawn: no move, no target, or a target equal to the
// moved line.
TRect TStringGrid::MoveLineRect() const
{
    if (!Moving() || moving_.Pos < 0 || moving_.Pos == Movecell) return TRect{};
    const bool rows = gridState_ == Grids::gsRowMoving;
    const std::int64_t lead = axisPos(rows, moving_.Pos);
    if (lead < 0) return TRect{};
    // Before the target when the line comes from behind it, after it otherwise.
    const std::int64_t edge = moving_.Pos < Movecell ? lead : lead + axisSize(rows, moving_.Pos);
    // Capped at the limit of the view, so a target cut off there still shows its line. For a lead
    // of 100 and a size of 64, a forward move has its edge at 164 and the line covers 163 to 165.
    const int e = static_cast<int>(std::min<std::int64_t>(edge, axisLimit(rows)));
    const int from = e - MoveLineWidth / 2;
    const TRect layout = rows ? TRect{0, from, ClientGridWidth(), from + MoveLineWidth}
                              : TRect{from, 0, from + MoveLineWidth, ClientGridHeight()};
    return MirrorRect(layout);
}

void TStringGrid::updateMoveLine()
{
    const TRect R = ShowsMoveLine() ? MoveLineRect() : TRect{};
    if (R.IsEmpty()) {
        if (moving_.Line) moving_.Line->hide();
        return;
    }
    if (!moving_.Line) {
        auto* line = new QWidget(this);
        // The line lies close to the pointer, so mouse events must pass through it to the grid.
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->setFocusPolicy(Qt::NoFocus);
        line->setAutoFillBackground(true);
        QPalette pal = line->palette();
        pal.setColor(QPalette::Window, Qt::black);
        line->setPalette(pal);
        moving_.Line = line;
    }
    moving_.Line->setGeometry(R.Left, R.Top, R.Width(), R.Height());
    // Other children of the grid, such as the in-place editor, could otherwise cover the line.
    moving_.Line->raise();
    moving_.Line->show();
}

void TStringGrid::CancelMode()
{
    // Nothing has been reordered before the release, so clearing the state is enough to drop the
    // move; the later release then finds no move.
    if (Moving()) {
        gridState_ = Grids::gsNormal;
        KillMoveTimer();
    } else if (gridState_ == Grids::gsSelecting) {
        gridState_ = Grids::gsNormal;
    }
}

// Only Escape is swallowed. The other events may cancel the move but return false, so the grid
// still handles them as usual.
bool TStringGrid::movingEvent(QEvent* e)
{
    if (!Moving()) return false;
    switch (e->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) return false;
        platform::Guarded([this] { CancelMode(); });
        e->accept();
        return true;
    case QEvent::FocusOut: {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        // Focus lost for other reasons leaves the move running.
        if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason)
            platform::Guarded([this] { CancelMode(); });
        return false;
    }
    case QEvent::WindowDeactivate:
    case QEvent::UngrabMouse:
    case QEvent::Hide:
        platform::Guarded([this] { CancelMode(); });
        return false;
    default: return false;
    }
}
