/*
 * Names each temporary folder after the process that made it, so that a later run can tell
 * abandoned folders from those in use. Constructing a TProcessTempDir first sweeps the folders of
 * its prefix, then creates its own; the sweep reads the process id back out of each name and asks
 * the system whether that process exists.
 */
#include "platform/TempFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {

bool processRuns(qint64 Pid)
{
    // kill() takes zero and negative numbers as process groups, and a number too large for pid_t
    // would be cut to some other process's id. Such ids count as not running.
    if (Pid <= 0 || Pid != static_cast<pid_t>(Pid)) return false;
    // EPERM: the process is there, only another user's.
    return ::kill(static_cast<pid_t>(Pid), 0) == 0 || errno == EPERM;
}

// The process id in "<Prefix>-<pid>-...", or -1.
qint64 pidOf(const QString& Name, const QString& Prefix)
{
    const QString head = Prefix + u'-';
    if (!Name.startsWith(head)) return -1;
    const qsizetype dash = Name.indexOf(u'-', head.size());
    // Covers both a missing second dash (-1) and an empty id, as in "<Prefix>--x".
    if (dash <= head.size()) return -1;
    bool ok = false;
    const qint64 pid = QStringView(Name).sliced(head.size(), dash - head.size()).toLongLong(&ok);
    return ok ? pid : -1;
}

}  // namespace

void RemoveDeadProcessTempDirs(const QString& Prefix)
{
    const QDir temp(QDir::tempPath());
    const qint64 self = QCoreApplication::applicationPid();
    const auto entries = temp.entryInfoList({Prefix + QStringLiteral("-*")},
                                            QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& e : entries) {
        const qint64 pid = pidOf(e.fileName(), Prefix);
        // The name filter also lets through names without a number after the prefix; pidOf gives
        // -1 for them and they stay. Folders of this process may belong to another live object.
        if (pid < 0 || pid == self || processRuns(pid)) continue;
        if (e.isSymLink() || !e.isDir() || e.ownerId() != ::geteuid()) continue;
        // The result is not looked at: a folder that cannot be removed does not stop the sweep.
        QDir(e.filePath()).removeRecursively();
    }
}

TProcessTempDir::TProcessTempDir(const QString& Prefix)
{
    RemoveDeadProcessTempDirs(Prefix);
    // With prefix "app" and process id 4312 the template is "app-4312-XXXXXX"; QTemporaryDir
    // replaces the X's. pidOf depends on this layout, so change both together.
    FDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + u'/' + Prefix + u'-' +
                                           QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX"));
}

// Defined here because unique_ptr needs the complete QTemporaryDir to delete it.
TProcessTempDir::~TProcessTempDir() = default;

bool TProcessTempDir::IsValid() const
{
    // The constructor reports no failure, so callers learn here whether the folder was created.
    return FDir->isValid();
}

QString TProcessTempDir::Path() const
{
    return FDir->path();
}

QString TProcessTempDir::FilePath(const QString& Name) const
{
    return FDir->filePath(Name);
}

}  // namespace platform
