// The grid's style presets, colour tones, XP colour schemes and the adaptation to the desktop's Office scheme
// and to an application style. The expected colours are written out here from the style descriptions, not
// read from the grid's tables.
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/AdvGrid_inplace.h"
#include "controls/grid_edit/GridDropDowns.h"
#include "platform/AppStyle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// In the tables below, none says that the property is expected to read clNone, that is, no colour.
constexpr TColor none = clNone;

// One row is the expected state after a single SetStyle on a new grid. A field reading none is
// checked too: the property must end as clNone there, not merely as any value.
struct StyleCase {
    TAdvGridStyle style;
    TGridLook look;
    TColor headerFrom, headerTo, headerMirrorTo;
    TColor activeFrom, activeTo;
    TColor selection, selectionTo, selectionText;
    TColor gridLine, fixedLine;
    TColor controlFixedFrom;
    TGridSelectionStyle selectionStyle;
};

// Applied to a new grid (glXP, selection 0xEACAB6). A style that moves the grid to glOffice2007 keeps the
// look's selection style unless its extras set one. Built on first use: clBtnFace resolves with the palette.
const std::vector<StyleCase>& styleCases()
{
    // Built once and shared afterwards. The comparison is exact, so clBtnFace and its resolved RGB
    // value are different results: gsWindowsXP stores the resolved colour in the header but the
    // system colour itself in the active cell.
    static const std::vector<StyleCase> cases = {
    {gsOffice2003Blue, glXP, 0xFCE1CB, 0xE0A57D, none, 0x94E6FB, 0x1595EE, 0x94E6FB, 0x1595EE, 0, 0xC0C0C0, 0x808080,
     0xFCE1CB, ssDefault},
    {gsOffice2003Silver, glXP, 0xECE2E1, 0xB39698, none, 0x94E6FB, 0x1595EE, 0x94E6FB, 0x1595EE, 0, 0xC0C0C0,
     0x808080, 0xECE2E1, ssDefault},
    {gsOffice2003Olive, glXP, 0xCFF0EA, 0x8CC0B1, none, 0x94E6FB, 0x1595EE, 0x94E6FB, 0x1595EE, 0, 0xC0C0C0, 0x808080,
     0xCFF0EA, ssDefault},
    {gsOffice2003Classic, glXP, 0xFFFFFF, 0xCCD4D8, none, 0xD8D5D4, 0xD8D5D4, clHighlight, none, clHighlightText,
     0xC0C0C0, 0x808080, none, ssDefault},
    {gsOffice2007Luna, glOffice2007, 0xFBF9F6, 0xE8DBD2, none, 0x9DD8F9, 0x5EC1F1, 0x5EC1F1, none, 0, 0xF1EDEB,
     0xD1BBA4, 0xFBF9F6, ssOffice2007},
    {gsOffice2007Obsidian, glOffice2007, 0xF7F7F7, 0xDEDEDE, none, 0x9DD8F9, 0x5EC1F1, 0x5EC1F1, none, 0, 0xE5D7D0,
     0x808080, 0xF7F7F7, ssOffice2007},
    {gsWindowsXP, glXP, platform::ColorToRGB(clBtnFace), platform::ColorToRGB(clBtnFace), none, clBtnFace,
     clBtnFace, clHighlight, none, clHighlightText, 0xC0C0C0, 0x808080, none, ssDefault},
    {gsWhidbey, glXP, 0xFFFFFF, platform::ColorToRGB(clBtnFace), none, 0x94E6FB, 0x1595EE, clHighlight, none,
     clHighlightText, 0xC0C0C0, 0x808080, none, ssDefault},
    {gsOffice2007Silver, glOffice2007, 0xF3F3F1, 0xCAC9C8, none, 0x99CCFF, 0x699CFF, 0x95C7F5, none, 0, 0xE5D7D0,
     0x808080, 0xF3F3F1, ssOffice2007},
    {gsWindowsVista, glVista, 0xFFFFFF, 0xFFFFFF, 0xF4F2F1, 0xFDF8F1, 0xFCEFD5, 0xEACAB6, none, 0, 0xECECF0,
     0xD4D2D1, none, ssVista},
    {gsWindows7, glWin7, 0xFDFCFA, 0xFAF0E6, 0xF7E9DD, 0xFCEBDC, 0xFCDBC1, 0xEACAB6, none, 0, 0xECECF0, 0xD4D2D1,
     none, ssWin7},
    {gsOffice2010Blue, glOffice2007, 0xF5E7DA, 0xF5E7DA, 0xF5E7DA, 0x5BD5FF, 0x71EFFF, 0xFFDBB7, none, 0, 0xC0C0C0,
     0xC7B0A0, none, ssDefault},
    {gsOffice2010Silver, glOffice2007, 0xE8E3DF, 0xE8E3DF, 0xE8E3DF, 0x5BD5FF, 0x71EFFF, 0xFFDBB7, none, 0, 0xC0C0C0,
     0xBAB5B1, none, ssDefault},
    {gsOffice2010Black, glOffice2007, 0x6A6A6A, 0x6A6A6A, 0x6A6A6A, 0x5BD5FF, 0x71EFFF, 0xFFDBB7, none, 0, 0xC0C0C0,
     0x444444, none, ssDefault},
    };
    return cases;
}

TEST(GridStyles, EachStyleSetsItsColours)
{
    for (const StyleCase& c : styleCases()) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style));
        TZurIrovodUdav g;
        g.SetScrollType(ssMetro);
        const int repaints = g.RepaintRequests();
        g.SetStyle(c.style);
        EXPECT_EQ(g.Look(), c.look);
        EXPECT_EQ(g.QeltGradientFrom(), c.headerFrom);
        EXPECT_EQ(g.QeltGradientTo(), c.headerTo);
        EXPECT_EQ(g.QeltGradientMirrorTo(), c.headerMirrorTo);
        EXPECT_EQ(g.ActiveCellColor(), c.activeFrom);
        EXPECT_EQ(g.ActiveCellColorTo(), c.activeTo);
        EXPECT_EQ(g.SelectionColor(), c.selection);
        EXPECT_EQ(g.SelectionColorTo(), c.selectionTo);
        EXPECT_EQ(g.SelectionTextColor(), c.selectionText);
        EXPECT_EQ(g.GridLineColor(), c.gridLine);
        EXPECT_EQ(g.GridFixedLineColor(), c.fixedLine);
        EXPECT_EQ(g.ControlLook().FixedGradientFrom(), c.controlFixedFrom);
        EXPECT_EQ(g.SelectionStyle(), c.selectionStyle);
        // The search footer ends with the header's start and mirror end colours.
        EXPECT_EQ(g.SearchFooter().Color(), c.headerFrom);
        EXPECT_EQ(g.SearchFooter().ColorTo(), c.headerMirrorTo);
        EXPECT_GT(g.RepaintRequests(), repaints);
    }
}

TEST(GridStyles, CustomOnlyResetsSelectionSortHeaderAndControlLook)
{
    TZurIrovodUdav g;
    // The look comes first because setting a look can write its own colours over the markers. Each
    // marker has its own value, so a kept or reset property is recognised at once.
    g.SetLook(glCustom);
    g.SetQeltGradientFrom(0x010101);
    g.SetActiveCellColor(0x020202);
    g.SetGridLineColor(0x030303);
    g.SearchFooter().SetColor(0x040404);
    g.SetSelectionColor(0x050505);
    g.SetSelectionStyle(ssWin7);
    g.SortSettings().SetHeaderMirrorColorTo(0x060606);
    g.ControlLook().SetFixedGradientHoverBorder(0x070707);
    g.ControlLook().SetCommentColor(0x080808);
    g.SetStyle(gsCustom);
    // The first five values survive: gsCustom leaves look, header, active cell, grid lines and
    // footer alone. From the selection on, the markers have given way to the reset's values.
    EXPECT_EQ(g.Look(), glCustom);
    EXPECT_EQ(g.QeltGradientFrom(), 0x010101u);
    EXPECT_EQ(g.ActiveCellColor(), 0x020202u);
    EXPECT_EQ(g.GridLineColor(), 0x030303u);
    EXPECT_EQ(g.SearchFooter().Color(), 0x040404u);
    EXPECT_EQ(g.SelectionColor(), clHighlight);
    EXPECT_EQ(g.SelectionTextColor(), clHighlightText);
    EXPECT_EQ(g.SelectionStyle(), ssDefault);
    EXPECT_EQ(g.SortSettings().HeaderMirrorColorTo(), clNone);
    EXPECT_EQ(g.ControlLook().FixedGradientHoverBorder(), 0xC0C0C0u);
    EXPECT_EQ(g.ControlLook().CommentColor(), 0x0000FFu);
}

TEST(GridStyles, StylesThatLeaveTheLookOrMirrorKeepThem)
{
    TZurIrovodUdav g;
    g.SetLook(glSoft);
    // In the table gsWhidbey ends with glXP only because a new grid starts there; with glSoft set
    // before, glSoft stays while the header colours still change.
    g.SetStyle(gsWhidbey);
    EXPECT_EQ(g.Look(), glSoft);
    EXPECT_EQ(g.QeltGradientFrom(), 0xFFFFFFu);

    TZurIrovodUdav h;
    h.SetLook(glOffice2007);
    // Set after the look, which could otherwise overwrite them. gsOffice2007Silver writes neither
    // mirror colour, so the footer, which ends with the header's mirror end, takes 0x0B0B0B.
    h.SetQeltGradientMirrorFrom(0x0A0A0A);
    h.SetQeltGradientMirrorTo(0x0B0B0B);
    h.SetStyle(gsOffice2007Silver);
    EXPECT_EQ(h.QeltGradientMirrorFrom(), 0x0A0A0Au);
    EXPECT_EQ(h.QeltGradientMirrorTo(), 0x0B0B0Bu);
    EXPECT_EQ(h.SearchFooter().ColorTo(), 0x0B0B0Bu);

    TZurIrovodUdav t;
    t.SetLook(glCustom);
    t.SetGridLineColor(0x0C0C0C);
    // A marker that must disappear: gsTerminal moves the grid from glCustom to glStandard, and
    // that change sets the footer's end to clBtnFace.
    t.SearchFooter().SetColorTo(0x0D0D0D);
    t.SetStyle(gsTerminal);
    EXPECT_EQ(t.Look(), glStandard);
    EXPECT_EQ(t.SearchFooter().ColorTo(), clBtnFace) << "as glStandard left it";
}

TEST(GridStyles, ExtrasSetHoverAndSortHeaderColours)
{
    // The hover fields are read from the grid, the last two from the sort settings. The three
    // Office 2010 styles expect no hover colours and one sort header colour for both start and
    // mirror end.
    struct Case {
        TAdvGridStyle style;
        TColor hoverFrom, hoverMirrorTo, hoverBorder;
        TColor sortHeader, sortHeaderMirrorTo;
    };
    const Case cases[] = {
        {gsWindowsVista, 0xFFF7E3, 0xFBE7B7, 0xE3C993, 0xFCF9F2, 0xF6ECD8},
        {gsWindows7, 0xFDF8F3, none, 0xEEE8E3, 0xFCF9F2, 0xF6ECD8},
        {gsOffice2010Blue, none, none, none, 0xD6CEC7, 0xD6CEC7},
        {gsOffice2010Silver, none, none, none, 0xAAAAAA, 0xAAAAAA},
        {gsOffice2010Black, none, none, none, 0xBABABA, 0xBABABA},
        // No extras: the look's own hover colours, the sort header reset.
        {gsOffice2003Blue, 0xCFD0D1, 0xABBCBF, 0xC0C0C0, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style));
        TZurIrovodUdav g;
        // Without this marker a colour that was none from the start would pass the
        // gsOffice2003Blue row; with it, none shows that the style really cleared the old colour.
        g.SortSettings().SetHeaderColor(0x010101);
        g.SetStyle(c.style);
        EXPECT_EQ(g.QeltGradientHoverFrom(), c.hoverFrom);
        EXPECT_EQ(g.QeltGradientHoverMirrorTo(), c.hoverMirrorTo);
        EXPECT_EQ(g.QeltGradientHoverBorder(), c.hoverBorder);
        EXPECT_EQ(g.SortSettings().HeaderColor(), c.sortHeader);
        EXPECT_EQ(g.SortSettings().HeaderMirrorColorTo(), c.sortHeaderMirrorTo);
    }
}

TEST(GridStyles, ControlLookHoverAndPressedGradients)
{
    struct Case {
        TAdvGridStyle style;
        TColor mirrorFrom, hoverFrom, hoverMirrorTo, hoverBorder, downFrom, downMirrorFrom, downBorder;
    };
    // The three Office 2010 rows differ only in mirrorFrom, which is the header colour of the
    // style, such as 0xF5E7DA for blue; hover and pressed colours are shared.
    const Case cases[] = {
        {gsOffice2007Luna, none, 0xE4E2DF, 0xD2C5BC, 0xB79F87, 0xE4C19D, 0xE4C19D, 0xE4C19D},
        {gsWindowsVista, 0xFAF8F7, 0xFFF7E3, 0xFBE7B7, 0xC0C0C0, 0xF9E4BC, 0xF7D68D, 0xAE904F},
        {gsWindows7, 0xF4E6DC, 0xFEFBF8, 0xE8D2C1, 0xC0C0C0, 0xF1E8DD, 0xECDBCF, 0xD5BCAA},
        {gsOffice2010Blue, 0xF5E7DA, 0x6BDFFF, 0xE6FCFF, 0x3ABFE8, 0x5BD5FF, 0x64E0FF, 0x308AC2},
        {gsOffice2010Silver, 0xE8E3DF, 0x6BDFFF, 0xE6FCFF, 0x3ABFE8, 0x5BD5FF, 0x64E0FF, 0x308AC2},
        {gsOffice2010Black, 0x6A6A6A, 0x6BDFFF, 0xE6FCFF, 0x3ABFE8, 0x5BD5FF, 0x64E0FF, 0x308AC2},
        // Every other style leaves the reset's defaults.
        {gsOffice2003Olive, none, 0xFFFFFF, none, 0xC0C0C0, 0xC0C0C0, none, 0x808080},
        {gsWhidbey, none, 0xFFFFFF, none, 0xC0C0C0, 0xC0C0C0, none, 0x808080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style));
        TZurIrovodUdav g;
        g.SetStyle(c.style);
        const TControlLook& l = g.ControlLook();
        EXPECT_EQ(l.FixedGradientMirrorFrom(), c.mirrorFrom);
        EXPECT_EQ(l.FixedGradientHoverFrom(), c.hoverFrom);
        EXPECT_EQ(l.FixedGradientHoverMirrorTo(), c.hoverMirrorTo);
        EXPECT_EQ(l.FixedGradientHoverBorder(), c.hoverBorder);
        EXPECT_EQ(l.FixedGradientDownFrom(), c.downFrom);
        EXPECT_EQ(l.FixedGradientDownMirrorFrom(), c.downMirrorFrom);
        EXPECT_EQ(l.FixedGradientDownBorder(), c.downBorder);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Component style and the drop-down editors

class FakeDropDown : public IQeltStyle, public IQeltTones {
public:
    // Keeps a reference to the caller's log, so the log must outlive this object. The id tells the
    // two drop-downs apart in the shared log.
    FakeDropDown(std::vector<int>& log, int id) : log_(log), id_(id) {}
    void SetComponentStyle(TQeltStyle AStyle) override
    {
        style = AStyle;
        log_.push_back(id_);
    }
    void SetColorTones(const TColorTones& ATones) override { tones = ATones; }
    TQeltStyle style = tsCustom;
    TColorTones tones;

private:
    std::vector<int>& log_;
    int id_;
};

// Puts two fakes in place of the grid's own drop-downs. The base constructor runs before a, b and
// log exist, and virtual calls made in it do not reach these overrides, so it cannot touch the
// fakes too early.
class GridWithDropDowns : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    // The pointers lead to members of this grid and are valid as long as it lives. Both lists hold
    // the same two objects, seen through different interfaces, a before b.
    std::vector<IQeltStyle*> StyledDropDowns() override { return {&a, &b}; }
    std::vector<IQeltTones*> TonedDropDowns() override { return {&a, &b}; }
    // Declared before a and b, which hold a reference to it: members are built in this order and
    // destroyed in reverse, so the log is there for the whole life of both.
    std::vector<int> log;
    FakeDropDown a{log, 1}, b{log, 2};
};

TEST(GridComponentStyle, RemembersAppliesAndPassesTheStyleOn)
{
    GridWithDropDowns g;
    g.log.clear();
    g.SetComponentStyle(tsOffice2007Obsidian);
    EXPECT_EQ(g.ComponentStyle(), tsOffice2007Obsidian);
    EXPECT_EQ(g.QeltGradientFrom(), 0xF7F7F7u);
    EXPECT_EQ(g.a.style, tsOffice2007Obsidian);
    EXPECT_EQ(g.b.style, tsOffice2007Obsidian);
    // At least two, not exactly two: the test leaves open how often one change passes the style
    // on, and the last two entries decide. ASSERT stops here on a shorter log, where size() - 2
    // would wrap round to a huge index.
    ASSERT_GE(g.log.size(), 2u);
    EXPECT_EQ(g.log[g.log.size() - 2], 1) << "in their order";
    EXPECT_EQ(g.log.back(), 2);

    // The second argument makes this a grid in a form editor. It stores the style for itself but
    // does not reach the drop-downs.
    GridWithDropDowns designed(nullptr, true);
    designed.a.style = tsCustom;
    designed.SetComponentStyle(tsWindows7);
    EXPECT_EQ(designed.ComponentStyle(), tsWindows7);
    EXPECT_EQ(designed.a.style, tsCustom) << "no drop-down is styled in a form editor";
}

TEST(GridComponentStyle, StyledLooksLeaveTheDropDownsAndPlainLooksGiveThemTheXPStyle)
{
    GridWithDropDowns g;
    g.SetLook(glCustom);
    for (const TGridLook look : {glVista, glWin7, glOffice2007}) {
        // Back to glCustom in each round, so the next SetLook is a real change. The drop-down
        // styles are reset only afterwards, since this call may itself style them.
        g.SetLook(glCustom);
        g.a.style = tsCustom;
        g.b.style = tsCustom;
        g.SetLook(look);
        EXPECT_EQ(g.a.style, tsCustom) << int(look);
        EXPECT_EQ(g.b.style, tsCustom) << int(look);
    }
    // The loop ends on glOffice2007, so this is a change too, and both fakes must go from tsCustom
    // to tsWindowsXP.
    g.SetLook(glStandard);
    EXPECT_EQ(g.a.style, tsWindowsXP);
    EXPECT_EQ(g.b.style, tsWindowsXP);
}

TEST(GridComponentStyle, TheTrackBarAndGridPickerDropDownsKeepTheirStyleButTakeTheTones)
{
    TZurIrovodUdav g;
    TAdvCustomDropDown* memo = g.MemoDropDown();
    TAdvCustomDropDown* track = g.TrackbarDropDown();
    TAdvCustomDropDown* picker = g.AdvGridDropDown();
    const TQeltStyle trackBefore = track->GetComponentStyle();
    const TQeltStyle pickerBefore = picker->GetComponentStyle();
    // Has to differ from the track bar's present style, or staying the same would prove nothing: a
    // start of tsOffice2007Obsidian gives tsWindows7, anything else gives tsOffice2007Obsidian.
    const TQeltStyle other = trackBefore == tsOffice2007Obsidian ? tsWindows7 : tsOffice2007Obsidian;
    g.SetComponentStyle(other);
    // Shows that the style was passed on at all; the two checks after it mean something only then.
    EXPECT_EQ(memo->GetComponentStyle(), other);
    EXPECT_EQ(track->GetComponentStyle(), trackBefore);
    EXPECT_EQ(picker->GetComponentStyle(), pickerBefore);
}

TEST(GridComponentStyle, OnlyCustomKeepsTheThinScrollBars)
{
    struct Case {
        TQeltStyle style;
        TScrollType after;
    };
    const Case cases[] = {{tsCustom, ssMetro}, {tsOffice2003Blue, ssNormal}, {tsWhidbey, ssNormal},
                          {tsTerminal, ssNormal}};
    for (const Case& c : cases) {
        TZurIrovodUdav g;
        g.SetLook(glCustom);
        g.SetScrollType(ssMetro);
        g.SetComponentStyle(c.style);
        EXPECT_EQ(g.ScrollType(), c.after) << "style " << int(c.style);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Colour tones

TColorTones sampleTones()
{
    // All fifteen values differ, so a property that takes the wrong tone is noticed. The tests
    // expect the first value of a group as its fill and the third as its text; the second of
    // Background serves as the combo button's border.
    TColorTones t;
    t.Background = {0xF0F0F0, 0xA0A0A0, 0x202020};
    t.Foreground = {0xC89664, 0x808080, 0x101010};  // channels 100, 150, 200
    t.Selected = {0x3399FF, 0x1177DD, 0xFFFFFF};
    t.Hover = {0x99CCFF, 0x6699CC, 0x000000};
    t.Disabled = {0xDDDDDD, 0xCCCCCC, 0x999999};
    return t;
}

TEST(GridColorTones, SwitchToTheFlatLookInTheHostsColours)
{
    GridWithDropDowns g;
    const TColorTones t = sampleTones();
    // Three groups are spread over the grid itself: Background goes to normal cells, Foreground to
    // fixed cells and both footers, Selected to the selection.
    g.SetColorTones(t);
    EXPECT_EQ(g.ColorTones(), t);
    EXPECT_EQ(g.Look(), glClassic);
    EXPECT_TRUE(g.Flat());
    EXPECT_EQ(g.ScrollType(), ssMetro);
    EXPECT_EQ(g.FixedColor(), 0xC89664u);
    EXPECT_EQ(g.FixedFont().Color(), 0x101010u);
    EXPECT_EQ(g.FixedFont().Name(), DefaultUIFontName());
    EXPECT_EQ(g.Color(), 0xF0F0F0u);
    EXPECT_EQ(g.Font().Color(), 0x202020u);
    EXPECT_EQ(g.Font().Name(), DefaultUIFontName());
    EXPECT_EQ(g.SelectionColor(), 0x3399FFu);
    EXPECT_EQ(g.SelectionTextColor(), 0xFFFFFFu);
    EXPECT_EQ(g.SelectionColorTo(), clNone);
    EXPECT_EQ(g.GridLineColor(), 0xE6E6E6u);
    // 20 percent darker per channel: 100 -> 80, 150 -> 120, 200 -> 160.
    EXPECT_EQ(g.GridFixedLineColor(), 0xA07850u);
    EXPECT_FALSE(g.SingleBorder());
    EXPECT_EQ(g.ControlLook().ControlStyle(), csGlyph);
    EXPECT_TRUE(g.ControlLook().FlatButton());
    EXPECT_EQ(g.FloatingFooter().Color(), 0xC89664u);
    EXPECT_EQ(g.SearchFooter().Color(), 0xC89664u);
    EXPECT_EQ(g.SearchFooter().ColorTo(), 0xC89664u);
    EXPECT_EQ(g.CellNode().NodeType(), cnFlat);
    EXPECT_EQ(g.a.tones, t);
    EXPECT_EQ(g.b.tones, t);
    // Taking addresses needs getters that return references, so the bitmaps looked at are the
    // stored ones, not copies. SetColorTones must have supplied all four at 16 x 16.
    for (TBitmap* glyph : {&g.ControlLook().CheckedGlyph(), &g.ControlLook().UnCheckedGlyph(),
                           &g.ControlLook().RadioOnGlyph(), &g.ControlLook().RadioOffGlyph()}) {
        EXPECT_EQ(glyph->Width(), 16);
        EXPECT_EQ(glyph->Height(), 16);
    }
    EXPECT_NE(g.ControlLook().CheckedGlyph().Pixel(7, 7), g.ControlLook().UnCheckedGlyph().Pixel(7, 7))
        << "checked and unchecked differ";
}

TEST(GridColorTones, TheComboEditorTakesTheTones)
{
    TZurIrovodUdav g;
    TGridCombo* combo = g.EditCombo();
    ASSERT_NE(combo, nullptr);
    const TColorTones t = sampleTones();
    g.SetColorTones(t);
    // The button takes Background at rest, Hover under the mouse and Selected while pressed; the
    // editor's border takes the grid's cell colour, which is 0xF0F0F0 by now.
    EXPECT_EQ(combo->ButtonColor(), 0xF0F0F0u);
    EXPECT_EQ(combo->ButtonColorHot(), 0x99CCFFu);
    EXPECT_EQ(combo->ButtonColorDown(), 0x3399FFu);
    EXPECT_EQ(combo->ButtonBorderColor(), 0xA0A0A0u);
    EXPECT_EQ(combo->BorderColor(), g.Color());
    EXPECT_TRUE(combo->Flat());
}

TEST(GridColorTones, ALaterStyleKeepsTheGlyphs)
{
    TZurIrovodUdav g;
    g.SetColorTones(sampleTones());
    // The style undoes only part of the tones: the thin scroll bars go back to ssNormal, while
    // csGlyph and the checked glyph remain.
    g.SetComponentStyle(tsOffice2010Blue);
    EXPECT_EQ(g.ControlLook().ControlStyle(), csGlyph);
    EXPECT_EQ(g.ControlLook().CheckedGlyph().Width(), 16);
    EXPECT_EQ(g.ScrollType(), ssNormal);
}

// ---------------------------------------------------------------------------------------------------------
// XP colour schemes

TEST(GridXPScheme, SchemesSetHeaderActiveCellAndFooter)
{
    struct Case {
        TXPColorScheme scheme;
        TColor headerFrom, headerTo, mirrorFrom, activeFrom, activeTo, footer, footerTo, controlFrom;
    };
    const TColor btnFace = platform::ColorToRGB(clBtnFace);
    // vistaAero has a white header but the footer of xpGray. For xpNone the footer repeats the
    // active cell's pair. The number 50, which matches no scheme named here, must give the same
    // result as xpNone.
    const Case cases[] = {
        {xpBlue, 0xFCE1CB, 0xE0A57D, none, 0x94E6FB, 0x1595EE, 0xFCE1CB, 0xE0A57D, 0xFCE1CB},
        {xpGreen, 0xCFF0EA, 0x8CC0B1, none, 0x94E6FB, 0x1595EE, 0xCFF0EA, 0x8CC0B1, 0xCFF0EA},
        {xpGray, 0xECE2E1, 0xB39698, none, 0x94E6FB, 0x1595EE, 0xECE2E1, 0xB39698, 0xECE2E1},
        {vistaAero, 0xFFFFFF, 0xFFFFFF, 0xFAF8F7, 0x94E6FB, 0x1595EE, 0xECE2E1, 0xB39698, 0xFFFFFF},
        {xpNone, 0xFFFFFF, btnFace, none, 0xFFFFFF, 0xFFD9B3, 0xFFFFFF, 0xFFD9B3, none},
        {static_cast<TXPColorScheme>(50), 0xFFFFFF, btnFace, none, 0xFFFFFF, 0xFFD9B3, 0xFFFFFF, 0xFFD9B3, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scheme " << int(c.scheme));
        TZurIrovodUdav g;
        // Markers in the two properties where some rows expect none: a scheme must clear an older
        // colour there, not just skip it.
        g.SetQeltGradientMirrorFrom(0x010101);
        g.ControlLook().SetFixedGradientFrom(0x020202);
        g.SetTheme(c.scheme);
        EXPECT_EQ(g.QeltGradientFrom(), c.headerFrom);
        EXPECT_EQ(g.QeltGradientTo(), c.headerTo);
        EXPECT_EQ(g.QeltGradientMirrorFrom(), c.mirrorFrom);
        EXPECT_EQ(g.ActiveCellColor(), c.activeFrom);
        EXPECT_EQ(g.ActiveCellColorTo(), c.activeTo);
        EXPECT_EQ(g.SearchFooter().Color(), c.footer);
        EXPECT_EQ(g.SearchFooter().ColorTo(), c.footerTo);
        EXPECT_EQ(g.ControlLook().FixedGradientFrom(), c.controlFrom);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Office theme and application style

TEST(GridOfficeTheme, EachOfficeThemeAppliesItsStyleOnce)
{
    struct Case {
        const char* key;
        int value;
        TOfficeTheme theme;
        TQeltStyle style;
    };
    const QString o14 = QStringLiteral("Software\\Microsoft\\Office\\14.0\\Common");
    const QString o12 = QStringLiteral("Software\\Microsoft\\Office\\12.0\\Common");
    // Theme runs 1, 2, 3 for blue, silver and black under both keys; the 12.0 key leads to the
    // 2007 styles, where blue is Luna and black is Obsidian.
    const Case cases[] = {
        {"14", 1, ot2010Blue, tsOffice2010Blue},     {"14", 2, ot2010Silver, tsOffice2010Silver},
        {"14", 3, ot2010Black, tsOffice2010Black},   {"12", 1, ot2007Blue, tsOffice2007Luna},
        {"12", 2, ot2007Silver, tsOffice2007Silver}, {"12", 3, ot2007Black, tsOffice2007Obsidian},
    };
    const TThemeLibrary& library = PlatformThemeLibrary();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << "/" << c.value);
        // A new in-memory registry for each case holds one Office key only, so no second version
        // can decide the theme.
        TMemoryRegistry registry;
        const QString key = QString::fromLatin1(c.key) == QLatin1String("14") ? o14 : o12;
        registry.AddKey(key);
        registry.SetInteger(key, QStringLiteral("Theme"), c.value);
        TZurIrovodUdav g;
        g.AdaptToOfficeTheme(registry, library);
        EXPECT_EQ(g.LastOfficeTheme(), c.theme);
        EXPECT_EQ(g.ComponentStyle(), c.style);
        // Setting a style writes the selection colour, as the style table shows, so this marker
        // would be lost if the second call applied the theme again.
        g.SetSelectionColor(0x123456);
        g.AdaptToOfficeTheme(registry, library);
        EXPECT_EQ(g.SelectionColor(), 0x123456u) << "the same theme is not applied twice";
    }
    // Nothing in a form editor.
    TMemoryRegistry registry;
    // The same entry gives ot2010Black and tsOffice2010Black on a running grid; here it must leave
    // the theme at otUnknown.
    registry.AddKey(o14);
    registry.SetInteger(o14, QStringLiteral("Theme"), 3);
    TZurIrovodUdav designed(nullptr, true);
    designed.AdaptToOfficeTheme(registry, library);
    EXPECT_EQ(designed.LastOfficeTheme(), otUnknown);
    EXPECT_EQ(designed.ComponentStyle(), tsWindowsXP);
}

TEST(GridApplicationStyle, ThisPlatformHasNone)
{
    EXPECT_EQ(platform::ActiveApplicationStyle(), nullptr);
    TZurIrovodUdav g;
    // Without an argument the call below asks the platform, gets no style and must leave both
    // markers alone.
    g.SetColor(0x010101);
    g.SetGridLineColor(0x020202);
    g.AdaptToApplicationStyle();
    EXPECT_FALSE(g.UseVCLStylesActive());
    EXPECT_EQ(g.Color(), 0x010101u);
    EXPECT_EQ(g.GridLineColor(), 0x020202u);
}

TEST(GridApplicationStyle, AnActiveStyleOtherThanWindowsGivesItsColours)
{
    platform::TApplicationStyle style;
    style.Name = QStringLiteral("Carbon");
    style.Enabled = true;
    style.CellFill = 0x303030;
    style.CellBorder = 0x404040;
    style.FixedCellBorder = 0x505050;
    style.CellText = 0xE0E0E0;
    // clNone says that the style has no such colour; the grid then keeps its own, checked with the
    // marker 0x0A0A0A below.
    style.SelectedCellText = clNone;
    style.FixedCellText = 0xF0F0F0;

    TZurIrovodUdav g;
    TZurIrovodUdav::TGridOptions o = g.Options();
    // Both fixed line options are switched on first, so that their absence afterwards shows the
    // style took them out.
    o.Include(Grids::goFixedVertLine);
    o.Include(Grids::goFixedHorzLine);
    g.SetOptions(o);
    g.SetSelectionTextColor(0x0A0A0A);
    g.AdaptToApplicationStyle(&style);
    EXPECT_TRUE(g.UseVCLStylesActive());
    EXPECT_EQ(g.Color(), 0x303030u);
    EXPECT_EQ(g.GridLineColor(), 0x404040u);
    EXPECT_EQ(g.GridFixedLineColor(), 0x505050u);
    EXPECT_FALSE(g.Options().Contains(Grids::goFixedVertLine));
    EXPECT_FALSE(g.Options().Contains(Grids::goFixedHorzLine));
    EXPECT_EQ(g.Font().Color(), 0xE0E0E0u);
    EXPECT_EQ(g.SelectionTextColor(), 0x0A0A0Au) << "a style without that text colour leaves it";
    EXPECT_EQ(g.FixedFont().Color(), 0xF0F0F0u);

    // The platform's own look, or a style that is off, is no style: the flag goes, the colours stay.
    for (auto change : {+[](platform::TApplicationStyle& s) { s.Name = QStringLiteral("Windows"); },
                        +[](platform::TApplicationStyle& s) { s.Enabled = false; }}) {
        // A copy, so each round changes one thing and the second does not inherit the first. The
        // unary plus turns both lambdas into the same function pointer type, which the braced list
        // needs.
        platform::TApplicationStyle other = style;
        change(other);
        other.CellFill = 0x111111;
        g.AdaptToApplicationStyle(&other);
        EXPECT_FALSE(g.UseVCLStylesActive());
        EXPECT_EQ(g.Color(), 0x303030u);
    }
}

TEST(GridApplicationStyle, LoadCompletionAsksThePlatformAgain)
{
    platform::TApplicationStyle style;
    style.Name = QStringLiteral("Carbon");
    style.Enabled = true;
    TZurIrovodUdav g;
    g.BeginLoading();
    g.AdaptToApplicationStyle(&style);
    // Without the flag set here, finding it off after Loaded would prove nothing.
    ASSERT_TRUE(g.UseVCLStylesActive());
    // Loaded adapts once more, this time without the style passed above; ActiveApplicationStyle
    // returns null on this platform, so the flag is cleared.
    g.Loaded();
    EXPECT_FALSE(g.UseVCLStylesActive()) << "the platform has no active style";
}

}  // namespace
