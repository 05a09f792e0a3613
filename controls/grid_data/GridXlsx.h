// The grid's workbook exchange: the sheets of a workbook, the used range of a sheet loaded into the grid,
// and the grid written into a new workbook, into the active sheet of an existing one at its active cell's
// row, or into a named sheet of an existing one whose other sheets are kept part for part.
//
// Reads take .xlsx, .ods and .xls (GridWorkbook.h); writes make Office Open XML workbooks (new ones through
// libxlsxwriter). An existing file that cannot be read as such a workbook is never replaced, and a failed
// write raises and leaves the previous file as it was.
#pragma once

#include "platform/Classes.h"

#include <QString>
#include <QStringList>

#include <vector>

class TZurIrovodUdav;

class TGridXlsx {
public:
    explicit TGridXlsx(TZurIrovodUdav& Grid) : grid_(Grid) {}

    TStringList sheets(const QString& FileName);
    // Without SheetName the workbook's active sheet.
    void read(const QString& FileName, const QString* SheetName);
    void write(const QString& FileName, const QString* SheetName, bool CreateNewSheet);

    // A used-range address split into its first and last cell (columns and rows from 1, -1 when a row
    // number does not convert); whole-row references take columns 1 to 256.
    struct TUsedRange {
        int firstCol = -1, firstRow = -1, lastCol = -1, lastRow = -1;
        bool single = false;
    };
    static TUsedRange parseUsedRange(const QString& Address);
    // The address of R rows and C columns from column A of FirstRow ("A1:AD3").
    static QString blockAddress(int FirstRow, int R, int C);

private:
    TZurIrovodUdav& grid_;
};
