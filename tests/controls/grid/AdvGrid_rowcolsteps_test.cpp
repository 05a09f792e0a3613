// The lighter row and column steps of the grid control and what each keeps in place: inserted rows beside
// hidden rows, the light removal, DeleteRows, the removals and hidings by row-select flag, column removal and
// insertion, row swaps, splitting walks, HideRowsEx, the parked selection, moving blocks of rows and columns,
// the edit-mode and modified-mark steps, and the current cell's edit text.
#include "controls/grid/AdvGrid.h"

#include "GridTestSupport.h"
#include "RowOpsSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace rowops;

namespace {

// A plain grid of Rows x Cols in a window that is never shown, column 0 holding the row number.
struct PlainGrid {
    // The grid is created without hidden rows, so displayed and real numbers agree here and the
    // text in column 0 keeps naming a row by its first position after later moves, removals or
    // hidings. Row 0, the fixed row, gets its number as well.
    explicit PlainGrid(int Rows, int Cols = 5)
    {
        parent.resize(600, 600);
        g = new TZurIrovodUdav(&parent);
        g->SetColCount(Cols);
        g->SetRowCount(Rows);
        for (int r = 0; r < Rows; ++r) g->SetCells(0, r, QString::number(r));
    }
    // Walks the displayed rows, so a hidden row is missing from the string. A grid of five rows
    // with row 3 hidden would read "0 1 2 4".
    QString column0() const
    {
        QStringList t;
        for (int r = 0; r < g->RowCount(); ++r) t << g->Cells(0, r);
        return t.join(' ');
    }
    QWidget parent;
    TZurIrovodUdav* g = nullptr;  // owned by parent
};

}  // namespace

// --- Inserting rows -----------------------------------------------------------------------------------------

TEST_F(RowOpsGrid, InsertedRowsLeaveTheRowSelectFlagsOnTheirIndexes)
{
    struct Case {
        int at, count;
        bool persistent;
    };
    for (Case k : {Case{1, 2, false}, Case{5, 1, false}, Case{6, 3, false}, Case{10, 2, false}, Case{1, 2, true},
                   Case{4, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "InsertRows(" << k.at << ", " << k.count << ")"
                                        << (k.persistent ? " persistent" : ""));
        // The grid is built anew for each case, since an insertion left over from the case before
        // would shift the positions the next one names.
        build(k.persistent);
        // The model gets the same insertion as the grid, and the two are compared as a whole
        // afterwards. Both must take identical position and count, or the comparison says nothing
        // about the grid.
        m.insertShown(k.at, k.count, 6, g->DefaultRowHeight(), nextId);
        g->InsertRows(k.at, k.count, true);
        expectMatches(*g, m, "after the insert");
    }
}

TEST_F(RowOpsGrid, RowsInsertedAboveHiddenRowsPushThemDownWithTheirNeighbours)
{
    // Displayed rows 1..4 are real rows 1..4, real 5 is hidden: two rows at displayed 1 take it to real 7,
    // still between the rows that were real 4 and 6.
    g->InsertRows(1, 2, true);
    // Both hidden rows shift by the two inserted ones: real 5 becomes 7 and real 9 becomes 11.
    EXPECT_TRUE(g->IsHiddenRow(7));
    EXPECT_TRUE(g->IsHiddenRow(11));
    // AllGridCells is read here by real row, so the text of the hidden row can be checked before
    // it is shown again.
    EXPECT_EQ(g->AllGridCells(0, 7), "0,5");
    // The flags sit on displayed rows 2, 4 and 7 before the insert and stay on those numbers. The
    // rows once at 4 and 7 are now at 6 and 9, which is why those two are checked as unflagged.
    // The row from 2 is now at 4 and proves nothing, as the old flag of row 4 is there.
    for (int d : {2, 4, 7}) EXPECT_TRUE(g->GetRowSelect(d)) << "the flag of displayed row " << d << " stays";
    for (int d : {6, 9}) EXPECT_FALSE(g->GetRowSelect(d)) << "the selected rows moved down without their flags";
    // With real row 7 shown again and the other hidden row below it, displayed and real numbers
    // agree down to row 7, so the former rows 4 and 5 must read as neighbours at 6 and 7.
    g->UnHideRow(7);
    EXPECT_EQ(g->Cells(0, 7), "0,5");
    EXPECT_EQ(g->Cells(0, 6), "0,4");
}

TEST(AdvGridRowInsertion, TheFloatingFooterRowStaysLastAndComesEmpty)
{
    struct Case {
        const char* what;
        TFooterStyle style;
        std::function<void(TZurIrovodUdav&)> edit;
        QStringList texts;  // column 1, row by row
    };
    // Starting from the texts 0 to 4 and "total" in row 5, the expected lists show where the
    // footer text goes. It is dropped when rows go in before the footer and with both AddRow
    // cases. It survives as an ordinary row 5 when the insertion is at the row count, with an
    // empty row 6 behind it.
    const std::vector<Case> cases{
        {"InsertRows before the footer", fsFixedLastRow, [](TZurIrovodUdav& g) { g.InsertRows(2, 2, true); },
         {"0", "1", "", "", "2", "3", "4", ""}},
        {"InsertRows at the row count goes after the footer row", fsFixedLastRow,
         [](TZurIrovodUdav& g) { g.InsertRows(g.RowCount(), 1, true); }, {"0", "1", "2", "3", "4", "total", ""}},
        {"AddRow", fsFixedLastRow, [](TZurIrovodUdav& g) { g.AddRow(); }, {"0", "1", "2", "3", "4", "", ""}},
        {"AddRow with another footer style", fsColumnPreview, [](TZurIrovodUdav& g) { g.AddRow(); },
         {"0", "1", "2", "3", "4", "", ""}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TZurIrovodUdav g;
        g.SetRowCount(6);
        g.FloatingFooter().SetFooterStyle(k.style);
        g.FloatingFooter().SetVisible(true);
        for (int r = 0; r < 6; ++r) g.SetCells(1, r, QString::number(r));
        g.SetCells(1, 5, QStringLiteral("total"));
        // The colour and the height of 40 mark the old last row, so the two checks after the edit
        // would notice if these properties had travelled to the new last row.
        g.SetColors(1, 5, clRed);
        g.SetRowHeights(5, 40);
        k.edit(g);
        QStringList texts;
        for (int r = 0; r < g.RowCount(); ++r) texts << g.Cells(1, r);
        EXPECT_EQ(texts, k.texts);
        const int last = g.RowCount() - 1;
        EXPECT_EQ(g.Colors(1, last), clNone) << "the new last row holds no properties";
        EXPECT_EQ(g.RowHeights(last), g.DefaultRowHeight());
    }
}

// --- The light removal and DeleteRows ---------------------------------------------------------------------

TEST_F(RowOpsGrid, RemoveRowsExMovesTextsAndObjectsOnlyAndDropsRowSelectEntries)
{
    // Heights are noted by displayed row before the removal. Seven of the ten rows remain, and
    // they are compared with the first seven entries, which holds as long as heights do not move
    // up with the texts.
    std::vector<int> heights;
    for (int d = 0; d < g->RowCount(); ++d) heights.push_back(g->RowHeights(d));
    g->RemoveRowsEx(1, 3);
    ASSERT_EQ(g->RowCount(), 7);
    EXPECT_EQ(g->Cells(0, 1), "0,4") << "texts move up";
    EXPECT_EQ(g->Colors(2, 1), 0x040000u) << "objects move up";
    for (int d = 0; d < g->RowCount(); ++d)
        EXPECT_EQ(g->RowHeights(d), heights[static_cast<std::size_t>(d)]) << "the heights stay, row " << d;
    EXPECT_TRUE(g->RowModified(2)) << "modified flags keep their indexes";
    EXPECT_TRUE(g->RowModified(6));
    EXPECT_FALSE(g->RowEnabled(3)) << "enabled flags keep their indexes";
    // Entry 2 lies in the removed range and is dropped; 4 and 7 drop by three to 1 and 4. Unlike
    // the modified and enabled flags, the remaining row-select entries do move. The vector
    // comparison also fixes their order in the list.
    EXPECT_EQ(g->SelectedRows(), (std::vector<int>{4, 1})) << "row-select entries 1..3 went";
    EXPECT_TRUE(g->GetRowSelect(1));
    EXPECT_TRUE(g->GetRowSelect(4));
    // The rows are sorted before comparing, so the order of entries in the control list does not
    // matter. Key 3 stays although row 3 was in the removed range.
    std::vector<int> controlRows;
    for (int i = 0; i < g->ControlList().Count(); ++i) controlRows.push_back(g->ControlList().Items(i)->Y());
    std::sort(controlRows.begin(), controlRows.end());
    EXPECT_EQ(controlRows, (std::vector<int>{3, 6})) << "control entries keep their keys";
}

TEST(AdvGridRowRemoval, DeleteRowsPastTheLastRowDeletesTheRowsThereAreAndRaises)
{
    PlainGrid p(10);
    // Rows 8 and 9 exist and are deleted before the error comes, so ten rows become eight. The
    // error does not undo the part that was done, and a caller catching it must expect a shorter
    // grid.
    EXPECT_EQ(errorOf([&] { p.g->DeleteRows(8, 5); }), "Invalid row accessed");
    EXPECT_EQ(p.g->RowCount(), 8);
    EXPECT_EQ(p.g->Cells(0, 7), "7");
    EXPECT_EQ(errorOf([&] { p.g->DeleteRows(7, 1); }), "no error") << "a count that fits raises nothing";
}

TEST(AdvGridRowRemoval, DeleteRowsWithNodesPutsTheCurrentColumnOnTheFirstNormalColumn)
{
    PlainGrid p(10);
    // The node is what makes the difference in this test. The current cell is at column 3, row 6,
    // above the deleted row 8, so losing its own row cannot explain the change of column.
    p.g->AddNode(2, 3);
    p.g->SetCol(3);
    p.g->SetRow(6);
    p.g->DeleteRows(8, 1);
    EXPECT_EQ(p.g->Col(), p.g->FixedCols());

    PlainGrid plain(10);
    plain.g->SetCol(3);
    plain.g->SetRow(6);
    plain.g->DeleteRows(8, 1);
    EXPECT_EQ(plain.g->Col(), 3) << "without nodes the column stays";
}

// --- Removing and hiding by row-select flag -----------------------------------------------------------------

TEST(AdvGridHiddenRows, HidingByRowSelectTakesTheFooterRowsToo)
{
    // Row 0 is fixed and stays in all four results. The footer row 7 gets no such protection:
    // hiding the unselected rows by the rectangle leaves just "0 1 2".
    struct Case {
        const char* what;
        bool selected, disjunct;
        QString shown;
    };
    // Flags on rows 3 and 7 (the footer row); the selection rectangle covers rows 1 and 2.
    for (const Case& k : {Case{"HideSelectedRows", true, true, "0 1 2 4 5 6"},
                          Case{"HideUnSelectedRows", false, true, "0 3 7"},
                          Case{"HideSelectedRows by the rectangle", true, false, "0 3 4 5 6 7"},
                          Case{"HideUnSelectedRows by the rectangle", false, false, "0 1 2"}}) {
        SCOPED_TRACE(k.what);
        PlainGrid p(8);
        p.g->SetFixedFooters(1);
        p.g->MouseActions().SetDisjunctRowSelect(k.disjunct);
        if (k.disjunct) {
            p.g->SetRowSelect(3, true);
            p.g->SetRowSelect(7, true);
        }
        // The rectangle is set in both modes, after the flags. In disjunct mode it must count for
        // nothing: with flags on 3 and 7, hiding the selected rows leaves rows 1 and 2 on view.
        p.g->SelectCells(1, 1, 1, 2);
        if (k.selected)
            p.g->HideSelectedRows();
        else
            p.g->HideUnSelectedRows();
        EXPECT_EQ(p.column0(), k.shown);
    }
}

// --- Columns ------------------------------------------------------------------------------------------------

TEST(AdvGridColumns, RemovingAndInsertingColumnsLeavesSortColumnFlagsAndOrderOnTheirNumbers)
{
    struct Case {
        const char* what;
        std::function<void(TZurIrovodUdav&)> edit;
    };
    for (const Case& k : {Case{"RemoveCols", [](TZurIrovodUdav& g) { g.RemoveCols(1, 1); }},
                          Case{"InsertCols", [](TZurIrovodUdav& g) { g.InsertCols(1, 2); }}}) {
        SCOPED_TRACE(k.what);
        PlainGrid p(4, 7);
        p.g->MouseActions().SetDisjunctColSelect(true);
        // The sort column, the flag and the order list are all set before the edit. If they
        // followed their column, removing column 1 would turn 4 into 3 and inserting two columns
        // would turn it into 6; the checks want 4 in both cases.
        p.g->SortSettings().SetColumn(4);
        p.g->SetColSelect(4, true);
        p.g->SetColumnOrder();
        k.edit(*p.g);
        EXPECT_EQ(p.g->SortSettings().Column(), 4);
        EXPECT_TRUE(p.g->GetColSelect(4));
        EXPECT_FALSE(p.g->GetColSelect(3));
        // Six entries are what a removal leaves of seven columns. After the insertion there are
        // nine, and the first six are compared.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(p.g->ColumnAtPosition(i), i) << "order entry " << i;
    }
}

// --- Swapping rows and splitting walks -----------------------------------------------------------------------

TEST(AdvGridRows, SwapRowsExchangesCellsHeightsAndControlsButNotTheRowFlags)
{
    PlainGrid p(8);
    p.g->MouseActions().SetDisjunctRowSelect(true);
    // All marks go on row 2 and none on row 5, so after the swap each check can tell whether a
    // mark went with the content to row 5 or stayed on its index.
    p.g->SetRowModified(2, true);
    p.g->SetRowEnabled(2, false);
    p.g->SetRowSelect(2, true);
    p.g->SetRowHeights(2, 33);
    auto* label = new QLabel(QStringLiteral("c"), &p.parent);
    p.g->SetCellControls(3, 2, label);
    p.g->SwapRows(2, 5);
    EXPECT_EQ(p.g->Cells(0, 5), "2");
    EXPECT_EQ(p.g->RowHeights(5), 33);
    // The list holds a single entry, so item 0 is the label. Its row key changes from 2 to 5,
    // while the flags checked below stay on 2.
    EXPECT_EQ(p.g->ControlList().Items(0)->Y(), 5) << "the control goes with its row";
    EXPECT_TRUE(p.g->RowModified(2));
    EXPECT_FALSE(p.g->RowModified(5));
    EXPECT_FALSE(p.g->RowEnabled(2));
    EXPECT_TRUE(p.g->RowEnabled(5));
    EXPECT_TRUE(p.g->GetRowSelect(2));
    EXPECT_FALSE(p.g->GetRowSelect(5));
}

TEST(AdvGridMerging, SplitWalksStopBeforeTheLastDataRowAndColumn)
{
    PlainGrid p(10, 6);
    // With ten rows and one footer the data rows end at 8 and the footer is 9. With six columns
    // and one fixed on the right, the normal columns end at 4. These are the last positions the
    // two split walks leave out.
    p.g->SetFixedFooters(1);
    p.g->SetFixedRightCols(1);
    p.g->MergeCells(1, 2, 1, 3);  // rows 2..4
    p.g->MergeCells(1, 8, 1, 2);  // from the last data row into the footer
    p.g->SplitColumnCells(1);
    // Row 3 is inside the range of rows 2 to 4 and not its start, so this shows that the whole
    // range came apart.
    EXPECT_FALSE(p.g->IsMergedCell(1, 3));
    EXPECT_TRUE(p.g->IsMergedCell(1, 8)) << "a range starting on the last data row is not walked to";

    p.g->MergeCells(1, 5, 2, 1);  // columns 1..2
    p.g->MergeCells(4, 5, 2, 1);  // from the last normal column into the fixed right one
    p.g->SplitRowCells(5);
    EXPECT_FALSE(p.g->IsMergedCell(2, 5));
    EXPECT_TRUE(p.g->IsMergedCell(4, 5)) << "a range starting on the last normal column is not walked to";
}

// --- Hiding rows ---------------------------------------------------------------------------------------------

TEST(AdvGridHiddenRows, HideRowsExDoesNothingWhenTheRangeStartsOnAHiddenRow)
{
    PlainGrid p(10);
    p.g->HideRow(3);
    // The arguments are real row numbers. With row 3 hidden, displayed 4 and 5 would be real 5 and
    // 6, yet the later call with 4 and 5 hides real rows 4 and 5. The count of one shows that the
    // first call did not skip ahead to row 4.
    p.g->HideRowsEx(3, 5);
    EXPECT_EQ(p.g->NumHiddenRows(), 1);
    EXPECT_FALSE(p.g->IsHiddenRow(4));
    p.g->HideRowsEx(4, 5);
    EXPECT_TRUE(p.g->IsHiddenRow(4));
    EXPECT_TRUE(p.g->IsHiddenRow(5));
}

TEST(AdvGridHiddenRows, HideRowsPutsTheControlOfColumnOneOnTheFirstHiddenRowOutOfSight)
{
    PlainGrid p(10);
    auto* first = new QLabel(QStringLiteral("a"), &p.parent);
    auto* other = new QLabel(QStringLiteral("b"), &p.parent);
    p.g->SetCellControls(1, 3, first);
    p.g->SetCellControls(2, 4, other);
    // In Qt isHidden tells about the widget's own hidden state and not whether it is on screen, so
    // it is usable although the window is never shown. Without this check the test could pass on a
    // label hidden from the start.
    ASSERT_FALSE(first->isHidden());
    p.g->HideRows(3, 4);
    EXPECT_TRUE(first->isHidden());
    EXPECT_FALSE(other->isHidden()) << "the window is not shown: nothing repositions the other controls";
}

// --- Moving rows and columns --------------------------------------------------------------------------------

TEST(AdvGridMoves, MoveRowsLeavesTheHeightsBehindTheBlock)
{
    for (const bool enh : {false, true}) {
        SCOPED_TRACE(enh ? "EnhRowColMove" : "plain");
        PlainGrid p(8);
        p.g->SetEnhRowColMove(enh);
        for (int r = 0; r < 8; ++r) p.g->SetRowHeights(r, 20 + r);
        p.g->MoveRows(1, 5, 2);  // the block goes before old row 5: to rows 3 and 4
        EXPECT_EQ(p.column0(), "0 3 4 1 2 5 6 7");
        // Rows 1 and 2 keep 21 and 22 although they now hold old rows 3 and 4. The block's new
        // rows 3 and 4 get the default height, 23 to 25 slide down to rows 5 to 7, and 26 and 27
        // fall off the end. Both move modes must give this result.
        const std::vector<int> expected{20, 21, 22, p.g->DefaultRowHeight(), p.g->DefaultRowHeight(), 23, 24, 25};
        for (int r = 0; r < 8; ++r) EXPECT_EQ(p.g->RowHeights(r), expected[static_cast<std::size_t>(r)]) << r;
    }
}

TEST(AdvGridMoves, AColumnMoveReportsAfterTheOrderListMovedAndAsksNoCellSelection)
{
    PlainGrid p(4, 6);
    TZurIrovodUdav& g = *p.g;
    // The order list has to be filled first, since the handler reads the moved column's position
    // from it.
    g.SetColumnOrder();
    g.SetCol(1);
    // A start value of -1 matches no column, so the later comparison also fails if the handler
    // never ran.
    int seenAtTarget = -1;
    int asked = 0;
    g.OnColumnMoved = [&](TObject*, int, int To) { seenAtTarget = g.ColumnAtPosition(To); };
    // Installed after SetCol, so the count starts at zero with the move itself and the setup adds
    // nothing to it.
    g.OnSelectCell = [&](TObject*, int, int, bool&) { ++asked; };
    g.MoveColumn(1, 3);
    EXPECT_EQ(seenAtTarget, 1) << "the order list holds the moved column at its new place already";
    EXPECT_EQ(g.Col(), 3) << "the current column follows its column";
    EXPECT_EQ(asked, 0) << "following the column asks nothing";
    g.MoveColumn(4, 2);
    // This time another column moves: going from 4 to 2 it pushes the column at 3, which is the
    // current one, one place to the right.
    EXPECT_EQ(g.Col(), 4);
}

// --- Named steps ---------------------------------------------------------------------------------------------

namespace {

// Both overrides record the call and then run the inherited step, so the grid behaves as it would
// without them while the tests can see that the step was passed through.
class TStepGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    void ShowModifiedChanged() override
    {
        ++modifiedChanges;
        TZurIrovodUdav::ShowModifiedChanged();
    }
    void SetEditText(int ACol, int ARow, const QString& Value) override
    {
        // The indexes are stored exactly as they arrive, before the inherited setter handles them,
        // which lets a test tell displayed columns from real ones.
        edits.push_back({ACol, ARow});
        TZurIrovodUdav::SetEditText(ACol, ARow, Value);
    }
    int modifiedChanges = 0;
    std::vector<std::pair<int, int>> edits;
};

}  // namespace

TEST(AdvGridSteps, UpdateEditModeAsksTheCellSelectionStepForTheCurrentCell)
{
    PlainGrid p(6);
    p.g->SetCol(2);
    p.g->SetRow(3);
    std::vector<std::pair<int, int>> asked;
    // Set after the current cell is in place, so the list holds just what UpdateEditMode asks. The
    // handler leaves the permission flag as it finds it.
    p.g->OnSelectCell = [&](TObject*, int c, int r, bool&) { asked.push_back({c, r}); };
    p.g->UpdateEditMode();
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 3}}));
}

TEST(AdvGridSteps, AChangeOfTheModifiedMarksRunsTheNamedStep)
{
    TStepGrid g;
    g.ShowModified().SetColor(clRed);
    EXPECT_EQ(g.modifiedChanges, 1);
}

TEST(AdvGridSteps, TheCurrentEditTextGoesThroughTheSetterToTheBaseCell)
{
    TStepGrid g;
    g.SetColCount(6);
    g.SetRowCount(6);
    g.MergeCells(2, 1, 2, 2);  // columns 2..3, rows 1..2
    g.SetSelection(TGridRect{3, 2, 3, 2});
    g.SetCurrentEditText(QStringLiteral("x"));
    EXPECT_EQ(g.edits, (std::vector<std::pair<int, int>>{{2, 1}})) << "a covered cell writes its base cell";
    EXPECT_EQ(g.Cells(2, 1), "x");

    g.edits.clear();
    // Hiding column 0 moves real column 2 to displayed 1. The setter must then be called with
    // column 1, while AllCells finds the text under real column 2.
    g.HideColumn(0);
    g.SetSelection(TGridRect{2, 2, 2, 2});  // displayed 2 = real 3, covered
    g.SetCurrentEditText(QStringLiteral("y"));
    EXPECT_EQ(g.edits, (std::vector<std::pair<int, int>>{{1, 1}})) << "the base by its displayed column";
    EXPECT_EQ(g.AllCells(2, 1), "y");

    g.edits.clear();
    g.SetSelection(TGridRect{3, 4, 3, 4});
    g.SetCurrentEditText(QStringLiteral("z"));
    EXPECT_EQ(g.edits, (std::vector<std::pair<int, int>>{{3, 4}})) << "a plain cell is its own base";
}
