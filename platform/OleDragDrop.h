// Drop-target registration for windows: a registered window hands the drag events it gets to its target,
// as the system's drag and drop calls the target registered for a window handle.
#pragma once

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QWidget>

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

}  // namespace platform
