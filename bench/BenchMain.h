// The main of every benchmark program: the grids are widgets, so the benchmarks run inside a QApplication
// (off screen unless the caller chose a platform).
#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

namespace benchmain {

inline int RunWithApplication(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchmain
