// The application object of the fuzz targets whose readers work on grids (widgets): made once, off screen.
// Included by exactly one source of each such target.
#pragma once

#include <QApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}
