// Grouping and node settings: their Assign rules.
#include "controls/grid_data/AdvGrid_nodesettings.h"

// ---- TGrouping ----

void TGrouping::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TGrouping*>(Source)) Assign(*src);
}

void TGrouping::Assign(const TGrouping& Source)
{
    if (&Source == this) return;
    // Summary, the line colours and the line widths stay.
    FGroupCountFormat = Source.FGroupCountFormat;
    FHeaderColor = Source.FHeaderColor;
    FHeaderColorTo = Source.FHeaderColorTo;
    FHeaderTextColor = Source.FHeaderTextColor;
    FHeaderUnderline = Source.FHeaderUnderline;
    FMergeHeader = Source.FMergeHeader;
    FMergeSummary = Source.FMergeSummary;
    FShowGroupCount = Source.FShowGroupCount;
    FSummaryColor = Source.FSummaryColor;
    FSummaryColorTo = Source.FSummaryColorTo;
    FSummaryTextColor = Source.FSummaryTextColor;
    FSummaryLine = Source.FSummaryLine;
    FAutoCheckGroup = Source.FAutoCheckGroup;
    FAutoSelectGroup = Source.FAutoSelectGroup;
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
    FColor = Source.FColor;
    FExpandOne = Source.FExpandOne;
    FNodeType = Source.FNodeType;
    FNodeColor = Source.FNodeColor;
    FNodeIndent = Source.FNodeIndent;
    FExpandGlyph.Assign(Source.FExpandGlyph);
    FContractGlyph.Assign(Source.FContractGlyph);
    FShowTree = Source.FShowTree;
    FShowTreeFull = Source.FShowTreeFull;
    FTreeColor = Source.FTreeColor;
}
