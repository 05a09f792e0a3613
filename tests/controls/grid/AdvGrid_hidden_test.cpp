// Hidden rows and columns of the grid control: the display <-> real maps under mixed hiding, hiding and
// showing with contents, objects and sizes kept, filter levels, the parked selection, used cells, save
// ranges and hit tests.
#include "controls/grid/AdvGrid.h"

#include "GridTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <vector>

namespace {

// The text names the real cell it was written to, so a test that reads a cell can tell which real
// one answered: at(3, 5) gives "3,5".
QString at(int c, int r)
{
    return QStringLiteral("%1,%2").arg(c).arg(r);
}

// A grid of 6 real columns and 10 real rows whose every cell holds its real "column,row".
class HiddenGrid : public testing::Test {
protected:
    // Runs anew for each test on a fresh grid, so what one test hides cannot reach the next. The
    // counts come before the fill because SetAllCells raises an error for a column outside the
    // grid. Nothing is hidden yet, so displayed and real indexes still agree here.
    void SetUp() override
    {
        g.SetColCount(6);
        g.SetRowCount(10);
        g.SetFixedCols(1);
        g.SetFixedRows(1);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 6; ++c) g.SetAllCells(c, r, at(c, r));
    }
    // The texts of the displayed grid, row by row, read through the displayed row and the real column.
    std::vector<QStringList> displayed()
    {
        std::vector<QStringList> out;
        for (int r = 0; r < g.RowCount(); ++r) {
            QStringList row;
            // Cells takes a real column but a displayed row, so only the column is translated.
            // With column 2 hidden, c = 2 is read as real column 3; mapping r as well would skip
            // the hidden rows twice.
            for (int c = 0; c < g.ColCount(); ++c) row << g.Cells(g.RealColIndex(c), r);
            out.push_back(row);
        }
        return out;
    }
    TZurIrovodUdav g;
};

// --- Index maps -----------------------------------------------------------------------------------------

TEST_F(HiddenGrid, MapsFollowMixedHiddenRowsAndColumns)
{
    // The hide calls take real indexes, so the second one still means real column 4 although
    // column 2 has already gone. Columns 0, 1, 3, 5 and rows 0, 1, 2, 5, 6, 8, 9 stay on display.
    g.HideColumn(2);
    g.HideColumn(4);
    g.HideRows(3, 4);
    g.HideRow(7);
    ASSERT_EQ(g.ColCount(), 4);
    ASSERT_EQ(g.RowCount(), 7);
    EXPECT_EQ(g.TotalColCount(), 6);
    EXPECT_EQ(g.TotalRowCount(), 10);
    EXPECT_EQ(g.AllColCount(), 6);
    EXPECT_EQ(g.AllRowCount(), 10);

    struct Case {
        int from, to;
    };
    // Displayed -> real, including both ends and past them (past the end continues past the end).
    for (Case k : {Case{0, 0}, Case{1, 1}, Case{2, 3}, Case{3, 5}, Case{4, 6}, Case{5, 7}, Case{-1, -1}, Case{-9, -1}})
        EXPECT_EQ(g.RealColIndex(k.from), k.to) << "displayed column " << k.from;
    // Displayed row 3 steps over hidden rows 3 and 4 to real row 5; displayed row 5 also steps
    // over row 7 and gives 8.
    for (Case k : {Case{0, 0}, Case{2, 2}, Case{3, 5}, Case{4, 6}, Case{5, 8}, Case{6, 9}, Case{7, 10}, Case{-1, -1}})
        EXPECT_EQ(g.RealRowIndex(k.from), k.to) << "displayed row " << k.from;
    // Real -> displayed; a hidden one gives the next shown one's displayed index.
    for (Case k : {Case{0, 0}, Case{2, 2}, Case{3, 2}, Case{4, 3}, Case{5, 3}, Case{6, 4}, Case{-1, -1}})
        EXPECT_EQ(g.DisplColIndex(k.from), k.to) << "real column " << k.from;
    // Real rows 3, 4 and 5 share displayed row 3, because the two hidden ones take the place of
    // the next shown row. Real row 10, past the end, gives 7, the displayed row count.
    for (Case k : {Case{2, 2}, Case{3, 3}, Case{4, 3}, Case{5, 3}, Case{7, 5}, Case{8, 5}, Case{9, 6}, Case{10, 7}, Case{-3, -1}})
        EXPECT_EQ(g.DisplRowIndex(k.from), k.to) << "real row " << k.from;

    EXPECT_EQ(displayed()[3], (QStringList{"0,5", "1,5", "3,5", "5,5"}));
    EXPECT_EQ(displayed()[6], (QStringList{"0,9", "1,9", "3,9", "5,9"}));
    // Ties contents to both maps at once: whatever cell is displayed must hold the text of the
    // real cell that the column map and the row map lead to.
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c)
            ASSERT_EQ(displayed()[static_cast<std::size_t>(r)][c], at(g.RealColIndex(c), g.RealRowIndex(r)));
    // The current cell is set in displayed indexes, and RealCol and RealRow translate it with the
    // same maps as above: (2, 3) becomes (3, 5).
    g.SetCol(2);
    g.SetRow(3);
    EXPECT_EQ(g.RealCol(), 3);
    EXPECT_EQ(g.RealRow(), 5);
}

TEST_F(HiddenGrid, OutOfRangeIndexesNeverLandOnARealCell)
{
    g.HideColumn(1);
    // A displayed index past the end maps past the real columns, not onto column 0.
    EXPECT_EQ(g.RealColIndex(g.ColCount()), g.TotalColCount());
    // Displayed index 5 maps to real column 6, which does not exist, so the write has to fail. The
    // next check shows that the text did not end up in column 0 instead.
    EXPECT_EQ(errorOf([&] { g.SetAllCells(g.RealColIndex(g.ColCount()), 1, "x"); }), "Invalid column accessed");
    EXPECT_EQ(g.AllCells(0, 1), "0,1");
    EXPECT_EQ(g.RealColIndex(-1), -1);
    // Reading is more lenient than writing: column -1 gives an empty text. Cell (0, 1) holds
    // "0,1", so the empty answer also shows that -1 was not taken for column 0.
    EXPECT_EQ(g.AllCells(g.RealColIndex(-1), 1), "");
}

TEST_F(HiddenGrid, HidingOneColumnMapsLikeTheSpecifiedExample)
{
    g.SetColCount(5);
    // The width is set through the base class while nothing is hidden, so index 2 means the same
    // column there as in the derived grid.
    g.TStringGrid::SetColWidths(2, 37);
    g.HideColumn(2);
    EXPECT_EQ(g.RealColIndex(2), 3);
    EXPECT_EQ(g.DisplColIndex(3), 2);
    EXPECT_EQ(g.DisplColIndex(2), 2);
    EXPECT_TRUE(g.IsHiddenColumn(2));
    EXPECT_FALSE(g.IsHiddenColumn(3));
    EXPECT_EQ(g.TotalColCount(), 5);
    EXPECT_EQ(g.ColCount(), 4);
    EXPECT_EQ(g.NumHiddenColumns(), 1);
    EXPECT_EQ(g.AllColWidths(2), 37) << "a hidden column keeps its width";
    g.UnHideColumn(2);
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.TStringGrid::ColWidths(2), 37) << "showing it again gives the width back";
    EXPECT_EQ(g.Cells(2, 4), "2,4");
}

TEST_F(HiddenGrid, TheOnlyDisplayedColumnIsNeverHidden)
{
    g.SetColCount(1);
    g.HideColumn(0);
    EXPECT_EQ(g.ColCount(), 1);
    EXPECT_FALSE(g.IsHiddenColumn(0));
    // Of the three columns, 0 and 1 are hidden first; column 2 is then the last one on display and
    // is refused, so the grid keeps a column to show.
    g.SetColCount(3);
    g.HideColumns(0, 2);
    EXPECT_EQ(g.ColCount(), 1) << "the range stops before the last displayed column";
    EXPECT_FALSE(g.IsHiddenColumn(2));
}

TEST_F(HiddenGrid, HidingSkipsIndexesOutsideTheGrid)
{
    // Each range is cut to the indexes that exist: -3..1 hides columns 0 and 1, while 6..40 starts
    // just past the last column and hides nothing. The row ranges work alike, so only row 0 is
    // hidden.
    g.HideColumns(-3, 1);
    g.HideColumns(6, 40);
    g.HideRows(-5, 0);
    g.HideRows(10, 12);
    EXPECT_EQ(g.NumHiddenColumns(), 2);
    EXPECT_TRUE(g.IsHiddenColumn(0));
    EXPECT_TRUE(g.IsHiddenColumn(1));
    EXPECT_EQ(g.NumHiddenRows(), 1);
    EXPECT_FALSE(g.IsHiddenRow(10));
    EXPECT_FALSE(g.IsHiddenColumn(-1));
}

TEST_F(HiddenGrid, TheLastDisplayedCurrentColumnMovesLeftWhenHidden)
{
    // With column 5 hidden the displayed columns run from 0 to 4, so a current column of 5 would
    // point outside them. Nothing to the left is hidden, which is why displayed 4 is also real 4.
    g.SetCol(5);
    g.HideColumn(5);
    EXPECT_EQ(g.Col(), 4);
    EXPECT_EQ(g.RealCol(), 4);
}

TEST(AdvGridHiddenScale, NoColumnCapAndNoSixteenBitRows)
{
    TZurIrovodUdav g;
    // Both counts lie well past the limits named below, and the hidden indexes are placed on
    // either side of them.
    g.SetColCount(700);
    g.SetRowCount(100000);
    g.SetAllCells(650, 90000, "far");
    g.HideColumn(600);
    g.HideColumn(3);
    g.HideRows(70000, 70009);
    g.HideRow(5);
    EXPECT_EQ(g.RealColIndex(598), 599);
    // Hidden column 3 shifts the later ones by one, so displayed 598 is real 599. Displayed 599
    // would be real 600, which is hidden, and moves on to 601.
    EXPECT_EQ(g.RealColIndex(599), 601) << "columns past 512 map like every other";
    EXPECT_EQ(g.DisplColIndex(650), 648);
    EXPECT_TRUE(g.IsHiddenColumn(600));
    EXPECT_EQ(g.RealRowIndex(69998), 69999);
    EXPECT_EQ(g.RealRowIndex(69999), 70010) << "rows past 65,535 map like every other";
    // Eleven hidden rows lie above row 90000, namely row 5 and rows 70000 to 70009, so its
    // displayed index is 90000 - 11 = 89989.
    EXPECT_EQ(g.DisplRowIndex(90000), 89989);
    EXPECT_EQ(g.Cells(650, 89989), "far");
    EXPECT_EQ(g.Cells(g.RealColIndex(648), g.DisplRowIndex(90000)), "far");
}

// --- Rows: contents, objects and heights stay with the row ----------------------------------------------

TEST_F(HiddenGrid, HideThenUnhideRestoresTextsObjectsAndHeights)
{
    // Only the address of this object matters: the checks compare pointers, so they show that the
    // same object stays with its row.
    TObject marker;
    g.SetAllObjects(2, 4, &marker);
    g.TStringGrid::SetStorageRowHeights(4, 40);
    g.HideRows(3, 5);
    EXPECT_EQ(g.RowCount(), 7);
    EXPECT_EQ(g.RealRowIndex(3), 6) << "displayed row 3 is real row 6 while 3..5 are hidden";
    EXPECT_EQ(g.Cells(0, 3), "0,6");
    EXPECT_TRUE(g.IsHiddenRow(4));
    EXPECT_EQ(g.AllCells(1, 4), "1,4") << "a hidden row is read from the store";
    EXPECT_EQ(g.AllObjects(2, 4), &marker);
    g.UnHideRows(3, 5);
    EXPECT_EQ(g.RowCount(), 10);
    EXPECT_EQ(g.NumHiddenRows(), 0);
    for (int r = 0; r < 10; ++r) ASSERT_EQ(g.Cells(5, r), at(5, r));
    EXPECT_EQ(g.Objects(2, 4), &marker);
    EXPECT_EQ(g.TStringGrid::RowHeights(4), 40) << "the row comes back with its height";
    // Row 3 was hidden together with row 4. Its default height shows that the 40 pixels did not
    // come back on a neighbouring row.
    EXPECT_EQ(g.TStringGrid::RowHeights(3), g.TStringGrid::DefaultRowHeight());
}

TEST_F(HiddenGrid, HideEditUnhideKeepsEveryEdit)
{
    g.HideColumn(2);
    g.HideRows(4, 6);
    // The two setters address cells differently. SetAllCells takes real column and real row and so
    // reaches hidden cells directly; SetCells takes a real column but a displayed row. With rows 4
    // to 6 hidden, displayed row 4 is real row 7.
    g.SetAllCells(2, 5, "hidden both");     // hidden row, hidden column
    g.SetAllCells(1, 4, "hidden row");      // hidden row
    g.SetCells(2, 3, "hidden column");      // shown row 3, hidden real column 2
    g.SetCells(g.RealColIndex(2), 4, "shown");  // displayed (2, 4) = real (3, 7)
    EXPECT_EQ(g.AllCells(3, 7), "shown");
    g.UnHideRowsAll();
    g.UnHideColumnsAll();
    EXPECT_EQ(g.Cells(2, 5), "hidden both");
    EXPECT_EQ(g.Cells(1, 4), "hidden row");
    EXPECT_EQ(g.Cells(2, 3), "hidden column");
    EXPECT_EQ(g.Cells(3, 7), "shown");
    EXPECT_EQ(g.Cells(3, 5), "3,5") << "nothing else moved";
}

TEST_F(HiddenGrid, RowsHiddenAlreadyAreSkippedAndKeepTheirContents)
{
    g.HideRow(4);
    g.SetAllCells(3, 4, "hidden first");
    // Row 4 is inside the range but already hidden. At that moment displayed row 4 is real row 5,
    // so storing it a second time could replace "hidden first" with the contents of another row.
    // The count of 3 shows it was passed over.
    g.HideRows(3, 5);
    EXPECT_EQ(g.NumHiddenRows(), 3);
    g.UnHideRowsAll();
    EXPECT_EQ(g.Cells(3, 3), "3,3");
    EXPECT_EQ(g.Cells(3, 4), "hidden first");
    EXPECT_EQ(g.Cells(3, 5), "3,5");
}

TEST_F(HiddenGrid, HideRowsExKeepsHeightsAndTheRightRows)
{
    g.HideRow(4);
    // Row 4 is hidden at this point, yet the height given for index 5 later comes back on real row
    // 5, so this setter counts real rows.
    g.TStringGrid::SetStorageRowHeights(5, 33);
    g.HideRowsEx(3, 6);
    EXPECT_EQ(g.NumHiddenRows(), 4);
    EXPECT_EQ(g.Cells(0, 3), "0,7");
    g.UnHideRows(3, 6);
    for (int r = 0; r < 10; ++r) ASSERT_EQ(g.Cells(1, r), at(1, r));
    EXPECT_EQ(g.TStringGrid::RowHeights(5), 33) << "rows hidden this way come back with their height";
}

TEST_F(HiddenGrid, UnhideRowsDoesNothingUnlessTheFirstRowIsHidden)
{
    g.HideRows(5, 6);
    // Row 4 is shown, so the whole call is dropped even though rows 5 and 6 of its range are
    // hidden. A range has to start on a hidden row to have an effect.
    g.UnHideRows(4, 6);
    EXPECT_EQ(g.NumHiddenRows(), 2);
    g.UnHideRows(5, 5);
    EXPECT_EQ(g.NumHiddenRows(), 1);
    EXPECT_TRUE(g.IsHiddenRow(6));
    g.UnHideRow(6);
    // The row is already back on display, so a repeated call must change nothing.
    g.UnHideRow(6);
    EXPECT_EQ(g.NumHiddenRows(), 0);
}

TEST_F(HiddenGrid, IsHiddenRowWithAListBuildsItOnce)
{
    g.HideRows(2, 3);
    g.HideRow(8);
    // The caller owns the list and passes it by reference. The first call finds it null and fills
    // it with the hidden rows; the second call gets the filled list and must leave its three
    // entries alone.
    std::unique_ptr<TIntList> list;
    EXPECT_TRUE(g.IsHiddenRow(3, list));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->StrValue(), "2,3,8");
    EXPECT_FALSE(g.IsHiddenRow(4, list));
    EXPECT_EQ(list->Count(), 3);
}

// --- Filter levels -----------------------------------------------------------------------------------------

TEST_F(HiddenGrid, UnhideRowListShowsOnlyTheLastLevel)
{
    g.HideRow(1);  // hidden outside any filter level
    TIntList first(0, 0);
    first.Add(2);  // displayed 2 = real 3
    first.Add(4);  // displayed 4 = real 5
    // The entries are displayed indexes as they stood before the call. If real row 3 were hidden
    // first and the 4 read afterwards, it would mean real row 6 instead of 5.
    g.HideRowList(first);
    EXPECT_TRUE(g.IsHiddenRow(3));
    EXPECT_TRUE(g.IsHiddenRow(5));
    TIntList second(0, 0);
    second.Add(1);  // displayed 1 = real 2
    second.Add(5);  // displayed 5 = real 8
    g.HideRowList(second);
    EXPECT_TRUE(g.IsHiddenRow(2));
    EXPECT_TRUE(g.IsHiddenRow(8));
    // One row hidden by hand and two filter levels of two rows each make five.
    EXPECT_EQ(g.NumHiddenRows(), 5);

    // Takes back the second level alone. Rows 1, 3 and 5 stay hidden, so the display runs 0, 2, 4,
    // 6, 7, 8, 9, and displayed rows 1 and 5 are real rows 2 and 8.
    g.UnHideRowList();
    EXPECT_FALSE(g.IsHiddenRow(2));
    EXPECT_FALSE(g.IsHiddenRow(8));
    EXPECT_TRUE(g.IsHiddenRow(3)) << "the first level stays hidden";
    EXPECT_TRUE(g.IsHiddenRow(5));
    EXPECT_TRUE(g.IsHiddenRow(1)) << "a row hidden outside the filter is never shown by it";
    EXPECT_EQ(g.Cells(1, 1), "1,2");
    EXPECT_EQ(g.Cells(1, 5), "1,8");
    g.UnHideRowsAll();
    for (int r = 0; r < 10; ++r) ASSERT_EQ(g.Cells(4, r), at(4, r));
}

TEST_F(HiddenGrid, RowListEntriesOutsideTheGridAreSkipped)
{
    TIntList list(0, 0);
    list.Add(-1);
    list.Add(3);
    list.Add(10);
    // The entries -1 and 10 lie just outside rows 0 to 9; they must neither raise an error nor
    // stop the valid entry between them.
    g.HideRowList(list);
    EXPECT_EQ(g.NumHiddenRows(), 1);
    EXPECT_TRUE(g.IsHiddenRow(3));
}

// --- Cell controls --------------------------------------------------------------------------------------

TEST_F(HiddenGrid, CellControlsHideAndShowWithTheirRows)
{
    g.resize(400, 300);
    auto* edit = new QWidget;  // the grid becomes its parent
    g.SetCellControls(1, 3, edit);
    // The grid is never shown in this test, so isVisible would be false throughout. isHidden tells
    // whether the control itself was hidden, which is what changes with its row.
    EXPECT_FALSE(edit->isHidden());
    g.HideRows(3, 5);
    EXPECT_TRUE(edit->isHidden());
    g.UnHideRows(3, 5);
    EXPECT_FALSE(edit->isHidden());
    EXPECT_EQ(g.CellControls(1, 3), edit);
}

// --- Selection, used cells, save ranges, hit tests --------------------------------------------------

TEST_F(HiddenGrid, HiddenSelectionIsParkedAndComesBack)
{
    g.SetSelection(TGridRect{1, 2, 3, 4});
    g.HideSelection();
    EXPECT_TRUE(g.SelectionHidden());
    // The parked cell is one past the last column and one past the last row, so no cell of the
    // grid counts as selected.
    EXPECT_EQ(g.Selection(), (TGridRect{6, 10, 6, 10}));
    g.UnHideSelection();
    EXPECT_EQ(g.Selection(), (TGridRect{1, 2, 3, 4})) << "the parked selection comes back";
    g.HideSelection();
    // The second call saves the current selection again, which by now is the parked cell, and so
    // overwrites the remembered {1, 2, 3, 4}. Calls to hide and show therefore have to be paired.
    g.HideSelection();
    g.UnHideSelection();
    EXPECT_EQ(g.Selection(), (TGridRect{1, 1, 1, 1})) << "a second hide saved the parked cell, outside the grid";
    g.SetSelection(TGridRect{4, 8, 4, 8});
    g.HideSelection();
    // Row 8 was valid when it was saved but no longer exists with five rows. The fallback (1, 1)
    // follows from one fixed column and one fixed row.
    g.SetRowCount(5);
    g.UnHideSelection();
    EXPECT_EQ(g.Selection(), (TGridRect{1, 1, 1, 1})) << "a saved selection outside the grid gives the first data cell";
}

TEST(AdvGridHiddenRanges, UsedCellsSpanTheNonEmptyCells)
{
    TZurIrovodUdav g;
    g.SetColCount(8);
    g.SetRowCount(9);
    // An empty grid answers with cell (0, 0), so this result alone does not tell whether any cell
    // is filled.
    EXPECT_EQ(g.UsedCells(), (TGridRect{0, 0, 0, 0}));
    g.SetCells(2, 6, "a");
    g.SetCells(5, 3, "b");
    // The result is the box around the filled cells, as left, top, right, bottom. Its corners (2,
    // 3) and (5, 6) are themselves empty; each side comes from one of the two texts.
    EXPECT_EQ(g.UsedCells(), (TGridRect{2, 3, 5, 6}));
}

TEST(AdvGridHiddenRanges, SaveRangesFollowTheFixedSettings)
{
    TZurIrovodUdav g;
    g.SetColCount(8);
    g.SetRowCount(12);
    g.SetFixedCols(1);
    g.SetFixedRows(2);
    g.SetFixedRightCols(1);
    g.SetFixedFooters(1);
    struct Case {
        bool cells, cols, rows;
        int startCol, endCol, colCount, startRow, endRow, rowCount;
    };
    // Without fixed cells, 8 columns less one on the left and one on the right leave 1 to 6, and
    // 12 rows less two head rows and one footer leave 2 to 10. The first case shows that
    // SaveFixedCells includes everything even with the other two switches off; each of those
    // widens one direction.
    for (Case k : {Case{true, false, false, 0, 7, 8, 0, 11, 12}, Case{false, false, false, 1, 6, 6, 2, 10, 9},
                   Case{false, true, false, 0, 7, 8, 2, 10, 9}, Case{false, false, true, 1, 6, 6, 0, 11, 12}}) {
        SCOPED_TRACE(testing::Message() << k.cells << k.cols << k.rows);
        g.SetSaveFixedCells(k.cells);
        g.SetSaveFixedCols(k.cols);
        g.SetSaveFixedRows(k.rows);
        EXPECT_EQ(g.SaveStartCol(), k.startCol);
        EXPECT_EQ(g.SaveEndCol(), k.endCol);
        EXPECT_EQ(g.SaveColCount(), k.colCount);
        EXPECT_EQ(g.SaveStartRow(), k.startRow);
        EXPECT_EQ(g.SaveEndRow(), k.endRow);
        EXPECT_EQ(g.SaveRowCount(), k.rowCount);
    }
}

TEST(AdvGridHiddenRanges, ScreenPointsAndSizingBorders)
{
    TZurIrovodUdav g;
    g.SetColCount(5);
    g.SetRowCount(5);
    g.resize(400, 300);
    g.show();
    const TRect r = g.TStringGrid::CellRect(2, 2);
    // Without a visible cell the points below would be taken from an empty rectangle and the later
    // checks would mean nothing.
    ASSERT_FALSE(r.IsEmpty());
    const QPoint screen = g.mapToGlobal(QPoint(r.Left + 3, r.Top + 3));
    int c = -1;
    int row = -1;
    g.ScreenToCell(TPoint{screen.x(), screen.y()}, c, row);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(row, 2);
    const QPoint outside = g.mapToGlobal(QPoint(-20, -20));
    // The variables still hold 2 and 2 from the hit above, so the -1 values prove that a miss
    // overwrites them too.
    g.ScreenToCell(TPoint{outside.x(), outside.y()}, c, row);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(row, -1);

    const TRect h = g.TStringGrid::CellRect(2, 0);
    g.SetOptions(g.Options() + Grids::TGridOptions{Grids::goColSizing});
    EXPECT_TRUE(g.IsOnSizingBorder(h.Left + 1, h.Top + 5)) << "near the left edge of a header cell";
    EXPECT_FALSE(g.IsOnSizingBorder((h.Left + h.Right) / 2, h.Top + 5));
    EXPECT_FALSE(g.IsOnSizingBorder(r.Left + 1, r.Top + 5)) << "only the fixed rows and the first data row size columns";
    EXPECT_FALSE(g.IsOnSizingBorder(-5, -5));
}

}  // namespace
