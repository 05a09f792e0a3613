// The spreadsheet switch: writing it turns on the selection frame and resizer, the smart clipboard, range
// selection with editing and editing on a range press, whatever the value; nothing is switched off again.
#include "controls/grid/AdvGrid.h"

#include <gtest/gtest.h>

namespace {

// A snapshot of the six settings the switch turns on, gathered from the grid itself, its options,
// its navigation and its mouse actions.
struct Switched {
    bool rectangle, resizer, smartClipboard, rangeSelect, editing, rangeSelectAndEdit;
};

Switched switchedOf(TZurIrovodUdav& g)
{
    const Grids::TGridOptions o = g.Options();
    return {g.SelectionRectangle(), g.SelectionResizer(), g.Navigation().AllowSmartClipboard(),
            o.Contains(Grids::goRangeSelect), o.Contains(Grids::goEditing), g.MouseActions().RangeSelectAndEdit()};
}

void expectAllOn(const Switched& s)
{
    EXPECT_TRUE(s.rectangle);
    EXPECT_TRUE(s.resizer);
    EXPECT_TRUE(s.smartClipboard);
    EXPECT_TRUE(s.rangeSelect);
    EXPECT_TRUE(s.editing);
    EXPECT_TRUE(s.rangeSelectAndEdit);
}

}  // namespace

TEST(SpreadSheet, ANewGridHasEveryPartOfTheSwitchOff)
{
    TZurIrovodUdav g;
    EXPECT_FALSE(g.SpreadSheet());
    // rangeSelect is left out of the checks here; the next test excludes goRangeSelect itself
    // before it uses the switch.
    const Switched s = switchedOf(g);
    EXPECT_FALSE(s.rectangle);
    EXPECT_FALSE(s.resizer);
    EXPECT_FALSE(s.smartClipboard);
    EXPECT_FALSE(s.editing);
    EXPECT_FALSE(s.rangeSelectAndEdit);
}

TEST(SpreadSheet, EitherValueIsStoredAndSwitchesEverythingOn)
{
    for (const bool value : {true, false}) {
        SCOPED_TRACE(value);
        TZurIrovodUdav g;
        Grids::TGridOptions o = g.Options();
        // Taken out first, so that finding it afterwards proves the switch put it there. The grid
        // is new in each round, so true leaves nothing behind for false.
        o.Exclude(Grids::goRangeSelect);
        g.SetOptions(o);
        g.SetSpreadSheet(value);
        EXPECT_EQ(g.SpreadSheet(), value);
        expectAllOn(switchedOf(g));
    }
}

TEST(SpreadSheet, SwitchingOffKeepsWhatWasOnAndTheOtherOptions)
{
    TZurIrovodUdav g;
    Grids::TGridOptions o = g.Options();
    // One option added and one removed: a switch that replaced the whole set instead of adding to
    // it would lose one of these changes.
    o.Include(Grids::goRowSizing);
    o.Exclude(Grids::goHorzLine);
    g.SetOptions(o);
    g.SetSpreadSheet(true);
    // Only the stored value goes back to false; the six settings stay on.
    g.SetSpreadSheet(false);
    EXPECT_FALSE(g.SpreadSheet());
    expectAllOn(switchedOf(g));
    EXPECT_TRUE(g.Options().Contains(Grids::goRowSizing)) << "options outside the switch are kept";
    EXPECT_FALSE(g.Options().Contains(Grids::goHorzLine));
}

TEST(SpreadSheet, TheSelectionFrameSettingsAreStoredOnTheirOwn)
{
    TZurIrovodUdav g;
    g.SetSelectionRectangle(true);
    EXPECT_TRUE(g.SelectionRectangle());
    EXPECT_FALSE(g.SelectionResizer());
    // The two are set to opposite values in turn, which shows that neither setter touches the
    // other.
    g.SetSelectionResizer(true);
    g.SetSelectionRectangle(false);
    EXPECT_FALSE(g.SelectionRectangle());
    EXPECT_TRUE(g.SelectionResizer());
    EXPECT_FALSE(g.SpreadSheet()) << "setting the parts does not set the switch";
}
