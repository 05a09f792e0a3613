// The control set's fixed exception texts below the grid, each raised through one helper so that every
// text is spelled once. The grid's own texts are in controls/grid/AdvGrid_errors.h, which includes these.
#pragma once

#include <QString>

#include <stdexcept>

// The grid's exception: a plain exception with a fixed English message.
class EAdvGridError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// EAdvGridError
[[noreturn]] void raiseInvalidColumn();  // "Invalid column accessed"
[[noreturn]] void raiseInvalidRow();     // "Invalid row accessed"

// platform::EConvertError
[[noreturn]] void raiseInvalidIntegerValue(const QString& Text);  // "'<Text>' is not a valid integer value"

// platform::EInvalidGraphic
[[noreturn]] void raiseCannotLoadPicture(const QString& FileName);  // "Cannot load picture file "<FileName>""

// EInvalidBitmap
[[noreturn]] void raiseBlurNeeds24Bit();  // "Blur only works for 24-bit bitmaps"

// EAssertionFailed
// "Assertion failed: <Entry> missing in the visual-styles library (<Unit>, line <Line>)"
[[noreturn]] void raiseThemeEntryMissing(const QString& Entry, const QString& Unit, int Line);
