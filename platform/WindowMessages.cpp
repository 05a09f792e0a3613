// Window messages registered by name.
#include "platform/WindowMessages.h"

#include <QEvent>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace platform {

int RegisterWindowMessage(const QString& Name)
{
    static QMutex lock;
    static QHash<QString, int> ids;
    // Held over both lookup and insertion, so two threads cannot register one name twice.
    const QMutexLocker hold(&lock);
    const auto found = ids.constFind(Name);
    if (found != ids.constEnd()) return *found;
    const int id = QEvent::registerEventType();
    // A failed registration is not remembered; the next call tries again.
    if (id > 0) ids.insert(Name, id);
    return id < 0 ? 0 : id;
}

}  // namespace platform
