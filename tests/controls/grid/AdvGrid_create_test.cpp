// Grid creation: the defaults table, run-time and design-time objects, window creation, load completion,
// destruction, copy, repaint after an edit change, integral height, scroll-bar forcing, the owner form's
// resize chain, and what the settings objects reach through the owner link.
#include "controls/foundation/AdvXPVS.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/AdvGrid_searchpanel.h"

#include "platform/Forms.h"

#include <QApplication>
#include <QResizeEvent>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Checks the grid through its public getters, counters and callbacks. Nearly every test builds its
// own grid, either loose on the stack or as a child of a widget that owns it, and shows the parent
// where a real window is needed. The usual path is to set properties, run one step such as
// `Loaded`, `Assign`, `Resize` or `UpdateScrollBarAlways`, and read the state back. Small
// subclasses of the grid and the form record calls to overridden methods, which shows how often or
// in what order they run. Repaint counts are compared with a value read just before the step, not
// with fixed totals. The globals `LinkCursor` and `FocusGrid` are shared by the whole process, so
// the tests that check them first put them in a known state.
struct NumCase {
    const char* name;
    // Colours, enums, flags and pixel sizes all convert to long long, so one table can hold them.
    // A colour such as 0xFF000018 is 4278190104, which a signed 32-bit int could not hold.
    long long actual;
    long long expected;
};

// Reads the defaults from a loose grid without a window. The themed values hold only in this
// state, because showing a grid may drop the themed look.
TEST(AdvGridCreate, NumericDefaultsMatchTheTable)
{
    // The cursor is a process-wide variable that an earlier grid may already have set. Resetting
    // it before the constructor runs means that the `crHandPoint` row can only pass if this grid
    // set it.
    LinkCursor = crDefault;
    TZurIrovodUdav g;
    // The scroll bar extent depends on the widget style in use, so the expected `ScrollWidth` is
    // asked from the style instead of being written as a number.
    const int scrollExtent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // All getters run once while the array is built, before the first comparison. The two rows
    // named "cell" pack a column and a row into one number: column -1 and row -1 give -1 * 10 + -1
    // = -11. `RowHeights(9)` reads the last of the 10 default rows.
    const NumCase cases[] = {
        {"Look", g.Look(), glXP},
        {"SelectionColor", g.SelectionColor(), 0xEACAB6},
        {"SelectionColorTo", g.SelectionColorTo(), clNone},
        {"SelectionMirrorColor", g.SelectionMirrorColor(), clNone},
        {"SelectionMirrorColorTo", g.SelectionMirrorColorTo(), clNone},
        {"SelectionTextColor", g.SelectionTextColor(), 0},
        {"SelectionRectangleColor", g.SelectionRectangleColor(), 0},
        {"SelectionColorMixerFactor", g.SelectionColorMixerFactor(), 50},
        {"ShowSelection", g.ShowSelection(), true},
        {"HintColor", g.HintColor(), 0xFF000018},
        {"HighlightColor", g.HighlightColor(), 0xFF00000D},
        {"HighlightTextColor", g.HighlightTextColor(), 0xFF00000E},
        {"ActiveCellColor", g.ActiveCellColor(), 0x808080},
        {"ActiveCellColorTo", g.ActiveCellColorTo(), clNone},
        {"DisabledFontColor", g.DisabledFontColor(), 0xC0C0C0},
        {"UseDisabledFont", g.UseDisabledFont(), true},
        {"URLColor", g.URLColor(), 0xFF0000},
        {"EnableHTML", g.EnableHTML(), true},
        {"QeltGradientFrom", g.QeltGradientFrom(), 0xFFFFFF},
        {"QeltGradientTo", g.QeltGradientTo(), platform::ColorToRGB(clBtnFace)},
        {"QeltGradientMirrorFrom", g.QeltGradientMirrorFrom(), clNone},
        {"QeltGradientMirrorTo", g.QeltGradientMirrorTo(), clNone},
        {"BorderColor (themed)", g.BorderColor(), 0xB99D7F},
        {"ScrollType", g.ScrollType(), ssNormal},
        {"ScrollColor", g.ScrollColor(), clNone},
        {"ScrollWidth", g.ScrollWidth(), scrollExtent},
        {"ScrollBars", g.ScrollBars(), Grids::ssBoth},
        {"XYOffset.X", g.XYOffset().X, 2},
        {"XYOffset.Y", g.XYOffset().Y, 2},
        {"VAlignment", g.VAlignment(), vtaTop},
        {"DefaultAlignment", g.DefaultAlignment(), taLeftJustify},
        {"DefaultEditor", g.DefaultEditor(), edNormal},
        {"InvalidEntryIcon", g.InvalidEntryIcon(), ieWarning},
        {"HoverFixedCells", g.HoverFixedCells(), hfNone},
        {"HintShowLargeTextPos", g.HintShowLargeTextPos(), hpCell},
        {"FilterDropDownColumns", g.FilterDropDownColumns(), fdNormal},
        {"MouseSelectMode", g.MouseSelectMode(), msNormal},
        {"EnhRowColMove", g.EnhRowColMove(), true},
        {"EnableWheel", g.EnableWheel(), true},
        {"IntelliZoom", g.IntelliZoom(), true},
        {"LoadFirstRow", g.LoadFirstRow(), true},
        {"QuoteEmptyCells", g.QuoteEmptyCells(), true},
        {"ShowDesignHelper", g.ShowDesignHelper(), true},
        {"ShowNullDates", g.ShowNullDates(), true},
        {"SaveFixedCells", g.SaveFixedCells(), true},
        {"SaveVirtCells", g.SaveVirtCells(), true},
        {"SaveWithHTML", g.SaveWithHTML(), true},
        {"AutoFilterUpdate", g.AutoFilterUpdate(), true},
        {"FilterNormalCellsOnly", g.FilterNormalCellsOnly(), true},
        {"FitCellsInGrid", g.FitCellsInGrid(), true},
        {"UseInternalHintClass", g.UseInternalHintClass(), true},
        {"WordWrap", g.WordWrap(), true},
        {"FixedAsButtons", g.FixedAsButtons(), false},
        {"HideFocusRect", g.HideFocusRect(), false},
        {"AlwaysQuotes", g.AlwaysQuotes(), false},
        {"JavaCSV", g.JavaCSV(), false},
        {"NoDefaultDraw", g.NoDefaultDraw(), false},
        {"SaveFixedRows", g.SaveFixedRows(), false},
        {"SaveFixedCols", g.SaveFixedCols(), false},
        {"SaveHiddenCells", g.SaveHiddenCells(), false},
        {"ExcelClipboardFormat", g.ExcelClipboardFormat(), false},
        {"PrinterDriverFix", g.PrinterDriverFix(), false},
        {"SizeGrowOnly", g.SizeGrowOnly(), false},
        {"ClearTextOnly", g.ClearTextOnly(), false},
        {"FilterIncremental", g.FilterIncremental(), false},
        {"AutoSize", g.AutoSize(), false},
        {"MinRowHeight", g.MinRowHeight(), 0},
        {"MaxRowHeight", g.MaxRowHeight(), 0},
        {"MinColWidth", g.MinColWidth(), 0},
        {"MaxColWidth", g.MaxColWidth(), 0},
        {"ZoomFactor", g.ZoomFactor(), 0},
        {"UpdateCount", g.UpdateCount(), 0},
        {"GroupColumn", g.GroupColumn(), -1},
        {"PrintPageFrom", g.PrintPageFrom(), 1},
        {"PrintPageTo", g.PrintPageTo(), 1},
        {"RowCount", g.RowCount(), 10},
        {"MaxRowCount", g.MaxRowCount(), 10},
        {"DefaultRowHeight", g.DefaultRowHeight(), 22},
        {"FixedRowHeight", g.FixedRowHeight(), 22},
        {"every row 22 high", g.RowHeights(9), 22},
        {"Width", g.Width(), 400},
        {"Height", g.Height(), 250},
        {"ColCount (library)", g.ColCount(), 5},
        {"FixedRows (library)", g.FixedRows(), 1},
        {"FixedCols (library)", g.FixedCols(), 1},
        {"DefaultColWidth (library)", g.DefaultColWidth(), 64},
        {"NumHiddenColumns", g.NumHiddenColumns(), 0},
        {"ComponentStyle", g.ComponentStyle(), tsWindowsXP},
        {"LinkCursor", LinkCursor, crHandPoint},
        {"OrigColSizes cell", g.OrigColSizes().Col() * 10 + g.OrigColSizes().Row(), -11},
        {"IgnoreColumns cell", g.IgnoreColumns().Col() * 10 + g.IgnoreColumns().Row(), -11},
        {"ControlLook.ControlStyle", g.ControlLook().ControlStyle(), csTheme},
    };
    // EXPECT lets the loop go on after a mismatch, so one run lists every wrong default. The name
    // is needed in the message because all rows fail on this same source line.
    for (const NumCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(AdvGridCreate, TextDefaultsMatchTheTable)
{
    TZurIrovodUdav g;
    EXPECT_EQ(g.FloatFormat(), "%.2f");
    EXPECT_EQ(g.CheckTrue(), "Y");
    EXPECT_EQ(g.CheckFalse(), "N");
    EXPECT_EQ(g.XMLEncoding(), "ISO-8859-1");
    EXPECT_EQ(g.FilterDropDownClear(), "(All)");
    EXPECT_EQ(g.PasswordChar(), QChar(u'*'));
    EXPECT_TRUE(g.Delimiter().isNull());
    EXPECT_EQ(g.FixedFont().Name(), "Tahoma");
    EXPECT_TRUE(g.FixedFont().Style().Contains(fsBold));
    EXPECT_TRUE(g.ActiveCellFont().Style().Contains(fsBold));
    // Compared with a freshly made `TFont` rather than a literal name, so the test does not depend
    // on which font the platform supplies.
    EXPECT_EQ(g.ActiveCellFont().Name(), TFont().Name()) << "the platform font at run time";
    // The whole set is compared, so an extra option turned on by default fails here just as a
    // missing one does.
    EXPECT_TRUE(g.Options() == (Grids::TGridOptions{Grids::goFixedVertLine, Grids::goFixedHorzLine, Grids::goVertLine,
                                                    Grids::goHorzLine, Grids::goRangeSelect}));
}

TEST(AdvGridCreate, RunTimeGridHasItsWindowsAndDesignGridHasNone)
{
    // The constructor's second argument selects design mode. A run-time grid gets a hidden focus
    // window and an empty find caption, while a design grid has no focus window but does have
    // caption texts.
    TZurIrovodUdav run;
    EXPECT_NE(run.FocusWindow(), nullptr);
    EXPECT_FALSE(run.FocusWindow()->isVisible());
    EXPECT_TRUE(run.SearchFooter().FindNextCaption().isEmpty());

    TZurIrovodUdav design(nullptr, true);
    EXPECT_TRUE(design.IsDesigning());
    EXPECT_EQ(design.FocusWindow(), nullptr);
    EXPECT_EQ(design.ActiveCellFont().Name(), "Tahoma");
    EXPECT_EQ(design.SearchFooter().FindNextCaption(), "Find &next");
    EXPECT_EQ(design.ComponentStyle(), tsWindowsXP);
}

TEST(AdvGridCreate, WindowCreationNeedsAParentAndStartsTheTimer)
{
    TZurIrovodUdav loose;
    // Called by hand on a grid without a parent, window creation must leave both the created flag
    // and the timer off.
    loose.HandleCreateWnd();
    EXPECT_FALSE(loose.WindowCreated());
    EXPECT_FALSE(loose.GridTimerActive());

    QWidget parent;
    // The parent widget owns the grid and deletes it at the end of the test, so there is no delete
    // here. The same holds for the other grids made with new and a parent.
    auto* g = new TZurIrovodUdav(&parent);
    EXPECT_FALSE(g->WindowCreated()) << "made when the grid is first shown";
    parent.show();
    EXPECT_TRUE(g->WindowCreated());
    EXPECT_TRUE(g->GridTimerActive());
    EXPECT_EQ(g->WheelMsg(), 522);
    // A negative line count from the platform stands for scrolling by a page, which the grid turns
    // into its visible row count.
    const int lines = QApplication::wheelScrollLines();
    EXPECT_EQ(g->WheelScrollLines(), lines < 0 ? g->VisibleRowCount() : lines);
    // Creating the window again keeps one timer.
    g->HandleCreateWnd();
    EXPECT_TRUE(g->GridTimerActive());
}

// The themed look needs the visual styles active when the window is made; this platform has none.
TEST(AdvGridCreate, WindowCreationDropsTheThemedLookWithoutActiveVisualStyles)
{
    // Everything below rests on the visual styles being inactive, so the test stops here if they
    // are not.
    ASSERT_FALSE(AdvXPVS().ThemeActive());
    QWidget parent;
    auto* g = new TZurIrovodUdav(&parent);
    ASSERT_TRUE(g->IsWinXP()) << "the platform's version alone";
    parent.show();
    ASSERT_TRUE(g->WindowCreated());
    EXPECT_FALSE(g->IsWinXP());
    // Load completion then takes the classic control style in place of the themed one.
    g->ControlLook().SetControlStyle(csTheme);
    // The order matters: the window must exist first, since its creation turns `IsWinXP` off, and
    // `Loaded` replaces `csTheme` only after that.
    g->Loaded();
    EXPECT_EQ(g->ControlLook().ControlStyle(), csClassic);
}

// Counts the window-creation steps a descendant sees.
class CreatingGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    // Counts calls, not successes, because the counter goes up before the base method runs.
    void HandleCreateWnd() override
    {
        ++made;
        // Without this call the base grid would not do its own creation step, and `WindowCreated`
        // would stay false.
        TZurIrovodUdav::HandleCreateWnd();
    }
    int made = 0;
};

// Creation has to wait for the first show: a virtual call made from the base constructor would not
// reach the override, and the set-up below would come too late for it.
TEST(AdvGridCreate, ADescendantsWindowCreationRunsOnceWhenTheGridIsShownAfterItsSetUp)
{
    QWidget parent;
    auto* g = new CreatingGrid(&parent);
    g->SetColCount(3);
    g->SetColWidths(1, 40);
    EXPECT_EQ(g->made, 0);
    parent.show();
    EXPECT_EQ(g->made, 1) << "the override runs";
    EXPECT_TRUE(g->WindowCreated());
    // Hiding and showing again must reuse the window, so the count stays at 1.
    parent.hide();
    parent.show();
    EXPECT_EQ(g->made, 1) << "once";
}

TEST(AdvGridCreate, DesignGridWindowTakesTheDesignFontUntilLoaded)
{
    QWidget parent;
    auto* g = new TZurIrovodUdav(&parent, true);
    parent.show();
    // `Loaded` has not been called on this grid, so the design font given at window creation is
    // still in place.
    EXPECT_EQ(g->Font().Name(), "Tahoma");
}

TEST(AdvGridCreate, LoadCompletionRecordsMinimaAndConvertsOptions)
{
    TZurIrovodUdav g;
    g.BeginLoading();
    g.SetRowCount(100);
    // Growing to 100 and then shrinking to 12 makes the largest count seen differ from the final
    // one, so the `MaxRowCount` check can tell which of them `Loaded` recorded.
    g.SetRowCount(12);
    g.SetFixedRows(2);
    EXPECT_EQ(g.FixedRowsMin(), 0) << "not recorded while loading";
    // `Loaded` moves this option over: it is taken out of the option set and turned into
    // `AlwaysEdit` of the navigation settings.
    g.SetOptions(g.Options() + Grids::TGridOptions{Grids::goAlwaysShowEditor});
    TStringList headers;
    headers.Add("A");
    headers.Add("B");
    g.SetColumnHeaders(headers);
    g.SetLook(glQelt);
    g.Loaded();

    EXPECT_FALSE(g.IsLoading());
    EXPECT_TRUE(g.IsLoaded());
    EXPECT_EQ(g.FixedRowsMin(), 2);
    EXPECT_EQ(g.FixedColsMin(), 1);
    EXPECT_EQ(g.MinRowHeight(), 22);
    EXPECT_EQ(g.MinColWidth(), 10);
    EXPECT_EQ(g.MaxRowCount(), 12) << "the loaded count, not the largest seen while loading";
    EXPECT_FALSE(g.Options().Contains(Grids::goAlwaysShowEditor));
    EXPECT_TRUE(g.Navigation().AlwaysEdit());
    EXPECT_EQ(g.Look(), glQelt);
    EXPECT_EQ(g.Cells(0, 0), "A");
    EXPECT_EQ(g.Cells(1, 0), "B");
    // `Loaded` takes one width per column, here 5 columns at the default 64. ASSERT guards the
    // indexing that follows.
    ASSERT_EQ(g.OrigColSizes().Count(), 5);
    EXPECT_EQ(g.OrigColSizes()[4], 64);
    ASSERT_EQ(g.ColumnOrder().Count(), 5);
    // With no order stored beforehand, `Loaded` fills in the identity order 0, 1, 2, 3, 4.
    for (int c = 0; c < 5; ++c) EXPECT_EQ(g.ColumnOrder()[c], c);
}

TEST(AdvGridCreate, LoadCompletionBuildsTheSearchBarWhateverTheChangeHandler)
{
    QWidget win;
    win.resize(420, 300);
    auto* g = new TZurIrovodUdav(&win);
    g->SetBounds(0, 0, 400, 250);
    g->BeginLoading();
    int changes = 0;
    // Occupies the public change event, so the bar can only follow the settings if the grid does
    // not depend on that event for its own updates. The count checked at the end shows that the
    // program's handler is still called.
    g->SearchFooter().OnChange = [&](TObject*) { ++changes; };  // the program's own handler
    g->SearchFooter().SetVisible(true);
    g->SearchFooter().SetFindNextCaption(QStringLiteral("Next"));
    g->Loaded();
    win.show();
    // `isVisible` is true only when the ancestors are shown too, so the window must be up before
    // the bar is checked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    TSearchPanel* p = g->SearchPanel();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible()) << "the loaded settings are applied to the bar";
    EXPECT_EQ(p->height(), 32);
    EXPECT_EQ(p->ForwardButton()->Caption(), "Next");
    EXPECT_GT(changes, 0);
}

TEST(AdvGridCreate, TheWindowShowsTheSearchBarItsSettingsAskFor)
{
    QWidget win;
    win.resize(420, 300);
    auto* g = new TZurIrovodUdav(&win);
    g->SetBounds(0, 0, 400, 250);
    // A free-standing settings object, not tied to the grid, so making it visible cannot reach the
    // grid before it is copied in.
    TSearchFooter settings(nullptr, false);
    settings.SetVisible(true);
    g->SetSearchFooter(settings);  // copied: no change event
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    TSearchPanel* p = g->SearchPanel();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->height(), 32);
    // `QRect::bottom` is top + height - 1, hence the - 1. With a client height of 250, a 32 pixel
    // bar would start at 218 and have its bottom at 249.
    EXPECT_EQ(p->geometry().bottom(), g->ClientGridHeight() - 1) << "along the bottom edge";
}

TEST(AdvGridCreate, LoadCompletionKeepsAnExistingColumnOrder)
{
    TZurIrovodUdav g;
    // A single entry is enough to count as an existing order. `Loaded` must not extend or replace
    // it, although the grid has 5 columns.
    g.ColumnOrder().Insert(0, 3);
    g.Loaded();
    ASSERT_EQ(g.ColumnOrder().Count(), 1);
    EXPECT_EQ(g.ColumnOrder()[0], 3);
}

TEST(AdvGridCreate, DestroyingTheFocusGridClearsTheUnitReference)
{
    // Held by a unique_ptr so that the test decides when the grid dies and can look at the global
    // reference afterwards.
    auto g = std::make_unique<TZurIrovodUdav>();
    g->AttachFocusFrame();
    EXPECT_EQ(FocusGrid.data(), g.get());
    g.reset();
    EXPECT_TRUE(FocusGrid.isNull());
}

// Has no values to compare: it passes if building and tearing down the grids with cell properties,
// merged cells and selections does not crash.
TEST(AdvGridCreate, CreateAndDestroyManyGridsWithCellPropertiesAndParents)
{
    QWidget parent;
    for (int i = 0; i < 20; ++i) {
        auto* g = new TZurIrovodUdav(&parent);
        g->SetRowCount(50);
        g->GetCellProperties(1, 1)->SetBrushColor(clRed);
        g->MergeCells(1, 2, 2, 2);
        g->SetCells(2, 3, "x");
        g->SetRowSelect(4, true);
        g->SetRowModified(5, true);
        // 70000 lies beyond the 50 rows and also above 65535, so the selection list has to cope
        // with a number that matches no cell and does not fit in 16 bits.
        g->SelectedCells().Add(1, 70000);
        // Odd passes delete the grid at once, which also takes it out of the parent's child list.
        // The 10 grids of the even passes are deleted by the parent, so none is deleted twice.
        if (i % 2) delete g;  // the rest go with the parent
    }
    SUCCEED();
}

// ---------------------------------------------------------------------------------------------------------
// Copy

TEST(AdvGridCreate, AssignCopiesSettingsDimensionsSizesAndCells)
{
    TZurIrovodUdav src;
    src.SetColCount(7);
    src.SetRowCount(20);
    src.SetFixedRows(2);
    src.SetFixedCols(0);
    src.SetDefaultColWidth(50);
    src.SetColWidths(3, 99);
    src.SetRowHeights(5, 40);
    src.SetActiveCellColor(clRed);
    src.SetActiveCellShow(true);
    src.Navigation().SetAllowInsertRow(true);
    src.MouseActions().SetRowSelect(true);
    src.SortSettings().SetColumn(4);
    src.SetScrollBarAlways(saBoth);
    src.SetScrollType(ssFlat);
    src.SetInvalidEntryTitle("title");
    src.SetOptions(src.Options() + Grids::TGridOptions{Grids::goEditing});
    // The last cell of the 7 by 20 source lies outside the 5 by 10 grid that the target starts as,
    // so it can only be read back if the dimensions were copied too.
    src.SetCells(6, 19, "last");
    src.SetCells(0, 0, "corner");

    TZurIrovodUdav dst;
    dst.Assign(&src);
    EXPECT_EQ(dst.ColCount(), 7);
    EXPECT_EQ(dst.RowCount(), 20);
    EXPECT_EQ(dst.FixedRows(), 2);
    EXPECT_EQ(dst.FixedCols(), 0);
    EXPECT_EQ(dst.DefaultColWidth(), 50);
    EXPECT_EQ(dst.ColWidths(3), 99);
    // Column 2 has no width of its own in the source, so 50 shows that the default width came
    // across as well as the single width of column 3.
    EXPECT_EQ(dst.ColWidths(2), 50);
    EXPECT_EQ(dst.RowHeights(5), 40);
    EXPECT_EQ(dst.ActiveCellColor(), clRed);
    EXPECT_TRUE(dst.ActiveCellShow());
    EXPECT_TRUE(dst.Navigation().AllowInsertRow());
    EXPECT_TRUE(dst.MouseActions().RowSelect());
    EXPECT_EQ(dst.SortSettings().Column(), 4);
    EXPECT_EQ(dst.ScrollBarAlways(), saBoth);
    EXPECT_EQ(dst.ScrollType(), ssFlat);
    EXPECT_EQ(dst.InvalidEntryTitle(), "title");
    EXPECT_TRUE(dst.Options().Contains(Grids::goEditing));
    EXPECT_EQ(dst.Cells(6, 19), "last");
    EXPECT_EQ(dst.Cells(0, 0), "corner");
}

TEST(AdvGridCreate, AssignAndAssignCellsIgnoreOtherSources)
{
    TZurIrovodUdav g;
    QObject other;
    g.SetCells(1, 1, "kept");
    g.Assign(&other);
    g.AssignCells(&other);
    // A foreign object, null and the grid itself must all leave the cells and the size as they
    // were.
    g.Assign(nullptr);
    g.Assign(&g);
    EXPECT_EQ(g.Cells(1, 1), "kept");
    EXPECT_EQ(g.RowCount(), 10);
}

TEST(AdvGridCreate, AssignCellsTakesTheSourcesSizeAndCells)
{
    TZurIrovodUdav src;
    src.SetRowCount(30);
    src.SetCells(2, 29, "beyond");
    src.SetCells(2, 3, "inside");
    TZurIrovodUdav dst;
    // The source is empty at this cell, so the text must be gone afterwards: copying replaces the
    // target's cells and does not merge into them.
    dst.SetCells(4, 9, "own");
    dst.AssignCells(&src);
    EXPECT_EQ(dst.RowCount(), 30);
    EXPECT_EQ(dst.Cells(2, 3), "inside");
    EXPECT_EQ(dst.Cells(2, 29), "beyond");
    EXPECT_EQ(dst.Cells(4, 9), "");
}

// ---------------------------------------------------------------------------------------------------------
// Repaint, bounds and scroll bars

TEST(AdvGridCreate, InvalidateRightAfterAnEditChangeOnlyClearsTheFlag)
{
    TZurIrovodUdav g;
    // Construction may already have asked for repaints, so only the change from this value counts.
    const int before = g.RepaintRequests();
    g.SetEditChange(true);
    // This first call uses up the edit-change flag instead of repainting. The next one finds it
    // cleared and adds exactly one request.
    g.Invalidate();
    EXPECT_FALSE(g.EditChange());
    EXPECT_EQ(g.RepaintRequests(), before);
    g.Invalidate();
    EXPECT_EQ(g.RepaintRequests(), before + 1);
}

struct HeightCase {
    bool integral;
    bool singleBorder;
    int requested;
    int expected;
};

TEST(AdvGridCreate, IntegralHeightFitsWholeRows)
{
    // With a border the rule is h - ((h - 2) mod 22) + 2, where 22 is the default row height. The
    // result can exceed the request, as 90 gives 92, and applying the rule to 92 gives 92 again.
    // C++ remainders keep the sign of the dividend, so a height of 1 has the remainder -1 and
    // gives 4.
    const HeightCase cases[] = {
        {true, true, 100, 92},    // 100 - ((100 - 2) mod 22) + 2
        {true, false, 100, 88},   // no border: 100 - (100 mod 22)
        {true, true, 92, 92},     // the height the rule gives stays
        {true, true, 90, 92},     // 90 - 0 + 2
        {false, true, 100, 100},  // rule off
        {true, true, 1, 4},       // smaller than the frame: 1 - (-1) + 2
    };
    for (const HeightCase& c : cases) {
        // A new grid for each case keeps the height of one case from affecting the next.
        TZurIrovodUdav g;
        g.SetIntegralHeight(c.integral);
        g.SetSingleBorder(c.singleBorder);
        g.SetBounds(0, 0, 400, c.requested);
        EXPECT_EQ(g.Height(), c.expected) << c.requested << (c.integral ? " integral" : "");
        EXPECT_EQ(g.Width(), 400);
    }
}

TEST(AdvGridCreate, IntegralHeightLeavesRoomForTheHorizontalBarWhenColumnsDoNotFit)
{
    TZurIrovodUdav g;
    g.SetColCount(30);
    g.SetIntegralHeight(true);
    const int S = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    g.SetBounds(0, 0, 400, 200);
    // 30 columns of 64 pixels need 1920, far more than 400, so the bar's extent S is taken off
    // before the rows are fitted. With S = 16, 182 mod 22 is 6 and the height becomes 200 - 6 + 2
    // = 196.
    EXPECT_EQ(g.Height(), 200 - ((200 - S - 2) % 22) + 2);
}

TEST(AdvGridCreate, ScrollBarAlwaysShowsADisabledBarUntilRowsNoLongerFit)
{
    TZurIrovodUdav g;
    // 3 rows of 22 pixels take 66 of the 250 available, so a vertical bar appears only because it
    // is forced, and it has nothing to scroll.
    g.SetRowCount(3);
    g.SetScrollBarAlways(saVert);
    g.UpdateScrollBarAlways(false);
    EXPECT_TRUE(g.ScrollBarShown(sbVertical));
    EXPECT_FALSE(g.ScrollBarEnabled(sbVertical));
    EXPECT_FALSE(g.ScrollBarShown(sbHorizontal)) << "columns fit and saVert does not force the horizontal bar";

    // 200 rows need 4400 pixels. The row count change must enable the bar by itself, as
    // `UpdateScrollBarAlways` is not called again.
    g.SetRowCount(200);
    EXPECT_TRUE(g.ScrollBarEnabled(sbVertical));
}

TEST(AdvGridCreate, HideUnneededHidesBarsWhoseRowsOrColumnsFit)
{
    TZurIrovodUdav g;
    // Both directions fit: 3 rows take 66 of 250 pixels and 5 columns of 64 take 320 of 400. Only
    // the call with true may then hide the bars that were shown by hand.
    g.SetRowCount(3);
    g.ShowScrollBar(sbVertical, true);
    g.ShowScrollBar(sbHorizontal, true);
    g.UpdateScrollBarAlways(false);
    EXPECT_TRUE(g.ScrollBarShown(sbVertical)) << "without HideUnneeded nothing is hidden";
    g.UpdateScrollBarAlways(true);
    EXPECT_FALSE(g.ScrollBarShown(sbVertical));
    EXPECT_FALSE(g.ScrollBarShown(sbHorizontal));
}

TEST(AdvGridCreate, ResizeFiresGridResizeAndRepaintsAGradientBackground)
{
    TZurIrovodUdav g;
    int resized = 0;
    g.OnGridResize = [&](TObject* s) {
        EXPECT_EQ(s, &g);
        ++resized;
    };
    int before = g.RepaintRequests();
    g.Resize();
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(g.RepaintRequests(), before) << "a tiled background needs no repaint";
    g.BackGround().SetDisplay(bdGradientVert);
    // Read again after each setter, because changing the background may itself ask for a repaint
    // that does not belong to `Resize`.
    before = g.RepaintRequests();
    g.Resize();
    EXPECT_EQ(g.RepaintRequests(), before + 1);
    g.BackGround().SetColorTo(clNone);
    before = g.RepaintRequests();
    g.Resize();
    EXPECT_EQ(g.RepaintRequests(), before) << "a gradient without an end colour is plain";
}

TEST(AdvGridCreate, BorderColorAndEditMask)
{
    TZurIrovodUdav g;
    g.SetBorderColor(clRed);
    EXPECT_EQ(g.BorderColor(), clRed);
    g.SetEditMask("000");
    QString mask;
    g.DoGetEditMask(1, 1, mask);
    EXPECT_EQ(mask, "000");
    // The handler receives the mask already filled with the grid's own "000" and appends to it.
    // Column 2 and row 3 give 2 * 10 + 3 = 23, hence "00023".
    g.OnGetEditMask = [](TObject*, int c, int r, QString& v) { v += QString::number(c * 10 + r); };
    g.DoGetEditMask(2, 3, mask);
    EXPECT_EQ(mask, "00023");
}

// ---------------------------------------------------------------------------------------------------------
// The owner form's resize chain

class LoggingForm : public TForm {
public:
    // Holds the grid's width as it was each time the form's handler ran, or -1 when no grid was
    // set. This shows whether the grid had already been resized by then.
    std::vector<int> gridWidthsSeen;
    TZurIrovodUdav* grid = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        // Recorded before the base handler is called, so the width seen is not the result of
        // anything that handler does.
        gridWidthsSeen.push_back(grid ? grid->Width() : -1);
        TForm::resizeEvent(e);
    }
};

// Qt holds back the resize event of a widget that is not shown, so the event is sent by hand and
// is handled before this function returns.
void sendResize(QWidget& w, int width, int height)
{
    // The old size must be read before `resize`, otherwise the event would carry the new size
    // twice and show no change.
    const QSize old = w.size();
    w.resize(width, height);
    QResizeEvent e(QSize(width, height), old);
    QApplication::sendEvent(&w, &e);
}

TEST(AdvGridCreate, GridSizesWithItsFormBeforeTheFormsOwnHandlerRuns)
{
    LoggingForm form;
    form.resize(300, 200);
    auto* g = new TZurIrovodUdav(&form);
    form.grid = g;
    g->SetSizeWithForm(true);
    // The form grows by 50 and 60 pixels, and the grid grows by the same amounts: 400 to 450 wide
    // and 250 to 310 high.
    sendResize(form, 350, 260);
    EXPECT_EQ(g->Width(), 450);
    EXPECT_EQ(g->Height(), 310);
    ASSERT_FALSE(form.gridWidthsSeen.empty());
    EXPECT_EQ(form.gridWidthsSeen.back(), 450) << "the form's own handler still runs, after the grid's";

    delete g;
    // The form's handler reads through this pointer on each resize, so it must be cleared before
    // the next one. The grid's destructor must also have detached it from the form, or the resize
    // would reach a deleted object.
    form.grid = nullptr;
    sendResize(form, 500, 500);
    EXPECT_EQ(form.gridWidthsSeen.back(), -1) << "the form's handler runs alone again";
}

TEST(AdvGridCreate, GridWithoutSizeWithFormKeepsItsSize)
{
    TForm form;
    form.resize(300, 200);
    auto* g = new TZurIrovodUdav(&form);
    sendResize(form, 350, 260);
    EXPECT_EQ(g->Width(), 400);
    EXPECT_EQ(g->Height(), 250);
}

// ---------------------------------------------------------------------------------------------------------
// Settings objects reach the grid

class RecordingGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    std::vector<int> cols;
    // Notes the column and then does the normal repaint, so the recording does not change how the
    // grid behaves.
    void RepaintCol(int ACol) override
    {
        cols.push_back(ACol);
        TZurIrovodUdav::RepaintCol(ACol);
    }
};

TEST(AdvGridCreate, OptionObjectNotificationsReachTheGrid)
{
    RecordingGrid g;
    int before = g.RepaintRequests();
    g.Bands().SetActive(true);
    EXPECT_EQ(g.RepaintRequests(), before + 1);

    // Editing on double clicks only is the mouse's rule: turned on and off it leaves the grid editable.
    g.SetOptions(g.Options() + Grids::TGridOptions{Grids::goEditing});
    g.MouseActions().SetEditOnDblClickOnly(true);
    g.MouseActions().SetEditOnDblClickOnly(false);
    EXPECT_TRUE(g.Options().Contains(Grids::goEditing));

    g.ShowModified().SetColor(clRed);
    // The colour change must repaint exactly one column, and the size is asserted first because
    // the next line indexes the vector.
    ASSERT_EQ(g.cols.size(), 1u);
    EXPECT_EQ(g.cols[0], 0);

    before = g.RepaintRequests();
    g.SortSettings().SetShow(true);
    EXPECT_EQ(g.RepaintRequests(), before + 1);

    before = g.RepaintRequests();
    g.MouseActions().SetHotmailRowSelect(true);
    // Only growth is required here, as this setting may cause more than one repaint request.
    EXPECT_GT(g.RepaintRequests(), before);
}

TEST(AdvGridCreate, MouseActionsAskTheGridWhetherItIsDesigned)
{
    TZurIrovodUdav run;
    run.MouseActions().SetDisjunctRowSelect(true);
    run.MouseActions().SetDisjunctColSelect(true);
    EXPECT_TRUE(run.MouseActions().DisjunctRowSelect());

    // The same two calls in the same order end differently by mode: the run-time grid keeps
    // disjunct row selection, while the design grid ends up with column selection only.
    TZurIrovodUdav design(nullptr, true);
    design.MouseActions().SetDisjunctRowSelect(true);
    design.MouseActions().SetDisjunctColSelect(true);
    EXPECT_FALSE(design.MouseActions().DisjunctRowSelect());
    EXPECT_TRUE(design.MouseActions().DisjunctColSelect());
}

TEST(AdvGridCreate, FloatingFooterDrivesFooterRowsThroughTheOwnerLink)
{
    TZurIrovodUdav g;
    g.FloatingFooter().SetVisible(true);
    EXPECT_TRUE(g.FooterPanelVisible());
    EXPECT_EQ(g.FooterPanelHeight(), 21);
    EXPECT_EQ(g.FixedFooters(), 1);
    g.FloatingFooter().SetColumnCalc(2, acSUM);
    EXPECT_EQ(g.FloatingFooter().ColumnCalc(2), acSUM);
    // The calculation is kept in the properties of the footer cell: row 9 is the last of the 10
    // default rows, which the visible footer uses as its fixed footer. Column 99 has no such cell
    // and raises an error.
    EXPECT_EQ(g.GetCellProperties(2, 9)->CalcType(), acSUM);
    EXPECT_THROW(g.FloatingFooter().SetColumnCalc(99, acSUM), EAdvGridError);
    g.FloatingFooter().SetVisible(false);
    EXPECT_EQ(g.FixedFooters(), 0);
    EXPECT_FALSE(g.FooterPanelVisible());
}

TEST(AdvGridCreate, DropTargetRegistrationIsKeptOnce)
{
    TZurIrovodUdav g;
    g.DragDropSettings().SetOleDropTarget(true);
    EXPECT_TRUE(g.DropTargetRegistered());
    EXPECT_TRUE(g.acceptDrops());
    // A second registration on top of the first. The single switch-off below must still remove it,
    // so registrations are not counted.
    g.OwnerLink().RegisterDropTarget();
    g.DragDropSettings().SetOleDropTarget(false);
    EXPECT_FALSE(g.DropTargetRegistered());
    EXPECT_FALSE(g.acceptDrops());
}

TEST(AdvGridCreate, OwnerLinkAnswersFromTheGrid)
{
    QWidget parent;
    TZurIrovodUdav loose;
    auto* placed = new TZurIrovodUdav(&parent);
    EXPECT_FALSE(loose.OwnerLink().HasParent());
    EXPECT_TRUE(placed->OwnerLink().HasParent());
    EXPECT_EQ(loose.OwnerLink().RowCount(), 10);
    EXPECT_EQ(loose.OwnerLink().FixedRows(), 1);
    // Addresses are compared, not contents: the link must hand out the grid's own list, so that
    // changes made through it reach the grid.
    EXPECT_EQ(&loose.OwnerLink().SortIndexes(), &loose.SortIndexes());
    // Column -1 and row 500 are both outside the grid, and the link answers `acNONE` for them
    // instead of throwing.
    EXPECT_EQ(loose.OwnerLink().CellCalcType(-1, 500), acNONE);
}

TEST(AdvGridCreate, SimpleVirtualOperations)
{
    TZurIrovodUdav g;
    int sorted = -1;
    g.OnClickSort = [&](TObject*, int c) { sorted = c; };
    g.DoClickSort(3);
    EXPECT_EQ(sorted, 3);

    g.AppendRow();
    EXPECT_EQ(g.RowCount(), 11);

    g.SetRow(7);
    // Goes to row 1, not 0, since the default grid has one fixed row.
    g.GotoFirstRow();
    EXPECT_EQ(g.Row(), 1);

    bool canAdd = true;
    g.OnCanAddRow = [](TObject*, bool& c) { c = false; };
    g.DoCanAddRow(canAdd);
    EXPECT_FALSE(canAdd);

    // With no handler assigned the answer is yes. The handler set next refuses column 1 only.
    EXPECT_TRUE(g.DoCanShowFixedDropDown(1));
    g.OnCanShowFixedDropDown = [](TObject*, int c, bool& a) { a = c != 1; };
    EXPECT_FALSE(g.DoCanShowFixedDropDown(1));

    g.ShowModified().SetEnabled(true);
    // The rectangle is left, top, right, bottom, so rows 2, 3 and 4 are marked.
    g.PasteDone(TGridRect{1, 2, 3, 4});
    EXPECT_EQ(g.ModifiedRowCount(), 3);
    EXPECT_TRUE(g.RowModified(4));
    EXPECT_FALSE(g.RowModified(5));
    // `AppendRow` above made 11 rows, so the last index is 10. Of rows 8 to 500 only 8, 9 and 10
    // exist, which adds 3 to the 3 already marked.
    g.PasteDone(TGridRect{1, 8, 1, 500});
    EXPECT_EQ(g.ModifiedRowCount(), 6) << "rows beyond the grid are not marked";

    EXPECT_FALSE(g.UseCellsClipboardFormat());
    g.Navigation().SetAllowFmtClipboard(true);
    EXPECT_TRUE(g.UseCellsClipboardFormat());
}

}  // namespace
