// The check-box in-place editor: created hidden with its grid, one toggle per press or Space, navigation
// keys handed back to the grid, other keys the check box's own.
#include "controls/grid_edit/GridCheckBox.h"

#include "controls/grid/AdvGrid.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>

namespace {

// Puts the grid's own check-box editor over cell (2, 3) by hand, so the tests send input straight
// to the editor without the grid starting an edit.
class EditorGrid : public testing::Test {
protected:
    void SetUp() override
    {
        parent.resize(500, 300);
        g = new TZurIrovodUdav(&parent);
        g->SetColCount(5);
        g->SetBounds(0, 0, 500, 300);
        parent.show();
        parent.activateWindow();
        // hasFocus() holds only in an active window, so the focus checks below depend on this
        // wait; if it fails, the test body is not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
        g->SetCol(2);
        g->SetRow(3);
        const TRect R = g->CellRect(2, 3);
        // The editor is the grid's child, so the cell's rectangle in grid coordinates serves as
        // its bounds unchanged.
        editor().SetBounds(R.Left, R.Top, R.Width(), R.Height());
        editor().SetCaption("Enabled");
        editor().show();
        clicks = 0;
        // Attached last, so that only what a test itself does is counted.
        editor().OnClick = [this](TObject*) { ++clicks; };
    }
    TGridCheckBox& editor() { return g->EditCheck(); }
    QWidget parent;
    TZurIrovodUdav* g = nullptr;  // owned by parent
    int clicks = 0;
};

TEST(GridCheckBox, TheGridCreatesItsEditorHiddenAsItsChild)
{
    QWidget parent;
    auto* g = new TZurIrovodUdav(&parent);
    EXPECT_EQ(g->EditCheck().parentWidget(), g);
    EXPECT_EQ(&g->EditCheck().Grid(), g);
    EXPECT_FALSE(g->EditCheck().Visible());
    EXPECT_FALSE(g->EditCheck().Checked());
}

TEST_F(EditorGrid, APressTogglesOnceAndItsReleaseNotAgain)
{
    // Were the release to toggle as well, this one click would end unchecked with a count of 2.
    QTest::mouseClick(&editor(), Qt::LeftButton);
    EXPECT_TRUE(editor().Checked());
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(&editor(), Qt::LeftButton);
    EXPECT_FALSE(editor().Checked());
    EXPECT_EQ(clicks, 2);
    QTest::mouseClick(&editor(), Qt::RightButton);
    EXPECT_FALSE(editor().Checked()) << "only the left button toggles";
}

TEST_F(EditorGrid, SpaceTogglesOnce)
{
    QTest::keyClick(&editor(), Qt::Key_Space);
    EXPECT_TRUE(editor().Checked());
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(&editor(), Qt::Key_Space);
    EXPECT_FALSE(editor().Checked());
    EXPECT_EQ(clicks, 2);
}

TEST_F(EditorGrid, UpAndDownMoveInTheGridOtherNavigationKeysOnlyLeave)
{
    struct Case {
        Qt::Key key;
        int row;
    };
    // Rows expected from a start at row 3: Down gives 4, Up gives 2, and the rest leave it at 3.
    const Case cases[] = {
        {Qt::Key_Down, 4}, {Qt::Key_Up, 2}, {Qt::Key_Return, 3}, {Qt::Key_Enter, 3},
        {Qt::Key_PageUp, 3}, {Qt::Key_PageDown, 3}, {Qt::Key_End, 3}, {Qt::Key_Left, 3}, {Qt::Key_Right, 3},
    };
    for (const Case& c : cases) {
        // Each key starts afresh, because the one before may have moved the row and has handed the
        // focus to the grid.
        g->SetCol(2);
        g->SetRow(3);
        editor().SetFocus();
        ASSERT_TRUE(editor().hasFocus());
        QTest::keyClick(&editor(), c.key);
        EXPECT_TRUE(g->hasFocus()) << c.key << ": the grid has the focus back";
        EXPECT_EQ(g->Row(), c.row) << c.key;
        EXPECT_EQ(g->Col(), 2) << c.key;
        EXPECT_FALSE(editor().Checked()) << c.key;
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(EditorGrid, EnterMovesOnWithAdvanceOnEnter)
{
    // With this option and the top-to-bottom direction, Enter goes from row 3 to row 4 in the same
    // column; in the test above, the same keys stay on row 3.
    g->Navigation().SetAdvanceOnEnter(true);
    g->Navigation().SetAdvanceDirection(adTopBottom);
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter}) {
        g->SetCol(2);
        g->SetRow(3);
        editor().SetFocus();
        ASSERT_TRUE(editor().hasFocus());
        QTest::keyClick(&editor(), k);
        EXPECT_TRUE(g->hasFocus()) << k;
        EXPECT_EQ(g->Row(), 4) << k << ": the next row";
        EXPECT_EQ(g->Col(), 2) << k;
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(EditorGrid, OtherKeysAreTheCheckBoxsOwn)
{
    editor().SetFocus();
    QTest::keyClick(&editor(), Qt::Key_A);
    // Focus still on the editor and the row still 3 show that the key was not handed to the grid.
    EXPECT_TRUE(editor().hasFocus());
    EXPECT_FALSE(editor().Checked());
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(clicks, 0);
}

TEST_F(EditorGrid, TheEditorShowsOverItsCell)
{
    editor().SetChecked(true);
    const QImage shot = parent.grab().toImage();
    // QImage::save creates no folders, so the target must exist first.
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(CFG_SCREENS_DIR "/grid_checkbox_editor.png")));
    const TRect R = g->CellRect(2, 3);
    // The grid sits at the parent's origin, so its cell rectangle also fits the parent's picture.
    const QImage cell = shot.copy(R.Left, R.Top, R.Width(), R.Height());
    // The editor paints its own box and caption: the cell is not a single colour.
    bool varied = false;
    const QRgb first = cell.pixel(0, 0);
    // Both loops stop at the first pixel that differs from the top-left one.
    for (int y = 0; y < cell.height() && !varied; ++y)
        for (int x = 0; x < cell.width() && !varied; ++x) varied = cell.pixel(x, y) != first;
    EXPECT_TRUE(varied);
}

}  // namespace
