/*
 * Evaluates pocket-calculator input one step at a time: the display text is read as a number,
 * combined with the accumulator under the operation chosen earlier, and written back. An operator
 * finishes the previous operation before it records its own, so 2 + 3 * 4 = gives 20. Pad keys,
 * keys typed with the pad open and keys typed with it closed have separate entry points, which
 * share one state and the same operator steps. Those steps run inside a guard that undoes them
 * when the display cannot be parsed.
 */
#include "controls/dropdown/AdvCalculator_engine.h"

#include "platform/DateUtils.h"
#include "platform/Format.h"
#include "platform/SysUtils.h"

#include <array>
#include <cmath>

namespace {

const QString ErrorText = QStringLiteral("Error");

// The locale's shortest text of a float ("%g" with 15 digits).
QString shortestFloatText(double v, QChar decimal)
{
    const std::array<platform::TVarRec, 1> args{platform::TVarRec{v}};
    return platform::Format(QStringLiteral("%g"), args, {decimal, u','});
}

}  // namespace

double TCalculatorEngine::ReadDisplay() const
{
    QString s = FDisplay.Text();
    // Grouping has to go before the conversion: with ',' as thousand separator, "1,234.5" is
    // parsed as 1234.5.
    s.remove(FDisplay.ThousandSeparator());
    double v = 0;
    if (!platform::TryStrToFloat(s, v, FDisplay.DecimalSeparator()))
        throw platform::EConvertError(("'" + FDisplay.Text() + "' is not a valid floating point value").toStdString());
    return v;
}

template <class F>
void TCalculatorEngine::guardedStep(F&& f)
{
    // The copy includes the memory register. Only a conversion error brings it back; other
    // exceptions pass through without a restore.
    const State saved = S;
    const QString savedText = FDisplay.Text();
    try {
        f();
    } catch (const platform::EConvertError&) {
        // A display that is no number (a lone "-" typed into the edit): the step is not taken, and the
        // conversion error goes on to the caller.
        S = saved;
        if (FDisplay.Text() != savedText) FDisplay.SetText(savedText);
        throw;
    }
}

void TCalculatorEngine::ApplyPendingOperation()
{
    // ReadDisplay would throw on "Error"; taking it as 0 lets an operator go on after a division
    // by zero.
    if (FDisplay.Text().isEmpty() || FDisplay.Text() == ErrorText) FDisplay.SetText(QStringLiteral("0"));
    const long double x = ReadDisplay();
    // These codes are not the key tags: subtract is 2 here but ckSubtract is 11. With -1 nothing
    // is pending and the displayed number becomes the accumulator.
    switch (S.PrevOp) {
    case 0: S.PrevVal = S.PrevVal + x; break;
    case 1: S.PrevVal = S.PrevVal * x; break;
    case 2: S.PrevVal = S.PrevVal - x; break;
    case 3:
        if (x == 0) {
            S.PrevVal = 0;
            FDisplay.SetText(ErrorText);
            return;
        }
        S.PrevVal = S.PrevVal / x;
        break;
    default: S.PrevVal = x; break;
    }
    // Overflow (or any result the display cannot hold) zeroes the accumulator, as a floating-point
    // exception would.
    if (!std::isfinite(static_cast<double>(S.PrevVal))) S.PrevVal = 0;
    FDisplay.SetFloatValue(static_cast<double>(S.PrevVal));
    S.NewVal = true;
}

void TCalculatorEngine::OpAdd()
{
    // PrevOp must still hold the earlier operator here. In 9 - 4 + the minus stores 9 and code 2,
    // and the plus works out 5 before code 0 replaces it.
    ApplyPendingOperation();
    S.PrevOp = 0;
}

void TCalculatorEngine::OpSubtract()
{
    ApplyPendingOperation();
    S.PrevOp = 2;
}

void TCalculatorEngine::OpMultiply()
{
    ApplyPendingOperation();
    S.PrevOp = 1;
}

void TCalculatorEngine::OpDivide()
{
    ApplyPendingOperation();
    S.PrevOp = 3;
}

void TCalculatorEngine::OpEquals()
{
    ApplyPendingOperation();
    if (FDisplay.Text().isEmpty()) FDisplay.SetText(QStringLiteral("0"));
    S.PrevOp = -1;
    // The accumulator is read back from the display, so it holds what the display's formatting
    // left of the result.
    if (FDisplay.Text() != ErrorText) S.PrevVal = ReadDisplay();
}

void TCalculatorEngine::OpPercent()
{
    if (FDisplay.Text().isEmpty() || FDisplay.Text() == ErrorText) FDisplay.SetText(QStringLiteral("0"));
    // Accumulator and pending operation stay as they are: 200 + 10 % shows 20, and = then gives
    // 220.
    const long double x = ReadDisplay();
    // Too large to hold, the text is no number, and the display's Text setter shows 0.
    FDisplay.SetText(shortestFloatText(static_cast<double>(S.PrevVal * x / 100), FDisplay.DecimalSeparator()));
}

void TCalculatorEngine::clearAll()
{
    FDisplay.SetText(QStringLiteral("0"));
    S.PrevVal = 0;
    S.PrevOp = -1;
}

void TCalculatorEngine::Result()
{
    S.Decim = 0;
    guardedStep([&] { OpEquals(); });
}

void TCalculatorEngine::StartEntry()
{
    S.NewVal = true;
    S.Decim = 0;
}

void TCalculatorEngine::KeyClick(int Tag)
{
    if ((Tag >= ckAdd && Tag <= ckSign) || (Tag >= ckClear && Tag <= ckPercent)) S.Decim = 0;
    if ((Tag >= 0 && Tag <= 9) || Tag == ckSign || Tag == ckDecimal) {
        const int maxLength = FDisplay.MaxLength();
        if (maxLength > 0 && FDisplay.Text().length() >= maxLength) return;
    }
    guardedStep([&] {
        if (Tag >= 0 && Tag <= 9) {
            double v = FDisplay.GetFloatValue();
            // A lone 0 is replaced by the digit, but not while decimals are typed, where the 0
            // before the point has to stay.
            if ((v == 0 && S.Decim == 0) || S.NewVal) {
                FDisplay.SetText(QString::number(Tag));
                S.NewVal = false;
                return;
            }
            if (S.Decim > 0) {
                // The scale is 32 bits: past the ninth decimal it cannot grow, so later digits change nothing.
                if (S.Decim == DecimFull) return;
                // Decim is the divisor of the next decimal place. Typing 1 . 0 5 runs 1 + 0/10,
                // then 1 + 5/100 = 1.05; the scale remembers the typed zero, which the value alone
                // cannot.
                v = v + double(Tag) / S.Decim;
                S.Decim = S.Decim < 1000000000 ? S.Decim * 10 : DecimFull;
            } else {
                v = v * 10 + Tag;
            }
            // A number too long to hold keeps the display it had.
            if (std::isfinite(v)) FDisplay.SetFloatValue(v);
            return;
        }
        switch (Tag) {
        case ckAdd: OpAdd(); break;
        case ckSubtract: OpSubtract(); break;
        case ckMultiply: OpMultiply(); break;
        case ckDivide: OpDivide(); break;
        case ckSign: {
            QString t = FDisplay.Text();
            if (!t.contains(u'-')) t.prepend(u'-');
            else t.remove(0, 1);
            FDisplay.SetText(t);
            break;
        }
        case ckDecimal: {
            const QChar sep = FDisplay.DecimalSeparator();
            if (!FDisplay.Text().contains(sep)) FDisplay.SetText(FDisplay.Text() + sep);
            S.Decim = 10;
            // After a result the point starts a fresh 0; Decim is already 10, so a following 5
            // gives 0.5.
            if (S.NewVal) FDisplay.SetText(QStringLiteral("0"));
            S.NewVal = false;
            break;
        }
        case ckClear:
        case ckClearEntry:
        case ckOn: clearAll(); break;
        case ckEquals: OpEquals(); break;
        case ckPercent: OpPercent(); break;
        case ckBack:
            // The shortest text is cut, not the formatted one: 12.50 becomes "12.5" and loses the
            // 5, not a padding zero. With an operation pending the display stays unchanged.
            if (S.PrevOp == -1) {
                QString t = shortestFloatText(FDisplay.GetFloatValue(), FDisplay.DecimalSeparator());
                t.chop(1);
                FDisplay.SetText(t);
            }
            break;
        case ckMemClear: S.MVal = 0; break;
        case ckMemRecall: FDisplay.SetFloatValue(static_cast<double>(S.MVal)); break;
        case ckMemStore: S.MVal = ReadDisplay(); break;
        // The memory is extended: a sum past the largest double is kept, and MR shows what the display makes
        // of it.
        case ckMemAdd: S.MVal = S.MVal + ReadDisplay(); break;
        case ckSqrt: {
            const double v = FDisplay.GetFloatValue();
            if (v < 0) FDisplay.SetText(ErrorText);
            else FDisplay.SetFloatValue(std::sqrt(v));
            break;
        }
        case ckReciprocal: {
            const double v = FDisplay.GetFloatValue();
            if (v == 0) FDisplay.SetText(ErrorText);
            else FDisplay.SetFloatValue(1 / v);
            break;
        }
        default: return;  // tags without a meaning do nothing
        }
    });
    // A return inside the lambda ends only the step, so digits reach this line too; a conversion
    // error or a full display does not.
    FDisplay.SetModified(true);
}

void TCalculatorEngine::ClearTyped()
{
    FDisplay.SetText(QStringLiteral("0"));
    S.NewVal = true;
    S.PrevOp = -1;
}

bool TCalculatorEngine::ClosedKey(QChar Key)
{
    bool handled = true;
    guardedStep([&] {
        switch (Key.unicode()) {
        case 13:
        case u'=': OpEquals(); break;
        case u'%': OpPercent(); break;
        case u'*': OpMultiply(); break;
        case u'+': OpAdd(); break;
        case u'-': OpSubtract(); break;
        case u'/': OpDivide(); break;
        case u'C':
        case u'c': ClearTyped(); break;
        default: handled = false; break;
        }
    });
    return handled;
}

TCalcRequest TCalculatorEngine::ProcessCalcKey(QChar Key)
{
    TCalcRequest r;
    const QChar sep = FDisplay.DecimalSeparator();
    if (Key == sep && !FDisplay.Text().contains(sep)) FDisplay.SetText(FDisplay.Text() + sep);
    if (Key.isDigit()) {
        const int maxLength = FDisplay.MaxLength();
        if (maxLength > 0 && FDisplay.Text().length() >= maxLength) return r;
    }
    guardedStep([&] {
        switch (Key.unicode()) {
        case 13:
            OpEquals();
            r.Close = true;
            break;
        case 27:
            r.Close = true;
            r.Cancelled = true;
            break;
        case u'%':
        case u'*':
        case u'+':
        case u'-':
        // ClosedKey has a guard of its own. When it fails, the inner guard restores and rethrows,
        // and the outer one restores the same values again.
        case u'/': ClosedKey(Key); break;
        case u'=': OpEquals(); break;
        case u'C':
        case u'c':
            // Unlike ClearTyped, this also drops the accumulator.
            clearAll();
            S.NewVal = true;
            break;
        default:
            if (Key.isDigit()) S.NewVal = false;
            break;
        }
    });
    return r;
}
