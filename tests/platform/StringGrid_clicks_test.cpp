// The order in which the string grid's steps see a double click (press, release, double click, release)
// whatever order the mouse events came in, and the leave step when the mouse goes elsewhere.
#include "platform/StringGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds mouse events with chosen times into a string grid and compares the steps it runs with an
// expected list. StepGrid overrides the mouse steps so that each appends a short text to a shared
// list instead of running the grid's own. The fixture shows that grid in a window, and its send()
// hands over one event at a time without waiting for the event loop. A press the grid holds back
// is therefore missing from the list until a later event or processEvents() brings it out, so a
// test must choose when to look. Other tests let QTest make the events, to check Qt's own
// delivery.
class StepGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;
    std::vector<std::string> steps;

protected:
    // Left steps read plain "down" and "up" in the expected lists, right ones "rdown" and "rup";
    // whatever is neither is marked m.
    static std::string name(TMouseButton b) { return b == mbLeft ? "" : b == mbRight ? "r" : "m"; }
    void MouseDown(TMouseButton B, Qt::KeyboardModifiers, int X, int Y) override
    {
        steps.push_back(name(B) + "down " + std::to_string(X) + "," + std::to_string(Y));
    }
    void MouseUp(TMouseButton B, Qt::KeyboardModifiers, int, int) override { steps.push_back(name(B) + "up"); }
    void DblClick(Qt::KeyboardModifiers, int X, int Y) override
    {
        steps.push_back("dbl " + std::to_string(X) + "," + std::to_string(Y));
    }
    void MouseLeave() override { steps.push_back("leave"); }
};

// One mouse event as it reaches the widget: its kind, button, place and time.
struct Ev {
    QEvent::Type type;
    Qt::MouseButton button;
    int x;
    int y;
    quint64 time;
};

class ClickOrder : public ::testing::Test {
protected:
    QWidget win;
    // Owned by win as its child, so it is never deleted here. The grid is 20 pixels smaller than
    // the window both ways, which leaves a strip the pointer can move to outside it.
    StepGrid* g = nullptr;
    void SetUp() override
    {
        win.resize(320, 220);
        g = new StepGrid(&win);
        g->setGeometry(0, 0, 300, 200);
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        QCoreApplication::processEvents();
        // Drops whatever was recorded while the window came up, so each test starts from an empty
        // list.
        g->steps.clear();
    }
    void send(const Ev& e)
    {
        // Qt reports the buttons held after the event: a press or double click counts its own
        // button, a release no longer does.
        const Qt::MouseButtons held = e.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(e.button);
        const QPoint local(e.x, e.y);
        QMouseEvent m(e.type, local, g->mapToGlobal(local), e.button, held, Qt::NoModifier);
        // The constructor used above takes no time, so it is set here; without it the tests could
        // not control how far apart two presses are.
        m.setTimestamp(e.time);
        QApplication::sendEvent(g, &m);
    }
};

constexpr auto P = QEvent::MouseButtonPress;
constexpr auto R = QEvent::MouseButtonRelease;
constexpr auto D = QEvent::MouseButtonDblClick;
constexpr auto L = Qt::LeftButton;
constexpr auto Rt = Qt::RightButton;

TEST_F(ClickOrder, EverySequenceReachesTheStepsInTheOrderOfADoubleClick)
{
    // The base time moves on by a second per case, so no case makes a double click with the one before.
    struct Case {
        const char* what;
        std::vector<Ev> events;
        std::vector<std::string> steps;
    };
    // Times count from the start of the case. With a press and a double click both at 90, only
    // "dbl" is expected, so the press before it must be swallowed.
    const Case cases[] = {
        {"press, release, double click, release",
         {{P, L, 40, 30, 0}, {R, L, 40, 30, 5}, {D, L, 40, 30, 90}, {R, L, 40, 30, 95}},
         {"down 40,30", "up", "dbl 40,30", "up"}},
        {"the second press before the double click",
         {{P, L, 40, 30, 0}, {R, L, 40, 30, 5}, {P, L, 41, 31, 90}, {D, L, 41, 31, 90}, {R, L, 41, 31, 95}},
         {"down 40,30", "up", "dbl 41,31", "up"}},
        {"a second click too late is a click",
         {{P, L, 40, 30, 0}, {R, L, 40, 30, 5}, {P, L, 40, 30, 900}, {R, L, 40, 30, 905}},
         {"down 40,30", "up", "down 40,30", "up"}},
        {"a second click too far is a click",
         {{P, L, 40, 30, 0}, {R, L, 40, 30, 5}, {P, L, 90, 30, 90}, {R, L, 90, 30, 95}},
         {"down 40,30", "up", "down 90,30", "up"}},
        {"a quick second press without a double click is still a press",
         {{P, L, 40, 30, 0}, {R, L, 40, 30, 5}, {P, L, 40, 30, 90}, {R, L, 40, 30, 95}},
         {"down 40,30", "up", "down 40,30", "up"}},
        {"a third quick press after a double click is a press",
         {{P, L, 40, 30, 0}, {R, L, 40, 30, 5}, {D, L, 40, 30, 90}, {R, L, 40, 30, 95}, {P, L, 40, 30, 150},
          {R, L, 40, 30, 155}},
         {"down 40,30", "up", "dbl 40,30", "up", "down 40,30", "up"}},
        {"the right button has no double-click step",
         {{P, Rt, 40, 30, 0}, {R, Rt, 40, 30, 5}, {P, Rt, 40, 30, 90}, {D, Rt, 40, 30, 90}, {R, Rt, 40, 30, 95}},
         {"rdown 40,30", "rup", "rup"}},
        {"a left press between right clicks goes through",
         {{P, Rt, 40, 30, 0}, {R, Rt, 40, 30, 5}, {P, L, 40, 30, 60}, {R, L, 40, 30, 65}},
         {"rdown 40,30", "rup", "down 40,30", "up"}},
    };
    quint64 base = 100000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g->steps.clear();
        // A copy, because the table is const and the base is added to the time: the event at 90 of
        // the second case goes out at 101090.
        for (Ev e : c.events) {
            e.time += base;
            send(e);
        }
        // Lets a press that is still held come out before the lists are compared. Where a release
        // follows such a press, the expected list already needs "down" ahead of "up".
        QCoreApplication::processEvents();
        EXPECT_EQ(g->steps, c.steps);
        base += 1000;
    }
}

// A press held back for a double click that never comes is delivered once the event loop runs again.
TEST_F(ClickOrder, AHeldPressIsDeliveredWhenNoDoubleClickFollows)
{
    send({P, L, 40, 30, 50000});
    send({R, L, 40, 30, 50005});
    send({P, L, 40, 30, 50090});
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(g->steps, (std::vector<std::string>{"down 40,30", "up"})) << "held while a double click may come";
    QCoreApplication::processEvents();
    EXPECT_EQ(g->steps, (std::vector<std::string>{"down 40,30", "up", "down 40,30"}));
    send({R, L, 40, 30, 50200});
    EXPECT_EQ(g->steps.back(), "up");
}

// Qt's own delivery: through the window (as the windowing system would) and straight to the widget.
TEST_F(ClickOrder, QtDoubleClicksReachTheStepsOnce)
{
    const QPoint at(60, 40);
    // The grid lies at 0,0 of the window, so one point serves for the window and for the widget.
    QTest::mouseDClick(win.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(g->steps, (std::vector<std::string>{"down 60,40", "up", "dbl 60,40", "up"})) << "through the window";
    g->steps.clear();
    QTest::mouseDClick(g, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(g->steps, (std::vector<std::string>{"dbl 60,40"})) << "the widget's own double-click event";
}

TEST_F(ClickOrder, LeavingTheGridForItsNeighbourRunsTheLeaveStepOnce)
{
    // The pointer has to be inside the grid before it can leave; the steps of getting there are
    // then cleared. The point 310,210 is in the window but beyond the 300 x 200 grid.
    QTest::mouseMove(win.windowHandle(), QPoint(50, 50));
    QTest::mouseMove(win.windowHandle(), QPoint(60, 60));
    g->steps.clear();
    QTest::mouseMove(win.windowHandle(), QPoint(310, 210));
    QTest::mouseMove(win.windowHandle(), QPoint(312, 212));
    EXPECT_EQ(g->steps, std::vector<std::string>{"leave"});
}

}  // namespace
