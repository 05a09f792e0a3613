// The look of the push buttons on a drop-down's pop-up bars, and the painting of one such button.
#pragma once

#include "controls/dropdown/AdvDropDown_paint.h"
#include "platform/Graphics.h"
#include "platform/Property.h"
#include "platform/Types.h"

class TImageList;

// Everything Assign copies (the font stays as the destination has it).
struct TAdvButtonAppearanceValues {
    TColor FBorderColor = clNone;
    TColor FBorderColorHot = 0x808080;
    TColor FBorderColorDown = 0x800000;
    TColor FBorderColorDisabled = 0x808080;
    TColor FBorderColorChecked = 0xFF0000;
    TColor FColor = clNone;
    TColor FColorTo = clNone;
    TColor FColorDown = 0xF5D8CA;
    TColor FColorDownTo = 0xF9BDA0;
    TColor FColorHot = 0xF5F0E1;
    TColor FColorHotTo = 0xF9D2B2;
    // The hot end colour with red and green at 90%.
    TColor FColorCheckedTo = 0xF9BDA0;
    TColor FColorDisabled = 0xF2F2F2;
    TColor FColorDisabledTo = clNone;
    // The hot colour with red and green at 90%.
    TColor FColorChecked = 0xF5D8CA;
    TGradientDirection FGradient = gdVertical;
};

// Colours, gradient and font of a pop-up button. Every setter but the font's raises OnChange when the value
// changes; the font setter copies the font silently.
class TAdvButtonAppearance : public TObject {
public:
    TAdvButtonAppearance();
    // Copies the colours and the gradient through the setters (each change raises OnChange), not the font.
    void Assign(const TAdvButtonAppearance& Source);

    PROPERTY_STORED(TColor, BorderColor, V.FBorderColor, setAndNotify)
    PROPERTY_STORED(TColor, BorderColorHot, V.FBorderColorHot, setAndNotify)
    PROPERTY_STORED(TColor, BorderColorDown, V.FBorderColorDown, setAndNotify)
    PROPERTY_STORED(TColor, BorderColorDisabled, V.FBorderColorDisabled, setAndNotify)
    PROPERTY_STORED(TColor, Color, V.FColor, setAndNotify)
    PROPERTY_STORED(TColor, ColorTo, V.FColorTo, setAndNotify)
    PROPERTY_STORED(TColor, ColorDown, V.FColorDown, setAndNotify)
    PROPERTY_STORED(TColor, ColorDownTo, V.FColorDownTo, setAndNotify)
    PROPERTY_STORED(TColor, ColorHot, V.FColorHot, setAndNotify)
    PROPERTY_STORED(TColor, ColorHotTo, V.FColorHotTo, setAndNotify)
    PROPERTY_STORED(TColor, ColorDisabled, V.FColorDisabled, setAndNotify)
    PROPERTY_STORED(TColor, ColorDisabledTo, V.FColorDisabledTo, setAndNotify)
    PROPERTY_STORED(TGradientDirection, Gradient, V.FGradient, setAndNotify)
    // The checked look: public for Assign and the component styles, not stored with a form.
    PROPERTY_STORED(TColor, BorderColorChecked, V.FBorderColorChecked, setAndNotify)
    PROPERTY_STORED(TColor, ColorChecked, V.FColorChecked, setAndNotify)
    PROPERTY_STORED(TColor, ColorCheckedTo, V.FColorCheckedTo, setAndNotify)
    const TFont& Font() const { return FFont; }
    TFont& Font() { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }

    TNotifyEvent OnChange;

private:
    template <class T>
    void setAndNotify(T& field, const T& value)
    {
        property::storeChanged(field, value, [this] { if (OnChange) OnChange(this); });
    }
    TAdvButtonAppearanceValues V;
    TFont FFont;
};

// The state a button is painted in; the first that holds decides its face.
struct TAdvButtonPaintState {
    bool Enabled = true;
    bool MouseDownInControl = false;
    bool MouseInControl = false;
    bool Down = false;  // latched (checked)
    bool Focused = false;
};

// Paints a button's face, frame, image and caption into R: disabled, pressed, checked, hot or focused, or
// normal faces in that order of precedence; only the normal and disabled faces run to their end colour.
// Nothing is painted without a look.
void DrawAdvButton(TCanvas& Canvas, const TRect& R, const TAdvButtonAppearance* Appearance,
                   const TAdvButtonPaintState& State, const QString& Caption, const TImageList* Images,
                   int ImageIndex);

// The size a button takes to fit its caption (in the look's font) and image: the larger of the two in each
// direction, plus 8 across and 4 down. Without a look a button keeps its initial 23 x 22.
TSize AdvButtonContentSize(TCanvas& Canvas, const TAdvButtonAppearance* Appearance, const QString& Caption,
                           const TImageList* Images, int ImageIndex);
