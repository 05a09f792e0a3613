// Balloon tooltips: the settings and what Assign copies, the balloon window's life (one window however often
// Enable is switched), its translucency, delays and timers, and the balloon people see with icon and title.
#include "controls/grid/AdvGrid.h"
#include "platform/LayeredWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QWidget>

namespace {

// Builds a shown 400 x 200 grid of 4 columns and 5 rows, each cell's text naming its column and
// row, and drives its balloon without waiting on real time. A test switches the balloon on, feeds
// a mouse position to the grid, which starts the show timer, then fires that timer by hand and
// reads the balloon window. Enabling has to come before the mouse move, because without a balloon
// window nothing can show. The grid is a child of the host window and is deleted with it, so there
// is no teardown.
class BalloonGrid : public ::testing::Test {
protected:
    QWidget win;
    TZurIrovodUdav* g = nullptr;

    void SetUp() override
    {
        win.resize(420, 220);
        g = new TZurIrovodUdav(&win);
        g->setGeometry(0, 0, 400, 200);
        g->SetColCount(4);
        g->SetRowCount(5);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c) g->SetCells(c, r, QStringLiteral("value %1.%2").arg(c).arg(r));
        win.show();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    }
    // A point 4 pixels in from the cell's top left corner, in the grid's own coordinates; a test
    // that needs screen coordinates has to map it.
    QPoint inside(int c, int r) const
    {
        const TRect R = g->CellRect(c, r);
        return QPoint(R.Left + 4, R.Top + 4);
    }
    // Counts by type among the grid's direct children, so a leftover second window is found even
    // though BalloonWindow() returns just one.
    int balloonWindows() const
    {
        int n = 0;
        for (QObject* o : g->children()) n += dynamic_cast<TBalloonWindow*>(o) != nullptr;
        return n;
    }
    // Calls the grid's mouse handler directly, so the real cursor plays no part. This starts the
    // wait; the balloon appears when the show timer fires.
    void restOn(int c, int r) { g->HintMouseMoved(inside(c, r).x(), inside(c, r).y()); }
};

}  // namespace

TEST(BalloonSettings, DefaultsAndAssignKeepTheTargetsTransparency)
{
    TBalloonSettings a;
    EXPECT_EQ(a.AutoHideDelay(), -1);
    EXPECT_EQ(a.InitialDelay(), -1);
    EXPECT_EQ(a.ReshowDelay(), -1);
    EXPECT_EQ(a.BackgroundColor(), clNone);
    EXPECT_EQ(a.TextColor(), clNone);
    EXPECT_EQ(a.Transparency(), 0);
    EXPECT_FALSE(a.Enable());
    EXPECT_FALSE(a.Created());

    TBalloonSettings src;
    src.SetAutoHideDelay(4000);
    src.SetInitialDelay(200);
    src.SetReshowDelay(50);
    src.SetBackgroundColor(0x00FFEEDD);
    src.SetTextColor(0x00112233);
    src.SetTransparency(90);
    src.SetEnable(true);
    int fired = 0;
    // Differs from the source's 90, so a copied transparency would be noticed.
    a.SetTransparency(10);
    a.OnEnableChange = [&](TObject*) { ++fired; };
    a.Assign(src);
    EXPECT_EQ(a.AutoHideDelay(), 4000);
    EXPECT_EQ(a.InitialDelay(), 200);
    EXPECT_EQ(a.ReshowDelay(), 50);
    EXPECT_EQ(a.BackgroundColor(), 0x00FFEEDDu);
    EXPECT_EQ(a.TextColor(), 0x00112233u);
    EXPECT_TRUE(a.Enable());
    EXPECT_EQ(a.Transparency(), 10) << "Transparency is not copied";
    EXPECT_EQ(fired, 0) << "Assign sets the field, it does not fire OnEnableChange";
    // Enable is already true from Assign, so this write changes nothing and still has to raise the
    // event.
    a.SetEnable(true);
    EXPECT_EQ(fired, 1) << "a write fires, changed or not";
}

TEST_F(BalloonGrid, SwitchingEnableOffAndOnLeavesExactlyOneBalloonWindow)
{
    EXPECT_EQ(balloonWindows(), 0);
    g->Balloon().SetEnable(true);
    g->Balloon().SetEnable(true);
    EXPECT_EQ(balloonWindows(), 1);
    g->Balloon().SetEnable(false);
    // Pending events run before the count, so the window need not be gone the moment SetEnable
    // returns.
    QCoreApplication::processEvents();
    EXPECT_EQ(balloonWindows(), 0);
    EXPECT_FALSE(g->Balloon().Created());
    g->Balloon().SetEnable(true);
    EXPECT_EQ(balloonWindows(), 1);
    EXPECT_TRUE(g->Balloon().Created());
    EXPECT_EQ(g->BalloonToolTitle(), "ToolTipText");
    EXPECT_EQ(g->BalloonToolIcon(), 3);
}

// The settings take the value during loading, but the window waits for Loaded.
TEST_F(BalloonGrid, WhileLoadingEnableMakesNoWindowUntilLoadingEnds)
{
    TZurIrovodUdav* loading = new TZurIrovodUdav(&win);
    loading->resize(100, 100);
    loading->BeginLoading();
    loading->Balloon().SetEnable(true);
    EXPECT_EQ(loading->BalloonWindow(), nullptr);
    loading->Loaded();
    EXPECT_NE(loading->BalloonWindow(), nullptr);
}

TEST_F(BalloonGrid, TransparencyGivesTheAlphaOrNothingWithoutLayeredWindows)
{
    // Alpha is 255 minus the transparency, so 55 gives 200; where layered windows can't be had it
    // stays 255 whatever the setting.
    struct Case {
        int transparency;
        bool layered;
        int alpha;
    } cases[] = {{0, true, 255}, {55, true, 200}, {255, true, 0}, {55, false, 255}};
    for (const Case& k : cases) {
        // The replaced lookup finds no system procedure, which stands for a system without layered
        // windows. It must be in place while Enable is switched on, and the old one is put back
        // before the checks, so it doesn't leak into later cases.
        const platform::TSystemProcLookup old =
            k.layered ? platform::SetSystemProcLookup({})
                      : platform::SetSystemProcLookup([](const QString&, const char*) -> void* { return nullptr; });
        g->Balloon().SetEnable(false);
        g->Balloon().SetTransparency(static_cast<std::uint8_t>(k.transparency));
        g->Balloon().SetEnable(true);
        platform::SetSystemProcLookup(old);
        EXPECT_EQ(g->BalloonAlpha(), k.alpha) << k.transparency << (k.layered ? "" : " without layered windows");
        // Qt's opacity runs from 0 to 1: alpha 200 is about 0.784.
        EXPECT_NEAR(g->BalloonWindow()->windowOpacity(), k.alpha / 255.0, 0.01) << k.transparency;
    }
}

TEST_F(BalloonGrid, AddBalloonToolHoldsTheIconToItsRangeAndTheTitleTo255)
{
    g->Balloon().SetEnable(true);
    // An icon outside 0 to 3 becomes 0 and is not moved to the nearest bound: 4 gives 0, not 3.
    struct Case {
        int icon;
        int expected;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {4, 0}, {-1, 0}};
    for (const Case& k : cases) {
        g->AddBalloonTool(k.icon, QString(), QStringLiteral("t"));
        EXPECT_EQ(g->BalloonToolIcon(), k.expected) << k.icon;
    }
    g->AddBalloonTool(1, QString(), QString(300, u'x'));
    EXPECT_EQ(g->BalloonToolTitle().size(), 255);
}

TEST_F(BalloonGrid, DelaysFromTheSettingsElseTheSystemsAndTheTimersShowAndHide)
{
    // A delay of -1 selects the system's value.
    struct Case {
        const char* name;
        int initial, reshow, autoHide;
        int expInitial, expReshow, expAutoHide;
    } cases[] = {
        {"system values", -1, -1, -1, BalloonSystemInitialDelay, BalloonSystemReshowDelay, BalloonSystemAutoHideDelay},
        {"own values", 250, 40, 9000, 250, 40, 9000},
    };
    for (const Case& k : cases) {
        g->Balloon().SetEnable(false);
        g->Balloon().SetInitialDelay(k.initial);
        g->Balloon().SetReshowDelay(k.reshow);
        g->Balloon().SetAutoHideDelay(k.autoHide);
        g->Balloon().SetEnable(true);
        // The pass before ended over cell (2, 3); leaving the cells first makes each pass enter
        // (1, 1) from the same state and get the initial delay.
        g->HintMouseMoved(g->width() - 1, g->height() - 1);  // off the cells
        restOn(1, 1);
        ASSERT_TRUE(g->BalloonShowTimer().isActive()) << k.name;
        EXPECT_EQ(g->BalloonShowTimer().interval(), k.expInitial) << k.name;
        g->FireBalloonShowTimer();
        ASSERT_TRUE(g->BalloonWindow()->isVisible()) << k.name;
        EXPECT_EQ(g->BalloonWindow()->Text(), "value 1.1");
        EXPECT_EQ(g->BalloonHideTimer().interval(), k.expAutoHide) << k.name;
        // Moving on from a shown balloon pops it and waits the shorter reshow delay.
        restOn(2, 3);
        EXPECT_FALSE(g->BalloonWindow()->isVisible()) << k.name;
        EXPECT_EQ(g->LastBalloonCell(), (TPoint{-1, -1}));
        EXPECT_EQ(g->BalloonShowTimer().interval(), k.expReshow) << k.name;
        g->FireBalloonShowTimer();
        EXPECT_EQ(g->BalloonWindow()->Text(), "value 2.3");
        g->FireBalloonHideTimer();
        EXPECT_FALSE(g->BalloonWindow()->isVisible()) << k.name;
    }
}

TEST_F(BalloonGrid, WithoutABalloonWindowNothingShows)
{
    // Enabled by Assign: the field is set, but no window was made.
    TBalloonSettings on;
    on.SetEnable(true);
    g->SetBalloon(on);
    // The fixture's window was already shown before the settings were copied, so its creation
    // can't supply the balloon here.
    restOn(1, 1);
    g->FireBalloonShowTimer();
    EXPECT_EQ(g->BalloonWindow(), nullptr);
}

// Uses its own host window instead of the fixture, which shows its window in SetUp: here the copy
// must come before the show.
TEST(BalloonWindowCreation, SettingsCopiedInBeforeTheWindowIsMadeGetTheirBalloonWithIt)
{
    QWidget win;
    auto* g = new TZurIrovodUdav(&win);
    TBalloonSettings on;
    on.SetEnable(true);
    g->SetBalloon(on);  // copied: no change event
    EXPECT_EQ(g->BalloonWindow(), nullptr);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    EXPECT_NE(g->BalloonWindow(), nullptr) << "made with the grid's window";
    int windows = 0;
    for (QObject* o : g->children()) windows += dynamic_cast<TBalloonWindow*>(o) != nullptr;
    EXPECT_EQ(windows, 1);
}

TEST_F(BalloonGrid, ABalloonWithIconAndTitleRendered)
{
    g->Balloon().SetBackgroundColor(0x00E1FFFF);
    g->Balloon().SetEnable(true);
    g->AddBalloon(2, 2, QStringLiteral("Baud rate"), QStringLiteral("Allowed: 125, 250 or 500 kbit/s"), 2);
    restOn(2, 2);
    g->FireBalloonShowTimer();
    TBalloonWindow* b = g->BalloonWindow();
    ASSERT_TRUE(b && b->isVisible());
    EXPECT_EQ(b->Title(), "Baud rate");
    EXPECT_EQ(b->Icon(), 2);
    const QPoint at = g->mapToGlobal(inside(2, 2));
    EXPECT_GT(b->y(), at.y()) << "below the mouse";
    QPixmap shot = g->grab();
    {
        // Grabbing the grid leaves out the balloon, a window of its own, so it is drawn in at its
        // screen position mapped back to the grid. The block ends the painter before the picture
        // is saved.
        QPainter painter(&shot);
        painter.drawPixmap(g->mapFromGlobal(b->pos()), b->grab());
    }
    const QImage img = b->grab().toImage();
    // Sampled 6 pixels from the right edge at half height, to meet the background and not the
    // text.
    EXPECT_EQ(img.pixelColor(b->width() - 6, b->height() / 2), platform::ToQColor(0x00E1FFFF));
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    ASSERT_TRUE(shot.save(QStringLiteral(CFG_SCREENS_DIR "/grid_balloon.png")));
}
