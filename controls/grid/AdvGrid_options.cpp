// Column size, HTML export and print settings: the stretch setter and the Assign rules.
#include "controls/grid/AdvGrid_options.h"

#include "platform/ClassErrors_grid.h"

// ---- TColumnSize ----

void TColumnSize::SetStretch(bool Value)
{
    V.FStretch = Value;
    if (FOwner && FOwner->HasParent()) FOwner->StretchColumn(V.FStretchColumn);
}

void TColumnSize::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TColumnSize*>(Source)) Assign(*src);
}

void TColumnSize::Assign(const TColumnSize& Source)
{
    // The fields themselves: copying settings does not stretch anything.
    V = Source.V;
}

// ---- THTMLSettings ----

void THTMLSettings::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const THTMLSettings*>(Source)) Assign(*src);
}

void THTMLSettings::Assign(const THTMLSettings& Source)
{
    V = Source.V;
}

// ---- TPrintSettings ----

void TPrintSettings::Assign(const TObject* Source)
{
    if (!Source) return;
    auto* src = dynamic_cast<const TPrintSettings*>(Source);
    if (!src) throw platform::EInvalidCast();
    Assign(*src);
}

void TPrintSettings::Assign(const TPrintSettings& Source)
{
    if (&Source == this) return;
    V = Source.V;
    FFont.Assign(Source.FFont);
    FHeaderFont.Assign(Source.FHeaderFont);
    FFooterFont.Assign(Source.FFooterFont);
    FFixedFont.Assign(Source.FFixedFont);
    FTitleLines = Source.FTitleLines;
}
