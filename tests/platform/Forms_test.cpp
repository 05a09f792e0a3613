// Forms: where a window appears on the screen.
#include "platform/Forms.h"

#include "common/TestSupport.h"

#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Where a screen-centred window puts its frame: (available area - frame) div 2 on each axis.
QPoint centredFrameOrigin(const QWidget& w)
{
    const QRect area = w.screen()->availableGeometry();
    const QRect frame = w.frameGeometry();
    return {area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2};
}

const QSize clientSizes[] = {{331, 162}, {694, 396}, {377, 351}, {312, 742} /* taller than the screen */};
}  // namespace

// A modal form is centred as a whole, title bar and border included, before it appears.
TEST(FormCentring, ShowModalCentresTheWholeFrame)
{
    for (const QSize& size : clientSizes) {
        TForm f;
        f.SetClientSize(size.width(), size.height());
        f.move(3, 5);
        testsupport::StrictScript s;
        QRect frame, client;
        QPoint expected;
        s.Push([&](ModalRequest&) {
            f.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
            frame = f.frameGeometry();
            client = f.geometry();
            expected = centredFrameOrigin(f);
            f.hide();
            return mrOk;
        });
        EXPECT_EQ(f.ShowModal(), mrOk);
        EXPECT_EQ(frame.topLeft(), expected) << size.width() << " x " << size.height();
        // A window taller than the screen is fitted into it (its client area scrolls inside it).
        EXPECT_EQ(QSize(f.ClientWidth(), f.ClientHeight()), size);
        EXPECT_TRUE(f.screen()->availableGeometry().contains(frame)) << size.width() << " x " << size.height();
        if (!f.ScreenFitting().Scrolling()) EXPECT_EQ(client.size(), size);
    }
}

// The same routine places a window that is shown without ShowModal (the main window) before it first
// appears; it is where ShowModal puts a window of that size.
TEST(FormCentring, CentringBeforeTheFirstShow)
{
    for (const QSize& size : clientSizes) {
        TForm f;
        f.SetClientSize(size.width(), size.height());
        f.centreOnScreen();
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        EXPECT_EQ(f.frameGeometry().topLeft(), centredFrameOrigin(f)) << size.width() << " x " << size.height();
        EXPECT_EQ(QSize(f.ClientWidth(), f.ClientHeight()), size);
        if (!f.ScreenFitting().Scrolling()) EXPECT_EQ(f.geometry().size(), size);
    }
}
