// Writes English.lng and DefaultFlag.bmp into the language folder it is given, where they are missing.
// The build runs it for the LANGUAGE folder beside the program.
#include "app/ULanguage.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: language-files <language folder>\n");
        return 2;
    }
    QString error;
    if (!Install_Language_Files(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "language-files: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
