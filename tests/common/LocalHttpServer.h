// A small HTTP server on 127.0.0.1 for tests: it answers every request the way the test set, and keeps
// the request heads it received. Nothing here reaches any other host.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace testsupport {

class LocalHttpServer {
public:
    enum class Mode {
        Reply,   // status and body, with Content-Length
        Silent,  // takes the request and never answers
        Flood,   // a 200 whose body (of FloodBytes) has no Content-Length: it just keeps coming
    };

    LocalHttpServer()
    {
        listening_ = server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) accept(s);
        });
    }

    bool Listening() const { return listening_; }
    quint16 Port() const { return server_.serverPort(); }
    // "127.0.0.1:<port>", the form the web-host setting takes.
    QString HostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(Port()); }

    void Reply(int status, const QByteArray& body)
    {
        mode_ = Mode::Reply;
        status_ = status;
        body_ = body;
    }
    void Silent() { mode_ = Mode::Silent; }
    void Flood(qint64 bytes, const QByteArray& start)
    {
        mode_ = Mode::Flood;
        floodBytes_ = bytes;
        body_ = start;
    }
    void SetMode(Mode m) { mode_ = m; }

    // Request heads (request line and headers), in arrival order.
    const QList<QByteArray>& Requests() const { return requests_; }
    // The value of a header of request i ("" when absent); names compare ignoring case.
    QByteArray Header(int i, const QByteArray& name) const
    {
        const QList<QByteArray> lines = requests_.value(i).split('\n');
        for (const QByteArray& raw : lines) {
            const QByteArray line = raw.trimmed();
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower()) return line.mid(colon + 1).trimmed();
        }
        return {};
    }
    // The request line of request i, e.g. "GET /path?x=1 HTTP/1.1".
    QByteArray RequestLine(int i) const { return requests_.value(i).split('\n').value(0).trimmed(); }

private:
    void accept(QTcpSocket* s)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
            buffer->append(s->readAll());
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0 || buffer->isEmpty()) return;
            requests_ << buffer->left(end);
            buffer->clear();
            respond(s);
        });
    }

    void respond(QTcpSocket* s)
    {
        switch (mode_) {
        case Mode::Silent: return;
        case Mode::Reply: {
            QByteArray out = "HTTP/1.1 " + QByteArray::number(status_) + " Status\r\nContent-Type: text/html\r\nContent-Length: " +
                             QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
            s->write(out);
            s->disconnectFromHost();
            return;
        }
        case Mode::Flood: {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n" + body_);
            const QByteArray chunk(64 * 1024, 'x');
            for (qint64 sent = body_.size(); sent < floodBytes_; sent += chunk.size()) s->write(chunk);
            s->disconnectFromHost();
            return;
        }
        }
    }

    QTcpServer server_;
    bool listening_ = false;
    Mode mode_ = Mode::Reply;
    int status_ = 200;
    QByteArray body_;
    qint64 floodBytes_ = 0;
    QList<QByteArray> requests_;
};

}  // namespace testsupport
