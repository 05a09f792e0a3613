// Button faces: colour presets, hot-colour blending, gradient bands, glyph cells, borders, caption fitting and
// glyph layout, checked on the painted pixels.
#include "controls/foundation/LbButtons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

namespace {

// The colour stands for "not painted": paint() and strip() fill with it first, so a pixel that
// still holds it was left alone by the face or belongs to a glyph's see-through frame. The faces
// and inks under test must not use it themselves. Colour values here hold red in the lowest byte,
// so 0x0000FF is red and 0xFF0000 is blue.
constexpr TColor Magenta = 0xFF00FF;

TFont blackFont()
{
    TFont f;
    f.SetColor(clBlack);
    return f;
}

// A face painted on a magenta bitmap (what the button does for its transparent styles).
std::unique_ptr<TBitmap> paint(const TLbButtonFace& face)
{
    // The bitmap takes its size from the face, so W and H must be set before the call. The
    // background goes on before the face; without it the see-through corners and margins could not
    // be told from painted ones.
    auto b = std::make_unique<TBitmap>();
    b->SetSize(face.W, face.H);
    b->Canvas().Brush().SetColor(Magenta);
    b->Canvas().FillRect(Rect(0, 0, face.W, face.H));
    DrawButtonFace(b->Canvas(), face);
    return b;
}

// Inclusive box of the pixels that satisfy pred, inside [x0, x1] x [y0, y1]; nullopt when none.
template <class Pred>
std::optional<TRect> boxWhere(const TBitmap& b, Pred pred, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1)
{
    // A negative x1 or y1 means "up to the last column or row". The caller can thus give a start
    // without knowing the bitmap's size.
    if (x1 < 0) x1 = b.Width() - 1;
    if (y1 < 0) y1 = b.Height() - 1;
    std::optional<TRect> r;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (!pred(b.Pixel(x, y))) continue;
            // The first hit seeds the box with a single pixel, so the minimum and maximum steps
            // below have a real value to start from. Without a hit the result stays empty, which
            // the tests use to prove that a colour is absent.
            if (!r) r = TRect{x, y, x, y};
            r->Left = std::min(r->Left, x);
            r->Top = std::min(r->Top, y);
            // Right and Bottom name the last matching pixel, while the rectangles given to
            // FillRect end one past it. A fill of Rect(1, 1, 9, 7) is therefore reported as {1, 1,
            // 8, 6}.
            r->Right = std::max(r->Right, x);
            r->Bottom = std::max(r->Bottom, y);
        }
    return r;
}

std::optional<TRect> boxOf(const TBitmap& b, TColor c)
{
    return boxWhere(b, [c](TColor p) { return p == c; });
}

bool samePixels(const TBitmap& a, const TBitmap& b)
{
    // Bitmaps of different size count as different. The early return also keeps the loops below
    // from reading b outside its bounds.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

// A strip of n cells of w x h, each a solid colour inside a magenta frame (so every cell's bottom-left
// pixel is see-through).
std::unique_ptr<TBitmap> strip(int w, int h, std::initializer_list<TColor> colours)
{
    auto b = std::make_unique<TBitmap>();
    b->SetSize(w * static_cast<int>(colours.size()), h);
    b->Canvas().Brush().SetColor(Magenta);
    b->Canvas().FillRect(Rect(0, 0, b->Width(), h));
    int i = 0;
    for (TColor c : colours) {
        b->Canvas().Brush().SetColor(c);
        // Cell i fills all but a one-pixel edge. With w = 10 and h = 8, the second cell covers
        // columns 11 to 18 and rows 1 to 6, and columns 10 and 19 stay magenta.
        b->Canvas().FillRect(Rect(i * w + 1, 1, (i + 1) * w - 1, h - 1));
        ++i;
    }
    return b;
}

// The running channel values of DrawFaceGradient after i bands.
TColor bandColour(TColor from, TColor to, int band)
{
    // Each of the three channels runs on its own, from the lowest byte up, and is put back at its
    // own place. From 0x0000FF to 0x00FF00 at band 10, red falls to 255 - 82.26 = 172 and green
    // rises to 82.
    TColor out = 0;
    for (int k = 0; k < 3; ++k) {
        const int f = (from >> (8 * k)) & 0xFF, t = (to >> (8 * k)) & 0xFF;
        double v = f;
        const double step = (t - f) / 31.0;
        // The step is added band by band rather than multiplied, so that the rounding of the
        // running sum is the same as in the painting. The cut to an integer comes last; a tiny
        // difference just below a whole number would change the channel by one.
        for (int i = 0; i < band; ++i) v += step;
        out |= static_cast<TColor>(static_cast<int>(v)) << (8 * k);
    }
    return out;
}

TLbButtonFace baseFace(int w, int h, TLbButtonStyle style)
{
    // Fields not set here keep the defaults of TLbButtonFace; each test then changes just what it
    // is about. The face colour is light and the font black, so the tests can find text by its low
    // red channel.
    TLbButtonFace f;
    f.W = w;
    f.H = h;
    f.Style = style;
    f.Color = 0xEDF7F8;
    f.LightColor = 0xFFFFFF;
    f.ShadowColor = 0x808080;
    f.Font = blackFont();
    return f;
}

// ---------------------------------------------------------------------------------------------------------

TEST(ColorStyles, PresetTable)
{
    struct Row {
        TLbColorStyle style;
        TColor face, light, shadow, down, hot;
        bool flat, modern, quicken;
        TColor font;
    };
    // clNone in the down or hot column means that the style brings no such colour. The face tests
    // below show the effect: without a hot or down colour the button keeps the colour it would
    // have had otherwise.
    const Row rows[] = {
        {lcsGold, 0x00C0C0, 0x00FFFF, 0x008080, clNone, 0x00DFDF, false, true, false, 0x000000},
        {lcsChrome, 0xC0C0C0, 0xFFFFFF, 0x808080, clNone, clNone, false, true, false, 0x000000},
        {lcsBlue, 0xFF8000, 0xFFFF00, 0xFF0000, clNone, clNone, false, true, false, 0x000000},
        {lcsRed, 0x0000FF, 0xC0C0FF, 0x0000C0, clNone, clNone, false, true, false, 0x000000},
        {lcsUltraFlat1, clBtnFace, 0xB59284, 0xB59284, 0xB59284, 0xDED3D6, true, false, false, 0x000000},
        {lcsUltraFlat2, clBtnFace, 0x000000, 0x000000, 0x24DABC, 0x8CF6E4, true, false, false, 0x000000},
        {lcsUltraFlatXP, 0xD1D8DB, 0xB59284, 0xB59285, 0xB59285, 0xD2BDB6, true, false, false, 0x000000},
        {lcsAqua, 0xECCE94, 0xFCE6D4, 0x000000, clNone, clNone, false, true, false, 0x000000},
        {lcsDefault, clBtnFace, 0xFFFFFF, 0x808080, clNone, clNone, false, false, false, 0x000000},
        {lcsQuicken, 0x603000, 0xC0C0C0, 0xC0C0C0, 0xAD6529, 0xCEAE9C, false, false, true, 0xFFFFFF},
    };
    for (const Row& r : rows) {
        TLbStyleColors c;
        // The flags and the font colour start with values that most rows do not expect, so a
        // preset that left one of them untouched would show up as a leftover here.
        c.Flat = true;
        c.Modern = true;
        c.Quicken = true;
        c.FontColor = 0x123456;
        GetColorStyleColors(r.style, c);
        EXPECT_EQ(c.Color, r.face) << r.style;
        EXPECT_EQ(c.LightColor, r.light) << r.style;
        EXPECT_EQ(c.ShadowColor, r.shadow) << r.style;
        EXPECT_EQ(c.ColorWhenDown, r.down) << r.style;
        EXPECT_EQ(c.HotTrackColor, r.hot) << r.style;
        EXPECT_EQ(c.Flat, r.flat) << r.style;
        EXPECT_EQ(c.Modern, r.modern) << r.style;
        EXPECT_EQ(c.Quicken, r.quicken) << r.style;
        EXPECT_EQ(c.FontColor, r.font) << r.style;
    }
}

TEST(ColorStyles, CustomKeepsTheColoursButClearsTheFlags)
{
    // The five colours get distinct values, so a mix-up between two fields would be noticed. The
    // font colour is the exception to "keeps": it starts white and must come back black, along
    // with the three cleared flags.
    TLbStyleColors c;
    c.Color = 0x010203;
    c.LightColor = 0x040506;
    c.ShadowColor = 0x070809;
    c.ColorWhenDown = 0x0A0B0C;
    c.HotTrackColor = 0x0D0E0F;
    c.Flat = true;
    c.Modern = true;
    c.Quicken = true;
    c.FontColor = 0xFFFFFF;
    GetColorStyleColors(lcsCustom, c);
    EXPECT_EQ(c.Color, 0x010203u);
    EXPECT_EQ(c.LightColor, 0x040506u);
    EXPECT_EQ(c.ShadowColor, 0x070809u);
    EXPECT_EQ(c.ColorWhenDown, 0x0A0B0Cu);
    EXPECT_EQ(c.HotTrackColor, 0x0D0E0Fu);
    EXPECT_FALSE(c.Flat);
    EXPECT_FALSE(c.Modern);
    EXPECT_FALSE(c.Quicken);
    EXPECT_EQ(c.FontColor, 0x000000u);
}

TEST(BlendHotTrack, EighthsWithTruncation)
{
    // The step counts eighths of the way to the hot colour: 0 gives the base colour exactly, 8 the
    // hot colour exactly, and each channel in between is cut down, not rounded.
    EXPECT_EQ(BlendHotTrackColor(0x000000, 0xFFFFFF, 4), 0x7F7F7Fu);  // 127.5 truncated
    EXPECT_EQ(BlendHotTrackColor(0xEDF7F8, 0x00FFFF, 0), 0xEDF7F8u);
    EXPECT_EQ(BlendHotTrackColor(0xEDF7F8, 0x00FFFF, 8), 0x00FFFFu);
    // Per channel: 0xF8 * 5/8 + 0xFF * 3/8 = 250.625; 0xF7 -> 250.0; 0xED * 5/8 + 0 = 148.125.
    EXPECT_EQ(BlendHotTrackColor(0xEDF7F8, 0x00FFFF, 3), (148u << 16) | (250u << 8) | 250u);
    // System colours are resolved first; steps outside 0..8 count as the nearest end.
    EXPECT_EQ(BlendHotTrackColor(clBtnFace, 0x00FFFF, 0), platform::ColorToRGB(clBtnFace));
    EXPECT_EQ(BlendHotTrackColor(0x000000, 0xFFFFFF, 12), 0xFFFFFFu);
    EXPECT_EQ(BlendHotTrackColor(0x000000, 0xFFFFFF, -3), 0x000000u);
}

TEST(FaceGradient, BandRowsOfAModernButtonTwentyThreeHigh)
{
    // top and bottom are what the gradient is given, with bottom one past the last row; firstRow
    // and lastRow are the painted rows, both included. The pairs share the row where the upper
    // band ends and the lower one starts, so there is neither a gap nor an overlap.
    struct Case {
        int top, bottom, firstRow, lastRow;
    };
    // H = 23: H div 4 = 5; pressed adds one.
    const Case cases[] = {{2, 5, 2, 4}, {5, 22, 5, 21}, {2, 6, 2, 5}, {6, 22, 6, 21}};
    for (const Case& c : cases) {
        TBitmap b;
        b.SetSize(40, 23);
        b.Canvas().Brush().SetColor(Magenta);
        b.Canvas().FillRect(Rect(0, 0, 40, 23));
        // The pen is solid before the call and must be solid after it, because outlines drawn
        // later on the same canvas use it. A pen left clear would make them vanish.
        b.Canvas().Pen().SetColor(0x00FF00);
        DrawFaceGradient(b.Canvas(), 0x0000FF, 0x00FF00, 2, c.top, 38, c.bottom);
        // Any pixel that is not magenta counts as painted. This is reliable here because the bands
        // run from red to green with blue at zero, so none of them can equal magenta. The right
        // edge 38 is exclusive as well, which makes column 37 the last one.
        const auto box = boxWhere(b, [](TColor p) { return p != Magenta; });
        ASSERT_TRUE(box) << c.top;
        EXPECT_EQ(*box, (TRect{2, c.firstRow, 37, c.lastRow})) << c.top << ".." << c.bottom;
        EXPECT_EQ(b.Canvas().Pen().Style(), psSolid);  // restored
    }
}

TEST(FaceGradient, ColoursRunThroughThirtyOneBands)
{
    TBitmap b;
    // With 31 rows for 31 bands each band gets a row of its own, so every running value can be
    // read back. The end colour itself does not appear: the last row shows band 30, one step short
    // of it.
    b.SetSize(4, 31);
    DrawFaceGradient(b.Canvas(), 0x000000, 0x0000FF, 0, 0, 4, 31);
    // One row per band: row i shows band i; band 31 starts at the bottom and paints nothing.
    for (int row = 0; row < 31; ++row) EXPECT_EQ(b.Pixel(1, row), bandColour(0x000000, 0x0000FF, row)) << row;
    EXPECT_EQ(b.Pixel(0, 30), 0x0000F6u);  // 30 * 255 / 31 = 246.8, truncated
}

TEST(GlyphCell, DrawsTheChosenImageSeeThroughAtItsBottomLeftColour)
{
    const auto glyph = strip(10, 8, {0x0000FF, 0x00FF00});
    TBitmap b;
    b.SetSize(20, 20);
    b.Canvas().Brush().SetColor(0xFFFFFF);
    b.Canvas().FillRect(Rect(0, 0, 20, 20));
    // The source offset 10 picks the second cell, which is drawn at (3, 4). Its coloured part
    // starts one pixel in, so it lands on columns 4 to 11 and rows 5 to 10. The first cell's red
    // and the magenta frame must not reach the canvas.
    DrawGlyphCell(b.Canvas(), *glyph, 3, 4, 10, 10, 8);
    EXPECT_EQ(boxOf(b, 0x00FF00), (TRect{4, 5, 11, 10}));
    EXPECT_FALSE(boxOf(b, 0x0000FF));
    EXPECT_FALSE(boxOf(b, Magenta));
    EXPECT_EQ(b.Pixel(3, 4), 0xFFFFFFu);
}

TEST(GlyphCell, OneImageStripShowsThatImageForTheDisabledSource)
{
    const auto glyph = strip(10, 8, {0x0000FF});
    TBitmap b;
    b.SetSize(20, 20);
    b.Canvas().Brush().SetColor(0xFFFFFF);
    b.Canvas().FillRect(Rect(0, 0, 20, 20));
    // The source offset 10 lies past the end of this 10-pixel strip. The drawing then falls back
    // to the first image, so a button with a single picture still shows it when the second one is
    // asked for.
    DrawGlyphCell(b.Canvas(), *glyph, 0, 0, 10, 10, 8);
    EXPECT_EQ(boxOf(b, 0x0000FF), (TRect{1, 1, 8, 6}));
}

TEST(GlyphCell, EmptyOrNegativeCellsDrawNothing)
{
    const auto glyph = strip(10, 8, {0x0000FF});
    TBitmap b;
    b.SetSize(20, 20);
    b.Canvas().Brush().SetColor(0xFFFFFF);
    b.Canvas().FillRect(Rect(0, 0, 20, 20));
    // Three ways to have nothing to draw: a zero width, negative sizes, and a bitmap without any
    // pixels. Each must return without touching the white canvas.
    DrawGlyphCell(b.Canvas(), *glyph, 0, 0, 0, 0, 8);
    DrawGlyphCell(b.Canvas(), *glyph, 0, 0, 0, -5, -5);
    TBitmap empty;
    DrawGlyphCell(b.Canvas(), empty, 0, 0, 0, 10, 10);
    EXPECT_EQ(boxWhere(b, [](TColor p) { return p != 0xFFFFFF; }), std::nullopt);
}

// ---------------------------------------------------------------------------------------------------------
// Backgrounds and borders

TEST(ButtonFace, NormalAndEncartaBorders)
{
    for (TLbButtonStyle style : {bsNormal, bsEncarta}) {
        for (bool down : {false, true}) {
            TLbButtonFace f = baseFace(30, 20, style);
            // Light and shadow get strong colours that differ from each other and from both face
            // colours, so each border pixel tells which line painted it.
            f.LightColor = 0x0000FF;
            f.ShadowColor = 0x00FF00;
            f.ColorWhenDown = 0x0080FF;
            f.Down = down;
            const auto b = paint(f);
            // Pressing swaps the two edge colours: the top and left edges take the shadow colour,
            // the bottom and right edges the light one.
            const TColor lit = down ? f.ShadowColor : f.LightColor, dark = down ? f.LightColor : f.ShadowColor;
            const TColor face = down ? 0x0080FF : 0xEDF7F8;
            SCOPED_TRACE(testing::Message() << "style " << style << " down " << down);
            // The corner pixels pin down which line owns them: bottom left belongs to the lit
            // edge, top right and bottom right to the dark one. Drawing the lines in another order
            // or with other end points would change these pixels first.
            EXPECT_EQ(b->Pixel(0, 19), lit);  // the start of the border
            EXPECT_EQ(b->Pixel(0, 5), lit);
            EXPECT_EQ(b->Pixel(0, 0), lit);
            EXPECT_EQ(b->Pixel(28, 0), lit);
            EXPECT_EQ(b->Pixel(29, 0), dark);
            EXPECT_EQ(b->Pixel(29, 19), dark);
            EXPECT_EQ(b->Pixel(1, 19), dark);
            EXPECT_EQ(b->Pixel(1, 1), face);
            EXPECT_EQ(b->Pixel(28, 18), face);
        }
    }
}

TEST(ButtonFace, OldStyleBorders)
{
    // A system colour is an index, not a pixel value, so it must be resolved before it can be
    // compared with what was painted.
    const TColor dk = platform::ColorToRGB(cl3DDkShadow);
    TLbButtonFace f = baseFace(30, 20, bsOld);
    f.LightColor = 0x0000FF;
    f.ShadowColor = 0x00FF00;
    const auto up = paint(f);
    EXPECT_EQ(up->Pixel(0, 0), f.LightColor);
    EXPECT_EQ(up->Pixel(28, 0), f.LightColor);
    EXPECT_EQ(up->Pixel(0, 18), f.LightColor);
    // The raised border is two pixels thick on the right and bottom: the dark line on the outside
    // (column 29, row 19) and the shadow line inside it (column 28, row 18). The top and left have
    // the light line, which gives up the bottom left corner to the dark one.
    EXPECT_EQ(up->Pixel(29, 5), dk);
    EXPECT_EQ(up->Pixel(0, 19), dk);
    EXPECT_EQ(up->Pixel(28, 5), f.ShadowColor);
    EXPECT_EQ(up->Pixel(5, 18), f.ShadowColor);
    EXPECT_EQ(up->Pixel(5, 5), 0xEDF7F8u);

    f.Down = true;
    const auto down = paint(f);
    // Pressed, the thick side moves to the top and left, with the dark line at row and column 0
    // and the shadow line at 1. The light line goes to the right and bottom edges.
    EXPECT_EQ(down->Pixel(1, 5), f.ShadowColor);
    EXPECT_EQ(down->Pixel(5, 1), f.ShadowColor);
    EXPECT_EQ(down->Pixel(0, 5), dk);
    EXPECT_EQ(down->Pixel(5, 0), dk);
    EXPECT_EQ(down->Pixel(29, 5), f.LightColor);
    EXPECT_EQ(down->Pixel(5, 19), f.LightColor);
}

TEST(ButtonFace, FlatBorderOnlyWhileHotOrPressed)
{
    TLbButtonFace f = baseFace(30, 20, bsNormal);
    f.Flat = true;
    f.LightColor = 0x0000FF;
    // Pixel (0, 5) lies on the left edge, so it shows the face colour when there is no border and
    // the light colour when there is one.
    EXPECT_EQ(paint(f)->Pixel(0, 5), 0xEDF7F8u);
    f.Hot = true;
    EXPECT_EQ(paint(f)->Pixel(0, 5), 0x0000FFu);
    f.Enabled = false;  // a disabled flat button shows no border even when hot
    EXPECT_EQ(paint(f)->Pixel(0, 5), 0xEDF7F8u);
}

TEST(ButtonFace, FaceColourFollowsHotStepPressAndEnabled)
{
    struct Case {
        const char* name;
        int step;
        bool down, enabled;
        TColor hot, whenDown, want;
    };
    // The rows fix the order of precedence: a disabled button ignores both states, a pressed one
    // uses its down colour if it has one, and otherwise the hot blend applies. The "half way" row
    // comes to 0x767B7C, since 237, 247 and 248 halve to 118, 123 and 124.
    const Case cases[] = {
        {"plain", 0, false, true, 0x00FFFF, 0x0080FF, 0xEDF7F8},
        {"hot", 8, false, true, 0x00FFFF, 0x0080FF, 0x00FFFF},
        {"half way", 4, false, true, 0x000000, clNone, BlendHotTrackColor(0xEDF7F8, 0x000000, 4)},
        {"no hot colour", 8, false, true, clNone, clNone, 0xEDF7F8},
        {"pressed", 8, true, true, 0x00FFFF, 0x0080FF, 0x0080FF},
        {"pressed, no down colour", 8, true, true, 0x00FFFF, clNone, 0x00FFFF},
        {"disabled is never hot or pressed", 8, true, false, 0x00FFFF, 0x0080FF, 0xEDF7F8},
    };
    for (const Case& c : cases) {
        TLbButtonFace f = baseFace(30, 20, bsEncarta);
        f.HotTrackStep = c.step;
        f.Down = c.down;
        f.Enabled = c.enabled;
        f.HotTrackColor = c.hot;
        f.ColorWhenDown = c.whenDown;
        // The centre of the 30 x 20 face is clear of the border, and no caption or glyph is set,
        // so the pixel shows the plain face colour.
        EXPECT_EQ(paint(f)->Pixel(15, 10), c.want) << c.name;
    }
}

TEST(ButtonFace, ModernGradientBandsShiftWhenPressed)
{
    TLbButtonFace f = baseFace(40, 23, bsModern);
    // Face green, light red and shadow blue keep the two gradients and the two outlines apart.
    f.Color = 0x00FF00;
    f.LightColor = 0x0000FF;
    f.ShadowColor = 0xFF0000;
    const auto up = paint(f);
    // Rows 2..4 carry the first gradient (bands 10, 20, 30 are the last painted on each row).
    EXPECT_EQ(up->Pixel(20, 2), bandColour(0x0000FF, 0x00FF00, 10));
    // The upper gradient spreads 31 bands over three rows, and band i starts at row 2 + i * 3 /
    // 31. Band 10 gives 30 / 31 and is the last on row 2; band 20 gives 60 / 31 and is the last on
    // row 3.
    EXPECT_EQ(up->Pixel(20, 3), bandColour(0x0000FF, 0x00FF00, 20));
    EXPECT_EQ(up->Pixel(20, 4), bandColour(0x0000FF, 0x00FF00, 30));
    // The second gradient runs back from the face colour to the light one over the 17 rows 5 to
    // 21. Band 3 starts at 5 + 3 * 17 / 31 = row 6, and band 4 already at row 7, so band 3 is what
    // row 6 shows.
    EXPECT_EQ(up->Pixel(20, 6), bandColour(0x00FF00, 0x0000FF, 3));
    EXPECT_EQ(up->Pixel(20, 1), 0x00FF00u);  // inner outline in the face colour
    EXPECT_EQ(up->Pixel(20, 21), 0x00FF00u);
    EXPECT_EQ(up->Pixel(1, 10), 0x00FF00u);
    EXPECT_EQ(up->Pixel(20, 0), 0xFF0000u);  // rounded outline in the shadow colour
    EXPECT_EQ(up->Pixel(20, 22), 0xFF0000u);
    EXPECT_EQ(up->Pixel(0, 11), 0xFF0000u);
    EXPECT_EQ(up->Pixel(39, 11), 0xFF0000u);
    EXPECT_EQ(up->Pixel(0, 0), Magenta);  // cut corners stay see-through
    EXPECT_EQ(up->Pixel(39, 22), Magenta);

    f.Down = true;
    const auto down = paint(f);
    // Pressed, the upper gradient has four rows, 2 to 5, so fewer bands fall on each: 7 * 4 / 31
    // is still below 1, 15 * 4 / 31 below 2 and 30 * 4 / 31 below 4. That gives bands 7, 15 and 30
    // on rows 2, 3 and 5.
    EXPECT_EQ(down->Pixel(20, 2), bandColour(0x0000FF, 0x00FF00, 7));
    EXPECT_EQ(down->Pixel(20, 3), bandColour(0x0000FF, 0x00FF00, 15));
    EXPECT_EQ(down->Pixel(20, 5), bandColour(0x0000FF, 0x00FF00, 30));
    EXPECT_EQ(down->Pixel(20, 1), 0xFF0000u);  // inner outline in the shadow colour while pressed
}

TEST(ButtonFace, QuickenFillAndLines)
{
    TLbButtonFace f = baseFace(40, 23, bsQuicken);
    f.Color = 0x603000;
    f.ShadowColor = 0xC0C0C0;
    const auto b = paint(f);
    EXPECT_EQ(b->Pixel(3, 0), Magenta);
    // The shadow colour appears as a line along the top and bottom. The top line covers columns 4
    // to 34, and the columns beside its ends stay see-through.
    EXPECT_EQ(b->Pixel(4, 0), 0xC0C0C0u);
    EXPECT_EQ(b->Pixel(34, 0), 0xC0C0C0u);
    EXPECT_EQ(b->Pixel(35, 0), Magenta);
    EXPECT_EQ(b->Pixel(20, 22), 0xC0C0C0u);
    // The sides have no line of their own: in the middle row the fill reaches the left edge
    // directly.
    EXPECT_EQ(b->Pixel(0, 11), 0x603000u);
    EXPECT_EQ(b->Pixel(38, 11), 0x603000u);
    EXPECT_EQ(b->Pixel(39, 11), Magenta);  // the clear pen leaves the fill one pixel short
    EXPECT_EQ(b->Pixel(20, 1), 0x603000u);
    EXPECT_EQ(b->Pixel(20, 21), 0x603000u);
    EXPECT_EQ(b->Pixel(0, 1), Magenta);  // rounded corner
}

TEST(ButtonFace, ShapeHasNoBorderAndKeepsTheCaptionColourWhenDisabled)
{
    TLbButtonFace f = baseFace(60, 23, bsShape);
    f.Caption = QStringLiteral("HIT");  // straight stems give pixels of the pure font colour
    f.Enabled = false;
    f.Font.SetColor(0x0000FF);
    const auto b = paint(f);
    // Everything but the caption is see-through magenta.
    for (int x = 0; x < 60; ++x) {
        // The top and bottom rows are where other styles draw their border; here they must stay
        // untouched over the whole width.
        EXPECT_EQ(b->Pixel(x, 0), Magenta) << x;
        EXPECT_EQ(b->Pixel(x, 22), Magenta) << x;
    }
    // Text is smoothed over the magenta, so its pixels run from magenta to full red; none is grey.
    EXPECT_TRUE(boxWhere(*b, [](TColor p) { return (p & 0xFFFF) == 0x00FF && (p >> 16) < 0x40; }))
        << "the disabled caption keeps its red";
    // Green is the telltale channel. Magenta and red both have none, and neither does any mix of
    // them, whereas a grey caption such as 0x808080 would bring some in.
    EXPECT_FALSE(boxWhere(*b, [](TColor p) { return (p & 0xFF00) != 0; }));
}

// ---------------------------------------------------------------------------------------------------------
// Caption

TEST(ButtonCaption, DisabledCaptionIsGrey)
{
    TLbButtonFace f = baseFace(80, 23, bsEncarta);
    f.Caption = QStringLiteral("Weiter");
    f.Enabled = false;
    const auto b = paint(f);
    // Each channel may lie a little above 0x80, because smoothed text mixes the grey with the
    // light face and a thin stroke need not hold one pixel of the pure colour.
    auto nearGrey = [](TColor p) {
        for (int k = 0; k < 24; k += 8)
            if (((p >> k) & 0xFF) < 0x80 || ((p >> k) & 0xFF) > 0x8C) return false;
        return true;
    };
    EXPECT_TRUE(boxWhere(*b, nearGrey));
    // Nothing darker than the grey: the black font colour is not used.
    EXPECT_FALSE(boxWhere(*b, [](TColor p) { return (p & 0xFF) < 0x80 && p != 0x808080; }, 1, 1, 78, 21));
}

TEST(ButtonCaption, TooWideCaptionIsCutFromTheEnd)
{
    TLbButtonFace f = baseFace(60, 23, bsEncarta);
    f.Caption = QStringLiteral("Konfiguration speichern");
    const auto cut = paint(f);

    // The expected cut: the longest beginning whose width fits in W - 8.
    TBitmap probe;
    // One pixel is enough, because the bitmap is used for measuring text and not for painting. It
    // needs the same font as the face, or the expected cut would be worked out from other widths.
    probe.SetSize(1, 1);
    probe.Canvas().SetFont(f.Font);
    QString expected = f.Caption;
    while (!expected.isEmpty() && probe.Canvas().TextWidth(expected) > 52) expected.chop(1);
    ASSERT_FALSE(expected.isEmpty());
    // The caption must really have lost something; otherwise both pictures would show the same
    // uncut text and the comparison would prove nothing.
    ASSERT_LT(expected.size(), f.Caption.size());
    TLbButtonFace g = f;
    g.Caption = expected;
    EXPECT_TRUE(samePixels(*cut, *paint(g)));
}

TEST(ButtonCaption, ShownCaptionLeavesOutTheAcceleratorMarks)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Can&cel && more", "Cancel & more"}, {"&OK", "OK"}, {"&&", "&"}, {"&&&x", "&x"}, {"end&", "end"}, {"", ""}, {"no marks", "no marks"},
    };
    // A single mark disappears, a double one shows as one, and a mark at the very end is dropped.
    // The pairs are taken from the left: in "&&&x" the first two marks give "&" and the third
    // belongs to the x, so "&x" remains.
    for (const auto& [caption, shown] : cases) EXPECT_EQ(shownCaption(QString::fromLatin1(caption)), QString::fromLatin1(shown)) << caption;
}

// The fitting measures what is shown, not the marks: a caption whose shown text fits exactly is drawn whole,
// as a caption that may wrap (never cut) is; one pixel less cuts it.
TEST(ButtonCaption, AcceleratorMarksCostNoRoom)
{
    // The width of 0 is a placeholder; the real one follows once the shown text has been measured.
    TLbButtonFace f = baseFace(0, 23, bsEncarta);
    f.Caption = QStringLiteral("Can&cel && more");
    TBitmap probe;
    probe.SetSize(1, 1);
    probe.Canvas().SetFont(f.Font);
    const int shownWidth = probe.Canvas().TextWidth(QStringLiteral("Cancel & more"));
    // If the marks took no width, measuring the raw caption would give the same result and the
    // test could not tell the two ways apart.
    ASSERT_LT(shownWidth, probe.Canvas().TextWidth(f.Caption));
    f.W = shownWidth + 8;
    TLbButtonFace wraps = f;
    wraps.WordWrap = true;
    EXPECT_TRUE(samePixels(*paint(f), *paint(wraps))) << "cut although it fits";
    // The room is now one pixel short of the shown text, so exactly the final "e" has to go.
    f.W -= 1;
    TLbButtonFace cut = f;
    cut.Caption = QStringLiteral("Can&cel && mor");
    EXPECT_TRUE(samePixels(*paint(f), *paint(cut)));
}

// The caption as cutting one character at a time from the end leaves it (a high surrogate left at the end
// goes too): the reference the fitting must match exactly.
QString cutCharByChar(QString caption, int width, const std::function<int(const QString&)>& textWidth)
{
    // A caption that fits is returned as it is, even if it ends in a lone high surrogate. The
    // empty check ends the loop when not even one character fits.
    while (!caption.isEmpty() && textWidth(caption) > width) {
        caption.chop(1);
        // Just one extra unit goes per round, even in a run of lone high surrogates. For "ab",
        // three of them and "cd", the rounds leave 6, 4, 2, 1 and 0 units; the 4 still end in a
        // high surrogate. The fitting has to give these same lengths.
        if (!caption.isEmpty() && caption.back().isHighSurrogate()) caption.chop(1);
    }
    return caption;
}

TEST(ButtonCaption, FittingGivesWhatCuttingCharByCharGives)
{
    TBitmap probe;
    probe.SetSize(1, 1);
    probe.Canvas().SetFont(blackFont());
    const auto measure = [&](const QString& t) { return probe.Canvas().TextWidth(t); };
    const QString clef = QString::fromUcs4(U"\U0001D11E");  // a surrogate pair
    // The two halves of the clef, used alone further down to build captions that are not
    // well-formed UTF-16.
    const QChar high(0xD834), low(0xDD1E);
    // The captions cover the cases where a bisection could differ from cutting step by step: an
    // empty one, narrow letters next to wide ones, pairs side by side, halves without a partner,
    // and characters outside Latin-1.
    const QString captions[] = {
        QString(),
        QStringLiteral("OK"),
        QStringLiteral("Konfiguration speichern"),
        QStringLiteral("iiiiWWWW iiii"),
        clef + clef + clef,
        QStringLiteral("Noten ") + clef + QStringLiteral("x") + clef + clef + QStringLiteral(" Ende"),
        QStringLiteral("lone high at the end") + high,
        QStringLiteral("ab") + high + high + high + QStringLiteral("cd"),
        QStringLiteral("lone low ") + low + QStringLiteral(" here"),
        QString::fromUtf8("Zeichens\xC3\xA4tze \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"),
    };
    for (const QString& caption : captions) {
        const int full = measure(caption);
        // Every width from nothing to beyond the whole caption: exact fit, one pixel short, and all between.
        for (int width = 0; width <= full + 2; ++width) {
            // The slow reference and the fitting share one measure function, so a difference can
            // come from the search alone and not from the widths.
            const QString expected = cutCharByChar(caption, width, measure);
            EXPECT_EQ(caption.left(fitCaptionLength(caption, width, measure)), expected)
                << caption.toStdString() << " in " << width << " pixels";
        }
    }
}

// A long caption costs a few measurements, not one per character: 30,000 characters are fitted with the
// measurements of a bisection.
TEST(ButtonCaption, FittingALongCaptionMeasuresItAFewTimes)
{
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    QString caption;
    while (caption.size() < 30000) caption += QStringLiteral("Konfiguration ") + clef;
    // Seven pixels a character, a pair counting as one.
    int measured = 0;
    // Fixed widths make the expected length computable without a font, and the counter records how
    // often the fitting asks. Counting every unit except low surrogates gives a pair the width of
    // one character.
    const auto measure = [&](const QString& t) {
        ++measured;
        int w = 0;
        for (QChar c : t)
            if (!c.isLowSurrogate()) w += 7;
        return w;
    };
    // The widths include no room at all, one pixel less than a character, exactly one character,
    // and 100, where 14 characters take 98. The caption has 28,125 characters, or 196,875 pixels,
    // so 7 * 20000 cuts it and 7 * 40000 holds it whole.
    for (int width : {0, 6, 7, 100, 3333, 7 * 20000, 7 * 40000}) {
        measured = 0;
        const qsizetype got = fitCaptionLength(caption, width, measure);
        // Halving 30,000 possible lengths takes about 15 steps, as 2 to the 15th is 32,768. The
        // limit leaves a few measurements over for checks around the search.
        EXPECT_LE(measured, 20) << width;
        // What cutting char by char leaves: the longest beginning that fits and does not split a pair.
        qsizetype expected = 0;
        int w = 0;
        // One walk keeps the width of the beginning of length n in w. As w does not shrink, the
        // last n accepted is the longest that fits; a beginning that ends in a high surrogate is
        // passed over because it would split a pair.
        for (qsizetype n = 1; n <= caption.size(); ++n) {
            if (!caption[n - 1].isLowSurrogate()) w += 7;
            if (!caption[n - 1].isHighSurrogate() && w <= width) expected = n;
        }
        EXPECT_EQ(got, expected) << width;
    }
}

// A 30,000-character caption paints as the caption cut to what fits.
TEST(ButtonCaption, AVeryLongCaptionPaintsCut)
{
    TLbButtonFace f = baseFace(170, 36, bsEncarta);
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    while (f.Caption.size() < 30000) f.Caption += QStringLiteral("Konfiguration ") + clef;
    f.Caption.truncate(30000);
    TBitmap probe;
    probe.SetSize(1, 1);
    probe.Canvas().SetFont(f.Font);
    const auto measure = [&](const QString& t) { return probe.Canvas().TextWidth(t); };
    // Cutting a beginning that is already too wide gives the same caption as cutting the whole one.
    const QString head = f.Caption.left(200);
    // The shortcut holds only if the head is itself too wide for the 162 pixels of room. It also
    // ends cleanly: 200 units are twelve repeats of 16 and 8 letters more, so no pair is split.
    ASSERT_GT(measure(head), 170 - 8);
    TLbButtonFace g = f;
    g.Caption = cutCharByChar(head, 170 - 8, measure);
    ASSERT_FALSE(g.Caption.isEmpty());
    EXPECT_TRUE(samePixels(*paint(f), *paint(g)));
}

TEST(ButtonCaption, WordWrapKeepsTheCaptionWholeOnSeveralLines)
{
    TLbButtonFace f = baseFace(60, 60, bsEncarta);
    f.Caption = QStringLiteral("Konfiguration speichern");
    f.WordWrap = true;
    const auto wrapped = paint(f);
    f.WordWrap = false;
    const auto cut = paint(f);
    // Ink is any pixel whose red channel is below one half: the black text counts, the light face
    // with red 0xF8 does not.
    const auto ink = [](TColor p) { return (p & 0xFF) < 0x80; };
    const auto w = boxWhere(*wrapped, ink, 1, 1, 58, 58);
    const auto c = boxWhere(*cut, ink, 1, 1, 58, 58);
    ASSERT_TRUE(w && c);
    TBitmap probe;
    probe.SetSize(1, 1);
    const int lineH = probe.Canvas().TextHeight(QStringLiteral("A"));
    // Ink taller than one text line means that the caption runs over at least two, while the cut
    // caption stays within one.
    EXPECT_GT(w->Bottom - w->Top, lineH);
    EXPECT_LT(c->Bottom - c->Top, lineH);
}

TEST(ButtonCaption, NarrowerThanEightPixelsLeavesNoRoomAtAll)
{
    // The room is 7 - 8 = -1 pixels. A negative room must leave an empty caption, so the face has
    // to look the same as one without any text.
    TLbButtonFace f = baseFace(7, 23, bsEncarta);
    f.Caption = QStringLiteral("OK");
    TLbButtonFace g = f;
    g.Caption.clear();
    EXPECT_TRUE(samePixels(*paint(f), *paint(g)));
}

TEST(ButtonCaption, EncartaPressedTurnsTheCaptionBoldWithoutShifting)
{
    TLbButtonFace f = baseFace(100, 30, bsEncarta);
    f.Caption = QStringLiteral("Speichern");
    f.ColorWhenDown = 0xEDF7F8;  // same face, so only the caption differs
    const auto ink = [](TColor p) { return (p & 0xFF) < 0x80; };
    // The box leaves out the outermost pixels, so the border cannot count as ink and widen the
    // measured caption.
    const auto up = boxWhere(*paint(f), ink, 1, 1, 98, 28);
    f.Down = true;
    const auto down = boxWhere(*paint(f), ink, 1, 1, 98, 28);
    ASSERT_TRUE(up && down);
    EXPECT_GT(down->Right - down->Left, up->Right - up->Left);  // bold is wider
    EXPECT_EQ(down->Top, up->Top);                              // not pushed down

    // The copy takes over the pressed state from f, so Down is cleared before the first
    // measurement. The down colour, equal to the face, comes along and keeps the background
    // unchanged here too.
    TLbButtonFace n = f;
    n.Style = bsNormal;
    n.Down = false;
    const auto nUp = boxWhere(*paint(n), ink, 1, 1, 98, 28);
    n.Down = true;
    const auto nDown = boxWhere(*paint(n), ink, 1, 1, 98, 28);
    ASSERT_TRUE(nUp && nDown);
    EXPECT_EQ(nDown->Top, nUp->Top + 1);  // other styles shift by one pixel instead
    EXPECT_EQ(nDown->Right - nDown->Left, nUp->Right - nUp->Left);
}

// ---------------------------------------------------------------------------------------------------------
// Glyph placement and choice

constexpr TColor GlyphInk = 0xFF0000;  // blue

// The inputs of one placement check; the name appears in the failure text so that the row can be
// found.
struct LayoutCase {
    const char* name;
    TLbButtonLayout layout;
    TAlignment alignment;
    bool wordWrap;
    bool down;
    TLbButtonStyle style;
};

// Where the face puts a 24 x 24 glyph (its frame-less 22 x 22 inside starts one pixel further).
TPoint glyphAt(const TLbButtonFace& f)
{
    const auto b = paint(f);
    const auto box = boxOf(*b, GlyphInk);
    // A glyph that was not painted gives a point far outside every expected place, so the
    // comparison fails instead of reading an empty box.
    if (!box) return TPoint{-1000, -1000};
    return TPoint{box->Left - 1, box->Top - 1};
}

TEST(ButtonGlyph, PlacementForEveryLayoutAndAlignment)
{
    const auto glyph = strip(24, 24, {GlyphInk});
    const int W = 160, H = 64;
    const QString caption = QStringLiteral("Weiter");
    TBitmap probe;
    probe.SetSize(1, 1);
    probe.Canvas().SetFont(blackFont());
    // DT_CALCRECT draws nothing but adjusts the rectangle to the text wrapped within L, so the
    // right and bottom edges are the width and height the caption takes.
    auto measure = [&](int L) {
        TRect r = Rect(0, 0, L, 0);
        probe.Canvas().DrawText(caption, r, DT_CALCRECT | DT_WORDBREAK);
        return std::pair{r.Right, r.Bottom};
    };
    // Beside the caption the glyph costs 28 pixels, its 24 plus a gap of 4, which leaves 160 - 8 -
    // 28 = 124 for the text. With the glyph above or below, the text has the full 152.
    const auto [mwSide, thSide] = measure(W - 8 - 28);
    const auto [mwTop, thTop] = measure(W - 8);
    const int TW = mwSide + 4;

    struct Expect {
        LayoutCase c;
        int gx, gy;
    };
    // At the sides a centred glyph starts from (160 - 24) / 2 = 68 and moves half of TW away from
    // the caption. Above or below, text, gap and glyph form one block of height thTop + 28 that is
    // centred as a whole. Wrapping sends the left glyph to the margin of 4, and the shape style
    // centres it whatever the layout.
    const Expect cases[] = {
        {{"left/left", blGlyphLeft, taLeftJustify, false, false, bsEncarta}, 4, (H - 24) / 2},
        {{"left/centre", blGlyphLeft, taCenter, false, false, bsEncarta}, (W - 24) / 2 - TW / 2, (H - 24) / 2},
        {{"left/right", blGlyphLeft, taRightJustify, false, false, bsEncarta}, W - 4 - 24 - TW, (H - 24) / 2},
        {{"left/centre wrap", blGlyphLeft, taCenter, true, false, bsEncarta}, 4, (H - 24) / 2},
        {{"right/left", blGlyphRight, taLeftJustify, false, false, bsEncarta}, 4 + TW, (H - 24) / 2},
        {{"right/centre", blGlyphRight, taCenter, false, false, bsEncarta}, (W - 24) / 2 + TW / 2, (H - 24) / 2},
        {{"right/right", blGlyphRight, taRightJustify, false, false, bsEncarta}, W - 4 - 24, (H - 24) / 2},
        {{"top/centre", blGlyphTop, taCenter, false, false, bsEncarta}, (W - 24) / 2, (H - (thTop + 28)) / 2},
        {{"top/left", blGlyphTop, taLeftJustify, false, false, bsEncarta}, 4, (H - (thTop + 28)) / 2},
        {{"bottom/right", blGlyphBottom, taRightJustify, false, false, bsEncarta}, W - 24 - 4, (H - (thTop + 28)) / 2 + thTop},
        {{"left/left pressed normal", blGlyphLeft, taLeftJustify, false, true, bsNormal}, 5, (H - 24) / 2 + 1},
        {{"left/left pressed encarta", blGlyphLeft, taLeftJustify, false, true, bsEncarta}, 4, (H - 24) / 2},
        {{"shape", blGlyphLeft, taLeftJustify, false, false, bsShape}, (W - 24) / 2, (H - 24) / 2},
    };
    for (const Expect& e : cases) {
        TLbButtonFace f = baseFace(W, H, e.c.style);
        f.Caption = caption;
        f.Glyph = glyph.get();
        f.NumGlyphs = 1;
        f.Layout = e.c.layout;
        f.Alignment = e.c.alignment;
        f.WordWrap = e.c.wordWrap;
        f.Down = e.c.down;
        EXPECT_EQ(glyphAt(f), Point(e.gx, e.gy)) << e.c.name;
    }
}

TEST(ButtonGlyph, CaptionStartsAfterALeftGlyph)
{
    // The program's step buttons: left aligned, 24 x 24 glyph, caption from x = 32.
    const auto glyph = strip(24, 24, {GlyphInk});
    TLbButtonFace f = baseFace(160, 34, bsEncarta);
    f.Caption = QStringLiteral("Slave List");
    f.Glyph = glyph.get();
    f.NumGlyphs = 1;
    f.Alignment = taLeftJustify;
    const auto b = paint(f);
    // The glyph's blue has a red channel of zero and would pass as dark, so it is excluded by
    // name.
    const auto ink = boxWhere(*b, [](TColor p) { return (p & 0xFF) < 0x80 && p != GlyphInk; }, 1, 1, 158, 32);
    ASSERT_TRUE(ink);
    // The text starts at 4 + 24 + 4 = 32. Two more columns are allowed, because a letter may begin
    // with some empty or faint ones.
    EXPECT_GE(ink->Left, 32);
    EXPECT_LE(ink->Left, 34);
    EXPECT_EQ(glyphAt(f), Point(4, 5));
}

TEST(ButtonGlyph, ImageChoiceByState)
{
    // Each cell's colour is its own number, so the pixel found says directly which image was
    // chosen. The values are nearly black but distinct, and they are compared exactly.
    const auto four = strip(10, 10, {0x000001, 0x000002, 0x000003, 0x000004});
    const auto three = strip(10, 10, {0x000001, 0x000002, 0x000003});
    struct Case {
        const char* name;
        const TBitmap* glyph;
        int num;
        bool enabled, hot, down;
        TColor want;
    };
    // The counted images decide, not the width of the strip: with a count of 0 the four-cell strip
    // shows nothing but the face. The choice checks disabled first, then pressed, then hot.
    const Case cases[] = {
        {"normal", four.get(), 4, true, false, false, 0x000001},
        {"disabled", four.get(), 4, false, true, true, 0x000002},
        {"pressed", four.get(), 4, true, false, true, 0x000003},
        {"hot", four.get(), 4, true, true, false, 0x000004},
        {"pressed wins over hot", four.get(), 4, true, true, true, 0x000003},
        {"hot needs four images", three.get(), 3, true, true, false, 0x000001},
        {"pressed with three", three.get(), 3, true, false, true, 0x000003},
        {"no images counted", four.get(), 0, true, false, false, 0xEDF7F8},
    };
    for (const Case& c : cases) {
        TLbButtonFace f = baseFace(40, 30, bsEncarta);
        f.Glyph = c.glyph;
        f.NumGlyphs = c.num;
        f.Enabled = c.enabled;
        f.Hot = c.hot;
        f.Down = c.down;
        f.ColorWhenDown = clNone;
        // No caption: the centred glyph sits at ((40 - 10) / 2, (30 - 10) / 2) (+1 when pressed, not Encarta).
        EXPECT_EQ(paint(f)->Pixel(20, 15), c.want) << c.name;
    }
}

TEST(ButtonFace, PopupArrowBesideTheRightEdge)
{
    // There is no caption, so the arrow is the only thing painted in pure black and its box can be
    // checked exactly.
    TLbButtonFace f = baseFace(60, 23, bsEncarta);
    f.PopupMenu = true;
    const auto b = paint(f);
    // A 5 x 3 arrow at (W - 11, H div 2 - 1), pointing down; its corners show the face.
    EXPECT_EQ(boxOf(*b, 0x000000), (TRect{49, 10, 53, 12}));
    // The arrow narrows by one column on each side per row, from 49..53 at the top to the single
    // tip at column 51.
    EXPECT_EQ(b->Pixel(51, 12), 0x000000u);
    EXPECT_EQ(b->Pixel(49, 12), 0xEDF7F8u);
    f.PopupMenu = false;
    EXPECT_FALSE(boxOf(*paint(f), 0x000000));
}

TEST(FadeTicker, TicksOnlyWhileRunning)
{
    int ticks = 0;
    TObject* sender = nullptr;
    TLbButtonThread t([&](TObject* s) {
        ++ticks;
        sender = s;
    });
    EXPECT_TRUE(t.Suspended());
    // The test calls Execute itself, and one call gives at most one tick. A new ticker is
    // suspended, so this call must not tick.
    t.Execute();
    EXPECT_EQ(ticks, 0);
    t.Resume();
    EXPECT_FALSE(t.Suspended());
    t.Execute();
    t.Execute();
    // Two calls give exactly two ticks, which also shows that Resume does not tick by itself.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(sender, &t);
    t.Suspend();
    t.Execute();
    EXPECT_EQ(ticks, 2);
    t.Terminate();
    t.Resume();  // a terminated ticker stays stopped
    EXPECT_TRUE(t.Terminated());
    t.Execute();
    EXPECT_EQ(ticks, 2);
}

}  // namespace
