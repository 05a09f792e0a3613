// The control set's exception helpers below the grid: one place per fixed text.
#include "controls/foundation/AdvErrors.h"

#include "controls/foundation/AdvObj_windows.h"
#include "controls/foundation/AdvXPVS.h"
#include "controls/foundation/BaseGrid.h"
#include "platform/ClassErrors.h"
#include "platform/DateUtils.h"

// clang-format off
void raiseInvalidColumn() { throw EAdvGridError("Invalid column accessed"); }
void raiseInvalidRow() { throw EAdvGridError("Invalid row accessed"); }

void raiseInvalidIntegerValue(const QString& Text)
{
    // This exception takes a std::string, so the finished text is converted to UTF-8 here; the
    // picture, blur and assertion errors below pass the QString itself.
    throw platform::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text).toStdString());
}

void raiseCannotLoadPicture(const QString& FileName)
{
    throw platform::EInvalidGraphic(QStringLiteral("Cannot load picture file \"%1\"").arg(FileName));
}

void raiseBlurNeeds24Bit() { throw EInvalidBitmap(QStringLiteral("Blur only works for 24-bit bitmaps")); }

void raiseThemeEntryMissing(const QString& Entry, const QString& Unit, int Line)
{
    // Entry and Unit go in as one pair, so a "%2" inside Entry stays plain text and is not
    // replaced by Unit; the second call then fills %3 with Line.
    throw EAssertionFailed(QStringLiteral("Assertion failed: %1 missing in the visual-styles library (%2, line %3)")
                               .arg(Entry, Unit)
                               .arg(Line));
}
// clang-format on
