// The edit's focus as its window sees it: entered and left only for another control of the window, the
// number formatted and the value selected whenever the focus goes and comes back (also to and from the
// pop-up, but not for its own context menu), the key-press event for every character the edit passes on,
// no caret where nothing can be typed, and the hot look of a disabled edit.
#include "DropDownTestKind.h"
#include "controls/foundation/AdvUtil_parse.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A key where Qt sends it: to the open pop-up, else to the focused widget.
void typeKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* target = QApplication::activePopupWidget();
    if (!target) target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, mods);
    QApplication::processEvents();
}

struct NotedWindow : DropDownWindow {
    QStringList seen;
    NotedWindow()
    {
        edit->OnEnter = [this](TObject*) { seen << "enter"; };
        edit->OnExit = [this](TObject*) { seen << "exit"; };
    }
    ~NotedWindow()
    {
        edit->OnEnter = nullptr;
        edit->OnExit = nullptr;
    }
};

TEST(DropDownFocus, AWindowSwitchEntersAndLeavesNothing)
{
    NotedWindow w;
    w.edit->SetTextValue(QStringLiteral("value"));
    w.edit->setCursorPosition(2);
    w.seen.clear();
    QWidget other;
    other.setGeometry(500, 100, 100, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(w.edit->hasFocus());
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_TRUE(w.seen.isEmpty()) << w.seen.join(", ").toStdString();

    // Another control of the window: left, and entered again on the way back.
    auto* next = new QLineEdit(&w.window);
    next->show();
    next->setFocus(Qt::TabFocusReason);
    w.edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.seen, (QStringList{"exit", "enter"}));
}

// Entering the edit lays out its text rectangle again through the step a descendant may override.
struct EditRectCounter : TTestDropDown {
    using TTestDropDown::TTestDropDown;
    int editRects = 0;
    void SetEditRect() override
    {
        ++editRects;
        TTestDropDown::SetEditRect();
    }
};

TEST(DropDownFocus, EnteringTheEditSetsItsEditRectThroughTheOverride)
{
    DropDownWindowOf<EditRectCounter> w;
    auto* before = new QLineEdit(&w.window);
    before->move(20, 60);
    before->show();
    before->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), before);
    w.edit->editRects = 0;
    int atEnter = -1;
    w.edit->OnEnter = [&](TObject*) { atEnter = w.edit->editRects; };
    QTest::keyClick(w.window.windowHandle(), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w.edit);
    EXPECT_EQ(atEnter, 0) << "OnEnter first";
    EXPECT_EQ(w.edit->editRects, 1);
    w.edit->OnEnter = nullptr;
}

TEST(DropDownFocus, ThePopupTakingTheFocusFormatsTheNumberAndItsCloseSelectsTheValue)
{
    NotedWindow w;
    const QString dec(GetLocaleDecimalSeparator());
    w.edit->SetEditType(etFloat);
    w.edit->SetPrecision(2);
    w.edit->setText(QStringLiteral("1") + dec + QStringLiteral("5"));
    w.edit->setCursorPosition(1);
    w.seen.clear();
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.edit->Text(), QStringLiteral("1") + dec + QStringLiteral("50"));
    typeKey(Qt::Key_Return);
    ASSERT_FALSE(w.open());
    EXPECT_EQ(QApplication::focusWidget(), w.edit);
    EXPECT_EQ(w.edit->selectedText(), w.edit->Text());
    EXPECT_TRUE(w.seen.isEmpty()) << w.seen.join(", ").toStdString();
}

// Escape (when the undo does not take it) and the clipboard keys reach the key-press event, which may drop a
// clipboard key.
TEST(DropDownKeyPress, EscapeAndTheClipboardKeysReachOnKeyPress)
{
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        ushort ch;
        bool canUndo;
    };
    const Case cases[] = {
        {"Escape without undo", Qt::Key_Escape, Qt::NoModifier, 27, false},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, 3, true},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, 22, true},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DropDownWindow w;
        w.edit->SetCanUndo(c.canUndo);
        w.edit->SetTextValue(QStringLiteral("abc"));
        w.edit->selectAll();
        QList<ushort> pressed;
        w.edit->OnKeyPress = [&](TObject*, QChar& Key) { pressed << Key.unicode(); };
        QTest::keyClick(w.edit, c.key, c.mods);
        EXPECT_EQ(pressed, QList<ushort>{c.ch});
    }
    // Dropped by the event, a paste does not happen.
    DropDownWindow w;
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    w.edit->SetTextValue(QStringLiteral("abc"));
    w.edit->OnKeyPress = [](TObject*, QChar& Key) {
        if (Key.unicode() == 22) Key = QChar();
    };
    QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.edit->Text(), QStringLiteral("abc"));
}

struct CaretEdit : TTestDropDown {
    using TTestDropDown::cursorRect;
    using TTestDropDown::TTestDropDown;
};

// The caret as the edit paints it: a dark upright line around the caret's position in the text area (the
// frame's columns left out).
bool caretPainted(CaretEdit* e)
{
    const QImage img = e->grab().toImage();
    const QRect c = e->cursorRect();
    for (int x = std::max(2, c.left()); x <= c.right() + 3; ++x) {
        int dark = 0;
        for (int y = 5; y < e->height() - 5; ++y)
            if (qGray(img.pixel(x, y)) < 100) ++dark;
        if (dark >= 5) return true;
    }
    return false;
}

TEST(DropDownFocus, AnEditThatCannotBeTypedIntoShowsNoCaret)
{
    DropDownWindowOf<CaretEdit> w;
    w.edit->SetFocusDraw(false);
    w.edit->SetTextValue(QString());
    ASSERT_TRUE(w.edit->hasFocus());
    ASSERT_TRUE(caretPainted(w.edit)) << "an editable edit shows its caret";
    w.edit->SetEditorEnabled(false);
    w.edit->clearFocus();
    w.edit->setFocus();
    EXPECT_FALSE(caretPainted(w.edit));
    w.edit->SetEditorEnabled(true);
    EXPECT_TRUE(caretPainted(w.edit));
}

// The hot flag follows the mouse only while the edit is enabled.
TEST(DropDownFocus, TheMouseLeavingADisabledEditLeavesItHot)
{
    DropDownWindow w;
    auto* other = new QLineEdit(&w.window);
    other->move(20, 60);
    other->show();
    other->setFocus();
    QWindow* win = w.window.windowHandle();
    QTest::mouseMove(win, QPoint(290, 110));
    QTest::mouseMove(win, w.edit->mapTo(&w.window, QPoint(10, 10)));
    QApplication::processEvents();
    ASSERT_TRUE(w.edit->IsHot());
    w.edit->setEnabled(false);
    QTest::mouseMove(win, QPoint(290, 110));
    QApplication::processEvents();
    EXPECT_TRUE(w.edit->IsHot());
    w.edit->setEnabled(true);
    QTest::mouseMove(win, w.edit->mapTo(&w.window, QPoint(10, 10)));
    QTest::mouseMove(win, QPoint(290, 110));
    QApplication::processEvents();
    EXPECT_FALSE(w.edit->IsHot());
}

}  // namespace

// Every focus gain selects the whole value, whatever brought the focus: also the window coming back to the
// front. Without AutoSelect a float or money value gets the caret before its decimal separator instead.
TEST(DropDownFocus, EveryFocusGainSelectsTheWholeValue)
{
    const LocaleSettingsOverride locale(LocaleSettings{u'.', u',', u'/', u':', QStringLiteral("dd/MM/yyyy")});
    struct Case {
        const char* what;
        Qt::FocusReason reason;
    };
    const Case cases[] = {
        {"Tab", Qt::TabFocusReason},       {"Backtab", Qt::BacktabFocusReason},
        {"window", Qt::ActiveWindowFocusReason}, {"mouse", Qt::MouseFocusReason},
        {"shortcut", Qt::ShortcutFocusReason}, {"other", Qt::OtherFocusReason},
    };
    for (const Case& c : cases)
        for (TDropDownEditType type : {etString, etFloat}) {
            SCOPED_TRACE(testing::Message() << c.what << (type == etFloat ? ", float" : ", string"));
            for (bool autoSelect : {true, false}) {
                DropDownWindow w;
                auto* next = new QLineEdit(&w.window);
                next->show();
                w.edit->SetEditType(type);
                w.edit->SetPrecision(2);
                w.edit->SetAutoSelect(autoSelect);
                w.edit->SetTextValue(QStringLiteral("12.50"));
                next->setFocus(Qt::TabFocusReason);
                w.edit->setCursorPosition(5);
                w.edit->setFocus(c.reason);
                ASSERT_TRUE(w.edit->hasFocus());
                if (autoSelect) {
                    EXPECT_EQ(w.edit->selectedText(), QStringLiteral("12.50"));
                } else {
                    EXPECT_FALSE(w.edit->hasSelectedText());
                    EXPECT_EQ(w.edit->cursorPosition(), type == etFloat ? 2 : 5);
                }
            }
        }

    // The window switched away from and back to: its edit gets the focus back selected.
    DropDownWindow w;
    w.edit->SetTextValue(QStringLiteral("value"));
    w.edit->setCursorPosition(2);
    QWidget other;
    other.setGeometry(500, 100, 100, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    w.edit->setCursorPosition(2);
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    ASSERT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(w.edit->selectedText(), QStringLiteral("value"));
}

// The edit's own context menu moves no focus: opening it neither formats the number nor leaves the edit, and
// closing it selects nothing again.
TEST(DropDownFocus, TheEditsOwnContextMenuRunsNoFocusSteps)
{
    const LocaleSettingsOverride locale(LocaleSettings{u'.', u',', u'/', u':', QStringLiteral("dd/MM/yyyy")});
    NotedWindow w;
    w.edit->SetEditType(etFloat);
    w.edit->SetPrecision(2);
    w.edit->setText(QStringLiteral("1.5"));
    w.edit->setCursorPosition(1);
    w.seen.clear();
    struct Seen {
        QString text;
        bool selected = true;
        int caret = -1;
    } open, closing;
    bool menuSeen = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        menuSeen = true;
        open = {w.edit->text(), w.edit->hasSelectedText(), w.edit->cursorPosition()};
        // The focus coming back as the window system gives it when the menu closes over its active window
        // (the offscreen platform moves the activation to the menu and gives the focus back to nothing).
        QFocusEvent back(QEvent::FocusIn, Qt::PopupFocusReason);
        QApplication::sendEvent(w.edit, &back);
        closing = {w.edit->text(), w.edit->hasSelectedText(), w.edit->cursorPosition()};
        menu->close();
    });
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), w.edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w.edit, &ev);
    QApplication::processEvents();
    ASSERT_TRUE(menuSeen);
    EXPECT_EQ(open.text, QStringLiteral("1.5")) << "opening formats nothing";
    EXPECT_EQ(open.caret, 1);
    EXPECT_EQ(closing.text, QStringLiteral("1.5"));
    EXPECT_FALSE(closing.selected) << "closing selects nothing";
    EXPECT_EQ(closing.caret, 1);
    EXPECT_EQ(w.edit->text(), QStringLiteral("1.5"));
    EXPECT_TRUE(w.seen.isEmpty()) << w.seen.join(", ").toStdString();
}
