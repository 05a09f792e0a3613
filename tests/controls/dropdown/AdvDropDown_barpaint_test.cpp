// One pop-up bar on screen: where its buttons go, and what the header and footer paint (background,
// border, image, HTML caption, buttons, size grip), checked pixel by pixel and rendered to PNG.
#include "controls/dropdown/AdvDropDown_headerfooter.h"

#include "common/PixelTestSupport.h"
#include "platform/ImageList.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace pixeltest;

constexpr int W = 240, H = 26;
constexpr TColor Light = 0xCCCCCC;  // 20% black on white: the light inner frame of a black border

// A button look that shows its faces plainly.
struct Buttons {
    TAdvButtonAppearance look;
    TDropDownBarHost host;
    Buttons()
    {
        look.SetColor(0xE0F0E0);
        look.SetColorTo(clNone);
        look.SetBorderColor(0x008000);
        look.SetColorDisabled(0xD0D0D0);
        look.SetBorderColorDisabled(0x404040);
        host.ButtonAppearance = &look;
    }
};

TImageList redImages()
{
    TImageList images(16, 16);
    TBitmap red;
    makeBitmap(red, 16, 16, 0x0000FF);
    images.Add(red);
    return images;
}

bool blueText(TColor c)
{
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return b > 150 && r < 110 && g < 110;
}

Pixels where(const TBitmap& bmp, bool (*test)(TColor), const TRect& area)
{
    Pixels out;
    for (int y = std::max(0, area.Top); y < std::min(bmp.Height(), area.Bottom); ++y)
        for (int x = std::max(0, area.Left); x < std::min(bmp.Width(), area.Right); ++x)
            if (test(bmp.Pixel(x, y))) out.insert({x, y});
    return out;
}

void saveScaled(const TBitmap& b, const char* name)
{
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    b.Image().scaled(b.Width() * 3, b.Height() * 3).save(QStringLiteral(CFG_SCREENS_DIR "/") + name + ".png");
}

// --- Layout ----------------------------------------------------------------------------------------------

TEST(BarLayout, ButtonAreasKeepTheirMargins)
{
    const TRect client{0, 0, W, H};
    EXPECT_EQ(HeaderButtonArea(client), (TRect{2, 2, W - 2, H - 3}));
    EXPECT_EQ(FooterButtonArea(client, false), (TRect{2, 2, W - 2, H - 2}));
    EXPECT_EQ(FooterButtonArea(client, true), (TRect{2, 2, W - 14, H - 2}));
}

TEST(BarLayout, GripShowsOnlyOnASizeableDropDown)
{
    TFooterAppearance f(nullptr);
    TDropDownBarHost sizeable, fixed;
    fixed.DropDownSizeable = false;
    struct Case {
        bool grip;
        const TDropDownBarHost* host;
        bool shows;
    };
    const Case cases[] = {{true, &sizeable, true}, {true, &fixed, false}, {true, nullptr, false},
                          {false, &sizeable, false}};
    for (const Case& c : cases) {
        f.SetSizeGrip(c.grip);
        EXPECT_EQ(FooterShowsSizeGrip(f, c.host), c.shows) << c.grip << " " << (c.host == &sizeable);
    }
    EXPECT_TRUE(InSizeGripZone(W - 11, H - 14, W, H));
    EXPECT_FALSE(InSizeGripZone(W - 12, H - 1, W, H));
    EXPECT_FALSE(InSizeGripZone(W - 1, H - 15, W, H));
}

TEST(BarLayout, ButtonsLineUpFromTheirEdgeWithoutGaps)
{
    Buttons b;
    TBitmap bmp;
    makeBitmap(bmp, W, H);
    THeaderButtons items(nullptr);
    items.Add().SetWidth(30);
    items.Add().SetWidth(40);
    items.Add().SetWidth(20);
    const TRect area = HeaderButtonArea(TRect{0, 0, W, H});
    const auto right = ArrangeBarButtons(bmp.Canvas(), area, items, baRight, &b.host, nullptr);
    ASSERT_EQ(right.size(), 3u);
    EXPECT_EQ(right[0].Right, area.Right);
    EXPECT_EQ(right[0].Width(), 30);
    EXPECT_EQ(right[1].Right, right[0].Left);
    EXPECT_EQ(right[1].Width(), 40);
    EXPECT_EQ(right[2].Right, right[1].Left);
    const auto left = ArrangeBarButtons(bmp.Canvas(), area, items, baLeft, &b.host, nullptr);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].Left, area.Left);
    EXPECT_EQ(left[1].Left, left[0].Right);
    EXPECT_EQ(left[2].Left, left[1].Right);
    EXPECT_EQ(left[2].Right, area.Left + 90);
    // The caption stops 2 pixels before the last button placed, whichever way they run.
    EXPECT_EQ(BarCaptionLimit(area, right).Right, right[2].Left - 2);
    EXPECT_EQ(BarCaptionLimit(area, left).Right, left[2].Left - 2);
    EXPECT_EQ(BarCaptionLimit(area, {}), (TRect{-1, -1, -1, -1}));
}

TEST(BarLayout, ButtonSizesFollowContentOverridesAndTheArea)
{
    Buttons b;
    TBitmap bmp;
    makeBitmap(bmp, W, H);
    const TImageList images = redImages();
    const TRect area = HeaderButtonArea(TRect{0, 0, W, H});  // 19 pixels high
    THeaderButtons items(nullptr);
    items.Add().SetCaption("OK");
    THeaderButton& tall = items.Add();
    tall.SetCaption("Tall");
    tall.SetHeight(40);
    THeaderButton& small = items.Add();
    small.SetHeight(10);
    small.SetWidth(12);
    THeaderButton& pictured = items.Add();
    pictured.SetCaption("i");
    pictured.SetImageIndex(0);
    const auto r = ArrangeBarButtons(bmp.Canvas(), area, items, baRight, &b.host, &images);
    ASSERT_EQ(r.size(), 4u);
    bmp.Canvas().SetFont(b.look.Font());
    const TSize ok = GetTextExtent(bmp.Canvas(), "OK");
    EXPECT_EQ(r[0].Width(), ok.cx + 8);
    EXPECT_EQ(r[0].Height(), std::min(ok.cy + 4, area.Height()));
    EXPECT_EQ(r[1].Height(), area.Height());  // cut to the area
    EXPECT_EQ(r[1].Top, area.Top);
    EXPECT_EQ(r[2].Width(), 12);
    EXPECT_EQ(r[2].Height(), 10);
    EXPECT_EQ(r[2].Top, std::max(area.Top, (area.Bottom - 10) / 2));
    // The image and the caption share the space: the larger of the two, not their sum.
    EXPECT_EQ(r[3].Width(), std::max(GetTextExtent(bmp.Canvas(), "i").cx, 16) + 8);
    // A bar that has no drop-down yet has no buttons.
    EXPECT_TRUE(ArrangeBarButtons(bmp.Canvas(), area, items, baRight, nullptr, &images).empty());
}

// --- Header painting -------------------------------------------------------------------------------------

TEST(HeaderPaint, GradientRunsFromColorAtTheTopToColorToAtTheBottomAboveTheBorderLine)
{
    THeaderAppearance look(nullptr);
    TDropDownBarHost framed;  // the pop-up draws its own frame
    TBitmap bmp;
    makeBitmap(bmp, W, H, 0x00FFFF);
    PaintHeaderBar(bmp.Canvas(), TRect{0, 0, W, H}, look, TDropDownBarContext{&framed});
    for (int x : {0, 1, W / 2, W - 1}) EXPECT_EQ(bmp.Pixel(x, H - 1), clBlack) << x;
    // The light frame sits above the line, around the rest of the bar.
    for (int x : {0, W / 2, W - 1}) {
        EXPECT_EQ(bmp.Pixel(x, 0), Light) << x;
        EXPECT_EQ(bmp.Pixel(x, H - 2), Light) << x;
    }
    EXPECT_EQ(bmp.Pixel(0, H / 2), Light);
    EXPECT_EQ(bmp.Pixel(W - 1, H / 2), Light);
    // Inside: grey at the top, lightening band by band towards white.
    int previous = -1;
    for (int y = 1; y < H - 2; ++y) {
        const TColor c = bmp.Pixel(W / 2, y);
        const int red = c & 0xFF;
        EXPECT_EQ(c, static_cast<TColor>(red * 0x010101)) << y;  // grey
        EXPECT_GE(red, previous) << y;
        previous = red;
    }
    EXPECT_LE(bmp.Pixel(W / 2, 1) & 0xFF, 0xC6u);
    EXPECT_GE(bmp.Pixel(W / 2, H - 3) & 0xFF, 0xF5u);
    EXPECT_TRUE(pixelsOf(bmp, 0x00FFFF).empty());  // nothing of the paper is left
}

// Without a framing drop-down the other three sides are drawn too, with the border's pen on the bar's edges;
// the light frame drawn after them covers the left and top ones, and the right one falls just outside the
// bar: a one-pixel border looks as it does on a framed pop-up.
TEST(HeaderPaint, WithoutAFramedDropDownTheOuterSidesGoUnderTheLightFrame)
{
    THeaderAppearance look(nullptr);
    look.SetBorderColor(0x0000FF);
    TDropDownBarHost unframed, framed;
    unframed.DropDownBorderWidth = 0;
    TBitmap reference;
    makeBitmap(reference, W, H);
    PaintHeaderBar(reference.Canvas(), TRect{0, 0, W, H}, look, TDropDownBarContext{&framed});
    const TColor light = BlendColor(0x0000FF, clWhite, 20);
    const TDropDownBarHost* hosts[] = {nullptr, &unframed};
    for (const TDropDownBarHost* host : hosts) {
        TBitmap bmp;
        makeBitmap(bmp, W, H);
        PaintHeaderBar(bmp.Canvas(), TRect{0, 0, W, H}, look, TDropDownBarContext{host});
        for (int x : {0, W / 2, W - 1}) {
            EXPECT_EQ(bmp.Pixel(x, 0), light) << x;
            EXPECT_EQ(bmp.Pixel(x, H - 1), 0x0000FFu) << x;
        }
        for (int y : {0, H / 2, H - 2}) {
            EXPECT_EQ(bmp.Pixel(0, y), light) << y;
            EXPECT_EQ(bmp.Pixel(W - 1, y), light) << y;
        }
        EXPECT_NE(bmp.Pixel(2, H / 2), light);  // inside the light frame: the gradient
        EXPECT_TRUE(pixelsOf(bmp, Paper).empty());
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) ASSERT_EQ(bmp.Pixel(x, y), reference.Pixel(x, y)) << x << "," << y;
    }
}

TEST(HeaderPaint, SolidNoneAndBorderlessBackgrounds)
{
    TDropDownBarHost framed;
    struct Case {
        const char* name;
        TColor color, colorTo, border;
        TColor middle;      // the colour in the middle of the bar
        TColor bottomLine;  // the colour of the last row
    };
    const Case cases[] = {
        {"solid", 0x00FF00, clNone, clBlack, 0x00FF00, clBlack},
        {"nothing", clNone, clNone, clNone, Paper, Paper},
        {"solid without border", 0x808000, clNone, clNone, 0x808000, 0x808000},
    };
    for (const Case& c : cases) {
        THeaderAppearance look(nullptr);
        look.SetColor(c.color);
        look.SetColorTo(c.colorTo);
        look.SetBorderColor(c.border);
        TBitmap bmp;
        makeBitmap(bmp, W, H);
        PaintHeaderBar(bmp.Canvas(), TRect{0, 0, W, H}, look, TDropDownBarContext{&framed});
        EXPECT_EQ(bmp.Pixel(W / 2, H / 2), c.middle) << c.name;
        EXPECT_EQ(bmp.Pixel(W / 2, H - 1), c.bottomLine) << c.name;
        if (c.border == clNone) {
            EXPECT_EQ(bmp.Pixel(0, 0), c.middle) << c.name << ": no light frame";
        }
    }
}

// A Color of none with a ColorTo still paints the gradient: none runs from white.
TEST(HeaderPaint, ANoneColorWithColorToRunsFromWhite)
{
    TDropDownBarHost framed;
    THeaderAppearance look(nullptr);
    look.SetColor(clNone);
    look.SetColorTo(0x000000);
    look.SetBorderColor(clNone);
    look.SetGradientDirection(gdHorizontal);
    TBitmap bmp;
    makeBitmap(bmp, W, H, 0x00FFFF);
    PaintHeaderBar(bmp.Canvas(), TRect{0, 0, W, H}, look, TDropDownBarContext{&framed});
    EXPECT_EQ(bmp.Pixel(0, H / 2), clWhite);
    EXPECT_LT(bmp.Pixel(W - 1, H / 2) & 0xFF, 0x10u) << "nearly black at the right";
    EXPECT_TRUE(pixelsOf(bmp, 0x00FFFF).empty());
}

TEST(HeaderPaint, ImageSitsFourPixelsInAndTheCaptionFollowsIt)
{
    THeaderAppearance look(nullptr);
    look.SetColorTo(clNone);
    look.SetColor(clWhite);
    look.SetImageIndex(0);
    look.SetCaption("<font color=\"#0000FF\"><b>Choose</b></font>");
    const TImageList images = redImages();
    TDropDownBarHost framed;
    TBitmap bmp;
    makeBitmap(bmp, W, H);
    TDropDownBarContext ctx{&framed, &images};
    PaintHeaderBar(bmp.Canvas(), TRect{0, 0, W, H}, look, ctx);
    const Pixels red = pixelsOf(bmp, 0x0000FF);
    ASSERT_EQ(red.size(), 256u);
    // Text area inside the 1-pixel border: the image at x 1 + 4, centred in rows 1 .. H - 2.
    EXPECT_EQ(*red.begin(), std::make_pair(5, 1 + (H - 2 - 16) / 2));
    const Pixels text = where(bmp, blueText, TRect{0, 0, W, H});
    ASSERT_FALSE(text.empty());
    int minX = W, minY = H, maxY = 0;
    for (auto [x, y] : text) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    EXPECT_GE(minX, 1 + 16 + 8);
    EXPECT_LE(minX, 1 + 16 + 8 + 3);
    // Vertically centred: as much room above the ink as below it, give or take the font's descent.
    EXPECT_NEAR(minY, H - 1 - maxY, 4);
}

// The text rectangle is the bar inset by the border width as given, wider than the bar or negative alike: the
// image sits 4 pixels into it, vertically centred in it (clipped to the bar).
TEST(HeaderPaint, TheImageFollowsTheBorderWidthAsGiven)
{
    TImageList images(8, 8);
    TBitmap red;
    makeBitmap(red, 8, 8, 0x0000FF);
    images.Add(red);
    struct Case {
        int borderWidth;
        std::pair<int, int> topLeft;
    };
    // 100 x 22: T = (bw, bw, 100 - bw, 22 - bw); top = T.Top + (T.Height - 8) div 2, truncated toward zero.
    for (const Case c : {Case{1, {5, 7}}, Case{0, {4, 7}}, Case{30, {34, 7}}, Case{-3, {1, 7}}, Case{11, {15, 7}}}) {
        THeaderAppearance look(nullptr);
        look.SetColorTo(clNone);
        look.SetColor(clWhite);
        look.SetBorderColor(clNone);
        look.SetBorderWidth(c.borderWidth);
        look.SetImageIndex(0);
        TBitmap bmp;
        makeBitmap(bmp, 100, 22);
        PaintHeaderBar(bmp.Canvas(), TRect{0, 0, 100, 22}, look, TDropDownBarContext{nullptr, &images});
        const Pixels r = pixelsOf(bmp, 0x0000FF);
        ASSERT_EQ(r.size(), 64u) << c.borderWidth;
        EXPECT_EQ(*r.begin(), c.topLeft) << c.borderWidth;
    }
}

TEST(HeaderPaint, CaptionStopsBeforeTheButtonsAndButtonsShowTheirFaces)
{
    Buttons b;
    THeaderAppearance look(nullptr);
    look.SetColorTo(clNone);
    look.SetColor(clWhite);
    look.SetCaption("<font color=\"#0000FF\">a long caption that would run under every button of the bar</font>");
    look.Buttons().Add().SetCaption("OK");
    THeaderButton& off = look.Buttons().Add();
    off.SetCaption("Off");
    off.SetEnabled(false);
    TBitmap bmp;
    makeBitmap(bmp, W, 40);
    const TRect client{0, 0, W, 40};
    PaintHeaderBar(bmp.Canvas(), client, look, TDropDownBarContext{&b.host});
    const TRect area = HeaderButtonArea(client);
    const auto r = ArrangeBarButtons(bmp.Canvas(), area, look.Buttons(), baRight, &b.host, nullptr);
    ASSERT_EQ(r.size(), 2u);
    const int limit = r[1].Left - 2;
    const Pixels text = where(bmp, blueText, TRect{0, 0, W, 40});
    ASSERT_FALSE(text.empty());
    for (auto [x, y] : text) ASSERT_LT(x, limit) << x << "," << y;
    // The caption wraps onto a second line rather than running on.
    int minY = 40, maxY = 0;
    for (auto [x, y] : text) {
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    EXPECT_GT(maxY - minY, 14);
    // Enabled: the normal face and border; disabled: the disabled ones.
    EXPECT_EQ(bmp.Pixel(r[0].Left, r[0].Top), 0x008000u);
    EXPECT_EQ(bmp.Pixel(r[0].Left + 1, r[0].Top + 1), 0xE0F0E0u);
    EXPECT_EQ(bmp.Pixel(r[1].Left, r[1].Top), 0x404040u);
    EXPECT_EQ(bmp.Pixel(r[1].Left + 1, r[1].Top + 1), 0xD0D0D0u);
}

TEST(HeaderPaint, OwnerDrawnBackgroundReplacesLookImageAndCaptionButNotButtons)
{
    Buttons b;
    THeaderAppearance look(nullptr);
    look.SetImageIndex(0);
    look.SetCaption("<font color=\"#0000FF\">Caption</font>");
    look.Buttons().Add().SetWidth(20);
    const TImageList images = redImages();
    TRect seen;
    QObject bar;
    TObject* sender = nullptr;
    TDropDownBarContext ctx{&b.host, &images, &bar};
    ctx.OnDrawBackGround = [&](TObject* s, TCanvas& c, const TRect& r) {
        sender = s;
        seen = r;
        c.Brush().SetColor(0x00FF00);
        c.FillRect(r);
    };
    TBitmap bmp;
    makeBitmap(bmp, W, H);
    PaintHeaderBar(bmp.Canvas(), TRect{0, 0, W, H}, look, ctx);
    EXPECT_EQ(sender, &bar);
    EXPECT_EQ(seen, (TRect{0, 0, W, H}));
    EXPECT_TRUE(pixelsOf(bmp, 0x0000FF).empty());                     // no image
    EXPECT_TRUE(where(bmp, blueText, TRect{0, 0, W, H}).empty());      // no caption
    EXPECT_TRUE(pixelsOf(bmp, Light).empty());                         // no light frame
    EXPECT_FALSE(pixelsOf(bmp, 0x008000).empty());                     // the button's border
}

TEST(HeaderPaint, OnGetTextDecidesTheCaption)
{
    THeaderAppearance look(nullptr);
    look.SetColorTo(clNone);
    look.SetColor(clWhite);
    look.SetCaption("<font color=\"#0000FF\">stored</font>");
    TDropDownBarHost framed;
    const struct {
        const char* name;
        QString replacement;
        bool ink;
    } cases[] = {{"emptied", QString(), false}, {"replaced", "<font color=\"#0000FF\">W</font>", true}};
    for (const auto& c : cases) {
        TDropDownBarContext ctx{&framed};
        QString received;
        ctx.OnGetText = [&](TObject*, QString& Text) {
            received = Text;
            Text = c.replacement;
        };
        TBitmap bmp;
        makeBitmap(bmp, W, H);
        PaintHeaderBar(bmp.Canvas(), TRect{0, 0, W, H}, look, ctx);
        EXPECT_EQ(received, look.Caption()) << c.name;
        const Pixels ink = where(bmp, blueText, TRect{0, 0, W, H});
        EXPECT_EQ(!ink.empty(), c.ink) << c.name;
        if (c.ink) {
            EXPECT_LT(ink.rbegin()->first, 30) << c.name << ": one letter, not the stored caption";
        }
    }
}

TEST(HeaderPaint, AbsurdSizesPaintSafely)
{
    Buttons b;
    THeaderAppearance header(nullptr);
    header.SetBorderWidth(100000);
    header.SetCaption("x");
    header.Buttons().Add().SetCaption("b");
    TFooterAppearance footer(nullptr);
    footer.SetBorderWidth(-5);
    footer.SetCaption("y");
    footer.Buttons().Add().SetHeight(-30);
    TBitmap bmp;
    for (const TRect r : {TRect{0, 0, 0, 0}, TRect{10, 5, 2, 1}, TRect{-50, -50, 100000, 3}}) {
        makeBitmap(bmp, 20, 6);
        PaintHeaderBar(bmp.Canvas(), r, header, TDropDownBarContext{&b.host});
        PaintFooterBar(bmp.Canvas(), r, footer, TDropDownBarContext{&b.host});
    }
    // A border wider than the bar fills it.
    makeBitmap(bmp, 20, 6);
    PaintHeaderBar(bmp.Canvas(), TRect{0, 0, 20, 6}, header, TDropDownBarContext{&b.host});
    EXPECT_EQ(bmp.Pixel(10, 0), clBlack);
    EXPECT_EQ(bmp.Pixel(10, 5), clBlack);
}

// --- Footer painting -------------------------------------------------------------------------------------

TEST(FooterPaint, BorderLineRunsAlongTheTopAndTheGripSitsBottomRight)
{
    TFooterAppearance look(nullptr);
    look.SetColorTo(clNone);
    look.SetColor(0xC0C0C0);
    TDropDownBarHost framed;
    TBitmap bmp;
    makeBitmap(bmp, W, H);
    PaintFooterBar(bmp.Canvas(), TRect{0, 0, W, H}, look, TDropDownBarContext{&framed});
    for (int x : {0, W / 2, W - 1}) {
        EXPECT_EQ(bmp.Pixel(x, 0), clBlack) << x;
        EXPECT_EQ(bmp.Pixel(x, 1), Light) << x;
        EXPECT_EQ(bmp.Pixel(x, H - 1), Light) << x;
    }
    // Grip squares: G.Left = W - 1 - 16, white 2 x 2 squares with a black one up and to the left of each.
    const int L = W - 17, B = H;
    const TPoint white[] = {{L + 5, B - 4}, {L + 9, B - 4}, {L + 13, B - 4}, {L + 9, B - 8}, {L + 13, B - 8},
                            {L + 13, B - 12}};
    for (const TPoint& p : white) {
        EXPECT_EQ(bmp.Pixel(p.X + 1, p.Y + 1), clWhite) << p.X << "," << p.Y;
        EXPECT_EQ(bmp.Pixel(p.X + 1, p.Y), clWhite) << p.X << "," << p.Y;
        EXPECT_EQ(bmp.Pixel(p.X, p.Y), clBlack) << p.X << "," << p.Y;
        EXPECT_EQ(bmp.Pixel(p.X - 1, p.Y - 1), clBlack) << p.X << "," << p.Y;
    }
    // Nothing of the grip above its top square or left of its first one.
    EXPECT_EQ(bmp.Pixel(L + 13, B - 15), 0xC0C0C0u);
    EXPECT_EQ(bmp.Pixel(L + 3, B - 3), 0xC0C0C0u);
}

// A none border colour is painted as the canvas paints none: each grip square's border-coloured copy is white.
TEST(FooterPaint, TheGripsBorderSquaresTakeANoneBorderColourAsGiven)
{
    TFooterAppearance look(nullptr);
    look.SetColorTo(clNone);
    look.SetColor(0xC0C0C0);
    look.SetBorderColor(clNone);
    TDropDownBarHost framed;
    TBitmap bmp;
    makeBitmap(bmp, W, H);
    PaintFooterBar(bmp.Canvas(), TRect{0, 0, W, H}, look, TDropDownBarContext{&framed});
    const int L = W - 17, B = H;
    const TPoint white[] = {{L + 5, B - 4}, {L + 9, B - 4}, {L + 13, B - 4}, {L + 9, B - 8}, {L + 13, B - 8},
                            {L + 13, B - 12}};
    for (const TPoint& p : white) {
        EXPECT_EQ(bmp.Pixel(p.X - 1, p.Y - 1), clWhite) << p.X << "," << p.Y;
        EXPECT_EQ(bmp.Pixel(p.X - 1, p.Y), clWhite) << p.X << "," << p.Y;
    }
    EXPECT_EQ(bmp.Pixel(L + 3, B - 3), 0xC0C0C0u) << "nothing left of the first square";
}

TEST(FooterPaint, NoGripWithoutASizeableDropDownAndButtonsReachTwoPixelsFromTheEdge)
{
    Buttons b;
    b.host.DropDownSizeable = false;
    TFooterAppearance look(nullptr);
    look.SetColorTo(clNone);
    look.SetColor(0xC0C0C0);
    look.Buttons().Add().SetWidth(20);
    TBitmap bmp;
    makeBitmap(bmp, W, H);
    PaintFooterBar(bmp.Canvas(), TRect{0, 0, W, H}, look, TDropDownBarContext{&b.host});
    EXPECT_TRUE(pixelsOf(bmp, clWhite, TRect{W - 17, 2, W, H - 1}).empty());
    // The button's frame ends at W - 3.
    EXPECT_EQ(bmp.Pixel(W - 3, H / 2), 0x008000u);
    EXPECT_EQ(bmp.Pixel(W - 2, H / 2), 0xC0C0C0u);
    // With the grip the buttons stop 14 pixels from the edge.
    b.host.DropDownSizeable = true;
    makeBitmap(bmp, W, H);
    PaintFooterBar(bmp.Canvas(), TRect{0, 0, W, H}, look, TDropDownBarContext{&b.host});
    EXPECT_EQ(bmp.Pixel(W - 15, H / 2), 0x008000u);
    EXPECT_FALSE(pixelsOf(bmp, clWhite, TRect{W - 17, 2, W, H}).empty());
}

TEST(FooterPaint, OwnerDrawnFooterShowsOnlyWhatItsOwnerDrawsAndItsButtons)
{
    Buttons b;  // a sizeable drop-down: the look's grip would show
    TFooterAppearance look(nullptr);
    look.SetCaption("<font color=\"#0000FF\">Caption</font>");
    look.Buttons().Add().SetWidth(20);
    QObject bar;
    TDropDownBarContext ctx{&b.host, nullptr, &bar};
    ctx.OnDrawBackGround = [&](TObject*, TCanvas& c, const TRect& r) {
        c.Brush().SetColor(0x00FF00);
        c.FillRect(r);
    };
    ASSERT_TRUE(FooterShowsSizeGrip(look, &b.host));
    TBitmap bmp;
    makeBitmap(bmp, W, H);
    PaintFooterBar(bmp.Canvas(), TRect{0, 0, W, H}, look, ctx);
    saveScaled(bmp, "footer_owner_drawn");
    EXPECT_TRUE(pixelsOf(bmp, clWhite).empty()) << "no size grip";
    EXPECT_TRUE(pixelsOf(bmp, clBlack).empty()) << "no border";
    EXPECT_TRUE(where(bmp, blueText, TRect{0, 0, W, H}).empty()) << "no caption";
    EXPECT_EQ(bmp.Pixel(W - 3, H - 3), 0x00FF00u) << "the grip's corner is the owner's";
    EXPECT_FALSE(pixelsOf(bmp, 0x008000).empty()) << "the button's border";
}

// --- What people see -------------------------------------------------------------------------------------

TEST(BarScreens, HeaderAndFooterOfAPopUp)
{
    const TImageList images = redImages();
    TAdvButtonAppearance buttons;
    buttons.SetColor(0xFCF0E4);
    buttons.SetColorTo(0xF0D8C0);
    buttons.SetBorderColor(0xB07840);
    buttons.SetColorDisabled(0xE8E8E8);
    TDropDownBarHost host;
    host.ButtonAppearance = &buttons;

    THeaderAppearance header(nullptr);
    header.SetColor(0xF7E0C8);
    header.SetColorTo(0xFFFFFF);
    header.SetBorderColor(0x996633);
    header.SetImageIndex(0);
    header.SetCaption("<b>Select</b> a <font color=\"#C00000\">colour</font>");
    header.SetHeight(26);
    header.Buttons().Add().SetCaption("Clear");
    header.Buttons().Add().SetCaption("Help");

    TFooterAppearance footer(nullptr);
    footer.SetColor(0xFFFFFF);
    footer.SetColorTo(0xF7E0C8);
    footer.SetBorderColor(0x996633);
    footer.SetCaption("<i>3 items</i>");
    footer.SetButtonAlignment(baRight);
    footer.Buttons().Add().SetCaption("OK");
    TFooterButton& cancel = footer.Buttons().Add();
    cancel.SetCaption("Cancel");
    cancel.SetModalResult(mrCancel);
    TFooterButton& off = footer.Buttons().Add();
    off.SetCaption("Off");
    off.SetEnabled(false);

    TBitmap bmp;
    const int h = header.Height(), gap = 40, fh = footer.Height();
    makeBitmap(bmp, W, h + gap + fh, 0xFFFFFF);
    // The pop-up's frame around both bars, as the pop-up form draws it.
    PaintHeaderBar(bmp.Canvas(), TRect{1, 1, W - 1, 1 + h}, header, TDropDownBarContext{&host, &images});
    PaintFooterBar(bmp.Canvas(), TRect{1, h + gap - 1, W - 1, h + gap + fh - 1}, footer,
                   TDropDownBarContext{&host, &images});
    bmp.Canvas().Brush().SetColor(0x996633);
    bmp.Canvas().FrameRect(TRect{0, 0, W, h + gap + fh});
    saveScaled(bmp, "dropdown_header_footer");

    // The header's gradient ran horizontally-banded from its colour down to white.
    EXPECT_NE(bmp.Pixel(W / 2, 3), bmp.Pixel(W / 2, h - 2));
    EXPECT_EQ(pixelsOf(bmp, 0x0000FF).size(), 256u);  // the image, whole
    EXPECT_FALSE(pixelsOf(bmp, 0xB07840).empty());     // button frames
    EXPECT_FALSE(pixelsOf(bmp, clWhite, TRect{W - 18, h + gap, W - 1, h + gap + fh}).empty());  // the grip
}

TEST(BarScreens, BarsOfAPopUpWithoutAFrameOfItsOwn)
{
    TAdvButtonAppearance buttons;
    buttons.SetColor(0xF0F0F0);
    buttons.SetBorderColor(0x808080);
    TDropDownBarHost host;
    host.DropDownBorderWidth = 0;
    host.ButtonAppearance = &buttons;
    THeaderAppearance header(nullptr);
    header.SetGradientDirection(gdHorizontal);
    header.SetBorderColor(0x000080);
    header.SetBorderWidth(2);
    header.SetButtonAlignment(baLeft);
    header.SetCaption("<font color=\"#0000FF\">Left-aligned buttons</font>");
    header.Buttons().Add().SetCaption("1");
    header.Buttons().Add().SetCaption("2");
    TFooterAppearance footer(nullptr);
    footer.SetBorderColor(0x000080);
    footer.SetCaption("Two lines of text<br>in a footer");
    footer.SetHeight(34);

    TBitmap bmp;
    makeBitmap(bmp, W, 22 + 10 + 34);
    PaintHeaderBar(bmp.Canvas(), TRect{0, 0, W, 22}, header, TDropDownBarContext{&host});
    PaintFooterBar(bmp.Canvas(), TRect{0, 32, W, 66}, footer, TDropDownBarContext{&host});
    saveScaled(bmp, "dropdown_bars_unframed");
    // The line towards the content in the border colour; the outer sides, drawn on the bars' edges, go under
    // the light frames.
    const TColor light = BlendColor(0x000080, clWhite, 20);
    for (const TPoint p : {TPoint{W / 2, 21}, TPoint{W / 2, 32}})
        EXPECT_EQ(bmp.Pixel(p.X, p.Y), 0x000080u) << p.X << "," << p.Y;
    for (const TPoint p : {TPoint{0, 11}, TPoint{W / 2, 0}, TPoint{W - 1, 11}, TPoint{0, 50}, TPoint{W - 1, 50},
                           TPoint{W / 2, 65}})
        EXPECT_EQ(bmp.Pixel(p.X, p.Y), light) << p.X << "," << p.Y;
    // The caption ends 2 pixels left of the last button placed, whichever way the buttons run: left-aligned
    // buttons leave it no room.
    EXPECT_TRUE(where(bmp, blueText, TRect{0, 0, W, 22}).empty());
    // The bars paint nothing between them.
    EXPECT_EQ(pixelsOf(bmp, Paper, TRect{0, 22, W, 32}).size(), static_cast<std::size_t>(W * 10));
}

}  // namespace
