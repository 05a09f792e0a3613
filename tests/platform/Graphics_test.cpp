// Canvas rules: line ends, rectangle outlines and fills, focus frames, text layout, bitmaps and transparency.
#include "platform/Graphics.h"

#include "common/PixelTestSupport.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using namespace pixeltest;

constexpr TColor Ink = 0x0000FF;     // red
constexpr TColor Fill = 0x00FF00;    // green
// Serves as a ground that the shapes do not use, and is also the colour LoadFromImage gives to
// see-through pixels.
constexpr TColor Magenta = 0xFF00FF;

// The box around every pixel that is not c: {left, top, right, bottom} inclusive; all -1 when none.
TRect inkBox(const TBitmap& b, TColor background)
{
    // Starting at -1 marks "nothing found yet" and also suits std::max. Unlike the canvas's own
    // rectangles, Right and Bottom are inside the box: a fill of Rect(2, 3, 5, 7) comes back as
    // (2, 3, 4, 6). Tests that compare loosely check Left >= 0 first, because an all -1 box would
    // slip through their upper limits.
    TRect r{-1, -1, -1, -1};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            if (b.Pixel(x, y) == background) continue;
            if (r.Left < 0 || x < r.Left) r.Left = x;
            if (r.Top < 0 || y < r.Top) r.Top = y;
            r.Right = std::max(r.Right, x);
            r.Bottom = std::max(r.Bottom, y);
        }
    return r;
}

// ---------------------------------------------------------------------------------------------------------
// Lines

struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
    // The end point is missing from each of these sets. Being sets, they say nothing about the
    // order of painting.
    std::set<std::pair<int, int>> expected;
};

// The end pixel is left out whatever the direction, so a line is not the same as its reverse: 2 to
// 6 paints 2 to 5, while 6 to 2 paints 6 to 3. A line to its own start paints nothing.
TEST(CanvasLineTo, StopsOnePixelShortOfTheEndPoint)
{
    const LineCase cases[] = {
        {"right", 2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {"left", 6, 3, 2, 3, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        {"down", 1, 1, 1, 4, {{1, 1}, {1, 2}, {1, 3}}},
        {"up", 1, 4, 1, 1, {{1, 4}, {1, 3}, {1, 2}}},
        {"diagonal", 0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"anti-diagonal", 4, 0, 0, 4, {{4, 0}, {3, 1}, {2, 2}, {1, 3}}},
        {"to itself", 3, 3, 3, 3, {}},
    };
    for (const LineCase& c : cases) {
        TBitmap b;
        makeBitmap(b, 10, 8);
        b.Canvas().Pen().SetColor(Ink);
        b.Canvas().MoveTo(c.x0, c.y0);
        b.Canvas().LineTo(c.x1, c.y1);
        EXPECT_EQ(pixelsOf(b, Ink), c.expected) << c.name;
        // The pen moves onto the end point although that pixel is not painted, so a following
        // LineTo begins by painting it.
        EXPECT_EQ(b.Canvas().PenPos(), Point(c.x1, c.y1)) << c.name;
    }
}

TEST(CanvasLineTo, PolylineCoversEveryCornerOnce)
{
    // The button's border: up the left side, along the top, down the right, back along the bottom.
    TBitmap b;
    makeBitmap(b, 6, 4);
    TCanvas& c = b.Canvas();
    c.Pen().SetColor(Ink);
    // The four segments paint 3, 5, 3 and 5 pixels: (0, 3) to (0, 1), (0, 0) to (4, 0), (5, 0) to
    // (5, 2), and (5, 3) to (1, 3). That is the whole border of 16 without a pixel painted twice.
    c.MoveTo(0, 3);
    c.LineTo(0, 0);
    c.LineTo(5, 0);
    // Changing the colour between two segments takes effect from the corner where the next one
    // starts, so (5, 0) is already green.
    c.Pen().SetColor(Fill);
    c.LineTo(5, 3);
    c.LineTo(0, 3);
    // Each corner belongs to the segment that starts there; the start (0, 3) is not painted again at the end.
    EXPECT_EQ(b.Pixel(0, 0), Ink);
    EXPECT_EQ(b.Pixel(4, 0), Ink);
    EXPECT_EQ(b.Pixel(5, 0), Fill);
    EXPECT_EQ(b.Pixel(5, 3), Fill);
    EXPECT_EQ(b.Pixel(0, 3), Ink);
    EXPECT_EQ(b.Pixel(1, 3), Fill);
    EXPECT_EQ(pixelsOf(b, Paper).size(), 4u * 2u);  // the 4 x 2 inside
}

// A clear pen is no reason to skip the call: the position must still advance, or the next visible
// line would start in the wrong place.
TEST(CanvasLineTo, ClearPenMovesWithoutPainting)
{
    TBitmap b;
    makeBitmap(b, 8, 8);
    b.Canvas().Pen().SetStyle(psClear);
    b.Canvas().MoveTo(0, 0);
    b.Canvas().LineTo(7, 7);
    EXPECT_EQ(pixelsOf(b, Paper).size(), 64u);
    EXPECT_EQ(b.Canvas().PenPos(), Point(7, 7));
}

// The pattern repeats each six pixels, counted from the start of the line. The dash that begins at
// 12 is cut to one pixel, because the end at 13 is excluded.
TEST(CanvasLineTo, DottedPenDrawsThreeOnThreeOff)
{
    TBitmap b;
    makeBitmap(b, 20, 2);
    b.Canvas().Pen().SetColor(Ink);
    b.Canvas().Pen().SetStyle(psDot);
    b.Canvas().MoveTo(0, 0);
    b.Canvas().LineTo(13, 0);
    std::set<std::pair<int, int>> expected{{0, 0}, {1, 0}, {2, 0}, {6, 0}, {7, 0}, {8, 0}, {12, 0}};
    EXPECT_EQ(pixelsOf(b, Ink), expected);
}

TEST(CanvasLineTo, XorPenDrawnTwiceRestoresThePixels)
{
    TBitmap b;
    makeBitmap(b, 10, 10, 0x336699);
    TCanvas& c = b.Canvas();
    c.Pen().SetMode(pmXor);
    c.Pen().SetColor(0xFFFFFF);
    c.MoveTo(1, 1);
    c.LineTo(8, 6);
    // The first pixel turns from 0x336699 into 0xCC9966. A second pass with the same mask turns it
    // back.
    EXPECT_EQ(b.Pixel(1, 1), 0x336699u ^ 0xFFFFFFu);
    // The pen now stands at (8, 6), so it has to return to the start. Drawing backwards instead
    // would leave out (1, 1) and paint (8, 6), and those two pixels would stay inverted.
    c.MoveTo(1, 1);
    c.LineTo(8, 6);
    EXPECT_EQ(pixelsOf(b, 0x336699).size(), 100u);
}

// The line is 4,000,000,000 pixels long, which overflows a 32-bit int and would take far too long
// to step through. It has to be cut to the ten visible pixels first.
TEST(CanvasLineTo, FarAwayEndPointsAreClippedNotWalked)
{
    TBitmap b;
    makeBitmap(b, 10, 10);
    b.Canvas().Pen().SetColor(Ink);
    b.Canvas().MoveTo(-2000000000, 5);
    b.Canvas().LineTo(2000000000, 5);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(b.Pixel(x, 5), Ink) << x;
    EXPECT_EQ(pixelsOf(b, Ink).size(), 10u);
}

// ---------------------------------------------------------------------------------------------------------
// Rectangles

TEST(CanvasRectangle, OutlineOnFirstAndLastPixelInsideAndFillWithin)
{
    TBitmap b;
    makeBitmap(b, 12, 10);
    TCanvas& c = b.Canvas();
    c.Pen().SetColor(Ink);
    c.Brush().SetColor(Fill);
    // Right and bottom are excluded, so the shape covers x = 2 to 8 and y = 1 to 6. The outline
    // takes the outer ring and the fill gets x = 3 to 7 and y = 2 to 5.
    c.Rectangle(2, 1, 9, 7);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inBounds = x >= 2 && x <= 8 && y >= 1 && y <= 6;
            const bool edge = inBounds && (x == 2 || x == 8 || y == 1 || y == 6);
            const TColor want = !inBounds ? Paper : (edge ? Ink : Fill);
            EXPECT_EQ(b.Pixel(x, y), want) << x << "," << y;
        }
}

TEST(CanvasRectangle, ClearPenFillsOnePixelLessToTheRightAndBottom)
{
    TBitmap b;
    makeBitmap(b, 12, 10);
    TCanvas& c = b.Canvas();
    c.Pen().SetStyle(psClear);
    c.Brush().SetColor(Fill);
    c.Rectangle(2, 1, 9, 7);
    // The fill ends at (7, 5), although the same bounds with a visible pen reach (8, 6). Callers
    // that drop the outline must enlarge the bounds by one to cover the same area.
    EXPECT_EQ(inkBox(b, Paper), Rect(2, 1, 7, 5));
}

TEST(CanvasRectangle, ClearBrushLeavesTheInside)
{
    TBitmap b;
    makeBitmap(b, 12, 10);
    TCanvas& c = b.Canvas();
    c.Pen().SetColor(Ink);
    c.Brush().SetStyle(bsClear);
    c.Rectangle(2, 1, 9, 7);
    // Two rows of 7 pixels, plus two sides with the 4 rows between them: 22.
    EXPECT_EQ(pixelsOf(b, Ink).size(), 2u * 7u + 2u * 4u);
    EXPECT_EQ(b.Pixel(5, 4), Paper);
}

TEST(CanvasRectangle, BoundsOutsideTheBitmapFillItWhole)
{
    // The face painter's background: (-1, -1, W + 1, H + 1) puts the outline just outside.
    TBitmap b;
    makeBitmap(b, 7, 5);
    b.Canvas().Brush().SetColor(Fill);
    // The outline falls on columns -1 and 7 and rows -1 and 5, all off a 7 x 5 bitmap. The pen is
    // therefore not seen, and the 35 pixels all take the brush colour.
    b.Canvas().Rectangle(-1, -1, 8, 6);
    EXPECT_EQ(pixelsOf(b, Fill).size(), 35u);
}

// The corners must be sorted before right and bottom are excluded. Done the other way round, the
// reversed call would come out one pixel off; both have to cover x = 1 to 7 and y = 2 to 8.
TEST(CanvasRectangle, ReversedCornersAreNormalised)
{
    TBitmap a, b;
    makeBitmap(a, 10, 10);
    makeBitmap(b, 10, 10);
    for (TBitmap* bm : {&a, &b}) {
        bm->Canvas().Pen().SetColor(Ink);
        bm->Canvas().Brush().SetColor(Fill);
    }
    a.Canvas().Rectangle(1, 2, 8, 9);
    b.Canvas().Rectangle(8, 9, 1, 2);
    EXPECT_EQ(pixelsOf(a, Ink), pixelsOf(b, Ink));
    EXPECT_EQ(pixelsOf(a, Fill), pixelsOf(b, Fill));
}

TEST(CanvasRectangle, WidePenInsideFrameStaysWithinTheBounds)
{
    TBitmap b;
    makeBitmap(b, 12, 12);
    TCanvas& c = b.Canvas();
    c.Pen().SetColor(Ink);
    c.Pen().SetWidth(2);
    // With this style the extra width grows inwards from the bounds: the frame takes pixels 2 and
    // 3 on one side and 8 and 9 on the other, leaving 4 to 7 for the fill.
    c.Pen().SetStyle(psInsideFrame);
    c.Brush().SetColor(Fill);
    c.Rectangle(2, 2, 10, 10);
    EXPECT_EQ(inkBox(b, Paper), Rect(2, 2, 9, 9));
    EXPECT_EQ(b.Pixel(3, 3), Ink);
    EXPECT_EQ(b.Pixel(4, 4), Fill);
    EXPECT_EQ(b.Pixel(7, 7), Fill);
    EXPECT_EQ(b.Pixel(8, 8), Ink);
}

// The magenta ground shows both what the rounding cuts off and that a clear brush leaves the
// middle alone. The straight sides must still reach the same first and last pixels as a plain
// rectangle.
TEST(CanvasRoundRect, CornersCutEdgesOnTheBounds)
{
    TBitmap b;
    makeBitmap(b, 30, 20, Magenta);
    TCanvas& c = b.Canvas();
    c.Pen().SetColor(Ink);
    c.Brush().SetStyle(bsClear);
    c.RoundRect(0, 0, 30, 20, 6, 6);
    // Straight edges lie on the first and last pixel inside the bounds.
    EXPECT_EQ(b.Pixel(15, 0), Ink);
    EXPECT_EQ(b.Pixel(15, 19), Ink);
    EXPECT_EQ(b.Pixel(0, 10), Ink);
    EXPECT_EQ(b.Pixel(29, 10), Ink);
    // Corners are cut; the inside is left alone by a clear brush.
    for (auto [x, y] : {std::pair{0, 0}, {29, 0}, {0, 19}, {29, 19}}) EXPECT_EQ(b.Pixel(x, y), Magenta) << x << "," << y;
    EXPECT_EQ(b.Pixel(15, 10), Magenta);
    EXPECT_EQ(inkBox(b, Magenta), Rect(0, 0, 29, 19));
}

TEST(CanvasRoundRect, ClearPenFillIsOnePixelShort)
{
    TBitmap b;
    makeBitmap(b, 30, 20);
    TCanvas& c = b.Canvas();
    c.Pen().SetStyle(psClear);
    c.Brush().SetColor(Fill);
    c.RoundRect(0, 1, 30, 20, 4, 4);
    // The bounds end at 30 and 20, so an outline would reach 29 and 19. Without one the fill stops
    // a pixel earlier, the same rule as for Rectangle.
    EXPECT_EQ(inkBox(b, Paper), Rect(0, 1, 28, 18));
    EXPECT_EQ(b.Pixel(15, 1), Fill);
    EXPECT_EQ(b.Pixel(15, 18), Fill);
    EXPECT_EQ(b.Pixel(0, 1), Paper);  // rounded corner
}

TEST(CanvasFillRect, CoversLeftToRightMinusOneAndIgnoresThePen)
{
    TBitmap b;
    makeBitmap(b, 10, 10);
    TCanvas& c = b.Canvas();
    // The pen's mode must have no influence here, because FillRect works with the brush alone.
    // With Xor in force the green would come out mixed with the ground.
    c.Pen().SetMode(pmXor);
    c.Brush().SetColor(Fill);
    c.FillRect(Rect(2, 3, 5, 7));
    EXPECT_EQ(inkBox(b, Paper), Rect(2, 3, 4, 6));
    EXPECT_EQ(pixelsOf(b, Fill).size(), 12u);
    // Empty and reversed rectangles paint nothing.
    c.Brush().SetColor(Ink);
    c.FillRect(Rect(5, 5, 5, 9));
    // Reversed corners are not sorted here, in contrast to Rectangle, so callers have to pass them
    // in order.
    c.FillRect(Rect(8, 8, 6, 6));
    EXPECT_TRUE(pixelsOf(b, Ink).empty());
}

// The frame comes from the brush, not the pen. It covers x = 1 to 5 and y = 1 to 4: two rows of 5
// and two sides of 2, 14 pixels in all.
TEST(CanvasFrameRect, OnePixelFrameInTheBrushColour)
{
    TBitmap b;
    makeBitmap(b, 10, 10);
    b.Canvas().Brush().SetColor(Fill);
    b.Canvas().FrameRect(Rect(1, 1, 6, 5));
    EXPECT_EQ(pixelsOf(b, Fill).size(), 2u * 5u + 2u * 2u);
    EXPECT_EQ(inkBox(b, Paper), Rect(1, 1, 5, 4));
    EXPECT_EQ(b.Pixel(3, 3), Paper);
}

// Order matters to callers: a brush that should stay clear needs its style set after its colour.
TEST(CanvasBrush, GivingAClearBrushAColourMakesItSolid)
{
    TBrush br;
    br.SetStyle(bsClear);
    br.SetColor(Fill);
    EXPECT_EQ(br.Style(), bsSolid);
}

TEST(CanvasFocusRect, InvertsEveryOtherPixelAndDrawingTwiceRemovesIt)
{
    TBitmap b;
    makeBitmap(b, 20, 12, 0xEDF7F8);
    TCanvas& c = b.Canvas();
    // The frame runs along x = 4 to 15 and y = 4 to 7, and inverts the pixels where x + y is even:
    // (4, 4) changes, (5, 4) does not. The pattern hangs on the coordinates, so the same call hits
    // the same pixels again.
    c.DrawFocusRect(Rect(4, 4, 16, 8));
    // Inverting 0xEDF7F8 gives 0x120807.
    const TColor inv = 0xEDF7F8u ^ 0xFFFFFFu;
    EXPECT_EQ(b.Pixel(4, 4), inv);
    EXPECT_EQ(b.Pixel(5, 4), 0xEDF7F8u);
    EXPECT_EQ(b.Pixel(6, 4), inv);
    EXPECT_EQ(b.Pixel(15, 5), inv);  // right edge, (x + y) even
    EXPECT_EQ(b.Pixel(4, 6), inv);   // left edge
    EXPECT_EQ(b.Pixel(5, 7), inv);   // bottom edge
    EXPECT_EQ(b.Pixel(8, 6), 0xEDF7F8u);  // inside untouched
    EXPECT_EQ(inkBox(b, 0xEDF7F8), Rect(4, 4, 15, 7));
    // Inverting twice brings back the ground, so the frame is removed by repeating the call with
    // the same rectangle. All 20 x 12 = 240 pixels must match again.
    c.DrawFocusRect(Rect(4, 4, 16, 8));
    EXPECT_EQ(pixelsOf(b, 0xEDF7F8).size(), 240u);
}

TEST(CanvasPixels, ReadAndWriteInsideOnly)
{
    TBitmap b;
    makeBitmap(b, 4, 4);
    b.Canvas().SetPixels(1, 2, Ink);
    b.Canvas().SetPixels(9, 9, Ink);  // outside: ignored
    EXPECT_EQ(b.Canvas().Pixels(1, 2), Ink);
    // Reading outside gives clNone instead of failing. Column 4 is the first one past the end of a
    // bitmap 4 wide.
    EXPECT_EQ(b.Canvas().Pixels(-1, 0), clNone);
    EXPECT_EQ(b.Canvas().Pixels(4, 0), clNone);
    EXPECT_EQ(pixelsOf(b, Ink).size(), 1u);
}

// ---------------------------------------------------------------------------------------------------------
// Colours and fonts

TEST(CanvasColors, SystemColoursResolveThroughThePalette)
{
    const QColor face = QApplication::palette().color(QPalette::Button);
    // Builds the expected value by hand with red in the low byte and blue in the third, the
    // reverse of the usual RRGGBB order. That is why 0x0080FF below means red 0xFF and green 0x80.
    const TColor want = static_cast<TColor>(face.red()) | (face.green() << 8) | (face.blue() << 16);
    EXPECT_EQ(platform::ColorToRGB(clBtnFace), want);
    EXPECT_EQ(platform::ColorToRGB(0x123456), 0x123456u);
    // As a colour to paint with, clNone resolves to white. As a result of reading a pixel it means
    // "no such pixel".
    EXPECT_EQ(platform::ColorToRGB(clNone), 0xFFFFFFu);
    EXPECT_EQ(platform::ToQColor(0x0080FF), QColor(0xFF, 0x80, 0x00));
    // The window frame is drawn in the window's text colour (dark), not in its background.
    EXPECT_EQ(platform::ToQColor(clWindowFrame), QApplication::palette().color(QPalette::WindowText));

    TBitmap b;
    makeBitmap(b, 2, 2, clBtnFace);
    // The bitmap holds the resolved value, not the system colour's code, so pixels can be compared
    // with plain colours.
    EXPECT_EQ(b.Pixel(0, 0), want);
}

// A point is 1/72 inch, so height is -(size * 96 / 72), rounded: 8 gives 10.67 and so -11, and 10
// gives 13.33 and so -13. The minus sign marks the height of the characters, and Qt gets its
// absolute value as the pixel size.
TEST(CanvasFont, SizeAndHeightFollowNinetySixPixelsPerInch)
{
    TFont f;
    EXPECT_EQ(f.Height(), -11);
    EXPECT_EQ(f.Size(), 8);
    f.SetSize(10);
    EXPECT_EQ(f.Height(), -13);
    f.SetSize(9);
    EXPECT_EQ(f.Height(), -12);
    f.SetHeight(-16);
    EXPECT_EQ(f.Size(), 12);
    EXPECT_EQ(f.ToQFont().pixelSize(), 16);
    // An absurd height is kept within 1 to 2000 pixels when the Qt font is made.
    f.SetHeight(-1000000);
    EXPECT_GE(f.ToQFont().pixelSize(), 1);
    EXPECT_LE(f.ToQFont().pixelSize(), 2000);
}

TEST(CanvasFont, StylesAndAssign)
{
    TFont f;
    f.SetStyle({fsBold, fsUnderline});
    f.SetColor(Ink);
    f.SetName(QStringLiteral("DejaVu Sans"));
    TFont g;
    // The copy carries name, colour and styles, and compares equal to its source.
    g.Assign(f);
    EXPECT_EQ(g, f);
    EXPECT_TRUE(g.Style().Contains(fsBold));
    EXPECT_FALSE(g.Style().Contains(fsItalic));
    const QFont q = g.ToQFont();
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.underline());
    EXPECT_FALSE(q.italic());
    // This is a copy of the set. Taking one style out must leave the others in it.
    TFontStyles s = g.Style();
    s.Exclude(fsBold);
    EXPECT_FALSE(s.Contains(fsBold));
    EXPECT_TRUE(s.Contains(fsUnderline));
}

// ---------------------------------------------------------------------------------------------------------
// Text

TEST(CanvasText, TextOutOpaqueWithASolidBrushTransparentWithAClearOne)
{
    TBitmap b;
    makeBitmap(b, 80, 20);
    TCanvas& c = b.Canvas();
    c.Font().SetColor(Ink);
    c.Brush().SetColor(Fill);
    c.TextOut(2, 1, QStringLiteral("Hi"));
    // Measured on the same canvas with the same font, so the checks hold for whatever font the
    // machine supplies.
    const int w = c.TextWidth(QStringLiteral("Hi")), h = c.TextHeight(QStringLiteral("Hi"));
    // The pen ends at the right of the text on the same top line, ready for the next piece.
    EXPECT_EQ(c.PenPos(), Point(2 + w, 1));
    // A solid brush paints the whole text box behind the letters. Its first and last pixels are
    // checked, then the first column past it, which must still be paper.
    EXPECT_EQ(b.Pixel(2, 1), Fill);
    EXPECT_EQ(b.Pixel(2 + w - 1, 1 + h - 1), Fill);
    EXPECT_EQ(b.Pixel(2 + w, 1), Paper);
    EXPECT_FALSE(pixelsOf(b, Fill).empty());

    TBitmap t;
    makeBitmap(t, 80, 20);
    t.Canvas().Font().SetColor(Ink);
    t.Canvas().Brush().SetStyle(bsClear);
    t.Canvas().TextOut(2, 1, QStringLiteral("Hi"));
    const TRect box = inkBox(t, Paper);
    // Stops here if nothing was drawn, because the upper limits below would accept -1.
    ASSERT_GE(box.Left, 0);
    EXPECT_GE(box.Left, 2);
    EXPECT_LE(box.Right, 2 + w);
    EXPECT_GE(box.Top, 1);
    EXPECT_LE(box.Bottom, 1 + h);
}

TEST(CanvasText, RotatedTextRisesFromItsOrigin)
{
    TBitmap b;
    makeBitmap(b, 40, 80);
    TCanvas& c = b.Canvas();
    c.Brush().SetStyle(bsClear);
    c.Font().SetColor(Ink);
    // The angle is in tenths of a degree, counted anticlockwise, so 900 makes the text run
    // straight up from (5, 75).
    c.Font().SetOrientation(900);
    c.TextOut(5, 75, QStringLiteral("WWWW"));
    const TRect box = inkBox(b, Paper);
    ASSERT_GE(box.Left, 0);
    // Reaching up by more than half the text's width shows that the text was turned. The width
    // check below then shows that it stays about as narrow as one line is high.
    EXPECT_LT(box.Top, 75 - c.TextWidth(QStringLiteral("WWWW")) / 2);  // runs upwards
    EXPECT_LE(box.Bottom, 75);
    EXPECT_LT(box.Right - box.Left, c.TextHeight(QStringLiteral("W")) + 2);
}

TEST(CanvasDrawText, CalcRectMeasuresWithoutDrawing)
{
    TBitmap b;
    makeBitmap(b, 100, 40);
    TCanvas& c = b.Canvas();
    const int lineH = c.TextHeight(QStringLiteral("Ag"));
    struct Case {
        const char* name;
        QString text;
        unsigned format;
        int width;        // of the rectangle given
        int wantRight;    // -1: TextWidth of wantText
        QString wantText;
        int wantLines;
    };
    // A carriage return with a line feed counts as one break, and DT_SINGLELINE turns a break into
    // a space. The width is that of the widest line as it is shown: hidden marks do not count, and
    // "&&" counts as one character.
    const Case cases[] = {
        {"plain", QStringLiteral("Cancel"), DT_CALCRECT, 100, -1, QStringLiteral("Cancel"), 1},
        {"prefix hidden", QStringLiteral("&Next"), DT_CALCRECT, 100, -1, QStringLiteral("Next"), 1},
        {"double ampersand", QStringLiteral("A&&B"), DT_CALCRECT, 100, -1, QStringLiteral("A&B"), 1},
        {"no prefix", QStringLiteral("A&B"), DT_CALCRECT | DT_NOPREFIX, 100, -1, QStringLiteral("A&B"), 1},
        {"line breaks", QStringLiteral("one\ntwo\r\nthree"), DT_CALCRECT, 100, -1, QStringLiteral("three"), 3},
        {"single line keeps one line", QStringLiteral("one\ntwo"), DT_CALCRECT | DT_SINGLELINE, 100, -1,
         QStringLiteral("one two"), 1},
    };
    for (const Case& k : cases) {
        // The rectangle starts without height. With DT_CALCRECT its right and bottom are rewritten
        // to fit the text, while left and top stay at 10 and 5.
        TRect r = Rect(10, 5, 10 + k.width, 5);
        const int h = c.DrawText(k.text, r, k.format);
        EXPECT_EQ(h, k.wantLines * lineH) << k.name;
        EXPECT_EQ(r.Left, 10) << k.name;
        EXPECT_EQ(r.Top, 5) << k.name;
        EXPECT_EQ(r.Bottom, 5 + k.wantLines * lineH) << k.name;
        EXPECT_EQ(r.Right, 10 + c.TextWidth(k.wantText)) << k.name;
    }
    // Measuring must leave the 100 x 40 bitmap as it was.
    EXPECT_EQ(pixelsOf(b, Paper).size(), 4000u);
}

TEST(CanvasDrawText, WordBreakWrapsAtSpacesAndKeepsLongWordsWhole)
{
    TBitmap b;
    makeBitmap(b, 10, 10);
    TCanvas& c = b.Canvas();
    const int lineH = c.TextHeight(QStringLiteral("A"));
    const int oneWord = c.TextWidth(QStringLiteral("alpha"));
    // Room for one word per line.
    TRect r = Rect(0, 0, oneWord + 2, 0);
    // The two spare pixels are too few for a second word, so each word gets its own line. A word
    // wider than the rectangle still stays whole, which is why the result is as wide as the widest
    // of the three.
    EXPECT_EQ(c.DrawText(QStringLiteral("alpha beta gamma"), r, DT_CALCRECT | DT_WORDBREAK), 3 * lineH);
    EXPECT_EQ(r.Right, std::max({oneWord, c.TextWidth(QStringLiteral("beta")), c.TextWidth(QStringLiteral("gamma"))}));
    // Enough room: one line.
    r = Rect(0, 0, 1000, 0);
    EXPECT_EQ(c.DrawText(QStringLiteral("alpha beta gamma"), r, DT_CALCRECT | DT_WORDBREAK), lineH);
    // A word wider than the rectangle stays whole and widens the result.
    r = Rect(0, 0, 5, 0);
    EXPECT_EQ(c.DrawText(QStringLiteral("Wiederholen"), r, DT_CALCRECT | DT_WORDBREAK), lineH);
    EXPECT_EQ(r.Right, c.TextWidth(QStringLiteral("Wiederholen")));
    // ... unless it may be broken between characters.
    r = Rect(0, 0, c.TextWidth(QStringLiteral("Wie")), 0);
    // With room for three letters the word has to be split, so more than one line comes back. How
    // many depends on the font, hence the loose check.
    EXPECT_GT(c.DrawText(QStringLiteral("Wiederholen"), r, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL), lineH);
    // Empty text measures nothing.
    r = Rect(3, 4, 50, 60);
    // The return value is 0, and the rectangle shrinks to its top left corner, even though a
    // larger one was given.
    EXPECT_EQ(c.DrawText(QString(), r, DT_CALCRECT | DT_WORDBREAK), 0);
    EXPECT_EQ(r, Rect(3, 4, 3, 4));
}

TEST(CanvasDrawText, AlignmentPlacesTheInk)
{
    const QString text = QStringLiteral("IIII");
    // Each call draws on its own bitmap and returns the box of the ink, so the formats cannot
    // affect one another. The rectangle is 100 wide and starts at x = 10.
    auto draw = [&](unsigned format) {
        auto b = std::make_unique<TBitmap>();
        makeBitmap(*b, 120, 40);
        b->Canvas().Brush().SetStyle(bsClear);
        b->Canvas().Font().SetColor(clBlack);
        TRect r = Rect(10, 0, 110, 40);
        b->Canvas().DrawText(text, r, format);
        return inkBox(*b, Paper);
    };
    // Measuring needs a canvas with the same default font but no room to draw, so one pixel is
    // enough.
    TBitmap probe;
    makeBitmap(probe, 1, 1);
    const int w = probe.Canvas().TextWidth(text), h = probe.Canvas().TextHeight(text);
    const TRect left = draw(DT_LEFT), centre = draw(DT_CENTER), right = draw(DT_RIGHT);
    ASSERT_GE(left.Left, 0);
    EXPECT_GE(left.Left, 10);
    EXPECT_LE(left.Right, 10 + w);
    // The free space is split evenly. If the text were 20 wide, it would start at 10 + 80 / 2 = 50
    // and end at 70. Letters do not fill their cells to the brim, so the checks give limits and
    // not exact positions.
    EXPECT_GE(centre.Left, 10 + (100 - w) / 2);
    EXPECT_LE(centre.Right, 10 + (100 - w) / 2 + w);
    EXPECT_GE(right.Left, 110 - w);
    EXPECT_LE(right.Right, 109);
    EXPECT_LT(left.Bottom, h);  // top aligned without DT_SINGLELINE

    // Vertical placement is asked for together with DT_SINGLELINE. If a line were 14 high, it
    // would start at (40 - 14) / 2 = 13 when centred and at 26 when set at the bottom.
    const TRect vcentre = draw(DT_SINGLELINE | DT_VCENTER);
    EXPECT_GE(vcentre.Top, (40 - h) / 2);
    EXPECT_LE(vcentre.Bottom, (40 - h) / 2 + h);
    const TRect bottom = draw(DT_SINGLELINE | DT_BOTTOM);
    EXPECT_GE(bottom.Top, 40 - h);
}

TEST(CanvasDrawText, ClipsToTheRectangleUnlessNoClip)
{
    auto drawWide = [](unsigned format) {
        auto b = std::make_unique<TBitmap>();
        makeBitmap(*b, 200, 20);
        b->Canvas().Brush().SetStyle(bsClear);
        b->Canvas().Font().SetColor(clBlack);
        // Far narrower than ten capital Ms. The last column inside is 19, while the bitmap runs on
        // to 199 to catch what spills over.
        TRect r = Rect(0, 0, 20, 20);
        b->Canvas().DrawText(QStringLiteral("MMMMMMMMMM"), r, format);
        return inkBox(*b, Paper);
    };
    EXPECT_LE(drawWide(DT_LEFT).Right, 19);
    EXPECT_GT(drawWide(DT_LEFT | DT_NOCLIP).Right, 19);
}

TEST(CanvasDrawText, EndEllipsisShortensAndPrefixUnderlines)
{
    TBitmap b;
    makeBitmap(b, 200, 30);
    TCanvas& c = b.Canvas();
    // Room for the shortened word, so the full one has to lose letters. The measured width is that
    // of the text with its dots, which must fit the limit without vanishing altogether.
    const int limit = c.TextWidth(QStringLiteral("Wieder..."));
    TRect r = Rect(0, 0, limit, 0);
    c.DrawText(QStringLiteral("Wiederholen"), r, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(r.Right, limit);
    EXPECT_GT(r.Right, 0);

    // "&W": a line under the W, below the letters' base line; none without the mark.
    auto underlineRows = [](const QString& text) {
        auto bm = std::make_unique<TBitmap>();
        makeBitmap(*bm, 60, 30);
        bm->Canvas().Brush().SetStyle(bsClear);
        bm->Canvas().Font().SetColor(clBlack);
        TRect rr = Rect(0, 0, 60, 30);
        bm->Canvas().DrawText(text, rr, DT_LEFT);
        return inkBox(*bm, Paper);
    };
    const TRect marked = underlineRows(QStringLiteral("&W"));
    const TRect plain = underlineRows(QStringLiteral("W"));
    // The underline shows as ink lower than the letter itself reaches, so the two boxes differ at
    // the bottom.
    EXPECT_GT(marked.Bottom, plain.Bottom);
    // A lone "&" at the end has no letter to mark. It is dropped without being drawn and without
    // underlining anything.
    EXPECT_EQ(underlineRows(QStringLiteral("W")), underlineRows(QStringLiteral("W&")));
}

// ---------------------------------------------------------------------------------------------------------
// Bitmaps

TEST(Bitmap, SetSizeKeepsPixelsAndFillsNewOnesWhite)
{
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    makeBitmap(b, 3, 2, Ink);
    // The old 3 x 2 picture stays at the top left. The two checks for white take one new pixel to
    // its right and one below it.
    b.SetSize(5, 4);
    EXPECT_EQ(b.Width(), 5);
    EXPECT_EQ(b.Height(), 4);
    EXPECT_EQ(b.Pixel(2, 1), Ink);
    EXPECT_EQ(b.Pixel(3, 1), 0xFFFFFFu);
    EXPECT_EQ(b.Pixel(0, 3), 0xFFFFFFu);
    b.SetSize(2, 1);
    EXPECT_EQ(b.Pixel(1, 0), Ink);
    EXPECT_EQ(b.Pixel(2, 0), clNone);
}

TEST(Bitmap, BadSizes)
{
    TBitmap b;
    // A negative width is taken as 0 and raises no error.
    b.SetSize(-5, 10);
    EXPECT_EQ(b.Width(), 0);
    EXPECT_TRUE(b.Empty());
    b.Canvas().Pen().SetColor(Ink);
    b.Canvas().MoveTo(0, 0);
    b.Canvas().LineTo(5, 5);  // nothing to paint on: no effect, no crash
    // One side may be 0: the other keeps its value, yet the bitmap still counts as empty.
    b.SetSize(36, 0);
    EXPECT_EQ(b.Width(), 36);
    EXPECT_EQ(b.Height(), 0);
    EXPECT_TRUE(b.Empty());
    // Ten thousand million pixels cannot be had. The call throws before it changes anything, so
    // the earlier width of 36 remains.
    EXPECT_THROW(b.SetSize(100000, 100000), EOutOfResources);
    EXPECT_EQ(b.Width(), 36);  // unchanged after the failure
}

TEST(Bitmap, AssignCopiesPixelsAndTransparencyIndependently)
{
    TBitmap a;
    makeBitmap(a, 4, 4, Ink);
    a.SetTransparent(true);
    // Naming a colour also switches the mode to tmFixed, and the copy must take over the mode
    // along with the colour.
    a.SetTransparentColor(Fill);
    TBitmap b;
    b.Assign(a);
    EXPECT_EQ(b.Width(), 4);
    EXPECT_TRUE(b.Transparent());
    EXPECT_EQ(b.TransparentMode(), tmFixed);
    EXPECT_EQ(b.TransparentColor(), Fill);
    // Writing to the copy must not show in the source, even if the two share their pixels until
    // then.
    b.Canvas().SetPixels(0, 0, Fill);
    EXPECT_EQ(a.Pixel(0, 0), Ink);
    EXPECT_EQ(b.Pixel(0, 0), Fill);
    b.Assign(b);  // self-assignment keeps the picture
    EXPECT_EQ(b.Pixel(0, 0), Fill);
}

TEST(Bitmap, TransparentColourIsTheBottomLeftPixelInAutoMode)
{
    TBitmap b;
    makeBitmap(b, 4, 3, Magenta);
    // In a bitmap 3 high, the bottom left pixel is (0, 2).
    b.Canvas().SetPixels(0, 2, Fill);
    EXPECT_EQ(b.TransparentMode(), tmAuto);
    EXPECT_EQ(b.TransparentColor(), Fill);
    b.SetTransparentColor(Magenta);
    EXPECT_EQ(b.TransparentMode(), tmFixed);
    EXPECT_EQ(b.TransparentColor(), Magenta);
    // Going back to automatic drops the fixed colour, and the key is read from the bottom left
    // pixel again.
    b.SetTransparentMode(tmAuto);
    EXPECT_EQ(b.TransparentColor(), Fill);
}

TEST(Bitmap, DrawHonoursTransparency)
{
    // A 3 x 3 sprite: magenta around a red centre, bottom-left magenta.
    TBitmap sprite;
    makeBitmap(sprite, 3, 3, Magenta);
    sprite.Canvas().SetPixels(1, 1, Ink);

    TBitmap opaque;
    makeBitmap(opaque, 6, 6, Fill);
    opaque.Canvas().Draw(2, 2, sprite);
    // Without transparency all nine sprite pixels are painted: eight magenta ones around the red
    // centre.
    EXPECT_EQ(pixelsOf(opaque, Magenta).size(), 8u);

    sprite.SetTransparent(true);
    TBitmap dest;
    makeBitmap(dest, 6, 6, Fill);
    dest.Canvas().Draw(2, 2, sprite);
    EXPECT_EQ(pixelsOf(dest, Magenta).size(), 0u);
    EXPECT_EQ(dest.Pixel(3, 3), Ink);
    // Only the centre replaced a ground pixel, which leaves 35 of 36.
    EXPECT_EQ(pixelsOf(dest, Fill).size(), 35u);

    // The key follows the bitmap: change the bottom-left pixel and the other colour becomes see-through.
    sprite.Canvas().SetPixels(0, 2, Ink);
    TBitmap dest2;
    makeBitmap(dest2, 6, 6, Fill);
    dest2.Canvas().Draw(2, 2, sprite);
    // The key is now red, so the centre lets the ground through and the magenta that was hidden
    // before gets painted.
    EXPECT_EQ(dest2.Pixel(3, 3), Fill);
    EXPECT_EQ(dest2.Pixel(2, 2), Magenta);

    // A fixed colour wins over the bottom-left pixel.
    sprite.SetTransparentColor(Magenta);
    TBitmap dest3;
    makeBitmap(dest3, 6, 6, Fill);
    dest3.Canvas().Draw(2, 2, sprite);
    EXPECT_EQ(dest3.Pixel(3, 3), Ink);
    // This is the sprite's bottom left pixel. It is painted because the key is fixed at magenta,
    // whatever stands in that corner.
    EXPECT_EQ(dest3.Pixel(2, 4), Ink);
    EXPECT_EQ(dest3.Pixel(2, 2), Fill);
}

TEST(Bitmap, DrawOntoItselfReadsTheOldPixels)
{
    TBitmap b;
    makeBitmap(b, 4, 4, Fill);
    b.Canvas().SetPixels(0, 0, Ink);
    // Source and target overlap, shifted by one. Copying pixel by pixel in place would carry the
    // red from (0, 0) to (1, 1) and then on to (2, 2), so the source has to be read before it is
    // overwritten.
    b.Canvas().Draw(1, 1, b);
    EXPECT_EQ(b.Pixel(0, 0), Ink);
    EXPECT_EQ(b.Pixel(1, 1), Ink);
    EXPECT_EQ(b.Pixel(2, 2), Fill);  // not smeared along the diagonal
}

TEST(Bitmap, StretchDrawScales)
{
    TBitmap src;
    makeBitmap(src, 2, 2, Ink);
    TBitmap dest;
    makeBitmap(dest, 10, 10);
    // The target excludes its right and bottom, so the 2 x 2 source is stretched to 8 x 4 = 32
    // pixels and ends at (8, 4).
    dest.Canvas().StretchDraw(Rect(1, 1, 9, 5), src);
    EXPECT_EQ(inkBox(dest, Paper), Rect(1, 1, 8, 4));
    EXPECT_EQ(pixelsOf(dest, Ink).size(), 32u);
}

TEST(Bitmap, ResourcesAndImages)
{
    TBitmap b;
    // A missing resource raises an exception instead of leaving an empty bitmap unnoticed, and its
    // message names the resource.
    EXPECT_THROW(b.LoadFromResourceName(QStringLiteral("NO_SUCH_BITMAP")), EResNotFound);
    try {
        b.LoadFromResourceName(QStringLiteral("NO_SUCH_BITMAP"));
    } catch (const EResNotFound& e) {
        EXPECT_STREQ(e.what(), "Resource NO_SUCH_BITMAP not found");
    }
    // See-through pixels of a picture with alpha become the key colour, so they stay see-through.
    QImage img(3, 2, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // One opaque blue pixel among see-through ones. Qt's blue sits in the low byte and TColor's in
    // the third, so it must read back as 0xFF0000.
    img.setPixel(1, 0, qRgb(0, 0, 255));
    b.LoadFromImage(img);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Pixel(0, 1), Magenta);
    EXPECT_EQ(b.Pixel(1, 0), 0xFF0000u);
    // The corner pixel (0, 1) was see-through and became magenta, so it agrees with the rule that
    // takes the key from the bottom left.
    EXPECT_EQ(b.TransparentColor(), Magenta);
}

// ---------------------------------------------------------------------------------------------------------
// Canvas on a widget

class CanvasWidget : public QWidget {
public:
    TBitmap sprite;
    // The sprite is magenta with one red pixel at (1, 1). Its bottom left corner is magenta, so
    // that becomes the key once transparency is on.
    CanvasWidget()
    {
        resize(20, 10);
        makeBitmap(sprite, 4, 4, Magenta);
        sprite.Canvas().SetPixels(1, 1, Ink);
        sprite.SetTransparent(true);
    }

protected:
    // Runs when the test grabs the widget, so the check inside it reports to that test. The line
    // to x = 20 ends on column 19, the last one, and the sprite goes on last to show the fill
    // through its clear pixels.
    void paintEvent(QPaintEvent*) override
    {
        TCanvas c(this);
        c.Brush().SetColor(Fill);
        c.FillRect(Rect(0, 0, 20, 10));
        c.Pen().SetColor(Ink);
        c.MoveTo(0, 9);
        c.LineTo(20, 9);
        c.Draw(10, 2, sprite);
        EXPECT_EQ(c.Pixels(0, 0), clNone);  // a widget cannot be read back
    }
};

TEST(CanvasOnWidget, PaintsWithTheSameRules)
{
    CanvasWidget w;
    const QImage img = w.grab().toImage();
    // Stops if the image is not the widget's own size, as on a scaled display, because the
    // positions below would then point at other places.
    ASSERT_EQ(img.width(), 20);
    EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(img.pixel(19, 9)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(img.pixel(10, 2)), QColor(0, 255, 0));  // transparent sprite pixel
    // The sprite sits at (10, 2), so this is its red pixel (1, 1), while the pixel checked before
    // it is the see-through (0, 0).
    EXPECT_EQ(QColor(img.pixel(11, 3)), QColor(255, 0, 0));
}

}  // namespace
