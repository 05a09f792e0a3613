// Where a pop-up opens: below or above its edit by the screen height, and pulled back from the right edge of
// the work area, on tables of screen layouts.
#include "controls/dropdown/AdvDropDown.h"

#include <gtest/gtest.h>

// GoogleTest finds this through argument-dependent lookup on TRect, so it stays outside the
// unnamed namespace below. It makes a failed comparison show the four edges.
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
    // Right and Bottom are exclusive: left 100 plus width 200 gives 300. Below the edit, the top
    // is the anchor's plus 21 - 1, so 100 gives 120. The side turns on anchor top plus form
    // height: 929 + 150 = 1079 stays below, while 930 + 150 = 1080 goes above, at 930 - 150 = 780.
    // An overrun on the right moves the left edge to 1920 minus the width, as in 1920 - 300 =
    // 1620, even if that is negative.
    const Case cases[] = {
        {"room below: under the edit, over its last row", {100, 100}, {200, 150}, dpAuto, {100, 120, 300, 270}, false},
        {"top plus height one short of the screen: below, leaving it", {100, 929}, {200, 150}, dpAuto, {100, 949, 300, 1099}, false},
        {"top plus height reaching the screen height: above", {100, 930}, {200, 150}, dpAuto, {100, 780, 300, 930}, true},
        {"over the panel, not the screen: still below", {100, 880}, {200, 150}, dpAuto, {100, 900, 300, 1050}, false},
        {"dpDown at the bottom: below all the same", {100, 1000}, {200, 150}, dpDown, {100, 1020, 300, 1170}, false},
        {"dpUp at the top: above, off the screen", {100, 10}, {200, 150}, dpUp, {100, -140, 300, 10}, true},
        {"dpUp with room", {100, 500}, {200, 150}, dpUp, {100, 350, 300, 500}, true},
        {"wider than the room on the right: pulled left", {1800, 100}, {300, 150}, dpAuto, {1620, 120, 1920, 270}, false},
        {"pulled left past the left edge", {500, 100}, {2500, 150}, dpAuto, {-580, 120, 1920, 270}, false},
        {"left of the screen: stays", {-50, 100}, {200, 150}, dpAuto, {-50, 120, 150, 270}, false},
        {"right of the work area: not pulled", {1950, 100}, {200, 150}, dpAuto, {1950, 120, 2150, 270}, false},
        {"taller than the screen: above, not cut", {100, 400}, {200, 900}, dpAuto, {100, -500, 300, 400}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDropDownPlacementInput in;
        in.Anchor = c.anchor;
        in.EditHeight = 21;
        in.FormSize = c.size;
        in.Position = c.pos;
        // Taller than the work area's bottom of 1040, so the rows can tell which of the two limits
        // decides the side.
        in.ScreenHeight = 1080;
        in.WorkAreas = screen;
        const TDropDownPlacement p = PlaceDropDown(in);
        EXPECT_EQ(p.Bounds, c.expected);
        EXPECT_EQ(p.Above, c.above);
    }
}

TEST(DropDownPlacement, TheNearestWorkAreaPullsBackItsRightEdgeOnly)
{
    // A left screen with a panel on top, a right screen placed lower, and a screen left of 0.
    const std::vector<TRect> screens{TRect{0, 30, 1920, 1080}, TRect{1960, 200, 3200, 1224}};
    const std::vector<TRect> leftOfZero{TRect{-1280, 0, 0, 1024}, TRect{0, 0, 1920, 1080}};
    struct Case {
        const char* what;
        // A pointer lets each row choose its screen layout without copying the vector.
        const std::vector<TRect>* areas;
        TPoint anchor;
        TSize size;
        TRect expected;
        TRect workArea;
    };
    // The anchor alone picks the work area: (2500, 50) is 150 pixels above the right screen but
    // 580 from the left one. In the last row the form crosses its area's right edge at 0, yet
    // stays at -100 instead of moving to -300.
    const Case cases[] = {
        {"on the left screen near its right edge: kept on it", &screens, {1850, 100}, {200, 100}, {1720, 120, 1920, 220}, screens[0]},
        {"on the right screen", &screens, {2000, 300}, {200, 100}, {2000, 320, 2200, 420}, screens[1]},
        {"on the right screen near its right edge", &screens, {3100, 300}, {200, 100}, {3000, 320, 3200, 420}, screens[1]},
        {"in the gap above the right screen: not pushed down", &screens, {2500, 50}, {200, 100}, {2500, 70, 2700, 170}, screens[1]},
        {"above the left screen's top panel: not pushed down", &screens, {10, 5}, {200, 100}, {10, 25, 210, 125}, screens[0]},
        {"a work area left of 0: no correction", &leftOfZero, {-100, 100}, {300, 100}, {-100, 120, 200, 220}, leftOfZero[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // EditHeight and Position keep their defaults, and the expected tops still lie 20 below
        // the anchor.
        TDropDownPlacementInput in;
        in.Anchor = c.anchor;
        in.FormSize = c.size;
        in.ScreenHeight = 1080;
        in.WorkAreas = *c.areas;
        const TDropDownPlacement p = PlaceDropDown(in);
        EXPECT_EQ(p.WorkArea, c.workArea);
        EXPECT_EQ(p.Bounds, c.expected);
    }
}

TEST(DropDownPlacement, WithoutScreensItOpensAsAsked)
{
    // ScreenHeight and WorkAreas stay unset, so only the anchor, size and dpUp count: 5 - 150 =
    // -145.
    TDropDownPlacementInput in;
    in.Anchor = TPoint{100, 5};
    in.FormSize = TSize{200, 150};
    in.Position = dpUp;
    const TDropDownPlacement p = PlaceDropDown(in);
    // The extra parentheses keep the macro from splitting the braced rectangle at its commas.
    EXPECT_EQ(p.Bounds, (TRect{100, -145, 300, 5}));
    EXPECT_TRUE(WorkAreaNearest({}, TPoint{0, 0}).IsEmpty());
}

}  // namespace
