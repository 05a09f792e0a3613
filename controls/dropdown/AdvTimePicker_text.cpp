/*
 * Converts a time of day to the text of a masked edit and back, and tells which part of that text
 * a caret stands in. The functions share no state. They agree on the form, hh:mm or hh:mm:ss,
 * through the ShowSeconds flag and the separator alone, so a caller must pass the same two values
 * to each of them.
 */
#include "controls/dropdown/AdvTimePicker_text.h"

#include "platform/SysUtils.h"

namespace timepicker {

namespace {
QString twoDigits(int v) { return QString::number(v).rightJustified(2, u'0'); }

// The value of the first two characters of a part; false when they are not ASCII digits.
bool partValue(const QString& part, int& value)
{
    value = 0;
    const QString t = platform::Trim(part);
    // An empty part yields 0 and true, which ParseTimeText needs for the seconds of the short
    // form.
    for (int i = 0; i < std::min<qsizetype>(2, t.length()); ++i) {
        const QChar c = t.at(i);
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return true;
}
}  // namespace

QString FormatTimeText(int Hour, int Minute, int Second, bool ShowSeconds, QChar Separator)
{
    QString s = twoDigits(Hour) + Separator + twoDigits(Minute);
    if (ShowSeconds) s += Separator + twoDigits(Second);
    return s;
}

QString TimeEditMask(bool ShowSeconds, QChar Separator)
{
    return ShowSeconds ? "!90" + QString(Separator) + "00" + Separator + "00;1; " : "!90" + QString(Separator) + "00;1; ";
}

bool ParseTimeText(const QString& Text, bool ShowSeconds, QChar Separator, TParsedTime& Result)
{
    // Trimming shortens only the ends, so a blank inside counts: "1 :05" has 5 characters, passes,
    // and reads as 10:05 once the blank becomes 0.
    if (Text.isEmpty() || platform::Trim(Text).length() != (ShowSeconds ? 8 : 5)) return false;
    const int p1 = int(Text.indexOf(Separator));
    if (p1 < 0) return false;
    const QString rest = Text.mid(p1 + 1);
    const int p2 = int(rest.indexOf(Separator));
    if (ShowSeconds ? (p2 < 0 || rest.mid(p2 + 1).contains(Separator)) : p2 >= 0) return false;
    QString t = Text;
    t.replace(u' ', u'0');
    const QString hour = t.left(p1);
    const QString r = t.mid(p1 + 1);
    const QString minute = ShowSeconds ? r.left(p2) : r;
    const QString second = ShowSeconds ? r.mid(p2 + 1) : QString();
    TParsedTime v;
    if (!partValue(hour, v.Hour) || !partValue(minute, v.Minute) || !partValue(second, v.Second)) return false;
    Result = v;
    return true;
}

TTimePart PartAtCaret(const QString& Text, int Caret, bool ShowSeconds, QChar Separator)
{
    // In 12:34:56 both p1 and p2 are 3: caret 2 is in the hour, 3 to 5 in the minute, 6 and up in
    // the second.
    const int p1 = int(Text.indexOf(Separator)) + 1;  // 1-based, 0 when there is none
    if (Caret < p1) return tpHour;
    const int p2 = int(Text.mid(p1).indexOf(Separator)) + 1;
    if (ShowSeconds && p2 > 0 && Caret - p1 >= p2) return tpSecond;
    return tpMinute;
}

}  // namespace timepicker

QString timepicker::QtTimeInputMask(bool ShowSeconds, QChar Separator)
{
    QString m = QStringLiteral("09") + Separator + QStringLiteral("99");
    if (ShowSeconds) m += Separator + QStringLiteral("99");
    return m + QStringLiteral("; ");
}
