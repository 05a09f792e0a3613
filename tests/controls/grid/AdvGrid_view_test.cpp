// The grid control over the string-grid base: header lists and their change handlers, the repaint wiring
// of the owned look objects, the Row and TopRow writes, scroll-bar forcing and the default painting.
#include "controls/grid/AdvGrid.h"

#include "common/TestSupport.h"
#include "platform/StdCtrls.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Counts the header-list notifications the grid passes to its descendants.
class CountingGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    // Counts and does not call the base class, so the numbers below are purely the notifications
    // that reach this override.
    void ColumnHeadersChanged() override { ++headerChanges; }
    int headerChanges = 0;
};

TStringList listOf(std::initializer_list<const char*> items)
{
    TStringList l;
    for (const char* i : items) l.Add(QString::fromUtf8(i));
    return l;
}

// Row 0 is filled with "old" and the rest of column 0 with "keep". These marker texts tell the
// tests whether a header write replaced a cell, cleared it or left it alone. The corner cell
// belongs to both and stays "old".
class ViewGrid : public testing::Test {
protected:
    void SetUp() override
    {
        g.SetColCount(5);
        g.SetRowCount(10);
        for (int c = 0; c < 5; ++c) g.SetCells(c, 0, "old");
        for (int r = 0; r < 10; ++r) g.SetCells(0, r, r == 0 ? "old" : "keep");
    }
    CountingGrid g;
};

// --- Header lists ----------------------------------------------------------------------------------------

TEST_F(ViewGrid, WritingColumnHeadersClearsRowZeroFirstAndDecodesEscapes)
{
    // No separate show call follows: assigning the list clears row 0 and writes the entries. Three
    // entries for five columns leave the last two cells empty.
    g.SetColumnHeaders(listOf({"A", "two\\nlines", "C"}));
    EXPECT_EQ(g.Cells(0, 0), "A");
    EXPECT_EQ(g.Cells(1, 0), "two\rlines");
    EXPECT_EQ(g.Cells(2, 0), "C");
    EXPECT_EQ(g.Cells(3, 0), "") << "cleared: no entry for it";
    EXPECT_EQ(g.Cells(4, 0), "");
    // A lower bound, because how many notifications copying a whole list causes is not part of the
    // rule.
    EXPECT_GE(g.headerChanges, 1) << "the copy runs the list's change handler";
}

TEST_F(ViewGrid, ColumnHeadersReachTheHiddenColumnsBeyondColCount)
{
    // Four columns stay displayed, yet entry 4 still has to reach real column 4, which is why the
    // check uses AllCells. Entry 5 has no column at all.
    g.HideColumn(4);
    g.SetColumnHeaders(listOf({"A", "B", "C", "D", "E", "beyond"}));
    EXPECT_EQ(g.AllCells(4, 0), "E");
    EXPECT_EQ(g.Cells(3, 0), "D");
}

TEST_F(ViewGrid, WithoutFixedRowsColumnHeadersWriteNothing)
{
    // Must come before the list is assigned, since it is the assignment that would otherwise clear
    // and rewrite row 0.
    g.SetFixedRows(0);
    g.SetColumnHeaders(listOf({"A"}));
    EXPECT_EQ(g.Cells(0, 0), "old");
    EXPECT_EQ(g.Cells(3, 0), "old") << "nothing cleared either";
    EXPECT_EQ(g.ColumnHeaders().Count(), 1) << "the list is kept";
}

TEST_F(ViewGrid, EditingAHeaderListRewritesTheHeaders)
{
    const int before = g.headerChanges;
    // The edit goes to the grid's own list, and its change handler rewrites the header cells
    // without any further call.
    g.ColumnHeaders().Add("X");
    EXPECT_EQ(g.Cells(0, 0), "X");
    g.ColumnHeaders().Add("Y");
    g.ColumnHeaders().Put(0, "Z");
    EXPECT_EQ(g.Cells(0, 0), "Z");
    EXPECT_EQ(g.Cells(1, 0), "Y");
    // Two Adds and one Put make three changes, each reported a single time.
    EXPECT_EQ(g.headerChanges, before + 3) << "every change of the list is reported once";

    // The empty entry takes position 0, the corner, so that "r1" falls on row 1. Insert at
    // position 2 is an append here, but goes through a different list method.
    g.RowHeaders().Add("");
    g.RowHeaders().Add("r1");
    g.RowHeaders().Insert(2, "r2");
    EXPECT_EQ(g.Cells(0, 1), "r1");
    EXPECT_EQ(g.Cells(0, 2), "r2");
}

TEST_F(ViewGrid, RowHeadersClearColumnZeroOnlyWhileDesigning)
{
    g.SetRowHeaders(listOf({"h", "r1"}));
    EXPECT_EQ(g.Cells(0, 1), "r1");
    EXPECT_EQ(g.Cells(0, 5), "keep") << "at run time the rows beyond the list keep their text";

    // The second constructor argument puts this grid into design mode. It does not use the
    // fixture, so its column 0 has to be filled with the marker text first.
    TZurIrovodUdav d(nullptr, true);
    for (int r = 0; r < d.RowCount(); ++r) d.SetCells(0, r, "keep");
    d.SetRowHeaders(listOf({"h", "r1"}));
    EXPECT_EQ(d.Cells(0, 1), "r1");
    EXPECT_EQ(d.Cells(0, 5), "") << "while designing column 0 is cleared first";
}

TEST(AdvGridView, CopiedHeaderListsKeepTheirOwnHandler)
{
    TZurIrovodUdav a;
    TZurIrovodUdav b;
    a.SetColumnHeaders(listOf({"A"}));
    // The list is copied into b by both routes, the setter and Assign. If either also carried over
    // a's change handler or shared the list, the later edit of a could write into the wrong grid.
    b.SetColumnHeaders(a.ColumnHeaders());
    b.Assign(&a);
    a.ColumnHeaders().Put(0, "changed");
    EXPECT_EQ(a.Cells(0, 0), "changed");
    EXPECT_EQ(b.Cells(0, 0), "A") << "editing one grid's list never writes into the other grid";
}

// --- Look objects repaint the grid -----------------------------------------------------------------------

TEST(AdvGridView, ChangesOfTheOwnedLookObjectsRepaint)
{
    // The name identifies the failing entry. Besides changes of single values, the table includes
    // copying a whole look object, which has to reach the grid as well.
    const std::vector<std::pair<const char*, std::function<void(TZurIrovodUdav&)>>> cases = {
        {"Bands", [](TZurIrovodUdav& g) { g.Bands().SetActive(true); }},
        {"ProgressAppearance value", [](TZurIrovodUdav& g) { g.ProgressAppearance().SetLevel0Color(0x123456); }},
        {"ProgressAppearance copy", [](TZurIrovodUdav& g) { g.SetProgressAppearance(TGridProgressAppearance()); }},
        {"FixedFont", [](TZurIrovodUdav& g) { TFont f; f.SetName("Courier"); g.SetFixedFont(f); }},
        {"ActiveCellFont", [](TZurIrovodUdav& g) { TFont f; f.SetSize(20); g.SetActiveCellFont(f); }},
    };
    for (const auto& [name, change] : cases) {
        // A new grid for each entry keeps one change's repaint from counting for the next. The
        // count is read after construction, as requests made earlier do not matter here.
        TZurIrovodUdav g;
        const int before = g.RepaintRequests();
        change(g);
        EXPECT_GT(g.RepaintRequests(), before) << name;
    }
}

TEST(AdvGridView, ProgressAppearanceIsCopiedByAssignAndRepaintsOnlyOnAChange)
{
    TZurIrovodUdav a;
    TZurIrovodUdav b;
    a.ProgressAppearance().SetSteps(20);
    a.ProgressAppearance().SetUnCompleteColor(clWhite);
    b.Assign(&a);
    EXPECT_EQ(b.ProgressAppearance().Steps(), 20);
    EXPECT_EQ(b.ProgressAppearance().UnCompleteColor(), clWhite);
    const int before = b.RepaintRequests();
    // Steps is already 20 from the Assign, so this write must not ask for a repaint.
    b.ProgressAppearance().SetSteps(20);
    EXPECT_EQ(b.RepaintRequests(), before) << "the same value is no change";
}

// --- Row and TopRow writes -------------------------------------------------------------------------------

TEST(AdvGridView, RowWritesReportEachNewRowOnce)
{
    TZurIrovodUdav g;
    std::vector<std::pair<int, int>> reports;
    g.OnRowUpdate = [&](TObject* Sender, int OldRow, int NewRow) {
        EXPECT_EQ(Sender, &g);
        reports.emplace_back(OldRow, NewRow);
    };
    // The second write of row 3 changes nothing and is not reported. Row 1000 is cut to 9, the
    // last row of a default grid, and the handler sees the cut value: {5, 9}. The first report has
    // -1 as the old row because none was reported before it.
    g.SetRow(3);
    g.SetRow(3);
    g.SetRow(5);
    g.SetRow(1000);
    EXPECT_EQ(g.Row(), 9) << "kept inside the grid";
    const std::vector<std::pair<int, int>> expected{{-1, 3}, {3, 5}, {5, 9}};
    EXPECT_EQ(reports, expected);
}

TEST(AdvGridView, RowWritesFollowTheDisjunctRowSelectionAndASynchronisedGrid)
{
    TZurIrovodUdav a;
    TZurIrovodUdav b;
    a.MouseActions().SetDisjunctRowSelect(true);
    // Each grid follows the other. A row written in a is passed to b, whose own write leads back
    // to a, so the exchange has to stop once the rows agree.
    a.SyncGrid().SetGrid(&b);
    a.SyncGrid().SetSelectionRow(true);
    b.SyncGrid().SetGrid(&a);
    b.SyncGrid().SetSelectionRow(true);
    a.SetRow(4);
    EXPECT_TRUE(a.RowSelect(4));
    EXPECT_EQ(b.Row(), 4);
    // Moving on selects row 6 without clearing row 4: with disjunct selection the flags add up.
    a.SetRow(6);
    EXPECT_TRUE(a.RowSelect(6));
    EXPECT_TRUE(a.RowSelect(4)) << "rows outside the selection keep their flag";
    b.SetRow(2);
    EXPECT_EQ(a.Row(), 2) << "both ways, without an endless loop";
}

// A grid never follows itself: its own SyncGrid ignores it as Grid, set directly or by Assign.
TEST(AdvGridView, AGridsOwnSyncGridIgnoresTheGridItself)
{
    TZurIrovodUdav a;
    TZurIrovodUdav b;
    a.SyncGrid().SetGrid(&a);
    EXPECT_EQ(a.SyncGrid().Grid(), nullptr);
    a.SyncGrid().SetGrid(&b);
    // Refusing itself is not the same as clearing: the grid set before, b, stays in place.
    a.SyncGrid().SetGrid(&a);
    EXPECT_EQ(a.SyncGrid().Grid(), &b);
    // This object belongs to no grid, so it may point at a. That makes it possible to offer a its
    // own address through a copy.
    TSyncGrid pointingAtA;
    pointingAtA.SetGrid(&a);
    pointingAtA.SetSelectionRow(true);
    // Just the Grid part of the copy is refused; SelectionRow is still taken over.
    a.SetSyncGrid(pointingAtA);
    EXPECT_EQ(a.SyncGrid().Grid(), &b);
    EXPECT_TRUE(a.SyncGrid().SelectionRow());
    // The same object is accepted in full by b, because for b the grid it points at is another
    // one.
    b.SetSyncGrid(pointingAtA);
    EXPECT_EQ(b.SyncGrid().Grid(), &a);
}

TEST(AdvGridView, TopRowWritesOutsideTheDataRowsAreIgnored)
{
    TZurIrovodUdav g;
    g.SetRowCount(100);
    g.SetFixedRows(2);
    struct Case {
        int value;
        int expected;
    };
    // The cases run in this order on one grid, so the expected 5 after each refused value is left
    // over from the first case. With 2 fixed rows out of 100, 2 to 99 are accepted. Other values
    // are ignored and not moved to the nearest row, unlike in SetRow.
    const Case cases[] = {{5, 5}, {100, 5}, {1, 5}, {-1, 5}, {2, 2}, {99, 99}};
    for (const Case& c : cases) {
        g.SetTopRow(c.value);
        EXPECT_EQ(g.TopRow(), c.expected) << "TopRow := " << c.value;
    }
}

// --- Scroll bars -----------------------------------------------------------------------------------------

TEST(AdvGridView, ScrollBarAlwaysAppliesAtOnceAndReleasesTheBarsWhenCleared)
{
    TZurIrovodUdav g;
    // So few rows need no vertical scrolling. The forced bar is therefore shown but disabled, and
    // disappears again with saNone.
    g.SetRowCount(3);
    g.SetScrollBarAlways(saBoth);
    EXPECT_TRUE(g.ScrollBarShown(sbVertical));
    EXPECT_TRUE(g.ScrollBarShown(sbHorizontal));
    EXPECT_FALSE(g.ScrollBarEnabled(sbVertical));
    g.SetScrollBarAlways(saNone);
    EXPECT_FALSE(g.ScrollBarShown(sbVertical));
    EXPECT_FALSE(g.ScrollBarShown(sbHorizontal));
    // Now the bar is needed. It must come back enabled, although it was last shown in the disabled
    // state.
    g.SetRowCount(200);
    EXPECT_TRUE(g.ScrollBarShown(sbVertical));
    EXPECT_TRUE(g.ScrollBarEnabled(sbVertical)) << "a bar the grid needs is never left disabled";
}

// --- Default painting ------------------------------------------------------------------------------------

struct Painted {
    // Everything the painting tests sample is collected here, because the grid itself ends with
    // paint() and cannot be asked afterwards.
    QImage image;
    TRect selected;
    TRect fixed;
    TRect header;
    TColor selectionColor;
};

Painted paint(bool noDefaultDraw, const QString& name)
{
    TZurIrovodUdav g;
    g.SetColCount(8);
    g.SetRowCount(20);
    g.SetColumnHeaders(listOf({"", "Name", "Hidden", "Value", "Unit", "Min", "Max", "Note"}));
    for (int r = 1; r < 20; ++r) {
        g.SetCells(0, r, QStringLiteral("%1").arg(r));
        for (int c = 1; c < 8; ++c) g.SetCells(c, r, QStringLiteral("%1.%2").arg(r).arg(c));
    }
    // Hiding makes displayed and real indexes differ, so the painting has to map them. The header
    // cell sampled later, displayed column 1, lies before the hidden column and still shows
    // "Name".
    g.HideColumn(2);
    g.HideRows(3, 4);
    g.HideRow(8);
    // Set after the hiding. The cell sampled as selected, column 3 and row 4, is the middle one of
    // this three by three block.
    g.SetSelection(TGridRect{2, 3, 4, 5});
    g.SetNoDefaultDraw(noDefaultDraw);
    // NoDefaultDraw leaves the cells to an owner draw handler, when there is one.
    if (noDefaultDraw) g.OnDrawCell = [](TObject*, int, int, TRect, TGridDrawState) {};
    g.resize(480, 300);
    g.show();
    const QString path = testsupport::RenderToPng(&g, name);
    // The rectangles come from the grid at the size it was rendered in, so they can be used
    // directly as pixel positions in the image.
    return Painted{QImage(path), g.CellRect(3, 4), g.CellRect(0, 2), g.CellRect(1, 0), g.SelectionColor()};
}

// One pixel is left out on each side so that grid lines and cell edges are not taken for text. An
// empty rectangle gives false, as the loops do not run.
bool hasDarkPixel(const QImage& img, const TRect& r)
{
    for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
        for (int x = r.Left + 1; x < r.Right - 1; ++x)
            if (img.pixelColor(x, y).lightness() < 100) return true;
    return false;
}

TEST(AdvGridView, DefaultPaintingShowsFixedCellsSelectionAndHeaders)
{
    const Painted p = paint(false, "grid_control");
    ASSERT_FALSE(p.image.isNull());
    ASSERT_FALSE(p.selected.IsEmpty());
    // Bottom is exclusive and the grid line takes the last pixel row, so Bottom - 2 is the lowest
    // row that carries the cell's own colour.
    EXPECT_EQ(p.image.pixelColor((p.selected.Left + p.selected.Right) / 2, p.selected.Bottom - 2),
              platform::ToQColor(p.selectionColor));
    // The default look's fixed cells run from white at the top to the button face at the bottom (sampled
    // inside the cell's 3-D edges).
    const QColor face = platform::ToQColor(clBtnFace);
    const QColor top = p.image.pixelColor(p.fixed.Left + 4, p.fixed.Top + 3);
    const QColor bottom = p.image.pixelColor(p.fixed.Left + 4, p.fixed.Bottom - 3);
    EXPECT_GT(top.red(), bottom.red());
    // The sample lies slightly above the end of the gradient, so a small difference from the
    // button face is allowed.
    EXPECT_LE(std::abs(bottom.red() - face.red()), 3);
    EXPECT_EQ(bottom.red(), bottom.blue());
    EXPECT_TRUE(hasDarkPixel(p.image, p.header)) << "the header text is drawn";
}

TEST(AdvGridView, NoDefaultDrawLeavesTheCellsToTheOwnerDraw)
{
    // The handler installed by paint() draws nothing, so neither the highlight nor the header text
    // may appear at the places where the default painting puts them.
    const Painted p = paint(true, "grid_control_nodefault");
    ASSERT_FALSE(p.image.isNull());
    EXPECT_NE(p.image.pixelColor((p.selected.Left + p.selected.Right) / 2, p.selected.Bottom - 2),
              platform::ToQColor(clHighlight));
    EXPECT_FALSE(hasDarkPixel(p.image, p.header)) << "no text without the default painting";
}

}  // namespace

// --- Merged ranges -----------------------------------------------------------------------------------------

// A merged range answers, from every one of its cells, the rectangle reaching from its first cell's top-left
// to its last cell's bottom-right as they were before the merge (right and bottom exclusive, the grid lines
// between its cells inside), and paints exactly that.
TEST(AdvGridView, AMergedRangeIsTheUnionOfItsFirstAndLastCells)
{
    // The spans count the first cell too, so 1 and 1 is a range of a single cell. leftCol is the
    // first scrolled column shown.
    struct Case {
        const char* what;
        int c, r, spanX, spanY;
        int lineWidth;
        int leftCol;
    };
    const Case cases[] = {
        {"two columns", 2, 2, 2, 1, 1, 1},
        {"three rows", 3, 3, 1, 3, 1, 1},
        {"a block", 2, 4, 3, 2, 1, 1},
        {"one cell", 4, 2, 1, 1, 1, 1},
        {"in the fixed row", 2, 0, 3, 1, 1, 1},
        {"in the fixed column", 0, 3, 1, 2, 1, 1},
        {"wide grid lines", 2, 2, 2, 2, 2, 1},
        {"no grid lines", 2, 2, 2, 2, 0, 1},
        {"scrolled sideways", 3, 2, 2, 2, 1, 2},
    };
    // Turns a rectangle into text so that a failed comparison prints its coordinates.
    const auto show = [](const TRect& r) {
        return QStringLiteral("(%1,%2,%3,%4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom).toStdString();
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TZurIrovodUdav g;
        g.SetColCount(8);
        g.SetRowCount(12);
        g.SetGridLineWidth(k.lineWidth);
        // Unequal sizes, so that a range of other columns or rows would show.
        for (int c = 0; c < 8; ++c) g.SetColWidths(c, 40 + 7 * c);
        for (int r = 0; r < 12; ++r) g.SetRowHeights(r, 18 + 3 * r);
        g.resize(600, 420);
        g.show();
        // Scrolling moves the cells, so it has to be done before any rectangle is measured.
        g.SetLeftCol(k.leftCol);
        // For "a block", 2 + 3 - 1 = 4 and 4 + 2 - 1 = 5, so the last cell is column 4, row 5.
        const int lastC = k.c + k.spanX - 1, lastR = k.r + k.spanY - 1;
        // Measured before the merge; afterwards both calls would answer the rectangle of the whole
        // range and the expectation would prove itself.
        const TRect first = g.CellRect(k.c, k.r), last = g.CellRect(lastC, lastR);
        ASSERT_FALSE(first.IsEmpty());
        ASSERT_FALSE(last.IsEmpty());
        const TRect want{first.Left, first.Top, last.Right, last.Bottom};
        const TPoint wantSize{want.Right - want.Left, want.Bottom - want.Top};
        g.MergeCells(k.c, k.r, k.spanX, k.spanY);
        for (int c = k.c; c <= lastC; ++c)
            for (int r = k.r; r <= lastR; ++r) {
                EXPECT_EQ(show(g.CellRect(c, r)), show(want)) << "cell " << c << "," << r;
                EXPECT_EQ(g.CellSize(c, r), wantSize) << "cell " << c << "," << r;
            }

        // Painted: the range's colour covers its rectangle up to its own grid lines.
        g.SetColors(k.c, k.r, clRed);
        const QImage img(testsupport::RenderToPng(&g, QStringLiteral("grid_merged_range")));
        ASSERT_FALSE(img.isNull());
        const QColor red = platform::ToQColor(clRed);
        // The bounds start inside out, so the first red pixel sets all four. If no red is found,
        // right and bottom stay -1 and the comparisons fail. Adding 1 makes them exclusive, like
        // the rectangle's.
        int left = img.width(), top = img.height(), right = -1, bottom = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == red) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x + 1);
                    bottom = std::max(bottom, y + 1);
                }
        // The range's own grid lines lie on its last columns and rows of pixels: the line width of a normal
        // cell (none at width 0), one pixel for a fixed one.
        const int line = k.r < g.FixedRows() || k.c < g.FixedCols() ? 1 : k.lineWidth;
        EXPECT_EQ(right, want.Right - line);
        EXPECT_EQ(bottom, want.Bottom - line);
        // Fixed cells draw their raised edge over the first pixels; elsewhere the colour starts at the edge.
        const int edge = k.r < g.FixedRows() || k.c < g.FixedCols() ? 2 : 0;
        // The left and top sides are checked as a span, not a single value. For normal cells the
        // edge is 0, which makes the two comparisons an exact match.
        EXPECT_GE(left, want.Left);
        EXPECT_LE(left, want.Left + edge);
        EXPECT_GE(top, want.Top);
        EXPECT_LE(top, want.Top + edge);
    }
}
