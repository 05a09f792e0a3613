// The push button's overridable steps reached from every input path, the order of press, focus and key
// events, the plain-letter accelerator, the colour preset's font, and what the button has of its base
// control: alignment, anchors, hints, tab order and dragging.
#include "controls/foundation/LbButton.h"

#include "common/TestSupport.h"
#include "platform/Forms.h"
#include "platform/EditCtrls.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 5000));
}

// A descendant that counts what reaches its own steps.
class CountingButton : public TLbButton {
public:
    using TLbButton::TLbButton;
    int clicks = 0;
    int enabledWrites = 0;
    QString chars;
    void Click() override
    {
        ++clicks;
        TLbButton::Click();
    }
    void SetEnabled(bool Value) override
    {
        ++enabledWrites;
        TLbButton::SetEnabled(Value);
    }
    bool DialogChar(QChar ch) override
    {
        chars += ch;
        return TLbButton::DialogChar(ch);
    }
};

struct ButtonOnForm : ::testing::Test {
    TForm form;
    CountingButton* btn = nullptr;
    int onClick = 0;
    void SetUp() override
    {
        form.resize(320, 200);
        btn = new CountingButton(&form);
        btn->SetBounds(10, 10, 100, 23);
        btn->OnClick = [this](TObject*) { ++onClick; };
    }
};

}  // namespace

// Mouse, keys, the accelerator and the dialog keys all go through the descendant's Click; an action's
// enabled state goes through its SetEnabled.
TEST_F(ButtonOnForm, EveryInputPathReachesTheDescendantsSteps)
{
    showActive(form);
    QTest::mouseClick(btn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(btn->clicks, 1);
    QTest::keyClick(btn, Qt::Key_Space);
    EXPECT_EQ(btn->clicks, 2);
    btn->SetCaption(QStringLiteral("&Next"));
    QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(btn->clicks, 3);
    EXPECT_EQ(btn->chars.toUpper(), QStringLiteral("N"));
    btn->SetDefault(true);
    auto* edit = new TEdit(&form);
    edit->show();
    edit->setFocus();
    EXPECT_TRUE(btn->DialogKey(Qt::Key_Return, {}));
    EXPECT_EQ(btn->clicks, 4);
    EXPECT_EQ(onClick, 4);

    TAction action;
    btn->SetAction(&action);
    const int writes = btn->enabledWrites;
    action.SetEnabled(false);
    EXPECT_GT(btn->enabledWrites, writes);
    EXPECT_FALSE(btn->Enabled());
}

// With the focus on the button a plain letter is its accelerator: "N" clicks "&Next"; another letter does
// nothing, and a letter OnKeyPress takes (sets to 0) never reaches the test.
TEST_F(ButtonOnForm, APlainLetterOnTheFocusedButtonIsItsAccelerator)
{
    btn->SetCaption(QStringLiteral("&Next"));
    showActive(form);
    btn->SetFocus();
    QTest::keyClick(btn, Qt::Key_X);
    EXPECT_EQ(onClick, 0);
    QTest::keyClick(btn, Qt::Key_N);
    EXPECT_EQ(onClick, 1);
    QTest::keyClick(btn, Qt::Key_N, Qt::ShiftModifier);
    EXPECT_EQ(onClick, 2);
    btn->OnKeyPress = [](TObject*, QChar& Key) { Key = QChar(); };
    QTest::keyClick(btn, Qt::Key_N);
    EXPECT_EQ(onClick, 2);
}

// OnKeyPress comes after the key pressed the button.
TEST_F(ButtonOnForm, OnKeyPressSeesTheButtonPressed)
{
    showActive(form);
    btn->SetFocus();
    QStringList log;
    btn->OnKeyPress = [&](TObject*, QChar& Key) { log << QStringLiteral("%1 %2").arg(Key).arg(btn->Down()); };
    QTest::keyPress(btn, Qt::Key_Space);
    QTest::keyRelease(btn, Qt::Key_Space);
    EXPECT_EQ(log, QStringList{QStringLiteral("  1")});
    EXPECT_EQ(onClick, 1);
}

// Only a left press takes the focus, and only after OnMouseDown has run.
TEST_F(ButtonOnForm, OnlyALeftPressTakesTheFocusAfterOnMouseDown)
{
    auto* edit = new TEdit(&form);
    edit->SetBounds(10, 60, 100, 23);
    showActive(form);
    edit->setFocus();
    QStringList log;
    btn->OnMouseDown = [&](TObject*, TMouseButton b, Qt::KeyboardModifiers, int, int) {
        log << QStringLiteral("down %1 focused %2").arg(b).arg(btn->Focused());
    };
    QTest::mousePress(btn, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(btn, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(edit->hasFocus()) << "a right press leaves the focus where it was";
    QTest::mousePress(btn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(btn->Focused());
    QTest::mouseRelease(btn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(log, (QStringList{QStringLiteral("down %1 focused 0").arg(mbRight),
                                QStringLiteral("down %1 focused 0").arg(mbLeft)}));
    // Tab still reaches a button with TabStop, and not one without.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(btn->Focused());
    btn->SetTabStop(false);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_FALSE(btn->Focused());
}

// A colour preset writes the font colour, which makes the font the button's own: the parent's face and size
// are kept, a later parent font no longer reaches it.
TEST(LbButtonColorStyleFont, APresetTurnsParentFontOff)
{
    TForm form;
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(15);
    form.setFont(f);
    auto* b = new TLbButton(&form);
    ASSERT_TRUE(b->ParentFont());
    b->SetColorStyle(lcsGold);
    EXPECT_FALSE(b->ParentFont());
    EXPECT_EQ(b->Font().Color(), 0x000000u);
    EXPECT_EQ(b->Font().Name(), QStringLiteral("Verdana"));
    QFont g(QStringLiteral("Courier New"));
    g.setPixelSize(20);
    form.setFont(g);
    EXPECT_EQ(b->Font().Name(), QStringLiteral("Verdana"));
}

// Align and Anchors place the button in its parent as the parent's size changes.
TEST(LbButtonLayoutInParent, AlignAndAnchors)
{
    QWidget parent;
    parent.resize(300, 200);
    parent.show();  // a shown parent gets its resizes at once
    auto* top = new TLbButton(&parent);
    auto* client = new TLbButton(&parent);
    auto* anchored = new TLbButton(&parent);
    EXPECT_EQ(top->Align(), alNone);
    EXPECT_EQ(top->Anchors(), (TAnchors{akLeft, akTop}));
    top->SetAlign(alTop);
    client->SetAlign(alClient);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 300, 23));
    EXPECT_EQ(client->geometry(), QRect(0, 23, 300, 177));

    anchored->SetBounds(200, 150, 60, 20);
    anchored->SetAnchors({akRight, akBottom});
    parent.resize(400, 250);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 400, 23));
    EXPECT_EQ(client->geometry(), QRect(0, 23, 400, 227));
    EXPECT_EQ(anchored->geometry(), QRect(300, 200, 60, 20));
    anchored->SetAnchors({akLeft, akTop, akRight});
    parent.resize(420, 250);
    EXPECT_EQ(anchored->geometry(), QRect(300, 200, 80, 20));
}

// ShowHint decides whether the hint shows; ParentShowHint takes the parent's, and writing ShowHint turns it
// off. The tab order is the place among the parent's controls.
TEST(LbButtonHintsAndTabOrder, ShowHintParentShowHintTabOrder)
{
    TForm form;
    form.resize(300, 200);
    auto* outer = new TLbButton(&form);
    auto* inner = new TLbButton(outer);
    EXPECT_TRUE(inner->ParentShowHint());
    outer->SetShowHint(false);
    EXPECT_FALSE(outer->ParentShowHint());
    EXPECT_FALSE(inner->ShowHint()) << "takes the parent's";
    outer->SetShowHint(true);
    EXPECT_TRUE(inner->ShowHint());
    inner->SetShowHint(false);
    EXPECT_FALSE(inner->ParentShowHint());
    EXPECT_FALSE(inner->ShowHint());

    inner->SetHint(QStringLiteral("Weiter"));
    showActive(form);
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), inner->mapToGlobal(QPoint(2, 2)));
    EXPECT_TRUE(QApplication::sendEvent(inner, &help)) << "the button takes the hint request and shows nothing";

    auto* a = new TLbButton(&form);
    auto* b = new TLbButton(&form);
    auto* c = new TLbButton(&form);
    const int base = a->TabOrder();
    EXPECT_EQ(b->TabOrder(), base + 1);
    c->SetTabOrder(base);
    EXPECT_EQ(c->TabOrder(), base);
    EXPECT_EQ(a->TabOrder(), base + 1);
    EXPECT_EQ(b->TabOrder(), base + 2);
    c->SetTabOrder(1000);
    EXPECT_EQ(c->TabOrder(), base + 2);
    TLbButton orphan;
    EXPECT_EQ(orphan.TabOrder(), -1);
}

// A drop target answers OnDragOver and OnDragDrop with the source; an automatic drag takes the left press
// (no click) and runs OnStartDrag and OnEndDrag.
TEST_F(ButtonOnForm, DragPropertiesAndEvents)
{
    EXPECT_EQ(btn->DragMode(), dmManual);
    EXPECT_EQ(btn->DragKind(), dkDrag);
    EXPECT_EQ(btn->DragCursor(), -12);
    QStringList log;
    btn->OnDragOver = [&](TObject* s, TObject* src, int x, int y, TDragState st, bool& accept) {
        log << QStringLiteral("over %1 %2 %3,%4 %5").arg(s == btn).arg(src == nullptr).arg(x).arg(y).arg(st);
        accept = x < 50;
    };
    btn->OnDragDrop = [&](TObject* s, TObject* src, int x, int y) {
        log << QStringLiteral("drop %1 %2 %3,%4").arg(s == btn).arg(src == nullptr).arg(x).arg(y);
    };
    showActive(form);
    QMimeData data;
    // What the window system gives while something from outside the program is dragged: no source.
    QDragEnterEvent enter(QPoint(10, 5), Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(btn, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(QPoint(70, 6), Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(btn, &move);
    EXPECT_FALSE(move.isAccepted());
    QDropEvent drop(QPointF(11, 7), Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(btn, &drop);
    EXPECT_EQ(log, (QStringList{QStringLiteral("over 1 1 10,5 %1").arg(dsDragEnter),
                                QStringLiteral("over 1 1 70,6 %1").arg(dsDragMove), QStringLiteral("drop 1 1 11,7")}));

    log.clear();
    btn->SetDragMode(dmAutomatic);
    btn->OnStartDrag = [&](TObject* s, TObject*& obj) {
        log << QStringLiteral("start %1 %2").arg(s == btn).arg(obj == nullptr);
    };
    btn->OnEndDrag = [&](TObject* s, TObject* target, int, int) {
        log << QStringLiteral("end %1 %2").arg(s == btn).arg(target == nullptr);
    };
    QTest::mouseClick(btn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(log, (QStringList{QStringLiteral("start 1 1"), QStringLiteral("end 1 1")}));
    EXPECT_EQ(onClick, 0) << "the drag took the press";
    EXPECT_FALSE(btn->Down());
}
