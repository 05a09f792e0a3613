// Every text writer (CSV, aligned text, fixed width, HTML, XML, saves and appends): a write that fails part
// way raises, leaves the previous file whole and no temporary file beside it; a pipe or a folder in the
// file's place, or a device to append to, raises without waiting and stays what it was.
#include "controls/grid/AdvGrid.h"

#include "controls/foundation/AdvObj_lists.h"
#include "controls/grid_data/GridFilesTestSupport.h"
#include "controls/grid_data/OutsideReaders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <vector>

namespace {

using outside::path;
using outside::readAll;
using outside::writeAll;

struct Writer {
    const char* name;
    bool append;
    std::function<void(TZurIrovodUdav&, const QString&)> write;
};

const std::vector<Writer>& writers()
{
    static const std::vector<Writer> w = {
        {"SaveToCSV", false, [](TZurIrovodUdav& g, const QString& f) { g.SaveToCSV(f, true); }},
        {"AppendToCSV", true, [](TZurIrovodUdav& g, const QString& f) { g.AppendToCSV(f, false); }},
        {"SaveToASCII", false, [](TZurIrovodUdav& g, const QString& f) { g.SaveToASCII(f, false); }},
        {"AppendToASCII", true, [](TZurIrovodUdav& g, const QString& f) { g.AppendToASCII(f, false); }},
        {"SaveToFixed", false,
         [](TZurIrovodUdav& g, const QString& f) {
             TIntList widths(0, 0);
             g.SaveToFixed(f, widths);
         }},
        {"SaveToHTML", false, [](TZurIrovodUdav& g, const QString& f) { g.SaveToHTML(f, false, true); }},
        {"AppendToHTML", true, [](TZurIrovodUdav& g, const QString& f) { g.AppendToHTML(f, false, false); }},
        {"SaveToXML", false, [](TZurIrovodUdav& g, const QString& f) { g.SaveToXML(f, "L", "R", nullptr, true); }},
    };
    return w;
}

void fill(TZurIrovodUdav& g)
{
    g.SetColCount(6);
    g.SetRowCount(20);
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 6; ++c) g.SetCells(c, r, QStringLiteral("row %1 column %2").arg(r).arg(c));
}

// A file-size limit for the life of the scope (a write beyond it fails with EFBIG instead of ending the
// test program by SIGXFSZ); the previous limit and signal disposition come back after.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t Bytes)
    {
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit lim = previous_;
        lim.rlim_cur = Bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = SIG_DFL;
};

TEST(TextWrites, AFailedWriteRaisesAndKeepsThePreviousFileWhole)
{
    const QByteArray previous = "previous,content\r\n";
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        QTemporaryDir dir;
        const QString file = path(dir, "out.txt");
        writeAll(file, previous);
        TZurIrovodUdav g;
        fill(g);
        {
            // The new file is larger than the limit; the previous one is not.
            FileSizeLimit limit(64);
            EXPECT_THROW(w.write(g, file), std::exception);
        }
        EXPECT_EQ(readAll(file), previous);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.txt"})
            << "a temporary file was left";
        // Without the limit the same write goes through.
        w.write(g, file);
        EXPECT_GT(readAll(file).size(), 64);
        EXPECT_EQ(readAll(file).contains("previous,content"), w.append);
    }
}

TEST(TextWrites, PipesFoldersAndDevicesInTheFilesPlaceStayWhatTheyAre)
{
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        QTemporaryDir dir;
        const QString fifo = path(dir, "fifo");
        testsupport::MakeFifo(fifo);
        QDir(dir.path()).mkdir("folder");
        TZurIrovodUdav g;
        fill(g);
        QStringList targets = {fifo, path(dir, "folder")};
        // A device only as a file to append to: an append reads it first and must stop there.
        if (w.append) targets << QStringLiteral("/dev/zero");
        for (const QString& t : targets) {
            SCOPED_TRACE(t.toStdString());
            EXPECT_TRUE(testsupport::ReturnsWithoutBlocking({fifo}, [&] { EXPECT_THROW(w.write(g, t), std::exception); }));
        }
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_TRUE(QFileInfo(path(dir, "folder")).isDir());
        EXPECT_TRUE(QDir(path(dir, "folder")).isEmpty());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"fifo"});
        struct stat dev {};
        ASSERT_EQ(::lstat("/dev/zero", &dev), 0);
        EXPECT_TRUE(S_ISCHR(dev.st_mode));
    }
}

}  // namespace
