// Workbooks: the used-range and address rules, workbooks made by openpyxl and by LibreOffice read into the
// grid, refused files that leave the grid and the file as they were, and written workbooks read back by
// openpyxl and LibreOffice Calc (values, sheet names, kept sheets of an existing workbook).
#include "controls/grid/AdvGrid.h"

#include "controls/foundation/AdvErrors.h"
#include "controls/grid/AdvGrid_mousestate.h"
#include "controls/grid_data/GridFilesTestSupport.h"
#include "controls/grid_data/GridWorkbook.h"
#include "controls/grid_data/GridXlsx.h"
#include "controls/grid_data/OfficeTestSupport.h"
#include "platform/ClassErrors_grid.h"
#include "platform/Streams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

#include <sys/types.h>

using officetest::python;

namespace {

// --- Address rules --------------------------------------------------------------------------------------------

TEST(GridXlsxAddress, UsedRangeSidesWholeRowsAndSingleCells)
{
    struct Case {
        const char* address;
        int fc, fr, lc, lr;
        bool single;
    };
    const Case cases[] = {
        {"$A$1:$C$4", 1, 1, 3, 4, false},    {"$B$2:$AD$30", 2, 2, 30, 30, false}, {"$3:$7", 1, 3, 256, 7, false},
        {"$B$2", 2, 2, 2, 2, true},          {"A1", 1, 1, 1, 1, true},             {"$A$x:$C$4", 1, -1, 3, 4, false},
        {"$XFD$2:$XFD$3", 16384, 2, 16384, 3, false},
    };
    for (const Case& c : cases) {
        const auto u = TGridXlsx::parseUsedRange(QString::fromLatin1(c.address));
        EXPECT_EQ(u.firstCol, c.fc) << c.address;
        EXPECT_EQ(u.firstRow, c.fr) << c.address;
        EXPECT_EQ(u.lastCol, c.lc) << c.address;
        EXPECT_EQ(u.lastRow, c.lr) << c.address;
        EXPECT_EQ(u.single, c.single) << c.address;
    }
}

TEST(GridXlsxAddress, BlockAddressLettersReachAdAzAndBeyondZz)
{
    EXPECT_EQ(TGridXlsx::blockAddress(1, 4, 3), "A1:C4");
    EXPECT_EQ(TGridXlsx::blockAddress(1, 2, 26), "A1:Z2");
    EXPECT_EQ(TGridXlsx::blockAddress(1, 2, 30), "A1:AD2");
    EXPECT_EQ(TGridXlsx::blockAddress(5, 2, 52), "A5:AZ6");
    EXPECT_EQ(TGridXlsx::blockAddress(1, 1, 702), "A1:ZZ1");
    // Past ZZ the letters go on as a spreadsheet counts them.
    EXPECT_EQ(TGridXlsx::blockAddress(1, 1, 703), "A1:AAA1");
    EXPECT_EQ(TGridXlsx::blockAddress(1, 1, 16384), "A1:XFD1");
}

// --- Reading workbooks made by openpyxl and LibreOffice ---------------------------------------------------------

const char* const kMakeBook = R"PY(
import sys, datetime, openpyxl
d = sys.argv[1]
wb = openpyxl.Workbook()
ws = wb.active; ws.title = "First"; ws["A1"] = "only first"
s = wb.create_sheet("Data")
s["B2"] = "Name"; s["C2"] = "Value"; s["D2"] = "When"
s["B3"] = "Line1\nLine2"; s["C3"] = 3.5; s["D3"] = datetime.date(2024, 1, 2)
s["C4"] = 42; s["D4"] = datetime.datetime(2024, 3, 4, 10, 30, 0)
s["B5"] = "last"; s["D5"] = True
b = wb.create_sheet("Block"); b["A1"] = "a1"; b["C4"] = "c4"
wb.create_sheet("Single")["B2"] = "alone"
w = wb.create_sheet("Wide"); w["A1"] = "left"; w["C2"] = "mid"; w.cell(row=3, column=16384, value="far")
wb.active = 1
wb.save(d + "/made.xlsx")
)PY";

struct BookFile {
    QString label;
    QString path;
    bool wholeRowKept;  // the format has 16,384 columns
    bool activeKept;
    const char* booleanText;
};

class GridXlsxRead : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        const QString d = dir_->path();
        python(QString::fromLatin1(kMakeBook), {d});
        QDir(d).mkpath(QStringLiteral("lo"));
        const QString made = d + QStringLiteral("/made.xlsx");
        officetest::soffice(QStringLiteral("ods"), {made}, d + QStringLiteral("/lo"));
        officetest::soffice(QStringLiteral("xls"), {made}, d + QStringLiteral("/lo"));
        officetest::soffice(QStringLiteral("xlsx:Calc MS Excel 2007 XML"), {made}, d + QStringLiteral("/lo"));
        // LibreOffice's conversion keeps no view settings (so no active sheet) and makes TRUE a formula
        // whose value is the number 1; libfreexl reads no formula results of .xls files, and BIFF has 256
        // columns.
        files_ = {
            {QStringLiteral("openpyxl .xlsx"), made, true, true, "TRUE"},
            {QStringLiteral("LibreOffice .ods"), d + QStringLiteral("/lo/made.ods"), true, false, "1"},
            {QStringLiteral("LibreOffice .xls"), d + QStringLiteral("/lo/made.xls"), false, false, ""},
            // LibreOffice's own .xlsx: shared strings, its own styles and dimension, prefixed parts.
            {QStringLiteral("LibreOffice .xlsx"), d + QStringLiteral("/lo/made.xlsx"), true, true, "TRUE"},
        };
        for (const BookFile& f : files_) ASSERT_TRUE(QFileInfo::exists(f.path)) << f.path.toStdString();
    }
    static void TearDownTestSuite() { dir_.reset(); }

    static std::unique_ptr<QTemporaryDir> dir_;
    static std::vector<BookFile> files_;
};

std::unique_ptr<QTemporaryDir> GridXlsxRead::dir_;
std::vector<BookFile> GridXlsxRead::files_;

TEST_F(GridXlsxRead, SheetNamesInOrder)
{
    for (const BookFile& f : files_) {
        TZurIrovodUdav g;
        const TStringList names = g.GetXLSSheets(f.path);
        EXPECT_EQ(names.Items(), (QStringList{"First", "Data", "Block", "Single", "Wide"})) << f.label.toStdString();
    }
}

TEST_F(GridXlsxRead, NamedSheetUsedRangeNotAtA1WithNumbersDatesBreaksAndEmptyCells)
{
    for (const BookFile& f : files_) {
        SCOPED_TRACE(f.label.toStdString());
        TZurIrovodUdav g;
        g.SetFixedCols(0);
        g.SetFixedRows(0);
        g.SetCells(1, 2, "old text");
        g.LoadFromXLSSheet(f.path, "Data");
        ASSERT_EQ(g.ColCount(), 3);
        ASSERT_EQ(g.RowCount(), 4);
        EXPECT_EQ(g.Cells(0, 0), "Name");
        EXPECT_EQ(g.Cells(2, 0), "When");
        EXPECT_EQ(g.Cells(0, 1), "Line1\nLine2");
        EXPECT_EQ(g.Cells(1, 1), "3.5");
        EXPECT_EQ(g.Cells(2, 1), "2024-01-02");
        EXPECT_EQ(g.Cells(0, 2), "") << "an empty cell of the range clears the grid's cell";
        EXPECT_EQ(g.Cells(1, 2), "42");
        EXPECT_EQ(g.Cells(2, 2), "2024-03-04 10:30:00");
        EXPECT_EQ(g.Cells(0, 3), "last");
        EXPECT_EQ(g.Cells(1, 3), "");
        EXPECT_EQ(g.Cells(2, 3), f.booleanText);
    }
}

TEST_F(GridXlsxRead, ActiveSheetWithoutAName)
{
    for (const BookFile& f : files_) {
        TZurIrovodUdav g;
        g.SetFixedCols(0);
        g.SetFixedRows(0);
        g.LoadFromXLS(f.path);
        EXPECT_EQ(g.Cells(0, 0), f.activeKept ? "Name" : "only first") << f.label.toStdString();
    }
}

// LibreOffice keeps the sheet shown in the view settings of an .ods (its headless conversion writes none):
// the same workbook with the settings a window leaves opens at that sheet.
TEST_F(GridXlsxRead, OdsActiveSheetFromItsViewSettings)
{
    const QString viewed = dir_->filePath(QStringLiteral("viewed.ods"));
    python(QStringLiteral(R"PY(
import sys, zipfile
zin = zipfile.ZipFile(sys.argv[1])
zout = zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED)
for i in zin.infolist():
    if i.filename != "settings.xml":
        zout.writestr(i, zin.read(i.filename))
zout.writestr("settings.xml", '<?xml version="1.0" encoding="UTF-8"?><office:document-settings xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:config="urn:oasis:names:tc:opendocument:xmlns:config:1.0" office:version="1.3"><office:settings><config:config-item-set config:name="ooo:view-settings"><config:config-item-map-indexed config:name="Views"><config:config-item-map-entry><config:config-item config:name="ViewId" config:type="string">view1</config:config-item><config:config-item config:name="ActiveTable" config:type="string">Data</config:config-item></config:config-item-map-entry></config:config-item-map-indexed></config:config-item-set></office:settings></office:document-settings>')
zout.close()
)PY"),
           {files_[1].path, viewed});
    TZurIrovodUdav g;
    g.SetFixedCols(0);
    g.SetFixedRows(0);
    g.LoadFromXLS(viewed);
    EXPECT_EQ(g.Cells(0, 0), "Name");
    EXPECT_EQ(g.Cells(1, 2), "42");
}

TEST_F(GridXlsxRead, FixedCellsDecideTheOffset)
{
    for (const BookFile& f : files_) {
        SCOPED_TRACE(f.label.toStdString());
        TZurIrovodUdav g;
        g.SetFixedCols(1);
        g.SetFixedRows(1);
        g.SetSaveFixedCells(true);
        g.LoadFromXLSSheet(f.path, "Block");
        EXPECT_EQ(g.ColCount(), 3);
        EXPECT_EQ(g.RowCount(), 4);
        EXPECT_EQ(g.Cells(0, 0), "a1");
        EXPECT_EQ(g.Cells(2, 3), "c4");
        EXPECT_EQ(g.FixedCols(), 1);

        TZurIrovodUdav h;
        h.SetFixedCols(1);
        h.SetFixedRows(1);
        h.SetSaveFixedCells(false);
        h.LoadFromXLSSheet(f.path, "Block");
        EXPECT_EQ(h.ColCount(), 4);
        EXPECT_EQ(h.RowCount(), 5);
        EXPECT_EQ(h.Cells(1, 1), "a1");
        EXPECT_EQ(h.Cells(3, 4), "c4");
        EXPECT_EQ(h.Cells(0, 0), "");
        EXPECT_EQ(h.FixedCols(), 1);
        EXPECT_EQ(h.FixedRows(), 1);
    }
}

TEST_F(GridXlsxRead, SingleCellAndWholeRowRanges)
{
    for (const BookFile& f : files_) {
        SCOPED_TRACE(f.label.toStdString());
        TZurIrovodUdav g;
        g.SetFixedCols(1);
        g.SetFixedRows(1);
        g.SetSaveFixedCells(false);
        g.LoadFromXLSSheet(f.path, "Single");
        EXPECT_EQ(g.Cells(1, 1), "alone") << "the first non-fixed cell";

        TZurIrovodUdav w;
        w.SetFixedCols(0);
        w.SetFixedRows(0);
        w.LoadFromXLSSheet(f.path, "Wide");
        EXPECT_EQ(w.Cells(0, 0), "left");
        EXPECT_EQ(w.Cells(2, 1), "mid");
        if (!f.wholeRowKept) continue;  // the far cell is lost in the conversion to 256 columns
        EXPECT_EQ(w.RowCount(), 3);
        EXPECT_EQ(w.ColCount(), 256) << "a whole-row range loads columns 1 to 256";
    }
}

// --- Refused files ---------------------------------------------------------------------------------------------

const char* const kMakeBad = R"PY(
import sys, zipfile, openpyxl
d = sys.argv[1]
wb = openpyxl.Workbook(); wb.active["A1"] = "x"; wb.save(d + "/good.xlsx")
data = open(d + "/good.xlsx", "rb").read()
open(d + "/truncated.xlsx", "wb").write(data[: len(data) // 2])
open(d + "/garbage.xlsx", "wb").write(b"PK\x03\x04" + bytes(range(256)) * 8)
def rewrite(name, part, fn):
    zin = zipfile.ZipFile(d + "/good.xlsx")
    zout = zipfile.ZipFile(d + "/" + name, "w", zipfile.ZIP_DEFLATED)
    for i in zin.infolist():
        b = zin.read(i.filename)
        zout.writestr(i, fn(b) if i.filename == part else b)
    zout.close()
sheet = "xl/worksheets/sheet1.xml"
rewrite("billion.xlsx", sheet, lambda b: b.replace(b'<dimension ref="A1:A1"/>', b'<dimension ref="A1:C1000000000"/>').replace(b'<dimension ref="A1"/>', b'<dimension ref="A1:C1000000000"/>'))
rewrite("allrows.xlsx", sheet, lambda b: b.replace(b'<dimension ref="A1:A1"/>', b'<dimension ref="A1:XFD1048576"/>').replace(b'<dimension ref="A1"/>', b'<dimension ref="A1:XFD1048576"/>'))
rewrite("badxml.xlsx", sheet, lambda b: b[: len(b) - 40])
# Few compressed bytes claiming a billion cells: one cell repeated over every column and row.
ods = zipfile.ZipFile(d + "/bomb.ods", "w", zipfile.ZIP_DEFLATED)
ods.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
ods.writestr("content.xml", '<?xml version="1.0"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet><table:table table:name="S"><table:table-row table:number-rows-repeated="1000000"><table:table-cell table:number-columns-repeated="16000" office:value-type="float" office:value="1"/></table:table-row></table:table></office:spreadsheet></office:body></office:document-content>')
ods.close()
# Archives whose headers lie about the sheet part's inflated size: 4 GB claimed for a few hundred bytes,
# and a few bytes claimed for them.
def claim(name, size):
    b = bytearray(data)
    part = sheet.encode()
    for sig, size_at, len_at, name_at in ((b"PK\x03\x04", 22, 26, 30), (b"PK\x01\x02", 24, 28, 46)):
        i = b.find(sig)
        while i >= 0:
            n = int.from_bytes(b[i + len_at:i + len_at + 2], "little")
            if b[i + name_at:i + name_at + n] == part:
                b[i + size_at:i + size_at + 4] = size.to_bytes(4, "little")
            i = b.find(sig, i + 4)
    open(d + "/" + name, "wb").write(bytes(b))
claim("claimhuge.xlsx", 0xFFFFFFF0)
claim("claimsmall.xlsx", 8)
# A classic deflate bomb: a sheet part of 1.1 GB of zero bytes in a few megabytes, its size told honestly.
zin = zipfile.ZipFile(d + "/good.xlsx")
zout = zipfile.ZipFile(d + "/zeros.xlsx", "w", zipfile.ZIP_DEFLATED, compresslevel=1)
for i in zin.infolist():
    if i.filename != sheet:
        zout.writestr(i, zin.read(i.filename))
with zout.open(sheet, "w", force_zip64=True) as f:
    zero = bytes(1 << 24)
    for _ in range(72):
        f.write(zero)
zout.close()
# A deflate bomb: a sheet part of a few hundred kilobytes whose one cell inflates to 8 MB.
zin = zipfile.ZipFile(d + "/good.xlsx")
zout = zipfile.ZipFile(d + "/inflate.xlsx", "w", zipfile.ZIP_DEFLATED)
for i in zin.infolist():
    if i.filename != sheet:
        zout.writestr(i, zin.read(i.filename))
with zout.open(sheet, "w", force_zip64=True) as f:
    f.write(b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>')
    chunk = b"a" * (1 << 20)
    for _ in range(8):
        f.write(chunk)
    f.write(b"</t></is></c></row></sheetData></worksheet>")
zout.close()
)PY";

class GridXlsxRefused : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        python(QString::fromLatin1(kMakeBad), {dir_->path()});
    }
    static void TearDownTestSuite() { dir_.reset(); }
    static QString path(const char* Name) { return dir_->filePath(QString::fromLatin1(Name)); }
    static std::unique_ptr<QTemporaryDir> dir_;
};

std::unique_ptr<QTemporaryDir> GridXlsxRefused::dir_;

TEST_F(GridXlsxRefused, DamagedAndHostileFilesLeaveTheGridAsItWas)
{
    const char* const files[] = {"truncated.xlsx", "garbage.xlsx",    "billion.xlsx",   "allrows.xlsx",
                                 "badxml.xlsx",    "zeros.xlsx",     "bomb.ods"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        TZurIrovodUdav g;
        g.SetCells(1, 1, "keep");
        const QString before = gridfilestest::cellsOf(g);
        try {
            g.LoadFromXLS(path(name));
            ADD_FAILURE() << "loaded";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), "Incorrect XLS file");
        }
        EXPECT_EQ(gridfilestest::cellsOf(g), before);
    }
}

TEST_F(GridXlsxRefused, ClaimedSizesNeitherReserveNorCutThePart)
{
    // What the archive's headers say a part inflates to is not believed: 4 GB claimed reserves nothing,
    // a few bytes claimed cut nothing; the part's real content is read.
    for (const char* name : {"claimhuge.xlsx", "claimsmall.xlsx"}) {
        TZurIrovodUdav g;
        g.SetFixedCols(0);
        g.SetFixedRows(0);
        g.LoadFromXLS(path(name));
        EXPECT_EQ(gridfilestest::cellsOf(g), "size 1 x 1\n0,0=x") << name;
    }
}

TEST_F(GridXlsxRefused, InflatedPartIsStoppedAtItsBound)
{
    // The archive says little; the part's real size is what is counted, and reading stops at the bound.
    TZurIrovodUdav g;
    EXPECT_THROW(g.LoadFromXLS(path("inflate.xlsx")), platform::Exception);
}

TEST_F(GridXlsxRefused, MissingSheetAndMissingFile)
{
    TZurIrovodUdav g;
    try {
        g.LoadFromXLSSheet(path("good.xlsx"), "Nope");
        ADD_FAILURE() << "loaded";
    } catch (const EAdvGridError& e) {
        EXPECT_STREQ(e.what(), "Excel worksheet Nope not found");
    }
    EXPECT_THROW(g.GetXLSSheets(path("absent.xlsx")), platform::EStreamError);
}

// --- Writing ---------------------------------------------------------------------------------------------------

void fill(TZurIrovodUdav& g, int Cols, int Rows)
{
    g.SetColCount(Cols);
    g.SetRowCount(Rows);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c) g.SetCells(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
}

// Every sheet of a workbook as openpyxl sees it: "name|max column letter|max row" then "cell=value(type)".
QString openpyxlView(const QString& File)
{
    return python(QStringLiteral(R"PY(
import sys, openpyxl
from openpyxl.utils import get_column_letter
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb.worksheets:
    print("%s|%s|%d" % (ws.title, get_column_letter(ws.max_column), ws.max_row))
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None:
                print("%s=%r" % (c.coordinate, c.value))
)PY"),
                  {File});
}

class GridXlsxWrite : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const char* Name) const { return dir_.filePath(QString::fromLatin1(Name)); }
    QTemporaryDir dir_;
};

TEST_F(GridXlsxWrite, NewWorkbookTypedValuesWithoutCR)
{
    TZurIrovodUdav g;
    g.SetColCount(4);
    g.SetRowCount(3);
    g.SetCells(0, 0, "Name");
    g.SetCells(1, 0, "Count");
    g.SetCells(0, 1, "two\r\nlines");
    g.SetCells(1, 1, "12");
    g.SetCells(2, 1, "3.25");
    g.SetCells(3, 1, "007");
    g.SetCells(0, 2, "<&\"'>");
    g.SetCells(1, 2, QString::fromUtf8("Müller €"));
    g.SetSaveFixedCells(true);
    g.SaveToXLS(path("new.xlsx"), true);
    const QString v = openpyxlView(path("new.xlsx"));
    EXPECT_TRUE(v.contains("Sheet1|D|3")) << v.toStdString();
    EXPECT_TRUE(v.contains("A2='two\\nlines'")) << v.toStdString();
    EXPECT_TRUE(v.contains("B2=12\n")) << "numbers are numbers";
    EXPECT_TRUE(v.contains("C2=3.25\n"));
    EXPECT_TRUE(v.contains("D2='007'")) << "a text that is not a number's own form stays text";
    EXPECT_TRUE(v.contains("A3='<&\"\\'>'")) << v.toStdString();
    EXPECT_TRUE(v.contains(QString::fromUtf8("B3='Müller €'")));
}

// Fault: a text with line breaks was written without wrapping, so a spreadsheet drew its lines over the
// row above. Such cells now wrap and their row is as high as their lines; other cells and rows keep the
// plain look.
TEST_F(GridXlsxWrite, TextsWithLineBreaksWrap)
{
    TZurIrovodUdav g;
    g.SetSaveFixedCells(true);
    g.SetColCount(2);
    g.SetRowCount(2);
    g.SetCells(0, 0, "Name");
    g.SetCells(0, 1, "two\r\nlines");
    g.SetCells(1, 1, "one line");
    g.SaveToXLS(path("wrap.xlsx"), true);
    const QString v = python(QStringLiteral(R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
for ref in ("A1", "A2", "B2"):
    print(ref, ws[ref].value.replace("\n", "|"), bool(ws[ref].alignment.wrap_text))
print(ws.row_dimensions[1].height, ws.row_dimensions[2].height)
)PY"),
                             {path("wrap.xlsx")});
    EXPECT_EQ(v, "A1 Name False\nA2 two|lines True\nB2 one line False\nNone 30.0\n");
}

TEST_F(GridXlsxWrite, ThirtyColumnsReachAdFiftyTwoReachAz)
{
    for (const auto& [cols, letter] : {std::pair{30, "AD"}, std::pair{52, "AZ"}}) {
        TZurIrovodUdav g;
        g.SetSaveFixedCells(true);
        fill(g, cols, 2);
        const QString file = path("cols.xlsx");
        g.SaveToXLS(file, true);
        const QString v = openpyxlView(file);
        EXPECT_TRUE(v.startsWith(QStringLiteral("Sheet1|%1|2").arg(QLatin1StringView(letter)))) << v.left(200).toStdString();
        EXPECT_TRUE(v.contains(QStringLiteral("%1%2='r1c%3'").arg(QLatin1StringView(letter)).arg(2).arg(cols - 1)));
    }
}

// LibreOffice Calc reads the written workbooks and saves them again with the used range in its own
// address notation: 30 columns end at AD, 52 at AZ, and the last column holds the grid's last column.
TEST_F(GridXlsxWrite, ThirtyAndFiftyTwoColumnsAsLibreOfficeCalcAddressesThem)
{
    for (const int cols : {30, 52}) {
        TZurIrovodUdav g;
        g.SetSaveFixedCells(true);
        fill(g, cols, 2);
        g.SaveToXLS(path(cols == 30 ? "cols30.xlsx" : "cols52.xlsx"), true);
    }
    QDir(dir_.path()).mkpath("lo");
    ASSERT_TRUE(officetest::soffice("xlsx:Calc MS Excel 2007 XML", {path("cols30.xlsx"), path("cols52.xlsx")}, path("lo")));
    const QString v = python(QStringLiteral(R"PY(
import sys, re, zipfile
for f in sys.argv[1:]:
    z = zipfile.ZipFile(f)
    x = z.read("xl/worksheets/sheet1.xml").decode()
    cells = re.findall(r'<c r="([A-Z]+2)"', x)
    print(re.search(r'<dimension ref="([^"]*)"', x).group(1), cells[-1])
)PY"),
                             {path("lo/cols30.xlsx"), path("lo/cols52.xlsx")});
    EXPECT_EQ(v, "A1:AD2 AD2\nA1:AZ2 AZ2\n");
}

TEST_F(GridXlsxWrite, SaveStartSkipsFixedCellsUnlessSaved)
{
    TZurIrovodUdav g;
    fill(g, 3, 3);
    g.SetFixedCols(1);
    g.SetFixedRows(1);
    g.SetSaveFixedCells(false);
    g.SaveToXLS(path("start.xlsx"), true);
    const QString v = openpyxlView(path("start.xlsx"));
    EXPECT_TRUE(v.startsWith("Sheet1|B|2")) << v.toStdString();
    EXPECT_TRUE(v.contains("A1='r1c1'")) << v.toStdString();
}

// Fault: an existing workbook that could not be opened was replaced by a new one, and save errors were
// ignored. Now the file stays and the call raises.
TEST_F(GridXlsxWrite, UnreadableExistingFileIsNeverReplacedAndFailedSavesRaise)
{
    TZurIrovodUdav g;
    fill(g, 2, 2);
    const QByteArray garbage("not a workbook at all");
    testsupport::WriteAll(path("broken.xlsx"), garbage);
    EXPECT_THROW(g.SaveToXLSSheet(path("broken.xlsx"), "Grid"), platform::Exception);
    EXPECT_THROW(g.SaveToXLS(path("broken.xlsx"), false), platform::Exception);
    EXPECT_EQ(testsupport::ReadAll(path("broken.xlsx")), garbage);
    EXPECT_THROW(g.SaveToXLS(path("no/such/folder/book.xlsx"), true), platform::EStreamError);
    EXPECT_THROW(g.SaveToXLSSheet(path("bad.xlsx"), "a/b"), platform::EStreamError) << "a name a sheet cannot have";
    EXPECT_FALSE(QFileInfo::exists(path("bad.xlsx")));
}

// Fault: a sheet name that differs from an existing one only in case was added as a second sheet, and
// a workbook's sheet names must differ whatever their case (spreadsheets call such a file damaged). Now
// the call raises and the file stays as it was.
TEST_F(GridXlsxWrite, SheetNameTakenInAnotherCaseIsRefused)
{
    TZurIrovodUdav g;
    g.SetSaveFixedCells(true);
    fill(g, 2, 2);
    const QString book = path("cased.xlsx");
    g.SaveToXLSSheet(book, "Data");
    const QByteArray before = testsupport::ReadAll(book);
    EXPECT_THROW(g.SaveToXLSSheet(book, "DATA"), platform::EStreamError);
    EXPECT_EQ(testsupport::ReadAll(book), before);
    g.SaveToXLSSheet(book, "Data");
    EXPECT_EQ(TZurIrovodUdav().GetXLSSheets(book).Items(), QStringList{"Data"}) << "the same name is written into";
}

// The hourglass shows while a workbook or document call runs (not while a database loads), and the cursor
// before it comes back afterwards, also when the call raises.
class CursorSeen : public TZurIrovodUdav {
public:
    TCursor during = crDefault;
    void ExportNotification(TGridExportState, int) override { during = ScreenCursor(); }
};

// A workbook read notifies its changes after the cursor is back, also when it raises.
TEST_F(GridXlsxWrite, ReadNotifiesTheChangesOnceTheCursorIsBack)
{
    struct Seen : TZurIrovodUdav {
        std::vector<TCursor> cells, all;
        void DoCellsChanged(const TGridRect& R) override
        {
            cells.push_back(ScreenCursor());
            TZurIrovodUdav::DoCellsChanged(R);
        }
        void AllCellsChanged() override
        {
            all.push_back(ScreenCursor());
            TZurIrovodUdav::AllCellsChanged();
        }
    };
    struct Reset {
        ~Reset() { TZurIrovodUdav::SetScreenCursor(crDefault); }
    } reset;
    TZurIrovodUdav src;
    fill(src, 2, 2);
    src.SaveToXLS(path("notify.xlsx"), true);
    TZurIrovodUdav::SetScreenCursor(crDrag);
    for (bool missingSheet : {false, true}) {
        SCOPED_TRACE(missingSheet);
        Seen g;
        if (missingSheet)
            EXPECT_THROW(g.LoadFromXLSSheet(path("notify.xlsx"), "Nope"), EAdvGridError);
        else
            g.LoadFromXLS(path("notify.xlsx"));
        EXPECT_EQ(g.cells, std::vector<TCursor>{crDrag});
        EXPECT_EQ(g.all, std::vector<TCursor>{crDrag});
        EXPECT_EQ(TZurIrovodUdav::ScreenCursor(), crDrag);
    }
}

TEST_F(GridXlsxWrite, HourGlassWhileRunningCursorBackAfterErrors)
{
    struct Reset {
        ~Reset() { TZurIrovodUdav::SetScreenCursor(crDefault); }
    } reset;
    TZurIrovodUdav::SetScreenCursor(crDrag);
    CursorSeen g;
    fill(g, 2, 2);
    g.SaveToXLS(path("cursor.xlsx"), true);
    EXPECT_EQ(g.during, crHourGlass);
    EXPECT_EQ(TZurIrovodUdav::ScreenCursor(), crDrag);
    g.during = crDefault;
    g.SaveToDOC(path("cursor.docx"), true);
    EXPECT_EQ(g.during, crHourGlass);
    EXPECT_EQ(TZurIrovodUdav::ScreenCursor(), crDrag);
    EXPECT_THROW(g.LoadFromXLSSheet(path("cursor.xlsx"), "Nope"), EAdvGridError);
    EXPECT_EQ(TZurIrovodUdav::ScreenCursor(), crDrag);
    EXPECT_THROW(g.GetXLSSheets(path("absent.xlsx")), platform::EStreamError);
    EXPECT_EQ(TZurIrovodUdav::ScreenCursor(), crDrag);
    EXPECT_THROW(g.AppendToDoc(path("cursor.xlsx"), "x"), platform::Exception);
    EXPECT_EQ(TZurIrovodUdav::ScreenCursor(), crDrag);
    EXPECT_THROW(g.LoadFromMDBTable(path("cursor.docx"), "t"), platform::Exception);
    EXPECT_EQ(TZurIrovodUdav::ScreenCursor(), crDrag);
}

// A workbook of three sheets made by LibreOffice (its .xlsx is read here too): a named sheet is written into it (an existing one and a
// new one), the active sheet at its active cell's row; the other sheets stay; openpyxl and LibreOffice read
// the result.
TEST_F(GridXlsxWrite, IntoExistingWorkbookMadeByLibreOfficeKeepsTheOtherSheets)
{
    python(QStringLiteral(R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
a = wb.active; a.title = "One"; a["A1"] = "one"; a["B1"] = "=1+2"
b = wb.create_sheet("Two"); b["A1"] = "old"; b["E9"] = "kept"; b["A2"] = "over"
c = wb.create_sheet("Three"); c["C3"] = 33
wb.active = 2
c.sheet_view.selection[0].activeCell = "A5"; c.sheet_view.selection[0].sqref = "A5"
wb.save(sys.argv[1] + "/three.xlsx")
)PY"),
           {dir_.path()});
    QDir(dir_.path()).mkpath("lo");
    ASSERT_TRUE(officetest::soffice("xlsx:Calc MS Excel 2007 XML", {path("three.xlsx")}, path("lo")));
    const QString book = path("lo/three.xlsx");
    TZurIrovodUdav g;
    g.SetSaveFixedCells(true);
    fill(g, 2, 2);
    g.SaveToXLSSheet(book, "Two");
    g.SaveToXLSSheet(book, "Added");
    // LibreOffice's conversion keeps the active sheet but not its active cell: the workbook openpyxl made
    // has both.
    TZurIrovodUdav h;
    h.SetSaveFixedCells(true);
    h.SetColCount(1);
    h.SetRowCount(1);
    h.SetCells(0, 0, "at active row");
    h.SaveToXLS(book, false);
    h.SaveToXLS(path("three.xlsx"), false);
    EXPECT_TRUE(openpyxlView(path("three.xlsx")).contains("Three|C|5\nC3=33\nA5='at active row'"));

    const QString v = openpyxlView(book);
    EXPECT_TRUE(v.contains("One|B|1\nA1='one'\nB1='=1+2'") || v.contains("One|B|1\nA1='one'\nB1=3"))
        << v.toStdString();
    EXPECT_TRUE(v.contains("Two|E|9\nA1='r0c0'\nB1='r0c1'\nA2='r1c0'\nB2='r1c1'\nE9='kept'")) << v.toStdString();
    EXPECT_TRUE(v.contains("Three|C|3\nA1='at active row'\nC3=33")) << v.toStdString();
    EXPECT_TRUE(v.contains("Added|B|2\nA1='r0c0'")) << v.toStdString();
    TZurIrovodUdav r;
    EXPECT_EQ(r.GetXLSSheets(book).Items(), (QStringList{"One", "Two", "Three", "Added"}));

    // LibreOffice Calc reads every sheet of the written workbook (one conversion: each sheet to CSV).
    QDir(dir_.path()).mkpath("csv");
    ASSERT_TRUE(officetest::soffice("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
                                    {book}, path("csv")));
    EXPECT_TRUE(testsupport::ReadAll(path("csv/three-Two.csv")).startsWith("r0c0,r0c1,,,\nr1c0,r1c1,"));
    EXPECT_TRUE(testsupport::ReadAll(path("csv/three-Added.csv")).startsWith("r0c0,r0c1\nr1c0,r1c1"));
    EXPECT_TRUE(testsupport::ReadAll(path("csv/three-Three.csv")).contains("at active row"));
    EXPECT_TRUE(testsupport::ReadAll(path("csv/three-One.csv")).startsWith("one,3"));
}

}  // namespace

// --- Temporary folders of saves killed half way -----------------------------------------------------------

constexpr const char* kSaveChild = "CFG_XLSX_SAVE_CHILD";

QStringList foldersIn(const QString& Dir)
{
    return QDir(Dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Fault: every save killed half way left its temporary folder in the system's temporary folder for good.
// Now the next save removes the folders of processes that are gone.
TEST(GridXlsxKilledSave, TheNextSaveRemovesTheFoldersOfKilledSaves)
{
    if (qEnvironmentVariableIsSet(kSaveChild)) {
        // The child: saves a workbook over and over until it is killed.
        TZurIrovodUdav g;
        fill(g, 10, 4000);
        for (;;) g.SaveToXLS(qEnvironmentVariable(kSaveChild), true);
    }
    QTemporaryDir work, temp;
    ASSERT_TRUE(work.isValid() && temp.isValid());
    const QString target = work.filePath("killed.xlsx");
    // A runtime folder of the child's own, so that Qt makes none in the temporary folder.
    const QString runtime = work.filePath("runtime");
    ASSERT_TRUE(QDir().mkdir(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (int kill = 0; kill < 3; ++kill) {
        const QStringList known = foldersIn(temp.path());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kSaveChild, target);
        env.insert("TMPDIR", temp.path());
        env.insert("XDG_RUNTIME_DIR", runtime);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=GridXlsxKilledSave.TheNextSaveRemovesTheFoldersOfKilledSaves"});
        ASSERT_TRUE(child.waitForStarted(30000));
        // A folder that was not there before: the child is in the middle of a save.
        const bool saving = QTest::qWaitFor(
            [&] {
                for (const QString& f : foldersIn(temp.path()))
                    if (!known.contains(f)) return true;
                return false;
            },
            120000);
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(30000));
        ASSERT_TRUE(saving) << child.readAll().toStdString();
    }
    ASSERT_FALSE(foldersIn(temp.path()).isEmpty()) << "a killed save leaves its folder until the next save";

    const QByteArray oldTemp = qgetenv("TMPDIR");
    const bool hadTemp = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    TZurIrovodUdav g;
    fill(g, 2, 2);
    EXPECT_NO_THROW(g.SaveToXLS(work.filePath("next.xlsx"), true));
    if (hadTemp)
        qputenv("TMPDIR", oldTemp);
    else
        qunsetenv("TMPDIR");
    EXPECT_EQ(foldersIn(temp.path()).join(u' ').toStdString(), "") << "the next save removes them and its own";
    EXPECT_TRUE(openpyxlView(work.filePath("next.xlsx")).contains("Sheet1|B|2\nA1='r0c0'")) << "and is written";
}
