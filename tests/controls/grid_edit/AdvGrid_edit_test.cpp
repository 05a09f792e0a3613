// In-place editing of the grid control, driven headless with simulated keys, clicks and wheel turns: the text
// editor (typing, Enter, Esc, refusal, character filters, double click), the combo-list editor (opening, arrow
// keys, wheel, the open list, storing), the events with their index spaces (a hidden column before the edited one
// tells real and displayed columns apart), the editor kinds this version opens (the drop-down editors have their
// own tests, GridDropDowns_test.cpp), the editor following scrolling
// and hidden rows, and committing before a window reads the grid.
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/GridCheckBox.h"
#include "common/TestSupport.h"
#include "tests/controls/grid/RepaintRecorder.h"
#include "EditTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// One logged call; the meaning of a, b and c depends on the record. Cell events hold the column
// and row first, and combo changes add the item index and its text. KeyPress holds the character
// code, then 1 or 0 for whether GridOfSender finds the grid, then 1 or 0 for whether the Sender is
// the grid itself. Numbers left at -1 are unused.
struct Event {
    std::string what;
    int a = -1;
    int b = -1;
    int c = -1;
    QString text;
};

// A window with a grid of 6 real columns (real column 1 hidden, so real 3 is displayed 2) and 8 rows, one fixed
// row and column, every cell holding "column,row" (real column), editing on; and an edit box beside it.
class EditGrid : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(700, 420);
        g = new TZurIrovodUdav(&win);
        g->SetBounds(0, 0, 520, 260);
        g->SetColCount(6);
        g->SetRowCount(8);
        // Filled before the column is hidden, so each text names its real column. A test that
        // opens displayed column 2 on row 2 therefore expects "3,2", and a mix-up of the two index
        // spaces shows in the text.
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 6; ++c) g->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        g->HideColumn(1);
        ShowForEditing(win, *g, other);
        // A fatal assertion inside the helper returns from the helper alone, so SetUp has to check
        // for it and stop by itself.
        if (HasFatalFailure()) return;
        g->OnEditingDone = [this](TObject* s) { log.push_back({"EditingDone", s == g ? 1 : 0, -1, -1, {}}); };
        g->OnEditCellDone = [this](TObject* s, int c, int r) { log.push_back({"EditCellDone", c, r, s == g ? 1 : 0, {}}); };
        g->OnKeyPress = [this](TObject* s, QChar& k) {
            log.push_back({"KeyPress", k.unicode(), TZurIrovodUdav::GridOfSender(s) == g ? 1 : 0, s == g ? 1 : 0, {}});
        };
    }
    // The widget that would get a real key press: the open editor if it has the focus, the grid if
    // nothing has it.
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : g; }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focus(), k, m); }
    void type(const QString& s)
    {
        // The focus is looked up for each character. In type("xy") the x goes to the grid and
        // opens the editor, and the y then goes to that editor. Characters outside Latin-1 would
        // arrive as 0, so the tests type plain text.
        for (const QChar c : s) QTest::keyClick(focus(), c.toLatin1());
    }
    // Takes the displayed column, while the assertions on AllCells use the real one: go(2, 2) is
    // checked through AllCells(3, 2).
    void go(int displayedCol, int row)
    {
        g->SetRow(row);
        g->SetCol(displayedCol);
    }
    int count(const std::string& what) const
    {
        int n = 0;
        for (const Event& e : log) n += e.what == what;
        return n;
    }
    // The newest record of that name, or null if there is none. The pointer leads into log and is
    // good until the log next grows or is cleared.
    const Event* last(const std::string& what) const
    {
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->what == what) return &*it;
        return nullptr;
    }
    // Answers the same kind for each cell asked about and stays installed until it is replaced, so
    // a test can change the kind between two edits.
    void kind(TEditorType k)
    {
        g->OnGetEditorType = [k](TObject*, int, int, TEditorType& e) { e = k; };
    }
    void comboItems(const QStringList& items)
    {
        // The items are captured by value, because the handler runs long after this call has
        // returned. It clears the list before filling it, so opening an editor several times does
        // not pile up duplicates.
        g->OnGetEditorProp = [this, items](TObject*, int, int, TEditLink*) {
            g->ClearComboString();
            for (const QString& s : items) g->AddComboString(s);
        };
    }

    QWidget win;
    TZurIrovodUdav* g = nullptr;
    QLineEdit* other = nullptr;
    std::vector<Event> log;
};

// --- The text editor ------------------------------------------------------------------------------------------

TEST_F(EditGrid, TypingOpensTheEditorWithTheCharacterAndEnterCommitsWhereTheCursorStays)
{
    // Displayed column 2 holds "3,2". The x opens the editor and replaces that text as a
    // selection, and the y is added behind it.
    go(2, 2);
    type("xy");
    ASSERT_TRUE(g->EditMode());
    ASSERT_NE(g->NormalEdit(), nullptr);
    EXPECT_EQ(g->NormalEdit()->Text(), "xy") << "the typed character replaces the selected text";
    EXPECT_EQ(g->NormalEdit()->geometry().topLeft(), QPoint(g->CellRect(2, 2).Left, g->CellRect(2, 2).Top));
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode());
    EXPECT_FALSE(g->NormalEdit()->isVisible());
    EXPECT_EQ(g->AllCells(3, 2), "xy") << "real column 3 is displayed column 2";
    EXPECT_EQ(g->AllCells(2, 2), "2,2");
    EXPECT_EQ(g->Col(), 2) << "without AdvanceOnEnter the cursor stays";
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(count("EditingDone"), 1);
    EXPECT_EQ(count("EditCellDone"), 0) << "OnEditCellDone comes after the editor is torn down";
    // EditCellDone is delivered through the event queue, so it is counted before and after the
    // queue has run: 0 and then 1.
    QCoreApplication::processEvents();
    ASSERT_EQ(count("EditCellDone"), 1);
    EXPECT_EQ(last("EditCellDone")->a, 3) << "the real column";
    EXPECT_EQ(last("EditCellDone")->b, 2);
    const Event* kp = last("KeyPress");
    ASSERT_NE(kp, nullptr);
    EXPECT_EQ(kp->a, 13) << "Enter reaches the grid's OnKeyPress";
    EXPECT_EQ(kp->c, 1) << "with the grid as Sender";
}

// The editor's text sits as the cell's resolved alignment says: the grid's default, a number under
// AutoNumAlign, the cell's own alignment.
TEST_F(EditGrid, TheEditorAlignsItsTextAsTheCellShowsIt)
{
    // The field h is the expected horizontal alignment of the editor. The field right is the
    // expected answer of VAlign, true for the two right-aligned cases and false for the
    // left-aligned and the centred one.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        Qt::Alignment h;
        bool right;
    };
    const Case cases[] = {
        {"plain", [] {}, Qt::AlignLeft, false},
        {"DefaultAlignment", [this] { g->SetDefaultAlignment(taRightJustify); }, Qt::AlignRight, true},
        {"AutoNumAlign", [this] { g->SetAutoNumAlign(true); g->SetCells(3, 2, "125"); }, Qt::AlignRight, true},
        // Last: the cell's own alignment outranks the others from now on.
        {"centred cell", [this] { g->SetAlignments(3, 2, taCenter); }, Qt::AlignHCenter, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two grid-wide settings go back to their plain values before each case, so a case
        // sees nothing but its own change. The alignment of the single cell is not reset, which is
        // why that case has to come last.
        g->SetDefaultAlignment(taLeftJustify);
        g->SetAutoNumAlign(false);
        c.setUp();
        go(2, 2);
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        // The mask drops the vertical bits, which would otherwise make the comparison fail.
        EXPECT_EQ(g->NormalEdit()->alignment() & Qt::AlignHorizontal_Mask, c.h);
        EXPECT_EQ(g->NormalEdit()->VAlign(), c.right);
        key(Qt::Key_Escape);
    }
}

TEST_F(EditGrid, F2AndEnterOpenTheEditorOnTheCurrentCellAndAClickOnTheCurrentCellToo)
{
    // Displayed column 3 is real column 4, hence the text "4,3" in the editor.
    go(3, 3);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    EXPECT_EQ(g->NormalEdit()->Text(), "4,3");
    key(Qt::Key_Escape);
    EXPECT_FALSE(g->EditMode());
    // Enter has two roles: with no editor open it opens one, and with an editor open it commits.
    // The Esc before it makes sure the first role is the one tried.
    key(Qt::Key_Return);
    EXPECT_TRUE(g->EditMode()) << "Enter on a closed cell opens its editor";
    key(Qt::Key_Escape);
    const TRect R = g->CellRect(3, 3);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Left + 5, R.Top + 5));
    EXPECT_TRUE(g->EditMode()) << "a click on the current cell opens its editor";
    key(Qt::Key_Escape);
    const TRect R2 = g->CellRect(4, 4);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R2.Left + 5, R2.Top + 5));
    EXPECT_FALSE(g->EditMode()) << "a click on another cell only moves there";
    EXPECT_EQ(g->Col(), 4);
    // Without DirectEdit it takes one click to reach a cell and another to edit it. With it, a
    // single click on the not yet current cell at displayed column 2, row 5 does both.
    g->MouseActions().SetDirectEdit(true);
    const TRect R3 = g->CellRect(2, 5);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R3.Left + 5, R3.Top + 5));
    EXPECT_TRUE(g->EditMode()) << "with DirectEdit the first click edits";
    EXPECT_EQ(g->NormalEdit()->Text(), "3,5");
}

// The editors read and store a cell through the library grid's edit-text steps: OnGetEditText answers the text
// an editor opens with (a covered cell's is its base cell's), OnSetEditText hears each stored text.
TEST_F(EditGrid, TheEditorOpensWithOnGetEditTextsAnswerAndItsStoreFiresOnSetEditText)
{
    std::vector<QString> seen;
    // The text comes by reference, so the appended mark changes what the editor opens with: "3,2"
    // becomes "3,2!". The record is made before the change and so shows the text the grid offered.
    g->OnGetEditText = [&](TObject* s, int c, int r, QString& v) {
        EXPECT_EQ(s, g);
        seen.push_back(QStringLiteral("get %1,%2 %3").arg(c).arg(r).arg(v));
        v += QLatin1Char('!');
    };
    g->OnSetEditText = [&](TObject* s, int c, int r, const QString& v) {
        EXPECT_EQ(s, g);
        seen.push_back(QStringLiteral("set %1,%2 %3").arg(c).arg(r).arg(v));
    };
    // Searches all the records, since a store may be surrounded by further reads. Where the order
    // matters, the test looks at the first record instead.
    auto saw = [&](const QString& e) { return std::find(seen.begin(), seen.end(), e) != seen.end(); };
    go(2, 2);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    EXPECT_EQ(g->NormalEdit()->Text(), "3,2!");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "get 2,2 3,2") << "displayed column 2 holds real column 3";
    seen.clear();
    // Nothing was typed, yet Enter stores the editor's text, so the mark added on opening ends up
    // in the cell.
    key(Qt::Key_Return);
    EXPECT_EQ(g->AllCells(3, 2), "3,2!") << "the editor's text is stored";
    EXPECT_TRUE(saw("set 2,2 3,2!"));

    // A covered cell edits its base cell.
    g->MergeCells(4, 4, 2, 1);
    seen.clear();
    // Displayed column 4 is real column 5, the covered half of the merged pair. The edit is
    // redirected to real column 4, which the two events report as displayed column 3.
    go(4, 4);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    EXPECT_EQ(g->NormalEdit()->Text(), "4,4!");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "get 3,4 4,4") << "the base cell, real column 4, displayed 3";
    seen.clear();
    key(Qt::Key_Return);
    EXPECT_EQ(g->AllCells(4, 4), "4,4!");
    EXPECT_TRUE(saw("set 3,4 4,4!"));
}

TEST_F(EditGrid, EnterWithAdvanceOnEnterCommitsAndMovesOnAsNavigationSays)
{
    // The cursor stands at displayed column 2, so Enter leads to displayed 3, which is real column
    // 4 and opens with "4,2".
    g->Navigation().SetAdvanceOnEnter(true);
    go(2, 2);
    type("a");
    key(Qt::Key_Return);
    EXPECT_EQ(g->AllCells(3, 2), "a");
    EXPECT_EQ(g->Col(), 3) << "left to right: the next displayed column";
    EXPECT_EQ(g->Row(), 2);
    EXPECT_TRUE(g->EditMode()) << "AdvanceAutoEdit opens the next cell's editor";
    EXPECT_EQ(g->NormalEdit()->Text(), "4,2");
    key(Qt::Key_Escape);
    // From the last column to the first normal column of the next row.
    go(4, 2);
    type("b");
    // The five displayed columns run from 0 to 4 and column 0 is fixed. Advancing from column 4
    // therefore wraps to column 1 and goes from row 2 to row 3.
    key(Qt::Key_Return);
    EXPECT_EQ(g->AllCells(5, 2), "b");
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->Row(), 3);
    key(Qt::Key_Escape);
    // Top to bottom.
    g->Navigation().SetAdvanceDirection(adTopBottom);
    // With the other direction Enter keeps the column and goes one row down, from row 4 to row 5.
    go(2, 4);
    type("c");
    key(Qt::Key_Return);
    EXPECT_EQ(g->AllCells(3, 4), "c");
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 5);
}

TEST_F(EditGrid, EscRestoresTheCellAndUpDownCommitAndMove)
{
    go(2, 3);
    type("zz");
    EXPECT_EQ(g->AllCells(3, 3), "zz") << "typed text goes into the cell while typing";
    key(Qt::Key_Escape);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->AllCells(3, 3), "3,3") << "Esc restores the text the cell held";
    // The first character after Esc opens a new editor on the same cell, now holding its restored
    // text, and replaces that text.
    type("q");
    // Down commits "q" to row 3 and moves to row 4 without opening an editor there. The next typed
    // character is what opens one.
    key(Qt::Key_Down);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->AllCells(3, 3), "q");
    EXPECT_EQ(g->Row(), 4);
    type("w");
    key(Qt::Key_Up);
    EXPECT_EQ(g->AllCells(3, 4), "w");
    EXPECT_EQ(g->Row(), 3);
}

TEST_F(EditGrid, ARefusedValueKeepsTheEditorOpenWithTheValidatedText)
{
    std::vector<Event> validated;
    // Two ways to refuse are tried. "bad" is refused unchanged, and the cell keeps its old text.
    // "fix" is rewritten to "fixed" and refused as well; then the rewritten text goes into both
    // the cell and the editor, which still stays open.
    g->OnCellValidate = [&](TObject*, int c, int r, QString& v, bool& ok) {
        validated.push_back({"Validate", c, r, -1, v});
        if (v == "bad") ok = false;
        if (v == "fix") {
            v = "fixed";
            ok = false;
        }
    };
    go(2, 2);
    type("bad");
    key(Qt::Key_Return);
    ASSERT_EQ(validated.size(), 1u);
    EXPECT_EQ(validated[0].a, 3) << "OnCellValidate gets the real column";
    EXPECT_EQ(validated[0].b, 2);
    EXPECT_TRUE(g->EditMode()) << "a refusal keeps the editor open";
    EXPECT_TRUE(g->NormalEdit()->isVisible());
    EXPECT_EQ(g->NormalEdit()->Text(), "bad") << "with FNewCellText";
    EXPECT_EQ(g->NewCellText(), "bad");
    EXPECT_EQ(g->AllCells(3, 2), "3,2") << "the cell keeps its old text";
    EXPECT_FALSE(g->LastValidation());
    EXPECT_EQ(count("EditingDone"), 1) << "the editor leaves its cell on the way back and reports it";
    EXPECT_EQ(g->Col(), 2);
    // A handler that changes the value and refuses it leaves its value.
    g->NormalEdit()->SetText("fix");
    key(Qt::Key_Return);
    EXPECT_TRUE(g->EditMode());
    EXPECT_EQ(g->NormalEdit()->Text(), "fixed");
    EXPECT_EQ(g->AllCells(3, 2), "fixed");
    // An accepted value closes.
    g->NormalEdit()->SetText("good");
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->AllCells(3, 2), "good");
    // One EditingDone for each of the three presses of Enter, the two refused ones included. Code
    // that hears this event cannot take it as proof that the edit was accepted.
    EXPECT_EQ(count("EditingDone"), 3);
}

TEST_F(EditGrid, CommitInplaceEditAndLosingTheFocusCommitTheOpenEditor)
{
    go(2, 2);
    type("one");
    // The return value says whether the grid is free of an open edit: true after a commit and also
    // when nothing was open, false when validation refused the value.
    EXPECT_TRUE(g->CommitInplaceEdit());
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->AllCells(3, 2), "one");
    EXPECT_TRUE(g->CommitInplaceEdit()) << "nothing open: nothing to do";
    go(3, 2);
    type("two");
    other->setFocus();
    EXPECT_FALSE(g->EditMode()) << "losing the focus commits";
    EXPECT_EQ(g->AllCells(4, 2), "two");
    // Two edits were ended, one by the call and one by the loss of focus. The call made with
    // nothing open reported none.
    EXPECT_EQ(count("EditingDone"), 2);
    // A refusal: the editor stays open and the call says so.
    g->SetFocus();
    // The handler is installed after the first two edits, so those are not validated by it. It
    // refuses the text "no" and accepts any other.
    g->OnCellValidate = [](TObject*, int, int, QString& v, bool& ok) { ok = v != "no"; };
    go(2, 3);
    type("no");
    EXPECT_FALSE(g->CommitInplaceEdit());
    EXPECT_TRUE(g->EditMode());
    EXPECT_EQ(g->NormalEdit()->Text(), "no");
    EXPECT_EQ(g->AllCells(3, 3), "3,3");
}

TEST_F(EditGrid, DoubleClicksFireOnDblClickCellWithTheDisplayedColumn)
{
    std::vector<Event> clicks;
    // This event passes the row before the column, the reverse of the cell events logged in SetUp,
    // so a is the row here.
    g->OnDblClickCell = [&](TObject* s, int r, int c) { clicks.push_back({"Dbl", r, c, s == g ? 1 : 0, {}}); };
    const TRect R = g->CellRect(2, 4);
    QTest::mouseDClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Left + 5, R.Top + 5));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].a, 4) << "row first";
    EXPECT_EQ(clicks[0].b, 2) << "the displayed column";
    EXPECT_EQ(clicks[0].c, 1);
    go(2, 4);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    // Sent to the editor lying over the cell. The grid must report the same cell and itself as
    // Sender, so a handler needs no special case for an open editor.
    QTest::mouseDClick(g->NormalEdit(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].a, 4);
    EXPECT_EQ(clicks[1].b, 2);
    EXPECT_EQ(clicks[1].c, 1) << "the editor fires it with the grid as Sender";
}

TEST_F(EditGrid, EditOnDblClickOnlyOpensOnlyOnADoubleClick)
{
    g->MouseActions().SetEditOnDblClickOnly(true);
    go(2, 3);
    const TRect R = g->CellRect(2, 3);
    // The cell is already current, so without EditOnDblClickOnly this single click would open its
    // editor.
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Left + 5, R.Top + 5));
    EXPECT_FALSE(g->EditMode());
    QTest::mouseDClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Left + 5, R.Top + 5));
    EXPECT_TRUE(g->EditMode());
    type("d");
    key(Qt::Key_Return);
    EXPECT_EQ(g->AllCells(3, 3), "d");
    // Part of an edit's end runs from the event queue, so the queue is emptied before the option
    // is looked at.
    QCoreApplication::processEvents();
    EXPECT_FALSE(g->Options().Contains(Grids::goEditing)) << "the next edit again needs a double click";
}

// --- Character filters ----------------------------------------------------------------------------------------

TEST_F(EditGrid, CharacterFiltersPerEditorKind)
{
    // The separators are read from the running program's settings, so the float cases hold
    // whatever characters the locale uses.
    const QString dec(GetDecimalSeparator());
    const QString thou(GetThousandSeparator());
    // The field start is the cell's text when the editor opens, and beeps is how many characters
    // are turned down audibly. The float kinds drop some characters without a beep, so the count
    // is checked as well as the text.
    struct Case {
        const char* name;
        TEditorType kind;
        QString start;
        QString typed;
        QString expected;
        int beeps;
    };
    // Traced for "-1-2a" in a numeric cell: the first minus stands at the start and is taken, 1 is
    // taken, the second minus is refused with a beep, 2 is taken and the letter is refused with a
    // beep. That leaves "-12" and 2 beeps.
    const std::vector<Case> cases = {
        {"normal passes", edNormal, "", "a-1.,Z", "a-1.,Z", 0},
        {"password passes", edPassword, "", "Secret1", "Secret1", 0},
        {"numeric: digits and one leading minus", edNumeric, "", "-1-2a", "-12", 2},
        {"numeric: minus only at the start", edNumeric, "5", "-", "5", 1},
        {"positive numeric never takes a minus", edPositiveNumeric, "", "-12a", "12", 2},
        {"float: one decimal separator, no thousand separator, letters dropped silently", edFloat, "",
         "1" + dec + "2" + dec + "3" + thou + "x", "1" + dec + "23", 0},
        {"float: a misplaced minus beeps", edFloat, "", "1-", "1", 1},
        {"positive float: no minus", edPositiveFloat, "", "-5", "5", 0},
        {"capital", edCapital, "", "ab", "AB", 0},
        {"upper case", edUpperCase, "", "xY", "XY", 0},
        {"lower case", edLowerCase, "", "AbC", "abc", 0},
        {"mixed case rewrites the whole text", edMixedCase, "", "hello world", ToMixedCase("hello world"), 0},
        {"valid characters", edValidChars, "", "1aF9g", "1F9", 2},
    };
    g->SetValidChars("0123456789ABCDEF");
    // The typed characters must be added to the start text, not replace it. With the text
    // selected, the minus typed at "5" would replace the digit and be accepted.
    g->Navigation().SetEditSelectAll(false);
    for (const Case& c : cases) {
        kind(c.kind);
        g->SetCells(3, 5, c.start);
        go(2, 5);
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode()) << c.name;
        // The beep counter is shared and keeps running across cases and tests, so only the
        // difference from this point on means anything.
        const int beeps = TCustomMaskEdit::BeepCount();
        type(c.typed);
        EXPECT_EQ(g->NormalEdit()->Text(), c.expected) << c.name;
        EXPECT_EQ(TCustomMaskEdit::BeepCount() - beeps, c.beeps) << c.name;
        EXPECT_EQ(g->NormalEdit()->PasswordMode(), c.kind == edPassword) << c.name;
        key(Qt::Key_Escape);
        ASSERT_FALSE(g->EditMode()) << c.name;
    }
}

TEST_F(EditGrid, PasteFollowsTheKindAndDropsATrailingLineBreak)
{
    // With nothing selected on opening, the paste is added to the "1" already there: "23" with its
    // line break dropped gives "123".
    g->Navigation().SetEditSelectAll(false);
    kind(edNumeric);
    g->SetCells(3, 5, "1");
    go(2, 5);
    key(Qt::Key_F2);
    QApplication::clipboard()->setText("23\r\n");
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->NormalEdit()->Text(), "123");
    QApplication::clipboard()->setText("4x");
    // The digit in "4x" is not salvaged. The paste is judged as one piece, so the editor still
    // holds "123".
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->NormalEdit()->Text(), "123") << "a paste that is no number is refused whole";
    key(Qt::Key_Escape);
}

// A "-" typed over a selection that starts at 0 replaces it, as one typed at the caret at 0 would.
TEST_F(EditGrid, ANumericCellTakesAMinusOverASelectionFromTheStart)
{
    kind(edNumeric);
    // Here the whole text must be selected on opening, unlike in the filter test, because the
    // selection is what brings the insertion point to 0.
    g->Navigation().SetEditSelectAll(true);
    g->SetCells(3, 5, "12");
    go(2, 5);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    ASSERT_EQ(g->NormalEdit()->SelText(), "12");
    const int beeps = TCustomMaskEdit::BeepCount();
    type("-");
    EXPECT_EQ(g->NormalEdit()->Text(), "-");
    EXPECT_EQ(TCustomMaskEdit::BeepCount(), beeps);
    key(Qt::Key_Escape);
}

// With AdvanceAuto and AdvanceOnEnter the character that fills the text up to MaxEditLength moves the cursor
// on as Enter does.
TEST_F(EditGrid, TheCharacterThatFillsTheTextAdvancesWithAdvanceAuto)
{
    g->Navigation().SetAdvanceOnEnter(true);
    g->Navigation().SetAdvanceAuto(true);
    // The limit is three characters: after "ab" the editor is still open on its cell, and the "c"
    // brings the length to 3 and triggers the move.
    g->SetMaxEditLength(3);
    go(2, 2);
    type("ab");
    ASSERT_TRUE(g->EditMode());
    EXPECT_EQ(g->Col(), 2) << "not full yet";
    type("c");
    EXPECT_EQ(g->AllCells(3, 2), "abc");
    EXPECT_EQ(g->Col(), 3) << "moved on as after Enter";
    EXPECT_EQ(g->Row(), 2);
    // The advance may have opened an editor on the next cell; it is closed so that the second half
    // starts from a plain cursor.
    if (g->EditMode()) key(Qt::Key_Escape);
    // Without AdvanceAuto a full text just stays.
    g->Navigation().SetAdvanceAuto(false);
    go(2, 3);
    type("xyz");
    EXPECT_EQ(g->Col(), 2);
    EXPECT_TRUE(g->EditMode());
    key(Qt::Key_Escape);
}

// Mirrored, the text editor keeps off the grid line on the cell's left: one pixel right, one narrower.
TEST_F(EditGrid, ARightToLeftTextEditorSitsOnePixelRightOfTheCellsLeftEdge)
{
    g->SetBiDiMode(bdRightToLeft);
    go(2, 2);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    const TRect R = g->CellRect(2, 2);
    const QRect e = g->NormalEdit()->geometry();
    EXPECT_EQ(e.left(), R.Left + 1);
    // The left edge moves in by one and the right edge stays. For a cell from 100 to 164 the
    // editor starts at 101 with width 62, against 100 with width 63 when not mirrored, and both
    // end at 163.
    EXPECT_EQ(e.width(), R.Right - R.Left - 2);
    EXPECT_EQ(e.top(), R.Top);
    key(Qt::Key_Escape);
    // The same cell is opened again unmirrored, which shows that the offset belongs to the mode
    // and not to the cell.
    g->SetBiDiMode(bdLeftToRight);
    go(2, 2);
    key(Qt::Key_F2);
    EXPECT_EQ(g->NormalEdit()->geometry().left(), g->CellRect(2, 2).Left);
    EXPECT_EQ(g->NormalEdit()->geometry().width(), g->CellRect(2, 2).Right - g->CellRect(2, 2).Left - 1);
    key(Qt::Key_Escape);
}

// Left released at the start of the text in the first normal column walks out of the editor to the end of the
// row above; a value the validation refuses is put back, and the cursor walks on all the same.
TEST_F(EditGrid, ACursorWalkToTheLeftMovesOnAlsoWhenTheValueIsRefused)
{
    g->Navigation().SetCursorWalkEditor(true);
    // With this off the cursor arrives in the next cell without opening its editor, which the
    // EditMode check below relies on.
    g->Navigation().SetCursorWalkAlwaysEdit(false);
    g->Navigation().SetEditSelectAll(false);
    g->OnCellValidate = [](TObject*, int, int, QString& v, bool& ok) { ok = v != "bad"; };
    struct Case {
        const char* typed;
        QString kept;
    };
    for (const Case& c : {Case{"ok", "ok"}, Case{"bad", "2,3"}}) {
        SCOPED_TRACE(c.typed);
        // Puts the original text back, since the accepted case has just stored "ok" in this cell.
        // The refused case needs "2,3" to be there to be restored.
        g->SetCells(2, 3, "2,3");
        go(1, 3);
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        g->NormalEdit()->SetText(c.typed);
        // The walk to the left starts at the beginning of the text, so the caret is put there
        // first.
        g->NormalEdit()->setCursorPosition(0);
        // Only the release reaches the editor (the key went down before it opened): the walk is the key-up's.
        QTest::keyRelease(focus(), Qt::Key_Left);
        // From displayed column 1 on row 3 the cursor goes to displayed column 4 on row 2, with
        // the accepted and with the refused text alike.
        EXPECT_EQ(g->Col(), 4) << "the last displayed column";
        EXPECT_EQ(g->Row(), 2);
        EXPECT_EQ(g->AllCells(2, 3), c.kept) << "real column 2 is displayed column 1";
        EXPECT_FALSE(g->EditMode());
        if (g->EditMode()) key(Qt::Key_Escape);
    }
}

// The focus leaving for no widget at all (the window losing it) validates and ends the edit as any focus loss
// to another window does.
TEST_F(EditGrid, TheFocusGoingNowhereCommitsTheTextEditor)
{
    go(2, 4);
    type("gone");
    ASSERT_TRUE(g->EditMode());
    // No other widget takes the focus here, unlike in the test that focuses the edit box. The
    // assertion after it makes sure this really is the case being tried.
    g->NormalEdit()->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->AllCells(3, 4), "gone");
    EXPECT_EQ(count("EditingDone"), 1);
}

// An edDataCheckBox cell opens an edit that shows no editor (its box is toggled in the cell): unlike edNone,
// which refuses, the edit is open and ends with the end-of-edit events.
TEST_F(EditGrid, ADataCheckBoxCellOpensAnEditWithoutAnEditorUnlikeEdNone)
{
    kind(edNone);
    go(2, 2);
    key(Qt::Key_F2);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->CellCache(), "3,2") << "the cache still holds the cell's text";
    kind(edDataCheckBox);
    key(Qt::Key_F2);
    EXPECT_TRUE(g->EditMode());
    EXPECT_FALSE(g->NormalEdit() && g->NormalEdit()->isVisible());
    // No editor widget is on screen that could take a closing key, so the edit is ended by a call.
    g->HideInplaceEdit();
    EXPECT_FALSE(g->EditMode());
    // This one event belongs to the check-box edit. The refused edNone attempt before it never
    // began an edit and reported none.
    EXPECT_EQ(count("EditingDone"), 1);
    EXPECT_EQ(g->AllCells(3, 2), "3,2");
}

// Controls embedded in cells are gathered from the columns 0 to ColCount - 1: with a column hidden, a control
// in the last real column is not among them and stays as it is.
TEST_F(EditGrid, TheCellControlListIsGatheredOverTheDisplayedColumnCount)
{
    auto* inside = new QWidget(g);
    auto* beyond = new QWidget(g);
    // Both start hidden, so a visible control afterwards has been shown by the update and not by
    // default.
    inside->hide();
    beyond->hide();
    g->CellProperties(4, 3)->SetControl(inside);
    g->CellProperties(5, 3)->SetControl(beyond);
    g->CellControlsUpdate(true);
    EXPECT_TRUE(inside->isVisible());
    // Real column 4 is displayed column 3. The control begins one pixel to the left of and above
    // the cell's rectangle.
    EXPECT_EQ(inside->geometry().topLeft(), QPoint(g->CellRect(3, 3).Left - 1, g->CellRect(3, 3).Top - 1));
    // Hiding one of the six columns leaves ColCount at 5, so the columns gathered are 0 to 4.
    EXPECT_FALSE(beyond->isVisible()) << "real column 5 is not below ColCount (5)";
}

namespace {

// Asks the grid's can-show-editor step, as the library grid does before it shows its text editor.
class AskingGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    // Gives the test a public way to call the step with an editor already open.
    bool AskCanEditShow() { return CanEditShow(); }
};

}  // namespace

// While an edit is open the step answers what the library grid answers: an open special editor is not
// refused a second time.
TEST(EditorQuery, WithASpecialEditorOpenTheStepAnswersAsTheLibraryGrid)
{
    QWidget win;
    win.resize(600, 300);
    // The grid is created by hand because the EditGrid fixture always makes a plain grid, which
    // lacks the asking method.
    auto* g = new AskingGrid(&win);
    g->SetBounds(0, 0, 520, 260);
    g->SetColCount(4);
    g->SetRowCount(6);
    QLineEdit* other = nullptr;
    ShowForEditing(win, *g, other);
    if (testing::Test::HasFatalFailure()) return;
    g->OnGetEditorType = [](TObject*, int, int, TEditorType& e) { e = edComboList; };
    g->AddComboString("a");
    g->SetRow(2);
    g->SetCol(2);
    g->SetFocus();
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    ASSERT_TRUE(g->EditCombo()->isVisible());
    EXPECT_TRUE(g->AskCanEditShow());
    g->HideInplaceEdit();
    EXPECT_FALSE(g->EditMode());
}

// --- The combo-list editor --------------------------------------------------------------------------------------

TEST_F(EditGrid, AComboListCellOpensItsListAndArrowsAndTheWheelWalkIt)
{
    kind(edComboList);
    comboItems({"Alpha", "Beta", "Gamma"});
    std::vector<Event> changes;
    g->OnComboChange = [&](TObject* s, int c, int r, int i, const QString& t) {
        changes.push_back({"Combo", c, r, i, t});
        EXPECT_EQ(s, g);
    };
    g->SetCells(3, 2, "Beta");
    go(2, 2);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    TGridCombo* combo = g->EditCombo();
    ASSERT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->Style(), csDropDownList);
    EXPECT_EQ(combo->ItemIndex(), 1) << "the item of the cell text";
    // Opening on a text found in the list reports nothing. A text that is no item does report a
    // change on opening, as a later test shows.
    EXPECT_TRUE(changes.empty()) << "the cell text is an item: no change on opening";
    EXPECT_EQ(g->EditCtrl(), combo);
    EXPECT_FALSE(g->NormalEdit() && g->NormalEdit()->isVisible()) << "no text editor over the combo";
    key(Qt::Key_Down);
    EXPECT_EQ(combo->ItemIndex(), 2);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().a, 3) << "OnComboChange gets the real column, column before row";
    EXPECT_EQ(changes.back().b, 2);
    EXPECT_EQ(changes.back().c, 2);
    EXPECT_EQ(changes.back().text, "Gamma");
    // The wheel: towards the user the next item (none after the last), away the previous one.
    const auto wheel = [&](int delta) {
        // A vertical turn of 120 is one notch of a usual wheel in Qt's units. The event is sent
        // directly and handled before the call returns, so the index can be checked at once.
        QWheelEvent ev(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &ev);
    };
    wheel(-120);
    EXPECT_EQ(combo->ItemIndex(), 2) << "the last item stays";
    wheel(120);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(changes.back().a, 3);
    EXPECT_EQ(changes.back().c, 1);
    EXPECT_EQ(changes.back().text, "Beta");
    // The open list: Down and Enter choose and commit.
    combo->SetDroppedDown(true);
    EXPECT_TRUE(combo->DroppedDown());
    // The open list has a view of its own that takes the keys. The selection stands at Beta after
    // the wheel, so Down leads to Gamma and Enter chooses it.
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_FALSE(g->EditMode());
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(g->AllCells(3, 2), "Gamma") << "the chosen text is stored";
    EXPECT_EQ(count("EditingDone"), 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(count("EditCellDone"), 1);
    EXPECT_EQ(last("EditCellDone")->a, 3);
    EXPECT_EQ(last("EditCellDone")->b, 2);
}

// With DirectComboClose the list's closing ends the edit with the selected item as the cell's text (not a text
// typed before the list opened), reported through OnComboChange; OnComboCloseUp follows either way.
TEST_F(EditGrid, DirectComboCloseStoresTheSelectedItemWhenTheListCloses)
{
    kind(edComboEdit);
    comboItems({"Alpha", "Beta"});
    std::vector<Event> changes;
    g->OnComboChange = [&](TObject*, int c, int r, int i, const QString& t) { changes.push_back({"Combo", c, r, i, t}); };
    int closeUps = 0;
    g->OnComboCloseUp = [&](TObject*, int, int) { ++closeUps; };
    // The option is tried off first and then on. The same closing of the list has to raise
    // OnComboCloseUp once in both rounds, while only the second round must end the edit and store.
    for (const bool direct : {false, true}) {
        SCOPED_TRACE(direct);
        g->MouseActions().SetDirectComboClose(direct);
        g->SetCells(3, 2, "Beta");
        go(2, 2);
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        TGridCombo* combo = g->EditCombo();
        combo->SetItemIndex(1);
        // The selected item and the visible text are made to differ on purpose, so the stored
        // value shows which of the two was used.
        combo->lineEdit()->setText("zz");
        ASSERT_EQ(combo->ItemIndex(), 1) << "the edit's text alone keeps the selected item";
        changes.clear();
        closeUps = 0;
        combo->SetDroppedDown(true);
        // The list is closed with Esc, without choosing anything. With the option on, even this
        // stores the selected item.
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        EXPECT_EQ(closeUps, 1);
        if (!direct) {
            if (g->EditMode()) key(Qt::Key_Escape);
            continue;
        }
        EXPECT_FALSE(g->EditMode());
        EXPECT_EQ(g->AllCells(3, 2), "Beta") << "the selected item, not the typed text";
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes[0].c, 1);
        EXPECT_EQ(changes[0].text, "Beta");
    }
    g->MouseActions().SetDirectComboClose(false);
}

TEST_F(EditGrid, AComboCellWhoseTextIsNoItemSelectsTheFirstAndEscRestores)
{
    kind(edComboList);
    comboItems({"Alpha", "Beta"});
    std::vector<Event> changes;
    g->OnComboChange = [&](TObject*, int c, int r, int i, const QString& t) { changes.push_back({"Combo", c, r, i, t}); };
    // "Zeta" is not among the items, so opening falls back to index 0. That counts as a change and
    // is reported, although the user has chosen nothing.
    g->SetCells(3, 4, "Zeta");
    go(2, 4);
    key(Qt::Key_F2);
    TGridCombo* combo = g->EditCombo();
    EXPECT_EQ(combo->ItemIndex(), 0);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].a, 3);
    EXPECT_EQ(changes[0].b, 4);
    EXPECT_EQ(changes[0].c, 0);
    EXPECT_EQ(changes[0].text, "Alpha");
    key(Qt::Key_Down);
    // Neither the fallback to the first item nor the step down to "Beta" has touched the cell for
    // good, so Esc leaves "Zeta" there.
    key(Qt::Key_Escape);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->AllCells(3, 4), "Zeta") << "Esc keeps the stored value";
    // A preselection wins over the first item.
    changes.clear();
    // The cell still holds "Zeta", so without this preselection the combo would start at index 0
    // again. With it the start is at 1 and no change is reported, yet Enter stores "Beta".
    g->SetComboSelection(1);
    key(Qt::Key_F2);
    EXPECT_EQ(g->EditCombo()->ItemIndex(), 1);
    EXPECT_TRUE(changes.empty());
    key(Qt::Key_Return);
    EXPECT_EQ(g->AllCells(3, 4), "Beta");
}

TEST_F(EditGrid, TheComboPassesTypedKeysToOnKeyPressWithASenderThatLeadsToTheGrid)
{
    kind(edComboList);
    comboItems({"Alpha", "Beta", "Gamma"});
    go(2, 2);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditCombo()->hasFocus());
    // Emptied so that the record found afterwards belongs to the typed letter and not to the
    // opening of the editor.
    log.clear();
    type("g");
    const Event* kp = last("KeyPress");
    ASSERT_NE(kp, nullptr);
    EXPECT_EQ(kp->a, 'g');
    EXPECT_EQ(kp->b, 1) << "GridOfSender resolves the combo to its grid";
    EXPECT_EQ(kp->c, 0) << "the Sender is the combo itself";
    EXPECT_EQ(g->EditCombo()->ItemIndex(), 2) << "the typed letter chose Gamma";
    key(Qt::Key_Return);
    EXPECT_EQ(g->AllCells(3, 2), "Gamma");
}

TEST_F(EditGrid, AComboValueRefusedByValidationKeepsTheComboOpen)
{
    kind(edComboList);
    comboItems({"Alpha", "Beta"});
    g->OnCellValidate = [](TObject*, int, int, QString& v, bool& ok) { ok = v != "Beta"; };
    g->SetCells(3, 2, "Alpha");
    go(2, 2);
    key(Qt::Key_F2);
    // Moves from "Alpha" to "Beta", the one value the handler refuses. The cell keeps "Alpha"
    // while the combo still shows the refused choice.
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_TRUE(g->EditMode());
    EXPECT_TRUE(g->EditCombo()->isVisible());
    EXPECT_EQ(g->EditCombo()->Text(), "Beta");
    EXPECT_EQ(g->AllCells(3, 2), "Alpha");
    key(Qt::Key_Escape);
    EXPECT_EQ(g->AllCells(3, 2), "Alpha");
    EXPECT_FALSE(g->EditMode());
}

TEST_F(EditGrid, WithComboGetUpDownOffTheTextLandsInTheEditedCell)
{
    // With the option off, Down is not used for walking the items: it commits the edit and moves
    // the cursor. The text has to be stored in the cell being left, row 2, and row 3 must keep its
    // own.
    g->Navigation().SetComboGetUpDown(false);
    kind(edComboEdit);
    comboItems({"Alpha", "Beta"});
    go(2, 2);
    key(Qt::Key_F2);
    ASSERT_EQ(g->EditCombo()->Style(), csDropDown);
    g->EditCombo()->SetText("typed");
    key(Qt::Key_Down);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->AllCells(3, 2), "typed");
    EXPECT_EQ(g->AllCells(3, 3), "3,3");
}

// The text editor's kinds put the typed text into the cell while typing, except the valid-characters kind,
// whose cell takes the text when the edit ends.
TEST_F(EditGrid, TypedTextReachesTheCellWhileTypingExceptInAValidCharactersCell)
{
    g->SetValidChars("0123456789ABCDEF");
    g->Navigation().SetEditSelectAll(false);
    const struct {
        TEditorType kind;
        // True if the cell is expected to follow each typed character. With "7" in the cell and
        // "1" typed, a live kind reads "71" before Enter and the valid-characters kind still reads
        // "7"; after Enter both read "71".
        bool live;
    } cases[] = {{edNormal, true}, {edUpperCase, true}, {edNumeric, true}, {edValidChars, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        kind(c.kind);
        g->SetCells(3, 3, "7");
        go(2, 3);
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        type("1");
        EXPECT_EQ(g->AllCells(3, 3), c.live ? "71" : "7");
        key(Qt::Key_Return);
        EXPECT_FALSE(g->EditMode());
        EXPECT_EQ(g->AllCells(3, 3), "71") << "the edit's end stores the text";
    }
}

// --- Editor kinds -------------------------------------------------------------------------------------------------

TEST_F(EditGrid, EveryEditorKindIsDecidedAndOnlyTheKindsWithAnEditorOpenOne)
{
    const std::vector<TEditorType> textKinds = {edNormal,    edNumeric,   edPositiveNumeric, edFloat,
                                                edCapital,   edMixedCase, edPassword,        edLowerCase,
                                                edUpperCase, edValidChars, edPositiveFloat};
    // Goes through the kinds by number up to EditorTypeCount, so a newly added kind is covered too
    // and fails here until it has been placed in one of the groups.
    for (int i = 0; i < EditorTypeCount; ++i) {
        const auto k = static_cast<TEditorType>(i);
        const bool text = std::find(textKinds.begin(), textKinds.end(), k) != textKinds.end();
        const bool combo = k == edComboEdit || k == edComboList;
        const bool dropDown = k == edTrackbarDropDown || k == edMemoDropDown || k == edCalculatorDropDown ||
                              k == edTimePickerDropDown || k == edDetailDropDown || k == edImagePickerDropDown ||
                              k == edGridDropDown || k == edColorPickerDropDown || k == edAdvGridDropDown;
        // Kinds that open an edit without being text, combo or drop-down editors. Each has its own
        // way of showing and ending, handled further down in the loop.
        const bool own = k == edCustom || k == edRichEdit || k == edCheckBox;
        // The spin, edit-button, unit, button and date/time kinds (AdvGrid_speceditors_test.cpp walks them).
        const bool special = TZurIrovodUdav::SpecEditorKind(k);
        EXPECT_EQ(TZurIrovodUdav::IsDropDownEditorKind(k), dropDown) << "kind " << i;
        // The static answer is checked against the groups first, then the same expectation is
        // checked on a live grid. The data check box is the one kind where the two differ: it
        // begins an edit although it has no editor to open.
        EXPECT_EQ(TZurIrovodUdav::EditorKindOpens(k), text || combo || dropDown || own || special) << "kind " << i;
        kind(k);
        go(2, 3);
        key(Qt::Key_F2);
        // A data check-box cell opens an edit that shows nothing; it ends as any special edit does.
        EXPECT_EQ(g->EditMode(), text || combo || dropDown || own || special || k == edDataCheckBox) << "kind " << i;
        // The kind is recorded as soon as it has been asked for, so it is right even for a kind
        // that opens nothing.
        EXPECT_EQ(g->EditControl(), k) << "kind " << i << " is asked";
        EXPECT_EQ(g->NormalEdit() && g->NormalEdit()->isVisible(), text) << "kind " << i;
        EXPECT_EQ(g->EditCombo()->isVisible(), combo) << "kind " << i;
        EXPECT_EQ(g->InplaceRichEdit().isVisible(), k == edRichEdit) << "kind " << i;
        // Without an editor link a custom cell shows nothing; the next commit ends its edit.
        if (k == edCustom) EXPECT_TRUE(g->CommitInplaceEdit());
        EXPECT_EQ(g->EditCheck().isVisible(), k == edCheckBox) << "kind " << i;
        // The check box hands Enter back to the grid; Esc is the box's own. The rich editor keeps editing on Esc.
        if (k == edRichEdit) {
            // Esc does not end a rich edit, so it has to be committed. That changes the stored
            // text, which is put back before the common check at the end of the loop.
            key(Qt::Key_Escape);
            EXPECT_TRUE(g->EditMode());
            EXPECT_TRUE(g->CommitInplaceEdit());
            g->SetAllCells(3, 3, "3,3");  // the commit stored the text as RTF
        }
        if (k == edDataCheckBox) g->HideInplaceEdit();
        // Return ends the check-box edit and Esc the others that are still open. Either way the
        // cell must come out with the text it had, or the next kind would start from a changed
        // cell.
        if (g->EditMode()) key(k == edCheckBox ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_FALSE(g->EditMode()) << "kind " << i;
        EXPECT_EQ(g->AllCells(3, 3), "3,3") << "kind " << i;
    }
}

TEST_F(EditGrid, TheCheckBoxEditorShowsTheValueAsAnUncheckedCaptionAndWritesNothingBack)
{
    kind(edCheckBox);
    // The box takes the cell's text, here "3,3", as its caption and not as a checked or unchecked
    // state.
    const QString value = g->AllCells(3, 3);
    go(2, 3);
    log.clear();
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    TGridCheckBox& check = g->EditCheck();
    ASSERT_TRUE(check.isVisible());
    EXPECT_EQ(check.text(), value);
    EXPECT_FALSE(check.Checked());
    EXPECT_EQ(QApplication::focusWidget(), &check);
    EXPECT_EQ(g->EditCtrl(), nullptr) << "the box is no special editor control";
    // Over the cell.
    const TRect r = g->CellRect(2, 3);
    // Just the centre is tested, so the exact size and position of the box inside the cell are
    // left free.
    EXPECT_TRUE(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top).contains(check.geometry().center()));
    // The state is changed before Enter on purpose: if the box wrote its state back, the cell's
    // text would differ afterwards.
    key(Qt::Key_Space);
    EXPECT_TRUE(check.Checked());
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode());
    EXPECT_FALSE(check.isVisible());
    EXPECT_EQ(g->AllCells(3, 3), value) << "the box writes nothing back";
    QApplication::processEvents();
    EXPECT_EQ(count("EditingDone"), 1);
    EXPECT_EQ(count("EditCellDone"), 1);
}

TEST_F(EditGrid, CurrentEditorIsTheKindOfTheEditorInUse)
{
    EXPECT_EQ(g->CurrentEditor(), edNormal) << "before any edit: the default kind";
    // Row 2 a drop-down list, row 3 upper case, row 4 the grid's default kind.
    g->OnGetEditorType = [](TObject*, int, int r, TEditorType& e) {
        // The kind comes by reference. Row 4 is matched by neither condition, so it keeps what the
        // handler was given, the grid's default kind set below.
        if (r == 2) e = edComboList;
        if (r == 3) e = edUpperCase;
    };
    comboItems({"one", "two"});
    g->SetDefaultEditor(edNumeric);
    struct Case {
        int row;
        TEditorType kind;
    };
    // Row 2 comes twice, so the combo kind is seen both at the start and after a text kind has
    // been in use.
    for (const Case& c : {Case{2, edComboList}, Case{3, edUpperCase}, Case{4, edNumeric}, Case{2, edComboList}}) {
        SCOPED_TRACE(c.row);
        go(2, c.row);
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        EXPECT_EQ(g->CurrentEditor(), c.kind);
        EXPECT_EQ(g->CurrentEditor(), g->EditControl());
        key(Qt::Key_Escape);
        ASSERT_FALSE(g->EditMode());
        EXPECT_EQ(g->CurrentEditor(), c.kind) << "the last one in use while none is open";
    }
}

TEST_F(EditGrid, ReadOnlyCellsAndFixedCellsOpenNothing)
{
    g->SetReadOnly(3, 2, true);
    go(2, 2);
    key(Qt::Key_F2);
    EXPECT_FALSE(g->EditMode());
    // Typing is a second way into the editor besides F2, and the read-only cell has to refuse it
    // as well.
    type("x");
    EXPECT_EQ(g->AllCells(3, 2), "3,2");
    // The row is the first number here. Row 4 is refused and others are allowed; row 5 opens in
    // the end, which shows that the handler and not the grid as a whole blocked the edit.
    g->OnCanEditCell = [](TObject*, int r, int, bool& can) { can = r != 4; };
    go(2, 4);
    key(Qt::Key_F2);
    EXPECT_FALSE(g->EditMode());
    go(2, 5);
    key(Qt::Key_F2);
    EXPECT_TRUE(g->EditMode());
}

// --- Tab -------------------------------------------------------------------------------------------------------------

TEST_F(EditGrid, TabWithGoTabsCommitsAndMovesToTheNextCell)
{
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goTabs);
    g->SetOptions(o);
    go(2, 2);
    type("t");
    key(Qt::Key_Tab);
    EXPECT_EQ(g->AllCells(3, 2), "t");
    EXPECT_EQ(g->Col(), 3);
    EXPECT_EQ(g->Row(), 2);
    // An editor may have opened on the cell Tab moved to. It is closed first, so that the next Tab
    // is handled by the grid itself.
    if (g->EditMode()) key(Qt::Key_Escape);
    go(4, 2);
    key(Qt::Key_Tab);
    EXPECT_EQ(g->Col(), 1) << "from the last column to the first of the next row";
    EXPECT_EQ(g->Row(), 3);
}

// --- The editor follows its cell ------------------------------------------------------------------------------------

TEST_F(EditGrid, AnOpenEditorStaysOverItsCellWhileTheGridScrollsAndRowsAreHidden)
{
    // The grid is made lower than in the fixture, 120 instead of 260, to leave it rows to scroll.
    g->SetBounds(0, 0, 520, 120);
    go(2, 5);
    type("m");
    const auto editorOverCell = [&] {
        // The rectangle is read afresh on each call, since scrolling and hiding rows move the
        // cell. The cursor's own column and row are used, because hiding a row renumbers them.
        const TRect R = g->CellRect(g->Col(), g->Row());
        const QRect e = g->NormalEdit()->geometry();
        return e.left() == R.Left && e.top() == R.Top;
    };
    ASSERT_TRUE(g->EditMode());
    EXPECT_TRUE(editorOverCell());
    g->SetTopRow(3);
    EXPECT_TRUE(g->EditMode());
    EXPECT_TRUE(editorOverCell()) << "after scrolling";
    // Hiding a row above the edited one shifts its displayed number from 5 to 4, while the open
    // edit must stay tied to real row 5.
    g->HideRow(2);
    EXPECT_TRUE(g->EditMode());
    EXPECT_EQ(g->Row(), 4) << "the edited row keeps its data: real row 5 is displayed 4 now";
    EXPECT_TRUE(editorOverCell()) << "after hiding a row above";
    key(Qt::Key_Return);
    EXPECT_EQ(g->AllCells(3, 5), "m") << "real row 5 takes the value";
    // The same cell seen the other way: AllCells is asked by real row 5, Cells by displayed row 4.
    EXPECT_EQ(g->Cells(3, 4), "m");
    g->UnHideRow(2);
    // Real row 4 has the number the edited row was displayed under, so it would have taken the
    // value if the commit had used the displayed row.
    EXPECT_EQ(g->AllCells(3, 4), "3,4");
}

// --- A picture of both editors -------------------------------------------------------------------------------------

TEST_F(EditGrid, ScreenOfATextCellInEditAndAnOpenComboList)
{
    go(2, 2);
    type("typing here");
    ASSERT_TRUE(g->EditMode());
    QApplication::processEvents();
    const QImage textShot = win.grab(QRect(0, 0, 520, 260)).toImage();
    key(Qt::Key_Return);
    kind(edComboList);
    comboItems({"Read", "Write", "Read/Write", "Disabled"});
    g->SetCells(4, 3, "Write");
    go(3, 3);
    key(Qt::Key_F2);
    g->EditCombo()->SetDroppedDown(true);
    QApplication::processEvents();
    // The open list is a window of its own and does not appear in a grab of the test window, so it
    // is grabbed separately and drawn at its offset from that window.
    QWidget* popup = g->EditCombo()->view()->window();
    QImage comboShot = win.grab(QRect(0, 0, 520, 260)).toImage();
    {
        // The enclosing block ends the painter before the picture is used as a source for the
        // combined one.
        QPainter p(&comboShot);
        const QPoint at = popup->mapToGlobal(QPoint(0, 0)) - win.mapToGlobal(QPoint(0, 0));
        p.drawPixmap(at, popup->grab());
    }
    // Two pictures of 520 pixels with a white gap of 10 between them: the second starts at 530 and
    // the total is 1050.
    QImage both(1050, 260, QImage::Format_ARGB32);
    both.fill(Qt::white);
    {
        QPainter p(&both);
        p.drawImage(0, 0, textShot);
        p.drawImage(530, 0, comboShot);
    }
    // Saving an image does not create missing directories, so the target is made first.
    QDir().mkpath(CFG_SCREENS_DIR);
    const QString path = QStringLiteral(CFG_SCREENS_DIR) + "/grid_edit_text_and_combo.png";
    ASSERT_TRUE(both.save(path));
    // The list is closed before Esc is sent, so that the key reaches the editor and not the open
    // list.
    g->EditCombo()->SetDroppedDown(false);
    key(Qt::Key_Escape);
}


TEST(GridCellMove, AMoveRepaintsWhatMarksTheRowItLeaves)
{
    // Each case turns on one way of marking the current row or cell and names what a step from row
    // 3 to row 4 must repaint. If the old place were left out, its mark would stay on the screen.
    struct Case {
        const char* name;
        std::function<void(RepaintRecorder&)> set;
        std::function<bool(const RepaintRecorder&)> repainted;
    };
    const std::vector<Case> cases{
        {"row indicator",
         [](RepaintRecorder& g) {
             TBitmap indicator;
             indicator.SetSize(6, 8);
             g.SetRowIndicator(indicator);
         },
         [](const RepaintRecorder& g) { return g.repainted(0, 3) && g.repainted(0, 4); }},
        {"active row", [](RepaintRecorder& g) { g.SetActiveRowShow(true); },
         [](const RepaintRecorder& g) { return g.repaintedRow(3) && g.repaintedRow(4); }},
        {"active cell headers under two fixed rows and columns",
         [](RepaintRecorder& g) {
             // With two fixed rows and columns the headers checked are those next to the data,
             // with index 1: column 3 in header row 1, and rows 3 and 4 in header column 1.
             g.SetFixedRows(2);
             g.SetFixedCols(2);
             g.SetActiveCellShow(true);
         },
         [](const RepaintRecorder& g) {
             return g.repainted(3, 1) && g.repainted(1, 3) && g.repainted(1, 4);
         }},
    };
    for (const Case& c : cases) {
        QWidget win;
        win.resize(400, 300);
        auto* g = new RepaintRecorder(&win);
        g->SetBounds(0, 0, 380, 280);
        g->SetColCount(4);
        g->SetRowCount(8);
        win.show();
        g->SetRow(3);
        g->SetCol(3);
        // Applied after the cursor has been placed, so the feature starts with row 3 as the marked
        // one.
        c.set(*g);
        ASSERT_EQ(QPoint(g->Col(), g->Row()), QPoint(3, 3)) << c.name;
        // Placing the cursor and turning the feature on cause repaints too. Both records are
        // emptied so that only those of the Down key count.
        g->rows.clear();
        g->cells.clear();
        QTest::keyClick(g, Qt::Key_Down);
        ASSERT_EQ(g->Row(), 4) << c.name;
        EXPECT_TRUE(c.repainted(*g)) << c.name;
    }
}

// Keeps the cells it is told about in order, as column and row, so a test can see both how often
// it was called and with what.
class MoveListener : public ITZurIrovodUdavSelect {
public:
    std::vector<QPoint> heard;
    void SelectionChanged(int ACol, int ARow) override { heard.push_back(QPoint(ACol, ARow)); }
};

TEST(GridCellMove, OnRowChangedAndTheSelectionListenerHearOfMovesThatAreMade)
{
    QWidget win;
    win.resize(400, 300);
    auto* g = new TZurIrovodUdav(&win);
    g->SetBounds(0, 0, 380, 280);
    g->SetColCount(4);
    g->SetRowCount(8);
    win.show();
    g->SetRow(2);
    g->SetCol(2);
    std::vector<QPoint> changed;
    // The point is used as a pair here, the old row in x and the new row in y, and not as a cell.
    g->OnRowChanged = [&](TObject*, int OldRow, int NewRow) { changed.push_back(QPoint(OldRow, NewRow)); };
    MoveListener listener;
    g->RegisterSelListener(&listener);
    // From column 2, row 2, Down leads to row 3 and Right to column 3. The listener hears both
    // moves, the row event the first one alone.
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Right);
    EXPECT_EQ(changed, (std::vector<QPoint>{QPoint(2, 3)})) << "a move within the row is no row change";
    EXPECT_EQ(listener.heard, (std::vector<QPoint>{QPoint(2, 3), QPoint(3, 3)})) << "the cell moved to";
    g->OnRowChanging = [](TObject*, int, int, bool& Allow) { Allow = false; };
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(changed.size(), 1u) << "a refused move changes no row";
    EXPECT_EQ(listener.heard.size(), 2u);
    // Removing the refusing handler lets the same key succeed, so the blocked move was due to the
    // handler. The step from row 3 to row 4 is then reported.
    g->OnRowChanging = nullptr;
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(changed.back(), QPoint(3, 4));
    // The listener is a local declared after the window and so is destroyed before the grid.
    // Unregistering it keeps the grid from holding a pointer to an object that is gone.
    g->UnRegisterSelListener(&listener);
}

}  // namespace

// A validated change marks the row of the data modified: with a row hidden above it, the real row, not the
// displayed one.
TEST_F(EditGrid, AChangedValueMarksTheRealRowModified)
{
    // From here on displayed row 2 is real row 3. If the mark were set by the displayed number it
    // would land on real row 2, which the last check rules out.
    g->HideRow(1);
    go(2, 2);  // real row 3
    ASSERT_EQ(g->RealRowIndex(2), 3);
    type("x");
    key(Qt::Key_Return);
    EXPECT_EQ(g->Cells(3, 2), "x") << "Cells reads displayed rows";
    EXPECT_EQ(g->AllCells(3, 3), "x");
    EXPECT_TRUE(g->GetRowModified(3));
    EXPECT_FALSE(g->GetRowModified(2));
}

// A grid without a parent window takes every move, also onto a disabled row.
TEST(EditGridAlone, AGridWithoutAParentTakesAMoveOntoADisabledRow)
{
    // Built on the stack with no window around it and never shown, so the select step is called
    // directly instead of through keys.
    TZurIrovodUdav g(nullptr);
    g.SetColCount(3);
    g.SetRowCount(5);
    g.SetRowEnabled(2, false);
    // Makes sure the disabled state is in force; otherwise the accepted move onto row 2 would
    // prove nothing. Row 3 is the enabled row for comparison.
    ASSERT_TRUE(g.UseEnabledRows());
    EXPECT_TRUE(g.HandleSelectCell(1, 2));
    EXPECT_TRUE(g.HandleSelectCell(1, 3));
}
