// The canvas's quick ways (solid runs filled at once, one-colour rectangles filled at once, cached fonts and
// text layouts) set exactly the pixels and give exactly the sizes the slow rules do.
#include "platform/Graphics.h"

#include "common/PixelTestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using namespace pixeltest;

constexpr TColor Ink = 0x0000FF;
constexpr TColor Fill = 0x00FF00;
constexpr TColor Ground = 0x336699;

// The pixels a one-pixel line sets from (x0, y) to (x1, y) or (x, y0) to (x, y1), end left out, on a w x h bitmap.
Pixels runPixels(int x0, int y0, int x1, int y1, int w, int h)
{
    Pixels out;
    const int sx = x1 > x0 ? 1 : (x1 < x0 ? -1 : 0), sy = y1 > y0 ? 1 : (y1 < y0 ? -1 : 0);
    for (int x = x0, y = y0; x != x1 || y != y1; x += sx, y += sy)
        if (x >= 0 && y >= 0 && x < w && y < h) out.insert({x, y});
    return out;
}

TEST(CanvasSolidRuns, HorizontalAndVerticalLinesSetTheWalkedPixelsInEveryDirection)
{
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
    };
    const Case cases[] = {
        {"one pixel right", 3, 3, 4, 3},  {"one pixel up", 3, 3, 3, 2},   {"long right", 0, 5, 19, 5},
        {"long left", 19, 5, 0, 5},       {"long down", 7, 0, 7, 11},     {"long up", 7, 11, 7, 0},
        {"in from the left", -30, 2, 6, 2}, {"out past the right", 12, 9, 60, 9}, {"out past the top", 4, 6, 4, -50},
        {"beside the bitmap", 25, 3, 40, 3}, {"far beyond both ends", -5000000, 8, 5000000, 8},
    };
    for (const Case& k : cases) {
        TBitmap b;
        makeBitmap(b, 20, 12);
        b.Canvas().Pen().SetColor(Ink);
        b.Canvas().MoveTo(k.x0, k.y0);
        b.Canvas().LineTo(k.x1, k.y1);
        const Pixels want = runPixels(k.x0, k.y0, k.x1, k.y1, 20, 12);
        EXPECT_EQ(pixelsOf(b, Ink), want) << k.name;
        EXPECT_EQ(pixelsOf(b, Paper).size(), 240u - want.size()) << k.name;
        EXPECT_EQ(b.Canvas().PenPos(), Point(k.x1, k.y1)) << k.name;
    }
}

TEST(CanvasSolidRuns, RasterModesApplyToEveryPixelOfTheRunOnce)
{
    // Exclusive-or: once inverts each pixel of the run, twice restores them all (a pixel set twice would not).
    TBitmap b;
    makeBitmap(b, 16, 10, Ground);
    TCanvas& c = b.Canvas();
    c.Pen().SetMode(pmXor);
    c.Pen().SetColor(0xFFFFFF);
    c.MoveTo(2, 4);
    c.LineTo(14, 4);
    c.LineTo(14, 9);
    c.LineTo(2, 9);
    Pixels want = runPixels(2, 4, 14, 4, 16, 10);
    for (const auto& p : runPixels(14, 4, 14, 9, 16, 10)) want.insert(p);
    for (const auto& p : runPixels(14, 9, 2, 9, 16, 10)) want.insert(p);
    EXPECT_EQ(pixelsOf(b, Ground ^ 0xFFFFFFu), want);
    EXPECT_EQ(pixelsOf(b, Ground).size(), 160u - want.size());
    c.MoveTo(2, 4);
    c.LineTo(14, 4);
    c.LineTo(14, 9);
    c.LineTo(2, 9);
    EXPECT_EQ(pixelsOf(b, Ground).size(), 160u);

    // Black, white and no-operation pens.
    struct Case {
        TPenMode mode;
        TColor want;
    };
    for (const Case k : {Case{pmBlack, 0x000000}, Case{pmWhite, 0xFFFFFF}, Case{pmNop, Ground}}) {
        TBitmap m;
        makeBitmap(m, 8, 8, Ground);
        m.Canvas().Pen().SetMode(k.mode);
        m.Canvas().Pen().SetColor(Ink);
        m.Canvas().MoveTo(1, 3);
        m.Canvas().LineTo(7, 3);
        for (int x = 1; x < 7; ++x) EXPECT_EQ(m.Pixel(x, 3), k.want) << k.mode << " at " << x;
        EXPECT_EQ(m.Pixel(7, 3), Ground) << k.mode;
    }
}

TEST(CanvasSolidRuns, DottedPensStillDrawTheirPattern)
{
    TBitmap b;
    makeBitmap(b, 20, 4);
    b.Canvas().Pen().SetColor(Ink);
    b.Canvas().Pen().SetStyle(psDot);
    b.Canvas().MoveTo(0, 1);
    b.Canvas().LineTo(20, 1);
    Pixels want;
    for (int x = 0; x < 20; ++x)
        if (x % 6 < 3) want.insert({x, 1});
    EXPECT_EQ(pixelsOf(b, Ink), want);
}

// ---------------------------------------------------------------------------------------------------------
// Rectangles

// Ring (first and last pixel inside the bounds) and inside of l..r-1 x t..b-1, cut to the bitmap.
std::pair<Pixels, Pixels> ringAndInside(int l, int t, int r, int b, int w, int h)
{
    Pixels ring, inside;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const bool edge = x == l || x == r - 1 || y == t || y == b - 1;
            (edge ? ring : inside).insert({x, y});
        }
    return {ring, inside};
}

TEST(CanvasSolidRuns, RectangleOutlineAndFillForEveryShape)
{
    struct Case {
        const char* name;
        int l, t, r, b;
    };
    const Case shapes[] = {
        {"one pixel", 3, 3, 4, 4}, {"one row", 2, 5, 12, 6}, {"one column", 6, 1, 7, 9}, {"two by two", 4, 4, 6, 6},
        {"three by three", 1, 1, 4, 4}, {"wide", 1, 2, 15, 9}, {"over the edges", -5, -3, 30, 20},
        {"partly off", 10, 6, 40, 40},
    };
    for (const Case& k : shapes) {
        const auto [ring, inside] = ringAndInside(k.l, k.t, k.r, k.b, 16, 12);
        // Pen and brush in one colour cover the whole rectangle.
        {
            TBitmap bm;
            makeBitmap(bm, 16, 12);
            bm.Canvas().Pen().SetColor(Fill);
            bm.Canvas().Brush().SetColor(Fill);
            bm.Canvas().Rectangle(k.l, k.t, k.r, k.b);
            Pixels all = ring;
            all.insert(inside.begin(), inside.end());
            EXPECT_EQ(pixelsOf(bm, Fill), all) << k.name << " one colour";
            EXPECT_EQ(pixelsOf(bm, Paper).size(), 192u - all.size()) << k.name << " one colour";
        }
        // Two colours: the ring in the pen's, the inside in the brush's.
        {
            TBitmap bm;
            makeBitmap(bm, 16, 12);
            bm.Canvas().Pen().SetColor(Ink);
            bm.Canvas().Brush().SetColor(Fill);
            bm.Canvas().Rectangle(k.l, k.t, k.r, k.b);
            EXPECT_EQ(pixelsOf(bm, Ink), ring) << k.name << " two colours";
            EXPECT_EQ(pixelsOf(bm, Fill), inside) << k.name << " two colours";
        }
        // A system colour and its RGB value are one colour too.
        {
            TBitmap bm;
            makeBitmap(bm, 16, 12);
            bm.Canvas().Pen().SetColor(clBtnFace);
            bm.Canvas().Brush().SetColor(platform::ColorToRGB(clBtnFace));
            bm.Canvas().Rectangle(k.l, k.t, k.r, k.b);
            EXPECT_EQ(pixelsOf(bm, platform::ColorToRGB(clBtnFace)).size(), ring.size() + inside.size())
                << k.name << " system colour";
        }
        // Exclusive-or in one colour: every pixel inverted once, so twice restores the picture.
        {
            TBitmap bm;
            makeBitmap(bm, 16, 12, Ground);
            TCanvas& c = bm.Canvas();
            c.Pen().SetMode(pmXor);
            c.Pen().SetColor(0xFFFFFF);
            c.Brush().SetColor(0xFFFFFF);
            c.Rectangle(k.l, k.t, k.r, k.b);
            EXPECT_EQ(pixelsOf(bm, Ground ^ 0xFFFFFFu).size(), ring.size() + inside.size()) << k.name << " xor";
            c.Rectangle(k.l, k.t, k.r, k.b);
            EXPECT_EQ(pixelsOf(bm, Ground).size(), 192u) << k.name << " xor twice";
        }
    }
}

TEST(CanvasSolidRuns, ARectangleStaysInsideTheClip)
{
    TBitmap b;
    makeBitmap(b, 20, 20);
    TCanvas& c = b.Canvas();
    c.IntersectClipRect(Rect(5, 5, 12, 12));
    c.Pen().SetColor(Fill);
    c.Brush().SetColor(Fill);
    c.Rectangle(0, 0, 20, 20);
    c.Pen().SetColor(Ink);
    c.MoveTo(0, 8);
    c.LineTo(20, 8);
    EXPECT_EQ(inked(b).size(), 49u);
    EXPECT_EQ(pixelsOf(b, Fill).size(), 42u);
    EXPECT_EQ(pixelsOf(b, Ink), runPixels(5, 8, 12, 8, 20, 20));
    // A clip that leaves nothing paints nothing, and a reset clip paints everywhere again.
    c.ResetClip();
    c.IntersectClipRect(Rect(30, 30, 40, 40));
    c.Brush().SetColor(Ink);
    c.Rectangle(0, 0, 20, 20);
    EXPECT_EQ(pixelsOf(b, Ink).size(), 7u);
    c.ResetClip();
    c.Rectangle(0, 0, 20, 20);
    EXPECT_EQ(pixelsOf(b, Ink).size(), 400u);
}

// ---------------------------------------------------------------------------------------------------------
// Fonts and text layouts

TEST(CanvasTextCache, AWrappedTextFollowsTheWidthItIsGivenEachTime)
{
    TBitmap b;
    makeBitmap(b, 200, 80);
    TCanvas& c = b.Canvas();
    const QString text = QStringLiteral("wrap cache alpha beta gamma");
    const int lineH = c.TextHeight(text);
    const int widest = c.TextWidth(QStringLiteral("alpha"));
    const unsigned f = DT_WORDBREAK | DT_CALCRECT;
    for (int round = 0; round < 2; ++round) {
        TRect wide = Rect(0, 0, 1000, 0);
        EXPECT_EQ(c.DrawText(text, wide, f), lineH) << round;
        EXPECT_EQ(wide.Right, c.TextWidth(text)) << round;
        TRect narrow = Rect(0, 0, widest + 1, 0);
        EXPECT_EQ(c.DrawText(text, narrow, f), 5 * lineH) << round;
        // Without word breaks the width does not matter.
        TRect single = Rect(0, 0, widest + 1, 0);
        EXPECT_EQ(c.DrawText(text, single, DT_SINGLELINE | DT_CALCRECT), lineH) << round;
        EXPECT_EQ(single.Right, c.TextWidth(text)) << round;
        // With an ellipsis it does.
        TRect cut = Rect(0, 0, widest + 1, 0);
        c.DrawText(text, cut, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
        EXPECT_LE(cut.Right, widest + 1) << round;
        TRect uncut = Rect(0, 0, 1000, 0);
        c.DrawText(text, uncut, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
        EXPECT_EQ(uncut.Right, c.TextWidth(text)) << round;
    }
}

TEST(CanvasTextCache, AChangedFontOrTextIsMeasuredAnew)
{
    TBitmap b;
    makeBitmap(b, 10, 10);
    TCanvas& c = b.Canvas();
    const QString text = QStringLiteral("Measure me");
    // More sizes than the font cache keeps, twice over: each answer must be that size's own.
    std::vector<int> widths, heights;
    for (int round = 0; round < 2; ++round)
        for (int size = 6; size <= 40; ++size) {
            c.Font().SetSize(size);
            TRect r = Rect(0, 0, 0, 0);
            c.DrawText(text, r, DT_SINGLELINE | DT_CALCRECT);
            if (round == 0) {
                widths.push_back(r.Right);
                heights.push_back(r.Bottom);
                EXPECT_EQ(r.Right, c.TextWidth(text)) << size;
                EXPECT_EQ(r.Bottom, c.TextHeight(text)) << size;
            } else {
                EXPECT_EQ(r.Right, widths[static_cast<std::size_t>(size - 6)]) << size;
                EXPECT_EQ(r.Bottom, heights[static_cast<std::size_t>(size - 6)]) << size;
            }
        }
    EXPECT_LT(widths.front(), widths.back());
    EXPECT_LT(heights.front(), heights.back());

    // Style and name are part of the font.
    c.Font().SetSize(12);
    const int plain = c.TextWidth(QStringLiteral("WWWWWWWWWW"));
    c.Font().SetStyle(TFontStyles{fsBold});
    TRect bold = Rect(0, 0, 0, 0);
    c.DrawText(QStringLiteral("WWWWWWWWWW"), bold, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_GT(bold.Right, plain);
    EXPECT_EQ(bold.Right, c.TextWidth(QStringLiteral("WWWWWWWWWW")));

    // A text that changes in place is a new text.
    QString s = QStringLiteral("ab");
    TRect before = Rect(0, 0, 0, 0);
    c.DrawText(s, before, DT_SINGLELINE | DT_CALCRECT);
    s.append(QStringLiteral("cdefgh"));
    TRect after = Rect(0, 0, 0, 0);
    c.DrawText(s, after, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_GT(after.Right, before.Right);
    EXPECT_EQ(after.Right, c.TextWidth(s));
}

TEST(CanvasTextCache, MoreTextsThanAreKeptStillMeasureRight)
{
    TBitmap b;
    makeBitmap(b, 10, 10);
    TCanvas& c = b.Canvas();
    std::vector<QString> texts;
    for (int i = 0; i < 6000; ++i) texts.push_back(QStringLiteral("t%1").arg(i * 7919));
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < texts.size(); i += (round == 0 ? 1 : 97)) {
            TRect r = Rect(0, 0, 0, 0);
            c.DrawText(texts[i], r, DT_SINGLELINE | DT_CALCRECT);
            ASSERT_EQ(r.Right, c.TextWidth(texts[i])) << texts[i].toStdString();
        }
}

TEST(CanvasTextCache, DrawingATextAgainGivesTheSamePixels)
{
    const QString text = QStringLiteral("Twice &drawn, tabs\tand lines\nsecond line");
    const unsigned formats[] = {DT_LEFT | DT_TOP, DT_CENTER | DT_VCENTER | DT_SINGLELINE, DT_RIGHT | DT_WORDBREAK,
                                DT_EXPANDTABS | DT_WORDBREAK | DT_EDITCONTROL, DT_SINGLELINE | DT_END_ELLIPSIS};
    for (const unsigned f : formats) {
        QImage first;
        for (int round = 0; round < 3; ++round) {
            TBitmap b;
            makeBitmap(b, 140, 60);
            TCanvas& c = b.Canvas();
            c.Font().SetColor(Ink);
            c.Brush().SetStyle(round == 2 ? bsSolid : bsClear);
            if (round == 2) c.Brush().SetColor(Fill);
            TRect r = Rect(4, 4, 120, 56);
            c.DrawText(text, r, f);
            if (round == 0) {
                first = b.Image().copy();
                EXPECT_FALSE(inked(b).empty()) << f;
            } else if (round == 1) {
                EXPECT_EQ(b.Image(), first) << f;
            } else {
                // An opaque brush adds the text's background behind the same ink.
                EXPECT_FALSE(pixelsOf(b, Fill).empty()) << f;
                EXPECT_NE(b.Image(), first) << f;
            }
        }
    }
}

TEST(CanvasTextCache, EachTextIsDrawnInItsOwnFontWhateverWasDrawnBefore)
{
    // What one text in one font looks like on a fresh canvas.
    const auto alone = [](int size, bool bold) {
        TBitmap b;
        makeBitmap(b, 120, 30);
        b.Canvas().Font().SetSize(size);
        if (bold) b.Canvas().Font().SetStyle(TFontStyles{fsBold});
        TRect r = Rect(2, 2, 118, 28);
        b.Canvas().DrawText(QStringLiteral("Font check"), r, DT_SINGLELINE);
        return b.Image().copy();
    };
    const QImage small = alone(8, false), large = alone(14, false), bold = alone(8, true);
    EXPECT_NE(small, large);
    EXPECT_NE(small, bold);

    // One canvas keeps its painter from text to text (nothing reads its pixels until the end); each text must
    // still take its own font, also after TextOut and Qt code have set theirs.
    TBitmap b;
    makeBitmap(b, 120, 30 * 8);
    TCanvas& c = b.Canvas();
    int row = 0;
    const auto draw = [&](int size, bool bold) {
        c.Font().SetSize(size);
        c.Font().SetStyle(bold ? TFontStyles{fsBold} : TFontStyles());
        c.Brush().SetStyle(bsClear);
        TRect r = Rect(2, 30 * row + 2, 118, 30 * row + 28);
        c.DrawText(QStringLiteral("Font check"), r, DT_SINGLELINE);
        ++row;
    };
    draw(8, false);
    draw(14, false);
    draw(8, false);
    c.Font().SetSize(20);
    c.TextOut(200, 0, QStringLiteral("off the bitmap"));
    draw(8, false);
    c.PaintWithQt([](QPainter& p) {
        QFont f = p.font();
        f.setPixelSize(30);
        p.setFont(f);
    });
    draw(8, false);
    draw(8, true);
    draw(8, false);
    const QImage want[] = {small, large, small, small, small, bold, small};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(b.Image().copy(0, 30 * i, 120, 30), want[i]) << i;
}

}  // namespace
