/*
 * Answers message boxes, pop-up menus and pop-up widgets either from an installed script or with
 * real Qt windows. Each entry point first asks for the current script; if there is one, it fills a
 * ModalRequest and passes it to Answer, otherwise it runs the Qt widget and blocks until that
 * closes. Answer logs the request, then calls the oldest queued handler or falls back to a default
 * result. The current script is one process-wide pointer without a lock, so scripts and dialogs
 * belong on the same thread.
 */
#include "platform/Modal.h"

#include "platform/Dialogs.h"
#include "platform/Forms.h"

#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QMessageBox>

namespace modal {

namespace {
Script*& current()
{
    static Script* s = nullptr;
    return s;
}

QString typeName(TMsgDlgType t)
{
    switch (t) {
    case mtWarning: return QStringLiteral("warning");
    case mtError: return QStringLiteral("error");
    case mtInformation: return QStringLiteral("information");
    case mtConfirmation: return QStringLiteral("confirmation");
    default: return QStringLiteral("custom");
    }
}
}  // namespace

Script::Script() { current() = this; }
Script::~Script()
{
    // If another script was installed meanwhile, it stays in place when this one goes.
    if (current() == this) current() = nullptr;
}

void Script::PushAnswer(int modalResult)
{
    Push([modalResult](ModalRequest&) { return modalResult; });
}

int Script::Answer(ModalRequest& r)
{
    QString entry;
    switch (r.kind) {
    case ModalRequest::Message: entry = typeName(r.type) + QStringLiteral(": ") + r.text; break;
    case ModalRequest::Form: entry = QStringLiteral("form: ") + (r.form ? r.form->objectName() : QString()); break;
    case ModalRequest::SaveDialog: entry = QStringLiteral("save dialog"); break;
    case ModalRequest::Menu: entry = QStringLiteral("menu: ") + r.items.join(u'|'); break;
    }
    // Logged before the handler runs, so requests made from inside a handler follow their parent
    // in the log.
    log_.append(entry);
    if (queue_.empty()) {
        unexpected_.append(entry);
        // mbYesNo gives mrNo; with neither Cancel nor No offered the result is mrOk.
        if (r.kind == ModalRequest::Message) return (r.buttons & mbCancel) ? mrCancel : (r.buttons & mbNo) ? mrNo : mrOk;
        // Zero would be the first item, so a menu needs -1 for no choice.
        if (r.kind == ModalRequest::Menu) return -1;
        return r.kind == ModalRequest::Form ? mrCancel : 0;
    }
    // The handler leaves the queue before it runs: it may open another dialog, which comes back
    // into this method and must get the next handler, not this one again.
    Handler h = std::move(queue_.front());
    queue_.pop_front();
    return h(r);
}

Script* Current() { return current(); }

}  // namespace modal

int MessageDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, int /*helpCtx*/)
{
    if (modal::Script* s = modal::Current()) {
        ModalRequest r;
        r.kind = ModalRequest::Message;
        r.text = msg;
        r.type = type;
        r.buttons = buttons;
        return s->Answer(r);
    }
    QMessageBox box;
    switch (type) {
    case mtWarning: box.setIcon(QMessageBox::Warning); box.setWindowTitle(QObject::tr("Warning")); break;
    case mtError: box.setIcon(QMessageBox::Critical); box.setWindowTitle(QObject::tr("Error")); break;
    case mtInformation: box.setIcon(QMessageBox::Information); box.setWindowTitle(QObject::tr("Information")); break;
    case mtConfirmation: box.setIcon(QMessageBox::Question); box.setWindowTitle(QObject::tr("Confirm")); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.setText(msg);
    struct Map { TMsgDlgButtons b; QMessageBox::StandardButton q; int mr; };
    static const Map maps[] = {{mbYes, QMessageBox::Yes, mrYes},         {mbNo, QMessageBox::No, mrNo},
                               {mbOK, QMessageBox::Ok, mrOk},            {mbCancel, QMessageBox::Cancel, mrCancel},
                               {mbAbort, QMessageBox::Abort, mrAbort},   {mbRetry, QMessageBox::Retry, mrRetry},
                               {mbIgnore, QMessageBox::Ignore, mrIgnore}};
    QMessageBox::StandardButtons sb;
    for (const Map& m : maps)
        if (buttons & m.b) sb |= m.q;
    // A mask with none of the known buttons still needs one to close the box.
    if (!sb) sb = QMessageBox::Ok;
    box.setStandardButtons(sb);
    const int r = box.exec();
    for (const Map& m : maps)
        if (r == m.q) return m.mr;
    // A result that matches no table entry gets the same default as an unanswered script request.
    return (buttons & mbCancel) ? mrCancel : (buttons & mbNo) ? mrNo : mrOk;
}

int PopupMenuAt(const QStringList& Items, int Checked, int ScreenX, int ScreenY)
{
    if (modal::Script* s = modal::Current()) {
        ModalRequest r;
        r.kind = ModalRequest::Menu;
        r.items = Items;
        r.checked = Checked;
        const int chosen = s->Answer(r);
        // A handler may return any number; with three items, 3 becomes -1.
        return chosen >= 0 && chosen < Items.size() ? chosen : -1;
    }
    QMenu menu;
    for (int i = 0; i < Items.size(); ++i) {
        QAction* a = menu.addAction(Items[i]);
        // The index travels with the action, so items with equal texts stay distinct.
        a->setData(i);
        a->setCheckable(i == Checked);
        a->setChecked(i == Checked);
    }
    const QAction* chosen = menu.exec(QPoint(ScreenX, ScreenY));
    return chosen ? chosen->data().toInt() : -1;
}

int PopupWidgetAt(QWidget* Popup, int ScreenX, int ScreenY)
{
    if (!Popup) return -1;
    // A handler or a triggered action may delete the widget; the guard then turns null.
    QPointer<QWidget> guard(Popup);
    auto* menu = qobject_cast<QMenu*>(Popup);
    // Separators are actions too and count in the indexes. A plain widget has no actions, so its
    // scripted answer ends as -1.
    const QList<QAction*> actions = menu ? menu->actions() : QList<QAction*>{};
    if (modal::Script* s = modal::Current()) {
        ModalRequest r;
        r.kind = ModalRequest::Menu;
        for (int i = 0; i < actions.size(); ++i) {
            r.items.append(actions[i]->text());
            if (r.checked < 0 && actions[i]->isChecked()) r.checked = i;
        }
        Popup->move(ScreenX, ScreenY);
        r.popup = Popup;
        const int chosen = s->Answer(r);
        // Must come before the actions are touched, as they may have gone with the menu.
        if (!guard) return -1;
        if (chosen < 0 || chosen >= actions.size() || !actions[chosen]->isEnabled()) return -1;
        // Nothing was clicked, so the action is triggered by hand; on the real path exec does
        // that.
        actions[chosen]->trigger();
        return chosen;
    }
    if (menu) {
        QAction* chosen = menu->exec(QPoint(ScreenX, ScreenY));
        return chosen && guard ? static_cast<int>(menu->actions().indexOf(chosen)) : -1;
    }
    // A plain widget: shown as a pop-up, waited for until it hides or goes.
    Popup->setWindowFlags(Popup->windowFlags() | Qt::Popup);
    Popup->move(ScreenX, ScreenY);
    // Changing the window flags hides a widget, so it has to be shown after them.
    Popup->show();
    // Each pass sleeps until events arrive, then tests again whether the widget still exists and
    // is visible.
    QEventLoop loop;
    while (guard && guard->isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
    return -1;
}
