// What sits on the grid's view keeps in step with it: editors on a scroll, the selection listener, the focus
// frame while editing, the floating footer (its row count, its preview, its creation event), the rows kept
// clear of the footer panels, the node column, and the height an expand cell asks for.
#include "controls/grid/AdvGrid.h"

#include "common/TestSupport.h"
#include "tests/controls/grid/RepaintRecorder.h"
#include "controls/foundation/AdvObj_windows.h"
#include "controls/grid_edit/AsgSpin.h"
#include "controls/grid_edit/GridDatePickers.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Drives a grid in a real window with key presses, clicks and property writes, then checks that
// whatever stands over the cells keeps to its cell or goes away. SetUp builds the grid unshown,
// with "column,row" as the text of each cell; a test sets its options, calls show() and acts
// through key(), which follows the keyboard focus into an open editor. Expected places are worked
// out from CellRect after a change, not from fixed pixel numbers. The tests that need a recording
// grid or an event from before the window is shown build their own window.
class ShownGrid : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(460, 320);
        g = new TZurIrovodUdav(&win);
        g->SetBounds(0, 0, 400, 250);
        g->SetColCount(5);
        // Forty rows in a height of 250 leave rows outside the view, which the scroll and footer
        // tests need.
        g->SetRowCount(40);
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 5; ++c) g->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
    }
    // Waits for the window to become active before giving the grid the focus, because
    // QApplication::focusWidget() is null while no window of the program is active and key() would
    // then miss an open editor.
    void show()
    {
        win.show();
        win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        g->SetFocus();
    }
    void editing()
    {
        // Reads the whole option set, adds one flag and writes it back, so the options that were
        // on already stay on.
        Grids::TGridOptions o = g->Options();
        o.Include(Grids::goEditing);
        g->SetOptions(o);
    }
    // An open editor holds the focus itself, so keys must go to it and not to the grid; the grid
    // is the fallback when nothing has the focus.
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : g; }
    void key(Qt::Key k) { QTest::keyClick(focus(), k); }

    QWidget win;
    TZurIrovodUdav* g = nullptr;  // owned by win
};

// --- An open editor on a scroll ------------------------------------------------------------------------

TEST_F(ShownGrid, AScrollClosesAnOpenEditorOtherThanTheTextEditor)
{
    editing();
    show();
    struct Case {
        const char* what;
        TEditorType kind;
        // A function and not a pointer, so that the editor is asked for only after F2 has opened
        // it.
        std::function<QWidget*()> editor;
    };
    const std::vector<Case> cases = {
        {"combo", edComboList, [&] { return static_cast<QWidget*>(g->EditCombo()); }},
        {"spin", edSpinEdit, [&] { return static_cast<QWidget*>(g->SpinEdit()); }},
        {"date", edDateEdit, [&] { return static_cast<QWidget*>(g->DateTimePicker()); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The handler stays installed after this pass of the loop, so it captures a copy of the
        // kind and not a reference to the loop's case.
        const TEditorType kind = k.kind;
        g->OnGetEditorType = [kind](TObject*, int, int, TEditorType& e) { e = kind; };
        // The case before left the view at row 20; row 3 has to be in view again before F2 can
        // show an editor on it.
        g->SetTopRow(1);
        g->SetRow(3);
        g->SetCol(2);
        g->SetFocus();
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        QWidget* e = k.editor();
        ASSERT_TRUE(e && e->isVisible());
        // With row 20 on top, row 3 lies above the view, so the editor has no cell left to stand
        // on.
        g->SetTopRow(20);
        EXPECT_FALSE(g->EditMode()) << "the editor's cell scrolled away";
        EXPECT_FALSE(e->isVisible()) << "it does not stay over another cell";
    }
}

// --- Size changes and what stands on the current cell -------------------------------------------------------

TEST_F(ShownGrid, AnOpenComboFollowsItsCellWhenAColumnLeftOfItChangesWidth)
{
    editing();
    show();
    g->OnGetEditorType = [](TObject*, int, int, TEditorType& e) { e = edComboList; };
    g->SetRow(3);
    g->SetCol(2);
    g->SetFocus();
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    QWidget* combo = g->EditCombo();
    ASSERT_TRUE(combo && combo->isVisible());
    // Column 1 lies left of the edited column 2, so the cell moves 40 pixels to the right without
    // changing its own width.
    g->SetColWidths(1, g->ColWidths(1) + 40);
    testsupport::RenderToPng(&win, QStringLiteral("combo_after_column_width"));
    const TRect R = g->CellRect(2, 3);
    EXPECT_EQ(combo->x(), R.Left) << "not left over the column it stood on";
    EXPECT_EQ(combo->y(), R.Top);
    // Now the edited column itself changes: the combo stays where it is but must take the new
    // width, one pixel less than the rectangle of its cell.
    g->SetColWidths(2, 100);
    EXPECT_EQ(combo->width(), g->CellRect(2, 3).Width() - 1) << "as wide as its cell";
    // A width change moves and resizes an open combo but does not end the edit, unlike hiding a
    // column.
    EXPECT_TRUE(g->EditMode());
}

// The hidden column 1 lies left of the edited column 3, so the cell under the editor gets another
// displayed index (3 becomes 2) although its data stays. The edit ends in both directions, for the
// text editor and for the combo.
TEST_F(ShownGrid, HidingOrShowingAColumnEndsAnOpenEdit)
{
    editing();
    show();
    const TEditorType kinds[] = {edNormal, edComboList};
    for (TEditorType kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        g->OnGetEditorType = [kind](TObject*, int, int, TEditorType& e) { e = kind; };
        g->SetRow(3);
        g->SetCol(3);
        g->SetFocus();
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        g->HideColumn(1);
        EXPECT_FALSE(g->EditMode()) << "hidden";
        // Also dereferenced in the edNormal pass, which runs first, so EditCombo() has to return a
        // combo even before this test has opened one.
        EXPECT_FALSE(g->EditCombo()->isVisible());
        g->SetFocus();
        // The first half ended the edit, so it is opened again; otherwise the check after
        // UnHideColumn would pass without showing anything.
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        g->UnHideColumn(1);
        EXPECT_FALSE(g->EditMode()) << "shown again";
    }
}

TEST_F(ShownGrid, ASizeChangeLeavesNoTextEditorStandingOnACheckBoxCell)
{
    show();
    // The check box makes (2, 3) a cell where the editor mode can be on while no text editor is
    // visible, so the test asks EditorMode() and not the visibility of a widget.
    g->AddCheckBox(2, 3, false, false);
    g->SetRow(3);
    g->SetCol(2);
    editing();
    g->SetEditorMode(true);  // no text editor shows over a check box, but the mode is on
    ASSERT_TRUE(g->EditorMode());
    // Column 4 and, below, row 7 do not belong to the current cell (2, 3): a size change elsewhere
    // in the grid is enough to end the mode. The mode is switched on again before each of the
    // three changes, so each one is tested alone.
    g->SetColWidths(4, 90);
    EXPECT_FALSE(g->EditorMode()) << "after a column width change";
    g->SetEditorMode(true);
    ASSERT_TRUE(g->EditorMode());
    g->SetRowHeights(7, 40);
    EXPECT_FALSE(g->EditorMode()) << "after a row height change";
    g->SetEditorMode(true);
    ASSERT_TRUE(g->EditorMode());
    // Goes through the scroll bar's own action, as a click on its arrow does, and not through
    // SetTopRow.
    g->VertScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FALSE(g->EditorMode()) << "after a scroll";
}

// --- The selection listener ----------------------------------------------------------------------------

class RecordingListener : public ITZurIrovodUdavSelect {
public:
    // Keeps every call in order, repeats included, so a notification too many fails the comparison
    // just as a missing one does.
    void SelectionChanged(int ACol, int ARow) override { seen.emplace_back(ACol, ARow); }
    std::vector<std::pair<int, int>> seen;
};

TEST_F(ShownGrid, TheSelectionListenerIsToldEveryNewCurrentCell)
{
    show();
    RecordingListener l;
    g->RegisterSelListener(&l);
    g->SetRow(4);
    g->SetCol(2);
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    // Traced from the start cell (1, 1): SetRow(4) gives (1, 4), SetCol(2) gives (2, 4), Down
    // gives (2, 5) and Right gives (3, 5). Property writes and keys report alike, one entry for
    // each move.
    const std::vector<std::pair<int, int>> expected = {{1, 4}, {2, 4}, {2, 5}, {3, 5}};
    EXPECT_EQ(l.seen, expected);
    // The listener is a local that dies before the fixture's grid, so it has to be unregistered
    // here. The call passes nullptr and still silences it.
    g->UnRegisterSelListener(nullptr);
    key(Qt::Key_Down);
    EXPECT_EQ(l.seen.size(), expected.size()) << "no longer registered";
}

// --- What a cursor move repaints ---------------------------------------------------------------------------


TEST(CursorMoveRepaints, TheMarksOfTheOldAndNewRowAndTheSelectionAreRepainted)
{
    QWidget win;
    auto* g = new RepaintRecorder(&win);
    g->SetBounds(0, 0, 400, 250);
    g->SetRowCount(20);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    g->SetRow(3);
    g->SetCol(2);

    // The row indicator in column 0: the row it leaves and the row it reaches.
    TBitmap indicator;
    indicator.SetSize(6, 8);
    g->SetRowIndicator(indicator);
    // Forgets what the setup repainted, so that the checks below see only the requests of the move
    // from row 3 to row 5.
    g->cells.clear();
    g->SetRow(5);
    EXPECT_TRUE(g->repainted(0, 3)) << "the indicator leaves row 3";
    EXPECT_TRUE(g->repainted(0, 5)) << "and shows on row 5";

    // The active row display: the new row and the old selection's top row.
    g->SetActiveRowShow(true);
    g->rows.clear();
    g->SetRow(7);
    EXPECT_TRUE(g->repaintedRow(7));
    EXPECT_TRUE(g->repaintedRow(5));

    // The selection rectangle and a border hook repaint the selection: more requests than without them.
    g->SetActiveRowShow(false);
    // An empty bitmap takes the indicator away again, so that neither it nor the active row adds
    // to the baseline that follows.
    g->SetRowIndicator(TBitmap{});
    // Moves between rows in view, so that every move repaints the same cells otherwise.
    ASSERT_EQ(g->TopRow(), 1);
    int before = g->RepaintRequests();
    g->SetRow(3);
    // RepaintRequests() only counts up, so a move is measured as the difference around it. This
    // plain move is the baseline for the next two.
    const int plain = g->RepaintRequests() - before;
    g->SetSelectionRectangle(true);
    before = g->RepaintRequests();
    g->SetRow(5);
    EXPECT_GT(g->RepaintRequests() - before, plain) << "the selection rectangle";
    // Off again before the hook goes in, so that the last count is raised by the hook alone.
    g->SetSelectionRectangle(false);
    // The hook does nothing; that one is assigned is enough to make the grid repaint more.
    g->OnGetCellBorder = [](TObject*, int, int, TPen*, TCellBorders&) {};
    before = g->RepaintRequests();
    g->SetRow(3);
    EXPECT_GT(g->RepaintRequests() - before, plain) << "the rows a border hook draws";
}

// --- The focus frame ---------------------------------------------------------------------------------------

TEST_F(ShownGrid, TheEditorShowsTheFocusFrameAroundItsCellAndTheCommitHidesIt)
{
    editing();
    g->FocusHelper().SetEnabled(true);
    show();
    g->SetRow(3);
    g->SetCol(2);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    TGridFocusWindow* f = g->FocusWindow();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    const TRect R = g->CellRect(2, 3);
    // mapTo needs an ancestor of the grid, so the frame's parent has to be one. The frame starts 4
    // pixels outside the cell and is 9 larger: a cell at 100 with width 64 gets a frame at 96 with
    // width 73, which reaches 5 pixels past the right edge.
    const QPoint at = g->mapTo(f->parentWidget(), QPoint(R.Left - 4, R.Top - 4));
    EXPECT_EQ(f->geometry(), QRect(at, QSize(R.Width() + 9, R.Height() + 9)));
    EXPECT_EQ(FocusGrid.data(), g);
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode());
    EXPECT_FALSE(f->isVisible()) << "the commit hides it";

    // The same frame pointer is used after the commit, so the commit has to hide the frame and not
    // delete it.
    g->FocusHelper().SetEnabled(false);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    EXPECT_FALSE(f->isVisible()) << "only with FocusHelper.Enabled";
    key(Qt::Key_Escape);
}

// --- The floating footer ---------------------------------------------------------------------------------

TEST_F(ShownGrid, SettingRowCountRecalculatesAVisibleFooter)
{
    g->SetRowCount(8);
    g->SetFixedRows(1);
    g->FloatingFooter().SetVisible(true);
    g->FloatingFooter().SetColumnCalc(1, acCOUNT);
    show();
    // The last row is the footer: 8 rows less one header and one footer leave 6 to count. In the
    // same way 20 rows give 18 and 5 rows give 3, each time read from the new last row.
    EXPECT_EQ(g->Cells(1, 7), "6");
    g->SetRowCount(20);
    EXPECT_EQ(g->Cells(1, 19), "18") << "the count of the new data rows";
    g->SetRowCount(5);
    EXPECT_EQ(g->Cells(1, 4), "3");
}

TEST_F(ShownGrid, TheColumnPreviewDrawsTheCellThroughTheGridsPainter)
{
    // Row 3 becomes the current row below, and the preview shows column 2 of that row, so this is
    // the cell the panel draws.
    g->SetColors(2, 3, clRed);
    g->FloatingFooter().SetFooterStyle(fsColumnPreview);
    g->FloatingFooter().SetColumn(2);
    g->FloatingFooter().SetVisible(true);
    show();
    g->SetRow(3);
    g->SetCol(1);  // the previewed cell is not the current one
    QWidget* panel = nullptr;
    // The panel is looked up by its class name among all descendants of the grid.
    for (QWidget* w : g->findChildren<QWidget*>())
        if (w->inherits("TFooterPanel")) panel = w;
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    testsupport::RenderToPng(g, QStringLiteral("footer_column_preview"));
    const QImage img = panel->grab().toImage();
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) red += img.pixelColor(x, y) == QColor(255, 0, 0);
    // Asks for more than 20 red pixels per line of the panel on average, which leaves room for
    // text over the colour.
    EXPECT_GT(red, img.height() * 20) << "the cell's own colour, as the grid paints it";
}

TEST_F(ShownGrid, AFooterCellsOwnColourShowsUnderWhatTheProgramPaints)
{
    g->FloatingFooter().SetFooterStyle(fsFixedLastRow);
    g->FloatingFooter().SetVisible(true);
    const int footer = g->RowCount() - 1;
    g->SetColors(2, footer, clRed);
    int painted = 0;
    // The handler only counts and draws nothing, so the red found below comes from the panel
    // itself.
    g->FloatingFooter().OnFooterPaint = [&](TFooterPanel*, int, TCanvas&, TRect) { ++painted; };
    show();
    QWidget* panel = nullptr;
    for (QWidget* w : g->findChildren<QWidget*>())
        if (w->inherits("TFooterPanel")) panel = w;
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    testsupport::RenderToPng(g, QStringLiteral("footer_cell_colour"));
    const QImage img = panel->grab().toImage();
    EXPECT_GT(painted, 0);
    // Only Left and Right are used. Row 1 is in view and gives the horizontal extent of column 2.
    const TRect cell = g->CellRect(2, 1);  // the footer's columns lie under the grid's
    int red = 0, redElsewhere = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixelColor(x, y) != QColor(255, 0, 0)) continue;
            // The footer's column lies exactly under the grid's (the cells edge to edge).
            (x >= cell.Left && x < cell.Right ? red : redElsewhere) += 1;
        }
    // Half of the column's area is enough, since text and lines may cover the rest: 64 by 22
    // pixels would ask for more than 704.
    EXPECT_GT(red, (cell.Right - cell.Left) * img.height() / 2) << "column 2 of the footer";
    EXPECT_EQ(redElsewhere, 0);
}

TEST(FloatingFooterCreation, TheCreationEventFiresWhenTheGridsWindowIsMadeEvenIfNeverShown)
{
    QWidget win;
    auto* g = new TZurIrovodUdav(&win);
    int created = 0;
    // Assigned before show(), because the event comes while the window is being shown. Only calls
    // with this grid as sender are counted.
    g->OnCreatedFloatingFooter = [&](TObject* s) { created += s == g; };
    EXPECT_EQ(created, 0);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    EXPECT_EQ(created, 1) << "the footer was never made visible";
    g->FloatingFooter().SetVisible(true);
    g->FloatingFooter().SetVisible(false);
    g->FloatingFooter().SetVisible(true);
    EXPECT_EQ(created, 1) << "once";
}

// --- Rows kept clear of the footer panels, and the node column ---------------------------------------------

TEST_F(ShownGrid, MovingDownKeepsTheCurrentCellAboveAPreviewFooter)
{
    g->FloatingFooter().SetFooterStyle(fsColumnPreview);
    g->FloatingFooter().SetVisible(true);
    show();
    // Without a panel height the loop below would compare with the bottom of the grid and show
    // nothing about the footer.
    ASSERT_GT(g->FooterPanelHeight(), 0);
    g->SetRow(1);
    g->SetCol(1);
    const int panelTop = g->ClientGridHeight() - g->FooterPanelHeight();
    for (int r = 2; r <= 16; ++r) {
        key(Qt::Key_Down);
        ASSERT_EQ(g->Row(), r);
        EXPECT_LE(g->CellRect(1, r).Bottom, panelTop + 2) << "row " << r << " under the footer panel";
        // An empty rectangle, as for a row out of view, could meet the limit above, so the cell
        // must also have an area.
        EXPECT_FALSE(g->CellRect(1, r).IsEmpty());
    }
}

TEST_F(ShownGrid, ColumnZeroOfAGridWithNodesCannotBecomeCurrent)
{
    // With no fixed columns, column 0 would be an ordinary cell for the cursor; what keeps the
    // cursor out is the node alone.
    g->SetFixedCols(0);
    g->SetFixedRows(1);
    g->AddNode(2, 3);
    show();
    g->SetRow(5);
    g->SetCol(1);
    key(Qt::Key_Left);
    EXPECT_EQ(g->Col(), 1) << "column 0 holds the node buttons";
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goRowSelect);
    g->SetOptions(o);
    g->SetCol(0);
    EXPECT_EQ(g->Col(), 0) << "row selection may start there";
}

// --- Expand cells --------------------------------------------------------------------------------------------

TEST_F(ShownGrid, AClickOnTheExpandGlyphSetsTheRowToTheHeightOfItsState)
{
    editing();  // the glyph is a button of an editable cell
    show();
    g->AddExpand(2, 3, 80);
    const int collapsed = g->RowHeights(3);
    bool lastState = false;
    int clicks = 0;
    g->OnExpandClick = [&](TObject*, int, int, bool Expanded) {
        lastState = Expanded;
        ++clicks;
    };
    const auto clickGlyph = [&] {
        // Asked anew for each click, since the first click changes the row height and may move the
        // glyph.
        const TRect R = g->GetExpandButtonRect(2, 3);
        ASSERT_FALSE(R.IsEmpty());
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    };
    clickGlyph();
    ASSERT_EQ(clicks, 1);
    EXPECT_TRUE(lastState);
    EXPECT_EQ(g->RowHeights(3), 80);
    clickGlyph();
    ASSERT_EQ(clicks, 2);
    EXPECT_FALSE(lastState);
    EXPECT_EQ(g->RowHeights(3), collapsed) << "the height it had when the glyph was added";
}

}  // namespace
