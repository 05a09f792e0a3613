/*
 * Looks up regular files in one folder without descending into subfolders, comparing names without
 * regard to letter case.
 */
#include "platform/FileList.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QStringList ListFilesWithSuffix(const QString& dir, const QString& suffix, bool writableOnly)
{
    QStringList names;
    // QDir takes an empty path as the current folder, which would be listed instead.
    if (dir.isEmpty()) return names;
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& fi : entries) {
        if (!fi.isFile() || !fi.fileName().endsWith(suffix, Qt::CaseInsensitive)) continue;
        if (fi.isSymLink()) continue;  // a link is the system's reparse point, which the listing leaves out
        if (writableOnly && !(fi.permissions() & QFileDevice::WriteOwner)) continue;
        names << fi.fileName();
    }
    return names;
}

QString FindFileIgnoringCase(const QString& dir, const QString& name)
{
    // A slash would let the name reach into another folder.
    if (dir.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/'))) return {};
    const QDir d(dir);
    const QFileInfo exact(d.filePath(name));
    if (exact.isFile()) return exact.filePath();
    // Sorted, so that when several names differ only in case the choice does not depend on the
    // order the file system returns.
    const QFileInfoList entries = d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& fi : entries)
        if (fi.isFile() && fi.fileName().compare(name, Qt::CaseInsensitive) == 0) return fi.filePath();
    return {};
}

}  // namespace platform
