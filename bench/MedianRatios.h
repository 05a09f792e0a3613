// Ratios read from one run: a console report that ends with the ratio of the medians of named pairs (a
// figure against its peer, or at a large count against a small one), and the flags such a comparison needs
// (interleaved runs, 5 repetitions), which the command line may still override.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchratio {

// Names are "function/args", as in "BM_ItemSelectorOpen/100000".
struct Ratio {
    std::string numerator, denominator;
};

// With CpuToo the ratios of the CPU times follow those of the real times (for figures measured in this
// process; a figure timed by hand, such as a child's start-up, has no CPU time of its own here).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> Ratios, bool CpuToo = false)
        : ConsoleReporter(OO_Tabular), FRatios(std::move(Ratios)), FCpuToo(CpuToo)
    {
    }

    void ReportRuns(const std::vector<Run>& Runs) override
    {
        for (const Run& r : Runs) {
            if (r.error_occurred) continue;
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            const double unit = benchmark::GetTimeUnitMultiplier(r.time_unit);
            const Times t{r.GetAdjustedRealTime() / unit, r.GetAdjustedCPUTime() / unit};
            // The median where there are repetitions, else the one run.
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name == "median") FMedians[name] = t;
            } else {
                FSingle[name] = t;
            }
        }
        ConsoleReporter::ReportRuns(Runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf(FCpuToo ? "\nRatios of medians (same run), real time and CPU time:\n" : "\nRatios of medians (same run):\n");
        for (const Ratio& q : FRatios) {
            const Times a = value(q.numerator), b = value(q.denominator);
            std::printf("  %-36s / %-36s", q.numerator.c_str(), q.denominator.c_str());
            if (a.real > 0 && b.real > 0) std::printf(" %6.2fx", a.real / b.real);
            else std::printf("  (not run)");
            if (FCpuToo && a.cpu > 0 && b.cpu > 0) std::printf("  cpu %6.2fx", a.cpu / b.cpu);
            std::printf("\n");
        }
        std::fflush(stdout);
    }

private:
    struct Times {
        double real = 0, cpu = 0;
    };
    Times value(const std::string& Name) const
    {
        if (const auto m = FMedians.find(Name); m != FMedians.end()) return m->second;
        if (const auto s = FSingle.find(Name); s != FSingle.end()) return s->second;
        return {};
    }
    std::vector<Ratio> FRatios;
    bool FCpuToo;
    std::map<std::string, Times> FMedians, FSingle;
};

// argv with the comparison's flags put first, so that the caller's own flags win. The strings live as long
// as the returned vector's owner keeps `Storage`.
inline std::vector<char*> WithComparisonFlags(int argc, char** argv, std::vector<std::string>& Storage)
{
    Storage = {"--benchmark_enable_random_interleaving=true", "--benchmark_repetitions=5"};
    std::vector<char*> args;
    args.push_back(argv[0]);
    for (std::string& s : Storage) args.push_back(s.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    return args;
}

}  // namespace benchratio
