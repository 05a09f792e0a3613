// Drop-target registration for windows: a registered window hands the drag events it gets to its target,
// as the system's drag and drop calls the target registered for a window handle.
#pragma once

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QWidget>

#include <QDrag>

#include <functional>
#include <memory>

namespace platform {

class IDropTarget {
public:
    virtual ~IDropTarget() = default;
    virtual void DragEnter(QWidget& Window, QDragEnterEvent& E) = 0;
    virtual void DragOver(QWidget& Window, QDragMoveEvent& E) = 0;
    virtual void DragLeave(QWidget& Window) = 0;
    virtual void Drop(QWidget& Window, QDropEvent& E) = 0;
};

// False when the window already has a target (or either is missing). The registration ends with the
// window.
bool RegisterDragDrop(QWidget* Window, std::shared_ptr<IDropTarget> Target);
void RevokeDragDrop(QWidget* Window);
std::shared_ptr<IDropTarget> RegisteredDropTarget(const QWidget* Window);

// Runs a drag of Data (taken over) and answers the action the target took (Qt::IgnoreAction when cancelled
// or refused). Feedback hears each action the target shows; Query is called at the start and while the drag
// loop runs.
Qt::DropAction DoDragDrop(QMimeData* Data, Qt::DropActions Allowed, Qt::DropAction Default,
                          const std::function<void(Qt::DropAction)>& Feedback, const std::function<void()>& Query);

// In place of the system's drag loop (tests deliver the drop events themselves): the runner gets the drag.
// An empty one restores the loop; the previous one is returned.
using TDragRunner = std::function<Qt::DropAction(QDrag& Drag, Qt::DropActions Allowed, Qt::DropAction Default)>;
TDragRunner SetDragRunner(TDragRunner Runner);

}  // namespace platform
