// The click-through paint layer: it covers its host whatever its size, stays above children made later,
// paints its step over them, and lets every click reach what lies below it.
#include "platform/PaintOverlay.h"

#include "platform/Graphics.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Host {
    QWidget window;
    platform::TPaintOverlay* layer;
    int paints = 0;
    Host()
    {
        window.resize(120, 80);
        layer = new platform::TPaintOverlay(&window, QStringLiteral("testLayer"), [this](TCanvas& c) {
            ++paints;
            c.Brush().SetColor(clRed);
            c.FrameRect(TRect{0, 0, c.ClipBox().Right, c.ClipBox().Bottom});
        });
    }
};

TEST(PaintOverlay, CoversItsHostAndFollowsItsSize)
{
    Host h;
    EXPECT_EQ(h.layer->objectName(), QStringLiteral("testLayer"));
    EXPECT_EQ(h.layer->geometry(), QRect(0, 0, 120, 80));
    h.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window));
    h.window.resize(200, 150);
    EXPECT_EQ(h.layer->geometry(), QRect(0, 0, 200, 150));
}

TEST(PaintOverlay, StaysAboveAChildMadeLaterAndPaintsOverIt)
{
    Host h;
    auto* button = new QPushButton(QStringLiteral("OK"), &h.window);
    button->setGeometry(0, 0, 120, 80);
    button->show();
    h.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window));
    EXPECT_EQ(h.window.children().last(), h.layer);  // raised above the button
    const QImage shot = h.window.grab().toImage();
    EXPECT_GT(h.paints, 0);
    EXPECT_EQ(shot.pixelColor(0, 40), QColor(Qt::red));    // the frame over the button's left edge
    EXPECT_EQ(shot.pixelColor(119, 40), QColor(Qt::red));
}

TEST(PaintOverlay, LetsEveryClickThrough)
{
    Host h;
    auto* button = new QPushButton(QStringLiteral("OK"), &h.window);
    button->setGeometry(10, 10, 100, 60);
    button->show();
    h.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window));
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseClick(h.window.childAt(50, 40), Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_EQ(h.window.childAt(50, 40), button);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(h.layer->focusPolicy(), Qt::NoFocus);
}

}  // namespace
