// The run-time Format: directives, widths, precisions, rounding, and every malformed format raising the
// conversion error instead of reading past its arguments.
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using platform::EConvertError;
using platform::Format;
using platform::TVarRec;

namespace {

// One row of a table: the format, its arguments in order, and the text it must give. The malformed
// rows leave expected null, since that test never reads it and checks the error message instead.
struct FormatCase {
    const char* fmt;
    std::vector<TVarRec> args;
    const char* expected;
};

// Leaving out Sep gives the default separators, which the %n rows below pin as a comma between
// thousands and a point before the decimals.
QString run(const char* Fmt, const std::vector<TVarRec>& Args, platform::TFormatSeparators Sep = {})
{
    return Format(QString::fromUtf8(Fmt), Args, Sep);
}

}  // namespace

TEST(Format, DirectivesGiveTheRunTimesTexts)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Some rows hold rules that are easy to break. %d keeps all 64 bits, while %u and %x show -1
    // as a 32-bit value. The precision of %e counts significant digits, the one before the point
    // included, so %.2e of 9.96 rounds to 10 and gives 1.0E+001. An explicit index also moves the
    // place from which later directives read: after %0:s a bare %s takes argument 1, hence "b a
    // b".
    const std::vector<FormatCase> cases{
        {"%d", {42LL}, "42"},
        {"%d", {-7LL}, "-7"},
        {"%5d|", {42LL}, "   42|"},
        {"%-5d|", {42LL}, "42   |"},
        {"%.5d", {42LL}, "00042"},
        {"%.5d", {-42LL}, "-00042"},
        {"%05d", {42LL}, "   42"},  // a leading 0 is a width digit, not a fill
        {"%d", {std::numeric_limits<long long>::min()}, "-9223372036854775808"},
        {"%u", {-1LL}, "4294967295"},
        {"%x", {255LL}, "FF"},
        {"%.4x", {255LL}, "00FF"},
        {"%x", {-1LL}, "FFFFFFFF"},
        {"%.2f", {3.14159}, "3.14"},
        {"%f", {2.5}, "2.50"},
        {"%.0f", {2.5}, "3"},            // half away from zero
        {"%.0f", {-2.5}, "-3"},
        {"%.2f", {0.125}, "0.13"},
        {"%.2f", {1.005}, "1.00"},       // 1.005 is 1.00499999... in binary
        {"%.1f", {9.96}, "10.0"},
        {"%8.3f|", {-1.5}, "  -1.500|"},
        {"%-8.1f|", {1.25}, "1.3     |"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%.0n", {-1234.0}, "-1,234"},
        {"%e", {1000.0}, "1.00000000000000E+003"},
        {"%.3e", {-0.000123456}, "-1.23E-004"},
        {"%.2e", {9.96}, "1.0E+001"},
        {"%e", {0.0}, "0.00000000000000E+000"},
        {"%g", {0.5}, "0.5"},
        {"%g", {1e20}, "1E20"},
        {"%g", {0.0001}, "0.0001"},
        {"%g", {0.00001}, "1E-5"},
        {"%g", {123456.0}, "123456"},
        {"%.3g", {1234.0}, "1.23E3"},
        {"%g", {0.0}, "0"},
        {"%f", {inf}, "INF"},
        {"%f", {-inf}, "-INF"},
        {"%f", {std::nan("")}, "NAN"},
        {"%s", {QStringLiteral("abc")}, "abc"},
        {"%.2s", {QStringLiteral("abc")}, "ab"},
        {"%5s|%-5s|", {QStringLiteral("ab"), QStringLiteral("cd")}, "   ab|cd   |"},
        {"%*d", {4LL, 7LL}, "   7"},
        {"%.*f", {1LL, 2.25}, "2.3"},
        {"%*d", {-4LL, 7LL}, "7"},       // a negative star width counts as none
        {"%1:s %0:s %s", {QStringLiteral("a"), QStringLiteral("b")}, "b a b"},
        {"100%%", {}, "100%"},
        {"%D %F", {3LL, 1.5}, "3 1.50"},  // type letters in either case
        {"%d", {1LL, 2LL}, "1"},          // extra arguments are ignored
        {"no directives", {}, "no directives"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(run(c.fmt, c.args), QString::fromUtf8(c.expected)) << c.fmt;
}

TEST(Format, FloatsUseTheGivenSeparators)
{
    // The decimal separator comes first, then the thousands separator.
    const platform::TFormatSeparators german{u',', u'.'};
    EXPECT_EQ(run("%.2f", {1234.5}, german), "1234,50");
    EXPECT_EQ(run("%n", {1234567.5}, german), "1.234.567,50");
    EXPECT_EQ(run("%.2e", {1500.0}, german), "1,5E+003");
    EXPECT_EQ(run("%d", {1234LL}, german), "1234") << "integers take no separator";
}

TEST(Format, MalformedOrMismatchedFormatsRaiseTheConversionError)
{
    // The rows cover formats that end inside a directive, unknown letters, missing arguments and
    // arguments of the wrong type. A star takes an argument of its own, so %*d with only 5 has
    // nothing left to print. Indexes count from zero, so %2:d is past the end of two arguments.
    const std::vector<FormatCase> bad{
        {"%", {1LL}, nullptr},          {"abc%", {1LL}, nullptr},        {"%5", {1LL}, nullptr},
        {"%.", {1.0}, nullptr},         {"%q", {1LL}, nullptr},          {"%m", {1.0}, nullptr},
        {"%p", {1LL}, nullptr},         {"%d", {}, nullptr},             {"%d %d", {1LL}, nullptr},
        {"%d", {1.5}, nullptr},         {"%f", {1LL}, nullptr},          {"%s", {1LL}, nullptr},
        {"%d", {QStringLiteral("1")}, nullptr}, {"%*d", {1.0, 1LL}, nullptr}, {"%*d", {5LL}, nullptr},
        {"%2:d", {1LL, 2LL}, nullptr},  {"%-", {1LL}, nullptr},
    };
    for (const FormatCase& c : bad) {
        try {
            run(c.fmt, c.args);
            // Reached only when nothing was thrown; the failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << c.fmt << " formatted without an error";
        } catch (const EConvertError& e) {
            // The message quotes the whole format, not just the directive that failed.
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Format '%1' invalid or incompatible with argument").arg(QString::fromUtf8(c.fmt)));
        }
    }
}

TEST(Format, AbsurdWidthsAndPrecisionsAreCapped)
{
    EXPECT_EQ(run("%999999999999999999999d", {1LL}).size(), 4096);
    // A string's precision is only an upper limit, so even the capped value leaves a short text
    // whole.
    EXPECT_EQ(run("%.99999999999s", {QStringLiteral("abc")}), "abc");
    // The cap applies to the decimals alone; the digit 1 and the point make the two extra
    // characters.
    EXPECT_EQ(run("%.99999999f", {1.0}).size(), 4096 + 2);
    EXPECT_EQ(run("%*d", {1000000LL, 1LL}).size(), 4096) << "a star width is capped too";
}
