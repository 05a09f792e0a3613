// Row nodes of the grid control at 1,000,000 rows x 4 columns with a node every 10 rows (100,000 nodes of
// span 10, every one with a nested node of span 4):
// - ContractAll (which starts with an ExpandAll) against HideRowList of the same 900,000 rows as one filter
//   level (the floor: the rows moved into the hidden-row store once);
// - ExpandAll of every node contracted on its own against UnHideRowsAll (the floor: every hidden row shown
//   again at once);
// - contracting and expanding one node in the middle against hiding and showing its rows directly.
// Grids are built once per benchmark; each iteration brings them back to the starting state untimed.
// Compare the pairs of one run:
//   GridNodes_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
//                   --benchmark_report_aggregates_only=true
// and read the medians.
#include "bench/BenchMain.h"
#include "controls/grid/AdvGrid.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kCols = 4;
constexpr int kRows = 1000000;
constexpr int kSpan = 10;

// A header row, then nodes at rows 1, 11, 21, ... with a nested node 2 rows below each.
std::unique_ptr<TZurIrovodUdav> makeGrid(bool Nodes)
{
    auto g = std::make_unique<TZurIrovodUdav>();
    g->SetColCount(kCols);
    g->SetRowCount(kRows + 1);
    g->SetFixedRows(1);
    for (int r = 1; r <= kRows; ++r) g->SetCells(1, r, QString::number(r));
    if (Nodes) {
        for (int r = 1; r + kSpan - 1 <= kRows; r += kSpan) {
            g->AddNode(r, kSpan);
            g->AddNode(r + 2, 4);
        }
    }
    return g;
}

// The displayed rows the top nodes cover below them.
void coveredRows(TIntList& Rows)
{
    for (int r = 1; r + kSpan - 1 <= kRows; r += kSpan)
        for (int i = 1; i < kSpan; ++i) Rows.Add(r + i);
}

void BM_ContractAll_Grid(benchmark::State& state)
{
    auto g = makeGrid(true);
    for (auto _ : state) {
        g->ContractAll();
        benchmark::DoNotOptimize(g->RowCount());
        state.PauseTiming();
        g->ExpandAll();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

void BM_ContractAll_HideRowListLimit(benchmark::State& state)
{
    auto g = makeGrid(false);
    TIntList rows(0, 0);
    coveredRows(rows);
    for (auto _ : state) {
        g->HideRowList(rows);
        benchmark::DoNotOptimize(g->RowCount());
        state.PauseTiming();
        g->UnHideRowsAll();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

void BM_ExpandAll_Grid(benchmark::State& state)
{
    auto g = makeGrid(true);
    const auto contractEach = [&] {
        for (int r = kRows - kSpan + 1; r >= 1; r -= kSpan) {
            g->ContractNode(r + 2);
            g->ContractNode(r);
        }
    };
    contractEach();
    for (auto _ : state) {
        g->ExpandAll();
        benchmark::DoNotOptimize(g->RowCount());
        state.PauseTiming();
        contractEach();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

void BM_ExpandAll_UnHideRowsAllLimit(benchmark::State& state)
{
    auto g = makeGrid(false);
    TIntList rows(0, 0);
    coveredRows(rows);
    g->HideRowList(rows);
    for (auto _ : state) {
        g->UnHideRowsAll();
        benchmark::DoNotOptimize(g->RowCount());
        state.PauseTiming();
        g->HideRowList(rows);
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

void BM_ToggleOneNode_Grid(benchmark::State& state)
{
    auto g = makeGrid(true);
    const int node = (kRows / 2 / kSpan) * kSpan + 1;
    for (auto _ : state) {
        g->ContractNode(node);
        g->ExpandNode(node);
        benchmark::DoNotOptimize(g->RowCount());
    }
}

void BM_ToggleOneNode_HideRowsLimit(benchmark::State& state)
{
    auto g = makeGrid(false);
    const int node = (kRows / 2 / kSpan) * kSpan + 1;
    for (auto _ : state) {
        g->HideRows(node + 1, node + kSpan - 1);
        g->UnHideRows(node + 1, node + kSpan - 1);
        benchmark::DoNotOptimize(g->RowCount());
    }
}

}  // namespace

BENCHMARK(BM_ContractAll_Grid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContractAll_HideRowListLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandAll_Grid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandAll_UnHideRowsAllLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToggleOneNode_Grid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToggleOneNode_HideRowsLimit)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
