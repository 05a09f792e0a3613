// Form controls inside HTML cells, driven headless through the grid: F2 and Enter open the first editable
// control, typing and Tab walk the controls of the cell writing each value back into the markup, Enter and
// leaving end the edit once, the kinds of editor each control type gets, the combo's list and select events,
// committing a control before another opens, a cell that went away while edited; and the pictures HTML cells
// show: container pictures, "IDX:" images of GridImages, body backgrounds, measuring and a freed container.
#include "controls/foundation/AsgHTMLE.h"
#include "controls/foundation/PictureContainer.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/AdvCGrid.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// One report of OnControlEditDone. The handler in FormControls fills it by position as {r, c, id,
// t, v}, so the order of the members has to follow the event's arguments.
struct Done {
    int row = -1;
    int col = -1;
    QString id;
    QString type;
    QString value;
};

// Builds the markup of one control: control("EDIT", "a", "x", 60) gives <CONTROL TYPE="EDIT"
// ID="a" VALUE="x" WIDTH="60">. Further attributes go in extra, which needs a leading space
// because it follows the closing quote of WIDTH directly. Width and extra are filled in after the
// value, so a value holding a percent sign and a digit would be taken for a placeholder.
QString control(const QString& type, const QString& id, const QString& value, int width, const QString& extra = {})
{
    return QStringLiteral("<CONTROL TYPE=\"%1\" ID=\"%2\" VALUE=\"%3\" WIDTH=\"%4\"%5>")
        .arg(type, id, value)
        .arg(width)
        .arg(extra);
}

// Reads a control's value back out of the markup. A missing control gives a text naming the
// control and the whole markup instead of an empty string, so it cannot pass for an empty value
// and the failure message shows what the cell held.
QString valueOf(const QString& html, const QString& id)
{
    QString v;
    if (!HTMLControlValue(html, id, v)) return QStringLiteral("<no control %1 in %2>").arg(id, html);
    return v;
}

// A window with a grid of 5 real columns (real column 1 hidden, so real 3 is displayed 2) and 5 rows, one fixed
// row and column, wide columns and tall rows for the controls, editing on; and an edit box beside it.
class FormControls : public testing::Test {
protected:
    // With real column 1 hidden, real columns 0, 2, 3, 4 are displayed as 0, 1, 2, 3. The tests
    // therefore fill a cell with SetCells(3, ...) and select the same cell with go(2, ...).
    void SetUp() override
    {
        win.resize(760, 360);
        g = new TZurIrovodUdav(&win);
        g->SetBounds(0, 0, 640, 300);
        g->SetColCount(5);
        g->SetRowCount(5);
        g->SetDefaultRowHeight(30);
        for (int c = 0; c < 5; ++c) g->SetColWidths(c, c == 0 ? 30 : 300);
        g->HideColumn(1);
        Grids::TGridOptions o = g->Options();
        o.Include(Grids::goEditing);
        g->SetOptions(o);
        other = new QLineEdit(&win);
        other->setGeometry(650, 10, 100, 24);
        win.show();
        win.activateWindow();
        // Keyboard focus exists only in an active window, and the tests send their keys to the
        // focus widget. A failure here is fatal, so the test body is not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        g->SetFocus();
        // Each report is kept in order, so done.size() tells how often an edit has ended and the
        // last entry which control it was.
        g->OnControlEditDone = [this](TObject* s, int r, int c, const QString& id, const QString& t, const QString& v) {
            EXPECT_EQ(s, g);
            done.push_back({r, c, id, t, v});
        };
    }
    // Looked up again for each key, since a Tab or Enter may move the focus between the grid and a
    // control's editor. With no focus widget the keys go to the grid.
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : g; }
    void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    // Sends one key click per character. toLatin1 gives 0 for a character outside Latin-1, so only
    // plain text can be typed this way.
    void type(const QString& s)
    {
        for (const QChar c : s) QTest::keyClick(focus(), c.toLatin1());
    }
    // What a click on the cell's first control does; Enter and F2 are left to the controls themselves.
    void openFirst() { g->EditNextFormControl(g->Col(), g->Row(), QString()); }
    // Takes the displayed column, unlike SetCells and AllCells, which take the real one.
    void go(int displayedCol, int row)
    {
        g->SetRow(row);
        g->SetCol(displayedCol);
    }
    // The rectangle the renderer reports for a control of a cell (displayed column).
    TRect controlRect(int col, int row, const QString& id)
    {
        // The control is looked up by its id; the point -1, -1 lies on no control. The check is an
        // EXPECT because a fatal assertion cannot stand in a function that returns a value, so a
        // control that is not found still yields a rectangle, and the checks built on it fail as
        // well.
        THTMLPaintResult r;
        EXPECT_TRUE(g->HitTestCellHTML(col, row, g->FormControlArea(col, row), -1, -1, id, r));
        return r.ControlRect;
    }
    // Opens control id of cell (displayed col, row) the way the grid does.
    void open(int col, int row, const QString& id)
    {
        // Fills r with the type, value and rectangle that the call below hands on. A failed
        // assertion leaves only this helper; the calling test goes on with no editor opened.
        THTMLPaintResult r;
        ASSERT_TRUE(g->HitTestCellHTML(col, row, g->FormControlArea(col, row), -1, -1, id, r));
        // The markup is read by real column while the hit test used the displayed one, so
        // EditFormControl is given both: for open(2, 1, "a") that is column 2 on screen and real
        // column 3.
        g->EditFormControl(g->Cells(g->RealColIndex(col), row), r.ControlType, r.ControlValue, id, r.ControlRect,
                           col, g->RealColIndex(col), row);
    }

    // Before the window: hiding the window ends an open edit, which reports.
    std::vector<Done> done;
    QWidget win;
    // Both widgets are created in SetUp with win as parent, and the fixture deletes neither: they
    // go when win does.
    TZurIrovodUdav* g = nullptr;
    QLineEdit* other = nullptr;
};

// --- Walking the controls of a cell ---------------------------------------------------------------------------

TEST_F(FormControls, TheFirstControlOpensAndTabWalksTheCellWritingEachValueBack)
{
    // The order in the markup is the order of the walk: name, pin, then zip, with the check box ok
    // between them to be passed over.
    const QString cell = QStringLiteral("Name ") + control("EDIT", "name", "abc", 70) + QStringLiteral(" pin ") +
                         control("PASSWORD", "pin", "12", 50, " MAXLEN=\"4\"") +
                         control("CHECK", "ok", "TRUE", 20) + control("MASK", "zip", "", 60, " PROP=\"00000;1;_\"");
    g->SetCells(3, 2, cell);
    go(2, 2);
    openFirst();

    ASSERT_TRUE(g->FormControlEditing());
    // One edit object serves each text control of the walk, so e stays valid to the end of the
    // test while its text, mask, length limit and password mode change with the control.
    TControlEdit* e = g->FormControlEdit();
    ASSERT_NE(e, nullptr);
    testsupport::RenderToPng(&win, QStringLiteral("grid_form_control_editing"));
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(g->FormControlID(), "name");
    EXPECT_EQ(g->FormControlCell(), QPoint(3, 2)) << "the cell is kept by real column";
    EXPECT_EQ(e->Text(), "abc");
    EXPECT_EQ(e->SelText(), "abc") << "the value is selected, as an edit entered by the keyboard has it";
    EXPECT_FALSE(e->PasswordMode());
    const TRect r = controlRect(2, 2, "name");
    // The editor sits inside the control's rectangle: 1 to the right, 8 down, 4 narrower and 14
    // high. A rectangle from 10 to 80 gives an edit at x 11 that is 66 wide.
    EXPECT_EQ(e->geometry(), QRect(r.Left + 1, r.Top + 8, r.Right - r.Left - 4, 14));
    EXPECT_GE(r.Left, g->CellRect(2, 2).Left) << "the control lies inside its cell";
    EXPECT_LE(r.Right, g->CellRect(2, 2).Right);

    // End drops the selection, so the letters are appended and "abc" becomes "abcde". Without it
    // they would replace the value, as they do in the password control below.
    key(Qt::Key_End);
    type("de");
    key(Qt::Key_Tab);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].row, 2);
    EXPECT_EQ(done[0].col, 3);
    EXPECT_EQ(done[0].id, "name");
    EXPECT_EQ(done[0].type, "EDIT");
    EXPECT_EQ(done[0].value, "abcde");
    EXPECT_EQ(valueOf(g->AllCells(3, 2), "name"), "abcde");
    EXPECT_TRUE(g->AllCells(3, 2).startsWith("Name ")) << "the text around the controls stays";

    // The password control: masked, at most 4 characters.
    ASSERT_TRUE(g->FormControlEditing());
    EXPECT_EQ(g->FormControlID(), "pin");
    EXPECT_TRUE(e->PasswordMode());
    EXPECT_EQ(e->MaxLength(), 4);
    // The first digit replaces the selected "12", the next three fill up to MAXLEN, and the 7 is
    // refused.
    type("34567");
    EXPECT_EQ(e->Text(), "3456") << "typing replaces the value, MAXLEN limits it";
    key(Qt::Key_Tab);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1].type, "PASSWORD");
    EXPECT_EQ(valueOf(g->AllCells(3, 2), "pin"), "3456");

    // The check box is clicked, not edited: Tab passes over it to the mask control.
    EXPECT_EQ(g->FormControlID(), "zip");
    // The edit still carried the password mode and the limit of 4 from the control before; opening
    // a control has to reset what its own tag does not ask for.
    EXPECT_FALSE(e->PasswordMode());
    EXPECT_EQ(e->EditMask(), "00000;1;_");
    EXPECT_EQ(e->MaxLength(), 0) << "no MAXLEN, no limit";
    // Five digits fit the mask: 1 and 2 are taken, the a is refused without using up a place, and
    // 3, 4, 5 fill the rest.
    type("12a345");
    key(Qt::Key_Tab);
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[2].value, "12345") << "the mask refused the letter";
    EXPECT_EQ(valueOf(g->AllCells(3, 2), "zip"), "12345");
    EXPECT_EQ(valueOf(g->AllCells(3, 2), "ok"), "TRUE");

    // Tab on the last control gives the focus back to the grid.
    EXPECT_FALSE(g->FormControlEditing());
    EXPECT_FALSE(e->isVisible());
    EXPECT_TRUE(g->hasFocus());
    EXPECT_EQ(g->FormControlType(), QString());
    // The edited cell is displayed column 2 but real column 3. A write that used the displayed
    // index without mapping it would land in this cell.
    EXPECT_EQ(g->AllCells(2, 2), "") << "the hidden column is not written";
}

// Unlike Tab, Enter does not go on to the next control: "b" stays closed and keeps its value. The
// edit ends with a single report however many ways of ending it follow.
TEST_F(FormControls, EnterEndsTheEditOnceAndLeavesTheFocusWithTheGrid)
{
    g->SetCells(3, 1, control("EDIT", "a", "x", 60) + control("EDIT", "b", "y", 60));
    go(2, 1);
    openFirst();
    ASSERT_TRUE(g->FormControlEditing());
    EXPECT_EQ(g->FormControlID(), "a");
    type("1");
    key(Qt::Key_Return);
    EXPECT_FALSE(g->FormControlEditing());
    EXPECT_TRUE(g->hasFocus());
    EXPECT_FALSE(g->FormControlEdit()->isVisible());
    // Leaving again (the exit step after Enter, a direct call) writes nothing more.
    g->FormControlEdit()->Leave();
    // Ending an edit that is already over must do nothing, because Enter, the loss of focus and a
    // direct call can all come for the same edit. The single entry in done proves it.
    g->FormControlEditDone();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].value, "1");
    EXPECT_EQ(valueOf(g->AllCells(3, 1), "a"), "1");
    EXPECT_EQ(valueOf(g->AllCells(3, 1), "b"), "y");
}

// What the display hooks add to the shown text is not part of the cell: the value goes into the stored text.
TEST_F(FormControls, TheValueIsWrittenIntoTheStoredTextNotTheShownOne)
{
    g->SetCells(3, 1, control("EDIT", "a", "x", 60));
    // The hook appends to whatever text it is given, so a commit that started from the shown text
    // would store the suffix with the markup.
    g->OnGetDisplText = [](TObject*, int, int, QString& Value) { Value += QLatin1String(" [shown]"); };
    go(2, 1);
    openFirst();
    ASSERT_TRUE(g->FormControlEditing());
    type("1");
    key(Qt::Key_Return);
    // Taken off before the cell is read, so a suffix found below could only come from the stored
    // text.
    g->OnGetDisplText = nullptr;
    EXPECT_EQ(valueOf(g->GridCells(3, 1), "a"), "1");
    EXPECT_FALSE(g->GridCells(3, 1).contains("[shown]")) << g->GridCells(3, 1).toStdString();
}

// Neither key opens a control's editor, and neither opens the grid's plain text editor, which
// would show the raw tag for editing. The markup has to come through unchanged.
TEST_F(FormControls, EnterAndF2OnACellWithControlsAreLeftToTheControls)
{
    const QString cell = control("EDIT", "a", "x", 60);
    g->SetCells(3, 1, cell);
    for (const Qt::Key k : {Qt::Key_F2, Qt::Key_Return}) {
        // Selected again for each key, so that the second round starts on this cell even if the
        // first key moved the selection.
        go(2, 1);
        key(k);
        EXPECT_FALSE(g->FormControlEditing()) << k;
        EXPECT_FALSE(g->EditMode()) << k << ": no text editor over the markup";
        EXPECT_EQ(g->AllCells(3, 1), cell) << k;
    }
}

TEST_F(FormControls, AClickOnAnEditControlOpensItsEditorOverIt)
{
    g->SetCells(3, 1, QStringLiteral("Name ") + control("EDIT", "a", "x", 80) + control("EDIT", "b", "y", 80));
    const TRect R = controlRect(2, 1, QStringLiteral("b"));
    ASSERT_GT(R.Right, R.Left);
    // The click goes to the middle of the second control, so opening the first control of the
    // cell, as the keyboard walk does, would fail the test.
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    QApplication::processEvents();
    ASSERT_TRUE(g->FormControlEditing());
    EXPECT_EQ(g->FormControlID(), "b") << "the clicked control, not the first";
    // The editor's centre is not quite the control's. For a control from 0 to 80 the edit starts
    // at 1 and is 76 wide, which puts its centre at 38 against 40; the tolerance of 3 covers this.
    EXPECT_NEAR(g->FormControlEdit()->geometry().center().x(), (R.Left + R.Right) / 2, 3);
    type("2");
    key(Qt::Key_Return);
    EXPECT_EQ(valueOf(g->AllCells(3, 1), "b"), "2") << "the text is selected on entry and typing replaces it";
    EXPECT_EQ(valueOf(g->AllCells(3, 1), "a"), "x");
}

// Moving the focus elsewhere commits like Enter does, but the grid must not call the focus back
// afterwards, or the user could not leave the edit by going to another widget.
TEST_F(FormControls, LeavingForAnotherWidgetWritesTheValue)
{
    g->SetCells(3, 1, control("EDIT", "a", "", 60));
    go(2, 1);
    openFirst();
    type("typed");
    other->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(valueOf(g->AllCells(3, 1), "a"), "typed");
    EXPECT_TRUE(other->hasFocus()) << "the grid does not take the focus from where the user went";
}

TEST_F(FormControls, CellsWithoutEditableControlsKeepTheFocusInTheGrid)
{
    // The second case is written by hand because control() puts the width in quotes; here WIDTH=80
    // has none, and no editor is expected for it. The other two have no control that is edited by
    // an editor at all.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"only clicked controls", control("CHECK", "c", "TRUE", 20) + control("BUTTON", "b", "Go", 40)},
        {"a control without room", QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e\" VALUE=\"v\" WIDTH=80>")},
        {"no control at all", QStringLiteral("<B>bold</B>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g->SetCells(3, 3, c.text);
        go(2, 3);
        // The empty id asks for the first editable control of the cell. When there is none, the
        // call must leave the focus, the edit state and the markup as they were.
        g->EditNextFormControl(2, 3, QString());
        EXPECT_FALSE(g->FormControlEditing());
        EXPECT_TRUE(g->hasFocus());
        EXPECT_EQ(g->AllCells(3, 3), c.text);
    }
    // A cell outside the grid is no error.
    g->EditNextFormControl(9, 2, QString());
    g->EditNextFormControl(-1, -1, QString());
    EXPECT_FALSE(g->FormControlEditing());
}

// With AdvanceAuto set, Tab after a control leaves the cell instead of going on to its next
// control. The value typed into "a" must be written all the same.
TEST_F(FormControls, TabWithAdvanceAutoMovesToTheNextCell)
{
    TNavigation nav;
    nav.SetAdvanceAuto(true);
    nav.SetAdvanceOnEnter(true);
    g->SetNavigation(nav);
    g->SetCells(3, 1, control("EDIT", "a", "", 60) + control("EDIT", "b", "", 60));
    go(2, 1);
    openFirst();
    type("q");
    key(Qt::Key_Tab);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(valueOf(g->AllCells(3, 1), "a"), "q");
    EXPECT_NE(g->FormControlID(), "b") << "the second control of the cell is not opened";
    EXPECT_FALSE(g->FormControlEditing());
    // Displayed column 3, which is real column 4: the next one on screen after the edited cell.
    EXPECT_EQ(g->Col(), 3);
    EXPECT_EQ(g->Row(), 1);
}

TEST_F(FormControls, ControlsOfACellWithACheckBoxLieRightOfTheBox)
{
    g->SetCells(3, 1, control("EDIT", "a", "v", 60));
    // Measured before the offset changes, as the baseline for the differences of 5 and 3 checked
    // below.
    const TRect unshifted = controlRect(2, 1, "a");
    TPoint off = g->XYOffset();
    off.X += 5;
    off.Y += 3;
    g->SetXYOffset(off);
    g->SetCells(3, 2, control("EDIT", "a", "v", 60));
    // Rows 1 and 2 now hold the same markup in the same column, and differ only in the box. So the
    // difference between their rectangles is what the box adds.
    g->AddCheckBox(3, 2, false, false);
    const TRect plain = controlRect(2, 1, "a");
    const TRect boxed = controlRect(2, 2, "a");
    EXPECT_EQ(plain.Left - unshifted.Left, 5) << "moved by the text offset";
    EXPECT_EQ(plain.Top - unshifted.Top, 3);
    EXPECT_EQ(boxed.Left - plain.Left, g->ControlLook().CheckSize());
    // The box shifts the control sideways only. The two cells lie in different rows, so each top
    // is taken relative to its own cell before comparing.
    EXPECT_EQ(boxed.Top - g->CellRect(2, 2).Top, plain.Top - g->CellRect(2, 1).Top);
    go(2, 2);
    g->EditNextFormControl(2, 2, QString());
    ASSERT_TRUE(g->FormControlEditing());
    // The editor must follow the shifted rectangle, with the usual 1 to the right. If painting and
    // editing worked out the position separately, the edit would open over the box.
    EXPECT_EQ(g->FormControlEdit()->x(), boxed.Left + 1);
}

// --- What each control type opens -----------------------------------------------------------------------------

TEST_F(FormControls, EachTypeOpensItsEditor)
{
    const struct {
        const char* type;
        bool edit;
        bool combo;
        bool password;
    } cases[] = {
        {"EDIT", true, false, false},
        {"PASSWORD", true, false, true},
        {"MASK", true, false, false},
        {"COMBO", false, true, false},
        {"CHECK", false, false, false},
        {"RADIO", false, false, false},
        {"BUTTON", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        g->SetCells(3, 2, control(c.type, "k", "val", 80));
        // Opened directly and not by EditNextFormControl, which would pass over CHECK, RADIO and
        // BUTTON. This shows that EditFormControl itself opens nothing for them.
        open(2, 2, "k");
        EXPECT_EQ(g->FormControlEditing(), c.edit || c.combo);
        // The pointer is tested first because an editor need not exist before a control of its
        // kind has been opened.
        EXPECT_EQ(g->FormControlEdit() && g->FormControlEdit()->isVisible(), c.edit);
        EXPECT_EQ(g->FormControlCombo() && g->FormControlCombo()->isVisible(), c.combo);
        if (c.edit) {
            EXPECT_EQ(g->FormControlEdit()->PasswordMode(), c.password);
            EXPECT_EQ(g->FormControlEdit()->Text(), "val");
        }
        // Ends the edit so the next type starts with nothing open. For the three clicked types
        // there is no edit to end, and the value must stay "val".
        g->FormControlEditDone();
        EXPECT_EQ(valueOf(g->AllCells(3, 2), "k"), "val");
        EXPECT_FALSE(g->FormControlEditing());
    }
}

// An open editor must be committed under its own id and cell before those are replaced by the new
// control's. In the other order the text "first" would be written into "c".
TEST_F(FormControls, OpeningAnotherControlCommitsTheOpenOneToItsOwnControl)
{
    g->SetCells(3, 1, control("EDIT", "a", "", 60) + control("COMBO", "c", "one", 90));
    g->SetCells(4, 2, control("EDIT", "far", "", 60));
    open(2, 1, "a");
    g->FormControlEdit()->SetText("first");
    open(2, 1, "c");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].id, "a");
    EXPECT_EQ(valueOf(g->AllCells(3, 1), "a"), "first");
    EXPECT_EQ(valueOf(g->AllCells(3, 1), "c"), "one") << "the edit's text never lands in the combo's control";
    EXPECT_FALSE(g->FormControlEdit()->isVisible());
    EXPECT_EQ(g->FormControlType(), "COMBO");

    g->FormControlCombo()->SetDroppedDown(false);
    g->FormControlCombo()->SetText("two");
    // Displayed column 3 is real column 4. The combo's text has to go to the old cell (3, 1)
    // although the new control lies in another column and row.
    open(3, 2, "far");
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(valueOf(g->AllCells(3, 1), "c"), "two");
    EXPECT_EQ(g->FormControlCell(), QPoint(4, 2));
}

TEST_F(FormControls, ACellThatWentAwayIsNotWritten)
{
    g->SetCells(3, 4, control("EDIT", "a", "", 60));
    open(2, 4, "a");
    g->FormControlEdit()->SetText("lost");
    // Rows 0 to 2 remain, so row 4 with the open edit is gone when the edit ends. The commit has
    // to check that the cell still exists before writing.
    g->SetRowCount(3);
    g->FormControlEditDone();
    ASSERT_EQ(done.size(), 1u) << "the edit still ends and reports";
    EXPECT_EQ(done[0].value, "lost");
    EXPECT_FALSE(g->FormControlEditing());
    // The rows come back to show that the text was not stored out of sight and does not turn up
    // again with the row.
    g->SetRowCount(5);
    EXPECT_FALSE(g->AllCells(3, 4).contains("lost"));
}

TEST_F(FormControls, AnEditOpenWhenTheGridIsFreedWritesNothing)
{
    // A grid of its own, because this one is deleted within the test while win lives on. None of
    // its columns is hidden, so column 1 is both displayed and real.
    auto* grid = new TZurIrovodUdav(&win);
    grid->SetBounds(0, 0, 400, 200);
    grid->SetColWidths(1, 300);
    grid->SetDefaultRowHeight(30);
    grid->show();
    grid->SetCells(1, 1, control("EDIT", "a", "", 60));
    int events = 0;
    grid->OnControlEditDone = [&](TObject*, int, int, const QString&, const QString&, const QString&) { ++events; };
    grid->EditNextFormControl(1, 1, QString());
    ASSERT_TRUE(grid->FormControlEditing());
    ASSERT_TRUE(grid->FormControlEdit()->hasFocus());
    // Deleting the grid takes the focus from its edit, which would otherwise count as leaving and
    // commit. By then the grid is half destroyed, so no event may come out of it. This differs
    // from hiding the window, which does report.
    delete grid;
    QApplication::processEvents();
    EXPECT_EQ(events, 0);
}

// --- The combo ------------------------------------------------------------------------------------------------

TEST_F(FormControls, TheComboListsItsItemsAndWritesItsText)
{
    struct Listed {
        int row, col;
        QString id, type, value;
    };
    std::vector<Listed> listed;
    bool allowEdit = true;
    // The handler answers through values, edit and dropCount. It reads allowEdit by reference, so
    // changing that variable later in the test changes the answer for the next opening.
    g->OnControlComboList = [&](TObject*, int r, int c, const QString& id, const QString& t, const QString& v,
                                QStringList& values, bool& edit, int& dropCount) {
        listed.push_back({r, c, id, t, v});
        EXPECT_TRUE(edit) << "editable is the starting answer";
        EXPECT_EQ(dropCount, 8);
        values << "red" << "green" << "blue";
        edit = allowEdit;
        dropCount = 3;
    };
    std::vector<std::pair<int, QString>> selected;
    // This event is told the real column 3, while the list event above gets the displayed column 2
    // for the same cell. A handler for both has to keep them apart.
    g->OnControlComboSelect = [&](TObject*, int r, int c, int idx, const QString& id, const QString& v) {
        EXPECT_EQ(r, 1);
        EXPECT_EQ(c, 3);
        EXPECT_EQ(id, "col");
        selected.push_back({idx, v});
    };
    g->SetCells(3, 1, QStringLiteral("Colour ") + control("COMBO", "col", "mauve", 100));
    go(2, 1);
    openFirst();

    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].row, 1);
    EXPECT_EQ(listed[0].col, 2) << "the list event is told the displayed column";
    EXPECT_EQ(listed[0].id, "col");
    EXPECT_EQ(listed[0].type, "COMBO");
    EXPECT_EQ(listed[0].value, "mauve");
    TControlCombo* cb = g->FormControlCombo();
    ASSERT_NE(cb, nullptr);
    EXPECT_TRUE(cb->isVisible());
    EXPECT_EQ(cb->Items(), QStringList({"red", "green", "blue"}));
    EXPECT_EQ(cb->Style(), csDropDown);
    EXPECT_EQ(cb->Text(), "mauve") << "a value outside the items stays the text of an editable combo";
    EXPECT_TRUE(cb->DroppedDown());
    EXPECT_EQ(cb->DropDownCount(), 3);
    const TRect r = controlRect(2, 1, "col");
    // The combo is placed differently from the edit: 1 to the left, 4 down, and as wide as the
    // control's rectangle.
    EXPECT_EQ(cb->geometry().topLeft(), QPoint(r.Left - 1, r.Top + 4));
    EXPECT_EQ(cb->width(), r.Right - r.Left);

    // Choosing in the open list fires the select event; the Enter that chose ends the edit with that text.
    QAbstractItemView* list = cb->view();
    // The keys go to the list itself, since an open list and not the combo handles them.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].first, 1) << "the list opens on its first item, Down moves to the second";
    EXPECT_EQ(selected[0].second, "green");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].type, "COMBO");
    EXPECT_EQ(done[0].value, "green");
    EXPECT_EQ(valueOf(g->AllCells(3, 1), "col"), "green");
    EXPECT_FALSE(cb->isVisible());
    EXPECT_TRUE(g->AllCells(3, 1).startsWith("Colour "));

    // Typed into the closed editable combo, Enter writes the text and the grid has the focus again.
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    go(2, 1);
    openFirst();
    ASSERT_TRUE(g->FormControlEditing());
    // Closed first, so that the Enter below reaches the combo and ends the edit with the typed
    // text instead of choosing an item from the list.
    cb->SetDroppedDown(false);
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    cb->SetFocus();
    // Selecting all makes "teal" replace the text the combo opened with instead of being added to
    // it.
    cb->EditField()->selectAll();
    QTest::keyClicks(cb->EditField(), "teal");
    QTest::keyClick(cb, Qt::Key_Return);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1].value, "teal") << "an editable combo writes back whatever text it holds";
    EXPECT_EQ(valueOf(g->AllCells(3, 1), "col"), "teal");
    EXPECT_TRUE(g->hasFocus());

    // A list-only combo selects the value when it is an item.
    allowEdit = false;
    g->SetCells(3, 1, control("COMBO", "col", "blue", 100));
    open(2, 1, "col");
    EXPECT_EQ(cb->Style(), csDropDownList);
    // The handler has appended its three colours on each of three openings and the combo keeps its
    // items in between, so "blue" stands at 2, 5 and 8. The first match is the one selected.
    EXPECT_EQ(cb->ItemIndex(), 2);
    EXPECT_EQ(cb->Text(), "blue");
    g->FormControlEditDone();
    EXPECT_EQ(valueOf(g->AllCells(3, 1), "col"), "blue");
}

// The list event fills the combo's own items: a handler sees what the last opening left and may add to it.
TEST_F(FormControls, TheListEventFillsTheCombosOwnItems)
{
    // Copies of the list as the handler received it, taken before it adds its own item. The first
    // opening gets an empty list and adds "x1"; the second gets "x1" and adds "x2".
    std::vector<QStringList> given;
    g->OnControlComboList = [&](TObject*, int, int, const QString&, const QString&, const QString&,
                                QStringList& v, bool&, int&) {
        given.push_back(v);
        v << QStringLiteral("x%1").arg(given.size());
    };
    g->SetCells(3, 1, control("COMBO", "col", "x1", 100));
    for (int i = 0; i < 2; ++i) {
        go(2, 1);
        openFirst();
        ASSERT_TRUE(g->FormControlEditing());
        g->FormControlEditDone();
    }
    ASSERT_EQ(given.size(), 2u);
    EXPECT_EQ(given[0], QStringList());
    EXPECT_EQ(given[1], QStringList({"x1"}));
    EXPECT_EQ(g->FormControlCombo()->Items(), QStringList({"x1", "x2"}));
}

TEST_F(FormControls, TabLeavesTheComboForTheNextControlOfTheCell)
{
    g->OnControlComboList = [](TObject*, int, int, const QString&, const QString&, const QString&, QStringList& v,
                               bool&, int&) { v << "on" << "off"; };
    g->SetCells(3, 2, control("COMBO", "mode", "on", 80) + control("COMBO", "fallback", "off", 80) +
                          control("EDIT", "note", "n", 60));
    go(2, 2);
    openFirst();
    TControlCombo* cb = g->FormControlCombo();
    ASSERT_NE(cb, nullptr);
    // With the list open, Tab would go to the list. Closing it and giving the combo the focus lets
    // Tab reach the combo's own key handling.
    cb->SetDroppedDown(false);
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    cb->SetFocus();
    // Picks "off" in place of the "on" the control opened with, so the written value can be told
    // from the original.
    cb->SetItemIndex(1);
    QTest::keyClick(cb, Qt::Key_Tab);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].id, "mode");
    EXPECT_EQ(done[0].value, "off");
    // The same combo now edits the second control, with that control's value.
    ASSERT_TRUE(g->FormControlEditing());
    // Going from one combo control to the next reuses the same object: the commit of "mode" must
    // be finished before the combo is loaded for "fallback", and the hiding at the end of the
    // first edit must not undo the second opening.
    EXPECT_EQ(g->FormControlID(), "fallback");
    EXPECT_TRUE(cb->isVisible());
    EXPECT_EQ(cb->Text(), "off");
    cb->SetDroppedDown(false);
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    cb->SetFocus();
    QTest::keyClick(cb, Qt::Key_Tab);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1].value, "off");
    EXPECT_EQ(g->FormControlID(), "note");
    EXPECT_FALSE(cb->isVisible());
    EXPECT_TRUE(g->FormControlEdit()->isVisible());
    EXPECT_EQ(valueOf(g->AllCells(3, 2), "mode"), "off");
    EXPECT_EQ(valueOf(g->AllCells(3, 2), "fallback"), "off");
    EXPECT_EQ(valueOf(g->AllCells(3, 2), "note"), "n");
}

// --- Pictures of HTML cells -----------------------------------------------------------------------------------

QByteArray png(int w, int h, QRgb colour)
{
    // No alpha channel, and PNG loses nothing, so the picture comes back with exactly this colour
    // and its pixels can be counted.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// A w x w tile: its top-left and bottom-right quarters in colour, the rest white, so tiling shows.
QByteArray checker(int w, QRgb colour)
{
    QImage img(w, w, QImage::Format_RGB32);
    img.fill(qRgb(255, 255, 255));
    // A pixel is coloured when x and y lie in the same half. In a tile of 8, (1, 2) and (5, 6) are
    // coloured and (5, 2) is white, which makes 32 of 64 pixels.
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x)
            if ((x < w / 2) == (y < w / 2)) img.setPixel(x, y, colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// QBuffer needs an array it may write to, hence the copy, and it has to be open before the picture
// reads from it.
void load(THTMLPicture& pic, const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    pic.LoadFromStream(&buf);
}

// Images are numbered in the order they are added, and that number is what "IDX:" in the markup
// refers to.
void addSolid(TImageList& list, int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    TBitmap b;
    b.LoadFromImage(img);
    list.Add(b);
}

// Counts the pixels of exactly this colour, ignoring alpha. The area is cut to the image first,
// because a cell may reach past its edge and reading a pixel outside is not allowed.
int countColour(const QImage& img, const QRect& area, QRgb colour)
{
    int n = 0;
    for (int y = std::max(0, area.top()); y <= std::min(img.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(img.width() - 1, area.right()); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

// Right and Bottom of a TRect lie just outside it, while right() and bottom() of a QRect are its
// last pixels. From 10 to 30 this gives a width of 20 and a right() of 29, so countColour takes in
// no pixel of the next cell.
QRect qrect(const TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

// Fixture for what HTML cells draw. The container is filled but not connected: a test that wants
// its pictures calls SetPictureContainer itself, and some first check that nothing is drawn
// without it.
class HTMLCellPictures : public testing::Test {
protected:
    void SetUp() override
    {
        g = std::make_unique<TZurIrovodUdav>(nullptr);
        g->resize(560, 260);
        g->SetColCount(4);
        g->SetRowCount(4);
        g->SetDefaultRowHeight(40);
        for (int c = 1; c < 4; ++c) g->SetColWidths(c, 170);
        container = new TPictureContainer(g.get());
        TPictureItem* logo = container->Items()->Add();
        logo->SetName(QStringLiteral("logo"));
        load(*logo->Picture(), png(20, 14, Logo));
        TPictureItem* tile = container->Items()->Add();
        tile->SetName(QStringLiteral("tile"));
        load(*tile->Picture(), checker(8, Tile));
        // The size is set before the images are added, and both are made to match it. First
        // becomes image 0 and Second image 1.
        g->GridImages().SetSize(16, 16);
        addSolid(g->GridImages(), 16, 16, First);
        addSolid(g->GridImages(), 16, 16, Second);
        g->show();
    }
    // Pending events are handled first, so that the picture shows the state after the latest
    // changes.
    QImage shot()
    {
        QApplication::processEvents();
        return g->grab().toImage();
    }

    // The colours are pure enough and far enough apart that text and grid lines do not produce
    // them, which is what makes exact pixel counts possible.
    static constexpr QRgb Logo = qRgb(200, 30, 30);
    static constexpr QRgb Tile = qRgb(40, 160, 60);
    static constexpr QRgb First = qRgb(20, 40, 220);
    static constexpr QRgb Second = qRgb(230, 180, 20);
    std::unique_ptr<TZurIrovodUdav> g;
    TPictureContainer* container = nullptr;
};

TEST_F(HTMLCellPictures, CellsShowContainerPicturesImageListPicturesAndBackgrounds)
{
    g->SetPictureContainer(container);
    g->SetCells(1, 1, QStringLiteral("<B>Logo</B> <IMG SRC=\"logo\"> end"));
    g->SetCells(2, 1, QStringLiteral("<B>Images</B> <IMG SRC=\"IDX:1\"><IMG SRC=\"IDX:0\">"));
    g->SetCells(3, 1, QStringLiteral("<BODY BACKGROUND=\"tile\"><B>Tiled</B>"));
    // The container has no picture called "nothing", and the image list holds only images 0 and 1,
    // so both references lead nowhere and must be passed over.
    g->SetCells(1, 2, QStringLiteral("<B>Missing</B> <IMG SRC=\"nothing\"><IMG SRC=\"IDX:7\">"));
    g->SetCells(2, 2, QStringLiteral("<B>Form</B> ") + control("EDIT", "e", "text", 50) +
                          control("COMBO", "c", "item", 70));
    const QImage img = shot();
    testsupport::RenderToPng(g.get(), QStringLiteral("grid_html_pictures"));

    // An exact count, here 280, also rules out a picture that is scaled, cut off or partly covered
    // by the text.
    EXPECT_EQ(countColour(img, qrect(g->CellRect(1, 1)), Logo), 20 * 14) << "the whole container picture";
    EXPECT_EQ(countColour(img, qrect(g->CellRect(2, 1)), Second), 16 * 16);
    EXPECT_EQ(countColour(img, qrect(g->CellRect(2, 1)), First), 16 * 16);
    // The background is tiled over the cell's text area (half of each tile coloured), the text drawn over it.
    const TRect bg = g->CellRect(3, 1);
    const int area = (bg.Right - bg.Left) * (bg.Bottom - bg.Top);
    const int tiled = countColour(img, qrect(bg), Tile);
    // Half of each tile is coloured, and the text and any uncovered edge take some of that away.
    // For a cell of 170 x 40, or 6800 pixels, the count has to lie above 2266 and below 3400.
    EXPECT_GT(tiled, area / 3);
    EXPECT_LT(tiled, area / 2);
    // Pictures that are not there draw nothing, and nothing of the others leaks into other cells.
    for (const QRgb c : {Logo, First, Second, Tile})
        EXPECT_EQ(countColour(img, qrect(g->CellRect(1, 2)), c), 0);
    EXPECT_EQ(countColour(img, qrect(g->CellRect(1, 1)), First), 0);
}

TEST_F(HTMLCellPictures, MeasuringCountsThePictures)
{
    g->SetPictureContainer(container);
    // A size other than the fixture's 16, so the width of 30 found below can only come from the
    // current size of the list.
    g->GridImages().SetSize(30, 30);
    addSolid(g->GridImages(), 30, 30, First);
    g->SetCells(1, 1, QStringLiteral("<B>a</B><IMG SRC=\"IDX:0\">"));
    g->SetCells(2, 1, QStringLiteral("<B>a</B>"));
    g->SetCells(3, 1, QStringLiteral("<B>a</B><IMG SRC=\"logo\">"));
    const TSize withImage = g->GetCellTextSize(1, 1, false, false);
    const TSize plain = g->GetCellTextSize(2, 1, false, false);
    const TSize withLogo = g->GetCellTextSize(3, 1, false, false);
    // The text is the same in the three cells, so subtracting the plain one leaves the width of
    // the picture alone: 30 from the image list, 20 for the logo.
    EXPECT_EQ(withImage.cx - plain.cx, 30);
    EXPECT_GE(withImage.cy, 30 + 2);
    EXPECT_EQ(withLogo.cx - plain.cx, 20);
    // The cell's text does not change here, so its size has to be worked out from the container of
    // the moment and not kept from the measuring before.
    g->SetPictureContainer(nullptr);
    EXPECT_EQ(g->GetCellTextSize(3, 1, false, false).cx, plain.cx) << "without the container the picture is gone";
}

TEST_F(HTMLCellPictures, AFreedContainerIsForgotten)
{
    g->SetCells(1, 1, QStringLiteral("<B>Logo</B> <IMG SRC=\"logo\">"));
    g->SetPictureContainer(container);
    EXPECT_GT(countColour(shot(), qrect(g->CellRect(1, 1)), Logo), 0);
    // The grid still refers to the container at this point. The next paint looks up "logo" again,
    // so the reference has to be gone by then.
    delete container;
    container = nullptr;
    EXPECT_EQ(g->PictureContainer(), nullptr);
    EXPECT_EQ(countColour(shot(), qrect(g->CellRect(1, 1)), Logo), 0) << "painting after the free is safe";

    // The free notification clears the reference too, and only for that component.
    TPictureContainer other;
    // These live on the stack and are destroyed before the fixture's grid, so the grid must no
    // longer refer to them when the test ends.
    TPictureContainer second;
    g->SetPictureContainer(&second);
    // A notification about a component the grid does not use must leave its reference alone.
    g->HandleNotification(&other);
    EXPECT_EQ(g->PictureContainer(), &second);
    g->HandleNotification(&second);
    EXPECT_EQ(g->PictureContainer(), nullptr);
    // The column grid forgets it as well as its own references.
    TAdvColumnGrid columns(nullptr);
    columns.SetPictureContainer(&second);
    columns.HandleNotification(&second);
    EXPECT_EQ(columns.PictureContainer(), nullptr);
}

TEST_F(HTMLCellPictures, ChangingTheContainerRepaintsWithTheNewPictures)
{
    // The markup is set once and not touched again. Whatever changes between the two pictures
    // comes from SetPictureContainer, which has to make the cells draw anew.
    g->SetCells(1, 1, QStringLiteral("<B>Logo</B> <IMG SRC=\"logo\">"));
    EXPECT_EQ(countColour(shot(), qrect(g->CellRect(1, 1)), Logo), 0) << "no container, no picture";
    g->SetPictureContainer(container);
    EXPECT_EQ(countColour(shot(), qrect(g->CellRect(1, 1)), Logo), 20 * 14);
}

}  // namespace
