// The outside readers and writers the workbook, document and database tests check against: Python with
// openpyxl and python-docx, LibreOffice headless, and the sqlite3 tool.
#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace officetest {

struct Run {
    int code = -1;
    QString out, err;
};

inline Run run(const QString& Program, const QStringList& Args, int Seconds = 60, const QByteArray& Input = {})
{
    QProcess p;
    p.start(Program, Args);
    Run r;
    if (!p.waitForStarted(10000)) {
        r.err = Program + QStringLiteral(" did not start");
        return r;
    }
    if (!Input.isEmpty()) p.write(Input);
    p.closeWriteChannel();
    if (!p.waitForFinished(Seconds * 1000)) {
        p.kill();
        p.waitForFinished();
        r.err = Program + QStringLiteral(" timed out");
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err += QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Runs a Python script with Args under the Debian Python that has the packages the tests install; its standard output, or a test failure with its errors.
inline QString python(const QString& Script, const QStringList& Args = {})
{
    const Run r = run(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), Script} + Args);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return r.out;
}

// LibreOffice headless converts Files into Format in OutDir, with a profile of its own (one process for
// all files: its start is the slow part).
inline bool soffice(const QString& Format, const QStringList& Files, const QString& OutDir)
{
    static QTemporaryDir profile;
    const Run r = run(QStringLiteral("soffice"),
                      QStringList{QStringLiteral("-env:UserInstallation=file://") + profile.path(), QStringLiteral("--headless"),
                                  QStringLiteral("--norestore"), QStringLiteral("--convert-to"), Format, QStringLiteral("--outdir"),
                                  OutDir} + Files,
                      240);
    EXPECT_EQ(r.code, 0) << r.err.toStdString() << r.out.toStdString();
    return r.code == 0;
}

}  // namespace officetest
