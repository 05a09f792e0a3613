// Moving columns and rows of the grid by dragging their headers, driven by real mouse events: what moves
// with the line, the feedback while it moves (arrow windows trailing the pointer by one step, the floating
// picture or header button, the drag and no-drop cursors), the application's vetoes, drops that change
// nothing, the right button, Escape and cancel mode, the grid without enhanced moving, the synchronised
// grid, and no header sort after a move. The move is rendered to screens/*.png with its top-level windows.
#include "controls/grid/AdvGrid.h"

#include "common/GridPoints.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Names a cell by the place it was filled at, so after a move the text tells where it came from:
// finding "2,5" in column 4 means that column 2 went there.
QString at(int c, int r)
{
    return QString::number(c) + QLatin1Char(',') + QString::number(r);
}

// Seven columns and ten rows, one fixed row and column, every cell "c,r", distinct widths and heights; the
// grid sits inside its window with room around it for the arrows above and left of it.
class DragMoveGrid : public ::testing::Test {
public:
    // Declared before the grid so that it is destroyed after it. The grid is a child of this
    // window, and a parent that died first would delete the child that the unique_ptr still owns.
    QWidget win;
    std::unique_ptr<TZurIrovodUdav> owned;  // a case that starts afresh replaces the grid
    // The same object as owned, refreshed by make(). A pointer taken from it, such as an arrow
    // window or the move button, must be fetched again after each make().
    TZurIrovodUdav* g = nullptr;
    // From and To of each reported column move, in the order of the reports. An empty list is how
    // the cases show that no move took place.
    std::vector<std::pair<int, int>> columnMoves;
    std::vector<std::pair<int, int>> rowMoves;

    void SetUp() override { make(); }
    // The cursor is static, shared by the whole class and not part of one grid, so a case that
    // stops in the middle of a drag must not pass its cursor on to the next case.
    void TearDown() override { TZurIrovodUdav::SetScreenCursor(crDefault); }
    // Builds a fresh grid in the same window. SetUp calls it, and looping cases call it again for
    // each round, which drops the handlers and settings of the round before. It must return void
    // because ASSERT_TRUE leaves by a plain return.
    void make()
    {
        win.resize(700, 380);
        // The new grid is built before the assignment deletes the old one, so for a moment the
        // window has both as children.
        owned = std::make_unique<TZurIrovodUdav>(&win);
        g = owned.get();
        g->setGeometry(30, 30, 600, 300);
        g->SetColCount(7);
        g->SetRowCount(10);
        for (int c = 0; c < 7; ++c) {
            // Widths run from 70 to 76, no two alike, so a width found at another column shows
            // which column brought it.
            g->SetColWidths(c, 70 + c);
            for (int r = 0; r < 10; ++r) g->SetCells(c, r, at(c, r));
        }
        for (int r = 0; r < 10; ++r) g->SetRowHeights(r, 22 + r % 3);
        g->SetOptions(g->Options() + Grids::TGridOptions{Grids::goColMoving, Grids::goRowMoving});
        columnMoves.clear();
        rowMoves.clear();
        g->OnColumnMoved = [this](TObject*, int From, int To) { columnMoves.emplace_back(From, To); };
        g->OnRowMoved = [this](TObject*, int From, int To) { rowMoves.emplace_back(From, To); };
        g->show();
        win.show();
        // The cases compare screen positions and the visibility of windows, so the window has to
        // be on the screen before the first event.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        QCoreApplication::processEvents();
    }
    QPoint centre(int c, int r) const { return testsupport::CellCentre(*g, c, r); }
    void press(QPoint p) { QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, p); }
    // Moves the pointer by one step and handles the pending events, so that the feedback can be
    // checked directly afterwards. One call counts as one step for the arrows, which lag a step
    // behind.
    void moveTo(QPoint p)
    {
        QTest::mouseMove(g, p);
        QCoreApplication::processEvents();
    }
    void release(QPoint p) { QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, p); }
    // Press, two moves onto the target (the arrows follow one step behind), release there.
    void drag(QPoint from, QPoint to)
    {
        press(from);
        // The halfway step gives the move a stage before the target. Dragging from x 100 to x 200
        // goes through 150, 200 and 201, and the button comes up at 201.
        moveTo(QPoint((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
        moveTo(to);
        // One pixel further is a new position, so the target gets a second move event while the
        // pointer stays on the same header.
        moveTo(to + QPoint(1, 1));
        release(to + QPoint(1, 1));
    }
    QPoint header(bool rows, int line) const { return rows ? centre(0, line) : centre(line, 0); }
    // The texts of one line, header first: 7 for a row and 10 for a column in this fixture. The
    // index is the present place, so the result follows the texts and not the original numbering.
    std::vector<QString> line(bool rows, int index) const
    {
        std::vector<QString> out;
        if (rows)
            for (int c = 0; c < g->ColCount(); ++c) out.push_back(g->Cells(c, index));
        else
            for (int r = 0; r < g->RowCount(); ++r) out.push_back(g->Cells(index, r));
        return out;
    }
    // A snapshot of every cell, row by row. Two equal snapshots rule out both a moved line and a
    // sort, since either would put texts in other places.
    std::vector<QString> all() const
    {
        std::vector<QString> out;
        for (int r = 0; r < g->RowCount(); ++r)
            for (int c = 0; c < g->ColCount(); ++c) out.push_back(g->Cells(c, r));
        return out;
    }
    bool anyArrowShown() const
    {
        for (TArrowDirection d : {arrUp, arrDown, arrLeft, arrRight})
            if (g->MoveArrow(d)->isVisible()) return true;
        return false;
    }
    // Nothing of a move is left over.
    void expectNoMoveLeft()
    {
        // These are expectations and not assertions, so one run lists every leftover. The picture
        // form has to be gone altogether, while the header button object stays and only has to be
        // hidden.
        EXPECT_FALSE(g->Moving());
        EXPECT_FALSE(anyArrowShown());
        EXPECT_EQ(g->MoveForm(), nullptr);
        EXPECT_FALSE(g->MoveButton()->isVisible());
        EXPECT_EQ(TZurIrovodUdav::ScreenCursor(), crDefault);
        EXPECT_EQ(g->MoveColInd(), -1);
    }
};

// --- What moves -------------------------------------------------------------------------------------------

TEST_F(DragMoveGrid, DraggingAHeaderMovesTheLineWithItsCellsSizeAndBookkeeping)
{
    struct Case {
        bool rows;
        int from, to;
    };
    // Each kind of line goes once towards higher and once towards lower numbers, because the lines
    // in between shift the opposite way. With 2 to 4, old column 3 lands in place 2 and old column
    // 4 in place 3.
    for (const Case c : {Case{false, 2, 4}, Case{false, 5, 1}, Case{true, 2, 5}, Case{true, 7, 1}}) {
        SCOPED_TRACE(testing::Message() << (c.rows ? "row " : "column ") << c.from << " -> " << c.to);
        make();
        // Text and size are read before the drag, since afterwards another line stands at the old
        // index.
        const std::vector<QString> moved = line(c.rows, c.from);
        const int size = c.rows ? g->RowHeights(c.from) : g->ColWidths(c.from);
        drag(header(c.rows, c.from), header(c.rows, c.to));
        EXPECT_EQ(line(c.rows, c.to), moved);
        EXPECT_EQ(c.rows ? g->RowHeights(c.to) : g->ColWidths(c.to), size) << "the size travels with the line";
        const std::pair<int, int> move{c.from, c.to};
        if (c.rows) {
            EXPECT_EQ(rowMoves, (std::vector<std::pair<int, int>>{move}));
            EXPECT_TRUE(columnMoves.empty());
        } else {
            EXPECT_EQ(columnMoves, (std::vector<std::pair<int, int>>{move}));
            EXPECT_TRUE(rowMoves.empty());
            // The column order list knows where the designed column went.
            EXPECT_EQ(g->ColumnPosition(c.from), c.to);
            // Asked by designed column, the cell still answers "2,3" for column 2, although that
            // text is now shown in column 4.
            EXPECT_EQ(g->GetOriginalCells(c.from, 3), at(c.from, 3));
        }
        expectNoMoveLeft();
    }
}

// The merged-column list names places: after a move every run is split and the listed places are merged
// again over the texts they now hold.
TEST_F(DragMoveGrid, ListedMergedColumnsAreMergedAgainOverTheirNewTexts)
{
    // Two runs in neighbouring columns: "same" in rows 2 to 4 of column 2, "next" in rows 5 and 6
    // of column 3. Moving column 2 to 4 shifts column 3 into place 2, so the listed place gets a
    // run at other rows than before.
    for (int r = 2; r <= 4; ++r) g->SetCells(2, r, QStringLiteral("same"));
    for (int r = 5; r <= 6; ++r) g->SetCells(3, r, QStringLiteral("next"));
    g->MergedColumns().Add(2);
    // The run has to be merged before the drag, otherwise finding it split afterwards would prove
    // nothing.
    ASSERT_EQ(g->FullCell(2, 3).Top, 2);
    ASSERT_EQ(g->FullCell(2, 3).Bottom, 4);
    drag(header(false, 2), header(false, 4));
    ASSERT_EQ(g->Cells(4, 3), QStringLiteral("same"));
    ASSERT_EQ(g->Cells(2, 5), QStringLiteral("next"));
    EXPECT_FALSE(g->IsYMergedCell(2, 3)) << "no run is left over the texts now in column 2";
    EXPECT_EQ(g->FullCell(2, 5).Top, 5) << "the listed place is merged over its new texts";
    EXPECT_EQ(g->FullCell(2, 5).Bottom, 6);
    EXPECT_FALSE(g->IsYMergedCell(4, 3)) << "an unlisted place is not merged";
}

TEST_F(DragMoveGrid, DropsThatChangeNothing)
{
    struct Case {
        const char* what;
        bool rows;
        // Points are computed from the fixture when they are needed, because make() replaces the
        // grid for every case and the table is built before that.
        std::function<QPoint(DragMoveGrid&)> from;
        std::function<QPoint(DragMoveGrid&)> to;
    };
    // The drop onto itself goes 6 pixels aside, plus the one that drag() adds, in a column 73
    // pixels wide, so the pointer never leaves the header it pressed.
    const Case cases[] = {
        {"a column onto the fixed column", false, [](DragMoveGrid& t) { return t.centre(3, 0); },
         [](DragMoveGrid& t) { return t.centre(0, 0); }},
        {"a row onto the fixed row", true, [](DragMoveGrid& t) { return t.centre(0, 3); },
         [](DragMoveGrid& t) { return t.centre(0, 0); }},
        {"a column dropped right of the grid", false, [](DragMoveGrid& t) { return t.centre(3, 0); },
         [](DragMoveGrid& t) { return QPoint(t.g->width() + 40, 10); }},
        {"a column dropped left of the grid", false, [](DragMoveGrid& t) { return t.centre(3, 0); },
         [](DragMoveGrid&) { return QPoint(-20, 10); }},
        {"a row dropped below the grid", true, [](DragMoveGrid& t) { return t.centre(0, 3); },
         [](DragMoveGrid& t) { return QPoint(10, t.g->height() + 30); }},
        {"a column onto itself", false, [](DragMoveGrid& t) { return t.centre(3, 0); },
         [](DragMoveGrid& t) { return t.centre(3, 0) + QPoint(6, 0); }},
        {"the fixed column's header (it cannot be moved)", false, [](DragMoveGrid& t) { return t.centre(0, 0); },
         [](DragMoveGrid& t) { return t.centre(4, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make();
        const std::vector<QString> before = all();
        drag(c.from(*this), c.to(*this));
        EXPECT_EQ(all(), before);
        EXPECT_TRUE(columnMoves.empty());
        EXPECT_TRUE(rowMoves.empty());
        expectNoMoveLeft();
    }
}

TEST_F(DragMoveGrid, TheSynchronisedGridFollowsTheMove)
{
    // Same size and same texts as the fixture's grid, so one pair of indices means the same line
    // in both. It is never shown, and the move reaches it through the link alone.
    TZurIrovodUdav other;
    other.SetColCount(7);
    other.SetRowCount(10);
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 10; ++r) other.SetCells(c, r, at(c, r));
    int otherColumnMoves = 0;
    other.OnColumnMoved = [&](TObject*, int, int) { ++otherColumnMoves; };
    g->SyncGrid().SetGrid(&other);
    g->SyncGrid().SetMoveColumn(true);
    g->SyncGrid().SetMoveRow(true);
    // The link is set in both directions on purpose: a move handed to the other grid could come
    // back from there. One report on each side shows that it does not.
    other.SyncGrid().SetGrid(g);
    other.SyncGrid().SetMoveColumn(true);
    other.SyncGrid().SetMoveRow(true);
    drag(centre(2, 0), centre(4, 0));
    EXPECT_EQ(other.Cells(4, 5), at(2, 5));
    EXPECT_EQ(otherColumnMoves, 1);
    EXPECT_EQ(columnMoves.size(), 1u) << "no echo back";
    drag(centre(0, 6), centre(0, 2));
    // Column 1 lies left of both 2 and 4, so the column move before did not touch it and its row 2
    // must now hold "1,6".
    EXPECT_EQ(other.Cells(1, 2), at(1, 6));
    EXPECT_EQ(g->Cells(1, 2), at(1, 6));
    EXPECT_EQ(rowMoves.size(), 1u);
    // Both links are cut while both grids are alive, as the local grid is destroyed at the end of
    // this case, before the fixture's own.
    g->SyncGrid().SetGrid(nullptr);
    other.SyncGrid().SetGrid(nullptr);
}

// --- Feedback while moving ---------------------------------------------------------------------------------

TEST_F(DragMoveGrid, TheArrowsMarkTheTargetOfThePreviousMoveStep)
{
    const auto global = [&](int x, int y) { return g->mapToGlobal(QPoint(x, y)); };
    TArrowWindow* up = g->MoveArrow(arrUp);
    TArrowWindow* down = g->MoveArrow(arrDown);
    // The moved column is 2. The step onto 3 only records a target, and the step onto 4 shows the
    // arrows for 3 and records 4.
    press(centre(2, 0));
    moveTo(centre(3, 0));
    EXPECT_FALSE(up->isVisible()) << "no target recorded at the first step";
    moveTo(centre(4, 0));
    // Column 3 was the target of the step before; it lies right of the moved column: its right edge.
    TRect R = g->CellRect(3, 0);
    ASSERT_TRUE(up->isVisible());
    ASSERT_TRUE(down->isVisible());
    EXPECT_EQ(up->pos(), global(R.Right - 5, R.Bottom));
    EXPECT_EQ(down->pos(), global(R.Right - 5, R.Top - 8));
    // The recorded target is already that of the current step, column 4, while the arrows still
    // stand at column 3.
    EXPECT_EQ(g->MoveColInd(), 4);
    // The first step records column 1 and the second, 2 pixels on, brings the arrows there.
    moveTo(centre(1, 0));
    moveTo(centre(1, 0) + QPoint(2, 0));
    // Column 1 lies left of the moved column: its left edge.
    R = g->CellRect(1, 0);
    EXPECT_EQ(up->pos(), global(R.Left - 5, R.Bottom));
    EXPECT_EQ(down->pos(), global(R.Left - 5, R.Top - 8));
    // Over the fixed column the arrows go.
    moveTo(centre(0, 0));
    moveTo(centre(0, 0) + QPoint(1, 0));
    EXPECT_FALSE(up->isVisible());
    EXPECT_FALSE(down->isVisible());
    EXPECT_FALSE(g->MoveArrow(arrLeft)->isVisible());
    // A drop on the fixed column moves nothing, so the row half below starts with the columns in
    // their first order.
    release(centre(0, 0) + QPoint(1, 0));
    expectNoMoveLeft();

    TArrowWindow* left = g->MoveArrow(arrLeft);
    TArrowWindow* right = g->MoveArrow(arrRight);
    // The same lag holds for rows: the step onto row 6 records it, the next one shows the arrows
    // beside it.
    press(centre(0, 3));
    moveTo(centre(0, 6));
    moveTo(centre(0, 6) + QPoint(0, 1));
    // Row 6 lies below the moved row: its bottom edge.
    R = g->CellRect(0, 6);
    ASSERT_TRUE(left->isVisible());
    EXPECT_EQ(left->pos(), global(R.Left - 10, R.Bottom - 5));
    EXPECT_EQ(right->pos(), global(R.Right, R.Bottom - 5));
    EXPECT_FALSE(up->isVisible());
    moveTo(centre(0, 1));
    moveTo(centre(0, 1) + QPoint(0, 1));
    R = g->CellRect(0, 1);
    EXPECT_EQ(left->pos(), global(R.Left - 10, R.Top - 5));
    EXPECT_EQ(right->pos(), global(R.Right, R.Top - 5));
    release(centre(0, 1));
    expectNoMoveLeft();
}

TEST_F(DragMoveGrid, NoRowArrowsOnTheFooterShownAsTheLastRow)
{
    g->FloatingFooter().SetFooterStyle(fsFixedLastRow);
    g->FloatingFooter().SetVisible(true);
    // With ten rows this is row 9, which now serves as the footer.
    const int last = g->RowCount() - 1;
    press(centre(0, 3));
    moveTo(centre(0, last));
    moveTo(centre(0, last) + QPoint(0, 1));
    EXPECT_FALSE(g->MoveArrow(arrLeft)->isVisible());
    EXPECT_FALSE(g->MoveArrow(arrRight)->isVisible());
    // Back on row 8 it again takes two steps, the first to record the row and the second to show
    // the arrows for it.
    moveTo(centre(0, last - 1));
    moveTo(centre(0, last - 1) + QPoint(0, 1));
    EXPECT_TRUE(g->MoveArrow(arrLeft)->isVisible());
    release(centre(0, last - 1));
}

TEST_F(DragMoveGrid, TheMovedCellsFloatWithThePointerAsPictureOrButton)
{
    struct Case {
        bool rows;
        bool showCells;
    };
    for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message() << (c.rows ? "row" : "column") << (c.showCells ? " picture" : " button"));
        make();
        g->DragDropSettings().SetShowCells(c.showCells);
        // Pressed away from the centre, so that a picture placed by its middle or by its corner
        // would miss the expected position.
        const QPoint from = header(c.rows, 2) + QPoint(-7, 3);
        const TRect pressed = c.rows ? g->CellRect(0, 2) : g->CellRect(2, 0);
        // The distance from the cell's corner to the pressed point is kept during the whole move.
        // If the press was 29 pixels right of the cell's left edge, the floating window's left
        // edge stays 29 pixels left of the pointer.
        const QPoint offset(from.x() - pressed.Left, from.y() - pressed.Top);
        int blocks = 0, unblocks = 0;
        g->OnStartBlockFocus = [&](TObject*) { ++blocks; };
        g->OnEndBlockFocus = [&](TObject*) { ++unblocks; };
        press(from);
        EXPECT_EQ(TZurIrovodUdav::ScreenCursor(), crDefault) << "nothing before the pointer moves";
        const QPoint to = header(c.rows, 4) + QPoint(3, 2);
        moveTo(to);
        moveTo(to + QPoint(1, 1));
        const QPoint target = to + QPoint(1, 1) - offset;
        EXPECT_EQ(TZurIrovodUdav::ScreenCursor(), crDrag);
        // Two steps have been made by now, but focus is blocked once for the whole move. The
        // release has to pair it with one unblock.
        EXPECT_EQ(blocks, 1);
        if (c.showCells) {
            ASSERT_NE(g->MoveForm(), nullptr);
            EXPECT_TRUE(g->MoveForm()->isVisible());
            EXPECT_TRUE(g->MoveForm()->isWindow());
            EXPECT_EQ(g->MoveForm()->pos(), g->mapToGlobal(target));
            // The picture of the whole line in view: the header and the cells after it, with the line after
            // them, three quarters opaque.
            EXPECT_NEAR(g->MoveForm()->windowOpacity(), 192.0 / 255.0, 0.005);
            if (c.rows) {
                EXPECT_EQ(g->MoveForm()->height(), pressed.Height() + 1);
                // Wider than the first two cells together, which shows that the picture holds the
                // line and not just its header.
                EXPECT_GT(g->MoveForm()->width(), g->ColWidths(0) + g->ColWidths(1));
            } else {
                EXPECT_EQ(g->MoveForm()->width(), pressed.Width() + 1);
                EXPECT_GT(g->MoveForm()->height(), g->RowHeights(0) + g->RowHeights(1));
            }
            EXPECT_FALSE(g->MoveButton()->isVisible());
        } else {
            EXPECT_EQ(g->MoveForm(), nullptr);
            THeaderDragButton* b = g->MoveButton();
            EXPECT_TRUE(b->isVisible());
            EXPECT_TRUE(b->isEnabled());
            EXPECT_TRUE(b->isWindow()) << "a pop-up window placed on the screen";
            EXPECT_EQ(b->pos(), g->mapToGlobal(target));
            EXPECT_EQ(b->Caption(), c.rows ? at(0, 2) : at(2, 0));
            // Only the size across the moved line is checked: a row's button is as high as the
            // row, a column's as wide as the column.
            if (c.rows)
                EXPECT_EQ(b->height(), g->RowHeights(2));
            else
                EXPECT_EQ(b->width(), g->ColWidths(2));
        }
        release(to + QPoint(1, 1));
        EXPECT_EQ(unblocks, 1);
        expectNoMoveLeft();
        EXPECT_EQ(line(c.rows, 4).front(), c.rows ? at(0, 2) : at(2, 0));
    }
}

// --- The application's say --------------------------------------------------------------------------------

TEST_F(DragMoveGrid, ARefusedMoveEndsAtOnceAndMovesNothing)
{
    for (const bool rows : {false, true}) {
        SCOPED_TRACE(rows ? "row" : "column");
        make();
        std::vector<int> asked;
        g->OnColumnMove = [&](TObject*, int ACol, bool& Allow) {
            asked.push_back(ACol);
            Allow = false;
        };
        g->OnRowMove = [&](TObject*, int ARow, bool& Allow) {
            asked.push_back(ARow);
            Allow = false;
        };
        const std::vector<QString> before = all();
        press(header(rows, 2));
        moveTo(header(rows, 3));
        EXPECT_EQ(asked, std::vector<int>{2}) << "asked with the moved line";
        EXPECT_FALSE(g->Moving());
        // The button is still down here, so this step could start the move anew. The count of one
        // question below shows that it does not.
        moveTo(header(rows, 4));
        release(header(rows, 4));
        EXPECT_EQ(asked.size(), 1u);
        EXPECT_EQ(all(), before);
        EXPECT_TRUE(columnMoves.empty());
        EXPECT_TRUE(rowMoves.empty());
        expectNoMoveLeft();
    }
}

TEST_F(DragMoveGrid, ARefusedDropPositionShowsNoDropAndMovesNothingThere)
{
    for (const bool rows : {false, true}) {
        SCOPED_TRACE(rows ? "row" : "column");
        make();
        std::vector<int> asked;
        // One handler serves both kinds of line. It refuses place 4 only, so the answer depends on
        // where the pointer is and not on what is dragged.
        const auto refuseFour = [&](TObject*, int Line, bool& Allow) {
            asked.push_back(Line);
            Allow = Line != 4;
        };
        g->OnColumnMoving = refuseFour;
        g->OnRowMoving = refuseFour;
        const std::vector<QString> before = all();
        press(header(rows, 2));
        moveTo(header(rows, 3));
        EXPECT_EQ(TZurIrovodUdav::ScreenCursor(), crDrag);
        moveTo(header(rows, 4));
        EXPECT_EQ(TZurIrovodUdav::ScreenCursor(), crNoDrop);
        EXPECT_EQ(asked, (std::vector<int>{3, 4})) << "asked with the line under the pointer";
        release(header(rows, 4));
        EXPECT_EQ(all(), before);
        expectNoMoveLeft();
        // The same drag onto an allowed line moves.
        drag(header(rows, 2), header(rows, 5));
        EXPECT_EQ(line(rows, 5), (rows ? std::vector<QString>{at(0, 2), at(1, 2), at(2, 2), at(3, 2), at(4, 2),
                                                              at(5, 2), at(6, 2)}
                                       : std::vector<QString>{at(2, 0), at(2, 1), at(2, 2), at(2, 3), at(2, 4),
                                                              at(2, 5), at(2, 6), at(2, 7), at(2, 8), at(2, 9)}));
    }
}

TEST_F(DragMoveGrid, TheReleaseOfARefusedMoveStillReportsTheCheckBoxItLandsOn)
{
    g->AddCheckBox(4, 0, true, false);
    std::vector<std::pair<int, int>> reported;
    g->OnCheckBoxMouseUp = [&](TObject*, int c, int r, bool) { reported.emplace_back(c, r); };
    g->OnColumnMoving = [](TObject*, int Line, bool& Allow) { Allow = Line != 4; };
    press(header(false, 2));
    moveTo(header(false, 3));
    // Column 4 is 74 pixels wide, so 20 pixels right of its centre is still inside the header cell
    // with the check box.
    moveTo(header(false, 4) + QPoint(20, 0));
    ASSERT_EQ(TZurIrovodUdav::ScreenCursor(), crNoDrop);
    release(header(false, 4) + QPoint(20, 0));
    EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{{4, 0}}));
}

// --- Ending a move without moving --------------------------------------------------------------------------

TEST_F(DragMoveGrid, TheRightButtonDuringAMoveIsSwallowed)
{
    std::vector<TMouseButton> ups;
    g->OnMouseUp = [&](TObject*, TMouseButton Button, TShiftState, int, int) { ups.push_back(Button); };
    const std::vector<QString> moved = line(false, 2);
    // The left button goes down here and stays down while the right one is pressed and released,
    // so the move is running all that time.
    press(centre(2, 0));
    moveTo(centre(4, 0));
    moveTo(centre(4, 0) + QPoint(1, 0));
    QTest::mousePress(g, Qt::RightButton, Qt::NoModifier, centre(4, 0));
    QTest::mouseRelease(g, Qt::RightButton, Qt::NoModifier, centre(4, 0));
    EXPECT_TRUE(ups.empty()) << "no mouse-up and no context menu for the right button";
    EXPECT_TRUE(g->Moving());
    EXPECT_EQ(TZurIrovodUdav::ScreenCursor(), crDrag);
    // The left release still completes the move, and it is the one mouse-up the application gets
    // to see.
    release(centre(4, 0));
    EXPECT_EQ(line(false, 4), moved);
    EXPECT_EQ(ups, std::vector<TMouseButton>{mbLeft});
}

TEST_F(DragMoveGrid, EscapeAndCancelModeEndTheMoveAndTheReleaseNeitherMovesNorSorts)
{
    struct Case {
        const char* what;
        // Takes the grid as a parameter because make() builds a new one for each round.
        std::function<void(TZurIrovodUdav&)> cancel;
    };
    const Case cases[] = {
        {"Escape", [](TZurIrovodUdav& grid) { QTest::keyClick(&grid, Qt::Key_Escape); }},
        {"cancel mode", [](TZurIrovodUdav& grid) { grid.CancelMode(); }},
        {"the window deactivated",
         [](TZurIrovodUdav& grid) {
             // sendEvent delivers at once and does not take ownership, so the event can live on
             // the stack.
             QEvent e(QEvent::WindowDeactivate);
             QApplication::sendEvent(&grid, &e);
         }},
    };
    for (const Case& c : cases) {
        for (const bool noDrop : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (noDrop ? " on no-drop" : ""));
            make();
            g->SortSettings().SetShow(true);
            // Sorting by column 2 would reverse the rows.
            for (int r = 1; r < g->RowCount(); ++r) g->SetCells(2, r, QString::number(100 - r));
            if (noDrop) g->OnColumnMoving = [](TObject*, int, bool& Allow) { Allow = false; };
            int unblocks = 0;
            g->OnEndBlockFocus = [&](TObject*) { ++unblocks; };
            const std::vector<QString> before = all();
            press(centre(2, 0));
            moveTo(centre(4, 0));
            moveTo(centre(4, 0) + QPoint(1, 0));
            // The move has to be under way, otherwise cancelling it would prove nothing.
            ASSERT_TRUE(g->MoveForm() != nullptr);
            EXPECT_EQ(TZurIrovodUdav::ScreenCursor(), noDrop ? crNoDrop : crDrag);
            c.cancel(*g);
            // Checked with the left button still down: the cancel itself clears everything, not
            // the release that follows.
            expectNoMoveLeft();
            EXPECT_EQ(unblocks, 1);
            // The release goes back onto the pressed header, where a press and release without a
            // move would sort.
            moveTo(centre(2, 0));
            release(centre(2, 0));
            EXPECT_EQ(all(), before) << "nothing moved and nothing sorted";
            EXPECT_TRUE(columnMoves.empty());
            expectNoMoveLeft();
        }
    }
}

TEST_F(DragMoveGrid, AMovedHeaderNeverSortsButAClickStillDoes)
{
    for (const bool enhanced : {true, false}) {
        SCOPED_TRACE(enhanced ? "enhanced" : "plain");
        make();
        g->SetEnhRowColMove(enhanced);
        g->SortSettings().SetShow(true);
        // Both the moved column and the target column hold descending numbers, so a sort by either
        // would reverse the rows and show up in cell (1,1).
        for (int r = 1; r < g->RowCount(); ++r) {
            g->SetCells(2, r, QString::number(100 - r));
            g->SetCells(4, r, QString::number(100 - r));
        }
        // Column 1 is outside the range 2 to 4 that the drag shifts, so this text changes only
        // when rows are reordered.
        const QString firstRow = g->Cells(1, 1);
        drag(centre(2, 0), centre(4, 0));
        EXPECT_EQ(g->Cells(1, 1), firstRow) << "the drop column did not sort";
        EXPECT_EQ(g->SortSettings().Column(), -1);
        ASSERT_EQ(columnMoves.size(), 1u);
        // A click without a move sorts.
        press(centre(3, 0));
        release(centre(3, 0));
        EXPECT_EQ(g->SortSettings().Column(), 3);
        EXPECT_NE(g->Cells(1, 1), firstRow);
    }
}

// --- Without the enhanced move -----------------------------------------------------------------------------

TEST_F(DragMoveGrid, WithoutEnhancedMovingTheLibraryLineShowsAndSizesStayInPlace)
{
    g->SetEnhRowColMove(false);
    const std::vector<QString> moved = line(false, 2);
    // Width 74 belongs to place 4. The texts arriving from column 2, which was 72 wide, have to
    // fit into it, unlike in the enhanced move, where the size goes along.
    const int width4 = g->ColWidths(4);
    press(centre(2, 0));
    moveTo(centre(4, 0));
    moveTo(centre(4, 0) + QPoint(1, 0));
    EXPECT_FALSE(g->MoveLineRect().IsEmpty());
    EXPECT_FALSE(anyArrowShown());
    EXPECT_EQ(g->MoveForm(), nullptr);
    EXPECT_EQ(TZurIrovodUdav::ScreenCursor(), crDefault);
    release(centre(4, 0));
    EXPECT_EQ(line(false, 4), moved);
    EXPECT_EQ(g->ColWidths(4), width4) << "without EnhRowColMove the widths stay where they were";
    EXPECT_EQ(columnMoves, (std::vector<std::pair<int, int>>{{2, 4}}));
    // The line's rectangle was filled during the move and must be empty again once the button is
    // up.
    EXPECT_TRUE(g->MoveLineRect().IsEmpty());
    expectNoMoveLeft();
}

// --- Screens ------------------------------------------------------------------------------------------------

// The window with the visible top-level windows of the move painted in at their screen places.
QString shotWithWindows(QWidget& win, TZurIrovodUdav& g, const QString& name)
{
    // Rendering the window leaves out the other top-level windows, so the picture is loaded again,
    // the windows are painted in and the result is saved over the same file.
    const QString path = testsupport::RenderToPng(&win, name);
    QImage shot(path);
    QPainter p(&shot);
    std::vector<QWidget*> tops;
    for (TArrowDirection d : {arrUp, arrDown, arrLeft, arrRight}) tops.push_back(g.MoveArrow(d));
    // This may be null, when the cells are not shown as a picture, and the loop skips it then. It
    // comes last, so it is painted over the arrows.
    tops.push_back(g.MoveForm());
    for (QWidget* w : tops) {
        if (!w || !w->isVisible()) continue;
        // Both positions are on the screen, and their difference is the place inside the picture.
        // A window at (240,160) over a test window whose origin is (100,100) is drawn at (140,60).
        const QPoint offset = w->pos() - win.mapToGlobal(QPoint(0, 0));
        p.save();
        // A masked window shows only its shape, so drawing is clipped to the mask moved to the
        // same offset. Saving and restoring the painter keeps the clip from reaching the next
        // window.
        if (!w->mask().isEmpty()) p.setClipRegion(w->mask().translated(offset));
        p.drawPixmap(offset, w->grab());
        p.restore();
    }
    // The painter has to finish before the image it draws on is saved.
    p.end();
    shot.save(path);
    return path;
}

TEST_F(DragMoveGrid, ScreensOfAColumnAndARowBeingMoved)
{
    // Only the press is on the header. The pointer then travels in row 2, and the column under it
    // still counts as the target.
    press(centre(2, 0));
    moveTo(centre(3, 2));
    moveTo(centre(4, 2));
    moveTo(centre(4, 2) + QPoint(2, 1));
    const QString colPath = shotWithWindows(win, *g, QStringLiteral("grid_column_moving"));
    const QImage colShot(colPath);
    ASSERT_FALSE(colShot.isNull());
    // The up arrow under the header at column 4's right edge, in its lime.
    const TRect R = g->CellRect(4, 0);
    // The arrow window starts 5 pixels left of the right edge and at the bottom of the header, so
    // this point lies 5 pixels in and 1 down, inside the arrow's shape.
    const QPoint arrowTip = g->mapTo(&win, QPoint(R.Right, R.Bottom + 1));
    EXPECT_EQ(colShot.pixelColor(arrowTip), QColor(0, 255, 0));
    release(centre(4, 2));

    // The row is moved with the button in place of the picture, so the arrows are the only windows
    // painted into this second screen.
    g->DragDropSettings().SetShowCells(false);
    press(centre(0, 6));
    moveTo(centre(3, 3));
    moveTo(centre(3, 2));
    moveTo(centre(3, 2) + QPoint(1, 1));
    const QString rowPath = shotWithWindows(win, *g, QStringLiteral("grid_row_moving"));
    const QImage rowShot(rowPath);
    ASSERT_FALSE(rowShot.isNull());
    const TRect H = g->CellRect(0, 2);
    // Row 2 lies above the moved row 6, so the arrows stand at its top edge. The left one starts
    // 10 pixels left of the cell and 5 above that edge, which puts this point 6 pixels in and 5
    // down.
    const QPoint leftArrow = g->mapTo(&win, QPoint(H.Left - 4, H.Top));
    EXPECT_EQ(rowShot.pixelColor(leftArrow), QColor(0, 255, 0));
    release(centre(3, 2));
}

}  // namespace
