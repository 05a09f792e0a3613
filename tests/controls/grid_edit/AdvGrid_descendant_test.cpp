// A descendant grid overriding the grid's virtual steps sees them called on the grid's own paths: the edit
// text a paste into the editor stores, the cell remembered before an edit, the design panel painted after
// every paint, the image list image cells use, the text an editor stores and the cell graphics' layout.
#include "controls/grid/AdvGrid.h"

#include "EditTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each recording override notes its call and then runs the inherited step, so the grid behaves as
// usual while it is watched. GetGridImageList differs: it replaces the inherited answer with the
// descendant's own list.
class StepGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    std::vector<QString> editTexts;
    std::vector<QPoint> saved;
    int panels = 0;
    TImageList own;  // the images the descendant supplies
    void SetCurrentEditText(const QString& Value) override
    {
        editTexts.push_back(Value);
        TZurIrovodUdav::SetCurrentEditText(Value);
    }
    void SaveOldCell(int ACol, int ARow) override
    {
        saved.emplace_back(ACol, ARow);
        TZurIrovodUdav::SaveOldCell(ACol, ARow);
    }
    void PaintDesignPanel(TCanvas& Canvas) override
    {
        ++panels;
        TZurIrovodUdav::PaintDesignPanel(Canvas);
    }
    TImageList& GetGridImageList() override { return own; }
    std::vector<QString> stored;
    void StoreEditorText(int ACol, int ARow, const QString& Value) override
    {
        // Kept as "column,row:text", so that one string comparison checks the cell and the value
        // together, as in "1,2:typed".
        stored.push_back(QStringLiteral("%1,%2:%3").arg(ACol).arg(ARow).arg(Value));
        TZurIrovodUdav::StoreEditorText(ACol, ARow, Value);
    }
    // Mutable because the layout step is const and still has to count its calls.
    mutable int layouts = 0;
    TRect CalcCellGraphicLayout(const TRect& R, int W, int H, TCellHAlign HA, TCellVAlign VA, TAlignment TextHA,
                                int TW) const override
    {
        ++layouts;
        return TZurIrovodUdav::CalcCellGraphicLayout(R, W, H, HA, VA, TextHA, TW);
    }
};

class DescendantSteps : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(700, 300);
        g = new StepGrid(&win);
        g->SetBounds(0, 0, 520, 260);
        g->SetColCount(4);
        g->SetRowCount(5);
        // The helper also sets the member other, the edit box next to the grid.
        ShowForEditing(win, *g, other);
    }
    // Keys must go where a user's keys would: to the open editor once it has the focus, otherwise
    // to the grid. It is asked anew for each key, because opening or closing an editor moves the
    // focus.
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : g; }
    QWidget win;
    StepGrid* g = nullptr;  // owned by win
    QLineEdit* other = nullptr;
};

TEST_F(DescendantSteps, EditorPasteStoresThroughTheDescendantsEditTextStep)
{
    g->Navigation().SetEditSelectAll(false);
    g->SetRow(2);
    g->SetCol(1);
    QTest::keyClick(focus(), Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    // No text was put into this cell, so the editor starts empty and the pasted text is the entire
    // value.
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    QTest::keyClick(focus(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_FALSE(g->editTexts.empty());
    EXPECT_EQ(g->editTexts.back(), QStringLiteral("abc"));
    QTest::keyClick(focus(), Qt::Key_Escape);
}

TEST_F(DescendantSteps, EnterRemembersTheCellThroughTheDescendantsStep)
{
    g->SetRow(3);
    g->SetCol(2);
    // Cleared after the cursor has been placed, so that whatever is recorded comes from the F2
    // that follows.
    g->saved.clear();
    QTest::keyClick(focus(), Qt::Key_F2);
    ASSERT_FALSE(g->saved.empty());
    EXPECT_EQ(g->saved.back(), QPoint(2, 3));
    QTest::keyClick(focus(), Qt::Key_Escape);
}

TEST_F(DescendantSteps, EveryPaintEndsWithTheDescendantsDesignPanelStep)
{
    // Reset because showing the window in SetUp may already have painted. The grab then renders
    // the grid at once, without waiting for the event loop.
    g->panels = 0;
    g->grab();
    EXPECT_GT(g->panels, 0);
}

TEST_F(DescendantSteps, ImageCellsUseTheDescendantsImageList)
{
    TBitmap b;
    b.SetSize(12, 9);
    EXPECT_EQ(g->GridImages().Count(), 0);
    // The same call is made twice. With an empty list it leaves the cell ctEmpty; after one 12 by
    // 9 image has been added to the descendant's list it makes an image cell of that size.
    g->AddImageIdx(1, 1, 0, haLeft, vaTop);
    EXPECT_EQ(g->GetCellType(1, 1), ctEmpty) << "no images: nothing is added";
    g->own.SetSize(12, 9);
    g->own.Add(b);
    EXPECT_EQ(&g->GridImages(), &g->own);
    g->AddImageIdx(1, 1, 0, haLeft, vaTop);
    EXPECT_EQ(g->GetCellType(1, 1), ctImageList);
    EXPECT_EQ(g->GetCellGraphicSize(1, 1), (TPoint{12, 9})) << "the room of the descendant's images";
}

TEST_F(DescendantSteps, AComboEditIsStoredThroughTheDescendantsStoreStep)
{
    g->OnGetEditorType = [](TObject*, int, int, TEditorType& e) { e = edComboEdit; };
    g->SetRow(2);
    g->SetCol(1);
    QTest::keyClick(focus(), Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    ASSERT_NE(g->EditCombo(), nullptr);
    // The text goes straight into the combo's line edit and no items were added, so what Return
    // stores can come from nowhere but the typed text.
    g->EditCombo()->lineEdit()->setText(QStringLiteral("typed"));
    QTest::keyClick(focus(), Qt::Key_Return);
    ASSERT_FALSE(g->stored.empty());
    EXPECT_EQ(g->stored.back(), QStringLiteral("1,2:typed"));
    EXPECT_EQ(g->Cells(1, 2), QStringLiteral("typed"));
}

TEST_F(DescendantSteps, CellGraphicsAreLaidOutThroughTheDescendantsLayoutStep)
{
    g->AddCheckBox(1, 1, true, false);
    // Reset after the box has been added, so the count covers the painting alone.
    g->layouts = 0;
    g->grab();
    EXPECT_GT(g->layouts, 0);
}

}  // namespace
