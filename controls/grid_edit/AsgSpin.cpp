// The spin edit: value reading and writing with limits, stepping by kind, the character filter, the keys, the
// arrow buttons; and the grid's spin editor with its keys and spin events.
#include "controls/grid_edit/AsgSpin.h"

#include "controls/dropdown/AdvDateTimePicker.h"
#include "controls/foundation/AdvUtil_paint.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/foundation/AdvUtil_theme.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/GridEditorSteps.h"
#include "platform/EventGuard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace {

// Keeps a number, date or time as the text of an edit: the getters parse the text, the setters
// limit a value and write it back, so a step is a read, an addition and a write. The arrow pair
// holds two repeating buttons and passes their clicks to UpClick and DownClick; the grid's editor
// steps first and then fires the grid's event for the spin type. Dates are day counts from Epoch
// and times are fractions of a day. Limits act on a value being set and again on leaving the edit,
// not on typed text in between.
const QDate Epoch(1899, 12, 30);

QString timeFormatOf(bool Seconds)
{
    return Seconds ? LocaleTimeFormat(QLocale::LongFormat) : QStringLiteral("h:mm");
}

template <class T>
T limited(T v, T lo, T hi)
{
    // Equal limits mean no limit: with 0 and 0 a value of 150 stays 150, with 0 and 100 it becomes
    // 100.
    if (lo == hi) return v;
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

QDate dateOfValue(TDateTime v)
{
    // floor, not truncation, keeps the day right before Epoch too: 1.75 is 31 December 1899 and
    // -0.25 is 29 December 1899.
    return Epoch.addDays(static_cast<qint64>(std::floor(v)));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Arrow buttons

namespace {

// The default glyph: 9 x 6 pixels, a solid black triangle 7 pixels wide and 4 rows high on a plain
// background (the bottom-left pixel, so see-through).
void loadDefaultGlyph(TBitmap& Glyph, bool Up)
{
    Glyph.SetSize(9, 6);
    Glyph.Canvas().Brush().SetStyle(bsSolid);
    Glyph.Canvas().Brush().SetColor(clOlive);
    Glyph.Canvas().FillRect(TRect{0, 0, 9, 6});
    for (int row = 0; row < 4; ++row) {
        // Pixels to each side of column 4: 0, 1, 2, 3 going down for the up arrow, which makes
        // rows of 1, 3, 5 and 7 pixels, and the reverse for the down arrow.
        const int half = Up ? row : 3 - row;
        for (int x = 4 - half; x <= 4 + half; ++x) Glyph.Canvas().SetPixels(x, 1 + row, clBlack);
    }
}

}  // namespace

TAdvTimerSpeedButton::TAdvTimerSpeedButton(TAsgSpinButton* AOwner, TButtonDirection Direction)
    : PaintedSpeedButton(AOwner), FSpinButton(AOwner), FButtonDirection(Direction)
{
    SetAllowTimer(true);
}

void TAdvTimerSpeedButton::SetButtonDirection(TButtonDirection Value)
{
    FButtonDirection = Value;
    update();
}

void TAdvTimerSpeedButton::SetFocusRect(bool Value)
{
    if (FFocusRect == Value) return;
    FFocusRect = Value;
    update();
}

void TAdvTimerSpeedButton::Paint(TCanvas& Canvas)
{
    paintLook(Canvas);
    if (FFocusRect) {
        // Three pixels inside the face, following the face down while pressed.
        TRect f{3, 3, width() - 3, height() - 3};
        if (Pressed()) f = TRect{f.Left + 1, f.Top + 1, f.Right + 1, f.Bottom + 1};
        if (f.Right > f.Left && f.Bottom > f.Top) Canvas.DrawFocusRect(f);
    }
}

void TAdvTimerSpeedButton::paintLook(TCanvas& Canvas)
{
    TRect r{0, 0, width(), height()};
    const TAsgSpinButton& sb = *FSpinButton;
    // The first look that applies wins: the holder's own colour, then the XP theme, then the
    // system scroll arrow for left and right, then the plain face.
    if (sb.ButtonColor() != clNone) {
        PlainCanvasTools tools(Canvas);
        tools.both(sb.FaceColour(Pressed(), Hot()));
        Canvas.Rectangle(r);
        tools.both(clBlack);
        const int L = r.Left;
        const int T = r.Top;
        switch (FButtonDirection) {
        case bdUp: Canvas.Polygon({TPoint{L + 4, T + 4}, TPoint{L + 8, T + 4}, TPoint{L + 6, T + 2}}); break;
        case bdDown: Canvas.Polygon({TPoint{L + 4, T + 2}, TPoint{L + 8, T + 2}, TPoint{L + 6, T + 4}}); break;
        case bdLeft: Canvas.Polygon({TPoint{L + 5, T + 5}, TPoint{L + 3, T + 7}, TPoint{L + 5, T + 9}}); break;
        case bdRight: Canvas.Polygon({TPoint{L + 3, T + 5}, TPoint{L + 5, T + 7}, TPoint{L + 3, T + 9}}); break;
        }
        return;
    }
    if (IsWinXP()) {
        static constexpr int parts[] = {4, 3, 1, 2};  // bdLeft, bdRight, bdUp, bdDown
        drawThemePart(Canvas, this, QStringLiteral("spin"), parts[FButtonDirection], Pressed() ? 3 : Hot() ? 2 : 1, r);
        return;
    }
    if (FButtonDirection == bdLeft || FButtonDirection == bdRight) {
        DrawFrameControl(Canvas, r, DFC_SCROLL,
                         (FButtonDirection == bdLeft ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT) |
                             (Pressed() ? DFCS_PUSHED : 0) | (Flat() ? DFCS_FLAT : 0));
        return;
    }
    // Only this way draws the glyph: a coloured, themed or sideways arrow ignores what SetUpGlyph
    // and SetDownGlyph gave it.
    PaintedSpeedButton::Paint(Canvas);
}

// FFocusedButton is the up arrow from the start, so the focus and key handlers can use it without
// a null check. Its initialiser reads FUpButton, so it must stay declared after it in the class.
TAsgSpinButton::TAsgSpinButton(QWidget* AOwner)
    : TControlT<QWidget>(AOwner), FUpButton(new TAdvTimerSpeedButton(this, bdUp)), FDownButton(new TAdvTimerSpeedButton(this, bdDown)),
      FFocusedButton(FUpButton)
{
    setFocusPolicy(Qt::NoFocus);
    SetUpGlyph(nullptr);
    SetDownGlyph(nullptr);
    FUpButton->OnMouseDown = [this] { pressed(FUpButton); };
    FDownButton->OnMouseDown = [this] { pressed(FDownButton); };
    FUpButton->OnClick = [this] { click(FUpButton); };
    FDownButton->OnClick = [this] { click(FDownButton); };
    enforceMinWidth();
    resize(15, 25);
}

namespace {

int minWidthOf(TSpinDirection Direction)
{
    return Direction == spHorizontal ? 20 : 15;
}

}  // namespace

// The least width holds for every later bounds change, shown or not (the platform's minimum size also bounds a
// hidden widget's resize).
void TAsgSpinButton::enforceMinWidth()
{
    // While loading, a narrower width may be set and stands; Loaded puts the minimum back, which
    // widens the pair if need be.
    setMinimumWidth(FLoading ? 0 : minWidthOf(FDirection));
}

void TAsgSpinButton::BeginLoading()
{
    FLoading = true;
    enforceMinWidth();
}

void TAsgSpinButton::Loaded()
{
    FLoading = false;
    enforceMinWidth();
    layoutArrows();
}

void TAsgSpinButton::SetTabStop(bool Value)
{
    setFocusPolicy(Value ? Qt::StrongFocus : Qt::NoFocus);
}

bool TAsgSpinButton::canTakeFocus() const
{
    return isEnabled() && isVisible();
}

void TAsgSpinButton::click(TAdvTimerSpeedButton* Button)
{
    if (Button == FUpButton) {
        if (OnUpClick) OnUpClick(this);
    } else if (OnDownClick) {
        OnDownClick(this);
    }
}

// Moves the mark that says which arrow Space clicks. Without a tab stop, or while hidden or
// disabled, the mark stays where it is; the rectangle itself shows only while the pair has the
// focus.
void TAsgSpinButton::setFocusBtn(TAdvTimerSpeedButton* Button)
{
    if (!TabStop() || !canTakeFocus() || Button == FFocusedButton) return;
    FFocusedButton->SetFocusRect(false);
    FFocusedButton = Button;
    if (hasFocus()) FFocusedButton->SetFocusRect(true);
}

void TAsgSpinButton::pressed(TAdvTimerSpeedButton* Button)
{
    setFocusBtn(Button);
    QWidget* target = FFocusControl ? FFocusControl.data() : nullptr;
    const auto takes = [](QWidget* w) {
        return w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && !w->hasFocus();
    };
    // The focus goes to the linked control if it can take it, otherwise to the pair itself. With
    // the pair's starting NoFocus policy the second choice fails, so an edit that already has the
    // focus keeps it.
    if (target && takes(target))
        target->setFocus(Qt::MouseFocusReason);
    else if (takes(this))
        setFocus(Qt::MouseFocusReason);
}

bool TAsgSpinButton::event(QEvent* e)
{
    // The arrow keys are the pair's own while it has the focus (no focus move by Up and Down).
    if (e->type() == QEvent::ShortcutOverride) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right) {
            // An accepted override makes Qt send the key as a plain key press; Left and Right then
            // end in keyPressEvent's default branch.
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void TAsgSpinButton::keyPressEvent(QKeyEvent* e)
{
    TAdvTimerSpeedButton* target = nullptr;
    switch (e->key()) {
    case Qt::Key_Space: target = FFocusedButton; break;
    case Qt::Key_Up: setFocusBtn(FUpButton); target = FUpButton; break;
    case Qt::Key_Down: setFocusBtn(FDownButton); target = FDownButton; break;
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
    platform::Guarded([&] { click(target); });
}

void TAsgSpinButton::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    FFocusedButton->SetFocusRect(true);
}

void TAsgSpinButton::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    FFocusedButton->SetFocusRect(false);
}

void TAsgSpinButton::SetUpGlyph(const TBitmap* Value)
{
    setGlyph(FUpButton, Value);
}

void TAsgSpinButton::SetDownGlyph(const TBitmap* Value)
{
    setGlyph(FDownButton, Value);
}

void TAsgSpinButton::setGlyph(TAdvTimerSpeedButton* Button, const TBitmap* Value)
{
    if (Value) {
        Button->SetGlyph(Value);
        return;
    }
    TBitmap glyph;
    loadDefaultGlyph(glyph, Button == FUpButton);
    Button->SetGlyph(&glyph);
    // The default is a single image. A count of 2 left from an earlier strip would cut the 9 pixel
    // glyph to 9 / 2 = 4 pixels.
    Button->SetNumGlyphs(1);
}

void TAsgSpinButton::ColoursChanged()
{
    FUpButton->update();
    FDownButton->update();
}

void TAsgSpinButton::SetIsWinXP(bool Value)
{
    FIsWinXP = Value;
    FUpButton->SetIsWinXP(Value);
    FDownButton->SetIsWinXP(Value);
}

void TAsgSpinButton::SetDirection(TSpinDirection Value)
{
    FDirection = Value;
    FUpButton->SetButtonDirection(Value == spHorizontal ? bdRight : bdUp);
    FDownButton->SetButtonDirection(Value == spHorizontal ? bdLeft : bdDown);
    // The new minimum comes before the resize: going from horizontal to vertical, the old 20 would
    // hold the width above 15.
    enforceMinWidth();
    resize(minWidthOf(Value), height());
    layoutArrows();
}

void TAsgSpinButton::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutArrows();
}

void TAsgSpinButton::layoutArrows()
{
    const int w = width();
    const int h = height();
    if (FDirection == spVertical) {
        FUpButton->setGeometry(0, 0, w, h / 2);
        // The arrows overlap by one row: at a height of 25 the up arrow has rows 0 to 11 and the
        // down arrow rows 11 to 24.
        FDownButton->setGeometry(0, h / 2 - 1, w, h - h / 2 + 1);
    } else {
        FDownButton->setGeometry(0, 0, w / 2, h);
        FUpButton->setGeometry(w / 2 + 1, 0, w / 2, h);
    }
}

// ---------------------------------------------------------------------------------------------------------
// TAsgSpinEdit

TAsgSpinEdit::TAsgSpinEdit(QWidget* AOwner) : TCustomMaskEdit(AOwner), FButton(new TAsgSpinButton(this))
{
    SetText(QStringLiteral("0"));
    // A multi-line edit: its line starts at the top of the formatting rectangle (level with a grid cell's text).
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FButton->SetFocusControl(this);
    FButton->OnUpClick = [this](TObject*) { UpClick(); };
    FButton->OnDownClick = [this](TObject*) { DownClick(); };
    FButton->show();
    RecreateWnd();
}

int TAsgSpinEdit::GetMinHeight() const
{
    return platform::EditTextMinHeight(font()) + 2 + (BorderStyle() == bsSingle ? 4 * platform::BorderHeight : 0);
}

void TAsgSpinEdit::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    // The platform's minimum size raises every later resize, shown or not, and the present height now.
    setMinimumHeight(FAutoSize ? GetMinHeight() : 0);
}

void TAsgSpinEdit::RecreateWnd()
{
    SetAutoSize(FAutoSize);
    layoutButton();
    update();
}

void TAsgSpinEdit::changeEvent(QEvent* e)
{
    TCustomMaskEdit::changeEvent(e);
    // Another font (its own, or the one it takes from its parent) asks for another minimum height.
    if (e->type() == QEvent::FontChange) SetAutoSize(FAutoSize);
}

void TAsgSpinEdit::SetIsWinXP(bool Value)
{
    FIsWinXP = Value;
    FButton->SetIsWinXP(Value);
}

void TAsgSpinEdit::SetSpinFlat(bool Value)
{
    FSpinFlat = Value;
    FButton->UpButton()->SetFlat(Value);
    FButton->DownButton()->SetFlat(Value);
}

void TAsgSpinEdit::SetSpinTransparent(bool Value)
{
    FSpinTransparent = Value;
    FButton->UpButton()->SetTransparent(Value);
    FButton->DownButton()->SetTransparent(Value);
    layoutButton();
}

void TAsgSpinEdit::PasteFromClipboard()
{
    if (FEditorEnabled && !isReadOnly()) TCustomMaskEdit::PasteFromClipboard();
}

void TAsgSpinEdit::CutToClipboard()
{
    if (FEditorEnabled && !isReadOnly()) TCustomMaskEdit::CutToClipboard();
}

int TAsgSpinEdit::Value() const
{
    const QString t = Text().trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    // Text that is no whole number, such as 3.5 or a lone minus, counts as the minimum; empty text
    // was already taken as 0.
    return ok ? v : FMinValue;
}

void TAsgSpinEdit::SetValue(int AValue)
{
    SetText(QString::number(limited(AValue, FMinValue, FMaxValue)));
    if (!FEditorEnabled) selectAll();
}

double TAsgSpinEdit::FloatValue() const
{
    const LocaleSettings loc = currentLocaleSettings();
    QString t = Text().trimmed();
    if (loc.decimalSeparator != u'.') t.replace(loc.decimalSeparator, u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : FMinValue;
}

void TAsgSpinEdit::SetFloatValue(double AValue)
{
    const double v = limited(AValue, FMinFloatValue, FMaxFloatValue);
    // Precision 2 writes 3.5 as 3.50; precision 0 does not mean no decimals but as many as needed,
    // up to 15 significant digits.
    QString t = FPrecision != 0 ? QString::number(v, 'f', FPrecision) : QString::number(v, 'g', 15);
    const QChar sep = currentLocaleSettings().decimalSeparator;
    if (sep != u'.') t.replace(u'.', sep);
    SetText(t);
}

TDateTime TAsgSpinEdit::DateValue() const
{
    const QString t = Text().trimmed();
    // Nothing entered yet counts as now, time of day included, so the first step starts from
    // today; a text that is no date gives the minimum.
    if (t.isEmpty() || t == QStringLiteral("0")) return QtToDateTime(QDateTime::currentDateTime());
    const QDate d = QDate::fromString(t, currentLocaleSettings().shortDateFormat);
    if (!d.isValid()) return FMinDateValue;
    return static_cast<double>(Epoch.daysTo(d));
}

void TAsgSpinEdit::SetDateValue(TDateTime AValue)
{
    // While loading, the value only waits in the field; Loaded limits it and writes it as text.
    if (FLoading) {
        FDateValue = AValue;
        return;
    }
    FDateValue = limited(AValue, FMinDateValue, FMaxDateValue);
    const int caret = cursorPosition();
    SetText(dateOfValue(FDateValue).toString(currentLocaleSettings().shortDateFormat));
    // The caret goes back to its place, as far as the new text reaches, because stepDate picks the
    // day, month or year by it and a held arrow must stay on one part.
    setCursorPosition(std::min(caret, static_cast<int>(Text().size())));
}

TDateTime TAsgSpinEdit::TimeValue() const
{
    // Both patterns are tried, so a time without seconds is still read; one that fits neither is
    // midnight. 06:00 gives 0.25.
    QTime t = QTime::fromString(Text().trimmed(), timeFormatOf(true));
    if (!t.isValid()) t = QTime::fromString(Text().trimmed(), timeFormatOf(false));
    if (!t.isValid()) return 0;
    return t.msecsSinceStartOfDay() / 86400000.0;
}

void TAsgSpinEdit::SetTimeValue(TDateTime AValue)
{
    if (FLoading) {
        FTimeValue = AValue;
        return;
    }
    FTimeValue = limited(AValue, FMinDateValue, FMaxDateValue);
    const double frac = FTimeValue - std::floor(FTimeValue);
    // The remainder matters for a fraction just under 1: it can round up to 86400000 ms, a full
    // day, and must become 0, since Qt takes only times within the day.
    const int ms = static_cast<int>(std::llround(frac * 86400000.0)) % 86400000;
    const int caret = cursorPosition();
    SetText(QTime::fromMSecsSinceStartOfDay(ms).toString(timeFormatOf(FShowSeconds)));
    setCursorPosition(std::min(caret, static_cast<int>(Text().size())));
}

void TAsgSpinEdit::Loaded()
{
    // Cleared first, or SetDateValue and SetTimeValue would only store the value again.
    FLoading = false;
    if (FSpinType == sptDate) SetDateValue(FDateValue);
    if (FSpinType == sptTime) SetTimeValue(FTimeValue);
    SetSpinType(FSpinType);
}

void TAsgSpinEdit::SetSpinType(TAsgSpinType Value)
{
    FSpinType = Value;
    // Reads the present text by the new type and writes it back in that type's form: 7 becomes
    // 7.00 as a float with precision 2, and 0 becomes today as a date, if the limits allow them.
    switch (Value) {
    case sptNormal: SetValue(this->Value()); break;
    case sptFloat: SetFloatValue(FloatValue()); break;
    case sptDate: SetDateValue(DateValue()); break;
    case sptTime: SetTimeValue(TimeValue()); break;
    }
}

void TAsgSpinEdit::SetPrecision(int Value)
{
    FPrecision = Value;
    if (FSpinType == sptFloat) SetFloatValue(FloatValue());
}

void TAsgSpinEdit::IncreaseValue(bool Page)
{
    if (isReadOnly()) {
        MessageBeep();
        return;
    }
    // Page counts for floats only; the other types make the same step for Page Up as for Up.
    // SetValue stops at the limit: 99 plus 5 with a range of 0 to 100 gives 100.
    switch (FSpinType) {
    case sptNormal: SetValue(Value() + FIncrement); break;
    case sptFloat: SetFloatValue(FloatValue() + (Page ? FIncrementFloatPage : FIncrementFloat)); break;
    case sptDate: stepDate(1); break;
    case sptTime: stepTime(1); break;
    }
}

void TAsgSpinEdit::DecreaseValue(bool Page)
{
    if (isReadOnly()) {
        MessageBeep();
        return;
    }
    switch (FSpinType) {
    case sptNormal: SetValue(Value() - FIncrement); break;
    case sptFloat: SetFloatValue(FloatValue() - (Page ? FIncrementFloatPage : FIncrementFloat)); break;
    case sptDate: stepDate(-1); break;
    case sptTime: stepTime(-1); break;
    }
}

void TAsgSpinEdit::stepTime(int Sign)
{
    const QChar sep = currentLocaleSettings().timeSeparator;
    const QString t = Text();
    const int caret = cursorPosition();
    const int s1 = static_cast<int>(t.indexOf(sep));
    const int s2 = s1 >= 0 ? static_cast<int>(t.indexOf(sep, s1 + 1)) : -1;
    // The caret picks the part: in 12:34:56 positions 0 to 2 step the hours, 3 to 5 the minutes
    // and 6 to 8 the seconds, the last only with FShowSeconds set.
    double step;
    if (s1 < 0 || caret <= s1)
        step = FIncrementHours / 24.0;
    else if (FShowSeconds && s2 >= 0 && caret > s2)
        step = FIncrementSeconds / 86400.0;
    else
        step = FIncrementMinutes / 1440.0;
    double v = TimeValue();
    if (Sign > 0) {
        v += step;
    } else {
        // A whole day is added first so that the value stays positive: midnight less one hour is 0
        // + 1 - 1/24, which is 23:00. Upwards, the fraction taken below turns 23:30 plus an hour
        // into 00:30.
        v = v + 1.0 - step;
        if (v >= 1.0) v -= 1.0;
    }
    SetTimeValue(v - std::floor(v));
}

void TAsgSpinEdit::stepDate(int Sign)
{
    const LocaleSettings loc = currentLocaleSettings();
    const QString upper = loc.shortDateFormat.toUpper();
    const bool usDates = upper.indexOf(u'M') < upper.indexOf(u'D');
    const QString t = Text();
    const int caret = cursorPosition();
    const int s1 = static_cast<int>(t.indexOf(loc.dateSeparator));
    const int s2 = s1 >= 0 ? static_cast<int>(t.indexOf(loc.dateSeparator, s1 + 1)) : -1;
    QDate d = dateOfValue(DateValue());
    // In 05/14/2024 with the month first, caret positions 0 to 2 step the month, 3 to 5 the day
    // and the rest the year.
    enum { Day, Month, Year } field;
    if (s1 >= 0 && caret <= s1)
        field = usDates ? Month : Day;
    else if (s2 >= 0 && caret <= s2)
        field = usDates ? Day : Month;
    else
        field = Year;
    if (s1 < 0) field = Year;
    switch (field) {
    case Day: d = d.addDays(Sign); break;
    case Month: d = d.addMonths(Sign); break;  // keeps the day within the month
    case Year: d = d.addYears(Sign); break;    // 29 February becomes the 28th
    }
    if (d.isValid()) SetDateValue(static_cast<double>(Epoch.daysTo(d)));
}

void TAsgSpinEdit::UpClick()
{
    IncreaseValue(false);
}

void TAsgSpinEdit::DownClick()
{
    DecreaseValue(false);
}

// Tells whether a typed character may go in. The first list lets through what some type could use;
// the checks after it take away what this type, the caret position and the present text rule out.
// KeyPress drops what is refused and beeps.
bool TAsgSpinEdit::IsValidChar(QChar Key)
{
    const LocaleSettings loc = currentLocaleSettings();
    const ushort k = Key.unicode();
    if (k == 8) return FEditorEnabled;
    bool ok = Key == loc.decimalSeparator || Key == loc.thousandSeparator || Key == loc.timeSeparator ||
              Key == loc.dateSeparator || Key.isDigit() || Key == u'-' || (k < 32 && k != 13);
    if (!ok) return false;
    // Outside time editing the time separator is refused, unless the locale also uses the
    // character in numbers; in a number a minus gets past as a sign.
    if (Key == loc.timeSeparator && FSpinType != sptTime && Key != loc.decimalSeparator && Key != loc.thousandSeparator) {
        if (FSpinType == sptDate) return false;
        if (!(Key == u'-' || Key == u'+')) return false;
    }
    // The same for the date separator: where dates are written with a minus, a number can still
    // begin with one.
    if (Key == loc.dateSeparator && FSpinType != sptDate && Key != loc.decimalSeparator && Key != loc.thousandSeparator) {
        if (FSpinType == sptTime) return false;
        if (!(Key == u'-' || Key == u'+')) return false;
    }
    if (Key == u'-') {
        const bool selHasMinus = hasSelectedText() && selectedText().contains(u'-');
        // A minus goes only to the very start, and a second one only where the selection being
        // replaced holds the first.
        if (SelStart() != 0 || (Text().contains(u'-') && !selHasMinus)) return false;
    }
    if (FSpinType == sptNormal && !(Key.isDigit() || Key == u'-' || k < 32)) return false;
    if (FSpinType == sptFloat && k != 27 && k != 13 && k != 8) {
        if (Key == loc.thousandSeparator && Key != loc.decimalSeparator) return false;
        if (Key == loc.decimalSeparator && Text().contains(Key) && !selectedText().contains(Key)) return false;
        const int sep = static_cast<int>(Text().indexOf(loc.decimalSeparator));
        // The decimals are full: with precision 2, 3.14 has its point at index 1 and a length of 4
        // = 1 + 1 + 2, so a digit after the point is refused. Before the point, or over a
        // selection, typing goes on.
        if (FPrecision > 0 && sep >= 0 && !hasSelectedText() && SelStart() > sep &&
            Text().size() >= sep + 1 + FPrecision)
            return false;
    }
    if (FSpinType == sptTime && Key == loc.timeSeparator && Text().count(Key) >= 2) return false;
    // With typing off, control characters still pass, so a key such as Escape is not answered by a
    // beep.
    if (!FEditorEnabled && !(k < 32 && k != 8)) return false;
    return true;
}

void TAsgSpinEdit::WMKeyDown(int& Key, TShiftState)
{
    // Zero marks the key as used. These keys step the value directly and do not pass through
    // UpClick or DownClick.
    switch (Key) {
    case Qt::Key_PageUp: IncreaseValue(true); Key = 0; break;
    case Qt::Key_PageDown: DecreaseValue(true); Key = 0; break;
    case Qt::Key_Up: IncreaseValue(false); Key = 0; break;
    case Qt::Key_Down: DecreaseValue(false); Key = 0; break;
    default: break;
    }
}

void TAsgSpinEdit::KeyDown(int& Key, TShiftState Shift)
{
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && FReturnIsTab) {
        Key = Qt::Key_Tab;
        // Posted, so the Tab comes as an event of its own after this key press is finished; Qt
        // takes over the event object.
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    }
    if (Key == Qt::Key_Delete && !FEditorEnabled) Key = 0;
    TCustomMaskEdit::KeyDown(Key, Shift);
}

void TAsgSpinEdit::WMChar(QChar& Key, TShiftState, bool Keypad)
{
    if (Keypad && Key == u'.' && FExcelStyleDecimalSeparator) Key = currentLocaleSettings().decimalSeparator;
}

void TAsgSpinEdit::KeyPress(QChar& Key)
{
    if (!IsValidChar(Key)) {
        Key = QChar();
        MessageBeep();
        return;
    }
    TCustomMaskEdit::KeyPress(Key);
}

void TAsgSpinEdit::DoEnter(Qt::FocusReason Reason)
{
    // With AutoSelect a typed value replaces the whole text; a click that places the caret keeps it. Without it
    // the edit keeps its caret, also where the line edit selected all for a Tab.
    if (FAutoSelect) {
        if (!(QGuiApplication::mouseButtons() & Qt::LeftButton) || !FEditorEnabled) selectAll();
    } else if (Reason == Qt::TabFocusReason || Reason == Qt::BacktabFocusReason || Reason == Qt::ShortcutFocusReason) {
        deselect();
    }
    TCustomMaskEdit::DoEnter(Reason);
}

void TAsgSpinEdit::DoExit(QWidget* NewFocus)
{
    // Typing is not held to the limits, so they are applied here: 250 with limits 0 and 100
    // becomes 100. A value within them is not written back, which leaves its text as typed.
    switch (FSpinType) {
    case sptNormal:
        if (const int v = Value(); limited(v, FMinValue, FMaxValue) != v) SetValue(v);
        break;
    case sptFloat:
        if (const double v = FloatValue(); limited(v, FMinFloatValue, FMaxFloatValue) != v) SetFloatValue(v);
        break;
    case sptDate:
        if (const TDateTime v = DateValue(); limited(v, FMinDateValue, FMaxDateValue) != v) SetDateValue(v);
        break;
    case sptTime:
        if (const TDateTime v = TimeValue(); limited(v, FMinDateValue, FMaxDateValue) != v) SetTimeValue(v);
        break;
    }
    TCustomMaskEdit::DoExit(NewFocus);
}

void TAsgSpinEdit::SetEditAlign(TEditAlign Value)
{
    FEditAlign = Value;
    static constexpr Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    setAlignment(horizontal[Value] | Qt::AlignTop);
}

void TAsgSpinEdit::SetDirection(TSpinDirection Value)
{
    if (Value == FDirection) return;
    FDirection = Value;
    // The pair changes its width here, and layoutButton then works with the new one.
    FButton->SetDirection(Value);
    layoutButton();
}

void TAsgSpinEdit::resizeEvent(QResizeEvent* e)
{
    TCustomMaskEdit::resizeEvent(e);
    layoutButton();
}

void TAsgSpinEdit::layoutButton()
{
    placeEdgeButton(FButton);
    SetEditRect();
}

void TAsgSpinEdit::SetEditRect()
{
    // 3 pixels in from the corner without border, none with it; up to the arrows less that margin and 2; one
    // pixel below the client area.
    const int m = BorderStyle() == bsNone ? 3 : 0;
    // Without a border, a client width of 100 and a 15 pixel pair put the right edge at 100 - 15 -
    // 3 - 2 = 80.
    setFormattingRect(m, m, ClientWidth() - FButton->width() - m - 2, ClientHeight() + 1);
}

// ---------------------------------------------------------------------------------------------------------
// TGridSpin

TGridSpin::TGridSpin(QWidget* AOwner) : TAsgSpinEdit(AOwner), FGrid(GridOwnerOf(AOwner))
{
    SetMaxValue(100);
    SetMinValue(0);
    SetIncrement(1);
}

void TGridSpin::fireSpin(bool Up)
{
    TZurIrovodUdav* g = FGrid;
    const int c = g->Col();
    const int r = g->Row();
    switch (SpinType()) {
    case sptNormal:
        if (g->OnSpinClick) g->OnSpinClick(g, c, r, Value(), Up);
        break;
    case sptFloat:
        if (g->OnFloatSpinClick) g->OnFloatSpinClick(g, c, r, FloatValue(), Up);
        break;
    case sptDate:
        if (g->OnDateSpinClick) g->OnDateSpinClick(g, c, r, DateValue(), Up);
        break;
    case sptTime:
        if (g->OnTimeSpinClick) g->OnTimeSpinClick(g, c, r, TimeValue(), Up);
        break;
    }
}

void TGridSpin::UpClick()
{
    // The step comes first so that the event carries the new value; it fires also where a limit
    // held the value.
    TAsgSpinEdit::UpClick();
    fireSpin(true);
}

void TGridSpin::DownClick()
{
    TAsgSpinEdit::DownClick();
    fireSpin(false);
}

void TGridSpin::Change()
{
    TAsgSpinEdit::Change();
    if (FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
}

// Typed text goes into the current cell as it is typed, as the text editor's does once the grid forwards its
// changes; a value the grid sets on showing the editor is no typing and leaves the cell alone.
void TGridSpin::Edited()
{
    TAsgSpinEdit::Edited();
    const TGridEditState& ed = FGrid->editing;
    const TEditorType k = ed.EditControl;
    const bool spinKind = k == edSpinEdit || k == edFloatSpinEdit || k == edTimeSpinEdit || k == edDateSpinEdit;
    if (ed.FShowEditProcess && !ed.FEditStart && ed.EditMode && spinKind)
        FGrid->HandleSetEditText(FGrid->Col(), FGrid->Row(), Text());
}

bool TGridSpin::WantsKey(int Key, TShiftState)
{
    return (Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && FGrid->Options().Contains(Grids::goTabs);
}

// Tab, Enter and Escape are dealt with by KeyDown, so their characters are swallowed here; Enter's
// would otherwise fail IsValidChar and beep.
void TGridSpin::KeyPress(QChar& Key)
{
    const ushort k = Key.unicode();
    if (k == 9) {
        Key = QChar();
        return;
    }
    if (k == 13) {
        Key = QChar();
        return;
    }
    if (k == 27) {
        Key = QChar();
        return;
    }
    TAsgSpinEdit::KeyPress(Key);
}

// Three groups of keys: Home and End jump to a limit, ordinary keys go to the base, and Enter, Tab
// and Escape end the editing by storing or dropping the text.
void TGridSpin::KeyDown(int& Key, TShiftState Shift)
{
    TZurIrovodUdav* g = FGrid;
    if (Key == Qt::Key_Home || Key == Qt::Key_End) {
        const bool home = Key == Qt::Key_Home;
        if (SpinType() == sptNormal) SetValue(home ? MaxValue() : MinValue());
        if (SpinType() == sptFloat) SetFloatValue(home ? MaxFloatValue() : MinFloatValue());
        if (g->OnSpinClick) g->OnSpinClick(g, g->Col(), g->Row(), Value(), home);
        TAsgSpinEdit::KeyDown(Key, Shift);
        return;
    }
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    const bool tab = Key == Qt::Key_Tab || Key == Qt::Key_Backtab;
    if (!enter && !tab && Key != Qt::Key_Escape) {
        TAsgSpinEdit::KeyDown(Key, Shift);
        return;
    }
    // The grid calls below can run handlers that destroy this editor; self tells whether it is
    // still there before its members are touched again.
    QPointer<TGridSpin> self(this);
    if (Key == Qt::Key_Escape) {
        // The cell keeps the value it had when editing began.
        const QString cached = g->CellCache();
        SetText(cached);
        if (SpinType() == sptNormal) SetValue(Value());
        if (SpinType() == sptFloat) SetFloatValue(FloatValue());
        // What was typed into the cell on the way goes again.
        if (g->editing.FShowEditProcess && g->GetCurrentGridCell() != cached) g->RestoreCellCache();
        EndEditWithoutStoring(*g, g->editing.FCancelEdit, Key, Shift);
        Key = 0;
        return;
    }
    // The text goes into the cell before it is checked, and is read back after either outcome, as
    // validation may have changed the cell.
    g->SetCurrentGridCell(Text());
    if (!g->ValidateCell(Text())) {
        if (!self) return;
        // Refused: the editor stays open with the cell's text and the caret at its end, and the
        // key is used up.
        SetText(g->GetCurrentGridCell());
        setCursorPosition(static_cast<int>(Text().size()));
        Key = 0;
        update();
        return;
    }
    if (!self) return;
    SetText(g->GetCurrentGridCell());
    // Without goTabs a Tab ends the editing below just as Enter does.
    if (tab && g->Options().Contains(Grids::goTabs)) {
        TabOutOfEditor(*g, Key, Shift);
        Key = 0;
        return;
    }
    g->DoneInplaceEdit(Key, Shift);
    if (g->Navigation().AdvanceOnEnter() && g->Navigation().AdvanceAutoEdit()) g->ShowInplaceEdit();
    Key = 0;
}

void TGridSpin::DoExit(QWidget* NewFocus)
{
    // With no new focus widget the editor is left up; the base class still applies the limits.
    if (NewFocus) FGrid->HideInplaceEdit();
    TAsgSpinEdit::DoExit(NewFocus);
}
