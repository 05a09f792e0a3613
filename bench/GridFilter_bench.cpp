// Filtering the grid control's rows at 1,000,000 data rows against its limit in the same program: one
// wildcard condition on a text column, applied as a filter level (reading each cell, testing it, hiding the
// failing rows in one call) and switched off again, against MatchFilterExpression over the same texts held in
// a vector (the floor: no cells to read, no rows to hide).
// Compare the pair of one run:
//   GridFilter_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
//                    --benchmark_report_aggregates_only=true
// and read the medians.
#include "bench/BenchMain.h"
#include "controls/foundation/AdvUtil_filter.h"
#include "controls/grid/AdvGrid.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kRows = 1000000;
const QString kCondition = QStringLiteral("*register 9*");

std::vector<QString> texts(int n)
{
    std::vector<QString> v;
    v.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v.push_back(QStringLiteral("Slave %1 register %2").arg(i).arg(i % 977));
    return v;
}

void BM_Filter_MatchFilterExpression(benchmark::State& state)
{
    const std::vector<QString> v = texts(static_cast<int>(state.range(0)));
    const LocaleSettings locale = currentLocaleSettings();
    for (auto _ : state) {
        int kept = 0;
        for (const QString& t : v) kept += MatchFilterExpression(kCondition, t, false, locale);
        benchmark::DoNotOptimize(kept);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Filter_Grid(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<QString> v = texts(n);
    auto g = std::make_unique<TZurIrovodUdav>();
    g->SetColCount(2);
    g->SetRowCount(n + 1);
    for (int r = 0; r < n; ++r) g->SetCells(1, r + 1, v[static_cast<size_t>(r)]);
    TFilterData* f = g->Filter().Add();
    f->SetColumn(1);
    f->SetCondition(kCondition);
    f->SetCaseSensitive(false);
    for (auto _ : state) {
        g->SetFilterActive(true);
        benchmark::DoNotOptimize(g->RowCount());
        g->SetFilterActive(false);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_Filter_MatchFilterExpression)->Arg(kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
