// Copy and paste of 1,000,000 x 10 cells as text, each against its limit in the same program: producing
// the same text by a plain loop over the same stored texts (TABs and line breaks, nothing else), and
// splitting the same text by a plain loop into strings (TAB and CR LF, nothing else). The grid's copy reads
// each cell through its save text and quotes what needs it; its paste splits by the quote-aware reader,
// grows the grid once and writes each cell through its editability test and events.
// Compare the pairs of one run:
//   GridClipboard_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
//                       --benchmark_report_aggregates_only=true
// and read the medians.
#include "bench/BenchMain.h"
#include "controls/grid/AdvGrid.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kCols = 10;

std::unique_ptr<TZurIrovodUdav>& filled()
{
    static std::unique_ptr<TZurIrovodUdav> g;
    if (!g) {
        g = std::make_unique<TZurIrovodUdav>();
        g->SetColCount(kCols);
        g->SetRowCount(kRows);
        g->SetFixedRows(0);
        g->SetFixedCols(0);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) g->SetGridCell(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
    }
    return g;
}

const QString& text()
{
    static const QString t = filled()->SelectionToText(TGridRect{0, 0, kCols - 1, kRows - 1}, false);
    return t;
}

void BM_CopyText_Grid(benchmark::State& state)
{
    TZurIrovodUdav& g = *filled();
    for (auto _ : state) benchmark::DoNotOptimize(g.SelectionToText(TGridRect{0, 0, kCols - 1, int(state.range(0)) - 1}, false));
}
BENCHMARK(BM_CopyText_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CopyText_PlainLoop(benchmark::State& state)
{
    TZurIrovodUdav& g = *filled();
    for (auto _ : state) {
        QString out;
        for (int r = 0; r < state.range(0); ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (c) out += u'\t';
                out += g.GetGridCell(c, r);
            }
            out += QStringLiteral("\r\n");
        }
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_CopyText_PlainLoop)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PasteText_Grid(benchmark::State& state)
{
    const QString& t = text();
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<TZurIrovodUdav>();
        g->SetColCount(kCols);
        g->SetRowCount(1);
        g->SetFixedRows(0);
        g->SetFixedCols(0);
        auto o = g->Options();
        o.Include(Grids::goEditing);
        g->SetOptions(o);
        state.ResumeTiming();
        int cols = 0, rows = 0;
        benchmark::DoNotOptimize(g->PasteText(0, 0, cols, rows, t));
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteText_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PasteText_PlainSplit(benchmark::State& state)
{
    const QString& t = text();
    for (auto _ : state) {
        std::vector<QString> cells;
        cells.reserve(std::size_t(kRows) * kCols);
        const QChar* p = t.constData();
        const qsizetype n = t.size();
        qsizetype start = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const QChar ch = p[i];
            if (ch == u'\t' || ch == u'\r') {
                cells.emplace_back(p + start, i - start);
                if (ch == u'\r') ++i;
                start = i + 1;
            }
        }
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_PasteText_PlainSplit)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
