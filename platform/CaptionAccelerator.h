#pragma once
// The letter a caption marks as its accelerator, shared by the painted buttons.
#include <QChar>
#include <QString>

namespace platform {
// The character a single "&" marks in a caption ("&&" is a literal "&"); a null character when none.
inline QChar CaptionAccelerator(const QString& Caption)
{
    for (qsizetype i = 0; i + 1 < Caption.size(); ++i) {
        if (Caption[i] != QLatin1Char('&')) continue;
        if (Caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return Caption[i + 1];
    }
    return QChar();
}
}  // namespace platform
