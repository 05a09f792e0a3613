// Program entry: builds the application and every window, then runs the message loop.
#include "app/Program.h"
#include "platform/Process.h"
#include "platform/StartupFonts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    platform::PrepareProcess();
    // The font configuration is read while the application object and the first window are built.
    platform::BeginFontConfiguration();
    QApplication app(argc, argv);
    return RunProgram();
}
