// The editors open with the look the cell is painted in (bands and the gradient event included; the text
// editor as the combo), a directly dropped combo reports the selection, and the rich-text editor selects its whole text when the navigation asks for it.
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/AdvGrid_inplace.h"
#include "controls/grid_edit/AsgEdit.h"
#include "controls/grid_edit/AsgSpin.h"
#include "controls/grid_edit/GridDatePickers.h"
#include "controls/grid_edit/GridEditLink.h"

#include "EditTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTextCursor>

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Fixture for a 4 by 10 grid whose cells hold "column,row", so cell 2,3 starts as "2,3". The tests
// share one cycle: choose the editor kind, show the window, move to a cell, focus the grid, press
// F2, inspect the open editor, then close it before the next cell or kind is tried.
class EditorLook : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(700, 320);
        g = new TZurIrovodUdav(&win);
        g->SetBounds(0, 0, 520, 280);
        g->SetColCount(4);
        g->SetRowCount(10);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 4; ++c) g->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
    }
    // Replaces the grid's editor-type handler with one that answers the same kind for every cell.
    // The kind is captured by value, so a later call simply takes over for the next opening.
    void kind(TEditorType k)
    {
        g->OnGetEditorType = [k](TObject*, int, int, TEditorType& e) { e = k; };
    }
    // Sends the key to whichever widget has the focus, so F2 reaches the grid after SetFocus and
    // Escape reaches an open editor that has taken the focus. The grid is the fallback when
    // nothing is focused.
    void key(Qt::Key k)
    {
        QWidget* f = QApplication::focusWidget() ? QApplication::focusWidget() : g;
        QTest::keyClick(f, k);
    }
    QWidget win;
    TZurIrovodUdav* g = nullptr;  // owned by win
    QLineEdit* other = nullptr;
};

TEST_F(EditorLook, AComboInABandedRowOpensInTheBandsColour)
{
    g->Bands().SetPrimaryColor(0x00CCEEFF);
    g->Bands().SetSecondaryColor(0x00FFEECC);
    g->Bands().SetActive(true);
    kind(edComboList);
    ShowForEditing(win, *g, other);
    // Two neighbouring rows cover both band colours: row 2 is painted in the secondary one, row 3
    // in the primary one.
    for (int row : {2, 3}) {
        g->SetRow(row);
        g->SetCol(2);
        g->SetFocus();
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        // The colour the painter gives the cell.
        TBrush brush;
        // Brush and font go in with the grid's own values, and GetVisualProperties changes them in
        // place to what the cell is painted with.
        brush.SetColor(g->Color());
        TFont font = g->Font();
        TGridDrawState state{};
        TColor to = clNone, mirror = clNone, mirrorTo = clNone;
        TAlignment ha{};
        TVAlignment va{};
        bool ww = false;
        TCellGradientDirection gd{};
        g->GetVisualProperties(2, row, state, false, false, true, brush, to, mirror, mirrorTo, font, ha, va, ww, gd);
        // Guards the next check: were no band applied, brush and combo could both hold the grid's
        // colour and the comparison would pass without proving anything.
        EXPECT_NE(brush.Color(), g->Color()) << "row " << row << " lies in a band";
        EXPECT_EQ(g->EditCombo()->Color(), brush.Color()) << "row " << row;
        key(Qt::Key_Escape);
    }
}

// The text editor takes the colour the cell is painted in, not the grid's Color: a band's colour, the colour
// the gradient event gives, the same as the combo's; its pixels show it.
TEST_F(EditorLook, TheTextEditorOpensInTheColourTheCellIsPaintedIn)
{
    g->Bands().SetPrimaryColor(0x00CCEEFF);
    g->Bands().SetSecondaryColor(0x00FFEECC);
    g->Bands().SetActive(true);
    // Writes a colour for row 5 only; for other rows the argument stays untouched, so rows 2 and 3
    // keep their band colours.
    g->OnGetCellGradient = [](TObject*, int ARow, int, TColor& Color, TColor&, TColor&, TColor&,
                              TCellGradientDirection&) {
        if (ARow == 5) Color = 0x0080FF80;
    };
    kind(edNormal);
    ShowForEditing(win, *g, other);
    struct Case {
        int row;
        TColor colour;
    };
    for (const Case& k : {Case{2, 0x00FFEECC}, Case{3, 0x00CCEEFF}, Case{5, 0x0080FF80}}) {
        SCOPED_TRACE(k.row);
        g->SetRow(k.row);
        g->SetCol(2);
        g->SetFocus();
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        // The cast gives null for any other editor class, and the assertion then ends the test
        // before the pointer is used.
        auto* e = dynamic_cast<TAdvInplaceEdit*>(g->InplaceEditor());
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(e->isVisible());
        EXPECT_EQ(e->Color(), k.colour);
        // Grabs the whole window while the editor is still open, so the pixel test sees what is
        // rendered and not just the stored Color property.
        const QImage shot = win.grab().toImage();
        if (k.row == 3) {
            // The directory is created first because QImage::save does not create missing ones.
            // The picture is for viewing; no check depends on it.
            QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
            shot.save(QStringLiteral(CFG_SCREENS_DIR "/grid_banded_text_editor.png"));
        }
        // Inside the editor, right of its text.
        const QPoint p = e->mapTo(&win, QPoint(e->width() - 4, e->height() / 2));
        const QColor seen = shot.pixelColor(p);
        // TColor keeps red in its low byte, while qRgb takes red first. For 0x00FFEECC this gives
        // red CC, green EE, blue FF. The mask drops the alpha byte from both sides.
        EXPECT_EQ(seen.rgb() & 0xFFFFFF, qRgb(k.colour & 0xFF, (k.colour >> 8) & 0xFF, k.colour >> 16) & 0xFFFFFF);
        key(Qt::Key_Escape);
    }
}

TEST_F(EditorLook, ADirectlyDroppedComboReportsTheSelection)
{
    kind(edComboList);
    ShowForEditing(win, *g, other);
    g->SetRow(3);
    g->SetCol(2);
    int reported = 0;
    g->OnSelectionChanged = [&](TObject*, int L, int T, int R, int B) {
        // The comparison adds 1 only when the reported rectangle is exactly cell 2,3, so other
        // selections are not counted. The handler is installed after SetRow and SetCol, which
        // keeps those moves out of the count.
        reported += L == 2 && T == 3 && R == 2 && B == 3;
    };
    g->MouseActions().SetDirectComboDrop(true);
    g->MouseActions().SetDirectEdit(true);
    g->SetFocus();
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    EXPECT_EQ(reported, 1);
    g->EditCombo()->SetDroppedDown(false);
    key(Qt::Key_Escape);

    // Without DirectEdit the opening reports nothing.
    g->MouseActions().SetDirectEdit(false);
    // The handler, the cell and DirectComboDrop stay as they were, so DirectEdit is the only
    // setting that differs from the first opening.
    reported = 0;
    g->SetFocus();
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    EXPECT_EQ(reported, 0);
    g->EditCombo()->SetDroppedDown(false);
    key(Qt::Key_Escape);
}

TEST_F(EditorLook, TheRichTextEditorSelectsItsWholeTextWithEditSelectAll)
{
    kind(edRichEdit);
    g->SetCells(2, 3, "rich words");
    ShowForEditing(win, *g, other);
    // Both settings run on the same grid, which shows that the option is honoured at each opening
    // and that no selection is left over from the first pass.
    for (bool all : {true, false}) {
        g->Navigation().SetEditSelectAll(all);
        g->SetRow(3);
        g->SetCol(2);
        g->SetFocus();
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        const QTextCursor c = g->InplaceRichEdit().textCursor();
        if (all)
            EXPECT_EQ(c.selectedText(), "rich words");
        else
            EXPECT_FALSE(c.hasSelection()) << "the caret at the end";
        // Ends the edit, so the next pass opens the editor again under the other setting.
        EXPECT_TRUE(g->CommitInplaceEdit());
    }
}

// The special editors take the colour the cell is painted in, but not its font: they are the grid's children
// and keep the grid's font.
TEST_F(EditorLook, TheSpecialEditorsTakeTheCellsColourAndKeepTheGridsFont)
{
    // Changes cell 2,3 alone. Brush and font are each tested for null before being written.
    g->OnGetCellColor = [](TObject*, int ARow, int ACol, TGridDrawState, TBrush* ABrush, TFont* AFont) {
        if (ACol != 2 || ARow != 3) return;
        if (ABrush) ABrush->SetColor(0x0080FFFF);
        if (AFont) AFont->SetSize(22);
    };
    ShowForEditing(win, *g, other);
    const int gridSize = g->font().pointSize();
    // If the grid's font were already 22 points, the size check below could not tell the grid's
    // font from the cell's.
    ASSERT_NE(gridSize, 22);
    struct Case {
        TEditorType kind;
        std::function<QWidget*()> editor;
        std::function<TColor()> colour;
    };
    // The editors are of different classes, so each case wraps its access in functions: one
    // returns the editor as a plain QWidget for the font check, the other reads its Color. They
    // run only after the editor has been opened.
    const std::vector<Case> cases = {
        {edComboList, [this] { return static_cast<QWidget*>(g->EditCombo()); }, [this] { return g->EditCombo()->Color(); }},
        {edSpinEdit, [this] { return static_cast<QWidget*>(g->SpinEdit()); }, [this] { return g->SpinEdit()->Color(); }},
        {edEditBtn, [this] { return static_cast<QWidget*>(g->EditBtn()); }, [this] { return g->EditBtn()->Color(); }},
        {edUnitEditBtn, [this] { return static_cast<QWidget*>(g->UnitEditBtn()); },
         [this] { return g->UnitEditBtn()->Color(); }},
        {edDateEdit, [this] { return static_cast<QWidget*>(g->DateTimePicker()); },
         [this] { return g->DateTimePicker()->Color(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        kind(c.kind);
        g->SetRow(3);
        g->SetCol(2);
        g->SetFocus();
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        EXPECT_EQ(c.colour(), TColor(0x0080FFFF));
        EXPECT_EQ(c.editor()->font().pointSize(), gridSize);
        // Closes the editor directly, without a key press, and the assertion after it makes sure
        // the next kind starts from a closed state.
        g->HideInplaceEdit();
        ASSERT_FALSE(g->EditMode());
    }
}

// The time editor is coloured before the editor-property event, so a colour given there stays; the date
// editor is coloured after it.
TEST_F(EditorLook, AColourGivenInOnGetEditorPropStaysOnTheTimeEditorNotOnTheDateEditor)
{
    g->OnGetCellColor = [](TObject*, int, int, TGridDrawState, TBrush* ABrush, TFont*) {
        if (ABrush) ABrush->SetColor(0x0080FFFF);
    };
    // Writes to the picker that serves both the time and the date editor, so the final colour
    // reveals which was applied last: the event's or the cell's.
    g->OnGetEditorProp = [this](TObject*, int, int, TEditLink*) { g->DateTimePicker()->SetColor(0x00336699); };
    ShowForEditing(win, *g, other);
    // The event sets 0x00336699 in both passes. It survives for the time editor, while for the
    // date editor the cell's 0x0080FFFF replaces it.
    for (const auto& [k, expected] : {std::pair{edTimeEdit, TColor(0x00336699)}, std::pair{edDateEdit, TColor(0x0080FFFF)}}) {
        SCOPED_TRACE(static_cast<int>(k));
        kind(k);
        g->SetRow(3);
        g->SetCol(2);
        g->SetFocus();
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        EXPECT_EQ(g->DateTimePicker()->Color(), expected);
        g->HideInplaceEdit();
    }
}

}  // namespace
