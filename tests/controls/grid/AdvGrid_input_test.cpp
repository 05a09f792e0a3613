// The grid's rules around the base key and button steps, through real key, mouse and wheel events: rows
// moved by Ctrl+Up/Down, wrapping at the edges, disabled rows skipped, the search text, the disjunct cell
// selection by clicks and keys (checked against the selection model), the click's selection report, the
// fixed cells' click-to-edit, the wheel, the simulated click and the synchronised grid.
#include "controls/grid/AdvGrid.h"

#include "common/GridPoints.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Column comes first, as in the grid's own calls, so the cell in column 1 of row 6 holds "1,6". No
// two cells hold the same text, which lets a test tell from the content alone where a row came
// from after it moved.
QString text(int c, int r)
{
    return QStringLiteral("%1,%2").arg(c).arg(r);
}

// Records whether the press flag was up while the base step asked about a cell.
class InputGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::DoMouseWheelDown;
    using TZurIrovodUdav::DoMouseWheelUp;
    using TZurIrovodUdav::TZurIrovodUdav;
    // Only observes: the question goes on to the base class and its answer comes back unchanged,
    // so the grid under test decides as it would without this override.
    bool SelectCell(int ACol, int ARow) override
    {
        if (EditStart()) editStartSeen = true;
        return TZurIrovodUdav::SelectCell(ACol, ARow);
    }
    // A latch: it goes up at the first cell question asked while the press flag is set, and
    // nothing here lowers it again. A test that needs it down has to start with a fresh grid.
    bool editStartSeen = false;
};

using CellSet = std::set<std::pair<int, int>>;

// A window with a grid of 6 columns and 8 rows, one fixed of each (data cells 1..5 x 1..7).
class InputTest : public testing::Test {
protected:
    // The window has to be active before the grid is made, because make() asks for the keyboard
    // focus. A failed ASSERT here ends the set-up, and googletest then skips the test body, so no
    // test runs with a null g.
    void SetUp() override
    {
        win.resize(700, 500);
        win.show();
        win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        g = make();
    }
    // Builds a grid as a child of win with every cell filled, the fixed ones included. It neither
    // deletes nor replaces g, so a caller that wants a fresh grid deletes the old one first, and a
    // caller that wants a second grid keeps the returned pointer itself.
    InputGrid* make()
    {
        auto* grid = new InputGrid(&win);
        grid->SetBounds(0, 0, 600, 260);
        grid->SetColCount(6);
        grid->SetRowCount(8);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 6; ++c) grid->SetCells(c, r, text(c, r));
        grid->show();
        grid->SetFocus();
        // Connected last, after sizing, filling and focusing, so that none of these steps can put
        // an entry in the list. Every grid from make() reports into the same fixture vector.
        grid->OnSelectionChanged = [this](TObject*, int l, int t, int r, int b) {
            selections.push_back(TGridRect{l, t, r, b});
        };
        return grid;
    }
    // Moves in two steps, the row first and then the column, so going from (1,1) to (3,4) passes
    // through (1,4). A handler that is already connected can see that stop on the way, which is
    // why tests connect strict handlers or clear the selections list after this call.
    void at(int c, int r)
    {
        g->SetRow(r);
        g->SetCol(c);
    }
    // Takes an int because the case tables store their keys as int. The press and release are sent
    // to g itself, not to whichever widget has the focus, so an open editor does not receive them
    // this way.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(g, static_cast<Qt::Key>(key), mods);
    }
    QPoint centre(int c, int r) const { return testsupport::CellCentre(*g, c, r); }
    void click(int c, int r, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseClick(g, b, mods, centre(c, r));
    }
    // Column 1 of every data row, top to bottom.
    std::vector<QString> column1() const
    {
        std::vector<QString> v;
        for (int r = 1; r < 8; ++r) v.push_back(g->Cells(1, r));
        return v;
    }
    // A set forgets order and drops duplicates. A test that cares whether a cell is listed twice
    // must also look at the list's own count, and one that cares about order must read the cells
    // by index.
    CellSet listed() const
    {
        CellSet s;
        for (const TPoint& p : g->SelectedCells().Cells()) s.insert({p.X, p.Y});
        return s;
    }
    // The cells the selection model calls selected, over the data cells.
    CellSet selectedByModel() const
    {
        CellSet s;
        // Row 0 and column 0 are left out because they are fixed. The limits match the size make()
        // gives the grid; rows added later by a test are not looked at.
        for (int c = 1; c < 6; ++c)
            for (int r = 1; r < 8; ++r)
                if (g->IsSelected(c, r)) s.insert({c, r});
        return s;
    }
    // Adds one option and keeps the rest. The set is changed in a local copy, so the grid learns
    // of it only through SetOptions.
    void include(Grids::TGridOption o)
    {
        Grids::TGridOptions os = g->Options();
        os.Include(o);
        g->SetOptions(os);
    }
    QWidget win;
    InputGrid* g = nullptr;  // owned by win
    // Reports pile up here from the moment a grid is made, including those caused by a test's own
    // preparation. Clear it just before the action whose reports are to be counted.
    std::vector<TGridRect> selections;
};

// Names rows by their original number, so an expected order reads as a permutation: rowsOf({1, 3,
// 2}) gives "1,1", "1,3", "1,2", meaning that the old row 3 now stands second.
std::vector<QString> rowsOf(std::initializer_list<int> rows)
{
    std::vector<QString> v;
    for (int r : rows) v.push_back(text(1, r));
    return v;
}

// --- Rows moved by Ctrl+Up and Ctrl+Down -------------------------------------------------------------------

TEST_F(InputTest, CtrlUpDownMoveTheSelectedRowsWithinTheMovableRows)
{
    struct Case {
        const char* what;
        TGridRect sel;
        int key;
        std::vector<QString> rows;  // column 1 of rows 1..7 afterwards
        TGridRect selAfter;
    };
    // A block moves by letting its one neighbour jump to the other side. With rows 2..4 selected,
    // Ctrl+Down brings row 5 in above them, giving 1, 5, 2, 3, 4, 6, 7, and the selection follows
    // its rows to 3..5. Where no movable row lies beyond the block, both data and selection stay
    // as they were.
    const Case cases[] = {
        {"one row down", {2, 3, 2, 3}, Qt::Key_Down, rowsOf({1, 2, 4, 3, 5, 6, 7}), {2, 4, 2, 4}},
        {"one row up", {2, 3, 2, 3}, Qt::Key_Up, rowsOf({1, 3, 2, 4, 5, 6, 7}), {2, 2, 2, 2}},
        {"last row stays", {2, 7, 2, 7}, Qt::Key_Down, rowsOf({1, 2, 3, 4, 5, 6, 7}), {2, 7, 2, 7}},
        {"first movable row stays", {2, 1, 2, 1}, Qt::Key_Up, rowsOf({1, 2, 3, 4, 5, 6, 7}), {2, 1, 2, 1}},
        {"block down", {1, 2, 5, 4}, Qt::Key_Down, rowsOf({1, 5, 2, 3, 4, 6, 7}), {1, 3, 5, 5}},
        {"block up", {1, 2, 5, 4}, Qt::Key_Up, rowsOf({2, 3, 4, 1, 5, 6, 7}), {1, 1, 5, 3}},
        {"block at the bottom stays", {1, 5, 5, 7}, Qt::Key_Down, rowsOf({1, 2, 3, 4, 5, 6, 7}), {1, 5, 5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left its rows in a new order, so each case starts on a freshly filled
        // grid. Deleting a child widget also takes it off its parent's list, so win will not
        // delete it a second time.
        delete g;
        g = make();
        // Range selection goes on before the selection is set, because the block cases select
        // several rows and columns at once.
        include(Grids::goRangeSelect);
        g->Navigation().SetCursorMoveRows(true);
        g->SetSelection(c.sel);
        press(c.key, Qt::ControlModifier);
        EXPECT_EQ(column1(), c.rows);
        EXPECT_EQ(g->Selection(), c.selAfter);
    }
}

// The base step runs first (Ctrl+arrow scrolls the view a row and leaves the current cell), then the rows
// move, then the wrap and the rest of the key's steps run as for any key.
TEST_F(InputTest, CtrlUpDownScrollTheViewFirstAndWrapAfterTheRowsMoved)
{
    struct Case {
        const char* what;
        bool moveRows;
        TCursorAdvance adv;
        int fromRow, key;
        int top;  // TopRow after
        int row;  // Row after
        QString row5;  // column 1 of row 5 after
    };
    // In the first case the view goes from top row 2 to 3 and the cursor's row from 5 to 6, so row
    // 5 now shows the old row 6. In the loop case row 1 cannot move up, the data stays, and the
    // wrap then takes the cursor to 39, the last of 40 rows.
    const Case cases[] = {
        {"moved down under a view scrolled a row", true, caDefault, 5, Qt::Key_Down, 3, 6, text(1, 6)},
        {"moved up under a view scrolled a row back", true, caDefault, 5, Qt::Key_Up, 1, 4, text(1, 4)},
        {"without row moving the cursor stays", false, caDefault, 5, Qt::Key_Down, 3, 5, text(1, 5)},
        {"at the first movable row the loop wraps", true, caLoop, 1, Qt::Key_Up, 1, 39, text(1, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delete g;
        g = make();
        g->SetRowCount(40);
        // make() filled rows 0..7 only. The added rows need text in column 1 alone, since that is
        // the only column compared here.
        for (int r = 8; r < 40; ++r) g->SetCells(1, r, text(1, r));
        g->Navigation().SetCursorMoveRows(c.moveRows);
        g->Navigation().SetCursorAdvance(c.adv);
        at(2, c.fromRow);
        g->SetTopRow(2);
        // The expected top rows 3 and 1 mean one row of scrolling only if the view really starts
        // at 2, so that is made sure of before the key.
        ASSERT_EQ(g->TopRow(), 2);
        press(c.key, Qt::ControlModifier);
        EXPECT_EQ(g->Row(), c.row);
        EXPECT_EQ(g->Cells(1, 5), c.row5);
        // When the cursor wraps to row 39 the view has to follow it there, so the top row then
        // depends on how many rows fit. The table's value for that case is not compared.
        if (c.row != 39) EXPECT_EQ(g->TopRow(), c.top);
    }
}

// The grid is used just as make() leaves it, with row moving never set, so this also pins that the
// setting is off by default.
TEST_F(InputTest, CtrlDownWithoutCursorMoveRowsMovesNoData)
{
    at(2, 3);
    press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(column1(), rowsOf({1, 2, 3, 4, 5, 6, 7}));
}

// --- Wrapping at the edges ------------------------------------------------------------------------------------

TEST_F(InputTest, ArrowsWrapAtTheEdgesAsCursorAdvanceSays)
{
    struct Case {
        const char* what;
        TCursorAdvance adv;
        int fromCol, fromRow, key;
        int toCol, toRow;
    };
    // Loop keeps to the line it is in, while snake goes on to the next one: Right from (5,3) ends
    // at (1,3) with loop and at (1,4) with snake. At the outermost line snake has nowhere further
    // to go and wraps inside that line, so Down from (5,7) ends at (5,1).
    const Case cases[] = {
        {"default stops at the right", caDefault, 5, 3, Qt::Key_Right, 5, 3},
        {"loop right wraps in the row", caLoop, 5, 3, Qt::Key_Right, 1, 3},
        {"snake right goes a row down", caSnake, 5, 3, Qt::Key_Right, 1, 4},
        {"snake right on the last row stays in it", caSnake, 5, 7, Qt::Key_Right, 1, 7},
        {"loop left wraps to the last column", caLoop, 1, 3, Qt::Key_Left, 5, 3},
        {"snake left goes a row up", caSnake, 1, 3, Qt::Key_Left, 5, 2},
        {"snake left on the first row stays in it", caSnake, 1, 1, Qt::Key_Left, 5, 1},
        {"loop up wraps to the last row", caLoop, 2, 1, Qt::Key_Up, 2, 7},
        {"snake up goes a column left", caSnake, 2, 1, Qt::Key_Up, 1, 7},
        {"loop down wraps to the first row", caLoop, 2, 7, Qt::Key_Down, 2, 1},
        {"snake down goes a column right", caSnake, 2, 7, Qt::Key_Down, 3, 1},
        {"snake down in the last column stays in it", caSnake, 5, 7, Qt::Key_Down, 5, 1},
        {"loop inside the grid moves as usual", caLoop, 2, 3, Qt::Key_Right, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g->Navigation().SetCursorAdvance(c.adv);
        at(c.fromCol, c.fromRow);
        press(c.key);
        EXPECT_EQ(g->Col(), c.toCol);
        EXPECT_EQ(g->Row(), c.toRow);
        // The remembered cell is the one the key was pressed in, not the one reached, and this
        // holds for wrapped, ordinary and refused moves alike.
        EXPECT_EQ(g->LastKeyCell(), (TPoint{c.fromCol, c.fromRow}));
    }
}

// --- Disabled rows ------------------------------------------------------------------------------------------------

TEST_F(InputTest, UpAndDownSkipDisabledRows)
{
    struct Case {
        const char* what;
        std::vector<int> disabled;
        bool skip;
        int from, key, to;
    };
    // Going down from 2 with 3 and 4 disabled lands on 5. If the search finds no enabled row
    // before the edge, as from 5 with 6 and 7 disabled, the cursor returns to where it began and
    // does not rest on a disabled row.
    const Case cases[] = {
        {"down over two", {3, 4}, true, 2, Qt::Key_Down, 5},
        {"up over two", {3, 4}, true, 5, Qt::Key_Up, 2},
        {"down with only disabled rows below stays", {6, 7}, true, 5, Qt::Key_Down, 5},
        {"up with only disabled rows above stays", {1, 2}, true, 3, Qt::Key_Up, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delete g;
        g = make();
        g->Navigation().SetSkipDisabledRows(c.skip);
        for (int r : c.disabled) g->SetRowEnabled(r, false);
        at(2, c.from);
        // The rows are already disabled when the cursor is placed, so the start is checked before
        // the key. Otherwise a cursor that never got there could make a "stays" case pass.
        ASSERT_EQ(g->Row(), c.from);
        press(c.key);
        EXPECT_EQ(g->Row(), c.to);
    }
}

// A grid of 30 rows (one fixed) placed in a window: Up and Down go on past disabled rows; any other key aimed
// at a disabled row is refused there and the cursor stays. (A grid without a parent refuses no row.)
TEST(DisabledRowKeys, OnlyUpAndDownGoOnPastDisabledRows)
{
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
        int from;
        std::vector<int> disabled;
        int to;
        // The last three fields have defaults so that most cases can leave them out: Home and End
        // act on columns, disabled rows are skipped, and the cursor is expected to remain in
        // column 2.
        THomeEndAction homeEnd = heFirstLastColumn;
        bool skip = true;
        int toCol = 2;
    };
    {
        // Declared before the grids so that it outlives them. Each grid is held by a unique_ptr
        // although win is its parent; it is deleted first and drops off the parent's list, so it
        // is deleted only once.
        QWidget win;
        win.resize(400, 300);
        const auto make = [&] {
            auto* g = new TZurIrovodUdav(&win);
            g->SetBounds(0, 0, 300, 200);
            g->SetColCount(4);
            g->SetRowCount(30);
            win.show();
            return std::unique_ptr<TZurIrovodUdav>(g);
        };
        // Measured on a temporary grid that is gone at the end of this statement. The page-key
        // cases are built from this number, because how many rows fit depends on the row height
        // and not on the test.
        const int page = make()->VisibleRowCount();
        // PgDn from row 25 must reach the last row, 29, which takes a page of at least 4. The
        // upper limit keeps the other targets well inside the grid: with 12, PgUp from 20 aims at
        // 8 and PgDn from 2 at 14.
        ASSERT_GE(page, 4);
        ASSERT_LE(page, 12);
        const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier;
        // Up and Down search on for an enabled row, while the other keys have a single target.
        // With a page of 8, PgDn from 2 aims at row 10: if 10 is disabled the cursor stays at 2,
        // but a disabled row 9 on the way does no harm. Ctrl+Home is refused for its row only, so
        // the column still goes to 1.
        const Case cases[] = {
            {"Down over two", Qt::Key_Down, none, 2, {3, 4}, 5},
            {"Up over two", Qt::Key_Up, none, 5, {3, 4}, 2},
            {"Down with only disabled rows below stays", Qt::Key_Down, none, 26, {27, 28, 29}, 26},
            {"Up with only disabled rows above stays", Qt::Key_Up, none, 3, {1, 2}, 3},
            {"PgDn onto a disabled row stays", Qt::Key_PageDown, none, 2, {2 + page, 3 + page}, 2},
            {"PgDn past a disabled row lands", Qt::Key_PageDown, none, 2, {1 + page}, 2 + page},
            {"PgUp onto a disabled row stays", Qt::Key_PageUp, none, 20, {20 - page, 19 - page}, 20},
            {"PgDn at the end onto a disabled last row stays", Qt::Key_PageDown, none, 25, {28, 29}, 25},
            {"Ctrl+End onto a disabled row stays", Qt::Key_End, ctrl, 2, {29}, 2},
            {"Ctrl+Home onto a disabled row keeps the row, the column goes", Qt::Key_Home, ctrl, 10, {1, 2}, 10,
             heFirstLastColumn, true, 1},
            {"Home onto a disabled first row stays", Qt::Key_Home, none, 10, {1}, 10, heFirstLastRow},
            {"Home to an enabled first row", Qt::Key_Home, none, 10, {2}, 1, heFirstLastRow},
            {"End onto a disabled last row stays", Qt::Key_End, none, 2, {28, 29}, 2, heFirstLastRow},
            {"without SkipDisabledRows a disabled row is a row", Qt::Key_Down, none, 2, {3}, 3, heFirstLastColumn,
             false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const auto g = make();
            g->Navigation().SetSkipDisabledRows(c.skip);
            g->Navigation().SetHomeEndKey(c.homeEnd);
            // The cursor is placed while all rows are still enabled, so no disabled row can get in
            // its way. The check below then confirms that disabling other rows did not move it.
            g->SetRow(c.from);
            g->SetCol(2);
            for (int r : c.disabled) g->SetRowEnabled(r, false);
            ASSERT_EQ(g->Row(), c.from);
            QTest::keyClick(g.get(), static_cast<Qt::Key>(c.key), c.mods);
            EXPECT_EQ(g->Row(), c.to);
            EXPECT_EQ(g->Col(), c.toCol);
        }
    }
}

// --- Search text ------------------------------------------------------------------------------------------------------

TEST_F(InputTest, NavigationKeysButHomeClearTheSearchText)
{
    for (int key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_Delete}) {
        SCOPED_TRACE(key);
        delete g;
        g = make();
        // Both settings go on so that a typed character is collected as search text. The digit 1
        // suits the cells of column 1, whose texts all begin with it.
        g->Navigation().SetAutoGotoWhenSorted(true);
        g->Navigation().SetAutoGotoIncremental(true);
        at(1, 3);
        QTest::keyClick(g, Qt::Key_1);
        // Without text present beforehand, the clearing keys would pass without clearing anything.
        ASSERT_FALSE(g->SearchInc().isEmpty());
        press(key);
        EXPECT_EQ(g->SearchInc().isEmpty(), key != Qt::Key_Home);
    }
}

// --- Disjunct cell selection by clicks ------------------------------------------------------------------------------

TEST_F(InputTest, ClicksBuildTheDisjunctCellSelection)
{
    struct Click {
        int c, r;
        Qt::KeyboardModifiers mods;
    };
    struct Case {
        const char* what;
        std::vector<Click> clicks;
        CellSet expected;
    };
    // A plain click starts the list afresh, and a Ctrl click toggles one cell. In the last case
    // (3,3) is added and removed again, leaving (2,2) alone: the cell clicked last does not count
    // as selected merely because it was clicked.
    const Case cases[] = {
        {"a plain click lists exactly one cell", {{2, 2, {}}, {3, 4, {}}}, {{3, 4}}},
        {"ctrl adds", {{2, 2, {}}, {3, 4, Qt::ControlModifier}, {4, 5, Qt::ControlModifier}}, {{2, 2}, {3, 4}, {4, 5}}},
        {"ctrl on a listed cell removes it", {{2, 2, {}}, {3, 4, Qt::ControlModifier}, {2, 2, Qt::ControlModifier}},
         {{3, 4}}},
        {"ctrl twice on a cell leaves it out", {{2, 2, {}}, {3, 3, Qt::ControlModifier}, {3, 3, Qt::ControlModifier}},
         {{2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same grid serves all the cases, so the previous case's cells are taken out first.
        g->SelectedCells().Clear();
        g->MouseActions().SetDisjunctCellSelect(true);
        for (const Click& k : c.clicks) click(k.c, k.r, k.mods);
        EXPECT_EQ(listed(), c.expected);
        // The list, the per-cell answer and the count are compared separately, because the painted
        // selection and the stored cells must not drift apart.
        EXPECT_EQ(selectedByModel(), c.expected);
        EXPECT_EQ(g->SelectedCellsCount(), static_cast<int>(c.expected.size()));
    }
}

// Cells are carried along with their row or column. Moving row 4 to 6 takes (3,4) to (3,6), and
// the row after it closes up, so (4,5) becomes (4,4). Deleting row 4 drops (3,4) and shifts (4,5)
// to (4,4); deleting two rows from 4 on drops both. The survivors keep the order in which they
// were selected.
TEST_F(InputTest, TheDisjunctCellsFollowMovesAndACellWhoseLineIsDeletedLeavesTheSelection)
{
    struct Case {
        const char* what;
        std::function<void(TZurIrovodUdav&)> edit;
        std::vector<std::pair<int, int>> expected;  // in the order the cells were selected
    };
    // Selected by clicks, in this order: (2,2), (3,4), (4,5).
    const Case cases[] = {
        {"a row moved down", [](TZurIrovodUdav& g) { g.MoveRow(4, 6); }, {{2, 2}, {3, 6}, {4, 4}}},
        {"a column moved right", [](TZurIrovodUdav& g) { g.MoveColumn(2, 4); }, {{4, 2}, {2, 4}, {3, 5}}},
        {"rows swapped", [](TZurIrovodUdav& g) { g.SwapRows(2, 5); }, {{2, 5}, {3, 4}, {4, 2}}},
        {"a row deleted", [](TZurIrovodUdav& g) { g.RemoveRows(4, 1); }, {{2, 2}, {4, 4}}},
        {"two rows deleted", [](TZurIrovodUdav& g) { g.RemoveRows(4, 2); }, {{2, 2}}},
        {"a column deleted", [](TZurIrovodUdav& g) { g.RemoveCols(3, 1); }, {{2, 2}, {3, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delete g;
        g = make();
        g->MouseActions().SetDisjunctCellSelect(true);
        click(2, 2);
        click(3, 4, Qt::ControlModifier);
        click(4, 5, Qt::ControlModifier);
        ASSERT_EQ(listed(), (CellSet{{2, 2}, {3, 4}, {4, 5}}));
        c.edit(*g);
        std::vector<std::pair<int, int>> inOrder;
        // Read by index and not through listed(), whose set would hide a changed order.
        for (int i = 0; i < g->SelectedCellsCount(); ++i) {
            const TPoint p = g->SelectedCell(i);
            inOrder.push_back({p.X, p.Y});
        }
        EXPECT_EQ(inOrder, c.expected);
        EXPECT_EQ(selectedByModel(), CellSet(c.expected.begin(), c.expected.end()));
    }
}

TEST_F(InputTest, ShiftClickAddsTheClickedCellOnce)
{
    include(Grids::goRangeSelect);
    g->MouseActions().SetDisjunctCellSelect(true);
    click(2, 2);
    click(2, 4, Qt::ShiftModifier);
    // The range 2,2..2,4 is selected; every cell of it is listed once.
    EXPECT_EQ(listed(), (CellSet{{2, 2}, {2, 3}, {2, 4}}));
    // The set above cannot show a duplicate. The range has three cells and the clicked one, (2,4),
    // is part of it, so a count of 4 would mean it was added once by the range and again by the
    // click.
    EXPECT_EQ(g->SelectedCells().Count(), 3);
    EXPECT_EQ(selectedByModel(), listed());
}

TEST_F(InputTest, ARefusedCellEndsTheWholeRelease)
{
    g->MouseActions().SetDisjunctCellSelect(true);
    click(2, 2);
    int ups = 0;
    g->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
    // Refuses (4,4) alone and allows every other cell, so the later click on (3,3) can show that
    // normal handling resumes after a refusal.
    g->OnSelectCell = [](TObject*, int c, int r, bool& can) { can = !(c == 4 && r == 4); };
    // The first click has already reported its own selection; only reports from the refused click
    // may count below.
    selections.clear();
    click(4, 4, Qt::ControlModifier);
    EXPECT_EQ(listed(), (CellSet{{2, 2}}));
    EXPECT_EQ(ups, 0);
    EXPECT_TRUE(selections.empty());
    click(3, 3, Qt::ControlModifier);
    EXPECT_EQ(listed(), (CellSet{{2, 2}, {3, 3}}));
    EXPECT_EQ(ups, 1);
}

// --- Disjunct cell selection by keys -------------------------------------------------------------------------------

TEST_F(InputTest, SpaceSelectsAndCtrlSpaceToggles)
{
    g->MouseActions().SetDisjunctCellSelect(true);
    at(2, 2);
    press(Qt::Key_Space);
    EXPECT_EQ(listed(), (CellSet{{2, 2}}));
    // Moving the current cell from code leaves the list alone, so (2,2) is still there when
    // Ctrl+Space adds (3,5).
    at(3, 5);
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(listed(), (CellSet{{2, 2}, {3, 5}}));
    at(2, 2);
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(listed(), (CellSet{{3, 5}}));
    EXPECT_EQ(selectedByModel(), listed());
    // Plain Space does not add: it replaces whatever was listed, here (3,5), with the current
    // cell.
    at(4, 1);
    press(Qt::Key_Space);
    EXPECT_EQ(listed(), (CellSet{{4, 1}}));
}

TEST_F(InputTest, SpaceOverARangeListsEachCellOnceSoCtrlSpaceReallyDeselects)
{
    include(Grids::goRangeSelect);
    g->MouseActions().SetDisjunctCellSelect(true);
    g->SetSelection(TGridRect{2, 2, 3, 3});
    press(Qt::Key_Space);
    // The second Space repeats the same 2 x 2 range, and the count must still be 4. A cell listed
    // twice would survive Ctrl+Space, because taking out one entry would leave the other and the
    // cell would still look selected.
    press(Qt::Key_Space);
    EXPECT_EQ(g->SelectedCells().Count(), 4);
    // The current cell is asked for rather than assumed, since it is the grid that decides which
    // corner of the range it takes.
    const TPoint cur{g->Col(), g->Row()};
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(g->IsSelected(cur.X, cur.Y));
}

TEST_F(InputTest, CellsBeyondRow65535KeepTheirOwnPlaceInTheList)
{
    g->SetRowCount(70000);
    g->MouseActions().SetDisjunctCellSelect(true);
    // 65538 is 65536 + 2, so a row number cut to 16 bits would turn into 2. The two rows must stay
    // distinct: selecting 65538 must not select 2, and Ctrl+Space on row 2 must then add a cell
    // and not remove one.
    at(2, 65538);
    press(Qt::Key_Space);
    EXPECT_TRUE(g->IsSelected(2, 65538));
    EXPECT_FALSE(g->IsSelected(2, 2));
    at(2, 2);
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(listed(), (CellSet{{2, 65538}, {2, 2}}));
}

TEST_F(InputTest, ARefusedCellIgnoresSpace)
{
    g->MouseActions().SetDisjunctCellSelect(true);
    at(3, 2);
    // Connected after the cursor is already in column 3; set earlier, it could have kept the
    // cursor from getting there. From now on that column is refused, so Space finds its own
    // current cell refused.
    g->OnSelectCell = [](TObject*, int c, int, bool& can) { can = c != 3; };
    press(Qt::Key_Space);
    EXPECT_TRUE(listed().empty());
}

TEST_F(InputTest, ShiftArrowListsTheRangeButTheCurrentCell)
{
    include(Grids::goRangeSelect);
    g->MouseActions().SetDisjunctCellSelect(true);
    at(2, 2);
    press(Qt::Key_Right, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    const TGridRect s = g->Selection();
    CellSet expected;
    // Builds the expected list from the range the grid reports, less the current cell. For the
    // range 2,2..3,3 that leaves three of the four cells.
    for (int c = s.Left; c <= s.Right; ++c)
        for (int r = s.Top; r <= s.Bottom; ++r)
            if (c != g->Col() || r != g->Row()) expected.insert({c, r});
    EXPECT_EQ(s, (TGridRect{2, 2, 3, 3}));
    EXPECT_EQ(listed(), expected);
}

TEST_F(InputTest, DisjunctKeysDoNothingWhileEditing)
{
    // Having the editing option on is enough for this rule; the test never opens an editor itself.
    include(Grids::goEditing);
    g->MouseActions().SetDisjunctCellSelect(true);
    at(2, 2);
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(listed().empty());
}

// --- The click's selection report ---------------------------------------------------------------------------------

TEST_F(InputTest, AClickReportsANewSelectionOnce)
{
    at(2, 2);
    // Drops what placing the cursor reported. The click on the cell that is already selected must
    // then add nothing, and the click on another cell exactly one report of a single-cell
    // rectangle.
    selections.clear();
    click(2, 2);
    EXPECT_TRUE(selections.empty());
    click(4, 5);
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0], (TGridRect{4, 5, 4, 5}));
}

// --- Range selection combined with editing ---------------------------------------------------------------------

TEST_F(InputTest, WithRangeSelectAndEditASecondClickOnTheCurrentCellEditsIt)
{
    struct Case {
        const char* what;
        bool spreadSheet;
        bool dblClickOnly;
        bool edits;
    };
    for (const Case& c : {Case{"range select and edit", false, false, true},
                          Case{"spreadsheet mode", true, false, true},
                          Case{"editing on double clicks only", false, true, false}}) {
        SCOPED_TRACE(c.what);
        g = make();
        if (c.spreadSheet) g->SetSpreadSheet(true);
        g->MouseActions().SetRangeSelectAndEdit(true);
        g->MouseActions().SetEditOnDblClickOnly(c.dblClickOnly);
        // Starts away from (3,3), so the first click there only moves the current cell. The second
        // finds it current already and turns the editing option on and opens the editor, unless
        // editing is kept for double clicks.
        at(1, 1);
        click(3, 3);
        EXPECT_FALSE(g->EditorMode());
        EXPECT_FALSE(g->Options().Contains(Grids::goEditing));
        click(3, 3);
        EXPECT_EQ(g->EditorMode(), c.edits);
        EXPECT_EQ(g->Options().Contains(Grids::goEditing), c.edits);
        // The grid is hidden, not deleted, so it does not stay on show beside the next case's
        // grid. As a child of win it is deleted together with the window.
        g->hide();
    }
}

TEST_F(InputTest, WithRangeSelectAndEditAShiftClickWhileEditingExtendsTheRange)
{
    g->MouseActions().SetRangeSelectAndEdit(true);
    include(Grids::goRangeSelect);
    at(2, 2);
    // The cell is already current, so this click starts editing, as the next check confirms. The
    // Shift click then has to end editing first and extend the range from (2,2) to (4,5).
    click(2, 2);
    ASSERT_TRUE(g->Options().Contains(Grids::goEditing));
    click(4, 5, Qt::ShiftModifier);
    EXPECT_FALSE(g->Options().Contains(Grids::goEditing));
    EXPECT_FALSE(g->EditorMode());
    EXPECT_EQ(g->Selection(), (TGridRect{2, 2, 4, 5}));
}

// A held press that moves turns editing off, so that the drag selects a range instead of editing.
TEST_F(InputTest, WithRangeSelectAndEditADragFromInsideTheSelectionSelectsInsteadOfEditing)
{
    g->MouseActions().SetRangeSelectAndEdit(true);
    include(Grids::goRangeSelect);
    include(Grids::goEditing);
    g->SetSelection(TGridRect{2, 2, 4, 4});
    ASSERT_FALSE(g->EditorMode());
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, centre(3, 3));
    ASSERT_TRUE(g->Options().Contains(Grids::goEditing));  // a press inside the selection keeps it
    QTest::mouseMove(g, centre(4, 4));
    // Lets a move still waiting in the event queue reach the grid before the option is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(g->Options().Contains(Grids::goEditing));
    QTest::mouseMove(g, centre(4, 5));
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, centre(4, 5));
    EXPECT_FALSE(g->EditorMode());
    EXPECT_FALSE(g->Options().Contains(Grids::goEditing));
    // The new range is anchored where the button went down, at (3,3), and not at (2,2), the corner
    // of the selection that was there before.
    EXPECT_EQ(g->Selection(), (TGridRect{3, 3, 4, 5}));
}

// Typing on a selected range edits the current cell alone: the range gives way to it, while editing and after.
TEST_F(InputTest, WithRangeSelectAndEditTypingOnARangeEditsTheCurrentCellAlone)
{
    g->MouseActions().SetRangeSelectAndEdit(true);
    include(Grids::goRangeSelect);
    at(1, 1);
    click(3, 3, Qt::ShiftModifier);
    ASSERT_EQ(g->Selection(), (TGridRect{1, 1, 3, 3}));
    ASSERT_FALSE(g->Options().Contains(Grids::goEditing));
    // Sent to the window and not to the grid, so that it goes to whichever widget has the focus,
    // as real typing does. The Return below takes the same way and so reaches the editor once that
    // is open.
    QTest::keyClick(win.windowHandle(), Qt::Key_X, Qt::NoModifier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(g->EditorMode());
    const TGridRect one{g->Col(), g->Row(), g->Col(), g->Row()};
    EXPECT_EQ(g->Selection(), one) << "while editing";
    QTest::keyClick(win.windowHandle(), Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(g->EditorMode());
    const QString typed = g->Cells(one.Left, one.Top);
    // Accepts the character alone or added to the old text, but exactly one of it. Two would mean
    // that the key both opened the editor with its character and was then typed into it again.
    EXPECT_TRUE(typed.endsWith("x") && typed.count(u'x') == 1) << "the character, typed once: " << typed.toStdString();
    EXPECT_EQ(g->Selection(), one) << "after editing";
    // The other eight cells of the former 3 x 3 range must keep their text.
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            if (c != one.Left || r != one.Top) EXPECT_EQ(g->Cells(c, r), text(c, r)) << c << "," << r;
}

TEST_F(InputTest, ThePressFlagIsUpOnlyDuringTheBaseStep)
{
    click(3, 3);
    EXPECT_TRUE(g->editStartSeen);
    EXPECT_FALSE(g->EditStart());
}

// --- Click-to-edit of fixed cells -----------------------------------------------------------------------------------

TEST_F(InputTest, FixedCellsOpenTheirEditorOnTheConfiguredButton)
{
    struct Case {
        const char* what;
        TGridFixedCellEdit rows, cols;
        bool colSizing;
        int c, r;
        Qt::MouseButton button;
        // When false, the press lands 2 pixels from the cell's left edge, where column sizing
        // takes precedence over editing.
        bool inset;  // the press lies well inside the cell
        bool edits;
    };
    // Rows and columns have separate settings: header (2,0) obeys the one for fixed rows and (0,3)
    // the one for fixed columns. Each opens only on its own button, and the data cell (2,2) on
    // neither, even with both set to the left click.
    const Case cases[] = {
        {"left click on a header", fceLeftClick, fceNone, false, 2, 0, Qt::LeftButton, true, true},
        {"right click does not open a left-click header", fceLeftClick, fceNone, false, 2, 0, Qt::RightButton, true,
         false},
        {"right click on a right-click header", fceRightClick, fceNone, false, 2, 0, Qt::RightButton, true, true},
        {"left click does not open a right-click header", fceRightClick, fceNone, false, 2, 0, Qt::LeftButton, true,
         false},
        {"near the border with column sizing", fceLeftClick, fceNone, true, 2, 0, Qt::LeftButton, false, false},
        {"inside with column sizing", fceLeftClick, fceNone, true, 2, 0, Qt::LeftButton, true, true},
        {"left click on a fixed column", fceNone, fceLeftClick, false, 0, 3, Qt::LeftButton, true, true},
        {"right click on a fixed column", fceNone, fceRightClick, false, 0, 3, Qt::RightButton, true, true},
        {"none", fceNone, fceNone, false, 2, 0, Qt::LeftButton, true, false},
        {"a data cell never", fceLeftClick, fceLeftClick, false, 2, 2, Qt::LeftButton, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An editor opened by the previous case would still be there, so each case needs a new
        // grid for the null check to mean anything.
        delete g;
        g = make();
        if (c.colSizing) include(Grids::goColSizing);
        g->MouseActions().SetFixedRowsEdit(c.rows);
        g->MouseActions().SetFixedColsEdit(c.cols);
        const TRect R = g->CellRect(c.c, c.r);
        const QPoint p = c.inset ? centre(c.c, c.r) : QPoint(R.Left + 2, (R.Top + R.Bottom) / 2);
        QTest::mouseClick(g, c.button, Qt::NoModifier, p);
        EXPECT_EQ(g->FixedCellEditor() != nullptr, c.edits);
    }
}

// The 4-pixel margin of a header with column sizing: its own pixels size, the first pixel inside edits.
TEST_F(InputTest, TheFixedCellEditInsetStartsFourPixelsIn)
{
    struct Case {
        const char* what;
        int dx, dy;  // from the cell's top-left corner
        bool edits;
    };
    // Each pair tests one edge and keeps the other distance clear of its margin: 10 pixels down
    // while probing the left edge, 20 pixels in while probing the top.
    const Case cases[] = {
        {"3 pixels in from the left", 3, 10, false},
        {"4 pixels in from the left", 4, 10, true},
        {"3 pixels down from the top", 20, 3, false},
        {"4 pixels down from the top", 20, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delete g;
        g = make();
        include(Grids::goColSizing);
        g->MouseActions().SetFixedRowsEdit(fceLeftClick);
        const TRect R = g->CellRect(2, 0);
        // The points lie up to 10 pixels down, so the header has to be tall enough to contain
        // them.
        ASSERT_GT(R.Bottom - R.Top, 12);
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Left + c.dx, R.Top + c.dy));
        EXPECT_EQ(g->FixedCellEditor() != nullptr, c.edits);
    }
}

// --- The fixed cells' drop-down button ----------------------------------------------------------------------------

TEST_F(InputTest, TheDropDownButtonOfAHoverFixedCellAsksItsHandler)
{
    struct Case {
        const char* what;
        bool handler;
        int dx;  // the press lies this far left of the cell's right edge
        bool asked;
        int colAfter;  // a press that is no button press reaches the base step and selects nothing here
    };
    // A press 8 pixels from the right edge falls on the button and one 30 pixels away misses it.
    // In the last case the place is right, but without a handler there is nobody to ask.
    const Case cases[] = {
        {"on the button", true, 8, true, 2},
        {"left of the button", true, 30, false, 2},
        {"no handler and no menu", false, 8, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delete g;
        g = make();
        g->SetHoverFixedCells(hfAll);
        g->ControlLook().SetFixedDropDownButton(true);
        std::vector<std::pair<int, int>> asked;
        bool downInHandler = false;
        if (c.handler)
            g->OnFixedDropDownClick = [&](TObject*, int col, int row, QPointer<QWidget>& menu, bool& keep) {
                asked.push_back({col, row});
                // The pressed state has to be read while the handler runs, because the release
                // that ends the click lowers it again.
                downInHandler = g->FixedDropDownDown();
                menu = nullptr;
                // With no menu to show, this answer still tells the grid to keep its state, which
                // the test sees below as NoMouseLeave.
                keep = true;
            };
        // Puts the current cell in column 2 while the press goes to the header of column 3, so a
        // column of 2 afterwards means the press selected nothing.
        at(2, 2);
        const TRect R = g->CellRect(3, 0);
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Right - c.dx, (R.Top + R.Bottom) / 2));
        EXPECT_EQ(!asked.empty(), c.asked);
        if (c.asked) {
            EXPECT_EQ(asked[0], std::make_pair(3, 0));
            EXPECT_TRUE(downInHandler);
            EXPECT_TRUE(g->NoMouseLeave());
        }
        // The release lets the button up again.
        EXPECT_FALSE(g->FixedDropDownDown());
        EXPECT_EQ(g->Col(), c.colAfter);
    }
}

// Any button pressed on the drop-down zone asks the handler, the right one as well.
TEST_F(InputTest, TheDropDownButtonAnswersTheRightButtonToo)
{
    g->SetHoverFixedCells(hfAll);
    g->ControlLook().SetFixedDropDownButton(true);
    std::vector<std::pair<int, int>> asked;
    g->OnFixedDropDownClick = [&](TObject*, int col, int row, QPointer<QWidget>& menu, bool&) {
        asked.push_back({col, row});
        menu = nullptr;
    };
    const TRect R = g->CellRect(3, 0);
    QTest::mouseClick(g, Qt::RightButton, Qt::NoModifier, QPoint(R.Right - 8, (R.Top + R.Bottom) / 2));
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{3, 0}}));
}

// --- Wheel ------------------------------------------------------------------------------------------------------------

// The control's own wheel step, as the class library's dispatch reaches it (the grid's window procedure
// takes wheel messages itself and hands on only those its parent answered).
void wheel(InputGrid* g, QPoint at, int delta)
{
    if (delta < 0)
        g->DoMouseWheelDown(Qt::NoModifier, TPoint{at.x(), at.y()});
    else
        g->DoMouseWheelUp(Qt::NoModifier, TPoint{at.x(), at.y()});
}

TEST_F(InputTest, TheWheelMovesTheRowUnlessItScrollsOrIsOff)
{
    struct Case {
        const char* what;
        TWheelAction action;
        bool enable;
        bool handlerSets;
        int rowAfterDown;
        int handled;  // how often the handler ran
    };
    // Only when the wheel moves the selection does the row change, from 3 to 4, and then the
    // handler is not asked. When it scrolls or is switched off, the row stays and the handler runs
    // once, whatever answer it gives.
    const Case cases[] = {
        {"move selection", waMoveSelection, true, false, 4, 0},
        {"scroll leaves the cell", waScroll, true, false, 3, 1},
        {"scroll with a handler", waScroll, true, true, 3, 1},
        {"wheel off", waMoveSelection, false, false, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g->MouseActions().SetWheelAction(c.action);
        g->SetEnableWheel(c.enable);
        int calls = 0;
        g->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& handled) {
            ++calls;
            // The handler has to receive the flag as not yet handled; its own answer is written
            // only after that check.
            EXPECT_FALSE(handled);
            handled = c.handlerSets;
        };
        at(2, 3);
        wheel(g, centre(2, 3), -120);
        EXPECT_EQ(g->Row(), c.rowAfterDown);
        EXPECT_EQ(calls, c.handled);
    }
}

TEST_F(InputTest, TheWheelLeavesDirectEditAsItWas)
{
    // The wheel has to move the row with direct editing on and leave the setting on afterwards, so
    // both the move and the setting are checked.
    g->MouseActions().SetDirectEdit(true);
    at(2, 3);
    wheel(g, centre(2, 3), -120);
    EXPECT_EQ(g->Row(), 4);
    EXPECT_TRUE(g->MouseActions().DirectEdit());
}

// --- Simulated click, may-select and the synchronised grid ----------------------------------------------------------

TEST_F(InputTest, ASimulatedClickMovesTheCellSilently)
{
    int events = 0;
    g->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++events; };
    g->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++events; };
    g->SimulateCellClick(4, 6);
    EXPECT_EQ(g->Col(), 4);
    EXPECT_EQ(g->Row(), 6);
    EXPECT_EQ(events, 0);
    // Cells the grid does not have change nothing.
    g->SimulateCellClick(40, 6);
    g->SimulateCellClick(-1, -1);
    EXPECT_EQ(g->Col(), 4);
    EXPECT_EQ(g->Row(), 6);
    // A real click is one press and one release, so the count of 2 shows that both handlers were
    // connected all along and that the zero above really meant silence.
    click(2, 2);
    EXPECT_EQ(events, 2);
}

TEST_F(InputTest, SelectAsksTheMaySelectStepForTheCurrentCell)
{
    std::vector<std::pair<int, int>> asked;
    at(3, 4);
    g->OnSelectCell = [&](TObject*, int c, int r, bool& can) {
        asked.push_back({c, r});
        can = false;
    };
    g->Select();
    ASSERT_FALSE(asked.empty());
    // Only the last question is pinned, so the grid may ask more than once. The refusal must leave
    // the current cell in place.
    EXPECT_EQ(asked.back(), std::make_pair(3, 4));
    EXPECT_EQ(g->Col(), 3);
    EXPECT_EQ(g->Row(), 4);
}

TEST_F(InputTest, IntegralHeightTrimsTheCurrentHeightAtOnce)
{
    // A grid that had the flag before its bounds were set is the reference.
    InputGrid* ref = make();
    // The flag comes first and the bounds are set again after it, so this grid is trimmed while
    // being sized. The grid under test gets the flag when it already has its size, and must end at
    // the same height.
    ref->SetIntegralHeight(true);
    ref->SetBounds(0, 0, 600, 260);
    // Shows that 260 is not a height the grid would keep by itself; if it were, the comparison
    // below would hold without any trimming.
    ASSERT_LT(ref->Height(), 260);
    g->SetIntegralHeight(true);
    EXPECT_EQ(g->Height(), ref->Height());
    g->SetIntegralHeight(false);
    g->SetBounds(0, 0, 600, 260);
    EXPECT_EQ(g->Height(), 260);
    delete ref;
}

TEST_F(InputTest, ASynchronisedGridFollowsKeysAndClicks)
{
    struct Case {
        const char* what;
        bool col, row;
        int toCol, toRow;  // where the other grid ends
    };
    const Case cases[] = {
        {"row and column", true, true, 3, 4},
        {"row only", false, true, 1, 4},
        {"column only", true, false, 3, 1},
        {"neither", false, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputGrid* other = make();
        // Starts at 270, below the first grid, which ends at 260, so the two do not overlap and
        // both fit in the window.
        other->SetBounds(0, 270, 600, 200);
        g->SyncGrid().SetGrid(other);
        g->SyncGrid().SetSelectionColumn(c.col);
        g->SyncGrid().SetSelectionRow(c.row);
        at(3, 3);
        // Goes straight to g, even though make() has just given the focus to the other grid. The
        // step from (3,3) to (3,4) should take the other grid to column 3, row 4, or leave at 1
        // whichever direction is not linked.
        press(Qt::Key_Down);
        EXPECT_EQ(other->Col(), c.toCol);
        EXPECT_EQ(other->Row(), c.toRow);
        click(2, 5);
        EXPECT_EQ(other->Col(), c.col ? 2 : 1);
        EXPECT_EQ(other->Row(), c.row ? 5 : 1);
        // The link is cut before the other grid is deleted, so that g does not go on pointing to a
        // deleted grid when the next case moves its cursor.
        g->SyncGrid().SetGrid(nullptr);
        delete other;
    }
}

}  // namespace
