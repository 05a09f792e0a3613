// The calculator's arithmetic on tables of key sequences and the displays they leave.
#include "CalculatorSequences.h"
#include "controls/dropdown/AdvCalculator_engine.h"
#include "platform/Format.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <array>

namespace {

// A float edit's display: numbers are shown with Precision decimals, "Error" as it is; the money type
// inserts thousand separators into the integer part.
class FloatDisplay : public TCalcDisplay {
public:
    QString text = "0.00";
    int precision = 2;
    bool money = false;
    // With 0 there is no limit: the long-input test types 400 digits under it.
    int maxLength = 0;

    QString Text() const override { return text; }
    void SetText(const QString& v) override
    {
        text = v.isEmpty() ? "0" : v;
        // "5" becomes "5.00" at two decimals, and text that is no number becomes "0.00". A test
        // that needs such text on the display assigns the text field directly.
        if (precision > 0 && text != "Error") text = render(toFloat(text));
    }
    double GetFloatValue() const override
    {
        // A lone "-" reads as 0 here without raising, so the conversion error the fault test
        // expects does not come from this method.
        if (text.isEmpty() || text == "Error" || text == "-") return 0;
        return toFloat(text);
    }
    void SetFloatValue(double v) override { text = render(v); }
    int MaxLength() const override { return maxLength; }
    QChar DecimalSeparator() const override { return u'.'; }
    QChar ThousandSeparator() const override { return u','; }

private:
    static double toFloat(QString s)
    {
        // Takes out the separators that render() put in, so that a money text can be read back.
        s.remove(u',');
        double v = 0;
        return platform::TryStrToFloat(s, v) ? v : 0;
    }
    QString render(double v) const
    {
        const std::array<platform::TVarRec, 1> args{platform::TVarRec{v}};
        // A negative precision selects the general format, and 0 gives no decimals.
        QString s = platform::Format(precision < 0 ? QString("%g") : "%." + QString::number(precision) + "f", args);
        if (money) {
            int dot = s.indexOf(u'.');
            if (dot < 0) dot = s.length();
            const int first = s.startsWith(u'-') ? 1 : 0;
            // Works from the point to the left, so an insertion never shifts a place still to
            // come: "1234567.00" has its point at 7 and gets commas at 4 and then 1, giving
            // "1,234,567.00". Stopping above first keeps "-123.00" from becoming "-,123.00".
            for (int i = dot - 3; i > first; i -= 3) s.insert(i, u',');
        }
        return s;
    }
};

// Presses the keys (space-separated) and answers the display after each.
QStringList press(TCalculatorEngine& calc, FloatDisplay& display, const QString& keys)
{
    QStringList shown;
    for (const QString& k : keys.split(u' ', Qt::SkipEmptyParts)) {
        calc.KeyClick(tagOf(k));
        // One entry per key, in order, so a test can compare the whole trail or just its end.
        shown << display.text;
    }
    return shown;
}

class CalculatorKeys : public ::testing::TestWithParam<Sequence> {};

TEST_P(CalculatorKeys, ShowTheResultOfTheSequence)
{
    FloatDisplay display;
    TCalculatorEngine calc(display);
    calc.StartEntry();
    const QStringList shown = press(calc, display, GetParam().keys);
    // Only the last display decides; the whole trail goes into the message to show where a
    // sequence went astray. The keys must not be empty, as last() needs an entry.
    EXPECT_EQ(shown.last(), QString(GetParam().display)) << GetParam().keys << " showed " << shown.join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, CalculatorKeys, ::testing::ValuesIn(CalculatorSequences()));

TEST(CalculatorPrecision, EveryTypedDigitIsRoundedToThePrecision)
{
    FloatDisplay display;
    TCalculatorEngine calc(display);
    calc.StartEntry();
    // The point alone changes nothing on the display, and the final 3 would make 12.573, which at
    // two decimals is still 12.57.
    EXPECT_EQ(press(calc, display, "1 2 . 5 7 3"), QStringList({"1.00", "12.00", "12.00", "12.50", "12.57", "12.57"}));
    display.precision = 3;
    // Changing the precision does not redraw the text, so the matching zero is set by hand.
    display.text = "0.000";
    calc.StartEntry();
    EXPECT_EQ(press(calc, display, "1 . 5 7 3"), QStringList({"1.000", "1.000", "1.500", "1.570", "1.573"}));
}

TEST(CalculatorLimits, MaxLengthStopsEntryButNotTheOperators)
{
    FloatDisplay display;
    TCalculatorEngine calc(display);
    calc.StartEntry();
    press(calc, display, "1");
    // "1.00" already fills four characters, so the 2, the sign and the point leave it as it is.
    // The operators still work: + and then = add the shown 1 to itself, giving 2.00.
    display.maxLength = 4;
    EXPECT_EQ(press(calc, display, "2 +/- . + ="), QStringList({"1.00", "1.00", "1.00", "1.00", "2.00"}));
}

TEST(CalculatorLimits, OverflowZeroesTheAccumulator)
{
    FloatDisplay display;
    TCalculatorEngine calc(display);
    calc.StartEntry();
    // 200 nines are about 1e200, and their product of about 1e400 is beyond a double's largest
    // value, about 1.8e308.
    const QString nines = QString("9 ").repeated(200);
    press(calc, display, nines + "* " + nines + "=");
    EXPECT_EQ(display.text, "0.00");
    EXPECT_EQ(calc.Accumulator(), 0);
}

TEST(CalculatorLimits, VeryLongInputKeepsTheLastNumberItCouldHold)
{
    FloatDisplay display;
    TCalculatorEngine calc(display);
    calc.StartEntry();
    // A double holds 308 nines but not 309, so entry has to stop growing on the way to 400 and
    // leave a finite number just under 1e308. Divided by 9 that is about 1.1e307, hence the lower
    // bound of 1e306 further down.
    press(calc, display, QString("9 ").repeated(400));
    double v = 0;
    ASSERT_TRUE(platform::TryStrToFloat(display.text, v)) << display.text.toStdString();
    EXPECT_GT(v, 1e307);
    EXPECT_TRUE(std::isfinite(v));
    // and it still calculates with it
    press(calc, display, "/ 9 =");
    ASSERT_TRUE(platform::TryStrToFloat(display.text, v));
    EXPECT_GT(v, 1e306);
}

TEST(CalculatorMemory, StoresTheDisplayWithoutThousandSeparators)
{
    FloatDisplay display;
    display.money = true;
    TCalculatorEngine calc(display);
    display.SetFloatValue(1234);
    // Makes sure that there is a separator on the display; without one the store would prove
    // nothing.
    ASSERT_EQ(display.text, "1,234.00");
    calc.KeyClick(ckMemStore);
    EXPECT_EQ(calc.Memory(), 1234);
}

// A display that is no number (a lone "-" typed into the edit) raises the conversion error; the step is
// not taken.
TEST(CalculatorFaults, AStepOnADisplayThatIsNoNumberRaisesAndKeepsDisplayAndState)
{
    FloatDisplay display;
    TCalculatorEngine calc(display);
    calc.StartEntry();
    press(calc, display, "5 +");
    // A copy taken once: every key in the loop is held against this same state, so a small change
    // by one of them cannot pass unnoticed into the next.
    const auto before = calc.CurrentState();
    display.text = "-";
    for (const char* key : {"+", "=", "%", "MS", "M+"}) {
        EXPECT_THROW(calc.KeyClick(tagOf(key)), platform::EConvertError) << key;
        EXPECT_EQ(display.text, "-") << key;
        EXPECT_EQ(calc.PendingOperation(), before.PrevOp) << key;
        EXPECT_EQ(calc.Accumulator(), before.PrevVal) << key;
        EXPECT_EQ(calc.Memory(), before.MVal) << key;
    }
    EXPECT_THROW(calc.ClosedKey(u'*'), platform::EConvertError);
    EXPECT_EQ(calc.PendingOperation(), 0);
}

TEST(CalculatorTyped, OperatorsReachingTheClosedControlCalculate)
{
    FloatDisplay display;
    TCalculatorEngine calc(display);
    // Digits go straight into the display, as when typed into the edit; only the operators pass
    // through the engine.
    display.SetText("6");
    EXPECT_TRUE(calc.ClosedKey(u'*'));
    display.SetText("7");
    EXPECT_TRUE(calc.ClosedKey(u'='));
    EXPECT_EQ(display.text, "42.00");
    // The result tells whether the key was taken as a calculator key; "x" is not one.
    EXPECT_FALSE(calc.ClosedKey(u'x'));
    EXPECT_TRUE(calc.ClosedKey(u'c'));
    EXPECT_EQ(display.text, "0.00");
    EXPECT_TRUE(calc.NewVal());
    EXPECT_EQ(calc.PendingOperation(), -1);
    EXPECT_EQ(calc.Accumulator(), 42);  // typed "C" keeps the accumulator
}

TEST(CalculatorTyped, PadKeysCloseOnEnterAndEscape)
{
    FloatDisplay display;
    TCalculatorEngine calc(display);
    display.SetText("3");
    calc.ProcessCalcKey(u'+');
    display.SetText("4");
    // 13 is Enter: it completes the pending 3 + 4 and asks to close without cancelling. 27,
    // Escape, asks for both, while "=" calculates and leaves the pad open.
    const TCalcRequest enter = calc.ProcessCalcKey(QChar(13));
    EXPECT_TRUE(enter.Close);
    EXPECT_FALSE(enter.Cancelled);
    EXPECT_EQ(display.text, "7.00");
    const TCalcRequest esc = calc.ProcessCalcKey(QChar(27));
    EXPECT_TRUE(esc.Close && esc.Cancelled);
    EXPECT_FALSE(calc.ProcessCalcKey(u'=').Close);
    calc.ProcessCalcKey(u'C');
    // On the pad "C" clears the accumulator too, unlike the "c" typed into the closed control,
    // which keeps it.
    EXPECT_EQ(calc.Accumulator(), 0);
}

}  // namespace
