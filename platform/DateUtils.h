// Date values with the class library's rules: days since 30 December 1899, time as the day's fraction.
#pragma once

#include <exception>
#include <string>

// Whole days since 1899-12-30 plus the fraction of the day; dates before it are negative.
using TDateTime = double;

namespace platform {

// The class library's conversion error (impossible dates and times).
class EConvertError : public std::exception {
public:
    explicit EConvertError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// The fixed texts of the conversion errors of dates, each raised through one helper.
[[noreturn]] void raiseInvalidDateEncode();  // "Invalid argument to date encode"
[[noreturn]] void raiseInvalidTimeEncode();  // "Invalid argument to time encode"
[[noreturn]] void raiseInvalidDateValue();   // "Invalid date value"

bool IsLeapYear(int year);
// Days of the month, 0 when the month is outside 1..12.
int DaysInAMonth(int year, int month);

// Year 1..9999, month 1..12, day within the month; false leaves the result untouched.
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
// Raises EConvertError("Invalid argument to date encode") for an impossible date.
TDateTime EncodeDate(int year, int month, int day);

// Hour 0..23, minute and second 0..59, milliseconds 0..999; false leaves the result untouched.
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time);
// Raises EConvertError("Invalid argument to time encode") for an impossible time.
TDateTime EncodeTime(int hour, int minute, int second, int msec);

// The calendar date of a value (its time is ignored); false for values outside years 1..9999 and NaN.
bool TryDecodeDate(TDateTime date, int& year, int& month, int& day);
// Raises EConvertError("Invalid date value") where TryDecodeDate fails.
void DecodeDate(TDateTime date, int& year, int& month, int& day);

}  // namespace platform
