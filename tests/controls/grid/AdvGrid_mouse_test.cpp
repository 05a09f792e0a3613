// The grid's own mouse handling driven by real mouse events: the press on each region (fixed edges, buttons,
// nodes, radio groups, ratings, links, headers, check boxes, direct editing), the release that ends it and
// sorts on a header click, the double click on a column edge, the right button and the fixed-cell editors.
#include "controls/foundation/AsgHTMLE.h"

#include "controls/grid/AdvGrid.h"
#include "platform/FileUtils.h"
#include "platform/Modal.h"

#include "common/GridPoints.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives the grid with simulated mouse and key events in an exposed window and checks what it
// reports, selects, draws and stores. MouseGrid builds a fresh grid per test, and table tests call
// SetUp again for a fresh one per case. RecordingGrid replaces the sort, node, cell-selector and
// form-control steps by entries in a list, so tests compare that list with the event handlers' own
// records. Handlers and options belong to the grid of the moment, so they must be set after SetUp.
// NodeGrid and SortGrid add helpers for node rows and header clicks.
std::string cell(int c, int r);

// Records the steps the sort and node engines would answer, so that a test sees which one a click asks for.
class RecordingGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    // Shared log. Several tests let their event handlers append here too, so that one comparison
    // checks both which engine step ran and where it came among the events. BeforeMouseDown also
    // writes here, yet an ordinary press outside cell-selector mode leaves no such entry.
    std::vector<std::string> calls;
    // The sort overrides do not call the base class, so a header click moves no rows and the cell
    // texts stay as SetUp wrote them. Tests that need real sorting cannot use this class.
    void QSort() override { calls.push_back("QSort"); }
    void QSortIndexed() override { calls.push_back("QSortIndexed"); }
    void QSortGroup() override { calls.push_back("QSortGroup"); }
    void QSortGroupIndexed() override { calls.push_back("QSortGroupIndexed"); }
    void QUnSort() override { calls.push_back("QUnSort"); }
    // Records the request without folding rows. The node graphic keeps the state the test gave it,
    // and a test that needs rows to really fold must create a plain TZurIrovodUdav, as the
    // AutoSelectGroup test does.
    void ExpandNode(int ARow) override { calls.push_back("ExpandNode " + std::to_string(ARow)); }
    void ContractNode(int ARow) override { calls.push_back("ContractNode " + std::to_string(ARow)); }
    // Unlike the sort and node overrides, this one forwards to the base class, so the picture
    // stays right while the requests are collected.
    void RepaintCell(int c, int r) override
    {
        repainted.emplace_back(c, r);
        TZurIrovodUdav::RepaintCell(c, r);
    }
    std::vector<std::pair<int, int>> repainted;
    void BeforeMouseDown(int ACol, int ARow) override { calls.push_back("BeforeMouseDown " + cell(ACol, ARow)); }
    void CellSelectorClick(int ACol, int ARow) override { calls.push_back("CellSelectorClick " + cell(ACol, ARow)); }
    // Logs control type, ID, new value and cell, and opens no editor. For example a ticked check
    // box c1 in cell 2,2 gives "edit CHECK c1=TRUE at 2,2".
    void HandleFormControlClick(const QString&, const QString& CtrlType, const QString& CtrlVal, const QString& CtrlID,
                                const TRect&, int ACol, int ARow, int) override
    {
        calls.push_back("edit " + CtrlType.toStdString() + " " + CtrlID.toStdString() + "=" + CtrlVal.toStdString() +
                        " at " + cell(ACol, ARow));
    }
};

// Column first, then row. The same string is a cell's initial text, so an expected "2,3" can mean
// both the place and the untouched content of that place.
std::string cell(int c, int r)
{
    return std::to_string(c) + "," + std::to_string(r);
}

// Six columns and eight rows, one fixed row and column, every cell "c,r".
class MouseGrid : public ::testing::Test {
public:
    QWidget win;
    RecordingGrid* g = nullptr;
    std::vector<std::string> log;

    // googletest runs this before a test, and table cases call it again. A new grid carries none
    // of the handlers, options, sizes or selection of the case before it.
    void SetUp() override
    {
        win.resize(620, 320);
        // A table case starts again on a fresh grid.
        if (g) {
            // The old grid is hidden at once because its deletion is deferred; left visible, it
            // would share the window's area with the new one.
            g->hide();
            g->deleteLater();
        }
        // The window is the parent and so owns the grid: no test deletes g itself.
        g = new RecordingGrid(&win);
        g->setGeometry(0, 0, 600, 300);
        g->SetColCount(6);
        g->SetRowCount(8);
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 8; ++r) g->SetCells(c, r, QString::fromStdString(cell(c, r)));
        // A child added to a window that is already visible stays hidden until it is shown itself,
        // which is the situation on a repeated SetUp.
        g->show();
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        g->SetFocus();
        // Lets pending show and focus events arrive now, so that they do not mix with the events a
        // test is about to record.
        QCoreApplication::processEvents();
    }
    // The open handler is set through a free function, not on the grid, and the tests' lambdas
    // hold references to their own locals. It is cleared here so that no later test calls into a
    // finished one.
    void TearDown() override { platform::SetShellOpenHandler(nullptr); }
    QPoint centre(int c, int r) const { return testsupport::CellCentre(*g, c, r); }
    // Reads the option set, changes one flag and writes the set back, so the other options keep
    // their values. It acts on the current grid, so call it after SetUp.
    void editing(bool on)
    {
        Grids::TGridOptions o = g->Options();
        if (on)
            o.Include(Grids::goEditing);
        else
            o.Exclude(Grids::goEditing);
        g->SetOptions(o);
    }
    // Can add a flag but not remove one; a test that needs a flag off edits the set itself, as the
    // range-selection test does with goRangeSelect.
    void option(Grids::TGridOption opt)
    {
        Grids::TGridOptions o = g->Options();
        o.Include(opt);
        g->SetOptions(o);
    }
    // Mouse moves arrive through the event queue.
    void move(QPoint p)
    {
        // A move to where the mouse already is sends nothing: come from one pixel below.
        QTest::mouseMove(g, p + QPoint(0, 1));
        // The first move is delivered before the second is sent, so the grid gets two separate
        // moves and the last one ends exactly at p.
        QCoreApplication::processEvents();
        QTest::mouseMove(g, p);
        QCoreApplication::processEvents();
    }
    // A move with no button down, then a press and release at the same point.
    void clickAt(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        move(p);
        QTest::mouseClick(g, Qt::LeftButton, mods, p);
    }
};

// --- Sizing fixed columns and rows by their edges ----------------------------------------------------------

TEST_F(MouseGrid, DraggingAFixedEdgeSizesItWithTheSizingLineFollowingAndNeverBelowAGrabbableWidth)
{
    // The flag row switches the whole case between the fixed row and the fixed column. The field
    // to is the pointer's coordinate along the sizing direction, and expected is the resulting
    // height or width in pixels.
    struct Case {
        const char* what;
        bool row;
        int to;
        int expected;
    };
    // The fixed column and row start at 0, so the release coordinate is also the new size: 150
    // gives a width of 150. Coordinates before the start, -20 and -5, end at the minimum of 4.
    const Case cases[] = {
        {"column widened", false, 150, 150},
        {"column narrowed", false, 30, 30},
        {"column dragged past its own start", false, -20, 4},
        {"row made taller", true, 60, 60},
        {"row dragged above its own start", true, -5, 4},
    };
    for (const Case& c : cases) {
        SetUp();
        g->MouseActions().SetSizeFixedCol(!c.row);
        g->MouseActions().SetSizeFixedRow(c.row);
        // One list takes both kinds of event: columns are stored as they are and rows with 100
        // added. Column 0 gives 0 and row 0 gives 100, so an event of the wrong kind would show.
        std::vector<int> ended;
        g->OnEndColumnSize = [&](TObject*, int col) { ended.push_back(col); };
        g->OnEndRowSize = [&](TObject*, int row) { ended.push_back(100 + row); };
        // One pixel past the end of the fixed column or row, where the sizing press is recognised.
        // The other coordinate, 200 or 100, just lies somewhere along that edge.
        const int edge = (c.row ? g->RowHeights(0) : g->ColWidths(0)) + 1;
        const QPoint at = c.row ? QPoint(200, edge) : QPoint(edge, 100);
        const QPoint to = c.row ? QPoint(200, c.to) : QPoint(c.to, 100);
        move(at);
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, at);
        move(to);
        // Has to be read while the button is still down, because the release empties both lists.
        const std::vector<int> lines = c.row ? g->RowSizingLines() : g->ColSizingLines();
        // The line follows the pointer without the minimum: for the drag to -20 it stands at -20,
        // although the width on release becomes 4.
        EXPECT_EQ(lines, std::vector<int>{c.row ? to.y() : to.x()}) << c.what << ": one sizing line at the pointer";
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, to);
        EXPECT_EQ(c.row ? g->RowHeights(0) : g->ColWidths(0), c.expected) << c.what;
        EXPECT_TRUE(g->ColSizingLines().empty() && g->RowSizingLines().empty()) << c.what << ": the line is gone";
        EXPECT_EQ(ended, std::vector<int>{c.row ? 100 : 0}) << c.what;
        // Column 1 is the current one on a fresh grid, so the value shows that the drag did not
        // move the cursor.
        EXPECT_EQ(g->Col(), 1) << c.what << ": sizing selects nothing";
    }
}

// The counterpart of the sizing test: the same press point, one pixel past the fixed column, but
// with SizeFixedCol left off. The drag to 150 must leave no sizing line and the old width.
TEST_F(MouseGrid, WithoutFixedSizingTheEdgePressIsAnOrdinaryPress)
{
    const int width = g->ColWidths(0);
    const QPoint at(width + 1, 100);
    move(at);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, at);
    move(QPoint(150, 100));
    EXPECT_TRUE(g->ColSizingLines().empty());
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
    EXPECT_EQ(g->ColWidths(0), width);
}

TEST_F(MouseGrid, AFixedColumnBeingSizedShowsItsSizingLine)
{
    g->MouseActions().SetSizeFixedCol(true);
    const QPoint at(g->ColWidths(0) + 1, 100);
    move(at);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, at);
    move(QPoint(170, 100));
    // The picture is taken between press and release, the only time the line exists.
    const QString path = testsupport::RenderToPng(&win, "mouse_fixed_column_sizing");
    const QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    // The dotted line runs down the whole grid at the pointer, also below the last row.
    const auto darkBelowCells = [](const QImage& img) {
        // Counts dark pixels at x 170 in the 90 pixel rows from 200 to 289. That stretch is below
        // the cells, so their grid lines do not count even after the column edge itself has moved
        // to x 170. The threshold of 20 leaves room for a dotted line, which darkens just part of
        // the 90.
        int dark = 0;
        for (int y = 200; y < 290; ++y)
            if (qGray(img.pixel(170, y)) < 128) ++dark;
        return dark;
    };
    EXPECT_GT(darkBelowCells(shot), 20) << "a dotted line crosses the grid at the pointer";
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, QPoint(170, 100));
    const QImage after(testsupport::RenderToPng(&win, "mouse_fixed_column_sized"));
    ASSERT_FALSE(after.isNull());
    EXPECT_EQ(darkBelowCells(after), 0) << "the line is gone once the column is sized";
    EXPECT_EQ(g->ColWidths(0), 170);
}

// --- Cell buttons and fixed cells drawn as buttons ---------------------------------------------------------

TEST_F(MouseGrid, ACellButtonClicksOnReleaseOverItsFaceOnlyAndThatReleaseEndsTheHandling)
{
    // The two flags editing and noDisabledLook decide whether the button may click, and releaseDx
    // whether the release hits it. The field clicked is the expected outcome of both together.
    struct Case {
        const char* what;
        bool editing;
        bool noDisabledLook;
        int releaseDx;  // from the button's centre
        bool clicked;
    };
    // The button is created 24 wide, so 12 pixels lie on each side of its centre and a release 40
    // pixels away misses the face. The third and fourth cases differ just in noDisabledLook, which
    // is enough to let the button of a non-editing grid click.
    const Case cases[] = {
        {"press and release on the face", true, false, 0, true},
        {"release beside the face", true, false, 40, false},
        {"a button of a grid that does not edit", false, false, 0, false},
        {"not editing, but buttons never look disabled", false, true, 0, true},
    };
    for (const Case& c : cases) {
        SetUp();
        editing(c.editing);
        g->ControlLook().SetNoDisabledButtonLook(c.noDisabledLook);
        g->CreateCellGraphic(3, 2)->SetButton(24, 14, "Go", haLeft, vaTop);
        std::vector<std::string> ev;
        g->OnButtonClick = [&](TObject*, int col, int row) { ev.push_back("button " + cell(col, row)); };
        g->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ev.push_back("up"); };
        // The rectangle exists once the button graphic does, so it is asked for after SetButton.
        // The assertion stops the test on an empty rectangle, for which the computed centre would
        // mean nothing.
        const TRect B = g->GetCellButtonRect(3, 2);
        ASSERT_GT(B.Right, B.Left) << c.what;
        const QPoint face((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2);
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, face);
        // For a button graphic CellBoolean holds the pressed look. It is set even in the case
        // where the button will not click.
        EXPECT_TRUE(g->GetCellGraphic(3, 2)->CellBoolean()) << c.what << ": drawn pressed";
        EXPECT_EQ(g->PressState().FPushedCellButton, (TPoint{3, 2})) << c.what;
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, face + QPoint(c.releaseDx, 0));
        // A release on the face is consumed by the button, so OnMouseUp is expected just for the
        // release beside it. The button of the non-editing grid therefore yields an empty list: no
        // click, and no mouse-up either.
        std::vector<std::string> expected;
        if (c.clicked) expected = {"button 3,2"};
        if (c.releaseDx != 0) expected.push_back("up");
        EXPECT_EQ(ev, expected) << c.what;
        // The point -1,-1 means that no button is held. It must come back whether or not the click
        // was delivered, or a later release would still belong to this button.
        EXPECT_EQ(g->PressState().FPushedCellButton, (TPoint{-1, -1})) << c.what << ": the press state ends";
    }
}

TEST_F(MouseGrid, AHeaderDrawnAsAButtonClicksWhereverInTheCellsTheReleaseLands)
{
    // The release point is coded: 0,0 means the pressed header itself, a negative x a spot outside
    // the cells, and other values a column and row. For the coded cell, the test releases on 1,1.
    struct Case {
        const char* what;
        QPoint release;
        bool clicked;
    };
    for (const Case& c : {Case{"released on the header", QPoint(), true},
                          Case{"released on a data cell", QPoint(1, 1), true},
                          Case{"released outside the cells", QPoint(-1, -1), false}}) {
        SetUp();
        g->SetColCount(4);
        g->SetFixedAsButtons(true);
        std::vector<std::string> ev;
        // The event names the header that was pressed, not the cell under the release: letting go
        // over 1,1 still reports "button 2,0".
        g->OnButtonClick = [&](TObject*, int col, int row) { ev.push_back("button " + cell(col, row)); };
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, centre(2, 0));
        EXPECT_TRUE(g->PressState().FFixedCellPushed) << c.what;
        const QPoint to = c.release == QPoint() ? centre(2, 0) : c.release.x() < 0 ? QPoint(590, 290) : centre(1, 1);
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, to);
        EXPECT_EQ(ev, c.clicked ? std::vector<std::string>{"button 2,0"} : std::vector<std::string>{}) << c.what;
        EXPECT_FALSE(g->PressState().FFixedCellPushed) << c.what;
    }
}

TEST_F(MouseGrid, AHeaderDrawnAsAButtonLooksSunkenWhileHeldDown)
{
    g->SetFixedAsButtons(true);
    const TRect R = g->CellRect(2, 0);
    const int y = (R.Top + R.Bottom) / 2;
    // How much darker the strip along the cell's left edge is in one picture than in another.
    const auto darker = [&](const QImage& a, const QImage& b) {
        int sum = 0;
        for (int x = R.Left - 1; x <= R.Left + 2; ++x) sum += qGray(b.pixel(x, y)) - qGray(a.pixel(x, y));
        return sum;
    };
    // Taken before the press, as the raised look that both later pictures are measured against.
    const QImage up = win.grab().toImage();
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, centre(2, 0));
    const QImage down(testsupport::RenderToPng(&win, "mouse_header_button_down"));
    ASSERT_FALSE(down.isNull());
    EXPECT_GT(darker(down, up), 60) << "the left edge is in shadow while pressed";
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, centre(2, 0));
    const QImage again = win.grab().toImage();
    EXPECT_EQ(darker(again, up), 0) << "raised again on release";
}

TEST_F(MouseGrid, AnExpandButtonFlipsAndReportsItsState)
{
    editing(true);
    // The height before expanding is remembered because shutting must restore this very value, not
    // a default.
    const int h = g->RowHeights(3);
    g->AddExpand(2, 3, 60);
    std::vector<std::string> ev;
    g->OnExpandClick = [&](TObject*, int c, int r, bool e) { ev.push_back(cell(c, r) + (e ? " open" : " shut")); };
    // Worked out once, while the row is shut, and used for both clicks. That holds because the
    // glyph is placed from the cell's top and right edge, so a taller row does not move it.
    const TRect E = g->GetExpandButtonRect(2, 3);
    const QPoint face((E.Left + E.Right) / 2, (E.Top + E.Bottom) / 2);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, face);
    EXPECT_EQ(g->RowHeights(3), 60) << "open: the row takes the expanded height";
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, face);
    EXPECT_EQ(g->RowHeights(3), h) << "shut: the height it had";
    EXPECT_EQ(ev, (std::vector<std::string>{"2,3 open", "2,3 shut"}));
}

TEST_F(MouseGrid, OnlyAPressInsideTheExpandGlyphTogglesIt)
{
    editing(true);
    g->AddExpand(2, 3, g->RowHeights(3));  // both states the same height: the glyph stays put
    const TRect C = g->CellRect(2, 3);
    const TRect E = g->GetExpandButtonRect(2, 3);
    // The glyph is 11 by 11 pixels, from Right-13 to Right-2 and from Top+2 to Top+13. Right and
    // Bottom are the first pixels outside it.
    EXPECT_EQ(E.Left, C.Right - 13);
    EXPECT_EQ(E.Top, C.Top + 2);
    EXPECT_EQ(E.Right, C.Right - 2);
    EXPECT_EQ(E.Bottom, C.Top + 13);
    // An empty rectangle is the answer for a cell without an expand graphic, so callers can test
    // the width instead of checking the graphic first.
    const TRect none = g->GetExpandButtonRect(3, 3);
    EXPECT_EQ(none.Right - none.Left, 0) << "a cell without the graphic";
    int toggles = 0;
    g->OnExpandClick = [&](TObject*, int, int, bool) { ++toggles; };
    struct Case {
        const char* what;
        QPoint at;
        bool toggles;
    };
    // The first two points are opposite corners that still hit: Right-3 and Top+12 are the last
    // column and row inside. The other four lie one pixel outside on each side, so an error of one
    // pixel in the hit test fails here.
    const Case cases[] = {
        {"top-left pixel", {C.Right - 13, C.Top + 2}, true},
        {"bottom-right pixel", {C.Right - 3, C.Top + 12}, true},
        {"left of it", {C.Right - 14, C.Top + 6}, false},
        {"right of it", {C.Right - 2, C.Top + 6}, false},
        {"above it", {C.Right - 8, C.Top + 1}, false},
        {"below it", {C.Right - 8, C.Top + 13}, false},
    };
    for (const Case& c : cases) {
        const int before = toggles;
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, c.at);
        // With editing on, a press beside the glyph may open the in-place editor. It is closed
        // with Escape, sent to the focused widget, so that it does not take the next press.
        if (g->EditorMode()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(toggles - before, c.toggles ? 1 : 0) << c.what;
    }
}

// --- Nodes -------------------------------------------------------------------------------------------------

class NodeGrid : public MouseGrid {
protected:
    // Builds a node by hand from a node graphic in column 0, whose CellBoolean true means
    // contracted, and a level of 1. No child rows are set up, which suffices because the expand
    // and contract calls are merely recorded.
    void node(int row, bool contracted)
    {
        TCellGraphic* n = g->CreateCellGraphic(0, row);
        n->SetCellType(ctNode);
        n->SetCellBoolean(contracted);
        g->GetCellProperties(0, row)->SetNodeLevel(1);
    }
    // A point within the node's glyph at the middle height of the row. With an indent of 10 the x
    // offset is 10 - 5 - 4 + 8 = 9 pixels from the cell's left edge. The formula uses one indent
    // step, matching the level 1 that node() sets.
    QPoint glyph(int row) const
    {
        const TRect R = g->CellRect(0, row);
        const int step = g->CellNode().NodeIndent();
        return QPoint(R.Left + step - step / 2 - 4 + 8, (R.Top + R.Bottom) / 2);
    }
};

TEST_F(NodeGrid, APressOnTheGlyphOfANodeRowTogglesItUnlessVetoedAndMovesTheRowOnlyWhenAsked)
{
    // The field calls is the whole expected sequence. The before event comes first, then the
    // engine step, then the after event; a veto cuts the list after its first entry.
    struct Case {
        const char* what;
        bool contracted;
        bool veto;
        bool moveRow;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"a contracted node expands", true, false, false, {"before expand 3", "ExpandNode 3", "expanded 3"}},
        {"an expanded node contracts", false, false, false, {"before contract 3", "ContractNode 3", "contracted 3"}},
        {"a vetoed expansion does nothing", true, true, false, {"before expand 3"}},
        {"the row follows when asked, vetoed or not", true, true, true, {"before expand 3"}},
    };
    for (const Case& c : cases) {
        SetUp();
        node(3, c.contracted);
        g->MouseActions().SetMoveRowOnNodeClick(c.moveRow);
        // The handler's allow flag is the veto. It is raised before ExpandNode, so refusing it
        // leaves neither an engine call nor an "expanded" report.
        g->OnBeforeExpandNode = [&](TObject*, int r, int, bool& allow) {
            g->calls.push_back("before expand " + std::to_string(r));
            allow = !c.veto;
        };
        g->OnBeforeContractNode = [&](TObject*, int r, int, bool& allow) {
            g->calls.push_back("before contract " + std::to_string(r));
            allow = !c.veto;
        };
        // This report arrives although the recorded ExpandNode does nothing, so it is the press
        // handling that raises it, after the engine step, and not the engine.
        g->OnExpandNode = [&](TObject*, int r, int) { g->calls.push_back("expanded " + std::to_string(r)); };
        g->OnContractNode = [&](TObject*, int r, int) { g->calls.push_back("contracted " + std::to_string(r)); };
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, glyph(3));
        EXPECT_EQ(g->calls, c.calls) << c.what;
        // The row moves to 3 in the case with moveRow set, even though its expansion is vetoed:
        // the two decisions do not depend on each other.
        EXPECT_EQ(g->Row(), c.moveRow ? 3 : 1) << c.what;
    }
}

// The one node is in row 2, while the press is in row 5 near the right end of column 0. The
// presence of a node in the grid changes how that column reacts: the press is reported, but the
// current row stays at 1.
TEST_F(NodeGrid, ElsewhereInColumnZeroOfAGridWithNodesAPressOnlyReports)
{
    node(2, true);
    std::vector<std::string> ev;
    g->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ev.push_back("down"); };
    // OnClickCell hands over the row before the column, unlike OnButtonClick or OnCheckBoxClick.
    // The parameters are named accordingly and swapped back for cell().
    g->OnClickCell = [&](TObject*, int r, int c) { ev.push_back("click " + cell(c, r)); };
    const TRect R = g->CellRect(0, 5);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Right - 6, (R.Top + R.Bottom) / 2));
    EXPECT_EQ(ev, (std::vector<std::string>{"down", "click 0,5"}));
    EXPECT_TRUE(g->calls.empty());
    EXPECT_EQ(g->Row(), 1);
}

TEST_F(MouseGrid, WithAutoSelectGroupAClickOnAnExpandedNodeRowSelectsOrFlagsItsGroup)
{
    // Rectangles are written left, top, right, bottom. {1, 2, 5, 5} is therefore columns 1 to 5 of
    // rows 2 to 5, the node row with its group.
    struct Case {
        const char* what;
        bool disjunct;
        bool contracted;
        TGridRect selection;
        std::vector<int> flagged;
    };
    const Case cases[] = {
        {"the group is selected", false, false, {1, 2, 5, 5}, {}},
        {"the group's rows are flagged", true, false, {2, 2, 2, 2}, {2, 3, 4, 5}},
        {"a contracted node selects only its cell", false, true, {2, 2, 2, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // A plain grid instead of the recording one, because ContractNode must really contract the
        // node here. The recording grid is hidden so that it does not lie in the same place.
        auto* grid = new TZurIrovodUdav(&win);
        g->hide();
        grid->setGeometry(0, 0, 600, 300);
        grid->SetColCount(6);
        grid->SetRowCount(8);
        // The node sits in row 2 and spans four rows, 2 to 5, which is what the expected selection
        // and flags cover. It has to exist before ContractNode(2) can act on it.
        grid->AddNode(2, 4);
        if (c.contracted) grid->ContractNode(2);
        grid->Grouping().SetAutoSelectGroup(true);
        grid->MouseActions().SetDisjunctRowSelect(c.disjunct);
        grid->show();
        QCoreApplication::processEvents();
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, testsupport::CellCentre(*grid, 2, 2));
        EXPECT_EQ(grid->Selection(), c.selection);
        // Row flags are compared just in the disjunct case; in the other two the selection
        // rectangle is the result.
        if (c.disjunct) {
            std::vector<int> flagged;
            for (int r = 1; r < grid->RowCount(); ++r)
                if (grid->GetRowSelect(r)) flagged.push_back(r);
            EXPECT_EQ(flagged, c.flagged);
        }
        // Deleted here so that the next case starts without it; SetUp replaces just the grid held
        // in g.
        delete grid;
    }
}

// --- Radio groups and ratings --------------------------------------------------------------------------------

TEST_F(MouseGrid, APressOnARadioGroupItemSelectsThatItemAndReportsIt)
{
    editing(true);
    // Makes the cell tall enough for three items below each other.
    g->SetRowHeights(3, 80);
    // The returned list is the group's own: the items added to it are the ones the presses below
    // pick, with no step to hand it back.
    TStringList* items = g->CreateRadio(2, 3, 0, 0);
    items->Add("one");
    items->Add("two");
    items->Add("three");
    std::vector<int> picked;
    g->OnRadioClick = [&](TObject*, int c, int r, int i) {
        EXPECT_EQ(cell(c, r), "2,3");
        picked.push_back(i);
    };
    const TRect R = g->CellRect(2, 3);
    // The height of one item: the font's height, but at least 16 pixels. Item i starts at R.Top +
    // i * H, so with H = 16 the presses at 24 and 40 pixels fall in the middle of items 1 and 2,
    // counted from 0.
    const int H = std::max(16, QFontMetrics(g->font()).height());
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Left + 10, R.Top + H + H / 2));
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Left + 10, R.Top + 2 * H + H / 2));
    EXPECT_EQ(picked, (std::vector<int>{1, 2}));
    int idx = -1;
    ASSERT_TRUE(g->GetRadioIdx(2, 3, idx));
    // The stored index is that of the second press; the first, 1, has been replaced.
    EXPECT_EQ(idx, 2);
    EXPECT_EQ(g->Col(), 2) << "the group's cell becomes current";
    EXPECT_EQ(g->Row(), 3);
}

TEST_F(MouseGrid, APressOnARatingGivesHalfAStarPerNinePixelsUnlessRefused)
{
    // The value grows by 0.5 for each full nine pixels. A press 20 pixels in covers two steps and
    // gives 1.0; 47 covers five and gives 2.5; 4 covers none and sets 0.0.
    struct Case {
        int dx;
        bool refuse;
        double expected;
    };
    for (const Case& c : {Case{4, false, 0.0}, Case{12, false, 0.5}, Case{20, false, 1.0}, Case{47, false, 2.5},
                          Case{47, true, 1.5}}) {
        SetUp();
        editing(true);
        TCellGraphic* r = g->CreateCellGraphic(2, 2);
        r->SetCellType(ctRating);
        r->SetCellAngle(5);
        // Starting at 1.5 makes each outcome distinct: a press that sets 0.0 is a visible change,
        // and the refused one must leave exactly 1.5.
        g->SetFloats(2, 2, 1.5);
        g->OnRatingChange = [&](TObject*, int, int, double&, bool& allow) { allow = !c.refuse; };
        const TRect R = g->CellRect(2, 2);
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Left + c.dx, R.Top + 5));
        EXPECT_DOUBLE_EQ(g->GetFloats(2, 2), c.expected) << "press " << c.dx << " pixels in";
    }
}

// --- Links ---------------------------------------------------------------------------------------------------

TEST_F(MouseGrid, APressOnALinkOpensOnlySafeSchemesJumpsToCellLinksAndLeavesTheRestToTheHandler)
{
    // The field opened lists what must reach the open handler. The fields col and row are the
    // current cell expected afterwards, 1,1 where the press on 2,2 is used up by the link.
    struct Case {
        const char* text;
        bool handlerKeeps;
        std::vector<std::string> opened;
        int col, row;
    };
    // The cell link R5C3 reads row 5, column 3, so the cursor lands on column 3, row 5, and
    // nothing is opened. The file and myapp links are neither opened nor followed. The last case
    // repeats the first with a handler that keeps the link for itself.
    const Case cases[] = {
        {"https://example.com/a", false, {"https://example.com/a"}, 1, 1},
        {"mailto:someone@example.com", false, {"mailto:someone@example.com"}, 1, 1},
        {"file:///usr/bin/xterm", false, {}, 1, 1},
        {"myapp://run?x=1", false, {}, 1, 1},
        {"CELL://R5C3", false, {}, 3, 5},
        {"https://example.com/a", true, {}, 1, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        g->SetURLShow(true);
        g->SetCells(2, 2, c.text);
        std::vector<std::string> opened;
        // Takes the place of the platform's own opening, so a followed link ends up in this list
        // and starts no program.
        platform::SetShellOpenHandler([&](const QString& t) {
            opened.push_back(t.toStdString());
            return true;
        });
        std::vector<std::string> anchors;
        // Called for each link in the table, including the ones that are not opened, so an
        // application can deal with those itself. Setting autoHandle to false stops the grid's own
        // handling.
        g->OnAnchorClick = [&](TObject*, int r, int col, const QString& a, bool& autoHandle) {
            anchors.push_back(cell(col, r) + " " + a.toStdString());
            if (c.handlerKeeps) autoHandle = false;
        };
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centre(2, 2));
        EXPECT_EQ(opened, c.opened) << c.text;
        EXPECT_EQ(anchors, std::vector<std::string>{"2,2 " + std::string(c.text)}) << c.text;
        EXPECT_EQ(g->Col(), c.col) << c.text;
        EXPECT_EQ(g->Row(), c.row) << c.text;
    }
}

TEST(LinkOpenAllowed, TakesWebAndMailSchemesOnly)
{
    for (const char* ok : {"http://a.b", "HTTPS://a.b/c", " ftp://a.b", "mailto:x@y.z"})
        EXPECT_TRUE(TZurIrovodUdav::LinkOpenAllowed(ok)) << ok;
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "www.a.b", "http://",
                            "", "c:\\windows\\system32\\calc.exe"})
        EXPECT_FALSE(TZurIrovodUdav::LinkOpenAllowed(bad)) << bad;
}

TEST_F(MouseGrid, AnHTMLLinkIsFoundUnderThePressAndPlainTextBesideItFollowsNothing)
{
    // In a column 300 wide, the press at Right-20 is about 280 pixels from the left, far from the
    // anchor at the start of the text. The second press, 8 pixels in, hits it.
    g->SetColWidths(2, 300);
    g->SetCells(2, 2, "<A href=\"https://example.com/x\">link</A> and more words");
    std::vector<std::string> opened;
    platform::SetShellOpenHandler([&](const QString& t) {
        opened.push_back(t.toStdString());
        return true;
    });
    const TRect R = g->CellRect(2, 2);
    const int y = (R.Top + R.Bottom) / 2;
    // The press that must miss comes first, while the list is still empty. After the second one, a
    // single entry proves that just the anchor was followed.
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Right - 20, y));
    EXPECT_TRUE(opened.empty()) << "a press on the plain words follows nothing";
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Left + 8, y));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/x"});
}

TEST_F(MouseGrid, APressOnAFormControlOfAnEditableHTMLCellSetsItsValueAndOpensItsEditor)
{
    // A check box and a radio button in one cell: flipping c1 must leave r1 alone, since a check
    // box belongs to no group.
    const QString check = "<CONTROL TYPE=\"CHECK\" ID=\"c1\" VALUE=\"FALSE\" WIDTH=\"20\"> and a radio "
                          "<CONTROL TYPE=\"RADIO\" ID=\"r1\" VALUE=\"TRUE\" WIDTH=\"20\">";
    // Two radio buttons in one cell form a group, with r1 chosen at first. Pressing r2 has to
    // clear r1 in the stored text as well.
    const QString radios = "<CONTROL TYPE=\"RADIO\" ID=\"r2\" VALUE=\"FALSE\" WIDTH=\"20\"> or "
                           "<CONTROL TYPE=\"RADIO\" ID=\"r1\" VALUE=\"TRUE\" WIDTH=\"20\">";
    struct Case {
        const char* what;
        bool editing;
        QString text;
        std::vector<std::string> calls;
        std::vector<std::pair<const char*, const char*>> values;
    };
    const Case cases[] = {
        {"a check box flips", true, check, {"control CHECK c1=TRUE", "edit CHECK c1=TRUE at 2,2"},
         {{"c1", "TRUE"}, {"r1", "TRUE"}}},
        {"a radio button takes the group", true, radios, {"control RADIO r2=TRUE", "edit RADIO r2=TRUE at 2,2"},
         {{"r2", "TRUE"}, {"r1", "FALSE"}}},
        {"a grid that does not edit leaves it", false, check, {}, {{"c1", "FALSE"}, {"r1", "TRUE"}}},
    };
    for (const Case& c : cases) {
        SetUp();
        editing(c.editing);
        g->SetColWidths(2, 250);
        g->SetCells(2, 2, c.text);
        // Writes to the same log as HandleFormControlClick, so the expected lists also fix the
        // order: the event first, with the new value, then the request for the editor.
        g->OnControlClick = [this](TObject*, int r, int col, const QString& id, const QString& type, const QString& v) {
            EXPECT_EQ(cell(col, r), "2,2");
            g->calls.push_back("control " + type.toStdString() + " " + id.toStdString() + "=" + v.toStdString());
        };
        const TRect R = g->CellRect(2, 2);
        // The control comes first in the text, which starts one pixel plus the grid's X offset
        // from the cell's edge. Eight pixels further is well inside a control 20 wide.
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier,
                          QPoint(R.Left + 1 + g->XYOffset().X + 8, (R.Top + R.Bottom) / 2));
        EXPECT_EQ(g->calls, c.calls) << c.what;
        const QString text = g->Cells(2, 2);
        // The state of a control lives in the cell's HTML, so it is read back from the text by ID.
        // Upper-casing makes the comparison independent of how the value was written.
        for (const auto& [id, expected] : c.values) {
            QString v;
            EXPECT_TRUE(HTMLControlValue(text, id, v)) << c.what << ": " << id;
            EXPECT_EQ(v.toUpper().toStdString(), expected) << c.what << ": " << id;
        }
    }
}

// --- Header selection ----------------------------------------------------------------------------------------

TEST_F(MouseGrid, HeaderPressesSelectWholeColumnsRowsOrTheGrid)
{
    struct Case {
        const char* what;
        int col, row;
        Qt::KeyboardModifiers mods;
        TGridRect expected;
    };
    // Header selections leave out the fixed row and column, hence rows 1 to 7 and columns 1 to 5.
    // With Shift they reach from the current cell: from column 1 to a press on header 4 gives {1,
    // 1, 4, 7}.
    const Case cases[] = {
        {"a column header", 3, 0, Qt::NoModifier, {3, 1, 3, 7}},
        {"a column header with Shift", 4, 0, Qt::ShiftModifier, {1, 1, 4, 7}},
        {"a row header", 0, 4, Qt::NoModifier, {1, 4, 5, 4}},
        {"a row header with Shift", 0, 5, Qt::ShiftModifier, {1, 1, 5, 5}},
        {"the top-left corner", 0, 0, Qt::NoModifier, {1, 1, 5, 7}},
    };
    for (const Case& c : cases) {
        SetUp();
        g->MouseActions().SetColSelect(true);
        g->MouseActions().SetRowSelect(true);
        g->MouseActions().SetAllSelect(true);
        clickAt(centre(c.col, c.row), c.mods);
        EXPECT_EQ(g->Selection(), c.expected) << c.what;
    }
}

TEST_F(MouseGrid, AHeaderPressWithActiveCellShowRepaintsTheHeaderCellsOfTheOldAndNewCurrentCellOnly)
{
    struct Case {
        const char* what;
        int col, row;
    };
    const Case cases[] = {
        {"a column header", 4, 0},
        {"a row header", 0, 5},
        {"the top-left corner", 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        g->MouseActions().SetColSelect(true);
        g->MouseActions().SetRowSelect(true);
        g->MouseActions().SetAllSelect(true);
        g->SetActiveCellShow(true);
        // A start away from 1,1, so the old current cell's headers, 2,0 and 0,3, can be told from
        // the new ones.
        g->SetSelection(TGridRect{2, 3, 2, 3});
        QCoreApplication::processEvents();
        // The pointer is brought there before the record is cleared, so that repaints caused by
        // hovering or by the setup do not count. For the same reason the click below is a plain
        // mouseClick and not clickAt.
        move(centre(c.col, c.row));
        g->repainted.clear();
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centre(c.col, c.row));
        // Built after the click, so Col() and Row() already give the new current cell, while 2 and
        // 3 are the old one written out.
        const std::pair<int, int> expected[] = {{2, 0}, {0, 3}, {g->Col(), 0}, {0, g->Row()}};
        for (const auto& e : expected)
            EXPECT_NE(std::find(g->repainted.begin(), g->repainted.end(), e), g->repainted.end())
                << c.what << ": cell " << cell(e.first, e.second) << " not repainted";
        // Nothing but header cells is asked for.
        for (const auto& [col, row] : g->repainted)
            EXPECT_TRUE(col == 0 || row == 0) << c.what << ": " << cell(col, row);
        // Guards against an empty success: a press that selected nothing could otherwise pass the
        // check on header cells.
        EXPECT_NE(g->Selection(), (TGridRect{2, 3, 2, 3})) << c.what;
    }
}

TEST_F(MouseGrid, WithoutTheSelectOptionsAHeaderPressSelectsNothing)
{
    const TGridRect before = g->Selection();
    clickAt(centre(3, 0));
    clickAt(centre(0, 4));
    EXPECT_EQ(g->Selection(), before);
}

// --- Check boxes ---------------------------------------------------------------------------------------------

TEST_F(MouseGrid, ACheckBoxPressReportsTheMouseAndTheClickAndItsReleaseTheState)
{
    editing(true);
    // The box starts unchecked, so the "on" in both reports shows that the handlers get the state
    // after the flip.
    g->AddCheckBox(2, 3, false, false);
    std::vector<std::string> ev;
    g->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ev.push_back("down"); };
    g->OnCheckBoxClick = [&](TObject*, int c, int r, bool s) { ev.push_back("check " + cell(c, r) + (s ? " on" : "")); };
    g->OnClick = [&](TObject*) { ev.push_back("click"); };
    g->OnCheckBoxMouseUp = [&](TObject*, int c, int r, bool s) { ev.push_back("up " + cell(c, r) + (s ? " on" : "")); };
    const TRect R = g->CellRect(2, 3);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Left + 8, (R.Top + R.Bottom) / 2));
    // The box has flipped before OnMouseDown is raised, so a handler there already sees the new
    // state. The report with OnCheckBoxMouseUp closes the sequence.
    EXPECT_EQ(ev, (std::vector<std::string>{"check 2,3 on", "down", "click", "up 2,3 on"}));
}

TEST_F(MouseGrid, EveryLeftClickFiresOnClickOnceWhereverItLands)
{
    // A negative x stands for the point 590,290, outside the cells. Headers and empty space count
    // as clicks just like data cells do, so a path that ends the press early must still raise
    // OnClick.
    struct Case {
        const char* what;
        QPoint at;
    };
    for (const Case& c : {Case{"a data cell", QPoint(3, 3)}, Case{"a column header", QPoint(3, 0)},
                          Case{"a row header", QPoint(0, 3)}, Case{"outside the cells", QPoint(-1, -1)}}) {
        SetUp();
        int clicks = 0;
        g->OnClick = [&](TObject*) { ++clicks; };
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, c.at.x() < 0 ? QPoint(590, 290) : centre(c.at.x(), c.at.y()));
        EXPECT_EQ(clicks, 1) << c.what;
    }
}

// --- Direct editing and refused presses ----------------------------------------------------------------------

TEST_F(MouseGrid, DirectEditingOpensTheEditorExceptNearACellsSideEdge)
{
    // A press 2 pixels from either side is too close to the edge for editing, yet it makes the
    // cell current like the press 30 pixels in.
    struct Case {
        const char* what;
        int dx;  // from the cell's left edge; negative: from its right edge
        bool opens;
    };
    for (const Case& c : {Case{"in the middle", 30, true}, Case{"at the left edge", 2, false},
                          Case{"at the right edge", -2, false}}) {
        SetUp();
        editing(true);
        g->MouseActions().SetDirectEdit(true);
        const TRect R = g->CellRect(3, 2);
        // A negative dx counts back from the right edge: -2 means Right-2.
        const int x = c.dx >= 0 ? R.Left + c.dx : R.Right + c.dx;
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(x, (R.Top + R.Bottom) / 2));
        EXPECT_EQ(g->Col(), 3) << c.what;
        EXPECT_EQ(g->EditorMode(), c.opens) << c.what;
    }
}

// The refusal through OnCanClickCell comes before the cursor moves and before the click is
// reported, so both must be missing and the cursor must stay at 1,1.
TEST_F(MouseGrid, APressTheApplicationRefusesChangesNothing)
{
    g->OnCanClickCell = [](TObject*, int, int, bool& allow) { allow = false; };
    std::vector<std::string> ev;
    g->OnClickCell = [&](TObject*, int r, int c) { ev.push_back(cell(c, r)); };
    g->MouseActions().SetSizeFixedCol(true);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centre(4, 5));
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_TRUE(ev.empty());
}

TEST_F(MouseGrid, InCellSelectorModeAnAllowedPressGoesToCellSelectorClickAndNothingElse)
{
    // A refused press does not even reach BeforeMouseDown. An allowed one reaches both overrides
    // in this order, and since neither does anything, the checks below see what the grid itself
    // adds.
    struct Case {
        const char* what;
        bool allow;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"allowed", true, {"BeforeMouseDown 4,5", "CellSelectorClick 4,5"}},
        {"refused", false, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        g->SetCellSelectorMode(true);
        std::vector<std::string> asked;
        g->OnCanClickCell = [&](TObject*, int r, int col, bool& allow) {
            asked.push_back(cell(col, r));
            allow = c.allow;
        };
        std::vector<std::string> clicked;
        g->OnClickCell = [&](TObject*, int r, int col) { clicked.push_back(cell(col, r)); };
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centre(4, 5));
        EXPECT_EQ(asked, std::vector<std::string>{"4,5"}) << c.what;
        EXPECT_EQ(g->calls, c.calls) << c.what;
        // The rest of the press is the picker's: the current cell stays and no click is reported.
        EXPECT_EQ(g->Col(), 1) << c.what;
        EXPECT_EQ(g->Row(), 1) << c.what;
        EXPECT_TRUE(clicked.empty()) << c.what;
    }
}

// --- Disjunct row flags ----------------------------------------------------------------------------------------

TEST_F(MouseGrid, DisjunctRowClicksFlagRowsAndAControlClickOnAFlaggedRowUnflagsItOnRelease)
{
    g->MouseActions().SetDisjunctRowSelect(true);
    // Collects the flagged rows in ascending order, starting at 1 because row 0 is fixed.
    const auto flagged = [this] {
        std::vector<int> rows;
        for (int r = 1; r < g->RowCount(); ++r)
            if (g->GetRowSelect(r)) rows.push_back(r);
        return rows;
    };
    struct Step {
        int row;
        Qt::KeyboardModifiers mods;
        std::vector<int> expected;
    };
    // The steps build on one another without a new grid. A plain click leaves its row as the sole
    // flagged one, Ctrl adds a row, and Ctrl on a flagged row takes it out: from {3, 5, 6} a Ctrl
    // click on 3 leaves {5, 6}.
    const Step steps[] = {
        {3, Qt::NoModifier, {3}},
        {5, Qt::ControlModifier, {3, 5}},
        {6, Qt::ControlModifier, {3, 5, 6}},
        {3, Qt::ControlModifier, {5, 6}},
        {2, Qt::NoModifier, {2}},
    };
    for (const Step& s : steps) {
        QTest::mouseClick(g, Qt::LeftButton, s.mods, centre(2, s.row));
        EXPECT_EQ(flagged(), s.expected) << "after a click on row " << s.row;
    }
}

// --- Merged cells and odd grids ----------------------------------------------------------------------------

TEST_F(MouseGrid, APressOnAnyPartOfAMergedCellMakesItsBaseCellCurrent)
{
    // Starts at 2,2 and spans two columns and three rows, so it covers columns 2 to 3 and rows 2
    // to 4. The press on 3,4 is in the corner farthest from the base cell.
    g->MergeCells(2, 2, 2, 3);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centre(3, 4));
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 2);
}

// A fixed sweep of clicks over grids with unusual shapes or many options at once. It asks for no
// particular result, just that the cursor and selection stay within bounds and no error box
// appears. The points are computed, so a failing position can be repeated.
TEST_F(MouseGrid, ClicksAllOverOddGridsKeepTheCurrentCellInsideAndNeverRaise)
{
    struct Case {
        const char* what;
        std::function<void(TZurIrovodUdav&)> shape;
    };
    const Case cases[] = {
        {"only fixed cells", [](TZurIrovodUdav& t) { t.SetRowCount(1); t.SetColCount(1); }},
        {"hidden columns and a parked selection",
         [](TZurIrovodUdav& t) {
             t.HideColumn(2);
             t.HideSelection();
             t.MouseActions().SetRowSelect(true);
             t.MouseActions().SetColSelect(true);
             t.MouseActions().SetDisjunctRowSelect(true);
         }},
        {"every option that reacts to a press",
         [](TZurIrovodUdav& t) {
             t.MouseActions().SetDirectEdit(true);
             t.MouseActions().SetSizeFixedCol(true);
             t.MouseActions().SetSizeFixedRow(true);
             t.MouseActions().SetSelectOnRightClick(true);
             t.MouseActions().SetAllSelect(true);
             t.SetFixedAsButtons(true);
             t.SetURLShow(true);
             t.SortSettings().SetShow(true);
             t.SetSelectionRectangle(true);
             t.SetSelectionResizer(true);
         }},
    };
    // An exception escaping a handler would reach the event guard and show an error box here.
    modal::Script boxes;
    for (const Case& c : cases) {
        SetUp();
        c.shape(*g);
        // The steps of 37 and 23 pixels give 17 by 13 points, 221 per shape, spread over headers,
        // cells, edges and empty space.
        for (int x = 3; x < 600; x += 37)
            for (int y = 3; y < 300; y += 23) {
                const QPoint p(x, y);
                // Integer division picks the variant from the position. At 3,72 there is no Shift,
                // since 3 / 37 is 0, but the right button is used, since 72 / 23 is 3. As 75
                // divides by 5, a double click follows there.
                const Qt::KeyboardModifiers mods = (x / 37) % 3 == 1 ? Qt::ShiftModifier : Qt::NoModifier;
                move(p);
                QTest::mouseClick(g, (y / 23) % 4 == 3 ? Qt::RightButton : Qt::LeftButton, mods, p);
                if ((x + y) % 5 == 0) QTest::mouseDClick(g, Qt::LeftButton, Qt::NoModifier, p);
                // A parked selection lies outside the normal range on purpose, so the bounds below
                // do not apply until a click brings it back.
                if (g->SelectionHidden()) continue;
                ASSERT_GE(g->Col(), 0) << c.what;
                // The limit is at least 1, so that a cursor at 0 passes even if the count were 0.
                ASSERT_LT(g->Col(), std::max(1, g->ColCount())) << c.what << " at " << x << "," << y;
                ASSERT_LT(g->Row(), std::max(1, g->RowCount())) << c.what << " at " << x << "," << y;
                const TGridRect S = g->Selection();
                // Looser than the cursor checks: the selection's far edges may equal the count
                // itself.
                ASSERT_LE(S.Bottom, g->RowCount()) << c.what << " at " << x << "," << y;
                ASSERT_LE(S.Right, g->ColCount()) << c.what << " at " << x << "," << y;
            }
        EXPECT_TRUE(boxes.Log().isEmpty()) << c.what << ": " << boxes.Log().join("; ").toStdString();
    }
}

// --- The selection resize handle -----------------------------------------------------------------------------

// The handle dragged from (2,2)-(2,3) down to row 6.
void dragResizeHandle(MouseGrid& t)
{
    t.g->SetSelectionRectangle(true);
    t.g->SetSelectionResizer(true);
    t.g->SetSelection(TGridRect{2, 2, 2, 3});
    const TRect R = t.g->CellRect(2, 3);
    // The handle sits in the bottom right corner of the selection, so the point is taken three
    // pixels inside that corner of its last cell, 2,3.
    const QPoint handle(R.Right - 3, R.Bottom - 3);
    t.move(handle);
    QTest::mousePress(t.g, Qt::LeftButton, Qt::NoModifier, handle);
    t.move(t.centre(2, 6));
    QTest::mouseRelease(t.g, Qt::LeftButton, Qt::NoModifier, t.centre(2, 6));
}

// Rows 2 to 6 of column 2: the two source cells followed by the three that the drag adds.
std::vector<QString> column2(TZurIrovodUdav& g)
{
    return {g.Cells(2, 2), g.Cells(2, 3), g.Cells(2, 4), g.Cells(2, 5), g.Cells(2, 6)};
}

TEST_F(MouseGrid, DraggingTheResizeHandlePastesTheCellsItStartedFromIntoTheNewSelection)
{
    std::vector<std::string> ev;
    // Gets the selection before and after the drag, written as "old > new", each as its top left
    // and bottom right cell.
    g->OnSelectionResized = [&](TObject*, const TGridRect& a, const TGridRect& b) {
        ev.push_back(cell(a.Left, a.Top) + "-" + cell(a.Right, a.Bottom) + " > " + cell(b.Left, b.Top) + "-" +
                     cell(b.Right, b.Bottom));
    };
    dragResizeHandle(*this);
    EXPECT_EQ(g->Selection(), (TGridRect{2, 2, 2, 6}));
    // A plain paste writes the copied block once, at the selection's top.
    EXPECT_EQ(column2(*g), (std::vector<QString>{"2,2", "2,3", "2,4", "2,5", "2,6"}));
    // The drag goes through the system clipboard and replaces what was there. Just the two source
    // cells are copied, each row ended by a line break, the last one too.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "2,2\r\n2,3\r\n");
    EXPECT_EQ(ev, std::vector<std::string>{"2,2-2,3 > 2,2-2,6"});
}

TEST_F(MouseGrid, DraggingTheResizeHandleContinuesASeriesButLeavesReadOnlyCells)
{
    g->SetCells(2, 2, "1");
    g->SetCells(2, 3, "2");
    g->SetReadOnly(2, 5, true);
    // With this setting the block is continued over the new selection as a series instead of being
    // written once.
    g->Navigation().SetAllowSmartClipboard(true);
    dragResizeHandle(*this);
    // The read-only cell keeps its text but still uses up its place in the series: 1, 2, 3, then 4
    // skipped at row 5, and row 6 gets 5.
    EXPECT_EQ(column2(*g), (std::vector<QString>{"1", "2", "3", "2,5", "5"}));
}

// --- Header-click sorting ------------------------------------------------------------------------------------

class SortGrid : public MouseGrid {
public:
    // Has to follow SetUp, as setting and handler belong to the grid. OnClickSort writes to the
    // recording grid's log, so the lists show that it is raised after the sort step.
    void sortable()
    {
        g->SortSettings().SetShow(true);
        g->OnClickSort = [this](TObject*, int c) { g->calls.push_back("clicked " + std::to_string(c)); };
    }
    // Clicks the middle of the header, away from the edges where a press could mean sizing.
    void header(int col, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(g, Qt::LeftButton, mods, centre(col, 0));
    }
};

TEST_F(SortGrid, ClicksOnOneHeaderCycleThroughBothDirectionsAndBackToUnsortedWithUndo)
{
    sortable();
    g->SortSettings().SetUndoSort(true);
    struct Step {
        std::vector<std::string> calls;
        int column;
        TSortDirection dir;
    };
    // Ascending, descending, unsorted, and round again. The third click calls QUnSort instead of
    // QSort, and both the event and the sort column then give -1 for no column.
    const Step steps[] = {
        {{"QSort", "clicked 3"}, 3, sdAscending},
        {{"QSort", "clicked 3"}, 3, sdDescending},
        {{"QUnSort", "clicked -1"}, -1, sdAscending},
        {{"QSort", "clicked 3"}, 3, sdAscending},
    };
    int i = 0;
    for (const Step& s : steps) {
        g->calls.clear();
        header(3);
        EXPECT_EQ(g->calls, s.calls) << "click " << ++i;
        EXPECT_EQ(g->SortSettings().Column(), s.column) << "click " << i;
        EXPECT_EQ(g->SortSettings().Direction(), s.dir) << "click " << i;
    }
    // Column 3 is sorted ascending at this point. Had the cycle carried over to column 4, the
    // direction would now be descending.
    g->calls.clear();
    header(4);
    EXPECT_EQ(g->calls, (std::vector<std::string>{"QSort", "clicked 4"})) << "another column starts afresh";
    EXPECT_EQ(g->SortSettings().Direction(), sdAscending);
}

TEST_F(SortGrid, WithIndexesTheKeyAddsColumnsAndAPlainClickMakesOneTheOnlyIndex)
{
    sortable();
    g->SortSettings().SetIndexShow(true);
    // A reference to the grid's own list, so it shows the state after each click without being
    // fetched again.
    TSortIndexList& idx = g->SortIndexes();
    // The list goes from {2} to {2, 4} with the key, stays {2, 4} while column 4 changes
    // direction, and shrinks to {5} on the plain click. A new index starts with the direction
    // true.
    header(2);
    header(4, Qt::ShiftModifier);
    ASSERT_EQ(idx.Count(), 2);
    EXPECT_EQ(idx.SortColumns(0), 2);
    EXPECT_EQ(idx.SortColumns(1), 4);
    header(4, Qt::ShiftModifier);
    EXPECT_FALSE(idx.SortDirections(1)) << "the key on an index flips it";
    header(5);
    ASSERT_EQ(idx.Count(), 1);
    EXPECT_EQ(idx.SortColumns(0), 5);
    EXPECT_TRUE(idx.SortDirections(0));
    header(5);
    EXPECT_FALSE(idx.SortDirections(0)) << "a plain click on the only index flips it";
    EXPECT_EQ(g->SortSettings().Column(), 5);
    // Five header clicks, five indexed sorts: a click that merely flips a direction sorts again
    // too.
    EXPECT_EQ(std::count(g->calls.begin(), g->calls.end(), "QSortIndexed"), 5);
}

TEST_F(SortGrid, ClicksThatNeverSort)
{
    // Setting up and clicking are separate functions because sortable() runs before the setup. The
    // first case can thus switch the sort row off again.
    struct Case {
        const char* what;
        std::function<void(SortGrid&)> setup;
        std::function<void(SortGrid&)> click;
    };
    // Two rows are the fixed one and a single data row, so there is nothing to order. The ignored
    // column and the refusal by OnCanSort block the sort through the grid's own settings and
    // event.
    const Case cases[] = {
        {"sort row not shown", [](SortGrid& t) { t.g->SortSettings().SetShow(false); },
         [](SortGrid& t) { t.header(3); }},
        {"refused by OnCanSort", [](SortGrid& t) { t.g->OnCanSort = [](TObject*, int, bool& ok) { ok = false; }; },
         [](SortGrid& t) { t.header(3); }},
        {"an ignored column", [](SortGrid& t) { t.g->IgnoreColumns().Add(3); }, [](SortGrid& t) { t.header(3); }},
        {"two rows only", [](SortGrid& t) { t.g->SetRowCount(2); }, [](SortGrid& t) { t.header(3); }},
        {"a fixed column", [](SortGrid&) {}, [](SortGrid& t) { t.header(0); }},
        {"a press below the sort row", [](SortGrid&) {},
         [](SortGrid& t) {
             // Press in the data area, release on the header: the place of the press counts, so
             // this is no header click.
             QTest::mousePress(t.g, Qt::LeftButton, Qt::NoModifier, t.centre(3, 2));
             QTest::mouseRelease(t.g, Qt::LeftButton, Qt::NoModifier, t.centre(3, 0));
         }},
        {"a release on a column edge while columns size", [](SortGrid& t) { t.option(Grids::goColSizing); },
         [](SortGrid& t) {
             // Two pixels inside the right edge the header belongs to column sizing once
             // goColSizing is on, so the release must not sort.
             const TRect R = t.g->CellRect(3, 0);
             QTest::mouseClick(t.g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Right - 2, 10));
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        sortable();
        c.setup(*this);
        c.click(*this);
        // The log also takes OnClickSort, so an empty list means that neither a sort ran nor a
        // click was announced.
        EXPECT_TRUE(g->calls.empty()) << c.what;
        EXPECT_EQ(g->SortSettings().Column(), -1) << c.what;
    }
}

// --- Double click ------------------------------------------------------------------------------------------

TEST_F(MouseGrid, ADoubleClickOnAHeaderColumnEdgeFitsTheColumnAndTheReleaseDoesNotSort)
{
    struct Case {
        const char* what;
        bool veto;
        bool rightOfLast;
    };
    for (const Case& c : {Case{"fitted", false, false}, Case{"refused by OnColumnSize", true, false},
                          Case{"right of the last column", false, true}}) {
        SetUp();
        option(Grids::goColSizing);
        g->SortSettings().SetShow(true);
        const int col = c.rightOfLast ? 5 : 2;
        // Makes the fitted width much larger than the present one, so that the check for more than
        // 100 extra pixels separates a real fit from a small change.
        g->SetCells(col, 4, "a much longer text than the column shows at its width");
        const int before = g->ColWidths(col);
        std::vector<std::string> ev;
        // Asked even when the answer is no, which is why "size" is expected in the refused case
        // too. The veto then leaves the width as it was.
        g->OnColumnSize = [&](TObject*, int cc, bool& allow) {
            ev.push_back("size " + std::to_string(cc));
            allow = !c.veto;
        };
        g->OnDblClickCell = [&](TObject*, int r, int cc) { ev.push_back("dbl " + cell(cc, r)); };
        g->OnDblClick = [&](TObject*) { ev.push_back("dbl"); };
        const TRect R = g->CellRect(col, 0);
        // For the last column the point is one pixel beyond its right edge and at y 60 instead of
        // 10: the space right of the column also counts as its edge.
        const QPoint edge = c.rightOfLast ? QPoint(R.Right + 1, 60) : QPoint(R.Right - 1, 10);
        QTest::mouseDClick(g, Qt::LeftButton, Qt::NoModifier, edge);
        // There is no "dbl" entry with a cell: a double click used for fitting is reported by
        // OnDblClick but not by OnDblClickCell.
        EXPECT_EQ(ev, (std::vector<std::string>{"size " + std::to_string(col), "dbl"})) << c.what;
        if (c.veto)
            EXPECT_EQ(g->ColWidths(col), before) << c.what;
        else
            EXPECT_GT(g->ColWidths(col), before + 100) << c.what;
        EXPECT_TRUE(g->calls.empty()) << c.what << ": no sort";
    }
}

TEST_F(MouseGrid, ADoubleClickOnACellReportsItButOnAButtonFaceNothingAtAll)
{
    editing(true);
    g->CreateCellGraphic(4, 4)->SetButton(24, 14, "Go", haLeft, vaTop);
    std::vector<std::string> ev;
    g->OnDblClickCell = [&](TObject*, int r, int c) { ev.push_back("dbl " + cell(c, r)); };
    g->OnDblClick = [&](TObject*) { ev.push_back("dbl"); };
    QTest::mouseDClick(g, Qt::LeftButton, Qt::NoModifier, centre(2, 3));
    const TRect B = g->GetCellButtonRect(4, 4);
    // The button's face swallows the double click, so the list checked next holds just the two
    // entries of the first one, the general event before the one with the cell.
    QTest::mouseDClick(g, Qt::LeftButton, Qt::NoModifier, QPoint((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2));
    EXPECT_EQ(ev, (std::vector<std::string>{"dbl", "dbl 2,3"}));
    // Below the last row there is no cell, but the double click is reported; nothing is edited there.
    ev.clear();
    g->MouseActions().SetEditOnDblClickOnly(true);
    // Closes an editor that the double clicks above may have left open; otherwise the EditorMode
    // check at the end would say nothing about this last one.
    g->HideInplaceEdit();
    const TRect L = g->CellRect(2, g->RowCount() - 1);
    QTest::mouseDClick(g, Qt::LeftButton, Qt::NoModifier, QPoint((L.Left + L.Right) / 2, L.Bottom + 20));
    // The column under the pointer is still found, and the missing row is given as -1, so a
    // handler must check the row before using it.
    EXPECT_EQ(ev, (std::vector<std::string>{"dbl", "dbl 2,-1"}));
    EXPECT_FALSE(g->EditorMode());
}

// --- Right button --------------------------------------------------------------------------------------------

TEST_F(MouseGrid, ARightClickSelectsTheCellWhenAskedAndAlwaysReportsIt)
{
    struct Case {
        const char* what;
        bool selectOnRight;
        QPoint at;
        int col, row;
        std::string reported;
    };
    // Whether the right button selects depends on the option, but the report does not. Outside the
    // cells it gives -1,-1 and the cursor stays, even with the option on.
    const Case cases[] = {
        {"selecting", true, QPoint(4, 5), 4, 5, "4,5"},
        {"not selecting", false, QPoint(4, 5), 1, 1, "4,5"},
        {"outside the cells", true, QPoint(-1, -1), 1, 1, "-1,-1"},
    };
    for (const Case& c : cases) {
        SetUp();
        g->MouseActions().SetSelectOnRightClick(c.selectOnRight);
        std::vector<std::string> ev;
        g->OnRightClickCell = [&](TObject*, int r, int col) { ev.push_back(cell(col, r)); };
        const QPoint p = c.at.x() < 0 ? QPoint(595, 295) : centre(c.at.x(), c.at.y());
        QTest::mouseClick(g, Qt::RightButton, Qt::NoModifier, p);
        EXPECT_EQ(ev, std::vector<std::string>{c.reported}) << c.what;
        EXPECT_EQ(g->Col(), c.col) << c.what;
        EXPECT_EQ(g->Row(), c.row) << c.what;
    }
}

TEST_F(MouseGrid, WithARowFlagPopupARightClickOnAFlaggedRowKeepsEveryFlag)
{
    g->MouseActions().SetSelectOnRightClick(true);
    g->MouseActions().SetDisjunctRowSelect(true);
    QWidget menu;
    // With a popup assigned, a right click on a flagged row keeps the flags, so that the menu can
    // act on the whole set of rows. The click on row 6, which is not flagged, replaces the set.
    g->PopupMenu = &menu;
    g->SetRowSelect(2, true);
    g->SetRowSelect(5, true);
    QTest::mouseClick(g, Qt::RightButton, Qt::NoModifier, centre(3, 5));
    EXPECT_TRUE(g->GetRowSelect(2));
    EXPECT_TRUE(g->GetRowSelect(5));
    QTest::mouseClick(g, Qt::RightButton, Qt::NoModifier, centre(3, 6));
    EXPECT_FALSE(g->GetRowSelect(2)) << "an unflagged row becomes the only one";
    EXPECT_TRUE(g->GetRowSelect(6));
    menu.hide();
    // The menu is a local of this test while the grid lives on until the fixture is destroyed, so
    // the pointer is taken back before the menu goes.
    g->PopupMenu = nullptr;
}

// --- The header press closes as leaving the grid would ----------------------------------------------------------

TEST_F(MouseGrid, AHeaderPressRunsTheFocusExitStep)
{
    struct Case {
        const char* what;
        int c, r;
    };
    const Case cases[] = {{"a row header", 0, 4}, {"a column header", 3, 0}, {"the top-left corner", 0, 0}};
    for (const Case& c : cases) {
        SetUp();
        option(Grids::goRangeSelect);
        g->MouseActions().SetRowSelect(true);
        g->MouseActions().SetColSelect(true);
        g->MouseActions().SetAllSelect(true);
        g->MouseActions().SetDisjunctRowSelect(true);
        clickAt(centre(2, 2));
        // Moving by key from row 2 to row 3 leaves a selection change pending, which the assertion
        // confirms. Without it the check after the header press would prove nothing.
        QTest::keyClick(g, Qt::Key_Down);
        ASSERT_TRUE(g->SelChange()) << c.what;
        move(centre(c.c, c.r));
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, centre(c.c, c.r));
        // Checked before the release, since the pending change must be settled by the press
        // itself.
        EXPECT_FALSE(g->SelChange()) << c.what;
        // Row 4 fits the three cases: it is the pressed row header, and both the column and the
        // whole-grid selection cover rows 1 to 7.
        EXPECT_TRUE(g->GetRowSelect(4)) << c.what << ": the rows of the new selection are flagged at the press";
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, centre(c.c, c.r));
    }
}

// --- Direct editing -----------------------------------------------------------------------------------------

// Direct editing asks the changing events itself and opens the editor on the pressed cell when they allow it,
// also when the press itself could not move the cursor there.
TEST_F(MouseGrid, DirectEditingAsksTheChangingEventsAndOpensWhereTheyAllow)
{
    for (const bool allow : {true, false}) {
        SetUp();
        editing(true);
        g->MouseActions().SetDirectEdit(true);
        // Blocks the normal cursor move to 3,4, so if the editor opens there, direct editing has
        // moved the cursor by itself.
        g->OnSelectCell = [](TObject*, int c, int r, bool& can) { can = !(c == 3 && r == 4); };
        int asked = 0;
        bool directAsk = false;
        // This event passes the new row before the new column. The flag directAsk is overwritten
        // at each call, so it tells about the last one.
        g->OnCellChanging = [&](TObject*, int, int, int NewRow, int NewCol, bool& Allow) {
            ++asked;
            directAsk = NewCol == 3 && NewRow == 4;
            // The first request, from the press's own move, is left as it came. The second, from
            // direct editing, gets the answer under test.
            if (asked > 1) Allow = allow;
        };
        g->SetCol(1);
        g->SetRow(1);
        // Placing the cursor may itself raise the changing event, so counting starts anew just
        // before the click.
        asked = 0;
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centre(3, 4));
        EXPECT_EQ(asked, 2) << allow << ": the press's own move, then direct editing";
        EXPECT_TRUE(directAsk) << allow;
        EXPECT_EQ(g->EditorMode(), allow) << allow;
        EXPECT_EQ(g->Col(), allow ? 3 : 1) << allow;
        EXPECT_EQ(g->Row(), allow ? 4 : 1) << allow;
    }
}

// With RangeSelectAndEdit, a press on a read-only cell counts as a press on the current cell only when the
// selection is that cell alone; otherwise editing is dropped and the press starts selecting a range.
TEST_F(MouseGrid, APressOnTheCurrentCellOfALargerSelectionStartsARangeSelection)
{
    for (const bool alone : {true, false}) {
        SetUp();
        editing(true);
        Grids::TGridOptions o = g->Options();
        // Range selection is switched off so that a selecting state after the press can come just
        // from RangeSelectAndEdit.
        o.Exclude(Grids::goRangeSelect);
        g->SetOptions(o);
        g->MouseActions().SetRangeSelectAndEdit(true);
        g->OnCanEditCell = [](TObject*, int r, int c, bool& can) { can = !(c == 2 && r == 2); };
        if (alone)
            g->SetSelection(TGridRect{2, 2, 2, 2});
        else
            g->SetSelection(TGridRect{4, 4, 2, 2});
        ASSERT_EQ(g->Col(), 2);
        ASSERT_EQ(g->Row(), 2);
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, centre(2, 2));
        // Read between press and release, while the state still holds. It must be gsSelecting for
        // the larger selection and anything else for the single cell.
        EXPECT_EQ(g->GridState() == Grids::gsSelecting, !alone) << alone;
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, centre(2, 2));
    }
}

// --- Fixed-cell editors --------------------------------------------------------------------------------------

// Enter and Esc do not end a fixed-cell edit: leaving the editor does, and stores the text.
TEST_F(MouseGrid, ADoubleClickOnAHeaderEditsItAndLeavingTheEditorWritesTheText)
{
    g->MouseActions().SetFixedRowsEdit(fceDblClick);
    QTest::mouseDClick(g, Qt::LeftButton, Qt::NoModifier, centre(3, 0));
    QWidget* editor = g->FixedCellEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(g->FixedCellEditing(), (TPoint{3, 0}));
    auto* edit = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(edit, nullptr) << "the one-line editor by default";
    EXPECT_EQ(edit->text(), "3,0");
    edit->selectAll();
    QTest::keyClicks(edit, "Name");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    // The same widget as before, so the edit was neither closed nor started afresh. Its text still
    // says "Name" and the cell "3,0", which shows that nothing is stored while editing.
    EXPECT_EQ(g->FixedCellEditor(), editor) << "Enter is swallowed and Esc ends nothing";
    EXPECT_EQ(edit->text(), "Name");
    EXPECT_EQ(g->Cells(3, 0), "3,0");
    // A click on another cell takes the editor's leave: the text is written to the header and the
    // editor is gone.
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centre(3, 4));
    EXPECT_EQ(g->Cells(3, 0), "Name");
    EXPECT_EQ(g->FixedCellEditor(), nullptr);
}

// The fixed-cell editor starts from the stored text; what the display hook shows is no part of it.
TEST_F(MouseGrid, AFixedCellEditorStartsFromTheStoredText)
{
    g->OnGetDisplText = [](TObject*, int, int, QString& v) { v = "shown " + v; };
    g->FixedCellEdit(3, 0);
    auto* edit = qobject_cast<QLineEdit*>(g->FixedCellEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "3,0");
}

// A right click edits a cell whose stored text is a link; the display hook's text decides nothing.
TEST_F(MouseGrid, ARightClickEditsACellByItsStoredLink)
{
    editing(true);
    g->SetURLShow(true);
    g->SetURLEdit(true);
    g->SetCells(2, 3, "http://stored.example");
    // The two cells are opposites: 2,3 stores a link but shows plain text, while 4,5 stores plain
    // text but shows a link. Just the first may open the editor, and it must also become the
    // current cell.
    g->OnGetDisplText = [](TObject*, int c, int r, QString& v) {
        if (c == 2 && r == 3) v = "plain";
        if (c == 4 && r == 5) v = "http://shown.example";
    };
    QTest::mouseClick(g, Qt::RightButton, Qt::NoModifier, centre(4, 5));
    EXPECT_FALSE(g->EditorMode()) << "a link only on display";
    QTest::mouseClick(g, Qt::RightButton, Qt::NoModifier, centre(2, 3));
    EXPECT_TRUE(g->EditorMode()) << "a stored link";
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 3);
}

TEST_F(MouseGrid, ARefusedFixedCellValueKeepsItsEditorOpenAndIgnoresAnotherRequest)
{
    g->OnCellValidate = [](TObject*, int, int, QString&, bool& valid) { valid = false; };
    g->FixedCellEdit(2, 0);
    QWidget* first = g->FixedCellEditor();
    ASSERT_NE(first, nullptr);
    // A new edit has to end the open one first. The validation refuses that, so the request is
    // dropped and the first editor, with its cell 2,0, stays.
    g->FixedCellEdit(4, 0);
    EXPECT_EQ(g->FixedCellEditor(), first);
    EXPECT_EQ(g->FixedCellEditing(), (TPoint{2, 0}));
}

// The refusal also takes the grid's cursor back to the edited cell, as far as the cursor may stand there: the
// row of a fixed column's cell, the column of a header.
TEST_F(MouseGrid, ARefusedFixedCellValueTakesTheCursorBackToTheEditedCell)
{
    g->OnCellValidate = [](TObject*, int, int, QString&, bool& valid) { valid = false; };
    g->MouseActions().SetFixedColsEditor(fceEdit);
    g->FixedCellEdit(0, 3);
    ASSERT_NE(g->FixedCellEditor(), nullptr);
    // The cursor is put on 4,6, away from the edited cell 0,3. When the next request is refused,
    // the row goes back from 6 to 3, while the column stays 4 because the cursor cannot enter
    // column 0.
    g->SetCol(4);
    g->SetRow(6);
    g->FixedCellEdit(2, 0);
    EXPECT_EQ(g->FixedCellEditing(), (TPoint{0, 3}));
    EXPECT_EQ(g->Row(), 3) << "the edited cell's row";
    EXPECT_EQ(g->Col(), 4) << "column 0 is fixed: the cursor keeps its column";
}

TEST_F(MouseGrid, AChoiceFromAFixedCellListIsReportedAndStoredWhenTheEditEnds)
{
    g->MouseActions().SetFixedColsEditor(fceComboList);
    g->MouseActions().SetFixedRowsEditor(fceComboEdit);
    TStringList values;
    values.Add("alpha");
    values.Add("beta");
    g->MouseActions().SetFixedComboValues(values);
    std::vector<std::string> changes;
    g->OnEditChange = [&](TObject*, int c, int r, const QString& v) {
        changes.push_back(cell(c, r) + " " + v.toStdString());
    };
    g->FixedCellEdit(0, 3);
    auto* list = qobject_cast<QComboBox*>(g->FixedCellEditor());
    ASSERT_NE(list, nullptr);
    // The stored text "0,3" is not among the values, so the first step down in the list picks its
    // first entry, "alpha".
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(changes, std::vector<std::string>{"0,3 alpha"});
    EXPECT_EQ(g->FixedCellEditor(), list) << "a choice is reported; the list stays open";
    EXPECT_EQ(g->Cells(0, 3), "0,3");
    // Starting an edit in the header ends the one in column 0, and with no refusal its choice is
    // stored. The new editor is of the kind set for fixed rows, a combo that also takes typed
    // text.
    g->FixedCellEdit(2, 0);
    EXPECT_EQ(g->Cells(0, 3), "alpha") << "ended by the next edit: the choice is the value";
    auto* typed = qobject_cast<QComboBox*>(g->FixedCellEditor());
    ASSERT_NE(typed, nullptr);
    typed->setEditText("Typed");
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centre(3, 4));
    EXPECT_EQ(g->Cells(2, 0), "Typed");
    EXPECT_EQ(g->FixedCellEditor(), nullptr);
}

// Enter typed into a fixed cell's combo editor is no key: the combo keeps its items, the grid sees nothing and
// the edit stays open until the editor is left.
TEST_F(MouseGrid, EnterInAFixedCellComboIsSwallowed)
{
    g->MouseActions().SetFixedRowsEditor(fceComboEdit);
    TStringList values;
    values.Add("alpha");
    values.Add("beta");
    g->MouseActions().SetFixedComboValues(values);
    std::vector<int> gridKeys;
    // Collects keys that reach the grid; an Enter passed on from the combo would be seen here.
    g->OnKeyDown = [&](TObject*, int& Key, TShiftState) { gridKeys.push_back(Key); };
    const int row = g->Row(), col = g->Col();
    for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Enter}) {
        g->FixedCellEdit(2, 0);
        auto* combo = qobject_cast<QComboBox*>(g->FixedCellEditor());
        ASSERT_NE(combo, nullptr);
        ASSERT_NE(combo->lineEdit(), nullptr);
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), "Typed");
        // Sent to the line edit and then to the combo itself, since either of them can be the
        // receiver. An editable QComboBox by default adds the typed text to its items on Enter,
        // which the count of 2 rules out.
        QTest::keyClick(combo->lineEdit(), k);
        QTest::keyClick(combo, k);
        EXPECT_EQ(combo->count(), 2) << "no item added";
        EXPECT_EQ(combo->currentText(), "Typed");
        EXPECT_EQ(g->FixedCellEditor(), combo) << "the edit stays open";
        EXPECT_TRUE(gridKeys.empty()) << "the grid saw no Enter";
        EXPECT_EQ(g->Row(), row);
        EXPECT_EQ(g->Col(), col);
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centre(3, 4));
        EXPECT_EQ(g->Cells(2, 0), "Typed") << "stored when the editor is left";
        // The click above moved the cursor and stored "Typed", so text and cursor are put back for
        // the second pass with the other Enter key.
        g->SetCells(2, 0, "2,0");
        g->SetRow(row);
        g->SetCol(col);
    }
}

TEST_F(MouseGrid, ColumnZeroFollowsTheColumnEditorKindAndTheHandlerHasTheLastWord)
{
    // With two fixed columns, cell 1,0 lies in both a fixed column and the fixed row. It follows
    // the row setting, whereas column 0 follows the column setting even in its corner cell 0,0.
    g->SetFixedCols(2);
    g->MouseActions().SetFixedColsEditor(fceComboList);
    g->MouseActions().SetFixedRowsEditor(fceEdit);
    TStringList values;
    values.Add("alpha");
    values.Add("beta");
    g->MouseActions().SetFixedComboValues(values);
    g->FixedCellEdit(0, 0);
    EXPECT_NE(qobject_cast<QComboBox*>(g->FixedCellEditor()), nullptr) << "column 0: the column setting";
    g->FixedCellEdit(1, 0);
    EXPECT_NE(qobject_cast<QLineEdit*>(g->FixedCellEditor()), nullptr) << "column 1: the row setting";
    // The handler gets the editor kind by reference and the item list filled with the preset
    // values. Adding "gamma" to the two presets gives the three items checked below, and its kind
    // replaces the plain edit of the row setting.
    g->OnFixedEdit = [](TObject*, int, int, TEditorType& kind, TStringList* items) {
        kind = edComboEdit;
        items->Add("gamma");
    };
    g->FixedCellEdit(3, 0);
    auto* combo = qobject_cast<QComboBox*>(g->FixedCellEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->count(), 3);
}

}  // namespace
