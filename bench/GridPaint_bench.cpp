// One frame of the string grid's default painting (800 x 600, 10 columns, the view in the middle of the
// rows) at 1,000 and at 1,000,000 rows, with nothing hidden and with every second row hidden. A frame
// paints only the cells in view, so both sizes must cost the same.
#include "bench/BenchMain.h"
#include "platform/StringGrid.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kCols = 10;

void benchFrame(benchmark::State& state, bool hideEverySecond)
{
    const int rows = static_cast<int>(state.range(0));
    TStringGrid g;
    g.resize(800, 600);
    g.SetColCount(kCols);
    g.SetRowCount(rows);
    // A thousand distinct texts, shared by the cells that repeat them.
    std::vector<QString> texts;
    for (int i = 0; i < 1000; ++i) texts.push_back(QStringLiteral("text %1").arg(i));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c) g.SetCells(c, r, texts[static_cast<std::size_t>((r * 7 + c) % 1000)]);
    if (hideEverySecond) {
        std::vector<int> odd;
        for (int r = 1; r < rows; r += 2) odd.push_back(r);
        g.SetRowListHidden(odd, true);
    }
    g.SetTopRow(g.RowCount() / 2);
    g.MoveColRow(3, g.RowCount() / 2 + 2, true, false);
    g.MoveColRow(5, g.RowCount() / 2 + 5, false, false);
    QImage frame(g.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        g.render(&frame);
        benchmark::ClobberMemory();
    }
}

void BM_PaintFrame(benchmark::State& state)
{
    benchFrame(state, false);
}

void BM_PaintFrame_EverySecondHidden(benchmark::State& state)
{
    benchFrame(state, true);
}

}  // namespace

BENCHMARK(BM_PaintFrame)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintFrame_EverySecondHidden)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
