// Grouping and node settings: defaults, the repainting node setters and the Assign rules.
#include "controls/grid_data/AdvGrid_nodesettings.h"
#include "controls/grid/FakeGridOwner.h"

#include <gtest/gtest.h>

namespace {

// ---- TGrouping ----

TEST(TGroupingTest, ConstructorDefaults)
{
    // The two line colours are compared as raw numbers: in TColor's blue-green-red byte order
    // 0xFF0000 is blue, the same value the Assign test below expects as clBlue.
    TGrouping g;
    EXPECT_FALSE(g.MergeHeader());
    EXPECT_FALSE(g.MergeSummary());
    EXPECT_EQ(g.HeaderColor(), clNone);
    EXPECT_EQ(g.SummaryColor(), clNone);
    EXPECT_EQ(g.HeaderColorTo(), clNone);
    EXPECT_EQ(g.HeaderTextColor(), clNone);
    EXPECT_FALSE(g.Summary());
    EXPECT_EQ(g.SummaryTextColor(), clNone);
    EXPECT_EQ(g.SummaryColorTo(), clNone);
    EXPECT_FALSE(g.HeaderUnderline());
    EXPECT_FALSE(g.SummaryLine());
    EXPECT_EQ(g.SummaryLineWidth(), 2);
    EXPECT_EQ(g.HeaderLineWidth(), 2);
    EXPECT_EQ(g.SummaryLineColor(), 0xFF0000u);
    EXPECT_EQ(g.HeaderLineColor(), 0xFF0000u);
    EXPECT_FALSE(g.ShowGroupCount());
    EXPECT_EQ(g.GroupCountFormat(), "");
    EXPECT_FALSE(g.AutoSelectGroup());
    EXPECT_FALSE(g.AutoCheckGroup());
}

// The source gets a non-default value in each of its settings, so anything still at its default in
// the target was left out by Assign, and anything else must have come from the source.
TEST(TGroupingTest, AssignLeavesSummaryAndTheLinesAlone)
{
    TGrouping src;
    src.SetMergeHeader(true);
    src.SetMergeSummary(true);
    src.SetHeaderColor(clRed);
    src.SetSummaryColor(clGreen);
    src.SetHeaderColorTo(clMaroon);
    src.SetHeaderTextColor(clWhite);
    src.SetSummary(true);
    src.SetSummaryTextColor(clYellow);
    src.SetSummaryColorTo(clTeal);
    src.SetHeaderUnderline(true);
    src.SetSummaryLine(true);
    src.SetSummaryLineWidth(5);
    src.SetHeaderLineWidth(6);
    src.SetSummaryLineColor(clRed);
    src.SetHeaderLineColor(clRed);
    src.SetShowGroupCount(true);
    src.SetGroupCountFormat(" [%d]");
    src.SetAutoSelectGroup(true);
    src.SetAutoCheckGroup(true);

    TGrouping dst;
    // The cast passes the source as a plain TObject, so Assign has to find out the real class at
    // run time before it copies anything.
    dst.Assign(static_cast<const TObject*>(&src));
    EXPECT_TRUE(dst.MergeHeader());
    EXPECT_TRUE(dst.MergeSummary());
    EXPECT_EQ(dst.HeaderColor(), clRed);
    EXPECT_EQ(dst.SummaryColor(), clGreen);
    EXPECT_EQ(dst.HeaderColorTo(), clMaroon);
    EXPECT_EQ(dst.HeaderTextColor(), clWhite);
    EXPECT_EQ(dst.SummaryTextColor(), clYellow);
    EXPECT_EQ(dst.SummaryColorTo(), clTeal);
    EXPECT_TRUE(dst.HeaderUnderline());
    EXPECT_TRUE(dst.SummaryLine());
    EXPECT_TRUE(dst.ShowGroupCount());
    EXPECT_EQ(dst.GroupCountFormat(), " [%d]");
    EXPECT_TRUE(dst.AutoSelectGroup());
    EXPECT_TRUE(dst.AutoCheckGroup());
    // Not copied.
    EXPECT_FALSE(dst.Summary());
    // The source held 5, 6 and red here, so 2, 2 and blue can come just from the target's own
    // constructor. SummaryLine itself is copied above, which means a copied line is drawn with the
    // target's width and colour settings.
    EXPECT_EQ(dst.SummaryLineWidth(), 2);
    EXPECT_EQ(dst.HeaderLineWidth(), 2);
    EXPECT_EQ(dst.SummaryLineColor(), clBlue);
    EXPECT_EQ(dst.HeaderLineColor(), clBlue);
}

TEST(TGroupingTest, AssignIgnoresOtherSources)
{
    // HeaderColor is moved off its clNone default first. A rejected source must leave the target
    // as it was, and a reset to defaults would be noticed as well as a wrong copy.
    TGrouping dst;
    dst.SetHeaderColor(clRed);
    TCellNode other;
    dst.Assign(static_cast<const TObject*>(&other));
    dst.Assign(static_cast<const TObject*>(nullptr));
    EXPECT_EQ(dst.HeaderColor(), clRed);
}

// ---- TCellNode ----

TEST(TCellNodeTest, ConstructorDefaults)
{
    // The fake grid records the calls it receives. It is declared before the node, so it outlives
    // the node that points to it.
    FakeGridOwner g;
    TCellNode n(&g);
    EXPECT_EQ(n.Owner(), &g);
    EXPECT_EQ(n.Color(), 0xC0C0C0u);
    EXPECT_EQ(n.NodeType(), cnXP);
    EXPECT_EQ(n.NodeColor(), 0u);
    EXPECT_TRUE(n.ExpandGlyph().Empty());
    EXPECT_FALSE(n.ExpandOne());
    EXPECT_TRUE(n.ContractGlyph().Empty());
    EXPECT_TRUE(n.ShowTree());
    EXPECT_TRUE(n.ShowTreeFull());
    EXPECT_EQ(n.NodeIndent(), 12);
    EXPECT_EQ(n.TreeColor(), 0x808080u);
    // Building a node must not ask the grid for a repaint.
    EXPECT_TRUE(g.calls.isEmpty());
}

TEST(TCellNodeTest, LookSettersRepaintTheGridOnlyWhenTheValueChanges)
{
    // The first function sets the value the constructor already gave, the second a different one;
    // repaints tells whether that second call must reach the grid. A new setter needs a row whose
    // first value matches the constructor's default, or the no-change check fails.
    struct Case {
        const char* name;
        std::function<void(TCellNode&)> same;
        std::function<void(TCellNode&)> other;
        bool repaints;
    };
    const Case cases[] = {
        {"NodeType", [](TCellNode& n) { n.SetNodeType(cnXP); }, [](TCellNode& n) { n.SetNodeType(cnFlat); }, true},
        {"ShowTree", [](TCellNode& n) { n.SetShowTree(true); }, [](TCellNode& n) { n.SetShowTree(false); }, true},
        {"ShowTreeFull", [](TCellNode& n) { n.SetShowTreeFull(true); },
         [](TCellNode& n) { n.SetShowTreeFull(false); }, true},
        {"TreeColor", [](TCellNode& n) { n.SetTreeColor(clGray); }, [](TCellNode& n) { n.SetTreeColor(clRed); },
         true},
        {"NodeIndent", [](TCellNode& n) { n.SetNodeIndent(12); }, [](TCellNode& n) { n.SetNodeIndent(20); }, true},
        {"Color", [](TCellNode& n) { n.SetColor(clSilver); }, [](TCellNode& n) { n.SetColor(clRed); }, false},
        {"NodeColor", [](TCellNode& n) { n.SetNodeColor(clBlack); }, [](TCellNode& n) { n.SetNodeColor(clRed); },
         false},
        {"ExpandOne", [](TCellNode& n) { n.SetExpandOne(false); }, [](TCellNode& n) { n.SetExpandOne(true); },
         false},
    };
    // A fresh grid and node for each row keep the constructor defaults in force and stop one
    // setter's calls from showing up under another's name.
    for (const Case& tc : cases) {
        FakeGridOwner g;
        TCellNode n(&g);
        tc.same(n);
        EXPECT_TRUE(g.take().isEmpty()) << tc.name;
        tc.other(n);
        // The whole list is compared, so a repainting setter must call Invalidate exactly once.
        // Color, NodeColor and ExpandOne must record nothing even though their value changed.
        EXPECT_EQ(g.take(), tc.repaints ? QStringList{"Invalidate"} : QStringList{}) << tc.name;
    }
}

TEST(TCellNodeTest, SettersStoreTheirValues)
{
    // The four setters used here all repaint when a grid is present, so this also requires them to
    // work with no owner to call.
    TCellNode n;  // no grid: store only
    n.SetNodeType(cnGlyph);
    n.SetNodeIndent(30);
    n.SetShowTree(false);
    n.SetTreeColor(clNavy);
    EXPECT_EQ(n.NodeType(), cnGlyph);
    EXPECT_EQ(n.NodeIndent(), 30);
    EXPECT_FALSE(n.ShowTree());
    EXPECT_EQ(n.TreeColor(), clNavy);
}

TEST(TCellNodeTest, AssignCopiesEverySettingWithoutRepainting)
{
    TCellNode src;
    src.SetColor(clRed);
    src.SetExpandOne(true);
    src.SetNodeType(cnLeaf);
    src.SetNodeColor(clBlue);
    src.SetNodeIndent(16);
    // The glyphs differ in size and colour so that a swap of the expand and contract pictures
    // would be caught. Pixel (4, 4) below is the centre of the 9 by 9 one.
    Glyph e(9, 9, clGreen), c(7, 7, clYellow);
    src.SetExpandGlyph(e.b);
    src.SetContractGlyph(c.b);
    src.SetShowTree(false);
    src.SetShowTreeFull(false);
    src.SetTreeColor(clPurple);

    FakeGridOwner g;
    TCellNode dst(&g);
    dst.Assign(static_cast<const TObject*>(&src));
    // NodeType, NodeIndent, TreeColor and both tree flags change here, and through their setters
    // each would have recorded an Invalidate. An empty list shows that Assign stores the values
    // without a repaint, so a visible grid has to be repainted by other means.
    EXPECT_TRUE(g.calls.isEmpty());
    EXPECT_EQ(dst.Color(), clRed);
    EXPECT_TRUE(dst.ExpandOne());
    EXPECT_EQ(dst.NodeType(), cnLeaf);
    EXPECT_EQ(dst.NodeColor(), clBlue);
    EXPECT_EQ(dst.NodeIndent(), 16);
    EXPECT_EQ(dst.ExpandGlyph().Width(), 9);
    EXPECT_EQ(dst.ExpandGlyph().Pixel(4, 4), clGreen);
    EXPECT_EQ(dst.ContractGlyph().Width(), 7);
    EXPECT_FALSE(dst.ShowTree());
    EXPECT_FALSE(dst.ShowTreeFull());
    EXPECT_EQ(dst.TreeColor(), clPurple);
    // The owner is no setting: the source has none, and the target must stay tied to its own grid.
    EXPECT_EQ(dst.Owner(), &g);
}

TEST(TCellNodeTest, AssignIgnoresOtherSources)
{
    // The counterpart of the TGrouping test: a grouping object and a null pointer must both be
    // ignored, leaving the indent at 4 instead of the default 12.
    TCellNode dst;
    dst.SetNodeIndent(4);
    TGrouping other;
    dst.Assign(static_cast<const TObject*>(&other));
    dst.Assign(static_cast<const TObject*>(nullptr));
    EXPECT_EQ(dst.NodeIndent(), 4);
}

}  // namespace
