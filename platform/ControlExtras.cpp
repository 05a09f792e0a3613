/*
 * Adds alignment, anchors, size limits, hint inheritance, tab order and drag and drop to a plain
 * widget. A ControlExtras object is a child of its control and works as an event filter on both
 * the control and its current parent: the parent's resizes drive realign or followAnchors, and the
 * control's own events drive hints and dragging. Controls find each other's extras by searching
 * child objects, so alignment and hint inheritance need no shared registry.
 */
#include "platform/ControlExtras.h"

#include "platform/EventGuard.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The child controls of parent in their tab order (the order of the focus chain).
std::vector<QWidget*> tabList(QWidget* parent)
{
    std::vector<QWidget*> list;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow()) list.push_back(w);
    }
    std::vector<QWidget*> ordered;
    // The focus chain is a ring through the whole window, nested controls included, so the walk
    // keeps only direct children and stops when it comes back to parent or has found them all.
    for (QWidget* w = parent->nextInFocusChain(); w && w != parent && ordered.size() < list.size();
         w = w->nextInFocusChain())
        if (w->parentWidget() == parent && std::find(ordered.begin(), ordered.end(), w) == ordered.end())
            ordered.push_back(w);
    // Children the chain did not reach (not yet linked) keep their creation order at the end.
    for (QWidget* w : list)
        if (std::find(ordered.begin(), ordered.end(), w) == ordered.end()) ordered.push_back(w);
    return ordered;
}

ControlExtras* extrasOf(QWidget* w)
{
    // By the C++ type: the class has no meta-object of its own, so a Qt cast would take any child object.
    if (!w) return nullptr;
    for (QObject* child : w->children())
        if (auto* extras = dynamic_cast<ControlExtras*>(child)) return extras;
    return nullptr;
}

}  // namespace

ControlExtras::ControlExtras(QWidget* control) : QObject(control), control_(control)
{
    control_->installEventFilter(this);
    // Without this Qt would send the control no drag events for the filter to answer.
    control_->setAcceptDrops(true);
    watchParent();
}

void ControlExtras::watchParent()
{
    // Moves the filter from the old parent to the new one, so that only the current parent's
    // resizes are followed.
    if (parent_ == control_->parentWidget()) return;
    if (parent_) parent_->removeEventFilter(this);
    parent_ = control_->parentWidget();
    if (parent_) parent_->installEventFilter(this);
}

void ControlExtras::SetAlign(TAlign Value)
{
    align_ = Value;
    // With alNone the control stays where it is, while its aligned siblings take up the space it
    // gave back.
    realign();
}

void ControlExtras::SetConstraints(const TSizeConstraints& Value)
{
    constraints_ = Value;
    // A limit of 0 or less means no limit: a MaxWidth of 0 becomes Qt's largest widget size.
    control_->setMinimumSize(std::max(0, Value.MinWidth), std::max(0, Value.MinHeight));
    control_->setMaximumSize(Value.MaxWidth > 0 ? Value.MaxWidth : QWIDGETSIZE_MAX,
                             Value.MaxHeight > 0 ? Value.MaxHeight : QWIDGETSIZE_MAX);
}

bool ControlExtras::ShowHint() const
{
    // The question climbs from parent to parent until one has its own setting; a parent without
    // extras, or no parent, ends it with true.
    if (!parentShowHint_) return showHint_;
    const ControlExtras* p = extrasOf(control_->parentWidget());
    return p ? p->ShowHint() : true;
}

void ControlExtras::SetShowHint(bool Value)
{
    showHint_ = Value;
    // An explicit value cuts the control off from its parent's setting.
    parentShowHint_ = false;
}

int ControlExtras::TabOrder() const
{
    QWidget* parent = control_->parentWidget();
    if (!parent) return -1;
    const std::vector<QWidget*> list = tabList(parent);
    return static_cast<int>(std::find(list.begin(), list.end(), control_) - list.begin());
}

void ControlExtras::SetTabOrder(int Value)
{
    QWidget* parent = control_->parentWidget();
    if (!parent) return;
    std::vector<QWidget*> list = tabList(parent);
    // Taken out first, so Value is the final position: moving A to 2 in A, B, C, D gives B, C, A,
    // D.
    list.erase(std::find(list.begin(), list.end(), control_));
    // A place past the end (or a negative one) makes it the last.
    const auto at = Value < 0 || Value > static_cast<int>(list.size()) ? list.size() : static_cast<std::size_t>(Value);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), control_);
    // Relinks every neighbouring pair, since Qt sets the order only two widgets at a time.
    for (std::size_t i = 1; i < list.size(); ++i) QWidget::setTabOrder(list[i - 1], list[i]);
}

void ControlExtras::realign()
{
    QWidget* parent = control_->parentWidget();
    if (!parent) return;
    // The aligned children of the parent share its client area in the class library's order: top, bottom,
    // left, right, then client; each in creation order within its kind.
    QRect client = parent->contentsRect();
    // Each placed control shrinks what the later ones get. In a 200 by 100 area, a top control 20
    // high takes the full width, a left one 50 wide then gets 50 by 80 at (0, 20), and the client
    // control gets 150 by 80 at (50, 20).
    const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
    for (TAlign kind : order) {
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Only a control hidden on purpose gives up its place (a new child is hidden until it is shown).
            const bool hidden = w && w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
            const ControlExtras* x = w && !w->isWindow() && !hidden ? extrasOf(w) : nullptr;
            // Controls without extras, and those with alNone or alCustom, match no kind and keep
            // their geometry.
            if (!x || x->align_ != kind) continue;
            QRect r = w->geometry();
            switch (kind) {
            case alTop:
                r = QRect(client.left(), client.top(), client.width(), r.height());
                client.setTop(client.top() + r.height());
                break;
            case alBottom:
                // QRect's bottom() is the last row inside, hence the + 1: with bottom 99 and
                // height 20 the control starts at 80 and the area then ends at 79. The right side
                // works the same way.
                r = QRect(client.left(), client.bottom() + 1 - r.height(), client.width(), r.height());
                client.setBottom(client.bottom() - r.height());
                break;
            case alLeft:
                r = QRect(client.left(), client.top(), r.width(), client.height());
                client.setLeft(client.left() + r.width());
                break;
            case alRight:
                r = QRect(client.right() + 1 - r.width(), client.top(), r.width(), client.height());
                client.setRight(client.right() - r.width());
                break;
            default:
                // The area is not reduced here, so several client controls get the same rectangle.
                r = client;
                break;
            }
            // If this changes the size of w, its resize in turn realigns the controls inside it
            // that have extras.
            w->setGeometry(r);
        }
    }
}

void ControlExtras::followAnchors(QSize oldSize, QSize newSize)
{
    // Aligned controls get their geometry from realign, so anchors must not move them as well.
    if (align_ != alNone && align_ != alCustom) return;
    const int dw = newSize.width() - oldSize.width();
    const int dh = newSize.height() - oldSize.height();
    QRect r = control_->geometry();
    // For a parent 40 wider and a control at 100 with width 80: both sides anchored gives width
    // 120, right only gives position 140, neither gives position 120, and left only changes
    // nothing.
    auto follow = [](int& pos, int& len, int delta, bool nearSide, bool farSide) {
        if (nearSide && farSide)
            len += delta;
        else if (farSide)
            pos += delta;
        else if (!nearSide)
            pos += delta / 2;  // neither side: it keeps its place relative to the middle
    };
    int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    follow(x, w, dw, anchors_.Contains(akLeft), anchors_.Contains(akRight));
    follow(y, h, dh, anchors_.Contains(akTop), anchors_.Contains(akBottom));
    // A control stretched between both sides could get a negative size when the parent shrinks a
    // lot; it stops at 0.
    control_->setGeometry(x, y, std::max(0, w), std::max(0, h));
}

bool ControlExtras::dragOver(QObject* source, QPoint p, TDragState state)
{
    if (!OnDragOver) return false;
    // A handler accepts unless it clears the flag; without a handler the drag is refused.
    bool accept = true;
    Guarded([&] { OnDragOver(control_, source, p.x(), p.y(), state, accept); });
    return accept;
}

QPixmap DragCursorPixmap(int Cursor)
{
    enum { crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8,
           crSizeWE = -9, crUpArrow = -10, crDrag = -12, crNoDrop = -13, crMultiDrag = -16, crNo = -18,
           crSizeAll = -22 };
    // A null pixmap tells BeginDrag to leave the platform's own drag cursor in place.
    if (Cursor == crDrag) return {};
    QPixmap pm(32, 32);
    // A new pixmap's contents are undefined until filled.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    const auto arrow = [&] {
        const QPoint a[] = {{0, 0}, {0, 15}, {4, 11}, {7, 17}, {9, 16}, {6, 10}, {11, 10}};
        p.drawPolygon(a, 7);
    };
    const auto line = [&](QPoint a, QPoint b) {
        // A wide white stroke under a thin black one keeps the line visible on dark and light
        // backgrounds.
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(a, b);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(a, b);
    };
    switch (Cursor) {
    case crCross: line({8, 0}, {8, 16}); line({0, 8}, {16, 8}); break;
    case crIBeam: line({8, 1}, {8, 15}); line({5, 1}, {11, 1}); line({5, 15}, {11, 15}); break;
    case crSizeNS: line({8, 0}, {8, 16}); line({5, 3}, {8, 0}); line({11, 3}, {8, 0}); line({5, 13}, {8, 16}); line({11, 13}, {8, 16}); break;
    case crSizeWE: line({0, 8}, {16, 8}); line({3, 5}, {0, 8}); line({3, 11}, {0, 8}); line({13, 5}, {16, 8}); line({13, 11}, {16, 8}); break;
    case crSizeNWSE: line({1, 1}, {15, 15}); line({1, 1}, {6, 1}); line({1, 1}, {1, 6}); line({15, 15}, {10, 15}); line({15, 15}, {15, 10}); break;
    case crSizeNESW: line({15, 1}, {1, 15}); line({15, 1}, {10, 1}); line({15, 1}, {15, 6}); line({1, 15}, {6, 15}); line({1, 15}, {1, 10}); break;
    case crSizeAll: line({8, 0}, {8, 16}); line({0, 8}, {16, 8}); break;
    case crUpArrow: line({8, 1}, {8, 16}); line({4, 5}, {8, 1}); line({12, 5}, {8, 1}); break;
    case crNo:
    case crNoDrop:
        // Both draw a crossed circle; crNoDrop adds the arrow and moves the circle to (12, 12) to
        // make room for it.
        if (Cursor == crNoDrop) arrow();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 2));
        p.drawEllipse(QRect(Cursor == crNoDrop ? 12 : 2, Cursor == crNoDrop ? 12 : 2, 14, 14));
        p.drawLine(Cursor == crNoDrop ? QPoint(14, 14) : QPoint(4, 4), Cursor == crNoDrop ? QPoint(24, 24) : QPoint(14, 14));
        break;
    case crMultiDrag:
        arrow();
        p.drawRect(QRect(10, 18, 9, 7));
        p.drawRect(QRect(13, 21, 9, 7));
        break;
    // crDefault, crArrow and any number without a case of its own get the arrow.
    default: arrow(); break;
    }
    return pm;
}

void ControlExtras::BeginDrag()
{
    TObject* dragObject = nullptr;
    if (OnStartDrag) Guarded([&] { OnStartDrag(control_, dragObject); });
    // The object a handler supplies becomes the drag's source, which drop targets receive as their
    // source argument; otherwise it is the control.
    auto* drag = new QDrag(dragObject ? dragObject : control_);
    // Qt does not start a drag without mime data, so an empty one is set.
    drag->setMimeData(new QMimeData);
    const QPixmap cursor = DragCursorPixmap(DragCursor);
    if (!cursor.isNull()) {
        drag->setDragCursor(cursor, Qt::MoveAction);
        drag->setDragCursor(cursor, Qt::CopyAction);
    }
    // Blocks until the drag ends, so OnEndDrag runs after the target's drop handler.
    const Qt::DropAction done = drag->exec(Qt::MoveAction | Qt::CopyAction);
    // A refused or cancelled drag reports no target and the position (0, 0).
    QObject* target = done == Qt::IgnoreAction ? nullptr : drag->target();
    if (!OnEndDrag) return;
    const QPoint at = target && target->isWidgetType() ? static_cast<QWidget*>(target)->mapFromGlobal(QCursor::pos())
                                                       : QPoint();
    Guarded([&] { OnEndDrag(control_, target, at.x(), at.y()); });
}

bool ControlExtras::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == parent_ && watched != control_) {
        if (e->type() == QEvent::Resize) {
            const auto* re = static_cast<QResizeEvent*>(e);
            // A first resize carries an invalid old size, which gives no difference for anchors to
            // follow; alignment needs only the present size and runs regardless.
            if (align_ != alNone && align_ != alCustom)
                realign();
            else if (re->oldSize().isValid())
                followAnchors(re->oldSize(), re->size());
        }
        // The parent must still handle its own resize.
        return false;
    }
    if (watched != control_) return false;
    switch (e->type()) {
    case QEvent::ParentChange:
        // Watching the new parent comes first; an aligned control then takes its place there at
        // once.
        watchParent();
        if (align_ != alNone && align_ != alCustom) realign();
        break;
    case QEvent::ToolTip:
        // Without ShowHint the control shows no hint.
        if (!ShowHint()) {
            e->ignore();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // An automatic drag takes the left press: the control never sees it.
        if (DragMode == dmAutomatic && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
            control_->isEnabled()) {
            // Returns only when the whole drag is over.
            BeginDrag();
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* de = static_cast<QDragMoveEvent*>(e);
        const bool ok = dragOver(de->source(), de->position().toPoint(),
                                 e->type() == QEvent::DragEnter ? dsDragEnter : dsDragMove);
        if (ok) {
            de->acceptProposedAction();
        } else if (RefusedDragStays) {
            // An ignored drag enter would be offered to the parent widget next. Accepting it with
            // IgnoreAction keeps the drag on this control while still refusing the drop.
            de->setDropAction(Qt::IgnoreAction);
            de->accept();
        } else {
            de->ignore();
        }
        return true;
    }
    case QEvent::DragLeave:
        // A leave event has neither source nor position, so the source is null and the cursor
        // gives the place; the answer is not used.
        dragOver(nullptr, control_->mapFromGlobal(QCursor::pos()), dsDragLeave);
        return true;
    case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(e);
        if (!OnDragDrop) {
            de->ignore();
            return true;
        }
        // The drop counts as taken whatever the handler then does.
        de->acceptProposedAction();
        const QPoint p = de->position().toPoint();
        Guarded([&] { OnDragDrop(control_, de->source(), p.x(), p.y()); });
        return true;
    }
    default:
        break;
    }
    return false;
}

}  // namespace platform
