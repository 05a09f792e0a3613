// The time picker's text: its form, reading a typed time back and the part under the caret.
#include "controls/dropdown/AdvTimePicker_text.h"

#include <gtest/gtest.h>

namespace {

using namespace timepicker;

TEST(TimeText, IsTwoDigitPartsWithTheSeparator)
{
    EXPECT_EQ(FormatTimeText(0, 0, 0, true, u':'), "00:00:00");
    EXPECT_EQ(FormatTimeText(9, 5, 7, true, u'.'), "09.05.07");
    // Without seconds the last part is cut off, not rounded: 23:59:45 becomes "23:59".
    EXPECT_EQ(FormatTimeText(23, 59, 45, false, u':'), "23:59");
    EXPECT_EQ(TimeEditMask(true, u':'), "!90:00:00;1; ");
    EXPECT_EQ(TimeEditMask(false, u'.'), "!90.00;1; ");
}

// Rows that expect a refusal leave out the three numbers; these are then zero and are not
// compared.
struct ParseCase {
    const char* text;
    bool seconds;
    bool ok;
    int h, m, s;
};

class TimeTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TimeTextParse, ReadsOnlyCompleteTimesOfTheForm)
{
    const ParseCase& c = GetParam();
    TParsedTime t;
    // A value no row expects, so a refused text that still wrote the hour would be noticed.
    t.Hour = -7;
    EXPECT_EQ(ParseTimeText(c.text, c.seconds, u':', t), c.ok) << c.text;
    if (c.ok) {
        EXPECT_EQ(t.Hour, c.h) << c.text;
        EXPECT_EQ(t.Minute, c.m) << c.text;
        EXPECT_EQ(t.Second, c.s) << c.text;
    } else {
        EXPECT_EQ(t.Hour, -7) << c.text;  // untouched
    }
}

// The same text passes or fails with the seconds flag: "10:15" is complete only without seconds,
// and its second is then 0. A blank beside a digit can count as zero, so "1 :0 : 7" reads as 10, 0
// and 7, but " 9:05:00" with its leading blank is refused.
INSTANTIATE_TEST_SUITE_P(Table, TimeTextParse, ::testing::Values(
    ParseCase{"10:15:30", true, true, 10, 15, 30}, ParseCase{"10:15", false, true, 10, 15, 0},
    ParseCase{" 9:05:00", true, false}, ParseCase{"09:05:00", true, true, 9, 5, 0}, ParseCase{"1 :0 : 7", true, true, 10, 0, 7},
    ParseCase{"10:15", true, false}, ParseCase{"10:15:30", false, false}, ParseCase{"", true, false},
    ParseCase{"1015:30:", true, true, 10, 30, 0}, ParseCase{"10:1a:30", true, false}, ParseCase{"10-15-30", true, false},
    ParseCase{"10:15:3:", true, false}, ParseCase{"  :  :  ", true, false},
    // out of range values are read; the time encoding refuses them later
    ParseCase{"25:61:99", true, true, 25, 61, 99}));

TEST(TimeTextCaret, ChoosesHourMinuteOrSecond)
{
    // The separators are characters 2 and 5. A caret just before a separator still belongs to the
    // part on its left, and one just after it to the next part: 2 is the hour, 3 the minute, 5
    // still the minute, 6 the second.
    const QString t = "10:59:00";
    EXPECT_EQ(PartAtCaret(t, 0, true, u':'), tpHour);
    EXPECT_EQ(PartAtCaret(t, 2, true, u':'), tpHour);
    EXPECT_EQ(PartAtCaret(t, 3, true, u':'), tpMinute);
    EXPECT_EQ(PartAtCaret(t, 5, true, u':'), tpMinute);
    EXPECT_EQ(PartAtCaret(t, 6, true, u':'), tpSecond);
    EXPECT_EQ(PartAtCaret(t, 8, true, u':'), tpSecond);
    EXPECT_EQ(PartAtCaret("10:59", 5, false, u':'), tpMinute);  // without seconds always the minute
    // The last argument is the number of values, so results run from 0 to one less: 0 - 1 wraps to
    // 23 for 24 hours, and 59 + 1 to 0 for 60 minutes.
    EXPECT_EQ(WrapStep(0, -1, 24), 23);
    EXPECT_EQ(WrapStep(59, 1, 60), 0);
    EXPECT_EQ(WrapStep(10, 1, 60), 11);
}

}  // namespace
