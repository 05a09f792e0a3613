#include "common/TestSupport.h"

#include "platform/FileUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <gtest/gtest.h>

namespace testsupport {

void ResetSeams()
{
    platform::SetProgramDirForTesting(QString());
    platform::SetShellOpenHandler([](const QString&) { return true; });
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QString Fixture(const QString& sub) { return QStringLiteral(CFG_FIXTURES_DIR "/") + sub; }

QString RenderToPng(QWidget* w, const QString& name)
{
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    const QString path = QStringLiteral(CFG_SCREENS_DIR "/") + name + QStringLiteral(".png");
    w->ensurePolished();
    QPixmap pm = w->grab();
    pm.save(path);
    return path;
}

StrictScript::~StrictScript()
{
    EXPECT_TRUE(Unexpected().isEmpty()) << "unexpected modal requests: " << Unexpected().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(Empty()) << Pending() << " scripted answers were not used";
}

}  // namespace testsupport
