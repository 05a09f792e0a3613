// Settings of grouped rows and of row nodes: the look of group header and summary rows, and the node
// buttons and tree lines.
#pragma once

#include "controls/grid/AdvGrid_options.h"
#include "platform/Graphics.h"

#include <QString>

// Appearance and behaviour of grouped rows.
class TGrouping : public TObject {
public:
    TGrouping() = default;

    // Copies every setting but Summary, the two line colours and the two line widths from another
    // TGrouping; any other source is ignored.
    void Assign(const TObject* Source);
    void Assign(const TGrouping& Source);

    bool MergeHeader() const { return FMergeHeader; }
    void SetMergeHeader(bool Value) { FMergeHeader = Value; }
    bool MergeSummary() const { return FMergeSummary; }
    void SetMergeSummary(bool Value) { FMergeSummary = Value; }
    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor Value) { FHeaderColor = Value; }
    TColor SummaryColor() const { return FSummaryColor; }
    void SetSummaryColor(TColor Value) { FSummaryColor = Value; }
    TColor HeaderColorTo() const { return FHeaderColorTo; }
    void SetHeaderColorTo(TColor Value) { FHeaderColorTo = Value; }
    TColor HeaderTextColor() const { return FHeaderTextColor; }
    void SetHeaderTextColor(TColor Value) { FHeaderTextColor = Value; }
    bool Summary() const { return FSummary; }
    void SetSummary(bool Value) { FSummary = Value; }
    TColor SummaryTextColor() const { return FSummaryTextColor; }
    void SetSummaryTextColor(TColor Value) { FSummaryTextColor = Value; }
    TColor SummaryColorTo() const { return FSummaryColorTo; }
    void SetSummaryColorTo(TColor Value) { FSummaryColorTo = Value; }
    bool HeaderUnderline() const { return FHeaderUnderline; }
    void SetHeaderUnderline(bool Value) { FHeaderUnderline = Value; }
    bool SummaryLine() const { return FSummaryLine; }
    void SetSummaryLine(bool Value) { FSummaryLine = Value; }
    int SummaryLineWidth() const { return FSummaryLineWidth; }
    void SetSummaryLineWidth(int Value) { FSummaryLineWidth = Value; }
    int HeaderLineWidth() const { return FHeaderLineWidth; }
    void SetHeaderLineWidth(int Value) { FHeaderLineWidth = Value; }
    TColor SummaryLineColor() const { return FSummaryLineColor; }
    void SetSummaryLineColor(TColor Value) { FSummaryLineColor = Value; }
    TColor HeaderLineColor() const { return FHeaderLineColor; }
    void SetHeaderLineColor(TColor Value) { FHeaderLineColor = Value; }
    bool ShowGroupCount() const { return FShowGroupCount; }
    void SetShowGroupCount(bool Value) { FShowGroupCount = Value; }
    // Format of the group count (one integer argument); empty: " (" + count + ")".
    QString GroupCountFormat() const { return FGroupCountFormat; }
    void SetGroupCountFormat(const QString& Value) { FGroupCountFormat = Value; }
    bool AutoSelectGroup() const { return FAutoSelectGroup; }
    void SetAutoSelectGroup(bool Value) { FAutoSelectGroup = Value; }
    bool AutoCheckGroup() const { return FAutoCheckGroup; }
    void SetAutoCheckGroup(bool Value) { FAutoCheckGroup = Value; }

private:
    bool FMergeHeader = false;
    bool FMergeSummary = false;
    TColor FHeaderColor = clNone;
    TColor FSummaryColor = clNone;
    TColor FHeaderColorTo = clNone;
    TColor FHeaderTextColor = clNone;
    bool FSummary = false;
    TColor FSummaryTextColor = clNone;
    TColor FSummaryColorTo = clNone;
    bool FHeaderUnderline = false;
    bool FSummaryLine = false;
    int FSummaryLineWidth = 2;
    int FHeaderLineWidth = 2;
    TColor FSummaryLineColor = clBlue;
    TColor FHeaderLineColor = clBlue;
    bool FShowGroupCount = false;
    QString FGroupCountFormat;
    bool FAutoSelectGroup = false;
    bool FAutoCheckGroup = false;
};

// Style of a node's expand/contract button.
enum TNodeType : std::uint8_t { cnFlat = 0, cn3D, cnGlyph, cnLeaf, cnXP };

// Appearance and behaviour of row nodes.
class TCellNode : public TObject {
public:
    explicit TCellNode(TGridOwnerLink* AOwner = nullptr) : FOwner(AOwner) {}
    TGridOwnerLink* Owner() const { return FOwner; }

    // Copies every setting from another TCellNode without repainting; any other source is ignored.
    void Assign(const TObject* Source);
    void Assign(const TCellNode& Source);

    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    bool ExpandOne() const { return FExpandOne; }
    void SetExpandOne(bool Value) { FExpandOne = Value; }
    // NodeType, NodeIndent, ShowTree, ShowTreeFull and TreeColor repaint the grid when they change.
    TNodeType NodeType() const { return FNodeType; }
    void SetNodeType(TNodeType Value) { setAndRepaint(FNodeType, Value); }
    TColor NodeColor() const { return FNodeColor; }
    void SetNodeColor(TColor Value) { FNodeColor = Value; }
    // Pixels of indentation per node level.
    int NodeIndent() const { return FNodeIndent; }
    void SetNodeIndent(int Value) { setAndRepaint(FNodeIndent, Value); }
    // Owned glyphs of cnGlyph nodes; the setters copy the given bitmap.
    const TBitmap& ExpandGlyph() const { return FExpandGlyph; }
    void SetExpandGlyph(const TBitmap& Value) { FExpandGlyph.Assign(Value); }
    const TBitmap& ContractGlyph() const { return FContractGlyph; }
    void SetContractGlyph(const TBitmap& Value) { FContractGlyph.Assign(Value); }
    bool ShowTree() const { return FShowTree; }
    void SetShowTree(bool Value) { setAndRepaint(FShowTree, Value); }
    bool ShowTreeFull() const { return FShowTreeFull; }
    void SetShowTreeFull(bool Value) { setAndRepaint(FShowTreeFull, Value); }
    TColor TreeColor() const { return FTreeColor; }
    void SetTreeColor(TColor Value) { setAndRepaint(FTreeColor, Value); }

private:
    template <typename T>
    void setAndRepaint(T& field, T Value)
    {
        if (field == Value) return;
        field = Value;
        if (FOwner) FOwner->Invalidate();
    }

    TColor FColor = clSilver;
    TNodeType FNodeType = cnXP;
    TColor FNodeColor = clBlack;
    TBitmap FExpandGlyph;
    bool FExpandOne = false;
    TBitmap FContractGlyph;
    TGridOwnerLink* FOwner;
    bool FShowTree = true;
    bool FShowTreeFull = true;
    int FNodeIndent = 12;
    TColor FTreeColor = clGray;
};
