// The banded gradient of the drop-down controls: band colours, band edges and degenerate input.
#include "controls/dropdown/AdvDropDown_paint.h"

#include "common/PixelTestSupport.h"
#include "platform/WinCtrl.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include <QWidget>

namespace {

using namespace pixeltest;

// Four bands over 39 pixels (the rectangle less its last): band i from round(9.75 i), round(9.75) + 1 = 11
// pixels long, so each overlaps the next; red moves by round(i * 63.75), half to even, and stops short of 255.
TEST(GradientBands, BandsOverlapByAPixelAndTheLastStopsAStepShortOfTo)
{
    TBitmap b;
    makeBitmap(b, 40, 10);
    PaintGradientBands(b.Canvas(), 0x000000, 0x0000FF, 4, Rect(0, 0, 40, 10), true);
    const std::pair<int, TColor> cases[] = {{0, 0x00}, {9, 0x00}, {10, 0x40}, {19, 0x40}, {20, 0x80},
                                            {28, 0x80}, {29, 0xBF}, {39, 0xBF}};
    for (auto [x, c] : cases) EXPECT_EQ(b.Pixel(x, 5), c) << x;
    EXPECT_EQ(b.Canvas().Brush().Color(), 0x0000BFu);  // left in the last band's colour
    EXPECT_EQ(b.Canvas().Pen().Color(), 0x0000BFu);
}

TEST(GradientBands, VerticalRunsTopToBottomAndZeroStepsIsOneBand)
{
    TBitmap b;
    makeBitmap(b, 10, 20);
    PaintGradientBands(b.Canvas(), 0xFF0000, 0x000000, 2, Rect(0, 0, 10, 20), false);
    // 19 pixels in two bands: rows 0..10, then 10..19; -127.5 rounds to -128.
    EXPECT_EQ(b.Pixel(5, 0), 0xFF0000u);
    EXPECT_EQ(b.Pixel(5, 9), 0xFF0000u);
    EXPECT_EQ(b.Pixel(5, 10), 0x7F0000u);
    EXPECT_EQ(b.Pixel(5, 19), 0x7F0000u);
    PaintGradientBands(b.Canvas(), 0x00FF00, 0x000000, 0, Rect(0, 0, 10, 20), false);
    EXPECT_EQ(pixelsOf(b, 0x00FF00).size(), 200u);
}

TEST(GradientBands, MoreStepsThanPixelsAndEmptyRectanglesAreSafe)
{
    TBitmap b;
    makeBitmap(b, 10, 4);
    PaintGradientBands(b.Canvas(), 0x000000, 0xFFFFFF, 128, Rect(0, 0, 10, 4), true);
    // Bands 0 to 7 start at round(i * 9 / 128) = 0, each a pixel wide: the last of them shows.
    EXPECT_EQ(b.Pixel(0, 1), 0x0E0E0Eu) << "band 7: round(7 * 255 / 128)";
    EXPECT_EQ(b.Pixel(9, 1), 0xFDFDFDu) << "band 127: round(127 * 255 / 128)";
    makeBitmap(b, 10, 4);
    PaintGradientBands(b.Canvas(), 0x000000, 0xFFFFFF, 128, Rect(5, 0, 5, 4), true);
    PaintGradientBands(b.Canvas(), 0x000000, 0xFFFFFF, 8, Rect(0, 3, 10, 1), false);
    PaintGradientBands(b.Canvas(), 0x000000, 0xFFFFFF, INT_MIN, Rect(0, 0, 10, 4), false);
    EXPECT_TRUE(inked(b).empty());
    // A rectangle of no height, or one upside down, leaves the rows around it as they are (bands counted
    // over its negative height would paint the row above it and its own).
    for (const TRect r : {Rect(0, 1, 10, 1), Rect(0, 3, 10, 0)})
        for (int steps : {1, 80}) {
            makeBitmap(b, 10, 4);
            PaintGradientBands(b.Canvas(), 0x000000, 0xFFFFFF, steps, r, false);
            EXPECT_TRUE(inked(b).empty()) << r.Top << " " << r.Bottom << " in " << steps;
        }
}

// A count past what the band counter holds paints as its largest count rather than looping without end, and a
// negative one paints nothing.
TEST(GradientBands, CountsOutsideTheBandCounterAreBounded)
{
    TBitmap most, past;
    makeBitmap(most, 40, 4);
    makeBitmap(past, 40, 4);
    PaintGradientBands(most.Canvas(), 0x000000, 0xFFFFFF, 65535, Rect(0, 0, 40, 4), true);
    PaintGradientBands(past.Canvas(), 0x000000, 0xFFFFFF, 70000, Rect(0, 0, 40, 4), true);
    EXPECT_EQ(past.Image(), most.Image());
    EXPECT_FALSE(inked(past).empty());
    TBitmap none;
    makeBitmap(none, 40, 4);
    PaintGradientBands(none.Canvas(), 0x000000, 0xFFFFFF, -1, Rect(0, 0, 40, 4), true);
    EXPECT_TRUE(inked(none).empty());
}

// clNone has no colour of its own: it runs from or to white like any colour. Eight bands over 9 pixels, each
// 2 long; band 7 starts at round(7 * 1.125) = 8.
TEST(GradientBands, NoneReadsAsWhite)
{
    struct Case {
        TColor from, to, first, last;
    };
    const Case cases[] = {
        {clNone, 0x0000FF, 0xFFFFFF, 0x2020FF},  // 255 + round(7 * -31.875) = 32
        {0x0000FF, clNone, 0x0000FF, 0xDFDFFF},  // round(7 * 31.875) = 223
        {clNone, clNone, 0xFFFFFF, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        TBitmap b;
        makeBitmap(b, 10, 4, 0x00FF00);
        PaintGradientBands(b.Canvas(), c.from, c.to, 8, Rect(0, 0, 10, 4), true);
        EXPECT_EQ(b.Pixel(0, 2), c.first) << std::hex << c.from << " " << c.to;
        EXPECT_EQ(b.Pixel(9, 2), c.last) << std::hex << c.from << " " << c.to;
        EXPECT_TRUE(pixelsOf(b, 0x00FF00).empty()) << "every band painted";
    }
}

// Two bands over 3 pixels (the rectangle less its last): b = 1.5, band 1 starts at round(1.5) = 2 and is
// round(1.5) + 1 = 3 long, so it reaches one pixel past the rectangle, in both directions; nothing further.
TEST(GradientBands, TheLastBandOfARoundedUpSplitReachesAPixelPastTheRectangle)
{
    for (const bool horizontal : {true, false}) {
        TBitmap b;
        makeBitmap(b, 6, 6, 0x00FF00);
        PaintGradientBands(b.Canvas(), 0x000000, 0x0000FF, 2, Rect(0, 0, 4, 4), horizontal);
        const auto at = [&](int along) { return horizontal ? b.Pixel(along, 1) : b.Pixel(1, along); };
        EXPECT_EQ(at(1), 0x000000u) << horizontal;
        EXPECT_EQ(at(3), 0x000080u) << horizontal;  // round(127.5) = 128
        EXPECT_EQ(at(4), 0x000080u) << horizontal << ": one pixel past the rectangle";
        EXPECT_EQ(at(5), 0x00FF00u) << horizontal;
        // Across the bands the rectangle is kept.
        EXPECT_EQ(horizontal ? b.Pixel(1, 4) : b.Pixel(4, 1), 0x00FF00u) << horizontal;
    }
}

// PaintCtrls paints the shown children at their places, from the given one on in their stacking order.
TEST(WinCtrl, PaintCtrlsPaintsTheChildrenFromFirstOn)
{
    TWinCtrl host;
    host.resize(30, 10);
    const auto child = [&](int x, Qt::GlobalColor c) {
        auto* w = new QWidget(&host);
        w->setGeometry(x, 0, 10, 10);
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, c);
        w->setPalette(p);
        return w;
    };
    QWidget* red = child(0, Qt::red);
    QWidget* blue = child(10, Qt::blue);
    QWidget* hidden = child(20, Qt::green);
    hidden->hide();
    const auto paint = [&](QWidget* first) {
        TBitmap b;
        makeBitmap(b, 30, 10, 0xFFFFFF);
        host.PaintCtrls(b.Canvas(), first);
        return std::vector<TColor>{b.Pixel(5, 5), b.Pixel(15, 5), b.Pixel(25, 5)};
    };
    EXPECT_EQ(paint(nullptr), (std::vector<TColor>{0x0000FF, 0xFF0000, 0xFFFFFF}));
    EXPECT_EQ(paint(red), (std::vector<TColor>{0x0000FF, 0xFF0000, 0xFFFFFF}));
    EXPECT_EQ(paint(blue), (std::vector<TColor>{0xFFFFFF, 0xFF0000, 0xFFFFFF}));
}

}  // namespace
