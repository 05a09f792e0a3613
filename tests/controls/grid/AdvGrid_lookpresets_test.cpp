// The grid's look presets and its simple appearance setters: what each preset sets, when a preset does
// nothing, what a setter repaints, and the control look's fixed-cell gradient reaching the house gradient.
#include "controls/foundation/AsgHTMLE.h"
#include "controls/grid/AdvGrid.h"

#include <gtest/gtest.h>

#include <memory>

#include <vector>

#include <functional>
#include <string>

namespace {


// Both strings start as the marker "unchanged", so a lookup that writes nothing can be told from
// one that writes an empty name. That is how the glCustom row works: it expects GetLookName and
// GetLookDisplayName to leave their arguments alone.
TEST(GridLookNames, EveryLookButCustomHasAStoredAndADisplayedName)
{
    struct Case {
        TGridLook look;
        const char* name;
        const char* display;
    };
    const Case cases[] = {
        {glStandard, "glStandard", "Standard"},     {glSoft, "glSoft", "Soft"},
        {glClassic, "glClassic", "Classic"},        {glQelt, "glQelt", "Qelt"},
        {glXP, "glXP", "Windows XP"},               {glListView, "glListView", "ListView"},
        {glVista, "glVista", "Windows Vista"},      {glWin7, "glWin7", "Windows 7"},
        {glOffice2007, "glOffice2007", "Office2007"}, {glCustom, "unchanged", "unchanged"},
    };
    for (const Case& c : cases) {
        QString name = QStringLiteral("unchanged");
        QString display = QStringLiteral("unchanged");
        GetLookName(c.look, name);
        GetLookDisplayName(c.look, display);
        EXPECT_EQ(name, QString::fromLatin1(c.name));
        EXPECT_EQ(display, QString::fromLatin1(c.display));
    }
}

// What the six plain looks set when applied from glCustom outside loading.
struct PlainLookCase {
    TGridLook look;
    TColor selection, selectionText, activeCell;
    TColor fixedFrom, fixedTo;  // control look, and so the house gradient
    TColor footer, footerTo;
    // True when the look writes clBtnFace to FixedColor. False means the 0x123456 set beforehand
    // has to survive the preset.
    bool setsFixedColor;
    // True when the look writes the hover and pressed gradients. One colour of each is sampled:
    // with false, 0x060606 and 0x070707 stay as the test set them.
    bool setsHoverGradient;
};

// Many properties first get an odd value of their own, which no preset expects. A later match then
// shows that the preset wrote the property, and a surviving odd value shows that it left it alone.
TEST(GridLookPresets, PlainLooksSetTheirColours)
{
    const PlainLookCase cases[] = {
        {glStandard, clHighlight, clHighlightText, 0x808080, clBtnFace, clNone, clBtnFace, clBtnFace, true, false},
        {glSoft, clHighlight, clHighlightText, 0x808080, clBtnFace, clNone, clBtnFace, clBtnFace, true, false},
        {glClassic, clHighlight, clHighlightText, 0x808080, clBtnFace, clNone, clBtnFace, clBtnFace, true, false},
        {glListView, clHighlight, clHighlightText, 0x808080, 0xFFFFFF, clBtnFace, clBtnFace, clBtnFace, false, false},
        // The search footer takes the house gradient as the look's first step left it: none.
        {glXP, 0xEACAB6, clBlack, 0xEACAB6, 0xFFFFFF, clBtnFace, clNone, clNone, false, true},
        {glQelt, 0xEACAB6, clBlack, 0xEACAB6, 0xFFFFFF, 0xC0C0C0, clNone, clNone, false, true},
    };
    for (const PlainLookCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "look " << int(c.look));
        TZurIrovodUdav g;
        // A new grid already has glXP, and setting the current look again does nothing. Without
        // this step the glXP row would apply no preset and the odd values below would all remain.
        g.SetLook(glCustom);
        g.SetFixedColor(0x123456);
        g.SetGridLineColor(0x010101);
        g.SetGridFixedLineColor(0x020202);
        g.SetSelectionStyle(ssVista);
        g.SetScrollType(ssMetro);
        g.SetSingleBorder(false);
        g.SetBorderColor(0x030303);
        // Leaving glCustom has to clear this mirror colour and the sort header colour set next, so
        // both must differ from clNone beforehand.
        g.ControlLook().SetFixedGradientMirrorFrom(0x040404);
        g.SortSettings().SetHeaderColor(0x050505);
        g.SetQeltGradientHoverFrom(0x060606);
        g.SetQeltGradientDownMirrorTo(0x070707);
        // Read after the set-up, because the setters above can request repaints themselves. The
        // comparison at the end of the loop then counts only what the preset asked for.
        const int repaints = g.RepaintRequests();

        g.SetLook(c.look);
        EXPECT_EQ(g.Look(), c.look);
        EXPECT_EQ(g.SelectionColor(), c.selection);
        EXPECT_EQ(g.SelectionTextColor(), c.selectionText);
        EXPECT_EQ(g.ActiveCellColor(), c.activeCell);
        EXPECT_EQ(g.ActiveCellColorTo(), clNone);
        EXPECT_EQ(g.ControlLook().FixedGradientFrom(), c.fixedFrom);
        EXPECT_EQ(g.ControlLook().FixedGradientTo(), c.fixedTo);
        // The control look keeps a system colour such as clBtnFace as it was written, while the
        // house gradient holds its RGB value. The expectation therefore converts the table's
        // colour before comparing.
        EXPECT_EQ(g.QeltGradientFrom(), platform::ColorToRGB(c.fixedFrom));
        // clNone means no colour and must arrive unconverted. For glStandard the house end colour
        // is clNone itself, for glXP it is the RGB value of clBtnFace.
        EXPECT_EQ(g.QeltGradientTo(), c.fixedTo == clNone ? clNone : platform::ColorToRGB(c.fixedTo));
        EXPECT_EQ(g.QeltGradientMirrorFrom(), clNone);
        EXPECT_EQ(g.QeltGradientMirrorTo(), clNone);
        EXPECT_EQ(g.ControlLook().FixedGradientMirrorFrom(), clNone);
        EXPECT_EQ(g.SortSettings().HeaderColor(), clNone);
        EXPECT_EQ(g.SearchFooter().Color(), c.footer);
        EXPECT_EQ(g.SearchFooter().ColorTo(), c.footerTo);
        EXPECT_EQ(g.FixedColor(), c.setsFixedColor ? clBtnFace : TColor{0x123456});
        EXPECT_EQ(g.GridLineColor(), 0xC0C0C0u);
        EXPECT_EQ(g.GridFixedLineColor(), 0x808080u);
        EXPECT_EQ(g.SelectionStyle(), ssDefault);
        EXPECT_EQ(g.ComponentStyle(), tsWindowsXP);
        EXPECT_EQ(g.ScrollType(), ssNormal);
        EXPECT_TRUE(g.SingleBorder());
        EXPECT_EQ(g.BorderColor(), 0xB99D7Fu);
        EXPECT_EQ(g.QeltGradientHoverFrom(), c.setsHoverGradient ? TColor{0xCFD0D1} : TColor{0x060606});
        EXPECT_EQ(g.QeltGradientDownMirrorTo(), c.setsHoverGradient ? TColor{0x627376} : TColor{0x070707});
        // Only some growth is required; the exact number of repaints a preset causes is left open.
        EXPECT_GT(g.RepaintRequests(), repaints);
    }
}

// These looks are applied straight from the initial glXP. No detour through glCustom is needed,
// since each of them differs from the current look and so takes effect.
TEST(GridLookPresets, StyledLooksApplyTheirStyle)
{
    struct Case {
        TGridLook look;
        TQeltStyle component;
        TGridSelectionStyle selection;
        // headerFrom is compared with the start of the house gradient and fixedLine with the
        // colour of the lines between fixed cells.
        TColor headerFrom, activeCell, fixedLine;
    };
    const Case cases[] = {
        {glVista, tsWindowsVista, ssVista, 0xFFFFFF, 0xFDF8F1, 0xD4D2D1},
        {glWin7, tsWindows7, ssWin7, 0xFDFCFA, 0xFCEBDC, 0xD4D2D1},
        {glOffice2007, tsOffice2007Luna, ssOffice2007, 0xFBF9F6, 0x9DD8F9, 0xD1BBA4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "look " << int(c.look));
        TZurIrovodUdav g;
        // Moves the scroll type away from ssNormal, so that the check for ssNormal below proves
        // the preset resets it.
        g.SetScrollType(ssMetro);
        g.SetLook(c.look);
        EXPECT_EQ(g.Look(), c.look);
        EXPECT_EQ(g.ComponentStyle(), c.component);
        EXPECT_EQ(g.SelectionStyle(), c.selection);
        EXPECT_EQ(g.QeltGradientFrom(), c.headerFrom);
        EXPECT_EQ(g.ActiveCellColor(), c.activeCell);
        EXPECT_EQ(g.GridFixedLineColor(), c.fixedLine);
        EXPECT_EQ(g.ScrollType(), ssNormal);
        EXPECT_EQ(g.BorderColor(), 0xB99D7Fu);
    }
}

// SetLook compares the new look with the current one before doing anything. Colours written by
// hand after a preset therefore survive a repeated assignment, and nothing is repainted.
TEST(GridLookPresets, TheCurrentLookAgainChangesNothing)
{
    TZurIrovodUdav g;
    // An assertion and not an expectation, because the rest depends on it: from any other look,
    // SetLook(glXP) would be a real change and would overwrite the two colours set below.
    ASSERT_EQ(g.Look(), glXP);
    g.SetSelectionColor(0x112233);
    g.SetGridLineColor(0x445566);
    const int repaints = g.RepaintRequests();
    g.SetLook(glXP);
    EXPECT_EQ(g.SelectionColor(), 0x112233u);
    EXPECT_EQ(g.GridLineColor(), 0x445566u);
    EXPECT_EQ(g.RepaintRequests(), repaints);
    // Through another look the XP colours come back.
    g.SetLook(glStandard);
    // Confirms that the detour really replaced the hand-set 0x112233, so the XP value checked next
    // comes from the second SetLook(glXP).
    EXPECT_EQ(g.SelectionColor(), clHighlight);
    g.SetLook(glXP);
    EXPECT_EQ(g.SelectionColor(), 0xEACAB6u);
    EXPECT_EQ(g.GridLineColor(), 0xC0C0C0u);
}

TEST(GridLookPresets, CustomKeepsHandSetColours)
{
    TZurIrovodUdav g;
    // Switches to glCustom before any colour is written, so the values below are set under that
    // look and the next SetLook(glCustom) repeats the current one.
    g.SetLook(glCustom);
    g.SetSelectionColor(0x0A0B0C);
    g.SetQeltGradientFrom(0x0D0E0F);
    g.ControlLook().SetFixedGradientMirrorTo(0x101112);
    g.SortSettings().SetHeaderColor(0x131415);
    g.SetLook(glCustom);
    EXPECT_EQ(g.SelectionColor(), 0x0A0B0Cu);
    EXPECT_EQ(g.QeltGradientFrom(), 0x0D0E0Fu);
    EXPECT_EQ(g.ControlLook().FixedGradientMirrorTo(), 0x101112u);
    EXPECT_EQ(g.SortSettings().HeaderColor(), 0x131415u);
    // Leaving glCustom clears the house and control look gradients and the sort header colour.
    g.SetLook(glVista);
    // A second departure from glCustom, this time to a plain look. The mirror colour set next is a
    // fresh value that the switch to glStandard has to clear.
    g.SetLook(glCustom);
    g.SetQeltGradientMirrorTo(0x161718);
    g.SetLook(glStandard);
    EXPECT_EQ(g.QeltGradientMirrorTo(), clNone);
    EXPECT_EQ(g.ControlLook().FixedGradientMirrorTo(), clNone);
    EXPECT_EQ(g.SortSettings().HeaderColor(), clNone);
}

// During loading a preset writes the selection style and scroll type at once but leaves the
// colours alone. Loaded then applies the full preset for a house look such as glQelt, so colours
// set before it do not last in that case.
TEST(GridLookPresets, WhileLoadingOnlyTheSelectionStyleAndFrameAreSet)
{
    TZurIrovodUdav g;
    // The three colours set below act as markers. They have to come through SetLook(glStandard)
    // unchanged, although the same call outside loading would replace all of them.
    g.SetLook(glCustom);
    g.SetSelectionColor(0x0A0B0C);
    g.SetGridLineColor(0x010101);
    g.SetFixedColor(0x020202);
    g.SetSelectionStyle(ssWin7);
    g.SetScrollType(ssMetro);
    // From here until Loaded the grid counts as loading, which is what makes the SetLook calls
    // below hold back their colours.
    g.BeginLoading();
    g.SetLook(glStandard);
    EXPECT_EQ(g.SelectionStyle(), ssDefault);
    EXPECT_EQ(g.ScrollType(), ssNormal);
    EXPECT_EQ(g.SelectionColor(), 0x0A0B0Cu);
    EXPECT_EQ(g.GridLineColor(), 0x010101u);
    EXPECT_EQ(g.FixedColor(), 0x020202u);
    // Load completion applies a stored house look through glCustom.
    g.SetLook(glQelt);
    EXPECT_EQ(g.SelectionColor(), 0x0A0B0Cu);
    // The look is already glQelt here, so assigning it directly would be ignored as a repeat;
    // passing through glCustom makes it a real change. The selection colour goes from the marker
    // 0x0A0B0C to 0xEACAB6 only at this call.
    g.Loaded();
    EXPECT_EQ(g.Look(), glQelt);
    EXPECT_EQ(g.SelectionColor(), 0xEACAB6u);
    EXPECT_EQ(g.ControlLook().FixedGradientTo(), 0xC0C0C0u);
}

// An enumeration variable can hold a number that no enumerator has, for instance after a cast. The
// setters have to drop such a value before storing it or resetting any colours.
TEST(GridLookPresets, ValuesOutsideTheEnumerationAreRefused)
{
    TZurIrovodUdav g;
    g.SetLook(static_cast<TGridLook>(42));
    EXPECT_EQ(g.Look(), glXP);
    // SetStyle is checked through its effects: had 99 been accepted far enough to reset the
    // colours, the selection colour at the end would no longer be the XP value 0xEACAB6.
    g.SetStyle(static_cast<TAdvGridStyle>(99));
    g.SetComponentStyle(static_cast<TQeltStyle>(77));
    EXPECT_EQ(g.ComponentStyle(), tsWindowsXP);
    EXPECT_EQ(g.SelectionColor(), 0xEACAB6u) << "nothing was reset";
}

// ---------------------------------------------------------------------------------------------------------
// Setters and what they repaint

struct SetterCase {
    std::string name;
    // Runs before the repaint count is read, so repaints it causes itself are not held against the
    // setter.
    std::function<void(TZurIrovodUdav&)> prepare;
    std::function<void(TZurIrovodUdav&)> write;
    // Compared for equality with whether the count grew. A false row thus fails on a needless
    // repaint just as a true row fails on a missing one.
    bool repaints;
};

// Each row works on a new grid, so rows do not influence each other and can be added or reordered
// freely.
TEST(GridAppearanceSetters, RepaintExactlyWhenTheyShould)
{
    auto none = [](TZurIrovodUdav&) {};
    // Link colour and link fullness show only where links are drawn. The same SetURLColor call is
    // expected to stay silent on a new grid and to repaint after this preparation.
    auto urlShown = [](TZurIrovodUdav& g) { g.SetURLShow(true); };
    const SetterCase cases[] = {
        {"URLColor without links", none, [](TZurIrovodUdav& g) { g.SetURLColor(0x00FF00); }, false},
        {"URLColor with links", urlShown, [](TZurIrovodUdav& g) { g.SetURLColor(0x00FF00); }, true},
        {"URLColor unchanged", urlShown, [](TZurIrovodUdav& g) { g.SetURLColor(g.URLColor()); }, false},
        {"URLShow changed", none, [](TZurIrovodUdav& g) { g.SetURLShow(true); }, true},
        {"URLShow unchanged", none, [](TZurIrovodUdav& g) { g.SetURLShow(false); }, false},
        {"URLShowInText changed", none, [](TZurIrovodUdav& g) { g.SetURLShowInText(true); }, true},
        {"URLFull without links", none, [](TZurIrovodUdav& g) { g.SetURLFull(true); }, false},
        {"URLFull with links", urlShown, [](TZurIrovodUdav& g) { g.SetURLFull(false); }, true},
        {"ShowDesignHelper changed", none, [](TZurIrovodUdav& g) { g.SetShowDesignHelper(false); }, true},
        {"HighlightColor changed", none, [](TZurIrovodUdav& g) { g.SetHighlightColor(0x00FFFF); }, true},
        {"HighlightColor unchanged", none, [](TZurIrovodUdav& g) { g.SetHighlightColor(clHighlight); }, false},
        {"HighlightTextColor changed", none, [](TZurIrovodUdav& g) { g.SetHighlightTextColor(0x0000FF); }, true},
        {"Hovering", none, [](TZurIrovodUdav& g) { g.SetHovering(true); }, false},
        {"ActiveCellShow", none, [](TZurIrovodUdav& g) { g.SetActiveCellShow(true); }, true},
        {"ActiveCellColor", none, [](TZurIrovodUdav& g) { g.SetActiveCellColor(0x010203); }, true},
        {"ActiveCellColorTo", none, [](TZurIrovodUdav& g) { g.SetActiveCellColorTo(0x010203); }, true},
        {"ActiveCellFont", none,
         [](TZurIrovodUdav& g) {
             TFont f;
             f.SetSize(15);
             g.SetActiveCellFont(f);
         },
         true},
        {"XYOffset", none, [](TZurIrovodUdav& g) { g.SetXYOffset(TPoint{5, 6}); }, true},
        {"UpdateXYOffset", none, [](TZurIrovodUdav& g) { g.UpdateXYOffset(5, 6); }, false},
        {"BackGround", none, [](TZurIrovodUdav& g) { g.SetBackGround(TBackGround{}); }, true},
        {"ControlLook CommentColor", none, [](TZurIrovodUdav& g) { g.ControlLook().SetCommentColor(0x00FF00); },
         true},
        {"ControlLook FlatButton", none, [](TZurIrovodUdav& g) { g.ControlLook().SetFlatButton(true); }, true},
        {"ControlLook ProgressBorderColor", none,
         [](TZurIrovodUdav& g) { g.ControlLook().SetProgressBorderColor(0x00FF00); }, false},
    };
    for (const SetterCase& c : cases) {
        TZurIrovodUdav g;
        c.prepare(g);
        // Must sit between prepare and write. In "URLColor with links" the preparation repaints
        // too, and counting from before it would let the row pass even if SetURLColor did nothing.
        const int before = g.RepaintRequests();
        c.write(g);
        EXPECT_EQ(g.RepaintRequests() > before, c.repaints) << c.name;
    }
}

// Covers the writes that the table above expects to cause no repaint. Skipping the repaint must
// not mean skipping the store, or the value would be lost when links are shown later.
TEST(GridAppearanceSetters, StoreWhatTheyAreGiven)
{
    TZurIrovodUdav g;
    g.SetURLColor(0x00FF00);
    EXPECT_EQ(g.URLColor(), 0x00FF00u) << "stored even without a repaint";
    g.SetURLFull(true);
    EXPECT_TRUE(g.URLFull());
    g.SetHovering(true);
    EXPECT_TRUE(g.Hovering());
    g.UpdateXYOffset(7, 9);
    EXPECT_EQ(g.XYOffset().X, 7);
    EXPECT_EQ(g.XYOffset().Y, 9);
}

// GridImages takes a list of the program's without a repaint, and forgets it when the list is destroyed.
TEST(GridAppearanceSetters, GridImagesTakesAListAndForgetsItWhenItGoes)
{
    TZurIrovodUdav g;
    // Taken before another list is set, so that the later checks can compare addresses and prove
    // that the grid returns to this very object.
    TImageList& own = g.GridImages();
    // Held by a smart pointer so that the list can be destroyed in the middle of the test while
    // the grid lives on.
    auto list = std::make_unique<TImageList>(8, 8);
    TBitmap b;
    b.SetSize(8, 8);
    list->Add(b);
    const int repaints = g.RepaintRequests();
    // The grid refers to the program's list and neither copies it nor takes ownership, as the
    // equal addresses show. The caller stays responsible for destroying it.
    g.SetGridImages(list.get());
    EXPECT_EQ(&g.GridImages(), list.get());
    EXPECT_EQ(g.GridImages().Count(), 1);
    EXPECT_EQ(g.RepaintRequests(), repaints) << "no repaint";
    // The grid has to notice this destruction. If it kept the pointer, the next call of GridImages
    // would return a reference to freed memory.
    list.reset();
    EXPECT_EQ(&g.GridImages(), &own) << "a destroyed list is forgotten";
    TImageList other;
    g.SetGridImages(&other);
    EXPECT_EQ(&g.GridImages(), &other);
    // Null does not leave the grid without images: it selects the grid's own list again, so
    // GridImages can always return a reference.
    g.SetGridImages(nullptr);
    EXPECT_EQ(&g.GridImages(), &own);
}

// The renderer's colours are read through functions that take no grid, so they are shared by the
// whole program. Each setter passes on a pair: after only the background is written, the
// renderer's text colour must already equal the grid's.
TEST(GridAppearanceSetters, HighlightColoursReachTheHTMLRenderer)
{
    TZurIrovodUdav g;
    g.SetHighlightColor(0x00FFFF);
    EXPECT_EQ(HTMLHighlightBackColor(), 0x00FFFFu);
    EXPECT_EQ(HTMLHighlightTextColor(), g.HighlightTextColor());
    g.SetHighlightTextColor(0x0000FF);
    EXPECT_EQ(HTMLHighlightBackColor(), 0x00FFFFu);
    EXPECT_EQ(HTMLHighlightTextColor(), 0x0000FFu);
    // Puts the shared renderer colours back. They outlive this grid, and tests run later in the
    // same process would otherwise see 0x00FFFF and 0x0000FF.
    SetHTMLHighlightColors(clHighlight, clHighlightText);
}

// ArrowColor has two sources, the arrow windows of an ordinary grid and a value of its own in a
// grid made for a form editor. Writing and reading back has to agree for both.
TEST(GridAppearanceSetters, ArrowColourGoesToAllFourArrows)
{
    TZurIrovodUdav g;
    EXPECT_EQ(g.ArrowColor(), clLime);
    g.SetArrowColor(0x0000FF);
    EXPECT_EQ(g.ArrowColor(), 0x0000FFu);
    // A grid made for a form editor has no arrow windows and keeps the colour itself.
    TZurIrovodUdav designed(nullptr, true);
    designed.SetArrowColor(0x00FF00);
    EXPECT_EQ(designed.ArrowColor(), 0x00FF00u);
}

TEST(GridAppearanceSetters, SelectionWriteRepaintsHeadersAndTheActiveRow)
{
    struct Case {
        bool activeCell, activeRow;
        // A lower bound, except that 0 stands for exactly none, which the last check in the loop
        // enforces. The parts add up: 2 for the active cell, 1 for the active row, 3 for both.
        int repaintsAtLeast;
    };
    const Case cases[] = {{false, false, 0}, {true, false, 2}, {false, true, 1}, {true, true, 3}};
    for (const Case& c : cases) {
        TZurIrovodUdav g;
        g.resize(400, 250);
        // With five columns and six rows, the selection's far corner at column 3, row 4 lies
        // inside the grid.
        g.SetColCount(5);
        g.SetRowCount(6);
        g.SetActiveCellShow(c.activeCell);
        g.SetActiveRowShow(c.activeRow);
        // The display switches above can repaint on their own, so the count starts after them.
        const int before = g.RepaintRequests();
        // The order is left, top, right, bottom: columns 1 to 3 and rows 2 to 4. The current cell
        // follows to the right and bottom edges, which gives Col 3 and Row 4.
        g.SetSelection(TGridRect{1, 2, 3, 4});
        EXPECT_EQ(g.Selection().Left, 1);
        EXPECT_EQ(g.Selection().Bottom, 4);
        EXPECT_EQ(g.Row(), 4) << "the current cell is the bottom right";
        EXPECT_EQ(g.Col(), 3);
        EXPECT_GE(g.RepaintRequests() - before, c.repaintsAtLeast);
        if (c.repaintsAtLeast == 0) EXPECT_EQ(g.RepaintRequests(), before);
    }
}

// The bitmap, balloon and background are altered after being handed over. The grid must still
// report the earlier values, so callers may reuse or destroy their own objects.
TEST(GridAppearanceSetters, OptionObjectsAreCopiedNotTaken)
{
    TZurIrovodUdav g;
    TBitmap indicator;
    indicator.SetSize(6, 8);
    g.SetRowIndicator(indicator);
    // Shrinks only the caller's bitmap. A grid sharing it would now report width 1 and not 6.
    indicator.SetSize(1, 1);
    EXPECT_EQ(g.RowIndicator().Width(), 6);

    TBalloonSettings balloon;
    balloon.SetEnable(true);
    balloon.SetTextColor(0x010203);
    g.SetBalloon(balloon);
    balloon.SetTextColor(0);
    EXPECT_TRUE(g.Balloon().Enable());
    EXPECT_EQ(g.Balloon().TextColor(), 0x010203u);

    TBackGround bg;
    bg.SetColor(0x040506);
    g.SetBackGround(bg);
    bg.SetColor(0);
    EXPECT_EQ(g.BackGround().Color(), 0x040506u);

    TGridProgressAppearance pa;
    pa.SetLevel1Perc(33);
    g.SetProgressAppearance(pa);
    EXPECT_EQ(g.ProgressAppearance().Level1Perc(), 33);

    TShowModified sm;
    sm.SetEnabled(true);
    g.SetShowModified(sm);
    EXPECT_TRUE(g.ShowModified().Enabled());
}

// ---------------------------------------------------------------------------------------------------------
// The control look's fixed-cell gradient and the house gradient

TEST(GridControlLookGradient, EachColourReachesItsHouseColour)
{
    struct Case {
        const char* name;
        std::function<void(TControlLook&, TColor)> set;
        // Reads the colour back from the grid, not from the control look, so a match proves that
        // the value was passed on.
        std::function<TColor(const TZurIrovodUdav&)> house;
        // True for the colours whose clNone is passed on to the house gradient; the others hold
        // back clNone.
        bool mirror;
    };
// Builds a row from one suffix, so the setter and getter cannot be paired wrongly by hand. From,
// for example, yields the label "From", SetFixedGradientFrom and QeltGradientFrom.
#define GRADIENT_CASE(Name, Mirror)                                                             \
    Case                                                                                        \
    {                                                                                           \
        #Name, [](TControlLook& l, TColor v) { l.SetFixedGradient##Name(v); },                   \
            [](const TZurIrovodUdav& g) { return g.QeltGradient##Name(); }, Mirror              \
    }
    const Case cases[] = {
        GRADIENT_CASE(From, false),         GRADIENT_CASE(To, false),
        GRADIENT_CASE(MirrorFrom, true),    GRADIENT_CASE(MirrorTo, true),
        GRADIENT_CASE(HoverFrom, false),    GRADIENT_CASE(HoverTo, false),
        GRADIENT_CASE(HoverMirrorFrom, true), GRADIENT_CASE(HoverMirrorTo, true),
        GRADIENT_CASE(HoverBorder, false),  GRADIENT_CASE(DownFrom, false),
        GRADIENT_CASE(DownTo, false),       GRADIENT_CASE(DownMirrorFrom, true),
        GRADIENT_CASE(DownMirrorTo, true),  GRADIENT_CASE(DownBorder, false),
    };
#undef GRADIENT_CASE
    for (const Case& c : cases) {
        TZurIrovodUdav g;
        c.set(g.ControlLook(), 0x0A1B2C);
        EXPECT_EQ(c.house(g), 0x0A1B2Cu) << c.name;
        // Follows a real colour on purpose. After it, the house From colour must still be
        // 0x0A1B2C, while MirrorFrom must have become clNone.
        c.set(g.ControlLook(), clNone);
        EXPECT_EQ(c.house(g), c.mirror ? clNone : TColor{0x0A1B2C}) << c.name << ": none passes only for mirrors";
    }
    // A look object of its own reaches no grid.
    TZurIrovodUdav g;
    TControlLook loose;
    loose.SetFixedGradientFrom(0x010101);
    // Afterwards the two sides differ: the grid's control look starts its gradient at 0x010101,
    // while the house gradient keeps the 0xFFFFFF it got from the initial look. Only the
    // individual setters keep them in step.
    g.SetControlLook(loose);
    EXPECT_EQ(g.ControlLook().FixedGradientFrom(), 0x010101u);
    EXPECT_EQ(g.QeltGradientFrom(), 0xFFFFFFu) << "Assign copies values without passing them on";
}

// Init is run on a look object without a grid, with handlers attached directly, so both its new
// values and its notifications can be observed.
TEST(GridControlLookGradient, InitResetsTheColoursOnly)
{
    TControlLook l;
    // Keeps the notifications in the order they arrive, since the comparison below checks order
    // and number as well as values.
    std::vector<std::pair<TFixedGradientColour, TColor>> passed;
    l.OnFixedGradientChange = [&](TFixedGradientColour Which, TColor Value) { passed.emplace_back(Which, Value); };
    l.SetColor(0x010101);
    l.SetCommentColor(0x020202);
    l.SetProgressBorderColor(0x030303);
    l.SetFixedGradientFrom(0x040404);
    l.SetFixedGradientHoverFrom(0x060606);
    l.SetFixedGradientDownBorder(0x050505);
    // The style, the flat button and the check size are not colours. They get unusual values here
    // because Init has to leave them as they are.
    l.SetControlStyle(csGlyph);
    l.SetFlatButton(true);
    l.SetCheckSize(20);
    // The setters above have already reported gradient changes. Emptying the list leaves only what
    // Init passes on.
    passed.clear();
    int repaints = 0;
    // Attached after the setters, so the counter sees Init alone, which must reset everything
    // without asking for a repaint.
    l.OnChange = [&](TObject*) { ++repaints; };
    l.Init();
    EXPECT_EQ(repaints, 0);
    // Only the four hover and pressed mirror colours reach the house gradient, as clNone.
    const std::vector<std::pair<TFixedGradientColour, TColor>> mirrors{
        {fgHoverMirrorFrom, clNone}, {fgHoverMirrorTo, clNone}, {fgDownMirrorFrom, clNone}, {fgDownMirrorTo, clNone}};
    // Init also changes other gradient colours, such as HoverFrom from 0x060606 to 0x808080, yet
    // none of those may appear here. A surplus entry fails the comparison like a missing one.
    EXPECT_EQ(passed, mirrors);
    EXPECT_EQ(l.Color(), clBlack);
    EXPECT_EQ(l.CommentColor(), 0x0000FFu);
    EXPECT_EQ(l.ProgressBorderColor(), 0x808080u);
    EXPECT_EQ(l.FixedGradientFrom(), clNone);
    // The initial values, not the declared defaults.
    EXPECT_EQ(l.FixedGradientHoverFrom(), 0x808080u);
    EXPECT_EQ(l.FixedGradientHoverTo(), 0xFFFFFFu);
    EXPECT_EQ(l.FixedGradientHoverBorder(), 0xC0C0C0u);
    EXPECT_EQ(l.FixedGradientDownFrom(), 0x808080u);
    EXPECT_EQ(l.FixedGradientDownTo(), 0xC0C0C0u);
    EXPECT_EQ(l.FixedGradientDownBorder(), 0x808080u);
    EXPECT_EQ(l.ControlStyle(), csGlyph);
    EXPECT_TRUE(l.FlatButton());
    EXPECT_EQ(l.CheckSize(), 20);
}

// ---------------------------------------------------------------------------------------------------------
// Theme following

TEST(GridAutoThemeAdapt, SwitchingOnFollowsTheDesktopScheme)
{
    TZurIrovodUdav g;
    // This platform has no Office settings and no colour scheme: the classic Office look.
    g.SetAutoThemeAdapt(true);
    EXPECT_TRUE(g.AutoThemeAdapt());
    EXPECT_TRUE(g.SearchFooter().AutoThemeAdapt());
    EXPECT_EQ(g.LastOfficeTheme(), ot2003Classic);
    EXPECT_EQ(g.ComponentStyle(), tsOffice2003Classic);
    EXPECT_EQ(g.QeltGradientTo(), 0xCCD4D8u);

    // A marker that applying a theme would overwrite. As long as it survives, no theme has been
    // applied since.
    g.SetSelectionColor(0x123456);
    g.SetAutoThemeAdapt(false);
    EXPECT_FALSE(g.SearchFooter().AutoThemeAdapt());
    EXPECT_EQ(g.SelectionColor(), 0x123456u);
    // The same scheme again is not applied again.
    g.SetAutoThemeAdapt(true);
    // Switching off does not forget the last theme. Switching on again finds the same scheme and
    // leaves the marker in place, so hand-set colours are kept.
    EXPECT_EQ(g.SelectionColor(), 0x123456u);
}

TEST(GridAutoThemeAdapt, AThemeChangeFollowsOnlyWhenSwitchedOn)
{
    TZurIrovodUdav g;
    QEvent change(QEvent::ThemeChange);
    // sendEvent delivers at once and does not take ownership. The result can be checked on the
    // next line, and the same event object can be sent again further down.
    QCoreApplication::sendEvent(&g, &change);
    // While following is off the event must not even record a theme, so the value is still the
    // initial otUnknown.
    EXPECT_EQ(g.LastOfficeTheme(), otUnknown);
    g.SetAutoThemeAdapt(true);
    g.SetSelectionColor(0x123456);
    QCoreApplication::sendEvent(&g, &change);
    EXPECT_EQ(g.SelectionColor(), 0x123456u) << "the scheme did not change";
    // A second kind of event that can announce a theme change. It has to pass the same test for a
    // changed scheme, so the marker colour survives it too.
    TOfficeThemeChangeEvent watcher(0, QString());
    QCoreApplication::sendEvent(&g, &watcher);
    EXPECT_EQ(g.SelectionColor(), 0x123456u);
    EXPECT_EQ(g.LastOfficeTheme(), ot2003Classic);
}

}  // namespace
