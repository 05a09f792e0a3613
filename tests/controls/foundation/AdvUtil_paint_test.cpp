// Colour arithmetic, banded gradients, gradient cells, the Office button face, small fills and arrows, and
// bitmaps drawn with a transparent colour: values and the pixels they leave in a bitmap.
#include "controls/foundation/AdvUtil_paint.h"
#include "controls/foundation/LbButtons.h"

#include "common/PixelTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>

namespace {

using namespace pixeltest;

// Every pixel of r in colour c.
bool filled(const TBitmap& b, const TRect& r, TColor c)
{
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (b.Pixel(x, y) != c) return false;
    return true;
}

TColor grey(int v) { return static_cast<TColor>(v) * 0x010101u; }
TColor rgb(TColor c) { return platform::ColorToRGB(c); }

// ---------------------------------------------------------------------------------------------------------
// Colour arithmetic

TEST(ColourArithmetic, HalveColorHalvesEachChannelRoundingDown)
{
    const std::pair<TColor, TColor> cases[] = {
        {0xFFFFFF, 0x7F7F7F}, {0x000000, 0x000000}, {0x010203, 0x000101}, {0x80FF01, 0x407F00}, {0xFE0000, 0x7F0000},
    };
    for (auto [in, out] : cases) EXPECT_EQ(HalveColor(in), out) << std::hex << in;
    // System colours are resolved first; no colour has the channels of white.
    const TColor face = rgb(clBtnFace);
    EXPECT_EQ(HalveColor(clBtnFace), ((face & 0xFF) >> 1) | ((((face >> 8) & 0xFF) >> 1) << 8) | ((((face >> 16) & 0xFF) >> 1) << 16));
    EXPECT_EQ(HalveColor(clNone), 0x7F7F7Fu);
}

TEST(ColourArithmetic, ScaleColorPercentRoundsHalvesToEvenAndStaysInRange)
{
    struct Case {
        TColor color;
        int percent;
        TColor expected;
    };
    const Case cases[] = {
        {grey(100), 7, grey(107)},      // the program's 7 % lighter selection
        {grey(128), -20, grey(102)},    // 20 % darker header lines: 128 - 25.6
        {grey(10), 5, grey(10)},        // + 0.5 rounds to the even 0
        {grey(30), 5, grey(32)},        // + 1.5 rounds to the even 2
        {grey(50), -5, grey(48)},       // 47.5 rounds to the even 48
        {grey(25), 2, grey(26)},        // the sum 25.5 is rounded (to the even 26), not the 0.5 alone
        {grey(75), -2, grey(74)},       // 73.5 to the even 74
        {grey(200), 0, grey(200)},
        {0x00FF80, 10, 0x00FF8D},       // red 128 + 12.8; green 255 + 25.5 stays 255; blue 0 stays 0
        {grey(255), 7, grey(255)},      // lightened beyond white stays white (no wrap to near black)
        {grey(16), -200, grey(0)},      // darkened below black stays black
        {grey(200), INT_MAX, grey(255)},
        {grey(200), INT_MIN, grey(0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleColorPercent(c.color, c.percent), c.expected) << std::hex << c.color << std::dec << " " << c.percent;
    // No colour is scaled as white.
    EXPECT_EQ(ScaleColorPercent(clNone, 20), 0xFFFFFFu);
    EXPECT_EQ(ScaleColorPercent(clNone, -20), grey(204));
    EXPECT_EQ(ScaleColorPercent(clBtnFace, 0), rgb(clBtnFace));
}

TEST(ColourArithmetic, InterpolateColorCountsPosFromZeroAndUsesMinOnlyInTheDivisor)
{
    struct Case {
        TColor from, to;
        int min, max, pos;
        TColor expected;
    };
    const Case cases[] = {
        {0x000000, 0xFFFFFF, 0, 10, 0, 0x000000},
        {0x000000, 0xFFFFFF, 0, 10, 10, 0xFFFFFF},  // Pos = Max - Min gives ColorTo
        {0x000000, 0xFFFFFF, 0, 10, 5, grey(128)},  // 127.5 rounds to the even 128
        {grey(0), grey(10), 0, 4, 1, grey(2)},      // 2.5 rounds to the even 2
        {grey(0), grey(10), 0, 4, 3, grey(8)},      // 7.5 rounds to the even 8
        {grey(0), grey(100), 10, 20, 5, grey(50)},  // Min is not subtracted from Pos
        {grey(0), grey(100), 10, 20, 10, grey(100)},
        {grey(200), grey(100), 0, 4, 1, grey(175)}, // falling channels
        {0x0000FF, 0xFF0000, 0, 2, 1, 0x80007F},    // red to blue: -127.5 and 127.5 round to -128 and 128
        {grey(0), grey(255), 0, 10, 20, grey(255)}, // beyond the range the channels stay inside 0 .. 255
        {grey(255), grey(0), 0, 10, 20, grey(0)},
        {grey(0), grey(255), 0, 10, -5, grey(0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InterpolateColor(c.from, c.to, c.min, c.max, c.pos), c.expected)
            << std::hex << c.from << "->" << c.to << std::dec << " " << c.min << ".." << c.max << " @" << c.pos;
}

TEST(ColourArithmetic, InterpolateColorGuardsNoneAndAnEmptyRange)
{
    // No ColorTo: Color as it stands, not even resolved.
    EXPECT_EQ(InterpolateColor(clBtnFace, clNone, 0, 10, 5), clBtnFace);
    EXPECT_EQ(InterpolateColor(0x123456, clNone, 0, 0, 0), 0x123456u);
    // Max = Min leaves nothing to divide by: ColorTo, resolved (as Pos = Max - Min would give).
    EXPECT_EQ(InterpolateColor(0x000000, 0x204060, 5, 5, 0), 0x204060u);
    EXPECT_EQ(InterpolateColor(0x000000, 0x204060, 5, 5, 3), 0x204060u);
    EXPECT_EQ(InterpolateColor(0x000000, clBtnFace, 0, 0, 0), rgb(clBtnFace));
    // No Color: mixed from white.
    EXPECT_EQ(InterpolateColor(clNone, 0x204060, 0, 10, 0), 0xFFFFFFu);
    EXPECT_EQ(InterpolateColor(clNone, 0x000000, 0, 10, 2), grey(204));  // 255 - 51
    EXPECT_EQ(InterpolateColor(clNone, 0x204060, 0, 10, 10), 0x204060u);
    // Both ends resolved before mixing.
    EXPECT_EQ(InterpolateColor(clBtnFace, clBtnFace, 0, 10, 3), rgb(clBtnFace));
    // Extreme ranges do not overflow.
    EXPECT_EQ(InterpolateColor(grey(0), grey(255), INT_MIN, INT_MAX, INT_MAX), grey(127));  // 127.4999...
    EXPECT_EQ(InterpolateColor(grey(0), grey(255), INT_MAX, INT_MIN, INT_MAX), grey(0));
}

// ---------------------------------------------------------------------------------------------------------
// FillGradient

TEST(FillGradient, TenRowsWith128StepsUseNineStepsAndTenBands)
{
    TBitmap b;
    makeBitmap(b, 8, 14);
    FillGradient(b.Canvas(), grey(0), grey(90), 128, Rect(1, 2, 7, 12), false);
    // Steps = 9, band size 1, increment 10: row 2 + i has grey 10 i.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(filled(b, Rect(1, 2 + i, 7, 3 + i), grey(10 * i))) << i;
    EXPECT_TRUE(filled(b, Rect(0, 0, 8, 2), Paper));
    EXPECT_TRUE(filled(b, Rect(0, 12, 8, 14), Paper));
    EXPECT_TRUE(filled(b, Rect(0, 0, 1, 14), Paper));
    EXPECT_TRUE(filled(b, Rect(7, 0, 8, 14), Paper));
}

TEST(FillGradient, HorizontalBandsRoundTheirColoursHalfToEven)
{
    TBitmap b;
    makeBitmap(b, 7, 3);
    FillGradient(b.Canvas(), 0x000000, 0x0000FF, 128, Rect(1, 0, 6, 3), true);
    // Five columns: 4 steps of 63.75 red: 0, 63.75, 127.5, 191.25, 255.
    const TColor expected[] = {0, 64, 128, 191, 255};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(filled(b, Rect(1 + i, 0, 2 + i, 3), expected[i])) << i;
    EXPECT_EQ(b.Pixel(0, 1), Paper);
    EXPECT_EQ(b.Pixel(6, 1), Paper);
}

TEST(FillGradient, BandBoundariesFollowTheTruncatedBandOffsets)
{
    TBitmap b;
    makeBitmap(b, 4, 100);
    FillGradient(b.Canvas(), 0x000000, 0xFF0000, 16, Rect(0, 0, 4, 100), false);
    // Span 99, 16 steps: band size 6.1875, band i starts at row trunc(6.1875 i) in blue round(15.9375 i).
    struct Row {
        int y;
        int blue;
    };
    const Row rows[] = {{0, 0}, {5, 0}, {6, 16}, {11, 16}, {12, 32}, {18, 48}, {49, 128}, {54, 128}, {55, 143}, {92, 239}, {98, 239}, {99, 255}};
    for (const Row& r : rows) EXPECT_EQ(b.Pixel(2, r.y), static_cast<TColor>(r.blue) << 16) << r.y;
}

TEST(FillGradient, OnePixelRectangleGetsTwoBandsOnTheSameRowTheLastInToColor)
{
    TBitmap b;
    makeBitmap(b, 10, 3);
    FillGradient(b.Canvas(), 0x0000FF, 0x00FF00, 64, Rect(2, 1, 8, 2), false);
    EXPECT_TRUE(filled(b, Rect(2, 1, 8, 2), 0x00FF00));
    EXPECT_EQ(inked(b).size(), 6u);
    makeBitmap(b, 3, 10);
    FillGradient(b.Canvas(), 0x0000FF, 0x00FF00, 64, Rect(1, 2, 2, 8), true);
    EXPECT_TRUE(filled(b, Rect(1, 2, 2, 8), 0x00FF00));
    EXPECT_EQ(inked(b).size(), 6u);
}

TEST(FillGradient, NoneAndEmptyAndSwappedRectangles)
{
    TBitmap b;
    // One colour none: a solid fill in the other.
    makeBitmap(b, 10, 10);
    FillGradient(b.Canvas(), clNone, 0x00A000, 128, Rect(1, 1, 9, 9), true);
    EXPECT_TRUE(filled(b, Rect(1, 1, 9, 9), 0x00A000));
    EXPECT_EQ(inked(b).size(), 64u);
    makeBitmap(b, 10, 10);
    FillGradient(b.Canvas(), 0x0000A0, clNone, 128, Rect(1, 1, 9, 9), false);
    EXPECT_TRUE(filled(b, Rect(1, 1, 9, 9), 0x0000A0));
    // Both none: nothing, rather than a fill in the value that means "no colour".
    makeBitmap(b, 10, 10);
    FillGradient(b.Canvas(), clNone, clNone, 128, Rect(1, 1, 9, 9), true);
    EXPECT_TRUE(inked(b).empty());
    // No height: nothing, whatever the colours.
    makeBitmap(b, 10, 10);
    FillGradient(b.Canvas(), 0x000000, 0x0000FF, 128, Rect(1, 4, 9, 4), false);
    FillGradient(b.Canvas(), clNone, 0x0000FF, 128, Rect(1, 4, 9, 4), true);
    EXPECT_TRUE(inked(b).empty());
    // Top and bottom swapped: the same bands as the right way round.
    TBitmap straight;
    makeBitmap(straight, 10, 10);
    makeBitmap(b, 10, 10);
    FillGradient(straight.Canvas(), 0x000000, 0x0000FF, 128, Rect(1, 1, 9, 9), false);
    FillGradient(b.Canvas(), 0x000000, 0x0000FF, 128, Rect(1, 9, 9, 1), false);
    EXPECT_EQ(b.Image(), straight.Image());
    // Left and right are taken as given: swapped, a horizontal gradient has a negative span and draws one
    // band in FromColor and a second in ToColor, both from Left back to Right.
    TBitmap swapped;
    makeBitmap(straight, 10, 10);
    makeBitmap(swapped, 10, 10);
    FillGradient(straight.Canvas(), 0x000000, 0x0000FF, 128, Rect(1, 1, 9, 9), true);
    FillGradient(swapped.Canvas(), 0x000000, 0x0000FF, 128, Rect(9, 1, 1, 9), true);
    EXPECT_NE(swapped.Image(), straight.Image());
    // Zero or negative steps count as one step: two bands.
    makeBitmap(b, 4, 10);
    FillGradient(b.Canvas(), 0x000000, 0x0000FF, 0, Rect(0, 0, 4, 10), false);
    EXPECT_EQ(b.Pixel(1, 0), 0x000000u);
    EXPECT_EQ(b.Pixel(1, 8), 0x000000u);
    EXPECT_EQ(b.Pixel(1, 9), 0x0000FFu);
    makeBitmap(b, 4, 10);
    FillGradient(b.Canvas(), 0x000000, 0x0000FF, -5, Rect(0, 0, 4, 10), true);
    EXPECT_EQ(b.Pixel(0, 5), 0x000000u);
    EXPECT_EQ(b.Pixel(3, 5), 0x0000FFu);
}

TEST(FillGradient, SystemColoursAreResolvedAndTheCallersPenStylesSurvive)
{
    TBitmap b;
    makeBitmap(b, 10, 10);
    TCanvas& c = b.Canvas();
    c.Pen().SetStyle(psDot);
    c.Pen().SetWidth(4);
    c.Pen().SetMode(pmXor);
    c.Brush().SetStyle(bsCross);
    FillGradient(c, clBtnFace, clBtnFace, 16, Rect(0, 0, 10, 10), false);
    EXPECT_TRUE(filled(b, Rect(0, 0, 10, 10), rgb(clBtnFace)));
    EXPECT_EQ(c.Pen().Style(), psDot);
    EXPECT_EQ(c.Pen().Width(), 4);
    EXPECT_EQ(c.Pen().Mode(), pmXor);
    EXPECT_EQ(c.Brush().Style(), bsCross);
}

TEST(FillGradient, HugeRectanglesAndStepsStayBounded)
{
    TBitmap b;
    makeBitmap(b, 6, 6);
    FillGradient(b.Canvas(), 0x000000, 0xFFFFFF, INT_MAX, Rect(INT_MIN, 0, INT_MAX, 6), false);
    EXPECT_EQ(b.Pixel(3, 0), 0x000000u);
    EXPECT_EQ(b.Pixel(3, 5), 0xFFFFFFu);
    makeBitmap(b, 6, 6);
    FillGradient(b.Canvas(), 0x000000, 0x0000FF, 16, Rect(0, INT_MIN, 6, INT_MAX), false);
    // The bands of a span of 2^25 pixels: the visible rows all lie in the middle band.
    EXPECT_EQ(b.Pixel(0, 0), b.Pixel(5, 5));
    EXPECT_NE(b.Pixel(0, 0), Paper);
}

// ---------------------------------------------------------------------------------------------------------
// PaintGradientCell

constexpr TColor Border = 0x0000C0;

TEST(GradientCell, FillOffDrawsOnlyTheFrame)
{
    TBitmap b;
    makeBitmap(b, 12, 10);
    PaintGradientCell(b.Canvas(), Rect(1, 1, 11, 9), 0x00FF00, 0x008000, 0xFF0000, 0x800000, true, Border, false, false);
    std::set<std::pair<int, int>> frame;
    for (int x = 1; x < 11; ++x) frame.insert({x, 1}), frame.insert({x, 8});
    for (int y = 1; y < 9; ++y) frame.insert({1, y}), frame.insert({10, y});
    EXPECT_EQ(pixelsOf(b, Border), frame);
    EXPECT_EQ(inked(b), frame);
}

TEST(GradientCell, SideBordersOnlyDrawsTheLeftAndRightColumns)
{
    TBitmap b;
    makeBitmap(b, 12, 10);
    PaintGradientCell(b.Canvas(), Rect(1, 1, 11, 9), clNone, clNone, clNone, clNone, true, Border, true, true);
    std::set<std::pair<int, int>> sides;
    for (int y = 1; y < 9; ++y) sides.insert({1, y}), sides.insert({10, y});
    EXPECT_EQ(inked(b), sides);
    EXPECT_EQ(pixelsOf(b, Border), sides);
}

TEST(GradientCell, SolidFillIsOnePixelTaller)
{
    TBitmap b;
    makeBitmap(b, 12, 12);
    PaintGradientCell(b.Canvas(), Rect(1, 1, 11, 9), 0x00C000, clNone, clNone, clNone, true, clNone, false, true);
    EXPECT_TRUE(filled(b, Rect(1, 1, 11, 10), 0x00C000));
    EXPECT_EQ(inked(b).size(), 90u);
}

TEST(GradientCell, GradientRunsTopToBottomWhenVerticalAndLeftToRightOtherwise)
{
    TBitmap b;
    makeBitmap(b, 20, 20);
    PaintGradientCell(b.Canvas(), Rect(0, 0, 20, 20), 0x000000, 0x0000FF, clNone, clNone, true, clNone, false, true);
    EXPECT_TRUE(filled(b, Rect(0, 0, 20, 1), 0x000000));
    EXPECT_TRUE(filled(b, Rect(0, 19, 20, 20), 0x0000FF));
    makeBitmap(b, 20, 20);
    PaintGradientCell(b.Canvas(), Rect(0, 0, 20, 20), 0x000000, 0x0000FF, clNone, clNone, false, clNone, false, true);
    EXPECT_TRUE(filled(b, Rect(0, 0, 1, 20), 0x000000));
    EXPECT_TRUE(filled(b, Rect(19, 0, 20, 20), 0x0000FF));
}

TEST(GradientCell, MirrorSplitsTheCellAtItsMiddle)
{
    struct Case {
        bool vertical;
        TRect first, firstEnd, second, secondEnd;  // one-pixel-thick lines that must be uniform
    };
    const Case cases[] = {
        {true, Rect(0, 0, 20, 1), Rect(0, 9, 20, 10), Rect(0, 10, 20, 11), Rect(0, 20, 20, 21)},
        {false, Rect(0, 0, 1, 21), Rect(9, 0, 10, 21), Rect(10, 0, 11, 21), Rect(19, 0, 20, 21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertical);
        TBitmap b;
        makeBitmap(b, 20, 21);
        // 21 rows (20 columns): the first half ends at 0 + 21 div 2 = 10 (0 + 20 div 2 = 10).
        PaintGradientCell(b.Canvas(), Rect(0, 0, 20, 21), 0x000010, 0x000020, 0x300000, 0x400000, c.vertical, clNone,
                          false, true);
        EXPECT_TRUE(filled(b, c.first, 0x000010));
        EXPECT_TRUE(filled(b, c.firstEnd, 0x000020));
        EXPECT_TRUE(filled(b, c.second, 0x300000));
        EXPECT_TRUE(filled(b, c.secondEnd, 0x400000));
    }
}

TEST(GradientCell, NoColourMeansNoFillButTheBorderStays)
{
    TBitmap b;
    makeBitmap(b, 12, 10);
    PaintGradientCell(b.Canvas(), Rect(1, 1, 11, 9), clNone, 0x008000, 0xFF0000, 0x800000, true, Border, false, true);
    EXPECT_EQ(inked(b), pixelsOf(b, Border));
    EXPECT_EQ(inked(b).size(), 32u);
    makeBitmap(b, 12, 10);
    PaintGradientCell(b.Canvas(), Rect(1, 1, 11, 9), 0x00FF00, clNone, clNone, clNone, true, clNone, false, true);
    EXPECT_EQ(pixelsOf(b, Border).size(), 0u);
    EXPECT_EQ(b.Pixel(5, 9), 0x00FF00u);
}

// ---------------------------------------------------------------------------------------------------------
// PaintOfficeButtonFace

struct FaceColours {
    TColor color = 0x0000A0, colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    TColor top = 0x00FFFF, bottom = 0x00FF00, border = 0xFF0000, corner = 0xFF00FF, outer = 0x808080;
};

void paintFace(TBitmap& b, const FaceColours& f, int kind)
{
    makeBitmap(b, 22, 14);
    // L = 0, T = 0, R = 19, B = 10, M = 5.
    PaintOfficeButtonFace(b.Canvas(), f.color, f.colorTo, f.mirror, f.mirrorTo, f.top, f.bottom, f.border, f.corner,
                          f.outer, Rect(0, 0, 20, 12), kind);
}

TEST(OfficeButtonFace, BothSidesClosed)
{
    const FaceColours f;
    TBitmap b;
    paintFace(b, f, 0);
    struct Spot {
        int x, y;
        TColor c;
    };
    const Spot spots[] = {
        {5, 1, f.top},     {1, 3, f.top},        {17, 3, f.top},                          // top line and side tops
        {5, 9, f.bottom},  {1, 5, f.bottom},     {1, 8, f.bottom},  {17, 7, f.bottom},  // bottom line, side bottoms
        {2, 0, f.border},  {16, 0, f.border},    {2, 10, f.border}, {16, 10, f.border}, // top and bottom borders
        {0, 2, f.border},  {0, 8, f.border},     {18, 2, f.border}, {18, 8, f.border},  // side borders
        {1, 0, f.corner},  {1, 1, f.corner},     {0, 1, f.corner},  {1, 10, f.corner},
        {1, 9, f.corner},  {0, 9, f.corner},     {17, 0, f.corner}, {17, 1, f.corner},
        {18, 1, f.corner}, {17, 10, f.corner},   {17, 9, f.corner}, {18, 9, f.corner},
        {0, 0, f.outer},   {0, 10, f.outer},     {18, 0, f.outer},  {18, 10, f.outer},
        {2, 2, f.color},   {16, 8, f.color},     {8, 5, f.color},                       // I = (2, 2, 17, 9)
    };
    for (const Spot& s : spots) EXPECT_EQ(b.Pixel(s.x, s.y), s.c) << s.x << "," << s.y;
    // Column R (19), row B + 1 (11) and beyond stay untouched.
    for (int y = 0; y < 14; ++y) EXPECT_EQ(b.Pixel(19, y), Paper) << y;
    for (int x = 0; x < 22; ++x) EXPECT_EQ(b.Pixel(x, 11), Paper) << x;
    EXPECT_EQ(pixelsOf(b, f.color).size(), 15u * 7u);
}

TEST(OfficeButtonFace, KindsCloseTheirSidesOnly)
{
    const FaceColours f;
    struct Case {
        int kind;
        TColor topLeft, topRight, leftMiddle, rightMiddle;  // (0,0), (18,0), (0,5), (18,5)
        int fillLeft, fillRight;                             // columns of the inner fill
    };
    const Case cases[] = {
        {1, f.outer, f.border, f.border, f.color, 2, 18},
        {2, f.border, f.outer, f.color, f.border, 0, 16},
        {3, f.border, f.border, f.color, f.color, 0, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TBitmap b;
        paintFace(b, f, c.kind);
        EXPECT_EQ(b.Pixel(0, 0), c.topLeft);
        EXPECT_EQ(b.Pixel(18, 0), c.topRight);
        EXPECT_EQ(b.Pixel(0, 5), c.leftMiddle);
        EXPECT_EQ(b.Pixel(18, 5), c.rightMiddle);
        EXPECT_TRUE(filled(b, Rect(c.fillLeft, 2, c.fillRight + 1, 9), f.color));
        if (c.fillLeft > 0) EXPECT_NE(b.Pixel(c.fillLeft - 1, 5), f.color);
        if (c.fillRight < 18) EXPECT_NE(b.Pixel(c.fillRight + 1, 5), f.color);
    }
}

TEST(OfficeButtonFace, KindThreeHasNoSideLinesNoCornersAndFillsToBothEdges)
{
    const FaceColours f;
    TBitmap b;
    paintFace(b, f, 3);
    EXPECT_TRUE(pixelsOf(b, f.corner).empty());
    EXPECT_TRUE(pixelsOf(b, f.outer).empty());
    std::set<std::pair<int, int>> top, bottom, border;
    for (int x = 0; x < 19; ++x) top.insert({x, 1}), bottom.insert({x, 9}), border.insert({x, 0}), border.insert({x, 10});
    EXPECT_EQ(pixelsOf(b, f.top), top);
    EXPECT_EQ(pixelsOf(b, f.bottom), bottom);
    EXPECT_EQ(pixelsOf(b, f.border), border);
    EXPECT_TRUE(filled(b, Rect(0, 2, 19, 9), f.color));
}

TEST(OfficeButtonFace, InnerGradientAndMirror)
{
    FaceColours f;
    f.color = 0x000010;
    f.colorTo = 0x000070;
    TBitmap b;
    paintFace(b, f, 3);
    // I = (0, 2, 19, 9): seven rows, 16 steps lowered to 6.
    EXPECT_TRUE(filled(b, Rect(0, 2, 19, 3), 0x000010));
    EXPECT_TRUE(filled(b, Rect(0, 5, 19, 6), 0x000040));
    EXPECT_TRUE(filled(b, Rect(0, 8, 19, 9), 0x000070));
    f.mirror = 0x100000;
    f.mirrorTo = 0x400000;
    paintFace(b, f, 3);
    // Upper half rows 2 .. 4 (to 2 + 7 div 2 = 5), lower half rows 5 .. 8.
    EXPECT_TRUE(filled(b, Rect(0, 2, 19, 3), 0x000010));
    EXPECT_TRUE(filled(b, Rect(0, 4, 19, 5), 0x000070));
    EXPECT_TRUE(filled(b, Rect(0, 5, 19, 6), 0x100000));
    EXPECT_TRUE(filled(b, Rect(0, 8, 19, 9), 0x400000));
}

TEST(OfficeButtonFace, ColoursOfNoneAreLeftOutAndOtherKindsCloseNoSide)
{
    FaceColours none;
    none.color = none.top = none.bottom = none.border = none.corner = none.outer = clNone;
    TBitmap b;
    paintFace(b, none, 0);
    EXPECT_TRUE(inked(b).empty());
    // Outside 0 .. 3: neither side is closed (no side lines, no corners), and both insets are 2.
    const FaceColours f;
    for (int kind : {-1, 4, 99}) {
        SCOPED_TRACE(kind);
        paintFace(b, f, kind);
        EXPECT_TRUE(pixelsOf(b, f.corner).empty());
        EXPECT_TRUE(pixelsOf(b, f.outer).empty());
        EXPECT_EQ(b.Pixel(0, 5), Paper);
        EXPECT_EQ(b.Pixel(1, 5), Paper);
        EXPECT_EQ(b.Pixel(18, 5), Paper);
        EXPECT_EQ(b.Pixel(1, 0), Paper);
        EXPECT_EQ(b.Pixel(2, 0), f.border);
        EXPECT_EQ(b.Pixel(16, 0), f.border);
        EXPECT_EQ(b.Pixel(17, 0), Paper);
        EXPECT_TRUE(filled(b, Rect(2, 2, 17, 9), f.color));
        EXPECT_EQ(pixelsOf(b, f.color).size(), 15u * 7u);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Small fills, arrows and transparent bitmaps

TEST(SmallPainters, FillRectColorFillsExactlyAndKeepsTheColour)
{
    TBitmap b;
    makeBitmap(b, 10, 10);
    FillRectColor(b.Canvas(), Rect(2, 3, 7, 5), 0x00FF00);
    EXPECT_EQ(pixelsOf(b, 0x00FF00).size(), 10u);
    EXPECT_TRUE(filled(b, Rect(2, 3, 7, 5), 0x00FF00));
    EXPECT_EQ(b.Canvas().Brush().Color(), 0x00FF00u);
    // A clear brush takes the colour and stays solid after the fill.
    b.Canvas().Brush().SetStyle(bsClear);
    FillRectColor(b.Canvas(), Rect(2, 3, 7, 5), 0x00FF00);
    EXPECT_EQ(b.Canvas().Brush().Style(), bsSolid);
    FillRectColor(b.Canvas(), Rect(0, 0, 10, 10), clNone);
    EXPECT_EQ(inked(b).size(), 10u);
}

TEST(SmallPainters, SmallDownArrowIsASevenByFourTriangle)
{
    TBitmap b;
    makeBitmap(b, 12, 10);
    PaintSmallDownArrow(b.Canvas(), 5, 3, 0x0000FF);
    std::set<std::pair<int, int>> arrow;
    for (int row = 0; row <= 3; ++row)
        for (int x = 5 - 3 + row; x <= 5 + 3 - row; ++x) arrow.insert({x, 3 + row});
    EXPECT_EQ(inked(b), arrow);
    EXPECT_EQ(pixelsOf(b, 0x0000FF), arrow);
}

// A 4 x 3 picture: magenta in the top-left corner and two more pixels, the rest in colours.
void makePicture(TBitmap& pic)
{
    makeBitmap(pic, 4, 3, 0x00FF00);
    pic.Canvas().SetPixels(0, 0, 0xFF00FF);
    pic.Canvas().SetPixels(3, 1, 0xFF00FF);
    pic.Canvas().SetPixels(2, 2, 0xFF00FF);
    pic.Canvas().SetPixels(1, 1, 0x0000FF);
}

TEST(SmallPainters, TransparentBitmapShowsTheBackColourForTheTopLeftColour)
{
    TBitmap pic;
    makePicture(pic);
    TBitmap b;
    makeBitmap(b, 12, 10);
    // The rectangle is larger than the bitmap: only the bitmap's own size is drawn, at the top-left corner.
    DrawBitmapTransparent(b.Canvas(), pic, 0xFFFF00, Rect(5, 6, 12, 10));
    EXPECT_EQ(pixelsOf(b, 0xFFFF00), (std::set<std::pair<int, int>>{{5, 6}, {8, 7}, {7, 8}}));
    EXPECT_EQ(b.Pixel(6, 7), 0x0000FFu);
    EXPECT_EQ(b.Pixel(6, 6), 0x00FF00u);
    EXPECT_EQ(inked(b).size(), 12u);
    // The bitmap itself is left as it was.
    EXPECT_FALSE(pic.Transparent());
    EXPECT_EQ(pic.Pixel(0, 0), 0xFF00FFu);
}

TEST(SmallPainters, TransparentBitmapWithoutBackColourLeavesTheKeyPixels)
{
    TBitmap pic;
    makePicture(pic);
    TBitmap b;
    makeBitmap(b, 12, 10, 0x404040);
    DrawBitmapTransparent(b.Canvas(), pic, clNone, Rect(5, 6, 12, 10));
    EXPECT_EQ(b.Pixel(5, 6), 0x404040u);
    EXPECT_EQ(b.Pixel(8, 7), 0x404040u);
    EXPECT_EQ(b.Pixel(6, 6), 0x00FF00u);
    EXPECT_EQ(inked(b, 0x404040).size(), 9u);
    TBitmap empty;
    DrawBitmapTransparent(b.Canvas(), empty, 0xFFFF00, Rect(0, 0, 12, 10));
    EXPECT_EQ(inked(b, 0x404040).size(), 9u);
}

TEST(SmallPainters, ResourceBitmapIsDrawnLikeTheLoadedBitmapAndAMissingOneDrawsNothing)
{
    InitLbButtonResources();
    TBitmap glyph;
    glyph.LoadFromResourceName("LBOK");
    ASSERT_FALSE(glyph.Empty());
    TBitmap expected, b;
    makeBitmap(expected, 40, 40);
    makeBitmap(b, 40, 40);
    DrawBitmapTransparent(expected.Canvas(), glyph, 0x00FFFF, Rect(3, 4, 40, 40));
    DrawResourceBitmapTransparent(b.Canvas(), 0x00FFFF, Rect(3, 4, 40, 40), "LBOK");
    EXPECT_EQ(b.Image(), expected.Image());
    EXPECT_FALSE(pixelsOf(b, 0x00FFFF).empty());

    makeBitmap(b, 40, 40);
    EXPECT_NO_THROW(DrawResourceBitmapTransparent(b.Canvas(), 0x00FFFF, Rect(0, 0, 40, 40), "NO_SUCH_BITMAP"));
    EXPECT_TRUE(inked(b).empty());
}

}  // namespace
