// The colour presets of a drop-down: the sixteen component styles, colour tones and the selection styles.
#include "controls/dropdown/AdvDropDown.h"

#include "controls/foundation/AdvUtil_paint.h"

#include <array>

namespace {

// Only apply() tests for this marker, and SetComponentStyle sends just the three DropDown colours
// through it. In a header, footer or button column the marker would be handed to the setter like
// any other colour.
constexpr TColor K = 0x2FFFFFFF;  // kept: the style leaves the value as it is
// Unlike K, this value is stored: a style with N overwrites the colour that was there before.
constexpr TColor N = clNone;

// Pop-up background and border, then header and footer colours.
struct PopupStyle {
    TColor DropDownColor, DropDownColorTo, DropDownBorderColor;
    // FontColor serves the header and the footer alike, so both backgrounds of a row must contrast
    // with it.
    TColor HeaderColor, HeaderColorTo, FontColor, HeaderBorderColor;
    TColor FooterColor, FooterColorTo, FooterBorderColor;
};

// Indexed by the TQeltStyle value, so the rows must stay in the enum's order and match those of
// buttonStyles. A missing row would still compile and read as zeros. In the first row the
// background becomes 0xFFFFFF, its second colour clNone, and the border stays as it was.
constexpr std::array<PopupStyle, QeltStyleCount> popupStyles{{
    {0xFFFFFF, N, K, 0xFCE1CB, 0xE0A57D, 0x000000, 0x000000, 0xFCE1CB, 0xE0A57D, 0x962D00},
    {0xFFFFFF, N, K, 0xECE2E1, 0xB39698, 0x000000, 0x947C7C, 0xECE2E1, 0xB39698, 0x947C7C},
    {0xFFFFFF, N, N, 0xCFF0EA, 0x8CC0B1, 0x000000, 0x588060, 0xCFF0EA, 0x8CC0B1, 0x588060},
    {0xF2F2F2, 0xF2F2F2, N, 0x808080, 0x808080, 0xFFFFFF, 0x808080, 0x808080, 0x808080, 0x808080},
    {0xF3E5DA, 0xF0DED0, N, 0xFFEFE3, 0xFFD2AF, 0x723708, 0xFFD2AF, 0xFFEFE3, 0xFFD2AF, 0xFFD2AF},
    {0xFFFFFF, N, N, 0xF2F1F0, 0xC9C2BD, 0x433C37, 0x5C534C, 0xF2F1F0, 0xC9C2BD, 0x5C534C},
    {0xFFFFFF, N, K, 0xFFFFFF, clBtnFace, 0x000000, 0x808080, 0xFFFFFF, clBtnFace, 0x808080},
    {0xF5F9FA, 0xF5F9FA, N, 0xEBEEEF, 0x7E9898, 0xFFFFFF, 0x962D00, 0xEBEEEF, 0x7E9898, 0x962D00},
    {K, K, K, K, K, K, K, K, K, K},
    {0xF8F4F1, 0xF0E8E3, N, 0xF8F7F6, 0xE8E0DB, 0x8B4215, 0x74706F, 0xF8F7F6, 0xE8E0DB, 0x74706F},
    {0xFFFFFF, 0xFFFFFF, 0x979797, 0xFFFDF9, 0xFFFAF0, 0x000000, 0xFCF2DA, 0xFFFAF0, 0xFFFDF9, 0xFCF2DA},
    {0xFFFFFF, 0xFFFFFF, 0x979797, 0xFDFBFA, 0xFDF3EB, 0x000000, 0xFBD6B8, 0xFDFBFA, 0xFDF3EB, 0xFBD6B8},
    {0xFFFFFF, 0xFFFFFF, 0x808080, clBtnFace, clBtnFace, 0x000000, N, clBtnFace, clBtnFace, N},
    {0xFFFFFF, 0xF1EFED, 0xEDEDEC, 0xFDF6EF, 0xF0DAC7, 0x5B391E, 0xC7B29F, 0xFDF6EF, 0xF0DAC7, 0xC7B29F},
    {0xFFFFFF, 0xF1EFED, 0xEDEDEC, 0xFFFFFF, 0xEDE5E0, 0x5B391E, 0xD2CDC8, 0xFFFFFF, 0xEDE5E0, 0xD2CDC8},
    {0xFFFFFF, 0xF1EFED, 0xEDEDEC, 0xBFBFBF, 0x919191, 0xD7D7D6, 0x6D6D6D, 0xBFBFBF, 0x919191, 0x6D6D6D},
}};

// The fourteen colours of the button look, in the order Color, ColorTo, BorderColor, ColorHot, ColorHotTo,
// BorderColorHot, ColorDown, ColorDownTo, BorderColorDown, ColorDisabled, ColorDisabledTo, ColorChecked,
// ColorCheckedTo, BorderColorChecked.
using ButtonStyle = std::array<TColor, 14>;

// Rows built here differ only in the normal-state pair; the hot, down, disabled and checked
// colours are shared, so an edit here changes each style that calls it.
constexpr ButtonStyle office(TColor c, TColor cTo)
{
    return {c, cTo, N, 0xEBFDFF, 0xACECFF, 0x99CEDB, 0xAAD9FF, 0x6EBBFF, 0x42AEFE, 0xF2F2F2, 0xB6B6B6, 0x76AFF1,
            0x4190F3, 0x45667B};
}
// Takes a border of its own and gives clNone as the second hot, down and checked colour; the
// disabled pair is the same as in office().
constexpr ButtonStyle office2010(TColor c, TColor cTo, TColor border)
{
    return {c, cTo, border, 0x8AE3FD, N, 0x58CAF1, 0x6CD0FF, N, 0x308AC2, 0xF2F2F2, 0xB6B6B6, 0x45E1FE, N, 0x4FA0CE};
}

// Same row order as popupStyles, because one style value indexes both tables.
constexpr std::array<ButtonStyle, QeltStyleCount> buttonStyles{{
    office(0xFCE1CB, 0xE0A57D),
    office(0xECE2E1, 0xB39698),
    office(0xCFF0EA, 0x8CC0B1),
    {0xFFFFFF, 0xC9D1D5, N, 0xD2BDB6, 0xD2BDB6, 0x808080, 0xB59285, 0xB59285, 0x808080, 0xD8D5D4, 0xD8D5D4, 0xD8D5D4,
     0xD8D5D4, 0x808080},
    office(0xFFEFE3, 0xFFDDC4),
    office(0xF2F1F0, 0xC9C2BD),
    {0xFFFFFF, clBtnFace, N, 0xEFD3C6, 0xEFD3C6, clHighlight, clInactiveCaption, clInactiveCaption, clHighlight,
     0xB6B6B6, 0xB6B6B6, 0xB9D8DC, 0xB9D8DC, 0x000000},
    office(0xFFFFFF, 0xDFEDF0),
    {K, K, K, K, K, K, K, K, K, K, K, K, K, K},
    office(0xF9F8F8, 0xE4E2DF),
    {0xFFFDF9, 0xFFFAF0, 0xFCF2DA, 0xFEF9F0, 0xFFFAF0, 0xFCF2DA, 0xFEF9F0, 0xFDF0D7, 0xFEDF9A, 0xFFFFFF, 0xFFFFFF,
     0xFEF9F0, 0xFDF0D7, 0xFEDF9A},
    {0xFDFBFA, 0xFDF3EB, 0xFBD6B8, 0xFDFBFA, 0xFDF3EB, 0xFBD6B8, 0xFCEBDC, 0xFCDBC1, 0xCEA27D, 0xFFFFFF, 0xFFFFFF,
     0xFEF9F0, 0xFCDBC1, 0xCEA27D},
    {clBtnFace, clBtnFace, N, 0xC0C0C0, 0xC0C0C0, 0x808080, clHighlight, clHighlight, 0x808080, clBtnFace, clBtnFace,
     clBtnFace, clBtnFace, clHighlight},
    office2010(0xFDF6EF, 0xF0DAC7, 0xC7B29F),
    office2010(0xFFFFFF, 0xEDE5E0, 0xD2CDC8),
    office2010(0xBFBFBF, 0x919191, 0xD7D7D6),
}};

// Calls set at once or not at all, so the callers' lambdas may safely capture by reference.
template <class Set>
void apply(TColor Value, Set set)
{
    if (Value != K) set(Value);
}

}  // namespace

// Copies one row of each table into the pop-up, header, footer and button settings, overwriting
// colours set individually before, then repaints an existing drop-down form once at the end.
void TAdvCustomDropDown::SetComponentStyle(TQeltStyle AStyle)
{
    if (ReplayingConstruction()) return;
    // Records the dynamic type at the time of the call; while a constructor runs, typeid(*this)
    // gives the class under construction, not the final one.
    FComponentStyleCalledAs = &typeid(*this);
    FQeltStyle = AStyle;
    // The style is already stored here, so tsCustom is remembered while the present colours stay.
    // The range check keeps a larger value from indexing past the tables.
    if (AStyle == tsCustom || static_cast<int>(AStyle) >= QeltStyleCount) return;
    const PopupStyle& p = popupStyles[AStyle];
    apply(p.DropDownColor, [&](TColor c) { FDropDownColor = c; });
    apply(p.DropDownColorTo, [&](TColor c) { FDropDownColorTo = c; });
    apply(p.DropDownBorderColor, [&](TColor c) { FDropDownBorderColor = c; });
    FDropDownHeader.SetColor(p.HeaderColor);
    FDropDownHeader.SetColorTo(p.HeaderColorTo);
    FDropDownHeader.Font().SetColor(p.FontColor);
    FDropDownHeader.SetBorderColor(p.HeaderBorderColor);
    FDropDownFooter.SetColor(p.FooterColor);
    FDropDownFooter.SetColorTo(p.FooterColorTo);
    FDropDownFooter.Font().SetColor(p.FontColor);
    FDropDownFooter.SetBorderColor(p.FooterBorderColor);

    const ButtonStyle& b = buttonStyles[AStyle];
    // The indices below follow the order given at ButtonStyle; moving a column there means moving
    // it here.
    TAdvButtonAppearance& a = FButtonAppearance;
    a.SetColor(b[0]);
    a.SetColorTo(b[1]);
    a.SetBorderColor(b[2]);
    a.SetColorHot(b[3]);
    a.SetColorHotTo(b[4]);
    a.SetBorderColorHot(b[5]);
    a.SetColorDown(b[6]);
    a.SetColorDownTo(b[7]);
    a.SetBorderColorDown(b[8]);
    a.SetColorDisabled(b[9]);
    a.SetColorDisabledTo(b[10]);
    a.SetColorChecked(b[11]);
    a.SetColorCheckedTo(b[12]);
    a.SetBorderColorChecked(b[13]);
    if (FDropDownForm) FDropDownForm->update();
}

// Takes the button's normal, hot and down colours from the Background, Hover and Selected tones.
// The stored component style and the pop-up's colours are left alone.
void TAdvCustomDropDown::SetColorTones(const TColorTones& ATones)
{
    if (FButton) {
        FButton->SetButtonColor(ATones.Background.BrushColor);
        FButton->SetButtonColorHot(ATones.Hover.BrushColor);
        FButton->SetButtonColorDown(ATones.Selected.BrushColor);
        FButton->SetButtonBorderColor(ATones.Background.BorderColor);
    }
    // Applied even when there is no button, since this border belongs to the control itself.
    SetBorderColor(ATones.Background.BorderColor);
}

// Loads the two gradient colours of a preset; the matching edge and mirror colours are chosen in
// DrawSelection, so a new style needs an entry in both.
void TAdvCustomDropDown::SetSelectionColorStyle(TSelectionColorStyle Value)
{
    if (ReplayingConstruction()) return;
    FSelectionStyleCalledAs = &typeid(*this);
    FSelectionColorStyle = Value;
    switch (Value) {
    case scOffice2007:
        FSelectionColor = 0xD7FFFD;
        FSelectionColorTo = 0x58D4FC;
        break;
    case scWindowsVista:
        FSelectionColor = 0xFDF8F1;
        FSelectionColorTo = 0xFCEFD5;
        break;
    case scWindows7:
        FSelectionColor = 0xFCEBDC;
        FSelectionColorTo = 0xFCDBC1;
        break;
    // Keeps the colours of the previous style: going from scWindows7 to scCustom leaves 0xFCEBDC
    // as the selection colour.
    case scCustom: break;
    }
}

void TAdvCustomDropDown::DrawSelection(TCanvas& Canvas, const TRect& R, int CornerStyle, TColor BackColor)
{
    // The custom style is a flat fill: FSelectionColorTo, CornerStyle and BackColor play no part,
    // and the canvas keeps the changed brush and pen afterwards.
    if (FSelectionColorStyle == scCustom) {
        Canvas.Brush().SetStyle(bsSolid);
        Canvas.Brush().SetColor(FSelectionColor);
        Canvas.Pen().SetColor(FSelectionColor);
        Canvas.FillRect(R);
        return;
    }
    struct Lines {
        TColor corner, border, bottom, top, mirror, mirrorTo;
    };
    // The last set is the fallback: with scCustom already returned it serves scWindows7, and would
    // also serve a style added later without a branch here. Only the scOffice2007 set has mirror
    // colours.
    const Lines l = FSelectionColorStyle == scOffice2007   ? Lines{0xC3D9DF, 0x8DD7D3, 0xCAF8FF, 0xF4FEFF, 0xB3F1FC, 0x58D4FC}
                    : FSelectionColorStyle == scWindowsVista ? Lines{0xFCEDCB, 0xFDDE99, 0xFDF5E7, 0xFDFBF6, N, N}
                                                             : Lines{0xE0C5AE, 0xCEA27D, 0xFDEADB, 0xFDF4EB, N, N};
    // The arguments run in a different order from the fields of Lines, and all are plain colours,
    // so the compiler would not notice a swap.
    PaintOfficeButtonFace(Canvas, FSelectionColor, FSelectionColorTo, l.mirror, l.mirrorTo, l.top, l.bottom, l.border,
                          l.corner, BackColor, R, CornerStyle);
}
