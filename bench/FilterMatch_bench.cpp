// Filter condition matching at scale: one "contains" condition over N cell texts (N = 1,000,000, as a filter
// pass over a large grid tests each row), against a QRegularExpression built once from the same wildcard
// (the peer) and plain QString::contains (the floor: no expression to read); and one text of N characters
// under a pattern of many "*" whose last part never matches, which a backtracking matcher takes exponential
// time for (N = 1,000 .. 1,000,000: the time should grow linearly).
// Compare the pairs of one run: --benchmark_enable_random_interleaving=true --benchmark_repetitions=5.
#include "bench/BenchMain.h"
#include "controls/foundation/AdvUtil_filter.h"

#include <benchmark/benchmark.h>

#include <QRegularExpression>

#include <vector>

namespace {

const LocaleSettings kLocale{u'.', u',', u'/', u':', QStringLiteral("M/d/yyyy")};

std::vector<QString> cellTexts(int n)
{
    std::vector<QString> texts;
    texts.reserve(size_t(n));
    for (int i = 0; i < n; ++i) texts.push_back(QStringLiteral("Slave %1 register %2").arg(i).arg(i % 977));
    return texts;
}

void BM_Contains_MatchFilterExpression(benchmark::State& state)
{
    const std::vector<QString> texts = cellTexts(int(state.range(0)));
    for (auto _ : state) {
        int hits = 0;
        for (const QString& t : texts) hits += MatchFilterExpression(QStringLiteral("*\"register 97\"*"), t, false, kLocale);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Contains_QRegularExpression(benchmark::State& state)
{
    const std::vector<QString> texts = cellTexts(int(state.range(0)));
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(QStringLiteral("*register 97*")),
                                QRegularExpression::CaseInsensitiveOption);
    for (auto _ : state) {
        int hits = 0;
        for (const QString& t : texts) hits += re.match(t).hasMatch();
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Contains_QStringContains(benchmark::State& state)
{
    const std::vector<QString> texts = cellTexts(int(state.range(0)));
    for (auto _ : state) {
        int hits = 0;
        for (const QString& t : texts) hits += t.contains(QStringLiteral("register 97"), Qt::CaseInsensitive);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ManyStars_MatchFilterExpression(benchmark::State& state)
{
    const int n = int(state.range(0));
    QString text;
    for (int i = 0; i < n / 2; ++i) text += QStringLiteral("ab");
    QString pattern;
    for (int i = 0; i < 32; ++i) pattern += QStringLiteral("*a");
    pattern += QStringLiteral("*aab*");
    for (auto _ : state) benchmark::DoNotOptimize(MatchFilterExpression(pattern, text, true, kLocale));
    state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_Contains_MatchFilterExpression)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contains_QRegularExpression)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contains_QStringContains)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyStars_MatchFilterExpression)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

int main(int argc, char** argv) { return benchmain::RunWithApplication(argc, argv); }
