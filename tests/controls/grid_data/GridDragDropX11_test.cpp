// A real mouse drag between two grid windows under X11: the test runs itself again inside Xvfb with the xcb
// platform, where xdotool presses, drags and releases the mouse through the X server, so the system's drag
// loop (QDrag::exec) carries the cells from one window to the other. Skipped where Xvfb or xdotool is
// missing. While the mouse is over the target, the arrow beside the target row stands where it belongs and
// shows on the screen. (Under Wayland the same drag works, but a test cannot place windows at screen
// positions.)
#include "controls/grid/AdvGrid.h"

#include "controls/grid_data/AdvGrid_dragsettings.h"
#include "controls/foundation/AdvObj_windows.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

constexpr const char* kChild = "CFG_X11_DRAG_CHILD";

TZurIrovodUdav* gridIn(QWidget& win, const char* prefix, bool editing)
{
    auto* g = new TZurIrovodUdav(&win);
    g->SetBounds(0, 0, 380, 280);
    g->SetColCount(4);
    g->SetRowCount(5);
    auto o = g->Options();
    if (editing) o.Include(Grids::goEditing);
    g->SetOptions(o);
    for (int r = 1; r < 5; ++r)
        for (int c = 1; c < 4; ++c) g->SetCells(c, r, QStringLiteral("%1%2%3").arg(prefix).arg(c).arg(r));
    g->DragDropSettings().SetOleDropSource(true);
    g->DragDropSettings().SetOleDropTarget(true);
    return g;
}

QPoint centreOf(TZurIrovodUdav* g, int c, int r)
{
    const TRect R = g->CellRect(c, r);
    return g->mapToGlobal(QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
}

// Inside Xvfb: the drag itself.
void dragInsideX11(bool copy)
{
    QWidget w1, w2;
    w1.setGeometry(20, 20, 380, 280);
    w2.setGeometry(480, 20, 380, 280);
    // A press on the selection of a grid that edits in place edits; the source does not.
    TZurIrovodUdav* a = gridIn(w1, "a", false);
    TZurIrovodUdav* b = gridIn(w2, "b", true);
    w1.show();
    w2.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w2));
    a->SetSelection(TGridRect{1, 1, 1, 1});
    QTest::qWait(300);
    const QPoint from = centreOf(a, 1, 1);
    const QPoint to = centreOf(b, 2, 3);
    // Watched from inside the drag loop: the arrow left of the target row, and the screen while it shows.
    TArrowWindow* arrow = b->MoveArrow(arrLeft);
    const TRect target = b->CellRect(2, 3);
    const QPoint arrowAt = b->mapToGlobal(QPoint(target.Left - 10, target.Top));
    QImage screen;
    int ticksThere = 0;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ticksThere = arrow->isVisible() && arrow->pos() == arrowAt ? ticksThere + 1 : 0;
        // A tick later than the one that found it there: mapped and painted by then.
        if (screen.isNull() && ticksThere == 3) screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    });
    watch.start();
    QStringList script = {"mousemove", QString::number(from.x()), QString::number(from.y()), "sleep", "0.3"};
    if (copy) script << "keydown" << "ctrl";
    script << "mousedown" << "1" << "sleep" << "0.3";
    for (int i = 1; i <= 8; ++i) {
        const QPoint p = from + (to - from) * i / 8;
        script << "mousemove" << QString::number(p.x()) << QString::number(p.y()) << "sleep" << "0.15";
    }
    script << "sleep" << "0.4" << "mouseup" << "1";
    if (copy) script << "keyup" << "ctrl";
    ASSERT_TRUE(QProcess::startDetached(QStandardPaths::findExecutable("xdotool"), script));
    EXPECT_TRUE(QTest::qWaitFor([&] { return b->Cells(2, 3) == "a11"; }, 15000)) << b->Cells(2, 3).toStdString();
    QTest::qWait(300);
    watch.stop();
    EXPECT_EQ(a->Cells(1, 1), copy ? "a11" : "");
    EXPECT_EQ(b->Cells(2, 2), "b22");
    ASSERT_FALSE(screen.isNull()) << "the arrow did not stand beside the target row";
    // Lime inside the arrow's shape, on the screen itself.
    const QColor inside = screen.pixelColor(arrowAt + QPoint(2, 5));
    EXPECT_EQ(inside, QColor(0, 255, 0)) << inside.name().toStdString();
    EXPECT_FALSE(arrow->isVisible()) << "the arrow stays after the drop";
    if (!copy) {
        QDir().mkpath(CFG_SCREENS_DIR);
        screen.copy(QRect(0, 0, 900, 320)).save(QStringLiteral(CFG_SCREENS_DIR "/drag_arrow_x11.png"));
    }
}

TEST(DragBetweenWindowsX11, TheMouseMovesOrCopiesCellsFromOneGridWindowToAnother)
{
    if (qEnvironmentVariableIsSet(kChild)) {
        dragInsideX11(false);
        dragInsideX11(true);
        return;
    }
    const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xvfb.isEmpty() || xdotool.isEmpty()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChild, "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(xvfb, {"-a", "-s", "-screen 0 1024x768x24", QCoreApplication::applicationFilePath(),
                   "--gtest_filter=DragBetweenWindowsX11.*"});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

}  // namespace
