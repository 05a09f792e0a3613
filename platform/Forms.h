// Forms with modal results, and the application object.
#pragma once

#include "platform/Controls.h"
#include "platform/Modal.h"
#include "platform/ScreenFit.h"
#include "platform/Sets.h"

#include <QApplication>
#include <QDialog>

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize };
using TBorderIcons = TSet<TBorderIcon>;

class TForm : public TControlT<QDialog> {
    Q_OBJECT
public:
    explicit TForm(QWidget* owner = nullptr);
    ~TForm() override;

    QString Caption() const
    {
        EnsureBuilt();
        return windowTitle();
    }
    void SetCaption(const QString& c) { setWindowTitle(c); }
    // Single-border windows: the client area has a fixed size. On a screen too small for it the window is
    // smaller and the client area scrolls inside it; these stay the client area's size.
    int ClientWidth() const
    {
        EnsureBuilt();
        return fit_->FixedSize() ? fit_->ClientSize().width() : width();
    }
    int ClientHeight() const
    {
        EnsureBuilt();
        return fit_->FixedSize() ? fit_->ClientSize().height() : height();
    }
    void SetClientSize(int w, int h);
    void SetClientWidth(int w) { SetClientSize(w, ClientHeight()); }
    void SetClientHeight(int h) { SetClientSize(ClientWidth(), h); }
    // The title bar's boxes (system menu by default). With biMaximize the window can be maximized and
    // sized: its client size is then where it starts.
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons Value);
    // Keeps the window inside its screen's work area whenever it is shown (see ScreenFit).
    platform::ScreenFit& ScreenFitting() const { return *fit_; }

    TModalResult ModalResult() const { return modalResult_; }
    // A non-zero result ends a running ShowModal with that result.
    void SetModalResult(TModalResult r);
    // Shows the form modally through the modal seam; returns its modal result (closing counts as Cancel).
    // When FormShow or OnShow raises, the error box comes instead of the form and the result is mrCancel.
    TModalResult ShowModal();
    bool InModal() const { return inModal_; }
    // Centres the whole window, frame included, on the screen's available area: left = (area width - window
    // width) div 2, likewise top, at the size the window fits into the area with. ShowModal does it before
    // every modal show.
    void centreOnScreen();
    // Closes the form (FormClose first).
    void Close();

    QWidget* ActiveControl() const { return focusWidget(); }
    // The form sees the keys of its controls: a control that would swallow a key lets it go on to the form.
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool Value) { keyPreview_ = Value; }

    std::function<void(TObject*)> OnShow;
    std::function<void(TObject*, TCloseAction&)> OnClose;

    // Hands Enter and Escape to the controls that take them; true when one did.
    bool DispatchDialogKey(int key, Qt::KeyboardModifiers shift);

    // ---- What the window holds is built on first need --------------------------------------------------
    // The window object exists from the start; its controls are made by BuildControls, once: before the
    // window is first shown, at the first use of a control declared as FormPart, or when its caption or
    // size is asked for. A Set_Lang step returns at once while the window is not built: the build ends
    // with the texts of that moment, so a window relabelled before it is built comes out right.
    bool Built() const { return built_; }
    void EnsureBuilt() const;
    void setVisible(bool visible) override;

protected:
    // Makes the controls and applies the texts; windows built at construction leave it empty.
    virtual void BuildControls() {}

    // Called before the form appears, each time it is shown modally.
    virtual void FormShow(TObject* /*Sender*/) {}
    // Called when the form closes; Action caNone keeps it open, and so does raising (after the error box).
    virtual void FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {}
    // Called each time the window becomes the active one.
    virtual void FormActivate(TObject* /*Sender*/) {}

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

public:
    void reject() override;
    void done(int r) override;

private:
    bool built_ = false;
    void runShow();
    TModalResult modalResult_ = mrNone;
    bool inModal_ = false;
    bool keyPreview_ = false;
    bool inExec_ = false;
    bool shownByModal_ = false;
    TBorderIcons borderIcons_{biSystemMenu};
    // Owned by the form as its child.
    platform::ScreenFit* fit_;
};

// A control of a form whose controls are built on first need: any use of it builds the form first, so
// code outside the form never sees it missing. The form's build assigns it like a plain pointer.
template <class T>
class FormPart {
public:
    explicit FormPart(const TForm* form) : form_(form) {}
    FormPart(const FormPart&) = default;
    FormPart& operator=(const FormPart&) = default;
    FormPart& operator=(T* control)
    {
        control_ = control;
        return *this;
    }
    T* get() const
    {
        if (!form_->Built()) form_->EnsureBuilt();
        return control_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    // For helpers that fill a pointer in place while the form is built.
    T*& ref()
    {
        get();
        return control_;
    }
    operator T*&() { return ref(); }

private:
    const TForm* form_;
    T* control_ = nullptr;
};

namespace platform {
// Runs the application's message loop until the last window closes.
int RunApplication();

// Start-up measurement: when the environment variable CFG_EXIT_AT_FIRST_PAINT is set, the first paint of
// the window (children included) prints "first-paint <steady clock in ns>" on standard output and ends
// the program. Otherwise it does nothing.
void ExitAtFirstPaintWhenAsked(QWidget* window);
}  // namespace platform
