// Controls placed in cells follow their cells through every change of the view: a scroll, a column width,
// a row height, hidden and shown rows and a grid resize; a control whose cell is out of view is hidden.
#include "controls/grid/AdvGrid.h"

#include "common/TestSupport.h"

#include <QCheckBox>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class CellControlsGrid : public testing::Test {
protected:
    void SetUp() override
    {
        host.resize(600, 700);
        makeGrid();
        host.show();
    }

    // A grid made with a parent: its window exists at once.
    void makeGrid()
    {
        delete g;
        g = new TZurIrovodUdav(&host);
        g->SetBounds(0, 0, 400, 250);
        g->SetColCount(5);
        g->SetRowCount(50);
        for (int r = 0; r < 50; ++r)
            for (int c = 0; c < 5; ++c) g->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        g->show();
    }

    // The bounds the grid gives a control over displayed cell (c, r).
    QRect over(int c, int r) const
    {
        const TRect R = g->TStringGrid::CellRect(c, r);
        return QRect(R.Left - 1, R.Top - 1, R.Right - R.Left + 1, R.Bottom - R.Top + 1);
    }

    QWidget* place(int c, int r)
    {
        auto* w = new QWidget;
        g->SetCellControls(c, r, w);
        return w;
    }

    QWidget host;
    TZurIrovodUdav* g = nullptr;
};

// --- The five view changes ----------------------------------------------------------------------------

TEST_F(CellControlsGrid, ControlsFollowTheirCellsThroughEveryViewChange)
{
    struct Case {
        const char* what;
        std::function<void(TZurIrovodUdav&)> change;
        int col, row;           // the control's cell, placed before the change
        int shownCol, shownRow; // where its cell is displayed afterwards; -1: out of view
        bool moves = true;      // whether the change moves the cell
    };
    const std::vector<Case> cases = {
        {"a scroll moves a control up", [](TZurIrovodUdav& x) { x.SetTopRow(5); }, 1, 8, 1, 8},
        {"a scroll takes a control out of view", [](TZurIrovodUdav& x) { x.SetTopRow(20); }, 1, 3, -1, -1},
        {"a wider column to the left", [](TZurIrovodUdav& x) { x.SetColWidths(0, 120); }, 1, 3, 1, 3},
        {"a column made wide enough to push it out", [](TZurIrovodUdav& x) { x.SetColWidths(0, 500); }, 2, 3, -1, -1},
        {"a taller row above", [](TZurIrovodUdav& x) { x.SetRowHeights(1, 60); }, 1, 4, 1, 4},
        {"a row hidden above", [](TZurIrovodUdav& x) { x.HideRow(2); }, 1, 4, 1, 3},
        {"its own row hidden", [](TZurIrovodUdav& x) { x.HideRow(4); }, 1, 4, -1, -1},
        {"a row list hidden above", [](TZurIrovodUdav& x) { TIntList l(0, 0);
             l.Add(1);
             l.Add(2);
             x.HideRowList(l); }, 1, 4, 1, 2},
        {"a row hidden and shown again above",
         [](TZurIrovodUdav& x) {
             x.HideRows(1, 2);
             x.UnHideRows(1, 2);
         },
         1, 4, 1, 4, false},
        {"the grid made taller brings it into view", [](TZurIrovodUdav& x) { x.SetBounds(0, 0, 400, 600); }, 1, 15, 1, 15},
        {"the grid made lower takes it out of view", [](TZurIrovodUdav& x) { x.SetBounds(0, 0, 400, 100); }, 1, 8, -1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        makeGrid();
        QWidget* w = place(k.col, k.row);
        const QRect before = w->geometry();
        k.change(*g);
        if (k.shownRow < 0) {
            EXPECT_FALSE(w->isVisible()) << "its cell is out of view";
        } else {
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->geometry(), over(k.shownCol, k.shownRow));
            if (k.moves) EXPECT_NE(w->geometry(), before) << "the case moves the cell";
        }
    }
}

TEST_F(CellControlsGrid, ScrollingBackShowsTheControlAgainOverItsCell)
{
    QWidget* w = place(2, 3);
    g->SetTopRow(20);
    ASSERT_FALSE(w->isVisible());
    g->SetTopRow(2);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), over(2, 3));
    // Sideways as well: the column scrolled out to the left.
    g->SetColWidths(1, 150);
    g->SetColWidths(2, 150);
    g->SetLeftCol(3);
    EXPECT_FALSE(w->isVisible());
    g->SetLeftCol(1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), over(2, 3));
}

TEST_F(CellControlsGrid, ControlsInFixedCellsAreLeftToTheOwner)
{
    g->SetFixedRows(1);
    QWidget* w = place(1, 0);
    const QRect placed = w->geometry();
    g->SetTopRow(20);
    EXPECT_TRUE(w->isVisible()) << "a fixed row does not scroll";
    EXPECT_EQ(w->geometry(), placed);
}

// --- What a person sees -------------------------------------------------------------------------------

TEST_F(CellControlsGrid, RenderedGridShowsTheControlsOverTheirCellsAfterAScroll)
{
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    auto* early = new QPushButton(QStringLiteral("row 3"));
    auto* late = new QCheckBox(QStringLiteral("row 12"));
    late->setAutoFillBackground(true);
    g->SetCellControls(2, 3, early);
    g->SetCellControls(2, 12, late);
    g->SetTopRow(8);
    testsupport::RenderToPng(g, QStringLiteral("cell_controls_after_scroll"));
    EXPECT_FALSE(early->isVisible()) << "row 3 is above the view";
    ASSERT_TRUE(late->isVisible());
    EXPECT_EQ(late->geometry(), over(2, 12));
    // The check box stands over row 12's cell, not over the cell row 3 would have.
    const QImage img = g->grab().toImage();
    const QRect cell = over(2, 12);
    const QImage box = late->grab().toImage();
    int same = 0;
    for (int y = 2; y < cell.height() - 2; ++y)
        for (int x = 2; x < cell.width() - 2; ++x) same += img.pixel(cell.x() + x, cell.y() + y) == box.pixel(x, y);
    EXPECT_GT(same, (cell.width() - 4) * (cell.height() - 4) * 9 / 10) << "the grid's picture holds the control there";
}

}  // namespace
