// Hidden rows at scale: hiding every second row of N, the display <-> real maps at the start, the middle and
// the end of the grid and at random rows (per lookup, N = 1,000 and 1,000,000), and reading and writing cells
// by displayed row. Peers in the same run: the same lookups with nothing hidden (the identity, the floor), an
// array of the shown rows' real indexes (displayed -> real is one load: the natural peer, a static map that
// cannot be updated) and a binary search over that array (real -> displayed).
// Compare the pairs of one run: --benchmark_enable_random_interleaving=true --benchmark_repetitions=5.
#include "bench/BenchMain.h"
#include "platform/StringGrid.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// The width matters only in the two cell benchmarks, which touch kCols cells in each displayed row
// and divide their time by shown * kCols; the hiding and lookup benchmarks work on rows alone.
constexpr int kCols = 10;

std::unique_ptr<TStringGrid> makeGrid(int rows, bool hideEverySecond)
{
    // The cells are left unset here, so a benchmark that reads texts has to fill them itself.
    auto g = std::make_unique<TStringGrid>();
    g->SetColCount(kCols);
    g->SetRowCount(rows);
    if (hideEverySecond) {
        // Real rows 1, 3, 5 and so on are hidden in one call, so displayed row d is real row 2 *
        // d: of 1,000 rows 500 stay, and displayed row 499 is real row 998. The peers' arrays rely
        // on this same pattern.
        std::vector<int> odd;
        for (int r = 1; r < rows; r += 2) odd.push_back(r);
        g->SetRowListHidden(odd, true);
    }
    return g;
}

// Displayed positions at the start, the middle and the end.
std::vector<int> probes(int shown)
{
    // With 500 rows shown this gives 0, 1, 2, 249, 250, 251, 497, 498, 499. Fewer than 3 shown
    // rows would give negative positions, so callers need a larger grid.
    return {0, 1, 2, shown / 2 - 1, shown / 2, shown / 2 + 1, shown - 3, shown - 2, shown - 1};
}

void BM_HideEverySecondRow_List(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    // Built once outside the loop, so the timing holds the hiding and not the making of the list.
    std::vector<int> odd;
    for (int r = 1; r < rows; r += 2) odd.push_back(r);
    for (auto _ : state) {
        state.PauseTiming();
        // Hiding lasts, so each iteration needs a new grid; on a reused one the second call would
        // find its rows hidden already.
        auto g = makeGrid(rows, false);
        state.ResumeTiming();
        g->SetRowListHidden(odd, true);
        // Reading the count inside the timed part also charges this benchmark for any work put off
        // until the count is asked for.
        benchmark::DoNotOptimize(g->RowCount());
        state.PauseTiming();
        // Freed while the timing is paused; left to the end of the scope, the grid would be
        // destroyed after ResumeTiming and its release counted.
        g.reset();
        state.ResumeTiming();
    }
}

void BM_HideEverySecondRow_OneByOne(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto g = makeGrid(rows, false);
        state.ResumeTiming();
        // The bound is the first row count and not RowCount(), which falls as rows are hidden and
        // would end the loop early.
        for (int r = 1; r < rows; r += 2) g->SetRowHidden(r, true);
        benchmark::DoNotOptimize(g->RowCount());
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    // The rate counts rows / 2 hidden rows per iteration, and kInvert turns it into time per row:
    // 1,000 rows hidden in 1 ms show as 1 ms / 500 = 2 us.
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(rows / 2),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

template <class Lookup>
void benchLookups(benchmark::State& state, bool hidden, Lookup&& lookup)
{
    const int rows = static_cast<int>(state.range(0));
    auto g = makeGrid(rows, hidden);
    // The positions come from the displayed count, so with rows hidden they span 0 to rows / 2 - 1
    // and stay valid for RealRowOf.
    const std::vector<int> at = probes(g->RowCount());
    std::vector<int> real;
    // The real rows are taken from the grid's own map, so a real -> displayed benchmark asks only
    // about shown rows, never a hidden one. It also means that the map has been used before the
    // timing starts.
    for (int d : at) real.push_back(g->RealRowOf(d));
    for (auto _ : state) lookup(*g, at, real);
    state.counters["per_lookup"] = benchmark::Counter(static_cast<double>(at.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void BM_DisplToReal_EverySecondHidden(benchmark::State& state)
{
    benchLookups(state, true, [](TStringGrid& g, const std::vector<int>& at, const std::vector<int>&) {
        for (int d : at) benchmark::DoNotOptimize(g.RealRowOf(d));
    });
}

void BM_RealToDispl_EverySecondHidden(benchmark::State& state)
{
    benchLookups(state, true, [](TStringGrid& g, const std::vector<int>&, const std::vector<int>& real) {
        for (int r : real) benchmark::DoNotOptimize(g.DisplRowOf(r));
    });
}

void BM_DisplToReal_NothingHidden(benchmark::State& state)
{
    benchLookups(state, false, [](TStringGrid& g, const std::vector<int>& at, const std::vector<int>&) {
        for (int d : at) benchmark::DoNotOptimize(g.RealRowOf(d));
    });
}

// The peer: a binary search over the shown rows' real indexes.
void BM_DisplToReal_SortedVectorLowerBound(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    std::vector<int> shown;
    for (int r = 0; r < rows; r += 2) shown.push_back(r);
    const std::vector<int> at = probes(static_cast<int>(shown.size()));
    std::vector<int> real;
    for (int d : at) real.push_back(shown[static_cast<std::size_t>(d)]);
    // The searched values are real rows and the distance from begin() is the displayed one: real
    // row 498 is found at index 249. The pair to compare is therefore
    // BM_RealToDispl_EverySecondHidden.
    for (auto _ : state)
        for (int r : real) benchmark::DoNotOptimize(std::lower_bound(shown.begin(), shown.end(), r) - shown.begin());
    state.counters["per_lookup"] = benchmark::Counter(static_cast<double>(at.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

// Random displayed rows: a sequence long enough that the big grid's lookups leave the caches.
std::vector<int> randomProbes(int shown)
{
    // The fixed seed gives the same sequence for the same shown count, so the grid and its array
    // peer look up identical rows.
    std::mt19937 rng(12345);
    // Both bounds are inclusive, hence shown - 1; shown must be at least 1.
    std::uniform_int_distribution<int> pick(0, shown - 1);
    std::vector<int> out(4096);
    for (int& d : out) d = pick(rng);
    return out;
}

// Must list exactly the rows that makeGrid leaves shown, index d holding real row 2 * d; otherwise
// the peers would answer another question than the grid.
std::vector<int> everySecondRow(int rows)
{
    std::vector<int> shown;
    for (int r = 0; r < rows; r += 2) shown.push_back(r);
    return shown;
}

// n must be the number of lookups one call of lookups() makes, as per_lookup is the iteration's
// time divided by it.
template <class Lookups>
void perLookup(benchmark::State& state, std::size_t n, Lookups&& lookups)
{
    for (auto _ : state) lookups();
    state.counters["per_lookup"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                                                  benchmark::Counter::kInvert);
}

// The natural peer at the fixed positions: the shown rows' array, indexed.
void BM_DisplToReal_ShownRowArray(benchmark::State& state)
{
    const std::vector<int> shown = everySecondRow(static_cast<int>(state.range(0)));
    const std::vector<int> at = probes(static_cast<int>(shown.size()));
    perLookup(state, at.size(), [&] {
        for (int d : at) benchmark::DoNotOptimize(shown[static_cast<std::size_t>(d)]);
    });
}

void BM_DisplToReal_Random_EverySecondHidden(benchmark::State& state)
{
    auto g = makeGrid(static_cast<int>(state.range(0)), true);
    const std::vector<int> at = randomProbes(g->RowCount());
    perLookup(state, at.size(), [&] {
        for (int d : at) benchmark::DoNotOptimize(g->RealRowOf(d));
    });
}

void BM_DisplToReal_Random_ShownRowArray(benchmark::State& state)
{
    const std::vector<int> shown = everySecondRow(static_cast<int>(state.range(0)));
    const std::vector<int> at = randomProbes(static_cast<int>(shown.size()));
    perLookup(state, at.size(), [&] {
        for (int d : at) benchmark::DoNotOptimize(shown[static_cast<std::size_t>(d)]);
    });
}

void BM_RealToDispl_Random_EverySecondHidden(benchmark::State& state)
{
    auto g = makeGrid(static_cast<int>(state.range(0)), true);
    std::vector<int> real;
    // Mapped to real rows before the timing; the random order is kept, and each row is a shown
    // one.
    for (int d : randomProbes(g->RowCount())) real.push_back(g->RealRowOf(d));
    perLookup(state, real.size(), [&] {
        for (int r : real) benchmark::DoNotOptimize(g->DisplRowOf(r));
    });
}

void BM_RealToDispl_Random_ShownRowArrayLowerBound(benchmark::State& state)
{
    const std::vector<int> shown = everySecondRow(static_cast<int>(state.range(0)));
    std::vector<int> real;
    for (int d : randomProbes(static_cast<int>(shown.size()))) real.push_back(shown[static_cast<std::size_t>(d)]);
    perLookup(state, real.size(), [&] {
        for (int r : real) benchmark::DoNotOptimize(std::lower_bound(shown.begin(), shown.end(), r) - shown.begin());
    });
}

// Every displayed row's cells read (or written) through Cells(column, displayed row).
void BM_ReadCellsByDisplayedRow(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const bool hidden = state.range(1) != 0;
    // Made with nothing hidden even for the hidden case: the fill below goes by displayed row, and
    // only while all rows show does it reach every one of them.
    auto g = makeGrid(rows, false);
    const QString text = QStringLiteral("cell");
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c) g->SetCells(c, r, text);
    if (hidden) {
        std::vector<int> odd;
        for (int r = 1; r < rows; r += 2) odd.push_back(r);
        g->SetRowListHidden(odd, true);
    }
    const int shown = g->RowCount();
    for (auto _ : state) {
        qsizetype total = 0;
        for (int r = 0; r < shown; ++r)
            for (int c = 0; c < kCols; ++c) total += g->Cells(c, r).size();
        benchmark::DoNotOptimize(total);
    }
    // Hiding halves the cells read, 5,000,000 instead of 10,000,000, so compare per_cell and not
    // the time of an iteration.
    state.counters["per_cell"] = benchmark::Counter(static_cast<double>(shown) * kCols,
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void BM_WriteCellsByDisplayedRow(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const bool hidden = state.range(1) != 0;
    auto g = makeGrid(rows, hidden);
    const int shown = g->RowCount();
    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    bool flip = false;
    for (auto _ : state) {
        // The text alternates between passes, so each write changes the cell's value instead of
        // storing an equal one.
        const QString& t = flip ? a : b;
        for (int r = 0; r < shown; ++r)
            for (int c = 0; c < kCols; ++c) g->SetCells(c, r, t);
        flip = !flip;
    }
    state.counters["per_cell"] = benchmark::Counter(static_cast<double>(shown) * kCols,
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_HideEverySecondRow_List)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HideEverySecondRow_OneByOne)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// An iteration makes 9 lookups at the fixed positions and 4,096 at the random ones, so only
// per_lookup compares across the two kinds.
BENCHMARK(BM_DisplToReal_EverySecondHidden)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_RealToDispl_EverySecondHidden)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_DisplToReal_NothingHidden)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_DisplToReal_SortedVectorLowerBound)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_DisplToReal_ShownRowArray)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_DisplToReal_Random_EverySecondHidden)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_DisplToReal_Random_ShownRowArray)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_RealToDispl_Random_EverySecondHidden)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_RealToDispl_Random_ShownRowArrayLowerBound)->Arg(1000)->Arg(1000000);
// The second argument is the hidden flag read through range(1): 0 shows all rows, 1 hides every
// second one.
BENCHMARK(BM_ReadCellsByDisplayedRow)->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCellsByDisplayedRow)->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
