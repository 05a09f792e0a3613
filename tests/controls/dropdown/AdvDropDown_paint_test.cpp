// The banded gradient of the drop-down controls: band colours, band edges and degenerate input.
#include "controls/dropdown/AdvDropDown_paint.h"

#include "common/PixelTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace pixeltest;

TEST(GradientBands, FirstBandFromLastBandToAndEvenSteps)
{
    TBitmap b;
    makeBitmap(b, 40, 10);
    PaintGradientBands(b.Canvas(), 0x000000, 0x0000FF, true, Rect(0, 0, 40, 10), 4);
    // Four bands of 10 pixels: 0, 85, 170, 255 of red.
    const std::pair<int, TColor> cases[] = {{0, 0x00}, {9, 0x00}, {10, 0x55}, {25, 0xAA}, {39, 0xFF}};
    for (auto [x, c] : cases) EXPECT_EQ(b.Pixel(x, 5), c) << x;
    EXPECT_EQ(b.Canvas().Brush().Color(), 0x0000FFu);  // left in the end colour
    EXPECT_EQ(b.Canvas().Pen().Color(), 0x0000FFu);
}

TEST(GradientBands, VerticalRunsTopToBottomAndZeroStepsIsOneBand)
{
    TBitmap b;
    makeBitmap(b, 10, 20);
    PaintGradientBands(b.Canvas(), 0xFF0000, 0x000000, false, Rect(0, 0, 10, 20), 2);
    EXPECT_EQ(b.Pixel(5, 0), 0xFF0000u);
    EXPECT_EQ(b.Pixel(5, 19), 0x000000u);
    PaintGradientBands(b.Canvas(), 0x00FF00, 0x000000, false, Rect(0, 0, 10, 20), 0);
    EXPECT_EQ(pixelsOf(b, 0x00FF00).size(), 200u);
}

TEST(GradientBands, MoreStepsThanPixelsAndEmptyRectanglesAreSafe)
{
    TBitmap b;
    makeBitmap(b, 10, 4);
    PaintGradientBands(b.Canvas(), 0x000000, 0xFFFFFF, true, Rect(0, 0, 10, 4), 128);
    EXPECT_EQ(b.Pixel(0, 1), 0x000000u);
    EXPECT_EQ(b.Pixel(9, 1), 0xFFFFFFu);
    makeBitmap(b, 10, 4);
    PaintGradientBands(b.Canvas(), 0x000000, 0xFFFFFF, true, Rect(5, 0, 5, 4), 128);
    PaintGradientBands(b.Canvas(), 0x000000, 0xFFFFFF, false, Rect(0, 3, 10, 1), INT_MIN);
    PaintGradientBands(b.Canvas(), clNone, clNone, true, Rect(0, 0, 10, 4), 8);
    EXPECT_TRUE(inked(b).empty());
    PaintGradientBands(b.Canvas(), clNone, 0x0000FF, true, Rect(0, 0, 10, 4), 8);
    EXPECT_EQ(pixelsOf(b, 0x0000FF).size(), 40u);
}

}  // namespace
