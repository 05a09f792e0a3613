// Program entry: builds the application and every window, then runs the message loop.
#include "app/Program.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return RunProgram();
}
