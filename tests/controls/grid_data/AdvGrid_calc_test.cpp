// Column and row calculations through real grids: every aggregate against a plain loop over the same
// values on a table of cases (text cells, empty ranges, one row, markup, hidden rows, group header and
// summary rows), the edge cases of the rules (first cell of min and max, divisor of the average, errors),
// the row operations, and the footer row's calculated values.
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"

#include "common/TestSupport.h"
#include "controls/grid_edit/CellGraphic.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// A grid with one fixed row and the given texts in column 1 from row 1 on.
class CalcGrid : public testing::Test {
public:
    void make(const std::vector<QString>& texts)
    {
        delete g;
        g = new TZurIrovodUdav(&win);
        g->setGeometry(0, 0, 400, 300);
        g->SetColCount(3);
        g->SetRowCount(static_cast<int>(texts.size()) + 1);
        g->SetFixedRows(1);
        for (std::size_t i = 0; i < texts.size(); ++i) g->SetCells(1, static_cast<int>(i) + 1, texts[i]);
    }
    void TearDown() override { delete g; }

    QWidget win;
    TZurIrovodUdav* g = nullptr;
};

// What a plain loop makes of values: the numbers of the counted cells (nullopt: no number).
struct Expected {
    double sum = 0;
    double avg = 0;
    double min = 0;
    double max = 0;
    double stddev = 0;
};

Expected plainLoop(const std::vector<std::optional<double>>& counted, int rangeRows)
{
    Expected e;
    bool first = true;
    for (const auto& v : counted) {
        if (!v) continue;
        e.sum += *v;
        e.min = first ? *v : std::min(e.min, *v);
        e.max = first ? *v : std::max(e.max, *v);
        first = false;
    }
    e.avg = rangeRows > 0 ? e.sum / rangeRows : 0;
    return e;
}

struct CalcCase {
    const char* name;
    std::vector<QString> texts;
    std::vector<int> hidden;     // displayed rows hidden before the calculation (descending)
    std::vector<QString> keys;   // with keys: column 2 holds them and the grid is grouped on it with summaries
    int from;                    // range given to the operations (-1: all)
    int to;
    std::vector<std::optional<double>> counted;  // what a plain loop sees
    int rangeRows;
};

const std::vector<CalcCase>& calcCases()
{
    static const std::vector<CalcCase> cases = {
        // Floats reads a text without digits as 0 (it normalises number texts); "1.2.3" is no number.
        {"UnreadableCellsAreSkipped", {"3", "1.2.3", "4"}, {}, {}, -1, -1, {3.0, std::nullopt, 4.0}, 3},
        {"TextsWithoutDigitsReadZero", {"3", "x", "4"}, {}, {}, -1, -1, {3.0, 0.0, 4.0}, 3},
        {"EmptyCellsReadZero", {"2", "", "4"}, {}, {}, -1, -1, {2.0, 0.0, 4.0}, 3},
        {"NumberFormats", {"1,234.50", "(12)", "$ 3.25"}, {}, {}, -1, -1, {1234.5, -12.0, 3.25}, 3},
        {"OneRow", {"7", "8", "9"}, {}, {}, 2, 2, {8.0}, 1},
        {"ReversedRangeIsEmpty", {"7", "8", "9"}, {}, {}, 3, 2, {}, 0},
        {"MarkupIsStripped", {"<b>5</b>", "1.5", "-2"}, {}, {}, -1, -1, {5.0, 1.5, -2.0}, 3},
        {"NegativeAndFractions", {"-1.25", "10", "0.5", "-"}, {}, {}, -1, -1, {-1.25, 10.0, 0.5, 0.0}, 4},
        {"HiddenRowsAreNotDisplayed", {"1", "100", "2", "3"}, {2}, {}, -1, -1, {1.0, 2.0, 3.0}, 3},
        {"RangePastTheGridIsCut", {"1", "2"}, {}, {}, 1, 2, {1.0, 2.0}, 2},
        // Grouped: header "50", 1, summary, header "99", 4, 6, summary (headers show their key in column 1).
        {"GroupHeaderAndSummaryRowsAreNotCounted", {"4", "6", "1"}, {}, {"99", "99", "50"}, -1, -1,
         {std::nullopt, 1.0, std::nullopt, std::nullopt, 4.0, 6.0, std::nullopt}, 7},
        {"OneGroupOfAGroupedGrid", {"4", "6", "1"}, {}, {"99", "99", "50"}, 4, 7,
         {std::nullopt, 4.0, 6.0, std::nullopt}, 4},
    };
    return cases;
}

class CalcCases : public CalcGrid, public testing::WithParamInterface<CalcCase> {};

TEST_P(CalcCases, EveryAggregateMatchesAPlainLoop)
{
    const CalcCase& c = GetParam();
    make(c.texts);
    if (!c.keys.empty()) {
        for (std::size_t i = 0; i < c.keys.size(); ++i) g->SetCells(2, static_cast<int>(i) + 1, c.keys[i]);
        g->Grouping().SetSummary(true);
        g->Group(2);
    }
    for (int r : c.hidden) g->HideRow(r);
    const Expected e = plainLoop(c.counted, c.rangeRows);
    EXPECT_DOUBLE_EQ(g->ColumnSum(1, c.from, c.to), e.sum);
    EXPECT_DOUBLE_EQ(g->ColumnAvg(1, c.from, c.to), e.avg);
    EXPECT_DOUBLE_EQ(g->ColumnMin(1, c.from, c.to), e.min);
    EXPECT_DOUBLE_EQ(g->ColumnMax(1, c.from, c.to), e.max);
    // Asked twice: the second answer comes from the parsed column and must be the same.
    EXPECT_DOUBLE_EQ(g->ColumnSum(1, c.from, c.to), e.sum);
    EXPECT_DOUBLE_EQ(g->ColumnMax(1, c.from, c.to), e.max);
}

INSTANTIATE_TEST_SUITE_P(Table, CalcCases, testing::ValuesIn(calcCases()),
                         [](const testing::TestParamInfo<CalcCase>& i) { return std::string(i.param.name); });

TEST_F(CalcGrid, MinAndMaxStartFromTheFirstCountedRowOfAGroupedGrid)
{
    // The header rows show "a" and "b" in column 1, which read 0: starting from them would give a
    // minimum of 0 for the a group and a maximum of 0 for the b group.
    make({"-3", "-8", "5", "7"});
    for (int r = 1; r <= 4; ++r) g->SetCells(2, r, r <= 2 ? QStringLiteral("b") : QStringLiteral("a"));
    g->Group(2);
    ASSERT_TRUE(g->IsNode(1));
    ASSERT_TRUE(g->IsNode(4));
    EXPECT_DOUBLE_EQ(g->ColumnMin(1, -1, -1), -8);
    EXPECT_DOUBLE_EQ(g->ColumnMax(1, -1, -1), 7);
    EXPECT_DOUBLE_EQ(g->ColumnMin(1, 1, 3), 5);
    EXPECT_DOUBLE_EQ(g->ColumnMax(1, 4, 6), -3);
    // Not grouped, node rows count.
    make({"", "-3", "-8"});
    g->AddNode(1, 3);
    EXPECT_DOUBLE_EQ(g->ColumnMax(1, -1, -1), 0);
}

TEST_F(CalcGrid, MinAndMaxRaiseOnAFirstCellThatIsNoNumberAndSkipLaterOnes)
{
    make({"1.2.3", "5", "7"});
    EXPECT_THROW(g->ColumnMin(1, -1, -1), EAdvGridError);
    EXPECT_THROW(g->ColumnMax(1, -1, -1), EAdvGridError);
    make({"5", "1.2.3", "7"});
    EXPECT_DOUBLE_EQ(g->ColumnMin(1, -1, -1), 5);
    EXPECT_DOUBLE_EQ(g->ColumnMax(1, -1, -1), 7);
}

TEST_F(CalcGrid, StdDevIsThePopulationDeviationOverEveryRowAndRaisesOnText)
{
    make({"2", "4", "4", "4", "5", "5", "7", "9"});
    EXPECT_DOUBLE_EQ(g->ColumnStdDev(1, -1, -1), 2.0);
    EXPECT_DOUBLE_EQ(g->ColumnStdDev(1, 3, 3), 0.0);
    // An empty range gives 0, never a division by zero.
    EXPECT_DOUBLE_EQ(g->ColumnStdDev(1, 5, 4), 0.0);
    g->SetCells(1, 3, QStringLiteral("1.2.3"));
    EXPECT_THROW(g->ColumnStdDev(1, -1, -1), EAdvGridError);
}

TEST_F(CalcGrid, DistinctCountsDisplayedTextsWithoutCase)
{
    make({"a", "A", "b", ""});
    EXPECT_DOUBLE_EQ(g->ColumnDistinct(1, -1, -1), 3);
    EXPECT_DOUBLE_EQ(g->ColumnDistinct(1, 1, 2), 1);
    EXPECT_DOUBLE_EQ(g->ColumnDistinct(1, 2, 1), 0);
}

TEST_F(CalcGrid, ParsedValuesFollowEditsAndDisplayHooks)
{
    make({"1", "2", "3"});
    EXPECT_DOUBLE_EQ(g->ColumnSum(1, -1, -1), 6);
    g->SetCells(1, 2, QStringLiteral("20"));
    EXPECT_DOUBLE_EQ(g->ColumnSum(1, -1, -1), 24);
    g->InsertRows(1, 1);
    g->SetCells(1, 1, QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(g->ColumnSum(1, -1, -1), 124);
    g->RemoveRows(2, 1);
    EXPECT_DOUBLE_EQ(g->ColumnSum(1, -1, -1), 123);
    // A display hook changes what the cells read as.
    g->OnGetDisplText = [](TObject*, int, int, QString& Value) { Value += QStringLiteral("0"); };
    EXPECT_DOUBLE_EQ(g->ColumnSum(1, -1, -1), 1230);
    g->OnGetDisplText = nullptr;
    EXPECT_DOUBLE_EQ(g->ColumnSum(1, -1, -1), 123);
}

// The parsed values are kept by storage row: whatever moves or changes the texts must show in the next
// answer. Rows 1..2 of "5", "1", "4", "2" after each operation.
struct MoveCase {
    const char* name;
    void (*apply)(TZurIrovodUdav&);
    double sum, min, max;
};

const std::vector<MoveCase>& moveCases()
{
    static const std::vector<MoveCase> cases = {
        {"Nothing", [](TZurIrovodUdav&) {}, 6, 1, 5},
        {"Sort",
         [](TZurIrovodUdav& g) {
             g.SortSettings().SetColumn(1);
             g.QSort();
         },
         3, 1, 2},
        {"MoveRow", [](TZurIrovodUdav& g) { g.MoveRow(1, 4); }, 5, 1, 4},
        {"SwapRows", [](TZurIrovodUdav& g) { g.SwapRows(1, 4); }, 3, 1, 2},
        {"InsertRow", [](TZurIrovodUdav& g) { g.InsertRows(1, 1); }, 5, 0, 5},
        {"RemoveRow", [](TZurIrovodUdav& g) { g.RemoveRows(1, 1); }, 5, 1, 4},
        {"GroupAndUnGroup",
         [](TZurIrovodUdav& g) {
             g.Group(1);
             g.UnGroup();
         },
         3, 1, 2},
        {"Load",
         [](TZurIrovodUdav& g) {
             QTemporaryDir dir;
             const QString file = dir.filePath(QStringLiteral("other.csv"));
             TZurIrovodUdav other;
             other.SetColCount(3);
             other.SetRowCount(5);
             other.SetFixedRows(1);
             const char* texts[] = {"9", "7", "3", "8"};
             for (int r = 0; r < 4; ++r) other.SetCells(1, r + 1, QString::fromLatin1(texts[r]));
             other.SaveToCSV(file, true);
             g.LoadFromCSV(file, 0);
         },
         16, 7, 9},
    };
    return cases;
}

class CalcAfterMoves : public CalcGrid, public testing::WithParamInterface<MoveCase> {};

TEST_P(CalcAfterMoves, TheParsedColumnFollowsTheTexts)
{
    make({"5", "1", "4", "2"});
    // Parsed before the operation.
    EXPECT_DOUBLE_EQ(g->ColumnSum(1, 1, 2), 6);
    GetParam().apply(*g);
    EXPECT_DOUBLE_EQ(g->ColumnSum(1, 1, 2), GetParam().sum);
    EXPECT_DOUBLE_EQ(g->ColumnMin(1, 1, 2), GetParam().min);
    EXPECT_DOUBLE_EQ(g->ColumnMax(1, 1, 2), GetParam().max);
    const double avg = GetParam().sum / 2;
    const double a = g->Floats(1, 1) - avg, b = g->Floats(1, 2) - avg;
    EXPECT_DOUBLE_EQ(g->ColumnStdDev(1, 1, 2), std::sqrt((a * a + b * b) / 2));
}

INSTANTIATE_TEST_SUITE_P(Table, CalcAfterMoves, testing::ValuesIn(moveCases()),
                         [](const testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

TEST_F(CalcGrid, RangesBeyondTheDisplayedRowsReadRealRowsHiddenOnesIncluded)
{
    make({"1", "10", "100"});
    g->HideRow(2);
    ASSERT_EQ(g->RowCount(), 3);
    EXPECT_DOUBLE_EQ(g->ColumnSum(1, -1, -1), 101);
    // ToRow 5 is past the displayed rows: real rows 1..3 (row 4 and 5 do not exist).
    EXPECT_DOUBLE_EQ(g->ColumnSum(1, 1, 5), 111);
    EXPECT_DOUBLE_EQ(g->ColumnAvg(1, 1, 5), 37);
}

TEST_F(CalcGrid, MergedRangesCountTheirBaseCellOnly)
{
    make({"5", "5", "1"});
    g->MergeCells(1, 1, 1, 2);
    EXPECT_DOUBLE_EQ(g->ColumnSum(1, -1, -1), 6);
    g->SetCells(0, 1, QStringLiteral("2"));
    g->SetCells(1, 1, QStringLiteral("3"));
    g->SetCells(2, 1, QStringLiteral("4"));
    g->MergeCells(1, 1, 2, 1);
    EXPECT_DOUBLE_EQ(g->RowSum(1, 0, 2), 5);
}

TEST_F(CalcGrid, RowOperations)
{
    make({"5"});
    g->SetCells(0, 1, QStringLiteral("2"));
    g->SetCells(2, 1, QStringLiteral("1.2.3"));
    EXPECT_DOUBLE_EQ(g->RowSum(1, 0, 2), 7);
    EXPECT_DOUBLE_EQ(g->RowAvg(1, 0, 2), 7.0 / 3);
    EXPECT_DOUBLE_EQ(g->RowMin(1, 0, 2), 2);
    EXPECT_DOUBLE_EQ(g->RowMax(1, 0, 2), 5);
    EXPECT_DOUBLE_EQ(g->RowAvg(1, 2, 0), 0);
    EXPECT_DOUBLE_EQ(g->RowSum(1, 2, 0), 0);
    EXPECT_THROW(g->RowMin(1, 2, 2), EAdvGridError);
    // A reversed range is only the start: the first column's value, or its error.
    EXPECT_DOUBLE_EQ(g->RowMin(1, 1, 0), 5);
    EXPECT_DOUBLE_EQ(g->RowMax(1, 0, -1), 2);
    EXPECT_THROW(g->RowMax(1, 2, 0), EAdvGridError);
    // A row outside the grid gives 0 rather than reading past it.
    EXPECT_DOUBLE_EQ(g->RowSum(9, 0, 2), 0);
    EXPECT_DOUBLE_EQ(g->RowMax(-1, 0, 2), 0);
}

TEST_F(CalcGrid, CustomCalculationAsksItsEventWithAZeroPreset)
{
    make({"1"});
    EXPECT_DOUBLE_EQ(g->ColumnCustomCalc(1, 1, 1), 0);
    int seen = -1;
    g->OnColumnCalc = [&](TObject*, int ACol, int FromRow, int ToRow, double& Res) {
        EXPECT_DOUBLE_EQ(Res, 0);
        seen = ACol * 100 + FromRow * 10 + ToRow;
        Res = 42;
    };
    EXPECT_DOUBLE_EQ(g->ColumnCustomCalc(2, 1, 3), 42);
    EXPECT_EQ(seen, 213);
}

// ---- The footer row ----

class FooterCalc : public CalcGrid {
public:
    void SetUp() override
    {
        make({"1", "2", "3", "4", "foot"});
        g->FloatingFooter().SetVisible(true);
    }
    int footer() const { return g->RowCount() - 1; }
};

TEST_F(FooterCalc, EveryKindWritesTheColumnsValueAndFollowsEdits)
{
    struct Row {
        TColumnCalcType kind;
        QString text;
    };
    const std::vector<Row> rows = {
        {acSUM, QStringLiteral("10.00")},   {acAVG, QStringLiteral("2.50")},
        {acMIN, QStringLiteral("1.00")},    {acMAX, QStringLiteral("4.00")},
        {acDISTINCT, QStringLiteral("4.00")}, {acCOUNT, QStringLiteral("4")},
    };
    for (const Row& r : rows) {
        g->FloatingFooter().SetColumnCalc(1, r.kind);
        EXPECT_EQ(g->Cells(1, footer()), r.text) << static_cast<int>(r.kind);
    }
    g->FloatingFooter().SetColumnCalc(1, acSTDDEV);
    EXPECT_NEAR(g->Floats(1, footer()), std::sqrt(1.25), 0.01);
    g->FloatingFooter().SetColumnCalc(1, acSUM);
    g->SetCells(1, 2, QStringLiteral("12"));
    g->CalcFooter(1);
    EXPECT_EQ(g->Cells(1, footer()), QStringLiteral("20.00"));
}

// Calculating the footer again, or anything else that changes no text, keeps the parsed columns: the
// store's text generation they are kept by stays put.
TEST_F(FooterCalc, ParsedColumnsOutliveWhatChangesNoText)
{
    for (int r = 1; r <= 4; ++r) g->SetCells(2, r, QString::number(r * 10));
    g->FloatingFooter().SetColumnCalc(1, acSUM);
    g->FloatingFooter().SetColumnCalc(2, acMAX);
    g->CalcFooter(-1);
    const std::uint64_t generation = g->Store().TextGeneration();
    struct Step {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Step> steps = {
        {"footer calculated again", [&] { g->CalcFooter(-1); }},
        {"one footer cell calculated again", [&] { g->CalcFooter(2); }},
        {"row count set as it is", [&] { g->SetRowCount(g->RowCount()); }},
        {"column count set as it is", [&] { g->SetColCount(g->ColCount()); }},
        {"a cell given its own text", [&] { g->SetCells(1, 2, g->Cells(1, 2)); }},
        {"the calculations",
         [&] {
             g->ColumnSum(1, -1, -1);
             g->ColumnMin(2, -1, -1);
             g->ColumnStdDev(2, -1, -1);
         }},
    };
    for (const Step& s : steps) {
        s.apply();
        EXPECT_EQ(g->Store().TextGeneration(), generation) << s.name;
    }
    EXPECT_EQ(g->Cells(1, footer()), QStringLiteral("10.00"));
    EXPECT_EQ(g->Cells(2, footer()), QStringLiteral("40.00"));
    // A change still shows.
    g->SetCells(2, 3, QStringLiteral("75"));
    g->CalcFooter(-1);
    EXPECT_EQ(g->Cells(2, footer()), QStringLiteral("75.00"));
}

TEST_F(FooterCalc, SpreadAndNoneLeaveTheCellAlone)
{
    g->FloatingFooter().SetColumnCalc(1, acSPREAD);
    EXPECT_EQ(g->Cells(1, footer()), QStringLiteral("foot"));
    g->FloatingFooter().SetColumnCalc(1, acNONE);
    EXPECT_EQ(g->Cells(1, footer()), QStringLiteral("foot"));
}

TEST_F(FooterCalc, HiddenRowsCountOnlyWithCalculateHiddenRows)
{
    g->HideRow(2);
    g->FloatingFooter().SetColumnCalc(1, acSUM);
    EXPECT_EQ(g->Cells(1, footer()), QStringLiteral("10.00"));
    g->FloatingFooter().SetCalculateHiddenRows(false);
    g->CalcFooter(1);
    EXPECT_EQ(g->Cells(1, footer()), QStringLiteral("8.00"));
    // One hidden row with them counted: the footer row itself is never in its own sum.
    g->FloatingFooter().SetCalculateHiddenRows(true);
    g->HideRow(1);
    g->CalcFooter(1);
    EXPECT_EQ(g->Cells(1, footer()), QStringLiteral("10.00"));
}

// The extreme starts from the first data row: a text there that is no number is reported, not hidden behind
// the old value.
TEST_F(FooterCalc, AColumnWhoseFirstValueIsNoNumberRaisesOnItsExtreme)
{
    g->FloatingFooter().SetColumnCalc(1, acMAX);
    EXPECT_EQ(g->Cells(1, footer()), QStringLiteral("4.00"));
    g->SetCells(1, 1, QStringLiteral("1.2.3"));
    EXPECT_THROW(g->CalcFooter(1), EAdvGridError);
    g->SetCells(1, 1, QStringLiteral("9"));
    g->CalcFooter(1);
    EXPECT_EQ(g->Cells(1, footer()), QStringLiteral("9.00"));
}

}  // namespace

namespace {

// A descendant that hears the progress of the calculations.
class ReportingGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    std::vector<std::pair<int, int>> seen;
    void ExportNotification(TGridExportState AState, int ARow) override { seen.emplace_back(AState, ARow); }
};

TEST(CalcProgress, ADescendantHearsTheStartEachCountedRowAndTheEnd)
{
    QWidget win;
    ReportingGrid g(&win);
    g.SetColCount(3);
    g.SetRowCount(4);
    g.SetFixedRows(1);
    for (int r = 1; r < 4; ++r) g.SetCells(1, r, QString::number(r));
    EXPECT_DOUBLE_EQ(g.ColumnSum(1, -1, -1), 6);
    const std::vector<std::pair<int, int>> expected = {
        {esExportStart, 1}, {esExportNextRow, 1}, {esExportNextRow, 2}, {esExportNextRow, 3}, {esExportDone, -1}};
    EXPECT_EQ(g.seen, expected);
    // The parsed values serve the second call; the rows are still reported.
    g.seen.clear();
    EXPECT_DOUBLE_EQ(g.ColumnSum(1, -1, -1), 6);
    EXPECT_EQ(g.seen, expected);
}

}  // namespace
