// The text editor over cells in lines (WordWrap, MultilineCells): line breaks typed with Enter and Ctrl+Enter
// as the navigation settings allow, Up and Down inside the lines and out of them, the caret over a line break,
// a click placing the caret in a lower line; and the sizing while typing (column and row) with OnEndRowSize.
#include "controls/foundation/AdvUtil_text.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/AdvGrid_inplace.h"
#include "common/TestSupport.h"
#include "EditTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QTest>

#include <vector>

namespace {

// A break counts as two characters in every caret position used below: in "ab" CR LF "cd" the "c"
// sits at position 4, not 3.
const QString CRLF = QStringLiteral("\r\n");

// A grid of 4 columns and 5 rows (one fixed row and column), rows 60 pixels high, editing on.
class LinesGrid : public testing::Test {
protected:
    // A fatal assertion inside ShowForEditing returns only from that helper, so HasFatalFailure is
    // asked afterwards to stop the set-up too. OnEndRowSize is connected last, which keeps row
    // sizing done during the set-up out of endRowSize.
    void SetUp() override
    {
        win.resize(700, 420);
        g = new TZurIrovodUdav(&win);
        g->SetBounds(0, 0, 520, 360);
        g->SetColCount(4);
        g->SetRowCount(5);
        g->SetDefaultRowHeight(60);
        g->SetColWidths(2, 160);
        ShowForEditing(win, *g, other);
        if (HasFatalFailure()) return;
        g->OnEndRowSize = [this](TObject* s, int r) {
            if (s == g) endRowSize.push_back(r);
        };
    }
    // Looked up again for each key, because the focus moves from the grid to its editor when an
    // edit opens and back when it closes. With no focus widget the key goes to the grid.
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : g; }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focus(), k, m); }
    // The first character reaches the grid and opens the editor, and the next ones find the editor
    // focused. toLatin1 yields 0 for a character outside Latin-1, so pass only Latin-1 text.
    void type(const QString& s)
    {
        for (const QChar c : s) QTest::keyClick(focus(), c.toLatin1());
    }
    void go(int c, int r)
    {
        g->SetRow(r);
        g->SetCol(c);
    }
    // The tests ask for it only after an ASSERT on EditMode has shown that an edit is open.
    TAdvInplaceEdit* edit() const { return g->NormalEdit(); }

    QWidget win;
    TZurIrovodUdav* g = nullptr;
    QLineEdit* other = nullptr;
    std::vector<int> endRowSize;
};

// --- Line breaks --------------------------------------------------------------------------------------------------

TEST_F(LinesGrid, EnterAndCtrlEnterTypeALineBreakAsTheSettingsAllow)
{
    struct Case {
        const char* name;
        bool wordWrap, multiline, lineFeedOnEnter, allowCtrlEnter;
        Qt::KeyboardModifiers breakMods;  // the modifiers of the Enter typed between "ab" and "cd"
        QString stored;
    };
    // In the last two cases the Enter types nothing and commits nothing: the editor stays open and
    // "cd" lands right behind "ab".
    const Case cases[] = {
        {"Enter with LineFeedOnEnter", true, false, true, false, Qt::NoModifier, "ab" + CRLF + "cd"},
        {"Ctrl+Enter with AllowCtrlEnter, word wrap", true, false, false, true, Qt::ControlModifier, "ab" + CRLF + "cd"},
        {"Ctrl+Enter with AllowCtrlEnter, multi-line cells", false, true, false, true, Qt::ControlModifier,
         "ab" + CRLF + "cd"},
        {"Ctrl+Enter without AllowCtrlEnter", true, false, false, false, Qt::ControlModifier, "abcd"},
        {"Ctrl+Enter in a grid without lines", false, false, false, true, Qt::ControlModifier, "abcd"},
    };
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four settings are written in each pass, since the cases share one grid and would
        // otherwise inherit the values of the case before.
        g->SetWordWrap(c.wordWrap);
        g->SetMultilineCells(c.multiline);
        g->Navigation().SetLineFeedOnEnter(c.lineFeedOnEnter);
        g->Navigation().SetAllowCtrlEnter(c.allowCtrlEnter);
        go(2, row);
        type("ab");
        ASSERT_TRUE(g->EditMode());
        key(Qt::Key_Return, c.breakMods);
        ASSERT_TRUE(g->EditMode()) << "a line break keeps the editor open";
        type("cd");
        EXPECT_EQ(edit()->Text(), c.stored);
        // The line checks apply only where a break was expected; the "abcd" cases are judged by
        // their text alone.
        if (c.stored.contains(CRLF)) {
            EXPECT_TRUE(edit()->LinesShown());
            EXPECT_EQ(edit()->LineCount(), 2);
            EXPECT_EQ(edit()->LineFromChar(edit()->cursorPosition()), 1) << "the caret on the new line";
        }
        // Down on the last line commits and moves on.
        key(Qt::Key_Down);
        EXPECT_FALSE(g->EditMode());
        EXPECT_EQ(g->Cells(2, row), c.stored) << "the cell stores CR LF as its line break";
        EXPECT_EQ(g->Row(), row + 1);
        g->SetCells(2, row, QString());
        // Cycles through rows 1, 2, 3, 1, 2 for the five cases. Row 4 is the last one, so Down
        // always has a row to move to and Row() can be checked as row + 1.
        row = 1 + (row % 3);
    }
}

// Both kinds of Enter are used in one edit: the first must leave the editor open for "cd" to reach
// the second line, the second must close it and store both lines.
TEST_F(LinesGrid, EnterWithoutLineFeedOnEnterCommitsTheLinesTyped)
{
    g->SetWordWrap(true);
    g->Navigation().SetAllowCtrlEnter(true);
    go(2, 1);
    type("ab");
    key(Qt::Key_Return, Qt::ControlModifier);
    type("cd");
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->Cells(2, 1), "ab" + CRLF + "cd");
    EXPECT_EQ(CountTextLines(g->Cells(2, 1), true), 2);
}

TEST_F(LinesGrid, UpAndDownMoveBetweenTheLinesAndLeaveTheEditorOnlyAtTheFirstAndLastLine)
{
    g->SetWordWrap(true);
    g->SetCells(2, 2, "one" + CRLF + "two" + CRLF + "three");
    go(2, 2);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    ASSERT_EQ(edit()->LineCount(), 3);
    ASSERT_EQ(edit()->LineFromChar(edit()->cursorPosition()), 2) << "the caret at the end";
    key(Qt::Key_Up);
    ASSERT_TRUE(g->EditMode()) << "Up below the first line stays in the editor";
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(edit()->LineFromChar(edit()->cursorPosition()), 1);
    // The caret came up from the end of "three" and stands at the end of the shorter "two", so the
    // letter is appended there.
    type("X");
    EXPECT_EQ(edit()->Text(), "one" + CRLF + "twoX" + CRLF + "three") << "typed on the second line";
    key(Qt::Key_Down);
    ASSERT_TRUE(g->EditMode());
    EXPECT_EQ(edit()->LineFromChar(edit()->cursorPosition()), 2);
    key(Qt::Key_Up, Qt::ShiftModifier);
    ASSERT_TRUE(g->EditMode());
    EXPECT_TRUE(edit()->hasSelectedText()) << "Shift+Up selects up to the line above";
    EXPECT_EQ(edit()->LineFromChar(edit()->cursorPosition()), 1);
    key(Qt::Key_Up);
    ASSERT_TRUE(g->EditMode());
    EXPECT_EQ(edit()->LineFromChar(edit()->cursorPosition()), 0);
    key(Qt::Key_Up);
    EXPECT_FALSE(g->EditMode()) << "Up on the first line commits and leaves";
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Cells(2, 2), "one" + CRLF + "twoX" + CRLF + "three");
}

TEST_F(LinesGrid, AWrappedLineCountsAsALineForUpAndDown)
{
    g->SetWordWrap(true);
    // The text holds no line break, so any line beyond the first can come only from wrapping in
    // these 60 pixels.
    g->SetColWidths(2, 60);
    g->SetCells(2, 2, "alpha beta gamma delta");
    go(2, 2);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    ASSERT_GT(edit()->LineCount(), 1) << "the text wraps in a narrow column";
    // F2 leaves the caret at the end of the text, on the last line, where Down would commit and
    // leave the cell.
    edit()->setCursorPosition(0);
    key(Qt::Key_Down);
    EXPECT_TRUE(g->EditMode()) << "Down on a wrapped first line moves the caret";
    EXPECT_EQ(edit()->LineFromChar(edit()->cursorPosition()), 1);
    EXPECT_EQ(g->Row(), 2);
    key(Qt::Key_Escape);
}

TEST_F(LinesGrid, TheCaretStepsOverALineBreakAndBackspaceRemovesItWhole)
{
    g->SetWordWrap(true);
    g->SetCells(2, 1, "ab" + CRLF + "cd");
    go(2, 1);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    // Position 2 is between "b" and CR. Right must land on 4, before "c"; a stop at 3 would split
    // the pair and let Backspace delete only half of it.
    edit()->setCursorPosition(2);
    key(Qt::Key_Right);
    EXPECT_EQ(edit()->cursorPosition(), 4) << "over CR LF in one step";
    key(Qt::Key_Left);
    EXPECT_EQ(edit()->cursorPosition(), 2);
    key(Qt::Key_Right);
    key(Qt::Key_Backspace);
    EXPECT_EQ(edit()->Text(), "abcd") << "no lone CR is left behind";
    EXPECT_EQ(edit()->cursorPosition(), 2);
    key(Qt::Key_Escape);
    EXPECT_EQ(g->Cells(2, 1), "ab" + CRLF + "cd") << "Esc restores the lines";
}

TEST_F(LinesGrid, AClickOnALowerLinePutsTheCaretThere)
{
    g->SetWordWrap(true);
    g->MouseActions().SetCaretPositioning(true);
    g->SetCells(2, 1, "first" + CRLF + "second" + CRLF + "third");
    go(2, 1);
    const TRect R = g->CellRect(2, 1);
    const int lineH = QFontMetrics(g->Font().ToQFont()).height();
    // The middle of the second line, a few pixels into it.
    const QPoint at(R.Left + 6, R.Top + 3 + lineH + lineH / 2);
    // The pointer is placed on the same spot as the simulated click, so that code asking QCursor
    // for the position agrees with the mouse event.
    QCursor::setPos(g->mapToGlobal(at));
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    ASSERT_TRUE(g->EditMode());
    EXPECT_EQ(edit()->LineFromChar(edit()->cursorPosition()), 1) << "the caret is on the line clicked";
    // "first" and its break take positions 0 to 6, so the second line begins at 7. A click a few
    // pixels into it may give 7 or 8, before or after the "s".
    EXPECT_LT(edit()->cursorPosition(), 9);
    key(Qt::Key_Escape);
}

TEST_F(LinesGrid, ScreenOfACellInLinesBeingEdited)
{
    g->SetWordWrap(true);
    g->SetColWidths(2, 120);
    g->SetCells(2, 2, "first line" + CRLF + "and a second line that wraps");
    g->SetCells(1, 2, "beside");
    go(2, 2);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    // Selects "first", so that the picture shows a selection next to a broken and a wrapped line.
    // Only the existence of a picture path is checked, not its pixels.
    edit()->setSelection(0, 5);
    QApplication::processEvents();
    EXPECT_TRUE(edit()->LinesShown());
    const QString path = testsupport::RenderToPng(&win, "grid_edit_multiline");
    EXPECT_FALSE(path.isEmpty());
    key(Qt::Key_Escape);
}

// --- Sizing while typing ------------------------------------------------------------------------------------------

TEST_F(LinesGrid, SizeWhileTypingWidthWidensTheColumnAndNeverNarrowsIt)
{
    g->SetColWidths(2, 40);
    g->SizeWhileTyping().SetWidth(true);
    go(2, 1);
    type(QString(38, u'w'));
    ASSERT_TRUE(g->EditMode());
    const int wide = g->ColWidths(2);
    EXPECT_GT(wide, 200) << "the column grows with the typed text";
    // Leaves 8 of the 38 letters, a text that needs far less than the width reached.
    for (int i = 0; i < 30; ++i) key(Qt::Key_Backspace);
    EXPECT_EQ(g->ColWidths(2), wide) << "it never shrinks";
    key(Qt::Key_Escape);

    g->SizeWhileTyping().SetWidth(false);
    // Another column is used for the switched-off case, as column 2 has already been widened.
    g->SetColWidths(3, 40);
    go(3, 1);
    type(QString(38, u'w'));
    EXPECT_EQ(g->ColWidths(3), 40) << "off, the column keeps its width";
    key(Qt::Key_Escape);
}

TEST_F(LinesGrid, SizeWhileTypingHeightSizesAWrappedRowAndFiresOnEndRowSize)
{
    g->SetWordWrap(true);
    g->SetColWidths(2, 60);
    g->SizeWhileTyping().SetHeight(true);
    go(2, 1);
    type("ab");
    ASSERT_TRUE(g->EditMode());
    ASSERT_FALSE(endRowSize.empty());
    // Only the last entry is compared, since typing two letters may report the row more than once.
    EXPECT_EQ(endRowSize.back(), 1);
    const int oneLine = g->RowHeights(1);
    // Unlike the column width, the height also goes down: the row starts at 60 pixels and shrinks
    // to fit "ab".
    EXPECT_LT(oneLine, 60) << "the row is auto-sized to its one line";
    type(" word word word word");
    EXPECT_GT(g->RowHeights(1), oneLine) << "the row grows with the wrapped text";
    key(Qt::Key_Escape);

    g->SetWordWrap(false);
    // Height sizing stays on here, so WordWrap is the only difference. Clearing after the switch
    // drops whatever the first half recorded, and row 3 still has its 60 pixels.
    endRowSize.clear();
    go(2, 3);
    type("bc");
    EXPECT_TRUE(endRowSize.empty()) << "without WordWrap the row is not sized while typing";
    EXPECT_EQ(g->RowHeights(3), 60);
    key(Qt::Key_Escape);
}

TEST_F(LinesGrid, CtrlOrShiftEnterMakesRoomForTheNextLineInMultilineCells)
{
    // Without WordWrap the key-up step sizes nothing: only the Enter step does.
    g->SetWordWrap(false);
    g->SetMultilineCells(true);
    g->Navigation().SetAllowCtrlEnter(true);
    g->SizeWhileTyping().SetHeight(true);
    // Row 4 serves as a ruler: it is set to the height of two lines and read back, so the expected
    // value follows the font instead of being a fixed pixel count.
    g->SetRowHeightForLines(4, 2, g->GetTotalYOffset());
    const int twoLines = g->RowHeights(4);
    go(2, 1);
    type("ab");
    // Cleared after the typing, so that the exact count of one below belongs to the Ctrl+Enter
    // alone.
    endRowSize.clear();
    key(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(g->EditMode());
    EXPECT_EQ(g->RowHeights(1), twoLines) << "room for two lines";
    ASSERT_EQ(endRowSize.size(), 1u);
    EXPECT_EQ(endRowSize[0], 1);
    key(Qt::Key_Escape);

    // MultilineCells and AllowCtrlEnter remain on, so the height setting alone decides that row 2
    // stays as it was.
    g->SizeWhileTyping().SetHeight(false);
    go(2, 2);
    type("ab");
    endRowSize.clear();
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(g->RowHeights(2), 60) << "off, the row keeps its height";
    EXPECT_TRUE(endRowSize.empty());
    key(Qt::Key_Escape);
}

}  // namespace
