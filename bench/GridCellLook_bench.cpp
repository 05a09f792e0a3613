// The look of the cells one frame shows (30 rows x 10 columns in the middle of the grid) at 1,000 and at
// 1,000,000 rows: plain, and with the rules that look the row up in the real rows (a persistent disjunct row
// selection and the enabled-rows switch) while every second row is hidden. The limit is the plain case: the
// real-row lookups must not make a frame's looks cost more with more rows.
// Compare the pairs of one run: --benchmark_enable_random_interleaving=true --benchmark_repetitions=5.
#include "bench/BenchMain.h"
#include "controls/grid/AdvGrid.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kCols = 10;
constexpr int kFrameRows = 30;

void setUp(TZurIrovodUdav& g, int rows, bool realRows)
{
    g.SetColCount(kCols);
    g.SetRowCount(rows);
    g.SetSelection(TGridRect{2, rows / 2 + 3, 4, rows / 2 + 6});
    if (!realRows) return;
    g.MouseActions().SetDisjunctRowSelect(true);
    g.MouseActions().SetRowSelectPersistent(true);
    std::vector<int> odd;
    for (int r = 1; r < rows; r += 2) odd.push_back(r);
    g.SetRowListHidden(odd, true);
    for (int r = 0; r < g.RowCount(); r += 7) g.SetRowSelect(g.RealRowIndex(r), true);
    g.SetRowEnabled(g.RealRowIndex(g.RowCount() / 2 + 4), false);
}

void resolveFrame(benchmark::State& state, bool realRows)
{
    TZurIrovodUdav g;
    setUp(g, static_cast<int>(state.range(0)), realRows);
    const int top = g.RowCount() / 2;
    TBrush brush;
    TFont font;
    for (auto _ : state) {
        for (int r = top; r < top + kFrameRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                TGridDrawState s;
                TColor to = clNone, mirror = clNone, mirrorTo = clNone;
                TAlignment ha = taLeftJustify;
                TVAlignment va = vtaTop;
                bool ww = false;
                TCellGradientDirection gd = GradientVertical;
                g.GetVisualProperties(c, r, s, false, true, true, brush, to, mirror, mirrorTo, font, ha, va, ww, gd);
                benchmark::DoNotOptimize(brush);
            }
    }
    state.SetItemsProcessed(state.iterations() * kFrameRows * kCols);
}

void BM_CellLook_Plain(benchmark::State& state)
{
    resolveFrame(state, false);
}

void BM_CellLook_RealRows(benchmark::State& state)
{
    resolveFrame(state, true);
}

}  // namespace

BENCHMARK(BM_CellLook_Plain)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CellLook_RealRows)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
