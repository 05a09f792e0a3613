// The program's own start, run as the user runs it: its first window is painted without the network
// libraries, which only the version check needs.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
