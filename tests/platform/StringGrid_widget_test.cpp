// The string grid as a widget: hidden rows and columns in the store, sizes and positions, the current cell
// and the selection, scrolling, hit testing, painting only what is visible, input, and a rendered picture.
#include "platform/StringGrid.h"

#include "common/RepaintSupport.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Column first, then row, like the arguments of the cell calls.
QString at(int c, int r)
{
    return QStringLiteral("%1,%2").arg(c).arg(r);
}

// Records the cells the default painting asks for, and the objects' reported positions.
class ProbeGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;
    std::vector<std::tuple<int, int, TGridDrawState>> drawn;
    // The row is -1 while the object's row is hidden.
    std::vector<std::pair<int, int>> moved;  // object's column, displayed row
    int topLeftChanges = 0;
    void paintNow()
    {
        // Cleared first, so the list holds one painting pass only. The picture itself is dropped;
        // rendering into it just makes the grid call DrawCell without being on screen.
        drawn.clear();
        QImage img(size(), QImage::Format_ARGB32);
        render(&img);
    }

protected:
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override
    {
        drawn.emplace_back(ACol, ARow, AState);
        // The default drawing still runs, so recording a cell does not change how the grid paints.
        TStringGrid::DrawCell(ACol, ARow, ARect, AState);
    }
    void ObjectMoved(TCellObject*, int ACol, int ARow) override { moved.emplace_back(ACol, ARow); }
    void TopLeftChanged() override
    {
        ++topLeftChanges;
        TStringGrid::TopLeftChanged();
    }
};

void fill(TStringGrid& g)
{
    // Goes over storage rows and columns, so hidden cells are filled as well and each text names
    // the cell's storage place. A displayed cell's text thus tells which storage cell is behind
    // it.
    for (int r = 0; r < g.StorageRowCount(); ++r)
        for (int c = 0; c < g.StorageColCount(); ++c) g.SetStorageCells(c, r, at(c, r));
}

// --- Hidden rows and columns in the store ------------------------------------------------------------------

TEST(StringGridHidden, HidingMovesNoCellAndEditsLandOnTheirRealCells)
{
    TStringGrid g;
    g.SetColCount(4);
    g.SetRowCount(8);
    fill(g);
    EXPECT_TRUE(g.SetRowHidden(2, true));
    // The answer is the number of rows whose state changed. Rows 2, 4 and 5 are hidden now, so the
    // displayed rows 0 to 4 are storage rows 0, 1, 3, 6 and 7.
    EXPECT_EQ(g.SetRowsHidden(4, 5, true), 2);
    EXPECT_TRUE(g.SetColHidden(1, true));
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.ColCount(), 3);
    EXPECT_EQ(g.StorageRowCount(), 8);
    EXPECT_EQ(g.StorageColCount(), 4);
    // Cells() takes a storage column but a displayed row. Column 3 here is storage column 3
    // although column 1 is hidden, while row 2 leads to storage row 3.
    EXPECT_EQ(g.Cells(3, 2), "3,3") << "displayed row 2 is storage row 3";
    EXPECT_EQ(g.Cells(0, 3), "0,6");
    g.SetCells(1, 2, "edited");           // hidden column, shown row
    g.SetStorageCells(0, 4, "in hidden");  // hidden row
    g.SetRowHeights(2, 31);                // storage row 3
    EXPECT_FALSE(g.SetRowHidden(2, true)) << "already hidden";
    // Once everything is shown, displayed and storage rows are the same again, so the reads below
    // prove that each write reached the storage row it was meant for.
    g.SetRowsHidden(0, 7, false);
    g.SetColHidden(1, false);
    EXPECT_EQ(g.Cells(1, 3), "edited");
    EXPECT_EQ(g.Cells(0, 4), "in hidden");
    EXPECT_EQ(g.RowHeights(3), 31);
    // Rows 3 and 4 are left out because they were written to; the others must still hold their
    // first texts.
    for (int r = 0; r < 8; ++r)
        if (r != 3 && r != 4) ASSERT_EQ(g.Cells(2, r), at(2, r));
}

TEST(StringGridHidden, DisplayedRowEditsKeepHiddenRowsInPlace)
{
    TStringGrid g;
    g.SetColCount(2);
    g.SetRowCount(8);
    fill(g);
    g.SetRowHidden(3, true);
    g.SetRowHidden(4, true);
    // Afterwards the storage holds the old rows 0, 1, 3, 4, 6 and 7, with 3 and 4 hidden at places
    // 2 and 3. Displayed row 2 is therefore the old row 6.
    g.DeleteRows(2, 2);  // displayed 2 and 3 = storage 2 and 5; 3 and 4 stay hidden
    EXPECT_EQ(g.StorageRowCount(), 6);
    EXPECT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.HiddenRowCount(), 2);
    EXPECT_EQ(g.StorageCells(1, 2), "1,3");
    EXPECT_TRUE(g.RowHidden(2));
    EXPECT_EQ(g.Cells(1, 2), "1,6");
    g.InsertRows(2, 1);  // before displayed 2 = storage 4 (after the hidden ones)
    EXPECT_EQ(g.StorageCells(1, 4), "");
    EXPECT_EQ(g.Cells(1, 3), "1,6");
    // Displayed row 3 is storage row 5. Putting it at storage row 0 pushes the rows above it down
    // by one, so the hidden pair goes from 2 and 3 to 3 and 4.
    g.MoveRow(3, 0);
    EXPECT_EQ(g.Cells(1, 0), "1,6");
    EXPECT_TRUE(g.RowHidden(3)) << "the hidden rows shifted with the move";
    EXPECT_TRUE(g.RowHidden(4));
    // Keeps the first shown row and drops the other shown ones; the two hidden rows stay in
    // storage behind it.
    g.SetRowCount(1);  // only shown rows go
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_EQ(g.HiddenRowCount(), 2);
    // The range reaches past the three storage rows that are left, and the call still shows both
    // hidden ones.
    g.SetRowsHidden(0, 9, false);
    EXPECT_EQ(g.Cells(1, 1), "1,3");
    EXPECT_EQ(g.Cells(1, 2), "1,4");
}

TEST(StringGridHidden, ColumnCountsWorkAroundHiddenColumns)
{
    TStringGrid g;
    g.SetColCount(5);
    g.SetRowCount(2);
    fill(g);
    g.SetColHidden(1, true);
    g.SetColHidden(4, true);
    // Columns 0, 2 and 3 are shown, so a count of 5 asks for two more. Storage grows from 5 to 7
    // and displayed column 4 is storage column 6.
    g.SetColCount(5);  // grows by two shown columns at the end
    EXPECT_EQ(g.StorageColCount(), 7);
    EXPECT_EQ(g.RealColOf(4), 6);
    // Shown columns 0 and 2 stay, and shown columns 3, 5 and 6 go. With the hidden 1 and 4 that
    // leaves four, the old column 4 now at place 3.
    g.SetColCount(2);  // the shown columns from displayed 2 on go; hidden ones stay
    EXPECT_EQ(g.StorageColCount(), 4);
    EXPECT_EQ(g.StorageCells(1, 1), "1,1");
    EXPECT_EQ(g.StorageCells(2, 1), "2,1");
    EXPECT_EQ(g.StorageCells(3, 1), "4,1");
    EXPECT_TRUE(g.ColHidden(3));
    // Counts in storage columns, so this takes the hidden column 1 and not the second displayed
    // one.
    g.DeleteCols(1, 1);
    EXPECT_EQ(g.HiddenColCount(), 1) << "deleting a hidden column lowers the hidden count, not ColCount";
    EXPECT_EQ(g.ColCount(), 2);
    EXPECT_FALSE(g.SetColHidden(0, true) && g.SetColHidden(1, true)) << "the last shown column stays";
    // Also proves that the first of the two hides worked. Had it been refused, the && would have
    // skipped the second one and the count would still be 2.
    EXPECT_EQ(g.ColCount(), 1);
}

TEST(StringGridHidden, ObjectsReportTheirDisplayedRows)
{
    ProbeGrid g;
    g.SetRowCount(6);
    g.SetObjects(1, 4, std::make_unique<TCellObject>());
    // Cleared before each step, so that the comparison sees the reports of that step alone.
    g.moved.clear();
    // Hiding a row above changes the object's displayed row from 4 to 3 without moving it in
    // storage.
    g.SetRowHidden(2, true);
    EXPECT_EQ(g.moved, (std::vector<std::pair<int, int>>{{1, 3}}));
    g.moved.clear();
    g.SetRowHidden(4, true);
    EXPECT_EQ(g.moved, (std::vector<std::pair<int, int>>{{1, -1}})) << "a hidden row has no displayed row";
    g.moved.clear();
    // Both hidden rows come back in one call, and the object gets a single report with its final
    // row.
    g.SetRowsHidden(0, 5, false);
    EXPECT_EQ(g.moved, (std::vector<std::pair<int, int>>{{1, 4}}));
    // Hiding and showing must not have cost the grid its object, which is still in its storage
    // cell.
    EXPECT_NE(g.StorageObjects(1, 4), nullptr);
}

// --- Geometry -------------------------------------------------------------------------------------------

class GeometryGrid : public testing::Test {
protected:
    // Without scroll bars the whole 300 x 200 belongs to the cells. Each column takes 50 pixels
    // and a line, each row 20 and a line, so column c starts at 51 * c and row r at 21 * r. The
    // numbers in the tests below follow from this.
    void SetUp() override
    {
        g.SetScrollBars(Grids::ssNone);
        g.resize(300, 200);
        g.SetColCount(10);
        g.SetRowCount(20);
        g.SetDefaultColWidth(50);
        g.SetDefaultRowHeight(20);
        g.SetGridLineWidth(1);
    }
    ProbeGrid g;
};

TEST_F(GeometryGrid, CellRectsSkipHiddenAndScrolledCells)
{
    struct Case {
        int c, r;
        TRect rect;
    };
    // Cell (5,9) starts at 255,189 and is cut at the control's edge. Column 6 would start at 306
    // and row 10 at 210, both outside, so they give an empty rectangle, as do indexes outside the
    // grid.
    for (Case k : {Case{0, 0, {0, 0, 50, 20}}, Case{1, 1, {51, 21, 101, 41}}, Case{5, 9, {255, 189, 300, 200}},
                   Case{6, 1, {}}, Case{1, 10, {}}, Case{-1, 0, {}}, Case{10, 0, {}}})
        EXPECT_EQ(g.CellRect(k.c, k.r), k.rect) << k.c << "," << k.r;
    g.SetRowHeights(1, 40);
    g.SetColHidden(1, true);  // displayed column 1 is storage column 2 now
    // Widths are set by displayed column, so this reaches storage column 2. The column now spans
    // 51 to 81, and after its line the next one starts at 82.
    g.SetColWidths(1, 30);
    EXPECT_EQ(g.StorageColWidths(2), 30);
    EXPECT_EQ(g.CellRect(1, 1), (TRect{51, 21, 81, 61}));
    EXPECT_EQ(g.CellRect(2, 2), (TRect{82, 62, 132, 82}));
    // Columns and rows between the fixed ones and the first scrolled ones have no place in the
    // view. The scrolled cells begin at 51 and 21, right behind the fixed column and row.
    g.SetLeftCol(3);
    g.SetTopRow(5);
    EXPECT_EQ(g.CellRect(1, 1), TRect{}) << "scrolled out";
    EXPECT_EQ(g.CellRect(3, 5), (TRect{51, 21, 101, 41})) << "the first scrolled cell follows the fixed ones";
    EXPECT_EQ(g.CellRect(0, 5), (TRect{0, 21, 50, 41}));
}

TEST_F(GeometryGrid, MouseToCellMatchesCellRect)
{
    g.SetRowsHidden(3, 6, true);
    g.SetTopRow(2);
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c) {
            const TRect rc = g.CellRect(c, r);
            if (rc.IsEmpty()) continue;
            // Right and Bottom lie just past the cell, so the three points are its first pixel,
            // its last pixel and the corner of its trailing grid lines.
            for (TPoint p : {TPoint{rc.Left, rc.Top}, TPoint{rc.Right - 1, rc.Bottom - 1}, TPoint{rc.Right, rc.Bottom}}) {
                // A cell cut by the edge has its trailing line outside the control, where there is
                // nothing to hit.
                if (p.X >= 300 || p.Y >= 200) continue;
                // Starts at -2, which is neither a cell nor the -1 for "no cell", so a result that
                // was never written fails the test.
                int mc = -2;
                int mr = -2;
                g.MouseToCell(p.X, p.Y, mc, mr);
                ASSERT_EQ(mc, c) << p.X << "," << p.Y << " (a cell's trailing line belongs to it)";
                ASSERT_EQ(mr, r) << p.X << "," << p.Y;
            }
        }
    int c = 0;
    int r = 0;
    // Column and row are looked up separately: a point left of the grid has no column but still
    // has its row.
    g.MouseToCell(-1, 5, c, r);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(r, 0);
    g.MouseToCell(5, 500, c, r);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, -1);
}

TEST_F(GeometryGrid, VisibleCountsAndTheTopRowLimit)
{
    EXPECT_EQ(g.VisibleRowCount(), 8) << "rows 1..8 end at 189, row 9 would end at 210";
    // The 249 pixels beside the fixed column hold four columns of 51 in full; a fifth would need
    // 255.
    EXPECT_EQ(g.VisibleColCount(), 4);
    EXPECT_EQ(g.MaxTopRow(), 12) << "rows 12..19 fill the area below the fixed row";
    // Setting the top row is limited by the last row, not by MaxTopRow(): 100 becomes 19, although
    // 12 is already enough to show the end.
    g.SetTopRow(100);
    EXPECT_EQ(g.TopRow(), 19);
    g.SetTopRow(0);
    EXPECT_EQ(g.TopRow(), 1) << "never above the fixed rows";
    // Ten rows are left, one of them fixed. Eight fit below it, so the limit becomes 10 - 8 = 2,
    // and the top row of 1 stays as it was.
    g.SetRowsHidden(10, 19, true);
    EXPECT_EQ(g.RowCount(), 10);
    EXPECT_EQ(g.MaxTopRow(), 2);
    EXPECT_EQ(g.TopRow(), 1);
}

TEST_F(GeometryGrid, VisibleCountsHitTestsAndTheTopRowLimitFollowRowsOfManyHeights)
{
    // Rows of many heights in a long grid: each answer against a walk over the heights.
    const int rows = 3000;
    g.SetRowCount(rows);
    // Since 7 and 23 share no factor, the heights run through all values from 5 to 27 before they
    // repeat, so neighbouring rows differ.
    const auto height = [](int r) { return r == 0 ? 20 : 5 + (r * 7) % 23; };
    for (int r = 1; r < rows; ++r) g.SetRowHeights(r, height(r));
    const int area = 200 - 21;  // below the fixed row and its line
    int maxTop = rows - 1;
    // Walks up from the last row and adds rows, each with its line, as long as they fit the area.
    // It stops at row 1 because row 0 is fixed.
    for (int used = height(rows - 1) + 1; maxTop > 1 && used + height(maxTop - 1) + 1 <= area; --maxTop)
        used += height(maxTop - 1) + 1;
    EXPECT_EQ(g.MaxTopRow(), maxTop);
    // Tops at the start, in the middle, near the end and at the limit itself.
    for (int top : {1, 2, 17, 1499, 2980, maxTop}) {
        g.SetTopRow(top);
        ASSERT_EQ(g.TopRow(), top);
        int visible = 0;
        // Counts the rows that fit in full, line included; a row cut by the lower edge does not
        // count.
        for (int used = 0; top + visible < rows && used + height(top + visible) + 1 <= area; ++visible)
            used += height(top + visible) + 1;
        EXPECT_EQ(g.VisibleRowCount(), visible) << "top row " << top;
        // Every pixel row below the fixed row belongs to the row the heights put there.
        int r = top;
        // The first pixel past the current row and its line. The walk below moves on when y
        // reaches it, so a grid line counts as part of the row above it.
        int end = 21 + height(top) + 1;
        for (int y = 21; y < 200; ++y) {
            while (y >= end && r + 1 < rows) end += height(++r) + 1;
            int mc = -2;
            int mr = -2;
            g.MouseToCell(5, y, mc, mr);
            // Below the last row's end there is no row, and -1 is expected.
            ASSERT_EQ(mr, y < end ? r : -1) << "top row " << top << ", y " << y;
        }
    }
    // Moving the cursor down scrolls just far enough for its row to end inside the area.
    g.SetTopRow(1);
    g.MoveColRow(1, 2500, true, true);
    int used = 0;
    int first = 2500;
    // Row 2500 has to be the last full row, so the expected top is found by walking up from it
    // until the next row would no longer fit.
    for (used = height(2500) + 1; used + height(first - 1) + 1 <= area; --first) used += height(first - 1) + 1;
    EXPECT_EQ(g.TopRow(), first);
}

TEST_F(GeometryGrid, ScrollBarsAppearWhenTheCellsDoNotFit)
{
    // Ten columns need 510 pixels and twenty rows 420, so neither direction fits. The vertical bar
    // then takes its width from the cells.
    g.SetScrollBars(Grids::ssBoth);
    EXPECT_TRUE(g.VertScrollBarShown());
    EXPECT_TRUE(g.HorzScrollBarShown());
    EXPECT_LT(g.ClientGridWidth(), 300);
    // With so few rows a bar position is simply the row number, and one change of the bar gives
    // one report.
    g.VertScrollBar()->setValue(4);
    EXPECT_EQ(g.TopRow(), 4);
    EXPECT_EQ(g.topLeftChanges, 1);
    // Three rows and two columns take 63 and 102 pixels, so both bars go and the full width comes
    // back.
    g.SetRowCount(3);
    g.SetColCount(2);
    EXPECT_FALSE(g.VertScrollBarShown());
    EXPECT_FALSE(g.HorzScrollBarShown());
    EXPECT_EQ(g.ClientGridWidth(), 300);
    g.SetScrollBars(Grids::ssVertical);
    g.SetRowCount(1000000);
    EXPECT_TRUE(g.VertScrollBarShown());
    EXPECT_FALSE(g.HorzScrollBarShown());
    // Beyond the position range the bar's positions stand for the rows; its last one shows the last row.
    EXPECT_EQ(g.VertScrollBar()->maximum(), TStringGrid::ScrollPosMax);
    g.VertScrollBar()->setValue(g.VertScrollBar()->maximum());
    // Checks the far end of the scaled range: rounding between positions and rows must not leave
    // the last rows out of reach.
    EXPECT_EQ(g.TopRow(), g.MaxTopRow());
    EXPECT_FALSE(g.CellRect(1, 999999).IsEmpty()) << "the last row is in view";
}

// --- Current cell and selection -----------------------------------------------------------------------

TEST_F(GeometryGrid, SelectCellMayRefuseAMove)
{
    // Refuses column 3 and lets everything else pass.
    g.OnSelectCell = [](TObject*, int c, int, bool& can) { can = c != 3; };
    g.MoveColRow(2, 4, true, true);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Row(), 4);
    g.SetCol(3);
    EXPECT_EQ(g.Col(), 2) << "refused";
    // Clamping comes out as column 9 and row 0. The fixed row can be reached by this call, unlike
    // with the keys.
    g.MoveColRow(50, -5, true, false);
    EXPECT_EQ(g.Col(), 9) << "clamped into the grid";
    EXPECT_EQ(g.Row(), 0);
}

TEST_F(GeometryGrid, SelectionIsOrderedAndRowSelectTakesWholeRows)
{
    g.MoveColRow(4, 6, true, false);
    // With the third argument false the anchor stays at (4,6) while the current cell moves up and
    // left. The selection is still given with its smaller column and row first.
    g.MoveColRow(2, 3, false, false);
    EXPECT_EQ(g.Selection(), (TGridRect{2, 3, 4, 6}));
    EXPECT_TRUE(g.IsCellSelected(3, 5));
    EXPECT_FALSE(g.IsCellSelected(5, 5));
    g.SetOptions(g.Options() + Grids::TGridOptions{Grids::goRowSelect});
    // Whole rows begin at column 1: the fixed column is not part of the selection.
    EXPECT_EQ(g.Selection(), (TGridRect{1, 3, 9, 6}));
    g.SetOptions(g.Options() - Grids::TGridOptions{Grids::goRangeSelect});
    // Asks to keep the anchor, but without goRangeSelect it moves along, so a single row is
    // selected.
    g.MoveColRow(5, 8, false, false);
    EXPECT_EQ(g.Selection(), (TGridRect{1, 8, 9, 8})) << "without range selection the anchor follows";
    // Column 10 and row 20 are one past the last ones. Such a selection is stored and not clamped,
    // in contrast to MoveColRow.
    g.SetSelection(TGridRect{10, 20, 10, 20});
    EXPECT_EQ(g.Row(), 20) << "a parked selection is kept as written";
}

TEST_F(GeometryGrid, MovingTheCurrentCellScrollsItIntoView)
{
    g.MoveColRow(9, 19, true, true);
    // Eight full rows fit, so 12 to 19 end the view at row 19; four full columns fit, which gives
    // 6 to 9.
    EXPECT_EQ(g.TopRow(), 12);
    EXPECT_EQ(g.LeftCol(), 6);
    EXPECT_FALSE(g.CellRect(9, 19).IsEmpty());
    g.MoveColRow(2, 2, true, true);
    // The target now lies above and left of the view, so it becomes the first scrolled row and
    // column.
    EXPECT_EQ(g.TopRow(), 2);
    EXPECT_EQ(g.LeftCol(), 2);
}

TEST_F(GeometryGrid, KeysAndClicksMoveTheCurrentCell)
{
    g.show();
    g.MoveColRow(1, 1, true, true);
    QTest::keyClick(&g, Qt::Key_Down);
    QTest::keyClick(&g, Qt::Key_Right);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Row(), 2);
    QTest::keyClick(&g, Qt::Key_Down, Qt::ShiftModifier);
    // Shift keeps the anchor at (2,2) and moves only the current cell, to row 3.
    EXPECT_EQ(g.Selection(), (TGridRect{2, 2, 2, 3}));
    QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g.Row(), 19);
    QTest::keyClick(&g, Qt::Key_Up);
    QTest::keyClick(&g, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(g.Row(), 1) << "the fixed row is never current through keys";
    // Asked for after the keys, because they may have scrolled the grid; the point is then five
    // pixels inside the cell wherever it lies now.
    const TRect r = g.CellRect(3, 4);
    QTest::mouseClick(&g, Qt::LeftButton, Qt::NoModifier, QPoint(r.Left + 5, r.Top + 5));
    EXPECT_EQ(g.Col(), 3);
    EXPECT_EQ(g.Row(), 4);
    const TRect f = g.CellRect(0, 6);
    QTest::mouseClick(&g, Qt::LeftButton, Qt::NoModifier, QPoint(f.Left + 5, f.Top + 5));
    EXPECT_EQ(g.Row(), 4) << "a click on a fixed cell moves nothing";
}

// --- Painting ------------------------------------------------------------------------------------------------

TEST_F(GeometryGrid, PaintingVisitsOnlyTheVisibleCellsWhateverTheRowCount)
{
    g.paintNow();
    const std::size_t small = g.drawn.size();
    // Partly visible cells count: column 5 starts at 255 and row 9 at 189, both still inside the
    // control.
    EXPECT_EQ(small, 6u * 10u) << "6 columns and 10 rows reach into 300 x 200";
    g.SetRowCount(1000000);
    g.SetTopRow(500000);
    g.paintNow();
    EXPECT_EQ(g.drawn.size(), small);
    std::set<int> rows;
    // The set is sorted and drops repeats, so its first entry is the fixed row and the second the
    // first scrolled row. Nothing between 0 and 500000 was drawn.
    for (const auto& d : g.drawn) rows.insert(std::get<1>(d));
    EXPECT_EQ(*rows.begin(), 0);
    EXPECT_EQ(*std::next(rows.begin()), 500000);
}

TEST_F(GeometryGrid, PaintingSkipsHiddenRowsAndColumnsAndMarksTheState)
{
    fill(g);
    // Displayed column 2 is storage column 3 from here on, and displayed row 2 is storage row 4.
    g.SetColHidden(2, true);
    g.SetRowsHidden(2, 3, true);
    g.MoveColRow(2, 2, true, false);  // storage (3, 4)
    g.MoveColRow(3, 3, false, false);
    g.paintNow();
    std::set<std::pair<int, int>> cells;
    for (const auto& [c, r, state] : g.drawn) {
        cells.insert({c, r});
        const bool fixed = c == 0 || r == 0;
        EXPECT_EQ(state.Contains(gdFixed), fixed) << c << "," << r;
        // The selection runs from displayed (2,2) to (3,3), and DrawCell is given displayed places
        // too, so no conversion is needed here.
        EXPECT_EQ(state.Contains(gdSelected), !fixed && c >= 2 && c <= 3 && r >= 2 && r <= 3) << c << "," << r;
    }
    EXPECT_TRUE(cells.count({2, 2}));
    // Cells() wants a storage column with a displayed row, hence RealColOf() for the column alone.
    EXPECT_EQ(g.Cells(g.RealColOf(2), 2), "3,4") << "displayed (2, 2) shows storage (3, 4)";
}

TEST(StringGridPicture, HiddenRowsAndColumnsWithASelection)
{
    TStringGrid g;
    g.resize(420, 260);
    g.SetColCount(7);
    g.SetRowCount(40);
    g.SetDefaultColWidth(56);
    g.SetDefaultRowHeight(22);
    for (int c = 0; c < 7; ++c) g.SetCells(c, 0, c == 0 ? QString() : QStringLiteral("Col %1").arg(c));
    for (int r = 1; r < 40; ++r) {
        g.SetCells(0, r, QStringLiteral("Row %1").arg(r));
        for (int c = 1; c < 7; ++c) g.SetCells(c, r, QStringLiteral("%1.%2").arg(r).arg(c));
    }
    g.SetColHidden(2, true);  // "Col 2" disappears
    g.SetRowsHidden(3, 4, true);
    g.SetRowHidden(7, true);
    // Column 2 and rows 3 and 4 are hidden before it, so displayed column 2 is "Col 3" and
    // displayed row 3 is "Row 5".
    g.MoveColRow(2, 3, true, false);  // displayed (2, 3) = "Col 3", "Row 5"
    g.MoveColRow(4, 5, false, false);
    g.show();
    const QString path = testsupport::RenderToPng(&g, "grid_hidden");
    const QImage img(path);
    // An image that could not be read is null, and sampling its pixels would tell nothing, so the
    // test ends here.
    ASSERT_FALSE(img.isNull());
    // Sample the middle of a selected cell and of a fixed cell: highlight and button face.
    const TRect sel = g.CellRect(3, 4);
    const TRect fixed = g.CellRect(0, 2);
    // Cell (3,4) lies in the middle of the range from (2,3) to (4,5), so it is neither the anchor
    // nor the current cell.
    const QColor selColor = img.pixelColor((sel.Left + sel.Right) / 2, sel.Bottom - 2);
    const QColor fixedColor = img.pixelColor(fixed.Left + 1, fixed.Bottom - 2);
    EXPECT_EQ(selColor, platform::ToQColor(clHighlight));
    EXPECT_EQ(fixedColor, platform::ToQColor(clBtnFace));
}

}  // namespace

// --- Repainting what a write changed -----------------------------------------------------------------------

class RepaintGrid : public testing::Test {
protected:
    void SetUp() override
    {
        g.SetScrollBars(Grids::ssNone);
        g.resize(300, 200);
        g.SetColCount(10);
        g.SetRowCount(40);
        g.SetDefaultColWidth(50);
        g.SetDefaultRowHeight(20);
        // Hidden before the grid is shown, so the repaints this causes are over when the recording
        // tests begin.
        g.SetColHidden(4, true);  // displayed column 4 is storage column 5 from here on
        g.SetRowHidden(3, true);  // displayed row 3 is storage row 4
        // Only a widget on screen gets paint events. A failure here is fatal, and the test body
        // does not run.
        ASSERT_TRUE(paints.ShowAndSettle());
    }
    // The area of a displayed cell with its trailing grid lines, as far as it lies in the control.
    QRegion cell(int c, int r) const
    {
        const TRect rc = g.CellRect(c, r);
        // The extra pixel each way takes in the trailing lines. At the control's edge the
        // rectangle is already cut, so the extra pixel would lie outside and the intersection
        // removes it.
        return QRegion(QRect(rc.Left, rc.Top, rc.Width() + 1, rc.Height() + 1)).intersected(g.rect());
    }
    ProbeGrid g;
    // Built from the grid's address, so it must stay declared after the grid; it is then also
    // destroyed before it.
    testsupport::PaintRegionRecorder paints{&g};
};

TEST_F(RepaintGrid, ACellWriteRepaintsThatCellAndNothingElse)
{
    struct Case {
        const char* what;
        std::function<void(ProbeGrid&)> write;
        int col, row;  // the displayed cell to repaint; -1: nothing
    };
    // The writes take storage columns while the expected cells are displayed ones: a write to
    // column 6 repaints column 5. The order matters, since "an object taken" takes what the case
    // before it stored.
    const Case cases[] = {
        {"text by displayed row", [](ProbeGrid& g) { g.SetCells(2, 2, "x"); }, 2, 2},
        {"text by storage row", [](ProbeGrid& g) { g.SetStorageCells(1, 5, "y"); }, 1, 4},
        {"text in a column after a hidden one", [](ProbeGrid& g) { g.SetCells(6, 1, "z"); }, 5, 1},
        {"a fixed cell", [](ProbeGrid& g) { g.SetCells(0, 0, "head"); }, 0, 0},
        {"a cell clipped by the edge", [](ProbeGrid& g) { g.SetCells(6, 8, "edge"); }, 5, 8},
        {"an object", [](ProbeGrid& g) { g.SetObjects(3, 6, std::make_unique<TCellObject>()); }, 3, 6},
        {"an object taken", [](ProbeGrid& g) { (void)g.TakeObject(3, 6); }, 3, 6},
        {"an object by storage row", [](ProbeGrid& g) { g.SetStorageObjects(2, 2, std::make_unique<TCellObject>()); }, 2, 2},
        {"a hidden row", [](ProbeGrid& g) { g.SetStorageCells(1, 3, "hidden"); }, -1, -1},
        {"a hidden column", [](ProbeGrid& g) { g.SetCells(4, 2, "hidden"); }, -1, -1},
        {"a row scrolled out of view", [](ProbeGrid& g) { g.SetCells(1, 30, "far"); }, -1, -1},
        {"a cell beyond the counts", [](ProbeGrid& g) { g.SetCells(20, 60, "beyond"); }, -1, -1},
        {"nothing to take", [](ProbeGrid& g) { (void)g.TakeObject(1, 1); }, -1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.write(g);
        // Flushed after every write, so that a region belongs to one case and is not mixed with
        // the next.
        const QRegion painted = paints.Flush();
        if (k.col < 0) {
            EXPECT_TRUE(painted.isEmpty()) << "painted " << painted.boundingRect().x() << "," << painted.boundingRect().y();
        } else {
            // For a cell out of view cell() would still give a region of one pixel, so the
            // expectation is only meaningful for a cell with an area.
            ASSERT_FALSE(g.CellRect(k.col, k.row).IsEmpty());
            EXPECT_EQ(painted, cell(k.col, k.row));
        }
    }
    // Writes are stored whether or not they paint: the hidden row's text is there too.
    EXPECT_EQ(g.Cells(6, 1), "z");
    EXPECT_EQ(g.StorageCells(1, 3), "hidden");
}

TEST_F(RepaintGrid, ARectangleWriteRepaintsItsCellsInView)
{
    // Both edges are included, so the rectangle covers four cells.
    g.ClearCells(TGridRect{1, 1, 2, 2});
    EXPECT_EQ(paints.Flush(), cell(1, 1) + cell(2, 2) + cell(1, 2) + cell(2, 1));
    // Scrolled: the fixed row and the scrolled rows of the rectangle that are in view.
    g.SetTopRow(10);
    // Drops what the scrolling itself painted.
    paints.Flush();
    // Rows 1 to 9 of the rectangle are scrolled out. Only the fixed row 0 and rows 10 and 11 are
    // in view.
    g.ClearCells(TGridRect{1, 0, 1, 11});
    EXPECT_EQ(paints.Flush(), cell(1, 0) + cell(1, 10) + cell(1, 11));
    g.ClearCells(TGridRect{2, 5, 3, 12});
    EXPECT_EQ(paints.Flush(), cell(2, 10) + cell(3, 10) + cell(2, 11) + cell(3, 11) + cell(2, 12) + cell(3, 12));
    // Columns: a hidden storage column inside the rectangle paints nothing of its own.
    g.ClearCells(TGridRect{4, 10, 5, 10});
    EXPECT_EQ(paints.Flush(), cell(4, 10));
    g.ClearCells(TGridRect{1, 30, 3, 35});
    EXPECT_TRUE(paints.Flush().isEmpty()) << "all of it scrolled out";
}

TEST_F(RepaintGrid, EditsOfCountsSizesAndFlagsRepaintTheWholeControl)
{
    // They run one after another on the same grid. Each can change the place or size of other
    // cells, so repainting single cells would leave old ones on the screen.
    const std::function<void(ProbeGrid&)> edits[] = {
        [](ProbeGrid& g) { g.InsertRows(5, 1); },
        [](ProbeGrid& g) { g.DeleteRows(5, 1); },
        [](ProbeGrid& g) { g.SetRowHidden(6, true); },
        [](ProbeGrid& g) { g.SetRowHeights(2, 30); },
        [](ProbeGrid& g) { g.MoveRow(2, 7); },
    };
    for (const auto& edit : edits) {
        edit(g);
        EXPECT_EQ(paints.Flush(), QRegion(g.rect()));
    }
}


// ---- The parent's font ------------------------------------------------------------------------------------

// A grid shows its parent's font (in its own font's colour) until a font is set on it, and follows the
// parent's later fonts and a new parent; ParentFont on again takes the parent's font back.
TEST(StringGridParentFont, TheGridTakesItsParentsFontUntilOneIsSet)
{
    auto qfont = [](const char* family, int pixels, bool bold) {
        QFont f(QString::fromLatin1(family));
        f.setPixelSize(pixels);
        f.setBold(bold);
        return f;
    };
    // Writes a font as one short text, such as "Courier -15 bold". A font set by its pixel size
    // shows up as a negative height of the same number.
    auto name = [](const TFont& f) { return QStringLiteral("%1 %2%3").arg(f.Name()).arg(f.Height()).arg(QLatin1String(f.Style().Contains(fsBold) ? " bold" : "")); };
    QWidget form;
    form.setFont(qfont("Verdana", 11, false));
    TStringGrid g(&form);
    EXPECT_TRUE(g.ParentFont());
    EXPECT_EQ(name(g.Font()), QStringLiteral("Verdana -11"));
    // The parent's font carries no colour, so the colour is the grid's own.
    EXPECT_EQ(g.Font().Color(), clWindowText);

    form.setFont(qfont("Courier", 15, true));
    EXPECT_EQ(name(g.Font()), QStringLiteral("Courier -15 bold"));

    QWidget other;
    other.setFont(qfont("Arial", 13, false));
    // The new parent's font has to arrive with the change of parent alone, without a later font
    // change on it.
    g.setParent(&other);
    EXPECT_EQ(name(g.Font()), QStringLiteral("Arial -13"));

    TFont own;
    own.SetName(QStringLiteral("Times"));
    own.SetHeight(-20);
    own.SetColor(clRed);
    g.SetFont(own);
    EXPECT_FALSE(g.ParentFont());
    // Changed while the grid has its own font. The grid ignores it now, but taking the parent's
    // font back must give this one and not the Arial it showed before.
    other.setFont(qfont("Verdana", 11, false));
    EXPECT_EQ(name(g.Font()), QStringLiteral("Times -20"));

    g.SetParentFont(true);
    EXPECT_EQ(name(g.Font()), QStringLiteral("Verdana -11"));
    EXPECT_EQ(g.Font().Color(), clRed) << "the colour stays the grid's own";
    // The second parent was declared after the grid and is destroyed first. A widget deletes its
    // children, and the grid is a local object that must not be deleted that way, so it is
    // detached here.
    g.setParent(nullptr);
}

// Without a parent the grid keeps the class library's default font.
TEST(StringGridParentFont, AGridWithoutAParentKeepsTheDefaultFont)
{
    TStringGrid g;
    EXPECT_TRUE(g.ParentFont());
    // Having no parent does not turn ParentFont off; there is just no font to take over.
    EXPECT_EQ(g.Font(), TFont());
}

// ---- The editor's text ------------------------------------------------------------------------------------

namespace {

// Overrides both edit-text steps and calls the grid's own, as a descendant grid does.
class EditTextGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;
    int gets = 0, sets = 0;

protected:
    QString GetEditText(int ACol, int ARow) override
    {
        ++gets;
        return TStringGrid::GetEditText(ACol, ARow);
    }
    void SetEditText(int ACol, int ARow, const QString& Value) override
    {
        ++sets;
        // The text is changed to capitals on its way to the base class, so "NEW" in the cell
        // proves that the store went through this override.
        TStringGrid::SetEditText(ACol, ARow, Value.toUpper());
    }
};

}  // namespace

// The editor opens with the text OnGetEditText answers for its cell; leaving it stores the typed text and then
// tells OnSetEditText, also when a descendant's steps stand in between.
TEST(StringGridEditText, TheEditorsTextPassesThroughOnGetEditTextAndItsStoreFiresOnSetEditText)
{
    EditTextGrid g;
    g.resize(300, 200);
    g.SetColCount(4);
    g.SetRowCount(4);
    Grids::TGridOptions o = g.Options();
    // The option that lets F2 open the editor in this test.
    o.Include(Grids::goEditing);
    g.SetOptions(o);
    g.SetCells(2, 1, "stored");
    std::vector<QString> log;
    g.OnGetEditText = [&](TObject* Sender, int ACol, int ARow, QString& Value) {
        EXPECT_EQ(Sender, &g);
        // Logs the text the handler is given, which is the cell's, before replacing it with the
        // one the editor shall show.
        log.push_back(QStringLiteral("get %1,%2 %3").arg(ACol).arg(ARow).arg(Value));
        Value = QStringLiteral("shown");
    };
    g.OnSetEditText = [&](TObject* Sender, int ACol, int ARow, const QString& Value) {
        EXPECT_EQ(Sender, &g);
        // Reads the cell during the call, so the log tells whether the text was already stored
        // when the handler ran.
        log.push_back(QStringLiteral("set %1,%2 %3, cell %4").arg(ACol).arg(ARow).arg(Value, g.Cells(2, 1)));
    };
    g.show();
    g.activateWindow();
    // The test later asks for the widget with the keyboard focus, and there is none as long as the
    // window is not active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    g.setFocus();
    g.MoveColRow(2, 1, true, true);
    QTest::keyClick(&g, Qt::Key_F2);
    ASSERT_TRUE(g.InplaceEditor() && g.InplaceEditor()->isVisible());
    EXPECT_EQ(g.InplaceEditor()->Text(), "shown");
    EXPECT_EQ(g.Cells(2, 1), "stored") << "the answer is the editor's, not the cell's";
    EXPECT_EQ(log, (std::vector<QString>{"get 2,1 stored"}));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_EQ(editor, g.InplaceEditor());
    // Selects the whole "shown", so the typed letters replace it instead of being added to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "new");
    // Removes the entries from opening the editor; what follows is the store alone.
    log.clear();
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(g.Cells(2, 1), "NEW");
    EXPECT_EQ(log, (std::vector<QString>{"set 2,1 NEW, cell NEW"})) << "told after the cell holds the text";
    EXPECT_EQ(g.sets, 1);
    // Only a lower bound, since the grid may ask for the text more than once, whereas the store
    // above must happen exactly once.
    EXPECT_GE(g.gets, 1);

    // Without handlers the editor shows and stores the cell's own text.
    g.OnGetEditText = nullptr;
    g.OnSetEditText = nullptr;
    // Sent to the grid, as Return has ended the first edit and the editor must be opened anew.
    QTest::keyClick(&g, Qt::Key_F2);
    ASSERT_TRUE(g.InplaceEditor()->isVisible());
    EXPECT_EQ(g.InplaceEditor()->Text(), "NEW");
}
