// Hover and drag state the mouse-move step keeps from one move to the next, and the events it fires.
#pragma once

#include "platform/Graphics.h"
#include "platform/Types.h"

#include <QCursor>
#include <QString>

#include <functional>

using TOleDragEvent = std::function<void(TObject* Sender, int ARow, int ACol, const QString& Data, bool& Allow)>;
using TOleDragStartEvent = std::function<void(TObject* Sender, int ARow, int ACol)>;
using TAnchorEvent = std::function<void(TObject* Sender, int ARow, int ACol, const QString& Anchor)>;

struct TGridMouseMoveState {
    // The cell whose button or expand glyph is under the mouse; (-1, -1) none.
    TPoint FHoverButton{-1, -1};
    // The cell and anchor index underlined on hover; (-1, -1) and -1 none.
    TPoint FHoverCell{-1, -1};
    int FHoverlink = -1;
    // The anchor under the mouse, empty when none.
    QString FAnchor;
    // The row drag selection scrolled up in this move, so the row reached counts as a data row.
    bool FScrolledUp = false;
};
