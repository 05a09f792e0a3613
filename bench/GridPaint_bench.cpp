// One painted frame (800 x 600, 10 columns, the view in the middle of the rows) at 1,000 and at 1,000,000
// rows: the string grid's default painting with nothing hidden and with every second row hidden, the grid
// control's painting, and the peer: a QTableView over a QStandardItemModel with the same texts, cell sizes
// and font. A frame paints only the cells in view, so both sizes must cost the same.
// Compare the pairs of one run: --benchmark_enable_random_interleaving=true --benchmark_repetitions=5.
#include "bench/BenchMain.h"
#include "bench/TablePeer.h"
#include "controls/grid/AdvGrid.h"
#include "platform/StringGrid.h"

#include <QImage>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kCols = 10;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A thousand distinct texts, shared by the cells that repeat them.
const std::vector<QString>& texts()
{
    static const std::vector<QString> t = [] {
        std::vector<QString> out;
        for (int i = 0; i < 1000; ++i) out.push_back(QStringLiteral("text %1").arg(i));
        return out;
    }();
    return t;
}

const QString& textAt(int c, int r)
{
    return texts()[static_cast<std::size_t>((r * 7 + c) % 1000)];
}

template <class Grid>
void setUp(Grid& g, int rows, bool hideEverySecond)
{
    g.resize(kWidth, kHeight);
    g.SetColCount(kCols);
    g.SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c) g.SetCells(c, r, textAt(c, r));
    if (hideEverySecond) {
        std::vector<int> odd;
        for (int r = 1; r < rows; r += 2) odd.push_back(r);
        g.SetRowListHidden(odd, true);
    }
    g.SetTopRow(g.RowCount() / 2);
    g.MoveColRow(3, g.RowCount() / 2 + 2, true, false);
    g.MoveColRow(5, g.RowCount() / 2 + 5, false, false);
}

void benchFrame(benchmark::State& state, bool hideEverySecond)
{
    TStringGrid g;
    setUp(g, static_cast<int>(state.range(0)), hideEverySecond);
    benchpeer::PaintFrames(state, g);
}

void BM_PaintFrame(benchmark::State& state)
{
    benchFrame(state, false);
}

void BM_PaintFrame_EverySecondHidden(benchmark::State& state)
{
    benchFrame(state, true);
}

void BM_PaintFrame_ZurIrovodUdav(benchmark::State& state)
{
    TZurIrovodUdav g;
    setUp(g, static_cast<int>(state.range(0)), false);
    benchpeer::PaintFrames(state, g);
}

// The same frame as the string grid's: its font, its cell sizes with the one-pixel grid line (the table's
// sections include their line).
void BM_PaintFrame_QTableView(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    TStringGrid grid;  // the sizes and the font the grid paints with
    QTableView v;
    benchpeer::SetUp(v, benchpeer::Model(rows, kCols, textAt), kWidth, kHeight,
                     grid.DefaultColWidth() + grid.GridLineWidth(), grid.DefaultRowHeight() + grid.GridLineWidth(),
                     grid.Font().ToQFont());
    benchpeer::PaintFrames(state, v);
}

}  // namespace

BENCHMARK(BM_PaintFrame)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintFrame_EverySecondHidden)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintFrame_ZurIrovodUdav)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintFrame_QTableView)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
