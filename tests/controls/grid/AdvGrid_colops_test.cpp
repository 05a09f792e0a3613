// Column edits of the grid control and the swaps: removing, inserting, adding, merging and swapping
// columns with their widths, hidden flags, properties, selection flags, cell controls, sort column and
// column order; removing the selected or unselected columns past hidden ones; swapping rows with what they
// carry.
#include "controls/grid/AdvGrid.h"

#include "GridTestSupport.h"
#include "RowOpsSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

using namespace rowops;

namespace {

// Real columns 0..6 of 4 rows, every cell its real "column,row", column c c * 10 + 10 pixels wide and its
// row 1 cell coloured c.
class ColGrid : public testing::Test {
protected:
    void SetUp() override
    {
        parent = std::make_unique<QWidget>();
        g = new TZurIrovodUdav(parent.get());
        g->SetColCount(7);
        g->SetRowCount(4);
        for (int c = 0; c < 7; ++c) {
            g->SetAllColWidths(c, c * 10 + 10);
            g->SetColors(c, 1, static_cast<TColor>(c));
            for (int r = 0; r < 4; ++r) g->SetAllCells(c, r, at(c, r));
        }
    }
    // Row 2's texts of every real column, with "h" after a hidden one.
    QString realRow()
    {
        QStringList out;
        for (int c = 0; c < g->AllColCount(); ++c)
            out << g->AllGridCells(c, 2) + (g->IsHiddenColumn(c) ? QStringLiteral("h") : QString());
        return out.join(' ');
    }
    std::unique_ptr<QWidget> parent;
    TZurIrovodUdav* g = nullptr;  // owned by parent
};

}  // namespace

// --- Removing and inserting -----------------------------------------------------------------------------------

TEST_F(ColGrid, RemovedColumnsTakeTheirWidthsPropertiesAndHiddenFlags)
{
    g->HideColumn(3);
    g->RemoveCols(2, 3);  // real 2, 3 (hidden) and 4
    EXPECT_EQ(realRow(), "0,2 1,2 5,2 6,2");
    EXPECT_EQ(g->NumHiddenColumns(), 0) << "the hidden column removed leaves the hidden count";
    EXPECT_EQ(g->ColCount(), 4) << "the two shown ones leave the column count";
    EXPECT_EQ(g->AllColWidths(2), 60);
    EXPECT_EQ(g->Colors(2, 1), 5u);
}

TEST_F(ColGrid, ARemovalReachingPastTheLastColumnRemovesOnlyTheColumnsThereAre)
{
    g->RemoveCols(5, 10);
    EXPECT_EQ(realRow(), "0,2 1,2 2,2 3,2 4,2");
    EXPECT_THROW(g->RemoveCols(9, 1), EAdvGridError);
    EXPECT_THROW(g->RemoveCols(-1, 2), EAdvGridError);
    g->RemoveCols(1, 0);
    EXPECT_EQ(realRow(), "0,2 1,2 2,2 3,2 4,2") << "a start outside is refused, an empty count removes nothing";
}

TEST_F(ColGrid, InsertedColumnsAreShownEmptyAndOfTheDefaultWidth)
{
    g->HideColumn(4);
    g->InsertCols(2, 2);
    EXPECT_EQ(realRow(), "0,2 1,2   2,2 3,2 4,2h 5,2 6,2");
    EXPECT_EQ(g->AllColWidths(2), g->DefaultColWidth());
    EXPECT_EQ(g->AllColWidths(6), 50) << "old real 4 moved with its width";
    EXPECT_EQ(g->Colors(4, 1), 2u);
    EXPECT_FALSE(g->HasCellProperties(2, 1));
    EXPECT_EQ(g->ColCount(), 8);
    g->AddColumn();
    EXPECT_EQ(g->ColCount(), 9);
    EXPECT_EQ(errorOf([&] { g->InsertCols(11, 1); }), "Invalid column accessed");
    EXPECT_EQ(errorOf([&] { g->InsertCols(-1, 1); }), "Invalid column accessed");
}

// Controls go with their columns; the column-select flags, the sort column and the column order keep their
// numbers through removals and insertions.
TEST_F(ColGrid, ControlsFollowTheirColumnsWhileFlagsSortColumnAndOrderKeepTheirNumbers)
{
    g->MouseActions().SetDisjunctColSelect(true);
    g->SetColSelect(5, true);
    auto* label = new QLabel(parent.get());
    g->SetCellControls(6, 2, label);
    QPointer<QLabel> gone = new QLabel(parent.get());
    g->SetCellControls(2, 1, gone);
    g->SortSettings().SetColumn(4);
    g->SetColumnOrder();

    g->RemoveCols(1, 2);
    for (int c = 0; c < g->ColCount(); ++c) EXPECT_EQ(g->GetColSelect(c), c == 5) << "the flag keeps its number " << c;
    ASSERT_EQ(g->ControlList().Count(), 1);
    EXPECT_EQ(g->ControlList().Items(0)->X(), 4);
    EXPECT_EQ(g->CellControlCount(), 1);
    ASSERT_TRUE(gone);
    EXPECT_TRUE(gone->isHidden()) << "the removed column's control is hidden, not freed";
    EXPECT_EQ(g->SortSettings().Column(), 4);
    EXPECT_EQ(g->ColumnPosition(4), 4);

    g->InsertCols(0, 1);
    for (int c = 0; c < g->ColCount(); ++c) EXPECT_EQ(g->GetColSelect(c), c == 5) << c;
    EXPECT_EQ(g->ControlList().Items(0)->X(), 5);
    EXPECT_EQ(g->SortSettings().Column(), 4);
    EXPECT_EQ(g->ColumnPosition(4), 4);
}

TEST_F(ColGrid, SelectedColumnsGoByTheirRealIndexAndHiddenOnesBetweenStay)
{
    struct Case {
        const char* what;
        bool disjunct;
        bool unselected;
        const char* left;
    };
    // Real 3 hidden: displayed 1..5 are real 1, 2, 4, 5, 6; displayed 2 and 3 (real 2 and 4) are selected.
    const std::vector<Case> cases{
        {"disjunct, selected", true, false, "0,2 1,2 3,2h 5,2 6,2"},
        {"disjunct, unselected", true, true, "0,2 2,2 3,2h 4,2"},
        {"rectangle, selected", false, false, "0,2 1,2 3,2h 5,2 6,2"},
        {"rectangle, unselected", false, true, "0,2 2,2 3,2h 4,2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        g->HideColumn(3);
        g->MouseActions().SetDisjunctColSelect(k.disjunct);
        if (k.disjunct) {
            g->SetColSelect(2, true);
            g->SetColSelect(3, true);
        } else {
            g->SetSelection(TGridRect{2, 1, 3, 2});
        }
        k.unselected ? g->RemoveUnSelectedCols() : g->RemoveSelectedCols();
        EXPECT_EQ(realRow(), k.left);
        for (int c = 0; c < g->ColCount(); ++c) EXPECT_FALSE(g->GetColSelect(c)) << c;
    }
}

TEST_F(ColGrid, MergedColumnsJoinTheirTextsTrimmedAndTheSecondGoes)
{
    g->SetCells(1, 2, QStringLiteral(" left\t"));
    g->SetCells(4, 2, QStringLiteral(""));
    g->SetCells(1, 3, QStringLiteral(""));
    g->SetCells(4, 3, QStringLiteral(" x\r\n"));
    g->MergeCols(1, 4, QStringLiteral(" "));
    EXPECT_EQ(g->Cells(1, 2), "left");
    EXPECT_EQ(g->Cells(1, 3), "x");
    EXPECT_EQ(g->Cells(1, 0), "1,0") << "the fixed row is left alone";
    EXPECT_EQ(g->AllColCount(), 6);
    EXPECT_EQ(g->Cells(4, 2), "5,2");
}

// --- Swapping ------------------------------------------------------------------------------------------------

TEST_F(ColGrid, SwappedColumnsTradeCellsPropertiesWidthsSortColumnAndControls)
{
    g->SortSettings().SetColumn(3);
    auto* label = new QLabel(parent.get());
    g->SetCellControls(3, 2, label);
    g->HideRow(2);  // hidden rows swap too
    g->SwapColumns(1, 3);
    EXPECT_EQ(g->SortSettings().Column(), 1);
    EXPECT_EQ(g->AllGridCells(1, 2), "3,2");
    EXPECT_EQ(g->AllGridCells(3, 2), "1,2");
    EXPECT_EQ(g->Colors(1, 1), 3u);
    EXPECT_EQ(g->AllColWidths(1), 40);
    EXPECT_EQ(g->AllColWidths(3), 20);
    ASSERT_EQ(g->ControlList().Count(), 1);
    EXPECT_EQ(g->ControlList().Items(0)->X(), 1);
    EXPECT_EQ(errorOf([&] { g->SwapColumns(0, 7); }), "Invalid column accessed");
}

TEST_F(RowOpsGrid, SwappedRowsTradeCellsHeightsAndControlsWhileFlagsStay)
{
    // Displayed rows 2 and 7 are real rows 2 and 8, with hidden real row 5 between them.
    g->SwapRows(2, 7);
    std::swap(m.rows[2], m.rows[8]);
    // The flags kept by row index stay where they were.
    std::swap(m.rows[2].modified, m.rows[8].modified);
    std::swap(m.rows[2].enabled, m.rows[8].enabled);
    std::swap(m.rows[2].selected, m.rows[8].selected);
    for (int& id : m.selectionOrder) id = id == m.rows[2].id ? m.rows[8].id : id == m.rows[8].id ? m.rows[2].id : id;
    expectMatches(*g, m, "after SwapRows");
    EXPECT_EQ(errorOf([&] { g->SwapRows(0, g->RowCount()); }), "Invalid row accessed");
}
