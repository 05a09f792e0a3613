/*
 * Converts between calendar dates or clock times and TDateTime values, using the Gregorian rules
 * back to year 1. The Try functions check ranges, do the arithmetic and report failure with false;
 * their plain counterparts call them and raise EConvertError instead. Encoding and decoding share
 * one count of the days before a year and one offset, so the two must change together.
 */
#include "platform/DateUtils.h"

#include <cmath>

namespace platform {

namespace {
// Days from 0001-01-01 (day 1) to 1899-12-30 (day 0 of TDateTime) plus one.
constexpr int kDateDelta = 693594;
// 0001-01-01 and 9999-12-31 as TDateTime.
constexpr double kMinDate = -693593.0;
constexpr double kMaxDate = 2958465.0;

// Year 1900 gives 1899 * 365 + 474 - 18 + 4 = 693595; the last three terms count the leap days.
int daysBeforeYear(int year)
{
    const int y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}
}  // namespace

void raiseInvalidDateEncode() { throw EConvertError("Invalid argument to date encode"); }
void raiseInvalidTimeEncode() { throw EConvertError("Invalid argument to time encode"); }
void raiseInvalidDateValue() { throw EConvertError("Invalid date value"); }

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month)) return false;
    int dayOfYear = day;
    for (int m = 1; m < month; ++m) dayOfYear += DaysInAMonth(year, m);
    // 1900-01-01 gives 693595 + 1 - 693594 = 2.
    date = static_cast<double>(daysBeforeYear(year) + dayOfYear - kDateDelta);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime d = 0;
    if (!TryEncodeDate(year, month, day, d)) raiseInvalidDateEncode();
    return d;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    // 18:00 gives 64800000 / 86400000 = 0.75; the largest accepted time stays below 1.
    time = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / 86400000.0;
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    TDateTime t = 0;
    if (!TryEncodeTime(hour, minute, second, msec, t)) raiseInvalidTimeEncode();
    return t;
}

bool TryDecodeDate(TDateTime date, int& year, int& month, int& day)
{
    // Checked before any conversion to int: NaN and huge values would be undefined there.
    if (!(date >= kMinDate && date < kMaxDate + 1.0)) return false;
    // Truncation goes towards zero, so -1.25 belongs to day -1, which is 1899-12-29.
    int days = static_cast<int>(std::trunc(date)) + kDateDelta - 1;  // days since 0001-01-01
    int y = days / 365 + 1;
    // The estimate is at most a few years high; step down until the year starts on or before the day.
    while (daysBeforeYear(y) > days) --y;
    days -= daysBeforeYear(y);
    int m = 1;
    // The year estimate is never too low, so the remaining days fit in year y and the loop ends by
    // month 12. Month 13 would have 0 days and the loop would never end.
    while (days >= DaysInAMonth(y, m)) {
        days -= DaysInAMonth(y, m);
        ++m;
    }
    // Written only on success, so a false return leaves the caller's variables as they were.
    year = y;
    month = m;
    day = days + 1;
    return true;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day)
{
    if (!TryDecodeDate(date, year, month, day)) raiseInvalidDateValue();
}

}  // namespace platform
