// The grid's key-down handling through real key events: each key under each option lands on the expected
// cell with the expected selection, rows and events; the cases run in their fixed order (a case that ends
// the key hides it from the later ones and from the cursor movement); the clipboard keys ask before they
// act; Insert and Delete work on the row the user sees and a refused delete changes nothing; select all;
// the disjunct row and column flags follow the keys; Enter on a read-only cell reaches a form that previews
// keys; HTML form controls in a cell keep Enter and typing.
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"
#include "platform/Forms.h"

#include "GridTestSupport.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A grid whose clipboard and node steps only record that they ran.
class ClipGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    // The three clipboard overrides leave out the base class step, so the system clipboard is
    // neither read nor changed; a test compares log to see which step ran and in what order.
    void CopySelectionToClipboard() override { log.push_back("copy"); }
    void CutSelectionToClipboard() override { log.push_back("cut"); }
    void PasteSelectionFromClipboard() override { log.push_back("paste"); }
    // The argument is logged as received, so a test with hidden rows can tell a real row index
    // from a displayed one: with one row hidden above, displayed row 3 gives "expand 4".
    void ExpandNode(int RealRow) override { log.push_back("expand " + std::to_string(RealRow)); }
    void ContractNode(int RealRow) override { log.push_back("contract " + std::to_string(RealRow)); }
    std::vector<std::string> log;
};

// A descendant that sees the window's key messages before the grid handles them; a key it clears goes no
// further.
class HookGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    std::vector<std::string> seen;
    // Key code the override clears. The default 0 changes nothing, since a key equal to 0 is set
    // to 0 again.
    int swallow = 0;

protected:
    void HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift) override
    {
        // Down and X are the keys recorded, so modifier messages do not get into seen. The entry
        // is made before the clearing below, so a swallowed key is still listed.
        if (Key == Qt::Key_Down || Key == Qt::Key_X) seen.push_back("down " + std::to_string(Key));
        // Key is a reference handed on to the base class, so it has to be cleared before that
        // call; clearing it afterwards would be too late to stop the cursor movement.
        if (Key == swallow) Key = 0;
        TZurIrovodUdav::HandleWMKeyDown(Key, Shift);
    }
    void HandleWMChar(QChar& Key, Qt::KeyboardModifiers Shift, bool Keypad) override
    {
        // Recorded before the base call. HandleKeyPress writes its own entry, so "char x" standing
        // ahead of "press x" shows the order of the two steps.
        seen.push_back("char " + QString(Key).toStdString());
        TZurIrovodUdav::HandleWMChar(Key, Shift, Keypad);
    }
    void HandleKeyPress(QChar& Key) override
    {
        seen.push_back("press " + QString(Key).toStdString());
        TZurIrovodUdav::HandleKeyPress(Key);
    }
    void HandleWMKeyUp(int& Key, Qt::KeyboardModifiers Shift) override
    {
        if (Key == Qt::Key_Down || Key == Qt::Key_X) seen.push_back("up " + std::to_string(Key));
        TZurIrovodUdav::HandleWMKeyUp(Key, Shift);
    }
};

// The text names the cell it was written to, column first: text(2, 3) is "2,3". After an insert or
// a delete, a cell's content therefore tells which original row now stands there.
QString text(int c, int r)
{
    return QStringLiteral("%1,%2").arg(c).arg(r);
}

// A window with a grid of 6 columns and 8 rows, one fixed of each (data cells 1..5 x 1..7).
class KeyGrid : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(700, 500);
        win.show();
        win.activateWindow();
        // A failed wait ends SetUp before make has built a grid, and gtest then skips the test
        // body, so no test runs with g still null.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        make(8);
    }
    // Replaces the grid with a fresh one. Table-driven tests call it once per case so that
    // options, selection flags and handlers of one case cannot reach the next; any pointer to the
    // former grid is dangling afterwards. Deleting the child also takes it off win, so it is not
    // freed twice.
    void make(int rows)
    {
        delete g;
        g = new ClipGrid(&win);
        g->SetBounds(0, 0, 600, 260);
        g->SetColCount(6);
        g->SetRowCount(rows);
        // Row 0 and column 0 are filled as well, which lets a test check that a header cell kept
        // its text.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 6; ++c) g->SetCells(c, r, text(c, r));
        g->show();
        g->SetFocus();
        // Both lists belong to the fixture and outlive the grid, so entries from the previous grid
        // are dropped here.
        keyDowns.clear();
        selections.clear();
        // The modifier keys arrive as key-down messages of their own: only the others are counted.
        g->OnKeyDown = [this](TObject*, int& k, TShiftState) {
            if (k != Qt::Key_Control && k != Qt::Key_Shift && k != Qt::Key_Alt) keyDowns.push_back(k);
        };
        // The handler passes left, top, right, bottom, the same order in which the tests write
        // their TGridRect values.
        g->OnSelectionChanged = [this](TObject*, int l, int t, int r, int b) {
            selections.push_back(TGridRect{l, t, r, b});
        };
    }
    // Takes the column first, like the cell texts, although the row is set first. The two setters
    // move the cursor in two steps, so a test that counts selection events clears selections after
    // this call.
    void at(int c, int r)
    {
        g->SetRow(r);
        g->SetCol(c);
    }
    // keyClick delivers both the press and the release before it returns, so the checks can follow
    // directly without waiting for the event loop.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(g, static_cast<Qt::Key>(key), mods);
    }
    // Options are changed on a local copy and handed back through the setter; changing the copy
    // alone would not affect the grid.
    void include(Grids::TGridOption o)
    {
        Grids::TGridOptions os = g->Options();
        os.Include(o);
        g->SetOptions(os);
    }
    QWidget win;
    ClipGrid* g = nullptr;  // owned by win
    std::vector<int> keyDowns;
    std::vector<TGridRect> selections;
};

// --- The cell each key lands on ---------------------------------------------------------------------------

TEST_F(KeyGrid, EachKeyLandsWhereItsOptionsSay)
{
    using Setup = std::function<void(ClipGrid&)>;
    // Builds the setup step for one Home/End mode. The mode is captured by value because the
    // returned function is called after homeEnd itself has returned.
    const auto homeEnd = [](THomeEndAction a) { return [a](ClipGrid& g) { g.Navigation().SetHomeEndKey(a); }; };
    const Setup none = [](ClipGrid&) {};
    const Setup fixedColumn3 = [](ClipGrid& g) {
        // This event passes the row before the column, the reverse of at() and text(). The
        // incoming value is or-ed in, so cells that were already fixed stay fixed and column 3 is
        // added to them.
        g.OnIsFixedCell = [](TObject*, int, int c, bool& fixed) { fixed = fixed || c == 3; };
    };
    const Setup fixedRow4 = [](ClipGrid& g) {
        g.OnIsFixedCell = [](TObject*, int r, int, bool& fixed) { fixed = fixed || r == 4; };
    };
    struct Case {
        const char* what;
        Setup setup;
        // The starting cell is given to at() after the setup step has run, so it is placed on a
        // grid that already has its fixed cells, footer and options.
        int fromCol, fromRow;
        int key;
        Qt::KeyboardModifiers mods;
        int toCol, toRow;
        int keyDowns;  // how often OnKeyDown fired
        // Left, top, right, bottom. Without Shift it is the target cell alone; Shift+End from
        // column 3 of row 5 gives {3, 5, 5, 5}, the start column through the last one on the same
        // row.
        TGridRect sel;
    };
    const Case cases[] = {
        {"Down moves one row", none, 2, 2, Qt::Key_Down, Qt::NoModifier, 2, 3, 1, {2, 3, 2, 3}},
        {"Right moves one column", none, 2, 2, Qt::Key_Right, Qt::NoModifier, 3, 2, 1, {3, 2, 3, 2}},
        {"Home: first column of the row", homeEnd(heFirstLastColumn), 4, 5, Qt::Key_Home, Qt::NoModifier, 1, 5, 1,
         {1, 5, 1, 5}},
        {"End: last column of the row", homeEnd(heFirstLastColumn), 2, 5, Qt::Key_End, Qt::NoModifier, 5, 5, 1,
         {5, 5, 5, 5}},
        {"Ctrl+Home: first row, first column", homeEnd(heFirstLastColumn), 4, 5, Qt::Key_Home, Qt::ControlModifier,
         1, 1, 1, {1, 1, 1, 1}},
        {"Shift+End: the row's cells to the right are selected", homeEnd(heFirstLastColumn), 3, 5, Qt::Key_End,
         Qt::ShiftModifier, 5, 5, 1, {3, 5, 5, 5}},
        {"Home, first/last cell: the first normal cell", homeEnd(heFirstLastCell), 4, 5, Qt::Key_Home,
         Qt::NoModifier, 1, 1, 1, {1, 1, 1, 1}},
        {"End, first/last cell: the last cell", homeEnd(heFirstLastCell), 2, 2, Qt::Key_End, Qt::NoModifier, 5, 7,
         1, {5, 7, 5, 7}},
        {"Home, first/last row: the first row, same column", homeEnd(heFirstLastRow), 4, 5, Qt::Key_Home,
         Qt::NoModifier, 4, 1, 1, {4, 1, 4, 1}},
        {"End, first/last row: the last row, same column", homeEnd(heFirstLastRow), 4, 2, Qt::Key_End,
         Qt::NoModifier, 4, 7, 1, {4, 7, 4, 7}},
        {"End, first/last row, a footer row: the row above it",
         [](ClipGrid& g) {
             // With 8 rows the indexes run from 0 to 7, and one fixed footer occupies row 7, so
             // End has to stop on row 6.
             g.Navigation().SetHomeEndKey(heFirstLastRow);
             g.SetFixedFooters(1);
         },
         4, 2, Qt::Key_End, Qt::NoModifier, 4, 6, 1, {4, 6, 4, 6}},
        {"End, first/last row, the floating footer: the row above it",
         [](ClipGrid& g) {
             // The floating footer is expected to give the same result as a fixed footer row: End
             // stops on row 6 and not on row 7.
             g.Navigation().SetHomeEndKey(heFirstLastRow);
             g.FloatingFooter().SetVisible(true);
         },
         4, 2, Qt::Key_End, Qt::NoModifier, 4, 6, 1, {4, 6, 4, 6}},
        {"Ctrl+End, first/last column: the string grid's own move to the last row",
         homeEnd(heFirstLastColumn), 3, 2, Qt::Key_End, Qt::ControlModifier, 3, 7, 1, {3, 7, 3, 7}},
        {"a fixed column is jumped over to the right", fixedColumn3, 2, 2, Qt::Key_Right, Qt::NoModifier, 4, 2, 1,
         {4, 2, 4, 2}},
        {"a fixed column is jumped over to the left", fixedColumn3, 4, 2, Qt::Key_Left, Qt::NoModifier, 2, 2, 1,
         {2, 2, 2, 2}},
        {"a fixed row is jumped over downwards", fixedRow4, 2, 3, Qt::Key_Down, Qt::NoModifier, 2, 5, 1,
         {2, 5, 2, 5}},
        {"a fixed row is jumped over upwards", fixedRow4, 2, 5, Qt::Key_Up, Qt::NoModifier, 2, 3, 1, {2, 3, 2, 3}},
        {"without skipping, the fixed column stops the cursor",
         [&](ClipGrid& g) {
             // Reuses the fixed column setup through a reference capture, which holds because the
             // cases run inside this function. With skipping off, Right from column 2 meets fixed
             // column 3 and stays, while OnKeyDown still fires once.
             fixedColumn3(g);
             g.Navigation().SetSkipFixedCells(false);
         },
         2, 2, Qt::Key_Right, Qt::NoModifier, 2, 2, 1, {2, 2, 2, 2}},
        {"Tab with goTabs: the next cell", [](ClipGrid& g) {
             // goTabs makes Tab a cursor key of the grid; without it Tab could go to moving the
             // focus between widgets.
             Grids::TGridOptions o = g.Options();
             o.Include(Grids::goTabs);
             g.SetOptions(o);
         },
         2, 2, Qt::Key_Tab, Qt::NoModifier, 3, 2, 1, {3, 2, 3, 2}},
        {"Tab at the row's end: the next row's first cell", [](ClipGrid& g) {
             Grids::TGridOptions o = g.Options();
             // The wrap lands on column 1 of the next row, not on column 0, because column 0 is
             // fixed.
             o.Include(Grids::goTabs);
             g.SetOptions(o);
         },
         5, 2, Qt::Key_Tab, Qt::NoModifier, 1, 3, 1, {1, 3, 1, 3}},
        {"Shift+Tab at the row's start: the row above's last cell", [](ClipGrid& g) {
             // Qt reports Shift+Tab as the key Backtab, so the case sends that code together with
             // the Shift modifier.
             Grids::TGridOptions o = g.Options();
             o.Include(Grids::goTabs);
             g.SetOptions(o);
         },
         1, 3, Qt::Key_Backtab, Qt::ShiftModifier, 5, 2, 1, {5, 2, 5, 2}},
        {"Enter on a read-only cell stays after OnKeyDown",
         [](ClipGrid& g) {
             Grids::TGridOptions o = g.Options();
             // Editing is switched on so that the read-only cell is what keeps the editor closed,
             // not a grid without editing.
             o.Include(Grids::goEditing);
             g.SetOptions(o);
             g.SetReadOnly(2, 2, true);
         },
         2, 2, Qt::Key_Return, Qt::NoModifier, 2, 2, 1, {2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        // The order matters: a new grid, then the options, then the cursor, then an empty key
        // list, so that what is checked below comes from the one key press.
        make(8);
        c.setup(*g);
        at(c.fromCol, c.fromRow);
        keyDowns.clear();
        press(c.key, c.mods);
        EXPECT_EQ(g->Col(), c.toCol) << c.what;
        EXPECT_EQ(g->Row(), c.toRow) << c.what;
        EXPECT_EQ(static_cast<int>(keyDowns.size()), c.keyDowns) << c.what;
        EXPECT_EQ(g->Selection(), c.sel) << c.what;
        // Checked for every case: none of these keys may leave the grid in edit mode, Enter with
        // goEditing set included.
        EXPECT_FALSE(g->EditMode()) << c.what;
    }
}

// With MoveScrollOnly set, the keys change TopRow while the current cell remains at column 2, row
// 3, even when that cell has been scrolled out of view.
TEST_F(KeyGrid, ScrollOnlyModeMovesTheViewNotTheCell)
{
    struct Case {
        const char* what;
        int top;  // TopRow before
        int key;
        int topAfter;  // -1: the largest top row
    };
    const Case cases[] = {
        {"Down scrolls one row", 5, Qt::Key_Down, 6},
        {"Up scrolls one row", 5, Qt::Key_Up, 4},
        {"Up on the first row stays", 1, Qt::Key_Up, 1},
        {"Home goes to the first row", 20, Qt::Key_Home, 1},
        {"End shows the last rows", 5, Qt::Key_End, -1},
    };
    for (const Case& c : cases) {
        // Sixty rows do not fit into a grid 260 pixels high, so the top row has room to move in
        // both directions.
        make(60);
        g->Navigation().SetMoveScrollOnly(true);
        at(2, 3);
        // Set after the cursor, because placing the cursor may scroll the view and would otherwise
        // decide the starting top row.
        g->SetTopRow(c.top);
        keyDowns.clear();
        press(c.key);
        // The largest top row is the one that still fills the view: with 60 rows and, say, 10
        // visible, it is 50, which shows rows 50 to 59.
        const int expected = c.topAfter == -1 ? g->RowCount() - g->VisibleRowCount() : c.topAfter;
        EXPECT_EQ(g->TopRow(), expected) << c.what;
        EXPECT_EQ(g->Col(), 2) << c.what;
        EXPECT_EQ(g->Row(), 3) << c.what;
        EXPECT_TRUE(keyDowns.empty()) << c.what << ": OnKeyDown does not fire";
    }
    // PageDown with the last row in view changes nothing.
    make(60);
    g->Navigation().SetMoveScrollOnly(true);
    at(2, 3);
    g->SetTopRow(g->RowCount() - g->VisibleRowCount());
    // Read back from the grid rather than calculated, so the check after PageDown compares with
    // the position the grid accepted.
    const int top = g->TopRow();
    press(Qt::Key_PageDown);
    EXPECT_EQ(g->TopRow(), top);
    EXPECT_EQ(g->Row(), 3);
}

// In row selection, Right and Left shift the visible columns by one and leave the current row
// alone. Unlike in scroll-only mode, OnKeyDown does fire for such a key.
TEST_F(KeyGrid, RowSelectionScrollsSidewaysInsteadOfMoving)
{
    make(8);
    // Thirty columns are wider than the 600 pixel grid, which leaves columns out of view to scroll
    // to.
    g->SetColCount(30);
    include(Grids::goRowSelect);
    g->Navigation().SetLeftRightRowSelect(false);
    at(2, 3);
    const int left = g->LeftCol();
    press(Qt::Key_Right);
    EXPECT_EQ(g->LeftCol(), left + 1);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(keyDowns.size(), 1u);
    press(Qt::Key_Left);
    EXPECT_EQ(g->LeftCol(), left);
    // With LeftRightRowSelect only Ctrl scrolls, and the key goes on.
    g->Navigation().SetLeftRightRowSelect(true);
    // Left has brought the view back to its start, so one scroll by Ctrl+Right ends at left + 1
    // again.
    press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(g->LeftCol(), left + 1);
}

TEST_F(KeyGrid, KeepHorizScrollKeepsTheColumnsInViewOnVerticalKeys)
{
    make(40);
    g->SetColCount(30);
    include(Grids::goRowSelect);
    g->Navigation().SetKeepHorizScroll(true);
    at(2, 3);
    // Column 2, where the cursor is, now lies left of the view. A Down key that scrolled the
    // current cell back into view would change LeftCol, and the check below would catch it.
    g->SetLeftCol(6);
    press(Qt::Key_Down);
    EXPECT_EQ(g->Row(), 4);
    EXPECT_EQ(g->LeftCol(), 6);
    EXPECT_EQ(g->UpdateCount(), 0) << "the update opened for the key is closed";
}

// A control of a form that takes the dialog keys (as a default button does).
class DialogKeyTaker : public QWidget, public TDialogKeyTarget {
public:
    using QWidget::QWidget;
    // Returning true reports the key as handled. The recorded codes show whether the form passed
    // the key on to its controls at all.
    bool DialogKey(int key, Qt::KeyboardModifiers) override
    {
        keys.push_back(key);
        return true;
    }
    std::vector<int> keys;
};

TEST(KeyForm, EnterOnAReadOnlyCellReachesAFormThatPreviewsKeys)
{
    // Both settings run the same steps, so the one difference expected is the taker's list: empty
    // without preview, a single Return with it. OnKeyDown fires once in both.
    for (bool preview : {false, true}) {
        TForm form;
        form.resize(500, 300);
        auto* taker = new DialogKeyTaker(&form);
        auto* g = new TZurIrovodUdav(&form);
        g->SetBounds(0, 0, 400, 200);
        g->SetColCount(4);
        g->SetRowCount(4);
        form.SetKeyPreview(preview);
        form.show();
        g->SetFocus();
        int keyDowns = 0;
        // The comparison adds 1 for Return and 0 for any other key.
        g->OnKeyDown = [&](TObject*, int& k, TShiftState) { keyDowns += k == Qt::Key_Return; };
        g->SetRow(2);
        g->SetCol(2);
        QTest::keyClick(g, Qt::Key_Return);
        EXPECT_EQ(keyDowns, 1) << preview;
        EXPECT_EQ(taker->keys, preview ? std::vector<int>{Qt::Key_Return} : std::vector<int>{}) << preview;
        EXPECT_EQ(g->Row(), 2) << preview;
        EXPECT_FALSE(g->EditMode()) << preview;
    }
}

TEST_F(KeyGrid, HTMLFormControlsInTheCellTakeEnterAndTyping)
{
    include(Grids::goEditing);
    // The cell text is markup for an edit control inside the cell. Editing is allowed at the same
    // time, so the grid's own editor could open if the control did not get the key first.
    g->SetCells(2, 2, QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e1\" WIDTH=\"40\">"));
    at(2, 2);
    keyDowns.clear();
    press(Qt::Key_Return);
    EXPECT_TRUE(keyDowns.empty()) << "the form control has the key; OnKeyDown does not fire";
    EXPECT_FALSE(g->EditMode());
    // Sends a separate key press for each character, so the second one is also checked to leave
    // the editor closed.
    QTest::keyClicks(g, QStringLiteral("ab"));
    EXPECT_FALSE(g->EditMode()) << "typing does not open the cell editor";
    EXPECT_EQ(g->Row(), 2);
}

TEST_F(KeyGrid, RightAndLeftOpenAndCloseANodeRowOnItsMergedCell)
{
    g->HideRow(1);
    // Displayed row 3 (real row 4) is a node row with its cells merged.
    g->CreateCellGraphic(0, 3)->SetCellType(ctNode);
    // Joins columns 1 to 5 of displayed row 3 into one cell, with its base at column 1, where the
    // cursor is then placed.
    g->MergeCells(1, 3, 5, 1);
    ASSERT_TRUE(g->IsNode(3));
    at(1, 3);
    press(Qt::Key_Right);
    press(Qt::Key_Left);
    EXPECT_EQ(g->log, (std::vector<std::string>{"expand 4", "contract 4"}));
    // Not on a node row, or not on its merged cell: nothing.
    g->log.clear();
    // Displayed row 2 is an ordinary row, so Right may move the cursor but must not reach
    // ExpandNode.
    at(1, 2);
    press(Qt::Key_Right);
    EXPECT_TRUE(g->log.empty());
}

// --- Order of the cases -----------------------------------------------------------------------------------

TEST_F(KeyGrid, AKeyClearedByOnKeyDownReachesNothingAfterIt)
{
    // Inserting is allowed on purpose; otherwise the unchanged row count after Insert would prove
    // nothing about the cleared key.
    g->Navigation().SetAllowInsertRow(true);
    // Replaces the fixture's handler. The code is recorded before it is cleared, so keyDowns still
    // counts both keys while the steps after the event see 0.
    g->OnKeyDown = [this](TObject*, int& k, TShiftState) {
        keyDowns.push_back(k);
        k = 0;
    };
    at(2, 3);
    press(Qt::Key_Down);
    EXPECT_EQ(g->Row(), 3) << "the cursor movement sees no key";
    press(Qt::Key_Insert);
    EXPECT_EQ(g->RowCount(), 8) << "the Insert case sees no key";
    EXPECT_EQ(keyDowns.size(), 2u);
}

TEST_F(KeyGrid, ClipboardKeysAskFirstAndComeBeforeRowDeletion)
{
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
        bool allow;
        // The event is the question and the log is the action. The two lists differ when the
        // handler refuses: the event has fired, but the step has not run.
        std::vector<std::string> events;  // the clipboard event fired
        std::vector<std::string> log;     // the clipboard step run
    };
    const Case cases[] = {
        {"Ctrl+C copies", Qt::Key_C, Qt::ControlModifier, true, {"copy"}, {"copy"}},
        {"Ctrl+Insert copies", Qt::Key_Insert, Qt::ControlModifier, true, {"copy"}, {"copy"}},
        {"Ctrl+X cuts", Qt::Key_X, Qt::ControlModifier, true, {"cut"}, {"cut"}},
        {"Shift+Delete cuts, deleting no row", Qt::Key_Delete, Qt::ShiftModifier, true, {"cut"}, {"cut"}},
        {"Ctrl+V pastes", Qt::Key_V, Qt::ControlModifier, true, {"paste"}, {"paste"}},
        {"Shift+Insert pastes, inserting no row", Qt::Key_Insert, Qt::ShiftModifier, true, {"paste"}, {"paste"}},
        {"a refused copy copies nothing", Qt::Key_C, Qt::ControlModifier, false, {"copy"}, {}},
        {"a refused cut cuts nothing", Qt::Key_X, Qt::ControlModifier, false, {"cut"}, {}},
    };
    for (const Case& c : cases) {
        make(8);
        g->Navigation().SetAllowClipboardShortCuts(true);
        // Row deletion and insertion are allowed together with the shortcuts, so Shift+Delete and
        // Shift+Insert each have two possible meanings. A row count of 8 at the end shows that the
        // clipboard meaning won.
        g->Navigation().SetAllowDeleteRow(true);
        g->Navigation().SetAllowInsertRow(true);
        std::vector<std::string> events;
        // The three handlers hold references to this pass's events and c. The next pass builds a
        // new grid before it presses a key, so they are not called after those have gone.
        g->OnClipboardCopy = [&](TObject*, bool& allow) {
            events.push_back("copy");
            allow = c.allow;
        };
        g->OnClipboardCut = [&](TObject*, bool& allow) {
            events.push_back("cut");
            allow = c.allow;
        };
        g->OnClipboardPaste = [&](TObject*, bool& allow) {
            events.push_back("paste");
            allow = c.allow;
        };
        at(2, 3);
        press(c.key, c.mods);
        EXPECT_EQ(events, c.events) << c.what;
        EXPECT_EQ(g->log, c.log) << c.what;
        EXPECT_EQ(g->RowCount(), 8) << c.what;
    }
}

// Counterpart to the Shift+Delete case above: AllowClipboardShortCuts is not set here, so the same
// key goes on to row deletion and no clipboard step runs.
TEST_F(KeyGrid, WithoutClipboardShortcutsShiftDeleteDeletesTheRow)
{
    g->Navigation().SetAllowDeleteRow(true);
    at(2, 3);
    press(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(g->log.empty());
    EXPECT_EQ(g->RowCount(), 7);
    // The rows below moved up by one, so the text of the former row 4 now stands in row 3.
    EXPECT_EQ(g->Cells(1, 3), text(1, 4));
}

TEST_F(KeyGrid, SelectionChangesAreReportedOncePerKey)
{
    at(2, 2);
    // at() itself moves the selection, so its events are dropped before the key is counted.
    selections.clear();
    press(Qt::Key_Down);
    // An ASSERT, because the next line reads element 0 and must not do so on an empty list.
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0], (TGridRect{2, 3, 2, 3}));
    // A key that moves nothing reports nothing.
    at(2, 7);
    // The cursor is on row 7, the last one, and appending on Down is not switched on, so the key
    // has nowhere to go.
    selections.clear();
    press(Qt::Key_Down);
    EXPECT_TRUE(selections.empty());
}

// --- Insert and Delete --------------------------------------------------------------------------------------

TEST_F(KeyGrid, InsertPutsANewRowWhereThePositionSays)
{
    struct Case {
        const char* what;
        TInsertPosition pos;
        int fromRow;
        int newRow;      // the empty row and the current row afterwards
        int insertedAt;  // OnAutoInsertRow
    };
    const Case cases[] = {
        {"before: the new row takes the current place", pInsertBefore, 3, 3, 3},
        {"after: the new row goes below", pInsertAfter, 3, 4, 4},
        {"after on the last row: appended below it", pInsertAfter, 7, 8, 8},
    };
    for (const Case& c : cases) {
        make(8);
        g->Navigation().SetAllowInsertRow(true);
        g->Navigation().SetInsertPosition(c.pos);
        std::vector<int> inserted;
        g->OnAutoInsertRow = [&](TObject*, int r) { inserted.push_back(r); };
        at(2, c.fromRow);
        // Reset just before the key, so that a true value afterwards comes from the insert and not
        // from filling or setting up the grid.
        g->SetGridModified(false);
        press(Qt::Key_Insert);
        EXPECT_EQ(g->RowCount(), 9) << c.what;
        EXPECT_EQ(g->Row(), c.newRow) << c.what;
        EXPECT_EQ(g->Cells(1, c.newRow), QString()) << c.what;
        // Checks where the old row went. Inserting before row 3 puts the empty row at 3 and pushes
        // the old text to 4; inserting after it puts the empty row at 4 and leaves the old text at
        // 3.
        EXPECT_EQ(g->Cells(1, c.fromRow == c.newRow ? c.fromRow + 1 : c.fromRow), text(1, c.fromRow)) << c.what;
        EXPECT_EQ(inserted, std::vector<int>{c.insertedAt}) << c.what;
        EXPECT_TRUE(g->GridModified()) << c.what;
    }
}

TEST_F(KeyGrid, InsertAndDeleteWorkOnTheRowShownWithHiddenRowsAbove)
{
    g->Navigation().SetAllowInsertRow(true);
    g->Navigation().SetAllowDeleteRow(true);
    g->HideRow(2);
    // Displayed row 3 shows real row 4.
    at(2, 3);
    // Makes sure the displayed and the real index differ here; if they were equal, the test could
    // not tell which one Delete uses.
    ASSERT_EQ(g->Cells(1, 3), text(1, 4));
    press(Qt::Key_Delete);
    EXPECT_EQ(g->Cells(1, 3), text(1, 5)) << "the row shown went, not real row 3";
    // AllCells goes by real row index and also reaches hidden rows, while Cells goes by displayed
    // index. That is how the hidden row can be checked at all.
    EXPECT_EQ(g->AllCells(1, 2), text(1, 2)) << "the hidden row stays";
    press(Qt::Key_Insert);
    // No insert position is set in this test, so the result also depends on the default placing
    // the new row at the cursor.
    EXPECT_EQ(g->Cells(1, 3), QString()) << "the new row is where the cursor was";
    EXPECT_EQ(g->Cells(1, 4), text(1, 5));
}

TEST_F(KeyGrid, InsertCanBeRefused)
{
    g->Navigation().SetAllowInsertRow(true);
    g->OnCanInsertRow = [](TObject*, int, bool& can) { can = false; };
    at(2, 3);
    press(Qt::Key_Insert);
    EXPECT_EQ(g->RowCount(), 8);
    EXPECT_EQ(g->Row(), 3);
}

// AllowInsertRow is on, so the Alt modifier alone has to keep the key from inserting.
TEST_F(KeyGrid, InsertIsOnlyThePlainKey)
{
    g->Navigation().SetAllowInsertRow(true);
    at(2, 3);
    press(Qt::Key_Insert, Qt::AltModifier);
    EXPECT_EQ(g->RowCount(), 8);
}

TEST_F(KeyGrid, DeleteRemovesTheRowAndARefusalChangesNothing)
{
    g->Navigation().SetAllowDeleteRow(true);
    std::vector<int> asked;
    bool allow = false;
    // The handler reads allow by reference, so setting the variable changes the answer for the
    // second press without installing another handler.
    g->OnCanDeleteRow = [&](TObject*, int r, bool& can) {
        asked.push_back(r);
        can = allow;
    };
    at(2, 3);
    press(Qt::Key_Delete);
    EXPECT_EQ(g->RowCount(), 8);
    EXPECT_EQ(g->Cells(1, 3), text(1, 3));
    EXPECT_FALSE(g->GridModified());
    allow = true;
    press(Qt::Key_Delete);
    EXPECT_EQ(g->RowCount(), 7);
    EXPECT_EQ(g->Cells(1, 3), text(1, 4));
    EXPECT_TRUE(g->GridModified());
    // One question per press, each with the cursor's row: the refusal left the cursor on row 3, so
    // the second press asks about row 3 again.
    EXPECT_EQ(asked, (std::vector<int>{3, 3}));
}

TEST_F(KeyGrid, DeletingTheOnlyDataRowClearsIt)
{
    // Two rows are the fixed header and a single data row. Delete empties that row and keeps the
    // count at 2, so a grid under its header does not run out of data rows this way.
    make(2);
    g->Navigation().SetAllowDeleteRow(true);
    at(2, 1);
    press(Qt::Key_Delete);
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->Cells(1, 1), QString());
    EXPECT_EQ(g->Cells(1, 0), text(1, 0));
}

// --- Select all and disjunct selection ---------------------------------------------------------------------

TEST_F(KeyGrid, CtrlASelectsTheDataCellsOnlyWithRangeOrRowSelection)
{
    struct Case {
        const char* what;
        Grids::TGridOption option;
        bool on;
        TGridRect sel;
    };
    const Case cases[] = {
        {"range selection", Grids::goRangeSelect, true, {1, 1, 5, 7}},
        {"row selection", Grids::goRowSelect, true, {1, 1, 5, 7}},
        {"neither: nothing selected", Grids::goRangeSelect, false, {2, 3, 2, 3}},
    };
    for (const Case& c : cases) {
        make(8);
        Grids::TGridOptions os = g->Options();
        // Both options are removed first, so each case has exactly the option it names, or
        // neither, whatever the grid's defaults are.
        os.Exclude(Grids::goRangeSelect);
        os.Exclude(Grids::goRowSelect);
        g->SetOptions(os);
        // The third case skips this, which leaves both options off; Ctrl+A then has to leave the
        // selection on the current cell {2, 3, 2, 3}.
        if (c.on) include(c.option);
        at(2, 3);
        press(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(g->Selection(), c.sel) << c.what;
    }
    // The footer rows stay out.
    make(8);
    include(Grids::goRangeSelect);
    // One footer takes row 7, so the selected range ends at row 6 instead.
    g->SetFixedFooters(1);
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(g->Selection(), (TGridRect{1, 1, 5, 6}));
    EXPECT_FALSE(testsupport::RenderToPng(g, QStringLiteral("keys_select_all_above_footer")).isEmpty());
}

// The flags are kept per row, apart from the selection rectangle. The steps build on each other:
// Down flags row 3, Shift+Down adds row 4, and Space turns row 4 off and on again without moving.
TEST_F(KeyGrid, DisjunctRowFlagsFollowTheKeys)
{
    g->MouseActions().SetDisjunctRowSelect(true);
    at(2, 2);
    press(Qt::Key_Down);
    EXPECT_TRUE(g->GetRowSelect(3));
    EXPECT_FALSE(g->GetRowSelect(2)) << "a plain key clears the other flags";
    // Added before the first Shift key, which needs range selection to extend over several rows.
    // The flag of row 3 has to survive this change of options.
    include(Grids::goRangeSelect);
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(g->GetRowSelect(3));
    EXPECT_TRUE(g->GetRowSelect(4)) << "Shift flags the selected rows";
    press(Qt::Key_Space);
    EXPECT_FALSE(g->GetRowSelect(4)) << "Space toggles the current row";
    press(Qt::Key_Space);
    EXPECT_TRUE(g->GetRowSelect(4));
}

TEST_F(KeyGrid, HomeAndEndOverRowsKeepTheDisjunctRowFlags)
{
    g->MouseActions().SetDisjunctRowSelect(true);
    g->Navigation().SetHomeEndKey(heFirstLastRow);
    at(2, 4);
    // Moves from row 4 to row 5 and flags it, which gives Home a flag to clear.
    press(Qt::Key_Down);
    ASSERT_TRUE(g->GetRowSelect(5));
    press(Qt::Key_Home);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_TRUE(g->GetRowSelect(1));
    EXPECT_FALSE(g->GetRowSelect(5)) << "a plain Home clears the flags";
    press(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(g->Row(), 7);
    // Home left the cursor on row 1 and Shift+End went to row 7, so the range covers the rows
    // jumped over and not just its two ends.
    for (int r = 1; r <= 7; ++r) EXPECT_TRUE(g->GetRowSelect(r)) << r << ": Shift+End flags every row passed";
}

// The same rule for columns: a plain Right flags the column it reaches and no other, and Space
// takes that flag off again.
TEST_F(KeyGrid, DisjunctColumnFlagsFollowTheKeys)
{
    g->MouseActions().SetDisjunctColSelect(true);
    at(2, 2);
    press(Qt::Key_Right);
    EXPECT_TRUE(g->GetColSelect(3));
    EXPECT_FALSE(g->GetColSelect(2));
    press(Qt::Key_Space);
    EXPECT_FALSE(g->GetColSelect(3));
}

// --- Append on Down ----------------------------------------------------------------------------------------

TEST_F(KeyGrid, DownOnTheLastRowAppendsARowAboveTheFooters)
{
    struct Case {
        const char* what;
        int footers;
        int newRow;
    };
    const Case cases[] = {
        {"no footer: appended at the end", 0, 8},
        {"a footer row: the new row goes above it", 1, 7},
    };
    for (const Case& c : cases) {
        make(8);
        g->SetFixedFooters(c.footers);
        g->Navigation().SetAppendOnArrowDown(true);
        std::vector<int> added;
        g->OnAutoAddRow = [&](TObject*, int r) { added.push_back(r); };
        // Starts on the last normal row: 7 without a footer, 6 when row 7 is the footer.
        at(2, 7 - c.footers);
        press(Qt::Key_Down);
        EXPECT_EQ(g->RowCount(), 9) << c.what;
        EXPECT_EQ(g->Row(), c.newRow) << c.what;
        EXPECT_EQ(g->Cells(1, c.newRow), QString()) << c.what;
        // The event reports the index of the new row itself, 8 at the end or 7 above the footer,
        // and is fired once.
        EXPECT_EQ(added, std::vector<int>{c.newRow}) << c.what;
        // Inserting above the footer moves it from row 7 to row 8, so its old text "1,7" is now
        // expected there.
        if (c.footers) EXPECT_EQ(g->Cells(1, 8), text(1, 7)) << c.what << ": the footer row stays last";
    }
}

// --- The key messages reach overridable steps ---------------------------------------------------------------------

TEST(KeyHooks, RealKeyEventsReachTheOverridableHandlers)
{
    QWidget win;
    win.resize(400, 300);
    // Builds its own window because the fixture creates ClipGrid, which does not record the key
    // messages.
    auto* g = new HookGrid(&win);
    g->SetBounds(0, 0, 300, 200);
    g->SetColCount(4);
    g->SetRowCount(6);
    win.show();
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    g->SetFocus();
    g->SetRow(2);
    g->SetCol(2);
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_X);
    const std::string down = std::to_string(Qt::Key_Down);
    const std::string x = std::to_string(Qt::Key_X);
    // Down carries no text, so no char or press entry stands between its two messages. X without
    // Shift types a lower-case "x", although the key code is the same as for the capital letter.
    EXPECT_EQ(g->seen, (std::vector<std::string>{"down " + down, "up " + down, "down " + x, "char x", "press x",
                                                 "up " + x}));
    EXPECT_EQ(g->Row(), 3) << "the grid's own handling runs behind the override";
    // Down is recorded and then cleared before the base class sees it, so the cursor stays on row
    // 3.
    g->swallow = Qt::Key_Down;
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 3) << "a key the override cleared moves nothing";
}

// --- Row insert under a filter, select all, typing ------------------------------------------------------------------

// Rows 1..7 hold "a", "b", "a", ... in column 2; the filter shows the "a" rows only (real rows 1, 3, 5, 7).
TEST_F(KeyGrid, InsertUnderAFilterLeavesTheCursorOnTheRowIndexShown)
{
    for (int r = 1; r < 8; ++r) g->SetCells(2, r, r % 2 ? QStringLiteral("a") : QStringLiteral("b"));
    TFilterData* f = g->Filter().Add();
    f->SetColumn(2);
    f->SetCondition(QStringLiteral("a*"));
    g->SetFilterActive(true);
    // Four matching rows plus the fixed header row.
    ASSERT_EQ(g->RowCount(), 5);
    g->Navigation().SetAllowInsertRow(true);
    g->Navigation().SetInsertPosition(pInsertBefore);
    at(1, 3);
    // Displayed rows 1, 2, 3 are real rows 1, 3, 5, so the cursor on displayed row 3 stands on
    // real row 5; the checks after the insert depend on this mapping.
    ASSERT_EQ(g->Cells(1, 3), text(1, 5));
    press(Qt::Key_Insert);
    EXPECT_TRUE(g->FilterActive());
    EXPECT_EQ(g->AllRowCount(), 9) << "one row more behind the filter";
    EXPECT_EQ(g->Row(), 3) << "the index shown before the key";
    // Real row 5 is now the empty one and its old content moved to real row 6. Taking the
    // displayed index 3 as a real one would have put the new row at 3.
    EXPECT_EQ(g->AllCells(1, 5), QString()) << "the new row went in before the row the cursor showed";
    EXPECT_EQ(g->AllCells(1, 6), text(1, 5));
}

// Ctrl+A ends with a click on the bottom right data cell through the grid's press and release steps.
TEST_F(KeyGrid, CtrlAClicksTheLastDataCellAndKeepsEverythingSelected)
{
    include(Grids::goRangeSelect);
    std::vector<std::string> mouse;
    // Taken before the key press, since the handlers compare the click with this rectangle. The
    // expected point lies 2 pixels in from the cell's top left corner.
    const TRect C = g->CellRect(5, 7);
    g->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
        mouse.push_back(std::string("down") + (b == mbLeft ? " left" : "") +
                        (x == C.Left + 2 && y == C.Top + 2 ? " at the cell" : ""));
    };
    g->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
        mouse.push_back(std::string("up") + (b == mbLeft ? " left" : "") +
                        (x == C.Left + 2 && y == C.Top + 2 ? " at the cell" : ""));
    };
    at(2, 3);
    press(Qt::Key_A, Qt::ControlModifier);
    // Comparing the whole list also fixes the order and the number: one press, then one release.
    EXPECT_EQ(mouse, (std::vector<std::string>{"down left at the cell", "up left at the cell"}));
    EXPECT_EQ(g->Selection(), (TGridRect{1, 1, 5, 7}));
    // The click moves the cursor to the last data cell without reducing the selection to that
    // cell.
    EXPECT_EQ(g->Col(), 5);
    EXPECT_EQ(g->Row(), 7);
}

// A character that OnKeyPress clears still opens the editor, with nothing typed into it.
TEST_F(KeyGrid, ACharacterClearedByOnKeyPressOpensTheEditorEmptyHanded)
{
    include(Grids::goEditing);
    g->OnKeyPress = [](TObject*, QChar& k) {
        // Only "q" is cleared, by setting it to the null character; any other character passes
        // unchanged.
        if (k == QChar(u'q')) k = QChar();
    };
    at(2, 3);
    QTest::keyClick(g, Qt::Key_Q);
    ASSERT_TRUE(g->EditorMode());
    ASSERT_NE(g->NormalEdit(), nullptr);
    // The cell's own text is still there. A character that does get through replaces the text
    // instead, as the typing test below shows with "z".
    EXPECT_EQ(g->NormalEdit()->Text(), text(2, 3));
}

// With RangeSelectAndEdit, typing over a selected range edits the current cell alone.
TEST_F(KeyGrid, TypingWithRangeSelectAndEditCollapsesTheRangeToTheCurrentCell)
{
    include(Grids::goRangeSelect);
    g->MouseActions().SetRangeSelectAndEdit(true);
    g->SetSelection(TGridRect{1, 1, 3, 4});
    // The cursor is at the bottom right corner of the new range. That fixes which cell the typing
    // has to edit, so it is checked before the key is sent.
    ASSERT_EQ(g->Col(), 3);
    ASSERT_EQ(g->Row(), 4);
    QTest::keyClick(g, Qt::Key_Z);
    EXPECT_EQ(g->Selection(), (TGridRect{3, 4, 3, 4}));
    ASSERT_TRUE(g->EditorMode());
    ASSERT_NE(g->NormalEdit(), nullptr);
    // The typed character took the place of the cell's text "3,4" and was not added to it.
    EXPECT_EQ(g->NormalEdit()->Text(), QStringLiteral("z"));
}

}  // namespace
