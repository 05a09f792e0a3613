// The track bar, memo and time picker controls: range rules, change notices, the memo's length limit and
// the picker's time of day.
#include "platform/EditCtrlsExtra.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

TEST(TrackBar, KeepsMinBelowMaxAndThePositionBetween)
{
    TTrackBar t;
    int changes = 0;
    t.OnChange = [&](TObject*) { ++changes; };
    t.SetMax(-1);  // below Min: refused
    EXPECT_EQ(t.Max(), 10);
    t.SetMin(11);  // above Max: refused
    EXPECT_EQ(t.Min(), 0);
    t.SetPosition(12);
    EXPECT_EQ(t.Position(), 10);
    EXPECT_EQ(changes, 1);
    t.SetPosition(10);  // unchanged: no notice
    EXPECT_EQ(changes, 1);
    t.SetMax(5);  // the position follows the range
    EXPECT_EQ(t.Position(), 5);
    EXPECT_EQ(changes, 2);
    t.SetFrequency(0);
    EXPECT_EQ(t.Frequency(), 1);
}

TEST(Memo, CutsTextPastItsLimitAndReportsChanges)
{
    TMemo m;
    int changes = 0;
    m.OnChange = [&](TObject*) { ++changes; };
    m.SetMaxLength(5);
    m.show();
    QTest::keyClicks(&m, "abcdefgh");
    EXPECT_EQ(m.LinesText(), "abcde");
    EXPECT_GE(changes, 5);
    m.SetLinesText("one\ntwo");
    EXPECT_EQ(m.LinesText(), "one\nt");
    m.SetMaxLength(0);
    m.SetLinesText("one\ntwo");
    EXPECT_EQ(m.LinesText(), "one\ntwo");
}

TEST(TimePicker, HoldsATimeOfDay)
{
    TTimePicker p;
    int changes = 0;
    p.OnChange = [&](TObject*) { ++changes; };
    p.SetTime(3.5);  // the date part is dropped: 12:00
    EXPECT_DOUBLE_EQ(p.Time(), 0.5);
    EXPECT_EQ(changes, 1);
    p.SetTime(0.75);
    EXPECT_EQ(p.time().hour(), 18);
}

}  // namespace
