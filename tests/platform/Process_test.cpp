// Starting an outside program and waiting for it: its arguments as a list or as the parameter text groups
// them, the end of the wait, a program that cannot start, and one that outlives the limit.
#include "common/TestSupport.h"
#include "platform/Process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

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
