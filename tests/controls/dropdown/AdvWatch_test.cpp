// The analog clock: face geometry, hand angles, the time set by clicks and keys, the hand animation,
// and every look preset rendered.
#include "controls/dropdown/AdvWatch.h"
#include "platform/Forms.h"
#include "common/PixelTestSupport.h"
#include "common/TestSupport.h"

#include "platform/ClassErrors_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPalette>
#include <QTest>
#include <QTime>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace {

TDateTime at(int h, int m, int s = 0) { return platform::EncodeTime(h, m, s, 0); }

QString hhmm(TDateTime t)
{
    int h, m, s, ms;
    watch::DecodeTimeOfDay(t, h, m, s, ms);
    return QString::asprintf("%02d:%02d:%02d", h, m, s);
}

// A shown 180 x 180 clock without animation, so a click or key sets the time at once.
struct Clock {
    TAdvWatch w;
    Clock()
    {
        w.SetAnimation(false);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
};

TEST(WatchGeometry, AFaceOfTheClientSizeLessTwentyCentredInIt)
{
    TAdvWatch w;
    const TWatchGeometry g = w.Geometry();
    EXPECT_EQ(g.Face, Rect(10, 10, 170, 170));
    EXPECT_EQ(g.CX, 90);
    EXPECT_EQ(g.CY, 90);
    EXPECT_EQ(g.R, 80);
    EXPECT_EQ(w.GetFaceRect(), g.Face);
    w.Appearance().SetSize(100);
    EXPECT_EQ(w.GetFaceRect(), Rect(40, 40, 140, 140));
    EXPECT_EQ(w.Geometry().Face, w.GetFaceRect());
    w.Appearance().SetSize(500);  // limited to the client area
    EXPECT_EQ(w.GetFaceRect(), Rect(0, 0, 180, 180));
    w.resize(200, 100);
    w.Appearance().SetSize(0);
    EXPECT_EQ(w.GetFaceRect(), Rect(60, 10, 140, 90));
}

// A descendant's paint step is what the window's paint requests reach; calling the base paints the clock.
TEST(WatchPaint, ADescendantsPaintStepIsReached)
{
    struct OwnPaint : TAdvWatch {
        int painted = 0;
        void PaintFace() override
        {
            ++painted;
            TAdvWatch::PaintFace();
        }
    };
    OwnPaint w;
    w.SetAnimation(false);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.painted > 0; }));
    const int before = w.painted;
    w.SetTime(at(3, 0));  // the hands move: the control is painted again
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.painted > before; }));
}

struct Angles {
    int h, m, s;
    double hour, minute, second;
    TPoint hourTip;  // at half the radius of a 180 x 180 clock
};

class WatchHands : public ::testing::TestWithParam<Angles> {};

TEST_P(WatchHands, PointAtTheirAngles)
{
    const Angles& a = GetParam();
    double h, m, s;
    TAdvWatch::HandAngles(a.h, a.m, a.s, h, m, s);
    EXPECT_DOUBLE_EQ(h, a.hour);
    EXPECT_DOUBLE_EQ(m, a.minute);
    EXPECT_DOUBLE_EQ(s, a.second);
    TAdvWatch w;
    EXPECT_EQ(w.Geometry().At(h, 0.5), a.hourTip);
}

INSTANTIATE_TEST_SUITE_P(Table, WatchHands, ::testing::Values(
    Angles{0, 0, 0, 0, 0, 0, {90, 50}}, Angles{3, 0, 0, 90, 0, 0, {130, 90}},
    Angles{6, 0, 30, 180, 0, 180, {90, 130}}, Angles{9, 45, 0, 292.5, 270, 0, {53, 75}},
    Angles{12, 30, 0, 15, 180, 0, {100, 51}}, Angles{23, 59, 59, 359.5, 354, 354, {90, 50}}));

struct ClickCase {
    const char* what;
    TDateTime start;
    int x, y;
    const char* shows;
};

class WatchClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(WatchClicks, SetTheHourInsideTheFaceAndTheMinuteOutside)
{
    Clock c;
    c.w.SetTime(GetParam().start);
    QTest::mouseClick(&c.w, Qt::LeftButton, {}, QPoint(GetParam().x, GetParam().y));
    EXPECT_EQ(hhmm(c.w.Time()), GetParam().shows) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Table, WatchClicks, ::testing::Values(
    ClickCase{"centre, morning", at(1, 10), 90, 90, "05:10:00"},
    ClickCase{"centre, afternoon", at(13, 10), 90, 90, "17:10:00"},
    ClickCase{"left of 12, morning", at(1, 10), 82, 40, "12:10:00"},
    ClickCase{"left of 12, afternoon", at(13, 10), 82, 40, "00:10:00"},
    ClickCase{"right of 12, morning", at(1, 10), 98, 40, "00:10:00"},
    ClickCase{"right of 12, afternoon", at(13, 10), 98, 40, "12:10:00"},
    ClickCase{"3 o'clock", at(1, 10), 150, 90, "03:10:00"},
    ClickCase{"corner: minute 23", at(1, 10), 175, 175, "01:23:00"},
    ClickCase{"top left corner: minute 53", at(1, 10), 4, 4, "01:53:00"},
    ClickCase{"AM/PM box", at(9, 30), 90, 112, "21:30:00"},
    ClickCase{"AM/PM box back", at(21, 30), 90, 112, "09:30:00"}));

TEST(WatchClicks, TheAmPmBoxIsBelowTheCentre)
{
    TAdvWatch w;
    const TRect box = w.GetAMPMRect();
    EXPECT_TRUE(box.Left <= 90 && box.Right > 90 && box.Top <= 112 && box.Bottom > 112)
        << box.Left << "," << box.Top << "," << box.Right << "," << box.Bottom;
    w.SetShowAMPM(false);
    EXPECT_EQ(w.GetAMPMRect(), Rect(-1, -1, -1, -1));
}

struct KeyCase {
    TDateTime start;
    int key;
    const char* shows;
};

class WatchKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WatchKeys, MoveHourAndMinute)
{
    TAdvWatch w;
    w.SetAnimation(false);
    w.SetTime(GetParam().start);
    w.HandleWatchKey(GetParam().key);
    EXPECT_EQ(hhmm(w.Time()), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(Table, WatchKeys, ::testing::Values(
    KeyCase{at(15, 5), Qt::Key_A, "03:05:00"}, KeyCase{at(3, 5), Qt::Key_A, "03:05:00"},
    KeyCase{at(3, 5), Qt::Key_P, "15:05:00"}, KeyCase{at(15, 5), Qt::Key_P, "15:05:00"},
    KeyCase{at(22, 10), Qt::Key_PageUp, "23:10:00"}, KeyCase{at(23, 10), Qt::Key_PageUp, "00:10:00"},
    KeyCase{at(1, 10), Qt::Key_PageDown, "00:10:00"}, KeyCase{at(0, 10), Qt::Key_PageDown, "23:10:00"},
    KeyCase{at(7, 10), Qt::Key_Home, "12:10:00"}, KeyCase{at(10, 45), Qt::Key_End, "11:00:00"},
    KeyCase{at(10, 20), Qt::Key_End, "10:00:00"}, KeyCase{at(23, 45), Qt::Key_End, "00:00:00"},
    KeyCase{at(10, 0), Qt::Key_Left, "09:59:00"}, KeyCase{at(0, 0), Qt::Key_Left, "23:59:00"},
    KeyCase{at(10, 7), Qt::Key_Left, "10:06:00"}, KeyCase{at(10, 59), Qt::Key_Right, "11:00:00"},
    KeyCase{at(10, 7), Qt::Key_Right, "10:08:00"}, KeyCase{at(10, 7), Qt::Key_Escape, "10:07:00"}));

TEST(WatchKeys, AreIgnoredWhileFollowingTheSystemTime)
{
    TAdvWatch w;
    w.SetAnimation(false);
    w.Settings().SetAuto(true);
    const TDateTime t = w.Time();
    w.HandleWatchKey(Qt::Key_Home);
    EXPECT_EQ(w.Time(), t);
    w.Settings().SetAuto(false);
}

// Following the system clock, the clock's Time is the system's date and time, not only its time of day.
TEST(WatchAuto, TimeIsTheSystemDateAndTime)
{
    TAdvWatch w;
    const QDate before = QDate::currentDate();
    w.Settings().SetAuto(true);
    const QDate after = QDate::currentDate();
    const TDateTime t = w.Time();
    const int day = int(std::floor(t));
    EXPECT_GE(day, int(platform::EncodeDate(before.year(), before.month(), before.day())));
    EXPECT_LE(day, int(platform::EncodeDate(after.year(), after.month(), after.day())));
    const QTime now = QTime::currentTime();
    EXPECT_NEAR((t - day) * 86400.0, now.msecsSinceStartOfDay() / 1000.0, 5.0) << "with the time of day";
    EXPECT_NEAR(w.GetDisplayTime(), t, 5.0 / 86400.0);
    w.Settings().SetAuto(false);
    // TimeOffset minutes are added to what the clock shows (into the next day too), not to Time.
    w.Settings().SetTimeOffset(24 * 60);
    w.Settings().SetAuto(true);
    EXPECT_NEAR(w.Time(), t, 5.0 / 86400.0);
    EXPECT_NEAR(w.GetDisplayTime(), w.Time() + 1, 5.0 / 86400.0);
    w.Settings().SetAuto(false);
}

TEST(WatchAnimation, StepsShrinkTowardsTheTargetAndReportOnce)
{
    TAdvWatch w;
    w.SetTime(at(10, 0));
    int changes = 0;
    w.OnChange = [&](TObject*) { ++changes; };
    w.SetMinute(45);
    EXPECT_EQ(hhmm(w.Time()), "10:00:00");  // nothing moves before the first step
    QStringList minutes;
    for (int i = 0; i < 100 && w.Animating(); ++i) {
        w.AnimationStep();
        minutes << hhmm(w.Time()).mid(3, 2);
    }
    EXPECT_FALSE(w.Animating());
    EXPECT_EQ(minutes.mid(0, 4), QStringList({"04", "08", "12", "15"}));
    EXPECT_EQ(hhmm(w.Time()), "10:45:00");
    EXPECT_EQ(changes, 1);
}

TEST(WatchAnimation, TheMinuteHandPassingTwelveMovesTheHourOn)
{
    TAdvWatch w;
    w.SetTime(at(10, 50));
    w.SetMinute(0);
    for (int i = 0; i < 100 && w.Animating(); ++i) w.AnimationStep();
    EXPECT_EQ(hhmm(w.Time()), "11:00:00");
}

TEST(WatchAnimation, AnHourAnimationEndsOnItsTarget)
{
    TAdvWatch w;
    w.SetTime(at(2, 0));
    int changes = 0;
    w.OnChange = [&](TObject*) { ++changes; };
    w.SetHour(20);
    for (int i = 0; i < 100 && w.Animating(); ++i) w.AnimationStep();
    EXPECT_EQ(hhmm(w.Time()), "20:00:00");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(w.AM());
}

// An animation factor of 0 divided by zero in every step.
TEST(WatchFaults, AnAnimationFactorBelowOneIsTakenAsOne)
{
    TAdvWatch w;
    w.SetAnimationFactor(0);
    EXPECT_EQ(w.AnimationFactor(), 1);
    w.SetTime(at(1, 0));
    w.SetMinute(30);
    w.AnimationStep();
    EXPECT_EQ(hhmm(w.Time()), "01:30:00");  // factor 1: the whole way in one step
}

// A target hour of 24 or more animated without end; set at once it raises the time encoding's conversion
// error and leaves the clock as it was.
TEST(WatchFaults, AnHourOutsideTheDayIsRefused)
{
    TAdvWatch w;
    w.SetTime(at(1, 0));
    for (int hour : {24, 25, 255, -1}) {
        w.SetHour(hour);
        EXPECT_FALSE(w.Animating()) << hour;
        EXPECT_EQ(hhmm(w.Time()), "01:00:00") << hour;
    }
    w.SetAnimation(false);
    EXPECT_THROW(w.SetHour(24), platform::EConvertError);
    EXPECT_EQ(hhmm(w.Time()), "01:00:00");
}

TEST(WatchFaults, AMinuteOfSixtyIsAnInvalidTime)
{
    TAdvWatch w;
    try {
        w.SetMinute(60);
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid time");
    }
    EXPECT_EQ(w.Time(), 0);
}

TEST(WatchStyles, PresetsSetTheirDesign)
{
    TAdvWatch w;
    w.SetStyle(wsClassic);  // the stored style: nothing changes
    EXPECT_EQ(w.Appearance().HourMarkLength(), 0);
    w.SetStyle(wsSuperNova);
    EXPECT_EQ(w.Appearance().HourMarkLength(), 40);
    EXPECT_EQ(w.Appearance().MinuteMarkLength(), 60);
    EXPECT_FALSE(w.ShowNumbers());
    w.SetStyle(wsSports);
    EXPECT_EQ(w.Appearance().CenterPointSize(), 50);
    EXPECT_EQ(w.Appearance().TickMarks(), tmQuartHours);
    w.SetShowAMPM(true);
    w.SetStyle(wsTower);
    EXPECT_TRUE(w.ShowAMPM());  // the tower keeps the AM/PM box as it was
    EXPECT_EQ(w.Appearance().AMPMColor(), 0xB1F0FEu);
    w.SetStyle(wsClassic);
    EXPECT_EQ(w.Appearance().HourMarkLength(), 8);
    EXPECT_EQ(w.Appearance().HourFont().Name(), "Comic Sans MS");
}

TEST(WatchStyles, ComponentStylesRecolourOnly)
{
    TAdvWatch w;
    TFont f = w.Appearance().HourFont();
    f.SetColor(0x123456);
    w.Appearance().SetHourFont(f);
    w.SetComponentStyle(tsCustom);
    EXPECT_EQ(w.Appearance().HourFont().Color(), 0u);
    EXPECT_EQ(w.Appearance().AMPMFont().Color(), 0u);
    EXPECT_EQ(w.Appearance().CenterPointOuterBorderColor(), 0u);
    EXPECT_EQ(w.Appearance().BackgroundColor(), 0xFFFFFFu);
    w.SetComponentStyle(tsOffice2007Obsidian);
    EXPECT_EQ(w.Appearance().BackgroundColor(), 0x5C534Cu);
    EXPECT_EQ(w.Appearance().HourPointer(), 0xF2F1F0u);
    EXPECT_EQ(w.Appearance().HourFont().Color(), 0xF2F1F0u);
    w.SetComponentStyle(tsOffice2010Silver);
    EXPECT_EQ(w.Appearance().HourPointerShadow(), 0xC0C0C0u);
    EXPECT_EQ(w.Appearance().HourFont().Color(), 0u);
}

TEST(WatchPaint, EveryPresetIsRendered)
{
    std::set<QByteArray> looks;
    for (int style = WatchStyleCount - 1; style >= 0; --style) {
        TAdvWatch w;
        w.SetStyle(TWatchStyle(style == 0 ? 1 : 0));
        w.SetStyle(TWatchStyle(style));
        w.SetTime(at(10, 8));
        TBitmap b;
        pixeltest::makeBitmap(b, 180, 180, 0x00FF00);
        w.PaintTo(b.Canvas());
        // The face covers the centre and the hands cross it; the hour hand points to about 10 o'clock.
        const TWatchGeometry g = w.Geometry();
        int onHand = 0;
        for (double k = 0.1; k < 0.46; k += 0.05) {
            const TPoint p = g.At(304, k);
            onHand += b.Pixel(p.X, p.Y) == platform::ColorToRGB(w.Appearance().HourPointer());
        }
        EXPECT_GE(onHand, 2) << style;
        const QImage& img = b.Image();
        looks.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()));
        testsupport::RenderToPng(&w, QString("watch_style_%1").arg(style));
    }
    EXPECT_EQ(looks.size(), std::size_t(WatchStyleCount));  // every preset looks different
}

// Assign copies without an event of its own; the picture's new content announces itself once, and the last
// three fields go through their setters, each raising OnChange when it changes the value.
TEST(WatchAppearanceAssign, RaisesOnChangeForThePictureAndItsLastThreeSetters)
{
    struct Case {
        const char* name;
        std::function<void(TWatchAppearance&)> change;
        int events;
    };
    const Case cases[] = {
        {"nothing differs", [](TWatchAppearance&) {}, 1},
        {"a plain field", [](TWatchAppearance& a) { a.SetBackgroundColor(0x123456); }, 1},
        {"the hour font", [](TWatchAppearance& a) { TFont f = a.HourFont(); f.SetSize(20); a.SetHourFont(f); }, 1},
        {"the picture", [](TWatchAppearance& a) {
             TBitmap b;
             pixeltest::makeBitmap(b, 6, 4, 0x0000FF);
             a.SetPicture(b);
         }, 1},
        {"CenterPointOuterBorderColor", [](TWatchAppearance& a) { a.SetCenterPointOuterBorderColor(0xFF); }, 2},
        {"TickMarks", [](TWatchAppearance& a) { a.SetTickMarks(tmHours); }, 2},
        {"HourMarkStyle", [](TWatchAppearance& a) { a.SetHourMarkStyle(hmsQuartDblLine); }, 2},
        {"all three", [](TWatchAppearance& a) {
             a.SetCenterPointOuterBorderColor(0xFF);
             a.SetTickMarks(tmNone);
             a.SetHourMarkStyle(hmsQuartDblLine);
         }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TWatchAppearance source, target;
        c.change(source);
        int events = 0;
        target.OnChange = [&](TObject*) { ++events; };
        target.Assign(source);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(target.CenterPointOuterBorderColor(), source.CenterPointOuterBorderColor());
        EXPECT_EQ(target.TickMarks(), source.TickMarks());
        EXPECT_EQ(target.HourMarkStyle(), source.HourMarkStyle());
        EXPECT_EQ(target.BackgroundColor(), source.BackgroundColor());
        EXPECT_EQ(target.HourFont().Size(), source.HourFont().Size());
        EXPECT_EQ(target.Picture().Width(), source.Picture().Width());
        if (!source.Picture().Empty()) EXPECT_EQ(target.Picture().Pixel(5, 3), 0x0000FFu);
    }
}

// A clock whose appearance got its picture through Assign shows it at the next paint.
TEST(WatchAppearanceAssign, APictureAssignedToTheClocksLookIsPainted)
{
    TAdvWatch w;
    w.SetShowAMPM(false);
    TBitmap before;
    pixeltest::makeBitmap(before, 180, 180);
    w.PaintTo(before.Canvas());
    TWatchAppearance look;
    TBitmap pic;
    pixeltest::makeBitmap(pic, 2, 2, 0x00FF00);
    pic.Canvas().SetPixels(1, 1, 0x0000FF);  // not the bottom-left colour: this quarter is drawn
    look.SetPicture(pic);
    w.Appearance().Assign(look);
    TBitmap after;
    pixeltest::makeBitmap(after, 180, 180);
    w.PaintTo(after.Canvas());
    EXPECT_NE(before.Pixel(170, 175), 0x0000FFu);
    EXPECT_EQ(after.Pixel(170, 175), 0x0000FFu);
}

TEST(WatchAppearanceDefaults, SetDefaultsGivesTheTableValuesWithoutAnEvent)
{
    TWatchAppearance a;
    a.SetBorderWidth(9);
    a.SetShape(wsRect);
    TBitmap pic;
    pixeltest::makeBitmap(pic, 3, 3, 0xFF);
    a.SetPicture(pic);
    int events = 0;
    a.OnChange = [&](TObject*) { ++events; };
    a.SetDefaults();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(a.BorderWidth(), 4);
    EXPECT_EQ(a.Shape(), wsCircle);
    EXPECT_TRUE(a.Picture().Empty());
    EXPECT_EQ(a.AMPMFont().Size(), 10);
}

// The face is drawn over the background the clock shows; a parent recoloured later shows round the face.
TEST(WatchPaint, TheFaceFollowsTheParentsNewBackground)
{
    QWidget parent;
    parent.resize(200, 200);
    parent.setAutoFillBackground(true);
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, QColor(255, 0, 0));
    parent.setPalette(pal);
    auto* w = new TAdvWatch(&parent);
    w->move(10, 10);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    EXPECT_EQ(w->grab().toImage().pixelColor(2, 2), QColor(255, 0, 0)) << "outside the round face";
    pal.setColor(QPalette::Window, QColor(0, 0, 255));
    parent.setPalette(pal);
    QApplication::processEvents();
    const QImage shot = w->grab().toImage();
    testsupport::RenderToPng(&parent, "watch_recoloured_parent");
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(0, 0, 255)) << "the new colour round the face";
    EXPECT_EQ(shot.pixelColor(177, 177), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(60, 90), QColor(255, 255, 255)) << "the face itself keeps its own colour";
}

TEST(WatchPaint, TickMarksAndNumbersFollowTheirSettings)
{
    auto render = [](TTickMarks marks, bool numbers) {
        TAdvWatch w;
        w.Appearance().SetTickMarks(marks);
        w.SetShowNumbers(numbers);
        w.SetShowAMPM(false);
        w.Appearance().SetCenterPointSize(0);
        w.Appearance().SetPointerStyle(psShortLine);  // draws no hands
        TBitmap b;
        pixeltest::makeBitmap(b, 180, 180);
        w.PaintTo(b.Canvas());
        return pixeltest::inked(b).size();
    };
    const auto none = render(tmNone, true);
    const auto quarters = render(tmQuartHours, false);
    const auto quartersNumbered = render(tmQuartHours, true);
    const auto hours = render(tmHours, true);
    const auto hoursNoNumbers = render(tmHours, false);
    const auto all = render(tmAll, true);
    EXPECT_EQ(none, render(tmNone, false));        // no marks and no numbers
    EXPECT_GT(quarters, none);
    EXPECT_GT(quartersNumbered, quarters);         // 3, 6, 9 and 12
    EXPECT_EQ(hours, hoursNoNumbers);              // hour marks never come with numbers
    EXPECT_GT(all, hours);
}

// Following the system clock, the AM/PM box follows the displayed time (system time plus the offset), at
// every painting of the hands.
TEST(WatchAuto, TheAmPmStateFollowsTheDisplayedTime)
{
    TAdvWatch w;
    for (int offset : {720, 0, 720, -720}) {
        SCOPED_TRACE(offset);
        w.Settings().SetTimeOffset(offset);
        w.Settings().SetAuto(true);
        TBitmap b;
        pixeltest::makeBitmap(b, 180, 180);
        w.PaintTo(b.Canvas());
        int h, m, s, ms;
        watch::DecodeTimeOfDay(w.GetDisplayTime(), h, m, s, ms);
        EXPECT_EQ(w.AM(), h < 12) << "displayed hour " << h;
    }
    w.Settings().SetAuto(false);
}

// The rows inside the AM/PM box, as the clock shows it now.
std::vector<std::vector<TColor>> ampmRows(TAdvWatch& w)
{
    TBitmap b;
    pixeltest::makeBitmap(b, w.width(), w.height());
    w.PaintTo(b.Canvas());
    const TRect box = w.GetAMPMRect();
    std::vector<std::vector<TColor>> rows;
    for (int y = box.Top + 1; y < box.Bottom - 1; ++y) {
        std::vector<TColor> row;
        for (int x = box.Left + 1; x < box.Right - 1; ++x) row.push_back(b.Pixel(x, y));
        rows.push_back(row);
    }
    return rows;
}

void handsOff(TAdvWatch& w)
{
    w.Appearance().SetPointerStyle(psShortLine);
    w.Appearance().SetCenterPointSize(0);
}

// Calls a function before each paint the widget gets.
struct PaintSpy : QObject {
    std::function<void()> onPaint;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && onPaint) onPaint();
        return false;
    }
};

// The roll shows a window of a strip that holds AM above PM: it starts on the old state and moves one way,
// down the strip towards PM or up it towards AM, ending on the new state without a jump. Every frame is
// painted while the click is still being handled, with the hands on the old hour.
TEST(WatchAmPmRoll, StartsOnTheOldStateAndMovesTowardsTheNewOne)
{
    TAdvWatch ref;
    handsOff(ref);
    ref.SetTime(at(10, 10));
    const auto amRows = ampmRows(ref);
    ref.SetTime(at(22, 10));
    ASSERT_FALSE(ref.AM());
    const auto pmRows = ampmRows(ref);
    ASSERT_NE(amRows, pmRows);
    const int h = int(amRows.size());
    ASSERT_GT(h, 4);
    auto strip = amRows;
    strip.insert(strip.end(), pmRows.begin(), pmRows.end());
    // The window position a frame shows, -1 when it shows none.
    auto position = [&](const std::vector<std::vector<TColor>>& frame) {
        for (int s = 0; s <= h; ++s)
            if (std::equal(frame.begin(), frame.end(), strip.begin() + s)) return s;
        return -1;
    };

    TAdvWatch w;
    handsOff(w);
    w.SetTime(at(10, 10));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();
    std::vector<int> frames;
    std::set<QString> hoursDuringRoll;
    PaintSpy spy;
    spy.onPaint = [&] {
        frames.push_back(position(ampmRows(w)));
        hoursDuringRoll.insert(hhmm(w.Time()));
    };
    w.installEventFilter(&spy);
    const TRect box = w.GetAMPMRect();
    const QPoint onBox((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
    for (bool toPM : {true, false}) {
        SCOPED_TRACE(toPM ? "to PM" : "to AM");
        QApplication::processEvents();
        frames.clear();
        hoursDuringRoll.clear();
        QTest::mouseClick(&w, Qt::LeftButton, {}, onBox);
        EXPECT_EQ(w.AM(), !toPM);
        const int from = toPM ? 0 : h, to = toPM ? h : 0;
        ASSERT_EQ(frames.size(), std::size_t(h)) << "one frame a pixel, all before the click returns";
        EXPECT_EQ(frames.front(), from) << "the first frame shows the old state";
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i], toPM ? int(i) : h - int(i)) << "frame " << i << " moves one pixel";
        }
        EXPECT_EQ(hoursDuringRoll, (std::set<QString>{toPM ? "10:10:00" : "22:10:00"}))
            << "the hands keep the old hour while the box rolls";
        EXPECT_EQ(position(ampmRows(w)), to) << "it ends on the new state";
        EXPECT_EQ(hhmm(w.Time()), toPM ? "22:10:00" : "10:10:00");
    }
    w.removeEventFilter(&spy);
}

// The click is done with the roll and the new hour, reported once, when it returns: what comes next acts on
// the new hour.
TEST(WatchAmPmRoll, TheHourIsSetAndReportedBeforeTheClickReturns)
{
    TAdvWatch w;
    handsOff(w);
    w.SetTime(at(9, 30));
    int changes = 0;
    w.OnChange = [&](TObject* S) { changes += S == &w; };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const TRect box = w.GetAMPMRect();
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2));
    EXPECT_FALSE(w.AM());
    EXPECT_EQ(hhmm(w.Time()).toStdString(), "21:30:00");
    EXPECT_FALSE(w.Animating()) << "the hour is set without the hand animation";
    EXPECT_EQ(changes, 1);
    w.HandleWatchKey(Qt::Key_PageUp);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Animating(); }, 3000));
    EXPECT_EQ(hhmm(w.Time()).toStdString(), "22:30:00");
    EXPECT_EQ(changes, 2);
}

// The look and the automatic-mode settings report their changes with themselves as the sender.
TEST(WatchAppearanceAssign, TheLookAndTheSettingsAreTheSendersOfTheirChanges)
{
    TWatchAppearance a;
    TWatchSettings st;
    std::vector<TObject*> senders;
    a.OnChange = [&](TObject* S) { senders.push_back(S); };
    st.OnChange = [&](TObject* S) { senders.push_back(S); };
    a.SetBorderWidth(a.BorderWidth() + 3);
    st.SetTimeOffset(5);
    EXPECT_EQ(senders, (std::vector<TObject*>{&a, &st}));
}

// A wide border is clipped by the face's shape: the clip starts one pixel left of the face.
TEST(WatchPaint, TheBorderEndsWhereTheShapesClipDoes)
{
    TAdvWatch w;
    w.SetStyle(wsBlackWhite);  // white face, black border 8 wide
    ASSERT_EQ(w.Appearance().BorderWidth(), 8);
    TBitmap b;
    pixeltest::makeBitmap(b, 180, 180);
    w.PaintTo(b.Canvas());
    const TColor outside = b.Pixel(2, 90);
    ASSERT_NE(outside, 0u);
    for (int x = 5; x <= 8; ++x) {
        EXPECT_EQ(b.Pixel(x, 90), outside) << "x " << x;
        EXPECT_EQ(b.Pixel(90, x), outside) << "y " << x;
    }
    for (int x = 9; x <= 12; ++x) {
        EXPECT_EQ(b.Pixel(x, 90), 0u) << "x " << x;
        EXPECT_EQ(b.Pixel(90, x), 0u) << "y " << x;
    }
}

// Animation off pauses a running hand; turned on again, the hand goes on to its target.
TEST(WatchAnimation, TurnedOffAndOnAgainTheHandReachesItsTarget)
{
    TAdvWatch w;
    w.SetTime(at(10, 0));
    w.SetMinute(30);
    w.AnimationStep();
    EXPECT_EQ(hhmm(w.Time()), "10:03:00");
    w.SetAnimation(false);
    QTest::qWait(30);
    EXPECT_EQ(hhmm(w.Time()), "10:03:00") << "nothing moves with Animation off";
    EXPECT_TRUE(w.Animating());
    w.SetAnimation(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Animating(); }, 3000));
    EXPECT_EQ(hhmm(w.Time()), "10:30:00");
}

// The window's default and cancel buttons, standing in for any taker of dialog keys.
struct DialogKeyTaker : QWidget, TDialogKeyTarget {
    using QWidget::QWidget;
    std::vector<int> keys;
    bool DialogKey(int key, Qt::KeyboardModifiers) override
    {
        keys.push_back(key);
        return true;
    }
};

// A clock that is a Tab stop asks for the arrows and all other keys: Enter and Escape typed on it stay with it
// rather than clicking the window's default or cancel button. Without TabStop it asks for none.
TEST(WatchKeys, ATabStopClockKeepsTheDialogKeys)
{
    for (bool tabStop : {true, false}) {
        SCOPED_TRACE(tabStop);
        TForm form;
        form.resize(300, 250);
        auto* taker = new DialogKeyTaker(&form);
        auto* w = new TAdvWatch(&form);
        w->SetTabStop(tabStop);
        EXPECT_EQ(w->TabStop(), tabStop);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        w->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w);
        const TDateTime before = w->Time();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Left, Qt::Key_PageUp, Qt::Key_A}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(w, &press);
            if (tabStop) EXPECT_TRUE(press.isAccepted()) << key;
        }
        EXPECT_EQ(taker->keys, tabStop ? std::vector<int>{} : std::vector<int>({Qt::Key_Return, Qt::Key_Escape}));
        EXPECT_EQ(w->Time(), before) << "no key handling of its own";
    }
    TAdvWatch plain;
    EXPECT_FALSE(plain.TabStop());
}

}  // namespace
