// The grid's share of sizing columns and rows by dragging edges, driven by real mouse and key events: the
// events of a sizing in their order with their arguments, the veto at the press, the release beyond the
// border, scaling every column (row) with AllColumnSize (AllRowSize), cancelling, the sizing hint, fixed
// column sizing beside the class library's sizing, and header clicks that must not sort after a sizing.
// The sizing line and the hint are rendered to screens/ and checked there.
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_hintwindow.h"

#include "common/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Builds one log entry. A negative b is left out, so str("size", 2) gives "size 2" while
// str("sizing", 2, 94) gives "sizing 2 94"; a b of 0 is still written. Tests build their expected
// entries with the same function, so both sides share one spelling.
std::string str(const char* what, int a, int b = -1)
{
    return std::string(what) + " " + std::to_string(a) + (b >= 0 ? " " + std::to_string(b) : std::string());
}

// Six columns of 64 and eight rows, one fixed row and column, every cell "c,r"; every sizing event logged.
class SizingGrid : public ::testing::Test {
public:
    QWidget win;
    // A child of win, which deletes it; the tests never delete it themselves.
    TZurIrovodUdav* g = nullptr;
    // Entries in the order the events fired. The handlers set in SetUp append to it, and so do the
    // handlers some tests put in their place; drag() empties it just before its press.
    std::vector<std::string> log;

    // Order matters here: the counts come before the cells they make room for, the window is
    // exposed and active before the grid takes the focus, and the event handlers come last. A
    // failed ASSERT ends SetUp, and GoogleTest then skips the test body.
    void SetUp() override
    {
        win.resize(620, 320);
        g = new TZurIrovodUdav(&win);
        g->setGeometry(0, 0, 600, 300);
        g->SetColCount(6);
        g->SetRowCount(8);
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 8; ++r) g->SetCells(c, r, QString::number(c) + QLatin1Char(',') + QString::number(r));
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        g->SetFocus();
        QCoreApplication::processEvents();
        // Attached after the window is up, so nothing raised while it was being shown reaches the
        // log. The handlers leave Allow and the offered width as they receive them; a test that
        // wants a refusal or another width assigns its own handler, which replaces the logging too
        // unless it logs for itself.
        g->OnColumnSize = [this](TObject*, int c, bool&) { log.push_back(str("size", c)); };
        g->OnColumnSizing = [this](TObject*, int c, int w) { log.push_back(str("sizing", c, w)); };
        g->OnEndColumnSize = [this](TObject*, int c) { log.push_back(str("end", c)); };
        g->OnUpdateColumnSize = [this](TObject*, int c, int& w) { log.push_back(str("update", c, w)); };
        g->OnRowSize = [this](TObject*, int r, bool&) { log.push_back(str("row size", r)); };
        g->OnRowSizing = [this](TObject*, int r, int h) { log.push_back(str("row sizing", r, h)); };
        g->OnEndRowSize = [this](TObject*, int r) { log.push_back(str("row end", r)); };
        g->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("mouse up"); };
    }
    // Clears both sizing options before adding the wanted ones, so a loop that calls this again
    // does not inherit an option from its previous case. The grid's other options stay as they
    // were.
    void options(std::initializer_list<Grids::TGridOption> on)
    {
        Grids::TGridOptions o = g->Options();
        o.Exclude(Grids::goColSizing);
        o.Exclude(Grids::goRowSizing);
        for (const Grids::TGridOption x : on) o.Include(x);
        g->SetOptions(o);
    }
    // The pixel of column c's trailing edge in the header (row r's bottom edge in the fixed column).
    QPoint colEdge(int c) const
    {
        const TRect R = g->CellRect(c, 0);
        // In a right-to-left grid the trailing edge is the left one, so the point lies one pixel
        // beyond R.Left, and widening the column there means dragging towards smaller x.
        return QPoint(g->UseRightToLeftAlignment() ? R.Left - 1 : R.Right, (R.Top + R.Bottom) / 2);
    }
    QPoint rowEdge(int r) const
    {
        const TRect R = g->CellRect(0, r);
        return QPoint((R.Left + R.Right) / 2, R.Bottom);
    }
    // Goes to the pixel below p first, so that reaching p is a real change of position even if the
    // pointer was already there. Events are then processed, so the cursor can be read straight
    // after the call.
    void hover(QPoint p)
    {
        QTest::mouseMove(g, p + QPoint(0, 1));
        QTest::mouseMove(g, p);
        QCoreApplication::processEvents();
    }
    void press(QPoint p) { QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, p); }
    void move(QPoint p)
    {
        QTest::mouseMove(g, p);
        QCoreApplication::processEvents();
    }
    void release(QPoint p) { QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, p); }
    // Press, two moves, release; the log starts with the press.
    void drag(QPoint from, QPoint to)
    {
        log.clear();
        press(from);
        // The halfway stop gives a drag two predictable live events: from e to e + (30, 4) it
        // passes e + (15, 2), so a column of 64 reports 79 and then 94. Odd distances are cut by
        // integer division.
        move(QPoint((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
        move(to);
        release(to);
    }
    // A copy of the widths of all columns, so a comparison before and after a drag also catches a
    // neighbour that moved.
    std::vector<int> widths() const
    {
        std::vector<int> w;
        for (int c = 0; c < g->ColCount(); ++c) w.push_back(g->ColWidths(c));
        return w;
    }
};

using Log = std::vector<std::string>;

}  // namespace

// --- A sizing and its events ---------------------------------------------------------------------------------

TEST_F(SizingGrid, ADragOnAHeaderEdgeSizesThatColumnWithItsEventsInOrder)
{
    options({Grids::goColSizing});
    const std::vector<int> before = widths();
    const QPoint e = colEdge(2);
    const int w0 = g->ColWidths(2);
    drag(e, e + QPoint(30, 4));
    std::vector<int> want = before;
    want[2] = w0 + 30;
    EXPECT_EQ(widths(), want) << "that column and only it";
    // The veto is asked at the press, each of the two moves reports the width reached so far, and
    // the release gives the end before the update, with the mouse-up last. The 4 pixels of
    // vertical drift in the drag do not show in any width.
    EXPECT_EQ(log, (Log{"size 2", str("sizing", 2, w0 + 15), str("sizing", 2, w0 + 30), "end 2",
                        str("update", 2, w0 + 30), "mouse up"}));
    EXPECT_EQ(g->GridState(), Grids::gsNormal);
    EXPECT_EQ(g->SizingState().Colclicked, -1) << "the sized column is forgotten once the sizing ended";
    EXPECT_FALSE(g->SizingState().ColSized);
    // A later width change by the program is no user sizing.
    log.clear();
    g->SetColWidths(2, 50);
    EXPECT_EQ(log, Log{});
}

TEST_F(SizingGrid, OnUpdateColumnSizeHasTheLastWordOnTheWidth)
{
    options({Grids::goColSizing});
    // Replaces the logging handler, so it has to log the event itself. The drag offers 64 + 80 =
    // 144, and the handler writes 90 back through w; that is the width the column must end with.
    g->OnUpdateColumnSize = [this](TObject*, int c, int& w) {
        log.push_back(str("update", c, w));
        w = std::min(w, 90);
    };
    const QPoint e = colEdge(1);
    drag(e, e + QPoint(80, 0));
    EXPECT_EQ(g->ColWidths(1), 90);
    EXPECT_EQ(log.back(), "mouse up");
    // Setting the column to the handler's 90 is one more width change inside the same release, and
    // it must not report a second end.
    EXPECT_EQ(std::count(log.begin(), log.end(), "end 1"), 1) << "applying the answer repeats no step";
}

TEST_F(SizingGrid, ARowEdgeInTheFixedColumnSizesThatRow)
{
    options({Grids::goRowSizing});
    const QPoint e = rowEdge(3);
    const int h0 = g->RowHeights(3);
    // The 2 pixels sideways must not matter: only the vertical distance counts, 8 at the halfway
    // stop and 16 at the end. The expected log goes from the row's end straight to the mouse-up,
    // with no update entry as columns have.
    drag(e, e + QPoint(2, 16));
    EXPECT_EQ(g->RowHeights(3), h0 + 16);
    EXPECT_EQ(g->RowHeights(2), h0);
    EXPECT_EQ(g->RowHeights(4), h0);
    EXPECT_EQ(log, (Log{"row size 3", str("row sizing", 3, h0 + 8), str("row sizing", 3, h0 + 16), "row end 3",
                        "mouse up"}));
}

// The veto question is still asked about the header cell under the pointer; nothing else happens.
TEST_F(SizingGrid, WithTheOptionsOffAnEdgeDragSizesNothing)
{
    struct Case {
        const char* what;
        std::initializer_list<Grids::TGridOption> on;
        bool rows;
    };
    // Each case switches on the option of the other axis, so it also shows that one option does
    // not enable sizing on both axes.
    const Case cases[] = {
        {"column edge without goColSizing", {Grids::goRowSizing}, false},
        {"row edge without goRowSizing", {Grids::goColSizing}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        options(k.on);
        const std::vector<int> w = widths();
        const int h = g->RowHeights(3);
        const QPoint e = k.rows ? rowEdge(3) : colEdge(2);
        hover(e);
        EXPECT_NE(g->cursor().shape(), k.rows ? Qt::SplitVCursor : Qt::SplitHCursor);
        // The drag is diagonal, so a sizing along either axis would change a width or a height by
        // 30.
        drag(e, e + QPoint(30, 30));
        EXPECT_EQ(widths(), w);
        EXPECT_EQ(g->RowHeights(3), h);
        Log rest;
        for (const std::string& x : log)
            if (x.rfind("size", 0) != 0 && x.rfind("row size", 0) != 0) rest.push_back(x);
        EXPECT_EQ(rest, Log{"mouse up"});
    }
}

// --- The veto -----------------------------------------------------------------------------------------------

TEST_F(SizingGrid, ARefusalFromOnColumnSizeTurnsThePressIntoAnOrdinaryPress)
{
    options({Grids::goColSizing, Grids::goRowSizing});
    // Refuses column 2 and allows the others; the row handler does the same with row 3. Both still
    // log the question, since they stand in for the logging handlers.
    g->OnColumnSize = [this](TObject*, int c, bool& Allow) {
        log.push_back(str("size", c));
        Allow = c != 2;
    };
    g->OnRowSize = [this](TObject*, int r, bool& Allow) {
        log.push_back(str("row size", r));
        Allow = r != 3;
    };
    struct Case {
        const char* what;
        QPoint at;
        bool sizes;
    };
    const int w2 = g->ColWidths(2);
    const int h3 = g->RowHeights(3);
    // The points are computed once, before any drag, so the order of the cases matters. The
    // refused column 2 leaves the edge of column 3 in place, and widening column 3 does not move
    // the row edges, which lie in the fixed column. Row 4, whose drag changes the heights, comes
    // last.
    const Case cases[] = {
        {"refused column", colEdge(2), false},
        {"allowed column", colEdge(3), true},
        {"refused row", rowEdge(3), false},
        {"allowed row", rowEdge(4), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        hover(k.at);
        const bool split = g->cursor().shape() == Qt::SplitHCursor || g->cursor().shape() == Qt::SplitVCursor;
        EXPECT_EQ(split, k.sizes) << "the cursor tells the same as the press";
        log.clear();
        press(k.at);
        // Checked between press and move: an accepted press has already put the grid into a sizing
        // state, while a refused one leaves it normal.
        EXPECT_EQ(g->GridState() != Grids::gsNormal, k.sizes);
        move(k.at + QPoint(20, 20));
        release(k.at + QPoint(20, 20));
        // Looks for live sizing events alone, because the veto question is logged for a refused
        // press as well as for an allowed one.
        const bool sizing = std::any_of(log.begin(), log.end(), [](const std::string& s) {
            return s.rfind("sizing", 0) == 0 || s.rfind("row sizing", 0) == 0;
        });
        EXPECT_EQ(sizing, k.sizes);
    }
    EXPECT_EQ(g->ColWidths(2), w2);
    EXPECT_EQ(g->RowHeights(3), h3);
}

// The veto is asked about the header cell just left of any press and the fixed-column cell just above it,
// whether or not the press would size; a data cell asks nothing.
TEST_F(SizingGrid, EveryPressInTheFixedAreaAsksTheVeto)
{
    options({Grids::goColSizing, Grids::goRowSizing});
    struct Case {
        const char* what;
        int c, r;
        Log asked;
    };
    // The top-left cell is both a column header and a row header, so it asks both questions, the
    // column's first.
    const Case cases[] = {
        {"inside a header cell", 3, 0, Log{"size 3"}},
        {"inside a row header", 0, 4, Log{"row size 4"}},
        {"inside the top-left cell", 0, 0, Log{"size 0", "row size 0"}},
        {"inside a data cell", 3, 4, Log{}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const TRect R = g->CellRect(k.c, k.r);
        const QPoint p((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        hover(p);
        // Moving over a header can ask the veto by itself, so the log is emptied after the hover;
        // what it holds next comes from the press.
        log.clear();
        press(p);
        Log asked;
        for (const std::string& e : log)
            if (e.rfind("size", 0) == 0 || e.rfind("row size", 0) == 0) asked.push_back(e);
        EXPECT_EQ(asked, k.asked);
        // Ends the press at the same point, so the next case does not start with a button held
        // down.
        release(p);
    }
}

TEST_F(SizingGrid, ARefusalAlsoKeepsAFixedColumnEdgeFromSizing)
{
    options({Grids::goColSizing});
    g->MouseActions().SetSizeFixedCol(true);
    g->OnColumnSize = [](TObject*, int c, bool& Allow) { Allow = c != 0; };
    const QPoint e = colEdge(0);
    hover(e);
    EXPECT_NE(g->cursor().shape(), Qt::SplitHCursor);
    // The width after the drag is what shows the refusal held: the handler allows every column but
    // 0, and the option for sizing fixed columns is on.
    const int w0 = g->ColWidths(0);
    drag(e, e + QPoint(25, 0));
    EXPECT_EQ(g->ColWidths(0), w0);
    EXPECT_FALSE(g->PressState().FSizingFixed);
}

// --- Where the release lands ------------------------------------------------------------------------------------

TEST_F(SizingGrid, AReleaseBeyondTheFarBorderKeepsTheSizeAndFiresNoEvent)
{
    struct Case {
        const char* what;
        bool rtl;
        bool rows;
        int beyond;  // the release point along the sizing's axis
        bool keeps;
    };
    // The grid covers 600 by 300 from the window's origin, so x = 598 is still inside while 640,
    // 340 and -20 are outside. The far side is the one a column grows towards: right normally,
    // left in a right-to-left grid. There 640 is the near side, so the release counts and the size
    // changes.
    const Case cases[] = {
        {"right of the grid", false, false, 640, true},
        {"just inside the right border", false, false, 598, false},
        {"below the grid", false, true, 340, true},
        {"left of a right-to-left grid", true, false, -20, true},
        {"right of a right-to-left grid: the near side", true, false, 640, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        options({Grids::goColSizing, Grids::goRowSizing});
        // Set before the edge is looked up, because colEdge() picks the side by the reading
        // direction. The sizes are set back to 64 and 24 as well, since the cases that do not keep
        // the size leave column 1 changed.
        g->SetBiDiMode(k.rtl ? bdRightToLeft : bdLeftToRight);
        for (int c = 0; c < 6; ++c) g->SetColWidths(c, 64);
        for (int r = 0; r < 8; ++r) g->SetRowHeights(r, 24);
        g->SetHintShowSizing(true);
        const QPoint e = k.rows ? rowEdge(1) : colEdge(1);
        const QPoint to = k.rows ? QPoint(e.x(), k.beyond) : QPoint(k.beyond, e.y());
        log.clear();
        press(e);
        // One move inside the grid, in the growing direction, brings up the hint and the line, so
        // that the checks after the release see them disappear.
        move(k.rows ? e + QPoint(0, 10) : e + QPoint(k.rtl ? -10 : 10, 0));
        ASSERT_TRUE(g->SizingHintWindow() && g->SizingHintWindow()->isVisible());
        release(to);
        EXPECT_EQ(g->GridState(), Grids::gsNormal);
        EXPECT_TRUE(g->ColSizingLines().empty() && g->RowSizingLines().empty()) << "the line goes";
        EXPECT_FALSE(g->SizingHintWindow()->isVisible()) << "the hint goes";
        const int size = k.rows ? g->RowHeights(1) : g->ColWidths(1);
        // keeps means the sizing was abandoned: the size is still the starting one and no end
        // event came. A release that counts must show the opposite of both.
        EXPECT_EQ(size == (k.rows ? 24 : 64), k.keeps);
        const bool ended = std::count(log.begin(), log.end(), k.rows ? "row end 1" : "end 1") == 1;
        EXPECT_EQ(ended, !k.keeps);
        // The abandoned sizing is not reported by the next width change of the program.
        log.clear();
        g->SetColWidths(1, 70);
        g->SetRowHeights(1, 30);
        EXPECT_EQ(log, Log{});
    }
}

TEST_F(SizingGrid, AllColumnSizeScalesEveryOtherMovableColumnWithTheSizedOne)
{
    struct Case {
        const char* what;
        bool rows;
        int grow;
    };
    // The movable columns all start at 64, so scaling by the factor of the sized one brings them
    // to one width: 128 / 64 = 2 gives 128 throughout, and 32 / 64 = 0.5 gives 32. Rows go from 24
    // to 48 in the same way.
    const Case cases[] = {{"columns doubled", false, 64}, {"columns halved", false, -32}, {"rows doubled", true, 24}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        options({Grids::goColSizing, Grids::goRowSizing});
        for (int c = 0; c < 6; ++c) g->SetColWidths(c, 64);
        for (int r = 0; r < 8; ++r) g->SetRowHeights(r, 24);
        // Exactly one of the two flags is on in each case, and it is set again each time because
        // the previous case may have left the other one on.
        g->MouseActions().SetAllColumnSize(!k.rows);
        g->MouseActions().SetAllRowSize(k.rows);
        const QPoint e = k.rows ? rowEdge(2) : colEdge(2);
        drag(e, e + (k.rows ? QPoint(0, k.grow) : QPoint(k.grow, 0)));
        if (k.rows) {
            EXPECT_EQ(g->RowHeights(0), 24) << "the fixed row keeps its height";
            for (int r = 1; r < 8; ++r) EXPECT_EQ(g->RowHeights(r), 24 + k.grow) << r;
        } else {
            EXPECT_EQ(g->ColWidths(0), 64) << "the fixed column keeps its width";
            for (int c = 1; c < 6; ++c) EXPECT_EQ(g->ColWidths(c), 64 + k.grow) << c;
        }
    }
}

TEST_F(SizingGrid, ASizingReleasedOnACellButtonStillEnds)
{
    options({Grids::goColSizing});
    g->CreateCellGraphic(3, 2)->SetButton(24, 14, "Go", haLeft, vaTop);
    int clicks = 0;
    g->OnButtonClick = [&](TObject*, int, int) { ++clicks; };
    const TRect B = g->GetCellButtonRect(3, 2);
    // An empty rectangle would make the midpoint below meaningless, so the test stops here if the
    // button has no area.
    ASSERT_GT(B.Right, B.Left);
    const QPoint face((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2);
    const QPoint e = colEdge(2);
    const int w = g->ColWidths(2);
    // Starts on the edge of column 2 and is released on the button's face in column 3, two rows
    // below the header. The release has to finish the sizing rather than be taken by the button,
    // and the width follows the horizontal distance alone.
    drag(e, QPoint(face.x(), face.y()));
    EXPECT_EQ(g->GridState(), Grids::gsNormal);
    EXPECT_TRUE(g->ColSizingLines().empty());
    EXPECT_EQ(g->ColWidths(2), w + face.x() - e.x());
    EXPECT_EQ(clicks, 0) << "the button was never pressed";
}

// --- Cancelling and sorting ----------------------------------------------------------------------------------

TEST_F(SizingGrid, EscapeCancelsTheSizingAndItsHint)
{
    options({Grids::goColSizing});
    g->SetHintShowSizing(true);
    const QPoint e = colEdge(2);
    const int w = g->ColWidths(2);
    log.clear();
    press(e);
    move(e + QPoint(40, 0));
    ASSERT_TRUE(g->SizingHintWindow()->isVisible());
    // Sent while the left button is still down. The state, the hint and the line are checked
    // before the release, so it is the key that ends the sizing.
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_EQ(g->GridState(), Grids::gsNormal);
    EXPECT_FALSE(g->SizingHintWindow()->isVisible());
    EXPECT_TRUE(g->ColSizingLines().empty());
    // The button is still held, so these two steps check that further movement does not take the
    // sizing up again. The point lies 60 pixels into column 3, which is 64 wide; that is where the
    // "size 3" in the log comes from.
    move(e + QPoint(60, 0));
    release(e + QPoint(60, 0));
    EXPECT_EQ(g->ColWidths(2), w);
    // The move after the cancel asks about the header cell it passes over.
    EXPECT_EQ(log, (Log{"size 2", str("sizing", 2, w + 40), "size 3", "mouse up"}));
    log.clear();
    g->SetColWidths(2, w + 5);
    EXPECT_EQ(log, Log{}) << "no stale user sizing";
}

TEST_F(SizingGrid, AHeaderPressThatSizedNeverSorts)
{
    struct Case {
        const char* what;
        int dx;
        bool escape;
    };
    // In the Escape case the pointer goes to +30, then back by 20, and is released 10 pixels past
    // the old edge, inside a header cell, where an ordinary release could pass for a click. The
    // case without movement covers a press on the edge that changes no width.
    const Case cases[] = {
        {"released on the new edge", 30, false},
        {"released without moving", 0, false},
        {"cancelled by Escape, released mid-header", 30, true},
    };
    options({Grids::goColSizing});
    g->SortSettings().SetShow(true);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Looked up again in each pass, because the first case widens column 2 and moves its edge.
        const QPoint e = colEdge(2);
        press(e);
        move(e + QPoint(k.dx, 0));
        if (k.escape) {
            QTest::keyClick(g, Qt::Key_Escape);
            move(e + QPoint(k.dx, 0) + QPoint(-20, 0));
        }
        release(e + QPoint(k.dx, 0) + QPoint(k.escape ? -20 : 0, 0));
        EXPECT_EQ(g->SortSettings().Column(), -1);
    }
    // The same header sorts on a plain click.
    const TRect R = g->CellRect(2, 0);
    // The counterpart to the cases above: with the same settings a click in the middle of the
    // header does sort, so the -1 they expect comes from the sizing and not from sorting being
    // off.
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    EXPECT_EQ(g->SortSettings().Column(), 2);
}

// --- Fixed column sizing beside it -------------------------------------------------------------------------------

TEST_F(SizingGrid, AFixedColumnEdgeSizesOnceWithTheSameLiveEvents)
{
    options({Grids::goColSizing});
    g->MouseActions().SetSizeFixedCol(true);
    const QPoint e(g->ColWidths(0) + g->GridLineWidth(), 40);  // in a data row: only the fixed sizing knows it
    hover(e);
    EXPECT_EQ(g->cursor().shape(), Qt::SplitHCursor);
    log.clear();
    press(e);
    EXPECT_TRUE(g->PressState().FSizingFixed);
    EXPECT_EQ(g->GridState(), Grids::gsNormal) << "the class library does not size the same edge";
    move(QPoint(100, 40));
    release(QPoint(100, 40));
    // The new width is the pointer's distance from the column's start, not the distance dragged:
    // pressed at 64 + 1 = 65 and released at 100, the column becomes 100, where adding the 35
    // dragged pixels would give 99.
    EXPECT_EQ(g->ColWidths(0), 100);
    // No "size 0" comes first, because the press is in a data row and not on a header cell. There
    // is a single live event because the pointer moves once.
    EXPECT_EQ(log, (Log{"sizing 0 100", "end 0", "update 0 100", "mouse up"}));
    // In the header both could: the fixed sizing takes the press, the class library never starts.
    const QPoint h(g->ColWidths(0) + g->GridLineWidth(), 10);
    hover(h);
    log.clear();
    press(h);
    EXPECT_TRUE(g->PressState().FSizingFixed);
    EXPECT_EQ(g->GridState(), Grids::gsNormal);
    move(QPoint(80, 10));
    release(QPoint(80, 10));
    EXPECT_EQ(g->ColWidths(0), 80);
    EXPECT_EQ(std::count(log.begin(), log.end(), "end 0"), 1);
}

// The zone of a fixed column's edge: two pixels either side of the sum of the widths before it (each with a
// one-pixel line) plus its own width. Hover and press arrive at the window as the window system sends them.
TEST_F(SizingGrid, AFixedColumnsSizingZoneIsTwoPixelsEitherSideOfItsRightEdge)
{
    struct Case {
        int x;
        bool sizes;
    };
    // Columns of 64 and 50: edges at 64 and 64 + 1 + 50 = 115.
    const Case cases[] = {{61, false}, {62, true}, {64, true}, {66, true}, {67, false},
                          {112, false}, {113, true}, {117, true}, {118, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.x);
        // Set up afresh in each pass, because a press inside a zone changes the width of its
        // column and so would shift the edges the case table relies on.
        g->SetFixedCols(2);
        g->SetColWidths(0, 64);
        g->SetColWidths(1, 50);
        g->MouseActions().SetSizeFixedCol(true);
        QWindow* w = win.windowHandle();
        // The events go to the window's handle, so the point is converted from grid to window
        // coordinates.
        const QPoint at = g->mapTo(&win, QPoint(k.x, 40));
        QTest::mouseMove(w, at + QPoint(0, 1));
        QTest::mouseMove(w, at);
        QCoreApplication::processEvents();
        EXPECT_EQ(g->cursor().shape() == Qt::SplitHCursor, k.sizes) << "hover cursor";
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(g->PressState().FSizingFixed, k.sizes) << "press";
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
        EXPECT_FALSE(g->PressState().FSizingFixed);
        // A press on the zone and its release in place leave the column at the pointer.
        if (k.sizes) EXPECT_EQ(g->ColWidths(k.x < 90 ? 0 : 1), k.x < 90 ? k.x : k.x - 64);
        // Takes the pointer well away from both edges, so the next case's hover starts outside the
        // zones.
        QTest::mouseMove(w, g->mapTo(&win, QPoint(300, 150)));
        QCoreApplication::processEvents();
    }
}

// --- What is seen ---------------------------------------------------------------------------------------------

TEST_F(SizingGrid, TheHintShowsTheWidthTheEventReportsAtTheSizedColumn)
{
    options({Grids::goColSizing});
    g->SetHintShowSizing(true);
    g->SetHintColor(0xE0FFFF);
    const QPoint e = colEdge(2);
    const int w = g->ColWidths(2);
    press(e);
    move(e + QPoint(37, 0));
    THTMLHintWindow* hw = g->SizingHintWindow();
    ASSERT_TRUE(hw && hw->isVisible());
    EXPECT_EQ(hw->Caption(), QStringLiteral("cw=<b>%1</b>").arg(w + 37));
    EXPECT_EQ(log.back(), str("sizing", 2, w + 37)) << "the hint and the event agree";
    EXPECT_EQ(hw->Color(), 0xE0FFFFu);
    const TRect R = g->CellRect(2, 0);
    // The hint is placed in screen coordinates, hence the mapping of the header cell's corner from
    // the grid.
    EXPECT_EQ(hw->pos(), g->mapToGlobal(QPoint(R.Left, R.Top))) << "at the sized column's header";

    // The grid with its line and the hint where it shows.
    QImage img(win.size(), QImage::Format_RGB32);
    win.render(&img);
    {
        QPainter p(&img);
        // The hint is a window of its own, so rendering win does not include it; it is drawn into
        // the picture at its place relative to win.
        p.drawImage(win.mapFromGlobal(hw->pos()), hw->grab().toImage());
    }
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    img.save(QStringLiteral(CFG_SCREENS_DIR "/grid_column_sizing_hint.png"));
    const int lineX = e.x() + 37;
    int dark = 0;
    // The grid sits at the window's origin, so a grid x is also an image x. Of the 240 rows looked
    // at, more than 40 must be dark; a dotted line leaves gaps, so asking for all of them would be
    // wrong.
    for (int y = 40; y < 280; ++y) dark += img.pixelColor(lineX, y).lightness() < 80;
    EXPECT_GT(dark, 40) << "the dotted line runs down the grid";
    release(e + QPoint(37, 0));
    EXPECT_FALSE(hw->isVisible());
    EXPECT_EQ(g->ColWidths(2), w + 37);
}

TEST_F(SizingGrid, EverySizingShowsItsHintWhereItsEdgeIs)
{
    struct Case {
        const char* what;
        bool fixed;
        bool rows;
        QPoint delta;
        const char* text;
        int index;
        TPoint anchor;  // the cell whose top-left corner the hint takes
    };
    const Case cases[] = {
        {"a row edge", false, true, {3, 21}, "rh=<b>%1</b>", 3, {0, 3}},
        {"a fixed column's edge", true, false, {18, 0}, "cw=<b>%1</b>", 0, {0, 0}},
    };
    options({Grids::goColSizing, Grids::goRowSizing});
    g->MouseActions().SetSizeFixedCol(true);
    g->SetHintShowSizing(true);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QPoint e = k.rows ? rowEdge(k.index) : QPoint(g->ColWidths(0) + g->GridLineWidth(), 50);
        // A fixed column takes the pointer's distance from its start (the edge was found one grid line further).
        const int size = k.fixed ? e.x() + k.delta.x() : g->RowHeights(k.index) + k.delta.y();
        hover(e);
        log.clear();
        press(e);
        move(e + k.delta);
        THTMLHintWindow* hw = g->SizingHintWindow();
        ASSERT_TRUE(hw && hw->isVisible());
        EXPECT_EQ(hw->Caption(), QString::fromLatin1(k.text).arg(size));
        EXPECT_EQ(log.back(), str(k.rows ? "row sizing" : "sizing", k.index, size));
        const TRect R = g->CellRect(k.anchor.X, k.anchor.Y);
        EXPECT_EQ(hw->pos(), g->mapToGlobal(QPoint(R.Left, R.Top)));
        release(e + k.delta);
        EXPECT_FALSE(hw->isVisible());
        // The column or row keeps the size that the hint and the last live event announced.
        EXPECT_EQ(k.rows ? g->RowHeights(k.index) : g->ColWidths(k.index), size);
    }
}

TEST_F(SizingGrid, TheSplitCursorShowsOverAHeaderEdgeAndAReleaseThereIsNoClick)
{
    options({Grids::goColSizing});
    int clicks = 0;
    g->OnClick = [&](TObject*) { ++clicks; };
    hover(colEdge(3));
    EXPECT_EQ(g->cursor().shape(), Qt::SplitHCursor);
    // The grid's own record of the cursor has to agree with the one Qt shows.
    EXPECT_EQ(g->LastCursor(), crHSplit);
    const QPoint e = colEdge(3);
    drag(e, e + QPoint(10, 0));
    EXPECT_EQ(clicks, 0) << "sizing a header edge is no click";
    // Read after the drag, which widened column 3 by 10, so that the middle is that of the new
    // cell. The click there must count, which shows the handler works and the zero above is due to
    // the sizing.
    const TRect R = g->CellRect(3, 0);
    hover(QPoint((R.Left + R.Right) / 2, 10));
    EXPECT_NE(g->cursor().shape(), Qt::SplitHCursor);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint((R.Left + R.Right) / 2, 10));
    EXPECT_EQ(clicks, 1);
}

TEST_F(SizingGrid, AColumnBeingSizedRendersWithItsLine)
{
    options({Grids::goColSizing});
    const QPoint e = colEdge(1);
    press(e);
    move(e + QPoint(50, 6));
    // Exactly one line, at the pointer's x; the 6 pixels of vertical movement do not affect it.
    // The test stops if it is elsewhere, since the pixel counts below read that very column of the
    // image.
    ASSERT_EQ(g->ColSizingLines(), std::vector<int>{e.x() + 50});
    const QString path = testsupport::RenderToPng(&win, QStringLiteral("grid_column_sizing_line"));
    const QImage img(path);
    ASSERT_FALSE(img.isNull());
    int dark = 0;
    int light = 0;
    // Each of the 260 rows goes into one of two counters. A solid line would leave light near zero
    // and a missing one would leave dark near zero, so requiring more than 40 of both shows a
    // dotted line.
    for (int y = 30; y < 290; ++y) (img.pixelColor(e.x() + 50, y).lightness() < 80 ? dark : light)++;
    EXPECT_GT(dark, 40);
    EXPECT_GT(light, 40) << "dotted";
    release(e + QPoint(50, 6));
    EXPECT_EQ(g->ColWidths(1), 64 + 50);
}
