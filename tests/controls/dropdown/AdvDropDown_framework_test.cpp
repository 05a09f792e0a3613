// The drop-down edit's remaining framework rules: Enter and Escape going on to the parent, a press inside the
// selection, a selection out of the prefix, the key-down and the other base events, the drop shadow and its
// forced second showing, the label's double click, the two stored properties, and the bars' checked button list.
#include "DropDownTestKind.h"
#include "common/TestSupport.h"
#include "controls/dropdown/AdvDropDown_bars.h"
#include "platform/ClassErrors.h"
#include "platform/ClassErrors_grid.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

namespace {

// Counts the events of some types that reach an object.
class EventCounter : public QObject {
public:
    EventCounter(QObject* target, QList<QEvent::Type> types) : types_(std::move(types)) { target->installEventFilter(this); }
    QList<int> keys;  // the keys of the key presses seen
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (types_.contains(e->type())) {
            ++count;
            if (e->type() == QEvent::KeyPress) keys << static_cast<QKeyEvent*>(e)->key();
        }
        return false;
    }

private:
    QList<QEvent::Type> types_;
};

TEST(DropDownKeyPreview, EnterAndEscapeGoOnToTheParentByDefaultHandling)
{
    struct Case {
        bool keyPreview, defaultHandling, canUndo;
        bool escapeSelectsAll;  // and clears the modified flag
        QList<int> formSees;    // of Escape and Enter, those that go on to the form
    };
    const QList<int> both{Qt::Key_Escape, Qt::Key_Return};
    const Case cases[] = {
        {false, true, true, true, {Qt::Key_Escape}},  // Enter only while the parent itself has the focus
        {false, true, false, false, {}},              // without undo Escape stays too
        {false, false, true, true, both},             // without DefaultHandling both go on
        {false, false, false, false, both},
        {true, true, true, false, {}},                // previewing, DefaultHandling keeps both in the edit
        {true, false, true, false, both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "KeyPreview " << c.keyPreview << ", DefaultHandling " << c.defaultHandling
                                        << ", CanUndo " << c.canUndo);
        TForm form;
        form.resize(300, 100);
        form.SetKeyPreview(c.keyPreview);
        auto* edit = new TTestDropDown(&form);
        edit->move(20, 20);
        edit->SetDefaultHandling(c.defaultHandling);
        edit->SetCanUndo(c.canUndo);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        edit->setFocus();
        EventCounter seen(&form, {QEvent::KeyPress});
        edit->SetTextValue(QStringLiteral("abc"));
        edit->setCursorPosition(3);
        QTest::keyClicks(edit, QStringLiteral("d"));
        ASSERT_TRUE(edit->GetModified());
        QTest::keyClick(edit, Qt::Key_Escape);
        EXPECT_EQ(edit->selectedText() == QStringLiteral("abcd"), c.escapeSelectsAll);
        EXPECT_EQ(edit->GetModified(), !c.escapeSelectsAll);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(seen.keys, c.formSees);
        // An open pop-up still takes both for itself.
        seen.keys.clear();
        QTest::keyClick(edit, Qt::Key_F4);
        ASSERT_TRUE(edit->DroppedDown());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        EXPECT_FALSE(edit->DroppedDown());
        EXPECT_TRUE(seen.keys.isEmpty());
    }
}

// A point of the edit whose nearest caret place is before character i.
QPoint charPoint(QLineEdit* e, int i)
{
    const int y = e->height() / 2;
    int first = -1, last = -1;
    for (int x = 0; x < e->width(); ++x)
        if (e->cursorPositionAt(QPoint(x, y)) == i) {
            if (first < 0) first = x;
            last = x;
        }
    return QPoint((first + last) / 2, y);
}

TEST(DropDownSelectionPress, APressInsideTheSelectionKeepsItUntilTheRelease)
{
    DropDownWindow w;
    TTestDropDown* e = w.edit;
    e->SetTextValue(QStringLiteral("hello world"));
    e->setSelection(0, 5);
    const QPoint inside = charPoint(e, 2), outside = charPoint(e, 8);
    QTest::mousePress(e, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(e->selectedText(), QStringLiteral("hello")) << "the selection stays: a drag of it may start";
    QTest::mouseRelease(e, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_FALSE(e->hasSelectedText());
    EXPECT_EQ(e->cursorPosition(), 2);
    // Outside the selection a press acts at once.
    e->setSelection(0, 5);
    QTest::mousePress(e, Qt::LeftButton, Qt::NoModifier, outside);
    EXPECT_FALSE(e->hasSelectedText());
    EXPECT_EQ(e->cursorPosition(), 8);
    QTest::mouseRelease(e, Qt::LeftButton, Qt::NoModifier, outside);
}

// A drag with the mouse as the window system delivers it: through the edit's window.
void dragOver(QLineEdit* e, QPoint from, QPoint to)
{
    QWindow* win = e->window()->windowHandle();
    const QPoint a = e->mapTo(e->window(), from), b = e->mapTo(e->window(), to);
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseMove(win, b);
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, b);
    QApplication::processEvents();
}

// Gives a key to the top-level window, as the window system does; it reaches the focused edit from there.
void keyToWindow(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(w->window()->windowHandle(), key, mods);
    QApplication::processEvents();
}

TEST(DropDownPrefix, TypingOverASelectionKeepsThePrefixAndTheSuffix)
{
    struct Case {
        const char* how;
        int mouseTo;        // a drag from character 0 to this one, -1 none
        int selFrom, selTo; // else a selection set by the program, or Ctrl+A when selFrom < 0
        const char* typed;  // the edit text after typing 5
    };
    const Case cases[] = {
        {"mouse drag from the prefix", 3, 0, 0, "$$5 EUR"},               // the release selects the value
        {"selection from the prefix", -1, 0, 3, "$$512 EUR"},             // the typed key puts the caret after it
        {"whole text selected", -1, 0, 8, "$$512 EUR"},
        {"selection into the suffix", -1, 3, 6, "$$15 EUR"},              // only its part in the value is replaced
        {"Ctrl+A", -1, -1, -1, "$$5 EUR"},                                // selects the value, typed over as one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        DropDownWindow w;
        TTestDropDown* e = w.edit;
        e->SetPrefix(QStringLiteral("$$"));
        e->SetSuffix(QStringLiteral(" EUR"));
        e->SetTextValue(QStringLiteral("12"));
        ASSERT_EQ(e->text(), QStringLiteral("$$12 EUR"));
        if (c.mouseTo >= 0) {
            dragOver(e, charPoint(e, 0), charPoint(e, c.mouseTo));
            EXPECT_EQ(e->selectedText(), QStringLiteral("12"));
        } else if (c.selFrom >= 0) {
            e->setSelection(c.selFrom, c.selTo - c.selFrom);
        } else {
            keyToWindow(e, Qt::Key_A, Qt::ControlModifier);
            EXPECT_EQ(e->selectedText(), QStringLiteral("12")) << "Ctrl+A selects what Ctrl+C may copy";
        }
        keyToWindow(e, Qt::Key_5);
        EXPECT_EQ(e->text(), QString::fromLatin1(c.typed));
        EXPECT_TRUE(e->text().startsWith(QStringLiteral("$$")) && e->text().endsWith(QStringLiteral(" EUR")));
    }
}

TEST(DropDownPrefix, BackspaceNextToThePrefixFiresNoKeyDownButStillErases)
{
    struct Case {
        const char* what;
        const char* prefix;
        int caret;        // in prefix + "12"
        bool keyDown;     // OnKeyDown fires
        bool modified;
        const char* after;
    };
    const Case cases[] = {
        {"just after the prefix", "$", 1, false, false, "$12"},   // the filter keeps the prefix
        {"after the first digit", "$", 2, false, false, "$2"},    // no key-down, but the character erases
        {"after the second digit", "$", 3, true, true, "$1"},
        {"no prefix", "", 2, true, false, "1"},                    // Backspace alone marks nothing modified
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DropDownWindow w;
        TTestDropDown* e = w.edit;
        e->SetPrefix(QString::fromLatin1(c.prefix));
        e->SetTextValue(QStringLiteral("12"));
        ASSERT_FALSE(e->GetModified());
        e->setCursorPosition(c.caret);
        int downs = 0;
        e->OnKeyDown = [&](TObject*, int&, Qt::KeyboardModifiers) { ++downs; };
        keyToWindow(e, Qt::Key_Backspace);
        EXPECT_EQ(downs, c.keyDown ? 1 : 0);
        EXPECT_EQ(e->GetModified(), c.modified);
        EXPECT_EQ(e->text(), QString::fromLatin1(c.after));
    }
}

TEST(DropDownPrefix, DeleteWithASuffixNotAtItsStartMarksTheEditModified)
{
    DropDownWindow w;
    TTestDropDown* e = w.edit;
    e->SetPrefix(QStringLiteral("$"));
    e->SetSuffix(QStringLiteral(" EUR"));
    e->SetTextValue(QStringLiteral("12"));
    e->setCursorPosition(3);
    keyToWindow(e, Qt::Key_Delete);
    EXPECT_FALSE(e->GetModified()) << "at the suffix Delete is eaten";
    e->setCursorPosition(0);
    keyToWindow(e, Qt::Key_Delete);
    EXPECT_TRUE(e->GetModified());
}

TEST(DropDownKeyEvents, OnKeyPressSeesTheCharacterTheFilterPassesOn)
{
    struct Case {
        TDropDownEditType type;
        Qt::Key key;
        QList<QChar> pressed;
        const char* text;
    };
    const Case cases[] = {
        {etNumeric, Qt::Key_A, {}, ""},                        // refused: no key-press event
        {etNumeric, Qt::Key_7, {QChar(u'7')}, "7"},
        {etUppercase, Qt::Key_A, {QChar(u'A')}, "A"},          // upper-cased before the event sees it
        {etLowerCase, Qt::Key_A, {QChar(u'a')}, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.key);
        DropDownWindow w;
        TTestDropDown* e = w.edit;
        e->SetEditType(c.type);
        e->setText(QString());
        QList<QChar> pressed;
        e->OnKeyPress = [&](TObject*, QChar& Key) { pressed << Key; };
        keyToWindow(e, c.key, c.type == etLowerCase ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(pressed, c.pressed);
        EXPECT_EQ(e->text(), QString::fromLatin1(c.text));
    }
    // A key-press handler that takes the character leaves the edit unchanged.
    DropDownWindow w;
    w.edit->OnKeyPress = [](TObject*, QChar& Key) { Key = QChar(); };
    keyToWindow(w.edit, Qt::Key_B);
    EXPECT_EQ(w.edit->text(), QString());
}

TEST(DropDownKeyEvents, AnEatenKeyDownStillDeliversItsCharacter)
{
    DropDownWindow w;
    TTestDropDown* e = w.edit;
    QList<QChar> pressed;
    e->OnKeyDown = [](TObject*, int& Key, Qt::KeyboardModifiers) { Key = 0; };
    e->OnKeyPress = [&](TObject*, QChar& Key) { pressed << Key; };
    keyToWindow(e, Qt::Key_A);
    EXPECT_EQ(e->text(), QStringLiteral("a"));
    EXPECT_EQ(pressed, QList<QChar>{QChar(u'a')});
}

TEST(DropDownKeyEvents, OnKeyDownSeesOnlyTheKeysTheEditDoesNotEatFirst)
{
    struct Case {
        const char* what;
        bool editable;
        int caret;  // in "$$12 EUR"
        Qt::Key key;
        bool fires;
    };
    const Case cases[] = {
        {"Right at the suffix", true, 4, Qt::Key_Right, false},
        {"Right inside the value", true, 3, Qt::Key_Right, true},
        {"Left at the prefix", true, 2, Qt::Key_Left, false},
        {"Delete at the suffix", true, 4, Qt::Key_Delete, false},
        {"Delete inside the value", true, 2, Qt::Key_Delete, true},
        {"Home with a prefix", true, 3, Qt::Key_Home, false},
        {"End with a suffix", true, 3, Qt::Key_End, false},
        {"Backspace", true, 4, Qt::Key_Backspace, true},
        {"Delete, not editable", false, 2, Qt::Key_Delete, false},
        {"Home, not editable", false, 2, Qt::Key_Home, false},
        {"Enter, not editable", false, 2, Qt::Key_Return, true},
        {"Escape, not editable", false, 2, Qt::Key_Escape, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DropDownWindow w;
        TTestDropDown* e = w.edit;
        e->SetPrefix(QStringLiteral("$$"));
        e->SetSuffix(QStringLiteral(" EUR"));
        e->SetTextValue(QStringLiteral("12"));
        e->SetEditorEnabled(c.editable);
        e->setCursorPosition(c.caret);
        QList<int> seen;
        e->OnKeyDown = [&](TObject* Sender, int& Key, Qt::KeyboardModifiers) {
            EXPECT_EQ(Sender, e);
            seen << Key;
        };
        QTest::keyClick(e, c.key);
        EXPECT_EQ(seen, c.fires ? QList<int>{c.key} : QList<int>{});
    }
}

// Enter with ReturnIsTab: the key-down event sees the Tab it became, the key-press event its character, and
// only then the focus moves on, whatever the key-down event did with the key.
TEST(DropDownKeyEvents, EnterThatMovesOnLikeTabStillReachesOnKeyPress)
{
    for (const bool keyDownTakesIt : {false, true}) {
        SCOPED_TRACE(keyDownTakesIt ? "OnKeyDown clears the key" : "OnKeyDown leaves the key");
        QWidget window;
        window.resize(300, 100);
        auto* e = new TTestDropDown(&window);
        auto* next = new QLineEdit(&window);
        next->move(0, 50);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        e->setFocus();
        e->SetReturnIsTab(true);
        QStringList order;
        e->OnKeyPress = [&](TObject*, QChar& Key) { order << QStringLiteral("press %1").arg(Key.unicode()); };
        e->OnKeyDown = [&](TObject*, int& Key, Qt::KeyboardModifiers) {
            order << (Key == Qt::Key_Tab ? QStringLiteral("down Tab") : QStringLiteral("down %1").arg(Key));
            if (keyDownTakesIt) Key = 0;
        };
        e->OnExit = [&](TObject*) { order << QStringLiteral("exit"); };
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(order, (QStringList{"down Tab", "press 13", "exit"}));
        EXPECT_TRUE(next->hasFocus());
        e->OnExit = nullptr;
    }
}

// The events the kinds publish from the base, raised as the window system delivers input.
TEST(DropDownBaseEvents, FocusMouseAndKeyUpEventsReachTheProgram)
{
    QStringList seen;  // outlives the window: closing it raises OnExit
    QWidget window;
    window.resize(300, 100);
    auto* e = new TTestDropDown(&window);
    e->move(20, 20);
    auto* other = new QLineEdit(&window);
    other->move(20, 60);
    auto note = [&](const char* what) { return [&seen, what](TObject*) { seen << what; }; };
    e->OnEnter = note("enter");
    e->OnExit = note("exit");
    e->OnClick = note("click");
    e->OnDblClick = note("dblclick");
    e->OnMouseEnter = note("mouseenter");
    e->OnMouseLeave = note("mouseleave");
    e->OnKeyUp = [&](TObject* Sender, int& Key, Qt::KeyboardModifiers) {
        EXPECT_EQ(Sender, e);
        seen << QStringLiteral("keyup %1").arg(Key);
    };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QApplication::processEvents();
    seen.clear();

    e->setFocus(Qt::TabFocusReason);
    QTest::keyClick(e, Qt::Key_X);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(seen, QStringList({"enter", QStringLiteral("keyup %1").arg(Qt::Key_X), "exit"}));

    seen.clear();
    QWindow* win = window.windowHandle();
    const QPoint at = e->mapTo(&window, QPoint(10, 10));
    QTest::mouseMove(win, at);
    QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(win, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(win, QPoint(5, 95));
    QApplication::processEvents();
    EXPECT_TRUE(seen.contains("mouseenter"));
    EXPECT_TRUE(seen.contains("click"));
    EXPECT_TRUE(seen.contains("dblclick"));
    EXPECT_EQ(seen.last(), "mouseleave");

    // A non-editable edit takes no double clicks.
    e->SetEditorEnabled(false);
    e->DropDownForm();
    seen.clear();
    e->OnClick = nullptr;
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(10, 10), e->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e, &dbl);
    EXPECT_FALSE(seen.contains("dblclick"));
    if (e->DroppedDown()) e->HideDropDown(true);
}

TEST(DropDownBaseEvents, AKeyReleasedInThePopupReachesOnKeyUp)
{
    DropDownWindow w;
    QList<int> up;
    w.edit->OnKeyUp = [&](TObject*, int& Key, Qt::KeyboardModifiers) { up << Key; };
    QTest::keyClick(w.edit, Qt::Key_F4);
    ASSERT_TRUE(w.open());
    up.clear();
    QTest::keyRelease(QApplication::activePopupWidget(), Qt::Key_Z);
    EXPECT_EQ(up, QList<int>{Qt::Key_Z});
    w.edit->HideDropDown(true);
}

TEST(DropDownBaseEvents, ADragOfTheSelectionIsFramedByStartAndEndDrag)
{
    DropDownWindow w;
    TTestDropDown* e = w.edit;
    e->SetTextValue(QStringLiteral("hello world"));
    e->setSelection(0, 5);
    QStringList seen;
    QObject* target = e;
    e->OnStartDrag = [&](TObject* Sender) { seen << (Sender == e ? "start" : "start?"); };
    e->OnEndDrag = [&](TObject* Sender, TObject* Target, int, int) {
        seen << (Sender == e ? "end" : "end?");
        target = Target;
    };
    dragOver(e, charPoint(e, 2), charPoint(e, 2) + QPoint(0, 30));
    EXPECT_EQ(seen, QStringList({"start", "end"}));
    EXPECT_EQ(target, nullptr) << "dropped nowhere";
    // A press outside a selection starts no drag.
    seen.clear();
    dragOver(e, charPoint(e, 8), charPoint(e, 10));
    EXPECT_TRUE(seen.isEmpty());
}

TEST(DropDownBaseEvents, DragOverDecidesAndDragDropTakesTheDrop)
{
    DropDownWindow w;
    TTestDropDown* e = w.edit;
    e->SetTextValue(QStringLiteral("abc"));
    QMimeData data;
    data.setText(QStringLiteral("xyz"));
    std::vector<TAdvCustomDropDown::TDragState> states;
    bool allow = false;
    e->OnDragOver = [&](TObject* Sender, TObject*, int X, int Y, TAdvCustomDropDown::TDragState State, bool& Accept) {
        EXPECT_EQ(Sender, e);
        EXPECT_EQ(QPoint(X, Y), QPoint(10, 10));
        states.push_back(State);
        Accept = allow;
    };
    // Events as Qt hands them on: a move and the drop go to the control that accepted the last enter.
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e, &refused);
    EXPECT_FALSE(refused.isAccepted()) << "refused by the program";
    allow = true;
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e, &enter);
    EXPECT_TRUE(enter.isAccepted());
    allow = false;
    QDragMoveEvent move(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e, &move);
    EXPECT_FALSE(move.isAccepted());
    EXPECT_EQ(states, (std::vector<TAdvCustomDropDown::TDragState>{
                          TAdvCustomDropDown::dsDragEnter, TAdvCustomDropDown::dsDragEnter, TAdvCustomDropDown::dsDragMove}));
    QPoint droppedAt;
    e->OnDragDrop = [&](TObject*, TObject*, int X, int Y) { droppedAt = QPoint(X, Y); };
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e, &drop);
    EXPECT_EQ(droppedAt, QPoint(10, 10));
    EXPECT_EQ(e->Text(), QStringLiteral("abc")) << "the drop is the program's";
}

TEST(DropDownShadow, TheShadowFollowsDropDownShadowAndForceShadowShowsThePopupTwice)
{
    struct Case {
        bool shadow, force;
        int shows;
    };
    const Case cases[] = {{true, false, 1}, {true, true, 2}, {false, true, 1}, {false, false, 1}};
    QRect first;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DropDownShadow " << c.shadow << ", ForceShadow " << c.force);
        DropDownWindow w;
        w.edit->SetDropDownShadow(c.shadow);
        w.edit->SetForceShadow(c.force);
        EventCounter shows(w.edit->DropDownForm(), {QEvent::Show});
        QTest::keyClick(w.edit, Qt::Key_F4);
        ASSERT_TRUE(w.open());
        EXPECT_TRUE(w.edit->DroppedDown());
        EXPECT_EQ(shows.count, c.shows);
        EXPECT_EQ(w.popup()->windowFlags().testFlag(Qt::NoDropShadowWindowHint), !c.shadow);
        // Shown again, it keeps its place, size and content.
        if (first.isNull()) first = w.popup()->geometry();
        EXPECT_EQ(w.popup()->geometry(), first);
        EXPECT_EQ(w.edit->list->geometry().size(), w.popup()->size() - QSize(2, 2) -
                                                       QSize(0, w.edit->DropDownHeader().Height() + w.edit->DropDownFooter().Height()));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        EXPECT_FALSE(w.open());
        EXPECT_FALSE(w.edit->DroppedDown());
    }
}

TEST(DropDownLabel, ADoubleClickOnTheLabelFiresOnLabelDblClick)
{
    DropDownWindow w;
    w.edit->move(120, 20);
    w.edit->SetLabelCaption(QStringLiteral("Name"));
    int clicks = 0, doubles = 0;
    w.edit->OnLabelClick = [&](TObject* s) {
        EXPECT_EQ(s, w.edit);
        ++clicks;
    };
    w.edit->OnLabelDblClick = [&](TObject* s) {
        EXPECT_EQ(s, w.edit);
        ++doubles;
    };
    ASSERT_NE(w.edit->Label(), nullptr);
    QTest::mouseClick(w.edit->Label(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubles, 0);
    QTest::mouseDClick(w.edit->Label(), Qt::LeftButton);
    EXPECT_EQ(doubles, 1);
}

// ---- The label's font ----

QFont windowFont()
{
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(16);
    f.setBold(true);
    return f;
}

bool sameFace(const QFont& a, const QFont& b)
{
    return a.family() == b.family() && a.pixelSize() == b.pixelSize() && a.bold() == b.bold();
}

// A window in a font of its own with an edit and its label, to the left of it.
struct LabelledWindow {
    QWidget window;
    TAdvCustomDropDown* edit;
    LabelledWindow()
    {
        window.resize(360, 80);
        window.setFont(windowFont());
        edit = new TAdvCustomDropDown(&window);
        edit->move(140, 20);
    }
};

TEST(DropDownLabelFont, AfterLoadingTheLabelShowsTheFontOfAnEditThatShowsItsParents)
{
    LabelledWindow w;
    w.edit->SetLabelCaption(QStringLiteral("Device name"));
    w.window.show();
    ASSERT_TRUE(w.edit->ParentFont());
    // Before loading ends the label keeps its own font.
    EXPECT_TRUE(sameFace(w.edit->Label()->font(), w.edit->LabelFont().ToQFont()));
    w.edit->Loaded();
    EXPECT_TRUE(sameFace(w.edit->Label()->font(), w.edit->font()));
    EXPECT_TRUE(sameFace(w.edit->Label()->font(), windowFont()));
    // Laid out in that font: its right edge the margin left of the edit.
    EXPECT_EQ(w.edit->Label()->x() + QFontMetrics(windowFont()).horizontalAdvance("Device name"), 140 - 4);
    testsupport::RenderToPng(&w.window, "dropdown_label_parentfont");
    // The parent's font changes: the edit and its label follow it.
    QFont bigger = windowFont();
    bigger.setPixelSize(20);
    w.window.setFont(bigger);
    EXPECT_TRUE(sameFace(w.edit->Label()->font(), bigger));
    EXPECT_EQ(w.edit->Label()->x() + QFontMetrics(bigger).horizontalAdvance("Device name"), 140 - 4);
    // A label made after loading takes the edit's font at once.
    LabelledWindow late;
    late.edit->Loaded();
    late.edit->SetLabelCaption(QStringLiteral("Port"));
    EXPECT_TRUE(sameFace(late.edit->Label()->font(), windowFont()));
}

TEST(DropDownLabelFont, AnEditWithAFontOfItsOwnKeepsTheLabelFont)
{
    LabelledWindow w;
    QFont own(QStringLiteral("DejaVu Sans Mono"));
    own.setPixelSize(13);
    w.edit->setFont(own);
    ASSERT_FALSE(w.edit->ParentFont());
    TFont label;
    label.SetName(QStringLiteral("DejaVu Sans"));
    label.SetHeight(-14);
    w.edit->SetLabelFont(label);
    w.edit->SetLabelCaption(QStringLiteral("Baud rate"));
    w.edit->Loaded();
    w.window.show();
    EXPECT_TRUE(sameFace(w.edit->Label()->font(), label.ToQFont()));
    // Neither the parent's font nor the edit's reaches it.
    QFont bigger = windowFont();
    bigger.setPixelSize(20);
    w.window.setFont(bigger);
    EXPECT_TRUE(sameFace(w.edit->Label()->font(), label.ToQFont()));
    testsupport::RenderToPng(&w.window, "dropdown_label_labelfont");
}

TEST(DropDownLabelFont, TheLabelFontIsNotTakenWhileTheEditShowsItsParentsFont)
{
    LabelledWindow w;
    const TFont before = w.edit->LabelFont();
    TFont other;
    other.SetName(QStringLiteral("DejaVu Sans Mono"));
    other.SetHeight(-20);
    w.edit->SetLabelFont(other);
    EXPECT_EQ(w.edit->LabelFont(), before);
    w.edit->setFont(QFont(QStringLiteral("DejaVu Sans")));
    w.edit->SetLabelFont(other);
    EXPECT_EQ(w.edit->LabelFont(), other);
}

TEST(DropDownLabelFont, LoadingGivesTheLabelTheEditsEnabledState)
{
    for (const bool always : {false, true}) {
        SCOPED_TRACE(always ? "LabelAlwaysEnabled" : "label follows");
        LabelledWindow w;
        w.edit->SetLabelAlwaysEnabled(always);
        w.edit->SetLabelCaption(QStringLiteral("Unit"));
        w.edit->setEnabled(false);
        w.edit->Label()->setEnabled(true);
        w.edit->Loaded();
        EXPECT_EQ(w.edit->Label()->isEnabled(), always);
    }
}

TEST(DropDownLabelFont, AnEnabledChangeReachesTheButtonButNotTheLabel)
{
    LabelledWindow w;
    w.edit->SetLabelCaption(QStringLiteral("Unit"));
    w.window.show();
    w.edit->setEnabled(false);
    EXPECT_FALSE(w.edit->Button()->isEnabled());
    EXPECT_TRUE(w.edit->Label()->isEnabled()) << "the label keeps its state until loading ends";
    w.edit->SetLabelPosition(lpTopLeft);
    EXPECT_TRUE(w.edit->Label()->isEnabled()) << "laying the label out leaves its state";
    w.edit->Loaded();
    EXPECT_FALSE(w.edit->Label()->isEnabled());
    w.edit->setEnabled(true);
    EXPECT_TRUE(w.edit->Button()->isEnabled());
    EXPECT_FALSE(w.edit->Label()->isEnabled());
}

TEST(DropDownStoredProperties, TheTwoStylesAreWrittenAndReadBackWithoutApplyingAPreset)
{
    TTestDropDown a, b;
    a.SetComponentStyle(tsOffice2010Black);
    a.SetSelectionColorStyle(scWindows7);
    const auto props = a.StoredProperties();
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(props[0].Name, QStringLiteral("SelectionColorStyle"));
    EXPECT_EQ(props[0].Value, int(scWindows7));
    EXPECT_EQ(props[1].Name, QStringLiteral("QeltStyle"));
    EXPECT_EQ(props[1].Value, int(tsOffice2010Black));
    const TColor colour = b.SelectionColor(), dropDownColour = b.DropDownColor();
    for (const auto& p : props) EXPECT_TRUE(b.ReadStoredProperty(p.Name, p.Value));
    EXPECT_EQ(b.SelectionColorStyle(), scWindows7);
    EXPECT_EQ(b.GetComponentStyle(), tsOffice2010Black);
    EXPECT_EQ(b.SelectionColor(), colour) << "reading applies no preset";
    EXPECT_EQ(b.DropDownColor(), dropDownColour);
    // Values outside the enumerations and unknown names change nothing.
    EXPECT_TRUE(b.ReadStoredProperty(QStringLiteral("QeltStyle"), 99));
    EXPECT_TRUE(b.ReadStoredProperty(QStringLiteral("SelectionColorStyle"), -3));
    EXPECT_EQ(b.GetComponentStyle(), tsOffice2010Black);
    EXPECT_EQ(b.SelectionColorStyle(), scWindows7);
    EXPECT_FALSE(b.ReadStoredProperty(QStringLiteral("Precision"), 2));
}

TEST(DropDownBarList, AnIndexPastTheEndRaisesTheListsMessages)
{
    TDbgList a;
    a.resize(2);
    TDbgList b;
    b.resize(5);
    b.AssignList(a);
    EXPECT_EQ(b.Count(), 2);
    EXPECT_EQ(b.GetItemsEx(1), nullptr);
    const auto message = [](auto&& f) -> std::string {
        try {
            f();
        } catch (const platform::Exception& e) {
            return e.what();
        } catch (const platform::EListError& e) {
            return std::string("EListError: ") + e.what();
        }
        return "nothing raised";
    };
    EXPECT_EQ(message([&] { b.GetItemsEx(2); }), "Index out of bounds in list read access");
    EXPECT_EQ(message([&] { b.SetItemsEx(2, nullptr); }), "Index out of bounds in list write access");
    EXPECT_EQ(message([&] { b.GetItemsEx(-1); }), "EListError: List index out of bounds (-1)");
    EXPECT_EQ(message([&] { b.SetItemsEx(-1, nullptr); }), "EListError: List index out of bounds (-1)");
    // A real bar's buttons: the list holds one control per button item.
    DropDownWindow w;
    w.edit->DropDownFooter().Buttons().Add();
    w.edit->DropDownFooter().Buttons().Add();
    QTest::keyClick(w.edit, Qt::Key_F4);
    ASSERT_TRUE(w.open());
    const TDbgList& list = w.popup()->Footer()->ButtonList();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_NE(list.GetItemsEx(1), nullptr);
    EXPECT_EQ(message([&] { list.GetItemsEx(2); }), "Index out of bounds in list read access");
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

TEST(DropDownBarButtons, UpdateTakesTheItemsTextsButKeepsTheButtonsSizes)
{
    TTestDropDown dd;
    THeaderButton& item = dd.DropDownHeader().Buttons().Add();
    item.SetCaption(QStringLiteral("A"));
    item.SetWidth(60);
    QWidget host;
    auto* header = new TAdvHeader(&host);
    header->resize(200, 22);
    header->SetAdvDropDown(&dd);
    header->BuildButtons();
    ASSERT_EQ(header->ButtonCount(), 1);
    const QSize built = header->ButtonControl(0)->size();
    EXPECT_EQ(built.width(), 60);
    EXPECT_FALSE(header->ButtonControl(0)->AutoSize());
    // The items are the drop-down's, not the bar's copy of the look.
    item.SetCaption(QStringLiteral("A much longer caption than before"));
    item.SetEnabled(false);
    header->Appearance().Buttons().GetItem(0).SetCaption(QStringLiteral("the bar's copy"));
    header->UpdateButtons();
    EXPECT_EQ(header->ButtonControl(0)->Caption(), QStringLiteral("A much longer caption than before"));
    EXPECT_FALSE(header->ButtonControl(0)->isEnabled());
    // AutoSize is on, and a button without child controls keeps its size with it.
    EXPECT_TRUE(header->ButtonControl(0)->AutoSize());
    EXPECT_EQ(header->ButtonControl(0)->size(), built);
    EXPECT_EQ(header->ButtonControl(0)->geometry().right(), header->GetButtonArea().Right - 1);
}

// The button controls are built from the drop-down's items as they are now, whatever the bar's copy of the
// look holds.
TEST(DropDownBarButtons, ButtonsAreBuiltFromTheDropDownsItems)
{
    TTestDropDown dd;
    dd.DropDownFooter().Buttons().Add().SetCaption(QStringLiteral("OK"));
    QWidget host;
    auto* footer = new TAdvFooter(&host);
    footer->resize(200, 22);
    footer->SetAdvDropDown(&dd);
    TFooterButton& added = dd.DropDownFooter().Buttons().Add();
    added.SetCaption(QStringLiteral("Cancel"));
    added.SetModalResult(mrCancel);
    footer->Appearance().Buttons().Clear();
    footer->BuildButtons();
    ASSERT_EQ(footer->ButtonCount(), 2);
    EXPECT_EQ(footer->ButtonControl(0)->Caption(), QStringLiteral("OK"));
    EXPECT_EQ(footer->ButtonControl(1)->Caption(), QStringLiteral("Cancel"));
    EXPECT_EQ(footer->ButtonControl(1)->ModalResult(), mrCancel);
    EXPECT_EQ(footer->ButtonControl(1)->Tag(), 1);
}

// The caption ends 2 pixels left of the last button control as it stands, also when that control is narrower
// than its content.
TEST(DropDownBarButtons, TheCaptionEndsLeftOfTheButtonControlsAsPlaced)
{
    TTestDropDown dd;
    dd.DropDownHeader().SetCaption(QStringLiteral("ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab"));
    dd.DropDownHeader().SetBorderColor(clNone);
    dd.DropDownHeader().SetColorTo(clNone);
    dd.DropDownHeader().SetColor(clWhite);
    dd.DropDownHeader().Buttons().Add().SetCaption(QStringLiteral("A wide button caption"));
    QWidget host;
    auto* header = new TAdvHeader(&host);
    header->resize(240, 22);
    header->SetAdvDropDown(&dd);
    header->BuildButtons();
    TAdvButton* b = header->ButtonControl(0);
    ASSERT_NE(b, nullptr);
    ASSERT_GT(b->width(), 60);
    b->resize(10, b->height());
    header->ArrangeButtons();
    const int limit = header->GetCaptionLimit().Right;
    EXPECT_EQ(limit, b->x() - 2);
    const QImage img = header->grab().toImage();
    int dark = 0, past = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 180; x < b->x(); ++x) {
            if (qGray(img.pixel(x, y)) >= 128) continue;
            ++dark;
            past += x >= limit;
        }
    EXPECT_GT(dark, 0) << "the caption reaches the narrowed button";
    EXPECT_EQ(past, 0) << "and stops at its limit";
}

}  // namespace

namespace {

// Opens the edit's context menu as a right click would and triggers its entry with the given text (the line
// edit's own words for it), then lets the menu close.
bool triggerMenuEntry(QLineEdit* e, const QString& entry)
{
    bool found = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->text().section(QLatin1Char('\t'), 0, 0) == entry) {
                found = true;
                a->trigger();
            }
        menu->close();
    });
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), e->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(e, &ev);
    QApplication::processEvents();
    return found;
}

}  // namespace

// Cut, Copy and Paste of the context menu go through the edit's own rules: their events see the value part and
// may refuse, and a paste keeps to the edit type.
TEST(DropDownContextMenu, ClipboardEntriesFireTheClipboardEventsAndKeepToTheType)
{
    struct Case {
        const char* entry;
        bool allow;
        const char* clipboardAfter;
        const char* textAfter;
        const char* seen;
    };
    const Case cases[] = {
        {"Cu&t", false, "before", "$12 EUR", "cut 12"},
        {"Cu&t", true, "12", "$ EUR", "cut 12"},
        {"&Copy", false, "before", "$12 EUR", "copy 12"},
        {"&Copy", true, "12", "$12 EUR", "copy 12"},
        {"&Paste", false, "before", "$12 EUR", "paste before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entry << (c.allow ? " allowed" : " refused"));
        DropDownWindow w;
        TTestDropDown* e = w.edit;
        e->SetPrefix(QStringLiteral("$"));
        e->SetSuffix(QStringLiteral(" EUR"));
        e->SetTextValue(QStringLiteral("12"));
        e->SelectAll();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QStringList seen;
        auto note = [&](const char* what) {
            return [&seen, &c, what](TObject*, const QString& value, bool& allow) {
                seen << QStringLiteral("%1 %2").arg(QLatin1String(what), value);
                allow = c.allow;
            };
        };
        e->OnClipboardCut = note("cut");
        e->OnClipboardCopy = note("copy");
        e->OnClipboardPaste = note("paste");
        ASSERT_TRUE(triggerMenuEntry(e, QLineEdit::tr(c.entry)));
        EXPECT_EQ(seen, QStringList{QString::fromLatin1(c.seen)});
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromLatin1(c.clipboardAfter));
        EXPECT_EQ(e->text(), QString::fromLatin1(c.textAfter));
    }
    // An allowed paste still keeps to the type: no letters into a numeric edit.
    DropDownWindow w;
    w.edit->SetEditType(etNumeric);
    w.edit->SetTextValue(QStringLiteral("12"));
    w.edit->SelectAll();
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    int pastes = 0;
    w.edit->OnClipboardPaste = [&](TObject*, const QString&, bool&) { ++pastes; };
    ASSERT_TRUE(triggerMenuEntry(w.edit, QLineEdit::tr("&Paste")));
    EXPECT_EQ(pastes, 1);
    EXPECT_EQ(w.edit->Text(), QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("345"));
    w.edit->SelectAll();
    ASSERT_TRUE(triggerMenuEntry(w.edit, QLineEdit::tr("&Paste")));
    EXPECT_EQ(w.edit->Text(), QStringLiteral("345"));
}

// The label is placed by the width of its caption as shown: a lone '&' marks the accelerator and takes no
// room, "&&" shows one '&'.
TEST(DropDownLabel, TheCaptionIsMeasuredAsShown)
{
    struct Case {
        const char* caption;
        const char* shown;
    };
    const Case cases[] = {{"A&&B", "A&B"}, {"&File", "File"}, {"R&&&D", "R&D"}, {"Plain", "Plain"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QWidget window;
        window.resize(400, 100);
        auto* e = new TTestDropDown(&window);
        e->setGeometry(150, 30, 200, 21);
        e->SetLabelMargin(4);
        e->SetLabelPosition(lpLeftTop);
        e->SetLabelCaption(QString::fromLatin1(c.caption));
        window.show();
        QApplication::processEvents();
        QLabel* label = nullptr;
        for (QLabel* l : window.findChildren<QLabel*>())
            if (l->text() == QString::fromLatin1(c.caption)) label = l;
        ASSERT_NE(label, nullptr);
        const int w = QFontMetrics(label->font()).horizontalAdvance(QString::fromLatin1(c.shown));
        EXPECT_EQ(label->x(), 150 - w - 4);
        EXPECT_EQ(label->y(), 30);
    }
}

// A text dropped on the edit goes in only through the program (OnDragDrop): the edit itself takes no drop,
// which would put letters into a numeric value past the type's rules.
TEST(DropDownBaseEvents, TheEditItselfTakesNoDroppedText)
{
    for (bool dragOver : {false, true}) {
        SCOPED_TRACE(dragOver ? "OnDragOver accepts" : "no OnDragOver");
        DropDownWindow w;
        TTestDropDown* e = w.edit;
        e->SetEditType(etNumeric);
        e->SetTextValue(QStringLiteral("12"));
        if (dragOver)
            e->OnDragOver = [](TObject*, TObject*, int, int, TAdvCustomDropDown::TDragState, bool& Accept) { Accept = true; };
        QMimeData data;
        data.setText(QStringLiteral("abc"));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &enter);
        EXPECT_EQ(enter.isAccepted(), dragOver) << "only the program lets a drag in";
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &drop);
        EXPECT_FALSE(drop.isAccepted());
        EXPECT_EQ(e->text(), QStringLiteral("12"));
    }
}

namespace {

// A Shift+arrow selection that would reach into the prefix is dropped: the caret goes to the value's start.
TEST(DropDownPrefix, AKeySelectionReachingIntoThePrefixLeavesTheCaretAtTheValue)
{
    struct Case {
        const char* what;
        const char* suffix;
        QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;  // from the caret at the value's end
        const char* selected;
        int caret;
    };
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const Case cases[] = {
        {"Shift+Left inside the value", "", {{Qt::Key_Left, shift}}, "2", 2},
        {"Shift+Left up to the value's start", "", {{Qt::Key_Left, shift}, {Qt::Key_Left, shift}}, "12", 1},
        {"Shift+Left into the prefix", "", {{Qt::Key_Left, shift}, {Qt::Key_Left, shift}, {Qt::Key_Left, shift}}, "", 1},
        {"with a suffix", " EUR", {{Qt::Key_Left, shift}, {Qt::Key_Left, shift}, {Qt::Key_Left, shift}}, "", 1},
        {"Ctrl+Shift+Left over the words", " EUR", {{Qt::Key_Left, ctrlShift}, {Qt::Key_Left, ctrlShift}}, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DropDownWindow w;
        TTestDropDown* e = w.edit;
        e->SetPrefix(QStringLiteral("$"));
        e->SetSuffix(QString::fromLatin1(c.suffix));
        e->SetTextValue(QStringLiteral("12"));
        e->setCursorPosition(3);
        for (const auto& [key, mods] : c.keys) keyToWindow(e, key, mods);
        EXPECT_EQ(e->selectedText(), QString::fromLatin1(c.selected));
        EXPECT_EQ(e->cursorPosition(), c.caret);
        // A character typed now goes in front of the value, the prefix kept.
        keyToWindow(e, Qt::Key_5);
        EXPECT_TRUE(e->text().startsWith(QStringLiteral("$")));
    }
}

// Escape with CanUndo selects the value again only in an edit on a form (the window its parents end in).
TEST(DropDownSpecialKey, EscapeUndoesOnlyInAnEditOnAForm)
{
    struct Case {
        const char* what;
        bool form;   // the window is a form, else a plain window
        bool panel;  // the edit sits on a panel of the window
        bool undone;
    };
    const Case cases[] = {
        {"on a form", true, false, true},
        {"on a panel of a form", true, true, true},
        {"on a plain window", false, false, false},
        {"on a panel of a plain window", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> window(c.form ? new TForm : new QWidget);
        window->resize(300, 100);
        QWidget* parent = window.get();
        if (c.panel) {
            parent = new QWidget(window.get());
            parent->setGeometry(0, 0, 300, 100);
        }
        auto* edit = new TTestDropDown(parent);
        edit->move(20, 20);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        edit->setFocus();
        edit->SetTextValue(QStringLiteral("abc"));
        edit->setCursorPosition(3);
        keyToWindow(edit, Qt::Key_D);
        ASSERT_TRUE(edit->GetModified());
        keyToWindow(edit, Qt::Key_Escape);
        EXPECT_EQ(edit->selectedText() == QStringLiteral("abcd"), c.undone);
        EXPECT_EQ(edit->GetModified(), !c.undone);
        EXPECT_EQ(edit->Text(), QStringLiteral("abcd"));
    }
}

// A Ctrl+letter types its control character: it reaches the type filter, which decides whether the edit counts
// as modified and whether the key-press step sees it.
TEST(DropDownTypedChars, ACtrlLetterReachesTheTypeFilter)
{
    struct Case {
        TDropDownEditType type;
        bool modified;  // after Ctrl+A
        bool passedOn;  // the key-press step sees 1
    };
    const Case cases[] = {
        {etString, true, true},      {etPassword, true, true},      {etUppercase, false, true},
        {etNumeric, false, true},    {etAlphaNumeric, false, false}, {etHex, false, false},
        {etValidChars, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type));
        DropDownWindow w;
        TTestDropDown* e = w.edit;
        e->SetEditType(c.type);
        e->SetValidChars(QStringLiteral("12"));
        e->SetTextValue(QStringLiteral("12"));
        ASSERT_FALSE(e->GetModified());
        QList<ushort> pressed;
        e->OnKeyPress = [&](TObject*, QChar& Key) { pressed << Key.unicode(); };
        keyToWindow(e, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(e->GetModified(), c.modified);
        EXPECT_EQ(e->isModified(), c.modified);
        EXPECT_EQ(pressed.contains(1), c.passedOn);
        EXPECT_EQ(e->Text(), QStringLiteral("12")) << "the character types nothing";
        EXPECT_EQ(e->selectedText(), QStringLiteral("12")) << "Ctrl+A still selects the value";
    }
}

// Enter and Escape run the close-up step also while the pop-up is closed (a kind's cancel step runs then); a
// close-up that closed nothing lets the key go on.
TEST(DropDownKeySteps, EnterAndEscapeRunTheCloseUpStepAlsoWhileClosed)
{
    DropDownWindow w;
    TTestDropDown* e = w.edit;
    e->steps.clear();
    keyToWindow(e, Qt::Key_Return);
    keyToWindow(e, Qt::Key_Escape);
    EXPECT_EQ(e->steps, (QStringList{"DoHideDropDown", "DoHideDropDown(cancelled)"}));
    EXPECT_FALSE(e->DroppedDown());
    // Open, Escape closes once, cancelled.
    keyToWindow(e, Qt::Key_F4);
    ASSERT_TRUE(w.open());
    e->steps.clear();
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(w.open());
    EXPECT_EQ(e->steps.count("DoHideDropDown(cancelled)"), 1) << e->steps.join(u',').toStdString();
    EXPECT_EQ(e->steps.count("DoHideDropDown"), 0);
}

}  // namespace

namespace {

// The right-most column of the highlighted value that differs from the highlight's own colour.
int valueInkRight(TTestDropDown* e)
{
    const QImage img = e->grab().toImage();
    const QRgb back = img.pixel(3, e->height() / 2);
    int right = -1;
    for (int x = 3; x < e->width() - e->DropDownButtonWidth() - 2; ++x)
        for (int y = 3; y < e->height() - 3; ++y)
            if (img.pixel(x, y) != back) right = x;
    return right;
}

// The focused value of a non-editable edit is drawn as it is: an ampersand is a character, not a mnemonic
// marker (which would hide it and underline the next letter).
TEST(DropDownPaintValue, AnAmpersandInTheHighlightedValueIsDrawn)
{
    DropDownWindow w;
    TTestDropDown* e = w.edit;
    e->SetEditorEnabled(false);
    ASSERT_TRUE(e->hasFocus());
    e->SetTextValue(QStringLiteral("AB"));
    const int plain = valueInkRight(e);
    e->SetTextValue(QStringLiteral("A&B"));
    const int amp = valueInkRight(e);
    ASSERT_GT(plain, 3) << "the value is drawn";
    EXPECT_GE(amp - plain, QFontMetrics(e->font()).horizontalAdvance(u'&') / 2);
}

}  // namespace
