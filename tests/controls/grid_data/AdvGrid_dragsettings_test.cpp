// Drag-and-drop and drag-scroll settings: defaults, the process-wide RTF switch, drop-target
// registration and the Assign rules.
#include "controls/grid_data/AdvGrid_dragsettings.h"
#include "controls/grid/FakeGridOwner.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the drag-and-drop switches through a table of getter and setter member pointers, and the
// drag-scroll options through their nested delay and margin groups. Each table row also holds the
// expected default, so one loop can verify the defaults and others can flip every switch to !def.
// A fake grid owner logs the calls it receives, which tells a setter that only stores from one
// that also registers a drop target. The RTF switch lives outside the settings objects, so the
// DragDropTest fixture resets it around each test.
struct BoolProp {
    const char* name;
    bool (TDragDropSettings::*get)() const;
    void (TDragDropSettings::*set)(bool);
    bool def;
};
// Builds a row from one name: DP(ShowCells, true) gives "ShowCells",
// &TDragDropSettings::ShowCells, &TDragDropSettings::SetShowCells and true. A property fits only
// if its writer is its reader's name with Set in front.
#define DP(n, d) BoolProp{#n, &TDragDropSettings::n, &TDragDropSettings::Set##n, d}

const std::vector<BoolProp>& dragBools()
{
    static const std::vector<BoolProp> t = {
        DP(OleDropRTF, false),       DP(OleAcceptText, true),      DP(OleEntireRows, false),
        DP(OleDropSource, false),    DP(OleRemoveRows, false),     DP(OleAcceptFiles, true),
        DP(OleAcceptURLs, true),     DP(OleDropTarget, false),     DP(OleInsertRows, false),
        DP(OleAppendRows, false),    DP(OleCopyAlways, false),     DP(OleColumnDragDrop, false),
        DP(OleColumnReorder, false), DP(OleColumnsOnly, false),    DP(ShowCells, true),
    };
    return t;
}

// The RTF switch is process-wide: every test that touches it starts from off.
class DragDropTest : public ::testing::Test {
protected:
    void SetUp() override { SetRTFDropEnabled(false); }
    // Also switched off afterwards, because tests outside this fixture do not reset it.
    void TearDown() override { SetRTFDropEnabled(false); }
};

TEST_F(DragDropTest, ConstructorDefaults)
{
    FakeGridOwner g;
    TDragDropSettings d(&g);
    // Adding a row to the table means raising this count too.
    ASSERT_EQ(dragBools().size(), 15u);
    for (const BoolProp& p : dragBools()) EXPECT_EQ((d.*p.get)(), p.def) << p.name;
    EXPECT_EQ(d.Grid(), &g);
    EXPECT_TRUE(g.calls.isEmpty());
    EXPECT_FALSE(RTFDropEnabled());
}

TEST_F(DragDropTest, PlainSwitchesOnlyStore)
{
    for (const BoolProp& p : dragBools()) {
        // These two setters act beyond their own field and have tests of their own. They are
        // matched by the table's name string.
        if (std::string(p.name) == "OleDropTarget" || std::string(p.name) == "OleDropRTF") continue;
        FakeGridOwner g;
        TDragDropSettings d(&g);
        (d.*p.set)(!p.def);
        EXPECT_EQ((d.*p.get)(), !p.def) << p.name;
        EXPECT_TRUE(g.calls.isEmpty()) << p.name;
        EXPECT_FALSE(RTFDropEnabled()) << p.name;
    }
}

TEST_F(DragDropTest, OleDropRTFSetsTheSwitchForAllGrids)
{
    TDragDropSettings a, b;
    a.SetOleDropRTF(true);
    EXPECT_TRUE(RTFDropEnabled());
    b.SetOleDropRTF(false);  // the grid that set it last decides
    EXPECT_FALSE(RTFDropEnabled());
    // The stored value belongs to each object, so a still reads true while the shared switch is
    // already off.
    EXPECT_TRUE(a.OleDropRTF());
    EXPECT_FALSE(b.OleDropRTF());
}

TEST_F(DragDropTest, OleDropTargetRegistersAndRevokesOutsideDesignTime)
{
    struct Case {
        bool designing;
        bool value;
        QStringList calls;
    };
    // The second case sets false on a fresh object that already holds false and still expects the
    // revoke call, so the setter must not return early on an unchanged value. At design time the
    // value is stored without any call.
    const Case cases[] = {
        {false, true, {"RegisterDropTarget"}},
        {false, false, {"RevokeDropTarget"}},
        {true, true, {}},
        {true, false, {}},
    };
    for (const Case& tc : cases) {
        FakeGridOwner g;
        g.designing = tc.designing;
        TDragDropSettings d(&g);
        d.SetOleDropTarget(tc.value);
        EXPECT_EQ(d.OleDropTarget(), tc.value);
        EXPECT_EQ(g.take(), tc.calls) << "designing " << tc.designing << " value " << tc.value;
    }
    // Without a grid there is nobody to register with; the setter must still store the value.
    TDragDropSettings orphan;
    orphan.SetOleDropTarget(true);
    EXPECT_TRUE(orphan.OleDropTarget());
}

TEST_F(DragDropTest, AssignCopiesAllSwitchesDirectly)
{
    TDragDropSettings src;  // no grid: OleDropTarget only stores
    // Every source value differs from the target's default, so a switch that Assign forgets to
    // copy fails the loop below.
    for (const BoolProp& p : dragBools()) (src.*p.set)(!p.def);
    SetRTFDropEnabled(false);  // undo what the source's OleDropRTF setter switched on

    FakeGridOwner g;
    TDragDropSettings dst(&g);
    dst.Assign(static_cast<const TObject*>(&src));
    for (const BoolProp& p : dragBools()) EXPECT_EQ((dst.*p.get)(), !p.def) << p.name;
    EXPECT_TRUE(g.calls.isEmpty());  // no registration
    EXPECT_FALSE(RTFDropEnabled());  // no switch
}

TEST_F(DragDropTest, AssignIgnoresOtherSources)
{
    TDragDropSettings dst;
    // The default is true, so false would be lost if Assign reset the target on a source it cannot
    // use.
    dst.SetShowCells(false);
    TDragScrollOptions other;
    dst.Assign(static_cast<const TObject*>(&other));
    dst.Assign(static_cast<const TObject*>(nullptr));
    EXPECT_FALSE(dst.ShowCells());
}

// ---- Drag scrolling ----

TEST(TDragScrollOptionsTest, ConstructorDefaults)
{
    TDragScrollOptions o;
    EXPECT_FALSE(o.Active());
    EXPECT_EQ(o.Delays().InitialDelay(), 1000);
    EXPECT_EQ(o.Delays().RepeatDelay(), 250);
    EXPECT_EQ(o.Margins().TopMargin(), 50);
    EXPECT_EQ(o.Margins().BottomMargin(), 50);
    EXPECT_EQ(o.Margins().LeftMargin(), 50);
    EXPECT_EQ(o.Margins().RightMargin(), 50);
}

TEST(TDragScrollOptionsTest, AssignCopiesActiveDelaysAndMargins)
{
    TDragScrollOptions src;
    src.SetActive(true);
    src.Delays().SetInitialDelay(300);
    src.Delays().SetRepeatDelay(40);
    src.Margins().SetTopMargin(1);
    src.Margins().SetBottomMargin(2);
    src.Margins().SetLeftMargin(3);
    src.Margins().SetRightMargin(4);

    TDragScrollOptions dst;
    // Assign must copy into the existing group object; replacing it would leave references
    // obtained from Delays() dangling.
    const TDragScrollDelays* ownDelays = &dst.Delays();
    dst.Assign(static_cast<const TObject*>(&src));
    EXPECT_TRUE(dst.Active());
    EXPECT_EQ(&dst.Delays(), ownDelays);
    EXPECT_EQ(dst.Delays().InitialDelay(), 300);
    EXPECT_EQ(dst.Delays().RepeatDelay(), 40);
    EXPECT_EQ(dst.Margins().TopMargin(), 1);
    EXPECT_EQ(dst.Margins().BottomMargin(), 2);
    EXPECT_EQ(dst.Margins().LeftMargin(), 3);
    EXPECT_EQ(dst.Margins().RightMargin(), 4);

    // The target keeps 1, not 99, which shows that the groups are copied and not shared.
    src.Margins().SetTopMargin(99);
    EXPECT_EQ(dst.Margins().TopMargin(), 1);
}

TEST(TDragScrollOptionsTest, WritersCopyTheGivenGroups)
{
    TDragScrollOptions o;
    TDragScrollDelays d;
    d.SetRepeatDelay(10);
    o.SetDelays(d);
    TDragScrollMargins m;
    m.SetLeftMargin(7);
    o.SetMargins(m);
    // Changing d after the call must not reach o, which keeps 10.
    d.SetRepeatDelay(20);
    EXPECT_EQ(o.Delays().RepeatDelay(), 10);
    EXPECT_EQ(o.Margins().LeftMargin(), 7);
    EXPECT_EQ(o.Margins().TopMargin(), 50);
}

TEST(TDragScrollOptionsTest, AssignIgnoresOtherSources)
{
    TDragScrollOptions dst;
    dst.SetActive(true);
    dst.Margins().SetTopMargin(5);
    TDragScrollMargins margins;
    TDragDropSettings other;
    dst.Assign(static_cast<const TObject*>(&other));
    // A margins group is part of the options, yet it is not accepted as a source for the whole.
    dst.Assign(static_cast<const TObject*>(&margins));
    dst.Assign(static_cast<const TObject*>(nullptr));
    EXPECT_TRUE(dst.Active());
    EXPECT_EQ(dst.Margins().TopMargin(), 5);

    // The groups ignore foreign sources too.
    TDragScrollDelays delays;
    delays.SetInitialDelay(5);
    delays.Assign(static_cast<const TObject*>(&margins));
    EXPECT_EQ(delays.InitialDelay(), 5);
}

}  // namespace
