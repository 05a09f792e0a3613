// Scrolling the grid: the thumb of a 1,000,000-row grid reaches the first, middle and last rows and its
// positions survive the trip to a row and back; the real scroll bar's thumb, buttons, the wheel and the keys
// move the view; scroll hints and thumb synchronisation; proportional thumbs; scrolling a cell into view
// without a blank row after the last; drag scrolling by its timer; the stretch column; user sizing of all
// columns; the selection listener; flat scroll bars are not available and change nothing.
#include "controls/grid/AdvGrid.h"

#include "GridTestSupport.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QMimeData>
#include <QWindow>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class ScrollGrid : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(500, 400);
        g = new TZurIrovodUdav(&win);
        g->SetBounds(0, 0, 400, 300);
        g->SetColCount(5);
        g->SetRowCount(1000000);
        win.show();
        win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        g->SetFocus();
    }
    // Drags the vertical thumb to a position and lets it go, as the mouse would.
    void dragThumb(QScrollBar* bar, int pos)
    {
        bar->setSliderDown(true);
        bar->setSliderPosition(pos);
        bar->setSliderDown(false);
    }
    bool lastRowInView() const { return !g->CellRect(1, g->RowCount() - 1).IsEmpty(); }
    QWidget win;
    TZurIrovodUdav* g = nullptr;  // owned by win
};

// --- Thumb positions over a million rows --------------------------------------------------------------------

TEST_F(ScrollGrid, EveryThumbPositionOfAMillionRowsMapsToARowAndBack)
{
    ASSERT_TRUE(g->ScrollPosMapped(sbVertical));
    const int span = g->MaxTopRow() - g->FixedRows();
    for (int p = 0; p <= TStringGrid::ScrollPosMax; ++p) {
        const int line = g->ScrollPosToLine(sbVertical, p);
        EXPECT_EQ(line, g->FixedRows() + static_cast<int>(static_cast<long long>(p) * span / 127)) << p;
        EXPECT_EQ(g->LineToScrollPos(sbVertical, line), p) << "position " << p << " survives the trip";
    }
    EXPECT_EQ(g->ScrollPosToLine(sbVertical, -5), g->FixedRows()) << "out-of-range positions are clamped";
    EXPECT_EQ(g->ScrollPosToLine(sbVertical, 500), g->MaxTopRow());
}

TEST_F(ScrollGrid, TheThumbReachesTheFirstMiddleAndLastRows)
{
    QScrollBar* bar = g->VertScrollBar();
    ASSERT_TRUE(g->VertScrollBarShown());
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), TStringGrid::ScrollPosMax);
    dragThumb(bar, 127);
    EXPECT_EQ(g->TopRow(), g->MaxTopRow());
    EXPECT_TRUE(lastRowInView());
    EXPECT_EQ(bar->value(), 127);
    dragThumb(bar, 64);
    EXPECT_EQ(g->TopRow(), g->ScrollPosToLine(sbVertical, 64));
    EXPECT_NEAR(g->TopRow(), 500000, 8000) << "the middle position shows the middle of the grid";
    EXPECT_EQ(bar->value(), 64);
    dragThumb(bar, 0);
    EXPECT_EQ(g->TopRow(), g->FixedRows());
    // Any row, the middle one too, is reached by scrolling it into view; the thumb then stands at the
    // position of the rows shown.
    g->ScrollInView(1, 500000);
    EXPECT_FALSE(g->CellRect(1, 500000).IsEmpty());
    const int pos = g->VertScrollBar()->value();
    EXPECT_EQ(pos, g->LineToScrollPos(sbVertical, g->TopRow()));
    EXPECT_GE(g->ScrollPosToLine(sbVertical, pos), g->TopRow()) << "the first position at or after the rows shown";
    EXPECT_LT(g->ScrollPosToLine(sbVertical, pos - 1), g->TopRow());
}

TEST_F(ScrollGrid, BarButtonsWheelAndKeysScrollTheView)
{
    QScrollBar* bar = g->VertScrollBar();
    const int top = g->TopRow();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(g->TopRow(), top + 1) << "the arrow button scrolls one row";
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(g->TopRow(), top + 1 + g->VisibleRowCount()) << "the page area scrolls one page";
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(g->TopRow(), g->MaxTopRow());
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(g->TopRow(), g->MaxTopRow()) << "never past the rows that fill the view";
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(g->TopRow(), g->FixedRows());

    // The wheel moves the current row by the platform's lines per notch; the view follows it.
    g->SetRow(g->FixedRows());
    const QPoint at(50, 50);
    for (int i = 0; i < 40; ++i) {
        QWheelEvent down(at, g->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(g, &down);
    }
    EXPECT_EQ(g->Row(), g->FixedRows() + 40 * std::max(1, g->WheelScrollLines()));
    EXPECT_FALSE(g->CellRect(1, g->Row()).IsEmpty()) << "the current row is in view";
    EXPECT_GT(g->TopRow(), g->FixedRows());

    // Keys: Ctrl+End goes to the last row, the thumb to its end; Ctrl+Home back.
    QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g->Row(), g->RowCount() - 1);
    EXPECT_TRUE(lastRowInView());
    EXPECT_EQ(g->VertScrollBar()->value(), TStringGrid::ScrollPosMax);
    QTest::keyClick(g, Qt::Key_PageUp);
    EXPECT_TRUE(!g->CellRect(1, g->Row()).IsEmpty());
    QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(g->TopRow(), g->FixedRows());
    EXPECT_EQ(g->VertScrollBar()->value(), 0);
}

TEST_F(ScrollGrid, ASmallGridHasOnePositionPerRow)
{
    g->SetRowCount(40);
    ASSERT_FALSE(g->ScrollPosMapped(sbVertical));
    QScrollBar* bar = g->VertScrollBar();
    EXPECT_EQ(bar->maximum(), g->MaxTopRow());
    dragThumb(bar, 7);
    EXPECT_EQ(g->TopRow(), 7);
}

TEST_F(ScrollGrid, TheEndOfAMillionRowsShowsTheLastRowsAndTheThumbAtTheBottom)
{
    for (int r = g->RowCount() - 20; r < g->RowCount(); ++r) g->SetCells(1, r, QString::number(r));
    QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
    const QString path = testsupport::RenderToPng(&win, "grid_scroll_million_end");
    const QImage img(path);
    ASSERT_FALSE(img.isNull());
    // The thumb sits at the bottom of the bar: the bar's lowest track pixels differ from its top ones.
    QScrollBar* bar = g->VertScrollBar();
    const QRect geo = bar->geometry();
    EXPECT_EQ(bar->value(), TStringGrid::ScrollPosMax);
    const QRgb nearTop = img.pixel(geo.center().x(), geo.top() + geo.width() + 4);
    const QRgb nearBottom = img.pixel(geo.center().x(), geo.bottom() - geo.width() - 4);
    EXPECT_NE(nearTop, nearBottom) << "track at the top, thumb at the bottom";
    EXPECT_EQ(g->Cells(1, g->RowCount() - 1), "999999");
    EXPECT_TRUE(lastRowInView());
}

// --- Thumb tracking, hints ------------------------------------------------------------------------------------

TEST_F(ScrollGrid, TheViewFollowsADraggedThumbOnlyWithScrollSynch)
{
    QScrollBar* bar = g->VertScrollBar();
    bar->setSliderDown(true);
    bar->setSliderPosition(100);
    EXPECT_EQ(g->TopRow(), g->FixedRows()) << "without ScrollSynch the view waits for the release";
    bar->setSliderDown(false);
    EXPECT_EQ(g->TopRow(), g->ScrollPosToLine(sbVertical, 100));
    g->SetScrollSynch(true);
    bar->setSliderDown(true);
    bar->setSliderPosition(20);
    EXPECT_EQ(g->TopRow(), g->ScrollPosToLine(sbVertical, 20)) << "with ScrollSynch at once";
    bar->setSliderDown(false);
}

TEST_F(ScrollGrid, ScrollHintsShowTheRowOrColumnOfTheDraggedThumb)
{
    g->SetColCount(400);
    g->SetScrollHints(shVertical);
    int asked = -1;
    g->OnScrollHint = [&](TObject*, int ARow, QString& hint) {
        asked = ARow;
        if (ARow > 900000) hint = "near the end";
    };
    QScrollBar* v = g->VertScrollBar();
    v->setSliderDown(true);
    v->setSliderPosition(10);
    const int n = g->ScrollPosToLine(sbVertical, 10);
    EXPECT_TRUE(g->ScrollHintShown());
    EXPECT_EQ(g->ScrollHintText(), QStringLiteral("Row : %1").arg(n));
    EXPECT_EQ(asked, n);
    v->setSliderPosition(127);
    EXPECT_EQ(g->ScrollHintText(), "near the end") << "OnScrollHint has the last word";
    v->setSliderDown(false);
    EXPECT_FALSE(g->ScrollHintShown()) << "the end of the scroll closes the hint";

    QScrollBar* h = g->HorzScrollBar();
    ASSERT_TRUE(g->HorzScrollBarShown());
    h->setSliderDown(true);
    h->setSliderPosition(5);
    EXPECT_FALSE(g->ScrollHintShown()) << "shVertical: the horizontal thumb shows nothing";
    h->setSliderDown(false);

    g->SetScrollHints(shBoth);
    h->setSliderDown(true);
    h->setSliderPosition(50);
    EXPECT_EQ(g->ScrollHintText(), QStringLiteral("Col : %1").arg(g->ScrollPosToLine(sbHorizontal, 50)));
    h->setSliderDown(false);
    EXPECT_EQ(g->LeftCol(), g->ScrollPosToLine(sbHorizontal, 50));
}

// --- Proportional thumbs --------------------------------------------------------------------------------------

TEST_F(ScrollGrid, AProportionalThumbCoversTheShareOfRowsInView)
{
    g->SetRowCount(101);  // 100 scrollable rows
    g->SetScrollProportional(true);
    const TStringGrid::TScrollInfo v = g->GetScrollInfo(sbVertical);
    // The thumb's positions still run over 0..127, its size is the share of the rows in view.
    EXPECT_EQ(v.nMax - v.nPage + 1, TStringGrid::ScrollPosMax);
    const double share = static_cast<double>(v.nPage) / (v.nMax + 1);
    const double inView = static_cast<double>(g->VisibleRowCount()) / 100.0;
    EXPECT_NEAR(share, inView, 0.02);
    EXPECT_EQ(v.nPos, 0);
    QScrollBar* bar = g->VertScrollBar();
    EXPECT_EQ(bar->pageStep(), v.nPage);
    dragThumb(bar, 127);
    EXPECT_EQ(g->TopRow(), g->MaxTopRow());
    EXPECT_TRUE(lastRowInView());
    EXPECT_EQ(g->GetScrollInfo(sbVertical).nPos, 127);
    g->SetScrollProportional(false);
    EXPECT_EQ(g->GetScrollInfo(sbVertical).nPage, 0) << "back to the plain thumb";
    EXPECT_FALSE(g->ScrollPosMapped(sbVertical));
}

TEST_F(ScrollGrid, AZoomSizesTheProportionalThumbsForTheNewRowHeights)
{
    g->SetRowCount(101);
    g->SetScrollProportional(true);
    const int before = g->GetScrollInfo(sbVertical).nPage;
    g->Zoom(10);  // every row 10 pixels higher: fewer rows in view
    const TStringGrid::TScrollInfo v = g->GetScrollInfo(sbVertical);
    const double share = static_cast<double>(v.nPage) / (v.nMax + 1);
    EXPECT_NEAR(share, static_cast<double>(g->VisibleRowCount()) / 100.0, 0.02);
    EXPECT_LT(v.nPage, before);
    EXPECT_FALSE(g->ScrollLock()) << "unlocked again";
}

// Row heights set straight on the rows tell the thumbs nothing. Only the first paint of a grid that is no Tab
// stop sizes the vertical thumb anew, and only once; a Tab stop grid's paints leave it as it is.
TEST(AdvGridFirstPaint, OnlyTheFirstPaintOfAGridWithoutTabStopSizesTheProportionalThumb)
{
    for (const bool tabStop : {false, true}) {
        SCOPED_TRACE(tabStop ? "Tab stop" : "no Tab stop");
        QWidget win;
        win.resize(500, 400);
        auto* g = new TZurIrovodUdav(&win);
        g->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
        g->SetBounds(0, 0, 400, 300);
        g->SetColCount(5);
        g->SetRowCount(101);
        g->SetScrollProportional(true);
        // The window is on screen before the grid shows, so the grid's first paint is the one below.
        g->hide();
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        g->show();
        const auto share = [&] {
            const TStringGrid::TScrollInfo v = g->GetScrollInfo(sbVertical);
            return static_cast<double>(v.nPage) / (v.nMax + 1);
        };
        const auto inView = [&] { return static_cast<double>(g->VisibleRowCount()) / 100.0; };
        const int before = g->GetScrollInfo(sbVertical).nPage;
        for (int r = 1; r < g->RowCount(); ++r) g->SetRowHeights(r, 3 * g->DefaultRowHeight());
        ASSERT_EQ(g->GetScrollInfo(sbVertical).nPage, before) << "stale before the first paint";
        ASSERT_GT(share() - inView(), 0.05);
        g->repaint();
        if (tabStop) {
            EXPECT_EQ(g->GetScrollInfo(sbVertical).nPage, before);
        } else {
            EXPECT_LT(g->GetScrollInfo(sbVertical).nPage, before);
            EXPECT_NEAR(share(), inView(), 0.02);
        }
        // Later paints size nothing.
        const int afterFirst = g->GetScrollInfo(sbVertical).nPage;
        for (int r = 1; r < g->RowCount(); ++r) g->SetRowHeights(r, g->DefaultRowHeight());
        g->repaint();
        EXPECT_EQ(g->GetScrollInfo(sbVertical).nPage, afterFirst);
    }
}

TEST_F(ScrollGrid, ProportionalThumbsOfGridsWithoutScrollableWidthChangeNothing)
{
    // Rows that all fit; a scrollable column of no width.
    g->SetRowCount(3);
    g->SetColCount(2);
    g->SetFixedCols(1);
    g->SetColWidths(1, 0);
    g->SetScrollProportional(true);
    EXPECT_EQ(g->GetScrollInfo(sbVertical).nPage, 0);
    EXPECT_EQ(g->GetScrollInfo(sbHorizontal).nPage, 0);
    g->SetScrollLock(true);
    g->SetRowCount(1000000);
    g->UpdateVertProportionalRange();
    EXPECT_EQ(g->GetScrollInfo(sbVertical).nPage, 0) << "the scroll lock holds the range";
    g->SetScrollLock(false);
    g->SetRowCount(999999);
    EXPECT_GT(g->GetScrollInfo(sbVertical).nPage, 0) << "a count change sizes the proportional thumb";
}

// --- Scrolling a cell into view --------------------------------------------------------------------------------

TEST_F(ScrollGrid, ScrollInViewCentresACellAndLeavesNoBlankRowAfterTheLast)
{
    const int vr = g->VisibleRowCount();
    g->ScrollInView(1, 1000);
    EXPECT_EQ(g->Row(), 1000);
    EXPECT_EQ(g->TopRow(), 1000 - vr / 2);
    g->ScrollInView(1, g->RowCount() - 1);
    EXPECT_EQ(g->TopRow(), g->RowCount() - vr + 1) << "the last row one above the bottom of the view";
    EXPECT_TRUE(lastRowInView());
    const int top = g->TopRow();
    g->ScrollInView(1, g->RowCount());
    g->ScrollInView(-1, 5);
    EXPECT_EQ(g->TopRow(), top) << "cells outside the grid change nothing";
}

// --- Drag scrolling -----------------------------------------------------------------------------------------------

TEST_F(ScrollGrid, ADragRestingInTheTopMarginScrollsUpByTheTimer)
{
    bool accept = true;
    g->SetTopRow(100);
    g->HandleDragOver(nullptr, 200, 20, dsDragEnter, accept);
    EXPECT_EQ(g->DragTimer(), nullptr) << "inactive drag scrolling makes no timer";
    g->DragScrollOptions().SetActive(true);
    g->HandleDragOver(nullptr, 200, 150, dsDragMove, accept);
    EXPECT_EQ(g->DragTimer(), nullptr) << "outside the margins nothing scrolls";
    g->HandleDragOver(nullptr, 200, 20, dsDragMove, accept);
    TTimer* t = g->DragTimer();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(g->DragScrollDirection().Contains(dsdUp));
    EXPECT_EQ(t->Interval(), 1000) << "the initial delay";
    t->Fire();
    EXPECT_EQ(g->TopRow(), 99);
    EXPECT_EQ(t->Interval(), 250) << "then the repeat delay";
    t->Fire();
    EXPECT_EQ(g->TopRow(), 98);
    g->HandleDragOver(nullptr, 210, 25, dsDragMove, accept);
    EXPECT_EQ(g->DragTimer(), t);
    EXPECT_EQ(t->Interval(), 1000) << "a move within the margin waits the initial delay again";
    // The event may change the direction or cancel a step.
    g->OnDragScroll = [](TObject*, int, int, TDragScrollDirection& dir, bool&) { dir = TDragScrollDirection{dsdDown}; };
    t->Fire();
    EXPECT_EQ(g->TopRow(), 99);
    g->OnDragScroll = [](TObject*, int, int, TDragScrollDirection&, bool& can) { can = false; };
    t->Fire();
    EXPECT_EQ(g->TopRow(), 99);
    g->HandleDragOver(nullptr, 200, 20, dsDragLeave, accept);
    EXPECT_EQ(g->DragTimer(), nullptr) << "leaving stops the timer";
    // The bottom-right corner scrolls down and right.
    g->SetColCount(400);
    g->OnDragScroll = nullptr;
    g->HandleDragOver(nullptr, g->width() - 5, g->height() - 5, dsDragMove, accept);
    ASSERT_NE(g->DragTimer(), nullptr);
    const int left = g->LeftCol();
    g->DragTimer()->Fire();
    EXPECT_EQ(g->TopRow(), 100);
    EXPECT_EQ(g->LeftCol(), left + 1);
    g->DragScrollOptions().SetActive(false);
    g->DragTimer()->Fire();
    EXPECT_EQ(g->DragTimer(), nullptr) << "switched off, the next tick ends it";
    EXPECT_EQ(g->TopRow(), 100);
}

TEST_F(ScrollGrid, ADragHeldInTheTopMarginOfTheWindowScrollsTheGridUntilItLeaves)
{
    g->SetTopRow(100);
    g->DragScrollOptions().SetActive(true);
    g->DragDropSettings().SetOleDropTarget(true);  // the grid takes drags
    QWindow* w = win.windowHandle();
    ASSERT_NE(w, nullptr);
    // A format the grid's drop code does not take, so only the drag-over step can scroll.
    QMimeData data;
    data.setData(QStringLiteral("application/x-unknown"), QByteArray("x"));
    const QPoint inMargin = g->mapTo(&win, QPoint(200, 10));
    QDragEnterEvent enter(inMargin, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDragMoveEvent move(inMargin + QPoint(1, 0), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QElapsedTimer held;  // started before the move: the timer starts inside it
    held.start();
    QApplication::sendEvent(w, &move);
    ASSERT_NE(g->DragTimer(), nullptr);
    // The drop target's own step scrolls one row at a move over the header row, whatever is dragged.
    const int moved = g->TopRow();
    EXPECT_GE(moved, 98);
    // The first step after the initial delay (1000 ms), then one every 250 ms. A loaded machine may return from
    // the wait late, so the bound follows the time that really passed; a coarse timer may also fire up to 5 %
    // early.
    QTest::qWait(1700);
    const qint64 elapsed = held.elapsed();
    EXPECT_LT(g->TopRow(), moved);
    EXPECT_GE(g->TopRow(), moved - 1 - int((elapsed - 950) / 237)) << elapsed << " ms held";
    EXPECT_FALSE(move.isAccepted()) << "the drop code refuses the format";
    QDragLeaveEvent leave;
    QApplication::sendEvent(w, &leave);
    EXPECT_EQ(g->DragTimer(), nullptr) << "leaving stops the scrolling";
    const int top = g->TopRow();
    QTest::qWait(400);
    EXPECT_EQ(g->TopRow(), top);
}

// --- Stretch column ------------------------------------------------------------------------------------------------

TEST_F(ScrollGrid, TheStretchColumnTakesTheRestOfTheClientWidth)
{
    g->SetRowCount(3);  // no vertical bar: the client width is the grid's
    const int client = g->ClientGridWidth();
    struct Case {
        const char* what;
        std::vector<int> widths;
        int index;
        int stretched;   // the column fitted
        int expected;
    };
    const Case cases[] = {
        {"the last column", {100, 100, 100, 64}, -1, 3, client - 300 - 1},
        {"a middle column", {100, 64, 100, 100}, 1, 1, client - 300 - 1},
        {"one column takes the client width", {64}, -1, 0, client},
        {"no room: the default width", {200, 200, 200, 10}, -1, 3, 64},
    };
    for (const Case& c : cases) {
        g->ColumnSize().SetStretch(false);
        g->SetColCount(static_cast<int>(c.widths.size()));
        g->SetFixedCols(c.widths.size() > 1 ? 1 : 0);
        for (size_t i = 0; i < c.widths.size(); ++i) g->SetColWidths(static_cast<int>(i), c.widths[i]);
        g->ColumnSize().SetStretchColumn(c.index);
        g->ColumnSize().SetStretch(true);  // fits at once
        EXPECT_EQ(g->ColWidths(c.stretched), c.expected) << c.what;
        for (size_t i = 0; i < c.widths.size(); ++i)
            if (static_cast<int>(i) != c.stretched) EXPECT_EQ(g->ColWidths(static_cast<int>(i)), c.widths[i]) << c.what;
    }
}

TEST_F(ScrollGrid, AWidthChangeFitsTheStretchColumnAgainWithoutRecursing)
{
    g->SetRowCount(3);
    g->SetColCount(4);
    for (int i = 0; i < 4; ++i) g->SetColWidths(i, 80);
    g->ColumnSize().SetStretch(true);
    const int client = g->ClientGridWidth();
    EXPECT_EQ(g->ColWidths(3), client - 240 - 1);
    g->SetColWidths(1, 120);
    EXPECT_EQ(g->ColWidths(3), client - 280 - 1) << "a user's width change refits the last column";
    g->SetColCount(5);
    EXPECT_EQ(g->ColWidths(4), client - 280 - g->ColWidths(3) - 1) << "a new last column is fitted";
    EXPECT_EQ(errorOf([&] { g->StretchColumn(5); }), "Stretch column index out of range");
    EXPECT_EQ(errorOf([&] { g->StretchColumn(-2); }), "Stretch column index out of range");
    g->ColumnSize().SetStretchColumn(9);
    EXPECT_EQ(errorOf([&] { g->SetColWidths(1, 100); }), "no error") << "a stale stretch index fits nothing";
}

TEST_F(ScrollGrid, AUserSizingWithAllColumnSizeScalesTheOthersAndAsksForTheWidth)
{
    g->SetColCount(4);
    for (int i = 0; i < 4; ++i) g->SetColWidths(i, 60);
    g->MouseActions().SetAllColumnSize(true);
    std::vector<int> ended;
    g->OnEndColumnSize = [&](TObject*, int c) { ended.push_back(c); };
    g->OnUpdateColumnSize = [](TObject*, int, int& w) { w = std::min(w, 110); };
    TGridScrollState& s = g->SizingState();
    s.Colclicked = 2;
    s.Colclickedsize = 60;
    s.ColSized = true;
    g->SetColWidths(2, 120);
    EXPECT_EQ(g->ColWidths(0), 60) << "fixed columns keep their width";
    EXPECT_EQ(g->ColWidths(1), 120);
    EXPECT_EQ(g->ColWidths(3), 120);
    EXPECT_EQ(g->ColWidths(2), 110) << "OnUpdateColumnSize had the last word";
    EXPECT_EQ(ended, std::vector<int>{2});
    EXPECT_EQ(s.Colclicked, -1);
    EXPECT_FALSE(s.ColSized);
}

// A cell right of the view centres its column, but the left column stops one short of the last full view.
TEST_F(ScrollGrid, ScrollInViewLimitsTheLeftColumnLikeTheTopRow)
{
    g->SetColCount(40);
    const int vc = g->VisibleColCount();
    ASSERT_LT(vc + g->FixedCols(), g->ColCount());
    g->ScrollInView(20, 1);
    EXPECT_EQ(g->Col(), 20);
    EXPECT_EQ(g->LeftCol(), 20 - vc / 2);
    g->ScrollInView(39, 1);
    EXPECT_EQ(g->LeftCol(), 40 - vc + 1);
}

// Sizing one column (row) with AllColumnSize (AllRowSize) scales the others to the nearest pixel, a half going
// to the even neighbour.
TEST_F(ScrollGrid, ScaledSizesRoundHalvesToTheEvenNeighbour)
{
    g->SetColCount(5);
    g->SetRowCount(5);
    const int sizes[] = {60, 15, 60, 25, 21};  // scaled by 1.5: 22.5, 37.5, 31.5
    for (int i = 0; i < 5; ++i) {
        g->SetColWidths(i, sizes[i]);
        g->SetRowHeights(i, sizes[i]);
    }
    g->MouseActions().SetAllColumnSize(true);
    g->MouseActions().SetAllRowSize(true);
    TGridScrollState& s = g->SizingState();
    s.Colclicked = 2;
    s.Colclickedsize = 60;
    s.ColSized = true;
    g->SetColWidths(2, 90);
    EXPECT_EQ(g->ColWidths(1), 22);
    EXPECT_EQ(g->ColWidths(3), 38);
    EXPECT_EQ(g->ColWidths(4), 32);
    s.Rowclicked = 2;
    s.Rowclickedsize = 60;
    s.Rowsized = true;
    g->SetRowHeights(2, 90);
    EXPECT_EQ(g->RowHeights(1), 22);
    EXPECT_EQ(g->RowHeights(3), 38);
    EXPECT_EQ(g->RowHeights(4), 32);
}

// The proportional thumbs are sized from the grid's own width and height, frame and scroll bars included.
TEST_F(ScrollGrid, ProportionalThumbsMeasureTheGridsWidthAndHeight)
{
    g->SetColCount(30);  // a horizontal bar narrows the client area
    g->SetRowCount(21);
    ASSERT_LT(g->ClientGridHeight(), g->Height() - 10);
    g->SetScrollProportional(true);
    const auto expectedMax = [&](bool rows) {
        const int L = g->GridLineWidth();
        const int count = rows ? g->RowCount() : g->ColCount();
        const int fixed = rows ? g->FixedRows() : g->FixedCols();
        long long F = L, C = L;
        for (int i = 0; i < count; ++i) (i < fixed ? F : C) += L + (rows ? g->RowHeights(i) : g->ColWidths(i));
        const long long W = rows ? g->Height() : g->Width();
        const float E = static_cast<float>(W - F) / static_cast<float>(C);
        return static_cast<int>(std::trunc((E + 127.0f) / (1.0f - E)));
    };
    const TStringGrid::TScrollInfo v = g->GetScrollInfo(sbVertical);
    EXPECT_EQ(v.nMax, expectedMax(true));
    EXPECT_EQ(v.nPage, v.nMax - 126);
    const TStringGrid::TScrollInfo h = g->GetScrollInfo(sbHorizontal);
    EXPECT_EQ(h.nMax, expectedMax(false));
    EXPECT_EQ(h.nPage, h.nMax - 126);
}

// --- Listeners, flat bars --------------------------------------------------------------------------------------

class Listener : public ITZurIrovodUdavSelect {
public:
    void SelectionChanged(int, int) override {}
};

TEST_F(ScrollGrid, OneSelectionListenerAtATime)
{
    Listener a, b;
    g->RegisterSelListener(&a);
    g->RegisterSelListener(&b);
    EXPECT_EQ(g->SelListener(), &b);
    g->UnRegisterSelListener(&a);
    EXPECT_EQ(g->SelListener(), nullptr) << "unregistering clears whatever it is given";
}

TEST_F(ScrollGrid, FlatScrollBarsAreNotAvailableAndTheWindowBarsStay)
{
    // Metro replaces the window's bars with thin painted controls; the others keep them.
    for (const TScrollType t : {ssFlat, ssEncarta, ssMetro, ssNormal}) {
        g->SetScrollType(t);
        EXPECT_EQ(g->ScrollType(), t);
        EXPECT_FALSE(g->IsFlat());
        EXPECT_EQ(g->VertScrollBarShown(), t != ssMetro) << "type " << int(t);
        EXPECT_EQ(g->VertScrollControl() != nullptr, t == ssMetro) << "type " << int(t);
    }
    g->SetScrollColor(0x0000FF);
    g->SetScrollWidth(30);
    EXPECT_EQ(g->ScrollColor(), 0x0000FFu);
    EXPECT_EQ(g->ScrollWidth(), 30);
}

}  // namespace
