// Radio cells: radio-button columns (one checked per column) and radio groups (several items in one cell),
// with the permission a user click needs and the ownership of the group's items.
#include "controls/grid/AdvGrid.h"

#include "GraphicTestSupport.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <functional>
#include <memory>

namespace {

// Each test starts from a fresh grid of 6 columns and 8 rows with editing on, so a user click is
// permitted until a test withdraws that. Cells are addressed column first, then row.
class RadioGrid : public testing::Test {
protected:
    void SetUp() override
    {
        parent.resize(600, 400);
        g = new RecordingGrid(&parent);
        g->SetColCount(6);
        g->SetRowCount(8);
        // Added to the default options, not put in their place; without goEditing a user click on
        // a radio button is refused.
        g->SetOptions(g->Options() + Grids::TGridOptions{Grids::goEditing});
    }
    // The rows whose radio button in the column is checked.
    std::vector<int> checkedRows(int ACol)
    {
        std::vector<int> out;
        // The scan starts at row 0, so a check left behind in the fixed row shows up as well.
        for (int r = 0; r < g->RowCount(); ++r)
            if (g->IsRadioButtonChecked(ACol, r)) out.push_back(r);
        return out;
    }
    QWidget parent;
    RecordingGrid* g = nullptr;  // owned by parent
};

// --- Radio-button columns ----------------------------------------------------------------------------------

TEST_F(RadioGrid, AClickChecksTheButtonAndUnchecksTheRestOfItsColumn)
{
    g->AddRadioButtonColumn(2);
    g->AddRadioButton(2, 0, true);  // a fixed row takes part in a click too
    g->AddRadioButtonColumn(3);
    // A control value: the clicks in column 2 below must leave this check in row 5 where it is.
    g->SetRadioButtonState(3, 5, true);
    EXPECT_EQ(g->GetCellType(2, 1), ctRadioButton);
    EXPECT_EQ(checkedRows(2), (std::vector<int>{0}));

    EXPECT_TRUE(g->ClickRadioButton(2, 4, true));
    EXPECT_EQ(checkedRows(2), (std::vector<int>{4}));
    EXPECT_EQ(checkedRows(3), (std::vector<int>{5})) << "other columns are left alone";
    EXPECT_EQ(g->GetRadioButtonColumnIndex(2), 4);

    // Emptied first, so that only the second click on row 4 can fill it; a click that changes
    // nothing must not repaint either.
    g->repaints.clear();
    EXPECT_TRUE(g->ClickRadioButton(2, 4, true)) << "a checked button stays checked";
    EXPECT_EQ(checkedRows(2), (std::vector<int>{4}));
    EXPECT_TRUE(g->repaints.empty());

    EXPECT_FALSE(g->ClickRadioButton(1, 4, true)) << "no button";
    g->AddCheckBox(1, 4, false, false);
    EXPECT_FALSE(g->ClickRadioButton(1, 4, true)) << "a check box is no radio button";
    EXPECT_FALSE(g->IsChecked(1, 4));
}

TEST_F(RadioGrid, AUserClickNeedsAnEditableCellUnlessCheckBoxesAreAlwaysActive)
{
    g->AddRadioButtonColumn(2);
    g->SetReadOnly(2, 3, true);
    EXPECT_FALSE(g->ClickRadioButton(2, 3, true));
    // -1 means that no row is checked, so the refused click left nothing half done.
    EXPECT_EQ(g->GetRadioButtonColumnIndex(2), -1);
    EXPECT_TRUE(g->ClickRadioButton(2, 3, false)) << "the program needs no permission";
    EXPECT_EQ(g->GetRadioButtonColumnIndex(2), 3);
    g->SetOptions(g->Options() - Grids::TGridOptions{Grids::goEditing});
    EXPECT_FALSE(g->ClickRadioButton(2, 5, true));
    // Lifts the need for an editable cell: with goEditing gone the click on row 5 was refused, and
    // now the same click moves the check from row 3 to row 5.
    g->ControlLook().SetCheckAlwaysActive(true);
    EXPECT_TRUE(g->ClickRadioButton(2, 5, true));
    EXPECT_EQ(checkedRows(2), (std::vector<int>{5}));
}

TEST_F(RadioGrid, TheColumnIndexSelectsOneDataRowOrNone)
{
    g->AddRadioButtonColumn(2);
    struct Case {
        int index;
        int selected;
    };
    // The cases run in this order on one column, each starting from the selection before it. With
    // 8 rows and one fixed row the data rows are 1 to 7, so 0, 8, -1 and 100 select nothing, and
    // {0, -1} straight after {1, 1} shows that such an index also clears the old check.
    const Case cases[] = {{3, 3}, {7, 7}, {1, 1}, {0, -1}, {8, -1}, {-1, -1}, {4, 4}, {100, -1}};
    for (const Case& c : cases) {
        g->SetRadioButtonColumnIndex(2, c.index);
        EXPECT_EQ(g->GetRadioButtonColumnIndex(2), c.selected) << c.index;
        EXPECT_LE(checkedRows(2).size(), 1u) << c.index;
    }
    EXPECT_FALSE(g->SetRadioButtonState(1, 3, true)) << "no button";
    g->RemoveRadioButtonColumn(2);
    for (int r = 0; r < g->RowCount(); ++r) EXPECT_EQ(g->GetCellType(2, r), ctEmpty) << r;
}

TEST_F(RadioGrid, RadioButtonQueriesLookAtTheMergedBaseCell)
{
    g->AddRadioButton(2, 2, false);
    // The merge starts at column 2, row 2 and spans two columns and two rows, so (3,3) and (3,2)
    // lie inside it and are answered by the button stored at (2,2).
    g->MergeCells(2, 2, 2, 2);
    EXPECT_TRUE(g->HasRadioButton(3, 3));
    EXPECT_TRUE(g->SetRadioButtonState(3, 3, true));
    EXPECT_TRUE(g->IsRadioButtonChecked(2, 2));
    EXPECT_TRUE(g->IsRadioButtonChecked(3, 2));
    g->RemoveRadioButton(2, 2);
    EXPECT_FALSE(g->HasRadioButton(3, 3));
    EXPECT_FALSE(g->IsRadioButtonChecked(-1, 2));
}

// --- Radio groups ------------------------------------------------------------------------------------------

TEST_F(RadioGrid, AdvancingAGroupSelectsTheNextItemWrapsAndWritesItsText)
{
    // The group is made with index -1: it has no selection of its own, and the cell's text tells
    // which item is current.
    TStringList* items = g->CreateRadio(2, 3, 0, -1);
    ASSERT_NE(items, nullptr);
    EXPECT_TRUE(g->IsRadio(2, 3));
    EXPECT_EQ(g->GetRadioStrings(2, 3), items);
    EXPECT_EQ(g->GetCellGraphic(2, 3)->CellAngle(), 0) << "made empty, for the caller to fill";
    items->Add("low");
    items->Add("mid");
    items->Add("high");
    // With index -1 the current item is found by this text: "mid" is item 1, so the first advance
    // goes to item 2, "high".
    g->SetCells(2, 3, "mid");
    // A value no group here has, so that the -1 below must have been written by the call.
    int idx = 99;
    EXPECT_TRUE(g->GetRadioIdx(2, 3, idx));
    EXPECT_EQ(idx, -1);

    EXPECT_FALSE(g->AdvanceRadioSelection(2, 3, true)) << "always answers false";
    EXPECT_EQ(g->Cells(2, 3), "high");
    EXPECT_TRUE(g->GetRadioIdx(2, 3, idx));
    EXPECT_EQ(idx, 2);
    // The selection is kept in the graphic's CellVar too, and both places must agree after an
    // advance.
    EXPECT_EQ(g->GetCellGraphic(2, 3)->CellVar().toInt(), 2);
    g->AdvanceRadioSelection(2, 3, true);
    EXPECT_EQ(g->Cells(2, 3), "low") << "after the last: the first";
    g->AdvanceRadioSelection(2, 3, true);
    EXPECT_EQ(g->Cells(2, 3), "mid");

    // The index goes first; a text among no items starts at the first.
    g->SetRadioIdx(2, 3, -1);
    EXPECT_EQ(g->Cells(2, 3), "") << "-1 empties the text";
    g->AdvanceRadioSelection(2, 3, true);
    EXPECT_EQ(g->Cells(2, 3), "low");
    EXPECT_TRUE(g->SetRadioIdx(2, 3, 0));
    EXPECT_EQ(g->Cells(2, 3), "low") << "another index keeps the text";
    // Index 0 is now the group's own selection, so the step goes from 0 to 1.
    g->AdvanceRadioSelection(2, 3, true);
    EXPECT_EQ(g->Cells(2, 3), "mid");

    // An index below -1 marks a group that does not keep its selection.
    g->SetRadioIdx(2, 3, -5);
    g->AdvanceRadioSelection(2, 3, true);
    // The step started from the text "mid" (item 1), as -5 names no item, and the index is still
    // -5 afterwards.
    EXPECT_EQ(g->Cells(2, 3), "high");
    EXPECT_TRUE(g->GetRadioIdx(2, 3, idx));
    EXPECT_EQ(idx, -5);
}

TEST_F(RadioGrid, AGroupWithoutItemsOrPermissionIsLeftAlone)
{
    TStringList* items = g->CreateRadio(2, 3, 1, -1);
    g->SetCells(2, 3, "keep");
    g->AdvanceRadioSelection(2, 3, true);
    EXPECT_EQ(g->Cells(2, 3), "keep") << "no items, nothing to select";
    items->Add("a");
    items->Add("b");
    g->SetReadOnly(2, 3, true);
    g->AdvanceRadioSelection(2, 3, true);
    EXPECT_EQ(g->Cells(2, 3), "keep");
    // "keep" is not among the items, so the permitted step starts at the first one, "a".
    g->AdvanceRadioSelection(2, 3, false);
    EXPECT_EQ(g->Cells(2, 3), "a") << "the program needs no permission";
    g->ControlLook().SetRadioAlwaysActive(true);
    g->AdvanceRadioSelection(2, 3, true);
    EXPECT_EQ(g->Cells(2, 3), "b");
    g->ControlLook().SetRadioAlwaysActive(false);
    g->ControlLook().SetCheckAlwaysActive(true);
    g->AdvanceRadioSelection(2, 3, true);
    // A permitted step would have wrapped from "b" to "a", so the unchanged text proves the
    // refusal.
    EXPECT_EQ(g->Cells(2, 3), "b") << "groups follow RadioAlwaysActive, not CheckAlwaysActive";
}

TEST_F(RadioGrid, GroupOperationsAnswerFalseAndChangeNothingOnOtherCells)
{
    g->CreateCellGraphic(2, 3)->SetButton(40, 16, "Go", haLeft, vaTop);
    // A button graphic uses CellIndex for its size, the same field that holds a group's selection.
    // SetRadioIdx therefore has to look at the kind of graphic before it writes.
    const int packed = g->GetCellGraphic(2, 3)->CellIndex();
    g->SetCells(2, 3, "text");
    int idx = 7;
    EXPECT_FALSE(g->GetRadioIdx(2, 3, idx));
    EXPECT_EQ(idx, 7);
    EXPECT_FALSE(g->SetRadioIdx(2, 3, -1));
    EXPECT_EQ(g->GetCellGraphic(2, 3)->CellIndex(), packed) << "a button keeps its size";
    EXPECT_EQ(g->Cells(2, 3), "text");
    EXPECT_FALSE(g->AdvanceRadioSelection(2, 3, false));
    EXPECT_EQ(g->Cells(2, 3), "text");
    EXPECT_EQ(g->GetRadioStrings(2, 3), nullptr);
    EXPECT_FALSE(g->IsRadio(2, 3));
    g->RemoveRadio(2, 3);
    EXPECT_EQ(g->GetCellType(2, 3), ctButton);
    EXPECT_FALSE(g->GetRadioIdx(1, 99, idx));
    EXPECT_EQ(g->GetRadioStrings(-1, 1), nullptr);
}

TEST_F(RadioGrid, LentItemsStayTheCallersMadeItemsGoWithTheGroup)
{
    int lentFreed = 0;
    // The list lives on the stack and stays the test's own. A grid that deleted it would raise the
    // count and also destroy an object it did not allocate.
    CountingList lent(lentFreed);
    lent.Add("x");
    lent.Add("y");
    // The first 1 puts the items side by side, the second selects item 1, "y".
    g->AddRadio(2, 3, 1, 1, &lent);
    const TCellGraphic* group = g->GetCellGraphic(2, 3);
    EXPECT_EQ(group->CellType(), ctRadio);
    EXPECT_EQ(group->CellAngle(), 2) << "the item count";
    EXPECT_TRUE(group->CellBoolean()) << "side by side";
    EXPECT_EQ(group->CellIndex(), 1);
    EXPECT_FALSE(group->OwnsCellBitmap());
    g->RemoveRadio(2, 3);
    EXPECT_EQ(lentFreed, 0);
    EXPECT_EQ(lent.Get(1), "y");

    g->AddRadio(2, 4, 0, -1, &lent);
    g->AddCheckBox(2, 4, true, false);  // replaces the group
    EXPECT_EQ(lentFreed, 0);
    EXPECT_EQ(g->GetRadioStrings(2, 4), nullptr);

    TStringList* made = g->CreateRadio(2, 5, 0, 0);
    EXPECT_TRUE(g->GetCellGraphic(2, 5)->OwnsCellBitmap());
    EXPECT_TRUE(g->GetCellGraphic(2, 5)->CellCreated());
    made->Add("one");
    g->CreateRadio(2, 5, 0, 0);  // a new group frees the old one's items
    // Asked for again because made points to the list that was just freed; a count of 0 shows that
    // this is the new list, without "one".
    EXPECT_EQ(g->GetRadioStrings(2, 5)->Count(), 0);
    g->AddRadio(2, 6, 0, 0, nullptr);
    g->AdvanceRadioSelection(2, 6, false);
    EXPECT_EQ(g->Cells(2, 6), "") << "a group without a list selects nothing";
}

}  // namespace
