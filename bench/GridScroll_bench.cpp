// Scrolling the grid control at N = 1,000 and 1,000,000 rows: a line down and up through the bar's scroll
// message, a thumb release at a position, scrolling a random row into view, the proportional thumb's range,
// a wheel notch and an Enter advance from the last column. Each step must cost the same at both sizes: the
// 1,000-row figure is the floor the 1,000,000-row one is read against (the ratio of the pair, one run).
// Compare the pairs of one run: --benchmark_enable_random_interleaving=true --benchmark_repetitions=5.
#include "bench/BenchMain.h"
#include "controls/grid/AdvGrid.h"

#include <QApplication>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

std::unique_ptr<TZurIrovodUdav> makeGrid(int rows)
{
    auto g = std::make_unique<TZurIrovodUdav>();
    g->resize(400, 300);
    g->SetColCount(10);
    g->SetRowCount(rows);
    return g;
}

void BM_ScrollLineDownUp_AdvGrid(benchmark::State& state)
{
    auto g = makeGrid(static_cast<int>(state.range(0)));
    g->SetTopRow(g->RowCount() / 2);
    for (auto _ : state) {
        g->ScrollMessage(sbVertical, TStringGrid::SB_LINEDOWN, 0);
        g->ScrollMessage(sbVertical, TStringGrid::SB_LINEUP, 0);
        benchmark::DoNotOptimize(g->TopRow());
    }
}

void BM_ThumbPosition_AdvGrid(benchmark::State& state)
{
    auto g = makeGrid(static_cast<int>(state.range(0)));
    int p = 0;
    for (auto _ : state) {
        p = (p + 37) % (TStringGrid::ScrollPosMax + 1);
        g->ScrollMessage(sbVertical, TStringGrid::SB_THUMBPOSITION, p);
        g->ScrollMessage(sbVertical, TStringGrid::SB_ENDSCROLL, p);
        benchmark::DoNotOptimize(g->TopRow());
    }
}

void BM_ScrollInView_AdvGrid(benchmark::State& state)
{
    auto g = makeGrid(static_cast<int>(state.range(0)));
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> row(1, g->RowCount() - 1);
    for (auto _ : state) {
        g->ScrollInView(1, row(rng));
        benchmark::DoNotOptimize(g->TopRow());
    }
}

void BM_ProportionalRange_AdvGrid(benchmark::State& state)
{
    auto g = makeGrid(static_cast<int>(state.range(0)));
    g->SetScrollProportional(true);
    int top = 1;
    for (auto _ : state) {
        top = top == 1 ? g->RowCount() / 2 : 1;
        g->SetTopRow(top);
        g->UpdateVertProportionalRange();
        benchmark::DoNotOptimize(g->GetScrollInfo(sbVertical).nPos);
    }
}

void BM_WheelNotch_AdvGrid(benchmark::State& state)
{
    auto g = makeGrid(static_cast<int>(state.range(0)));
    g->SetRow(g->RowCount() / 2);
    const QPoint at(50, 50);
    int dir = -120;
    for (auto _ : state) {
        dir = -dir;
        QWheelEvent e(at, at, QPoint(), QPoint(0, dir), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(g.get(), &e);
        benchmark::DoNotOptimize(g->Row());
    }
}

void BM_AdvanceFromLastColumn_AdvGrid(benchmark::State& state)
{
    auto g = makeGrid(static_cast<int>(state.range(0)));
    g->Navigation().SetAdvanceOnEnter(true);
    const int mid = g->RowCount() / 2;
    for (auto _ : state) {
        g->SetRow(mid);
        g->SetCol(g->ColCount() - 1);
        g->AdvanceCell(g->Col(), g->Row(), false, false, true, false, false);
        benchmark::DoNotOptimize(g->Row());
    }
}

}  // namespace

BENCHMARK(BM_ScrollLineDownUp_AdvGrid)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_ThumbPosition_AdvGrid)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_ScrollInView_AdvGrid)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_ProportionalRange_AdvGrid)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_WheelNotch_AdvGrid)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_AdvanceFromLastColumn_AdvGrid)->Arg(1000)->Arg(1000000);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
