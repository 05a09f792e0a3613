// The check box of the grid's date and date-and-time editors, driven with real keys and clicks: Space or a
// click on the box clears the date and Enter then writes an empty cell; the next cell's date opens checked.
// The date editor's window-colour frame, the flat picker's classic border, and the dropped calendar with its
// today line and circle, its week numbers and its size.
#include "controls/dropdown/DropDownTestKind.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/GridDatePickers.h"
#include "common/TestSupport.h"
#include "EditTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QLocale>
#include <QCalendarWidget>
#include <QPalette>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>
#include <utility>

namespace {

// A grid of 4 columns and 6 rows, editing on, in a shown window; the C locale's times and day-first dates.
class DateCheckGrid : public testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        win.resize(600, 260);
        g = new TZurIrovodUdav(&win);
        g->SetBounds(0, 0, 520, 240);
        g->SetColCount(4);
        g->SetRowCount(6);
        g->SetColWidths(2, 200);
        ShowForEditing(win, *g, other);
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : g; }
    // Escape in the open calendar.
    void closeCalendar()
    {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
        QApplication::processEvents();
    }
    void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    // Opens the editor of kind K on (2, Row) holding Text.
    void open(TEditorType K, int Row, const QString& Text)
    {
        g->OnGetEditorType = [K](TObject*, int, int, TEditorType& e) { e = K; };
        g->SetCells(2, Row, Text);
        g->SetRow(Row);
        g->SetCol(2);
        g->SetFocus();
        key(Qt::Key_F2);
        QApplication::processEvents();
    }

    LocaleSettingsOverride locale{LocaleSettings{u'.', u',', u'/', u':', QStringLiteral("dd/MM/yyyy")}};
    QWidget win;
    TZurIrovodUdav* g = nullptr;
    QLineEdit* other = nullptr;
};

struct Case {
    const char* name;
    TEditorType kind;
    QString cell;
    QString nextCell;
    bool byClick;
};


TCustomDateTimePicker* pickerOf(TZurIrovodUdav& g, TEditorType k)
{
    if (k == edDateTimeEdit) return g.DateAndTimePicker();
    return g.DateTimePicker();
}

}  // namespace

TEST_F(DateCheckGrid, AClearedCheckBoxWritesAnEmptyCellAndTheNextDateOpensChecked)
{
    const Case cases[] = {
        {"date by Space", edDateEdit, "05/03/2024", "07/03/2024", false},
        {"date by click", edDateEdit, "05/03/2024", "07/03/2024", true},
        {"up-down date by Space", edDateEditUpDown, "05/03/2024", "07/03/2024", false},
        {"date and time by Space", edDateTimeEdit, "05/03/2024 10:30:00", "07/03/2024 11:45:00", false},
        {"date and time by click", edDateTimeEdit, "05/03/2024 10:30:00", "07/03/2024 11:45:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCustomDateTimePicker* p = pickerOf(*g, c.kind);
        p->SetShowCheckbox(true);
        QStringList validated;
        g->OnCellValidate = [&](TObject*, int, int, QString& Value, bool&) { validated << Value; };
        open(c.kind, 1, c.cell);
        ASSERT_TRUE(p->isVisible());
        EXPECT_TRUE(p->Checked());
        if (c.byClick) clickAt(p, p->CheckBoxRect().center());
        else key(Qt::Key_Space);
        EXPECT_FALSE(p->Checked());
        ASSERT_TRUE(p->isVisible()) << "the edit goes on";
        key(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(p->isVisible());
        EXPECT_EQ(g->Cells(2, 1), QString()) << "no date: an empty cell";
        for (const QString& v : validated) EXPECT_EQ(v, QString()) << "the validation sees the empty value";

        // The editor is made once: the next cell's date is a date again.
        open(c.kind, 2, c.nextCell);
        ASSERT_TRUE(p->isVisible());
        EXPECT_TRUE(p->Checked());
        key(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(g->Cells(2, 2), c.nextCell);
        p->SetShowCheckbox(false);
        g->OnCellValidate = nullptr;
    }
}

TEST_F(DateCheckGrid, AnUncheckedTimeEditorStillStoresItsTime)
{
    // The check box is the date kinds' "no date"; the time kind stores its picker text either way.
    TCustomDateTimePicker* p = pickerOf(*g, edTimeEdit);
    p->SetShowCheckbox(true);
    open(edTimeEdit, 1, "10:30:00");
    ASSERT_TRUE(p->isVisible());
    key(Qt::Key_Space);
    EXPECT_FALSE(p->Checked());
    key(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g->Cells(2, 1), "10:30:00");
    p->SetShowCheckbox(false);
}

TEST_F(DateCheckGrid, ScreenOfTheUncheckedDateEditorOverItsCell)
{
    g->DateTimePicker()->SetShowCheckbox(true);
    open(edDateEdit, 1, "05/03/2024");
    key(Qt::Key_Space);
    ASSERT_FALSE(g->DateTimePicker()->Checked());
    // The cell's font colour is the picker's own: unchecked, its fields still read grey.
    const QLineEdit* fields = g->DateTimePicker()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->palette().color(QPalette::Text), platform::ToQColor(clGrayText));
    testsupport::RenderToPng(&win, "grid_date_editor_unchecked");
    key(Qt::Key_Escape);
}

namespace {

TColor pixelAt(const QImage& img, int x, int y)
{
    const QRgb c = img.pixel(x, y);
    return static_cast<TColor>(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16));
}

using XY = std::initializer_list<std::pair<int, int>>;

// A day of today's month other than today (today itself when the month has no other).
QDate otherDayThisMonth()
{
    const QDate t = QDate::currentDate();
    return t.day() > 1 ? t.addDays(-1) : t.addDays(1);
}

// Pixels that differ between two grabs of the same size, and their bounding box.
QRect differing(const QImage& a, const QImage& b, int& count)
{
    QRect box;
    count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++count;
                box |= QRect(x, y, 1, 1);
            }
    return box;
}

}  // namespace

TEST_F(DateCheckGrid, TheDateEditorIsFramedInTheWindowColourSoThatItBlendsIntoTheCell)
{
    open(edDateEdit, 1, "05/03/2024");
    TGridDatePicker* p = g->DateTimePicker();
    ASSERT_TRUE(p->isVisible());
    const QImage img = p->grab().toImage();
    const int W = img.width(), H = img.height();
    const TColor window = platform::ColorToRGB(clWindow);
    for (const auto& [x, y] : XY{{W / 2, 0}, {W / 2, 1}, {0, H / 2}, {1, H / 2}, {W - 1, H / 2}, {W - 2, H / 2},
                                 {W / 2, H - 1}, {W / 2, H - 2}, {0, 0}, {W - 1, H - 1}})
        EXPECT_EQ(pixelAt(img, x, y), window) << x << "," << y;
    testsupport::RenderToPng(&win, "grid_date_editor_framed");
    key(Qt::Key_Escape);
}

TEST_F(DateCheckGrid, TheFlatPickersClassicBorderFollowsCtl3DBorderColourAndBorderStyle)
{
    // The parent in a colour of its own, the picker's own background in another.
    QPalette wp = win.palette();
    wp.setColor(QPalette::Window, QColor(0xE0, 0xFF, 0xE0));
    win.setPalette(wp);
    auto* p = new TAsgDateTimePicker(&win);
    QPalette pp = p->palette();
    pp.setColor(QPalette::Window, QColor(0x90, 0x90, 0x90));
    pp.setColor(QPalette::Button, QColor(0x90, 0x90, 0x90));
    p->setPalette(pp);
    p->setGeometry(20, 200, 160, 22);
    p->SetBaseDateTime(platform::EncodeDate(2024, 3, 5));
    p->show();
    QApplication::processEvents();
    const TColor parent = 0x00E0FFE0;
    EXPECT_TRUE(p->Ctl3D());
    EXPECT_EQ(p->BorderColor(), clNone);
    // Without a border colour Ctl3D off paints no classic border.
    p->SetCtl3D(false);
    QApplication::processEvents();
    QImage img = p->grab().toImage();
    const int W = img.width(), H = img.height();
    EXPECT_NE(pixelAt(img, W / 2, 0), TColor(0xB99D7F));
    EXPECT_NE(pixelAt(img, W / 2, 0), parent);

    // With one: the outline in the themed frame colour, inside it the single style's top-left line in the
    // parent's colour.
    p->SetBorderColor(0x00204080);
    p->SetBorderStyle(dtbsSingle);
    QApplication::processEvents();
    img = p->grab().toImage();
    for (const auto& [x, y] : XY{{0, 0}, {W / 2, 0}, {W - 1, H / 2}, {W / 2, H - 1}, {0, H / 2}})
        EXPECT_EQ(pixelAt(img, x, y), TColor(0xB99D7F)) << x << "," << y;
    EXPECT_EQ(pixelAt(img, W / 2, 1), parent);
    EXPECT_EQ(pixelAt(img, 1, H / 2), parent);
    EXPECT_NE(pixelAt(img, W - 2, H / 2), parent) << "no line on the right";
    testsupport::RenderToPng(p, "asg_picker_classic_single");

    // No border style: the outline in the parent's colour.
    p->SetBorderStyle(dtbsNone);
    QApplication::processEvents();
    img = p->grab().toImage();
    for (const auto& [x, y] : XY{{W / 2, 0}, {W - 1, H / 2}, {W / 2, H - 1}, {0, H / 2}})
        EXPECT_EQ(pixelAt(img, x, y), parent) << x << "," << y;
    EXPECT_NE(pixelAt(img, 1, H / 2), parent) << "no inner line";

    // Metro style: the border colour's frame over it.
    p->SetMetroStyle(true);
    QApplication::processEvents();
    img = p->grab().toImage();
    EXPECT_EQ(pixelAt(img, W / 2, 0), TColor(0x00204080));
    EXPECT_EQ(pixelAt(img, W / 2, H - 1), TColor(0x00204080));
}

// The flat picker's version comes from its number; writing it changes nothing.
TEST_F(DateCheckGrid, TheFlatPickersVersionComesFromItsNumber)
{
    TAsgDateTimePicker p(&win);
    EXPECT_EQ(p.GetVersionNr(), 0x01000000);
    EXPECT_EQ(p.Version().toStdString(), "1.0.0.0");
    p.SetVersion(QStringLiteral("2.0.0.0"));
    EXPECT_EQ(p.Version().toStdString(), "1.0.0.0");
}

// The flat picker's painted button and the classic edge round it reach the window's right edge, with and
// without Ctl3D.
TEST_F(DateCheckGrid, TheFlatPickersButtonReachesTheWindowsRightEdge)
{
    auto* p = new TAsgDateTimePicker(&win);
    p->setGeometry(20, 200, 160, 22);
    p->SetBaseDateTime(platform::EncodeDate(2024, 3, 5));
    p->SetMetroStyle(true);
    p->SetColor(0xFFFFFF);
    p->SetButtonColor(0x00F0D0B0);
    p->SetButtonTextColor(0x00402000);
    p->show();
    for (bool ctl3d : {true, false}) {
        SCOPED_TRACE(ctl3d);
        p->SetCtl3D(ctl3d);
        QApplication::processEvents();
        const QImage img = p->grab().toImage();
        const int W = img.width(), H = img.height();
        EXPECT_EQ(pixelAt(img, W - 2, H / 2), TColor(0x00F0D0B0)) << "the face one pixel inside the right edge";
    }
}

TEST_F(DateCheckGrid, TheDroppedCalendarShowsTodayAtItsFootAndCirclesIt)
{
    open(edDateEdit, 1, otherDayThisMonth().toString("dd/MM/yyyy"));
    TGridDatePicker* p = g->DateTimePicker();
    EXPECT_TRUE(p->ShowToday());
    EXPECT_TRUE(p->ShowTodayCircle());
    QStringList events;
    g->OnDatePickerDropDown = [&](TObject*, int, int) { events << "down"; };
    p->DropDownCalendar();
    QApplication::processEvents();
    TMonthCalendar* cal = p->MonthCalendar();
    ASSERT_TRUE(p->DroppedDown());
    ASSERT_TRUE(cal->isVisible());
    EXPECT_EQ(events, QStringList{"down"});

    // The calendar sits at the pop-up's corner at its minimum size and 2 pixels more.
    const QSize withFoot = cal->minimumSizeHint();
    EXPECT_EQ(cal->geometry(), QRect(QPoint(0, 0), withFoot + QSize(2, 2)));
    EXPECT_EQ(cal->window()->size(), withFoot + QSize(2, 2));

    // Today's line at the foot, in the picker's date format.
    const QRect foot = cal->TodayRect();
    ASSERT_FALSE(foot.isEmpty());
    EXPECT_EQ(foot.bottom(), cal->height() - 1);
    EXPECT_EQ(cal->TodayText(), "Today: " + QDate::currentDate().toString("dd/MM/yyyy"));
    const QImage shown = cal->grab().toImage();
    int ink = 0;
    for (int y = foot.top(); y <= foot.bottom(); ++y)
        for (int x = foot.left(); x <= foot.right(); ++x) ink += qGray(shown.pixel(x, y)) < 100;
    EXPECT_GT(ink, 30) << "the line's text is drawn";
    testsupport::RenderToPng(cal->window(), "grid_date_calendar_today");

    // The circle: what switching it off takes away lies inside one day's cell (and the foot's sample).
    cal->SetShowTodayCircle(false);
    QApplication::processEvents();
    const QImage plain = cal->grab().toImage();
    const QImage upper = shown.copy(0, 0, shown.width(), foot.top());
    int n = 0;
    const QRect circle = differing(upper, plain.copy(0, 0, plain.width(), foot.top()), n);
    EXPECT_GT(n, 12) << "a ring of pixels";
    EXPECT_LE(circle.width(), cal->width() / 7 + 2) << "one cell wide";
    EXPECT_LE(circle.height(), cal->height() / 7) << "one cell high";
    int footN = 0;
    differing(shown.copy(foot), plain.copy(foot), footN);
    EXPECT_GT(footN, 0) << "the foot's sample circle goes too";
    closeCalendar();
    ASSERT_FALSE(p->DroppedDown());
    key(Qt::Key_Escape);
}

TEST_F(DateCheckGrid, WithoutShowTodayAndWithWeekNumbersTheCalendarHasNoFootAndNumbersItsWeeks)
{
    TGridDatePicker* p = g->DateTimePicker();
    p->SetShowToday(false);
    p->SetWeeknumbers(true);
    open(edDateEdit, 1, "05/03/2024");
    p->DropDownCalendar();
    QApplication::processEvents();
    TMonthCalendar* cal = p->MonthCalendar();
    ASSERT_TRUE(cal->isVisible());
    EXPECT_TRUE(cal->TodayRect().isEmpty());
    EXPECT_TRUE(cal->WeekNumbers());
    EXPECT_EQ(cal->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    const QSize bare = cal->minimumSizeHint();
    EXPECT_EQ(cal->window()->size(), bare + QSize(2, 2));
    EXPECT_EQ(cal->geometry(), QRect(QPoint(0, 0), bare + QSize(2, 2)));
    cal->SetShowToday(true);
    EXPECT_GT(cal->minimumSizeHint().height(), bare.height()) << "the foot line takes room of its own";
    cal->SetShowToday(false);
    testsupport::RenderToPng(cal->window(), "grid_date_calendar_weeknumbers");
    closeCalendar();
    key(Qt::Key_Escape);
}

TEST_F(DateCheckGrid, AClickOnTheTodayLinePicksTodayAndClosesTheCalendar)
{
    open(edDateEdit, 1, "15/01/2020");
    TGridDatePicker* p = g->DateTimePicker();
    QStringList events;
    g->OnDatePickerCloseUp = [&](TObject*, int, int) { events << "up"; };
    p->DropDownCalendar();
    QApplication::processEvents();
    TMonthCalendar* cal = p->MonthCalendar();
    ASSERT_TRUE(cal->isVisible());
    QTest::mouseClick(cal, Qt::LeftButton, Qt::NoModifier, cal->TodayRect().center());
    QApplication::processEvents();
    EXPECT_FALSE(p->DroppedDown());
    EXPECT_EQ(p->date(), QDate::currentDate());
    EXPECT_EQ(events, QStringList{"up"});
    key(Qt::Key_Return);
    EXPECT_EQ(g->Cells(2, 1), QDate::currentDate().toString("dd/MM/yyyy"));
}

// A typed digit that changes a field moves the date editor's input to the next field (not Qt's own advance):
// without a custom format for a changed day or month, with one unless the changed field ends the format; the
// time kind when hour, minute or second changed.
TEST_F(DateCheckGrid, ATypedDigitThatChangesAFieldMovesTheInputToTheNextField)
{
    struct AdvanceCase {
        const char* name;
        TEditorType kind;
        QString format;
        QString cell;
        int startField;
        QString typed;
        int field;
        QString text;
    };
    const AdvanceCase cases[] = {
        {"a half-typed day stays", edDateEdit, "", "05/03/2024", 0, "0", 0, "0/03/2024"},
        {"a typed day moves on", edDateEdit, "", "05/03/2024", 0, "07", 1, "07/03/2024"},
        {"a typed month moves on", edDateEdit, "", "05/03/2024", 1, "11", 2, "05/11/2024"},
        {"a format's month before its year moves on", edDateEdit, "MM/dd/yyyy", "05/03/2024", 0, "04", 1,
         "04/05/2024"},
        {"an hour left as it was stays", edTimeEdit, "", "00:30:00", 0, "0", 0, "0:30:00"},
        {"a typed hour moves on", edTimeEdit, "", "00:30:00", 0, "09", 1, "09:30:00"},
        {"a typed minute moves on", edTimeEdit, "", "10:30:00", 1, "45", 2, "10:45:00"},
    };
    TGridDatePicker* p = g->DateTimePicker();
    EXPECT_FALSE(p->AutoTab()) << "the grid's date editor moves on by itself, not by the platform's advance";
    int row = 1;
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        p->SetFormat(c.format);
        open(c.kind, row, c.cell);
        ASSERT_TRUE(p->isVisible());
        p->SelectField(c.startField);
        QTest::keyClicks(p, c.typed);
        QApplication::processEvents();
        EXPECT_EQ(p->currentSectionIndex(), c.field);
        EXPECT_EQ(p->Text(), c.text);
        key(Qt::Key_Escape);
        QApplication::processEvents();
        row = row % 5 + 1;
    }
    p->SetFormat(QString());
}

namespace {
// A descendant that counts the field-advance steps it is asked for.
class CountingDatePicker : public TGridDatePicker {
public:
    using TGridDatePicker::TGridDatePicker;
    int shifts = 0;

protected:
    void ShiftFieldFocus() override
    {
        ++shifts;
        TGridDatePicker::ShiftFieldFocus();
    }
};
}  // namespace

TEST_F(DateCheckGrid, EveryTypedDigitReachesTheFieldAdvanceStepOfADescendantThroughItsMessage)
{
    CountingDatePicker p(g);
    p.setGeometry(10, 10, 150, 22);
    p.SetBaseDateTime(QtToDateTime(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
    p.show();
    p.setFocus();
    QApplication::processEvents();
    QTest::keyClicks(&p, "07");
    EXPECT_EQ(p.shifts, 0) << "the step runs once the edit has taken the digit";
    QApplication::processEvents();
    EXPECT_EQ(p.shifts, 2);
    EXPECT_EQ(p.currentSectionIndex(), 1);
    QTest::keyClick(&p, Qt::Key_Minus);
    QApplication::processEvents();
    EXPECT_EQ(p.shifts, 2) << "no digit, no advance";
    QEvent shift{static_cast<QEvent::Type>(DTPShiftFocusMsg)};
    ASSERT_NE(DTPShiftFocusMsg, 0);
    EXPECT_EQ(int(DTPShiftFocusMsg), PickerShiftFocusMsg) << "one message, registered by name";
    QCoreApplication::sendEvent(&p, &shift);
    EXPECT_EQ(p.shifts, 3) << "the message itself runs the step";
    // ReCreate lays the window out anew and keeps what the picker holds.
    p.ReCreate();
    QApplication::processEvents();
    EXPECT_EQ(p.date(), QDate(2024, 3, 7));
    EXPECT_TRUE(p.isVisible());
}

TEST_F(DateCheckGrid, EnterKeepsTheValueTheValidationGaveTheCell)
{
    g->OnCellValidate = [](TObject*, int, int, QString& Value, bool& Valid) {
        Value = QStringLiteral("01/01/2000");
        Valid = true;
    };
    open(edDateEdit, 1, "05/03/2024");
    ASSERT_TRUE(g->DateTimePicker()->isVisible());
    key(Qt::Key_Up);
    key(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(g->DateTimePicker()->isVisible());
    EXPECT_EQ(g->Cells(2, 1), "01/01/2000");
}

// The pickers' notifications are the grid's handlers: change, time change, close-up and drop-down reach the
// grid's events with the current cell; with DirectDateClose a close-up ends the edit.
TEST_F(DateCheckGrid, ThePickersNotificationsAreTheGridsHandlers)
{
    TGridDatePicker* p = g->DateTimePicker();
    TGridDateTimePicker* dt = g->DateAndTimePicker();
    ASSERT_TRUE(p->OnChange && p->OnCloseUp && p->OnDropDown);
    ASSERT_TRUE(dt->OnCloseUp && dt->OnTimeChange);
    std::vector<std::string> seen;
    g->OnDatePickerCloseUp = [&](TObject* Sender, int ARow, int ACol) {
        EXPECT_EQ(Sender, g);
        seen.push_back("close " + std::to_string(ACol) + "," + std::to_string(ARow));
    };
    g->OnDatePickerDropDown = [&](TObject* Sender, int ARow, int ACol) {
        EXPECT_EQ(Sender, g);
        seen.push_back("drop " + std::to_string(ACol) + "," + std::to_string(ARow));
    };
    g->OnDateTimeChange = [&](TObject*, int ACol, int ARow, TDateTime) {
        seen.push_back("time " + std::to_string(ACol) + "," + std::to_string(ARow));
    };
    open(edDateEdit, 3, "05/03/2024");
    ASSERT_TRUE(p->isVisible());
    p->OnDropDown(p);
    p->OnCloseUp(p);
    EXPECT_TRUE(p->isVisible()) << "without DirectDateClose the edit goes on";
    g->MouseActions().SetDirectDateClose(true);
    p->OnCloseUp(p);
    EXPECT_FALSE(p->isVisible());
    g->MouseActions().SetDirectDateClose(false);
    seen.clear();
    open(edDateTimeEdit, 4, "05/03/2024 10:30:00");
    dt->OnTimeChange(dt);
    dt->OnCloseUp(dt);
    const std::vector<std::string> expected = {"time 2,4", "close 2,4"};
    EXPECT_EQ(seen, expected);
    key(Qt::Key_Escape);
}

TEST_F(DateCheckGrid, TabOutOfTheDateAndTimeEditorKeepsDateAndTime)
{
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goTabs);
    g->SetOptions(o);
    open(edDateTimeEdit, 1, "05/03/2024 10:30:00");
    ASSERT_TRUE(g->DateAndTimePicker()->isVisible());
    key(Qt::Key_Up);
    key(Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(g->Cells(2, 1), "06/03/2024 10:30:00");
    EXPECT_EQ(g->Col(), 3) << "Tab moved on";
    if (g->DateAndTimePicker()->isVisible()) key(Qt::Key_Escape);
}
