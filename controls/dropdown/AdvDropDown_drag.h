// How the edit and its button container put a drag over them to the program's drag events.
#pragma once

#include "platform/EventGuard.h"

#include <QCursor>
#include <QDropEvent>
#include <QPoint>

namespace dropdowndrag {

// OnDragOver's answer (Accept starts true) for a drag entering or moving over Self at the event's place.
template <class Handler, class Self, class State>
bool askOver(const Handler& OnDragOver, Self* self, QDropEvent* e, State s)
{
    bool accept = true;
    const QPoint p = e->position().toPoint();
    platform::Guarded([&] { OnDragOver(self, e->source(), p.x(), p.y(), s, accept); });
    return accept;
}

// Tells OnDragOver that the drag has left Self, at the cursor's place.
template <class Handler, class Self, class State>
void tellLeave(const Handler& OnDragOver, Self* self, State s)
{
    if (!OnDragOver) return;
    bool accept = false;
    const QPoint p = self->mapFromGlobal(QCursor::pos());
    platform::Guarded([&] { OnDragOver(self, nullptr, p.x(), p.y(), s, accept); });
}

// Hands a drop to OnDragDrop; without one the drop is refused.
template <class Handler, class Self>
void deliverDrop(const Handler& OnDragDrop, Self* self, QDropEvent* e)
{
    if (!OnDragDrop) {
        e->ignore();
        return;
    }
    const QPoint p = e->position().toPoint();
    e->acceptProposedAction();
    platform::Guarded([&] { OnDragDrop(self, e->source(), p.x(), p.y()); });
}

}  // namespace dropdowndrag
