// The asynchronous GET: what counts as an answer, what ends a request that does not answer, and that the
// callback comes once, later, or never when its context has gone.
#include "common/LocalHttpServer.h"
#include "platform/HttpGet.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

using testsupport::LocalHttpServer;

namespace {

// Filled by the callback inside get(). A count of zero tells "no answer yet" from a default
// result, and a count above one exposes a repeated callback that the stored result alone would
// hide.
struct Outcome {
    int calls = 0;
    platform::HttpGetResult result;
};

// Starts the GET and waits (processing events) until it has answered or `waitMs` passed.
Outcome get(const QUrl& url, const platform::HttpGetOptions& o, int waitMs = 8000)
{
    // The request is tied to this local object. One still open after `waitMs` loses its callback
    // when the function returns, so it can't write into an `out` that is gone.
    QObject context;
    Outcome out;
    platform::HttpGet(url, o, &context, [&](const platform::HttpGetResult& r) {
        ++out.calls;
        out.result = r;
    });
    EXPECT_EQ(out.calls, 0) << "the answer must not come before HttpGet returns";
    (void)QTest::qWaitFor([&] { return out.calls > 0; }, waitMs);
    QTest::qWait(50);  // a second call would show here
    return out;
}

QUrl urlOf(const LocalHttpServer& s, const QString& path = QStringLiteral("/v?x=1"))
{
    return QUrl(QStringLiteral("http://") + s.HostAndPort() + path);
}

// One row of the reply table: `serve` sets up the server before the request starts, and the other
// fields are what the result must hold. The status is expected on failures too, so a 404 still
// reports 404, while 0 means that no reply came.
struct ReplyCase {
    const char* label;
    std::function<void(LocalHttpServer&)> serve;
    bool ok;
    int status;
    QByteArray body;
};

class HttpGetReplies : public ::testing::TestWithParam<ReplyCase> {};

}  // namespace

TEST_P(HttpGetReplies, OnlyACompleteSmall2xxReplyCounts)
{
    const ReplyCase& c = GetParam();
    LocalHttpServer server;
    ASSERT_TRUE(server.Listening());
    c.serve(server);
    platform::HttpGetOptions o;
    // Far below the 8000 ms that get() waits, so the silent server's row ends through the
    // request's own deadline and still counts one call.
    o.timeoutMs = 1500;
    // The limit is inclusive: the table's body of 4096 bytes passes and the one of 4097 fails.
    o.maxBytes = 4096;
    const Outcome out = get(urlOf(server), o);
    ASSERT_EQ(out.calls, 1);
    EXPECT_EQ(out.result.ok, c.ok) << out.result.error.toStdString();
    EXPECT_EQ(out.result.status, c.status);
    // Refused replies must hand over an empty body, so the "VER. 9.000" text of an error page or
    // redirect can't be taken for an answer.
    EXPECT_EQ(out.result.body, c.body);
    if (!c.ok) EXPECT_FALSE(out.result.error.isEmpty());
}

// The oversized rows expect status 200 with ok false: the status was already known when the size
// ended the request. One of them sends its ten megabytes through Reply and the other through
// Flood, so the limit has to hold on both routes.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpGetReplies,
    ::testing::Values(
        ReplyCase{"plain", [](LocalHttpServer& s) { s.Reply(200, "VER. 2.105"); }, true, 200, "VER. 2.105"},
        ReplyCase{"empty_body", [](LocalHttpServer& s) { s.Reply(200, ""); }, true, 200, ""},
        ReplyCase{"at_the_limit", [](LocalHttpServer& s) { s.Reply(200, QByteArray(4096, 'a')); }, true, 200, QByteArray(4096, 'a')},
        ReplyCase{"not_found", [](LocalHttpServer& s) { s.Reply(404, "VER. 9.000"); }, false, 404, ""},
        ReplyCase{"server_error", [](LocalHttpServer& s) { s.Reply(500, "VER. 9.000"); }, false, 500, ""},
        ReplyCase{"redirect_is_not_followed", [](LocalHttpServer& s) { s.Reply(302, "VER. 9.000"); }, false, 302, ""},
        ReplyCase{"one_byte_over_the_limit", [](LocalHttpServer& s) { s.Reply(200, QByteArray(4097, 'a')); }, false, 200, ""},
        ReplyCase{"ten_megabytes_announced", [](LocalHttpServer& s) { s.Reply(200, QByteArray(10 * 1024 * 1024, 'a')); }, false, 200, ""},
        ReplyCase{"ten_megabytes_unannounced", [](LocalHttpServer& s) { s.Flood(10 * 1024 * 1024, "VER. 9.000"); }, false, 200, ""},
        ReplyCase{"never_answers", [](LocalHttpServer& s) { s.Silent(); }, false, 0, ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(HttpGet, SendsThePathAndTheGivenHeaders)
{
    LocalHttpServer server;
    server.Reply(200, "x");
    platform::HttpGetOptions o;
    o.headers = {{"Accept", "text/html,*/*;q=0.8"}, {"User-Agent", "Agent/1.0 (test)"}};
    const Outcome out = get(urlOf(server, QStringLiteral("/home/page.asp?key=TQ1")), o);
    ASSERT_EQ(out.calls, 1);
    // Exactly one request may reach the server; the checks below read it by index 0.
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_TRUE(server.RequestLine(0).startsWith("GET /home/page.asp?key=TQ1 HTTP/1.")) << server.RequestLine(0).toStdString();
    EXPECT_EQ(server.Header(0, "accept"), QByteArray("text/html,*/*;q=0.8"));
    EXPECT_EQ(server.Header(0, "user-agent"), QByteArray("Agent/1.0 (test)"));
    // No cookie was set in the options, so none may be added on the way.
    EXPECT_TRUE(server.Header(0, "cookie").isEmpty());
}

TEST(HttpGet, ASilentServerEndsAtTheDeadlineWhileEventsKeepRunning)
{
    LocalHttpServer server;
    server.Silent();
    platform::HttpGetOptions o;
    o.timeoutMs = 400;
    QObject context;
    int calls = 0, ticks = 0;
    platform::HttpGetResult result;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    // A tick every 20 ms gives about 20 ticks within the 400 ms deadline. Asking for more than 3
    // leaves room for a slow machine, yet fails if the wait blocks the event loop.
    tick.start(20);
    QElapsedTimer clock;
    clock.start();
    platform::HttpGet(urlOf(server), o, &context, [&](const platform::HttpGetResult& r) {
        ++calls;
        result = r;
    });
    // The bound lies under the 400 ms timeout, so a call that blocked until its deadline would
    // fail here.
    EXPECT_LT(clock.elapsed(), 300) << "starting the request must not wait for the server";
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 8000));
    // The request may not give up early; 50 ms are allowed for timer inaccuracy.
    EXPECT_GE(clock.elapsed(), 350);
    EXPECT_FALSE(result.ok);
    EXPECT_GT(ticks, 3) << "the event loop ran while the request waited";
}

TEST(HttpGet, NotAnHttpAddressFailsLaterNotAtOnce)
{
    // A scheme other than HTTP, an HTTP address without a host, and a text without a scheme. get()
    // itself checks that none of them answers before HttpGet returns.
    for (const QString& u : {QStringLiteral("file:///etc/passwd"), QStringLiteral("http://"), QStringLiteral("not a url")}) {
        const Outcome out = get(QUrl(u), {});
        EXPECT_EQ(out.calls, 1) << u.toStdString();
        EXPECT_FALSE(out.result.ok) << u.toStdString();
    }
}

TEST(HttpGet, DestroyingTheContextDropsTheCallback)
{
    LocalHttpServer server;
    server.Silent();
    int calls = 0;
    {
        // The context lives only in this block, while `calls` is declared outside it, so a
        // callback that came too late would still be counted.
        QObject context;
        platform::HttpGetOptions o;
        o.timeoutMs = 200;
        platform::HttpGet(urlOf(server), o, &context, [&](const platform::HttpGetResult&) { ++calls; });
        // Shorter than the 200 ms timeout, so the request is still open when the context is
        // destroyed.
        QTest::qWait(50);
    }
    // Runs events well past the deadline, the moment at which the timeout would otherwise be
    // reported.
    QTest::qWait(500);
    EXPECT_EQ(calls, 0);
}
