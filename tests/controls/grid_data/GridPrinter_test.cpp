// Printing: the page layout the engine computes (widths, fit to page, strips, centring, rows per page, a row
// taller than a page), PDF files read back with poppler's own tools (page count and size, which texts land on
// which page, titles, page numbers, repeated fixed rows, hidden and merged cells, selected rows only), the
// preview window's pages, and printers that fail.
#include "controls/foundation/AsgHTMLE.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/CellGraphic.h"

#include "common/TestSupport.h"
#include "platform/Printers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsView>
#include <QImage>
#include <QPicture>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <csignal>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/statvfs.h>

namespace {

// Runs one of poppler's tools and answers what it printed.
QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return QStringLiteral("<%1 did not finish>").arg(program);
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of each page (pdftotext -layout puts a form feed after every page).
QStringList pdfPages(const QString& pdf)
{
    QStringList pages = runTool("pdftotext", {"-layout", pdf, "-"}).split(QChar('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

int pdfPageCount(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(runTool("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfPageSize(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression("Page size:\\s+([0-9.]+ x [0-9.]+)").match(runTool("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Keeps a copy of a printed file among the saved screens, for a person to look at.
void keepForLooking(const QString& file, const QString& name)
{
    QDir().mkpath(CFG_SCREENS_DIR);
    const QString target = QStringLiteral(CFG_SCREENS_DIR "/") + name;
    QFile::remove(target);
    QFile::copy(file, target);
}

// The words of a page's text, blanks collapsed.
QStringList words(const QString& text) { return text.simplified().split(' ', Qt::SkipEmptyParts); }

class Printing : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Printer().SetOutputFileName(pdf());
        Printer().SetOrientation(ppoPortrait);
        Printer().SetPrinterName(QString());
        g.PrintSettings().SetTitle(ppNone);
    }
    void TearDown() override
    {
        Printer().SetOutputFileName(QString());
        Printer().SetPrinterName(QString());
    }
    QString pdf() const { return dir.filePath("grid.pdf"); }

    // Columns "C0".., a fixed header row "Head<c>", data cells "R<row>C<col>".
    void fill(int cols, int rows, int fixedRows = 1)
    {
        g.SetColCount(cols);
        g.SetRowCount(rows);
        g.SetFixedRows(fixedRows);
        g.SetFixedCols(0);
        for (int c = 0; c < cols; ++c) {
            for (int r = 0; r < fixedRows; ++r) g.SetCells(c, r, QStringLiteral("Head%1").arg(c));
            for (int r = fixedRows; r < rows; ++r) g.SetCells(c, r, QStringLiteral("R%1C%2").arg(r, 3, 10, QChar('0')).arg(c));
        }
    }

    // Rows of three columns printed with a title and page numbers, the header row on every page; the PDF's
    // page count.
    int printTitledPages(int rows)
    {
        fill(3, rows);
        g.PrintSettings().SetPageNr(ppBottomRight);
        g.PrintSettings().SetPageNumSep("/");
        g.PrintSettings().SetTitle(ppTopLeft);
        g.PrintSettings().SetTitleText("Register map");
        g.PrintSettings().SetRepeatFixedRows(true);
        g.Print();
        return pdfPageCount(pdf());
    }

    // A preview of page Page on a canvas of A4 at 254 pixels per inch, so one pixel is 0.1 mm.
    void previewA4(int Page = 1, bool landscape = false)
    {
        TBitmap bmp;
        const int w = landscape ? 2970 : 2100, h = landscape ? 2100 : 2970;
        bmp.SetSize(w, h);
        bmp.Canvas().SetPixelsPerInch(254);
        g.SetPreviewPage(Page);
        g.PrintPreview(bmp.Canvas(), TRect{0, 0, w, h});
    }

    QTemporaryDir dir;
    TZurIrovodUdav g;
};

// --- Layout computed by the engine -------------------------------------------------------------------------

struct FitCase {
    const char* name;
    int cols;
    TFitToPage fit;
    bool oneStrip;   // all columns on one strip of pages
    int widthCheck;  // 0 none, 1 filled width within the page, 2 filled width reaches the page (grown)
};

TEST_F(Printing, FitToPageDecidesStripsAndWidths)
{
    const FitCase cases[] = {
        {"narrow, never", 3, fpNever, true, 1},
        {"wide, never", 30, fpNever, false, 0},
        {"wide, shrink", 30, fpShrink, true, 1},
        {"wide, always", 30, fpAlways, true, 1},
        {"narrow, grow", 3, fpGrow, true, 2},
        {"narrow, shrink keeps", 3, fpShrink, true, 1},
    };
    for (const FitCase& k : cases) {
        SCOPED_TRACE(k.name);
        fill(k.cols, 20);
        g.PrintSettings().SetFitToPage(k.fit);
        g.PrintSettings().SetLeftSize(100);
        g.PrintSettings().SetRightSize(100);
        previewA4();
        EXPECT_EQ(g.PrintPageRect().Right, 2100);
        const bool one = g.PrintColStart() == 0 && g.PrintColEnd() == k.cols - 1;
        EXPECT_EQ(one, k.oneStrip) << g.PrintColStart() << ".." << g.PrintColEnd();
        const int sp = g.PrintSettings().ColumnSpacing() + 20;
        int total = 0;
        for (int c = 0; c < k.cols; ++c) total += g.PrintColWidth(c) + sp;
        if (k.widthCheck >= 1) EXPECT_LE(total, 2100 - 200 + k.cols);
        if (k.widthCheck == 2) EXPECT_GE(total, 2100 - 200 - k.cols);
    }
}

TEST_F(Printing, FitFactorScalesWidthsBothWaysAndACustomHandlerCanRefuse)
{
    fill(3, 5);
    previewA4();
    std::vector<int> natural;
    for (int c = 0; c < 3; ++c) natural.push_back(g.PrintColWidth(c));
    g.PrintSettings().SetFitToPage(fpCustom);
    double offered = 0;
    g.OnFitToPage = [&](TObject*, double& f, bool& allow) {
        offered = f;
        allow = false;
    };
    previewA4();
    EXPECT_GT(offered, 1.0);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(g.PrintColWidth(c), natural[c]);
    g.OnFitToPage = [&](TObject*, double&, bool&) {};
    previewA4();
    for (int c = 0; c < 3; ++c) EXPECT_EQ(g.PrintColWidth(c), static_cast<int>(natural[c] * offered));
}

TEST_F(Printing, CentredOrFromTheLeftMargin)
{
    fill(2, 5);
    g.PrintSettings().SetLeftSize(150);
    g.PrintSettings().SetCentered(true);
    previewA4();
    EXPECT_EQ(g.PrintColOffset(0), (2100 - g.PrintPageWidth()) / 2);
    EXPECT_EQ(g.PrintColOffset(1), g.PrintColOffset(0) + g.PrintColWidth(0) + g.PrintSettings().ColumnSpacing() + 20);
    g.PrintSettings().SetCentered(false);
    previewA4();
    EXPECT_EQ(g.PrintColOffset(0), 150);
}

TEST_F(Printing, PageCountGrowsWithRowsAndLandscapeHoldsFewerRowsPerPage)
{
    fill(3, 301);
    previewA4();
    const int portrait = g.PrintNrOfPages();
    EXPECT_GT(portrait, 3);
    previewA4(1, true);
    const int landscape = g.PrintNrOfPages();
    EXPECT_GT(landscape, portrait);
    fill(3, 2);
    previewA4();
    EXPECT_EQ(g.PrintNrOfPages(), 1);
}

TEST_F(Printing, ARowTallerThanThePagePrintsOnAPageOfItsOwnAndTheCountEnds)
{
    fill(2, 4);
    // Each of the three data rows is taller than a whole page.
    g.OnPrintSetRowHeight = [](TObject*, int ARow, int& Height) {
        if (ARow >= 1) Height = 5000;
    };
    previewA4();
    EXPECT_EQ(g.PrintNrOfPages(), 4);  // the header row's page, then one page per tall row
}

TEST_F(Printing, NewPageEventBreaksAndCancelStopsAfterThePage)
{
    fill(2, 21);
    g.OnPrintNewPage = [](TObject*, int ARow, bool& NewPage) { NewPage = ARow == 6 || ARow == 11; };
    previewA4();
    EXPECT_EQ(g.PrintNrOfPages(), 3);
    int pages = 0;
    g.OnPrintNewPage = nullptr;
    fill(2, 400);
    g.OnPrintCancel = [&](TObject*, int PageNr, bool& Cancel) {
        pages = PageNr;
        Cancel = PageNr == 2;
    };
    g.PrintSettings().SetPageNr(ppBottomRight);
    g.Print();
    EXPECT_EQ(pdfPageCount(pdf()), 2);
    EXPECT_EQ(pages, 2);
}

// The second data row's height is searched for the largest that still shares the first page: a row that ends
// exactly at the page body's bottom fits there, and no height makes the layout go round without end (a pass
// that asks for more than a hundred page breaks is stopped).
TEST_F(Printing, ARowEndingExactlyAtThePageBodysBottomFitsAndTheLayoutEnds)
{
    fill(1, 3);
    int second = 100, asked = 0;
    g.OnPrintSetRowHeight = [&](TObject*, int ARow, int& Height) { Height = ARow == 2 ? second : 100; };
    g.OnPrintNewPage = [&](TObject*, int, bool&) {
        if (++asked > 100) throw std::runtime_error("the layout does not end");
    };
    const auto pages = [&](int h) {
        second = h;
        asked = 0;
        try {
            previewA4();
        } catch (const std::runtime_error&) {
            return -1;
        }
        return g.PrintNrOfPages();
    };
    int lo = 100, hi = 4000;  // one page at lo, two at hi
    ASSERT_EQ(pages(lo), 1);
    ASSERT_EQ(pages(hi), 2);
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (pages(mid) == 1 ? lo : hi) = mid;
    }
    for (int h = lo - 2; h <= lo + 2; ++h) EXPECT_EQ(pages(h), h <= lo ? 1 : 2) << "height " << h << " of " << lo;
}

// Rows whose cells are all merged across rows take the height of the last cell measured, not none.
TEST_F(Printing, ARowOfCellsAllMergedAcrossRowsKeepsALinesHeight)
{
    fill(2, 5);
    g.MergeCells(0, 1, 2, 2);
    std::map<int, int> heights;
    g.OnPrintSetRowHeight = [&](TObject*, int ARow, int& Height) { heights[ARow] = Height; };
    previewA4();
    ASSERT_TRUE(heights.count(1) && heights.count(2) && heights.count(3));
    EXPECT_GT(heights[3], 0);
    EXPECT_EQ(heights[1], heights[3]);
    EXPECT_EQ(heights[2], heights[3]);
}

// OnPrintNewPage is asked after every row, also the rows a print of selected rows skips.
TEST_F(Printing, EveryRowSkippedBySelectedRowsIsOfferedAPageBreak)
{
    fill(2, 10);
    g.SetSelection(TGridRect{0, 2, 1, 3});
    std::set<int> asked;
    g.OnPrintNewPage = [&](TObject*, int ARow, bool&) { asked.insert(ARow); };
    TBitmap bmp;
    bmp.SetSize(2100, 2970);
    bmp.Canvas().SetPixelsPerInch(254);
    g.PrintPreviewSelectedRows(bmp.Canvas(), TRect{0, 0, 2100, 2970});
    EXPECT_EQ(asked, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // A break asked for on a skipped row starts the next printed row on a new page.
    g.MouseActions().SetDisjunctRowSelect(true);
    g.SetRowSelect(2, true);
    g.SetRowSelect(6, true);
    g.OnPrintNewPage = [&](TObject*, int ARow, bool& NewPage) { NewPage = ARow == 5; };
    g.PrintPreviewSelectedRows(bmp.Canvas(), TRect{0, 0, 2100, 2970});
    EXPECT_EQ(g.PrintNrOfPages(), 2);
    g.MouseActions().SetDisjunctRowSelect(false);
}

TEST(PrintPageNumbers, TextsOfThePageNumber)
{
    struct Case {
        int page, inStrip, strip;
        bool more;
        const char* sep;
        int total, off, maxOff;
        const char* expected;
    } cases[] = {
        {3, 3, 1, false, "/", 3, 0, 0, "3/3"},
        {3, 3, 1, false, "", 3, 0, 0, "3"},
        {1, 1, 1, false, "/", 1, 0, 0, "1"},
        {2, 2, 1, false, " of ", 5, 10, 10, "12 of 15"},
        {5, 2, 3, true, "/", 9, 0, 0, "2-3"},
        // A job printed without a count knows no total.
        {2, 2, 1, false, "/", INT_MAX, 0, 0, "2"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(TGridPrinter::PageNumberText(k.page, k.inStrip, k.strip, k.more, k.sep, k.total, k.off, k.maxOff),
                  QString::fromLatin1(k.expected));
    EXPECT_EQ(TGridPrinter::MapFontHeight(10, 1.0), -35);
    EXPECT_EQ(TGridPrinter::MapFontHeight(10, 0.5), -17);
    // And back: the point size of a height in 0.1 mm, truncated.
    EXPECT_EQ(TGridPrinter::MapFontSize(35), 9);
    EXPECT_EQ(TGridPrinter::MapFontSize(254), 72);
    EXPECT_EQ(TGridPrinter::MapFontSize(-35), -9);
    EXPECT_EQ(TGridPrinter::MapFontSize(3), 0);
}

// --- PDF files read back by poppler -------------------------------------------------------------------------

TEST_F(Printing, PdfPagesHoldEveryRowOnceInOrderWithRepeatedHeaderTitleAndPageNumbers)
{
    fill(3, 151);
    g.PrintSettings().SetRepeatFixedRows(true);
    g.PrintSettings().SetTitle(ppTopCenter);
    g.PrintSettings().SetTitleText("Slave list");
    g.PrintSettings().SetPageNr(ppBottomRight);
    g.PrintSettings().SetPageNumSep("/");
    g.PrintSettings().SetPagePrefix("Page");
    g.Print();

    ASSERT_TRUE(QFileInfo::exists(pdf()));
    keepForLooking(pdf(), "print_rows.pdf");
    const int n = g.PrintNrOfPages();
    ASSERT_GT(n, 2);
    EXPECT_EQ(pdfPageCount(pdf()), n);
    const QStringList size = pdfPageSize(pdf()).split(" x ");
    ASSERT_EQ(size.size(), 2);
    EXPECT_NEAR(size[0].toDouble(), 595.3, 1.0);  // A4 portrait in points
    EXPECT_NEAR(size[1].toDouble(), 841.9, 1.0);
    const QStringList pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), n);
    int next = 1;
    for (int p = 0; p < n; ++p) {
        SCOPED_TRACE(p + 1);
        const QStringList w = words(pages[p]);
        EXPECT_TRUE(pages[p].contains("Slave list"));
        EXPECT_EQ(w.count("Head0"), 1);  // the fixed row once on every page, the first one included
        EXPECT_TRUE(w.contains("Head2"));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1/%2").arg(p + 1).arg(n)));
        // The rows of this page follow the last one of the page before.
        const QStringList rows = w.filter(QRegularExpression("^R\\d{3}C0$"));
        ASSERT_FALSE(rows.isEmpty());
        for (const QString& r : rows) EXPECT_EQ(r, QStringLiteral("R%1C0").arg(next++, 3, 10, QChar('0')));
        // The title stands above the header row, the page number below the last row.
        EXPECT_LT(pages[p].indexOf("Slave list"), pages[p].indexOf("Head0"));
        EXPECT_GT(pages[p].indexOf(QStringLiteral("Page %1").arg(p + 1)), pages[p].indexOf(rows.last()));
    }
    EXPECT_EQ(next, 151);
}

TEST_F(Printing, DateTitleLinesAndThePageNumberHook)
{
    fill(2, 4);
    g.PrintSettings().SetHeaderSize(100);
    g.PrintSettings().SetLeftSize(100);
    g.PrintSettings().SetDate(ppTopRight);
    g.PrintSettings().SetDateFormat("yyyy-mm-dd");
    g.PrintSettings().SetTitle(ppTopLeft);
    TStringList lines;
    lines.Add("First title line");
    lines.Add("Second title line");
    g.PrintSettings().SetTitleLines(lines);
    g.PrintSettings().SetPageNr(ppBottomCenter);
    QList<QPair<int, int>> asked;
    g.OnPrintGetPageNum = [&](TObject*, int PageNum, int PageColNum, QString& Text) {
        asked << qMakePair(PageNum, PageColNum);
        Text = QStringLiteral("Sheet %1").arg(PageNum);
    };
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    g.Print();
    const QStringList pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 1);
    const QString& p = pages[0];
    EXPECT_TRUE(p.contains(today)) << p.toStdString();
    EXPECT_TRUE(p.contains("First title line"));
    EXPECT_TRUE(p.contains("Second title line"));
    EXPECT_LT(p.indexOf("First title line"), p.indexOf("Second title line"));
    EXPECT_LT(p.indexOf("Second title line"), p.indexOf("Head0"));
    EXPECT_TRUE(p.contains("Sheet 1"));
    EXPECT_EQ(asked, (QList<QPair<int, int>>{{1, 1}}));
}

TEST_F(Printing, DrawingTheFirstPageOnACanvas)
{
    fill(3, 300);
    TBitmap bmp;
    bmp.SetSize(413, 585);
    bmp.Canvas().SetPixelsPerInch(50);
    int pagesStarted = 0;
    g.OnPrintPage = [&](TObject*, TCanvas*, int, int, int) { ++pagesStarted; };
    g.PrintDraw(bmp.Canvas(), TRect{0, 0, 413, 585});
    EXPECT_EQ(pagesStarted, 1);
    EXPECT_EQ(g.PrintNrOfPages(), 1);
    int dark = 0;
    for (int y = 0; y < 585; ++y) dark += qGray(bmp.Image().pixel(200, y)) < 128;
    EXPECT_GT(dark, 40);  // the table's lines and texts run down the middle of the page
}

TEST_F(Printing, LandscapePdfAndWideTablesInStripsOrFitted)
{
    fill(24, 6);
    g.PrintSettings().SetPageNr(ppBottomCenter);
    g.Print();
    keepForLooking(pdf(), "print_strips.pdf");
    QStringList pages = pdfPages(pdf());
    ASSERT_GE(pages.size(), 2);
    // Strips: the first page holds the first columns only, the second page the next ones, numbered 1-1, 1-2.
    EXPECT_TRUE(words(pages[0]).contains("R001C0"));
    EXPECT_FALSE(words(pages[0]).contains("R001C23"));
    EXPECT_TRUE(words(pages.last()).contains("R001C23"));
    EXPECT_TRUE(words(pages[0]).contains("1-1"));
    EXPECT_TRUE(words(pages[1]).contains("1-2"));

    g.PrintSettings().SetFitToPage(fpShrink);
    g.PrintSettings().SetOrientation(poLandscape);
    g.Print();
    keepForLooking(pdf(), "print_fitted_landscape.pdf");
    EXPECT_EQ(pdfPageCount(pdf()), 1);
    const QStringList size = pdfPageSize(pdf()).split(" x ");
    ASSERT_EQ(size.size(), 2);
    EXPECT_NEAR(size[0].toDouble(), 841.9, 1.0);  // A4 landscape in points
    EXPECT_NEAR(size[1].toDouble(), 595.3, 1.0);
    pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(words(pages[0]).contains("R005C0"));
    EXPECT_TRUE(words(pages[0]).contains("R005C23"));
}

TEST_F(Printing, RepeatedFixedColumnsOnEveryStrip)
{
    fill(20, 4);
    g.SetFixedCols(1);
    for (int r = 1; r < 4; ++r) g.SetCells(0, r, QStringLiteral("Key%1").arg(r));
    g.PrintSettings().SetRepeatFixedCols(true);
    g.Print();
    const QStringList pages = pdfPages(pdf());
    ASSERT_GE(pages.size(), 2);
    for (const QString& p : pages) EXPECT_TRUE(words(p).contains("Key3")) << p.toStdString();
    EXPECT_TRUE(words(pages.last()).contains("R003C19"));
}

TEST_F(Printing, ColumnsBeyondTheFiveHundredAndTwelfthPrint)
{
    fill(600, 3);
    g.PrintRect(TGridRect{560, 0, 599, 2});
    const QStringList w = words(pdfPages(pdf()).join(' '));
    EXPECT_TRUE(w.contains("R001C560"));
    EXPECT_TRUE(w.contains("R002C599"));
    EXPECT_GT(g.PrintColWidth(599), 0);
}

TEST_F(Printing, HiddenMergedMultiLineAndHtmlCells)
{
    fill(4, 6);
    g.SetCells(1, 2, "line one\r\nline two");
    g.SetMultilineCells(true);
    g.SetEnableHTML(true);
    g.SetCells(2, 3, "<b>Bold</b> and <i>plain</i>");
    g.SetCells(0, 4, "Merged across");
    g.MergeCells(0, 4, 2, 1);
    g.SetCells(3, 1, "HiddenColumnText");
    g.SetCells(0, 5, "HiddenRowText");
    g.HideColumn(3);
    g.HideRow(5);
    g.Print();
    keepForLooking(pdf(), "print_cells.pdf");
    const QStringList pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 1);
    const QString& p = pages[0];
    EXPECT_TRUE(p.contains("line one"));
    EXPECT_TRUE(p.contains("line two"));
    EXPECT_LT(p.indexOf("line one"), p.indexOf("line two"));
    EXPECT_TRUE(p.contains("Bold and plain")) << p.toStdString();
    EXPECT_FALSE(p.contains("<b>"));
    EXPECT_EQ(p.count("Merged across"), 1);
    EXPECT_FALSE(p.contains("HiddenColumnText"));
    EXPECT_FALSE(p.contains("HiddenRowText"));
}

TEST_F(Printing, SelectedRowsOnlyAndTheSelectionRectangle)
{
    fill(3, 12);
    g.MouseActions().SetDisjunctRowSelect(true);
    g.SetRowSelect(3, true);
    g.SetRowSelect(7, true);
    g.PrintSettings().SetFixedCellsAlways(true);
    g.PrintSelectedRows();
    QStringList w = words(pdfPages(pdf()).join(' '));
    EXPECT_TRUE(w.contains("Head0"));
    EXPECT_TRUE(w.contains("R003C0"));
    EXPECT_TRUE(w.contains("R007C2"));
    EXPECT_FALSE(w.contains("R004C0"));
    EXPECT_FALSE(w.contains("R001C0"));

    g.MouseActions().SetDisjunctRowSelect(false);
    // A range reaching past the grid prints the cells the grid has.
    g.PrintRect(TGridRect{2, 10, 50, 500});
    w = words(pdfPages(pdf()).join(' '));
    EXPECT_TRUE(w.contains("R011C2"));
    EXPECT_FALSE(w.contains("R009C2"));
    g.PrintRect(TGridRect{1, 5, 2, 9});
    w = words(pdfPages(pdf()).join(' '));
    EXPECT_TRUE(w.contains("R005C1"));
    EXPECT_TRUE(w.contains("R009C2"));
    EXPECT_FALSE(w.contains("R005C0"));
    EXPECT_FALSE(w.contains("R010C1"));
}

// The entry points that print a part of the grid: which cells land in the PDF.
struct SelectionCase {
    const char* name;
    std::function<void(TZurIrovodUdav&)> setup, print;
    std::vector<const char*> printed, left;
};

TEST_F(Printing, SelectionEntryPointsPrintOnlyTheChosenCells)
{
    const SelectionCase cases[] = {
        {"selection rectangle, fixed rows repeated",
         [](TZurIrovodUdav& G) {
             G.PrintSettings().SetRepeatFixedRows(true);
             G.SetSelection(TGridRect{2, 5, 3, 9});
         },
         [](TZurIrovodUdav& G) { G.PrintSelection(); },
         {"R005C2", "R009C3", "R007C2", "Head2", "Head3"},
         {"R005C1", "R004C2", "R010C3", "Head1", "R005C0"}},
        {"selected columns (disjunct), the rows of the selection",
         [](TZurIrovodUdav& G) {
             G.SetSelection(TGridRect{1, 1, 1, 11});
             G.PrintSettings().SetFixedCellsAlways(true);
             G.MouseActions().SetDisjunctColSelect(true);
             G.SetColSelect(1, true);
             G.SetColSelect(3, true);
         },
         [](TZurIrovodUdav& G) { G.PrintSelectedCols(); },
         {"R001C1", "R011C3", "Head1", "Head3"},
         {"R001C0", "R011C2", "Head0", "Head2"}},
        {"selected rows of a plain selection take its columns too",
         [](TZurIrovodUdav& G) { G.SetSelection(TGridRect{1, 4, 2, 6}); },
         [](TZurIrovodUdav& G) { G.PrintSelectedRows(); },
         {"R004C1", "R006C2", "R005C1"},
         {"R004C0", "R004C3", "R003C1", "R007C2", "Head1"}},
        {"selected rows with the fixed cells always",
         [](TZurIrovodUdav& G) {
             G.SetSelection(TGridRect{1, 4, 2, 6});
             G.PrintSettings().SetFixedCellsAlways(true);
         },
         [](TZurIrovodUdav& G) { G.PrintSelectedRows(); },
         {"R004C1", "R006C2", "Head1", "Head2"},
         {"R004C0", "R003C1", "R007C2", "Head0"}},
    };
    for (const SelectionCase& k : cases) {
        SCOPED_TRACE(k.name);
        TZurIrovodUdav grid;
        grid.PrintSettings().SetTitle(ppNone);
        grid.SetColCount(4);
        grid.SetRowCount(12);
        grid.SetFixedCols(0);
        for (int c = 0; c < 4; ++c) {
            grid.SetCells(c, 0, QStringLiteral("Head%1").arg(c));
            for (int r = 1; r < 12; ++r) grid.SetCells(c, r, QStringLiteral("R%1C%2").arg(r, 3, 10, QChar('0')).arg(c));
        }
        k.setup(grid);
        QFile::remove(pdf());
        k.print(grid);
        const QStringList w = words(pdfPages(pdf()).join(' '));
        ASSERT_FALSE(w.isEmpty());
        for (const char* t : k.printed) EXPECT_TRUE(w.contains(t)) << t;
        for (const char* t : k.left) EXPECT_FALSE(w.contains(t)) << t;
    }
}

double inkMismatch(const QImage& a, const QImage& b);

// Every print entry point and its preview twin: the preview counts the pages the PDF has, and its pages look
// like the PDF's.
struct TwinCase {
    const char* name;
    std::function<void(TZurIrovodUdav&)> print;
    std::function<void(TZurIrovodUdav&, TCanvas&, const TRect&)> preview;
};

TEST_F(Printing, EachPreviewEntryPointShowsThePagesItsPrintTwinPrints)
{
    fill(4, 400);
    g.PrintSettings().SetPageNr(ppBottomRight);
    g.PrintSettings().SetPageNumSep("/");
    g.PrintSettings().SetRepeatFixedRows(true);
    g.PrintSettings().SetFixedCellsAlways(true);
    // The print runs first and leaves the selection its preview twin reads.
    const TwinCase cases[] = {
        {"whole grid", [](TZurIrovodUdav& G) { G.Print(); },
         [](TZurIrovodUdav& G, TCanvas& C, const TRect& R) { G.PrintPreview(C, R); }},
        {"rectangle", [](TZurIrovodUdav& G) { G.PrintRect(TGridRect{1, 100, 3, 399}); },
         [](TZurIrovodUdav& G, TCanvas& C, const TRect& R) { G.PrintPreviewRect(C, R, TGridRect{1, 100, 3, 399}); }},
        {"selection", [](TZurIrovodUdav& G) {
             G.SetSelection(TGridRect{1, 20, 2, 260});
             G.PrintSelection();
         },
         [](TZurIrovodUdav& G, TCanvas& C, const TRect& R) { G.PrintPreviewSelection(C, R); }},
        {"selected rows", [](TZurIrovodUdav& G) {
             G.MouseActions().SetDisjunctRowSelect(true);
             for (int r = 30; r < 300; r += 2) G.SetRowSelect(r, true);
             G.PrintSelectedRows();
         },
         [](TZurIrovodUdav& G, TCanvas& C, const TRect& R) { G.PrintPreviewSelectedRows(C, R); }},
        {"selected columns", [](TZurIrovodUdav& G) {
             G.MouseActions().SetDisjunctRowSelect(false);
             G.SetSelection(TGridRect{2, 50, 3, 300});
             G.PrintSelectedCols();
         },
         [](TZurIrovodUdav& G, TCanvas& C, const TRect& R) { G.PrintPreviewSelectedCols(C, R); }},
    };
    int i = 0;
    for (const TwinCase& k : cases) {
        SCOPED_TRACE(k.name);
        QFile::remove(pdf());
        k.print(g);
        const int n = pdfPageCount(pdf());
        ASSERT_GT(n, 1);
        EXPECT_EQ(g.PrintNrOfPages(), n);
        const QString prefix = dir.filePath(QStringLiteral("twin%1").arg(++i));
        runTool("pdftoppm", {"-r", "50", "-gray", "-png", "-f", "2", "-l", "2", pdf(), prefix});
        // pdftoppm pads the page number to the width of the last one.
        const QImage fromPdf(prefix + QStringLiteral("-%1.png").arg(2, int(QString::number(n).size()), 10, QChar('0')));
        ASSERT_FALSE(fromPdf.isNull());
        TBitmap bmp;
        bmp.SetSize(fromPdf.width(), fromPdf.height());
        bmp.Canvas().SetPixelsPerInch(50);
        g.SetPreviewPage(2);
        k.preview(g, bmp.Canvas(), TRect{0, 0, fromPdf.width(), fromPdf.height()});
        EXPECT_EQ(g.PrintNrOfPages(), n);
        EXPECT_LT(inkMismatch(bmp.Image(), fromPdf), 0.1);
    }
}

// A start event that cancels the job leaves the pages it chose in the grid's page range.
TEST_F(Printing, AStartEventThatCancelsLeavesItsPagesInTheGrid)
{
    fill(2, 300);
    g.OnPrintStart = [](TObject*, int, int& FromPage, int& ToPage) {
        FromPage = 3;
        ToPage = 0;
    };
    g.Print();
    EXPECT_FALSE(QFileInfo::exists(pdf()));
    EXPECT_EQ(g.PreviewPage(), 3);
    EXPECT_EQ(g.PrintPageTo(), 0);
}

// The end of a preview is told while the preview still runs; a print job that fails tells no end and no
// failure (the error itself goes to the caller).
class NotedGrid : public TZurIrovodUdav {
public:
    void ExportNotification(TGridExportState s, int) override
    {
        if (s != esExportNewRow && s != esExportSelRow) notes.push_back({s, IsPrintPreview()});
    }
    std::vector<std::pair<TGridExportState, bool>> notes;
};

TEST_F(Printing, APreviewEndsWhileStillAPreviewAndAFailedJobTellsNoEnd)
{
    NotedGrid n;
    n.PrintSettings().SetTitle(ppNone);
    n.SetColCount(2);
    n.SetRowCount(300);
    for (int r = 0; r < 300; ++r) n.SetCells(0, r, QString::number(r));
    TBitmap bmp;
    bmp.SetSize(420, 594);
    bmp.Canvas().SetPixelsPerInch(51);
    n.PrintPreview(bmp.Canvas(), TRect{0, 0, 420, 594});
    using Note = std::pair<TGridExportState, bool>;
    EXPECT_EQ(n.notes, (std::vector<Note>{{esExportStart, false}, {esExportDone, true}}));
    EXPECT_FALSE(n.IsPrintPreview());
    n.notes.clear();
    n.OnPrintPage = [](TObject*, TCanvas*, int PageNr, int, int) {
        if (PageNr == 2) throw std::runtime_error("paper jam");
    };
    EXPECT_THROW(n.Print(), std::runtime_error);
    EXPECT_EQ(n.notes, (std::vector<Note>{{esExportStart, false}}));
}

// With NoAutoSize and word wrap a word longer than its column goes on over the next lines on paper, as it was
// measured; it is not cut at the cell's edge.
TEST_F(Printing, AWordLongerThanItsColumnWrapsOnPaperAsItWasMeasured)
{
    fill(1, 1, 0);
    g.SetCells(0, 0, QStringLiteral("Averyveryverylongwordwithoutanybreakatall"));
    g.SetColWidths(0, 60);
    g.SetWordWrap(true);
    g.PrintSettings().SetNoAutoSize(true);
    g.PrintSettings().SetBorders(pbNoborder);
    TBitmap bmp;
    bmp.SetSize(2100, 2970);
    bmp.Canvas().Brush().SetColor(clWhite);
    bmp.Canvas().FillRect(TRect{0, 0, 2100, 2970});
    bmp.Canvas().SetPixelsPerInch(254);
    g.SetPreviewPage(1);
    g.PrintPreview(bmp.Canvas(), TRect{0, 0, 2100, 2970});
    const QImage img = bmp.Image();
    const int x0 = g.PrintColOffset(0), x1 = x0 + g.PrintColWidth(0);
    ASSERT_GT(x1, x0);
    // Lines of text: bands of rows with ink in the column, blank rows between them.
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < 1500; ++y) {
        bool ink = false;
        for (int x = x0; x < x1 && !ink; ++x) ink = qGray(img.pixel(x, y)) < 128;
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    EXPECT_GE(bands, 2) << "the long word goes on over more than one line";
}

// Lines of a cell taller than its row keep their vertical alignment: bottom-aligned the last line shows, top-
// aligned the first.
TEST_F(Printing, LinesTallerThanTheirRowShowTheEndTheyAreAlignedTo)
{
    fill(1, 1, 0);
    g.SetMultilineCells(true);
    g.SetCells(0, 0, QStringLiteral("W\r\nWW\r\nWWWWWWWWWWWW"));
    g.PrintSettings().SetBorders(pbNoborder);
    g.OnPrintSetRowHeight = [](TObject*, int, int& Height) { Height = 50; };
    const auto inkWidth = [&](TVAlignment va) {
        g.SetVAlignment(va);
        TBitmap bmp;
        bmp.SetSize(2100, 2970);
        bmp.Canvas().Brush().SetColor(clWhite);
        bmp.Canvas().FillRect(TRect{0, 0, 2100, 2970});
        bmp.Canvas().SetPixelsPerInch(254);
        g.SetPreviewPage(1);
        g.PrintPreview(bmp.Canvas(), TRect{0, 0, 2100, 2970});
        const QImage img = bmp.Image();
        int x0 = INT_MAX, x1 = -1;
        for (int y = 0; y < 1500; ++y)
            for (int x = 0; x < 2100; ++x)
                if (qGray(img.pixel(x, y)) < 128) x0 = std::min(x0, x), x1 = std::max(x1, x);
        return x1 - x0;
    };
    const int bottom = inkWidth(vtaBottom);
    const int column = g.PrintColWidth(0);
    ASSERT_GT(column, 0);
    EXPECT_GT(bottom, column / 2) << "the last, long line";
    EXPECT_LT(inkWidth(vtaTop), column / 4) << "the first, short line";
    g.SetVAlignment(vtaTop);
}

TEST_F(Printing, StartEventChoosesPagesAndAnEmptyRangePrintsNothing)
{
    fill(2, 300);
    g.PrintSettings().SetPageNr(ppBottomLeft);
    g.PrintSettings().SetPageNumSep("/");
    g.OnPrintStart = [](TObject*, int, int& From, int& To) {
        From = 2;
        To = 3;
    };
    g.Print();
    const int n = g.PrintNrOfPages();
    EXPECT_EQ(n, 3);
    const QStringList pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QRegularExpression("\\b2/\\d+\\b")));
    EXPECT_TRUE(pages[1].contains(QRegularExpression("\\b3/\\d+\\b")));

    QFile::remove(pdf());
    g.OnPrintStart = [](TObject*, int, int&, int& To) { To = 0; };
    g.Print();
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(Printing, FastPrintGivesNoMadeUpTotal)
{
    fill(2, 300);
    g.PrintSettings().SetPageNr(ppBottomRight);
    g.PrintSettings().SetPageNumSep("/");
    g.SetFastPrint(true);
    g.Print();
    const QString all = pdfPages(pdf()).join('\n');
    EXPECT_FALSE(all.contains("2147483647"));
    EXPECT_TRUE(all.contains(QRegularExpression("\\b2\\b")));
    // No count pass, yet every page of the job prints.
    EXPECT_GE(pdfPageCount(pdf()), 4);
    EXPECT_TRUE(all.contains("R299C1")) << "the last row is on the last page";
}

TEST_F(Printing, GraphicsAndProgressBarsWithTextThatIsNoNumberPrint)
{
    fill(3, 5);
    g.PrintSettings().SetPrintGraphics(true);
    g.SetCells(1, 1, "40");
    g.CreateCellGraphic(1, 1)->SetCellType(ctProgress);
    g.SetCells(1, 2, "not a number");
    g.CreateCellGraphic(1, 2)->SetCellType(ctProgress);
    g.AddCheckBox(2, 3, true, false);
    g.Print();
    keepForLooking(pdf(), "print_graphics.pdf");
    EXPECT_EQ(pdfPageCount(pdf()), 1);
    EXPECT_TRUE(words(pdfPages(pdf()).join(' ')).contains("40%"));
}

TEST_F(Printing, APictureInACellIsAnImageOfThePdf)
{
    fill(3, 4);
    g.PrintSettings().SetPrintGraphics(true);
    TBitmap pic;
    pic.SetSize(24, 16);
    pic.Canvas().Brush().SetColor(clRed);
    pic.Canvas().FillRect(TRect{0, 0, 24, 16});
    g.CreateCellGraphic(1, 2)->SetBitmap(&pic, false, haLeft, vaTop);
    g.Print();
    keepForLooking(pdf(), "print_picture.pdf");
    const QStringList images = runTool("pdfimages", {"-list", pdf()}).split('\n', Qt::SkipEmptyParts);
    // A heading of two lines, then one line per image.
    ASSERT_EQ(images.size(), 3) << images.join('\n').toStdString();
    EXPECT_TRUE(images[2].contains(" 24 ")) << images[2].toStdString();
    EXPECT_TRUE(words(pdfPages(pdf()).join(' ')).contains("R002C1"));
}

// --- Graphics drawn by the on-screen painters -------------------------------------------------------------

// A page rendered at 72 dpi (one pixel a point) or at Dpi, and its words with their boxes in the image's
// pixels, to find where things print.
struct PrintedPage {
    QImage image;
    std::vector<std::pair<QString, QRectF>> words;

    PrintedPage(const QString& pdf, const QString& prefix, int Dpi = 72)
    {
        runTool("pdftoppm", {"-r", QString::number(Dpi), "-png", "-singlefile", pdf, prefix});
        image = QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
        static const QRegularExpression word(
            R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
        const QString html = runTool("pdftotext", {"-bbox", pdf, "-"});
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const double k = Dpi / 72.0;
            words.emplace_back(m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * k,
                                                     QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) * k));
        }
    }
    QRectF box(const QString& text) const
    {
        for (const auto& [t, r] : words)
            if (t == text) return r;
        return {};
    }
    // The box around the pixels near colour C (empty when there are none), and their number.
    QRect inkOf(QRgb c, QRect within = {}, int* count = nullptr) const
    {
        QRect r;
        int n = 0;
        if (within.isNull()) within = image.rect();
        within &= image.rect();
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (std::abs(qRed(p) - qRed(c)) < 40 && std::abs(qGreen(p) - qGreen(c)) < 40 &&
                    std::abs(qBlue(p) - qBlue(c)) < 40)
                    r |= QRect(x, y, 1, 1), ++n;
            }
        if (count) *count = n;
        return r;
    }
};

TColor tcolor(QRgb c) { return static_cast<TColor>(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16); }

void fillBitmap(TBitmap& b, int w, int h, QRgb c)
{
    b.SetSize(w, h);
    b.Canvas().Brush().SetColor(tcolor(c));
    b.Canvas().FillRect(TRect{0, 0, w, h});
}

// An interfaced cell object that fills what it is given, of the size it reports (0: the cell's).
class FilledObject : public TObject, public ICellGraphic {
public:
    FilledObject(QRgb c, int w, int h) : colour(c), width(w), height(h) {}
    void Draw(TCanvas& C, const TRect& R, TZurIrovodUdav*, int, int, bool Printing) override
    {
        printing = Printing;
        C.Brush().SetColor(tcolor(colour));
        C.FillRect(R);
    }
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    QRgb colour;
    int width, height;
    bool printing = false;
};

constexpr QRgb Red = qRgb(0xE0, 0x10, 0x10), Green = qRgb(0x10, 0xC0, 0x10), Blue = qRgb(0x10, 0x10, 0xE0);
constexpr QRgb Orange = qRgb(0xF0, 0x90, 0x00), Violet = qRgb(0x90, 0x10, 0xC0), Black = qRgb(0, 0, 0);

// Three 16-pixel images in the grid's image list: red, green and blue.
void addColourImages(TZurIrovodUdav& G)
{
    G.GridImages().SetSize(16, 16);
    for (QRgb c : {Red, Green, Blue}) {
        TBitmap b;
        fillBitmap(b, 16, 16, c);
        G.GridImages().Add(b);
    }
}

FilledObject sizedObject(Violet, 30, 12), cellSizedObject(Orange, 0, 0);

// The graphic kinds the grid paints on screen, each set up in cell (1, row).
struct GraphicKindCase {
    const char* name;
    std::function<void(TZurIrovodUdav&, int row, const QString& dir)> setup;
    QRgb colour;  // the ink the graphic prints in (Black: texts and lines of its own)
    QSizeF size;  // its printed size in points; empty: it fills the cell
    bool printsCellText = true;
};

std::vector<GraphicKindCase> graphicKindCases()
{
    // Images: 0 red, 1 green, 2 blue, each 16 x 16 screen pixels (12 x 12 points).
    static TIcon icon;
    static TFilePicture file;
    static TStringList items;
    return {
        {"icon", [](TZurIrovodUdav& G, int row, const QString&) {
             // See-through in its top-left corner only.
             fillBitmap(icon, 16, 16, Orange);
             icon.Canvas().Brush().SetColor(0xFF00FF);
             icon.Canvas().FillRect(TRect{0, 0, 4, 4});
             icon.SetTransparentColor(0xFF00FF);
             G.CreateCellGraphic(1, row)->SetIcon(&icon, haLeft, vaTop);
         }, Orange, {12, 12}},
        {"image list", [](TZurIrovodUdav& G, int row, const QString&) { G.CreateCellGraphic(1, row)->SetImageIdx(1, haLeft, vaTop); },
         Green, {12, 12}},
        {"data image", [](TZurIrovodUdav& G, int row, const QString&) {
             G.SetCells(1, row, "2");
             G.CreateCellGraphic(1, row)->SetDataImage(1, haLeft, vaTop);  // the cell's 2 names the image
         }, Blue, {12, 12}, false},
        {"images side by side", [](TZurIrovodUdav& G, int row, const QString&) {
             TCellGraphic& g = *G.CreateCellGraphic(1, row);
             g.SetMultiImage(1, row, 0, haLeft, vaTop, nullptr);
             g.CellBitmapAs<TIntList>()->Add(0);
             g.CellBitmapAs<TIntList>()->Add(0);
         }, Red, {24, 12}},
        {"file picture", [](TZurIrovodUdav& G, int row, const QString& dir) {
             QImage img(20, 10, QImage::Format_RGB32);
             img.fill(Violet);
             const QString name = dir + "/picture.png";
             ASSERT_TRUE(img.save(name));
             file.SetFilename(name);
             G.CreateCellGraphic(1, row)->SetFilePicture(&file, false, noStretch, 0, haLeft, vaTop);
         }, Violet, {15, 7.5}},
        {"progress pie", [](TZurIrovodUdav& G, int row, const QString&) {
             TCellGraphic& g = *G.CreateCellGraphic(1, row);
             g.SetCellType(ctProgressPie);
             g.SetCellBitmap(tcolor(Green));
             g.SetCellAngle(100);
         }, Green, {13.5, 13.5}},
        {"interface of its own size", [](TZurIrovodUdav& G, int row, const QString&) {
             G.CreateCellGraphic(1, row)->SetInterfacedCell(&sizedObject);
         }, Violet, {22.5, 9}},
        {"interface of the cell's size", [](TZurIrovodUdav& G, int row, const QString&) {
             G.CreateCellGraphic(1, row)->SetInterfacedCell(&cellSizedObject);
         }, Orange, {}},
        {"radio group", [](TZurIrovodUdav& G, int row, const QString&) {
             items.Clear();
             for (const char* t : {"Auto", "Manual", "Off"}) items.Add(t);
             G.AddRadio(1, row, 1, 1, &items);
             G.SetCells(1, 0, "Head1 with room for the items");  // a radio group does not widen its column
         }, Black, {}, false},
    };
}

class PrintingGraphics : public Printing {
protected:
    void SetUp() override
    {
        Printing::SetUp();
        g.PrintSettings().SetPrintGraphics(true);
        addColourImages(g);
    }
};

TEST_F(PrintingGraphics, EveryKindPrintsInItsCellAtItsScreenSize)
{
    for (const GraphicKindCase& k : graphicKindCases()) {
        SCOPED_TRACE(k.name);
        fill(3, 5);
        g.RemoveCellGraphic(1, 2);
        k.setup(g, 2, dir.path());
        g.Print();
        const PrintedPage page(pdf(), dir.filePath("kind"));
        ASSERT_FALSE(page.image.isNull());
        // The cell lies between its neighbours' texts.
        const QRectF cell(QPointF(page.box("R002C0").right(), page.box("R001C1").bottom()),
                          QPointF(page.box("R002C2").left(), page.box("R003C1").top()));
        ASSERT_FALSE(cell.isEmpty()) << page.words.size();
        if (k.colour == Black) {
            // Three items with their buttons: far more ink than the one short cell text it replaces.
            int n = 0;
            page.inkOf(Black, cell.toAlignedRect().adjusted(2, 2, -2, -2), &n);
            EXPECT_GT(n, 150);
        } else {
            const QRectF ink(page.inkOf(k.colour));
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_TRUE(cell.adjusted(-1, -1, 1, 1).contains(ink))
                << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height() << " cell "
                << cell.x() << "," << cell.y() << " " << cell.width() << "x" << cell.height();
            if (k.size.isEmpty()) {
                // The box between the neighbours' texts holds their margins too.
                EXPECT_GT(ink.width(), 0.65 * cell.width());
                EXPECT_GT(ink.height(), 0.65 * cell.height());
            } else {
                EXPECT_NEAR(ink.width(), k.size.width(), 1.5);
                EXPECT_NEAR(ink.height(), k.size.height(), 1.5);
            }
        }
        // The radio group draws its texts instead of the cell's, a data image shows its number.
        EXPECT_EQ(page.box(g.Cells(1, 2)).isNull(), !k.printsCellText);
    }
    // The object is told it prints.
    EXPECT_TRUE(sizedObject.printing);
}

TEST_F(PrintingGraphics, APageWithEveryKind)
{
    const std::vector<GraphicKindCase> kinds = graphicKindCases();
    fill(3, static_cast<int>(kinds.size()) + 1);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        g.SetCells(0, row, kinds[i].name);
        kinds[i].setup(g, row, dir.path());
    }
    g.Print();
    keepForLooking(pdf(), "print_graphic_kinds.pdf");
    runTool("pdftoppm", {"-r", "150", "-png", "-singlefile", "-x", "0", "-y", "0", "-W", "1240", "-H", "900", pdf(),
                         QStringLiteral(CFG_SCREENS_DIR "/print_graphic_kinds")});
    const PrintedPage page(pdf(), dir.filePath("all"));
    for (const GraphicKindCase& k : kinds) {
        SCOPED_TRACE(k.name);
        if (k.colour != Black) EXPECT_FALSE(page.inkOf(k.colour).isEmpty());
    }
}

// Cells whose graphic reads a number from the cell's text, holding texts that are no number: each prints as 0
// (an empty bar, the list's first image) and the job goes on.
TEST_F(PrintingGraphics, NumberReadingGraphicsWithTextsThatAreNoNumberPrintAsZero)
{
    struct Case {
        const char* name;
        const char* text;
        bool dataImage;  // else a progress bar
        QRgb ink;        // the ink the cell prints in
        const char* word;  // the text the cell prints
    } cases[] = {
        {"data image, letters", "abc", true, Red, nullptr},
        {"data image, a fraction", "0.5", true, Red, nullptr},
        {"data image, a number", "2", true, Blue, nullptr},
        {"progress, letters", "not a number", false, 0, "0%"},
        {"progress, a number", "40", false, 0, "40%"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fill(3, 4);
        g.RemoveCellGraphic(1, 2);
        g.SetCells(1, 2, k.text);
        if (k.dataImage) g.CreateCellGraphic(1, 2)->SetDataImage(0, haLeft, vaTop);
        else g.CreateCellGraphic(1, 2)->SetCellType(ctProgress);
        QFile::remove(pdf());
        EXPECT_NO_THROW(g.Print());
        ASSERT_EQ(pdfPageCount(pdf()), 1);
        const QStringList w = words(pdfPages(pdf()).join(' '));
        EXPECT_TRUE(w.contains("R003C2"));  // the rows after the cell printed too
        if (k.word) EXPECT_TRUE(w.contains(k.word)) << w.join(' ').toStdString();
        if (k.dataImage) {
            const PrintedPage page(pdf(), dir.filePath("number"));
            EXPECT_FALSE(page.inkOf(k.ink).isEmpty());
        }
        TBitmap bmp;
        bmp.SetSize(420, 594);
        bmp.Canvas().SetPixelsPerInch(51);
        g.SetPreviewPage(1);
        EXPECT_NO_THROW(g.PrintPreview(bmp.Canvas(), TRect{0, 0, 420, 594}));
    }
}

// --- Progress bars, check boxes and gradients drawn by the screen's painters ---------------------------------

constexpr QRgb Pink = qRgb(0xFF, 0x80, 0xC0);  // the colour of the cell under test: near no grey

bool nearColour(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The box around the pixels within Area that are not near colour C.
QRect otherThan(const QImage& img, QRgb c, QRect area)
{
    QRect r;
    area &= img.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!nearColour(img.pixel(x, y), c, 24)) r |= QRect(x, y, 1, 1);
    return r;
}

// The screen's frame control on the cell's colour, drawn on its own: what a printed box must look like.
QImage frameControl(int Size, unsigned State)
{
    TBitmap b;
    fillBitmap(b, Size, Size, Pink);
    TRect r{0, 0, Size, Size};
    DrawFrameControl(b.Canvas(), r, DFC_BUTTON, State);
    return b.Image().convertToFormat(QImage::Format_RGB32);
}

// How many screen pixels of Expected differ from a picture of it drawn at Scale image pixels per screen pixel
// with its top-left corner in image pixel At (each read at its middle, where no neighbour blends in).
int differingPixels(const QImage& img, QPoint At, int Scale, const QImage& Expected)
{
    int n = 0;
    for (int y = 0; y < Expected.height(); ++y)
        for (int x = 0; x < Expected.width(); ++x)
            if (!nearColour(img.pixel(At.x() + Scale * x + Scale / 2, At.y() + Scale * y + Scale / 2),
                            Expected.pixel(x, y), 20))
                ++n;
    return n;
}

// A check box prints as the screen's frame control draws it: the sunken 3-D edge, or the flat one with the
// flat control style; checked as the grid reads the cell's state. Read at two pixels per screen pixel.
TEST_F(PrintingGraphics, CheckBoxesAndRadioButtonsPrintAsTheFrameControlDrawsThem)
{
    struct Case {
        const char* name;
        std::function<void(TZurIrovodUdav&)> add;
        TControlStyle style;
        int size;  // screen pixels
        unsigned state;
    } cases[] = {
        {"check box, unchecked", [](TZurIrovodUdav& G) { G.AddCheckBox(1, 2, false, false); }, csClassic, 15,
         DFCS_BUTTONCHECK},
        {"check box, checked", [](TZurIrovodUdav& G) { G.AddCheckBox(1, 2, true, false); }, csClassic, 15,
         DFCS_BUTTONCHECK | DFCS_CHECKED},
        {"flat check box, unchecked", [](TZurIrovodUdav& G) { G.AddCheckBox(1, 2, false, false); }, csFlat, 15,
         DFCS_BUTTONCHECK | DFCS_FLAT},
        {"flat check box, checked", [](TZurIrovodUdav& G) { G.AddCheckBox(1, 2, true, false); }, csFlat, 15,
         DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_FLAT},
        {"data check box, checked by its text", [](TZurIrovodUdav& G) { G.AddCheckBox(1, 2, true, true); }, csClassic,
         15, DFCS_BUTTONCHECK | DFCS_CHECKED},
        {"radio button, checked", [](TZurIrovodUdav& G) { G.AddRadioButton(1, 2, true); }, csClassic, 10,
         DFCS_BUTTONRADIO | DFCS_CHECKED},
    };
    // The two edges differ, so the cases tell them apart.
    const QImage sunken = frameControl(15, DFCS_BUTTONCHECK), flat = frameControl(15, DFCS_BUTTONCHECK | DFCS_FLAT);
    ASSERT_GT(differingPixels(sunken, {0, 0}, 1, flat), 20);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fill(3, 5);
        g.PrintSettings().SetBorders(pbNoborder);
        g.RemoveCellGraphic(1, 2);
        g.SetCells(1, 2, "");
        g.SetColors(1, 2, tcolor(Pink));
        g.ControlLook().SetControlStyle(k.style);
        // Centred in its cell, the whole box lies on the cell's colour.
        g.SetVAlignment(vtaCenter);
        k.add(g);
        g.Print();
        const PrintedPage page(pdf(), dir.filePath("check"), 192);
        const QRect cell = page.inkOf(Pink);
        ASSERT_FALSE(cell.isEmpty());
        const QRect box = otherThan(page.image, Pink, cell);
        ASSERT_FALSE(box.isEmpty());
        EXPECT_NEAR(box.width(), 2 * k.size, 1);
        EXPECT_NEAR(box.height(), 2 * k.size, 1);
        EXPECT_EQ(differingPixels(page.image, box.topLeft(), 2, frameControl(k.size, k.state)), 0);
    }
}

// A progress bar prints through the screen's painter: the look's border colour and margins, the value's text in
// the bar's text colours (changing where the bar ends), at the size of the cell's font, in a PDF and a preview.
// A check box in a cell without text keeps the vertical place its graphic has, in a row taller than the box.
TEST_F(PrintingGraphics, ACheckBoxInAnEmptyCellKeepsItsVerticalPlace)
{
    fill(3, 5);
    g.PrintSettings().SetBorders(pbNoborder);
    g.SetCells(1, 2, "");
    g.SetColors(1, 2, tcolor(Pink));
    g.AddCheckBox(1, 2, true, false);
    g.OnPrintSetRowHeight = [](TObject*, int ARow, int& Height) {
        if (ARow == 2) Height = 300;
    };
    for (TCellVAlign va : {vaTop, vaBottom, vaCenter}) {
        SCOPED_TRACE(static_cast<int>(va));
        g.GetCellGraphic(1, 2)->SetCellVAlign(va);
        g.Print();
        const PrintedPage page(pdf(), dir.filePath("check"), 192);
        const QRect cell = page.inkOf(Pink);
        ASSERT_FALSE(cell.isEmpty());
        const QRect box = otherThan(page.image, Pink, cell);
        ASSERT_FALSE(box.isEmpty());
        ASSERT_GT(cell.height(), 4 * box.height());
        const int above = box.top() - cell.top(), below = cell.bottom() - box.bottom();
        if (va == vaTop) EXPECT_LT(above, 6);
        if (va == vaBottom) EXPECT_LT(below, 6);
        if (va == vaCenter) EXPECT_NEAR(above, below, 6);
    }
}

TEST_F(PrintingGraphics, AProgressBarPrintsWithTheLooksBorderMarginsAndTextColours)
{
    constexpr QRgb Dark = qRgb(0x20, 0x70, 0x20), Yellow = qRgb(0xFF, 0xFF, 0x00), White = qRgb(0xFF, 0xFF, 0xFF);
    struct Case {
        const char* name;
        int marginX, marginY;
        const char* value;
        const char* shown;  // the bar's text, as the screen shows it
        bool ownTextColours;
        std::vector<QRgb> textInks;  // the colours the text shows in
    } cases[] = {
        {"own text colours, small margins", 2, 2, "55", "55%", true, {Yellow, Blue}},
        {"own text colours, wide margins", 6, 4, "55", "55%", true, {Yellow, Blue}},
        // Without colours of its own the text is the bar's colour with every bit inverted: over a full bar, the
        // filled part's.
        {"inverted colours over a full bar", 3, 3, "100", "100%", false, {qRgb(0xDF, 0x8F, 0xDF)}},
        // A fraction is read as the screen reads it (not as no number at all).
        {"a value with a fraction", 2, 2, "72.5", "72%", true, {Yellow}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fill(3, 5);
        g.PrintSettings().SetBorders(pbSingle);
        g.PrintSettings().SetBorderStyle(psClear);  // lines on every side that do not show: no free room
        g.SetCells(1, 0, "Progress of the job");
        g.RemoveCellGraphic(1, 2);
        g.SetCells(1, 2, k.value);
        g.SetColors(1, 2, tcolor(Pink));
        g.ControlLook().SetProgressBorderColor(tcolor(Red));
        g.ControlLook().SetProgressMarginX(k.marginX);
        g.ControlLook().SetProgressMarginY(k.marginY);
        if (k.ownTextColours) g.AddProgressEx(1, 2, tcolor(Dark), tcolor(Yellow), tcolor(White), tcolor(Blue));
        else g.AddProgress(1, 2, tcolor(Dark), tcolor(White));
        g.Print();
        const PrintedPage page(pdf(), dir.filePath("progress"), 192);
        const QRect cell = page.inkOf(Pink);
        ASSERT_FALSE(cell.isEmpty());
        const QRect border = page.inkOf(Red, cell);
        ASSERT_FALSE(border.isEmpty()) << "no border in the look's colour";
        // The frame all round in that colour (its middle line of pixels, which nothing blends into).
        int others = 0;
        for (int x = border.left() + 1; x < border.right(); ++x)
            for (int y : {border.top() + 1, border.bottom() - 1})
                if (!nearColour(page.image.pixel(x, y), Red, 40)) ++others;
        for (int y = border.top() + 1; y < border.bottom(); ++y)
            for (int x : {border.left() + 1, border.right() - 1})
                if (!nearColour(page.image.pixel(x, y), Red, 40)) ++others;
        EXPECT_EQ(others, 0);
        // Two pixels a screen pixel: the border lies the margin less one inside the bar, which leaves two screen
        // pixels of the cell free at the top and four at the bottom.
        EXPECT_NEAR(border.left() - cell.left(), 2 * (k.marginX - 1), 1.5);
        EXPECT_NEAR(cell.right() - border.right(), 2 * (k.marginX - 1), 2);
        EXPECT_NEAR(border.top() - cell.top(), 2 * (2 + k.marginY - 1), 1.5);
        EXPECT_NEAR(cell.bottom() - border.bottom(), 2 * (4 + k.marginY - 1), 2);
        const QString text = QString::fromLatin1(k.shown);
        for (QRgb ink : k.textInks) EXPECT_FALSE(page.inkOf(ink, border).isEmpty()) << "no text in " << std::hex << ink;
        // The text as the cell's other texts, at their size.
        const QRectF word = page.box(text), other = page.box("R002C0");
        ASSERT_FALSE(word.isEmpty()) << "no " << text.toStdString() << " in the page's text";
        EXPECT_NEAR(word.height() / other.height(), 1.0, 0.25);
        EXPECT_TRUE(QRectF(border).contains(word.center()));

        // A preview at a screen's resolution shows the same bar, pixel for screen pixel.
        TBitmap bmp;
        bmp.SetSize(794, 1123);
        g.SetPreviewPage(1);
        g.PrintPreview(bmp.Canvas(), TRect{0, 0, 794, 1123});
        QImage shown = bmp.Image().convertToFormat(QImage::Format_RGB32);
        QRect shownBorder;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (nearColour(shown.pixel(x, y), Red, 40)) shownBorder |= QRect(x, y, 1, 1);
        ASSERT_FALSE(shownBorder.isEmpty());
        EXPECT_NEAR(shownBorder.width(), border.width() / 2.0, 1.5);
        EXPECT_NEAR(shownBorder.height(), border.height() / 2.0, 1.5);
        if (k.marginX == 2) shown.save(QStringLiteral(CFG_SCREENS_DIR "/print_progress_preview.png"));
    }
}

// A progress cell merged on past the page's strip ends its bar where the strip ends, its border closed there.
TEST_F(PrintingGraphics, AProgressBarMergedPastTheStripEndsAtTheStripsEdge)
{
    fill(3, 4);
    g.PrintSettings().SetNoAutoSize(true);
    g.SetColWidths(0, 200);
    g.SetColWidths(1, 300);
    g.SetColWidths(2, 600);  // on a strip of its own
    g.MergeCells(1, 1, 2, 1);
    g.SetCells(1, 1, "55");
    g.ControlLook().SetProgressBorderColor(tcolor(Red));
    g.AddProgress(1, 1, tcolor(Green), tcolor(qRgb(0xFF, 0xFF, 0xFF)));
    g.Print();
    const PrintedPage page(pdf(), dir.filePath("merged"), 144);
    const QRect border = page.inkOf(Red);
    ASSERT_FALSE(border.isEmpty());
    // Its right side is a line from top to bottom, left of the page's right margin.
    int red = 0;
    for (int y = border.top(); y <= border.bottom(); ++y)
        for (int x = border.right() - 1; x <= border.right(); ++x)
            if (nearColour(page.image.pixel(x, y), Red, 60)) {
                ++red;
                break;
            }
    EXPECT_GE(red, border.height() * 9 / 10);
    EXPECT_LT(border.right(), page.image.width() - 20);
}

// A cell gradient prints in 64 bands from the cell colour at the top to the end colour at the bottom; a cell
// side without a line keeps two pen widths free at the left and at the top. Read at 600 dpi, where a band of
// the tall cell is a dozen pixels high.
TEST_F(PrintingGraphics, AGradientCellPrintsIn64BandsAndKeepsRoomWhereItHasNoLine)
{
    constexpr QRgb From = qRgb(0xF0, 0x28, 0x28), To = qRgb(0x28, 0x28, 0xF0), Neighbour = qRgb(0x10, 0xC0, 0x10);
    struct Case {
        const char* name;
        bool leftAndTopLines;
        int penWidth;
        double room;  // the free room at the left and at the top, in 0.1 mm
    } cases[] = {
        {"no lines", false, 1, 2},
        {"no lines, a wider pen", false, 2, 4},
        {"lines at the left and the top", true, 1, 0},
    };
    const auto gradient = [](QRgb p) { return qGreen(p) < 0x50 && qRed(p) + qBlue(p) > 0x100; };
    const auto neighbour = [](QRgb p) { return qGreen(p) > 0x90 && qRed(p) < 0x60; };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fill(3, 5);
        g.SetMultilineCells(true);
        g.PrintSettings().SetBorders(pbNoborder);
        g.PrintSettings().SetBorderStyle(psClear);  // the lines the hook asks for do not show
        g.OnGetCellPrintBorder = [&](TObject*, int ARow, int ACol, TPen* Pen, TCellBorders& Borders) {
            if (ACol != 1 || ARow != 2) return;
            Pen->SetWidth(k.penWidth);
            if (k.leftAndTopLines) Borders = TCellBorders{cbLeft, cbTop};
        };
        // A tall row: the cell under test holds no text, its row's first cell ten lines.
        g.SetCells(0, 2, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10");
        g.SetCells(1, 2, "");
        g.SetColors(1, 2, tcolor(From));
        g.SetColorsTo(1, 2, tcolor(To));
        g.SetColors(0, 2, tcolor(Neighbour));
        g.SetColors(1, 1, tcolor(Neighbour));
        g.Print();
        g.OnGetCellPrintBorder = nullptr;
        // Where the cell lies, then the cell and its neighbours at 600 dpi.
        const PrintedPage overview(pdf(), dir.filePath("where"));
        QRect at;
        for (int y = 0; y < overview.image.height(); ++y)
            for (int x = 0; x < overview.image.width(); ++x)
                if (gradient(overview.image.pixel(x, y))) at |= QRect(x, y, 1, 1);
        ASSERT_GT(at.height(), 20) << "no tall gradient cell";
        const double k600 = 600.0 / 72;
        const QRect crop(int((at.left() - 30) * k600), int((at.top() - 30) * k600), int((at.width() + 60) * k600),
                         int((at.height() + 60) * k600));
        const QString prefix = dir.filePath("bands");
        runTool("pdftoppm", {"-r", "600", "-png", "-singlefile", "-x", QString::number(crop.x()), "-y",
                             QString::number(crop.y()), "-W", QString::number(crop.width()), "-H",
                             QString::number(crop.height()), pdf(), prefix});
        const QImage img = QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(img.isNull());
        QRect cell;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (gradient(img.pixel(x, y))) cell |= QRect(x, y, 1, 1);
        ASSERT_FALSE(cell.isEmpty());

        // Down the middle: runs of one colour, each a band.
        const int mx = cell.center().x();
        std::vector<std::pair<QRgb, int>> runs;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            const QRgb p = img.pixel(mx, y);
            if (!runs.empty() && nearColour(runs.back().first, p, 1)) ++runs.back().second;
            else runs.emplace_back(p, 1);
        }
        int bands = 0, banded = 0;
        for (const auto& [c, n] : runs)
            if (n >= 8) ++bands, banded += n;
        EXPECT_EQ(bands, 64);
        EXPECT_GT(banded, 0.9 * cell.height());
        // The cell colour at the top (after the thin last band), the end colour at the bottom.
        EXPECT_TRUE(nearColour(img.pixel(mx, cell.top() + 1), From, 8));
        EXPECT_TRUE(nearColour(img.pixel(mx, cell.bottom() - 1), To, 1));

        // The room between the neighbour at the left and the cell, and between the one above and the cell.
        const double expected = k.room * 600 / 254;
        int x = cell.left();
        while (x > 0 && !neighbour(img.pixel(x, cell.center().y()))) --x;
        // Pixels that blend the two colours count as room.
        EXPECT_NEAR(cell.left() - x - 1, expected + 0.5, 1.5) << "at the left";
        int y = cell.top();
        while (y > 0 && !neighbour(img.pixel(mx, y))) --y;
        EXPECT_NEAR(cell.top() - y - 1, expected + 0.5, 1.5) << "at the top";
        if (k.penWidth == 1 && !k.leftAndTopLines)
            img.save(QStringLiteral(CFG_SCREENS_DIR "/print_gradient_600dpi.png"));
    }
}

// The same grid on the screen and on paper, both kept for a person to look at side by side: a progress bar,
// check boxes, a radio button and a gradient cell. The printed check boxes are the screen's, pixel for pixel.
TEST_F(PrintingGraphics, CellGraphicsPrintAsTheScreenShowsThem)
{
    fill(3, 7);
    g.SetDefaultColWidth(120);
    g.SetDefaultRowHeight(24);
    g.resize(380, 7 * 24 + 8);
    const char* names[] = {"", "progress", "checked", "unchecked", "radio", "gradient"};
    for (int r = 1; r < 6; ++r) {
        g.SetCells(0, r, names[r]);
        g.SetCells(1, r, "");
        g.SetColors(1, r, tcolor(Pink));
    }
    g.ControlLook().SetControlStyle(csClassic);
    g.ControlLook().SetCheckAlwaysActive(true);  // the screen's boxes as active as the printed ones
    g.ControlLook().SetProgressBorderColor(tcolor(Red));
    g.SetCells(1, 1, "55");
    g.AddProgressEx(1, 1, tcolor(Green), clYellow, clWhite, tcolor(Blue));
    g.AddCheckBox(1, 2, true, false);
    g.AddCheckBox(1, 3, false, false);
    g.AddRadioButton(1, 4, true);
    g.SetColors(1, 5, tcolor(Orange));
    g.SetColorsTo(1, 5, tcolor(Violet));
    g.SetLeftCol(0);
    const QImage screen =
        QImage(testsupport::RenderToPng(&g, "print_graphics_screen")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(screen.isNull());
    g.PrintSettings().SetBorderStyle(psClear);  // lines on every side that do not show: the cells found by colour
    g.Print();
    keepForLooking(pdf(), "print_graphics_beside_screen.pdf");
    const PrintedPage page(pdf(), dir.filePath("beside"), 192);
    const QRect table = otherThan(page.image, qRgb(0xFF, 0xFF, 0xFF), page.image.rect()).adjusted(-8, -8, 8, 8);
    page.image.copy(table).save(QStringLiteral(CFG_SCREENS_DIR "/print_graphics_printed.png"));

    // Each check box as the screen shows it, found in its cell by what is not the cell's colour.
    const QRect printedCells = page.inkOf(Pink);
    for (int r : {2, 3}) {
        SCOPED_TRACE(r);
        const TRect c = g.CellRect(1, r);
        const QRect onScreen = otherThan(screen, Pink, QRect(c.Left + 2, c.Top + 1, c.Width() - 4, c.Height() - 3));
        ASSERT_EQ(onScreen.size(), QSize(15, 15));
        const QImage shown = screen.copy(onScreen);
        // The printed cell: in the cells' column, on the line of its row's name.
        const QRectF name = page.box(names[r]);
        ASSERT_FALSE(name.isEmpty());
        const QRect line(printedCells.left(), int(name.top()) - 8, printedCells.width(), int(name.height()) + 16);
        const QRect printed = otherThan(page.image, Pink, line);
        ASSERT_NEAR(printed.width(), 30, 1);
        EXPECT_EQ(differingPixels(page.image, printed.topLeft(), 2, shown), 0);
    }
}

// An HTML title prints as HTML (a coloured word in its colour, the line break where the markup puts it) at
// its place on every page, the table below it or above it, and the page count of the count pass holds.
TEST_F(Printing, AnHtmlTitlePrintsAsHtmlAtItsPlaceOnEveryPage)
{
    struct Case {
        const char* name;
        TPrintPosition pos;
    };
    for (const Case& c : {Case{"top left", ppTopLeft}, Case{"top centre", ppTopCenter}, Case{"bottom right", ppBottomRight}}) {
        SCOPED_TRACE(c.name);
        fill(3, 160);
        g.SetEnableHTML(true);
        TStringList lines;
        lines.Add("<b>Register</b> <font color=\"#e01010\">redword</font>");
        lines.Add("<br><i>Second line</i>");
        g.PrintSettings().SetTitleLines(lines);
        g.PrintSettings().SetTitle(c.pos);
        g.PrintSettings().SetRepeatFixedRows(true);
        for (auto set : {&TPrintSettings::SetHeaderSize, &TPrintSettings::SetFooterSize, &TPrintSettings::SetLeftSize,
                         &TPrintSettings::SetRightSize})
            (g.PrintSettings().*set)(100);
        g.Print();
        const int n = g.PrintNrOfPages();
        ASSERT_GT(n, 1);
        EXPECT_EQ(pdfPageCount(pdf()), n);
        const QStringList pages = pdfPages(pdf());
        ASSERT_EQ(pages.size(), n);
        for (int p = 0; p < n; ++p) {
            SCOPED_TRACE(p + 1);
            const QStringList w = words(pages[p]);
            EXPECT_TRUE(w.contains("Register") && w.contains("redword") && w.contains("Second")) << pages[p].toStdString();
            EXPECT_FALSE(pages[p].contains('<') || pages[p].contains("font")) << "markup printed as text";
        }
        keepForLooking(pdf(), QStringLiteral("print_html_title_%1.pdf").arg(QString(c.name).replace(' ', '_')));

        const PrintedPage page(pdf(), dir.filePath("title"));
        const QRectF reg = page.box("Register"), red = page.box("redword"), second = page.box("Second");
        const QRectF head = page.box("Head0");
        QRectF lastRow;
        for (const auto& [t, r] : page.words)
            if (t.startsWith("R") && t.endsWith("C0")) lastRow = r;
        ASSERT_FALSE(reg.isEmpty() || red.isEmpty() || second.isEmpty() || head.isEmpty() || lastRow.isEmpty());
        // The break of the markup: the second line below the first, the coloured word beside "Register".
        EXPECT_GT(second.top(), reg.bottom() - 1);
        EXPECT_NEAR(red.center().y(), reg.center().y(), 2);
        EXPECT_GT(red.left(), reg.right());
        // Reddish pixels (anti-aliased edges included) in a word's box.
        const auto reddish = [&](const QRectF& box) {
            int n = 0;
            const QRect r = box.toAlignedRect() & page.image.rect();
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QRgb p = page.image.pixel(x, y);
                    n += qRed(p) - qGreen(p) > 60 && qRed(p) - qBlue(p) > 60;
                }
            return n;
        };
        EXPECT_GT(reddish(red), 20) << "the word is not in its colour";
        EXPECT_EQ(reddish(reg), 0);
        // The table keeps clear of the title.
        if (c.pos == ppBottomRight) EXPECT_GT(reg.top(), lastRow.bottom());
        else EXPECT_LT(second.bottom(), head.top());
        // The block is laid out in a band from the left margin (10 mm) at every position: its own markup
        // aligns it in there.
        const double pageWidth = page.image.width();
        EXPECT_NEAR(reg.left(), 100 * 72 / 254.0, 1.5);
        EXPECT_NEAR(second.left(), reg.left(), 1.5);
        EXPECT_LT(red.right(), pageWidth);
    }
}

// --- HTML cells through the grid's own renderer ----------------------------------------------------------

// Greenish, bluish and reddish pixels (anti-aliased edges included) in a box of a page.
int tinted(const QImage& img, const QRectF& box, int channel)
{
    int n = 0;
    const QRect r = box.toAlignedRect() & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            const int c[3] = {qRed(p), qGreen(p), qBlue(p)};
            n += c[channel] - c[(channel + 1) % 3] > 60 && c[channel] - c[(channel + 2) % 3] > 60;
        }
    return n;
}

// A part of a printed page (a box in points) rendered at 600 dots per inch.
QImage pdfCloseUp(const QString& pdf, const QRectF& pts, const QString& prefix)
{
    const QRect px(QPointF(pts.left() * 600 / 72, pts.top() * 600 / 72).toPoint(),
                   QSizeF(pts.width() * 600 / 72, pts.height() * 600 / 72).toSize());
    runTool("pdftoppm", {"-r", "600", "-png", "-singlefile", "-x", QString::number(px.x()), "-y",
                         QString::number(px.y()), "-W", QString::number(px.width()), "-H",
                         QString::number(px.height()), pdf, prefix});
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

class PrintingHtml : public Printing {
protected:
    void SetUp() override
    {
        Printing::SetUp();
        g.SetEnableHTML(true);
        addColourImages(g);
    }
};

// A hidden run takes no room and prints nothing; the rows of HTML cells fill the pages the count pass counted,
// each row once.
TEST_F(PrintingHtml, NoSizeHandlerIsAskedForAnHtmlCell)
{
    fill(3, 4);
    g.SetCells(1, 2, QStringLiteral("<b>bold</b> text"));
    std::vector<std::pair<int, int>> asked;
    g.OnCustomCellSize = [&](TObject*, TCanvas*, int ACol, int ARow, TPoint&, bool) { asked.emplace_back(ACol, ARow); };
    g.Print();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), std::pair<int, int>{1, 2}), 0);
    EXPECT_GT(std::count(asked.begin(), asked.end(), std::pair<int, int>{1, 1}), 0) << "plain cells are still asked";
}

TEST_F(PrintingHtml, AHiddenRunPrintsNothingAndTheCountedPagesHoldEveryRowOnce)
{
    fill(2, 121);
    for (int r = 1; r < 121; ++r)
        g.SetCells(0, r, QStringLiteral("Row%1 <Z>Hidden</Z>After<BR><i>second</i>").arg(r, 3, 10, QChar('0')));
    g.PrintSettings().SetRepeatFixedRows(true);
    g.Print();
    keepForLooking(pdf(), "print_html_hidden.pdf");
    const int n = g.PrintNrOfPages();
    ASSERT_GT(n, 1);
    EXPECT_EQ(pdfPageCount(pdf()), n);
    const QStringList pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), n);
    const QStringList all = words(pages.join(' '));
    EXPECT_EQ(all.filter("Hidden").size(), 0) << all.filter("Hidden").join(' ').left(200).toStdString();
    EXPECT_EQ(all.count("After"), 120);
    EXPECT_EQ(all.count("second"), 120);
    for (int r = 1; r < 121; ++r) EXPECT_EQ(all.count(QStringLiteral("Row%1").arg(r, 3, 10, QChar('0'))), 1) << r;
    // The next row starts below the second line of the one before.
    const PrintedPage page(pdf(), dir.filePath("hidden"));
    EXPECT_GT(page.box("Row002").top(), page.box("second").bottom() - 1);
}

// <IND x="n"> puts the text n screen pixels right of where the line starts, on paper as on the screen (a
// pixel of the screen is 1/96 inch): not n pixels of the printer, a sixth of that at 600 dpi.
TEST_F(PrintingHtml, AnIndentMovesTheTextToItsPixelPosition)
{
    fill(2, 4);
    g.SetCells(0, 1, "A<IND x=\"100\">Near");
    g.SetCells(0, 2, "B<IND x=\"300\">Far");
    g.Print();
    const PrintedPage page(pdf(), dir.filePath("indent"));
    keepForLooking(dir.filePath("indent.png"), "print_html_indent.png");
    struct Case {
        const char *first, *indented;
        int x;
    };
    for (const Case& c : {Case{"A", "Near", 100}, Case{"B", "Far", 300}}) {
        SCOPED_TRACE(c.indented);
        const QRectF first = page.box(c.first), indented = page.box(c.indented);
        ASSERT_FALSE(first.isEmpty() || indented.isEmpty()) << "the indent is not there";
        EXPECT_NEAR(indented.left() - first.left(), c.x * 72.0 / 96.0, 1.0);
        EXPECT_NEAR(indented.center().y(), first.center().y(), 1.0);
    }
}

// A preview coarser than a screen shows the HTML cells where the PDF has them, laid out the same (indent and
// control included), and a preview at a screen's resolution shows them too.
TEST_F(PrintingHtml, ACoarsePreviewShowsTheHtmlCellsAsThePdfDoes)
{
    fill(2, 6);
    g.SetCells(0, 1, "<B>Bold</B> and <HI>highlighted</HI> words");
    g.SetCells(0, 2, "L<IND x=\"160\">indented");
    g.SetCells(0, 3, "Value: <CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"typed\" WIDTH=\"80\"> after");
    g.SetCells(0, 4, "<IMG src=\"idx:0\"> image and <FONT color=\"#e01010\">redtext</FONT>");
    g.SetColWidths(0, 330);
    g.Print();
    runTool("pdftoppm", {"-r", "50", "-gray", "-png", "-singlefile", pdf(), dir.filePath("coarse")});
    const QImage fromPdf(dir.filePath("coarse.png"));
    ASSERT_FALSE(fromPdf.isNull());
    TBitmap bmp;
    bmp.SetSize(fromPdf.width(), fromPdf.height());
    bmp.Canvas().SetPixelsPerInch(50);
    g.SetPreviewPage(1);
    g.PrintPreview(bmp.Canvas(), TRect{0, 0, fromPdf.width(), fromPdf.height()});
    bmp.Image().save(QStringLiteral(CFG_SCREENS_DIR "/print_html_preview_50dpi.png"));
    EXPECT_LT(inkMismatch(bmp.Image(), fromPdf), 0.1);
}

// A link prints in the grid's URL colour, a highlight on the highlight colour: the colours the screen uses.
TEST_F(PrintingHtml, LinksAndHighlightsPrintInTheGridsColours)
{
    g.SetURLColor(tcolor(Green));
    fill(2, 4);
    g.SetCells(0, 1, "<A href=\"http://host.invalid/x\">linkword</A> plainword");
    g.SetCells(0, 2, "<HI>litword</HI> darkword");
    g.Print();
    const PrintedPage page(pdf(), dir.filePath("colours"));
    keepForLooking(dir.filePath("colours.png"), "print_html_colours.png");
    const QRectF link = page.box("linkword"), plain = page.box("plainword");
    ASSERT_FALSE(link.isEmpty() || plain.isEmpty());
    EXPECT_GT(tinted(page.image, link, 1), 20) << "the link is not in the URL colour";
    EXPECT_EQ(tinted(page.image, link, 2), 0) << "the link is in another colour";
    EXPECT_EQ(tinted(page.image, plain, 1), 0);
    const QRgb hi = platform::ToQColor(HTMLHighlightBackColor()).rgb();
    const QRect lit = page.box("litword").toAlignedRect(), dark = page.box("darkword").toAlignedRect();
    ASSERT_FALSE(lit.isEmpty() || dark.isEmpty());
    int behind = 0, beside = 0;
    page.inkOf(hi, lit, &behind);
    page.inkOf(hi, dark, &beside);
    EXPECT_GT(behind, lit.width() * lit.height() / 4);
    EXPECT_EQ(beside, 0);
}

// <IMG src="idx:n"> takes image n of the grid's images and prints it at its size on the screen.
TEST_F(PrintingHtml, AnImageOfTheGridsImagesPrintsAtItsScreenSize)
{
    fill(2, 4);
    g.SetCells(0, 1, "<IMG src=\"idx:0\">redimage");
    g.SetCells(0, 2, "<IMG src=\"idx:2\">blueimage");
    g.Print();
    const PrintedPage page(pdf(), dir.filePath("image"));
    keepForLooking(dir.filePath("image.png"), "print_html_image.png");
    struct Case {
        const char* word;
        QRgb colour;
    };
    for (const Case& c : {Case{"redimage", Red}, Case{"blueimage", Blue}}) {
        SCOPED_TRACE(c.word);
        const QRectF word = page.box(c.word);
        ASSERT_FALSE(word.isEmpty());
        // The line the word stands in, from the page's left edge to the word.
        const QRect line(0, int(word.top()) - 14, int(word.left()) + 1, int(word.height()) + 28);
        int count = 0;
        const QRect ink = page.inkOf(c.colour, line, &count);
        ASSERT_FALSE(ink.isEmpty()) << "no image";
        // 16 screen pixels are 12 points.
        EXPECT_NEAR(ink.width(), 12, 1.5);
        EXPECT_NEAR(ink.height(), 12, 1.5);
        EXPECT_GT(count, 100);
        EXPECT_LE(ink.right(), word.left() + 1);
    }
}

// HTML cells with the renderer's own tags on paper and on the screen, kept for a person to compare: the printed
// words are the ones the screen shows, none of the markup, and the shadow, highlight and mark print in their
// colours.
TEST_F(PrintingHtml, APageOfHtmlCellsShowsWhatTheScreenShows)
{
    g.SetURLColor(tcolor(Green));
    fill(2, 9);
    const char* cells[] = {
        "<B>Bold</B> <I>italic</I> <U>under</U> <S>struck</S> <FONT color=\"#e01010\">redtext</FONT>",
        "<SH><FONT color=\"#1010e0\">Shadowed</FONT></SH> and <HI>highlighted</HI> and <E>marked</E>",
        "<A href=\"http://host.invalid\">linked</A> then <Z>hidden</Z>visible",
        "<IMG src=\"idx:0\"> image <IMG src=\"idx:1\"> images",
        "x<SUP>2</SUP> and H<SUB>2</SUB>O",
        "<UL><LI>first item<LI>second item</UL>",
        "Value: <CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"typed\" WIDTH=\"80\"> after",
        "L<IND x=\"120\">indented",
    };
    for (int i = 0; i < 8; ++i) g.SetCells(0, i + 1, cells[i]);
    g.SetColWidths(0, 330);
    g.AutoSizeRows(false, 4);
    g.Print();
    keepForLooking(pdf(), "print_html_page.pdf");
    runTool("pdftoppm", {"-r", "150", "-png", "-singlefile", "-x", "300", "-y", "0", "-W", "1000", "-H", "700", pdf(),
                         QStringLiteral(CFG_SCREENS_DIR "/print_html_page")});
    g.resize(460, 330);
    g.show();
    g.SetLeftCol(0);
    EXPECT_FALSE(testsupport::RenderToPng(&g, "print_html_screen").isEmpty());

    const QString text = pdfPages(pdf()).join(' ');
    const QStringList printed = words(text);
    for (const char* w : {"Bold", "italic", "under", "struck", "redtext", "Shadowed", "highlighted", "marked", "linked",
                          "visible", "image", "images", "Value:", "after", "L", "indented"})
        EXPECT_TRUE(printed.contains(w)) << w;
    EXPECT_EQ(printed.count("item"), 2);  // each after its bullet
    // The edit control at its screen size on paper, 80 screen pixels (60 points) between the words around it,
    // its value inside it.
    EXPECT_TRUE(printed.contains("typed"));
    {
        const PrintedPage words(pdf(), dir.filePath("control"));
        EXPECT_NEAR(words.box("after").left() - words.box("Value:").right(), 60, 10);
    }
    EXPECT_FALSE(text.contains("hidden"));
    EXPECT_FALSE(text.contains('<') || text.contains("IND") || text.contains("CONTROL"));

    // Seen close up: the shadow in its grey beside the blue word, the highlight behind its word, the mark's
    // red zigzag under its word.
    const PrintedPage page(pdf(), dir.filePath("look"));
    const auto closeUp = [&](const char* word, const char* name) {
        const QRectF box = page.box(word);
        EXPECT_FALSE(box.isEmpty()) << word;
        return pdfCloseUp(pdf(), box.adjusted(-1, -1, 1, 3), dir.filePath(name));
    };
    const auto count = [](const QImage& img, const std::function<bool(QRgb)>& is) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += is(img.pixel(x, y));
        return n;
    };
    const QImage shadowed = closeUp("Shadowed", "shadowed");
    EXPECT_GT(count(shadowed, [](QRgb p) {
                  return std::abs(qRed(p) - 0x80) < 24 && std::abs(qGreen(p) - 0x80) < 24 && std::abs(qBlue(p) - 0x80) < 24;
              }),
              20)
        << "no shadow";
    const QRgb hi = platform::ToQColor(HTMLHighlightBackColor()).rgb();
    const QImage lit = closeUp("highlighted", "lit");
    EXPECT_GT(count(lit, [&](QRgb p) { return std::abs(qRed(p) - qRed(hi)) < 30 && std::abs(qGreen(p) - qGreen(hi)) < 30 &&
                                              std::abs(qBlue(p) - qBlue(hi)) < 30; }),
              lit.width() * lit.height() / 4);
    const QImage marked = closeUp("marked", "marked");
    EXPECT_GT(count(marked, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; }), 50) << "no mark";
}

// A cell merged over two columns prints as one cell: the line between the columns stops at its row.
// A program's drawing hook prints in its own cell, with the print font's size.
TEST_F(Printing, ACustomDrawnCellPrintsWhereItsCellIs)
{
    fill(3, 5);
    g.SetCells(1, 2, QString());
    g.SetDefaultRowHeight(40);
    TFont pf = g.PrintSettings().Font();
    pf.SetSize(20);
    g.PrintSettings().SetFont(pf);
    const QRgb green = qRgb(0, 200, 0);
    int calls = 0;
    g.OnCustomCellDraw = [&](TObject*, TCanvas* C, int ACol, int ARow, TGridDrawState, const TRect& R, bool Printing) {
        if (ACol != 1 || ARow != 2 || !Printing) return;
        ++calls;
        C->Brush().SetColor(tcolor(green));
        C->FillRect(R);
        C->Brush().SetStyle(bsClear);
        C->TextOut(R.Left, R.Top, QStringLiteral("Zq"));
    };
    g.Print();
    keepForLooking(pdf(), "print_custom_draw.pdf");
    EXPECT_EQ(calls, 1);
    const PrintedPage page(pdf(), dir.filePath("custom"));
    const QRectF leftOf = page.box("R002C0"), rightOf = page.box("R002C2"), above = page.box("R001C1"),
                 below = page.box("R003C1"), mark = page.box("Zq");
    ASSERT_FALSE(leftOf.isNull() || rightOf.isNull() || above.isNull() || below.isNull());
    const QRect ink = page.inkOf(green);
    ASSERT_FALSE(ink.isNull()) << "nothing of the handler's colour on the page";
    // Between its neighbours' texts, and about as wide and high as the cell.
    EXPECT_GT(ink.left(), leftOf.right() - 1);
    EXPECT_LT(ink.right(), rightOf.left() + 1);
    EXPECT_GT(ink.top(), above.bottom() - 1);
    EXPECT_LT(ink.bottom(), below.top() + 1);
    EXPECT_GT(ink.width(), (rightOf.left() - leftOf.right()) / 2);
    EXPECT_GT(ink.height(), (below.top() - above.bottom()) / 3);
    // Its text in the print font's size (20 points are 20 pixels at 72 dpi), at the cell's corner.
    ASSERT_FALSE(mark.isNull()) << "the handler's text is not on the page";
    EXPECT_GT(mark.height(), 15);
    EXPECT_LT(mark.height(), 32);
    EXPECT_NEAR(mark.left(), ink.left(), 4);
}

// Rotated text starts where the cell's alignments put the rotated block: at the cell's sides or centred.
// With EnhTextSize and NoAutoSize (no word wrap) a single line is drawn with an end ellipsis in its cell moved by XYOffset,
// counted in the page's 0.1 mm with y growing upwards.
TEST_F(Printing, EllipsisLineMovesByXYOffsetInThePagesUnits)
{
    struct Case {
        TPoint offset;
        double dx, dy;  // the word's move from XYOffset (0, 0), in points
    };
    const double mm = 72.0 / 25.4;
    const Case cases[] = {
        {TPoint{300, 0}, 30 * mm, 0},
        {TPoint{0, -30}, 0, 3 * mm},
        {TPoint{100, 20}, 10 * mm, -2 * mm},
    };
    fill(3, 4);
    g.SetColWidths(1, 400);
    g.SetRowHeights(2, 60);
    g.SetWordWrap(false);
    g.SetEnhTextSize(true);
    g.PrintSettings().SetNoAutoSize(true);
    const auto wordAt = [&](TPoint Offset, const QString& name) {
        g.SetXYOffset(Offset);
        g.Print();
        return PrintedPage(pdf(), dir.filePath(name)).box("R002C1");
    };
    const QRectF base = wordAt(TPoint{0, 0}, "base");
    ASSERT_FALSE(base.isNull());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.X << "," << c.offset.Y);
        const QRectF moved = wordAt(c.offset, QStringLiteral("moved%1_%2").arg(c.offset.X).arg(c.offset.Y));
        ASSERT_FALSE(moved.isNull());
        EXPECT_NEAR(moved.left() - base.left(), c.dx, 1.0);
        EXPECT_NEAR(moved.top() - base.top(), c.dy, 1.0);
    }
}

TEST_F(Printing, RotatedTextSitsInItsCellByTheCellsAlignment)
{
    struct Case {
        const char* what;
        TAlignment ha;
        TVAlignment va;
        double fx, fy;  // where the block lies in the cell's free room: 0 left or top, 1 right or bottom
    };
    const Case cases[] = {
        {"left top", taLeftJustify, vtaTop, 0, 0},
        {"right bottom", taRightJustify, vtaBottom, 1, 1},
        {"centred", taCenter, vtaCenter, 0.5, 0.5},
    };
    const QRgb red = qRgb(230, 0, 0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        fill(3, 5);
        g.SetCells(1, 1, QStringLiteral("Widecolumnwidecolumnwidecolumn"));
        g.SetMultilineCells(true);
        QStringList lines;
        for (int i = 1; i <= 16; ++i) lines << QStringLiteral("l%1").arg(i);
        g.SetCells(0, 2, lines.join(QStringLiteral("\r\n")));
        g.SetCells(2, 2, QString());
        g.AddRotated(1, 2, 90, QStringLiteral("Turned"));
        g.SetFontColors(1, 2, tcolor(red));
        g.OnGetAlignment = [&](TObject*, int ARow, int ACol, TAlignment& H, TVAlignment& V) {
            if (ACol == 1 && ARow == 2) H = k.ha, V = k.va;
        };
        g.Print();
        keepForLooking(pdf(), QStringLiteral("print_rotated_%1.pdf").arg(int(k.ha)));
        const PrintedPage page(pdf(), dir.filePath(QStringLiteral("rotated%1").arg(int(k.ha))), 144);
        const QRectF above = page.box("Widecolumnwidecolumnwidecolumn"), below = page.box("R003C1"),
                     next = page.box("R001C2");
        ASSERT_FALSE(above.isNull() || below.isNull() || next.isNull());
        const QRect cell = QRectF(QPointF(above.left(), above.bottom()), QPointF(next.left(), below.top())).toRect();
        const QRect ink = page.inkOf(red, cell.adjusted(-20, -20, 20, 20));
        ASSERT_FALSE(ink.isNull()) << "the rotated text is not in its cell";
        EXPECT_GT(ink.height(), 2 * ink.width()) << "the text runs upwards";
        const double fx = double(ink.left() - cell.left()) / (cell.width() - ink.width());
        const double fy = double(ink.top() - cell.top()) / (cell.height() - ink.height());
        EXPECT_NEAR(fx, k.fx, 0.2);
        EXPECT_NEAR(fy, k.fy, 0.2);
    }
}

TEST_F(Printing, AMergedCellHasNoLineBetweenItsColumns)
{
    fill(3, 5);
    g.SetCells(0, 2, "M");
    g.SetCells(1, 2, QString());
    g.MergeCells(0, 2, 2, 1);
    g.Print();
    const PrintedPage page(pdf(), dir.filePath("merged"));
    const QRectF left = page.box("R001C0"), right = page.box("R001C1"), merged = page.box("M"),
                 below = page.box("R003C0");
    ASSERT_FALSE(left.isNull() || right.isNull() || merged.isNull() || below.isNull());
    // Darkness of the one-pixel column at x over the middle of a row's text band.
    const auto inkAt = [&](int x, const QRectF& band) {
        int n = 0;
        for (int y = int(band.top()) + 1; y < int(band.bottom()); ++y) n += qGray(page.image.pixel(x, y)) < 160;
        return n;
    };
    // The line between columns 0 and 1: the darkest column between their texts in row 1.
    int line = -1, best = 0;
    for (int x = int(left.right()) + 1; x < int(right.left()); ++x)
        if (const int n = inkAt(x, left); n > best) best = n, line = x;
    ASSERT_GT(best, int(left.height()) / 2) << "no line between the columns";
    EXPECT_GT(inkAt(line, below), int(below.height()) / 2);  // the row after the merged one has it again
    const QRectF band(0, merged.top(), 1, merged.height());
    EXPECT_EQ(inkAt(line - 1, band) + inkAt(line, band) + inkAt(line + 1, band), 0);
    EXPECT_LT(merged.right(), line);  // the short text stands in the first column's part
}

// A rich-text cell prints as its rich text shows it, its own colour and size scaled to the page, also when
// the cell is selected on the screen; the preview draws it so too.
TEST_F(Printing, ARichTextCellPrintsInItsOwnColourAndSize)
{
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\colortbl ;\\red255\\green0\\blue0;}\\fs40\\cf1 Alarm}");
    const auto isRed = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; };
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        fill(3, 5);
        g.SetCells(1, 2, rtf);
        g.SetCells(1, 4, QStringLiteral("a text wider than the word"));
        g.SetSelectionTextColor(clWhite);
        g.SetSelection(selected ? TGridRect{0, 1, 2, 3} : TGridRect{0, 4, 0, 4});
        g.Print();
        const PrintedPage page(pdf(), dir.filePath("rich"), 150);
        const QRectF before = page.box("R002C0"), after = page.box("R002C2"), above = page.box("R001C1"),
                     below = page.box("R003C1");
        ASSERT_FALSE(before.isNull() || after.isNull() || above.isNull() || below.isNull());
        // The cell's box: between its neighbours' texts.
        const QRect cell = QRectF(QPointF(before.right(), above.bottom()), QPointF(after.left(), below.top())).toRect();
        int red = 0;
        QRect ink;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (isRed(page.image.pixel(x, y))) ++red, ink |= QRect(x, y, 1, 1);
        EXPECT_GT(red, 100) << "no red word in the cell";
        // Its text is text of the page, at the cell.
        const QRectF word = page.box("Alarm");
        ASSERT_FALSE(word.isNull());
        EXPECT_TRUE(cell.contains(QPoint(int(word.center().x()), int(word.top()) + 2)));
        // As wide as the word is at 20 points (the page's text is in points; the print font's size is another).
        QFont em(QStringLiteral("DejaVu Sans"));
        em.setPixelSize(1000);
        EXPECT_NEAR(word.width() * 72 / 150, QFontMetricsF(em).horizontalAdvance(QStringLiteral("Alarm")) / 1000 * 20, 1.5);
        if (!selected) {
            keepForLooking(pdf(), "print_rich_text.pdf");
            page.image.copy(cell.adjusted(-150, -40, 150, 40)).save(QStringLiteral(CFG_SCREENS_DIR "/print_rich_text.png"));
        }
    }
    // The preview: a page at 0.1 mm per pixel.
    TBitmap bmp;
    bmp.SetSize(2100, 2970);
    bmp.Canvas().SetPixelsPerInch(254);
    g.SetPreviewPage(1);
    g.PrintPreview(bmp.Canvas(), TRect{0, 0, 2100, 2970});
    const QImage img = bmp.Image().convertToFormat(QImage::Format_RGB32);
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) red += isRed(img.pixel(x, y));
    EXPECT_GT(red, 200) << "no red word in the preview";
}

// A line between two printed cells is the right line of the one, its right half under the next cell's
// background, and the left line of the other a pen width further left: one and a half times as thick as the
// table's outer lines.
TEST_F(Printing, LinesBetweenCellsPrintHalfAgainAsThickAsTheOuterLines)
{
    fill(3, 5);
    g.PrintSettings().SetBorders(pbSingle);
    g.PrintSettings().SetBorderColor(clBlack);
    g.Print();
    constexpr int Dpi = 400;
    const PrintedPage page(pdf(), dir.filePath("lines"), Dpi);
    const QRectF c0 = page.box("R002C0"), c1 = page.box("R002C1"), c2 = page.box("R002C2");
    ASSERT_FALSE(c0.isNull() || c1.isNull() || c2.isNull());
    const int y = int(c0.center().y());
    // The dark run nearest to x within [from, to) going right (or left), its width.
    const auto runWidth = [&](int from, int to, int step) {
        const auto inside = [&](int x) { return (step > 0 ? x < to : x > to) && x >= 0 && x < page.image.width(); };
        int x = from;
        while (inside(x) && qGray(page.image.pixel(x, y)) > 128) x += step;
        int n = 0;
        while (inside(x) && qGray(page.image.pixel(x, y)) <= 128) x += step, ++n;
        return n;
    };
    const int outerLeft = runWidth(int(c0.left()) - 1, 0, -1);
    const int inner01 = runWidth(int(c0.right()) + 1, int(c1.left()), 1);
    const int inner12 = runWidth(int(c1.right()) + 1, int(c2.left()), 1);
    const int outerRight = runWidth(int(c2.right()) + 1, page.image.width() - 1, 1);
    // A pen of one screen pixel, in whole 0.1 mm: 3 units.
    const double pen = std::lround(254.0 / 96) * Dpi / 254.0;
    EXPECT_NEAR(outerLeft, pen, 1.5);
    EXPECT_NEAR(outerRight, pen, 1.5);
    EXPECT_NEAR(inner01, 1.5 * pen, 1.5);
    EXPECT_NEAR(inner12, 1.5 * pen, 1.5);
}

TEST_F(Printing, RowsTallerThanThePageInAPdf)
{
    fill(2, 4);
    g.OnPrintSetRowHeight = [](TObject*, int ARow, int& Height) {
        if (ARow >= 2) Height = 4000;
    };
    g.Print();
    const QStringList pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(words(pages[0]).contains("R001C0"));
    EXPECT_TRUE(words(pages[1]).contains("R002C0"));
    EXPECT_TRUE(words(pages[2]).contains("R003C1"));
}

TEST_F(Printing, AnEmptyGridPrintsOnePage)
{
    TZurIrovodUdav empty;
    empty.Print();
    EXPECT_EQ(pdfPageCount(pdf()), 1);
}

// Tables with nothing to show still print one page with its title and page number, in the PDF and the preview.
TEST_F(Printing, EmptyTablesPrintOnePageWithTitleAndPageNumber)
{
    const struct Case {
        const char* name;
        std::function<void(TZurIrovodUdav&)> setup;
    } cases[] = {
        {"a new grid", [](TZurIrovodUdav&) {}},
        {"the header row only", [](TZurIrovodUdav& G) {
             G.SetFixedRows(0);
             G.SetRowCount(1);
             G.SetCells(1, 0, "Head1");
         }},
        {"every data row hidden", [](TZurIrovodUdav& G) {
             G.SetCells(1, 0, "Head1");
             G.SetCells(1, 2, "HiddenRowText");
             for (int r = G.RowCount() - 1; r >= 1; --r) G.HideRow(r);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TZurIrovodUdav empty;
        empty.PrintSettings().SetTitle(ppTopCenter);
        empty.PrintSettings().SetTitleText("Empty table");
        empty.PrintSettings().SetPageNr(ppBottomCenter);
        empty.PrintSettings().SetPageNumSep("/");
        k.setup(empty);
        QFile::remove(pdf());
        empty.Print();
        EXPECT_EQ(pdfPageCount(pdf()), 1);
        const QString text = pdfPages(pdf()).join(' ');
        EXPECT_TRUE(text.contains("Empty table"));
        EXPECT_TRUE(words(text).contains("1")) << text.toStdString();
        EXPECT_FALSE(text.contains("HiddenRowText"));
        TBitmap bmp;
        bmp.SetSize(420, 594);
        bmp.Canvas().SetPixelsPerInch(51);
        empty.SetPreviewPage(1);
        empty.PrintPreview(bmp.Canvas(), TRect{0, 0, 420, 594});
        EXPECT_EQ(empty.PrintNrOfPages(), 1);
    }
}

// --- Failing printers ---------------------------------------------------------------------------------------

TEST_F(Printing, AFileThatCannotBeWrittenRaisesAndLeavesNoFile)
{
    fill(2, 5);
    const QString bad = dir.filePath("missing-folder/out.pdf");
    Printer().SetOutputFileName(bad);
    EXPECT_THROW(g.Print(), EPrinter);
    EXPECT_FALSE(QFileInfo::exists(bad));
    EXPECT_FALSE(Printer().Printing());
}

TEST_F(Printing, AJobThatFailsHalfWayKeepsThePreviousFile)
{
    testsupport::WriteAll(pdf(), "previous");
    fill(2, 300);
    g.OnPrintPage = [](TObject*, TCanvas*, int PageNr, int, int) {
        if (PageNr == 2) throw std::runtime_error("paper jam");
    };
    EXPECT_THROW(g.Print(), std::runtime_error);
    EXPECT_EQ(testsupport::ReadAll(pdf()), QByteArray("previous"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(Printer().Printing());
}

// A PDF that does not fit on the disk: the job raises with the system's reason, the previous PDF stays whole
// (poppler still reads it) and no temporary file is left. The room left is a little short of the new PDF (the
// write that fails is the last one, when the file is closed), about half of it, or nothing; on a small tmpfs
// that also holds the previous PDF, or as a file-size limit.
enum class Room { JustShort, Half, None };
struct FullDiskPrint {
    const char* name;
    testsupport::FullDisk::Kind kind;
    Room room;
};

class PrintingOnAFullDisk : public Printing, public testing::WithParamInterface<FullDiskPrint> {};

TEST_P(PrintingOnAFullDisk, RaisesAndKeepsThePreviousPdfWhole)
{
    testsupport::FullDisk disk(GetParam().kind);
    if (!disk.Available()) GTEST_SKIP() << disk.Why().toStdString();
    const bool tmpfs = GetParam().kind == testsupport::FullDisk::Tmpfs;
    // The size of the new PDF, printed where there is room.
    fill(3, 500);
    g.Print();
    const qint64 size = QFileInfo(pdf()).size();
    ASSERT_GT(size, 20000);
    ASSERT_LT(size, 160 * 1024) << size << " bytes: too large for the tmpfs";
    qint64 room = GetParam().room == Room::JustShort ? size - 200 : GetParam().room == Room::Half ? size / 2 : 0;

    const QString target = disk.FilePath("grid.pdf");
    Printer().SetOutputFileName(target);
    fill(3, 20);
    g.Print();
    const QByteArray previous = testsupport::ReadAll(target);
    ASSERT_EQ(pdfPageCount(target), 1);
    fill(3, 500);
    if (tmpfs) {
        // A filler leaves the room in whole pages of the tmpfs.
        struct statvfs st {};
        ASSERT_EQ(::statvfs(QFile::encodeName(disk.Path()).constData(), &st), 0);
        const qint64 block = static_cast<qint64>(st.f_frsize);
        room = room / block * block;
        const qint64 free = static_cast<qint64>(st.f_bavail) * block;
        ASSERT_GT(free, room);
        disk.Put(".filler", QByteArray(free - room, 'f'));
    }
    QString why;
    {
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        if (!tmpfs) {
            rlimit lim = old;
            lim.rlim_cur = static_cast<rlim_t>(room);
            ::setrlimit(RLIMIT_FSIZE, &lim);
        }
        try {
            g.Print();
        } catch (const EPrinter& e) {
            why = QString::fromStdString(e.what());
        }
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
    }
    EXPECT_FALSE(why.isEmpty()) << "the print reported success";
    EXPECT_TRUE(why.contains(target) && why.contains(disk.Reason())) << why.toStdString();
    EXPECT_FALSE(Printer().Printing());
    EXPECT_EQ(testsupport::ReadAll(target), previous);
    EXPECT_EQ(pdfPageCount(target), 1) << "poppler reads the previous file";
    QStringList left = QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(".filler");
    EXPECT_EQ(left, QStringList{"grid.pdf"}) << "a temporary file was left";

    // With room again the same job replaces the file.
    QFile::remove(disk.FilePath(".filler"));
    g.Print();
    EXPECT_EQ(pdfPageCount(target), g.PrintNrOfPages());
    EXPECT_GT(g.PrintNrOfPages(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Disks, PrintingOnAFullDisk,
    testing::Values(FullDiskPrint{"tmpfs_just_short", testsupport::FullDisk::Tmpfs, Room::JustShort},
                    FullDiskPrint{"tmpfs_half", testsupport::FullDisk::Tmpfs, Room::Half},
                    FullDiskPrint{"file_size_limit_just_short", testsupport::FullDisk::FileSizeLimit, Room::JustShort},
                    FullDiskPrint{"file_size_limit_half", testsupport::FullDisk::FileSizeLimit, Room::Half},
                    FullDiskPrint{"no_room_at_all", testsupport::FullDisk::FileSizeLimit, Room::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Printing, AnUnknownSystemPrinterRaises)
{
    fill(2, 5);
    Printer().SetOutputFileName(QString());
    Printer().SetPrinterName("no-such-printer-here");
    try {
        g.Print();
        FAIL() << "printed on a printer that does not exist";
    } catch (const EPrinter& e) {
        EXPECT_NE(QString::fromStdString(e.what()).indexOf("no-such-printer-here"), -1);
    }
}

// Without CUPS there is no default printer: the job says so and nothing is left behind.
TEST_F(Printing, NoSystemPrinterAtAllRaisesAClearError)
{
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer";
    fill(2, 5);
    Printer().SetOutputFileName(QString());
    Printer().SetPrinterName(QString());
    try {
        g.Print();
        FAIL() << "printed without a printer";
    } catch (const EPrinter& e) {
        EXPECT_NE(QString::fromStdString(e.what()).indexOf("no default printer"), -1) << e.what();
    }
    EXPECT_FALSE(Printer().Printing());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// --- Preview ------------------------------------------------------------------------------------------------

TEST_F(Printing, PreviewPageDrawsTheChosenPageOnACanvas)
{
    fill(3, 200);
    g.PrintSettings().SetPageNr(ppBottomRight);
    g.PrintSettings().SetTitle(ppTopLeft);
    g.PrintSettings().SetTitleText("Preview title");
    TBitmap bmp;
    bmp.SetSize(420, 594);
    bmp.Canvas().Brush().SetColor(clWhite);
    bmp.Canvas().FillRect(TRect{0, 0, 420, 594});
    bmp.Canvas().SetPixelsPerInch(51);  // A4 is 420 x 594 pixels at this resolution
    g.SetPreviewPage(2);
    g.PrintPreview(bmp.Canvas(), TRect{0, 0, 420, 594});
    EXPECT_FALSE(g.IsPrintPreview());
    const QImage img = bmp.Image();
    QDir().mkpath(CFG_SCREENS_DIR);
    img.save(QStringLiteral(CFG_SCREENS_DIR "/print_preview_page2.png"));
    // Something dark (text and lines) lies in the table's area and nothing beyond the page.
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 500);
}

// Highlights and marks print as the screen shows them, on paper and in the preview; the printed words carry
// no tags.
TEST_F(Printing, HighlightsAndMarksPrintAndPreviewAsOnTheScreen)
{
    fill(3, 6);
    g.SetCells(1, 2, "find me here");
    g.HilightInGrid(false, false, "me");
    g.MarkInCell(false, 2, 4, "R004");
    g.Print();
    keepForLooking(pdf(), "grid_print_highlight.pdf");
    const PrintedPage page(pdf(), dir.filePath("highlight"));
    keepForLooking(dir.filePath("highlight.png"), "grid_print_highlight.png");
    const QRgb hi = platform::ToQColor(HTMLHighlightBackColor()).rgb();
    const QRect me = page.box("me").toAlignedRect();
    ASSERT_FALSE(me.isEmpty());
    int behind = 0, beside = 0, red = 0;
    page.inkOf(hi, me, &behind);
    const QRect here = page.box("here").toAlignedRect();
    ASSERT_FALSE(here.isEmpty());
    page.inkOf(hi, here, &beside);
    EXPECT_GT(behind, me.width() * me.height() / 4);
    EXPECT_EQ(beside, 0);
    // The mark's red wave runs under the marked word.
    const QRect marked = page.box("R004C2").toAlignedRect();
    ASSERT_FALSE(marked.isEmpty());
    page.inkOf(qRgb(255, 0, 0), marked.adjusted(0, 0, 0, 4), &red);
    EXPECT_GT(red, 3);
    const QString text = pdfPages(pdf()).join(' ');
    EXPECT_TRUE(words(text).contains("R004C2"));
    EXPECT_FALSE(text.contains("<hi>") || text.contains("<e>") || text.contains("span"));

    TBitmap bmp;
    bmp.SetSize(420, 594);
    bmp.Canvas().Brush().SetColor(clWhite);
    bmp.Canvas().FillRect(TRect{0, 0, 420, 594});
    bmp.Canvas().SetPixelsPerInch(51);
    g.SetPreviewPage(1);
    g.PrintPreview(bmp.Canvas(), TRect{0, 0, 420, 594});
    const QImage img = bmp.Image();
    QDir().mkpath(CFG_SCREENS_DIR);
    img.save(QStringLiteral(CFG_SCREENS_DIR "/print_preview_highlight.png"));
    int shown = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            shown += std::abs(qRed(p) - qRed(hi)) < 40 && std::abs(qGreen(p) - qGreen(hi)) < 40 &&
                     std::abs(qBlue(p) - qBlue(hi)) < 40;
        }
    EXPECT_GT(shown, 4);
}

// Share of the 8 x 8 blocks with ink whose mean grey differs by more than a quarter between the pictures
// (over the part both cover): thin lines may land a pixel apart, the layout may not.
double inkMismatch(const QImage& a, const QImage& b)
{
    const int w = std::min(a.width(), b.width()) / 8, h = std::min(a.height(), b.height()) / 8;
    long differ = 0, ink = 0;
    const auto mean = [](const QImage& img, int bx, int by) {
        int sum = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) sum += qGray(img.pixel(bx * 8 + x, by * 8 + y));
        return sum / 64;
    };
    for (int by = 0; by < h; ++by)
        for (int bx = 0; bx < w; ++bx) {
            const int ma = mean(a, bx, by), mb = mean(b, bx, by);
            if (ma > 250 && mb > 250) continue;
            ++ink;
            differ += std::abs(ma - mb) > 64;
        }
    return ink == 0 ? 1.0 : double(differ) / double(ink);
}

TEST_F(Printing, EveryPreviewPageLooksLikeThePdfPage)
{
    const int n = printTitledPages(160);
    ASSERT_GT(n, 1);
    runTool("pdftoppm", {"-r", "50", "-gray", "-png", pdf(), dir.filePath("page")});
    for (int p = 1; p <= n; ++p) {
        SCOPED_TRACE(p);
        const QImage fromPdf(dir.filePath(QStringLiteral("page-%1.png").arg(p)));
        ASSERT_FALSE(fromPdf.isNull());
        TBitmap bmp;
        bmp.SetSize(fromPdf.width(), fromPdf.height());
        bmp.Canvas().SetPixelsPerInch(50);
        g.SetPreviewPage(p);
        g.PrintPreview(bmp.Canvas(), TRect{0, 0, fromPdf.width(), fromPdf.height()});
        EXPECT_EQ(g.PrintNrOfPages(), n);
        if (p == 2) bmp.Image().save(QStringLiteral(CFG_SCREENS_DIR "/print_preview_vs_pdf_page2.png"));
        EXPECT_LT(inkMismatch(bmp.Image(), fromPdf), 0.1);
    }
    // A page of another part of the table does not pass for this one.
    TBitmap other;
    const QImage first(dir.filePath("page-1.png"));
    other.SetSize(first.width(), first.height());
    other.Canvas().SetPixelsPerInch(50);
    g.SetPreviewPage(n);
    g.PrintPreview(other.Canvas(), TRect{0, 0, first.width(), first.height()});
    EXPECT_GT(inkMismatch(other.Image(), first), 0.25);
}

TEST_F(Printing, AFastPreviewDrawsTheSamePageWithoutCounting)
{
    fill(3, 2000);
    const auto page = [&](int Page) {
        auto bmp = std::make_unique<TBitmap>();
        bmp->SetSize(413, 585);
        bmp->Canvas().SetPixelsPerInch(50);
        g.SetPreviewPage(Page);
        g.PrintPreview(bmp->Canvas(), TRect{0, 0, 413, 585});
        return bmp->Image();
    };
    const QImage counted = page(3);
    const int pages = g.PrintNrOfPages();
    g.SetFastPrint(true);
    const QImage fast = page(3);
    EXPECT_EQ(g.PrintNrOfPages(), pages);  // no count ran
    EXPECT_LT(inkMismatch(fast, counted), 0.02);
    g.SetFastPrint(false);
}

TEST_F(Printing, ThePreviewWindowShowsTheSamePagesAsThePdf)
{
    fill(3, 200);
    g.PrintSettings().SetPageNr(ppBottomRight);
    g.Print();
    keepForLooking(pdf(), "print_preview_same.pdf");
    const int pdfPagesCount = pdfPageCount(pdf());
    testsupport::StrictScript script;
    int shown = -1;
    script.Push([&](ModalRequest& r) {
        auto* form = dynamic_cast<TPrintPreviewForm*>(r.form);
        EXPECT_NE(form, nullptr);
        if (!form) return int(mrCancel);
        form->UpdatePreview();
        shown = form->PageCount();
        form->SetCurrentPage(2);
        EXPECT_EQ(form->CurrentPage(), 2);
        EXPECT_TRUE(form->LastError().isEmpty());
        form->resize(900, 1250);
        testsupport::RenderToPng(form, "print_preview_window");
        return int(mrOk);
    });
    EXPECT_EQ(g.ShowPrintPreview(), mrOk);
    EXPECT_EQ(shown, pdfPagesCount);
}

// The preview window people page through: each page it shows looks like the PDF's page of that number.
TEST_F(Printing, ThePreviewWindowsPagesLookLikeThePdfPages)
{
    const int n = printTitledPages(130);  // the last page holds a few rows only
    ASSERT_GT(n, 1);
    testsupport::StrictScript script;
    script.Push([&](ModalRequest& r) {
        auto* form = dynamic_cast<TPrintPreviewForm*>(r.form);
        EXPECT_NE(form, nullptr);
        if (!form) return int(mrCancel);
        form->resize(700, 1000);
        form->UpdatePreview();
        form->show();  // lays the window out
        QApplication::processEvents();
        EXPECT_EQ(form->PageCount(), n);
        for (int p = 1; p <= n; ++p) {
            SCOPED_TRACE(p);
            form->SetCurrentPage(p);
            form->PreviewWidget()->fitInView();  // the whole sheet in sight
            QApplication::processEvents();
            auto* view = form->PreviewWidget()->findChild<QGraphicsView*>();
            if (!view) {
                ADD_FAILURE() << "no view in the preview";
                break;
            }
            const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The sheet is the white area on the view's darker background.
            QRect sheet;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (qGray(shown.pixel(x, y)) > 250) sheet |= QRect(x, y, 1, 1);
            if (sheet.width() <= 200) {
                ADD_FAILURE() << "no sheet in the window";
                continue;
            }
            // Its neighbours may show above and below: the sheet in the middle of the view ends where its right
            // edge meets the background.
            const int edge = sheet.right() - 1;
            int top = shown.height() / 2, bottom = top;
            while (top > 0 && qGray(shown.pixel(edge, top - 1)) > 250) --top;
            while (bottom + 1 < shown.height() && qGray(shown.pixel(edge, bottom + 1)) > 250) ++bottom;
            sheet.setTop(top);
            sheet.setBottom(bottom);
            EXPECT_NEAR(double(sheet.height()) / sheet.width(), 297.0 / 210.0, 0.02);
            const QString prefix = dir.filePath(QStringLiteral("window%1").arg(p));
            runTool("pdftoppm", {"-gray", "-png", "-singlefile", "-f", QString::number(p), "-l", QString::number(p),
                                 "-scale-to-x", QString::number(sheet.width()), "-scale-to-y",
                                 QString::number(sheet.height()), pdf(), prefix});
            const QImage fromPdf(prefix + ".png");
            EXPECT_FALSE(fromPdf.isNull());
            const QImage page = shown.copy(sheet);
            if (p == 2) page.save(QStringLiteral(CFG_SCREENS_DIR "/print_preview_window_page2.png"));
            EXPECT_LT(inkMismatch(page, fromPdf), 0.1);
            if (p == n) {
                // The short last page does not pass for the first one.
                const QImage first(dir.filePath(QStringLiteral("window1.png")));
                EXPECT_GT(inkMismatch(page, first.scaled(page.size())), 0.25);
            }
        }
        return int(mrOk);
    });
    EXPECT_EQ(g.ShowPrintPreview(), mrOk);
}

}  // namespace

// --- Bitmaps and icons stretched onto the page, the printer's landscape turn, HTML cell corners ----------

// A bitmap's own pixels are stretched into the rectangle, its transparent colour too; the canvas's own
// drawing leaves that colour out.
TEST(StretchBitmapToCanvas, PaintsEveryPixelOfTheBitmapStretched)
{
    TBitmap b;
    fillBitmap(b, 2, 2, Orange);
    b.Canvas().SetPixels(0, 0, tcolor(Blue));
    b.SetTransparentColor(tcolor(Blue));
    b.SetTransparent(true);
    for (bool stretch : {true, false}) {
        SCOPED_TRACE(stretch ? "stretched to the canvas" : "the canvas's own stretch");
        TBitmap page;
        fillBitmap(page, 30, 30, qRgb(255, 255, 255));
        if (stretch)
            StretchBitmapToCanvas(page.Canvas(), TRect{5, 5, 25, 25}, b);
        else
            page.Canvas().StretchDraw(TRect{5, 5, 25, 25}, b);
        const QImage& img = page.Image();
        EXPECT_EQ(img.pixel(2, 2), qRgb(255, 255, 255)) << "nothing outside the rectangle";
        EXPECT_EQ(img.pixel(20, 20), Orange);
        EXPECT_EQ(img.pixel(8, 8), stretch ? Blue : qRgb(255, 255, 255));
    }
}

// The bitmap's pixels are combined bit by bit with what the canvas holds, by the operation asked for; a
// canvas that cannot give its pixels back (a recorded picture, as a printer's page) refuses to combine.
TEST(StretchBitmapToCanvas, CombinesWithTheCanvasByTheRasterOperation)
{
    const QRgb ground = qRgb(0xF0, 0x0F, 0x33), source = qRgb(0x3C, 0xFF, 0x55);
    TBitmap b;
    fillBitmap(b, 2, 2, source);
    struct Case {
        const char* name;
        TRasterOp rop;
        QRgb after;
    };
    const Case cases[] = {{"copy", SRCCOPY, source},
                          {"and", SRCAND, qRgb(0x30, 0x0F, 0x11)},
                          {"or", SRCPAINT, qRgb(0xFC, 0xFF, 0x77)},
                          {"exclusive or", SRCINVERT, qRgb(0xCC, 0xF0, 0x66)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap page;
        fillBitmap(page, 30, 30, ground);
        StretchBitmapToCanvas(page.Canvas(), TRect{5, 5, 25, 25}, b, c.rop);
        const QImage& img = page.Image();
        EXPECT_EQ(img.pixel(2, 2), ground) << "nothing outside the rectangle";
        EXPECT_EQ(img.pixel(5, 5), c.after);
        EXPECT_EQ(img.pixel(24, 24), c.after);
        EXPECT_EQ(img.pixel(25, 25), ground);
    }
    QPicture recorded;
    TCanvas onRecord(&recorded);
    EXPECT_NO_THROW(StretchBitmapToCanvas(onRecord, TRect{0, 0, 4, 4}, b));
    EXPECT_THROW(StretchBitmapToCanvas(onRecord, TRect{0, 0, 4, 4}, b, SRCINVERT), platform::Exception);
}

// An icon's mask copied and its colours laid over it with an exclusive or give the icon on white.
TEST(StretchBitmapToCanvas, AMaskCopiedAndColoursCombinedGiveTheIconOnWhite)
{
    const QRgb orange = qRgb(255, 128, 0);
    TBitmap mask, colours;
    fillBitmap(mask, 2, 1, qRgb(255, 255, 255));
    mask.Canvas().SetPixels(1, 0, clBlack);
    fillBitmap(colours, 2, 1, qRgb(0, 0, 0));
    colours.Canvas().SetPixels(1, 0, tcolor(orange));
    TBitmap page;
    fillBitmap(page, 20, 10, qRgb(0, 0, 255));
    StretchBitmapToCanvas(page.Canvas(), TRect{0, 0, 20, 10}, mask);
    StretchBitmapToCanvas(page.Canvas(), TRect{0, 0, 20, 10}, colours, SRCINVERT);
    EXPECT_EQ(page.Image().pixel(4, 5), qRgb(255, 255, 255));
    EXPECT_EQ(page.Image().pixel(15, 5), orange);
}

// An icon's see-through pixels print white, as its mask copied under its colours leaves them, not in the
// cell's colour.
TEST_F(PrintingGraphics, AnIconStandsOnWhiteInAColouredCell)
{
    fill(3, 5);
    g.SetCells(1, 2, "");
    g.SetColors(1, 2, tcolor(Pink));
    g.PrintSettings().SetBorders(pbNoborder);
    TIcon icon;
    fillBitmap(icon, 16, 16, Orange);
    icon.Canvas().Brush().SetColor(0xFF00FF);
    icon.Canvas().FillRect(TRect{0, 0, 8, 8});
    icon.SetTransparentColor(0xFF00FF);
    g.CreateCellGraphic(1, 2)->SetIcon(&icon, haLeft, vaTop);
    g.Print();
    const PrintedPage page(pdf(), dir.filePath("icon"), 144);
    const QRect ink = page.inkOf(Orange);
    ASSERT_FALSE(ink.isEmpty());
    ASSERT_GT(page.inkOf(Pink).width(), ink.width()) << "the cell's colour is around the icon";
    // The see-through quarter: 8 screen pixels of 16, the top-left of the icon's 24 x 24 pixels here.
    const QRect corner(ink.topLeft() + QPoint(ink.width() / 4, ink.height() / 4), QSize(3, 3));
    int white = 0;
    page.inkOf(qRgb(255, 255, 255), corner, &white);
    EXPECT_EQ(white, 9);
    EXPECT_TRUE(page.inkOf(Orange, corner.translated(ink.width() / 2, ink.height() / 2)).isValid());
}

// With PrinterDriverFix a printer whose landscape is not turned by 270 degrees gets rotated text turned the
// other way while printing; a preview, and a printer turned by 270, keep the text as the screen turns it.
TEST_F(Printing, PrinterDriverFixTurnsRotatedTextTheOtherWayOnAPrinterNotTurnedBy270)
{
    const QRgb red = qRgb(230, 0, 0);
    fill(3, 5);
    g.SetMultilineCells(true);
    QStringList lines;
    for (int i = 1; i <= 16; ++i) lines << QStringLiteral("l%1").arg(i);
    g.SetCells(0, 2, lines.join(QStringLiteral("\r\n")));
    g.SetCells(1, 1, QStringLiteral("Widecolumnwidecolumnwidecolumn"));
    g.AddRotated(1, 2, 90, QStringLiteral("Turned"));
    g.SetFontColors(1, 2, tcolor(red));
    g.OnGetAlignment = [&](TObject*, int ARow, int ACol, TAlignment& H, TVAlignment& V) {
        if (ACol == 1 && ARow == 2) H = taCenter, V = vtaCenter;
    };
    struct Printed {
        QRect ink, cell;
    };
    const auto print = [&](bool fix, int angle) {
        g.SetPrinterDriverFix(fix);
        Printer().SetOrientationAngle(angle);
        g.Print();
        Printer().SetOrientationAngle(90);
        const PrintedPage page(pdf(), dir.filePath(QStringLiteral("fix%1_%2").arg(fix).arg(angle)), 144);
        const QRectF above = page.box("Widecolumnwidecolumnwidecolumn"), below = page.box("R003C1"),
                     next = page.box("R001C2");
        const QRect cell = QRectF(QPointF(above.left(), above.bottom()), QPointF(next.left(), below.top())).toRect();
        return Printed{page.inkOf(red, cell.adjusted(-20, -20, 20, 20)), cell};
    };
    const Printed plain = print(false, 90), fixed = print(true, 90), fixed270 = print(true, 270);
    ASSERT_FALSE(plain.ink.isNull() || fixed.ink.isNull() || fixed270.ink.isNull());
    EXPECT_GT(plain.ink.height(), 2 * plain.ink.width());
    EXPECT_TRUE(plain.cell.contains(plain.ink));
    // From the same start point the text runs down instead of up, its letters on the other side.
    EXPECT_GE(fixed.ink.top(), plain.ink.bottom() - 4);
    EXPECT_LE(fixed.ink.right(), plain.ink.left() + 4);
    EXPECT_GT(fixed.ink.height(), 2 * fixed.ink.width());
    EXPECT_EQ(fixed270.ink, plain.ink);

    // A preview is no printer: the fix changes nothing there.
    const auto preview = [&](bool fix) {
        g.SetPrinterDriverFix(fix);
        TBitmap bmp;
        bmp.SetSize(1050, 1485);
        bmp.Canvas().SetPixelsPerInch(127);
        g.SetPreviewPage(1);
        g.PrintPreview(bmp.Canvas(), TRect{0, 0, 1050, 1485});
        return bmp.Image().copy();
    };
    EXPECT_TRUE(preview(true) == preview(false));
}

// An HTML cell's text starts at the cell's own corner, where a plain text starts half a "g" further in.
TEST_F(PrintingHtml, AnHtmlCellStartsAtItsCellsEdgeWithoutThePlainTextsPadding)
{
    fill(2, 4);
    g.SetCells(0, 1, QStringLiteral("Plainword"));
    g.SetCells(0, 2, QStringLiteral("<b>Htmlword</b>"));
    g.Print();
    const PrintedPage page(pdf(), dir.filePath("htmledge"));
    const QRectF plain = page.box("Plainword"), html = page.box("Htmlword");
    ASSERT_FALSE(plain.isEmpty() || html.isEmpty());
    // Half a "g" of the print font: some 2 to 3 points.
    EXPECT_LT(html.left(), plain.left() - 1.0);
    EXPECT_GT(html.left(), plain.left() - 6.0);
    EXPECT_GT(html.top(), plain.bottom()) << "the rows keep their order";
}

