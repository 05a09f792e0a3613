// The date/time picker: the value of its kinds (the embedded time part of the date-and-time kind, Date keeping
// the time of day), typing with real keys, the date limits, the field advance after digits, the attached label
// in every position, and what it looks like.
#include "DropDownTestKind.h"
#include "controls/dropdown/AdvDateTimePicker.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTest>

#include <functional>

#include <cmath>

namespace {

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
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    void typeKeys(QWidget* w, const QString& s)
    {
        for (const QChar c : s) QTest::keyClick(w, c.toLatin1());
        QApplication::processEvents();
    }
    LocaleSettingsOverride locale{LocaleSettings{u'.', u',', u'/', u':', QStringLiteral("dd/MM/yyyy")}};
    QWidget win;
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
    p->TimePicker()->SetBaseDateTime(day(1999, 1, 1) + at(17, 45, 10));
    EXPECT_DOUBLE_EQ(p->DateTime(), day(2024, 3, 5) + at(17, 45, 10)) << "the control's date, the time part's time";
    EXPECT_DOUBLE_EQ(p->Time(), at(17, 45, 10));

    p->SetKind(dkDate);
    EXPECT_EQ(p->TimePicker(), nullptr) << "another kind frees the time part";
    p->SetKind(dkDateTime);
    EXPECT_NE(p->TimePicker(), nullptr);
}

TEST_F(Picker, SettingTheDateKeepsTheTimeOfDayButDropsItsMilliseconds)
{
    p->SetKind(dkDate);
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
    p->setSelectedSection(QDateTimeEdit::DaySection);
    QApplication::processEvents();
    typeKeys(p, QStringLiteral("15"));
    EXPECT_EQ(p->date(), QDate(2020, 1, 15));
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
    QTest::keyClick(p, Qt::Key_Up);
    EXPECT_EQ(p->date(), QDate(2024, 1, 20)) << "no step past the maximum";
    p->SetDateTime(day(2023, 5, 5));
    EXPECT_EQ(p->date(), QDate(2024, 1, 10)) << "a value below the minimum becomes the minimum";
    p->SetMinDate(0);
    p->SetDateTime(day(2023, 5, 5));
    EXPECT_EQ(p->date(), QDate(2023, 5, 5)) << "0 means no limit";
}

TEST_F(Picker, TheCalendarOpensByAClickOnTheButtonAndTheDateFollowsItsKeysWithinTheLimits)
{
    p->SetKind(dkDate);
    p->SetFormat(QStringLiteral("dd.MM.yyyy"));
    p->SetDateTime(day(2024, 3, 5));
    p->SetMaxDate(day(2024, 3, 7));
    QStringList events;
    p->OnDropDown = [&](TObject*) { events << "down"; };
    p->OnCloseUp = [&](TObject*) { events << "up"; };
    p->OnChange = [&](TObject*) { events << "change"; };
    const auto calendarKey = [](Qt::Key k) {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, k);
        QApplication::processEvents();
    };
    const auto openByClick = [&] {
        events.clear();
        QTest::mouseClick(p, Qt::LeftButton, Qt::NoModifier, QPoint(p->width() - 6, p->height() / 2));
        QApplication::processEvents();
    };
    openByClick();
    ASSERT_TRUE(p->DroppedDown());
    ASSERT_TRUE(p->calendarWidget()->isVisible());
    EXPECT_EQ(events, QStringList{"down"});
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
    p->SetFormat(QStringLiteral("dd.MM.yyyy"));
    p->SetAutoTab(true);
    p->SetDateTime(day(2020, 6, 15) + at(9, 0, 0));
    p->setFocus();
    QApplication::processEvents();
    p->setSelectedSection(QDateTimeEdit::YearSection);
    QApplication::processEvents();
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
    typeKeys(p, QStringLiteral("0"));
    EXPECT_EQ(p->currentSection(), QDateTimeEdit::DaySection) << "\"0\" leaves the day unchanged";
    typeKeys(p, QStringLiteral("7"));
    EXPECT_EQ(p->date(), QDate(2020, 6, 7));
    EXPECT_EQ(p->currentSection(), QDateTimeEdit::MonthSection);
}

TEST_F(Picker, InTheTimeKindADigitLeavingTheTimeUnchangedDoesNotMoveOn)
{
    p->SetKind(dkTime);
    p->SetTimeFormat(QStringLiteral("HH:mm:ss"));
    p->SetAutoTab(true);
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
    const int w = l->width(), h = l->height();
    const int cw = l->fontMetrics().horizontalAdvance(QStringLiteral("Start"));
    const int L = 150, T = 80, W = 200, H = 22;
    const int centred = T + (H - h) / 2;
    struct Case {
        TLabelPosition pos;
        QPoint at;
    };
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
    EXPECT_EQ(l->geometry().bottom() + 1 + 4, T) << "the label's bottom 4 pixels above the control";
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

TEST_F(Picker, AClickOnTheLabelFocusesThePickerAndFiresOnLabelClick)
{
    int clicks = 0;
    p->OnLabelClick = [&](TObject* s) { clicks += s == p; };
    p->SetLabelCaption(QStringLiteral("When"));
    QTest::mouseClick(p->PickerLabel(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(p->hasFocus() || p->isAncestorOf(QApplication::focusWidget()));
}

// ---- The check box ----

namespace {

// The picker's own line edit (not the embedded time picker's).
QLineEdit* fieldsOf(TCustomDateTimePicker* p)
{
    return p->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

TEST_F(Picker, TheCheckBoxIsToggledByAClickOnItAndBySpace)
{
    struct Case {
        const char* name;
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
        p->SetDateTime(value);
        p->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(p->Checked()) << "a date set is a checked date";
        ASSERT_FALSE(p->CheckBoxRect().isEmpty());
        EXPECT_TRUE(p->rect().contains(p->CheckBoxRect()));
        int changes = 0;
        p->OnChange = [&](TObject*) { ++changes; };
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
        p->OnChange = nullptr;
    }
}

TEST_F(Picker, AnUncheckedPickerIsCheckedByADateTheUserOrTheProgramSets)
{
    p->SetKind(dkDate);
    p->SetShowCheckbox(true);
    p->SetDateTime(day(2020, 1, 1));
    int changes = 0;
    p->OnChange = [&](TObject*) { ++changes; };
    p->SetChecked(false);
    EXPECT_EQ(changes, 0) << "the program's SetChecked is no user change";
    p->setFocus();
    QApplication::processEvents();
    p->setSelectedSection(QDateTimeEdit::DaySection);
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
    EXPECT_TRUE(p->Checked());
    p->SetShowCheckbox(true);
    EXPECT_GT(fieldsOf(p)->textMargins().left(), p->CheckBoxRect().width()) << "the text starts after the box";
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
