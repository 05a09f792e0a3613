// What sits on the grid's view keeps in step with it: editors on a scroll, the selection listener, the focus
// frame while editing, the floating footer (its row count, its preview, its creation event), the rows kept
// clear of the footer panels, the node column, and the height an expand cell asks for.
#include "controls/grid/AdvGrid.h"

#include "common/TestSupport.h"
#include "controls/foundation/AdvObj_windows.h"
#include "controls/grid_edit/AsgSpin.h"
#include "controls/grid_edit/GridDatePickers.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

class ShownGrid : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(460, 320);
        g = new TZurIrovodUdav(&win);
        g->SetBounds(0, 0, 400, 250);
        g->SetColCount(5);
        g->SetRowCount(40);
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 5; ++c) g->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
    }
    void show()
    {
        win.show();
        win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        g->SetFocus();
    }
    void editing()
    {
        Grids::TGridOptions o = g->Options();
        o.Include(Grids::goEditing);
        g->SetOptions(o);
    }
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
        std::function<QWidget*()> editor;
    };
    const std::vector<Case> cases = {
        {"combo", edComboList, [&] { return static_cast<QWidget*>(g->EditCombo()); }},
        {"spin", edSpinEdit, [&] { return static_cast<QWidget*>(g->SpinEdit()); }},
        {"date", edDateEdit, [&] { return static_cast<QWidget*>(g->DateTimePicker()); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const TEditorType kind = k.kind;
        g->OnGetEditorType = [kind](TObject*, int, int, TEditorType& e) { e = kind; };
        g->SetTopRow(1);
        g->SetRow(3);
        g->SetCol(2);
        g->SetFocus();
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        QWidget* e = k.editor();
        ASSERT_TRUE(e && e->isVisible());
        g->SetTopRow(20);
        EXPECT_FALSE(g->EditMode()) << "the editor's cell scrolled away";
        EXPECT_FALSE(e->isVisible()) << "it does not stay over another cell";
    }
}

// --- The selection listener ----------------------------------------------------------------------------

class RecordingListener : public ITZurIrovodUdavSelect {
public:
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
    const std::vector<std::pair<int, int>> expected = {{1, 4}, {2, 4}, {2, 5}, {3, 5}};
    EXPECT_EQ(l.seen, expected);
    g->UnRegisterSelListener(nullptr);
    key(Qt::Key_Down);
    EXPECT_EQ(l.seen.size(), expected.size()) << "no longer registered";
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
    const QPoint at = g->mapTo(f->parentWidget(), QPoint(R.Left - 4, R.Top - 4));
    EXPECT_EQ(f->geometry(), QRect(at, QSize(R.Width() + 9, R.Height() + 9)));
    EXPECT_EQ(FocusGrid.data(), g);
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode());
    EXPECT_FALSE(f->isVisible()) << "the commit hides it";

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
    EXPECT_EQ(g->Cells(1, 7), "6");
    g->SetRowCount(20);
    EXPECT_EQ(g->Cells(1, 19), "18") << "the count of the new data rows";
    g->SetRowCount(5);
    EXPECT_EQ(g->Cells(1, 4), "3");
}

TEST_F(ShownGrid, TheColumnPreviewDrawsTheCellThroughTheGridsPainter)
{
    g->SetColors(2, 3, clRed);
    g->FloatingFooter().SetFooterStyle(fsColumnPreview);
    g->FloatingFooter().SetColumn(2);
    g->FloatingFooter().SetVisible(true);
    show();
    g->SetRow(3);
    g->SetCol(1);  // the previewed cell is not the current one
    QWidget* panel = nullptr;
    for (QWidget* w : g->findChildren<QWidget*>())
        if (w->inherits("TFooterPanel")) panel = w;
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    testsupport::RenderToPng(g, QStringLiteral("footer_column_preview"));
    const QImage img = panel->grab().toImage();
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) red += img.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_GT(red, img.height() * 20) << "the cell's own colour, as the grid paints it";
}

TEST(FloatingFooterCreation, TheCreationEventFiresWhenTheGridsWindowIsMadeEvenIfNeverShown)
{
    QWidget win;
    auto* g = new TZurIrovodUdav(&win);
    int created = 0;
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
    ASSERT_GT(g->FooterPanelHeight(), 0);
    g->SetRow(1);
    g->SetCol(1);
    const int panelTop = g->ClientGridHeight() - g->FooterPanelHeight();
    for (int r = 2; r <= 16; ++r) {
        key(Qt::Key_Down);
        ASSERT_EQ(g->Row(), r);
        EXPECT_LE(g->CellRect(1, r).Bottom, panelTop + 2) << "row " << r << " under the footer panel";
        EXPECT_FALSE(g->CellRect(1, r).IsEmpty());
    }
}

TEST_F(ShownGrid, ColumnZeroOfAGridWithNodesCannotBecomeCurrent)
{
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
