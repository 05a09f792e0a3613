// The find bar's flat button: the gradient routine, defaults and looks, the Down and group rules, the glyph's
// greyed and shadow copies, what each state paints, where glyph and caption go, and the mouse: clicks,
// press-drag-off, the check style, the drop-down part, hot tracking, double clicks and the accelerator.
#include "controls/foundation/AdvObj_button.h"

#include "common/EventGuardSupport.h"
#include "common/PixelTestSupport.h"
#include "common/TestSupport.h"
#include "platform/Forms.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using pixeltest::makeBitmap;
using pixeltest::Paper;
using pixeltest::pixelsOf;

namespace {

// The background colour of the test glyphs. It is put in a glyph's bottom-left pixel, which makes
// it the see-through colour, so no ink in these glyphs may use it.
constexpr TColor Magenta = 0xFF00FF;

// Hands the enter event straight to the widget without moving the real pointer. sendEvent returns
// once the handler has run, so the new state can be checked on the next line.
void sendEnter(QWidget* w)
{
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(w, &e);
}

// The counterpart of sendEnter; it too is finished when it returns.
void sendLeave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// The ASSERT leaves only this helper. Called last in a SetUp, its fatal failure still keeps the
// test body from running, because gtest skips the body after a failed SetUp.
void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 5000));
}

// A w x h glyph in one colour, with a see-through bottom-left pixel.
void solidGlyph(TBitmap& g, TColor c, int w = 8, int h = 8)
{
    makeBitmap(g, w, h, c);
    // The one see-through pixel is also what makes the count telling: an 8 x 8 glyph drawn
    // see-through shows 63 pixels of its colour, one drawn opaque leaves a magenta pixel behind.
    g.Canvas().SetPixels(0, h - 1, Magenta);
}

// The button as painted onto paper.
void paintOnPaper(TAdvGridButton& b, TBitmap& out)
{
    // The bitmap is made anew for each painting, so a pixel still showing Paper afterwards is one
    // that the button left alone.
    makeBitmap(out, b.Width(), b.Height());
    b.Paint(out.Canvas());
}

// The smallest x with exactly this colour, or -1 when the colour is absent. A position check on a
// glyph that was not drawn therefore fails instead of matching by chance.
int leftmostOf(const TBitmap& b, TColor c)
{
    const auto px = pixelsOf(b, c);
    if (px.empty()) return -1;
    // One past the last column, so the first pixel found replaces it.
    int x = b.Width();
    for (const auto& p : px) x = std::min(x, p.first);
    return x;
}

// The same search for the smallest y, again with -1 for a colour that is not there.
int topmostOf(const TBitmap& b, TColor c)
{
    const auto px = pixelsOf(b, c);
    if (px.empty()) return -1;
    int y = b.Height();
    for (const auto& p : px) y = std::min(y, p.second);
    return y;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The gradient routine

TEST(PaintButtonGradient, BandsStepEvenlyFromTheFirstColourAndTheLastReachesOnePixelPast)
{
    struct Case {
        const char* what;
        TColor from, to;
        bool horizontal;
        TRect r;
        int steps;
    };
    // The shares are 2 pixels a band in the first two cases, 21 / 16 = 1.3125 in the third and 5 /
    // 16 = 0.3125 in the last. The first two have exact band edges, the third needs rounding, and
    // in the last several bands start on the same row.
    const Case cases[] = {
        {"16 bands down 32 rows", 0x000000, 0xF0F0F0, false, Rect(2, 2, 12, 34), 16},
        {"16 bands across 32 columns", 0x102030, 0x90A0B0, true, Rect(2, 2, 34, 12), 16},
        {"an uneven share: 21 rows", 0x000000, 0xFF0000, false, Rect(0, 3, 8, 24), 16},
        {"more bands than rows", 0x0000FF, 0x00FF00, false, Rect(1, 1, 9, 6), 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBitmap b;
        makeBitmap(b, 40, 40);
        PaintButtonGradient(b.Canvas(), c.from, c.to, c.horizontal, c.r, c.steps, clNone);
        const int span = c.horizontal ? c.r.Width() : c.r.Height();
        // Kept as a fraction: rounding the share itself would let the error grow with each band,
        // while rounding share * i keeps a band within half a pixel of its place.
        const double share = double(span) / c.steps;
        for (int i = 0; i < c.steps; ++i) {
            // nearbyint rounds a half to the even number under the default rounding mode. In the
            // 21-row case band 8 starts at 1.3125 * 8 = 10.5, which becomes 10, so it is looked
            // for on row 3 + 10 = 13.
            const int at = (c.horizontal ? c.r.Left : c.r.Top) + int(std::nearbyint(share * i));
            // With 16 bands on 5 rows, band 15 starts at 0.3125 * 15 = 4.69, rounded to 5. That is
            // row 6, the bottom edge itself, so there is no row inside the rectangle to look at.
            if (at >= (c.horizontal ? c.r.Right : c.r.Bottom)) continue;
            TColor want = 0;
            // Each channel is stepped by itself, lowest byte first; in a TColor the lowest byte is
            // red.
            for (int k = 0; k < 3; ++k) {
                const int f = (c.from >> (8 * k)) & 0xFF, t = (c.to >> (8 * k)) & 0xFF;
                // The division is by steps and not by steps - 1, so the last band stops one step
                // short of the end colour. From 0x00 to 0xF0 in 16 bands, band 15 is 15 * 240 / 16
                // = 225, or 0xE1.
                want |= TColor(f + int(std::nearbyint(double(i) * (t - f) / c.steps))) << (8 * k);
            }
            // One pixel on the near edge stands for the band here; the loop over the whole bitmap
            // further down looks at the rest of the area.
            const TColor got = c.horizontal ? b.Pixel(at, c.r.Top) : b.Pixel(c.r.Left, at);
            // A later band may start on the same pixel where shares are under one pixel.
            if (share >= 1) EXPECT_EQ(got, want) << "band " << i;
        }
        // Every pixel of the rectangle is painted; outside it only the line just past its far edge, which
        // the last band (one pixel longer than its share) covers in the last colour.
        TColor last = 0;
        // The colour of band steps - 1, by the same sum as above. For the first case it is
        // 0xE1E1E1, and not the 0xF0F0F0 that was passed in.
        for (int k = 0; k < 3; ++k) {
            const int f = (c.from >> (8 * k)) & 0xFF, t = (c.to >> (8 * k)) & 0xFF;
            last |= TColor(f + int(std::nearbyint(double(c.steps - 1) * (t - f) / c.steps))) << (8 * k);
        }
        // The whole bitmap is scanned so that paint straying in any direction is caught. The
        // ASSERTs end the test at the first wrong pixel instead of reporting up to 1600 of them.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool inside = x >= c.r.Left && x < c.r.Right && y >= c.r.Top && y < c.r.Bottom;
                // The extra line lies only beyond the edge the bands run towards: row 34 for the
                // first case, column 34 for the second. The corner where both edges meet is not
                // part of it.
                const bool past = c.horizontal ? x == c.r.Right && y >= c.r.Top && y < c.r.Bottom
                                               : y == c.r.Bottom && x >= c.r.Left && x < c.r.Right;
                if (past) ASSERT_EQ(b.Pixel(x, y), last) << x << "," << y;
                else if (!inside) ASSERT_EQ(b.Pixel(x, y), Paper) << x << "," << y;
            }
        // This depends on no band having the colour of Paper, which a new case must respect too.
        EXPECT_TRUE(pixelsOf(b, Paper, c.r).empty());
    }
}

TEST(PaintButtonGradient, NoStepsIsOneBandAndTheBorderOutlinesTheRectangle)
{
    TBitmap b;
    makeBitmap(b, 20, 20);
    // With 0 steps there is no share to divide by. The whole rectangle becomes one band in the
    // first colour, and the second colour, white here, does not appear.
    PaintButtonGradient(b.Canvas(), 0x336699, 0xFFFFFF, false, Rect(2, 2, 18, 18), 0, 0x000080);
    // One band of the first colour inside a frame, and the row the band reaches past the rectangle.
    EXPECT_EQ(pixelsOf(b, 0x336699).size(), 14u * 14u + 16u);
    // Row 18 is the rectangle's bottom edge, which is not part of the rectangle. The frame is
    // drawn inside it, so it does not cover this row.
    for (int x = 2; x < 18; ++x) EXPECT_EQ(b.Pixel(x, 18), 0x336699u) << x;
    // The band goes past the edge by one row and no more.
    EXPECT_EQ(b.Pixel(2, 19), Paper);
    for (int i = 2; i < 18; ++i) {
        EXPECT_EQ(b.Pixel(i, 2), 0x000080u);
        EXPECT_EQ(b.Pixel(i, 17), 0x000080u);
        EXPECT_EQ(b.Pixel(2, i), 0x000080u);
        EXPECT_EQ(b.Pixel(17, i), 0x000080u);
    }
    // The caller's brush is given back in its style.
    EXPECT_EQ(b.Canvas().Brush().Style(), bsSolid);
}

// ---------------------------------------------------------------------------------------------------------
// Defaults, looks, Down and groups

TEST(AdvGridButtonDefaults, AsCreated)
{
    TAdvGridButton b;
    EXPECT_EQ(b.Width(), 22);
    EXPECT_EQ(b.Height(), 23);
    EXPECT_EQ(b.Color(), clBtnFace);
    // clNone as a second colour means no gradient: the face is then filled with the first colour
    // alone.
    EXPECT_EQ(b.ColorTo(), clNone);
    EXPECT_EQ(b.ColorHot(), 0xCAC7C7u);
    EXPECT_EQ(b.ColorHotTo(), clNone);
    EXPECT_EQ(b.ColorDown(), 0xD8D3D2u);
    EXPECT_EQ(b.ColorDownTo(), clNone);
    EXPECT_EQ(b.ColorChecked(), 0x808080u);
    EXPECT_EQ(b.ColorCheckedTo(), clNone);
    EXPECT_EQ(b.BorderColor(), clNone);
    EXPECT_EQ(b.BorderDownColor(), clNone);
    EXPECT_EQ(b.BorderHotColor(), clNone);
    EXPECT_EQ(b.Style(), tasButton);
    EXPECT_EQ(b.Layout(), blGlyphLeft);
    EXPECT_EQ(b.Spacing(), 4);
    // -1 asks for glyph and caption to be centred together; a margin from 0 up places the glyph
    // that far from its side. SetMargin refuses anything lower than -1.
    EXPECT_EQ(b.Margin(), -1);
    EXPECT_EQ(b.GroupIndex(), 0);
    EXPECT_EQ(b.State(), bsUp);
    // Shaded is on from the start, yet there is no shade bitmap until SetShaded or Loaded runs,
    // even once a glyph has been set.
    EXPECT_TRUE(b.Flat() && b.Shaded() && b.ShowCaption() && b.ParentFont());
    EXPECT_FALSE(b.Down() || b.AllowAllUp() || b.Rounded() || b.DropDownButton() || b.AutoThemeAdapt() ||
                 b.AutoXPStyle());
    EXPECT_TRUE(b.Glyph().Empty() && b.GlyphHot().Empty() && b.GlyphDown().Empty() && b.GlyphDisabled().Empty());
    EXPECT_EQ(b.DropDownMenu(), nullptr);
    // A control without a window: it never takes the focus.
    EXPECT_EQ(b.focusPolicy(), Qt::NoFocus);
}

TEST(AdvGridButtonLook, EachPresetSetsItsColoursAndOtherValuesChangeNothing)
{
    struct Case {
        int look;
        TColor color, colorTo, hot, hotTo, down, downTo, checked, checkedTo, borderDown, borderHot;
        bool rounded;
    };
    // The row number equals the look, 0 to 6. Looks 2, 3 and 4 differ only in the face colours and
    // share the hot, down, checked and border colours. Only look 0 is rounded.
    const Case cases[] = {
        {0, 0xEDF1F1, 0xDFEBEB, 0xFAFCFC, 0xE5ECED, 0xE0E6E7, 0xD8E0E1, 0xFFFFFF, clNone, 0xAF987A, 0xC3CECE, true},
        {1, clBtnFace, clNone, 0xEED2C1, clNone, 0xE2B598, clNone, 0xE8E6E1, clNone, 0xC56A31, 0xC56A31, false},
        {2, 0xFDEADA, 0xE4AE88, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, 0x55ADFF, 0, 0, false},
        {3, 0xCFF0EA, 0x8CC0B1, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, 0x55ADFF, 0, 0, false},
        {4, 0xECE2E1, 0xB39698, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, 0x55ADFF, 0, 0, false},
        {5, clBtnFace, clNone, clBtnFace, clNone, 0xD8D3D2, clNone, 0xCAC7C7, clNone, clNone, clNone, false},
        {6, 0xCAFFFF, 0xA6FFFF, 0xA8F0FD, 0x7CE9FC, 0x4DE0FB, 0x7AE9FC, 0xB5E6F2, 0x9CDDED, 0x808080, 0x808080, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        TAdvGridButton b;
        // Flat, the border colour and Rounded are first set to values the preset must overwrite.
        // Without this, a preset that forgot one of them could pass on the default alone.
        b.SetFlat(false);
        b.SetBorderColor(0x123456);
        b.SetRounded(!c.rounded);
        b.SetLook(c.look);
        EXPECT_EQ(b.Look(), c.look);
        EXPECT_EQ(b.Color(), c.color);
        EXPECT_EQ(b.ColorTo(), c.colorTo);
        EXPECT_EQ(b.ColorHot(), c.hot);
        EXPECT_EQ(b.ColorHotTo(), c.hotTo);
        EXPECT_EQ(b.ColorDown(), c.down);
        EXPECT_EQ(b.ColorDownTo(), c.downTo);
        EXPECT_EQ(b.ColorChecked(), c.checked);
        EXPECT_EQ(b.ColorCheckedTo(), c.checkedTo);
        EXPECT_EQ(b.BorderDownColor(), c.borderDown);
        EXPECT_EQ(b.BorderHotColor(), c.borderHot);
        // A preset clears the plain border, whatever was set before, while the down and hot
        // borders get values of their own.
        EXPECT_EQ(b.BorderColor(), clNone);
        EXPECT_TRUE(b.Flat());
        EXPECT_EQ(b.Rounded(), c.rounded);
    }
    // -1 and 7 are the nearest values on either side of the range 0 to 6.
    for (int bad : {-1, 7, 1000}) {
        SCOPED_TRACE(bad);
        TAdvGridButton b;
        b.SetLook(3);
        // This own colour shows whether look 3 is applied again. An ignored value leaves it, while
        // running the preset a second time would bring back 0xCFF0EA.
        b.SetColor(0x010203);
        b.SetLook(bad);
        EXPECT_EQ(b.Look(), 3);
        EXPECT_EQ(b.Color(), 0x010203u);
        EXPECT_EQ(b.ColorTo(), 0x8CC0B1u);
    }
}

// This platform has no colour scheme of the desktop theme: adapting gives look 1, now and on every theme or
// style change while it is on.
TEST(AdvGridButtonLook, AutoThemeAdaptFollowsTheDesktopScheme)
{
    EXPECT_EQ(GetWindowsColorScheme(), 0);
    TAdvGridButton b;
    // The write itself applies the look at once, without waiting for a theme event.
    b.SetAutoThemeAdapt(true);
    EXPECT_EQ(b.Look(), 1);
    EXPECT_EQ(b.ColorHot(), 0xEED2C1u);
    for (QEvent::Type t : {QEvent::ThemeChange, QEvent::StyleChange}) {
        // A marker that no preset uses. Seeing 0xEED2C1 again proves that the event applied look 1
        // anew and did not merely leave the colours of the first time.
        b.SetColorHot(0x000001);
        QEvent e(t);
        QApplication::sendEvent(&b, &e);
        EXPECT_EQ(b.ColorHot(), 0xEED2C1u) << t;
    }
    // Switching off leaves the colours as they are and stops the events from touching them, so the
    // marker set next has to survive.
    b.SetAutoThemeAdapt(false);
    b.SetColorHot(0x000001);
    QEvent e(QEvent::ThemeChange);
    QApplication::sendEvent(&b, &e);
    EXPECT_EQ(b.ColorHot(), 0x000001u);
}

TEST(AdvGridButtonDown, OnlyACheckStyleOrAGroupedButtonStaysDown)
{
    struct Case {
        const char* what;
        TAdvGridButtonStyle style;
        int group;
        bool allowAllUp;
        std::vector<bool> writes;
        bool down;
        TButtonState state;
    };
    // Down and State are separate. A check button holds Down while its State remains bsUp until it
    // is painted, and a grouped one goes to bsExclusive at once. A write of true to a plain button
    // is dropped, as is a write of false to a grouped one without AllowAllUp.
    const Case cases[] = {
        {"plain button", tasButton, 0, false, {true}, false, bsUp},
        {"check style", tasCheck, 0, false, {true}, true, bsUp},
        {"check style unchecked again", tasCheck, 0, false, {true, false}, false, bsUp},
        {"grouped", tasButton, 1, false, {true}, true, bsExclusive},
        {"grouped, all up not allowed", tasButton, 1, false, {true, false}, true, bsExclusive},
        {"grouped, all up allowed", tasButton, 1, true, {true, false}, false, bsUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TAdvGridButton b;
        b.SetStyle(c.style);
        // Style, group and AllowAllUp come before the Down writes, because SetDown decides by them
        // whether to accept the value.
        b.SetGroupIndex(c.group);
        b.SetAllowAllUp(c.allowAllUp);
        for (bool w : c.writes) b.SetDown(w);
        EXPECT_EQ(b.Down(), c.down);
        EXPECT_EQ(b.State(), c.state);
    }
}

// Writing Down of a check button stores it and repaints: the state painting gave it stays, and the face
// away from the mouse is the plain colour again.
TEST(AdvGridButtonDown, UncheckingACheckButtonStoresDownOnly)
{
    TAdvGridButton b;
    b.SetStyle(tasCheck);
    // Face and checked colour differ, so the middle pixel (11, 11) of the 22 x 23 button tells
    // which of them was painted.
    b.SetColor(0x00C000);
    b.SetColorChecked(0x0000C0);
    b.SetDown(true);
    TBitmap bmp;
    // Painting is not free of side effects: for a checked button it moves State from bsUp to
    // bsDown. The check of State below depends on this call.
    paintOnPaper(b, bmp);
    EXPECT_EQ(b.State(), bsDown);
    EXPECT_EQ(bmp.Pixel(11, 11), 0x0000C0u);
    b.SetDown(false);
    EXPECT_FALSE(b.Down());
    // State is left over from the last painting, so it must not be read as the answer to whether a
    // check button is down; Down is.
    EXPECT_EQ(b.State(), bsDown);
    paintOnPaper(b, bmp);
    EXPECT_EQ(bmp.Pixel(11, 11), 0x00C000u);
}

TEST(AdvGridButtonGroup, ADownButtonBringsTheOthersOfItsGroupUpAndSharesAllowAllUp)
{
    // The group is looked up among the buttons of one parent, so all three need the same one. The
    // parent also owns them and deletes them when the test ends.
    QWidget parent;
    auto* a = new TAdvGridButton(&parent);
    auto* b = new TAdvGridButton(&parent);
    auto* other = new TAdvGridButton(&parent);
    for (auto* x : {a, b}) x->SetGroupIndex(1);
    other->SetGroupIndex(2);
    a->SetDown(true);
    other->SetDown(true);
    // Putting b down brings a up although AllowAllUp is off. That setting only stops a button from
    // being brought up by a write of its own, not by another of its group.
    b->SetDown(true);
    EXPECT_FALSE(a->Down());
    EXPECT_EQ(a->State(), bsUp);
    EXPECT_TRUE(b->Down());
    EXPECT_TRUE(other->Down()) << "another group is left alone";
    // AllowAllUp set on one button reaches the others of its group.
    b->SetAllowAllUp(true);
    EXPECT_TRUE(a->AllowAllUp());
    EXPECT_FALSE(other->AllowAllUp());
    // The group now has no button down at all, which the write above had to allow first; otherwise
    // this one would be ignored.
    b->SetDown(false);
    EXPECT_FALSE(b->Down());
}

// ---------------------------------------------------------------------------------------------------------
// Glyphs

TEST(AdvGridButtonGlyph, TheDisabledCopyIsGreyAndTheShadeMarksTheGlyphsPixels)
{
    TBitmap g;
    // The three ink pixels leave the bottom-left one, (0, 2), magenta, and with it the see-through
    // colour.
    makeBitmap(g, 4, 3, Magenta);
    g.Canvas().SetPixels(1, 0, 0xFFFFFF);
    g.Canvas().SetPixels(2, 1, 0x0000FF);
    g.Canvas().SetPixels(3, 0, 0x000000);
    TAdvGridButton b;
    b.SetGlyph(&g);
    EXPECT_TRUE(b.GlyphShade().Empty()) << "a glyph write makes no shade";
    // Shaded was true already. The write must build the shade even when the value does not change,
    // so an early return for an equal value would break this.
    b.SetShaded(true);
    const TBitmap& grey = b.GlyphDisabled();
    ASSERT_EQ(grey.Width(), 4);
    ASSERT_EQ(grey.Height(), 3);
    // ((R + G + B) div 3) div 2 + 96 in every channel.
    EXPECT_EQ(grey.Pixel(1, 0), 0xDFDFDFu);  // white: 223
    // Both divisions drop the remainder: 255 div 3 = 85, 85 div 2 = 42, and 42 + 96 = 138, or
    // 0x8A.
    EXPECT_EQ(grey.Pixel(2, 1), 0x8A8A8Au);  // pure red: 138
    EXPECT_EQ(grey.Pixel(3, 0), 0x606060u);  // black: 96
    // The background is greyed like the ink: 510 div 3 = 170, half of that is 85, plus 96 gives
    // 181. Here the result differs from the greys of the three ink pixels, so background and ink
    // stay apart.
    EXPECT_EQ(grey.Pixel(0, 2), 0xB5B5B5u);  // magenta: 181
    // The shade: mid grey wherever the glyph is not its see-through colour.
    const TBitmap& shade = b.GlyphShade();
    ASSERT_EQ(shade.Width(), 4);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // Black and white ink count alike; only equality with the see-through colour keeps a
            // pixel out of the shade.
            const bool ink = g.Pixel(x, y) != Magenta;
            EXPECT_EQ(shade.Pixel(x, y), ink ? 0x808080u : Magenta) << x << "," << y;
        }
}

// The greyed copy is made only while there is none, and the shade only when Shaded is written or the button
// is loaded: a later glyph keeps both as they were.
TEST(AdvGridButtonGlyph, GreyAndShadeAreMadeOnlyWhenTheirTimeComes)
{
    // The sizes, 4 and 6, show which glyph a copy was made from, and the ink colours show whether
    // it is a grey copy or the caller's own bitmap.
    TBitmap first, second, own;
    solidGlyph(first, 0xFFFFFF, 4, 4);
    solidGlyph(second, 0x000000, 6, 6);
    solidGlyph(own, 0x00FF00, 4, 4);
    TAdvGridButton b;
    b.SetGlyph(&first);
    EXPECT_EQ(b.GlyphDisabled().Pixel(1, 1), 0xDFDFDFu);
    EXPECT_TRUE(b.GlyphShade().Empty());
    b.SetGlyph(&second);
    EXPECT_EQ(b.GlyphDisabled().Width(), 4) << "the grey copy of the first glyph stays";
    EXPECT_EQ(b.GlyphDisabled().Pixel(1, 1), 0xDFDFDFu);
    EXPECT_TRUE(b.GlyphShade().Empty());
    b.Loaded();
    EXPECT_EQ(b.GlyphShade().Width(), 6) << "loading makes the shade of the glyph there is";

    // Null empties the disabled glyph, so the next glyph write finds none there and makes a new
    // grey copy. This is the way to refresh the copy after changing the glyph.
    b.SetGlyphDisabled(nullptr);
    b.SetGlyph(&first);
    EXPECT_EQ(b.GlyphDisabled().Pixel(1, 1), 0xDFDFDFu) << "none there: a grey copy is made";
    // The shade still belongs to the second glyph, since neither SetShaded nor Loaded has run
    // since then.
    EXPECT_EQ(b.GlyphShade().Width(), 6);
    b.SetGlyphDisabled(&own);
    b.SetGlyph(&second);
    // A disabled glyph given by the caller counts as one that is there, so a later glyph does not
    // replace it.
    EXPECT_EQ(b.GlyphDisabled().Pixel(1, 1), 0x00FF00u);

    // Switching off does not delete the shade; it only stops new ones from being made.
    b.SetShaded(false);
    b.SetGlyph(&first);
    b.Loaded();
    EXPECT_EQ(b.GlyphShade().Width(), 6) << "nothing is made while Shaded is off";
    // Switched on again, it builds the shade from the glyph of this moment, the 4 pixel wide first
    // one.
    b.SetShaded(true);
    EXPECT_EQ(b.GlyphShade().Width(), 4);
}

// ---------------------------------------------------------------------------------------------------------
// Painting: the face of each state, the glyph each state shows, and where glyph and caption go

namespace {

// Five colours that differ from each other, so that one pixel is enough to tell which state was
// painted. The values have red in the lowest byte: Checked is a red and Down a blue.
constexpr TColor Face = 0x00C000, Hot = 0xC0C000, Down = 0xC00000, Checked = 0x0000C0, Line = 0x404040;

// The form owns the buttons made on it. It is not shown here, since the painting tests call Paint
// themselves and need no visible window.
class AdvGridButtonOnForm : public ::testing::Test {
protected:
    TForm form;
    void SetUp() override { form.resize(300, 200); }
    TAdvGridButton* make(int w = 40, int h = 23)
    {
        auto* b = new TAdvGridButton(&form);
        b->SetBounds(10, 10, w, h);
        b->SetColor(Face);
        b->SetColorHot(Hot);
        b->SetColorDown(Down);
        b->SetColorChecked(Checked);
        // A child added to a window that is already visible stays hidden until it is shown, which
        // matters to the mouse tests that add a second button later.
        b->show();
        return b;
    }
};

// A position in the button's own coordinates and the exact colour expected there.
struct Spot {
    int x, y;
    TColor color;
};

// Presses without letting go. The default point is the middle of the 40 x 23 button that make
// gives; the caller has to release the button or delete it.
void press(TAdvGridButton* b, QPoint at = QPoint(20, 11)) { QTest::mousePress(b, Qt::LeftButton, {}, at); }

}  // namespace

TEST_F(AdvGridButtonOnForm, EachStatePaintsItsFace)
{
    struct Case {
        const char* what;
        std::function<void(TAdvGridButton*)> setup;
        std::vector<Spot> spots;
    };
    // System colours are symbolic values, while a bitmap holds real ones, so both are resolved
    // before they are compared with pixels.
    const TColor btnFace = platform::ColorToRGB(clBtnFace);
    const TColor ink = platform::ColorToRGB(clWindowText);
    // The gradient row, traced: the face of a 23 high button is rows 1 to 21, and 21 rows in 16
    // bands start the last band at 1 + 20 = 21. Its colour is 0x20 + 15 * 128 / 16 = 152, or 0x98,
    // which is why 0xA0 is not reached. The border rows show that the plain border is drawn one
    // pixel in, leaving the outermost ring unpainted.
    const Case cases[] = {
        {"normal: the face one pixel in", [](TAdvGridButton*) {}, {{20, 11, Face}, {0, 0, Paper}, {1, 1, Face}}},
        {"hot", [](TAdvGridButton* b) { sendEnter(b); }, {{20, 11, Hot}, {0, 0, Paper}}},
        {"hot and pressed",
         [](TAdvGridButton* b) {
             // The enter comes first, as with a real mouse: the button is hot, and the press then
             // has to win over the hot colour.
             sendEnter(b);
             press(b);
         },
         {{20, 11, Down}}},
        {"checked", [](TAdvGridButton* b) { b->SetStyle(tasCheck), b->SetDown(true); },
         {{20, 11, Checked}, {1, 1, Checked}, {0, 0, Paper}}},
        {"checked and hot",
         [](TAdvGridButton* b) {
             // A checked check button takes the down colour under the mouse, whereas a grouped one
             // that is down takes the hot colour. The two kinds share the checked colour only
             // while the mouse is away.
             b->SetStyle(tasCheck), b->SetDown(true);
             sendEnter(b);
         },
         {{20, 11, Down}}},
        {"down in a group", [](TAdvGridButton* b) { b->SetGroupIndex(3), b->SetDown(true); }, {{20, 11, Checked}}},
        {"down in a group, hot",
         [](TAdvGridButton* b) {
             b->SetGroupIndex(3), b->SetDown(true);
             sendEnter(b);
         },
         {{20, 11, Hot}}},
        {"disabled, with the mouse over it",
         [](TAdvGridButton* b) {
             // The order matters: the button is made hot first and then disabled, so disabling has
             // to drop the hot face it already had.
             sendEnter(b);
             b->SetEnabled(false);
         },
         {{20, 11, Face}}},
        {"a border", [](TAdvGridButton* b) { b->SetBorderColor(Line); }, {{1, 1, Line}, {20, 11, Face}, {0, 0, Paper}}},
        {"a hot border",
         [](TAdvGridButton* b) {
             b->SetBorderHotColor(Line);
             sendEnter(b);
         },
         {{1, 1, Line}, {20, 11, Hot}}},
        {"a down border: the face fills the button", [](TAdvGridButton* b) { b->SetBorderDownColor(0x800080); },
         {{0, 0, Face}, {20, 11, Face}}},
        {"checked with a down border",
         [](TAdvGridButton* b) {
             // Setting a down border moves the face out to the button's edge, so the border lies
             // on (0, 0) and not on (1, 1) as the plain border does.
             b->SetBorderDownColor(0x800080);
             b->SetStyle(tasCheck), b->SetDown(true);
         },
         {{0, 0, 0x800080}, {20, 11, Checked}}},
        {"a gradient: 16 bands down the face",
         [](TAdvGridButton* b) { b->SetColor(0x202020), b->SetColorTo(0xA0A0A0); },
         {{20, 1, 0x202020}, {20, 21, 0x989898}}},
        {"not flat: the classic frame", [](TAdvGridButton* b) { b->SetFlat(false); },
         {{20, 11, btnFace}, {39, 22, platform::ColorToRGB(cl3DDkShadow)}}},
        {"not flat, down in a group: the checked colour inside the frame",
         [](TAdvGridButton* b) {
             // Without Flat the face is a classic frame, and the checked colour has to fill what
             // lies inside it.
             b->SetFlat(false);
             b->SetGroupIndex(3), b->SetDown(true);
         },
         {{20, 11, Checked}}},
        {"rounded with a border", [](TAdvGridButton* b) { b->SetRounded(true), b->SetBorderColor(Line); },
         {{0, 0, Paper}, {20, 0, Line}, {20, 22, Line}, {20, 11, Face}}},
        {"a drop-down part: separator in the hot border and the arrow in the font colour",
         [](TAdvGridButton* b) {
             // The drop-down part is the last 12 columns, 28 to 39 of 40. The separator stands
             // just left of it in column 27, and a pixel of the arrow is at (34, 10).
             b->SetDropDownButton(true), b->SetBorderHotColor(Line);
             sendEnter(b);
         },
         {{27, 11, Line}, {34, 10, ink}, {20, 11, Hot}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new button for each case, deleted at the end, so that a hover, a press or a group left
        // by one setup cannot reach the next.
        TAdvGridButton* b = make();
        c.setup(b);
        TBitmap bmp;
        paintOnPaper(*b, bmp);
        for (const Spot& s : c.spots) EXPECT_EQ(bmp.Pixel(s.x, s.y), s.color) << "at " << s.x << "," << s.y;
        delete b;
    }
}

TEST_F(AdvGridButtonOnForm, EachStateShowsItsGlyph)
{
    TBitmap main, hot, down, disabled;
    solidGlyph(main, 0x0000FF);
    solidGlyph(hot, 0x00FF00);
    solidGlyph(down, 0xFF0000);
    solidGlyph(disabled, 0x00FFFF);
    struct Case {
        const char* what;
        bool withStateGlyphs;
        std::function<void(TAdvGridButton*)> setup;
        TColor shows;
        int x;  // where the glyph's left edge lands
        bool shadow;
    };
    // A glyph without a caption sits two pixels in, hence 2. A hot shaded one moves to 1 and its
    // shadow lies two to the right of that, at 3. Being pressed, checked or disabled gives no lift
    // and no shadow. A missing hot or down glyph falls back to the main one.
    const Case cases[] = {
        {"normal", true, [](TAdvGridButton*) {}, 0x0000FF, 2, false},
        {"hot: lifted a pixel over its shadow", true, [](TAdvGridButton* b) { sendEnter(b); }, 0x00FF00, 1, true},
        {"hot without a hot glyph", false, [](TAdvGridButton* b) { sendEnter(b); }, 0x0000FF, 1, true},
        {"hot, not shaded", true, [](TAdvGridButton* b) { b->SetShaded(false), sendEnter(b); }, 0x00FF00, 2, false},
        {"hot and pressed", true,
         [](TAdvGridButton* b) {
             // The press ends the lift: the down glyph is back at 2, and the shadow is gone
             // although the mouse is still over the button.
             sendEnter(b);
             press(b);
         },
         0xFF0000, 2, false},
        {"checked", true, [](TAdvGridButton* b) { b->SetStyle(tasCheck), b->SetDown(true); }, 0xFF0000, 2, false},
        {"checked without a down glyph", false, [](TAdvGridButton* b) { b->SetStyle(tasCheck), b->SetDown(true); },
         0x0000FF, 2, false},
        {"disabled", true, [](TAdvGridButton* b) { b->SetEnabled(false); }, 0x00FFFF, 2, false},
        {"disabled: the greyed copy", false, [](TAdvGridButton* b) { b->SetEnabled(false); }, 0x8A8A8A, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TAdvGridButton* b = make();
        b->SetGlyph(&main);
        b->SetShaded(true);  // makes the shade of this glyph
        // The main glyph has already produced a grey copy by now; the disabled glyph given here
        // takes its place. Without it the red ink shows as 0x8A8A8A.
        if (c.withStateGlyphs) {
            b->SetGlyphHot(&hot);
            b->SetGlyphDown(&down);
            b->SetGlyphDisabled(&disabled);
        }
        c.setup(b);
        TBitmap bmp;
        paintOnPaper(*b, bmp);
        // Glyphs are drawn see-through: 63 of their 64 pixels show.
        EXPECT_EQ(pixelsOf(bmp, c.shows).size(), 63u);
        EXPECT_EQ(leftmostOf(bmp, c.shows), c.x);
        // 0x808080 is used by nothing else in this picture, so finding it means that the shade was
        // drawn.
        EXPECT_EQ(pixelsOf(bmp, 0x808080).empty(), !c.shadow);
        // The glyph covers part of its shadow, but the shadow's left column must still show.
        if (c.shadow) EXPECT_EQ(leftmostOf(bmp, 0x808080), c.x + 2);
        delete b;
    }
}

TEST_F(AdvGridButtonOnForm, GlyphAndCaptionArePlacedByLayoutMarginAndSpacing)
{
    TBitmap glyph;
    solidGlyph(glyph, 0x0000FF, 8, 8);
    const QString caption = QStringLiteral("Find");
    // The content rectangle of a flat 100 x 23 button: two pixels in.
    const int cl = 2, ct = 2, cw = 96, chh = 19;
    // The caption's size depends on the fonts of the machine, so it is measured with the font the
    // button takes from the form instead of being written into the table.
    TBitmap probe;
    makeBitmap(probe, 10, 10);
    probe.Canvas().SetFont(parentFontOf(&form, clWindowText));
    TRect m = Rect(0, 0, cw, 0);
    // DT_CALCRECT draws nothing; it sets the rectangle to the size the text needs.
    probe.Canvas().DrawText(caption, m, DT_CALCRECT | DT_SINGLELINE);
    const int tw = m.Width(), th = m.Height();
    // A width of 0 would turn the expected positions into those of a glyph without a caption.
    ASSERT_GT(tw, 0);
    struct Case {
        const char* what;
        TButtonLayout layout;
        int margin, spacing;
        bool withCaption;
        int gx, gy;
    };
    // Centring rounds up: for 8 rows in 19 the top is 2 + (11 + 1) / 2 = 8. Margin 5 on the right
    // gives 2 + 96 - 5 - 8 = 85, margin 1 at the bottom gives 2 + 19 - 1 - 8 = 12. With margin and
    // spacing both -1 the free width is shared in thirds: before the glyph, between glyph and
    // caption, and after the caption. Without a caption the glyph is not centred but stays at (2,
    // 2).
    const Case cases[] = {
        {"left, centred", blGlyphLeft, -1, 4, true, cl + (cw - (8 + 4 + tw) + 1) / 2, ct + (chh - 8 + 1) / 2},
        {"left, spread in thirds", blGlyphLeft, -1, -1, true, cl + (cw - (8 + tw)) / 3, ct + (chh - 8 + 1) / 2},
        {"left, margin 5", blGlyphLeft, 5, 4, true, cl + 5, ct + (chh - 8 + 1) / 2},
        {"right, margin 5", blGlyphRight, 5, 4, true, cl + cw - 5 - 8, ct + (chh - 8 + 1) / 2},
        {"top, margin 1", blGlyphTop, 1, 0, true, cl + (cw - 8 + 1) / 2, ct + 1},
        {"bottom, margin 1", blGlyphBottom, 1, 0, true, cl + (cw - 8 + 1) / 2, ct + chh - 1 - 8},
        {"no caption: the top-left corner", blGlyphLeft, -1, 4, false, cl, ct},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TAdvGridButton* b = make(100, 23);
        b->SetGlyph(&glyph);
        b->SetLayout(c.layout);
        b->SetMargin(c.margin);
        b->SetSpacing(c.spacing);
        b->SetCaption(c.withCaption ? caption : QString());
        TBitmap bmp;
        paintOnPaper(*b, bmp);
        EXPECT_EQ(leftmostOf(bmp, 0x0000FF), c.gx);
        EXPECT_EQ(topmostOf(bmp, 0x0000FF), c.gy);
        delete b;
    }
    // Margin takes nothing below -1.
    TAdvGridButton b;
    b.SetMargin(3);
    // The refused value leaves the margin at 3. It is neither cut to -1 nor taken as a wish for
    // centring.
    b.SetMargin(-2);
    EXPECT_EQ(b.Margin(), 3);
    (void)th;
}

TEST_F(AdvGridButtonOnForm, ADisabledCaptionIsEmbossedAndAHiddenCaptionIsNotDrawn)
{
    struct Case {
        const char* what;
        bool enabled, show;
        bool ink, highlight, shadow;
    };
    const Case cases[] = {
        {"enabled", true, true, true, false, false},
        {"disabled", false, true, false, true, true},
        {"ShowCaption off", true, false, false, false, false},
    };
    const TColor ink = platform::ColorToRGB(clWindowText);
    const TColor shadow = platform::ColorToRGB(clBtnShadow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 100 pixels wide, so that the caption has room beside the borders.
        TAdvGridButton* b = make(100, 23);
        // The face has no channel above 0xC0, so it cannot be taken for the light pixels counted
        // below.
        b->SetColor(0x00C000);
        b->SetCaption(QStringLiteral("Match"));
        b->SetEnabled(c.enabled);
        b->SetShowCaption(c.show);
        TBitmap bmp;
        paintOnPaper(*b, bmp);
        EXPECT_EQ(!pixelsOf(bmp, ink).empty(), c.ink);
        // The highlight copy shows as light pixels beside the shadow-coloured text.
        int light = 0;
        // Only the content area is counted, two pixels in from the edges. The outermost ring stays
        // Paper on a flat button and must not be counted as highlight.
        for (int y = 2; y < 21; ++y)
            for (int x = 2; x < 98; ++x) {
                const TColor p = bmp.Pixel(x, y);
                // All three channels must be at least 0xE0. A limit is used instead of one exact
                // colour, so light pixels blended at the edges of letters count as well.
                if ((p & 0xFF) >= 0xE0 && ((p >> 8) & 0xFF) >= 0xE0 && ((p >> 16) & 0xFF) >= 0xE0) ++light;
            }
        EXPECT_EQ(light > 0, c.highlight);
        EXPECT_EQ(!pixelsOf(bmp, shadow).empty(), c.shadow);
        delete b;
    }
}

// With ParentFont the caption takes the parent's font (and a change of it); a font of its own turns that off.
TEST_F(AdvGridButtonOnForm, ParentFontFollowsTheParentUntilAFontIsGiven)
{
    QFont big = form.font();
    big.setPixelSize(20);
    big.setBold(true);
    // Set before the button is made, so the first half checks that a new button picks up the
    // parent's present font.
    form.setFont(big);
    TAdvGridButton* b = make(120, 30);
    b->SetCaption(QStringLiteral("Wide"));
    EXPECT_TRUE(b->ParentFont());
    // A negative Height is a character height in pixels: 20 pixels become -20.
    EXPECT_EQ(b->Font().Height(), -20);
    EXPECT_TRUE(b->Font().Style().Contains(fsBold));
    const TColor ink = platform::ColorToRGB(clWindowText);
    // The distance from the leftmost to the rightmost pixel in the exact text colour, which shows
    // that the font is really used for drawing and not just stored. With no such pixel it gives -1
    // - 1000 = -1001.
    auto inkWidth = [&] {
        TBitmap bmp;
        paintOnPaper(*b, bmp);
        const auto px = pixelsOf(bmp, ink);
        int l = 1000, r = -1;
        for (const auto& p : px) l = std::min(l, p.first), r = std::max(r, p.first);
        return r - l;
    };
    const int parentWidth = inkWidth();
    big.setPixelSize(10);
    // The button is not told about this; it has to notice that the parent's font has changed.
    form.setFont(big);
    EXPECT_EQ(b->Font().Height(), -10);
    EXPECT_LT(inkWidth(), parentWidth);

    TFont own;
    own.SetHeight(-24);
    // Giving a font clears ParentFont as a side effect, so later changes of the form's font no
    // longer reach the button.
    b->SetFont(own);
    EXPECT_FALSE(b->ParentFont());
    EXPECT_EQ(b->Font().Height(), -24);
    EXPECT_GT(inkWidth(), parentWidth);
}

// ---------------------------------------------------------------------------------------------------------
// Mouse

namespace {

// Tests that run several cases on one button clear the counts by assigning a new Counter.
struct Counter {
    int clicks = 0, dbl = 0, drops = 0, enters = 0, leaves = 0;
};

// Unlike the painting tests, these need a real, active window, since mouse and accelerator events
// go through Qt.
class AdvGridButtonMouse : public AdvGridButtonOnForm {
protected:
    Counter n;
    TAdvGridButton* b = nullptr;
    void SetUp() override
    {
        // The base SetUp sizes the form and has to be called by hand, because this one overrides
        // it.
        AdvGridButtonOnForm::SetUp();
        b = make(40, 23);
        wire(b);
        showActive(form);
    }
    // The handlers count into the fixture's one Counter, so two wired buttons add up in the same
    // numbers.
    void wire(TAdvGridButton* x)
    {
        x->OnClick = [this](TObject*) { ++n.clicks; };
        x->OnDblClick = [this](TObject*) { ++n.dbl; };
        x->OnDropDown = [this](TObject*) { ++n.drops; };
        x->OnMouseEnter = [this](TObject*) { ++n.enters; };
        x->OnMouseLeave = [this](TObject*) { ++n.leaves; };
    }
};

}  // namespace

TEST_F(AdvGridButtonMouse, AClickInsideClicksOnceAndShowsDownWhileHeld)
{
    TObject* sender = nullptr;
    // This takes the place of the counting handler from wire, so it has to count for itself.
    b->OnClick = [&](TObject* s) {
        ++n.clicks;
        sender = s;
    };
    press(b);
    EXPECT_EQ(b->State(), bsDown);
    EXPECT_TRUE(b->Dragging());
    // The press alone does not click; the click comes with the release.
    EXPECT_EQ(n.clicks, 0);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(20, 11));
    EXPECT_EQ(n.clicks, 1);
    EXPECT_EQ(sender, b);
    EXPECT_EQ(b->State(), bsUp);
    EXPECT_FALSE(b->Dragging());
    EXPECT_FALSE(b->Down()) << "a plain button never stays down";
}

// Let go off the button, nothing clicks. A plain button comes up; in a group the release changes the state
// of a down button only, so one pressed and let go off without a move keeps showing the press.
TEST_F(AdvGridButtonMouse, PressDragOffAndReleaseDoesNotClick)
{
    struct Case {
        const char* what;
        TAdvGridButtonStyle style;
        int group;
        bool moveFirst;
        TButtonState after;
    };
    const Case cases[] = {
        {"plain, moved off first", tasButton, 0, true, bsUp},
        {"plain, released off without a move", tasButton, 0, false, bsUp},
        {"grouped, moved off first", tasButton, 5, true, bsUp},
        {"grouped, released off without a move", tasButton, 5, false, bsDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b->SetStyle(c.style);
        // The same button runs through the cases. The grouped one released without a move comes
        // last and leaves State at bsDown, so a case added after it would start from there.
        b->SetGroupIndex(c.group);
        n = Counter();
        press(b);
        if (c.moveFirst) {
            // Column 60 is well to the right of the 40 wide button, and row 40, used further down,
            // is well below its 23 rows.
            QTest::mouseMove(b, QPoint(60, 11));
            EXPECT_EQ(b->State(), bsUp);
            QTest::mouseMove(b, QPoint(20, 11));
            EXPECT_EQ(b->State(), bsDown) << "back over the button it shows down again";
            QTest::mouseMove(b, QPoint(20, 40));
        }
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(20, 40));
        EXPECT_EQ(n.clicks, 0);
        // Letting go outside must not put a grouped button down either, whatever its State shows.
        EXPECT_FALSE(b->Down());
        EXPECT_EQ(b->State(), c.after);
    }
}

// A down button of a group let go off the button stays down, in the exclusive state.
TEST_F(AdvGridButtonMouse, ADownGroupButtonLetGoOffStaysExclusive)
{
    b->SetGroupIndex(5);
    b->SetDown(true);
    // The press moves a button that is already down through the pressed state, and the release has
    // to restore bsExclusive.
    press(b);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(20, 40));
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(b->State(), bsExclusive);
    EXPECT_EQ(n.clicks, 0);
}

// While the mouse is held, the row just below the face (y = height) counts as on the button; the column
// just right of it (x = width) and the row above it (y = -1) do not.
TEST_F(AdvGridButtonMouse, TheRowBelowTheFaceStillCountsAsOnTheButton)
{
    struct Case {
        QPoint at;
        bool clicks;
        TButtonState whileHeld;
    };
    // Each limit is tried from both sides: row 23 counts and 24 does not, column 39 counts and 40
    // does not, 0 counts and -1 does not.
    const Case cases[] = {
        {QPoint(20, 23), true, bsDown}, {QPoint(39, 23), true, bsDown}, {QPoint(0, 0), true, bsDown},
        {QPoint(20, 24), false, bsUp},  {QPoint(40, 11), false, bsUp},  {QPoint(20, -1), false, bsUp},
        {QPoint(-1, 11), false, bsUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        n = Counter();
        press(b);
        QTest::mouseMove(b, c.at);
        EXPECT_EQ(b->State(), c.whileHeld);
        QTest::mouseRelease(b, Qt::LeftButton, {}, c.at);
        EXPECT_EQ(n.clicks, c.clicks ? 1 : 0);
        EXPECT_EQ(b->State(), bsUp);
    }
}

TEST_F(AdvGridButtonMouse, ADisabledButtonIgnoresTheMouse)
{
    // The check style makes a click that got through visible twice, in Down as well as in the
    // count.
    b->SetStyle(tasCheck);
    b->SetEnabled(false);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(20, 11));
    sendEnter(b);
    EXPECT_EQ(n.clicks, 0);
    EXPECT_FALSE(b->Down());
    EXPECT_FALSE(b->MouseInControl());
    EXPECT_FALSE(b->Dragging());
}

TEST_F(AdvGridButtonMouse, ACheckButtonTogglesOnEachClick)
{
    b->SetStyle(tasCheck);
    // Down follows the number of clicks: after three it is true, and the rest of the test starts
    // from there.
    for (bool expected : {true, false, true}) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(20, 11));
        EXPECT_EQ(b->Down(), expected);
    }
    EXPECT_EQ(n.clicks, 3);
    // Held down while pressed again, whatever the mouse does.
    press(b);
    QTest::mouseMove(b, QPoint(60, 11));
    // A plain button would come up here. A check button keeps bsDown while it is held, even with
    // the mouse off it.
    EXPECT_EQ(b->State(), bsDown);
    // The toggle belongs to the release and does not ask where the mouse is, while OnClick does.
    // Down goes from true to false here, and the count stays at 3.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(60, 11));
    EXPECT_FALSE(b->Down()) << "let go outside, it toggles all the same";
    EXPECT_EQ(n.clicks, 3) << "but does not click";
    // Pressed and dragged off, then let go: checked, without a click.
    press(b);
    QTest::mouseMove(b, QPoint(20, 40));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(20, 40));
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(n.clicks, 3);
}

TEST_F(AdvGridButtonMouse, GroupedButtonsTakeTurnsBeingDown)
{
    auto* other = make(40, 23);
    // The first button covers columns 10 to 49 of the form, so this one stands clear of it.
    other->move(60, 10);
    wire(other);
    b->SetGroupIndex(1);
    other->SetGroupIndex(1);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(20, 11));
    EXPECT_TRUE(b->Down());
    // After a click a grouped button rests in bsExclusive, where a plain one returns to bsUp.
    EXPECT_EQ(b->State(), bsExclusive);
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(20, 11));
    EXPECT_TRUE(other->Down());
    EXPECT_FALSE(b->Down());
    // Pressing the down button again leaves it down, unless all may be up.
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(20, 11));
    EXPECT_TRUE(other->Down());
    other->SetAllowAllUp(true);
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(20, 11));
    EXPECT_FALSE(other->Down());
    // One click on the first button and three on the second. The click on a button that was
    // already down counts too, although its Down did not change.
    EXPECT_EQ(n.clicks, 4);
}

TEST_F(AdvGridButtonMouse, ThePressOnTheDropDownPartDropsDownAndDoesNotClick)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Whole word"));
    b->SetDropDownButton(true);
    b->SetDropDownMenu(&menu);
    // Column 28 of 40 is the first of the 12 belonging to the drop-down part.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(40 - 12, 11));
    EXPECT_EQ(n.drops, 1);
    EXPECT_EQ(n.clicks, 0);
    // The press on the drop-down part is not a press of the button, so its face does not go down.
    EXPECT_EQ(b->State(), bsUp);
    EXPECT_TRUE(menu.isVisible());
    // Closed again, so that the next click does not meet an open popup.
    menu.hide();
    // Column 27 is the last one outside the drop-down part, and there the button clicks as usual.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(40 - 13, 11));
    EXPECT_EQ(n.drops, 1);
    EXPECT_EQ(n.clicks, 1);
    // A menu that goes away is forgotten.
    {
        QMenu gone;
        b->SetDropDownMenu(&gone);
    }
    // The button must not keep a pointer to the destroyed menu, since the next click would use it.
    EXPECT_EQ(b->DropDownMenu(), nullptr);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(39, 11));
    // OnDropDown fires with no menu set as well, so a handler can do the whole work itself.
    EXPECT_EQ(n.drops, 2);
}

TEST_F(AdvGridButtonMouse, AFlatButtonIsHotWhileTheMouseIsOverIt)
{
    struct Case {
        const char* what;
        bool flat, enabled;
        bool hot;
    };
    const Case cases[] = {
        {"flat", true, true, true},
        {"not flat: never hot", false, true, false},
        {"disabled: never hot", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b->SetFlat(c.flat);
        b->SetEnabled(c.enabled);
        n = Counter();
        sendEnter(b);
        // MouseInControl is the hot state and not the bare position: it stays false over a button
        // that is not flat or not enabled.
        EXPECT_EQ(b->MouseInControl(), c.hot);
        sendLeave(b);
        EXPECT_FALSE(b->MouseInControl());
        // The events fire on every enter and leave.
        EXPECT_EQ(n.enters, 1);
        EXPECT_EQ(n.leaves, 1);
        // The next case uses the same button, and it must not start out disabled.
        b->SetEnabled(true);
    }
}

// Moves keep the hot look right where no enter or leave came (the mouse held elsewhere, a window shown under
// the pointer); they fire no enter or leave events.
TEST_F(AdvGridButtonMouse, MovesOverTheButtonUpdateTheHotLook)
{
    // The event is built by hand to give a move with no mouse button held and a position that may
    // lie outside the button, such as x = -3.
    auto moveTo = [this](QPointF p) {
        QMouseEvent e(QEvent::MouseMove, p, b->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(b, &e);
    };
    moveTo(QPointF(5, 5));
    EXPECT_TRUE(b->MouseInControl());
    moveTo(QPointF(-3, 5));
    EXPECT_FALSE(b->MouseInControl());
    // Code that counts on OnMouseEnter and OnMouseLeave coming in pairs is not disturbed by these
    // silent updates.
    EXPECT_EQ(n.enters + n.leaves, 0);
    b->SetFlat(false);
    moveTo(QPointF(5, 5));
    EXPECT_FALSE(b->MouseInControl()) << "only a flat button is hot";
}

TEST_F(AdvGridButtonMouse, ADragKeepsTheButtonHotUntilTheRelease)
{
    sendEnter(b);
    press(b);
    // A leave during the press does not cool the button; the state is settled at the release, by
    // where the mouse then is.
    sendLeave(b);
    EXPECT_TRUE(b->MouseInControl());
    // Released in column 60, outside the button, so the hot state ends here although the leave
    // came earlier.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(60, 11));
    EXPECT_FALSE(b->MouseInControl());
    // Let go over the button, it stays hot.
    sendEnter(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(20, 11));
    EXPECT_TRUE(b->MouseInControl());
    // Hidden with the mouse over it, it comes back cold.
    b->hide();
    b->show();
    EXPECT_FALSE(b->MouseInControl());
}

TEST_F(AdvGridButtonMouse, ADoubleClickOnADownButtonFiresOnDblClick)
{
    QTest::mouseDClick(b, Qt::LeftButton, {}, QPoint(20, 11));
    EXPECT_EQ(n.dbl, 0) << "an up button";
    // A group without AllowAllUp keeps its button down through ordinary clicks, so the double
    // click still finds it down.
    b->SetGroupIndex(2);
    b->SetDown(true);
    QTest::mouseDClick(b, Qt::LeftButton, {}, QPoint(20, 11));
    EXPECT_EQ(n.dbl, 1);
}

TEST_F(AdvGridButtonMouse, TheCaptionsAcceleratorClicksAnEnabledButton)
{
    b->SetCaption(QStringLiteral("&Next"));
    // The key goes to the form, since the button takes no focus; the form has to find the button
    // by the accelerator in its caption.
    QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(n.clicks, 1);
    // The result tells whether the character was taken. A small n matches the capital N of the
    // caption.
    EXPECT_TRUE(b->DialogChar(QLatin1Char('n')));
    EXPECT_FALSE(b->DialogChar(QLatin1Char('x')));
    // One click from the key and one from the direct call; the x that did not match added none.
    EXPECT_EQ(n.clicks, 2);
    b->SetEnabled(false);
    // A disabled button refuses its own letter by returning false, as it does with a letter that
    // is not its own.
    EXPECT_FALSE(b->DialogChar(QLatin1Char('N')));
    QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(n.clicks, 2);
}

TEST_F(AdvGridButtonMouse, MouseStepsReportButtonAndPosition)
{
    std::vector<std::string> log;
    // The button's number goes into the log as it is: the left one is 0 and the right one 1. The
    // position is relative to the button.
    b->OnMouseDown = [&](TObject*, TMouseButton btn, Qt::KeyboardModifiers, int x, int y) {
        log.push_back("down " + std::to_string(btn) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    b->OnMouseUp = [&](TObject*, TMouseButton btn, Qt::KeyboardModifiers, int x, int y) {
        log.push_back("up " + std::to_string(btn) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    // The right button gets both steps reported, yet causes no OnClick.
    QTest::mouseClick(b, Qt::RightButton, {}, QPoint(3, 4));
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(7, 8));
    EXPECT_EQ(log, (std::vector<std::string>{"down 1 3,4", "up 1 3,4", "down 0 7,8", "up 0 7,8"}));
    EXPECT_EQ(n.clicks, 1) << "only the left button clicks";
}

// ---------------------------------------------------------------------------------------------------------
// Handlers that raise: each entry point shows one error box and the button goes on working

namespace {

using testsupport::AnsweringErrorBox;
using testsupport::GuardDrive;
using testsupport::RaisingHandler;
using testsupport::Running;

// One row of the table. build attaches the raising handler to the button and returns the action
// that sets it off, with an optional check of the button for afterwards.
struct GridButtonEntryPoint {
    const char* name;
    std::function<GuardDrive(TAdvGridButton* b, RaisingHandler& h, modal::Script& s)> build;
};

// gtest finds this through the type's namespace and prints the name in its messages; otherwise it
// would print the raw bytes of the struct.
void PrintTo(const GridButtonEntryPoint& e, std::ostream* os) { *os << e.name; }

const GridButtonEntryPoint gridButtonEntryPoints[] = {
    {"Click",
     [](TAdvGridButton* b, RaisingHandler& h, modal::Script& s) {
         b->OnClick = Running(h);
         return GuardDrive{AnsweringErrorBox(s, [b] { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5)); }),
                           [b](bool) {
                               // The handler raises during the release, so the button has to
                               // finish with the press in spite of that: a drag left over would
                               // make later moves count as part of it.
                               EXPECT_FALSE(b->Dragging());
                               EXPECT_EQ(b->State(), bsUp);
                           }};
     }},
    {"MouseEnter",
     [](TAdvGridButton* b, RaisingHandler& h, modal::Script& s) {
         b->OnMouseEnter = Running(h);
         return GuardDrive{AnsweringErrorBox(s,
                                             [b] {
                                                 // The leave comes first, so that the enter is a real
                                                 // change even when the action is run again with the
                                                 // button already hot.
                                                 sendLeave(b);
                                                 sendEnter(b);
                                             }),
                           [b](bool) { EXPECT_TRUE(b->MouseInControl()); }};
     }},
    {"DropDown",
     [](TAdvGridButton* b, RaisingHandler& h, modal::Script& s) {
         b->SetDropDownButton(true);
         b->OnDropDown = Running(h);
         // Column 38 lies in the drop-down part of the 40 wide button. There is no state to check
         // afterwards, so the second member stays empty.
         return GuardDrive{AnsweringErrorBox(s, [b] { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(38, 5)); }),
                           {}};
     }},
};

class AdvGridButtonEntryPoints : public ::testing::TestWithParam<GridButtonEntryPoint> {};

}  // namespace

TEST_P(AdvGridButtonEntryPoints, AHandlerThatRaisesShowsOneErrorBoxAndTheButtonGoesOn)
{
    const GridButtonEntryPoint& ep = GetParam();
    RaisingHandler handler(QString::fromLatin1(ep.name));
    testsupport::GuardStage stage;
    // Owned by the stage's form, so the button goes together with the stage at the end of the
    // test.
    auto* b = new TAdvGridButton(&stage.form);
    b->SetBounds(10, 10, 40, 23);
    // The handler is attached before the stage is shown, so it is in place from the first event
    // on.
    const GuardDrive drive = ep.build(b, handler, stage.script);
    stage.Show();
    testsupport::ExpectReportedAndGoingOn(handler, stage.script, drive);
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Table, AdvGridButtonEntryPoints, ::testing::ValuesIn(gridButtonEntryPoints),
                         [](const ::testing::TestParamInfo<GridButtonEntryPoint>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------------------
// Actions

// Assigned, the action gives its caption, enabled state and hint; a click (with the mouse too) runs it.
// Caption, Down and group index follow the action only while the button shows the action's value, Down
// only in a group whose buttons may all be up.
TEST_F(AdvGridButtonMouse, AnActionGivesItsValuesAndRunsOnClick)
{
    TAction a;
    int runs = 0;
    a.OnExecute = [&](TObject* Sender) {
        // The action passes itself as the sender and not the button that was clicked.
        EXPECT_EQ(Sender, &a);
        ++runs;
    };
    a.SetCaption(QStringLiteral("Find"));
    a.SetHint(QStringLiteral("Find the text"));
    b->SetAction(&a);
    EXPECT_EQ(b->Action(), &a);
    EXPECT_EQ(b->Caption(), QStringLiteral("Find"));
    EXPECT_EQ(b->Hint(), QStringLiteral("Find the text"));
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(20, 11));
    EXPECT_EQ(runs, 1);
    // The button has an OnClick handler from wire, but while the action with its own OnExecute is
    // assigned that handler is not called.
    EXPECT_EQ(n.clicks, 0) << "the click goes to the action";
    a.SetCaption(QStringLiteral("Next"));
    EXPECT_EQ(b->Caption(), QStringLiteral("Next"));
    a.SetEnabled(false);
    // The enabled state reaches the Qt widget itself, not only a property of the button.
    EXPECT_FALSE(b->isEnabled());
    a.SetEnabled(true);

    // Down: only with a group index and AllowAllUp, and while Down shows the action's checked state.
    a.SetChecked(true);
    EXPECT_FALSE(b->Down()) << "no group: Down does not follow";
    // The check is taken back before each new condition, so that the next SetChecked(true) is a
    // change the button is told about.
    a.SetChecked(false);
    b->SetGroupIndex(4);
    a.SetChecked(true);
    EXPECT_FALSE(b->Down()) << "AllowAllUp off: Down does not follow";
    a.SetChecked(false);
    // This is the last of the conditions. With group 4, AllowAllUp on, and both Down and the check
    // false, the next change is followed.
    b->SetAllowAllUp(true);
    a.SetChecked(true);
    EXPECT_TRUE(b->Down());
    a.SetChecked(false);
    EXPECT_FALSE(b->Down());

    // Group index: follows while equal to the action's.
    a.SetGroupIndex(7);
    EXPECT_EQ(b->GroupIndex(), 4) << "another group than the action's";
    // Setting the button's index to the action's own value is what links the two; from then on a
    // change from 7 to 8 is passed on.
    b->SetGroupIndex(7);
    a.SetGroupIndex(8);
    EXPECT_EQ(b->GroupIndex(), 8);

    // A button of the group put down brings this one up and clears its action's check.
    auto* other = make(40, 23);
    other->move(60, 10);
    other->SetGroupIndex(8);
    other->SetAllowAllUp(true);
    a.SetChecked(true);
    ASSERT_TRUE(b->Down());
    // The change now runs the other way: the second button goes down, the group rule brings the
    // first one up, and that clears the check of its action.
    other->SetDown(true);
    EXPECT_FALSE(b->Down());
    EXPECT_FALSE(a.Checked());
}

// A disabled action does not run, and an action that goes is forgotten.
TEST_F(AdvGridButtonMouse, ADisabledOrFreedActionIsNotRun)
{
    int runs = 0;
    {
        TAction a;
        a.OnExecute = [&](TObject*) { ++runs; };
        b->SetAction(&a);
        a.SetEnabled(false);
        // Disabling the action has disabled the button too. Enabling the button alone separates
        // the two, so that Click gets as far as the action and it is the action that refuses.
        b->SetEnabled(true);
        b->Click();
        EXPECT_EQ(runs, 0);
    }
    // The action was destroyed with its block, and the button has to drop its pointer by itself;
    // the Click that follows would otherwise use a dead object.
    EXPECT_EQ(b->Action(), nullptr);
    b->Click();
    EXPECT_EQ(runs, 0);
}
