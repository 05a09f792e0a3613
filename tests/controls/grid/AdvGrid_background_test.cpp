// The grid's background: gradient and picture slices per cell joining the empty area into one picture, the
// cells that show it, and the cases that paint nothing; read back from the rendered grid.
#include "controls/foundation/AdvUtil_paint.h"
#include "controls/grid/AdvGrid.h"

#include "common/PixelTestSupport.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

#include <climits>
#include <cstdlib>
#include <memory>

namespace {

using namespace pixeltest;

TColor at(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return static_cast<TColor>(qRed(p)) | (static_cast<TColor>(qGreen(p)) << 8) | (static_cast<TColor>(qBlue(p)) << 16);
}

bool near(TColor a, TColor b, int tol)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(int((a >> (8 * i)) & 0xFF) - int((b >> (8 * i)) & 0xFF)) > tol) return false;
    return true;
}

// 4 x 4 cells of 50 x 20 edge to edge (each holding its own grid lines), one fixed row and column, in
// 400 x 200: empty area right of x = 200 and below y = 80.
std::unique_ptr<TZurIrovodUdav> makeGrid()
{
    auto g = std::make_unique<TZurIrovodUdav>();
    g->SetScrollBars(Grids::ssNone);
    g->SetColCount(4);
    g->SetRowCount(4);
    g->SetDefaultColWidth(50);
    g->SetDefaultRowHeight(20);
    g->SetColor(clWhite);
    // A look without 3-D edges on the fixed cells, so every pixel of a cell shows the background.
    g->SetLook(glStandard);
    g->resize(400, 200);
    g->SetSelection(TGridRect{-1, -1, -1, -1});
    return g;
}

// A picture whose every pixel tells its own position: red x * 30, green y * 40.
void pattern(TBitmap& b)
{
    b.SetSize(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) b.Canvas().SetPixels(x, y, TColor(x * 30) | (TColor(y * 40) << 8) | 0x800000);
}

// A fixed cell shows the look's header gradient (white to the button face by default), not the background.
bool inHeaderGradient(TColor c, const TZurIrovodUdav& g)
{
    const TColor from = g.QeltGradientFrom(), to = g.QeltGradientTo();
    for (int i = 0; i < 3; ++i) {
        const int v = int((c >> (8 * i)) & 0xFF), a = int((from >> (8 * i)) & 0xFF), b = int((to >> (8 * i)) & 0xFF);
        if (v < std::min(a, b) || v > std::max(a, b)) return false;
    }
    return true;
}

TColor patternAt(int x, int y) { return TColor(x * 30) | (TColor(y * 40) << 8) | 0x800000; }

void save(const QImage& img, const char* name)
{
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    img.save(QStringLiteral(CFG_SCREENS_DIR "/") + name + ".png");
}

TEST(GridBackground, HorizontalGradientRunsAcrossCellsAndEmptyAreaAsOne)
{
    auto g = makeGrid();
    g->BackGround().SetDisplay(bdGradientHorz);
    g->BackGround().SetColor(0x000000);
    g->BackGround().SetColorTo(0xFF0000);
    const QImage img = g->grab().toImage();
    save(img, "grid_background_gradient");
    // 198: the last column's last pixel left of its grid line.
    for (int x : {55, 100, 150, 198, 210, 300, 395}) {
        const TColor want = InterpolateColor(0x000000, 0xFF0000, 0, 400, x);
        const int y = x < 200 ? 30 : 100;
        EXPECT_TRUE(near(at(img, x, y), want, 3)) << x << ": " << std::hex << at(img, x, y) << " vs " << want;
    }
    // Below the last row too, and not in the fixed cells (normal cells only).
    EXPECT_TRUE(near(at(img, 100, 150), InterpolateColor(0x000000, 0xFF0000, 0, 400, 100), 3));
    EXPECT_TRUE(inHeaderGradient(at(img, 25, 30), *g)) << std::hex << at(img, 25, 30);
}

TEST(GridBackground, GradientWithoutColorToIsPlainAndLeavesTheEmptyArea)
{
    auto g = makeGrid();
    g->BackGround().SetDisplay(bdGradientVert);
    g->BackGround().SetColor(0x00FFFF);
    g->BackGround().SetColorTo(clNone);
    const QImage img = g->grab().toImage();
    EXPECT_EQ(at(img, 75, 30), 0x00FFFFu);
    EXPECT_EQ(at(img, 75, 70), 0x00FFFFu);
    EXPECT_EQ(at(img, 300, 100), 0xFFFFFFu);
    EXPECT_EQ(at(img, 100, 150), 0xFFFFFFu);
}

// A cell's tiles start one pixel left of and above the rectangle the text step hands over (at the cell's first
// pixel), at the phase of the cells' widths and heights since the tiling origin; the empty area's tiles start one pixel before the tiling corner moved by XYOffset.
TEST(GridBackground, TilesOfACellStartAtThePhaseOfTheCellsSinceTheOrigin)
{
    for (TBackGroundCells cells : {bcNormal, bcAll}) {
        SCOPED_TRACE(cells);
        auto g = makeGrid();
        pattern(g->BackGround().Bitmap());
        g->BackGround().SetCells(cells);
        const QImage img = g->grab().toImage();
        if (cells == bcNormal) save(img, "grid_background_tiles");
        const int first = cells == bcNormal ? 1 : 0;
        int checked = 0;
        for (int r = first; r < 4; ++r)
            for (int c = first; c < 4; ++c) {
                const int left = 50 * c, top = 20 * r;
                const int phaseX = (50 * (c - first)) % 7, phaseY = (20 * (r - first)) % 5;
                // The tiles end with the content: two pixels above the bottom of a fixed cell, above the grid
                // line of a normal one.
                const int tiled = c == 0 || r == 0 ? 18 : 19;
                for (int y = top; y < top + tiled; y += 2)
                    for (int x = left; x < left + 50; x += 3) {
                        ASSERT_EQ(at(img, x, y), patternAt((x - left + phaseX) % 7, (y - top + phaseY) % 5))
                            << "cell " << c << "," << r << " at " << x << "," << y;
                        ++checked;
                    }
            }
        EXPECT_GT(checked, 1000);
        // The empty area: the first normal cell (bcNormal) or the client's corner (bcAll), moved by the
        // default XYOffset, one pixel before it.
        const TPoint xy = g->XYOffset();
        const int ax = (cells == bcNormal ? 50 : 0) + xy.X - 1, ay = (cells == bcNormal ? 20 : 0) + xy.Y - 1;
        for (int y = 90; y < 200; y += 7)
            for (int x = 210; x < 400; x += 11) ASSERT_EQ(at(img, x, y), patternAt((x - ax) % 7, (y - ay) % 5)) << x << "," << y;
        if (cells == bcNormal) EXPECT_TRUE(inHeaderGradient(at(img, 25, 30), *g)) << std::hex << at(img, 25, 30);
    }
}

// The empty area's tiles start at the tiling corner moved by XYOffset, one pixel before it; with a gradient
// display a loaded picture needs ColorTo as well, or the empty area stays unpainted.
TEST(GridBackground, EmptyAreaTilesStartAtTheXYOffsetAndAGradientWithoutColorToPaintsNoPicture)
{
    struct Case {
        TBackGroundCells cells;
        TPoint xy;
        int ox, oy;  // corner of the tiling rectangle
    };
    for (const Case& c : {Case{bcNormal, TPoint{2, 2}, 50, 20}, Case{bcNormal, TPoint{5, 3}, 50, 20},
                          Case{bcAll, TPoint{4, 1}, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.cells << " " << c.xy.X << "," << c.xy.Y);
        auto g = makeGrid();
        pattern(g->BackGround().Bitmap());
        g->BackGround().SetCells(c.cells);
        g->SetXYOffset(c.xy);
        const QImage img = g->grab().toImage();
        const int ax = c.ox + c.xy.X - 1, ay = c.oy + c.xy.Y - 1;
        for (int y = 90; y < 200; y += 7)
            for (int x = 210; x < 400; x += 11)
                ASSERT_EQ(at(img, x, y), patternAt((x - ax) % 7, (y - ay) % 5)) << x << "," << y;
    }
    for (TBackGroundDisplay d : {bdGradientHorz, bdGradientVert}) {
        SCOPED_TRACE(d);
        auto g = makeGrid();
        makeBitmap(g->BackGround().Bitmap(), 400, 200, 0x0000FF);  // covers the whole client area
        g->BackGround().SetDisplay(d);
        g->BackGround().SetColorTo(clNone);
        const QImage img = g->grab().toImage();
        EXPECT_EQ(at(img, 300, 100), 0xFFFFFFu);
        EXPECT_EQ(at(img, 100, 150), 0xFFFFFFu);
    }
}

TEST(GridBackground, TilesFollowTheCellsWhenScrolled)
{
    auto g = makeGrid();
    g->SetColCount(20);
    pattern(g->BackGround().Bitmap());
    g->SetLeftCol(3);  // column 3 now stands right of the fixed column
    const QImage img = g->grab().toImage();
    // Its phase is the widths of columns 1 and 2 (100 pixels), wherever it stands.
    const int phaseX = 100 % 7;
    for (int x : {60, 61, 62, 63, 64, 65, 66}) EXPECT_EQ(at(img, x, 30), patternAt((x - 50 + phaseX) % 7, (30 - 20) % 5)) << x;
}

TEST(GridBackground, FixedPictureShowsOnlyWhereItLies)
{
    auto g = makeGrid();
    TBitmap& b = g->BackGround().Bitmap();
    makeBitmap(b, 60, 30, 0x0000FF);
    g->BackGround().SetDisplay(bdFixed);
    g->BackGround().SetLeft(80);
    g->BackGround().SetTop(30);
    const QImage img = g->grab().toImage();
    save(img, "grid_background_fixed");
    EXPECT_EQ(at(img, 85, 35), 0x0000FFu);
    EXPECT_EQ(at(img, 138, 58), 0x0000FFu);
    EXPECT_EQ(at(img, 145, 35), 0xFFFFFFu);  // right of the picture
    EXPECT_EQ(at(img, 75, 35), 0xFFFFFFu);   // left of it
    EXPECT_EQ(at(img, 85, 65), 0xFFFFFFu);   // below it
    // Far-off positions show nothing and break nothing.
    for (auto [l, t] : {std::pair{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MAX - 10, 0}}) {
        g->BackGround().SetLeft(l);
        g->BackGround().SetTop(t);
        const QImage far = g->grab().toImage();
        EXPECT_EQ(at(far, 85, 35), 0xFFFFFFu) << l;
    }
}

TEST(GridBackground, FixedCellsOnlyLeaveNormalCellsAndEmptyAreaAlone)
{
    auto g = makeGrid();
    pattern(g->BackGround().Bitmap());
    g->BackGround().SetCells(bcFixed);
    const QImage img = g->grab().toImage();
    // The phase of cell (0, 1) is row 0's height, that of cell (1, 0) column 0's width.
    EXPECT_EQ(at(img, 10, 10), patternAt(10 % 7, 10 % 5));
    EXPECT_EQ(at(img, 10, 30), patternAt(10 % 7, (30 - 20 + 20) % 5));
    EXPECT_EQ(at(img, 75, 10), patternAt((75 - 50 + 50) % 7, 10 % 5));
    EXPECT_EQ(at(img, 75, 30), 0xFFFFFFu);
    EXPECT_EQ(at(img, 300, 100), 0xFFFFFFu);
}

TEST(GridBackground, NoEmptyAreaWhenCellsFillTheClient)
{
    auto g = makeGrid();
    g->SetColCount(30);
    g->SetRowCount(30);
    g->BackGround().SetDisplay(bdGradientVert);
    g->BackGround().SetColorTo(0x0000FF);
    TBitmap b;
    makeBitmap(b, 400, 200);
    g->PaintEmptyAreaBackground(b.Canvas());
    EXPECT_TRUE(inked(b).empty());
    // With room to the right it paints there only.
    g->SetColCount(4);
    g->SetRowCount(30);
    makeBitmap(b, 400, 200);
    g->PaintEmptyAreaBackground(b.Canvas());
    EXPECT_EQ(b.Pixel(150, 100), Paper);
    EXPECT_NE(b.Pixel(300, 100), Paper);
}

TEST(GridBackground, ZeroSizedGridGradientFillsTheStartColour)
{
    auto g = makeGrid();
    g->resize(0, 0);
    g->BackGround().SetDisplay(bdGradientHorz);
    g->BackGround().SetColor(0x00FF00);
    g->BackGround().SetColorTo(0x0000FF);
    TBitmap b;
    makeBitmap(b, 20, 20);
    g->PaintCellBackgroundGradient(b.Canvas(), Rect(0, 0, 20, 20));
    EXPECT_EQ(b.Pixel(10, 10), 0x00FF00u);
    g->PaintEmptyAreaBackground(b.Canvas());
}

}  // namespace

namespace {

// A grid as people see it: a vertical gradient behind the cells, a merged range with its text, a Vista
// selection face and a hovered row.
TEST(GridPaintSheet, GradientMergedSelectionAndHover)
{
    auto g = makeGrid();
    g->SetColCount(6);
    g->SetRowCount(8);
    g->SetDefaultColWidth(70);
    g->resize(520, 240);
    TStringList headers;
    for (const char* h : {"", "Name", "Value", "Unit", "Min", "Max"}) headers.Add(h);
    g->SetColumnHeaders(headers);
    for (int r = 1; r < 8; ++r) {
        g->SetCells(0, r, QString::number(r));
        for (int c = 1; c < 6; ++c) g->SetCells(c, r, QStringLiteral("%1.%2").arg(r).arg(c));
    }
    // The background first: cell properties made by a merge take the default colour of that moment, and
    // under a gradient that is none.
    g->BackGround().SetDisplay(bdGradientVert);
    g->BackGround().SetColor(0xFFF8F0);
    g->BackGround().SetColorTo(0xE0B080);
    g->MergeCells(1, 2, 2, 2);
    g->SetCells(1, 2, "Merged 2 x 2");
    g->SetSelectionStyle(ssVista);
    // The standard look writes white selection text, unreadable on the light face.
    g->SetSelectionTextColor(clBlack);
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goDrawFocusSelected);
    g->SetOptions(o);
    g->SetSelection(TGridRect{3, 4, 5, 4});
    g->SetHoverRow(true);
    g->SetHoverRowColor(0xC0FFFF);
    g->SetHoverRowIdx(6);
    const QImage img = g->grab().toImage();
    save(img, "grid_paint_sheet");
    const TRect sel = g->CellRect(4, 4);
    EXPECT_EQ(at(img, sel.Left, sel.Top), 0xFDDE99u);                       // the middle of the face: square
    // The gradient covers the hovered row as it covers the others.
    for (int c = 1; c < 6; ++c) {
        const TRect hov = g->CellRect(c, 6);
        EXPECT_NE(at(img, hov.Left + 60, hov.Top + 3), 0xC0FFFFu) << c;
    }
    // The selected texts are drawn in the selection text colour.
    int darkest = 255;
    for (int y = sel.Top; y < sel.Bottom; ++y)
        for (int x = sel.Left; x < sel.Right; ++x) darkest = std::min(darkest, int(at(img, x, y) & 0xFF));
    EXPECT_LT(darkest, 0x60);
    // The merged range shows the gradient under its text, like its neighbours at the same height.
    const TRect merged = g->CellRect(1, 2);
    EXPECT_EQ(merged.Width(), 2 * 70);
    for (int y : {merged.Top + 24, merged.Bottom - 4}) {
        const TColor want = InterpolateColor(0xFFF8F0, 0xE0B080, 0, 240, y);
        EXPECT_TRUE(near(at(img, merged.Right - 6, y), want, 3)) << y << ": " << std::hex << at(img, merged.Right - 6, y);
    }
    // The gradient darkens downwards in a normal cell without text ink at its right end.
    const TRect top = g->CellRect(5, 1), low = g->CellRect(5, 7);
    EXPECT_GT(at(img, top.Right - 3, top.Top + 3) & 0xFF, at(img, low.Right - 3, low.Top + 3) & 0xFF);
}

}  // namespace

namespace {

// The background picture or gradient stands for the colour of every cell without a colour of its own: it
// covers the hover row and the active row as it covers their neighbours.
TEST(GridBackground, TheBackgroundCoversHoverAndActiveRows)
{
    struct Case {
        const char* name;
        bool picture;
        bool hover;  // else the active row
    };
    for (const Case& k : {Case{"gradient, hover", false, true}, Case{"gradient, active", false, false},
                          Case{"tiles, hover", true, true}, Case{"tiles, active", true, false}}) {
        SCOPED_TRACE(k.name);
        auto g = makeGrid();
        if (k.picture) {
            pattern(g->BackGround().Bitmap());
        } else {
            g->BackGround().SetDisplay(bdGradientVert);
            g->BackGround().SetColor(0x000000);
            g->BackGround().SetColorTo(0xFF0000);
        }
        g->SetSelection(TGridRect{1, 2, 1, 2});
        const QImage plain = g->grab().toImage();
        if (k.hover) {
            g->SetHoverRow(true);
            g->SetHoverRowColor(0x40C0FF);
            g->SetHoverRowIdx(2);
        } else {
            g->SetActiveRowShow(true);
            g->SetActiveRowColor(0x40C0FF);
        }
        const QImage img = g->grab().toImage();
        // Row 2 from column 2 on (column 1 holds the current cell, selected) shows the background as it was.
        for (int c : {2, 3}) {
            const TRect r = g->CellRect(c, 2);
            for (int x : {r.Left + 2, r.Left + 20, r.Right - 3}) {
                EXPECT_NE(at(img, x, r.Top + 5), 0x40C0FFu) << c << "," << x;
                EXPECT_EQ(at(img, x, r.Top + 5), at(plain, x, r.Top + 5)) << c << "," << x;
            }
        }
    }
}

TEST(GridBackground, EmptyAreaGradientEndsAboveTheSearchFooter)
{
    auto g = makeGrid();
    g->BackGround().SetDisplay(bdGradientVert);
    g->BackGround().SetColor(0x000000);
    g->BackGround().SetColorTo(0xFF0000);
    TBitmap plain, footer;
    makeBitmap(plain, 400, 200);
    g->PaintEmptyAreaBackground(plain.Canvas());
    g->SearchFooter().SetVisible(true);
    makeBitmap(footer, 400, 200);
    g->PaintEmptyAreaBackground(footer.Canvas());
    const int bottom = g->ClientGridHeight() - 32;
    // The gradient ends 32 pixels higher, in its last band (128 bands: a step short of the end colour, 253);
    // below it nothing is painted.
    EXPECT_EQ(footer.Pixel(300, bottom - 1), 0xFD0000u);
    EXPECT_LT((plain.Pixel(300, bottom - 1) >> 16) & 0xFF, 0xF0u);
    EXPECT_EQ(footer.Pixel(300, bottom + 1), Paper);
}

}  // namespace
