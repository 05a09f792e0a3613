// The calculator's key pad: its 28 keys, their layout and hit testing, and clicks by the mouse.
#include "controls/dropdown/AdvCalculator_keypad.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QTest>

namespace {

int indexOf(TCustomButtonPanel& p, const QString& caption)
{
    for (int i = 0; i < p.Buttons().Count(); ++i)
        if (p.Buttons().Items(i).Caption() == caption && p.Buttons().Items(i).Name() != "BTN_ON") return i;
    return -1;
}

TEST(KeyPad, HasTheCalculatorKeys)
{
    TCustomButtonPanel p;
    p.CreateCalculatorButtons();
    ASSERT_EQ(p.Buttons().Count(), 28);
    EXPECT_EQ(p.Buttons().Items(0).Name(), "BTN_ON");
    EXPECT_EQ(p.Buttons().Items(0).Tag(), ckOn);
    EXPECT_EQ(p.Buttons().Items(1).Name(), "BTN_BACK");
    EXPECT_EQ(p.Buttons().Items(27).Name(), "BTN_sqrt");
    EXPECT_TRUE(p.Buttons().Items(27).Special());
    EXPECT_EQ(p.Buttons().Items(15).Name(), "BTN_+/-");
    EXPECT_EQ(p.Buttons().Items(15).Tag(), ckSign);
    EXPECT_FALSE(p.Buttons().Items(15).Special());
    EXPECT_EQ(p.Buttons().Items(20).CaptionColor(), 0x80u);
    p.CreateCalculatorButtons();  // a second call adds nothing
    EXPECT_EQ(p.Buttons().Count(), 28);
    p.ResetButtons();
    EXPECT_EQ(p.Buttons().Count(), 28);
}

TEST(KeyPad, LaysTheKeysOutInThreeBlocks)
{
    TCustomButtonPanel p;
    p.resize(230, 150);
    p.CreateCalculatorButtons();
    // W = (214 - 8) / 6 = 34, H = (134 - 4) / 5 = 26; rows from 38 at a step of 25.
    TRect r;
    p.GetButtonRect(indexOf(p, "7"), r);
    EXPECT_EQ(r, Rect(46, 38, 80, 64));
    p.GetButtonRect(indexOf(p, "8"), r);
    EXPECT_EQ(r, Rect(79, 38, 113, 64));
    p.GetButtonRect(indexOf(p, "="), r);
    EXPECT_EQ(r, Rect(183, 113, 217, 139));
    p.GetButtonRect(0, r);
    EXPECT_EQ(r, Rect(8, 8, 42, 34));
    p.GetButtonRect(indexOf(p, "C"), r);
    EXPECT_EQ(r.Right, 217);  // the top row fills up to the right edge of the last column
    p.GetButtonRect(99, r);
    EXPECT_EQ(r, Rect(-1, -1, -1, -1));
    // the shared border pixel belongs to the key that comes first
    EXPECT_EQ(p.ButtonAtPos(79, 40), indexOf(p, "7"));
    EXPECT_EQ(p.ButtonAtPos(80, 40), indexOf(p, "8"));
    EXPECT_EQ(p.ButtonAtPos(2, 2), -1);
}

TEST(KeyPad, ACustomPadOrATinyOneHitsNoKey)
{
    TCustomButtonPanel custom;
    custom.SetButtonPanelType(plCustom);
    custom.Buttons().Add().SetCaption("x");
    custom.resize(200, 200);
    EXPECT_EQ(custom.ButtonAtPos(0, 0), -1);
    TCustomButtonPanel tiny;
    tiny.resize(10, 10);
    tiny.CreateCalculatorButtons();
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) EXPECT_EQ(tiny.ButtonAtPos(x, y), -1);
}

TEST(KeyPad, ReportsAClickOnlyWhenReleasedOverThePressedKey)
{
    TCustomButtonPanel p;
    p.resize(230, 150);
    p.CreateCalculatorButtons();
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    std::vector<int> clicks;
    p.OnButtonClick = [&](TObject*, int i) { clicks.push_back(i); };
    TRect five;
    p.GetButtonRect(indexOf(p, "5"), five);
    const QPoint c((five.Left + five.Right) / 2, (five.Top + five.Bottom) / 2);
    QTest::mouseMove(&p, c);
    EXPECT_EQ(p.ButtonHot(), indexOf(p, "5"));
    QTest::mouseClick(&p, Qt::LeftButton, {}, c);
    ASSERT_EQ(clicks, std::vector<int>({indexOf(p, "5")}));
    QTest::mousePress(&p, Qt::LeftButton, {}, c);
    EXPECT_EQ(p.ButtonDown(), indexOf(p, "5"));
    QTest::mouseRelease(&p, Qt::LeftButton, {}, QPoint(c.x() + 40, c.y()));
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(p.ButtonDown(), -1);
    testsupport::RenderToPng(&p, "calculator_keypad");
}

}  // namespace

namespace {

QImage keyImage(TCustomButtonPanel& p, int Index)
{
    TRect r;
    p.GetButtonRect(Index, r);
    return p.grab().toImage().copy(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

// Inside the key's border, which it shares with its neighbours (the hot key is drawn last, over them).
QImage keyFace(TCustomButtonPanel& p, int Index)
{
    TRect r;
    p.GetButtonRect(Index, r);
    return p.grab().toImage().copy(QRect(r.Left + 2, r.Top + 2, r.Width() - 4, r.Height() - 4));
}

}  // namespace

// A descendant's paint step is what the window's paint requests reach; calling the base draws the pad (a
// pad standing alone has a black frame).
TEST(KeyPad, ADescendantsPaintStepIsReached)
{
    struct OwnPaint : TCustomButtonPanel {
        using TCustomButtonPanel::TCustomButtonPanel;
        int painted = 0;
        void HandlePaint() override
        {
            ++painted;
            TCustomButtonPanel::HandlePaint();
        }
    };
    QWidget window;
    window.resize(260, 180);
    auto* p = new OwnPaint(&window);
    p->resize(230, 150);
    p->CreateCalculatorButtons();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return p->painted > 0; }));
    const int before = p->painted;
    p->update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return p->painted > before; }));
    EXPECT_EQ(p->grab().toImage().pixelColor(0, 0), QColor(0, 0, 0));
}

// The face shows the pad's state: a key of an enabled pad that is itself disabled keeps the normal face.
TEST(KeyPad, ADisabledKeyOfAnEnabledPadKeepsTheNormalFace)
{
    TCustomButtonPanel p;
    p.resize(230, 150);
    p.CreateCalculatorButtons();
    const int five = indexOf(p, "5");
    const QImage enabled = keyImage(p, five);
    p.Buttons().Items(five).SetEnabled(false);
    EXPECT_EQ(keyImage(p, five), enabled);
    p.setEnabled(false);
    EXPECT_NE(keyImage(p, five), enabled) << "a disabled pad draws its keys disabled";
}

// A disabled pad draws the pressed and the hot key as disabled as the others: the disabled state wins. The
// mouse comes through the window as the window system gives it.
TEST(KeyPad, ADisabledPadShowsNoPressedOrHotKey)
{
    TCustomButtonPanel p;
    p.resize(230, 150);
    p.CreateCalculatorButtons();
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    const int five = indexOf(p, "5"), six = indexOf(p, "6");
    TRect r5, r6;
    p.GetButtonRect(five, r5);
    p.GetButtonRect(six, r6);
    const QPoint c5((r5.Left + r5.Right) / 2, (r5.Top + r5.Bottom) / 2), c6((r6.Left + r6.Right) / 2, (r6.Top + r6.Bottom) / 2);
    // Disabled with the mouse over 6: 5 neither pressed nor hot.
    QTest::mouseMove(p.windowHandle(), c6);
    QApplication::processEvents();
    ASSERT_EQ(p.ButtonHot(), six);
    p.setEnabled(false);
    const QImage plainFive = keyFace(p, five);
    p.setEnabled(true);
    // Disabled while 5 is held down (and hot): 6 neither pressed nor hot.
    QTest::mousePress(p.windowHandle(), Qt::LeftButton, {}, c5);
    QApplication::processEvents();
    ASSERT_EQ(p.ButtonDown(), five);
    ASSERT_NE(keyFace(p, five), plainFive) << "pressed while enabled";
    p.setEnabled(false);
    EXPECT_EQ(keyFace(p, five), plainFive) << "the pressed key";
    const QImage plainSix = keyFace(p, six);
    p.setEnabled(true);
    QTest::mouseRelease(p.windowHandle(), Qt::LeftButton, {}, c5);
    // Disabled with 6 hot again.
    QTest::mouseMove(p.windowHandle(), c6);
    QApplication::processEvents();
    ASSERT_EQ(p.ButtonHot(), six);
    p.setEnabled(false);
    EXPECT_EQ(keyFace(p, six), plainSix) << "the hot key";
}

// The size that fits every key is measured in the pad's own font, not in the keys' look.
TEST(KeyPad, TheKeySizeIsMeasuredInThePadsFont)
{
    TCustomButtonPanel p;
    p.CreateCalculatorButtons();
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(10);
    p.setFont(f);
    TSize small;
    p.GetButtonSize(small);
    f.setPixelSize(30);
    p.setFont(f);
    TSize large;
    p.GetButtonSize(large);
    EXPECT_GT(large.cy - small.cy, 15);
    EXPECT_GT(large.cx, small.cx);
    // The widest caption and the offsets of 4 on each side.
    QFontMetrics m(f);
    int widest = 0;
    for (int i = 0; i < p.Buttons().Count(); ++i) widest = std::max(widest, m.horizontalAdvance(p.Buttons().Items(i).Caption()));
    EXPECT_NEAR(large.cx, widest + 8, 2);
}

namespace {

int reddish(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    return n;
}

}  // namespace

// An image-list image follows its key's enabled state: a disabled key draws it disabled (greyed), while a
// key's own picture is drawn as it is.
TEST(KeyPad, AnImageListImageIsDrawnDisabledOnADisabledKey)
{
    TImageList images(16, 16);
    TBitmap red;
    red.SetSize(16, 16);
    red.Canvas().Brush().SetColor(clRed);
    red.Canvas().FillRect(Rect(0, 0, 16, 16));
    images.Add(red);
    TCustomButtonPanel p;
    p.resize(230, 150);
    p.CreateCalculatorButtons();
    const int five = indexOf(p, "5");
    const QImage plain = keyImage(p, five);
    p.SetImages(&images);
    p.Buttons().Items(five).SetImageIndex(0);
    const QImage enabled = keyImage(p, five);
    EXPECT_GE(reddish(enabled), 200) << "the image as it is";
    p.Buttons().Items(five).SetEnabled(false);
    const QImage disabled = keyImage(p, five);
    EXPECT_EQ(reddish(disabled), 0) << "no longer in its own colour";
    EXPECT_NE(disabled, plain) << "yet drawn";
    testsupport::RenderToPng(&p, "calculator_keypad_disabled_image");

    TButtonItem& six = p.Buttons().Items(indexOf(p, "6"));
    six.SetImage(red);
    six.SetEnabled(false);
    EXPECT_GE(reddish(keyImage(p, indexOf(p, "6"))), 200) << "a picture is drawn as it is";
}

// The item colour style is stored with the pad (the calculator's look carries it along).
TEST(KeyPad, KeepsItsItemColorStyle)
{
    TCustomButtonPanel p;
    EXPECT_EQ(p.ItemColorStyle(), scCustom);
    p.SetItemColorStyle(scWindows7);
    EXPECT_EQ(p.ItemColorStyle(), scWindows7);
}

// A pad placed by itself shows its parent's colour round the keys until it is given a colour of its own.
TEST(KeyPad, TakesItsParentsColour)
{
    QWidget parent;
    parent.resize(300, 200);
    parent.setAutoFillBackground(true);
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, QColor(255, 0, 0));
    parent.setPalette(pal);
    auto* p = new TCustomButtonPanel(&parent);
    p->resize(230, 150);
    p->CreateCalculatorButtons();
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    EXPECT_TRUE(p->ParentColor());
    EXPECT_EQ(p->Color(), 0x0000FFu);
    EXPECT_EQ(p->grab().toImage().pixelColor(4, 4), QColor(255, 0, 0)) << "in the margin round the keys";
    p->SetColor(0xFF0000);
    EXPECT_FALSE(p->ParentColor());
    EXPECT_EQ(p->grab().toImage().pixelColor(4, 4), QColor(0, 0, 255));
}

// Assign carries every colour of the look, the shine and glow colours too.
TEST(KeyPad, AssignCopiesEveryColour)
{
    struct Case {
        const char* name;
        void (TButtonAppearance::*set)(TColor);
        TColor (TButtonAppearance::*get)() const;
    } cases[] = {
        {"BorderColor", &TButtonAppearance::SetBorderColor, &TButtonAppearance::BorderColor},
        {"ColorHotTo", &TButtonAppearance::SetColorHotTo, &TButtonAppearance::ColorHotTo},
        {"ShineColor", &TButtonAppearance::SetShineColor, &TButtonAppearance::ShineColor},
        {"GlowColorHot", &TButtonAppearance::SetGlowColorHot, &TButtonAppearance::GlowColorHot},
        {"GlowColorDown", &TButtonAppearance::SetGlowColorDown, &TButtonAppearance::GlowColorDown},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TButtonAppearance source, target;
        (source.*k.set)(0x123456);
        target.Assign(source);
        EXPECT_EQ((target.*k.get)(), 0x123456u);
    }
}

// The two text colours are colour setters of the look: a change is announced, an equal value is not.
TEST(KeyPad, TheTextColoursAnnounceAChange)
{
    struct Case {
        const char* name;
        void (TButtonAppearance::*set)(TColor);
        TColor same, other;
    } cases[] = {
        {"TextColor", &TButtonAppearance::SetTextColor, 0, 0xFF},
        {"SpecialTextColor", &TButtonAppearance::SetSpecialTextColor, 0x80, 0xFF00},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TButtonAppearance a;
        int changes = 0;
        TObject* sender = nullptr;
        a.OnChange = [&](TObject* Sender) {
            ++changes;
            sender = Sender;
        };
        (a.*k.set)(k.same);
        EXPECT_EQ(changes, 0);
        (a.*k.set)(k.other);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(sender, &a) << "the look raises its change as the sender";
    }
    TButtonAppearance source, target;
    source.SetTextColor(0xFF);
    source.SetSpecialTextColor(0xFF00);
    target.Assign(source);
    EXPECT_EQ(target.TextColor(), 0xFFu);
    EXPECT_EQ(target.SpecialTextColor(), 0xFF00u);
}
