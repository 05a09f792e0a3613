// One mouse-move event over the grid control at 1,000 and 1,000,000 rows: the whole move step (hover row,
// hovered fixed cell, cell buttons, sizing zones, selection modes, link hover, the cursor step) with hover
// repaints on. The mouse walks over a band of cells in the middle of the table, so every move changes the
// hovered cell. The drag figure holds a row selection from the fixed column and drags it up and down.
// Neither may show the row count: the 1,000-row figure is the floor the 1,000,000-row one is read against.
// Compare the pairs of one run: --benchmark_enable_random_interleaving=true --benchmark_repetitions=5.
#include "bench/BenchMain.h"
#include "controls/grid/AdvGrid.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kCols = 10;

void setUp(TZurIrovodUdav& g, int rows)
{
    g.resize(800, 600);
    g.SetColCount(kCols);
    g.SetRowCount(rows);
    const QString text = QStringLiteral("some text");
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c) g.SetCells(c, r, text);
    g.SetTopRow(rows / 2);
    // Links and anchors in the band the mouse walks over.
    for (int r = rows / 2; r < rows / 2 + 10; ++r) {
        g.SetCells(2, r, QStringLiteral("http://example.com/%1").arg(r));
        g.SetCells(3, r, QStringLiteral("<a href=\"x%1\">anchor</a> text").arg(r));
    }
    g.SetHoverRow(true);
    g.SetHoverFixedCells(hfAll);
    g.SetURLShow(true);
    g.SetURLUnderlineOnHover(true);
    g.MouseActions().SetSizeFixedCol(true);
    g.MouseActions().SetRowSelect(true);
    g.MouseActions().SetColSelect(true);
}

std::vector<QPoint> band(TZurIrovodUdav& g, int col0, int col1)
{
    std::vector<QPoint> pts;
    for (int r = g.TopRow(); r < g.TopRow() + 10; ++r)
        for (int c = col0; c <= col1; ++c) {
            const TRect R = g.CellRect(c, r);
            pts.emplace_back(R.Left + 6, (R.Top + R.Bottom) / 2);
        }
    return pts;
}

void sendMove(TZurIrovodUdav& g, QPoint p, Qt::MouseButtons buttons)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(p), g.mapToGlobal(QPointF(p)), Qt::NoButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(&g, &e);
}

void BM_HoverMove_AdvGrid(benchmark::State& state)
{
    TZurIrovodUdav g;
    setUp(g, static_cast<int>(state.range(0)));
    const std::vector<QPoint> pts = band(g, 0, 5);
    std::size_t i = 0;
    for (auto _ : state) {
        sendMove(g, pts[i], Qt::NoButton);
        i = (i + 1) % pts.size();
        benchmark::ClobberMemory();
    }
}

void BM_RowDragMove_AdvGrid(benchmark::State& state)
{
    TZurIrovodUdav g;
    setUp(g, static_cast<int>(state.range(0)));
    const std::vector<QPoint> pts = band(g, 0, 0);
    sendMove(g, pts[0], Qt::NoButton);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pts[0]), g.mapToGlobal(QPointF(pts[0])), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&g, &press);
    if (g.MouseSelectMode() != msRow) {
        state.SkipWithError("the press did not start a row drag selection");
        return;
    }
    std::size_t i = 1;
    for (auto _ : state) {
        sendMove(g, pts[i], Qt::LeftButton);
        i = (i + 1) % pts.size();
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_HoverMove_AdvGrid)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowDragMove_AdvGrid)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
