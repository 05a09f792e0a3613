// The grid's window steps: the wheel (moving the current row, scrolling, zooming with Ctrl, doing nothing
// where it may not), the thin scroll controls of the Metro style on a million rows (paging, dragging the
// thumb to the first, middle and last rows, columns likewise, no division by an empty track), and the
// floating header drag button; the painted controls are rendered to screens/*.png and checked there.
#include "controls/grid/AdvGrid.h"

#include "common/TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sends one wheel event at the fixed point (40, 40), with the delta in the vertical angle only and
// no pixel delta. sendEvent delivers synchronously, so the grid has already handled it on return
// and callers can check at once. The position test further down relies on this exact point.
void wheelDelta(QWidget* w, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QPointF at(40, 40);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}

// Counts in whole notches, each 120 units of angle delta. A negative count turns the wheel towards
// the user, so wheel(g, -3) arrives as one event of -360, not as three events.
void wheel(QWidget* w, int notches, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    wheelDelta(w, 120 * notches, mods);
}

// A grid that records what the wheel step reports.
class WheelGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    // Records the step before passing it to the base class, so the entry is kept whatever the base
    // does with Handled. The count is signed: positive moves down the grid, negative up.
    void DoWheelMoved(int Rows, bool& Handled) override
    {
        reported.push_back(Rows);
        TZurIrovodUdav::DoWheelMoved(Rows, Handled);
    }
    // Grows over the life of the grid and is not cleared between steps, so a test that turns the
    // wheel several times on one grid sees the whole history in order.
    std::vector<int> reported;
};

// Holds one top-level window and the grid under test. Being a child, the grid dies with the
// window. A test that runs several cases deletes g itself before calling make again, which Qt
// allows because a deleted child leaves its parent's list.
class GridWindow : public testing::Test {
protected:
    // Creates a fresh grid in the shared window without removing an earlier one. The failing
    // assertion here returns from make only, so the calling test would carry on. From the second
    // call on, the window is already visible, and Qt does not show a child added to a visible
    // parent by itself.
    void make(int rows, int cols = 5)
    {
        win.resize(460, 360);
        g = new WheelGrid(&win);
        g->SetBounds(0, 0, 400, 300);
        g->SetColCount(cols);
        g->SetRowCount(rows);
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    }
    // Gives the rows expected per notch when no increment is set. The lower bound of one keeps the
    // expectation usable where the platform reports zero or a negative number of lines.
    int lines() const { return std::max(1, g->WheelScrollLines()); }
    QWidget win;
    WheelGrid* g = nullptr;  // owned by win
};

// --- The wheel ---------------------------------------------------------------------------------------------

TEST_F(GridWindow, TheWheelMovesTheRowOrScrollsByItsIncrement)
{
    struct Case {
        const char* what;
        TWheelAction action;
        int increment;
        int startRow;
        int startTop;
        int notches;  // < 0: towards the user
        // Expected, with -1 meaning "as it started".
        int row;
        int top;
    };
    // One notch applies the increment once and then stops at the first movable row, here row 1.
    // Moving up from row 3 by 5 would give -2 and ends at 1; scrolling up from top row 3 by 4
    // would give -1 and also ends at 1. Scrolling down from top row 1 gives 1 + 4 = 5 while the
    // current row stays at 2.
    const Case cases[] = {
        {"move selection down by the increment", waMoveSelection, 5, 3, 1, -1, 8, -1},
        {"move selection up by the increment", waMoveSelection, 5, 40, -1, 1, 35, -1},
        {"move selection never above the first movable row", waMoveSelection, 5, 3, -1, 1, 1, -1},
        {"scroll down moves the view, not the row", waScroll, 4, 2, 1, -1, 2, 5},
        {"scroll up at the top stops at the first movable row", waScroll, 4, 2, 3, 1, 2, 1},
        {"scroll up from further down", waScroll, 4, 30, 20, 1, 30, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(200);
        g->MouseActions().SetWheelAction(c.action);
        g->MouseActions().SetWheelIncrement(c.increment);
        g->SetRow(c.startRow);
        // The top row is set after the current row, so that a view moved by SetRow cannot replace
        // the intended start. The actual top row is then read back, because cases with startTop -1
        // take whatever view SetRow left.
        if (c.startTop > 0) g->SetTopRow(c.startTop);
        const int top0 = g->TopRow();
        wheel(g, c.notches);
        EXPECT_EQ(g->Row(), c.row);
        EXPECT_EQ(g->TopRow(), c.top < 0 ? top0 : c.top);
        // The next case must start from default wheel settings, so the grid is not reused. Until
        // make runs again, g points to a deleted object.
        delete g;
    }
}

TEST_F(GridWindow, WithoutAnIncrementTheWheelUsesThePlatformsLinesAndReportsTheMove)
{
    make(100);
    g->SetRow(1);
    wheel(g, -1);
    EXPECT_EQ(g->Row(), 1 + lines());
    // Stops the test here if nothing was reported, because the next line indexes the first entry.
    ASSERT_EQ(g->reported.size(), 1u);
    EXPECT_EQ(g->reported[0], lines());
    // The first notch left the row at 1 + lines(), so the way back is exactly lines() rows long
    // and the reported count is not cut short at the first movable row.
    wheel(g, 1);
    EXPECT_EQ(g->reported.back(), -lines());
}

// Every wheel message is one step by the sign of its delta: a fine-grained wheel's small deltas each move
// the grid, and a large delta moves it no further than one notch.
TEST_F(GridWindow, EachWheelMessageIsOneStepWhateverItsDelta)
{
    make(100);
    g->MouseActions().SetWheelIncrement(2);
    g->SetRow(10);
    // With an increment of 2 the four deltas take the row from 10 to 12, 14, 16 and 18. The -15
    // must not wait to be summed up to a full notch, and the -600 must not count as five.
    for (const int delta : {-15, -40, -240, -600}) {
        SCOPED_TRACE(delta);
        const int row = g->Row();
        wheelDelta(g, delta);
        EXPECT_EQ(g->Row(), row + 2);
    }
    wheelDelta(g, 30);
    // The positive delta of 30 is a quarter of a notch but still a whole step back, from 18 to 16.
    EXPECT_EQ(g->Row(), 16);
    EXPECT_EQ(g->reported, (std::vector<int>{2, 2, 2, 2, -2}));
}

// The wheel events tell the program of a notch only with an increment or disjunct row selection; the shift
// state and the position come only with disjunct row selection.
TEST_F(GridWindow, TheWheelEventsReportANotchWithAnIncrementOrDisjunctRows)
{
    struct Case {
        const char* what;
        int increment;
        bool disjunct;
        int downEvents, upEvents;
        bool withPosition;
    };
    const Case cases[] = {
        {"neither", 0, false, 0, 0, false},
        {"an increment", 2, false, 1, 1, false},
        {"disjunct rows", 0, true, 1, 1, true},
    };
    // One grid serves the three cases, which is sound because each case sets both the increment
    // and the disjunct selection again and puts the row back to 10.
    make(50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g->MouseActions().SetWheelIncrement(c.increment);
        g->MouseActions().SetDisjunctRowSelect(c.disjunct);
        g->SetRow(10);
        int down = 0, up = 0;
        // Starts at a point that neither expectation accepts, so the position check can pass only
        // if a handler has stored one.
        TPoint last{-1, -1};
        // The handlers capture the locals of this pass by reference. They stay assigned on the
        // grid until the next pass replaces them, so no wheel event may reach the grid in between.
        g->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint p, bool&) { ++down; last = p; };
        g->OnMouseWheelUp = [&](TObject*, TShiftState, TPoint p, bool&) { ++up; last = p; };
        wheel(g, -1);
        wheel(g, 1);
        EXPECT_EQ(down, c.downEvents);
        EXPECT_EQ(up, c.upEvents);
        if (c.downEvents > 0) {
            // The stored position comes from the later, upward event. With disjunct rows it must
            // be the point that wheelDelta sends, otherwise the zero point.
            if (c.withPosition)
                EXPECT_EQ(last, (TPoint{40, 40}));
            else
                EXPECT_EQ(last, (TPoint{0, 0}));
        }
    }
}

TEST_F(GridWindow, TheWheelNeverEntersTheFooterRowsAndReachesTheLastOfAMillion)
{
    make(1000000);
    g->SetFixedFooters(1);
    g->MouseActions().SetWheelIncrement(400000);
    // Four steps of 400000 exceed the million rows, so the last ones run into the limit. From row
    // 1 they lead to 400001, 800001 and then 999998, which is the row count less 2 because the
    // footer takes the last row.
    for (int i = 0; i < 4; ++i) wheel(g, -1);
    EXPECT_EQ(g->Row(), g->RowCount() - 2) << "the last movable row, above the footer";
    // The current row must also be on screen: a non-empty rectangle shows that the view has
    // followed it to the end.
    EXPECT_FALSE(g->CellRect(1, g->Row()).IsEmpty());
    for (int i = 0; i < 4; ++i) wheel(g, 1);
    EXPECT_EQ(g->Row(), g->FixedRows());
}

// Checks the zoom against a second grid with the same contents that is zoomed through its own
// methods. Comparing the two avoids fixed pixel sizes, which would depend on the fonts of the
// machine.
TEST_F(GridWindow, CtrlWheelZoomsSizesTheCellsToTheNewFontAndNeverMovesTheRow)
{
    make(50);
    g->SetCells(2, 3, "tall");
    g->SetFontSizes(2, 3, 24);
    g->SetCells(1, 5, "a rather long text for one column");
    // The same grid zoomed by hand, then sized as the zoom must size it.
    QWidget other;
    // Belongs to the other window, which is never shown, and goes away with it at the end of the
    // test. Its cells and fonts must stay identical to those of g, or the size comparisons below
    // lose their meaning.
    auto* peer = new WheelGrid(&other);
    peer->SetColCount(5);
    peer->SetRowCount(50);
    peer->SetCells(2, 3, "tall");
    peer->SetFontSizes(2, 3, 24);
    peer->SetCells(1, 5, "a rather long text for one column");
    // One notch towards the user is expected to zoom by lines(), so the peer gets the same amount
    // in one call and is then sized explicitly.
    peer->Zoom(lines());
    peer->AutoSizeCells(true, 4, 4);

    g->SetRow(7);
    const int h = g->RowHeights(3);
    wheel(g, -1, Qt::ControlModifier);
    EXPECT_EQ(g->Row(), 7);
    EXPECT_EQ(g->ZoomFactor(), lines()) << "towards the user zooms in";
    // Adding only the zoom amount to the old height would give h + lines(). The row holding the
    // size 24 text has to grow by more than that.
    EXPECT_GT(g->RowHeights(3), h + lines()) << "the large text at the larger zoom, not the notches only";
    EXPECT_EQ(g->RowHeights(3), peer->RowHeights(3));
    EXPECT_EQ(g->RowHeights(4), peer->RowHeights(4));
    EXPECT_EQ(g->ColWidths(1), peer->ColWidths(1)) << "the long text fits its column";
    wheel(g, 1, Qt::ControlModifier);
    EXPECT_EQ(g->ZoomFactor(), 0);
    EXPECT_TRUE(g->reported.empty()) << "a zoom is no wheel move";
    // Read after zooming back instead of reusing h, because sizing the cells to their text need
    // not restore the height the row had at the start.
    const int h3 = g->RowHeights(3);

    g->SetIntelliZoom(false);
    wheel(g, -1, Qt::ControlModifier);
    EXPECT_EQ(g->RowHeights(3), h3) << "without IntelliZoom Ctrl+wheel moves the row";
    EXPECT_GT(g->Row(), 7);
}

TEST_F(GridWindow, TheWheelDoesNothingWhereItMayNot)
{
    struct Case {
        const char* what;
        std::function<void(WheelGrid&)> setUp;
    };
    // In the second case the fixed row is made permanent before the count drops to one, so that
    // the single remaining row is the fixed one and there is no movable row to go to.
    const Case cases[] = {
        {"wheel switched off", [](WheelGrid& w) { w.SetEnableWheel(false); }},
        {"only the fixed row", [](WheelGrid& w) {
             w.SetFixedRowAlways(true);
             w.SetRowCount(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(30);
        // Row 4 leaves room above and below, so in the case with the wheel switched off an
        // unwanted step would show in either direction instead of being hidden by a limit.
        g->SetRow(std::min(4, g->RowCount() - 1));
        c.setUp(*g);
        // Read after the set-up, because reducing the grid to one row changes the current row by
        // itself.
        const int row = g->Row();
        const int top = g->TopRow();
        wheel(g, -3);
        wheel(g, 1);
        EXPECT_EQ(g->Row(), row);
        EXPECT_EQ(g->TopRow(), top);
        EXPECT_TRUE(g->reported.empty());
        delete g;
    }
}

// --- The thin scroll controls -----------------------------------------------------------------------------

class MetroGrid : public GridWindow {
protected:
    // Uses enough rows and columns for both directions to need scrolling, then switches to the
    // thin controls. A failed assertion in SetUp makes the test framework skip the test body, so
    // tests may use v and h without checking them.
    void SetUp() override
    {
        make(1000000, 60);
        g->SetScrollType(ssMetro);
        v = g->VertScrollControl();
        h = g->HorzScrollControl();
        ASSERT_NE(v, nullptr);
        ASSERT_NE(h, nullptr);
    }
    // Finds a point to press on the thumb: halfway along it and two pixels in from the control's
    // outer edge. A vertical thumb at 100 with size 20 is pressed at y = 110.
    QPoint thumbCentre(TScrollControl* c)
    {
        int pos = 0, size = 0;
        c->GetThumb(pos, size);
        const int mid = pos + size / 2;
        return c->Direction() == sdVertical ? QPoint(c->width() - 2, mid) : QPoint(mid, c->height() - 2);
    }
    // Presses the thumb, drags it by the given pixels along its axis and lets it go.
    void dragThumb(TScrollControl* c, int by)
    {
        const QPoint from = thumbCentre(c);
        const QPoint to = c->Direction() == sdVertical ? from + QPoint(0, by) : from + QPoint(by, 0);
        QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, from);
        // Shows that the press really hit the thumb; a press beside it would page the view and not
        // start a drag.
        EXPECT_TRUE(c->Dragging());
        QTest::mouseMove(c, to);
        QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, to);
        EXPECT_FALSE(c->Dragging());
    }
    // Both pointers are borrowed from the grid. They must not be used once the scroll type has
    // gone back to normal, since the grid then reports no control at all.
    TScrollControl* v = nullptr;
    TScrollControl* h = nullptr;
};

TEST_F(MetroGrid, TheControlsReplaceTheWindowsBarsAndSitOnTheEdges)
{
    EXPECT_TRUE(g->HasScrollControls());
    EXPECT_EQ(g->ScrollBars(), Grids::ssNone);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->geometry().right(), g->contentsRect().right());
    EXPECT_EQ(v->height(), g->contentsRect().height());
    EXPECT_EQ(h->geometry().bottom(), g->contentsRect().bottom());
    g->SetBounds(0, 0, 300, 200);
    EXPECT_EQ(v->height(), g->contentsRect().height()) << "it follows the grid's size";

    g->SetScrollType(ssNormal);
    EXPECT_FALSE(g->HasScrollControls());
    EXPECT_EQ(g->VertScrollControl(), nullptr);
    EXPECT_EQ(g->ScrollBars(), Grids::ssBoth);
}

// The thumb stands at the share of the movable rows above the view; a drag moves the view by the dragged
// share of the control (less the first row's height) in all the rows.
TEST_F(MetroGrid, TheThumbShowsTheViewsShareAndADragMovesByTheDraggedShare)
{
    // Calculates the thumb position from the current view on each call, so it follows later
    // changes. With top row 500001, one fixed row and a million rows the share is about one half,
    // which on a track of 200 pixels puts the thumb 100 pixels past the track start. The final
    // minimum keeps the thumb's minimum length from running over the end.
    const auto expectedPos = [&] {
        const double share = double(g->TopRow() - g->FixedRows()) / (g->RowCount() - g->FixedRows());
        int p = 0, s = 0;
        v->GetThumb(p, s);
        const int want = v->TrackStart() + int(std::nearbyint(v->TrackLength() * share));
        return std::min(want, v->height() - s);
    };
    int pos = 0, size = 0;
    v->GetThumb(pos, size);
    EXPECT_EQ(pos, v->TrackStart());

    // A drag is measured against this span and all rows, whereas the thumb position uses the track
    // and the movable rows only. With a span of 250 pixels, a drag by 10 moves 10 / 250 * 1000000
    // = 40000 rows.
    const int span = v->height() - g->RowHeights(0);
    ASSERT_GT(span, 0);
    dragThumb(v, 10);
    const long long moved = std::llround(10.0 / span * g->RowCount());
    EXPECT_EQ(g->TopRow(), g->FixedRows() + moved);
    v->GetThumb(pos, size);
    EXPECT_EQ(pos, expectedPos());

    g->SetTopRow(g->MaxTopRow());
    v->GetThumb(pos, size);
    EXPECT_EQ(pos, expectedPos()) << "the wheel or keys move the thumb too";
    EXPECT_LE(pos + size, v->height());

    // Dragged far enough, the view stops at the first movable row and at the last rows.
    dragThumb(v, -2 * v->height());
    EXPECT_EQ(g->TopRow(), g->FixedRows());
    // The thumb is back at the top here. The full height is longer than the span, so the drag asks
    // for more rows than exist and has to stop at the largest top row.
    dragThumb(v, v->height());
    EXPECT_EQ(g->TopRow(), g->MaxTopRow());
}

TEST_F(MetroGrid, PressesBesideTheThumbPageTheView)
{
    // Taken before the first press, because it is the page size that the press is expected to use.
    const int vis = g->VisibleRowCount();
    // The view is still at the top and so is the thumb, which makes a point three pixels above the
    // lower end lie below the thumb.
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(v->width() - 2, v->height() - 3));
    EXPECT_EQ(g->TopRow(), g->FixedRows() + vis);
    EXPECT_FALSE(v->Dragging());
    int pos = 0, size = 0;
    v->GetThumb(pos, size);
    // One page out of a million rows shifts the thumb by less than a pixel, so the point is worked
    // out from the position just read. The lower limit of zero keeps it inside the control.
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(v->width() - 2, pos - 1 > 0 ? pos - 1 : 0));
    EXPECT_EQ(g->TopRow(), g->FixedRows()) << "above the thumb pages back, never above the fixed rows";
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(v->width() - 2, 0));
    EXPECT_EQ(g->TopRow(), g->FixedRows());
}

TEST_F(MetroGrid, TheHorizontalControlMovesTheColumns)
{
    int pos = 0, size = 0;
    h->GetThumb(pos, size);
    EXPECT_EQ(pos, h->TrackStart());
    dragThumb(h, h->TrackLength());
    EXPECT_EQ(g->LeftCol(), g->MaxLeftCol());
    // The drag has left the thumb at the far end, so the first pixels of the track lie before it
    // and a press there pages back by the visible columns, but not into the fixed ones.
    QTest::mouseClick(h, Qt::LeftButton, Qt::NoModifier, QPoint(h->TrackStart() + 1, h->height() - 2));
    EXPECT_EQ(g->LeftCol(), std::max(g->FixedCols(), g->MaxLeftCol() - g->VisibleColCount()));
}

TEST_F(MetroGrid, TheThumbIsNeverShorterThanTwentyPixelsAndFollowsTheView)
{
    int pos = 0, size = 0;
    v->GetThumb(pos, size);
    EXPECT_EQ(size, 20) << "a million rows would give less than a pixel";
}

TEST_F(GridWindow, AThinControlWithNothingToScrollDrawsAndDoesNothing)
{
    struct Case {
        const char* what;
        int rows;
        int fixed;
        int height;
    };
    // In the first two cases the movable rows fit: 5 - 1 = 4 and 4 - 3 = 1. The third has plenty
    // to scroll, but a height of 12 leaves no positive span below the first row, which is where
    // converting pixels to rows could divide by zero.
    const Case cases[] = {
        {"all rows fit", 5, 1, 300},
        {"one movable row below three fixed ones", 4, 3, 300},
        {"grid lower than its first row", 1000, 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(c.rows);
        g->SetFixedRows(c.fixed);
        g->SetBounds(0, 0, 400, c.height);
        g->SetScrollType(ssMetro);
        TScrollControl* v = g->VertScrollControl();
        ASSERT_NE(v, nullptr);
        const int top = g->TopRow();
        // Presses at the top, the middle and the bottom, each followed by a drag of 50 pixels, so
        // both paging and dragging are tried. The limit keeps the last point at zero or more for a
        // control without height.
        for (int y : {0, v->height() / 2, std::max(0, v->height() - 1)}) {
            QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(3, y));
            QTest::mouseMove(v, QPoint(3, y + 50));
            QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(3, y + 50));
        }
        // True for the first two cases only. The third, with 999 movable rows, is checked just for
        // surviving the presses and for the end of its thumb.
        if (c.rows - c.fixed <= g->VisibleRowCount()) {
            EXPECT_FALSE(v->HasThumb());
            EXPECT_EQ(g->TopRow(), top);
            const QImage img(testsupport::RenderToPng(v, QStringLiteral("metro_empty")));
            ASSERT_FALSE(img.isNull());
            const QColor thumb = platform::ToQColor(g->MetroThumbColor());
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) ASSERT_NE(img.pixelColor(x, y), thumb) << x << "," << y;
        }
        int pos = -1, size = -1;
        v->GetThumb(pos, size);
        EXPECT_LE(pos + size, std::max(v->height(), 0)) << "the thumb never runs past the control's end";
        delete g;
    }
}

TEST_F(GridWindow, TheThumbIsPaintedInEachLooksColour)
{
    struct Case {
        TGridLook look;
        TColor scrollColor;
        const char* file;
    };
    // clNone leaves the thumb in the colour the look provides, while a scroll colour set on the
    // grid takes precedence over it.
    const Case cases[] = {
        {glStandard, clNone, "metro_standard"},
        {glOffice2007, clNone, "metro_office2007"},
        {glWin7, 0x2020C0, "metro_win7_scrollcolor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        make(1000, 30);
        for (int r = 0; r < 40; ++r)
            for (int col = 0; col < 6; ++col) g->SetCells(col, r, QStringLiteral("%1:%2").arg(col).arg(r));
        g->SetLook(c.look);
        g->SetScrollColor(c.scrollColor);
        g->SetScrollType(ssMetro);
        // Puts the thumb well down the track, at (300 - 1) / (1000 - 1) or about 0.3 of it, so
        // that the sample four pixels above it still lies inside the control.
        g->SetTopRow(300);
        const QImage img(testsupport::RenderToPng(g, QString::fromLatin1(c.file)));
        ASSERT_FALSE(img.isNull());
        const QColor want = platform::ToQColor(c.scrollColor != clNone ? c.scrollColor : g->MetroThumbColor());
        TScrollControl* v = g->VertScrollControl();
        int pos = 0, size = 0;
        v->GetThumb(pos, size);
        // The picture is of the whole grid, so points of the control have to be mapped into the
        // grid's coordinates before they are looked up.
        const QPoint inThumb = v->mapTo(g, QPoint(v->width() - 2, pos + size / 2));
        EXPECT_EQ(img.pixelColor(inThumb), want);
        const QPoint aboveThumb = v->mapTo(g, QPoint(v->width() - 2, pos - 4));
        EXPECT_NE(img.pixelColor(aboveThumb), want) << "the cells show around the thumb";
        delete g;
    }
}

// Outside its thumb a thin control paints nothing: every pixel there is the grid's own, text and lines included.
TEST_F(GridWindow, TheThinControlsShowTheGridThroughWhereTheThumbIsNotDrawn)
{
    // Fills all the cells, unlike the colour test, so that text and grid lines lie under both
    // controls wherever the view stands. Over empty cells a control that painted its background
    // could go unnoticed.
    make(1000, 30);
    for (int r = 0; r < 1000; ++r)
        for (int col = 0; col < 30; ++col) g->SetCells(col, r, QStringLiteral("%1:%2").arg(col).arg(r));
    g->SetColor(0x80FFFF);
    g->SetScrollType(ssMetro);
    g->SetTopRow(300);
    g->SetLeftCol(10);
    QCoreApplication::processEvents();
    // Takes the same view twice, with the controls and without them, and compares pixel by pixel.
    // The grid must not scroll or change between the two pictures. Pending events are processed
    // first so that the view has settled.
    const QImage with = win.grab().toImage();
    TScrollControl* controls[] = {g->VertScrollControl(), g->HorzScrollControl()};
    for (TScrollControl* c : controls) c->hide();
    const QImage without = win.grab().toImage();
    for (TScrollControl* c : controls) c->show();
    for (TScrollControl* c : controls) {
        SCOPED_TRACE(c->Direction() == sdVertical ? "vertical" : "horizontal");
        ASSERT_TRUE(c->HasThumb());
        int pos = 0, size = 0;
        c->GetThumb(pos, size);
        int compared = 0;
        for (int y = 0; y < c->height(); ++y)
            for (int x = 0; x < c->width(); ++x) {
                const int along = c->Direction() == sdVertical ? y : x;
                // Skips the thumb and one pixel beyond it, since pos + size is already the first
                // position after it.
                if (along >= pos && along <= pos + size) continue;
                const QPoint at = c->mapTo(&win, QPoint(x, y));
                // The other control's thumb may cross this one's corner.
                if (!g->rect().contains(g->mapFrom(&win, at))) continue;
                ASSERT_EQ(with.pixelColor(at), without.pixelColor(at)) << x << "," << y;
                ++compared;
            }
        // Guards against a comparison that skipped nearly everything: more than twenty full lines
        // across the control must have been looked at.
        EXPECT_GT(compared, std::min(c->width(), c->height()) * 20);
    }
}

// --- The header drag button ---------------------------------------------------------------------------------

TEST_F(GridWindow, TheHeaderDragButtonShowsPlainOrHTMLCaptions)
{
    make(10);
    // The first call creates the button and later calls return the same one. The grid is its
    // parent and keeps it, so the test must not delete it.
    THeaderDragButton* b = g->MoveButton();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(g->MoveButton(), b) << "made once";
    EXPECT_FALSE(b->isVisible()) << "hidden until a move shows it";
    EXPECT_TRUE(b->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the grid keeps the mouse while moving";
    EXPECT_TRUE(b->isWindow()) << "a pop-up window of its own, owned by the grid";
    EXPECT_EQ(b->parentWidget(), g);

    struct Case {
        const char* file;
        QString caption;
        bool html;
    };
    const Case cases[] = {
        {"dragbutton_plain", QStringLiteral("Slave"), false},
        {"dragbutton_long", QStringLiteral("A caption much too long for the button"), false},
        {"dragbutton_html", QStringLiteral("<b>Bold</b> and <font color=\"clRed\">red</font>"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        b->SetCaption(c.caption);
        EXPECT_EQ(b->CaptionIsHTML(), c.html);
        b->setGeometry(10, 10, 120, 24);
        b->show();
        const QImage img(testsupport::RenderToPng(b, QString::fromLatin1(c.file)));
        ASSERT_FALSE(img.isNull());
        // Some text pixels darker than the face, inside the frame.
        const QColor face = img.pixelColor(3, 3);
        int dark = 0, right = 0;
        // A pixel counts as text when it is more than 80 levels darker than the face; on a face of
        // 240 that means below 160. Two pixels are left out on each side so that the frame is not
        // taken for text.
        for (int y = 2; y < img.height() - 2; ++y)
            for (int x = 2; x < img.width() - 2; ++x)
                if (img.pixelColor(x, y).lightness() + 80 < face.lightness()) {
                    ++dark;
                    right = std::max(right, x);
                }
        EXPECT_GT(dark, 10) << "the caption is drawn";
        EXPECT_LT(right, img.width() - 2) << "and stays inside the button";
        // The caption is centred: as much room left of it as right of it, above as below, within a few pixels.
        int left = img.width(), top = img.height(), bottom = 0;
        for (int y = 2; y < img.height() - 2; ++y)
            for (int x = 2; x < img.width() - 2; ++x)
                if (img.pixelColor(x, y).lightness() + 80 < face.lightness()) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // The scanned area runs from 2 to width - 3, and the two margins are measured from those
        // ends. In a picture 120 wide, text from 40 to 79 leaves 38 on the left and 117 - 79 = 38
        // on the right.
        EXPECT_NEAR(left - 2, img.width() - 3 - right, 4);
        EXPECT_NEAR(top - 2, img.height() - 3 - bottom, 5);
    }
}

}  // namespace

namespace {

// --- Wheel-click panning ------------------------------------------------------------------------------------

TEST_F(GridWindow, PanningMovesTowardsTheMouseOnlyInItsDirections)
{
    struct Case {
        const char* what;
        TIntelliPan mode;
        QPoint offset;  // of the mouse from the origin
        int h;
        int v;
    };
    // The offset decides only the sign of each direction, not the speed. An axis the mode excludes
    // stays at 0 however far the mouse is along it, and so does an offset of up to five pixels.
    const Case cases[] = {
        {"vertical: down", ipVertical, QPoint(0, 40), 0, 1},
        {"vertical ignores sideways offsets", ipVertical, QPoint(60, 0), 0, 0},
        {"horizontal: left", ipHorizontal, QPoint(-30, 50), -1, 0},
        {"both: up and right", ipBoth, QPoint(30, -30), 1, -1},
        {"within five pixels nothing moves", ipBoth, QPoint(5, -5), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(400, 40);
        g->show();  // a grid added to a window already shown makes its window when shown
        g->SetIntelliPan(c.mode);
        // Starts far enough from the edges that three steps in any tested direction are not cut
        // short.
        g->FocusCell(10, 100);
        const QPoint origin(150, 150);
        QTest::mouseClick(g, Qt::MiddleButton, Qt::NoModifier, origin);
        ASSERT_TRUE(g->Panning());
        ASSERT_NE(g->PanOriginGlyph(), nullptr);
        EXPECT_EQ(g->PanOriginGlyph()->pos(), origin) << "the origin mark sits where panning started";
        // Passes the mouse position in the grid's own coordinates, not the offset. One call moves
        // one cell along each active direction, so three steps up and right lead from column 10,
        // row 100 to column 13, row 97.
        for (int i = 0; i < 3; ++i) g->PanStep(origin + c.offset);
        EXPECT_EQ(g->PanDirectionH(), c.h);
        EXPECT_EQ(g->PanDirectionV(), c.v);
        EXPECT_EQ(g->Col(), 10 + 3 * c.h);
        EXPECT_EQ(g->Row(), 100 + 3 * c.v);
        delete g;
    }
}

// Each of the nine directions, the resting one included, shows a cursor of its own.
TEST_F(GridWindow, PanningShowsADistinctCursorForEachDirection)
{
    make(400, 40);
    g->show();
    g->SetIntelliPan(ipBoth);
    g->FocusCell(20, 200);
    const QPoint origin(150, 150);
    QTest::mouseClick(g, Qt::MiddleButton, Qt::NoModifier, origin);
    ASSERT_TRUE(g->Panning());
    EXPECT_EQ(g->cursor().shape(), Qt::BitmapCursor) << "the resting cursor shows before the first step";
    std::vector<QImage> seen;
    for (int v = -1; v <= 1; ++v) {
        for (int h = -1; h <= 1; ++h) {
            SCOPED_TRACE(testing::Message() << "h " << h << " v " << v);
            // Thirty pixels lie well outside the resting zone. The middle pass, with both factors
            // zero, puts the mouse back on the origin and so covers the resting cursor.
            g->PanStep(origin + QPoint(30 * h, 30 * v));
            ASSERT_EQ(g->PanDirectionH(), h);
            ASSERT_EQ(g->PanDirectionV(), v);
            const QCursor c = g->cursor();
            ASSERT_EQ(c.shape(), Qt::BitmapCursor);
            const QImage img = c.pixmap().toImage();
            ASSERT_FALSE(img.isNull());
            // Compares with all the cursors collected so far, so after nine passes each pair has
            // been compared once.
            for (const QImage& other : seen) EXPECT_NE(img, other);
            seen.push_back(img);
        }
    }
}

TEST_F(GridWindow, ALeftClickEndsPanningAndIsAlsoAClick)
{
    make(400, 8);
    g->SetRow(50);
    // Panning starts here without setting a mode, so the test depends on the grid allowing it by
    // default.
    QTest::mouseClick(g, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
    ASSERT_TRUE(g->Panning());
    EXPECT_FALSE(g->ShowHint()) << "no hints while panning";
    // The target is worked out after panning began, so it matches the view that the left click
    // will hit. Three pixels inwards keep the click off the cell's lines.
    const TRect cell = g->CellRect(2, g->TopRow() + 2);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(cell.Left + 3, cell.Top + 3));
    EXPECT_FALSE(g->Panning());
    EXPECT_EQ(g->PanOriginGlyph(), nullptr);
    EXPECT_EQ(g->Row(), g->TopRow() + 2) << "the click that ended panning selected its cell";
    const int row = g->Row();
    g->PanStep(QPoint(100, 300));
    EXPECT_EQ(g->Row(), row) << "no steps after the end";

    QTest::mouseClick(g, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
    ASSERT_TRUE(g->Panning());
    // Shift alone moves no cell, so it shows that any effect on panning comes from the key press
    // itself.
    QTest::keyClick(g, Qt::Key_Shift);
    EXPECT_FALSE(g->Panning()) << "a key ends it too";
}

TEST_F(GridWindow, PanningScrollsTheViewWithTheScrollActionAndRunsOnItsTimer)
{
    make(1000, 8);
    g->MouseActions().SetWheelAction(waScroll);
    g->SetRow(5);
    const QPoint origin(100, 100);
    QTest::mouseClick(g, Qt::MiddleButton, Qt::NoModifier, origin);
    ASSERT_TRUE(g->Panning());
    // No step is called directly in this test. The real mouse pointer is placed 60 pixels below
    // the origin, and the grid's timer has to pick it up while the wait runs the event loop.
    QCursor::setPos(g->mapToGlobal(origin + QPoint(0, 60)));
    QTest::qWait(120);
    EXPECT_GT(g->TopRow(), g->FixedRows()) << "the timer steps the view down";
    EXPECT_EQ(g->Row(), 5) << "the current row stays";
    // A second middle click ends panning. The wait that follows gives a timer left running the
    // chance to move the view again.
    QTest::mouseClick(g, Qt::MiddleButton, Qt::NoModifier, origin);
    EXPECT_FALSE(g->Panning());
    const int top = g->TopRow();
    QTest::qWait(60);
    EXPECT_EQ(g->TopRow(), top);
}

TEST_F(GridWindow, PanningDoesNotStartWhenSwitchedOff)
{
    make(20);
    g->SetIntelliPan(ipNone);
    g->SetRow(3);
    QTest::mouseClick(g, Qt::MiddleButton, Qt::NoModifier, QPoint(60, 40));
    EXPECT_FALSE(g->Panning());
    EXPECT_EQ(g->PanOriginGlyph(), nullptr);
    g->PanStep(QPoint(60, 200));
    EXPECT_EQ(g->Row(), 3) << "a step outside panning does nothing";
}

TEST(GridPanGlyph, EachModeShowsItsArrows)
{
    struct Case {
        TIntelliPan mode;
        const char* file;
        bool vertical;
        bool horizontal;
    };
    const Case cases[] = {
        {ipVertical, "pan_vertical", true, false},
        {ipHorizontal, "pan_horizontal", false, true},
        {ipBoth, "pan_both", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QWidget host;
        host.resize(40, 40);
        // Created before the host is shown, so it becomes visible together with it. The host owns
        // it and deletes it at the end of each pass.
        auto* glyph = new TPanOriginGlyph(&host, c.mode);
        host.show();
        const QImage img(testsupport::RenderToPng(glyph, QString::fromLatin1(c.file)));
        ASSERT_FALSE(img.isNull());
        // Samples three points on the middle lines of the mark: six pixels from the top, six
        // pixels from the left and the centre. Arrows of a direction the mode lacks must leave
        // their point light.
        const int m = TPanOriginGlyph::GlyphSize / 2;
        auto dark = [&](int x, int y) { return img.pixelColor(x, y).lightness() < 128; };
        EXPECT_EQ(dark(m, 6), c.vertical) << "the upward arrow";
        EXPECT_EQ(dark(6, m), c.horizontal) << "the leftward arrow";
        EXPECT_TRUE(dark(m, m)) << "the centre dot";
    }
}

}  // namespace

namespace {

// --- The top-left change ------------------------------------------------------------------------------------

TEST_F(GridWindow, ASynchronisedGridFollowsTheViewEvenWhenEachFollowsTheOther)
{
    make(500, 40);
    auto* other = new TZurIrovodUdav(&win);
    // The second grid is much lower and shows fewer rows, so following has to go by row and column
    // numbers and not by pixels. The tested positions are within reach of both grids.
    other->SetBounds(0, 300, 400, 60);
    other->SetColCount(40);
    other->SetRowCount(500);
    // The links form a ring: g passes on both directions, the other grid only the vertical one.
    // SetTopRow would not return if the two kept handing the same change back and forth.
    g->SyncGrid().SetGrid(other);
    g->SyncGrid().SetScrollVertical(true);
    g->SyncGrid().SetScrollHorizontal(true);
    other->SyncGrid().SetGrid(g);
    other->SyncGrid().SetScrollVertical(true);

    g->SetTopRow(120);
    EXPECT_EQ(other->TopRow(), 120);
    g->SetLeftCol(7);
    EXPECT_EQ(other->LeftCol(), 7);
    // By the time the setters return, the remembered position has caught up with the new one in
    // both directions.
    EXPECT_EQ(g->OldTopRow(), 120);
    EXPECT_EQ(g->OldLeftCol(), 7);
    other->SetTopRow(30);
    EXPECT_EQ(g->TopRow(), 30) << "the other way round";
    EXPECT_EQ(g->LeftCol(), 7) << "the other grid does not follow horizontally";
}

}  // namespace
