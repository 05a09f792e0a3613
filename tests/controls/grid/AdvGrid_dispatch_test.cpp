// The grid's dispatch steps: cells-changed notification and its notifiers, the formatted and saved cell
// texts, rows by key, and the focus, cursor, tooltip and date notifications through the grid's Qt entry
// points.
#include "controls/foundation/AdvUtil_text.h"

#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/GridEditLink.h"

#include "common/GridPoints.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// Edges are compared one by one, right and bottom included, so a rectangle passed on with a single
// edge changed fails the test.
bool sameRect(const TGridRect& a, const TGridRect& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

// Records every rectangle it is told of into a shared log, under its name.
class LogNotifier : public TGridChangeNotifier {
public:
    // The log is held by reference and must outlive the notifier; the tests declare it first, so
    // it is destroyed last.
    LogNotifier(QString Name, std::vector<std::pair<QString, TGridRect>>& Log) : name(std::move(Name)), log(Log) {}
    // Logs before running the callback, so a notifier that takes itself off the list in the
    // callback has its call recorded first.
    void GridChanged(const TGridRect& R) override
    {
        log.emplace_back(name, R);
        if (onChanged) onChanged();
    }
    std::function<void()> onChanged;

private:
    QString name;
    std::vector<std::pair<QString, TGridRect>>& log;
};

class DispatchGrid : public ::testing::Test {
protected:
    TZurIrovodUdav g;
    void SetUp() override
    {
        g.SetColCount(4);
        g.SetRowCount(5);
    }
};

}  // namespace

// --- Change notification ----------------------------------------------------------------------------------

TEST_F(DispatchGrid, NotifiersFollowOnCellsChangedInRegistrationOrderWithTheSameRectangle)
{
    std::vector<std::pair<QString, TGridRect>> log;
    g.OnCellsChanged = [&](TObject* s, const TGridRect& R) {
        EXPECT_EQ(s, &g);
        log.emplace_back(QStringLiteral("event"), R);
    };
    LogNotifier b(QStringLiteral("b"), log);
    LogNotifier a(QStringLiteral("a"), log);
    // b goes in before a, so a list kept in name order would fail; the order expected is that of
    // registration.
    g.RegisterNotifier(&b);
    g.RegisterNotifier(&a);
    g.RegisterNotifier(&b);
    EXPECT_EQ(g.NotifierCount(), 2) << "registering twice keeps one entry";
    const TGridRect R{1, 2, 3, 4};
    g.DoCellsChanged(R);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].first, "event");
    EXPECT_EQ(log[1].first, "b") << "first registered, first told";
    EXPECT_EQ(log[2].first, "a");
    for (const auto& entry : log) EXPECT_TRUE(sameRect(entry.second, R)) << entry.first.toStdString();

    log.clear();
    g.UnRegisterNotifier(&b);
    g.UnRegisterNotifier(&b);  // not listed any more: nothing
    g.DoCellsChanged(R);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].first, "a");
}

TEST_F(DispatchGrid, ADestroyedOrSelfRemovingNotifierNeverBreaksTheNotification)
{
    std::vector<std::pair<QString, TGridRect>> log;
    auto gone = std::make_unique<LogNotifier>(QStringLiteral("gone"), log);
    LogNotifier leaver(QStringLiteral("leaver"), log);
    LogNotifier stays(QStringLiteral("stays"), log);
    g.RegisterNotifier(gone.get());
    g.RegisterNotifier(&leaver);
    g.RegisterNotifier(&stays);
    // Leaves the list from inside its own call. A loop by index over the live list would then find
    // stays in the leaver's old place and step past it.
    leaver.onChanged = [&] { g.UnRegisterNotifier(&leaver); };
    // Destroying the notifier takes it off the grid's list, 3 down to 2, so the grid holds no
    // pointer to it when it notifies next.
    gone.reset();  // destroyed while registered
    EXPECT_EQ(g.NotifierCount(), 2);
    g.DoCellsChanged(TGridRect{0, 0, 1, 1});
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].first, "leaver");
    EXPECT_EQ(log[1].first, "stays") << "a notifier leaving during the call does not skip the next one";
    g.DoCellsChanged(TGridRect{0, 0, 1, 1});
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2].first, "stays");
    // A null notifier is ignored; after the leaver has gone, stays is the single entry.
    g.RegisterNotifier(nullptr);
    EXPECT_EQ(g.NotifierCount(), 1);
}

// --- Formatted cells ----------------------------------------------------------------------------------------

struct FormattedCase {
    const char* text;
    const char* format;  // what OnGetFloatFormat answers
    bool isFloat;        // what OnGetFloatFormat leaves
    const char* expected;
};

TEST_F(DispatchGrid, GetFormattedCellAppliesTheEventsFormatToNumbersOnly)
{
    // Each case feeds one stored text and one handler answer. For -1.5 with %8.3f the six
    // characters -1.500 are padded to eight. 0.125 is exact in binary, so 0.13 shows that halves
    // round away from zero, where C's printf commonly gives 0.12. When a format cannot be applied,
    // the stored text comes back unchanged.
    const std::vector<FormattedCase> cases{
        {"12", "%d", true, "12"},
        {"12.7", "%d", true, "12.7"},         // %d takes the integer value; a float text has none
        {"2", "%.2f", true, "2.00"},
        {"3.14159", "%.2f", true, "3.14"},
        {"0.125", "%.2f", true, "0.13"},
        {"-1.5", "%8.3f", true, "  -1.500"},
        {"1E3", "%.1f", true, "1000.0"},      // a number with an exponent is a number too
        {"1234567.5", "%n", true, "1,234,567.50"},
        {"2.5", "%s", true, "2.5"},           // a format that takes no number: the stored text
        {"2.5", "%", true, "2.5"},
        {"2.5", "%.2f %f", true, "2.5"},      // more directives than values
        {"2.5", "", true, "2.5"},             // an empty format: no formatting
        {"2.5", "%.2f", false, "2.5"},        // the handler said it is no float
        {"abc", "%.2f", true, "abc"},         // not a number: the handler is not asked
        {"", "%.2f", true, ""},
    };
    int asked = 0;
    // The handler reads the case through this pointer, captured by reference, so one handler
    // serves the whole table. It must point at a case before the grid formats a cell.
    const FormattedCase* current = nullptr;
    g.OnGetFloatFormat = [&](TObject* s, int ACol, int ARow, bool& IsFloat, QString& Fmt) {
        ++asked;
        EXPECT_EQ(s, &g);
        EXPECT_EQ(ACol, 2);
        EXPECT_EQ(ARow, 3);
        EXPECT_TRUE(IsFloat);
        EXPECT_EQ(Fmt, "%.2f") << "the format starts as FloatFormat";
        Fmt = QString::fromUtf8(current->format);
        IsFloat = current->isFloat;
    };
    for (const FormattedCase& c : cases) {
        current = &c;
        g.SetCells(2, 3, QString::fromUtf8(c.text));
        // Taken after SetCells, so the difference counts just the calls GetFormattedCell makes:
        // one for a number, none for abc or an empty text.
        const int before = asked;
        EXPECT_EQ(g.GetFormattedCell(2, 3), QString::fromUtf8(c.expected)) << c.text << " with " << c.format;
        const bool number = QString::fromUtf8(c.text) != "abc" && *c.text;
        EXPECT_EQ(asked - before, number ? 1 : 0) << c.text;
    }
}

TEST_F(DispatchGrid, WithoutOnGetFloatFormatNoFormattingHappens)
{
    // If FloatFormat acted by itself, 2.5 would read 2.500 below.
    g.SetFloatFormat(QStringLiteral("%.3f"));
    g.SetCells(1, 1, QStringLiteral("2.5"));
    EXPECT_EQ(g.GetFormattedCell(1, 1), "2.5");
}

// --- Save and load texts ------------------------------------------------------------------------------------

TEST_F(DispatchGrid, TheSaveTextIsFormattedOrStoredAndOnSaveCellHasTheLastWord)
{
    g.SetCells(1, 1, QStringLiteral("2"));
    g.OnGetFloatFormat = [](TObject*, int, int, bool&, QString& Fmt) { Fmt = QStringLiteral("%.1f"); };
    QString v;
    g.GetSaveCellText(1, 1, v);
    EXPECT_EQ(v, "2.0") << "SaveVirtCells is on by default";
    g.SetSaveVirtCells(false);
    g.GetSaveCellText(1, 1, v);
    EXPECT_EQ(v, "2");
    // The handler receives the text already chosen, here the stored 2 because SaveVirtCells is
    // off, and may replace it: 1:1=2.
    g.OnSaveCell = [](TObject*, int ACol, int ARow, QString& Value) { Value = QStringLiteral("%1:%2=%3").arg(ACol).arg(ARow).arg(Value); };
    g.GetSaveCellText(1, 1, v);
    EXPECT_EQ(v, "1:1=2");
}

TEST_F(DispatchGrid, AnEmptyCheckBoxCellSavesItsCheckText)
{
    g.SetCheckTrue(QStringLiteral("yes"));
    g.SetCheckFalse(QStringLiteral("no"));
    g.AddCheckBox(1, 1, true, false);
    g.AddCheckBox(1, 2, false, false);
    // This overload takes a check state in place of the flags, which is how the test reaches the
    // grayed state.
    g.AddCheckBox(2, 1, cbGrayed);
    g.AddCheckBox(2, 2, cbChecked);
    g.SetCells(2, 3, QString());
    const std::vector<std::tuple<int, int, const char*>> cases{
        {1, 1, "yes"}, {1, 2, "no"}, {2, 1, "no"} /* grayed counts as unchecked */, {2, 2, "yes"}, {2, 3, ""}};
    for (const auto& [c, r, expected] : cases) {
        // Starts as junk so that a call leaving the value untouched is caught, above all for
        // (2,3), where the right answer is an empty text.
        QString v = QStringLiteral("junk");
        g.GetSaveCellText(c, r, v);
        EXPECT_EQ(v, QString::fromUtf8(expected)) << c << "," << r;
    }
    g.SetCells(1, 1, QStringLiteral("text"));
    QString v;
    g.GetSaveCellText(1, 1, v);
    EXPECT_EQ(v, "text") << "a check box cell with a text saves its text";
}

TEST_F(DispatchGrid, HTMLLosesItsTagsUnlessSavedWithHTML)
{
    // The doubly escaped less-than at the end shows whether the tag removal also decodes entities;
    // a single decoding would shorten it.
    g.SetCells(1, 1, QStringLiteral("<b>bold</b> &amp; <i>x</i><br>next &amp;lt;"));
    QString v;
    g.GetSaveCellText(1, 1, v);
    EXPECT_EQ(v, "<b>bold</b> &amp; <i>x</i><br>next &amp;lt;") << "SaveWithHTML is on by default";
    g.SetSaveWithHTML(false);
    g.GetSaveCellText(1, 1, v);
    EXPECT_EQ(v, "bold &amp; x\r\nnext &amp;lt;") << "tags go, line breaks become CR LF, entities stay as stored";
}

TEST_F(DispatchGrid, DoLoadCellStoresWhatOnLoadCellLeaves)
{
    g.DoLoadCell(1, 2, QStringLiteral("raw"));
    EXPECT_EQ(g.Cells(1, 2), "raw");
    // The handler changes the text before it is stored, so raw is kept as raw at 1,2 and the
    // calculated cell reads the same.
    g.OnLoadCell = [](TObject*, int ACol, int ARow, QString& Value) { Value = QStringLiteral("%1 at %2,%3").arg(Value).arg(ACol).arg(ARow); };
    g.DoLoadCell(1, 2, QStringLiteral("raw"));
    EXPECT_EQ(g.Cells(1, 2), "raw at 1,2");
    QString calc;
    g.GetCalculatedCell(1, 2, calc);
    EXPECT_EQ(calc, "raw at 1,2");
}

// --- Rows by key and selection ------------------------------------------------------------------------------

TEST_F(DispatchGrid, AutoDeleteClearsTheOnlyDataRowAndRemovesAnyOther)
{
    std::vector<int> deleted;
    g.OnAutoDeleteRow = [&](TObject*, int ARow) { deleted.push_back(ARow); };
    for (int r = 1; r < 5; ++r) g.SetCells(1, r, QStringLiteral("r%1").arg(r));
    g.DoAutoDeleteRow(2);
    EXPECT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.Cells(1, 2), "r3");
    // Two rows mean the fixed row 0 and one data row. Removing that row would leave nothing but
    // the fixed one, so it is emptied instead.
    g.SetRowCount(2);
    g.DoAutoDeleteRow(1);
    EXPECT_EQ(g.RowCount(), 2) << "the last data row stays";
    EXPECT_EQ(g.Cells(1, 1), "") << "but is cleared";
    EXPECT_EQ(deleted, (std::vector<int>{2, 1})) << "the event fires either way";
    // With FixedRowAlways a grid of the fixed row alone is allowed, so the same call now takes the
    // count from 2 to 1.
    g.SetFixedRowAlways(true);
    g.SetCells(1, 1, QStringLiteral("x"));
    g.DoAutoDeleteRow(1);
    EXPECT_EQ(g.RowCount(), 1) << "FixedRowAlways: the row itself goes";
    EXPECT_EQ(deleted.size(), 3u);
}

TEST_F(DispatchGrid, AutoInsertPutsAnEmptyRowAtTheRow)
{
    g.SetCells(1, 2, QStringLiteral("two"));
    g.DoAutoInsertRow(2);
    EXPECT_EQ(g.RowCount(), 6);
    EXPECT_EQ(g.Cells(1, 2), "");
    EXPECT_EQ(g.Cells(1, 3), "two");
}

TEST_F(DispatchGrid, SelectionChangedSetsTheFlagAndFiresWithTheRectangle)
{
    std::vector<int> got;
    g.OnSelectionChanged = [&](TObject*, int l, int t, int r, int b) { got = {l, t, r, b}; };
    EXPECT_FALSE(g.SelChange());
    g.DoSelectionChanged(1, 2, 3, 4);
    EXPECT_TRUE(g.SelChange());
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4}));
    // The editor type goes in as edNormal and is changed by reference. The list passed below is
    // null, so the handler must not touch it.
    TEditorType e = edNormal;
    g.OnFixedEdit = [](TObject*, int, int, TEditorType& AEditor, TStringList*) { AEditor = edComboList; };
    g.DoFixedEdit(1, 0, e, nullptr);
    EXPECT_EQ(e, edComboList);
}

// --- Date picker and tooltip ---------------------------------------------------------------------------------

TEST_F(DispatchGrid, DateTimeChangeGivesTheDateOrZero)
{
    std::vector<double> got;
    // The notification takes only a date and time, so the cell in the event is the grid's current
    // one and has to be set first.
    g.SetRow(2);
    g.SetCol(1);
    g.OnDateTimeChange = [&](TObject*, int ACol, int ARow, double dt) {
        EXPECT_EQ(ACol, 1);
        EXPECT_EQ(ARow, 2);
        got.push_back(dt);
    };
    // The first day of 2000 is day 36526 of the TDateTime count and 0.5 is noon, giving 36526.5.
    // With month 0 or 30 February the time is dropped as well: the result is 0, not 0.5.
    g.DateTimeChangeNotify(2000, 1, 1, 0.5);
    g.DateTimeChangeNotify(2000, 0, 1, 0.5);
    g.DateTimeChangeNotify(2000, 2, 30, 0.5);  // no such day: none rather than an error
    ASSERT_EQ(got.size(), 3u);
    EXPECT_DOUBLE_EQ(got[0], 36526.5);
    EXPECT_EQ(got[1], 0);
    EXPECT_EQ(got[2], 0);
}

TEST_F(DispatchGrid, TheBalloonTextIsCutCleanedAndTheHandlerHeldToTheBuffer)
{
    TBalloonTip tip;
    g.SetCells(1, 1, QString(3000, u'x'));
    EXPECT_FALSE(g.GetBalloonTip(1, 1, tip)) << "balloons are off by default";
    g.Balloon().SetEnable(true);
    ASSERT_TRUE(g.GetBalloonTip(1, 1, tip));
    // 2045 characters and three dots make 2048 in all. Titles are cut the same way below, 97 and
    // three dots making 100.
    EXPECT_EQ(tip.Text, QString(2045, u'x') + "...");
    EXPECT_EQ(tip.Title, " ");
    EXPECT_EQ(tip.Icon, 1);
    EXPECT_EQ(tip.MaxWidth, 300);
    EXPECT_EQ(g.LastBalloonCell().X, 1);
    EXPECT_EQ(g.LastBalloonCell().Y, 1);

    // Leading line breaks are removed and the tab becomes a space.
    g.SetCells(1, 2, QStringLiteral("\r\n\na\tb"));
    ASSERT_TRUE(g.GetBalloonTip(1, 2, tip));
    EXPECT_EQ(tip.Text, "a b");
    g.SetCells(1, 3, QStringLiteral("<b>bold</b>"));
    ASSERT_TRUE(g.GetBalloonTip(1, 3, tip));
    EXPECT_EQ(tip.Text, "bold");
    // Wide text is stored encoded, and the balloon has to decode it before showing it.
    g.SetCells(1, 4, EncodeWideCellText(QStringLiteral("wide")));
    ASSERT_TRUE(g.GetBalloonTip(1, 4, tip));
    EXPECT_EQ(tip.Text, "wide");

    // The handler runs after the grid has prepared title, text and icon, so its answers are
    // checked again: 5000 characters become 2048, a title of 150 becomes 100.
    g.OnCellBalloon = [](TObject*, int, int, QString& Title, QString& Text, int& Icon) {
        Title = QString(150, u't');
        Text = QString(5000, u'y');
        Icon = 3;
    };
    ASSERT_TRUE(g.GetBalloonTip(1, 1, tip));
    EXPECT_EQ(tip.Title, QString(97, u't') + "...");
    EXPECT_EQ(tip.Text, QString(2045, u'y') + "...") << "the handler's text fits the buffer too";
    EXPECT_EQ(g.TooltipText(), tip.Text);
    EXPECT_EQ(tip.Icon, 3);
    g.OnCellBalloon = [](TObject*, int, int, QString&, QString&, int& Icon) { Icon = 7; };
    ASSERT_TRUE(g.GetBalloonTip(1, 1, tip));
    EXPECT_EQ(tip.Icon, 0) << "an icon outside none, information, warning and error shows none";
    // The grid has columns 0 to 3, so column 9 and row -1 name no cell and get false.
    EXPECT_FALSE(g.GetBalloonTip(9, 1, tip)) << "no cell there";
    EXPECT_FALSE(g.GetBalloonTip(1, -1, tip));
}

// --- Focus, click and cursor through Qt ---------------------------------------------------------------------

namespace {

// Puts the grid beside a line edit in a shown, active window, so that real focus changes can be
// made in both directions. The tests start with the focus outside the grid and each cell holding
// its own column and row.
class FocusGrid : public ::testing::Test {
protected:
    QWidget win;
    TZurIrovodUdav* g = nullptr;
    QLineEdit* other = nullptr;

    void SetUp() override
    {
        win.resize(700, 300);
        g = new TZurIrovodUdav(&win);
        g->SetBounds(0, 0, 520, 260);
        g->SetColCount(5);
        g->SetRowCount(6);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 5; ++c) g->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        other = new QLineEdit(&win);
        // Begins at x 540, past the grid's right edge at 520, so clicks on the grid cannot land on
        // it.
        other->setGeometry(540, 10, 120, 24);
        win.show();
        win.activateWindow();
        // A widget has the focus only while its window is active, so the focus set below would not
        // take hold earlier.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        other->setFocus();
        ASSERT_TRUE(other->hasFocus());
    }
    void go(int c, int r)
    {
        g->SetRow(r);
        g->SetCol(c);
    }
    void focusGrid()
    {
        g->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    void focusOther()
    {
        other->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    QPoint centre(int c, int r) const { return testsupport::CellCentre(*g, c, r); }
};

}  // namespace

TEST_F(FocusGrid, EnteringRemembersTheCurrentCellUnlessFocusIsBlocked)
{
    go(2, 3);
    // Differs from the 2,3 the fixture stored, so the remembered text must be the one the cell
    // holds at the moment of entering.
    g->SetCells(2, 3, QStringLiteral("old"));
    focusGrid();
    EXPECT_EQ(g->OldCol(), 2);
    EXPECT_EQ(g->OldRow(), 3);
    EXPECT_EQ(g->OldCellText(), "old");

    focusOther();
    // The current cell moves while the focus is outside, so a remembered row still at 3 proves
    // that the blocked entry did nothing; the last, unblocked entry brings 1.
    go(1, 1);
    g->SetBlockFocus(true);
    focusGrid();
    EXPECT_EQ(g->OldRow(), 3) << "blocked: the enter step does nothing";
    g->SetBlockFocus(false);

    focusOther();
    g->SetSelfFocus(true);
    focusGrid();
    EXPECT_EQ(g->OldRow(), 3) << "the grid's own focus change reaches no step";
    g->SetSelfFocus(false);
    // The grid has the focus already, and setFocus on a focused widget raises no event, so the
    // focus has to leave before a normal entry can be tested.
    focusOther();
    focusGrid();
    EXPECT_EQ(g->OldRow(), 1);
}

TEST_F(FocusGrid, LeavingClearsTheSelectionChangedFlagUnlessKillIsBlocked)
{
    focusGrid();
    g->DoSelectionChanged(1, 1, 1, 1);
    g->SetBlockKill(true);
    focusOther();
    EXPECT_TRUE(g->SelChange()) << "focus loss blocked: nothing happens";
    g->SetBlockKill(false);
    // The blocked loss still moved the Qt focus, so the grid needs it back before a second loss
    // can happen.
    focusGrid();
    g->SetCtrlHoverCell(TPoint{2, 2});
    focusOther();
    EXPECT_FALSE(g->SelChange());
    EXPECT_EQ(g->CtrlHoverCell().X, -1) << "a Ctrl-hover ends with the focus";
}

TEST_F(FocusGrid, LeavingMarksTheSelectedRowsWithDisjunctRowSelect)
{
    TMouseActions ma;
    ma.SetDisjunctRowSelect(true);
    g->SetMouseActions(ma);
    focusGrid();
    // Covers columns 1 to 3 and rows 2 to 3. On leaving, its rows are marked; the neighbours 1 and
    // 4 show that the range is exact.
    g->SetSelection(TGridRect{1, 2, 3, 3});
    g->DoSelectionChanged(1, 2, 3, 3);
    focusOther();
    EXPECT_FALSE(g->RowSelect(1));
    EXPECT_TRUE(g->RowSelect(2));
    EXPECT_TRUE(g->RowSelect(3));
    EXPECT_FALSE(g->RowSelect(4));
}

TEST_F(FocusGrid, AlwaysEditOpensTheEditorWhenTheFocusComesFromOutside)
{
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goEditing);
    g->SetOptions(o);
    focusGrid();
    go(2, 2);
    g->ShowInplaceEdit();  // the text editor now exists
    // Commits and closes the editor, so edit mode found later comes from entering the grid and not
    // from this call.
    ASSERT_TRUE(g->CommitInplaceEdit());
    focusOther();
    ASSERT_FALSE(g->EditMode());
    focusGrid();
    EXPECT_FALSE(g->EditMode()) << "without AlwaysEdit the grid only takes the focus";
    focusOther();
    g->Navigation().SetAlwaysEdit(true);
    focusGrid();
    EXPECT_TRUE(g->EditMode()) << "AlwaysEdit: the editor opens on the current cell";
    ASSERT_TRUE(g->CommitInplaceEdit());
    focusOther();
    // Cell (2,2) is still current, so AlwaysEdit meets a read-only cell on the next entry.
    g->SetReadOnly(2, 2, true);
    focusGrid();
    EXPECT_FALSE(g->EditMode()) << "a read-only cell opens nothing";
}

TEST_F(FocusGrid, AClickClearsTheEnteredFlagAndRemembersTheCell)
{
    focusGrid();
    g->SetEntered(true);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centre(3, 4));
    EXPECT_FALSE(g->Entered());
    EXPECT_EQ(g->OldCol(), g->Col());
    EXPECT_EQ(g->OldRow(), g->Row());
    EXPECT_EQ(g->Row(), 4);
}

// The program's OnClick sees the cell remembered before the click; the click step remembers the new one after it.
TEST_F(FocusGrid, OnClickRunsBeforeTheClickRemembersTheCell)
{
    focusGrid();
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centre(1, 1));
    ASSERT_EQ(g->OldCol(), 1);
    std::vector<std::pair<int, int>> seen;
    bool enteredSeen = false;
    // The state is copied inside the event, because after the click the remembered cell is already
    // the new one: (1,1) is seen here, (3,4) afterwards.
    g->OnClick = [&](TObject*) {
        seen.emplace_back(g->OldCol(), g->OldRow());
        enteredSeen = g->Entered();
    };
    g->SetEntered(true);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centre(3, 4));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(1, 1));
    EXPECT_TRUE(enteredSeen) << "the flag is cleared after the event";
    EXPECT_EQ(g->OldCol(), 3);
    EXPECT_EQ(g->OldRow(), 4);
    EXPECT_FALSE(g->Entered());
}

// The cell remembered for an edit is the cell itself, not the base cell of its merged range.
TEST_F(FocusGrid, TheRememberedCellIsTheGivenCellAlsoInsideAMergedRange)
{
    // The fixture stored "c,r" in every cell before the merge.
    g->MergeCells(1, 2, 3, 1);
    // The merge covers (1,2), (2,2) and (3,2), with (1,2) as its base. Reading through the base
    // would give 1,2 here; the covered cell's own stored text, 2,2, is expected.
    g->SaveOldCell(2, 2);
    EXPECT_EQ(g->OldCol(), 2);
    EXPECT_EQ(g->OldRow(), 2);
    EXPECT_EQ(g->OldCellText(), "2,2");
    EXPECT_EQ(g->OldCellTextWide(), "2,2");
    g->SaveOldCell(1, 2);
    EXPECT_EQ(g->OldCellText(), "1,2");
}

// Taking the focus hides an in-place rich-text editor left visible.
TEST_F(FocusGrid, TakingTheFocusHidesAVisibleRichTextEditor)
{
    TInplaceRichEdit& re = g->InplaceRichEdit();
    // Shown by hand, without an edit under way, so hiding it must come from the grid taking the
    // focus.
    re.show();
    ASSERT_TRUE(re.isVisible());
    focusGrid();
    ASSERT_TRUE(g->hasFocus());
    EXPECT_FALSE(re.isVisible());
}

// Over an edge a press would size, the split cursor shows; the cell's cursor hook still has the last word.
TEST_F(FocusGrid, TheCellCursorHookIsAskedAlsoOverASizingEdge)
{
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goColSizing);
    g->SetOptions(o);
    const TRect r = g->CellRect(2, 0);
    // One pixel inside the right edge of the header cell, at half its height: a spot where a press
    // would size column 2.
    const QPoint edge(r.Right - 1, (r.Top + r.Bottom) / 2);
    QTest::mouseMove(g, edge);
    QCoreApplication::processEvents();
    EXPECT_EQ(g->LastCursor(), crHSplit);
    std::vector<std::pair<int, int>> asked;
    g->OnGetCellCursor = [&](TObject*, int ACol, int ARow, int, int, TCursor& C) {
        asked.emplace_back(ACol, ARow);
        C = crHandPoint;
    };
    QTest::mouseMove(g, edge + QPoint(1, 0));
    QCoreApplication::processEvents();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().second, 0);
    EXPECT_EQ(g->LastCursor(), crHandPoint);
}

TEST_F(FocusGrid, TheCursorFollowsTheSelectModeTheCellHookAndFixedSizing)
{
    struct CursorCase {
        TMouseSelectMode mode;
        bool selector;
        int expected;
    };
    // msResize shows the same cursor as msAll. The selector flag is tried with msNormal alone,
    // where it decides between the selector and the default cursor.
    const std::vector<CursorCase> cases{
        {msColumn, false, crGridColumnSelect}, {msRow, false, crGridRowSelect}, {msAll, false, crGridSelectAll},
        {msResize, false, crGridSelectAll},    {msNormal, true, crGridCellSelector}, {msNormal, false, crDefault},
    };
    int nudge = 0;
    for (const CursorCase& c : cases) {
        g->SetMouseSelectMode(c.mode);
        g->SetCellSelectorMode(c.selector);
        // A move to where the mouse already is sends nothing.
        QTest::mouseMove(g, centre(2, 2) + QPoint(++nudge, 0));
        QCoreApplication::processEvents();
        EXPECT_EQ(g->LastCursor(), c.expected) << int(c.mode) << " " << c.selector;
    }
    g->SetMouseSelectMode(msNormal);
    g->SetCellSelectorMode(false);
    std::vector<std::pair<int, int>> asked;
    g->OnGetCellCursor = [&](TObject*, int ACol, int ARow, int, int, TCursor& C) {
        asked.emplace_back(ACol, ARow);
        C = crHandPoint;
    };
    QTest::mouseMove(g, centre(3, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(g->LastCursor(), crHandPoint);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), std::make_pair(3, 1));
    EXPECT_EQ(g->cursor().shape(), Qt::PointingHandCursor);
    // The first flag is for a column, the second for a row. The cell hook stays installed and
    // still answers with the hand, so the split cursor shows that fixed sizing is put above it,
    // unlike an ordinary sizing edge, where the hook wins.
    g->SetFixedSizing(true, false);
    QTest::mouseMove(g, centre(2, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(g->LastCursor(), crHSplit) << "sizing a fixed column wins over the cell's cursor";
    g->SetFixedSizing(false, true);
    QTest::mouseMove(g, centre(3, 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(g->LastCursor(), crVSplit);
}

TEST_F(FocusGrid, TheBalloonShowsThroughTheTooltipEvent)
{
    g->Balloon().SetEnable(true);
    g->SetCells(2, 2, QStringLiteral("tip\ttext"));
    const QPoint p = centre(2, 2);
    // Sent directly, so the test need not wait for the hover delay; the event carries the point
    // both in grid and in screen coordinates.
    QHelpEvent e(QEvent::ToolTip, p, g->mapToGlobal(p));
    QCoreApplication::sendEvent(g, &e);
    EXPECT_EQ(g->LastBalloonCell().X, 2);
    EXPECT_EQ(g->LastBalloonCell().Y, 2);
    EXPECT_EQ(g->TooltipText(), "tip text");
    ASSERT_TRUE(g->BalloonWindow() && g->BalloonWindow()->isVisible());
    EXPECT_EQ(g->BalloonWindow()->Text(), "tip text");

    // A titled balloon in the balloon's colours, its text shown as text.
    g->Balloon().SetBackgroundColor(0x00C0FFFF);  // light yellow (0x00BBGGRR)
    g->Balloon().SetTextColor(0x00800000);        // navy
    g->OnCellBalloon = [](TObject*, int, int, QString& Title, QString& Text, int&) {
        Title = QStringLiteral("Register 40001");
        // Appends to the text the grid has already cleaned, so tip text stays in front. The line
        // break and angle brackets added here are shown as they are, whereas tags in a cell's own
        // text are removed beforehand.
        Text += QStringLiteral("\r\nsecond line & <not a tag>");
    };
    QCoreApplication::sendEvent(g, &e);
    ASSERT_TRUE(g->BalloonWindow()->isVisible());
    EXPECT_EQ(g->BalloonWindow()->Title(), "Register 40001");
    EXPECT_EQ(g->BalloonWindow()->Text(), "tip text\r\nsecond line & <not a tag>");
    EXPECT_EQ(g->BalloonWindow()->ShownBackgroundColor(), 0x00C0FFFFu);
    EXPECT_EQ(g->BalloonWindow()->ShownTextColor(), 0x00800000u);
}

// --- Behaviour properties -----------------------------------------------------------------------------------

TEST_F(FocusGrid, WordWrapReachesAnExistingTextEditor)
{
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goEditing);
    g->SetOptions(o);
    focusGrid();
    go(2, 2);
    // Creates the text editor; the word wrap is set afterwards to show that it reaches an editor
    // already made.
    g->ShowInplaceEdit();
    ASSERT_NE(g->NormalEdit(), nullptr);
    g->SetWordWrap(true);
    EXPECT_TRUE(g->NormalEdit()->WordWrap());
    g->SetWordWrap(false);
    EXPECT_FALSE(g->NormalEdit()->WordWrap());
}

TEST_F(FocusGrid, MaxEditLengthReachesAnOpenTextEditor)
{
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goEditing);
    g->SetOptions(o);
    focusGrid();
    go(2, 2);
    g->ShowInplaceEdit();
    ASSERT_NE(g->NormalEdit(), nullptr);
    g->SetMaxEditLength(3);
    EXPECT_EQ(g->MaxEditLength(), 3);
    EXPECT_EQ(g->NormalEdit()->MaxLength(), 3);
    g->SetMaxEditLength(-5);
    EXPECT_EQ(g->MaxEditLength(), -5) << "stored as given";
    EXPECT_EQ(g->NormalEdit()->MaxLength(), 0) << "the editor takes no negative limit";
}

TEST_F(DispatchGrid, AutoSizeFitsTheDataColumnsWhenLoadedOrSwitchedOn)
{
    g.SetFixedCols(1);
    g.SetCells(0, 1, QString(40, u'w'));
    // Fixed column 0 holds the same long text as column 2, so its unchanged width shows that it is
    // left out as a fixed column and not for want of text.
    g.SetCells(2, 1, QString(40, u'w'));
    const int fixedWidth = g.ColWidths(0);
    g.BeginLoading();
    g.SetAutoSize(true);
    EXPECT_TRUE(g.AutoSize());
    EXPECT_EQ(g.ColWidths(2), g.DefaultColWidth()) << "nothing is sized while loading";
    g.Loaded();
    EXPECT_GT(g.ColWidths(2), g.DefaultColWidth() * 2) << "the load completion fits the long text's column";
    EXPECT_EQ(g.ColWidths(0), fixedWidth) << "the fixed column keeps its width";
    // Narrowed by hand, so a second true, which changes nothing, can be told from a real switch:
    // 20 stays until AutoSize goes off and on again.
    g.SetColWidths(2, 20);
    g.SetAutoSize(true);
    EXPECT_EQ(g.ColWidths(2), 20) << "only switching it on sizes";
    g.SetAutoSize(false);
    g.SetAutoSize(true);
    EXPECT_GT(g.ColWidths(2), g.DefaultColWidth() * 2) << "switched on outside loading";
}

TEST_F(DispatchGrid, AutoSizePadsLoadedColumnsByFourAndSwitchedOnColumnsByTenSparingTheRightFixedOnes)
{
    g.SetColCount(5);
    g.SetFixedCols(1);
    g.SetFixedRightCols(1);
    for (int c = 0; c < 5; ++c) g.SetCells(c, 1, QString(30, u'w'));
    // The width the column's text takes, without padding.
    TZurIrovodUdav twin;
    twin.SetColCount(5);
    twin.SetCells(2, 1, QString(30, u'w'));
    // Measured on a separate grid with a padding of 0, so the grid under test is not sized early.
    twin.AutoSizeCol(2, 0);
    const int fit = twin.ColWidths(2);
    // Well above the default width of 64, so a fitted column cannot be mistaken for an untouched
    // one.
    ASSERT_GT(fit, 100);
    g.BeginLoading();
    g.SetAutoSize(true);
    g.Loaded();
    EXPECT_EQ(g.ColWidths(2), fit + 4) << "loaded columns get 4 pixels to spare";
    EXPECT_EQ(g.ColWidths(4), g.DefaultColWidth()) << "the right fixed column keeps its width";
    g.SetAutoSize(false);
    g.SetAutoSize(true);
    // The width is worked out from the text again and not added to: fit + 4 becomes fit + 10, not
    // fit + 14.
    EXPECT_EQ(g.ColWidths(2), fit + 10) << "switched on, 10 pixels";
    EXPECT_EQ(g.ColWidths(4), g.DefaultColWidth()) << "the right fixed column keeps its width";
    EXPECT_EQ(g.ColWidths(0), g.DefaultColWidth());
}

TEST_F(FocusGrid, AMergedCurrentCellIsRepaintedWhenTheFocusComesAndGoes)
{
    go(2, 2);
    focusGrid();
    focusOther();
    // Counts one round of focus in and out on a plain cell as the yardstick for the merged one.
    // The first round, just before, is left out of the count.
    const int plain = g->RepaintRequests();
    focusGrid();
    focusOther();
    const int plainRound = g->RepaintRequests() - plain;
    g->MergeCells(2, 2, 2, 2);
    // Taken after MergeCells, so repaints asked for by the merge itself are not counted.
    const int before = g->RepaintRequests();
    focusGrid();
    EXPECT_GT(g->RepaintRequests() - before, 0);
    const int afterIn = g->RepaintRequests();
    focusOther();
    EXPECT_GT(g->RepaintRequests() - before, plainRound) << "the merged span is repainted on top of the usual";
    EXPECT_GT(g->RepaintRequests(), afterIn) << "losing the focus repaints it too";
}
