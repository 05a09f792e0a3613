#include "platform/FileUtils.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
QString& programDirOverride()
{
    static QString dir;
    return dir;
}
}  // namespace

bool DirectoryExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

bool FileExists(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool ForceDirectories(const QString& path)
{
    if (path.isEmpty()) return false;
    return QDir().mkpath(path) && DirectoryExists(path);
}

bool CreateDir(const QString& path) { return CreateDir(path, nullptr); }

bool CreateDir(const QString& path, QString* error)
{
    if (path.isEmpty()) {
        if (error) *error = QStringLiteral("no folder name");
        return false;
    }
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0) return true;
    if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

QStringList ListFolders(const QString& dir)
{
    if (dir.isEmpty()) return {};
    return QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

EntryKind FindEntryIgnoringCase(const QString& dir, const QString& name)
{
    if (dir.isEmpty() || name.isEmpty()) return EntryKind::None;
    const QFileInfo exact(JoinPath(dir, name));
    if (exact.exists() || exact.isSymLink()) return exact.isDir() ? EntryKind::Folder : EntryKind::Other;
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& e : entries)
        if (QString::compare(e.fileName(), name, Qt::CaseInsensitive) == 0) return e.isDir() ? EntryKind::Folder : EntryKind::Other;
    return EntryKind::None;
}

bool DeleteFile(const QString& path) { return !path.isEmpty() && QFile::remove(path); }

bool RenameFile(const QString& from, const QString& to) { return !from.isEmpty() && !to.isEmpty() && QFile::rename(from, to); }

bool CopyFile(const QString& from, const QString& to) { return !from.isEmpty() && !to.isEmpty() && QFile::copy(from, to); }

FileStamp FileStampOf(const QString& path)
{
    if (path.isEmpty()) return {};
    const QFileInfo info(path);
    if (!info.exists()) return {};
    return {true, info.size(), info.lastModified().toMSecsSinceEpoch()};
}

QString IncludeTrailingPathDelimiter(const QString& dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

QString JoinPath(const QString& dir, const QString& name) { return IncludeTrailingPathDelimiter(dir) + name; }

namespace {
QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

void setReason(QString* error, const QString& reason)
{
    if (error) *error = reason;
}

// Our temporary copies are "<name>.tmp-XXXXXX" beside the file (mkstemp fills the six characters); a
// write of several files keeps the previous version of each as "<name>.old-XXXXXX" until all are in place.
const char kTempInfix[] = ".tmp-";
const char kBackupInfix[] = ".old-";

// A save that was killed between creating its temporary copy and the rename leaves that copy behind;
// the next save of the same file clears them away.
void removeStaleTemporaries(const QString& dir, const QString& name, const char* infix = kTempInfix)
{
    const QString prefix = name + QLatin1String(infix);
    const QStringList entries = QDir(dir).entryList({prefix + QStringLiteral("??????")},
                                                    QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& e : entries) {
        if (e.size() != prefix.size() + 6) continue;
        ::unlink(QFile::encodeName(JoinPath(dir, e)).constData());
    }
}

bool writeAll(int fd, const char* p, qint64 n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, static_cast<size_t>(std::min<qint64>(n, 1 << 30)));
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) {
            errno = EIO;
            return false;
        }
        p += w;
        n -= w;
    }
    return true;
}

void syncFolder(const QString& dir)
{
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // some file systems cannot sync a folder; the rename itself has happened
    ::close(fd);
}

mode_t newFileMode(const QByteArray& target)
{
    struct stat st {};
    if (::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Where a save of path lands: path itself, or the file at the end of its chain of links, so that a link
// keeps pointing at the file it names (the links stay as they are). A link that points nowhere or round in
// a loop is refused: the new file would land somewhere nobody chose.
bool resolveTarget(const QString& path, QString& target, QString& reason)
{
    QString current = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        const QByteArray name = QFile::encodeName(current);
        if (::lstat(name.constData(), &st) != 0) {
            if (errno == ENOENT && hops > 0) {
                reason = QStringLiteral("the link %1 points to nothing").arg(QDir::toNativeSeparators(path));
                return false;
            }
            target = current;  // a new file, or a reason the write itself will give
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = current;
            return true;
        }
        if (hops == 40) {
            reason = systemError(ELOOP);
            return false;
        }
        QByteArray link(static_cast<qsizetype>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(name.constData(), link.data(), static_cast<size_t>(link.size()));
        if (n < 0 || n >= link.size()) {
            reason = systemError(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        link.truncate(n);
        const QString next = QFile::decodeName(link);
        current = QDir::isAbsolutePath(next) ? next : JoinPath(QFileInfo(current).path(), next);
    }
}

// Only a regular file (or nothing) may be replaced: the rename would put a file in place of a device, a
// pipe or a socket, and cannot replace a folder. Asked again right before the rename.
bool replaceable(const QByteArray& target, QString& reason)
{
    struct stat st {};
    if (::lstat(target.constData(), &st) != 0) return true;
    if (S_ISREG(st.st_mode)) return true;
    reason = S_ISDIR(st.st_mode) ? systemError(EISDIR) : QStringLiteral("not a regular file");
    return false;
}

// One file being saved: where it goes and its temporary copy beside it.
struct TempCopy {
    QString dir;
    QByteArray target;
    QByteArray temp;
};

// Writes data into a new temporary file beside the target (links followed), synced and closed. On failure
// no temporary file is left.
bool writeTemporary(const QString& path, const QByteArray& data, TempCopy& copy, QString& reason)
{
    QString finalPath;
    if (!resolveTarget(path, finalPath, reason)) return false;
    const QFileInfo target(finalPath);
    copy.dir = target.absolutePath();
    copy.target = QFile::encodeName(finalPath);
    removeStaleTemporaries(copy.dir, target.fileName());
    removeStaleTemporaries(copy.dir, target.fileName(), kBackupInfix);
    QByteArray temp = QFile::encodeName(JoinPath(copy.dir, target.fileName() + QLatin1String(kTempInfix) + QStringLiteral("XXXXXX")));
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = systemError(errno);
        return false;
    }
    // Every step is checked: a full disk or a file-size limit shows at the write, the sync or the close,
    // and then the previous file stays as it was.
    int err = 0;
    if (::fchmod(fd, newFileMode(copy.target)) != 0) err = errno;
    if (!err && !writeAll(fd, data.constData(), data.size())) err = errno;
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (err) {
        ::unlink(temp.constData());
        reason = systemError(err);
        return false;
    }
    copy.temp = temp;
    return true;
}

// Puts the temporary copy in the target's place; on failure the copy goes.
bool replaceWithTemporary(TempCopy& copy, QString& reason)
{
    if (!replaceable(copy.target, reason)) {
        ::unlink(copy.temp.constData());
        copy.temp.clear();
        return false;
    }
    if (::rename(copy.temp.constData(), copy.target.constData()) != 0) {
        reason = systemError(errno);
        ::unlink(copy.temp.constData());
        copy.temp.clear();
        return false;
    }
    copy.temp.clear();
    return true;
}
}  // namespace

bool CanWriteFileAtomic(const QString& path, QString* error)
{
    if (path.isEmpty()) {
        setReason(error, QStringLiteral("no file name"));
        return false;
    }
    QString finalPath, reason;
    if (!resolveTarget(path, finalPath, reason)) {
        setReason(error, reason);
        return false;
    }
    const QFileInfo target(finalPath);
    if (!replaceable(QFile::encodeName(finalPath), reason)) {
        setReason(error, reason);
        return false;
    }
    QByteArray temp = QFile::encodeName(
        JoinPath(target.absolutePath(), target.fileName() + QLatin1String(kTempInfix) + QStringLiteral("XXXXXX")));
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        setReason(error, systemError(errno));
        return false;
    }
    ::close(fd);
    ::unlink(temp.constData());
    return true;
}

bool WriteFileAtomic(const QString& path, const QByteArray& data, QString* error)
{
    if (path.isEmpty()) {
        setReason(error, QStringLiteral("no file name"));
        return false;
    }
    TempCopy copy;
    QString reason;
    if (!writeTemporary(path, data, copy, reason) || !replaceWithTemporary(copy, reason)) {
        setReason(error, reason);
        return false;
    }
    syncFolder(copy.dir);
    return true;
}

namespace {
// One file of a write of several: its temporary copy, and how to put the old one back.
struct PendingFile {
    QString path;
    TempCopy copy;
    QByteArray backup;    // a second link to the previous file, when there was one and it could be made
    QByteArray previous;  // the previous content, when no link could be made
    bool existed = false;
    bool regular = false;
    bool replaced = false;
};

// Keeps the previous file reachable under a second name (or in memory) until the write has succeeded.
bool keepPrevious(PendingFile& file, QString& reason)
{
    struct stat st {};
    const QByteArray& target = file.copy.target;
    if (::stat(target.constData(), &st) != 0) {
        file.existed = false;
        return true;
    }
    file.existed = true;
    file.regular = S_ISREG(st.st_mode);
    if (!file.regular) return true;  // nothing to keep: the rename refuses to replace it
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        QByteArray name = target + kBackupInfix;
        for (int i = 0; i < 6; ++i) name += alphabet[random() % (sizeof alphabet - 1)];
        if (::link(target.constData(), name.constData()) == 0) {
            file.backup = name;
            return true;
        }
        if (errno != EEXIST) break;
    }
    // No second link here (a file system without them): the previous content is kept in memory instead.
    return ReadFileBytes(QFile::decodeName(target), file.previous, &reason, std::numeric_limits<qint64>::max() / 2);
}

// Puts the previous file back after a later step failed.
void restorePrevious(PendingFile& file)
{
    if (!file.replaced) return;
    if (!file.existed) {
        ::unlink(file.copy.target.constData());
    } else if (!file.backup.isEmpty()) {
        if (::rename(file.backup.constData(), file.copy.target.constData()) == 0) file.backup.clear();
    } else if (file.regular) {
        WriteFileAtomic(QFile::decodeName(file.copy.target), file.previous);
    }
    file.replaced = false;
}
}  // namespace

bool WriteFilesAtomic(const QList<QPair<QString, QByteArray>>& files, QString* error)
{
    std::vector<PendingFile> pending(static_cast<size_t>(files.size()));
    auto cleanUp = [&pending] {
        for (PendingFile& f : pending) {
            if (!f.copy.temp.isEmpty()) ::unlink(f.copy.temp.constData());
            if (!f.backup.isEmpty()) ::unlink(f.backup.constData());
            f.copy.temp.clear();
            f.backup.clear();
        }
    };
    auto fail = [&](const PendingFile& f, const QString& reason) {
        for (auto it = pending.rbegin(); it != pending.rend(); ++it) restorePrevious(*it);
        cleanUp();
        setReason(error, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(f.path), reason));
        return false;
    };
    for (qsizetype i = 0; i < files.size(); ++i) {
        PendingFile& f = pending[static_cast<size_t>(i)];
        f.path = files[i].first;
        if (f.path.isEmpty()) {
            cleanUp();
            setReason(error, QStringLiteral("no file name"));
            return false;
        }
        QString reason;
        if (!writeTemporary(f.path, files[i].second, f.copy, reason)) return fail(f, reason);
    }
    for (PendingFile& f : pending) {
        QString reason;
        if (!keepPrevious(f, reason)) return fail(f, reason);
    }
    for (PendingFile& f : pending) {
        QString reason;
        if (!replaceWithTemporary(f.copy, reason)) return fail(f, reason);
        f.replaced = true;
    }
    cleanUp();
    QStringList dirs;
    for (const PendingFile& f : pending)
        if (!dirs.contains(f.copy.dir)) dirs.append(f.copy.dir);
    for (const QString& d : dirs) syncFolder(d);
    return true;
}

bool ReadFileBytes(const QString& path, QByteArray& data, QString* error, qint64 maxBytes)
{
    data.clear();
    if (path.isEmpty()) {
        setReason(error, QStringLiteral("no file name"));
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    // Only regular files are read: a pipe or a device would block the open or the read for ever.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        setReason(error, systemError(errno));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        setReason(error, S_ISDIR(st.st_mode) ? systemError(EISDIR) : QStringLiteral("not a regular file"));
        return false;
    }
    // Non-blocking, in case the entry was replaced by a pipe between the test and the open.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        setReason(error, systemError(errno));
        return false;
    }
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) setReason(error, QStringLiteral("not a regular file"));
    if (ok && st.st_size > maxBytes) {
        setReason(error, QStringLiteral("file too large"));
        ok = false;
    }
    if (ok) {
        // Read to the end (the file may have grown since), never more than maxBytes + 1.
        QByteArray buf;
        buf.resize(static_cast<qsizetype>(std::min<qint64>(st.st_size, maxBytes) + 1));
        qint64 got = 0;
        for (;;) {
            if (got == buf.size()) {
                if (got > maxBytes) break;
                buf.resize(static_cast<qsizetype>(std::min<qint64>(maxBytes + 1, got * 2 + 4096)));
            }
            const ssize_t r = ::read(fd, buf.data() + got, static_cast<size_t>(buf.size() - got));
            if (r < 0) {
                if (errno == EINTR) continue;
                setReason(error, systemError(errno));
                ok = false;
                break;
            }
            if (r == 0) break;
            got += r;
        }
        if (ok && got > maxBytes) {
            setReason(error, QStringLiteral("file too large"));
            ok = false;
        }
        if (ok) {
            buf.truncate(static_cast<qsizetype>(got));
            data = std::move(buf);
        }
    }
    ::close(fd);
    return ok;
}

QString DecodeText(const QByteArray& bytes)
{
    // The mark that chose the encoding is dropped here; whatever follows it is text, a second mark
    // included (the decoders would drop that one too, and a file would lose one at every load and save).
    auto decode = [&bytes](QStringDecoder::Encoding encoding, qsizetype mark) {
        QStringDecoder d(encoding, QStringDecoder::Flag::ConvertInitialBom);
        return QString(d.decode(QByteArrayView(bytes).sliced(mark)));
    };
    if (bytes.startsWith("\xEF\xBB\xBF")) return decode(QStringDecoder::Utf8, 3);
    if (bytes.startsWith("\xFF\xFE")) return decode(QStringDecoder::Utf16LE, 2);
    if (bytes.startsWith("\xFE\xFF")) return decode(QStringDecoder::Utf16BE, 2);
    // Windows-1252: Latin-1 but for 0x80..0x9F (undefined positions map to the same code point).
    static const char16_t k80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                     0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                     0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString out;
    out.resize(bytes.size());
    QChar* p = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        p[i] = (b >= 0x80 && b <= 0x9F) ? QChar(k80[b - 0x80]) : QChar(b);
    }
    return out;
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
            start = i + 1;
        }
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

bool ReadTextLines(const QString& path, QStringList& lines, QString* error, qint64 maxBytes)
{
    lines.clear();
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes, error, maxBytes)) return false;
    lines = SplitLines(DecodeText(bytes));
    return true;
}

QString ProgramDir()
{
    if (!programDirOverride().isEmpty()) return programDirOverride();
    QString d = QCoreApplication::applicationDirPath();
    while (d.size() > 1 && d.endsWith(QLatin1Char('/'))) d.chop(1);
    return d;
}

void SetProgramDirForTesting(const QString& dir)
{
    QString d = dir;
    while (d.size() > 1 && d.endsWith(QLatin1Char('/'))) d.chop(1);
    programDirOverride() = d;
}

namespace {
std::function<bool(const QString&)>& shellOpenHandler()
{
    static std::function<bool(const QString&)> h;
    return h;
}
}  // namespace

void SetShellOpenHandler(std::function<bool(const QString&)> handler) { shellOpenHandler() = std::move(handler); }

bool ShellOpen(const QString& target)
{
    if (shellOpenHandler()) return shellOpenHandler()(target);
    const QUrl url = QUrl::fromUserInput(target);
    return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace platform
