// The selection model: IsSelected, the selected-cell list and its counts, the row and column counts,
// SelectedRow and SelectedText in every mode, against a plain model driven by random operation sequences,
// and the cases where merges, footers, fixed cells and large grids change the answer.
#include "controls/grid/AdvGrid.h"
#include "platform/ClassErrors.h"
#include "tests/controls/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Counts the cells the grid repaints.
class CountingGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    // Counts calls rather than distinct cells, so repainting one cell twice adds two; the tests
    // compare the running total after each edit.
    int repainted = 0;
    // Counts first and then forwards to the base class, so the grid under test still does its own
    // repaint work.
    void RepaintCell(int c, int r) override
    {
        ++repainted;
        TZurIrovodUdav::RepaintCell(c, r);
    }
};

// The selection as plainly as it can be said: sets and lists, every answer by enumeration.
struct PlainSelection {
    // The column and row totals include the fixed ones. The random test leaves both fixed counts
    // at 1, so data starts at column 1 and row 1, and text() takes rows - 1 as the last row to
    // look at in row mode.
    int cols = 0, rows = 0, fixedCols = 1, fixedRows = 1;
    // The three modes are independent switches and several can be on at once. isSelected then
    // settles the answer by precedence, while rowCount, selectedRow and text look only at rowMode
    // and colCount only at colMode.
    bool cellMode = false, rowMode = false, colMode = false;
    // Both corners are inclusive, so {1, 1, 1, 1} is one cell, not an empty selection. The count
    // formulas rely on Left <= Right and Top <= Bottom.
    TGridRect rect{1, 1, 1, 1};
    std::vector<std::pair<int, int>> cells;  // the selected-cell list in order
    // Flags are kept in every mode, so switching a mode off and on again brings back the earlier
    // flags. rowFlags can hold a fixed row, which rowOrder leaves out.
    std::set<int> rowFlags, colFlags;
    std::vector<int> rowOrder;  // selected data rows in selection order

    bool listed(int c, int r) const { return std::find(cells.begin(), cells.end(), std::make_pair(c, r)) != cells.end(); }
    // Fixed cells are refused before any mode is looked at. After that the cell list wins over row
    // flags, row flags over column flags, and the rectangle answers only with all three modes off.
    // With cell and row mode both on, a flagged row does not make its cells selected.
    bool isSelected(int c, int r) const
    {
        if (c < fixedCols || r < fixedRows) return false;
        if (cellMode) return listed(c, r);
        if (rowMode) return rowFlags.count(r) != 0;
        if (colMode) return colFlags.count(c) != 0;
        return c >= rect.Left && c <= rect.Right && r >= rect.Top && r <= rect.Bottom;
    }
    // Adding a listed cell keeps its place, and removing one closes the gap without reordering the
    // others. The edit applies whatever the mode, but outside cell mode the next readCount throws
    // it away.
    void setCell(int c, int r, bool v)
    {
        const auto it = std::find(cells.begin(), cells.end(), std::make_pair(c, r));
        if (v && it == cells.end()) cells.emplace_back(c, r);
        if (!v && it != cells.end()) cells.erase(it);
    }
    // The flag and the order list are updated separately. Selecting a row again keeps its place,
    // while deselecting and reselecting moves it to the end: with 2, 4 selected, turning 2 off and
    // on gives 4, 2. A fixed row gets a flag but no entry in the order.
    void setRow(int r, bool v)
    {
        if (v) rowFlags.insert(r);
        else
            rowFlags.erase(r);
        const bool present = std::find(rowOrder.begin(), rowOrder.end(), r) != rowOrder.end();
        if (!v) rowOrder.erase(std::remove(rowOrder.begin(), rowOrder.end(), r), rowOrder.end());
        if (v && r >= fixedRows && !present) rowOrder.push_back(r);
    }
    // Reading the count refills the list from the rectangle when cells are not selected one by one.
    int readCount(int curCol, int curRow)
    {
        // In cell mode the list is the selection and must stay as it is. Otherwise it is rebuilt
        // and stays behind, so switching to cell mode afterwards starts from these cells. Each
        // count read on the grid therefore needs a matching readCount here, or the two drift
        // apart.
        if (!cellMode) {
            cells.clear();
            // A one-cell rectangle lists the current cell handed in by the caller, not the
            // rectangle's own corner.
            if (rect.Left == rect.Right && rect.Top == rect.Bottom)
                cells.emplace_back(curCol, curRow);
            else
                for (int c = rect.Left; c <= rect.Right; ++c)
                    for (int r = rect.Top; r <= rect.Bottom; ++r) cells.emplace_back(c, r);
        }
        return static_cast<int>(cells.size());
    }
    int rowCount() const { return rowMode ? static_cast<int>(rowOrder.size()) : rect.Bottom - rect.Top + 1; }
    int colCount() const { return colMode ? static_cast<int>(colFlags.size()) : rect.Right - rect.Left + 1; }
    // An index just past the last selected row gives -1 instead of an error. In row mode the index
    // follows selection order; otherwise it counts down from the top of the rectangle.
    int selectedRow(int i) const
    {
        if (rowMode) return i < static_cast<int>(rowOrder.size()) ? rowOrder[static_cast<std::size_t>(i)] : -1;
        return rect.Top + i <= rect.Bottom ? rect.Top + i : -1;
    }
    // Builds the expected text from the coordinates alone, which works because fill() writes the
    // same column.row text into the grid. Row mode walks the data rows from top to bottom, not in
    // selection order, and still takes its columns from the rectangle. No line break follows the
    // last row.
    QString text() const
    {
        QStringList lines;
        for (int r = rowMode ? fixedRows : rect.Top; r <= (rowMode ? rows - 1 : rect.Bottom); ++r) {
            if (rowMode && !rowFlags.count(r)) continue;
            QStringList line;
            for (int c = rect.Left; c <= rect.Right; ++c) line << QStringLiteral("%1.%2").arg(c).arg(r);
            lines << line.join(u'\t');
        }
        return lines.join(QStringLiteral("\r\n"));
    }
};

// A repeatable generator: the same seed gives the same operations, so a failure can be replayed.
// Unsigned arithmetic wraps by definition, and the shift drops the low bits, which repeat quickly
// in a generator of this kind. The result lies in 0 to n - 1, so n must be positive.
struct Lcg {
    std::uint32_t seed;
    int operator()(int n)
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    }
};

// Gives every cell, fixed ones included, a text naming its own position, so column 2 of row 3
// reads 2.3. Row and column counts must be set beforehand, because the loops run over the present
// size.
void fill(TZurIrovodUdav& g)
{
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c) g.SetCells(c, r, QStringLiteral("%1.%2").arg(c).arg(r));
}

std::string describe(const TPoint& p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Every mode against the plain model

TEST(SelectionModel, FollowsThePlainModelThroughRandomOperationSequences)
{
    // Each seed starts with a fresh grid and a fresh model, so nothing carries over, and the seed
    // and step in the failure message are enough to find the sequence again.
    for (std::uint32_t seed : {1u, 7u, 99u, 2024u}) {
        TZurIrovodUdav g;
        g.SetColCount(6);
        g.SetRowCount(8);
        fill(g);
        PlainSelection m;
        m.cols = 6;
        m.rows = 8;
        Lcg rnd{seed};
        for (int step = 0; step < 400; ++step) {
            // Columns 1 to 5 and rows 1 to 7 leave out the fixed column and row. Both numbers are
            // drawn even when the operation does not use them; adding or removing a draw changes
            // the rest of the sequence for every seed.
            const int c = 1 + rnd(5), r = 1 + rnd(7);
            std::string op;
            switch (rnd(10)) {
            case 0: {
                const int c2 = 1 + rnd(5), r2 = 1 + rnd(7);
                // The corners are sorted first because the model's counts and loops need an
                // ordered rectangle.
                const TGridRect s{std::min(c, c2), std::min(r, r2), std::max(c, c2), std::max(r, r2)};
                g.SelectCells(s.Left, s.Top, s.Right, s.Bottom);
                m.rect = s;
                op = "SelectCells";
                break;
            }
            case 1:
            case 2: {
                // On in two cases out of three, so selections build up over the run instead of
                // cancelling out.
                const bool v = rnd(3) != 0;
                g.SetSelectedCells(c, r, v);
                m.setCell(c, r, v);
                op = "SetSelectedCells";
                break;
            }
            case 3: {
                const bool v = rnd(3) != 0;
                g.SetRowSelect(r, v);
                m.setRow(r, v);
                op = "SetRowSelect";
                break;
            }
            case 4: {
                const bool v = rnd(3) != 0;
                g.SetColSelect(c, v);
                if (v) m.colFlags.insert(c);
                else
                    m.colFlags.erase(c);
                op = "SetColSelect";
                break;
            }
            case 5: {
                const int which = rnd(3);
                const bool v = rnd(2) != 0;
                // The assignment inside the argument sets the model and the grid to the same
                // value. Only one switch changes per step, so combinations of modes come up and
                // the precedence between them is tested.
                if (which == 0) g.MouseActions().SetDisjunctCellSelect(m.cellMode = v);
                if (which == 1) g.MouseActions().SetDisjunctRowSelect(m.rowMode = v);
                if (which == 2) g.MouseActions().SetDisjunctColSelect(m.colMode = v);
                op = "mode";
                break;
            }
            case 6:
                // Clearing resets the rectangle and the cell list but leaves the mode switches and
                // the row and column flags alone, so the model must not touch those either.
                if (rnd(4) == 0) {
                    g.ClearSelectedCells();
                    m.rect = TGridRect{1, 1, 1, 1};
                    m.cells.clear();
                    op = "ClearSelectedCells";
                } else {
                    // Reading the count is an operation in its own right, since outside cell mode
                    // it rewrites the cell list on both sides.
                    EXPECT_EQ(g.SelectedCellsCount(), m.readCount(g.Col(), g.Row()));
                    op = "SelectedCellsCount";
                }
                break;
            case 7:
                if (rnd(3) == 0) {
                    g.ClearRowSelect();
                    m.rowFlags.clear();
                    m.rowOrder.clear();
                } else {
                    g.ClearColSelect();
                    m.colFlags.clear();
                }
                op = "clear flags";
                break;
            default:
                // Reading a flag must never select anything.
                (void)g.GetColSelect(c);
                op = "GetColSelect";
                break;
            }
            const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + op;
            // Starts at 0 so that the fixed column and row are checked as well; IsSelected has to
            // refuse them after every step.
            for (int cc = 0; cc < 6; ++cc)
                for (int rr = 0; rr < 8; ++rr) {
                    ASSERT_EQ(g.IsSelected(cc, rr), m.isSelected(cc, rr)) << where << " cell " << cc << "," << rr;
                    // GetSelectedCells is compared for data cells only. Unlike IsSelected it pays
                    // no heed to row and column modes: without cell mode it answers from the
                    // rectangle even while flagged rows are what counts as selected.
                    if (cc >= 1 && rr >= 1)
                        ASSERT_EQ(g.GetSelectedCells(cc, rr),
                                  m.cellMode ? m.listed(cc, rr)
                                             : (cc >= m.rect.Left && cc <= m.rect.Right && rr >= m.rect.Top &&
                                                rr <= m.rect.Bottom))
                            << where;
                }
            ASSERT_EQ(g.SelectedRowCount(), m.rowCount()) << where;
            ASSERT_EQ(g.SelectedColCount(), m.colCount()) << where;
            // Runs one index past the count on purpose, to check that the row after the last is
            // reported as -1.
            for (int i = 0; i <= m.rowCount(); ++i) ASSERT_EQ(g.SelectedRow(i), m.selectedRow(i)) << where;
            ASSERT_EQ(g.SelectedText(), m.text()) << where;
            // The count is read only on every fifth step because reading it refreshes the list. In
            // between, the edits meet a list left over from an earlier count, which is the state
            // most likely to show a difference.
            if (step % 5 == 0) {
                ASSERT_EQ(g.SelectedCellsCount(), m.readCount(g.Col(), g.Row())) << where;
                for (int i = 0; i < static_cast<int>(m.cells.size()); ++i)
                    ASSERT_EQ(describe(g.SelectedCell(i)),
                              describe(TPoint{m.cells[static_cast<std::size_t>(i)].first,
                                              m.cells[static_cast<std::size_t>(i)].second}))
                        << where << " entry " << i;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Counts of a rectangle

TEST(SelectionModel, RectangleCountsWithMergesFootersAndDraggedSelections)
{
    // The rectangle is given as left, top, right, bottom, and MergeCells takes column, row, column
    // span, row span. Rows 2 to 4 with a two-row merge starting at row 4 count 4, because the
    // merge reaches row 5. With ten rows and two footers, rows 8 and 9 drop out of a selection of
    // rows 6 to 9, leaving 2.
    struct Case {
        const char* name;
        TGridRect sel;
        std::function<void(TZurIrovodUdav&)> setup;
        int rows, cols;
    } cases[] = {
        {"dragged up-left reads ordered", {2, 3, 5, 7}, {}, 5, 4},
        {"single cell", {3, 3, 3, 3}, {}, 1, 1},
        {"3-row merge at the top-left of a one-row selection", {2, 2, 4, 2},
         [](TZurIrovodUdav& g) { g.MergeCells(2, 2, 1, 3); }, 3, 3},
        {"merge at the bottom-left adds its span", {2, 2, 3, 4},
         [](TZurIrovodUdav& g) { g.MergeCells(2, 4, 1, 2); }, 4, 2},
        {"2-column merge at the top-left of a one-column selection", {2, 2, 2, 5},
         [](TZurIrovodUdav& g) { g.MergeCells(2, 2, 2, 1); }, 4, 2},
        {"merge at the top-right adds its span", {1, 2, 3, 5},
         [](TZurIrovodUdav& g) { g.MergeCells(3, 2, 3, 1); }, 4, 5},
        {"footer rows are not counted", {1, 6, 2, 9},
         [](TZurIrovodUdav& g) { g.SetFixedFooters(2); }, 2, 2},
    };
    for (const Case& k : cases) {
        TZurIrovodUdav g;
        g.SetColCount(8);
        g.SetRowCount(10);
        // Cases without a setup hold an empty std::function, and calling one throws.
        if (k.setup) k.setup(g);
        g.SelectCells(k.sel.Left, k.sel.Top, k.sel.Right, k.sel.Bottom);
        EXPECT_EQ(g.SelectedRowCount(), k.rows) << k.name;
        EXPECT_EQ(g.SelectedColCount(), k.cols) << k.name;
    }
}

// The index of a cell is (column - left) * height + (row - top). For columns 2 to 3 and rows 1 to
// 3, cell 3,3 is at 1 * 3 + 2 = 5, the last valid index; 6 and -1 must both raise the list error,
// naming the index asked for.
TEST(SelectionModel, SelectedCellsOfARectangleRunColumnByColumn)
{
    TZurIrovodUdav g;
    g.SetColCount(6);
    g.SetRowCount(6);
    g.SelectCells(2, 1, 3, 3);
    ASSERT_EQ(g.SelectedCellsCount(), 6);
    EXPECT_EQ(g.SelectedCell(1), (TPoint{2, 2})) << "the cell below the top-left one";
    EXPECT_EQ(g.SelectedCell(3), (TPoint{3, 1})) << "the next column starts at the top";
    EXPECT_EQ(g.SelectedCell(5), (TPoint{3, 3}));
    EXPECT_EQ(errorOf([&] { g.SelectedCell(6); }), "List index out of bounds (6)");
    EXPECT_EQ(errorOf([&] { g.SelectedCell(-1); }), "List index out of bounds (-1)");
    g.SelectCells(4, 4, 4, 4);
    ASSERT_EQ(g.SelectedCellsCount(), 1);
    EXPECT_EQ(g.SelectedCell(0), (TPoint{g.Col(), g.Row()})) << "a single cell is the current cell";
}

// Read as callers read it, the count first: the list answers the present selection, a single cell being the
// current cell, also on a fresh grid and after a larger selection was read.
TEST(SelectionModel, SelectedCellAfterTheCountAnswersThePresentSelection)
{
    using Cells = std::vector<TPoint>;
    struct Case {
        const char* what;
        std::function<void(TZurIrovodUdav&)> steps;
        Cells expected;
    };
    const Case cases[] = {
        {"fresh grid", [](TZurIrovodUdav&) {}, {{1, 1}}},
        {"one cell after a counted rectangle",
         [](TZurIrovodUdav& g) {
             // Counting here leaves a six-cell list behind, so the case fails if the next count
             // keeps any of it instead of listing the single cell.
             g.SelectCells(2, 1, 3, 3);
             (void)g.SelectedCellsCount();
             g.SelectCells(4, 4, 4, 4);
         },
         {{4, 4}}},
        {"one cell after a rectangle read cell by cell",
         [](TZurIrovodUdav& g) {
             g.SelectCells(2, 1, 3, 3);
             (void)g.SelectedCellsCount();
             (void)g.SelectedCell(5);
             g.SelectCells(5, 2, 5, 2);
         },
         {{5, 2}}},
        {"the current cell moved by the cursor",
         [](TZurIrovodUdav& g) {
             g.SelectCells(2, 1, 3, 3);
             (void)g.SelectedCellsCount();
             // Moves the current cell without SelectCells; the count that follows must see one
             // cell at column 3, row 4.
             g.SetRow(4);
             g.SetCol(3);
         },
         {{3, 4}}},
        {"a rectangle after one cell",
         [](TZurIrovodUdav& g) {
             g.SelectCells(4, 4, 4, 4);
             (void)g.SelectedCellsCount();
             g.SelectCells(1, 2, 2, 3);
         },
         {{1, 2}, {1, 3}, {2, 2}, {2, 3}}},
        {"a rectangle listed once keeps nothing of that listing",
         [](TZurIrovodUdav& g) {
             g.SelectCells(1, 1, 2, 2);
             // Cell mode is off, so this extra cell lives only in the list and the next count must
             // drop it along with the old rectangle.
             g.SetSelectedCells(5, 5, true);
             g.SelectCells(3, 3, 3, 4);
         },
         {{3, 3}, {3, 4}}},
        {"disjunct cells are the list itself, not the current cell",
         [](TZurIrovodUdav& g) {
             g.MouseActions().SetDisjunctCellSelect(true);
             g.SetSelectedCells(3, 2, true);
             g.SetSelectedCells(1, 5, true);
             // In cell mode a new rectangle neither adds to the list nor replaces it. The two
             // cells stay in the order they were selected, 3,2 before 1,5, not column by column.
             g.SelectCells(4, 4, 4, 4);
         },
         {{3, 2}, {1, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TZurIrovodUdav g;
        g.SetColCount(6);
        g.SetRowCount(6);
        c.steps(g);
        const int n = static_cast<int>(c.expected.size());
        // The count has to be read before any entry, since it is what brings the list up to date
        // with the selection.
        EXPECT_EQ(g.SelectedCellsCount(), n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(describe(g.SelectedCell(i)), describe(c.expected[static_cast<std::size_t>(i)])) << i;
        EXPECT_EQ(errorOf([&] { g.SelectedCell(n); }), "List index out of bounds (" + std::to_string(n) + ")");
    }
}

// Reading a cell does not list the selection again: until the count is read, the list is the one the last
// count made.
TEST(SelectionModel, SelectedCellReadsTheListTheLastCountMade)
{
    TZurIrovodUdav g;
    g.SetColCount(6);
    g.SetRowCount(6);
    g.SelectCells(2, 1, 3, 3);
    ASSERT_EQ(g.SelectedCellsCount(), 6);
    // The selection is now one cell, yet the six entries of the earlier count stay readable, up to
    // 3,3 at index 5. After the next count only index 0 is left.
    g.SelectCells(4, 4, 4, 4);
    EXPECT_EQ(describe(g.SelectedCell(0)), describe(TPoint{2, 1}));
    EXPECT_EQ(describe(g.SelectedCell(5)), describe(TPoint{3, 3}));
    ASSERT_EQ(g.SelectedCellsCount(), 1);
    EXPECT_EQ(describe(g.SelectedCell(0)), describe(TPoint{4, 4}));
    EXPECT_EQ(errorOf([&] { g.SelectedCell(1); }), "List index out of bounds (1)");
}

TEST(SelectionModel, AMillionRowSelectionIsCountedAndIndexedWithoutListingIt)
{
    TZurIrovodUdav g;
    g.SetColCount(10);
    g.SetRowCount(1000000);
    g.SelectCells(1, 1, 9, 999999);
    // Nine columns of 999999 rows make 8999991 cells. The first column takes indexes 0 to 999998,
    // so index 999999 is the top of column 2.
    EXPECT_EQ(g.SelectedCellsCount(), 9 * 999999);
    EXPECT_EQ(g.SelectedCell(9 * 999999 - 1), (TPoint{9, 999999}));
    EXPECT_EQ(g.SelectedCell(999999), (TPoint{2, 1}));
    // Deleting a row drops the rectangle's stand-in list rather than listing ten million cells to move them;
    // the next count builds it again.
    g.RemoveRows(5, 1);
    // Selecting again makes the expected count independent of what the removal did to the
    // rectangle. With 999999 rows left, the last row is 999998 and the count 9 * 999998 = 8999982.
    g.SelectCells(1, 1, 9, g.RowCount() - 1);
    EXPECT_EQ(g.SelectedCellsCount(), 9 * 999998);
}

// ---------------------------------------------------------------------------------------------------------
// The disjunct lists

TEST(SelectionModel, ACellIsListedOnceAndOnlyChangesRepaint)
{
    CountingGrid g;
    g.resize(400, 300);
    g.SetColCount(5);
    g.SetRowCount(5);
    g.MouseActions().SetDisjunctCellSelect(true);
    g.SetSelectedCells(2, 2, true);
    g.SetSelectedCells(2, 2, true);
    EXPECT_EQ(g.SelectedCellsCount(), 1);
    EXPECT_EQ(g.repainted, 1);
    // Cell 3,3 was never selected, so the total stays at 1; the later removal of 2,2, which is
    // listed, brings it to 2.
    g.SetSelectedCells(3, 3, false);
    EXPECT_EQ(g.repainted, 1) << "removing a cell not listed changes and repaints nothing";
    g.SetSelectedCells(2, 2, false);
    EXPECT_EQ(g.SelectedCellsCount(), 0);
    EXPECT_EQ(g.repainted, 2);
}

TEST(SelectionModel, CellsFarBelowRow65535KeepTheirOwnEntries)
{
    TZurIrovodUdav g;
    g.SetColCount(4);
    g.SetRowCount(70002);
    g.MouseActions().SetDisjunctCellSelect(true);
    // 70000 does not fit in 16 bits: its low 16 bits are 70000 - 65536 = 4464. A key that kept
    // only those would report row 4464 as selected too, and would then refuse to add it as a
    // second entry.
    g.SetSelectedCells(2, 70000, true);
    EXPECT_FALSE(g.IsSelected(2, 70000 - 65536)) << "(row << 16 | col) would alias these two";
    g.SetSelectedCells(2, 70000 - 65536, true);
    ASSERT_EQ(g.SelectedCellsCount(), 2);
    EXPECT_EQ(g.SelectedCell(0), (TPoint{2, 70000}));
    EXPECT_EQ(g.SelectedCell(1), (TPoint{2, 70000 - 65536}));
}

TEST(SelectionModel, SelectingACellOfARectangleListWritesTheRectangleOutFirst)
{
    TZurIrovodUdav g;
    g.SetColCount(5);
    g.SetRowCount(5);
    g.SelectCells(1, 1, 2, 2);
    ASSERT_EQ(g.SelectedCellsCount(), 4);
    // Turning cell mode on keeps the four cells just counted as the starting list. From 1,1 1,2
    // 2,1 2,2 the edits add nothing, append 4,4 and drop 1,1, so the count is 4 again and the
    // survivors keep their order.
    g.MouseActions().SetDisjunctCellSelect(true);
    g.SetSelectedCells(1, 2, true);  // already in the rectangle: no second entry
    g.SetSelectedCells(4, 4, true);
    g.SetSelectedCells(1, 1, false);
    ASSERT_EQ(g.SelectedCellsCount(), 4);
    std::vector<std::string> got;
    for (int i = 0; i < 4; ++i) got.push_back(describe(g.SelectedCell(i)));
    EXPECT_EQ(got, (std::vector<std::string>{"1,2", "2,1", "2,2", "4,4"}));
}

TEST(SelectionModel, ColumnCountIsTheSetFlagsNotTheColumnsEverTouched)
{
    TZurIrovodUdav g;
    g.SetColCount(8);
    g.MouseActions().SetDisjunctColSelect(true);
    (void)g.GetColSelect(7);  // grows the flag list to 8 entries
    // Two columns are turned on and one off again, so the answer is 1, neither the two ever
    // selected nor the eight entries in the flag list.
    g.SetColSelect(2, true);
    g.SetColSelect(5, true);
    g.SetColSelect(5, false);
    EXPECT_EQ(g.SelectedColCount(), 1);
}

TEST(SelectionModel, FixedCellsAreNeverSelectedInAnyMode)
{
    TZurIrovodUdav g;
    g.SetColCount(5);
    g.SetRowCount(5);
    g.SetSelectedCells(0, 2, true);
    g.SetSelectedCells(2, 0, true);
    g.SetRowSelect(0, true);
    g.SetColSelect(0, true);
    // The rectangle also starts at 0,0, so each mode tested below has a selection that reaches
    // into the fixed cells, and only the check for fixed cells can give false.
    g.SelectCells(0, 0, 4, 4);
    // Mode 0 turns all three switches off and tests the rectangle; modes 1 to 3 turn on exactly
    // one each.
    for (int mode = 0; mode < 4; ++mode) {
        g.MouseActions().SetDisjunctCellSelect(mode == 1);
        g.MouseActions().SetDisjunctRowSelect(mode == 2);
        g.MouseActions().SetDisjunctColSelect(mode == 3);
        EXPECT_FALSE(g.IsSelected(0, 2)) << "mode " << mode;
        EXPECT_FALSE(g.IsSelected(2, 0)) << "mode " << mode;
        EXPECT_FALSE(g.IsSelected(0, 0)) << "mode " << mode;
    }
}

TEST(SelectionModel, PersistentRowSelectionAsksTheRealRow)
{
    TZurIrovodUdav g;
    g.SetColCount(3);
    g.SetRowCount(8);
    fill(g);
    g.MouseActions().SetDisjunctRowSelect(true);
    g.MouseActions().SetRowSelectPersistent(true);
    g.SetRowSelect(5, true);  // real row 5
    g.HideRow(2);             // real row 5 is now displayed row 4
    EXPECT_TRUE(g.IsSelected(1, 4));
    EXPECT_FALSE(g.IsSelected(1, 5));
    // The rectangle supplies only columns 1 and 2 for the text; its row 1 does not matter, because
    // the rows come from the row flags.
    g.SelectCells(1, 1, 2, 1);
    EXPECT_EQ(g.SelectedText(), "1.5\t2.5") << "the displayed row holding real row 5";
}

// ---------------------------------------------------------------------------------------------------------
// The selection as text

TEST(SelectionModel, SelectedTextJoinsColumnsByTabAndRowsByCrLf)
{
    struct Case {
        const char* name;
        std::function<void(TZurIrovodUdav&)> setup;
        QString expected;
    } cases[] = {
        {"2 x 2", [](TZurIrovodUdav& g) { g.SelectCells(1, 1, 2, 2); }, "a\tb\r\nc\td"},
        {"disjunct rows 2 and 4",
         [](TZurIrovodUdav& g) {
             // Row 4 is selected before row 2, yet the text has row 2 first: it follows the grid
             // from top to bottom, not the order of selection.
             g.MouseActions().SetDisjunctRowSelect(true);
             g.SetRowSelect(4, true);
             g.SetRowSelect(2, true);
             g.SelectCells(1, 1, 2, 1);
         },
         "c\td\r\ng\th"},
        {"a hidden column is skipped, the next real column read",
         [](TZurIrovodUdav& g) {
             // With column 2 hidden, displayed column 2 holds real column 3, so the second text is
             // x1 and not b.
             g.HideColumn(2);
             g.SelectCells(1, 1, 2, 1);
         },
         "a\tx1"},
        {"entire rows for an OLE drag",
         [](TZurIrovodUdav& g) {
             // Only cell 1,1 is selected, but the expected text runs over the whole row and
             // includes the fixed column's h1.
             g.SetOptions(g.Options() + Grids::TGridOptions{Grids::goRowSelect});
             g.DragDropSettings().SetOleEntireRows(true);
             g.SelectCells(1, 1, 1, 1);
         },
         "h1\ta\tb\tx1"},
        {"multi-line texts quoted for a spreadsheet",
         [](TZurIrovodUdav& g) {
             // The line break inside the cell has to come out as a single vertical tab within
             // quotes, since a plain CR LF would read as the end of a row.
             g.SetCells(1, 1, "two\r\nlines");
             g.SetMultilineCells(true);
             g.SetExcelClipboardFormat(true);
             g.SelectCells(1, 1, 2, 1);
         },
         QStringLiteral("\"two\x0Blines\"\tb")},
        {"a hidden selection, parked outside the grid, is no text",
         [](TZurIrovodUdav& g) {
             g.SelectCells(1, 1, 2, 2);
             g.HideSelection();
         },
         ""},
        {"rich text gives its plain text",
         [](TZurIrovodUdav& g) {
             g.SetCells(2, 1, "{\\rtf1\\ansi plain\\par}");
             g.SelectCells(2, 1, 2, 1);
         },
         "plain"},
    };
    for (const Case& k : cases) {
        TZurIrovodUdav g;
        g.SetColCount(4);
        g.SetRowCount(5);
        const char* texts[5][4] = {{"", "", "", ""},
                                   {"h1", "a", "b", "x1"},
                                   {"h2", "c", "d", "x2"},
                                   {"h3", "e", "f", "x3"},
                                   {"h4", "g", "h", "x4"}};
        // The texts go in before the setup runs, so hiding a column acts on filled cells and a
        // case can overwrite single cells with its own text.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c) g.SetCells(c, r, texts[r][c]);
        k.setup(g);
        EXPECT_EQ(g.SelectedText(), k.expected) << k.name;
    }
}

TEST(SelectionModel, ClearSelectedCellsAndClearModifiedRows)
{
    TZurIrovodUdav g;
    g.SetColCount(5);
    g.SetRowCount(6);
    g.SetFixedCols(2);
    g.MouseActions().SetDisjunctCellSelect(true);
    g.SetSelectedCells(3, 3, true);
    g.SelectCells(2, 2, 4, 4);
    // With two fixed columns and one fixed row, the selection returns to the first data cell, 2,1.
    // The count is 0 because cell mode is still on and its list is empty; without that mode a
    // one-cell rectangle counts as 1.
    g.ClearSelectedCells();
    EXPECT_EQ(g.Selection(), (TGridRect{2, 1, 2, 1}));
    EXPECT_EQ(g.SelectedCellsCount(), 0);
    g.SetRowModified(3, true);
    g.SetRowModified(4, true);
    g.ClearModifiedRows();
    EXPECT_EQ(g.ModifiedRowCount(), 0);
    EXPECT_FALSE(g.RowModified(3));
    // Row 4 was marked before the clear, so marking it again checks that its old mark is gone as
    // well as the total.
    g.SetRowModified(4, true);
    EXPECT_EQ(g.ModifiedRowCount(), 1) << "the count starts again from nothing";
}
