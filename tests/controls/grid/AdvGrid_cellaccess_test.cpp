// Cell access of the grid control: texts and objects in both index spaces, bad access, the per-cell look and
// row colours, cell controls, the current cell, zoom, numeric conversion and the version.
#include "controls/grid/AdvGrid.h"

#include "GridTestSupport.h"
#include "common/RepaintSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Drives a grid of 5 columns by 8 rows through its cell accessors and compares what they store,
// report or raise. SetUp gives the cells texts of the form "column,row", so a text read back tells
// which stored cell the index reached. Most tests then hide columns or rows, which makes real and
// displayed indexes differ, and check which of the two an accessor takes. The fixture builds a
// fresh grid for each test, so hidden rows, colours and hooks do not carry over.
class AccessGrid : public testing::Test {
protected:
    void SetUp() override
    {
        g.SetColCount(5);
        g.SetRowCount(8);
        // The size has to be set before this fill, because a write outside the grid raises an
        // error. The text "3,5" stands for column 3, row 5.
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 5; ++c) g.SetAllCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
    }
    TZurIrovodUdav g;
};

// --- Both index spaces --------------------------------------------------------------------------------------

TEST_F(AccessGrid, AHiddenColumnKeepsItsRealIndexInBothSpaces)
{
    g.HideColumn(2);
    // No row is hidden here, so row 5 is the same in both spaces and just the column could go
    // astray. The index stays 3 although column 2 is hidden; a grid that counted shown columns
    // would write to the cell "4,5".
    g.SetAllCells(3, 5, "via real row");
    EXPECT_EQ(g.Cells(3, 5), "via real row") << "Cells and AllCells name the same storage cell";
    g.SetCells(3, 6, "via displayed row");
    EXPECT_EQ(g.AllCells(3, 6), "via displayed row");
    // One hidden column lies before real column 3, so it is painted at 3 - 1 = 2.
    EXPECT_EQ(g.DisplColIndex(3), 2) << "the cell is painted in displayed column 2";
    EXPECT_EQ(g.AllCells(2, 1), "2,1") << "the hidden column is still readable";
}

TEST_F(AccessGrid, HiddenRowsAreServedFromTheStoreThroughTheDisplayHook)
{
    // Hides real rows 1 to 2, which moves real row 3 up to displayed row 3 - 2 = 1.
    g.HideRows(1, 2);
    std::vector<std::pair<int, int>> hooked;
    // The hook notes the indexes it is given and wraps the text in brackets, so a read shows both
    // that it passed the hook and where the grid believed the cell to be.
    g.OnGetDisplText = [&](TObject*, int c, int r, QString& v) {
        hooked.emplace_back(c, r);
        v = "<" + v + ">";
    };
    EXPECT_EQ(g.AllCells(4, 3), "<4,3>") << "real row 3 is displayed row 1";
    EXPECT_EQ(hooked.back(), (std::pair<int, int>{4, 1}));
    EXPECT_EQ(g.AllCells(4, 2), "<4,2>") << "a hidden row passes the hook too";
    // A hidden row has no displayed index, so the hook is handed the real one. The same pair {4,
    // 2} would also arrive for real row 4, which is displayed row 2 now.
    EXPECT_EQ(hooked.back(), (std::pair<int, int>{4, 2}));
    EXPECT_EQ(g.AllGridCells(4, 2), "4,2") << "the raw text skips the hook";
    g.SetAllCells(0, 2, "new");
    g.SetAllGridCells(1, 2, "raw");
    // The hook goes first, so the reads below compare stored texts without brackets. Showing the
    // rows again makes real row 2 displayed row 2, where Cells can reach it.
    g.OnGetDisplText = nullptr;
    g.UnHideRows(1, 2);
    EXPECT_EQ(g.Cells(0, 2), "new");
    EXPECT_EQ(g.Cells(1, 2), "raw");
}

TEST_F(AccessGrid, AWriteToAShownGridRepaintsJustThatCell)
{
    g.SetScrollBars(Grids::ssNone);
    g.resize(400, 240);
    g.HideColumn(1);
    g.HideRow(2);
    testsupport::PaintRegionRecorder paints(&g);
    // The first paint of the window has to be over before the cases run; otherwise it would be
    // counted as the repaint of the first write.
    ASSERT_TRUE(paints.ShowAndSettle());
    // The displayed cell, its grid lines inside it.
    const auto cell = [&](int c, int r) {
        // The rectangle is clipped to the widget, as no paint region can reach beyond it.
        const TRect rc = g.CellRect(c, r);
        return QRegion(QRect(rc.Left, rc.Top, rc.Width(), rc.Height())).intersected(g.rect());
    };
    struct Case {
        const char* what;
        std::function<void()> write;
        int col, row;  // displayed; -1: nothing repainted
    };
    // Column 1 and row 2 are hidden. Real cell (3, 5) is therefore displayed at (2, 4), and real
    // column 4 in displayed row 1 at (3, 1). A write to a hidden row or column changes nothing on
    // the screen and must not cause a repaint.
    const Case cases[] = {
        {"SetCellsEx (real indexes)", [&] { g.SetCellsEx(3, 5, "a"); }, 2, 4},
        {"SetCells (real column, displayed row)", [&] { g.SetCells(4, 1, "b"); }, 3, 1},
        {"SetCellsEx of a hidden row", [&] { g.SetCellsEx(3, 2, "c"); }, -1, -1},
        {"SetCellsEx of a hidden column", [&] { g.SetCellsEx(1, 5, "d"); }, -1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.write();
        // Flushing after each write keeps the painted regions of the cases apart.
        const QRegion painted = paints.Flush();
        if (k.col < 0)
            EXPECT_TRUE(painted.isEmpty());
        else
            EXPECT_EQ(painted, cell(k.col, k.row));
    }
    EXPECT_EQ(g.AllCells(3, 5), "a");
    // The write to hidden row 2 was stored although it painted nothing.
    EXPECT_EQ(g.AllCells(3, 2), "c");
}

TEST_F(AccessGrid, WideAccessorsReadAndWriteTheSameTexts)
{
    // Row 4 is hidden, so the wide pair and the plain reader have to find the same stored cell by
    // its real row. The text is not ASCII, which a narrowing conversion on the way would spoil.
    g.HideRow(4);
    g.SetAllWideCells(1, 4, QString::fromUtf8("\xce\xb1\xce\xb2"));
    EXPECT_EQ(g.AllWideCells(1, 4), QString::fromUtf8("\xce\xb1\xce\xb2"));
    EXPECT_EQ(g.AllCells(1, 4), QString::fromUtf8("\xce\xb1\xce\xb2"));
    g.SetWideCells(2, 1, "w");
    EXPECT_EQ(g.WideCells(2, 1), "w");
}

TEST_F(AccessGrid, BadAccessGivesTheSpecifiedAnswers)
{
    struct Case {
        const char* what;
        std::function<void()> access;
        const char* error;
    };
    // Valid columns are 0 to 4 and valid rows 0 to 7, so 5 and 8 are the first bad values. Each
    // case breaks just one index, so the message has to name that one. The raw reader AllGridCells
    // raises an error where AllCells below gives an empty text.
    const std::vector<Case> cases = {
        {"write a negative column", [&] { g.SetAllCells(-1, 0, "x"); }, "Invalid column accessed"},
        {"write past the real columns", [&] { g.SetAllCells(5, 0, "x"); }, "Invalid column accessed"},
        {"write past the real rows", [&] { g.SetAllCells(0, 8, "x"); }, "Invalid row accessed"},
        {"raw read with a negative row", [&] { (void)g.AllGridCells(0, -1); }, "Invalid row accessed"},
        {"raw write past the columns", [&] { g.SetAllGridCells(7, 1, "x"); }, "Invalid column accessed"},
        {"object past the rows", [&] { (void)g.AllObjects(0, 99); }, "Invalid row accessed"},
        {"colour of a negative column", [&] { (void)g.Colors(-1, 1); }, "Invalid column accessed"},
        {"colour past the displayed rows", [&] { g.SetColors(1, 8, clRed); }, "Invalid row accessed"},
        {"row colour of a negative row", [&] { g.SetRowColor(-1, clRed); }, "Invalid row accessed"},
        {"control past the columns", [&] { g.SetCellControls(9, 1, nullptr); }, "Invalid column accessed"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(errorOf(k.access), k.error);
    }
    EXPECT_EQ(g.AllCells(-1, 2), "") << "reading outside the grid gives the empty text";
    EXPECT_EQ(g.AllCells(2, -1), "");
    EXPECT_EQ(g.AllCells(5, 2), "");
    EXPECT_EQ(g.AllCells(2, 8), "");
    // Column 0 is where a bad index forced into the range would do its damage, so its texts must
    // all be as SetUp left them.
    for (int r = 0; r < 8; ++r) ASSERT_EQ(g.Cells(0, r), QStringLiteral("0,%1").arg(r)) << "no bad write landed";
}

// --- Objects ---------------------------------------------------------------------------------------------

TEST_F(AccessGrid, ObjectsOfHiddenRowsComeFromTheirProperties)
{
    // The grid is handed pointers to local objects that end before the fixture's grid does, so it
    // must not delete them.
    TObject a;
    TObject b;
    g.SetAllObjects(1, 3, &a);
    g.HideRow(3);
    // HideRow takes the real row: with row 3 already hidden, 5 still means real row 5 and not the
    // row displayed there.
    g.HideRow(5);
    EXPECT_EQ(g.AllObjects(1, 3), &a) << "the user object, not the properties object";
    ASSERT_NE(g.GetObjectByRealRow(1, 3), nullptr);
    // The stored entry is a properties object that carries the user object inside it. AllObjects
    // unwraps it, while GetObjectByRealRow gives the wrapper.
    EXPECT_EQ(g.GetObjectByRealRow(1, 3)->CellObject(), &a);
    g.SetAllObjects(2, 5, &b);  // a hidden cell without properties gets them
    EXPECT_EQ(g.AllObjects(2, 5), &b);
    EXPECT_EQ(g.GetObjectByRealRow(2, 5)->OwnerRow(), -1) << "a hidden cell has no displayed row";
    g.UnHideRowsAll();
    EXPECT_EQ(g.Objects(2, 5), &b);
    // While hidden the owner row was -1. Showing the rows must write the displayed row back, and
    // with nothing hidden that equals the real row.
    EXPECT_EQ(g.GetGridObject(2, 5)->OwnerRow(), 5) << "its properties know their displayed row again";
    EXPECT_EQ(g.GetGridObject(1, 3)->OwnerRow(), 3);
}

// --- Per-cell look and row colours --------------------------------------------------------------------------

TEST_F(AccessGrid, ReadersOfUntouchedCellsCreateNothingExceptWordWraps)
{
    // These readers answer with defaults for a cell that has no properties object. The check at
    // the end of the group proves that none of them made one.
    EXPECT_EQ(g.Colors(2, 2), clNone);
    EXPECT_EQ(g.ColorsTo(2, 2), clNone);
    EXPECT_EQ(g.FontColors(2, 2), clNone);
    EXPECT_EQ(g.FontSizes(2, 2), 0);
    EXPECT_EQ(g.FontNames(2, 2), "");
    EXPECT_TRUE(g.FontStyles(2, 2).Empty());
    EXPECT_EQ(g.Alignments(2, 2), taLeftJustify);
    EXPECT_EQ(g.Gradients(2, 2), GradientVertical);
    EXPECT_FALSE(g.ReadOnly(2, 2));
    EXPECT_EQ(g.CellControls(2, 2), nullptr);
    EXPECT_FALSE(g.HasCellProperties(2, 2));
    // This read has to come after the check above, since it creates the properties object and
    // fills it from the grid's own word wrap setting.
    EXPECT_EQ(g.WordWraps(2, 2), g.WordWrap());
    EXPECT_TRUE(g.HasCellProperties(2, 2)) << "reading the word wrap creates the properties";
}

TEST_F(AccessGrid, WritersStoreTheLookOfOneCell)
{
    // The indexes below are real columns: 3 still means real column 3 with column 1 hidden, and
    // the hidden column 1 can be coloured as well.
    g.HideColumn(1);
    g.SetColors(1, 2, clRed);  // a hidden real column keeps its look
    g.SetColorsTo(3, 2, clBlue);
    g.SetGradientDir(3, 2, GradientHorizontal);
    g.SetReadOnly(3, 2, true);
    g.SetWordWraps(3, 2, false);
    g.SetFontColors(3, 2, clGreen);
    g.SetFontStyles(3, 2, TFontStyles{fsBold});
    g.SetFontSizes(3, 2, 14);
    g.SetFontNames(3, 2, "Serif");
    g.SetAlignments(3, 2, taRightJustify);
    EXPECT_EQ(g.Colors(1, 2), clRed);
    EXPECT_EQ(g.ColorsTo(3, 2), clBlue);
    EXPECT_EQ(g.Gradients(3, 2), GradientHorizontal);
    EXPECT_TRUE(g.ReadOnly(3, 2));
    EXPECT_FALSE(g.WordWraps(3, 2));
    EXPECT_EQ(g.FontColors(3, 2), clGreen);
    EXPECT_TRUE(g.FontStyles(3, 2).Contains(fsBold));
    EXPECT_EQ(g.FontSizes(3, 2), 14);
    EXPECT_EQ(g.FontNames(3, 2), "Serif");
    EXPECT_EQ(g.Alignments(3, 2), taRightJustify);
    TFont f;
    f.SetName("Mono");
    f.SetSize(9);
    f.SetColor(clMaroon);
    // The font goes to another cell, (4, 4), so the name, size and colour read back cannot stem
    // from the single writes to (3, 2).
    g.SetCellFont(4, 4, f);
    EXPECT_EQ(g.FontNames(4, 4), "Mono");
    EXPECT_EQ(g.FontSizes(4, 4), 9);
    EXPECT_EQ(g.FontColors(4, 4), clMaroon);
}

TEST_F(AccessGrid, ClearingARowColourKeepsEveryOtherProperty)
{
    // Column 0 is fixed and column 4 hidden, so a row colour should reach columns 1 to 4 and leave
    // 0 alone.
    g.SetFixedCols(1);
    g.HideColumn(4);
    g.SetReadOnly(2, 3, true);
    g.SetFontStyles(2, 3, TFontStyles{fsItalic});
    // The merged block covers columns 1 and 2 of row 3. Cell (2, 3) is thus inside it without
    // being its base, and also carries the read-only flag and the italic style, all of which must
    // outlive a cleared colour.
    g.MergeCells(1, 3, 2, 1);
    TObject user;
    g.SetObjects(3, 3, &user);
    struct Case {
        const char* what;
        std::function<void(TColor)> set;
        std::function<TColor(int)> get;
    };
    const std::vector<Case> cases = {
        {"RowColor", [&](TColor c) { g.SetRowColor(3, c); }, [&](int c) { return g.Colors(c, 3); }},
        {"RowColorTo", [&](TColor c) { g.SetRowColorTo(3, c); }, [&](int c) { return g.ColorsTo(c, 3); }},
        {"RowFontColor", [&](TColor c) { g.SetRowFontColor(3, c); }, [&](int c) { return g.FontColors(c, 3); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.set(clYellow);
        for (int c = 1; c < 5; ++c) EXPECT_EQ(k.get(c), clYellow) << "column " << c << " (hidden ones too)";
        EXPECT_NE(k.get(0), clYellow) << "the fixed column is left alone";
        // clNone takes the colour away again. The checks after it run once per kind of colour, so
        // a failure names the setter that dropped more than its colour.
        k.set(clNone);
        for (int c = 1; c < 5; ++c) EXPECT_EQ(k.get(c), clNone);
        EXPECT_TRUE(g.ReadOnly(2, 3));
        EXPECT_TRUE(g.FontStyles(2, 3).Contains(fsItalic));
        EXPECT_TRUE(g.IsMergedCell(2, 3));
        EXPECT_EQ(g.Objects(3, 3), &user);
    }
}

// --- Widths, display forms, search ---------------------------------------------------------------------------

TEST_F(AccessGrid, AllColWidthsReachHiddenColumns)
{
    g.SetAllColWidths(2, 50);
    g.HideColumn(2);
    EXPECT_EQ(g.AllColWidths(2), 50);
    g.SetAllColWidths(2, 70);
    EXPECT_TRUE(g.IsHiddenColumn(2));
    g.UnHideColumn(2);
    // Asking the base class shows that the 70 written while the column was hidden is really
    // applied once it is back, and not just remembered.
    EXPECT_EQ(g.TStringGrid::ColWidths(2), 70);
    g.SetAllColWidths(99, 10);  // outside: ignored
    EXPECT_EQ(g.AllColWidths(99), 0);
}

TEST_F(AccessGrid, StrippedLinesAndWideForms)
{
    // The bold tags vanish, br and HR become line breaks in either letter case, and the form with
    // a slash is removed without a break.
    g.SetCells(1, 1, "<B>bold</B><br>next<HR>end<BR/>!");
    EXPECT_EQ(g.StrippedCells(1, 1), "bold\r\nnext\r\nend!");  // only the plain tags break lines
    g.SetCells(1, 2, "a\rb\rc");
    // Two carriage returns make three lines; an empty text still counts as one line.
    EXPECT_EQ(g.LinesInCell(1, 2), 3);
    g.SetCells(1, 3, "");
    EXPECT_EQ(g.LinesInCell(1, 3), 1);
    g.SetCells(1, 4, "|\\x");
    EXPECT_TRUE(g.IsWideCell(1, 4));
    EXPECT_FALSE(g.IsWideCell(1, 2));
    g.SetCells(1, 5, "1 < 2");
    EXPECT_EQ(g.StrippedCells(1, 5), "1 < 2") << "an unclosed bracket is text";
}

TEST_F(AccessGrid, IsCellSearchesEveryRealColumn)
{
    g.HideColumn(4);
    g.HideRow(2);
    // The value -7 is no valid index, so it shows whether a failed search leaves the result
    // variables untouched.
    int c = -7;
    int r = -7;
    EXPECT_TRUE(g.IsCell("4,6", c, r)) << "the last real column is hidden but searched";
    EXPECT_EQ(c, 4);
    // The results mix both spaces: the column is the real 4, while real row 6 comes back as 6 - 1
    // = 5 because row 2 is hidden.
    EXPECT_EQ(r, 5) << "found in displayed row 5";
    c = r = -7;
    EXPECT_FALSE(g.IsCell("4,", c, r)) << "whole texts only";
    EXPECT_EQ(c, -7);
    EXPECT_FALSE(g.IsCell("1,2", c, r)) << "hidden rows are not displayed rows";
}

// --- Cell controls -----------------------------------------------------------------------------------------

TEST_F(AccessGrid, CellControlsAreCountedOncePerCell)
{
    g.resize(400, 300);
    auto* a = new QWidget;
    auto* b = new QWidget;
    g.SetCellControls(1, 2, a);
    // The second control replaces the first in the same cell, so the count has to stay at 1 rather
    // than grow per call.
    g.SetCellControls(1, 2, b);
    EXPECT_EQ(g.CellControlCount(), 1);
    EXPECT_EQ(g.CellControls(1, 2), b);
    EXPECT_EQ(b->parentWidget(), &g);
    const TRect r = g.TStringGrid::CellRect(1, 2);
    // The control starts one pixel left of and above the cell and is one pixel wider and higher,
    // so it covers the line before the cell and ends at the cell's own edge.
    EXPECT_EQ(b->geometry(), QRect(r.Left - 1, r.Top - 1, r.Right - r.Left + 1, r.Bottom - r.Top + 1));
    g.SetCellControls(1, 2, nullptr);
    EXPECT_EQ(g.CellControlCount(), 0) << "set then cleared: the count is where it was";
    EXPECT_EQ(g.CellControls(1, 2), nullptr);
    // Clearing a cell that has no control must not take the count down to -1.
    g.SetCellControls(1, 2, nullptr);
    EXPECT_EQ(g.CellControlCount(), 0);
    EXPECT_EQ(g.ControlList().Count(), 0);
}

// --- Current cell ---------------------------------------------------------------------------------------------

TEST_F(AccessGrid, CurrentCellUsesTheRealColumnAndTheBaseCell)
{
    g.HideColumn(1);
    // SetCol takes the displayed column, while the current cell's text is that of the real one.
    g.SetCol(1);  // real column 2
    g.SetRow(3);
    EXPECT_EQ(g.CurrentCell(), "2,3");
    g.SetCurrentCell("now");
    EXPECT_EQ(g.AllCells(2, 3), "now");
    g.MergeCells(2, 2, 1, 2);  // rows 2..3 of real column 2, base (2, 2)
    g.SetCells(2, 2, "base");
    // The current row is still 3, whose own text was "now". As part of the merged block it answers
    // with the text of the base cell.
    EXPECT_EQ(g.GetCurrentCellText(), "base");
    EXPECT_EQ(g.CurrentCell(), "base");
}

// --- Zoom, numbers, version -----------------------------------------------------------------------------------

TEST_F(AccessGrid, ZoomStaysWithinTenStepsAndKeepsTinySizes)
{
    // Column 2 starts at 2 pixels so that the growth and shrinking of a tiny column can be
    // followed below.
    g.SetColWidths(2, 2);
    const int w1 = g.ColWidths(1);
    g.Zoom(3);
    g.Zoom(3);
    g.Zoom(3);
    EXPECT_EQ(g.ZoomFactor(), 9);
    // A step adds its pixels to the column width, so three steps of 3 give 9 more.
    EXPECT_EQ(g.ColWidths(1), w1 + 9);
    // The whole step is refused: the factor is not cut to 10, and the widths do not move either.
    g.Zoom(3);
    EXPECT_EQ(g.ZoomFactor(), 9) << "9 + 3 passes 10: ignored";
    EXPECT_EQ(g.ColWidths(1), w1 + 9);
    g.Zoom(-2);
    EXPECT_EQ(g.ZoomFactor(), 7);
    EXPECT_EQ(g.ColWidths(2), 2 + 9 - 2) << "width 11 shrinks to 9";
    // Set after the zoom, so this width never grew. Taking 2 away would leave 0, a column that
    // could no longer be seen.
    g.SetColWidths(3, 2);
    g.Zoom(-2);
    EXPECT_EQ(g.ColWidths(3), 2) << "a column 2 pixels wide stays";
}

TEST_F(AccessGrid, CellToRealConvertsOrNamesTheFailingPosition)
{
    struct Case {
        QString text;
        double value;
    };
    // Empty text counts as 0, round brackets mean a negative number, an exponent is accepted, and
    // "x 7" gives 7.
    for (const Case& k : {Case{"", 0}, Case{"12.5", 12.5}, Case{"-3", -3}, Case{"(4)", -4}, Case{"1e3", 1000},
                          Case{"x 7", 7}}) {
        g.SetCells(1, 3, k.text);
        EXPECT_DOUBLE_EQ(g.CellToReal(1, 3), k.value) << k.text.toStdString();
    }
    g.SetCells(1, 3, "1-2");
    // Positions count from 1: the minus sign after the first digit is at position 2. The brackets
    // name column, then row.
    EXPECT_EQ(errorOf([&] { (void)g.CellToReal(1, 3); }), "Error at position: 2 in Cell [1, 3].");
    g.SetCells(2, 4, "abc");
    EXPECT_EQ(errorOf([&] { (void)g.CellToReal(2, 4); }), "Error at position: 1 in Cell [2, 4].");
}

TEST(AdvGridVersion, VersionNumberAndText)
{
    TZurIrovodUdav g;
    EXPECT_EQ(g.VersionNr(), 0x06020103);
    EXPECT_EQ(g.VersionString(), "6.2.1.3 Sep, 2012");
}

}  // namespace
