// The string grid laid out right to left: cell rectangles and hit tests mirrored against the client area,
// the scroll bars on their mirrored sides, the arrow keys and the editor following the mirror, and the
// painted grid the mirror image of the left-to-right one with its text still reading as written.
#include "platform/StringGrid.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <vector>

namespace {

// 5 columns (40, 60, 30, 50, 45) and 6 rows of 20 with lines of 1, one fixed row and column, no scroll
// bars, 300 wide: the columns end at x 229 left to right, so 71 pixels lie beyond the last one.
void shape(TStringGrid& g, TBiDiMode Mode)
{
    g.SetScrollBars(Grids::ssNone);
    g.resize(300, 160);
    g.SetColCount(5);
    g.SetRowCount(6);
    g.SetDefaultRowHeight(20);
    const int widths[] = {40, 60, 30, 50, 45};
    for (int c = 0; c < 5; ++c) g.SetColWidths(c, widths[c]);
    g.SetBiDiMode(Mode);
}

bool sameRect(const TRect& a, const TRect& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

QImage render(QWidget& w)
{
    QImage img(w.size(), QImage::Format_RGB32);
    w.render(&img);
    return img;
}

void save(const QImage& img, const char* name)
{
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    img.scaled(img.width() * 2, img.height() * 2).save(QStringLiteral(CFG_SCREENS_DIR "/") + name + ".png");
}

}  // namespace

TEST(StringGridBiDi, OnlyRightToLeftMirrorsTheLayout)
{
    TStringGrid g;
    EXPECT_EQ(g.BiDiMode(), bdLeftToRight);
    struct Case {
        TBiDiMode mode;
        bool alignment, reading;
    };
    for (const Case& k : {Case{bdLeftToRight, false, false}, Case{bdRightToLeft, true, true},
                          Case{bdRightToLeftNoAlign, false, true}, Case{bdRightToLeftReadingOnly, false, true}}) {
        SCOPED_TRACE(k.mode);
        TStringGrid m;
        shape(m, k.mode);
        TStringGrid l;
        shape(l, bdLeftToRight);
        EXPECT_EQ(m.UseRightToLeftAlignment(), k.alignment);
        EXPECT_EQ(m.UseRightToLeftReading(), k.reading);
        const TRect r = m.CellRect(1, 1);
        const TRect ltr = l.CellRect(1, 1);
        EXPECT_EQ(r.Left, k.alignment ? 300 - ltr.Right : ltr.Left);
    }
}

TEST(StringGridBiDi, CellRectanglesMirrorAgainstTheClientArea)
{
    TStringGrid ltr, rtl;
    shape(ltr, bdLeftToRight);
    shape(rtl, bdRightToLeft);
    struct Case {
        int col, row;
        TRect expected;  // right to left
    };
    const std::vector<Case> cases = {
        {0, 0, {260, 0, 300, 20}},    // column 0 at the right edge
        {1, 0, {199, 0, 259, 20}},    // its grid line at x 259 between them
        {1, 2, {199, 42, 259, 62}},
        {4, 5, {71, 105, 116, 125}},  // the last column ends 71 pixels from the left edge
        {5, 1, {0, 0, 0, 0}},         // beyond the counts: empty in both modes
        {-1, 1, {0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.col << "," << k.row);
        const TRect r = rtl.CellRect(k.col, k.row);
        EXPECT_TRUE(sameRect(r, k.expected)) << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
        if (!r.IsEmpty()) EXPECT_TRUE(sameRect(r, rtl.MirrorRect(ltr.CellRect(k.col, k.row))));
        EXPECT_TRUE(sameRect(rtl.CellRectUnclipped(k.col, k.row), rtl.MirrorRect(ltr.CellRectUnclipped(k.col, k.row))));
    }
}

TEST(StringGridBiDi, HitTestsFindTheMirroredCells)
{
    TStringGrid g;
    shape(g, bdRightToLeft);
    struct Case {
        int x, y, col, row;
    };
    const std::vector<Case> cases = {
        {299, 0, 0, 0},   // the rightmost pixel
        {260, 10, 0, 0},  // the leftmost pixel of column 0
        {259, 10, 0, 0},  // its trailing grid line, now on its left
        {258, 10, 1, 0},
        {199, 30, 1, 1},
        {198, 30, 1, 1},  // grid line of column 1
        {197, 30, 2, 1},
        {71, 110, 4, 5},
        {70, 110, 4, 5},   // its trailing grid line
        {69, 110, -1, 5},  // the empty area left of the last column
        {0, 10, -1, 0},
        {150, 200, 3, -1},  // below the client area
        {300, 10, -1, 0},   // beyond the client area
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
        int c = -9, r = -9;
        g.MouseToCell(k.x, k.y, c, r);
        EXPECT_EQ(c, k.col);
        EXPECT_EQ(r, k.row);
    }
    // Every pixel of a cell's rectangle hits that cell.
    for (int col = 0; col < 5; ++col) {
        const TRect R = g.CellRect(col, 2);
        for (int x = R.Left; x < R.Right; ++x) {
            int c = -9, r = -9;
            g.MouseToCell(x, R.Top + 3, c, r);
            ASSERT_EQ(c, col) << "x " << x;
        }
    }
}

TEST(StringGridBiDi, TheScrollBarsChangeSidesAndScrollingKeepsTheMirror)
{
    TStringGrid g;
    shape(g, bdRightToLeft);
    g.SetScrollBars(Grids::ssBoth);
    g.SetColCount(12);
    g.SetRowCount(40);
    ASSERT_TRUE(g.VertScrollBarShown());
    ASSERT_TRUE(g.HorzScrollBarShown());
    const int ext = g.VertScrollBar()->width();
    EXPECT_EQ(g.VertScrollBar()->x(), 0) << "the vertical bar on the left";
    EXPECT_EQ(g.HorzScrollBar()->x(), ext);
    EXPECT_TRUE(g.HorzScrollBar()->invertedAppearance()) << "its start at the right";
    EXPECT_EQ(g.CellRect(0, 0).Right, 300) << "column 0 at the right edge of the client area";
    int c = -1, r = -1;
    g.MouseToCell(ext - 1, 30, c, r);
    EXPECT_EQ(c, -1) << "the bar's pixels hold no cell";

    g.SetLeftCol(3);
    const TRect fixed = g.CellRect(0, 1);
    const TRect first = g.CellRect(3, 1);
    EXPECT_EQ(first.Right, fixed.Left - 1) << "the first scrolled column follows the fixed one leftwards";
    EXPECT_TRUE(g.CellRect(1, 1).IsEmpty()) << "scrolled out";
    g.MouseToCell(first.Right - 1, first.Top + 1, c, r);
    EXPECT_EQ(c, 3);

    // Switching back restores the left-to-right sides.
    g.SetBiDiMode(bdLeftToRight);
    EXPECT_EQ(g.VertScrollBar()->x(), 300 - ext);
    EXPECT_EQ(g.HorzScrollBar()->x(), 0);
    EXPECT_FALSE(g.HorzScrollBar()->invertedAppearance());
    EXPECT_EQ(g.CellRect(0, 0).Left, 0);
}

TEST(StringGridBiDi, ArrowKeysMoveTheWayTheyPointOnScreen)
{
    struct Case {
        TBiDiMode mode;
        int key, col;
    };
    const std::vector<Case> cases = {
        {bdLeftToRight, Qt::Key_Right, 3}, {bdLeftToRight, Qt::Key_Left, 1},
        {bdRightToLeft, Qt::Key_Right, 1}, {bdRightToLeft, Qt::Key_Left, 3},
        {bdRightToLeftNoAlign, Qt::Key_Right, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.mode << " key " << k.key);
        TStringGrid g;
        shape(g, k.mode);
        g.SetCol(2);
        g.show();
        QTest::keyClick(&g, static_cast<Qt::Key>(k.key));
        EXPECT_EQ(g.Col(), k.col);
    }
}

TEST(StringGridBiDi, TheEditorLiesOverTheMirroredCellAndFollowsTheSwitch)
{
    TStringGrid g;
    shape(g, bdRightToLeft);
    Grids::TGridOptions o = g.Options();
    o.Include(Grids::goEditing);
    o.Include(Grids::goAlwaysShowEditor);
    g.SetOptions(o);
    g.SetCells(2, 2, "edit me");
    g.show();
    g.MoveColRow(2, 2, true);
    g.ShowEditor();
    ASSERT_TRUE(g.InplaceEditor());
    const TRect R = g.CellRect(2, 2);
    EXPECT_EQ(g.InplaceEditor()->geometry(), QRect(R.Left, R.Top, R.Width(), R.Height()));
    EXPECT_EQ(R.Left, 168);
    g.SetBiDiMode(bdLeftToRight);
    const TRect L = g.CellRect(2, 2);
    EXPECT_EQ(g.InplaceEditor()->geometry(), QRect(L.Left, L.Top, L.Width(), L.Height()));
}

TEST(StringGridBiDi, ClicksSelectTheCellUnderTheMouse)
{
    TStringGrid g;
    shape(g, bdRightToLeft);
    g.show();
    const TRect R = g.CellRect(3, 4);
    QTest::mouseClick(&g, Qt::LeftButton, {}, QPoint(R.Left + 2, R.Top + 2));
    EXPECT_EQ(g.Col(), 3);
    EXPECT_EQ(g.Row(), 4);
}

TEST(StringGridBiDi, ThePaintedGridIsTheMirrorImageWithTextReadingAsWritten)
{
    TStringGrid ltr, rtl;
    for (TStringGrid* g : {&ltr, &rtl}) {
        shape(*g, g == &ltr ? bdLeftToRight : bdRightToLeft);
        g->SetSelection(TGridRect{2, 2, 3, 3});
    }
    // Without text the two pictures are mirror images, pixel for pixel.
    const QImage plainL = render(ltr);
    const QImage plainR = render(rtl);
    EXPECT_EQ(plainR, plainL.mirrored(true, false));

    for (TStringGrid* g : {&ltr, &rtl}) {
        g->SetCells(1, 1, "Ab1");
        g->SetCells(0, 3, "Fix");
    }
    const QImage textL = render(ltr);
    const QImage textR = render(rtl);
    save(textL, "stringgrid_ltr");
    save(textR, "stringgrid_rtl");
    // The text keeps its reading direction: each cell of the mirrored grid shows the same text picture,
    // moved to the cell's other side with the same margin.
    struct Cell {
        int col, row;
    };
    for (const Cell& k : {Cell{1, 1}, Cell{0, 3}}) {
        SCOPED_TRACE(k.col);
        const TRect L = ltr.CellRect(k.col, k.row);
        const TRect R = rtl.CellRect(k.col, k.row);
        // The pixels the text changed, as a box within the cell.
        const auto inkBox = [](const QImage& withText, const QImage& plain, const TRect& cell) {
            QRect box;
            for (int y = cell.Top; y < cell.Bottom; ++y)
                for (int x = cell.Left; x < cell.Right; ++x)
                    if (withText.pixel(x, y) != plain.pixel(x, y)) box |= QRect(x, y, 1, 1);
            return box;
        };
        const QRect inkL = inkBox(textL, plainL, L);
        const QRect inkR = inkBox(textR, plainR, R);
        ASSERT_FALSE(inkL.isEmpty());
        ASSERT_EQ(inkL.size(), inkR.size());
        // The same margin on the other side (up to the glyphs' own side bearings).
        EXPECT_NEAR(inkL.left() - L.Left, R.Right - 1 - inkR.right(), 2);
        EXPECT_LT(inkL.right(), (L.Left + L.Right) / 2 + 8) << "left to right: the text starts on the left";
        EXPECT_GT(inkR.left(), (R.Left + R.Right) / 2 - 8) << "mirrored: the text ends on the right";
        EXPECT_EQ(textL.copy(inkL), textR.copy(inkR)) << "the glyphs are not mirrored";
    }
}
