// File listings by name pattern and file attributes.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Names of the regular files in dir whose name ends with suffix (letter case ignored), hidden ones
// included and symbolic links left out, in no particular order. With writableOnly, files without the owner's write permission (the
// read-only attribute) are left out.
QStringList ListFilesWithSuffix(const QString& dir, const QString& suffix, bool writableOnly);

// Path of the regular file in dir called name, found as written or else with another letter case (as on
// a file system that ignores it); empty when there is none.
QString FindFileIgnoringCase(const QString& dir, const QString& name);

}  // namespace platform
