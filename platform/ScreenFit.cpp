/*
 * Measures a window with its frame against the available area of its screen, then shrinks it,
 * leaves it at its full fixed size, or moves its child widgets into a scroll area inside a smaller
 * fixed window. Show, move and screen-change events lead to Fit through the event filter, and the
 * size setters call it again once a first fit has run. client_ keeps the size the controls are
 * laid out for, whatever size the window has now, and a non-null scroller_ marks that the controls
 * have been moved.
 */
#include "platform/ScreenFit.h"

#include "platform/EventGuard.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {
// A widget has no window handle until its native window exists; the zero margins returned then
// make FrameOf look further.
QMargins ownFrame(const QWidget* w)
{
    const QWindow* h = w->windowHandle();
    return h ? h->frameMargins() : QMargins();
}
}  // namespace

// The window becomes the QObject parent and so deletes this object with itself; it must not be
// null.
ScreenFit::ScreenFit(QWidget* window) : QObject(window), window_(window)
{
    window_->installEventFilter(this);
    // Whatever moves the focus (Tab, a click, a key handler), the control that takes it is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        Guarded([&] {
            if (scroller_ && now && Content() && Content()->isAncestorOf(now)) scroller_->ensureWidgetVisible(now, 8, 8);
        });
    });
}

ScreenFit::~ScreenFit() = default;

QScrollArea* ScreenFit::Scroller() const
{
    return scroller_;
}

QWidget* ScreenFit::Content() const { return scroller_ ? scroller_->widget() : nullptr; }

QMargins ScreenFit::FrameOf(const QWidget* window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint) return {};
    const QMargins own = ownFrame(window);
    if (!own.isNull()) return own;
    // Before the window manager has framed the window its frame is not known; the program's other windows
    // carry the same frame.
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window || !w->isVisible() || (w->windowFlags() & Qt::FramelessWindowHint)) continue;
        const QMargins m = ownFrame(w);
        if (!m.isNull()) return m;
    }
    return {};
}

void ScreenFit::SetClientSize(QSize size)
{
    client_ = size;
    fixed_ = true;
    if (sizeable_) {
        window_->resize(size);
        if (fitted_) Fit();
        return;
    }
    // The content exists only while scrolling. Before the first fit the window simply takes the
    // full size, and Fit cuts it down later.
    if (QWidget* c = Content()) c->setFixedSize(size);
    if (fitted_) Fit();
    else window_->setFixedSize(size);
}

void ScreenFit::SetSizeable(bool on)
{
    if (sizeable_ == on) return;
    sizeable_ = on;
    if (on) {
        // Fit only shrinks a sizeable window and returns before its scrolling branches, so the
        // controls must be moved back here. The limits left by setFixedSize are lifted next, or
        // the window could not be resized.
        leaveScrolling();
        window_->setMinimumSize(0, 0);
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (fixed_) window_->resize(client_);
    } else if (fixed_) {
        window_->setFixedSize(client_);
    }
    if (fitted_) Fit();
}

void ScreenFit::Fit()
{
    // Resizing or moving the window below can send a Move event back through eventFilter; the flag
    // stops that nested call.
    if (fitting_) return;
    fitting_ = true;
    fitted_ = true;
    Guarded([this] {
        QScreen* sc = window_->screen();
        if (!sc) sc = QGuiApplication::primaryScreen();
        if (!sc) return;
        const QRect area = sc->availableGeometry();
        const QMargins frame = FrameOf(window_);
        const int roomW = std::max(1, area.width() - frame.left() - frame.right());
        const int roomH = std::max(1, area.height() - frame.top() - frame.bottom());
        if (!fixed_ || sizeable_) {
            // Laid out by layouts: a smaller window is enough.
            const QSize s = window_->size();
            const QSize t = s.boundedTo(QSize(roomW, roomH));
            if (t != s) {
                window_->resize(t);
                keepInside(area, frame);
            }
            return;
        }
        // Example: client 800x700, room 1000x600, bar 16. The height needs a vertical bar, and 816
        // still fits the width, so outer becomes 816x600. With room for only 810 across, both bars
        // are needed and outer is 810x600.
        const int bar = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window_);
        bool vertical = client_.height() > roomH;
        bool horizontal = client_.width() > roomW;
        // A bar takes room from the other direction.
        if (vertical && !horizontal) horizontal = client_.width() + bar > roomW;
        if (horizontal && !vertical) vertical = client_.height() + bar > roomH;
        if (!vertical && !horizontal) {
            leaveScrolling();
            window_->setFixedSize(client_);
            return;
        }
        const QSize outer(std::min(client_.width() + (vertical ? bar : 0), roomW),
                          std::min(client_.height() + (horizontal ? bar : 0), roomH));
        enterScrolling();
        // enterScrolling does nothing when already scrolling, so a client size changed since then
        // is applied here.
        Content()->setFixedSize(client_);
        window_->setFixedSize(outer);
        scroller_->setGeometry(0, 0, outer.width(), outer.height());
        keepInside(area, frame);
    });
    fitting_ = false;
}

void ScreenFit::keepInside(const QRect& area, const QMargins& frame)
{
    const QSize s = window_->size();
    const int outerW = s.width() + frame.left() + frame.right();
    const int outerH = s.height() + frame.top() + frame.bottom();
    const QRect g = window_->geometry();
    // right() is the last pixel inside, hence the + 1. With an area from 0 to 999 and an outer
    // width of 816, a frame at 300 moves to 184. The inner max keeps the clamp bounds in order
    // when the window is larger than the area, which then pins it to the left edge.
    const int left = std::clamp(g.left() - frame.left(), area.left(), std::max(area.left(), area.right() + 1 - outerW));
    const int top = std::clamp(g.top() - frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outerH));
    const QPoint client(left + frame.left(), top + frame.top());
    // A window manager that keeps the window elsewhere is not asked again and again.
    if (client == g.topLeft() || client == lastMove_) return;
    lastMove_ = client;
    window_->setGeometry(QRect(client, s));
}

void ScreenFit::enterScrolling()
{
    if (scroller_) return;
    // Moving a control to another parent can cost it the focus, so the holder is noted first and
    // given the focus back at the end.
    QWidget* focus = QApplication::focusWidget();
    if (!window_->isAncestorOf(focus)) focus = window_->focusWidget();
    auto* scroller = new QScrollArea(window_);
    scroller->setObjectName(QStringLiteral("ScreenFitScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(false);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ScreenFitContent"));
    content->setFixedSize(client_);
    // In the window first, so that the controls keep their places in the window's Tab order.
    scroller->setWidget(content);
    scroller_ = scroller;
    // A copy, because setParent changes the window's child list during the loop.
    const QObjectList children = window_->children();
    for (QObject* o : children) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == scroller || w->isWindow()) continue;
        // Read before setParent, which hides the widget; controls hidden on purpose stay hidden.
        const bool hidden = w->isHidden();
        w->setParent(content);
        if (!hidden) w->show();
    }
    scroller->show();
    if (focus && window_->isAncestorOf(focus) && focus->isVisibleTo(window_)) focus->setFocus(Qt::OtherFocusReason);
}

void ScreenFit::leaveScrolling()
{
    if (!scroller_) return;
    QWidget* focus = QApplication::focusWidget();
    if (!window_->isAncestorOf(focus)) focus = window_->focusWidget();
    QWidget* content = Content();
    const QObjectList children = content ? content->children() : QObjectList();
    for (QObject* o : children) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        const bool hidden = w->isHidden();
        w->setParent(window_);
        if (!hidden) w->show();
    }
    // The scroll area deletes its content and whatever is still inside, so the controls have to be
    // out by now. The QPointer then turns null by itself, which ends scrolling.
    delete scroller_.data();
    if (focus && window_->isAncestorOf(focus) && focus->isVisibleTo(window_)) focus->setFocus(Qt::OtherFocusReason);
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == window_ && window_->isVisible()) {
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::Move:  // after the window manager has framed the window its frame is known
        case QEvent::ScreenChangeInternal:
            Fit();
            break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, e);
}

}  // namespace platform
