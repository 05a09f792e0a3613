// Forms with modal results, and the application object.
#pragma once

#include "platform/Controls.h"
#include "platform/Modal.h"

#include <QApplication>
#include <QDialog>

enum TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm : public TControlT<QDialog> {
    Q_OBJECT
public:
    explicit TForm(QWidget* owner = nullptr);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& c) { setWindowTitle(c); }
    // Single-border windows: the client area has a fixed size.
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void SetClientSize(int w, int h);
    void SetClientWidth(int w) { SetClientSize(w, height()); }
    void SetClientHeight(int h) { SetClientSize(width(), h); }

    TModalResult ModalResult() const { return modalResult_; }
    // A non-zero result ends a running ShowModal with that result.
    void SetModalResult(TModalResult r);
    // Shows the form modally through the modal seam; returns its modal result (closing counts as Cancel).
    // When FormShow or OnShow raises, the error box comes instead of the form and the result is mrCancel.
    TModalResult ShowModal();
    bool InModal() const { return inModal_; }
    // Centres the whole window, frame included, on the screen's available area: left = (area width - window
    // width) div 2, likewise top. ShowModal does it before every modal show.
    void centreOnScreen();
    // Closes the form (FormClose first).
    void Close();

    QWidget* ActiveControl() const { return focusWidget(); }

    std::function<void(TObject*)> OnShow;
    std::function<void(TObject*, TCloseAction&)> OnClose;

    // Hands Enter and Escape to the controls that take them; true when one did.
    bool DispatchDialogKey(int key, Qt::KeyboardModifiers shift);

protected:
    // Called before the form appears, each time it is shown modally.
    virtual void FormShow(TObject* /*Sender*/) {}
    // Called when the form closes; Action caNone keeps it open, and so does raising (after the error box).
    virtual void FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {}

    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

public:
    void reject() override;
    void done(int r) override;

private:
    void runShow();
    TModalResult modalResult_ = mrNone;
    bool inModal_ = false;
    bool inExec_ = false;
    bool shownByModal_ = false;
};

namespace platform {
// Runs the application's message loop until the last window closes.
int RunApplication();
}  // namespace platform
