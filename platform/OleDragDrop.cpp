// Drop-target registration for windows.
#include "platform/OleDragDrop.h"

#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QTimer>

namespace platform {

namespace {
struct TRegistration {
    std::shared_ptr<IDropTarget> target;
    // The link to the window's destroyed signal, kept so that revoking can cut it.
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
    // Drops the entry with its window; otherwise a later widget at the same address would count as
    // registered.
    const QMetaObject::Connection gone = QObject::connect(Window, &QObject::destroyed, [Window] { targets().remove(Window); });
    targets().insert(Window, TRegistration{std::move(Target), gone});
    Window->setAcceptDrops(true);
    return true;
}

void RevokeDragDrop(QWidget* Window)
{
    if (!Window || !targets().contains(Window)) return;
    // Without the disconnect, each new registration of the window would leave one more handler on
    // it.
    QObject::disconnect(targets().take(Window).gone);
    Window->setAcceptDrops(false);
}

std::shared_ptr<IDropTarget> RegisteredDropTarget(const QWidget* Window)
{
    const auto it = targets().constFind(Window);
    // The shared pointer keeps the target alive for the caller even if the window is revoked
    // meanwhile.
    return it == targets().constEnd() ? nullptr : it->target;
}

namespace {
TDragRunner& dragRunner()
{
    static TDragRunner runner;
    return runner;
}
}  // namespace

TDragRunner SetDragRunner(TDragRunner Runner)
{
    TDragRunner old = std::move(dragRunner());
    dragRunner() = std::move(Runner);
    return old;
}

Qt::DropAction DoDragDrop(QMimeData* Data, Qt::DropActions Allowed, Qt::DropAction Default,
                          const std::function<void(Qt::DropAction)>& Feedback, const std::function<void()>& Query)
{
    auto* drag = new QDrag(QGuiApplication::instance());
    drag->setMimeData(Data);
    QObject::connect(drag, &QDrag::actionChanged, [Feedback](Qt::DropAction A) { Feedback(A); });
    // Called at once because the timer first fires after 15 ms. The timer is local and stops when
    // this function returns.
    Query();
    QTimer poll;
    poll.setInterval(15);
    QObject::connect(&poll, &QTimer::timeout, [Query] { Query(); });
    poll.start();
    // Works on a copy, so replacing the runner during the drag does not destroy the one in use.
    if (const TDragRunner r = dragRunner()) {
        // The runner gets no ownership, so the drag and its data are deleted here, also when the
        // runner throws.
        const std::unique_ptr<QDrag> owned(drag);
        return r(*owned, Allowed, Default);
    }
    // The system's drag loop deletes the drag object itself.
    return drag->exec(Allowed, Default);
}

}  // namespace platform
