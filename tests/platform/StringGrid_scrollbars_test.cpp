// Forced and disabled window scroll bars of the string grid: a forced bar stays until it is hidden again,
// narrows the cell area like a needed one, and a bar the grid needs is never left disabled.
#include "platform/StringGrid.h"

#include <gtest/gtest.h>

#include <QScrollBar>

namespace {

class BarGrid : public testing::Test {
protected:
    void SetUp() override
    {
        g.resize(300, 200);
        g.SetColCount(3);
        g.SetRowCount(3);
    }
    TStringGrid g;
};

TEST_F(BarGrid, AForcedBarShowsUntilItIsHiddenAgain)
{
    EXPECT_FALSE(g.ScrollBarShown(sbVertical));
    g.ShowScrollBar(sbVertical, true);
    EXPECT_TRUE(g.ScrollBarShown(sbVertical));
    EXPECT_TRUE(g.VertScrollBarShown()) << "both names answer alike";
    EXPECT_LT(g.ClientGridWidth(), 300) << "the forced bar takes its room";
    g.SetRowCount(4);
    g.SetTopRow(2);
    EXPECT_TRUE(g.ScrollBarShown(sbVertical)) << "later edits and scrolling keep it";
    g.ShowScrollBar(sbVertical, false);
    EXPECT_FALSE(g.ScrollBarShown(sbVertical));
    EXPECT_EQ(g.ClientGridWidth(), 300);
    EXPECT_FALSE(g.ScrollBarShown(sbHorizontal)) << "the other bar was never touched";
}

TEST_F(BarGrid, HidingANeededBarLeavesItToTheGrid)
{
    g.SetRowCount(1000);
    g.ShowScrollBar(sbVertical, false);
    EXPECT_TRUE(g.ScrollBarShown(sbVertical)) << "the rows still need it";
    g.SetRowCount(3);
    EXPECT_FALSE(g.ScrollBarShown(sbVertical));
}

TEST_F(BarGrid, ADisabledBarIsGreyedOnlyWhileNothingNeedsScrolling)
{
    g.ShowScrollBar(sbHorizontal, true);
    g.EnableScrollBar(sbHorizontal, false);
    EXPECT_FALSE(g.ScrollBarEnabled(sbHorizontal));
    EXPECT_FALSE(g.HorzScrollBar()->isEnabled());
    EXPECT_TRUE(g.ScrollBarEnabled(sbVertical));
    g.SetColCount(50);
    EXPECT_TRUE(g.ScrollBarEnabled(sbHorizontal)) << "the columns no longer fit";
    EXPECT_TRUE(g.HorzScrollBar()->isEnabled());
    g.SetColCount(3);
    EXPECT_FALSE(g.ScrollBarEnabled(sbHorizontal));
    g.EnableScrollBar(sbHorizontal, true);
    EXPECT_TRUE(g.ScrollBarEnabled(sbHorizontal));
}

}  // namespace
