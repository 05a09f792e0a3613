// One HTTP GET whose reply comes back later to a callback, so the window that asked keeps working, or
// waited for where the caller needs the answer at once.
//
// Every request ends: a finite deadline covers the whole exchange, a body larger than the limit is cut
// off, and the callback runs exactly once on the thread that started the request, unless the context
// object is destroyed first (then the request is dropped and the callback never runs).
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

class QObject;

namespace platform {

struct HttpGetOptions {
    QList<QPair<QByteArray, QByteArray>> headers;  // sent as given, in order
    int timeoutMs = 10000;                         // the whole exchange, connection included
    qint64 maxBytes = 64 * 1024;                   // a longer body is a failure
};

struct HttpGetResult {
    bool ok = false;   // a complete 2xx reply within time and size
    int status = 0;    // HTTP status, 0 when none came
    QByteArray body;   // empty unless ok
    QString error;     // why it failed, for logs and tests
};

// No proxy, no cookies, no cache and no redirects are used: a redirect is an answer like any non-2xx.
void HttpGet(const QUrl& url, const HttpGetOptions& options, QObject* context,
             std::function<void(const HttpGetResult&)> done);
// The same GET, answered before it returns: the calling thread waits for it (within the deadline), and keys
// and clicks given meanwhile are handled after it.
HttpGetResult HttpGetWait(const QUrl& url, const HttpGetOptions& options);

}  // namespace platform
