// Drag-and-drop settings of the grid and the options of automatic scrolling while something is dragged
// over it, plus the process-wide switch that lets drags offer and drops take rich text.
#pragma once

#include "controls/grid/AdvGrid_options.h"
#include "platform/Property.h"

// Whether rich text is offered by drag sources and taken by drop targets. One switch for the whole process
// (the grid that set it last decides for all grids); off at start. GUI thread only.
bool RTFDropEnabled();
void SetRTFDropEnabled(bool Value);

// The fifteen switches, all copied by Assign.
struct TDragDropSettingsValues {
    bool FOleDropRTF = false;
    bool FOleAcceptText = true;
    bool FOleEntireRows = false;
    bool FOleDropSource = false;
    bool FOleRemoveRows = false;
    bool FOleAcceptFiles = true;
    bool FOleAcceptURLs = true;
    bool FOleDropTarget = false;
    bool FOleInsertRows = false;
    bool FOleAppendRows = false;
    bool FOleCopyAlways = false;
    bool FOleColumnDragDrop = false;
    bool FOleColumnReorder = false;
    bool FOleColumnsOnly = false;
    bool FShowCells = true;
};

class TDragDropSettings : public TObject {
public:
    explicit TDragDropSettings(TGridOwnerLink* AOwner = nullptr) : FGrid(AOwner) {}
    TGridOwnerLink* Grid() const { return FGrid; }

    // Copies the fifteen switches from another TDragDropSettings, writing them directly (no drop-target
    // registration, no RTF switch); any other source is ignored.
    void Assign(const TObject* Source);
    void Assign(const TDragDropSettings& Source);

    bool OleDropRTF() const { return V.FOleDropRTF; }
    // Hand-written: also sets the process-wide RTF switch.
    void SetOleDropRTF(bool Value);
    PROPERTY(bool, OleAcceptText, V.FOleAcceptText)
    PROPERTY(bool, OleEntireRows, V.FOleEntireRows)
    PROPERTY(bool, OleDropSource, V.FOleDropSource)
    PROPERTY(bool, OleRemoveRows, V.FOleRemoveRows)
    PROPERTY(bool, OleAcceptFiles, V.FOleAcceptFiles)
    PROPERTY(bool, OleAcceptURLs, V.FOleAcceptURLs)
    bool OleDropTarget() const { return V.FOleDropTarget; }
    // Hand-written: stores; outside design time True has the grid register its drop target and False has
    // it revoke a registration that succeeded (the grid keeps the registration state).
    void SetOleDropTarget(bool Value);
    PROPERTY(bool, OleInsertRows, V.FOleInsertRows)
    PROPERTY(bool, OleAppendRows, V.FOleAppendRows)
    PROPERTY(bool, OleCopyAlways, V.FOleCopyAlways)
    PROPERTY(bool, OleColumnDragDrop, V.FOleColumnDragDrop)
    PROPERTY(bool, OleColumnReorder, V.FOleColumnReorder)
    PROPERTY(bool, OleColumnsOnly, V.FOleColumnsOnly)
    PROPERTY(bool, ShowCells, V.FShowCells)

private:
    TGridOwnerLink* FGrid;
    TDragDropSettingsValues V;
};

struct TDragScrollDelaysValues {
    int FInitialDelay = 1000;
    int FRepeatDelay = 250;
};

// Delays of drag scrolling, in milliseconds.
class TDragScrollDelays : public TObject {
public:
    TDragScrollDelays() = default;
    void Assign(const TObject* Source);
    void Assign(const TDragScrollDelays& Source) { V = Source.V; }

    // Before the first scroll step.
    PROPERTY(int, InitialDelay, V.FInitialDelay)
    // Between later steps.
    PROPERTY(int, RepeatDelay, V.FRepeatDelay)

private:
    TDragScrollDelaysValues V;
};

struct TDragScrollMarginsValues {
    int FTopMargin = 50;
    int FBottomMargin = 50;
    int FLeftMargin = 50;
    int FRightMargin = 50;
};

// Distances from the grid's edges, in pixels, within which a drag scrolls towards that edge.
class TDragScrollMargins : public TObject {
public:
    TDragScrollMargins() = default;
    void Assign(const TObject* Source);
    void Assign(const TDragScrollMargins& Source) { V = Source.V; }

    PROPERTY(int, TopMargin, V.FTopMargin)
    PROPERTY(int, BottomMargin, V.FBottomMargin)
    PROPERTY(int, LeftMargin, V.FLeftMargin)
    PROPERTY(int, RightMargin, V.FRightMargin)

private:
    TDragScrollMarginsValues V;
};

struct TDragScrollOptionsValues {
    bool FActive = false;
};

// Automatic scrolling while something is dragged over the grid.
class TDragScrollOptions : public TObject {
public:
    TDragScrollOptions() = default;

    // Copies Margins, Delays and Active from another TDragScrollOptions; any other source is ignored.
    void Assign(const TObject* Source);
    void Assign(const TDragScrollOptions& Source);

    PROPERTY(bool, Active, V.FActive)
    // Owned; the getters lend them, the setters copy the given values.
    TDragScrollDelays& Delays() { return FDelays; }
    const TDragScrollDelays& Delays() const { return FDelays; }
    void SetDelays(const TDragScrollDelays& Value) { FDelays.Assign(Value); }
    TDragScrollMargins& Margins() { return FMargins; }
    const TDragScrollMargins& Margins() const { return FMargins; }
    void SetMargins(const TDragScrollMargins& Value) { FMargins.Assign(Value); }

private:
    TDragScrollOptionsValues V;
    TDragScrollDelays FDelays;
    TDragScrollMargins FMargins;
};
