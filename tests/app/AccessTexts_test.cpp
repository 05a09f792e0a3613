// The built-in texts of the access tables: every block filled from its first number to its last, the
// numbers between the blocks blank, and the two texts of our own wording saying which side they check.
#include "app/ULanguage.h"

#include <gtest/gtest.h>

namespace {
struct Block {
    // Both bounds are inclusive and index the text list directly, so {1500, 1512} covers 13 texts.
    int first, last;
    const char16_t* firstText;
    const char16_t* lastText;
};

// Blanks at the end of a text count, because the end texts are compared exactly.
constexpr Block kBlocks[] = {
    {700, 767, u"Set SDO Server Access", u"Paste Row"},
    {800, 879, u"Set SDO Client Access", u"Are you sure to delete the Row number "},
    {900, 991, u"Set PDO Access", u"Are you sure to delete the Row number "},
    {1300, 1349, u"Set Modbus Registers Access",
     u"!! [Modbus TCP Write --> DeviceNet OUT] Address DeviceNet Low must be between 0 and "},
    {1400, 1472, u"Set Access", u"Swap"},
    {1500, 1512, u"Errors / Diagnosis", u"!! ID Device must be between 1 to 250"},
    {1600, 1693, u"Set Modbus Access", u"Enable or Disable the Swap Word of Data"},
};
constexpr std::pair<int, int> kGaps[] = {{777, 799}, {880, 899}, {992, 999}, {1350, 1399}, {1473, 1499}, {1513, 1599}, {1694, 1699}};
}  // namespace

TEST(AccessTexts, EveryBlockIsFilledAndTheGapsAreBlank)
{
    const QStringList t = Builtin_Texts();
    // A wrong size ends the test here, before the loops index the list by text number.
    ASSERT_EQ(t.size(), Lang_Str_Count);
    for (const Block& b : kBlocks) {
        EXPECT_EQ(t[b.first], QString::fromUtf16(b.firstText)) << b.first;
        EXPECT_EQ(t[b.last], QString::fromUtf16(b.lastText)) << b.last;
        // Trimming makes a text of blanks alone fail like an empty one; a null and an empty
        // QString compare equal.
        for (int n = b.first; n <= b.last; ++n) EXPECT_NE(t[n].trimmed(), QString()) << n;
    }
    // A gap entry must be exactly one blank, so an empty string fails too.
    for (const auto& [first, last] : kGaps)
        for (int n = first; n <= last; ++n) EXPECT_EQ(t[n], QStringLiteral(" ")) << n;
}

TEST(AccessTexts, OwnWordingsNameTheWriteSideOfTheirReadCounterpart)
{
    const QStringList t = Builtin_Texts();
    // Read text first, write text second: 758 is checked against 750.
    const std::pair<int, int> pairs[] = {{750, 758}, {1446, 1459}};
    for (const auto& [read, write] : pairs) {
        // Without this check, a write entry that merely repeated the read text would pass the
        // comparison below.
        EXPECT_TRUE(t[write].contains(QStringLiteral("Write"))) << write;
        QString asRead = t[write];
        asRead.replace(QStringLiteral("Write"), QStringLiteral("Read"));
        EXPECT_EQ(asRead, t[read]) << write;
    }
}
