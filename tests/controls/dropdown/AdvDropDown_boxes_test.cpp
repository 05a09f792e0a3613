// Colour mixing, boxes and captions of the drop-down controls: exact channel arithmetic, the box's
// background and frame, the image-and-caption layout, text measuring and fitting, glyphs over a background,
// mini-HTML captions and the case folding of lookups.
#include "controls/dropdown/AdvDropDown_paint.h"

#include "controls/dropdown/AdvDropDown_numbers.h"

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
        // Large deltas are computed as given, without a bound: round((100 + INT_MIN) / 100 * 128) kept to 8
        // bits is 0x43; 1000001 is 0xF4241.
        {0x808080, INT_MIN, INT_MAX, 0, 0x808043},
        {0x000000, 1000001, 0, 0, 0x000041},
        {0x000000, INT_MAX, INT_MIN, 0, 0x0000FF},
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
        // 80 bands: the last stops a step short of the end colour (round(79 * 255 / 80) = 252).
        {"vertical", 0x000000, 0x0000FF, clNone, 1, gdVertical, 0x000000, 0x0000FC, Skip, Skip},
        {"horizontal", 0x00FF00, 0x000000, clNone, 1, gdHorizontal, 0x00FF00, 0x000300, Skip, Skip},
        {"solid framed", 0x123456, clNone, 0x0000FF, 1, gdVertical, 0x0000FF, 0x0000FF, 0x123456, 0x123456},
        // A wide pen straddles the outline: one of its two pixels inside at the left, both at the right.
        {"frame only", clNone, clNone, 0x00FF00, 2, gdVertical, 0x00FF00, 0x00FF00, Paper, Paper},
        {"no frame width", 0x123456, clNone, 0x0000FF, 0, gdVertical, 0x123456, 0x123456, 0x123456, 0x123456},
        // None runs from white: the middle band halfway (255 - round(40 * 255 / 80) = 127).
        {"gradient from none", clNone, 0x0000FF, clNone, 1, gdVertical, 0xFFFFFF, 0x0303FF, 0x7F7FFF, Skip},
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
    {
        TBitmap b;
        makeBitmap(b, 100, 100);
        DrawRectBackground(b.Canvas(), Rect(10, 10, 90, 90), 0x123456, clNone, 0x00FF00, 4, gdVertical);
        EXPECT_EQ(b.Pixel(8, 50), 0x00FF00u) << "half the pen lies outside the box";
        EXPECT_EQ(b.Pixel(7, 50), Paper);
        EXPECT_EQ(b.Pixel(11, 50), 0x00FF00u);
        EXPECT_EQ(b.Pixel(12, 50), 0x123456u);
        EXPECT_EQ(b.Pixel(87, 50), 0x00FF00u);
        EXPECT_EQ(b.Pixel(86, 50), 0x123456u);
        EXPECT_EQ(b.Pixel(90, 50), 0x00FF00u);
        EXPECT_EQ(b.Pixel(91, 50), Paper);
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

// ---- Fitting a text to a width ----

// The rule written out plainly: the whole text when it fits; else, from the longest start down, the first
// that (with "..." when asked) is narrower than the width; the whole text when none is.
QString fitByScan(TCanvas& C, const QString& Text, int MaxWidth, bool Ellipsis)
{
    if (GetTextExtent(C, Text).cx <= MaxWidth) return Text;
    const QString tail = Ellipsis ? QStringLiteral("...") : QString();
    for (qsizetype k = Text.size() - 1; k >= 0; --k)
        if (GetTextExtent(C, Text.left(k) + tail).cx < MaxWidth) return Text.left(k) + tail;
    return Text;
}

TEST(FitText, KeepsWhatFitsCutsWhatDoesNotAndKeepsTheTextWhenNothingFits)
{
    TBitmap b;
    makeBitmap(b, 10, 10);
    TCanvas& C = b.Canvas();
    const auto w = [&](const char* t) { return GetTextExtent(C, QString::fromUtf8(t)).cx; };
    struct Case {
        const char* text;
        int maxWidth;
        bool ellipsis;
        const char* expected;
    };
    const Case cases[] = {
        {"", 0, true, ""},
        {"", -5, false, ""},
        {"abcdef", w("abcdef"), true, "abcdef"},            // as wide as the room: not cut
        {"abcdef", w("abcdef") + 10, true, "abcdef"},
        {"abcdef", w("abc...") + 1, true, "abc..."},
        {"abcdef", w("abc..."), true, "ab..."},              // a candidate must be narrower than the room
        {"abcdef", w("abc") + 1, false, "abc"},
        {"abcdef", 1, false, ""},                            // the empty start is narrower than 1
        {"abcdef", 0, false, "abcdef"},                      // not even the empty start fits
        {"abcdef", w("..."), true, "abcdef"},                // "..." alone does not fit: the text stays
        {"abcdef", 2, true, "abcdef"},
        {"abcdef", -1, true, "abcdef"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitTextToWidth(C, QString::fromUtf8(c.text), c.maxWidth, c.ellipsis), QString::fromUtf8(c.expected))
            << c.text << " in " << c.maxWidth << (c.ellipsis ? " with ..." : "");
}

TEST(FitText, AgreesWithTheLongestStartScanForEveryWidth)
{
    TBitmap b;
    makeBitmap(b, 10, 10);
    TCanvas& C = b.Canvas();
    const QString text = QStringLiteral("Wide and narrow: iiii WWWW mmmm ....");
    const int full = GetTextExtent(C, text).cx;
    for (bool ellipsis : {true, false})
        for (int m = -1; m <= full + 2; ++m)
            ASSERT_EQ(FitTextToWidth(C, text, m, ellipsis), fitByScan(C, text, m, ellipsis)) << m << " " << ellipsis;
}

// A character of two code units (outside the basic plane) is kept whole or left out whole.
TEST(FitText, NeverSplitsACharacterOfTwoCodeUnits)
{
    TBitmap b;
    makeBitmap(b, 10, 10);
    TCanvas& C = b.Canvas();
    const QString text = QStringLiteral("ab") + QString::fromUcs4(U"\U0001D400\U0001D401\U0001D402") + QStringLiteral("cd");
    const int full = GetTextExtent(C, text).cx;
    int cutInside = 0;
    for (bool ellipsis : {true, false}) {
        for (int m = 0; m <= full; ++m) {
            const QString fit = FitTextToWidth(C, text, m, ellipsis);
            const QString start = ellipsis && fit.endsWith(QStringLiteral("...")) && fit != text ? fit.chopped(3) : fit;
            ASSERT_TRUE(text.startsWith(start)) << m;
            ASSERT_FALSE(!start.isEmpty() && start.back().isHighSurrogate()) << "cut inside a character at width " << m;
            if (start.size() == 3 || start.size() == 5) ++cutInside;
        }
    }
    EXPECT_EQ(cutInside, 0);
}

// The first whole-character start that fits counting down is the result, even where a start ending inside a
// character would measure otherwise (a lone half draws as a box of its own width).
TEST(FitText, TheLongestWholeCharacterStartThatFitsIsFound)
{
    TBitmap b;
    makeBitmap(b, 10, 10);
    TCanvas& C = b.Canvas();
    const QString text = QStringLiteral("x") + QString::fromUcs4(U"\U00010348\U00010348\U00010348") + QStringLiteral("y");
    for (int m = 14; m <= 18; ++m)
        EXPECT_EQ(FitTextToWidth(C, text, m, false), QStringLiteral("x") + QString::fromUcs4(U"\U00010348")) << m;
    const int full = GetTextExtent(C, text).cx;
    for (bool ellipsis : {true, false})
        for (int m = 0; m <= full; ++m) {
            QString expected = text;
            const QString tail = ellipsis ? QStringLiteral("...") : QString();
            for (qsizetype k = text.size() - 1; k >= 0 && full > m; --k) {
                if (k > 0 && text.at(k - 1).isHighSurrogate()) continue;
                if (GetTextExtent(C, text.left(k) + tail).cx < m) {
                    expected = text.left(k) + tail;
                    break;
                }
            }
            ASSERT_EQ(FitTextToWidth(C, text, m, ellipsis), expected) << m << " " << ellipsis;
        }
}

TEST(FitText, AVeryLongLineIsCutToTheRoom)
{
    TBitmap b;
    makeBitmap(b, 10, 10);
    TCanvas& C = b.Canvas();
    const QString line(200000, u'x');
    const QString fit = FitTextToWidth(C, line, 120, true);
    ASSERT_TRUE(fit.endsWith(QStringLiteral("..."))) << fit.size();
    EXPECT_LT(GetTextExtent(C, fit).cx, 120);
    EXPECT_GE(GetTextExtent(C, line.left(fit.size() - 3 + 1) + QStringLiteral("...")).cx, 120) << "the longest start";
}

// ---- Glyphs over a background ----

TEST(Glyphs, TheTopLeftColourShowsTheBackgroundAndTheRectangleBoundsTheCopy)
{
    // A 4 x 4 glyph: magenta ground (top-left), a red diagonal, one blue pixel at (3, 0).
    TBitmap glyph;
    makeBitmap(glyph, 4, 4, 0xFF00FF);
    for (int i = 0; i < 4; ++i) glyph.Canvas().SetPixels(i, i, 0x0000FF);
    glyph.Canvas().SetPixels(3, 0, 0xFF0000);
    glyph.SetTransparentColor(0xFF0000);  // the glyph's own transparency plays no part
    glyph.SetTransparent(true);
    // The top-left pixel is red here: red shows the background, magenta stays.
    glyph.Canvas().SetPixels(0, 0, 0x0000FF);
    struct Case {
        const char* name;
        TRect rect;
        int red, magenta, blue, green;
    };
    const Case cases[] = {
        {"the glyph's size", Rect(10, 10, 14, 14), 0, 11, 1, 4},
        {"smaller: its top-left part", Rect(10, 10, 12, 12), 0, 2, 0, 2},
        {"larger: background beyond it", Rect(10, 10, 16, 16), 0, 11, 1, 36 - 12},
    };
    for (const Case& c : cases) {
        TBitmap b;
        makeBitmap(b, 30, 30);
        DrawGlyphTransparent(b.Canvas(), glyph, 0x00FF00, c.rect);
        EXPECT_EQ(pixelsOf(b, 0x0000FF).size(), size_t(c.red)) << c.name;
        EXPECT_EQ(pixelsOf(b, 0xFF00FF).size(), size_t(c.magenta)) << c.name;
        EXPECT_EQ(pixelsOf(b, 0xFF0000).size(), size_t(c.blue)) << c.name;
        EXPECT_EQ(pixelsOf(b, 0x00FF00).size(), size_t(c.green)) << c.name;
        EXPECT_EQ(inked(b).size(), size_t(c.rect.Width() * c.rect.Height())) << c.name << ": nothing outside";
        EXPECT_EQ(*inked(b).begin(), std::make_pair(10, 10)) << c.name;
    }
    TBitmap b;
    makeBitmap(b, 10, 10);
    DrawGlyphTransparent(b.Canvas(), glyph, 0x00FF00, Rect(5, 5, 5, 9));
    EXPECT_TRUE(inked(b).empty()) << "an empty rectangle";
}

// ---- Mini-HTML captions ----

TEST(HTMLCaptions, MeasuredWithoutDrawingAndDrawnOnOneLineInTheRectangle)
{
    TBitmap b;
    makeBitmap(b, 300, 60);
    b.Canvas().Font().SetColor(0x000000);
    const TRect R = Rect(20, 10, 280, 40);
    EXPECT_EQ(DrawHTMLCaption(b.Canvas(), "", R, nullptr, true), (TSize{0, 0}));
    EXPECT_TRUE(inked(b).empty());
    const TSize plain = DrawHTMLCaption(b.Canvas(), "Caption", R, nullptr, false);
    const TSize marked = DrawHTMLCaption(b.Canvas(), "Cap<i></i>tion", R, nullptr, false);
    const TSize bold = DrawHTMLCaption(b.Canvas(), "<b>Caption</b>", R, nullptr, false);
    EXPECT_TRUE(inked(b).empty()) << "measuring draws nothing";
    EXPECT_GT(plain.cx, 0);
    EXPECT_GT(plain.cy, 0);
    EXPECT_EQ(marked, plain) << "a text without marks measures as the same text with empty ones";
    EXPECT_GT(bold.cx, plain.cx);
    EXPECT_EQ(DrawHTMLCaption(b.Canvas(), "<b>Caption</b>", R, nullptr, true), bold) << "drawing answers the same";
    const Pixels ink = inked(b);
    ASSERT_FALSE(ink.empty());
    for (auto [x, y] : ink) {
        EXPECT_GE(x, R.Left);
        EXPECT_LT(x, R.Left + bold.cx + 1);
        EXPECT_GE(y, R.Top);
        EXPECT_LT(y, R.Top + bold.cy);
    }
}

// A caption without marks is measured and drawn as the renderer does it: the same text behind an empty mark
// (which the renderer alone takes) gives the same size and the same ink, tabs, line breaks and trailing
// spaces included.
TEST(HTMLCaptions, APlainCaptionIsMeasuredAndDrawnAsTheRendererDoesIt)
{
    const TRect R = Rect(20, 10, 280, 70);
    for (const QString& text : {QStringLiteral("Caption"), QStringLiteral("Tab\tstop"),
                               QStringLiteral("two\nlines"), QStringLiteral("two\r\nlines"),
                               QStringLiteral("spaces   ")}) {
        SCOPED_TRACE(text.toStdString());
        TBitmap plain, marked;
        makeBitmap(plain, 300, 80);
        makeBitmap(marked, 300, 80);
        plain.Canvas().Font().SetColor(0x000000);
        marked.Canvas().Font().SetColor(0x000000);
        const TSize measured = DrawHTMLCaption(plain.Canvas(), text, R, nullptr, false);
        EXPECT_EQ(measured, DrawHTMLCaption(marked.Canvas(), "<i></i>" + text, R, nullptr, false));
        EXPECT_EQ(DrawHTMLCaption(plain.Canvas(), text, R, nullptr, true), measured);
        DrawHTMLCaption(marked.Canvas(), "<i></i>" + text, R, nullptr, true);
        ASSERT_FALSE(inked(plain).empty());
        EXPECT_EQ(inked(plain), inked(marked));
    }
}

// ---- Case folding of lookups ----

TEST(CaseFolding, UpperCaseUnlessCaseIsKept)
{
    struct Case {
        const char* text;
        bool keepCase;
        const char* expected;
    };
    const Case cases[] = {
        {"", false, ""},
        {"", true, ""},
        {"abc", false, "ABC"},
        {"abc", true, "abc"},
        {"MiXeD 1-2;x", false, "MIXED 1-2;X"},
        {"MiXeD 1-2;x", true, "MiXeD 1-2;x"},
        {"éclair ü", false, "ÉCLAIR Ü"},  // letters beyond ASCII
        {"éclair", true, "éclair"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdvDropDown::UpperCaseUnless(QString::fromUtf8(c.text), c.keepCase), QString::fromUtf8(c.expected))
            << c.text << (c.keepCase ? " kept" : " folded");
}

}  // namespace
