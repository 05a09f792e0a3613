// The program's own start, run as the user runs it: its first window is painted without the network
// libraries, which only the version check needs, and a file-size limit cannot end it.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

TEST(ProgramStart, PaintsItsWindowWithoutLoadingTheNetworkLibraries)
{
    // A copy in a folder of its own: the program makes its folders beside itself.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString exe = dir.filePath(QStringLiteral("configurator"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CFG_PROGRAM_PATH), exe));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("CFG_EXIT_AT_FIRST_PAINT"), QStringLiteral("1"));
    // The dynamic loader lists every library it loads on standard error.
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    p.setProcessEnvironment(env);
    p.start(exe, {});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString loaded = QString::fromLocal8Bit(p.readAllStandardError());

    EXPECT_TRUE(out.contains(QLatin1String("first-paint "))) << out.toStdString();
    EXPECT_TRUE(loaded.contains(QLatin1String("libQt6Widgets"))) << "the loader's listing is missing";
    EXPECT_FALSE(loaded.contains(QLatin1String("libQt6Network")));
    EXPECT_FALSE(loaded.contains(QLatin1String("libcfg_http")));
}

// Started from a shell under `ulimit -f`, the program would be ended by SIGXFSZ at the first save beyond the
// limit. It ignores the signal from its start, so that the save reports "File too large" instead: seen from
// outside, in the system's record of the running program, while it starts with the signal at its default.
TEST(ProgramStart, IgnoresTheFileSizeSignalFromItsStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString exe = dir.filePath(QStringLiteral("configurator"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CFG_PROGRAM_PATH), exe));
    // The child inherits this process's disposition until it sets its own: the default, as from a shell.
    const auto previous = std::signal(SIGXFSZ, SIG_DFL);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("CFG_EXIT_AT_FIRST_PAINT"), QStringLiteral("1"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    p.setProcessEnvironment(env);
    p.start(exe, {});
    const bool started = p.waitForStarted(60000);
    std::signal(SIGXFSZ, previous);
    ASSERT_TRUE(started);
    // "SigIgn:" is the mask of ignored signals in hexadecimal, bit n - 1 for signal n.
    const QString status = QStringLiteral("/proc/%1/status").arg(p.processId());
    bool ignored = false;
    while (!ignored && !p.waitForFinished(2)) {
        QFile f(status);
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("SigIgn:")) ignored = (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGXFSZ - 1)) & 1u;
    }
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_TRUE(ignored) << "SIGXFSZ was never ignored while the program ran";
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().contains("first-paint ")) << "the program ran to its first paint";
}
