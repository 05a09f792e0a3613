// Canvas shapes and frames: polygons, ellipses, clip regions, painting through Qt, classic 3-D edges and
// frame controls.
#include "platform/Graphics.h"

#include "common/PixelTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

using namespace pixeltest;

// TColor keeps red in its lowest byte, so Ink is pure red and Fill pure green. The PaintWithQt
// test leans on this when Qt::red reads back as 0x0000FF.
constexpr TColor Ink = 0x0000FF;
constexpr TColor Fill = 0x00FF00;

// Right and Bottom are excluded, as in the rectangles handed to the canvas: Rect(1, 1, 6, 2)
// yields the five pixels x = 1 to 5 on row 1. An empty or reversed rectangle yields an empty set.
Pixels rectPixels(const TRect& r)
{
    Pixels out;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) out.insert({x, y});
    return out;
}

// System colours such as clBtnFace must be resolved before they are compared with a pixel, because
// bitmaps hold the resolved value. Plain colours come through unchanged.
TColor rgb(TColor c) { return platform::ColorToRGB(c); }

// Giving a clear brush a colour makes it solid again, so a test that wants bsClear has to set the
// style after this call.
void penAndBrush(TCanvas& c, TColor pen, TColor brush)
{
    c.Pen().SetColor(pen);
    c.Brush().SetColor(brush);
}

// ---------------------------------------------------------------------------------------------------------
// Polygon and Ellipse

TEST(CanvasPolygon, OutlineThroughEveryPointAndFillInside)
{
    TBitmap b;
    makeBitmap(b, 12, 12);
    penAndBrush(b.Canvas(), Ink, Fill);
    // Parks the pen away from the shape, so that the last check can show that Polygon leaves the
    // pen position alone.
    b.Canvas().MoveTo(11, 11);
    b.Canvas().Polygon({Point(1, 1), Point(9, 1), Point(1, 9)});
    Pixels outline, inside;
    for (int x = 1; x <= 9; ++x) outline.insert({x, 1});
    // The slanted side runs from (9, 1) to (1, 9), where x + y is 10 on each pixel.
    for (int i = 0; i <= 8; ++i) outline.insert({9 - i, 1 + i});
    for (int y = 1; y <= 9; ++y) outline.insert({1, y});
    // The fill is what lies strictly inside the three sides: x and y from 2 up, and x + y at most
    // 9. Row 2 gets x = 2 to 7, row 7 gets x = 2 alone.
    for (int y = 2; y <= 7; ++y)
        for (int x = 2; x + y <= 9; ++x) inside.insert({x, y});
    EXPECT_EQ(pixelsOf(b, Ink), outline);
    EXPECT_EQ(pixelsOf(b, Fill), inside);
    EXPECT_EQ(b.Canvas().PenPos(), Point(11, 11));
}

TEST(CanvasPolygon, ClearBrushOrPenLeavesThatPartOut)
{
    TBitmap b;
    makeBitmap(b, 12, 12);
    penAndBrush(b.Canvas(), Ink, Fill);
    b.Canvas().Brush().SetStyle(bsClear);
    b.Canvas().Polygon({Point(1, 1), Point(9, 1), Point(9, 9), Point(1, 9)});
    EXPECT_TRUE(pixelsOf(b, Fill).empty());
    // The corners 1 and 9 are both painted, so each side is 9 pixels long and the ring holds 4 * 9
    // - 4 = 32.
    EXPECT_EQ(pixelsOf(b, Ink).size(), 32u);

    makeBitmap(b, 12, 12);
    // This also turns the brush solid after the bsClear above, so the second half tests a clear
    // pen with a working fill.
    penAndBrush(b.Canvas(), Ink, Fill);
    b.Canvas().Pen().SetStyle(psClear);
    b.Canvas().Polygon({Point(1, 1), Point(9, 1), Point(9, 9), Point(1, 9)});
    EXPECT_TRUE(pixelsOf(b, Ink).empty());
    const Pixels fill = pixelsOf(b, Fill);
    // Without an outline the exact border of the fill is left open. It must cover the 7 x 7
    // interior and may reach the ring where the outline would have been, but no further.
    const Pixels interior = rectPixels(Rect(2, 2, 9, 9));
    for (const auto& p : interior) EXPECT_TRUE(fill.count(p)) << p.first << "," << p.second;
    for (const auto& p : fill) EXPECT_TRUE(rectPixels(Rect(1, 1, 10, 10)).count(p)) << p.first << "," << p.second;
}

TEST(CanvasPolygon, FewPointsAndFarPoints)
{
    TBitmap b;
    makeBitmap(b, 8, 4);
    penAndBrush(b.Canvas(), Ink, Fill);
    // An empty list and a single point are both accepted and paint nothing, not even a dot.
    b.Canvas().Polygon({});
    b.Canvas().Polygon({Point(3, 3)});
    EXPECT_TRUE(inked(b).empty());
    // Two points: there and back again, both ends covered.
    b.Canvas().Polygon({Point(1, 1), Point(5, 1)});
    EXPECT_EQ(inked(b), rectPixels(Rect(1, 1, 6, 2)));
    // Points far outside the bitmap are pulled in, and the part over the bitmap is filled.
    makeBitmap(b, 8, 4);
    penAndBrush(b.Canvas(), Ink, Fill);
    // Each side spans 4,000,000,000, more than a 32-bit int can hold, so a plain difference of
    // these coordinates would overflow. All sides lie off the bitmap, which leaves the 8 x 4 = 32
    // pixels to the fill.
    b.Canvas().Polygon({Point(-2000000000, -2000000000), Point(2000000000, -2000000000), Point(2000000000, 2000000000),
                        Point(-2000000000, 2000000000)});
    EXPECT_EQ(pixelsOf(b, Fill).size(), 32u);
}

TEST(CanvasEllipse, InscribedInTheBoundsAndSymmetric)
{
    TBitmap b;
    makeBitmap(b, 13, 13);
    penAndBrush(b.Canvas(), Ink, Fill);
    // The bounds exclude 12, so the ellipse spans 1 to 11 in both directions with its centre at
    // (6, 6). The four points checked first are where it touches the bounds.
    b.Canvas().Ellipse(1, 1, 12, 12);
    for (auto [x, y] : {std::pair{6, 1}, {1, 6}, {11, 6}, {6, 11}}) EXPECT_EQ(b.Pixel(x, y), Ink) << x << "," << y;
    EXPECT_EQ(b.Pixel(6, 6), Fill);
    for (auto [x, y] : {std::pair{1, 1}, {11, 1}, {1, 11}, {11, 11}, {0, 6}, {12, 6}}) EXPECT_EQ(b.Pixel(x, y), Paper) << x << "," << y;
    const Pixels ink = inked(b);
    // The bitmap is 13 wide, so 12 - x mirrors a pixel about column 6: x = 1 pairs with 11.
    // Outline and fill are checked together.
    for (auto [x, y] : ink) {
        EXPECT_TRUE(ink.count({12 - x, y})) << x << "," << y;
        EXPECT_TRUE(ink.count({x, 12 - y})) << x << "," << y;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Clipping

TEST(CanvasClip, EveryDrawingCallStaysInsideTheClip)
{
    TBitmap pic;
    makeBitmap(pic, 10, 10, Fill);
    TBitmap b;
    makeBitmap(b, 10, 10);
    TCanvas& c = b.Canvas();
    c.IntersectClipRect(Rect(2, 3, 6, 7));
    EXPECT_TRUE(c.HasClip());
    penAndBrush(c, Ink, Ink);
    c.FillRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(inked(b), rectPixels(Rect(2, 3, 6, 7)));

    makeBitmap(b, 10, 10);  // the fill itself is clipped too
    // Ink lay inside the clip alone, so even a refill that reaches no further than the clip leaves
    // none behind.
    EXPECT_EQ(inked(b), Pixels{});
    c.ResetClip();
    makeBitmap(b, 10, 10);
    c.IntersectClipRect(Rect(2, 3, 6, 7));
    // Apart from the pixel at (3, 3), each call from here on starts or reaches outside the clip:
    // the line runs over x = 0 to 9, while the clip admits x = 2 to 5.
    c.MoveTo(0, 4);
    c.LineTo(10, 4);
    c.SetPixels(0, 0, Ink);
    c.SetPixels(3, 3, Ink);
    c.Rectangle(0, 0, 10, 10);
    c.Draw(0, 0, pic);
    c.Font().SetColor(Ink);
    c.TextOut(0, 0, "WWWW");
    // The picture hides earlier ink inside the clip, but ink leaked outside it by an earlier call
    // would remain, since the clip keeps the picture away from there too. One check at the end
    // therefore covers all the calls.
    const Pixels allowed = rectPixels(Rect(2, 3, 6, 7));
    for (const auto& p : inked(b)) EXPECT_TRUE(allowed.count(p)) << p.first << "," << p.second;
    // Guards against a clip that swallows everything, which would pass the loop above without
    // testing anything.
    EXPECT_FALSE(inked(b).empty());
}

TEST(CanvasClip, IntersectExcludeResetAndTheClipBox)
{
    TBitmap b;
    makeBitmap(b, 10, 8);
    TCanvas& c = b.Canvas();
    EXPECT_FALSE(c.HasClip());
    EXPECT_EQ(c.ClipBox(), Rect(0, 0, 10, 8));
    c.IntersectClipRect(Rect(1, 1, 8, 7));
    c.IntersectClipRect(Rect(4, 0, 20, 5));
    // Clips add up: the left and bottom come from the second rectangle, the top and right from the
    // first.
    EXPECT_EQ(c.ClipBox(), Rect(4, 1, 8, 5));
    // The hole takes 2 x 2 pixels out of the 4 x 4 clip, so the fill should leave a ring of 12.
    c.ExcludeClipRect(Rect(5, 2, 7, 4));
    penAndBrush(c, Ink, Ink);
    c.FillRect(Rect(0, 0, 10, 8));
    Pixels expected = rectPixels(Rect(4, 1, 8, 5));
    for (const auto& p : rectPixels(Rect(5, 2, 7, 4))) expected.erase(p);
    EXPECT_EQ(inked(b), expected);

    c.ResetClip();
    EXPECT_FALSE(c.HasClip());
    c.FillRect(Rect(0, 0, 10, 8));
    EXPECT_EQ(inked(b).size(), 80u);

    // Excluding without a clip leaves the rest of the device; a clip outside the device leaves nothing.
    makeBitmap(b, 10, 8);
    c.ExcludeClipRect(Rect(0, 0, 10, 4));
    EXPECT_EQ(c.ClipBox(), Rect(0, 4, 10, 8));
    penAndBrush(c, Ink, Ink);
    c.FillRect(Rect(0, 0, 10, 8));
    EXPECT_EQ(inked(b), rectPixels(Rect(0, 4, 10, 8)));
    // A new clip is cut from the one in force, so the old one has to go before the next case
    // starts.
    c.ResetClip();
    makeBitmap(b, 10, 8);
    c.IntersectClipRect(Rect(50, 50, 60, 60));
    // An empty clip region gives the zero rectangle and blocks all painting. It must not be
    // confused with having no clip, where ClipBox gives the whole device.
    EXPECT_EQ(c.ClipBox(), TRect{});
    penAndBrush(c, Ink, Ink);
    c.FillRect(Rect(0, 0, 10, 8));
    EXPECT_TRUE(inked(b).empty());
}

namespace {

// A widget painting through a canvas: a clip that holds when the painter opens, a reset, then a clip with a
// hole, and a fill over all.
class ClipAgainWidget : public QWidget {
public:
    void paintEvent(QPaintEvent*) override
    {
        TCanvas c(this);
        c.Brush().SetColor(Ink);
        c.ExcludeClipRect(Rect(0, 0, 3, 3));
        // This fill lies wholly inside the excluded corner and leaves no ink. Its part is to paint
        // once under the first clip, so that the reset and the second clip come after painting has
        // begun.
        c.FillRect(Rect(0, 0, 2, 2));
        c.ResetClip();
        c.ExcludeClipRect(Rect(10, 10, 20, 20));
        // Covers the widget except x and y from 10 to 19. The corner excluded earlier is painted
        // as well, since the reset dropped that clip.
        c.FillRect(Rect(0, 0, 30, 30));
    }
};

}  // namespace

// Grabbing the widget runs its paintEvent into an image. The point (15, 15) lies in the hole,
// while (5, 5) and (25, 25) lie on either side of it, so a lost clip and a clip that blocks too
// much both show up.
TEST(CanvasClip, AClipSetAfterAResetHoldsOnAWidget)
{
    ClipAgainWidget w;
    w.resize(30, 30);
    const QImage img = w.grab().toImage();
    EXPECT_EQ(img.pixel(5, 5), platform::ToQColor(Ink).rgb());
    EXPECT_NE(img.pixel(15, 15), platform::ToQColor(Ink).rgb()) << "the hole stays unpainted";
    EXPECT_EQ(img.pixel(25, 25), platform::ToQColor(Ink).rgb());
}

TEST(CanvasClip, TheClipSurvivesTheBitmapsOwnPixelWork)
{
    TBitmap b;
    makeBitmap(b, 10, 10);
    TCanvas& c = b.Canvas();
    c.IntersectClipRect(Rect(0, 0, 5, 5));
    penAndBrush(c, Ink, Ink);
    c.FillRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(b.Pixel(4, 4), Ink);  // reading ends the painting
    b.SetSize(12, 12);              // so does resizing
    c.FillRect(Rect(0, 0, 12, 12));
    // The clip still ends at 5 although the bitmap grew to 12 x 12. One point was there before the
    // resize and the other is in the new area, and neither may be reached by the fill.
    EXPECT_EQ(b.Pixel(6, 6), Paper);
    EXPECT_EQ(b.Pixel(11, 11), Paper);
}

// ---------------------------------------------------------------------------------------------------------
// Painting through Qt

TEST(CanvasPaintWithQt, PaintsOnTheBitmapWithinTheClipAndRestoresThePainter)
{
    TBitmap b;
    makeBitmap(b, 10, 10);
    TCanvas& c = b.Canvas();
    c.IntersectClipRect(Rect(0, 0, 6, 10));
    bool called = false;
    c.PaintWithQt([&](QPainter& p) {
        called = true;
        // QRect takes a width and height, so this covers 2 to 7 both ways. The canvas clip cuts it
        // at x = 5, which gives the expected Rect(2, 2, 6, 8).
        p.fillRect(QRect(2, 2, 6, 6), Qt::red);
        // The tiny clip and the Xor mode are left set when the callback ends. If either outlived
        // it, the green fill below would shrink to one pixel or come out in mixed colours.
        p.setClipRect(QRect(0, 0, 1, 1));
        p.setCompositionMode(QPainter::CompositionMode_Xor);
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(inked(b), rectPixels(Rect(2, 2, 6, 8)));
    EXPECT_EQ(b.Pixel(3, 3), 0x0000FFu);
    // The painter came back with the canvas's clip and plain composition.
    penAndBrush(c, Fill, Fill);
    c.FillRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(pixelsOf(b, Fill), rectPixels(Rect(0, 0, 6, 10)));

    // A bitmap without a size has nothing to paint on, so PaintWithQt returns without running the
    // callback. Code placed inside the callback cannot count on being run.
    TBitmap empty;
    called = false;
    empty.Canvas().PaintWithQt([&](QPainter&) { called = true; });
    EXPECT_FALSE(called);
}

// Text drawn inside sets the painter's font there, and the restore takes that font back: text of the same font
// drawn afterwards still comes out in it, not in the font the painter went back to.
TEST(CanvasPaintWithQt, TextAfterwardsKeepsItsFont)
{
    // Measures the rows that hold ink, both ends included. With no ink at all the result is minus
    // the bitmap's height, which fails the check for more than 20 rows.
    const auto inkHeight = [](const TBitmap& b) {
        int top = b.Height(), bottom = -1;
        for (const auto& [x, y] : inked(b)) top = std::min(top, y), bottom = std::max(bottom, y);
        return bottom - top + 1;
    };
    const auto drawW = [](TCanvas& c) {
        TRect r{0, 0, 200, 80};
        c.DrawText(QStringLiteral("W"), r, DT_SINGLELINE | DT_NOPREFIX);
    };
    // The reference: the large font on a canvas that has used no other font.
    TBitmap large;
    makeBitmap(large, 200, 80);
    large.Canvas().Font().SetHeight(-48);
    drawW(large.Canvas());

    TBitmap b;
    makeBitmap(b, 200, 80);
    TCanvas& c = b.Canvas();
    // Drawing once in the small font puts it on the painter. The large font then first appears
    // inside PaintWithQt, so the restore brings the painter back to the small one while the canvas
    // still asks for the large one.
    c.Font().SetHeight(-12);
    drawW(c);
    c.Font().SetHeight(-48);
    c.PaintWithQt([&](QPainter&) { drawW(c); });
    // Wipes both letters drawn so far, so that the measured ink comes from the last drawText
    // alone.
    c.Brush().SetColor(Paper);
    c.FillRect(TRect{0, 0, 200, 80});
    drawW(c);
    // Makes sure the reference is truly tall. Otherwise two equally small letters would pass the
    // comparison.
    EXPECT_GT(inkHeight(large), 20);
    EXPECT_EQ(inkHeight(b), inkHeight(large));
}

// ---------------------------------------------------------------------------------------------------------
// DrawEdge

TEST(CanvasDrawEdge, RingsTakeTheirLightAndDarkColours)
{
    // An edge is two rings, each one pixel wide, and each ring has one colour for the left and top
    // and another for the right and bottom.
    struct Case {
        const char* name;
        unsigned edge, flags;
        TColor outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    };
    // BF_SOFT swaps the left and top colours between the two rings and leaves the right and bottom
    // ones alone: raised has cl3DLight outside and clBtnHighlight inside, raised soft the reverse.
    // BF_FLAT drops the light and shade for clBtnShadow outside and clBtnFace inside.
    const Case cases[] = {
        {"raised", EDGE_RAISED, BF_RECT, cl3DLight, cl3DDkShadow, clBtnHighlight, clBtnShadow},
        {"raised soft", EDGE_RAISED, BF_RECT | BF_SOFT, clBtnHighlight, cl3DDkShadow, cl3DLight, clBtnShadow},
        {"sunken", EDGE_SUNKEN, BF_RECT, clBtnShadow, clBtnHighlight, cl3DDkShadow, cl3DLight},
        {"sunken soft", EDGE_SUNKEN, BF_RECT | BF_SOFT, cl3DDkShadow, clBtnHighlight, clBtnShadow, cl3DLight},
        {"etched", EDGE_ETCHED, BF_RECT, clBtnShadow, clBtnHighlight, clBtnHighlight, clBtnShadow},
        {"bump", EDGE_BUMP, BF_RECT, cl3DLight, cl3DDkShadow, cl3DDkShadow, cl3DLight},
        {"flat", EDGE_RAISED, BF_RECT | BF_FLAT, clBtnShadow, clBtnShadow, clBtnFace, clBtnFace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap b;
        // The unusual ground colour lets untouched pixels be told from light edge colours.
        makeBitmap(b, 10, 10, 0x123456);
        TRect r = Rect(0, 0, 10, 10);
        EXPECT_TRUE(DrawEdge(b.Canvas(), r, c.edge, c.flags));
        EXPECT_EQ(r, Rect(0, 0, 10, 10));  // no BF_ADJUST
        EXPECT_EQ(b.Pixel(0, 0), rgb(c.outerTopLeft));
        EXPECT_EQ(b.Pixel(5, 0), rgb(c.outerTopLeft));
        EXPECT_EQ(b.Pixel(0, 5), rgb(c.outerTopLeft));
        EXPECT_EQ(b.Pixel(9, 9), rgb(c.outerBottomRight));
        EXPECT_EQ(b.Pixel(9, 0), rgb(c.outerBottomRight));  // the dark side takes the far corners
        EXPECT_EQ(b.Pixel(0, 9), rgb(c.outerBottomRight));
        EXPECT_EQ(b.Pixel(1, 1), rgb(c.innerTopLeft));
        EXPECT_EQ(b.Pixel(5, 1), rgb(c.innerTopLeft));
        EXPECT_EQ(b.Pixel(8, 8), rgb(c.innerBottomRight));
        // The inner ring follows the same corner rule as the outer one: its top right corner
        // belongs to the right side.
        EXPECT_EQ(b.Pixel(8, 1), rgb(c.innerBottomRight));
        EXPECT_TRUE(pixelsOf(b, 0x123456) == rectPixels(Rect(2, 2, 8, 8)));  // the middle is left
    }
}

TEST(CanvasDrawEdge, MiddleAdjustAndChosenSides)
{
    TBitmap b;
    makeBitmap(b, 10, 10, 0x123456);
    TRect r = Rect(0, 0, 10, 10);
    // With all four sides and both rings drawn, BF_ADJUST moves each side in by 2, and BF_MIDDLE
    // fills the rectangle that is left.
    DrawEdge(b.Canvas(), r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_ADJUST);
    EXPECT_EQ(r, Rect(2, 2, 8, 8));
    // Looking at the middle alone keeps the result right under a palette where an edge colour
    // equals the face colour.
    EXPECT_EQ(pixelsOf(b, rgb(clBtnFace), Rect(2, 2, 8, 8)), rectPixels(Rect(2, 2, 8, 8)));
    EXPECT_TRUE(pixelsOf(b, 0x123456).empty());

    makeBitmap(b, 10, 10, 0x123456);
    r = Rect(0, 0, 10, 10);
    // This is a single ring on two sides, so the rectangle loses one pixel at the left and top and
    // keeps its right and bottom.
    DrawEdge(b.Canvas(), r, BDR_RAISEDINNER, BF_LEFT | BF_TOP | BF_ADJUST);
    EXPECT_EQ(r, Rect(1, 1, 10, 10));
    Pixels lit;
    // The top row and left column share (0, 0), which the set holds once, so 19 pixels are
    // expected.
    for (int i = 0; i < 10; ++i) lit.insert({i, 0}), lit.insert({0, i});
    EXPECT_EQ(inked(b, 0x123456), lit);

    // Reversed corners are put right; an empty rectangle draws nothing.
    makeBitmap(b, 10, 10, 0x123456);
    r = Rect(10, 10, 0, 0);
    // The corners are sorted to (0, 0, 10, 10) before the edge is taken off. The caller gets back
    // a rectangle in normal order.
    DrawEdge(b.Canvas(), r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    EXPECT_EQ(r, Rect(2, 2, 8, 8));
    makeBitmap(b, 10, 10, 0x123456);
    // Zero width counts as empty despite the height of 6. The call still reports success, unlike
    // an unknown frame control.
    r = Rect(3, 3, 3, 9);
    EXPECT_TRUE(DrawEdge(b.Canvas(), r, EDGE_RAISED, BF_RECT | BF_MIDDLE));
    EXPECT_TRUE(inked(b, 0x123456).empty());
}

// Filling the middle needs the face colour, which is where the caller's brush could get lost. Both
// its colour and its hatched style must survive the call.
TEST(CanvasDrawEdge, LeavesTheCallersBrush)
{
    TBitmap b;
    makeBitmap(b, 10, 10);
    b.Canvas().Brush().SetColor(Ink);
    b.Canvas().Brush().SetStyle(bsCross);
    TRect r = Rect(0, 0, 10, 10);
    DrawEdge(b.Canvas(), r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    EXPECT_EQ(b.Canvas().Brush().Color(), Ink);
    EXPECT_EQ(b.Canvas().Brush().Style(), bsCross);
}

// ---------------------------------------------------------------------------------------------------------
// DrawFrameControl

// The arrow of a 17 x 20 scroll button: 7 wide, 4 deep, centred in the face inside the 2-pixel edge.
Pixels downArrow(int dx = 0, int dy = 0)
{
    Pixels p;
    // Each row loses one pixel at both ends: x = 5 to 11 on row 8, down to the single point (8,
    // 11), 16 pixels in all. The offsets serve the pushed button, whose arrow moves.
    for (int row = 0; row < 4; ++row)
        for (int x = 5 + row; x <= 11 - row; ++x) p.insert({x + dx, 8 + row + dy});
    return p;
}

TEST(CanvasFrameControl, ScrollArrowsPointTheirWay)
{
    struct Case {
        unsigned kind;
        Pixels expected;
    };
    // The up arrow mirrors the down arrow within rows 8 to 11. The sideways ones share columns 6
    // to 9: right narrows from 7 pixels at x = 6 to the point (9, 9), and left is its mirror image
    // with the point at (6, 9).
    Pixels up, left, right;
    for (auto [x, y] : downArrow()) up.insert({x, 8 + 11 - y});
    // Sideways the arrow is 4 wide and 7 high, centred in the 13 x 16 face at (2, 2).
    for (int col = 0; col < 4; ++col)
        for (int y = 6 + col; y <= 12 - col; ++y) right.insert({6 + col, y}), left.insert({9 - col, y});
    const Case cases[] = {{DFCS_SCROLLDOWN, downArrow()}, {DFCS_SCROLLCOMBOBOX, downArrow()}, {DFCS_SCROLLUP, up},
                          {DFCS_SCROLLLEFT, left}, {DFCS_SCROLLRIGHT, right}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TBitmap b;
        makeBitmap(b, 17, 20);
        TRect r = Rect(0, 0, 17, 20);
        EXPECT_TRUE(DrawFrameControl(b.Canvas(), r, DFC_SCROLL, c.kind));
        EXPECT_EQ(r, Rect(0, 0, 17, 20));
        // The search skips the 2-pixel edge, whose dark colours may equal the text colour in some
        // palettes.
        EXPECT_EQ(pixelsOf(b, rgb(clBtnText), Rect(2, 2, 15, 18)), c.expected);
        EXPECT_EQ(b.Pixel(0, 0), rgb(cl3DLight));
        EXPECT_EQ(b.Pixel(16, 19), rgb(cl3DDkShadow));
        EXPECT_EQ(b.Pixel(3, 3), rgb(clBtnFace));
    }
}

TEST(CanvasFrameControl, PushedInactiveFlatAndAdjustedArrows)
{
    TBitmap b;
    makeBitmap(b, 17, 20);
    TRect r = Rect(0, 0, 17, 20);
    // Pushing moves the arrow one pixel right and down and swaps the raised edge for a plain
    // shadow line. The adjusted rectangle stays the same as for a button that is up.
    DrawFrameControl(b.Canvas(), r, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED | DFCS_ADJUSTRECT);
    EXPECT_EQ(pixelsOf(b, rgb(clBtnText), Rect(2, 2, 15, 18)), downArrow(1, 1));
    EXPECT_EQ(b.Pixel(0, 0), rgb(clBtnShadow));
    EXPECT_EQ(b.Pixel(16, 19), rgb(clBtnShadow));
    EXPECT_EQ(r, Rect(2, 2, 15, 18));

    makeBitmap(b, 17, 20);
    r = Rect(0, 0, 17, 20);
    DrawFrameControl(b.Canvas(), r, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE);
    // The highlight is the same arrow one pixel right and down, so the two overlap. All arrow
    // pixels must still read as shadow, which means the highlight has to lie beneath.
    for (const auto& p : downArrow()) EXPECT_EQ(b.Pixel(p.first, p.second), rgb(clBtnShadow));
    EXPECT_EQ(b.Pixel(12, 9), rgb(clBtnHighlight));  // the highlight under the right end of the top row

    makeBitmap(b, 17, 20);
    r = Rect(0, 0, 17, 20);
    // A flat button keeps the 2-pixel border, with the inner ring in the face colour, so the arrow
    // and the adjusted rectangle stay where they are.
    DrawFrameControl(b.Canvas(), r, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_FLAT | DFCS_ADJUSTRECT);
    EXPECT_EQ(b.Pixel(0, 0), rgb(clBtnShadow));
    EXPECT_EQ(b.Pixel(16, 19), rgb(clBtnShadow));
    EXPECT_EQ(b.Pixel(1, 1), rgb(clBtnFace));
    EXPECT_EQ(r, Rect(2, 2, 15, 18));
    EXPECT_EQ(pixelsOf(b, rgb(clBtnText), Rect(2, 2, 15, 18)), downArrow());
}

TEST(CanvasFrameControl, PushButtons)
{
    struct Case {
        unsigned state;
        TColor topLeft, bottomRight;
    };
    // Hot and inactive buttons have the same frame as a normal one. Pushing swaps the two colours,
    // and a flat button uses one colour all round.
    const Case cases[] = {
        {0, clBtnHighlight, cl3DDkShadow},
        {DFCS_HOT, clBtnHighlight, cl3DDkShadow},
        {DFCS_INACTIVE, clBtnHighlight, cl3DDkShadow},
        {DFCS_PUSHED, cl3DDkShadow, clBtnHighlight},
        {DFCS_FLAT, clBtnShadow, clBtnShadow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        TBitmap b;
        makeBitmap(b, 30, 20);
        // Kept 2 pixels off the bitmap's sides, so that painting beyond the bounds would show. The
        // last pixel inside is (27, 17).
        TRect r = Rect(2, 2, 28, 18);
        EXPECT_TRUE(DrawFrameControl(b.Canvas(), r, DFC_BUTTON, DFCS_BUTTONPUSH | c.state | DFCS_ADJUSTRECT));
        EXPECT_EQ(r, Rect(4, 4, 26, 16));
        EXPECT_EQ(b.Pixel(2, 2), rgb(c.topLeft));
        EXPECT_EQ(b.Pixel(27, 17), rgb(c.bottomRight));
        EXPECT_EQ(pixelsOf(b, rgb(clBtnFace), Rect(4, 4, 26, 16)), rectPixels(Rect(4, 4, 26, 16)));
        EXPECT_EQ(pixelsOf(b, Paper, Rect(0, 0, 30, 2)).size(), 60u);
    }
}

TEST(CanvasFrameControl, CheckBoxesAndRadioButtons)
{
    // The rectangle is wider than high, so the mark must become a 13 x 13 square at the left and
    // leave the other 7 columns alone. The bitmap is rebuilt on each call, so no state shines
    // through from the one before.
    auto draw = [](TBitmap& b, unsigned state) {
        makeBitmap(b, 20, 13, 0x123456);
        TRect r = Rect(0, 0, 20, 13);
        EXPECT_TRUE(DrawFrameControl(b.Canvas(), r, DFC_BUTTON, state));
    };
    TBitmap b;
    draw(b, DFCS_BUTTONCHECK);
    // A 13 x 13 box at the left with a sunken edge and a window-coloured inside.
    EXPECT_EQ(b.Pixel(0, 0), rgb(clBtnShadow));
    EXPECT_EQ(pixelsOf(b, rgb(clWindow), Rect(2, 2, 11, 11)), rectPixels(Rect(2, 2, 11, 11)));
    EXPECT_EQ(pixelsOf(b, 0x123456), rectPixels(Rect(13, 0, 20, 13)));
    draw(b, DFCS_BUTTONCHECK | DFCS_CHECKED);
    // The tick is checked by its number of pixels, not by its shape.
    EXPECT_EQ(pixelsOf(b, rgb(clWindowText), Rect(2, 2, 11, 11)).size(), 21u);
    // Disabling changes two colours: the tick turns grey and the inside goes from the window
    // colour to the button face.
    draw(b, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
    EXPECT_EQ(pixelsOf(b, rgb(clGrayText), Rect(2, 2, 11, 11)).size(), 21u);
    EXPECT_EQ(b.Pixel(2, 2), rgb(clBtnFace));
    draw(b, DFCS_BUTTON3STATE | DFCS_CHECKED);
    // The sunken edge uses clBtnShadow too, so the count has to stay inside the box.
    EXPECT_EQ(pixelsOf(b, rgb(clBtnShadow), Rect(2, 2, 11, 11)).size(), 21u);

    draw(b, DFCS_BUTTONRADIO);
    EXPECT_EQ(b.Pixel(6, 6), rgb(clWindow));
    EXPECT_EQ(b.Pixel(0, 0), 0x123456u);  // round: the corners stay
    EXPECT_EQ(b.Pixel(6, 0), rgb(clBtnShadow));
    // The dot takes the centre but must not fill the circle: (6, 2), between dot and ring, keeps
    // the window colour.
    draw(b, DFCS_BUTTONRADIO | DFCS_CHECKED);
    EXPECT_EQ(b.Pixel(6, 6), rgb(clWindowText));
    EXPECT_EQ(b.Pixel(6, 2), rgb(clWindow));
}

TEST(CanvasFrameControl, UnknownTypesAndKindsDrawNothing)
{
    TBitmap b;
    makeBitmap(b, 20, 20);
    TRect r = Rect(0, 0, 20, 20);
    EXPECT_FALSE(DrawFrameControl(b.Canvas(), r, 1, 0));                     // captions
    // Asks for an adjusted rectangle as well, so the last check shows that a refused call changes
    // neither the bitmap nor the rectangle.
    EXPECT_FALSE(DrawFrameControl(b.Canvas(), r, DFC_SCROLL, 8 | DFCS_ADJUSTRECT));  // size grip
    EXPECT_TRUE(inked(b).empty());
    EXPECT_EQ(r, Rect(0, 0, 20, 20));
}

}  // namespace
