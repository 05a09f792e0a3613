// The column grid's exception helpers: one place per fixed text.
#include "controls/grid_edit/AdvCGrid_errors.h"

#include "controls/foundation/AdvErrors.h"
#include "platform/ClassErrors_grid.h"
#include "platform/Streams.h"

namespace {

// The three stream helpers below throw through here, so a caller catches the single type
// platform::EReadError for each of them; control never comes back.
[[noreturn]] void readError(const QString& Text)
{
    throw platform::EReadError(Text.toStdString());
}

}  // namespace

// clang-format off
void raiseDuplicateColumnPosition(int Position)
{
    // Position is the repeated value: 3 gives "Column position 3 is stored more than once".
    throw EAdvGridError(QStringLiteral("Column position %1 is stored more than once").arg(Position).toStdString());
}


// ClassName is the class found in the stream, not the expected one.
void raiseNotColumnSettings(const QString& ClassName)
{
    readError(QStringLiteral("Stream holds %1, not column settings").arg(ClassName));
}
void raiseUnknownProperty(const QString& Name) { readError(QStringLiteral("Property %1 does not exist").arg(Name)); }
void raiseInvalidPropertyValue(const QString& Name) { readError(QStringLiteral("Invalid property value of %1").arg(Name)); }
// clang-format on
