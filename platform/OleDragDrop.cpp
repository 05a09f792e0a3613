// Drop-target registration for windows.
#include "platform/OleDragDrop.h"

#include <QHash>

namespace platform {

namespace {
struct TRegistration {
    std::shared_ptr<IDropTarget> target;
    QMetaObject::Connection gone;
};
QHash<const QWidget*, TRegistration>& targets()
{
    static QHash<const QWidget*, TRegistration> t;
    return t;
}
}  // namespace

bool RegisterDragDrop(QWidget* Window, std::shared_ptr<IDropTarget> Target)
{
    if (!Window || !Target || targets().contains(Window)) return false;
    const QMetaObject::Connection gone = QObject::connect(Window, &QObject::destroyed, [Window] { targets().remove(Window); });
    targets().insert(Window, TRegistration{std::move(Target), gone});
    Window->setAcceptDrops(true);
    return true;
}

void RevokeDragDrop(QWidget* Window)
{
    if (!Window || !targets().contains(Window)) return;
    QObject::disconnect(targets().take(Window).gone);
    Window->setAcceptDrops(false);
}

std::shared_ptr<IDropTarget> RegisteredDropTarget(const QWidget* Window)
{
    const auto it = targets().constFind(Window);
    return it == targets().constEnd() ? nullptr : it->target;
}

}  // namespace platform
