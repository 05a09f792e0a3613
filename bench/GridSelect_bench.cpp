// Selecting everything and asking how many cells are selected, at 1,000 and 1,000,000 rows x 10 columns:
// the grid answers from the rectangle, so both sizes cost the same. The peer lists every cell of the
// rectangle first (what a count built by enumeration costs, the figure the grid must stay away from), and
// reading the last selected cell shows indexing is arithmetic too.
// Compare the pairs of one run: --benchmark_enable_random_interleaving=true --benchmark_repetitions=5.
#include "bench/BenchMain.h"
#include "controls/grid/AdvGrid.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kCols = 10;

// One grid per size, made once: building a million rows is not what is measured.
TZurIrovodUdav& gridOf(int rows)
{
    static std::map<int, std::unique_ptr<TZurIrovodUdav>> grids;
    auto& g = grids[rows];
    if (!g) {
        g = std::make_unique<TZurIrovodUdav>();
        g->SetColCount(kCols);
        g->SetRowCount(rows);
    }
    return *g;
}

void BM_SelectAllCount_AdvGrid(benchmark::State& state)
{
    TZurIrovodUdav& g = gridOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        g.SelectCells(g.FixedCols(), g.FixedRows(), g.ColCount() - 1, g.RowCount() - 1);
        benchmark::DoNotOptimize(g.SelectedCellsCount());
    }
}

void BM_SelectAllLastCell_AdvGrid(benchmark::State& state)
{
    TZurIrovodUdav& g = gridOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        g.SelectCells(g.FixedCols(), g.FixedRows(), g.ColCount() - 1, g.RowCount() - 1);
        const int n = g.SelectedCellsCount();
        benchmark::DoNotOptimize(g.SelectedCell(n - 1));
    }
}

void BM_SelectAllCount_EnumeratedList(benchmark::State& state)
{
    TZurIrovodUdav& g = gridOf(static_cast<int>(state.range(0)));
    std::vector<std::uint64_t> list;
    for (auto _ : state) {
        g.SelectCells(g.FixedCols(), g.FixedRows(), g.ColCount() - 1, g.RowCount() - 1);
        const TGridRect s = g.Selection();
        list.clear();
        for (int c = s.Left; c <= s.Right; ++c)
            for (int r = s.Top; r <= s.Bottom; ++r) list.push_back(TSelectedCellList::Key(c, r));
        benchmark::DoNotOptimize(list.size());
    }
}

}  // namespace

BENCHMARK(BM_SelectAllCount_AdvGrid)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_SelectAllLastCell_AdvGrid)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_SelectAllCount_EnumeratedList)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
