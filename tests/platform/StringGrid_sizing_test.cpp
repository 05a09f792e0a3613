// The string grid's sizing of columns and rows by dragging their edges, driven by real mouse and key events:
// which edge a press takes, the line that follows the pointer, the size on release (mirrored right to left,
// never below the minimum), the one change step, cancelling by Escape or by losing the focus, and the split
// cursors. The line is rendered to screens/ and checked there.
#include "platform/StringGrid.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <vector>

namespace {

// Counts the change steps and remembers the state they ran in; may refuse sizing like a descendant grid.
class ProbeGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;
    int colSteps = 0;
    int rowSteps = 0;
    int cancels = 0;
    // Shows whether the grid is still in its sizing state when the step runs; the tests expect
    // gsColSizing there and gsNormal only afterwards.
    std::vector<Grids::TGridState> stepStates;
    // Column for which CalcSizingState() refuses sizing; -1 stands for none.
    int refuseCol = -1;

protected:
    void ColWidthsChanged() override
    {
        ++colSteps;
        stepStates.push_back(GridState());
    }
    void RowHeightsChanged() override
    {
        ++rowSteps;
        stepStates.push_back(GridState());
    }
    void SizingCancelled() override { ++cancels; }
    void CalcSizingState(int X, int Y, Grids::TGridState& State, int& Index, int& Pos, int& Ofs) override
    {
        // The base computation has to run first, since the veto looks at the state and index it
        // finds. Turning these back to gsNormal and -1 makes the press an ordinary one.
        TStringGrid::CalcSizingState(X, Y, State, Index, Pos, Ofs);
        if (State == Grids::gsColSizing && Index == refuseCol) {
            State = Grids::gsNormal;
            Index = -1;
        }
    }
};

// 5 columns (40, 60, 30, 50, 45) and 6 rows of 20 with lines of 1, one fixed row and column, no scroll
// bars, 300 x 160. Column edges (the line pixel after each column, left to right) lie at 40, 101, 132, 183
// and 229; row edges at 20, 41, 62, 83, 104 and 125.
class SizingGrid : public ::testing::Test {
public:
    QWidget win;
    ProbeGrid* g = nullptr;
    QLineEdit* other = nullptr;

    void SetUp() override
    {
        win.resize(320, 200);
        g = new ProbeGrid(&win);
        // Without bars the cell area keeps the full 300 x 160 pixels; the right-to-left test
        // mirrors its positions about that width.
        g->SetScrollBars(Grids::ssNone);
        g->setGeometry(0, 0, 300, 160);
        g->SetColCount(5);
        g->SetRowCount(6);
        g->SetDefaultRowHeight(20);
        const int widths[] = {40, 60, 30, 50, 45};
        // Each edge is the column's start plus its width: column 1 starts at 41 and is 60 wide, so
        // its line is at 101; column 2 starts at 102 and ends at 132. Changing a width here moves
        // the press points in the tests.
        for (int c = 0; c < 5; ++c) g->SetColWidths(c, widths[c]);
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 6; ++r) g->SetCells(c, r, QString::number(c) + QLatin1Char(',') + QString::number(r));
        // Gives the focus somewhere to go in the cancelling test; it lies below the grid, which
        // ends at 160.
        other = new QLineEdit(&win);
        other->setGeometry(0, 170, 100, 24);
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        win.activateWindow();
        // The focus only really arrives in an active window, and cancelling by losing the focus
        // depends on the grid having had it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        g->setFocus();
        QCoreApplication::processEvents();
        // Setting up the grid may have run change steps of its own; from here on only what the
        // test does is counted.
        g->colSteps = g->rowSteps = g->cancels = 0;
        g->stepStates.clear();
    }
    void options(std::initializer_list<Grids::TGridOption> on)
    {
        Grids::TGridOptions o = g->Options();
        // Both sizing options are taken out first, so a second call replaces the choice of the
        // first; all other options stay as they are.
        o.Exclude(Grids::goColSizing);
        o.Exclude(Grids::goRowSizing);
        for (const Grids::TGridOption x : on) o.Include(x);
        g->SetOptions(o);
    }
    std::vector<int> widths() const
    {
        std::vector<int> w;
        for (int c = 0; c < g->ColCount(); ++c) w.push_back(g->ColWidths(c));
        return w;
    }
    std::vector<int> heights() const
    {
        std::vector<int> h;
        for (int r = 0; r < g->RowCount(); ++r) h.push_back(g->RowHeights(r));
        return h;
    }
    void press(QPoint p) { QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, p); }
    void move(QPoint p)
    {
        QTest::mouseMove(g, p);
        // Lets pending repaints and other posted events finish before the test looks at the line
        // or the cursor.
        QCoreApplication::processEvents();
    }
    void release(QPoint p) { QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, p); }
    void drag(QPoint from, QPoint to)
    {
        press(from);
        move(QPoint((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
        move(to);
        release(to);
    }
};

QImage render(QWidget* w)
{
    // The image has the widget's size, so a point in widget coordinates can be used directly as a
    // pixel position.
    QImage img(w->size(), QImage::Format_RGB32);
    w->render(&img);
    return img;
}

}  // namespace

// --- Which edge a press takes --------------------------------------------------------------------------------

TEST_F(SizingGrid, ADragOnAHeaderEdgeSizesTheColumnLeftOfItByTheDistanceMoved)
{
    struct Case {
        const char* what;
        QPoint at;
        int dx;
        int sized;  // -1: no sizing
    };
    // The edge of column 1 is at 101 and reaches 3 pixels either way, so 98 and 104 take it and
    // 105 does not. The press at 231 is 2 past the last edge, 229.
    const Case cases[] = {
        {"on the edge line", {101, 10}, 25, 1},
        {"3 pixels before it", {98, 10}, 25, 1},
        {"3 pixels after it", {104, 10}, -20, 1},
        {"4 pixels after it: inside the next column", {105, 10}, 25, -1},
        {"the fixed column's edge", {40, 5}, 15, 0},
        {"the last column's edge, beyond the cells", {231, 10}, 30, 4},
        {"below the fixed rows", {101, 30}, 25, -1},
        {"one pixel before a narrow column's edge", {131, 10}, 10, 2},
    };
    options({Grids::goColSizing});
    const std::vector<int> before = widths();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Restores the widths the case before has changed. This must come before the counter is
        // cleared, as setting widths may run the step too.
        for (int c = 0; c < 5; ++c) g->SetColWidths(c, before[c]);
        g->colSteps = 0;
        g->stepStates.clear();
        press(k.at);
        EXPECT_EQ(g->GridState() == Grids::gsColSizing, k.sized >= 0);
        EXPECT_EQ(g->SizingIndex(), k.sized);
        move(k.at + QPoint(k.dx / 2, 0));
        // The pointer also drifts 3 pixels down, which must not change the width.
        move(k.at + QPoint(k.dx, 3));
        release(k.at + QPoint(k.dx, 3));
        EXPECT_EQ(g->GridState(), Grids::gsNormal);
        std::vector<int> want = before;
        // Only the distance moved counts, not where on the edge the press was: pressed at 98 and
        // moved by 25, column 1 goes from 60 to 85, not to 82.
        if (k.sized >= 0) want[k.sized] += k.dx;
        EXPECT_EQ(widths(), want) << "only the sized column changes";
        EXPECT_EQ(g->colSteps, k.sized >= 0 ? 1 : 0);
        if (k.sized >= 0) {
            EXPECT_EQ(g->stepStates, std::vector<Grids::TGridState>{Grids::gsColSizing});
        }
    }
}

TEST_F(SizingGrid, ADragOnARowEdgeInTheFixedColumnSizesThatRow)
{
    struct Case {
        const char* what;
        QPoint at;
        int dy;
        int sized;
    };
    // The row edges used are at 41 and 20, so the press at 22 is 2 pixels off. The fixed column is
    // 40 wide, which puts x = 60 outside it.
    const Case cases[] = {
        {"row 1's bottom edge", {20, 41}, 19, 1},
        {"the fixed row's edge", {10, 22}, 8, 0},
        {"the same edge outside the fixed column", {60, 41}, 19, -1},
    };
    options({Grids::goRowSizing});
    const std::vector<int> before = heights();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (int r = 0; r < 6; ++r) g->SetRowHeights(r, before[r]);
        g->rowSteps = 0;
        // Moves 5 pixels sideways as well, which must not count: row 1 becomes 20 + 19 = 39 high.
        drag(k.at, k.at + QPoint(5, k.dy));
        std::vector<int> want = before;
        if (k.sized >= 0) want[k.sized] += k.dy;
        EXPECT_EQ(heights(), want);
        EXPECT_EQ(g->rowSteps, k.sized >= 0 ? 1 : 0);
        EXPECT_EQ(g->colSteps, 0) << "a row sizing leaves the columns alone";
    }
}

TEST_F(SizingGrid, WithoutTheSizingOptionsAnEdgePressIsAnOrdinaryPress)
{
    struct Case {
        const char* what;
        // The list only points at its elements; they live as long as cases because the table is
        // initialised as a plain aggregate. A constructor in Case would end that.
        std::initializer_list<Grids::TGridOption> on;
        QPoint at;
        QPoint to;
    };
    const Case cases[] = {
        {"column edge, only row sizing on", {Grids::goRowSizing}, {101, 10}, {140, 10}},
        {"row edge, only column sizing on", {Grids::goColSizing}, {20, 41}, {20, 80}},
        {"column edge, neither", {}, {101, 10}, {140, 10}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        options(k.on);
        const std::vector<int> w = widths();
        const std::vector<int> h = heights();
        press(k.at);
        EXPECT_EQ(g->GridState(), Grids::gsNormal);
        // Being on an edge depends on the option as well as on the place: the same point is a
        // sizing edge once its option is on.
        EXPECT_FALSE(g->IsOnSizingEdge(k.at.x(), k.at.y()));
        move(k.to);
        release(k.to);
        EXPECT_EQ(widths(), w);
        EXPECT_EQ(heights(), h);
        EXPECT_TRUE(g->SizingLinesCol().empty() && g->SizingLinesRow().empty());
    }
}

TEST_F(SizingGrid, AVetoFromTheSizingComputationLeavesThePressOrdinary)
{
    options({Grids::goColSizing});
    g->refuseCol = 1;
    // IsOnSizingEdge() answers without the veto, while SizingStateAt() takes it into account, so
    // the two differ here.
    EXPECT_TRUE(g->IsOnSizingEdge(101, 10)) << "the edge itself is there";
    EXPECT_EQ(g->SizingStateAt(101, 10), Grids::gsNormal);
    const std::vector<int> w = widths();
    drag({101, 10}, {150, 10});
    EXPECT_EQ(widths(), w);
    EXPECT_EQ(g->colSteps, 0);
    // Presses on the edge of column 2 and moves 18 pixels, from 132 to 150, which widens it from
    // 30 to 48.
    drag({132, 10}, {150, 10});
    EXPECT_EQ(g->ColWidths(2), 30 + 18) << "the other columns still size";
}

// --- Size on release --------------------------------------------------------------------------------------

TEST_F(SizingGrid, TheSizeNeverGoesBelowTheMinimumAndTheLineStopsThere)
{
    struct Case {
        const char* what;
        bool rows;
        QPoint at;
        QPoint to;
        int index;
    };
    // Without a limit the sizes would be 60 - 101 = -41 for column 1, 30 - 30 = 0 for column 2 and
    // 20 - 102 = -82 for row 2.
    const Case cases[] = {
        {"column dragged across its own start", false, {101, 10}, {0, 10}, 1},
        {"column dragged to its start", false, {132, 10}, {102, 10}, 2},
        {"row dragged above the grid", true, {20, 62}, {20, -40}, 2},
    };
    options({Grids::goColSizing, Grids::goRowSizing});
    const std::vector<int> w = widths();
    const std::vector<int> h = heights();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (int c = 0; c < 5; ++c) g->SetColWidths(c, w[c]);
        for (int r = 0; r < 6; ++r) g->SetRowHeights(r, h[r]);
        press(k.at);
        move(k.to);
        // Asks, with the button still down, for the size a release at this point would give; the
        // release below must agree with it.
        EXPECT_EQ(g->SizingSizeAt(k.to.x(), k.to.y()), TStringGrid::MinSizingSize);
        // Takes the cell in the fixed row or column, whose start plus the minimum is where the
        // line has to stop.
        const TRect cell = g->CellRect(k.rows ? 0 : k.index, k.rows ? k.index : 0);
        if (k.rows)
            EXPECT_EQ(g->SizingLinesRow(), std::vector<int>{cell.Top + TStringGrid::MinSizingSize});
        else
            EXPECT_EQ(g->SizingLinesCol(), std::vector<int>{cell.Left + TStringGrid::MinSizingSize});
        release(k.to);
        EXPECT_EQ(k.rows ? g->RowHeights(k.index) : g->ColWidths(k.index), TStringGrid::MinSizingSize);
    }
}

TEST_F(SizingGrid, RightToLeftSizesTheMirroredEdgeAndGrowsLeftwards)
{
    options({Grids::goColSizing});
    g->SetBiDiMode(bdRightToLeft);
    // Column 1 covers client pixels 199..258 mirrored (layout 41..100); its trailing edge, the layout pixel
    // 101, shows at client 300 - 1 - 101 = 198.
    const TRect r1 = g->CellRect(1, 0);
    ASSERT_EQ(r1.Left, 199);
    ASSERT_EQ(r1.Right, 259);
    EXPECT_TRUE(g->IsOnSizingEdge(198, 10));
    EXPECT_FALSE(g->IsOnSizingEdge(101, 10)) << "the left-to-right edge position is no edge here";
    press({198, 10});
    ASSERT_EQ(g->SizingIndex(), 1);
    move({178, 10});
    EXPECT_EQ(g->SizingLinesCol(), std::vector<int>{178});
    // The pointer went 20 pixels left of the edge at 198, and mirrored that adds to the width: 60
    // + 20 = 80.
    EXPECT_EQ(g->SizingSizeAt(178, 10), 80);
    const QImage shown = render(g);
    testsupport::RenderToPng(g, QStringLiteral("stringgrid_column_sizing_rtl"));
    int dark = 0;
    // Starts at 126, below the line of the last row, so only the sizing line can be dark here. It
    // is dotted, so a number well under the 34 pixels looked at is enough.
    for (int y = 126; y < 160; ++y) dark += shown.pixelColor(178, y).lightness() < 60;
    EXPECT_GT(dark, 6) << "the line stands left of the mirrored column, below the cells too";
    release({178, 10});
    EXPECT_EQ(g->ColWidths(1), 80) << "dragging leftwards widens a right-to-left column";
    // The right side stays at 259 while the column grows, so the left is 259 - 80 = 179 and the
    // edge to press next is at 178.
    EXPECT_EQ(g->CellRect(1, 0).Left, 179);
    drag({178, 10}, {230, 10});
    // From 178 to 230 is 52 pixels to the right, which narrows the mirrored column from 80 to 28.
    EXPECT_EQ(g->ColWidths(1), 28);
}

TEST_F(SizingGrid, AReleaseWithoutMovingStillEndsTheSizingWithOneChangeStep)
{
    options({Grids::goColSizing});
    press({101, 10});
    // The width stays the same, yet the release ends a sizing, and that runs the change step once
    // even for a distance of 0.
    release({101, 10});
    EXPECT_EQ(g->ColWidths(1), 60);
    EXPECT_EQ(g->colSteps, 1);
    EXPECT_EQ(g->GridState(), Grids::gsNormal);
    // A right button during the drag neither ends nor disturbs it.
    press({101, 10});
    QTest::mousePress(g, Qt::RightButton, Qt::NoModifier, QPoint(120, 10));
    QTest::mouseRelease(g, Qt::RightButton, Qt::NoModifier, QPoint(120, 10));
    EXPECT_EQ(g->GridState(), Grids::gsColSizing);
    move({121, 10});
    release({121, 10});
    // Measured from the left press at 101 to 121, so the right click at 120 in between has not
    // shifted the start: 60 + 20 = 80.
    EXPECT_EQ(g->ColWidths(1), 80);
}

// --- Cancelling ---------------------------------------------------------------------------------------------

TEST_F(SizingGrid, EscapeOrLosingTheFocusEndsTheSizingWithoutAChange)
{
    struct Case {
        const char* what;
        // Gets the whole fixture, since one way of cancelling needs the line edit and the others
        // the grid.
        std::function<void(SizingGrid&)> cancel;
    };
    const Case cases[] = {
        {"Escape", [](SizingGrid& t) { QTest::keyClick(t.g, Qt::Key_Escape); }},
        {"the focus goes elsewhere",
         [](SizingGrid& t) {
             t.other->setFocus();
             QCoreApplication::processEvents();
         }},
        {"the grid is hidden",
         [](SizingGrid& t) {
             // Hiding is what ends the sizing; the grid is shown and focused again so that the
             // rest of the case works on a visible one.
             t.g->hide();
             t.g->show();
             t.g->setFocus();
         }},
        {"asked to", [](SizingGrid& t) { t.g->CancelSizing(); }},
    };
    options({Grids::goColSizing, Grids::goRowSizing});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The cases share one grid and may leave it without the focus, so each starts by showing
        // and focusing it again.
        g->show();
        g->setFocus();
        QCoreApplication::processEvents();
        g->colSteps = g->cancels = 0;
        press({101, 10});
        move({150, 10});
        ASSERT_EQ(g->SizingLinesCol().size(), 1u);
        k.cancel(*this);
        EXPECT_EQ(g->GridState(), Grids::gsNormal);
        EXPECT_EQ(g->SizingIndex(), -1);
        EXPECT_TRUE(g->SizingLinesCol().empty()) << "the line goes with the sizing";
        EXPECT_EQ(g->cancels, 1);
        // The button comes up only after the cancel. Taken as the end of a sizing, it would widen
        // column 1 by 49 to 109 and run a change step.
        release({150, 10});
        EXPECT_EQ(g->ColWidths(1), 60);
        EXPECT_EQ(g->colSteps, 0);
    }
    // Escape without a sizing stays an ordinary key.
    g->show();
    g->setFocus();
    g->cancels = 0;
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_EQ(g->cancels, 0);
}

// --- Line and cursor ----------------------------------------------------------------------------------------

TEST_F(SizingGrid, TheDottedLineFollowsThePointerAcrossTheGrid)
{
    options({Grids::goColSizing, Grids::goRowSizing});
    press({101, 10});
    EXPECT_EQ(g->SizingLinesCol(), std::vector<int>{101}) << "shown at the edge at once";
    // Leaves the header on purpose: a sizing that has begun goes on wherever the pointer is, and
    // only x places the line.
    move({160, 50});
    EXPECT_EQ(g->SizingLinesCol(), std::vector<int>{160}) << "one line, where the pointer is";
    const QImage img = render(&win);
    testsupport::RenderToPng(&win, QStringLiteral("stringgrid_column_sizing_line"));
    // Dotted: dark pixels down the line's column, with gaps, over header, cells and the empty area.
    int dark = 0;
    int light = 0;
    for (int y = 0; y < 150; ++y) {
        const QColor c = img.pixelColor(160, y);
        (c.lightness() < 60 ? dark : light)++;
    }
    EXPECT_GT(dark, 30);
    EXPECT_GT(light, 30) << "a dotted, not a solid line";
    // Checked at y = 130, below the last row, where no cell text or grid line can darken the
    // neighbouring pixel.
    EXPECT_GT(img.pixelColor(161, 130).lightness(), 200) << "one pixel wide";
    release({160, 50});
    EXPECT_TRUE(g->SizingLinesCol().empty());
    QCoreApplication::processEvents();
    const QImage after = render(&win);
    int left = 0;
    // After the release column 1 itself ends at 160, so its own grid line runs there through the
    // cells. Only the pixels below them can show a left-over sizing line.
    for (int y = 125; y < 150; ++y) left += after.pixelColor(160, y).lightness() < 60;
    EXPECT_EQ(left, 0) << "no trace of the line below the cells after the release";
}

TEST_F(SizingGrid, TheSplitCursorsShowOverSizingEdgesAndWhileSizing)
{
    struct Case {
        const char* what;
        QPoint at;
        Qt::CursorShape shape;
    };
    // The first two points are one pixel past the edges at 101 and 41. The point at 70 is far from
    // both sides of column 1, and the last is on a column edge but outside the fixed row.
    const Case cases[] = {
        {"column edge in the header", {102, 10}, Qt::SplitHCursor},
        {"row edge in the fixed column", {20, 42}, Qt::SplitVCursor},
        {"inside a header cell", {70, 10}, Qt::ArrowCursor},
        {"a column edge below the header", {101, 60}, Qt::ArrowCursor},
    };
    options({Grids::goColSizing, Grids::goRowSizing});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Arrives from one pixel below, so the second move is a real change of place even if the
        // pointer was already there.
        QTest::mouseMove(g, k.at + QPoint(0, 1));
        QTest::mouseMove(g, k.at);
        QCoreApplication::processEvents();
        EXPECT_EQ(g->cursor().shape(), k.shape);
    }
    press({101, 10});
    // The point 200,90 is among the cells and near no edge, so the cursor can only come from the
    // sizing that is running.
    move({200, 90});
    EXPECT_EQ(g->cursor().shape(), Qt::SplitHCursor) << "the split cursor stays for the whole drag";
    release({200, 90});
}
