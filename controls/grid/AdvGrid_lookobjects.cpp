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

void TGridProgressAppearance::Assign(const TGridProgressAppearance& Source)
{
    if (&Source == this) return;
    FLevel0Color = Source.FLevel0Color;
    FLevel0ColorTo = Source.FLevel0ColorTo;
    FLevel1Color = Source.FLevel1Color;
    FLevel1ColorTo = Source.FLevel1ColorTo;
    FLevel2Color = Source.FLevel2Color;
    FLevel2ColorTo = Source.FLevel2ColorTo;
    FLevel3Color = Source.FLevel3Color;
    FLevel3ColorTo = Source.FLevel3ColorTo;
    FLevel1Perc = Source.FLevel1Perc;
    FLevel2Perc = Source.FLevel2Perc;
    FShowBorder = Source.FShowBorder;
    FBorderColor = Source.FBorderColor;
    FStacked = Source.FStacked;
    FShowPercentage = Source.FShowPercentage;
    FCompletionSmooth = Source.FCompletionSmooth;
    FShowGradient = Source.FShowGradient;
    FCompleteFontColor = Source.FCompleteFontColor;
    FSteps = Source.FSteps;
    FUnCompleteColor = Source.FUnCompleteColor;
    if (OnChange) OnChange(this);
}
