// Cell rectangles of the grid control: clearing (the rectangle's columns with and without SaveHiddenCells,
// texts only or with properties, merged ranges partly inside, the named areas, the selection, hidden rows),
// trimming and colouring, merging and splitting runs of equal cells, and the recorded column order.
#include "controls/grid/AdvGrid.h"

#include "GridTestSupport.h"
#include "RowOpsSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace rowops;

namespace {

// A grid of 6 real columns and 6 rows, every cell its real "column,row" and coloured.
void fill(TZurIrovodUdav& g)
{
    // The sizes come first so that each cell written below exists. Tests hide columns or rows only
    // after this call, so displayed and real numbers still agree while filling.
    g.SetColCount(6);
    g.SetRowCount(6);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            g.SetAllCells(c, r, at(c, r));
            g.SetColors(c, r, clYellow);
        }
}

// "x" for an empty cell, "." for a kept one, by real column, one row per line.
QString cleared(TZurIrovodUdav& g)
{
    // The inner loop runs to AllColCount, so a hidden column still gets its letter. With real
    // column 2 hidden, a row stays six letters long and index 2 still stands for that column.
    QStringList lines;
    for (int r = 0; r < g.RowCount(); ++r) {
        QString line;
        for (int c = 0; c < g.AllColCount(); ++c) line += g.Cells(c, r).isEmpty() ? 'x' : '.';
        lines << line;
    }
    return lines.join('/');
}

}  // namespace

// --- Clearing ------------------------------------------------------------------------------------------------

TEST(AdvGridClear, TheAreasClearTheirCellsAndNothingElse)
{
    struct Case {
        const char* what;
        std::function<void(TZurIrovodUdav&)> clear;
        const char* after;
    };
    // ClearRect takes two corners, so 1, 2, 2, 3 means columns 1 to 2 and rows 2 to 3. The row and
    // column variants take a start and a count, so ClearCols(4, 1) empties column 4 alone. A
    // corner at 9 is cut back to the last index, 5.
    const std::vector<Case> cases{
        {"ClearRect", [](TZurIrovodUdav& g) { g.ClearRect(1, 2, 2, 3); }, "....../....../.xx.../.xx.../....../......"},
        {"ClearRect clipped", [](TZurIrovodUdav& g) { g.ClearRect(4, 4, 9, 9); }, "....../....../....../....../....xx/....xx"},
        {"ClearRows", [](TZurIrovodUdav& g) { g.ClearRows(1, 2); }, "....../xxxxxx/xxxxxx/....../....../......"},
        {"ClearCols", [](TZurIrovodUdav& g) { g.ClearCols(4, 1); }, "....x./....x./....x./....x./....x./....x."},
        {"ClearNormalRows", [](TZurIrovodUdav& g) { g.ClearNormalRows(2, 1); }, "....../....../.xxxx./....../....../......"},
        {"ClearNormalCols", [](TZurIrovodUdav& g) { g.ClearNormalCols(2, 2); }, "....../..xx../..xx../..xx../..xx../......"},
        {"ClearNormalCells", [](TZurIrovodUdav& g) { g.ClearNormalCells(); }, "....../.xxxx./.xxxx./.xxxx./.xxxx./......"},
        {"Clear", [](TZurIrovodUdav& g) { g.Clear(); }, "xxxxxx/xxxxxx/xxxxxx/xxxxxx/xxxxxx/xxxxxx"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TZurIrovodUdav g;
        fill(g);
        // One fixed column on the right and one footer row, together with the fixed column and row
        // the grid has at index 0, leave columns and rows 1 to 4 as normal cells. That is why
        // ClearNormalCells keeps the whole outer frame.
        g.SetFixedRightCols(1);
        g.SetFixedFooters(1);
        k.clear(g);
        EXPECT_EQ(cleared(g), k.after);
        // The fill coloured each cell, so a kept cell must still have properties and a cleared one
        // must have lost them along with its text.
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c)
                EXPECT_EQ(g.HasCellProperties(c, r), !g.Cells(c, r).isEmpty()) << "properties go with the text " << c << "," << r;
    }
}

TEST(AdvGridClear, SaveHiddenCellsTakesDisplayedColumnsAndKeepsTheHiddenOnes)
{
    struct Case {
        bool save;
        std::function<void(TZurIrovodUdav&)> clear;
        const char* after;
    };
    // Real column 2 hidden: displayed 2 is real 3.
    const std::vector<Case> cases{
        {true, [](TZurIrovodUdav& g) { g.ClearRect(2, 1, 2, 1); }, "....../...x../"},
        {false, [](TZurIrovodUdav& g) { g.ClearRect(2, 1, 2, 1); }, "....../..x.../"},
        {true, [](TZurIrovodUdav& g) { g.ClearRows(1, 1); }, "....../xx.xxx/"},
        {false, [](TZurIrovodUdav& g) { g.ClearRows(1, 1); }, "....../xxxxxx/"},
        {true, [](TZurIrovodUdav& g) { g.ClearRect(1, 1, 3, 1); }, "....../.x.xx./"},
    };
    // With SaveHiddenCells on, the rectangle counts displayed columns: 1 to 3 are real 1, 3 and 4,
    // which gives ".x.xx.". With it off the numbers are real ones, so column 2 is emptied although
    // it is hidden.
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "SaveHiddenCells " << k.save << ", expected " << k.after);
        TZurIrovodUdav g;
        fill(g);
        g.HideColumn(2);
        g.SetSaveHiddenCells(k.save);
        k.clear(g);
        // The expected texts cover only rows 0 and 1, hence the comparison by prefix.
        EXPECT_TRUE(cleared(g).startsWith(QString::fromLatin1(k.after))) << cleared(g).toStdString();
    }
}

TEST(AdvGridClear, TextOnlyKeepsPropertiesAndAPartlyClearedRangeIsSplit)
{
    TZurIrovodUdav g;
    fill(g);
    // With this switch on, clearing takes the text and leaves the colour; without it both go, as
    // the area test shows.
    g.SetClearTextOnly(true);
    g.ClearRect(1, 1, 1, 1);
    EXPECT_EQ(g.Cells(1, 1), "");
    EXPECT_EQ(g.Colors(1, 1), clYellow);

    TZurIrovodUdav m;
    fill(m);
    m.MergeCells(1, 1, 2, 3);  // columns 1..2, rows 1..3
    m.MergeCells(4, 2, 1, 2);  // wholly inside the cleared rectangle below
    // The rectangle covers columns 2 to 4 and rows 2 to 3. It meets the first range only in column
    // 2 and contains the second one completely. Both must be dissolved, since a range that kept
    // its old span would reach over emptied cells.
    m.ClearRect(2, 2, 4, 3);
    EXPECT_EQ(m.MergeCount(), 0) << "no range keeps a span over cleared cells";
    EXPECT_FALSE(m.IsMergedCell(1, 1));
    EXPECT_EQ(m.Cells(1, 1), "1,1") << "the part outside keeps its cells";
    EXPECT_EQ(m.Cells(4, 1), "4,1");
    EXPECT_EQ(m.Cells(2, 2), "");
}

TEST(AdvGridClear, TheSelectionIsClearedInItsMode)
{
    struct Case {
        const char* what;
        std::function<void(TZurIrovodUdav&)> select;
        const char* after;
    };
    // The same ClearSelection call has to follow the kind of selection. A marked row or column is
    // emptied from end to end, including its fixed cell at index 0, while a rectangle loses only
    // its own cells.
    const std::vector<Case> cases{
        {"rectangle", [](TZurIrovodUdav& g) { g.SetSelection(TGridRect{2, 2, 3, 3}); },
         "....../....../..xx../..xx../....../......"},
        {"rows",
         [](TZurIrovodUdav& g) {
             // The mode is switched on before the row is marked, so that ClearSelection works from
             // the marked rows and not from the current rectangle.
             g.MouseActions().SetDisjunctRowSelect(true);
             g.SetRowSelect(4, true);
         },
         "....../....../....../....../xxxxxx/......"},
        {"columns",
         [](TZurIrovodUdav& g) {
             g.MouseActions().SetDisjunctColSelect(true);
             g.SetColSelect(5, true);
         },
         ".....x/.....x/.....x/.....x/.....x/.....x"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TZurIrovodUdav g;
        fill(g);
        k.select(g);
        g.ClearSelection();
        EXPECT_EQ(cleared(g), k.after);
    }
}

TEST(AdvGridClear, ClearAllEmptiesTheHiddenRowsTooAndTheyStayHidden)
{
    for (bool all : {false, true}) {
        TZurIrovodUdav g;
        fill(g);
        g.HideRow(3);
        // Clear reaches only the rows on display, so hidden row 3 keeps its content, while
        // ClearAll empties that row as well. Neither of them may bring it back into view.
        all ? g.ClearAll() : g.Clear();
        EXPECT_TRUE(g.IsHiddenRow(3));
        EXPECT_EQ(g.AllGridCells(2, 3).isEmpty(), all);
        // The cell is read by its real row because row 3 has no displayed position. Its object
        // must go and stay together with its text.
        EXPECT_EQ(g.GetObjectByRealRow(2, 3) == nullptr, all);
        EXPECT_EQ(g.AllGridCells(2, 4), "");
    }
}

// --- Trimming and colouring ----------------------------------------------------------------------------------

TEST(AdvGridTrim, BlanksAndControlCharactersGoFromBothEnds)
{
    TZurIrovodUdav g;
    g.SetColCount(4);
    g.SetRowCount(3);
    // Blank, tab, carriage return and line feed stand at the ends, and one blank stands between
    // the letters. Only the inner one may survive, giving "a b".
    const QString padded = QStringLiteral(" \t a b \r\n");
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) g.SetCells(c, r, padded);
    g.TrimColumn(1);
    g.TrimRow(2);
    EXPECT_EQ(g.Cells(1, 0), "a b");
    EXPECT_EQ(g.Cells(3, 2), "a b");
    // This cell lies in neither column 1 nor row 2, so it must keep its padding.
    EXPECT_EQ(g.Cells(2, 1), padded);
    g.HideColumn(1);
    g.SetSaveHiddenCells(true);
    g.SetCells(2, 0, padded);
    g.TrimRect(1, 0, 1, 0);  // displayed 1 is real 2
    EXPECT_EQ(g.Cells(2, 0), "a b");
    g.TrimAll();
    // Neither the column, the row nor the rectangle call touched this cell, so only TrimAll can
    // have trimmed it.
    EXPECT_EQ(g.Cells(3, 1), "a b");
}

TEST(AdvGridColorRect, EveryCellOfTheRectangleClippedToTheGrid)
{
    TZurIrovodUdav g;
    g.SetColCount(4);
    g.SetRowCount(4);
    // The far corner lies outside the 4 by 4 grid, so the colour lands on columns and rows 2 to 3,
    // and the neighbour at column 1 stays uncoloured.
    g.ColorRect(2, 2, 9, 9, clRed);
    EXPECT_EQ(g.Colors(3, 3), clRed);
    EXPECT_EQ(g.Colors(2, 2), clRed);
    EXPECT_EQ(g.Colors(1, 2), clNone);
}

// --- Merging and splitting runs ------------------------------------------------------------------------------

TEST(AdvGridMergeRuns, RunsOfTwoOrMoreEqualCellsMerge)
{
    TZurIrovodUdav g;
    g.SetColCount(3);
    g.SetRowCount(8);
    const QStringList texts{"h", "A", "A", "B", "B", "B", "C", "C"};
    for (int r = 0; r < 8; ++r) g.SetCells(1, r, texts[r]);
    // The footer takes row 7, so the data rows are 1 to 6. The runs there are A in rows 1 to 2, B
    // in rows 3 to 5 and a single C in row 6.
    g.SetFixedFooters(1);
    g.MergeColumnCells(1, false);
    EXPECT_EQ(g.MergeCount(), 0) << "without other merges no row is merged alike elsewhere";
    // With true, equal text alone is enough to merge, so the first column does not need a merged
    // neighbour.
    g.MergeColumnCells(1, true);
    EXPECT_EQ(g.FullCell(1, 2), (TGridRect{1, 1, 1, 2}));
    EXPECT_EQ(g.FullCell(1, 4), (TGridRect{1, 3, 1, 5}));
    EXPECT_FALSE(g.IsMergedCell(1, 6)) << "C stands alone in the data rows; the footer row is not joined";
    EXPECT_EQ(g.MergeCount(), 2);

    // Column 2 merges only where column 1 is merged alike.
    for (int r = 1; r < 8; ++r) g.SetCells(2, r, QStringLiteral("same"));
    g.MergeColumnCells(2, false);
    EXPECT_EQ(g.FullCell(2, 2), (TGridRect{2, 1, 2, 2}));
    EXPECT_EQ(g.FullCell(2, 5), (TGridRect{2, 3, 2, 5}));

    // Two ranges in each column make four; splitting column 1 must leave the two of column 2
    // untouched.
    g.SplitColumnCells(1);
    EXPECT_FALSE(g.IsMergedCell(1, 1));
    EXPECT_FALSE(g.IsMergedCell(1, 4));
    EXPECT_EQ(g.MergeCount(), 2);
    g.SplitAllCells();
    EXPECT_EQ(g.MergeCount(), 0);
}

TEST(AdvGridMergeRuns, RowRunsMergeAcrossTheDataColumns)
{
    TZurIrovodUdav g;
    g.SetColCount(7);
    g.SetRowCount(3);
    const QStringList texts{"h", "x", "x", "x", "y", "y", "y"};
    for (int c = 0; c < 7; ++c) g.SetCells(c, 1, texts[c]);
    // Column 6 becomes fixed, so the data columns are 1 to 5 and the run of y ends at column 5
    // although column 6 holds the same text.
    g.SetFixedRightCols(1);
    g.MergeRowCells(1, true);
    EXPECT_EQ(g.FullCell(2, 1), (TGridRect{1, 1, 3, 1}));
    EXPECT_EQ(g.FullCell(4, 1), (TGridRect{4, 1, 5, 1})) << "the right fixed column is not joined";
    g.SplitRowCells(1);
    EXPECT_EQ(g.MergeCount(), 0);
    // Three rows end at index 2 and seven columns at index 6, so 3 and 7 are the first invalid
    // values.
    EXPECT_EQ(errorOf([&] { g.MergeRowCells(3, true); }), "Invalid row accessed");
    EXPECT_EQ(errorOf([&] { g.MergeColumnCells(7, true); }), "Invalid column accessed");
}

// --- Column order --------------------------------------------------------------------------------------------

TEST(AdvGridColumnOrder, ResetBringsEveryColumnBackAndShowsHiddenOnes)
{
    TZurIrovodUdav g;
    g.SetColCount(5);
    // Each header carries its original column number, so after the reset the text must equal the
    // index again.
    for (int c = 0; c < 5; ++c) g.SetCells(c, 0, QString::number(c));
    g.MoveColumn(0, 2);
    // The first move turns 0, 1, 2, 3, 4 into 1, 2, 0, 3, 4 and this one into 1, 4, 2, 0, 3, so
    // position 1 holds original column 4.
    g.MoveColumn(4, 1);
    g.HideColumn(3);
    EXPECT_EQ(g.ColumnAtPosition(1), 4);
    EXPECT_EQ(g.ColumnAtPosition(9), 9) << "outside the list: itself";
    g.ResetColumnOrder();
    EXPECT_EQ(g.NumHiddenColumns(), 0);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(g.Cells(c, 0), QString::number(c));
}

TEST(AdvGridColumnOrder, AListThatIsNoPermutationStillEnds)
{
    TZurIrovodUdav g;
    g.SetColCount(4);
    // Records the present order 0, 1, 2, 3, which the next lines then spoil.
    g.SetColumnOrder();
    g.ColumnOrder().SetInteger(1, 0);  // 0, 0, 2, 3
    // The list is now 0, 0, 2, -5: column 0 appears twice, and 1 and 3 are missing. A reset that
    // searched for them without a limit would never return, so reaching the last check is the main
    // result here.
    g.ColumnOrder().SetInteger(3, -5);
    g.ResetColumnOrder();
    EXPECT_EQ(g.ColCount(), 4);
}

TEST(AdvGridColumnOrder, ColumnByHeaderIsExactAndFindsHiddenColumns)
{
    TZurIrovodUdav g;
    g.SetColCount(4);
    g.SetCells(1, 0, QStringLiteral("Name"));
    g.SetCells(3, 0, QStringLiteral("Value"));
    g.HideColumn(3);
    // The real column number comes back, although the column is hidden and has no place on
    // display.
    EXPECT_EQ(g.ColumnByHeader(QStringLiteral("Value")), 3);
    // The comparison respects case, and -1 reports that no header matches.
    EXPECT_EQ(g.ColumnByHeader(QStringLiteral("name")), -1);
    EXPECT_EQ(g.ColumnByHeader(QStringLiteral("Name")), 1);
}
