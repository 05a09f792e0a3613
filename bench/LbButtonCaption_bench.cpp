// Fitting a caption that is far too long into a 170-pixel step button: the bisection the face painter
// uses against cutting one character at a time and measuring the rest each time, which it replaced.
// Both give the same caption (tests/controls/foundation/LbButtons_test.cpp).
#include "bench/BenchMain.h"
#include "controls/foundation/LbButtons.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 170 - 8;

QString longCaption(int length)
{
    QString caption;
    while (caption.size() < length) caption += QStringLiteral("Neue Konfiguration ") + QString::fromUcs4(U"\U0001D11E");
    caption.truncate(length);
    return caption;
}

void BM_FitCaption_CharByChar(benchmark::State& state)
{
    const QString caption = longCaption(static_cast<int>(state.range(0)));
    TBitmap probe;
    probe.SetSize(1, 1);
    const TCanvas& canvas = probe.Canvas();
    for (auto _ : state) {
        QString cut = caption;
        while (!cut.isEmpty() && canvas.TextWidth(cut) > kWidth) {
            cut.chop(1);
            if (!cut.isEmpty() && cut.back().isHighSurrogate()) cut.chop(1);
        }
        benchmark::DoNotOptimize(cut);
    }
}

void BM_FitCaption_Bisection(benchmark::State& state)
{
    const QString caption = longCaption(static_cast<int>(state.range(0)));
    TBitmap probe;
    probe.SetSize(1, 1);
    const TCanvas& canvas = probe.Canvas();
    for (auto _ : state) {
        const qsizetype n = fitCaptionLength(caption, kWidth, [&canvas](const QString& t) { return canvas.TextWidth(t); });
        benchmark::DoNotOptimize(n);
    }
}

}  // namespace

BENCHMARK(BM_FitCaption_CharByChar)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitCaption_Bisection)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
