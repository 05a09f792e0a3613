// Check-box cells: adding them (placement, data texts, cells outside the grid), toggling each kind by a
// click or Space and by the state setters, the permission a user click needs, the events with their index
// spaces, the undo record of a changed text, node groups, the kind queries, the hit test, whole columns,
// and the data check boxes a descendant grid lends per column.
#include "controls/grid/AdvGrid.h"

#include "GraphicTestSupport.h"
#include "controls/grid/GridTestSupport.h"
#include "platform/ClassErrors_grid.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One call of OnCheckBoxChange as the fixture recorded it. The defaulted comparison goes member by
// member, so a test can compare a whole vector of changes and check the number, order and content
// of the events in one statement.
struct Change {
    int col, row;
    bool state;
    bool operator==(const Change&) const = default;
};

// Lets a failed comparison print the change readably. The stream is left without boolalpha, so a
// checked box in cell 2,3 appears as (2,3,1).
std::ostream& operator<<(std::ostream& os, const Change& c)
{
    return os << "(" << c.col << "," << c.row << "," << c.state << ")";
}

// A grid on a window, 6 columns by 10 rows, editing on, check-box changes recorded.
template <class Grid>
class CheckGridT : public testing::Test {
protected:
    // Runs before each test, and some tests also call it themselves to start again with a fresh
    // grid inside one test. It overwrites g and does not touch the recorded changes, so such a
    // caller must delete the old grid and clear the changes first.
    void SetUp() override
    {
        parent.resize(600, 400);
        g = new Grid(&parent);
        g->SetColCount(6);
        g->SetRowCount(10);
        // goEditing is added to the options already set, so the other defaults stay. Without it a
        // user click on an ordinary box would be refused for lack of permission.
        g->SetOptions(g->Options() + Grids::TGridOptions{Grids::goEditing});
        // The handler reads g when the event fires, so after a rebuild the sender is compared with
        // the new grid. The row is stored as the event gives it, which is the displayed row, while
        // the column is the real one.
        g->OnCheckBoxChange = [this](TObject* Sender, int ACol, int ARow, bool State) {
            EXPECT_EQ(Sender, g);
            changes.push_back({ACol, ARow, State});
        };
    }
    // Reads a box through the Boolean getter and fails the test when the cell has no box. The row
    // is a real row, which differs from the displayed row once a row above it is hidden. A grayed
    // three-state box reads as false.
    bool state(int ACol, int ARow)
    {
        bool s = false;
        EXPECT_TRUE(g->GetCheckBoxState(ACol, ARow, s)) << ACol << "," << ARow;
        return s;
    }
    // Owns the grid as its child widget, so the end of the test frees it. A test that deletes g
    // early is fine as well, since a deleted child takes itself off its parent's list.
    QWidget parent;
    Grid* g = nullptr;  // owned by parent
    std::vector<Change> changes;
};
using CheckGrid = CheckGridT<RecordingGrid>;
using LentCheckGrid = CheckGridT<LendingGrid>;

// --- Adding ------------------------------------------------------------------------------------------------

TEST_F(CheckGrid, NewBoxesSitBeforeTheTextInTheFlatLookPlacedByTheGridsVerticalAlignment)
{
    // Pairs each vertical alignment of the grid with the one the new graphic must carry. The three
    // rounds add to the same cells again, so a graphic that kept its placement from the round
    // before would fail.
    const struct {
        TVAlignment grid;
        TCellVAlign graphic;
    } cases[] = {{vtaTop, vaTop}, {vtaCenter, vaCenter}, {vtaBottom, vaBottom}};
    for (const auto& c : cases) {
        g->SetVAlignment(c.grid);
        g->AddCheckBox(1, 1, true, false);
        g->AddCheckBox(1, 2, cbGrayed);
        g->AddRadioButton(1, 3, true);
        for (int r = 1; r <= 3; ++r) {
            const TCellGraphic* x = g->GetCellGraphic(1, r);
            ASSERT_NE(x, nullptr);
            EXPECT_EQ(x->CellVAlign(), c.graphic) << r;
            EXPECT_EQ(x->CellHAlign(), haBeforeText) << r;
            EXPECT_TRUE(x->CellTransparent()) << r;
        }
    }
    // The kinds are checked once, on the boxes of the last round. The overload decides the kind: a
    // Boolean state gives a plain box, and a TCheckBoxState gives a three-state one.
    EXPECT_EQ(g->GetCellType(1, 1), ctCheckBox);
    EXPECT_TRUE(g->GetCellGraphic(1, 1)->CellBoolean());
    EXPECT_EQ(g->GetCellType(1, 2), ctTriStateCheckBox);
    EXPECT_EQ(g->GetCellGraphic(1, 2)->CellCheckBoxState(), cbGrayed);
    EXPECT_EQ(g->GetCellType(1, 3), ctRadioButton);
    EXPECT_TRUE(g->GetCellGraphic(1, 3)->CellBoolean());
    EXPECT_TRUE(changes.empty()) << "adding fires nothing";
}

TEST_F(CheckGrid, ADataBoxKeepsACheckTextItFindsAndWritesItsStateOverAnyOtherText)
{
    // One adding of a box: the cell text before it, the state asked for, whether the box is a data
    // box, the two check texts in force, and the text expected afterwards.
    struct Case {
        QString before;
        bool state;
        bool data;
        QString checkTrue, checkFalse;
        QString after;
    };
    // A text equal to either check text wins over the state asked for: N with state true stays N.
    // With 1 and 0 as check texts, Y is just another text, so state false writes 0 over it. The
    // last row is not a data box and leaves abc in place.
    const Case cases[] = {
        {"", true, true, "Y", "N", "Y"},       {"", false, true, "Y", "N", "N"},
        {"Y", false, true, "Y", "N", "Y"},     {"N", true, true, "Y", "N", "N"},
        {"abc", true, true, "Y", "N", "Y"},    {"abc", false, true, "Y", "N", "N"},
        {"", true, true, "1", "0", "1"},       {"Y", false, true, "1", "0", "0"},
        {"0", true, true, "1", "0", "0"},      {"abc", true, false, "Y", "N", "abc"},
    };
    for (const Case& c : cases) {
        // The check texts must be in force before the box is added, because adding compares the
        // cell's text with them.
        g->SetCheckTrue(c.checkTrue);
        g->SetCheckFalse(c.checkFalse);
        g->SetCells(2, 4, c.before);
        g->AddCheckBox(2, 4, c.state, c.data);
        EXPECT_EQ(g->Cells(2, 4), c.after) << c.before.toStdString() << " " << c.state << " " << c.data;
        EXPECT_EQ(g->GetCellType(2, 4), c.data ? ctDataCheckBox : ctCheckBox);
    }
}

TEST_F(CheckGrid, AddingABoxOrRadioButtonOutsideTheGridRaisesInvalidCellAndAttachesNothing)
{
    // Columns are taken as real ones, so hidden column 5 still accepts a box and column 6 is the
    // first one outside. Rows are taken as displayed ones, so their limit is the RowCount that
    // remains after hiding row 8.
    g->HideColumn(5);
    g->HideRow(8);
    g->AddCheckBox(5, 1, true, false);
    EXPECT_EQ(g->GetCellType(5, 1), ctCheckBox) << "a hidden column is inside the grid";
    // Counted after the one valid box has gone in, so that the comparison at the end sees just
    // what the refused calls left behind.
    const int objects = g->ObjectCount();
    const struct {
        int col, row;
    } cells[] = {{6, 1}, {1, g->RowCount()}, {1, g->RowCount() + 1}, {-1, 1}, {1, -1}, {100000, 100000}};
    // Each way of adding does its own check of the cell, so the plain, data, three-state and radio
    // forms are each tried on each bad cell.
    const std::function<void(int, int)> adds[] = {
        [&](int c, int r) { g->AddCheckBox(c, r, true, false); },
        [&](int c, int r) { g->AddCheckBox(c, r, true, true); },
        [&](int c, int r) { g->AddCheckBox(c, r, cbChecked); },
        [&](int c, int r) { g->AddRadioButton(c, r, true); },
    };
    for (const auto& cell : cells)
        for (const auto& add : adds) {
            // Stays false both when nothing is thrown and when the exception is of another type.
            // In the second case its message is still kept, so the failure shows what arrived
            // instead.
            bool plain = false;
            std::string message;
            try {
                add(cell.col, cell.row);
            } catch (const platform::Exception& e) {
                plain = true;
                message = e.what();
            } catch (const std::exception& e) {
                message = e.what();
            }
            EXPECT_TRUE(plain) << cell.col << "," << cell.row;
            EXPECT_EQ(message, "Invalid cell") << cell.col << "," << cell.row;
        }
    EXPECT_EQ(g->ObjectCount(), objects);
}

// --- Toggling ----------------------------------------------------------------------------------------------

TEST_F(CheckGrid, AClickTogglesEachKindAndReportsTheNewState)
{
    // A way to prepare the cell and what to expect after each click. The length of states sets the
    // number of clicks, so texts must be either empty or just as long.
    struct Case {
        const char* what;
        std::function<void()> add;
        std::vector<QString> texts;  // cell text after each click (empty list: the text does not change)
        std::vector<bool> states;
    };
    const Case cases[] = {
        {"check box", [&] { g->AddCheckBox(2, 3, false, false); }, {}, {true, false, true}},
        {"data box on an empty cell", [&] {
             // Adding a data box to an empty cell writes N into it. The text is emptied again
             // afterwards to get a box over no text at all, which counts as unchecked, so the
             // first click writes Y.
             g->AddCheckBox(2, 3, false, true);
             g->SetCells(2, 3, "");
         },
         {"Y", "N", "Y"}, {true, false, true}},
        {"data box on N", [&] { g->AddCheckBox(2, 3, false, true); }, {"Y", "N"}, {true, false}},
        {"data box on other text", [&] {
             // The text goes in after the box, since adding would have replaced it with N. A text
             // that is neither check text reads as unchecked, so the first click gives Y and the
             // second N.
             g->AddCheckBox(2, 3, false, true);
             g->SetCells(2, 3, "maybe");
         },
         {"Y", "N"}, {true, false}},
    };
    for (const Case& c : cases) {
        // Each case gets a new grid so that no box or text is carried over. The lambdas reach g
        // through the fixture, so they act on the grid that SetUp has just made.
        delete g;
        changes.clear();
        SetUp();
        c.add();
        for (std::size_t i = 0; i < c.states.size(); ++i) {
            // The third argument true marks a click by the user, which is subject to the cell's
            // edit permission. With false the program toggles the box and no permission is needed.
            EXPECT_TRUE(g->ClickCheckBox(2, 3, true)) << c.what;
            EXPECT_EQ(state(2, 3), c.states[i]) << c.what << " click " << i;
            if (!c.texts.empty()) EXPECT_EQ(g->Cells(2, 3), c.texts[i]) << c.what << " click " << i;
            ASSERT_EQ(changes.size(), i + 1) << c.what;
            EXPECT_EQ(changes.back(), (Change{2, 3, c.states[i]})) << c.what;
        }
        // ToggleCheckBox must flip the box once more from where the clicks left it: after true,
        // false, true it ends unchecked.
        EXPECT_TRUE(g->ToggleCheckBox(2, 3)) << c.what;
        EXPECT_EQ(state(2, 3), !c.states.back()) << c.what;
    }
}

TEST_F(CheckGrid, AThreeStateBoxCyclesUncheckedGrayedCheckedAndReportsWhetherItEndedChecked)
{
    g->AddCheckBox(2, 3, cbUnchecked);
    // Four clicks for three states: the last one shows that the cycle starts again with grayed
    // after unchecked.
    const TCheckBoxState cycle[] = {cbGrayed, cbChecked, cbUnchecked, cbGrayed};
    for (TCheckBoxState expected : cycle) {
        EXPECT_TRUE(g->ClickCheckBox(2, 3, true));
        TCheckBoxState s = cbUnchecked;
        EXPECT_TRUE(g->GetCheckBoxState(2, 3, s));
        EXPECT_EQ(s, expected);
        // The event has just a Boolean to report with, so grayed and unchecked both arrive as
        // false. The three-state getter is needed to tell them apart.
        EXPECT_EQ(changes.back(), (Change{2, 3, expected == cbChecked}));
        EXPECT_EQ(g->IsChecked(2, 3), expected == cbChecked);
    }
}

TEST_F(CheckGrid, CellsWithoutACheckBoxAreNotToggled)
{
    g->AddRadioButton(1, 2, false);
    g->CreateCellGraphic(1, 3)->SetButton(40, 16, "Go", haLeft, vaTop);
    g->SetCells(1, 4, "Y");
    // A radio button, a push button, a cell with the text Y but no graphic, and three positions
    // outside the grid of 6 columns by 10 rows. Each call must refuse by returning false, without
    // raising an exception as adding a box there does.
    const struct {
        int col, row;
    } cells[] = {{1, 2}, {1, 3}, {1, 4}, {-1, 2}, {1, 10}, {6, 1}};
    for (const auto& c : cells) {
        EXPECT_FALSE(g->ClickCheckBox(c.col, c.row, true)) << c.col << "," << c.row;
        EXPECT_FALSE(g->ClickCheckBox(c.col, c.row, false)) << c.col << "," << c.row;
        bool s = true;
        EXPECT_FALSE(g->GetCheckBoxState(c.col, c.row, s));
        EXPECT_FALSE(g->SetCheckBoxState(c.col, c.row, true));
        EXPECT_FALSE(g->SetCheckBoxState(c.col, c.row, cbChecked));
        EXPECT_FALSE(g->SetCheckBoxStateNotify(c.col, c.row, true));
        EXPECT_FALSE(g->IsChecked(c.col, c.row));
    }
    // A refused toggle must leave no trace: the Y was not turned into N, and the radio button,
    // although it holds a Boolean too, was not switched.
    EXPECT_EQ(g->Cells(1, 4), "Y");
    EXPECT_FALSE(g->GetCellGraphic(1, 2)->CellBoolean());
    EXPECT_TRUE(changes.empty());
}

TEST_F(CheckGrid, TheCheckedTextIsAskedOfTheHooksPerCell)
{
    // The hook answers for column 2 alone. For another column it leaves Value as it came in, which
    // is the grid's own check text.
    g->OnGetCheckTrue = [](TObject*, int ACol, int, QString& Value) {
        if (ACol == 2) Value = "1";
    };
    g->OnGetCheckFalse = [](TObject*, int ACol, int, QString& Value) {
        if (ACol == 2) Value = "0";
    };
    g->AddCheckBox(2, 3, false, true);
    g->AddCheckBox(3, 3, false, true);
    // The same text means different things in the two columns: 1 is the checked text in column 2,
    // while in column 3 it is neither Y nor N and so reads as unchecked.
    g->SetCells(2, 3, "1");
    g->SetCells(3, 3, "1");
    EXPECT_TRUE(state(2, 3));
    EXPECT_FALSE(state(3, 3)) << "column 3 keeps Y and N";
    EXPECT_TRUE(g->ClickCheckBox(2, 3, true));
    EXPECT_EQ(g->Cells(2, 3), "0");
    EXPECT_TRUE(g->ClickCheckBox(3, 3, true));
    EXPECT_EQ(g->Cells(3, 3), "Y");
    // With this hook gone the cell still holds 0. That is not the checked text 1, so the next
    // click checks the box and writes 1. The click after that unchecks it and takes N from the
    // grid, as no hook supplies 0 any more.
    g->OnGetCheckFalse = nullptr;
    EXPECT_TRUE(g->ClickCheckBox(2, 3, true));
    EXPECT_EQ(g->Cells(2, 3), "1");
    EXPECT_TRUE(g->ClickCheckBox(2, 3, true));
    EXPECT_EQ(g->Cells(2, 3), "N") << "the grid's own unchecked text";
}

// --- State setters -----------------------------------------------------------------------------------------

TEST_F(CheckGrid, TheStateSettersWriteEachKindWithoutAnEvent)
{
    g->AddCheckBox(1, 2, false, false);
    g->AddCheckBox(2, 2, false, true);
    g->AddCheckBox(3, 2, cbGrayed);
    // The last round sets true, and the checks after the loop rely on it: both Boolean boxes are
    // then checked and the data cell holds Y.
    for (bool s : {true, false, true}) {
        EXPECT_TRUE(g->SetCheckBoxState(1, 2, s));
        EXPECT_TRUE(g->SetCheckBoxState(2, 2, s));
        EXPECT_FALSE(g->SetCheckBoxState(3, 2, s)) << "the Boolean setter leaves a three-state box alone";
        EXPECT_EQ(state(1, 2), s);
        EXPECT_EQ(state(2, 2), s);
        EXPECT_EQ(g->GetCellGraphic(3, 2)->CellCheckBoxState(), cbGrayed);
        EXPECT_EQ(g->Cells(2, 2), s ? "Y" : "N");
    }
    EXPECT_TRUE(changes.empty());

    EXPECT_FALSE(g->SetCheckBoxState(1, 2, cbGrayed)) << "the three-state setter is only for three-state boxes";
    EXPECT_FALSE(g->SetCheckBoxState(2, 2, cbUnchecked));
    EXPECT_TRUE(state(1, 2));
    EXPECT_EQ(g->Cells(2, 2), "Y");
    EXPECT_TRUE(g->SetCheckBoxState(3, 2, cbGrayed));
    // Starts at a value other than the expected one, so a getter that returned true without
    // writing its result would be noticed.
    TCheckBoxState s3 = cbChecked;
    EXPECT_TRUE(g->GetCheckBoxState(3, 2, s3));
    EXPECT_EQ(s3, cbGrayed);
    EXPECT_FALSE(state(3, 2)) << "grayed is not checked";
    // The three-state getter does read Boolean boxes, although the three-state setter refuses
    // them. The data box's Y comes back as cbChecked.
    TCheckBoxState s2 = cbUnchecked;
    EXPECT_TRUE(g->GetCheckBoxState(2, 2, s2));
    EXPECT_EQ(s2, cbChecked);
    EXPECT_TRUE(changes.empty());
}

TEST_F(CheckGrid, TheNotifyingSetterFiresOnlyForAChange)
{
    g->AddCheckBox(1, 2, false, false);
    g->AddCheckBox(2, 2, false, true);
    g->AddCheckBox(3, 2, cbUnchecked);
    // The result says that the cell has a Boolean box, not that its state changed: setting false
    // over false returns true and still fires no event.
    EXPECT_TRUE(g->SetCheckBoxStateNotify(1, 2, false));
    EXPECT_TRUE(g->SetCheckBoxStateNotify(2, 2, false));
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(g->SetCheckBoxStateNotify(1, 2, true));
    EXPECT_TRUE(g->SetCheckBoxStateNotify(2, 2, true));
    EXPECT_EQ(changes, (std::vector<Change>{{1, 2, true}, {2, 2, true}}));
    EXPECT_EQ(g->Cells(2, 2), "Y");
    EXPECT_FALSE(g->SetCheckBoxStateNotify(3, 2, true)) << "not for three-state boxes";
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(CheckGrid, CheckAllAndUnCheckAllCoverTheDataRowsAndReportEachChange)
{
    g->AddCheckBox(2, 0, false, false);
    // Row 4 starts checked, even rows get data boxes and odd rows plain ones, so both ways of
    // keeping the state are covered. CheckAll then reports rows 1 to 9 without row 4, in ascending
    // order, and UnCheckAll reports nine changes.
    for (int r = 1; r < g->RowCount(); ++r) g->AddCheckBox(2, r, r == 4, r % 2 == 0);
    g->CheckAll(2);
    std::vector<Change> expected;
    for (int r = 1; r < g->RowCount(); ++r)
        if (r != 4) expected.push_back({2, r, true});
    EXPECT_EQ(changes, expected);
    EXPECT_FALSE(state(2, 0)) << "the fixed row is left alone";
    changes.clear();
    g->UnCheckAll(2);
    EXPECT_EQ(changes.size(), 9u);
    for (int r = 1; r < g->RowCount(); ++r) EXPECT_FALSE(state(2, r)) << r;
}

TEST_F(CheckGrid, RowCheckBoxesAreTheRowSelection)
{
    // From here on the cells of column 0 count as check boxes without any having been added, and
    // their state is the selection of the row. Setting such a box selects or deselects its row.
    g->MouseActions().SetHotmailRowSelect(true);
    g->SetRowSelect(3, true);
    EXPECT_TRUE(state(0, 3));
    EXPECT_FALSE(state(0, 4));
    EXPECT_TRUE(g->SetCheckBoxState(0, 4, true));
    EXPECT_TRUE(g->GetRowSelect(4));
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(g->SetCheckBoxStateNotify(0, 4, true));
    EXPECT_TRUE(changes.empty()) << "no change, no event";
    EXPECT_TRUE(g->SetCheckBoxStateNotify(0, 4, false));
    EXPECT_FALSE(g->GetRowSelect(4));
    EXPECT_EQ(changes, (std::vector<Change>{{0, 4, false}}));
    TCheckBoxState s = cbGrayed;
    EXPECT_TRUE(g->GetCheckBoxState(0, 3, s));
    EXPECT_EQ(s, cbChecked);

    // A click toggles the text of the row's box; the row flag is the mouse handling's to toggle.
    changes.clear();
    // A click and the state setters part ways here: the setters change the row's selection, while
    // the click writes the check text into the cell and fires the event.
    EXPECT_TRUE(g->ClickCheckBox(0, 5, false));
    EXPECT_EQ(g->Cells(0, 5), "Y");
    EXPECT_EQ(changes, (std::vector<Change>{{0, 5, true}}));

    // By real row: flags kept by real row follow it past hidden rows.
    g->MouseActions().SetRowSelectPersistent(true);
    // With row 2 hidden, real row 6 is shown at displayed row 5. The selection and the box state
    // must both go by the real index to agree on 6.
    g->HideRow(2);
    g->SetRowSelect(6, true);
    EXPECT_TRUE(state(0, 6));
    EXPECT_TRUE(g->SetCheckBoxState(0, 7, true));
    EXPECT_TRUE(g->GetRowSelect(7));
}

// --- Permission --------------------------------------------------------------------------------------------

TEST_F(CheckGrid, AUserClickNeedsAnEditableCellUnlessCheckBoxesAreAlwaysActive)
{
    // One setting of the grid and whether a user click may toggle the box under it. It is tried
    // for a plain box and for a data box, because permission must not depend on where the state is
    // kept.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool toggles;
    };
    const Case cases[] = {
        {"editing on", [] {}, true},
        {"editing off", [&] { g->SetOptions(g->Options() - Grids::TGridOptions{Grids::goEditing}); }, false},
        {"editing off, always active", [&] {
             g->SetOptions(g->Options() - Grids::TGridOptions{Grids::goEditing});
             g->ControlLook().SetCheckAlwaysActive(true);
         },
         true},
        {"editing off, range select and edit", [&] {
             g->SetOptions(g->Options() - Grids::TGridOptions{Grids::goEditing});
             g->MouseActions().SetRangeSelectAndEdit(true);
         },
         true},
        {"read-only cell", [&] { g->SetReadOnly(2, 3, true); }, false},
        {"read-only cell, always active", [&] {
             g->SetReadOnly(2, 3, true);
             g->ControlLook().SetCheckAlwaysActive(true);
         },
         true},
        {"OnCanEditCell refuses",
         [&] { g->OnCanEditCell = [](TObject*, int, int, bool& CanEdit) { CanEdit = false; }; }, false},
    };
    for (const Case& c : cases) {
        for (bool data : {false, true}) {
            delete g;
            changes.clear();
            SetUp();
            // Created anew in each round and destroyed at its end, before the next round deletes
            // the grid. This relies on the grid forgetting an undo component that goes away.
            auto undo = std::make_unique<RecordingUndo>();
            g->SetUndoRedo(undo.get());
            g->AddCheckBox(2, 3, false, data);
            // Runs after the box is added, so the restriction bears on the click and not on the
            // adding.
            c.prepare();
            EXPECT_EQ(g->ClickCheckBox(2, 3, true), c.toggles) << c.what << " data " << data;
            EXPECT_EQ(state(2, 3), c.toggles) << c.what << " data " << data;
            EXPECT_EQ(changes.size(), c.toggles ? 1u : 0u) << c.what << " data " << data;
            if (data) EXPECT_EQ(g->Cells(2, 3), c.toggles ? "Y" : "N") << c.what;
            if (!c.toggles) EXPECT_TRUE(undo->entries.empty()) << c.what;
            // A toggle by the program needs no permission.
            EXPECT_TRUE(g->ClickCheckBox(2, 3, false)) << c.what;
            // The program's toggle starts from what the user's click left behind: if that was
            // allowed, the box goes back to unchecked, and if it was refused, the box becomes
            // checked now.
            EXPECT_EQ(state(2, 3), !c.toggles) << c.what;
        }
    }
}

TEST_F(CheckGrid, ThePermissionIsAskedForTheRealCell)
{
    // Moves real column 3 to displayed column 2, so a question asked with the displayed column
    // would arrive as 2 and not as 3.
    g->HideColumn(1);
    int askedRow = -1;
    int askedCol = -1;
    // This event passes the row before the column, the reverse of OnCheckBoxChange. The handler
    // leaves its last argument alone, so the click is allowed.
    g->OnCanEditCell = [&](TObject*, int ARow, int ACol, bool&) {
        askedRow = ARow;
        askedCol = ACol;
    };
    g->AddCheckBox(3, 4, false, false);
    EXPECT_TRUE(g->ClickCheckBox(3, 4, true));
    EXPECT_EQ(askedCol, 3);
    EXPECT_EQ(askedRow, 4);
}

// --- Events and index spaces -------------------------------------------------------------------------------

TEST_F(CheckGrid, EventsNameTheRealColumnAndTheBoxRepaintsAtItsDisplayedColumn)
{
    g->HideColumn(1);
    g->AddCheckBox(3, 2, false, true);
    // Adding the box may already have caused repaints. They are dropped so that the check below
    // sees those of the click.
    g->repaints.clear();
    EXPECT_TRUE(g->ClickCheckBox(3, 2, true));
    EXPECT_EQ(changes, (std::vector<Change>{{3, 2, true}}));
    EXPECT_EQ(g->Cells(3, 2), "Y") << "written into the real column";
    EXPECT_EQ(g->Cells(2, 2), "");
    EXPECT_TRUE(g->repainted(2, 2)) << "the cell shown at displayed column 2";

    g->AddCheckBox(4, 5, false, false);
    g->repaints.clear();
    // The notifying setter keeps the same split as a click: the event names real column 4, and the
    // repaint goes to displayed column 3, where that cell now stands.
    EXPECT_TRUE(g->SetCheckBoxStateNotify(4, 5, true));
    EXPECT_EQ(changes.back(), (Change{4, 5, true}));
    EXPECT_TRUE(g->repainted(3, 5));
    EXPECT_FALSE(g->repainted(4, 5));
}

TEST_F(CheckGrid, ClicksTakeDisplayedRowsAndTheStateGoesByRealRow)
{
    // Shifts the rows below by one, so displayed row 2 is real row 3 and displayed row 4 is real
    // row 5. Adding, clicking and the event use displayed rows, while the state getters and
    // setters and AllCells use real ones.
    g->HideRow(1);
    g->AddCheckBox(2, 2, false, false);  // real row 3
    g->AddCheckBox(2, 4, false, true);   // real row 5
    EXPECT_TRUE(g->ClickCheckBox(2, 2, true));
    EXPECT_TRUE(g->ClickCheckBox(2, 4, true));
    EXPECT_EQ(changes, (std::vector<Change>{{2, 2, true}, {2, 4, true}}));
    EXPECT_TRUE(state(2, 3));
    EXPECT_TRUE(state(2, 5));
    bool s = false;
    EXPECT_FALSE(g->GetCheckBoxState(2, 2, s)) << "real row 2 has no box";
    EXPECT_EQ(g->AllCells(2, 5), "Y");
    // Clears the box by real row 3. The next line finds the same graphic through displayed row 2
    // and must see the change.
    EXPECT_TRUE(g->SetCheckBoxState(2, 3, false));
    EXPECT_FALSE(g->GetCellGraphic(2, 2)->CellBoolean());
}

TEST_F(CheckGrid, AHandlerMayRemoveTheBoxItWasToldAbout)
{
    auto undo = std::make_unique<RecordingUndo>();
    g->SetUndoRedo(undo.get());
    g->AddCheckBox(2, 3, false, true);
    g->AddCheckBox(3, 3, false, false);
    // Replaces the recording handler. Removing the box frees its graphic in the middle of the
    // toggle, so the toggle must not touch that graphic once the event has fired. The changed text
    // must still reach the undo component, once, as N to Y.
    g->OnCheckBoxChange = [this](TObject*, int ACol, int ARow, bool) { g->RemoveCheckBox(ACol, ARow); };
    EXPECT_TRUE(g->ClickCheckBox(2, 3, true));
    EXPECT_TRUE(g->ClickCheckBox(3, 3, true));
    EXPECT_EQ(g->GetCellType(2, 3), ctEmpty);
    EXPECT_EQ(g->GetCellType(3, 3), ctEmpty);
    EXPECT_EQ(g->Cells(2, 3), "Y");
    EXPECT_EQ(undo->entries, (std::vector<UndoEntry>{{2, 3, "N", "Y"}}));
}

// --- Undo --------------------------------------------------------------------------------------------------

TEST_F(CheckGrid, AChangedTextIsReportedToTheUndoComponentAsOldThenNew)
{
    auto undo = std::make_unique<RecordingUndo>();
    g->SetUndoRedo(undo.get());
    g->AddCheckBox(2, 3, false, true);
    // Adding the box wrote N. Emptying the cell again makes the first undo entry start from an
    // empty text, which shows that the old text is reported as it stood and not as the unchecked
    // text.
    g->SetCells(2, 3, "");
    g->AddCheckBox(3, 3, false, false);
    g->AddCheckBox(4, 3, cbUnchecked);
    g->ClickCheckBox(2, 3, true);
    g->ClickCheckBox(2, 3, true);
    g->ClickCheckBox(3, 3, true);
    g->ClickCheckBox(4, 3, true);
    EXPECT_EQ(undo->entries, (std::vector<UndoEntry>{{2, 3, "", "Y"}, {2, 3, "Y", "N"}}))
        << "boxes that keep their state in the graphic change no text to undo";
    // Destroys the undo component while the grid still refers to it. The grid has to drop its
    // pointer, or the click that follows would report the new text to a freed object.
    undo.reset();
    EXPECT_EQ(g->UndoRedo(), nullptr) << "a component that goes is forgotten";
    EXPECT_TRUE(g->ClickCheckBox(2, 3, true));
    EXPECT_EQ(g->Cells(2, 3), "Y");
}

// --- Node groups -------------------------------------------------------------------------------------------

TEST_F(CheckGrid, ANodesBoxChecksItsGroupAndTheChildrenSetTheNodesThreeStateBox)
{
    // The node must exist before the column is filled, because that is when its row gets a
    // three-state box while the rows under it get Boolean data boxes.
    g->AddNode(4, 4);  // rows 4 to 7
    g->AddCheckBoxColumn(2, false, true);
    g->Grouping().SetAutoCheckGroup(true);
    const auto nodeBox = [&] { return g->GetCellGraphic(2, 4)->CellCheckBoxState(); };
    // Rows 3 and 8 lie just outside the node's rows and are included to show that the group does
    // not spill over either end.
    const auto group = [&] { return std::vector<bool>{state(2, 3), state(2, 5), state(2, 6), state(2, 7), state(2, 8)}; };

    // With automatic group checking the node goes straight from unchecked to checked. A
    // three-state box on its own would stop at grayed first.
    EXPECT_TRUE(g->ClickCheckBox(2, 4, true));
    EXPECT_EQ(nodeBox(), cbChecked);
    EXPECT_EQ(group(), (std::vector<bool>{false, true, true, true, false})) << "only the node's own rows";
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front().row, 4);

    // This unchecks row 6, as the node's click had checked it. Rows 5 and 7 stay checked, so the
    // node's box turns grayed.
    EXPECT_TRUE(g->ClickCheckBox(2, 6, true));
    EXPECT_EQ(nodeBox(), cbGrayed) << "one child unchecked";
    EXPECT_TRUE(g->ClickCheckBox(2, 4, true));
    EXPECT_EQ(nodeBox(), cbChecked) << "a mixed group becomes checked";
    EXPECT_EQ(group(), (std::vector<bool>{false, true, true, true, false}));
    // The rows were all checked by the node's second click, so one click on each clears them, and
    // after the last one the node's box follows to unchecked.
    for (int r : {5, 6, 7}) g->ClickCheckBox(2, r, true);
    EXPECT_EQ(nodeBox(), cbUnchecked) << "every child unchecked";

    // A contracted node reaches its hidden rows by their real index.
    g->ContractNode(4);
    // Ten rows less the three under the node. Displayed row 5 is now real row 8, so a group walked
    // by displayed rows would check the wrong cells.
    ASSERT_EQ(g->RowCount(), 7);
    EXPECT_TRUE(g->ClickCheckBox(2, 4, true));
    g->ExpandNode(4);
    EXPECT_EQ(group(), (std::vector<bool>{false, true, true, true, false}));

    EXPECT_TRUE(g->ClickCheckBox(2, 8, true)) << "a row of no node toggles alone";
    EXPECT_EQ(g->Cells(2, 8), "Y");
    EXPECT_EQ(nodeBox(), cbChecked);
}

// A node's box sets the Boolean boxes of its rows; the three-state box of a node nested in it is not Boolean
// and keeps its state.
TEST_F(CheckGrid, ANodesBoxLeavesTheThreeStateBoxOfANestedNodeAlone)
{
    // The outer node is added first and covers the rows of the inner one, so row 5 is a child of
    // the outer node and a node itself.
    g->AddNode(3, 6);  // rows 3 to 8
    g->AddNode(5, 3);  // rows 5 to 7, inside it
    g->AddCheckBoxColumn(2, false, true);
    g->Grouping().SetAutoCheckGroup(true);
    ASSERT_EQ(g->GetCellType(2, 5), ctTriStateCheckBox);
    EXPECT_TRUE(g->ClickCheckBox(2, 3, true));
    EXPECT_EQ(g->GetCellGraphic(2, 3)->CellCheckBoxState(), cbChecked);
    EXPECT_EQ(g->GetCellGraphic(2, 5)->CellCheckBoxState(), cbUnchecked) << "the nested node's box";
    // Rows 6 and 7 belong to the inner node too, and the outer node's click still checks them. Row
    // 5 is left out because its three-state box was checked above.
    for (int r : {4, 6, 7, 8}) EXPECT_TRUE(state(2, r)) << r;
}

// --- Kinds -------------------------------------------------------------------------------------------------

TEST_F(CheckGrid, KindQueriesLookAtTheMergedBaseCell)
{
    // A way to turn the cell's graphic into one kind, followed by the expected answers of
    // HasCheckBox, HasDataCheckBox, HasTextBoundGraphic and HasControlGraphic, in that order.
    struct Case {
        const char* what;
        std::function<void(TCellGraphic&)> set;
        bool check, data, textBound, control;
    };
    const Case cases[] = {
        {"check box", [](TCellGraphic& x) { x.SetCheckBox(true, false, true, haLeft, vaTop); }, true, false, false,
         true},
        {"data box", [](TCellGraphic& x) { x.SetCheckBox(true, true, true, haLeft, vaTop); }, true, true, true, true},
        {"three-state box", [](TCellGraphic& x) { x.SetCheckBox(cbChecked, true, haLeft, vaTop); }, true, false, false,
         true},
        {"virtual box", [](TCellGraphic& x) { x.SetCellType(ctVirtCheckBox); }, true, true, true, true},
        {"radio button", [](TCellGraphic& x) { x.SetRadioButton(true, true, haLeft, vaTop); }, false, false, false,
         true},
        {"radio group", [](TCellGraphic& x) { x.SetCellType(ctRadio); }, false, false, false, true},
        {"button", [](TCellGraphic& x) { x.SetButton(10, 10, "", haLeft, vaTop); }, false, false, false, true},
        {"bit button", [](TCellGraphic& x) { x.SetBitButton(10, 10, "", nullptr, haLeft, vaTop); }, false, false, false,
         false},
        {"data image", [](TCellGraphic& x) { x.SetDataImage(1, haLeft, vaTop); }, false, false, true, false},
        {"bitmap", [](TCellGraphic& x) { x.SetBitmap(nullptr, false, haLeft, vaTop); }, false, false, false, false},
    };
    // Merges columns 2 and 3 with rows 2 and 3. The graphic is put on the base cell 2,2, and
    // asking at 3,3 must give the same answers.
    g->MergeCells(2, 2, 2, 2);
    for (const Case& c : cases) {
        c.set(*g->CreateCellGraphic(2, 2));
        for (const auto& [col, row] : {std::pair{2, 2}, std::pair{3, 3}}) {
            EXPECT_EQ(g->HasCheckBox(col, row), c.check) << c.what << " at " << col << "," << row;
            EXPECT_EQ(g->HasDataCheckBox(col, row), c.data) << c.what << " at " << col << "," << row;
            EXPECT_EQ(g->HasTextBoundGraphic(col, row), c.textBound) << c.what << " at " << col << "," << row;
            EXPECT_EQ(g->HasControlGraphic(col, row), c.control) << c.what << " at " << col << "," << row;
        }
    }
    EXPECT_FALSE(g->HasControlGraphic(-1, 2));
    EXPECT_FALSE(g->HasCheckBox(2, -1));
    // The boxes for row selection have no graphic of their own in column 0, and yet the queries
    // must report them as data check boxes and as controls.
    g->MouseActions().SetHotmailRowSelect(true);
    EXPECT_TRUE(g->HasCheckBox(0, 5));
    EXPECT_TRUE(g->HasDataCheckBox(0, 5));
    EXPECT_TRUE(g->HasControlGraphic(0, 5));
}

// --- Hit test ----------------------------------------------------------------------------------------------

TEST_F(CheckGrid, WithoutPreciseChecksTheWholeCellIsTheBox)
{
    g->AddCheckBox(2, 3, false, false);
    g->AddRadioButton(3, 3, false);
    g->CreateCellGraphic(4, 3)->SetButton(10, 10, "", haLeft, vaTop);
    EXPECT_TRUE(g->IsInCheckBox(2, 3, 0, 0));
    // A point far outside the cell still counts, so in this mode the coordinates are not looked
    // at. The kind of graphic decides: a check box or radio button does, a push button or an empty
    // cell does not.
    EXPECT_TRUE(g->IsInCheckBox(2, 3, 10000, -5));
    EXPECT_TRUE(g->IsInCheckBox(3, 3, 0, 0));
    EXPECT_FALSE(g->IsInCheckBox(4, 3, 0, 0));
    EXPECT_FALSE(g->IsInCheckBox(1, 3, 0, 0));
}

TEST_F(CheckGrid, WithPreciseChecksOnlyTheBoxPlacedByTheCellsAlignmentCounts)
{
    g->MouseActions().SetPreciseCheckBoxCheck(true);
    g->SetColWidths(2, 100);
    g->SetRowHeights(3, 40);
    const TRect R = g->CellRect(2, 3);
    ASSERT_FALSE(R.IsEmpty());
    // The side of the box in pixels that the expected positions are built on. With a cell height
    // of 40 the centred box starts (40 - 15) / 2 = 12 pixels below the top.
    const int S = 15;
    const QString text = "abc";
    // The box stands before the text, so in a right-aligned cell the text's width pushes it left.
    // The width is measured with the grid's own font to match the placement.
    const int tw = QFontMetrics(g->Font().ToQFont()).horizontalAdvance(text);
    struct Case {
        TAlignment align;
        TVAlignment valign;
        QString text;
        int left, top;
    };
    const Case cases[] = {
        {taLeftJustify, vtaTop, "", R.Left + 2, R.Top + 2},
        {taLeftJustify, vtaBottom, "", R.Left + 2, R.Bottom - S - 2},
        {taLeftJustify, vtaCenter, "", R.Left + 2, R.Top + (R.Height() - S) / 2},
        {taCenter, vtaTop, "", R.Left + (R.Width() - S) / 2, R.Top + 2},
        {taRightJustify, vtaTop, "", R.Right - S - 2, R.Top + 2},
        {taRightJustify, vtaTop, text, R.Right - S - 2 - tw, R.Top + 2},
    };
    for (const Case& c : cases) {
        // Set before the box is added, since a new box takes its vertical placement from the grid.
        // The horizontal alignment is set on the cell itself.
        g->SetVAlignment(c.valign);
        g->SetCells(2, 3, c.text);
        g->AddCheckBox(2, 3, false, false);
        g->SetAlignments(2, 3, c.align);
        const std::string what = std::to_string(int(c.align)) + "/" + std::to_string(int(c.valign)) + " '" +
                                 c.text.toStdString() + "'";
        EXPECT_TRUE(g->IsInCheckBox(2, 3, c.left, c.top)) << what;
        // The box covers 15 pixels counting from its left and top edge, so offset 14 is the last
        // one inside. The three checks that follow step one pixel out to the left, below and to
        // the right.
        EXPECT_TRUE(g->IsInCheckBox(2, 3, c.left + S - 1, c.top + S - 1)) << what;
        EXPECT_FALSE(g->IsInCheckBox(2, 3, c.left - 1, c.top)) << what;
        EXPECT_FALSE(g->IsInCheckBox(2, 3, c.left, c.top + S)) << what;
        EXPECT_FALSE(g->IsInCheckBox(2, 3, c.left + S, c.top + S - 1)) << what;
    }
}

// --- Columns -----------------------------------------------------------------------------------------------

TEST_F(CheckGrid, WholeColumnsStartAtTheFirstCheckRowSkipSummariesAndGiveNodesThreeStates)
{
    // The graphic in column 0 marks what kind of row this is, and filling another column goes by
    // it: row 4 becomes a node and row 6 a summary.
    g->CreateCellGraphic(0, 4)->SetCellType(ctNode);
    g->CreateCellGraphic(0, 6)->SetCellType(ctSummary);
    g->AddCheckBoxColumn(2, true, true);
    EXPECT_EQ(g->GetCellType(2, 0), ctEmpty);
    EXPECT_EQ(g->GetCellType(2, 1), ctDataCheckBox);
    EXPECT_EQ(g->Cells(2, 1), "Y");
    EXPECT_EQ(g->GetCellType(2, 4), ctTriStateCheckBox);
    // The column was filled with state true, but that applies to the Boolean boxes. The node's box
    // starts out unchecked.
    EXPECT_EQ(g->GetCellGraphic(2, 4)->CellCheckBoxState(), cbUnchecked);
    EXPECT_EQ(g->GetCellType(2, 6), ctEmpty);
    EXPECT_EQ(g->GetCellType(2, 9), ctDataCheckBox);

    // Moves the first check row up to the fixed row 0. The three-state column then fills each of
    // the ten rows, the summary row included.
    g->MouseActions().SetCheckAllCheck(true);
    g->AddTriStateCheckBoxColumn(3, cbGrayed);
    for (int r = 0; r < g->RowCount(); ++r) EXPECT_EQ(g->GetCellType(3, r), ctTriStateCheckBox) << r;

    g->AddRadioButton(2, 8, false);
    // Takes away the data boxes and the node's three-state box alike. The radio button added in
    // row 8 is not a check box and stays.
    g->RemoveCheckBoxColumn(2);
    for (int r = 0; r < g->RowCount(); ++r)
        EXPECT_EQ(g->GetCellType(2, r), r == 8 ? ctRadioButton : ctEmpty) << "a radio button stays, row " << r;
    EXPECT_EQ(g->Cells(2, 1), "Y") << "removing a box keeps the text";
    g->RemoveCheckBox(3, 0);
    EXPECT_EQ(g->GetCellType(3, 0), ctEmpty);
}

// --- Lent data check boxes ---------------------------------------------------------------------------------

TEST_F(LentCheckGrid, ALentDataBoxKeepsItsStateInTheTextAndIsNeverFreed)
{
    // Nothing is added to the cell: the grid lends one shared graphic to the cells of this column,
    // so the state has to come from each cell's text.
    g->SetCells(2, 3, "Y");
    EXPECT_EQ(g->GetCellType(2, 3), ctDataCheckBox);
    EXPECT_TRUE(g->HasCheckBox(2, 3));
    EXPECT_TRUE(g->HasControlGraphic(2, 3));
    EXPECT_TRUE(state(2, 3));
    EXPECT_FALSE(state(2, 4)) << "an empty text is unchecked";
    EXPECT_TRUE(g->ClickCheckBox(2, 4, true));
    EXPECT_EQ(g->Cells(2, 4), "Y");
    EXPECT_TRUE(g->ClickCheckBox(2, 3, true));
    EXPECT_EQ(g->Cells(2, 3), "N");
    EXPECT_EQ(changes, (std::vector<Change>{{2, 4, true}, {2, 3, false}}));
    EXPECT_TRUE(g->SetCheckBoxState(2, 5, true));
    EXPECT_EQ(g->Cells(2, 5), "Y");

    g->HideRow(6);
    // Written by real row, as a hidden row has no displayed index to reach it by.
    g->SetAllCells(2, 6, "Y");
    EXPECT_TRUE(state(2, 6)) << "a hidden row by its real row";
    EXPECT_TRUE(g->SetCheckBoxState(2, 6, false));
    EXPECT_EQ(g->AllCells(2, 6), "N");

    // Both ways of removing are tried on cells that have just the lent graphic. They must not free
    // it, since the other cells of the column use the same object.
    EXPECT_TRUE(g->RemoveCellGraphic(2, 3));
    g->RemoveCheckBox(2, 4);
    g->CreateCellGraphic(2, 5)->SetCheckBox(true, false, true, haLeft, vaTop);
    EXPECT_EQ(g->GetCellType(2, 5), ctCheckBox) << "a graphic of its own wins";
    // Removing the cell's own graphic uncovers the lent one again, so the cell returns to a data
    // check box and does not become empty.
    g->RemoveCellGraphic(2, 5);
    EXPECT_EQ(g->GetCellType(2, 5), ctDataCheckBox);
    EXPECT_EQ(g->sharedFreed, 0);
    // The cell hands out the shared object itself and not a copy, which is why freeing it through
    // one cell would break the others.
    EXPECT_EQ(g->GetCellGraphic(2, 7), &g->shared);
}

}  // namespace
