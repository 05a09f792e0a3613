// The header filter drop-down windows: their keys, mouse releases and cancel.
#include "controls/grid_data/AdvGrid_droplists.h"

#include "platform/EventGuard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace droplists {

bool isCancelMode(const QWidget* List, const QFocusEvent* e)
{
    if (List->rect().contains(List->mapFromGlobal(QCursor::pos()))) return false;
    const Qt::FocusReason why = e->reason();
    if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason) return true;
    // Focus going to the grid itself is the grid's business: its release closes or reopens the list.
    const QWidget* to = QApplication::focusWidget();
    const QWidget* grid = List->parentWidget();
    return to && to != List && grid && to != grid && !grid->isAncestorOf(to);
}

void cancel(QWidget* List, const TDropListCancelEvent& OnCancel)
{
    List->hide();
    if (OnCancel) OnCancel(List);
}

bool passDialogKey(QWidget* List, QKeyEvent* e)
{
    // Escape is no key of the lists: it goes to the form's dialog keys (its cancel button), not to the grid
    // beneath the list, which would take it as its own.
    if (e->key() != Qt::Key_Escape) return false;
    e->accept();
    if (QWidget* w = List->window(); w && w != List) {
        QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), e->count());
        QCoreApplication::sendEvent(w, &copy);
    }
    return true;
}

}  // namespace droplists

// ---- TDropList ----

TDropList::TDropList(QWidget* parent) : TListBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TDropList::choose()
{
    hide();
    if (OnSelect) OnSelect(this, ItemIndex());
}

void TDropList::keyPressEvent(QKeyEvent* e)
{
    platform::Guarded([&] {
        if (droplists::passDialogKey(this, e)) return;
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            e->accept();
            choose();
            return;
        default:
            TListBox::keyPressEvent(e);
        }
    });
}

void TDropList::mouseReleaseEvent(QMouseEvent* e)
{
    platform::Guarded([&] {
        TListBox::mouseReleaseEvent(e);
        // Any button, as the list's own release does; the press has moved the selection already.
        if (isVisible()) choose();
    });
}

void TDropList::focusOutEvent(QFocusEvent* e)
{
    platform::Guarded([&] {
        TListBox::focusOutEvent(e);
        if (isVisible() && droplists::isCancelMode(this, e)) droplists::cancel(this, OnCancel);
    });
}

// ---- TDropCheckList ----

TDropCheckList::TDropCheckList(QWidget* parent) : TCheckListBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // A mark change is the list's select: the grid rebuilds the filter from all marks.
    OnClickCheck = [this](TObject*) {
        if (OnSelect) OnSelect(this, -1);
    };
}

void TDropCheckList::keyPressEvent(QKeyEvent* e)
{
    platform::Guarded([&] {
        if (!droplists::passDialogKey(this, e)) TCheckListBox::keyPressEvent(e);
    });
}

void TDropCheckList::focusOutEvent(QFocusEvent* e)
{
    platform::Guarded([&] {
        TCheckListBox::focusOutEvent(e);
        if (isVisible() && droplists::isCancelMode(this, e)) droplists::cancel(this, OnCancel);
    });
}
