// State of the grid's column and row sizing by dragging edges: the live sizing hint and the press mark.
#pragma once

#include <QPointer>

class THTMLHintWindow;

// Sizing area's state.
struct TGridSizingState {
    // Show "cw=" / "rh=" with the new size beside the edge while it is dragged.
    bool FHintShowSizing = false;
    // The HTML hint window of the sizing hint (a child of the grid, made on first need).
    QPointer<THTMLHintWindow> FScrollHintWnd;
    // The left press now held started a sizing (its release never sorts, even after a cancel).
    bool FSizingPress = false;
};
