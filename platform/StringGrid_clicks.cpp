// The mouse leaving the grid, and the order in which the grid's steps see a double click: press, release,
// double click, release, whatever order the events came in.
#include "platform/StringGrid.h"

#include "platform/EventGuard.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>

#include <cstdlib>

namespace {

TMouseButton stepButton(Qt::MouseButton b)
{
    return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}

}  // namespace

void TStringGrid::leaveEvent(QEvent* e)
{
    TControlT<QWidget>::leaveEvent(e);
    platform::Guarded([this] { MouseLeave(); });
}

bool TStringGrid::holdPress(QMouseEvent* e)
{
    if (clicks_.held) deliverHeldPress();
    const QStyleHints* hints = QGuiApplication::styleHints();
    const quint64 t = e->timestamp();
    const QPoint global = e->globalPosition().toPoint();
    const QPoint d = global - clicks_.lastAt;
    const int dist = hints->mouseDoubleClickDistance();
    // Qt's own test for a double click: the same button again, soon enough and close enough.
    const bool second = e->button() == clicks_.lastButton && t >= clicks_.lastTime &&
                        t - clicks_.lastTime < static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
                        std::abs(d.x()) <= dist && std::abs(d.y()) <= dist;
    clicks_.lastButton = e->button();
    clicks_.lastTime = t;
    clicks_.lastAt = global;
    if (!second && !e->flags().testFlag(Qt::MouseEventCreatedDoubleClick)) return false;
    clicks_.held = true;
    clicks_.heldButton = stepButton(e->button());
    clicks_.heldShift = e->modifiers();
    clicks_.heldAt = e->position().toPoint();
    // Qt sends the double click right after its press; if none came, the press was a plain one.
    QTimer::singleShot(0, this, [this] {
        if (clicks_.held) deliverHeldPress();
    });
    return true;
}

void TStringGrid::deliverHeldPress()
{
    if (!clicks_.held) return;
    clicks_.held = false;
    const TMouseButton b = clicks_.heldButton;
    const Qt::KeyboardModifiers shift = clicks_.heldShift;
    const QPoint at = clicks_.heldAt;
    platform::Guarded([&] { MouseDown(b, shift, at.x(), at.y()); });
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    const TMouseButton b = stepButton(e->button());
    // The held press of this double click is not delivered: the double click stands for it.
    if (clicks_.held && clicks_.heldButton == b)
        clicks_.held = false;
    else
        deliverHeldPress();
    // A third press starts afresh, as Qt counts it.
    clicks_.lastButton = Qt::NoButton;
    // Only the left button has a double-click step.
    if (b != mbLeft) return;
    const QPoint p = e->position().toPoint();
    platform::Guarded([&] { DblClick(e->modifiers(), p.x(), p.y()); });
}
