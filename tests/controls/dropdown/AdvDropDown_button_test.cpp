// The pop-up button look: initial colours (the checked ones derived from the hot ones), copying through the
// notifying setters without the font, which face each state paints, and the content size.
#include "controls/dropdown/AdvDropDown_button.h"

#include "common/PixelTestSupport.h"
#include "platform/ImageList.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace pixeltest;

// Checks the look object and the two functions that take it by pointer. A look is built and
// changed through its setters, then DrawAdvButton paints with it into an off-screen bitmap whose
// pixels are read back, while AdvButtonContentSize measures with the bitmap's canvas. Each test
// builds its own look and bitmap, so they share no state and can run in any order. Later tests
// still lean on the initial values: the vertical gradient lets top and bottom rows differ, and the
// Tahoma font shows what Assign left alone.
TEST(ButtonLook, InitialColours)
{
    const TAdvButtonAppearance a;
    struct Case {
        const char* name;
        TColor actual, expected;
    };
    const Case cases[] = {
        {"BorderColor", a.BorderColor(), clNone},
        {"BorderColorHot", a.BorderColorHot(), 0x808080},
        {"BorderColorDown", a.BorderColorDown(), 0x800000},
        {"BorderColorDisabled", a.BorderColorDisabled(), 0x808080},
        {"BorderColorChecked", a.BorderColorChecked(), 0xFF0000},
        {"Color", a.Color(), clNone},
        {"ColorTo", a.ColorTo(), clNone},
        {"ColorDown", a.ColorDown(), 0xF5D8CA},
        {"ColorDownTo", a.ColorDownTo(), 0xF9BDA0},
        {"ColorHot", a.ColorHot(), 0xF5F0E1},
        {"ColorHotTo", a.ColorHotTo(), 0xF9D2B2},
        {"ColorChecked", a.ColorChecked(), 0xF5D8CA},
        {"ColorCheckedTo", a.ColorCheckedTo(), 0xF9BDA0},
        {"ColorDisabled", a.ColorDisabled(), 0xF2F2F2},
        {"ColorDisabledTo", a.ColorDisabledTo(), clNone},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    EXPECT_EQ(a.Gradient(), gdVertical);
    EXPECT_EQ(a.Font().Name(), QStringLiteral("Tahoma"));
}

TEST(ButtonLook, AssignCopiesEveryColourThroughTheSettersButNotTheFont)
{
    using Setter = void (TAdvButtonAppearance::*)(TColor);
    using Getter = TColor (TAdvButtonAppearance::*)() const;
    // Pairs each colour setter with its getter, so one loop fills the source and another compares.
    // A further colour copied by Assign needs a row here and raises the expected change count.
    const std::pair<Setter, Getter> colours[] = {
        {&TAdvButtonAppearance::SetBorderColor, &TAdvButtonAppearance::BorderColor},
        {&TAdvButtonAppearance::SetBorderColorHot, &TAdvButtonAppearance::BorderColorHot},
        {&TAdvButtonAppearance::SetBorderColorDown, &TAdvButtonAppearance::BorderColorDown},
        {&TAdvButtonAppearance::SetBorderColorDisabled, &TAdvButtonAppearance::BorderColorDisabled},
        {&TAdvButtonAppearance::SetBorderColorChecked, &TAdvButtonAppearance::BorderColorChecked},
        {&TAdvButtonAppearance::SetColor, &TAdvButtonAppearance::Color},
        {&TAdvButtonAppearance::SetColorTo, &TAdvButtonAppearance::ColorTo},
        {&TAdvButtonAppearance::SetColorDown, &TAdvButtonAppearance::ColorDown},
        {&TAdvButtonAppearance::SetColorDownTo, &TAdvButtonAppearance::ColorDownTo},
        {&TAdvButtonAppearance::SetColorHot, &TAdvButtonAppearance::ColorHot},
        {&TAdvButtonAppearance::SetColorHotTo, &TAdvButtonAppearance::ColorHotTo},
        {&TAdvButtonAppearance::SetColorChecked, &TAdvButtonAppearance::ColorChecked},
        {&TAdvButtonAppearance::SetColorCheckedTo, &TAdvButtonAppearance::ColorCheckedTo},
        {&TAdvButtonAppearance::SetColorDisabled, &TAdvButtonAppearance::ColorDisabled},
        {&TAdvButtonAppearance::SetColorDisabledTo, &TAdvButtonAppearance::ColorDisabledTo},
    };
    TAdvButtonAppearance source, dest;
    TColor v = 0x010203;
    // Adding before each call gives fifteen different colours, 0x020304 up to 0x101112. None
    // equals an initial colour, so a setter that Assign left out or mixed up would show.
    for (auto [set, get] : colours) (source.*set)(v += 0x010101);
    source.SetGradient(gdHorizontal);
    source.Font().SetName("Arial");
    int changes = 0;
    TObject* sender = nullptr;
    // Attached to dest alone and after construction, so filling the source is not counted.
    dest.OnChange = [&](TObject* s) {
        ++changes;
        sender = s;
    };
    dest.Assign(source);
    for (auto [set, get] : colours) EXPECT_EQ((dest.*get)(), (source.*get)());
    EXPECT_EQ(dest.Gradient(), gdHorizontal);
    EXPECT_EQ(dest.Font().Name(), QStringLiteral("Tahoma"));
    // Fifteen colours and the gradient make 16; the font adds none.
    EXPECT_EQ(changes, 16);  // one per changed value
    EXPECT_EQ(sender, &dest);
    dest.Assign(source);
    EXPECT_EQ(changes, 16);  // nothing changed the second time
}

TEST(ButtonFaces, TheFirstStateThatHoldsDecidesFaceAndFrame)
{
    // ColorHotTo, ColorDownTo and ColorCheckedTo are not set here. The rows marked flat expect the
    // first colour at the bottom too, so a second colour creeping into those faces would fail.
    TAdvButtonAppearance a;
    a.SetColor(0x000010);
    a.SetColorTo(0x000020);
    a.SetBorderColor(0x000030);
    a.SetColorHot(0x001000);
    a.SetBorderColorHot(0x003000);
    a.SetColorDown(0x100000);
    a.SetBorderColorDown(0x300000);
    a.SetColorChecked(0x101000);
    a.SetBorderColorChecked(0x303000);
    a.SetColorDisabled(0x100010);
    a.SetColorDisabledTo(0x200020);
    a.SetBorderColorDisabled(0x300030);
    struct Case {
        const char* name;
        // Filled by position: going by the rows below, enabled, pressed, pointer over the button,
        // checked, focused. An empty state paints the normal face, so enabled must default to
        // true.
        TAdvButtonPaintState state;
        TColor top, bottom, frame;
    };
    // Several flags are set at once to fix the order: disabled beats everything, and pressed beats
    // checked only while the pointer is over the button.
    const Case cases[] = {
        {"normal: its gradient", {}, 0x000010, 0x000020, 0x000030},
        {"disabled, even under a pressed mouse", {false, true, true, true, true}, 0x100010, 0x200020, 0x300030},
        {"pressed: flat", {true, true, true, true, false}, 0x100000, 0x100000, 0x300000},
        {"pressed but outside: checked", {true, true, false, true, false}, 0x101000, 0x101000, 0x303000},
        {"hot: flat", {true, false, true, false, false}, 0x001000, 0x001000, 0x003000},
        {"focused: as hot", {true, false, false, false, true}, 0x001000, 0x001000, 0x003000},
    };
    for (const Case& c : cases) {
        // A new bitmap per row keeps one state's pixels from passing for the next one's.
        TBitmap b;
        makeBitmap(b, 40, 100);
        DrawAdvButton(b.Canvas(), Rect(0, 0, 40, 100), &a, c.state, QString(), nullptr, -1);
        EXPECT_EQ(b.Pixel(0, 0), c.frame) << c.name;
        EXPECT_EQ(b.Pixel(39, 99), c.frame) << c.name;
        // The frame is one pixel wide, so the face covers rows 1 to 98 and its end rows must hold
        // the exact end colours. With no caption or image, nothing covers column 20.
        EXPECT_EQ(b.Pixel(20, 1), c.top) << c.name;
        EXPECT_EQ(b.Pixel(20, 98), c.bottom) << c.name;
    }
}

TEST(ButtonFaces, WithoutALookNothingIsPainted)
{
    TBitmap b;
    makeBitmap(b, 40, 20);
    DrawAdvButton(b.Canvas(), Rect(0, 0, 40, 20), nullptr, {}, "OK", nullptr, -1);
    EXPECT_TRUE(inked(b).empty());
    // A null look has no font to measure with, and the result is a fixed 23 by 22.
    EXPECT_EQ(AdvButtonContentSize(b.Canvas(), nullptr, "OK", nullptr, -1), (TSize{23, 22}));
}

TEST(ButtonFaces, ContentSizeTakesTheLargerOfCaptionAndImage)
{
    TAdvButtonAppearance a;
    TBitmap b;
    makeBitmap(b, 10, 10);
    TImageList images(16, 16);
    TBitmap pic;
    makeBitmap(pic, 16, 16, 0x0000FF);
    images.Add(pic);
    // The reference extents must be taken in the look's font, before the canvas gets another one.
    b.Canvas().SetFont(a.Font());
    const TSize ok = GetTextExtent(b.Canvas(), "OK");
    const TSize wide = GetTextExtent(b.Canvas(), "A much wider caption");
    b.Canvas().Font().SetName("Courier New");  // the look's font is measured, not the canvas's
    EXPECT_EQ(AdvButtonContentSize(b.Canvas(), &a, "OK", nullptr, -1), (TSize{ok.cx + 8, ok.cy + 4}));
    // Width and height are compared separately, then padded by 8 and 4. A caption 14 wide and 13
    // high beside the 16 by 16 image would give 24 by 20.
    EXPECT_EQ(AdvButtonContentSize(b.Canvas(), &a, "OK", &images, 0),
              (TSize{std::max(ok.cx, 16) + 8, std::max(ok.cy, 16) + 4}));
    EXPECT_EQ(AdvButtonContentSize(b.Canvas(), &a, "A much wider caption", &images, 0),
              (TSize{wide.cx + 8, std::max(wide.cy, 16) + 4}));
    // An empty caption counts as zero high as well as zero wide, leaving just the padding.
    EXPECT_EQ(AdvButtonContentSize(b.Canvas(), &a, "", nullptr, -1), (TSize{8, 4}));
    EXPECT_EQ(b.Canvas().Font().Name(), QStringLiteral("Courier New"));  // the canvas font is restored
}

}  // namespace
