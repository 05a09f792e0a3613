// The sort indicator of a header cell: the outlined arrow of each direction, the sort glyphs when both are
// loaded, the numbered index glyph of a multi-column sort, and the mirrored place in a right-to-left grid.
// Every drawing is also written (enlarged) to screens/ to be looked at.
#include "controls/grid/AdvGrid.h"

#include "common/PixelTestSupport.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using pixeltest::inked;
using pixeltest::makeBitmap;
using pixeltest::pixelsOf;

// A background that no drawing here uses, so a pixel that differs from it must have been drawn.
// TColor puts red in the low byte: 0x336699 is red 0x99, green 0x66, blue 0x33.
constexpr TColor kBack = 0x336699;
constexpr TColor kGrey = 0x808080;

// Scales by 8, so the 40 x 40 bitmap becomes 320 x 320. The result of the write is ignored: a
// picture that cannot be stored does not fail a test.
void save(const TBitmap& b, const char* name)
{
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    b.Image().scaled(b.Width() * 8, b.Height() * 8).save(QStringLiteral(CFG_SCREENS_DIR "/") + name + ".png");
}

// A glyph of w x h in Fill with its bottom-left pixel (the transparent colour) in Key.
void makeGlyph(TBitmap& b, int w, int h, TColor Fill, TColor Key)
{
    makeBitmap(b, w, h, Fill);
    // Has to follow the fill, which covers the whole bitmap. Exactly w * h - 1 pixels of Fill
    // remain.
    b.Canvas().SetPixels(0, h - 1, Key);
}

// All four bounds are inclusive. An empty list passes, so a test that needs something drawn must
// also check a pixel or a count.
bool inBox(const pixeltest::Pixels& px, int L, int T, int R, int B)
{
    for (auto [x, y] : px)
        if (x < L || x > R || y < T || y > B) return false;
    return true;
}

class SortGlyph : public testing::Test {
protected:
    void SetUp() override
    {
        // Gives columns 0 to 4; the tests draw for columns 1, 2 and 4 and sort by 1, 2 and 3.
        g.SetColCount(5);
        g.SetRowCount(5);
        makeBitmap(bmp, 40, 40, kBack);
    }
    TZurIrovodUdav g;
    TBitmap bmp;
};

TEST_F(SortGlyph, AscendingArrowIsAWhiteBaseAndRightSideWithAGreyLeftSide)
{
    g.SortSettings().SetDirection(sdAscending);
    g.DrawSortGlyph(bmp.Canvas(), 1, 20, 20);
    save(bmp, "sortglyph_ascending");
    for (int x = 16; x <= 23; ++x) EXPECT_EQ(bmp.Pixel(x, 24), clWhite) << "base at x " << x;
    EXPECT_EQ(bmp.Pixel(22, 20), clWhite) << "right side";
    EXPECT_EQ(bmp.Pixel(20, 16), kGrey) << "apex, where the grey side starts";
    EXPECT_EQ(bmp.Pixel(18, 20), kGrey) << "left side";
    EXPECT_EQ(bmp.Pixel(20, 21), kBack) << "hollow";
    // The arrow reaches 4 pixels each way from (20, 20), hence 16 to 24 on both axes.
    EXPECT_TRUE(inBox(inked(bmp, kBack), 16, 16, 24, 24));
    EXPECT_EQ(bmp.Canvas().Pen().Color(), clBlack) << "the pen is left black";
}

TEST_F(SortGlyph, DescendingArrowPointsDownWithAGreyTop)
{
    g.SortSettings().SetDirection(sdDescending);
    g.DrawSortGlyph(bmp.Canvas(), 1, 20, 20);
    save(bmp, "sortglyph_descending");
    EXPECT_EQ(bmp.Pixel(24, 16), clWhite) << "right end of the top, where the white side starts";
    EXPECT_EQ(bmp.Pixel(22, 20), clWhite) << "right side";
    EXPECT_EQ(bmp.Pixel(20, 24), kGrey) << "apex at the bottom";
    EXPECT_EQ(bmp.Pixel(18, 20), kGrey) << "left side";
    // Stops at 23 because the pixel at x 24 already belongs to the white side.
    for (int x = 16; x <= 23; ++x) EXPECT_EQ(bmp.Pixel(x, 16), kGrey) << "top at x " << x;
    EXPECT_EQ(bmp.Pixel(20, 19), kBack) << "hollow";
    EXPECT_TRUE(inBox(inked(bmp, kBack), 16, 16, 24, 24));
}

TEST_F(SortGlyph, BothGlyphsLoadedAreDrawnTransparentAtTheirCorner)
{
    TBitmap up, down;
    makeGlyph(up, 8, 8, 0x0000FF, 0x00FF00);
    makeGlyph(down, 8, 8, 0xFF0000, 0x00FF00);
    g.SortSettings().SetUpGlyph(up);
    g.SortSettings().SetDownGlyph(down);
    g.SetFixedColor(0x445566);

    g.SortSettings().SetDirection(sdAscending);
    g.DrawSortGlyph(bmp.Canvas(), 1, 20, 20);
    save(bmp, "sortglyph_up_glyph");
    EXPECT_EQ(pixelsOf(bmp, 0x0000FF).size(), 63u) << "the glyph but its transparent corner";
    // An 8 x 8 glyph centred on 20 starts at 20 - 4 = 16 and ends at 23, so its keyed corner falls
    // on (16, 23).
    EXPECT_TRUE(inBox(pixelsOf(bmp, 0x0000FF), 16, 16, 23, 23));
    EXPECT_EQ(bmp.Pixel(16, 23), kBack) << "the bottom-left colour is left out";
    EXPECT_TRUE(pixelsOf(bmp, clWhite).empty()) << "no outline arrow with glyphs";

    // Clears the first drawing, so that the counts below see only the second.
    makeBitmap(bmp, 40, 40, kBack);
    g.SortSettings().SetDirection(sdDescending);
    g.DrawSortGlyph(bmp.Canvas(), 1, 20, 20);
    EXPECT_EQ(pixelsOf(bmp, 0xFF0000).size(), 63u);
    EXPECT_EQ(bmp.Canvas().Brush().Color(), 0x445566) << "the background is the fixed colour afterwards";

    // One glyph alone is not enough: the outline arrow is drawn.
    g.SortSettings().SetDownGlyph(TBitmap{});
    // The up glyph is still loaded and the direction is still descending.
    makeBitmap(bmp, 40, 40, kBack);
    g.DrawSortGlyph(bmp.Canvas(), 1, 20, 20);
    EXPECT_FALSE(pixelsOf(bmp, clWhite).empty());
    EXPECT_TRUE(pixelsOf(bmp, 0xFF0000).empty());
}

TEST_F(SortGlyph, IndexGlyphShowsTheColumnsPlaceInTheSortList)
{
    g.SortSettings().SetIndexShow(true);
    g.SortSettings().SetIndexColor(0x00FFFF);
    // The number shown follows the order of these calls, not the column: column 3 is first, column
    // 1 second, column 2 third. The flag is true for ascending.
    g.SortIndexes().AddIndex(3, true);
    g.SortIndexes().AddIndex(1, true);
    g.SortIndexes().AddIndex(2, false);

    g.DrawSortGlyph(bmp.Canvas(), 4, 20, 20);
    EXPECT_TRUE(inked(bmp, kBack).empty()) << "a column outside the sort list gets nothing";

    // Column 1, second entry, ascending: a triangle pointing up and "2".
    g.DrawSortGlyph(bmp.Canvas(), 1, 20, 20);
    save(bmp, "sortglyph_index_ascending");
    const auto fill = pixelsOf(bmp, 0x00FFFF);
    EXPECT_GT(fill.size(), 30u) << "filled inside its black outline";
    EXPECT_TRUE(inBox(fill, 14, 16, 26, 28));
    EXPECT_EQ(bmp.Pixel(20, 25), 0x00FFFF) << "wide at the bottom";
    EXPECT_NE(bmp.Pixel(15, 17), 0x00FFFF) << "narrow at the top";
    int dark = 0;
    // Counts pixels whose three channels add up to less than 200. The background gives 51 + 102 +
    // 153 = 306 and the yellow fill 510, so neither is counted.
    for (int y = 17; y < 30; ++y)
        for (int x = 17; x < 26; ++x) {
            const TColor c = bmp.Pixel(x, y);
            if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 200) ++dark;
        }
    EXPECT_GT(dark, 3) << "the number is written in black";

    // Column 2, third entry, descending: a triangle pointing down.
    makeBitmap(bmp, 40, 40, kBack);
    g.DrawSortGlyph(bmp.Canvas(), 2, 20, 20);
    save(bmp, "sortglyph_index_descending");
    const auto down = pixelsOf(bmp, 0x00FFFF);
    EXPECT_TRUE(inBox(down, 13, 15, 27, 28));
    EXPECT_EQ(bmp.Pixel(16, 16), 0x00FFFF) << "wide at the top";
    EXPECT_NE(bmp.Pixel(16, 25), 0x00FFFF) << "narrow at the bottom";
    EXPECT_EQ(bmp.Pixel(20, 15), clBlack) << "outlined";
}

TEST_F(SortGlyph, IndexGlyphsLoadedReplaceTheTriangles)
{
    TBitmap up, down;
    makeGlyph(up, 14, 14, 0x0000FF, 0x00FF00);
    makeGlyph(down, 14, 14, 0xFF0000, 0x00FF00);
    g.SortSettings().SetIndexUpGlyph(up);
    g.SortSettings().SetIndexDownGlyph(down);
    g.SortSettings().SetIndexShow(true);
    g.SortIndexes().AddIndex(1, false);
    g.DrawSortGlyph(bmp.Canvas(), 1, 20, 20);
    const auto glyph = pixelsOf(bmp, 0x0000FF);
    EXPECT_TRUE(inBox(glyph, 13, 13, 26, 26)) << "a descending entry draws the up glyph at (X - 7, Y - 7)";
    // The glyph has 14 * 14 - 1 = 195 pixels in its own colour; asking for more than 150 leaves
    // room for what is drawn over it.
    EXPECT_GT(glyph.size(), 150u);
    EXPECT_TRUE(pixelsOf(bmp, 0x00FFFF).empty()) << "no triangle";
}

TEST_F(SortGlyph, RightToLeftGridMirrorsThePlace)
{
    g.resize(200, 100);
    g.SetBiDiMode(bdRightToLeft);
    TBitmap wide;
    // Wider than the client area, so the mirrored place lies inside the bitmap. With a client
    // width of 200, x would be 169 and the box 165 to 173.
    makeBitmap(wide, g.ClientGridWidth() + 10, 40, kBack);
    g.DrawSortGlyph(wide.Canvas(), 1, 20, 20);
    // X becomes ClientWidth - 20 - 4, then 7 to the left.
    const int x = g.ClientGridWidth() - 20 - 4 - 7;
    EXPECT_TRUE(inBox(inked(wide, kBack), x - 4, 16, x + 4, 24));
    // Needed because the box check passes when nothing is drawn.
    EXPECT_FALSE(inked(wide, kBack).empty());
}

}  // namespace
