// Text classification, number and date parsing of AdvUtil, and the locale values they read.
#include "controls/foundation/AdvUtil_parse.h"

#include "controls/foundation/AdvUtil_text.h"
#include "platform/SysUtils.h"

#include <cmath>
#include <cstdint>
#include <mutex>

using platform::TryStrToInt;

namespace {

// A function-local static is built on first use, so an override made during the static
// initialisation of another unit finds it ready.
std::mutex& overrideMutex()
{
    static std::mutex m;
    return m;
}

// Empty means that the system locale applies. It is to be touched only while overrideMutex is
// held, as the functions below do.
std::optional<LocaleSettings>& overrideSlot()
{
    static std::optional<LocaleSettings> slot;
    return slot;
}

// The first separator of a Qt date or time format: a character that is no field letter and not quoted.
// A blank counts only when nothing else separates the fields.
QChar firstSeparator(const QString& format, QChar fallback)
{
    // Quoted literals are skipped, and a doubled quote switches the state twice and so leaves it
    // as it was. "dd.MM.yyyy" gives ".", "yyyy. MM. dd" also gives "." although it has blanks, and
    // "d MMM yyyy" gives the blank.
    bool quoted = false;
    bool sawBlank = false;
    for (QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted || c.isLetter()) continue;
        if (c == u' ') {
            sawBlank = true;
            continue;
        }
        return c;
    }
    return sawBlank ? QChar(u' ') : fallback;
}

}  // namespace

LocaleSettings localeSettingsOf(const QLocale& locale)
{
    LocaleSettings s;
    const QString decimal = locale.decimalPoint();
    if (!decimal.isEmpty()) s.decimalSeparator = decimal.at(0);
    const QString group = locale.groupSeparator();
    if (!group.isEmpty()) s.thousandSeparator = group.at(0);
    else s.thousandSeparator = s.decimalSeparator == u',' ? QChar(u'.') : QChar(u',');
    s.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    s.dateSeparator = firstSeparator(s.shortDateFormat, u'/');
    s.timeSeparator = firstSeparator(locale.timeFormat(QLocale::ShortFormat), u':');
    return s;
}

// Returns a copy, so the values stay usable after an override ends. Without an override each call
// reads the system locale anew, which is why loops over many cells should read once and use the
// overloads that take a LocaleSettings.
LocaleSettings currentLocaleSettings()
{
    {
        std::lock_guard<std::mutex> lock(overrideMutex());
        if (overrideSlot()) return *overrideSlot();
    }
    return localeSettingsOf(QLocale::system());
}

// Saves whatever was in force, be it another override or none, so overrides can nest. They must
// end in reverse order of creation, or the destructor puts back a stale value. The slot is shared
// by the whole process, so other threads see the override too.
LocaleSettingsOverride::LocaleSettingsOverride(const LocaleSettings& settings)
{
    std::lock_guard<std::mutex> lock(overrideMutex());
    previous_ = overrideSlot();
    overrideSlot() = settings;
}

LocaleSettingsOverride::~LocaleSettingsOverride()
{
    std::lock_guard<std::mutex> lock(overrideMutex());
    overrideSlot() = previous_;
}

QChar GetLocaleTimeSeparator() { return currentLocaleSettings().timeSeparator; }
QChar GetLocaleDateSeparator() { return currentLocaleSettings().dateSeparator; }
QChar GetLocaleThousandSeparator() { return currentLocaleSettings().thousandSeparator; }
QChar GetLocaleDecimalSeparator() { return currentLocaleSettings().decimalSeparator; }
QString GetLocaleShortDateFormat() { return currentLocaleSettings().shortDateFormat; }

// Only S is upper-cased, so SubStr must already be in upper case: "AB" is found in "xab" at 2,
// while "ab" is not found there. A miss gives 0, as does an empty SubStr.
int PosInUpperCase(const QString& SubStr, const QString& S)
{
    if (SubStr.isEmpty()) return 0;
    return static_cast<int>(upperCaseKeepLength(S).indexOf(SubStr) + 1);
}

int CharPos(QChar Ch, const QString& S) { return static_cast<int>(S.indexOf(Ch) + 1); }

// On a miss P keeps its old value, unlike in PosVar, which sets it to 0.
int CharPosVar(QChar Ch, const QString& S, int& P)
{
    const int p = CharPos(Ch, S);
    if (p > 0) P = p;
    return p;
}

int PosVar(const QString& SubStr, const QString& S, int& P)
{
    // The empty text is handled apart because indexOf finds it at index 0, which would read as a
    // hit at position 1.
    P = SubStr.isEmpty() ? 0 : static_cast<int>(S.indexOf(SubStr) + 1);
    return P;
}

int IntMax(int A, int B) { return A > B ? A : B; }
int IntMin(int A, int B) { return A < B ? A : B; }

// A limit of 0 or less means no limit on that side, and equal limits switch clamping off
// altogether. With Min 5 and Max 0, 3 becomes 5 and 100 stays; with both 5, 9 stays 9.
int ClampToLimits(int Value, int Min, int Max)
{
    if (Min == Max) return Value;
    int result = Value;
    if (Min > 0 && Value < Min) result = Min;
    // Max is tested against the given value: with Min > Max and Value between them, Max wins.
    if (Max > 0 && Value > Max) result = Max;
    return result;
}

bool HasURLScheme(const QString& S)
{
    return S.contains(QStringLiteral("://")) || S.contains(QStringLiteral("mailto:"));
}

// Everything up to and including the first "://" goes, also text in front of the scheme; "mailto:"
// is looked for only when there is no "://". The match is case-sensitive, as in HasURLScheme.
void StripURLScheme(QString& S)
{
    qsizetype p = S.indexOf(QStringLiteral("://"));
    if (p >= 0) {
        S.remove(0, p + 3);
        return;
    }
    p = S.indexOf(QStringLiteral("mailto:"));
    if (p >= 0) S.remove(0, p + 7);
}

// Reads the form "R2C5", in either case, into a point with the column as x and the row as y: (5,
// 2). Point is written only on success. The shortest text accepted has four characters, as in
// "R1C1".
bool ParseCellReference(const QString& Text, QPoint& Point)
{
    const QString u = upperCaseKeepLength(Text);
    if (u.size() <= 3 || !u.startsWith(u'R')) return false;
    const qsizetype c = u.indexOf(u'C', 1);
    if (c < 0) return false;
    int row = 0;
    int col = 0;
    if (!TryStrToInt(u.mid(1, c - 1), row) || !TryStrToInt(u.mid(c + 1), col)) return false;
    Point = QPoint(col, row);
    return true;
}

// isDigit accepts the decimal digits of other scripts too, not just 0 to 9; the tests below
// inherit this.
bool IsDigitChar(QChar Ch) { return Ch.isDigit(); }
bool IsDigitOrMinus(QChar Ch) { return Ch.isDigit() || Ch == u'-'; }

bool IsNumberTextChar(QChar Ch, const LocaleSettings& Locale)
{
    return Ch.isDigit() || Ch == Locale.thousandSeparator || Ch == Locale.decimalSeparator || Ch == u'e' ||
           Ch == u'E';
}

bool IsNumberTextChar(QChar Ch) { return IsNumberTextChar(Ch, currentLocaleSettings()); }

bool IsSignedNumberTextChar(QChar Ch, const LocaleSettings& Locale)
{
    return IsNumberTextChar(Ch, Locale) || Ch == u'+' || Ch == u'-';
}

bool IsSignedNumberTextChar(QChar Ch) { return IsSignedNumberTextChar(Ch, currentLocaleSettings()); }

bool IsFloatTextChar(QChar Ch)
{
    return Ch.isDigit() || Ch == u'-' || Ch == u'.' || Ch == u'e' || Ch == u'E' || Ch == u'+';
}

bool IsNameSeparatorChar(QChar Ch)
{
    return Ch == u' ' || Ch == u'\'' || Ch == u',' || Ch == u'-' || Ch == u'.';
}

// The result is 0 for plain text, 1 for text with HTML tags, 2 for a "{\" start, 3 for a formula
// and 5 for other "|\" texts. The tests on the start of the text come first, so a formula
// containing "</" is still 3, with or without CheckHTML.
int CellTextKind(const QString& Text, bool CheckHTML)
{
    // Read in place: every exporter asks this of every cell.
    const QString& S = Text;
    if (S.isEmpty()) return 0;
    if (S.startsWith(u'=')) return 3;
    if (S.startsWith(QLatin1String("|\\"))) {
        // A wide text whose first character is "=" (high byte 0) followed by a character below 256.
        if (S.size() > 4 && S.at(2).unicode() == 0 && S.at(3) == u'=' && S.at(4).unicode() == 0) return 3;
        return 5;
    }
    if (S.startsWith(QLatin1String("{\\"))) return 2;
    if (!CheckHTML || !S.contains(u'<')) return 0;
    // Opening tags count only in upper case, closing tags in either: "<b>x</b>" is recognised by
    // its "</", while "<br>" alone gives 0.
    if (S.contains(QLatin1String("</")) || S.contains(QLatin1String("<B")) || S.contains(QLatin1String("<I")) ||
        S.contains(QLatin1String("<C")))
        return 1;
    return 0;
}

// Makes a text that uses "." as its decimal point and has no grouping. With "." for thousands and
// "," for decimals, "(1.234,50)" is negative by its brackets, loses the "(", drops the ".", turns
// "," into "." and stops at ")": "-1234.50".
QString NumberTextToFloatText(const QString& S, const LocaleSettings& Locale)
{
    if (S.isEmpty()) return QString();
    const QString T = platform::Trim(S);
    bool negative = T.startsWith(u'(') && T.endsWith(u')');
    qsizetype i = 0;
    // Skips a prefix such as a currency sign, remembering a minus met on the way: "$-5" gives
    // "-5". The last character is never skipped, so the copy loop has at least one to look at.
    while (T.size() - i >= 2 && !IsNumberTextChar(T.at(i), Locale)) {
        if (T.at(i) == u'-') negative = true;
        ++i;
    }
    QString r;
    r.reserve(T.size() - i + 1);
    for (; i < T.size(); ++i) {
        const QChar c = T.at(i);
        // Tested before the float characters, because a "." used for grouping would otherwise be
        // copied as a decimal point.
        if (c == Locale.thousandSeparator) continue;
        if (c == Locale.decimalSeparator) r += u'.';
        else if (IsFloatTextChar(c)) r += c;
        else break;
    }
    if (negative) r.prepend(u'-');
    return r;
}

QString NumberTextToFloatText(const QString& S) { return NumberTextToFloatText(S, currentLocaleSettings()); }

// Returns 0 for an integer, 1 for a decimal or grouped number, 5 for scientific notation and 2 for
// anything else, the empty text included. The three forms start out possible and each character
// can only rule some out. With "." as decimal separator, "-12" gives 0, "1.5" gives 1 and "1.5e-3"
// gives 5.
int ClassifyNumberText(QStringView S, const LocaleSettings& Locale)
{
    if (S.isEmpty()) return 2;
    bool isInt = true, isFloat = true, isSci = true, hasE = false;
    qsizetype lastThousand = -1;
    int decimals = 0, minuses = 0;
    const QChar th = Locale.thousandSeparator;
    const QChar dec = Locale.decimalSeparator;
    const qsizetype n = S.size();
    for (qsizetype i = 1; i <= n; ++i) {
        const QChar c = S.at(i - 1);
        const bool digit = c.isDigit();
        const bool isE = c == u'e' || c == u'E';
        if (!digit && c != u'-') isInt = false;
        if (isE) {
            if (hasE) isSci = false;
            hasE = true;
        }
        // A minus after the first character can only belong to an exponent, so the scientific form
        // alone survives it.
        if (i > 1 && c == u'-') isInt = isFloat = false;
        if (i == 1 && isE) isSci = false;
        if (i == n && (isE || c == u'+' || c == u'-')) isSci = false;
        if (!digit && c != u'-' && c != th && c != dec) isFloat = false;
        if (!IsSignedNumberTextChar(c, Locale) || c == th) isSci = false;
        if (c == th) {
            // Successive separators need at least three characters between them: in "1,234,567"
            // they stand at 2 and 6, which passes; in "1,23,456" at 2 and 5, which does not.
            if (lastThousand >= 0 && i - lastThousand < 4) isFloat = false;
            lastThousand = i;
        }
        if (c == dec) ++decimals;
        if (c == u'-') ++minuses;
    }
    int result;
    if (isInt) {
        result = 0;
    } else {
        result = isFloat && !hasE ? 1 : 2;
        if (isSci && hasE) {
            result = 5;
            // A negative mantissa and a negative exponent.
            if (minuses == 2) minuses = 1;
        }
    }
    // Comes last so that it overrules every form found above. "-1.5e-3" passes because its two
    // minuses were just counted down to one; "1.2.3" has two decimal separators and ends as 2.
    if (minuses > 1 || decimals > 1) result = 2;
    return result;
}

int ClassifyNumberText(QStringView S) { return ClassifyNumberText(S, currentLocaleSettings()); }

// There are two kinds of false. A date followed by a time part without a time separator still sets
// DateTime, to midnight of that day; the other failures leave DateTime untouched. Callers that
// need to tell them apart must set DateTime beforehand.
bool ParseDateTimeText(const QString& Text, TDateTime& DateTime, const LocaleSettings& Locale)
{
    // Field order from the short date format; a format lacking a field gives no order to read by.
    const QString format = upperCaseKeepLength(Locale.shortDateFormat);
    const qsizetype pd = format.indexOf(u'D'), pm = format.indexOf(u'M'), py = format.indexOf(u'Y');
    if (pd < 0 || pm < 0 || py < 0) return false;
    // Counts the fields that stand before this one, which is its index in values. In "M/d/yyyy"
    // the month gets 0, the day 1 and the year 2.
    auto rank = [&](qsizetype p) { return int(p > pd) + int(p > pm) + int(p > py); };

    const QChar sep = Locale.dateSeparator;
    const qsizetype s1 = Text.indexOf(sep);
    if (s1 < 0) return false;
    const qsizetype s2 = Text.indexOf(sep, s1 + 1);
    if (s2 < 0) return false;
    // "24/12/2023 18:30" splits into "24", "12" and "2023 18:30"; the blank in the last part then
    // divides year from time. Trimming first keeps a trailing blank from being taken for the start
    // of a time.
    QString parts[3] = {Text.left(s1), Text.mid(s1 + 1, s2 - s1 - 1), platform::Trim(Text.mid(s2 + 1))};
    QString timePart;
    bool hasTime = false;
    const qsizetype blank = parts[2].indexOf(u' ');
    if (blank >= 0) {
        timePart = parts[2].mid(blank);
        parts[2] = parts[2].left(blank);
        hasTime = true;
    }
    int values[3];
    for (int k = 0; k < 3; ++k)
        if (!TryStrToInt(parts[k], values[k])) return false;
    const int day = values[rank(pd)], month = values[rank(pm)], year = values[rank(py)];
    // A quick refusal of values too large for any month; a day that this particular month lacks,
    // such as 31 April, is left to TryEncodeDate.
    if (day > 31 || month > 12) return false;

    int hour = 0, minute = 0, second = 0;
    bool result = true;
    if (hasTime) {
        const QChar ts = Locale.timeSeparator;
        const qsizetype t1 = timePart.indexOf(ts);
        if (t1 < 0) {
            result = false;  // the date still counts
        } else {
            if (!TryStrToInt(timePart.left(t1), hour) || hour > 23) return false;
            // The second time separator is optional: without it the rest is the minute and the
            // second stays 0.
            const qsizetype t2 = timePart.indexOf(ts, t1 + 1);
            if (t2 >= 0) {
                if (!TryStrToInt(timePart.mid(t1 + 1, t2 - t1 - 1), minute)) return false;
                if (!TryStrToInt(timePart.mid(t2 + 1), second) || second > 60) return false;
            } else if (!TryStrToInt(timePart.mid(t1 + 1), minute)) {
                return false;
            }
            if (minute > 59) return false;
        }
    }
    TDateTime date = 0, time = 0;
    if (!platform::TryEncodeDate(year, month, day, date) || !platform::TryEncodeTime(hour, minute, second, 0, time))
        return false;
    // Reached only when both halves could be encoded. A TDateTime counts days, with the time of
    // day as its fraction, so the two simply add up.
    DateTime = date + time;
    return result;
}

bool ParseDateTimeText(const QString& Text, TDateTime& DateTime)
{
    return ParseDateTimeText(Text, DateTime, currentLocaleSettings());
}

namespace {

// Sort key of a short date in either field order. The year, taken as 16 bits, always gets a century (up to
// 25: 2000s, else 1900s), so four-digit years order among themselves only; the keys serve to order dates.
// Malformed texts give 0; an impossible date raises the conversion error.
TDateTime parseShortDate(const QString& Text, bool monthFirst)
{
    // The first kind of separator found in this order must also be the second one in the text;
    // another character there makes the text malformed.
    qsizetype p1 = Text.indexOf(u'/');
    if (p1 < 0) p1 = Text.indexOf(u'.');
    if (p1 < 0) p1 = Text.indexOf(u'-');
    if (p1 < 0) return 0;
    const QChar sep = Text.at(p1);
    const qsizetype p2 = Text.indexOf(sep, p1 + 1);
    if (p2 < 0) return 0;
    int first = 0, second = 0, year = 0;
    if (!TryStrToInt(Text.left(p1), first) || !TryStrToInt(Text.mid(p1 + 1, p2 - p1 - 1), second) ||
        !TryStrToInt(Text.mid(p2 + 1), year))
        return 0;
    const int year16 = static_cast<std::uint16_t>(year);
    // The year 24 becomes 2024 and 99 becomes 1999. EncodeDate takes the month before the day, so
    // the two fields are swapped when the day comes first.
    return platform::EncodeDate(year16 + (year16 <= 25 ? 2000 : 1900), monthFirst ? first : second,
                                monthFirst ? second : first);
}

// Year, month and day to a date; a day the month lacks (31 January plus a month) or a year outside
// 1..9999 raises the conversion error, which ends a pasted series.
TDateTime encodeStepDate(long long year, int month, int day)
{
    // The range is tested in 64 bits, before the cast to int could cut the value down to a
    // plausible year.
    if (year < 1 || year > 9999) platform::raiseInvalidDateEncode();
    return platform::EncodeDate(static_cast<int>(year), month, day);
}

}  // namespace

TDateTime ParseShortDateMDY(const QString& Text) { return parseShortDate(Text, true); }
TDateTime ParseShortDateDMY(const QString& Text) { return parseShortDate(Text, false); }

// Tests only where the separators stand, not what lies between them: "1/2/2024" passes, but so
// does "a/b/c". ParseDateTimeText is what decides whether it is a date.
bool LooksLikeDate(const QString& S, const LocaleSettings& Locale)
{
    const qsizetype p = S.indexOf(Locale.dateSeparator);
    if (p < 1) return false;  // at position 2 or later
    // Starting two places on demands at least one character between the separators, so "1//2"
    // fails.
    return S.indexOf(Locale.dateSeparator, p + 2) >= 0;
}

bool LooksLikeDate(const QString& S) { return LooksLikeDate(S, currentLocaleSettings()); }

// When exactly one of the parts is nonzero the step follows the calendar; with several or none of
// them nonzero the fixed Delta is added instead. Year and month steps encode a plain date, without
// the time of day of Date, and raise when the target month lacks the day: 29 February 2024 plus
// one year does.
TDateTime AddDatePart(int Years, int Months, int Days, TDateTime Date, TDateTime Delta)
{
    const bool y = Years != 0, m = Months != 0, d = Days != 0;
    if (d && !y && !m) return Date + Days;
    if ((y && !m && !d) || (m && !y && !d)) {
        int year = 0, month = 0, day = 0;
        platform::DecodeDate(Date, year, month, day);
        // November 2023 plus 3 months is 2023 x 12 + 10 + 3 = 24289, which divides into year 2024
        // with remainder 1, so February.
        if (y) return encodeStepDate(static_cast<long long>(year) + Years, month, day);
        // Months are counted from year 0 so that any sum, also a negative one, wraps into a real month.
        const long long total = static_cast<long long>(year) * 12 + (month - 1) + Months;
        long long newYear = total / 12;
        long long newMonth = total % 12;
        // Integer division rounds towards zero, so a total of -1 gives year 0 and remainder -1;
        // the correction makes it December of year -1, which encodeStepDate then refuses.
        if (newMonth < 0) {
            newMonth += 12;
            --newYear;
        }
        return encodeStepDate(newYear, static_cast<int>(newMonth) + 1, day);
    }
    return Date + Delta;
}

// Capitalises the first letter after each name separator and lower-cases the rest, then looks at
// the end of the result so far to decide whether the next letter is a capital too. "john mcdonald"
// reaches " Mc" at its seventh character, so the "d" after it becomes "D": "John McDonald".
QString ToMixedCase(const QString& S)
{
    const qsizetype n = S.size();
    QString r;
    r.reserve(n);
    bool capitalise = true;
    bool sawSpaceMc = false;  // the first " Mc" of the result has been met
    for (qsizetype i = 1; i <= n; ++i) {
        const QChar c = S.at(i - 1);
        if (IsNameSeparatorChar(c)) {
            capitalise = true;
            r += c;
        } else if (capitalise) {
            r += c.toUpper();
            capitalise = false;
        } else {
            r += c.toLower();
        }
        // Only the first " Mc" of the result counts; it can end only at the step that completes it.
        bool mc = i == 2 && r == QStringLiteral("Mc");
        if (!mc && i > 2 && !sawSpaceMc && r.endsWith(QStringLiteral(" Mc"))) mc = true;
        // Must follow the test above; set earlier, the flag would suppress the very " Mc" it
        // records.
        if (i > 2 && r.endsWith(QStringLiteral(" Mc"))) sawSpaceMc = true;
        if (mc) {
            // Keeps a closing numeral of up to three letters in capitals: "henry iii" becomes
            // "Henry III". Limiting this to the last three characters leaves longer words alone,
            // so "anna ivanova" becomes "Anna Ivanova".
            capitalise = true;
        } else if (i > n - 3) {
            if ((i >= 2 && r.endsWith(QStringLiteral(" I"))) || (i >= 3 && r.endsWith(QStringLiteral(" II"))))
                capitalise = true;
        }
    }
    return r;
}
