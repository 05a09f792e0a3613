// The column grid of a table window edited as a user edits it: a text column typed into, a combo-list column
// that shows its column's items, and a data check-box column toggled by click and Space, all through real
// key and mouse events on a shown window. The screen shows the combo list open over the table.
#include "controls/grid_edit/AdvCGrid.h"
#include "controls/grid_edit/AsgSpin.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace {

struct Fired {
    std::string what;
    int a, b;
    QString text;
    bool operator==(const Fired&) const = default;
};

// Row numbers, Name (text), Type (combo list), Enable (data check box) and a hidden trailing Mnemonic column,
// with one header row: the layout of the program's rule tables.
class ColumnTable : public ::testing::Test {
protected:
    QWidget win;
    TAdvColumnGrid* g = nullptr;
    std::vector<Fired> log;

    void SetUp() override
    {
        win.resize(420, 200);
        g = new TAdvColumnGrid(&win);
        g->setGeometry(0, 0, 400, 180);
        g->SetColCount(5);
        g->SetRowCount(6);
        g->SetDefaultRowHeight(21);
        const int widths[] = {40, 150, 90, 60, 80};
        for (int c = 0; c < 5; ++c) g->Columns()[c]->SetWidth(widths[c]);
        TGridColumnItem& type = *g->Columns()[2];
        type.SetEditor(edComboList);
        for (const char* s : {"Read", "Write", "Read/Write"}) type.ComboItems().Add(s);
        g->Columns()[3]->SetEditor(edDataCheckBox);
        const char* headers[] = {"#", "Name", "Type", "Enable", "Mnemonic"};
        for (int c = 0; c < 5; ++c) g->Columns()[c]->SetHeader(headers[c]);
        g->HideColumn(4);
        for (int r = 1; r < 6; ++r) {
            g->SetCells(0, r, QString::number(r));
            g->SetCells(1, r, QStringLiteral("Item %1").arg(r));
            g->SetCells(2, r, "Read");
            g->SetCells(3, r, r % 2 ? "Y" : "N");
            g->SetCells(4, r, QStringLiteral("M%1").arg(r));
        }
        g->OnKeyPress = [this](TObject* s, QChar& k) {
            log.push_back({"key", TZurIrovodUdav::GridOfSender(s) == g ? 1 : 0, 0, QString(k)});
        };
        g->OnComboChange = [this](TObject*, int c, int r, int i, const QString& t) {
            log.push_back({"combo " + std::to_string(i), c, r, t});
        };
        g->OnCheckBoxClick = [this](TObject*, int c, int r, bool s) { log.push_back({"check", c, r, s ? "Y" : "N"}); };
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        g->SetFocus();
    }
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : g; }
    void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    void type(const QString& s)
    {
        for (const QChar c : s) QTest::keyClick(focus(), c.toLatin1());
    }
    QPoint centreOf(int c, int r) const
    {
        const TRect R = g->CellRect(c, r);
        return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
    QPoint boxOf(int c, int r) const
    {
        const TRect R = g->CellRect(c, r);
        return QPoint(R.Left + 8, (R.Top + R.Bottom) / 2);
    }
};

}  // namespace

TEST_F(ColumnTable, ATextCellIsTypedIntoAndEnterStoresItAlthoughTheGridHasNoEditingOption)
{
    // Built without the option, the grid takes it from the column of the cell it stands on (here from the
    // moment it got the focus).
    EXPECT_TRUE(g->Options().Contains(Grids::goEditing)) << "editing comes from the columns";
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centreOf(1, 2));
    type("Pump");
    ASSERT_TRUE(g->EditMode());
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->Cells(1, 2), "Pump");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().what, "key");
    EXPECT_EQ(log.front().a, 1) << "OnKeyPress comes from the grid";

    // Esc puts the text back.
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centreOf(1, 3));
    type("Valve");
    key(Qt::Key_Escape);
    EXPECT_EQ(g->Cells(1, 3), "Item 3");
}

TEST_F(ColumnTable, AComboListCellOffersItsColumnsItemsAndStoresTheChosenOne)
{
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centreOf(2, 2));
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    ASSERT_EQ(g->EditControl(), edComboList);
    ASSERT_NE(g->EditCombo(), nullptr);
    EXPECT_EQ(g->EditCombo()->Items(), (QStringList{"Read", "Write", "Read/Write"}));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->Cells(2, 2), "Write");
    bool changed = false;
    for (const Fired& f : log)
        if (f.what == "combo 1") changed = f.a == 2 && f.b == 2 && f.text == "Write";
    EXPECT_TRUE(changed) << "OnComboChange with the real column, then the row, the index and the text";
}

TEST_F(ColumnTable, ASpinCellStepsWithinItsColumnsLimits)
{
    TGridColumnItem& name = *g->Columns()[1];
    name.SetEditor(edSpinEdit);
    name.SetSpinMin(1);
    name.SetSpinMax(5);
    name.SetSpinStep(2);
    g->SetCells(1, 2, "1");
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centreOf(1, 2));
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    ASSERT_EQ(g->EditControl(), edSpinEdit);
    TGridSpin* spin = g->SpinEdit();
    EXPECT_EQ(spin->MinValue(), 1);
    EXPECT_EQ(spin->MaxValue(), 5);
    EXPECT_EQ(spin->Increment(), 2);
    key(Qt::Key_Up);
    EXPECT_EQ(spin->Value(), 3) << "one step of SpinStep";
    key(Qt::Key_Return);
    EXPECT_EQ(g->Cells(1, 2), "3");
}

TEST_F(ColumnTable, ADataCheckBoxCellTogglesByClickAndSpaceAndNeverOpensAnEditor)
{
    EXPECT_EQ(g->GetCellType(3, 2), ctDataCheckBox);
    ASSERT_NE(g->GetCellGraphic(3, 2), nullptr);
    EXPECT_EQ(g->GetCellGraphic(3, 2)->CellType(), ctVirtCheckBox);
    EXPECT_EQ(g->GetCellType(3, 0), ctEmpty) << "the header is no check box";
    EXPECT_EQ(g->GetCellType(2, 2), ctEmpty);

    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, boxOf(3, 2));
    EXPECT_EQ(g->Cells(3, 2), "Y");
    EXPECT_FALSE(g->EditMode());
    key(Qt::Key_Space);
    EXPECT_EQ(g->Cells(3, 2), "N");
    std::vector<Fired> checks;
    for (const Fired& f : log)
        if (f.what == "check") checks.push_back(f);
    EXPECT_EQ(checks, (std::vector<Fired>{{"check", 3, 2, "Y"}, {"check", 3, 2, "N"}}));
    bool state = true;
    ASSERT_TRUE(g->GetCheckBoxState(3, 2, state));
    EXPECT_FALSE(state);
}

TEST_F(ColumnTable, AnOpenEditorIsCommittedBeforeTheWindowReadsTheGrid)
{
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centreOf(1, 4));
    type("Fan");
    ASSERT_TRUE(g->EditMode());
    EXPECT_TRUE(g->CommitInplaceEdit());
    EXPECT_EQ(g->Cells(1, 4), "Fan");
    EXPECT_EQ(g->Cells(4, 4), "M4") << "the hidden column is read by its real index";
}

TEST_F(ColumnTable, ScreenOfTheTableWithItsComboListOpen)
{
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centreOf(2, 3));
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    g->EditCombo()->SetDroppedDown(true);
    QApplication::processEvents();
    QImage shot = win.grab().toImage();
    QWidget* popup = g->EditCombo()->view()->window();
    {
        QPainter p(&shot);
        p.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - win.mapToGlobal(QPoint(0, 0)), popup->grab());
    }
    QDir().mkpath(CFG_SCREENS_DIR);
    EXPECT_TRUE(shot.save(QStringLiteral(CFG_SCREENS_DIR) + "/column_grid_editing.png"));
    g->EditCombo()->SetDroppedDown(false);
    key(Qt::Key_Escape);
    EXPECT_EQ(g->Cells(2, 3), "Read");
}

// ---- Tab while a cell is edited ------------------------------------------------------------------------------

namespace {

// Tab pressed in an open editor of column `col` (row 2), with the grid taking tabs or not, forward or back.
struct TabCase {
    const char* name;
    int col;  // 1: the text column, 2: the combo-list column
    bool goTabs;
    bool backward;
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

// The table between two other controls of its window, in the window's tab order.
class TabInEditor : public ColumnTable, public ::testing::WithParamInterface<TabCase> {
protected:
    QLineEdit* before = nullptr;
    QLineEdit* after = nullptr;

    void SetUp() override
    {
        ColumnTable::SetUp();
        win.resize(420, 240);
        before = new QLineEdit(&win);
        before->setGeometry(0, 200, 120, 24);
        after = new QLineEdit(&win);
        after->setGeometry(140, 200, 120, 24);
        before->setObjectName("before");
        after->setObjectName("after");
        QWidget::setTabOrder(before, g);
        QWidget::setTabOrder(g, after);
        before->show();
        after->show();
        if (GetParam().goTabs) {
            Grids::TGridOptions o = g->Options();
            o.Include(Grids::goTabs);
            g->SetOptions(o);
        }
        g->SetFocus();
    }
    void tab() { QTest::keyClick(focus(), Qt::Key_Tab, GetParam().backward ? Qt::ShiftModifier : Qt::NoModifier); }
    void startAt(int c, int r)
    {
        g->SetFocus();
        g->SetRow(r);
        g->SetCol(c);
        ASSERT_EQ(focusName(), "grid");
    }
    // Who has the focus: "grid", "before", "after", or the class of an editor.
    std::string focusName() const
    {
        const QWidget* w = QApplication::focusWidget();
        if (!w) return "none";
        if (w == g) return "grid";
        return w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString();
    }
};

}  // namespace

// The edit ends with the value kept, and Tab goes exactly where it goes from the same cell without an editor:
// the next (previous) cell when the grid takes tabs, else the next (previous) control of the window. Typing on
// never adds to the cell that was left.
TEST_P(TabInEditor, EndsTheEditAndGoesWhereTabGoesWithoutAnEditor)
{
    const TabCase& c = GetParam();
    startAt(c.col, 2);
    tab();
    const int wantCol = g->Col();
    const int wantRow = g->Row();
    const std::string wantFocus = focusName();
    const bool wantEditing = g->EditMode();  // the next cell's editor opens by itself (AdvanceAutoEdit)
    if (c.goTabs)
        ASSERT_TRUE(g->hasFocus() || g->isAncestorOf(QApplication::focusWidget())) << "the grid, or the next cell's editor";
    else
        ASSERT_EQ(wantFocus, c.backward ? "before" : "after");

    if (g->EditMode()) key(Qt::Key_Escape);
    startAt(c.col, 2);
    QString value;
    if (c.col == 1) {
        type("3");
        value = "3";
    } else {
        key(Qt::Key_F2);
        key(Qt::Key_Down);
        value = "Write";
    }
    ASSERT_TRUE(g->EditMode());
    tab();
    EXPECT_EQ(g->Cells(c.col, 2), value) << "the edit ended with the value kept";
    EXPECT_EQ(g->Col(), wantCol);
    EXPECT_EQ(g->Row(), wantRow);
    EXPECT_EQ(focusName(), wantFocus);
    EXPECT_EQ(g->EditMode(), wantEditing);
    // The next key goes where the focus went, not into the cell that was left.
    type("8");
    EXPECT_EQ(g->Cells(c.col, 2), value);
}

INSTANTIATE_TEST_SUITE_P(Cases, TabInEditor,
                         ::testing::Values(TabCase{"text_tab", 1, false, false}, TabCase{"text_backtab", 1, false, true},
                                           TabCase{"text_tab_goTabs", 1, true, false},
                                           TabCase{"text_backtab_goTabs", 1, true, true},
                                           TabCase{"combo_tab", 2, false, false}, TabCase{"combo_backtab", 2, false, true},
                                           TabCase{"combo_tab_goTabs", 2, true, false},
                                           TabCase{"combo_backtab_goTabs", 2, true, true}),
                         [](const ::testing::TestParamInfo<TabCase>& i) { return std::string(i.param.name); });
