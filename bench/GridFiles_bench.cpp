// Saving and loading a 1,000,000 x 10 grid through the binary cell stream file and the grid text file, each
// against its limit in the same program: a loop that only reads the same file and splits it into its fields
// (numbers converted, texts made into strings), with no grid; for the text file also that split keeping
// every text (what any reader handing its fields on holds).
// Loads go into a new grid each iteration (made and freed untimed). The load benchmarks also report the
// memory: PeakOverStart (the most the process held above its start during the load), Grid (what the
// filled grid holds once loaded) and File (the file's size); the bound is PeakOverStart <= Grid + File.
// Every iteration starts from a heap that keeps no free memory (benchmem::releaseFreeMemory, untimed), so
// each side reads its file into fresh pages whatever ran before it; Faults counts the page faults an
// iteration took (they should not differ between repetitions).
// Compare the pairs of one run:
//   GridFiles_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
//                   --benchmark_report_aggregates_only=true
// and read the medians.
#include "bench/BenchMain.h"
#include "bench/MemorySampler.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridFileIO.h"
#include "platform/FileUtils.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kCols = 10;

struct Files {
    QTemporaryDir dir;
    QString bin = dir.filePath("grid.bin");
    QString text = dir.filePath("grid.txt");
    Files()
    {
        TZurIrovodUdav g;
        g.SetColCount(kCols);
        g.SetRowCount(kRows);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) g.SetGridCell(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
        g.SaveToBinFile(bin);
        g.SaveToFile(text, false);
    }
};

Files& files()
{
    static Files f;
    return f;
}

std::unique_ptr<TZurIrovodUdav>& filled()
{
    static std::unique_ptr<TZurIrovodUdav> g = [] {
        auto p = std::make_unique<TZurIrovodUdav>();
        p->LoadFromBinFile(files().bin);
        return p;
    }();
    return g;
}

using benchmain::ReadWholeFile;

// Runs Body once per iteration from a heap without free memory, reporting the page faults of the last one;
// After runs untimed after each.
template <class Body, class After = void (*)()>
void freshHeap(benchmark::State& state, Body body, After after = [] {})
{
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        benchmem::releaseFreeMemory();
        const long before = benchmem::minorFaults();
        state.ResumeTiming();
        body();
        state.PauseTiming();
        faults = benchmem::minorFaults() - before;
        after();
        state.ResumeTiming();
    }
    state.counters["Faults"] = static_cast<double>(faults);
}

// ---- Save -------------------------------------------------------------------------------------------------

void BM_SaveBin_Grid(benchmark::State& state)
{
    TZurIrovodUdav& g = *filled();
    const QString out = files().dir.filePath("save.bin");
    freshHeap(state, [&] { g.SaveToBinFile(out); });
}
BENCHMARK(BM_SaveBin_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SaveText_Grid(benchmark::State& state)
{
    TZurIrovodUdav& g = *filled();
    const QString out = files().dir.filePath("save.txt");
    freshHeap(state, [&] { g.SaveToFile(out, false); });
}
BENCHMARK(BM_SaveText_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- Load ---------------------------------------------------------------------------------------------------

template <class Load>
void loadBench(benchmark::State& state, const QString& path, Load load)
{
    const double fileKb = QFile(path).size() / 1024.0;
    double peak = 0, grid = 0;
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<TZurIrovodUdav>();
        benchmem::releaseFreeMemory();
        const long start = benchmem::rssKb();
        benchmem::PeakSampler sampler;
        const long faultsBefore = benchmem::minorFaults();
        state.ResumeTiming();
        load(*g, path);
        state.PauseTiming();
        faults = benchmem::minorFaults() - faultsBefore;
        peak = sampler.stop() - start;
        grid = benchmem::rssKb() - start;
        g.reset();
        state.ResumeTiming();
    }
    state.counters["Faults"] = static_cast<double>(faults);
    state.counters["PeakOverStartKB"] = peak;
    state.counters["GridKB"] = grid;
    state.counters["FileKB"] = fileKb;
}

void BM_LoadBin_Grid(benchmark::State& state)
{
    loadBench(state, files().bin, [](TZurIrovodUdav& g, const QString& p) { g.LoadFromBinFile(p); });
}
BENCHMARK(BM_LoadBin_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LoadText_Grid(benchmark::State& state)
{
    loadBench(state, files().text, [](TZurIrovodUdav& g, const QString& p) { g.LoadFromFile(p); });
}
BENCHMARK(BM_LoadText_Grid)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- Limits: read the file and split it into fields, no grid -------------------------------------------------

std::uint32_t u32At(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void BM_ReadSplitBin_Limit(benchmark::State& state)
{
    // The files are made before the first timed iteration.
    const QString path = files().bin;
    freshHeap(state, [&] {
        const QByteArray b = ReadWholeFile(path);
        const auto* p = reinterpret_cast<const unsigned char*>(b.constData());
        qsizetype pos = 5 + u32At(p + 1);  // past the header object
        std::int64_t sum = 0;
        while (pos + 5 <= b.size()) {
            const std::uint32_t len = u32At(p + pos + 1);
            const unsigned char* body = p + pos + 5;
            sum += static_cast<std::int32_t>(u32At(body)) + static_cast<std::int32_t>(u32At(body + 4));
            const std::uint32_t n = u32At(body + 8);
            const QString text = gridfiles::decodeUtf8(reinterpret_cast<const char*>(body + 12), n);
            sum += text.size() + body[12 + n];
            pos += 5 + len;
        }
        benchmark::DoNotOptimize(sum);
    });
}
BENCHMARK(BM_ReadSplitBin_Limit)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

// Splits the text file's lines into column, row and text; Field gets the text of each cell line.
template <class Field>
std::int64_t splitText(const QByteArray& b, Field field)
{
    const char* p = b.constData();
    const qsizetype n = b.size();
    std::int64_t sum = 0;
    qsizetype i = 0;
    while (i < n) {
        qsizetype e = i;
        while (e < n && p[e] != '\r' && p[e] != '\n') ++e;
        const char* c1 = static_cast<const char*>(std::memchr(p + i, ',', e - i));
        const char* c2 = c1 ? static_cast<const char*>(std::memchr(c1 + 1, ',', p + e - c1 - 1)) : nullptr;
        if (c2) {
            sum += std::atoi(p + i) + std::atoi(c1 + 1);
            sum += field(QString::fromLatin1(c2 + 1, p + e - c2 - 1));
        }
        i = e;
        while (i < n && (p[i] == '\r' || p[i] == '\n')) ++i;
    }
    return sum;
}

void BM_ReadSplitText_Limit(benchmark::State& state)
{
    const QString path = files().text;
    freshHeap(state, [&] { benchmark::DoNotOptimize(splitText(ReadWholeFile(path), [](const QString& t) { return t.size(); })); });
}
BENCHMARK(BM_ReadSplitText_Limit)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same split keeping every text field, as any reader that hands its fields on must: one string each.
void BM_ReadSplitTextKeep_Limit(benchmark::State& state)
{
    const QString path = files().text;
    std::vector<QString> fields;
    freshHeap(
        state,
        [&] {
            fields.reserve(static_cast<std::size_t>(kRows) * kCols);
            benchmark::DoNotOptimize(splitText(ReadWholeFile(path), [&fields](QString t) {
                fields.push_back(std::move(t));
                return 1;
            }));
        },
        [&] { fields = {}; });
}
BENCHMARK(BM_ReadSplitTextKeep_Limit)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
