// CSV import and export of a 1,000,000 x 10 grid (about 100 MB) against their limits in the same program,
// and the HTML and XML exports at 1,000 and 1,000,000 rows (time per row: the items_per_second counter).
// - CSV import limit: a new grid filled by code with the same cells while one loop splits the same file
//   into its fields (one string each). The import also reports its memory: PeakOverStartKB (the most the
//   process held above its start during the load), GridKB (what the filled grid holds) and FileKB (the
//   file's size, whose bytes the load holds); the bound is PeakOverStart <= Grid + File. The heap gives
//   its free pages back before each reading, so memory freed by an earlier run neither hides the load's
//   peak nor counts as the grid's.
// - CSV export limit: the same texts written to a file with plain quoting (quotes around a text with a
//   comma or a quote, inner quotes doubled), UTF-8.
// The report ends with the ratios of the medians of one run (interleaved, 5 repetitions by default):
//   GridTextExchange_bench --benchmark_report_aggregates_only=true
// The small HTML and XML runs export their 1,000 rows 1,000 times, so their ratio is the one per row.
#include "bench/BenchMain.h"
#include "bench/MedianRatios.h"
#include "bench/MemorySampler.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridTextCodec.h"
#include "platform/FileUtils.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kCols = 10;

QString cellText(int c, int r)
{
    // Every tenth row holds a text that needs quoting.
    return r % 10 == 3 && c == 2 ? QStringLiteral("x, \"%1\"").arg(r) : QStringLiteral("r%1c%2").arg(r).arg(c);
}

std::unique_ptr<TZurIrovodUdav> makeGrid(int rows)
{
    auto g = std::make_unique<TZurIrovodUdav>();
    g->SetColCount(kCols);
    g->SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c) g->SetGridCell(c, r, cellText(c, r));
    return g;
}

TZurIrovodUdav& grid(int rows)
{
    static std::map<int, std::unique_ptr<TZurIrovodUdav>> grids;
    auto& g = grids[rows];
    if (!g) g = makeGrid(rows);
    return *g;
}

struct Files {
    QTemporaryDir dir;
    QString csv = dir.filePath("grid.csv");
    Files() { grid(kRows).SaveToCSV(csv, true); }
};

Files& files()
{
    static Files f;
    return f;
}

using benchmain::ReadWholeFile;

// ---- CSV import ---------------------------------------------------------------------------------------------

void BM_CsvImport_Grid(benchmark::State& state)
{
    const QString path = files().csv;
    double peak = 0, cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<TZurIrovodUdav>();
        malloc_trim(0);
        const long start = benchmem::rssKb();
        benchmem::PeakSampler sampler;
        state.ResumeTiming();
        g->LoadFromCSV(path, 0);
        state.PauseTiming();
        peak = sampler.stop() - start;
        malloc_trim(0);
        cells = benchmem::rssKb() - start;
        g.reset();
        state.ResumeTiming();
    }
    state.counters["PeakOverStartKB"] = peak;
    state.counters["GridKB"] = cells;
    state.counters["FileKB"] = QFile(path).size() / 1024.0;
}
BENCHMARK(BM_CsvImport_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

// The limit: the same cells filled by code into a new grid, each from a field that one loop splits out of
// the same file (commas and line ends, quotes undoubled).
void BM_CsvFillAndSplit_Limit(benchmark::State& state)
{
    const QString path = files().csv;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<TZurIrovodUdav>();
        state.ResumeTiming();
        g->SetColCount(kCols);
        g->SetRowCount(kRows);
        const QByteArray b = ReadWholeFile(path);
        const char* p = b.constData();
        const qsizetype n = b.size();
        qsizetype i = 3;
        int r = 0, c = 0;
        while (i < n) {
            qsizetype e = i;
            QString f;
            if (p[i] == '"') {
                e = i + 1;
                while (e < n && !(p[e] == '"' && (e + 1 >= n || p[e + 1] != '"'))) e += p[e] == '"' ? 2 : 1;
                f = gridtext::fromUtf8(p + i + 1, e - i - 1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
                ++e;
            } else {
                while (e < n && p[e] != ',' && p[e] != '\r') ++e;
                f = gridtext::fromUtf8(p + i, e - i);
            }
            g->SetGridCell(c, r, f);
            if (e < n && p[e] == ',') {
                ++c;
                i = e + 1;
            } else {
                c = 0;
                ++r;
                i = e + 2;
            }
        }
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CsvFillAndSplit_Limit)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- CSV export -----------------------------------------------------------------------------------------------

void BM_CsvExport_Grid(benchmark::State& state)
{
    TZurIrovodUdav& g = grid(kRows);
    const QString out = files().dir.filePath("save.csv");
    for (auto _ : state) g.SaveToCSV(out, true);
}
BENCHMARK(BM_CsvExport_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CsvPlainQuoting_Limit(benchmark::State& state)
{
    TZurIrovodUdav& g = grid(kRows);
    const QString out = files().dir.filePath("plain.csv");
    for (auto _ : state) {
        QByteArray b;
        b.reserve(qsizetype(kRows) * kCols * 10);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (c) b += ',';
                QString t = g.GetGridCell(c, r);
                if (t.contains(u',') || t.contains(u'"')) t = u'"' + t.replace(u'"', QStringLiteral("\"\"")) + u'"';
                b += t.toUtf8();
            }
            b += "\r\n";
        }
        QFile f(out);
        f.open(QIODevice::WriteOnly);
        f.write(b);
    }
}
BENCHMARK(BM_CsvPlainQuoting_Limit)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- HTML and XML export: linear in the rows -----------------------------------------------------------------

void BM_HtmlExport_Grid(benchmark::State& state)
{
    TZurIrovodUdav& g = grid(static_cast<int>(state.range(0)));
    const QString out = files().dir.filePath("save.html");
    const int passes = kRows / static_cast<int>(state.range(0));
    for (auto _ : state)
        for (int i = 0; i < passes; ++i) g.SaveToHTML(out, false, false);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_HtmlExport_Grid)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HtmlExport_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_XmlExport_Grid(benchmark::State& state)
{
    TZurIrovodUdav& g = grid(static_cast<int>(state.range(0)));
    const QString out = files().dir.filePath("save.xml");
    const int passes = kRows / static_cast<int>(state.range(0));
    for (auto _ : state)
        for (int i = 0; i < passes; ++i) g.SaveToXML(out, "list", "rec", nullptr, false);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_XmlExport_Grid)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_XmlExport_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    benchratio::RatioReporter report({{"BM_CsvImport_Grid/1000000", "BM_CsvFillAndSplit_Limit/1000000"},
                                      {"BM_CsvExport_Grid/1000000", "BM_CsvPlainQuoting_Limit/1000000"},
                                      {"BM_HtmlExport_Grid/1000000", "BM_HtmlExport_Grid/1000"},
                                      {"BM_XmlExport_Grid/1000000", "BM_XmlExport_Grid/1000"}});
    return benchmain::RunComparing(argc, argv, &report);
}
