// The grid's clipboard and drag-and-drop operations: thin calls into the clipboard, smart paste and
// drag-and-drop engines with the grid's state.
#include "controls/foundation/BaseGrid_undo.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"
#include "controls/grid_data/GridClipboard.h"
#include "controls/grid_data/GridDragDrop.h"

#include <algorithm>

// Forwards copy, cut, paste and text-selection requests to a TGridClipboard built on this grid for
// that one call. Writing a single pasted text into a cell is done here in PasteCellText, which
// sets a check box or the cell text and records the change when undo is present. Merged-cell
// selection, column drag state and the loading of dropped files are also handled on the grid
// itself.
void TZurIrovodUdav::CopyToClipBoard()
{
    TGridClipboard(*this).copyAll();
}

void TZurIrovodUdav::CopySelectionToClipboard()
{
    TGridClipboard(*this).copySelection();
}

void TZurIrovodUdav::CopyToClipBoardAsHTML()
{
    TGridClipboard(*this).copyAsHTML();
}

void TZurIrovodUdav::CutToClipboard()
{
    TGridClipboard(*this).cutAll();
}

void TZurIrovodUdav::CutSelectionToClipboard()
{
    TGridClipboard(*this).cutSelection();
}

void TZurIrovodUdav::PasteFromClipboard()
{
    TGridClipboard(*this).pasteAll();
}

void TZurIrovodUdav::PasteSelectionFromClipboard()
{
    // The paste and its smart step are one undo step.
    const TGridEditStep step(*this, false);
    // The named step object lives until the method returns, so it spans this whole call; an
    // unnamed temporary would be destroyed before the paste began.
    TGridClipboard(*this).pasteSelection();
}

QString TZurIrovodUdav::GetSelectionAsText()
{
    return SelectionToText(Selection(), false);
}

void TZurIrovodUdav::SetSelectionAsText(const QString& Value)
{
    TGridClipboard(*this).setSelectionAsText(Value);
}

QString TZurIrovodUdav::SelectionToText(const TGridRect& Rect, bool Disjunct)
{
    return TGridClipboard(*this).selectionToText(Rect, Disjunct);
}

void TZurIrovodUdav::CopyRectToClipboard(const TGridRect& Rect, bool Disjunct)
{
    TGridClipboard(*this).copyRect(Rect, Disjunct);
}

void TZurIrovodUdav::CopyRectAsCells(const TGridRect& Rect)
{
    TGridClipboard(*this).copyRectAsCells(Rect);
}

void TZurIrovodUdav::CopyCellAsRTF(int ACol, int ARow)
{
    TGridClipboard(*this).copyCellAsRTF(ACol, ARow);
}

// Grows the selection from its top-left and bottom-right corner cells. A span counts the cells
// beyond the base: with the bottom-right corner in a merge based at column 3, row 4 and a span of
// (1, 2), Right becomes at least 4 and Bottom at least 6.
void TZurIrovodUdav::ExtendSelectionToMergedCells()
{
    TGridRect S = Selection();
    if (S.Left < 0 || S.Top < 0) return;
    const TGridRect old = S;
    if (IsMergedCell(S.Left, S.Top)) {
        const QPoint b = BaseCell(S.Left, S.Top);
        S.Left = std::min(S.Left, b.x());
        S.Top = std::min(S.Top, b.y());
    }
    if (IsMergedCell(S.Right, S.Bottom)) {
        const QPoint b = BaseCell(S.Right, S.Bottom);
        const QPoint span = CellSpan(b.x(), b.y());
        S.Right = std::max(S.Right, b.x() + span.x());
        S.Bottom = std::max(S.Bottom, b.y() + span.y());
    }
    // An unchanged rectangle is not set again, so a selection that needs no growth causes no
    // SetSelection call.
    if (S != old) SetSelection(S);
}

int TZurIrovodUdav::PasteFromClipboardAt(int ACol, int ARow, int& Cols, int& Rows)
{
    return TGridClipboard(*this).pasteAt(ACol, ARow, Cols, Rows);
}

int TZurIrovodUdav::PasteText(int ACol, int ARow, int& Cols, int& Rows, const QString& Text)
{
    return TGridClipboard(*this).pasteText(ACol, ARow, Cols, Rows, Text);
}

// ACol is a displayed column; reads, writes and undo entries use the real column rc. A negative rc
// ends the call with nothing written or recorded.
void TZurIrovodUdav::PasteCellText(int ACol, int ARow, const QString& Value)
{
    const int rc = DisplToRealCol(ACol);
    if (rc < 0) return;
    TAdvGridUndoRedo* undo = UndoRedo();
    // The text before is read only when it is recorded: a paste of millions of cells writes each once.
    const QString old = undo ? Cells(rc, ARow) : QString();
    if (HasCheckBox(rc, ARow)) {
        // The comparison is exact and case-sensitive; a text that differs from CheckTrue() passes
        // false.
        SetCheckBoxStateNotify(rc, ARow, Value == CheckTrue());
    } else {
        SetCells(rc, ARow, Value);
    }
    // The cell is read back instead of trusting Value, so undo holds what the cell really returns,
    // and an unchanged cell adds no entry.
    if (undo) {
        const QString now = Cells(rc, ARow);
        if (now != old) undo->RegisterChange(rc, ARow, old, now);
    }
    // Repainting takes the displayed column: if ACol 3 maps to rc 5, column 5 was written but 3 is
    // repainted.
    if (rc != ACol) RepaintCell(ACol, ARow);
}

void TZurIrovodUdav::CellsPasted(TPoint, const TGridRect& Rect, TClipOperation)
{
    PasteDone(Rect);
}

void TZurIrovodUdav::GetTextDimensions(const QString& Text, TTextDims& Dims)
{
    Dims = gridclip::textDimensions(Text);
}

// Only records the drag's origin. The list is held by a QPointer, which turns null if the list is
// destroyed meanwhile.
void TZurIrovodUdav::OleColumnDragStart(int ACol, int AIndex, QListWidget* AList)
{
    exchange.FOleDragCol = ACol;
    clip.FOleDragIndex = AIndex;
    clip.FOleDragList = AList;
}

void TZurIrovodUdav::LoadDroppedFile(const QString& FileName, TDroppedFileKind Kind)
{
    if (Kind == dfkCSV) {
        LoadFromCSV(FileName, -1);
        return;
    }
    // Any kind other than dfkCSV ends here, so a new kind needs its own branch above.
    LoadFromXLS(FileName);
}
