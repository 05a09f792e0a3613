// The grid's drop-down editors, driven headless with real keys and clicks: every wrapper over a table of
// the drop-down kinds (opening over its cell, Esc, Alt+Down, End, Enter / Up / Down with a refusing
// validation, Tab with and without EditorWantsTab and goTabs, caret at the click, the end of the edit
// reported once), the memo's store on every change, the image picker's cell graphic, the colour picker's
// colour in the cell or its shape, the multi-column list's item, the header and footer button handlers, and
// the colour picker's key handling, on its own wrapper and on a stand-in of the family.
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/GridDropDowns.h"
#include "common/TestSupport.h"
#include "EditTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// One member of the family: its kind, its accessor, a cell text it shows as it is, the keys that change its
// text to Changed, and two more texts it shows as they are (what a validation offers, what it accepts).
struct Wrapper {
    const char* name;
    TEditorType kind;
    TAdvCustomDropDown* (*editor)(TZurIrovodUdav&);
    QString cell;
    QString changed;
    std::function<void(QWidget*)> change;
    QString offered = QStringLiteral("fixed");
    QString accepted = QStringLiteral("ok");
};

// A 16 x 16 picture of one colour (0x00BBGGRR) in the grid's image list.
void addImage(TZurIrovodUdav& g, TColor c)
{
    TBitmap b;
    b.SetSize(16, 16);
    b.Canvas().Brush().SetColor(c);
    b.Canvas().FillRect(TRect{0, 0, 16, 16});
    g.GridImages().Add(b);
}

// Two columns under Headers and one item per row (the first column looked up), the lookup list built.
void twoColumns(TAdvMultiColumnDropDown& d, const std::pair<QString, QString>& Headers,
                const std::vector<std::pair<QString, QString>>& Rows)
{
    for (const QString& h : {Headers.first, Headers.second}) d.Columns().Add().SetHeader(h);
    d.BeginUpdate();
    for (const auto& [first, second] : Rows) {
        TAdvMultiColumnDropDown::TDropDownItem& i = d.Items().Add();
        i.Text().Add(first);
        i.Text().Add(second);
    }
    d.EndUpdate();
}

// The same for the grid drop-down, whose columns and items are classes of its own.
void twoColumns(AdvCustomGridDropDown::TCustomAdvGridDropDown& d, const std::pair<QString, QString>& Headers,
                const std::vector<std::pair<QString, QString>>& Rows)
{
    for (const QString& h : {Headers.first, Headers.second}) d.Columns().Add()->SetHeader(h);
    d.BeginUpdate();
    for (const auto& [first, second] : Rows) {
        AdvCustomGridDropDown::TDropDownItem* i = d.Items().Add();
        i->Text().Add(first);
        i->Text().Add(second);
    }
    d.EndUpdate();
}

// The text the editor gives the cell: its shown text, for the memo its lines without the line break the edit
// shows after the last.
QString valueOf(TAdvCustomDropDown* e) { return dynamic_cast<TGridDropDownEditor*>(e)->EditorValue(); }

void typeInto(QWidget* w, const QString& s)
{
    for (QChar c : s) QTest::keyClick(w, c.toLatin1());
}

const std::vector<Wrapper>& wrappers()
{
    static const std::vector<Wrapper> table = {
        {"trackbar", edTrackbarDropDown, [](TZurIrovodUdav& g) -> TAdvCustomDropDown* { return g.TrackbarDropDown(); },
         "3", "7",
         [](QWidget* w) {
             // Typed over the selected value: an empty text in between would be no number.
             QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
             typeInto(w, "7");
         },
         "9", "8"},
        {"memo", edMemoDropDown, [](TZurIrovodUdav& g) -> TAdvCustomDropDown* { return g.MemoDropDown(); }, "note",
         "notednote", [](QWidget* w) { typeInto(w, "noted"); }},
        {"calculator", edCalculatorDropDown,
         [](TZurIrovodUdav& g) -> TAdvCustomDropDown* { return g.CalculatorDropDown(); }, "12.00", "345",
         [](QWidget* w) { typeInto(w, "345"); }, "9.00", "8.00"},
        {"time picker", edTimePickerDropDown,
         [](TZurIrovodUdav& g) -> TAdvCustomDropDown* { return g.TimePickerDropDown(); }, "10:20:30", "11:20:30",
         [](QWidget* w) {
             QTest::keyClick(w, Qt::Key_Home);
             typeInto(w, "11");
         },
         "09:09:09", "08:08:08"},
        {"detail picker", edDetailDropDown,
         [](TZurIrovodUdav& g) -> TAdvCustomDropDown* { return g.DetailPickerDropDown(); }, "alpha", "beta",
         [](QWidget* w) { typeInto(w, "beta"); }},
        {"image picker", edImagePickerDropDown,
         [](TZurIrovodUdav& g) -> TAdvCustomDropDown* { return g.ImagePickerDropDown(); }, "", "", nullptr},
        {"multi-column", edGridDropDown, [](TZurIrovodUdav& g) -> TAdvCustomDropDown* { return g.GridDropDown(); },
         "alpha", "beta", [](QWidget* w) { typeInto(w, "beta"); }},
        {"colour picker", edColorPickerDropDown,
         [](TZurIrovodUdav& g) -> TAdvCustomDropDown* { return g.ColorPickerDropDown(); }, "", "", nullptr},
        {"grid drop-down", edAdvGridDropDown,
         [](TZurIrovodUdav& g) -> TAdvCustomDropDown* { return g.AdvGridDropDown(); }, "alpha", "beta",
         [](QWidget* w) { typeInto(w, "beta"); }},
    };
    return table;
}

// A window with a grid of 5 columns and 8 rows (one fixed row and column), every cell holding "column,row",
// editing on, and an edit box beside it. Column 2 holds the wrapper's own cell texts.
class DropDownGrid : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(700, 420);
        g = makeGrid(&win);
        g->SetBounds(0, 0, 520, 260);
        g->SetColCount(5);
        g->SetRowCount(8);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 5; ++c) g->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        g->SetColWidths(2, 160);
        ShowForEditing(win, *g, other);
        if (HasFatalFailure()) return;
        g->OnEditingDone = [this](TObject*) { log.push_back("EditingDone"); };
        g->OnEditCellDone = [this](TObject*, int, int) { log.push_back("EditCellDone"); };
    }
    virtual TZurIrovodUdav* makeGrid(QWidget* parent) { return new TZurIrovodUdav(parent); }
    // Keys go where Qt sends typed keys: the open pop-up (its focused child first), else the focused widget.
    QWidget* target() const
    {
        QWidget* t = QApplication::activePopupWidget();
        if (t && t->focusWidget()) t = t->focusWidget();
        if (!t) t = QApplication::focusWidget();
        return t ? t : g;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(target(), k, m);
        QApplication::processEvents();
    }
    // Opens the wrapper's editor with F2 on (2, row) holding the wrapper's cell text.
    TAdvCustomDropDown* open(const Wrapper& w, int row = 3)
    {
        g->OnGetEditorType = [k = w.kind](TObject*, int c, int, TEditorType& e) {
            if (c == 2) e = k;
        };
        g->SetCells(2, row, w.cell);
        g->SetRow(row);
        g->SetCol(2);
        g->SetFocus();
        log.clear();
        key(Qt::Key_F2);
        return w.editor(*g);
    }
    int count(const std::string& what) const
    {
        int n = 0;
        for (const std::string& e : log) n += e == what;
        return n;
    }
    // The end of the edit: OnEditingDone at once, OnEditCellDone once the editor is torn down, each once.
    void expectEndReportedOnce()
    {
        QApplication::processEvents();
        EXPECT_EQ(count("EditingDone"), 1);
        EXPECT_EQ(count("EditCellDone"), 1);
    }

    QWidget win;
    TZurIrovodUdav* g = nullptr;
    QLineEdit* other = nullptr;
    std::vector<std::string> log;
};

TEST_F(DropDownGrid, EachKindOpensItsWrapperOverTheCellFilledFromIt)
{
    for (const Wrapper& w : wrappers()) {
        SCOPED_TRACE(w.name);
        TAdvCustomDropDown* e = open(w);
        ASSERT_TRUE(g->EditMode());
        EXPECT_EQ(g->EditControl(), w.kind);
        EXPECT_EQ(g->EditCtrl(), e);
        EXPECT_TRUE(e->isVisible());
        EXPECT_TRUE(e->hasFocus());
        EXPECT_EQ(e->parentWidget(), g);
        auto* wrapper = dynamic_cast<TGridDropDownEditor*>(e);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->OwnerGrid(), g);
        const TRect R = g->CellRect(2, 3);
        EXPECT_EQ(e->geometry(), QRect(R.Left, R.Top, R.Right - R.Left - 1, R.Bottom - R.Top - 1));
        EXPECT_EQ(valueOf(e), w.cell);
        EXPECT_EQ(w.editor(*g), e) << "made once, kept";
        key(Qt::Key_Escape);
        EXPECT_FALSE(e->isVisible());
    }
}

TEST_F(DropDownGrid, TheGridUnitRegistersTheWrapperClassesThemselves)
{
    const std::pair<const char*, const void*> classes[] = {
        {"TGridTrackbarDropDown", ClassIdOf<TGridTrackbarDropDown>()},
        {"TGridMemoDropDown", ClassIdOf<TGridMemoDropDown>()},
        {"TGridCalculatorDropDown", ClassIdOf<TGridCalculatorDropDown>()},
        {"TGridTimepickerDropDown", ClassIdOf<TGridTimepickerDropDown>()},
        {"TGridDetailPickerDropDown", ClassIdOf<TGridDetailPickerDropDown>()},
        {"TGridImageDropDown", ClassIdOf<TGridImageDropDown>()},
        {"TGridGridDropDown", ClassIdOf<TGridGridDropDown>()},
        {"TGridColorDropDown", ClassIdOf<TGridColorDropDown>()},
    };
    for (const auto& [name, id] : classes) EXPECT_EQ(GridClassRegistry().FindClass(name), id) << name;
}

TEST_F(DropDownGrid, EscRestoresTheCellTextAndEndsTheEditOnce)
{
    for (const Wrapper& w : wrappers()) {
        SCOPED_TRACE(w.name);
        TAdvCustomDropDown* e = open(w);
        ASSERT_TRUE(g->EditMode());
        if (w.change) {
            w.change(e);
            EXPECT_EQ(valueOf(e), w.changed);
        }
        key(Qt::Key_Escape);
        EXPECT_FALSE(g->EditMode());
        EXPECT_FALSE(e->isVisible());
        EXPECT_EQ(g->Cells(2, 3), w.cell) << "the cell keeps its text";
        EXPECT_EQ(e->Text(), w.cell) << "the editor shows it again";
        EXPECT_TRUE(g->hasFocus());
        expectEndReportedOnce();
    }
}

TEST_F(DropDownGrid, AltDownOpensThePopupAndKeepsEditing)
{
    for (const Wrapper& w : wrappers()) {
        SCOPED_TRACE(w.name);
        TAdvCustomDropDown* e = open(w);
        key(Qt::Key_Down, Qt::AltModifier);
        EXPECT_TRUE(e->DroppedDown());
        EXPECT_TRUE(g->EditMode());
        EXPECT_EQ(g->Row(), 3);
        key(Qt::Key_Escape);
        EXPECT_FALSE(e->DroppedDown());
        EXPECT_FALSE(g->EditMode());
        EXPECT_EQ(g->Cells(2, 3), w.cell);
    }
}

TEST_F(DropDownGrid, EndMovesTheCaretWhileClosedAndEndsTheEditWhileOpen)
{
    for (const Wrapper& w : wrappers()) {
        SCOPED_TRACE(w.name);
        TAdvCustomDropDown* e = open(w);
        e->setCursorPosition(0);
        key(Qt::Key_End);
        EXPECT_TRUE(g->EditMode()) << "closed: the edit goes on";
        EXPECT_EQ(e->cursorPosition(), e->text().size());
        e->ShowDropDown();
        QApplication::processEvents();
        ASSERT_TRUE(e->DroppedDown());
        key(Qt::Key_End);
        if (w.kind == edColorPickerDropDown) {
            // The colour picker's open pop-up takes End: its last colour.
            EXPECT_TRUE(g->EditMode());
            EXPECT_TRUE(e->DroppedDown());
            EXPECT_EQ(static_cast<TGridColorDropDown*>(e)->SelectedColorText(), "White");
            key(Qt::Key_Escape);
            EXPECT_EQ(g->Cells(2, 3), w.cell);
            expectEndReportedOnce();
            continue;
        }
        if (w.kind == edMemoDropDown || w.kind == edAdvGridDropDown) {
            // The memo's open pop-up keeps End for its lines (the caret goes to the end of a line there); the
            // grid drop-down's pop-up is a grid of its own, where End is its key.
            EXPECT_TRUE(g->EditMode());
            EXPECT_TRUE(e->DroppedDown());
            key(Qt::Key_Escape);
            if (g->EditMode()) key(Qt::Key_Escape);
            EXPECT_FALSE(g->EditMode());
            EXPECT_EQ(g->Cells(2, 3), w.cell);
            expectEndReportedOnce();
            continue;
        }
        EXPECT_FALSE(g->EditMode()) << "open: the edit ends";
        EXPECT_FALSE(e->DroppedDown());
        EXPECT_FALSE(e->isVisible());
        expectEndReportedOnce();
    }
}

TEST_F(DropDownGrid, EnterUpAndDownCommitThroughTheValidationWhichMayKeepTheEditorOpen)
{
    struct Key {
        Qt::Key key;
        int rowAfter;
    };
    for (const Wrapper& w : wrappers()) {
        // The image picker's text is the chosen image's caption; the colour picker commits on Enter only and
        // stores its colour's text.
        if (w.kind == edImagePickerDropDown || w.kind == edColorPickerDropDown) continue;
        for (const Key k : {Key{Qt::Key_Return, 3}, Key{Qt::Key_Up, 2}, Key{Qt::Key_Down, 4}}) {
            SCOPED_TRACE(std::string(w.name) + " key " + std::to_string(k.key));
            // The validation refuses every value but the accepted one and offers its own instead.
            g->OnCellValidate = [&w](TObject*, int, int, QString& Value, bool& Valid) {
                Valid = Value == w.accepted;
                if (!Valid) Value = w.offered;
            };
            TAdvCustomDropDown* e = open(w);
            w.change(e);
            key(k.key);
            ASSERT_TRUE(g->EditMode()) << "refused: the editor stays open";
            EXPECT_TRUE(e->isVisible());
            EXPECT_EQ(e->text(), g->NewCellText());
            EXPECT_TRUE(e->hasSelectedText());
            EXPECT_EQ(e->selectedText(), e->text()) << "all of it selected";
            EXPECT_EQ(g->Row(), 3);
            EXPECT_EQ(count("EditingDone"), 0);
            // Accepted now: the value goes into the cell, the edit ends once, the arrows move on.
            e->SetText(w.accepted);
            key(k.key);
            EXPECT_FALSE(g->EditMode());
            EXPECT_FALSE(e->isVisible());
            EXPECT_EQ(g->Cells(2, 3), e->Text());
            EXPECT_EQ(g->Row(), k.rowAfter);
            expectEndReportedOnce();
        }
    }
}

TEST_F(DropDownGrid, TabIsClaimedOnlyWhileTheGridWantsIt)
{
    const Wrapper& memo = wrappers()[1];
    struct Case {
        const char* name;
        bool goTabs;
        bool validate;
        bool claimed;
        int colAfter;  // -1: the focus leaves the grid
    };
    const Case cases[] = {
        {"neither", false, false, false, -1},
        {"goTabs", true, false, true, 3},
        {"validation only", false, true, true, 2},
    };
    for (const Wrapper& w : wrappers()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ", " + c.name);
            Grids::TGridOptions o = g->Options();
            if (c.goTabs)
                o.Include(Grids::goTabs);
            else
                o.Exclude(Grids::goTabs);
            g->SetOptions(o);
            if (c.validate)
                g->OnCellValidate = [](TObject*, int, int, QString&, bool& Valid) { Valid = true; };
            else
                g->OnCellValidate = nullptr;
            TAdvCustomDropDown* e = open(w);
            auto* wrapper = dynamic_cast<TGridDropDownEditor*>(e);
            EXPECT_EQ(wrapper->WantsSpecialKey(Qt::Key_Tab), c.claimed);
            // Enter and Esc are claimed by the track bar and the colour picker only.
            const bool claimsEnterEsc = w.kind == edTrackbarDropDown || w.kind == edColorPickerDropDown;
            EXPECT_EQ(wrapper->WantsSpecialKey(Qt::Key_Return), claimsEnterEsc);
            EXPECT_EQ(wrapper->WantsSpecialKey(Qt::Key_Escape), claimsEnterEsc);
            if (w.change && &w != &memo) w.change(e);
            const QString value = valueOf(e);
            key(Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_FALSE(e->isVisible());
            EXPECT_FALSE(e->hasFocus());
            if (w.kind != edImagePickerDropDown) EXPECT_EQ(g->Cells(2, 3), value) << "committed";
            if (c.colAfter < 0) {
                EXPECT_FALSE(g->EditMode());
                EXPECT_TRUE(other->hasFocus()) << "not claimed: the focus moves on";
            } else {
                // With goTabs the text editor of the next cell may open (its kind is edNormal).
                EXPECT_EQ(g->Col(), c.colAfter);
            }
            EXPECT_EQ(count("EditingDone"), 1);
            if (g->EditMode()) key(Qt::Key_Escape);
            g->SetFocus();
        }
    }
}

TEST_F(DropDownGrid, TheMemoWritesEveryChangeIntoTheCellBeforeOnEditChange)
{
    const Wrapper& memo = wrappers()[1];
    std::vector<std::pair<QString, QString>> seen;  // (the editor's text, the cell then)
    g->OnEditChange = [&](TObject* Sender, int, int, const QString& Value) {
        EXPECT_EQ(Sender, g);
        seen.emplace_back(Value, g->Cells(2, 3));
    };
    TAdvCustomDropDown* e = open(memo);
    // Filling the editor is a change of its text that the grid hears of; the cell keeps its text.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(QString("note\r\n"), QString("note")));
    EXPECT_EQ(g->Cells(2, 3), "note") << "opening changes nothing";
    EXPECT_EQ(e->cursorPosition(), 0) << "the caret starts at the start";
    seen.clear();
    typeInto(e, "ab");
    ASSERT_EQ(seen.size(), 2u);
    // The editor shows every line ended by CR LF, and writes its lines so into the cell while typing.
    EXPECT_EQ(seen[0], std::make_pair(QString("anote\r\n"), QString("anote\r\n")));
    EXPECT_EQ(seen[1], std::make_pair(QString("abnote\r\n"), QString("abnote\r\n")));
    key(Qt::Key_Return);
    EXPECT_EQ(g->Cells(2, 3), "abnote") << "the commit stores the lines as one text";
    // Esc after typing gives the cell back the text it had when the edit started.
    open(memo);
    typeInto(g->MemoDropDown(), "xy");
    EXPECT_EQ(g->Cells(2, 3), "xynote\r\n");
    key(Qt::Key_Escape);
    EXPECT_EQ(g->Cells(2, 3), "note");
}

// The memo's edit shows every line ended by CR LF, but the cell keeps its lines without a break after the
// last: whether the edit is committed by Enter, by CommitInplaceEdit or by losing the focus, or cancelled
// with the pop-up open (End stays in the memo there) or closed.
// Every wrapper's change step reports to OnEditChange, also the change of filling it from the cell.
TEST_F(DropDownGrid, FillingAWrapperFromItsCellFiresOnEditChangeWithTheCellAndTheText)
{
    std::vector<std::tuple<int, int, QString>> seen;
    g->OnEditChange = [&](TObject* Sender, int ACol, int ARow, const QString& Value) {
        EXPECT_EQ(Sender, g);
        seen.emplace_back(ACol, ARow, Value);
    };
    for (int i : {2, 3, 4, 6, 8}) {
        const Wrapper& w = wrappers()[i];
        SCOPED_TRACE(w.name);
        seen.clear();
        TAdvCustomDropDown* e = open(w);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), std::make_tuple(2, 3, e->Text()));
        EXPECT_EQ(e->Text(), w.cell);
        key(Qt::Key_Escape);
        EXPECT_EQ(g->Cells(2, 3), w.cell);
    }
}

TEST_F(DropDownGrid, TheMemoLeavesNoLineBreakAfterTheCellsLastLine)
{
    Wrapper memo = wrappers()[1];
    memo.cell = QStringLiteral("one\r\ntwo");
    std::vector<QString> validated;
    g->OnCellValidate = [&](TObject*, int, int, QString& Value, bool&) { validated.push_back(Value); };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Enter", [&] { key(Qt::Key_Return); }},
        {"CommitInplaceEdit", [&] { EXPECT_TRUE(g->CommitInplaceEdit()); }},
        {"focus lost",
         [&] {
             other->setFocus(Qt::MouseFocusReason);
             QApplication::processEvents();
         }},
        {"Esc", [&] { key(Qt::Key_Escape); }},
        {"End and Esc in the open pop-up",
         [&] {
             g->MemoDropDown()->ShowDropDown();
             QApplication::processEvents();
             key(Qt::Key_End);
             key(Qt::Key_Escape);
             if (g->EditMode()) key(Qt::Key_Escape);
         }},
    };
    for (const auto& [name, end] : ways) {
        SCOPED_TRACE(name);
        validated.clear();
        TAdvCustomDropDown* e = open(memo);
        EXPECT_EQ(e->Text(), "one\r\ntwo\r\n");
        end();
        EXPECT_FALSE(g->EditMode());
        EXPECT_EQ(g->Cells(2, 3), "one\r\ntwo");
        for (const QString& v : validated) EXPECT_EQ(v, "one\r\ntwo");
    }
    g->OnCellValidate = nullptr;
}

TEST_F(DropDownGrid, AClickThatStartsTheEditPutsTheCaretAtTheClickedCharacter)
{
    g->MouseActions().SetCaretPositioning(true);
    g->Navigation().SetAlwaysEdit(false);
    for (const Wrapper& w : wrappers()) {
        SCOPED_TRACE(w.name);
        g->OnGetEditorType = [k = w.kind](TObject*, int c, int, TEditorType& e) {
            if (c == 2) e = k;
        };
        g->SetCells(2, 4, w.kind == edImagePickerDropDown ? QString() : QStringLiteral("%1").arg(w.cell, 8, u'0'));
        if (w.kind == edMemoDropDown || w.kind == edDetailDropDown) g->SetCells(2, 4, "abcdefghijkl");
        g->SetRow(4);
        g->SetCol(2);
        g->SetFocus();
        const TRect R = g->CellRect(2, 4);
        const QPoint at(R.Left + 30, R.Top + (R.Bottom - R.Top) / 2);
        QCursor::setPos(g->mapToGlobal(at));
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
        TAdvCustomDropDown* e = w.editor(*g);
        ASSERT_TRUE(g->EditMode());
        ASSERT_TRUE(e->hasFocus());
        const int clicked = e->cursorPositionAt(e->mapFrom(g, at));
        const bool placesCaret =
            w.kind == edTrackbarDropDown || w.kind == edMemoDropDown || w.kind == edCalculatorDropDown;
        if (placesCaret) {
            ASSERT_GT(clicked, 0);
            EXPECT_EQ(e->cursorPosition(), clicked);
            EXPECT_FALSE(e->hasSelectedText());
        } else if (!e->text().isEmpty()) {
            EXPECT_TRUE(e->hasSelectedText() || e->cursorPosition() != clicked) << "no caret at the click";
        }
        key(Qt::Key_Escape);
    }
}

TEST_F(DropDownGrid, LosingTheFocusCommitsTheEditOnce)
{
    for (const Wrapper& w : wrappers()) {
        if (!w.change) continue;
        SCOPED_TRACE(w.name);
        TAdvCustomDropDown* e = open(w);
        w.change(e);
        other->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_FALSE(g->EditMode());
        EXPECT_FALSE(e->isVisible());
        EXPECT_EQ(g->Cells(2, 3), w.changed);
        expectEndReportedOnce();
    }
}

TEST_F(DropDownGrid, CommitInplaceEditValidatesAndStoresAnOpenDropDownEditor)
{
    for (const Wrapper& w : wrappers()) {
        if (!w.change) continue;
        SCOPED_TRACE(w.name);
        g->OnCellValidate = [&w](TObject*, int, int, QString& Value, bool& Valid) {
            Valid = Value == w.accepted;
            if (!Valid) Value = w.offered;
        };
        TAdvCustomDropDown* e = open(w);
        w.change(e);
        EXPECT_FALSE(g->CommitInplaceEdit()) << "refused";
        EXPECT_TRUE(g->EditMode());
        EXPECT_EQ(e->Text(), w.offered);
        e->SetText(w.accepted);
        EXPECT_TRUE(g->CommitInplaceEdit());
        EXPECT_FALSE(g->EditMode());
        EXPECT_FALSE(e->isVisible());
        EXPECT_EQ(g->Cells(2, 3), w.accepted);
        expectEndReportedOnce();
    }
    g->OnCellValidate = nullptr;
}

TEST_F(DropDownGrid, TheCharacterThatStartsTheEditReachesTheEditor)
{
    struct Case {
        int wrapper;
        QString text;
    };
    // The memo's caret starts at the start of its text; the others have their text selected.
    for (const Case& c : {Case{0, "5"}, Case{1, "5note"}, Case{2, "5"}, Case{4, "5"}}) {
        const Wrapper& w = wrappers()[static_cast<std::size_t>(c.wrapper)];
        SCOPED_TRACE(w.name);
        g->OnGetEditorType = [k = w.kind](TObject*, int col, int, TEditorType& e) {
            if (col == 2) e = k;
        };
        g->SetCells(2, 5, w.cell);
        g->SetRow(5);
        g->SetCol(2);
        g->SetFocus();
        key(Qt::Key_5);
        ASSERT_TRUE(g->EditMode());
        TAdvCustomDropDown* e = w.editor(*g);
        EXPECT_TRUE(e->hasFocus());
        EXPECT_EQ(valueOf(e), c.text);
        key(Qt::Key_Escape);
        EXPECT_EQ(g->Cells(2, 5), w.cell);
    }
}

TEST_F(DropDownGrid, OperatorsTypedIntoTheCalculatorEditorCalculateAndEnterStoresTheResult)
{
    const Wrapper& calc = wrappers()[2];
    ASSERT_EQ(calc.kind, edCalculatorDropDown);
    struct Case {
        const char* typed;
        const char* stored;
    };
    // The cell holds 12.00.
    for (const Case& c : {Case{"+3", "15.00"}, Case{"*2-4", "20.00"}, Case{"/4", "3.00"}, Case{"-", "0.00"}}) {
        SCOPED_TRACE(c.typed);
        TAdvCustomDropDown* e = open(calc);
        ASSERT_TRUE(g->EditMode());
        typeInto(e, QString::fromLatin1(c.typed));
        EXPECT_FALSE(e->Text().contains(QRegularExpression("[-+*/]"))) << "operators are not typed into the text";
        key(Qt::Key_Return);
        EXPECT_FALSE(g->EditMode());
        EXPECT_EQ(g->Cells(2, 3).toStdString(), c.stored);
    }
}

TEST_F(DropDownGrid, TheImagePickerEditsTheCellsImageIndex)
{
    for (TColor c : {0x0000C8u, 0x00A000u, 0xDC0000u}) addImage(*g, c);
    g->CreateCellGraphic(2, 3)->SetImageIdx(1, haLeft, vaTop);
    const Wrapper& image = wrappers()[5];
    std::vector<int> selected;
    g->OnImageSelected = [&](TObject*, int ACol, int ARow, int& I) {
        EXPECT_EQ(ACol, 2);
        EXPECT_EQ(ARow, 3);
        selected.push_back(I);
    };
    auto* e = static_cast<TGridImageDropDown*>(open(image));
    EXPECT_EQ(e->Items().Count(), 3) << "the items come from the grid's images";
    EXPECT_EQ(e->ImageIndex(), 1);
    e->SetImageIndex(2);
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(selected, std::vector<int>{2});
    EXPECT_EQ(g->cellImageIndex(2, 3), 2);
    // The handler has the last word.
    g->OnImageSelected = [](TObject*, int, int, int& I) { I = 0; };
    open(image);
    key(Qt::Key_Return);
    EXPECT_EQ(g->cellImageIndex(2, 3), 0);
}

// A cell that holds no whole number: the track bar editor opens over it and Escape ends the edit with the
// cell as it was, with no conversion error box.
TEST_F(DropDownGrid, EscapeInTheTrackBarEditorOverACellThatHoldsNoNumberEndsTheEdit)
{
    testsupport::StrictScript script;
    g->OnGetEditorType = [](TObject*, int c, int, TEditorType& e) {
        if (c == 2) e = edTrackbarDropDown;
    };
    g->SetCells(2, 3, QStringLiteral("abc"));
    g->SetRow(3);
    g->SetCol(2);
    g->SetFocus();
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    TAdvCustomDropDown* e = g->TrackbarDropDown();
    ASSERT_NE(e, nullptr);
    key(Qt::Key_Escape);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->Cells(2, 3).toStdString(), "abc");
}

// Enter over the open list's hot item takes that item before the editor commits: the cell gets its image.
TEST_F(DropDownGrid, EnterOnTheImagePickersHotItemStoresThatImage)
{
    for (TColor c : {0x0000C8u, 0x00A000u, 0xDC0000u}) addImage(*g, c);
    g->CreateCellGraphic(2, 3)->SetImageIdx(0, haLeft, vaTop);
    std::vector<int> selected;
    g->OnImageSelected = [&](TObject*, int, int, int& I) { selected.push_back(I); };
    auto* e = static_cast<TGridImageDropDown*>(open(wrappers()[5]));
    ASSERT_EQ(e->ImageIndex(), 0);
    key(Qt::Key_F4);
    ASSERT_TRUE(e->DroppedDown());
    for (int i = 0; i < 4 && e->ItemSelector()->ItemHot() != 2; ++i) e->ItemSelector()->HotNext();
    ASSERT_EQ(e->ItemSelector()->ItemHot(), 2);
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(selected, std::vector<int>{2});
    EXPECT_EQ(g->cellImageIndex(2, 3), 2);
}

TEST_F(DropDownGrid, TheColourPickerShowsTheCellsColourAndPutsTheChosenOneIntoTheCellOrItsShape)
{
    const Wrapper& colour = wrappers()[7];
    struct Selected {
        int col, row;
        TColor colour;
        QString text;
        bool operator==(const Selected&) const = default;
    };
    std::vector<Selected> selects, selected;
    g->OnColorSelect = [&](TObject* Sender, int ACol, int ARow, TColor C, const QString& T) {
        EXPECT_EQ(Sender, g);
        selects.push_back({ACol, ARow, C, T});
    };
    g->OnColorSelected = [&](TObject* Sender, int ACol, int ARow, TColor& C, QString& T) {
        EXPECT_EQ(Sender, g);
        selected.push_back({ACol, ARow, C, T});
    };
    // A cell of its own colour: Red, the tenth of the default colours.
    g->SetColors(2, 3, 0x0000FF);
    auto* e = static_cast<TGridColorDropDown*>(open(colour));
    EXPECT_EQ(e->Colors().Count(), 16) << "the default colours";
    EXPECT_EQ(e->SelectedColor(), 0x0000FFu);
    EXPECT_EQ(e->SelectedColorText(), "Red");
    // Filling the editor selects the cell's colour, and the grid hears of it.
    EXPECT_EQ(selects, (std::vector<Selected>{{2, 3, 0x0000FF, "Red"}}));
    selects.clear();
    // Down in the open list selects Lime; Enter takes it into the cell.
    key(Qt::Key_Down, Qt::AltModifier);
    key(Qt::Key_Down);
    ASSERT_TRUE(g->EditMode());
    EXPECT_EQ(selects, (std::vector<Selected>{{2, 3, 0x00FF00, "Lime"}}));
    EXPECT_TRUE(selected.empty()) << "nothing stored before Enter";
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(selected, (std::vector<Selected>{{2, 3, 0x00FF00, "Lime"}}));
    EXPECT_EQ(g->Cells(2, 3), "Lime");
    EXPECT_EQ(g->GetColors(2, 3), 0x00FF00u);
    expectEndReportedOnce();

    // The handler has the last word on both.
    g->OnColorSelected = [](TObject*, int, int, TColor& C, QString& T) {
        C = 0x336699;
        T = "brick";
    };
    open(colour);
    key(Qt::Key_Return);
    EXPECT_EQ(g->Cells(2, 3), "brick");
    EXPECT_EQ(g->GetColors(2, 3), 0x336699u);

    // A shape cell: the editor shows the shape's fill, the choice fills the shape and leaves the cell's colour.
    g->OnColorSelected = nullptr;
    TCellGraphic* shape = g->CreateCellGraphic(2, 4);
    shape->SetCellType(ctShape);
    shape->SetCellIndex(0xFF0000);  // Blue
    const TColor cellColour = g->GetColors(2, 4);
    open(colour, 4);
    EXPECT_EQ(e->SelectedColor(), 0xFF0000u);
    key(Qt::Key_Down, Qt::AltModifier);
    key(Qt::Key_Up);
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->cellShapeColor(2, 4), 0x00FFFFu) << "Yellow, the colour before Blue";
    EXPECT_EQ(g->GetColors(2, 4), cellColour);
    EXPECT_EQ(g->Cells(2, 4), "Yellow");
}

// Enter in the open list takes the item under the mouse before the editor commits: the cell gets that colour.
TEST_F(DropDownGrid, EnterInTheColourEditorsOpenListCommitsTheHotItem)
{
    const Wrapper& colour = wrappers()[7];
    g->SetColors(2, 3, 0x0000FF);  // Red
    auto* e = static_cast<TGridColorDropDown*>(open(colour));
    key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(e->DroppedDown());
    TAdvCustomItemSelector* list = e->ItemSelector();
    TCustomItemSelector* panel = list->ItemSelectorPanel();
    list->ScrollItemInView(12);
    TRect r;
    panel->GetItemRect(12, r);
    QTest::mouseMove(panel, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2 - list->verticalScrollBar()->value()));
    ASSERT_EQ(list->ItemHot(), 12);
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->Cells(2, 3), "Blue");
    EXPECT_EQ(g->GetColors(2, 3), 0xFF0000u);
    expectEndReportedOnce();
}

TEST_F(DropDownGrid, TheMultiColumnEditorShowsTheValuesItemAndStoresTheItemChosenByKeys)
{
    const Wrapper& multi = wrappers()[6];
    TAdvMultiColumnDropDown* e = g->GridDropDown();
    twoColumns(*e, {"Code", "Fruit"}, {{"A1", "Apple"}, {"B2", "Banana"}, {"C3", "Cherry"}});
    // Filled from the cell: the value's item, item 0 for an empty cell, and the value as the text.
    struct Fill {
        QString value;
        int item;
    };
    for (const Fill& f : {Fill{"B2", 1}, Fill{"", 0}}) {
        SCOPED_TRACE(f.value.toStdString());
        g->SetCells(2, 5, f.value);
        g->SetRow(5);
        g->SetCol(2);
        g->OnGetEditorType = [](TObject*, int c, int, TEditorType& k) {
            if (c == 2) k = edGridDropDown;
        };
        g->SetFocus();
        key(Qt::Key_F2);
        ASSERT_EQ(g->EditCtrl(), e);
        EXPECT_EQ(e->ItemIndex(), f.item);
        EXPECT_EQ(e->Text(), f.value);
        key(Qt::Key_Escape);
    }
    // Alt+Down opens the list at the value's item, Down moves to the next one, Enter takes it.
    g->SetCells(2, 3, "A1");
    open(Wrapper{multi.name, multi.kind, multi.editor, "A1", "", nullptr});
    EXPECT_EQ(e->ItemIndex(), 0);
    key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(e->DroppedDown());
    key(Qt::Key_Down);
    EXPECT_TRUE(g->EditMode());
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode()) << "one Enter takes the item and ends the edit";
    EXPECT_FALSE(e->DroppedDown());
    EXPECT_EQ(g->Cells(2, 3), "B2");
    EXPECT_EQ(e->ItemIndex(), 1);
    expectEndReportedOnce();
}

TEST_F(DropDownGrid, TheGridDropDownEditorShowsTheValuesItemAndItsEmbeddedGrid)
{
    TGridAdvGridDropDown* e = g->AdvGridDropDown();
    ASSERT_NE(e, nullptr);
    // The wrapper's Grid is the pop-up's own grid, not the grid it edits.
    ASSERT_NE(e->Grid(), nullptr);
    EXPECT_NE(e->Grid(), g);
    EXPECT_EQ(e->OwnerGrid(), g);
    twoColumns(*e, {"Code", "Fruit"}, {{"A1", "Apple"}, {"B2", "Banana"}, {"C3", "Cherry"}});
    // Filled from the cell: the item whose lookup text is the value (any case), none for another text.
    struct Fill {
        QString value;
        int item;
    };
    for (const Fill& f : {Fill{"B2", 1}, Fill{"c3", 2}, Fill{"B", -1}, Fill{"zz", -1}}) {
        SCOPED_TRACE(f.value.toStdString());
        g->SetCells(2, 5, f.value);
        g->SetRow(5);
        g->SetCol(2);
        g->OnGetEditorType = [](TObject*, int c, int, TEditorType& k) {
            if (c == 2) k = edAdvGridDropDown;
        };
        g->SetFocus();
        log.clear();
        key(Qt::Key_F2);
        ASSERT_EQ(g->EditCtrl(), e);
        EXPECT_EQ(e->ItemIndex(), f.item);
        EXPECT_EQ(e->Text(), f.value);
        EXPECT_TRUE(e->Grid()->FixedRowAlways());
        key(Qt::Key_Escape);
        EXPECT_EQ(g->Cells(2, 5), f.value);
        expectEndReportedOnce();
    }
}

TEST_F(DropDownGrid, HeaderAndFooterButtonClicksReachTheGridWithTheCurrentCell)
{
    std::vector<std::vector<int>> clicks;
    g->OnDropDownHeaderButtonClick = [&](TObject* s, int c, int r, int i) { clicks.push_back({0, s == g, c, r, i}); };
    g->OnDropDownFooterButtonClick = [&](TObject* s, int c, int r, int i) { clicks.push_back({1, s == g, c, r, i}); };
    for (const Wrapper& w : wrappers()) {
        SCOPED_TRACE(w.name);
        clicks.clear();
        TAdvCustomDropDown* e = open(w);
        ASSERT_TRUE(e->OnDropDownHeaderButtonClick);
        e->OnDropDownHeaderButtonClick(e, 2);
        e->OnDropDownFooterButtonClick(e, 0);
        EXPECT_EQ(clicks, (std::vector<std::vector<int>>{{0, 1, 2, 3, 2}, {1, 1, 2, 3, 0}}));
        key(Qt::Key_Escape);
    }
}

// The colour picker's wrapper differs only in its traits; here they sit on the track bar, a real control of
// the family, which a descendant grid gives as its track bar kind's editor.
class ColourKeysStandIn final : public TGridDropDown<TAdvTrackBarDropDown, ColorDropDownTraits> {
public:
    using TGridDropDown::TGridDropDown;
};

class StandInGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;

protected:
    TAdvCustomDropDown* createDropDownEditor(TEditorType Kind) override
    {
        if (Kind != edTrackbarDropDown) return TZurIrovodUdav::createDropDownEditor(Kind);
        // Not editable: the arrows move the track bar.
        auto* e = new ColourKeysStandIn(this);
        e->SetEditorEnabled(false);
        return e;
    }
};

class ColourKeys : public DropDownGrid {
protected:
    TZurIrovodUdav* makeGrid(QWidget* parent) override { return new StandInGrid(parent); }
};

TEST_F(ColourKeys, TheArrowsGoToTheOpenPopupAndOnlyEnterCommits)
{
    const Wrapper& trackbar = wrappers()[0];
    EXPECT_EQ(g->TrackbarDropDown(), nullptr) << "the descendant's editor is no TGridTrackbarDropDown";
    open(trackbar);
    auto* s = dynamic_cast<ColourKeysStandIn*>(g->EditCtrl());
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(g->EditMode());
    EXPECT_TRUE(s->WantsSpecialKey(Qt::Key_Return));
    EXPECT_TRUE(s->WantsSpecialKey(Qt::Key_Escape));
    EXPECT_FALSE(s->WantsSpecialKey(Qt::Key_Tab));

    int validations = 0;
    g->OnCellValidate = [&](TObject*, int, int, QString&, bool& Valid) {
        ++validations;
        Valid = true;
    };
    key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(s->DroppedDown());
    key(Qt::Key_Up);
    EXPECT_TRUE(g->EditMode()) << "open: Up belongs to the pop-up";
    EXPECT_TRUE(s->DroppedDown());
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(s->Position(), 2) << "the track bar moved";
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode()) << "Enter commits";
    EXPECT_FALSE(s->DroppedDown());
    EXPECT_EQ(g->Cells(2, 3), "2");
    EXPECT_EQ(validations, 1);
    expectEndReportedOnce();

    // Closed: Up and Home end the edit without the validation (the value is stored as the edit closes);
    // Up moves the cursor, Home does not.
    struct Case {
        Qt::Key key;
        int rowAfter;
    };
    for (const Case c : {Case{Qt::Key_Up, 2}, Case{Qt::Key_Home, 3}}) {
        SCOPED_TRACE(c.key);
        open(trackbar);
        ASSERT_EQ(g->EditCtrl(), s);
        s->SetPosition(6);
        validations = 0;
        key(c.key);
        EXPECT_FALSE(g->EditMode());
        EXPECT_EQ(validations, 0);
        EXPECT_EQ(g->Cells(2, 3), "6");
        EXPECT_EQ(g->Row(), c.rowAfter);
    }
}

// --- What people see ----------------------------------------------------------------------------------------

TEST_F(DropDownGrid, ScreensOfEveryWrapperOpenOverItsCell)
{
    for (TColor c : {0x3C3CC8u, 0x3CA03Cu}) addImage(*g, c);
    g->CreateCellGraphic(2, 3)->SetImageIdx(1, haLeft, vaTop);
    g->DetailPickerDropDown()->Items().Add().SetCaption("alpha");
    g->DetailPickerDropDown()->Items().Add().SetCaption("beta");
    twoColumns(*g->GridDropDown(), {"Name", "Colour"}, {{"alpha", "red"}, {"beta", "green"}, {"gamma", "blue"}});
    // The grid drop-down's editor too, so that its pop-up shows rows under a header.
    twoColumns(*g->AdvGridDropDown(), {"Name", "Colour"}, {{"alpha", "red"}, {"beta", "green"}, {"gamma", "blue"}});
    g->SetColors(2, 3, 0x00FFFF);
    for (const Wrapper& w : wrappers()) {
        SCOPED_TRACE(w.name);
        TAdvCustomDropDown* e = open(w);
        e->ShowDropDown();
        QApplication::processEvents();
        ASSERT_TRUE(e->DroppedDown());
        QWidget* popup = e->ExistingDropDownForm();
        QImage shot(700, 520, QImage::Format_ARGB32);
        shot.fill(Qt::white);
        {
            QPainter p(&shot);
            p.drawImage(0, 0, win.grab(QRect(0, 0, 520, 260)).toImage());
            const QPoint at = popup->mapToGlobal(QPoint(0, 0)) - win.mapToGlobal(QPoint(0, 0));
            p.drawPixmap(at, popup->grab());
        }
        QDir().mkpath(CFG_SCREENS_DIR);
        QString name = QString::fromLatin1(w.name).replace(u' ', u'_');
        ASSERT_TRUE(shot.save(QStringLiteral(CFG_SCREENS_DIR) + "/grid_dropdown_" + name + ".png"));
        key(Qt::Key_Escape);
    }
}

// The detail editor's closed list acts on Down in the window's key-down handler, before the wrapper's key-down
// step: the step stores the item Down moved to, and the cursor moves on.
// A key typed into the closed detail editor runs the list's keys once: the type-ahead search grows by one
// character a key.
TEST_F(DropDownGrid, TheClosedDetailEditorTypesAheadOnceAKey)
{
    const Wrapper& detail = *std::find_if(wrappers().begin(), wrappers().end(),
                                          [](const Wrapper& w) { return w.kind == edDetailDropDown; });
    TAdvDetailDropDown* d = g->DetailPickerDropDown();
    for (const char* c : {"Apple", "Banana", "Cherry", "Chestnut"}) d->Items().Add().SetCaption(c);
    TAdvCustomDropDown* e = open(detail);
    ASSERT_EQ(g->EditCtrl(), e);
    key(Qt::Key_F4);
    ASSERT_TRUE(d->DroppedDown());
    key(Qt::Key_F4);
    ASSERT_FALSE(d->DroppedDown());
    ASSERT_TRUE(g->EditMode());
    d->SetEditorEnabled(false);
    key(Qt::Key_C);
    EXPECT_EQ(d->CurSearch(), "C");
    EXPECT_EQ(d->ItemIndex(), 2);
    key(Qt::Key_H);
    EXPECT_EQ(d->CurSearch(), "CH");
    EXPECT_EQ(d->ItemIndex(), 2);
    key(Qt::Key_E);
    key(Qt::Key_S);
    EXPECT_EQ(d->CurSearch(), "CHES");
    EXPECT_EQ(d->ItemIndex(), 3);
    EXPECT_FALSE(d->DroppedDown());
}

TEST_F(DropDownGrid, DownInTheClosedDetailEditorStoresTheNextItem)
{
    const Wrapper& detail = *std::find_if(wrappers().begin(), wrappers().end(),
                                          [](const Wrapper& w) { return w.kind == edDetailDropDown; });
    g->DetailPickerDropDown()->Items().Add().SetCaption("alpha");
    g->DetailPickerDropDown()->Items().Add().SetCaption("beta");
    TAdvCustomDropDown* e = open(detail);
    ASSERT_EQ(g->EditCtrl(), e);
    ASSERT_EQ(g->DetailPickerDropDown()->ItemIndex(), 0);
    key(Qt::Key_Down);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->Cells(2, 3), "beta");
    EXPECT_EQ(g->Row(), 4);
    expectEndReportedOnce();
}

}  // namespace
