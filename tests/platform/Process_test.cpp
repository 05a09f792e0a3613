// Starting an outside program and waiting for it: its arguments as a list or as the parameter text groups
// them, the end of the wait, a program that cannot start, one that outlives the limit, and the windows
// during the wait (nothing is handled until it is over, then everything that was queued is).
#include "common/TestSupport.h"
#include "platform/Process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QInputDevice>
#include <QPointingDevice>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

#include <sys/wait.h>

namespace {
// A shell script that writes its arguments, one per line, into args.txt beside itself, then runs body.
QString stub(const QTemporaryDir& dir, const QString& name, const QByteArray& body = {}, bool executable = true)
{
    const QString path = dir.filePath(name);
    testsupport::WriteAll(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n" + body);
    QFile::setPermissions(path, executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner : QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

bool alive(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0; }
}  // namespace

struct SplitCase {
    const char* name;
    const char* text;
    QStringList args;
};

class SplitParameters : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitParameters, GroupsByBlanksAndQuotes)
{
    EXPECT_EQ(platform::SplitParameters(QString::fromUtf8(GetParam().text)), GetParam().args);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitParameters,
    ::testing::Values(SplitCase{"empty", "", {}}, SplitCase{"blanks_only", "  \t ", {}},
                      SplitCase{"words", "FW  NO\tPW ", {QStringLiteral("FW"), QStringLiteral("NO"), QStringLiteral("PW")}},
                      SplitCase{"quoted_blank", "\"/a b/x.sim\" y", {QStringLiteral("/a b/x.sim"), QStringLiteral("y")}},
                      SplitCase{"backslashes_stay", "\\\\.\\COM3 \"C:\\p\\bin\\\"", {QStringLiteral("\\\\.\\COM3"), QStringLiteral("C:\\p\\bin\\")}},
                      SplitCase{"empty_quotes", "a \"\" b", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
                      SplitCase{"quotes_inside_a_word", "x\"y z\"w", {QStringLiteral("xy zw")}},
                      SplitCase{"unclosed_quote", "\"a b", {QStringLiteral("a b")}}),
    [](const ::testing::TestParamInfo<SplitCase>& i) { return std::string(i.param.name); });

TEST(StartAndWait, RunsTheProgramWithItsArgumentsAndWaitsForItsEnd)
{
    QTemporaryDir dir;
    const QString prog = stub(dir, QStringLiteral("tool.exe"), "sleep 0.2\necho done > \"$(dirname \"$0\")/done.txt\"\nexit 3\n");
    const platform::ProcessRun run =
        platform::StartAndWait(prog, QStringLiteral("\\\\.\\COM1 FW NO \"") + dir.path() + QStringLiteral("/a b.sim\" \"/p/bin/\""), 20000);
    EXPECT_EQ(run.outcome, platform::ProcessRun::Ended);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("done.txt")))) << "returned before the program ended";
    EXPECT_EQ(testsupport::ReadAll(dir.filePath(QStringLiteral("args.txt"))),
              "\\\\.\\COM1\nFW\nNO\n" + dir.path().toUtf8() + "/a b.sim\n/p/bin/\n");
}

// A list of arguments arrives as it stands: no character splits or joins them, and empty ones stay.
TEST(StartAndWait, HandsEveryArgumentOfAListOverWhole)
{
    QTemporaryDir dir;
    const QString prog = dir.filePath(QStringLiteral("tool.exe")), record = dir.filePath(QStringLiteral("argv.bin"));
    testsupport::PlaceArgvRecorder(prog, record);
    const QStringList args = {QStringLiteral("a \"b\" c"), QString(), QStringLiteral("line\nbreak\\\""), QStringLiteral(" \t"),
                              QStringLiteral("\u00e9\u20ac $x `y`")};
    EXPECT_EQ(platform::StartAndWait(prog, args, 20000).outcome, platform::ProcessRun::Ended);
    QList<QByteArray> got;
    ASSERT_TRUE(testsupport::RecordedArguments(record, got)) << "the program did not run";
    QStringList decoded;
    for (const QByteArray& a : got) decoded << QString::fromUtf8(a);
    EXPECT_EQ(decoded, args);
}

struct NotStartedCase {
    const char* name;
    bool exists, executable;
    const char* reason;
};

class StartAndWaitRefused : public ::testing::TestWithParam<NotStartedCase> {};

TEST_P(StartAndWaitRefused, ReturnsAtOnceWithTheReason)
{
    QTemporaryDir dir;
    QString prog = dir.filePath(QStringLiteral("Ethernet_Update.exe"));
    if (GetParam().exists) prog = stub(dir, QStringLiteral("Ethernet_Update.exe"), {}, GetParam().executable);
    const platform::ProcessRun run = platform::StartAndWait(prog, QString(), 150000);
    EXPECT_EQ(run.outcome, platform::ProcessRun::NotStarted);
    EXPECT_EQ(run.pid, 0);
    EXPECT_EQ(run.error.toStdString(), GetParam().reason);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("args.txt"))));
}

INSTANTIATE_TEST_SUITE_P(Cases, StartAndWaitRefused,
                         ::testing::Values(NotStartedCase{"missing", false, false, "No such file or directory"},
                                           NotStartedCase{"not_executable", true, false, "Permission denied"}),
                         [](const ::testing::TestParamInfo<NotStartedCase>& i) { return std::string(i.param.name); });

// At the limit the wait gives up and the program goes on; it ends in its own time.
TEST(StartAndWait, AProgramBeyondTheLimitIsLeftRunning)
{
    QTemporaryDir dir;
    const QString prog = stub(dir, QStringLiteral("slow.exe"), "exec sleep 30\n");
    const platform::ProcessRun run = platform::StartAndWait(prog, QStringLiteral("x"), 1000);
    EXPECT_EQ(run.outcome, platform::ProcessRun::StillRunning);
    ASSERT_GT(run.pid, 0);
    EXPECT_TRUE(alive(run.pid));
    EXPECT_EQ(testsupport::ReadAll(dir.filePath(QStringLiteral("args.txt"))), QByteArray("x\n"));
    ::kill(static_cast<pid_t>(run.pid), SIGKILL);
}

// ---- The windows during the wait ---------------------------------------------------------------------------

namespace {
// Counts the input it is given and the one plain event the test posts beside it.
class InputCounter : public QWidget {
public:
    int input = 0;
    int plain = 0;

protected:
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            ++input;
            return true;
        case QEvent::User:
            ++plain;
            return true;
        default:
            return QWidget::event(e);
        }
    }
};

struct InputCase {
    const char* name;
    std::function<void(QWidget*)> post;  // queues the user's input for the widget (thread safe)
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

void postClick(QWidget* w)
{
    const QPointF at(5, 5);
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

const InputCase kInputCases[] = {
    {"click", postClick},
    {"double_click",
     [](QWidget* w) {
         postClick(w);
         QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonDblClick, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
     }},
    {"keys",
     [](QWidget* w) {
         for (const int k : {Qt::Key_Space, Qt::Key_Return}) {
             QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier));
             QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier));
         }
     }},
    {"wheel",
     [](QWidget* w) {
         QCoreApplication::postEvent(w, new QWheelEvent(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                                                        Qt::NoModifier, Qt::NoScrollPhase, false));
     }},
};
}  // namespace

class InputDuringTheWait : public ::testing::TestWithParam<InputCase> {};

// The program stands by until the test has queued the user's input while the GUI thread waits: nothing of
// it, nor the plain event posted with it, is handled inside the wait, no cursor is put up, and all of it is
// handled once the program's event loop runs again.
TEST_P(InputDuringTheWait, IsHandledOnlyAfterTheWait)
{
    QTemporaryDir dir;
    const QString started = dir.filePath(QStringLiteral("started"));
    const QString go = dir.filePath(QStringLiteral("go"));
    const QString prog =
        stub(dir, QStringLiteral("updater.exe"), "d=\"$(dirname \"$0\")\"\n: > \"$d/started\"\nn=0\n"
                                                 "while [ ! -f \"$d/go\" ] && [ $n -lt 1000 ]; do sleep 0.01; n=$((n+1)); done\n");
    InputCounter w;
    w.resize(50, 50);
    w.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The input devices the events name are made on first use, owned by the application: here, not in the
    // posting thread.
    QInputDevice::primaryKeyboard();
    QPointingDevice::primaryPointingDevice();
    std::atomic<int> cursorDuring{-1};
    std::thread user([&] {
        for (int i = 0; i < 1000 && !QFile::exists(started); ++i) QThread::msleep(10);
        // The GUI thread is inside the wait and touches nothing meanwhile.
        const QCursor* c = QGuiApplication::overrideCursor();
        cursorDuring = c ? static_cast<int>(c->shape()) : -2;
        GetParam().post(&w);
        QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
        testsupport::WriteAll(go, {});
    });
    const platform::ProcessRun run = platform::StartAndWait(prog, QString(), 20000);
    user.join();
    EXPECT_EQ(run.outcome, platform::ProcessRun::Ended);
    EXPECT_EQ(cursorDuring.load(), -2) << "no cursor of its own during the wait";
    EXPECT_EQ(w.input, 0) << "handled inside the wait";
    EXPECT_EQ(w.plain, 0) << "handled inside the wait";
    QCoreApplication::processEvents();
    EXPECT_GT(w.input, 0) << "the input is handled after the wait";
    EXPECT_EQ(w.plain, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, InputDuringTheWait, ::testing::ValuesIn(kInputCases),
                         [](const ::testing::TestParamInfo<InputCase>& i) { return std::string(i.param.name); });

// What was queued before the wait began (a timer due at once, a click) waits with the windows: none of it
// runs inside the call, all of it afterwards.
TEST(StartAndWait, WhatWasQueuedBeforeTheWaitRunsAfterIt)
{
    QTemporaryDir dir;
    const QString prog = stub(dir, QStringLiteral("quick.exe"));
    InputCounter w;
    w.resize(50, 50);
    w.show();
    QCoreApplication::processEvents();
    int timerRuns = 0;
    QTimer::singleShot(0, &w, [&timerRuns] { ++timerRuns; });
    postClick(&w);
    EXPECT_EQ(platform::StartAndWait(prog, QString(), 20000).outcome, platform::ProcessRun::Ended);
    EXPECT_EQ(timerRuns, 0);
    EXPECT_EQ(w.input, 0);
    for (int i = 0; i < 3 && timerRuns == 0; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(timerRuns, 1);
    EXPECT_EQ(w.input, 2);
}

// A program that does not start leaves the windows and their queued input alone.
TEST(StartAndWait, AStartThatFailsDropsNothing)
{
    QTemporaryDir dir;
    InputCounter w;
    w.resize(50, 50);
    w.show();
    QCoreApplication::processEvents();
    postClick(&w);
    EXPECT_EQ(platform::StartAndWait(dir.filePath(QStringLiteral("missing.exe")), QString(), 20000).outcome, platform::ProcessRun::NotStarted);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.input, 2);
}
