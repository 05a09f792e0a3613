// The spin edit's text alignment, seen in the painted text, and its arrow pair as a control of its own: the
// focus it takes by Tab and by a press, its keys (Space, Up, Down) and the focus rectangle on its focused arrow.
#include "controls/grid_edit/AsgSpin.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <algorithm>

namespace {

// A shown window: a line edit before and after the control under test, so that Tab has somewhere to go.
class SpinWindow : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(320, 160);
        before = new QLineEdit(&win);
        before->setGeometry(10, 10, 80, 22);
    }
    void showAll()
    {
        after = new QLineEdit(&win);
        after->setGeometry(10, 120, 80, 22);
        win.show();
        win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        before->setFocus();
        QApplication::processEvents();
    }
    void key(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    QWidget win;
    QLineEdit* before = nullptr;
    QLineEdit* after = nullptr;
};

// The left- and rightmost columns of dark (text) pixels in the edit's text area, left of its arrows.
std::pair<int, int> inkColumns(TAsgSpinEdit& e)
{
    const QImage img = e.grab().toImage();
    int lo = img.width(), hi = -1;
    for (int y = 3; y < img.height() - 3; ++y)
        for (int x = 3; x < e.Button()->x() - 2; ++x)
            if (qGray(img.pixel(x, y)) < 110) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, hi};
}

struct AlignCase {
    const char* name;
    TEditAlign align;
};

class SpinAlign : public SpinWindow, public testing::WithParamInterface<AlignCase> {};

// The dotted rectangle's pixels: its top line, three pixels in from the arrow's edges, inverts every other
// face pixel (the row above it is plain face).
int focusDots(TAdvTimerSpeedButton* b)
{
    const QImage img = b->grab().toImage();
    int n = 0;
    for (int x = 4; x < b->width() - 4; ++x) n += img.pixel(x, 3) != img.pixel(x, 2);
    return n;
}

}  // namespace

TEST_P(SpinAlign, TheTextSitsWhereEditAlignPutsIt)
{
    auto* e = new TAsgSpinEdit(&win);
    e->setGeometry(100, 40, 200, 24);
    e->SetValue(42);
    showAll();
    e->SetEditAlign(GetParam().align);
    EXPECT_EQ(e->EditAlign(), GetParam().align);
    QApplication::processEvents();
    const auto [lo, hi] = inkColumns(*e);
    ASSERT_GE(hi, lo) << "the text is drawn";
    const int room = e->Button()->x();
    const int centre = (lo + hi) / 2;
    switch (GetParam().align) {
    case eaLeft: EXPECT_LT(lo, 12); break;
    case eaRight: EXPECT_GT(hi, room - 14) << "right, next to the arrows"; break;
    case eaCenter: EXPECT_NEAR(centre, room / 2, 8); break;
    }
    testsupport::RenderToPng(&win, QStringLiteral("spin_align_") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Alignments, SpinAlign,
                         testing::Values(AlignCase{"Left", eaLeft}, AlignCase{"Right", eaRight},
                                         AlignCase{"Center", eaCenter}),
                         [](const testing::TestParamInfo<AlignCase>& i) { return std::string(i.param.name); });

TEST_F(SpinWindow, WithATabStopThePairTakesTheFocusAndItsKeysClickTheArrows)
{
    auto* pair = new TAsgSpinButton(&win);
    pair->setGeometry(150, 40, 15, 30);
    pair->SetTabStop(true);
    QStringList clicks;
    pair->OnUpClick = [&](TObject*) { clicks << "up"; };
    pair->OnDownClick = [&](TObject*) { clicks << "down"; };
    showAll();
    ASSERT_EQ(focusDots(pair->UpButton()), 0) << "no rectangle without the focus";

    key(Qt::Key_Tab);
    ASSERT_TRUE(pair->hasFocus()) << "Tab reaches the pair";
    EXPECT_EQ(pair->FocusedButton(), pair->UpButton()) << "the up arrow first";
    EXPECT_TRUE(pair->UpButton()->FocusRect());
    EXPECT_GT(focusDots(pair->UpButton()), 0) << "the focus rectangle is drawn on it";
    EXPECT_EQ(focusDots(pair->DownButton()), 0);

    key(Qt::Key_Space);
    EXPECT_EQ(clicks, QStringList{"up"}) << "Space clicks the focused arrow";
    key(Qt::Key_Down);
    EXPECT_EQ(clicks, (QStringList{"up", "down"}));
    EXPECT_EQ(pair->FocusedButton(), pair->DownButton()) << "Down moves the focus to the down arrow";
    EXPECT_FALSE(pair->UpButton()->FocusRect());
    EXPECT_GT(focusDots(pair->DownButton()), 0);
    EXPECT_EQ(focusDots(pair->UpButton()), 0);
    key(Qt::Key_Space);
    key(Qt::Key_Up);
    EXPECT_EQ(clicks, (QStringList{"up", "down", "down", "up"}));
    EXPECT_TRUE(pair->hasFocus()) << "Up and Down stay in the pair";

    key(Qt::Key_Tab);
    EXPECT_FALSE(pair->hasFocus());
    EXPECT_FALSE(pair->UpButton()->FocusRect()) << "focus out takes the rectangle away";
    EXPECT_EQ(focusDots(pair->UpButton()), 0);

    // A press takes the focus and makes its arrow the focused one.
    QTest::mouseClick(pair->DownButton(), Qt::LeftButton, Qt::NoModifier, QPoint(7, 5));
    QApplication::processEvents();
    EXPECT_TRUE(pair->hasFocus());
    EXPECT_EQ(pair->FocusedButton(), pair->DownButton());
    EXPECT_TRUE(pair->DownButton()->FocusRect());
    EXPECT_EQ(clicks.back(), "down");
    testsupport::RenderToPng(&win, "spin_pair_focused");
}

TEST_F(SpinWindow, WithoutATabStopThePairTakesNoFocusAndAPressFocusesItsFocusControl)
{
    auto* pair = new TAsgSpinButton(&win);
    pair->setGeometry(150, 40, 15, 30);
    auto* target = new QLineEdit(&win);
    target->setGeometry(180, 40, 80, 22);
    pair->SetFocusControl(target);
    int ups = 0;
    pair->OnUpClick = [&](TObject*) { ++ups; };
    showAll();
    key(Qt::Key_Tab);
    EXPECT_FALSE(pair->hasFocus()) << "Tab passes the pair by";
    before->setFocus();
    QApplication::processEvents();
    QTest::mouseClick(pair->DownButton(), Qt::LeftButton, Qt::NoModifier, QPoint(7, 5));
    QApplication::processEvents();
    EXPECT_TRUE(target->hasFocus()) << "the press focuses the focus control";
    EXPECT_EQ(pair->FocusedButton(), pair->UpButton()) << "no focused arrow changes without a tab stop";
    QTest::mouseClick(pair->UpButton(), Qt::LeftButton, Qt::NoModifier, QPoint(7, 5));
    EXPECT_EQ(ups, 1);
}

TEST_F(SpinWindow, TheSpinEditsArrowsFocusTheEditAndTheEditKeepsItsKeys)
{
    auto* e = new TAsgSpinEdit(&win);
    e->setGeometry(100, 40, 120, 24);
    e->SetValue(5);
    showAll();
    QTest::mouseClick(e->Button()->UpButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 4));
    QApplication::processEvents();
    EXPECT_TRUE(e->hasFocus()) << "the edit is the pair's focus control";
    EXPECT_FALSE(e->Button()->hasFocus());
    EXPECT_EQ(e->Value(), 6);
    key(Qt::Key_Up);
    EXPECT_EQ(e->Value(), 7);
    key(Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus()) << "the pair inside the edit is no tab stop";
}
