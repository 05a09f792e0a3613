// The network side of HttpGet, built as a module of its own: the network libraries are loaded at the first
// request, not at every start of the program.
#include "platform/HttpGet.h"
#include "platform/modules/HttpModule.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

// Runs one GET and turns its outcome into a single result. The manager and the deadline timer are
// children of job and every handler is connected with job as context, so destroying job ends the
// transfer without a callback. The deadline and the size guard only note a reason in the shared
// string and abort; the abort makes the reply emit finished, and that handler alone builds the
// result, schedules the deletions and calls the callback.
extern "C" Q_DECL_EXPORT void cfgHttpStart(const QUrl& url, const platform::HttpGetOptions& options, QObject* job,
                                           const platform::HttpFinished& finished)
{
    auto* nam = new QNetworkAccessManager(job);
    nam->setProxy(QNetworkProxy::NoProxy);
    // A redirect is not followed: a 302 ends up in the status check below as the error "HTTP
    // status 302".
    nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);

    QNetworkRequest req(url);
    for (const auto& [name, value] : options.headers) req.setRawHeader(name, value);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // At least 1 ms, because Qt takes a transfer time-out of 0 as none at all.
    const int timeoutMs = qMax(1, options.timeoutMs);
    req.setTransferTimeout(timeoutMs);

    QNetworkReply* reply = nam->get(req);
    // Shared by the three handlers, which outlive this call. The first reason written stays.
    auto why = std::make_shared<QString>();
    const qint64 maxBytes = qMax<qint64>(0, options.maxBytes);

    // The transfer time-out only counts silence; a server that trickles bytes is ended by this deadline.
    auto* deadline = new QTimer(job);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, job, [reply, why] {
        if (why->isEmpty()) *why = QStringLiteral("No complete reply in time");
        reply->abort();
    });
    deadline->start(timeoutMs);

    QObject::connect(reply, &QNetworkReply::downloadProgress, job, [reply, why, maxBytes](qint64 received, qint64 total) {
        // total is -1 while the length is unknown; then received alone decides.
        if (received > maxBytes || total > maxBytes) {
            if (why->isEmpty()) *why = QStringLiteral("Reply larger than %1 bytes").arg(maxBytes);
            reply->abort();
        }
    });

    QObject::connect(reply, &QNetworkReply::finished, job, [job, reply, why, finished, deadline, maxBytes] {
        deadline->stop();
        platform::HttpGetResult r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Looked at before reply->error(), since an abort also sets an error there, with a text
        // that hides the real reason.
        if (!why->isEmpty()) {
            r.error = *why;
        } else if (reply->error() != QNetworkReply::NoError) {
            r.error = reply->errorString();
        } else if (r.status < 200 || r.status > 299) {
            r.error = QStringLiteral("HTTP status %1").arg(r.status);
        } else {
            // One byte more than allowed is asked for: with a limit of 1000, getting 1001 bytes
            // proves the body too large.
            QByteArray body = reply->read(maxBytes + 1);
            if (body.size() > maxBytes) {
                r.error = QStringLiteral("Reply larger than %1 bytes").arg(maxBytes);
            } else {
                r.ok = true;
                r.body = std::move(body);
            }
        }
        reply->deleteLater();
        job->deleteLater();
        finished(r);
    });
}
