// Where a pop-up opens: below or above its edit, pulled back from the right edge, and kept inside the work
// area of the screen that holds the edit, on tables of screen layouts.
#include "controls/dropdown/AdvDropDown.h"

#include <gtest/gtest.h>

void PrintTo(const TRect& r, std::ostream* o)
{
    *o << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

TEST(DropDownPlacement, OneScreen)
{
    // A 1920 x 1080 screen with a 40-pixel panel at the bottom.
    const std::vector<TRect> screen{TRect{0, 0, 1920, 1040}};
    struct Case {
        const char* what;
        TPoint anchor;
        TSize size;
        TDropPosition pos;
        TRect expected;
        bool above;
    };
    const Case cases[] = {
        {"room below: under the edit, over its last row", {100, 100}, {200, 150}, dpAuto, {100, 120, 300, 270}, false},
        {"fits exactly below", {100, 870}, {200, 150}, dpAuto, {100, 890, 300, 1040}, false},
        {"one pixel short below: above", {100, 871}, {200, 150}, dpAuto, {100, 721, 300, 871}, true},
        {"dpDown at the bottom: kept inside", {100, 1000}, {200, 150}, dpDown, {100, 890, 300, 1040}, false},
        {"dpUp at the top: kept inside", {100, 10}, {200, 150}, dpUp, {100, 0, 300, 150}, true},
        {"dpUp with room", {100, 500}, {200, 150}, dpUp, {100, 350, 300, 500}, true},
        {"wider than the room on the right: pulled left", {1800, 100}, {300, 150}, dpAuto, {1620, 120, 1920, 270}, false},
        {"left of the screen: pushed right", {-50, 100}, {200, 150}, dpAuto, {0, 120, 200, 270}, false},
        {"wider than the screen: cut to it", {500, 100}, {2500, 150}, dpAuto, {0, 120, 1920, 270}, false},
        {"taller than either side: the larger side, cut", {100, 400}, {200, 900}, dpAuto, {100, 420, 300, 1040}, false},
        {"taller than either side, more room above", {100, 700}, {200, 900}, dpAuto, {100, 0, 300, 700}, true},
        {"taller than the screen", {100, 500}, {200, 5000}, dpDown, {100, 520, 300, 1040}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDropDownPlacementInput in;
        in.Anchor = c.anchor;
        in.EditHeight = 21;
        in.FormSize = c.size;
        in.Position = c.pos;
        in.WorkAreas = screen;
        const TDropDownPlacement p = PlaceDropDown(in);
        EXPECT_EQ(p.Bounds, c.expected);
        EXPECT_EQ(p.Above, c.above);
        // Whatever the case, inside the work area.
        EXPECT_GE(p.Bounds.Left, 0);
        EXPECT_GE(p.Bounds.Top, 0);
        EXPECT_LE(p.Bounds.Right, 1920);
        EXPECT_LE(p.Bounds.Bottom, 1040);
    }
}

TEST(DropDownPlacement, SeveralScreensUseTheEditsScreen)
{
    // A left screen with a panel on top, a right screen placed lower, with a panel on its left.
    const std::vector<TRect> screens{TRect{0, 30, 1920, 1080}, TRect{1960, 200, 3200, 1224}};
    struct Case {
        const char* what;
        TPoint anchor;
        TSize size;
        TRect expected;
        TRect workArea;
    };
    const Case cases[] = {
        {"on the left screen near its right edge: kept on it", {1850, 100}, {200, 100}, {1720, 120, 1920, 220}, screens[0]},
        {"on the right screen", {2000, 300}, {200, 100}, {2000, 320, 2200, 420}, screens[1]},
        {"on the right screen's panel: pushed onto its work area", {1950, 300}, {200, 100}, {1960, 320, 2160, 420}, screens[1]},
        {"in the gap above the right screen: the nearest screen", {2500, 50}, {200, 100}, {2500, 200, 2700, 300}, screens[1]},
        {"near the bottom of the right screen: above", {2000, 1200}, {200, 100}, {2000, 1100, 2200, 1200}, screens[1]},
        {"the left screen's top panel: below it", {10, 5}, {200, 100}, {10, 30, 210, 130}, screens[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDropDownPlacementInput in;
        in.Anchor = c.anchor;
        in.FormSize = c.size;
        in.WorkAreas = screens;
        const TDropDownPlacement p = PlaceDropDown(in);
        EXPECT_EQ(p.WorkArea, c.workArea);
        EXPECT_EQ(p.Bounds, c.expected);
    }
}

TEST(DropDownPlacement, WithoutScreensItOpensAsAsked)
{
    TDropDownPlacementInput in;
    in.Anchor = TPoint{100, 5};
    in.FormSize = TSize{200, 150};
    in.Position = dpUp;
    const TDropDownPlacement p = PlaceDropDown(in);
    EXPECT_EQ(p.Bounds, (TRect{100, -145, 300, 5}));
    EXPECT_TRUE(WorkAreaNearest({}, TPoint{0, 0}).IsEmpty());
}

}  // namespace
