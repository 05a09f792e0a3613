// The string grid's own moving of columns and rows by dragging their header cells, driven by real mouse
// events: what moves where (and with which event), what never starts a move, the drop line, scrolling from
// outside the view, and every way of ending a move without moving.
#include "platform/StringGrid.h"

#include "common/GridPoints.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives column and row moves of a string grid with QTest mouse events and checks the cells,
// sizes, reported moves, state and drop line that result. The fixture fills each cell with its own
// storage column and row, so the text found at a place tells which line came there. Its drag()
// chains press, two moves and a release, while tests that look at a move halfway make those calls
// one by one. Tests with several cases call SetUp() again to replace the grid, so positions and
// contents must be read from g after that call.
QString at(int c, int r)
{
    return QStringLiteral("%1,%2").arg(c).arg(r);
}

class MovingGrid : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(420, 260);
        // On a repeated SetUp() the new grid is built before the assignment destroys the old one,
        // which then takes itself off the window's list of children.
        owned = std::make_unique<TStringGrid>(&win);
        g = owned.get();
        // Needed because SetUp() also runs in the middle of a test; moves reported by an earlier
        // case would spoil the count of the next.
        columnMoves.clear();
        g->SetBounds(0, 0, 400, 240);
        g->SetColCount(6);
        g->SetRowCount(8);
        g->SetDefaultColWidth(60);
        g->SetDefaultRowHeight(22);
        // Gives each column a width of its own, 50 to 55, so a width found elsewhere after a move
        // shows which column brought it.
        for (int c = 0; c < g->ColCount(); ++c) g->SetColWidths(c, 50 + c);
        // Runs over the storage counts rather than the displayed ones, so a column hidden later
        // has its text too.
        for (int r = 0; r < g->StorageRowCount(); ++r)
            for (int c = 0; c < g->StorageColCount(); ++c) g->SetStorageCells(c, r, at(c, r));
        g->SetOptions(g->Options() + Grids::TGridOptions{Grids::goColMoving, Grids::goRowMoving});
        g->OnColumnMoved = [this](TObject*, int From, int To) { columnMoves.emplace_back(From, To); };
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    }
    QPoint centre(int c, int r) const { return testsupport::CellCentre(*g, c, r); }
    void press(QPoint p) { QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, p); }
    void moveTo(QPoint p) { QTest::mouseMove(g, p); }
    void release(QPoint p) { QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, p); }
    // Goes by way of the halfway point, so the grid sees the pointer travel before it reaches the
    // target and the button is released there.
    void drag(QPoint from, QPoint to)
    {
        press(from);
        moveTo(QPoint((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
        moveTo(to);
        release(to);
    }
    // Takes a storage column, as Cells() does, while centre() takes a displayed one; the two
    // differ once a column is hidden.
    std::vector<QString> column(int storageCol) const
    {
        std::vector<QString> out;
        for (int r = 0; r < g->RowCount(); ++r) out.push_back(g->Cells(storageCol, r));
        return out;
    }
    std::vector<QString> row(int r) const
    {
        std::vector<QString> out;
        for (int c = 0; c < g->StorageColCount(); ++c) out.push_back(g->Cells(c, r));
        return out;
    }
    // Must stay declared before owned: members are destroyed in reverse order, so the grid goes
    // first and the window does not delete it a second time as its child.
    QWidget win;
    // A case that starts afresh replaces the grid.
    std::unique_ptr<TStringGrid> owned;
    TStringGrid* g = nullptr;
    std::vector<std::pair<int, int>> columnMoves;
};

// --- What moves where --------------------------------------------------------------------------------------

TEST_F(MovingGrid, AHeaderDragMovesTheColumnWithItsCellsAndReportsItOnce)
{
    struct Case {
        int from, to;
    };
    // Covers both directions, with 1 as the first column after the fixed one and 5 as the last of
    // the six.
    for (const Case c : {Case{2, 4}, Case{4, 2}, Case{1, 5}, Case{5, 1}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        SetUp();
        const std::vector<QString> moved = column(c.from);
        const int width = g->ColWidths(c.from);
        // The release is over row 3, not the header, since after the press only the column under
        // the pointer decides.
        drag(centre(c.from, 0), centre(c.to, 3));
        EXPECT_EQ(column(c.to), moved);
        EXPECT_EQ(g->ColWidths(c.to), width) << "the width travels with the column";
        // The columns in between shift one place towards the old place.
        const int step = c.from < c.to ? 1 : -1;
        // For 2 -> 4, place 2 now holds old column 3 and place 3 old column 4; for 4 -> 2, place 4
        // holds old 3 and place 3 old 2. The loop stops before c.to, which holds the moved column.
        for (int k = c.from; k != c.to; k += step) EXPECT_EQ(g->Cells(k, 0), at(k + step, 0));
        ASSERT_EQ(columnMoves.size(), 1u);
        EXPECT_EQ(columnMoves[0], std::make_pair(c.from, c.to));
        EXPECT_EQ(g->GridState(), Grids::gsNormal);
        // With no move running there is no drop position, which reads as -1.
        EXPECT_EQ(g->MovePos(), -1);
    }
}

TEST_F(MovingGrid, ARowHeaderDragMovesTheRow)
{
    struct Case {
        int from, to;
    };
    for (const Case c : {Case{2, 5}, Case{6, 1}, Case{1, 7}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        SetUp();
        const std::vector<QString> moved = row(c.from);
        const int height = 30;
        // Set to 30 against the default of 22 so that the height can be recognised at the new
        // place.
        g->SetRowHeights(c.from, height);
        drag(centre(0, c.from), centre(2, c.to));
        EXPECT_EQ(row(c.to), moved);
        EXPECT_EQ(g->RowHeights(c.to), height);
        EXPECT_TRUE(columnMoves.empty());
    }
}

TEST_F(MovingGrid, AColumnDragOverHiddenColumnsMovesTheStorageColumnsOfTheDisplayedOnes)
{
    // Storage column 2 hidden: displayed 2 is storage 3, displayed 4 is storage 5.
    g->SetColHidden(2, true);
    // Presses on displayed positions 2 and 4, while the reported pair and Cells() below count
    // storage columns, hence 3 and 5.
    drag(centre(2, 0), centre(4, 0));
    ASSERT_EQ(columnMoves.size(), 1u);
    EXPECT_EQ(columnMoves[0], std::make_pair(3, 5));
    EXPECT_EQ(g->Cells(5, 1), at(3, 1));
    EXPECT_EQ(g->Cells(2, 1), at(2, 1)) << "the hidden column before the moved one stays";
}

TEST_F(MovingGrid, TheDropPositionFollowsThePointerAndStaysOnScrollableLines)
{
    // The press alone starts the move, with the pressed column as its own drop position, before
    // the pointer has moved at all.
    press(centre(3, 0));
    EXPECT_EQ(g->GridState(), Grids::gsColMoving);
    EXPECT_EQ(g->MovePos(), 3);
    struct Step {
        QPoint to;
        int pos;
    };
    // All steps belong to one press, so each position must follow from the latest pointer place
    // and not from the ones before.
    const Step steps[] = {
        {centre(5, 0), 5},
        {centre(4, 6), 4},                   // any row: only the column counts
        {centre(0, 0), 1},                   // over the fixed column: the first scrollable one in view
        {QPoint(-30, 10), 1},                // left of the grid
        {QPoint(g->width() + 50, 10), 5},    // right of the grid: the last column
        {QPoint(centre(2, 0).x(), 900), 2},  // far below: still the column under the pointer
    };
    for (const Step& s : steps) {
        moveTo(s.to);
        EXPECT_EQ(g->MovePos(), s.pos) << s.to.x() << "," << s.to.y();
    }
    release(centre(2, 0));
    EXPECT_EQ(g->Cells(2, 0), at(3, 0));
}

// --- What never starts a move ------------------------------------------------------------------------------

TEST_F(MovingGrid, PressesThatDoNotStartAMove)
{
    struct Case {
        const char* what;
        std::function<void(TStringGrid&)> setup;
        // A negative x is no place to press: it tells the loop to try the right button on header 3
        // instead.
        std::function<QPoint(TStringGrid&)> where;
    };
    // Takes the grid as an argument because SetUp() replaces it for each case; the callbacks are
    // handed the current one.
    const auto centreOf = [](TStringGrid& grid, int c, int r) {
        const TRect R = grid.CellRect(c, r);
        return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    };
    const Case cases[] = {
        {"the fixed corner", [](TStringGrid&) {}, [&](TStringGrid& grid) { return centreOf(grid, 0, 0); }},
        {"a normal cell", [](TStringGrid&) {}, [&](TStringGrid& grid) { return centreOf(grid, 3, 3); }},
        {"a header without goColMoving",
         [](TStringGrid& grid) { grid.SetOptions(grid.Options() - Grids::TGridOptions{Grids::goColMoving}); },
         [&](TStringGrid& grid) { return centreOf(grid, 3, 0); }},
        {"a row header without goRowMoving",
         [](TStringGrid& grid) { grid.SetOptions(grid.Options() - Grids::TGridOptions{Grids::goRowMoving}); },
         [&](TStringGrid& grid) { return centreOf(grid, 0, 3); }},
        {"the sizing edge of a header with goColSizing",
         [](TStringGrid& grid) { grid.SetOptions(grid.Options() + Grids::TGridOptions{Grids::goColSizing}); },
         [&](TStringGrid& grid) { return QPoint(grid.CellRect(3, 0).Right - 2, 8); }},
        {"the sizing edge of a row header with goRowSizing",
         [](TStringGrid& grid) { grid.SetOptions(grid.Options() + Grids::TGridOptions{Grids::goRowSizing}); },
         [&](TStringGrid& grid) { return QPoint(10, grid.CellRect(0, 3).Bottom - 1); }},
        {"the right button on a header", [](TStringGrid&) {}, [&](TStringGrid&) { return QPoint(-1, -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Has to come after SetUp(), which builds a new grid and would lose the changed options.
        c.setup(*g);
        const std::vector<QString> before = row(0);
        QPoint p = c.where(*g);
        if (p.x() < 0) {
            p = centre(3, 0);
            QTest::mousePress(g, Qt::RightButton, Qt::NoModifier, p);
            EXPECT_FALSE(g->Moving());
            QTest::mouseRelease(g, Qt::RightButton, Qt::NoModifier, p);
            continue;
        }
        press(p);
        EXPECT_FALSE(g->Moving());
        // Carries the drag on to another column, so a column move begun by mistake would show in
        // the header texts.
        moveTo(centre(5, 5));
        release(centre(5, 5));
        EXPECT_EQ(row(0), before);
        EXPECT_TRUE(columnMoves.empty());
    }
    // Off the sizing edge the same header moves.
    SetUp();
    g->SetOptions(g->Options() + Grids::TGridOptions{Grids::goColSizing});
    // With goColSizing on, 2 pixels from the right side belongs to the sizing edge in the table
    // above, while 6 pixels is far enough inside to start a move.
    press(QPoint(g->CellRect(3, 0).Right - 6, 8));
    EXPECT_TRUE(g->Moving());
    release(QPoint(g->CellRect(3, 0).Right - 6, 8));
}

TEST_F(MovingGrid, AClickOnAHeaderMovesNothing)
{
    const QPoint p = centre(3, 0);
    press(p);
    release(p);
    EXPECT_TRUE(columnMoves.empty());
    EXPECT_EQ(g->GridState(), Grids::gsNormal);
}

// --- Ending a move without moving --------------------------------------------------------------------------

TEST_F(MovingGrid, EscapeCancelModeAndLosingTheWindowEndTheMoveWhereItStarted)
{
    struct Case {
        const char* what;
        std::function<void(TStringGrid&)> cancel;
    };
    const Case cases[] = {
        {"Escape", [](TStringGrid& grid) { QTest::keyClick(&grid, Qt::Key_Escape); }},
        {"cancel mode", [](TStringGrid& grid) { grid.CancelMode(); }},
        {"the window deactivated",
         [](TStringGrid& grid) {
             QEvent e(QEvent::WindowDeactivate);
             QApplication::sendEvent(&grid, &e);
         }},
        {"the mouse grab lost",
         [](TStringGrid& grid) {
             QEvent e(QEvent::UngrabMouse);
             QApplication::sendEvent(&grid, &e);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Columns and rows share one grid per case, which works because a cancelled move leaves
        // the order as it was. The header line across the direction of the move is what gets
        // compared.
        for (const bool rows : {false, true}) {
            const QPoint from = rows ? centre(0, 2) : centre(2, 0);
            const QPoint to = rows ? centre(0, 5) : centre(4, 0);
            const std::vector<QString> before = rows ? column(0) : row(0);
            press(from);
            moveTo(to);
            // The move must be running with its line shown before the cancel, or the checks after
            // it would pass without having tested anything.
            ASSERT_TRUE(g->Moving());
            EXPECT_FALSE(g->MoveLineRect().IsEmpty());
            c.cancel(*g);
            EXPECT_FALSE(g->Moving());
            EXPECT_TRUE(g->MoveLineRect().IsEmpty());
            // The rest of the drag moves nothing and selects nothing.
            moveTo(QPoint(to.x() + 3, to.y() + 3));
            release(to);
            EXPECT_EQ(rows ? column(0) : row(0), before);
            EXPECT_TRUE(columnMoves.empty());
            EXPECT_EQ(g->GridState(), Grids::gsNormal);
        }
    }
}

TEST_F(MovingGrid, OtherButtonsDuringAMoveLeaveItRunning)
{
    const std::vector<QString> moved = column(2);
    press(centre(2, 0));
    moveTo(centre(4, 0));
    // Pressed and released over the target, so a right release taken for the drop would end the
    // move here and fail the next check.
    QTest::mousePress(g, Qt::RightButton, Qt::NoModifier, centre(4, 0));
    QTest::mouseRelease(g, Qt::RightButton, Qt::NoModifier, centre(4, 0));
    EXPECT_TRUE(g->Moving());
    EXPECT_EQ(g->MovePos(), 4);
    release(centre(4, 0));
    EXPECT_EQ(column(4), moved);
    EXPECT_EQ(columnMoves.size(), 1u);
}

// --- Drop line and scrolling -------------------------------------------------------------------------------

TEST_F(MovingGrid, TheDropLineStandsOnTheSideOfTheTargetFacingTheMovedLine)
{
    struct Case {
        bool rows;
        int from, to;
        bool after;  // the line lies after the target (right of it, below it)
    };
    for (const Case c : {Case{false, 2, 4, true}, Case{false, 4, 2, false}, Case{true, 2, 5, true},
                         Case{true, 5, 2, false}}) {
        SCOPED_TRACE(testing::Message() << (c.rows ? "row " : "column ") << c.from << " -> " << c.to);
        SetUp();
        // Pressing makes the moved line its own target, so there is no side to mark yet.
        press(c.rows ? centre(0, c.from) : centre(c.from, 0));
        EXPECT_TRUE(g->MoveLineRect().IsEmpty()) << "no line over the moved line itself";
        moveTo(c.rows ? centre(0, c.to) : centre(c.to, 0));
        const TRect L = g->MoveLineRect();
        const TRect T = c.rows ? g->CellRect(0, c.to) : g->CellRect(c.to, 0);
        if (c.rows) {
            // Moving row 2 to 5 shifts rows 3 to 5 up, so the row lands below the old row 5 and
            // the line belongs at its bottom; from 5 to 2 it belongs at the top of row 2.
            const int edge = c.after ? T.Bottom : T.Top;
            // The line's rectangle must straddle the edge: it starts at or before it and ends past
            // it, as right and bottom are exclusive.
            EXPECT_LE(L.Top, edge);
            EXPECT_GT(L.Bottom, edge);
            EXPECT_EQ(L.Left, 0);
            EXPECT_EQ(L.Right, g->ClientGridWidth());
        } else {
            const int edge = c.after ? T.Right : T.Left;
            EXPECT_LE(L.Left, edge);
            EXPECT_GT(L.Right, edge);
            EXPECT_EQ(L.Top, 0);
            EXPECT_EQ(L.Bottom, g->ClientGridHeight());
        }
        // The smaller side is the thickness, whichever way the line runs; the other side spans the
        // grid.
        EXPECT_GE(std::min(L.Width(), L.Height()), 2) << "a thick line";
        release(c.rows ? centre(0, c.to) : centre(c.to, 0));
    }
}

TEST_F(MovingGrid, HoldingThePointerBeyondTheViewScrollsTowardsIt)
{
    g->SetColCount(20);
    // SetUp() filled only six columns, so the header texts are written again for all twenty.
    for (int c = 0; c < g->StorageColCount(); ++c) g->SetCells(c, 0, at(c, 0));
    press(centre(2, 0));
    moveTo(QPoint(g->width() + 20, 10));
    const int left = g->LeftCol();
    // No mouse event comes during the wait, so the scrolling has to go on by itself; qWait() keeps
    // the event loop running for it.
    QTest::qWait(400);
    EXPECT_GT(g->LeftCol(), left);
    int lastInView = -1, r = -1;
    // Looks up the column under the last pixel of the cell area, which must be the drop position
    // while the pointer is beyond the right side.
    g->MouseToCell(g->ClientGridWidth() - 1, 10, lastInView, r);
    EXPECT_EQ(g->MovePos(), lastInView);
    // Back inside, the scrolling stops.
    moveTo(centre(g->LeftCol() + 1, 0));
    const int stopped = g->LeftCol();
    QTest::qWait(200);
    EXPECT_EQ(g->LeftCol(), stopped);
    // The view has stood still since stopped was read, so this drops old column 2 at stopped + 1,
    // where the next check looks for its header text.
    release(centre(g->LeftCol() + 1, 0));
    EXPECT_EQ(g->Cells(stopped + 1, 0), at(2, 0));
}

TEST_F(MovingGrid, TheDropLineIsPainted)
{
    press(centre(2, 0));
    moveTo(centre(4, 3));
    const QString path = testsupport::RenderToPng(&win, QStringLiteral("stringgrid_column_moving"));
    const QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    const TRect L = g->MoveLineRect();
    // Halfway across the line's thickness and 5 pixels into row 3, which shows that the line is
    // drawn over the cells and not just over the header.
    const QPoint mid((L.Left + L.Right) / 2, g->CellRect(4, 3).Top + 5);
    // The picture shows the whole window, so the point is mapped from the grid; the later grab is
    // of the grid alone and takes it as it is.
    EXPECT_EQ(shot.pixelColor(g->mapTo(&win, mid)), QColor(Qt::black));
    release(centre(4, 3));
    const QImage after = g->grab().toImage();
    EXPECT_NE(after.pixelColor(mid), QColor(Qt::black)) << "the line goes with the move";
}

}  // namespace
