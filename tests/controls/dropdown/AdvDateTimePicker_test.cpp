// The date/time picker: the value of its kinds (the embedded time part of the date-and-time kind, Date keeping
// the time of day), typing with real keys, the date limits, the field advance after digits, the attached label
// in every position, and what it looks like.
#include "DropDownTestKind.h"
#include "controls/dropdown/AdvDateTimePicker.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "common/TestSupport.h"
#include "platform/WindowMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTest>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include <cmath>

namespace {

// A TDateTime counts days: the date is the whole part and the time of day the fraction, so 18:00
// is 0.75. A full moment is therefore written as day(...) + at(...).
TDateTime day(int y, int m, int d)
{
    return platform::EncodeDate(y, m, d);
}

TDateTime at(int h, int mi, int s, int ms = 0)
{
    return platform::EncodeTime(h, mi, s, ms);
}

// A shown window holding one picker at (150, 80), 200 x 22, with the C locale's formats.
class Picker : public testing::Test {
protected:
    // The locale is set before the picker is made, so that the picker starts with the C locale's
    // formats. Many tests type keys or check the focus, which needs an active window, so the
    // set-up stops if the window does not become active.
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        win.resize(420, 220);
        p = new RAriRezeZidiDorazu(&win);
        p->setGeometry(150, 80, 200, 22);
        win.show();
        win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    }
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    // Sends one key click for each character, which must be Latin-1. The events are handled once
    // at the end, so that a field advance, which is a posted message, has taken effect before the
    // caller checks the field.
    void typeKeys(QWidget* w, const QString& s)
    {
        for (const QChar c : s) QTest::keyClick(w, c.toLatin1());
        QApplication::processEvents();
    }
    // Declared before win, so it is destroyed after the window and its picker. Its short date
    // format is what the tests without a format expect: 5 March 2024 reads 05/03/2024.
    LocaleSettingsOverride locale{LocaleSettings{u'.', u',', u'/', u':', QStringLiteral("dd/MM/yyyy")}};
    QWidget win;
    // A child of win, which deletes it.
    RAriRezeZidiDorazu* p = nullptr;
};

}  // namespace

TEST_F(Picker, TheDateAndTimeKindShowsAnEmbeddedTimePickerAtItsRightEndWhoseTimeDateTimeReads)
{
    EXPECT_EQ(p->Kind(), dkDateTime) << "the default kind";
    ASSERT_NE(p->TimePicker(), nullptr);
    EXPECT_TRUE(p->TimePicker()->isVisible());
    EXPECT_LE(p->TimePicker()->geometry().right(), p->width()) << "inside the control";
    EXPECT_GT(p->TimePicker()->x(), p->width() / 3) << "at its right end";
    p->SetDateTime(day(2024, 3, 5) + at(8, 0, 0));
    // The time part is given another date on purpose: only its time of day may show up in the
    // control's value.
    p->TimePicker()->SetBaseDateTime(day(1999, 1, 1) + at(17, 45, 10));
    EXPECT_DOUBLE_EQ(p->DateTime(), day(2024, 3, 5) + at(17, 45, 10)) << "the control's date, the time part's time";
    EXPECT_DOUBLE_EQ(p->Time(), at(17, 45, 10));
    // Must come after the reads above. The time part's time enters the control's own value when
    // DateTime is read, not when it is typed.
    EXPECT_DOUBLE_EQ(p->BaseDateTime(), day(2024, 3, 5) + at(17, 45, 10)) << "reading took the time in";

    p->SetKind(dkDate);
    // The embedded picker goes with the kind, so a pointer from TimePicker() does not outlive a
    // SetKind to another kind. Going back to dkDateTime brings a time part again.
    EXPECT_EQ(p->TimePicker(), nullptr) << "another kind frees the time part";
    EXPECT_DOUBLE_EQ(p->DateTime(), day(2024, 3, 5) + at(17, 45, 10)) << "the time last read stays";
    p->SetKind(dkDateTime);
    EXPECT_NE(p->TimePicker(), nullptr);
}

// The kind decides the picker's fields; only TimeFormat written in the time kind becomes its Format.
TEST_F(Picker, TheTimeKindTakesTheTimeFormatOnlyWhenItIsWritten)
{
    p->SetTimeFormat(QStringLiteral("HH:mm"));
    p->SetKind(dkTime);
    // The format was written before the kind was set, so it has not become the picker's Format.
    // The same property written again in the time kind has.
    EXPECT_EQ(p->Format(), QString());
    p->SetTimeFormat(QStringLiteral("HH:mm:ss"));
    EXPECT_EQ(p->Format(), QStringLiteral("HH:mm:ss"));
}

// The embedded time picker sits in the row of the look the control is painted in: the classic one here (left of
// the calendar button, 2 pixels down, 4 lower than the control), the themed ones when visual styles are active.
// Laying the time part out again (a resize, a new colour or font) keeps the time in it: the control's own time
// part is older than what the user typed there.
TEST_F(Picker, ResizingOrRecolouringKeepsTheTimeTypedIntoTheTimePart)
{
    p->SetDateTime(day(2024, 3, 5) + at(8, 0, 0));
    ASSERT_NE(p->TimePicker(), nullptr);
    p->TimePicker()->setFocus();
    QApplication::processEvents();
    // From here on the control itself still holds 08:00 while the time part shows 17:45:10. A new
    // layout that filled the time part from the control would bring 08:00 back, so DateTime is not
    // read before the resize.
    p->TimePicker()->SetBaseDateTime(day(2024, 3, 5) + at(17, 45, 10));  // as typed
    p->resize(260, 24);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(p->DateTime(), day(2024, 3, 5) + at(17, 45, 10));
    p->SetColor(0xC0FFC0);
    QFont f = p->font();
    f.setPixelSize(15);
    p->setFont(f);
    QApplication::processEvents();
    // The colour and the font each lay the time part out again, and the time must come through
    // both.
    EXPECT_DOUBLE_EQ(p->Time(), at(17, 45, 10));
    EXPECT_DOUBLE_EQ(p->DateTime(), day(2024, 3, 5) + at(17, 45, 10));
}

TEST(DateTimePickerRow, TheEmbeddedPickerSitsInTheRowOfTheLook)
{
    // Lets each case choose the themed or the classic look, whatever the platform running the
    // tests has.
    struct Themed : RAriRezeZidiDorazu {
        bool themed = false;
        bool ThemesActive() const override { return themed; }
    };
    struct Case {
        const char* name;
        bool themed, metro;
        int right, top, lower;  // room right of it, its top, how much lower than the control
    } cases[] = {
        {"classic", false, false, 21, 2, 4},
        {"themed", true, false, 34, 1, 2},
        {"themed, metro", true, true, 21, 1, 2},
    };
    QWidget win;
    win.resize(420, 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* p = new Themed;
        p->setParent(&win);
        p->themed = c.themed;
        p->SetMetroStyle(c.metro);
        p->setGeometry(10, 10, 220, 24);
        p->SetKind(dkDateTime);
        win.show();
        p->show();
        // One pixel wider than before, so that a resize really happens and the row is laid out
        // with the look chosen above.
        p->resize(221, 24);  // laid out again in its look
        const TCustomDateTimePicker* tp = p->TimePicker();
        ASSERT_NE(tp, nullptr);
        // The time part is as wide as its text plus 31 pixels and is placed from the right. In the
        // classic case it ends 21 pixels before the control's right edge at 221, so its left is
        // 200 - A, its top 2 and its height 24 - 4 = 20.
        const int A = QFontMetrics(p->font()).horizontalAdvance(tp->text()) + 31;
        EXPECT_EQ(tp->geometry(), QRect(221 - A - c.right, c.top, A, 24 - c.lower));
        if (!c.themed) testsupport::RenderToPng(p, "datetime_picker_embedded_time");
        // Each case starts with an empty window.
        delete p;
    }
}

// A click on the embedded time picker goes through the control's DoClick, which a descendant may take.
TEST(DateTimePickerRow, AClickOnTheEmbeddedPickerGoesThroughDoClick)
{
    struct Picker : RAriRezeZidiDorazu {
        int clicks = 0;
        bool callBase = true;
        void DoClick() override
        {
            // The base class's DoClick is what raises OnClick. Counting the calls and the events
            // apart shows that an override which leaves out the base call keeps the event from
            // firing.
            ++clicks;
            if (callBase) RAriRezeZidiDorazu::DoClick();
        }
    };
    QWidget win;
    win.resize(300, 60);
    auto* p = new Picker;
    p->setParent(&win);
    p->setGeometry(10, 10, 220, 24);
    p->SetKind(dkDateTime);
    win.show();
    int fired = 0;
    p->OnClick = [&](TObject* Sender) {
        // The sender is the outer control, although the mouse went down on the embedded picker.
        EXPECT_EQ(Sender, p);
        ++fired;
    };
    ASSERT_NE(p->TimePicker(), nullptr);
    QTest::mouseClick(p->TimePicker(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(p->clicks, 1);
    EXPECT_EQ(fired, 1);
    p->callBase = false;
    QTest::mouseClick(p->TimePicker(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(p->clicks, 2);
    EXPECT_EQ(fired, 1) << "the override took it";
}

TEST_F(Picker, ReadingTheDateTimeTakesTheTimePartsMillisecondsAndTheVersionComesFromItsNumber)
{
    ASSERT_NE(p->TimePicker(), nullptr);
    p->SetDateTime(day(2024, 3, 5) + at(8, 0, 0));
    p->TimePicker()->SetBaseDateTime(day(1999, 1, 1) + at(17, 45, 10, 450));
    // The margin of 1e-9 day is about 0.09 milliseconds, while losing the 450 milliseconds would
    // be an error of about 5.2e-6, so a cut to whole seconds would be caught.
    EXPECT_NEAR(p->DateTime(), day(2024, 3, 5) + at(17, 45, 10, 450), 1e-9);
    // One byte for each part of the version: 0x01, 0x02, 0x00, 0x00 read as 1.2.0.0.
    EXPECT_EQ(p->GetVersionNr(), 0x01020000);
    EXPECT_EQ(p->Version().toStdString(), "1.2.0.0");
    p->SetVersion(QStringLiteral("9.9.9.9"));
    EXPECT_EQ(p->Version().toStdString(), "1.2.0.0") << "writing changes nothing";
}

TEST(DateTimePickerRow, OnlyTheLeftButtonClicksThePicker)
{
    QWidget win;
    win.resize(300, 60);
    auto* p = new RAriRezeZidiDorazu(&win);
    p->setGeometry(10, 10, 220, 24);
    // A date picker has no time part, so these clicks land on the control itself.
    p->SetKind(dkDate);
    win.show();
    int fired = 0;
    p->OnClick = [&](TObject*) { ++fired; };
    QTest::mouseClick(p, Qt::RightButton, {}, QPoint(4, 4));
    QTest::mouseClick(p, Qt::MiddleButton, {}, QPoint(4, 4));
    EXPECT_EQ(fired, 0);
    QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(fired, 1);
}

// The click comes with the left button's release inside the control that it went down on, for the control
// and for its embedded time picker alike.
TEST(DateTimePickerRow, AClickIsALeftReleaseInsideAfterAPressThere)
{
    for (const bool embedded : {false, true}) {
        SCOPED_TRACE(embedded ? "embedded time picker" : "the control");
        QWidget win;
        win.resize(300, 60);
        auto* p = new RAriRezeZidiDorazu(&win);
        p->setGeometry(10, 10, 220, 24);
        p->SetKind(dkDateTime);
        win.show();
        // The same steps run on the control and on its time part. In both cases the event must
        // name the outer control as its sender.
        QWidget* target = embedded ? static_cast<QWidget*>(p->TimePicker()) : p;
        ASSERT_NE(target, nullptr);
        int fired = 0;
        p->OnClick = [&](TObject* Sender) {
            EXPECT_EQ(Sender, p);
            ++fired;
        };
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_EQ(fired, 0) << "the press alone is no click";
        // Released a few pixels from the press but still inside: a click does not need the same
        // point.
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(6, 5));
        EXPECT_EQ(fired, 1);
        // Let go outside: the release still comes to the control the button went down on.
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(target->width() + 30, 4));
        EXPECT_EQ(fired, 1) << "a release outside clicks nothing";
    }
}

TEST_F(Picker, SettingTheDateKeepsTheTimeOfDayButDropsItsMilliseconds)
{
    p->SetKind(dkDate);
    // SetBaseDateTime puts in a time with milliseconds, so that the next call has something to
    // cut. SetDate then takes only the date of its argument: 23:00 is ignored and 10:20:30 stays.
    p->SetBaseDateTime(day(2024, 3, 5) + at(10, 20, 30, 456));
    p->SetDate(day(2025, 1, 2) + at(23, 0, 0));
    EXPECT_DOUBLE_EQ(p->DateTime(), day(2025, 1, 2) + at(10, 20, 30));
    p->SetDateTime(day(2020, 2, 29) + at(6, 7, 8, 999));
    EXPECT_DOUBLE_EQ(p->DateTime(), day(2020, 2, 29) + at(6, 7, 8)) << "the time is cut to whole seconds";
}

TEST_F(Picker, DigitsTypedIntoTheDateFieldsChangeTheDate)
{
    p->SetKind(dkDate);
    p->SetFormat(QStringLiteral("dd.MM.yyyy"));
    p->SetDateTime(day(2020, 1, 1));
    p->setFocus();
    QApplication::processEvents();
    // The digits go into the selected field, so the day is chosen explicitly before typing.
    p->setSelectedSection(QDateTimeEdit::DaySection);
    QApplication::processEvents();
    typeKeys(p, QStringLiteral("15"));
    EXPECT_EQ(p->date(), QDate(2020, 1, 15));
    // Typing may have moved the input on to another field, so the day is selected again. Otherwise
    // Up could step the month.
    p->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(p, Qt::Key_Up);
    EXPECT_EQ(p->date(), QDate(2020, 1, 16)) << "Up steps the field the input is in";
    EXPECT_EQ(p->Text(), QStringLiteral("16.01.2020"));
}

TEST_F(Picker, TheDateStaysWithinItsLimits)
{
    p->SetKind(dkDate);
    p->SetFormat(QStringLiteral("dd.MM.yyyy"));
    p->SetMinDate(day(2024, 1, 10));
    p->SetMaxDate(day(2024, 1, 20));
    p->SetDateTime(day(2024, 1, 20));
    p->setFocus();
    QApplication::processEvents();
    // The date is already at the maximum, so one step up has nowhere to go.
    QTest::keyClick(p, Qt::Key_Up);
    EXPECT_EQ(p->date(), QDate(2024, 1, 20)) << "no step past the maximum";
    p->SetDateTime(day(2023, 5, 5));
    EXPECT_EQ(p->date(), QDate(2024, 1, 10)) << "a value below the minimum becomes the minimum";
    // With the lower limit still at 10 January 2024 the next value would be raised to it again, as
    // it was above. The upper limit stays in force and does not affect a date in 2023.
    p->SetMinDate(0);
    p->SetDateTime(day(2023, 5, 5));
    EXPECT_EQ(p->date(), QDate(2023, 5, 5)) << "0 means no limit";
}

TEST_F(Picker, TheCalendarOpensByAClickOnTheButtonAndTheDateFollowsItsKeysWithinTheLimits)
{
    p->SetKind(dkDate);
    p->SetFormat(QStringLiteral("dd.MM.yyyy"));
    // The value and the limit are set before the handlers, so the list of events holds nothing but
    // what the user's steps cause.
    p->SetDateTime(day(2024, 3, 5));
    p->SetMaxDate(day(2024, 3, 7));
    QStringList events;
    p->OnDropDown = [&](TObject*) { events << "down"; };
    p->OnCloseUp = [&](TObject*) { events << "up"; };
    p->OnChange = [&](TObject*) { events << "change"; };
    // The keys go to the widget that has the focus inside the popup, or to the popup itself. The
    // assertion leaves only this helper, not the whole test.
    const auto calendarKey = [](Qt::Key k) {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, k);
        QApplication::processEvents();
    };
    const auto openByClick = [&] {
        events.clear();
        // Six pixels from the right edge at half height, which is on the drop-down button.
        QTest::mouseClick(p, Qt::LeftButton, Qt::NoModifier, QPoint(p->width() - 6, p->height() / 2));
        QApplication::processEvents();
    };
    openByClick();
    ASSERT_TRUE(p->DroppedDown());
    ASSERT_TRUE(p->calendarWidget()->isVisible());
    EXPECT_EQ(events, QStringList{"down"});
    // Saving an image does not create its folder, so it is made first.
    QDir().mkpath(CFG_SCREENS_DIR);
    EXPECT_TRUE(p->calendarWidget()->window()->grab().toImage().save(QStringLiteral(CFG_SCREENS_DIR) +
                                                                     "/datetime_picker_calendar.png"));
    // Three days on: the value follows the calendar's selection, which stops at the maximum.
    for (int i = 0; i < 3; ++i) calendarKey(Qt::Key_Right);
    EXPECT_EQ(p->date(), QDate(2024, 3, 7));
    calendarKey(Qt::Key_Return);
    EXPECT_FALSE(p->DroppedDown());
    EXPECT_FALSE(p->calendarWidget()->isVisible());
    EXPECT_EQ(p->date(), QDate(2024, 3, 7));
    EXPECT_EQ(p->Text(), "07.03.2024");
    EXPECT_EQ(events, (QStringList{"down", "change", "change", "up"}));

    // Escape closes it and leaves the date.
    openByClick();
    ASSERT_TRUE(p->DroppedDown());
    calendarKey(Qt::Key_Escape);
    EXPECT_FALSE(p->DroppedDown());
    EXPECT_EQ(p->date(), QDate(2024, 3, 7));
    EXPECT_EQ(events, (QStringList{"down", "up"}));
}

TEST_F(Picker, AfterTheLastDigitOfTheYearTheInputMovesIntoTheTimePart)
{
    // The format ends with the year, so no date field comes after it. The kind is the default
    // date-and-time one, which has a time part to move into.
    p->SetFormat(QStringLiteral("dd.MM.yyyy"));
    p->SetAutoTab(true);
    p->SetDateTime(day(2020, 6, 15) + at(9, 0, 0));
    p->setFocus();
    QApplication::processEvents();
    p->setSelectedSection(QDateTimeEdit::YearSection);
    QApplication::processEvents();
    // Four digits fill the field. 2031 differs from the year set above, so the typing changes the
    // date, which the advance depends on.
    typeKeys(p, QStringLiteral("2031"));
    EXPECT_EQ(p->date().year(), 2031);
    EXPECT_TRUE(p->TimePicker()->hasFocus()) << "a format ending in yyyy: the year was the last field";
}

TEST_F(Picker, ADigitThatChangesTheDayMovesToTheNextFieldOneThatChangesNothingStays)
{
    p->SetKind(dkDate);
    p->SetFormat(QStringLiteral("dd.MM.yyyy"));
    p->SetAutoTab(true);
    p->SetDateTime(day(2020, 6, 3));
    p->setFocus();
    QApplication::processEvents();
    p->setSelectedSection(QDateTimeEdit::DaySection);
    QApplication::processEvents();
    // The day was 3. After "0" no new day is complete, so the date stays and so does the input.
    // With "7" the field reads 07, the date changes, and that sends the input on to the month.
    typeKeys(p, QStringLiteral("0"));
    EXPECT_EQ(p->currentSection(), QDateTimeEdit::DaySection) << "\"0\" leaves the day unchanged";
    typeKeys(p, QStringLiteral("7"));
    EXPECT_EQ(p->date(), QDate(2020, 6, 7));
    EXPECT_EQ(p->currentSection(), QDateTimeEdit::MonthSection);
}

// A date picker of its own (no date-and-time control round it) moves on only when a digit changes its time,
// which a date's digits never do: the input stays in the field; as a time picker it moves on.
TEST_F(Picker, AStandAlonePickerMovesOnOnlyWhenItsTimeChanges)
{
    struct Case {
        bool timeKind;
        QDateTimeEdit::Section from, to;
        const char* digit;
    };
    // Both digits change the value: 7 makes the day 7, and 9 makes the hour 9 where it was 0. Only
    // the second changes the time, so only the hour field is left.
    for (const Case& c : {Case{false, QDateTimeEdit::DaySection, QDateTimeEdit::DaySection, "7"},
                          Case{true, QDateTimeEdit::HourSection, QDateTimeEdit::MinuteSection, "9"}}) {
        SCOPED_TRACE(c.timeKind);
        auto* d = new TCustomDateTimePicker(&win);
        d->setGeometry(20, 150, 160, 22);
        d->SetTimeKind(c.timeKind);
        d->SetFormat(c.timeKind ? QStringLiteral("HH:mm:ss") : QStringLiteral("dd.MM.yyyy"));
        d->SetAutoTab(true);
        d->SetBaseDateTime(day(2020, 6, 3) + at(0, 30, 0));
        d->show();
        d->setFocus();
        QApplication::processEvents();
        d->setSelectedSection(c.from);
        QApplication::processEvents();
        typeKeys(d, QString::fromLatin1(c.digit));
        if (c.timeKind) EXPECT_EQ(d->time().hour(), 9);
        else EXPECT_EQ(d->date(), QDate(2020, 6, 7));
        EXPECT_EQ(d->currentSection(), c.to);
        delete d;
    }
}

// The field advance is the registered "DTPShiftFocus" message: posted to the control, it runs ShiftFocus.
struct ShiftCounter : RAriRezeZidiDorazu {
    using RAriRezeZidiDorazu::RAriRezeZidiDorazu;
    // Counts the calls and still runs the base method, so the focus moves as it does without the
    // counter.
    int shifts = 0;
    void ShiftFocus() override
    {
        ++shifts;
        RAriRezeZidiDorazu::ShiftFocus();
    }
};

TEST_F(Picker, TheShiftFocusMessageRegisteredByNameRunsShiftFocus)
{
    // Zero is what a failed registration returns, so a valid id is required before it is used as
    // an event type.
    ASSERT_NE(PickerShiftFocusMsg, 0);
    EXPECT_EQ(platform::RegisterWindowMessage(QStringLiteral("DTPShiftFocus")), PickerShiftFocusMsg)
        << "the same name gives the same id";
    EXPECT_NE(platform::RegisterWindowMessage(QStringLiteral("GridEditDone")), PickerShiftFocusMsg);
    auto* c = new ShiftCounter(&win);
    c->setGeometry(20, 150, 200, 22);
    c->show();
    // The registered number serves as the Qt event type. Qt owns a posted event and deletes it
    // after delivery, and delivery waits for the processEvents below.
    QCoreApplication::postEvent(c, new QEvent(QEvent::Type(PickerShiftFocusMsg)));
    QApplication::processEvents();
    EXPECT_EQ(c->shifts, 1);
    // A digit typed with AutoTab posts it.
    c->SetFormat(QStringLiteral("dd.MM.yyyy"));
    c->SetAutoTab(true);
    c->SetDateTime(day(2020, 6, 3));
    c->setFocus();
    QApplication::processEvents();
    c->setSelectedSection(QDateTimeEdit::DaySection);
    // One digit that changes the day from 3 to 7 posts one message, and typeKeys handles it before
    // returning, so the count goes from 1 to 2.
    typeKeys(c, QStringLiteral("7"));
    EXPECT_EQ(c->shifts, 2);
    delete c;
}

// A colour change lays the time part out again at once: it takes the control's colour.
TEST_F(Picker, ANewColourReachesTheTimePartAtOnce)
{
    ASSERT_NE(p->TimePicker(), nullptr);
    // No events are processed between the call and the check, so the time part must have its new
    // colour by the time SetColor returns.
    p->SetColor(0x00FFFF);
    EXPECT_EQ(p->TimePicker()->Color(), TColor(0x00FFFF));
    p->SetColor(0xC0FFC0);
    EXPECT_EQ(p->TimePicker()->Color(), TColor(0xC0FFC0));
}

TEST_F(Picker, InTheTimeKindADigitLeavingTheTimeUnchangedDoesNotMoveOn)
{
    p->SetKind(dkTime);
    p->SetTimeFormat(QStringLiteral("HH:mm:ss"));
    p->SetAutoTab(true);
    // The hour starts at 0, so "0" writes the value that is already there, while "9" changes it to
    // 9. Only a change of the value moves the input on to the minutes.
    p->SetDateTime(day(2020, 6, 3) + at(0, 30, 0));
    p->setFocus();
    QApplication::processEvents();
    p->setSelectedSection(QDateTimeEdit::HourSection);
    QApplication::processEvents();
    typeKeys(p, QStringLiteral("0"));
    EXPECT_EQ(p->currentSection(), QDateTimeEdit::HourSection);
    typeKeys(p, QStringLiteral("9"));
    EXPECT_EQ(p->time().hour(), 9);
    EXPECT_EQ(p->currentSection(), QDateTimeEdit::MinuteSection);
}

TEST_F(Picker, TheLabelSitsInEachOfItsPositions)
{
    p->SetLabelCaption(QStringLiteral("Start"));
    QLabel* l = p->PickerLabel();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->parentWidget(), &win) << "the label lives beside the control";
    const int M = 6;
    p->SetLabelMargin(M);
    // The label's size is read once, before the positions change. h is its height, and cw is the
    // width of the text itself, which the left positions use so that the text ends at the margin.
    const int w = l->width(), h = l->height();
    const int cw = l->fontMetrics().horizontalAdvance(QStringLiteral("Start"));
    // The same rectangle that SetUp gives the picker.
    const int L = 150, T = 80, W = 200, H = 22;
    const int centred = T + (H - h) / 2;
    struct Case {
        TLabelPosition pos;
        QPoint at;
    };
    // The left positions come in two sorts. The first three put the text wholly outside, at L - cw
    // - M, so with a text 30 wide the label starts at 150 - 30 - 6 = 114. The "Left...Left" ones
    // start just the margin before the control, at 144. Above the control the label's own height
    // is taken off too, and a centred label shares the spare room equally.
    const Case cases[] = {
        {lpLeftTop, {L - cw - M, T}},       {lpLeftCenter, {L - cw - M, centred}}, {lpLeftBottom, {L - cw - M, T + H - h}},
        {lpTopLeft, {L, T - h - M}},        {lpBottomLeft, {L, T + H + M}},        {lpLeftTopLeft, {L - M, T}},
        {lpLeftCenterLeft, {L - M, centred}}, {lpLeftBottomLeft, {L - M, T + H - h}}, {lpTopCenter, {L + (W - w) / 2, T - h - M}},
        {lpBottomCenter, {L + (W - w) / 2, T + H + M}}, {lpRightTop, {L + W + M, T}}, {lpRightCenter, {L + W + M, centred}},
        {lpRighBottom, {L + W + M, T + H - h}},
    };
    for (const Case& c : cases) {
        p->SetLabelPosition(c.pos);
        EXPECT_EQ(l->pos(), c.at) << "position " << int(c.pos);
    }
    p->SetLabelPosition(lpTopLeft);
    p->SetLabelMargin(4);
    // QRect's bottom is the last row inside, hence the + 1 before the margin is added.
    EXPECT_EQ(l->geometry().bottom() + 1 + 4, T) << "the label's bottom 4 pixels above the control";
    // The label is the control's sibling, not its child, so Qt does not carry it along: the
    // control has to pass on its own moves, its enabled state and its visibility.
    p->move(100, 120);
    EXPECT_EQ(l->pos(), QPoint(100, 120 - h - 4)) << "the label follows the control";
    p->setEnabled(false);
    EXPECT_FALSE(l->isEnabled());
    p->SetLabelAlwaysEnabled(true);
    EXPECT_TRUE(l->isEnabled());
    p->setEnabled(true);
    p->hide();
    EXPECT_FALSE(l->isVisible()) << "visible exactly when the control is";
    p->show();
    EXPECT_TRUE(l->isVisible());
}

// A click on the label reports itself and leaves the focus where it is; the label's accelerator ("&" and a
// letter, not shown as typed) moves the focus into the picker.
TEST_F(Picker, TheLabelsClickKeepsTheFocusAndItsAcceleratorFocusesThePicker)
{
    // Something else must hold the focus, so that a click which moved it would be noticed.
    auto* other = new QLineEdit(&win);
    other->setGeometry(10, 180, 80, 22);
    other->show();
    other->setFocus();
    QApplication::processEvents();
    int clicks = 0, doubles = 0;
    // Counts a click only when the sender is the picker and not the label.
    p->OnLabelClick = [&](TObject* s) { clicks += s == p; };
    p->OnLabelDblClick = [&](TObject* s) { doubles += s == p; };
    p->SetLabelCaption(QStringLiteral("&When"));
    QLabel* l = p->PickerLabel();
    ASSERT_NE(l, nullptr);
    QApplication::processEvents();
    const QPoint onLabel = l->mapTo(&win, l->rect().center());
    // The clicks go to the window and not straight to the label, so Qt finds the widget under the
    // mouse and applies its own focus rules, as it does for a real click.
    QTest::mouseClick(win.windowHandle(), Qt::LeftButton, Qt::NoModifier, onLabel);
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(other->hasFocus()) << "the click does not move the focus";
    QTest::mouseDClick(win.windowHandle(), Qt::LeftButton, Qt::NoModifier, onLabel);
    QApplication::processEvents();
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(clicks, 2) << "a double click clicks once";
    EXPECT_TRUE(other->hasFocus());
    QTest::mouseClick(win.windowHandle(), Qt::RightButton, Qt::NoModifier, onLabel);
    QApplication::processEvents();
    EXPECT_EQ(clicks, 2) << "the right button clicks nothing";
    // Pressed over the label, released beside it: no click.
    QTest::mousePress(win.windowHandle(), Qt::LeftButton, Qt::NoModifier, onLabel);
    QTest::mouseMove(win.windowHandle(), QPoint(5, 200));
    QTest::mouseRelease(win.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 200));
    QApplication::processEvents();
    EXPECT_EQ(clicks, 2);

    EXPECT_LT(l->sizeHint().width(), l->fontMetrics().horizontalAdvance(QStringLiteral("&When")))
        << "the \"&\" marks the letter and is not shown";
    QTest::keyClick(&win, Qt::Key_W, Qt::AltModifier);
    QApplication::processEvents();
    // In the date-and-time kind the focus may rest on a widget inside the control, so a child that
    // has it counts as well.
    EXPECT_TRUE(p->hasFocus() || p->isAncestorOf(QApplication::focusWidget())) << "Alt+W focuses the picker";
}

// ---- The check box ----

namespace {

// The picker's own line edit (not the embedded time picker's).
QLineEdit* fieldsOf(TCustomDateTimePicker* p)
{
    // The embedded time picker is a child with a line edit of its own, one level further down. A
    // search through all the levels could return that one.
    return p->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

TEST_F(Picker, TheCheckBoxIsToggledByAClickOnItAndBySpace)
{
    struct Case {
        const char* name;
        // Taken as a function so that the mouse and the key go through exactly the same checks.
        std::function<void(RAriRezeZidiDorazu*)> toggle;
    };
    const Case cases[] = {
        {"click", [](RAriRezeZidiDorazu* q) { clickAt(q, q->CheckBoxRect().center()); }},
        {"Space", [](RAriRezeZidiDorazu* q) { QTest::keyClick(q, Qt::Key_Space); }},
    };
    const TDateTime value = day(2024, 3, 5) + at(14, 25, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p->SetShowCheckbox(true);
        // Setting a date also checks the box, so the second case starts from the same state as the
        // first.
        p->SetDateTime(value);
        p->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(p->Checked()) << "a date set is a checked date";
        ASSERT_FALSE(p->CheckBoxRect().isEmpty());
        EXPECT_TRUE(p->rect().contains(p->CheckBoxRect()));
        int changes = 0;
        p->OnChange = [&](TObject*) { ++changes; };
        // The text colour is kept while the box is checked, to see it come back after the second
        // toggle.
        const QColor normal = fieldsOf(p)->palette().color(QPalette::Text);

        c.toggle(p);
        EXPECT_FALSE(p->Checked());
        EXPECT_EQ(changes, 1) << "the change notification of a cleared date";
        EXPECT_FALSE(p->TimePicker()->isEnabled()) << "no date: the time part is disabled";
        EXPECT_DOUBLE_EQ(p->DateTime(), value) << "the value is kept and still read";
        EXPECT_EQ(p->Text(), QStringLiteral("05/03/2024"));
        EXPECT_EQ(fieldsOf(p)->palette().color(QPalette::Text), platform::ToQColor(clGrayText))
            << "the fields read greyed";

        c.toggle(p);
        EXPECT_TRUE(p->Checked());
        EXPECT_EQ(changes, 2);
        EXPECT_TRUE(p->TimePicker()->isEnabled());
        EXPECT_EQ(fieldsOf(p)->palette().color(QPalette::Text), normal);
        // The handler refers to this round's counter, which ends with the round, while p lives on
        // into the next one and its SetDateTime.
        p->OnChange = nullptr;
    }
}

// Clearing the box disables the time part; a change of the control's enabled state takes the time part with
// it, checked or not.
TEST_F(Picker, TheTimePartFollowsTheControlsEnabledStateAlsoUnchecked)
{
    p->SetKind(dkDateTime);
    p->SetShowCheckbox(true);
    p->SetDateTime(day(2024, 3, 5) + at(14, 25, 0));
    p->SetChecked(false);
    ASSERT_FALSE(p->TimePicker()->isEnabled());
    p->setEnabled(false);
    EXPECT_FALSE(p->TimePicker()->isEnabled());
    p->setEnabled(true);
    EXPECT_FALSE(p->Checked());
    EXPECT_TRUE(p->TimePicker()->isEnabled());
    p->SetChecked(true);
    EXPECT_TRUE(p->TimePicker()->isEnabled());
}

TEST_F(Picker, AnUncheckedPickerIsCheckedByADateTheUserOrTheProgramSets)
{
    p->SetKind(dkDate);
    p->SetShowCheckbox(true);
    // Set before the handler is attached, so this change is not counted.
    p->SetDateTime(day(2020, 1, 1));
    int changes = 0;
    p->OnChange = [&](TObject*) { ++changes; };
    p->SetChecked(false);
    EXPECT_EQ(changes, 0) << "the program's SetChecked is no user change";
    p->setFocus();
    QApplication::processEvents();
    p->setSelectedSection(QDateTimeEdit::DaySection);
    // Up steps the day from 1 to 2. The user's change both checks the box and raises OnChange,
    // while SetChecked alone raised none.
    QTest::keyClick(p, Qt::Key_Up);
    EXPECT_EQ(p->date(), QDate(2020, 1, 2));
    EXPECT_TRUE(p->Checked()) << "a date the user changes is a date again";
    EXPECT_GE(changes, 1);
    p->SetChecked(false);
    p->SetDate(day(2021, 6, 7));
    EXPECT_TRUE(p->Checked()) << "a date the program sets checks it";
}

TEST_F(Picker, WithoutTheCheckBoxSpaceAndTheLeftEndChangeNothing)
{
    p->SetKind(dkDate);
    p->SetDateTime(day(2020, 1, 1));
    EXPECT_TRUE(p->CheckBoxRect().isEmpty());
    EXPECT_EQ(fieldsOf(p)->textMargins().left(), 0);
    p->setFocus();
    QApplication::processEvents();
    QTest::keyClick(p, Qt::Key_Space);
    // A picker without a box counts as checked, and Space cannot clear it.
    EXPECT_TRUE(p->Checked());
    p->SetShowCheckbox(true);
    EXPECT_GT(fieldsOf(p)->textMargins().left(), p->CheckBoxRect().width()) << "the text starts after the box";
    // childAt gives the topmost child at that point. The QPointer turns null by itself when the
    // widget is destroyed, so the last check shows that turning the box off deletes it at once: no
    // events are processed in between.
    const QPointer<QWidget> box = p->childAt(p->CheckBoxRect().center());
    ASSERT_FALSE(box.isNull());
    EXPECT_NE(box.data(), fieldsOf(p)) << "the box lies over the fields";
    p->SetShowCheckbox(false);
    EXPECT_EQ(fieldsOf(p)->textMargins().left(), 0);
    EXPECT_TRUE(box.isNull()) << "the box is gone";
}

TEST_F(Picker, ScreenOfCheckedAndUncheckedPickers)
{
    p->setGeometry(150, 80, 240, 22);
    p->SetShowCheckbox(true);
    p->SetDateTime(day(2024, 3, 5) + at(14, 25, 0));
    p->SetLabelCaption(QStringLiteral("On"));
    auto* off = new RAriRezeZidiDorazu(&win);
    // The same size and the same value as p, so the boxes lie at the same place in both pictures
    // and can be compared pixel by pixel within p's rectangle.
    off->setGeometry(150, 120, 240, 22);
    off->SetShowCheckbox(true);
    off->SetDateTime(day(2024, 3, 5) + at(14, 25, 0));
    off->SetChecked(false);
    off->SetLabelCaption(QStringLiteral("Off"));
    off->show();
    QApplication::processEvents();
    testsupport::RenderToPng(&win, "datetime_picker_checkbox");
    const QImage on = p->grab().toImage(), no = off->grab().toImage();
    const QRect box = p->CheckBoxRect();
    bool differs = false;
    // The search stops at the first pixel that differs, since one is enough.
    for (int y = box.top(); y <= box.bottom() && !differs; ++y)
        for (int x = box.left(); x <= box.right() && !differs; ++x) differs = on.pixel(x, y) != no.pixel(x, y);
    EXPECT_TRUE(differs) << "the box shows its check";
}

TEST_F(Picker, ScreenOfThePickerInItsKindsWithLabelAndMetroButton)
{
    p->SetLabelCaption(QStringLiteral("Both"));
    p->SetDateTime(day(2024, 3, 5) + at(14, 25, 0));
    auto* date = new RAriRezeZidiDorazu(&win);
    date->setGeometry(150, 120, 200, 22);
    date->SetKind(dkDate);
    date->SetDateTime(day(2024, 3, 5));
    date->SetLabelCaption(QStringLiteral("Date"));
    // The flat look with its own border and button colours is given to one picker only, so the
    // picture shows it beside the plain ones.
    date->SetMetroStyle(true);
    date->SetBorderColor(0x00C08040);
    date->SetButtonColor(0x00F0D0B0);
    date->SetButtonTextColor(0x00402000);
    date->show();
    auto* time = new RAriRezeZidiDorazu(&win);
    time->setGeometry(150, 160, 200, 22);
    time->SetKind(dkTime);
    time->SetTimeFormat(QStringLiteral("HH:mm:ss"));
    time->SetDateTime(at(9, 5, 30));
    time->SetLabelCaption(QStringLiteral("Time"));
    time->show();
    QApplication::processEvents();
    QDir().mkpath(CFG_SCREENS_DIR);
    EXPECT_TRUE(win.grab().toImage().save(QStringLiteral(CFG_SCREENS_DIR) + "/datetime_picker.png"));
    EXPECT_EQ(time->Text(), QStringLiteral("09:05:30"));
    EXPECT_EQ(date->Text(), QStringLiteral("05/03/2024")) << "no format: the locale's short date";
}

namespace {

// A pixel of a grabbed picker as a colour value (0x00BBGGRR).
TColor pixelAt(const QImage& img, int x, int y)
{
    const QRgb c = img.pixel(x, y);
    return static_cast<TColor>(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16));
}

// The colour that the widget's palette gives its own background, in the same byte order as
// pixelAt.
TColor windowColourOf(const QWidget& w)
{
    const QColor c = w.palette().color(w.backgroundRole());
    return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// What DrawEdge paints round a w x h rectangle, on white.
QImage edgeReference(int w, int h, unsigned Edge, unsigned Flags)
{
    TBitmap b;
    b.SetSize(w, h);
    b.Canvas().Brush().SetColor(0xFFFFFF);
    b.Canvas().FillRect(TRect{0, 0, w, h});
    TRect r{0, 0, w, h};
    DrawEdge(b.Canvas(), r, Edge, Flags);
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, platform::ToQColor(b.Canvas().Pixels(x, y)).rgb());
    return img;
}

// Red 0x7F, green 0x9D, blue 0xB9, with blue in the high byte.
constexpr TColor ThemedFrame = 0xB99D7F;
using XY = std::initializer_list<std::pair<int, int>>;

}  // namespace

TEST_F(Picker, WithoutCtl3DThePickerPaintsItsOwnOnePixelFrameInItsBorderStyle)
{
    p->SetKind(dkDate);
    p->SetDateTime(day(2024, 3, 5));
    EXPECT_TRUE(p->Ctl3D()) << "the 3-D edge by default";
    // The window is the picker's parent, so this is the colour that the inner line and the border
    // style "none" must show.
    const TColor parent = windowColourOf(win);
    p->SetCtl3D(false);
    QApplication::processEvents();
    EXPECT_FALSE(p->hasFrame()) << "Qt's own frame gives way";
    QImage img = p->grab().toImage();
    // The size stays the same through the test, so W and H serve for the later grabs too.
    const int W = img.width(), H = img.height();
    // Single border: the outer ring in the themed frame colour; inside it the top and left line in the
    // parent's colour, the right and bottom line in the frame colour again.
    for (const auto& [x, y] : XY{{0, 0}, {W / 2, 0}, {W - 1, H / 2}, {W / 2, H - 1}, {0, H / 2}, {W - 1, H - 1}})
        EXPECT_EQ(pixelAt(img, x, y), ThemedFrame) << x << "," << y;
    EXPECT_EQ(pixelAt(img, W / 2, 1), parent);
    EXPECT_EQ(pixelAt(img, 1, H / 2), parent);
    EXPECT_EQ(pixelAt(img, W / 2, H - 2), ThemedFrame);
    EXPECT_EQ(pixelAt(img, W - 2, H / 2), ThemedFrame);
    testsupport::RenderToPng(p, "datetime_picker_ctl3d_off_single");

    // No border style: the outer ring takes the parent's colour, the picker blends into its parent.
    p->SetBorderStyle(dtbsNone);
    QApplication::processEvents();
    img = p->grab().toImage();
    for (const auto& [x, y] : XY{{W / 2, 0}, {W - 1, H / 2}, {W / 2, H - 1}, {0, H / 2}})
        EXPECT_EQ(pixelAt(img, x, y), parent) << x << "," << y;
    testsupport::RenderToPng(p, "datetime_picker_ctl3d_off_none");

    p->SetCtl3D(true);
    EXPECT_TRUE(p->hasFrame());
    // Only a difference from the parent's colour is asked for, since the exact frame is up to the
    // Qt style.
    EXPECT_NE(pixelAt(p->grab().toImage(), W / 2, 0), parent) << "the 3-D edge is Qt's frame again";
}

TEST_F(Picker, TheFlatLookWithoutAButtonColourDrawsTheClassicButtonWithItsEdge)
{
    p->SetKind(dkDate);
    p->SetDateTime(day(2024, 3, 5));
    p->SetMetroStyle(true);
    p->SetBorderColor(0x00C08040);
    auto* other = new QLineEdit(&win);
    other->setGeometry(10, 10, 60, 22);
    other->show();
    // The focus changes how the button's edge is drawn, so it goes elsewhere first, and the
    // assertion below makes sure that the picker is in its resting state.
    other->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(p->IsHotOrFocused());
    const QImage img = p->grab().toImage();
    const int W = img.width(), H = img.height(), bw = p->ButtonWidth();
    for (const auto& [x, y] : XY{{W / 2, 0}, {0, H / 2}, {W - 1, H / 2}, {W / 2, H - 1}})
        EXPECT_EQ(pixelAt(img, x, y), TColor(0x00C08040)) << "the border colour at " << x << "," << y;
    // The button: the classic combo-box frame control, flat, in the client area's last button width.
    const int cw = W - 4;
    const TRect b{cw - bw + 3, 1, W - 1, H - 1};  // to the window's right edge
    TBitmap ref;
    ref.SetSize(b.Right - b.Left, b.Bottom - b.Top);
    TRect rr{0, 0, ref.Width(), ref.Height()};
    DrawFrameControl(ref.Canvas(), rr, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT);
    int same = 0, total = 0, black = 0;
    // Inside the edge that the button area gets round it.
    for (int y = 4; y < H - 4; ++y)
        for (int x = cw - bw + 4; x < cw - 4; ++x) {
            ++total;
            same += pixelAt(img, x, y) == ref.Canvas().Pixels(x - b.Left, y - b.Top);
            black += pixelAt(img, x, y) == 0;
        }
    EXPECT_EQ(same, total) << "the frame control's pixels";
    // Two blank areas would also be equal, so the dark pixels of the arrow are counted separately.
    EXPECT_GT(black, 3) << "its arrow";
    // Neither hot nor focused: the edge round the button is a plain button-face ring.
    const TColor face = platform::ColorToRGB(clBtnFace);
    EXPECT_EQ(pixelAt(img, cw - bw + 1, H / 2), face);
    testsupport::RenderToPng(p, "datetime_picker_flat");

    // Focused: a raised edge round the button area.
    p->setFocus();
    QApplication::processEvents();
    const QImage hot = p->grab().toImage();
    // The edge goes round the whole client part of the button, which is bw + 2 pixels wide. Taking
    // e.Top off a row gives the matching row of the reference.
    const TRect e{cw - bw, 2, W - 2, H - 2};
    const QImage edge = edgeReference(e.Right - e.Left, e.Bottom - e.Top, EDGE_RAISED, BF_RECT);
    EXPECT_EQ(hot.pixel(e.Left, H / 2), edge.pixel(0, H / 2 - e.Top)) << "left of the edge";
    EXPECT_EQ(hot.pixel(e.Right - 1, H / 2), edge.pixel(edge.width() - 1, H / 2 - e.Top)) << "right of the edge";
    // The same pixel must differ from the unfocused picture, or the check against the raised edge
    // would say nothing about the focus.
    EXPECT_NE(hot.pixel(e.Left, H / 2), img.pixel(e.Left, H / 2));
    testsupport::RenderToPng(p, "datetime_picker_flat_focused");
}

// FocusBorder alone asks for no flat frame: without a border colour the flat look leaves an enabled picker's
// frame to the platform's, focused or not (no sunken edge, no ring in the button face colour).
TEST_F(Picker, FocusBorderAloneLeavesTheFrameOfAnEnabledPickerAsItIs)
{
    p->SetKind(dkDate);
    p->SetDateTime(day(2024, 3, 5));
    p->SetMetroStyle(true);
    // With no border colour FocusBorder is the one setting left that could ask for a frame, so
    // each difference between the two grabs would come from it.
    p->SetBorderColor(clNone);
    auto* other = new QLineEdit(&win);
    other->setGeometry(10, 10, 60, 22);
    other->show();
    // The two outer rings (the caret inside may blink).
    const auto rings = [&] {
        QApplication::processEvents();
        const QImage img = p->grab().toImage();
        std::vector<QRgb> r;
        for (int x = 0; x < img.width(); ++x)
            for (const int y : {0, 1, img.height() - 2, img.height() - 1}) r.push_back(img.pixel(x, y));
        for (int y = 0; y < img.height(); ++y)
            for (const int x : {0, 1}) r.push_back(img.pixel(x, y));
        return r;
    };
    for (const bool focused : {true, false}) {
        SCOPED_TRACE(focused);
        if (focused) p->setFocus();
        else other->setFocus();
        p->SetFocusBorder(false);
        // Taken anew for each focus state, because the platform's own frame may look different
        // with the focus.
        const std::vector<QRgb> plain = rings();
        p->SetFocusBorder(true);
        EXPECT_EQ(rings(), plain);
    }
    p->setFocus();
    testsupport::RenderToPng(p, "datetime_picker_focusborder");
}

// Loading chooses the label's font once: the control's while ParentFont is on, else LabelFont; a LabelFont
// given under the parent's font is ignored, and the parent's font changes reach the label.
TEST_F(Picker, LoadingGivesTheLabelTheControlsFontOrLabelFontByParentFont)
{
    QFont parentFont(QStringLiteral("DejaVu Sans"));
    parentFont.setPixelSize(13);
    win.setFont(parentFont);
    TFont big;
    big.SetName(QStringLiteral("DejaVu Serif"));
    // A negative height is the size of the characters in pixels, so this font reads as pixel size
    // 21 in Qt.
    big.SetHeight(-21);

    p->SetLabelCaption(QStringLiteral("Start"));
    ASSERT_TRUE(p->ParentFont());
    p->SetLabelFont(big);
    EXPECT_NE(p->LabelFont().Height(), -21) << "ignored under the parent's font";
    p->Loaded();
    QLabel* l = p->PickerLabel();
    EXPECT_EQ(l->font().pixelSize(), 13);
    EXPECT_EQ(l->font().family(), QStringLiteral("DejaVu Sans"));
    // Changed after loading, and on the window only: the new size has to come through the control
    // to the label.
    parentFont.setPixelSize(16);
    win.setFont(parentFont);
    EXPECT_EQ(l->font().pixelSize(), 16) << "the parent's font reaches the label";
    p->SetLabelPosition(lpTopLeft);
    EXPECT_EQ(l->font().pixelSize(), 16) << "placing keeps it";

    auto* own = new RAriRezeZidiDorazu(&win);
    own->setGeometry(150, 150, 200, 22);
    own->show();
    QFont ownFont(QStringLiteral("DejaVu Sans"));
    // The sizes 11, 13, 16 and 21 all differ, so the label's size tells which font it took. A font
    // of its own takes the control off the parent's font, and LabelFont then counts.
    ownFont.setPixelSize(11);
    own->setFont(ownFont);
    own->SetLabelCaption(QStringLiteral("End"));
    own->SetLabelFont(big);
    RAriRezeZidiDorazu* loader = own;
    loader->Loaded();
    EXPECT_EQ(own->PickerLabel()->font().pixelSize(), 21);
    EXPECT_EQ(own->PickerLabel()->font().family(), QStringLiteral("DejaVu Serif"));
    ASSERT_NE(own->TimePicker(), nullptr);
    EXPECT_TRUE(own->TimePicker()->isVisible()) << "the time part is placed at load";
    own->SetLabelPosition(lpTopLeft);
    testsupport::RenderToPng(&win, "datetimepicker_labels_loaded");
}

// At load an unchecked control stays unchecked and its time part disabled.
TEST_F(Picker, LoadingKeepsAnUncheckedControlUncheckedWithItsTimePartDisabled)
{
    p->SetShowCheckbox(true);
    p->SetChecked(false);
    ASSERT_NE(p->TimePicker(), nullptr);
    // Turned on by hand so that loading has something to put right. Without this the part would be
    // disabled already and the check would prove nothing.
    p->TimePicker()->setEnabled(true);
    p->Loaded();
    EXPECT_FALSE(p->Checked());
    EXPECT_FALSE(p->TimePicker()->isEnabled());
}

// With FocusLabel the label is bold while the control has the focus, also when it is placed again.
TEST_F(Picker, AFocusLabelIsBoldWhileTheControlHasTheFocus)
{
    // A local child of a window that outlives the test body: it is destroyed first and takes
    // itself off the window, so it is not deleted twice.
    QLineEdit other(&win);
    other.setGeometry(10, 180, 80, 22);
    other.show();
    other.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    p->SetFocusLabel(true);
    p->SetLabelCaption(QStringLiteral("Start"));
    p->Loaded();
    QLabel* l = p->PickerLabel();
    EXPECT_FALSE(l->font().bold());
    p->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(l->font().bold());
    // A new margin places the label again, which also sets its font, so the bold look must be
    // applied there too and not only when the focus changes.
    p->SetLabelMargin(8);
    EXPECT_TRUE(l->font().bold()) << "placing again keeps the focus look";
    other.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(l->font().bold());
}

// The painted button takes its colours as given: hovered it is filled with ButtonColorHot, and with no hot
// colour it is not filled at all (the control's colour shows), rather than keeping ButtonColor.
// The painted button runs from the client area's last button width to the window's right edge, with and
// without Ctl3D; its arrow is in ButtonTextColor as given, none included.
TEST_F(Picker, ThePaintedButtonReachesTheWindowsRightEdgeAndTakesItsArrowColourAsGiven)
{
    p->SetKind(dkDate);
    p->SetDateTime(day(2024, 3, 5));
    p->SetMetroStyle(true);
    p->SetColor(0xFFFFFF);
    p->SetButtonColor(0x00F0D0B0);
    for (bool ctl3d : {true, false}) {
        SCOPED_TRACE(ctl3d);
        // Ctl3D changes the width of the frame and with it the client area that the button is
        // measured from, so both settings run through the same checks.
        p->SetCtl3D(ctl3d);
        for (TColor text : {TColor(0x00402000), clNone}) {
            p->SetButtonTextColor(text);
            QApplication::processEvents();
            const QImage img = p->grab().toImage();
            const int W = img.width(), H = img.height();
            EXPECT_EQ(pixelAt(img, W - 2, H / 2), TColor(0x00F0D0B0)) << "the face one pixel inside the right edge";
            // The frame takes two pixels on each side with Ctl3D and one without. The button's
            // left follows from the client width, while its right edge stays at the window's.
            const int cw = W - (ctl3d ? 4 : 2);
            const int left = cw - p->ButtonWidth() + 3;
            // The point is 8 pixels into the button both ways, on the arrow. The mask keeps the
            // three colour bytes, since a grabbed pixel has nothing above them and clNone does.
            EXPECT_EQ(pixelAt(img, left + 8, 1 + 8), platform::ColorToRGB(text) & 0xFFFFFF) << "the arrow";
        }
    }
}

// An up-down date picker gets the painted button and the button edge as a calendar one does; a time picker
// gets the button edge.
TEST_F(Picker, TheUpDownDateAndTheTimeKindsGetTheFlatButtonParts)
{
    p->SetMetroStyle(true);
    p->SetColor(0xFFFFFF);
    p->SetKind(dkDate);
    p->SetDateMode(dmUpDown);
    // With a button colour the button is filled in that colour. The second half of the test takes
    // the colour away again and sets a border colour, so that the edge round the button is drawn
    // instead.
    p->SetButtonColor(0x00F0D0B0);
    QApplication::processEvents();
    QImage img = p->grab().toImage();
    EXPECT_EQ(pixelAt(img, img.width() - 2, img.height() / 2), TColor(0x00F0D0B0)) << "the painted button";

    p->SetKind(dkTime);
    p->SetButtonColor(clNone);
    p->SetBorderColor(0x00C08040);
    auto* other = new QLineEdit(&win);
    other->setGeometry(10, 10, 60, 22);
    other->show();
    other->setFocus();
    QApplication::processEvents();
    // The plain ring in the button face colour belongs to the resting state, so the focus must
    // have left the picker first.
    ASSERT_FALSE(p->IsHotOrFocused());
    img = p->grab().toImage();
    const int W = img.width(), H = img.height(), cw = W - 4, bw = p->ButtonWidth();
    EXPECT_EQ(pixelAt(img, cw - bw + 1, H / 2), platform::ColorToRGB(clBtnFace)) << "the button edge's ring";
}

TEST_F(Picker, TheHoveredButtonTakesItsHotColourAsGiven)
{
    p->SetKind(dkDate);
    p->SetDateTime(day(2024, 3, 5));
    p->SetMetroStyle(true);
    p->SetColor(0xFFFFFF);
    p->SetButtonColor(0x00F0D0B0);
    p->SetButtonTextColor(0x00402000);
    QApplication::processEvents();
    const int W = p->width();
    const QPoint inButton(W - 13, 15);  // below the arrow, inside the filled part
    EXPECT_EQ(pixelAt(p->grab().toImage(), inButton.x(), inButton.y()), TColor(0x00F0D0B0)) << "not hovered";
    auto hover = [&] {
        // The move is sent directly with no button held. It points at the button but not at the
        // sampled pixel, so the test shows that the whole face changes and not just the place
        // under the mouse.
        QMouseEvent move(QEvent::MouseMove, QPointF(W - 5, 10), p->mapToGlobal(QPointF(W - 5, 10)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(p, &move);
        QApplication::processEvents();
        return pixelAt(p->grab().toImage(), inButton.x(), inButton.y());
    };
    EXPECT_EQ(hover(), TColor(0xFFFFFF)) << "no hot colour: nothing filled";
    // 0x000000FF is red in TColor order. The mouse is moved again, so the check covers the picture
    // of a button hovered with a hot colour set.
    p->SetButtonColorHot(0x000000FF);
    EXPECT_EQ(hover(), TColor(0x0000FF));
}
