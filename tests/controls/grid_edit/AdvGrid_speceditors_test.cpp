// The spin, edit-button, unit, button and date/time editors over a grid cell, driven with real keys and
// clicks: each kind opens on its cell, is filled from it, commits through the validation and reports the end
// of the edit once; Esc leaves the cell as it was. Also the spin editor's steps and limits, the edit-button
// filters and ellipsis, paste, lookup completion and cursor walk, the unit split, the date editor's value in
// the cell, the painted buttons of the spin and edit-button editors, the column grid's per-column editors, and
// pictures of every editor open and of the button looks.
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/AdvCGrid.h"
#include "controls/grid_edit/AdvGrid_inplace.h"
#include "controls/grid_edit/AsgEdit.h"
#include "controls/grid_edit/AsgSpin.h"
#include "controls/grid_edit/GridDatePickers.h"
#include "common/TestSupport.h"
#include "platform/ClassErrors_grid.h"
#include "platform/Modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QTest>

#include <functional>
#include <variant>
#include <tuple>
#include <vector>

namespace {

// The C locale's times ("HH:mm:ss") and day-first short dates, whatever the machine's settings.
class FixedLocale {
public:
    // The default QLocale is shared by the whole process, so the destructor has to set the
    // system's again, or later tests would run under the C locale.
    FixedLocale() { QLocale::setDefault(QLocale::c()); }
    ~FixedLocale() { QLocale::setDefault(QLocale::system()); }

private:
    // Held as a member, so it lasts as long as the fixture does. The day-first format makes
    // 05/03/2024 the 5th of March, on which the expected date steps rest.
    LocaleSettingsOverride locale{LocaleSettings{u'.', u',', u'/', u':', QStringLiteral("dd/MM/yyyy")}};
};

// A grid of 6 real columns (real column 1 hidden, so real 3 is displayed 2) and 8 rows, editing on, each cell
// "column,row"; the events of the end of an edit are counted.
class SpecGrid : public testing::Test {
public:
    // Keys go to whatever has the focus, so the same helper drives the closed grid and an open
    // editor. The grid stands in when no widget has the focus.
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : g; }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focus(), k, m); }
    void type(const QString& s)
    {
        // toLatin1 gives 0 for a character outside Latin-1, so tests can type only characters
        // within it.
        for (const QChar c : s) QTest::keyClick(focus(), c.toLatin1());
        QApplication::processEvents();
    }

protected:
    void SetUp() override
    {
        win.resize(560, 300);
        g = new TZurIrovodUdav(&win);
        g->SetBounds(0, 0, 540, 280);
        g->SetColCount(6);
        g->SetRowCount(8);
        g->SetDefaultColWidth(110);
        // Each text names its own cell, so a value read from the wrong cell is recognised at once.
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 6; ++c) g->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        // Hidden after the filling, so the column numbers in the loop above are still the real
        // ones.
        g->HideColumn(1);
        Grids::TGridOptions o = g->Options();
        o.Include(Grids::goEditing);
        g->SetOptions(o);
        win.show();
        win.activateWindow();
        // Focus and key handling need an active window. A fatal failure here makes the test
        // framework skip the test's body instead of running it with keys going nowhere.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        g->SetFocus();
        g->OnEditingDone = [this](TObject*) { ++editingDone; };
        g->OnEditCellDone = [this](TObject*, int c, int r) {
            ++editCellDone;
            doneAt = QPoint(c, r);
        };
    }
    void kind(TEditorType k)
    {
        // The answer is the same for each cell and replaces the one given before. The grid asks
        // when an editor is opened, so a test must call this before F2 or the first typed key.
        g->OnGetEditorType = [k](TObject*, int, int, TEditorType& e) { e = k; };
    }
    // The cell at real column 3, row 3, current and holding Text.
    void cell(const QString& Text)
    {
        // SetAllCells counts real columns and SetCol displayed ones. With real column 1 hidden,
        // the real columns 0, 2, 3 are displayed as 0, 1, 2, so both calls mean the same cell.
        g->SetAllCells(3, 3, Text);
        g->SetRow(3);
        g->SetCol(2);
    }
    void settle()
    {
        // Work queued by one handler may itself queue more, hence several rounds. The count of
        // OnEditCellDone is read only after this.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    // Declared before the window: members are made in order and destroyed in reverse, so the
    // locale is in force before any widget exists and is put back after the widgets are gone.
    FixedLocale fixed;
    QWidget win;
    TZurIrovodUdav* g = nullptr;
    int editingDone = 0;
    int editCellDone = 0;
    // No valid cell, so a report that never came cannot pass for one about cell 0,0.
    QPoint doneAt{-1, -1};
};

// One editor kind: the cell's text, what is done in the open editor, and the text the cell then holds.
struct KindCase {
    const char* name;
    TEditorType kind;
    QString cellText;
    // Run twice by the test, once before the commit and once before Esc, so it must work from the
    // committed text as well as from cellText.
    std::function<void(SpecGrid&)> use;
    // The text after the first use; the second use is cancelled and has to leave exactly this
    // behind.
    QString committed;
    // The key that commits (Enter, or Down for the button, which a press already stored).
    Qt::Key commitKey = Qt::Key_Return;
};

// The test framework finds this by argument-dependent lookup and prints the case's name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// The editor widget a kind shows.
QWidget* editorOf(TZurIrovodUdav* g, TEditorType k)
{
    // Several kinds share one widget: the four spin kinds the spin editor, the three unit kinds
    // the unit editor, and the date and time kinds, except the combined one, a single picker. The
    // default covers the plain, numeric, float and mask edit-button kinds, so a kind without an
    // editor here, such as edNormal, must not be passed.
    switch (k) {
    case edSpinEdit:
    case edFloatSpinEdit:
    case edTimeSpinEdit:
    case edDateSpinEdit: return g->SpinEdit();
    case edUnitEditBtn:
    case edNumericUnitEditBtn:
    case edFloatUnitEditBtn: return g->UnitEditBtn();
    case edButton: return g->GridButton();
    case edDateEdit:
    case edDateEditUpDown:
    case edTimeEdit: return g->DateTimePicker();
    case edDateTimeEdit: return g->DateAndTimePicker();
    default: return g->EditBtn();
    }
}

class EachKind : public SpecGrid, public testing::WithParamInterface<KindCase> {};

// Once the grid forwards its text editor's changes, the spin and edit-button editors copy what is typed into
// the cell as it is typed; the value the grid puts into an editor when it opens it is no typing.
TEST_F(SpecGrid, TheSpinAndEditButtonEditorsCopyTypedTextIntoTheCellAsItIsTyped)
{
    const auto typeInto = [this](const char* s) {
        // Sent to the native window rather than to a widget, so that Qt itself routes each key to
        // the focused editor, as it does for real typing.
        for (const char* p = s; *p; ++p) QTest::keyClick(win.windowHandle(), *p);
        settle();
    };
    // The order matters: forwarding stays on once a text edit has turned it on, so the run without
    // it has to come first.
    for (bool forwarding : {false, true}) {
        if (forwarding) {
            // A text edit turns the forwarding on.
            kind(edNormal);
            cell("t");
            // Opening the text editor is enough; it is cancelled at once so that the cell and the
            // edit state are clean for the loop below.
            key(Qt::Key_F2);
            ASSERT_TRUE(g->EditMode());
            key(Qt::Key_Escape);
            ASSERT_FALSE(g->EditMode());
        }
        for (TEditorType k : {edSpinEdit, edEditBtn}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(k) << (forwarding ? " forwarding" : " not yet"));
            kind(k);
            cell("abc");
            key(Qt::Key_F2);
            settle();
            ASSERT_TRUE(g->EditMode());
            EXPECT_EQ(g->AllCells(3, 3), "abc") << "opening the editor leaves the cell";
            auto* e = static_cast<QLineEdit*>(editorOf(g, k));
            ASSERT_TRUE(e->hasFocus());
            // Selects the old text so that "57" replaces it and is not added to it.
            e->selectAll();
            typeInto("57");
            EXPECT_EQ(e->text(), "57");
            // The one difference between the two runs: with forwarding the cell already holds "57"
            // before Enter, without it the cell still holds "abc".
            EXPECT_EQ(g->AllCells(3, 3), forwarding ? "57" : "abc") << "while typing";
            key(Qt::Key_Return);
            EXPECT_FALSE(g->EditMode());
            EXPECT_EQ(g->AllCells(3, 3), "57");
            // Esc takes back what was typed into the cell on the way.
            cell("abc");
            key(Qt::Key_F2);
            settle();
            e->selectAll();
            // With forwarding on, the cell holds "8" at this point, so Esc really has to write
            // "abc" back; without it the cell was never changed.
            typeInto("8");
            key(Qt::Key_Escape);
            EXPECT_FALSE(g->EditMode());
            EXPECT_EQ(g->AllCells(3, 3), "abc");
        }
    }
}

}  // namespace

TEST_P(EachKind, OpensOnItsCellCommitsThroughTheValidationAndReportsTheEndOnce)
{
    const KindCase& c = GetParam();
    kind(c.kind);
    int validations = 0;
    g->OnCellValidate = [&](TObject*, int col, int row, QString&, bool& valid) {
        // Counts only calls for the real column 3 and row 3: the comparison adds 1 or 0.
        validations += col == 3 && row == 3;
        valid = true;
    };
    // Called by the button kind's press, which turns "Press" into "Press!"; the other kinds in the
    // table do not use their button.
    g->OnEllipsClick = [](TObject*, int, int, QString& S) { S += "!"; };
    // Fires for each kind when its editor opens. The units matter to the three unit kinds only,
    // and they must be in place before the value is split into number and unit.
    g->OnGetEditorProp = [this](TObject*, int, int, TEditLink*) {
        TStringList units;
        units.Add("mm");
        units.Add("m");
        g->UnitEditBtn()->SetUnits(units);
    };
    cell(c.cellText);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    QWidget* e = editorOf(g, c.kind);
    ASSERT_TRUE(e->isVisible());
    // The focus may sit on a child widget inside the editor, which counts as the editor having it.
    EXPECT_TRUE(e == QApplication::focusWidget() || e->isAncestorOf(QApplication::focusWidget()));
    // CellRect takes the displayed column, so the cell the test writes as (3,3) is asked for as
    // (2,3).
    const TRect R = g->CellRect(2, 3);
    EXPECT_NEAR(e->x(), R.Left, 1) << "over its cell";
    EXPECT_NEAR(e->y(), R.Top, 1);
    c.use(*this);
    key(c.commitKey);
    EXPECT_FALSE(g->EditMode());
    EXPECT_FALSE(e->isVisible()) << "put away";
    EXPECT_EQ(g->AllCells(3, 3), c.committed);
    // Read straight after the key, whereas the count of OnEditCellDone below is read once the
    // queued events have run.
    EXPECT_EQ(editingDone, 1);
    settle();
    EXPECT_EQ(editCellDone, 1);
    EXPECT_EQ(doneAt, QPoint(3, 3)) << "the real column";
    if (c.kind != edButton && c.kind != edDateTimeEdit) EXPECT_EQ(validations, 1) << "committed through the validation";
    EXPECT_TRUE(g->hasFocus()) << "the grid has the focus back";

    // Esc: the same use, and the cell keeps what it had.
    g->SetRow(3);
    // The committing key may have moved the cursor, for example Down in the button case, so the
    // cell is made current again before the second edit.
    g->SetCol(2);
    g->SetFocus();
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    // Starts from the committed text: in SpinUpTwice the editor goes from 7 to 9, and the cell
    // must still hold "7" after Esc.
    c.use(*this);
    key(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(g->EditMode());
    EXPECT_FALSE(e->isVisible());
    // For the date-and-time kind this holds because its use changes only the date. Esc in that
    // editor restores the date but stores an edited time.
    EXPECT_EQ(g->AllCells(3, 3), c.committed) << "Esc keeps the cell";
    EXPECT_EQ(editCellDone, 2) << "the end of the cancelled edit is reported once too";
}

// Home puts the caret in the first field, so Up then steps the hour or the day. End puts it behind
// the text, so typing appends. Refused characters simply vanish: "12" with "x3" gives "123", and
// "1.5" with ".2" gives "1.52" because a second separator is not taken. In the unit cases the
// typed text goes before the unit, as the editor holds only the number: "12.5" and "0" with "mm"
// give "12.50mm".
INSTANTIATE_TEST_SUITE_P(
    Kinds, EachKind,
    testing::Values(
        KindCase{"SpinUpTwice", edSpinEdit, "5", [](SpecGrid& t) { t.key(Qt::Key_Up); t.key(Qt::Key_Up); }, "7"},
        KindCase{"SpinTyped", edSpinEdit, "5", [](SpecGrid& t) { t.type("42"); }, "42"},
        // Written back as the grid writes floats (SetFloats, its float format).
        KindCase{"FloatSpinUp", edFloatSpinEdit, "1.5", [](SpecGrid& t) { t.key(Qt::Key_Up); }, "1.60"},
        KindCase{"TimeSpinHourUp", edTimeSpinEdit, "10:30:00",
                 [](SpecGrid& t) { t.key(Qt::Key_Home); t.key(Qt::Key_Up); }, "11:30:00"},
        KindCase{"DateSpinDayUp", edDateSpinEdit, "05/03/2024",
                 [](SpecGrid& t) { t.key(Qt::Key_Home); t.key(Qt::Key_Up); }, "06/03/2024"},
        KindCase{"EditBtnTyped", edEditBtn, "abc", [](SpecGrid& t) { t.key(Qt::Key_End); t.type("d"); }, "abcd"},
        KindCase{"NumericEditBtnDropsLetters", edNumericEditBtn, "12",
                 [](SpecGrid& t) { t.key(Qt::Key_End); t.type("x3"); }, "123"},
        KindCase{"FloatEditBtnOneSeparator", edFloatEditBtn, "1.5",
                 [](SpecGrid& t) { t.key(Qt::Key_End); t.type(".2"); }, "1.52"},
        KindCase{"MaskEditBtnTyped", edMaskEditBtn, "ab", [](SpecGrid& t) { t.key(Qt::Key_End); t.type("c"); }, "abc"},
        KindCase{"UnitEditBtnKeepsItsUnit", edUnitEditBtn, "12.5mm",
                 [](SpecGrid& t) { t.key(Qt::Key_End); t.type("0"); }, "12.50mm"},
        KindCase{"NumericUnitDropsLetters", edNumericUnitEditBtn, "7m",
                 [](SpecGrid& t) { t.key(Qt::Key_End); t.type("a1"); }, "71m"},
        KindCase{"FloatUnit", edFloatUnitEditBtn, "2m", [](SpecGrid& t) { t.key(Qt::Key_End); t.type(".5"); }, "2.5m"},
        KindCase{"ButtonPressed", edButton, "Press", [](SpecGrid& t) { t.key(Qt::Key_Space); }, "Press!",
                 Qt::Key_Down},
        KindCase{"DateDayUp", edDateEdit, "05/03/2024", [](SpecGrid& t) { t.key(Qt::Key_Up); }, "06/03/2024"},
        KindCase{"DateUpDownTyped", edDateEditUpDown, "05/03/2024", [](SpecGrid& t) { t.type("7"); },
                 "07/03/2024"},
        KindCase{"TimeHourUp", edTimeEdit, "10:30:00", [](SpecGrid& t) { t.key(Qt::Key_Up); }, "11:30:00"},
        KindCase{"DateAndTimeDayUp", edDateTimeEdit, "05/03/2024 10:30:00", [](SpecGrid& t) { t.key(Qt::Key_Up); },
                 "06/03/2024 10:30:00"}),
    [](const testing::TestParamInfo<KindCase>& i) { return std::string(i.param.name); });

TEST_F(SpecGrid, TheEditorsAreMadeOnFirstUseAsChildrenOfTheGridAndTheUnitRegistersTheirRealClasses)
{
    EXPECT_EQ(g->SpinEdit()->parentWidget(), g);
    // The accessor makes the editor at its first call and hands out the same one afterwards, so
    // callers may call it freely.
    EXPECT_EQ(g->SpinEdit(), g->SpinEdit()) << "made once";
    // Asking for an editor must not show or enable it; that is left to the start of an edit.
    EXPECT_FALSE(g->DateTimePicker()->isVisible());
    EXPECT_FALSE(g->DateAndTimePicker()->isEnabled());
    EXPECT_EQ(g->EditBtn()->ButtonCaption(), "...");
    // A registry of the test's own, so nothing registered elsewhere can make these lookups
    // succeed.
    TClassRegistry registry;
    RegisterGridClasses(registry);
    EXPECT_EQ(registry.FindClass("TGridSpin"), ClassIdOf<TGridSpin>());
    EXPECT_EQ(registry.FindClass("TGridDatePicker"), ClassIdOf<TGridDatePicker>());
    EXPECT_EQ(registry.FindClass("TGridDateTimePicker"), ClassIdOf<TGridDateTimePicker>());
    EXPECT_EQ(registry.FindClass("TGridEditBtn"), ClassIdOf<TGridEditBtn>());
    EXPECT_EQ(registry.FindClass("TGridUnitEditBtn"), ClassIdOf<TGridUnitEditBtn>());
    EXPECT_EQ(registry.FindClass("TGridButton"), ClassIdOf<TGridButton>());
    QWidget other;
    EXPECT_THROW(TGridSpin{&other}, platform::EInvalidCast) << "the owner must be a grid";
    EXPECT_THROW(TGridDatePicker{&other}, platform::EInvalidCast);
    EXPECT_THROW(TGridCombo{&other}, platform::EInvalidCast);
    EXPECT_THROW(TGridEditBtn{&other}, platform::EInvalidCast);
    EXPECT_THROW(TGridButton{&other}, platform::EInvalidCast);
    // The date-and-time picker keeps its owner without a type test.
    TGridDateTimePicker loose(&other);
    // Code that uses Grid() on this picker must expect null, as the owner here is no grid.
    EXPECT_EQ(loose.Grid(), nullptr);
}

// The unit editor is made with AutoSize as the edit-button editor is; ReCreate keeps what the unit and button
// editors show.
TEST_F(SpecGrid, TheUnitAndButtonEditorsKeepWhatTheyShowThroughReCreate)
{
    kind(edUnitEditBtn);
    TStringList units;
    units.Add("mm");
    g->UnitEditBtn()->SetUnits(units);
    cell("12.5mm");
    key(Qt::Key_F2);
    ASSERT_TRUE(g->UnitEditBtn()->isVisible());
    EXPECT_TRUE(g->UnitEditBtn()->AutoSize());
    // The editor is open and holds the value in two parts, "12.5" and "mm"; both have to survive,
    // which the joined TextAndUnit shows.
    g->UnitEditBtn()->ReCreate();
    EXPECT_EQ(g->UnitEditBtn()->TextAndUnit(), "12.5mm");
    key(Qt::Key_Escape);
    settle();
    kind(edButton);
    cell("Press");
    key(Qt::Key_F2);
    ASSERT_TRUE(g->GridButton()->isVisible());
    // Taken while the editor lies on its cell, so the comparison after ReCreate shows that it was
    // not moved or resized.
    const QRect at = g->GridButton()->geometry();
    g->GridButton()->ReCreate();
    EXPECT_EQ(g->GridButton()->Text(), "Press");
    EXPECT_EQ(g->GridButton()->geometry(), at);
    key(Qt::Key_Escape);
    settle();
}

TEST_F(SpecGrid, ColourTonesGiveTheDatePickerItsFlatLook)
{
    EXPECT_FALSE(g->DateTimePicker()->MetroStyle()) << "off until the tones are set";
    TColorTones tones;
    // The first colour of each tone fills the button in that state and the second one of
    // Background becomes its border. The third does not reach the button's text colours. clNone
    // leaves a colour unset.
    tones.Background = {0x00F0E0D0, 0x00806040, 0x00202020};
    tones.Hover = {0x00E0D0C0, clNone, 0x00101010};
    tones.Selected = {0x00C0A080, clNone, 0x00FFFFFF};
    TGridDatePicker* d = g->DateTimePicker();
    // Read before the tones are applied, since the check below is that these stay as they were,
    // whatever their values are.
    const TColor text = d->ButtonTextColor(), textHot = d->ButtonTextColorHot(), textDown = d->ButtonTextColorDown();
    g->SetColorTones(tones);
    EXPECT_TRUE(d->MetroStyle());
    EXPECT_EQ(d->ButtonColor(), 0x00F0E0D0u);
    EXPECT_EQ(d->ButtonColorHot(), 0x00E0D0C0u);
    EXPECT_EQ(d->ButtonColorDown(), 0x00C0A080u);
    // The tones colour the buttons, not their text.
    EXPECT_EQ(d->ButtonTextColor(), text);
    EXPECT_EQ(d->ButtonTextColorHot(), textHot);
    EXPECT_EQ(d->ButtonTextColorDown(), textDown);
    EXPECT_EQ(d->ButtonBorderColor(), 0x00806040u);
    EXPECT_EQ(d->BorderColor(), 0x00F0E0D0u) << "its own border in the background colour";
}

TEST_F(SpecGrid, ColourTonesColourTheSpinAndEditButtonEditorsMadeBeforeOrAfter)
{
    TColorTones tones;
    tones.Background = {0x00F0E0D0, 0x00806040, 0x00202020};
    tones.Hover = {0x00E0D0C0, clNone, 0x00101010};
    tones.Selected = {0x00C0A080, clNone, 0x00FFFFFF};
    // The spin and the edit-button editor hold their colours through the same base, so one check
    // serves both.
    const auto expectToned = [](const SpeedButtonColours& b, const char* what) {
        EXPECT_EQ(b.ButtonColor(), 0x00F0E0D0u) << what;
        EXPECT_EQ(b.ButtonColorHot(), 0x00E0D0C0u) << what;
        EXPECT_EQ(b.ButtonColorDown(), 0x00C0A080u) << what;
        EXPECT_EQ(b.ButtonBorderColor(), 0x00806040u) << what;
    };
    // Called for its side effect: it makes the spin editor before the tones are set. The
    // edit-button editor is first asked for after them, so the two cover both orders.
    g->SpinEdit();
    g->SetColorTones(tones);
    expectToned(*g->SpinEdit()->Button(), "spin editor made before");
    expectToned(*g->EditBtn()->Button(), "edit-button editor made after");
    // Both open in a toned grid: their buttons are painted in the tones.
    kind(edSpinEdit);
    cell("5");
    // No F2 is needed: the typed character itself opens the editor.
    type("8");
    ASSERT_TRUE(g->EditMode());
    settle();
    // Writes a picture for looking at; the colours themselves were checked above.
    testsupport::RenderToPng(&win, "toned_spin_editor");
    key(Qt::Key_Escape);
    kind(edEditBtn);
    type("x");
    ASSERT_TRUE(g->EditMode());
    settle();
    testsupport::RenderToPng(&win, "toned_editbutton_editor");
}

TEST_F(SpecGrid, ATypedDigitOpensTheSpinEditorWithThatDigit)
{
    kind(edSpinEdit);
    cell("5");
    type("8");
    ASSERT_TRUE(g->EditMode());
    settle();
    // The editor selects the cell's "5" when it opens and the start key is then typed over it, so
    // the text is "8" and not "58".
    EXPECT_EQ(g->SpinEdit()->Text(), "8") << "the start key replaces the selected value";
    key(Qt::Key_Return);
    EXPECT_EQ(g->AllCells(3, 3), "8");
}

TEST_F(SpecGrid, TheSpinEditorStaysWithinItsLimitsAndReportsItsSteps)
{
    kind(edSpinEdit);
    std::vector<std::pair<int, bool>> steps;
    g->OnSpinClick = [&](TObject*, int, int, int v, bool up) { steps.emplace_back(v, up); };
    // Limits and step are set while the editor is being opened, as the application would do for
    // each cell.
    g->OnGetEditorProp = [&](TObject*, int, int, TEditLink*) {
        g->SpinEdit()->SetMinValue(0);
        g->SpinEdit()->SetMaxValue(100);
        g->SpinEdit()->SetIncrement(5);
    };
    cell("99");
    key(Qt::Key_F2);
    TGridSpin* s = g->SpinEdit();
    s->UpClick();
    // 99 + 5 would be 104; the step is cut to 100 and still counts as a step.
    EXPECT_EQ(s->Text(), "100") << "99 + 5 stops at the maximum";
    s->DownClick();
    EXPECT_EQ(s->Text(), "95");
    ASSERT_EQ(steps.size(), 2u);
    // The event carries the value after the limit was applied, 100 and not 104.
    EXPECT_EQ(steps[0], std::make_pair(100, true));
    EXPECT_EQ(steps[1], std::make_pair(95, false));
    key(Qt::Key_Home);
    EXPECT_EQ(s->Text(), "100") << "Home: the maximum";
    key(Qt::Key_End);
    EXPECT_EQ(s->Text(), "0") << "End: the minimum";
    // Equal limits switch the range check off, so 5 may step to 10 although both limits are 5.
    s->SetMinValue(5);
    s->SetMaxValue(5);
    s->SetValue(5);
    s->UpClick();
    EXPECT_EQ(s->Text(), "10") << "equal limits mean no limit";
    key(Qt::Key_Escape);
    // The steps changed only the editor; the cell still has its first text.
    EXPECT_EQ(g->AllCells(3, 3), "99");
}

TEST_F(SpecGrid, TheSpinEditorRefusesCharactersItsKindCannotHold)
{
    // Used without the grid, so the key filter is tested by itself and no edit has to be opened.
    TAsgSpinEdit s(&win);
    s.show();
    s.setFocus();
    s.SetText("12");
    // Between the "1" and the "2": a minus would be accepted at position 0 only.
    s.setCursorPosition(1);
    QTest::keyClick(&s, 'x');
    QTest::keyClick(&s, '-');
    EXPECT_EQ(s.Text(), "12") << "a letter, and \"-\" away from position 0";
    s.setCursorPosition(0);
    QTest::keyClick(&s, '-');
    EXPECT_EQ(s.Text(), "-12");
    s.setCursorPosition(0);
    QTest::keyClick(&s, '-');
    EXPECT_EQ(s.Text(), "-12") << "only one minus";
    s.SetSpinType(sptFloat);
    s.SetPrecision(2);
    s.SetText("3.14");
    // Behind the last decimal, where another digit would make a third one. At position 0 the same
    // kind of key is accepted, since the precision limits only the part after the separator.
    s.setCursorPosition(4);
    QTest::keyClick(&s, '5');
    EXPECT_EQ(s.Text(), "3.14") << "Precision 2: no third decimal";
    s.setCursorPosition(0);
    QTest::keyClick(&s, '2');
    EXPECT_EQ(s.Text(), "23.14") << "before the separator digits go in";
}

TEST_F(SpecGrid, TimeAndDateSpinsStepTheFieldUnderTheCaretAndWrapAtMidnight)
{
    TAsgSpinEdit s(&win);
    s.show();
    s.SetSpinType(sptTime);
    s.SetText("23:30:00");
    // The caret alone decides which field is stepped, so it is set before each step. Position 0
    // lies in the hours, position 4 in "23:30:00" in the minutes.
    s.setCursorPosition(0);
    s.IncreaseValue(false);
    // Hour 23 steps to 00 and the minutes stay; the step down below takes the same way back.
    EXPECT_EQ(s.Text(), "00:30:00");
    s.setCursorPosition(0);
    s.DecreaseValue(false);
    EXPECT_EQ(s.Text(), "23:30:00");
    s.setCursorPosition(4);
    s.IncreaseValue(false);
    EXPECT_EQ(s.Text(), "23:31:00") << "the minutes";
    s.SetSpinType(sptDate);
    s.SetText("31/01/2024");
    s.setCursorPosition(4);
    s.IncreaseValue(false);
    // Position 4 of "31/01/2024" lies in the month. February 2024 has 29 days, so day 31 becomes
    // 29 and does not run over into March.
    EXPECT_EQ(s.Text(), "29/02/2024") << "the month keeps the day within the month (day-first format)";
    s.setCursorPosition(0);
    s.IncreaseValue(false);
    // A day step does carry: the day after 29 February 2024 is 1 March.
    EXPECT_EQ(s.Text(), "01/03/2024") << "the day";
}

TEST_F(SpecGrid, TheEllipsisButtonAndF4LetTheApplicationSupplyTheValue)
{
    kind(edEditBtn);
    int clicks = 0;
    // S arrives holding the editor's text and is taken back as the new text, so each call adds one
    // "+". The column is the real one, 3.
    g->OnEllipsClick = [&](TObject*, int c, int r, QString& S) {
        ++clicks;
        EXPECT_EQ(QPoint(c, r), QPoint(3, 3));
        S = S + "+";
    };
    cell("x");
    key(Qt::Key_F2);
    // The first Button() is the holder inside the editor, the second the push button that receives
    // the mouse.
    QTest::mouseClick(g->EditBtn()->Button()->Button(), Qt::LeftButton);
    EXPECT_EQ(g->EditBtn()->Text(), "x+");
    key(Qt::Key_F4);
    EXPECT_EQ(g->EditBtn()->Text(), "x++");
    key(Qt::Key_F4, Qt::ControlModifier);
    // The count stays at the mouse click and the plain F4.
    EXPECT_EQ(clicks, 2) << "F4 with Ctrl does nothing";
    key(Qt::Key_Return);
    EXPECT_EQ(g->AllCells(3, 3), "x++");
}

TEST_F(SpecGrid, ARefusedValueKeepsTheEditorOpenWithTheCellsText)
{
    kind(edSpinEdit);
    // Accepts values below 50: "77" is refused, the later "9" is accepted.
    g->OnCellValidate = [](TObject*, int, int, QString& v, bool& valid) { valid = v.toInt() < 50; };
    cell("5");
    key(Qt::Key_F2);
    type("77");
    key(Qt::Key_Return);
    EXPECT_TRUE(g->EditMode()) << "refused: still editing";
    EXPECT_TRUE(g->SpinEdit()->isVisible());
    EXPECT_EQ(g->AllCells(3, 3), "5");
    // Selects whatever the refused attempt left in the editor, so that "9" replaces it.
    g->SpinEdit()->selectAll();
    type("9");
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->AllCells(3, 3), "9");
}

TEST_F(SpecGrid, TheUnitEditorSplitsTheValueByTheFirstUnitThatEndsIt)
{
    TAsgUnitEditBtn u(&win);
    TStringList units;
    units.Add("mm");
    units.Add("m");
    u.SetUnits(units);
    u.SetTextAndUnit("12.5mm");
    EXPECT_EQ(u.Text(), "12.5");
    EXPECT_EQ(u.UnitID(), "mm");
    units.Clear();
    units.Add("m");
    units.Add("mm");
    u.SetUnits(units);
    u.SetTextAndUnit("12.5mm");
    // The first "m" in "12.5mm" is at index 4 with one more character after it, so the unit "m"
    // does not end the value there. "mm" starts at the same index and does, so the order of the
    // list does not matter for this value.
    EXPECT_EQ(u.UnitID(), "mm") << "the first m is not at the end";
    u.SetTextAndUnit("7kg");
    EXPECT_EQ(u.TextAndUnit(), "12.5mm") << "no unit ends it: nothing changes";
    QStringList changes;
    u.OnUnitChanged = [&](TObject*, const QString& n) { changes << n; };
    // In the second list index 1 is "mm", the unit already shown.
    u.ChooseUnit(1);
    EXPECT_TRUE(changes.isEmpty()) << "choosing the unit shown fires nothing";
    // The first call changes "mm" to "m" and fires; the second finds "m" already chosen, so the
    // list of changes holds a single entry.
    u.ChooseUnit(0);
    u.ChooseUnit(0);
    EXPECT_EQ(changes, QStringList{"m"});
    EXPECT_EQ(u.TextAndUnit(), "12.5m");
}

TEST_F(SpecGrid, F4InTheUnitEditorOffersTheUnitsAndTheChosenOneGoesIntoTheCell)
{
    kind(edUnitEditBtn);
    g->OnGetEditorProp = [this](TObject*, int, int, TEditLink*) {
        TStringList units;
        units.Add("mm");
        units.Add("m");
        g->UnitEditBtn()->SetUnits(units);
    };
    QStringList changed;
    // This event gives the displayed column 2, unlike OnEllipsClick, which gives the real column
    // 3. The sender is the grid, not the editor.
    g->OnUnitChanged = [&](TObject* s, int c, int r, const QString& u) {
        EXPECT_EQ(s, g);
        EXPECT_EQ(QPoint(c, r), QPoint(2, 3)) << "the displayed column";
        changed << u;
    };
    modal::Script script;
    QStringList offered;
    // The queued answer to the unit menu that F4 opens: it notes what was offered and returns 1,
    // the index of "m". It has to be queued before the key, because the menu is answered from the
    // script while the key is handled.
    script.Push([&](ModalRequest& r) {
        offered = r.items;
        EXPECT_EQ(r.checked, 0) << "the unit shown is checked";
        return 1;
    });
    cell("12.5mm");
    key(Qt::Key_F2);
    key(Qt::Key_F4);
    EXPECT_EQ(offered, (QStringList{"mm", "m"}));
    EXPECT_EQ(changed, QStringList{"m"});
    EXPECT_TRUE(script.Unexpected().isEmpty());
    key(Qt::Key_Return);
    EXPECT_EQ(g->AllCells(3, 3), "12.5m");
}

TEST_F(SpecGrid, TheDateEditorWritesTheShortDateAndOpensInsideItsLimits)
{
    kind(edDateEdit);
    g->OnGetEditorProp = [&](TObject*, int, int, TEditLink*) {};
    // Set before the edit opens, because the cell's date is fitted to the limits while the editor
    // is being filled: 15/06/2030 lies after 31/12/2024 and becomes 30/12/2024.
    g->DateTimePicker()->SetMaxDate(platform::EncodeDate(2024, 12, 31));
    cell("15/06/2030");
    key(Qt::Key_F2);
    EXPECT_EQ(g->DateTimePicker()->date(), QDate(2024, 12, 30)) << "after the maximum: the maximum less one day";
    key(Qt::Key_Escape);
    // 0 takes the maximum away, so the fallback to the current date is not cut down to it.
    g->DateTimePicker()->SetMaxDate(0);
    cell("not a date");
    key(Qt::Key_F2);
    EXPECT_EQ(g->DateTimePicker()->date(), QDate::currentDate()) << "unreadable text: today";
    key(Qt::Key_Return);
    EXPECT_EQ(g->AllCells(3, 3), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_NO_THROW(g->Dates(3, 3)) << "the grid reads the written date back";
    // A date without a time is a whole number of days, hence the comparison with the start of the
    // day.
    EXPECT_DOUBLE_EQ(g->Dates(3, 3), QtToDateTime(QDate::currentDate().startOfDay()));
}

TEST_F(SpecGrid, F4DropsTheCalendarAndTheGridReportsItsDropDownAndCloseUp)
{
    kind(edDateEdit);
    QStringList events;
    // Both picker events pass the row before the column, the other way round from the grid's other
    // cell events. The texts are built as column,row, so "down 2,3" is displayed column 2, row 3.
    g->OnDatePickerDropDown = [&](TObject* s, int r, int c) { events << QStringLiteral("down %1,%2").arg(c).arg(r); EXPECT_EQ(s, g); };
    g->OnDatePickerCloseUp = [&](TObject*, int r, int c) { events << QStringLiteral("up %1,%2").arg(c).arg(r); };
    cell("05/03/2024");
    key(Qt::Key_F2);
    key(Qt::Key_F4);
    settle();
    EXPECT_TRUE(g->DateTimePicker()->DroppedDown());
    EXPECT_EQ(events, QStringList{"down 2,3"});
    // Hides the popup window itself, which closes the calendar without a date being picked.
    g->DateTimePicker()->calendarWidget()->window()->hide();
    settle();
    EXPECT_FALSE(g->DateTimePicker()->DroppedDown());
    EXPECT_EQ(events, (QStringList{"down 2,3", "up 2,3"}));
    EXPECT_TRUE(g->EditMode()) << "without DirectDateClose the edit goes on";
    key(Qt::Key_Escape);
}

TEST_F(SpecGrid, EscInTheDateEditorOverATextThatIsNoDateLeavesTheCellAlone)
{
    kind(edDateEdit);
    cell("someday");
    key(Qt::Key_F2);
    // Moves the picker's date, so that an Esc which stored the picker's value would show in the
    // cell.
    key(Qt::Key_Up);
    key(Qt::Key_Escape);
    EXPECT_EQ(g->AllCells(3, 3), "someday");
}

TEST_F(SpecGrid, EnterAndTabCompleteTheYearBeingTypedBeforeStoringIt)
{
    kind(edDateEdit);
    // A format with a four-digit year at its end makes it possible to leave the year half typed.
    g->OnGetEditorProp = [this](TObject*, int, int, TEditLink*) { g->DateTimePicker()->SetFormat("d MMM yyyy"); };
    // With goTabs the picker takes Tab itself.
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goTabs);
    g->SetOptions(o);
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Tab}) {
        cell("15/03/2024");
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        TGridDatePicker* e = g->DateTimePicker();
        ASSERT_EQ(e->Text(), "15 Mar 2024");
        // Fields count from 0: day, month, year. The single "2" typed next leaves the year
        // unfinished, and this is what Enter and Tab have to complete.
        e->SelectField(2);
        type("2");
        QDate held;
        // Notes the picker's date at the moment of storing; reading it afterwards might give a
        // value changed by the end of the edit.
        g->OnCellValidate = [&](TObject*, int, int, QString&, bool& Valid) {
            held = e->date();
            Valid = true;
        };
        key(k);
        const QString stored = g->AllCells(3, 3);
        // Parsed with the C locale, whose month names are English, as in "15 Mar 2024".
        const QDate date = QLocale::c().toDate(stored, "d MMM yyyy");
        EXPECT_TRUE(date.isValid()) << k << ": the cell holds a whole date, not " << stored.toStdString();
        EXPECT_EQ(date, held) << k << ": the date the picker held when it was stored";
        EXPECT_EQ(date.day(), 15);
        // The key may have moved on and opened the next cell's editor, which would disturb the
        // following round.
        if (g->EditMode()) key(Qt::Key_Escape);
        // The handler refers to held and e, which end with this round of the loop, so it must not
        // stay installed.
        g->OnCellValidate = nullptr;
    }
}

TEST_F(SpecGrid, EveryWayOutOfTheDateEditorStoresAWholeDateNotAHalfTypedYear)
{
    kind(edDateEdit);
    g->OnGetEditorProp = [this](TObject*, int, int, TEditLink*) { g->DateTimePicker()->SetFormat("d MMM yyyy"); };
    QLineEdit other(&win);
    // Below the grid, which ends at 280, and still inside the window of 300, so it can take the
    // focus.
    other.setGeometry(0, 285, 50, 14);
    other.show();
    // Each entry leaves the editor by another path: a key the picker does not keep for itself, a
    // loss of focus, and a call that ends the edit from code.
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"Tab without goTabs", [this] { key(Qt::Key_Tab); }},
        {"focus to another control", [&] {
             other.setFocus(Qt::MouseFocusReason);
             settle();
         }},
        {"the grid ends the edit (a window reading the grid, a scroll)", [this] { g->HideInplaceEdit(); }},
    };
    for (const auto& [name, leave] : ways) {
        cell("15/03/2024");
        // The second way leaves the focus on the other control, so the grid has to get it back
        // before F2.
        g->SetFocus();
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode()) << name;
        TGridDatePicker* e = g->DateTimePicker();
        ASSERT_EQ(e->Text(), "15 Mar 2024");
        e->SelectField(2);
        type("2");
        ASSERT_EQ(e->Text(), "15 Mar 2") << "the year is half typed";
        leave();
        EXPECT_FALSE(g->EditMode()) << name;
        const QString stored = g->AllCells(3, 3);
        const QDate date = QLocale::c().toDate(stored, "d MMM yyyy");
        EXPECT_TRUE(date.isValid()) << name << ": the cell holds a whole date, not " << stored.toStdString();
        // The unfinished "2" is dropped and the year goes back to 2024; it is not stored as year
        // 2.
        EXPECT_EQ(date, QDate(2024, 3, 15)) << name;
    }
}

TEST_F(SpecGrid, TheGridsOnKeyPressHearsOfADigitAfterThePickerTookIt)
{
    kind(edDateEdit);
    cell("05/03/2024");
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    TGridDatePicker* e = g->DateTimePicker();
    QStringList seen;
    g->OnKeyPress = [&](TObject* Sender, QChar& Key) {
        // Notes the digit together with the picker's text at that very moment, which tells whether
        // the picker had already taken it. Only calls with the grid as sender count.
        if (Sender == g) seen << QString(Key) + " " + e->Text();
    };
    QTest::keyClick(focus(), '7');
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], "7 " + e->Text()) << "the picker shows the digit already";
    // The text before the key; a grid that heard of the digit first would have noted exactly this.
    EXPECT_NE(seen[0], "7 05/03/2024");
    // Removed before Esc, so that key is not noted as well.
    g->OnKeyPress = nullptr;
    key(Qt::Key_Escape);
}

TEST_F(SpecGrid, EscInTheTimeEditorOverATextThatIsNoTimeSetsTodaysDateAndKeepsTheTime)
{
    kind(edTimeEdit);
    cell("noon");
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    TGridDatePicker* e = g->DateTimePicker();
    key(Qt::Key_Up);
    // Taken after the step, so the check below can tell the edited time from the current one.
    const QTime edited = e->time();
    key(Qt::Key_Escape);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(e->date(), QDate::currentDate());
    EXPECT_EQ(e->time(), edited) << "the time is not set to now";
    EXPECT_EQ(g->AllCells(3, 3), "noon");
}

TEST_F(SpecGrid, EscOnTheDateAndTimeEditorStoresTheOriginalDateWithTheEditedTime)
{
    kind(edDateTimeEdit);
    cell("05/03/2024 10:30:00");
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    key(Qt::Key_Up);
    TGridDateTimePicker* e = g->DateAndTimePicker();
    // A time is a fraction of a day: 11:45 is 705 of 1440 minutes, about 0.49.
    e->SetTime((11 * 60 + 45) / 1440.0);
    key(Qt::Key_Escape);
    EXPECT_FALSE(g->EditMode());
    EXPECT_TRUE(g->hasFocus());
    // Up had moved the date to 06/03/2024. Esc takes that back but writes the time, so this
    // editor's Esc does change the cell, unlike that of the date editor.
    EXPECT_EQ(g->AllCells(3, 3), "05/03/2024 11:45:00") << "the date as it was, the time as edited";
}

TEST_F(SpecGrid, EnterOnTheDateAndTimeEditorWithoutAdvanceOnEnterStaysOnTheCell)
{
    kind(edDateTimeEdit);
    g->Navigation().SetAdvanceOnEnter(false);
    cell("05/03/2024 10:30:00");
    key(Qt::Key_F2);
    key(Qt::Key_Return);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->AllCells(3, 3), "05/03/2024 10:30:00");
    g->Navigation().SetAdvanceOnEnter(true);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    key(Qt::Key_Return);
    // Only that the cursor left the cell is checked, not where it went.
    EXPECT_NE(QPoint(g->Col(), g->Row()), QPoint(2, 3)) << "with AdvanceOnEnter the cursor moves on";
}

TEST_F(SpecGrid, ScreenOfEveryEditorOpenOverItsCell)
{
    const std::vector<std::pair<TEditorType, QString>> kinds = {
        {edSpinEdit, "42"},
        {edFloatSpinEdit, "3.25"},
        {edTimeSpinEdit, "08:15:00"},
        {edDateSpinEdit, "24/12/2024"},
        {edEditBtn, "browse"},
        {edUnitEditBtn, "12.5mm"},
        {edButton, "Press"},
        {edDateEdit, "05/03/2024"},
        {edDateEditUpDown, "05/03/2024"},
        {edTimeEdit, "10:30:00"},
        {edDateTimeEdit, "05/03/2024 10:30:00"},
    };
    g->SetDefaultRowHeight(24);
    // Wide enough for the longest text, a date with its time.
    g->SetColWidths(2, 200);
    g->OnGetEditorProp = [&](TObject*, int, int, TEditLink*) {
        TStringList units;
        units.Add("mm");
        units.Add("m");
        g->UnitEditBtn()->SetUnits(units);
    };
    // Each strip of the picture shows the grid from its top down to 4 pixels below row 3, so the
    // open editor is seen in its surroundings.
    const int h = g->CellRect(2, 3).Bottom + 4;
    QImage sheet(540, h * static_cast<int>(kinds.size()), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (size_t i = 0; i < kinds.size(); ++i) {
        kind(kinds[i].first);
        cell(kinds[i].second);
        g->SetFocus();
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode()) << i;
        settle();
        p.drawPixmap(0, static_cast<int>(i) * h, g->grab(QRect(0, 0, 540, h)));
        key(Qt::Key_Escape);
        settle();
        // Holds for the date-and-time editor too, as its time was not edited.
        EXPECT_EQ(g->AllCells(3, 3), kinds[i].second);
    }
    // Painting on the image has to be finished before it is saved.
    p.end();
    QDir().mkpath(CFG_SCREENS_DIR);
    EXPECT_TRUE(sheet.save(QStringLiteral(CFG_SCREENS_DIR) + "/grid_spin_button_date_editors.png"));
}

// The grid's spin editor is borderless and lies on its cell at any row height: the row decides its height, even
// below the height its font would need on its own (as the grid's other in-place editors fit their row). Its
// arrows sit at the right with the 3-D look: (width - 15 - 1, 0), height - 1 high.
TEST_F(SpecGrid, TheSpinEditorLiesOnItsCellWithItsArrowsAtTheRightAtAnyRowHeight)
{
    kind(edSpinEdit);
    g->SetColWidths(2, 120);
    const QFont font = g->Font().ToQFont();
    const int t = QFontMetrics(font).height();
    // The height the editor would ask for on its own. With a text height of 16 in both fonts this
    // is 16 + 16 / 4 + 2 = 22, twice the 11 pixels that a row of 12 leaves.
    const int fontMinimum = t + std::min(t, QFontMetrics(QApplication::font()).height()) / 4 + 2;
    struct Row {
        const char* name;
        int height;
    };
    const std::vector<Row> rows = {{"default", g->DefaultRowHeight()}, {"low", 12}, {"tall", 40}};
    ASSERT_LT(12 - 1, fontMinimum) << "the low row is lower than the font's minimum height";
    QImage sheet(300, 60 * static_cast<int>(rows.size()), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        g->SetRowHeights(3, rows[i].height);
        cell("42");
        g->SetFocus();
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        settle();
        TGridSpin* s = g->SpinEdit();
        ASSERT_TRUE(s->isVisible());
        EXPECT_EQ(s->BorderStyle(), bsNone);
        const TRect R = g->CellRect(2, 3);
        // One pixel less than the cell to the right and at the bottom, which leaves the grid lines
        // visible.
        EXPECT_EQ(s->geometry(), QRect(R.Left, R.Top, R.Right - R.Left - 1, R.Bottom - R.Top - 1)) << "on its cell";
        // 15 wide and one pixel short of the right edge: in an editor of 119 pixels it starts at
        // 103.
        EXPECT_EQ(s->Button()->geometry(), QRect(s->width() - 15 - 1, 0, 15, s->height() - 1));
        // Usable: the arrows and the keys step the value.
        QTest::mouseClick(s->Button()->UpButton(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 2));
        key(Qt::Key_Up);
        // 42, one step from the click and one from the key. The click is aimed at (3, 2), as an
        // arrow on the low row is only a few pixels high.
        EXPECT_EQ(s->Text(), "44");
        settle();
        const QRect around(R.Left - 20, R.Top - 24, 300, 60);
        p.drawPixmap(0, static_cast<int>(i) * 60, g->grab(around));
        key(Qt::Key_Escape);
        settle();
        EXPECT_EQ(g->AllCells(3, 3), "42");
        // Puts the row back, so the next round starts from the same grid.
        g->SetRowHeights(3, g->DefaultRowHeight());
    }
    p.end();
    QDir().mkpath(CFG_SCREENS_DIR);
    // Three times the size: the arrows are a few pixels high on the low row.
    EXPECT_TRUE(sheet.scaled(sheet.size() * 3).save(QStringLiteral(CFG_SCREENS_DIR) + "/grid_spin_editor_rows.png"));
}

// The grid's edit-button editor is borderless, lies on its cell (AutoSize raises it to its font's least height
// on a low row) and has its button at the right with the 3-D look: (width - 18 - 1, 0), height - 1 high.
// ReCreate keeps its text and layout.
TEST_F(SpecGrid, TheEditButtonEditorLiesOnItsCellWithItsButtonAtTheRightAtAnyRowHeight)
{
    kind(edEditBtn);
    g->SetColWidths(2, 120);
    // Makes the button's work visible: one click turns "42" into "42!".
    g->OnEllipsClick = [](TObject*, int, int, QString& S) { S += "!"; };
    struct Row {
        const char* name;
        int height;
    };
    const std::vector<Row> rows = {{"default", g->DefaultRowHeight()}, {"low", 12}, {"tall", 40}};
    QImage sheet(300, 60 * static_cast<int>(rows.size()), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        g->SetRowHeights(3, rows[i].height);
        cell("42");
        g->SetFocus();
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        settle();
        TGridEditBtn* e = g->EditBtn();
        ASSERT_TRUE(e->isVisible());
        EXPECT_EQ(e->BorderStyle(), bsNone);
        EXPECT_TRUE(e->AutoSize());
        const TRect R = g->CellRect(2, 3);
        const int cellHeight = R.Bottom - R.Top - 1;
        // The larger of the two heights wins: on the row of 40 that is the cell's 39 pixels, on
        // the row of 12 the editor's own minimum, so there it reaches below its cell.
        EXPECT_EQ(e->geometry(), QRect(R.Left, R.Top, R.Right - R.Left - 1, std::max(cellHeight, e->minimumHeight())))
            << "on its cell";
        if (rows[i].height == 12) EXPECT_GT(e->height(), cellHeight) << "the low row: its font's least height";
        EXPECT_EQ(e->Button()->geometry(), QRect(e->width() - 18 - 1, 0, 18, e->height() - 1));
        // Usable: the button supplies the value.
        QTest::mouseClick(e->Button()->Button(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 2));
        EXPECT_EQ(e->Text(), "42!");
        const QRect before = e->geometry();
        // Done after the click, so the changed text "42!" has to survive and not the cell's "42".
        e->ReCreate();
        EXPECT_EQ(e->Text(), "42!");
        EXPECT_EQ(e->geometry(), before);
        EXPECT_EQ(e->Button()->geometry(), QRect(e->width() - 18 - 1, 0, 18, e->height() - 1));
        settle();
        const QRect around(R.Left - 20, R.Top - 24, 300, 60);
        p.drawPixmap(0, static_cast<int>(i) * 60, g->grab(around));
        key(Qt::Key_Escape);
        settle();
        EXPECT_EQ(g->AllCells(3, 3), "42");
        g->SetRowHeights(3, g->DefaultRowHeight());
    }
    p.end();
    QDir().mkpath(CFG_SCREENS_DIR);
    EXPECT_TRUE(sheet.scaled(sheet.size() * 3).save(QStringLiteral(CFG_SCREENS_DIR) + "/grid_edit_button_editor_rows.png"));
}

// The button editor hands an arrow to the grid as a key-down while it is still shown, is put away, and then
// hands the key-up; Escape puts it away, keeps the cell and reaches the grid as a key-down.
TEST_F(SpecGrid, TheButtonEditorHandsArrowsAndEscapeToTheGrid)
{
    kind(edButton);
    // One key event as the grid sees it, with whether the button was visible at that moment; this
    // gives the order of hiding and handing on.
    struct Seen {
        bool down;
        int key;
        bool buttonShown;
    };
    std::vector<Seen> seen;
    g->OnKeyDown = [&](TObject*, int& k, TShiftState) { seen.push_back({true, k, g->GridButton()->isVisible()}); };
    g->OnKeyUp = [&](TObject*, int& k, TShiftState) { seen.push_back({false, k, g->GridButton()->isVisible()}); };
    cell("Press");
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    ASSERT_EQ(QApplication::focusWidget(), g->GridButton());
    // F2 went through the grid as well and would be counted otherwise.
    seen.clear();
    // Only a press is sent, no release, so the key-up seen below can come only from the editor
    // itself.
    QTest::keyPress(g->GridButton(), Qt::Key_Down);
    settle();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].down);
    EXPECT_EQ(seen[0].key, Qt::Key_Down);
    EXPECT_TRUE(seen[0].buttonShown) << "the key-down reaches the grid before the button is hidden";
    EXPECT_FALSE(seen[1].down);
    EXPECT_EQ(seen[1].key, Qt::Key_Down);
    EXPECT_FALSE(seen[1].buttonShown) << "the key-up follows once it is hidden";
    EXPECT_EQ(g->Row(), 4) << "the grid moved one row";
    EXPECT_FALSE(g->EditMode());
    EXPECT_FALSE(g->GridButton()->isEnabled());
    EXPECT_TRUE(g->hasFocus());
    // Leaving by an arrow without a press of the button changes nothing.
    EXPECT_EQ(g->AllCells(3, 3), "Press");

    cell("Press");
    g->SetFocus();
    key(Qt::Key_F2);
    ASSERT_EQ(QApplication::focusWidget(), g->GridButton());
    seen.clear();
    QTest::keyPress(g->GridButton(), Qt::Key_Escape);
    settle();
    // A single event: unlike an arrow, Escape is not followed by a key-up.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].down);
    EXPECT_EQ(seen[0].key, Qt::Key_Escape);
    EXPECT_FALSE(seen[0].buttonShown) << "Escape reaches the grid after the button is put away";
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->AllCells(3, 3), "Press");
}

// ---- The edit-button editor's paste, lookup completion and cursor walk ------------------------------------

namespace {

// What the clipboard holds, where it is pasted, and what the editor then shows.
struct PasteCase {
    const char* name;
    QString clip;
    // A length of 0 stands for a plain caret at selStart.
    int selStart;
    int selLength;
    QString shown;
    // The pasted text left selected (a replaced selection), else the caret after it.
    int selAfter;
    int caretAfter;
    // Optional; run before the edit opens, so handlers and settings are in place when the paste
    // comes.
    std::function<void(TZurIrovodUdav&)> setup = {};
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class EditBtnPaste : public SpecGrid, public testing::WithParamInterface<PasteCase> {};

}  // namespace

TEST_P(EditBtnPaste, PastedTextFollowsTheEditorsOwnRuleAndReachesTheCell)
{
    const PasteCase& c = GetParam();
    kind(edEditBtn);
    if (c.setup) c.setup(*g);
    cell("abcd");
    key(Qt::Key_F2);
    TGridEditBtn* e = g->EditBtn();
    ASSERT_TRUE(e->hasFocus());
    // Set after the editor has opened, since opening makes a selection of its own.
    e->setSelection(c.selStart, c.selLength);
    QApplication::clipboard()->setText(c.clip);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->Text(), c.shown);
    EXPECT_EQ(e->SelLength(), c.selAfter);
    EXPECT_EQ(e->cursorPosition(), c.caretAfter);
    EXPECT_EQ(g->AllCells(3, 3), c.shown) << "the cell takes the pasted text at once";
    key(Qt::Key_Escape);
}

// All start from "abcd". "xy" with a line end, pasted at 2, loses that line end: "abxycd", caret 2
// + 2 = 4. Two lines keep both breaks, six characters from position 1, caret 7. "QQQ" over "bc"
// stays selected, so the selection is 3 long with the caret at 4. In the cases where nothing is
// pasted, the selection and the caret stay as they were set.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditBtnPaste,
    testing::Values(
        PasteCase{"AtTheCaretWithoutItsLineEnd", "xy\r\n", 2, 0, "abxycd", 0, 4},
        PasteCase{"TwoLinesKeepBothLineBreaks", "x\r\ny\r\n", 1, 0, "ax\r\ny\r\nbcd", 0, 7},
        PasteCase{"OverTheSelectionLeavesItSelected", "QQQ", 1, 2, "aQQQd", 3, 4},
        PasteCase{"BeforePasteCellMayChangeTheText", "q", 4, 0, "abcdQ!", 0, 6,
                  [](TZurIrovodUdav& g) {
                      g.OnClipboardBeforePasteCell = [&g](TObject* s, int c, int r, QString& v, bool&) {
                          EXPECT_EQ(s, g.EditBtn());
                          EXPECT_EQ(QPoint(c, r), QPoint(2, 3)) << "the displayed column";
                          // The handler's changed text is what goes in: "q" becomes "Q!", and the
                          // caret ends at 4 + 2 = 6.
                          v = v.toUpper() + "!";
                      };
                  }},
        PasteCase{"RefusedByClipboardPaste", "zz", 0, 4, "abcd", 4, 4,
                  [](TZurIrovodUdav& g) { g.OnClipboardPaste = [](TObject*, bool& allow) { allow = false; }; }},
        PasteCase{"RefusedByBeforePasteCell", "zz", 0, 0, "abcd", 0, 0,
                  [](TZurIrovodUdav& g) {
                      g.OnClipboardBeforePasteCell = [](TObject*, int, int, QString&, bool& allow) { allow = false; };
                  }},
        PasteCase{"NothingWhileTypingIsOff", "zz", 0, 0, "abcd", 0, 0,
                  [](TZurIrovodUdav& g) { g.EditBtn()->SetEditorEnabled(false); }}),
    [](const testing::TestParamInfo<PasteCase>& i) { return std::string(i.param.name); });

namespace {

// Typing into an open edit-button editor with the grid's lookup list "Alpha", "alpine", "Beta".
struct LookupCase {
    const char* name;
    bool lookup;
    bool caseSensitive;
    // Steps done in order: a string is typed character by character, a key is pressed once.
    std::vector<std::variant<QString, Qt::Key>> typed;
    QString shown;
    // The part added by the completion; it stays selected so that the next typed character
    // replaces it.
    QString selected;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class EditBtnLookup : public SpecGrid, public testing::WithParamInterface<LookupCase> {};

}  // namespace

TEST_P(EditBtnLookup, TypedTextIsCompletedFromTheLookupList)
{
    const LookupCase& c = GetParam();
    kind(edEditBtn);
    g->SetLookup(c.lookup);
    g->SetLookupCaseSensitive(c.caseSensitive);
    // The order counts: without case sensitivity "al" fits both of the first two items, and the
    // first one is taken.
    for (const char* item : {"Alpha", "alpine", "Beta"}) g->LookupItems().Add(item);
    cell("x");
    key(Qt::Key_F2);
    for (const auto& t : c.typed) {
        if (const QString* s = std::get_if<QString>(&t)) type(*s);
        else key(std::get<Qt::Key>(t));
    }
    EXPECT_EQ(g->EditBtn()->Text(), c.shown);
    EXPECT_EQ(g->EditBtn()->SelText(), c.selected) << "the completed tail is selected";
    key(Qt::Key_Escape);
}

// "al" takes "Alpha" when case is ignored, keeping the typed letters: "al" + "pha". With case it
// skips "Alpha" and takes "alpine". After "alp" the editor shows "alpha" with "ha" selected;
// Backspace deletes that tail, and completing again would make it impossible to shorten the text,
// so "alp" stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditBtnLookup,
    testing::Values(LookupCase{"FirstItemIgnoringCase", true, false, {QString("al")}, "alpha", "pha"},
                    LookupCase{"CaseSensitive", true, true, {QString("al")}, "alpine", "pine"},
                    LookupCase{"KeepsTheTypedCase", true, false, {QString("BE")}, "BEta", "ta"},
                    LookupCase{"NoItemStartsSo", true, false, {QString("zz")}, "zz", ""},
                    LookupCase{"NotAfterBackspace", true, false, {QString("alp"), Qt::Key_Backspace}, "alp", ""},
                    LookupCase{"LookupOff", false, false, {QString("al")}, "al", ""},
                    LookupCase{"NothingBeforeTheCaret", true, false, {QString("zz"), Qt::Key_Home}, "zz", ""}),
    [](const testing::TestParamInfo<LookupCase>& i) { return std::string(i.param.name); });

namespace {

// Cursor keys in an open edit-button editor holding "abc" with the caret at Caret: where the cursor is then
// (displayed column; the editor's cell is column 2) and whether an editor is open.
struct WalkCase {
    const char* name;
    int caret;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    int col;
    // Whether an editor is open afterwards: still the first one when the cursor stayed, or the
    // next cell's when alwaysEdit is on.
    bool editing;
    bool alwaysEdit = false;
    bool walk = true;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class EditBtnWalk : public SpecGrid, public testing::WithParamInterface<WalkCase> {};

}  // namespace

TEST_P(EditBtnWalk, CursorKeysAtTheEdgeOfTheTextWalkToTheNextCell)
{
    const WalkCase& c = GetParam();
    kind(edEditBtn);
    g->Navigation().SetCursorWalkEditor(c.walk);
    g->Navigation().SetCursorWalkAlwaysEdit(c.alwaysEdit);
    cell("x");
    key(Qt::Key_F2);
    // Replaces the "x", so the editor holds exactly "abc" and the caret positions 0 to 3 have a
    // fixed meaning.
    type("abc");
    g->EditBtn()->setCursorPosition(c.caret);
    for (const auto& [k, m] : c.keys) key(k, m);
    settle();
    EXPECT_EQ(g->Col(), c.col);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->EditMode(), c.editing);
    // Walking away ends the edit like a commit, so the real column 3 has the typed text.
    if (c.col != 2) EXPECT_EQ(g->AllCells(3, 3), "abc") << "the text typed is kept when the cursor walks";
    if (g->EditMode()) key(Qt::Key_Escape);
}

// The two directions differ. Right from 2 brings the caret to the end and walks on at once, while
// Left from 1 only reaches the start, and it takes a second press to walk. Shift keeps its meaning
// of selecting text and does not walk.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditBtnWalk,
    testing::Values(WalkCase{"RightAtTheEnd", 3, {{Qt::Key_Right, Qt::NoModifier}}, 3, false},
                    WalkCase{"RightOntoTheEnd", 2, {{Qt::Key_Right, Qt::NoModifier}}, 3, false},
                    WalkCase{"RightInsideTheText", 1, {{Qt::Key_Right, Qt::NoModifier}}, 2, true},
                    WalkCase{"LeftAtTheStart", 0, {{Qt::Key_Left, Qt::NoModifier}}, 1, false},
                    WalkCase{"LeftOntoTheStartStays", 1, {{Qt::Key_Left, Qt::NoModifier}}, 2, true},
                    WalkCase{"LeftOntoTheStartThenAgain", 1,
                             {{Qt::Key_Left, Qt::NoModifier}, {Qt::Key_Left, Qt::NoModifier}}, 1, false},
                    WalkCase{"ShiftDoesNotWalk", 3, {{Qt::Key_Right, Qt::ShiftModifier}}, 2, true},
                    WalkCase{"AlwaysEditOpensTheNextCell", 3, {{Qt::Key_Right, Qt::NoModifier}}, 3, true, true},
                    WalkCase{"WalkOff", 3, {{Qt::Key_Right, Qt::NoModifier}}, 2, true, false, false}),
    [](const testing::TestParamInfo<WalkCase>& i) { return std::string(i.param.name); });

// ---- The painted buttons of the spin and edit-button editors ---------------------------------------------

namespace {

// A TColor has red in its lowest byte, then green, then blue: 0x00FFC080 is red 0x80, green 0xC0,
// blue 0xFF.
QColor colourOf(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QImage shot(QWidget* w)
{
    // Lets pending state changes and repaints run first, so the picture shows the widget as it is
    // now.
    QApplication::processEvents();
    return w->grab().toImage();
}

// Presses W (left button) and keeps it down; the caller releases.
void press(QWidget* w) { QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }
void release(QWidget* w) { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }
void hover(QWidget* w)
{
    // The enter event is made and sent by hand, so the hot state does not depend on where the real
    // pointer is.
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(w, &e);
}

}  // namespace

TEST_F(SpecGrid, TheEditButtonTakesItsHoldersColoursForEachState)
{
    TAsgEditBtn e(&win);
    e.setGeometry(10, 10, 120, 24);
    e.show();
    TAsgEditButton* holder = e.Button();
    holder->SetButtonColor(0x00FFC080);
    holder->SetButtonColorHot(0x0080FFC0);
    holder->SetButtonColorDown(0x00C080FF);
    TAdvSpeedButton* b = holder->Button();
    // One pixel in from the corner: inside a frame one pixel wide and away from the caption in the
    // middle.
    const QPoint corner(1, 1);
    EXPECT_EQ(shot(b).pixelColor(corner), colourOf(0x00FFC080)) << "normal";
    hover(b);
    EXPECT_EQ(shot(b).pixelColor(corner), colourOf(0x0080FFC0)) << "hot";
    press(b);
    EXPECT_EQ(shot(b).pixelColor(corner), colourOf(0x00C080FF)) << "pressed";
    release(b);
    holder->SetButtonColorHot(clNone);
    // The pointer still counts as being over the button, so this is the hot state falling back to
    // the normal colour.
    EXPECT_EQ(shot(b).pixelColor(corner), colourOf(0x00FFC080)) << "hot without a colour of its own";
}

TEST_F(SpecGrid, TheEditButtonsLooksDifferAndItsCaptionAndGlyphAreCentred)
{
    TAsgEditBtn e(&win);
    e.setGeometry(10, 10, 120, 24);
    e.show();
    TAdvSpeedButton* b = e.Button()->Button();
    const QImage classic = shot(b);
    // clBtnFace is a system colour and has to be turned into red, green and blue before it can be
    // compared with a pixel.
    const QColor face = colourOf(platform::ColorToRGB(clBtnFace));
    EXPECT_NE(classic.pixelColor(0, 0), face) << "the push frame";
    EXPECT_NE(classic.pixelColor(b->width() - 1, b->height() - 1), face);
    e.Button()->SetFlat(true);
    const QImage flat = shot(b);
    EXPECT_NE(flat, classic);
    EXPECT_NE(flat.pixelColor(0, 0), face) << "the soft edge";
    // The flat frame is a single pixel wide, so the next pixel inwards is the plain face.
    EXPECT_EQ(flat.pixelColor(1, 1), face) << "one edge only";
    press(b);
    const QImage sunken = shot(b);
    EXPECT_NE(sunken.pixelColor(0, 0), flat.pixelColor(0, 0)) << "pressed: sunken, not raised";
    release(b);
    e.SetIsWinXP(true);
    EXPECT_NE(shot(b), flat) << "the visual style's push button";
    e.SetIsWinXP(false);

    // A 4 x 4 red glyph on a green (see-through) strip, then the caption in black.
    TBitmap glyph;
    glyph.SetSize(6, 6);
    glyph.Canvas().Brush().SetColor(clLime);
    glyph.Canvas().FillRect(TRect{0, 0, 6, 6});
    glyph.Canvas().Brush().SetColor(clRed);
    // Right and bottom are not included: this fills the pixels 1 to 4 in both directions and
    // leaves a green edge of one pixel around the 4 x 4 red square.
    glyph.Canvas().FillRect(TRect{1, 1, 5, 5});
    e.SetGlyph(&glyph);
    QImage withGlyph = shot(b);
    const QPoint mid(b->width() / 2, b->height() / 2);
    EXPECT_EQ(withGlyph.pixelColor(mid), QColor(Qt::red));
    // The 6-pixel glyph is centred, so three pixels left of the middle lies its green edge, where
    // the button's face has to show.
    EXPECT_NE(withGlyph.pixelColor(mid.x() - 3, mid.y()), QColor(Qt::green)) << "the strip's colour is see-through";
    e.SetGlyph(nullptr);
    e.SetButtonCaption("...");
    const QImage caption = shot(b);
    int dark = 0;
    // Counts the nearly black pixels; the three dots must give at least three of them.
    for (int y = 0; y < caption.height(); ++y)
        for (int x = 0; x < caption.width(); ++x) dark += qGray(caption.pixel(x, y)) < 60;
    EXPECT_GT(dark, 2) << "the caption in black";
}

TEST_F(SpecGrid, TheSpinArrowsTakeTheirColoursAndTriangles)
{
    TAsgSpinEdit s(&win);
    s.setGeometry(10, 10, 120, 24);
    s.show();
    TAsgSpinButton* sb = s.Button();
    TAdvTimerSpeedButton* up = sb->UpButton();
    TAdvTimerSpeedButton* down = sb->DownButton();
    // The default glyphs: a black triangle, its point up (fewest black pixels in the top row) or down.
    auto rows = [](const QImage& i) {
        // The number of pure black pixels in each row that has any, from top to bottom. The shape
        // can be read from it: 1, 3, 5, 7 widens downwards, so the point is up.
        std::vector<int> n;
        for (int y = 0; y < i.height(); ++y) {
            int k = 0;
            for (int x = 0; x < i.width(); ++x) k += i.pixelColor(x, y) == QColor(Qt::black);
            if (k > 0) n.push_back(k);
        }
        return n;
    };
    const std::vector<int> upRows = rows(shot(up));
    const std::vector<int> downRows = rows(shot(down));
    EXPECT_EQ(upRows, (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(downRows, (std::vector<int>{7, 5, 3, 1}));

    sb->SetButtonColor(0x00FFC080);
    sb->SetButtonColorDown(0x00C080FF);
    QImage i = shot(up);
    EXPECT_EQ(i.pixelColor(0, 0), colourOf(0x00FFC080)) << "filled and outlined in ButtonColor";
    EXPECT_EQ(i.pixelColor(i.width() - 1, i.height() - 1), colourOf(0x00FFC080));
    EXPECT_EQ(i.pixelColor(6, 3), QColor(Qt::black)) << "the small triangle";
    // With a colour of its own the button draws a smaller triangle: one pixel at row 2 widening to
    // the columns 4 to 8 at row 4, which are five pixels.
    EXPECT_EQ(rows(i), (std::vector<int>{1, 3, 5})) << "(4,4) (8,4) (6,2) pointing up";
    press(down);
    EXPECT_EQ(shot(down).pixelColor(0, 0), colourOf(0x00C080FF));
    release(down);

    // Gives up the button's own colour, so the looks that depend on direction and flatness show
    // again.
    sb->SetButtonColor(clNone);
    sb->SetDirection(spHorizontal);
    const QImage left = shot(down);
    s.SetSpinFlat(true);
    EXPECT_NE(shot(down), left) << "the flat scroll arrow";
    TBitmap glyph;
    glyph.SetSize(5, 5);
    glyph.Canvas().Brush().SetColor(clLime);
    glyph.Canvas().FillRect(TRect{0, 0, 5, 5});
    glyph.Canvas().Brush().SetColor(clRed);
    glyph.Canvas().FillRect(TRect{1, 1, 4, 4});
    sb->SetDirection(spVertical);
    sb->SetUpGlyph(&glyph);
    // The middle of the centred 5 x 5 glyph lies in its red square of 3 x 3.
    EXPECT_EQ(shot(up).pixelColor(up->width() / 2, up->height() / 2), QColor(Qt::red)) << "a glyph of its own";
    sb->SetUpGlyph(nullptr);
    EXPECT_EQ(rows(shot(up)), (std::vector<int>{1, 3, 5, 7})) << "nil: the default again";
}

TEST_F(SpecGrid, HoldingAnArrowRepeatsTheStepAfterADelay)
{
    TAsgSpinEdit s(&win);
    s.setGeometry(10, 10, 120, 24);
    s.show();
    s.SetText("0");
    TAdvTimerSpeedButton* up = s.Button()->UpButton();
    press(up);
    // Shorter than the delay before the first repeat, so a value of 0 shows that the press itself
    // does not step.
    QTest::qWait(250);
    EXPECT_EQ(s.Value(), 0) << "no step before the first repeat";
    // Waits for two steps with a limit of 3 seconds instead of a fixed time, which keeps the test
    // quick and still lets a slow machine pass.
    QElapsedTimer held;
    held.start();
    while (s.Value() < 2 && held.elapsed() < 3000) QTest::qWait(20);
    EXPECT_GE(s.Value(), 2) << "then it repeats while held";
    release(up);
    // Read after the release, so a step made by the release itself is not taken for a repeat later
    // on.
    const int steps = s.Value();
    QTest::qWait(250);
    EXPECT_EQ(s.Value(), steps) << "the release stops the repeat";
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(s.Value(), steps + 1) << "a click is one step";
}

TEST_F(SpecGrid, PasteAndCutNeedTypingAllowed)
{
    TAsgSpinEdit s(&win);
    s.show();
    s.setFocus();
    s.SetText("12");
    s.selectAll();
    // With typing off the keys for paste and cut must be ignored too, though all the text is
    // selected and the clipboard has something to offer.
    s.SetEditorEnabled(false);
    QApplication::clipboard()->setText("77");
    QTest::keyClick(&s, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&s, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(s.Text(), "12");
    s.SetEditorEnabled(true);
    s.selectAll();
    QTest::keyClick(&s, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(s.Text(), "77");
}

TEST_F(SpecGrid, ScreenOfTheEditorButtonLooks)
{
    // A look is a function applied to a fresh pair of editors; "horizontal" changes only the spin
    // editor.
    struct Look {
        const char* name;
        std::function<void(TAsgSpinEdit&, TAsgEditBtn&)> set;
    };
    const std::vector<Look> looks = {
        {"classic", [](TAsgSpinEdit&, TAsgEditBtn&) {}},
        {"flat",
         [](TAsgSpinEdit& s, TAsgEditBtn& e) {
             s.SetSpinFlat(true);
             e.Button()->SetFlat(true);
         }},
        {"colours",
         [](TAsgSpinEdit& s, TAsgEditBtn& e) {
             s.Button()->SetButtonColor(0x00F0D0B0);
             e.Button()->SetButtonColor(0x00F0D0B0);
         }},
        {"visual style",
         [](TAsgSpinEdit& s, TAsgEditBtn& e) {
             s.SetIsWinXP(true);
             e.SetIsWinXP(true);
         }},
        {"horizontal",
         [](TAsgSpinEdit& s, TAsgEditBtn&) { s.SetDirection(spHorizontal); }},
    };
    QImage sheet(300, 30 * static_cast<int>(looks.size()), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (size_t i = 0; i < looks.size(); ++i) {
        // New editors in each round, so that the settings of one look do not carry over into the
        // next.
        TAsgSpinEdit s(&win);
        TAsgEditBtn e(&win);
        s.setGeometry(0, 0, 120, 22);
        e.setGeometry(0, 0, 120, 22);
        e.SetButtonCaption("...");
        s.SetText("42");
        e.SetText("browse");
        s.show();
        e.show();
        // Applied after both editors are shown, so the picture also depends on each setter
        // repainting a visible editor.
        looks[i].set(s, e);
        const int y = static_cast<int>(i) * 30 + 4;
        p.drawImage(10, y, shot(&s));
        p.drawImage(150, y, shot(&e));
    }
    p.end();
    QDir().mkpath(CFG_SCREENS_DIR);
    // Three times the size: the buttons are a few pixels wide.
    EXPECT_TRUE(sheet.scaled(sheet.size() * 3).save(QStringLiteral(CFG_SCREENS_DIR) + "/spin_and_edit_button_looks.png"));
}

// ---- The column grid's per-column editors -------------------------------------------------------------------

namespace {

// Here the columns themselves say which editor they use; no OnGetEditorType handler is installed,
// in contrast to the other fixture.
class ColumnEditors : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(480, 200);
        g = new TAdvColumnGrid(&win);
        g->setGeometry(0, 0, 460, 180);
        g->SetColCount(5);
        g->SetRowCount(4);
        g->SetDefaultRowHeight(22);
        g->Columns()[1]->SetEditor(edSpinEdit);
        g->Columns()[2]->SetEditor(edDateEdit);
        g->Columns()[3]->SetEditor(edEditBtn);
        g->Columns()[4]->SetEditor(edDateTimeEdit);
        // The last column holds a date and a time and needs more room than the others.
        for (int c = 1; c < 5; ++c) g->Columns()[c]->SetWidth(c == 4 ? 160 : 90);
        g->SetCells(1, 1, "3");
        g->SetCells(2, 1, "01/02/2025");
        g->SetCells(3, 1, "path");
        g->SetCells(4, 1, "01/02/2025 09:00:00");
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        g->SetFocus();
    }
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : g; }
    void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    QPoint centreOf(int c, int r) const
    {
        // The middle of the cell, well away from the column borders.
        const TRect R = g->CellRect(c, r);
        return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
    FixedLocale fixed;
    QWidget win;
    TAdvColumnGrid* g = nullptr;
};

}  // namespace

TEST_F(ColumnEditors, EachColumnOpensItsOwnEditorAndStoresItsValue)
{
    struct Case {
        int col;
        Qt::Key step;
        QString committed;
    };
    // Up adds one to the number or one day to the date: "3" gives "4", 01/02/2025 gives
    // 02/02/2025. F4 in the edit-button column asks for a value, but no handler is there to supply
    // one, so "path" is stored unchanged.
    const Case cases[] = {{1, Qt::Key_Up, "4"}, {2, Qt::Key_Up, "02/02/2025"}, {3, Qt::Key_F4, "path"},
                          {4, Qt::Key_Up, "02/02/2025 09:00:00"}};
    for (const Case& c : cases) {
        // The click makes the cell current, and F2 then opens the editor that its column names.
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centreOf(c.col, 1));
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode()) << c.col;
        EXPECT_EQ(g->EditControl(), g->Columns()[c.col]->Editor()) << "the column answers the kind";
        key(c.step);
        key(Qt::Key_Return);
        EXPECT_FALSE(g->EditMode()) << c.col;
        EXPECT_EQ(g->Cells(c.col, 1), c.committed) << c.col;
    }
}

TEST_F(SpecGrid, AChangedDateInTheDateEditorReportsThePickedDateBeforeTheEditChange)
{
    kind(edDateEdit);
    QStringList events;
    g->OnDateTimeChange = [&](TObject* s, int c, int r, double dt) {
        EXPECT_EQ(s, g);
        events << QStringLiteral("date %1,%2 %3").arg(c).arg(r).arg(dt);
    };
    g->OnEditChange = [&](TObject*, int, int, const QString& v) { events << "edit " + v; };
    cell("05/03/2024");
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    // Loading 05/03/2024 into the picker must not be reported as a change by the user.
    EXPECT_TRUE(events.isEmpty()) << "filling the editor is no change: " << events.join(" | ").toStdString();
    events.clear();
    // Field 0 is the day, so Up goes from the 5th to the 6th of March.
    g->DateTimePicker()->SelectField(0);
    key(Qt::Key_Up);
    settle();
    const double picked = platform::EncodeDate(2024, 3, 6);
    ASSERT_FALSE(events.isEmpty());
    // The date arrives as a number and is formatted the same way on both sides, so the texts can
    // be compared. Being first in the list proves that it came before any OnEditChange.
    EXPECT_EQ(events.first(), QStringLiteral("date 2,3 %1").arg(picked)) << events.join(" | ").toStdString();
    EXPECT_TRUE(events.contains("edit 06/03/2024")) << events.join(" | ").toStdString();
    key(Qt::Key_Escape);
}

// ---- The ellipsis and unit-change steps --------------------------------------------------------------------

namespace {

// A descendant answering the ellipsis button itself, from the editor's value.
class EllipsGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    void DoEllipsClick(const QString& Value, QString& Result) override
    {
        // The row is added to show that the step runs while the cell is still current: "x" in row
        // 3 gives "x/3".
        Result = Value + "/" + QString::number(Row());
    }
};

}  // namespace

TEST(EllipsStep, TheEllipsisButtonGivesTheEditorsValueToTheVirtualStepAndTakesItsResult)
{
    QWidget win;
    win.resize(560, 300);
    auto* g = new EllipsGrid(&win);
    g->SetBounds(0, 0, 540, 280);
    g->SetColCount(4);
    g->SetRowCount(6);
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goEditing);
    g->SetOptions(o);
    win.show();
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    g->OnGetEditorType = [](TObject*, int, int, TEditorType& e) { e = edEditBtn; };
    g->SetCells(2, 3, "x");
    g->SetRow(3);
    g->SetCol(2);
    g->SetFocus();
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    // No OnEllipsClick is set in this test, so the new text can come only from the overridden
    // step.
    QTest::mouseClick(g->EditBtn()->Button()->Button(), Qt::LeftButton);
    EXPECT_EQ(g->EditBtn()->Text(), "x/3");
    // Ending the edit from code stores the editor's text, so the supplied value reaches the cell
    // without Enter.
    g->HideInplaceEdit();
    EXPECT_EQ(g->Cells(2, 3), "x/3");
}

TEST(UnitChangeStep, DoUnitChangedFiresOnUnitChangedForTheCurrentCell)
{
    // Neither shown nor given a parent: the step needs just the current cell, no open editor.
    TZurIrovodUdav g;
    g.SetColCount(5);
    g.SetRowCount(5);
    g.SetRow(2);
    g.SetCol(3);
    std::vector<std::tuple<TObject*, int, int, QString>> seen;
    g.OnUnitChanged = [&](TObject* s, int c, int r, const QString& u) { seen.emplace_back(s, c, r, u); };
    // The sender passed in is null, yet the handler is given the grid itself, together with the
    // current column 3 and row 2.
    g.DoUnitChanged(nullptr, "kg");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_tuple(static_cast<TObject*>(&g), 3, 2, QString("kg")));
}
