// The main of every benchmark program: the grids are widgets, so the benchmarks run inside a QApplication
// (off screen unless the caller chose a platform).
#pragma once

#include "bench/MedianRatios.h"
#include "platform/FileUtils.h"

#include <QApplication>
#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace benchmain {

// Reporter null: the default console report.
inline int RunWithApplication(int argc, char** argv, benchmark::BenchmarkReporter* Reporter = nullptr)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks(Reporter);
    benchmark::Shutdown();
    return 0;
}

// The same for a program whose figures are ratios of one run: the comparison's flags go first (the command
// line may still override them).
inline int RunComparing(int argc, char** argv, benchmark::BenchmarkReporter* Reporter)
{
    std::vector<std::string> storage;
    std::vector<char*> args = benchratio::WithComparisonFlags(argc, argv, storage);
    return RunWithApplication(static_cast<int>(args.size()) - 1, args.data(), Reporter);
}

// A whole file (the figures compare against reading it), up to 2 GB.
inline QByteArray ReadWholeFile(const QString& path)
{
    QByteArray b;
    platform::ReadFileBytes(path, b, nullptr, qint64(1) << 31);
    return b;
}

}  // namespace benchmain
