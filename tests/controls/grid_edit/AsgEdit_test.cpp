// The edit-button editor's own layout: the minimum height of AutoSize, the button's place by border and 3-D
// look, the text's rectangle (with and without a unit), the button width, and the button placed only once
// loading is done.
#include "controls/grid_edit/AsgEdit.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

class EditBtnWindow : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(320, 160);
        // Holds the focus, so the edit under test shows its text unselected and without caret.
        before = new QLineEdit(&win);
        before->setGeometry(10, 10, 80, 22);
    }
    void showAll()
    {
        win.show();
        win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        before->setFocus();
        QApplication::processEvents();
    }
    QWidget win;
    QLineEdit* before = nullptr;
};

// The font's text height plus a quarter of the smaller of that and the system font's.
int minimumHeightOf(const QFont& f)
{
    const int t = QFontMetrics(f).height();
    const int s = QFontMetrics(QApplication::font()).height();
    return t + std::min(t, s) / 4;
}

QFont pixelFont(int px)
{
    QFont f = QApplication::font();
    f.setPixelSize(px);
    return f;
}

// The left- and rightmost columns and the top row of dark (text) pixels left of the button.
struct Ink {
    int left;
    int right;
    int top;
};

Ink inkOf(TAsgEditBtn& e)
{
    QApplication::processEvents();
    const QImage img = e.grab().toImage();
    Ink k{img.width(), -1, img.height()};
    for (int y = 1; y < img.height() - 1; ++y)
        for (int x = 1; x < e.Button()->x(); ++x)
            if (qGray(img.pixel(x, y)) < 110) {
                k.left = std::min(k.left, x);
                k.right = std::max(k.right, x);
                k.top = std::min(k.top, y);
            }
    return k;
}

struct AutoSizeCase {
    const char* name;
    TBorderStyle border;
    bool autoSize;
};

class EditBtnAutoSize : public EditBtnWindow, public testing::WithParamInterface<AutoSizeCase> {};

}  // namespace

TEST_P(EditBtnAutoSize, AResizeBelowTheMinimumHeightIsRaisedToItWhileAutoSizeIsOn)
{
    const AutoSizeCase& c = GetParam();
    auto* e = new TAsgEditBtn(&win);
    EXPECT_TRUE(e->AutoSize()) << "on by default";
    EXPECT_EQ(e->BorderStyle(), bsSingle) << "a single border by default";
    e->SetBorderStyle(c.border);
    e->SetAutoSize(c.autoSize);
    e->setFont(pixelFont(24));
    const int expected = c.autoSize ? minimumHeightOf(e->font()) : 8;
    ASSERT_GT(minimumHeightOf(e->font()), 26) << "the 24-pixel font needs far more than 8";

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
    e->setFont(pixelFont(64));
    ASSERT_GT(minimumHeightOf(e->font()), 60);
    EXPECT_EQ(e->Height(), c.autoSize ? minimumHeightOf(e->font()) : 60) << "a font that needs more, at once";
}

INSTANTIATE_TEST_SUITE_P(Cases, EditBtnAutoSize,
                         testing::Values(AutoSizeCase{"Border", bsSingle, true}, AutoSizeCase{"NoBorder", bsNone, true},
                                         AutoSizeCase{"BorderOff", bsSingle, false},
                                         AutoSizeCase{"NoBorderOff", bsNone, false}),
                         [](const testing::TestParamInfo<AutoSizeCase>& i) { return std::string(i.param.name); });

namespace {

struct PlaceCase {
    const char* name;
    TBorderStyle border;
    bool ctl3D;
    bool unit;
    QRect button;  // in the edit's coordinates, for an edit of 120 x 40 and the button's 18 pixels
    int edge;      // the border around the client area
    int margin;    // the text's rectangle from the client area's corner
};

class EditBtnPlace : public EditBtnWindow, public testing::WithParamInterface<PlaceCase> {};

}  // namespace

// The button's place in client terms: with the 3-D look at (width - 18 - k, 0), height - k high, k = 1 without
// border and 5 with; flat at (width - 18, 1), height - 3 high. The text's rectangle starts 1 pixel in from the
// client area's corner with a border and 3 without, and ends 5 pixels short of the button (less the unit's room
// and 3 more with a unit).
TEST_P(EditBtnPlace, TheButtonSitsAtTheRightByBorderAndLookAndTheTextKeepsItsMargins)
{
    const PlaceCase& c = GetParam();
    TAsgEditBtn* e = c.unit ? new TAsgUnitEditBtn(&win) : new TAsgEditBtn(&win);
    e->SetBorderStyle(c.border);
    e->SetCtl3D(c.ctl3D);
    e->SetRightAlign(false);
    e->SetText(QStringLiteral("888"));
    e->SetBounds(100, 40, 120, 40);
    showAll();
    e->show();
    QApplication::processEvents();
    EXPECT_EQ(e->ClientWidth(), 120 - 2 * c.edge);
    EXPECT_EQ(e->Button()->geometry(), c.button);
    EXPECT_EQ(e->Button()->Button()->geometry(), QRect(QPoint(0, 0), c.button.size())) << "the button fills its holder";

    // Left: the rectangle's left plus the edit's own 2; the line at the rectangle's top.
    const Ink left = inkOf(*e);
    ASSERT_GE(left.right, left.left) << "the text is drawn";
    EXPECT_GE(left.left, c.edge + c.margin + 2);
    EXPECT_LE(left.left, c.edge + c.margin + 2 + 2);
    EXPECT_GE(left.top, c.edge + c.margin);
    EXPECT_LT(left.top, c.edge + c.margin + 8) << "at the top, not in the middle of the 40 pixels";
    // Right-aligned, the text ends short of the rectangle's right.
    e->SetRightAlign(true);
    const int unitRoom = c.unit ? 20 + 3 : 0;
    const int right = c.edge + e->ClientWidth() - 18 - unitRoom - 5;
    const int hi = inkOf(*e).right;
    EXPECT_LT(hi, right) << "the text stays off the button and the unit";
    EXPECT_GT(hi, right - 8) << "right-aligned, next to them";

    // Another size lays the button out again.
    e->SetBounds(100, 40, 160, 50);
    QApplication::processEvents();
    EXPECT_EQ(e->Button()->geometry(), c.button.adjusted(40, 0, 40, 10));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditBtnPlace,
    testing::Values(PlaceCase{"Border3D", bsSingle, true, false, QRect(2 + 120 - 18 - 5, 2, 18, 40 - 5), 2, 1},
                    PlaceCase{"NoBorder3D", bsNone, true, false, QRect(120 - 18 - 1, 0, 18, 40 - 1), 0, 3},
                    PlaceCase{"BorderFlat", bsSingle, false, false, QRect(1 + 120 - 18, 1 + 1, 18, 40 - 3), 1, 1},
                    PlaceCase{"NoBorderFlat", bsNone, false, false, QRect(120 - 18, 1, 18, 40 - 3), 0, 3},
                    PlaceCase{"UnitBorder3D", bsSingle, true, true, QRect(2 + 120 - 18 - 5, 2, 18, 40 - 5), 2, 1},
                    PlaceCase{"UnitNoBorder3D", bsNone, true, true, QRect(120 - 18 - 1, 0, 18, 40 - 1), 0, 3}),
    [](const testing::TestParamInfo<PlaceCase>& i) { return std::string(i.param.name); });

TEST_F(EditBtnWindow, ButtonWidthWidensTheButtonAndMovesTheTextsEnd)
{
    auto* e = new TAsgEditBtn(&win);
    EXPECT_EQ(e->ButtonWidth(), 0) << "0 until set";
    EXPECT_EQ(e->Button()->width(), 18);
    e->SetBounds(100, 40, 120, 30);
    showAll();
    e->show();
    e->SetButtonWidth(30);
    QApplication::processEvents();
    EXPECT_EQ(e->ButtonWidth(), 30);
    EXPECT_EQ(e->Button()->geometry(), QRect(2 + 120 - 30 - 5, 2, 30, 30 - 5));
    e->SetRightAlign(true);
    e->SetText(QStringLiteral("888"));
    EXPECT_LT(inkOf(*e).right, 2 + e->ClientWidth() - 30 - 5);
}

// While stored properties are read the bounds are taken as they stand and the button stays; Loaded places it
// (and AutoSize holds again).
TEST_F(EditBtnWindow, TheButtonIsPlacedOnceLoadingIsDone)
{
    auto* e = new TAsgEditBtn(&win);
    showAll();
    e->show();
    e->SetBounds(100, 40, 120, 30);
    const QRect placed = e->Button()->geometry();
    EXPECT_EQ(placed, QRect(2 + 120 - 18 - 5, 2, 18, 30 - 5));
    e->BeginLoading();
    EXPECT_TRUE(e->Loading());
    e->SetBounds(100, 40, 200, 6);
    EXPECT_EQ(e->Height(), 6) << "read as it stands";
    EXPECT_EQ(e->Button()->geometry(), placed) << "not placed while loading";
    const QSize fitted = e->Button()->Button()->size();
    e->SetButtonWidth(24);
    EXPECT_EQ(e->Button()->Button()->size(), fitted) << "the speed button is not fitted to its holder while loading";
    e->Loaded();
    EXPECT_FALSE(e->Loading());
    EXPECT_EQ(e->Height(), minimumHeightOf(e->font()));
    EXPECT_EQ(e->Button()->geometry(), QRect(2 + 200 - 24 - 5, 2, 24, e->Height() - 5)) << "placed by Loaded";
    EXPECT_EQ(e->Button()->Button()->geometry(), QRect(QPoint(0, 0), e->Button()->size())) << "and fitted";
}

TEST_F(EditBtnWindow, ScreenOfTheEditButtonEditorsBordersAndLooks)
{
    struct Look {
        const char* name;
        bool unit;
        std::function<void(TAsgEditBtn&)> set;
    };
    const std::vector<Look> looks = {
        {"3-D border", false, [](TAsgEditBtn&) {}},
        {"flat border", false, [](TAsgEditBtn& s) { s.SetCtl3D(false); }},
        {"no border", false, [](TAsgEditBtn& s) { s.SetBorderStyle(bsNone); }},
        {"24-pixel font, resized to 8", false,
         [](TAsgEditBtn& s) {
             s.setFont(pixelFont(24));
             s.SetHeight(8);
         }},
        {"right-aligned, wide button", false,
         [](TAsgEditBtn& s) {
             s.SetRightAlign(true);
             s.SetButtonWidth(28);
         }},
        {"unit", true, [](TAsgEditBtn& s) { static_cast<TAsgUnitEditBtn&>(s).SetUnitID(QStringLiteral("mm")); }},
    };
    showAll();
    QImage sheet(160, 50 * static_cast<int>(looks.size()), QImage::Format_ARGB32);
    sheet.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&sheet);
    for (size_t i = 0; i < looks.size(); ++i) {
        std::unique_ptr<TAsgEditBtn> s(looks[i].unit ? new TAsgUnitEditBtn(&win) : new TAsgEditBtn(&win));
        s->SetBounds(0, 0, 120, 22);
        s->SetButtonCaption(QStringLiteral("..."));
        s->SetText(QStringLiteral("4218"));
        s->show();
        looks[i].set(*s);
        QApplication::processEvents();
        p.drawImage(10, static_cast<int>(i) * 50 + 6, s->grab().toImage());
    }
    p.end();
    QDir().mkpath(CFG_SCREENS_DIR);
    EXPECT_TRUE(sheet.scaled(sheet.size() * 3).save(QStringLiteral(CFG_SCREENS_DIR) + "/edit_button_layouts.png"));
}
