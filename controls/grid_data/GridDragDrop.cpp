// The grid as drag source and drop target: starting drags, the source's picture, and each kind of drop.
#include "controls/grid_data/GridDragDrop.h"

#include "controls/foundation/AdvObj_windows.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/AdvGrid_dragsettings.h"
#include "controls/grid_data/GridCellStream.h"
#include "controls/grid_data/GridClipboard.h"
#include "platform/Streams.h"

#include <QCursor>
#include <QGuiApplication>
#include <QListWidget>

#include <algorithm>
#include <memory>

namespace {

// Both corners belong to the rectangle, so a single cell passes with Left equal to Right. The {-1,
// -1, -1, -1} that stands for "nothing written" fails here.
bool validRect(const TGridRect& R)
{
    return R.Left >= 0 && R.Top >= 0 && R.Right >= R.Left && R.Bottom >= R.Top;
}

// D less X as up to four rectangles.
std::vector<TGridRect> minus(const TGridRect& D, const TGridRect& X)
{
    // The bounds are inclusive, so two rectangles are apart only when one ends before the other
    // begins. An X that is not valid takes nothing away, and D comes back whole.
    if (!validRect(X) || X.Right < D.Left || X.Left > D.Right || X.Bottom < D.Top || X.Top > D.Bottom) return {D};
    std::vector<TGridRect> out;
    // The pieces above and below take D's full width. The side pieces take only the shared rows t
    // to b, so no cell lands in two pieces. With D as columns 1..4, rows 1..4 and X as columns
    // 2..3, rows 2..3, the result is row 1, row 4, then column 1 and column 4 for rows 2..3. An X
    // covering D gives an empty list.
    if (X.Top > D.Top) out.push_back({D.Left, D.Top, D.Right, X.Top - 1});
    if (X.Bottom < D.Bottom) out.push_back({D.Left, X.Bottom + 1, D.Right, D.Bottom});
    const int t = std::max(D.Top, X.Top), b = std::min(D.Bottom, X.Bottom);
    if (X.Left > D.Left) out.push_back({D.Left, t, X.Left - 1, b});
    if (X.Right < D.Right) out.push_back({X.Right + 1, t, D.Right, b});
    return out;
}

// Wayland places no window at a screen position of the program's choosing, and a window shown during a drag
// there may end the drag: the arrows are left out on it.
bool arrowsCanShow()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void hideArrows(TZurIrovodUdav& g)
{
    for (TArrowDirection d : {arrUp, arrDown, arrLeft})
        if (TArrowWindow* a = g.MoveArrow(d)) a->hide();
}

}  // namespace

int GridOleInitialize()
{
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Source

void TGridDropSource::DragEnded()
{
    // showDragPicture makes no new picture while MoveForm is set, so a form left behind here would
    // keep the next drag from getting its own.
    if (FGrid.DragDropSettings().ShowCells()) FGrid.dragMove.MoveForm.reset();
}

// Other effects, such as none over a place that refuses the drop, leave the last move or copy
// remembered.
void TGridDropSource::CurrentEffect(int dwEffect)
{
    if (dwEffect == DROPEFFECT_MOVE || dwEffect == DROPEFFECT_COPY) FLastEffect = dwEffect;
}

// Keeps the drag's window with the cursor. The cell picture hangs 4 pixels right of and below it;
// the header button stands with its bottom at the cursor, as startColumnDrag first placed it.
void TGridDropSource::QueryDrag()
{
    const QPoint pt = QCursor::pos();
    if (FGrid.DragDropSettings().ShowCells()) {
        if (TNoActiveForm* form = FGrid.dragMove.MoveForm.get()) form->move(pt + QPoint(4, 4));
        return;
    }
    if (THeaderDragButton* button = FGrid.MoveButton(); button && button->isVisible())
        button->move(pt.x(), pt.y() - button->height());
}

// The picture of the dragged cells, taken with the selection hidden, shown beside the cursor.
void TZurIrovodUdav::showDragPicture(int ACol)
{
    // A picture already on show is kept. ACol is a real column index and matters only when column
    // dragging is on; otherwise the selection is pictured.
    if (!FDragDropSettings.ShowCells() || dragMove.MoveForm || ColCount() == 0 || RowCount() == 0) return;
    TGridRect R = Selection();
    if (FDragDropSettings.OleColumnDragDrop()) {
        const int dc = DisplColIndex(ACol);
        R = TGridRect{dc, 0, dc, TopRow() + VisibleRowCount() - 1};
    }
    if (!validRect(R)) return;
    // Only the part in view: fixed rows and columns, then the scrolled ones from the top-left cell on.
    const auto span = [](int Lo, int Hi, int Fixed, int First, int Visible, int Count, int& A, int& B) {
        // Cuts Lo..Hi to what is on screen and reports whether anything is left. With 1 fixed
        // column, First 10 and 5 visible, 3..50 becomes 10..14, while 20..30 gives 20..14 and so
        // no picture. An end lying in the fixed part is kept as it is.
        Hi = std::min(Hi, Count - 1);
        A = Lo < Fixed ? Lo : std::max(Lo, First);
        B = Hi < Fixed ? Hi : std::min(Hi, First + Visible - 1);
        return A <= B;
    };
    int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    if (!span(std::max(R.Left, 0), R.Right, FixedCols(), LeftCol(), VisibleColCount(), ColCount(), c0, c1) ||
        !span(std::max(R.Top, 0), R.Bottom, FixedRows(), TopRow(), VisibleRowCount(), RowCount(), r0, r1))
        return;
    // The selection has to come back on both ways out, so the catch restores it before passing the
    // exception on; otherwise the grid would go on without showing it.
    HideSelection();
    try {
        dragMove.MoveForm = SelectionToForm(TGridRect{c0, r0, c1, r1});
    } catch (...) {
        UnHideSelection();
        throw;
    }
    UnHideSelection();
    if (TNoActiveForm* form = dragMove.MoveForm.get()) {
        QPoint at = QCursor::pos();
        // In a right-to-left grid the picture extends to the left of the cursor, apart from a
        // width equal to column 0's.
        if (UseRightToLeftAlignment()) at.rx() -= form->width() - ColWidths(0);
        form->move(at);
        form->show();
        form->raise();
    }
}

void TZurIrovodUdav::StartCellDrag(int, int ACol)
{
    // Runs the whole drag: RunTextDragDrop comes back only with the outcome, and a drop on this
    // same grid has by then changed cells, rows and selection. What the move needs afterwards is
    // therefore kept in press.FDropSelection and clip.FDroppedRect.
    TGridDropSource source(*this);
    showDragPicture(ACol);
    // A copy, because DropText selects the cells it wrote. DropText also shifts this copy when it
    // inserts rows above the source.
    press.FDropSelection = Selection();
    std::unique_ptr<platform::TMemoryStream> ms;
    // The binary form of the cells is offered only with AllowFmtClipboard; without it a null
    // stream is passed. The stream must outlive the RunTextDragDrop call that is given its raw
    // pointer.
    if (FNavigation.AllowFmtClipboard()) {
        ms = std::make_unique<platform::TMemoryStream>();
        const TGridRect D = press.FDropSelection;
        SaveRectToBinStream(TRect{D.Left, D.Top, D.Right, D.Bottom}, *ms);
    }
    const QString text = SelectedText();
    int pc = -1, pr = -1;
    // The single-cell text comes from the cell that was pressed, not from the selection. A press
    // outside the cells gives an empty string.
    MouseToCell(press.Clickposx, press.Clickposy, pc, pr);
    const int prc = pc >= 0 && pc < ColCount() ? DisplToRealCol(pc) : -1;
    const QString rtf = prc >= 0 && pr >= 0 && pr < RowCount() ? Cells(prc, pr) : QString();
    // While this is set, noteDropped treats a drop as coming from this grid and records where it
    // wrote. The rectangle starts out invalid, so after a drop elsewhere finishOleMove spares no
    // cells.
    clip.FDragging = true;
    clip.FDroppedRect = TGridRect{-1, -1, -1, -1};
    int effect = DROPEFFECT_NONE;
    int result = DRAGDROP_S_CANCEL;
    try {
        result = RunTextDragDrop(source, text, rtf, effect, DROPEFFECT_COPY | DROPEFFECT_MOVE, ms.get());
    } catch (...) {
        // A flag left on after an exception would make later drops from other sources look like
        // this grid's own.
        clip.FDragging = false;
        hideArrows(*this);
        throw;
    }
    clip.FDragging = false;
    hideArrows(*this);
    // The drag took the release: the press is over.
    press.FLeftDown = false;
    press.FMouseKeepDown = false;
    chrome.FMouseDownMove = false;
    // A cancelled drag removes nothing and raises no OnOleDragStop, but the press state above is
    // reset all the same.
    if (result == DRAGDROP_S_CANCEL) return;
    // The drop itself only writes; a move becomes one by removing the source here. OleCopyAlways
    // leaves the source in place even when the target reported a move.
    if (!FDragDropSettings.OleCopyAlways() && effect == DROPEFFECT_MOVE) finishOleMove();
    if (OnOleDragStop) OnOleDragStop(this, effect);
}

void TZurIrovodUdav::finishOleMove()
{
    // D is the source, already shifted for rows the drop inserted, and X is what the drop wrote. X
    // is invalid when the drop went elsewhere.
    const TGridRect D = press.FDropSelection;
    const TGridRect X = clip.FDroppedRect;
    TMouseActions& ma = FMouseActions;
    // Rows are taken out whole only when the grid selects by row as well; in other cases the
    // source cells are emptied and the rows remain.
    if (FDragDropSettings.OleRemoveRows() && Options().Contains(Grids::goRowSelect)) {
        std::vector<int> rows;
        // Selected rows need not be adjacent here, so each is asked for its state. With
        // RowSelectPersistent that state is looked up by real row index, while the list holds
        // displayed ones.
        if (ma.DisjunctRowSelect()) {
            for (int r = FixedRows(); r < RowCount(); ++r)
                if (RowSelect(ma.RowSelectPersistent() ? RealRowIndex(r) : r)) rows.push_back(r);
        } else {
            for (int r = std::max(D.Top, 0); r <= D.Bottom && r < RowCount(); ++r) rows.push_back(r);
        }
        // Rows the drop wrote into stay.
        std::erase_if(rows, [&](int r) { return validRect(X) && r >= X.Top && r <= X.Bottom; });
        // From the bottom up, so that a removal does not shift the rows still to go. Removing row
        // 3 before row 5 would turn the old row 5 into row 4. The bounds are tested again each
        // time because the row count shrinks.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (*it >= FixedRows() && *it < RowCount()) RemoveRows(*it, 1);
        return;
    }
    // Cells the drop wrote into stay.
    if (ma.DisjunctRowSelect()) {
        // Each selected row is cleared as a one-row rectangle from the first non-fixed column on,
        // leaving the fixed cells alone.
        for (int r = FixedRows(); r < RowCount(); ++r)
            if (RowSelect(ma.RowSelectPersistent() ? RealRowIndex(r) : r))
                for (const TGridRect& part : minus(TGridRect{FixedCols(), r, ColCount() - 1, r}, X))
                    ClearRect(part.Left, part.Top, part.Right, part.Bottom);
    } else if (validRect(D)) {
        // Moving column 1, rows 2..5 onto rows 4..7 clears only rows 2..3, since rows 4 and 5 now
        // hold dropped text.
        for (const TGridRect& part : minus(D, X)) ClearRect(part.Left, part.Top, part.Right, part.Bottom);
    }
}

void TZurIrovodUdav::startColumnDrag(int ACol)
{
    // ACol is a real column index. Unlike StartCellDrag, nothing is removed afterwards: DropCol
    // moves the column itself, so no source rectangle is recorded and FDragging stays untouched.
    TGridDropSource source(*this);
    showDragPicture(ACol);
    THeaderDragButton* button = MoveButton();
    if (!FDragDropSettings.ShowCells() && ColCount() > 0 && RowCount() > 0) {
        // The header button stands for the column: its left at the cursor, its bottom at the cursor's height.
        const int dc = DisplColIndex(ACol);
        // The width is looked up by displayed column, the caption by real column; the two indexes
        // differ once columns are hidden or moved.
        button->resize(ColWidths(dc), RowHeights(0));
        button->SetCaption(Cells(ACol, 0));
        const QPoint pt = QCursor::pos();
        button->move(pt.x(), pt.y() - button->height());
        button->show();
        button->raise();
    }
    int effect = DROPEFFECT_NONE;
    int result = DRAGDROP_S_CANCEL;
    try {
        result = RunColumnDragDrop(source, ACol, DROPEFFECT_COPY | DROPEFFECT_MOVE, effect);
    } catch (...) {
        button->hide();
        hideArrows(*this);
        throw;
    }
    // As after a cell drag, the grid did not see the button released, so the press has to be ended
    // by hand.
    press.FLeftDown = false;
    press.FMouseKeepDown = false;
    chrome.FMouseDownMove = false;
    if (result != DRAGDROP_S_CANCEL && OnOleDragStop) OnOleDragStop(this, effect);
    button->hide();
    if (TArrowWindow* a = MoveArrow(arrDown)) a->hide();
    if (TArrowWindow* a = MoveArrow(arrUp)) a->hide();
}

// ---------------------------------------------------------------------------------------------------------
// Target

void TGridDropTarget::cellAt(QPoint P, int& ACol, int& ARow, bool& Append, TDropFormats F)
{
    TZurIrovodUdav& g_ = FGrid;
    // Gives the cell at a point in the grid's own coordinates, with -1 for a column or row that is
    // not there. The drop methods other than DropCol share it with DragMouseMove, so the place
    // shown and the place used agree.
    Append = false;
    ACol = -1;
    ARow = -1;
    g_.MouseToCell(P.x(), P.y(), ACol, ARow);
    if (ACol >= g_.ColCount()) ACol = -1;
    if (ARow >= g_.RowCount()) ARow = -1;
    const TDragDropSettings& dd = g_.DragDropSettings();
    // Below the last row, a drop that may append is reported as the last row with Append set. With
    // 5 rows that is ARow 4, and DropText steps on to row 5 after growing the grid. Column drags
    // are left out because they have no use for a row.
    if (ARow == -1 && !F.Contains(dfCol) && dd.OleEntireRows() && dd.OleAppendRows() && g_.RowCount() > 0) {
        const TRect last = g_.CellRectUnclipped(g_.LeftCol(), g_.RowCount() - 1);
        if (P.y() >= last.Bottom) {
            ACol = g_.FixedCols();
            ARow = g_.RowCount() - 1;
            Append = true;
        }
    }
}

void TGridDropTarget::DragMouseMove(QPoint pt, bool& Allow, TDropFormats F)
{
    // Called with a screen position as the drag moves. The order matters: find the cell, scroll,
    // apply the grid's own rules, let the handler decide, then require a real cell before the
    // arrows are shown.
    TZurIrovodUdav& g_ = FGrid;
    const QPoint P = g_.mapFromGlobal(pt);
    int ACol = -1, ARow = -1;
    bool append = false;
    cellAt(P, ACol, ARow, append, F);
    Allow = ACol >= 0 && ARow >= 0;
    const bool colDrop = F.Contains(dfCol);
    // Auto-scroll at the edges; sideways at most one column per tick of the grid's timer.
    if (Allow && !colDrop) {
        // Row 0 scrolls up while rows are hidden above; without fixed rows the top 8 pixels do
        // too. With top row 10 and 5 rows visible, hovering row 15 scrolls down. Each call moves
        // by one row.
        if ((ARow == 0 && g_.TopRow() > g_.FixedRows()) || (P.y() < 8 && g_.FixedRows() == 0 && g_.TopRow() > 0))
            g_.SetTopRow(g_.TopRow() - 1);
        else if (ARow == g_.TopRow() + g_.VisibleRowCount() && g_.TopRow() + g_.VisibleRowCount() < g_.RowCount())
            g_.SetTopRow(g_.TopRow() + 1);
        if (g_.TimerTicks() != g_.clip.FLastScrollTick) {
            if (ACol == 0 && g_.LeftCol() > g_.FixedCols()) {
                g_.SetLeftCol(g_.LeftCol() - 1);
                g_.clip.FLastScrollTick = g_.TimerTicks();
            } else if (ACol == g_.LeftCol() + g_.VisibleColCount() && ACol < g_.ColCount()) {
                g_.SetLeftCol(g_.LeftCol() + 1);
                g_.clip.FLastScrollTick = g_.TimerTicks();
            }
        }
    }
    if (!colDrop) {
        // Fixed rows take no drop, except in a grid whose only row is the fixed one; DropText then
        // writes to row 1 below it.
        if (ARow >= 0 && ARow < g_.FixedRows() && !(g_.RowCount() == 1 && g_.FixedRowAlways())) Allow = false;
    } else {
        // Right of the last column means "after it", given as column ColCount() in row 0.
        // Elsewhere a column can be dropped only on the header rows, and not on fixed columns.
        if (ACol < 0) {
            ACol = g_.ColCount();
            ARow = 0;
            Allow = true;
        } else if (ARow >= g_.FixedRows()) {
            Allow = false;
        } else if (ACol < g_.FixedCols()) {
            Allow = false;
        }
    }
    // Files and grid cells reach the handler as allowed, whatever the tests above said. After it,
    // everything except a file still needs a real column and row.
    Allow = Allow || F.Contains(dfFile) || F.Contains(dfGridCells);
    if (g_.OnOleDragOver) g_.OnOleDragOver(&g_, ARow, ACol, Allow);
    Allow = Allow && ((ACol >= 0 && ARow >= 0) || F.Contains(dfFile));
    showArrows(Allow, colDrop, ACol, ARow, append);
}

void TGridDropTarget::DragMouseLeave()
{
    hideArrows(FGrid);
}

void TGridDropTarget::showArrows(bool Allow, bool ColDrop, int ACol, int ARow, bool Append)
{
    TZurIrovodUdav& g_ = FGrid;
    TArrowWindow* up = g_.MoveArrow(arrUp);
    TArrowWindow* down = g_.MoveArrow(arrDown);
    TArrowWindow* left = g_.MoveArrow(arrLeft);
    // Each refusal hides all three arrows, so none stays behind at the last allowed place.
    if (!up || !down || !left || !arrowsCanShow() || !Allow || ACol < 0 || ARow < 0 || g_.ColCount() == 0 ||
        g_.RowCount() == 0) {
        hideArrows(g_);
        return;
    }
    if (ColDrop) {
        // Above and below the left edge of the column the drop puts the column in front of (after the last
        // column: its right edge).
        const bool after = ACol >= g_.ColCount();
        // With 4 columns, a drop after the last one arrives as column 4; the cell measured is then
        // column 3 and the arrows go to its right edge.
        const TRect R = g_.CellRect(after ? g_.ColCount() - 1 : ACol, std::min(ARow, g_.RowCount() - 1));
        if (R.IsEmpty()) {
            hideArrows(g_);
            return;
        }
        const int edge = after ? R.Right : R.Left;
        down->move(g_.mapToGlobal(QPoint(edge - 5, R.Top - 8)));
        up->move(g_.mapToGlobal(QPoint(edge - 5, R.Bottom)));
        left->hide();
        down->show();
        up->show();
        down->raise();
        up->raise();
        return;
    }
    // Left of the row the text goes into: of its first scrolling cell with entire rows, else of the cell.
    if (ARow == 0 && g_.FixedRowAlways()) {
        // Text cannot go above a row that is always fixed, so the arrow marks row 1. If row 0 is
        // the only row, the clamp below brings it back to that row.
        ARow = 1;
        Append = false;
    }
    int col = g_.DragDropSettings().OleEntireRows() ? g_.FixedCols() : ACol;
    // The first non-fixed column may be scrolled out of view. With 1 fixed column and LeftCol 6,
    // the arrow goes beside column 6.
    if (col >= g_.FixedCols() && col < g_.LeftCol()) col = g_.LeftCol();
    const int row = std::min(ARow, g_.RowCount() - 1);
    const TRect R = g_.CellRect(std::min(col, g_.ColCount() - 1), row);
    if (R.IsEmpty()) {
        hideArrows(g_);
        return;
    }
    // For appending, row is the last one and the arrow belongs at its lower edge.
    const int y = Append ? R.Top + g_.RowHeights(row) : R.Top;
    left->move(g_.mapToGlobal(QPoint(R.Left - 10, y)));
    up->hide();
    down->hide();
    left->show();
    left->raise();
}

void TGridDropTarget::noteDropped(const TGridRect& R)
{
    // Only a cell drag begun in this grid has a source to clear, and finishOleMove spares the
    // cells recorded here.
    if (FGrid.clip.FDragging) FGrid.clip.FDroppedRect = R;
}

void TGridDropTarget::DropText(QPoint pt, const QString& S)
{
    TZurIrovodUdav& g_ = FGrid;
    const QPoint P = g_.mapFromGlobal(pt);
    int ACol = -1, ARow = -1;
    bool append = false;
    cellAt(P, ACol, ARow, append, TDropFormats());
    TTextDims dims;
    // dims.Rows is one less than the number of text rows, while dims.Cols is a full count. Three
    // rows dropped at row 4 give dims.Rows 2, three inserted rows and a selection of rows 4..6.
    g_.GetTextDimensions(S, dims);
    const TDragDropSettings& dd = g_.DragDropSettings();
    const bool rowSelect = g_.Options().Contains(Grids::goRowSelect);
    // With row selection the column under the cursor does not count, so a drop beside the columns
    // but on a row is still accepted.
    if (rowSelect) ACol = dd.OleEntireRows() ? 0 : g_.FixedCols();
    bool Allow = true;
    if (g_.OnOleDrop) g_.OnOleDrop(&g_, ARow, ACol, S, Allow);
    // A refused drop also ends with OnOleDropped, given the selection as it stands.
    if (!Allow || ARow < 0 || ACol < 0) {
        hideArrows(g_);
        g_.MoveButton()->hide();
        if (g_.OnOleDropped) g_.OnOleDropped(&g_, g_.Selection());
        return;
    }
    if (ARow == 0 && g_.RowCount() == 1 && g_.FixedRowAlways()) ARow = 1;
    if (dd.OleInsertRows()) {
        // Read before rows are added, because the view is set from it afterwards.
        const int T = g_.TopRow();
        const int count = dims.Rows + 1;
        int at = ARow;
        // cellAt gave the last existing row, so the step after growing leads to the first new one.
        // With 5 rows and 3 to add, at is 5, the count becomes 8 and ARow goes from 4 to 5.
        if (append) {
            at = g_.RowCount();
            g_.SetRowCount(g_.RowCount() + count);
            ++ARow;
        } else {
            g_.InsertRows(ARow, count, true);
        }
        // Rows dragged out of this grid at or below the insertion move down with it; only by the rows
        // actually inserted.
        TGridRect& D = g_.press.FDropSelection;
        // If rows 6..7 are dragged and 3 rows are inserted at row 2, the source now sits at 9..10.
        // Without the shift finishOleMove would clear other rows.
        if (g_.clip.FDragging && validRect(D) && D.Top >= at) {
            D.Top += count;
            D.Bottom += count;
        }
        // The view follows by one row, for appended rows as for inserted ones.
        int t = T;
        if (t > g_.FixedRows()) ++t;
        if (t > 0) g_.SetTopRow(std::min(t, std::max(g_.FixedRows(), g_.RowCount() - 1)));
    }
    int cols = 0, rows = 0;
    g_.PasteText(ACol, ARow, cols, rows, S);
    ACol = std::max(ACol, g_.FixedCols());
    TGridRect sel{ACol, ARow, ACol + std::max(dims.Cols, 1) - 1, ARow + dims.Rows};
    if (rowSelect) sel.Right = ACol + dims.Cols - g_.FixedCols();
    // Text may be wider or longer than the room left, so the rectangle is cut to the grid before
    // it is recorded, selected and handed to the handler.
    sel.Right = std::min(sel.Right, g_.ColCount() - 1);
    sel.Bottom = std::min(sel.Bottom, g_.RowCount() - 1);
    noteDropped(sel);
    g_.SetSelection(sel);
    hideArrows(g_);
    g_.MoveButton()->hide();
    if (g_.OnOleDropped) g_.OnOleDropped(&g_, sel);
}

void TGridDropTarget::DropStream(QPoint pt, platform::TMemoryStream& ms)
{
    // Takes the binary cells from StartCellDrag. Unlike DropText it does not ask OnOleDrop,
    // inserts no rows and leaves the selection as it was.
    TZurIrovodUdav& g_ = FGrid;
    int ACol = -1, ARow = -1;
    bool append = false;
    cellAt(g_.mapFromGlobal(pt), ACol, ARow, append, TDropFormats());
    if (ACol >= 0 && ARow >= 0) {
        ms.SetPosition(0);
        // The cells as they come, at the drop cell; the block's size marks what the drop wrote.
        TGridRect written{-1, -1, -1, -1};
        TCellPlaceGate gate;
        // A block of 4 columns and 2 rows dropped at column 2, row 3 is noted as columns 2..5,
        // rows 3..4. Until the loader calls this, written stays invalid.
        gate.Prepare = [&](int C, int R) {
            written = TGridRect{ACol, ARow, ACol + C - 1, ARow + R - 1};
            return true;
        };
        gate.Allow = [](int, int, QString&) { return true; };
        try {
            TGridCellStream(g_, 0).loadAtPoint(QPoint(ACol, ARow), ms, &gate);
        } catch (const platform::EReadError&) {
            // A malformed drop ends with the cells read before it.
        }
        g_.Invalidate();
        noteDropped(written);
    }
    hideArrows(g_);
    g_.MoveButton()->hide();
    if (g_.OnOleDropped) g_.OnOleDropped(&g_, g_.Selection());
}

// Differs from DropURL only in the event that may refuse the text.
void TGridDropTarget::DropRTF(QPoint pt, const QString& S)
{
    dropIntoCell(FGrid.mapFromGlobal(pt), S, false);
}

void TGridDropTarget::DropURL(QPoint pt, const QString& S)
{
    dropIntoCell(FGrid.mapFromGlobal(pt), S, true);
}

void TGridDropTarget::dropIntoCell(QPoint P, const QString& S, bool URL)
{
    TZurIrovodUdav& g_ = FGrid;
    int ACol = -1, ARow = -1;
    bool append = false;
    cellAt(P, ACol, ARow, append, TDropFormats());
    // Without a handler the drop is allowed. The text replaces nothing but the one cell, and is
    // noted as written only when pasteOne reports success.
    bool Allow = true;
    if (URL && g_.OnOleDropURL)
        g_.OnOleDropURL(&g_, ARow, ACol, S, Allow);
    else if (!URL && g_.OnOleDrop)
        g_.OnOleDrop(&g_, ARow, ACol, S, Allow);
    // The cell shown under the cursor, mapped to its real column, and only when it may be edited.
    if (Allow && TGridClipboard(g_).pasteOne(ACol, ARow, S)) noteDropped(TGridRect{ACol, ARow, ACol, ARow});
    hideArrows(g_);
}

void TGridDropTarget::DropFiles(QPoint pt, const QStringList& Files)
{
    TZurIrovodUdav& g_ = FGrid;
    hideArrows(g_);
    // Several files at once are ignored, without asking a handler.
    if (Files.size() != 1) return;
    int ACol = -1, ARow = -1;
    bool append = false;
    // The cell is only for the handler's information; the load below does not use it.
    cellAt(g_.mapFromGlobal(pt), ACol, ARow, append, TDropFormats().Include(dfFile));
    const QString& name = Files.front();
    bool Allow = true;
    if (g_.OnOleDropFile) g_.OnOleDropFile(&g_, ARow, ACol, name, Allow);
    if (!Allow) return;
    // The test looks for the extension anywhere in the name and in any letter case, so .xlsx
    // counts along with .xls. Other names have no effect beyond the event above.
    const QString upper = name.toUpper();
    if (upper.contains(QStringLiteral(".CSV"))) {
        // A second question, now with -1 for row and column and the file name as the text.
        if (g_.OnOleDrop) g_.OnOleDrop(&g_, -1, -1, name, Allow);
        if (Allow) g_.LoadDroppedFile(name, dfkCSV);
    }
    if (upper.contains(QStringLiteral(".XLS"))) {
        if (g_.OnOleDrop) g_.OnOleDrop(&g_, -1, -1, name, Allow);
        if (Allow) g_.LoadDroppedFile(name, dfkWorkbook);
    }
}

void TGridDropTarget::DropCol(QPoint pt, int Col)
{
    TZurIrovodUdav& g_ = FGrid;
    const QPoint P = g_.mapFromGlobal(pt);
    int ACol = -1, ARow = -1;
    g_.MouseToCell(P.x(), P.y(), ACol, ARow);
    // Anything outside the columns means the end. The value is cut to the last column before a
    // move: with 5 columns, 5 becomes 4.
    if (ACol < 0 || ACol >= g_.ColCount()) ACol = g_.ColCount();
    const TDragDropSettings& dd = g_.DragDropSettings();
    if (DropFormats().Contains(dfCol)) {
        if (TArrowWindow* a = g_.MoveArrow(arrDown)) a->hide();
        if (TArrowWindow* a = g_.MoveArrow(arrUp)) a->hide();
        g_.MoveButton()->hide();
    }
    // Columns are moved with EnhRowColMove switched on, and the caller's setting is restored even
    // if MoveColumn throws.
    const auto moveWithEnh = [&g_](int From, int To) {
        const bool enh = g_.EnhRowColMove();
        g_.SetEnhRowColMove(true);
        try {
            g_.MoveColumn(From, To);
        } catch (...) {
            g_.SetEnhRowColMove(enh);
            throw;
        }
        g_.SetEnhRowColMove(enh);
    };
    // A value other than -1 marks a drag from a list of hidden columns and takes precedence over
    // Col. It is cleared at once so that the next drop is not taken for another of these.
    if (const int hidden = g_.exchange.FOleDragCol; hidden != -1) {
        // A column dragged from a list box of hidden columns comes back at the drop place.
        g_.exchange.FOleDragCol = -1;
        // takeItem hands the item over to the caller, so it must be deleted here. The index is
        // checked against the list as it is now.
        if (QListWidget* list = g_.clip.FOleDragList; list && g_.clip.FOleDragIndex >= 0 && g_.clip.FOleDragIndex < list->count())
            std::unique_ptr<QListWidgetItem>(list->takeItem(g_.clip.FOleDragIndex)).reset();
        g_.clip.FOleDragList = nullptr;
        g_.clip.FOleDragIndex = -1;
        // Its place in the column order; a grid without a recorded order has its columns in design order.
        int i = g_.ColumnOrder().IndexOf(hidden);
        if (i < 0) i = hidden;
        if (i >= 0 && i < g_.TotalColCount()) {
            // The column must be shown before its displayed index is asked for. ACol is cut
            // afterwards, against the new count: if 4 columns become 5, a drop at the end, ACol 4,
            // is the last place.
            g_.UnHideColumn(i);
            const int from = g_.DisplColIndex(i);
            ACol = std::min(ACol, g_.ColCount() - 1);
            if (from >= 0 && from < g_.ColCount() && from != ACol) moveWithEnh(from, ACol);
        }
    } else if (dd.OleColumnReorder() && Col >= 0 && Col < g_.TotalColCount()) {
        // Col is a real index and ACol a displayed one, so Col is translated before the two are
        // compared. Dropping a column on itself moves nothing.
        ACol = std::min(ACol, g_.ColCount() - 1);
        const int from = g_.DisplColIndex(Col);
        if (from >= 0 && from < g_.ColCount() && from != ACol) moveWithEnh(from, ACol);
    }
    // Raised even when no column moved.
    if (g_.OnOleDropCol) g_.OnOleDropCol(&g_, ARow, Col, ACol);
}
