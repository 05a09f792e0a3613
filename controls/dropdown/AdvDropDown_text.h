// Text helpers the drop-down lists share.
#pragma once

#include <QString>

// Text without the control characters and spaces (code U+0020 and below) at either end; other blanks
// (a no-break space) stay.
inline QString TrimControls(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20) ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20) --e;
    return s.mid(b, e - b);
}
