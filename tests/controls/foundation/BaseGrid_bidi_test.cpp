// The base grid's cell frame right to left: the painted grid is the mirror image of the left-to-right one
// (backgrounds, fixed cells, grid lines, selection, hover), the content step gets the mirrored content
// rectangle, the styled selection face is mirrored and reaches one pixel further, and merged ranges and
// off-screen painting keep their places.
#include "controls/foundation/BaseGrid.h"

#include "common/RepaintSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <functional>
#include <memory>
#include <vector>

namespace {

struct ContentCall {
    int col, row;
    TRect rect;
};

// Records the content step's rectangles; paints no text, so the two pictures can be compared whole.
class FrameGrid : public TBaseGrid {
public:
    std::vector<ContentCall> content;
    void DrawCellContent(TCanvas&, int ACol, int ARow, TRect ARect, TGridDrawState) override
    {
        content.push_back({ACol, ARow, ARect});
    }
    TRect contentOf(int c, int r) const
    {
        for (const ContentCall& k : content)
            if (k.col == c && k.row == r) return k.rect;
        return TRect{-1, -1, -1, -1};
    }
};

// 6 columns of 50 and 8 rows of 20, each holding its own lines, one fixed row and column, 330 wide (30 pixels beyond
// the last column), coloured lines so that every line shows.
std::unique_ptr<FrameGrid> makeGrid(TBiDiMode Mode)
{
    auto g = std::make_unique<FrameGrid>();
    g->SetScrollBars(Grids::ssNone);
    g->resize(330, 180);
    g->SetColCount(6);
    g->SetRowCount(8);
    g->SetDefaultColWidth(50);
    g->SetDefaultRowHeight(20);
    g->SetColor(clWhite);
    g->SetFixedColor(0xC0C0C0);
    g->SetGridLineColor(0x0000FF);
    g->SetGridFixedLineColor(0x008000);
    g->SetBiDiMode(Mode);
    return g;
}

QImage grab(FrameGrid& g)
{
    g.content.clear();
    return g.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void save(const QImage& img, const QString& name)
{
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    img.scaled(img.width() * 2, img.height() * 2).save(QStringLiteral(CFG_SCREENS_DIR "/") + name + ".png");
}

bool sameRect(const TRect& a, const TRect& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

}  // namespace

TEST(CellFrameBiDi, TheRightToLeftGridIsTheMirrorImage)
{
    struct Case {
        const char* name;
        std::function<void(FrameGrid&)> setup;
    };
    const auto withoutOption = [](Grids::TGridOption o) {
        return [o](FrameGrid& g) {
            Grids::TGridOptions opts = g.Options();
            opts.Exclude(o);
            g.SetOptions(opts);
        };
    };
    const std::vector<Case> cases = {
        {"plain", [](FrameGrid&) {}},
        {"default selection", [](FrameGrid& g) { g.SetSelection(TGridRect{2, 2, 3, 4}); }},
        {"no vertical lines", withoutOption(Grids::goVertLine)},
        {"no horizontal lines", withoutOption(Grids::goHorzLine)},
        {"no fixed vertical lines", withoutOption(Grids::goFixedVertLine)},
        {"scrolled", [](FrameGrid& g) { g.SetLeftCol(2); }},
        {"hover row",
         [](FrameGrid& g) {
             g.SetHoverRow(true);
             g.SetHoverRowColor(0x00FFFF);
             g.SetHoverRowIdx(5);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto ltr = makeGrid(bdLeftToRight);
        auto rtl = makeGrid(bdRightToLeft);
        k.setup(*ltr);
        k.setup(*rtl);
        const QImage l = grab(*ltr);
        const QImage r = grab(*rtl);
        if (QString(k.name) == "default selection") {
            save(l, "cellframe_ltr");
            save(r, "cellframe_rtl");
        }
        int differing = 0;
        const QImage m = l.mirrored(true, false);
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) {
                differing += r.pixel(x, y) != m.pixel(x, y);
            }
        EXPECT_EQ(differing, 0);
    }
}

TEST(CellFrameBiDi, TheContentStepGetsTheMirroredContentRectangle)
{
    auto ltr = makeGrid(bdLeftToRight);
    auto rtl = makeGrid(bdRightToLeft);
    grab(*ltr);
    grab(*rtl);
    struct Cell {
        int col, row;
        TRect expected;  // right to left
    };
    // Left to right cell (c, r) is (50c, 20r) .. (50c + 50, 20r + 20) and a normal cell's content
    // (50c + 1, 20r + 1) .. (50c + 49, 20r + 19); a fixed cell's is the cell less one pixel on the right and
    // two at the bottom.
    const std::vector<Cell> cells = {
        {0, 0, {330 - 49, 0, 330, 18}},  // fixed corner at the right edge: its lost pixel now on the left
        {1, 1, {330 - 99, 21, 330 - 51, 39}},
        {5, 7, {330 - 299, 141, 330 - 251, 159}},
    };
    for (const Cell& k : cells) {
        SCOPED_TRACE(testing::Message() << k.col << "," << k.row);
        const TRect r = rtl->contentOf(k.col, k.row);
        EXPECT_TRUE(sameRect(r, rtl->MirrorRect(ltr->contentOf(k.col, k.row))));
        EXPECT_TRUE(sameRect(r, k.expected)) << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    }
}

TEST(CellFrameBiDi, TheSelectionFaceIsMirroredAndReachesOnePixelFurther)
{
    // A vista selection of columns 2 .. 4 in row 3, drawn both ways.
    QImage img[2];
    FrameGrid* grids[2];
    std::unique_ptr<FrameGrid> keep[2];
    for (const TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
        keep[mode] = makeGrid(mode);
        FrameGrid& g = *keep[mode];
        grids[mode] = &g;
        g.SetSelectionStyle(ssVista);
        Grids::TGridOptions o = g.Options();
        o.Include(Grids::goDrawFocusSelected);
        g.SetOptions(o);
        g.SetSelection(TGridRect{2, 3, 4, 3});
        img[mode] = grab(g);
    }
    save(img[1], "cellframe_rtl_vista");
    const QImage& ltr = img[0];
    const QImage& rtl = img[1];
    const int W = 330;
    const auto mirrored = [&](int x, int y) { return rtl.pixel(W - 1 - x, y) & 0xFFFFFF; };
    const auto plain = [&](int x, int y) { return ltr.pixel(x, y) & 0xFFFFFF; };
    const TRect first = grids[0]->CellRect(2, 3);  // left to right
    const TRect last = grids[0]->CellRect(4, 3);
    const int T = first.Top;
    // The top of the face, above where the taller face's gradient parts from the left-to-right one, is the
    // mirror image from the grid line before the first column to the one on the last column's right edge
    // (its last pixel column); only the last column's closed end lies one pixel further out, under that
    // line, so its inner line takes the place of the border, one pixel inside the line.
    const int endInner = last.Right - 3, endBorder = last.Right - 2;
    for (int y = T; y < T + 5; ++y) {
        for (int x = first.Left - 1; x <= last.Right; ++x) {
            if (x == endInner || x == endBorder) continue;
            ASSERT_EQ(mirrored(x, y), plain(x, y)) << x << "," << y;
        }
    }
    for (int y = T + 2; y < T + 5; ++y) {
        EXPECT_EQ(plain(endBorder, y), 0x99DEFDu) << y;
        EXPECT_EQ(mirrored(endBorder, y), plain(endInner, y)) << y;
    }
    // One pixel taller: where the left-to-right face has its lower border the mirrored one still shows its
    // body; its own border lies a row lower, on the grid line (the cell's last pixel row), drawn over it.
    const int mid = first.Left + 25;
    int lowL = -1;
    for (int y = T; y < first.Bottom; ++y)
        if (plain(mid, y) == 0x99DEFDu) lowL = y;
    ASSERT_GT(lowL, T + 10);
    EXPECT_NE(mirrored(mid, lowL), 0x99DEFDu);
    EXPECT_NE(mirrored(mid, lowL), 0xFFFFFFu);
    EXPECT_EQ(mirrored(mid, first.Bottom - 1), 0xFF0000u) << "the grid line at the bottom";
}

TEST(CellFrameBiDi, AMergedRangeIsPaintedOverItsMirroredArea)
{
    auto ltr = makeGrid(bdLeftToRight);
    auto rtl = makeGrid(bdRightToLeft);
    // No grid line runs inside the range, so its area shows.
    for (FrameGrid* g : {ltr.get(), rtl.get()}) g->MergeCells(2, 2, 3, 2);
    const QImage l = grab(*ltr);
    const QImage r = grab(*rtl);
    EXPECT_EQ(r, l.mirrored(true, false));
    const TRect whole = rtl->CellRect(2, 2);
    EXPECT_EQ(whole.Width(), 150);
    EXPECT_EQ(whole.Right, 330 - 100);
}

TEST(CellFrameBiDi, OffScreenPaintingKeepsTheCallersRectangle)
{
    auto g = makeGrid(bdRightToLeft);
    QImage img(60, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        TCanvas c(&img);
        g->SetGridLineColor(0x0000FF);
        g->PaintCellExt(c, 2, 2, TRect{0, 0, 50, 20}, TGridDrawState{});
    }
    // The right line stays on the right of the given rectangle: a print is laid out left to right.
    EXPECT_EQ(img.pixel(49, 10), qRgb(255, 0, 0));
    EXPECT_NE(img.pixel(0, 10), qRgb(255, 0, 0));
}

TEST(CellFrameBiDi, RepaintsCoverTheMirroredCells)
{
    auto g = makeGrid(bdRightToLeft);
    testsupport::PaintRegionRecorder paints(g.get());
    ASSERT_TRUE(paints.ShowAndSettle());
    // A cell write repaints the cell, its grid lines inside it: layout (100, 60) .. (150, 80), mirrored.
    g->SetCells(2, 3, "x");
    EXPECT_EQ(paints.Flush(), QRegion(QRect(330 - 150, 60, 50, 20)));
    // A range repaints its whole mirrored area.
    g->MergeCells(2, 2, 2, 2);
    paints.Flush();
    g->SetCells(3, 3, "through a covered cell");
    EXPECT_EQ(paints.Flush(), QRegion(QRect(330 - 200, 40, 100, 40)));
    // Moving the current cell repaints the whole control, as the mirrored cells of both may have moved.
    g->SetCol(4);
    EXPECT_EQ(paints.Flush(), QRegion(g->rect()));
}
