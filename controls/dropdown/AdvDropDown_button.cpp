// The pop-up button look: defaults, copying, and painting and sizing one button.
#include "controls/dropdown/AdvDropDown_button.h"

#include "platform/ImageList.h"

#include <algorithm>

TAdvButtonAppearance::TAdvButtonAppearance()
{
    // The checked colours derive from the hot ones, as the component styles derive theirs.
    V.FColorChecked = ScaleColorChannels(V.FColorHot, -10, -10, 0);
    V.FColorCheckedTo = ScaleColorChannels(V.FColorHotTo, -10, -10, 0);
    FFont.SetName(QStringLiteral("Tahoma"));
}

void TAdvButtonAppearance::Assign(const TAdvButtonAppearance& Source)
{
    if (&Source == this) return;
    const TAdvButtonAppearanceValues s = Source.V;
    SetColor(s.FColor);
    SetColorTo(s.FColorTo);
    SetColorHot(s.FColorHot);
    SetColorHotTo(s.FColorHotTo);
    SetColorDown(s.FColorDown);
    SetColorDownTo(s.FColorDownTo);
    SetColorChecked(s.FColorChecked);
    SetColorCheckedTo(s.FColorCheckedTo);
    SetColorDisabled(s.FColorDisabled);
    SetColorDisabledTo(s.FColorDisabledTo);
    SetBorderColor(s.FBorderColor);
    SetBorderColorHot(s.FBorderColorHot);
    SetBorderColorDown(s.FBorderColorDown);
    SetBorderColorChecked(s.FBorderColorChecked);
    SetBorderColorDisabled(s.FBorderColorDisabled);
    SetGradient(s.FGradient);
}

void DrawAdvButton(TCanvas& Canvas, const TRect& R, const TAdvButtonAppearance* Appearance,
                   const TAdvButtonPaintState& State, const QString& Caption, const TImageList* Images,
                   int ImageIndex)
{
    if (!Appearance) return;
    const TAdvButtonAppearance& a = *Appearance;
    TColor face = a.Color(), faceTo = a.ColorTo(), border = a.BorderColor();
    // Hot, pressed and checked faces are flat: their end colours are kept for the styles only.
    if (!State.Enabled) {
        face = a.ColorDisabled();
        faceTo = a.ColorDisabledTo();
        border = a.BorderColorDisabled();
    } else if (State.MouseDownInControl && State.MouseInControl) {
        face = faceTo = a.ColorDown();
        border = a.BorderColorDown();
    } else if (State.Down) {
        face = faceTo = a.ColorChecked();
        border = a.BorderColorChecked();
    } else if (State.MouseInControl || State.Focused) {
        face = faceTo = a.ColorHot();
        border = a.BorderColorHot();
    }
    DrawRectBackground(Canvas, R, face, faceTo, border, 1, a.Gradient());
    Canvas.Brush().SetStyle(bsClear);
    Canvas.SetFont(a.Font());
    DrawImageAndCaption(Canvas, R, Caption, Images, ImageIndex);
}

TSize AdvButtonContentSize(TCanvas& Canvas, const TAdvButtonAppearance* Appearance, const QString& Caption,
                           const TImageList* Images, int ImageIndex)
{
    if (!Appearance) return TSize{23, 22};
    const TFont saved = Canvas.Font();
    Canvas.SetFont(Appearance->Font());
    TSize s = GetTextExtent(Canvas, Caption);
    Canvas.SetFont(saved);
    if (Images && ImageIndex >= 0) {
        s.cx = std::max(s.cx, Images->Width());
        s.cy = std::max(s.cy, Images->Height());
    }
    return TSize{s.cx + 8, s.cy + 4};
}
