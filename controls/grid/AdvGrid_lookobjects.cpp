// Look objects of the grid: copying and change notification.
#include "controls/grid/AdvGrid_lookobjects.h"

void TGridProgressAppearance::Assign(const TGridProgressAppearance& Source)
{
    if (&Source == this) return;
    V = Source.V;
    if (OnChange) OnChange(this);
}
