// The editor kinds edCustom (an application's control through TEditLink) and edRichEdit (the in-place rich
// text editor), driven with real key events: each opens on its cell filled with the cell's value, commits
// through the edit validation, reports the end of the edit once, and (but for the rich editor) is cancelled by
// Esc; a refused value keeps the editor open; the keys the link keeps; the column grid's per-column link; the
// RTF writer.
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/AdvCGrid.h"
#include "common/TestSupport.h"
#include "platform/RichText.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTextDocument>

namespace {

// A link that puts a line edit into the cell.
class LineLink : public TEditLink {
public:
    using TEditLink::TEditLink;
    // Returns null until CreateEditor has run and again after DestroyEditor, because the QPointer
    // behind it clears itself.
    QWidget* GetEditControl() override { return edit; }
    void CreateEditor(QWidget* AParent) override
    {
        // Counts the calls, not the controls: a second opening raises this to 2 while the line
        // edit from the first one stays in use.
        ++created;
        if (!edit) edit = new QLineEdit(AParent);
    }
    // Deleting through the QPointer also resets it to null, so the next CreateEditor makes a fresh
    // control and the tests can compare edit with nullptr.
    void DestroyEditor() override { delete edit; }
    void SetCellProps(TColor AColor, const TFont&) override { color = AColor; }
    // Without a control the value is an empty string, so asking before creation or after
    // destruction is harmless.
    QString GetEditorValue() override { return edit ? edit->text() : QString(); }
    void SetEditorValue(const QString& Value) override
    {
        if (edit) edit->setText(Value);
    }
    // The parent widget may delete the control too; the QPointer then reads as null instead of
    // dangling.
    QPointer<QLineEdit> edit;
    int created = 0;
    TColor color = clNone;
};

// A link that puts an editable combo box into the cell.
class ComboLink : public TEditLink {
public:
    using TEditLink::TEditLink;
    QWidget* GetEditControl() override { return combo; }
    void CreateEditor(QWidget* AParent) override
    {
        // A control that is still there is kept as it is; running on would leak it to the parent
        // and start a second one with its own three items.
        if (combo) return;
        combo = new QComboBox(AParent);
        // Editable, so that a value outside the list can be shown and lineEdit() is there for the
        // tests to type into.
        combo->setEditable(true);
        combo->addItems({"Alpha", "Beta", "Gamma"});
    }
    void DestroyEditor() override { delete combo; }
    QString GetEditorValue() override { return combo ? combo->currentText() : QString(); }
    void SetEditorValue(const QString& Value) override
    {
        if (!combo) return;
        // findText gives -1 for a text that is not in the list: "Alpha" gives 0 and is selected,
        // while "3,2" gives -1 and goes into the edit field as free text.
        const int i = combo->findText(Value);
        if (i >= 0) combo->setCurrentIndex(i);
        else combo->setEditText(Value);
    }
    QPointer<QComboBox> combo;
};

// Shared set-up: an active window with a 5 by 8 editable grid, a LineLink installed as the grid's
// link, and handlers that log what the grid reports. A test picks the editor with kind(), moves
// with go(), sends keys with key() and then reads the cells and the logs.
class LinkGrid : public testing::Test {
protected:
    void SetUp() override
    {
        // The window is 40 pixels wider than the grid, which leaves room at its right edge for a
        // second control that can take the focus.
        win.resize(600, 320);
        g = new TZurIrovodUdav(&win);
        g->SetBounds(0, 0, 560, 300);
        g->SetColCount(5);
        g->SetRowCount(8);
        g->SetDefaultColWidth(100);
        // Each cell holds its own position as "column,row", so an editor's text tells which cell
        // it was filled from: cell (2,3) holds "2,3".
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 5; ++c) g->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        Grids::TGridOptions o = g->Options();
        o.Include(Grids::goEditing);
        g->SetOptions(o);
        link = new LineLink(&win);
        g->SetEditLink(link);
        win.show();
        win.activateWindow();
        // Qt reports a focus widget only while one of its windows is active, and both focus() and
        // the hasFocus() checks depend on that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        g->SetFocus();
        // The handlers are installed after the cells are filled, and each adds to its log without
        // clearing it, so a test reads totals since SetUp.
        g->OnEditingDone = [this](TObject*) { ++editingDone; };
        g->OnEditCellDone = [this](TObject*, int c, int r) { cellDone.push_back({c, r}); };
        // The value is logged before it is judged, so refused values appear in the log as well.
        // Any text containing "bad" is refused, which gives the tests a simple way to provoke a
        // refusal.
        g->OnCellValidate = [this](TObject*, int c, int r, QString& v, bool& valid) {
            validated.push_back(QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(v));
            if (v.contains("bad")) valid = false;
        };
    }
    // The handler ignores the column and row, so the kind applies to whichever cell the grid asks
    // about; a later call replaces the earlier one.
    void kind(TEditorType k)
    {
        g->OnGetEditorType = [k](TObject*, int, int, TEditorType& e) { e = k; };
    }
    void tabs()
    {
        Grids::TGridOptions o = g->Options();
        o.Include(Grids::goTabs);
        g->SetOptions(o);
    }
    // Once an editor has opened and taken the focus, keys go to it; with no focus widget at all
    // they go to the grid.
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : g; }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focus(), k, m); }
    // Row first, then column: two separate moves, so the grid passes through the cell in the old
    // column on its way.
    void go(int c, int r)
    {
        g->SetRow(r);
        g->SetCol(c);
    }
    QWidget win;
    TZurIrovodUdav* g = nullptr;  // owned by win
    LineLink* link = nullptr;     // owned by win
    int editingDone = 0;
    std::vector<std::pair<int, int>> cellDone;
    QStringList validated;
};

}  // namespace

// Follows one in-cell edit from F2 to Enter, then opens the same cell again to show that the
// control is hidden, not destroyed, between edits.
TEST_F(LinkGrid, ACustomCellOpensTheLinksControlFilledAndEnterCommitsThroughTheValidationOnce)
{
    kind(edCustom);
    go(2, 3);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    ASSERT_TRUE(link->edit);
    EXPECT_TRUE(link->edit->isVisible());
    // Being a child of the grid, the control has its geometry in grid coordinates, which is what
    // lets it be compared with CellRect below.
    EXPECT_EQ(link->edit->parentWidget(), g);
    EXPECT_TRUE(link->edit->hasFocus());
    EXPECT_EQ(link->edit->text(), "2,3");
    EXPECT_EQ(link->EditCell(), QPoint(2, 3));
    EXPECT_EQ(link->Grid(), g);
    const TRect R = g->CellRect(2, 3);
    EXPECT_EQ(link->edit->geometry().topLeft(), QPoint(R.Left, R.Top));
    QTest::keyClicks(link->edit, "x");
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->Cells(2, 3), "2,3x");
    // Comparing the whole list also proves that the validation ran once: a second call would add a
    // second entry.
    EXPECT_EQ(validated, QStringList{"2,3=2,3x"});
    EXPECT_FALSE(link->edit->isVisible());
    // Pending events run before the counts are read, so a report that was queued, or a duplicate
    // of one, is counted too.
    QApplication::processEvents();
    EXPECT_EQ(editingDone, 1);
    ASSERT_EQ(cellDone.size(), 1u);
    EXPECT_EQ(cellDone[0], std::make_pair(2, 3));
    // Opened again, the link reuses its control.
    key(Qt::Key_F2);
    EXPECT_EQ(link->created, 2);
    EXPECT_EQ(link->edit->text(), "2,3x");
    key(Qt::Key_Escape);
}

// A combo box as the link's control: choosing an item and typing are reported through OnComboChange with the
// displayed column, the row, the item index and the item's text; nothing is reported without a handler.
TEST_F(LinkGrid, ALinksComboReportsItsChangesThroughOnComboChange)
{
    // Replaces the fixture's LineLink on the grid for this test; the window owns both links.
    auto* cl = new ComboLink(&win);
    g->SetEditLink(cl);
    // Without this flag Down would commit the edit and move to the next row instead of stepping
    // through the combo's items.
    cl->WantKeyUpDown = true;
    kind(edCustom);
    struct Change {
        int col, row, index;
        QString text;
    };
    std::vector<Change> changes;
    g->OnComboChange = [&](TObject* s, int c, int r, int i, const QString& t) {
        EXPECT_EQ(s, g);
        changes.push_back({c, r, i, t});
    };
    // A text from the list makes the combo open at index 0, so one Down gives index 1, "Beta".
    g->SetCells(3, 2, "Alpha");
    go(3, 2);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    ASSERT_TRUE(cl->combo && cl->combo->hasFocus());
    ASSERT_EQ(cl->combo->currentIndex(), 0);
    // Drops whatever was reported while the editor was being opened and filled, so that what
    // follows comes from the key alone.
    changes.clear();
    QTest::keyClick(cl->combo, Qt::Key_Down);
    ASSERT_FALSE(changes.empty()) << "choosing an item is reported";
    EXPECT_EQ(changes[0].col, 3);
    EXPECT_EQ(changes[0].row, 2);
    EXPECT_EQ(changes[0].index, 1);
    EXPECT_EQ(changes[0].text, "Beta");
    changes.clear();
    // The text goes to the inner line edit. The index is left unchecked here, since the typed text
    // need not match an item.
    QTest::keyClicks(cl->combo->lineEdit(), "x");
    ASSERT_FALSE(changes.empty()) << "typing is reported";
    EXPECT_EQ(changes[0].col, 3);
    EXPECT_EQ(changes[0].row, 2);
    // Without a handler the changes go unreported, and the combo works on.
    g->OnComboChange = nullptr;
    QTest::keyClick(cl->combo, Qt::Key_Down);
    EXPECT_TRUE(g->EditMode());
    // Esc leaves "Alpha" in the cell, so the next opening starts at index 0 again and Down has an
    // item to move to.
    key(Qt::Key_Escape);
    EXPECT_FALSE(g->EditMode());
    // Closed and opened again: one report per change, not one per opening.
    g->OnComboChange = [&](TObject*, int c, int r, int i, const QString& t) { changes.push_back({c, r, i, t}); };
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    changes.clear();
    QTest::keyClick(cl->combo, Qt::Key_Down);
    // The combo is the one from the first opening; if each opening connected it anew, this single
    // change would be reported twice.
    EXPECT_EQ(changes.size(), 1u);
    key(Qt::Key_Escape);
    // The handler captures the local list by reference, so it must be gone from the grid before
    // the test returns, as the grid lives on until the fixture is destroyed.
    g->OnComboChange = nullptr;
    g->SetEditLink(link);
}

TEST_F(LinkGrid, EscRestoresTheCellsTextAndARefusedValueKeepsTheControlOpen)
{
    kind(edCustom);
    go(1, 2);
    key(Qt::Key_F2);
    QTest::keyClicks(link->edit, "zz");
    key(Qt::Key_Escape);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->Cells(1, 2), "1,2");
    QApplication::processEvents();
    // A cancelled edit is an ended edit as well, so Esc counts as one report.
    EXPECT_EQ(cellDone.size(), 1u);

    key(Qt::Key_F2);
    QTest::keyClicks(link->edit, "bad");
    // The validator refuses any text with "bad" in it, so Enter leaves the grid in edit mode on
    // the same row.
    key(Qt::Key_Return);
    EXPECT_TRUE(g->EditMode());
    EXPECT_TRUE(link->edit->isVisible());
    EXPECT_EQ(g->Cells(1, 2), "1,2");
    EXPECT_EQ(g->Row(), 2);
    // Replaces the refused text in the control that is still open; no new F2 is needed.
    link->edit->setText("good");
    key(Qt::Key_Return);
    EXPECT_EQ(g->Cells(1, 2), "good");
    QApplication::processEvents();
    EXPECT_EQ(cellDone.size(), 2u) << "the refusal ended nothing";
}

TEST_F(LinkGrid, KeysTheLinkWantsStayWithTheControlOthersCommitAndMove)
{
    kind(edCustom);
    // One key sent to an open editor: want sets the link's flags beforehand, staysOpen tells
    // whether the control keeps the key, and rowAfter is the row expected afterwards.
    struct Case {
        const char* name;
        Qt::Key k;
        Qt::KeyboardModifiers m;
        std::function<void()> want;
        bool staysOpen;
        int rowAfter;
    };
    // Every case starts at row 4. A Down that commits therefore ends on row 5 and an Up on row 3,
    // while row 4 means that the key stayed in the control or committed without moving.
    const std::vector<Case> cases = {
        {"Down without WantKeyUpDown", Qt::Key_Down, Qt::NoModifier, [] {}, false, 5},
        {"Down with WantKeyUpDown", Qt::Key_Down, Qt::NoModifier, [this] { link->WantKeyUpDown = true; }, true, 4},
        {"Up without", Qt::Key_Up, Qt::NoModifier, [] {}, false, 3},
        {"Right with WantKeyLeftRight", Qt::Key_Right, Qt::NoModifier,
         [this] { link->WantKeyLeftRight = true; }, true, 4},
        {"Enter with WantKeyReturn", Qt::Key_Return, Qt::NoModifier, [this] { link->WantKeyReturn = true; }, true, 4},
        {"Esc with WantKeyEscape", Qt::Key_Escape, Qt::NoModifier, [this] { link->WantKeyEscape = true; }, true, 4},
        {"Alt+a commits", Qt::Key_A, Qt::AltModifier, [] {}, false, 4},

        {"Home is the control's", Qt::Key_Home, Qt::NoModifier, [] {}, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one link, so a flag left over from the case before would change the
        // result of this one.
        link->WantKeyUpDown = link->WantKeyLeftRight = link->WantKeyReturn = link->WantKeyEscape = false;
        c.want();
        go(3, 4);
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        // The first four characters of the case name serve as the new value, such as "Down" or
        // "Alt+". They differ from the cell's "3,4" and pass the validation, so a commit can be
        // seen in the cell.
        link->edit->setText(QString::fromLatin1(c.name).left(4));
        QTest::keyClick(link->edit, c.k, c.m);
        EXPECT_EQ(g->EditMode(), c.staysOpen);
        EXPECT_EQ(g->Row(), c.rowAfter);
        if (!c.staysOpen) EXPECT_EQ(g->Cells(3, 4), QString::fromLatin1(c.name).left(4));
        // With WantKeyEscape still set the control would keep the Esc sent next, and the edit
        // could not be ended.
        link->WantKeyReturn = link->WantKeyEscape = false;
        if (g->EditMode()) key(Qt::Key_Escape);
        // Stops here because a case that began with an editor left open would be judged on the
        // wrong edit.
        ASSERT_FALSE(g->EditMode());
    }
}

// A key that comes with Alt held belongs to the grid, but the Want flags still hand theirs back to the
// control. (The key event is sent as it arrives once Alt is down: the Alt key's own press commits.)
TEST_F(LinkGrid, TheWantFlagsKeepTheirKeysAlsoWithAlt)
{
    kind(edCustom);
    struct Case {
        const char* name;
        Qt::Key k;
        std::function<void()> want;
        bool staysOpen;
    };
    const std::vector<Case> cases = {
        {"Alt+Down with WantKeyUpDown", Qt::Key_Down, [this] { link->WantKeyUpDown = true; }, true},
        {"Alt+Enter with WantKeyReturn", Qt::Key_Return, [this] { link->WantKeyReturn = true; }, true},
        {"Alt+Down without", Qt::Key_Down, [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the last one really runs without a flag.
        link->WantKeyUpDown = link->WantKeyReturn = false;
        c.want();
        go(3, 4);
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        link->edit->setText("alt");
        // sendEvent delivers this one press synchronously, so the edit mode can be read right
        // after it.
        QKeyEvent press(QEvent::KeyPress, c.k, Qt::AltModifier);
        QApplication::sendEvent(link->edit, &press);
        EXPECT_EQ(g->EditMode(), c.staysOpen);
        if (!c.staysOpen) EXPECT_EQ(g->Cells(3, 4), "alt");
        // A case that kept its editor open is cancelled with Esc; the flags are set afresh for the
        // next one.
        link->WantKeyReturn = false;
        if (g->EditMode()) key(Qt::Key_Escape);
        ASSERT_FALSE(g->EditMode());
    }
}

// With goTabs the grid claims Tab for the control, and the link's key step handles it.
TEST_F(LinkGrid, TabWithoutTabToNextAtEndCommitsAndKeepsTheCellWithItMovesAndOpensTheNext)
{
    kind(edCustom);
    tabs();
    go(1, 1);
    key(Qt::Key_F2);
    link->edit->setText("t1");
    QTest::keyClick(link->edit, Qt::Key_Tab);
    EXPECT_EQ(g->Cells(1, 1), "t1");
    EXPECT_FALSE(g->EditMode());
    // The commit alone does not move: the current cell stays at column 1 until TabToNextAtEnd is
    // switched on below.
    EXPECT_EQ(g->Col(), 1);
    g->Navigation().SetTabToNextAtEnd(true);
    key(Qt::Key_F2);
    link->edit->setText("t2");
    QTest::keyClick(link->edit, Qt::Key_Tab);
    EXPECT_EQ(g->Cells(1, 1), "t2");
    EXPECT_EQ(g->Col(), 2);
    EXPECT_TRUE(g->EditMode()) << "the next cell's editor opens";
    // The same line edit now holds the value of cell (2,1), so the link was filled again for the
    // new cell.
    EXPECT_EQ(link->edit->text(), "2,1");
    key(Qt::Key_Escape);
}

TEST_F(LinkGrid, ATabThatMovesNowhereOpensNoEditorAgain)
{
    kind(edCustom);
    tabs();
    // With this flag a Tab would commit, move to column 2 and open the editor there; the handler
    // below takes away the move.
    g->Navigation().SetTabToNextAtEnd(true);
    // The application keeps the cursor where it is.
    g->OnKeyDown = [](TObject*, int& Key, TShiftState) {
        // Setting the key to 0 through the reference tells the grid that it has been dealt with;
        // other keys pass unchanged.
        if (Key == Qt::Key_Tab) Key = 0;
    };
    go(1, 1);
    key(Qt::Key_F2);
    link->edit->setText("t3");
    QTest::keyClick(link->edit, Qt::Key_Tab);
    EXPECT_EQ(g->Cells(1, 1), "t3");
    EXPECT_EQ(QPoint(g->Col(), g->Row()), QPoint(1, 1));
    EXPECT_FALSE(g->EditMode()) << "no move, no editor opened again";
    g->OnKeyDown = nullptr;
}

// Without goTabs Tab is no key of the link's: it moves the focus on through the window, as from any control,
// and neither commits nor moves the current cell.
TEST_F(LinkGrid, WithoutGoTabsTabMovesTheFocusOnAndLeavesTheLinksKeyStepAlone)
{
    auto* other = new QLineEdit(&win);
    // At x 565 it lies just right of the grid, which ends at 560, and still inside the 600 pixel
    // window.
    other->setGeometry(565, 10, 30, 24);
    other->show();
    kind(edCustom);
    // Set on purpose: if the link handled Tab after all, the current cell would go to column 2 and
    // the checks below would notice.
    g->Navigation().SetTabToNextAtEnd(true);
    go(1, 1);
    key(Qt::Key_F2);
    ASSERT_TRUE(link->edit && link->edit->hasFocus());
    link->edit->setText("t4");
    // Sent to the window rather than to the line edit, so that Qt routes it by focus and can use
    // it to move the focus on.
    QTest::keyClick(win.windowHandle(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(QPoint(g->Col(), g->Row()), QPoint(1, 1));
    EXPECT_EQ(g->Cells(1, 1), "1,1") << "the key step committed nothing";
    // An empty log shows that no commit was even tried, which the unchanged cell text alone would
    // not prove.
    EXPECT_TRUE(validated.isEmpty());
}

// The direction is top to bottom, so Enter goes from (3,4) to (3,5), and Shift+Enter from there
// returns to (3,4).
TEST_F(LinkGrid, EnterMovesOnAsAdvanceOnEnterSaysAndBackwardsWithShift)
{
    kind(edCustom);
    g->Navigation().SetAdvanceOnEnter(true);
    g->Navigation().SetAdvanceDirection(adTopBottom);
    go(3, 4);
    key(Qt::Key_F2);
    key(Qt::Key_Return);
    EXPECT_EQ(QPoint(g->Col(), g->Row()), QPoint(3, 5));
    key(Qt::Key_F2);
    key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(QPoint(g->Col(), g->Row()), QPoint(3, 4)) << "Shift+Enter moves back";
}

TEST_F(LinkGrid, ACustomCellWithoutALinkShowsNothingAndTheEditEndsAtTheNextCommit)
{
    g->SetEditLink(nullptr);
    kind(edCustom);
    go(2, 2);
    key(Qt::Key_F2);
    // The grid enters edit mode although it has no control to show, so the edit must still be
    // ended by a commit.
    EXPECT_TRUE(g->EditMode());
    EXPECT_TRUE(g->CommitInplaceEdit());
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->Cells(2, 2), "2,2");
    // A link that is freed lets go of the grid.
    auto gone = std::make_unique<LineLink>();
    // This link has no parent and is owned by the unique_ptr alone; the grid merely holds a
    // pointer to it, which would dangle after the reset if it were not cleared.
    g->SetEditLink(gone.get());
    gone.reset();
    EXPECT_EQ(g->EditLink(), nullptr);
}

TEST_F(LinkGrid, TheRichEditorLoadsRtfCommitsRtfThroughTheValidationAndKeepsEditingOnEsc)
{
    kind(edRichEdit);
    // Without word wrap the cell counts as one line, and in such a cell Up and Down end the edit
    // instead of moving between lines.
    g->SetWordWrap(false);
    g->Navigation().SetEditSelectAll(false);  // typing goes after the text
    // In RTF the space after a control word such as \fs20 belongs to that word and is not text, so
    // the content starts at "plain" and reads "plain bold end".
    const QString rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs20 plain {\\b bold} end}";
    g->SetCells(2, 2, rtf);
    go(2, 2);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    TInplaceRichEdit& re = g->InplaceRichEdit();
    EXPECT_TRUE(re.isVisible());
    EXPECT_TRUE(re.hasFocus());
    EXPECT_EQ(re.toPlainText(), "plain bold end");
    // Superscript on the selection.
    QTextCursor cur = re.textCursor();
    // Anchor at 0 and position at 5 select the word "plain"; the cursor is a copy and takes effect
    // once it is handed back to the editor.
    cur.setPosition(0);
    cur.setPosition(5, QTextCursor::KeepAnchor);
    re.setTextCursor(cur);
    EXPECT_TRUE(re.IsSelNormal());
    re.SelSuperscript();
    EXPECT_TRUE(re.IsSelSuperscript());
    EXPECT_FALSE(re.IsSelNormal());
    // Moving to the end also drops the selection; otherwise the "!" would replace the selected
    // word.
    re.moveCursor(QTextCursor::End);
    QTest::keyClicks(&re, "!");
    // Up in a one-line cell ends the edit (Enter would start a new paragraph).
    key(Qt::Key_Up);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->Row(), 1);
    // Up has moved the current cell to row 1, so the test goes back before it opens (2,2) again.
    go(2, 2);
    ASSERT_EQ(validated.size(), 1);
    const QString stored = g->Cells(2, 2);
    EXPECT_TRUE(stored.startsWith("{\\rtf1"));
    // The stored value is RTF, so it is turned back to plain text for the comparison; the
    // formatting is checked separately by its control words.
    EXPECT_EQ(platform::RichTextToPlainText(stored), "plain bold end!");
    EXPECT_TRUE(stored.contains("\\super"));
    EXPECT_TRUE(stored.contains("\\b"));
    QApplication::processEvents();
    EXPECT_EQ(cellDone.size(), 1u);
    // Esc is no key of the rich editor's: the edit stays open with what was typed, and Up then commits it.
    key(Qt::Key_F2);
    QTest::keyClicks(&g->InplaceRichEdit(), "more");
    QTest::keyClick(win.windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(g->EditMode());
    EXPECT_TRUE(g->InplaceRichEdit().isVisible());
    EXPECT_TRUE(g->InplaceRichEdit().hasFocus());
    EXPECT_TRUE(g->InplaceRichEdit().toPlainText().endsWith("more"));
    // What was typed lives in the editor alone so far: the cell still holds the earlier RTF until
    // Up commits.
    EXPECT_EQ(g->Cells(2, 2), stored);
    key(Qt::Key_Up);
    EXPECT_FALSE(g->EditMode());
    EXPECT_TRUE(platform::RichTextToPlainText(g->Cells(2, 2)).endsWith("more"));
    // A plain cell opens as plain text; typing a character opens the editor with it.
    go(3, 3);
    // No editor is open, so the key goes to the grid, which opens one and passes the character on;
    // with EditSelectAll off it is added after "3,3".
    QTest::keyClicks(g, "q");
    ASSERT_TRUE(g->EditMode());
    QApplication::processEvents();
    EXPECT_TRUE(g->InplaceRichEdit().toPlainText().startsWith("3,3")) << g->InplaceRichEdit().toPlainText().toStdString();
    EXPECT_TRUE(g->InplaceRichEdit().toPlainText().endsWith("q"));
    EXPECT_TRUE(g->CommitInplaceEdit());
}

TEST_F(LinkGrid, TheRichEditorTakesEnterAsAParagraphAndTabWithGoTabsEditsTheNextCell)
{
    kind(edRichEdit);
    g->SetWordWrap(false);
    go(1, 1);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    TInplaceRichEdit& re = g->InplaceRichEdit();
    // Starts from an empty document, so that the two paragraphs typed below are its whole content.
    re.setPlainText(QString());
    QTest::keyClicks(&re, "ab");
    key(Qt::Key_Return);
    EXPECT_TRUE(g->EditMode()) << "Enter stays in the editor, also in a one-line cell";
    QTest::keyClicks(&re, "cd");
    // A QTextDocument keeps one block per paragraph: "ab" and "cd" make two.
    EXPECT_EQ(re.document()->blockCount(), 2) << "a new paragraph";
    EXPECT_TRUE(validated.isEmpty());

    // goTabs is added while the editor is already open and counts from the next Tab on.
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goTabs);
    g->SetOptions(o);
    key(Qt::Key_Tab);
    // The paragraph break comes back from the RTF as a carriage return and a line feed.
    EXPECT_EQ(platform::RichTextToPlainText(g->Cells(1, 1)), "ab\r\ncd");
    ASSERT_EQ(validated.size(), 1);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_TRUE(g->EditMode()) << "the editor opens on the next cell";
    // The reference taken for the first cell still holds: the grid has one rich editor and moves
    // it to the next cell.
    EXPECT_TRUE(re.isVisible());
    EXPECT_EQ(re.toPlainText(), "2,1");
    EXPECT_EQ(re.geometry().topLeft(), QPoint(g->CellRect(2, 1).Left, g->CellRect(2, 1).Top));
    EXPECT_TRUE(g->CommitInplaceEdit());
}

// A pop-up link: the control sits in a pop-up at the cell.
class PopupLinkGrid : public LinkGrid {
protected:
    void SetUp() override
    {
        LinkGrid::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so this one has to
        // check for it before it uses the link.
        if (HasFatalFailure()) return;
        // Style and size are set before the first opening, which is when the pop-up is built from
        // them.
        link->EditStyle = esPopup;
        link->PopupWidth = 140;
        link->PopupHeight = 40;
        other = new QLineEdit(&win);
        other->setGeometry(565, 10, 30, 24);
        other->show();
        kind(edCustom);
    }
    // Opens the pop-up on (2, 3) and types into its control.
    void openAndType(const QString& s)
    {
        go(2, 3);
        key(Qt::Key_F2);
        // An ASSERT in a helper leaves the helper, not the test that called it.
        ASSERT_TRUE(g->EditMode());
        ASSERT_TRUE(link->edit);
        ASSERT_TRUE(link->edit->window()->isVisible());
        EXPECT_NE(link->edit->window(), &win) << "in a pop-up of its own";
        link->edit->setFocus();
        // The typed text follows the cell's own value: "x" gives "2,3x".
        QTest::keyClicks(link->edit, s);
    }
    // A click delivered as the window system delivers it, so that an open pop-up sees it outside itself.
    void clickThroughWindow(const QPoint& AtInWindow)
    {
        QTest::mouseClick(win.windowHandle(), Qt::LeftButton, Qt::NoModifier, AtInWindow);
        QApplication::processEvents();
    }
    QLineEdit* other = nullptr;
};

TEST_F(PopupLinkGrid, AClickOutsideThePopupCommitsItsValueAndEndsTheEdit)
{
    openAndType("x");
    // Taken before the click, because link->edit is null once the pop-up has closed.
    QWidget* popup = link->edit->window();
    const TRect R = g->CellRect(4, 6);
    // Five pixels inside the cell keeps the click off the grid lines; mapTo turns grid coordinates
    // into those of the window that receives it.
    clickThroughWindow(g->mapTo(&win, QPoint(R.Left + 5, R.Top + 5)));
    QApplication::processEvents();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(g->EditMode()) << "the grid leaves edit mode";
    EXPECT_EQ(g->Cells(2, 3), "2,3x") << "the cell takes the pop-up's value";
    // Unlike the in-cell control, which is hidden and used again, a pop-up's control goes with its
    // pop-up, and the QPointer shows that as null.
    EXPECT_EQ(link->edit, nullptr) << "the pop-up's control is destroyed";
    QApplication::processEvents();
    EXPECT_EQ(editingDone, 1);
}

TEST_F(PopupLinkGrid, LeavingTheGridCommitsThePopupsValue)
{
    openAndType("y");
    // The click lands on a control outside the grid, so the focus leaves the grid as well as the
    // pop-up.
    clickThroughWindow(other->mapTo(&win, QPoint(5, 5)));
    QApplication::processEvents();
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->Cells(2, 3), "2,3y");
    // The next edit of the cell opens the pop-up again with the stored value.
    g->SetFocus();
    go(2, 3);
    key(Qt::Key_F2);
    // CreateEditor found no control left from the first pop-up and made a new one, filled from the
    // committed cell.
    ASSERT_TRUE(link->edit);
    EXPECT_EQ(link->edit->text(), "2,3y");
    key(Qt::Key_Escape);
}

TEST_F(LinkGrid, ARefusedRichValueStaysInTheEditor)
{
    kind(edRichEdit);
    g->SetWordWrap(false);
    g->Navigation().SetEditSelectAll(false);  // typing goes after the text
    go(1, 1);
    key(Qt::Key_F2);
    QTest::keyClicks(&g->InplaceRichEdit(), " bad");
    // Down would normally commit and go to row 2; the refusal stops both, so the row stays 1.
    key(Qt::Key_Down);
    EXPECT_TRUE(g->EditMode());
    EXPECT_EQ(g->Row(), 1);
    EXPECT_TRUE(g->InplaceRichEdit().isVisible());
    EXPECT_EQ(g->Cells(1, 1), "1,1");
    EXPECT_EQ(g->InplaceRichEdit().toPlainText(), "1,1 bad");
    g->InplaceRichEdit().setPlainText("fine");
    // The same open editor accepts a commit once its text passes the validation.
    EXPECT_TRUE(g->CommitInplaceEdit());
    EXPECT_EQ(platform::RichTextToPlainText(g->Cells(1, 1)), "fine");
}

TEST(ColumnGridLink, AColumnsLinkEditsItsCustomCells)
{
    QWidget win;
    win.resize(400, 200);
    // This test uses the column grid without the fixture, so it has no validation handler and the
    // commit goes through unopposed.
    auto* g = new TAdvColumnGrid(&win);
    g->SetBounds(0, 0, 380, 180);
    g->SetColCount(3);
    g->SetRowCount(4);
    g->SetCells(2, 1, "value");
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goEditing);
    g->SetOptions(o);
    auto* link = new LineLink(&win);
    // The link is given to column 2 alone and not to the grid itself, so the editor can come from
    // nowhere but the column.
    g->Columns()[2]->SetEditor(edCustom);
    g->Columns()[2]->SetEditLink(link);
    win.show();
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    g->SetFocus();
    g->SetRow(1);
    g->SetCol(2);
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_TRUE(link->edit);
    EXPECT_TRUE(link->edit->isVisible());
    EXPECT_EQ(link->edit->text(), "value");
    link->edit->setText("changed");
    QTest::keyClick(link->edit, Qt::Key_Return);
    EXPECT_EQ(g->Cells(2, 1), "changed");
}

// Every data cell hands its column's link to the grid before the application's handler answers, so a handler
// that turns a cell into edCustom edits it with that column's link, and a column without one leaves none.
TEST(ColumnGridLink, AHandlersCustomCellTakesItsColumnsLinkAndAColumnWithoutOneLeavesNone)
{
    QWidget win;
    win.resize(400, 200);
    auto* g = new TAdvColumnGrid(&win);
    g->SetBounds(0, 0, 380, 180);
    g->SetColCount(3);
    g->SetRowCount(4);
    g->SetCells(1, 1, "one");
    g->SetCells(2, 1, "two");
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goEditing);
    g->SetOptions(o);
    auto* columnLink = new LineLink(&win);
    // A second link set on the grid itself shows who wins: its control must never be created,
    // neither by the column's link nor by a column without one.
    auto* gridLink = new LineLink(&win);
    g->Columns()[1]->SetEditLink(columnLink);  // its Editor stays the default
    g->SetEditLink(gridLink);
    g->OnGetEditorType = [](TObject*, int, int, TEditorType& e) { e = edCustom; };
    win.show();
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    g->SetFocus();
    g->SetRow(1);
    g->SetCol(1);
    QTest::keyClick(win.windowHandle(), Qt::Key_F2);
    ASSERT_TRUE(columnLink->edit) << "the column's link edits the cell";
    EXPECT_TRUE(columnLink->edit->isVisible());
    EXPECT_EQ(columnLink->edit->text(), "one");
    EXPECT_FALSE(gridLink->edit);
    columnLink->edit->setText("changed");
    QTest::keyClick(win.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(g->Cells(1, 1), "changed");

    // Editing in column 1 put that column's link on the grid, so the grid's own is set again to
    // prove that column 2 clears it.
    g->SetEditLink(gridLink);
    g->SetCol(2);
    QTest::keyClick(win.windowHandle(), Qt::Key_F2);
    EXPECT_FALSE(gridLink->edit) << "a column without a link leaves the grid none";
    EXPECT_EQ(g->EditLink(), nullptr);
    // Edit mode may be on without any control; committing ends it and must leave the cell's text
    // alone.
    if (g->EditMode()) g->CommitInplaceEdit();
    EXPECT_EQ(g->Cells(2, 1), "two");
}

TEST(RichTextWriter, WhatTheWriterWritesTheReaderReadsBack)
{
    // html fills the document, plain is the text expected back, and words are pieces that the RTF
    // must contain.
    struct Case {
        const char* name;
        QString html;
        QString plain;
        std::vector<const char*> words;
    };
    const std::vector<Case> cases = {
        {"plain", "abc", "abc", {}},
        {"braces and backslash", "a{b}\\c", "a{b}\\c", {"\\{", "\\}", "\\\\"}},
        {"bold italic underline", "<b>b</b><i>i</i><u>u</u>", "biu", {"\\b", "\\i", "\\ul"}},
        {"colour", "<span style='color:#ff0000'>red</span>", "red", {"\\colortbl", "\\red255", "\\cf1"}},
        {"unicode", QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xe2\x82\xac"), QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xe2\x82\xac"),
         {"\\u233?"}},
        {"paragraphs", "<p>one</p><p>two</p>", "one\r\ntwo", {"\\par"}},
        {"sub and super", "H<sub>2</sub>O x<sup>2</sup>", "H2O x2", {"\\sub", "\\super"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        doc.setHtml(c.html);
        const QString rtf = RichDocumentToRTF(doc);
        for (const char* w : c.words) EXPECT_TRUE(rtf.contains(QLatin1String(w))) << w << " in " << rtf.toStdString();
        EXPECT_EQ(platform::RichTextToPlainText(rtf), c.plain) << rtf.toStdString();
        QTextDocument back;
        // Reads the RTF a second time into a document, because the right plain text alone would
        // not show that the markup is well formed.
        const auto res = platform::ReadRichText(rtf, back);
        EXPECT_TRUE(res.WellFormed) << rtf.toStdString();
    }
}

TEST_F(LinkGrid, ScreensOfTheCustomRichAndFixedCellEditorsOpen)
{
    kind(edCustom);
    go(1, 2);
    key(Qt::Key_F2);
    link->edit->setText("custom editor");
    // Lets the editor paint its new text before the window is grabbed.
    QApplication::processEvents();
    const QImage custom = win.grab().toImage();
    key(Qt::Key_Escape);
    kind(edRichEdit);
    g->SetCells(2, 4, "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red200\\green0\\blue0;}\\f0\\fs18 "
                      "rich {\\b bold} {\\cf1 red} x{\\super 2}}");
    go(2, 4);
    key(Qt::Key_F2);
    QApplication::processEvents();
    const QImage rich = win.grab().toImage();
    // Ends the rich edit first, so that the third picture shows the fixed cell's editor alone.
    EXPECT_TRUE(g->CommitInplaceEdit());
    g->FixedCellEdit(3, 0);
    ASSERT_NE(g->FixedCellEditor(), nullptr);
    static_cast<QLineEdit*>(g->FixedCellEditor())->setText("header edit");
    QApplication::processEvents();
    const QImage fixed = win.grab().toImage();
    // Three pictures side by side with two gaps of 10 pixels: at a width of 600 the image is 1820
    // wide and they start at 0, 610 and 1220.
    QImage both(custom.width() * 3 + 20, custom.height(), QImage::Format_ARGB32);
    both.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&both);
        p.drawImage(0, 0, custom);
        p.drawImage(custom.width() + 10, 0, rich);
        p.drawImage(2 * custom.width() + 20, 0, fixed);
    }
    // save() does not create directories and would fail if this one were absent.
    QDir().mkpath(CFG_SCREENS_DIR);
    ASSERT_TRUE(both.save(QStringLiteral(CFG_SCREENS_DIR) + "/grid_edit_custom_rich_fixed.png"));
}

TEST_F(LinkGrid, TheFixedCellEditorValidatesFiresEditingDoneAndCommitsWhenLeft)
{
    // Replaces the fixture's validator with one that also changes the value: "head" is logged as
    // typed, then handed back as "HEAD" through the reference.
    g->OnCellValidate = [this](TObject*, int c, int r, QString& v, bool& valid) {
        validated.push_back(QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(v));
        if (v.contains("bad")) valid = false;
        v = v.toUpper();
    };
    g->FixedCellEdit(2, 0);
    auto* e = dynamic_cast<TGridTransEdit*>(g->FixedCellEditor());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Col(), 2);
    EXPECT_EQ(e->Row(), 0);
    e->setFocus();
    // With all the text selected, typing replaces the old "2,0" instead of adding to it.
    e->selectAll();
    QTest::keyClicks(e, "bad");
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(g->Cells(2, 0), "2,0") << "a refused value stores nothing";
    EXPECT_TRUE(e->isVisible());
    // Lets pending focus changes and reports happen first, so the checks see the state after the
    // refusal has settled.
    QApplication::processEvents();
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(editingDone, 0);
    e->SetText("head");
    // Leaving the editor (the focus moves to another control) validates and stores the changed value.
    QLineEdit other(&win);
    other.setGeometry(0, 300, 50, 20);
    other.show();
    // Moving the focus is the trigger here; no key is sent to the editor, so the commit comes from
    // its losing the focus.
    other.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(g->Cells(2, 0), "HEAD");
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(editingDone, 1);
    EXPECT_EQ(validated.back(), "2,0=head");
}
