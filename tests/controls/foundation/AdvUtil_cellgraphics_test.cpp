// Cell graphics painters: the pixels each leaves in a bitmap, the numbers behind them, zero spans, and a sheet
// of all of them for the eye.
#include "controls/foundation/AdvUtil_cellgraphics.h"
#include "platform/EditCtrls.h"

#include "common/PixelTestSupport.h"

#include <QDir>
#include <QFontMetrics>
#include <QStyle>
#include <QWidget>
#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using namespace pixeltest;

constexpr TColor Fill = 0x00C000;    // green
constexpr TColor Empty = 0xF0E0D0;   // light blue-grey
constexpr TColor Border = 0x800000;  // navy

// The run of x in row y painted in colour c (first and one past the last), or {-1, -1}.
std::pair<int, int> runOf(const TBitmap& b, int y, TColor c)
{
    int first = -1, last = -1;
    for (int x = 0; x < b.Width(); ++x)
        if (b.Pixel(x, y) == c) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, first < 0 ? -1 : last + 1};
}

// ---------------------------------------------------------------------------------------------------------
// Classic progress bar

TEST(ProgressBar, PercentAndTextFollowValueRangeAndFormat)
{
    struct Case { double value, min, max; const char* fmt; int percent; const char* text; };
    const Case cases[] = {
        {150, 0, 100, "", 100, "150%"},      // no format: the value is the percent, limited for the bar
        {-5, 0, 100, "", 0, "-5%"},
        {42.5, 0, 100, "", 42, "42%"},       // halves to even
        {25, 0, 50, "%d kg", 50, "25 kg"},
        {7.25, 5, 10, "%.1f", 45, "7.3"},
        {3, 0, 4, "%u of 4", 75, "3 of 4"},
        {12, 12, 12, "%d", 100, "12"},      // no span: full once Value reaches Max
        {11, 12, 12, "%d", 0, "11"},        // ... empty below it
        {5, 0, 10, "%5d|", 50, "    5|"},
        {5, 0, 10, "100%% %q", 50, "100% %q"},  // an unknown type is copied, never read as an argument
        {3.4, 0, 10, "%.1f dB", 34, "3.0 dB"},  // the "d" of "dB" makes the argument the rounded value
        {3.6, 0, 10, "%.1f kg", 36, "3.6 kg"},
        {4.6, 0, 10, "%D", 46, "5"},            // a capital "D" is no "d": the value goes as it is
        {2.5, 0, 10, "%.2f", 25, "2.50"},
    };
    for (const Case& c : cases) {
        const QString fmt = QString::fromLatin1(c.fmt);
        const int percent = fmt.isEmpty() ? std::clamp(static_cast<int>(std::nearbyint(c.value)), 0, 100)
                                          : ProgressPercent(c.value, c.min, c.max);
        EXPECT_EQ(percent, c.percent) << c.value << " " << c.fmt;
        EXPECT_EQ(ProgressText(c.value, fmt), QString::fromLatin1(c.text)) << c.value << " " << c.fmt;
    }
    EXPECT_EQ(ProgressPercent(std::nan(""), 0, 100), 0);
}

TEST(ProgressBar, FilledPartEndsAtThePercentAndFramesSurroundIt)
{
    struct Case { double value; int fillEnd; };
    // Rect 0..104 with margin 2: R = 2..102 (100 px), so a percent is a pixel.
    for (Case c : {Case{30, 32}, Case{150, 102}, Case{-5, 2}, Case{100, 102}}) {
        TBitmap b;
        makeBitmap(b, 104, 24);
        b.Canvas().Brush().SetColor(clWhite);
        PaintProgressBar(b.Canvas(), Rect(0, 0, 104, 24), Fill, clWhite, Empty, clBlack, c.value, 2, 2, 0, 100, "",
                         Border, false);
        // A row above the text: the filled run, then the empty run, inside the border.
        const auto fill = runOf(b, 3, Fill);
        if (c.fillEnd == 2) {
            EXPECT_EQ(fill.first, -1) << c.value;
        } else {
            EXPECT_EQ(fill, std::make_pair(2, c.fillEnd)) << c.value;
        }
        if (c.fillEnd < 102) EXPECT_EQ(runOf(b, 3, Empty), std::make_pair(c.fillEnd, 102)) << c.value;
        else EXPECT_EQ(runOf(b, 3, Empty).first, -1) << c.value;
        EXPECT_EQ(b.Pixel(1, 3), Border);      // the border one pixel out of R
        EXPECT_EQ(b.Pixel(102, 12), Border);
        EXPECT_EQ(b.Pixel(0, 3), clWhite);     // the saved brush colour parts the bar from the cell edge
    }
}

TEST(ProgressBar, TextChangesColourWhereTheBarEnds)
{
    TBitmap b;
    makeBitmap(b, 104, 24);
    PaintProgressBar(b.Canvas(), Rect(0, 0, 104, 24), Fill, clRed, Empty, clBlue, 50, 2, 2, 0, 100, "%d%%", clNone,
                     false);
    // Text ink left of the bar's end (x = 52) is red-ish, right of it blue-ish: never the other way round.
    int redLeft = 0, blueLeft = 0, redRight = 0, blueRight = 0;
    for (int y = 2; y < 22; ++y)
        for (int x = 2; x < 102; ++x) {
            const TColor p = b.Pixel(x, y);
            const int r = p & 0xFF, bl = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF;
            const bool red = r > 150 && bl < 100 && g < 120, blue = bl > 150 && r < 100 && g < 120;
            (x < 52 ? redLeft : redRight) += red;
            (x < 52 ? blueLeft : blueRight) += blue;
        }
    EXPECT_GT(redLeft, 0);
    EXPECT_GT(blueRight, 0);
    EXPECT_EQ(redRight, 0);
    EXPECT_EQ(blueLeft, 0);
}

// ---------------------------------------------------------------------------------------------------------
// Styled progress bar

TStyledProgressAppearance plainLook()
{
    TStyledProgressAppearance a;
    a.Level0Color = 0x00FF00;
    a.Level1Color = 0x00FFFF;
    a.Level2Color = 0x0080FF;
    a.Level3Color = 0x0000FF;
    a.ShowGradient = false;
    a.ShowPercentage = false;
    a.BorderColor = Border;
    a.UnCompleteColor = clWhite;
    return a;
}

TEST(StyledProgressBar, StackedPartsTakeEachLevelsShare)
{
    TStyledProgressAppearance a = plainLook();
    a.Stacked = true;
    TBitmap b;
    makeBitmap(b, 102, 12);
    PaintStyledProgressBar(b.Canvas(), Rect(0, 0, 102, 12), 95, a);
    EXPECT_EQ(runOf(b, 5, a.Level0Color), std::make_pair(1, 71));
    EXPECT_EQ(runOf(b, 5, a.Level1Color), std::make_pair(71, 91));
    EXPECT_EQ(runOf(b, 5, a.Level3Color), std::make_pair(91, 96));
    EXPECT_EQ(b.Pixel(0, 5), Border);
    EXPECT_EQ(b.Pixel(97, 5), clWhite);
    // Exactly 100: the last part closes the bar whatever the rounding left.
    makeBitmap(b, 102, 12);
    PaintStyledProgressBar(b.Canvas(), Rect(0, 0, 102, 12), 100, a);
    EXPECT_EQ(runOf(b, 5, a.Level3Color), std::make_pair(91, 101));
}

TEST(StyledProgressBar, OneColourByLevelWhenNotStacked)
{
    struct Case { int percent; TColor colour; };
    TStyledProgressAppearance a = plainLook();
    for (Case c : {Case{10, 0x00FF00}, Case{70, 0x00FFFF}, Case{95, 0x0080FF}, Case{100, 0x0000FF}}) {
        TBitmap b;
        makeBitmap(b, 102, 12);
        PaintStyledProgressBar(b.Canvas(), Rect(0, 0, 102, 12), c.percent, a);
        EXPECT_EQ(runOf(b, 5, c.colour), std::make_pair(1, 1 + c.percent)) << c.percent;
    }
}

TEST(StyledProgressBar, BlocksOfSevenWithTwoPixelGaps)
{
    TStyledProgressAppearance a = plainLook();
    a.CompletionSmooth = false;
    TBitmap b;
    makeBitmap(b, 102, 12);
    PaintStyledProgressBar(b.Canvas(), Rect(0, 0, 102, 12), 50, a);
    // T = 50: blocks at 2..9, 11..18, 20..27, 29..36, 38..45, and a last one of 50 mod 9 - 1 = 4 pixels.
    std::vector<std::pair<int, int>> runs;
    for (int x = 0, start = -1; x <= b.Width(); ++x) {
        const bool on = x < b.Width() && b.Pixel(x, 5) == a.Level0Color;
        if (on && start < 0) start = x;
        if (!on && start >= 0) runs.push_back({start, x}), start = -1;
    }
    const std::vector<std::pair<int, int>> want{{2, 9}, {11, 18}, {20, 27}, {29, 36}, {38, 45}, {47, 51}};
    EXPECT_EQ(runs, want);
    EXPECT_EQ(b.Pixel(5, 1), clWhite);  // blocks keep a pixel of the background above them
    // T of 1 draws nothing; T of 5 one block 2 .. T + 1.
    makeBitmap(b, 102, 12);
    PaintStyledProgressBar(b.Canvas(), Rect(0, 0, 102, 12), 1, a);
    EXPECT_EQ(runOf(b, 5, a.Level0Color).first, -1);
    makeBitmap(b, 102, 12);
    PaintStyledProgressBar(b.Canvas(), Rect(0, 0, 102, 12), 5, a);
    EXPECT_EQ(runOf(b, 5, a.Level0Color), std::make_pair(2, 6));
    // A full bar on a 106-pixel cell (T = 104): the last block, 104 mod 9 - 1 = 4 pixels from 101, reaches
    // the column just inside the frame.
    makeBitmap(b, 106, 12);
    a.ShowBorder = false;
    PaintStyledProgressBar(b.Canvas(), Rect(0, 0, 106, 12), 100, a);
    EXPECT_EQ(b.Pixel(104, 5), a.Level3Color);
    EXPECT_EQ(b.Pixel(100, 5), clWhite);
}

TEST(StyledProgressBar, GradientRunsFromColorToAtTheEdgesToColorInTheMiddle)
{
    TStyledProgressAppearance a = plainLook();
    a.ShowGradient = true;
    a.Level0Color = 0x000000;
    a.Level0ColorTo = 0xFFFFFF;
    TBitmap b;
    makeBitmap(b, 102, 22, 0x0000FF);
    PaintStyledProgressBar(b.Canvas(), Rect(0, 0, 102, 22), 50, a);
    const int top = b.Pixel(20, 1) & 0xFF, mid = b.Pixel(20, 11) & 0xFF, bottom = b.Pixel(20, 20) & 0xFF;
    EXPECT_GT(top, 200);
    EXPECT_LT(mid, 60);
    EXPECT_GT(bottom, 200);
}

TEST(StyledProgressBar, PercentAboveHundredStaysInsideTheCell)
{
    TStyledProgressAppearance a = plainLook();
    for (bool stacked : {false, true})
        for (bool smooth : {false, true}) {
            a.Stacked = stacked;
            a.CompletionSmooth = smooth;
            TBitmap b;
            makeBitmap(b, 130, 12);
            PaintStyledProgressBar(b.Canvas(), Rect(0, 0, 102, 12), 120, a);
            EXPECT_EQ(b.Pixel(101, 5), Border) << stacked << smooth;  // the frame is not painted over
            for (int x = 102; x < 130; ++x) ASSERT_EQ(b.Pixel(x, 5), Paper) << x << " " << stacked << smooth;
        }
}

TEST(StyledProgressBar, NothingBreaksOnEmptyOrNegativeInput)
{
    TStyledProgressAppearance a = plainLook();
    TBitmap b;
    makeBitmap(b, 20, 10);
    for (int p : {-10, 0, INT_MIN, INT_MAX}) {
        PaintStyledProgressBar(b.Canvas(), Rect(0, 0, 20, 10), p, a);
        PaintStyledProgressBar(b.Canvas(), Rect(5, 5, 5, 5), p, a);  // no size at all
    }
    a.CompletionSmooth = false;
    PaintStyledProgressBar(b.Canvas(), Rect(0, 0, 20, 10), INT_MAX, a);
    EXPECT_EQ(b.Pixel(0, 0), Border);
}

// ---------------------------------------------------------------------------------------------------------
// Range bar

TEST(RangeBar, GrowsFromTheMiddleBySign)
{
    struct Case { int value, range; TColor colour; std::pair<int, int> run; };
    // Rect 0..104: R = 2..102, H = 50, middle at 52.
    const Case cases[] = {
        {5, 10, clBlue, {52, 77}},
        {-5, 10, clRed, {27, 52}},
        {500, 10, clBlue, {52, 102}},  // beyond the range: a half-width bar
        {-500, 10, clRed, {2, 52}},
        {0, 10, clBlue, {-1, -1}},
    };
    for (const Case& c : cases) {
        TBitmap b;
        makeBitmap(b, 104, 10);
        PaintRangeBar(b.Canvas(), Rect(0, 0, 104, 10), c.value, c.range, false, clRed, clBlue);
        EXPECT_EQ(runOf(b, 5, c.colour), c.run) << c.value;
        EXPECT_EQ(b.Pixel(50, 1), Paper) << c.value;  // two pixels of margin
    }
}

TEST(RangeBar, ZeroRangeDrawsNothing)
{
    TBitmap b;
    makeBitmap(b, 40, 10);
    PaintRangeBar(b.Canvas(), Rect(0, 0, 40, 10), 5, 0, true, clRed, clBlue);
    PaintRangeBar(b.Canvas(), Rect(0, 0, 40, 10), INT_MIN, -3, true, clRed, clBlue);
    EXPECT_TRUE(inked(b).empty());
}

// ---------------------------------------------------------------------------------------------------------
// Right to left

// Bitmap b is the mirror image of a, pixel for pixel.
bool mirrorOf(const TBitmap& a, const TBitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(a.Width() - 1 - x, y)) return false;
    return true;
}

// Right to left each bar is the mirror image of the left-to-right one: filled from the right, a negative range
// bar growing rightwards. The texts are drawn in the colours under them, so only the bars show.
TEST(RightToLeftBars, AreTheMirrorImageOfTheLeftToRightOnes)
{
    TStyledProgressAppearance stacked = plainLook(), blocks = plainLook(), smooth = plainLook();
    stacked.Stacked = true;
    blocks.CompletionSmooth = false;
    smooth.ShowGradient = true;
    smooth.Level0ColorTo = 0x808000;
    struct Case {
        const char* what;
        std::function<void(TCanvas&, bool)> paint;
    };
    const Case cases[] = {
        {"classic bar at 30", [](TCanvas& c, bool rtl) {
             PaintProgressBar(c, Rect(0, 0, 107, 24), Fill, Fill, Empty, Empty, 30, 2, 2, 0, 100, "", Border, false,
                              rtl);
         }},
        {"classic bar formatted", [](TCanvas& c, bool rtl) {
             PaintProgressBar(c, Rect(0, 0, 107, 24), Fill, Fill, Empty, Empty, 7, 1, 3, 0, 10, "%d", clNone, false,
                              rtl);
         }},
        {"styled, stacked at 95", [&](TCanvas& c, bool rtl) {
             PaintStyledProgressBar(c, Rect(0, 0, 107, 12), 95, stacked, rtl);
         }},
        {"styled, blocks at 50", [&](TCanvas& c, bool rtl) {
             PaintStyledProgressBar(c, Rect(0, 0, 107, 12), 50, blocks, rtl);
         }},
        {"styled, smooth gradient at 37", [&](TCanvas& c, bool rtl) {
             PaintStyledProgressBar(c, Rect(0, 0, 107, 12), 37, smooth, rtl);
         }},
        {"range bar, positive", [](TCanvas& c, bool rtl) {
             PaintRangeBar(c, Rect(0, 0, 107, 10), 4, 10, false, clRed, clBlue, rtl);
         }},
        {"range bar, negative", [](TCanvas& c, bool rtl) {
             PaintRangeBar(c, Rect(0, 0, 107, 10), -7, 10, false, clRed, clBlue, rtl);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TBitmap ltr, rtl;
        makeBitmap(ltr, 107, 24);
        makeBitmap(rtl, 107, 24);
        k.paint(ltr.Canvas(), false);
        k.paint(rtl.Canvas(), true);
        ASSERT_FALSE(mirrorOf(ltr, ltr)) << "a bar that is its own mirror image shows nothing";
        EXPECT_TRUE(mirrorOf(ltr, rtl));
    }
}

// The text still reads as written, and changes colour where the bar, now filled from the right, ends.
TEST(RightToLeftBars, TheClassicBarsTextTakesTheFillColourOnTheRight)
{
    TBitmap b;
    makeBitmap(b, 104, 24);
    PaintProgressBar(b.Canvas(), Rect(0, 0, 104, 24), Fill, clRed, Empty, clBlue, 50, 2, 2, 0, 100, "%d%%", clNone,
                     false, true);
    EXPECT_EQ(runOf(b, 3, Fill), std::make_pair(52, 102));
    int redLeft = 0, blueLeft = 0, redRight = 0, blueRight = 0;
    for (int y = 2; y < 22; ++y)
        for (int x = 2; x < 102; ++x) {
            const TColor p = b.Pixel(x, y);
            const int r = p & 0xFF, bl = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF;
            const bool red = r > 150 && bl < 100 && g < 120, blue = bl > 150 && r < 100 && g < 120;
            (x < 52 ? redLeft : redRight) += red;
            (x < 52 ? blueLeft : blueRight) += blue;
        }
    EXPECT_GT(redRight, 0);
    EXPECT_GT(blueLeft, 0);
    EXPECT_EQ(redLeft, 0);
    EXPECT_EQ(blueRight, 0);
}

// ---------------------------------------------------------------------------------------------------------
// Pie

TEST(ProgressPie, SliceRunsClockwiseFromTwelve)
{
    TBitmap b;
    makeBitmap(b, 41, 41);
    b.Canvas().Brush().SetColor(clWhite);
    PaintProgressPie(b.Canvas(), Rect(0, 0, 41, 41), Fill, 25, false);
    EXPECT_EQ(b.Pixel(28, 10), Fill);    // upper right quarter
    EXPECT_EQ(b.Pixel(12, 10), clWhite); // upper left stays the ellipse's brush
    EXPECT_EQ(b.Pixel(28, 30), clWhite);
    EXPECT_EQ(b.Pixel(20, 0), 0x808080);  // grey rim
    EXPECT_EQ(b.Pixel(0, 0), Paper);      // outside the ellipse untouched
    makeBitmap(b, 41, 41);
    b.Canvas().Brush().SetColor(clWhite);
    PaintProgressPie(b.Canvas(), Rect(0, 0, 41, 41), Fill, 75, false);
    EXPECT_EQ(b.Pixel(12, 30), Fill);
    EXPECT_EQ(b.Pixel(12, 10), clWhite);
    EXPECT_EQ(b.Pixel(0, 0), Paper);
}

TEST(ProgressPie, ZeroPercentFillsNothingAndEmptyRectIsHarmless)
{
    TBitmap b;
    makeBitmap(b, 41, 41);
    b.Canvas().Brush().SetColor(clWhite);
    PaintProgressPie(b.Canvas(), Rect(0, 0, 41, 41), Fill, 0, false);
    EXPECT_TRUE(pixelsOf(b, Fill).empty());
    PaintProgressPie(b.Canvas(), Rect(10, 10, 10, 10), Fill, 50, false);
    PaintProgressPie(b.Canvas(), Rect(0, 0, 41, 41), Fill, INT_MAX, false);
    EXPECT_EQ(b.Pixel(0, 0), Paper);
}

// The fill stays inside the grey rim at every size and percent: in each row, no fill left of the rim's
// leftmost or right of its rightmost pixel, nor in a row the rim does not reach.
TEST(ProgressPie, TheFillStaysInsideTheRim)
{
    for (int size : {7, 9, 12, 17, 24, 41})
        for (int percent : {10, 25, 40, 50, 63, 75, 90, 99, 100}) {
            SCOPED_TRACE(testing::Message() << size << " at " << percent);
            TBitmap b;
            makeBitmap(b, size + 4, size + 4);
            b.Canvas().Brush().SetColor(clWhite);
            PaintProgressPie(b.Canvas(), Rect(2, 2, 2 + size, 2 + size), Fill, percent, false);
            for (int y = 0; y < b.Height(); ++y) {
                const auto rim = runOf(b, y, 0x808080);
                const auto fill = runOf(b, y, Fill);
                if (fill.first < 0) continue;
                ASSERT_GE(rim.first, 0) << "row " << y;
                EXPECT_GE(fill.first, rim.first) << "row " << y;
                EXPECT_LE(fill.second, rim.second) << "row " << y;
            }
        }
}

// ---------------------------------------------------------------------------------------------------------
// Shapes

TEST(CellShape, DecisivePixelsOfEachShape)
{
    struct Case { TCellShape shape; int w, h; std::vector<std::pair<int, int>> in, out; };
    // Shapes at (10, 10); "in" pixels take the brush or pen, "out" pixels stay paper.
    const Case cases[] = {
        {csRectangle, 20, 10, {{11, 11}, {28, 18}}, {{10, 10}, {29, 19}}},
        {csCircle, 20, 10, {{15, 15}}, {{22, 15}, {25, 15}}},                 // 10 x 10, not 20 x 10
        {csEllips, 20, 10, {{25, 15}}, {{10, 10}}},
        {csTriangleLeft, 20, 20, {{12, 20}, {28, 11}}, {{12, 12}}},
        {csTriangleRight, 20, 20, {{28, 20}, {11, 11}}, {{28, 12}}},
        {csTriangleUp, 20, 20, {{20, 12}, {11, 29}}, {{11, 12}}},
        {csTriangleDown, 20, 20, {{20, 28}, {11, 11}}, {{11, 28}}},
        {csDiamond, 20, 20, {{20, 20}, {11, 20}}, {{11, 11}, {28, 28}}},
        {csLineVert, 20, 20, {{20, 10}, {20, 29}}, {{19, 20}, {21, 20}}},
        {csLineHorz, 20, 20, {{10, 20}, {29, 20}}, {{20, 19}, {20, 21}}},
        {csRoundRect, 20, 20, {{20, 10}, {15, 20}}, {{10, 10}}},
        {csSquare, 30, 20, {{11, 11}, {28, 28}}, {{32, 20}}},
        {csRoundSquare, 30, 20, {{20, 20}}, {{35, 20}}},
        {csStar, 20, 20, {{20, 11}, {20, 20}}, {{12, 12}, {27, 12}}},
        {csHalfStar, 20, 20, {{20, 11}, {17, 20}}, {{24, 20}, {27, 14}}},
        {csArrowUp, 20, 20, {{20, 12}, {20, 28}}, {{12, 28}, {27, 28}}},
        {csArrowDown, 20, 20, {{20, 28}, {20, 12}}, {{12, 12}, {27, 12}}},
        {csArrowLeft, 20, 20, {{12, 20}, {28, 20}}, {{28, 11}, {28, 29}}},
        {csArrowRight, 20, 20, {{28, 20}, {12, 20}}, {{12, 11}, {12, 29}}},
    };
    for (const Case& c : cases) {
        TBitmap b;
        makeBitmap(b, 50, 50);
        PaintCellShape(b.Canvas(), 10, 10, c.w, c.h, c.shape, clRed, clBlue);
        for (auto [x, y] : c.in) {
            const TColor p = b.Pixel(x, y);
            EXPECT_TRUE(p == clRed || p == clBlue) << "shape " << int(c.shape) << " at " << x << "," << y;
        }
        for (auto [x, y] : c.out) EXPECT_EQ(b.Pixel(x, y), Paper) << "shape " << int(c.shape) << " at " << x << "," << y;
    }
}

TEST(CellShape, OutOfRangeShapeAndAbsurdSizesDrawNothingHarmful)
{
    TBitmap b;
    makeBitmap(b, 30, 30);
    PaintCellShape(b.Canvas(), 0, 0, 20, 20, static_cast<TCellShape>(19), clRed, clBlue);
    PaintCellShape(b.Canvas(), 0, 0, -20, -20, csStar, clRed, clBlue);
    EXPECT_TRUE(inked(b).empty());
    PaintCellShape(b.Canvas(), INT_MAX, INT_MIN, INT_MAX, INT_MAX, csArrowUp, clRed, clBlue);
    PaintCellShape(b.Canvas(), 0, 0, 0, 0, csCircle, clRed, clBlue);
}

// ---------------------------------------------------------------------------------------------------------
// Wavy underline

// The positions are those of a one-line edit on the Owner: in the Owner's font, not the canvas font, and
// after the edit's own left margin, counted from the inside of the edit's frame.
TEST(WavyUnderline, TakesItsPositionsFromAnEditOnTheOwner)
{
    QWidget owner;
    QFont big = owner.font();
    big.setPixelSize(30);
    owner.setFont(big);
    owner.resize(420, 60);
    TBitmap b;
    makeBitmap(b, 400, 40);
    const QString text = "abc wrongword def";
    DrawWavyUnderline(&owner, b.Canvas(), text, Rect(0, 0, 400, 40), 14, 4, 9);
    const int advance = QFontMetrics(big).horizontalAdvance(text.left(4));
    ASSERT_GT(advance, b.Canvas().TextWidth(text.left(4)) + 10) << "the fonts must differ for the test to show anything";
    // Where an edit of the Owner shows the fifth character: a full block there, drawn by the edit itself.
    TEdit shown(&owner);
    shown.setGeometry(0, 0, 400, 40);
    shown.SetText(text.left(4) + QChar(0x2588));
    const QImage img = shown.grab().toImage();
    const int frame = shown.hasFrame() ? shown.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    int block = -1;
    for (int x = img.width() - frame - 1; x > frame && block < 0; --x)
        if (qGray(img.pixel(x, img.height() / 2)) < 128) {
            int left = x;
            while (left > frame && qGray(img.pixel(left - 1, img.height() / 2)) < 128) --left;
            block = left;
        }
    ASSERT_GT(block, advance) << "the block stands after the text and the edit's margin";
    const int expected = block - frame;
    int minX = INT_MAX;
    for (auto [x, y] : pixelsOf(b, clRed)) minX = std::min(minX, x);
    // The pen is 2 pixels wide: its first column is the position or the one before.
    EXPECT_GE(minX, expected - 1);
    EXPECT_LE(minX, expected);
}

TEST(WavyUnderline, ZigZagsUnderTheMarkedCharacters)
{
    TBitmap b;
    makeBitmap(b, 200, 30);
    TCanvas& c = b.Canvas();
    const QString text = "abc wrongword def";
    const int from = 4, len = 9;
    DrawWavyUnderline(nullptr, c, text, Rect(0, 0, 200, 30), 14, from, len);
    const int start = c.TextWidth(text.left(from)), end = c.TextWidth(text.left(from + len - 1));
    const Pixels red = pixelsOf(b, clRed);
    ASSERT_FALSE(red.empty());
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (auto [x, y] : red) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    EXPECT_NEAR(minX, start, 1);
    EXPECT_GE(maxX, end);
    EXPECT_LE(maxX, end + 8);
    EXPECT_GE(minY, 13);  // a band 3 pixels tall (pen 2) below YOffset
    EXPECT_LE(maxY, 18);
    EXPECT_GE(maxY - minY, 3);
    // Nothing under "abc ".
    EXPECT_TRUE(pixelsOf(b, clRed, Rect(0, 0, start - 1, 30)).empty());
}

TEST(WavyUnderline, PastTheEndMarksAfterTheText)
{
    TBitmap b;
    makeBitmap(b, 200, 30);
    const QString text = "abc";
    const int w = b.Canvas().TextWidth(text);
    DrawWavyUnderline(nullptr, b.Canvas(), text, Rect(0, 0, 200, 30), 10, 10, 5);
    EXPECT_TRUE(pixelsOf(b, clRed, Rect(0, 0, w + 3, 30)).empty());
    EXPECT_FALSE(pixelsOf(b, clRed).empty());
    // Empty text, negative start and length are harmless.
    DrawWavyUnderline(nullptr, b.Canvas(), QString(), Rect(0, 0, 200, 30), 0, -5, -5);
    DrawWavyUnderline(nullptr, b.Canvas(), text, Rect(0, 0, 200, 30), 0, INT_MAX, INT_MAX);
}

// ---------------------------------------------------------------------------------------------------------
// The sheet

TEST(CellGraphicsSheet, RendersEveryPainterForTheEye)
{
    TBitmap b;
    makeBitmap(b, 640, 300);
    TCanvas& c = b.Canvas();
    int y = 4;
    for (double v : {0.0, 35.0, 100.0, 150.0}) {
        c.Brush().SetColor(clWhite);
        PaintProgressBar(c, Rect(4, y, 154, y + 20), Fill, clWhite, Empty, clBlack, v, 2, 2, 0, 100, "", Border, false);
        y += 24;
    }
    TStyledProgressAppearance a;
    y = 4;
    for (int mode = 0; mode < 4; ++mode) {
        a.Stacked = mode == 1;
        a.CompletionSmooth = mode != 2;
        a.ShowGradient = mode != 3;
        PaintStyledProgressBar(c, Rect(164, y, 314, y + 20), mode == 1 ? 95 : 45 + 20 * mode, a);
        y += 24;
    }
    y = 4;
    for (int v : {-8, -3, 4, 20}) {
        PaintRangeBar(c, Rect(324, y, 474, y + 20), v, 10, false, clRed, Fill);
        y += 24;
    }
    int x = 484;
    for (int p : {0, 25, 60, 100}) {
        c.Brush().SetColor(clWhite);
        PaintProgressPie(c, Rect(x, 4, x + 34, 38), Fill, p, false);
        x += 38;
    }
    for (int s = 0; s < 19; ++s)
        PaintCellShape(c, 4 + (s % 10) * 32, 110 + (s / 10) * 32, 28, 24, static_cast<TCellShape>(s), 0x40A0FF, Border);
    c.Font().SetColor(clBlack);
    c.Brush().SetStyle(bsClear);
    c.TextOut(4, 190, "Thiss word is missspelt");
    DrawWavyUnderline(nullptr, c, "Thiss word is missspelt", Rect(4, 190, 300, 210), 14, 14, 9);
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    EXPECT_TRUE(b.Image().scaled(1280, 600).save(QStringLiteral(CFG_SCREENS_DIR "/cell_graphics.png")));
}

}  // namespace
