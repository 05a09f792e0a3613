// What the push button takes from the base control: the parent's font and colour, and the focus, key and
// mouse events a program hooks.
#include "controls/foundation/LbButton.h"

#include "common/TestSupport.h"
#include "platform/Forms.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 5000));
}

QFont verdana15Bold()
{
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(15);
    f.setBold(true);
    return f;
}

// Columns of the face that hold dark caption ink (the face itself is light).
int inkWidth(TLbButton& b)
{
    TBitmap bmp;
    b.PaintTo(bmp);
    int l = 1000, r = -1;
    for (int y = 3; y < b.Height() - 3; ++y)
        for (int x = 3; x < b.Width() - 3; ++x)
            if ((bmp.Pixel(x, y) & 0xFF) < 0x60) {
                l = std::min(l, x);
                r = std::max(r, x);
            }
    return r < 0 ? 0 : r - l + 1;
}

void programLook(TLbButton& b)
{
    b.SetStyle(bsEncarta);
    b.SetColor(0xEDF7F8);
    b.SetColorWhenDown(0x0080FF);
    b.SetHotTrackColor(clYellow);
    b.SetLightColor(clGray);
    b.SetShadowColor(clGray);
}

}  // namespace

// On a Verdana form the caption is drawn in the form's font; a font of its own turns ParentFont off, and
// turning it on again follows the parent once more, in the button's own font colour.
TEST(LbButtonParentFont, TheCaptionTakesTheFormsFontUntilItHasItsOwn)
{
    TForm form;
    form.resize(260, 90);
    form.setFont(verdana15Bold());
    auto* btn = new TLbButton(&form);
    btn->SetBounds(10, 10, 140, 30);
    programLook(*btn);
    btn->SetCaption(QStringLiteral("Weiter"));
    auto* own = new TLbButton(&form);
    own->SetBounds(10, 50, 140, 30);
    programLook(*own);
    own->SetCaption(QStringLiteral("Weiter"));
    own->SetFont(TFont());

    EXPECT_TRUE(btn->ParentFont());
    EXPECT_EQ(btn->Font().Name(), QStringLiteral("Verdana"));
    EXPECT_EQ(btn->Font().Height(), -15);
    EXPECT_TRUE(btn->Font().Style().Contains(fsBold));
    EXPECT_FALSE(own->ParentFont()) << "setting a font turns ParentFont off";
    EXPECT_EQ(own->Font().Name(), QStringLiteral("Tahoma"));
    EXPECT_GT(inkWidth(*btn), inkWidth(*own) + 5) << "the caption is drawn in the form's larger bold font";

    showActive(form);
    const QString png = testsupport::RenderToPng(&form, QStringLiteral("lbbutton_parent_font_verdana"));
    EXPECT_TRUE(QFileInfo::exists(png));

    TFont red;
    red.SetColor(clRed);
    own->SetFont(red);
    own->SetParentFont(true);
    EXPECT_EQ(own->Font().Name(), QStringLiteral("Verdana"));
    EXPECT_EQ(own->Font().Color(), clRed) << "the parent's font in the button's own colour";

    // A button without a parent keeps its own font.
    TLbButton alone;
    EXPECT_EQ(alone.Font().Name(), QStringLiteral("Tahoma"));
}

// ParentColor is off once the constructor set the colour; on, the face takes the parent's background.
TEST(LbButtonParentColor, TheFaceTakesTheParentsColourWhileOn)
{
    TForm form;
    form.resize(200, 60);
    QPalette pal = form.palette();
    pal.setColor(QPalette::Window, QColor(0x20, 0x40, 0x80));
    form.setPalette(pal);
    auto* btn = new TLbButton(&form);
    btn->SetBounds(10, 10, 100, 23);
    EXPECT_FALSE(btn->ParentColor());
    EXPECT_EQ(btn->Color(), clBtnFace);

    btn->SetParentColor(true);
    EXPECT_EQ(btn->Color(), 0x804020u);
    TBitmap bmp;
    btn->PaintTo(bmp);
    EXPECT_EQ(bmp.Pixel(50, 12), 0x804020u);

    btn->SetColor(clYellow);
    EXPECT_FALSE(btn->ParentColor()) << "a colour of its own turns ParentColor off";
    EXPECT_EQ(btn->Color(), clYellow);
}

// The mouse events report the button, the mouse button, the shift state and client coordinates; the
// button's own press and click still happen.
TEST(LbButtonBaseEvents, MouseDownMoveAndUpReachTheProgram)
{
    TForm form;
    form.resize(200, 80);
    auto* btn = new TLbButton(&form);
    btn->SetBounds(10, 10, 100, 23);
    showActive(form);
    QStringList log;
    btn->OnMouseDown = [&](TObject* s, TMouseButton b, Qt::KeyboardModifiers sh, int x, int y) {
        log << QStringLiteral("down %1 %2 %3,%4 %5").arg(b).arg(sh.testFlag(Qt::ShiftModifier)).arg(x).arg(y).arg(s == btn);
    };
    btn->OnMouseMove = [&](TObject* s, Qt::KeyboardModifiers, int x, int y) {
        log << QStringLiteral("move %1,%2 %3").arg(x).arg(y).arg(s == btn);
    };
    btn->OnMouseUp = [&](TObject*, TMouseButton b, Qt::KeyboardModifiers, int x, int y) {
        log << QStringLiteral("up %1 %2,%3").arg(b).arg(x).arg(y);
    };
    int clicks = 0;
    btn->OnClick = [&](TObject*) { ++clicks; };

    QTest::mousePress(btn, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 8));
    EXPECT_TRUE(btn->Down());
    QTest::mouseMove(btn, QPoint(30, 12));
    QTest::mouseRelease(btn, Qt::LeftButton, Qt::NoModifier, QPoint(30, 12));
    QTest::mouseClick(btn, Qt::RightButton, Qt::NoModifier, QPoint(2, 3));
    EXPECT_EQ(log, (QStringList{QStringLiteral("down %1 1 7,8 1").arg(mbLeft), QStringLiteral("move 30,12 1"),
                                QStringLiteral("up %1 30,12").arg(mbLeft), QStringLiteral("down %1 0 2,3 1").arg(mbRight),
                                QStringLiteral("up %1 2,3").arg(mbRight)}));
    EXPECT_EQ(clicks, 1) << "the right button does not click";
}

// Key events come before the button's own handling: a program that sets the key to 0 keeps Space from
// pressing the button; OnKeyPress gets the character.
TEST(LbButtonBaseEvents, KeyEventsComeFirstAndCanTakeTheKey)
{
    TForm form;
    form.resize(200, 80);
    auto* btn = new TLbButton(&form);
    btn->SetBounds(10, 10, 100, 23);
    showActive(form);
    btn->SetFocus();
    QStringList log;
    bool swallow = false;
    btn->OnKeyDown = [&](TObject*, int& Key, TShiftState) {
        log << QStringLiteral("down %1").arg(Key);
        if (swallow) Key = 0;
    };
    btn->OnKeyPress = [&](TObject*, QChar& Key) { log << QStringLiteral("press %1").arg(Key); };
    btn->OnKeyUp = [&](TObject*, int& Key, TShiftState) {
        log << QStringLiteral("up %1").arg(Key);
        if (swallow) Key = 0;
    };
    int clicks = 0;
    btn->OnClick = [&](TObject*) { ++clicks; };

    QTest::keyClick(btn, Qt::Key_A);
    QTest::keyClick(btn, Qt::Key_Space);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (QStringList{QStringLiteral("down %1").arg(Qt::Key_A), QStringLiteral("press a"), QStringLiteral("up %1").arg(Qt::Key_A),
                                QStringLiteral("down %1").arg(Qt::Key_Space), QStringLiteral("press  "),
                                QStringLiteral("up %1").arg(Qt::Key_Space)}));

    swallow = true;
    log.clear();
    QTest::keyClick(btn, Qt::Key_Space);
    EXPECT_EQ(clicks, 1) << "a key taken by the program does not press the button";
    EXPECT_FALSE(btn->Down());
    EXPECT_EQ(log, (QStringList{QStringLiteral("down %1").arg(Qt::Key_Space), QStringLiteral("up %1").arg(Qt::Key_Space)}));
}

// OnEnter and OnExit follow the focus moving between the window's controls.
TEST(LbButtonBaseEvents, EnterAndExitFollowTheFocus)
{
    TForm form;
    form.resize(260, 80);
    auto* first = new TLbButton(&form);
    first->SetBounds(10, 10, 100, 23);
    auto* second = new TLbButton(&form);
    second->SetBounds(120, 10, 100, 23);
    QStringList log;
    for (TLbButton* b : {first, second}) {
        const QString n = b == first ? QStringLiteral("first") : QStringLiteral("second");
        b->OnEnter = [&log, n](TObject*) { log << n + QStringLiteral(" enter"); };
        b->OnExit = [&log, n](TObject*) { log << n + QStringLiteral(" exit"); };
    }
    showActive(form);
    // Shown, the window gives its first control the focus: that control is entered.
    ASSERT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(log, (QStringList{QStringLiteral("first enter"), QStringLiteral("first exit"), QStringLiteral("second enter"),
                                QStringLiteral("second exit"), QStringLiteral("first enter")}));

    // The window losing and regaining the activation leaves and re-enters nothing.
    log.clear();
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(first, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(first, &in);
    EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char(',')).toStdString();
}
