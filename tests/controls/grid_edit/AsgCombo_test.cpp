// The combo box's colours through loading, the flat look and the enabled state, and its label's font.
#include "controls/grid_edit/AsgCombo.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QFontMetrics>

#include <iterator>
#include <QLineEdit>
#include <QTest>

namespace {

constexpr TColor kParent = 0x00336699;  // the parent's background, 0x00BBGGRR
constexpr TColor kYellow = 0x0000FFFF;
constexpr TColor kRed = 0x000000FF;

// A shown window in a colour of its own, a line edit to take the focus away, and a combo on it.
class ComboWindow : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(320, 160);
        QPalette p = win.palette();
        p.setColor(win.backgroundRole(), platform::ToQColor(kParent));
        win.setPalette(p);
        other = new QLineEdit(&win);
        other->setGeometry(10, 120, 80, 22);
        combo = new TAsgComboBox(&win);
        combo->SetBounds(120, 40, 120, 24);
    }
    void showAll()
    {
        win.show();
        win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        QApplication::processEvents();
    }
    QWidget win;
    QLineEdit* other = nullptr;
    TAsgComboBox* combo = nullptr;
};

}  // namespace

// Loaded runs Init: the colour read while loading is the one focus colouring restores.
TEST_F(ComboWindow, LoadedTakesTheLoadedColourAsTheOneFocusColouringRestores)
{
    combo->BeginLoading();
    combo->SetColor(kYellow);
    combo->SetFocusColor(kRed);
    combo->SetDropWidth(200);
    combo->Loaded();
    EXPECT_FALSE(combo->Loading());
    EXPECT_EQ(combo->Color(), kYellow);
    EXPECT_EQ(combo->DroppedWidth(), 200);
    showAll();
    combo->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(combo->Color(), kRed) << "the focus colour while focused";
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(combo->Color(), kYellow) << "the loaded colour back when the focus leaves";
}

// Flat with FlatParentColor takes the parent's brush colour; not flat it goes back to the loaded colour (also
// flat without FlatParentColor).
TEST_F(ComboWindow, TheFlatSetterTakesTheParentsColourOrGoesBackToTheLoadedOne)
{
    combo->BeginLoading();
    combo->SetColor(kYellow);
    combo->Loaded();
    EXPECT_TRUE(combo->FlatParentColor()) << "on by default";
    combo->SetColor(kRed);  // not while loading: no loaded colour
    combo->SetFlat(true);
    EXPECT_EQ(combo->Color(), kParent);
    combo->SetFlat(false);
    EXPECT_EQ(combo->Color(), kYellow) << "the loaded colour, not the one given since";
    combo->SetFlatParentColor(false);
    combo->SetColor(kRed);
    combo->SetFlat(true);
    EXPECT_EQ(combo->Color(), kYellow) << "flat without FlatParentColor: the loaded colour";
    // Setting the value it already has takes the colour again.
    combo->SetFlatParentColor(true);
    combo->SetColor(kRed);
    combo->SetFlat(true);
    EXPECT_EQ(combo->Color(), kParent) << "flat again: the parent's colour";
    combo->SetFlat(false);
    combo->SetColor(kRed);
    combo->SetFlat(false);
    EXPECT_EQ(combo->Color(), kYellow) << "not flat again: the loaded colour";
    EXPECT_TRUE(combo->hasFrame()) << "the 3-D edge stays";
}

// The label's thirteen places round the combo (w the caption's width, m the margin).
TEST_F(ComboWindow, TheLabelSitsAtEachOfItsThirteenPlaces)
{
    combo->SetLabelCaption(QStringLiteral("Name"));
    combo->SetLabelMargin(5);
    QLabel* l = combo->ComboLabel();
    ASSERT_NE(l, nullptr);
    const int L = 120, T = 40, W = 120, H = 24, m = 5;
    const int w = QFontMetrics(l->font()).boundingRect(QRect(0, 0, 1000, 255), Qt::TextSingleLine, "Name").width();
    const int lw = l->width(), lh = l->height();
    struct Place {
        AsgCombo::TLabelPosition position;
        QPoint at;
    };
    const Place places[] = {
        {AsgCombo::lpLeftTop, {L - w - m, T}},
        {AsgCombo::lpLeftCenter, {L - w - m, T + (H - lh) / 2}},
        {AsgCombo::lpLeftBottom, {L - w - m, T + H - lh}},
        {AsgCombo::lpTopLeft, {L, T - lh - m}},
        {AsgCombo::lpBottomLeft, {L, T + H + m}},
        {AsgCombo::lpLeftTopLeft, {L - m, T}},
        {AsgCombo::lpLeftCenterLeft, {L - m, T + (H - lh) / 2}},
        {AsgCombo::lpLeftBottomLeft, {L - m, T + H - lh}},
        {AsgCombo::lpTopCenter, {L + (W - lw) / 2, T - lh - m}},
        {AsgCombo::lpBottomCenter, {L + (W - lw) / 2, T + H + m}},
        {AsgCombo::lpRightTop, {L + W + m, T}},
        {AsgCombo::lpRightCenter, {L + W + m, T + (H - lh) / 2}},
        {AsgCombo::lpRighBottom, {L + W + m, T + H - lh}},
    };
    static_assert(std::size(places) == 13);
    for (const Place& p : places) {
        SCOPED_TRACE(static_cast<int>(p.position));
        combo->SetLabelPosition(p.position);
        EXPECT_EQ(combo->LabelPosition(), p.position);
        EXPECT_EQ(l->pos(), p.at);
    }
}

// A flat combo has no 3-D edge: it draws its own flat frame; not flat, the edge comes back.
TEST_F(ComboWindow, FlatSwitchesTheThreeDimensionalBorderOff)
{
    EXPECT_TRUE(combo->hasFrame());
    combo->SetFlat(true);
    EXPECT_FALSE(combo->hasFrame());
    combo->SetFlat(false);
    EXPECT_TRUE(combo->hasFrame());
}

// The flat frame: at rest two pixels in the parent's colour (no edge of its own on the parent) and one in the
// combo's; hot (FocusBorder and focused) a sunken edge, the button face and the combo's colour.
TEST_F(ComboWindow, AFlatComboFramesItselfInItsParentsColourUntilItIsHot)
{
    combo->SetFlatParentColor(false);
    combo->SetFlat(true);
    combo->SetColor(kYellow);
    showAll();
    struct Case {
        bool hot;
        TColor outer, second;
    };
    for (const Case c : {Case{false, kParent, kParent}, Case{true, clBtnShadow, clBtnFace}}) {
        SCOPED_TRACE(c.hot ? "hot" : "at rest");
        combo->SetFocusBorder(c.hot);
        combo->setFocus();
        QApplication::processEvents();
        const QImage img = combo->grab().toImage();
        const int mid = img.width() / 3;
        EXPECT_EQ(img.pixelColor(mid, 0), platform::ToQColor(c.outer));
        EXPECT_EQ(img.pixelColor(0, img.height() / 2), platform::ToQColor(c.outer));
        EXPECT_EQ(img.pixelColor(mid, 1), platform::ToQColor(c.second));
        EXPECT_EQ(img.pixelColor(mid, 2), platform::ToQColor(kYellow));
        EXPECT_EQ(img.pixelColor(2, img.height() / 2), platform::ToQColor(kYellow));
    }
}

// Disabling a flat combo shows the parent's colour (not the button face); enabling it again brings its own back.
TEST_F(ComboWindow, ADisabledFlatComboShowsItsParentsColour)
{
    combo->SetFlat(true);
    combo->SetColor(kYellow);
    combo->SetEnabled(false);
    EXPECT_EQ(combo->Color(), kParent);
    EXPECT_TRUE(combo->ParentColor());
    combo->SetEnabled(true);
    EXPECT_EQ(combo->Color(), kYellow);
    EXPECT_FALSE(combo->ParentColor());

    // A combo that is not flat keeps its colour.
    combo->SetFlat(false);
    combo->SetColor(kYellow);
    combo->SetEnabled(false);
    EXPECT_EQ(combo->Color(), kYellow);
}

// The label takes LabelFont while the combo has a font of its own, else the combo's font.
TEST_F(ComboWindow, TheLabelTakesLabelFontUnlessTheComboUsesItsParentsFont)
{
    TFont big;
    big.SetName(QStringLiteral("DejaVu Sans"));
    big.SetSize(16);
    big.SetStyle({fsBold});
    combo->SetLabelCaption(QStringLiteral("Name"));
    ASSERT_NE(combo->ComboLabel(), nullptr);
    combo->SetLabelFont(big);
    EXPECT_NE(combo->LabelFont(), big) << "a combo with its parent's font keeps no label font";
    EXPECT_EQ(combo->ComboLabel()->font(), combo->font());

    QFont own = combo->font();
    own.setPixelSize(11);
    combo->setFont(own);
    combo->SetLabelFont(big);
    EXPECT_EQ(combo->LabelFont(), big);
    const QFont shown = combo->ComboLabel()->font();
    EXPECT_EQ(shown.pointSize(), big.ToQFont().pointSize());
    EXPECT_EQ(shown.pixelSize(), big.ToQFont().pixelSize());
    EXPECT_TRUE(shown.bold());
    const int labelHeight = combo->ComboLabel()->height();
    EXPECT_EQ(labelHeight, QFontMetrics(shown).height()) << "placed again in its new size";
}
