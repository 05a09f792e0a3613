// The costs that grow with the data unless the cell store keeps them flat, each beside its limit in the
// same program:
// - one row inserted and deleted again at the top and in the middle of 1,000 and 1,000,000 rows, under each
//   condition that puts objects or maps in the rows: nothing, a coloured cell on every second row, a node
//   every 100 rows, a merged cell every 100 rows, an active filter (every tenth row hidden), custom heights
//   in the middle. Limits: the middle edit with objects within 2x of the plain one, the 1,000,000-row edit
//   within 3x of the 1,000-row one;
// - FindFirst of the only match, in the last of 1,000,000 rows, against a loop of QString::contains over the
//   same texts (case-insensitive and with match case). Limit 2x;
// - cell reads at random rows against reads from a vector of the same texts.
// Compare the pairs of one run:
//   CellStoreCosts_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
//                        --benchmark_report_aggregates_only=true
// and read the medians.
#include "bench/BenchMain.h"
#include "controls/grid/AdvGrid.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kCols = 4;

enum Condition : int { cPlain, cColourEverySecond, cNodeEvery100, cMergedEvery100, cActiveFilter, cHeightsInMiddle };

// The texts of column 1: "Slave <row> register <row % 977>", never containing the search key but in the
// last row.
QString rowText(int r)
{
    return QStringLiteral("Slave %1 register %2").arg(r).arg(r % 977);
}

std::unique_ptr<TZurIrovodUdav> makeGrid(int rows, Condition cond)
{
    auto g = std::make_unique<TZurIrovodUdav>();
    g->SetColCount(kCols);
    g->SetRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) g->SetCells(1, r, rowText(r));
    switch (cond) {
    case cPlain:
        break;
    case cColourEverySecond:
        for (int r = 1; r <= rows; r += 2) g->CellProperties(2, r)->SetBrushColor(clYellow);
        break;
    case cNodeEvery100:
        for (int r = 1; r + 100 <= rows; r += 100) g->AddNode(r, 100);
        break;
    case cMergedEvery100:
        for (int r = 1; r + 1 <= rows; r += 100) g->MergeCells(2, r, 2, 2);
        break;
    case cActiveFilter: {
        for (int r = 1; r <= rows; ++r) g->SetCells(3, r, r % 10 == 5 ? QStringLiteral("out") : QStringLiteral("in"));
        TFilterData* f = g->Filter().Add();
        f->SetColumn(3);
        f->SetCondition(QStringLiteral("in"));
        g->SetFilterActive(true);
        break;
    }
    case cHeightsInMiddle:
        for (int r = rows / 2 - 50; r < rows / 2 + 50; ++r) g->SetRowHeights(r, 30 + r % 7);
        break;
    }
    return g;
}

// Insert + delete of one row, at the top (below the fixed row) or in the middle; the grid keeps its size.
void BM_InsertDeleteRow(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const auto cond = static_cast<Condition>(state.range(1));
    const bool middle = state.range(2) != 0;
    auto g = makeGrid(rows, cond);
    // A node's row in the middle would take its span along: one row after the middle node row.
    const int at = middle ? g->RowCount() / 2 + 3 : 2;
    for (auto _ : state) {
        g->InsertRows(at, 1);
        g->DeleteRows(at, 1);
    }
    benchmark::DoNotOptimize(g->RowCount());
}

void editArgs(benchmark::internal::Benchmark* b)
{
    for (int cond : {cPlain, cColourEverySecond, cNodeEvery100, cMergedEvery100, cActiveFilter, cHeightsInMiddle})
        for (int middle : {0, 1})
            for (int rows : {1000, 1000000}) b->Args({rows, cond, middle});
    b->ArgNames({"rows", "cond", "middle"});
}

// FindFirst of the only match, in the last row.
constexpr int kFindRows = 1000000;

std::unique_ptr<TZurIrovodUdav> makeFindGrid()
{
    auto g = std::make_unique<TZurIrovodUdav>();
    g->SetColCount(2);
    g->SetRowCount(kFindRows + 1);
    for (int r = 1; r <= kFindRows; ++r) g->SetCells(1, r, rowText(r));
    g->SetCells(1, kFindRows, QStringLiteral("Slave end register Needle"));
    return g;
}

std::vector<QString> findTexts()
{
    std::vector<QString> v;
    v.reserve(kFindRows);
    for (int r = 1; r <= kFindRows; ++r) v.push_back(rowText(r));
    v.back() = QStringLiteral("Slave end register Needle");
    return v;
}

void BM_FindFirstLast_Grid(benchmark::State& state)
{
    const bool matchCase = state.range(0) != 0;
    auto g = makeFindGrid();
    const TFindParams p = matchCase ? TFindParams{fnMatchCase} : TFindParams{};
    const QString key = matchCase ? QStringLiteral("Needle") : QStringLiteral("nEEdle");
    for (auto _ : state) {
        const TPoint hit = g->FindFirst(key, p);
        if (hit.Y != kFindRows) state.SkipWithError("wrong hit");
        benchmark::DoNotOptimize(hit);
    }
}

void BM_FindFirstLast_ContainsLoop(benchmark::State& state)
{
    const bool matchCase = state.range(0) != 0;
    const std::vector<QString> v = findTexts();
    const QString key = matchCase ? QStringLiteral("Needle") : QStringLiteral("nEEdle");
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (auto _ : state) {
        std::size_t hit = 0;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i].contains(key, cs)) {
                hit = i;
                break;
            }
        benchmark::DoNotOptimize(hit);
    }
}

// Reads at random rows (the store's row blocks out of the cache) against a vector of the same texts.
constexpr int kReadRows = 1000000;
constexpr int kReads = 100000;

std::vector<int> randomRows()
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pick(1, kReadRows);
    std::vector<int> v(kReads);
    for (int& r : v) r = pick(rng);
    return v;
}

void BM_ReadRandomRows_Grid(benchmark::State& state)
{
    auto g = makeGrid(kReadRows, cPlain);
    const std::vector<int> at = randomRows();
    for (auto _ : state) {
        qsizetype total = 0;
        for (int r : at) total += g->Cells(1, r).size();
        benchmark::DoNotOptimize(total);
    }
    state.counters["per_read"] =
        benchmark::Counter(kReads, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReadRandomRows_Vector(benchmark::State& state)
{
    std::vector<QString> v;
    v.reserve(kReadRows + 1);
    v.emplace_back();
    for (int r = 1; r <= kReadRows; ++r) v.push_back(rowText(r));
    const std::vector<int> at = randomRows();
    for (auto _ : state) {
        qsizetype total = 0;
        for (int r : at) total += QString(v[static_cast<std::size_t>(r)]).size();
        benchmark::DoNotOptimize(total);
    }
    state.counters["per_read"] =
        benchmark::Counter(kReads, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_InsertDeleteRow)->Apply(editArgs);
BENCHMARK(BM_FindFirstLast_Grid)->Arg(0)->Arg(1)->ArgName("matchCase")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFirstLast_ContainsLoop)->Arg(0)->Arg(1)->ArgName("matchCase")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRandomRows_Grid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadRandomRows_Vector)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
