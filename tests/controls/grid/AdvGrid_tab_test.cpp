// Tab navigation through real Tab keys: read-only and hidden cells are passed over, a merged range is one
// stop, the top-to-bottom direction goes down the columns, the end of the table wraps, appends a row or hands
// the Tab on to the parent window, and a grid without a cell to stop at ends where Tab was pressed.
#include "controls/grid/AdvGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts the Tab key presses a widget receives.
class TabWatch : public QObject {
public:
    int tabs = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab) ++tabs;
        return false;
    }
};

// A window with a grid of 6 columns and 4 rows, one fixed of each (data cells 1..5 x 1..3), editing and
// Tab on, and a line edit after it.
class TabGrid : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(700, 400);
        win.show();
        win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        make();
    }
    void make()
    {
        delete g;
        delete next;
        g = new TZurIrovodUdav(&win);
        g->SetBounds(0, 0, 600, 200);
        g->SetColCount(6);
        g->SetRowCount(4);
        Grids::TGridOptions o = g->Options();
        o.Include(Grids::goEditing);
        o.Include(Grids::goTabs);
        g->SetOptions(o);
        g->show();
        next = new QLineEdit(&win);
        next->setGeometry(0, 220, 100, 24);
        next->show();
        g->SetFocus();
        added.clear();
        g->OnAutoAddRow = [this](TObject*, int r) { added.push_back(r); };
    }
    void at(int c, int r)
    {
        g->SetRow(r);
        g->SetCol(c);
    }
    void tab(bool back = false)
    {
        if (back)
            QTest::keyClick(g, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(g, Qt::Key_Tab);
    }
    QWidget win;
    TZurIrovodUdav* g = nullptr;  // owned by win
    QLineEdit* next = nullptr;    // owned by win
    std::vector<int> added;
};

TEST_F(TabGrid, ReadOnlyAndHiddenCellsArePassedOver)
{
    g->SetReadOnly(2, 1, true);
    g->HideColumn(3);
    at(1, 1);
    tab();
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 3) << "read-only real column 2 is passed over, hidden real column 3 not shown";
    EXPECT_EQ(g->RealColIndex(g->Col()), 4);
    tab(true);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->Row(), 1);
}

TEST_F(TabGrid, ReadOnlyCellsAtTheRowEndWrapToTheNextRow)
{
    g->SetReadOnly(4, 1, true);
    g->SetReadOnly(5, 1, true);
    at(3, 1);
    tab();
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->Row(), 2);
}

TEST_F(TabGrid, AGridWithoutEditableCellsEndsWhereTabWasPressed)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) g->SetReadOnly(c, r, true);
    for (bool back : {false, true}) {
        at(2, 2);
        tab(back);
        EXPECT_EQ(g->Col(), 2) << back;
        EXPECT_EQ(g->Row(), 2) << back;
    }
    EXPECT_TRUE(added.empty());
}

TEST_F(TabGrid, AMergedRangeIsOneStop)
{
    g->MergeCells(2, 1, 2, 1);
    at(1, 1);
    tab();
    EXPECT_EQ(g->Col(), 2);
    tab();
    EXPECT_EQ(g->Col(), 4) << "the covered column 3 is skipped";
    tab(true);
    EXPECT_EQ(g->Col(), 2) << "back onto the range's base cell";
}

TEST_F(TabGrid, TheEndOfTheTableWrapsOrAppendsAsOptionsSay)
{
    struct Case {
        const char* what;
        bool advanceInsert;
        bool canAdd;
        int toCol, toRow;
        int rows;
        std::vector<int> added;
    };
    const Case cases[] = {
        {"without AdvanceInsert: the first row", false, true, 1, 1, 4, {}},
        {"AdvanceInsert: a new row", true, true, 1, 4, 5, {4}},
        {"AdvanceInsert refused: the first row", true, false, 1, 1, 4, {}},
    };
    for (const Case& c : cases) {
        make();
        g->Navigation().SetAdvanceInsert(c.advanceInsert);
        g->OnCanAddRow = [&c](TObject*, bool& can) { can = c.canAdd; };
        at(5, 3);
        tab();
        EXPECT_EQ(g->Col(), c.toCol) << c.what;
        EXPECT_EQ(g->Row(), c.toRow) << c.what;
        EXPECT_EQ(g->RowCount(), c.rows) << c.what;
        EXPECT_EQ(added, c.added) << c.what;
    }
}

TEST_F(TabGrid, AppendedRowGoesAboveAFooterRow)
{
    g->SetFixedFooters(1);
    g->Navigation().SetAdvanceInsert(true);
    g->SetCells(1, 3, QStringLiteral("footer"));
    at(5, 2);
    tab();
    EXPECT_EQ(g->RowCount(), 5);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->Cells(1, 4), QStringLiteral("footer"));
    EXPECT_EQ(added, std::vector<int>{3});
}

TEST_F(TabGrid, TabToNextAtEndHandsTheTabOnToTheParent)
{
    TabWatch watch;
    win.installEventFilter(&watch);
    g->Navigation().SetTabToNextAtEnd(true);
    at(4, 3);
    EXPECT_TRUE(g->AdvanceOnTab(false)) << "not at the end yet";
    EXPECT_EQ(g->Col(), 5);
    at(5, 3);
    EXPECT_FALSE(g->AdvanceOnTab(false));
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
    for (int i = 0; i < 100 && watch.tabs == 0; ++i) QTest::qWait(10);
    EXPECT_EQ(watch.tabs, 1) << "the parent gets the Tab once";
    EXPECT_TRUE(added.empty());
}

TEST_F(TabGrid, TopToBottomGoesDownTheColumns)
{
    g->Navigation().SetTabAdvanceDirection(adTopBottom);
    struct Case {
        int fromCol, fromRow;
        bool back;
        int toCol, toRow;
    };
    const Case cases[] = {
        {2, 1, false, 2, 2},
        {2, 3, false, 3, 1},
        {3, 1, true, 2, 3},
        {2, 2, true, 2, 1},
    };
    for (const Case& c : cases) {
        at(c.fromCol, c.fromRow);
        tab(c.back);
        EXPECT_EQ(g->Col(), c.toCol) << c.fromCol << "," << c.fromRow << " back " << c.back;
        EXPECT_EQ(g->Row(), c.toRow) << c.fromCol << "," << c.fromRow << " back " << c.back;
    }
}

TEST_F(TabGrid, OnKeyDownReplacingTheTabStopsTheMove)
{
    int seen = 0;
    bool replace = true;
    g->OnKeyDown = [&](TObject*, int& k, TShiftState) {
        if (k == Qt::Key_Tab) ++seen;
        if (replace) k = Qt::Key_A;
    };
    at(2, 1);
    EXPECT_TRUE(g->AdvanceOnTab(false));
    EXPECT_EQ(g->Col(), 2);
    replace = false;
    EXPECT_TRUE(g->AdvanceOnTab(false));
    EXPECT_EQ(g->Col(), 3);
    EXPECT_EQ(seen, 2);
}

TEST_F(TabGrid, WithoutEditingFixedCellsAreTheOnlyCellsSkipped)
{
    Grids::TGridOptions o = g->Options();
    o.Exclude(Grids::goEditing);
    g->SetOptions(o);
    g->SetReadOnly(2, 1, true);
    g->OnIsFixedCell = [](TObject*, int, int c, bool& fixed) { fixed = fixed || c == 3; };
    at(1, 1);
    tab();
    EXPECT_EQ(g->Col(), 2) << "a read-only cell takes the cursor when nothing is edited";
    tab();
    EXPECT_EQ(g->Col(), 4);
}

// A plain Tab move goes through the select-cell step like any other move: the changing events may refuse it.
TEST_F(TabGrid, PlainTabMovesAskTheChangingEvents)
{
    struct Case {
        const char* what;
        bool allow;
        int toCol;
    };
    const Case cases[] = {{"allowed", true, 2}, {"refused", false, 1}};
    for (const Case& c : cases) {
        make();
        std::vector<std::vector<int>> seen;
        g->OnCellChanging = [&](TObject*, int OldRow, int OldCol, int NewRow, int NewCol, bool& Allow) {
            seen.push_back({OldRow, OldCol, NewRow, NewCol});
            Allow = c.allow;
        };
        at(1, 1);
        seen.clear();
        tab();
        EXPECT_EQ(g->Col(), c.toCol) << c.what;
        EXPECT_EQ(g->Row(), 1) << c.what;
        ASSERT_FALSE(seen.empty()) << c.what;
        EXPECT_EQ(seen.front(), (std::vector<int>{1, 1, 1, 2})) << c.what;
    }
}

// Passing over a cell that cannot be edited is a Tab of its own: OnKeyDown sees each pass and may end it.
TEST_F(TabGrid, OnKeyDownSeesEveryPassOverAReadOnlyCell)
{
    g->Navigation().SetTabAdvanceDirection(adTopBottom);
    g->SetReadOnly(1, 2, true);
    int seen = 0;
    int stopAt = 0;
    g->OnKeyDown = [&](TObject*, int& k, TShiftState) {
        if (k == Qt::Key_Tab && ++seen == stopAt) k = 0;
    };
    at(1, 1);
    tab();
    EXPECT_EQ(seen, 2) << "one pass onto the read-only cell, one past it";
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->Row(), 3);
    seen = 0;
    stopAt = 2;
    at(1, 1);
    tab();
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(g->Row(), 2) << "the handler ended the second pass on the read-only cell";
}

// AdvanceAutoEdit clicks the new cell without OnMouseDown and OnMouseUp: its editor opens.
TEST_F(TabGrid, AdvanceAutoEditOpensTheEditorOfTheNewCellSilently)
{
    g->Navigation().SetAdvanceAutoEdit(true);
    int mouse = 0;
    g->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++mouse; };
    g->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++mouse; };
    at(1, 1);
    tab();
    EXPECT_EQ(g->Col(), 2);
    EXPECT_TRUE(g->EditorMode());
    EXPECT_EQ(mouse, 0);
}

// Without editing, OnSelectCell decides about fixed cells as well: a handler that accepts the fixed column
// lets the wrap to the next row stop there (column 5 is fixed by the hook, so row 1 has no stop after 4).
TEST_F(TabGrid, OnSelectCellMayAcceptAFixedCell)
{
    Grids::TGridOptions o = g->Options();
    o.Exclude(Grids::goEditing);
    g->SetOptions(o);
    g->OnIsFixedCell = [](TObject*, int, int c, bool& fixed) { fixed = fixed || c == 5; };
    bool askedFixed = false;
    g->OnSelectCell = [&](TObject*, int c, int, bool& can) {
        if (c == 0) {
            askedFixed = true;
            can = true;
        }
    };
    at(4, 1);
    tab();
    EXPECT_TRUE(askedFixed);
    EXPECT_EQ(g->Col(), 0);
    EXPECT_EQ(g->Row(), 2);
}

}  // namespace
