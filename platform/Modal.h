// The one seam every modal interaction goes through: message boxes, modal forms and file dialogs.
//
// The running program shows real dialogs. Tests install a script: a queue of handlers, each answering
// one request in turn (press a button, or fill a form and close it with a modal result), so that code
// under test never blocks. A request that finds the script empty is recorded as unexpected and answered
// with Cancel (or No when Cancel is not offered).
#pragma once

#include "platform/Types.h"

#include <QStringList>

#include <deque>
#include <functional>

class QWidget;
class TForm;
class TSaveDialog;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYes = 1u << 0;
constexpr TMsgDlgButtons mbNo = 1u << 1;
constexpr TMsgDlgButtons mbOK = 1u << 2;
constexpr TMsgDlgButtons mbCancel = 1u << 3;
constexpr TMsgDlgButtons mbAbort = 1u << 4;
constexpr TMsgDlgButtons mbRetry = 1u << 5;
constexpr TMsgDlgButtons mbIgnore = 1u << 6;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

struct ModalRequest {
    enum Kind { Message, Form, SaveDialog, Menu };
    Kind kind = Message;
    // Message
    QString text;
    TMsgDlgType type = mtInformation;
    TMsgDlgButtons buttons = mbOK;
    // Form
    TForm* form = nullptr;
    // Save dialog
    TSaveDialog* dialog = nullptr;
    // Pop-up menu: its item texts and the checked item (-1 none); the answer is the chosen item, -1 none.
    QStringList items;
    int checked = -1;
    // A pop-up widget shown by PopupWidgetAt (already moved to its place), for a handler that looks at it.
    QWidget* popup = nullptr;
};

// Shows a message box; the result is the modal result of the pressed button (mrOk, mrYes, mrNo, ...).
int MessageDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx = 0);
// Pops up a menu of Items at a screen position (Checked: the item shown checked, -1 none) and waits for a
// choice; the chosen item's index, -1 when the menu was closed without one.
int PopupMenuAt(const QStringList& Items, int Checked, int ScreenX, int ScreenY);
// Pops up a menu the caller owns at a screen position and returns once it has closed. A QMenu runs as a
// menu and its chosen action is triggered; any other widget is shown as a pop-up until it hides. Answers
// the index of the chosen action among the menu's actions, -1 when it closed without one (or for a plain
// widget). A scripted request carries the items (a QMenu's action texts) and the widget.
int PopupWidgetAt(QWidget* Popup, int ScreenX, int ScreenY);

namespace modal {

// A handler answers one request: for a message, the button's modal result; for a form, it may drive the
// form and return its modal result (0 keeps what the form set); for a save dialog, 1 when a file name
// was chosen (set it on the dialog) and 0 for cancel.
using Handler = std::function<int(ModalRequest&)>;

class Script {
public:
    Script();   // installs itself; one at a time
    ~Script();  // uninstalls
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    void Push(Handler h) { queue_.push_back(std::move(h)); }
    // Convenience: answer the next message box with a fixed button.
    void PushAnswer(int modalResult);
    bool Empty() const { return queue_.empty(); }
    size_t Pending() const { return queue_.size(); }
    // Every request seen, in order, with message texts as "type: text" and forms as "form: <objectName>".
    const QStringList& Log() const { return log_; }
    // Requests that found the queue empty.
    const QStringList& Unexpected() const { return unexpected_; }

    int Answer(ModalRequest& r);

private:
    std::deque<Handler> queue_;
    QStringList log_;
    QStringList unexpected_;
};

// The installed script, or null when real dialogs are shown.
Script* Current();

}  // namespace modal
