// Files that are only right together are written as one change: all new, or all as they were.
#include "common/TestSupport.h"
#include "platform/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Writes pairs of files as one change into temporary folders, makes the change fail at different
// points, and compares the contents afterwards. Listing the folder, hidden and system entries
// included, also exposes temporary or previous copies that a content check would miss. The
// failures come from a folder in the target's place, a missing parent folder, an empty name and a
// disk without room. The full-disk test runs once for each kind of disk and repeats the write
// after room is available again.
QStringList entriesOf(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
}  // namespace

TEST(WriteFilesAtomic, ReplacesEveryFileAndLeavesNothingElse)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.bin")), b = dir.filePath(QStringLiteral("b.bin"));
    // Only a.bin exists beforehand, so one call covers both replacing a file and creating one.
    testsupport::WriteAll(a, "old a");
    QString err;
    ASSERT_TRUE(platform::WriteFilesAtomic({{a, "new a"}, {b, QByteArray(100000, 'b')}}, &err)) << err.toStdString();
    EXPECT_EQ(testsupport::ReadAll(a), QByteArray("new a"));
    EXPECT_EQ(testsupport::ReadAll(b), QByteArray(100000, 'b'));
    EXPECT_EQ(entriesOf(dir.path()), (QStringList{QStringLiteral("a.bin"), QStringLiteral("b.bin")}));
}

// The second file cannot take its place (a folder stands there) after the first already has: the first
// gets its previous content back, or goes again when it was new.
TEST(WriteFilesAtomic, ALaterFailurePutsTheEarlierFilesBack)
{
    for (const bool firstExisted : {true, false}) {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.bin")), b = dir.filePath(QStringLiteral("b.bin"));
        if (firstExisted) testsupport::WriteAll(a, "old a");
        // A path below b makes b a folder with content, which a file cannot replace by being
        // renamed onto it.
        testsupport::WriteAll(b + QStringLiteral("/inside"), "keeps the folder from being replaced");
        QString err;
        EXPECT_FALSE(platform::WriteFilesAtomic({{a, "new a"}, {b, "new b"}}, &err));
        // The message starts with the path that failed, so the caller learns which file of the set
        // was the cause.
        EXPECT_TRUE(err.startsWith(b + QStringLiteral(": "))) << err.toStdString();
        if (firstExisted) EXPECT_EQ(testsupport::ReadAll(a), QByteArray("old a"));
        else EXPECT_FALSE(QFile::exists(a));
        // The folder b.bin is listed in both rounds; a.bin goes in front because the listing is
        // sorted by name.
        QStringList expected{QStringLiteral("b.bin")};
        if (firstExisted) expected.prepend(QStringLiteral("a.bin"));
        EXPECT_EQ(entriesOf(dir.path()), expected) << "first existed: " << firstExisted;
    }
}

TEST(WriteFilesAtomic, AFileThatCannotBeStartedChangesNothing)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.bin"));
    // The parent folder does not exist, so nothing can be created beside this target.
    const QString b = dir.filePath(QStringLiteral("missing/b.bin"));
    testsupport::WriteAll(a, "old a");
    QString err;
    EXPECT_FALSE(platform::WriteFilesAtomic({{a, "new a"}, {b, "new b"}}, &err));
    EXPECT_EQ(err, b + QStringLiteral(": No such file or directory"));
    EXPECT_EQ(testsupport::ReadAll(a), QByteArray("old a"));
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("a.bin")});
    // An empty name fails the whole set, even though the entry before it could be written. The
    // message has no path prefix, as there is none to give.
    EXPECT_FALSE(platform::WriteFilesAtomic({{a, "x"}, {QString(), "y"}}, &err));
    EXPECT_EQ(err, QStringLiteral("no file name"));
    EXPECT_EQ(testsupport::ReadAll(a), QByteArray("old a"));
}

class WriteFilesOnFullDisk : public ::testing::TestWithParam<testsupport::FullDisk::Kind> {};

TEST_P(WriteFilesOnFullDisk, KeepsBothPreviousFiles)
{
    testsupport::FullDisk disk(GetParam());
    if (!disk.Available()) GTEST_SKIP() << disk.Why().toStdString();
    disk.Put(QStringLiteral("a.bin"), "old a");
    disk.Put(QStringLiteral("b.bin"), "old b");
    const QString a = disk.FilePath(QStringLiteral("a.bin")), b = disk.FilePath(QStringLiteral("b.bin"));
    // Both old files must be in place before the disk is filled, as they need room themselves.
    disk.Fill();
    QString err;
    const bool ok = platform::WriteFilesAtomic({{a, QByteArray(300, 'a')}, {b, QByteArray(200000, 'b')}}, &err);
    // The result is kept in ok and the room given back before anything is checked, because the
    // second write below needs it.
    disk.Free();
    EXPECT_FALSE(ok);
    EXPECT_TRUE(err.endsWith(disk.Reason())) << err.toStdString();
    EXPECT_EQ(testsupport::ReadAll(a), QByteArray("old a"));
    EXPECT_EQ(testsupport::ReadAll(b), QByteArray("old b"));
    EXPECT_FALSE(entriesOf(disk.Path()).join(QLatin1Char(' ')).contains(QStringLiteral(".tmp-")));
    // The same paths can be written once there is room, so the failed attempt left nothing that
    // blocks a later one.
    ASSERT_TRUE(platform::WriteFilesAtomic({{a, "new a"}, {b, "new b"}}, &err)) << err.toStdString();
    EXPECT_EQ(testsupport::ReadAll(b), QByteArray("new b"));
}

// The lambda gives each kind a readable suffix; GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Kinds, WriteFilesOnFullDisk,
                         ::testing::Values(testsupport::FullDisk::Tmpfs, testsupport::FullDisk::FileSizeLimit),
                         [](const auto& info) { return std::string(info.param == testsupport::FullDisk::Tmpfs ? "tmpfs" : "file_size_limit"); });

// Copies a killed write left behind (temporary and previous versions) go with the next write of the file.
TEST(WriteFilesAtomic, RemovesWhatAKilledWriteLeftBehind)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.bin"));
    testsupport::WriteAll(a + QStringLiteral(".tmp-Ab12Cd"), "half");
    testsupport::WriteAll(a + QStringLiteral(".old-Zz99Yy"), "previous");
    // The suffix is the same but the name in front belongs to another file, so writing a.bin must
    // leave this one alone.
    testsupport::WriteAll(dir.filePath(QStringLiteral("other.bin.old-Zz99Yy")), "not ours");
    ASSERT_TRUE(platform::WriteFilesAtomic({{a, "new"}}));
    EXPECT_EQ(entriesOf(dir.path()), (QStringList{QStringLiteral("a.bin"), QStringLiteral("other.bin.old-Zz99Yy")}));
}
