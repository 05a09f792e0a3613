// Where an edit's attached label goes: the places around the edit and the one rule that computes them, shared
// by the drop-down edits and the grid's combo box.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>

enum TLabelPosition : std::uint8_t {
    lpLeftTop,
    lpLeftCenter,
    lpLeftBottom,
    lpTopLeft,
    lpBottomLeft,
    lpLeftTopLeft,
    lpLeftCenterLeft,
    lpLeftBottomLeft,
    lpTopCenter,
    lpBottomCenter,
    lpRightTop,
    lpRightCenter,
    lpRighBottom,
    lpTopRight,
    lpBottomRight,
};

// The label's top-left corner for an edit with the bounds Edit (parent coordinates), a caption CaptionWidth
// wide, a label of the size Label and the margin between them (div rounds towards zero).
inline QPoint LabelPlacement(TLabelPosition Position, const QRect& Edit, int CaptionWidth, const QSize& Label,
                             int Margin)
{
    const int L = Edit.x(), T = Edit.y(), W = Edit.width(), H = Edit.height();
    const int w = CaptionWidth, lw = Label.width(), lh = Label.height(), M = Margin;
    switch (Position) {
    case lpLeftTop: return {L - w - M, T};
    case lpLeftCenter: return {L - w - M, T + (H - lh) / 2};
    case lpLeftBottom: return {L - w - M, T + H - lh};
    case lpTopLeft: return {L, T - lh - M};
    case lpBottomLeft: return {L, T + H + M};
    case lpLeftTopLeft: return {L - M, T};
    case lpLeftCenterLeft: return {L - M, T + (H - lh) / 2};
    case lpLeftBottomLeft: return {L - M, T + H - lh};
    case lpTopCenter: return {L + (W - lw) / 2, T - lh - M};
    case lpBottomCenter: return {L + (W - lw) / 2, T + H + M};
    case lpRightTop: return {L + W + M, T};
    case lpRightCenter: return {L + W + M, T + (H - lh) / 2};
    case lpRighBottom: return {L + W + M, T + H - lh};
    case lpTopRight: return {L + W - lw, T - lh - M};
    case lpBottomRight: return {L + W - lw, T + H + M};
    }
    return {L - w - M, T};
}
