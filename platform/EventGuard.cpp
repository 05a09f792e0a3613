#include "platform/EventGuard.h"

#include "platform/Modal.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QWidget>

namespace platform {

namespace {

// True while the guard's error box is open.
bool reporting = false;

QString messageOf(const std::exception_ptr& e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return QString::fromUtf8(x.what());
    } catch (...) {
        return UnknownExceptionText();
    }
}

// The widgets whose last paint failed, with the message reported for it. A widget leaves when a paint of
// it succeeds or when it is destroyed (another widget may come at the same address).
struct PaintFailure {
    QString message;
    QMetaObject::Connection destroyed;
};

QHash<const QWidget*, PaintFailure>& failingPaints()
{
    // Never destroyed: widgets may go after static destruction has begun.
    static auto* failing = new QHash<const QWidget*, PaintFailure>;
    return *failing;
}

}  // namespace

QString UnknownExceptionText() { return QStringLiteral("An unexpected error occurred."); }

void ReportException(std::exception_ptr e) noexcept
{
    QString text;
    try {
        text = messageOf(e);
    } catch (...) {
        // No memory even for the text: the box still says that something failed.
    }
    if (reporting) {
        qWarning("event handler failed while its error box was open: %s", qUtf8Printable(text));
        return;
    }
    reporting = true;
    try {
        MessageDlg(text, mtError, mbOK);
    } catch (...) {
        qWarning("the error box could not be shown: %s", qUtf8Printable(text));
    }
    reporting = false;
}

void ReportPaintException(const QWidget* w, std::exception_ptr e) noexcept
{
    try {
        const QString text = messageOf(e);
        auto& failing = failingPaints();
        auto it = failing.find(w);
        if (it != failing.end()) {
            if (it->message == text) return;  // the same failure as the paint before
            it->message = text;
        } else {
            PaintFailure f;
            f.message = text;
            f.destroyed = QObject::connect(w, &QObject::destroyed, [w] { failingPaints().remove(w); });
            failing.insert(w, std::move(f));
        }
        ReportExceptionLater(e);
    } catch (...) {
        qWarning("a paint failed and could not be reported");
    }
}

void ReportExceptionLater(std::exception_ptr e) noexcept
{
    try {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [e] { ReportException(e); }, Qt::QueuedConnection);
        else
            ReportException(e);
    } catch (...) {
        qWarning("a failure could not be reported");
    }
}

void PaintSucceeded(const QWidget* w) noexcept
{
    auto& failing = failingPaints();
    if (failing.isEmpty()) return;
    const auto it = failing.find(w);
    if (it == failing.end()) return;
    QObject::disconnect(it->destroyed);
    failing.erase(it);
}

}  // namespace platform
