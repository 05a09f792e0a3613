// Reading workbooks: .xlsx (Office Open XML), .ods (OpenDocument) and legacy .xls (BIFF, through libfreexl).
// A reader lists the sheets and gives one sheet's used range with the values in it as texts, the way a
// spreadsheet's automation shows them: numbers in their shortest form, dates as "yyyy-mm-dd" (with
// " hh:mm:ss" when they have a time), booleans as TRUE and FALSE; error values are left out.
//
// Everything is bounded by what is really there: parts are streamed through the XML reader, never inflated
// whole, and a sheet whose range passes the largest worksheet (1,048,576 rows, 16,384 columns) or whose
// cells pass MaxCells is refused, whatever its archive claims.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

namespace gridzip {
class TZipReader;
}

namespace gridbook {

constexpr int MaxRows = 1048576;
constexpr int MaxCols = 16384;
// Cells one sheet may hold (values and the empty cells of its range together), about 2 GB in the grid.
constexpr qint64 MaxCells = qint64(1) << 25;

// A file that is not a workbook this reader knows, or that breaks one of the bounds above.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TBookCell {
    int row = 0;  // from 1
    int col = 0;  // from 1
    QString text;
};

// Cells in blocks: a sheet of a million cells never moves them to grow.
using TBookCells = std::deque<TBookCell>;

struct TBookSheet {
    // The used range's address as automation gives it: "$A$1:$C$4", a single cell "$B$2", whole rows
    // "$1:$4" (a range over every column); an empty sheet gives "$A$1".
    QString address;
    // Values in the range, row by row, left to right.
    TBookCells cells;
};

class TBookReader {
public:
    virtual ~TBookReader() = default;
    // Every sheet's name in order, and whether it is a worksheet (a chart sheet holds no cells).
    virtual QStringList sheetNames() const = 0;
    virtual bool isWorksheet(int Index) const = 0;
    // The sheet shown when the workbook opens.
    virtual int activeSheet() const = 0;
    virtual TBookSheet readSheet(int Index) const = 0;
};

// The reader for the file's content (not its name): a zip archive with xl/workbook.xml, one with an
// OpenDocument spreadsheet's content.xml, or a compound file (.xls). Bytes are the file's; FileName is read
// again by libfreexl for .xls. Error for anything else.
std::unique_ptr<TBookReader> openBook(const QString& FileName, const QByteArray& Bytes);

// Where an .xlsx file keeps its sheets.
struct TXlsxLayout {
    QString workbookPart;
    QStringList names;
    QStringList parts;  // the sheets' parts, in the order of names
    int active = -1;
    bool date1904 = false;
    QString sharedPart, stylesPart;
};
// Error when the archive holds no workbook.
TXlsxLayout xlsxLayout(const gridzip::TZipReader& Zip);
// The row of the active cell of a sheet part (1 when it has none).
int xlsxActiveRow(const gridzip::TZipReader& Zip, const QString& SheetPart);

// Column letters from 1: A .. Z, AA .. ZZ, AAA .. XFD.
QString columnLetters(int Col);
// An address from 1-based bounds, in the forms of TBookSheet::address.
QString rangeAddress(int FirstRow, int FirstCol, int LastRow, int LastCol);
// Text narrowed into Out when it is ASCII of at most OutSize characters: the characters written, else -1.
qsizetype asciiChars(QStringView Text, char* Out, qsizetype OutSize);
// The shortest text that reads back as Value.
QString numberText(double Value);
// A date serial number (days since 1899-12-30, or since 1904-01-01 in the 1904 date system) as text.
QString dateText(double Serial, bool Date1904);

}  // namespace gridbook
