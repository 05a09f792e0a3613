// Cell store of the base grid and of the grid control against QStandardItemModel: fill, read and
// insert-at-top on N rows x 10 columns of short texts, plus the heap bytes each needs per cell (texts
// included). Compare the pairs of one run: --benchmark_enable_random_interleaving=true
// --benchmark_repetitions=5, and read the medians. Fill and read repeat 5 times even without that flag
// (one sample of a million-row fill says little).
#include "bench/BenchMain.h"
#include "controls/foundation/BaseGrid.h"
#include "controls/grid/AdvGrid.h"

#include <QStandardItemModel>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

constexpr int kCols = 10;

std::size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// One distinct short text per cell ("r123456c7"), each one exactly sized allocation made in order with no
// temporary freed in between: the texts lie packed, and leave no holes for the peer's items to scatter into.
std::vector<QString> makeTexts(int rows)
{
    std::vector<QString> texts;
    texts.reserve(static_cast<std::size_t>(rows) * kCols);
    char buf[32];
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const int n = std::snprintf(buf, sizeof buf, "r%dc%d", r, c);
            texts.push_back(QString::fromLatin1(buf, n));
        }
    return texts;
}

// The stores behind one interface-free set of helpers each.
template <class Grid>
std::unique_ptr<Grid> makeGridOf(int rows)
{
    auto g = std::make_unique<Grid>();
    g->SetColCount(kCols);
    g->SetRowCount(rows);
    return g;
}

std::unique_ptr<TBaseGrid> makeGrid(int rows)
{
    return makeGridOf<TBaseGrid>(rows);
}

std::unique_ptr<TZurIrovodUdav> makeControl(int rows)
{
    return makeGridOf<TZurIrovodUdav>(rows);
}

template <class Grid>
void fill(Grid& g, const std::vector<QString>& texts, int rows)
    requires std::is_base_of_v<TBaseGrid, Grid>
{
    std::size_t i = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c) g.SetCells(c, r, texts[i++]);
}

std::unique_ptr<QStandardItemModel> makeModel(int rows)
{
    return std::make_unique<QStandardItemModel>(rows, kCols);
}

void fill(QStandardItemModel& m, const std::vector<QString>& texts, int rows)
{
    std::size_t i = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c) m.setItem(r, c, new QStandardItem(texts[i++]));
}

template <class Grid>
qsizetype readAll(Grid& g, int rows)
    requires std::is_base_of_v<TBaseGrid, Grid>
{
    qsizetype total = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c) total += g.Cells(c, r).size();
    return total;
}

// Bulk readers (sorting keys, export, search) read the stored texts without copies.
qsizetype readAllRef(TBaseGrid& g, int rows)
{
    qsizetype total = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c) total += g.CellRef(c, r).size();
    return total;
}

qsizetype readAll(QStandardItemModel& m, int rows)
{
    qsizetype total = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c) total += m.item(r, c)->text().size();
    return total;
}

// Fill timing; the texts exist before the clock starts, and once they are dropped the heap growth over
// the empty state is what the store needs for its cells.
template <class Make>
void benchFill(benchmark::State& state, Make make)
{
    const int rows = static_cast<int>(state.range(0));
    double bytesPerCell = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t before = heapInUse();
        std::vector<QString> texts = makeTexts(rows);
        auto store = make(rows);
        state.ResumeTiming();

        fill(*store, texts, rows);

        state.PauseTiming();
        std::vector<QString>().swap(texts);
        bytesPerCell = static_cast<double>(heapInUse() - before) / (static_cast<double>(rows) * kCols);
        store.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_cell"] = bytesPerCell;
    // The store's own limit per short cell, beside the figure.
    state.counters["bytes_per_cell_limit"] = 54;
    state.counters["cells"] = benchmark::Counter(static_cast<double>(rows) * kCols,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

template <class Make>
void benchRead(benchmark::State& state, Make make)
{
    const int rows = static_cast<int>(state.range(0));
    auto store = make(rows);
    {
        const std::vector<QString> texts = makeTexts(rows);
        fill(*store, texts, rows);
    }
    for (auto _ : state) benchmark::DoNotOptimize(readAll(*store, rows));
    state.counters["cells"] = benchmark::Counter(static_cast<double>(rows) * kCols,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Fill_BaseGrid(benchmark::State& state)
{
    benchFill(state, makeGrid);
}

void BM_Fill_QStandardItemModel(benchmark::State& state)
{
    benchFill(state, makeModel);
}

void BM_Read_BaseGrid(benchmark::State& state)
{
    benchRead(state, makeGrid);
}

void BM_ReadRef_BaseGrid(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    auto store = makeGrid(rows);
    {
        const std::vector<QString> texts = makeTexts(rows);
        fill(*store, texts, rows);
    }
    for (auto _ : state) benchmark::DoNotOptimize(readAllRef(*store, rows));
}

void BM_Read_QStandardItemModel(benchmark::State& state)
{
    benchRead(state, makeModel);
}

void BM_Fill_ZurIrovodUdav(benchmark::State& state)
{
    benchFill(state, makeControl);
}

void BM_Read_ZurIrovodUdav(benchmark::State& state)
{
    benchRead(state, makeControl);
}

// One row inserted at the top of a filled store per iteration. Every kInsertBatch inserts the new rows are
// dropped again (untimed), so that the store stays near its size however many iterations run.
constexpr int kInsertBatch = 100000;

template <class Make>
void benchInsertTop(benchmark::State& state, Make make)
{
    const int rows = static_cast<int>(state.range(0));
    auto g = make(rows);
    {
        const std::vector<QString> texts = makeTexts(rows);
        fill(*g, texts, rows);
    }
    g->InsertRows(0, 1);  // the same warm-up as the model's
    g->DeleteRows(0, 1);
    int added = 0;
    for (auto _ : state) {
        g->InsertRows(0, 1);
        if (++added == kInsertBatch) {
            state.PauseTiming();
            g->DeleteRows(0, added);
            added = 0;
            state.ResumeTiming();
        }
    }
    g->DeleteRows(0, added);
    benchmark::DoNotOptimize(g->RowCount());
}

void BM_InsertTop_BaseGrid(benchmark::State& state)
{
    benchInsertTop(state, makeGrid);
}

void BM_InsertTop_ZurIrovodUdav(benchmark::State& state)
{
    benchInsertTop(state, makeControl);
}

void BM_InsertTop_QStandardItemModel(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    auto m = makeModel(rows);
    {
        const std::vector<QString> texts = makeTexts(rows);
        fill(*m, texts, rows);
    }
    // The model's item list keeps spare room at its front once it has grown there; one untimed insert
    // makes that copy, so that the loop measures the steady cost of an insert.
    m->insertRow(0);
    m->removeRow(0);
    int added = 0;
    for (auto _ : state) {
        m->insertRow(0);
        if (++added == kInsertBatch) {
            state.PauseTiming();
            m->removeRows(0, added);
            added = 0;
            state.ResumeTiming();
        }
    }
    // Also needed for teardown: with every item back at its last known index the model's destructor does not
    // search for each item's position (which takes minutes after inserts at the top).
    m->removeRows(0, added);
    benchmark::DoNotOptimize(m->rowCount());
}

}  // namespace

BENCHMARK(BM_Fill_BaseGrid)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Fill_QStandardItemModel)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Read_BaseGrid)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ReadRef_BaseGrid)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Read_QStandardItemModel)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_InsertTop_BaseGrid)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertTop_QStandardItemModel)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fill_ZurIrovodUdav)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Read_ZurIrovodUdav)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_InsertTop_ZurIrovodUdav)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
