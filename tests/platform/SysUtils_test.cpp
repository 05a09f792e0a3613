// Integer conversion and trimming with the class library's rules.
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

TEST(TryStrToInt, Cases)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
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
        EXPECT_EQ(platform::StrToIntDef(QString::fromLatin1(c.text), 77), c.ok ? c.value : 77) << c.text;
    }
}

TEST(Trim, RemovesBlanksAndControlCharactersOnly)
{
    EXPECT_EQ(platform::Trim(QStringLiteral(" \t\r\n x y \x01")), QStringLiteral("x y"));
    EXPECT_EQ(platform::Trim(QStringLiteral("\u00A0x\u00A0")), QStringLiteral("\u00A0x\u00A0"));
    EXPECT_EQ(platform::TrimLeft(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(platform::TrimRight(QStringLiteral("  a ")), QStringLiteral("  a"));
    EXPECT_EQ(platform::Trim(QStringLiteral("   ")), QString());
}
