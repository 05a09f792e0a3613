// Grouping: the plan of header and summary rows on its own, Group's rows on a worked example, the
// round trip Group/UnGroup against a plain sort on a table of grids (hidden rows, footer rows, merged cells,
// nodes made before, summary rows, merged headers), sub-groups inside groups, group calculations, the
// group count in header rows and the GroupColumn property.
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/AdvGrid_group.h"

#include "common/TestSupport.h"
#include "controls/grid_edit/CellGraphic.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// ---- The plan ----

TEST(PlanGroups, RunsBecomeGroupsUnderHeadersWithSummariesAfterThem)
{
    const int H = TGroupLayout::Header;
    const int S = TGroupLayout::Summary;
    TGroupLayout L = PlanGroups({"A", "A", "B"}, false);
    EXPECT_EQ(L.Rows, (std::vector<int>{H, 0, 1, H, 2}));
    ASSERT_EQ(L.Groups.size(), 2u);
    EXPECT_EQ(L.Groups[0].DataRows, 2);
    EXPECT_EQ(L.Groups[1].HeaderAt, 3);
    EXPECT_EQ(L.Groups[1].Value, "B");
    L = PlanGroups({"A", "A", "B"}, true);
    EXPECT_EQ(L.Rows, (std::vector<int>{H, 0, 1, S, H, 2, S}));
    EXPECT_EQ(L.Summaries, (std::vector<int>{3, 6}));
    // Without sorting equal texts apart are groups of their own.
    EXPECT_EQ(PlanGroups({"A", "B", "A"}, false).Groups.size(), 3u);
    // A first row holding the sentinel starts no group.
    L = PlanGroups({groupSentinel(), "A"}, false);
    EXPECT_EQ(L.Rows, (std::vector<int>{0, H, 1}));
    EXPECT_TRUE(PlanGroups({}, true).Rows.empty());
}

// ---- Grids ----

// Columns: 0 node column, 1 name, 2 group key, 3 amount.
struct Table {
    std::vector<std::vector<QString>> rows;  // data rows: name, key, amount
};

void fill(TZurIrovodUdav& g, const Table& t, int footers)
{
    g.SetColCount(4);
    g.SetFixedCols(1);
    g.SetRowCount(static_cast<int>(t.rows.size()) + 1 + footers);
    g.SetFixedRows(1);
    g.SetCells(1, 0, QStringLiteral("Name"));
    g.SetCells(2, 0, QStringLiteral("Key"));
    g.SetCells(3, 0, QStringLiteral("Amount"));
    g.SetColWidths(2, 91);
    for (std::size_t i = 0; i < t.rows.size(); ++i)
        for (int c = 0; c < 3; ++c) g.SetCells(c + 1, static_cast<int>(i) + 1, t.rows[i][static_cast<std::size_t>(c)]);
    if (footers > 0) {
        g.SetFixedFooters(footers);
        g.SetCells(2, g.RowCount() - 1, QStringLiteral("KeyFoot"));
    }
}

Table sample()
{
    return Table{{{"n1", "b", "1"}, {"n2", "a", "2"}, {"n3", "c", "3"}, {"n4", "b", "4"}, {"n5", "a", "5"},
                  {"n6", "b", "6"}}};
}

// Everything a round trip must keep: every stored cell (hidden rows too), the column widths and the
// counts.
std::string snapshot(TZurIrovodUdav& g)
{
    QStringList out;
    out << QStringLiteral("rows %1 total %2 cols %3").arg(g.RowCount()).arg(g.TotalRowCount()).arg(g.ColCount());
    for (int c = 0; c < g.ColCount(); ++c) out << QStringLiteral("w%1=%2").arg(c).arg(g.ColWidths(c));
    for (int r = 0; r < g.TotalRowCount(); ++r) {
        QString line = g.IsHiddenRow(r) ? QStringLiteral("h:") : QString();
        for (int c = 0; c < g.TotalColCount(); ++c) line += g.StorageCells(c, r) + QLatin1Char('|');
        out << line;
    }
    return out.join(QLatin1Char('\n')).toStdString();
}

// Grids filled with the sample rows and prepared alike.
void prepareAlike(std::initializer_list<TZurIrovodUdav*> Grids, int Footers, const std::function<void(TZurIrovodUdav&)>& Prepare)
{
    for (TZurIrovodUdav* g : Grids) {
        fill(*g, sample(), Footers);
        if (Prepare) Prepare(*g);
    }
}

struct RoundTripCase {
    const char* name;
    int col;
    int footers;
    std::function<void(TZurIrovodUdav&)> prepare;
    std::function<void(TZurIrovodUdav&)> look;  // grouping settings
};

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, UnGroupLeavesWhatAPlainSortLeaves)
{
    const RoundTripCase& c = GetParam();
    QWidget win;
    TZurIrovodUdav grouped(&win);
    TZurIrovodUdav sorted(&win);
    prepareAlike({&grouped, &sorted}, c.footers, c.prepare);
    if (c.look) c.look(grouped);
    grouped.Group(c.col);
    ASSERT_EQ(grouped.GroupColumn(), c.col);
    EXPECT_TRUE(grouped.HasNodeRows());
    grouped.UnGroup();
    EXPECT_EQ(grouped.GroupColumn(), -1);
    EXPECT_FALSE(grouped.HasNodeRows());
    // The peer: nodes made before are given up by grouping, then the rows are sorted on the column.
    sorted.RemoveAllNodes();
    sorted.SortSettings().SetColumn(c.col);
    sorted.QSort();
    EXPECT_EQ(snapshot(grouped), snapshot(sorted));
}

const std::vector<RoundTripCase>& roundTripCases()
{
    static const std::vector<RoundTripCase> cases = {
        {"Plain", 2, 0, nullptr, nullptr},
        {"WithSummaryRows", 2, 0, nullptr, [](TZurIrovodUdav& g) { g.Grouping().SetSummary(true); }},
        {"WithMergedHeadersAndSummaries", 2, 0, nullptr,
         [](TZurIrovodUdav& g) {
             g.Grouping().SetSummary(true);
             g.Grouping().SetMergeHeader(true);
             g.Grouping().SetMergeSummary(true);
         }},
        {"WithColouredRows", 2, 0, nullptr,
         [](TZurIrovodUdav& g) {
             g.Grouping().SetSummary(true);
             g.Grouping().SetHeaderColor(clYellow);
             g.Grouping().SetSummaryColor(clAqua);
         }},
        {"WithHiddenRows", 2, 0, [](TZurIrovodUdav& g) { g.HideRow(3); }, nullptr},
        {"WithHiddenRowsAndSummaries", 2, 0, [](TZurIrovodUdav& g) { g.HideRow(2); g.HideRow(6); },
         [](TZurIrovodUdav& g) { g.Grouping().SetSummary(true); }},
        {"WithAnActiveFilter", 2, 0,
         [](TZurIrovodUdav& g) {
             TFilterData* f = g.Filter().Add();
             f->SetColumn(3);
             f->SetCondition(QStringLiteral("<5"));
             g.ApplyFilter();
         },
         [](TZurIrovodUdav& g) { g.Grouping().SetSummary(true); }},
        {"WithAFooterRow", 2, 1, nullptr, [](TZurIrovodUdav& g) { g.Grouping().SetSummary(true); }},
        {"WithNodesMadeBefore", 2, 0, [](TZurIrovodUdav& g) { g.AddNode(2, 3); }, nullptr},
        {"WithMergedCellsInAnotherColumn", 2, 0, [](TZurIrovodUdav& g) { g.MergeCells(3, 1, 1, 2); }, nullptr},
        {"GroupedOnColumnOne", 1, 0, nullptr, [](TZurIrovodUdav& g) { g.Grouping().SetSummary(true); }},
    };
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, RoundTrip, testing::ValuesIn(roundTripCases()),
                         [](const testing::TestParamInfo<RoundTripCase>& i) { return std::string(i.param.name); });

// ---- Sorting and grouping in one move ----

// What one Group leaves per row besides the cells: the row kinds, node spans, selection flags, the
// cursor's row as the sort followed it, and the sort's cross-reference.
std::string groupedState(TZurIrovodUdav& g)
{
    QStringList out;
    out << QString::fromStdString(snapshot(g));
    for (int r = 0; r < g.RowCount(); ++r)
        out << QStringLiteral("%1 node %2 span %3 summary %4 sel %5")
                   .arg(r)
                   .arg(g.IsNode(r))
                   .arg(g.IsNode(r) ? g.GetNodeSpan(r) : 0)
                   .arg(g.IsSummary(r))
                   .arg(g.RowSelect(r));
    out << QStringLiteral("sortrow %1").arg(g.SortRow());
    QStringList x;
    for (int i = 0; i < g.SortRowXRef().Count(); ++i) x << QString::number(g.SortRowXRef()[i]);
    out << QStringLiteral("xref ") + x.join(QLatin1Char(','));
    return out.join(QLatin1Char('\n')).toStdString();
}

struct OneMoveCase {
    const char* name;
    int col;
    int footers;
    std::function<void(TZurIrovodUdav&)> prepare;
};

class OneMove : public testing::TestWithParam<OneMoveCase> {};

// Group sorts with the grouping's own move; the peer sorts first and groups the sorted rows after. Both
// must leave the same grid, and after UnGroup and QUnSort the same rows again.
TEST_P(OneMove, GroupLeavesWhatASortThenAGroupingLeave)
{
    const OneMoveCase& c = GetParam();
    QWidget win;
    TZurIrovodUdav one(&win);
    TZurIrovodUdav two(&win);
    prepareAlike({&one, &two}, c.footers, c.prepare);
    for (TZurIrovodUdav* g : {&one, &two}) g->SetRow(4);
    one.Group(c.col);
    two.SortSettings().SetColumn(c.col);
    two.QSort();
    two.SortSettings().SetAutoSortForGrouping(false);
    two.Group(c.col);
    two.SortSettings().SetAutoSortForGrouping(true);
    EXPECT_EQ(groupedState(one), groupedState(two));
    for (TZurIrovodUdav* g : {&one, &two}) {
        g->UnGroup();
        g->QUnSort();
    }
    EXPECT_EQ(groupedState(one), groupedState(two));
}

const std::vector<OneMoveCase>& oneMoveCases()
{
    static const std::vector<OneMoveCase> cases = {
        {"Plain", 2, 0, nullptr},
        {"WithSummaryRows", 2, 0, [](TZurIrovodUdav& g) { g.Grouping().SetSummary(true); }},
        {"Descending", 2, 0, [](TZurIrovodUdav& g) { g.SortSettings().SetDirection(sdDescending); }},
        {"KeysOnly", 2, 0, [](TZurIrovodUdav& g) { g.SortSettings().SetFull(false); }},
        {"WithHiddenRows", 2, 0, [](TZurIrovodUdav& g) { g.HideRow(2); g.HideRow(6); }},
        {"WithAnActiveFilter", 2, 0,
         [](TZurIrovodUdav& g) {
             TFilterData* f = g.Filter().Add();
             f->SetColumn(3);
             f->SetCondition(QStringLiteral("<5"));
             g.ApplyFilter();
             g.Grouping().SetSummary(true);
         }},
        {"WithAFooterRow", 2, 1, [](TZurIrovodUdav& g) { g.Grouping().SetSummary(true); }},
        {"WithTwoFooterRows", 3, 2, nullptr},
        {"WithSelectedRows", 2, 0,
         [](TZurIrovodUdav& g) {
             g.MouseActions().SetDisjunctRowSelect(true);
             for (int r : {1, 3, 6}) g.SetRowSelect(r, true);
         }},
        {"WithPersistentSelectionAndHiddenRows", 2, 0,
         [](TZurIrovodUdav& g) {
             g.MouseActions().SetDisjunctRowSelect(true);
             g.MouseActions().SetRowSelectPersistent(true);
             for (int r : {2, 5}) g.SetRowSelect(r, true);
             g.HideRow(3);
         }},
        {"NodeColumnStaysWithNormalCellsOnly", 2, 0,
         [](TZurIrovodUdav& g) {
             g.SortSettings().SetNormalCellsOnly(true);
             for (int r = 1; r < g.RowCount(); ++r) g.SetCells(0, r, QString::number(r));
         }},
        {"SingleColumn", 2, 0, [](TZurIrovodUdav& g) { g.SortSettings().SetSingleColumn(true); }},
        {"WithMergedCellsInAnotherColumn", 2, 0, [](TZurIrovodUdav& g) { g.MergeCells(3, 1, 1, 2); }},
        {"GroupedOnColumnOne", 1, 0, [](TZurIrovodUdav& g) { g.Grouping().SetSummary(true); }},
        {"AlreadySorted", 2, 0,
         [](TZurIrovodUdav& g) {
             g.SortSettings().SetColumn(2);
             g.QSort();
         }},
    };
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, OneMove, testing::ValuesIn(oneMoveCases()),
                         [](const testing::TestParamInfo<OneMoveCase>& i) { return std::string(i.param.name); });

class GroupGrid : public testing::Test {
public:
    void SetUp() override
    {
        g = new TZurIrovodUdav(&win);
        g->setGeometry(0, 0, 400, 300);
        fill(*g, sample(), 0);
    }
    void TearDown() override { delete g; }
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 1; r < g->RowCount(); ++r) out << g->Cells(c, r);
        return out;
    }
    QWidget win;
    TZurIrovodUdav* g = nullptr;
};

TEST_F(GroupGrid, HeadersAreNodesOverTheirRowsAndShowTheValueWhereTheColumnWas)
{
    g->Group(2);
    // a: n2 n5; b: n1 n4 n6; c: n3 (stable sort).
    EXPECT_EQ(column(1), (QStringList{"a", "n2", "n5", "b", "n1", "n4", "n6", "c", "n3"}));
    EXPECT_EQ(column(2), (QStringList{"", "2", "5", "", "1", "4", "6", "", "3"}));
    EXPECT_EQ(g->Cells(1, 0), "Name");
    EXPECT_EQ(g->Cells(2, 0), "Amount") << "the grouped column is taken out";
    EXPECT_EQ(g->ColCount(), 3);
    for (int r : {1, 4, 8}) EXPECT_TRUE(g->IsNode(r)) << r;
    EXPECT_EQ(g->GetNodeSpan(1), 3);
    EXPECT_EQ(g->GetNodeSpan(4), 4);
    EXPECT_EQ(g->GetNodeSpan(8), 2);
    // The value stands in column 1 of the header (column 1 was not the grouped one).
    EXPECT_EQ(g->GridCells(1, 4), "b");
    g->UnGroup();
    g->Group(1);
    // Grouped on column 1 the value goes to column 2, which then moves to 1.
    EXPECT_EQ(g->Cells(1, 1), "n1");
    EXPECT_EQ(g->Cells(1, 2), "b");
    EXPECT_EQ(g->Cells(2, 2), "1");
}

// Rows that start no group (they hold the sentinel) become one node over every data row.
TEST_F(GroupGrid, WithoutAnyGroupOneNodeCoversEveryDataRow)
{
    for (int r = 1; r < g->RowCount(); ++r) g->SetCells(2, r, groupSentinel());
    g->SortSettings().SetAutoSortForGrouping(false);
    g->Group(2);
    ASSERT_TRUE(g->IsNode(1));
    EXPECT_EQ(g->GetNodeSpan(1), 6) << "the six data rows, the node row among them";
    g->ContractNode(g->RealRowIndex(1));
    EXPECT_EQ(g->RowCount(), 2) << "contracting hides every other data row";
}

TEST_F(GroupGrid, SummaryRowsFollowEachGroupAndGroupCalcsFillThem)
{
    g->Grouping().SetSummary(true);
    g->Group(2);
    // a a S b b b S c S with headers: H a a S H b b b S H c S
    ASSERT_EQ(g->RowCount(), 1 + 6 + 3 + 3);
    for (int r : {4, 9, 12}) EXPECT_TRUE(g->IsSummary(r)) << r;
    g->GroupSum(2);
    EXPECT_EQ(g->Cells(2, 4), "7.00");
    EXPECT_EQ(g->Cells(2, 9), "11.00");
    EXPECT_EQ(g->Cells(2, 12), "3.00");
    g->GroupCount(1);
    EXPECT_EQ(g->Cells(1, 9), "3");
    g->GroupMax(2);
    EXPECT_EQ(g->Cells(2, 9), "6.00");
    // Out-of-range methods write nothing.
    g->GroupCalc(2, 9);
    EXPECT_EQ(g->Cells(2, 9), "6.00");
    // A contracted group is left alone.
    g->ContractNode(g->RealRowIndex(5));
    g->GroupMin(2);
    EXPECT_EQ(g->Cells(2, 4), "2.00");
    EXPECT_EQ(g->Cells(2, g->RowCount() - 1), "3.00");
    // The column sums of a grouped grid leave header and summary rows out.
    g->ExpandAll();
    EXPECT_DOUBLE_EQ(g->ColumnSum(2, -1, -1), 21);
}

TEST_F(GroupGrid, GroupCalcWritesIntoHeadersWithoutSummaryAndCustomAsksItsEvent)
{
    g->Group(2);
    g->OnGroupCalc = [](TObject*, int, int FromRow, int ToRow, double& Res) { Res = FromRow * 100 + ToRow; };
    g->GroupCustomCalc(2);
    EXPECT_EQ(g->Cells(2, 1), "203.00");
    g->GroupAvg(2);
    EXPECT_EQ(g->Cells(2, 4), "3.67");
    g->GroupDistinct(1);
    EXPECT_EQ(g->Cells(1, 4), "3.00");
}

TEST_F(GroupGrid, GroupSumSetsTheFooterCalculationWhileTheFooterShows)
{
    g->SetRowCount(g->RowCount() + 1);
    g->FloatingFooter().SetVisible(true);
    g->Group(2);
    g->GroupSum(2);
    EXPECT_EQ(g->FloatingFooter().ColumnCalc(2), acSUM);
    EXPECT_EQ(g->Cells(2, g->RowCount() - 1), "21.00");
}

TEST_F(GroupGrid, GroupColumnPropertyGroupsUngroupsAndIgnoresZero)
{
    g->SetGroupColumn(0);
    EXPECT_EQ(g->GroupColumn(), -1);
    g->SetGroupColumn(2);
    EXPECT_EQ(g->GroupColumn(), 2);
    g->SetGroupColumn(-1);
    EXPECT_EQ(g->GroupColumn(), -1);
    EXPECT_EQ(g->ColCount(), 4);
}

TEST_F(GroupGrid, TheNodeColumnIsNeverGrouped)
{
    // Column 0 holds the node buttons: grouping it could never be undone.
    g->SetFixedCols(0);
    g->Group(0);
    EXPECT_EQ(g->GroupColumn(), -1);
    EXPECT_EQ(g->ColCount(), 4);
    EXPECT_FALSE(g->HasNodeRows());
}

TEST_F(GroupGrid, GroupingAgainUngroupsFirst)
{
    g->Group(2);
    g->Group(1);
    EXPECT_EQ(g->GroupColumn(), 1);
    g->UnGroup();
    EXPECT_EQ(g->ColCount(), 4);
    EXPECT_EQ(g->Cells(2, 0), "Key");
}

TEST_F(GroupGrid, SubGroupKeepsTheGroupedColumnAndUnGroupUndoesBoth)
{
    // Name column as second level inside the key groups; UnGroup must put back the key column, not the
    // sub-grouped one.
    TZurIrovodUdav peer(&win);
    fill(peer, sample(), 0);
    peer.SortSettings().SetColumn(2);
    peer.QSort();
    g->Group(2);
    g->SubGroup(1);
    EXPECT_EQ(g->GroupColumn(), 2);
    EXPECT_EQ(g->SubGroupColumn(), 1);
    g->UnGroup();
    EXPECT_EQ(g->GroupColumn(), -1);
    EXPECT_EQ(g->SubGroupColumn(), -1);
    EXPECT_EQ(snapshot(*g), snapshot(peer));
}

TEST_F(GroupGrid, SubUnGroupPutsTheSubGroupValuesBack)
{
    g->Group(2);
    const QStringList names = column(1);
    const int rows = g->RowCount();
    g->SubGroup(1);
    EXPECT_GT(g->RowCount(), rows);
    g->SubUnGroup(1);
    EXPECT_EQ(g->RowCount(), rows);
    EXPECT_EQ(column(1), names);
}

TEST_F(GroupGrid, SubGroupWithSummaryEndsWithOneSummaryRow)
{
    struct Case {
        const char* name;
        bool summaryAtGroup;  // the groups have summary rows of their own
        int summaries;        // summary rows after SubGroup
    };
    for (const Case c : {Case{"summary set after Group", false, 1}, Case{"groups with summaries", true, 3}}) {
        TZurIrovodUdav peer(&win);
        fill(peer, sample(), 0);
        TZurIrovodUdav t(&win);
        fill(t, sample(), 0);
        t.Grouping().SetSummary(c.summaryAtGroup);
        t.Group(2);
        t.Grouping().SetSummary(true);
        const int rows = t.RowCount();
        t.SubGroup(1);
        // Sub-headers: a (n2, n5), b (n1, n4, n6), c (n3): six runs of one name each.
        EXPECT_EQ(t.RowCount(), rows + 6 + (c.summaryAtGroup ? 0 : 1)) << c.name;
        EXPECT_TRUE(t.IsSummary(t.RowCount() - 1)) << c.name;
        int summaries = 0;
        for (int r = 1; r < t.RowCount(); ++r) summaries += t.IsSummary(r) ? 1 : 0;
        EXPECT_EQ(summaries, c.summaries) << c.name;
        t.UnGroup();
        peer.SortSettings().SetColumn(2);
        peer.QSort();
        EXPECT_EQ(snapshot(t), snapshot(peer)) << c.name << ": UnGroup takes the summary row away";
    }
}

// A descendant's sort is the one Group uses to order the rows.
class OwnSortGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    int sorts = 0;
    bool callBase = true;
    void QSort() override
    {
        ++sorts;
        if (callBase) TZurIrovodUdav::QSort();
    }
};

TEST_F(GroupGrid, GroupSortsThroughTheGridsQSort)
{
    for (bool callBase : {true, false}) {
        OwnSortGrid t(&win);
        fill(t, sample(), 0);
        t.callBase = callBase;
        t.Group(2);
        EXPECT_EQ(t.sorts, 1) << callBase;
        QStringList headers;
        for (int r = 1; r < t.RowCount(); ++r)
            if (t.IsNode(r)) headers << t.Cells(1, r);
        // Without the grid's own sort the rows keep their order: b, a, c, b, a, b are six runs.
        EXPECT_EQ(headers, callBase ? QStringList({"a", "b", "c"}) : QStringList({"b", "a", "c", "b", "a", "b"})) << callBase;
    }
}

TEST_F(GroupGrid, SubGroupOnAGridWithoutGroupsStartsBelowTheFirstDataRow)
{
    fill(*g, Table{{{"n1", "a", "1"}, {"n2", "a", "2"}, {"n3", "b", "3"}, {"n4", "b", "4"}}}, 0);
    g->SubGroup(2);
    // The first data row takes no part; headers show their value in the column after the sub-grouped one.
    QStringList shape;
    for (int r = 1; r < g->RowCount(); ++r)
        shape << (g->IsNode(r) ? QStringLiteral("H%1:%2").arg(g->GetNodeSpan(r)).arg(g->Cells(3, r))
                               : g->Cells(1, r) + QLatin1Char('=') + g->Cells(2, r));
    EXPECT_EQ(shape.join(QLatin1Char(' ')).toStdString(), "n1=a H2:a n2= H3:b n3= n4=");
    g->SubUnGroup(2);
    EXPECT_EQ(column(2), (QStringList{"a", "a", "b", "b"}));
    EXPECT_EQ(column(1), (QStringList{"n1", "n2", "n3", "n4"}));
}

TEST_F(GroupGrid, SubGroupLeavesContractedGroupsAsTheyAre)
{
    g->Group(2);
    // H(a) n2 n5 H(b) n1 n4 n6 H(c) n3
    ASSERT_TRUE(g->IsNode(4));
    g->ContractNode(g->RealRowIndex(4));
    g->SubGroup(1);
    g->ExpandAll();
    QStringList shape;
    for (int r = 1; r < g->RowCount(); ++r)
        shape << (g->IsNode(r) ? QStringLiteral("H:") + g->Cells(2, r) : g->Cells(1, r).isEmpty() ? QStringLiteral("_") : g->Cells(1, r));
    EXPECT_EQ(shape.join(QLatin1Char(' ')).toStdString(), "H: H:n2 _ H:n5 _ H: n1 n4 n6 H: H:n3 _")
        << "the data rows of sub-groups have their name emptied";
    g->SubUnGroup(1);
    EXPECT_EQ(column(1), (QStringList{"a", "n2", "n5", "b", "n1", "n4", "n6", "c", "n3"}))
        << "rows of the contracted group keep their names";
}

TEST_F(GroupGrid, ASecondSubGroupAddsALevelAndUnGroupTakesBothAway)
{
    TZurIrovodUdav peer(&win);
    fill(peer, sample(), 0);
    peer.SortSettings().SetColumn(2);
    peer.QSort();
    g->Group(2);
    g->SubGroup(1);
    int level2 = 0;
    for (int r = 1; r < g->RowCount(); ++r) level2 += g->IsNode(r) && g->GetNodeLevel(r) == 2 ? 1 : 0;
    const int rows = g->RowCount();
    g->SubGroup(2);
    EXPECT_GT(g->RowCount(), rows);
    int again2 = 0, level3 = 0;
    for (int r = 1; r < g->RowCount(); ++r) {
        again2 += g->IsNode(r) && g->GetNodeLevel(r) == 2 ? 1 : 0;
        level3 += g->IsNode(r) && g->GetNodeLevel(r) == 3 ? 1 : 0;
    }
    EXPECT_EQ(again2, level2) << "the first level stays";
    EXPECT_EQ(level3, 6) << "one header per amount inside each name";
    g->UnGroup();
    EXPECT_EQ(snapshot(*g), snapshot(peer));
}

TEST_F(GroupGrid, SubGroupKeepsFooterTextsAndLeavesTooSmallGridsAlone)
{
    struct Case {
        const char* name;
        Table table;
    };
    for (const Case& c : {Case{"one data row", Table{{{"n1", "a", "1"}}}}, Case{"rows and a footer", sample()}}) {
        TZurIrovodUdav t(&win);
        fill(t, c.table, 1);
        const int rows = t.RowCount();
        t.SubGroup(2);
        EXPECT_EQ(t.Cells(2, t.RowCount() - 1), "KeyFoot") << c.name;
        if (c.table.rows.size() == 1) {
            EXPECT_EQ(t.RowCount(), rows) << c.name;
            EXPECT_EQ(t.Cells(2, 1), "a") << c.name;
        }
    }
}

TEST_F(GroupGrid, SubUnGroupLeavesColumnsWithoutSubGroupsAndSummaryRowsAlone)
{
    g->Grouping().SetSummary(true);
    g->Group(2);
    g->SubGroup(1);
    g->GroupSum(2);
    QStringList sums;
    for (int r = 1; r < g->RowCount(); ++r)
        if (g->IsSummary(r)) sums << g->Cells(2, r);
    const QStringList amounts = column(2);
    g->SubUnGroup(2);
    EXPECT_EQ(column(2), amounts) << "no sub-group of column 2";
    g->SubUnGroup(1);
    QStringList after;
    for (int r = 1; r < g->RowCount(); ++r)
        if (g->IsSummary(r)) {
            after << g->Cells(2, r);
            EXPECT_TRUE(g->Cells(1, r).isEmpty()) << "row " << r;
        }
    EXPECT_EQ(after, sums);
}

TEST_F(GroupGrid, ShowGroupCountAppendsTheRowsOfTheGroup)
{
    g->Grouping().SetShowGroupCount(true);
    g->Group(2);
    EXPECT_EQ(g->Cells(1, 1), "a (2)");
    g->Grouping().SetGroupCountFormat(QStringLiteral(" [%d]"));
    EXPECT_EQ(g->Cells(1, 4), "b [3]");
    EXPECT_EQ(g->Cells(1, 2), "n2") << "data rows are left alone";
}

TEST_F(GroupGrid, ClearRemovesTheNodesFirstAndForgetsTheIncrementalSearchText)
{
    g->Group(2);
    ASSERT_TRUE(g->HasNodeRows());
    g->SetIncrSearchText(QStringLiteral("n4"));
    g->Clear();
    EXPECT_FALSE(g->HasNodeRows());
    EXPECT_EQ(g->IncrSearchText(), "");
    for (int r = 0; r < g->RowCount(); ++r) EXPECT_FALSE(g->IsNode(r)) << r;
    EXPECT_EQ(g->Cells(1, 2), "");
}

TEST_F(GroupGrid, ClearNormalCellsRemovesTheNodesWhenTheNodeColumnIsClearedToo)
{
    g->AddNode(1, 3);
    g->SetFixedCols(1);
    g->ClearNormalCells();
    EXPECT_TRUE(g->HasNodeRows()) << "the node column is fixed and stays";
    g->SetFixedCols(0);
    g->ClearNormalCells();
    EXPECT_FALSE(g->HasNodeRows());
    EXPECT_FALSE(g->IsNode(1));
}

// A filter made on a grouped grid hides data rows inside the groups; contracting and expanding a group, or
// every group, must leave them hidden while the filter holds, and ungrouping must still give them their key.
TEST_F(GroupGrid, ExpandingAGroupKeepsTheRowsAnActiveFilterHides)
{
    g->Group(2);
    // b: n1 (1), n4 (4), n6 (6) under the header at row 4; the filter hides n6 (and n5 in group a).
    TFilterData* f = g->Filter().Add();
    f->SetColumn(2);
    f->SetCondition(QStringLiteral("<5"));
    g->SetFilterActive(true);
    ASSERT_EQ(column(1), (QStringList{"a", "n2", "b", "n1", "n4", "c", "n3"}));
    const int b = g->RealRowIndex(3);
    g->ContractNode(b);
    EXPECT_EQ(column(1), (QStringList{"a", "n2", "b", "c", "n3"}));
    g->ExpandNode(b);
    EXPECT_EQ(column(1), (QStringList{"a", "n2", "b", "n1", "n4", "c", "n3"}));
    g->ContractNode(b);
    g->ExpandAll();
    EXPECT_EQ(column(1), (QStringList{"a", "n2", "b", "n1", "n4", "c", "n3"}));
    // Ungrouped with the filter still on: the filtered rows stay hidden and keep their key.
    g->UnGroup();
    EXPECT_EQ(column(1), (QStringList{"n2", "n1", "n4", "n3"}));
    g->SetFilterActive(false);
    EXPECT_EQ(column(1), (QStringList{"n2", "n5", "n1", "n4", "n6", "n3"}));
    EXPECT_EQ(column(2), (QStringList{"a", "a", "b", "b", "b", "c"}));
}

// The grouped texts of rows hidden before Group go with their rows: rows inserted or deleted while grouped
// must not lose them or hand them to other rows.
TEST_F(GroupGrid, HiddenRowsGetTheirGroupedTextsBackAfterRowsWereInsertedOrDeleted)
{
    struct Case {
        const char* name;
        std::function<void(TZurIrovodUdav&)> edit;
    };
    const std::vector<Case> cases = {
        {"nothing", [](TZurIrovodUdav&) {}},
        {"a row inserted above", [](TZurIrovodUdav& t) { t.InsertRows(1, 1); }},
        {"a row deleted above", [](TZurIrovodUdav& t) { t.RemoveRows(2, 1); }},
        {"one inserted above, one deleted below",
         [](TZurIrovodUdav& t) {
             t.InsertRows(1, 1);
             t.RemoveRows(t.RowCount() - 1, 1);
         }},
    };
    for (const Case& c : cases) {
        fill(*g, sample(), 0);
        g->HideRow(3);  // n3, key c
        g->HideRow(5);  // n5, key a
        g->Group(2);
        c.edit(*g);
        g->UnGroup();
        QStringList hidden;
        for (int r = 0; r < g->TotalRowCount(); ++r)
            if (g->IsHiddenRow(r)) hidden << g->StorageCells(1, r) + QLatin1Char('=') + g->StorageCells(2, r);
        EXPECT_EQ(hidden, (QStringList{"n3=c", "n5=a"})) << c.name;
        g->UnHideRowsAll();
    }
}

// Two levels (key, then region inside each key) with summary rows holding the group sums, rendered to be
// looked at.
TEST_F(GroupGrid, TwoLevelsWithSummaryRows)
{
    fill(*g, Table{{{"north", "a", "1"}, {"north", "a", "2"}, {"south", "a", "3"}, {"north", "b", "4"},
                    {"south", "b", "5"}, {"south", "b", "6"}}},
         0);
    g->SetCells(1, 0, QStringLiteral("Region"));
    g->setGeometry(0, 0, 360, 400);
    g->SetColWidths(0, 40);
    g->Grouping().SetSummary(true);
    g->Grouping().SetShowGroupCount(true);
    g->Grouping().SetHeaderColor(0xF5E6D8);
    g->Grouping().SetSummaryColor(0xE0F0FF);
    g->Group(2);
    g->SubGroup(1);
    g->GroupSum(2);
    // H(a) [H(north) 1 2] [H(south) 3] S(a) H(b) [H(north) 4] [H(south) 5 6] S(b); a sub-group header
    // shows its value in the column after the sub-grouped one.
    QStringList shape;
    for (int r = 1; r < g->RowCount(); ++r)
        shape << (g->IsNode(r) ? QStringLiteral("H%1:%2|%3").arg(g->GetNodeLevel(r)).arg(g->Cells(1, r), g->Cells(2, r))
                  : g->IsSummary(r) ? QStringLiteral("S:") + g->Cells(2, r)
                                    : g->Cells(2, r));
    EXPECT_EQ(shape.join(QLatin1Char(' ')).toStdString(),
              "H1:a (3)| H2: (2)|north 1 2 H2: (1)|south 3 S:6.00 H1:b (3)| H2: (1)|north 4 H2: (2)|south 5 6 S:15.00");
    win.resize(360, 400);
    win.show();
    const QString path = testsupport::RenderToPng(&win, QStringLiteral("grouping_two_levels_summary"));
    EXPECT_FALSE(QImage(path).isNull());
}

}  // namespace
