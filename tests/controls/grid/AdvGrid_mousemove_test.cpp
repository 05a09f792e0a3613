// The grid's mouse-move step driven by real mouse events: hover states, drag selection of rows and columns
// with auto-scroll, the sizing zones of fixed columns, the threshold before a drag of cells starts, and the
// hover of plain links and HTML anchors.
#include "controls/grid/AdvGrid.h"

#include "common/GridPoints.h"
#include "common/RepaintSupport.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Six columns and a given number of rows, one fixed row and column, every cell "c,r".
class MouseMoveGrid : public ::testing::Test {
public:
    // Parent of each grid the fixture makes, so a grid whose delayed deletion has not run yet is
    // destroyed with the window at the latest.
    QWidget win;
    TZurIrovodUdav* g = nullptr;
    std::vector<std::string> log;

    void SetUp() override { make(8); }
    // Tests call this again to get a grid with no state from the case before. Options, mouse
    // actions and handlers set on the old grid do not carry over, so the caller sets them again.
    void make(int rows)
    {
        // The window is 20 pixels larger each way than the grid, so there is a strip outside the
        // grid's right and bottom edges.
        win.resize(620, 320);
        if (g) {
            // Hidden at once, because the deletion waits for the event loop and the old grid would
            // otherwise still lie in the place of the new one.
            g->hide();
            g->deleteLater();
        }
        g = new TZurIrovodUdav(&win);
        g->setGeometry(0, 0, 600, 300);
        g->SetColCount(6);
        g->SetRowCount(rows);
        // Only the first 40 rows get a text. The grids of 200 rows are for scrolling, where the
        // tests read row numbers and no cells.
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < std::min(rows, 40); ++r)
                g->SetCells(c, r, QString::number(c) + QLatin1Char(',') + QString::number(r));
        g->show();
        win.show();
        // A failure here leaves only make(). Called from SetUp it keeps the test body from
        // running, but after a call inside a test the test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        g->SetFocus();
        QCoreApplication::processEvents();
    }
    void rangeSelect()
    {
        // The set is changed in a copy and written back, which keeps the grid's other options as
        // they were.
        Grids::TGridOptions o = g->Options();
        o.Include(Grids::goRangeSelect);
        g->SetOptions(o);
    }
    QPoint centre(int c, int r) const { return testsupport::CellCentre(*g, c, r); }
    // A move with no button down; the first step makes sure a move event is sent.
    void hover(QPoint p)
    {
        // One hover can give the grid two moves, one pixel apart. A test that counts events must
        // allow for both.
        QTest::mouseMove(g, p + QPoint(0, 1));
        QCoreApplication::processEvents();
        QTest::mouseMove(g, p);
        QCoreApplication::processEvents();
    }
    // A move while a button is held (the test's press).
    void drag(QPoint p)
    {
        // A single move, unlike hover(), so a test can count what happens per move, such as one
        // scrolled row.
        QTest::mouseMove(g, p);
        QCoreApplication::processEvents();
    }
};

// --- Hover ------------------------------------------------------------------------------------------------

TEST_F(MouseMoveGrid, HoverRecordsFollowTheMouseOverRowsAndFixedCells)
{
    g->SetHoverRow(true);
    g->SetHoverFixedCells(hfAll);
    hover(centre(2, 3));
    EXPECT_EQ(g->HoverRowIdx(), 3);
    hover(centre(3, 5));
    EXPECT_EQ(g->HoverRowIdx(), 5);
    // Cell 3,5 is a data cell and is recorded all the same: with hfAll the record names the cell
    // under the mouse, fixed or not.
    EXPECT_EQ(g->HoverFixedCell().X, 3);
    EXPECT_EQ(g->HoverFixedCell().Y, 5);
    hover(centre(2, 0));
    EXPECT_EQ(g->HoverFixedCell().X, 2);
    EXPECT_EQ(g->HoverFixedCell().Y, 0);
    // The hover row is recorded only with HoverRow on: it stays on the header row of the last move.
    EXPECT_EQ(g->HoverRowIdx(), 0);
    // Switching the option off neither clears the record nor lets it follow: the move to row 6
    // leaves the 0 from the header.
    g->SetHoverRow(false);
    hover(centre(2, 6));
    EXPECT_EQ(g->HoverRowIdx(), 0);
}

// --- Drag selection ---------------------------------------------------------------------------------------

TEST_F(MouseMoveGrid, TheListViewHeaderRepaintsItsHotCellWithoutHoverFixedCells)
{
    g->SetLook(glListView);
    // With hfNone the hover of fixed cells cannot be the reason for a repaint, so what is recorded
    // below comes from the look.
    ASSERT_EQ(g->HoverFixedCells(), hfNone);
    hover(centre(3, 4));
    testsupport::PaintRegionRecorder rec(g);
    // Drops what was painted up to here, so that the next flush tells only of the move onto the
    // header.
    rec.Flush();
    hover(centre(3, 0));
    EXPECT_TRUE(rec.Flush().contains(centre(3, 0))) << "the header cell the mouse came onto";
    testsupport::RenderToPng(g, "listview_header_hovered");
    hover(centre(4, 0));
    const QRegion moved = rec.Flush();
    EXPECT_TRUE(moved.contains(centre(3, 0))) << "the one it left";
    EXPECT_TRUE(moved.contains(centre(4, 0)));
    // The repaint goes without the public record: -1,-1 stands for no cell, even with the mouse on
    // header cell 4,0.
    EXPECT_EQ(g->HoverFixedCell(), (TPoint{-1, -1}));
}

TEST_F(MouseMoveGrid, WithKeepHorizScrollADragWithTheButtonHeldKeepsTheLeftColumn)
{
    rangeSelect();
    g->SetColCount(30);
    g->Navigation().SetKeepHorizScroll(true);
    const int left = g->LeftCol();
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, centre(2, 3));
    // Eight moves, x from 560 to 630. They cross the grid's right edge at 600, and the left column
    // must hold on both sides of it.
    for (int x = 560; x < 640; x += 10) drag(QPoint(x, centre(2, 3).y()));
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, QPoint(630, centre(2, 3).y()));
    EXPECT_EQ(g->LeftCol(), left);
}

TEST_F(MouseMoveGrid, ARowDragFromTheFixedColumnSelectsWholeRowsButNeverAFooterRow)
{
    struct Case {
        const char* what;
        // With one footer and eight rows, row 7 is the footer and row 6 the last row a drag can
        // take.
        int footers;
        int to;
        int top;
        int bottom;
    };
    // Each drag starts on row 2. Going up to row 1 gives 1 to 2, as the start row becomes the
    // bottom; onto the footer the selection stays 2 to 2, without growing to the row before the
    // footer.
    const Case cases[] = {
        {"down to a data row", 0, 5, 2, 5},
        {"up above the start", 0, 1, 1, 2},
        {"down to the last row", 0, 7, 2, 7},
        {"onto the footer row", 1, 7, 2, 2},
        {"down to the row above the footer", 1, 6, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(8);
        rangeSelect();
        g->MouseActions().SetRowSelect(true);
        g->SetFixedFooters(c.footers);
        // The mode is set by a move with no button down, so this must come before the press, which
        // then starts a row drag.
        hover(centre(0, 2));
        ASSERT_EQ(g->MouseSelectMode(), msRow);
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, centre(0, 2));
        drag(centre(0, c.to));
        const TGridRect S = g->Selection();
        // Whole rows run from column 1 to 5: column 0 is fixed and not part of the selection,
        // though the drag runs over it.
        EXPECT_EQ(S.Left, 1);
        EXPECT_EQ(S.Right, 5);
        EXPECT_EQ(S.Top, c.top);
        EXPECT_EQ(S.Bottom, c.bottom);
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, centre(0, c.to));
    }
}

// The mode follows the pointer while the button is held: once a row drag has left the fixed column, the
// selection keeps the rows it reached there.
TEST_F(MouseMoveGrid, ARowDragThatLeavesTheFixedColumnStopsGrowing)
{
    make(8);
    rangeSelect();
    g->MouseActions().SetRowSelect(true);
    hover(centre(0, 2));
    ASSERT_EQ(g->MouseSelectMode(), msRow);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, centre(0, 2));
    drag(centre(0, 4));
    EXPECT_EQ(g->Selection(), (TGridRect{1, 2, 5, 4}));
    EXPECT_EQ(g->MouseSelectMode(), msRow);
    // The first move out still follows (the mode it starts with is the header's), then the mode is plain.
    drag(centre(3, 5));
    EXPECT_EQ(g->Selection(), (TGridRect{1, 2, 5, 5}));
    EXPECT_EQ(g->MouseSelectMode(), msNormal);
    // This move already starts in the plain mode, so the pointer on row 7 leaves the bottom at row
    // 5.
    drag(centre(3, 7));
    EXPECT_EQ(g->Selection(), (TGridRect{1, 2, 5, 5}));
    // Back in the fixed column it follows again from the next move.
    drag(centre(0, 6));
    EXPECT_EQ(g->MouseSelectMode(), msRow);
    drag(centre(0, 7));
    EXPECT_EQ(g->Selection(), (TGridRect{1, 2, 5, 7}));
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, centre(0, 7));
}

TEST_F(MouseMoveGrid, ARowDragAtTheBottomEdgeScrollsOneRowPerMoveAndStopsAtTheEnd)
{
    make(200);
    rangeSelect();
    g->MouseActions().SetRowSelect(true);
    hover(centre(0, 2));
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, centre(0, 2));
    const int top = g->TopRow();
    const int x = centre(0, 2).x();
    // Two different points near the bottom edge, y 298 and then 299, because each scrolled row
    // needs a move of its own.
    drag(QPoint(x, g->height() - 2));
    EXPECT_EQ(g->TopRow(), top + 1);
    drag(QPoint(x, g->height() - 1));
    EXPECT_EQ(g->TopRow(), top + 2);
    // Inside the grid no scrolling happens.
    drag(centre(0, g->TopRow() + 1));
    EXPECT_EQ(g->TopRow(), top + 2);
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, centre(0, g->TopRow() + 1));

    // A grid scrolled to its end scrolls no further.
    make(200);
    rangeSelect();
    g->MouseActions().SetRowSelect(true);
    // The top row that puts row 199, the last one, at the bottom of the view.
    g->SetTopRow(200 - g->VisibleRowCount());
    // Read back from the grid, so the check below compares with the top row it really took.
    const int last = g->TopRow();
    hover(centre(0, last));
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, centre(0, last));
    drag(QPoint(x, g->height() - 2));
    drag(QPoint(x, g->height() - 1));
    EXPECT_EQ(g->TopRow(), last);
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, QPoint(x, g->height() - 1));
}

TEST_F(MouseMoveGrid, AColumnDragFromTheHeaderSelectsWholeColumnsAndReportsTheChange)
{
    rangeSelect();
    g->MouseActions().SetColSelect(true);
    std::vector<TGridRect> reported;
    g->OnSelectionChanged = [&](TObject*, int L, int T, int R, int B) { reported.push_back(TGridRect{L, T, R, B}); };
    hover(centre(2, 0));
    ASSERT_EQ(g->MouseSelectMode(), msColumn);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, centre(2, 0));
    // The press may report a selection of its own. Cleared, the list holds only what the drag
    // reports.
    reported.clear();
    drag(centre(4, 0));
    TGridRect S = g->Selection();
    EXPECT_EQ(S.Left, 2);
    EXPECT_EQ(S.Right, 4);
    EXPECT_EQ(S.Top, 1);
    EXPECT_EQ(S.Bottom, 7);
    // A drag may report more than once, so only the last report is compared with the final
    // selection.
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back().Right, 4);
    // Back left of the start: the start column becomes the right end.
    drag(centre(1, 0));
    S = g->Selection();
    EXPECT_EQ(S.Left, 1);
    EXPECT_EQ(S.Right, 2);
    // Screen of a drag selection in progress.
    const QString png = testsupport::RenderToPng(g, QStringLiteral("mousemove_column_drag"));
    EXPECT_FALSE(QImage(png).isNull());
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, centre(1, 0));
}

// --- Sizing zones -----------------------------------------------------------------------------------------

TEST_F(MouseMoveGrid, TheFixedColumnSizingZoneSpansTwoPixelsEachSideOfItsEdge)
{
    struct Case {
        int offset;
        bool zone;
    };
    // The offsets test both sides of each limit: 2 pixels from the edge is still in the zone, 3 is
    // out.
    const Case cases[] = {{-3, false}, {-2, true}, {0, true}, {2, true}, {3, false}};
    g->MouseActions().SetSizeFixedCol(true);
    const int edge = g->ColWidths(0);  // no column before it: its own width
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // The height of row 3 keeps the pointer beside the data rows, away from the header.
        hover(QPoint(edge + c.offset, centre(0, 3).y()));
        // Compared as a yes or no, so outside the zone the split cursor must be absent.
        EXPECT_EQ(g->cursor().shape() == Qt::SplitHCursor, c.zone);
    }
}

TEST_F(MouseMoveGrid, SelectionZonesShowTheGridsOwnCursorsWithTheirHotSpots)
{
    struct Case {
        const char* what;
        int c;
        int r;
        TMouseSelectMode mode;
        QPoint hotSpot;
    };
    const Case cases[] = {
        {"fixed column: row select", 0, 3, msRow, QPoint(18, 8)},
        {"fixed row: column select", 3, 0, msColumn, QPoint(8, 18)},
        {"corner: select all", 0, 0, msAll, QPoint(16, 16)},
    };
    rangeSelect();
    g->MouseActions().SetRowSelect(true);
    g->MouseActions().SetColSelect(true);
    g->MouseActions().SetAllSelect(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hover(centre(c.c, c.r));
        EXPECT_EQ(g->MouseSelectMode(), c.mode);
        const QCursor cur = g->cursor();
        // Qt reports this shape for a cursor made from a picture, so a standard cursor would fail
        // here.
        EXPECT_EQ(cur.shape(), Qt::BitmapCursor);
        EXPECT_EQ(cur.hotSpot(), c.hotSpot);
        EXPECT_FALSE(cur.pixmap().isNull());
    }
    // Back over a data cell the plain cursor returns.
    hover(centre(3, 3));
    EXPECT_EQ(g->MouseSelectMode(), msNormal);
    EXPECT_NE(g->cursor().shape(), Qt::BitmapCursor);
}

// --- Drag start -------------------------------------------------------------------------------------------

TEST_F(MouseMoveGrid, ADragOfSelectedCellsStartsOnlyAfterTheMouseLeavesThreePixels)
{
    struct Case {
        int dx;
        int dy;
        bool starts;
    };
    // The two directions are measured apart, not as a distance: -3,-3 is about 4.2 pixels away and
    // does not start a drag, while 4,0 does.
    const Case cases[] = {
        {3, 0, false}, {0, 3, false}, {-3, -3, false}, {4, 0, true}, {0, 4, true}, {-4, 0, true}, {0, -4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        make(8);
        rangeSelect();
        g->DragDropSettings().SetOleDropSource(true);
        // The press at 2,2 must land inside the selection, as it is selected cells that are
        // dragged.
        g->SetSelection(TGridRect{2, 2, 3, 3});
        std::vector<std::string> calls;
        g->OnOleDrag = [&](TObject*, int ARow, int ACol, const QString& Data, bool& Allow) {
            // The handler gets the row before the column. They are written column first, like the
            // cell texts, followed by the dragged text.
            calls.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + " " + Data.toStdString());
            Allow = false;
        };
        const QPoint p = centre(2, 2);
        hover(p);
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, p);
        drag(p + QPoint(c.dx, c.dy));
        if (c.starts) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0], "2,2 2,2");
            // Refused: the gesture goes on as a range selection, and asks no more.
            EXPECT_EQ(g->GridState(), Grids::gsSelecting);
            // Twice the offset, for example 8,0 after 4,0, is further past the threshold, yet the
            // handler is not called again.
            drag(p + QPoint(2 * c.dx, 2 * c.dy));
            EXPECT_EQ(calls.size(), 1u);
        } else {
            EXPECT_TRUE(calls.empty());
        }
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, p + QPoint(c.dx, c.dy));
    }
}

TEST_F(MouseMoveGrid, ColumnsOnlyDragsRefuseCellsBelowTheHeaderWithoutAsking)
{
    rangeSelect();
    g->DragDropSettings().SetOleDropSource(true);
    g->DragDropSettings().SetOleColumnsOnly(true);
    g->SetSelection(TGridRect{2, 2, 3, 3});
    int asked = 0;
    g->OnOleDrag = [&](TObject*, int, int, const QString&, bool&) { ++asked; };
    const QPoint p = centre(2, 2);
    hover(p);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, p);
    // Ten pixels is well past the threshold of three, so a count of 0 comes from the columns-only
    // rule and not from too short a move.
    drag(p + QPoint(10, 0));
    EXPECT_EQ(asked, 0);
    // The gesture goes on as a range selection, just as it does after a handler has refused the
    // drag.
    EXPECT_EQ(g->GridState(), Grids::gsSelecting);
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, p + QPoint(10, 0));
}

// --- Links ------------------------------------------------------------------------------------------------

TEST_F(MouseMoveGrid, APlainLinkShowsTheHandOnlyWithURLShow)
{
    struct Case {
        const char* what;
        bool urlShow;
        const char* text;
        bool hand;
    };
    const Case cases[] = {
        {"link with URLShow", true, "http://example.com/a", true},
        {"link without URLShow", false, "http://example.com/a", false},
        {"plain text with URLShow", true, "no link here", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one grid, so each one sets both the option and the text, and ends with
        // the mouse off the cell.
        g->SetURLShow(c.urlShow);
        g->SetCells(2, 2, QString::fromLatin1(c.text));
        hover(centre(2, 2));
        EXPECT_EQ(g->cursor().shape() == Qt::PointingHandCursor, c.hand);
        EXPECT_EQ(g->MouseSelectMode() == msURL, c.hand);
        // Off the link the hand goes.
        hover(centre(4, 4));
        EXPECT_NE(g->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_NE(g->MouseSelectMode(), msURL);
    }
}

TEST_F(MouseMoveGrid, AnAnchorFiresEnterOnceAndExitOnceWithTheAnchorLeft)
{
    // Wide enough for the anchor at the left and free space at the right end, so the mouse can
    // leave the anchor without leaving the cell.
    g->SetColWidths(2, 300);
    g->SetCells(2, 2, QStringLiteral("<a href=\"first\">AAAAAAAA</a>                         tail"));
    std::vector<std::string> events;
    g->OnAnchorEnter = [&](TObject*, int ARow, int ACol, const QString& A) {
        events.push_back("enter " + A.toStdString() + " at " + std::to_string(ACol) + "," + std::to_string(ARow));
    };
    g->OnAnchorExit = [&](TObject*, int, int, const QString& A) { events.push_back("exit " + A.toStdString()); };
    const TRect R = g->CellRect(2, 2);
    const int y = R.Top + 7;
    // Two places inside the anchor, 8 and 12 pixels from the cell's left edge: only the first may
    // fire the enter event.
    hover(QPoint(R.Left + 8, y));
    hover(QPoint(R.Left + 12, y));
    EXPECT_EQ(g->Anchor(), QStringLiteral("first"));
    EXPECT_EQ(g->cursor().shape(), Qt::PointingHandCursor);
    // Still in cell 2,2 but past the anchor's text. The second hover there must not fire another
    // exit.
    hover(QPoint(R.Right - 10, y));
    hover(QPoint(R.Right - 12, y));
    EXPECT_TRUE(g->Anchor().isEmpty());
    // The whole list is compared, so a repeated event or a wrong order fails too. The exit names
    // the anchor that was left, although Anchor() is empty afterwards.
    const std::vector<std::string> expected{"enter first at 2,2", "exit first"};
    EXPECT_EQ(events, expected);
    EXPECT_NE(g->cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
