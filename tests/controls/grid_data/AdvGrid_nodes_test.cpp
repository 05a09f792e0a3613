// Row nodes through real grids: levels and spans, contracting and expanding nested nodes with the rows coming
// back in place, ContractAll as a filter level, the parent search on displayed rows over hidden ones, child
// and normal row insertion and removal, the node button under the mouse, the node keys, the group sort
// keeping each node's rows under it, and the painted tree.
#include "controls/grid/AdvGrid.h"

#include "common/GridPoints.h"
#include "common/TestSupport.h"
#include "controls/grid_edit/CellGraphic.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A grid of 4 columns, one fixed row and rows named by their first real index in column 1 ("r1", "r2", ...).
class NodeGrid : public testing::Test {
public:
    void SetUp() override { make(12); }
    void make(int rows)
    {
        delete g;
        g = new TZurIrovodUdav(&win);
        g->setGeometry(0, 0, 400, 300);
        g->SetColCount(4);
        g->SetRowCount(rows);
        g->SetFixedRows(1);
        for (int r = 1; r < rows; ++r) g->SetCells(1, r, name(r));
    }
    static QString name(int r) { return QStringLiteral("r%1").arg(r); }
    // Column 1 of the displayed data rows.
    QStringList shown() const
    {
        QStringList out;
        for (int r = 1; r < g->RowCount(); ++r) out << g->Cells(1, r);
        return out;
    }
    static QStringList names(std::initializer_list<int> rows)
    {
        QStringList out;
        for (int r : rows) out << name(r);
        return out;
    }
    // The node level of a displayed row.
    int level(int ARow) const { return g->RowNodeLevel(ARow); }
    std::vector<int> levels() const
    {
        std::vector<int> out;
        for (int r = 1; r < g->RowCount(); ++r) out.push_back(level(r));
        return out;
    }
    int groupCount(int ARow) const { return g->GetNodeSpan(ARow) - g->GetSubNodeCount(ARow) - 1; }

    QWidget win;
    TZurIrovodUdav* g = nullptr;  // owned by win
};

// --- Making nodes ---------------------------------------------------------------------------------------------

TEST_F(NodeGrid, AddNodeMakesAnExpandedHeadAndRaisesTheLevelsOfItsSpan)
{
    g->SetCol(0);
    g->AddNode(1, 3);
    EXPECT_TRUE(g->IsNode(1));
    EXPECT_TRUE(g->HasNodeRows());
    EXPECT_EQ(g->NodeCount(), 1);
    EXPECT_FALSE(g->NodeState(1));
    EXPECT_EQ(g->GetNodeSpan(1), 3);
    EXPECT_EQ(g->GetSubNodeCount(1), 0);
    EXPECT_EQ(g->GetNodeLevel(1), 1);
    EXPECT_EQ(levels(), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(g->Col(), 1) << "the cursor leaves the node column";
    const TCellGraphic* n = g->GetCellGraphic(0, 1);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->CellHAlign(), haBeforeText);
    EXPECT_EQ(n->CellVAlign(), vaCenter);
    EXPECT_EQ(n->CellVar().toInt(), -1);
    EXPECT_EQ(g->GetRowIndent(2), g->CellNode().NodeIndent());
    EXPECT_EQ(g->GetRowIndent(5), 0);

    // Nested: every node holding a row adds one.
    g->AddNode(5, 5);
    g->AddNode(6, 2);
    EXPECT_EQ(levels(), (std::vector<int>{1, 1, 1, 0, 1, 2, 2, 1, 1, 0, 0}));
    EXPECT_EQ(g->NodeCount(), 3);
}

// A node's level for the rows it covers travels with those rows (sorts, inserts, hides by a filter), costs
// them no cell properties, and adds to a NodeLevel the row's own properties hold.
TEST_F(NodeGrid, LevelsTravelWithTheirRowsBesideFilterLevelsAndMakeNoCellProperties)
{
    g->AddNode(2, 3);
    for (int r = 3; r <= 4; ++r) EXPECT_EQ(g->GridObjects(0, r), nullptr) << "covered row " << r;
    // A row inserted above moves the block down with its levels.
    g->InsertRows(1, 1, true);
    EXPECT_EQ(levels(), (std::vector<int>{0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    // A filter level hides a covered row (r3) and an uncovered one (r5); both come back with their levels.
    TIntList hide(0, 0);
    hide.Add(4);
    hide.Add(6);
    g->HideRowList(hide);
    EXPECT_EQ(levels(), (std::vector<int>{0, 0, 1, 1, 0, 0, 0, 0, 0, 0}));
    g->UnHideRowList();
    EXPECT_EQ(levels(), (std::vector<int>{0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    // A NodeLevel held in the row's own properties adds to it.
    g->GetCellProperties(0, 4)->SetNodeLevel(2);
    EXPECT_EQ(g->RowNodeLevel(4), 3);
    EXPECT_EQ(g->GetRowIndent(4), 3 * g->CellNode().NodeIndent());
    g->GetCellProperties(0, 4)->SetNodeLevel(0);
    // A sort of the whole grid takes each row's level with it.
    g->SortSettings().SetColumn(1);
    g->SortSettings().SetDirection(sdDescending);
    g->QSort();
    std::vector<int> byName(12, -1);
    for (int r = 1; r < g->RowCount(); ++r) byName[static_cast<std::size_t>(g->Cells(1, r).mid(1).toInt())] = g->RowNodeLevel(r);
    EXPECT_EQ(byName[2], 1);
    EXPECT_EQ(byName[3], 1);
    EXPECT_EQ(byName[4], 1);
    EXPECT_EQ(byName[5], 0);
    EXPECT_EQ(byName[1], 0);
}

TEST_F(NodeGrid, RowsThatAreNoNodeAnswerNeutrallyAndAreLeftAlone)
{
    g->AddNode(1, 3);
    for (int r : {-1, 2, 5, 11, 12, 500}) {
        EXPECT_FALSE(g->IsNode(r)) << r;
        EXPECT_FALSE(g->IsSummary(r)) << r;
        EXPECT_FALSE(g->GetNodeState(r)) << r;
        EXPECT_EQ(g->GetNodeLevel(r), -1) << r;
        EXPECT_EQ(g->GetNodeSpan(r), -1) << r;
        EXPECT_EQ(g->GetSubNodeCount(r), 0) << r;
        g->SetNodeState(r, true);
        g->SetNodeSpan(r, 4);
        g->UpdateNodeSpan(r, 1);
        g->UpdateSubNodeCount(r, 1);
        EXPECT_EQ(g->RowCount(), 12) << r;
        if (r >= 0 && r < g->RowCount()) EXPECT_EQ(g->GetCellGraphic(0, r), nullptr) << r;
    }
    g->ExpandNode(5);
    g->ContractNode(5);
    g->RemoveNode(5);
    EXPECT_EQ(g->RowCount(), 12);
    EXPECT_EQ(g->NodeCount(), 1);
}

TEST_F(NodeGrid, SpanAndSubNodeCountAreSetAndMovedOnNodesOnly)
{
    g->AddNode(2, 3);
    g->SetNodeSpan(2, 5);
    g->UpdateNodeSpan(2, -1);
    g->UpdateSubNodeCount(2, 2);
    EXPECT_EQ(g->GetNodeSpan(2), 4);
    EXPECT_EQ(g->GetSubNodeCount(2), 2);
    g->MarkSummaryRow(6);
    EXPECT_TRUE(g->IsSummary(6));
    EXPECT_FALSE(g->IsNode(6));
}

TEST_F(NodeGrid, AddingANodeAgainOnItsRowReplacesIt)
{
    g->AddNode(1, 3);
    g->AddNode(1, 2);
    EXPECT_EQ(g->NodeCount(), 1);
    EXPECT_EQ(g->GetNodeSpan(1), 2);
    EXPECT_EQ(g->GetNodeLevel(1), 1);
    EXPECT_EQ(levels(), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Removed once, it leaves a plain grid behind.
    g->RemoveNode(1);
    EXPECT_FALSE(g->HasNodeRows());
    EXPECT_EQ(levels(), std::vector<int>(11, 0));
}

TEST_F(NodeGrid, ANodeWithoutSpanCountsItsOwnRow)
{
    for (int span : {0, -2}) {
        make(12);
        g->AddNode(2, span);
        EXPECT_EQ(g->GetNodeLevel(2), 1) << span;
        EXPECT_EQ(levels(), (std::vector<int>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << span;
        g->RemoveNode(2);
        EXPECT_EQ(levels(), std::vector<int>(11, 0)) << span;
    }
}

// --- Contracting and expanding -------------------------------------------------------------------------------

TEST_F(NodeGrid, ContractingHidesTheSpanAndExpandingShowsItAgainInPlace)
{
    g->AddNode(1, 3);
    g->SetNodeState(1, true);
    EXPECT_TRUE(g->NodeState(1));
    EXPECT_EQ(shown(), names({1, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(g->RealRowIndex(2), 4);
    g->SetNodeState(1, false);
    EXPECT_FALSE(g->NodeState(1));
    EXPECT_EQ(shown(), names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(g->NumHiddenRows(), 0);
}

TEST_F(NodeGrid, ContractingLeavesTheCursorAtItsDisplayedRow)
{
    g->AddNode(3, 3);
    struct Case {
        int cursor;
        QString shownThere;
    };
    for (const Case& c : std::vector<Case>{{4, name(6)}, {5, name(7)}, {3, name(3)}, {2, name(2)}}) {
        g->SetRow(c.cursor);
        g->ContractNode(3);
        EXPECT_EQ(g->Row(), c.cursor);
        EXPECT_EQ(g->Cells(1, g->Row()), c.shownThere) << c.cursor;
        g->ExpandNode(3);
    }
    // A node at the end: the cursor stays inside the grid.
    g->AddNode(9, 3);
    g->SetRow(11);
    g->ContractNode(9);
    EXPECT_LT(g->Row(), g->RowCount());
    EXPECT_GE(g->Row(), g->FixedRows());
}

TEST_F(NodeGrid, AContractedInnerNodeComesBackExpandedWithItsOuterNode)
{
    g->AddNode(1, 6);  // rows 1..6
    g->AddNode(3, 3);  // rows 3..5
    g->ContractNode(3);
    EXPECT_EQ(shown(), names({1, 2, 3, 6, 7, 8, 9, 10, 11}));
    g->ContractNode(1);
    EXPECT_EQ(shown(), names({1, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(g->NodeState(1));
    g->ExpandNode(1);
    EXPECT_EQ(shown(), names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_FALSE(g->NodeState(3)) << "the inner node shows expanded";
    EXPECT_EQ(levels(), (std::vector<int>{1, 1, 2, 2, 2, 1, 0, 0, 0, 0, 0}));
}

TEST_F(NodeGrid, AnInnerNodeContractedWhileHiddenKeepsItsRowsHiddenWhenItsOuterNodeOpens)
{
    g->AddNode(1, 6);
    g->AddNode(3, 3);
    g->ContractNode(1);
    g->ContractNode(3);  // a real row inside the hidden block
    EXPECT_EQ(shown(), names({1, 7, 8, 9, 10, 11}));
    g->ExpandNode(1);
    EXPECT_EQ(shown(), names({1, 2, 3, 6, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(g->NodeState(3));
}

TEST_F(NodeGrid, ANodeWithoutSpanCoversTheRowsUpToTheNextNodeRow)
{
    g->AddNode(1, 0);
    g->AddNode(5, 0);
    g->ContractNode(1);
    EXPECT_EQ(shown(), names({1, 5, 6, 7, 8, 9, 10, 11}));
    g->ContractNode(5);
    EXPECT_EQ(shown(), names({1, 5}));
    g->ExpandNode(1);
    EXPECT_EQ(shown(), names({1, 2, 3, 4, 5}));
    EXPECT_EQ(levels()[0], 1) << "the head row counts its own node";
}

TEST_F(NodeGrid, ANodeWithoutSpanStopsAtTheFooterRows)
{
    g->SetFixedFooters(1);
    g->AddNode(8, 0);
    g->ContractNode(8);
    EXPECT_EQ(shown(), names({1, 2, 3, 4, 5, 6, 7, 8, 11}));
    g->ContractAll();
    EXPECT_EQ(shown(), names({1, 2, 3, 4, 5, 6, 7, 8, 11}));
}

TEST_F(NodeGrid, ContractAllHidesTheTopNodesAsOneFilterLevelAndTerminatesOnSpansOfZero)
{
    g->AddNode(1, 6);
    g->AddNode(3, 2);
    g->AddNode(8, 0);
    g->ContractNode(3);
    g->ContractAll();
    EXPECT_EQ(shown(), names({1, 7, 8}));
    EXPECT_TRUE(g->NodeState(1));
    // One filter level: popping it shows every row, and the nested node was left expanded.
    g->UnHideRowList();
    EXPECT_EQ(shown(), names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_FALSE(g->NodeState(3));
}

TEST_F(NodeGrid, ExpandAllOpensEveryNodeNestedOnesIncluded)
{
    g->AddNode(1, 6);
    g->AddNode(3, 3);
    g->AddNode(8, 3);
    g->ContractNode(3);
    g->ContractNode(8);
    g->ContractNode(1);
    g->ExpandAll();
    EXPECT_EQ(shown(), names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    for (int r : {1, 3, 8}) EXPECT_FALSE(g->NodeState(r)) << r;
    g->ContractAll();
    g->ExpandAll();
    EXPECT_EQ(shown(), names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(NodeGrid, WithExpandOneOpeningANodeClosesTheOthersButNotTheNodesHoldingIt)
{
    g->AddNode(1, 3);
    g->AddNode(4, 6);  // rows 4..9
    g->AddNode(6, 2);  // rows 6..7, inside 4
    g->ContractNode(6);
    g->CellNode().SetExpandOne(true);
    g->ExpandNode(6);
    EXPECT_TRUE(g->NodeState(1));
    EXPECT_FALSE(g->NodeState(2)) << "real row 4, now displayed second, holds the node and stays open";
    EXPECT_EQ(shown(), names({1, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(NodeGrid, WithExpandOneExpandingAnOpenNodeClosesTheOthers)
{
    g->AddNode(1, 3);   // rows 1..3
    g->AddNode(4, 6);   // rows 4..9
    g->AddNode(6, 2);   // rows 6..7, inside 4
    g->AddNode(10, 2);  // rows 10..11
    g->CellNode().SetExpandOne(true);
    g->ExpandNode(4);
    EXPECT_EQ(shown(), names({1, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(g->NodeState(1));
    EXPECT_FALSE(g->NodeState(2)) << "real row 4 stays open";
    EXPECT_FALSE(g->NodeState(4)) << "real row 6 inside it shows open";
    EXPECT_TRUE(g->NodeState(8)) << "real row 10";
}

TEST_F(NodeGrid, WithExpandOneAChildRowClosesTheNodesOutsideItsNode)
{
    g->AddNode(1, 3);  // rows 1..3
    g->AddNode(7, 3);  // rows 7..9
    g->CellNode().SetExpandOne(true);
    g->InsertChildRow(2, 0);
    EXPECT_EQ(g->GetNodeSpan(1), 4);
    EXPECT_FALSE(g->NodeState(1));
    EXPECT_TRUE(g->NodeState(8)) << "the other node, one row lower";
    EXPECT_EQ(shown(), QStringList({name(1), QString(), name(2), name(3), name(4), name(5), name(6), name(7),
                                    name(10), name(11)}));
}

TEST_F(NodeGrid, WithExpandOneGroupingLeavesOnlyTheFirstGroupOpen)
{
    const QStringList values = {"a", "a", "b", "b", "c", "a", "c", "b", "a", "c", "b"};
    for (int r = 1; r < g->RowCount(); ++r) g->SetCells(2, r, values[r - 1]);
    g->CellNode().SetExpandOne(true);
    g->Group(2);
    std::vector<bool> states;
    QStringList heads;
    for (int r = 1; r < g->RowCount(); ++r)
        if (g->IsNode(r)) {
            states.push_back(g->NodeState(r));
            heads << g->Cells(1, r);
        }
    EXPECT_EQ(heads, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(states, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(g->RowCount(), 1 + 1 + 4 + 2);
}

TEST_F(NodeGrid, RowsAFilterHidKeepHiddenWhenTheirNodeOpens)
{
    g->AddNode(1, 6);  // rows 1..6
    TFilterData* f = g->Filter().Add();
    f->SetColumn(1);
    f->SetCondition(QStringLiteral("!r3"));
    g->SetFilterActive(true);
    EXPECT_EQ(shown(), names({1, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
    g->ContractNode(1);
    EXPECT_EQ(shown(), names({1, 7, 8, 9, 10, 11}));
    g->ExpandNode(1);
    EXPECT_EQ(shown(), names({1, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
    g->SetFilterActive(false);
    EXPECT_EQ(shown(), names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(NodeGrid, TheFooterFollowsEachNodeAndIsRecalculatedOnceForAllOfThem)
{
    g->FloatingFooter().SetVisible(true);
    g->FloatingFooter().SetFooterStyle(fsFixedLastRow);
    g->FloatingFooter().SetCalculateHiddenRows(false);
    const auto footer = [&] { return g->RowCount() - 1; };
    g->GetCellProperties(2, footer())->SetCalcType(acCOUNT);
    g->GetCellProperties(3, footer())->SetCalcType(acCUSTOM);
    int calcs = 0;
    g->OnCalcFooter = [&](TObject*, int, int, QString& Value) {
        ++calcs;
        Value = QStringLiteral("custom");
    };
    g->AddNode(1, 3);
    g->AddNode(4, 3);
    g->AddNode(7, 3);
    g->ContractNode(1);
    EXPECT_EQ(g->Cells(2, footer()), QStringLiteral("8")) << "the data rows shown";
    g->ContractNode(4);
    g->ContractNode(7);
    EXPECT_EQ(g->Cells(2, footer()), QStringLiteral("4"));
    calcs = 0;
    g->ExpandAll();
    EXPECT_EQ(g->Cells(2, footer()), QStringLiteral("10"));
    EXPECT_EQ(calcs, 1) << "once for all the nodes";
    calcs = 0;
    g->ContractAll();
    EXPECT_EQ(g->Cells(2, footer()), QStringLiteral("4"));
    EXPECT_EQ(calcs, 2) << "once by the ExpandAll it starts with, once at its end";
}

// --- Removing nodes ------------------------------------------------------------------------------------------

TEST_F(NodeGrid, RemoveNodeExpandsItAndLowersTheLevelsOfItsSpan)
{
    g->AddNode(1, 6);
    g->AddNode(3, 3);
    g->ContractNode(3);
    g->RemoveNode(3);
    EXPECT_FALSE(g->IsNode(3));
    EXPECT_EQ(g->NodeCount(), 1);
    EXPECT_EQ(shown(), names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(levels(), (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
    g->RemoveNode(3);
    EXPECT_EQ(g->NodeCount(), 1) << "a removed node is removed once";
}

TEST_F(NodeGrid, RemoveAllNodesLeavesAPlainGrid)
{
    g->AddNode(1, 6);
    g->AddNode(3, 3);
    g->AddNode(8, 0);
    g->ContractAll();
    g->RemoveAllNodes();
    EXPECT_EQ(g->NodeCount(), 0);
    EXPECT_FALSE(g->HasNodeRows());
    EXPECT_EQ(shown(), names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(levels(), std::vector<int>(11, 0));
    for (int r = 1; r < g->RowCount(); ++r) EXPECT_FALSE(g->IsNode(r)) << r;
}

TEST_F(NodeGrid, ANodeRowRemovedWithItsRowIsNoLongerCounted)
{
    g->AddNode(2, 2);
    g->AddNode(5, 2);
    g->RemoveRows(2, 1);
    EXPECT_EQ(g->NodeCount(), 1);
    g->RemoveRows(4, 1);  // the second node, moved up
    EXPECT_EQ(g->NodeCount(), 0);
    EXPECT_FALSE(g->HasNodeRows());
    EXPECT_EQ(g->GetParentRow(3), -1);
}

// --- The parent search -----------------------------------------------------------------------------------------

TEST_F(NodeGrid, GetParentRowFindsTheNodeHoldingADisplayedRowOverHiddenRows)
{
    EXPECT_EQ(g->GetParentRow(3), -1) << "a grid without nodes";
    g->AddNode(1, 3);  // rows 1..3
    g->AddNode(4, 6);  // rows 4..9
    g->AddNode(6, 2);  // rows 6..7
    struct Case {
        int row, parent;
    };
    // Fully expanded.
    for (const Case& c : std::vector<Case>{{2, 1}, {3, 1}, {1, 1}, {5, 4}, {6, 4}, {7, 6}, {8, 4}, {9, 4}, {10, -1}, {0, -1}})
        EXPECT_EQ(g->GetParentRow(c.row), c.parent) << c.row;
    // Node 1 contracted: every displayed index below moves up by two.
    g->ContractNode(1);
    for (const Case& c : std::vector<Case>{{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 4}, {6, 2}, {7, 2}, {8, -1}})
        EXPECT_EQ(g->GetParentRow(c.row), c.parent) << "contracted, row " << c.row;
    // A filter-like hidden row inside node 4 still counts to its span.
    g->HideRow(g->RealRowIndex(3));  // real row 5
    EXPECT_EQ(g->Cells(1, 6), name(9));
    EXPECT_EQ(g->GetParentRow(6), 2);
    EXPECT_EQ(g->GetParentRow(7), -1);
}

TEST_F(NodeGrid, SpanTypesTellWhereTheTreeLineEnds)
{
    g->SetFixedFooters(1);
    g->AddNode(1, 6);
    g->AddNode(3, 3);
    struct Case {
        int row, type;
    };
    for (const Case& c : std::vector<Case>{{1, 0}, {2, 2}, {3, 0}, {4, 2}, {5, 1}, {6, 1}, {7, 1}, {10, 1}, {11, 1}})
        EXPECT_EQ(g->GetNodeSpanType(c.row), c.type) << c.row;
    g->GetCellProperties(0, 8);  // a row with properties of level 0 after one of level 0
    EXPECT_EQ(g->GetNodeSpanType(7), 2);
}

// --- Rows inside nodes ------------------------------------------------------------------------------------------

TEST_F(NodeGrid, AChildRowInALevelTwoNodeGrowsBothNodesAndKeepsTheirGroupCounts)
{
    g->AddNode(1, 6);
    g->AddNode(3, 3);
    const int outer = groupCount(1);
    const int inner = groupCount(3);
    g->InsertChildRow(4, 0);  // a child row of the inner node
    EXPECT_EQ(g->GetNodeSpan(3), 4);
    EXPECT_EQ(g->GetNodeSpan(1), 7);
    EXPECT_EQ(groupCount(1), outer);
    EXPECT_EQ(groupCount(3), inner);
    EXPECT_EQ(level(4), 2) << "the new row";
    EXPECT_EQ(g->Cells(1, 4), QString());
    EXPECT_EQ(g->Cells(1, 5), name(4));
    EXPECT_EQ(g->RowCount(), 13);
    // The grown spans hold the moved rows: contracting hides them all.
    g->ContractNode(1);
    EXPECT_EQ(shown(), names({1, 7, 8, 9, 10, 11}));
}

TEST_F(NodeGrid, AChildRowUnderANodeWithoutSpanLeavesItReachingToTheNextNode)
{
    g->AddNode(1, 0);
    g->AddNode(5, 0);
    g->InsertChildRow(3, 0);
    EXPECT_EQ(g->GetNodeSpan(1), 0);
    EXPECT_TRUE(g->IsNode(6)) << "the next node moved down by the new row";
    g->ContractNode(1);
    EXPECT_EQ(shown(), names({1, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(NodeGrid, AChildRowAtTheNodeRowTakesTheNodesTextsDown)
{
    g->AddNode(2, 3);
    g->SetCells(2, 2, QStringLiteral("head"));
    g->InsertChildRow(2, 0);
    EXPECT_TRUE(g->IsNode(2));
    EXPECT_EQ(g->Cells(1, 2), QString());
    EXPECT_EQ(g->Cells(2, 2), QString());
    EXPECT_EQ(g->Cells(1, 3), name(2));
    EXPECT_EQ(g->Cells(2, 3), QStringLiteral("head"));
    EXPECT_EQ(g->GetNodeSpan(2), 4);
    EXPECT_EQ(level(3), 1);
}

TEST_F(NodeGrid, ANormalRowAboveAContractedNodeKeepsItsHiddenRowsWithIt)
{
    g->AddNode(5, 3);
    g->ContractNode(5);
    g->InsertNormalRow(2);
    EXPECT_EQ(g->Cells(1, 2), QString());
    EXPECT_EQ(g->RealRowIndex(6), 6) << "the node moved one real row down";
    EXPECT_TRUE(g->IsNode(6));
    g->ExpandNode(6);
    EXPECT_EQ(shown(), QStringList({name(1), QString(), name(2), name(3), name(4), name(5), name(6), name(7), name(8),
                                    name(9), name(10), name(11)}));
}

TEST_F(NodeGrid, RemovingAChildRowShrinksItsNodesAndTheMaximumRowCount)
{
    g->AddNode(1, 6);
    g->AddNode(3, 3);
    const int maxRows = g->MaxRowCount();
    const int outer = groupCount(1);
    const int inner = groupCount(3);
    g->RemoveChildRow(4);
    EXPECT_EQ(g->GetNodeSpan(3), 2);
    EXPECT_EQ(g->GetNodeSpan(1), 5);
    EXPECT_EQ(groupCount(1), outer) << "the group counts stay as they are, as with an inserted child";
    EXPECT_EQ(groupCount(3), inner);
    EXPECT_EQ(g->MaxRowCount(), maxRows - 1);
    EXPECT_EQ(shown(), names({1, 2, 3, 5, 6, 7, 8, 9, 10, 11}));
    g->ContractNode(1);
    EXPECT_EQ(shown(), names({1, 7, 8, 9, 10, 11}));

    g->RemoveNormalRow(3);  // displayed row 3 is r8
    EXPECT_EQ(shown(), names({1, 7, 9, 10, 11}));
    EXPECT_EQ(g->MaxRowCount(), maxRows - 2);
}

TEST_F(NodeGrid, RemovingAHiddenChildRowRemovesNoRow)
{
    g->AddNode(1, 6);
    g->ContractNode(1);
    g->RemoveChildRow(3);  // hidden in the node
    EXPECT_EQ(g->GetNodeSpan(1), 6);
    EXPECT_TRUE(g->NodeState(1));
    EXPECT_EQ(shown(), names({1, 7, 8, 9, 10, 11}));
    g->ExpandNode(1);
    EXPECT_EQ(shown(), names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

// --- Mouse, keys and the group sort -------------------------------------------------------------------------------

class ShownNodeGrid : public NodeGrid {
public:
    void SetUp() override
    {
        win.resize(420, 320);
        NodeGrid::SetUp();
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        g->SetFocus();
        QCoreApplication::processEvents();
    }
    // The middle of the node glyph of a displayed node row.
    QPoint glyph(int ARow) const
    {
        const TRect R = g->CellRect(0, ARow);
        const int I = g->CellNode().NodeIndent();
        return QPoint(R.Left + g->GetNodeLevel(ARow) * I - I / 2 + 4, (R.Top + R.Bottom) / 2);
    }
};

TEST_F(ShownNodeGrid, ClicksOnTheNodeButtonContractAndExpandWithTheirEvents)
{
    g->AddNode(1, 3);
    g->AddNode(4, 3);
    g->ContractNode(1);
    std::vector<std::string> ev;
    const auto rec = [&](const char* what, int r, int real) {
        ev.push_back(std::string(what) + " " + std::to_string(r) + "/" + std::to_string(real));
    };
    g->OnBeforeContractNode = [&](TObject*, int r, int real, bool&) { rec("before contract", r, real); };
    g->OnContractNode = [&](TObject*, int r, int real) { rec("contract", r, real); };
    g->OnBeforeExpandNode = [&](TObject*, int r, int real, bool&) { rec("before expand", r, real); };
    g->OnExpandNode = [&](TObject*, int r, int real) { rec("expand", r, real); };
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, glyph(2));  // real row 4
    EXPECT_EQ(shown(), names({1, 4, 7, 8, 9, 10, 11}));
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, glyph(1));
    EXPECT_EQ(shown(), names({1, 2, 3, 4, 7, 8, 9, 10, 11}));
    EXPECT_EQ(ev, (std::vector<std::string>{"before contract 2/4", "contract 2/4", "before expand 1/1", "expand 1/1"}));
    // Beside the button nothing toggles.
    const TRect R = g->CellRect(0, 1);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Right - 3, (R.Top + R.Bottom) / 2));
    EXPECT_FALSE(g->NodeState(1));
}

TEST_F(ShownNodeGrid, TheButtonsHitAreaFollowsTheNodeTypeAndLevel)
{
    g->AddNode(1, 6);
    g->AddNode(2, 3);
    const int left = g->CellRect(0, 2).Left;
    struct Case {
        TNodeType type;
        int firstIn, lastIn;  // level 2, indent 12: (c + 12, b + 24) open
    };
    // cnGlyph without glyphs keeps the bare level step.
    for (const Case& c :
         std::vector<Case>{{cnFlat, 17, 27}, {cnXP, 17, 27}, {cn3D, 13, 29}, {cnLeaf, 15, 31}, {cnGlyph, 13, 23}}) {
        g->CellNode().SetNodeType(c.type);
        EXPECT_FALSE(g->IsOnNodeGlyph(2, left + c.firstIn - 1)) << c.type;
        EXPECT_TRUE(g->IsOnNodeGlyph(2, left + c.firstIn)) << c.type;
        EXPECT_TRUE(g->IsOnNodeGlyph(2, left + c.lastIn)) << c.type;
        EXPECT_FALSE(g->IsOnNodeGlyph(2, left + c.lastIn + 1)) << c.type;
    }
    EXPECT_FALSE(g->IsOnNodeGlyph(3, left + 20)) << "a row of no node";
    g->MouseActions().SetPreciseNodeClick(false);
    EXPECT_TRUE(g->IsOnNodeGlyph(2, left + 200)) << "anywhere in a node row";
    EXPECT_TRUE(g->IsOnNodeGlyph(3, left + 20)) << "the query does not test for a node";
}

// Without PreciseNodeClick a press on the fixed cell of a node row toggles the node; on any other row it
// still selects the row.
TEST_F(ShownNodeGrid, WithoutPreciseNodeClickTheFixedCellOfAPlainRowSelectsIt)
{
    g->AddNode(1, 3);
    g->MouseActions().SetRowSelect(true);
    g->MouseActions().SetPreciseNodeClick(false);
    const auto clickFixed = [&](int ARow) {
        const QPoint p = testsupport::CellCentre(*g, 0, ARow);
        QTest::mouseMove(g, p + QPoint(0, 1));
        QCoreApplication::processEvents();
        QTest::mouseMove(g, p);
        QCoreApplication::processEvents();
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, p);
    };
    clickFixed(6);
    EXPECT_EQ(g->Selection(), (TGridRect{1, 6, 3, 6}));
    clickFixed(1);
    EXPECT_TRUE(g->NodeState(1));
}

TEST_F(ShownNodeGrid, RightToLeftTheButtonSitsAtTheRightEdge)
{
    g->AddNode(1, 3);
    g->SetBiDiMode(bdRightToLeft);
    const int W = g->width();
    const int I = g->CellNode().NodeIndent();
    ASSERT_GE(g->VisibleRowCount(), g->RowCount() - g->FixedRows()) << "no scroll bar to account for";
    // cnXP, level 1: Width - I - 4 - 2 <= X < Width.
    EXPECT_FALSE(g->IsOnNodeGlyph(1, W - I - 7));
    EXPECT_TRUE(g->IsOnNodeGlyph(1, W - I - 6));
    EXPECT_TRUE(g->IsOnNodeGlyph(1, W - 1));
    EXPECT_FALSE(g->IsOnNodeGlyph(1, 10));
}

TEST_F(ShownNodeGrid, TheHeadersNodeButtonContractsAndExpandsEveryNode)
{
    g->MouseActions().SetNodeAllExpandContract(true);
    g->AddNode(0, 1);
    g->AddNode(1, 3);
    g->AddNode(5, 2);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, glyph(0));
    EXPECT_EQ(shown(), names({1, 4, 5, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(g->GetCellGraphic(0, 0)->CellBoolean()) << "the header's button shows the contracted state";
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, glyph(0));
    EXPECT_EQ(shown(), names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_FALSE(g->GetCellGraphic(0, 0)->CellBoolean());
}

TEST_F(ShownNodeGrid, ContractingClosesTheEditor)
{
    g->AddNode(1, 3);
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goEditing);
    g->SetOptions(o);
    g->SetRow(2);
    g->SetCol(1);
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    g->ContractNode(1);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->Cells(1, 2), name(4));
}

TEST_F(ShownNodeGrid, RightAndLeftOnAMergedNodeRowExpandAndContractIt)
{
    g->AddNode(2, 3);
    g->MergeCells(1, 2, 3, 1);
    g->SetRow(2);
    g->SetCol(1);
    QTest::keyClick(g, Qt::Key_Left);
    EXPECT_EQ(shown(), names({1, 2, 5, 6, 7, 8, 9, 10, 11}));
    QTest::keyClick(g, Qt::Key_Right);
    EXPECT_EQ(shown(), names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(ShownNodeGrid, InsertAndDeleteKeysKeepTheNodes)
{
    g->Navigation().SetAllowInsertRow(true);
    g->Navigation().SetAllowDeleteRow(true);
    g->AddNode(2, 3);  // rows 2..4
    struct Step {
        const char* what;
        int row, key, span, rows;
    };
    const Step steps[] = {
        {"Insert in the node grows it", 3, Qt::Key_Insert, 4, 13},
        {"Insert on the node row adds its first child", 2, Qt::Key_Insert, 5, 14},
        {"Insert outside any node", 9, Qt::Key_Insert, 5, 15},
        {"Delete in the node shrinks it", 4, Qt::Key_Delete, 4, 14},
        {"Delete outside any node", 9, Qt::Key_Delete, 4, 13},
    };
    for (const Step& s : steps) {
        g->SetRow(s.row);
        g->SetCol(2);
        QTest::keyClick(g, static_cast<Qt::Key>(s.key));
        EXPECT_EQ(g->GetNodeSpan(2), s.span) << s.what;
        EXPECT_EQ(g->RowCount(), s.rows) << s.what;
    }
    EXPECT_EQ(g->Cells(1, 2), name(2)) << "the node kept its texts";
    EXPECT_EQ(level(3), 1);
}

TEST_F(ShownNodeGrid, InsertAndDeleteOnNestedNodeRowsKeepTheTree)
{
    g->Navigation().SetAllowInsertRow(true);
    g->Navigation().SetAllowDeleteRow(true);
    g->AddNode(1, 6);  // rows 1..6
    g->AddNode(3, 3);  // rows 3..5
    g->AddNode(8, 0);  // to the end
    const auto key = [&](int row, Qt::Key k) {
        g->SetRow(row);
        g->SetCol(2);
        QTest::keyClick(g, k);
    };
    key(3, Qt::Key_Insert);
    EXPECT_EQ(g->Cells(1, 3), name(3)) << "the nested node keeps its texts";
    EXPECT_EQ(g->Cells(1, 4), QString()) << "its new first child";
    EXPECT_EQ(g->GetNodeSpan(3), 4);
    EXPECT_EQ(g->GetNodeSpan(1), 7);
    EXPECT_EQ(levels(), (std::vector<int>{1, 1, 2, 2, 2, 2, 1, 0, 1, 0, 0, 0}));

    key(3, Qt::Key_Delete);
    EXPECT_EQ(g->NodeCount(), 2);
    EXPECT_EQ(g->Cells(1, 3), QString());
    EXPECT_EQ(g->GetNodeSpan(1), 6);
    EXPECT_EQ(levels(), (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0})) << "its rows are one level up";

    key(8, Qt::Key_Insert);
    EXPECT_EQ(g->GetNodeSpan(8), 0) << "a node without span keeps reaching to the next node";
    EXPECT_EQ(g->Cells(1, 8), name(8));
    EXPECT_EQ(g->Cells(1, 9), QString());
    g->ContractNode(8);
    EXPECT_EQ(g->RowCount(), 9);
}

TEST_F(ShownNodeGrid, AHeaderClickSortsEachNodesRowsUnderIt)
{
    make(10);
    const QStringList values = {"G1", "c", "a", "b", "G2", "z", "x", "y", "G3"};
    for (int r = 1; r < 10; ++r) g->SetCells(2, r, values[r - 1]);
    g->show();
    g->AddNode(1, 4);
    g->AddNode(5, 4);
    g->AddNode(9, 1);
    g->SortSettings().SetShow(true);
    const TRect R = g->CellRect(2, 0);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    QStringList col;
    for (int r = 1; r < g->RowCount(); ++r) col << g->Cells(2, r);
    EXPECT_EQ(col, (QStringList{"G1", "a", "b", "c", "G2", "x", "y", "z", "G3"}));
    // The rows moved whole, with their levels.
    EXPECT_EQ(g->Cells(1, 2), name(3));
    EXPECT_EQ(levels(), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1}));
    for (int r : {1, 5, 9}) EXPECT_TRUE(g->IsNode(r)) << r;
}

// --- The painted tree ---------------------------------------------------------------------------------------------

TEST_F(ShownNodeGrid, NestedNodesPaintTheirButtonsAndTreeLines)
{
    g->SetFixedCols(0);
    g->SetLeftCol(0);
    g->SetColWidths(0, 48);
    g->CellNode().SetNodeType(cnFlat);
    g->CellNode().SetShowTreeFull(false);
    g->AddNode(1, 7);  // rows 1..7
    g->AddNode(2, 3);  // rows 2..4
    g->AddNode(5, 3);  // rows 5..7, contracted
    g->ContractNode(5);
    for (int r = 1; r < g->RowCount(); ++r) g->SetCells(2, r, QStringLiteral("level %1").arg(level(r)));
    g->Repaint();
    const QString path = testsupport::RenderToPng(g, QStringLiteral("nodes_nested_tree"));
    const QImage img(path);
    ASSERT_FALSE(img.isNull());
    // The node column enlarged, to be looked at.
    img.copy(0, 0, 60, 160).scaled(360, 960).save(path.chopped(4) + QStringLiteral("_zoom.png"));
    const auto pixelIs = [&](int x, int y, TColor c) {
        const QRgb p = img.pixel(x, y);
        return qRed(p) == int(c & 0xFF) && qGreen(p) == int((c >> 8) & 0xFF) && qBlue(p) == int((c >> 16) & 0xFF);
    };
    const int I = g->CellNode().NodeIndent();
    const TColor tree = g->CellNode().TreeColor();
    // A child of the inner node (displayed row 3, level 2): the outer node's line goes through it at
    // 2 + I/2 - I ... and its own line at the inner level.
    const TRect child = g->CellRect(0, 3);
    const int mid = (child.Top + child.Bottom) / 2;
    const int X = child.Left + 2 * I + I / 2 - I + 2;
    EXPECT_TRUE(pixelIs(X, child.Top + 1, tree)) << "the inner level's line";
    EXPECT_TRUE(pixelIs(X - I, child.Top + 1, tree)) << "the outer level's line";
    EXPECT_TRUE(pixelIs(X + 2, mid, tree)) << "the branch to the row";
    // The contracted node's button shows a plus, the open one a minus: the plus has the bar more of the
    // node colour in the same box.
    const auto inkOfButton = [&](int ARow) {
        const TRect R = g->CellRect(0, ARow);
        const int m = (R.Top + R.Bottom) / 2;
        const int x0 = R.Left + level(ARow) * I - I / 2 - 4;
        int n = 0;
        for (int x = x0; x < x0 + 16; ++x)
            for (int y = m - 5; y <= m + 5; ++y) n += pixelIs(x, y, g->CellNode().NodeColor()) ? 1 : 0;
        return n;
    };
    EXPECT_GE(inkOfButton(5), inkOfButton(2) + 4) << "the plus bar";
    EXPECT_GT(inkOfButton(2), 20) << "a framed box with its minus";

    // The default look: XP buttons, and the branch of every row drawn across the whole node column.
    g->CellNode().SetNodeType(cnXP);
    g->CellNode().SetShowTreeFull(true);
    g->Repaint();
    const QImage xp(testsupport::RenderToPng(g, QStringLiteral("nodes_nested_tree_xp")));
    ASSERT_FALSE(xp.isNull());
    xp.copy(0, 0, 60, 160).scaled(360, 960).save(path.chopped(4) + QStringLiteral("_xp_zoom.png"));
    const QRgb branch = xp.pixel(child.Right - 3, mid);
    EXPECT_EQ(QColor(branch), QColor(qRgb(tree & 0xFF, (tree >> 8) & 0xFF, (tree >> 16) & 0xFF)));
}

}  // namespace
