// The grid's fixed exception texts, each raised through one helper so that every text is spelled once.
// EAdvGridError for the grid's own checks, platform::Exception (the plain exception) for settings,
// platform::EConvertError for conversions.
#pragma once

#include "controls/foundation/AdvErrors.h"

#include <QString>

// EAdvGridError (raiseInvalidColumn and raiseInvalidRow are with the base grid's texts)
[[noreturn]] void raiseInvalidRowNumber(int ARow);    // "Invalid row <ARow> accessed"
[[noreturn]] void raiseColumnsNotInRange();           // "Columns is not in valid range"
[[noreturn]] void raiseNoIntegerValue();              // "Cell does not contain integer value"
[[noreturn]] void raiseNoFloatValue();                // "Cell does not contain a float value"
[[noreturn]] void raiseCellConversion(int Pos, int ACol, int ARow);  // "Error at position: <p> in Cell [<c>, <r>]."
[[noreturn]] void raiseNoSortIndexes();               // "No indexes specified for indexed sort"
[[noreturn]] void raiseCorruptGridFile(const QString& FileName);  // "File contains no data or corrupt file <FileName>"

// platform::Exception
[[noreturn]] void raiseStretchColumnOutOfRange();     // "Stretch column index out of range"
[[noreturn]] void raiseSortRowNotFixed();             // "Sort row should be smaller than number of fixed rows"
[[noreturn]] void raiseInvalidSortSpecifier();        // "Invalid sort settings specifier"
[[noreturn]] void raiseInvalidCell();                 // "Invalid cell"

// EFilerError (form streaming's class registry)
[[noreturn]] void raiseDuplicateClass(const QString& Name);  // "A class named <Name> already exists"

// platform::EConvertError
[[noreturn]] void raiseInvalidDate(const QString& Text);    // "'<Text>' is not a valid date"
[[noreturn]] void raiseInvalidTime(const QString& Text);    // "'<Text>' is not a valid time"
