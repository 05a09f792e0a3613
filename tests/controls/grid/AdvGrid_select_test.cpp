// Selection lists and row flags: disjunct row and column flags with their events and bad indexes, the
// selected-row list, range selection, modified and enabled rows, swapping cells, repainting, and the
// selected-cell list keyed by full (column, row) pairs.
#include "controls/grid/AdvGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the rows and columns the grid repaints.
class RepaintGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    // Each call is noted before it is forwarded, so these lists hold what was asked for, in call
    // order and with repeats, even when the base class then finds nothing in view to paint. A test
    // that checks one step clears the list first.
    std::vector<int> rows, cols;
    std::vector<std::pair<int, int>> cells;
    void RepaintRow(int ARow) override
    {
        rows.push_back(ARow);
        TZurIrovodUdav::RepaintRow(ARow);
    }
    void RepaintCol(int ACol) override
    {
        cols.push_back(ACol);
        TZurIrovodUdav::RepaintCol(ACol);
    }
    void RepaintCell(int c, int r) override
    {
        cells.push_back({c, r});
        TZurIrovodUdav::RepaintCell(c, r);
    }
};

// Turns a raised grid error into its text, so that a table of calls can be compared with plain
// strings. An exception of another type is not caught here and fails the test. The text is copied
// into the returned string, because what() points into the exception object.
std::string messageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EAdvGridError& e) {
        return e.what();
    }
    return "no error";
}

// ---------------------------------------------------------------------------------------------------------
// Row flags

TEST(AdvGridSelect, BadRowsRaiseTheirTextsAndChangeNothing)
{
    // A fresh grid has rows 0 to 9 and columns 0 to 4, so row 10 and column 5 are the first
    // indexes past the end.
    TZurIrovodUdav g;
    g.MouseActions().SetDisjunctRowSelect(true);
    // Reading a row flag puts the row number into the text, while writing one does not. The very
    // large rows check that a write is refused before a flag list could grow to that size.
    struct Case {
        std::function<void()> call;
        const char* text;
    } cases[] = {
        {[&] { g.GetRowSelect(-1); }, "Invalid row -1 accessed"},
        {[&] { g.GetRowSelect(10); }, "Invalid row 10 accessed"},
        {[&] { g.SetRowSelect(-1, true); }, "Invalid row accessed"},
        {[&] { g.SetRowSelect(10, true); }, "Invalid row accessed"},
        {[&] { g.SetRowSelect(1 << 30, true); }, "Invalid row accessed"},
        {[&] { g.GetColSelect(-1); }, "Invalid column accessed"},
        {[&] { g.GetColSelect(5); }, "Invalid column accessed"},
        {[&] { g.SetColSelect(5, true); }, "Invalid column accessed"},
        {[&] { g.SetRowModified(-2, true); }, "Invalid row accessed"},
        {[&] { g.SetRowModified(2000000000, true); }, "Invalid row accessed"},
        {[&] { g.SetRowEnabled(-1, false); }, "Invalid row accessed"},
        {[&] { g.SetRowEnabled(2000000000, false); }, "Invalid row accessed"},
        {[&] { g.SelectRows(-1, 2); }, "Invalid row accessed"},
        {[&] { g.SelectCols(-1, 2); }, "Invalid column accessed"},
        {[&] { g.SwapCells(TPoint{-1, 0}, TPoint{1, 1}); }, "Invalid column accessed"},
        {[&] { g.SwapCells(TPoint{1, 1}, TPoint{1, 10}); }, "Invalid row accessed"},
    };
    for (const Case& c : cases) EXPECT_EQ(messageOf(c.call), c.text);
    // A refused call must leave no trace: no flag counted, no row listed, and the enabled-row
    // switch still off, although an accepted SetRowEnabled turns it on.
    EXPECT_EQ(g.RowSelectCount(), 0);
    EXPECT_EQ(g.ModifiedRowCount(), 0);
    EXPECT_FALSE(g.UseEnabledRows());
    EXPECT_TRUE(g.SelectedRows().empty());
}

TEST(AdvGridSelect, PersistentRowSelectionReadsAnyRowWithoutRaising)
{
    TZurIrovodUdav g;
    // With persistence on, a row outside the grid reads as not selected instead of raising. The
    // first two reads ask the flag list; the last one, after disjunct selection is switched off,
    // asks the selection rectangle.
    g.MouseActions().SetDisjunctRowSelect(true);
    g.MouseActions().SetRowSelectPersistent(true);
    EXPECT_FALSE(g.GetRowSelect(5000));
    EXPECT_EQ(messageOf([&] { EXPECT_FALSE(g.GetRowSelect(-1)); }), "no error") << "no row -1 is selected";
    g.MouseActions().SetDisjunctRowSelect(false);
    EXPECT_EQ(messageOf([&] { EXPECT_FALSE(g.GetRowSelect(-1)); }), "no error") << "nor in the rectangle";
}

TEST(AdvGridSelect, ModifiedAndEnabledFlagsGrowPastTheRowCount)
{
    TZurIrovodUdav g;
    ASSERT_EQ(g.RowCount(), 10);
    // Rows 12 and 15 lie past the last row, 9, yet both writes are accepted, since these flag
    // lists are not tied to the row count. There is still an upper limit: the bad-row test has row
    // 2000000000 refused.
    g.SetRowModified(12, true);
    g.SetRowEnabled(15, false);
    EXPECT_TRUE(g.GetRowModified(12));
    EXPECT_EQ(g.ModifiedRowCount(), 1);
    EXPECT_FALSE(g.GetRowEnabled(15));
    EXPECT_TRUE(g.UseEnabledRows());
    // Rows added later find their flags.
    g.SetRowCount(20);
    EXPECT_TRUE(g.GetRowModified(12));
    EXPECT_FALSE(g.GetRowEnabled(15));
    EXPECT_TRUE(g.GetRowEnabled(14));
}

TEST(AdvGridSelect, RowsBeyondTheGridAreAcceptedOnlyWithoutDataRows)
{
    TZurIrovodUdav g;
    // FixedRowAlways keeps the header when the grid shrinks to one row, so FixedRows equals
    // RowCount. In that state SetRowSelect takes row 40, whereas a ten-row grid already refuses
    // row 10.
    g.SetFixedRowAlways(true);
    g.SetRowCount(1);
    ASSERT_EQ(g.FixedRows(), 1) << "the one row is a header row: no data rows";
    g.SetRowSelect(40, true);
    // The flag was stored, but a read without persistence still checks the row against the grid.
    // Persistent disjunct selection skips that check and finds it.
    EXPECT_EQ(messageOf([&] { g.GetRowSelect(40); }), "Invalid row 40 accessed");
    g.MouseActions().SetDisjunctRowSelect(true);
    g.MouseActions().SetRowSelectPersistent(true);
    EXPECT_TRUE(g.GetRowSelect(40));
}

TEST(AdvGridSelect, SelectEventFiresOnChangesAndOnNewEntries)
{
    TZurIrovodUdav g;
    std::vector<std::string> log;
    g.OnRowDisjunctSelect = [&](TObject*, int r, bool s, bool&) { log.push_back("ask " + std::to_string(r) + (s ? "+" : "-")); };
    g.OnRowDisjunctSelected = [&](TObject*, int r) { log.push_back("done " + std::to_string(r)); };
    g.SetRowSelect(0, false);  // a new entry (the list is empty) fires although nothing changes
    g.SetRowSelect(1, true);   // row 1 is exactly the list's length: a new entry
    g.SetRowSelect(1, true);   // already selected: only the after-event
    g.SetRowSelect(1, false);
    // Four calls give three ask/done pairs and one lone "done": the second write to row 1 neither
    // adds an entry nor changes the state, so nobody is asked.
    const std::vector<std::string> expected{"ask 0-", "done 0", "ask 1+", "done 1", "done 1", "ask 1-", "done 1"};
    EXPECT_EQ(log, expected);
}

TEST(AdvGridSelect, AReadRowFlagIsNoNewEntryForTheSelectEvent)
{
    TZurIrovodUdav g;
    g.MouseActions().SetDisjunctRowSelect(true);
    int asked = 0, done = 0;
    g.OnRowDisjunctSelect = [&](TObject*, int, bool, bool&) { ++asked; };
    g.OnRowDisjunctSelected = [&](TObject*, int) { ++done; };
    // In disjunct mode this read extends the list as far as row 6, so the write below finds an
    // existing entry that already says false.
    EXPECT_FALSE(g.GetRowSelect(6));
    g.SetRowSelect(6, false);
    EXPECT_EQ(asked, 0) << "the read made the entry; writing its state again changes nothing";
    EXPECT_EQ(done, 1);
    g.SetRowSelect(6, true);
    EXPECT_EQ(asked, 1);
    // Without disjunct selection a read answers from the rectangle and leaves the list alone.
    g.MouseActions().SetDisjunctRowSelect(false);
    // The list still ends at row 6 after this read, so the write to row 8 adds an entry and asks,
    // taking the count from 1 to 2.
    g.GetRowSelect(8);
    g.SetRowSelect(8, false);
    EXPECT_EQ(asked, 2);
}

TEST(AdvGridSelect, VetoedSelectionChangesNothing)
{
    RepaintGrid g;
    g.MouseActions().SetDisjunctRowSelect(true);
    int after = 0;
    // A handler that clears Allow stops the whole change: no flag, no listed row, no repaint and
    // no after-event.
    g.OnRowDisjunctSelect = [](TObject*, int, bool, bool& Allow) { Allow = false; };
    g.OnRowDisjunctSelected = [&](TObject*, int) { ++after; };
    g.SetRowSelect(3, true);
    EXPECT_FALSE(g.GetRowSelect(3));
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(g.rows.empty());
    EXPECT_TRUE(g.SelectedRows().empty());
}

TEST(AdvGridSelect, SelectedRowsKeepSelectionOrderOnceEachAndOnlyDataRows)
{
    RepaintGrid g;
    g.MouseActions().SetDisjunctRowSelect(true);
    // The second 5 is not listed again, and header row 0 gets a flag but no place in the list,
    // which leaves 5, 2, 7, 3.
    for (int r : {5, 2, 0, 5, 7, 3}) g.SetRowSelect(r, true);
    EXPECT_EQ(g.SelectedRows(), (std::vector<int>{5, 2, 7, 3}));
    // Removing 2 and 7 closes the gaps and leaves 5, 3. Selecting 2 again appends it at the end
    // instead of restoring its old place.
    g.SetRowSelect(2, false);
    g.SetRowSelect(7, false);
    g.SetRowSelect(2, true);
    EXPECT_EQ(g.SelectedRows(), (std::vector<int>{5, 3, 2}));
    EXPECT_EQ(g.RowSelectCount(), 4) << "row 0 is flagged too, though not listed";
    EXPECT_TRUE(g.GetRowSelect(0));
    EXPECT_TRUE(g.IsSelected(1, 5));
    EXPECT_FALSE(g.IsSelected(0, 5)) << "fixed cells are never selected";
}

TEST(AdvGridSelect, ClearRowSelectRepaintsOnlySelectedRows)
{
    RepaintGrid g;
    g.MouseActions().SetDisjunctRowSelect(true);
    g.SetRowSelect(2, true);
    g.SetRowSelect(6, true);
    // Row 4 gets an entry that says "not selected", which the clearing must pass over without a
    // repaint.
    g.SetRowSelect(4, false);
    g.rows.clear();
    g.ClearRowSelect();
    EXPECT_EQ(g.rows, (std::vector<int>{2, 6}));
    EXPECT_EQ(g.RowSelectCount(), 0);
    EXPECT_TRUE(g.SelectedRows().empty());
}

TEST(AdvGridSelect, ColumnFlags)
{
    RepaintGrid g;
    g.MouseActions().SetDisjunctColSelect(true);
    EXPECT_FALSE(g.GetColSelect(4));
    g.SetColSelect(2, true);
    g.SetColSelect(2, true);
    g.SetColSelect(3, true);
    EXPECT_EQ(g.cols, (std::vector<int>{2, 3})) << "repainted only when the flag changes";
    EXPECT_EQ(g.ColSelectCount(), 2);
    // Columns 3 to 7 are asked for and cut to 3 and 4, so column 2 stays. The next call cuts 100
    // columns to 1 to 4 in the same way.
    g.UnSelectCols(3, 5);
    EXPECT_EQ(g.ColSelectCount(), 1);
    g.SelectCols(1, 100);
    EXPECT_EQ(g.ColSelectCount(), 4);
    g.cols.clear();
    g.ClearColSelect();
    EXPECT_EQ(g.cols, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(g.ColSelectCount(), 0);
}

// ---------------------------------------------------------------------------------------------------------
// Range selection

TEST(AdvGridSelect, SelectRowsCutsTheCountAndPutsTheCurrentCellAtTheBottomRight)
{
    TZurIrovodUdav g;
    g.SetRowCount(6);
    // Rows 5 to 7 are asked for but row 5 is the last, so one row remains. The rectangle reads
    // left, top, right, bottom and starts at column 1, after the fixed column. Without disjunct
    // selection the row count and flags come from this rectangle.
    g.SelectRows(5, 3);
    EXPECT_EQ(g.Selection(), (TGridRect{1, 5, 4, 5}));
    EXPECT_EQ(g.Row(), 5);
    EXPECT_EQ(g.Col(), 4);
    EXPECT_FALSE(g.SelChange());
    EXPECT_EQ(g.RowSelectCount(), 1);
    EXPECT_TRUE(g.GetRowSelect(5));
    EXPECT_FALSE(g.GetRowSelect(4));

    g.SelectRows(2, 2);
    EXPECT_EQ(g.Selection(), (TGridRect{1, 2, 4, 3}));
    // Row 6 is one past the end. It does not raise as a negative start does; the cut range is
    // empty and the earlier selection stays.
    g.SelectRows(6, 1);
    EXPECT_EQ(g.Selection(), (TGridRect{1, 2, 4, 3})) << "an empty range selects nothing";
}

TEST(AdvGridSelect, DisjunctSelectRowsFlagsEachRow)
{
    TZurIrovodUdav g;
    g.MouseActions().SetDisjunctRowSelect(true);
    const TGridRect before = g.Selection();
    // In disjunct mode the range goes into the row flags and the selection rectangle stays where
    // it was.
    g.SelectRows(3, 4);
    EXPECT_EQ(g.Selection(), before);
    EXPECT_EQ(g.SelectedRows(), (std::vector<int>{3, 4, 5, 6}));
    g.UnSelectRows(4, 2);
    EXPECT_EQ(g.SelectedRows(), (std::vector<int>{3, 6}));
    EXPECT_EQ(g.RowSelectCount(), 2);
    // Unselecting accepts a negative start and cuts the range to the grid, whereas SelectRows
    // raises for one.
    g.UnSelectRows(-5, 100);
    EXPECT_EQ(g.RowSelectCount(), 0);
}

TEST(AdvGridSelect, SelectColsAndSelectRange)
{
    TZurIrovodUdav g;
    g.SelectCols(2, 2);
    EXPECT_EQ(g.Selection(), (TGridRect{2, 1, 3, 9}));
    EXPECT_EQ(g.ColSelectCount(), 2);
    // The arguments are two columns, then two rows, and each pair may come in descending order: 3,
    // 1 and 7, 2 become columns 1 to 3 and rows 2 to 7. The current cell lands at column 1, row 2,
    // not at the bottom right as after SelectRows.
    g.SelectRange(3, 1, 7, 2);
    EXPECT_EQ(g.Selection(), (TGridRect{1, 2, 3, 7}));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 1);
}

TEST(AdvGridSelect, SelectionToRowSelectStopsAboveTheFooterRows)
{
    TZurIrovodUdav g;
    g.MouseActions().SetDisjunctRowSelect(true);
    g.SetFixedFooters(2);
    // With two footers, rows 8 and 9 are footer rows, so the selected rows 6 to 9 give flags to 6
    // and 7 alone.
    g.SetSelection(TGridRect{1, 6, 3, 9});
    g.SelectionToRowSelect(false);
    EXPECT_EQ(g.SelectedRows(), (std::vector<int>{6, 7}));
    g.SetRowSelect(2, true);
    g.SetSelection(TGridRect{1, 7, 3, 7});
    // Passing true drops the earlier flags first: rows 6 and 2 go and row 7 remains.
    g.SelectionToRowSelect(true);
    EXPECT_EQ(g.SelectedRows(), (std::vector<int>{7}));

    g.MouseActions().SetDisjunctColSelect(true);
    g.SetSelection(TGridRect{2, 1, 3, 1});
    g.SelectionToColSelect(false);
    EXPECT_EQ(g.ColSelectCount(), 2);
    g.SetSelection(TGridRect{4, 1, 4, 1});
    g.SelectionToColSelect(true);
    EXPECT_EQ(g.ColSelectCount(), 1);
    EXPECT_TRUE(g.GetColSelect(4));
}

// ---------------------------------------------------------------------------------------------------------
// Modified and enabled rows

TEST(AdvGridSelect, ModifiedRows)
{
    RepaintGrid g;
    // Reading the modified flag of a row without an entry, even a negative one, answers false; a
    // write to a negative row raises.
    EXPECT_FALSE(g.GetRowModified(1000));
    EXPECT_FALSE(g.GetRowModified(-1));
    g.SetRowModified(3, true);
    g.SetRowModified(3, true);
    g.SetRowModified(5, true);
    EXPECT_EQ(g.ModifiedRowCount(), 2);
    g.SetRowModified(3, false);
    EXPECT_EQ(g.ModifiedRowCount(), 1);
    EXPECT_FALSE(g.RowModified(3));
    EXPECT_TRUE(g.RowModified(5));
    // A change of the modified flag repaints the row's cell in column 0; the last change was
    // clearing row 3.
    EXPECT_EQ(g.cells.back(), std::make_pair(0, 3));
}

TEST(AdvGridSelect, DisablingTheCurrentRowMovesItToTheFirstOtherEnabledRow)
{
    TZurIrovodUdav g;
    // A row without an entry counts as enabled.
    EXPECT_TRUE(g.GetRowEnabled(1000));
    g.SetRowEnabled(1, false);
    g.SetRow(4);
    // The search starts at the top of the data rows: row 1 is disabled, so row 2 is the first
    // candidate.
    g.SetRowEnabled(4, false);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_TRUE(g.UseEnabledRows());
    EXPECT_FALSE(g.RowEnabled(4));
    EXPECT_FALSE(g.RowEnabled(1));
    EXPECT_TRUE(g.RowEnabled(2));
    // Enabling the current row moves the cursor too.
    g.SetRowEnabled(2, true);
    EXPECT_EQ(g.Row(), 3);
}

TEST(AdvGridSelect, DisablingWhenNoOtherRowIsEnabledLeavesTheCursor)
{
    TZurIrovodUdav g;
    g.SetRowCount(3);
    g.SetRowEnabled(2, false);
    g.SetRow(1);
    // Row 2 is already disabled and row 0 is the header, so there is nowhere to go and the cursor
    // stays on the disabled row.
    g.SetRowEnabled(1, false);
    EXPECT_EQ(g.Row(), 1);
}

// ---------------------------------------------------------------------------------------------------------
// Cells and repainting

TEST(AdvGridSelect, SwapCellsExchangesTextsAndObjects)
{
    TZurIrovodUdav g;
    g.SetCells(1, 1, "one");
    g.SetCells(2, 3, "two");
    // Only one of the two cells has properties, so the swap must also carry their absence:
    // afterwards the first cell has none.
    g.GetCellProperties(1, 1)->SetBrushColor(clRed);
    g.SwapCells(TPoint{1, 1}, TPoint{2, 3});
    EXPECT_EQ(g.GridCells(1, 1), "two");
    EXPECT_EQ(g.GridCells(2, 3), "one");
    EXPECT_FALSE(g.HasCellProperties(1, 1));
    ASSERT_TRUE(g.HasCellProperties(2, 3));
    EXPECT_EQ(g.GridObjects(2, 3)->BrushColor(), clRed);
    g.SwapCells(TPoint{2, 3}, TPoint{2, 3});
    EXPECT_EQ(g.GridCells(2, 3), "one");
}

TEST(AdvGridSelect, RepaintingCellsOutsideTheViewDoesNothing)
{
    TZurIrovodUdav g;
    g.SetRowCount(1000);
    const int before = g.RepaintRequests();
    g.RepaintCell(1, 900);
    g.RepaintCell(-1, 2);
    g.RepaintRow(900);
    g.RepaintCol(40);
    // A rectangle with a corner outside the grid is dropped, while one whose corner exists but is
    // scrolled out of view, as with row 900 below, makes a single request.
    g.RepaintRect(TGridRect{-1, 0, 2, 2});
    EXPECT_EQ(g.RepaintRequests(), before);
    g.RepaintCell(1, 2);
    g.RepaintRow(3);
    g.RepaintCol(2);
    g.RepaintRect(TGridRect{1, 1, 2, 2});
    EXPECT_EQ(g.RepaintRequests(), before + 4);
    g.RepaintRect(TGridRect{1, 1, 2, 900});
    EXPECT_EQ(g.RepaintRequests(), before + 5) << "an off-screen corner repaints the whole grid";
}

TEST(AdvGridSelect, RowIndicatorRepaintsColumnZeroAfterSelectRows)
{
    RepaintGrid g;
    g.SelectRows(2, 1);
    EXPECT_TRUE(g.cols.empty());
    // The indicator has no size until now, so column 0 needed no repaint. The second SelectRows
    // picks the same row, which shows that the repaint does not depend on the selection changing.
    g.RowIndicator().SetSize(8, 8);
    g.SelectRows(2, 1);
    EXPECT_EQ(g.cols, (std::vector<int>{0}));
}

// ---------------------------------------------------------------------------------------------------------
// Selected cells

TEST(AdvGridSelect, SelectedCellKeysNeverAliasAboveRow65535)
{
    // 65536 is 2 to the 16th, so rows 65536, 65537 and 70000 cut to 16 bits become 0, 1 and 4464.
    // In the third pair the column spills into the row half instead.
    TSelectedCellList l;
    // A 16-bit row packing would give each pair the same key.
    const TPoint pairs[][2] = {{{0, 0}, {0, 65536}}, {{3, 1}, {3, 65537}}, {{65536, 0}, {0, 1}}, {{1, 70000}, {1, 4464}}};
    for (const auto& p : pairs) {
        l.Clear();
        EXPECT_TRUE(l.Add(p[0].X, p[0].Y));
        EXPECT_TRUE(l.Add(p[1].X, p[1].Y));
        EXPECT_EQ(l.Count(), 2);
        EXPECT_TRUE(l.Remove(p[0].X, p[0].Y));
        EXPECT_FALSE(l.Contains(p[0].X, p[0].Y));
        EXPECT_TRUE(l.Contains(p[1].X, p[1].Y));
    }
    EXPECT_NE(TSelectedCellList::Key(0, 65536), TSelectedCellList::Key(0, 0));
    EXPECT_NE(TSelectedCellList::Key(1, 0), TSelectedCellList::Key(0, 1));
}

TEST(AdvGridSelect, SelectedCellsAreListedOnceInOrder)
{
    TSelectedCellList l;
    // Column 0 gets rows 100000, 100003, 100006 and 100009. The removals below take out columns 1
    // and 2, so exactly those four cells must remain, in the order they were added.
    for (int r = 0; r < 10; ++r) EXPECT_TRUE(l.Add(r % 3, 100000 + r));
    EXPECT_FALSE(l.Add(0, 100000));
    for (int r : {1, 2, 4, 5, 7, 8}) EXPECT_TRUE(l.Remove(r % 3, 100000 + r));
    EXPECT_FALSE(l.Remove(1, 100001));
    const std::vector<TPoint> cells = l.Cells();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0], (TPoint{0, 100000}));
    EXPECT_EQ(cells[1], (TPoint{0, 100003}));
    EXPECT_EQ(cells[2], (TPoint{0, 100006}));
    EXPECT_EQ(cells[3], (TPoint{0, 100009}));
    // A removed cell counts as new again and goes to the end of the list.
    EXPECT_TRUE(l.Add(1, 100001));
    EXPECT_EQ(l.Cells().back(), (TPoint{1, 100001}));
}

TEST(AdvGridSelect, DisjunctCellSelectionInALargeGrid)
{
    TZurIrovodUdav g;
    g.SetRowCount(200000);
    g.MouseActions().SetDisjunctCellSelect(true);
    // Adding to the list directly is enough, since IsSelected consults it in this mode.
    g.SelectedCells().Add(2, 70000);
    EXPECT_TRUE(g.IsSelected(2, 70000));
    // 70000 - 65536 is 4464, the row that a 16-bit key would confuse with row 70000. The steps
    // below turn the pair round: 4464 stays selected after 70000 is removed.
    EXPECT_FALSE(g.IsSelected(2, 70000 - 65536));
    EXPECT_FALSE(g.IsSelected(2, 4464));
    g.SelectedCells().Add(2, 4464);
    g.SelectedCells().Remove(2, 70000);
    EXPECT_TRUE(g.IsSelected(2, 4464));
    EXPECT_FALSE(g.IsSelected(2, 70000));
}

}  // namespace
