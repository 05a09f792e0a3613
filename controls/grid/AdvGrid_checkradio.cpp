// Grid: check-box and radio-button painters in every control style.
#include "controls/foundation/AdvUtil_paint.h"
#include "controls/foundation/AdvUtil_theme.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_paintcontext.h"

#include <algorithm>
#include <cmath>

// Outside any namespace: Q_INIT_RESOURCE names a global function.
static void initGridCheckResources()
{
    // The initialiser of a function-local static runs once, on the first call, so every painter
    // can call this before it loads a picture and pay for the registration only once.
    static const bool done = [] {
        Q_INIT_RESOURCE(GridChecks);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// The theme look only where visual styles are active; elsewhere the classic frame controls stand in.
TControlStyle effectiveStyle(TControlStyle s)
{
    // The condition groups as (s == csTheme && no active theme), so csTheme is the only value that
    // changes. That is why the painters below can still compare the original Style with csFlat or
    // csQelt after switching on the effective one.
    return s == csTheme && !AdvXPVS().ThemeActive() ? csClassic : s;
}

// Registers the picture resources before looking one up by name, so callers need no set-up of
// their own.
void drawResource(TCanvas& C, const TRect& R, const QString& name)
{
    initGridCheckResources();
    DrawResourceBitmapTransparent(C, clNone, R, name);
}

// The glyph is the caller's object, passed by reference. Its Transparent flag is forced on for
// this one draw and then put back, so the stored glyph keeps its own setting. An empty glyph
// paints nothing.
void drawGlyph(TCanvas& C, int x, int y, TBitmap& glyph)
{
    if (glyph.Empty()) return;
    const bool t = glyph.Transparent();
    glyph.SetTransparent(true);
    C.Draw(x, y, glyph);
    glyph.SetTransparent(t);
}

void line(TCanvas& C, int x0, int y0, int x1, int y1)
{
    C.MoveTo(x0, y0);
    C.LineTo(x1, y1);
}

}  // namespace

// Paints on the grid's own canvas, and does nothing when there is none.
void TZurIrovodUdav::PaintCheckBox(const TRect& R, bool Checked, TCheckBoxState TriState, bool IsTriState,
                                   TControlStyle Style, bool Grayed, bool Enabled)
{
    if (TCanvas* c = Canvas()) PaintCheckBox(*c, R, Checked, TriState, IsTriState, Style, Grayed, Enabled);
}

// Takes the mirroring from the grid's alignment; paintCheckBox itself leaves that choice to its
// caller.
void TZurIrovodUdav::PaintCheckBox(TCanvas& C, const TRect& R, bool Checked, TCheckBoxState TriState, bool IsTriState,
                                   TControlStyle Style, bool Grayed, bool Enabled)
{
    paintCheckBox(C, R, Checked, TriState, IsTriState, Style, Grayed, Enabled, UseRightToLeftAlignment());
}

void TZurIrovodUdav::paintCheckBox(TCanvas& C, const TRect& R, bool Checked, TCheckBoxState TriState, bool IsTriState,
                                   TControlStyle Style, bool Grayed, bool Enabled, bool Mirrored)
{
    TControlLook& look = ControlLook();
    // Either look option overrides a false Enabled, so a disabled box is then drawn as an enabled
    // one.
    const bool enabled = look.NoDisabledCheckRadioLook() || look.CheckAlwaysActive() || Enabled;
    // With IsTriState set, TriState replaces both flags and the incoming Checked and Grayed are
    // ignored; cbUnchecked leaves both false. Without it TriState is ignored.
    if (IsTriState) {
        Checked = TriState == cbChecked;
        Grayed = TriState == cbGrayed;
    }
    const int cs = std::clamp(look.CheckSize(), 1, 256);
    // Pen style, pen width and brush style are saved here and put back after the switch. Colours
    // are not saved, so code that draws afterwards has to set its own.
    const TPenStyle penStyle = C.Pen().Style();
    const int penWidth = C.Pen().Width();
    const TBrushStyle brushStyle = C.Brush().Style();
    C.Pen().SetStyle(psSolid);
    C.Pen().SetWidth(1);
    switch (effectiveStyle(Style)) {
    case csWinXP:
    case csQelt: {
        // Each style has four consecutive pictures: checked, unchecked, then the same two
        // disabled. An unchecked, disabled csWinXP box gives 5 + 1 + 2 = 8, hence ASGCHK08; a
        // checked, enabled csQelt box gives ASGCHK01. Grayed does not affect the choice.
        const int first = Style == csQelt ? 1 : 5;
        const int index = first + (Checked ? 0 : 1) + (enabled ? 0 : 2);
        const QString name = QStringLiteral("ASGCHK%1").arg(index, 2, 10, QLatin1Char('0'));
        if (Mirrored) {
            // At the top-right corner: a bitmap wider than the box reaches left, towards the text.
            initGridCheckResources();
            TBitmap bitmap;
            try {
                bitmap.LoadFromResourceName(name);
            } catch (const EResNotFound&) {
                // A missing picture paints nothing. The break leaves the switch rather than the
                // method, so the pen and brush are still restored below.
                break;
            }
            // The left edge comes from the bitmap's own width: with R.Right at 30 and a bitmap 20
            // wide, it starts at 10 even if R.Left is 14.
            DrawBitmapTransparent(C, bitmap, clNone, TRect{R.Right - bitmap.Width(), R.Top, R.Right, R.Bottom});
        } else {
            drawResource(C, R, name);
        }
        break;
    }
    case csBorland:
        paintMirroredAbout(C, R, Mirrored, [&] {
            C.Brush().SetStyle(bsSolid);
            C.Brush().SetColor(enabled ? clBtnFace : clBtnShadow);
            C.Pen().SetColor(clBtnFace);
            C.Rectangle(R);
            // Highlight on the left and top, shadow on the right and bottom, give the box its
            // raised edge over the filled rectangle.
            C.Pen().SetColor(clBtnHighlight);
            line(C, R.Left, R.Bottom - 1, R.Left, R.Top);
            line(C, R.Left, R.Top, R.Right, R.Top);
            C.Pen().SetColor(clBtnShadow);
            line(C, R.Right - 1, R.Top + 1, R.Right - 1, R.Bottom);
            line(C, R.Left + 1, R.Bottom - 1, R.Right - 1, R.Bottom - 1);
            if (Checked) {
                C.Pen().SetColor(enabled ? look.Color() : 0x808080);
                // The tick is a short and a long stroke, each drawn twice one pixel apart to
                // thicken it. For R = (0, 0, 16, 16) and cs = 13 the short stroke runs from (2, 6)
                // to (2, 14) and the long one from (2, 14) to (14, 2). Only the top of the short
                // stroke depends on cs; the other ends follow R.
                line(C, R.Left + 2, R.Top + cs / 2, R.Left + 2, R.Bottom - 2);
                line(C, R.Left + 3, R.Top - 1 + cs / 2, R.Left + 3, R.Bottom - 3);
                line(C, R.Left + 2, R.Bottom - 2, R.Right - 2, R.Top + 2);
                line(C, R.Left + 3, R.Bottom - 2, R.Right - 1, R.Top + 2);
            }
        });
        break;
    case csGlyph: drawGlyph(C, R.Left, R.Top, Checked ? look.CheckedGlyph() : look.UnCheckedGlyph()); break;
    case csTheme: {
        // Grayed takes precedence over Checked. Disabled adds 3 to whichever base was chosen, so a
        // checked, disabled box is state 8 and a grayed, disabled one is state 12.
        int state = Grayed ? 9 : Checked ? 5 : 1;
        if (!enabled) state += 3;
        // The themed box sits in the top-left corner of R, whereas the classic one below is
        // centred.
        const TRect sq{R.Left, R.Top, R.Left + cs, R.Top + cs};
        paintMirroredAbout(C, sq, Mirrored, [&] { drawThemePart(C, this, "button", 3, state, sq); });
        break;
    }
    case csClassic:
    case csFlat: {
        // Centres the box: in an R 20 wide, a box of 13 starts (20 - 13) / 2 = 3 pixels in. A box
        // larger than R gets a negative offset and extends beyond it.
        const int l = R.Left + (R.Right - R.Left - cs) / 2, t = R.Top + (R.Bottom - R.Top - cs) / 2;
        TRect sq{l, t, l + cs, t + cs};
        unsigned state = DFCS_BUTTONCHECK;
        if (Checked) state |= DFCS_CHECKED;
        // The three-state frame is drawn with the checked flag as well, so a grayed box carries it
        // even when Checked is false.
        if (Grayed) state |= DFCS_BUTTON3STATE | DFCS_CHECKED;
        if (Style == csFlat) state |= DFCS_FLAT;
        if (!enabled) state |= DFCS_INACTIVE;
        paintMirroredAbout(C, sq, Mirrored, [&] { DrawFrameControl(C, sq, DFC_BUTTON, state); });
        break;
    }
    }
    C.Pen().SetStyle(penStyle);
    C.Pen().SetWidth(penWidth);
    C.Brush().SetStyle(brushStyle);
}

void TZurIrovodUdav::PaintRadioGroup(TCanvas& C, const TRect& R, int Count, int ItemIndex, bool Horizontal,
                                     bool Disabled, const TStringList* Items, bool Selected, int ACol, int ARow,
                                     TControlStyle Style, double Scale, bool Upward)
{
    // Passes false for Mirrored, so a group painted through this entry is laid out from the left
    // whatever the grid's alignment.
    paintRadioGroup(C, R, Count, ItemIndex, Horizontal, Disabled, Items, Selected, ACol, ARow, Style, Scale, Upward,
                    false);
}

void TZurIrovodUdav::paintRadioGroup(TCanvas& C, const TRect& R, int Count, int ItemIndex, bool Horizontal,
                                     bool Disabled, const TStringList* Items, bool Selected, int ACol, int ARow,
                                     TControlStyle Style, double Scale, bool Upward, bool Mirrored)
{
    TControlLook& look = ControlLook();
    if (look.NoDisabledCheckRadioLook() || look.RadioAlwaysActive()) Disabled = false;
    // Bounds the loop below; a negative Count becomes 0 and draws no buttons.
    Count = std::clamp(Count, 0, 1000);
    // NaN, infinity, zero and negative scales fall back to 1, which keeps the conversions to int
    // below meaningful.
    if (!std::isfinite(Scale) || Scale <= 0) Scale = 1.0;
    const TControlStyle style = effectiveStyle(Style);
    const bool classic = style == csClassic || style == csFlat;
    const int rs = std::clamp(look.RadioSize(), 1, 256);
    // Flat buttons are two pixels larger before scaling. With rs = 13 and Scale = 1.5, classic
    // gives 19.5 and flat 22.5; nearbyint in its default mode rounds halves to the even number, so
    // they become 20 and 22.
    const int S = static_cast<int>(std::nearbyint(Scale * (Style == csFlat ? rs + 2 : rs)));
    QString stored;
    // ACol is the real column: hidden columns before it leave it beyond the displayed count.
    if (ItemIndex == -1 && ACol >= 0 && ARow >= 0 && ACol < StorageColCount() && ARow < RowCount())
        stored = Cells(ACol, ARow);
    if (Items && Selected && ShowSelection()) C.Font().SetColor(SelectionTextColor());
    // The vertical distance between buttons. Outside the classic styles buttons are 16 pixels
    // high, so smaller text must not pull the rows closer than that.
    int h = C.TextHeight("gh");
    if (!classic) h = std::max(h, 16);
    // Upward stacks the rows above R.Top: with h = 16 the third button's top is at R.Top - 32 + 2.
    const int d = Upward ? -1 : 1;
    const TPenStyle penStyle = C.Pen().Style();
    const TBrushStyle brushStyle = C.Brush().Style();
    C.Pen().SetStyle(psSolid);
    int W = 0;
    for (int i = 1; i <= Count; ++i) {
        const QString text = Items && i - 1 < Items->Count() ? (*Items)[i - 1] : QString();
        // ItemIndex is zero-based while i starts at 1, so index 2 checks the third button. At -1
        // the cell's text decides: items with equal text are all checked, and a button without an
        // item stays unchecked even if the cell is empty.
        const bool checked = ItemIndex == -1 ? (Items && i - 1 < Items->Count() && text == stored) : i == ItemIndex + 1;
        int bl, bt, tx, ty;
        if (classic) {
            if (Horizontal) {
                // W holds the widths of the texts already drawn. With rs = 13 and a first text 30
                // wide, the buttons start at R.Left + 2 and R.Left + 45.
                bl = R.Left + 2 + (i - 1) * rs + W;
                bt = R.Top + (R.Bottom - R.Top - rs) / 2;
                tx = bl + static_cast<int>(std::nearbyint(Scale * rs));
            } else {
                // A button without text is centred in R; one with text stays at the left to leave
                // room for it.
                bl = text.isEmpty() ? R.Left + (R.Right - R.Left - static_cast<int>(std::nearbyint(Scale * rs))) / 2
                                    : R.Left + 2;
                bt = R.Top + h * (i - 1) * d + 2;
                tx = bl + static_cast<int>(std::nearbyint(Scale * (rs + 4)));
            }
            ty = bt - 2;
        } else {
            // Text beside the drawn styles sits three pixels higher than beside the picture
            // styles, and in a vertical group two pixels further right.
            const bool drawn = style == csBorland || style == csTheme;
            if (Horizontal) {
                bl = R.Left + i * 16 - 14 + W;
                bt = R.Top + (R.Bottom - R.Top - 16) / 2;
                tx = bl + 16;
                ty = drawn ? bt - 2 : bt + 1;
            } else {
                bl = text.isEmpty() ? R.Left + (R.Right - R.Left - 16) / 2 : R.Left + 2;
                bt = R.Top + h * (i - 1) * d + 2;
                tx = drawn ? R.Left + 20 : R.Left + 18;
                ty = drawn ? R.Top + h * (i - 1) * d : bt + 1;
            }
        }
        if (Mirrored) {
            // Laid out from the left above; mirrored, the button and its text go to their mirror images in R.
            bl = R.Left + R.Right - bl - (classic ? S : 16);
            // TextOut starts at the left edge, so the text's own width is taken off too. In an R
            // from 0 to 100, a 16-pixel button at 2 moves to 82, and a 30-pixel text at 18 moves
            // to 52 and ends at the button.
            tx = R.Left + R.Right - tx - C.TextWidth(text);
        }
        switch (style) {
        case csClassic:
        case csFlat: {
            TRect sq{bl, bt, bl + S, bt + S};
            unsigned state = DFCS_BUTTONRADIO;
            if (checked) state |= DFCS_CHECKED;
            if (Style == csFlat) state |= DFCS_FLAT;
            if (Disabled) state |= DFCS_INACTIVE;
            paintMirroredAbout(C, sq, Mirrored, [&] { DrawFrameControl(C, sq, DFC_BUTTON, state); });
            break;
        }
        case csBorland:
            paintMirroredAbout(C, TRect{bl, bt, bl + 16, bt + 16}, Mirrored, [&] {
                C.Pen().SetWidth(1);
                C.Brush().SetStyle(bsSolid);
                C.Brush().SetColor(clBtnFace);
                C.Pen().SetColor(clBtnFace);
                C.Polygon({{bl + 2, bt + 8}, {bl + 8, bt + 2}, {bl + 14, bt + 8}, {bl + 8, bt + 14}});
                // Swapping the light and dark edges makes a checked diamond look pressed in and an
                // unchecked one raised.
                const TColor upper = checked ? 0x808080 : clWhite, lower = checked ? clWhite : 0x808080;
                C.Pen().SetColor(upper);
                line(C, bl + 2, bt + 8, bl + 8, bt + 2);
                line(C, bl + 8, bt + 2, bl + 14, bt + 8);
                C.Pen().SetColor(lower);
                line(C, bl + 14, bt + 8, bl + 8, bt + 14);
                line(C, bl + 8, bt + 14, bl + 2, bt + 8);
                if (checked) {
                    C.Brush().SetColor(look.Color());
                    C.Pen().SetColor(look.Color());
                    C.Polygon({{bl + 6, bt + 8}, {bl + 8, bt + 6}, {bl + 10, bt + 8}, {bl + 8, bt + 10}});
                }
            });
            break;
        case csTheme: {
            int state = checked ? 5 : 1;
            if (Disabled) state += 3;
            const TRect sq{bl, bt, bl + 16, bt + 16};
            paintMirroredAbout(C, sq, Mirrored, [&] { drawThemePart(C, this, "button", 2, state, sq); });
            break;
        }
        case csWinXP:
        case csQelt: {
            // Same numbering as the check boxes: an unchecked, disabled csWinXP button gives 5 + 1
            // + 2 = 8, hence ASGRAD08.
            const int index = (style == csQelt ? 1 : 5) + (checked ? 0 : 1) + (Disabled ? 2 : 0);
            drawResource(C, TRect{bl, bt, bl + 16, bt + 16}, QStringLiteral("ASGRAD%1").arg(index, 2, 10, QLatin1Char('0')));
            break;
        }
        case csGlyph: drawGlyph(C, bl, bt, checked ? look.RadioOnGlyph() : look.RadioOffGlyph()); break;
        }
        if (!text.isEmpty()) {
            // The Borland branch leaves a solid brush behind, so it is cleared before each text to
            // keep the text from painting a background.
            C.Brush().SetStyle(bsClear);
            C.TextOut(tx, ty, text);
        }
        // Added only after the item is drawn, so W covers just the texts before the next button.
        // Vertical layouts do not use it.
        W += C.TextWidth(text);
    }
    C.Pen().SetStyle(penStyle);
    C.Brush().SetStyle(brushStyle);
}
