// The push button of the pop-up bars: a click only when released over it, latching in a check or a group,
// modal results that close the drop-down's pop-up, and the size it takes to fit its content.
#include "DropDownTestKind.h"
#include "common/TestSupport.h"
#include "controls/dropdown/AdvDropDown_headerfooter.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct ButtonWindow {
    QWidget window;
    TAdvButtonAppearance look;
    TAdvButton* b;
    int clicks = 0;
    ButtonWindow()
    {
        window.resize(200, 60);
        b = new TAdvButton(&window);
        b->SetAppearance(&look);
        b->SetCaption(QStringLiteral("OK"));
        b->setGeometry(10, 10, 60, 22);
        b->OnClick = [this](TObject*) { ++clicks; };
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
};

TEST(AdvButton, AClickNeedsTheReleaseOverTheButton)
{
    ButtonWindow w;
    QTest::mouseClick(w.b, Qt::LeftButton);
    EXPECT_EQ(w.clicks, 1);
    QTest::mousePress(w.b, Qt::LeftButton);
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 40), w.b->mapToGlobal(QPointF(100, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.b, &move);
    QTest::mouseRelease(w.b, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
    EXPECT_EQ(w.clicks, 1) << "released outside: no click";
    EXPECT_EQ(w.b->State(), absUp);
    QTest::mouseClick(w.b, Qt::RightButton);
    EXPECT_EQ(w.clicks, 1);
}

// The click is raised on the left button's release within the client rectangle, whose bottom row (y = Height)
// is outside, although the release's own steps count that row in: a group button released there goes down
// without a click.
TEST(AdvButton, TheReleaseClicksOnlyAboveTheBottomEdge)
{
    struct Case {
        int dy;  // release row below the last row of the button
        int clicks;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}}) {
        ButtonWindow w;
        w.b->SetGroupIndex(1);
        const int y = w.b->height() - 1 + c.dy;
        QTest::mousePress(w.b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(w.b, Qt::LeftButton, Qt::NoModifier, QPoint(5, y));
        EXPECT_EQ(w.clicks, c.clicks) << "y " << y;
        EXPECT_TRUE(w.b->Down()) << "y " << y << ": inside for the release's steps";
    }
}

// OnClick runs before the release toggles a check button, so it sees Down as it was before the click.
TEST(AdvButton, ACheckButtonsOnClickSeesDownBeforeTheToggle)
{
    ButtonWindow w;
    w.b->SetStyle(tasCheck);
    std::vector<bool> seen;
    w.b->OnClick = [&](TObject*) { seen.push_back(w.b->Down()); };
    QTest::mouseClick(w.b, Qt::LeftButton);
    QTest::mouseClick(w.b, Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(w.b->Down());
}

// A release of any button ends a held left press; the click still waits for the left button's release.
TEST(AdvButton, ARightButtonReleaseEndsAHeldPress)
{
    ButtonWindow w;
    w.b->SetStyle(tasCheck);
    QTest::mousePress(w.b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mousePress(w.b, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(w.b, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(w.b->Down()) << "the right release toggled the check";
    EXPECT_EQ(w.clicks, 0);
    QTest::mouseRelease(w.b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(w.clicks, 1);
    EXPECT_TRUE(w.b->Down()) << "the press was already ended: no second toggle";
}

TEST(AdvButton, CheckAndGroupButtonsLatch)
{
    ButtonWindow w;
    w.b->SetStyle(tasCheck);
    QTest::mouseClick(w.b, Qt::LeftButton);
    EXPECT_TRUE(w.b->Down());
    QTest::mouseClick(w.b, Qt::LeftButton);
    EXPECT_FALSE(w.b->Down());
    // A plain button never stays down.
    auto* plain = new TAdvButton(&w.window);
    plain->SetDown(true);
    EXPECT_FALSE(plain->Down());
    // In a group one button is down at a time.
    auto* a = new TAdvButton(&w.window);
    auto* b = new TAdvButton(&w.window);
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    a->SetDown(true);
    b->SetDown(true);
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    b->SetDown(false);
    EXPECT_TRUE(b->Down()) << "without AllowAllUp one stays down";
}

TEST(AdvButton, AModalResultByKeyClosesThePopupWithoutOnClick)
{
    DropDownWindow w;
    w.edit->SetTextValue(QStringLiteral("a"));
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    auto* b = new TAdvButton(w.popup());
    b->SetAdvDropDown(w.edit);
    b->SetModalResult(mrOk);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(clicks, 0);
}

// The modal results carry the class library's numbers, so that a stored or scripted result means the same.
TEST(AdvButton, ModalResultsHaveTheClassLibrarysNumbers)
{
    const std::pair<TModalResult, int> names[] = {
        {mrNone, 0},   {mrOk, 1},      {mrCancel, 2},     {mrAbort, 3},     {mrRetry, 4},
        {mrIgnore, 5}, {mrYes, 6},     {mrNo, 7},         {mrClose, 8},     {mrHelp, 9},
        {mrTryAgain, 10}, {mrContinue, 11}, {mrAll, 12},  {mrNoToAll, 13},  {mrYesToAll, 14}};
    for (auto [name, number] : names) EXPECT_EQ(name, number);
}

// A click on a pop-up's button with a modal result hides the pop-up, keeping the choice or cancelled by the
// result; the other results leave it open. Clicked with the mouse as the window system delivers it.
TEST(AdvButton, EachModalResultHidesThePopupOrNot)
{
    enum Outcome { Open, Kept, Cancelled };
    struct Case {
        int result;
        Outcome outcome;
    };
    const Case cases[] = {
        {0, Open},        {1, Kept},  {2, Cancelled}, {3, Cancelled}, {4, Open},  {5, Cancelled},
        {6, Kept},        {7, Cancelled}, {8, Open},  {9, Open},      {10, Open}, {11, Open},
        {12, Kept},       {13, Cancelled}, {14, Kept}, {15, Open},    {-1, Open},
    };
    for (const Case& c : cases) {
        DropDownWindow w;
        w.edit->ShowDropDown();
        ASSERT_TRUE(w.open());
        auto* b = new TAdvButton(w.popup());
        b->setGeometry(2, 2, 40, 20);
        b->show();
        b->SetAdvDropDown(w.edit);
        b->SetModalResult(c.result);
        int clicks = 0;
        b->OnClick = [&](TObject*) { ++clicks; };
        w.edit->steps.clear();
        clickOn(b);
        EXPECT_EQ(clicks, 1) << c.result;
        EXPECT_EQ(w.open(), c.outcome == Open) << c.result;
        if (c.outcome != Open)
            EXPECT_TRUE(w.edit->steps.contains(c.outcome == Cancelled ? "DoHideDropDown(cancelled)" : "DoHideDropDown"))
                << c.result << ": " << w.edit->steps.join(u' ').toStdString();
        if (w.open()) w.edit->HideDropDown(true);
    }
}

// The button names its own font; its size still follows the parent's.
TEST(AdvButton, ItsFontIsTahomaAtTheParentsSize)
{
    QWidget parent;
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(15);
    parent.setFont(f);
    auto* b = new TAdvButton(&parent);
    EXPECT_EQ(b->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(b->font().pointSize(), 15);
    f.setPointSize(9);
    parent.setFont(f);
    EXPECT_EQ(b->font().pointSize(), 9);
    EXPECT_EQ(b->font().family(), QStringLiteral("Tahoma"));
}

TEST(AdvButton, ItSizesToItsContent)
{
    TAdvButtonAppearance look;
    TAdvButton b;
    b.SetCaption(QStringLiteral("OK"));
    b.AutoSizeToContent();
    EXPECT_EQ(b.size(), QSize(23, 22)) << "without a look it keeps its size";
    b.SetAppearance(&look);
    b.AutoSizeToContent();
    TBitmap probe;
    probe.SetSize(1, 1);
    probe.Canvas().SetFont(look.Font());
    const TSize text = probe.Canvas().TextExtent(QStringLiteral("OK"));
    EXPECT_EQ(b.size(), QSize(text.cx + 8, text.cy + 4));
}

// The columns that hold ink other than the face's colour, painted on a white face.
std::pair<int, int> inkColumns(TAdvButton* b)
{
    const QImage img = b->grab().toImage();
    int left = img.width(), right = -1;
    for (int y = 2; y < img.height() - 2; ++y)
        for (int x = 2; x < img.width() - 2; ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST(AdvButton, TheAcceleratorIsUnderlinedNotShownAndAltWithItClicks)
{
    ButtonWindow w;
    w.look.SetColor(clWhite);
    w.look.SetBorderColor(clNone);
    w.b->resize(120, 24);
    w.b->SetCaption(QStringLiteral("Go"));
    const auto plain = inkColumns(w.b);
    w.b->SetCaption(QStringLiteral("&Go"));
    const auto marked = inkColumns(w.b);
    testsupport::RenderToPng(w.b, "advbutton_accelerator");
    // The same text (the underline may reach a pixel past the letter's ink): a drawn "&" would widen it.
    EXPECT_NEAR(marked.first, plain.first, 1) << "the \"&\" is drawn";
    EXPECT_NEAR(marked.second, plain.second, 1) << "the \"&\" is drawn";
    // Measured and drawn alike: "&&" is one "&".
    w.b->SetCaption(QStringLiteral("A&&B"));
    w.b->AutoSizeToContent();
    const int doubled = w.b->width();
    w.b->SetCaption(QStringLiteral("A&B"));
    TBitmap probe;
    probe.SetSize(1, 1);
    probe.Canvas().SetFont(w.look.Font());
    EXPECT_EQ(doubled, probe.Canvas().TextExtent(QStringLiteral("A&B")).cx + 8);

    w.b->SetCaption(QStringLiteral("&Go"));
    w.window.activateWindow();
    (void)QTest::qWaitForWindowActive(&w.window);
    QTest::keyClick(&w.window, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(w.clicks, 1);
    w.b->setEnabled(false);
    QTest::keyClick(&w.window, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(w.clicks, 1) << "a disabled button takes no accelerator";
    w.b->setEnabled(true);
    w.b->SetCaption(QStringLiteral("Go"));
    QTest::keyClick(&w.window, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(w.clicks, 1) << "the old accelerator is given up";
}

// The dialog character asks only for an enabled button whose caption marks it: a hidden one clicks too.
TEST(AdvButton, TheDialogCharacterClicksAnEnabledButtonShownOrNot)
{
    ButtonWindow w;
    w.b->SetCaption(QStringLiteral("&Go"));
    EXPECT_FALSE(w.b->DialogChar(u'x'));
    EXPECT_TRUE(w.b->DialogChar(u'g'));
    EXPECT_EQ(w.clicks, 1);
    w.b->hide();
    EXPECT_TRUE(w.b->DialogChar(u'G'));
    EXPECT_EQ(w.clicks, 2) << "hidden";
    w.b->show();
    w.b->setEnabled(false);
    EXPECT_FALSE(w.b->DialogChar(u'g'));
    EXPECT_EQ(w.clicks, 2) << "disabled";
}

TEST(AdvButton, AltWithAFooterButtonsAcceleratorClicksItInTheOpenPopup)
{
    DropDownWindow w;
    w.edit->DropDownFooter().SetVisible(true);
    TFooterButton& apply = w.edit->DropDownFooter().Buttons().Add();
    apply.SetCaption(QStringLiteral("&Apply"));
    apply.SetModalResult(mrOk);
    w.edit->SetTextValue(QStringLiteral("a"));
    std::vector<int> clicked;
    w.edit->OnDropDownFooterButtonClick = [&](TObject*, int index) { clicked.push_back(index); };
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    QWidget* target = QApplication::activePopupWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key_A, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(clicked, std::vector<int>{0});
    EXPECT_FALSE(w.open()) << "its modal result closed the pop-up";
}

}  // namespace

namespace {

// A descendant's DrawButton and Click are the ones the paint, mouse and key paths reach.
class TCountingButton : public TAdvButton {
public:
    using TAdvButton::TAdvButton;
    int draws = 0;
    int clicks = 0;
    void DrawButton(TCanvas& Canvas) override
    {
        ++draws;
        TAdvButton::DrawButton(Canvas);
    }
    void Click() override
    {
        ++clicks;
        TAdvButton::Click();
    }
};

TEST(AdvButton, DescendantsDrawAndClickThroughTheirOverrides)
{
    QWidget window;
    window.resize(200, 60);
    TAdvButtonAppearance look;
    auto* b = new TCountingButton(&window);
    b->SetAppearance(&look);
    b->setGeometry(10, 10, 60, 22);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    (void)b->grab();
    EXPECT_GT(b->draws, 0);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(b->clicks, 1);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_EQ(b->clicks, 2);
}

// A descendant's mouse steps are reached by the window's mouse events, with the button, the keys held and the
// point in client coordinates; calling the base keeps the button's own behaviour.
class TMouseTracingButton : public TAdvButton {
public:
    using TAdvButton::TAdvButton;
    QStringList steps;

protected:
    void MouseDown(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override
    {
        steps << QStringLiteral("down %1 %2 %3,%4").arg(int(Button)).arg(int(Shift & Qt::ShiftModifier) != 0).arg(X).arg(Y);
        TAdvButton::MouseDown(Button, Shift, X, Y);
    }
    void MouseMove(Qt::KeyboardModifiers Shift, int X, int Y) override
    {
        steps << QStringLiteral("move %1,%2").arg(X).arg(Y);
        TAdvButton::MouseMove(Shift, X, Y);
    }
    void MouseUp(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override
    {
        steps << QStringLiteral("up %1 %2 %3,%4").arg(int(Button)).arg(int(Shift & Qt::ShiftModifier) != 0).arg(X).arg(Y);
        TAdvButton::MouseUp(Button, Shift, X, Y);
    }
};

TEST(AdvButton, ADescendantsMouseStepsAreReachedThroughTheWindow)
{
    QWidget window;
    window.resize(200, 60);
    TAdvButtonAppearance look;
    auto* b = new TMouseTracingButton(&window);
    b->SetAppearance(&look);
    b->setGeometry(10, 10, 60, 22);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWindow* win = window.windowHandle();
    QTest::mouseMove(win, QPoint(15, 14));
    QTest::mousePress(win, Qt::LeftButton, Qt::ShiftModifier, QPoint(15, 14));
    EXPECT_EQ(b->State(), absDown) << "the base's press step ran";
    QTest::mouseMove(win, QPoint(20, 16));
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, QPoint(20, 16));
    QTest::mousePress(win, Qt::RightButton, Qt::NoModifier, QPoint(30, 20));
    QTest::mouseRelease(win, Qt::RightButton, Qt::NoModifier, QPoint(30, 20));
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->State(), absUp);
    b->steps.removeAll(QStringLiteral("move 5,4"));
    EXPECT_EQ(b->steps,
              (QStringList{"down 0 1 5,4", "move 10,6", "up 0 0 10,6", "move 20,10", "down 1 0 20,10", "up 1 0 20,10"}));
}

// A double click is one click: its second press presses the button but does not click again.
TEST(AdvButton, ADoubleClickClicksOnce)
{
    ButtonWindow w;
    QTest::mouseDClick(w.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, w.b->mapTo(&w.window, QPoint(5, 5)));
    QApplication::processEvents();
    EXPECT_EQ(w.clicks, 1);
    EXPECT_EQ(w.b->State(), absUp);
}

// After each release the button enters or leaves again as the pointer is over it or away, with the events.
TEST(AdvButton, EachReleaseEntersOrLeavesByWhereThePointerIs)
{
    struct Case {
        const char* what;
        QPoint release;
        bool in;
    };
    for (const Case& c : {Case{"over it", QPoint(5, 5), true}, Case{"away", QPoint(150, 40), false}}) {
        SCOPED_TRACE(c.what);
        ButtonWindow w;
        QStringList log;
        w.b->OnMouseEnter = [&](TObject*) { log << "enter"; };
        w.b->OnMouseLeave = [&](TObject*) { log << "leave"; };
        QTest::mousePress(w.b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        log.clear();
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(c.release), w.b->mapToGlobal(QPointF(c.release)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.b, &release);
        ASSERT_FALSE(log.isEmpty());
        EXPECT_EQ(log.first(), c.in ? "enter" : "leave");
        EXPECT_EQ(w.b->MouseInControl(), c.in);
    }
}

// The pointer moving away from the button leaves it (the window system's leave takes it from the hot state).
TEST(AdvButton, MovingAwayLeavesTheHotState)
{
    ButtonWindow w;
    int leaves = 0;
    w.b->OnMouseLeave = [&](TObject*) { ++leaves; };
    QTest::mouseMove(w.window.windowHandle(), QPoint(20, 20));
    QApplication::processEvents();
    ASSERT_TRUE(w.b->MouseInControl());
    QTest::mouseMove(w.window.windowHandle(), QPoint(150, 50));
    QApplication::processEvents();
    EXPECT_FALSE(w.b->MouseInControl());
    EXPECT_GE(leaves, 1);
}

// Enter or Space on a check button shows it pressed, also while it is down.
TEST(AdvButton, EnterOrSpaceShowsACheckButtonPressed)
{
    TAdvButtonAppearance look;
    TAdvButton b;
    b.SetAppearance(&look);
    b.SetStyle(tasCheck);
    b.resize(60, 22);
    QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_TRUE(b.Down());
    ASSERT_EQ(b.State(), absUp) << "the release leaves the state up until it paints";
    QTest::keyClick(&b, Qt::Key_Space);
    EXPECT_EQ(b.State(), absDown);
}

}  // namespace
