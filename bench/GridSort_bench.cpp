// Sorting the grid control's rows at 1,000,000 data rows, each against its limit in the same program:
// - by a text column (random texts, ordinal comparison) against std::sort of the same strings with the
//   same comparison;
// - by two text columns through the sort index (the first with 1,000 distinct values, so the second decides
//   often), stable, against std::stable_sort of the same string pairs;
// - by a numeric column against parsing the same texts into numbers and std::sort of those numbers.
// The grid sorts include reading the cells, building the keys and moving the rows (with the row flags and
// the cross-reference). Between iterations the grid is put back in its first order with QUnSort, untimed.
// Compare the pairs of one run:
//   GridSort_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
//                  --benchmark_report_aggregates_only=true
// and read the medians.
#include "bench/BenchMain.h"
#include "controls/grid/AdvGrid.h"
#include "platform/SysUtils.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int kRows = 1000000;

QString randomWord(std::mt19937& rnd, int minLen, int maxLen)
{
    const int n = minLen + static_cast<int>(rnd() % static_cast<unsigned>(maxLen - minLen + 1));
    QString s(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) s[i] = QChar(u'a' + static_cast<char16_t>(rnd() % 26));
    return s;
}

// Column 0: random texts; column 1: one of 1,000 texts; column 2: random texts; column 3: numbers.
struct Data {
    std::vector<QString> text, group, second, number;
    Data()
    {
        std::mt19937 rnd(2024);
        std::vector<QString> groups;
        for (int i = 0; i < 1000; ++i) groups.push_back(randomWord(rnd, 6, 10));
        for (int r = 0; r < kRows; ++r) {
            text.push_back(randomWord(rnd, 6, 14));
            group.push_back(groups[rnd() % groups.size()]);
            second.push_back(randomWord(rnd, 6, 14));
            number.push_back(QString::number(static_cast<double>(rnd() % 10000000) / 100.0, 'f', 2));
        }
    }
};

const Data& data()
{
    static const Data d;
    return d;
}

TZurIrovodUdav& grid()
{
    static std::unique_ptr<TZurIrovodUdav> g = [] {
        auto p = std::make_unique<TZurIrovodUdav>();
        const Data& d = data();
        p->SetColCount(4);
        p->SetRowCount(kRows + 1);
        for (int r = 0; r < kRows; ++r) {
            p->SetCells(0, r + 1, d.text[static_cast<std::size_t>(r)]);
            p->SetCells(1, r + 1, d.group[static_cast<std::size_t>(r)]);
            p->SetCells(2, r + 1, d.second[static_cast<std::size_t>(r)]);
            p->SetCells(3, r + 1, d.number[static_cast<std::size_t>(r)]);
        }
        p->InitSortXRef();
        return p;
    }();
    return *g;
}

void unsort(benchmark::State& state, TZurIrovodUdav& g)
{
    state.PauseTiming();
    g.QUnSort();
    state.ResumeTiming();
}

void BM_SortText_Grid(benchmark::State& state)
{
    TZurIrovodUdav& g = grid();
    for (auto _ : state) {
        g.Sort(0, sdAscending);
        benchmark::DoNotOptimize(g.Cells(0, 1));
        unsort(state, g);
    }
}

void BM_SortText_StdSort(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QString> v = data().text;
        state.ResumeTiming();
        std::sort(v.begin(), v.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
        benchmark::DoNotOptimize(v.data());
    }
}

void BM_SortTwoColumns_Grid(benchmark::State& state)
{
    TZurIrovodUdav& g = grid();
    for (auto _ : state) {
        g.SortIndexes().Clear();
        g.SortIndexes().AddIndex(1, true);
        g.SortIndexes().AddIndex(2, true);
        g.QSortIndexed();
        benchmark::DoNotOptimize(g.Cells(1, 1));
        unsort(state, g);
    }
}

void BM_SortTwoColumns_StdStableSort(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::pair<QString, QString>> v;
        v.reserve(kRows);
        for (int r = 0; r < kRows; ++r) v.emplace_back(data().group[static_cast<std::size_t>(r)], data().second[static_cast<std::size_t>(r)]);
        state.ResumeTiming();
        std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
            const int c = a.first.compare(b.first);
            return c != 0 ? c < 0 : a.second.compare(b.second) < 0;
        });
        benchmark::DoNotOptimize(v.data());
    }
}

void BM_SortNumber_Grid(benchmark::State& state)
{
    TZurIrovodUdav& g = grid();
    for (auto _ : state) {
        g.Sort(3, sdAscending);
        benchmark::DoNotOptimize(g.Cells(3, 1));
        unsort(state, g);
    }
}

void BM_SortNumber_ParseAndStdSort(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<double> v(kRows);
        for (int r = 0; r < kRows; ++r) {
            double x = 0;
            platform::TryStrToFloat(data().number[static_cast<std::size_t>(r)], x, u'.');
            v[static_cast<std::size_t>(r)] = x;
        }
        std::sort(v.begin(), v.end());
        benchmark::DoNotOptimize(v.data());
    }
}

// The grid's sort and std::sort of the same strings back to back in each iteration, so that both see the
// same machine state; the ratio of each pair is a counter (read its median over the repetitions).
void BM_SortText_PairedRatio(benchmark::State& state)
{
    TZurIrovodUdav& g = grid();
    double gridSeconds = 0, stdSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QString> v = data().text;
        const auto t0 = std::chrono::steady_clock::now();
        g.Sort(0, sdAscending);
        const auto t1 = std::chrono::steady_clock::now();
        std::sort(v.begin(), v.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(v.data());
        g.QUnSort();
        state.ResumeTiming();
        gridSeconds += std::chrono::duration<double>(t1 - t0).count();
        stdSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["grid_ms"] = gridSeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["std_sort_ms"] = stdSeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = stdSeconds > 0 ? gridSeconds / stdSeconds : 0;
}

}  // namespace

BENCHMARK(BM_SortText_PairedRatio)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_SortText_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortText_StdSort)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortTwoColumns_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortTwoColumns_StdStableSort)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortNumber_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortNumber_ParseAndStdSort)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
