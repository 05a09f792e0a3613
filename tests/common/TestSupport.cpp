/*
 * Sets up the process and the file system for the tests: fonts, files, a disk that refuses data,
 * named pipes and recorded program starts. Files written through WriteAll get their parent folder
 * made first. A FullDisk is used in order: check Available(), Put() the earlier files, Fill(), run
 * the code under test, then Free() or let the destructor do it. The environment and the file-size
 * limit belong to the whole process, so a change made here reaches all of its threads and the
 * programs it starts.
 */
#include "common/TestSupport.h"

#include "platform/FileUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTest>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

void UseTestFonts()
{
    const QByteArray conf = QByteArrayLiteral(CFG_TEST_FONTS_CONF);
    qputenv("FONTCONFIG_FILE", conf);
    // Nothing relative may resolve into the machine's own configuration folder.
    qputenv("FONTCONFIG_PATH", conf.left(conf.lastIndexOf('/')));
    qunsetenv("FONTCONFIG_SYSROOT");
}

void ResetSeams()
{
    platform::SetProgramDirForTesting(QString());
    // Reports success without opening anything, so no test starts a real program through the
    // shell.
    platform::SetShellOpenHandler([](const QString&) { return true; });
    // QTest's model of the buttons held down outlives a test: a double click sent straight to a widget
    // leaves the button down, and every later simulated move of the process would then be a drag.
    QTestPrivate::qtestMouseButtons = Qt::NoButton;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened and an empty file both give an empty array; a caller that must
    // tell them apart checks for the file itself.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT returns from this function only: the test is marked failed, but the caller
    // goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

FullDisk::FullDisk(Kind kind) : kind_(kind)
{
    path_ = base_.filePath(QStringLiteral("disk"));
    QDir().mkpath(path_);
    // Lowering a limit needs no special right, so this kind is available at once, while the tmpfs
    // depends on the mount.
    if (kind_ == FileSizeLimit) {
        available_ = true;
        return;
    }
    const QByteArray where = QFile::encodeName(path_);
    if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") != 0) {
        why_ = QStringLiteral("cannot mount a tmpfs here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    mounted_ = available_ = true;
}

FullDisk::~FullDisk()
{
    // Lifts the limit and unmounts before base_ is destroyed and removes its folder. MNT_DETACH
    // lets the unmount succeed even while a file there is still open.
    Free();
    if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
}

QString FullDisk::FilePath(const QString& name) const { return path_ + QLatin1Char('/') + name; }

void FullDisk::Put(const QString& name, const QByteArray& bytes) { WriteAll(FilePath(name), bytes); }

void FullDisk::Fill()
{
    if (kind_ == FileSizeLimit) {
        // By default SIGXFSZ ends the process at the first write past the limit; ignored, it lets
        // write() fail with EFBIG instead.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &lim), 0);
        // Only the soft limit drops. The hard one stays, so Free() can raise the soft limit again
        // without privileges.
        lim.rlim_cur = 0;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lim), 0);
        limited_ = true;
        return;
    }
    const int fd = ::open(QFile::encodeName(FilePath(QStringLiteral(".filler"))).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const QByteArray block(4096, 'f');
    // A short write still counts as progress; the loop ends when not one more byte fits. With 256k
    // there is room for at most 64 such blocks, fewer after Put().
    while (::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {
    }
    // Saved before close(), which may overwrite errno.
    const int err = errno;
    ::close(fd);
    ASSERT_EQ(err, ENOSPC);
}

void FullDisk::Free()
{
    if (limited_) {
        rlimit lim{};
        ::getrlimit(RLIMIT_FSIZE, &lim);
        lim.rlim_cur = lim.rlim_max;
        ::setrlimit(RLIMIT_FSIZE, &lim);
        // Cleared so that a second Free(), such as the destructor's, leaves the limit alone.
        limited_ = false;
    }
    if (mounted_) QFile::remove(FilePath(QStringLiteral(".filler")));
}

QString FullDisk::Reason() const { return QString::fromLocal8Bit(std::strerror(kind_ == Tmpfs ? ENOSPC : EFBIG)); }

bool IsWellFormedXml(const QByteArray& bytes, QString* why)
{
    // atEnd() also turns true on an error, so the loop stops at the first one. Empty input is an
    // error too (premature end), and why is left untouched on success.
    QXmlStreamReader r(bytes);
    while (!r.atEnd()) r.readNext();
    if (r.hasError() && why) *why = QStringLiteral("%1 at line %2").arg(r.errorString()).arg(r.lineNumber());
    return !r.hasError();
}

void MakeFifo(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // mkfifo() fails with EEXIST when anything already has that name.
    QFile::remove(path);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << std::strerror(errno);
}

void PlaceArgvRecorder(const QString& program, const QString& record)
{
    ASSERT_FALSE(record.contains(QLatin1Char('\''))) << "the record's name goes between single quotes";
    // The shell's printf repeats its format for each argument, so "a" and "b c" are recorded as a,
    // NUL, b c, NUL.
    WriteAll(program, "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + QFile::encodeName(record) + "'\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool RecordedArguments(const QString& record, QList<QByteArray>& args)
{
    const QByteArray bytes = ReadAll(record);
    args.clear();
    if (!QFile::exists(record)) return false;
    // The last NUL is cut off before splitting; otherwise "a", NUL, "b", NUL would give a third,
    // empty argument.
    if (!bytes.isEmpty()) args = bytes.chopped(1).split('\0');
    // Bytes that do not end in NUL are a record cut short, and the answer is false.
    return bytes.isEmpty() || bytes.endsWith('\0');
}

bool ReturnsWithoutBlocking(const QStringList& fifos, const std::function<void()>& f, int seconds)
{
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::atomic<bool> released{false};
    std::vector<QByteArray> names;
    for (const QString& p : fifos) names.push_back(QFile::encodeName(p));
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(m);
        while (!done) {
            // The wait repeats until done, so a reader that blocks again after one release is
            // released again a period later. Checking done once more keeps an f that finished just
            // at the timeout from counting as blocked.
            if (cv.wait_for(lock, std::chrono::seconds(seconds)) == std::cv_status::timeout && !done) {
                // A reader is stuck in open() or read(): a writer that comes and goes lets it return.
                released = true;
                for (const QByteArray& n : names) {
                    // O_NONBLOCK keeps the watchdog from hanging itself: with no reader on the
                    // pipe, open() fails at once and the pipe is skipped.
                    const int fd = ::open(n.constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) ::close(fd);
                }
            }
        }
    });
    f();
    {
        std::lock_guard<std::mutex> lock(m);
        // Set under the mutex, so the change cannot fall between the watchdog's check of done and
        // its wait, where the notification would be lost.
        done = true;
    }
    cv.notify_all();
    watchdog.join();
    return !released;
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
    // This body runs before the base class is destroyed, so the script's requests and answers can
    // still be read.
    EXPECT_TRUE(Unexpected().isEmpty()) << "unexpected modal requests: " << Unexpected().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(Empty()) << Pending() << " scripted answers were not used";
}

}  // namespace testsupport
