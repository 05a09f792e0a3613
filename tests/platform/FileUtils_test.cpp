// Atomic writes, bounded reads, text decoding and line splitting.
#include "platform/FileUtils.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(WriteFileAtomic, ReplacesWholeAndLeavesNoTemporaryFile)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("f.xml"));
    ASSERT_TRUE(platform::WriteFileAtomic(path, "first version, long"));
    ASSERT_TRUE(platform::WriteFileAtomic(path, "second"));
    EXPECT_EQ(testsupport::ReadAll(path), QByteArray("second"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("f.xml")});
}

TEST(WriteFileAtomic, FailureKeepsThePreviousFileAndSaysWhy)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("f.xml"));
    ASSERT_TRUE(platform::WriteFileAtomic(path, "keep me"));
    // A folder in the way of the target: the rename cannot replace it.
    const QString blocked = tmp.filePath(QStringLiteral("dir"));
    QDir().mkpath(blocked + QStringLiteral("/inner"));
    QString err;
    EXPECT_FALSE(platform::WriteFileAtomic(blocked, "x", &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(platform::WriteFileAtomic(tmp.filePath(QStringLiteral("missing/f.xml")), "x", &err));
    EXPECT_FALSE(platform::WriteFileAtomic(QString(), "x", &err));
    EXPECT_EQ(testsupport::ReadAll(path), QByteArray("keep me"));
}

TEST(ReadFileBytes, RefusesMissingEmptyPathAndOversizedFiles)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("big"));
    testsupport::WriteAll(path, QByteArray(1000, 'a'));
    QByteArray data;
    QString err;
    EXPECT_TRUE(platform::ReadFileBytes(path, data, &err, 1000));
    EXPECT_EQ(data.size(), 1000);
    EXPECT_FALSE(platform::ReadFileBytes(path, data, &err, 999));
    EXPECT_TRUE(data.isEmpty());
    EXPECT_FALSE(platform::ReadFileBytes(tmp.filePath(QStringLiteral("none")), data, &err));
    EXPECT_FALSE(platform::ReadFileBytes(QString(), data, &err));
    EXPECT_FALSE(platform::ReadFileBytes(tmp.path(), data, &err));  // a folder
}

TEST(DecodeText, ByteOrderMarksAndWindows1252)
{
    EXPECT_EQ(platform::DecodeText(QByteArray("\xEF\xBB\xBF\xC3\xA9")), QStringLiteral("\u00E9"));
    EXPECT_EQ(platform::DecodeText(QByteArray("\xFF\xFE\xE9\x00", 4)), QStringLiteral("\u00E9"));
    EXPECT_EQ(platform::DecodeText(QByteArray("\xFE\xFF\x00\xE9", 4)), QStringLiteral("\u00E9"));
    EXPECT_EQ(platform::DecodeText(QByteArray("\x80\x9F\xB6\xE9\x81")), QStringLiteral("\u20AC\u0178\u00B6\u00E9\u0081"));
    EXPECT_EQ(platform::DecodeText(QByteArray()), QString());
}

TEST(SplitLines, CrLfCrAndLf)
{
    EXPECT_EQ(platform::SplitLines(QStringLiteral("a\r\nb\rc\nd")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(platform::SplitLines(QStringLiteral("a\n\nb\n")), (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_TRUE(platform::SplitLines(QString()).isEmpty());
}

TEST(Folders, ForceDirectoriesAndCreateDir)
{
    QTemporaryDir tmp;
    EXPECT_TRUE(platform::ForceDirectories(tmp.filePath(QStringLiteral("a/b/c"))));
    EXPECT_TRUE(platform::DirectoryExists(tmp.filePath(QStringLiteral("a/b/c"))));
    EXPECT_FALSE(platform::CreateDir(tmp.filePath(QStringLiteral("x/y"))));
    EXPECT_TRUE(platform::CreateDir(tmp.filePath(QStringLiteral("x"))));
    EXPECT_FALSE(platform::CreateDir(tmp.filePath(QStringLiteral("x"))));
    EXPECT_FALSE(platform::FileExists(tmp.filePath(QStringLiteral("x"))));
    EXPECT_FALSE(platform::DirectoryExists(QString()));
}

TEST(ProgramDir, TestsCanPointItElsewhere)
{
    platform::SetProgramDirForTesting(QStringLiteral("/some/where/"));
    EXPECT_EQ(platform::ProgramDir(), QStringLiteral("/some/where"));
    platform::SetProgramDirForTesting(QString());
    EXPECT_FALSE(platform::ProgramDir().isEmpty());
    EXPECT_FALSE(platform::ProgramDir().endsWith(QLatin1Char('/')));
}
