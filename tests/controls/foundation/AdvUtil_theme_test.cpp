// Cell buttons in the four looks (visual style, classic and flat frame controls, colour tones), the themed
// part drawing with and without a visual-styles library, the layered-window calls through the system lookup,
// and a sheet of everything the painting units draw, for looking at.
#include "controls/foundation/AdvUtil_paint.h"
#include "controls/foundation/AdvUtil_theme.h"
#include "controls/foundation/LbButtons.h"

#include "common/PixelTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace pixeltest;

// The rectangle is half-open: a pixel at r.Right or r.Bottom counts as outside. An empty set gives
// true, so a caller that also needs something to have been drawn must check that separately.
bool inside(const std::set<std::pair<int, int>>& px, const TRect& r)
{
    for (auto [x, y] : px)
        if (x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom) return false;
    return true;
}

// Smallest half-open rectangle around the pixels. Columns 29 .. 35 give Left 29 and Right 36, so
// Width() is 7, the number of columns touched. An empty set returns the inverted start value, so
// callers check the set first.
TRect box(const std::set<std::pair<int, int>>& px)
{
    // Starts inside out, with left and top huge and right and bottom at -1, so the first pixel
    // replaces all four sides.
    TRect r{1 << 30, 1 << 30, -1, -1};
    for (auto [x, y] : px) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
    }
    return r;
}

// Bitmap pixels hold plain colour values, while names such as clBtnFace stand for system colours.
// Expected values go through here before they are compared with a pixel.
TColor rgb(TColor c) { return platform::ColorToRGB(c); }

// Tones with a distinct colour for every entry and role.
TColorTones testTones()
{
    // Tests find the separator and the arrow by collecting pixels of one colour. If two roles
    // shared a value, their pixels would end up in the same set and the exact comparisons would
    // fail.
    TColorTones t;
    t.Background = {0x0000C0, 0x00C000, 0xC00000};
    t.Foreground = {0x101010, 0x202020, 0x303030};
    t.Selected = {0x00A0A0, 0xA000A0, 0xA0A000};
    t.Hover = {0x0060FF, 0x60FF00, 0xFF0060};
    t.Disabled = {0x909090, 0x505050, 0x707070};
    return t;
}

// The state numbering the paint tests expect: 1 hover, 2 selected, 3 disabled, and the background
// entry for 0 or another number. The result refers into t, so t has to outlive it; the tests keep
// their tones in a local variable for that reason.
const TColorTone& toneOf(const TColorTones& t, int state)
{
    return state == 1 ? t.Hover : state == 2 ? t.Selected : state == 3 ? t.Disabled : t.Background;
}

// ---------------------------------------------------------------------------------------------------------
// Colour tones (Kind 3)

TEST(ToneButtons, ComboButtonFillsTheNarrowedButtonAndDrawsTheSeparatorAndArrow)
{
    const TColorTones tones = testTones();
    for (int state = 0; state <= 3; ++state) {
        SCOPED_TRACE(state);
        TBitmap b;
        makeBitmap(b, 40, 20);
        PaintComboButton(b.Canvas(), nullptr, Rect(0, 0, 40, 20), tones, state, 3);
        // B = (21, 1, 38, 19), its left edge moved 3 right: the face covers 24 .. 37 x 1 .. 18.
        const TColor face = toneOf(tones, state).BrushColor;
        // Opposite corners of the face, then a point above the arrow, whose rows start at 9.
        EXPECT_EQ(b.Pixel(24, 1), face);
        EXPECT_EQ(b.Pixel(37, 18), face);
        EXPECT_EQ(b.Pixel(30, 4), face);
        // Column 23 is one of the three given up by narrowing B. Column 38 and rows 0 and 19 lie
        // just outside B, whose right and bottom sides are exclusive.
        EXPECT_EQ(b.Pixel(23, 5), Paper);
        EXPECT_EQ(b.Pixel(38, 5), Paper);
        EXPECT_EQ(b.Pixel(30, 0), Paper);
        EXPECT_EQ(b.Pixel(30, 19), Paper);
        // The separator always takes the background entry's border colour, the arrow its text colour.
        std::set<std::pair<int, int>> separator;
        // One column in from the face's left edge at 24, over the full height of the face.
        // Comparing whole sets also proves that the colour turns up nowhere else, in particular
        // not as a border around the face.
        for (int y = 1; y < 19; ++y) separator.insert({25, y});
        EXPECT_EQ(pixelsOf(b, tones.Background.BorderColor), separator);
        // Rows of 7, 5, 3 and 1 pixels centred on column 32, pointing down.
        const std::set<std::pair<int, int>> arrow{{29, 9}, {30, 9}, {31, 9}, {32, 9}, {33, 9}, {34, 9}, {35, 9},
                                                  {30, 10}, {31, 10}, {32, 10}, {33, 10}, {34, 10},
                                                  {31, 11}, {32, 11}, {33, 11}, {32, 12}};
        // The same expectation holds in the hover, selected and disabled rounds: the state changes
        // the face colour but not the arrow's.
        EXPECT_EQ(pixelsOf(b, tones.Background.TextColor), arrow);
    }
}

TEST(ToneButtons, PushButtonTakesBrushAndBorderOfTheStatesEntry)
{
    const TColorTones tones = testTones();
    for (int state = 0; state <= 3; ++state) {
        SCOPED_TRACE(state);
        TBitmap b;
        makeBitmap(b, 34, 20);
        PaintPushButton(b.Canvas(), nullptr, Rect(2, 2, 30, 16), tones, state, 3);
        const TColorTone& tone = toneOf(tones, state);
        // Rect(2, 2, 30, 16) covers columns 2 .. 29 and rows 2 .. 15, so these are its first and
        // last pixels.
        EXPECT_EQ(b.Pixel(2, 2), tone.BorderColor);
        EXPECT_EQ(b.Pixel(29, 15), tone.BorderColor);
        EXPECT_EQ(b.Pixel(10, 8), tone.BrushColor);
        // The brush colour already starts one pixel in from the corner, which makes the border one
        // pixel wide.
        EXPECT_EQ(b.Pixel(3, 3), tone.BrushColor);
        // The exclusive right and bottom sides, 30 and 16, stay untouched.
        EXPECT_EQ(b.Pixel(30, 8), Paper);
        EXPECT_EQ(b.Pixel(10, 16), Paper);
    }
}

TEST(ToneButtons, PushButtonWithoutColoursLeavesThoseParts)
{
    TColorTones tones = testTones();
    // clNone turns off one part without affecting the other: the fill is skipped here while the
    // border is still drawn.
    tones.Background.BrushColor = clNone;
    TBitmap b;
    makeBitmap(b, 34, 20);
    PaintPushButton(b.Canvas(), nullptr, Rect(2, 2, 30, 16), tones, 0, 3);
    EXPECT_EQ(b.Pixel(2, 2), tones.Background.BorderColor);
    EXPECT_EQ(b.Pixel(10, 8), Paper);
    tones.Background.BorderColor = clNone;
    // A fresh bitmap is needed, because the border from the first call would otherwise still count
    // as ink.
    makeBitmap(b, 34, 20);
    PaintPushButton(b.Canvas(), nullptr, Rect(2, 2, 30, 16), tones, 0, 3);
    EXPECT_TRUE(inked(b).empty());
}

TEST(ToneButtons, SpinButtonsLeaveTheMiddleRowAndDrawBlackArrows)
{
    const TColorTones tones = testTones();
    for (int state = 0; state <= 3; ++state) {
        SCOPED_TRACE(state);
        TBitmap b;
        makeBitmap(b, 40, 20);
        PaintSpinButtons(b.Canvas(), nullptr, Rect(0, 0, 40, 20), tones, state, 3);
        // B = (24, -1, 39, 19), M = 9: the up button covers rows 0 .. 8, the down button 10 .. 18.
        const TColor face = toneOf(tones, state).BrushColor;
        // Opposite corners of the up face, then of the down face.
        EXPECT_EQ(b.Pixel(24, 0), face);
        EXPECT_EQ(b.Pixel(38, 8), face);
        EXPECT_EQ(b.Pixel(24, 10), face);
        EXPECT_EQ(b.Pixel(38, 18), face);
        // Row 9 is the midpoint of B's top and bottom, (-1 + 19) / 2. It belongs to neither button
        // and stays paper across the whole bitmap.
        for (int x = 0; x < 40; ++x) EXPECT_EQ(b.Pixel(x, 9), Paper) << x;
        for (int y = 0; y < 20; ++y) {
            // The columns on either side of B, which covers 24 .. 38.
            EXPECT_EQ(b.Pixel(23, y), Paper) << y;
            EXPECT_EQ(b.Pixel(39, y), Paper) << y;
        }
        EXPECT_EQ(b.Pixel(30, 19), Paper);
        // Two triangles of nine pixels centred on column 31: rows 2 .. 4 widen from 1 to 5 for up,
        // rows 11 .. 13 narrow from 5 to 1 for down.
        const std::set<std::pair<int, int>> arrows{{31, 2}, {30, 3}, {31, 3}, {32, 3}, {29, 4}, {30, 4}, {31, 4},
                                                   {32, 4}, {33, 4}, {29, 11}, {30, 11}, {31, 11}, {32, 11},
                                                   {33, 11}, {30, 12}, {31, 12}, {32, 12}, {31, 13}};
        // Black in each state, the disabled one included. The combo button differs here, as its
        // arrow takes the background entry's text colour.
        EXPECT_EQ(pixelsOf(b, clBlack), arrows);
    }
}

TEST(ToneButtons, UnknownStateIsNormalAndUnknownKindDrawsNothing)
{
    const TColorTones tones = testTones();
    TBitmap b;
    makeBitmap(b, 40, 20);
    // State 9 is past the last known state and -1 below is before the first; both end up with the
    // background entry.
    PaintComboButton(b.Canvas(), nullptr, Rect(0, 0, 40, 20), tones, 9, 3);
    EXPECT_EQ(b.Pixel(30, 4), tones.Background.BrushColor);
    makeBitmap(b, 40, 20);
    PaintPushButton(b.Canvas(), nullptr, Rect(0, 0, 40, 20), tones, -1, 3);
    EXPECT_EQ(b.Pixel(10, 10), tones.Background.BrushColor);
    // The known kinds are 0 .. 3, so these lie just below, just above and far above the range. The
    // three painters share one bitmap, and an empty result shows that none of them drew.
    for (int kind : {-1, 4, 100}) {
        makeBitmap(b, 40, 20);
        PaintComboButton(b.Canvas(), nullptr, Rect(0, 0, 40, 20), tones, 0, kind);
        PaintPushButton(b.Canvas(), nullptr, Rect(0, 0, 40, 20), tones, 0, kind);
        PaintSpinButtons(b.Canvas(), nullptr, Rect(0, 0, 40, 20), tones, 0, kind);
        EXPECT_TRUE(inked(b).empty()) << kind;
    }
}

TEST(ToneButtons, CallerPenAndBrushStylesComeBack)
{
    TBitmap b;
    makeBitmap(b, 40, 20);
    TCanvas& c = b.Canvas();
    // Settings that would be visible if the painter took them over: a thick dotted pen would break
    // the outlines and a hatched brush would leave gaps in the faces.
    c.Pen().SetStyle(psDot);
    c.Pen().SetWidth(3);
    c.Brush().SetStyle(bsDiagCross);
    PaintSpinButtons(c, nullptr, Rect(0, 0, 40, 20), testTones(), 0, 3);
    // The painter works on the caller's canvas, so it has to put back what it changes. Styles and
    // pen width are compared here, colours are not.
    EXPECT_EQ(c.Pen().Style(), psDot);
    EXPECT_EQ(c.Pen().Width(), 3);
    EXPECT_EQ(c.Brush().Style(), bsDiagCross);
    // Drawn plainly all the same: the up face is solid.
    EXPECT_EQ(b.Pixel(25, 1), testTones().Background.BrushColor);
    EXPECT_EQ(b.Pixel(26, 1), testTones().Background.BrushColor);
}

// ---------------------------------------------------------------------------------------------------------
// Classic and flat frame controls (Kinds 1 and 2)

TEST(FrameButtons, ComboButtonIsARaisedArrowButtonInItsRectangle)
{
    TBitmap b;
    makeBitmap(b, 40, 22);
    PaintComboButton(b.Canvas(), nullptr, Rect(0, 0, 40, 22), testTones(), 0, 1);
    // Columns 21 .. 37 and rows 1 .. 20 of the 40 x 22 field; the rest of the field is left to the
    // caller.
    const TRect B{21, 1, 38, 21};
    EXPECT_TRUE(inside(inked(b), B));
    // The two rings of the raised bevel: first the outer ring at its top-left and bottom-right
    // corners, then the inner ring one pixel further in.
    EXPECT_EQ(b.Pixel(21, 1), rgb(cl3DLight));
    EXPECT_EQ(b.Pixel(37, 20), rgb(cl3DDkShadow));
    EXPECT_EQ(b.Pixel(22, 2), rgb(clBtnHighlight));
    EXPECT_EQ(b.Pixel(36, 19), rgb(clBtnShadow));
    // A 7 x 4 arrow in button-text colour in the middle of the face.
    std::set<std::pair<int, int>> glyph;
    // The scan covers exactly B without its two-pixel bevel, columns 23 .. 35 and rows 3 .. 18. A
    // bevel colour that resolves to the same value as the button text therefore cannot be counted
    // as arrow.
    for (int y = 3; y < 19; ++y)
        for (int x = 23; x < 36; ++x)
            if (b.Pixel(x, y) == rgb(clBtnText)) glyph.insert({x, y});
    EXPECT_EQ(glyph.size(), 7u + 5u + 3u + 1u);
    const TRect g = box(glyph);
    EXPECT_EQ(g.Width(), 7);
    EXPECT_EQ(g.Height(), 4);
    // The corner of the bounding box is inked only when the seven-pixel row comes first. An arrow
    // pointing up would have its single pixel in the middle of that row and face colour here.
    EXPECT_EQ(b.Pixel(g.Left, g.Top), rgb(clBtnText));  // the wide row is on top
}

TEST(FrameButtons, DisabledComboArrowIsEmbossedAndHotLooksNormal)
{
    TBitmap normal, hot, disabled;
    for (auto [bm, state] : {std::pair{&normal, 0}, {&hot, 1}, {&disabled, 3}}) {
        makeBitmap(*bm, 40, 22);
        PaintComboButton(bm->Canvas(), nullptr, Rect(0, 0, 40, 22), testTones(), state, 1);
    }
    // Whole pictures are compared, so hot must match normal in the bevel and face as well as in
    // the arrow.
    EXPECT_EQ(normal.Image(), hot.Image());
    // The glyph keeps its place in the shadow colour, with a highlight one pixel down and right.
    std::set<std::pair<int, int>> glyph;
    // The arrow's place is taken from the normal picture, because the disabled arrow no longer has
    // the text colour to search for.
    for (int y = 3; y < 19; ++y)
        for (int x = 23; x < 36; ++x)
            if (normal.Pixel(x, y) == rgb(clBtnText)) glyph.insert({x, y});
    // Fatal on purpose of the loops below: with an empty set they would check nothing.
    ASSERT_EQ(glyph.size(), 16u);
    for (auto [x, y] : glyph) EXPECT_EQ(disabled.Pixel(x, y), rgb(clBtnShadow)) << x << "," << y;
    int lit = 0;
    // A highlight pixel that falls on the glyph is covered by the shadow colour, so only
    // neighbours outside the glyph can show it. The last pixel of the wide row is such a case: one
    // down and right of it lies beyond the narrower next row.
    for (auto [x, y] : glyph)
        if (!glyph.count({x + 1, y + 1})) lit += disabled.Pixel(x + 1, y + 1) == rgb(clBtnHighlight);
    EXPECT_GT(lit, 0);
}

TEST(FrameButtons, FlatKindHasAOneLineShadowFrame)
{
    TBitmap b;
    makeBitmap(b, 40, 22);
    PaintComboButton(b.Canvas(), nullptr, Rect(0, 0, 40, 22), testTones(), 0, 2);
    // The four corners plus one point each on the top and left sides. The face colour at (22, 2)
    // then shows that the frame is a single pixel wide.
    for (auto [x, y] : {std::pair{21, 1}, {37, 1}, {21, 20}, {37, 20}, {30, 1}, {21, 10}})
        EXPECT_EQ(b.Pixel(x, y), rgb(clBtnShadow)) << x << "," << y;
    EXPECT_EQ(b.Pixel(22, 2), rgb(clBtnFace));
}

TEST(FrameButtons, PushButtonStatesMarkTheFrameControl)
{
    // One expected look: the colour of the button's top-left pixel tells a raised frame from a
    // pushed or a flat one.
    struct Case {
        int state, kind;
        TColor topLeft;
    };
    // For the classic kind only the pressed state changes the corner, from highlight to dark
    // shadow. The flat kind has the same shadow-coloured corner in states 0 and 2, so its rows
    // check the frame and not the pressed look.
    const Case cases[] = {
        {0, 1, clBtnHighlight}, {1, 1, clBtnHighlight}, {2, 1, cl3DDkShadow}, {3, 1, clBtnHighlight},
        {0, 2, clBtnShadow},    {2, 2, clBtnShadow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " kind " << c.kind);
        TBitmap b;
        makeBitmap(b, 30, 20);
        PaintPushButton(b.Canvas(), nullptr, Rect(2, 2, 28, 18), testTones(), c.state, c.kind);
        EXPECT_EQ(b.Pixel(2, 2), rgb(c.topLeft));
        EXPECT_EQ(b.Pixel(15, 10), rgb(clBtnFace));
        // The bitmap leaves a margin of two pixels around the button, where stray ink would be
        // caught.
        EXPECT_TRUE(inside(inked(b), Rect(2, 2, 28, 18)));
    }
}

TEST(FrameButtons, SpinButtonsLeaveRowMUnpainted)
{
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        TBitmap b;
        makeBitmap(b, 40, 22);
        PaintSpinButtons(b.Canvas(), nullptr, Rect(0, 0, 40, 22), testTones(), 0, kind);
        // B = (24, -1, 39, 21), M = 10: up 24 .. 38 x -1 .. 9, down 24 .. 38 x 11 .. 20.
        for (int x = 0; x < 40; ++x) EXPECT_EQ(b.Pixel(x, 10), Paper) << x;
        // B starts at row -1, which the bitmap cuts off, so the first row that can hold ink is 0.
        EXPECT_TRUE(inside(inked(b), Rect(24, 0, 39, 21)));
        // Proof that both buttons reach their outer corners; the check above would also pass for
        // an empty bitmap.
        EXPECT_NE(b.Pixel(24, 0), Paper);
        EXPECT_NE(b.Pixel(24, 11), Paper);
        EXPECT_NE(b.Pixel(38, 20), Paper);
        // An up arrow above, a down arrow below: the narrow row of each points away from the middle.
        auto glyph = [&](int top, int bottom) {
            std::set<std::pair<int, int>> px;
            // Columns 26 .. 36 leave out two bevel columns on each side of 24 .. 38, so that just
            // the arrow is collected.
            for (int y = top; y < bottom; ++y)
                for (int x = 26; x < 37; ++x)
                    if (b.Pixel(x, y) == rgb(clBtnText)) px.insert({x, y});
            return px;
        };
        // The row ranges leave out the bevel in the same way: -1 .. 9 shrinks to 1 .. 7 for the up
        // button and 11 .. 20 to 13 .. 18 for the down button.
        const auto up = glyph(1, 8), down = glyph(13, 19);
        // box() gives an inverted rectangle for an empty set, so the test stops here if an arrow
        // is missing.
        ASSERT_FALSE(up.empty());
        ASSERT_FALSE(down.empty());
        const TRect ub = box(up), db = box(down);
        auto rowWidth = [](const std::set<std::pair<int, int>>& px, int y) {
            int n = 0;
            // The comparison adds 1 for each pixel in row y and 0 for the others.
            for (auto [px_, py] : px) n += py == y;
            return n;
        };
        // Bottom is exclusive, hence the -1 for the last row. The up arrow grows downwards and the
        // down arrow shrinks.
        EXPECT_LT(rowWidth(up, ub.Top), rowWidth(up, ub.Bottom - 1));
        EXPECT_GT(rowWidth(down, db.Top), rowWidth(down, db.Bottom - 1));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Themed parts (Kind 0) without a visual-styles library: drawn by the widget style

TEST(ThemedButtons, ComboAndSpinLookNormalWhenHotOrPressedAndDifferOnlyWhenDisabled)
{
    for (bool spin : {false, true}) {
        SCOPED_TRACE(spin ? "spin" : "combo");
        // One picture per state, indexed by the state number, so that whole images can be compared
        // afterwards.
        TBitmap shots[4];
        for (int state = 0; state <= 3; ++state) {
            makeBitmap(shots[state], 40, 22);
            // No styles object is passed, unlike in the test with the recorder below, so the
            // painter falls back on its default one.
            if (spin) PaintSpinButtons(shots[state].Canvas(), nullptr, Rect(0, 0, 40, 22), testTones(), state, 0);
            else PaintComboButton(shots[state].Canvas(), nullptr, Rect(0, 0, 40, 22), testTones(), state, 0);
        }
        // Checked first, because equal pictures would prove nothing if all of them were blank.
        EXPECT_FALSE(inked(shots[0]).empty());
        EXPECT_EQ(shots[0].Image(), shots[1].Image());
        EXPECT_EQ(shots[0].Image(), shots[2].Image());
        EXPECT_NE(shots[0].Image(), shots[3].Image());
        // The same button rectangles as for the frame-control kinds in a 40 x 22 field: row 0 is
        // the first visible row of the spin buttons, whose rectangle begins at -1.
        EXPECT_TRUE(inside(inked(shots[0]), spin ? Rect(24, 0, 39, 21) : Rect(21, 1, 38, 21)));
    }
}

TEST(ThemedButtons, PushButtonShowsPressedAndDisabled)
{
    TBitmap shots[4];
    for (int state = 0; state <= 3; ++state) {
        makeBitmap(shots[state], 60, 26);
        PaintPushButton(shots[state].Canvas(), nullptr, Rect(3, 3, 57, 23), testTones(), state, 0);
        // The hot state is held to the bounds like the others, but the test makes no demand on
        // whether it looks different from normal.
        EXPECT_TRUE(inside(inked(shots[state]), Rect(3, 3, 57, 23))) << state;
    }
    EXPECT_NE(shots[0].Image(), shots[2].Image());
    EXPECT_NE(shots[0].Image(), shots[3].Image());
}

TEST(ThemedButtons, UnknownClassesAndPartsDrawNothing)
{
    TBitmap b;
    makeBitmap(b, 30, 30);
    // An unknown class, then unknown parts of two known classes. A false result has to come with
    // an untouched canvas, which the ink check after the three calls confirms.
    EXPECT_FALSE(drawThemePart(b.Canvas(), nullptr, "toolbar", 1, 1, Rect(0, 0, 30, 30)));
    EXPECT_FALSE(drawThemePart(b.Canvas(), nullptr, "spin", 5, 1, Rect(0, 0, 30, 30)));
    EXPECT_FALSE(drawThemePart(b.Canvas(), nullptr, "combobox", 2, 1, Rect(0, 0, 30, 30)));
    EXPECT_TRUE(inked(b).empty());
    // BUTTON and Progress are spelled in another case on purpose of the lookup: class names must
    // match regardless of case.
    for (auto [cls, part] : {std::pair{"button", 1}, {"BUTTON", 3}, {"button", 2}, {"header", 1}, {"header", 3}, {"progress", 1}, {"Progress", 3},
                             {"spin", 3}, {"spin", 4}}) {
        // Cleared for each part, so that the ink found below comes from this part and not from the
        // one before.
        makeBitmap(b, 30, 30);
        EXPECT_TRUE(drawThemePart(b.Canvas(), nullptr, cls, part, 1, Rect(5, 5, 25, 25))) << cls << part;
        EXPECT_FALSE(inked(b).empty()) << cls << part;
        EXPECT_TRUE(inside(inked(b), Rect(5, 5, 25, 25))) << cls << part;
    }
}

TEST(ThemedButtons, CheckedAndUncheckedCheckBoxesDiffer)
{
    TBitmap off, on;
    makeBitmap(off, 20, 20);
    makeBitmap(on, 20, 20);
    // The same part with two state numbers, 1 for the empty box and 5 for the checked one. If the
    // state were ignored, both pictures would be equal.
    drawThemePart(off.Canvas(), nullptr, "button", 3, 1, Rect(2, 2, 18, 18));
    drawThemePart(on.Canvas(), nullptr, "button", 3, 5, Rect(2, 2, 18, 18));
    EXPECT_NE(off.Image(), on.Image());
}

// ---------------------------------------------------------------------------------------------------------
// Themed parts through a visual-styles library

// A stand-in library with an active theme that records every part drawn.
struct ThemeRecorder {
    // One drawing call as the library received it. The rectangle is stored by value, since the
    // caller's may be gone when the test looks at it; for the clip rectangle only its presence is
    // kept.
    struct Call {
        std::u16string cls;
        int part, state;
        TRect rect;
        bool clip;
    };
    // The library is reached through plain function pointers that carry no object, so the records
    // are static. They outlive a test case, which is why reset() runs before each round.
    static inline std::vector<Call> calls;
    static inline std::u16string opened;
    static inline int opens = 0, closes = 0;
    static inline QWidget* window = nullptr;

    // The handle is the address of the opened string: non-null, but the same for each class.
    // draw() reads the class name from that string, so the record is right as long as a part is
    // drawn before the next theme is opened.
    static HTHEME open(QWidget* w, const char16_t* cls)
    {
        ++opens;
        window = w;
        opened = cls;
        return reinterpret_cast<HTHEME>(&opened);
    }
    // Counts the call, then returns 0, which is success for an HRESULT.
    static HRESULT close(HTHEME) { return ++closes, 0; }
    static HRESULT draw(HTHEME, QPainter* p, int part, int state, const TRect* r, const TRect* clip)
    {
        calls.push_back({opened, part, state, *r, clip != nullptr});
        // A solid black block gives the test a pixel to look for, which proves that the painter
        // passed in really draws on the bitmap.
        p->fillRect(QRect(r->Left, r->Top, r->Width(), r->Height()), Qt::black);
        return 0;
    }
    static bool active() { return true; }
    // Answers for functions that are looked up but not recorded.
    static HRESULT other() { return 0; }

    // Builds the library from three callables: one that answers true, one that turns a function
    // name into an address, and one that does nothing.
    static TThemeLibrary library()
    {
        return TThemeLibrary{[] { return true; },
                             [](const char* name) -> void* {
                                 if (!strcmp(name, "OpenThemeData")) return reinterpret_cast<void*>(&open);
                                 if (!strcmp(name, "CloseThemeData")) return reinterpret_cast<void*>(&close);
                                 if (!strcmp(name, "DrawThemeBackground")) return reinterpret_cast<void*>(&draw);
                                 if (!strcmp(name, "IsThemeActive")) return reinterpret_cast<void*>(&active);
                                 // No name yields null, so a binder that insists on finding each
                                 // function is satisfied too.
                                 return reinterpret_cast<void*>(&other);
                             },
                             [] {}};
    }
    // Clears the calls, both counters and the window. The opened name stays, as the next open()
    // overwrites it.
    static void reset()
    {
        calls.clear();
        opens = closes = 0;
        window = nullptr;
    }
};

TEST(ThemedButtons, WithALibraryEachPartIsDrawnThroughTheThemeOfItsClass)
{
    TVisualStylesBinder styles("AdvXPVS", ThemeRecorder::library());
    // Binding has to come before ThemeActive(), and the check is fatal: without an active theme
    // the parts would not reach the recorder and each case below would fail for the same reason.
    styles.BindVisualStyles();
    ASSERT_TRUE(styles.ThemeActive());
    QWidget window;
    struct Case {
        const char* what;
        int state;
        std::vector<ThemeRecorder::Call> expected;
    };
    // The push button sends its state plus one, so 0 .. 3 become 1 .. 4. Combo and spin send 1 for
    // normal, hot and pressed alike and 4 for disabled. The spin halves meet at row 9, the up part
    // ending where the down part starts, while the other kinds leave that row free.
    const Case cases[] = {
        {"combo", 0, {{u"combobox", 1, 1, {21, 1, 38, 19}, false}}},
        {"combo", 1, {{u"combobox", 1, 1, {21, 1, 38, 19}, false}}},
        {"combo", 2, {{u"combobox", 1, 1, {21, 1, 38, 19}, false}}},
        {"combo", 3, {{u"combobox", 1, 4, {21, 1, 38, 19}, false}}},
        {"push", 0, {{u"button", 1, 1, {0, 0, 40, 20}, false}}},
        {"push", 1, {{u"button", 1, 2, {0, 0, 40, 20}, false}}},
        {"push", 2, {{u"button", 1, 3, {0, 0, 40, 20}, false}}},
        {"push", 3, {{u"button", 1, 4, {0, 0, 40, 20}, false}}},
        {"spin", 1, {{u"spin", 1, 1, {24, -1, 39, 9}, false}, {u"spin", 2, 1, {24, 9, 39, 19}, false}}},
        {"spin", 3, {{u"spin", 1, 4, {24, -1, 39, 9}, false}, {u"spin", 2, 4, {24, 9, 39, 19}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " state " << c.state);
        ThemeRecorder::reset();
        TBitmap b;
        makeBitmap(b, 40, 20);
        const std::string what = c.what;
        if (what == "combo") PaintComboButton(b.Canvas(), &window, Rect(0, 0, 40, 20), testTones(), c.state, 0, styles);
        else if (what == "push") PaintPushButton(b.Canvas(), &window, Rect(0, 0, 40, 20), testTones(), c.state, 0, styles);
        else PaintSpinButtons(b.Canvas(), &window, Rect(0, 0, 40, 20), testTones(), c.state, 0, styles);
        // Fatal on a mismatch, because the loop below indexes the recorded calls by the expected
        // count.
        ASSERT_EQ(ThemeRecorder::calls.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const auto& got = ThemeRecorder::calls[i];
            const auto& want = c.expected[i];
            EXPECT_TRUE(got.cls == want.cls) << i;
            EXPECT_EQ(got.part, want.part) << i;
            EXPECT_EQ(got.state, want.state) << i;
            EXPECT_EQ(got.rect, want.rect) << i;
            EXPECT_FALSE(got.clip) << i;
        }
        // Opened on the window for each part and closed again.
        EXPECT_EQ(ThemeRecorder::opens, static_cast<int>(c.expected.size()));
        EXPECT_EQ(ThemeRecorder::closes, ThemeRecorder::opens);
        EXPECT_EQ(ThemeRecorder::window, &window);
        // What the library drew reached the bitmap.
        const TRect& r = c.expected[0].rect;
        // The spin rectangle starts at row -1, off the bitmap, so the corner is moved to the first
        // visible pixel: (24, -1) becomes (24, 0).
        EXPECT_EQ(b.Pixel(std::max(0, r.Left), std::max(0, r.Top)), clBlack);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Layered-window calls

// Puts the platform's system lookup back at the end of a test.
struct LookupGuard {
    // SetSystemProcLookup() hands back the lookup it replaces. That one is kept here and set again
    // by the destructor, which also runs when a fatal assertion leaves the test early.
    platform::TSystemProcLookup saved;
    explicit LookupGuard(platform::TSystemProcLookup l) : saved(platform::SetSystemProcLookup(std::move(l))) {}
    ~LookupGuard() { platform::SetSystemProcLookup(saved); }
};

// Stands in for both layered-window functions. It keeps the pointers themselves and not what they
// point to, so a test can tell whether the caller's own arguments arrived or copies of them.
struct LayeredRecorder {
    // What both functions return; the test sets it before each round.
    static inline int result = 1;
    static inline int updates = 0, sets = 0;
    static inline QWidget* window = nullptr;
    static inline QPainter* dest = nullptr;
    static inline const TPoint* destPoint = nullptr;
    static inline const TSize* size = nullptr;
    static inline const QImage* source = nullptr;
    static inline const TPoint* sourcePoint = nullptr;
    static inline TColor key = 0;
    static inline const TBlendFunction* blend = nullptr;
    static inline unsigned flags = 0;
    static inline std::uint8_t alpha = 0;

    static int update(QWidget* w, QPainter* d, const TPoint* dp, const TSize* s, const QImage* src, const TPoint* sp,
                      TColor k, const TBlendFunction* b, unsigned f)
    {
        ++updates;
        window = w, dest = d, destPoint = dp, size = s, source = src, sourcePoint = sp, key = k, blend = b, flags = f;
        return result;
    }
    // Shares window, key, flags and result with update(), so values from one call must be checked
    // before the other is made.
    static int set(QWidget* w, TColor k, std::uint8_t a, unsigned f)
    {
        ++sets;
        window = w, key = k, alpha = a, flags = f;
        return result;
    }
};

TEST(LayeredWindows, WithoutTheModuleOrTheFunctionTheCallsSucceedAndDoNothing)
{
    QWidget w;
    // A known size and position, to be compared at the end as proof that the window was not
    // touched.
    w.resize(50, 40);
    w.move(5, 6);
    const QImage src(8, 8, QImage::Format_ARGB32_Premultiplied);
    const TPoint dp{100, 100}, sp{0, 0};
    const TSize sz{8, 8};
    const TBlendFunction blend{AC_SRC_OVER, 0, 200, AC_SRC_ALPHA};
    using Lookup = platform::TSystemProcLookup;
    const Lookup noModule = [](const QString&, const char*) -> void* { return nullptr; };
    // The module is there, but only with a function of another name.
    const Lookup otherFunction = [](const QString& m, const char* n) -> void* {
        // Answers for one name that the two wrappers do not ask for, so the module exists but
        // their own lookups come back null.
        return m == "USER32.DLL" && !strcmp(n, "SetWindowRgn") ? reinterpret_cast<void*>(&LayeredRecorder::set) : nullptr;
    };
    for (const Lookup& l : {noModule, otherFunction}) {
        // Lives for one round of the loop, so each lookup is removed before the next is installed.
        LookupGuard guard(l);
        // True although nothing happens: a missing function counts as success for the caller.
        EXPECT_TRUE(UpdateLayeredWindowDyn(&w, nullptr, &dp, &sz, &src, &sp, 0, &blend, ULW_ALPHA));
        EXPECT_TRUE(SetLayeredWindowAttributesDyn(&w, 0, 100, LWA_ALPHA));
        // Even a call the real function would refuse.
        EXPECT_TRUE(UpdateLayeredWindowDyn(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0xFF));
    }
    // Position, size, opacity and layered picture are all as before, so the calls did not fall
    // through to this platform's own functions.
    EXPECT_EQ(w.pos(), QPoint(5, 6));
    EXPECT_EQ(w.size(), QSize(50, 40));
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);
    EXPECT_TRUE(platform::LayeredWindowPicture(&w).isNull());
}

TEST(LayeredWindows, ArgumentsPassUnchangedAndTheResultIsWhetherTheFunctionReturnedNonZero)
{
    // Declared before the guard, so it is destroyed after it. The installed lookup writes to this
    // list by reference and must be gone first.
    std::vector<std::pair<QString, std::string>> asked;
    LookupGuard guard([&asked](const QString& m, const char* n) -> void* {
        asked.emplace_back(m, n);
        if (!strcmp(n, "UpdateLayeredWindow")) return reinterpret_cast<void*>(&LayeredRecorder::update);
        if (!strcmp(n, "SetLayeredWindowAttributes")) return reinterpret_cast<void*>(&LayeredRecorder::set);
        return nullptr;
    });
    QWidget w;
    QImage src(4, 4, QImage::Format_ARGB32_Premultiplied);
    // Just a recognisable non-null address. The recorder stores it without following it, so no
    // painter is needed.
    QPainter* const dc = reinterpret_cast<QPainter*>(0x10);
    const TPoint dp{1, 2}, sp{3, 4};
    const TSize sz{5, 6};
    const TBlendFunction blend{AC_SRC_OVER, 0, 192, AC_SRC_ALPHA};
    // 7 shows that each non-zero result counts as true and not only 1; 0 is the failure.
    for (int result : {1, 7, 0}) {
        SCOPED_TRACE(result);
        LayeredRecorder::result = result;
        const bool ok = UpdateLayeredWindowDyn(&w, dc, &dp, &sz, &src, &sp, 0x123456, &blend, ULW_ALPHA | ULW_COLORKEY);
        EXPECT_EQ(ok, result != 0);
        EXPECT_EQ(LayeredRecorder::window, &w);
        EXPECT_EQ(LayeredRecorder::dest, dc);
        EXPECT_EQ(LayeredRecorder::destPoint, &dp);
        EXPECT_EQ(LayeredRecorder::size, &sz);
        EXPECT_EQ(LayeredRecorder::source, &src);
        EXPECT_EQ(LayeredRecorder::sourcePoint, &sp);
        EXPECT_EQ(LayeredRecorder::key, 0x123456u);
        EXPECT_EQ(LayeredRecorder::blend, &blend);
        EXPECT_EQ(LayeredRecorder::flags, ULW_ALPHA | ULW_COLORKEY);

        // Different key and alpha values from the call above, so that leftovers in the shared
        // fields cannot pass for this call's arguments.
        EXPECT_EQ(SetLayeredWindowAttributesDyn(&w, 0xABCDEF, 192, LWA_ALPHA | LWA_COLORKEY), result != 0);
        EXPECT_EQ(LayeredRecorder::window, &w);
        EXPECT_EQ(LayeredRecorder::key, 0xABCDEFu);
        EXPECT_EQ(LayeredRecorder::alpha, 192);
        EXPECT_EQ(LayeredRecorder::flags, LWA_ALPHA | LWA_COLORKEY);
    }
    // Looked up afresh at every call, in the window manager's module.
    EXPECT_EQ(asked.size(), 6u);
    for (const auto& [module, name] : asked) EXPECT_EQ(module, "USER32.DLL");
    EXPECT_EQ(asked[0].second, "UpdateLayeredWindow");
    EXPECT_EQ(asked[1].second, "SetLayeredWindowAttributes");
}

TEST(LayeredWindows, ThisPlatformsFunctionsWorkOnTopLevelWindowsAndRefuseOthers)
{
    // No guard is installed here, so the calls reach the platform's regular lookup. That depends
    // on the tests above having restored it.
    QWidget top;
    top.resize(30, 20);
    // Having a parent makes this a child widget, the kind of window both functions have to refuse.
    QWidget child(&top);
    QImage src(6, 4, QImage::Format_ARGB32_Premultiplied);
    // Fully opaque, so premultiplied and plain colour values are the same and the pixel can be
    // compared exactly later.
    src.fill(qRgba(0, 0, 200, 255));
    const TPoint dp{40, 50};
    const TSize sz{6, 4};
    const TBlendFunction blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

    EXPECT_TRUE(SetLayeredWindowAttributesDyn(&top, 0, 128, LWA_ALPHA));
    // The alpha byte becomes a fraction of 255: 128 gives about 0.502, not 0.5.
    EXPECT_NEAR(top.windowOpacity(), 128 / 255.0, 1e-9);
    EXPECT_FALSE(SetLayeredWindowAttributesDyn(&child, 0, 128, LWA_ALPHA));
    EXPECT_FALSE(SetLayeredWindowAttributesDyn(nullptr, 0, 128, LWA_ALPHA));

    // A single call moves the window, resizes it from 30 x 20 to the given 6 x 4 and stores the
    // picture. The source point may be null.
    EXPECT_TRUE(UpdateLayeredWindowDyn(&top, nullptr, &dp, &sz, &src, nullptr, 0, &blend, ULW_ALPHA));
    EXPECT_EQ(top.pos(), QPoint(40, 50));
    EXPECT_EQ(top.size(), QSize(6, 4));
    EXPECT_EQ(platform::LayeredWindowPicture(&top).pixel(2, 2), qRgba(0, 0, 200, 255));
    EXPECT_FALSE(UpdateLayeredWindowDyn(&child, nullptr, &dp, &sz, &src, nullptr, 0, &blend, ULW_ALPHA));
    // ULW_ALPHA needs its blend function.
    EXPECT_FALSE(UpdateLayeredWindowDyn(&top, nullptr, nullptr, &sz, &src, nullptr, 0, nullptr, ULW_ALPHA));
}

// ---------------------------------------------------------------------------------------------------------
// What people see

TEST(PaintSheet, EverythingDrawnOnOneSheet)
{
    InitLbButtonResources();
    // The sheet is meant for the eye: no pixel on it is compared, and the test fails only when a
    // picture cannot be written or read back.
    TBitmap sheet;
    makeBitmap(sheet, 640, 620, 0xF0F0F0);
    TCanvas& c = sheet.Canvas();
    c.Font().SetColor(clBlack);
    c.Brush().SetStyle(bsClear);
    // Sets brush and text colour on each call, because the painters between two labels may leave
    // others behind. The clear brush keeps the text from getting a filled box.
    auto label = [&](int x, int y, const QString& t) {
        c.Brush().SetStyle(bsClear);
        c.Font().SetColor(clBlack);
        c.TextOut(x, y, t);
    };

    // Colour arithmetic: swatches of a base colour darkened, lightened, halved and interpolated.
    label(10, 6, "ScaleColorPercent -60 .. +60, HalveColor");
    const TColor base = 0x4080C0;
    // Thirteen swatches in steps of 10 percent, 20 pixels wide with gaps of 2. The seventh, i = 6,
    // is 0 percent and shows the base colour for comparison.
    for (int i = 0; i <= 12; ++i) FillRectColor(c, Rect(10 + i * 22, 22, 30 + i * 22, 42), ScaleColorPercent(base, -60 + i * 10));
    FillRectColor(c, Rect(300, 22, 320, 42), HalveColor(base));
    FillRectColor(c, Rect(322, 22, 342, 42), HalveColor(clWhite));
    label(10, 48, "InterpolateColor red -> blue, 0 .. 10; Max = Min");
    for (int i = 0; i <= 10; ++i) FillRectColor(c, Rect(10 + i * 22, 64, 30 + i * 22, 84), InterpolateColor(clRed, clBlue, 0, 10, i));
    // The range 5 .. 5 has no length, so a plain proportion would divide by zero; the swatch shows
    // which colour comes out instead.
    FillRectColor(c, Rect(260, 64, 280, 84), InterpolateColor(clRed, clBlue, 5, 5, 3));

    // Gradients.
    label(10, 92, "FillGradient 16 / 64 / 128 steps, horizontal and vertical; one colour none");
    FillGradient(c, 0x00FFFF, 0x0000C0, 16, Rect(10, 108, 130, 138), true);
    FillGradient(c, 0xFFFFFF, 0x804000, 64, Rect(140, 108, 260, 138), true);
    FillGradient(c, 0xF0E0D0, 0x603010, 128, Rect(270, 108, 300, 188), false);
    FillGradient(c, clNone, 0x00A000, 128, Rect(310, 108, 340, 138), true);
    // More steps than the rectangle has rows, so there cannot be more than one band per pixel row.
    FillGradient(c, 0xFFFFFF, 0x000000, 128, Rect(350, 108, 360, 118), false);  // 10 bands

    label(10, 190, "PaintGradientCell: gradient, mirror (v / h), solid, border only, side borders");
    // Six cells in the order of the label. Two further colours in place of clNone make the
    // mirrored cells, and a second colour of clNone makes the solid one.
    PaintGradientCell(c, Rect(10, 206, 90, 230), 0xFCE1CB, 0xE0A57D, clNone, clNone, true, 0x962D00, false, true);
    PaintGradientCell(c, Rect(100, 206, 180, 230), 0xFDEADA, 0xF8D4B6, 0xF4C298, 0xFCE6D3, true, 0x962D00, false, true);
    PaintGradientCell(c, Rect(190, 206, 270, 230), 0xFDEADA, 0xF8D4B6, 0xF4C298, 0xFCE6D3, false, 0x962D00, true, true);
    PaintGradientCell(c, Rect(280, 206, 360, 230), 0xC0FFC0, clNone, clNone, clNone, true, 0x008000, false, true);
    PaintGradientCell(c, Rect(370, 206, 450, 230), 0xC0FFC0, 0x00A000, clNone, clNone, true, 0x0000C0, false, false);
    PaintGradientCell(c, Rect(460, 206, 540, 230), 0xE0E0E0, 0xA0A0A0, clNone, clNone, false, 0x0000C0, true, true);

    // Office button faces, kinds 0 .. 3 side by side and a row of segments.
    label(10, 238, "PaintOfficeButtonFace kinds 0, 1, 2, 3; segments 1 + 3 + 2; solid");
    // The same value as the sheet's background, so what a face paints in its outer colour blends
    // into the surroundings.
    const TColor outer = 0xF0F0F0;
    auto face = [&](int l, int r, int kind, TColor col, TColor to) {
        PaintOfficeButtonFace(c, col, to, 0xF4C298, 0xFCE6D3, 0xFFFFFF, 0xF0D8C0, 0x962D00, 0xC08060, outer,
                              Rect(l, 254, r, 278), kind);
    };
    face(10, 70, 0, 0xFDEADA, 0xF8D4B6);
    face(80, 140, 1, 0xFDEADA, 0xF8D4B6);
    face(150, 210, 2, 0xFDEADA, 0xF8D4B6);
    face(220, 280, 3, 0xFDEADA, 0xF8D4B6);
    // Three faces that touch at 350 and 400, with kinds 1, 3 and 2 from left to right, so they
    // read as one segmented button.
    face(300, 350, 1, 0xFDEADA, 0xF8D4B6);
    face(350, 400, 3, 0xFDEADA, 0xF8D4B6);
    face(400, 450, 2, 0xFDEADA, 0xF8D4B6);
    PaintOfficeButtonFace(c, 0xE8D0B8, clNone, clNone, clNone, 0xFFFFFF, 0xF0D8C0, 0x962D00, 0xC08060, outer,
                          Rect(470, 254, 530, 278), 0);

    label(10, 284, "Small arrows; resource bitmaps on yellow / aqua");
    PaintSmallDownArrow(c, 20, 306, clBlack);
    PaintSmallDownArrow(c, 40, 306, 0x0000C0);
    DrawResourceBitmapTransparent(c, clYellow, Rect(60, 300, 90, 330), "LBOK");
    DrawResourceBitmapTransparent(c, clAqua, Rect(100, 300, 130, 330), "LBCANCEL");

    // Cell buttons: per kind a row of the four states, combo, push and spin.
    const TColorTones tones{{0xF5F0EB, 0xC0A080, 0x404040}, {}, {0xE0C8B0, 0x906030, 0x000000},
                            {0xFAE8D8, 0xB08050, 0x202020}, {0xE8E8E8, 0xB0B0B0, 0x909090}};
    const char* kinds[] = {"Kind 0 (style)", "Kind 1 (classic)", "Kind 2 (flat)", "Kind 3 (tones)"};
    for (int kind = 0; kind <= 3; ++kind) {
        // Rows are 54 apart. Kind 3 starts at 340 + 162 = 502 and its buttons end at 540, clear of
        // the next label at 556.
        const int y = 340 + kind * 54;
        label(10, y, QString::fromLatin1(kinds[kind]) + "  normal / hot / pressed / disabled");
        for (int state = 0; state <= 3; ++state) {
            // Four columns, 156 apart. The last starts at 478 and its spin field ends at 628,
            // inside the 640 pixels of the sheet.
            const int x = 10 + state * 156;
            // Combo and spin paint just the button at the right end of their field, so a white
            // field is laid down first. The push button covers its own rectangle and needs none.
            FillRectColor(c, Rect(x, y + 16, x + 60, y + 38), clWhite);
            PaintComboButton(c, nullptr, Rect(x, y + 16, x + 60, y + 38), tones, state, kind);
            PaintPushButton(c, nullptr, Rect(x + 64, y + 16, x + 114, y + 38), tones, state, kind);
            FillRectColor(c, Rect(x + 118, y + 16, x + 150, y + 38), clWhite);
            PaintSpinButtons(c, nullptr, Rect(x + 118, y + 16, x + 150, y + 38), tones, state, kind);
        }
    }
    label(330, 284, "Themed parts: check, radio, header, progress");
    drawThemePart(c, nullptr, "button", 3, 1, Rect(330, 302, 346, 318));
    drawThemePart(c, nullptr, "button", 3, 5, Rect(350, 302, 366, 318));
    drawThemePart(c, nullptr, "button", 2, 5, Rect(370, 302, 386, 318));
    drawThemePart(c, nullptr, "header", 1, 1, Rect(392, 300, 470, 320));
    drawThemePart(c, nullptr, "progress", 1, 1, Rect(476, 302, 560, 318));
    // Drawn after the bar and two pixels inside its left, top and bottom edges; the other order
    // would let the bar cover it.
    drawThemePart(c, nullptr, "progress", 3, 1, Rect(478, 304, 520, 316));

    // The classic pieces the frame-control kinds are made of.
    label(10, 556, "Classic frame controls and edges: check, checked, 3-state, radio, radio checked; raised, sunken, etched, bump");
    const unsigned checks[] = {DFCS_BUTTONCHECK, DFCS_BUTTONCHECK | DFCS_CHECKED, DFCS_BUTTON3STATE | DFCS_CHECKED,
                               DFCS_BUTTONRADIO, DFCS_BUTTONRADIO | DFCS_CHECKED};
    for (int i = 0; i < 5; ++i) {
        TRect r = Rect(10 + i * 20, 574, 23 + i * 20, 587);
        DrawFrameControl(c, r, DFC_BUTTON, checks[i]);
        // The same five controls again in a second row, with the inactive flag added.
        TRect d = Rect(10 + i * 20, 592, 23 + i * 20, 605);
        DrawFrameControl(c, d, DFC_BUTTON, checks[i] | DFCS_INACTIVE);
    }
    const unsigned edges[] = {EDGE_RAISED, EDGE_SUNKEN, EDGE_ETCHED, EDGE_BUMP};
    for (int i = 0; i < 4; ++i) {
        TRect r = Rect(130 + i * 40, 574, 164 + i * 40, 600);
        // BF_RECT asks for all four sides and BF_MIDDLE for a filled interior.
        DrawEdge(c, r, edges[i], BF_RECT | BF_MIDDLE);
    }
    const unsigned arrows[] = {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT,
                               DFCS_SCROLLDOWN | DFCS_PUSHED, DFCS_SCROLLDOWN | DFCS_INACTIVE};
    for (int i = 0; i < 6; ++i) {
        TRect r = Rect(300 + i * 20, 574, 317 + i * 20, 592);
        DrawFrameControl(c, r, DFC_SCROLL, arrows[i]);
    }
    c.Pen().SetColor(0x800000);
    c.Brush().SetColor(0xF0C080);
    // label() leaves the brush clear, so a solid style is asked for again; otherwise the shapes
    // could come out as bare outlines.
    c.Brush().SetStyle(bsSolid);
    c.Ellipse(440, 572, 470, 602);
    c.Ellipse(476, 576, 516, 598);
    c.Polygon({Point(524, 600), Point(544, 572), Point(564, 600)});

    // Saving an image does not create missing folders, so the directory is made first.
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    const QString path = QStringLiteral(CFG_SCREENS_DIR "/foundation_paint.png");
    ASSERT_TRUE(sheet.Image().save(path));
    // Reads the file back, which shows that what was written is a picture that can be decoded.
    EXPECT_FALSE(QImage(path).isNull());
    // Parts of the sheet four times as large, to see single pixels.
    const struct {
        const char* name;
        QRect part;
    } zooms[] = {{"foundation_paint_zoom_colours", QRect(0, 0, 320, 240)},
                 {"foundation_paint_zoom_buttons", QRect(0, 236, 320, 320)},
                 {"foundation_paint_zoom_right", QRect(320, 236, 320, 320)},
                 {"foundation_paint_zoom_classic", QRect(0, 552, 320, 68)},
                 {"foundation_paint_zoom_shapes", QRect(290, 552, 320, 68)}};
    for (const auto& z : zooms) {
        // Fast scaling repeats pixels without blending, so each becomes a sharp 4 x 4 block; a 320
        // x 240 part gives a 1280 x 960 picture.
        const QImage zoom = sheet.Image().copy(z.part).scaled(z.part.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        EXPECT_TRUE(zoom.save(QStringLiteral(CFG_SCREENS_DIR "/") + z.name + ".png")) << z.name;
    }
}

}  // namespace
