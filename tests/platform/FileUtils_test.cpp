// Atomic writes, bounded reads, text decoding and line splitting.
#include "platform/FileUtils.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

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

// Only the mark that chose the encoding is dropped: a second one is text (U+FEFF).
TEST(DecodeText, ASecondByteOrderMarkIsText)
{
    EXPECT_EQ(platform::DecodeText(QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a")), QStringLiteral("\uFEFFa"));
    EXPECT_EQ(platform::DecodeText(QByteArray("\xFF\xFE\xFF\xFE" "a\0", 6)), QStringLiteral("\uFEFFa"));
    EXPECT_EQ(platform::DecodeText(QByteArray("\xFE\xFF\xFE\xFF\0a", 6)), QStringLiteral("\uFEFFa"));
    EXPECT_EQ(platform::DecodeText(QByteArray("\xEF\xBB\xBF")), QString());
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
    EXPECT_FALSE(platform::DirectoryExists(QString()));
}

// Only nothing at all is a missing file: a folder, a pipe or a link to nothing at a file's name is there,
// for the reader to refuse with a reason instead of being taken for an empty file.
TEST(Files, FileExistsForAnythingAtTheName)
{
    QTemporaryDir tmp;
    testsupport::WriteAll(tmp.filePath(QStringLiteral("file")), "x");
    QDir().mkpath(tmp.filePath(QStringLiteral("folder")));
    testsupport::MakeFifo(tmp.filePath(QStringLiteral("pipe")));
    QFile::link(tmp.filePath(QStringLiteral("gone")), tmp.filePath(QStringLiteral("dangling")));
    const std::pair<const char*, bool> cases[] = {{"file", true}, {"folder", true}, {"pipe", true}, {"dangling", true}, {"none", false}};
    for (const auto& [name, exists] : cases) EXPECT_EQ(platform::FileExists(tmp.filePath(QString::fromLatin1(name))), exists) << name;
    EXPECT_FALSE(platform::FileExists(QString()));
}

TEST(ProgramDir, TestsCanPointItElsewhere)
{
    platform::SetProgramDirForTesting(QStringLiteral("/some/where/"));
    EXPECT_EQ(platform::ProgramDir(), QStringLiteral("/some/where"));
    platform::SetProgramDirForTesting(QString());
    EXPECT_FALSE(platform::ProgramDir().isEmpty());
    EXPECT_FALSE(platform::ProgramDir().endsWith(QLatin1Char('/')));
}

// ---- Saves on a full disk ---------------------------------------------------------------------------

struct FullDiskCase {
    const char* name;
    testsupport::FullDisk::Kind kind;
    qsizetype size;  // small writes sit in a buffer until the close, large ones fail at once
};

class WriteOnFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

// The write fails with the system's reason, the previous file stays whole and no temporary copy is left.
TEST_P(WriteOnFullDisk, FailsSaysWhyAndKeepsThePreviousFile)
{
    testsupport::FullDisk disk(GetParam().kind);
    if (!disk.Available()) GTEST_SKIP() << disk.Why().toStdString();
    disk.Put(QStringLiteral("f.xml"), "previous version");
    disk.Fill();
    QString err;
    const bool ok = platform::WriteFileAtomic(disk.FilePath(QStringLiteral("f.xml")), QByteArray(GetParam().size, 'n'), &err);
    disk.Free();
    EXPECT_FALSE(ok);
    EXPECT_EQ(err, disk.Reason());
    EXPECT_EQ(testsupport::ReadAll(disk.FilePath(QStringLiteral("f.xml"))), QByteArray("previous version"));
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files), QStringList{QStringLiteral("f.xml")});
    // With room again the same write goes through.
    EXPECT_TRUE(platform::WriteFileAtomic(disk.FilePath(QStringLiteral("f.xml")), "new", &err)) << err.toStdString();
    EXPECT_EQ(testsupport::ReadAll(disk.FilePath(QStringLiteral("f.xml"))), QByteArray("new"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, WriteOnFullDisk,
                         ::testing::Values(FullDiskCase{"tmpfs_small", testsupport::FullDisk::Tmpfs, 300},
                                           FullDiskCase{"tmpfs_large", testsupport::FullDisk::Tmpfs, 1 << 20},
                                           FullDiskCase{"limit_small", testsupport::FullDisk::FileSizeLimit, 300},
                                           FullDiskCase{"limit_large", testsupport::FullDisk::FileSizeLimit, 1 << 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Temporary copies -------------------------------------------------------------------------------

// A save killed before its rename leaves "<name>.tmp-XXXXXX"; the next save of that file removes it and
// leaves everything else alone.
TEST(WriteFileAtomic, RemovesStaleTemporaryCopiesOfTheSameFileOnly)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("f.xml"));
    const QStringList stale = {QStringLiteral("f.xml.tmp-a1B2c3"), QStringLiteral("f.xml.tmp-zzzzzz")};
    const QStringList kept = {QStringLiteral("f.xml.bak"), QStringLiteral("f.xml.tmp-toolong7"), QStringLiteral("g.xml.tmp-a1B2c3"),
                              QStringLiteral("f.xml.tmp-")};
    for (const QString& n : stale + kept) testsupport::WriteAll(tmp.filePath(n), QByteArray(5000, 'x'));
    ASSERT_TRUE(platform::WriteFileAtomic(path, "data"));
    QStringList expected = kept;
    expected << QStringLiteral("f.xml");
    expected.sort();
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

// The file keeps its permissions, and a link to it stays a link to the new content.
TEST(WriteFileAtomic, KeepsPermissionsAndLinks)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("f.xml"));
    testsupport::WriteAll(path, "old");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString link = tmp.filePath(QStringLiteral("link.xml"));
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(platform::WriteFileAtomic(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(testsupport::ReadAll(path), QByteArray("new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// ---- What a save may replace ------------------------------------------------------------------------

namespace {
// What stands at the saved name before the save.
enum class Target { Fifo, Socket, Device, Folder, LinkToFifo, LinkToDevice, LinkToFolder, Dangling, Loop };

struct RefusedCase {
    const char* name;
    Target target;
    const char* reason;  // the start of the reason given
};

// Makes what the case puts at path (with anything it points to beside it); false with why when this
// machine does not allow it.
bool makeTarget(Target t, const QString& path, QString& why)
{
    const QString other = path + QStringLiteral(".real");
    const QByteArray p = QFile::encodeName(path), o = QFile::encodeName(other);
    auto makeNode = [&](const QByteArray& at, bool device) {
        if (!device) {
            testsupport::MakeFifo(QFile::decodeName(at));
            return true;
        }
        // A null device node of our own (never the system's /dev/null: a faulty save would replace it).
        if (::mknod(at.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
            why = QStringLiteral("cannot make a device node: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        return true;
    };
    switch (t) {
    case Target::Fifo: return makeNode(p, false);
    case Target::Device: return makeNode(p, true);
    case Target::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (fd < 0 || static_cast<size_t>(p.size()) >= sizeof addr.sun_path) {
            why = QStringLiteral("no socket here");
            if (fd >= 0) ::close(fd);
            return false;
        }
        std::memcpy(addr.sun_path, p.constData(), static_cast<size_t>(p.size()));
        const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);  // the socket file stays
        if (!ok) why = QStringLiteral("cannot bind a socket here");
        return ok;
    }
    case Target::Folder: return QDir().mkpath(path + QStringLiteral("/inner"));
    case Target::LinkToFifo: return makeNode(o, false) && QFile::link(other, path);
    case Target::LinkToDevice: return makeNode(o, true) && QFile::link(other, path);
    case Target::LinkToFolder: return QDir().mkpath(other) && QFile::link(other, path);
    case Target::Dangling: return QFile::link(other, path);
    case Target::Loop: return QFile::link(other, path) && QFile::link(path, other);
    }
    return false;
}

// The entries of a folder with their kinds, to see that nothing changed.
QStringList entriesWithKinds(const QString& dir)
{
    QStringList out;
    for (const QFileInfo& e : QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        struct stat st {};
        ::lstat(QFile::encodeName(e.filePath()).constData(), &st);
        out << QStringLiteral("%1 %2 %3").arg(e.fileName()).arg(st.st_mode & S_IFMT, 0, 8).arg(e.isSymLink() ? e.symLinkTarget() : QString());
    }
    return out;
}
}  // namespace

class SaveRefused : public ::testing::TestWithParam<RefusedCase> {};

// Anything but a regular file at the name (or at the end of its links) is refused with a reason, and
// stays what it was; no temporary file is left. The same for a write of several files, which then puts
// back the file it had already replaced.
TEST_P(SaveRefused, OnlyARegularFileIsReplaced)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("f.xml"));
    QString why;
    if (!makeTarget(GetParam().target, path, why)) GTEST_SKIP() << why.toStdString();
    const QStringList before = entriesWithKinds(tmp.path());
    QString err;
    EXPECT_FALSE(platform::WriteFileAtomic(path, "new", &err));
    EXPECT_TRUE(err.startsWith(QString::fromLatin1(GetParam().reason))) << err.toStdString();
    EXPECT_EQ(entriesWithKinds(tmp.path()), before);

    const QString first = tmp.filePath(QStringLiteral("a.bin"));
    testsupport::WriteAll(first, "old a");
    EXPECT_FALSE(platform::WriteFilesAtomic({{first, "new a"}, {path, "new"}}, &err));
    EXPECT_TRUE(err.startsWith(path + QStringLiteral(": ") + QString::fromLatin1(GetParam().reason))) << err.toStdString();
    EXPECT_EQ(testsupport::ReadAll(first), QByteArray("old a"));
    QStringList after = entriesWithKinds(tmp.path());
    after.removeIf([](const QString& e) { return e.startsWith(QStringLiteral("a.bin ")); });
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Targets, SaveRefused,
                         ::testing::Values(RefusedCase{"fifo", Target::Fifo, "not a regular file"},
                                           RefusedCase{"socket", Target::Socket, "not a regular file"},
                                           RefusedCase{"device", Target::Device, "not a regular file"},
                                           RefusedCase{"folder", Target::Folder, "Is a directory"},
                                           RefusedCase{"link_to_fifo", Target::LinkToFifo, "not a regular file"},
                                           RefusedCase{"link_to_device", Target::LinkToDevice, "not a regular file"},
                                           RefusedCase{"link_to_folder", Target::LinkToFolder, "Is a directory"},
                                           RefusedCase{"link_to_nothing", Target::Dangling, "the link "},
                                           RefusedCase{"loop_of_links", Target::Loop, "Too many levels of symbolic links"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A chain of links (relative ones too, across folders) leads to the file that gets the new content; every
// link stays a link, and nothing else appears beside either end.
TEST(WriteFileAtomic, WritesThroughAChainOfLinksToTheRegularFile)
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath(QStringLiteral("real")));
    QDir().mkpath(tmp.filePath(QStringLiteral("conf")));
    const QString file = tmp.filePath(QStringLiteral("real/f.xml"));
    testsupport::WriteAll(file, "old");
    const QString middle = tmp.filePath(QStringLiteral("real/current.xml"));
    const QString link = tmp.filePath(QStringLiteral("conf/f.xml"));
    ASSERT_EQ(::symlink("f.xml", QFile::encodeName(middle).constData()), 0);
    ASSERT_EQ(::symlink("../real/current.xml", QFile::encodeName(link).constData()), 0);
    for (const bool several : {false, true}) {
        const QByteArray content = several ? "second" : "first";
        QString err;
        EXPECT_TRUE(several ? platform::WriteFilesAtomic({{link, content}}, &err) : platform::WriteFileAtomic(link, content, &err))
            << err.toStdString();
        EXPECT_EQ(testsupport::ReadAll(file), content);
        EXPECT_EQ(QFile::symLinkTarget(link), middle);
        EXPECT_EQ(QFile::symLinkTarget(middle), file);
        EXPECT_EQ(QDir(tmp.filePath(QStringLiteral("real"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("current.xml"), QStringLiteral("f.xml")}));
        EXPECT_EQ(QDir(tmp.filePath(QStringLiteral("conf"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("f.xml")});
    }
}

// ---- Reading what is not a regular file -------------------------------------------------------------

// A pipe in place of a file must not block the reader: it is refused as unreadable at once.
TEST(ReadFileBytes, RefusesPipesWithoutBlocking)
{
    QTemporaryDir tmp;
    const QString fifo = tmp.filePath(QStringLiteral("pipe.xml"));
    testsupport::MakeFifo(fifo);
    QByteArray data("stale");
    QString err;
    bool ok = true;
    EXPECT_TRUE(testsupport::ReturnsWithoutBlocking({fifo}, [&] { ok = platform::ReadFileBytes(fifo, data, &err); }));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(data.isEmpty());
    EXPECT_EQ(err, QStringLiteral("not a regular file"));
    QStringList lines;
    EXPECT_TRUE(testsupport::ReturnsWithoutBlocking({fifo}, [&] { ok = platform::ReadTextLines(fifo, lines, &err); }));
    EXPECT_FALSE(ok);
}

TEST(ReadFileBytes, DevicesAreNotRead)
{
    QByteArray data;
    QString err;
    EXPECT_FALSE(platform::ReadFileBytes(QStringLiteral("/dev/zero"), data, &err));
    EXPECT_EQ(err, QStringLiteral("not a regular file"));
    EXPECT_TRUE(data.isEmpty());
}

// A file whose size is not known in advance (reported as 0) is read to its end, within the limit.
TEST(ReadFileBytes, ReadsFilesThatReportNoSize)
{
    QByteArray data;
    ASSERT_TRUE(platform::ReadFileBytes(QStringLiteral("/proc/self/status"), data));
    EXPECT_TRUE(data.startsWith("Name:"));
    EXPECT_FALSE(platform::ReadFileBytes(QStringLiteral("/proc/self/status"), data, nullptr, 10));
}

// ---- Folder queries ---------------------------------------------------------------------------------

TEST(Folders, ListFoldersSortsIgnoringCaseAndLeavesOutFilesAndDotFolders)
{
    QTemporaryDir tmp;
    for (const char* d : {"beta", "Alpha", "gamma", ".hidden"}) QDir().mkpath(tmp.filePath(QString::fromLatin1(d)));
    testsupport::WriteAll(tmp.filePath(QStringLiteral("afile")), "x");
    EXPECT_EQ(platform::ListFolders(tmp.path()), (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));
    EXPECT_TRUE(platform::ListFolders(QString()).isEmpty());
    EXPECT_TRUE(platform::ListFolders(tmp.filePath(QStringLiteral("none"))).isEmpty());
}

TEST(Folders, FindEntryIgnoringCaseTellsFolderFromOtherEntries)
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath(QStringLiteral("Conf")));
    testsupport::WriteAll(tmp.filePath(QStringLiteral("File.txt")), "x");
    testsupport::MakeFifo(tmp.filePath(QStringLiteral("pipe")));
    QFile::link(tmp.filePath(QStringLiteral("gone")), tmp.filePath(QStringLiteral("Dangling")));
    using platform::EntryKind;
    const struct {
        const char* name;
        EntryKind kind;
    } cases[] = {{"Conf", EntryKind::Folder}, {"cONF", EntryKind::Folder}, {"file.TXT", EntryKind::Other}, {"PIPE", EntryKind::Other},
                 {"dangling", EntryKind::Other}, {"none", EntryKind::None}, {"", EntryKind::None}};
    for (const auto& c : cases) EXPECT_EQ(platform::FindEntryIgnoringCase(tmp.path(), QString::fromLatin1(c.name)), c.kind) << c.name;
    EXPECT_EQ(platform::FindEntryIgnoringCase(QString(), QStringLiteral("Conf")), EntryKind::None);
}

TEST(Files, RenameCopyDeleteAndStamp)
{
    QTemporaryDir tmp;
    const QString a = tmp.filePath(QStringLiteral("a")), b = tmp.filePath(QStringLiteral("b")), c = tmp.filePath(QStringLiteral("c"));
    EXPECT_FALSE(platform::FileStampOf(a).exists);
    testsupport::WriteAll(a, "12345");
    const platform::FileStamp s = platform::FileStampOf(a);
    EXPECT_TRUE(s.exists);
    EXPECT_EQ(s.size, 5);
    EXPECT_TRUE(platform::CopyFile(a, b));
    EXPECT_FALSE(platform::CopyFile(a, b));  // the target exists
    EXPECT_FALSE(platform::RenameFile(a, b));
    EXPECT_TRUE(platform::RenameFile(a, c));
    EXPECT_EQ(testsupport::ReadAll(c), QByteArray("12345"));
    EXPECT_TRUE(platform::DeleteFile(b));
    EXPECT_FALSE(platform::DeleteFile(b));
    EXPECT_FALSE(platform::FileExists(a));
}
