// The edit's window steps as a descendant sees them: the mouse release at prefix and suffix, the window's
// key-down handler around the overridable key-down step, the character step, and the named steps a kind
// overrides.
#include "DropDownTestKind.h"
#include "platform/Forms.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The x of the first point of the edit's row that lies at a character index.
int xOfIndex(TAdvCustomDropDown* e, int index)
{
    for (int x = 0; x < e->width(); ++x)
        if (e->CharFromPos(QPoint(x, e->height() / 2)) == index) return x;
    return -1;
}

struct EditWindow {
    QWidget window;
    TAdvCustomDropDown* e;
    EditWindow()
    {
        window.resize(300, 80);
        e = new TAdvCustomDropDown(&window);
        e->move(40, 20);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        e->setFocus();
    }
    // A left-button drag over the edit's row, as the window system delivers it.
    void drag(int fromX, int toX)
    {
        QWindow* w = window.windowHandle();
        const QPoint o = e->mapTo(&window, QPoint(0, e->height() / 2));
        QTest::mousePress(w, Qt::LeftButton, {}, o + QPoint(fromX, 0));
        QTest::mouseMove(w, o + QPoint((fromX + toX) / 2, 0));
        QTest::mouseMove(w, o + QPoint(toX, 0));
        QTest::mouseRelease(w, Qt::LeftButton, {}, o + QPoint(toX, 0));
        QApplication::processEvents();
    }
};

TEST(DropDownMouseRelease, ASelectionInsideTheSuffixLeavesItWhole)
{
    EditWindow f;
    TAdvCustomDropDown* e = f.e;
    e->SetPrefix(QStringLiteral("$$"));
    e->SetSuffix(QStringLiteral(" EUR"));
    e->SetTextValue(QStringLiteral("12"));
    ASSERT_EQ(e->text(), QStringLiteral("$$12 EUR"));
    const int from = xOfIndex(e, 5), to = xOfIndex(e, 7);
    ASSERT_GT(from, 0);
    ASSERT_GT(to, from);
    f.drag(from, to);
    EXPECT_FALSE(e->hasSelectedText()) << e->selectedText().toStdString();
    EXPECT_EQ(e->cursorPosition(), 4) << "the caret goes to the value's end";
    QTest::keyClick(e, Qt::Key_Delete);
    EXPECT_EQ(e->text(), QStringLiteral("$$12 EUR"));
    QTest::keyClick(e, Qt::Key_3);
    EXPECT_EQ(e->text(), QStringLiteral("$$123 EUR"));
    EXPECT_EQ(e->Text(), QStringLiteral("123"));
}

TEST(DropDownMouseRelease, ASelectionReachingIntoTheSuffixEndsAtTheValue)
{
    EditWindow f;
    TAdvCustomDropDown* e = f.e;
    e->SetPrefix(QStringLiteral("$$"));
    e->SetSuffix(QStringLiteral(" EUR"));
    e->SetTextValue(QStringLiteral("12"));
    f.drag(xOfIndex(e, 3), xOfIndex(e, 7));
    EXPECT_EQ(e->selectedText(), QStringLiteral("2"));
    QTest::keyClick(e, Qt::Key_5);
    EXPECT_EQ(e->text(), QStringLiteral("$$15 EUR"));
}

// A kind that records what reaches its window steps.
class TStepsDropDown : public TTestDropDown {
public:
    using TTestDropDown::TTestDropDown;
    QList<int> wmKeyDown, keyDown;
    QList<ushort> wmChar, keyPress;
    bool dropClipboardChars = false;
    // The modifier keys themselves are left out of the records.
    static bool modifierKey(int Key)
    {
        return Key == Qt::Key_Alt || Key == Qt::Key_Control || Key == Qt::Key_Shift || Key == Qt::Key_Meta;
    }
    void HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift) override
    {
        if (!modifierKey(Key)) wmKeyDown << Key;
        TTestDropDown::HandleWMKeyDown(Key, Shift);
    }
    void HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift) override
    {
        if (!modifierKey(Key)) keyDown << Key;
        TTestDropDown::HandleKeyDown(Key, Shift);
    }
    void HandleWMChar(QChar& Key, Qt::KeyboardModifiers Shift, bool NumericKeypad) override
    {
        wmChar << Key.unicode();
        TTestDropDown::HandleWMChar(Key, Shift, NumericKeypad);
    }
    void HandleKeyPress(QChar& Key) override
    {
        keyPress << Key.unicode();
        if (dropClipboardChars && (Key.unicode() == 3 || Key.unicode() == 22 || Key.unicode() == 24)) {
            Key = QChar();
            return;
        }
        TTestDropDown::HandleKeyPress(Key);
    }
    void clear()
    {
        wmKeyDown.clear();
        keyDown.clear();
        wmChar.clear();
        keyPress.clear();
    }
};

using StepsWindow = DropDownWindowOf<TStepsDropDown>;

// The window's handler sees every key; the key-down step only those the handler does not eat first.
TEST(DropDownKeySteps, TheKeyDownStepSeesOnlyTheKeysTheHandlerLetsThrough)
{
    struct Case {
        const char* what;
        bool editable;
        int caret;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QList<int> keyDown;  // what the key-down step sees
    };
    const Case cases[] = {
        {"Right at the suffix is eaten", true, 4, Qt::Key_Right, Qt::NoModifier, {}},
        {"Left at the prefix is eaten", true, 2, Qt::Key_Left, Qt::NoModifier, {}},
        {"Home with a prefix is eaten", true, 3, Qt::Key_Home, Qt::NoModifier, {}},
        {"End with a suffix is eaten", true, 3, Qt::Key_End, Qt::NoModifier, {}},
        {"Backspace next to the prefix is eaten", true, 3, Qt::Key_Backspace, Qt::NoModifier, {}},
        {"Right inside the value goes on", true, 3, Qt::Key_Right, Qt::NoModifier, {Qt::Key_Right}},
        {"a letter goes on", true, 3, Qt::Key_A, Qt::NoModifier, {Qt::Key_A}},
        {"Up in a non-editable edit is eaten", false, 3, Qt::Key_Up, Qt::NoModifier, {}},
        {"Escape in a non-editable edit goes on", false, 3, Qt::Key_Escape, Qt::NoModifier, {Qt::Key_Escape}},
        {"Alt+Down reaches the key-down step alone", true, 3, Qt::Key_Down, Qt::AltModifier, {Qt::Key_Down}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepsWindow w;
        TStepsDropDown* e = w.edit;
        e->SetPrefix(QStringLiteral("$$"));
        e->SetSuffix(QStringLiteral(" EUR"));
        e->SetTextValue(QStringLiteral("12"));
        e->SetEditorEnabled(c.editable);
        e->setCursorPosition(c.caret);
        e->clear();
        QTest::keyClick(e, c.key, c.mods);
        EXPECT_EQ(e->wmKeyDown, QList<int>{c.key});
        EXPECT_EQ(e->keyDown, c.keyDown);
        if (e->DroppedDown()) e->HideDropDown(true);
    }
}

// Enter's character fires OnKeyPress itself; Escape (without undo) and the clipboard characters take the
// key-press step, which a kind overrides.
TEST(DropDownKeySteps, EnterFiresOnKeyPressItselfEscapeAndClipboardCharactersTakeTheKeyPressStep)
{
    StepsWindow w;
    TStepsDropDown* e = w.edit;
    QList<ushort> pressed;
    e->OnKeyPress = [&](TObject*, QChar& Key) { pressed << Key.unicode(); };
    e->SetTextValue(QStringLiteral("abc"));
    e->clear();
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(pressed, QList<ushort>{13});
    EXPECT_TRUE(e->keyPress.isEmpty()) << "Enter does not pass the key-press step";
    e->SetCanUndo(false);
    pressed.clear();
    e->clear();
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(e->keyPress, QList<ushort>{27});
    EXPECT_EQ(pressed, QList<ushort>{27});
    // A key-press step that drops Ctrl+C copies nothing; Ctrl+V pastes nothing.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    e->dropClipboardChars = true;
    e->SelectAll();
    e->clear();
    pressed.clear();
    QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(e->keyPress, QList<ushort>{3});
    EXPECT_TRUE(pressed.isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->text(), QStringLiteral("abc"));
    // Let through, they do their work.
    e->dropClipboardChars = false;
    e->SelectAll();
    QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
    EXPECT_TRUE(pressed.contains(3));
}

// Characters reach the window's character handler, typed into the edit or forwarded from the pop-up.
TEST(DropDownKeySteps, TypedAndForwardedCharactersReachTheCharacterHandler)
{
    StepsWindow w;
    TStepsDropDown* e = w.edit;
    QTest::keyClick(e, Qt::Key_A);
    EXPECT_EQ(e->wmChar, QList<ushort>{u'a'});
    EXPECT_EQ(e->Text(), QStringLiteral("a"));
    e->ShowDropDown();
    ASSERT_TRUE(e->DroppedDown());
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    e->clear();
    QTest::keyClick(popup, Qt::Key_B);
    EXPECT_EQ(e->wmChar, QList<ushort>{u'b'});
    EXPECT_EQ(e->Text(), QStringLiteral("ab"));
    e->HideDropDown(true);
}

// Ctrl+Enter in the pop-up types nothing into the edit: its character is dropped although the forwarded
// character carries no modifiers.
TEST(DropDownKeySteps, CtrlEnterForwardedFromThePopupIsDropped)
{
    StepsWindow w;
    TStepsDropDown* e = w.edit;
    QList<ushort> pressed;
    e->OnKeyPress = [&](TObject*, QChar& Key) { pressed << Key.unicode(); };
    e->ShowDropDown();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Return, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(pressed.isEmpty()) << "no Enter reaches OnKeyPress";
    EXPECT_TRUE(e->DroppedDown()) << "Ctrl+Enter does not close the pop-up";
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(pressed, QList<ushort>{13});
    EXPECT_FALSE(e->DroppedDown());
}

}  // namespace

namespace {

// A non-editable edit takes a double click as two presses: the second one opens the pop-up again when the
// first one's pop-up was closed, and selects no word.
TEST(DropDownMouseDoubleClick, ANonEditableEditTakesItAsASecondPress)
{
    EditWindow f;
    TAdvCustomDropDown* e = f.e;
    e->SetTextValue(QStringLiteral("one two"));
    e->SetEditorEnabled(false);
    int dbl = 0;
    e->OnDblClick = [&](TObject*) { ++dbl; };
    const QPoint at(xOfIndex(e, 1), e->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, e->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(e, &press);
    ASSERT_TRUE(e->DroppedDown());
    e->HideDropDown(true);
    QMouseEvent release(QEvent::MouseButtonRelease, at, e->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(e, &release);
    ASSERT_FALSE(e->DroppedDown());
    QMouseEvent dblClick(QEvent::MouseButtonDblClick, at, e->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(e, &dblClick);
    EXPECT_TRUE(e->DroppedDown()) << "the second press clicks the button";
    EXPECT_FALSE(e->hasSelectedText()) << e->selectedText().toStdString();
    EXPECT_EQ(dbl, 0);
    e->HideDropDown(true);
}

// The same as the window system delivers it: a double click on the edit while its pop-up is open closes the
// pop-up with its first press; the second press and its double click reach the edit, which selects no word
// and does not reopen the pop-up it just closed.
TEST(DropDownMouseDoubleClick, ADoubleClickThatClosesThePopupSelectsNoWord)
{
    EditWindow f;
    TAdvCustomDropDown* e = f.e;
    e->SetTextValue(QStringLiteral("one two"));
    e->SetEditorEnabled(false);
    e->ShowDropDown();
    ASSERT_TRUE(e->DroppedDown());
    const QPoint at = e->mapTo(&f.window, QPoint(xOfIndex(e, 1), e->height() / 2));
    QTest::mouseDClick(f.window.windowHandle(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_FALSE(e->DroppedDown());
    EXPECT_FALSE(e->hasSelectedText()) << e->selectedText().toStdString();
}

}  // namespace

namespace {

// The focus gain and the special-key query are steps a kind can override; the real focus and key paths reach
// them.
class TFocusStepsDropDown : public TAdvCustomDropDown {
public:
    using TAdvCustomDropDown::TAdvCustomDropDown;
    int setFocusSteps = 0;
    QList<int> specialKeys;
    bool claimEscape = false;
    void HandleWMSetFocus(QFocusEvent* e) override
    {
        ++setFocusSteps;
        TAdvCustomDropDown::HandleWMSetFocus(e);
    }
    bool HandleCMWantSpecialKey(int& Key) override
    {
        specialKeys << Key;
        if (claimEscape && Key == Qt::Key_Escape) return true;
        return TAdvCustomDropDown::HandleCMWantSpecialKey(Key);
    }
};

TEST(DropDownNamedSteps, FocusAndSpecialKeyStepsOverriddenByAKindAreReached)
{
    // The special-key step acts in an edit on a form.
    TForm window;
    window.resize(300, 100);
    auto* other = new QLineEdit(&window);
    other->move(0, 50);
    auto* e = new TFocusStepsDropDown(&window);
    e->SetTextValue(QStringLiteral("abc"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    e->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(e->setFocusSteps, 1);
    EXPECT_EQ(e->selectedText(), QStringLiteral("abc")) << "the base step still selects the value";
    // The override keeps Escape from the undo: the value stays unselected and the character goes on.
    e->setCursorPosition(1);
    e->claimEscape = true;
    QList<ushort> pressed;
    e->OnKeyPress = [&](TObject*, QChar& Key) { pressed << Key.unicode(); };
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(e->specialKeys, QList<int>{Qt::Key_Escape});
    EXPECT_FALSE(e->hasSelectedText());
    EXPECT_TRUE(pressed.isEmpty());
    // The base step's undo.
    e->claimEscape = false;
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(e->selectedText(), QStringLiteral("abc"));
}

// The button shows hot with the mouse over the edit only where the edit redraws borders: a Flat edit or one
// with a border colour.
TEST(DropDownNamedSteps, TheButtonFollowsTheHotEditOnlyWhereBordersAreRedrawn)
{
    for (const bool bordered : {false, true}) {
        SCOPED_TRACE(bordered ? "border colour" : "no border colours");
        QWidget window;
        window.setGeometry(100, 100, 300, 100);
        auto* e = new TAdvCustomDropDown(&window);
        e->move(20, 20);
        auto* other = new QLineEdit(&window);
        other->move(20, 60);
        if (bordered) e->SetBorderColor(clRed);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        QTest::mouseMove(window.windowHandle(), QPoint(5, 90));
        QTest::mouseMove(window.windowHandle(), e->geometry().center());
        QApplication::processEvents();
        ASSERT_TRUE(e->IsHot());
        EXPECT_EQ(e->Button()->Button()->Focused(), bordered);
    }
}

}  // namespace

namespace {

// Ctrl+Z in a password edit takes back the last change only, and a second Ctrl+Z brings it back.
TEST(DropDownPasswordUndo, CtrlZGoesOneStepBack)
{
    EditWindow f;
    TAdvCustomDropDown* e = f.e;
    e->SetEditType(etPassword);
    QTest::keyClicks(e, QStringLiteral("abc"));
    ASSERT_EQ(e->Text(), QStringLiteral("abc"));
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e->Text(), QStringLiteral("ab"));
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e->Text(), QStringLiteral("abc"));
    QTest::keyClick(e, Qt::Key_Backspace);
    ASSERT_EQ(e->Text(), QStringLiteral("ab"));
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e->Text(), QStringLiteral("abc"));
    EXPECT_EQ(e->cursorPosition(), 3);
}

}  // namespace

namespace {

// An edit in a window of the given kind, its keys given to the window as the window system gives them.
template <class Window>
struct KeyWindow {
    Window window;
    TAdvCustomDropDown* e;
    KeyWindow()
    {
        window.resize(300, 120);
        e = new TAdvCustomDropDown(&window);
        e->move(80, 40);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        e->setFocus();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(window.windowHandle(), k, m);
        QApplication::processEvents();
    }
};

// Records the keys whose presses reach an object.
struct KeysSeen : QObject {
    QList<int> keys;
    explicit KeysSeen(QObject* target) { target->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* ev) override
    {
        if (ev->type() == QEvent::KeyPress) keys << static_cast<QKeyEvent*>(ev)->key();
        return false;
    }
};

}  // namespace

TEST(DropDownSelectingKeys, AKeyThatOnlySelectsKeepsItsSelection)
{
    struct Case {
        const char* name;
        const char* prefix;
        int caret;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* selected;
    };
    const Case cases[] = {
        {"a word selected up to the suffix takes the blank after it", "", 0, Qt::Key_Right,
         Qt::ControlModifier | Qt::ShiftModifier, "123 "},
        {"with a prefix too", "$", 1, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, "123 "},
        {"Shift+End selects to the value's end", "", 0, Qt::Key_End, Qt::ShiftModifier, "123"},
        {"Ctrl+A selects the value only", "$", 2, Qt::Key_A, Qt::ControlModifier, "123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyWindow<QWidget> f;
        f.e->SetPrefix(QString::fromLatin1(c.prefix));
        f.e->SetSuffix(QStringLiteral(" EUR"));
        f.e->SetTextValue(QStringLiteral("123"));
        f.e->setCursorPosition(c.caret);
        f.key(c.key, c.mods);
        EXPECT_EQ(f.e->selectedText(), QString::fromLatin1(c.selected));
    }
}

TEST(DropDownSelectingKeys, TypingOverASelectionIntoTheSuffixStillKeepsTheSuffix)
{
    KeyWindow<QWidget> f;
    f.e->SetSuffix(QStringLiteral(" EUR"));
    f.e->SetTextValue(QStringLiteral("123"));
    f.e->setCursorPosition(0);
    f.key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(f.e->selectedText(), QStringLiteral("123 "));
    f.key(Qt::Key_7);
    EXPECT_EQ(f.e->text(), QStringLiteral("7 EUR"));
    EXPECT_EQ(f.e->Text(), QStringLiteral("7"));
}

// The forwarding steps hand the edit a copy: a kind that calls them and then reads its key or its Handled
// flag sees them as they were.
struct ForwardingKind : TTestDropDown {
    using TTestDropDown::TTestDropDown;
    QList<int> keysAfter;
    QList<bool> handledAfter;
    void DropDownKeyDown(int& Key, Qt::KeyboardModifiers Shift) override
    {
        TTestDropDown::DropDownKeyDown(Key, Shift);
        keysAfter << Key;
    }
    void ControlKeyDown(int& Key, Qt::KeyboardModifiers Shift) override
    {
        TTestDropDown::ControlKeyDown(Key, Shift);
        keysAfter << Key;
    }
    void DropDownMouseWheelDown(Qt::KeyboardModifiers Shift, const QPoint& MousePos, bool& Handled) override
    {
        TTestDropDown::DropDownMouseWheelDown(Shift, MousePos, Handled);
        handledAfter << Handled;
    }
    void DropDownMouseWheelUp(Qt::KeyboardModifiers Shift, const QPoint& MousePos, bool& Handled) override
    {
        TTestDropDown::DropDownMouseWheelUp(Shift, MousePos, Handled);
        handledAfter << Handled;
    }
};

// A key where Qt sends it: to the open pop-up, else to the focused widget.
void keyToWindow(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* target = QApplication::activePopupWidget();
    if (!target) target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, mods);
    QApplication::processEvents();
}

TEST(DropDownForwarding, TheKeyStepsLeaveTheCallersKeyAsItWas)
{
    struct Case {
        const char* name;
        bool focusList;  // the content control has the keys (ControlKeyDown), else the pop-up (DropDownKeyDown)
        bool returnIsTab;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    const Case cases[] = {
        {"Enter closing the pop-up", false, false, Qt::Key_Return, Qt::NoModifier},
        {"Enter moving on like Tab", false, true, Qt::Key_Return, Qt::NoModifier},
        {"F4 in the pop-up", false, false, Qt::Key_F4, Qt::NoModifier},
        {"Enter in the content", true, false, Qt::Key_Return, Qt::NoModifier},
        {"Escape in the content", true, false, Qt::Key_Escape, Qt::NoModifier},
        {"F4 in the content", true, false, Qt::Key_F4, Qt::NoModifier},
        {"Alt+Up in the content", true, false, Qt::Key_Up, Qt::AltModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setGeometry(100, 100, 300, 120);
        auto* edit = new ForwardingKind(&window);
        edit->focusList = c.focusList;
        edit->SetReturnIsTab(c.returnIsTab);
        edit->move(20, 20);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QApplication::processEvents();
        keyToWindow(Qt::Key_F4);
        ASSERT_TRUE(edit->DroppedDown());
        if (c.focusList) ASSERT_TRUE(edit->ExistingDropDownForm()->Holds(QApplication::focusWidget()));
        edit->keysAfter.clear();
        keyToWindow(c.key, c.mods);
        // (Alt itself comes down first.)
        ASSERT_FALSE(edit->keysAfter.isEmpty());
        EXPECT_EQ(edit->keysAfter.last(), c.key);
        if (c.key != Qt::Key_Return || !c.returnIsTab) EXPECT_FALSE(edit->DroppedDown());
        if (edit->DroppedDown()) edit->HideDropDown(true);
    }
}

TEST(DropDownForwarding, TheWheelStepsLeaveHandledAsItWas)
{
    DropDownWindowOf<ForwardingKind> w;
    keyToWindow(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TDropDownForm* form = w.popup();
    const QPoint at(0, 0);
    for (const int delta : {-120, 120}) {
        QWheelEvent wheel(at, form->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // To the pop-up's window, on its border, where no content takes it first.
        QApplication::sendEvent(form, &wheel);
    }
    EXPECT_EQ(w.edit->handledAfter, (QList<bool>{false, false}));
    w.edit->HideDropDown(true);
}

// Enter or Escape that closes the pop-up stays with the edit; with the pop-up closed they go on to the form as
// DefaultHandling says.
TEST(DropDownFormKeys, AKeyThatClosesThePopupDoesNotReachTheForm)
{
    for (const bool defaultHandling : {true, false}) {
        for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(testing::Message() << "DefaultHandling " << defaultHandling << ", key " << k);
            KeyWindow<TForm> f;
            f.e->SetDefaultHandling(defaultHandling);
            KeysSeen seen(&f.window);
            f.key(Qt::Key_F4);
            ASSERT_TRUE(f.e->DroppedDown());
            f.key(k);
            EXPECT_FALSE(f.e->DroppedDown());
            EXPECT_TRUE(seen.keys.isEmpty());
            f.key(k);
            const bool goesOn = !defaultHandling || k == Qt::Key_Escape;
            EXPECT_EQ(seen.keys, goesOn ? QList<int>{k} : QList<int>{});
        }
    }
}

// Without a form around it the edit passes Escape on only without DefaultHandling.
TEST(DropDownFormKeys, EscapeInADialogThatIsNoFormGoesOnOnlyWithoutDefaultHandling)
{
    for (const bool defaultHandling : {true, false}) {
        SCOPED_TRACE(testing::Message() << "DefaultHandling " << defaultHandling);
        KeyWindow<QDialog> f;
        f.e->SetDefaultHandling(defaultHandling);
        f.e->SetTextValue(QStringLiteral("abc"));
        f.e->setCursorPosition(3);
        f.key(Qt::Key_D);
        f.key(Qt::Key_Escape);
        EXPECT_EQ(f.window.isVisible(), defaultHandling);
        EXPECT_EQ(f.e->Text(), QStringLiteral("abcd"));
    }
}

// Ctrl with H, I, J or M types the control character the window system makes of it.
TEST(DropDownCtrlLetters, TheyTypeTheirControlCharacters)
{
    struct Case {
        Qt::Key key;
        const char* text;
        QList<ushort> pressed;
    };
    const Case cases[] = {
        {Qt::Key_H, "ab", {8}},   // a Backspace
        {Qt::Key_I, "abc", {9}},  // a Tab character, which types nothing
        {Qt::Key_J, "abc", {}},   // line breaks with Ctrl held are dropped
        {Qt::Key_M, "abc", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Ctrl+" << char('A' + (c.key - Qt::Key_A)));
        KeyWindow<QWidget> f;
        QList<ushort> pressed;
        f.e->OnKeyPress = [&](TObject*, QChar& Key) { pressed << Key.unicode(); };
        f.e->SetTextValue(QStringLiteral("abc"));
        f.e->setCursorPosition(3);
        f.key(c.key, Qt::ControlModifier);
        EXPECT_EQ(f.e->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(pressed, c.pressed);
        if (c.key == Qt::Key_H) {
            // As Backspace does.
            KeyWindow<QWidget> b;
            b.e->SetTextValue(QStringLiteral("abc"));
            b.e->setCursorPosition(3);
            b.key(Qt::Key_Backspace);
            EXPECT_EQ(f.e->GetModified(), b.e->GetModified());
            EXPECT_EQ(f.e->isModified(), b.e->isModified());
        }
    }
}

TEST(DropDownReturnIsTab, ShiftEnterMovesBackwards)
{
    KeyWindow<QWidget> f;
    auto* before = new QLineEdit(&f.window);
    auto* after = new QLineEdit(&f.window);
    before->setGeometry(10, 80, 60, 20);
    after->setGeometry(200, 80, 60, 20);
    QWidget::setTabOrder(before, f.e);
    QWidget::setTabOrder(f.e, after);
    before->show();
    after->show();
    f.e->SetReturnIsTab(true);
    f.e->setFocus();
    f.key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
    f.e->setFocus();
    f.key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), after);
}

TEST(DropDownF4, AWindowShortcutTakesF4BeforeThePopupOpens)
{
    KeyWindow<QWidget> f;
    f.key(Qt::Key_F4);
    EXPECT_TRUE(f.e->DroppedDown()) << "with no shortcut F4 opens the pop-up";
    f.key(Qt::Key_F4);
    ASSERT_FALSE(f.e->DroppedDown());
    int fired = 0;
    QShortcut shortcut(QKeySequence(Qt::Key_F4), &f.window);
    QObject::connect(&shortcut, &QShortcut::activated, [&] { ++fired; });
    f.key(Qt::Key_F4);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(f.e->DroppedDown());
}
