// The click-through paint layer.
#include "platform/PaintOverlay.h"

#include "platform/EventGuard.h"
#include "platform/Graphics.h"

#include <QChildEvent>
#include <QEvent>

namespace platform {

TPaintOverlay::TPaintOverlay(QWidget* Host, const QString& Name, std::function<void(TCanvas&)> Paint)
    : QWidget(Host), host_(Host), paint_(std::move(Paint))
{
    setObjectName(Name);
    // Mouse events pass to the widgets underneath, and without a system background the host stays
    // visible wherever nothing is drawn.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(Host->rect());
    Host->installEventFilter(this);
    // A child added to a visible parent stays hidden until it is shown.
    show();
    raise();
}

bool TPaintOverlay::eventFilter(QObject* Watched, QEvent* e)
{
    if (Watched == host_) {
        // No layout manages the layer, so it follows the host's size by hand.
        if (e->type() == QEvent::Resize) setGeometry(host_->rect());
        // Children made later (scroll bars, editors, check boxes) must not cover what the layer draws.
        else if (e->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(e)->child() != this) raise();
    }
    // The filter only watches; the host still gets its events.
    return QWidget::eventFilter(Watched, e);
}

void TPaintOverlay::paintEvent(QPaintEvent*)
{
    GuardedPaint(this, [this] {
        TCanvas c(this);
        if (paint_) paint_(c);
    });
}

}  // namespace platform
