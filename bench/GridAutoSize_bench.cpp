// Fitting a column of 1,000,000 texts to its widest text, against the limit of measuring each distinct
// text once with QFontMetrics in the same font. Two columns: every text distinct, and a quarter of them
// distinct. The fit starts with an empty width cache in every iteration (the first fit after the texts
// changed); the warm case is the same fit again with the widths already measured (beyond the number of
// lines the cache keeps between calls, as with a million distinct texts, it measures them again).
// Compare the pairs of one run: --benchmark_enable_random_interleaving=true --benchmark_repetitions=5.
#include "bench/BenchMain.h"
#include "controls/grid/AdvGrid.h"

#include <benchmark/benchmark.h>

#include <QFontMetrics>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

QString textOf(int i) { return QStringLiteral("Node %1 / register %2").arg(i).arg(i % 97); }

struct Column {
    std::unique_ptr<TZurIrovodUdav> grid;
    std::vector<QString> distinct;
};

Column& columnOf(int rows, int distinct)
{
    static std::map<std::pair<int, int>, Column> made;
    Column& c = made[{rows, distinct}];
    if (c.grid) return c;
    c.grid = std::make_unique<TZurIrovodUdav>();
    c.grid->SetColCount(2);
    c.grid->SetRowCount(rows + 1);
    c.grid->ColumnSize().SetRows(arNormal);
    for (int i = 0; i < distinct; ++i) c.distinct.push_back(textOf(i));
    for (int r = 0; r < rows; ++r) c.grid->SetCells(1, r + 1, c.distinct[size_t(r % distinct)]);
    return c;
}

void BM_AutoSizeCol(benchmark::State& state)
{
    Column& c = columnOf(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        c.grid->TextWidthCache().clear();
        state.ResumeTiming();
        c.grid->AutoSizeCol(1, 0);
        benchmark::DoNotOptimize(c.grid->ColWidths(1));
    }
}

void BM_AutoSizeCol_Warm(benchmark::State& state)
{
    Column& c = columnOf(int(state.range(0)), int(state.range(1)));
    c.grid->AutoSizeCol(1, 0);
    for (auto _ : state) {
        c.grid->AutoSizeCol(1, 0);
        benchmark::DoNotOptimize(c.grid->ColWidths(1));
    }
}

void BM_DistinctWidths_QFontMetrics(benchmark::State& state)
{
    Column& c = columnOf(int(state.range(0)), int(state.range(1)));
    const QFontMetrics fm(c.grid->Font().ToQFont());
    for (auto _ : state) {
        int widest = 0;
        for (const QString& t : c.distinct) widest = std::max(widest, fm.horizontalAdvance(t));
        benchmark::DoNotOptimize(widest);
    }
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Args({1000000, 1000000})->Args({1000000, 250000})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_AutoSizeCol)->Apply(sizes);
BENCHMARK(BM_AutoSizeCol_Warm)->Apply(sizes);
BENCHMARK(BM_DistinctWidths_QFontMetrics)->Apply(sizes);

int main(int argc, char** argv) { return benchmain::RunWithApplication(argc, argv); }
