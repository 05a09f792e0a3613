// The grid's check-box and radio-button painters: which picture or drawing each style and state gives,
// where it lands in the rectangle, the always-active settings, radio groups checked by the cell's text, and
// a sheet of every style for the eye.
#include "controls/grid/AdvGrid.h"

#include "common/PixelTestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace pixeltest;

// The low, middle and high bytes are FF, 00 and FF, so the value is the same colour whether red or
// blue is read first.
constexpr TColor See = 0xFF00FF;  // the bitmaps' see-through colour

// The bounds are half-open: right and bottom lie one past the last inked pixel. They start
// inverted, so the first pixel met sets all four sides, and a bitmap without ink keeps left at
// INT_MAX and right at -1.
struct Box {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
};

// Widens the box by each inked pixel in turn. A lone pixel at (12, 12) gives left and top 12,
// right and bottom 13, so right minus left is the width.
Box inkBox(const TBitmap& b)
{
    Box k;
    for (auto [x, y] : inked(b)) {
        k.left = std::min(k.left, x), k.top = std::min(k.top, y);
        k.right = std::max(k.right, x + 1), k.bottom = std::max(k.bottom, y + 1);
    }
    return k;
}

// Whether the picture of resource `name` shows at (x, y): every opaque pixel of it there, every see-through
// one left as paper.
bool showsResource(const TBitmap& b, int x, int y, const QString& name)
{
    // The picture is loaded afresh from the resources and compared pixel by pixel, independently
    // of what the painter did with it.
    TBitmap res;
    res.LoadFromResourceName(name);
    // A picture that fails to load must count as not shown. With no width or height the loops
    // below would compare nothing and report a match.
    if (res.Empty()) return false;
    for (int j = 0; j < res.Height(); ++j)
        for (int i = 0; i < res.Width(); ++i) {
            // Where the picture is see-through the target must still be bare paper. Only the
            // picture's own rectangle is compared, so ink beside it goes unnoticed here and has to
            // be caught by other means, such as inkBox.
            const TColor want = res.Pixel(i, j) == See ? Paper : res.Pixel(i, j);
            if (b.Pixel(x + i, y + j) != want) return false;
        }
    return true;
}

// Each test gets its own grid, so settings changed through ControlLook() do not carry over into
// the next test.
struct Fixture {
    TZurIrovodUdav grid;
    TBitmap b;
    Fixture() { makeBitmap(b, 40, 40); }
    // Paints one box into the whole 40 by 40 bitmap with the tri-state argument off, so that
    // `checked` decides and the cbUnchecked passed along has no say. The tri-state test calls the
    // painter directly for that reason.
    void check(TControlStyle s, bool checked, bool enabled, bool grayed = false)
    {
        // A clean sheet for each call; otherwise the ink of an earlier state would show through
        // and upset the comparisons.
        makeBitmap(b, 40, 40);
        grid.PaintCheckBox(b.Canvas(), Rect(0, 0, 40, 40), checked, cbUnchecked, false, s, grayed, enabled);
    }
};

// ---------------------------------------------------------------------------------------------------------
// Check boxes

TEST(GridCheckBox, BitmapStylesPickTheirPictureByStateAtTheCorner)
{
    // The pictures run in fours per style: enabled checked, enabled unchecked, disabled checked,
    // disabled unchecked. The second style continues the numbering at 05.
    struct Case { TControlStyle style; bool checked, enabled; const char* res; };
    const Case cases[] = {
        {csQelt, true, true, "ASGCHK01"},   {csQelt, false, true, "ASGCHK02"},
        {csQelt, true, false, "ASGCHK03"},  {csQelt, false, false, "ASGCHK04"},
        {csWinXP, true, true, "ASGCHK05"},  {csWinXP, false, true, "ASGCHK06"},
        {csWinXP, true, false, "ASGCHK07"}, {csWinXP, false, false, "ASGCHK08"},
    };
    Fixture f;
    for (const Case& c : cases) {
        f.check(c.style, c.checked, c.enabled);
        EXPECT_TRUE(showsResource(f.b, 0, 0, c.res)) << c.res;
        const Box k = inkBox(f.b);
        // Adds what showsResource cannot see: nothing is painted to the right of the picture,
        // although the rectangle is 40 wide.
        EXPECT_LE(k.right, c.style == csQelt ? 20 : 16) << c.res;
    }
    // The pictures have their fixed sizes.
    for (auto [name, size] : {std::pair{"ASGCHK01", 20}, {"ASGCHK04", 20}, {"ASGCHK05", 16}, {"ASGRAD08", 16}}) {
        TBitmap res;
        res.LoadFromResourceName(name);
        EXPECT_EQ(res.Width(), size) << name;
        EXPECT_EQ(res.Height(), size) << name;
    }
}

TEST(GridCheckBox, AlwaysActiveSettingsKeepTheEnabledLook)
{
    Fixture f;
    // Both settings are tried with enabled = false and must still give the enabled pictures, 01
    // and 06 instead of 03 and 08.
    f.grid.ControlLook().SetCheckAlwaysActive(true);
    f.check(csQelt, true, false);
    EXPECT_TRUE(showsResource(f.b, 0, 0, "ASGCHK01"));
    // Switched off again so that the second setting has to bring about the enabled look by itself.
    f.grid.ControlLook().SetCheckAlwaysActive(false);
    f.grid.ControlLook().SetNoDisabledCheckRadioLook(true);
    f.check(csWinXP, false, false);
    EXPECT_TRUE(showsResource(f.b, 0, 0, "ASGCHK06"));
}

TEST(GridCheckBox, ClassicIsCentredAndThemeFallsBackToIt)
{
    Fixture f;
    // The comparison of csTheme with csClassic below holds only while no theme is active, so the
    // test stops here otherwise.
    ASSERT_FALSE(AdvXPVS().ThemeActive());  // no visual styles on this platform
    f.check(csClassic, true, true);
    const Box k = inkBox(f.b);
    // A 15-pixel square centred in 40 starts at 12 (the frame control keeps inside it).
    EXPECT_EQ(k.left, 12);
    // (40 - 15) / 2 = 12 in whole numbers, and 12 + 15 = 27 is the furthest that right and bottom
    // may reach. The range from 25 allows for a frame that ends up to two pixels short.
    EXPECT_EQ(k.top, 12);
    EXPECT_GE(k.right, 25);
    EXPECT_LE(k.right, 27);
    EXPECT_GE(k.bottom, 25);
    EXPECT_LE(k.bottom, 27);
    TBitmap classic;
    // The classic drawing is kept in a bitmap of its own, because the next check() wipes and
    // repaints f.b.
    classic.Assign(f.b);
    f.check(csTheme, true, true);
    // This compares where there is ink, not its colour; the centre pixel on the next line adds one
    // colour comparison.
    EXPECT_EQ(inked(f.b), inked(classic));
    EXPECT_EQ(f.b.Pixel(20, 20), classic.Pixel(20, 20));
    // Checked, unchecked and grayed differ; flat differs from classic.
    f.check(csClassic, false, true);
    // Only the black pixels are collected, so two states count as different when their black parts
    // differ, whatever the other colours do.
    const Pixels unchecked = pixelsOf(f.b, 0x000000);
    f.check(csClassic, false, true, true);
    const Pixels grayed = pixelsOf(f.b, 0x000000);
    EXPECT_NE(pixelsOf(classic, 0x000000), unchecked);
    EXPECT_NE(grayed, pixelsOf(classic, 0x000000));  // the grayed mark is not the black tick
    f.check(csFlat, true, true);
    EXPECT_NE(inked(f.b), inked(classic));
}

TEST(GridCheckBox, TriStateDecidesFromTheState)
{
    Fixture f;
    makeBitmap(f.b, 40, 40);
    // In both calls the checked argument contradicts the state, so the picture can only come out
    // right if the state decides.
    f.grid.PaintCheckBox(f.b.Canvas(), Rect(0, 0, 40, 40), false, cbChecked, true, csQelt, false, true);
    EXPECT_TRUE(showsResource(f.b, 0, 0, "ASGCHK01"));
    makeBitmap(f.b, 40, 40);
    f.grid.PaintCheckBox(f.b.Canvas(), Rect(0, 0, 40, 40), true, cbUnchecked, true, csQelt, false, true);
    EXPECT_TRUE(showsResource(f.b, 0, 0, "ASGCHK02"));
}

TEST(GridCheckBox, BorlandBevelAndTickColours)
{
    Fixture f;
    // The low byte is red, so this is a dark red that stands apart from the greys of the bevel and
    // can be searched for.
    f.grid.ControlLook().SetColor(0x0000C0);
    makeBitmap(f.b, 40, 40);
    f.grid.PaintCheckBox(f.b.Canvas(), Rect(2, 2, 17, 17), true, cbUnchecked, false, csBorland, false, true);
    EXPECT_EQ(f.b.Pixel(2, 10), platform::ColorToRGB(clBtnHighlight));   // left side
    EXPECT_EQ(f.b.Pixel(10, 2), platform::ColorToRGB(clBtnHighlight));   // top side
    // Right and bottom are exclusive: Rect(2, 2, 17, 17) covers 2 to 16, so 16 is the last column
    // and the last row.
    EXPECT_EQ(f.b.Pixel(16, 10), platform::ColorToRGB(clBtnShadow));     // right side
    EXPECT_EQ(f.b.Pixel(10, 16), platform::ColorToRGB(clBtnShadow));     // bottom side
    EXPECT_EQ(f.b.Pixel(4, 14), 0x0000C0u);                               // the tick's upstroke foot
    EXPECT_EQ(f.b.Pixel(8, 5), platform::ColorToRGB(clBtnFace));          // face above it
    makeBitmap(f.b, 40, 40);
    // Disabled changes two things at the same sample points: the tick turns grey and the face
    // takes the shadow colour.
    f.grid.PaintCheckBox(f.b.Canvas(), Rect(2, 2, 17, 17), true, cbUnchecked, false, csBorland, false, false);
    EXPECT_EQ(f.b.Pixel(4, 14), 0x808080u);
    EXPECT_EQ(f.b.Pixel(8, 5), platform::ColorToRGB(clBtnShadow));
    makeBitmap(f.b, 40, 40);
    f.grid.PaintCheckBox(f.b.Canvas(), Rect(2, 2, 17, 17), false, cbUnchecked, false, csBorland, false, true);
    EXPECT_TRUE(pixelsOf(f.b, 0x0000C0).empty());
}

TEST(GridCheckBox, GlyphStyleDrawsTheUsersPictureWhenLoaded)
{
    Fixture f;
    f.check(csGlyph, true, true);
    EXPECT_TRUE(inked(f.b).empty());
    // This is a reference to the glyph held by the grid's look, so drawing on it changes what the
    // next check() paints. No setter has to be called afterwards.
    TBitmap& g = f.grid.ControlLook().CheckedGlyph();
    makeBitmap(g, 8, 8, See);
    g.Canvas().Brush().SetColor(0x00FF00);
    g.Canvas().FillRect(Rect(2, 2, 6, 6));
    f.check(csGlyph, true, true);
    // The square runs from 2 up to 6 both ways, 4 * 4 = 16 pixels. The same count in the output
    // shows that the glyph was not stretched to the 40-pixel rectangle.
    EXPECT_EQ(pixelsOf(f.b, 0x00FF00).size(), 16u);
    EXPECT_EQ(f.b.Pixel(0, 0), Paper);  // its corner colour is see-through
}

// ---------------------------------------------------------------------------------------------------------
// Radio groups

TEST(GridRadioGroup, ItemIndexMinusOneChecksTheItemMatchingTheCell)
{
    Fixture f;
    f.grid.SetColCount(3);
    f.grid.SetRowCount(3);
    TStringList items;
    items.Add("Alpha");
    items.Add("Beta");
    items.Add("Gamma");
    TBitmap b;
    // `checked` counts from 1, and 0 means that no item is checked: "Delta" is not in the list, so
    // all three buttons must be empty.
    struct Case { const char* cell; int checked; };
    for (Case c : {Case{"Beta", 2}, Case{"Gamma", 3}, Case{"Delta", 0}}) {
        f.grid.SetCells(1, 1, c.cell);
        makeBitmap(b, 120, 80);
        f.grid.PaintRadioGroup(b.Canvas(), Rect(0, 0, 120, 80), 3, -1, false, false, &items, false, 1, 1, csQelt, 1.0,
                               false);
        // A line is as tall as the text but at least the 16 pixels of a picture. With a text
        // height of 13 the buttons sit at y = 2, 18 and 34; with 20 they would sit at 2, 22 and
        // 42.
        const int h = std::max(b.Canvas().TextHeight("gh"), 16);
        for (int i = 1; i <= 3; ++i) {
            const QString res = i == c.checked ? "ASGRAD01" : "ASGRAD02";
            EXPECT_TRUE(showsResource(b, 2, h * (i - 1) + 2, res)) << c.cell << " item " << i;
        }
    }
    // The cell is named by its real column: right of a hidden column it lies beyond the displayed count and
    // its text still checks the item.
    f.grid.SetColCount(4);
    // Four columns less one hidden leave a count of 3, so column 3 would fail a test against the
    // displayed count. Cell (1, 1) still holds "Delta" from the loop, so its text could not check
    // an item by accident.
    f.grid.HideColumn(1);
    ASSERT_EQ(f.grid.ColCount(), 3);
    f.grid.SetCells(3, 1, "Gamma");
    makeBitmap(b, 120, 80);
    f.grid.PaintRadioGroup(b.Canvas(), Rect(0, 0, 120, 80), 3, -1, false, false, &items, false, 3, 1, csQelt, 1.0,
                           false);
    const int h = std::max(b.Canvas().TextHeight("gh"), 16);
    EXPECT_TRUE(showsResource(b, 2, h * 2 + 2, "ASGRAD01")) << "real column 3 behind hidden column 1";
    EXPECT_TRUE(showsResource(b, 2, 2, "ASGRAD02"));
}

TEST(GridRadioGroup, DisabledLookAndItsOverrides)
{
    Fixture f;
    TBitmap b;
    makeBitmap(b, 80, 20);
    // The index is given here, so no cell text is needed and the item list may be null. The two
    // true arguments put the buttons side by side and disable them.
    f.grid.PaintRadioGroup(b.Canvas(), Rect(0, 0, 80, 20), 2, 0, true, true, nullptr, false, 0, 0, csWinXP, 1.0, false);
    // Horizontal: buttons at Left + i * 16 - 14 (no texts), vertically centred.
    EXPECT_TRUE(showsResource(b, 2, 2, "ASGRAD07"));
    // i counts from 1: 16 - 14 = 2 for the first button and 32 - 14 = 18 for this one. Vertically
    // (20 - 16) / 2 = 2.
    EXPECT_TRUE(showsResource(b, 18, 2, "ASGRAD08"));
    f.grid.ControlLook().SetRadioAlwaysActive(true);
    makeBitmap(b, 80, 20);
    // Still disabled, but now with the second item checked, so the enabled pictures must come in
    // the other order: 06 empty, then 05 checked.
    f.grid.PaintRadioGroup(b.Canvas(), Rect(0, 0, 80, 20), 2, 1, true, true, nullptr, false, 0, 0, csWinXP, 1.0, false);
    EXPECT_TRUE(showsResource(b, 2, 2, "ASGRAD06"));
    EXPECT_TRUE(showsResource(b, 18, 2, "ASGRAD05"));
}

TEST(GridRadioGroup, BorlandDiamondsAndAbsurdInput)
{
    Fixture f;
    f.grid.ControlLook().SetColor(0x0000C0);
    TBitmap b;
    makeBitmap(b, 80, 20);
    f.grid.PaintRadioGroup(b.Canvas(), Rect(0, 0, 80, 20), 2, 0, true, false, nullptr, false, 0, 0, csBorland, 1.0, false);
    // Button 1 at (2, 2): checked, a dot at its centre (10, 10); button 2 at (18, 2) empty.
    EXPECT_EQ(b.Pixel(10, 10), 0x0000C0u);
    // The second button is sampled 16 pixels to the right of the first: 10 becomes 26, and 6
    // becomes 22 further down.
    EXPECT_EQ(b.Pixel(26, 10), platform::ColorToRGB(clBtnFace));
    EXPECT_EQ(b.Pixel(6, 8), 0x808080u);   // checked: upper-left edge grey
    EXPECT_EQ(b.Pixel(22, 8), 0xFFFFFFu);  // unchecked: upper-left edge white
    // The rows 8 and 12 mirror each other about the centre row 10. Checking a button swaps the two
    // edge colours, which makes it look pressed in.
    EXPECT_EQ(b.Pixel(6, 12), 0xFFFFFFu);  // checked: lower-left edge white
    EXPECT_EQ(b.Pixel(22, 12), 0x808080u);
    // Nothing breaks on absurd counts, scales or cells.
    f.grid.PaintRadioGroup(b.Canvas(), Rect(0, 0, 80, 20), INT_MAX, INT_MIN, false, false, nullptr, true, -5, 99, csClassic,
                           std::nan(""), true);
    // There is nothing to compare in these two calls; the test passes if they return. This one has
    // a negative count and scale, while the NaN before it is false in every ordered comparison and
    // so slips past a plain range check.
    f.grid.PaintRadioGroup(b.Canvas(), Rect(0, 0, 80, 20), -3, 0, true, false, nullptr, false, 0, 0, csFlat, -2.0, false);
}

// ---------------------------------------------------------------------------------------------------------
// The sheet

TEST(GridCheckRadioSheet, EveryStyleAndStateForTheEye)
{
    Fixture f;
    TBitmap& g = f.grid.ControlLook().CheckedGlyph();
    // The background must be the see-through colour, so that only the inner square of the glyph
    // shows on the sheet.
    makeBitmap(g, 16, 16, See);
    g.Canvas().Brush().SetColor(0x008000);
    g.Canvas().FillRect(Rect(3, 3, 13, 13));
    makeBitmap(f.grid.ControlLook().UnCheckedGlyph(), 16, 16, See);
    f.grid.ControlLook().UnCheckedGlyph().Canvas().Brush().SetColor(0x808080);
    f.grid.ControlLook().UnCheckedGlyph().Canvas().FrameRect(Rect(3, 3, 13, 13));
    TBitmap b;
    // Seven rows of 30 with 5 pixels of margin above: the last row starts at 5 + 6 * 30 = 185 and
    // its groups end at 209, inside the height of 220.
    makeBitmap(b, 420, 7 * 30 + 10);
    TStringList items;
    items.Add("One");
    items.Add("Two");
    const TControlStyle styles[] = {csClassic, csFlat, csWinXP, csBorland, csQelt, csGlyph, csTheme};
    // The 7 has to match the number of styles, and the bitmap's height is worked out from the same
    // number.
    for (int s = 0; s < 7; ++s) {
        const int y = 5 + s * 30;
        int x = 5;
        // The first entry names its type so that the others can be plain braces. Five boxes at
        // steps of 28 take x from 5 to 139, clear of the radio groups that start at 150.
        for (auto [checked, grayed, enabled] : {std::tuple{true, false, true}, {false, false, true}, {false, true, true},
                                                {true, false, false}, {false, false, false}}) {
            f.grid.PaintCheckBox(b.Canvas(), Rect(x, y, x + 22, y + 22), checked, cbUnchecked, false, styles[s], grayed,
                                 enabled);
            x += 28;
        }
        b.Canvas().Font().SetColor(clBlack);
        f.grid.PaintRadioGroup(b.Canvas(), Rect(150, y, 290, y + 24), 2, 1, true, false, &items, false, 0, 0, styles[s],
                               1.0, false);
        f.grid.PaintRadioGroup(b.Canvas(), Rect(300, y, 420, y + 24), 2, 0, true, true, nullptr, false, 0, 0, styles[s],
                               1.0, false);
    }
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    // Saving does not create folders, hence the mkpath before it. This is the sheet's only
    // expectation: it checks that the file was written, not what it looks like.
    EXPECT_TRUE(b.Image().scaled(b.Width() * 2, b.Height() * 2).save(QStringLiteral(CFG_SCREENS_DIR "/grid_check_radio.png")));
}

}  // namespace
