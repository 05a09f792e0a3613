// The one guard between Qt's event loop and the program's code.
//
// Every place where Qt calls in and our code may run a handler or anything else that can raise (event
// overrides of the controls, slots connected to Qt signals, the show and close steps of forms) runs that
// work through Guarded. An exception that escapes is shown to the user as an error box with its message,
// through the modal seam, and the program carries on, as the class library's application does with an
// exception nobody handled. Nothing is re-thrown into Qt: its frames are not built to be unwound.
#pragma once

#include <QString>

#include <exception>
#include <utility>

class QWidget;

namespace platform {

// The text of the error box for an exception that is not a std::exception (it carries no message).
QString UnknownExceptionText();

// Shows the error box for e now: MessageDlg(what(), mtError, mbOK), or UnknownExceptionText. A failure
// while a box of the guard is open is only written to the log: a handler that fails again while the box
// is up (a timer, a repaint behind the box) would otherwise stack boxes without end.
void ReportException(std::exception_ptr e) noexcept;

// For a failure where no box may open now (a destructor, a paint): the report is posted to run once the
// event loop is back (reported at once when there is no application object).
void ReportExceptionLater(std::exception_ptr e) noexcept;

// A paint must not open a modal box inside itself (the box's own loop would paint again): the report is
// posted to run after the paint. A widget whose paints keep failing with the same message is reported
// once; a paint that succeeds ends that run.
void ReportPaintException(const QWidget* w, std::exception_ptr e) noexcept;
void PaintSucceeded(const QWidget* w) noexcept;

// Runs f; reports what it raises. True when f finished, so a caller can undo a step f did not complete.
template <class F>
bool Guarded(F&& f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        ReportException(std::current_exception());
        return false;
    }
}

// For entry points that answer Qt (event, eventFilter): what f returns, or `failed` when it raised.
template <class R, class F>
R GuardedOr(R failed, F&& f) noexcept
{
    try {
        return std::forward<F>(f)();
    } catch (...) {
        ReportException(std::current_exception());
        return failed;
    }
}

// The guard of a paint event of w. What f painted before it raised stays; the rest of the frame is left.
template <class F>
void GuardedPaint(const QWidget* w, F&& f) noexcept
{
    try {
        std::forward<F>(f)();
    } catch (...) {
        ReportPaintException(w, std::current_exception());
        return;
    }
    PaintSucceeded(w);
}

}  // namespace platform
