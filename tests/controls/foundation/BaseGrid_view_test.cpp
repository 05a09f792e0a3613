// The base grid's geometry of merged ranges and the key, wheel, scroll and select steps that keep the
// current cell on the base cell of a range.
#include "controls/foundation/BaseGrid.h"
#include "common/RepaintSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records the cells the grid repaints.
class RecordingGrid : public TBaseGrid {
public:
    std::vector<QPoint> repainted;
    void RepaintCell(int c, int r) override
    {
        repainted.emplace_back(c, r);
        TBaseGrid::RepaintCell(c, r);
    }
};

// 8 columns of 50 and 30 rows of 20 pixels (the grid lines lie inside the cells: a pitch of 50 and 20), one fixed row
// and column, in a 320 x 200 client area without scroll bars.
template <class G = TBaseGrid>
std::unique_ptr<G> makeGrid()
{
    auto g = std::make_unique<G>();
    g->SetScrollBars(Grids::ssNone);
    g->resize(320, 200);
    g->SetColCount(8);
    g->SetRowCount(30);
    g->SetDefaultColWidth(50);
    g->SetDefaultRowHeight(20);
    return g;
}

std::string show(const TRect& r)
{
    return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom) + ")";
}

std::string show(QPoint p)
{
    return "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
}

void wheel(QWidget& w, int notches)
{
    QWheelEvent e(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&w, &e);
}

}  // namespace

// --- Geometry ------------------------------------------------------------------------------------------------

TEST(BaseGridGeometry, UnclippedRectanglesFollowTheScrollPositionInAndOutOfView)
{
    struct Case {
        int leftCol, topRow, c, r;
        TRect want;
    };
    const Case cases[] = {
        {1, 1, 0, 0, {0, 0, 50, 20}},            // fixed corner
        {1, 1, 2, 3, {100, 60, 150, 80}},        // in view
        {1, 1, 7, 29, {350, 580, 400, 600}},     // past the client area
        {3, 1, 1, 1, {-50, 20, 0, 40}},          // scrolled out to the left
        {3, 1, 0, 2, {0, 40, 50, 60}},           // a fixed column does not scroll
        {1, 5, 2, 2, {100, -40, 150, -20}},      // scrolled out above
        {1, 5, 2, 0, {100, 0, 150, 20}},         // a fixed row does not scroll
    };
    auto g = makeGrid();
    for (const Case& k : cases) {
        g->SetLeftCol(k.leftCol);
        g->SetTopRow(k.topRow);
        EXPECT_EQ(show(g->CellRectUnclipped(k.c, k.r)), show(k.want))
            << "cell " << k.c << "," << k.r << " at left " << k.leftCol << ", top " << k.topRow;
    }
}

TEST(BaseGridGeometry, EveryCellOfARangeAnswersTheWholeRange)
{
    auto g = makeGrid();
    g->MergeCells(2, 2, 3, 2);  // columns 2..4, rows 2..3
    const TRect whole{100, 40, 250, 80};
    for (int c = 2; c <= 4; ++c)
        for (int r = 2; r <= 3; ++r) {
            EXPECT_EQ(show(g->CellRect(c, r)), show(whole)) << c << "," << r;
            EXPECT_EQ(g->CellSize(c, r), (TPoint{150, 40})) << c << "," << r;
        }
    EXPECT_EQ(show(g->CellRect(5, 2)), show(TRect{250, 40, 300, 60})) << "the neighbour keeps its own";
    EXPECT_EQ(g->CellSize(5, 2), (TPoint{50, 20}));

    // Partly scrolled out: still the whole range, unclipped.
    g->SetLeftCol(3);
    EXPECT_EQ(show(g->CellRect(4, 3)), show(TRect{0, 40, 150, 80}));
}

TEST(BaseGridGeometry, AZeroWidthColumnKeepsAnEdgeInTheRange)
{
    auto g = makeGrid();
    g->SetColWidths(2, 0);
    g->MergeCells(2, 2, 1, 2);
    EXPECT_EQ(show(g->CellRect(2, 3)), show(TRect{99, 40, 101, 80}));
}

TEST(BaseGridGeometry, PlainCellsAreWholeInViewAndEmptyOutOfIt)
{
    auto g = makeGrid();
    // Column 6 starts at 300 and is cut by the client edge at 320: the cell is answered whole.
    EXPECT_EQ(show(g->TStringGrid::CellRect(6, 1)), show(TRect{300, 20, 320, 40}));
    EXPECT_EQ(show(g->CellRect(6, 1)), show(TRect{300, 20, 350, 40}));
    EXPECT_TRUE(g->CellRect(7, 1).IsEmpty()) << "beyond the client area";
    g->CellProperties(3, 20)->SetBrushColor(clRed);
    EXPECT_TRUE(g->CellRect(3, 20).IsEmpty()) << "properties alone change nothing";
}

TEST(BaseGridGeometry, ACellHoldingAControlAnswersItsPlaceOutOfViewToo)
{
    auto g = makeGrid();
    QWidget control;
    g->CellProperties(3, 20)->SetControl(&control);
    EXPECT_EQ(show(g->CellRect(3, 20)), show(g->CellRectUnclipped(3, 20)));
    EXPECT_EQ(show(g->CellRect(3, 20)), show(TRect{150, 400, 200, 420}));
}

TEST(BaseGridGeometry, FixedAreaExtents)
{
    auto g = makeGrid();
    EXPECT_EQ(g->FixedColsWidth(), 50);
    EXPECT_EQ(g->FixedRowsHeight(), 20);
    g->SetFixedCols(2);
    g->SetColWidths(1, 30);
    g->SetFixedRows(2);
    g->SetRowHeights(0, 35);
    EXPECT_EQ(g->FixedColsWidth(), 80);
    EXPECT_EQ(g->FixedRowsHeight(), 55);
    g->SetFixedCols(0);
    EXPECT_EQ(g->FixedColsWidth(), 0);
}

TEST(BaseGridGeometry, ChangingAnyCellOfARangeRepaintsTheWholeRange)
{
    auto g = makeGrid();
    testsupport::PaintRegionRecorder paints(g.get());
    ASSERT_TRUE(paints.ShowAndSettle());
    g->MergeCells(2, 2, 3, 2);
    paints.Flush();
    g->SetCells(4, 3, "written through a covered cell");
    EXPECT_EQ(paints.Flush(), QRegion(QRect(100, 40, 150, 40))) << "the range, its grid lines inside it";
    EXPECT_EQ(g->GridCells(2, 2), "written through a covered cell");
}

// --- Grid lines inside the cells -----------------------------------------------------------------------------

namespace {

// 5 x 5 cells of 64 x 24, one fixed row and column, in a 320 x 120 client area without scroll bars.
std::unique_ptr<TBaseGrid> makeLineGrid()
{
    auto g = std::make_unique<TBaseGrid>();
    g->SetScrollBars(Grids::ssNone);
    g->resize(320, 120);
    g->SetColCount(5);
    g->SetRowCount(5);
    g->SetDefaultColWidth(64);
    g->SetDefaultRowHeight(24);
    return g;
}

}  // namespace

TEST(BaseGridLines, CellsLieEdgeToEdgeWhateverTheLineWidth)
{
    for (const int width : {1, 0, 3}) {
        SCOPED_TRACE(width);
        auto g = makeLineGrid();
        if (width != 1) g->SetGridLineWidth(width);
        EXPECT_EQ(g->GridLineWidth(), width);
        EXPECT_EQ(g->TStringGrid::GridLineWidth(), 0) << "the library grid draws no line of its own";
        EXPECT_EQ(show(g->CellRectUnclipped(2, 1)), show(TRect{128, 24, 192, 48}));
        EXPECT_EQ(show(g->CellRect(4, 4)), show(TRect{256, 96, 320, 120}));
        g->MergeCells(1, 2, 2, 1);
        EXPECT_EQ(show(g->CellRect(2, 2)), show(TRect{64, 48, 192, 72}));
        EXPECT_EQ(g->CellSize(1, 2), (TPoint{128, 24}));
        // Four scrollable columns of 64 fill the 256 pixels right of the fixed one exactly; likewise the rows.
        EXPECT_EQ(g->VisibleColCount(), 4);
        EXPECT_EQ(g->VisibleRowCount(), 4);
    }
}

TEST(BaseGridLines, AClickOnTheLastPixelOfACellAndOnTheFirstOfTheNext)
{
    struct Case {
        int x, y;
        QPoint cell;
    };
    const Case cases[] = {
        {127, 30, {1, 1}},  // last column of pixels of column 1: its right line
        {128, 30, {2, 1}},  // first of column 2
        {140, 47, {2, 1}},  // last row of pixels of row 1: its bottom line
        {140, 48, {2, 2}},  // first of row 2
        {319, 119, {4, 4}}, // the last pixel of the last cell
    };
    for (const Case& k : cases) {
        auto g = makeLineGrid();
        g->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
        int c = -1, r = -1;
        g->MouseToCell(k.x, k.y, c, r);
        EXPECT_EQ(show(QPoint(c, r)), show(k.cell)) << "hit test at " << k.x << "," << k.y;
        QTest::mouseClick(g->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(k.x, k.y));
        EXPECT_EQ(show(QPoint(g->Col(), g->Row())), show(k.cell)) << "click at " << k.x << "," << k.y;
    }
}

TEST(BaseGridLines, OneLinePixelBetweenNeighboursAndNoneDoubledAtTheFixedBorder)
{
    auto g = makeLineGrid();
    g->SetColor(clWhite);
    g->SetFixedColor(0xC0C0C0);
    g->SetGridLineColor(0x0000FF);
    g->SetGridFixedLineColor(0x00FF00);
    const QImage img = g->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb line = qRgb(0xFF, 0, 0), fixedLine = qRgb(0, 0xFF, 0);
    // Across row 2: the fixed column's line on its last pixel, then one line on the last pixel of each cell.
    std::vector<int> lines, fixedLines;
    for (int x = 0; x < 320; ++x) {
        const QRgb p = img.pixel(x, 60) & 0xFFFFFF;
        if (p == (line & 0xFFFFFF)) lines.push_back(x);
        if (p == (fixedLine & 0xFFFFFF)) fixedLines.push_back(x);
    }
    EXPECT_EQ(fixedLines, (std::vector<int>{63}));
    EXPECT_EQ(lines, (std::vector<int>{127, 191, 255, 319}));
    // Down column 2 likewise, under the fixed row.
    lines.clear();
    fixedLines.clear();
    for (int y = 0; y < 120; ++y) {
        const QRgb p = img.pixel(150, y) & 0xFFFFFF;
        if (p == (line & 0xFFFFFF)) lines.push_back(y);
        if (p == (fixedLine & 0xFFFFFF)) fixedLines.push_back(y);
    }
    EXPECT_EQ(fixedLines, (std::vector<int>{23}));
    EXPECT_EQ(lines, (std::vector<int>{47, 71, 95, 119}));
    EXPECT_EQ(img.pixel(128, 48) & 0xFFFFFF, 0xFFFFFFu) << "a cell's first pixel is its own background";
}

// --- Keys and wheel ------------------------------------------------------------------------------------------

TEST(BaseGridKeys, ArrowKeysMovePastAndOntoRanges)
{
    struct Case {
        QPoint from;
        int key;
        QPoint want;
        const char* what;
    };
    const Case cases[] = {
        {{2, 2}, Qt::Key_Right, {5, 2}, "right leaves the range"},
        {{2, 2}, Qt::Key_Down, {2, 4}, "down leaves the range"},
        {{5, 2}, Qt::Key_Left, {2, 2}, "left onto the range's base"},
        {{5, 3}, Qt::Key_Left, {2, 2}, "left onto a covered cell lands on the base"},
        {{2, 4}, Qt::Key_Up, {2, 2}, "up onto the range's base"},
        {{1, 2}, Qt::Key_Right, {2, 2}, "right into the range"},
        {{1, 3}, Qt::Key_Right, {2, 2}, "right into a covered cell"},
        {{4, 3}, Qt::Key_Right, {5, 3}, "right from a covered cell"},
        {{3, 3}, Qt::Key_Down, {3, 4}, "down from a covered cell"},
        {{3, 3}, Qt::Key_Left, {1, 3}, "left from a covered cell: just before the range"},
        {{3, 3}, Qt::Key_Up, {3, 1}, "up from a covered cell: just above the range"},
        {{6, 5}, Qt::Key_Right, {6, 5}, "a range at the right edge keeps the cursor"},
        {{2, 28}, Qt::Key_Down, {2, 28}, "a range at the bottom keeps the cursor"},
        {{1, 1}, Qt::Key_Right, {2, 1}, "plain cells move one step"},
    };
    for (const Case& k : cases) {
        auto g = makeGrid();
        g->MergeCells(2, 2, 3, 2);   // columns 2..4, rows 2..3
        g->MergeCells(6, 5, 2, 1);   // the last two columns of row 5
        g->MergeCells(2, 28, 1, 2);  // the last two rows of column 2
        g->MoveColRow(k.from.x(), k.from.y(), true, true);
        QTest::keyClick(g.get(), static_cast<Qt::Key>(k.key));
        EXPECT_EQ(show(QPoint(g->Col(), g->Row())), show(k.want)) << k.what;
    }
}

TEST(BaseGridKeys, TheWheelMovesTheCurrentRowAndNeverStopsAtARange)
{
    auto g = makeGrid();
    g->MergeCells(2, 3, 2, 3);  // columns 2..3, rows 3..5
    g->MoveColRow(3, 1, true, true);
    const std::vector<QPoint> down{{3, 2}, {2, 3}, {2, 6}, {2, 7}};
    for (QPoint want : down) {
        wheel(*g, -1);
        EXPECT_EQ(show(QPoint(g->Col(), g->Row())), show(want)) << "down";
    }
    const std::vector<QPoint> up{{2, 6}, {2, 3}, {2, 2}, {2, 1}, {2, 1}};
    for (QPoint want : up) {
        wheel(*g, 1);
        EXPECT_EQ(show(QPoint(g->Col(), g->Row())), show(want)) << "up";
    }
    wheel(*g, -3);
    EXPECT_EQ(show(QPoint(g->Col(), g->Row())), show(QPoint(2, 6))) << "one step per notch";
}

// --- Scrolling and selecting -----------------------------------------------------------------------------

TEST(BaseGridScroll, ScrollingRepaintsTheMergedCellsOfTheFixedAreaInView)
{
    auto g = makeGrid<RecordingGrid>();
    g->MergeCells(0, 3, 1, 4);   // fixed column, rows 3..6
    g->MergeCells(4, 0, 2, 1);   // fixed row, columns 4..5
    g->MergeCells(0, 25, 1, 2);  // fixed column, out of view after the scroll
    g->MergeCells(3, 8, 2, 2);   // not in the fixed area
    g->repainted.clear();
    g->SetTopRow(2);
    std::vector<QPoint> want{{0, 3}, {0, 4}, {0, 5}, {0, 6}, {4, 0}, {5, 0}};
    EXPECT_EQ(g->repainted, want);
}

TEST(BaseGridScroll, SelectingRepaintsTheOldAndTheNewCellEvenWhenRefused)
{
    auto g = makeGrid<RecordingGrid>();
    g->repainted.clear();
    g->MoveColRow(3, 4, true, true);
    EXPECT_EQ(g->repainted, (std::vector<QPoint>{{1, 1}, {3, 4}}));
    g->OnSelectCell = [](TObject*, int, int, bool& can) { can = false; };
    g->repainted.clear();
    g->MoveColRow(5, 6, true, true);
    EXPECT_EQ(g->repainted, (std::vector<QPoint>{{3, 4}, {5, 6}}));
    EXPECT_EQ(show(QPoint(g->Col(), g->Row())), show(QPoint(3, 4)));
}
