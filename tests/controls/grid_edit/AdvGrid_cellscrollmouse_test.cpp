// The in-cell scroll bar under the mouse: shown over the right edge of a scroll-bar cell the mouse is on,
// with the cell's page, range and position, hidden elsewhere and when the mouse leaves; scrolling it stores
// the position in the cell and reports OnScrollCell.
#include "controls/grid/AdvGrid.h"

#include "common/GridPoints.h"
#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CellScrollMouse : public ::testing::Test {
public:
    QWidget win;
    TZurIrovodUdav* g = nullptr;

    void SetUp() override
    {
        win.resize(620, 340);
        g = new TZurIrovodUdav(&win);
        g->setGeometry(0, 0, 600, 320);
        g->SetColCount(5);
        g->SetRowCount(6);
        g->SetColWidths(2, 180);
        g->SetRowHeights(2, 140);
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 6; ++r) g->SetCells(c, r, QString::number(c) + QLatin1Char(',') + QString::number(r));
        QString lines;
        for (int i = 1; i <= 30; ++i) lines += QStringLiteral("Line %1 of the notes\n").arg(i);
        g->SetCells(2, 2, lines.trimmed());
        g->AddScrollBar(2, 2, false);
        g->SetScrollProp(2, 2, TScrollProp{60, 400});
        g->SetScrollPosition(2, 2, 30);
        // A bar with nothing to scroll.
        g->AddScrollBar(3, 2, false);
        g->SetScrollProp(3, 2, TScrollProp{60, 40});
        g->show();
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        QCoreApplication::processEvents();
    }
    QPoint centre(int c, int r) const { return testsupport::CellCentre(*g, c, r); }
    void hover(QPoint p) { testsupport::HoverWindow(win, p); }
    QScrollBar* bar() const { return g->CellScrollBar(); }
    bool barShown() const { return bar() && bar()->isVisible(); }
};

TEST_F(CellScrollMouse, TheBarStandsOverTheHoveredScrollCellOnly)
{
    ASSERT_NE(bar(), nullptr);
    EXPECT_FALSE(barShown());
    hover(centre(2, 2));
    ASSERT_TRUE(barShown());
    EXPECT_EQ(g->ScrollBarCell(), (TPoint{2, 2}));
    const TRect R = g->CellRect(2, 2);
    const int L = g->GridLineWidth();
    EXPECT_EQ(bar()->geometry(), QRect(R.Right - 17 - L, R.Top + L, 17, R.Height() - 2 * L));
    EXPECT_EQ(bar()->value(), 30) << "the cell's position";
    EXPECT_EQ(bar()->pageStep(), 60);
    EXPECT_EQ(bar()->maximum(), 400 - 60 + 1) << "as far as the last page reaches";

    struct Case {
        const char* what;
        QPoint at;
        bool shown;
    };
    const Case cases[] = {
        {"a plain cell", centre(1, 3), false},
        {"back on the scroll cell", centre(2, 2), true},
        {"a scroll cell with nothing to scroll", centre(3, 2), false},
        {"the grid outside the cells", QPoint(590, 310), false},
        {"back again", centre(2, 2), true},
        {"outside the grid", QPoint(612, 332), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hover(c.at);
        EXPECT_EQ(barShown(), c.shown);
        EXPECT_EQ(g->ScrollBarCell(), c.shown ? (TPoint{2, 2}) : (TPoint{-1, -1}));
    }
}

// A scrolled view moves the cell away from under the bar: the bar goes, and scrolling cannot reach a cell
// that is no longer under it.
TEST_F(CellScrollMouse, ScrollingTheGridTakesTheBarAway)
{
    g->SetRowCount(40);
    hover(centre(2, 2));
    ASSERT_TRUE(barShown());
    g->SetTopRow(3);
    EXPECT_FALSE(barShown());
    EXPECT_EQ(g->ScrollBarCell(), (TPoint{-1, -1}));
}

TEST_F(CellScrollMouse, MovingOntoTheBarKeepsIt)
{
    hover(centre(2, 2));
    ASSERT_TRUE(barShown());
    const QRect b = bar()->geometry();
    hover(b.center());
    EXPECT_TRUE(barShown()) << "the bar is the grid's own child: the grid is not left";
    EXPECT_EQ(g->ScrollBarCell(), (TPoint{2, 2}));
}

// The rectangle of one part of the bar, in the bar's coordinates.
QRect part(QScrollBar* b, QStyle::SubControl sc)
{
    QStyleOptionSlider o;
    o.initFrom(b);
    o.orientation = b->orientation();
    o.minimum = b->minimum();
    o.maximum = b->maximum();
    o.sliderPosition = b->sliderPosition();
    o.sliderValue = b->value();
    o.singleStep = b->singleStep();
    o.pageStep = b->pageStep();
    o.subControls = QStyle::SC_All;
    return b->style()->subControlRect(QStyle::CC_ScrollBar, &o, sc, b);
}

TEST_F(CellScrollMouse, ScrollingStoresThePositionInTheCellAndReportsIt)
{
    std::vector<std::string> ev;
    g->OnScrollCell = [&](TObject*, int c, int r, int pos, int mn, int mx) {
        ev.push_back(std::to_string(c) + "," + std::to_string(r) + " " + std::to_string(pos) + " " +
                     std::to_string(mn) + ".." + std::to_string(mx));
    };
    struct Case {
        const char* what;
        QStyle::SubControl part;
        int before;
        int after;
    };
    const Case cases[] = {
        {"line down", QStyle::SC_ScrollBarAddLine, 30, 40},
        {"line up", QStyle::SC_ScrollBarSubLine, 40, 30},
        {"line up stops at the top", QStyle::SC_ScrollBarSubLine, 5, 0},
        {"page down", QStyle::SC_ScrollBarAddPage, 30, 130},
        {"page down stops at the end", QStyle::SC_ScrollBarAddPage, 280, 341},
        {"page up", QStyle::SC_ScrollBarSubPage, 250, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g->SetScrollPosition(2, 2, c.before);
        hover(centre(1, 3));
        hover(centre(2, 2));
        ASSERT_TRUE(barShown());
        ASSERT_EQ(bar()->value(), c.before);
        ev.clear();
        const QRect p = part(bar(), c.part);
        ASSERT_TRUE(p.isValid());
        QTest::mouseClick(bar(), Qt::LeftButton, Qt::NoModifier, p.center());
        EXPECT_EQ(g->GetScrollPosition(2, 2), c.after);
        EXPECT_EQ(ev, std::vector<std::string>{"2,2 " + std::to_string(c.after) + " 0..400"});
    }
    // The thumb dragged to a place.
    ev.clear();
    bar()->setSliderDown(true);
    bar()->setSliderPosition(222);
    bar()->setSliderDown(false);
    EXPECT_EQ(g->GetScrollPosition(2, 2), 222);
    EXPECT_EQ(ev, std::vector<std::string>{"2,2 222 0..400"});
    // Hovering the cell again sets the bar from the cell without reporting a scroll.
    ev.clear();
    g->SetScrollPosition(2, 2, 90);
    hover(centre(1, 3));
    hover(centre(2, 2));
    EXPECT_EQ(bar()->value(), 90);
    EXPECT_TRUE(ev.empty());
}

// The bar on show follows what code sets for its cell, without reporting a scroll; another cell's change
// leaves it alone.
TEST_F(CellScrollMouse, TheShownBarFollowsItsCellSetFromCode)
{
    int reports = 0;
    g->OnScrollCell = [&](TObject*, int, int, int, int, int) { ++reports; };
    hover(centre(2, 2));
    ASSERT_TRUE(barShown());
    g->SetScrollPosition(2, 2, 120);
    EXPECT_EQ(bar()->value(), 120);
    g->SetScrollProp(2, 2, TScrollProp{100, 200});
    EXPECT_EQ(bar()->maximum(), 200 - 100 + 1);
    EXPECT_EQ(bar()->pageStep(), 100);
    EXPECT_EQ(bar()->value(), 101) << "the bar's end";
    EXPECT_EQ(g->GetScrollPosition(2, 2), 120) << "the cell keeps its own position";
    g->SetScrollProp(3, 2, TScrollProp{10, 400});
    g->SetScrollPosition(3, 2, 7);
    EXPECT_EQ(bar()->value(), 101) << "another cell";
    EXPECT_EQ(g->ScrollBarCell().X, 2);
    // A range that leaves nothing to scroll takes the bar away.
    g->SetScrollProp(2, 2, TScrollProp{300, 200});
    EXPECT_FALSE(barShown());
    EXPECT_EQ(reports, 0);
}

TEST_F(CellScrollMouse, AHoveredScrollCellShowsItsBarOnScreen)
{
    g->SetScrollPosition(2, 2, 120);
    hover(centre(2, 2));
    ASSERT_TRUE(barShown());
    const QImage shot(testsupport::RenderToPng(&win, "grid_cell_scrollbar_hovered"));
    ASSERT_FALSE(shot.isNull());
    // The bar's strip is drawn as a bar, not left in the cell's white.
    const TRect R = g->CellRect(2, 2);
    const QRect strip(R.Right - 17, R.Top + 2, 15, R.Height() - 4);
    int notWhite = 0;
    for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x)
            if (shot.pixelColor(x, y) != QColor(Qt::white)) ++notWhite;
    EXPECT_GT(notWhite, strip.width() * strip.height() / 2);
}

}  // namespace
