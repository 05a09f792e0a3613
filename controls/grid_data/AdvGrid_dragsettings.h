// Drag-and-drop settings of the grid and the options of automatic scrolling while something is dragged
// over it, plus the process-wide switch that lets drags offer and drops take rich text.
#pragma once

#include "controls/grid/AdvGrid_options.h"

// Whether rich text is offered by drag sources and taken by drop targets. One switch for the whole process
// (the grid that set it last decides for all grids); off at start. GUI thread only.
bool RTFDropEnabled();
void SetRTFDropEnabled(bool Value);

class TDragDropSettings : public TObject {
public:
    explicit TDragDropSettings(TGridOwnerLink* AOwner = nullptr) : FGrid(AOwner) {}
    TGridOwnerLink* Grid() const { return FGrid; }

    // Copies the fifteen switches from another TDragDropSettings, writing them directly (no drop-target
    // registration, no RTF switch); any other source is ignored.
    void Assign(const TObject* Source);
    void Assign(const TDragDropSettings& Source);

    bool OleDropRTF() const { return FOleDropRTF; }
    // Also sets the process-wide RTF switch.
    void SetOleDropRTF(bool Value);
    bool OleAcceptText() const { return FOleAcceptText; }
    void SetOleAcceptText(bool Value) { FOleAcceptText = Value; }
    bool OleEntireRows() const { return FOleEntireRows; }
    void SetOleEntireRows(bool Value) { FOleEntireRows = Value; }
    bool OleDropSource() const { return FOleDropSource; }
    void SetOleDropSource(bool Value) { FOleDropSource = Value; }
    bool OleRemoveRows() const { return FOleRemoveRows; }
    void SetOleRemoveRows(bool Value) { FOleRemoveRows = Value; }
    bool OleAcceptFiles() const { return FOleAcceptFiles; }
    void SetOleAcceptFiles(bool Value) { FOleAcceptFiles = Value; }
    bool OleAcceptURLs() const { return FOleAcceptURLs; }
    void SetOleAcceptURLs(bool Value) { FOleAcceptURLs = Value; }
    bool OleDropTarget() const { return FOleDropTarget; }
    // Stores; outside design time True has the grid register its drop target and False has it revoke a
    // registration that succeeded (the grid keeps the registration state).
    void SetOleDropTarget(bool Value);
    bool OleInsertRows() const { return FOleInsertRows; }
    void SetOleInsertRows(bool Value) { FOleInsertRows = Value; }
    bool OleAppendRows() const { return FOleAppendRows; }
    void SetOleAppendRows(bool Value) { FOleAppendRows = Value; }
    bool OleCopyAlways() const { return FOleCopyAlways; }
    void SetOleCopyAlways(bool Value) { FOleCopyAlways = Value; }
    bool OleColumnDragDrop() const { return FOleColumnDragDrop; }
    void SetOleColumnDragDrop(bool Value) { FOleColumnDragDrop = Value; }
    bool OleColumnReorder() const { return FOleColumnReorder; }
    void SetOleColumnReorder(bool Value) { FOleColumnReorder = Value; }
    bool OleColumnsOnly() const { return FOleColumnsOnly; }
    void SetOleColumnsOnly(bool Value) { FOleColumnsOnly = Value; }
    bool ShowCells() const { return FShowCells; }
    void SetShowCells(bool Value) { FShowCells = Value; }

private:
    TGridOwnerLink* FGrid;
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

// Delays of drag scrolling, in milliseconds.
class TDragScrollDelays : public TObject {
public:
    TDragScrollDelays() = default;
    void Assign(const TObject* Source);
    void Assign(const TDragScrollDelays& Source);

    // Before the first scroll step.
    int InitialDelay() const { return FInitialDelay; }
    void SetInitialDelay(int Value) { FInitialDelay = Value; }
    // Between later steps.
    int RepeatDelay() const { return FRepeatDelay; }
    void SetRepeatDelay(int Value) { FRepeatDelay = Value; }

private:
    int FInitialDelay = 1000;
    int FRepeatDelay = 250;
};

// Distances from the grid's edges, in pixels, within which a drag scrolls towards that edge.
class TDragScrollMargins : public TObject {
public:
    TDragScrollMargins() = default;
    void Assign(const TObject* Source);
    void Assign(const TDragScrollMargins& Source);

    int TopMargin() const { return FTopMargin; }
    void SetTopMargin(int Value) { FTopMargin = Value; }
    int BottomMargin() const { return FBottomMargin; }
    void SetBottomMargin(int Value) { FBottomMargin = Value; }
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int Value) { FLeftMargin = Value; }
    int RightMargin() const { return FRightMargin; }
    void SetRightMargin(int Value) { FRightMargin = Value; }

private:
    int FTopMargin = 50;
    int FBottomMargin = 50;
    int FLeftMargin = 50;
    int FRightMargin = 50;
};

// Automatic scrolling while something is dragged over the grid.
class TDragScrollOptions : public TObject {
public:
    TDragScrollOptions() = default;

    // Copies Margins, Delays and Active from another TDragScrollOptions; any other source is ignored.
    void Assign(const TObject* Source);
    void Assign(const TDragScrollOptions& Source);

    bool Active() const { return FActive; }
    void SetActive(bool Value) { FActive = Value; }
    // Owned; the setters copy the given values.
    TDragScrollDelays& Delays() { return FDelays; }
    const TDragScrollDelays& Delays() const { return FDelays; }
    void SetDelays(const TDragScrollDelays& Value) { FDelays.Assign(Value); }
    TDragScrollMargins& Margins() { return FMargins; }
    const TDragScrollMargins& Margins() const { return FMargins; }
    void SetMargins(const TDragScrollMargins& Value) { FMargins.Assign(Value); }

private:
    bool FActive = false;
    TDragScrollDelays FDelays;
    TDragScrollMargins FMargins;
};
