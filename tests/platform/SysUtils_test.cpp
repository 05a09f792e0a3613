// Integer and floating-point conversion and trimming with the class library's rules.
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

// Runs tables of strings through the integer and floating-point conversions and checks trimming on
// short samples. Output variables start at -999, so the floating-point tests can tell a refused
// text, which leaves the variable as it was, from one that wrote a value. The conversions report
// failure differently: some return whether the text converted, one returns a fallback, and
// ValFloat returns 0 or the position that stopped it.
TEST(TryStrToInt, Cases)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Hexadecimal text may fill all 32 bits and wraps into the sign, so $FFFFFFFF gives -1, while
    // decimal text must fit the signed range and 2147483648 fails. Leading spaces pass, but a
    // leading tab or a trailing space does not.
    const Case cases[] = {
        {"0", true, 0},           {"123", true, 123},         {"-45", true, -45},        {"+7", true, 7},
        {"  12", true, 12},       {"12 ", false, 0},          {"", false, 0},            {" ", false, 0},
        {"-", false, 0},          {"$1F", true, 31},          {"0x1f", true, 31},        {"0X10", true, 16},
        {"x10", true, 16},        {"-$10", true, -16},        {"$", false, 0},           {"0x", false, 0},
        {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"-2147483648", true, INT32_MIN},
        {"-2147483649", false, 0}, {"$FFFFFFFF", true, -1},   {"$100000000", false, 0},  {"12a", false, 0},
        {"1.5", false, 0},        {"99999999999999999999", false, 0}, {"\t5", false, 0},
    };
    for (const Case& c : cases) {
        int v = -999;
        EXPECT_EQ(platform::TryStrToInt(QString::fromLatin1(c.text), v), c.ok) << c.text;
        if (c.ok) EXPECT_EQ(v, c.value) << c.text;
        // No row has the value 77, so getting it back means that the fallback was used.
        EXPECT_EQ(platform::StrToIntDef(QString::fromLatin1(c.text), 77), c.ok ? c.value : 77) << c.text;
    }
}

TEST(Trim, RemovesBlanksAndControlCharactersOnly)
{
    EXPECT_EQ(platform::Trim(QStringLiteral(" \t\r\n x y \x01")), QStringLiteral("x y"));
    // The no-break space lies above U+0020 and counts as text here.
    EXPECT_EQ(platform::Trim(QStringLiteral("\u00A0x\u00A0")), QStringLiteral("\u00A0x\u00A0"));
    EXPECT_EQ(platform::TrimLeft(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(platform::TrimRight(QStringLiteral("  a ")), QStringLiteral("  a"));
    EXPECT_EQ(platform::Trim(QStringLiteral("   ")), QString());
}

TEST(ValFloat, ConvertsOrNamesTheFailingPosition)
{
    struct Case {
        const char* text;
        int position;  // 0: converts
        double value;
    };
    // Positions count from 1, and text that ends too early reports one past its length, so "1e+"
    // gives 4. The overflowing "1e999" is reported the same way: five characters, position 6.
    const Case cases[] = {
        {"0", 0, 0},           {"12.5", 0, 12.5},    {"-3", 0, -3},          {"+7.25", 0, 7.25},
        {".5", 0, 0.5},        {"5.", 0, 5},         {"1e3", 0, 1000},       {"1E-2", 0, 0.01},
        {"2.5e+1", 0, 25},     {"  4", 0, 4},        {"", 1, 0},             {"-", 2, 0},
        {".", 2, 0},           {"abc", 1, 0},        {"1-2", 2, 0},          {"1.2.3", 4, 0},
        {"1e", 3, 0},          {"1e+", 4, 0},        {"1ex", 3, 0},          {"4 ", 2, 0},
        {"1,5", 2, 0},         {"e5", 1, 0},         {"--1", 2, 0},          {"1e999", 6, 0},
        {"\t1", 1, 0},
    };
    for (const Case& c : cases) {
        double v = -999;
        EXPECT_EQ(platform::ValFloat(QString::fromLatin1(c.text), v), c.position) << c.text;
        if (c.position == 0)
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        else
            EXPECT_EQ(v, -999) << c.text << ": a failed conversion leaves the value";
    }
}

TEST(ValFloat, TakesTheGivenDecimalSeparator)
{
    double v = 0;
    EXPECT_EQ(platform::ValFloat(QStringLiteral("1,5"), v, u','), 0);
    EXPECT_DOUBLE_EQ(v, 1.5);
    // With a comma as the separator, the point itself is the offending character, at position 2.
    EXPECT_EQ(platform::ValFloat(QStringLiteral("1.5"), v, u','), 2);
    EXPECT_EQ(platform::ValFloat(QStringLiteral("-2,5e1"), v, u','), 0);
    EXPECT_DOUBLE_EQ(v, -25);
}

TEST(TryStrToFloat, AllowsBlanksAtBothEndsOnly)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Tabs and line ends pass around the number here, whereas ValFloat refuses a leading tab and a
    // trailing space.
    const Case cases[] = {
        {" 1.5 ", true, 1.5}, {"\t-2e2\r\n", true, -200}, {"1 5", false, 0}, {"", false, 0},
        {"   ", false, 0},    {"1.5x", false, 0},          {"x1.5", false, 0}, {"-0", true, 0},
    };
    for (const Case& c : cases) {
        double v = -999;
        EXPECT_EQ(platform::TryStrToFloat(QString::fromLatin1(c.text), v), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.ok ? c.value : -999) << c.text;
    }
}
