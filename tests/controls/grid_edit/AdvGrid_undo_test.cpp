// Undo through the grid: a committed edit and a data check-box click are recorded by the attached component
// and undone and redone on the grid, by real column, with the cursor brought to the displayed cell.
#include "controls/foundation/BaseGrid_undo.h"
#include "controls/grid/AdvGrid.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A grid of 6 real columns (real column 1 hidden, so real 3 is displayed 2) and 6 rows, every cell holding
// "column,row", editing on, with an undo component attached.
class UndoEditGrid : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(600, 320);
        g = new TZurIrovodUdav(&win);
        g->SetBounds(0, 0, 520, 260);
        g->SetColCount(6);
        g->SetRowCount(6);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) g->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        g->HideColumn(1);
        Grids::TGridOptions o = g->Options();
        o.Include(Grids::goEditing);
        g->SetOptions(o);
        undo = std::make_unique<TAdvGridUndoRedo>();
        g->SetUndoRedo(undo.get());
        win.show();
        win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        g->SetFocus();
    }
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : g; }
    void type(const QString& s)
    {
        for (const QChar c : s) QTest::keyClick(focus(), c.toLatin1());
    }
    void go(int displayedCol, int row)
    {
        g->SetRow(row);
        g->SetCol(displayedCol);
    }

    QWidget win;
    TZurIrovodUdav* g = nullptr;
    std::unique_ptr<TAdvGridUndoRedo> undo;
};

TEST_F(UndoEditGrid, ACommittedEditIsUndoneAndRedoneAtItsRealCell)
{
    ASSERT_EQ(undo->Grid(), g);
    go(2, 2);
    type("xy");
    QTest::keyClick(focus(), Qt::Key_Return);
    ASSERT_EQ(g->AllCells(3, 2), "xy");
    ASSERT_EQ(undo->Items().Count(), 1);
    const TUndoRedoItem* e = undo->Items().Items(0);
    EXPECT_EQ(e->Col(), 3) << "recorded by real column";
    EXPECT_EQ(e->Row(), 2);
    EXPECT_EQ(e->OrigValue(), "3,2");
    EXPECT_EQ(e->Value(), "xy");

    go(4, 4);
    undo->Undo();
    EXPECT_EQ(g->AllCells(3, 2), "3,2");
    EXPECT_EQ(g->AllCells(2, 2), "2,2") << "the displayed column's neighbour is untouched";
    EXPECT_EQ(g->Col(), 2) << "the cursor comes to the displayed column";
    EXPECT_EQ(g->Row(), 2);
    undo->Redo();
    EXPECT_EQ(g->AllCells(3, 2), "xy");
}

// A refused value and an unchanged one that is not validated record nothing; every value the validation keeps
// is one step, also the old text again (put back by the handler, or validated with AlwaysValidate).
TEST_F(UndoEditGrid, EveryValueTheValidationKeepsIsOneStep)
{
    struct Case {
        const char* what;
        QString typed;
        std::function<void()> prepare;
        int steps;
    };
    const std::vector<Case> cases = {
        {"refused by validation", "bad",
         [this] { g->OnCellValidate = [](TObject*, int, int, QString&, bool& ok) { ok = false; }; }, 0},
        {"the same text typed again", "3,2", [] {}, 0},
        {"validation puts the old text back", "zz",
         [this] { g->OnCellValidate = [](TObject*, int, int, QString& v, bool&) { v = "3,2"; }; }, 1},
        {"the same text validated always", "3,2", [this] { g->SetAlwaysValidate(true); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g->OnCellValidate = nullptr;
        g->SetAlwaysValidate(false);
        undo->Items().Clear();
        c.prepare();
        go(2, 2);
        type(c.typed);
        QTest::keyClick(focus(), Qt::Key_Return);
        ASSERT_EQ(undo->Items().Count(), c.steps);
        if (c.steps == 1) {
            EXPECT_EQ(undo->Items().Items(0)->OrigValue(), "3,2");
            EXPECT_EQ(undo->Items().Items(0)->Value(), "3,2");
        }
        EXPECT_EQ(g->Cells(3, 2), "3,2");
        if (g->EditMode()) QTest::keyClick(focus(), Qt::Key_Escape);
    }
}

TEST_F(UndoEditGrid, ADataCheckBoxClickIsUndone)
{
    g->AddCheckBox(4, 3, false, true);
    EXPECT_TRUE(g->ClickCheckBox(4, 3, true));
    ASSERT_EQ(g->Cells(4, 3), "Y");
    undo->Undo();
    EXPECT_EQ(g->Cells(4, 3), "N");
    bool state = true;
    ASSERT_TRUE(g->GetCheckBoxState(4, 3, state));
    EXPECT_FALSE(state) << "the box reads its state from the restored text";
    undo->Redo();
    EXPECT_EQ(g->Cells(4, 3), "Y");
}

}  // namespace
