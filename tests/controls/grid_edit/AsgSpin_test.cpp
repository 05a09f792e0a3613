// The spin edit's text alignment, seen in the painted text; its own layout (the minimum height of AutoSize,
// the arrows' place by border and 3-D look, the text's rectangle); and its arrow pair as a control of its own:
// its least width, the focus it takes by Tab and by a press, its keys (Space, Up, Down) and the focus
// rectangle on its focused arrow.
#include "controls/grid_edit/AsgSpin.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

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

// AutoSelect selects the text when the edit is entered, unless a press that may place the caret enters it.
TEST_F(SpinWindow, AutoSelectDecidesWhetherEnteringTheEditSelectsItsText)
{
    struct Case {
        const char* what;
        bool autoSelect, editorEnabled, byClick, selected;
    };
    const Case cases[] = {
        {"Tab, AutoSelect on", true, true, false, true},
        {"Tab, AutoSelect off", false, true, false, false},
        {"Shift+Tab, AutoSelect off", false, true, false, false},
        {"press, AutoSelect on: the caret goes where pressed", true, true, true, false},
    };
    auto* e = new TAsgSpinEdit(&win);
    e->setGeometry(100, 40, 120, 24);
    showAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e->SetValue(42);
        e->SetAutoSelect(c.autoSelect);
        e->SetEditorEnabled(c.editorEnabled);
        EXPECT_EQ(e->AutoSelect(), c.autoSelect);
        before->setFocus();
        const bool back = QByteArray(c.what).startsWith("Shift");
        if (back) after->setFocus();
        QApplication::processEvents();
        ASSERT_FALSE(e->hasFocus());
        if (c.byClick)
            QTest::mouseClick(win.windowHandle(), Qt::LeftButton, Qt::NoModifier, e->mapTo(&win, QPoint(10, 12)));
        else
            QTest::keyClick(win.windowHandle(), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        ASSERT_TRUE(e->hasFocus());
        EXPECT_EQ(e->selectedText(), c.selected ? "42" : "");
    }
}

// ---- The spin edit's own layout ----------------------------------------------------------------------------

namespace {

struct AutoSizeCase {
    const char* name;
    TBorderStyle border;
    bool autoSize;
};

class SpinAutoSize : public SpinWindow, public testing::WithParamInterface<AutoSizeCase> {};

// The font's text height, plus a quarter of the smaller of that and the system font's, plus 2, plus four
// one-pixel border heights with a border.
int minimumHeightOf(const QFont& f, TBorderStyle border)
{
    const int t = QFontMetrics(f).height();
    const int s = QFontMetrics(QApplication::font()).height();
    return t + std::min(t, s) / 4 + 2 + (border == bsSingle ? 4 : 0);
}

QFont pixelFont(int px)
{
    QFont f = QApplication::font();
    f.setPixelSize(px);
    return f;
}

}  // namespace

TEST_P(SpinAutoSize, AResizeBelowTheMinimumHeightIsRaisedToItWhileAutoSizeIsOn)
{
    const AutoSizeCase& c = GetParam();
    auto* e = new TAsgSpinEdit(&win);
    EXPECT_TRUE(e->AutoSize()) << "on by default";
    EXPECT_EQ(e->BorderStyle(), bsSingle) << "a single border by default";
    e->SetBorderStyle(c.border);
    e->SetAutoSize(c.autoSize);
    e->setFont(pixelFont(24));
    const int expected = c.autoSize ? minimumHeightOf(e->font(), c.border) : 8;
    ASSERT_GT(minimumHeightOf(e->font(), c.border), 30) << "the 24-pixel font needs far more than 8";

    e->SetBounds(100, 40, 150, 8);
    EXPECT_EQ(e->Height(), expected) << "bounds given before the edit is shown";
    showAll();
    e->show();
    QApplication::processEvents();
    e->SetHeight(8);
    EXPECT_EQ(e->Height(), expected) << "a resize of the shown edit";
    e->SetBounds(100, 40, 150, 8);
    EXPECT_EQ(e->Height(), expected) << "bounds of the shown edit";
    EXPECT_EQ(e->Width(), 150);
    e->SetHeight(60);
    EXPECT_EQ(e->Height(), 60) << "a taller edit keeps its height";
}

INSTANTIATE_TEST_SUITE_P(Cases, SpinAutoSize,
                         testing::Values(AutoSizeCase{"Border", bsSingle, true}, AutoSizeCase{"NoBorder", bsNone, true},
                                         AutoSizeCase{"BorderOff", bsSingle, false},
                                         AutoSizeCase{"NoBorderOff", bsNone, false}),
                         [](const testing::TestParamInfo<AutoSizeCase>& i) { return std::string(i.param.name); });

TEST_F(SpinWindow, AutoSizeTurnedOnAndABiggerFontRaiseTheHeightAtOnce)
{
    auto* e = new TAsgSpinEdit(&win);
    e->SetAutoSize(false);
    e->SetBounds(100, 40, 150, 8);
    showAll();
    e->SetAutoSize(true);
    EXPECT_EQ(e->Height(), minimumHeightOf(e->font(), bsSingle)) << "turning AutoSize on";
    e->setFont(pixelFont(24));
    EXPECT_EQ(e->Height(), minimumHeightOf(e->font(), bsSingle)) << "a font that needs more";
    e->SetBorderStyle(bsNone);
    e->SetHeight(8);
    EXPECT_EQ(e->Height(), minimumHeightOf(e->font(), bsNone)) << "no border needs four pixels less";
}

namespace {

struct ButtonCase {
    const char* name;
    TBorderStyle border;
    bool ctl3D;
    QRect button;  // in the edit's coordinates, for an edit of 120 x 40
    int edge;      // the border around the client area
    int margin;    // the text's rectangle from the client area's corner
};

class SpinButtonPlace : public SpinWindow, public testing::WithParamInterface<ButtonCase> {};

}  // namespace

// The arrows' place in client terms: with the 3-D look at (width - 15 - k, 0), height - k high, k = 1 without
// border and 5 with; flat at (width - 15, 1), height - 3 high. The client area lies 2 pixels inside a 3-D border,
// 1 inside a flat one.
TEST_P(SpinButtonPlace, TheArrowsSitAtTheRightByBorderAndLookAndTheTextKeepsItsMargin)
{
    const ButtonCase& c = GetParam();
    auto* e = new TAsgSpinEdit(&win);
    e->SetBorderStyle(c.border);
    e->SetCtl3D(c.ctl3D);
    e->SetEditAlign(eaLeft);
    e->SetText(QStringLiteral("888"));
    e->SetBounds(100, 40, 120, 40);
    showAll();
    e->show();
    QApplication::processEvents();
    EXPECT_EQ(e->Ctl3D(), c.ctl3D);
    EXPECT_EQ(e->ClientWidth(), 120 - 2 * c.edge);
    EXPECT_EQ(e->ClientHeight(), 40 - 2 * c.edge);
    EXPECT_EQ(e->Button()->geometry(), c.button);
    // The text starts at the rectangle's left (3 pixels in without border) plus the edit's own 2, and ends
    // short of its right, which lies the margin and 2 more left of the arrows' client column.
    const auto ink = [&] {
        QApplication::processEvents();
        const QImage img = e->grab().toImage();
        int lo = img.width(), hi = -1;
        for (int y = 1; y < img.height() - 1; ++y)
            for (int x = 1; x < e->Button()->x(); ++x)
                if (qGray(img.pixel(x, y)) < 110) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return std::pair{lo, hi};
    };
    const auto [lo, hiLeft] = ink();
    ASSERT_GE(hiLeft, lo) << "the text is drawn";
    EXPECT_GE(lo, c.edge + c.margin + 2);
    e->SetEditAlign(eaRight);
    const int hi = ink().second;
    EXPECT_LT(hi, c.edge + e->ClientWidth() - 15 - c.margin - 2) << "the text stays off the arrows";
    EXPECT_GT(hi, c.edge + e->ClientWidth() - 15 - c.margin - 2 - 8) << "right-aligned, next to them";

    // Another size lays the arrows out again.
    e->SetBounds(100, 40, 160, 50);
    QApplication::processEvents();
    EXPECT_EQ(e->Button()->geometry(), c.button.adjusted(40, 0, 40, 10));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpinButtonPlace,
    testing::Values(ButtonCase{"Border3D", bsSingle, true, QRect(2 + 120 - 15 - 5, 2, 15, 40 - 5), 2, 0},
                    ButtonCase{"NoBorder3D", bsNone, true, QRect(120 - 15 - 1, 0, 15, 40 - 1), 0, 3},
                    ButtonCase{"BorderFlat", bsSingle, false, QRect(1 + 120 - 15, 1 + 1, 15, 40 - 3), 1, 0},
                    ButtonCase{"NoBorderFlat", bsNone, false, QRect(120 - 15, 1, 15, 40 - 3), 0, 3}),
    [](const testing::TestParamInfo<ButtonCase>& i) { return std::string(i.param.name); });

TEST_F(SpinWindow, AFlatBordersArrowsShowOnlyInsideTheClientArea)
{
    auto* e = new TAsgSpinEdit(&win);
    e->SetCtl3D(false);
    e->SetBounds(100, 40, 120, 30);
    showAll();
    e->show();
    QApplication::processEvents();
    // The arrows reach 2 pixels past the client area's right edge: those are not shown, and the flat border's
    // line stays in the window-frame colour.
    EXPECT_EQ(e->Button()->mask().boundingRect(), QRect(0, 0, 13, 27));
    const QImage img = e->grab().toImage();
    ASSERT_LT(qGray(platform::ToQColor(clWindowFrame).rgb()), 80) << "the window frame's colour is dark";
    EXPECT_EQ(img.pixelColor(119, 15), platform::ToQColor(clWindowFrame)) << "the right border line";
    EXPECT_EQ(img.pixelColor(60, 0), platform::ToQColor(clWindowFrame)) << "the top border line";
}

// ---- The arrow pair's least width -------------------------------------------------------------------------

namespace {

struct PairCase {
    const char* name;
    TSpinDirection direction;
    int width;
};

class PairWidth : public SpinWindow, public testing::WithParamInterface<PairCase> {};

}  // namespace

TEST_P(PairWidth, APairGivenFivePixelsKeepsItsLeastWidth)
{
    const PairCase& c = GetParam();
    auto* pair = new TAsgSpinButton(&win);
    pair->SetDirection(c.direction);
    EXPECT_EQ(pair->Width(), c.width) << "the direction sets the width";
    pair->SetBounds(150, 40, 5, 30);
    EXPECT_EQ(pair->Width(), c.width) << "bounds before it is shown";
    showAll();
    pair->show();
    QApplication::processEvents();
    pair->SetBounds(150, 40, 5, 30);
    EXPECT_EQ(pair->Width(), c.width) << "bounds";
    pair->SetWidth(5);
    EXPECT_EQ(pair->Width(), c.width) << "a resize";
    pair->resize(5, 30);
    EXPECT_EQ(pair->Width(), c.width) << "Qt's resize";
    pair->SetWidth(40);
    EXPECT_EQ(pair->Width(), 40) << "a wider pair keeps its width";

    // While loading, the bounds read are taken as they stand; Loaded enforces the width.
    pair->BeginLoading();
    pair->SetBounds(150, 40, 5, 30);
    EXPECT_EQ(pair->Width(), 5);
    pair->Loaded();
    EXPECT_EQ(pair->Width(), c.width) << "after loading";
    pair->SetWidth(5);
    EXPECT_EQ(pair->Width(), c.width) << "and on after it";
    QApplication::processEvents();
    // The arrows follow: upright each fills the width, side by side each half of it.
    if (c.direction == spVertical) {
        EXPECT_EQ(pair->UpButton()->geometry(), QRect(0, 0, 15, 15));
        EXPECT_EQ(pair->DownButton()->geometry(), QRect(0, 14, 15, 16));
    } else {
        EXPECT_EQ(pair->DownButton()->geometry(), QRect(0, 0, 10, 30));
        EXPECT_EQ(pair->UpButton()->geometry(), QRect(11, 0, 10, 30));
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, PairWidth,
                         testing::Values(PairCase{"Vertical", spVertical, 15}, PairCase{"Horizontal", spHorizontal, 20}),
                         [](const testing::TestParamInfo<PairCase>& i) { return std::string(i.param.name); });

TEST_F(SpinWindow, ScreenOfTheSpinEditsBordersAndLooks)
{
    struct Look {
        const char* name;
        std::function<void(TAsgSpinEdit&)> set;
    };
    const std::vector<Look> looks = {
        {"3-D border", [](TAsgSpinEdit&) {}},
        {"flat border", [](TAsgSpinEdit& s) { s.SetCtl3D(false); }},
        {"no border", [](TAsgSpinEdit& s) { s.SetBorderStyle(bsNone); }},
        {"no border, flat", [](TAsgSpinEdit& s) {
             s.SetBorderStyle(bsNone);
             s.SetCtl3D(false);
         }},
        {"24-pixel font, resized to 8", [](TAsgSpinEdit& s) {
             s.setFont(pixelFont(24));
             s.SetHeight(8);
         }},
        {"horizontal, right-aligned", [](TAsgSpinEdit& s) {
             s.SetDirection(spHorizontal);
             s.SetEditAlign(eaRight);
         }},
    };
    showAll();
    QImage sheet(160, 50 * static_cast<int>(looks.size()), QImage::Format_ARGB32);
    sheet.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&sheet);
    for (size_t i = 0; i < looks.size(); ++i) {
        TAsgSpinEdit s(&win);
        s.SetBounds(0, 0, 120, 22);
        s.SetText(QStringLiteral("4218"));
        s.show();
        looks[i].set(s);
        QApplication::processEvents();
        p.drawImage(10, static_cast<int>(i) * 50 + 6, s.grab().toImage());
    }
    p.end();
    QDir().mkpath(CFG_SCREENS_DIR);
    // Three times the size: the borders and the arrows' places are a pixel or two.
    EXPECT_TRUE(sheet.scaled(sheet.size() * 3).save(QStringLiteral(CFG_SCREENS_DIR) + "/spin_edit_layouts.png"));
}

// While stored properties are read a date or time value is only kept; Loaded writes it as its kind's text.
TEST(SpinLoading, ADateOrTimeReadWhileLoadingIsWrittenAsTextByLoaded)
{
    struct Case {
        const char* name;
        TAsgSpinType kind;
        TDateTime value;
        std::function<void(TAsgSpinEdit&, TDateTime)> set;
        std::function<TDateTime(const TAsgSpinEdit&)> get;
    } cases[] = {
        {"date", sptDate, 45000.0, [](TAsgSpinEdit& e, TDateTime v) { e.SetDateValue(v); },
         [](const TAsgSpinEdit& e) { return e.DateValue(); }},
        {"time", sptTime, 0.75, [](TAsgSpinEdit& e, TDateTime v) { e.SetTimeValue(v); },
         [](const TAsgSpinEdit& e) { return e.TimeValue(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TAsgSpinEdit shown;  // the same value set outside loading: the text to expect
        shown.SetSpinType(k.kind);
        k.set(shown, k.value);

        TAsgSpinEdit loaded;
        loaded.BeginLoading();
        loaded.SetSpinType(k.kind);
        loaded.SetText(QStringLiteral("0"));
        k.set(loaded, k.value);
        EXPECT_EQ(loaded.Text(), QStringLiteral("0"));  // only kept
        loaded.Loaded();
        EXPECT_FALSE(loaded.Loading());
        EXPECT_EQ(loaded.Text(), shown.Text());
        EXPECT_DOUBLE_EQ(k.get(loaded), k.value);
    }
}

// A loader holding a base pointer reaches a descendant's load step, and through it the edit's.
TEST(SpinLoading, LoadedIsReachedThroughABasePointer)
{
    struct Spin : TAsgSpinEdit {
        int loaded = 0;
        void Loaded() override
        {
            ++loaded;
            TAsgSpinEdit::Loaded();
        }
    } spin;
    TAsgSpinEdit* base = &spin;
    base->BeginLoading();
    spin.SetSpinType(sptTime);
    spin.SetTimeValue(0.5);
    base->Loaded();
    EXPECT_EQ(spin.loaded, 1);
    EXPECT_FALSE(spin.Loading());
    EXPECT_DOUBLE_EQ(spin.TimeValue(), 0.5);
}

// A float spin whose text holds Precision digits after the separator takes no further character after it,
// control characters included; Esc and Backspace keep working, and before the separator all goes on.
TEST(SpinCharacters, AFullPrecisionRefusesEveryFurtherCharacterButEscAndBackspace)
{
    const LocaleSettingsOverride locale({u'.', u',', u'/', u':', QStringLiteral("M/d/yyyy")});
    TAsgSpinEdit e;
    e.SetSpinType(sptFloat);
    e.SetPrecision(2);
    e.SetText(QStringLiteral("3.14"));
    struct Case {
        const char* name;
        int caret;
        QChar ch;
        bool valid;
    };
    const Case cases[] = {
        {"a digit at the end", 4, QChar(u'5'), false},
        {"a control character at the end", 4, QChar(2), false},
        {"a Tab character at the end", 4, QChar(9), false},
        {"Esc at the end", 4, QChar(27), true},
        {"Backspace at the end", 4, QChar(8), true},
        {"a digit before the separator", 1, QChar(u'5'), true},
        {"a control character before the separator", 1, QChar(2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e.setCursorPosition(c.caret);
        EXPECT_EQ(e.IsValidChar(c.ch), c.valid);
    }
}
