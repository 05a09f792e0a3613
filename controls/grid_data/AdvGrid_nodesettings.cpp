// Grouping and node settings: their Assign rules.
#include "controls/grid_data/AdvGrid_nodesettings.h"

// ---- TGrouping ----

void TGrouping::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TGrouping*>(Source)) Assign(*src);
}

void TGrouping::Assign(const TGrouping& Source)
{
    V = Source.V;
}

// ---- TCellNode ----

void TCellNode::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TCellNode*>(Source)) Assign(*src);
}

void TCellNode::Assign(const TCellNode& Source)
{
    if (&Source == this) return;
    // Fields written directly: no repaint.
    V = Source.V;
    FExpandGlyph.Assign(Source.FExpandGlyph);
    FContractGlyph.Assign(Source.FContractGlyph);
}
