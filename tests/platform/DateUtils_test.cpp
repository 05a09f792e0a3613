// Date values: day numbers from 30 December 1899, encoding limits and decoding.
#include "platform/DateUtils.h"

#include <QDate>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace platform;

TEST(DateUtils, EncodeDateCountsDaysFromDecember1899)
{
    // The expected values come from Qt's Julian day numbers, independently of EncodeDate. QDate
    // applies the Gregorian rules to early years too, so 4 October 1582 gets no calendar switch. 1
    // January 1900 is day 2.
    const qint64 base = QDate(1899, 12, 30).toJulianDay();
    const int dates[][3] = {{1899, 12, 30}, {1900, 1, 1}, {1900, 3, 1}, {2000, 2, 29}, {2024, 12, 24},
                            {1, 1, 1},      {1582, 10, 4}, {1600, 2, 29}, {9999, 12, 31}};
    for (const auto& d : dates) {
        const double expected = static_cast<double>(QDate(d[0], d[1], d[2]).toJulianDay() - base);
        EXPECT_EQ(EncodeDate(d[0], d[1], d[2]), expected) << d[0] << "-" << d[1] << "-" << d[2];
    }
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(2024, 12, 24), 45650.0);
}

TEST(DateUtils, ImpossibleDatesAndTimesAreRefused)
{
    // Covers both year limits, months 0 and 13, day 0, and 29 February in 1900, a century year not
    // divisible by 400.
    const int bad[][3] = {{0, 1, 1}, {10000, 1, 1}, {2023, 2, 29}, {1900, 2, 29}, {2024, 13, 1},
                          {2024, 0, 1}, {2024, 4, 31}, {2024, 1, 0}, {-5, 1, 1}};
    for (const auto& d : bad) {
        // 7 is a marker: a refused date must leave the output as it was.
        TDateTime out = 7;
        EXPECT_FALSE(TryEncodeDate(d[0], d[1], d[2], out));
        EXPECT_EQ(out, 7);
        EXPECT_THROW(EncodeDate(d[0], d[1], d[2]), EConvertError);
    }
    // The loop above already requires this date to throw; here only the message text is compared.
    try {
        EncodeDate(2023, 2, 29);
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Invalid argument to date encode");
    }
    // Each call puts just one field outside its range, so every limit is tested on its own, and t
    // must keep its marker throughout.
    TDateTime t = 7;
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, t));
    EXPECT_FALSE(TryEncodeTime(1, 60, 0, 0, t));
    EXPECT_FALSE(TryEncodeTime(1, 0, 60, 0, t));
    EXPECT_FALSE(TryEncodeTime(1, 0, 0, 1000, t));
    EXPECT_FALSE(TryEncodeTime(-1, 0, 0, 0, t));
    EXPECT_EQ(t, 7);
    EXPECT_THROW(EncodeTime(0, 0, 0, -1), EConvertError);
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    // The last millisecond of a day stays below 1, so a time added to a date cannot spill into the
    // next day.
    EXPECT_LT(EncodeTime(23, 59, 59, 999), 1.0);
}

TEST(DateUtils, DecodeDateInvertsEncodeDate)
{
    // The years take in both ends of the calendar and the 4, 100 and 400 year leap rules; the last
    // day of each month comes from DaysInAMonth, which has its own test below.
    for (int y : {1, 4, 100, 400, 1899, 1900, 2000, 2023, 2024, 9999})
        for (int m = 1; m <= 12; ++m)
            for (int d : {1, 15, DaysInAMonth(y, m)}) {
                int yy = 0, mm = 0, dd = 0;
                // The time of day is the fraction; before 1899-12-30 a value is truncated towards zero,
                // so only whole days decode to their own date there.
                const TDateTime value = EncodeDate(y, m, d);
                // On day -1, adding 0.75 gives -0.25, which truncates to day 0 and so to the wrong
                // date.
                ASSERT_TRUE(TryDecodeDate(value >= 0 ? value + 0.75 : value, yy, mm, dd));
                EXPECT_EQ(yy, y);
                EXPECT_EQ(mm, m);
                EXPECT_EQ(dd, d);
            }
}

TEST(DateUtils, DecodeDateRefusesValuesOutsideTheCalendar)
{
    int y = 0, m = 0, d = 0;
    // The last two values are one day past 31 December 9999 (2958465) and one day before 1 January
    // of year 1 (-693593). NaN, the infinities and 1e300 have no integer day number, so they must
    // be refused before any conversion to an integer.
    for (double v : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     1e300, -1e300, 2958466.0, -693594.0}) {
        EXPECT_FALSE(TryDecodeDate(v, y, m, d)) << v;
        EXPECT_THROW(DecodeDate(v, y, m, d), EConvertError) << v;
    }
}

TEST(DateUtils, LeapYearsAndMonthLengths)
{
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    EXPECT_EQ(DaysInAMonth(2023, 2), 28);
    EXPECT_EQ(DaysInAMonth(2023, 12), 31);
    // A month that does not exist has length 0 instead of raising an error.
    EXPECT_EQ(DaysInAMonth(2023, 13), 0);
}

}  // namespace
