// A held arrow key on the grid control at 1,000 and 1,000,000 rows: one key-down event through the whole
// key handler (its cases in order, the cursor movement, the selection report) and the frame it causes,
// painted off screen. Down keys walk the rows from the middle of the table; every 40 keys the cursor goes
// back, so it never reaches the end. Right keys walk along a row and start again at its second column.
// The Down key alone, without the frame, shows the handler's own share. Neither may
// show the row count: the 1,000-row figure is the floor the 1,000,000-row one is read against.
// Compare the pairs of one run: --benchmark_enable_random_interleaving=true --benchmark_repetitions=5.
#include "bench/BenchMain.h"
#include "controls/grid/AdvGrid.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kCols = 10;

const QString& textAt(int c, int r)
{
    static const std::vector<QString> t = [] {
        std::vector<QString> out;
        for (int i = 0; i < 1000; ++i) out.push_back(QStringLiteral("text %1").arg(i));
        return out;
    }();
    return t[static_cast<std::size_t>((r * 7 + c) % 1000)];
}

void setUp(TZurIrovodUdav& g, int rows)
{
    g.resize(800, 600);
    g.SetColCount(kCols);
    g.SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c) g.SetCells(c, r, textAt(c, r));
    g.SetTopRow(rows / 2);
    g.MoveColRow(3, rows / 2 + 1, true, true);
}

// Key, then the frame (unless Frame is off); every Every keys the cursor goes back where it started (outside
// the timing).
void holdKey(benchmark::State& State, TZurIrovodUdav& g, Qt::Key Key, int Every, bool Frame = true)
{
    QImage frame(g.size(), QImage::Format_ARGB32_Premultiplied);
    const int startCol = g.Col();
    const int startRow = g.Row();
    {
        // The key must reach the handler and move the cursor, or the figure measures nothing.
        QKeyEvent probe(QEvent::KeyPress, Key, Qt::NoModifier);
        QApplication::sendEvent(&g, &probe);
        if (g.Col() == startCol && g.Row() == startRow) {
            State.SkipWithError("the key did not move the current cell");
            return;
        }
        g.MoveColRow(startCol, startRow, true, true);
    }
    int keys = 0;
    for (auto _ : State) {
        if (++keys == Every) {
            State.PauseTiming();
            g.MoveColRow(startCol, startRow, true, true);
            keys = 0;
            State.ResumeTiming();
        }
        QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
        QApplication::sendEvent(&g, &press);
        if (Frame) g.render(&frame);
        benchmark::ClobberMemory();
    }
}

void BM_HeldArrowDown_AdvGrid(benchmark::State& state)
{
    TZurIrovodUdav g;
    setUp(g, static_cast<int>(state.range(0)));
    holdKey(state, g, Qt::Key_Down, 40);
}

void BM_HeldArrowRight_AdvGrid(benchmark::State& state)
{
    TZurIrovodUdav g;
    setUp(g, static_cast<int>(state.range(0)));
    g.MoveColRow(1, g.Row(), true, true);
    holdKey(state, g, Qt::Key_Right, kCols - 2);
}

// The key alone: the handler's own share of the figure above.
void BM_ArrowDownKeyOnly_AdvGrid(benchmark::State& state)
{
    TZurIrovodUdav g;
    setUp(g, static_cast<int>(state.range(0)));
    holdKey(state, g, Qt::Key_Down, 40, false);
}

}  // namespace

BENCHMARK(BM_ArrowDownKeyOnly_AdvGrid)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeldArrowDown_AdvGrid)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeldArrowRight_AdvGrid)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
