// Colour mixing, boxes and captions of the drop-down controls: exact channel arithmetic, the box's
// background and frame, the image-and-caption layout and text measuring.
#include "controls/dropdown/AdvDropDown_paint.h"

#include "common/PixelTestSupport.h"
#include "platform/ImageList.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace pixeltest;

TEST(ColourMixing, BlendColorTakesPercentOfTheFirstColour)
{
    struct Case {
        TColor a, b;
        int percent;
        TColor expected;
    };
    const Case cases[] = {
        {0xFFFFFF, 0x000000, 50, 0x808080},  // 127.5 rounds to the even 128
        {0x000000, 0xFFFFFF, 20, 0xCCCCCC},  // 0.8 * 255 = 204
        {0x0000FF, 0xFFFFFF, 20, 0xCCCCFF},
        {0x030201, 0x000000, 50, 0x020100},  // 0.5, 1 and 1.5: half to even gives 0, 1 and 2
        {0x102030, 0x302010, 100, 0x102030},
        {0x102030, 0x302010, 0, 0x302010},
        {clBtnFace, 0x000000, 150, clBtnFace},  // 100 or more: the first colour, unresolved
        {0x000000, clWindow, -3, clWindow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendColor(c.a, c.b, c.percent), c.expected)
            << std::hex << c.a << " " << c.b << " " << std::dec << c.percent;
}

TEST(ColourMixing, BlendColorResolvesSystemColoursBeforeMixing)
{
    const TColor face = platform::ColorToRGB(clBtnFace);
    EXPECT_EQ(BlendColor(clBtnFace, clBtnFace, 50), face);
    EXPECT_EQ(BlendColor(clBtnFace, 0, 99) >> 24, 0u);
}

TEST(ColourMixing, ScaleColorChannelsDarkensByNegativeDeltas)
{
    struct Case {
        TColor c;
        int dr, dg, db;
        TColor expected;
    };
    const Case cases[] = {
        {0xF5F0E1, -10, -10, 0, 0xF5D8CA},  // 202.5 rounds to the even 202
        {0xF9D2B2, -10, -10, 0, 0xF9BDA0},
        {0x00FF80, 10, 10, 10, 0x0AFF80},   // a lit channel stays, a dark one takes the delta
        {0x000000, -5, 300, 0, 0x002C00},   // a dark channel: max(0, delta) kept to 8 bits (300 -> 44)
        {0x808080, -100, -50, 0, 0x804000},
        {0x808080, INT_MIN, INT_MAX, 0, 0x808080},  // absurd deltas stay within the channel
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleColorChannels(c.c, c.dr, c.dg, c.db), c.expected) << std::hex << c.c;
}

TEST(Boxes, GradientOrSolidFaceThenAFrameInside)
{
    constexpr TColor Skip = clNone;
    struct Case {
        const char* name;
        TColor color, colorTo, border;
        int width;
        TGradientDirection dir;
        TColor corner, farCorner, centre, secondColumn;
    };
    const Case cases[] = {
        {"vertical", 0x000000, 0x0000FF, clNone, 1, gdVertical, 0x000000, 0x0000FF, Skip, Skip},
        {"horizontal", 0x00FF00, 0x000000, clNone, 1, gdHorizontal, 0x00FF00, 0x000000, Skip, Skip},
        {"solid framed", 0x123456, clNone, 0x0000FF, 1, gdVertical, 0x0000FF, 0x0000FF, 0x123456, 0x123456},
        {"frame only", clNone, clNone, 0x00FF00, 2, gdVertical, 0x00FF00, 0x00FF00, Paper, 0x00FF00},
        {"no frame width", 0x123456, clNone, 0x0000FF, 0, gdVertical, 0x123456, 0x123456, 0x123456, 0x123456},
        {"gradient from none", clNone, 0x0000FF, clNone, 1, gdVertical, 0x0000FF, 0x0000FF, 0x0000FF, Skip},
    };
    for (const Case& c : cases) {
        TBitmap b;
        makeBitmap(b, 100, 100);
        DrawRectBackground(b.Canvas(), Rect(0, 0, 100, 100), c.color, c.colorTo, c.border, c.width, c.dir);
        EXPECT_EQ(b.Pixel(0, 0), c.corner) << c.name;
        EXPECT_EQ(b.Pixel(99, 99), c.farCorner) << c.name;
        if (c.centre != Skip) {
            EXPECT_EQ(b.Pixel(50, 50), c.centre) << c.name;
        }
        if (c.secondColumn != Skip) {
            EXPECT_EQ(b.Pixel(1, 50), c.secondColumn) << c.name;
        }
    }
    // The direction decides which way the colour runs.
    TBitmap b;
    makeBitmap(b, 100, 100);
    DrawRectBackground(b.Canvas(), Rect(0, 0, 100, 100), 0x000000, 0xFFFFFF, clNone, 1, gdVertical);
    EXPECT_EQ(b.Pixel(0, 50), b.Pixel(99, 50));
    EXPECT_NE(b.Pixel(50, 0), b.Pixel(50, 99));
}

TEST(Captions, ImageFourPixelsInAndCaptionCentredOrAfterIt)
{
    TImageList images(10, 10);
    TBitmap red;
    makeBitmap(red, 10, 10, 0x0000FF);
    images.Add(red);
    struct Case {
        const char* name;
        int index;
        const TImageList* list;
        bool image;
        int textLeftAtLeast, textLeftAtMost;
    };
    const Case cases[] = {
        {"no image: centred", -1, &images, false, 40, 80},
        {"no list: centred", 0, nullptr, false, 40, 80},
        {"image: after it", 0, &images, true, 10 + 10 + 8, 10 + 10 + 8 + 2},
    };
    for (const Case& c : cases) {
        TBitmap b;
        makeBitmap(b, 140, 30);
        b.Canvas().Font().SetColor(0x000000);
        DrawImageAndCaption(b.Canvas(), Rect(10, 0, 140, 30), "Caption", c.list, c.index);
        const Pixels redPixels = pixelsOf(b, 0x0000FF);
        EXPECT_EQ(redPixels.size(), c.image ? 100u : 0u) << c.name;
        if (c.image) {
            EXPECT_EQ(*redPixels.begin(), std::make_pair(14, 10)) << c.name;
        }
        int left = 1000;
        for (auto [x, y] : inked(b))
            if (b.Pixel(x, y) != 0x0000FF) left = std::min(left, x);
        EXPECT_GE(left, c.textLeftAtLeast) << c.name;
        EXPECT_LE(left, c.textLeftAtMost) << c.name;
    }
}

TEST(Captions, TextExtentIsZeroForNothingAndGrowsWithTheText)
{
    TBitmap b;
    makeBitmap(b, 10, 10);
    EXPECT_EQ(GetTextExtent(b.Canvas(), ""), (TSize{0, 0}));
    const TSize one = GetTextExtent(b.Canvas(), "M");
    const TSize two = GetTextExtent(b.Canvas(), "MM");
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(one.cy, 0);
    EXPECT_GT(two.cx, one.cx);
    EXPECT_EQ(two.cy, one.cy);
    // One line, whatever the text holds.
    EXPECT_EQ(GetTextExtent(b.Canvas(), "a\nb").cy, one.cy);
}

}  // namespace
