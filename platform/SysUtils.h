// Text and number helpers with the class library's rules (trimming, integer conversion, paths).
#pragma once

#include <QString>

namespace platform {

// Removes blanks and control characters (code <= 32) at both ends.
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);

// Integer conversion: leading blanks, optional sign, decimal digits or hexadecimal after "$", "0x", "0X",
// "x" or "X"; nothing may follow the digits. Decimal must fit 32 bits; hexadecimal up to 0xFFFFFFFF wraps.
bool TryStrToInt(const QString& s, int& value);
int StrToIntDef(const QString& s, int def);

}  // namespace platform
