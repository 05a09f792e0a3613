// Text and number helpers with the class library's rules (trimming, integer and floating-point conversion).
#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// Removes blanks and control characters (code <= 32) at both ends.
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);

// Integer conversion: leading blanks, optional sign, decimal digits or hexadecimal after "$", "0x", "0X",
// "x" or "X"; nothing may follow the digits. Decimal must fit 32 bits; hexadecimal up to 0xFFFFFFFF wraps.
bool TryStrToInt(const QString& s, int& value);
// The same conversion on a view, for readers that convert values in place.
bool TryStrToInt(QStringView s, int& value);
int StrToIntDef(const QString& s, int def);

// Floating-point conversion, the one parser of number texts: leading blanks, an optional sign, decimal
// digits with an optional fraction after decimalSeparator (at least one digit in all), and an optional
// exponent ("e" or "E", an optional sign, at least one digit); nothing may follow. Returns 0 and sets value,
// or the 1-based position of the first character that does not fit (one past the end when the text ends
// inside the number, or when the number is out of range); value is then unchanged.
int ValFloat(const QString& s, double& value, QChar decimalSeparator = u'.');
// The same conversion with blanks and control characters allowed at both ends.
bool TryStrToFloat(const QString& s, double& value, QChar decimalSeparator = u'.');

}  // namespace platform
