// The grid's exception helpers: one place per fixed text.
#include "controls/grid/AdvGrid_errors.h"

#include "controls/grid/AdvGrid.h"
#include "platform/ClassErrors_grid.h"
#include "platform/DateUtils.h"

namespace {

// Each of the three throwers here turns a text into one exception type and never returns, which is
// what lets the raise functions below keep the [[noreturn]] promise of the header.
[[noreturn]] void gridError(const QString& Text)
{
    // toStdString gives UTF-8, so characters outside ASCII, as in a file name, survive the
    // conversion.
    throw EAdvGridError(Text.toStdString());
}

[[noreturn]] void plainError(const QString& Text)
{
    throw platform::Exception(Text);
}

[[noreturn]] void convertError(const QString& Text)
{
    throw platform::EConvertError(Text.toStdString());
}

}  // namespace

// clang-format off
void raiseInvalidRowNumber(int ARow) { gridError(QStringLiteral("Invalid row %1 accessed").arg(ARow)); }
void raiseColumnsNotInRange() { gridError(QStringLiteral("Columns is not in valid range")); }
void raiseNoIntegerValue() { gridError(QStringLiteral("Cell does not contain integer value")); }
void raiseNoFloatValue() { gridError(QStringLiteral("Cell does not contain a float value")); }
void raiseCellConversion(int Pos, int ACol, int ARow)
{
    // Each arg fills the lowest numbered marker still open, so the order of the calls matters:
    // position 4, column 2 and row 7 give "Error at position: 4 in Cell [2, 7]."
    gridError(QStringLiteral("Error at position: %1 in Cell [%2, %3].").arg(Pos).arg(ACol).arg(ARow));
}
void raiseNoSortIndexes() { gridError(QStringLiteral("No indexes specified for indexed sort")); }
void raiseCorruptGridFile(const QString& FileName)
{
    // The name follows the text's trailing space; an empty name leaves the message ending there.
    gridError(QStringLiteral("File contains no data or corrupt file ") + FileName);
}

void raiseStretchColumnOutOfRange() { plainError(QStringLiteral("Stretch column index out of range")); }
void raiseSortRowNotFixed() { plainError(QStringLiteral("Sort row should be smaller than number of fixed rows")); }
void raiseInvalidSortSpecifier() { plainError(QStringLiteral("Invalid sort settings specifier")); }
void raiseInvalidCell() { plainError(QStringLiteral("Invalid cell")); }


void raiseDuplicateClass(const QString& Name)
{
    throw EFilerError(QStringLiteral("A class named %1 already exists").arg(Name).toStdString());
}

// The quotes are part of the text, so an empty input still shows as ''.
void raiseInvalidDate(const QString& Text) { convertError(QStringLiteral("'%1' is not a valid date").arg(Text)); }
void raiseInvalidTime(const QString& Text) { convertError(QStringLiteral("'%1' is not a valid time").arg(Text)); }
// clang-format on
