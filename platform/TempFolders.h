// Temporary folders in the system's temporary folder that a killed process does not leave there for good.
#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

namespace platform {

// A folder named "<Prefix>-<process id>-<random>" in the system's temporary folder, removed with this
// object. Making one first removes the folders of the same prefix whose process no longer runs: a process
// killed half way leaves its folder behind, and the next one clears it away.
class TProcessTempDir {
public:
    explicit TProcessTempDir(const QString& Prefix);
    ~TProcessTempDir();
    TProcessTempDir(const TProcessTempDir&) = delete;
    TProcessTempDir& operator=(const TProcessTempDir&) = delete;

    bool IsValid() const;
    QString Path() const;
    QString FilePath(const QString& Name) const;

private:
    std::unique_ptr<QTemporaryDir> FDir;
};

// Removes the folders "<Prefix>-<pid>-..." of the system's temporary folder whose process is gone. Only
// real folders of this user are removed (no links, nothing of another user).
void RemoveDeadProcessTempDirs(const QString& Prefix);

}  // namespace platform
