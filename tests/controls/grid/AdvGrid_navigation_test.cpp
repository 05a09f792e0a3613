// Cell navigation through real keys: Enter from the editor advances in every direction setting (the cell it
// lands on, rows and columns added, the events and the cell they report as old), read-only cells are skipped
// without ever looping, a merged range is left as one cell; Enter onto a check box or button clicks it and
// reports the move again, leaving editor mode by direction and editor kind; the lookup typing jumps to a row
// by the start of its text and drops the typed text on the grid timer's fourth tick; GotoCell, FocusCell and
// EditCell; MoveToCell.
#include "controls/grid/AdvGrid.h"

#include "common/TestSupport.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A window with a grid of 5 columns and 6 rows, one fixed of each (data cells 1..4 x 1..5), editing on.
class NavGrid : public testing::Test {
protected:
    // The window must be active before the grid is made, as the keys go to the focused widget. If
    // activation times out, the fatal failure in SetUp keeps the test body from running.
    void SetUp() override
    {
        win.resize(600, 400);
        win.show();
        win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        make();
    }
    // Builds a fresh grid, so a test that loops over cases can call it again without rows,
    // columns, options or handlers of the last case carrying over. The records are emptied here
    // too.
    void make()
    {
        // On the first call g is null and the delete does nothing. Later it destroys the previous
        // grid, which as a child widget takes itself out of win, so win does not delete it a
        // second time.
        delete g;
        g = new TZurIrovodUdav(&win);
        g->SetBounds(0, 0, 520, 300);
        g->SetColCount(5);
        g->SetRowCount(6);
        // Each cell, fixed ones included, holds its own position as "column,row", such as "3,2"
        // for column 3 of row 2. A test can then tell from the text alone whether an edit changed
        // a cell.
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 5; ++c) g->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        // The options are changed in a local set, so the grid learns of the added option through
        // SetOptions.
        Grids::TGridOptions o = g->Options();
        o.Include(Grids::goEditing);
        g->SetOptions(o);
        g->show();
        g->SetFocus();
        advances.clear();
        added.clear();
        insertedCols.clear();
        // The event passes the row before the column, while Advance is filled column first. The
        // target comes by reference because a handler may change it; this one just records what
        // the grid proposes.
        g->OnAutoAdvance = [this](TObject*, int oldRow, int oldCol, int& newRow, int& newCol, bool&) {
            advances.push_back({oldCol, oldRow, newCol, newRow});
        };
        g->OnAutoAddRow = [this](TObject*, int r) { added.push_back(r); };
        g->OnAutoInsertCol = [this](TObject*, int c) { insertedCols.push_back(c); };
    }
    // Once an editor is open it has the focus and gets the keys. The grid is the fallback while
    // the application reports no focused widget.
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : g; }
    void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    // Enter pressed in the editor of (c, r).
    void enterFrom(int c, int r)
    {
        // F2 opens the editor on the current cell, so the cell is made current first. A failed
        // ASSERT_TRUE leaves this helper alone; the calling test goes on with its checks.
        g->SetRow(r);
        g->SetCol(c);
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode()) << "the editor opens on " << c << "," << r;
        key(Qt::Key_Return);
    }
    // One call of OnAutoAdvance: the cell Enter was pressed in and the target as the grid passed
    // it in.
    struct Advance {
        int oldCol, oldRow, newCol, newRow;
    };
    QWidget win;
    TZurIrovodUdav* g = nullptr;  // owned by win
    std::vector<Advance> advances;
    // The index passed for each appended row, in call order: a seventh row added to six is
    // recorded as 6. The inserted columns below are recorded the same way.
    std::vector<int> added;
    std::vector<int> insertedCols;
};

// --- Enter advances ----------------------------------------------------------------------------------------

TEST_F(NavGrid, EnterAdvancesAsDirectionAndOptionsSay)
{
    // The counts and the two index lists describe the grid after the key; canAdd is the answer the
    // test gives through OnCanAddRow.
    struct Case {
        const char* what;
        TAdvanceDirection dir;
        bool loop;
        bool insert;
        bool canAdd;
        int fromCol, fromRow;
        int toCol, toRow;
        int rows, cols;               // counts afterwards
        std::vector<int> added;       // OnAutoAddRow
        std::vector<int> insertedCol;  // OnAutoInsertCol
    };
    // From the last cell (4,5) with insert on, left-right appends row 6 and lands on (1,6). If the
    // append is refused, the count stays at 6 and the move ends on (1,5), the start of the same
    // row. Without insert or loop, left-right stays on the last cell, while top-bottom goes back
    // to (1,1).
    const Case cases[] = {
        {"left-right: the next column", adLeftRight, false, false, true, 2, 2, 3, 2, 6, 5, {}, {}},
        {"left-right: the last column wraps to the next row", adLeftRight, false, false, true, 4, 2, 1, 3, 6, 5, {}, {}},
        {"left-right: the last cell stays", adLeftRight, false, false, true, 4, 5, 4, 5, 6, 5, {}, {}},
        {"left-right: the last cell loops to the first", adLeftRight, true, false, true, 4, 5, 1, 1, 6, 5, {}, {}},
        {"left-right: the last cell appends a row", adLeftRight, false, true, true, 4, 5, 1, 6, 7, 5, {6}, {}},
        {"left-right: a refused append keeps the row", adLeftRight, false, true, false, 4, 5, 1, 5, 6, 5, {}, {}},
        {"in row: the last column stays", adLeftRightInRow, false, false, true, 4, 2, 4, 2, 6, 5, {}, {}},
        {"in row: the last column loops in the row", adLeftRightInRow, true, false, true, 4, 2, 1, 2, 6, 5, {}, {}},
        {"top-bottom: the next row", adTopBottom, false, false, true, 2, 3, 2, 4, 6, 5, {}, {}},
        {"top-bottom: the last row goes to the next column's top", adTopBottom, false, false, true, 2, 5, 3, 1, 6, 5,
         {}, {}},
        {"top-bottom: the last cell goes back to the first", adTopBottom, false, false, true, 4, 5, 1, 1, 6, 5, {}, {}},
        {"top-bottom: the last cell adds a column", adTopBottom, false, true, true, 4, 5, 5, 1, 6, 6, {}, {5}},
        {"in column: the last row goes to the column's top", adTopBottomInCol, false, false, true, 2, 5, 2, 1, 6, 5,
         {}, {}},
    };
    for (const Case& c : cases) {
        // A row or column added by one case would move the last cell for the next, so each case
        // starts on a new grid with new settings.
        make();
        g->Navigation().SetAdvanceOnEnter(true);
        g->Navigation().SetAdvanceDirection(c.dir);
        g->Navigation().SetAdvanceOnEnterLoop(c.loop);
        g->Navigation().SetAdvanceInsert(c.insert);
        g->OnCanAddRow = [&c](TObject*, bool& can) { can = c.canAdd; };
        enterFrom(c.fromCol, c.fromRow);
        EXPECT_EQ(g->Col(), c.toCol) << c.what;
        EXPECT_EQ(g->Row(), c.toRow) << c.what;
        EXPECT_EQ(g->RowCount(), c.rows) << c.what;
        EXPECT_EQ(g->ColCount(), c.cols) << c.what;
        EXPECT_EQ(added, c.added) << c.what;
        EXPECT_EQ(insertedCols, c.insertedCol) << c.what;
        // One Enter gives one event, even where the cell stays or a row is added. The check is
        // fatal because the lines below read the first entry.
        ASSERT_EQ(advances.size(), 1u) << c.what;
        EXPECT_EQ(advances[0].oldCol, c.fromCol) << c.what;
        EXPECT_EQ(advances[0].oldRow, c.fromRow) << c.what;
        // The event already names the final target, with wrapping and appending worked out: from
        // (4,2) left-right it reports (1,3), not a column past the end.
        EXPECT_EQ(advances[0].newCol, c.toCol) << c.what;
        EXPECT_EQ(advances[0].newRow, c.toRow) << c.what;
        EXPECT_EQ(g->Cells(c.fromCol, c.fromRow), QStringLiteral("%1,%2").arg(c.fromCol).arg(c.fromRow))
            << c.what << ": the edited cell keeps its text";
    }
}

// The setting is not touched here, so this also pins that a new grid does not advance on Enter and
// raises no event for it.
TEST_F(NavGrid, WithoutAdvanceOnEnterTheCellStays)
{
    enterFrom(2, 2);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_TRUE(advances.empty());
}

TEST_F(NavGrid, AnAdvanceEventMayRedirectOrRefuse)
{
    g->Navigation().SetAdvanceOnEnter(true);
    // The target is written through the references, row first. The advance from (2,2) would go to
    // (3,2) by itself; the handler sends it to column 1 of row 4.
    g->OnAutoAdvance = [](TObject*, int, int, int& newRow, int& newCol, bool&) {
        newRow = 4;
        newCol = 1;
    };
    enterFrom(2, 2);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->Row(), 4);
    // Escape goes to the focused widget, so an editor left open by the advance is closed before
    // the next F2.
    key(Qt::Key_Escape);
    // Refused, the step from (3,3) to (4,3) is not made and the current cell is unchanged.
    g->OnAutoAdvance = [](TObject*, int, int, int&, int&, bool& allow) { allow = false; };
    enterFrom(3, 3);
    EXPECT_EQ(g->Col(), 3);
    EXPECT_EQ(g->Row(), 3);
}

TEST_F(NavGrid, ReadOnlyCellsAreSkippedAndTheEventReportsWhereEnterWasPressed)
{
    g->Navigation().SetAdvanceOnEnter(true);
    g->Navigation().SetAdvanceSkipReadOnlyCells(true);
    // Columns 2 and 3 of row 2 and column 1 of row 3 are read-only.
    const std::set<std::pair<int, int>> readOnly{{2, 2}, {3, 2}, {1, 3}};
    g->OnCanEditCell = [&](TObject*, int r, int c, bool& can) { can = !readOnly.count({c, r}); };
    // Columns 2 and 3 are refused in turn, so the step from (1,2) ends on (4,2).
    enterFrom(1, 2);
    EXPECT_EQ(g->Col(), 4);
    EXPECT_EQ(g->Row(), 2);
    // The skipped cells raise no event of their own, and the old cell is the one Enter was pressed
    // in, (1,2), not the last one skipped, (3,2).
    ASSERT_EQ(advances.size(), 1u);
    EXPECT_EQ(advances[0].oldCol, 1);
    EXPECT_EQ(advances[0].oldRow, 2);
    key(Qt::Key_Escape);
    advances.clear();
    // Skipping also works across a wrap: (4,2) is in the last column, so the step goes to (1,3),
    // finds it read-only and moves on to (2,3).
    enterFrom(4, 2);
    EXPECT_EQ(g->Col(), 2) << "over the read-only first column of the next row";
    EXPECT_EQ(g->Row(), 3);
    ASSERT_EQ(advances.size(), 1u);
    EXPECT_EQ(advances[0].oldCol, 4);
}

TEST_F(NavGrid, SkippingReadOnlyCellsEndsWhenNothingAheadIsEditable)
{
    g->Navigation().SetAdvanceOnEnter(true);
    g->Navigation().SetAdvanceSkipReadOnlyCells(true);
    // Only (2,2) is editable. Looping, the skip would go round for ever; without the loop it would stand on
    // the last cell for ever.
    g->OnCanEditCell = [](TObject*, int r, int c, bool& can) { can = c == 2 && r == 2; };
    // Without the loop the search runs from (2,2) to the last cell (4,5) and finds nothing. The
    // search must then give up with the current cell unchanged.
    g->Navigation().SetAdvanceOnEnterLoop(false);
    enterFrom(2, 2);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_TRUE(advances.empty()) << "nothing editable ahead: no advance";
    key(Qt::Key_Escape);
    // With the loop the search passes (4,5), starts again at (1,1) and meets (2,2), which is
    // editable. Coming back to the start counts as an advance, so one event is raised here, unlike
    // above.
    g->Navigation().SetAdvanceOnEnterLoop(true);
    advances.clear();
    enterFrom(2, 2);
    EXPECT_EQ(g->Col(), 2) << "once round the grid, back on the only editable cell";
    EXPECT_EQ(g->Row(), 2);
    ASSERT_EQ(advances.size(), 1u);
    EXPECT_EQ(advances[0].oldCol, 2);
    EXPECT_EQ(advances[0].oldRow, 2);
}

TEST_F(NavGrid, AMergedRangeIsLeftAsOneCell)
{
    g->Navigation().SetAdvanceOnEnter(true);
    // The range starts at (1,2), three columns wide and one row high, so it covers columns 1 to 3.
    // The next cell along the row is therefore column 4, not 2.
    g->MergeCells(1, 2, 3, 1);
    enterFrom(1, 2);
    EXPECT_EQ(g->Col(), 4);
    EXPECT_EQ(g->Row(), 2);
}

// --- Enter onto a check box or a button ----------------------------------------------------------------------

// Enter pressed in the editor of (2, 2) with the events of the advance written down in the order they fire.
class GraphicNavGrid : public NavGrid {
protected:
    // The new grid has lost the settings and handlers of the last one, so they are set again after
    // make(). The OnAutoAdvance set here replaces the one from NavGrid, and the moves go to events
    // instead of advances.
    void prepare()
    {
        make();
        g->Navigation().SetAdvanceOnEnter(true);
        events.clear();
        // The handlers run after prepare() has returned, so they hold their own copy of this
        // helper.
        const auto cell = [](int c, int r) { return std::to_string(c) + "," + std::to_string(r); };
        g->OnAutoAdvance = [this, cell](TObject*, int oldRow, int oldCol, int& newRow, int& newCol, bool&) {
            events.push_back("advance " + cell(oldCol, oldRow) + ">" + cell(newCol, newRow));
        };
        // The event is recorded before it is answered, so a refused move still shows in the list.
        g->OnCellChanging = [this, cell](TObject*, int oldRow, int oldCol, int newRow, int newCol, bool& allow) {
            events.push_back("changing " + cell(oldCol, oldRow) + ">" + cell(newCol, newRow));
            allow = !refuseChange;
        };
        g->OnCheckBoxClick = [this, cell](TObject*, int c, int r, bool state) {
            events.push_back("check " + cell(c, r) + (state ? " on" : " off"));
        };
        g->OnButtonClick = [this, cell](TObject*, int c, int r) { events.push_back("button " + cell(c, r)); };
    }
    // Enter in the editor of (2, 2); only the events of the advance are kept.
    void enter(bool refuse = false)
    {
        g->SetRow(2);
        g->SetCol(2);
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode()) << "the editor opens on 2,2";
        // Making (2,2) current can raise OnCellChanging too, so the list is emptied just before
        // Enter. The refusal is also switched on this late, or it could block the way to the
        // starting cell.
        events.clear();
        refuseChange = refuse;
        key(Qt::Key_Return);
        // Later moves in the same test are allowed again.
        refuseChange = false;
    }
    // A cell without a check box fails the test and reads as unchecked, so a missing box is not
    // mistaken for one that is off.
    bool checked(int c, int r)
    {
        bool state = false;
        EXPECT_TRUE(g->GetCheckBoxState(c, r, state)) << c << "," << r << " holds a check box";
        return state;
    }
    std::vector<std::string> events;
    bool refuseChange = false;
};

TEST_F(GraphicNavGrid, EnterOntoACheckBoxClicksItAndReportsTheMoveAgainAfterwards)
{
    struct Case {
        const char* what;
        bool data;
        TAdvanceDirection dir;
        int toCol, toRow;
    };
    const Case cases[] = {
        {"check box, along the row", false, adLeftRight, 3, 2},
        {"data check box, along the row", true, adLeftRight, 3, 2},
        {"check box, down the column", false, adTopBottom, 2, 3},
        {"data check box, in the row", true, adLeftRightInRow, 3, 2},
        {"check box, in the column", false, adTopBottomInCol, 2, 3},
    };
    for (const Case& c : cases) {
        prepare();
        g->Navigation().SetAdvanceDirection(c.dir);
        // The box starts unchecked, so a single click turns it on and a second click would show as
        // off. With c.data set, the state is held in the cell's text.
        g->AddCheckBox(c.toCol, c.toRow, false, c.data);
        enter();
        const std::string to = std::to_string(c.toCol) + "," + std::to_string(c.toRow);
        // The order is part of the contract: the target is proposed, the change is asked for, the
        // box is clicked, and then the same change is reported once more.
        const std::vector<std::string> expected{"advance 2,2>" + to, "changing 2,2>" + to, "check " + to + " on",
                                                "changing 2,2>" + to};
        EXPECT_EQ(events, expected) << c.what;
        EXPECT_EQ(g->Col(), c.toCol) << c.what;
        EXPECT_EQ(g->Row(), c.toRow) << c.what;
        EXPECT_TRUE(checked(c.toCol, c.toRow)) << c.what;
        if (c.data) EXPECT_EQ(g->Cells(c.toCol, c.toRow), g->CheckTrue()) << c.what << ": the state is the text";
        EXPECT_FALSE(g->EditMode()) << c.what << ": no editor over a check box";
        EXPECT_EQ(g->Cells(2, 2), "2,2") << c.what << ": the edited cell keeps its text";
        // A second Enter from a text cell clicks it back.
        enter();
        // enter() goes back to (2,2) first, so the box is reached anew. Being off now shows that
        // the advance toggles the box rather than setting it.
        EXPECT_FALSE(checked(c.toCol, c.toRow)) << c.what << ": the second advance unchecks it";
    }
}

TEST_F(GraphicNavGrid, EnterOntoAButtonReportsTheMoveAndKeepsEditorModeOnlyAlongTheRowFromText)
{
    struct Case {
        const char* what;
        TAdvanceDirection dir;
        TEditorType startKind;
        int toCol, toRow;
        bool editorMode;
    };
    // Editor mode is kept for adLeftRight from a normal or a numeric editor. adLeftRightInRow
    // reaches the same cell (3,2) and still ends with it off, as does a start from edValidChars.
    const Case cases[] = {
        {"along the row from a text cell", adLeftRight, edNormal, 3, 2, true},
        {"along the row from a number cell", adLeftRight, edNumeric, 3, 2, true},
        {"down the column", adTopBottom, edNormal, 2, 3, false},
        {"in the row", adLeftRightInRow, edNormal, 3, 2, false},
        {"along the row from a cell whose editor checks characters", adLeftRight, edValidChars, 3, 2, false},
    };
    for (const Case& c : cases) {
        prepare();
        g->Navigation().SetAdvanceDirection(c.dir);
        g->CreateCellGraphic(c.toCol, c.toRow)->SetButton(30, 14, "Go", haRight, vaBottom);
        // This event passes the column before the row, unlike OnCanEditCell. Just the starting
        // cell gets the kind of the case; other cells keep the kind the grid passed in.
        g->OnGetEditorType = [&c](TObject*, int col, int row, TEditorType& kind) {
            if (col == 2 && row == 2) kind = c.startKind;
        };
        enter();
        const std::string to = std::to_string(c.toCol) + "," + std::to_string(c.toRow);
        // The press itself is the mouse handling's: it is not an event of the advance.
        std::vector<std::string> moves;
        // rfind with position 0 looks at the start of the entry alone, so the entries beginning
        // with "button" are left out and the rest keep their order.
        for (const std::string& e : events)
            if (e.rfind("button", 0) != 0) moves.push_back(e);
        const std::vector<std::string> expected{"advance 2,2>" + to, "changing 2,2>" + to, "changing 2,2>" + to};
        EXPECT_EQ(moves, expected) << c.what;
        // The click is pinned by its cell and count, not by its place among the moves.
        EXPECT_EQ(std::count(events.begin(), events.end(), "button " + to), 1)
            << c.what << ": the press and release on the button click it once";
        EXPECT_EQ(g->Col(), c.toCol) << c.what;
        EXPECT_EQ(g->Row(), c.toRow) << c.what;
        // EditorMode and EditMode are separate states: along the row from text the first stays
        // true while the second is false and the editor is hidden.
        EXPECT_EQ(g->EditorMode(), c.editorMode) << c.what;
        EXPECT_FALSE(g->EditMode()) << c.what << ": no editor over a button";
        ASSERT_NE(g->InplaceEditor(), nullptr);
        EXPECT_FALSE(g->InplaceEditor()->isVisible()) << c.what;
        EXPECT_EQ(g->Cells(2, 2), "2,2") << c.what;
        EXPECT_EQ(g->Cells(c.toCol, c.toRow), QString::fromStdString(to)) << c.what << ": the button cell keeps its text";
    }
}

TEST_F(GraphicNavGrid, ARefusedOrReadOnlyTargetIsNotClicked)
{
    prepare();
    g->AddCheckBox(3, 2, false, false);
    // The refusal comes from OnCellChanging, after the advance event has let the move through, so
    // the click has to wait for that answer.
    enter(true);
    EXPECT_EQ(g->Col(), 2) << "the move was refused";
    EXPECT_EQ(g->Row(), 2);
    EXPECT_FALSE(checked(3, 2)) << "a check box the advance did not reach stays as it was";
    for (const std::string& e : events) EXPECT_EQ(e.rfind("check", 0), std::string::npos) << e;

    // The second half needs a new grid, without the check box of the first.
    prepare();
    // With skipping off the read-only cell remains a target, which keeps two questions apart:
    // whether it is reached and whether it is clicked.
    g->Navigation().SetAdvanceSkipReadOnlyCells(false);
    g->AddCheckBox(3, 2, false, true);
    g->OnCanEditCell = [](TObject*, int r, int c, bool& can) { can = !(c == 3 && r == 2); };
    enter();
    EXPECT_EQ(g->Col(), 3) << "a read-only cell is still reached";
    EXPECT_FALSE(checked(3, 2)) << "but its check box is not clicked";
    // The text of this data check box is its state, so it reads as the unchecked value and no
    // longer as "3,2".
    EXPECT_EQ(g->Cells(3, 2), g->CheckFalse());
}

TEST_F(GraphicNavGrid, AnAdvanceFromACheckBoxDoesNotClickTheNextOne)
{
    prepare();
    g->AddCheckBox(2, 2, false, false);
    g->AddCheckBox(3, 2, false, false);
    g->SetRow(2);
    g->SetCol(2);
    events.clear();
    // The advance is called directly, with no editor open, because the starting cell holds a check
    // box itself.
    g->AdvanceCell(2, 2, false, false, true, false, true);
    EXPECT_EQ(g->Col(), 3);
    EXPECT_FALSE(checked(3, 2));
    EXPECT_FALSE(checked(2, 2));
    // Against the sequence from a text cell just the "check" entry is absent; both reports of the
    // change remain.
    const std::vector<std::string> expected{"advance 2,2>3,2", "changing 2,2>3,2", "changing 2,2>3,2"};
    EXPECT_EQ(events, expected) << "the move is still reported again for information";
}

// Skipping a read-only cell starts the advance again from it: the clicked target reports that cell as where
// the move came from.
TEST_F(GraphicNavGrid, AfterSkippedCellsTheLastSkippedOneIsTheStartOfTheClick)
{
    prepare();
    g->Navigation().SetAdvanceSkipReadOnlyCells(true);
    g->OnCanEditCell = [](TObject*, int r, int c, bool& can) { can = !(c == 3 && r == 2); };
    g->AddCheckBox(4, 2, false, false);
    enter();
    // The advance and the first change still name (2,2), where Enter was pressed; the last entry
    // alone names the skipped (3,2).
    const std::vector<std::string> expected{"advance 2,2>4,2", "changing 2,2>4,2", "check 4,2 on",
                                            "changing 3,2>4,2"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(g->Col(), 4);
    EXPECT_TRUE(checked(4, 2));
}

// --- Moving the current cell by program ----------------------------------------------------------------------

TEST_F(NavGrid, GotoFocusAndEditCellMakeTheCellCurrent)
{
    g->GotoCell(3, 4);
    EXPECT_EQ(g->Col(), 3);
    EXPECT_EQ(g->Row(), 4);
    g->FocusCell(2, 5);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 5);
    // Both ends of the rectangle are inclusive, so a single cell has Left equal to Right and Top
    // equal to Bottom.
    const TGridRect s = g->Selection();
    EXPECT_EQ(s.Left, 2);
    EXPECT_EQ(s.Top, 5);
    EXPECT_EQ(s.Right, 2);
    EXPECT_EQ(s.Bottom, 5) << "the selection is the one cell";
    // This relies on goEditing, which make() switches on. The editor opens without a key press and
    // shows the text of the new cell.
    g->EditCell(4, 1);
    EXPECT_EQ(g->Col(), 4);
    EXPECT_EQ(g->Row(), 1);
    ASSERT_TRUE(g->EditMode());
    EXPECT_EQ(g->NormalEdit()->Text(), "4,1");
}

TEST_F(NavGrid, MoveToCellTakesTheAnchorAlongAndScrollsTheCellIntoView)
{
    // Sixty rows put row 55 out of view in a grid 300 pixels high, so the move has to scroll.
    g->SetRowCount(60);
    Grids::TGridOptions o = g->Options();
    // Range selection allows a block of several cells, so the test can start from a selection of 3
    // by 3 with its anchor away from the current cell.
    o.Include(Grids::goRangeSelect);
    g->SetOptions(o);
    g->SetSelection(TGridRect{1, 1, 3, 3});
    g->MoveToCell(2, 55);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 55);
    // Had the anchor stayed in the old block, the selection would stretch from there down to row
    // 55.
    const TGridRect s = g->Selection();
    EXPECT_EQ(s.Left, 2);
    EXPECT_EQ(s.Top, 55);
    EXPECT_EQ(s.Right, 2);
    EXPECT_EQ(s.Bottom, 55) << "the anchor moved with the cell";
    EXPECT_GT(g->TopRow(), 1);
    EXPECT_LE(g->TopRow(), 55);
    // The sum is the row after the last visible one, so 56 or more means row 55 is in view: top
    // row 46 with 10 visible rows gives exactly 56.
    EXPECT_GE(g->TopRow() + g->VisibleRowCount(), 56) << "the row is scrolled into view";
    // Out of range, the move stays inside the grid.
    g->MoveToCell(99, -5);
    // Column 99 and row -5 lie outside the grid. The checks pin the bounds but leave open which
    // cell the move ends on.
    EXPECT_GE(g->Col(), 0);
    EXPECT_LT(g->Col(), g->ColCount());
    EXPECT_GE(g->Row(), 0);
    EXPECT_LT(g->Row(), g->RowCount());
}

// --- Lookup typing -------------------------------------------------------------------------------------------

class LookupGrid : public NavGrid {
protected:
    // Editing is switched off again so that typed letters reach the lookup instead of opening an
    // editor.
    void SetUp() override
    {
        NavGrid::SetUp();
        Grids::TGridOptions o = g->Options();
        o.Exclude(Grids::goEditing);
        g->SetOptions(o);
        // The names are deliberately out of order: the lookup takes the first matching row from
        // the top, so "a" finds "alpha" in row 2 before "Abacus" in row 3.
        const char* names[] = {"Delta", "alpha", "Abacus", "<b>Abc</b>", "beta"};
        // The array counts from 0 and the data rows from 1, so row 1 takes the first name and row
        // 5 the last.
        for (int r = 1; r <= 5; ++r) g->SetCells(1, r, QString::fromUtf8(names[r - 1]));
        g->Navigation().SetAutoGotoWhenSorted(true);
        g->SetRow(1);
    }
    // The keys are sent to the grid itself, one click for each character, as the lookup works
    // letter by letter.
    void type(const char* s)
    {
        for (const char* p = s; *p; ++p) QTest::keyClick(g, *p);
    }
};

TEST_F(LookupGrid, TypedLettersJumpToTheFirstRowStartingWithThem)
{
    g->Navigation().SetAutoGotoIncremental(true);
    struct Step {
        const char* typed;
        int row;
        const char* text;
    };
    const Step steps[] = {
        {"a", 2, "A"},       // "alpha": case is ignored
        {"b", 3, "AB"},      // "Abacus"
        {"c", 4, "ABC"},     // "<b>Abc</b>": tags do not count
        {"\b", 3, "AB"},     // Backspace searches one letter less
        {"x", 3, ""},        // no match: the row stays, the text is dropped
        {"d", 1, "D"},
    };
    // The steps build on each other, as row and typed text carry over. "abx" matches no row, so
    // the text is dropped and the row stays at 3; the following "d" is then searched alone and
    // finds "Delta" in row 1.
    for (const Step& s : steps) {
        if (s.typed[0] == '\b')
            QTest::keyClick(g, Qt::Key_Backspace);
        else
            type(s.typed);
        EXPECT_EQ(g->Row(), s.row) << "after " << s.typed;
        // Upper-casing makes the check independent of the case in which the grid keeps the typed
        // text.
        EXPECT_EQ(g->SearchInc().toUpper(), QString::fromUtf8(s.text)) << "after " << s.typed;
    }
}

// Backspace on the last typed letter searches the empty text, which every row starts with.
TEST_F(LookupGrid, BackspaceToAnEmptyTextGoesToTheFirstDataRow)
{
    g->Navigation().SetAutoGotoIncremental(true);
    type("b");
    // The current row has to leave row 1 first, or the return to it below would prove nothing.
    ASSERT_EQ(g->Row(), 5);
    QTest::keyClick(g, Qt::Key_Backspace);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->SearchInc(), QString());
}

TEST_F(LookupGrid, WithoutIncrementalEachLetterSearchesAlone)
{
    // Incremental search is not switched on, so this pins its default as well. If the letters
    // added up, "ba" would match no row and the current row would stay at 5.
    type("b");
    EXPECT_EQ(g->Row(), 5);
    type("a");
    EXPECT_EQ(g->Row(), 2) << "\"a\" alone, not \"ba\"";
}

TEST_F(LookupGrid, TheTypedTextIsDroppedOnTheFourthTimerTickAfterALetter)
{
    g->Navigation().SetAutoGotoIncremental(true);
    type("ab");
    // The ticks are made by direct calls, so the test does not wait for the timer. Three of them
    // must leave the text as it is.
    for (int tick = 1; tick <= 3; ++tick) {
        g->SearchTick();
        EXPECT_EQ(g->SearchInc().toUpper(), "AB") << "tick " << tick;
    }
    // "aba" still matches "Abacus". A letter without a match would drop the text by itself and
    // hide whether the count was restarted.
    type("a");
    EXPECT_EQ(g->SearchInc().toUpper(), "ABA") << "a letter restarts the count";
    for (int tick = 1; tick <= 3; ++tick) g->SearchTick();
    EXPECT_FALSE(g->SearchInc().isEmpty());
    g->SearchTick();
    EXPECT_TRUE(g->SearchInc().isEmpty());
    // Had the old text survived, "abab" would match nothing and the row would not move to 5.
    type("b");
    EXPECT_EQ(g->Row(), 5) << "a new search starts from the letter alone";
}

TEST_F(LookupGrid, NoLookupWhileEditingOrWithoutTheOption)
{
    // Editing is already off from SetUp, so the option is what stops the lookup here.
    g->Navigation().SetAutoGotoWhenSorted(false);
    type("b");
    EXPECT_EQ(g->Row(), 1);
    EXPECT_TRUE(g->SearchInc().isEmpty());
}

TEST_F(LookupGrid, SearchUsesTheSortColumnWhenSortSettingsShow)
{
    // "Zulu" stands in column 3 while the names are in column 1, so a hit on it shows which column
    // was searched.
    g->SetCells(3, 4, "Zulu");
    g->SortSettings().SetShow(true);
    g->SortSettings().SetColumn(3);
    // Search returns the row of the match, or -1 when there is none. Unlike the typed lookup it
    // leaves the argument as it is, so callers must pass it in upper case.
    EXPECT_EQ(g->Search("ZU"), 4);
    EXPECT_EQ(g->Search("zu"), -1) << "the text is compared upper-cased with the argument as it is";
    g->SortSettings().SetColumn(-1);
    EXPECT_EQ(g->Search("ZU"), -1) << "no sort column, no lookup";
    // The sort column is still -1, but with the settings hidden it no longer counts: the search
    // falls back to column 1, where "beta" is in row 5.
    g->SortSettings().SetShow(false);
    EXPECT_EQ(g->Search("BE"), 5) << "without shown sort settings the first normal column";
}

}  // namespace
