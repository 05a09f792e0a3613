// The main of every benchmark program: the grids are widgets, so the benchmarks run inside a QApplication
// (off screen unless the caller chose a platform).
#pragma once

#include "platform/FileUtils.h"

#include <QApplication>
#include <QByteArray>
#include <QString>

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

// A whole file (the figures compare against reading it), up to 2 GB.
inline QByteArray ReadWholeFile(const QString& path)
{
    QByteArray b;
    platform::ReadFileBytes(path, b, nullptr, qint64(1) << 31);
    return b;
}

}  // namespace benchmain
