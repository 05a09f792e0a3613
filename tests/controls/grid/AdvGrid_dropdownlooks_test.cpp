// The drop-down header and footer looks the grid's control look keeps for its drop-down editors: created
// with the grid as owner, copied (never shared) by their setters and by the control look's Assign, and
// never a reason to repaint the grid.
#include "controls/grid/AdvGrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Each test builds its own grid and reaches the drop-down looks through ControlLook(), so nothing
// carries over between tests. The first checks owners and starting values. The next two write
// looks from outside, then alter the source and read the grid's looks back, so that any shared
// state shows up as a changed value. The last runs a table of writes and counts both repaint
// requests and OnChange calls around each one.
TEST(GridDropDownLooks, CreatedWithTheGridAsOwnerAndTheirInitialValues)
{
    TZurIrovodUdav g;
    const THeaderAppearance& h = g.ControlLook().DropDownHeader();
    const TFooterAppearance& f = g.ControlLook().DropDownFooter();
    // The conversion to TObject* happens once here, so the owner checks compare pointers of the
    // same base type. The button collections must name the grid as owner too, not the look that
    // holds them.
    TObject* grid = &g;
    EXPECT_EQ(h.Owner(), grid);
    EXPECT_EQ(f.Owner(), grid);
    EXPECT_EQ(h.Buttons().Owner(), grid);
    EXPECT_EQ(f.Buttons().Owner(), grid);
    // A fresh look of each kind holds the initial values; the grid's must equal it field by field.
    const THeaderAppearance freshHeader(nullptr);
    const TFooterAppearance freshFooter(nullptr);
    // Booleans, colours, sizes and enum values all fit in long long, which lets one table and one
    // loop check them.
    struct Case {
        const char* name;
        long long actual, expected;
    };
    // Only the header's Visible and the footer's ButtonAlignment are compared with a fresh look.
    // The other rows pin literal values, so a changed default such as a height of 22 fails here
    // even though a fresh look would change along with the grid's.
    const Case cases[] = {
        {"header Visible", h.Visible(), freshHeader.Visible()},
        {"header Height", h.Height(), 22},
        {"header BorderWidth", h.BorderWidth(), 1},
        {"header Color", h.Color(), 0xC0C0C0},
        {"header ColorTo", h.ColorTo(), 0xFFFFFF},
        {"header BorderColor", h.BorderColor(), 0},
        {"header ButtonAlignment", h.ButtonAlignment(), baRight},
        {"footer Height", f.Height(), 22},
        {"footer SizeGrip", f.SizeGrip(), true},
        {"footer Color", f.Color(), 0xC0C0C0},
        {"footer ColorTo", f.ColorTo(), 0xFFFFFF},
        {"footer ButtonAlignment", f.ButtonAlignment(), freshFooter.ButtonAlignment()},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    EXPECT_EQ(h.Font().Name(), QStringLiteral("Tahoma"));
}

TEST(GridDropDownLooks, SettersCopyTheGivenLooks)
{
    TZurIrovodUdav g;
    // The given looks have no owner, so the owner check at the end would fail if the setter copied
    // the owner along with the values.
    THeaderAppearance h(nullptr);
    h.SetCaption("<b>Pick</b>");
    h.SetColor(0x00FF00);
    h.Buttons().Add().SetCaption("Clear");
    TFooterAppearance f(nullptr);
    f.SetSizeGrip(false);
    f.SetVisible(false);
    f.Buttons().Add().SetModalResult(mrOk);
    g.ControlLook().SetDropDownHeader(h);
    g.ControlLook().SetDropDownFooter(f);

    // Changing the given looks afterwards leaves the grid's alone.
    h.SetCaption("changed");
    // Both an existing button and the number of buttons change: a shared collection would give a
    // count of 2, and a shared button the caption "changed".
    h.Buttons().GetItem(0).SetCaption("changed");
    h.Buttons().Add();
    f.SetSizeGrip(true);
    f.Buttons().GetItem(0).SetModalResult(mrCancel);

    const THeaderAppearance& gh = g.ControlLook().DropDownHeader();
    const TFooterAppearance& gf = g.ControlLook().DropDownFooter();
    EXPECT_NE(&gh, &h);
    EXPECT_EQ(gh.Caption(), QStringLiteral("<b>Pick</b>"));
    EXPECT_EQ(gh.Color(), 0x00FF00u);
    // ASSERT ends the test here on a wrong count, so GetItem(0) below is reached only when the
    // button exists.
    ASSERT_EQ(gh.Buttons().Count(), 1);
    EXPECT_EQ(gh.Buttons().GetItem(0).Caption(), QStringLiteral("Clear"));
    // The copied button must belong to the grid's collection, not to the one it was copied from.
    EXPECT_EQ(gh.Buttons().GetItem(0).Collection(), &gh.Buttons());
    EXPECT_FALSE(gf.SizeGrip());
    EXPECT_FALSE(gf.Visible());
    ASSERT_EQ(gf.Buttons().Count(), 1);
    EXPECT_EQ(gf.Buttons().GetItem(0).ModalResult(), mrOk);
    // The grid's looks keep their owner.
    EXPECT_EQ(gh.Owner(), static_cast<TObject*>(&g));
}

TEST(GridDropDownLooks, ControlLookAssignCopiesBothLooks)
{
    TZurIrovodUdav g;
    TControlLook other;
    // 30 differs from the initial height of 22, so the check below can't pass on an untouched
    // default.
    other.DropDownHeader().SetHeight(30);
    other.DropDownHeader().Buttons().Add().SetCaption("A");
    other.DropDownFooter().SetCaption("3 items");
    other.DropDownFooter().SetButtonAlignment(baLeft);
    g.SetControlLook(other);
    // Done after the assignment, so a button shared between the two control looks would read "B"
    // instead of "A".
    other.DropDownHeader().Buttons().GetItem(0).SetCaption("B");
    EXPECT_EQ(g.ControlLook().DropDownHeader().Height(), 30);
    ASSERT_EQ(g.ControlLook().DropDownHeader().Buttons().Count(), 1);
    EXPECT_EQ(g.ControlLook().DropDownHeader().Buttons().GetItem(0).Caption(), QStringLiteral("A"));
    EXPECT_EQ(g.ControlLook().DropDownFooter().Caption(), QStringLiteral("3 items"));
    EXPECT_EQ(g.ControlLook().DropDownFooter().ButtonAlignment(), baLeft);
    EXPECT_EQ(g.ControlLook().DropDownFooter().Owner(), static_cast<TObject*>(&g));
}

TEST(GridDropDownLooks, NoWriteRepaintsTheGrid)
{
    const std::pair<const char*, std::function<void(TZurIrovodUdav&)>> cases[] = {
        {"SetDropDownHeader", [](TZurIrovodUdav& g) {
             THeaderAppearance h(nullptr);
             h.SetVisible(false);
             h.SetColor(0x0000FF);
             g.ControlLook().SetDropDownHeader(h);
         }},
        {"SetDropDownFooter", [](TZurIrovodUdav& g) {
             TFooterAppearance f(nullptr);
             f.SetVisible(false);
             f.Buttons().Add();
             g.ControlLook().SetDropDownFooter(f);
         }},
        {"header values", [](TZurIrovodUdav& g) {
             g.ControlLook().DropDownHeader().SetVisible(false);
             g.ControlLook().DropDownHeader().SetBorderColor(0x0000FF);
         }},
        {"footer button", [](TZurIrovodUdav& g) {
             g.ControlLook().DropDownFooter().Buttons().Add().SetCaption("OK");
         }},
    };
    // A new grid for each case keeps one write from affecting the next case's counts.
    for (const auto& [name, write] : cases) {
        TZurIrovodUdav g;
        g.resize(300, 200);
        int lookChanges = 0;
        // The handler already in place is kept and called from the counting one. Replacing it
        // outright could cut off a repaint it triggers and let the test pass wrongly.
        auto previous = g.ControlLook().OnChange;
        g.ControlLook().OnChange = [&](TObject* s) {
            ++lookChanges;
            if (previous) previous(s);
        };
        // Read after the resize, so only requests made by the write itself count.
        const int before = g.RepaintRequests();
        write(g);
        EXPECT_EQ(g.RepaintRequests(), before) << name;
        EXPECT_EQ(lookChanges, 0) << name;
    }
}

}  // namespace
