// Style presets, colour tones, the XP colour schemes and the adaptation to the desktop's Office scheme and to
// an application style; the tables are in AdvGrid_styles.h.
#include "controls/grid/AdvGrid_styles.h"

#include "controls/dropdown/AdvDropDown.h"
#include "controls/foundation/AdvUtil_paint.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/AsgEdit.h"
#include "controls/grid_edit/AsgSpin.h"
#include "controls/grid_edit/GridDatePickers.h"
#include "platform/AppStyle.h"

// Outside any namespace: Q_INIT_RESOURCE names a global function.
static void initMetroGlyphResources()
{
    // A function-local static runs its initializer once, so later calls of SetColorTones don't
    // register the resource again. Qt needs this explicit call when the resource is linked in from
    // a static library.
    static const bool done = [] {
        Q_INIT_RESOURCE(GridMetro);
        return true;
    }();
    Q_UNUSED(done);
}

namespace gridstyles {

namespace {
// Works for each table whose rows have a style member: the return type follows the table's row
// type. The pointer goes into the table itself, so nobody frees it; a style without a row gives
// nullptr.
template <class Table>
auto rowOf(const Table& table, TAdvGridStyle Style) -> decltype(&table[0])
{
    for (const auto& row : table)
        if (row.style == Style) return &row;
    return nullptr;
}
}  // namespace

// StyleTable has a row for each enumerator, so nullptr comes back only for a number cast from
// outside the enumeration.
const TStyleRow* styleRow(TAdvGridStyle Style)
{
    return rowOf(StyleTable, Style);
}

// Only six styles have a row here; gsOffice2003Blue, for one, gives nullptr, so callers must test
// the result.
const TFixedGradientRow* fixedGradientRow(TAdvGridStyle Style)
{
    return rowOf(FixedGradientTable, Style);
}

const TStyleExtraRow* styleExtraRow(TAdvGridStyle Style)
{
    return rowOf(StyleExtraTable, Style);
}

const TXPSchemeRow& xpSchemeRow(TXPColorScheme Scheme)
{
    for (const TXPSchemeRow& row : XPSchemeTable)
        if (row.scheme == Scheme) return row;
    // The fallback goes by position: the xpNone row has to stay first in the table.
    return XPSchemeTable[0];
}

}  // namespace gridstyles

namespace {
using gridstyles::keep;

// Runs the writer unless the table leaves the value.
template <class Set>
void unlessKept(TColor Value, Set set)
{
    // clNone is not keep: a table entry of none is written and clears the colour, while keep skips
    // the writer altogether.
    if (Value != keep) set(Value);
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Style presets

void TZurIrovodUdav::SetStyle(TAdvGridStyle AStyle)
{
    // Looked up before anything is written, so an unknown value leaves the grid as it was.
    const gridstyles::TStyleRow* row = gridstyles::styleRow(AStyle);
    if (!row) return;
    // The selection and sort colours go back to defaults first, so nothing of the previous style
    // shows through a keep. gsWindowsXP, for example, keeps all three selection colours and so
    // ends with clHighlight, clNone and clHighlightText. Header, active-cell and line colours have
    // no such reset here; a keep there leaves the current value.
    SetSelectionColor(clHighlight);
    SetSelectionColorTo(clNone);
    SetSelectionTextColor(clHighlightText);
    SetSelectionStyle(ssDefault);
    FSortSettings.SetHeaderColor(clNone);
    FSortSettings.SetHeaderColorTo(clNone);
    FSortSettings.SetHeaderMirrorColor(clNone);
    FSortSettings.SetHeaderMirrorColorTo(clNone);
    // Has to run before the fixed gradients are written below, or it would wipe them.
    FControlLook.resetStyleColours();

    // The look comes before the row's colours, so that the row has the last word on them. The
    // field is an int so that it can hold keepLook, and is cast only after that test.
    if (row->look != gridstyles::keepLook) SetLook(static_cast<TGridLook>(row->look));
    unlessKept(row->headerFrom, [this](TColor c) { SetQeltGradientFrom(c); });
    unlessKept(row->headerTo, [this](TColor c) { SetQeltGradientTo(c); });
    unlessKept(row->headerMirrorFrom, [this](TColor c) { SetQeltGradientMirrorFrom(c); });
    unlessKept(row->headerMirrorTo, [this](TColor c) { SetQeltGradientMirrorTo(c); });
    unlessKept(row->activeFrom, [this](TColor c) { SetActiveCellColor(c); });
    unlessKept(row->activeTo, [this](TColor c) { SetActiveCellColorTo(c); });
    // For gsOffice2007Luna this writes 0x5EC1F1, the next line keeps the clNone of the reset, and
    // the text becomes black.
    unlessKept(row->selection, [this](TColor c) { SetSelectionColor(c); });
    unlessKept(row->selectionTo, [this](TColor c) { SetSelectionColorTo(c); });
    unlessKept(row->selectionText, [this](TColor c) { SetSelectionTextColor(c); });
    unlessKept(row->gridLine, [this](TColor c) { SetGridLineColor(c); });
    unlessKept(row->fixedLine, [this](TColor c) { SetGridFixedLineColor(c); });

    TControlLook& cl = FControlLook;
    // Header copies the row's two colours without a keep test, so a row marked FixedFrom::Header
    // must hold real header colours.
    switch (row->controlLookFixed) {
    case gridstyles::FixedFrom::Header:
        cl.SetFixedGradientFrom(row->headerFrom);
        cl.SetFixedGradientTo(row->headerTo);
        break;
    case gridstyles::FixedFrom::None:
        cl.SetFixedGradientFrom(clNone);
        cl.SetFixedGradientTo(clNone);
        break;
    // Leaves the gradient as resetStyleColours left it, which is the case for gsCustom and
    // gsTerminal.
    case gridstyles::FixedFrom::Keep: break;
    }
    if (const gridstyles::TFixedGradientRow* g = gridstyles::fixedGradientRow(AStyle)) {
        unlessKept(g->mirrorFrom, [&](TColor c) { cl.SetFixedGradientMirrorFrom(c); });
        unlessKept(g->mirrorTo, [&](TColor c) { cl.SetFixedGradientMirrorTo(c); });
        unlessKept(g->hoverFrom, [&](TColor c) { cl.SetFixedGradientHoverFrom(c); });
        unlessKept(g->hoverTo, [&](TColor c) { cl.SetFixedGradientHoverTo(c); });
        unlessKept(g->hoverMirrorFrom, [&](TColor c) { cl.SetFixedGradientHoverMirrorFrom(c); });
        unlessKept(g->hoverMirrorTo, [&](TColor c) { cl.SetFixedGradientHoverMirrorTo(c); });
        // gsWindowsVista and gsWindows7 hold keep here, so their hover border stays at the reset's
        // default.
        unlessKept(g->hoverBorder, [&](TColor c) { cl.SetFixedGradientHoverBorder(c); });
        unlessKept(g->downFrom, [&](TColor c) { cl.SetFixedGradientDownFrom(c); });
        unlessKept(g->downTo, [&](TColor c) { cl.SetFixedGradientDownTo(c); });
        unlessKept(g->downMirrorFrom, [&](TColor c) { cl.SetFixedGradientDownMirrorFrom(c); });
        unlessKept(g->downMirrorTo, [&](TColor c) { cl.SetFixedGradientDownMirrorTo(c); });
        unlessKept(g->downBorder, [&](TColor c) { cl.SetFixedGradientDownBorder(c); });
    }

    // Styles without an extra row stay at the ssDefault set above, and their house hover gradient
    // is not written here. The three Office 2010 rows hold none, which clears a hover gradient
    // left by an earlier style.
    if (const gridstyles::TStyleExtraRow* x = gridstyles::styleExtraRow(AStyle)) {
        SetSelectionStyle(x->selectionStyle);
        unlessKept(x->hoverFrom, [this](TColor c) { SetQeltGradientHoverFrom(c); });
        unlessKept(x->hoverTo, [this](TColor c) { SetQeltGradientHoverTo(c); });
        unlessKept(x->hoverMirrorFrom, [this](TColor c) { SetQeltGradientHoverMirrorFrom(c); });
        unlessKept(x->hoverMirrorTo, [this](TColor c) { SetQeltGradientHoverMirrorTo(c); });
        unlessKept(x->hoverBorder, [this](TColor c) { SetQeltGradientHoverBorder(c); });
        unlessKept(x->sortHeader, [this](TColor c) { FSortSettings.SetHeaderColor(c); });
        unlessKept(x->sortHeaderTo, [this](TColor c) { FSortSettings.SetHeaderColorTo(c); });
        unlessKept(x->sortHeaderMirror, [this](TColor c) { FSortSettings.SetHeaderMirrorColor(c); });
        unlessKept(x->sortHeaderMirrorTo, [this](TColor c) { FSortSettings.SetHeaderMirrorColorTo(c); });
    }
    // The row has already set glXP once; this second call comes after the colours, so whatever the
    // look itself writes stands over the row's values.
    if (AStyle == gsWindowsXP) SetLook(glXP);
    if (AStyle != gsCustom && AStyle != gsTerminal) {
        // Read back from the grid, not from the row, so a kept colour gives the value in force;
        // the header writers must have run by now. gsWindowsVista gives 0xFFFFFF to 0xF4F2F1.
        FSearchFooter->SetColor(QeltGradientFrom());
        FSearchFooter->SetColorTo(QeltGradientMirrorTo());
    }
    Invalidate();
}

void TZurIrovodUdav::SetComponentStyle(TQeltStyle AStyle)
{
    // The value is cast to TAdvGridStyle below, which relies on both enumerations having the same
    // order; the static_assert in the header compares only their sizes.
    if (AStyle >= QeltStyleCount) return;
    look.FStyle = AStyle;
    SetStyle(static_cast<TAdvGridStyle>(AStyle));
    // The look a style sets remembers its own style (Luna for every Office 2007 and 2010 style); the grid
    // keeps the one it was given.
    look.FStyle = AStyle;
    if (!IsDesigning()) PropagateComponentStyle(AStyle);
    // Takes back the ssMetro scroll bars that SetColorTones switches on; tsCustom leaves them.
    if (AStyle != tsCustom && ScrollType() == ssMetro) SetScrollType(ssNormal);
}

// Reaches only the drop-downs that exist at the time of the call.
void TZurIrovodUdav::PropagateComponentStyle(TQeltStyle AStyle)
{
    for (IQeltStyle* dropDown : StyledDropDowns())
        if (dropDown) dropDown->SetComponentStyle(AStyle);
}

namespace {

// The drop-down editors of the given kinds that exist, in that order.
template <class I>
std::vector<I*> existingOf(const TGridDropDownState& State, std::initializer_list<TEditorType> Kinds)
{
    std::vector<I*> list;
    // Empty slots are skipped, so the list holds no null pointers. It only borrows the editors and
    // is meant to be used at once.
    for (const TEditorType k : Kinds)
        if (TAdvCustomDropDown* e = State.FEditors[static_cast<std::size_t>(k)].data()) list.push_back(e);
    return list;
}

}  // namespace

std::vector<IQeltStyle*> TZurIrovodUdav::StyledDropDowns()
{
    // The track-bar and grid-picker drop-downs keep their own style.
    return existingOf<IQeltStyle>(dropDowns, {edColorPickerDropDown, edImagePickerDropDown, edGridDropDown,
                                              edDetailDropDown, edTimePickerDropDown, edCalculatorDropDown,
                                              edMemoDropDown});
}

// A wider set than StyledDropDowns: the track-bar and grid-picker drop-downs take tones although
// they keep their own style.
std::vector<IQeltTones*> TZurIrovodUdav::TonedDropDowns()
{
    return existingOf<IQeltTones>(dropDowns, {edMemoDropDown, edTrackbarDropDown, edTimePickerDropDown,
                                              edCalculatorDropDown, edAdvGridDropDown, edDetailDropDown,
                                              edGridDropDown, edColorPickerDropDown, edImagePickerDropDown});
}

// ---------------------------------------------------------------------------------------------------------
// Colour tones

void TZurIrovodUdav::takeEditorTones(SpeedButtonColours& Buttons)
{
    // Reads the stored tones, not a parameter, so look.FTones must be set before this is called.
    const TColorTones& t = look.FTones;
    Buttons.SetButtonColor(t.Background.BrushColor);
    Buttons.SetButtonColorHot(t.Hover.BrushColor);
    Buttons.SetButtonColorDown(t.Selected.BrushColor);
    Buttons.SetButtonBorderColor(t.Background.BorderColor);
}

void TZurIrovodUdav::SetColorTones(const TColorTones& ATones)
{
    // Stored first, because takeEditorTones reads them from here, both below and for editors made
    // later.
    look.FTones = ATones;
    SetLook(glClassic);
    SetFlat(true);
    SetScrollType(ssMetro);

    const QString uiFont = DefaultUIFontName();
    SetFixedColor(ATones.Foreground.BrushColor);
    // The font is changed as a copy and handed back through the setter; changing the copy alone
    // would not reach the grid.
    TFont fixedFont = FixedFont();
    fixedFont.SetColor(ATones.Foreground.TextColor);
    fixedFont.SetName(uiFont);
    SetFixedFont(fixedFont);
    SetColor(ATones.Background.BrushColor);
    TFont font = Font();
    font.SetName(uiFont);
    font.SetColor(ATones.Background.TextColor);
    SetFont(font);

    SetSelectionColor(ATones.Selected.BrushColor);
    SetSelectionTextColor(ATones.Selected.TextColor);
    // Without an end colour the selection is a plain fill of the Selected tone.
    SetSelectionColorTo(clNone);

    SetGridLineColor(0xE6E6E6);
    // The fixed lines are derived from the header fill and so follow the tones, while the normal
    // grid line is the same grey for all of them.
    SetGridFixedLineColor(ScaleColorPercent(ATones.Foreground.BrushColor, -20));
    SetSingleBorder(false);

    FControlLook.SetControlStyle(csGlyph);
    // The glyphs below are loaded by name, so their resource must be registered first.
    initMetroGlyphResources();
    FControlLook.CheckedGlyph().LoadFromResourceName(QStringLiteral("metrocheckon"));
    FControlLook.UnCheckedGlyph().LoadFromResourceName(QStringLiteral("metrocheckoff"));
    FControlLook.RadioOffGlyph().LoadFromResourceName(QStringLiteral("metroradiooff"));
    FControlLook.RadioOnGlyph().LoadFromResourceName(QStringLiteral("metroradioon"));

    if (!IsDesigning()) {
        // The spin and edit-button editors made later take the tones when they are made.
        if (specEdit.FEditSpin) takeEditorTones(*specEdit.FEditSpin->Button());
        if (specEdit.EditBtn) takeEditorTones(*specEdit.EditBtn->Button());
        if (TGridCombo* combo = editing.EditCombo) {
            combo->SetButtonColor(ATones.Background.BrushColor);
            combo->SetButtonColorHot(ATones.Hover.BrushColor);
            combo->SetButtonColorDown(ATones.Selected.BrushColor);
            combo->SetButtonBorderColor(ATones.Background.BorderColor);
            // Color() was set to the Background brush above, so the border blends into the cell.
            combo->SetBorderColor(Color());
            combo->SetFlat(true);
        }
        // The date picker takes the tones as its flat look.
        TGridDatePicker* date = DateTimePicker();
        date->SetButtonColor(ATones.Background.BrushColor);
        date->SetButtonColorHot(ATones.Hover.BrushColor);
        date->SetButtonColorDown(ATones.Selected.BrushColor);
        date->SetButtonBorderColor(ATones.Background.BorderColor);
        date->SetBorderColor(ATones.Background.BrushColor);
        date->SetMetroStyle(true);
        for (IQeltTones* dropDown : TonedDropDowns())
            if (dropDown) dropDown->SetColorTones(ATones);
    }

    FControlLook.SetFlatButton(true);
    FFloatingFooter.SetColor(ATones.Foreground.BrushColor);
    FSearchFooter->SetColor(ATones.Foreground.BrushColor);
    // Both ends get the same colour, which makes the footer a solid fill.
    FSearchFooter->SetColorTo(ATones.Foreground.BrushColor);
    FCellNode.SetNodeType(cnFlat);
}

// ---------------------------------------------------------------------------------------------------------
// XP colour schemes

void TZurIrovodUdav::SetTheme(TXPColorScheme Scheme)
{
    // An unknown scheme arrives here as the xpNone row. The table holds no keep, so each colour is
    // written directly and none clears the mirror gradient.
    const gridstyles::TXPSchemeRow& row = gridstyles::xpSchemeRow(Scheme);
    SetActiveCellColor(row.activeFrom);
    SetActiveCellColorTo(row.activeTo);
    SetQeltGradientFrom(row.headerFrom);
    SetQeltGradientTo(row.headerTo);
    SetQeltGradientMirrorFrom(row.headerMirrorFrom);
    SetQeltGradientMirrorTo(row.headerMirrorTo);
    // Only xpNone has this flag off; it clears the control look's gradient instead of copying the
    // header.
    FControlLook.SetFixedGradientFrom(row.controlLookTakesHeader ? row.headerFrom : clNone);
    FControlLook.SetFixedGradientTo(row.controlLookTakesHeader ? row.headerTo : clNone);
    FSearchFooter->SetColor(row.footer);
    FSearchFooter->SetColorTo(row.footerTo);
}

// ---------------------------------------------------------------------------------------------------------
// Adaptation

void TZurIrovodUdav::AdaptToOfficeTheme()
{
    AdaptToOfficeTheme(PlatformRegistry(), PlatformThemeLibrary());
}

void TZurIrovodUdav::AdaptToOfficeTheme(const TRegistryView& Registry, const TThemeLibrary& Library)
{
    if (IsDesigning()) return;
    const int detected = DetectOfficeTheme(Registry, Library);
    // Results outside the table, such as -1, become otUnknown, so the index into OfficeThemeStyle
    // below stays within its ten entries.
    const TOfficeTheme theme =
        detected >= 0 && detected < int(otUnknown) ? static_cast<TOfficeTheme>(detected) : otUnknown;
    // Acts only when the theme changes, so a style set by hand between two calls stays until then.
    if (theme == look.FPrevOfficeTheme) return;
    // otUnknown is remembered too: going from a known theme to unknown and back applies the style
    // again.
    look.FPrevOfficeTheme = theme;
    if (theme != otUnknown) SetComponentStyle(gridstyles::OfficeThemeStyle[theme]);
}

void TZurIrovodUdav::AdaptToApplicationStyle()
{
    AdaptToApplicationStyle(platform::ActiveApplicationStyle());
}

void TZurIrovodUdav::AdaptToApplicationStyle(const platform::TApplicationStyle* Style)
{
    // Cleared first, so that each early return leaves it false; colours taken from an earlier
    // style are not put back.
    look.FUseStyles = false;
    if (!Style || !Style->Enabled || Style->Name == platform::NoApplicationStyleName()) return;
    look.FUseStyles = true;
    SetColor(Style->CellFill);
    SetGridLineColor(Style->CellBorder);
    SetGridFixedLineColor(Style->FixedCellBorder);
    TGridOptions o = Options();
    o.Exclude(goFixedVertLine);
    o.Exclude(goFixedHorzLine);
    SetOptions(o);
    // clNone means the style names no text colour, and the font keeps its own. The fill and line
    // colours above are written without such a test.
    if (Style->CellText != clNone) {
        TFont f = Font();
        f.SetColor(Style->CellText);
        SetFont(f);
    }
    if (Style->SelectedCellText != clNone) SetSelectionTextColor(Style->SelectedCellText);
    if (Style->FixedCellText != clNone) {
        TFont f = FixedFont();
        f.SetColor(Style->FixedCellText);
        SetFixedFont(f);
    }
}
