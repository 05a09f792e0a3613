// Grouping, column calculations and the floating footer at 1,000,000 data rows, each against its limit in
// the same program:
// - Group on a column of 100,000 distinct texts (sort included; with the sort's default of ordering equal
//   keys by the following columns, and by the keys alone) against std::sort of the same keys plus one pass
//   over them; UnGroup against the same;
// - ColumnSum, ColumnAvg, ColumnMin, ColumnMax and ColumnStdDev against a plain loop over the parsed doubles,
//   ColumnDistinct against sort + unique of the texts;
// - one scrolled frame of a grid with a visible floating footer at 1,000,000 rows against 1,000 rows;
// - and, without a limit, the first ColumnSum after an edit: the column parsed anew.
// The benchmarks share one grid: each puts it in its known state before it times (the rows in their first
// order, the column parsed), so the interleaved order does not change what a figure measures. Compare the
// pairs of one run:
//   GridGroup_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
//                   --benchmark_report_aggregates_only=true
// and read the medians; the ratios of the pairs are printed at the end. Faults counts the page faults of
// the last timed call (first touches of fresh memory, costly on a virtual machine).
#include "bench/BenchMain.h"
#include "bench/MedianRatios.h"
#include "bench/MemorySampler.h"
#include "controls/grid/AdvGrid.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kDistinct = 100000;

// Column 1: one of 100,000 texts; column 2: numbers.
struct Data {
    std::vector<QString> key, number;
    std::vector<double> value;
    Data()
    {
        std::mt19937 rnd(26);
        for (int r = 0; r < kRows; ++r) {
            key.push_back(QStringLiteral("k%1").arg(rnd() % kDistinct, 6, 10, QLatin1Char('0')));
            const double v = static_cast<double>(rnd() % 10000000) / 100.0;
            value.push_back(v);
            number.push_back(QString::number(v, 'f', 2));
        }
    }
};

const Data& data()
{
    static const Data d;
    return d;
}

// The data rows in their first order (a Group and UnGroup leaves them sorted on the keys).
void fill(TZurIrovodUdav& g, int rows)
{
    const Data& d = data();
    for (int r = 0; r < rows; ++r) {
        g.SetCells(1, r + 1, d.key[static_cast<std::size_t>(r)]);
        g.SetCells(2, r + 1, d.number[static_cast<std::size_t>(r)]);
        g.SetCells(3, r + 1, d.number[static_cast<std::size_t>(r)]);
    }
}

std::unique_ptr<TZurIrovodUdav> makeGrid(int rows)
{
    auto p = std::make_unique<TZurIrovodUdav>();
    p->SetColCount(4);
    p->SetRowCount(rows + 1);
    p->SetFixedCols(1);
    fill(*p, rows);
    return p;
}

TZurIrovodUdav& grid()
{
    static std::unique_ptr<TZurIrovodUdav> g = makeGrid(kRows);
    return *g;
}

// Untimed: the shared grid with its rows in their first order, as std::sort's peer gets the keys.
void restoreRows(benchmark::State& state, TZurIrovodUdav& g)
{
    state.PauseTiming();
    fill(g, kRows);
    state.ResumeTiming();
}

// ---- Group and UnGroup ----

// Group timed, UnGroup untimed between iterations.
void timeGroup(benchmark::State& state, TZurIrovodUdav& g)
{
    long faults = 0;
    for (auto _ : state) {
        restoreRows(state, g);
        const long before = benchmem::minorFaults();
        g.Group(1);
        benchmark::DoNotOptimize(g.RowCount());
        state.PauseTiming();
        faults = benchmem::minorFaults() - before;
        g.UnGroup();
        state.ResumeTiming();
    }
    state.counters["Faults"] = static_cast<double>(faults);
}

void BM_Group_Grid(benchmark::State& state)
{
    timeGroup(state, grid());
}

// The same with SortSettings.Full off: the sort orders by the keys alone, as the peer does, instead of
// ordering equal keys by the following columns.
void BM_GroupKeysOnly_Grid(benchmark::State& state)
{
    TZurIrovodUdav& g = grid();
    g.SortSettings().SetFull(false);
    timeGroup(state, g);
    g.SortSettings().SetFull(true);
}

void BM_UnGroup_Grid(benchmark::State& state)
{
    TZurIrovodUdav& g = grid();
    for (auto _ : state) {
        restoreRows(state, g);
        state.PauseTiming();
        g.Group(1);
        state.ResumeTiming();
        g.UnGroup();
        benchmark::DoNotOptimize(g.RowCount());
    }
}

void BM_Group_StdSortPlusPass(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QString> v = data().key;
        const long before = benchmem::minorFaults();
        state.ResumeTiming();
        std::sort(v.begin(), v.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
        // The pass: where each run of equal keys starts.
        std::vector<int> starts;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (i == 0 || v[i] != v[i - 1]) starts.push_back(static_cast<int>(i));
        benchmark::DoNotOptimize(starts.data());
        state.counters["Faults"] = static_cast<double>(benchmem::minorFaults() - before);
    }
}

// ---- Calculations ----

// The peers loop over doubles parsed already: so do these. Whatever ran before (a Group moves every row)
// left the column to be parsed anew; that is done once before the timing.
template <class F>
void calcBench(benchmark::State& state, F&& calc)
{
    TZurIrovodUdav& g = grid();
    benchmark::DoNotOptimize(calc(g));
    for (auto _ : state) benchmark::DoNotOptimize(calc(g));
}

void BM_ColumnSum_Grid(benchmark::State& s) { calcBench(s, [](TZurIrovodUdav& g) { return g.ColumnSum(2, -1, -1); }); }
void BM_ColumnAvg_Grid(benchmark::State& s) { calcBench(s, [](TZurIrovodUdav& g) { return g.ColumnAvg(2, -1, -1); }); }
void BM_ColumnMin_Grid(benchmark::State& s) { calcBench(s, [](TZurIrovodUdav& g) { return g.ColumnMin(2, -1, -1); }); }
void BM_ColumnMax_Grid(benchmark::State& s) { calcBench(s, [](TZurIrovodUdav& g) { return g.ColumnMax(2, -1, -1); }); }
void BM_ColumnStdDev_Grid(benchmark::State& s)
{
    calcBench(s, [](TZurIrovodUdav& g) { return g.ColumnStdDev(2, -1, -1); });
}

// The first sum after one cell of the column changed: every text of the column is parsed again.
void BM_ColumnSumAfterEdit_Grid(benchmark::State& state)
{
    TZurIrovodUdav& g = grid();
    const QString was = g.Cells(2, kRows / 2);
    const QString texts[2] = {QStringLiteral("1.50"), QStringLiteral("2.50")};
    int flip = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.SetCells(2, kRows / 2, texts[flip ^= 1]);
        state.ResumeTiming();
        benchmark::DoNotOptimize(g.ColumnSum(2, -1, -1));
    }
    // After the timed loop: untimed.
    g.SetCells(2, kRows / 2, was);
}

void BM_Sum_PlainLoop(benchmark::State& state)
{
    const std::vector<double>& v = data().value;
    for (auto _ : state) {
        double sum = 0;
        for (double x : v) sum += x;
        benchmark::DoNotOptimize(sum);
    }
}

void BM_Min_PlainLoop(benchmark::State& state)
{
    const std::vector<double>& v = data().value;
    for (auto _ : state) {
        double m = v.front();
        for (double x : v) m = std::min(m, x);
        benchmark::DoNotOptimize(m);
    }
}

void BM_StdDev_PlainLoop(benchmark::State& state)
{
    const std::vector<double>& v = data().value;
    for (auto _ : state) {
        double sum = 0;
        for (double x : v) sum += x;
        const double avg = sum / static_cast<double>(v.size());
        double sq = 0;
        for (double x : v) sq += (x - avg) * (x - avg);
        benchmark::DoNotOptimize(std::sqrt(sq / static_cast<double>(v.size())));
    }
}

void BM_ColumnDistinct_Grid(benchmark::State& s)
{
    calcBench(s, [](TZurIrovodUdav& g) { return g.ColumnDistinct(1, -1, -1); });
}

void BM_Distinct_SortUnique(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<QString> v = data().key;
        std::sort(v.begin(), v.end());
        benchmark::DoNotOptimize(std::unique(v.begin(), v.end()) - v.begin());
    }
}

// ---- A scrolled frame with the floating footer ----

void BM_FooterFrame_Grid(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    std::unique_ptr<TZurIrovodUdav> g = makeGrid(rows);
    g->resize(800, 600);
    g->SetRowCount(g->RowCount() + 1);
    g->FloatingFooter().SetVisible(true);
    g->FloatingFooter().SetColumnCalc(2, acSUM);
    g->show();
    QImage img(g->size(), QImage::Format_ARGB32_Premultiplied);
    int top = 1;
    for (auto _ : state) {
        top = top >= 200 ? 1 : top + 1;
        g->SetTopRow(top);
        g->render(&img);
        benchmark::DoNotOptimize(img.bits());
    }
}

}  // namespace

BENCHMARK(BM_Group_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GroupKeysOnly_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UnGroup_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Group_StdSortPlusPass)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ColumnSum_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnAvg_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnMin_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnMax_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnStdDev_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnSumAfterEdit_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sum_PlainLoop)->Arg(kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Min_PlainLoop)->Arg(kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdDev_PlainLoop)->Arg(kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnDistinct_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Distinct_SortUnique)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FooterFrame_Grid)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const std::string n = "/" + std::to_string(kRows);
    benchratio::RatioReporter report({
        {"BM_Group_Grid" + n, "BM_Group_StdSortPlusPass" + n},
        {"BM_GroupKeysOnly_Grid" + n, "BM_Group_StdSortPlusPass" + n},
        {"BM_UnGroup_Grid" + n, "BM_Group_StdSortPlusPass" + n},
        {"BM_ColumnSum_Grid" + n, "BM_Sum_PlainLoop" + n},
        {"BM_ColumnAvg_Grid" + n, "BM_Sum_PlainLoop" + n},
        {"BM_ColumnMin_Grid" + n, "BM_Min_PlainLoop" + n},
        {"BM_ColumnMax_Grid" + n, "BM_Min_PlainLoop" + n},
        {"BM_ColumnStdDev_Grid" + n, "BM_StdDev_PlainLoop" + n},
        {"BM_ColumnSumAfterEdit_Grid" + n, "BM_Sum_PlainLoop" + n},
        {"BM_ColumnDistinct_Grid" + n, "BM_Distinct_SortUnique" + n},
        {"BM_FooterFrame_Grid/1000000", "BM_FooterFrame_Grid/1000"},
    }, true);
    return benchmain::RunWithApplication(argc, argv, &report);
}
