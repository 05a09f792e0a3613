#include "platform/Forms.h"

#include "platform/EventGuard.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>

TForm::TForm(QWidget* owner) : TControlT<QDialog>(owner), fit_(new platform::ScreenFit(this))
{
    // Single border, system menu only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setModal(false);
}

TForm::~TForm() = default;

void TForm::SetClientSize(int w, int h) { fit_->SetClientSize(QSize(w, h)); }

void TForm::SetBorderIcons(TBorderIcons Value)
{
    borderIcons_ = Value;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowSystemMenuHint, Value.Contains(biSystemMenu));
    setWindowFlag(Qt::WindowCloseButtonHint, Value.Contains(biSystemMenu));
    setWindowFlag(Qt::WindowMinimizeButtonHint, Value.Contains(biMinimize));
    setWindowFlag(Qt::WindowMaximizeButtonHint, Value.Contains(biMaximize));
    // A window of fixed size cannot be maximized.
    fit_->SetSizeable(Value.Contains(biMaximize));
    if (visible && !isVisible()) show();
}

void TForm::SetModalResult(TModalResult r)
{
    modalResult_ = r;
    if (r != mrNone && inExec_) QDialog::done(r);
}

void TForm::runShow()
{
    FormShow(this);
    if (OnShow) OnShow(this);
}

void TForm::EnsureBuilt() const
{
    if (built_) return;
    auto* self = const_cast<TForm*>(this);
    // Marked first: the build itself uses the controls it makes.
    self->built_ = true;
    self->BuildControls();
}

void TForm::setVisible(bool visible)
{
    if (visible) {
        EnsureBuilt();
        if (!isVisible()) fit_->Fit();
    }
    TControlT<QDialog>::setVisible(visible);
}

TModalResult TForm::ShowModal()
{
    EnsureBuilt();
    modalResult_ = mrNone;
    inModal_ = true;
    shownByModal_ = true;
    // A form whose show step raised is half set up: the error box comes instead of the form.
    if (!platform::Guarded([this] { runShow(); })) {
        inModal_ = false;
        shownByModal_ = false;
        modalResult_ = mrCancel;
        return mrCancel;
    }
    centreOnScreen();
    TModalResult result = mrNone;
    if (modal::Script* s = modal::Current()) {
        ModalRequest req;
        req.kind = ModalRequest::Form;
        req.form = this;
        const int answer = s->Answer(req);
        if (modalResult_ == mrNone) modalResult_ = answer != mrNone ? answer : mrCancel;
        result = modalResult_;
    } else {
        inExec_ = true;
        const int r = exec();
        inExec_ = false;
        result = r != mrNone ? r : (modalResult_ != mrNone ? modalResult_ : mrCancel);
        modalResult_ = result;
    }
    inModal_ = false;
    shownByModal_ = false;
    return result;
}

void TForm::centreOnScreen()
{
    // The platform window must exist for its frame to be known; until it is shown, Qt's own frame
    // geometry leaves the frame out.
    create();
    // Centred at the size it will have on this screen.
    fit_->Fit();
    QScreen* sc = screen();
    if (!sc) sc = QGuiApplication::primaryScreen();
    if (!sc) return;
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect area = sc->availableGeometry();
    const int outerWidth = width() + frame.left() + frame.right();
    const int outerHeight = height() + frame.top() + frame.bottom();
    const int left = area.left() + (area.width() - outerWidth) / 2;
    const int top = area.top() + (area.height() - outerHeight) / 2;
    // The client area goes inside the frame; setGeometry places it alike for hidden and shown windows.
    setGeometry(left + frame.left(), top + frame.top(), width(), height());
}

void TForm::Close() { close(); }

bool TForm::DispatchDialogKey(int key, Qt::KeyboardModifiers shift)
{
    const auto targets = findChildren<QWidget*>();
    for (QWidget* w : targets) {
        if (auto* t = dynamic_cast<TDialogKeyTarget*>(w)) {
            if (t->DialogKey(key, shift)) return true;
        }
    }
    return false;
}

void TForm::closeEvent(QCloseEvent* e)
{
    TCloseAction action = caHide;
    // A close step that raised leaves the form open.
    if (!platform::Guarded([&] {
            FormClose(this, action);
            if (OnClose) OnClose(this, action);
        }))
        action = caNone;
    if (action == caNone) {
        e->ignore();
        return;
    }
    if (modalResult_ == mrNone && inModal_) modalResult_ = mrCancel;
    e->accept();
    // Hides the form and ends a running modal loop with the form's result.
    QDialog::done(modalResult_ != mrNone ? modalResult_ : mrCancel);
}

void TForm::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) {
        // The default or cancel button clicks here; a form does not close by itself on Escape or Enter.
        const int dialogKey = k == Qt::Key_Escape ? Qt::Key_Escape : Qt::Key_Return;
        platform::Guarded([&] { DispatchDialogKey(dialogKey, e->modifiers()); });
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TForm::showEvent(QShowEvent* e) { QDialog::showEvent(e); }

bool TForm::event(QEvent* e)
{
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) platform::Guarded([this] { FormActivate(this); });
    return handled;
}

void TForm::reject()
{
    // The close box of a modal form: Cancel, through FormClose.
    close();
}

void TForm::done(int r)
{
    if (r == QDialog::Rejected && modalResult_ == mrNone) r = mrCancel;
    QDialog::done(r);
}

namespace platform {
int RunApplication() { return QApplication::exec(); }

namespace {
class FirstPaintProbe : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Reported once the event loop turns again, after the whole window has been painted.
            QTimer::singleShot(0, this, [] {
                const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now().time_since_epoch());
                std::printf("first-paint %lld\n", static_cast<long long>(ns.count()));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, e);
    }

private:
    bool seen_ = false;
};
}  // namespace

void ExitAtFirstPaintWhenAsked(QWidget* window)
{
    if (!window || qEnvironmentVariableIsEmpty("CFG_EXIT_AT_FIRST_PAINT")) return;
    window->installEventFilter(new FirstPaintProbe(window));
}
}  // namespace platform
