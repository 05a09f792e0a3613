// Check boxes and radio cells reached through the grid's own input: Space on the current cell and a press
// on the box, with the index spaces each reports in (real column on Space, displayed on a click).
#include "controls/grid/AdvGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// One record per handler call. The value is 1 or 0 for a box's new state, the item index for a
// radio group and a fixed 0 for a single radio button. The defaulted equality lets a test compare
// the whole log with one expected list, so a missing, extra or misplaced event fails it.
struct Click {
    std::string what;
    int col, row, value;
    bool operator==(const Click&) const = default;
};

// Real column 1 is hidden, so real column 3 is displayed column 2; one fixed row and column; editing on.
class CheckInput : public ::testing::Test {
protected:
    QWidget win;
    TZurIrovodUdav* g = nullptr;
    std::vector<Click> log;

    void SetUp() override
    {
        win.resize(520, 260);
        g = new TZurIrovodUdav(&win);
        g->setGeometry(0, 0, 500, 240);
        g->SetColCount(6);
        g->SetRowCount(6);
        g->HideColumn(1);
        Grids::TGridOptions o = g->Options();
        o.Include(Grids::goEditing);
        g->SetOptions(o);
        g->OnCheckBoxClick = [this](TObject*, int c, int r, bool s) { log.push_back({"check", c, r, s ? 1 : 0}); };
        g->OnRadioButtonClick = [this](TObject*, int c, int r) { log.push_back({"radio", c, r, 0}); };
        g->OnRadioClick = [this](TObject*, int c, int r, int i) { log.push_back({"group", c, r, i}); };
        win.show();
        // A fatal failure in SetUp skips the test body, so no key or click is sent to a window
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        g->SetFocus();
    }
    // The centre of the box of a displayed cell (boxes sit at the left of the cell, vertically centred).
    QPoint boxOf(int col, int row) const
    {
        // CellRect takes the displayed column, so boxOf(2, 4) points at the box that was added at
        // real column 3.
        const TRect R = g->CellRect(col, row);
        return QPoint(R.Left + 8, (R.Top + R.Bottom) / 2);
    }
};

}  // namespace

TEST_F(CheckInput, SpaceTogglesADataCheckBoxInTheCellTextAndReportsTheRealColumn)
{
    g->AddCheckBox(3, 2, false, true);
    // The cursor is placed by displayed column: 2 here is the real column 3 that got the box.
    g->MoveColRow(2, 2, true, true);
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(g->Cells(3, 2), "Y");
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(g->Cells(3, 2), "N");
    EXPECT_EQ(log, (std::vector<Click>{{"check", 3, 2, 1}, {"check", 3, 2, 0}}));
    EXPECT_FALSE(g->EditMode()) << "a check-box cell is toggled, never edited";
}

TEST_F(CheckInput, AClickOnTheBoxTogglesItAndReportsTheDisplayedColumn)
{
    g->AddCheckBox(3, 4, false, true);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, boxOf(2, 4));
    EXPECT_EQ(g->Cells(3, 4), "Y");
    EXPECT_EQ(log, (std::vector<Click>{{"check", 2, 4, 1}}));
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 4) << "the clicked cell becomes current";
    EXPECT_FALSE(g->EditMode());
}

TEST_F(CheckInput, AReadOnlyCellIgnoresSpaceAndClicksUnlessChecksAreAlwaysActive)
{
    g->AddCheckBox(3, 2, false, true);
    // The handler refuses editing for whichever cell is asked about, and it stays installed to the
    // end. The last Space toggles the box because of CheckAlwaysActive, not because the cell
    // became editable.
    g->OnCanEditCell = [](TObject*, int, int, bool& can) { can = false; };
    g->MoveColRow(2, 2, true, true);
    QTest::keyClick(g, Qt::Key_Space);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, boxOf(2, 2));
    EXPECT_EQ(g->Cells(3, 2), "N") << "the data box writes its state only when toggled";
    EXPECT_TRUE(log.empty());
    g->ControlLook().SetCheckAlwaysActive(true);
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(g->Cells(3, 2), "Y");
}

TEST_F(CheckInput, SpaceMakesARadioButtonItsColumnsChoiceAndAdvancesARadioGroup)
{
    g->AddRadioButton(4, 1, true);
    // Row 1 starts as the chosen button of real column 4, so Space on row 3 has to set one button
    // and clear the other.
    g->AddRadioButton(4, 3, false);
    g->MoveColRow(3, 3, true, true);
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_TRUE(g->IsRadioButtonChecked(4, 3));
    EXPECT_FALSE(g->IsRadioButtonChecked(4, 1));

    // The items are added through the returned list after the group exists. With "a" and "b" in
    // it, one Space brings the index to 1.
    TStringList* items = g->CreateRadio(5, 2, 0, 0);
    items->Add("a");
    items->Add("b");
    g->MoveColRow(4, 2, true, true);
    QTest::keyClick(g, Qt::Key_Space);
    int idx = -1;
    ASSERT_TRUE(g->GetRadioIdx(5, 2, idx));
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(log, (std::vector<Click>{{"radio", 4, 3, 0}, {"group", 5, 2, 1}}));
}

TEST_F(CheckInput, ACheckBoxInTheHeaderWithCheckAllCheckSetsEveryRow)
{
    g->AddCheckBox(3, 0, false, false);
    // Rows 2 and 4 start checked, rows 1, 3 and 5 unchecked. Starting from a mixture tells setting
    // all rows apart from inverting each one, which would leave 2 and 4 unchecked.
    for (int r = 1; r < 6; ++r) g->AddCheckBox(3, r, r % 2 == 0, false);
    g->MouseActions().SetCheckAllCheck(true);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, boxOf(2, 0));
    for (int r = 1; r < 6; ++r) {
        bool s = false;
        ASSERT_TRUE(g->GetCheckBoxState(3, r, s));
        EXPECT_TRUE(s) << "row " << r;
    }
}
