// The drop-down cycle with real windows and keys: opening and closing by Alt+arrows, F4, Enter, Escape, a
// click outside and focus loss; the edit keeping the focus; the steps a kind relies on in their order; no
// pop-up left behind a hidden or destroyed edit; sizing and the user's size.
#include "DropDownTestKind.h"
#include "controls/dropdown/AdvDropDown_bars.h"
#include "common/TestSupport.h"
#include "platform/Forms.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Sends a key where Qt sends a typed key: to the open pop-up (its focused child first), else to the focused
// widget.
void typeKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* target = QApplication::activePopupWidget();
    if (target && target->focusWidget()) target = target->focusWidget();
    if (!target) target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, mods);
    QApplication::processEvents();
}

void typeText(const QString& text)
{
    for (QChar c : text) {
        QWidget* target = QApplication::activePopupWidget();
        if (target && target->focusWidget()) target = target->focusWidget();
        if (!target) target = QApplication::focusWidget();
        QTest::keyClick(target, c.toLatin1());
    }
    QApplication::processEvents();
}

TEST(DropDownPopup, KeysOpenAndCloseThePopup)
{
    struct Case {
        const char* what;
        Qt::Key openKey;
        Qt::KeyboardModifiers openMods;
        Qt::Key closeKey;
        Qt::KeyboardModifiers closeMods;
        bool cancelled;
    };
    const Case cases[] = {
        {"Alt+Down, Alt+Up", Qt::Key_Down, Qt::AltModifier, Qt::Key_Up, Qt::AltModifier, false},
        {"Alt+Down twice", Qt::Key_Down, Qt::AltModifier, Qt::Key_Down, Qt::AltModifier, false},
        {"F4 toggles", Qt::Key_F4, Qt::NoModifier, Qt::Key_F4, Qt::NoModifier, false},
        {"Enter keeps the choice", Qt::Key_F4, Qt::NoModifier, Qt::Key_Return, Qt::NoModifier, false},
        {"Escape cancels", Qt::Key_Down, Qt::AltModifier, Qt::Key_Escape, Qt::NoModifier, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DropDownWindow w;
        w.edit->SetTextValue(QStringLiteral("before"));
        QStringList events;
        w.edit->OnBeforeDropDown = [&](TObject*) { events << "OnBeforeDropDown"; };
        w.edit->OnDropDown = [&](TObject*, bool&) { events << "OnDropDown"; };
        w.edit->OnBeforeDropUp = [&](TObject*) { events << "OnBeforeDropUp"; };
        w.edit->OnDropUp = [&](TObject*, bool cancelled) { events << (cancelled ? "OnDropUp(cancelled)" : "OnDropUp"); };
        typeKey(c.openKey, c.openMods);
        ASSERT_TRUE(w.open());
        EXPECT_TRUE(w.edit->DroppedDown());
        // The edit's window stays active and the edit keeps the focus.
        EXPECT_EQ(QApplication::focusWidget(), w.edit);
        EXPECT_EQ(QApplication::activePopupWidget(), w.popup());
        // A key typed while open acts on the edit as if typed there.
        w.edit->setCursorPosition(6);
        typeText(QStringLiteral("X"));
        EXPECT_EQ(w.edit->Text(), QStringLiteral("beforeX"));
        typeKey(c.closeKey, c.closeMods);
        EXPECT_FALSE(w.open());
        EXPECT_FALSE(w.edit->DroppedDown());
        EXPECT_EQ(w.edit->Text(), c.cancelled ? QStringLiteral("before") : QStringLiteral("beforeX"));
        const QString up = c.cancelled ? "OnDropUp(cancelled)" : "OnDropUp";
        EXPECT_EQ(events, (QStringList{"OnBeforeDropDown", "OnDropDown", "OnBeforeDropUp", up}));
        EXPECT_EQ(QApplication::focusWidget(), w.edit);
    }
}

TEST(DropDownPopup, AKindIsCalledInTheDocumentedOrder)
{
    DropDownWindow w;
    EXPECT_TRUE(w.edit->steps.isEmpty()) << "nothing of the pop-up is made before it is needed";
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    // SetControl places the content at once; the drop-down places it again after sizing.
    EXPECT_EQ(w.edit->steps, (QStringList{"CreateDropDownForm", "PlaceDropDownControl", "BeforeDropDown",
                                          "UpdateDropDownSize", "PlaceDropDownControl", "AdaptDropDownHeight",
                                          "FocusDropDownControl"}));
    w.edit->steps.clear();
    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->steps, (QStringList{"DoHideDropDown(cancelled)", "AfterHideDropDown"}));
    // The form is made once and reused.
    w.edit->steps.clear();
    typeKey(Qt::Key_F4);
    EXPECT_FALSE(w.edit->steps.contains("CreateDropDownForm"));
    typeKey(Qt::Key_Return);
}

TEST(DropDownPopup, RefusingTheDropDownLeavesItClosedAndSilent)
{
    DropDownWindow w;
    bool upFired = false;
    w.edit->OnDropDown = [](TObject*, bool& accept) { accept = false; };
    w.edit->OnDropUp = [&](TObject*, bool) { upFired = true; };
    typeKey(Qt::Key_F4);
    EXPECT_FALSE(w.open());
    EXPECT_FALSE(w.edit->DroppedDown());
    w.edit->HideDropDown(true);
    EXPECT_FALSE(upFired);
}

TEST(DropDownPopup, HideOnAClosedEditDoesNothing)
{
    DropDownWindow w;
    w.edit->SetTextValue(QStringLiteral("kept"));
    w.edit->setText(QStringLiteral("typed"));
    int ups = 0;
    w.edit->OnDropUp = [&](TObject*, bool) { ++ups; };
    w.edit->HideDropDown(true);
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(w.edit->Text(), QStringLiteral("typed"));
}

TEST(DropDownPopup, AClickOutsideClosesCancelledAndTheButtonDoesNotReopenAtOnce)
{
    DropDownWindow w;
    w.edit->SetTextValue(QStringLiteral("old"));
    QStringList events;
    w.edit->OnBeforeDropUp = [&](TObject*) { events << "OnBeforeDropUp"; };
    w.edit->OnDropUp = [&](TObject*, bool cancelled) { events << (cancelled ? "cancelled" : "kept"); };
    clickOn(w.edit->Button()->Button());
    ASSERT_TRUE(w.open()) << "a click on the button opens the pop-up";
    w.edit->setText(QStringLiteral("changed"));
    // A click on the window beside the edit: the pop-up holds the mouse and closes.
    clickAt(&w.window, QPoint(250, 100));
    EXPECT_FALSE(w.open());
    EXPECT_EQ(events, (QStringList{"OnBeforeDropUp", "cancelled"}));
    EXPECT_EQ(w.edit->Text(), QStringLiteral("old"));
    // The click that closed it from outside does not open it again through the button...
    clickOn(w.edit->Button()->Button());
    EXPECT_FALSE(w.open());
    // ... a later one does.
    QTest::qWait(300);
    clickOn(w.edit->Button()->Button());
    EXPECT_TRUE(w.open());
    w.edit->HideDropDown(false);
}

TEST(DropDownPopup, WhileActivationIsBlockedAClickOutsideLeavesThePopupOpen)
{
    DropDownWindow w;
    w.edit->SetTextValue(QStringLiteral("old"));
    int ups = 0;
    w.edit->OnDropUp = [&](TObject*, bool) { ++ups; };
    clickOn(w.edit->Button()->Button());
    ASSERT_TRUE(w.open());
    w.edit->setText(QStringLiteral("changed"));
    w.popup()->SetBlockActivate(true);
    clickAt(&w.window, QPoint(250, 100));
    EXPECT_TRUE(w.open());
    EXPECT_TRUE(w.edit->DroppedDown());
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(w.edit->Text(), QStringLiteral("changed"));
    // Unblocked, the next click outside closes it as usual.
    w.popup()->SetBlockActivate(false);
    clickAt(&w.window, QPoint(250, 100));
    EXPECT_FALSE(w.open());
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(w.edit->Text(), QStringLiteral("old"));
}

TEST(DropDownPopup, EnterThatClosesThePopupStillReachesOnKeyPress)
{
    for (bool focusList : {false, true}) {
        SCOPED_TRACE(focusList ? "the content has the focus" : "the pop-up has the focus");
        DropDownWindow w;
        if (focusList) w.edit->SetFocusControl(w.edit->list);
        QList<ushort> pressed;
        w.edit->OnKeyPress = [&](TObject*, QChar& Key) { pressed << Key.unicode(); };
        QTest::keyClick(w.window.windowHandle(), Qt::Key_F4);
        ASSERT_TRUE(w.open());
        QTest::keyClick(w.popup()->windowHandle(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(w.open());
        EXPECT_EQ(pressed, QList<ushort>{13});
    }
}

// The content takes the focus at the opening only as a tab stop that can take it; else the edit keeps it.
TEST(DropDownPopup, TheContentTakesTheFocusOnlyAsATabStopThatCanTakeIt)
{
    struct Case {
        const char* what;
        std::function<void(QListWidget*)> make;
        bool focused;
    };
    const Case cases[] = {
        {"a tab stop", [](QListWidget* l) { l->setFocusPolicy(Qt::StrongFocus); }, true},
        {"focused by clicks only", [](QListWidget* l) { l->setFocusPolicy(Qt::ClickFocus); }, false},
        {"hidden", [](QListWidget* l) { l->hide(); }, false},
        {"disabled", [](QListWidget* l) { l->setEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DropDownWindow w;
        w.edit->DropDownForm();
        w.edit->SetFocusControl(w.edit->list);
        c.make(w.edit->list);
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        EXPECT_EQ(QApplication::focusWidget(), c.focused ? static_cast<QWidget*>(w.edit->list) : w.edit);
        EXPECT_EQ(w.popup()->focusWidget() == w.edit->list, c.focused);
        w.edit->HideDropDown(false);
    }
}

// Closed while another window is active, the pop-up still gives the focus back to its edit: the edit becomes
// its window's focus, which it takes when that window is activated.
TEST(DropDownPopup, ClosedWhileAnotherWindowIsActiveTheEditIsItsWindowsFocus)
{
    DropDownWindow w;
    auto* other = new QLineEdit(&w.window);
    other->move(20, 60);
    other->show();
    other->setFocus(Qt::OtherFocusReason);
    QWidget third;
    third.setGeometry(500, 100, 100, 50);
    third.show();
    third.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&third));
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    w.edit->HideDropDown(false);
    QApplication::processEvents();
    EXPECT_FALSE(w.edit->DroppedDown());
    EXPECT_EQ(w.window.focusWidget(), w.edit) << "not the control that had the focus before";
}

TEST(DropDownPopup, AClickOnTheOpenButtonClosesWithoutReopening)
{
    DropDownWindow w;
    clickOn(w.edit->Button()->Button());
    ASSERT_TRUE(w.open());
    clickOn(w.edit->Button()->Button());
    EXPECT_FALSE(w.open());
}

TEST(DropDownPopup, TheButtonOpensOnlyOnALeftRelease)
{
    DropDownWindow w;
    clickOn(w.edit->Button()->Button(), Qt::RightButton);
    EXPECT_FALSE(w.open());
    // Pressed on the button and released elsewhere: still opens.
    QTest::mousePress(w.edit->Button()->Button(), Qt::LeftButton);
    QTest::mouseRelease(w.edit->Button()->Button(), Qt::LeftButton, Qt::NoModifier, QPoint(-30, 5));
    EXPECT_TRUE(w.open());
    w.edit->HideDropDown(false);
}

TEST(DropDownPopup, FocusLossClosesCancelled)
{
    DropDownWindow w;
    auto* other = new QLineEdit(&w.window);
    other->move(20, 60);
    other->show();
    w.edit->SetTextValue(QStringLiteral("v"));
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    w.edit->setText(QStringLiteral("w"));
    other->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(w.open());
    EXPECT_FALSE(w.edit->DroppedDown());
    EXPECT_EQ(w.edit->Text(), QStringLiteral("v"));
}

// A kind adapting its height finds the pop-up already open, with and without the forced shadow's second showing.
TEST(DropDownPopup, AdaptDropDownHeightSeesTheOpenPopup)
{
    class TAdapting : public TTestDropDown {
    public:
        using TTestDropDown::TTestDropDown;
        std::vector<bool> sawOpen;
        void AdaptDropDownHeight(int& Height) override
        {
            sawOpen.push_back(ExistingDropDownForm() && ExistingDropDownForm()->isVisible());
            TTestDropDown::AdaptDropDownHeight(Height);
        }
    };
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force);
        DropDownWindowOf<TAdapting> w;
        w.edit->SetDropDownShadow(true);
        w.edit->SetForceShadow(force);
        w.edit->DropDownHeader().SetVisible(false);
        w.edit->DropDownFooter().SetVisible(false);
        w.edit->adaptTo = 70;
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        EXPECT_EQ(w.edit->sawOpen, std::vector<bool>{true});
        EXPECT_EQ(w.popup()->size(), QSize(150, 70)) << "the adapted height is the one it opens with";
        typeKey(Qt::Key_Escape);
    }
}

// Freeing the edit with its owner form, or with the parent it sits on, reaches a descendant's
// DropDownFormDestroyed once, after the form is gone, while the descendant is still whole.
TEST(DropDownPopup, FreeingTheEditWithItsParentReachesTheDescendantsFormDestroyedStep)
{
    struct Seen {
        int calls = 0;
        bool formGone = false;
        QString name;
    };
    class TCounting : public TTestDropDown {
    public:
        TCounting(QWidget* parent, Seen& seen) : TTestDropDown(parent), FSeen(seen) {}
        void DropDownFormDestroyed() override
        {
            ++FSeen.calls;
            FSeen.formGone = ExistingDropDownForm() == nullptr;
            FSeen.name = FName;  // a member of the descendant: it is still whole
        }

    private:
        Seen& FSeen;
        QString FName = QStringLiteral("whole");
    };
    enum Freed { ByOwnerForm, ByParentPanel, ByWindowAroundThePanel };
    for (const Freed freed : {ByOwnerForm, ByParentPanel, ByWindowAroundThePanel})
        for (const bool opened : {false, true}) {
            SCOPED_TRACE(testing::Message() << "freed " << int(freed) << ", opened " << opened);
            Seen seen;
            auto* form = new TForm;
            form->resize(300, 150);
            auto* panel = new QWidget(form);
            panel->setGeometry(0, 0, 300, 150);
            auto* edit = new TCounting(freed == ByOwnerForm ? static_cast<QWidget*>(form) : panel, seen);
            // A move to another parent is followed.
            if (freed == ByParentPanel) edit->setParent(form), edit->setParent(panel);
            form->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
            if (opened) {
                edit->ShowDropDown();
                ASSERT_TRUE(edit->ExistingDropDownForm() && edit->ExistingDropDownForm()->isVisible());
            } else {
                (void)edit->DropDownForm();
            }
            if (freed == ByParentPanel) {
                delete panel;
                EXPECT_EQ(seen.calls, 1);
                delete form;
            } else {
                delete form;
            }
            EXPECT_EQ(seen.calls, 1);
            EXPECT_TRUE(seen.formGone);
            EXPECT_EQ(seen.name, "whole");
        }
}

TEST(DropDownPopup, NoPopupIsLeftBehindAHiddenOrDestroyedEdit)
{
    {
        DropDownWindow w;
        w.edit->ShowDropDown();
        ASSERT_TRUE(w.open());
        w.edit->hide();
        EXPECT_FALSE(w.open());
        EXPECT_FALSE(w.edit->DroppedDown());
    }
    {
        DropDownWindow w;
        w.edit->ShowDropDown();
        ASSERT_TRUE(w.open());
        w.window.hide();  // the whole window goes
        EXPECT_FALSE(w.open());
    }
    {
        // Disabled: closed as cancelled. Hidden: opens none.
        DropDownWindow w;
        w.edit->SetTextValue(QStringLiteral("v"));
        QStringList ups;
        w.edit->OnDropUp = [&](TObject*, bool cancelled) { ups << (cancelled ? "cancelled" : "kept"); };
        w.edit->ShowDropDown();
        ASSERT_TRUE(w.open());
        w.edit->setText(QStringLiteral("w"));
        w.edit->setEnabled(false);
        EXPECT_FALSE(w.open());
        EXPECT_EQ(ups, QStringList{"cancelled"});
        EXPECT_EQ(w.edit->Text(), QStringLiteral("v"));
        w.edit->setEnabled(true);
        w.edit->hide();
        w.edit->ShowDropDown();
        EXPECT_FALSE(w.open());
        EXPECT_FALSE(w.edit->DroppedDown());
    }
    {
        DropDownWindow w;
        w.edit->ShowDropDown();
        QPointer<TDropDownForm> form = w.popup();
        ASSERT_TRUE(form && form->isVisible());
        delete w.edit;
        QApplication::processEvents();
        EXPECT_TRUE(form.isNull());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST(DropDownPopup, DisabledReadOnlyOrAlreadyOpenEditsIgnoreTheDropDown)
{
    DropDownWindow w;
    w.edit->setEnabled(false);
    w.edit->ShowDropDown();
    EXPECT_FALSE(w.open());
    w.edit->setEnabled(true);
    w.edit->setReadOnly(true);
    w.edit->ShowDropDown();
    EXPECT_FALSE(w.open());
    w.edit->setReadOnly(false);
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    w.edit->steps.clear();
    w.edit->ShowDropDown();
    EXPECT_TRUE(w.edit->steps.isEmpty());
    w.edit->HideDropDown(false);
}

TEST(DropDownPopup, EscapeClosingThePopupDoesNotCancelTheDialog)
{
    QDialog dialog;
    dialog.resize(300, 100);
    auto* edit = new TTestDropDown(&dialog);
    edit->move(10, 10);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(edit->DroppedDown());
    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(edit->DroppedDown());
    EXPECT_TRUE(dialog.isVisible()) << "the Escape that closed the pop-up stays with the edit";
}

TEST(DropDownPopup, APopupIsSizedFromItsContentAndBars)
{
    {
        DropDownWindow w;
        w.edit->DropDownHeader().SetVisible(false);
        w.edit->DropDownFooter().SetVisible(false);
        w.edit->SetDropDownBorderWidth(2);
        w.edit->ShowDropDown();
        ASSERT_TRUE(w.open());
        EXPECT_EQ(w.popup()->size(), QSize(150, 120 + 2 * 2)) << "the content's width; its height and the border";
        EXPECT_EQ(w.edit->list->geometry(), QRect(2, 2, 150 - 2 * 2, 120));
        w.edit->HideDropDown(false);
    }
    {
        DropDownWindow w;
        w.edit->SetDropDownBorderWidth(2);
        w.edit->ShowDropDown();
        EXPECT_EQ(w.popup()->height(), 120 + 4 + 22 + 22);
        ASSERT_NE(w.popup()->Header(), nullptr);
        ASSERT_NE(w.popup()->Footer(), nullptr);
        EXPECT_EQ(w.popup()->width(), 150);
        EXPECT_EQ(w.popup()->Header()->geometry(), QRect(2, 2, 146, 22));
        EXPECT_EQ(w.popup()->Footer()->geometry(), QRect(2, w.popup()->height() - 2 - 22, 146, 22));
        EXPECT_EQ(w.edit->list->geometry(), QRect(2, 24, 146, 120));
        w.edit->HideDropDown(false);
    }
    {
        // Never smaller than 80 x 50.
        DropDownWindow w;
        w.edit->DropDownForm();
        w.edit->list->resize(10, 10);
        w.edit->DropDownHeader().SetVisible(false);
        w.edit->DropDownFooter().SetVisible(false);
        w.edit->ShowDropDown();
        EXPECT_EQ(w.popup()->size(), QSize(80, 50));
        w.edit->HideDropDown(false);
    }
    {
        // An assigned size wins; AdaptDropDownHeight has the last word on the height.
        DropDownWindow w;
        w.edit->SetDropDownWidth(220);
        w.edit->SetDropDownHeight(90);
        w.edit->adaptTo = 70;
        w.edit->ShowDropDown();
        EXPECT_EQ(w.popup()->size(), QSize(220, 70));
        w.edit->HideDropDown(false);
    }
}

TEST(DropDownPopup, AWideBorderIsAPenOnTheFormsEdgesMovedInByHalfItsWidth)
{
    DropDownWindow w;
    w.edit->DropDownHeader().SetVisible(false);
    w.edit->DropDownFooter().SetVisible(false);
    w.edit->SetDropDownBorderWidth(4);
    w.edit->SetDropDownBorderColor(0x0000FF);
    w.edit->SetDropDownColorTo(clNone);
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    testsupport::RenderToPng(w.popup(), "dropdown_popup_wide_border");
    const QImage img = w.popup()->grab().toImage();
    const int W = img.width(), y = img.height() / 2;
    const QRgb border = platform::ToQColor(0x0000FF).rgb();
    for (int x : {0, 3, W - 3, W - 1}) EXPECT_EQ(img.pixel(x, y), border) << x;
    EXPECT_NE(img.pixel(W - 4, y), border) << "the pen's outer half lies beyond the right edge";
    EXPECT_EQ(img.pixel(W / 2, 0), border);
    EXPECT_EQ(img.pixel(W / 2, img.height() - 3), border);
    EXPECT_NE(img.pixel(W / 2, img.height() - 4), border);
    w.edit->HideDropDown(false);
}

// The frame is a pen in DropDownBorderColor whenever the border has a width, also for a none colour (the
// presets that set none keep a frame).
TEST(DropDownPopup, ABorderWithANoneColourIsStillDrawn)
{
    DropDownWindow w;
    w.edit->DropDownHeader().SetVisible(false);
    w.edit->DropDownFooter().SetVisible(false);
    w.edit->SetDropDownBorderWidth(2);
    w.edit->SetDropDownBorderColor(clNone);
    w.edit->SetDropDownColorTo(clNone);
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    const QImage img = w.popup()->grab().toImage();
    const QRgb pen = platform::ToQColor(clNone).rgb();
    const int W = img.width(), H = img.height();
    for (QPoint p : {QPoint(0, H / 2), QPoint(1, H / 2), QPoint(W - 1, H / 2), QPoint(W / 2, 0), QPoint(W / 2, H - 1)})
        EXPECT_EQ(img.pixel(p), pen) << p.x() << ", " << p.y();
    w.edit->HideDropDown(false);
}

TEST(DropDownPopup, EveryCloseUpKeepsTheSizeOfAPopupTheUserCanSizeUntilASideIsAssigned)
{
    DropDownWindow w;
    w.edit->DropDownHeader().SetVisible(false);
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    ASSERT_TRUE(w.popup()->Footer()->ShowsSizeGrip());
    const QSize first = w.popup()->size();
    EXPECT_EQ(first, QSize(150, 2 + 22 + 120));
    w.edit->HideDropDown(true);
    EXPECT_EQ(w.edit->UserDropDownSize(), first);
    // The content grows: the next opening still has the size the pop-up closed at.
    w.edit->list->resize(250, 200);
    w.edit->ShowDropDown();
    EXPECT_EQ(w.popup()->size(), first);
    w.edit->HideDropDown(false);
    // Assigning a width forgets the kept width only.
    w.edit->SetDropDownWidth(180);
    w.edit->ShowDropDown();
    EXPECT_EQ(w.popup()->size(), QSize(180, first.height()));
    w.edit->HideDropDown(false);
    w.edit->SetDropDownHeight(95);
    w.edit->ShowDropDown();
    EXPECT_EQ(w.popup()->size(), QSize(180, 95));
    w.edit->HideDropDown(false);
}

TEST(DropDownPopup, APopupWithoutAGripAlsoKeepsTheSizeItClosedAt)
{
    DropDownWindow w;
    w.edit->DropDownHeader().SetVisible(false);
    w.edit->DropDownFooter().SetVisible(false);
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.popup()->size(), QSize(150, 122));
    w.edit->HideDropDown(false);
    EXPECT_EQ(w.edit->UserDropDownSize(), QSize(150, 122));
    w.edit->list->resize(250, 200);
    w.edit->ShowDropDown();
    EXPECT_EQ(w.popup()->size(), QSize(150, 122));
    w.edit->HideDropDown(false);
}

TEST(DropDownOnAScreen, APopupTallerThanTheWorkAreaIsNotCut)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    DropDownWindow w;
    w.edit->SetDropDownHeight(area.height() + 100);
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.popup()->height(), area.height() + 100);
    w.edit->HideDropDown(false);
    EXPECT_EQ(w.edit->UserDropDownSize().height(), area.height() + 100);
}

TEST(DropDownPopup, FooterButtonsWithAModalResultCloseThePopup)
{
    struct Case {
        TModalResult result;
        bool closes, cancelled;
    };
    const Case cases[] = {{mrOk, true, false}, {mrCancel, true, true}, {mrNo, true, true}, {mrRetry, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        DropDownWindow w;
        w.edit->SetTextValue(QStringLiteral("a"));
        w.edit->DropDownFooter().Buttons().Add().SetCaption(QStringLiteral("Go"));
        w.edit->DropDownFooter().Buttons().GetItem(0).SetModalResult(c.result);
        int clicked = -1;
        w.edit->OnDropDownFooterButtonClick = [&](TObject* s, int i) {
            EXPECT_EQ(s, w.edit);
            clicked = i;
        };
        w.edit->ShowDropDown();
        w.edit->setText(QStringLiteral("b"));
        TAdvButton* b = w.popup()->Footer()->ButtonControl(0);
        ASSERT_NE(b, nullptr);
        clickOn(b);
        EXPECT_EQ(clicked, 0);
        EXPECT_EQ(w.popup()->ModalResult(), c.result) << "left on the pop-up form";
        EXPECT_EQ(w.open(), !c.closes);
        EXPECT_EQ(w.edit->Text(), c.cancelled ? QStringLiteral("a") : QStringLiteral("b"));
        w.edit->HideDropDown(false);
    }
}

TEST(DropDownPopup, TheContentsKeysReachTheEdit)
{
    DropDownWindow w;
    w.edit->focusList = true;
    w.edit->SetTextValue(QStringLiteral("x"));
    typeKey(Qt::Key_F4);
    ASSERT_EQ(w.popup()->focusWidget(), w.edit->list);
    w.edit->list->setCurrentRow(0);
    typeKey(Qt::Key_Down);  // the list moves its row
    EXPECT_EQ(w.edit->list->currentRow(), 1);
    typeText(QStringLiteral("y"));  // typed into the edit as well
    EXPECT_EQ(w.edit->Text(), QStringLiteral("xy"));
    typeKey(Qt::Key_Return);  // the edit closes the pop-up
    EXPECT_FALSE(w.open());
    EXPECT_EQ(QApplication::focusWidget(), w.edit) << "the focus is back in the edit";
}

// Clicks inside the open pop-up, as the window system delivers them to the pop-up's window: a control there
// that takes the focus takes it from the edit, and the pop-up stays open.
TEST(DropDownPopup, AClickOnAControlInsideThePopupKeepsItOpen)
{
    struct Case {
        const char* what;
        std::function<QPoint(QListWidget*)> at;  // in the list's coordinates
    };
    const Case cases[] = {
        {"an item of the list", [](QListWidget* l) { return l->viewport()->mapTo(l, l->visualItemRect(l->item(2)).center()); }},
        {"the empty part of the list", [](QListWidget* l) { return l->viewport()->mapTo(l, l->viewport()->rect().bottomLeft() + QPoint(5, -3)); }},
        {"the scroll bar", [](QListWidget* l) { return l->verticalScrollBar()->mapTo(l, l->verticalScrollBar()->rect().center()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DropDownWindow w;
        w.edit->SetTextValue(QStringLiteral("v"));
        QStringList events;
        w.edit->OnDropUp = [&](TObject*, bool cancelled) { events << (cancelled ? "cancelled" : "kept"); };
        w.edit->OnExit = [&](TObject*) { events << "exit"; };
        w.edit->DropDownForm();
        if (QString(c.what).contains(QLatin1String("empty"))) {
            while (w.edit->list->count() > 3) delete w.edit->list->takeItem(3);
        }
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        QListWidget* list = w.edit->list;
        const QPoint at = list->mapTo(w.popup(), c.at(list));
        QTest::mouseClick(w.popup()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
        EXPECT_TRUE(w.open());
        EXPECT_TRUE(w.edit->DroppedDown());
        EXPECT_TRUE(events.isEmpty()) << events.join(", ").toStdString();
        // Enter closes it keeping the choice, and the focus is back in the edit.
        typeKey(Qt::Key_Return);
        EXPECT_FALSE(w.open());
        EXPECT_EQ(events, QStringList{"kept"});
        EXPECT_EQ(QApplication::focusWidget(), w.edit);
        w.edit->OnDropUp = nullptr;
        w.edit->OnExit = nullptr;
    }
}

// OnDropDown comes after the pop-up was sized and placed below (or above) its edit, before it is shown.
TEST(DropDownPopup, OnDropDownSeesThePopupPlaced)
{
    DropDownWindow w;
    QRect seen;
    bool visible = true;
    w.edit->OnDropDown = [&](TObject*, bool&) {
        seen = w.popup()->geometry();
        visible = w.popup()->isVisible();
    };
    w.edit->DropDownHeader().SetVisible(false);
    w.edit->DropDownFooter().SetVisible(false);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    const QPoint p = w.edit->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(seen, QRect(p.x(), p.y() + w.edit->height() - 1, 150, 122));
    EXPECT_FALSE(visible);
    typeKey(Qt::Key_Escape);
}

// Placing the content gives it its parent and place, and leaves its visibility to the kind.
TEST(DropDownPopup, ContentTheKindHidStaysHidden)
{
    DropDownWindow w;
    w.edit->OnBeforeDropDown = [&](TObject*) { w.edit->list->hide(); };
    w.edit->DropDownHeader().SetVisible(false);
    w.edit->DropDownFooter().SetVisible(false);
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    EXPECT_FALSE(w.edit->list->isVisible());
    EXPECT_EQ(w.popup()->width(), w.edit->width()) << "sized without the hidden content";
    EXPECT_EQ(w.popup()->ScrollBox(), nullptr);
    w.edit->HideDropDown(false);
    // Shown again by the kind, it is placed in the client area.
    w.edit->OnBeforeDropDown = [&](TObject*) { w.edit->list->show(); };
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    EXPECT_TRUE(w.edit->list->isVisible());
    EXPECT_EQ(w.edit->list->parentWidget(), w.popup());
    w.edit->HideDropDown(false);
}

// A window the pop-up owns (a dialog a handler of the content opens) is part of it: the activation or a
// click going there does not close the pop-up.
TEST(DropDownPopup, AWindowOwnedByThePopupDoesNotCloseIt)
{
    DropDownWindow w;
    int ups = 0;
    w.edit->OnDropUp = [&](TObject*, bool) { ++ups; };
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    auto* dialog = new QDialog(w.popup());
    dialog->setGeometry(w.popup()->geometry().translated(w.popup()->width() + 50, 0));
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    int okClicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++okClicks; });
    dialog->show();
    dialog->activateWindow();
    (void)QTest::qWaitForWindowExposed(dialog);
    QApplication::processEvents();
    EXPECT_TRUE(w.open());
    clickOn(ok);
    EXPECT_TRUE(w.open());
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(okClicks, 1) << "the click is the dialog's";
    dialog->close();
    delete dialog;
    QApplication::processEvents();
    // Outside both, the next click closes it as usual.
    clickAt(&w.window, QPoint(250, 100));
    EXPECT_FALSE(w.open());
    EXPECT_EQ(ups, 1);
}

// Enter moving on like Tab takes the focus to the next control and leaves the open pop-up open.
TEST(DropDownPopup, EnterMovingOnLikeTabLeavesThePopupOpen)
{
    DropDownWindow w;
    auto* next = new QLineEdit(&w.window);
    next->move(20, 60);
    next->show();
    w.edit->SetReturnIsTab(true);
    w.edit->SetTextValue(QStringLiteral("v"));
    int ups = 0;
    w.edit->OnDropUp = [&](TObject*, bool) { ++ups; };
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    QTest::keyClick(w.popup()->windowHandle(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(w.open());
    EXPECT_TRUE(w.edit->DroppedDown());
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(QApplication::focusWidget(), next);
    w.edit->HideDropDown(false);
}

}  // namespace

namespace {

// At the edges of the screen: above once the edit's top plus the pop-up's height reaches the screen height,
// pulled back from the right edge, and left alone elsewhere.
TEST(DropDownOnAScreen, ThePopupOpensByTheScreenHeightAndMeetsTheRightEdge)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const int h = 300;
    struct Case {
        const char* what;
        QPoint window;  // where the window with the edit goes, relative to the area; the edit is at (20, 80)
        TDropPosition pos;
        bool above;
        bool pulled;  // its right edge meets the work area's
    };
    const int justBelow = screen.height() - h - 1 - 80;  // the edit's top plus the height one short of it
    const Case cases[] = {
        {"top left", {0, 0}, dpAuto, false, false},
        {"top right", {area.width() - 240, 0}, dpAuto, false, true},
        {"bottom left", {0, area.height() - 140}, dpAuto, true, false},
        {"one pixel short of the screen height: below, leaving the screen", {0, justBelow}, dpAuto, false, false},
        {"dpUp at the top: above, off the screen", {0, 0}, dpUp, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setGeometry(QRect(area.topLeft() + c.window, QSize(240, 120)));
        auto* edit = new TTestDropDown(&window);
        edit->setGeometry(20, 80, 200, 21);
        edit->SetDropDownWidth(400);
        edit->SetDropDownHeight(h);
        edit->SetDropPosition(c.pos);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        edit->ShowDropDown();
        ASSERT_TRUE(edit->DroppedDown());
        TDropDownForm* form = edit->ExistingDropDownForm();
        QTest::qWait(20);
        const QRect e(edit->mapToGlobal(QPoint(0, 0)), edit->size());
        const int left = c.pulled ? area.right() + 1 - 400 : e.left();
        const int top = c.above ? e.top() - h : e.bottom();
        EXPECT_EQ(form->geometry(), QRect(left, top, 400, h));
        EXPECT_EQ(QApplication::focusWidget(), edit) << "the edit keeps the focus";
        edit->HideDropDown(false);
    }
}

// The size the user gave the pop-up and the kind's AdaptDropDownHeight come after the placement: above the
// edit the pop-up keeps the top its computed height gave it.
TEST(DropDownOnAScreen, TheUsersSizeAndTheAdaptedHeightDoNotMoveThePopup)
{
    DropDownWindow w;
    w.edit->DropDownHeader().SetVisible(false);
    w.edit->DropDownFooter().SetVisible(false);
    w.edit->SetDropPosition(dpUp);
    const QPoint p = w.edit->mapToGlobal(QPoint(0, 0));
    w.edit->adaptTo = 70;
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.popup()->geometry(), QRect(p.x(), p.y() - 122, 150, 70));
    w.edit->HideDropDown(false);
    w.edit->adaptTo = -1;
    w.edit->list->resize(150, 60);
    w.edit->ShowDropDown();  // opens at the user's size, 150 x 70, placed by the computed 62
    EXPECT_EQ(w.popup()->geometry(), QRect(p.x(), p.y() - 62, 150, 70));
    w.edit->HideDropDown(false);
}

// A handler of OnDropDown may move or size the pop-up: it opens where the handler left it, its right edge
// pulled back into the work area by the width it has then.
TEST(DropDownOnAScreen, OnDropDownMovesAndSizesThePopup)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QRect set;     // what the handler gives the pop-up
        QRect opens;   // where it opens
    };
    const QPoint a = area.topLeft();
    const Case cases[] = {
        {"moved", QRect(a + QPoint(40, 300), QSize(150, 122)), QRect(a + QPoint(40, 300), QSize(150, 122))},
        {"widened past the right edge", QRect(a + QPoint(area.width() - 300, 50), QSize(500, 122)),
         QRect(QPoint(area.right() + 1 - 500, a.y() + 50), QSize(500, 122))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DropDownWindow w;
        w.edit->DropDownHeader().SetVisible(false);
        w.edit->DropDownFooter().SetVisible(false);
        w.edit->OnDropDown = [&](TObject*, bool&) { w.popup()->setGeometry(c.set); };
        w.edit->ShowDropDown();
        ASSERT_TRUE(w.open());
        EXPECT_EQ(w.popup()->geometry(), c.opens);
        w.edit->HideDropDown(false);
    }
}

// ---- The image list going away -----------------------------------------------------------------------------

TEST(DropDownImages, ALostImageListLeavesTheDropDownAndItsPopupWithoutOne)
{
    for (const bool openFirst : {false, true}) {
        SCOPED_TRACE(openFirst ? "the pop-up open" : "the pop-up closed");
        DropDownWindow w;
        w.edit->DropDownHeader().SetVisible(true);
        w.edit->DropDownHeader().Buttons().Add().SetImageIndex(0);
        w.edit->DropDownFooter().SetVisible(true);
        w.edit->DropDownFooter().Buttons().Add().SetImageIndex(0);
        auto images = std::make_unique<TImageList>(16, 16);
        TBitmap red;
        red.SetSize(16, 16);
        red.Canvas().Brush().SetColor(0x0000FF);
        red.Canvas().FillRect(TRect{0, 0, 16, 16});
        images->Add(red);
        w.edit->SetImages(images.get());
        if (openFirst) {
            typeKey(Qt::Key_F4);
            ASSERT_TRUE(w.open());
        }
        images.reset();
        EXPECT_EQ(w.edit->Images(), nullptr);
        if (!w.open()) typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        // The bars and their buttons paint without the list.
        const QImage shot = w.popup()->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        testsupport::RenderToPng(w.popup(), openFirst ? "dropdown_images_lost_open" : "dropdown_images_lost");
        typeKey(Qt::Key_Escape);
        EXPECT_FALSE(w.open());
    }
}

// A new list is only stored: the bars of an open pop-up take it at the next opening.
TEST(DropDownImages, ANewListReachesTheBarsAtTheNextOpening)
{
    DropDownWindow w;
    w.edit->DropDownHeader().SetVisible(true);
    w.edit->DropDownFooter().SetVisible(true);
    TImageList first(16, 16), second(16, 16);
    w.edit->SetImages(&first);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    ASSERT_EQ(w.popup()->Header()->Images(), &first);
    w.edit->SetImages(&second);
    EXPECT_EQ(w.edit->Images(), &second);
    EXPECT_EQ(w.popup()->Header()->Images(), &first);
    EXPECT_EQ(w.popup()->Footer()->Images(), &first);
    typeKey(Qt::Key_Escape);
    ASSERT_FALSE(w.open());
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.popup()->Header()->Images(), &second);
    EXPECT_EQ(w.popup()->Footer()->Images(), &second);
    typeKey(Qt::Key_Escape);
}

// ---- A footer drawn by its owner ---------------------------------------------------------------------------

TEST(DropDownFooterOwnerDrawn, TheOpenPopupsFooterShowsOnlyTheOwnersDrawing)
{
    DropDownWindow w;
    w.edit->DropDownFooter().SetVisible(true);
    w.edit->DropDownFooter().SetCaption("Footer");
    int calls = 0;
    w.edit->OnDrawFooter = [&](TObject*, TCanvas& c, const TRect& r) {
        ++calls;
        c.Brush().SetColor(0x00FF00);
        c.FillRect(r);
    };
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TAdvFooter* footer = w.popup()->Footer();
    ASSERT_NE(footer, nullptr);
    ASSERT_TRUE(footer->ShowsSizeGrip());
    const QImage shot = footer->grab().toImage();
    testsupport::RenderToPng(w.popup(), "dropdown_footer_owner_drawn");
    EXPECT_GT(calls, 0);
    int other = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) != 0x00FF00) ++other;
    EXPECT_EQ(other, 0) << "the grip (or anything else) painted over the owner's drawing";
    typeKey(Qt::Key_Escape);
}

}  // namespace

namespace {

// A key the content control leaves (the list does nothing with F5) reaches the edit once: through the
// control's hand-over, not a second time through the form the key goes on to.
TEST(DropDownPopup, AKeyTheContentLeavesReachesTheEditOnce)
{
    DropDownWindow w;
    w.edit->focusList = true;
    int downs = 0, ups = 0;
    w.edit->OnKeyDown = [&](TObject*, int& Key, Qt::KeyboardModifiers) { downs += Key == Qt::Key_F5; };
    w.edit->OnKeyUp = [&](TObject*, int& Key, Qt::KeyboardModifiers) { ups += Key == Qt::Key_F5; };
    typeKey(Qt::Key_F4);
    ASSERT_EQ(w.popup()->focusWidget(), w.edit->list);
    typeKey(Qt::Key_F5);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(w.open());
    // Keys sent to the form itself (nothing focused in it) are handed on as before.
    w.edit->list->setFocusPolicy(Qt::NoFocus);
    w.edit->list->clearFocus();
    QTest::keyClick(w.popup(), Qt::Key_F5);
    QApplication::processEvents();
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
}

// The bottom-right 10 x 10 pixels of a sizeable form show the sizing cursor; elsewhere the form's own.
TEST(DropDownPopup, TheSizeableCornerShowsTheSizingCursor)
{
    DropDownWindow w;
    w.edit->DropDownHeader().SetVisible(false);
    w.edit->DropDownFooter().SetVisible(false);
    w.edit->SetDropDownBorderWidth(12);
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    TDropDownForm* f = w.popup();
    f->SetSizeable(true);
    const QPoint corner(f->width() - 5, f->height() - 5);
    ASSERT_EQ(f->childAt(corner), nullptr);
    QTest::mouseMove(f->windowHandle(), corner);
    QApplication::processEvents();
    EXPECT_EQ(f->cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mouseMove(f->windowHandle(), QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(f->cursor().shape(), Qt::ArrowCursor);
    // Not sizeable: the corner is no sizing handle.
    f->SetSizeable(false);
    QTest::mouseMove(f->windowHandle(), corner);
    QApplication::processEvents();
    EXPECT_EQ(f->cursor().shape(), Qt::ArrowCursor);
    w.edit->HideDropDown(false);
}

}  // namespace
