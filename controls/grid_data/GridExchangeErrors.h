// The fixed exception texts of the text exchange formats, each spelled once.
#pragma once

#include "controls/foundation/AdvErrors.h"
#include "platform/ClassErrors_grid.h"

#include <QString>

namespace gridx {

// platform::Exception
[[noreturn]] inline void raiseFileEmpty() { throw platform::Exception(QStringLiteral("File is empty")); }
[[noreturn]] inline void raiseXMLNotFound() { throw platform::Exception(QStringLiteral("XML file not found")); }
[[noreturn]] inline void raiseXMLParse(int Code, int Line)
{
    throw platform::Exception(QStringLiteral("XMLDOM Parsing error %1 on line %2").arg(Code).arg(Line));
}
// Throws platform::Exception, while the two file errors below throw EAdvGridError; changing the
// type changes which handlers see it.
[[noreturn]] inline void raiseCannotCreateFolder(const QString& Folder)
{
    throw platform::Exception(QStringLiteral("Cannot create ") + Folder);
}

// EAdvGridError
[[noreturn]] inline void raiseCannotCreateFile(const QString& FileName)
{
    // The text is joined as a QString and converted once, so a file name beyond ASCII reaches the
    // exception as UTF-8.
    throw EAdvGridError((QStringLiteral("Cannot Create file ") + FileName).toStdString());
}
[[noreturn]] inline void raiseFileNotFound(const QString& FileName)
{
    throw EAdvGridError((QStringLiteral("File ") + FileName + QStringLiteral(" not found")).toStdString());
}

}  // namespace gridx
