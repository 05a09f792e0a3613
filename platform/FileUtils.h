// File-system helpers: folder and file tests, folder creation and listing, atomic writes, text files.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

bool DirectoryExists(const QString& path);
// True when anything stands at the name: a file, a pipe or device, a folder, a link (also one to nothing).
// Only nothing at all is a missing file; anything else is read, and what is not a readable file is then the
// reader's error to report, never an empty file.
bool FileExists(const QString& path);
// Creates the folder with its missing parents; true when it exists afterwards.
bool ForceDirectories(const QString& path);
// Creates one folder whose parent must exist; false when it exists already or cannot be made.
bool CreateDir(const QString& path);
// The same, with the system's reason when it fails.
bool CreateDir(const QString& path, QString* error);
// The folders directly in dir, sorted by name ignoring case; hidden (dot) folders are left out.
QStringList ListFolders(const QString& dir);
// What stands in dir under name, letter case ignored (as on a file system that ignores it): a folder,
// something else (a file, a link, a pipe), or nothing.
enum class EntryKind { None, Folder, Other };
EntryKind FindEntryIgnoringCase(const QString& dir, const QString& name);
bool DeleteFile(const QString& path);
// Renames within one file system; false when the target exists or the rename fails.
bool RenameFile(const QString& from, const QString& to);
// Copies a file; false when the target exists or the copy fails.
bool CopyFile(const QString& from, const QString& to);
// Size and time of last change of a file, to tell whether it changed since it was last read.
struct FileStamp {
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedMs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp FileStampOf(const QString& path);

// Joins a folder and a name with the platform's separator.
QString IncludeTrailingPathDelimiter(const QString& dir);
QString JoinPath(const QString& dir, const QString& name);

// Writes the whole file through a temporary file in the same folder ("<name>.tmp-XXXXXX"), synced, then
// renamed over the file, then the folder synced. Every step is checked, so a full disk or a file-size limit
// fails the write and leaves the previous file as it was; on failure returns false and, when asked, the
// system's reason ("No space left on device"), and no temporary file is left. Stale temporary copies of the
// same file left by a killed save are removed first.
// Only a regular file is replaced: a folder, device, pipe or socket at the name is refused ("not a regular
// file"). A link is followed to the regular file at the end of its chain, which gets the new content while
// the links stay; a link to nothing or a loop of links is refused.
bool WriteFileAtomic(const QString& path, const QByteArray& data, QString* error = nullptr);
// Whether WriteFileAtomic could create its copy at path now (a regular file or none there, a temporary
// file can be made beside it); writes and leaves nothing.
bool CanWriteFileAtomic(const QString& path, QString* error = nullptr);

// Writes several files as one change, for files that are only right together. Every new content goes to
// a temporary file beside its target first (written, synced, closed); only when all are ready are they
// renamed over their targets, in the given order (targets and links as for WriteFileAtomic). When a step
// fails, the files already replaced get their previous content back (or are removed when there was none)
// and every temporary file goes, so after a failure every file is as it was; only a crash between two
// renames can leave them mixed. On failure returns false and, when asked, the file and the system's reason.
bool WriteFilesAtomic(const QList<QPair<QString, QByteArray>>& files, QString* error = nullptr);

// Reads a whole regular file up to maxBytes; false (with a reason) when it is missing, unreadable, larger,
// or not a regular file (a pipe or device is never opened for reading, so it cannot block).
bool ReadFileBytes(const QString& path, QByteArray& data, QString* error = nullptr, qint64 maxBytes = 64 * 1024 * 1024);

// The settings and configuration files of a few hundred bytes: anything larger is not one of ours.
constexpr qint64 SmallFileLimit = 1024 * 1024;

// Decodes text the way the program's text files are stored: a byte-order mark selects UTF-8, UTF-16 LE or
// UTF-16 BE; without one the bytes are Windows-1252 (the system code page the files were written in).
QString DecodeText(const QByteArray& bytes);
// Splits at CR LF, CR or LF, as the class library's string lists do.
QStringList SplitLines(const QString& text);
// Reads a text file as lines (DecodeText + SplitLines).
bool ReadTextLines(const QString& path, QStringList& lines, QString* error = nullptr, qint64 maxBytes = 16 * 1024 * 1024);

// The folder of the program file without a trailing separator. Tests point it elsewhere through
// SetProgramDirForTesting; the running program has no way to change it.
QString ProgramDir();
void SetProgramDirForTesting(const QString& dir);

// Opens a link or document with the desktop's default handler. Tests replace the handler so that nothing
// leaves the machine; an empty handler restores the desktop's.
bool ShellOpen(const QString& target);
void SetShellOpenHandler(std::function<bool(const QString&)> handler);

}  // namespace platform
