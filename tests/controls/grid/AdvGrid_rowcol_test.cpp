// Removing and inserting rows of the grid control: every removal and insertion against the plain model
// (cells, properties, heights, hidden rows, modified, enabled and selected flags, the selection order, cell
// controls), argument clamping, where the current row goes, the floating footer row, the change events and
// the update bracket.
#include "controls/grid/AdvGrid.h"

#include "GridTestSupport.h"
#include "RowOpsSupport.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

using namespace rowops;

// --- Against the model ---------------------------------------------------------------------------------------

TEST_F(RowOpsGrid, TheFixtureMatchesItsModel)
{
    // The other tests change grid and model side by side and compare them again, which only means
    // something if both start out equal.
    expectMatches(*g, m, "as built");
}

TEST_F(RowOpsGrid, RowRemovalsTakeEverythingOfTheirRowsAlong)
{
    struct Case {
        const char* what;
        std::function<void(TZurIrovodUdav&)> edit;
        // Real rows 5 and 9 are hidden, so the two numberings drift apart: displayed row 4 is real
        // row 4, but displayed row 5 is real row 6. A removal of displayed rows 4 and 5 thus has
        // to step over the hidden row and leave it in the grid.
        std::vector<int> removed;  // displayed rows
    };
    const std::vector<Case> cases{
        {"RemoveRows of two rows", [](TZurIrovodUdav& x) { x.RemoveRows(2, 2); }, {2, 3}},
        {"RemoveRows across a hidden row", [](TZurIrovodUdav& x) { x.RemoveRows(4, 2); }, {4, 5}},
        {"RemoveRows of the last row", [](TZurIrovodUdav& x) { x.RemoveRows(9, 1); }, {9}},
        {"DeleteRows of the selected, modified rows", [](TZurIrovodUdav& x) { x.DeleteRows(6, 2); }, {6, 7}},
        {"DeleteRowRange with Delete", [](TZurIrovodUdav& x) { x.DeleteRowRange(0, 1, true); }, {0}},
        {"RemoveSelectedRows", [](TZurIrovodUdav& x) { x.RemoveSelectedRows(); }, {2, 4, 7}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Builds grid and model afresh, so that no case sees the removals of the one before.
        SetUp();
        std::vector<QPointer<QWidget>> goneControls;
        // The controls have to be collected before the model drops the rows, as the model is the
        // only place they are looked up. realOf turns the displayed row into the index the model
        // uses.
        for (int d : k.removed)
            if (QWidget* w = m.rows[static_cast<std::size_t>(m.realOf(d))].control) goneControls.emplace_back(w);
        m.removeShown(k.removed);
        // Removing the selected rows also clears the selection, so the model drops the flag from
        // the rows that stay.
        if (std::string(k.what) == "RemoveSelectedRows")
            for (MRow& r : m.rows) r.selected = false;
        k.edit(*g);
        expectMatches(*g, m, k.what);
        for (const QPointer<QWidget>& w : goneControls) {
            // A QPointer turns null when its widget is deleted, so this notices a control that was
            // freed with its row.
            ASSERT_TRUE(w) << "a removed row's control is not freed";
            // isHidden() is true only if the control itself was hidden; isVisible() would also be
            // false just because the parent is not shown.
            EXPECT_TRUE(w->isHidden()) << "a removed row's control is hidden";
        }
    }
}

TEST_F(RowOpsGrid, TheRemovalOfTwoRowsAboveHiddenRowsRenumbersEverythingBelow)
{
    // Displayed row 2 is real row 2: hidden rows 5 and 9 become 3 and 7, the control of real row 6 moves to
    // real row 4, and the flag lists lose their entries 2 and 3.
    g->RemoveRows(2, 2);
    EXPECT_TRUE(g->IsHiddenRow(3));
    EXPECT_TRUE(g->IsHiddenRow(7));
    EXPECT_EQ(g->NumHiddenRows(), 2);
    // Each cell's text is its first column and real row, so "0,5" found in real row 3 shows that
    // the contents moved up by two together with the hidden state.
    EXPECT_EQ(g->AllGridCells(0, 3), "0,5");
    EXPECT_EQ(g->AllGridCells(0, 7), "0,9");
    ASSERT_EQ(g->ControlList().Count(), 1) << "the control of removed real row 3 left the list";
    EXPECT_EQ(g->ControlList().Items(0)->Y(), 4);
    EXPECT_FALSE(g->RowModified(2)) << "modified row 2 went; row 6 is now 4";
    EXPECT_TRUE(g->RowModified(4));
    for (int d = 0; d < g->RowCount(); ++d) EXPECT_TRUE(g->RowEnabled(d)) << "disabled row 3 went; " << d;
}

TEST_F(RowOpsGrid, PersistentRowFlagsFollowTheirRealRows)
{
    build(true);
    expectMatches(*g, m, "as built");
    m.removeShown({2, 3});
    g->RemoveRows(2, 2);
    expectMatches(*g, m, "after RemoveRows");
    // Displayed row 6 is real row 8 by now, below the selected real row 6 and a hidden row.
    m.removeShown({6});
    // Two hidden rows lie above this row, so its displayed and real numbers differ by two. Flags
    // shifted by the displayed number would end up on the wrong rows.
    g->DeleteRows(6, 1);
    expectMatches(*g, m, "after DeleteRows past hidden rows");
}

// --- Arguments ------------------------------------------------------------------------------------------------

TEST(AdvGridRowRemoval, CountsAreCutToTheRowsThereAreAndBadStartsRemoveNothing)
{
    struct Case {
        const char* what;
        std::function<void(TZurIrovodUdav&)> edit;
        int rowsLeft;
        QString lastText;
    };
    // Ten rows "0".."9" in column 0.
    const std::vector<Case> cases{
        {"RemoveRows past the end", [](TZurIrovodUdav& g) { g.RemoveRows(7, 100); }, 7, "6"},
        {"RemoveRowsEx past the end", [](TZurIrovodUdav& g) { g.RemoveRowsEx(8, 5); }, 8, "7"},
        {"RemoveRows at the row count", [](TZurIrovodUdav& g) { g.RemoveRows(10, 1); }, 10, "9"},
        {"RemoveRows of a negative start", [](TZurIrovodUdav& g) { g.RemoveRows(-1, 2); }, 10, "9"},
        {"DeleteRows of no rows", [](TZurIrovodUdav& g) { g.DeleteRows(3, 0); }, 10, "9"},
        {"RemoveRowsEx of a negative count", [](TZurIrovodUdav& g) { g.RemoveRowsEx(3, -2); }, 10, "9"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TZurIrovodUdav g;
        g.SetRowCount(10);
        for (int r = 0; r < 10; ++r) g.SetCells(0, r, QString::number(r));
        // With a start of 7 and a count of 100, only rows 7 to 9 exist, so three go and "6" is the
        // last text. A start of -1 with a count of 2 does not take row 0 either: a bad start
        // cancels the whole call instead of being moved into range.
        k.edit(g);
        EXPECT_EQ(g.RowCount(), k.rowsLeft) << "rows before the start are never taken";
        // A prefix test: it holds for RemoveRows and RemoveRowsEx and leaves DeleteRows out of the
        // check on the maximum.
        if (std::string(k.what).rfind("RemoveRows", 0) == 0)
            EXPECT_EQ(g.MaxRowCount(), k.rowsLeft) << "the running maximum goes down by the rows removed";
        EXPECT_EQ(g.Cells(0, g.RowCount() - 1), k.lastText);
        EXPECT_EQ(g.Cells(0, 0), "0");
    }
}

TEST(AdvGridRowInsertion, StartsOutsideTheRowsRaiseAndChangeNothing)
{
    TZurIrovodUdav g;
    g.SetRowCount(5);
    // The first start below the rows and the first one above the row count of 5.
    for (int at : {-1, 6}) {
        EXPECT_EQ(errorOf([&] { g.InsertRows(at, 1, true); }), "Invalid row accessed");
        EXPECT_EQ(g.RowCount(), 5);
    }
    // A count of zero at a valid row returns without raising and without a new row.
    g.InsertRows(2, 0, true);
    EXPECT_EQ(g.RowCount(), 5);
}

// --- The current row and the top row -------------------------------------------------------------------------

TEST(AdvGridRowRemoval, TheCurrentRowStaysOnItsIndexOrMovesToTheLastDataRow)
{
    struct Case {
        const char* what;
        int current, fixedFooters;
        std::function<void(TZurIrovodUdav&)> edit;
        int expected;
        bool hidden;
    };
    // The new row is worked out from the rows left. Removing 2 of 10 leaves 8, so current row 8
    // falls back to 7; with two footer rows, the last data row of those 8 is 5. In the last case 3
    // rows remain, one fixed row and two footers, so no row can be current.
    const std::vector<Case> cases{
        {"above the removed rows", 3, 0, [](TZurIrovodUdav& g) { g.RemoveRows(5, 2); }, 3, false},
        {"below them keeps its index", 6, 0, [](TZurIrovodUdav& g) { g.RemoveRows(2, 2); }, 6, false},
        {"on the new end", 8, 0, [](TZurIrovodUdav& g) { g.RemoveRows(2, 2); }, 7, false},
        {"past the rows left", 9, 0, [](TZurIrovodUdav& g) { g.DeleteRows(6, 3); }, 6, false},
        {"kept off the footer rows", 7, 2, [](TZurIrovodUdav& g) { g.RemoveRows(1, 2); }, 5, false},
        {"RemoveRowsEx past the rows left goes to the first data row", 9, 0,
         [](TZurIrovodUdav& g) { g.RemoveRowsEx(5, 5); }, 1, false},
        {"no data row left above the footers", 4, 2, [](TZurIrovodUdav& g) { g.DeleteRows(1, 7); }, -1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QWidget parent;
        parent.resize(400, 400);
        auto* g = new TZurIrovodUdav(&parent);
        g->SetRowCount(10);
        // The footers have to be in place before the edit, since they decide which row counts as
        // the last data row.
        g->SetFixedFooters(k.fixedFooters);
        g->SetRow(k.current);
        k.edit(*g);
        if (k.hidden) {
            // The row count is one past the last row, so the selection touches no row that exists.
            // The expected value of -1 is not used in this branch.
            EXPECT_EQ(g->Selection().Top, g->RowCount()) << "the selection is parked outside the grid";
            EXPECT_FALSE(g->SelectionHidden());
        } else {
            EXPECT_EQ(g->Row(), k.expected);
        }
    }
}

// --- The floating footer row ------------------------------------------------------------------------------

TEST(AdvGridRowInsertion, AddRowWithoutAFooterAppendsAnEmptyRow)
{
    TZurIrovodUdav g;
    g.SetRowCount(4);
    g.SetCells(1, 3, QStringLiteral("last"));
    g.AddRow();
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.Cells(1, 3), "last");
    // The text in the old last row shows two things: the new row goes below it, and its cells
    // start empty instead of copying the row above.
    EXPECT_EQ(g.Cells(1, 4), "");
    EXPECT_EQ(g.NormalRowCount(), 5) << "the new row gets the display hooks";
}

// --- Change events and the update bracket -------------------------------------------------------------------

TEST(AdvGridRowRemoval, EachEditReportsTheRowsItChanged)
{
    TZurIrovodUdav g;
    g.SetColCount(4);
    g.SetRowCount(10);
    std::vector<TGridRect>* log = recordChanges(g);
    g.RemoveRows(2, 3);
    g.DeleteRows(1, 1);
    g.InsertRows(3, 2, true);
    g.RemoveRows(20, 1);  // nothing to remove, nothing reported
    // Each rectangle is left, top, right, bottom, with 3 as the last of the four columns. The
    // bottom is the start plus the count: three rows from 2 give 5, one row from 1 gives 2, and
    // two rows inserted at 3 give 5.
    const std::vector<TGridRect> expected{{0, 2, 3, 5}, {0, 1, 3, 2}, {0, 3, 3, 5}};
    EXPECT_EQ(*log, expected);
}

TEST(AdvGridUpdateBracket, OnlyTheOutermostEndRepaintsAndAnUnmatchedEndDoesNothing)
{
    QWidget parent;
    auto* g = new TZurIrovodUdav(&parent);
    g->SetRowCount(10);
    // An end without a begin must leave the count at 0. If it went to -1, the next BeginUpdate
    // would only bring it back to 0 and open no bracket.
    g->EndUpdate();
    EXPECT_EQ(g->UpdateCount(), 0);
    g->BeginUpdate();
    g->RemoveRows(2, 1);
    EXPECT_EQ(g->UpdateCount(), 1) << "the edit's own bracket ended, the outer one runs on";
    EXPECT_FALSE(g->updatesEnabled());
    g->BeginUpdate();
    g->EndUpdate();
    EXPECT_FALSE(g->updatesEnabled());
    // Taken while the outer bracket is still open, so that the increase can only come from the
    // last EndUpdate.
    const int before = g->RepaintRequests();
    g->EndUpdate();
    EXPECT_EQ(g->UpdateCount(), 0);
    EXPECT_TRUE(g->updatesEnabled());
    EXPECT_GT(g->RepaintRequests(), before) << "the last end repaints";
}

// --- Rows kept out of the display ---------------------------------------------------------------------------

TEST_F(RowOpsGrid, DeleteRowRangeWithoutDeleteHidesTheRows)
{
    const int total = g->TotalRowCount();
    // The start and count are displayed rows. Real row 5 is already hidden, so displayed rows 4
    // and 5 are real rows 4 and 6, the two checked below.
    g->DeleteRowRange(4, 2, false);
    EXPECT_EQ(g->TotalRowCount(), total) << "nothing is deleted";
    EXPECT_TRUE(g->IsHiddenRow(4));
    EXPECT_TRUE(g->IsHiddenRow(6));
    EXPECT_EQ(g->AllGridCells(0, 6), "0,6") << "the rows keep their cells";
    EXPECT_EQ(g->ControlList().Count(), 2) << "and their controls";
}

// --- What the grid shows -------------------------------------------------------------------------------------

TEST(AdvGridRowRemovalView, TheRowsLeftAndTheirControlsShowInTheirNewPlaces)
{
    QWidget parent;
    parent.resize(420, 260);
    auto* g = new TZurIrovodUdav(&parent);
    g->SetBounds(0, 0, 400, 240);
    g->SetColCount(4);
    g->SetRowCount(9);
    for (int r = 1; r < 9; ++r)
        for (int c = 0; c < 4; ++c) g->SetCells(c, r, QStringLiteral("row %1").arg(r));
    // One column by three rows, so the merged cell covers rows 5 to 7. Rows 2 and 4 are removed
    // above it, which moves it to rows 3 to 5 and the control from row 6 to row 4.
    g->MergeCells(3, 5, 1, 3);
    // The label is a child of the window and not of the grid. The grid sits at (0,0) in that
    // window, so the label's geometry and CellRect can be compared directly.
    auto* label = new QLabel(QStringLiteral("on row 6"), &parent);
    g->SetCellControls(2, 6, label);
    g->MouseActions().SetDisjunctRowSelect(true);
    g->SetRowSelect(2, true);
    g->SetRowSelect(4, true);
    parent.show();
    g->RemoveSelectedRows();
    ASSERT_EQ(g->RowCount(), 7);
    EXPECT_EQ(g->Cells(0, 4), "row 6");
    // Asked for row 4, the middle of the merged cell, FullCell returns the whole of it.
    EXPECT_EQ(g->FullCell(3, 4), (TGridRect{3, 3, 3, 5})) << "the merged cell moved up with its rows";
    const TRect cell = g->CellRect(2, 4);
    EXPECT_EQ(label->geometry().top(), cell.Top - 1) << "the control sits on its row's new cell";
    EXPECT_FALSE(label->isHidden());
    const QImage shot(testsupport::RenderToPng(&parent, QStringLiteral("rowops_after_removal")));
    ASSERT_FALSE(shot.isNull());
}
