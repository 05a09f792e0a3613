// In-cell scroll bars: what the scroll-bar calls answer and store for each kind of cell (none, another
// graphic, outside the grid, merged), the values kept in range, the range that follows a multi-line text,
// and the painted cell: the bar at the right edge and the text moved up by the position.
#include "controls/grid/AdvGrid.h"

#include "GraphicTestSupport.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class CellScroll : public testing::Test {
protected:
    void SetUp() override
    {
        parent.resize(600, 400);
        g = new RecordingGrid(&parent);
        g->SetColCount(6);
        g->SetRowCount(8);
    }
    QWidget parent;
    RecordingGrid* g = nullptr;  // owned by parent
};

struct Answer {
    bool has;
    bool autoRange;
    int pos;
    TScrollProp prop;
};

Answer ask(TZurIrovodUdav& g, int c, int r)
{
    return Answer{g.HasScrollBar(c, r), g.HasAutoRangeScrollBar(c, r), g.GetScrollPosition(c, r),
                  g.GetScrollProp(c, r)};
}

}  // namespace

TEST_F(CellScroll, EachKindOfCellAnswersWhatItHolds)
{
    struct Case {
        const char* name;
        std::function<void(RecordingGrid&)> prepare;
        int col, row;
        Answer expected;
    };
    const TScrollProp none{-1, -1};
    const std::vector<Case> cases = {
        {"new bar", [](RecordingGrid& G) { G.AddScrollBar(2, 2, false); }, 2, 2, {true, false, 0, {0, 100}}},
        {"no graphic", [](RecordingGrid&) {}, 2, 2, {false, false, -1, none}},
        {"check box", [](RecordingGrid& G) { G.AddCheckBox(2, 2, true, false); }, 2, 2, {false, false, -1, none}},
        {"negative column", [](RecordingGrid& G) { G.AddScrollBar(-1, 2, false); }, -1, 2,
         {false, false, -1, none}},
        {"column past the grid", [](RecordingGrid& G) { G.AddScrollBar(6, 2, false); }, 6, 2,
         {false, false, -1, none}},
        {"row past the grid", [](RecordingGrid& G) { G.AddScrollBar(2, 8, false); }, 2, 8,
         {false, false, -1, none}},
        {"removed", [](RecordingGrid& G) { G.AddScrollBar(2, 2, false); G.RemoveScrollBar(2, 2); }, 2, 2,
         {false, false, -1, none}},
        // Set and Get go to the merged base cell, whichever cell of the range is named.
        {"covered cell of a merged bar",
         [](RecordingGrid& G) {
             G.AddScrollBar(1, 1, false);
             G.MergeCells(1, 1, 2, 2);
             G.SetScrollProp(2, 2, TScrollProp{30, 90});
             G.SetScrollPosition(2, 2, 7);
         },
         1, 1, {true, false, 7, {30, 90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGrid grid(&parent);
        grid.SetColCount(6);
        grid.SetRowCount(8);
        c.prepare(grid);
        const Answer a = ask(grid, c.col, c.row);
        EXPECT_EQ(a.has, c.expected.has);
        EXPECT_EQ(a.autoRange, c.expected.autoRange);
        EXPECT_EQ(a.pos, c.expected.pos);
        EXPECT_EQ(a.prop, c.expected.prop);
    }
}

TEST_F(CellScroll, ValuesLiveInTheGraphicFieldsOfTheBaseCell)
{
    g->AddScrollBar(3, 4, true);
    g->SetScrollProp(3, 4, TScrollProp{25, 80});
    g->SetScrollPosition(3, 4, 12);
    const TCellGraphic* gr = g->GetCellGraphic(3, 4);
    ASSERT_NE(gr, nullptr);
    EXPECT_EQ(gr->CellType(), ctScrollbar);
    EXPECT_EQ(gr->CellAngle(), 25);
    EXPECT_EQ(gr->CellErrFrom(), 80);
    EXPECT_EQ(gr->CellIndex(), 12);
    EXPECT_TRUE(gr->CellBoolean());

    // A merged range answers from every cell, but only the base cell holds a graphic.
    g->MergeCells(3, 4, 2, 3);
    EXPECT_TRUE(g->HasScrollBar(4, 6));
    EXPECT_TRUE(g->HasAutoRangeScrollBar(4, 5));
    EXPECT_EQ(g->GetScrollPosition(4, 6), 12);
    EXPECT_EQ(g->GetCellType(4, 6), ctEmpty);
    // Remove acts on the named cell: a covered cell has no bar of its own to remove.
    g->RemoveScrollBar(4, 6);
    EXPECT_TRUE(g->HasScrollBar(3, 4));
}

TEST_F(CellScroll, CellsWithoutABarTakeNoValues)
{
    g->AddCheckBox(1, 1, true, false);
    g->SetScrollPosition(1, 1, 5);
    g->SetScrollProp(1, 1, TScrollProp{10, 20});
    g->SetScrollPosition(2, 2, 5);
    g->SetScrollProp(-3, 99, TScrollProp{10, 20});
    g->RemoveScrollBar(1, 1);
    EXPECT_EQ(g->GetCellType(1, 1), ctCheckBox) << "Remove takes only a scroll bar";
    EXPECT_EQ(g->GetCellGraphic(1, 1)->CellIndex(), 0);
    EXPECT_EQ(g->GetCellType(2, 2), ctEmpty) << "no graphic is made for a position";
}

// Page, range and position are kept as given, none negative (a position of -1 would read as no scroll bar).
TEST_F(CellScroll, PageRangeAndPositionAreKeptAsGivenButNeverNegative)
{
    struct Case {
        const char* name;
        TScrollProp set;
        int position;
        TScrollProp expectedProp;
        int expectedPos;
    };
    const std::vector<Case> cases = {
        {"inside", {20, 50}, 30, {20, 50}, 30},
        {"at the range", {20, 50}, 50, {20, 50}, 50},
        {"beyond the range", {20, 50}, 80, {20, 50}, 80},
        {"negative position", {20, 50}, -7, {20, 50}, 0},
        {"negative page and range", {-5, -3}, 4, {0, 0}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->AddScrollBar(2, 2, false);
        g->SetScrollProp(2, 2, c.set);
        g->SetScrollPosition(2, 2, c.position);
        EXPECT_EQ(g->GetScrollProp(2, 2), c.expectedProp);
        EXPECT_EQ(g->GetScrollPosition(2, 2), c.expectedPos);
    }
    // A smaller range leaves the position as it was.
    g->AddScrollBar(2, 2, false);
    g->SetScrollPosition(2, 2, 90);
    g->SetScrollProp(2, 2, TScrollProp{10, 40});
    EXPECT_EQ(g->GetScrollPosition(2, 2), 90);
}

TEST_F(CellScroll, SettingThePositionRepaintsTheBaseCell)
{
    g->AddScrollBar(1, 2, false);
    g->MergeCells(1, 2, 2, 2);
    g->repaints.clear();
    g->SetScrollPosition(2, 3, 10);
    EXPECT_TRUE(g->repainted(1, 2));
}

TEST_F(CellScroll, AutoRangeFollowsTheCellText)
{
    g->SetColWidths(2, 120);
    g->SetRowHeights(3, 40);
    g->SetCells(2, 3, QStringLiteral("one"));
    g->AddScrollBar(2, 3, true);
    const TScrollProp one = g->GetScrollProp(2, 3);
    EXPECT_EQ(one.PageSize, 40) << "the page is the row height";
    EXPECT_GT(one.Range, 0);
    EXPECT_LT(one.Range, 40);

    const int line = QFontMetrics(g->Font().ToQFont()).height();
    g->SetCells(2, 3, QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix"));
    const TScrollProp six = g->GetScrollProp(2, 3);
    EXPECT_EQ(six.PageSize, 40);
    EXPECT_GE(six.Range, 6 * line) << "six lines as drawn";
    EXPECT_EQ(six.Range, g->GetCellTextSize(2, 3, true, true).cy);

    // A long line wraps in the room left beside the bar, so it is taller than in one line.
    g->SetCells(2, 3, QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa"));
    EXPECT_GE(g->GetScrollProp(2, 3).Range, 3 * line);

    // Shorter text sets the new range and leaves the position as it was (the painter keeps the bar inside).
    g->SetCells(2, 3, QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix"));
    g->SetScrollPosition(2, 3, six.Range);
    g->SetCells(2, 3, QStringLiteral("one"));
    EXPECT_EQ(g->GetScrollProp(2, 3), one);
    EXPECT_EQ(g->GetScrollPosition(2, 3), six.Range);

    // A bar without AutoRange keeps its values whatever the text.
    g->AddScrollBar(4, 3, false);
    g->SetCells(4, 3, QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix"));
    EXPECT_EQ(g->GetScrollProp(4, 3), (TScrollProp{0, 100}));
}

// ---------------------------------------------------------------------------------------------------------
// Painting

namespace {

void save(const QImage& img, const QString& name)
{
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    img.save(QStringLiteral(CFG_SCREENS_DIR "/") + name + ".png");
}

// Dark pixels of each pixel row of R: the vertical profile of the text in it.
std::vector<int> darkRows(const QImage& img, const TRect& R)
{
    std::vector<int> rows;
    for (int y = R.Top; y < R.Bottom; ++y) {
        int n = 0;
        for (int x = R.Left; x < R.Right; ++x)
            if (qGray(img.pixel(x, y)) < 110) ++n;
        rows.push_back(n);
    }
    return rows;
}

int notWhite(const QImage& img, const TRect& R)
{
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            if (qGray(img.pixel(x, y)) < 245) ++n;
    return n;
}

int differing(const QImage& a, const QImage& b, const TRect& R)
{
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

// Cell (1, 1) of 160 x 90 at x 160 .. 319, y 90 .. 179, its grid lines on its last column and row; its
// content (and the bar's right edge) ends left of the line, at x 319.
std::unique_ptr<TZurIrovodUdav> makeGrid()
{
    auto g = std::make_unique<TZurIrovodUdav>();
    g->SetScrollBars(Grids::ssNone);
    g->SetColCount(3);
    g->SetRowCount(3);
    g->SetDefaultColWidth(160);
    g->SetDefaultRowHeight(90);
    g->SetColor(clWhite);
    g->SetBorderColor(clNone);
    g->resize(500, 300);
    g->SetSelection(TGridRect{-1, -1, -1, -1});
    return g;
}

const QString manyLines = QStringLiteral("line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8");

}  // namespace

TEST(CellScrollPaint, TheBarStandsAtTheRightEdgeAndTheTextMovesUpByThePosition)
{
    auto g = makeGrid();
    const TRect cell{160, 90, 320, 180};
    const TRect barArea{cell.Right - 1 - 17, cell.Top, cell.Right - 1, cell.Bottom};
    const TRect textArea{cell.Left, cell.Top, cell.Right - 1 - 17, cell.Bottom - 1};  // down to the grid line

    g->SetCells(1, 1, manyLines);
    const QImage plain = g->grab().toImage();
    EXPECT_LT(notWhite(plain, barArea), 40) << "no bar without a scroll-bar graphic";

    g->AddScrollBar(1, 1, false);
    g->SetScrollProp(1, 1, TScrollProp{90, 200});
    const QImage top = g->grab().toImage();
    save(top, QStringLiteral("cellscroll_top"));
    EXPECT_GT(notWhite(top, TRect{barArea.Left + 1, barArea.Top + 1, barArea.Right - 1, barArea.Bottom - 1}),
              (barArea.Width() - 2) * (barArea.Height() - 2) / 2)
        << "the bar fills the right 17 pixels";
    EXPECT_EQ(darkRows(top, textArea), darkRows(plain, textArea)) << "position 0 leaves the text in place";

    const int pos = 23;
    g->SetScrollPosition(1, 1, pos);
    const QImage scrolled = g->grab().toImage();
    save(scrolled, QStringLiteral("cellscroll_scrolled"));
    const std::vector<int> before = darkRows(top, textArea);
    const std::vector<int> after = darkRows(scrolled, textArea);
    int shown = 0;
    // The top pixel row belongs to the cell's inner margin, which the text never reaches.
    for (int y = 1; y + pos < int(before.size()); ++y) {
        EXPECT_EQ(after[y], before[y + pos]) << "pixel row " << y;
        shown += after[y];
    }
    EXPECT_GT(shown, 100) << "text is visible after scrolling";
    EXPECT_NE(scrolled.copy(barArea.Left, barArea.Top, barArea.Width(), barArea.Height()),
              top.copy(barArea.Left, barArea.Top, barArea.Width(), barArea.Height()))
        << "the thumb moved";

    // The bar covers the text's right part: a long line leaves the bar's pixels as they were.
    g->SetCells(1, 1, QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\n") + manyLines);
    g->SetScrollPosition(1, 1, 0);
    const QImage wide = g->grab().toImage();
    save(wide, QStringLiteral("cellscroll_wide"));
    EXPECT_EQ(wide.copy(barArea.Left, barArea.Top, barArea.Width(), barArea.Height()),
              top.copy(barArea.Left, barArea.Top, barArea.Width(), barArea.Height()));
}

TEST(CellScrollPaint, NoBarWhileTheTextFitsThePage)
{
    auto g = makeGrid();
    const TRect cell{160, 90, 320, 180};
    const TRect barArea{cell.Right - 1 - 17, cell.Top, cell.Right - 1, cell.Bottom};
    g->SetCells(1, 1, QStringLiteral("short"));
    const QImage plain = g->grab().toImage();
    g->AddScrollBar(1, 1, false);
    g->SetScrollProp(1, 1, TScrollProp{90, 90});
    g->SetScrollPosition(1, 1, 30);
    const QImage fits = g->grab().toImage();
    EXPECT_EQ(fits.copy(cell.Left, cell.Top, cell.Width(), cell.Height()),
              plain.copy(cell.Left, cell.Top, cell.Width(), cell.Height()))
        << "a range within the page shows neither a bar nor an offset";
    EXPECT_LT(notWhite(fits, barArea), 40);

    // With AutoRange a text taller than the row brings the bar.
    g->SetCells(1, 2, manyLines);
    const QImage noBar = g->grab().toImage();
    g->AddScrollBar(1, 2, true);
    const QImage autoBar = g->grab().toImage();
    save(autoBar, QStringLiteral("cellscroll_autorange"));
    const TRect bar2{cell.Right - 1 - 17, 180, cell.Right - 1, 180 + 90};
    EXPECT_GT(differing(autoBar, noBar, bar2), bar2.Width() * bar2.Height() / 2);
    EXPECT_LT(notWhite(noBar, bar2), 40) << "nothing stood there before the bar";
}

TEST(CellScrollPaint, ARightToLeftGridKeepsTheBarOnTheLeadingEdgesMirror)
{
    auto g = makeGrid();
    g->SetBiDiMode(bdRightToLeft);
    g->SetCells(1, 1, QStringLiteral("short"));
    const QImage noBar = g->grab().toImage();
    g->AddScrollBar(1, 1, false);
    g->SetScrollProp(1, 1, TScrollProp{90, 200});
    const QImage img = g->grab().toImage();
    save(img, QStringLiteral("cellscroll_rtl"));
    // Cell (1, 1) mirrored in the 500 pixels wide client: x 179 .. 338.
    const TRect mirrored{500 - 321, 91, 500 - 161, 181};
    const TRect left{mirrored.Left, mirrored.Top, mirrored.Left + 17, mirrored.Bottom};
    const TRect right{mirrored.Right - 17, mirrored.Top, mirrored.Right, mirrored.Bottom};
    EXPECT_GT(differing(img, noBar, left), left.Width() * left.Height() / 2) << "the bar is on the left";
    EXPECT_EQ(differing(img, noBar, right), 0) << "the right edge stays as it was";
}

TEST(CellScrollPaint, AMergedCellsBarRunsTheWholeRangeHeight)
{
    auto g = makeGrid();
    g->SetCells(1, 1, manyLines);
    g->MergeCells(1, 1, 1, 2);
    const QImage noBar = g->grab().toImage();
    g->AddScrollBar(1, 1, false);
    g->SetScrollProp(1, 1, TScrollProp{90, 400});
    const QImage img = g->grab().toImage();
    save(img, QStringLiteral("cellscroll_merged"));
    // Both rows of the range, 91 .. 271, less the arrows' ends.
    const TRect upper{321 - 17, 95, 321, 180};
    const TRect lower{321 - 17, 182, 321, 268};
    EXPECT_GT(differing(img, noBar, upper), upper.Width() * upper.Height() / 2);
    EXPECT_GT(differing(img, noBar, lower), lower.Width() * lower.Height() / 2);
}
