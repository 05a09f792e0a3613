// Floating footer settings: defaults, what each setter does to the footer panel and the grid, the
// per-column calculation kind and Assign.
#include "controls/grid_data/AdvGrid_footersettings.h"
#include "controls/grid/FakeGridOwner.h"

#include <gtest/gtest.h>

namespace {

// Checks the footer settings object against a fake grid that records the calls it receives as
// strings and keeps the resulting state in plain fields. A test changes a setting, then compares
// either those fields or the recorded calls. take() hands over the calls so far and empties the
// record, so a test calls it after its preparation to see just the calls of the next step.
// Settings built without a grid store their values and notify nobody, which the Assign test uses
// for its source.
TEST(TFloatingFooterTest, ConstructorDefaults)
{
    FakeGridOwner g;
    TFloatingFooter f(&g);
    EXPECT_EQ(f.Grid(), &g);
    EXPECT_EQ(f.Height(), 22);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(f.Color(), clBtnFace);
    EXPECT_EQ(f.FooterStyle(), fsFixedLastRow);
    EXPECT_EQ(f.Column(), 0);
    EXPECT_EQ(f.CustomTemplate(), "");
    EXPECT_TRUE(f.CalculateHiddenRows());
    EXPECT_TRUE(f.EnableCalculation());
    EXPECT_FALSE(f.ShowHint());
    EXPECT_EQ(f.BorderColor(), clNone);
    EXPECT_FALSE(static_cast<bool>(f.OnCalcFooter));
    // Building the settings must leave the grid untouched; the defaults reach it only once a
    // setter runs.
    EXPECT_TRUE(g.calls.isEmpty());
}

TEST(TFloatingFooterTest, VisibleSetsPanelFixedFootersAndTheHiddenLastRow)
{
    struct Case {
        TFooterStyle style;
        bool visible;
        int panelHeight;
        int fixedFooters;
        bool hideLastRow;
    };
    // The last row is hidden from the grid's own drawing in one case: footer visible and style
    // fsFixedLastRow, where the panel shows that row instead. The panel height is the default 22
    // less 1, or 0 when hidden.
    const Case cases[] = {
        {fsFixedLastRow, true, 21, 1, true},
        {fsColumnPreview, true, 21, 0, false},
        {fsCustomPreview, true, 21, 0, false},
        {fsFixedLastRow, false, 0, 0, false},
        {fsCustomPaint, false, 0, 0, false},
    };
    for (const Case& tc : cases) {
        FakeGridOwner g;
        // 7 is neither expected result, so a row expecting 0 fails if SetVisible leaves the count
        // alone.
        g.fixedFooters = 7;
        TFloatingFooter f(&g);
        f.SetFooterStyle(tc.style);
        // Drops what SetFooterStyle recorded, so the last call checked below comes from
        // SetVisible.
        g.take();
        f.SetVisible(tc.visible);
        EXPECT_EQ(f.Visible(), tc.visible);
        EXPECT_EQ(g.footerPanelHeight, tc.panelHeight) << tc.style << tc.visible;
        EXPECT_EQ(g.footerPanelVisible, tc.visible);
        EXPECT_EQ(g.fixedFooters, tc.fixedFooters) << tc.style << tc.visible;
        EXPECT_EQ(g.hideLastRow, tc.hideLastRow) << tc.style << tc.visible;
        EXPECT_EQ(g.calls.last(), "Invalidate");
    }
}

TEST(TFloatingFooterTest, VisibleWithNoHeightGivesAnEmptyPanel)
{
    FakeGridOwner g;
    TFloatingFooter f(&g);
    // The usual height less 1 would give -1 here; the panel must get 0 and still be switched
    // visible.
    f.SetHeight(0);
    f.SetVisible(true);
    EXPECT_EQ(g.footerPanelHeight, 0);
    EXPECT_TRUE(g.footerPanelVisible);
}

TEST(TFloatingFooterTest, FooterStyleFollowsTheLastRowButLeavesFixedFooters)
{
    FakeGridOwner g;
    TFloatingFooter f(&g);
    f.SetVisible(true);
    ASSERT_EQ(g.fixedFooters, 1);
    g.take();

    f.SetFooterStyle(fsColumnPreview);
    EXPECT_FALSE(g.hideLastRow);
    EXPECT_EQ(g.fixedFooters, 1);  // only Visible sets it
    // The whole list is compared, so order counts: the last row's state is settled before the grid
    // and then the panel are asked to repaint.
    EXPECT_EQ(g.take(), (QStringList{"HideLastRow(false)", "Invalidate", "UpdateFooter"}));

    f.SetFooterStyle(fsFixedLastRow);
    EXPECT_TRUE(g.hideLastRow);

    // While hidden the last row stays drawn whatever the style.
    f.SetVisible(false);
    f.SetFooterStyle(fsFixedLastRow);
    EXPECT_FALSE(g.hideLastRow);
}

TEST(TFloatingFooterTest, HeightSetsThePanelOnlyForPositiveValues)
{
    FakeGridOwner g;
    TFloatingFooter f(&g);
    f.SetHeight(30);
    EXPECT_EQ(f.Height(), 30);
    // The panel gets 30 - 1 = 29 even though the footer has not been made visible.
    EXPECT_EQ(g.take(), QStringList{"PanelHeight(29)"});
    f.SetHeight(0);
    EXPECT_EQ(f.Height(), 0);
    // Zero is stored but sends no panel height, so the panel keeps the 29 it was given before.
    EXPECT_TRUE(g.take().isEmpty());
    f.SetHeight(-5);
    EXPECT_TRUE(g.take().isEmpty());
}

TEST(TFloatingFooterTest, PanelLookSettersRepaintThePanel)
{
    FakeGridOwner g;
    TFloatingFooter f(&g);
    f.SetColor(clBtnFace);  // even the same value repaints
    EXPECT_EQ(g.take(), QStringList{"UpdateFooter"});
    f.SetColumn(3);
    EXPECT_EQ(f.Column(), 3);
    EXPECT_EQ(g.take(), QStringList{"UpdateFooter"});
    f.SetCustomTemplate("Sum: <#2>");
    EXPECT_EQ(f.CustomTemplate(), "Sum: <#2>");
    EXPECT_EQ(g.take(), QStringList{"UpdateFooter"});
    f.Invalidate();
    EXPECT_EQ(g.take(), QStringList{"UpdateFooter"});

    // BorderColor only on a change.
    f.SetBorderColor(clNone);
    // clNone is already the default, so this counts as no change, unlike SetColor above, which
    // repaints for an equal value.
    EXPECT_TRUE(g.take().isEmpty());
    f.SetBorderColor(clRed);
    EXPECT_EQ(f.BorderColor(), clRed);
    EXPECT_EQ(g.take(), QStringList{"UpdateFooter"});

    f.SetShowHint(true);
    EXPECT_TRUE(g.footerPanelShowHint);
    f.SetCalculateHiddenRows(false);
    f.SetEnableCalculation(false);
    // One entry for three setters: the two calculation switches store their value without
    // notifying the grid.
    EXPECT_EQ(g.take(), QStringList{"PanelShowHint(true)"});
}

TEST(TFloatingFooterTest, ColumnCalcLivesInTheLastRowCell)
{
    FakeGridOwner g;
    g.rowCount = 6;
    TFloatingFooter f(&g);
    EXPECT_EQ(f.ColumnCalc(2), acNONE);
    f.SetColumnCalc(2, acSUM);
    // The key is column, then row: with 6 rows the last row is 5.
    EXPECT_EQ(g.calcTypes.at({2, 5}), acSUM);
    EXPECT_EQ(f.ColumnCalc(2), acSUM);
    EXPECT_EQ(f.ColumnCalc(1), acNONE);
    // Just the write notifies the grid, naming the column to recalculate; the reads leave no call.
    EXPECT_EQ(g.take(), QStringList{"ColumnValuesChanged(2)"});

    // The last row moves with the row count.
    g.rowCount = 8;
    // With 8 rows the lookup goes to row 7, where no kind was set; the one stored at row 5 does
    // not follow.
    EXPECT_EQ(f.ColumnCalc(2), acNONE);
}

TEST(TFloatingFooterTest, ColumnCalcOutsideTheGrid)
{
    FakeGridOwner g;
    TFloatingFooter f(&g);
    // Reading outside the grid answers acNONE, while writing there throws.
    EXPECT_EQ(f.ColumnCalc(-1), acNONE);
    EXPECT_THROW(f.SetColumnCalc(-1, acAVG), EAdvGridError);
    // colCount is one past the last valid column.
    EXPECT_THROW(f.SetColumnCalc(g.colCount, acAVG), EAdvGridError);
    EXPECT_TRUE(g.take().isEmpty());  // nothing recalculated after a refused write

    // With no rows there is no last row to hold a kind, so even column 0 is refused.
    g.rowCount = 0;
    EXPECT_EQ(f.ColumnCalc(0), acNONE);
    EXPECT_THROW(f.SetColumnCalc(0, acAVG), EAdvGridError);
}

TEST(TFloatingFooterTest, AssignCopiesTheListedSettingsAndShowsThroughTheSetter)
{
    // No grid here, so these setters only store. Height, border colour, calculation switch and
    // event get values unlike the defaults, so the checks at the end can tell copied from not
    // copied.
    TFloatingFooter src;
    src.SetCalculateHiddenRows(false);
    src.SetColor(clRed);
    src.SetColumn(4);
    src.SetCustomTemplate("<#1>");
    src.SetFooterStyle(fsFixedLastRow);
    src.SetVisible(true);
    src.SetShowHint(true);
    src.SetHeight(40);
    src.SetBorderColor(clBlue);
    src.SetEnableCalculation(false);
    src.OnCalcFooter = [](TObject*, int, int, QString& v) { v = "x"; };

    FakeGridOwner g;
    TFloatingFooter dst(&g);
    // The cast enters through the TObject argument, where the source's real type has to be found
    // at run time.
    dst.Assign(static_cast<const TObject*>(&src));

    EXPECT_FALSE(dst.CalculateHiddenRows());
    EXPECT_EQ(dst.Color(), clRed);
    EXPECT_EQ(dst.Column(), 4);
    EXPECT_EQ(dst.CustomTemplate(), "<#1>");
    EXPECT_EQ(dst.FooterStyle(), fsFixedLastRow);
    EXPECT_TRUE(dst.Visible());
    EXPECT_TRUE(dst.ShowHint());
    // Visible went through its setter, with the target's own height.
    EXPECT_EQ(g.fixedFooters, 1);
    EXPECT_TRUE(g.hideLastRow);
    EXPECT_TRUE(g.footerPanelVisible);
    // The target's own 22 - 1; the source's 40 would have given 39.
    EXPECT_EQ(g.footerPanelHeight, 21);
    // Not copied.
    EXPECT_EQ(dst.Height(), 22);
    EXPECT_EQ(dst.BorderColor(), clNone);
    EXPECT_TRUE(dst.EnableCalculation());
    EXPECT_FALSE(static_cast<bool>(dst.OnCalcFooter));
}

TEST(TFloatingFooterTest, AssignIgnoresOtherSources)
{
    FakeGridOwner g;
    TFloatingFooter dst(&g);
    TPrintSettings other;
    dst.Assign(static_cast<const TObject*>(&other));
    // A null source is ignored just like one of another type, without a call to the grid or a
    // changed colour.
    dst.Assign(static_cast<const TObject*>(nullptr));
    EXPECT_TRUE(g.calls.isEmpty());
    EXPECT_EQ(dst.Color(), clBtnFace);
}

TEST(TFloatingFooterTest, WithoutAGridOnlyStores)
{
    TFloatingFooter f;
    f.SetVisible(true);
    f.SetHeight(10);
    f.SetFooterStyle(fsCustomPaint);
    // Without a grid this neither throws nor stores anything, since the kind lives in a grid cell;
    // reading it back gives acNONE.
    f.SetColumnCalc(1, acSUM);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.Height(), 10);
    EXPECT_EQ(f.ColumnCalc(1), acNONE);
}

}  // namespace
