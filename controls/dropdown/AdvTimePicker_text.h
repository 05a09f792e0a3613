// The time picker's text: the masked hh:mm[:ss] form, reading a typed time back, and which part of it
// the caret stands in.
#pragma once

#include <QChar>
#include <QString>

namespace timepicker {

enum TTimePart { tpHour, tpMinute, tpSecond };

// Two-digit hour, separator, two-digit minute and, with seconds, separator and two-digit second.
QString FormatTimeText(int Hour, int Minute, int Second, bool ShowSeconds, QChar Separator);
// The edit mask: an optional first hour digit, required digits elsewhere, literal separators, blanks for
// positions not typed yet.
QString TimeEditMask(bool ShowSeconds, QChar Separator);

struct TParsedTime {
    int Hour = 0, Minute = 0, Second = 0;
};
// A complete typed time of the current form: false when the text is not complete, its separators do not
// fit the form, or a part does not start with digits. Blanks count as 0. The values are not range-checked.
bool ParseTimeText(const QString& Text, bool ShowSeconds, QChar Separator, TParsedTime& Result);

// The part under the caret (Caret = characters before it).
TTimePart PartAtCaret(const QString& Text, int Caret, bool ShowSeconds, QChar Separator);

// Value moved by Delta within 0 .. Count - 1, wrapping.
inline int WrapStep(int Value, int Delta, int Count) { return ((Value + Delta) % Count + Count) % Count; }

}  // namespace timepicker

namespace timepicker {
// The same mask in the line edit's notation (required digits "9", an optional digit "0", blanks shown).
QString QtTimeInputMask(bool ShowSeconds, QChar Separator);
}  // namespace timepicker
