/*
 * A small helper object, owned by the widget, listens for the destruction of the widget's current
 * parent and passes it on to the component. The component must live as long as the widget.
 */
#include "platform/Components.h"

#include <QEvent>

namespace {

// Lives as W's child: watches W's parent, and goes with W.
class ParentWatch : public QObject {
public:
    ParentWatch(QWidget* W, TBeforeDestruction* C) : QObject(W), FWidget(W), FComponent(C)
    {
        W->installEventFilter(this);
        watchParent();
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == FWidget && e->type() == QEvent::ParentChange) watchParent();
        return false;
    }

private:
    void watchParent()
    {
        // Drops the former parent's connection first, or its end would still trigger the component
        // after a move. Without a parent nothing is connected until the next ParentChange.
        disconnect(FParentGone);
        if (QWidget* p = FWidget->parentWidget())
            FParentGone = connect(p, &QObject::destroyed, this, [this] { FComponent->BeforeDestruction(); });
    }

    QWidget* FWidget;
    TBeforeDestruction* FComponent;
    QMetaObject::Connection FParentGone;
};

}  // namespace

namespace platform {

void CallBeforeDestructionWithParent(QWidget* W, TBeforeDestruction* C) { new ParentWatch(W, C); }

}  // namespace platform
