// The number-text routines of the drop-down edits: classifying, hexadecimal conversion, separators.
#pragma once

#include <QChar>
#include <QString>

// The drop-down unit's own routines (the grid classifies cell texts by other rules).
namespace AdvDropDown {

// 0 an integer (digits, '-' anywhere counted once), 1 a floating-point number, 5 hexadecimal digits with at
// least one letter, 2 anything else (also an empty text, or more than one '-' or decimal separator).
int ClassifyNumberText(const QString& S);
QString StripThousandSeparators(const QString& S);
// 0..9 for digits, 10..15 for A..F and a..f, 0 for anything else.
int HexDigitValue(QChar C);
// A digit, A..F or a..f.
bool isHexDigitChar(QChar C);
// A hexadecimal text with an optional leading '-'; 0 for a text that is none (a '-' elsewhere, another
// character, no digits) or whose value does not fit 64 bits.
long long HexTextToInt(const QString& S);
// ',', '-' and ';'.
bool IsListSeparatorChar(QChar C);
// Text as it is when KeepCase, else in upper case (the drop-downs' lookups compare texts so unless asked
// to match case).
QString UpperCaseUnless(const QString& Text, bool KeepCase);

}  // namespace AdvDropDown

// The locale's thousand and decimal separators of the run-time format settings (the grid uses them too).
QChar GetThousandSeparator();
QChar GetDecimalSeparator();
