// Look presets and the simple appearance setters of the grid: links, highlight, selection, row indicator,
// arrow colour, theme following, and the control look's fixed-cell gradient feeding the house gradient.
#include "controls/foundation/AsgHTMLE.h"
#include "controls/grid/AdvGrid.h"
#include "platform/EventGuard.h"

#include <QEvent>

namespace {

// Applies look presets to the grid and handles its simple appearance settings, theme changes and
// shared cell images. A preset is stored, wipes the fixed-cell gradients, then either applies a
// complete style or sets its colours one by one. Gradient writes on the control look travel
// through a callback into the grid's own house gradient, so the wiring in initLooks must be in
// place before a preset can keep the two in step. Qt change events and the shared theme notifier
// lead back to the same adapt routine, guarded by the auto-adapt flag. A small table supplies the
// look names.
struct TLookNames {
    TGridLook look;
    const char* name;
    const char* displayName;
};

// glCustom has no entry, so a name lookup for it finds nothing. A new look needs a row here to
// have a name.
constexpr TLookNames lookNames[] = {
    {glStandard, "glStandard", "Standard"},     {glSoft, "glSoft", "Soft"},
    {glClassic, "glClassic", "Classic"},        {glQelt, "glQelt", "Qelt"},
    {glXP, "glXP", "Windows XP"},               {glListView, "glListView", "ListView"},
    {glVista, "glVista", "Windows Vista"},      {glWin7, "glWin7", "Windows 7"},
    {glOffice2007, "glOffice2007", "Office2007"},
};

// Scans the table and returns a pointer into it. The table is static, so the pointer stays valid;
// callers must test for null.
const TLookNames* namesOf(TGridLook Look)
{
    for (const TLookNames& n : lookNames)
        if (n.look == Look) return &n;
    return nullptr;
}

}  // namespace

// Name is left as the caller passed it when the look has no table entry, for example glCustom.
void GetLookName(TGridLook Look, QString& Name)
{
    if (const TLookNames* n = namesOf(Look)) Name = QString::fromLatin1(n->name);
}

void GetLookDisplayName(TGridLook Look, QString& Name)
{
    if (const TLookNames* n = namesOf(Look)) Name = QString::fromLatin1(n->displayName);
}

void TControlLook::Init()
{
    // Direct writes to V bypass the writers, so these defaults raise no gradient callback, unlike
    // the four mirror colours at the end.
    V.FColor = clBlack;
    V.FCommentColor = clRed;
    V.FProgressBorderColor = 0x808080;
    V.FFixedGradientFrom = clNone;
    V.FFixedGradientTo = clNone;
    V.FFixedGradientMirrorFrom = clNone;
    V.FFixedGradientMirrorTo = clNone;
    V.FFixedGradientHoverFrom = 0x808080;
    V.FFixedGradientHoverTo = 0xFFFFFF;
    V.FFixedGradientHoverBorder = 0xC0C0C0;
    V.FFixedGradientDownFrom = 0x808080;
    V.FFixedGradientDownTo = 0xC0C0C0;
    V.FFixedGradientDownBorder = 0x808080;
    // Through their writers: the grid's house gradient loses its hover and pressed mirror colours too.
    SetFixedGradientHoverMirrorFrom(clNone);
    SetFixedGradientHoverMirrorTo(clNone);
    SetFixedGradientDownMirrorFrom(clNone);
    SetFixedGradientDownMirrorTo(clNone);
}

// Writes every colour straight into V, the mirrors included, so the house gradient is not told.
// Hover and pressed run opposite to Init: hover goes from 0xFFFFFF to 0x808080 here, from 0x808080
// to 0xFFFFFF there.
void TControlLook::resetStyleColours()
{
    V.FColor = clBlack;
    V.FCommentColor = clRed;
    V.FProgressBorderColor = 0x808080;
    V.FFixedGradientFrom = clNone;
    V.FFixedGradientTo = clNone;
    V.FFixedGradientMirrorFrom = clNone;
    V.FFixedGradientMirrorTo = clNone;
    V.FFixedGradientHoverFrom = 0xFFFFFF;
    V.FFixedGradientHoverTo = 0x808080;
    V.FFixedGradientHoverMirrorFrom = clNone;
    V.FFixedGradientHoverMirrorTo = clNone;
    V.FFixedGradientHoverBorder = 0xC0C0C0;
    V.FFixedGradientDownFrom = 0xC0C0C0;
    V.FFixedGradientDownTo = 0x808080;
    V.FFixedGradientDownMirrorFrom = clNone;
    V.FFixedGradientDownMirrorTo = clNone;
    V.FFixedGradientDownBorder = 0x808080;
}

// ---------------------------------------------------------------------------------------------------------
// Wiring

void TZurIrovodUdav::initLooks()
{
    // The callbacks capture this grid, and gradient writes made before they are assigned do not
    // reach the house gradient.
    FControlLook.OnChange = [this](TObject*) { Invalidate(); };
    FBackGround.OnChange = [this](TObject*) { Invalidate(); };
    FControlLook.OnFixedGradientChange = [this](TFixedGradientColour Which, TColor Value) {
        houseGradientChanged(Which, Value);
    };
}

void TZurIrovodUdav::houseGradientChanged(TFixedGradientColour Which, TColor Value)
{
    // Without a default case, a gradient colour added to the enum but not here would be dropped
    // silently.
    switch (Which) {
    case fgFrom: SetQeltGradientFrom(Value); break;
    case fgTo: SetQeltGradientTo(Value); break;
    case fgMirrorFrom: SetQeltGradientMirrorFrom(Value); break;
    case fgMirrorTo: SetQeltGradientMirrorTo(Value); break;
    case fgHoverFrom: SetQeltGradientHoverFrom(Value); break;
    case fgHoverTo: SetQeltGradientHoverTo(Value); break;
    case fgHoverMirrorFrom: SetQeltGradientHoverMirrorFrom(Value); break;
    case fgHoverMirrorTo: SetQeltGradientHoverMirrorTo(Value); break;
    case fgHoverBorder: SetQeltGradientHoverBorder(Value); break;
    case fgDownFrom: SetQeltGradientDownFrom(Value); break;
    case fgDownTo: SetQeltGradientDownTo(Value); break;
    case fgDownMirrorFrom: SetQeltGradientDownMirrorFrom(Value); break;
    case fgDownMirrorTo: SetQeltGradientDownMirrorTo(Value); break;
    case fgDownBorder: SetQeltGradientDownBorder(Value); break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Look presets

void TZurIrovodUdav::SetLook(TGridLook Value)
{
    // Choosing the current look again is a no-op, so it does not restore colours changed since.
    if (Value > glCustom || look.FLook == Value) return;
    // Stored first: the style a look applies sets this look again and must find it unchanged.
    look.FLook = Value;
    TControlLook& cl = FControlLook;
    // glCustom keeps the current colours, but still gets the scroll type and border settings at
    // the end.
    if (Value != glCustom) {
        cl.SetFixedGradientMirrorFrom(clNone);
        cl.SetFixedGradientMirrorTo(clNone);
        cl.SetFixedGradientFrom(clNone);
        cl.SetFixedGradientTo(clNone);
        SetQeltGradientFrom(clNone);
        SetQeltGradientTo(clNone);
        SetQeltGradientMirrorFrom(clNone);
        SetQeltGradientMirrorTo(clNone);
        FSortSettings.SetHeaderColor(clNone);
    }
    // The house gradient as step 1 left it: the search footer of the Qelt and XP looks takes it.
    const TColor houseFrom = QeltGradientFrom(), houseTo = QeltGradientTo();
    auto styled = [this](TAdvGridStyle Style, TQeltStyle Component, TGridSelectionStyle Selection) {
        SetStyle(Style);
        // Set after SetStyle, so the component style given here is the one that remains.
        look.FStyle = Component;
        SetSelectionStyle(Selection);
    };
    switch (Value) {
    case glVista: styled(gsWindowsVista, tsWindowsVista, ssVista); break;
    case glWin7: styled(gsWindows7, tsWindows7, ssWin7); break;
    case glOffice2007: styled(gsOffice2007Luna, tsOffice2007Luna, ssOffice2007); break;
    case glCustom: break;
    default: {
        if (!IsDesigning()) PropagateComponentStyle(tsWindowsXP);
        SetSelectionStyle(ssDefault);
        // Leaves only the switch: while loading, no preset colours are written, yet the border and
        // scroll settings below still apply.
        if (IsLoading()) break;
        const bool classic = Value == glStandard || Value == glSoft || Value == glClassic;
        if (classic) {
            SetFixedColor(clBtnFace);
            cl.SetFixedGradientFrom(clBtnFace);
            cl.SetFixedGradientTo(clNone);
        } else {
            cl.SetFixedGradientFrom(0xFFFFFF);
            cl.SetFixedGradientTo(clBtnFace);
        }
        SetGridFixedLineColor(0x808080);
        cl.SetFixedGradientMirrorFrom(clNone);
        cl.SetFixedGradientMirrorTo(clNone);
        SetQeltGradientMirrorFrom(clNone);
        SetQeltGradientMirrorTo(clNone);
        SetGridLineColor(0xC0C0C0);
        // These two looks overwrite the gradient set just above. For glQelt the end colour goes
        // from clBtnFace to 0xC0C0C0, while glXP ends on clBtnFace; glListView keeps the earlier
        // pair and takes the other branch.
        if (Value == glQelt || Value == glXP) {
            SetActiveCellColor(0xEACAB6);
            SetActiveCellColorTo(clNone);
            SetSelectionColor(0xEACAB6);
            SetSelectionColorTo(clNone);
            SetSelectionTextColor(clBlack);
            FSearchFooter->SetColor(houseFrom);
            FSearchFooter->SetColorTo(houseTo);
            cl.SetFixedGradientFrom(0xFFFFFF);
            cl.SetFixedGradientTo(Value == glXP ? clBtnFace : TColor{0xC0C0C0});
            SetQeltGradientHoverFrom(0xCFD0D1);
            SetQeltGradientHoverTo(0xBEC6C8);
            SetQeltGradientHoverMirrorFrom(0xBEC6C8);
            SetQeltGradientHoverMirrorTo(0xABBCBF);
            SetQeltGradientDownFrom(0x868788);
            SetQeltGradientDownTo(0x737C7E);
            SetQeltGradientDownMirrorFrom(0x737C7E);
            SetQeltGradientDownMirrorTo(0x627376);
        } else {
            SetActiveCellColor(0x808080);
            SetActiveCellColorTo(clNone);
            SetSelectionColor(clHighlight);
            SetSelectionTextColor(clHighlightText);
            FSearchFooter->SetColor(clBtnFace);
            FSearchFooter->SetColorTo(clBtnFace);
        }
        break;
    }
    }
    SetScrollType(ssNormal);
    SetSingleBorder(true);
    SetBorderColor(0xB99D7F);
    Invalidate();
    // The footer is invalidated separately from the grid, and not while loading.
    if (!IsLoading()) FFloatingFooter.Invalidate();
}

// ---------------------------------------------------------------------------------------------------------
// Appearance setters

void TZurIrovodUdav::SetURLColor(TColor Value)
{
    if (look.FURLColor == Value) return;
    look.FURLColor = Value;
    // The colour is kept even when links are not shown, but a repaint is needed only when they
    // are.
    if (look.FURLShow) Invalidate();
}

void TZurIrovodUdav::SetURLFull(bool Value)
{
    look.FURLFull = Value;
    if (look.FURLShow) Invalidate();
}

void TZurIrovodUdav::SetHighlightColor(TColor Value)
{
    if (look.FHighlightColor == Value) return;
    look.FHighlightColor = Value;
    // The call takes both colours as a pair, so the unchanged one is passed along too.
    SetHTMLHighlightColors(look.FHighlightColor, look.FHighlightTextColor);
    Invalidate();
}

void TZurIrovodUdav::SetHighlightTextColor(TColor Value)
{
    if (look.FHighlightTextColor == Value) return;
    look.FHighlightTextColor = Value;
    SetHTMLHighlightColors(look.FHighlightColor, look.FHighlightTextColor);
    Invalidate();
}

TColor TZurIrovodUdav::ArrowColor() const
{
    // Once the up arrow exists its colour is the answer; until then the stored one is.
    return ArwU ? ArwU->Color() : look.FArrowColor;
}

void TZurIrovodUdav::SetArrowColor(TColor Value)
{
    // Stored even if no arrow exists yet, so ArrowColor can still report it. Each of the four
    // pointers may be null.
    look.FArrowColor = Value;
    for (auto* arrow : {ArwU.get(), ArwD.get(), ArwL.get(), ArwR.get()})
        if (arrow) arrow->SetColor(Value);
}

void TZurIrovodUdav::SetSelection(const TGridRect& Value)
{
    // The base class moves the selection first, so the repaints below see the new one. Row 0 and
    // column 0 carry the active-cell marking.
    TBaseGrid::SetSelection(Value);
    if (look.FActiveCellShow) {
        RepaintRow(0);
        RepaintCol(0);
    }
    if (ActiveRowShow()) RepaintRow(Value.Bottom);
}

void TZurIrovodUdav::SetRowIndicator(const TBitmap& Value)
{
    FRowIndicator.Assign(Value);
    RepaintCell(0, Row());
}

// ---------------------------------------------------------------------------------------------------------
// Theme following

void TZurIrovodUdav::SetAutoThemeAdapt(bool Value)
{
    if (look.FAutoThemeAdapt == Value) return;
    look.FAutoThemeAdapt = Value;
    // The search footer keeps its own copy of the flag and must change along with the grid's.
    FSearchFooter->SetAutoThemeAdapt(Value);
    // Switching off only stops the following: colours already adapted stay as they are.
    if (Value) {
        AdaptToOfficeTheme();
        Invalidate();
    }
    // Registration needs an existing window, and is skipped in the designer and while loading.
    // Passing Value means switching off unregisters.
    if (!IsDesigning() && !IsLoading() && WindowCreated()) registerThemeWindow(Value);
}

void TZurIrovodUdav::registerThemeWindow(bool Register)
{
    TThemeNotifier* notifier = SharedThemeNotifier(nullptr);
    if (!notifier) return;
    if (Register)
        notifier->RegisterWindow(this);
    else
        notifier->UnRegisterWindow(this);
}

bool TZurIrovodUdav::UseVCLStylesActive()
{
    return look.FUseStyles;
}

void TZurIrovodUdav::changeEvent(QEvent* e)
{
    // The base class sees the event first. Qt does not support exceptions escaping an event
    // handler, so keep added reactions inside Guarded as well.
    TBaseGrid::changeEvent(e);
    if (e->type() == QEvent::ThemeChange) {
        platform::Guarded([this] {
            if (look.FAutoThemeAdapt) AdaptToOfficeTheme();
        });
    } else if (e->type() == QEvent::StyleChange) {
        platform::Guarded([this] { AdaptToApplicationStyle(); });
    } else if (e->type() == QEvent::EnabledChange) {
        platform::Guarded([this] { HandleCMEnabledChanged(); });
    } else if (e->type() == QEvent::PaletteChange) {
        platform::Guarded([this] { HandleCMColorChanged(); });
    } else if (e->type() == QEvent::FontChange) {
        platform::Guarded([this] { HandleCMFontChanged(); });
    }
}

void TZurIrovodUdav::customEvent(QEvent* e)
{
    if (e->type() == OfficeThemeChangeEventType()) {
        platform::Guarded([this] {
            if (look.FAutoThemeAdapt) AdaptToOfficeTheme();
        });
        // The theme event ends here even when the grid does not follow themes; other custom events
        // go on to the base class.
        return;
    }
    TBaseGrid::customEvent(e);
}

void TZurIrovodUdav::SetGridImages(TImageList* Value)
{
    TGridCellGraphicState& s = cellGraphics;
    // Drops the subscription to the previous list before a new one is taken.
    s.FGridImagesGone.reset();
    // Null stands for the grid's own list, so passing that list or null gives the same state, with
    // no subscription.
    s.FGridImagesRef = Value == &s.FGridImages ? nullptr : Value;
    if (s.FGridImagesRef)
        s.FGridImagesGone = s.FGridImagesRef->FreeNotification([&s](const TImageList* List) {
            // Clears the reference only if it still names the list being freed, so a dying list
            // cannot wipe out a newer one.
            if (s.FGridImagesRef == List) s.FGridImagesRef = nullptr;
        });
}
