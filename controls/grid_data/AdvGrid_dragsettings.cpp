// Drag-and-drop and drag-scroll settings: the RTF switch, drop-target registration and Assign.
#include "controls/grid_data/AdvGrid_dragsettings.h"

namespace {
// Lives outside the settings objects, so copying settings with Assign leaves it as it was.
bool rtfDropEnabled = false;
}

bool RTFDropEnabled() { return rtfDropEnabled; }

void SetRTFDropEnabled(bool Value) { rtfDropEnabled = Value; }

// ---- TDragDropSettings ----

void TDragDropSettings::SetOleDropRTF(bool Value)
{
    V.FOleDropRTF = Value;
    SetRTFDropEnabled(Value);
}

void TDragDropSettings::SetOleDropTarget(bool Value)
{
    V.FOleDropTarget = Value;
    // The value is stored before this check, so settings without a grid, or at design time, keep
    // it but register nothing.
    if (!FGrid || FGrid->IsDesigning()) return;
    if (Value)
        FGrid->RegisterDropTarget();
    else
        FGrid->RevokeDropTarget();
}

void TDragDropSettings::Assign(const TObject* Source)
{
    // The cast gives null for a null source or another type, which leaves the settings unchanged;
    // otherwise the reference overload does the copying.
    if (auto* src = dynamic_cast<const TDragDropSettings*>(Source)) Assign(*src);
}

void TDragDropSettings::Assign(const TDragDropSettings& Source)
{
    // Fields written directly: neither the registration nor the RTF switch is touched.
    V = Source.V;
}

// ---- Drag scrolling ----

void TDragScrollDelays::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TDragScrollDelays*>(Source)) Assign(*src);
}

void TDragScrollMargins::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TDragScrollMargins*>(Source)) Assign(*src);
}

void TDragScrollOptions::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TDragScrollOptions*>(Source)) Assign(*src);
}

void TDragScrollOptions::Assign(const TDragScrollOptions& Source)
{
    if (&Source == this) return;
    // Margins and delays are separate objects outside V, so each needs its own Assign; a plain
    // field added to V is copied with it.
    FMargins.Assign(Source.FMargins);
    FDelays.Assign(Source.FDelays);
    V = Source.V;
}
