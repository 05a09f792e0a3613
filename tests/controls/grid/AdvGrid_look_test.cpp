// The house look's header gradient colours of the grid control: the four fixed-cell colours resolve system
// colours to RGB and repaint on every write; the hover and pressed colours start as the XP look's and are
// stored as given.
#include "controls/grid/AdvGrid.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One property as a label, a reader and a writer, so that one loop can put several properties
// through the same checks.
struct ColourProp {
    const char* name;
    std::function<TColor(const TZurIrovodUdav&)> get;
    std::function<void(TZurIrovodUdav&, TColor)> set;
};

// Builds the reader and the writer from one token: COLOUR_PROP(QeltGradientTo) reads through
// QeltGradientTo(), writes through SetQeltGradientTo(v) and uses the token's text in failure
// messages. It fits only members that follow this naming pair.
#define COLOUR_PROP(Name)                                                  \
    ColourProp                                                             \
    {                                                                      \
        #Name, [](const TZurIrovodUdav& g) { return g.Name(); },          \
            [](TZurIrovodUdav& g, TColor v) { g.Set##Name(v); }            \
    }

TEST(AdvGridLook, FixedCellGradientWritesStoreRGBAndRepaint)
{
    const ColourProp props[] = {COLOUR_PROP(QeltGradientFrom), COLOUR_PROP(QeltGradientTo),
                                COLOUR_PROP(QeltGradientMirrorFrom), COLOUR_PROP(QeltGradientMirrorTo)};
    struct Case {
        TColor written, stored;
    };
    const Case cases[] = {
        {clBtnFace, platform::ColorToRGB(clBtnFace)},
        {clWindow, platform::ColorToRGB(clWindow)},
        {clHighlight, platform::ColorToRGB(clHighlight)},
        {clNone, clNone},
        {0x123456, 0x123456},
        {0x123456, 0x123456},  // the same value again still repaints
    };
    for (const ColourProp& p : props) {
        // All cases of a property share this grid, because the repeated 0x123456 row must find its
        // value already stored.
        TZurIrovodUdav g;
        for (const Case& c : cases) {
            // Taken anew before each write, so the check demands exactly one more request per
            // write, whatever construction and earlier writes have added.
            const int repaints = g.RepaintRequests();
            p.set(g, c.written);
            EXPECT_EQ(p.get(g), c.stored) << p.name << " written " << std::hex << c.written;
            EXPECT_EQ(g.RepaintRequests(), repaints + 1) << p.name << " written " << std::hex << c.written;
        }
        // A system colour never survives as a system colour.
        p.set(g, clBtnFace);
        // System colours such as clBtnFace have 0xFF in their top byte, a resolved RGB value does
        // not. Unlike the table above, this check does not take its expected value from
        // ColorToRGB.
        EXPECT_NE(p.get(g) & 0xFF000000u, 0xFF000000u) << p.name;
    }
}

TEST(AdvGridLook, HoverAndPressedGradientsStartAsTheXPLookAndAreStoredAsGiven)
{
    struct Case {
        ColourProp prop;
        TColor initial;
    };
    const Case cases[] = {
        {COLOUR_PROP(QeltGradientHoverFrom), 0xCFD0D1},  {COLOUR_PROP(QeltGradientHoverTo), 0xBEC6C8},
        {COLOUR_PROP(QeltGradientHoverMirrorFrom), 0xBEC6C8}, {COLOUR_PROP(QeltGradientHoverMirrorTo), 0xABBCBF},
        {COLOUR_PROP(QeltGradientHoverBorder), 0xC0C0C0}, {COLOUR_PROP(QeltGradientDownFrom), 0x868788},
        {COLOUR_PROP(QeltGradientDownTo), 0x737C7E},      {COLOUR_PROP(QeltGradientDownMirrorFrom), 0x737C7E},
        {COLOUR_PROP(QeltGradientDownMirrorTo), 0x627376}, {COLOUR_PROP(QeltGradientDownBorder), 0x808080},
    };
    for (const Case& c : cases) {
        // A new grid for each case, so that the initial value is read before any write.
        TZurIrovodUdav g;
        EXPECT_EQ(c.prop.get(g), c.initial) << c.prop.name;
        const int repaints = g.RepaintRequests();
        // clBtnFace is among the values to show that these writers, unlike the fixed-cell ones, do
        // not resolve system colours.
        for (TColor v : {clBtnFace, clNone, TColor{0x0A0B0C}}) {
            c.prop.set(g, v);
            EXPECT_EQ(c.prop.get(g), v) << c.prop.name << " keeps what it is given";
        }
        // Compared after all three writes, so a single repaint request from any of them fails the
        // case.
        EXPECT_EQ(g.RepaintRequests(), repaints) << c.prop.name << " is a plain value";
    }
}

}  // namespace
