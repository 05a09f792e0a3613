// Row operations of the grid control at 1,000,000 rows x 10 columns, every cell holding a text of its own:
// - removing 100,000 scattered rows at once (selected rows, checked rows of a data check-box column,
//   duplicate rows), against the same operation removing a single row of the same grid (one pass over the
//   grid's rows, the floor); and 1,000 scattered rows at once against the same rows removed one at a time
//   (the peer the one pass replaces); and what the removal leaves to later turns of the event loop (freeing
//   the removed rows' texts: the timed removal frees the rows' cell objects, check boxes included, but only
//   hands the blocks of their texts aside, and frees none of those);
// - inserting a block of 1,000 rows at the top and deleting it again, against QStandardItemModel's
//   insertRows / removeRows of the same block in a model of the same size (the peer).
// Removal benchmarks build a fresh grid per iteration, untimed. Compare the pairs of one run:
//   GridRowOps_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
//                    --benchmark_report_aggregates_only=true
// and read the medians.
#include "bench/BenchMain.h"
#include "controls/grid/AdvGrid.h"

#include <QCoreApplication>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kCols = 10;
constexpr int kRows = 1000000;
constexpr int kRemoved = 100000;
constexpr int kBlock = 1000;

QString cellText(int c, int r)
{
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "r%dc%d", r, c);
    return QString::fromLatin1(buf, n);
}

// A header row and kRows - 1 data rows; column 1 holds the key RemoveDuplicates compares: with Duplicates
// rows of which every tenth data row repeats the key of the row before it, else every key distinct.
std::unique_ptr<TZurIrovodUdav> makeGrid(int duplicates)
{
    auto g = std::make_unique<TZurIrovodUdav>();
    g->SetColCount(kCols);
    g->SetRowCount(kRows);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) g->SetCells(c, r, cellText(c, r));
    const int step = duplicates > 0 ? (kRows - 1) / duplicates : 0;
    for (int i = 0; i < duplicates; ++i) {
        const int r = 2 + i * step;
        g->SetCells(1, r, cellText(1, r - 1));
    }
    return g;
}

// Selected rows spread evenly over the data rows.
void selectRows(TZurIrovodUdav& g, int count)
{
    g.MouseActions().SetDisjunctRowSelect(true);
    const int step = (kRows - 1) / count;
    for (int i = 0; i < count; ++i) g.SetRowSelect(1 + i * step + step / 2, true);
}

// A data check-box column (column 2) whose boxes are checked in Count rows spread evenly over the data
// rows, unchecked in the others.
void checkRows(TZurIrovodUdav& g, int count)
{
    constexpr int col = 2;
    g.AddCheckBoxColumn(col, false, true);
    const int step = (kRows - 1) / count;
    for (int i = 0; i < count; ++i) g.SetCells(col, 1 + i * step + step / 2, g.CheckTrue());
}

template <class Prepare, class Remove>
void benchRemoval(benchmark::State& state, Prepare&& prepare, Remove&& remove, int expectedGone)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TZurIrovodUdav> g = prepare();
        const int before = g->RowCount();
        state.ResumeTiming();
        remove(*g);
        state.PauseTiming();
        if (before - g->RowCount() != expectedGone) state.SkipWithError("wrong number of rows removed");
        g.reset();
        state.ResumeTiming();
    }
}

void BM_RemoveSelectedRows_100000Scattered_ZurIrovodUdav(benchmark::State& state)
{
    benchRemoval(
        state,
        [] {
            auto g = makeGrid(0);
            selectRows(*g, kRemoved);
            return g;
        },
        [](TZurIrovodUdav& g) { g.RemoveSelectedRows(); }, kRemoved);
}

void BM_RemoveSelectedRows_OneRow_ZurIrovodUdav(benchmark::State& state)
{
    benchRemoval(
        state,
        [] {
            auto g = makeGrid(0);
            selectRows(*g, 1);
            return g;
        },
        [](TZurIrovodUdav& g) { g.RemoveSelectedRows(); }, 1);
}

void BM_RemoveCheckedRows_100000Scattered_ZurIrovodUdav(benchmark::State& state)
{
    benchRemoval(
        state,
        [] {
            auto g = makeGrid(0);
            checkRows(*g, kRemoved);
            return g;
        },
        [](TZurIrovodUdav& g) { g.RemoveCheckedRows(2, true); }, kRemoved);
}

void BM_RemoveCheckedRows_OneRow_ZurIrovodUdav(benchmark::State& state)
{
    benchRemoval(
        state,
        [] {
            auto g = makeGrid(0);
            checkRows(*g, 1);
            return g;
        },
        [](TZurIrovodUdav& g) { g.RemoveCheckedRows(2, true); }, 1);
}

void BM_RemoveDuplicates_100000Scattered_ZurIrovodUdav(benchmark::State& state)
{
    benchRemoval(state, [] { return makeGrid(kRemoved); }, [](TZurIrovodUdav& g) { g.RemoveDuplicates(1, true); },
                 kRemoved);
}

void BM_RemoveDuplicates_OneRow_ZurIrovodUdav(benchmark::State& state)
{
    benchRemoval(state, [] { return makeGrid(1); }, [](TZurIrovodUdav& g) { g.RemoveDuplicates(1, true); }, 1);
}

// What the removal leaves for later: freeing the texts of the 100,000 removed rows, a slice per turn of the
// event loop (timed: the turns until nothing is left).
void BM_FreeRemovedTexts_100000Rows_ZurIrovodUdav(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto g = makeGrid(0);
        selectRows(*g, kRemoved);
        g->RemoveSelectedRows();
        const int pending = g->Store().PendingFreeRows();
        int turns = 0;
        state.ResumeTiming();
        while (g->Store().PendingFreeRows() > 0) {
            QCoreApplication::processEvents();
            ++turns;
        }
        state.PauseTiming();
        if (pending != kRemoved) state.SkipWithError("the removed rows were not kept aside");
        state.counters["turns"] = turns;
        g.reset();
        state.ResumeTiming();
    }
}

// 1,000 scattered rows at once, and the same rows removed one at a time as the row-by-row description
// goes (DeleteRows of each from the bottom up): what the one pass saves.
void BM_RemoveSelectedRows_1000Scattered_ZurIrovodUdav(benchmark::State& state)
{
    benchRemoval(
        state,
        [] {
            auto g = makeGrid(0);
            selectRows(*g, 1000);
            return g;
        },
        [](TZurIrovodUdav& g) { g.RemoveSelectedRows(); }, 1000);
}

void BM_RemoveSelectedRows_1000Scattered_RowByRow(benchmark::State& state)
{
    benchRemoval(
        state,
        [] {
            auto g = makeGrid(0);
            selectRows(*g, 1000);
            return g;
        },
        [](TZurIrovodUdav& g) {
            std::vector<int> rows;
            for (int d = g.RowCount() - 1; d >= g.FixedRows(); --d)
                if (g.GetRowSelect(d)) rows.push_back(d);
            for (int d : rows) g.DeleteRows(d, 1);
            g.ClearRowSelect();
        },
        1000);
}

// A single row in the middle through the plain single-row removal.
void BM_RemoveRows_OneRow_ZurIrovodUdav(benchmark::State& state)
{
    benchRemoval(state, [] { return makeGrid(0); }, [](TZurIrovodUdav& g) { g.RemoveRows(kRows / 2, 1); }, 1);
}

// ---------------------------------------------------------------------------------------------------------
// A block of rows at the top: inserted and deleted again per iteration, so the size stays put.

void BM_InsertDeleteBlockTop_ZurIrovodUdav(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    std::unique_ptr<TZurIrovodUdav> g = makeGrid(0);
    g->InsertRows(1, block, true);  // the same warm-up as the model's
    g->DeleteRows(1, block);
    for (auto _ : state) {
        g->InsertRows(1, block, true);
        g->DeleteRows(1, block);
    }
    benchmark::DoNotOptimize(g->RowCount());
}

void BM_InsertDeleteBlockTop_QStandardItemModel(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    auto m = std::make_unique<QStandardItemModel>(kRows, kCols);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) m->setItem(r, c, new QStandardItem(cellText(c, r)));
    m->insertRows(1, block);
    m->removeRows(1, block);
    for (auto _ : state) {
        m->insertRows(1, block);
        m->removeRows(1, block);
    }
    benchmark::DoNotOptimize(m->rowCount());
}

}  // namespace

BENCHMARK(BM_RemoveSelectedRows_100000Scattered_ZurIrovodUdav)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveSelectedRows_OneRow_ZurIrovodUdav)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveCheckedRows_100000Scattered_ZurIrovodUdav)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveCheckedRows_OneRow_ZurIrovodUdav)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveDuplicates_100000Scattered_ZurIrovodUdav)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveDuplicates_OneRow_ZurIrovodUdav)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveRows_OneRow_ZurIrovodUdav)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveSelectedRows_1000Scattered_ZurIrovodUdav)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveSelectedRows_1000Scattered_RowByRow)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeRemovedTexts_100000Rows_ZurIrovodUdav)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertDeleteBlockTop_ZurIrovodUdav)->Arg(kBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertDeleteBlockTop_QStandardItemModel)->Arg(kBlock)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
