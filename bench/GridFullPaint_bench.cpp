// One frame of the grid control's full cell painter over about 1,000 visible cells (20 columns x 50 rows in
// view, the view in the middle of the rows) at 1,000 and at 1,000,000 rows: plain; with every second row
// hidden, banding and a sort glyph on; and the peer, a QTableView over a QStandardItemModel with the same
// texts, cell sizes and font. Then scrolling one page down and painting the new page. A frame paints only the
// cells in view, so the row count must not show in any of them.
// Compare the pairs of one run: --benchmark_enable_random_interleaving=true --benchmark_repetitions=5.
#include "bench/BenchMain.h"
#include "bench/TablePeer.h"
#include "controls/grid/AdvGrid.h"

#include <QImage>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kCols = 21;  // the fixed column and 20 in view
constexpr int kColWidth = 60;
constexpr int kRowHeight = 22;
constexpr int kWidth = kCols * (kColWidth + 1) + 20;
constexpr int kHeight = 51 * (kRowHeight + 1) + 20;

const QString& textAt(int c, int r)
{
    static const std::vector<QString> t = [] {
        std::vector<QString> out;
        for (int i = 0; i < 1000; ++i) out.push_back(QStringLiteral("text %1").arg(i));
        return out;
    }();
    return t[static_cast<std::size_t>((r * 7 + c) % 1000)];
}

void setUp(TZurIrovodUdav& g, int rows, bool extras)
{
    g.resize(kWidth, kHeight);
    g.SetColCount(kCols);
    g.SetRowCount(rows);
    g.SetDefaultColWidth(kColWidth);
    g.SetDefaultRowHeight(kRowHeight);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c) g.SetCells(c, r, textAt(c, r));
    if (extras) {
        std::vector<int> odd;
        for (int r = 1; r < rows; r += 2) odd.push_back(r);
        g.SetRowListHidden(odd, true);
        g.Bands().SetActive(true);
        g.SortSettings().SetColumn(3);
        g.SortSettings().SetShow(true);
    }
    g.SetTopRow(g.RowCount() / 2);
    g.MoveColRow(3, g.RowCount() / 2 + 2, true, false);
    g.MoveColRow(5, g.RowCount() / 2 + 5, false, false);
}

void BM_FullPaint_Frame(benchmark::State& state)
{
    TZurIrovodUdav g;
    setUp(g, static_cast<int>(state.range(0)), false);
    benchpeer::PaintFrames(state, g);
}

void BM_FullPaint_Frame_HiddenBandsSort(benchmark::State& state)
{
    TZurIrovodUdav g;
    setUp(g, static_cast<int>(state.range(0)), true);
    benchpeer::PaintFrames(state, g);
}

// A page down and the frame that shows it; every 40 pages the view goes back so it never reaches the end.
void BM_FullPaint_PageDown(benchmark::State& state)
{
    TZurIrovodUdav g;
    setUp(g, static_cast<int>(state.range(0)), false);
    const int start = g.TopRow();
    QImage frame(g.size(), QImage::Format_ARGB32_Premultiplied);
    int pages = 0;
    for (auto _ : state) {
        if (++pages == 40) {
            state.PauseTiming();
            g.SetTopRow(start);
            pages = 0;
            state.ResumeTiming();
        }
        g.ScrollMessage(sbVertical, TStringGrid::SB_PAGEDOWN, 0);
        g.render(&frame);
        benchmark::ClobberMemory();
    }
}

void BM_FullPaint_QTableView(benchmark::State& state)
{
    TZurIrovodUdav grid;  // the font the grid paints with
    QTableView v;
    benchpeer::SetUp(v, benchpeer::Model(static_cast<int>(state.range(0)), kCols, textAt), kWidth, kHeight,
                     kColWidth + 1, kRowHeight + 1, grid.Font().ToQFont());
    benchpeer::PaintFrames(state, v);
}

}  // namespace

BENCHMARK(BM_FullPaint_Frame)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullPaint_Frame_HiddenBandsSort)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullPaint_PageDown)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullPaint_QTableView)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
