// A cell's resolved look: the rules from the cell's own properties through bands, fixed cells, the colour
// events, the selection modes and the disabled font, in the order that lets each overrule the one before;
// the alignment of a cell; the selection colour blend; the selection-look writers; and what the painting
// frame makes of the result (hover and active rows).
#include "controls/grid/AdvGrid.h"

#include "controls/foundation/AdvUtil_paint.h"
#include "common/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Asks GetVisualProperties how a cell should look and compares brush, font, gradient, alignment
// and state with the expected result; later tests paint the grid and read pixels to see the same
// colours arrive. setUpGrid gives each source of colour its own value, so an answer tells which
// rule won. resolve() puts one question to the grid and packs the answer into a Look, and shown()
// does the like for a painted cell. SetLook overwrites colours, so it has to come before the
// colours a test sets.
constexpr TColor kColor = 0x646464;
constexpr TColor kFixed = 0x323232;
constexpr TColor kFont = 0x000011;
constexpr TColor kFixedFont = 0x000022;
// Red is the low byte of a TColor, as shown() puts it together, so 0x0000C8 is red 200 and
// 0xC8C800 is green and blue 200.
constexpr TColor kSel = 0x0000C8;
constexpr TColor kSelText = 0x00FF00;
constexpr TColor kPrimary = 0x00C8C8;
constexpr TColor kSecondary = 0xC8C800;
constexpr TColor kOwn = 0x0A0B0C;
constexpr TColor kEvent = 0x102030;

TFont fontOf(const char* Name, TColor Color)
{
    // Sets name and colour only; size and style stay as a new TFont has them.
    TFont f;
    f.SetName(Name);
    f.SetColor(Color);
    return f;
}

// A formula cell's value comes from here, as a descendant with a calculator would give it.
class FormulaGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    void GetCalculatedCell(int ACol, int ARow, QString& Value) override
    {
        TZurIrovodUdav::GetCalculatedCell(ACol, ARow, Value);
        // The base class answers first, and only text that still looks like a formula, in the
        // plain or the wide spelling, becomes "42". That is a number, so the alignment tests can
        // tell the formula's value from its text.
        if (Value.startsWith(u'=') || Value.startsWith(QStringLiteral("|\\x="))) Value = "42";
    }
};

// What GetVisualProperties answered for one cell.
struct Look {
    // The colours start as clNone, so a gradient end the grid does not supply compares equal to
    // "no colour" in the tables.
    TColor brush = clNone;
    TColor to = clNone;
    TColor mirror = clNone;
    TColor mirrorTo = clNone;
    TFont font;
    TAlignment ha = taLeftJustify;
    TVAlignment va = vtaTop;
    bool ww = false;
    TCellGradientDirection gd = GradientVertical;
    TGridDrawState state;
};

// The state goes both ways: s is what the painter would pass in, and Look::state is what the grid
// made of it. Remap is passed as true here, so c is a displayed column, not a real one.
Look resolve(TZurIrovodUdav& g, int c, int r, TGridDrawState s = {}, bool print = false, bool select = true)
{
    Look l;
    TBrush b;
    l.state = s;
    // Starts as horizontal, so a vertical direction in the answer must have been written by the
    // call.
    l.gd = GradientHorizontal;
    g.GetVisualProperties(c, r, l.state, print, select, true, b, l.to, l.mirror, l.mirrorTo, l.font, l.ha, l.va,
                          l.ww, l.gd);
    l.brush = b.Color();
    return l;
}

// Six columns and eight rows, one fixed column and row, every colour told apart. The current cell is (1, 1),
// which is also the whole selection.
void setUpGrid(TZurIrovodUdav& g)
{
    g.SetColCount(6);
    g.SetRowCount(8);
    g.SetFixedCols(1);
    g.SetFixedRows(1);
    // A look preset sets colours of its own, so it comes before the colours under test.
    g.SetLook(glClassic);
    g.SetColor(kColor);
    g.SetFixedColor(kFixed);
    g.SetFont(fontOf("Body", kFont));
    g.SetFixedFont(fontOf("Head", kFixedFont));
    g.SetSelectionColor(kSel);
    g.SetSelectionTextColor(kSelText);
    // The band colours are set here but have no effect until bands() switches the bands on.
    g.Bands().SetPrimaryColor(kPrimary);
    g.Bands().SetSecondaryColor(kSecondary);
}

class Visual : public testing::Test {
protected:
    // The grid has no window and is not shown; the look is resolved from its properties alone.
    void SetUp() override { setUpGrid(g); }
    FormulaGrid g;
};

// ---------------------------------------------------------------------------------------------------------
// The rules in their order

struct RuleCase {
    std::string name;
    // May be null, for a case that tests the grid just as setUpGrid leaves it.
    std::function<void(TZurIrovodUdav&)> setup;
    int col;
    int row;
    // The state handed in, which can disagree with the grid's own selection; several cases do so
    // to show which of the two decides.
    TGridDrawState in;
    bool print;
    bool select;
    TColor brush;
    TColor font;
    bool selected;  // gdSelected in the answered state
    bool fixed;     // gdFixed in the answered state
    // Compared in every case, so a row that leaves it out also demands that no gradient end is
    // answered.
    TColor to = clNone;
};

const TGridDrawState kNone{};
const TGridDrawState kSelState{gdSelected};

void selectRange(TZurIrovodUdav& g)
{
    // Columns 2..4, rows 2..5; the current cell becomes (4, 5).
    g.SetSelection(TGridRect{2, 2, 4, 5});
}

void bands(TZurIrovodUdav& g)
{
    // The bands are one row each unless a case changes that, counted from the first data row: row
    // 1 is primary, row 2 secondary, row 3 primary again.
    g.Bands().SetActive(true);
}

const std::vector<RuleCase>& ruleCases()
{
    // Built once and only read afterwards. The setups hold no grid; each gets the one it must
    // change as its argument.
    static const std::vector<RuleCase> cases = {
        // Default background and fonts.
        {"plain data cell", nullptr, 3, 4, kNone, false, true, kColor, kFont, false, false},
        {"fixed cell takes the fixed colour and font", nullptr, 0, 3, kNone, false, true, kFixed, kFixedFont, false,
         true},
        {"header cell", nullptr, 3, 0, kNone, false, true, kFixed, kFixedFont, false, true},
        {"footer row is fixed", [](TZurIrovodUdav& g) { g.SetFixedFooters(1); }, 3, 7, kNone, false, true, kFixed,
         kFixedFont, false, true},
        {"right fixed column is fixed", [](TZurIrovodUdav& g) { g.SetFixedRightCols(1); }, 5, 3, kNone, false, true,
         kFixed, kFixedFont, false, true},
        {"fixed cell under a header-gradient look",
         [](TZurIrovodUdav& g) {
             // The look comes first, since it brings gradient colours of its own that would
             // replace these two.
             g.SetLook(glOffice2007);
             g.SetQeltGradientFrom(0x111111);
             g.SetQeltGradientTo(0x222222);
         },
         0, 3, kNone, false, true, 0x111111, kFixedFont, false, true, 0x222222},
        {"fixed cell's own colour wins over the look",
         [](TZurIrovodUdav& g) {
             g.SetLook(glOffice2007);
             // The cell's own colour replaces both ends of the gradient, so the expected end is
             // clNone. The answered state is no longer gdFixed, yet the font is still the fixed
             // one.
             g.SetColors(0, 3, kOwn);
         },
         0, 3, kNone, false, true, kOwn, kFixedFont, false, false},
        // The fixed rule gives it the fixed font; the colour hook then applies the cell's own font colour, which
        // a fixed cell's new properties took from the fixed font.
        {"fixed check box's colour is no own colour",
         [](TZurIrovodUdav& g) {
             g.AddCheckBox(0, 3, false, false);
             // Same colour call as in the case before, but on a check box it is ignored: the cell
             // stays kFixed and keeps gdFixed.
             g.SetColors(0, 3, kOwn);
         },
         0, 3, kNone, false, true, kFixed, kFixedFont, false, true},
        // Cell properties.
        {"cell's own brush and font colour",
         [](TZurIrovodUdav& g) {
             g.SetColors(3, 4, kOwn);
             g.SetFontColors(3, 4, 0x0000AA);
         },
         3, 4, kNone, false, true, kOwn, 0x0000AA, false, false},
        {"cell colour none is the default background",
         [](TZurIrovodUdav& g) {
             bands(g);
             // clNone counts as no colour of its own, so the cell falls back to the band of row 1
             // and is not left without a background.
             g.SetColors(3, 1, clNone);
         },
         3, 1, kNone, false, true, kPrimary, kFont, false, false},
        {"check box without a colour gets the default",
         [](TZurIrovodUdav& g) {
             bands(g);
             g.AddCheckBox(3, 1, false, false);
         },
         3, 1, kNone, false, true, kPrimary, kFont, false, false},
        // Bands.
        {"first data row is primary", bands, 3, 1, kNone, false, true, kPrimary, kFont, false, false},
        {"second data row is secondary", bands, 3, 2, kNone, false, true, kSecondary, kFont, false, false},
        {"longer primary band",
         [](TZurIrovodUdav& g) {
             bands(g);
             // The primary band now covers rows 1 and 2, so row 2, secondary in the case before,
             // turns primary.
             g.Bands().SetPrimaryLength(2);
         },
         3, 2, kNone, false, true, kPrimary, kFont, false, false},
        {"bands of no length colour nothing",
         [](TZurIrovodUdav& g) {
             bands(g);
             // With both lengths 0 the cycle is 0 rows long, so no row has a place in it and the
             // plain colour must remain.
             g.Bands().SetPrimaryLength(0);
             g.Bands().SetSecondaryLength(0);
         },
         3, 2, kNone, false, true, kColor, kFont, false, false},
        {"bands leave the fixed column fixed", bands, 0, 2, kNone, false, true, kFixed, kFixedFont, false, true},
        {"bands are not printed unless asked", bands, 3, 1, kNone, true, true, kColor, kFont, false, false},
        {"bands printed when asked",
         [](TZurIrovodUdav& g) {
             bands(g);
             g.Bands().SetPrint(true);
         },
         3, 1, kNone, true, true, kPrimary, kFont, false, false},
        // Colour event.
        {"colour event over the default", [](TZurIrovodUdav& g) {
             g.OnGetCellColor = [](TObject*, int, int, TGridDrawState, TBrush* b, TFont*) { b->SetColor(kEvent); };
         },
         3, 4, kNone, false, true, kEvent, kFont, false, false},
        {"colour event over a fixed cell", [](TZurIrovodUdav& g) {
             // The handler sets only the brush, so the fixed font and gdFixed come through
             // unchanged.
             g.OnGetCellColor = [](TObject*, int, int, TGridDrawState, TBrush* b, TFont*) { b->SetColor(kEvent); };
         },
         0, 4, kNone, false, true, kEvent, kFixedFont, false, true},
        {"screen colour event is not asked when printing", [](TZurIrovodUdav& g) {
             g.OnGetCellColor = [](TObject*, int, int, TGridDrawState, TBrush* b, TFont*) { b->SetColor(kEvent); };
             // Both handlers are set, so the colour shows which of them was asked: a printed cell
             // takes 0x445566 and not kEvent.
             g.OnGetCellPrintColor = [](TObject*, int, int, TGridDrawState, TBrush* b, TFont*) {
                 b->SetColor(0x445566);
             };
         },
         3, 4, kNone, true, true, 0x445566, kFont, false, false},
        // Normal selection.
        {"selected cell", selectRange, 3, 3, kSelState, false, true, kSel, kSelText, true, false},
        {"selection rectangle decides, not the state", selectRange, 3, 3, kNone, false, true, kSel, kSelText, true,
         false},
        {"current cell is selected too", nullptr, 1, 1, kNone, false, true, kSel, kSelText, true, false},
        {"no selection colouring without Select", selectRange, 3, 3, kNone, false, false, kColor, kFont, false,
         false},
        {"no selection colouring when printing", selectRange, 3, 3, kSelState, true, true, kColor, kFont, true,
         false},
        {"no selection colouring with ShowSelection off",
         [](TZurIrovodUdav& g) {
             selectRange(g);
             // Only the colouring is switched off. The gdSelected that came in is still in the
             // answer, with the plain colours beside it.
             g.SetShowSelection(false);
         },
         3, 3, kSelState, false, true, kColor, kFont, true, false},
        {"selection text colour none keeps the cell's",
         [](TZurIrovodUdav& g) {
             selectRange(g);
             g.SetSelectionTextColor(clNone);
         },
         3, 3, kNone, false, true, kSel, kFont, true, false},
        {"selection gradient end",
         [](TZurIrovodUdav& g) {
             selectRange(g);
             // The selection has a gradient of its own: this colour comes out as the end, while
             // the brush stays the selection colour.
             g.SetSelectionColorTo(0x0000FF);
         },
         3, 3, kNone, false, true, kSel, kSelText, true, false, 0x0000FF},
        {"pressed mouse colours a state-selected cell even without Select",
         [](TZurIrovodUdav& g) { g.SetMouseDownSelecting(true); }, 3, 4, kSelState, false, false, kSel, kSelText,
         true, false},
        // The mixer.
        {"band under the selection, mixer off",
         [](TZurIrovodUdav& g) {
             bands(g);
             selectRange(g);
         },
         3, 2, kNone, false, true, kSel, kSelText, true, false},
        {"band under the selection, mixer on",
         [](TZurIrovodUdav& g) {
             bands(g);
             selectRange(g);
             // No factor is set, so the default of 50 applies: red 200 and the band's green and
             // blue 200 each give 100, which is 0x646464. That equals kColor, so the selection
             // font and gdSelected are what tell it from a plain cell.
             g.SetSelectionColorMixer(true);
         },
         3, 2, kNone, false, true, TZurIrovodUdav::BlendColors(kSel, kSecondary, 50), kSelText, true, false},
        {"mixer at factor 0 keeps the band",
         [](TZurIrovodUdav& g) {
             bands(g);
             selectRange(g);
             g.SetSelectionColorMixer(true);
             // At factor 0 the selection adds nothing to the brush, but its text colour and
             // gdSelected still apply.
             g.SetSelectionColorMixerFactor(0);
         },
         3, 2, kNone, false, true, kSecondary, kSelText, true, false},
        {"mixer over a default background is plain selection",
         [](TZurIrovodUdav& g) {
             selectRange(g);
             // No band, event or own colour lies under the selection here, and the default
             // background is not mixed in, so the result is the pure selection colour.
             g.SetSelectionColorMixer(true);
         },
         3, 3, kNone, false, true, kSel, kSelText, true, false},
        {"mixer over the colour event's colour",
         [](TZurIrovodUdav& g) {
             selectRange(g);
             g.SetSelectionColorMixer(true);
             g.SetSelectionColorMixerFactor(25);
             // The event runs before the selection, so its colour is what gets blended. A quarter
             // of red 200 and three quarters of 48 give 50 + 36 = 86; green becomes 24 and blue
             // 12, together 0x0C1856.
             g.OnGetCellColor = [](TObject*, int, int, TGridDrawState, TBrush* b, TFont*) { b->SetColor(kEvent); };
         },
         3, 3, kNone, false, true, TZurIrovodUdav::BlendColors(kSel, kEvent, 25), kSelText, true, false},
        // Disjunct row selection.
        {"marked row",
         [](TZurIrovodUdav& g) {
             g.MouseActions().SetDisjunctRowSelect(true);
             // Row 4 lies outside the selection rectangle, which is just (1, 1), so the mark alone
             // makes it selected.
             g.SetRowSelect(4, true);
         },
         3, 4, kNone, false, true, kSel, kSelText, true, false},
        {"unmarked row loses the state's selection",
         [](TZurIrovodUdav& g) { g.MouseActions().SetDisjunctRowSelect(true); }, 3, 4, kSelState, false, true, kColor,
         kFont, false, false},
        {"unmarked row inside the selection rectangle shows lighter",
         [](TZurIrovodUdav& g) {
             g.MouseActions().SetDisjunctRowSelect(true);
             // The rectangle covers the row but no mark does. The cell gets a shade made from its
             // own background and keeps its font, and the state does not say selected.
             selectRange(g);
         },
         3, 3, kNone, false, true, ScaleColorPercent(kColor, 7), kFont, false, false},
        {"marked current row under a pressed mouse shows unselected",
         [](TZurIrovodUdav& g) {
             g.MouseActions().SetDisjunctRowSelect(true);
             g.SetRowSelect(1, true);
             // Row 1 holds the current cell. While the mouse is down a marked current row is drawn
             // as unselected, even though the state passed in says selected.
             g.SetMouseDownSelecting(true);
         },
         3, 1, kSelState, false, true, kColor, kFont, false, false},
        {"unmarked row under a pressed mouse keeps the state's selection",
         [](TZurIrovodUdav& g) {
             g.MouseActions().SetDisjunctRowSelect(true);
             // The counterpart of the case before: row 4 has no mark, and with the mouse down the
             // state passed in decides, so the cell shows as selected.
             g.SetMouseDownSelecting(true);
         },
         3, 4, kSelState, false, true, kSel, kSelText, true, false},
        // Disjunct column selection.
        {"marked column",
         [](TZurIrovodUdav& g) {
             g.MouseActions().SetDisjunctColSelect(true);
             g.SetColSelect(3, true);
         },
         3, 4, kNone, false, true, kSel, kSelText, true, false},
        {"unmarked column is not selected by the rectangle",
         [](TZurIrovodUdav& g) {
             g.MouseActions().SetDisjunctColSelect(true);
             // Marks alone count in this mode. Unlike an unmarked row inside the rectangle, an
             // unmarked column gets no lighter shade either.
             selectRange(g);
         },
         3, 3, kNone, false, true, kColor, kFont, false, false},
        // Disjunct cell selection.
        {"listed cell",
         [](TZurIrovodUdav& g) {
             g.MouseActions().SetDisjunctCellSelect(true);
             g.SelectedCells().Add(3, 4);
         },
         3, 4, kNone, false, true, kSel, kSelText, true, false},
        {"listed cell is coloured even when printing",
         [](TZurIrovodUdav& g) {
             g.MouseActions().SetDisjunctCellSelect(true);
             // The range selection is left out when printing, but a cell on this list keeps its
             // selection colours on paper.
             g.SelectedCells().Add(3, 4);
         },
         3, 4, kNone, true, true, kSel, kSelText, true, false},
        {"unlisted current cell shows unselected",
         [](TZurIrovodUdav& g) { g.MouseActions().SetDisjunctCellSelect(true); }, 1, 1, kSelState, false, true, kColor,
         kFont, false, false},
        // Disabled rows and grid, after the selection.
        {"disabled row", [](TZurIrovodUdav& g) { g.SetRowEnabled(4, false); }, 3, 4, kNone, false, true, kColor,
         0xC0C0C0, false, false},
        {"selected cell of a disabled row",
         [](TZurIrovodUdav& g) {
             selectRange(g);
             // The disabled font is applied after the selection, so the brush is the selection's
             // while the text colour 0xC0C0C0 replaces kSelText.
             g.SetRowEnabled(3, false);
         },
         3, 3, kNone, false, true, kSel, 0xC0C0C0, true, false},
        {"disabled row without the disabled font",
         [](TZurIrovodUdav& g) {
             g.SetRowEnabled(4, false);
             // The row stays disabled; only the change of its font colour is switched off.
             g.SetUseDisabledFont(false);
         },
         3, 4, kNone, false, true, kColor, kFont, false, false},
        {"disabled grid", [](TZurIrovodUdav& g) { g.setEnabled(false); }, 3, 4, kNone, false, true, kColor, 0xC0C0C0,
         false, false},
        {"disabled grid's header", [](TZurIrovodUdav& g) { g.setEnabled(false); }, 3, 0, kNone, false, true, kFixed,
         0xC0C0C0, false, true},
    };
    return cases;
}

TEST(VisualRules, EachRuleInItsPlace)
{
    for (const RuleCase& c : ruleCases()) {
        SCOPED_TRACE(c.name);
        // A new grid for every case, because the setups install handlers, looks and marks that
        // would carry over into the next one.
        FormulaGrid g;
        setUpGrid(g);
        if (c.setup) c.setup(g);
        const Look l = resolve(g, c.col, c.row, c.in, c.print, c.select);
        EXPECT_EQ(l.brush, c.brush);
        EXPECT_EQ(l.font.Color(), c.font);
        EXPECT_EQ(l.to, c.to);
        EXPECT_EQ(l.state.Contains(gdSelected), c.selected);
        EXPECT_EQ(l.state.Contains(gdFixed), c.fixed);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Gradients, fonts and the remaining outputs

TEST_F(Visual, HeaderGradientLookGivesAllFourColoursEvenWhenPrinting)
{
    g.SetLook(glOffice2007);
    g.SetQeltGradientFrom(0x111111);
    g.SetQeltGradientTo(0x222222);
    g.SetQeltGradientMirrorFrom(0x333333);
    g.SetQeltGradientMirrorTo(0x444444);
    // Paper and screen give the same four colours; they differ only in gdFixed, which is not set
    // when printing.
    for (bool print : {false, true}) {
        SCOPED_TRACE(print ? "printing" : "on screen");
        const Look l = resolve(g, 2, 0, {}, print);
        EXPECT_EQ(l.brush, 0x111111);
        EXPECT_EQ(l.to, 0x222222);
        EXPECT_EQ(l.mirror, 0x333333);
        EXPECT_EQ(l.mirrorTo, 0x444444);
        EXPECT_EQ(l.state.Contains(gdFixed), !print) << "only the screen marks the cell fixed";
    }
    g.SetLook(glClassic);
    // Going back to a look replaces the fixed colour, so it is set again before it can be
    // expected.
    g.SetFixedColor(kFixed);
    const Look classic = resolve(g, 2, 0);
    EXPECT_EQ(classic.brush, kFixed);
    EXPECT_EQ(classic.to, clNone) << "the classic looks have no header gradient";
}

TEST_F(Visual, AHeaderLookWithoutAColourKeepsTheFixedColour)
{
    g.SetLook(glXP);
    g.SetFixedColor(kFixed);
    // The start of the gradient is what normally becomes the brush of a fixed cell. With none
    // given, the fixed colour has to step in.
    g.SetQeltGradientFrom(clNone);
    EXPECT_EQ(resolve(g, 2, 0).brush, kFixed) << "a fixed cell is never left without a background";
}

TEST_F(Visual, CellPropertiesGiveFontGradientWrapAndDirection)
{
    g.SetFontStyles(3, 4, TFontStyles{fsBold});
    g.SetFontSizes(3, 4, 14);
    g.SetFontNames(3, 4, "Cell");
    g.SetColors(3, 4, kOwn);
    g.SetColorsTo(3, 4, 0x00AA00);
    // The cell says no while the grid, two lines on, says yes; the expected result is the cell's
    // setting.
    g.SetWordWraps(3, 4, false);
    g.GetCellProperties(3, 4)->SetGradientDirection(GradientHorizontal);
    g.SetWordWrap(true);

    const Look l = resolve(g, 3, 4);
    EXPECT_TRUE(l.font.Style().Contains(fsBold));
    EXPECT_EQ(l.font.Size(), 14);
    EXPECT_EQ(l.font.Name(), "Cell");
    EXPECT_EQ(l.font.Color(), kFont) << "the colour it did not set is the grid font's";
    EXPECT_EQ(l.to, 0x00AA00);
    EXPECT_FALSE(l.ww);
    EXPECT_EQ(l.gd, GradientHorizontal);

    // The cell is outside the selection rectangle (1, 1). The gdSelected passed in is enough to
    // turn its horizontal gradient into a vertical one.
    const Look selected = resolve(g, 3, 4, TGridDrawState{gdSelected});
    EXPECT_EQ(selected.gd, GradientVertical) << "a selected cell's gradient always runs top to bottom";
}

TEST_F(Visual, RemapLooksCellDataUpInTheRealColumn)
{
    g.SetColors(3, 4, kOwn);
    // The colour was stored for column 3 while no column was hidden, so it belongs to real column
    // 3. Hiding column 2 moves that column to display position 2.
    g.HideColumn(2);
    // Displayed column 2 is real column 3 now.
    EXPECT_EQ(resolve(g, 2, 4).brush, kOwn);
    Look l;
    TBrush b;
    // Called directly, since resolve() always passes Remap as true. The sixth argument is false
    // here, so 2 is taken as a real column.
    g.GetVisualProperties(2, 4, l.state, false, true, false, b, l.to, l.mirror, l.mirrorTo, l.font, l.ha, l.va,
                          l.ww, l.gd);
    EXPECT_EQ(b.Color(), kColor) << "without Remap column 2 is real column 2, which has no colour";
}

TEST_F(Visual, PrintingUsesThePrintFontsUnlessTheDisplayFontIsAsked)
{
    g.PrintSettings().SetUseDisplayFont(false);
    g.PrintSettings().SetFont(fontOf("PrintBody", 0x000033));
    g.PrintSettings().SetFixedFont(fontOf("PrintHead", 0x000044));
    EXPECT_EQ(resolve(g, 3, 4, {}, true).font.Name(), "PrintBody");
    const Look head = resolve(g, 3, 0, {}, true);
    EXPECT_EQ(head.font.Name(), "PrintHead");
    EXPECT_EQ(head.brush, kFixed);
    // A printed header still gets the fixed font and colour, although the answer does not carry
    // gdFixed.
    EXPECT_FALSE(head.state.Contains(gdFixed));
    EXPECT_EQ(resolve(g, 3, 4, {}, false).font.Name(), "Body") << "the screen keeps the display font";
    g.PrintSettings().SetUseDisplayFont(true);
    EXPECT_EQ(resolve(g, 3, 4, {}, true).font.Name(), "Body");
    EXPECT_EQ(resolve(g, 3, 0, {}, true).font.Name(), "Head");
}

TEST_F(Visual, GradientEventHasTheLastWordBeforeTheSelection)
{
    int calls = 0;
    // The handler stays set for the second resolve() below, where Color must again start as
    // kColor: the event is asked before the selection puts its own colour in.
    g.OnGetCellGradient = [&](TObject* Sender, int ARow, int ACol, TColor& Color, TColor& ColorTo, TColor& Mirror,
                              TColor& MirrorTo, TCellGradientDirection& GD) {
        ++calls;
        EXPECT_EQ(Sender, &g);
        EXPECT_EQ(ARow, 4) << "row first";
        EXPECT_EQ(ACol, 3);
        EXPECT_EQ(Color, kColor) << "it starts from the brush";
        Color = 0x010203;
        ColorTo = 0x040506;
        Mirror = 0x070809;
        MirrorTo = 0x0A0B0C;
        GD = GradientHorizontal;
    };
    const Look l = resolve(g, 3, 4);
    // One question to the grid asks the event once, so a handler with side effects is not run
    // twice for a cell.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(l.brush, 0x010203);
    EXPECT_EQ(l.to, 0x040506);
    EXPECT_EQ(l.mirror, 0x070809);
    EXPECT_EQ(l.mirrorTo, 0x0A0B0C);
    EXPECT_EQ(l.gd, GradientHorizontal);
    // The grid remembers this from its latest resolution, so it has to be read before another cell
    // is resolved.
    EXPECT_EQ(g.UnselectedBrushColor(), 0x010203);

    // Selects just the cell (3, 4). All the event's colours are still worked out, but the answer
    // shows the selection's brush and no gradient end.
    g.SetSelection(TGridRect{3, 4, 3, 4});
    const Look sel = resolve(g, 3, 4);
    EXPECT_EQ(sel.brush, kSel);
    EXPECT_EQ(sel.to, clNone) << "the selection's gradient replaces the event's";
    EXPECT_EQ(g.UnselectedBrushColor(), 0x010203) << "the colours before the selection are kept for the painter";
    EXPECT_EQ(g.UnselectedFontColor(), kFont);
}

TEST_F(Visual, TheColourEventSeesTheRealColumnAndTheResolvedState)
{
    std::vector<int> cols;
    TGridDrawState seen;
    g.OnGetCellColor = [&](TObject*, int, int ACol, TGridDrawState S, TBrush*, TFont*) {
        cols.push_back(ACol);
        // Overwritten by each call, so the check for gdFixed has to follow straight after the
        // first resolve().
        seen = S;
    };
    // With column 1 hidden, displayed 0 is still the fixed column 0, while displayed 2 has become
    // real 3.
    g.HideColumn(1);
    resolve(g, 0, 2);
    EXPECT_TRUE(seen.Contains(gdFixed)) << "the fixed rule ran before the event";
    resolve(g, 2, 2);
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(cols[1], 3) << "displayed column 2 is real column 3";
}

TEST_F(Visual, WordWrapAndAlignmentComeThroughTheirHooks)
{
    g.SetWordWrap(true);
    g.SetDefaultAlignment(taCenter);
    g.SetVAlignment(vtaBottom);
    // Turns the wrap off for column 3 only and on for the others, against a grid that has it on.
    g.OnGetWordWrap = [](TObject*, int ACol, int, bool& W) { W = ACol != 3; };
    Look l = resolve(g, 3, 4);
    EXPECT_FALSE(l.ww);
    EXPECT_EQ(l.ha, taCenter);
    EXPECT_EQ(l.va, vtaBottom);
    // Writes both alignments, so the grid's centre and bottom, which the first answer returned,
    // must both give way.
    g.OnGetAlignment = [](TObject*, int, int, TAlignment& H, TVAlignment& V) {
        H = taRightJustify;
        V = vtaCenter;
    };
    l = resolve(g, 3, 4);
    EXPECT_EQ(l.ha, taRightJustify);
    EXPECT_EQ(l.va, vtaCenter);
}

TEST_F(Visual, CellsOutsideTheGridResolveWithoutCellData)
{
    // The frame may ask for cells past the counts; nothing there may raise.
    for (auto [c, r] : {std::pair{6, 3}, std::pair{3, 8}, std::pair{99, 99}, std::pair{-1, 3}, std::pair{3, -1}}) {
        SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
        Look l;
        // The assignment stands inside the macro so that the result of the same call can be
        // checked next. On this grid of 6 by 8, column 6 and row 8 are the first ones past the
        // end.
        EXPECT_NO_THROW(l = resolve(g, c, r));
        // A cell without data still needs a background, since the frame paints with whatever brush
        // it is given.
        EXPECT_NE(l.brush, clNone);
    }
}

TEST(VisualSelection, ListedCellsBeyondRow65535NeverStandForOthers)
{
    // Packing a row into 16 bits would make row 65540 the same cell as row 4.
    TZurIrovodUdav g;
    g.SetColCount(4);
    // One more than 65540, so that the row listed below is the last row and really exists.
    g.SetRowCount(65541);
    g.SetSelectionColor(kSel);
    g.MouseActions().SetDisjunctCellSelect(true);
    g.SelectedCells().Add(3, 65540);
    EXPECT_EQ(resolve(g, 3, 65540).brush, kSel);
    // 65540 less 65536 is 4, so this is the row that would light up if only the low 16 bits were
    // compared.
    EXPECT_NE(resolve(g, 3, 4).brush, kSel);
    EXPECT_FALSE(resolve(g, 3, 4).state.Contains(gdSelected));
}

TEST(VisualSelection, PersistentRowMarksFollowTheRealRowPastHiddenRows)
{
    TZurIrovodUdav g;
    g.SetColCount(4);
    g.SetRowCount(10);
    g.SetSelectionColor(kSel);
    g.MouseActions().SetDisjunctRowSelect(true);
    g.MouseActions().SetRowSelectPersistent(true);
    // Set before any row is hidden, when displayed and real numbers are still the same.
    g.SetRowSelect(6, true);  // real row 6
    g.HideRows(2, 3);
    // Real row 6 is displayed at 4 now; displayed 6 is real 8.
    EXPECT_EQ(resolve(g, 2, 4).brush, kSel);
    EXPECT_NE(resolve(g, 2, 6).brush, kSel);
}

// ---------------------------------------------------------------------------------------------------------
// The font-only resolution

TEST_F(Visual, FontPropertiesTakeTheFixedOrNormalFontTheCellsFontAndTheHook)
{
    g.SetFontSizes(3, 4, 20);
    g.SetFontColors(3, 4, 0x0000AA);
    g.SetSelection(TGridRect{3, 4, 3, 4});
    // The cell is now both selected and in a disabled row; neither may change the font that is
    // returned here.
    g.SetRowEnabled(4, false);
    TFont f;
    TBrush b;
    TGridDrawState s{gdSelected};
    g.GetFontProperties(3, 3, 4, s, f, b, true);
    EXPECT_EQ(f.Name(), "Body");
    EXPECT_EQ(f.Size(), 20);
    EXPECT_EQ(f.Color(), 0x0000AA) << "no selection and no disabled colour when measuring";
    // Column 0 is fixed, so the answer starts from the fixed font. Its name is enough to show
    // that.
    g.GetFontProperties(0, 0, 4, s, f, b, true);
    EXPECT_EQ(f.Name(), "Head");
    // The colour event is asked in this path too, and here it changes the font and leaves the
    // brush alone.
    g.OnGetCellColor = [](TObject*, int, int, TGridDrawState, TBrush*, TFont* F) {
        F->SetStyle(TFontStyles{fsItalic});
    };
    g.GetFontProperties(3, 3, 4, s, f, b, true);
    EXPECT_TRUE(f.Style().Contains(fsItalic));
}

// ---------------------------------------------------------------------------------------------------------
// Alignment

TEST_F(Visual, AlignmentRules)
{
    struct Case {
        const char* name;
        bool autoNum;
        const char* text;
        // An int and not a TAlignment, so that -1 can stand for "nothing set", apart from the real
        // alignments.
        int ownAlign;  // -1: the cell has no properties
        TAlignment expected;
    };
    const Case cases[] = {
        {"default", false, "text", -1, taLeftJustify},
        {"number without AutoNumAlign", false, "123", -1, taLeftJustify},
        {"integer", true, "123", -1, taRightJustify},
        {"negative float", true, " -12.5 ", -1, taRightJustify},
        {"scientific", true, "1.5E3", -1, taRightJustify},
        {"text stays left", true, "12 apples", -1, taLeftJustify},
        {"empty stays left", true, "", -1, taLeftJustify},
        {"own alignment over the number", true, "123", taCenter, taCenter},
        {"own alignment without AutoNumAlign", false, "123", taCenter, taCenter},
        {"formula valued as a number beats own alignment", true, "=A1+1", taCenter, taRightJustify},
        {"wide formula", true, "|\\x=A1", taCenter, taRightJustify},
        {"formula without AutoNumAlign still ignores own alignment", false, "=A1+1", taCenter, taLeftJustify},
        {"wide formula without AutoNumAlign too", false, "|\\x=A1", taRightJustify, taLeftJustify},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This grid answers "42" for the formula texts. With AutoNumAlign they therefore align
        // right as numbers; without it they fall back to the grid's left, and the cell's own
        // alignment is passed over both times.
        FormulaGrid f;
        f.SetColCount(4);
        f.SetRowCount(4);
        f.SetAutoNumAlign(c.autoNum);
        f.SetCells(2, 2, c.text);
        // Skipped for -1, so that the cell gets no properties at all rather than properties with a
        // default alignment.
        if (c.ownAlign >= 0) f.SetAlignments(2, 2, static_cast<TAlignment>(c.ownAlign));
        EXPECT_EQ(f.ResolveCellAlignment(2, 2).first, c.expected);
        EXPECT_EQ(f.ResolveCellAlignment(2, 2).second, vtaTop);
    }
}

TEST_F(Visual, AlignmentHookHasTheLastWordAndSeesTheRealColumn)
{
    g.SetAutoNumAlign(true);
    g.SetCells(3, 2, "99");
    int seenCol = -1;
    g.OnGetAlignment = [&](TObject*, int, int ACol, TAlignment& H, TVAlignment& V) {
        seenCol = ACol;
        // "99" is a number and AutoNumAlign is on, so the value handed to the hook is already
        // right-aligned. The hook may keep it or, as here, replace it.
        EXPECT_EQ(H, taRightJustify) << "the hook starts from the number rule";
        H = taCenter;
        V = vtaBottom;
    };
    const auto [h, v] = g.ResolveCellAlignment(3, 2);
    EXPECT_EQ(h, taCenter);
    EXPECT_EQ(v, vtaBottom);
    EXPECT_EQ(seenCol, 3);
    g.OnGetAlignment = nullptr;
    EXPECT_NO_THROW(g.ResolveCellAlignment(40, 40)) << "a cell outside the grid still gets the hook's answer";
}

// ---------------------------------------------------------------------------------------------------------
// Colour blending

TEST(BlendColors, Table)
{
    struct Case {
        const char* name;
        TColor a;
        TColor b;
        int percent;
        TColor expected;
    };
    // The percentage is the share of the first colour, taken for each channel, with halves going
    // to the even number: 127.5 becomes 128 (0x80), but 126.5 becomes 126 (0x7E). At 25, black
    // over 200 gives 150 (0x96). The limits are tested before clNone: at 100 a first colour of
    // none is returned as none, while at 50 the second colour steps in.
    const Case cases[] = {
        {"red and blue halves round to even", 0x0000FF, 0xFF0000, 50, 0x800080},
        {"126.5 rounds down to even", 0x0000FD, 0x000000, 50, 0x00007E},
        {"0.5 rounds down to even", 0x000001, 0x000000, 50, 0x000000},
        {"100 gives the first", 0x0000FF, 0xFF0000, 100, 0x0000FF},
        {"above 100 gives the first", 0x0000FF, 0xFF0000, 250, 0x0000FF},
        {"0 gives the second", 0x0000FF, 0xFF0000, 0, 0xFF0000},
        {"negative gives the second", 0x0000FF, 0xFF0000, -3, 0xFF0000},
        {"first none gives the second", clNone, 0x123456, 50, 0x123456},
        {"second none gives the first", 0x123456, clNone, 50, 0x123456},
        {"both none", clNone, clNone, 50, clNone},
        {"100 with the first none is none", clNone, 0x123456, 100, clNone},
        {"a quarter", 0x000000, 0xC8C8C8, 25, 0x969696},
        {"three quarters of white over black", 0xFFFFFF, 0x000000, 75, 0xBFBFBF},
        {"one percent", 0xFFFFFF, 0x000000, 1, 0x030303},
        {"channels apart", 0x102030, 0x302010, 50, 0x202020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TZurIrovodUdav::BlendColors(c.a, c.b, c.percent), c.expected);
    }
}

TEST(BlendColors, SystemColoursAreResolvedAndTheSwitchGates)
{
    const TColor face = platform::ColorToRGB(clBtnFace);
    // Both inputs are the same system colour, yet the result is its RGB value and not the system
    // constant, so callers can compare it with pixels.
    EXPECT_EQ(TZurIrovodUdav::BlendColors(clBtnFace, clBtnFace, 50), face);
    EXPECT_EQ(TZurIrovodUdav::BlendColors(0x0000FF, 0xFF0000, 50, true), 0x800080);
    EXPECT_EQ(TZurIrovodUdav::BlendColors(0x0000FF, 0xFF0000, 50, false), 0x0000FF) << "switch off: the colour";
}

// ---------------------------------------------------------------------------------------------------------
// Selection-look writers

TEST_F(Visual, MixerFactorIsClampedAndRepaintsOnlyOnAChange)
{
    struct Step {
        int value;
        int stored;
        bool repaints;
    };
    // The order matters, as each step starts from the value the last one stored. The clamped value
    // is what is compared: -20 becomes 0, 0 is stored already, and so nothing is repainted.
    const Step steps[] = {{150, 100, true}, {100, 100, false}, {-5, 0, true}, {0, 0, false}, {-20, 0, false},
                          {30, 30, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        const int before = g.RepaintRequests();
        g.SetSelectionColorMixerFactor(s.value);
        EXPECT_EQ(g.SelectionColorMixerFactor(), s.stored);
        EXPECT_EQ(g.RepaintRequests() > before, s.repaints);
    }
}

TEST_F(Visual, SelectionLookWritersRepaintOnlyOnAChange)
{
    using Writer = std::function<void(bool)>;
    // Each writer maps true to a value that differs from the one the grid starts with.
    // ShowSelection is on at the start, so it is passed inverted.
    const std::vector<std::pair<const char*, Writer>> writers = {
        {"SelectionColorMixer", [&](bool v) { g.SetSelectionColorMixer(v); }},
        {"SelectionRectangle", [&](bool v) { g.SetSelectionRectangle(v); }},
        {"SelectionResizer", [&](bool v) { g.SetSelectionResizer(v); }},
        {"ShowSelection", [&](bool v) { g.SetShowSelection(!v); }},
        {"SelectionColor", [&](bool v) { g.SetSelectionColor(v ? 0x111111 : kSel); }},
        {"SelectionTextColor", [&](bool v) { g.SetSelectionTextColor(v ? 0x111111 : kSelText); }},
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        int before = g.RepaintRequests();
        write(true);
        EXPECT_GT(g.RepaintRequests(), before);
        before = g.RepaintRequests();
        // The same value a second time must leave the counter alone.
        write(true);
        EXPECT_EQ(g.RepaintRequests(), before);
        // Puts the old value back, so that the next writer starts from the usual look; the check
        // after the loop reads one of them.
        write(false);
    }
    EXPECT_FALSE(g.SelectionColorMixer());
    g.SetSelectionRectangle(true);
    g.SetSelectionResizer(true);
    EXPECT_TRUE(g.SelectionRectangle());
    EXPECT_TRUE(g.SelectionResizer());
}

TEST_F(Visual, VAlignmentSetsTheTextFlagAndRepaintsUnlessAnUpdateIsPending)
{
    EXPECT_EQ(g.VAlignFlags(), DT_TOP);
    // Ends with vtaTop, so that the write after the loop sets a value that is already there.
    const std::pair<TVAlignment, unsigned> table[] = {
        {vtaCenter, DT_VCENTER}, {vtaBottom, DT_BOTTOM}, {vtaTop, DT_TOP}};
    for (auto [va, flag] : table) {
        g.SetVAlignment(va);
        EXPECT_EQ(g.VAlignment(), va);
        EXPECT_EQ(g.VAlignFlags(), flag);
    }
    int before = g.RepaintRequests();
    g.SetVAlignment(vtaTop);
    EXPECT_GT(g.RepaintRequests(), before) << "repaints even when unchanged";
    g.BeginUpdate();
    before = g.RepaintRequests();
    g.SetVAlignment(vtaCenter);
    EXPECT_EQ(g.RepaintRequests(), before) << "nothing while an update is pending";
    // The pending update holds back only the repaint; the new alignment and its flag are stored at
    // once.
    EXPECT_EQ(g.VAlignFlags(), DT_VCENTER);
    g.EndUpdate();
}

TEST_F(Visual, FlatRepaintsUnlessLoading)
{
    int before = g.RepaintRequests();
    g.SetFlat(false);
    EXPECT_GT(g.RepaintRequests(), before) << "repaints even when unchanged";
    g.BeginLoading();
    before = g.RepaintRequests();
    g.SetFlat(true);
    // Loading suppresses the repaint but not the write, as the next check shows.
    EXPECT_EQ(g.RepaintRequests(), before);
    EXPECT_TRUE(g.Flat());
}

// ---------------------------------------------------------------------------------------------------------
// The painting frame over the resolved look: hover, active row and the show-selection flag it keeps

class FramePaint : public Visual {
protected:
    void SetUp() override
    {
        Visual::SetUp();
        // Gives the unshown grid a size, so that the cells the tests look at have a place in the
        // picture.
        g.resize(420, 220);
    }
    // The colour a cell's background shows near its bottom-left corner (away from its text).
    TColor shown(int c, int r)
    {
        // Paints the whole grid again on every call, so a property changed just before is already
        // in the picture.
        const QImage img = g.grab().toImage();
        const TRect R = g.CellRect(c, r);
        // The pixel is the middle of the cell, so a text that reaches that far would be sampled in
        // place of the background.
        const QColor q = img.pixelColor((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        // Puts red in the low byte to match TColor: a pixel with red 200 alone gives 0x0000C8,
        // which is kSel.
        return static_cast<TColor>(q.red() | (q.green() << 8) | (q.blue() << 16));
    }
};

TEST_F(FramePaint, PaintedCellsShowTheResolvedColours)
{
    g.SetColors(3, 4, kOwn);
    // Column 2, rows 2 and 3. With bands on, both selected cells lie on a band, and as the mixer
    // is off they show the pure selection colour.
    g.SetSelection(TGridRect{2, 2, 2, 3});
    g.Bands().SetActive(true);
    testsupport::RenderToPng(&g, "visual_frame_cells");
    EXPECT_EQ(shown(3, 4), kOwn);
    EXPECT_EQ(shown(2, 2), kSel);
    EXPECT_EQ(shown(4, 1), kPrimary);
    EXPECT_EQ(shown(4, 2), kSecondary);
    // Row 3 would be a primary band, but the fixed column does not take part in the bands.
    EXPECT_EQ(shown(0, 3), kFixed);
}

TEST_F(FramePaint, HoverRowOverTheResolvedBrushButNotOverTheSelection)
{
    g.SetHoverRow(true);
    g.SetHoverRowColor(0x00AAFF);
    g.SetHoverRowCells(THoverRowCells{hcNormal});
    g.SetSelection(TGridRect{2, 3, 2, 3});
    // Sets the hovered row directly, so no mouse has to be moved over the grid.
    g.SetHoverRowIdx(3);
    EXPECT_EQ(shown(4, 3), 0x00AAFF);
    EXPECT_EQ(shown(2, 3), kSel) << "a selected cell keeps its look without hcSelected";
    EXPECT_EQ(shown(0, 3), kFixed) << "a fixed cell keeps its look without hcFixed";
    // The same cell as before, now with hcSelected in the set: the hover colour goes over the
    // selection.
    g.SetHoverRowCells(THoverRowCells{hcNormal, hcSelected});
    EXPECT_EQ(shown(2, 3), 0x00AAFF);
}

TEST_F(FramePaint, ActiveRowAndTheShowSelectionFlagTheFrameReads)
{
    g.SetActiveRowShow(true);
    g.SetActiveRowColor(0x3399CC);
    g.SetRow(3);
    g.SetCol(2);
    // Column 4 is in the current row but outside the selection, so it shows the active row's
    // colour.
    EXPECT_EQ(shown(4, 3), 0x3399CC);
    EXPECT_EQ(shown(2, 3), kSel) << "the current cell keeps the selection";
    // With the selection no longer shown, nothing keeps the current cell apart from the rest of
    // its row.
    g.SetShowSelection(false);
    testsupport::RenderToPng(&g, "visual_frame_active_row");
    EXPECT_EQ(shown(2, 3), 0x3399CC) << "without the selection shown the current cell is part of the active row";
}

TEST_F(FramePaint, EveryRuleTogetherOnScreen)
{
    // Header gradient, bands, a blended selection, a cell colour, a disabled row and a coloured event cell.
    g.SetLook(glOffice2007);
    g.SetQeltGradientFrom(0xF5E8DC);
    g.SetQeltGradientTo(0xC89B6E);
    // The look brings its own selection style and colours; this sheet shows the plain blended selection.
    g.SetSelectionStyle(ssDefault);
    g.SetSelectionColor(kSel);
    g.SetSelectionTextColor(kSelText);
    g.Bands().SetActive(true);
    // Rows 2 and 3 lie on different bands, so the one selection has to give two different blends.
    g.SetSelection(TGridRect{2, 2, 4, 3});
    g.SetSelectionColorMixer(true);
    g.SetSelectionColorMixerFactor(60);
    // Row 5 falls on a primary band, so this also shows a cell's own colour winning over the band
    // while the other rules are active.
    g.SetColors(1, 5, kOwn);
    g.SetRowEnabled(6, false);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 6; ++c) g.SetCells(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
    g.OnGetCellColor = [](TObject*, int ARow, int ACol, TGridDrawState, TBrush* B, TFont*) {
        // Touches the brush of the one cell (5, 4); for every other cell the colour found so far
        // is left as it is.
        if (ACol == 5 && ARow == 4) B->SetColor(kEvent);
    };
    testsupport::RenderToPng(&g, "visual_every_rule");
    // At 60 the selection's red 200 gives 120, and the band's green and blue give 80 each, so
    // 0x505078 is expected. In row 3 the primary band adds its own red, 120 + 80 = 200, with green
    // 80: 0x0050C8.
    EXPECT_EQ(shown(2, 2), TZurIrovodUdav::BlendColors(kSel, kSecondary, 60));
    EXPECT_EQ(shown(3, 3), TZurIrovodUdav::BlendColors(kSel, kPrimary, 60));
    EXPECT_EQ(shown(1, 5), kOwn);
    EXPECT_EQ(shown(5, 4), kEvent);
    EXPECT_EQ(shown(5, 1), kPrimary);
    const TColor header = shown(3, 0);
    EXPECT_NE(header, kFixed) << "the header shows the look's gradient";
    // The low byte is red, which runs from 0xDC to 0x6E between the two ends of the gradient. The
    // limits take in that whole range, so the exact place of the sample does not matter.
    EXPECT_LE(header & 0xFF, 0xF5u);
    EXPECT_GE(header & 0xFF, 0x6Eu);
}

}  // namespace
