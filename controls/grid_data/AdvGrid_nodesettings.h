// Settings of grouped rows and of row nodes: the look of group header and summary rows, and the node
// buttons and tree lines.
#pragma once

#include "controls/grid/AdvGrid_options.h"
#include "platform/Graphics.h"
#include "platform/Property.h"

#include <QString>

#include <cstdint>
#include <vector>

// Everything TGrouping's Assign copies: all but Summary, the two line colours and the two line widths.
struct TGroupingValues {
    bool FMergeHeader = false;
    bool FMergeSummary = false;
    TColor FHeaderColor = clNone;
    TColor FSummaryColor = clNone;
    TColor FHeaderColorTo = clNone;
    TColor FHeaderTextColor = clNone;
    TColor FSummaryTextColor = clNone;
    TColor FSummaryColorTo = clNone;
    bool FHeaderUnderline = false;
    bool FSummaryLine = false;
    bool FShowGroupCount = false;
    QString FGroupCountFormat;
    bool FAutoSelectGroup = false;
    bool FAutoCheckGroup = false;
};

// Appearance and behaviour of grouped rows.
class TGrouping : public TObject {
public:
    TGrouping() = default;

    // Copies every setting but Summary, the two line colours and the two line widths from another
    // TGrouping; any other source is ignored.
    void Assign(const TObject* Source);
    void Assign(const TGrouping& Source);

    PROPERTY(bool, MergeHeader, V.FMergeHeader)
    PROPERTY(bool, MergeSummary, V.FMergeSummary)
    PROPERTY(TColor, HeaderColor, V.FHeaderColor)
    PROPERTY(TColor, SummaryColor, V.FSummaryColor)
    PROPERTY(TColor, HeaderColorTo, V.FHeaderColorTo)
    PROPERTY(TColor, HeaderTextColor, V.FHeaderTextColor)
    PROPERTY(bool, Summary, FSummary)
    PROPERTY(TColor, SummaryTextColor, V.FSummaryTextColor)
    PROPERTY(TColor, SummaryColorTo, V.FSummaryColorTo)
    PROPERTY(bool, HeaderUnderline, V.FHeaderUnderline)
    PROPERTY(bool, SummaryLine, V.FSummaryLine)
    PROPERTY(int, SummaryLineWidth, FSummaryLineWidth)
    PROPERTY(int, HeaderLineWidth, FHeaderLineWidth)
    PROPERTY(TColor, SummaryLineColor, FSummaryLineColor)
    PROPERTY(TColor, HeaderLineColor, FHeaderLineColor)
    PROPERTY(bool, ShowGroupCount, V.FShowGroupCount)
    // Format of the group count (one integer argument); empty: " (" + count + ")".
    PROPERTY(QString, GroupCountFormat, V.FGroupCountFormat)
    PROPERTY(bool, AutoSelectGroup, V.FAutoSelectGroup)
    PROPERTY(bool, AutoCheckGroup, V.FAutoCheckGroup)

private:
    TGroupingValues V;
    bool FSummary = false;
    int FSummaryLineWidth = 2;
    int FHeaderLineWidth = 2;
    TColor FSummaryLineColor = clBlue;
    TColor FHeaderLineColor = clBlue;
};

// Style of a node's expand/contract button.
enum TNodeType : std::uint8_t { cnFlat = 0, cn3D, cnGlyph, cnLeaf, cnXP };

// Everything TCellNode's Assign copies besides the glyphs.
struct TCellNodeValues {
    TColor FColor = clSilver;
    TNodeType FNodeType = cnXP;
    TColor FNodeColor = clBlack;
    bool FExpandOne = false;
    bool FShowTree = true;
    bool FShowTreeFull = true;
    int FNodeIndent = 12;
    TColor FTreeColor = clGray;
};

// Appearance and behaviour of row nodes.
class TCellNode : public TObject {
public:
    explicit TCellNode(TGridOwnerLink* AOwner = nullptr) : FOwner(AOwner) {}
    TGridOwnerLink* Owner() const { return FOwner; }

    // Copies every setting from another TCellNode without repainting; any other source is ignored.
    void Assign(const TObject* Source);
    void Assign(const TCellNode& Source);

    PROPERTY(TColor, Color, V.FColor)
    PROPERTY(bool, ExpandOne, V.FExpandOne)
    // NodeType, NodeIndent, ShowTree, ShowTreeFull and TreeColor repaint the grid when they change.
    PROPERTY_STORED(TNodeType, NodeType, V.FNodeType, setAndRepaint)
    PROPERTY(TColor, NodeColor, V.FNodeColor)
    // Pixels of indentation per node level.
    PROPERTY_STORED(int, NodeIndent, V.FNodeIndent, setAndRepaint)
    // Owned glyphs of cnGlyph nodes; the getters lend them, the setters copy the given bitmap.
    const TBitmap& ExpandGlyph() const { return FExpandGlyph; }
    void SetExpandGlyph(const TBitmap& Value) { FExpandGlyph.Assign(Value); }
    const TBitmap& ContractGlyph() const { return FContractGlyph; }
    void SetContractGlyph(const TBitmap& Value) { FContractGlyph.Assign(Value); }
    PROPERTY_STORED(bool, ShowTree, V.FShowTree, setAndRepaint)
    PROPERTY_STORED(bool, ShowTreeFull, V.FShowTreeFull, setAndRepaint)
    PROPERTY_STORED(TColor, TreeColor, V.FTreeColor, setAndRepaint)

private:
    template <typename T>
    void setAndRepaint(T& field, T Value)
    {
        property::storeChanged(field, Value, [this] { if (FOwner) FOwner->Invalidate(); });
    }

    TGridOwnerLink* FOwner;
    TCellNodeValues V;
    TBitmap FExpandGlyph;
    TBitmap FContractGlyph;
};

// What the grid keeps of its row nodes beside the ctNode graphics themselves.
struct TGridNodeState {
    // Nodes added and not removed (a removed node row counts as removed); the grid has nodes above 0.
    int FNodeCount = 0;
    // Set while ExpandAll, ContractAll or RemoveAllNodes run: the single steps leave the footer values to
    // the one recalculation at the end.
    bool FInBulk = false;
    // The hidden-row levels ContractAll made: their rows come back when their node expands, unlike the
    // rows of a filter's level.
    std::vector<std::uint16_t> FContractLevels;
};
