// Printing figures. Counting the pages of a grid (the pass a print job runs before the first sheet), against
// the limit of one pass that only measures the same rows' printed heights and sums them; and the preview of
// page 1 with FastPrint at 1,000,000 rows against the same preview at 1,000 rows.
// The pairs of one run are compared at the end (interleaved, 5 repetitions, ratios of the medians).
#include "bench/BenchMain.h"
#include "bench/MedianRatios.h"
#include "controls/grid/AdvGrid.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

TZurIrovodUdav& gridOf(int rows)
{
    static std::map<int, std::unique_ptr<TZurIrovodUdav>> made;
    auto& g = made[rows];
    if (g) return *g;
    g = std::make_unique<TZurIrovodUdav>();
    g->SetColCount(4);
    g->SetRowCount(rows + 1);
    for (int c = 0; c < 4; ++c) g->SetCells(c, 0, QStringLiteral("Column %1").arg(c));
    for (int r = 1; r <= rows; ++r) {
        g->SetCells(0, r, QString::number(r));
        g->SetCells(1, r, QStringLiteral("Slave %1").arg(r % 63));
        g->SetCells(2, r, QString::number(r % 250));
        g->SetCells(3, r, QStringLiteral("Register %1").arg(r % 997));
    }
    return *g;
}

// A4 at 254 pixels per inch: one pixel is 0.1 mm.
struct Page {
    TBitmap bmp;
    Page()
    {
        bmp.SetSize(2100, 2970);
        bmp.Canvas().SetPixelsPerInch(254);
    }
};

void BM_CountPages_PrintPages(benchmark::State& state)
{
    TZurIrovodUdav& g = gridOf(int(state.range(0)));
    g.SetFastPrint(false);
    Page page;
    // The preview's count pass: the same layout a print job counts with, on a page of A4.
    g.OnPrintStart = [](TObject*, int, int& From, int& To) { From = To = 0; };
    for (auto _ : state) {
        g.PrintPreview(page.bmp.Canvas(), TRect{0, 0, 2100, 2970});
        benchmark::DoNotOptimize(g.PrintNrOfPages());
    }
    g.OnPrintStart = nullptr;
    state.counters["pages"] = g.PrintNrOfPages();
}

void BM_CountPages_SumRowHeights(benchmark::State& state)
{
    TZurIrovodUdav& g = gridOf(int(state.range(0)));
    for (auto _ : state) {
        long long sum = 0;
        for (int r = 0; r < g.RowCount(); ++r) {
            int h = 0;
            for (int c = 0; c < g.ColCount(); ++c) h = std::max(h, g.CalcPrintCellExtent(c, r).Y);
            sum += h + h / 8;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_PreviewPage1_FastPrint(benchmark::State& state)
{
    TZurIrovodUdav& g = gridOf(int(state.range(0)));
    g.SetFastPrint(true);
    Page page;
    for (auto _ : state) {
        g.SetPreviewPage(1);
        g.PrintPreview(page.bmp.Canvas(), TRect{0, 0, 2100, 2970});
    }
    g.SetFastPrint(false);
}

BENCHMARK(BM_CountPages_PrintPages)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountPages_SumRowHeights)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewPage1_FastPrint)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Limit: counting at most 3x the summed heights. A FastPrint preview measures every row for the column
    // widths, so its figures are reported without a limit.
    benchratio::RatioReporter report({
        {"BM_CountPages_PrintPages/1000000", "BM_CountPages_SumRowHeights/1000000"},
    }, true);
    return benchmain::RunComparing(argc, argv, &report);
}
