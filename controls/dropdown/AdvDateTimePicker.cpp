// The date/time picker: values, kinds, the calendar pop-up, the field advance after digits, the flat painting,
// the embedded time picker and the attached label.
#include "controls/dropdown/AdvDateTimePicker.h"

#include "controls/foundation/AdvStyleIF.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/foundation/AdvUtil_theme.h"
#include "controls/foundation/AdvXPVS.h"
#include "platform/EventGuard.h"
#include "platform/PaintOverlay.h"
#include "platform/WindowMessages.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QEnterEvent>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLocale>
#include <QPainter>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

// Extends Qt's date/time edit with delayed field advance after typed digits, a check box, calendar
// notifications and frames painted on an overlay above the edit. The base class holds the value,
// the format and the painting; the derived class adds a second base picker as a child for the time
// of day, plus a label that lives on the parent widget. Values travel as day numbers with a
// fraction and are converted to QDateTime at the edge. Values set by code pass under
// FSettingValue, so the change handler runs for other changes. Focus, drop and check states are
// shared flags that painting and layout read back.
const int PickerShiftFocusMsg = platform::RegisterWindowMessage(QStringLiteral("DTPShiftFocus"));

namespace {

// Day zero of a TDateTime. The whole part counts days from here and the fraction is the time of
// day, so 1.5 is noon on 31 December 1899.
const QDate Epoch(1899, 12, 30);
constexpr double MsPerDay = 86400000.0;

// Takes the ASCII digits alone. A null character gives false, so a key without text never starts
// the field advance.
bool isDigitKey(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The frame colour of a disabled picker in the themed look.
constexpr TColor ThemedFrameColour = 0xB99D7F;

// Leaves the canvas brush solid and in the given colour. Callers that need another brush
// afterwards have to set it again, as DrawDropButton does.
void frameRect(TCanvas& c, const TRect& r, TColor colour)
{
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(colour);
    c.FrameRect(r);
}

void fillRect(TCanvas& c, const TRect& r, TColor colour)
{
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(colour);
    c.FillRect(r);
}

// A negative d shrinks the rectangle: {0, 0, 100, 20} with d = -1 becomes {1, 1, 99, 19}. The
// frame code uses it that way to step inwards line by line.
TRect inflated(const TRect& r, int d)
{
    return TRect{r.Left - d, r.Top - d, r.Right + d, r.Bottom + d};
}

// The picker's check box, drawn in the platform's look over the left end of the edit; a press toggles it.
class PickerCheckBox : public QWidget {
public:
    PickerCheckBox(TCustomDateTimePicker* Picker, std::function<void()> Toggle)
        : QWidget(Picker), FPicker(Picker), FToggle(std::move(Toggle))
    {
        // The box takes no focus of its own; the press handler gives it to the picker, so keys
        // such as Space still reach the picker's keyPressEvent.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QStyleOptionButton o;
        o.initFrom(this);
        o.rect = rect();
        o.state |= FPicker->Checked() ? QStyle::State_On : QStyle::State_Off;
        if (!FPicker->isEnabled()) o.state &= ~QStyle::State_Enabled;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &p, this);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // Accepted for every mouse button, so that no press on the box travels on to the picker
        // underneath and counts there as the start of a click.
        e->accept();
        if (e->button() != Qt::LeftButton) return;
        if (!FPicker->hasFocus()) FPicker->setFocus(Qt::MouseFocusReason);
        platform::Guarded([this] { FToggle(); });
    }

private:
    TCustomDateTimePicker* FPicker;
    std::function<void()> FToggle;
};

}  // namespace

// Splits the value with floor, so negative values work too: -0.25 is day -1 plus 0.75, which is
// 18:00 on 29 December 1899. Infinite, NaN and out-of-range values all come back as midnight of
// day zero and not as an invalid QDateTime.
QDateTime DateTimeToQt(TDateTime Value)
{
    if (!std::isfinite(Value) || Value < -693593.0 || Value > 2958466.0) return QDateTime(Epoch, QTime(0, 0));
    const double days = std::floor(Value);
    int ms = static_cast<int>(std::llround((Value - days) * MsPerDay));
    qint64 d = static_cast<qint64>(days);
    // Rounding to milliseconds can reach a full day: a fraction of 0.9999999999 gives 86400000,
    // which QTime does not accept. The excess is carried into the next day at 00:00.
    if (ms >= 86400000) {
        ms -= 86400000;
        ++d;
    }
    return QDateTime(Epoch.addDays(d), QTime::fromMSecsSinceStartOfDay(ms));
}

// The inverse of DateTimeToQt: 06:00 on 1 January 1900 is 2 days after the epoch plus 0.25, so
// 2.25. An invalid input gives 0, which cannot be told apart from midnight of day zero.
TDateTime QtToDateTime(const QDateTime& Value)
{
    if (!Value.isValid()) return 0;
    return static_cast<double>(Epoch.daysTo(Value.date())) + Value.time().msecsSinceStartOfDay() / MsPerDay;
}

// Qt's long time format can hold a time zone field, written as t. It is removed, and trimmed()
// takes off the blank it leaves, so "HH:mm:ss t" becomes "HH:mm:ss".
QString LocaleTimeFormat(QLocale::FormatType Type)
{
    QString f = QLocale().timeFormat(Type);
    f.remove(QLatin1Char('t'));
    return f.trimmed();
}

// Returns the time of day cut down to whole seconds, as a fraction of a day, and 0 for a value
// that is not finite.
TDateTime TimeOfDayInSeconds(TDateTime Value)
{
    if (!std::isfinite(Value)) return 0;
    const double frac = Value - std::floor(Value);
    // The small addend makes up for floating point error: a product of 43199.9999999 still counts
    // as second 43200. It could lift a time just before midnight to 86400, so the next line caps
    // the result at 86399, which is 23:59:59.
    const double secs = std::floor(frac * 86400.0 + 1e-6);
    return std::min(secs, 86399.0) / 86400.0;
}

// ---------------------------------------------------------------------------------------------------------
// TCustomDateTimePicker

TCustomDateTimePicker::TCustomDateTimePicker(QWidget* AOwner) : TControlT<QDateTimeEdit>(AOwner)
{
    // One width serves the hover test in mouseMoveEvent and the painting of the button. Both
    // measure it from the right, but the painting starts from clientWidth() and the hover test
    // from width().
    FButtonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    FIsThemed = IsComCtl6();
    setMouseTracking(true);
    // The pop-up has to be switched on before setCalendarWidget, because Qt takes a calendar
    // widget only while calendarPopup is true.
    setCalendarPopup(true);
    FCalendar = new TMonthCalendar;
    setCalendarWidget(FCalendar);
    // Over the whole picker, letting every click through: the platform picker paints its frames and button
    // over its own client area and in its non-client area, which Qt's edit and its line edit would cover.
    FFrameLayer = new platform::TPaintOverlay(this, QStringLiteral("pickerFrameLayer"),
                                              [this](TCanvas& c) { PaintFrames(c); });
    setDateTimeRange(QDateTime(QDate(100, 1, 1), QTime(0, 0)), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    applyFormat();
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        // Changes made by code set this flag around their Qt calls and end here, so they raise no
        // OnChange and do not touch the check box. For other changes the box is set first, so an
        // OnChange handler already finds the picker checked.
        if (FSettingValue) return;
        platform::Guarded([this] {
            // A date the user sets is a date again.
            if (FShowCheckbox && !FChecked) SetChecked(true);
            DoChange();
        });
    });
}

TCustomDateTimePicker::~TCustomDateTimePicker() = default;

void TCustomDateTimePicker::SetBaseDateTime(TDateTime Value)
{
    // The flag is a plain bool and not a counter. A nested call that clears it would also end the
    // quiet period of the outer one, so only the Qt call belongs between the two assignments.
    FSettingValue = true;
    setDateTime(DateTimeToQt(Value));
    FSettingValue = false;
    // A date handed to the picker is a date: its check box is set (SetChecked(false) clears it again).
    if (FShowCheckbox) SetChecked(true);
}

void TCustomDateTimePicker::SetTimeKind(bool Value)
{
    if (FTimeKind == Value) return;
    FTimeKind = Value;
    applyFormat();
}

void TCustomDateTimePicker::SetFormat(const QString& Value)
{
    FFormat = Value;
    applyFormat();
}

void TCustomDateTimePicker::SetDateMode(TDTDateMode Value)
{
    FDateMode = Value;
    applyFormat();
}

// Puts the display format and the pop-up setting in step with the kind, the date mode and a custom
// format. A non-empty FFormat wins over the locale's formats, for times as well as dates.
void TCustomDateTimePicker::applyFormat()
{
    // Changing the display format can make Qt adjust the value or its range. The value is saved
    // before and written back at the end, all under FSettingValue, so that a change of format is
    // not reported as a change of date.
    const QDateTime keep = dateTime();
    FSettingValue = true;
    if (!FFormat.isEmpty())
        setDisplayFormat(FFormat);
    else
        setDisplayFormat(FTimeKind ? LocaleTimeFormat(QLocale::LongFormat) : currentLocaleSettings().shortDateFormat);
    // The calendar is offered only for a date picker in combo box mode. DropDownCalendar, F4 and
    // the event filter all test calendarPopup(), so this one line switches them off too.
    setCalendarPopup(!FTimeKind && FDateMode == dmComboBox);
    setDateTime(keep);
    FSettingValue = false;
    update();
}

void TCustomDateTimePicker::SetMinDate(TDateTime Value)
{
    FMinDate = Value;
    applyLimits();
}

void TCustomDateTimePicker::SetMaxDate(TDateTime Value)
{
    FMaxDate = Value;
    applyLimits();
}

// A limit of exactly 0 means no limit, and the bounds fall back to the constructor's range, the
// years 100 to 9999. Qt moves a value that lies outside the new bounds into them; the flag keeps
// that move from reaching OnChange. Only the date part of a limit counts.
void TCustomDateTimePicker::applyLimits()
{
    FSettingValue = true;
    setMinimumDate(FMinDate != 0 ? DateTimeToQt(FMinDate).date() : QDate(100, 1, 1));
    setMaximumDate(FMaxDate != 0 ? DateTimeToQt(FMaxDate).date() : QDate(9999, 12, 31));
    FSettingValue = false;
}

void TCustomDateTimePicker::SetShowCheckbox(bool Value)
{
    if (FShowCheckbox == Value) return;
    FShowCheckbox = Value;
    applyCheckBox();
    // Tells a derived class that the checked state it sees may differ now; the picker with a time
    // part enables or disables that part there.
    CheckedChanged();
    update();
}

// Changes the state without raising OnChange, because SetBaseDateTime and the change handler call
// it as a side step. ToggleChecked, which serves the mouse and the Space key, adds the DoChange
// call.
void TCustomDateTimePicker::SetChecked(bool Value)
{
    if (FChecked == Value) return;
    FChecked = Value;
    applyCheckBox();
    CheckedChanged();
    update();
}

void TCustomDateTimePicker::ToggleChecked()
{
    if (!FShowCheckbox || !isEnabled()) return;
    SetChecked(!FChecked);
    DoChange();
}

// Placed two pixels into the line edit and centred in its height. With the line edit at (2, 2), 20
// high, and a 13 by 13 indicator, the box starts at x = 4 and y = 2 + (20 - 13) / 2 = 5. Without a
// check box the result is an empty rectangle.
QRect TCustomDateTimePicker::CheckBoxRect() const
{
    if (!FShowCheckbox) return {};
    const int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    const QRect f = lineEdit()->geometry();
    return {f.left() + 2, f.top() + (f.height() - h) / 2, w, h};
}

// Brings the box, the text margin and the text colour in line with FShowCheckbox and FChecked. It
// can be called repeatedly, as each resize does: the box is built only when there is none and
// otherwise just moved.
void TCustomDateTimePicker::applyCheckBox()
{
    QLineEdit* edit = lineEdit();
    if (!FShowCheckbox) {
        delete FCheckBox.data();
        edit->setTextMargins(0, 0, 0, 0);
        // An empty palette drops the grey text colour set below, so the line edit takes its
        // colours from the picker again.
        edit->setPalette(QPalette());
        return;
    }
    if (!FCheckBox) {
        FCheckBox = new PickerCheckBox(this, [this] { ToggleChecked(); });
        FCheckBox->show();
    }
    const QRect box = CheckBoxRect();
    FCheckBox->setGeometry(box);
    FCheckBox->raise();
    FCheckBox->update();
    // The margin is counted from the line edit's left side, the box from the picker's. With the
    // line edit at x = 2 and a box from 4 to 16, it is 16 + 4 - 2 = 18, so the text area begins at
    // x = 20, clear of the box.
    edit->setTextMargins(box.right() + 4 - edit->x(), 0, 0, 0);
    // Unchecked: the fields read in the system's grey text colour (the font's colour is the picker's own).
    QPalette pal;
    if (!FChecked) pal.setColor(QPalette::Text, platform::ToQColor(clGrayText));
    edit->setPalette(pal);
}

bool TCustomDateTimePicker::DroppedDown() const
{
    return FDropped;
}

// Opens the calendar by handing Qt a made-up left press on the drop-down arrow. Does nothing while
// the picker is hidden or has no pop-up.
void TCustomDateTimePicker::DropDownCalendar()
{
    if (!calendarPopup() || !isVisible()) return;
    // The edit opens its calendar for a press on its drop-down button, the area at its right end.
    QStyleOptionComboBox opt;
    opt.initFrom(this);
    opt.editable = true;
    opt.subControls = QStyle::SC_All;
    const QRect r = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, this);
    // Some styles may report no arrow rectangle; a point four pixels from the right edge at
    // mid-height then stands in for it.
    const QPoint at = r.isValid() && !r.isEmpty() ? r.center() : QPoint(width() - 4, height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // Calls Qt's handler directly and not the picker's own mousePressEvent. FClickPressed
    // therefore stays as it was, and opening by key or code does not begin a click.
    QDateTimeEdit::mousePressEvent(&press);
    if (QCalendarWidget* cal = calendarWidget()) {
        cal->window()->removeEventFilter(this);
        cal->window()->installEventFilter(this);
        // The press may have shown the window before the filter was in place, so its Show event
        // can have gone unseen. The opening is then reported here, and FDropped keeps it from
        // being reported twice.
        if (cal->window()->isVisible() && !FDropped) CalendarDropped();
    }
}

void TCustomDateTimePicker::SetBorderStyle(TDTBorderStyle Value)
{
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    update();
}

void TCustomDateTimePicker::SetBorderColor(TColor Value)
{
    if (FBorderColor == Value) return;
    FBorderColor = Value;
    update();
}

void TCustomDateTimePicker::SetFocusBorderColor(TColor Value)
{
    FFocusBorderColor = Value;
    update();
}

void TCustomDateTimePicker::SetMetroStyle(bool Value)
{
    if (FMetroStyle == Value) return;
    FMetroStyle = Value;
    update();
}

void TCustomDateTimePicker::SetButtonColor(TColor Value)
{
    FButtonColor = Value;
    update();
}

void TCustomDateTimePicker::SetColor(TColor Value)
{
    // Stored before setPalette, because the palette change raises an event in which the derived
    // picker passes its colour on to the time part.
    FColor = Value;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, platform::ToQColor(Value));
    setPalette(pal);
}

void TCustomDateTimePicker::SetFont(const TFont& Value)
{
    setFont(Value.ToQFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Text, platform::ToQColor(Value.Color()));
    setPalette(pal);
}

// Makes the field current and selects its text, so that the next digit replaces it. An index
// outside the fields is ignored, and so is every index when the format has no fields.
void TCustomDateTimePicker::SelectField(int Index)
{
    if (Index < 0 || Index >= sectionCount()) return;
    setCurrentSectionIndex(Index);
    setSelectedSection(currentSection());
}

void TCustomDateTimePicker::NextField()
{
    // Stops at the last field: with three fields and index 2, min(3, 2) stays at 2 and that field
    // is selected again.
    SelectField(std::min(currentSectionIndex() + 1, sectionCount() - 1));
}

// The key goes to the handler by reference. A handler that sets it to 0 swallows the key, because
// keyPressEvent stops there; KeyPress works the same way with a null character.
void TCustomDateTimePicker::KeyDown(int& Key, TShiftState Shift)
{
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TCustomDateTimePicker::KeyPress(QChar& Key)
{
    if (OnKeyPress) OnKeyPress(this, Key);
}

// Compares the date before and after a digit to tell which field was typed. With "dd.MM.yyyy" a
// new day or month gives fsNextField and a new year gives fsLastField, as the format ends in y.
// Without a format the year is taken to stand last. Typing the value a field already had changes
// nothing and gives fsStay.
TFieldShift DateFieldShift(const QDate& Before, const QDate& Now, const QString& Format)
{
    const bool day = Now.day() != Before.day();
    const bool month = Now.month() != Before.month();
    const bool year = Now.year() != Before.year();
    if (!Format.isEmpty()) {
        const QChar C = Format.back().toLower();
        if ((day && C == u'd') || (month && C == u'm') || (year && C == u'y')) return fsLastField;
        return day || month || year ? fsNextField : fsStay;
    }
    if (day || month) return fsNextField;
    return year ? fsLastField : fsStay;
}

// Takes the state before a digit is handled; ShiftFocus compares the new value against it. It has
// to run before Qt sees the key, or both would be equal. The time parts are stored for the time
// kind only, since no other kind reads them.
void TCustomDateTimePicker::RememberFields()
{
    const QDate d = date();
    Fy = static_cast<std::uint16_t>(d.year());
    Fmo = static_cast<std::uint16_t>(d.month());
    Fd = static_cast<std::uint16_t>(d.day());
    FKeySection = currentSectionIndex();
    if (!FTimeKind) return;
    const QTime t = time();
    Fh = static_cast<std::uint16_t>(t.hour());
    Fm = static_cast<std::uint16_t>(t.minute());
    Fs = static_cast<std::uint16_t>(t.second());
    Fms = static_cast<std::uint16_t>(t.msec());
}

// Runs from the posted event after a digit. It goes back to the field the digit was typed into and
// steps on only if the hour, minute or second changed, so typing the value already there leaves
// the selection where it is.
void TCustomDateTimePicker::ShiftFocus()
{
    // The field the digit was typed into decides (Qt's edit may already have moved on by itself).
    SelectField(FKeySection);
    if (!FTimeKind) return;
    const QTime t = time();
    if (t.hour() != Fh || t.minute() != Fm || t.second() != Fs) NextField();
}

void RAriRezeZidiDorazu::ShiftFocus()
{
    // Only the pure time kind uses the base rule. In the combined kind the embedded picker is a
    // base picker of its own and advances its time fields itself.
    if (Kind() == dkTime) return TCustomDateTimePicker::ShiftFocus();
    SelectField(FKeySection);
    // A year counts as typed once it has four digits (the fields before hold a year still being typed).
    QDate now = date();
    // Puts the whole remembered date back for the comparison, so an unfinished year counts as no
    // change. From 2023, a year of 202 gives fsStay and 2024 gives a change of year. The picker's
    // own value is not touched.
    if (now.year() != Fy && now.year() < 1000) now = QDate(Fy, Fmo, Fd);
    switch (DateFieldShift(QDate(Fy, Fmo, Fd), now, Format())) {
    case fsNextField: NextField(); break;
    case fsLastField: LastDateFieldTyped(); break;
    case fsStay: break;
    }
}

void TCustomDateTimePicker::DoChange()
{
    if (OnChange) OnChange(this);
}

void TCustomDateTimePicker::CalendarDropped()
{
    // Set before OnDropDown runs, so a handler that asks DroppedDown() gets true. CalendarClosed
    // clears it before OnCloseUp in the same way.
    FDropped = true;
    if (FCalendar) FCalendar->SetTodayFormat(currentLocaleSettings().shortDateFormat);
    if (OnDropDown) OnDropDown(this);
}

void TCustomDateTimePicker::CalendarClosed()
{
    FDropped = false;
    if (OnCloseUp) OnCloseUp(this);
}

void TCustomDateTimePicker::DoEnter()
{
    FHasFocus = true;
    update();
}

void TCustomDateTimePicker::DoExit(QWidget*)
{
    FHasFocus = false;
    update();
}

bool TCustomDateTimePicker::event(QEvent* e)
{
    // The test for a non-zero number matters because 0 is QEvent::None. The event still goes on to
    // the base class afterwards.
    if (PickerShiftFocusMsg && e->type() == QEvent::Type(PickerShiftFocusMsg))
        platform::Guarded([this] { ShiftFocus(); });
    // Tab and Shift+Tab reach the key steps when the picker claims them (else they move the focus).
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && WantsKey(k->key(), k->modifiers())) {
            keyPressEvent(k);
            return true;
        }
    }
    return TControlT<QDateTimeEdit>::event(e);
}

// Watches the calendar's window for Show and Hide and turns them into one CalendarDropped and one
// CalendarClosed each, with FDropped as the guard against repeats. The event itself is not
// consumed; the base class gets it as well.
bool TCustomDateTimePicker::eventFilter(QObject* o, QEvent* e)
{
    QCalendarWidget* cal = calendarPopup() ? calendarWidget() : nullptr;
    if (cal && o == cal->window()) {
        if (e->type() == QEvent::Show && !FDropped) platform::Guarded([this] { CalendarDropped(); });
        if (e->type() == QEvent::Hide && FDropped) platform::Guarded([this] { CalendarClosed(); });
    }
    return TControlT<QDateTimeEdit>::eventFilter(o, e);
}

// Offers the key to KeyDown, then its character to KeyPress, and only then to the picker's own
// keys and Qt. A handler can stop the key at either step, so Space and F4 can be taken over from
// outside.
void TCustomDateTimePicker::keyPressEvent(QKeyEvent* e)
{
    // A key handler may delete the picker. The guarded pointer turns null then, and each step
    // after a handler tests it before touching a member.
    QPointer<TCustomDateTimePicker> self(this);
    bool passOn = false;
    platform::Guarded([&] {
        int key = e->key();
        KeyDown(key, e->modifiers());
        if (!self || key == 0) return;
        QChar ch = KeyEventChar(key, e->text());
        if (!ch.isNull()) {
            KeyPress(ch);
            if (!self || ch.isNull()) return;
        }
        if (FAutoTab && isDigitKey(ch)) {
            // The order matters: remember the fields, let Qt take the digit, then post the event.
            // Posting instead of calling ShiftFocus leaves the comparison until control is back in
            // the event loop. passOn stays false, so the digit is not handled a second time below.
            RememberFields();
            QDateTimeEdit::keyPressEvent(e);
            // Handled once the platform has taken the digit.
            QCoreApplication::postEvent(this, new QEvent(QEvent::Type(PickerShiftFocusMsg)));
            return;
        }
        passOn = true;
    });
    if (self && passOn) {
        // Space sets or clears the date of a picker with a check box.
        if (e->key() == Qt::Key_Space && FShowCheckbox && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            platform::Guarded([this] { ToggleChecked(); });
            e->accept();
            return;
        }
        // F4 opens the calendar, as the platform's picker does.
        if (e->key() == Qt::Key_F4 && calendarPopup()) {
            DropDownCalendar();
            return;
        }
        QDateTimeEdit::keyPressEvent(e);
    }
    // Also reached when a handler swallowed the key, so that the key does not go on to the parent
    // widget.
    e->accept();
}

void TCustomDateTimePicker::focusInEvent(QFocusEvent* e)
{
    QDateTimeEdit::focusInEvent(e);
    // The field the input is in shows selected, so that typed digits replace it (not after a click, which puts
    // the caret where it was).
    if (e->reason() != Qt::MouseFocusReason) SelectField(currentSectionIndex());
    platform::Guarded([this] { DoEnter(); });
}

void TCustomDateTimePicker::focusOutEvent(QFocusEvent* e)
{
    QDateTimeEdit::focusOutEvent(e);
    // The calendar pop-up takes the focus while it is open: that is no exit.
    if (FDropped || e->reason() == Qt::PopupFocusReason) return;
    QWidget* to = QApplication::focusWidget();
    platform::Guarded([&] { DoExit(to); });
}

void TCustomDateTimePicker::enterEvent(QEnterEvent* e)
{
    // A disabled picker does not turn hot under the mouse, so no hot edge is painted for it.
    FMouseInControl = isEnabled();
    QDateTimeEdit::enterEvent(e);
    update();
}

void TCustomDateTimePicker::leaveEvent(QEvent* e)
{
    FMouseInControl = false;
    FButtonHover = false;
    QDateTimeEdit::leaveEvent(e);
    update();
}

void TCustomDateTimePicker::mouseMoveEvent(QMouseEvent* e)
{
    const int x = static_cast<int>(e->position().x());
    // With a width of 120 and a button width of 19, x from 102 to 119 counts as over the button.
    // The repaint below is asked for only when this changes, not for each mouse move.
    const bool hover = x > width() - FButtonWidth && x < width();
    if (hover != FButtonHover) {
        FButtonHover = hover;
        update();
    }
    QDateTimeEdit::mouseMoveEvent(e);
}

void TCustomDateTimePicker::mousePressEvent(QMouseEvent* e)
{
    // Qt goes first because this press may open the calendar; the lines below then find the window
    // visible and report the opening if the filter has not done so.
    QDateTimeEdit::mousePressEvent(e);
    if (QCalendarWidget* cal = calendarPopup() ? calendarWidget() : nullptr) {
        cal->window()->removeEventFilter(this);
        cal->window()->installEventFilter(this);
        if (cal->window()->isVisible() && !FDropped) platform::Guarded([this] { CalendarDropped(); });
    }
    if (e->button() == Qt::LeftButton) FClickPressed = true;
    e->accept();
}

void TCustomDateTimePicker::mouseReleaseEvent(QMouseEvent* e)
{
    QDateTimeEdit::mouseReleaseEvent(e);
    // A click is the left button let go inside after it went down there. The control around an embedded
    // picker hears of the embedded one's click through DoClick only.
    if (e->button() != Qt::LeftButton) return;
    // Worked out before the flag is cleared. OnClick comes last, so the picker's members are not
    // used after the handler has run.
    const bool clicked = FClickPressed && rect().contains(e->position().toPoint());
    FClickPressed = false;
    if (clicked && OnClick) platform::Guarded([this] { OnClick(this); });
}

void TCustomDateTimePicker::resizeEvent(QResizeEvent* e)
{
    // Qt has to lay out the line edit first, as the box takes its place from the line edit's
    // geometry.
    QDateTimeEdit::resizeEvent(e);
    if (FShowCheckbox) applyCheckBox();
}

void TCustomDateTimePicker::paintEvent(QPaintEvent* e)
{
    // The flat and classic looks are painted by the frame layer above the edit's parts (it is painted with
    // every area of the picker that is).
    QDateTimeEdit::paintEvent(e);
}

void TCustomDateTimePicker::SetCtl3D(bool Value)
{
    if (FCtl3D == Value) return;
    FCtl3D = Value;
    // Without the 3-D edge the picker paints its own one-pixel frame.
    if (!IsEmbeddedPicker()) setFrame(Value);
    update();
}

void TCustomDateTimePicker::SetFocusBorder(bool Value)
{
    FFocusBorder = Value;
    update();
}

// Needs both the themed controls, asked once in the constructor, and an active theme, asked at
// each call. The look can therefore change while the picker exists.
bool TCustomDateTimePicker::ThemesActive() const
{
    return FIsThemed && AdvXPVS().ThemeActive();
}

bool TCustomDateTimePicker::IsHotOrFocused() const
{
    return FMouseInControl || FHasFocus;
}

bool TCustomDateTimePicker::UseFocusBorder() const
{
    return FFocusBorder && IsHotOrFocused();
}

// Gives the colour in TColor order, with red in the lowest byte: QColor(255, 128, 0) becomes
// 0x0080FF. Frames drawn in it blend into the parent. Without a parent the button face colour is
// used.
TColor TCustomDateTimePicker::ParentColour() const
{
    const QWidget* p = parentWidget();
    if (!p) return clBtnFace;
    const QColor c = p->palette().color(p->backgroundRole());
    return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// A picker without a border still draws its frame lines, but in the parent's colour, so they
// cannot be seen.
TColor TCustomDateTimePicker::ClassicFrameColour() const
{
    if (FBorderStyle == dtbsNone) return ParentColour();
    return FIsThemed ? ThemedFrameColour : FBorderColor;
}

// The painting runs on the layer in the control's (the window's) coordinates. The client area lies inside the
// non-client border (two pixels with the 3-D edge, one without); positions measured from the client width are
// taken in window coordinates, as the platform picker paints them on its window's device context.
void TCustomDateTimePicker::PaintFrames(TCanvas& Canvas)
{
    // The embedded time picker paints no frames of its own; the picker around it does the framing.
    if (IsEmbeddedPicker()) return;
    if (!FCtl3D || IsMetroActive()) {
        // The embedded time picker is a child window: it is not painted over.
        for (QObject* o : children()) {
            const auto* part = qobject_cast<const TCustomDateTimePicker*>(o);
            if (!part || !part->isVisible()) continue;
            const QRect g = part->geometry();
            // A TRect ends one past its last pixel, while QRect::right() is the last pixel itself,
            // so one is added. A child at x = 50 with width 90 has right() = 139 and is cut out up
            // to 140.
            Canvas.ExcludeClipRect(TRect{g.left(), g.top(), g.right() + 1, g.bottom() + 1});
        }
        // The order from here on builds on clipping: cover Qt's button, draw the new one, cut its
        // area out, then draw the frames round it. Drawing the frames first would let the button
        // cover them.
        if (IsMetroActive() && !FTimeKind) {
            const int cw = clientWidth();
            // Qt's own drop-down button gives way to the painted one.
            fillRect(Canvas, TRect{cw - FButtonWidth - 4, 1, width() - 1, height() - 1}, FColor);
            if (IsComCtl6()) {
                if (ThemesActive())
                    fillRect(Canvas, TRect{cw - FButtonWidth - ThemedButtonClearing(), 1, cw, height()}, FColor);
                else
                    fillRect(Canvas, TRect{cw - FButtonWidth - 2, 4, cw - 2, height() - 4}, FColor);
            }
            DrawDropButton(Canvas);
        }
        PaintClientFrame(Canvas);
        PaintFlatBorder(Canvas);
        // Lifts the cut-outs for the button and the time part, so the pass that follows can draw
        // over the whole window area.
        Canvas.ResetClip();
    }
    PaintNonClient(Canvas);
}

// Takes both side borders off the width: 120 gives 116 with the 3-D edge and 118 without.
int TCustomDateTimePicker::clientWidth() const
{
    return width() - (FCtl3D ? 4 : 2);
}

void TCustomDateTimePicker::PaintClientFrame(TCanvas& Canvas)
{
    if (FCtl3D) return;
    const TRect r{0, 0, width(), height()};
    const TColor c = ClassicFrameColour();
    frameRect(Canvas, r, c);
    // Without an active theme the frame is two pixels thick, so a second line is drawn just inside
    // the first.
    if (!ThemesActive()) frameRect(Canvas, inflated(r, -1), c);
}

void TCustomDateTimePicker::PaintClassicFrame(TCanvas& Canvas, bool InnerLine)
{
    const int w = width();
    const int h = height();
    frameRect(Canvas, TRect{0, 0, w, h}, ClassicFrameColour());
    if (!InnerLine) return;
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Pen().SetWidth(1);
    Canvas.Pen().SetColor(ParentColour());
    Canvas.MoveTo(1, h - 2);
    Canvas.LineTo(1, 1);
    Canvas.LineTo(w - 1, 1);
}

void TCustomDateTimePicker::PaintNonClient(TCanvas& Canvas)
{
    // The inner top-left line in both border styles.
    if (!FCtl3D) PaintClassicFrame(Canvas, true);
    // Asks for the flat border when a disabled picker shows the themed frame, when the focus has a
    // colour of its own, or when a border colour is set. PaintFlatBorder still returns at once
    // outside the metro look.
    if ((!isEnabled() && ThemesActive() && !FDisabledBorder) || (FHasFocus && FFocusBorderColor != clNone) ||
        FBorderColor != clNone)
        PaintFlatBorder(Canvas);
}

void TCustomDateTimePicker::DrawDropButton(TCanvas& Canvas)
{
    const int cw = clientWidth();
    const int h = height();
    // From the client area's last button width to the window's right edge.
    const TRect r = inflated(TRect{cw - FButtonWidth + 2, 0, width(), h}, -1);
    const bool down = QApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton);
    if (FButtonColor != clNone) {
        // The colours as given: a hot or down colour of none leaves the button unfilled.
        const TColor face = FButtonHover ? (down ? FButtonColorDown : FButtonColorHot) : FButtonColor;
        // The fill starts two pixels in, which leaves room for the separating line drawn at r.Left
        // below.
        if (face != clNone) fillRect(Canvas, TRect{r.Left + 2, r.Top, r.Right, r.Bottom}, face);
        Canvas.Pen().SetStyle(psSolid);
        Canvas.Pen().SetWidth(1);
        if (FButtonBorderColor != clNone) {
            Canvas.Pen().SetColor(FButtonBorderColor);
            Canvas.MoveTo(r.Left, r.Top);
            Canvas.LineTo(r.Left, r.Bottom);
        }
        const TColor arrow = down ? FButtonTextColorDown : FButtonTextColor;
        Canvas.Pen().SetColor(arrow);
        Canvas.Brush().SetStyle(bsSolid);
        Canvas.Brush().SetColor(arrow);
        // A triangle pointing down, six pixels across and three high, at fixed offsets from the
        // button's top left corner. It does not move with the picker's height.
        Canvas.Polygon({TPoint{r.Left + 5, r.Top + 7}, TPoint{r.Left + 11, r.Top + 7}, TPoint{r.Left + 8, r.Top + 10}});
    } else if (ThemesActive()) {
        // State 2 remains only when the mouse is over the button, no mouse button is held and the
        // calendar is closed. A disabled picker takes 4, a held button with an open calendar takes
        // 3, and the other cases take 1.
        int state = 2;
        if (!isEnabled())
            state = 4;
        else if (down && FDropped)
            state = 3;
        else if (down || !FButtonHover || FDropped)
            state = 1;
        drawThemePart(Canvas, this, QStringLiteral("combobox"), 1, state, r);
    } else {
        TRect b = r;
        DrawFrameControl(Canvas, b, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (isEnabled() ? DFCS_FLAT : DFCS_INACTIVE));
    }
    // The frames that follow leave the button as drawn (Qt's frame lies under the rest of the column, so
    // they are drawn round it whole).
    Canvas.ExcludeClipRect(r);
}

void TCustomDateTimePicker::PaintFlatBorder(TCanvas& Canvas)
{
    if (!IsMetroActive()) return;
    // An enabled picker with neither a border nor a focus colour gets no flat border. A disabled
    // one goes on, since DrawFlatBorder has its own cases for it.
    if (isEnabled() && FBorderColor == clNone && FFocusBorderColor == clNone) return;
    DrawFlatBorder(Canvas);
    if (!(IsWinXP() && ThemesActive())) DrawFlatButtonEdge(Canvas);
}

// The first case that fits wins: the themed frame of a disabled picker, then no colours at all,
// then the focus colour while focused, then the border colour. Moving the focus test below the
// border colour would hide the focus colour.
void TCustomDateTimePicker::DrawFlatBorder(TCanvas& Canvas)
{
    const TRect r{0, 0, width(), height()};
    if (!isEnabled() && FIsThemed && !FDisabledBorder) {
        frameRect(Canvas, r, ThemedFrameColour);
        return;
    }
    if (FBorderColor == clNone && FFocusBorderColor == clNone) {
        if (UseFocusBorder()) {
            TRect e = r;
            DrawEdge(Canvas, e, BDR_SUNKENOUTER, BF_RECT);
            frameRect(Canvas, inflated(r, -1), clBtnFace);
        } else {
            const TColor a = ParentColour();
            frameRect(Canvas, r, a);
            TRect in = inflated(r, -1);
            // The inner frame stops short of the drop-down button, so its right side does not run
            // through it.
            in.Right -= FButtonWidth;
            frameRect(Canvas, in, a);
        }
        frameRect(Canvas, inflated(r, -2), FColor);
        return;
    }
    if (FFocusBorderColor != clNone && FHasFocus) {
        frameRect(Canvas, r, FFocusBorderColor);
        return;
    }
    // A focus colour without a border colour means a frame only while focused, so nothing is drawn
    // here.
    if (FFocusBorderColor != clNone && FBorderColor == clNone) return;
    frameRect(Canvas, r, FBorderColor);
}

void TCustomDateTimePicker::DrawFlatButtonEdge(TCanvas& Canvas)
{
    const int cw = clientWidth();
    const int h = height();
    // Cuts out the inside of the button so that only its edge is painted. With a client width of
    // 118, a button width of 19 and a height of 21, the hole is {103, 4, 114, 17} and the edge
    // rectangle below is {99, 2, 118, 19}.
    Canvas.ExcludeClipRect(TRect{cw - FButtonWidth + 4, 4, cw - 4, h - 4});
    TRect r = inflated(TRect{cw - FButtonWidth - 2, 0, width(), h}, -2);
    if (IsHotOrFocused()) {
        TRect e = r;
        DrawEdge(Canvas, e, EDGE_RAISED, BF_RECT | (FDropped ? BF_FLAT : 0));
    } else {
        r.Top += 1;
        r.Bottom -= 1;
        r.Right -= 1;
        fillRect(Canvas, r, clBtnFace);
    }
    Canvas.ExcludeClipRect(r);
}

// ---------------------------------------------------------------------------------------------------------
// RAriRezeZidiDorazu

RAriRezeZidiDorazu::RAriRezeZidiDorazu(QWidget* AOwner) : TCustomDateTimePicker(AOwner)
{
    SetBorderStyle(dtbsSingle);
    SetCtl3D(true);
    SetMetroStyle(false);
    SetKind(dkDateTime);
}

RAriRezeZidiDorazu::~RAriRezeZidiDorazu()
{
    // The label lives on the parent: it goes with the control (its events no longer reach this one).
    if (QLabel* l = FLabel) {
        l->removeEventFilter(this);
        delete l;
    }
}

void RAriRezeZidiDorazu::SetKind(TAdvDateTimeKind Value)
{
    // The second half of the test lets a repeated dkDateTime through while there is no time part
    // yet. The constructor relies on it, as the kind may already have that value when it is first
    // set.
    if (FKind == Value && (Value != dkDateTime || FTimePicker)) return;
    FKind = Value;
    SetTimeKind(Value == dkTime);
    if (Value == dkDateTime) CreateTimePicker();
    // Does the clearing up as well: for the other kinds it deletes a time part left over from
    // dkDateTime.
    UpdateTimePicker();
}

// Builds the time part as a child of the picker and links its events to the outer one. Does
// nothing if there is one already or the kind is not dkDateTime, so callers need not test first.
void RAriRezeZidiDorazu::CreateTimePicker()
{
    if (FTimePicker || FKind != dkDateTime) return;
    auto* tp = new TCustomDateTimePicker(this);
    tp->resize(90, 17);
    // Inside the control's own frame.
    tp->setFrame(false);
    tp->hide();
    tp->setEnabled(isEnabled());
    tp->SetTimeKind(true);
    tp->OnChange = [this](TObject*) {
        // A change of the time counts as a change of the whole picker: OnChange comes first, then
        // OnTimeChange.
        DoChange();
        if (OnTimeChange) OnTimeChange(this);
    };
    tp->OnClick = [this](TObject*) { DoClick(); };
    tp->OnKeyPress = [this](TObject*, QChar& Key) { TimePickerKeyPress(Key); };
    // The key is passed by reference, so the outer picker's OnKeyDown can set it to 0 and stop it
    // in the time part.
    tp->OnKeyDown = [this](TObject*, int& Key, TShiftState Shift) { KeyDown(Key, Shift); };
    // Gives the new part the current value without raising OnChange. FTimePicker is assigned only
    // after this, so until then the other methods act as if there were no time part.
    tp->SetBaseDateTime(BaseDateTime());
    FTimePicker = tp;
}

void RAriRezeZidiDorazu::DoClick()
{
    if (OnClick) OnClick(this);
}

// Passes the colour, enabled state, format and font to the time part, then places it. Anything
// that changes one of these, or the size, has to end up here.
void RAriRezeZidiDorazu::UpdateTimePicker()
{
    if (!FTimePicker) return;
    if (FKind != dkDateTime) {
        delete FTimePicker.data();
        return;
    }
    TCustomDateTimePicker* tp = FTimePicker;
    tp->SetColor(Color());
    tp->setEnabled(isEnabled() && (!ShowCheckbox() || Checked()));
    tp->SetFormat(FTimeFormat);
    tp->setFont(font());
    const int W = width();
    const int H = height();
    // The width follows the text being shown, so the format and font must be set first. Text 50
    // pixels wide gives 81; in a themed picker 200 wide and 22 high, the part goes to x = 200 - 81
    // - 34 = 85, or 98 in the metro look, with y = 1 and a height of 20.
    const int A = QFontMetrics(font()).horizontalAdvance(tp->text()) + 31;
    // Left of the calendar button, in the row of the look the control is painted in (it has no bevels).
    if (!VistaApiPresent()) tp->setGeometry(W - A - 21, -2, A, H);
    else if (ThemesActive()) tp->setGeometry(W - A - (MetroStyle() ? 21 : 34), 1, A, H - 2);
    else if (IsThemed()) tp->setGeometry(W - A - 21, 2, A, H - 4);
    else tp->setGeometry(W - A - 23, -2, A, H);
    tp->setVisible(true);
}

QString RAriRezeZidiDorazu::Version() const
{
    const unsigned v = static_cast<unsigned>(GetVersionNr());
    return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

TDateTime RAriRezeZidiDorazu::DateTime() const
{
    // Reading takes the embedded picker's time into the control's own (no change event: nobody typed it).
    if (FTimePicker) {
        const TDateTime t = FTimePicker->BaseDateTime();
        // The day comes from the picker and the time from the embedded part: 45000.25 and 12.5
        // give 45000.5. A time that is not finite counts as midnight.
        const TDateTime v = std::floor(BaseDateTime()) + (std::isfinite(t) ? t - std::floor(t) : 0.0);
        auto* self = const_cast<RAriRezeZidiDorazu*>(this);
        // Signals are blocked because this is a read that may write. SetBaseDateTime would not do
        // here: it also sets the check box, so merely reading the value could check an unchecked
        // picker.
        const QSignalBlocker quiet(self);
        if (v != BaseDateTime()) self->setDateTime(DateTimeToQt(v));
    }
    return BaseDateTime();
}

void RAriRezeZidiDorazu::SetDateTime(TDateTime Value)
{
    // Drops the fraction of a second, then gives the same value to both pickers so that their
    // times agree.
    const TDateTime v = std::floor(Value) + TimeOfDayInSeconds(Value);
    SetBaseDateTime(v);
    if (FKind == dkDateTime) CreateTimePicker();
    if (FTimePicker) FTimePicker->SetBaseDateTime(v);
}

TDateTime RAriRezeZidiDorazu::Date() const
{
    return std::floor(BaseDateTime());
}

void RAriRezeZidiDorazu::SetDate(TDateTime Value)
{
    // Keeps the time of day and replaces only the day. DateTime() is read for it because that
    // first brings in the time shown in the embedded part.
    SetDateTime(std::floor(Value) + TimeOfDayInSeconds(DateTime()));
}

TDateTime RAriRezeZidiDorazu::Time() const
{
    // Reads the embedded part directly, since the picker's own time may lag behind until
    // DateTime() is called.
    const QTime t = FKind == dkDateTime && FTimePicker ? FTimePicker->time() : time();
    return t.msecsSinceStartOfDay() / 86400000.0;
}

void RAriRezeZidiDorazu::SetTime(TDateTime Value)
{
    // Only the fraction of the argument counts: 3.25 on day 45000 gives 45000.25. The layout is
    // renewed at the end, because the width of the time part depends on its text.
    SetBaseDateTime(std::floor(BaseDateTime()) + (Value - std::floor(Value)));
    if (FTimePicker) FTimePicker->SetBaseDateTime(BaseDateTime());
    UpdateTimePicker();
}

void RAriRezeZidiDorazu::SetTimeFormat(const QString& Value)
{
    // Kept even when no time part exists, because UpdateTimePicker hands it to one that is created
    // later.
    FTimeFormat = Value;
    if (FTimePicker) FTimePicker->SetFormat(Value);
    if (FKind == dkTime) SetFormat(Value);
    UpdateTimePicker();
}

void RAriRezeZidiDorazu::SetAutoTab(bool Value)
{
    TCustomDateTimePicker::SetAutoTab(Value);
    // Both pickers handle their own digits, so both need the setting.
    if (FTimePicker) FTimePicker->SetAutoTab(Value);
}

void RAriRezeZidiDorazu::SetBorderStyle(TDTBorderStyle Value)
{
    TCustomDateTimePicker::SetBorderStyle(Value);
    UpdateTimePicker();
}

void RAriRezeZidiDorazu::LastDateFieldTyped()
{
    // Moves on from the date to the time. Because the reason is not the mouse, focusInEvent
    // selects the current time field, ready for the next digit. Without a time part the focus
    // stays.
    if (FTimePicker) FTimePicker->setFocus(Qt::TabFocusReason);
}

void RAriRezeZidiDorazu::CheckedChanged()
{
    if (FTimePicker) FTimePicker->setEnabled(isEnabled() && (!ShowCheckbox() || Checked()));
}

void RAriRezeZidiDorazu::DoEnter()
{
    TCustomDateTimePicker::DoEnter();
    // The label's font turns bold with the focus (UpdateLabel keeps it so while the focus stays).
    if (FFocusLabel && FLabel) UpdateLabel();
}

void RAriRezeZidiDorazu::DoExit(QWidget* NewFocus)
{
    // The base class clears FHasFocus first; UpdateLabel reads that flag to decide whether the
    // label stays bold.
    TCustomDateTimePicker::DoExit(NewFocus);
    if (FFocusLabel && FLabel) UpdateLabel();
}

void RAriRezeZidiDorazu::Loaded()
{
    // Decides in UpdateLabel whether the label takes the picker's font or its own, so it has to be
    // read before the label is updated below.
    FParentFnt = ParentFont();
    if (ShowCheckbox() && !Checked()) {
        SetChecked(false);
        if (FTimePicker) FTimePicker->setEnabled(false);
    }
    if (FKind == dkDateTime) CreateTimePicker();
    UpdateTimePicker();
    UpdateLabel();
}

void RAriRezeZidiDorazu::SetLabelCaption(const QString& Value)
{
    // The label is created with the first caption. Until then the other label setters only store
    // their values, as UpdateLabel returns without a label; the call at the end then applies them
    // all.
    if (!FLabel) {
        auto* l = new QLabel(parentWidget());
        l->installEventFilter(this);
        // Its accelerator focuses the picker.
        l->setBuddy(this);
        FLabel = l;
    }
    FLabel->setText(Value);
    UpdateLabel();
}

void RAriRezeZidiDorazu::SetLabelPosition(TLabelPosition Value)
{
    FLabelPosition = Value;
    UpdateLabel();
}

void RAriRezeZidiDorazu::SetLabelMargin(int Value)
{
    FLabelMargin = Value;
    UpdateLabel();
}

void RAriRezeZidiDorazu::SetLabelTransparent(bool Value)
{
    FLabelTransparent = Value;
    UpdateLabel();
}

void RAriRezeZidiDorazu::SetLabelAlwaysEnabled(bool Value)
{
    FLabelAlwaysEnabled = Value;
    if (Value && FLabel) FLabel->setEnabled(true);
    update();
}

void RAriRezeZidiDorazu::SetLabelFont(const TFont& Value)
{
    if (!ParentFont()) FLabelFont = Value;
    UpdateLabel();
}

// Applies all label settings at once and places the label by the picker's geometry. Methods that
// change one of them store it and call this.
void RAriRezeZidiDorazu::UpdateLabel()
{
    if (!FLabel) return;
    QLabel* l = FLabel;
    // The label has to share the picker's parent, since its position is given in that parent's
    // coordinates. Qt hides a widget when its parent changes; setVisible below shows it again.
    if (l->parentWidget() != parentWidget()) l->setParent(parentWidget());
    l->setAutoFillBackground(!FLabelTransparent);
    QFont f = FParentFnt ? font() : FLabelFont.ToQFont();
    if (FFocusLabel && FHasFocus) f.setBold(true);
    l->setFont(f);
    // The font has to be set before this and the move has to come after it, because LabelPlacement
    // works with the label's final size.
    l->adjustSize();
    const int cw = l->fontMetrics().horizontalAdvance(l->text());
    l->move(LabelPlacement(FLabelPosition, geometry(), cw, l->size(), FLabelMargin));
    // isVisibleTo asks whether the picker would show once its parent does, so the label is made
    // ready even while the window is still hidden.
    l->setVisible(isVisibleTo(parentWidget() ? parentWidget() : this) && !isHidden());
    l->setEnabled(isEnabled() || FLabelAlwaysEnabled);
}

bool RAriRezeZidiDorazu::event(QEvent* e)
{
    // The base class handles the event first, so the label and the time part are updated from the
    // new state.
    const bool r = TCustomDateTimePicker::event(e);
    switch (e->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
    case QEvent::EnabledChange:
        UpdateLabel();
        // The time part follows the control's enabled state, checked or not.
        if (e->type() == QEvent::EnabledChange && FTimePicker) FTimePicker->setEnabled(isEnabled());
        break;
    case QEvent::PaletteChange:
        // A new colour (the control's own, or its parent's): the time part takes it at once.
        UpdateTimePicker();
        break;
    case QEvent::FontChange:
        UpdateTimePicker();
        // The parent's font reached the control: its label takes it too.
        if (FLabel && ParentFont()) {
            FLabel->setFont(font());
            FLabel->adjustSize();
        }
        break;
    default: break;
    }
    return r;
}

bool RAriRezeZidiDorazu::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type t = e->type();
    if (FLabel && o == FLabel.data() &&
        (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick)) {
        // A click is the left button pressed and released over the label; a double click's second press
        // gives the double click only.
        const auto* m = static_cast<QMouseEvent*>(e);
        if (e->type() == QEvent::MouseButtonPress) {
            if (m->button() == Qt::LeftButton) FLabelPressed = true;
        } else if (e->type() == QEvent::MouseButtonRelease) {
            const bool click = FLabelPressed && m->button() == Qt::LeftButton &&
                               FLabel->rect().contains(m->position().toPoint());
            // A left release ends the press even outside the label, so a press dragged away does
            // not make a later release count as a click.
            if (m->button() == Qt::LeftButton) FLabelPressed = false;
            if (click && OnLabelClick) platform::Guarded([this] { OnLabelClick(this); });
        } else if (e->type() == QEvent::MouseButtonDblClick && m->button() == Qt::LeftButton) {
            // Cleared so that the release after the double click is not taken for another click.
            // One double click thus gives one OnLabelClick, from its first press and release, and
            // one OnLabelDblClick.
            FLabelPressed = false;
            if (OnLabelDblClick) platform::Guarded([this] { OnLabelDblClick(this); });
        }
    }
    // The base class has to see the event too, because the same filter also watches the calendar's
    // window.
    return TCustomDateTimePicker::eventFilter(o, e);
}

void RAriRezeZidiDorazu::resizeEvent(QResizeEvent* e)
{
    TCustomDateTimePicker::resizeEvent(e);
    // The time part is set from the right edge and the label by the picker's geometry, so both
    // have to follow a new size.
    UpdateTimePicker();
    UpdateLabel();
}

void RAriRezeZidiDorazu::moveEvent(QMoveEvent* e)
{
    TCustomDateTimePicker::moveEvent(e);
    // The label belongs to the parent and does not move with the picker by itself. The time part
    // is a child and does, so it needs no update here.
    UpdateLabel();
}
