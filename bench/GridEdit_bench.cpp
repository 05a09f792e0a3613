// Single-row edits at 1,000 and at 1,000,000 rows while the grid holds what could make them O(rows): a
// coloured cell (its properties object), a row of its own height (a taller fixed row), hidden rows. Each
// edit must cost about the same at both sizes. Also hiding half of 1,000,000 rows one HideRow call at a
// time with a coloured cell present, next to hiding the same rows as one list.
//
// Each case runs on the grid control and, where the edit is the base's, on the base grid too. Every timed
// step is a pair that leaves the grid as it found it (insert + delete, hide + show, append + shrink), so the
// size stays put however many iterations run. Compare the pairs of one run:
//   GridEdit_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
//                  --benchmark_report_aggregates_only=true
// and read the medians.
#include "bench/BenchMain.h"
#include "controls/foundation/AdvObj_lists.h"
#include "controls/grid/AdvGrid.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kCols = 10;

template <class Grid>
std::unique_ptr<Grid> makeGrid(int rows)
{
    auto g = std::make_unique<Grid>();
    g->SetColCount(kCols);
    g->SetRowCount(rows);
    return g;
}

// One coloured cell in the middle of the grid: the grid now holds a properties object.
template <class Grid>
void colourACell(Grid& g)
{
    g.CellProperties(3, g.RowCount() / 2)->SetBrushColor(clYellow);
}

// Inserting a row below the fixed one and deleting it again.
template <class Grid>
void benchInsertDelete(benchmark::State& state, void (*prepare)(Grid&))
{
    auto g = makeGrid<Grid>(static_cast<int>(state.range(0)));
    prepare(*g);
    for (auto _ : state) {
        g->InsertRows(1, 1);
        g->DeleteRows(1, 1);
    }
    benchmark::DoNotOptimize(g->RowCount());
}

void withColouredCell(TBaseGrid& g)
{
    colourACell(g);
}

void withColouredCellControl(TZurIrovodUdav& g)
{
    colourACell(g);
}

void withTallFixedRow(TBaseGrid& g)
{
    g.SetRowHeights(0, 40);
}

void withTallFixedRowControl(TZurIrovodUdav& g)
{
    g.SetRowHeights(0, 40);
}

// Every tenth row hidden.
template <class Grid>
void hideEveryTenth(Grid& g)
{
    std::vector<int> rows;
    for (int r = 5; r < g.RowCount(); r += 10) rows.push_back(r);
    g.SetRowListHidden(rows, true);
}

void withHiddenRows(TBaseGrid& g)
{
    hideEveryTenth(g);
}

void withHiddenRowsControl(TZurIrovodUdav& g)
{
    hideEveryTenth(g);
}

void BM_InsertDeleteRow_ColouredCell_BaseGrid(benchmark::State& state)
{
    benchInsertDelete<TBaseGrid>(state, withColouredCell);
}

void BM_InsertDeleteRow_ColouredCell_ZurIrovodUdav(benchmark::State& state)
{
    benchInsertDelete<TZurIrovodUdav>(state, withColouredCellControl);
}

void BM_InsertDeleteRow_TallFixedRow_BaseGrid(benchmark::State& state)
{
    benchInsertDelete<TBaseGrid>(state, withTallFixedRow);
}

void BM_InsertDeleteRow_TallFixedRow_ZurIrovodUdav(benchmark::State& state)
{
    benchInsertDelete<TZurIrovodUdav>(state, withTallFixedRowControl);
}

// With hidden rows: the insert, then a display -> real lookup at a random row (the lookup after an edit).
void BM_InsertDeleteRowAndLookup_HiddenRows_ZurIrovodUdav(benchmark::State& state)
{
    auto g = makeGrid<TZurIrovodUdav>(static_cast<int>(state.range(0)));
    withHiddenRowsControl(*g);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, g->RowCount() - 1);
    for (auto _ : state) {
        g->InsertRows(1, 1);
        benchmark::DoNotOptimize(g->DisplToRealRow(pick(rng)));
        g->DeleteRows(1, 1);
        benchmark::DoNotOptimize(g->DisplToRealRow(pick(rng)));
    }
}

void BM_InsertDeleteRow_HiddenRows_BaseGrid(benchmark::State& state)
{
    benchInsertDelete<TBaseGrid>(state, withHiddenRows);
}

// Appending a row and taking it off again (a grid that grows at the bottom).
template <class Grid>
void benchAppend(benchmark::State& state, void (*prepare)(Grid&))
{
    auto g = makeGrid<Grid>(static_cast<int>(state.range(0)));
    prepare(*g);
    const int rows = g->RowCount();
    for (auto _ : state) {
        g->SetRowCount(rows + 1);
        g->SetRowCount(rows);
    }
}

void BM_AppendRow_TallFixedRow_BaseGrid(benchmark::State& state)
{
    benchAppend<TBaseGrid>(state, withTallFixedRow);
}

void BM_AppendRow_TallFixedRow_ZurIrovodUdav(benchmark::State& state)
{
    benchAppend<TZurIrovodUdav>(state, withTallFixedRowControl);
}

void BM_AppendRow_ColouredCell_ZurIrovodUdav(benchmark::State& state)
{
    benchAppend<TZurIrovodUdav>(state, withColouredCellControl);
}

// HideRow and UnHideRow of one row in the middle.
void benchHideUnhide(benchmark::State& state, void (*prepare)(TZurIrovodUdav&), bool firstRow)
{
    auto g = makeGrid<TZurIrovodUdav>(static_cast<int>(state.range(0)));
    prepare(*g);
    const int row = firstRow ? 1 : g->TotalRowCount() / 3;
    for (auto _ : state) {
        g->HideRow(row);
        g->UnHideRow(row);
    }
    benchmark::DoNotOptimize(g->RowCount());
}

void nothing(TZurIrovodUdav&) {}

void BM_HideUnhideRow_ColouredCell_ZurIrovodUdav(benchmark::State& state)
{
    benchHideUnhide(state, withColouredCellControl, false);
}

void BM_HideUnhideRow_HiddenRows_ZurIrovodUdav(benchmark::State& state)
{
    benchHideUnhide(state, withHiddenRowsControl, false);
}

// The first hidden row of a grid with none hidden (and showing it again).
void BM_HideUnhideFirstRow_NoneHidden_ZurIrovodUdav(benchmark::State& state)
{
    benchHideUnhide(state, nothing, true);
}

void BM_HideUnhideRow_ColouredCell_BaseGrid(benchmark::State& state)
{
    auto g = makeGrid<TBaseGrid>(static_cast<int>(state.range(0)));
    colourACell(*g);
    const int row = g->RowCount() / 3;
    for (auto _ : state) {
        g->SetRowHidden(row, true);
        g->SetRowHidden(row, false);
    }
}

// Half of the rows hidden with a coloured cell present: one HideRow call per row, against one HideRowList
// of the same rows. Both include the same untimed set-up per iteration.
void BM_HideHalfTheRows_OneHideRowAtATime_ZurIrovodUdav(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto g = makeGrid<TZurIrovodUdav>(rows);
        colourACell(*g);
        state.ResumeTiming();
        for (int r = 1; r < rows; r += 2) g->HideRow(r);
        benchmark::DoNotOptimize(g->RowCount());
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(rows / 2),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_HideHalfTheRows_AsOneList_ZurIrovodUdav(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto g = makeGrid<TZurIrovodUdav>(rows);
        colourACell(*g);
        TIntList list(0, 0);
        for (int r = 1; r < rows; r += 2) list.Insert(list.Count(), r);
        state.ResumeTiming();
        g->HideRowList(list);
        benchmark::DoNotOptimize(g->RowCount());
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(rows / 2),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_InsertDeleteRow_ColouredCell_BaseGrid)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_InsertDeleteRow_ColouredCell_ZurIrovodUdav)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_HideUnhideRow_ColouredCell_BaseGrid)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_HideUnhideRow_ColouredCell_ZurIrovodUdav)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_AppendRow_ColouredCell_ZurIrovodUdav)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_InsertDeleteRow_TallFixedRow_BaseGrid)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_InsertDeleteRow_TallFixedRow_ZurIrovodUdav)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_AppendRow_TallFixedRow_BaseGrid)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_AppendRow_TallFixedRow_ZurIrovodUdav)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_InsertDeleteRow_HiddenRows_BaseGrid)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_InsertDeleteRowAndLookup_HiddenRows_ZurIrovodUdav)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_HideUnhideRow_HiddenRows_ZurIrovodUdav)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_HideUnhideFirstRow_NoneHidden_ZurIrovodUdav)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_HideHalfTheRows_OneHideRowAtATime_ZurIrovodUdav)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HideHalfTheRows_AsOneList_ZurIrovodUdav)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
