// Workbooks of 100,000 x 10 cells (texts and numbers): SaveToXLS and LoadFromXLS against openpyxl's own
// write-only write and read-only read of the same cells, in the same program. openpyxl runs under Debian's
// Python and times only its own work (the interpreter's start and the import are left out), reported as
// manual time; the grid's steps are timed the same way.
// LoadFromXLS also reports its memory: PeakOverStartKB (the most the process held above its start while
// loading, from the kernel's high-water mark reset before the load), GridKB (what the loaded grid holds) and
// FileKB (the workbook's size): the reader streams the sheet part, so the peak follows the cells.
//   GridXlsx_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
//                  --benchmark_report_aggregates_only=true
#include "bench/BenchMain.h"
#include "bench/MedianRatios.h"
#include "controls/grid/AdvGrid.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 10;

QTemporaryDir& dir()
{
    static QTemporaryDir d;
    return d;
}

// Texts in the even columns, numbers in the odd ones.
QString cellText(int r, int c)
{
    return c % 2 ? QString::number(r * 10 + c) + QStringLiteral(".5") : QStringLiteral("row %1 col %2").arg(r).arg(c);
}

TZurIrovodUdav& filled()
{
    static std::unique_ptr<TZurIrovodUdav> g = [] {
        auto p = std::make_unique<TZurIrovodUdav>();
        p->SetSaveFixedCells(true);
        p->SetColCount(kCols);
        p->SetRowCount(kRows);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) p->SetCells(c, r, cellText(r, c));
        return p;
    }();
    return *g;
}

const char* const kOpenpyxl = R"PY(
import sys, time, openpyxl
mode, path, rows, cols = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
if mode == "write":
    t = time.perf_counter()
    wb = openpyxl.Workbook(write_only=True)
    ws = wb.create_sheet("Sheet1")
    for r in range(rows):
        ws.append([(r * 10 + c + 0.5) if c % 2 else "row %d col %d" % (r, c) for c in range(cols)])
    wb.save(path)
else:
    t = time.perf_counter()
    wb = openpyxl.load_workbook(path, read_only=True)
    n = 0
    for row in wb.active.iter_rows(values_only=True):
        for v in row:
            if v is not None:
                n += 1
    wb.close()
    assert n == rows * cols, n
print(time.perf_counter() - t)
)PY";

// openpyxl's own time for its work, in seconds; negative when it failed.
double openpyxl(const char* Mode, const QString& Path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromLatin1(kOpenpyxl), QString::fromLatin1(Mode), Path, QString::number(kRows),
             QString::number(kCols)});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) return -1;
    return p.readAllStandardOutput().trimmed().toDouble();
}

const QString& openpyxlFile()
{
    static const QString path = [] {
        const QString p = dir().filePath(QStringLiteral("openpyxl.xlsx"));
        openpyxl("write", p);
        return p;
    }();
    return path;
}

long statusKb(const char* Key)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(Key, 0) == 0) return std::stol(line.substr(std::string(Key).size()));
    return 0;
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

template <class F>
double seconds(F f)
{
    const auto t = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void BM_SaveToXLS_Grid(benchmark::State& state)
{
    TZurIrovodUdav& g = filled();
    const QString out = dir().filePath(QStringLiteral("grid.xlsx"));
    for (auto _ : state) state.SetIterationTime(seconds([&] { g.SaveToXLS(out, true); }));
}
BENCHMARK(BM_SaveToXLS_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_Write_openpyxl(benchmark::State& state)
{
    const QString out = dir().filePath(QStringLiteral("peer.xlsx"));
    for (auto _ : state) {
        const double s = openpyxl("write", out);
        if (s < 0) state.SkipWithError("openpyxl failed");
        state.SetIterationTime(std::max(s, 0.0));
    }
}
BENCHMARK(BM_Write_openpyxl)->Arg(kRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_LoadFromXLS_Grid(benchmark::State& state)
{
    const QString& in = openpyxlFile();
    double peak = 0, grid = 0;
    for (auto _ : state) {
        auto g = std::make_unique<TZurIrovodUdav>();
        g->SetSaveFixedCells(true);
        const long start = statusKb("VmRSS:");
        resetPeak();
        state.SetIterationTime(seconds([&] { g->LoadFromXLS(in); }));
        peak = static_cast<double>(statusKb("VmHWM:") - start);
        grid = static_cast<double>(statusKb("VmRSS:") - start);
        if (g->RowCount() != kRows || g->ColCount() != kCols) state.SkipWithError("wrong size");
    }
    state.counters["PeakOverStartKB"] = peak;
    state.counters["GridKB"] = grid;
    state.counters["FileKB"] = QFile(in).size() / 1024.0;
}
BENCHMARK(BM_LoadFromXLS_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_Read_openpyxl(benchmark::State& state)
{
    const QString& in = openpyxlFile();
    for (auto _ : state) {
        const double s = openpyxl("read", in);
        if (s < 0) state.SkipWithError("openpyxl failed");
        state.SetIterationTime(std::max(s, 0.0));
    }
}
BENCHMARK(BM_Read_openpyxl)->Arg(kRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    // openpyxl's time over the grid's: the figure asks for 3 or more.
    benchratio::RatioReporter report({
        {"BM_Write_openpyxl/100000", "BM_SaveToXLS_Grid/100000"},
        {"BM_Read_openpyxl/100000", "BM_LoadFromXLS_Grid/100000"},
    });
    return benchmain::RunComparing(argc, argv, &report);
}
