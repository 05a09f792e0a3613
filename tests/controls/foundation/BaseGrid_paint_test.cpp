// The base grid's cell-painting frame: merged ranges once per pass, clipping under the fixed area, hover,
// active-row and selection faces, gradients, grid lines, the hidden last row and the off-screen path; what
// the grid shows, read back from its rendered pixels.
#include "controls/foundation/BaseGrid.h"

#include "common/PixelTestSupport.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using namespace pixeltest;

struct ContentCall {
    int col, row;
    TRect rect;
    TGridDrawState state;
};

// A grid that records what the frame hands to the content step and lets a test colour cells.
class PaintGrid : public TBaseGrid {
public:
    std::vector<ContentCall> content;
    std::map<std::pair<int, int>, TColor> brush;  // cell colour by (col, row)
    TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    TCellGradientDirection direction = GradientVertical;
    bool nodeRows = false;

    void DrawCellContent(TCanvas& C, int ACol, int ARow, TRect ARect, TGridDrawState AState) override
    {
        content.push_back({ACol, ARow, ARect, AState});
        TBaseGrid::DrawCellContent(C, ACol, ARow, ARect, AState);
    }
    void GetVisualProperties(int ACol, int ARow, TGridDrawState&, bool, bool, bool, TBrush& ABrush, TColor& AColorTo,
                             TColor& AMirrorColor, TColor& AMirrorColorTo, TFont&, TAlignment&, TVAlignment&, bool&,
                             TCellGradientDirection& GD) override
    {
        const auto it = brush.find({ACol, ARow});
        if (it == brush.end()) return;
        ABrush.SetColor(it->second);
        AColorTo = colorTo;
        AMirrorColor = mirror;
        AMirrorColorTo = mirrorTo;
        GD = direction;
    }
    bool HasNodeRows() override { return nodeRows; }
    std::pair<int, int> fixedCell{-1, -1};
    bool IsFixed(int ACol, int ARow) override { return std::pair{ACol, ARow} == fixedCell; }
    void hideLastRow(bool v) { FHideLastRow = v; }
    int contentCalls(int c, int r) const
    {
        int n = 0;
        for (const ContentCall& k : content) n += k.col == c && k.row == r;
        return n;
    }
};

// 8 columns of 50 and 12 rows of 20 pixels, each cell holding its own lines (a pitch of 50 x 20), one fixed
// row and column.
std::unique_ptr<PaintGrid> makeGrid()
{
    auto g = std::make_unique<PaintGrid>();
    g->SetScrollBars(Grids::ssNone);
    g->resize(360, 240);
    g->SetColCount(8);
    g->SetRowCount(12);
    g->SetDefaultColWidth(50);
    g->SetDefaultRowHeight(20);
    g->SetColor(clWhite);
    g->SetFixedColor(0xC0C0C0);
    return g;
}

TColor at(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return static_cast<TColor>(qRed(p)) | (static_cast<TColor>(qGreen(p)) << 8) | (static_cast<TColor>(qBlue(p)) << 16);
}

// Left and top of displayed cell (c, r) with one fixed row and column in view from LeftCol/TopRow 1.
int cx(int c) { return 50 * c; }
int cy(int r) { return 20 * r; }

void save(QImage img, const char* name)
{
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    img.scaled(img.width() * 2, img.height() * 2).save(QStringLiteral(CFG_SCREENS_DIR "/") + name + ".png");
}

// ---------------------------------------------------------------------------------------------------------
// Merged ranges

TEST(CellFrame, MergedRangeIsPaintedOncePerPassOverItsWholeArea)
{
    auto g = makeGrid();
    g->SetCells(2, 2, "merged");
    g->MergeCells(2, 2, 3, 2);
    g->brush[{2, 2}] = 0x00C0FF;
    for (int pass = 1; pass <= 2; ++pass) {
        g->content.clear();
        const QImage img = g->grab().toImage();
        EXPECT_EQ(g->contentCalls(2, 2), 1) << pass;
        for (int c = 2; c <= 4; ++c)
            for (int r = 2; r <= 3; ++r)
                if (c != 2 || r != 2) EXPECT_EQ(g->contentCalls(c, r), 0) << c << "," << r;
        ASSERT_FALSE(g->content.empty());
        // The content spans the three columns and two rows, inside the lines.
        for (const ContentCall& k : g->content)
            if (k.col == 2 && k.row == 2) EXPECT_EQ(k.rect, (TRect{cx(2) + 1, cy(2) + 1, cx(5) - 1, cy(4) - 1}));
        // No line inside the range: the range's colour runs across the inner column and row edges.
        EXPECT_EQ(at(img, cx(3) - 1, cy(2) + 5), 0x00C0FFu);
        EXPECT_EQ(at(img, cx(4) + 30, cy(3) - 1), 0x00C0FFu);
        EXPECT_EQ(at(img, cx(5) - 1, cy(2) + 5), g->GridLineColor());  // its own trailing line
    }
}

TEST(CellFrame, PaintCellBetweenPassesDoesNotHideARangeFromTheNextPass)
{
    auto g = makeGrid();
    g->MergeCells(2, 2, 2, 2);
    g->brush[{2, 2}] = 0x00C0FF;
    TBitmap b;
    makeBitmap(b, 200, 100);
    // Painted twice on request (base and covered cell), then the grid's own pass still paints it.
    g->PaintCell(b.Canvas(), 3, 3, Rect(0, 0, 50, 20), TGridDrawState{});
    g->PaintCell(b.Canvas(), 2, 2, Rect(0, 0, 50, 20), TGridDrawState{});
    EXPECT_EQ(g->contentCalls(2, 2), 2);
    g->content.clear();
    const QImage img = g->grab().toImage();
    EXPECT_EQ(g->contentCalls(2, 2), 1);
    EXPECT_EQ(at(img, cx(3) + 10, cy(3) + 10), 0x00C0FFu);
}

TEST(CellFrame, MergedRangeScrolledUnderFixedColumnsIsClippedAtTheirEdge)
{
    auto g = makeGrid();
    g->MergeCells(1, 2, 4, 1);
    g->brush[{1, 2}] = 0x00C0FF;
    g->SetLeftCol(3);  // columns 1 and 2 scroll out: the range now starts left of the fixed column's edge
    g->content.clear();
    const QImage img = g->grab().toImage();
    EXPECT_EQ(g->contentCalls(1, 2), 1);
    EXPECT_EQ(at(img, 25, cy(2) + 10), 0xC0C0C0u);   // the fixed column keeps its own face
    EXPECT_EQ(at(img, 60, cy(2) + 10), 0x00C0FFu);   // the range shows right of it
    save(g->grab().toImage(), "cellframe_merged_scrolled");
}

// ---------------------------------------------------------------------------------------------------------
// Selection faces

TEST(CellFrame, StyledSelectionRoundsTheEndsOfARowSelection)
{
    struct Case { TGridSelectionStyle style; bool focusLook; TColor border; };
    const Case cases[] = {
        {ssVista, true, 0xFDDE99}, {ssWin7, true, 0xCEA27D}, {ssOffice2007, true, 0x8DD7D3}, {ssVista, false, 0xD9D9D9},
    };
    for (const Case& k : cases) {
        auto g = makeGrid();
        g->SetSelectionStyle(k.style);
        Grids::TGridOptions o = g->Options();
        if (k.focusLook) o.Include(Grids::goDrawFocusSelected);
        g->SetOptions(o);
        g->SetSelection(TGridRect{2, 3, 4, 3});
        const QImage img = g->grab().toImage();
        const int T = cy(3);
        // Left end: rounded on the left, square on the right.
        EXPECT_EQ(at(img, cx(2), T), platform::ColorToRGB(clWhite)) << k.style;   // outer corner shows the grid colour
        EXPECT_EQ(at(img, cx(2) + 2, T), k.border) << k.style;
        EXPECT_EQ(at(img, cx(3) - 2, T), k.border) << k.style;
        // Middle: square on both sides.
        EXPECT_EQ(at(img, cx(3), T), k.border) << k.style;
        EXPECT_EQ(at(img, cx(4) - 2, T), k.border) << k.style;
        // Right end: rounded on the right.
        EXPECT_EQ(at(img, cx(4), T), k.border) << k.style;
        EXPECT_EQ(at(img, cx(5) - 2, T), platform::ColorToRGB(clWhite)) << k.style;
        if (k.style == ssVista && k.focusLook) save(img, "cellframe_selection_vista");
        if (k.style == ssOffice2007) {
            // Two halves: the lower one starts in its own colour.
            EXPECT_EQ(at(img, cx(3) + 10, T + 2), 0xD7FFFDu);
            save(img, "cellframe_selection_office");
        }
    }
}

TEST(CellFrame, HoverRowColoursUnlessSelectedCellsAreLeftOut)
{
    auto g = makeGrid();
    g->SetHoverRow(true);
    g->SetHoverRowColor(0x00FFFF);
    g->SetSelection(TGridRect{4, 3, 4, 3});
    g->SetHoverRowIdx(3);
    QImage img = g->grab().toImage();
    EXPECT_EQ(at(img, cx(2) + 20, cy(3) + 10), 0x00FFFFu);
    EXPECT_EQ(at(img, 20, cy(3) + 10), 0xC0C0C0u);            // fixed cells only with hcFixed
    EXPECT_EQ(at(img, cx(2) + 20, cy(4) + 10), 0xFFFFFFu);     // other rows untouched
    EXPECT_EQ(at(img, cx(4) + 20, cy(3) + 10), 0x00FFFFu);     // hcSelected: the selected cell too
    g->SetHoverRowCells(THoverRowCells{hcNormal});
    img = g->grab().toImage();
    EXPECT_EQ(at(img, cx(4) + 20, cy(3) + 10), 0xFFFFFFu);     // keeps its own (selected) look
    EXPECT_EQ(at(img, cx(3) + 20, cy(3) + 10), 0x00FFFFu);
    g->SetHoverRowCells(THoverRowCells{hcNormal, hcFixed});
    img = g->grab().toImage();
    EXPECT_EQ(at(img, 20, cy(3) + 10), 0x00FFFFu);
    // A styled selection face wins over the hover colour whatever the set says.
    g->SetSelectionStyle(ssVista);
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goDrawFocusSelected);
    g->SetOptions(o);
    g->SetHoverRowCells(THoverRowCells{hcNormal, hcSelected});
    img = g->grab().toImage();
    EXPECT_EQ(at(img, cx(4) + 2, cy(3)), 0xFDDE99u);
    save(img, "cellframe_hover");
}

TEST(CellFrame, ActiveRowColoursTheCurrentRowButNotTheCurrentCell)
{
    auto g = makeGrid();
    g->SetActiveRowShow(true);
    g->SetActiveRowColor(0x80FF80);
    g->MoveColRow(2, 4, true, false);
    const QImage img = g->grab().toImage();
    EXPECT_EQ(at(img, cx(3) + 20, cy(4) + 10), 0x80FF80u);
    EXPECT_EQ(at(img, cx(2) + 20, cy(4) + 10), 0xFFFFFFu);
    EXPECT_EQ(at(img, 20, cy(4) + 10), 0xC0C0C0u);
    EXPECT_EQ(at(img, cx(3) + 20, cy(5) + 10), 0xFFFFFFu);
}

// ---------------------------------------------------------------------------------------------------------
// Backgrounds and lines

TEST(CellFrame, GradientsRunByDirectionAndMirrorSplitsTheCell)
{
    struct Case { TCellGradientDirection dir; TColor mirror, mirrorTo; };
    for (Case k : {Case{GradientVertical, clNone, clNone}, Case{GradientHorizontal, clNone, clNone},
                   Case{GradientVertical, 0x0000FF, 0x000080}}) {
        auto g = makeGrid();
        g->SetDefaultRowHeight(40);
        g->brush[{2, 1}] = 0x000000;
        g->colorTo = 0xFFFFFF;
        g->direction = k.dir;
        g->mirror = k.mirror;
        g->mirrorTo = k.mirrorTo;
        const QImage img = g->grab().toImage();
        const int L = cx(2), T = 40;  // row 1 of 40-pixel rows
        if (k.mirror == clNone && k.dir == GradientVertical) {
            EXPECT_LT(at(img, L + 20, T + 1) & 0xFF, 0x20u);
            EXPECT_GT(at(img, L + 20, T + 38) & 0xFF, 0xD0u);
            EXPECT_EQ(at(img, L + 2, T + 20), at(img, L + 45, T + 20));
        } else if (k.mirror == clNone) {
            EXPECT_LT(at(img, L + 1, T + 20) & 0xFF, 0x20u);
            EXPECT_GT(at(img, L + 48, T + 20) & 0xFF, 0xD0u);
        } else {
            EXPECT_LT(at(img, L + 20, T + 1) & 0xFF, 0x20u);           // upper half black to white
            EXPECT_EQ(at(img, L + 20, T + 20), 0x0000FFu);              // lower half from the mirror colour
        }
    }
}

TEST(CellFrame, GridLinesTakeTheirColoursWidthsAndOptions)
{
    auto g = makeGrid();
    g->SetGridLineColor(0x0000FF);
    g->SetGridFixedLineColor(0x00FF00);
    QImage img = g->grab().toImage();
    EXPECT_EQ(at(img, cx(3) - 1, cy(2) + 10), 0x0000FFu);   // right line of a normal cell
    EXPECT_EQ(at(img, cx(2) + 20, cy(3) - 1), 0x0000FFu);   // bottom line
    EXPECT_EQ(at(img, cx(1) - 1, cy(2) + 10), 0x00FF00u);   // fixed column's right line
    EXPECT_EQ(at(img, cx(2) + 20, cy(1) - 1), 0x00FF00u);   // fixed row's bottom line
    // Without vertical lines the cell's colour runs to its edge.
    Grids::TGridOptions o = g->Options();
    o.Exclude(Grids::goVertLine);
    g->SetOptions(o);
    img = g->grab().toImage();
    EXPECT_EQ(at(img, cx(3) - 1, cy(2) + 10), 0xFFFFFFu);
    EXPECT_EQ(at(img, cx(2) + 20, cy(3) - 1), 0x0000FFu);
    // A wider line: two pixels on the trailing edges.
    auto w = makeGrid();
    w->SetGridLineWidth(2);
    w->SetGridLineColor(0x0000FF);
    img = w->grab().toImage();
    const int L = cx(2), T = cy(2);  // the pitch stays 50 x 20: the line lies inside the cell
    EXPECT_EQ(at(img, L + 48, T + 10), 0x0000FFu);
    EXPECT_EQ(at(img, L + 49, T + 10), 0x0000FFu);
    EXPECT_EQ(at(img, L + 47, T + 10), 0xFFFFFFu);
    EXPECT_EQ(at(img, L + 50, T + 10), 0xFFFFFFu) << "the next cell starts right after it";
    EXPECT_EQ(at(img, L + 20, T + 18), 0x0000FFu);
    EXPECT_EQ(at(img, L + 20, T + 19), 0x0000FFu);
    EXPECT_EQ(at(img, L + 20, T + 17), 0xFFFFFFu);
}

TEST(CellFrame, ACellTheDescendantCallsFixedIsPaintedFixed)
{
    auto g = makeGrid();
    g->SetGridLineColor(0x0000FF);
    g->SetGridFixedLineColor(0x00FF00);
    g->SetSelectionStyle(ssVista);
    g->fixedCell = {3, 5};
    g->SetSelection(TGridRect{3, 5, 3, 5});
    const QImage img = g->grab().toImage();
    EXPECT_EQ(at(img, cx(3) + 20, cy(6) - 1), 0x00FF00u);   // fixed line colour
    EXPECT_EQ(at(img, cx(4) - 1, cy(5) + 10), 0x00FF00u);
    EXPECT_EQ(at(img, cx(3) + 2, cy(5)), 0xC0C0C0u);        // no selection face: the fixed colour
    EXPECT_EQ(at(img, cx(3) + 20, cy(5) + 10), 0xC0C0C0u);
    for (const ContentCall& k : g->content)
        if (k.col == 3 && k.row == 5) {
            EXPECT_TRUE(k.state.Contains(gdFixed));
            EXPECT_FALSE(k.state.Contains(gdSelected));
            // A fixed cell's content keeps off its right line and two bottom pixels.
            EXPECT_EQ(k.rect, (TRect{cx(3), cy(5), cx(4) - 1, cy(6) - 2}));
        }
}

TEST(CellFrame, NodeRowsLeaveColumnZeroWithoutBottomLine)
{
    auto g = makeGrid();
    g->SetFixedCols(0);
    g->SetLeftCol(0);
    g->SetGridLineColor(0x0000FF);
    g->nodeRows = true;
    const QImage img = g->grab().toImage();
    EXPECT_NE(at(img, 20, cy(3) - 1), 0x0000FFu);
    EXPECT_EQ(at(img, cx(1) + 20, cy(3) - 1), 0x0000FFu);
}

TEST(CellFrame, HiddenLastRowShowsOnlyTheGridColour)
{
    auto g = makeGrid();
    g->SetRowCount(4);
    g->SetCells(2, 3, "hidden");
    g->SetGridLineColor(0x0000FF);
    g->hideLastRow(true);
    g->content.clear();
    const QImage img = g->grab().toImage();
    EXPECT_EQ(g->contentCalls(2, 3), 0);
    for (int x = cx(0); x < cx(5); x += 7) EXPECT_EQ(at(img, x, cy(3) + 10), 0xFFFFFFu) << x;
    EXPECT_EQ(at(img, cx(3) - 1, cy(3) + 10), 0xFFFFFFu);  // no line either
}

TEST(CellFrame, PlainContentIsCentredOnOneLine)
{
    auto g = makeGrid();
    g->SetDefaultColWidth(120);
    g->SetCells(1, 1, "Mid");
    const QImage img = g->grab().toImage();
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
    // Cell (1, 1) is (120, 20) .. (240, 40), its lines on its last column and row of pixels.
    for (int y = 20; y < 40; ++y)
        for (int x = 120; x < 240; ++x)
            if (at(img, x, y) != 0xFFFFFFu && x != 240 - 1 && y != 40 - 1) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0);
    // Centred in the content rectangle (121, 21) .. (239, 39).
    EXPECT_NEAR((minX + maxX) / 2.0, 180, 3);
    EXPECT_NEAR((minY + maxY) / 2.0, 30, 4);
}

TEST(CellFrame, StyledWindowsLeaveFixedAndSelectedBackgroundsToTheStyle)
{
    struct StyledGrid : PaintGrid {
        bool UseVCLStylesActive() override { return true; }
    };
    auto g = std::make_unique<StyledGrid>();
    g->SetScrollBars(Grids::ssNone);
    g->resize(360, 240);
    g->SetColCount(8);
    g->SetRowCount(12);
    g->SetDefaultColWidth(50);
    g->SetDefaultRowHeight(20);
    g->SetColor(clWhite);
    g->SetFixedColor(0xC0C0C0);
    g->brush[{2, 2}] = 0x00C0FF;
    g->brush[{3, 3}] = 0x00C0FF;
    g->brush[{0, 2}] = 0x00C0FF;
    g->SetSelection(TGridRect{3, 3, 3, 3});
    const QImage img = g->grab().toImage();
    EXPECT_EQ(at(img, cx(2) + 20, cy(2) + 10), 0x00C0FFu);  // a plain cell is filled as always
    EXPECT_NE(at(img, cx(3) + 20, cy(3) + 10), 0x00C0FFu);  // selected: left to the style
    EXPECT_NE(at(img, 20, cy(2) + 10), 0x00C0FFu);          // fixed: likewise
}

// The style decides by the state the visual properties leave: a selected cell they make unselected is
// filled, a plain cell they mark selected is left to the style.
TEST(CellFrame, TheStyledSkipFollowsTheStateTheVisualPropertiesLeave)
{
    struct StyledGrid : PaintGrid {
        bool UseVCLStylesActive() override { return true; }
        void GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select, bool Remap,
                                 TBrush& ABrush, TColor& AColorTo, TColor& AMirrorColor, TColor& AMirrorColorTo,
                                 TFont& AFont, TAlignment& HA, TVAlignment& VA, bool& WW,
                                 TCellGradientDirection& GD) override
        {
            PaintGrid::GetVisualProperties(ACol, ARow, AState, Print, Select, Remap, ABrush, AColorTo, AMirrorColor,
                                           AMirrorColorTo, AFont, HA, VA, WW, GD);
            if (ACol == 3 && ARow == 3) AState.Exclude(gdSelected);
            if (ACol == 2 && ARow == 2) AState.Include(gdSelected);
        }
    };
    auto g = std::make_unique<StyledGrid>();
    g->SetScrollBars(Grids::ssNone);
    g->resize(360, 240);
    g->SetColCount(8);
    g->SetRowCount(12);
    g->SetDefaultColWidth(50);
    g->SetDefaultRowHeight(20);
    g->SetColor(clWhite);
    g->brush[{2, 2}] = 0x00C0FF;
    g->brush[{3, 3}] = 0x00C0FF;
    g->SetSelection(TGridRect{3, 3, 3, 3});
    const QImage img = g->grab().toImage();
    EXPECT_EQ(at(img, cx(3) + 20, cy(3) + 10), 0x00C0FFu);
    EXPECT_NE(at(img, cx(2) + 20, cy(2) + 10), 0x00C0FFu);
}

// ---------------------------------------------------------------------------------------------------------
// Off-screen painting

TEST(CellFrame, OffScreenSelectedCellUsesActiveRowColoursAndDrawsNoContent)
{
    auto g = makeGrid();
    g->SetActiveRowColor(0x80FF80);
    g->SetCells(2, 2, "text");
    TBitmap b;
    makeBitmap(b, 60, 30);
    TGridDrawState s;
    s.Include(gdSelected);
    g->content.clear();
    g->PaintCellExt(b.Canvas(), 2, 2, Rect(0, 0, 50, 20), s);
    EXPECT_TRUE(g->content.empty());
    EXPECT_EQ(b.Pixel(25, 10), 0x80FF80u);
    EXPECT_EQ(b.Pixel(49, 10), g->GridLineColor());  // the line on the rectangle's last column
    EXPECT_EQ(b.Pixel(55, 10), Paper);  // only inside the given rectangle
    // Not selected: the cell's own colour.
    makeBitmap(b, 60, 30);
    g->PaintCellExt(b.Canvas(), 2, 2, Rect(0, 0, 50, 20), TGridDrawState{});
    EXPECT_EQ(b.Pixel(25, 10), 0xFFFFFFu);
}

TEST(CellFrame, EachPaintPassHasItsOwnNumber)
{
    auto g = makeGrid();
    const int before = g->PaintID();
    (void)g->grab();
    (void)g->grab();
    EXPECT_EQ(g->PaintID(), before + 2);
}

}  // namespace

// DefaultDrawing is only kept: with it on, the focused grid shows exactly what it shows with it off (no
// focus rectangle or plain text of the library grid over the painted cells).
TEST(CellFrame, DefaultDrawingIsOnlyStored)
{
    auto g = makeGrid();
    g->SetCells(2, 2, "text");
    g->SetCol(2);
    g->SetRow(2);
    g->show();
    g->activateWindow();
    g->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(g.get()));
    ASSERT_TRUE(g->hasFocus());
    EXPECT_FALSE(g->DefaultDrawing());
    const QImage off = g->grab().toImage();
    g->SetDefaultDrawing(true);
    EXPECT_TRUE(g->DefaultDrawing());
    const QImage on = g->grab().toImage();
    EXPECT_EQ(on, off);
}
