// Edit types and numeric text: the typed-character filter, pasting, number conversion and formatting.
#include "controls/dropdown/AdvDropDown.h"

#include "controls/dropdown/AdvDropDown_numbers.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "platform/ClassErrors_float.h"
#include "platform/Format.h"

#include <QApplication>
#include <QClipboard>
#include <QProxyStyle>

#include <cmath>
#include <limits>

namespace {

// The application's style, with '*' as the password character and no caret in an edit that cannot be typed
// into.
class DropDownEditStyle : public QProxyStyle {
public:
    // QLineEdit asks the style, not the widget, which character masks a password, so the asterisk
    // has to be supplied here; other hints go on to the base style.
    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* Return) const override
    {
        if (Hint == SH_LineEdit_PasswordCharacter) return u'*';
        return QProxyStyle::styleHint(Hint, Option, Widget, Return);
    }
    int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override
    {
        // A caret width of 0 hides the caret while the rest of the edit paints as usual. When no
        // widget is passed, the asking edit is found through the option's styleObject.
        if (Metric == PM_TextCursorWidth) {
            // The line edit asks with its frame's option only.
            const QObject* asking = Widget ? Widget : (Option ? Option->styleObject : nullptr);
            if (const auto* dd = qobject_cast<const TAdvCustomDropDown*>(asking); dd && !dd->EditorEnabled()) return 0;
        }
        return QProxyStyle::pixelMetric(Metric, Option, Widget);
    }
};

QChar dec() { return GetDecimalSeparator(); }
QChar thou() { return GetThousandSeparator(); }

// Formats one number with the locale's separators, read afresh at each call, so the result can be
// parsed again by TextToFloat under the same locale.
QString fmt(const QString& f, double v)
{
    const platform::TVarRec args[] = {v};
    return platform::Format(f, args, platform::TFormatSeparators{dec(), thou()});
}

// Precision 2 with type 'n' gives "%.2n", the grouped form; with 'f' it gives "%.2f", without
// thousand separators.
QString precisionFormat(int Precision, QChar Type) { return QStringLiteral("%.") + QString::number(Precision) + Type; }

// Sign and magnitude, not two's complement: -255 becomes "-FF", the form HexTextToInt reads back.
QString hexOf(long long v)
{
    // The negation is done on the unsigned value because the smallest long long has no positive
    // counterpart; it comes out as "-8000000000000000".
    if (v < 0) return QStringLiteral("-") + QString::number(-static_cast<unsigned long long>(v), 16).toUpper();
    return QString::number(v, 16).toUpper();
}

}  // namespace

// ---- Unit routines ---------------------------------------------------------------------------------------

QChar GetThousandSeparator() { return GetLocaleThousandSeparator(); }

QChar GetDecimalSeparator() { return GetLocaleDecimalSeparator(); }

namespace AdvDropDown {

// The minus counts as a separator, as in "1-5,8". The range filter relies on this to refuse two
// separators side by side.
bool IsListSeparatorChar(QChar C) { return C == u',' || C == u'-' || C == u';'; }

QString UpperCaseUnless(const QString& Text, bool KeepCase) { return KeepCase ? Text : Text.toUpper(); }

QString StripThousandSeparators(const QString& S)
{
    QString r = S;
    r.remove(thou());
    return r;
}

// A character that is no hex digit gives 0, the same as '0', so a caller that must tell them apart
// checks isHexDigitChar first, as HexTextToInt does.
int HexDigitValue(QChar C)
{
    const ushort c = C.unicode();
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

bool isHexDigitChar(QChar C)
{
    const ushort c = C.unicode();
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Reads an optional leading minus and hex digits: "-FF" gives -255. Empty text, a lone minus, a
// foreign character or a value beyond 64 bits gives 0, so a result of 0 does not prove that the
// text was a valid zero.
long long HexTextToInt(const QString& S)
{
    int i = 0;
    bool negative = false;
    if (!S.isEmpty() && S.at(0) == u'-') {
        negative = true;
        i = 1;
    }
    if (i >= S.size()) return 0;
    unsigned long long v = 0;
    // The negative side reaches one further than the positive, so the largest allowed magnitude
    // depends on the sign.
    const unsigned long long limit = negative ? 0x8000000000000000ULL : 0x7FFFFFFFFFFFFFFFULL;
    for (; i < S.size(); ++i) {
        if (!isHexDigitChar(S.at(i))) return 0;
        const int d = HexDigitValue(S.at(i));
        // Tested before multiplying, so v itself cannot wrap: v * 16 + d stays within the limit
        // exactly when v is at most (limit - d) / 16.
        if (v > (limit - static_cast<unsigned long long>(d)) / 16) return 0;  // would not fit
        v = v * 16 + static_cast<unsigned long long>(d);
    }
    // The magnitude of the smallest value does not fit a positive long long, so it is returned
    // directly instead of being cast and negated.
    if (negative) return v == 0x8000000000000000ULL ? std::numeric_limits<long long>::min() : -static_cast<long long>(v);
    return static_cast<long long>(v);
}

// Sorts text by the characters it holds: 0 for a whole number, 1 for a decimal number, 5 for hex
// with at least one letter, 2 for anything else, empty text included. With a point as decimal
// separator "12" gives 0, "1.5" gives 1 and "1F" gives 5. Callers compare these numbers directly
// (k > 1 means "not a decimal number"), so their order matters.
int ClassifyNumberText(const QString& S)
{
    if (S.isEmpty()) return 2;
    const QChar ts = thou(), ds = dec();
    bool hexable = true, integral = true, floatable = true;
    int minus = 0, decimals = 0, prevThousand = -1;
    for (int i = 0; i < S.size(); ++i) {
        const QChar c = S.at(i);
        const bool digit = c >= u'0' && c <= u'9';
        if (!(c == u'-' || isHexDigitChar(c))) hexable = false;
        if (c != u'-' && !digit) integral = false;
        if (!(digit || c == u',' || c == u'-' || c == u'.')) floatable = false;
        if (c == ts) {
            const int pos = i + 1;
            // Positions count from 1 and prevThousand starts at -1, so the first separator needs
            // one character before it and later ones need two between them. With a comma as
            // separator, "1,234" has it at 2 and passes (2 + 1 = 3); "1,2,3" has them at 2 and 4
            // and fails.
            if (pos - prevThousand < 3) floatable = false;
            prevThousand = pos;
        }
        if (c == u'-') ++minus;
        if (c == ds) ++decimals;
    }
    int r = 2;
    // Plain digits also satisfy the hex test, so 5 is kept for text with a letter in it and "12"
    // falls to 0. That is why hex edits accept both 0 and 5.
    if (hexable && !integral) r = 5;
    if (integral) r = 0;
    else if (floatable) r = 1;
    // Comes last because it overrules the other classes: a second minus or decimal separator makes
    // the text no number.
    if (minus > 1 || decimals > 1) r = 2;
    return r;
}

}  // namespace AdvDropDown

using AdvDropDown::HexDigitValue;
using AdvDropDown::isHexDigitChar;
using AdvDropDown::HexTextToInt;
using AdvDropDown::IsListSeparatorChar;
using AdvDropDown::StripThousandSeparators;

// ---- Number side of the value ----------------------------------------------------------------------------

double TAdvCustomDropDown::TextToFloat(const QString& S)
{
    // Thousand separators go first, because in some locales they are points. With a point for
    // thousands and a comma for decimals, "1.234,5" becomes "1234,5", then "1234.5", and is read
    // as 1234.5.
    QString t = S;
    if (t.contains(thou())) t = StripThousandSeparators(t);
    t = t.trimmed();
    if (dec() != u'.') {
        // The remaining points are not thousand separators here, so the text is no number in this
        // locale and gives 0 rather than being read with the point as decimal.
        if (t.contains(u'.')) return 0;
        t.replace(dec(), u'.');
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Text that does not parse, or that parses to an infinity or NaN, counts as 0; callers get no
    // separate sign of failure.
    return ok && std::isfinite(v) ? v : 0;
}

// Reads the value without prefix and suffix, by the rules of the edit type. Types without a number
// side give 0.
double TAdvCustomDropDown::GetFloatValue() const
{
    const QString v = Text();
    switch (FEditType) {
    case etString: {
        // The longest leading number.
        for (qsizetype n = v.size(); n > 0; --n) {
            bool ok = false;
            const double d = v.left(n).trimmed().toDouble(&ok);
            if (ok && std::isfinite(d)) return d;
        }
        return 0;
    }
    case etNumeric:
    case etFloat:
        if (v.isEmpty() || v == QLatin1String("Error") || v == QLatin1String("-")) return 0;
        return TextToFloat(v);
    case etMoney: {
        if (v.isEmpty()) return 0;
        QString t = StripThousandSeparators(v);
        // A number still being typed may end in its decimal separator; that separator is dropped,
        // so "12." counts as 12.
        if (t.endsWith(dec())) t.chop(1);
        if (t.isEmpty() || t == QLatin1String("-")) return 0;
        return TextToFloat(t);
    }
    case etHex: return v.isEmpty() ? 0 : static_cast<double>(HexTextToInt(v));
    default: return 0;
    }
}

// Turns the number into text by edit type and precision and writes it through SetText. A negative
// precision means the shortest general form (%g); otherwise it is the number of decimals. Only the
// numeric type asks for grouping here, since money is grouped by FormatMoney afterwards.
void TAdvCustomDropDown::SetFloatValue(double V)
{
    switch (FEditType) {
    case etString:
    case etFloat:
        SetText(FPrecision < 0 ? fmt(QStringLiteral("%g"), V) : fmt(precisionFormat(FPrecision, u'f'), V));
        break;
    case etNumeric:
        SetText(FPrecision < 0 ? fmt(QStringLiteral("%g"), V) : fmt(precisionFormat(FPrecision, u'n'), V));
        break;
    case etMoney:
        SetText(FPrecision < 0 ? fmt(QStringLiteral("%g"), V) : fmt(precisionFormat(FPrecision, u'f'), V));
        FormatMoney();
        break;
    case etHex: {
        // A value with no 64-bit whole part cannot be truncated: an error, the text left as it was.
        const double t = std::trunc(V);
        // Checked before the cast, because converting a double outside the range of long long is
        // undefined. The lower bound itself fits and the upper one does not, hence < and >=. NaN
        // and infinities are caught by the first test.
        if (!std::isfinite(t) || t < -9223372036854775808.0 || t >= 9223372036854775808.0)
            throw platform::EInvalidOp();
        SetText(hexOf(static_cast<long long>(t)));
        break;
    }
    default: break;
    }
    // Has to follow SetText, which clears the modified flag.
    SetModified(true);
}

void TAdvCustomDropDown::SetIntValue(int V)
{
    switch (FEditType) {
    case etNumeric:
    case etFloat: SetText(QString::number(V)); break;
    case etMoney:
        SetText(QString::number(V));
        FormatMoney();
        break;
    case etHex: SetText(hexOf(V)); break;
    default: break;
    }
    SetModified(true);
}

// The echo mode is set first because updateEditStyle reads it to decide which style is needed.
void TAdvCustomDropDown::showPasswordChar(bool On)
{
    setEchoMode(On ? QLineEdit::Password : QLineEdit::Normal);
    updateEditStyle();
}

void TAdvCustomDropDown::updateEditStyle()
{
    // The line edit takes its password character and its caret's width from the style.
    const bool own = echoMode() == QLineEdit::Password || !FEditorEnabled;
    // Both branches test the present state, so repeated calls neither stack styles nor delete one
    // twice.
    if (own && !FPasswordStyle) {
        FPasswordStyle = new DropDownEditStyle;
        // QWidget::setStyle does not take ownership, so the edit is made the parent and destroys
        // the style with itself.
        FPasswordStyle->setParent(this);
        setStyle(FPasswordStyle);
    } else if (!own && FPasswordStyle) {
        // The edit lets go of the style before it is deleted; in the other order it would hold a
        // dangling pointer.
        setStyle(nullptr);
        delete FPasswordStyle.data();
    }
}

void TAdvCustomDropDown::SetEditType(TDropDownEditType Value)
{
    if (Value == FEditType) return;
    // Stored before the text is converted, because SetIntValue and SetFloatValue choose their
    // format by FEditType.
    FEditType = Value;
    if (Value == etPassword) {
        FCanUndo = false;
    }
    showPasswordChar(Value == etPassword);
    // Text that fits the new type stays as it is; the rest is replaced by zero, not converted.
    // Switching "12.5" to numeric gives "0", not "12", and empty text (class 2) also becomes zero
    // in the four number types.
    const int k = AdvDropDown::ClassifyNumberText(Text());
    switch (Value) {
    case etNumeric:
        if (k != 0) SetIntValue(0);
        break;
    case etFloat:
    case etMoney:
        if (k > 1) SetFloatValue(0);
        break;
    case etHex:
        if (k != 0 && k != 5) SetIntValue(0);
        break;
    default: break;
    }
}

void TAdvCustomDropDown::SetPrecision(int Value)
{
    if (Value == FPrecision) return;
    // For the other types the call has no effect at all: the new precision is not even remembered.
    if (FEditType != etString && FEditType != etFloat && FEditType != etMoney) return;
    FPrecision = Value;
    // The present number is rewritten with the new number of decimals, so lowering the precision
    // loses digits for good: "1.239" at precision 2 becomes "1.24". Text that is no number becomes
    // zero.
    if (AdvDropDown::ClassifyNumberText(Text()) < 2) SetFloatValue(GetFloatValue());
    else SetFloatValue(0);
}

// Regroups the whole part and keeps sign and fraction exactly as typed, so typing is not disturbed
// by rounding or added zeros. With comma and point as separators "-1234.5" splits into "-", 1234
// and ".5" and is put together as "-1,234.5".
void TAdvCustomDropDown::FormatMoney()
{
    QString v = Text();
    if (v.isEmpty()) return;
    const int caret = cursorPosition();
    const int oldLen = static_cast<int>(v.size());
    QString sign;
    if (v.startsWith(u'-')) {
        sign = QStringLiteral("-");
        v.remove(0, 1);
    }
    const qsizetype d = v.indexOf(dec());
    const QString fraction = d >= 0 ? v.mid(d, 255) : QString();
    // The sign was set aside above, so the absolute value is formatted; otherwise a negative
    // number would carry two minus signs.
    const double whole = std::trunc(std::fabs(GetFloatValue()));
    QString integral = fmt(FAutoThousandSeparator ? QStringLiteral("%n") : QStringLiteral("%f"), whole);
    const qsizetype cut = integral.indexOf(dec());
    // Formatting the whole part may add decimals of its own; they are cut off so that the typed
    // fraction can follow.
    if (cut >= 0) integral.truncate(cut);
    const QString value = sign + integral + fraction;
    const QString full = FPrefix + value + FSuffix;
    // The regrouping is no change of its own: its notification is swallowed.
    FBlockChange = Text() != full;
    if (full != text()) setText(full);
    // A text set again unchanged notifies nothing here, so nothing is left to swallow.
    else FBlockChange = false;
    // The caret keeps its distance from the end of the value: behind "1234" it stands at 4, and
    // after regrouping to "1,234" (one longer) at 5. oldLen was taken with the sign still in
    // place, as value has it too.
    setCursorPosition(std::clamp(caret + static_cast<int>(value.size()) - oldLen, 0, static_cast<int>(full.size())));
}

// ---- Positions for the length limit ----------------------------------------------------------------------

int TAdvCustomDropDown::decimalSeparatorPos(const QString& S) const
{
    // Counts without thousand separators and, in signed number types, without the minus, so the
    // result is the number of whole digits plus one: "1,234.5" and "-1234" both give 5. With a
    // length limit of 4 that exceeds the limit and a further whole digit is refused.
    const QString t = StripThousandSeparators(S);
    const qsizetype p = t.indexOf(dec());
    int r = p >= 0 ? static_cast<int>(p) + 1 : static_cast<int>(t.size()) + 1;
    if (FSigned && (FEditType == etNumeric || FEditType == etFloat || FEditType == etMoney) && t.contains(u'-')) --r;
    return r;
}

// A position in the full text, prefix included, counted from 1. A caret below it stands in the
// whole part: for "12.5" without a prefix it is 3, so carets 0 to 2 qualify. Without a decimal
// separator it lies past the end and each caret position qualifies.
int TAdvCustomDropDown::editDecimalPos() const
{
    const QString v = Text();
    const qsizetype p = v.indexOf(dec());
    if (p >= 0) return static_cast<int>(p) + 1 + valueStart();
    return static_cast<int>(FPrefix.size() + v.size() + FSuffix.size()) + 1;
}

bool TAdvCustomDropDown::isSignedMinus(QChar c) const
{
    // A minus that passes this test is exempt from the length limit, matching decimalSeparatorPos,
    // which does not count it as a digit.
    return FSigned && (FEditType == etNumeric || FEditType == etFloat || FEditType == etMoney) && c == u'-';
}

// True when the fraction is full and the caret stands in it, so one more digit would exceed the
// precision. For "12.34" at precision 2 carets 3 to 5 qualify; caret 2, before the separator, does
// not. Without a positive precision or a decimal separator it is false.
bool TAdvCustomDropDown::precisionReached(const QString& Value, int Caret) const
{
    const int p = Caret - valueStart();
    const qsizetype dpos = Value.indexOf(dec());
    if (FPrecision <= 0 || dpos < 0) return false;
    const int d = static_cast<int>(dpos) + 1;
    return Value.size() - p <= FPrecision && p >= d && Value.size() - d >= FPrecision;
}

// Tells whether a separator typed at the caret would stand at the wrong distance from the existing
// thousand separators; the nearest has to be three places away. In "1,234" the comma is at 2:
// caret 5 is right, caret 4 too close. In "1,2345" caret 6 is four away and wrong. S is taken by
// value because the loop eats it from the left.
bool TAdvCustomDropDown::separatorSpacingWrong(QString S, int Caret) const
{
    const QChar ts = thou();
    if (!S.contains(ts)) return false;
    int p = Caret - valueStart();
    int best = static_cast<int>(S.size());
    bool wrong = false;
    qsizetype idx;
    while ((idx = S.indexOf(ts)) >= 0) {
        const int c = static_cast<int>(idx) + 1;
        best = std::min(best, std::abs(c - p));
        if (std::abs(c - p) < 3) {
            wrong = true;
            break;
        }
        // The text up to and including this separator is removed next, so a caret behind it is
        // moved to count from the new start.
        if (p > c) p -= c;
        S.remove(0, c);
    }
    if (best > 3) wrong = true;
    return wrong;
}

// Adds or removes the leading minus wherever the caret stands. With the whole value selected, a
// lone minus replaces it, ready for a new negative number.
void TAdvCustomDropDown::toggleSign(bool WholeSelected, bool ZeroPrecision)
{
    QString v = Text();
    if (WholeSelected) {
        setText(FPrefix + QStringLiteral("-") + FSuffix);
        setCursorPosition(valueStart() + 1);
        return;
    }
    const int savedPrecision = FPrecision;
    // The precision is 0 only while the text and caret are set, and is put back below. A return
    // added in between would lose the user's precision.
    if (ZeroPrecision) FPrecision = 0;
    // The caret of a selection is its start, wherever the selection was made from.
    const int c = hasSelectedText() ? selectionStart() : cursorPosition();
    int caret;
    if (v.startsWith(u'-')) {
        v.remove(0, 1);
        // The caret stays beside the same digit: in "-12" caret 2 becomes 1 when the minus goes.
        // It does not slip into the prefix.
        caret = std::max(c - 1, valueStart());
    } else {
        v.prepend(u'-');
        caret = c + 1;
    }
    setText(FPrefix + v + FSuffix);
    setCursorPosition(std::clamp(caret, 0, static_cast<int>(text().size())));
    FPrecision = savedPrecision;
    SetModified(true);
}

// ---- Typed characters ------------------------------------------------------------------------------------

bool TAdvCustomDropDown::FilterTypedChar(QChar& Key, bool NumericKeypad)
{
    // Decides on one typed character and does the insertion itself. True means the key was
    // handled, by insertion or by an edit of its own such as a sign change; false means it was not
    // entered, though the selection may have moved. Key may come back changed. The numbered steps
    // run in order, and later ones rely on earlier refusals.
    const QChar ds = dec(), ts = thou();
    // 1. The keypad's decimal key types the locale's separator.
    if (FExcelStyleDecimalSeparator && NumericKeypad && (Key == u'.' || Key == u',')) Key = ds;
    const QString value = Text();
    const bool selected = hasSelectedText();
    const int selStart = selected ? selectionStart() : cursorPosition();
    const int selLen = selected ? static_cast<int>(selectedText().size()) : 0;
    const int caret = selStart;
    const ushort c = Key.unicode();
    const bool bs = c == 8;
    // 2. Backspace does not reach into the prefix.
    if (bs && !FPrefix.isEmpty() && caret <= valueStart() && !selected) return false;
    // 3. The integer part keeps to the length limit.
    if (FLengthLimit > 0 && decimalSeparatorPos(value) > FLengthLimit && !selected && caret < editDecimalPos() &&
        !bs && Key != ds && !isSignedMinus(Key))
        return false;
    // 4. Backspace. The prediction removes from the 1-based position caret - prefix: a selection from the
    // value's start removes nothing, so erasing a whole selected value (whose notification step 1 swallows)
    // is reported here.
    if (bs) {
        QString s = value;
        const int from = selStart - valueStart();
        // With "5" and the caret behind it, from is 1 and the prediction is empty, so nothing
        // extra is reported. With "12" wholly selected, from is 0, the prediction stays "12" while
        // the real text is empty, and HandleChange is called.
        if (from >= 1) s.remove(from - 1, selected ? selLen : 1);
        insertTyped(Key);
        if (Text().isEmpty() && !s.isEmpty()) HandleChange();
        return true;
    }
    // 6. Minus signs only where allowed.
    if ((FEditType == etNumeric || FEditType == etFloat || FEditType == etMoney) && !FSigned && Key == u'-')
        return false;
    const bool digit = c >= '0' && c <= '9';
    const bool control = c == 9 || c == 13;
    auto passOn = [&] {
        insertTyped(Key);
        return true;
    };
    switch (FEditType) {
    case etAlphaNumeric:
        if (control || digit || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            SetModified(true);
            return passOn();
        }
        return false;
    case etValidChars:
        // Backspace was dealt with above and needs no entry in the list; Tab and Enter do, unlike
        // in the alphanumeric case.
        if (FValidChars.contains(Key)) {
            SetModified(true);
            return passOn();
        }
        return false;
    case etUppercase:
        Key = Key.toUpper();
        return passOn();
    case etLowerCase:
        Key = Key.toLower();
        return passOn();
    case etMixedCase: {
        insertTyped(Key);
        // Recasing rewrites the whole text, which moves a line edit's caret to the end, so the
        // caret is noted after the insertion and put back.
        const int at = cursorPosition();
        setText(FPrefix + ToMixedCase(Text()) + FSuffix);
        setCursorPosition(std::min(at, static_cast<int>(text().size())));
        return true;
    }
    case etHex:
        if (control || Key == u'-' || isHexDigitChar(Key)) {
            SetModified(true);
            return passOn();
        }
        return false;
    case etRange: {
        if (!(control || digit || IsListSeparatorChar(Key))) return false;
        SetModified(true);
        if (IsListSeparatorChar(Key)) {
            // The added blank gives a caret at the end of the text a character to look at. A
            // separator is refused at the value's start or next to another one: in "1,5" a minus
            // at caret 2 follows the comma and is refused.
            const QString t = text() + QLatin1Char(' ');
            if (caret <= valueStart()) return false;
            if (caret - 1 >= 0 && caret - 1 < t.size() && IsListSeparatorChar(t.at(caret - 1))) return false;
            if (caret < t.size() && IsListSeparatorChar(t.at(caret))) return false;
        }
        return passOn();
    }
    case etNumeric:
        if (Key == u'-') {
            toggleSign(selected && selLen == value.size() && !value.isEmpty(), false);
            return true;
        }
        if (control || digit) return passOn();
        if (QApplication::keyboardModifiers() & Qt::ControlModifier) return passOn();
        return false;
    case etFloat:
    case etMoney: {
        const bool money = FEditType == etMoney;
        if (money) {
            // M1.
            if (Key == ds && (value.contains(ds) || FPrecision == 0)) {
                if (FPrecision > 0) {
                    // Typing the separator over a wholly selected amount starts a new one at zero,
                    // and the caret goes to its decimals. The key itself is not inserted, hence
                    // the false.
                    if (selected && selLen == value.size()) SetText(QStringLiteral("0") + ds + QStringLiteral("0"));
                    SelectAfterDecimal();
                }
                return false;
            }
            // M2.
            if (!(control || Key == u'-' || digit || Key == ds)) return false;
        } else {
            // F1.
            if (Key == u',' && ds != u',' && ts != u',') return false;
            if (Key == u'.' && ds != u'.' && ts != u'.') return false;
            // F2.
            if (!(control || Key == u',' || Key == u'-' || Key == u'.' || digit)) return false;
            // F3.
            if (Key == ds && !selectedText().contains(ds) && (value.contains(ds) || FPrecision == 0)) {
                // The separator is already there, so the key serves to jump to the decimals. A
                // selection that contains the separator does not get here, since typing replaces
                // it.
                if (FPrecision > 0) SelectAfterDecimal();
                return false;
            }
            // F4.
            if (Key == u',' && value.contains(u',') && !selectedText().contains(u',') && ts != u',') return false;
        }
        // F5.
        if ((Key == ts || Key == ds) && separatorSpacingWrong(value, caret)) return false;
        // F6.
        if (precisionReached(value, caret) && (digit || Key == ds) && !selected) {
            // A full fraction is overtyped instead of growing: in "12.34" at precision 2, typing 9
            // at caret 3 selects the 3 and gives "12.94". At the end of the value there is no
            // digit to replace and the key is refused.
            if (digit && caret - valueStart() >= value.indexOf(ds) + 1 && caret < valueEnd()) {
                setSelection(caret, 1);
                insertTyped(Key);
                if (money) FormatMoney();
                return true;
            }
            return false;
        }
        // F7.
        // The caret counts from the start of the whole text: behind a prefix the separator is typed as it is.
        if (caret == 0 && value.isEmpty() && Key == ds) {
            setText(FPrefix + QStringLiteral("0") + ds + FSuffix);
            setCursorPosition(2);
            SetModified(true);
            return true;
        }
        // F8.
        if (Key == u'-' && !selected) {
            toggleSign(false, true);
            return true;
        }
        insertTyped(Key);
        if (money) {
            const QString v = Text();
            // An empty value and a lone minus are left alone, because regrouping would turn the
            // minus into "-0" before a digit could follow.
            if (!v.isEmpty() && v != QLatin1String("-") && Key != ds) {
                if (isModified()) SetModified(true);
                FormatMoney();
            }
        }
        return true;
    }
    case etString:
    case etPassword:
    default:
        SetModified(true);
        return passOn();
    }
}

// ---- Paste -----------------------------------------------------------------------------------------------

void TAdvCustomDropDown::PasteFromClipboard()
{
    if (isReadOnly() || !FEditorEnabled) return;
    const QString clip = QApplication::clipboard()->text();
    if (clip.isEmpty()) return;
    const QString value = Text();
    const bool selected = hasSelectedText();
    const int selStart = selected ? selectionStart() : cursorPosition();
    const int selLen = selected ? static_cast<int>(selectedText().size()) : 0;
    // The caret counts in the full text, nv in the value alone. The clamp covers a selection that
    // starts in the prefix or a caret in the suffix.
    const int at = std::clamp(selStart - valueStart(), 0, static_cast<int>(value.size()));
    QString nv = value;
    // Builds the text as it would stand after the paste, which is what the type checks judge: in
    // "1234" with "23" selected, pasting "9" gives "194".
    nv.replace(at, std::min<int>(selLen, static_cast<int>(value.size()) - at), clip);
    bool allow = true;
    if (OnClipboardPaste) OnClipboardPaste(this, nv, allow);
    if (!allow) return;
    // A paste that would be too long is refused as a whole, not cut. 32767 is QLineEdit's default
    // and counts as no limit.
    if (maxLength() > 0 && maxLength() < 32767 && clip.size() + value.size() - selLen > maxLength()) return;
    auto allOf = [&](auto pred) { return std::all_of(nv.begin(), nv.end(), pred); };
    switch (FEditType) {
    case etString:
    case etPassword: SetText(nv); break;
    case etNumeric:
        // One unfitting character refuses the whole paste: "12a" is class 5 and leaves the text
        // unchanged.
        if (AdvDropDown::ClassifyNumberText(nv) == 0 && (FSigned || !nv.contains(u'-'))) {
            SetText(nv);
            SetModified(true);
        }
        break;
    case etFloat:
    case etMoney:
        if (AdvDropDown::ClassifyNumberText(nv) > 1 || (FPrecision == 0 && clip.contains(dec()))) break;
        if (FSigned || !nv.contains(u'-')) {
            SetText(nv);
            // SetText comes first because GetFloatValue reads the edit. Writing the number back
            // brings it into the type's format even where SetText does not, as at precision 0.
            SetFloatValue(GetFloatValue());
            SetModified(true);
        }
        break;
    case etUppercase: SetText(nv.toUpper()); break;
    case etLowerCase: SetText(nv.toLower()); break;
    case etMixedCase: SetText(ToMixedCase(nv)); break;
    case etAlphaNumeric:
        if (allOf([](QChar ch) { return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9'); })) {
            SetText(nv);
            SetModified(true);
        }
        break;
    case etValidChars:
        if (allOf([this](QChar ch) { return FValidChars.contains(ch); })) {
            SetText(nv);
            SetModified(true);
        }
        break;
    case etRange:
    case etHex: break;
    }
    if (FEditType == etMoney && Text().size() > 3) SelectAll();
    else if (selected) setSelection(selStart, static_cast<int>(clip.size()));
    else setCursorPosition(std::min(selStart + static_cast<int>(clip.size()), static_cast<int>(text().size())));
    // These types accept whatever is pasted and SetText has just cleared the flag, so it is set
    // here. The checked types set it in their own branches, where the paste was accepted.
    if (FEditType == etString || FEditType == etUppercase || FEditType == etMixedCase || FEditType == etLowerCase ||
        FEditType == etPassword)
        SetModified(true);
}

// ---- Focus loss ------------------------------------------------------------------------------------------

void TAdvCustomDropDown::FormatOnExit()
{
    const QString v = Text();
    if (FPrecision > 0 && (FEditType == etFloat || FEditType == etMoney) && (!v.isEmpty() || !FAllowNumericNullValue)) {
        // Formatting on leaving is no change by the user, but SetFloatValue marks the text
        // modified, so the earlier state is put back in both the edit's own flag and QLineEdit's.
        const bool m = GetModified();
        SetFloatValue(GetFloatValue());
        FIsModified = m;
        setModified(m);
    }
    if (FEditType == etNumeric && Text().isEmpty() && !FAllowNumericNullValue) SetText(QStringLiteral("0"));
    // With a positive precision the first step has already filled an empty value, so this serves a
    // precision of 0 or below.
    if ((FEditType == etFloat || FEditType == etMoney) && Text().isEmpty() && !FAllowNumericNullValue) SetFloatValue(0);
}

// ---- The value writer ------------------------------------------------------------------------------------

void TAdvCustomDropDown::SetText(const QString& Value)
{
    if (ReplayingConstruction()) return;
    QString v = Value;
    if (v.isEmpty() && (FEditType == etNumeric || FEditType == etFloat || FEditType == etMoney || FEditType == etHex))
        v = QStringLiteral("0");
    // Rounds and pads to the precision: 1234.5 at precision 2 becomes "1,234.50" for money and
    // "1234.50" for float, with comma and point as separators. Text that TextToFloat cannot read
    // turns into zero; "Error" is kept as a message.
    if (FPrecision > 0 && !v.isEmpty() && v != QLatin1String("Error")) {
        if (FEditType == etMoney) v = fmt(precisionFormat(FPrecision, u'n'), TextToFloat(v));
        else if (FEditType == etFloat) v = fmt(precisionFormat(FPrecision, u'f'), TextToFloat(v));
    }
    if (FEditType == etHex) v = v.toUpper();
    setText(FPrefix + v + FSuffix);
    // Holds the value without prefix and suffix. While setText runs, it still has the previous
    // one.
    FOldText = v;
    // A text set by the program counts as unmodified. Callers that mean a user's change set the
    // flag after this returns.
    SetModified(false);
}
