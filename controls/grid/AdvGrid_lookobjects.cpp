// Look objects of the grid: copying and change notification.
#include "controls/grid/AdvGrid_lookobjects.h"

void TControlLook::Assign(const TControlLook& Source)
{
    FControlStyle = Source.FControlStyle;
    FDropDownAlwaysVisible = Source.FDropDownAlwaysVisible;
    FSpinButtonsAlwaysVisible = Source.FSpinButtonsAlwaysVisible;
}

void TBackGround::Assign(const TBackGround& Source)
{
    FDisplay = Source.FDisplay;
    FCells = Source.FCells;
    FColor = Source.FColor;
    FColorTo = Source.FColorTo;
}

void TShowModified::SetEnabled(bool Value)
{
    if (FEnabled == Value) return;
    FEnabled = Value;
    if (OnChange) OnChange(this);
}
