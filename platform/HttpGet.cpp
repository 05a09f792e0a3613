/*
 * Checks the address, loads the network module and passes the request to the module's start
 * function. A job object under the caller's context stands for each request, and both early
 * failures and the module's answers go through deliver, which empties the shared callback before
 * running it. The waiting form takes the same path with a local event loop as the context.
 */
#include "platform/HttpGet.h"

#include "platform/EventGuard.h"

#include "platform/modules/HttpModule.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLibrary>
#include <QTimer>

#include <memory>

namespace platform {

namespace {
void deliver(const std::shared_ptr<std::function<void(const HttpGetResult&)>>& done, const HttpGetResult& r)
{
    if (!*done) return;  // once only
    // Moved out and cleared before the call, so that a second answer arriving while f still runs
    // finds nothing to call.
    auto f = std::move(*done);
    *done = nullptr;
    Guarded([&] { f(r); });
}

// The network module, loaded at the first request and kept for the program's life; null, with the reason,
// when it cannot be loaded.
HttpStartFunction httpModule(QString& why)
{
    // Runs once, and a failure is remembered as well: later requests get the same reason without
    // another try.
    static const auto loaded = [] {
        std::pair<HttpStartFunction, QString> result{nullptr, QString()};
        QStringList places{QCoreApplication::applicationDirPath()};
#ifdef CFG_HTTP_MODULE_DIR
        places << QStringLiteral(CFG_HTTP_MODULE_DIR);
#endif
        for (const QString& dir : places) {
            QLibrary lib(dir + QLatin1Char('/') + QLatin1String(kHttpModuleFile));
            lib.setLoadHints(QLibrary::PreventUnloadHint);
            if (auto f = reinterpret_cast<HttpStartFunction>(lib.resolve(kHttpStartSymbol))) {
                result.first = f;
                return result;
            }
            // Only the first directory's reason is kept, the one for the program's own directory.
            if (result.second.isEmpty()) result.second = QStringLiteral("The network module could not be loaded: ") + lib.errorString();
        }
        return result;
    }();
    why = loaded.second;
    return loaded.first;
}
}  // namespace

void HttpGet(const QUrl& url, const HttpGetOptions& options, QObject* context,
             std::function<void(const HttpGetResult&)> done)
{
    auto callback = std::make_shared<std::function<void(const HttpGetResult&)>>(std::move(done));
    // The job lives under the context: destroying the context aborts the request and drops the callback.
    auto* job = new QObject(context);

    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Posted rather than called, so the callback does not run inside HttpGet; with job as the
        // timer's context, destroying it cancels the report.
        QTimer::singleShot(0, job, [job, callback, url] {
            HttpGetResult r;
            r.error = QStringLiteral("Not an HTTP address: ") + url.toString();
            deliver(callback, r);
            job->deleteLater();
        });
        return;
    }

    QString why;
    const HttpStartFunction start = httpModule(why);
    if (!start) {
        QTimer::singleShot(0, job, [job, callback, why] {
            HttpGetResult r;
            r.error = why;
            deliver(callback, r);
            job->deleteLater();
        });
        return;
    }
    start(url, options, job, [callback](const HttpGetResult& r) { deliver(callback, r); });
}

HttpGetResult HttpGetWait(const QUrl& url, const HttpGetOptions& options)
{
    HttpGetResult result;
    bool answered = false;
    // Declared after result and answered, so it goes first and takes the job with it while the
    // callback's references still hold.
    QEventLoop wait;
    HttpGet(url, options, &wait, [&](const HttpGetResult& r) {
        result = r;
        answered = true;
        wait.quit();
    });
    // A quit before exec has no effect, so an answer that came during HttpGet must skip the loop.
    if (!answered) wait.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

}  // namespace platform
