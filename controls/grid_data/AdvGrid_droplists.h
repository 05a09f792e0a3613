// The header filter drop-down windows: a plain list that reports the chosen entry and closes, and a check list
// that reports every change of a mark and stays open. The grid creates both, hidden and of size 0, and
// places one under a header cell when its filter glyph is clicked.
#pragma once

#include "platform/EditCtrls.h"

#include <functional>

// ItemIndex: the chosen entry (the plain list) or -1 (a mark of the check list changed).
using TDropListSelectEvent = std::function<void(TObject* Sender, int ItemIndex)>;
// Called when the list gives up without a choice (Escape, or the window lost the input to another one
// while the mouse was elsewhere): the grid forgets which column's list is open.
using TDropListCancelEvent = std::function<void(TObject* Sender)>;

// The plain filter list: Enter or a release of a mouse button over the entries hides it and reports the
// selected entry.
class TDropList : public TListBox {
public:
    explicit TDropList(QWidget* parent = nullptr);

    TDropListSelectEvent OnSelect;
    TDropListCancelEvent OnCancel;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void choose();
};

// The check-list form: keys and clicks work as in any check list; every change of a mark reports -1.
class TDropCheckList : public TCheckListBox {
public:
    explicit TDropCheckList(QWidget* parent = nullptr);

    TDropListSelectEvent OnSelect;
    TDropListCancelEvent OnCancel;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

namespace droplists {
// The stand-in for the platform's cancel-mode notice: the list lost the input to another window or a pop-up
// (not to a control of its own window) while the mouse pointer was outside it.
bool isCancelMode(const QWidget* List, const QFocusEvent* e);
// Hands Escape to the list's form; True when the key was Escape.
bool passDialogKey(QWidget* List, QKeyEvent* e);
// Hides the list and reports the cancel.
void cancel(QWidget* List, const TDropListCancelEvent& OnCancel);
}  // namespace droplists
