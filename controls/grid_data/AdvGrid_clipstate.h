// Clipboard and drag-and-drop state of the grid control, and the events both fire.
#pragma once

#include "controls/grid/AdvGrid_mousemovestate.h"
#include "platform/GridCellStore.h"
#include "platform/Types.h"

#include <QListWidget>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class TZurIrovodUdav;

// The last clipboard operation of a grid, reported to PasteDone's companion CellsPasted.
enum TClipOperation : std::uint8_t { coCut = 0, coCopy = 1 };

// Effects reported by a drag: the values the system's drag and drop uses (and Qt's drop actions).
inline constexpr int DROPEFFECT_NONE = 0;
inline constexpr int DROPEFFECT_COPY = 1;
inline constexpr int DROPEFFECT_MOVE = 2;

// Kinds of a dropped file the grid loads itself.
enum TDroppedFileKind : std::uint8_t { dfkCSV, dfkWorkbook };

// What a text drop takes of a text: the widest line in values (TABs + 1) and the row extent, the number of
// line breaks less one for every empty line (the empty piece after a final break included).
struct TTextDims {
    int Cols = 0;
    int Rows = 0;
};

using TClipboardPasteWideCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, QString& Value, bool& Allow)>;
using TClipboardAfterPasteWideCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, const QString& Value)>;
using TOleDragStopEvent = std::function<void(TObject* Sender, int OLEEffect)>;
using TOleDragOverEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& Allow)>;
using TOleDroppedEvent = std::function<void(TObject* Sender, const TGridRect& ARect)>;
using TOleDropColEvent = std::function<void(TObject* Sender, int ARow, int ACol, int DropCol)>;
using TOleDropFileEvent = std::function<void(TObject* Sender, int ARow, int ACol, const QString& FileName, bool& Allow)>;
using TOleDropURLEvent = std::function<void(TObject* Sender, int ARow, int ACol, const QString& URL, bool& Allow)>;

struct TGridClipState {
    TClipOperation FClipLastOp = coCopy;
    // True during PasteFromClipboard, false during PasteSelectionFromClipboard.
    bool FPasteAll = false;
    // While this grid runs a drag of its cells: a drop into the same grid records what it wrote and where
    // it inserted rows, so the move's removal spares the dropped cells and hits the dragged ones.
    bool FDragging = false;
    TGridRect FDroppedRect{-1, -1, -1, -1};
    // The list box item a column is being dragged from, and its list (OleColumnDragStart); the real column
    // is FOleDragCol of the exchange state.
    int FOleDragIndex = -1;
    QPointer<QListWidget> FOleDragList;
    // Set by the grid's timer; the horizontal auto-scroll of a drag moves at most one column per tick.
    int FLastScrollTick = -1;
};
