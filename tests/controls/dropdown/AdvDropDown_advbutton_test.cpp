// The push button of the pop-up bars: a click only when released over it, latching in a check or a group,
// modal results that close the drop-down's pop-up, and the size it takes to fit its content.
#include "DropDownTestKind.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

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

}  // namespace
