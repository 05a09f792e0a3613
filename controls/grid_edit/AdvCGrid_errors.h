// The column grid's fixed exception texts, each raised through one helper so that every text is spelled once.
#pragma once

#include <QString>

// EAdvGridError
[[noreturn]] void raiseDuplicateColumnPosition(int Position);  // "Column position <p> is stored more than once"

// platform::EReadError: a column settings stream that does not hold what the grid writes.
[[noreturn]] void raiseNotColumnSettings(const QString& ClassName);  // "Stream holds <ClassName>, not column settings"
[[noreturn]] void raiseUnknownProperty(const QString& Name);         // "Property <Name> does not exist"
[[noreturn]] void raiseInvalidPropertyValue(const QString& Name);    // "Invalid property value of <Name>"
