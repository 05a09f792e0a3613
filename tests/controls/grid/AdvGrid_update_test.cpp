// Update locking (nesting, counts that never go below 0, StartUpdate and ResetUpdate inside an open section,
// paint suppressed until the outermost EndUpdate, a grid hidden meanwhile), the grid timer's steps (tick
// count, blinking cells in view, the current cell following the mouse), the size step (column scaling and
// the stretch column) and the control messages (cursor change, enabled change, fixed-cell hover).
#include "controls/grid/AdvGrid.h"

#include <QApplication>
#include <QCursor>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The filter only looks: returning false lets the event go on, so the grid still paints
        // itself.
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A grid that records the cells it repaints.
class RecordingGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    void RepaintCell(int c, int r) override
    {
        // Being a set, this shows which cells were repainted but not how often. A test clears it
        // just before the step it examines, since setters may repaint cells too.
        repainted.insert({c, r});
        TZurIrovodUdav::RepaintCell(c, r);
    }
    std::set<std::pair<int, int>> repainted;
};

class UpdateGrid : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(700, 400);
        win.show();
        win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        g = new RecordingGrid(&win);
        g->SetBounds(0, 0, 400, 200);
        g->SetColCount(6);
        // Sixty rows are far more than 200 pixels can show, which gives the tests rows that are
        // out of view.
        g->SetRowCount(60);
        g->show();
        // The filter is installed before settling, so paints left over from showing the grid are
        // counted and then discarded by the reset.
        g->installEventFilter(&counter);
        settle();
    }
    void settle()
    {
        // Handling the first batch of events can post more, such as a paint after a layout change,
        // so a second pass runs before the count is zeroed.
        QApplication::processEvents();
        QApplication::processEvents();
        counter.paints = 0;
    }
    // Whether the grid paints within a second.
    bool paintedSoon()
    {
        // Up to 100 waits of 10 ms, ending at the first paint, so only a failing test takes the
        // whole second.
        for (int i = 0; i < 100 && counter.paints == 0; ++i) QTest::qWait(10);
        return counter.paints > 0;
    }
    QWidget win;
    RecordingGrid* g = nullptr;  // owned by win
    PaintCounter counter;
};

// --- Update locking -----------------------------------------------------------------------------------------

TEST_F(UpdateGrid, NestedSectionsPaintOnceWhenTheOutermostCloses)
{
    g->BeginUpdate();
    g->BeginUpdate();
    g->BeginUpdate();
    EXPECT_EQ(g->UpdateCount(), 3);
    // Nineteen changes are made while locked. Two of the three sections are then closed and events
    // processed, which would bring out a paint that was merely postponed.
    for (int r = 1; r < 20; ++r) g->SetCells(1, r, QStringLiteral("changed"));
    g->EndUpdate();
    g->EndUpdate();
    QApplication::processEvents();
    EXPECT_EQ(g->UpdateCount(), 1);
    EXPECT_TRUE(g->LockUpdate());
    EXPECT_EQ(counter.paints, 0) << "nothing is painted while a section is open";
    g->EndUpdate();
    QApplication::processEvents();
    EXPECT_EQ(g->UpdateCount(), 0);
    EXPECT_FALSE(g->LockUpdate());
    // The count must be exactly one: the changes made under the lock are covered by a single
    // repaint and do not each cause their own.
    EXPECT_EQ(counter.paints, 1) << "one repaint when the last section closes";
}

TEST_F(UpdateGrid, CountsNeverGoBelowZero)
{
    struct Case {
        const char* what;
        void (*step)(TZurIrovodUdav&);
    };
    // Lambdas without captures convert to plain function pointers, so one loop can run all three
    // ways of lowering the count.
    const Case cases[] = {
        {"EndUpdate", [](TZurIrovodUdav& x) { x.EndUpdate(); }},
        {"ResetUpdate", [](TZurIrovodUdav& x) { x.ResetUpdate(); }},
        {"LockUpdate false", [](TZurIrovodUdav& x) { x.SetLockUpdate(false); }},
    };
    for (const Case& c : cases) {
        // Each step runs twice at 0. If the count could sink to -2, the BeginUpdate below would
        // bring it to -1 instead of 1 and the grid would lose its lock.
        c.step(*g);
        c.step(*g);
        EXPECT_EQ(g->UpdateCount(), 0) << c.what;
        g->BeginUpdate();
        EXPECT_EQ(g->UpdateCount(), 1) << c.what << ": one BeginUpdate opens one section after it";
        g->EndUpdate();
        EXPECT_EQ(g->UpdateCount(), 0) << c.what;
        EXPECT_TRUE(g->updatesEnabled()) << c.what;
    }
}

TEST_F(UpdateGrid, ResetUpdateClearsTheCountButLeavesDrawingAsItIs)
{
    // BeginUpdate counts and also turns the widget's updates off, while StartUpdate only counts.
    // ResetUpdate takes the count from 3 to 0 but leaves the updates off, so the EndUpdate
    // belonging to BeginUpdate is still needed even though the count is already 0.
    g->BeginUpdate();
    g->StartUpdate();
    g->StartUpdate();
    EXPECT_EQ(g->UpdateCount(), 3);
    g->ResetUpdate();
    EXPECT_EQ(g->UpdateCount(), 0) << "the whole count, the enclosing section's too";
    EXPECT_FALSE(g->LockUpdate());
    EXPECT_FALSE(g->updatesEnabled()) << "drawing stays off until the section's EndUpdate";
    g->EndUpdate();
    EXPECT_EQ(g->UpdateCount(), 0);
    EXPECT_TRUE(g->updatesEnabled());
    // On its own, StartUpdate never switches painting off.
    g->StartUpdate();
    EXPECT_TRUE(g->updatesEnabled());
    g->ResetUpdate();
    EXPECT_EQ(g->UpdateCount(), 0);
}

TEST_F(UpdateGrid, LockUpdateOpensAndClosesASection)
{
    g->SetLockUpdate(true);
    EXPECT_EQ(g->UpdateCount(), 1);
    EXPECT_FALSE(g->updatesEnabled());
    g->SetLockUpdate(false);
    EXPECT_EQ(g->UpdateCount(), 0);
    EXPECT_TRUE(g->updatesEnabled());
}

TEST_F(UpdateGrid, AGridHiddenDuringASectionPaintsAgainAfterIt)
{
    g->BeginUpdate();
    g->hide();
    g->EndUpdate();
    EXPECT_EQ(g->UpdateCount(), 0);
    g->show();
    EXPECT_TRUE(paintedSoon());
    // Opened while hidden, the section still counts and suppresses painting once shown.
    g->hide();
    g->BeginUpdate();
    // The paints from the first half are discarded here, so the 0 expected below refers only to
    // showing the grid inside the section.
    counter.paints = 0;
    g->show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    g->EndUpdate();
    EXPECT_TRUE(paintedSoon());
}

TEST_F(UpdateGrid, TheSelectionChangeFlagClearsWithTheLastSection)
{
    g->BeginUpdate();
    // The flag is raised inside the section and stays up until the count returns to 0.
    g->DoSelectionChanged(1, 1, 1, 1);
    EXPECT_TRUE(g->SelChange());
    g->EndUpdate();
    EXPECT_FALSE(g->SelChange());
}

TEST_F(UpdateGrid, KeysCloseEveryUpdateTheyOpen)
{
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goRowSelect);
    g->SetOptions(o);
    // Thirty columns leave room to scroll to left column 5. With row selection and a kept
    // horizontal scroll, the Down key takes a path that may open updates of its own; the count
    // must be back at the caller's 1 afterwards.
    g->SetColCount(30);
    g->Navigation().SetKeepHorizScroll(true);
    g->SetFocus();
    g->SetRow(3);
    g->SetLeftCol(5);
    g->BeginUpdate();
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->UpdateCount(), 1) << "the caller's section stays open";
    g->EndUpdate();
    EXPECT_EQ(g->UpdateCount(), 0);
}

// --- Grid timer --------------------------------------------------------------------------------------------

TEST_F(UpdateGrid, TicksAreCounted)
{
    const int before = g->TimerTicks();
    // The handler is called directly with the grid's own timer number. The test never waits, so
    // the real timer cannot slip in an extra tick.
    g->HandleWMTimer(g->gridTimerId());
    g->HandleWMTimer(g->gridTimerId());
    EXPECT_EQ(g->TimerTicks(), before + 2);
}

TEST_F(UpdateGrid, OnlyBlinkingCellsInViewAreRepainted)
{
    const QString blink = QStringLiteral("<BLINK>on</BLINK>");
    // The cells cover upper and lower case tags, a data cell, a cell in the fixed column and one
    // in the header row. Row 50 has the tag but is out of view, and the bold cell has markup that
    // does not blink.
    g->SetCells(2, 2, blink);
    g->SetCells(2, 50, blink);  // out of view
    g->SetCells(0, 3, QStringLiteral("<blink>x</blink>"));
    g->SetCells(3, 0, blink);
    g->SetCells(4, 2, QStringLiteral("<B>bold</B>"));
    // The out-of-view case means something only if row 50 really lies below the last visible row.
    ASSERT_LT(g->TopRow() + g->VisibleRowCount(), 50);
    const bool phase = g->BlinkOn();
    g->repainted.clear();
    g->HandleWMTimer(g->gridTimerId());
    EXPECT_TRUE(g->repainted.empty()) << "blinking is off by default";
    EXPECT_EQ(g->BlinkOn(), phase);
    g->SetEnableBlink(true);
    g->HandleWMTimer(g->gridTimerId());
    EXPECT_EQ(g->repainted, (std::set<std::pair<int, int>>{{2, 2}, {0, 3}, {3, 0}}));
    // The phase flips on each tick while blinking is enabled, so the second tick brings it back to
    // the starting value.
    EXPECT_NE(g->BlinkOn(), phase);
    g->HandleWMTimer(g->gridTimerId());
    EXPECT_EQ(g->BlinkOn(), phase);
}

TEST_F(UpdateGrid, TheLookupTextIsDroppedOnTheFourthTick)
{
    g->Navigation().SetAutoGotoWhenSorted(true);
    g->Navigation().SetAutoGotoIncremental(true);
    g->SetCells(1, 10, QStringLiteral("Zebra"));
    g->SetFocus();
    QTest::keyClick(g, Qt::Key_Z);
    // The lookup text is compared in upper case, so the case in which the key was recorded does
    // not matter.
    ASSERT_EQ(g->SearchInc().toUpper(), QStringLiteral("Z"));
    // Three ticks without a key keep the text; the next one discards it, so a key typed after that
    // starts a new lookup.
    for (int i = 0; i < 3; ++i) g->HandleWMTimer(g->gridTimerId());
    EXPECT_EQ(g->SearchInc().toUpper(), QStringLiteral("Z"));
    g->HandleWMTimer(g->gridTimerId());
    EXPECT_EQ(g->SearchInc(), QString());
}

TEST_F(UpdateGrid, HoveringMovesTheCurrentCellToTheNormalCellUnderTheMouse)
{
    g->SetHovering(true);
    g->SetRow(1);
    g->SetCol(1);
    // The middle of the cell is used, well away from its edges, and converted to screen
    // coordinates as hoverFollow expects.
    const auto centre = [&](int c, int r) {
        const TRect R = g->CellRect(c, r);
        return g->mapToGlobal(QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    };
    struct Case {
        const char* what;
        QPoint global;
        int col, row;
    };
    // The cases build on one another: the two without a move expect column 3, row 2, where the
    // first case left the current cell. The outside point has x 450, beyond the grid's width of
    // 400.
    const Case cases[] = {
        {"a normal cell", centre(3, 2), 3, 2},
        {"a fixed cell: no move", centre(0, 4), 3, 2},
        {"outside the grid: no move", g->mapToGlobal(QPoint(450, 100)), 3, 2},
        {"another normal cell", centre(2, 5), 2, 5},
    };
    for (const Case& c : cases) {
        g->hoverFollow(c.global);
        EXPECT_EQ(g->Col(), c.col) << c.what;
        EXPECT_EQ(g->Row(), c.row) << c.what;
    }
}

// --- Size -------------------------------------------------------------------------------------------------

TEST_F(UpdateGrid, ColumnsScaleWithTheGridWhenSynchronised)
{
    // The widths run from 30 to 35, all different, so a column scaled from another one's width
    // would be noticed.
    for (int c = 0; c < 6; ++c) g->SetColWidths(c, 30 + c);
    g->ColumnSize().SetSynchWithGrid(true);
    g->InitOrigColSizes();
    const int w0 = g->OrigColSizesWidth();
    ASSERT_GT(w0, 0);
    // Scaling is relative to the widths recorded by InitOrigColSizes: at twice the recorded total,
    // column 3 goes from 33 to 66.
    g->HandleWMSize(2 * w0);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(g->ColWidths(c), 2 * (30 + c)) << c;
    // Normal cells only: the fixed column keeps its width.
    g->ColumnSize().SetSynchNormalCellsOnly(true);
    g->HandleWMSize(w0);
    // Column 0 keeps the 60 it got from the doubling, while column 1 returns from 62 to its
    // recorded 31.
    EXPECT_EQ(g->ColWidths(0), 60);
    EXPECT_EQ(g->ColWidths(1), 31);
}

// The client width and the grid's single border make the width the columns were taken at.
TEST_F(UpdateGrid, ColumnsScaleByTheClientWidthAndTheBorder)
{
    for (int c = 0; c < 6; ++c) g->SetColWidths(c, 30 + c);
    g->ColumnSize().SetSynchWithGrid(true);
    g->InitOrigColSizes();
    const int w0 = g->OrigColSizesWidth();
    ASSERT_GT(w0, 100);
    // The two pixels taken off are the border on both sides, which the size step adds again.
    // Without that, a recorded width of 400 would scale column 0 by 398/400 to 29.85, and it could
    // lose a pixel.
    g->HandleWMSize(w0 - 2);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(g->ColWidths(c), 30 + c) << c;
}

// An open update section paints nothing, not even the background erase; the grid paints again after it.
class EraseCountingGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    int erased = 0;
    int fontChanges = 0;

protected:
    int HandleWMEraseBkgnd() override
    {
        // The call is counted and passed on to the base class, so the grid still erases as usual.
        ++erased;
        return TZurIrovodUdav::HandleWMEraseBkgnd();
    }
    void HandleCMFontChanged() override
    {
        ++fontChanges;
        TZurIrovodUdav::HandleCMFontChanged();
    }
};

TEST(UpdatePaint, AnOpenSectionPaintsNothing)
{
    EraseCountingGrid g;
    g.resize(200, 100);
    g.SetColor(0x00123456);
    const auto cellPixel = [&] {
        const QImage img = g.grab().toImage();
        // The pixel lies five in from the corner of an empty cell, clear of the grid lines, so it
        // shows the plain background.
        const QRgb p = img.pixel(g.CellRect(2, 2).Left + 5, g.CellRect(2, 2).Top + 5);
        // A TColor keeps red in the lowest byte, unlike QRgb: 0x00123456 is red 0x56, green 0x34
        // and blue 0x12.
        return static_cast<TColor>(qRed(p)) | (static_cast<TColor>(qGreen(p)) << 8) |
               (static_cast<TColor>(qBlue(p)) << 16);
    };
    EXPECT_EQ(cellPixel(), 0x00123456u);
    EXPECT_GT(g.erased, 0) << "the erase step runs before painting";
    const int erased = g.erased;
    // StartUpdate is used because it leaves the widget's updates on. The grab therefore still
    // reaches the grid's paint code, and the grid itself has to hold back both the cells and the
    // erase.
    g.StartUpdate();
    EXPECT_NE(cellPixel(), 0x00123456u);
    EXPECT_EQ(g.erased, erased);
    g.ResetUpdate();
    EXPECT_EQ(cellPixel(), 0x00123456u);
}

TEST(UpdatePaint, TheGridsOwnFontReachesTheFontChangedStep)
{
    EraseCountingGrid g;
    TFont f = g.Font();
    // The size really changes, so the step has to run. Exactly one call is expected, which also
    // rules out a second one from Qt's own font change event.
    f.SetSize(f.Size() + 3);
    g.SetFont(f);
    EXPECT_EQ(g.fontChanges, 1);
    EXPECT_EQ(g.Font().Size(), f.Size());
}

TEST_F(UpdateGrid, TheStretchColumnTakesTheNewWidth)
{
    int resized = 0;
    g->OnGridResize = [&](TObject*) { ++resized; };
    g->ColumnSize().SetStretch(true);
    g->ColumnSize().SetStretchColumn(-1);
    // Widening the grid from 400 to 500 must make the columns together fill the client width, with
    // at most 2 pixels left over and none beyond it.
    g->resize(500, 200);
    QApplication::processEvents();
    int sum = 0;
    for (int c = 0; c < 6; ++c) sum += g->ColWidths(c);
    EXPECT_GE(sum, g->ClientGridWidth() - 2);
    EXPECT_LE(sum, g->ClientGridWidth());
    EXPECT_GE(resized, 1);
}

// --- Control messages ---------------------------------------------------------------------------------------

TEST_F(UpdateGrid, ACursorChangeNotMadeWithTheSelectModeCancelsIt)
{
    g->SetMouseSelectMode(msColumn);
    // The flag marks the next cursor change as belonging to the select mode. That change uses it
    // up, so the following setCursor, made without it, puts the mode back to msNormal.
    g->SetInvokedchange(true);
    g->setCursor(Qt::SplitHCursor);
    EXPECT_EQ(g->MouseSelectMode(), msColumn);
    EXPECT_FALSE(g->Invokedchange());
    g->setCursor(Qt::ArrowCursor);
    EXPECT_EQ(g->MouseSelectMode(), msNormal);
}

TEST_F(UpdateGrid, EnablingRepaintsTheGrid)
{
    const int before = g->RepaintRequests();
    g->setEnabled(false);
    EXPECT_GT(g->RepaintRequests(), before);
}

TEST_F(UpdateGrid, CellBordersAreAskedForOnlyWithTheirEvent)
{
    EXPECT_FALSE(g->HasCellBorderHook());
    // An empty handler is enough: the answer depends on whether the event is assigned, not on what
    // it does.
    g->OnGetCellBorder = [](TObject*, int, int, TPen*, TCellBorders&) {};
    EXPECT_TRUE(g->HasCellBorderHook());
}

TEST_F(UpdateGrid, FixedCellsTakePartInTheHoverAsTheSettingSays)
{
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    struct Case {
        THoverFixedCells h;
        bool corner, header, rowHeader, normal;
    };
    // The corner lies in both the fixed row and the fixed column, so it takes part under either
    // setting. A normal cell never does, not even with hfAll.
    const Case cases[] = {
        {hfNone, false, false, false, false},
        {hfAll, true, true, true, false},
        {hfFixedRows, true, true, false, false},
        {hfFixedColumns, true, false, true, false},
    };
    for (const Case& c : cases) {
        g->SetHoverFixedCells(c.h);
        EXPECT_EQ(g->IsHoverFixedCell(0, 0), c.corner) << c.h;
        EXPECT_EQ(g->IsHoverFixedCell(2, 0), c.header) << c.h;
        EXPECT_EQ(g->IsHoverFixedCell(0, 2), c.rowHeader) << c.h;
        EXPECT_EQ(g->IsHoverFixedCell(2, 2), c.normal) << c.h;
        // Column -1 stands for no cell and must be refused under every setting.
        EXPECT_FALSE(g->IsHoverFixedCell(-1, 0)) << c.h;
    }
}

TEST_F(UpdateGrid, ResettingTheHighlightRepaintsTheCellItLeft)
{
    g->SetHoverFixedCells(hfAll);
    g->SetHoverFixedCell(TPoint{2, 0});
    g->SetSizeFixed(true);
    g->SetNoMouseLeave(true);
    // Cleared after the setters, so only what the reset itself repaints is recorded.
    g->repainted.clear();
    g->ResetFixedCellHighlight();
    EXPECT_EQ(g->HoverFixedCell().X, -1);
    EXPECT_EQ(g->HoverFixedCell().Y, -1);
    EXPECT_FALSE(g->SizeFixed());
    EXPECT_FALSE(g->NoMouseLeave());
    EXPECT_EQ(g->repainted, (std::set<std::pair<int, int>>{{2, 0}}));
    g->repainted.clear();
    // The position is now -1, -1, so a second reset has no cell to repaint.
    g->ResetFixedCellHighlight();
    EXPECT_TRUE(g->repainted.empty());
}

}  // namespace
