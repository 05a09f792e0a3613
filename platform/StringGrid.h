// The class library's string grid: the grid widget over a cell store (TGridCellStore, which holds the
// texts and objects, the counts, hidden rows and columns and the sizes): fixed cells, current cell and
// selection, scrolling, hit testing and a default painting of the visible cells. Hidden rows and columns
// stay in the store: hiding flips a flag.
//
// Index spaces: a storage (real) row or column counts hidden ones too; a displayed one does not.
// Cells/Objects take a storage column and a displayed row (the library grid's view of its cells); the
// Storage* accessors take a storage row. ColCount, RowCount, Col, Row, TopRow, LeftCol, sizes, CellRect and
// MouseToCell are displayed indexes.
//
// Invariants of the widget:
// - The store is the only place cells, objects, counts, hidden flags and sizes live; the widget forwards
//   and then keeps its view (fixed counts, current cell, anchor, top-left cell) inside the grid.
// - Every write through the widget invalidates what it changed and nothing more: a cell write the cell's
//   rectangle (nothing for a cell out of view, hidden or beyond the counts), a rectangle write the cells
//   of the rectangle in view, and an edit of counts, sizes or hidden flags the whole control.
// - Painting, hit testing and scrolling cost O(visible cells + log rows): positions come from the index
//   maps' prefix sums, never from a walk over the rows.
// - The texts of removed rows are freed after the edit, FreeSlice rows per turn of the event loop, so that
//   removing many rows costs the removal and not the freeing of every text (the store defers it).
#pragma once

#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/GridCellStore.h"
#include "platform/GridIndexMap.h"
#include "platform/GridTypes.h"
#include "platform/Property.h"
#include "platform/InplaceCtrls.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QScrollBar;
class QTimer;

// The library grid's option and state names live in their own namespace (the grid control brings them in
// with a using-directive); other code spells them Grids::goEditing and so on.
namespace Grids {
enum TGridOption : std::uint8_t {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking,
};
using TGridOptions = TSet<TGridOption>;
enum TScrollStyle : std::uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TGridState : std::uint8_t { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };
}  // namespace Grids

// The two window scroll bars of a control.
enum TScrollBarKind : std::uint8_t { sbHorizontal, sbVertical };

using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TDrawCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;
// The editor's text for a cell (Value starts as the cell's text), and the text the editor stored into a cell.
using TGetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, QString& Value)>;
using TSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const QString& Value)>;

class TStringGrid : public TControlT<QWidget> {
public:
    // Upper bounds that keep an absurd count from exhausting memory; far beyond any real table.
    static constexpr int MaxRowCount = TGridCellStore::MaxRowCount;
    static constexpr int MaxStorageColCount = TGridCellStore::MaxStorageColCount;

    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    // The cell store behind the grid, for readers that need no widget (export, sorting keys, search).
    // Writes go through the grid, so that the view follows.
    const TGridCellStore& Store() const { return store_; }

    // ---- Dimensions -------------------------------------------------------------------------------------
    // Displayed columns and rows. Growing adds shown columns or rows at the end of the storage and keeps
    // every cell; shrinking discards the shown ones beyond the new count with their cells (hidden ones stay).
    int ColCount() const { return store_.ColCount(); }
    void SetColCount(int Value);
    int RowCount() const { return store_.RowCount(); }
    void SetRowCount(int Value);
    // Fixed columns and rows stay below the counts: a smaller count lowers them.
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int Value);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int Value);
    // Storage columns kept after the mapped ones; they are never displayed.
    int StorageExtraCols() const { return store_.StorageExtraCols(); }
    void SetStorageExtraCols(int Value) { store_.SetStorageExtraCols(Value); }
    int StorageColCount() const { return store_.StorageColCount(); }
    // Every stored row, hidden ones included.
    int StorageRowCount() const { return store_.StorageRowCount(); }

    // ---- Hidden rows and columns (storage indexes) -------------------------------------------------------
    // Hiding keeps cells, objects and sizes where they are; the counts, the view and the maps follow.
    // The setters return whether anything changed; out-of-range indexes change nothing. A change calls
    // SizeChanged with the old displayed counts.
    bool RowHidden(int ARow) const { return store_.RowHidden(ARow); }
    bool SetRowHidden(int ARow, bool Hidden);
    // A range or a list at once (one size step, one pass over the maps); returns how many changed.
    int SetRowsHidden(int FromRow, int ToRow, bool Hidden);
    int SetRowListHidden(const std::vector<int>& Rows, bool Hidden);
    int HiddenRowCount() const { return store_.HiddenRowCount(); }
    bool ColHidden(int ACol) const { return store_.ColHidden(ACol); }
    // The last shown column is never hidden.
    bool SetColHidden(int ACol, bool Hidden);
    int HiddenColCount() const { return store_.HiddenColCount(); }
    // Display <-> storage maps: a negative index gives -1; a hidden storage row or column gives the
    // displayed index of the next shown one; indexes past the end continue past the end.
    int RealRowOf(int ADisplRow) const { return store_.RealRowOf(ADisplRow); }
    int DisplRowOf(int ARealRow) const { return store_.DisplRowOf(ARealRow); }
    int RealColOf(int ADisplCol) const { return store_.RealColOf(ADisplCol); }
    int DisplColOf(int ARealCol) const { return store_.DisplColOf(ARealCol); }
    // A small number per storage row for a descendant's bookkeeping; it travels with its row (0 = none).
    std::uint16_t StorageRowTag(int ARow) const { return store_.StorageRowTag(ARow); }
    void SetStorageRowTag(int ARow, std::uint16_t Value) { store_.SetStorageRowTag(ARow, Value); }
    bool HasStorageRowTags() const { return store_.HasStorageRowTags(); }
    // The first shown storage row at or after ARow (StorageRowCount() when none).
    int NextShownRow(int ARow) const { return store_.NextShownRow(ARow); }

    // The control's font and colours (the defaults a descendant gives its cells). With ParentFont (on at
    // creation) the font is the parent's, in this font's colour, and follows it; setting a font turns it off.
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& Value);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool Value);
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor Value);

    // ---- Cells ----------------------------------------------------------------------------------------
    // Raw cells by storage column and displayed row. Cells beyond the counts are kept and show once the
    // grid grows over them; a negative index raises EStringGridError. A write repaints the cell.
    QString Cells(int ACol, int ARow) const { return store_.Cells(ACol, ARow); }
    void SetCells(int ACol, int ARow, const QString& Value)
    {
        store_.SetCells(ACol, ARow, Value);
        if (isVisible()) invalidateStorageCell(ACol, ARow);
    }
    // The object in a cell's slot (owned by the grid), or null.
    TCellObject* Objects(int ACol, int ARow) const { return store_.Objects(ACol, ARow); }
    // Stores Obj in the slot, freeing the object that was there.
    void SetObjects(int ACol, int ARow, std::unique_ptr<TCellObject> Obj)
    {
        store_.SetObjects(ACol, ARow, std::move(Obj));
        if (isVisible()) invalidateStorageCell(ACol, ARow);
    }
    // Takes the object out of the slot; the caller owns it.
    std::unique_ptr<TCellObject> TakeObject(int ACol, int ARow)
    {
        std::unique_ptr<TCellObject> out = store_.TakeObject(ACol, ARow);
        if (out && isVisible()) invalidateStorageCell(ACol, ARow);
        return out;
    }

    // The stored text without a copy, for bulk readers (sorting keys, export, search); the view is valid
    // until the grid changes.
    QStringView CellRef(int ACol, int ARow) const { return store_.CellRef(ACol, ARow); }
    QStringView StorageCellRef(int ACol, int ARow) const { return store_.StorageCellRef(ACol, ARow); }
    void PrefetchCell(int ACol, int ARow) const { store_.PrefetchCell(ACol, ARow); }
    // CellRef of a cell that holds no object; false (Text untouched) for one that does.
    bool PlainCellRef(int ACol, int ARow, QStringView& Text) const { return store_.PlainCellRef(ACol, ARow, Text); }

    // The same by storage row (hidden rows included).
    QString StorageCells(int ACol, int ARow) const { return store_.StorageCells(ACol, ARow); }
    void SetStorageCells(int ACol, int ARow, const QString& Value)
    {
        store_.SetStorageCells(ACol, ARow, Value);
        if (isVisible()) invalidateStorageCell(ACol, shownRowOf(ARow));
    }
    TCellObject* StorageObjects(int ACol, int ARow) const { return store_.StorageObjects(ACol, ARow); }
    void SetStorageObjects(int ACol, int ARow, std::unique_ptr<TCellObject> Obj)
    {
        store_.SetStorageObjects(ACol, ARow, std::move(Obj));
        if (isVisible()) invalidateStorageCell(ACol, shownRowOf(ARow));
    }
    std::unique_ptr<TCellObject> TakeStorageObject(int ACol, int ARow)
    {
        std::unique_ptr<TCellObject> out = store_.TakeStorageObject(ACol, ARow);
        if (out && isVisible()) invalidateStorageCell(ACol, shownRowOf(ARow));
        return out;
    }

    // True while any cell holds an object.
    bool HasObjects() const { return store_.HasObjects(); }
    int ObjectCount() const { return store_.ObjectCount(); }
    // Where an object of this grid is now: its storage column and displayed row (-1 while its row is
    // hidden); false for an object the grid does not hold. O(log rows), whatever edits came before.
    bool ObjectPosition(const TCellObject* Obj, int& ACol, int& ARow) const
    {
        return store_.ObjectPosition(Obj, ACol, ARow);
    }

    // Structural edits: rows are displayed indexes, columns storage indexes; cells and objects travel with
    // their rows and columns. InsertRows: ARow in 0..RowCount() (new rows are shown; at RowCount() they go
    // after every stored row). DeleteRows: ARow in 0..RowCount()-1, ACount clamped to the rows left; hidden
    // rows among them stay. InsertCols/DeleteCols change ColCount() by the mapped columns they add or take
    // (StorageExtraCols() loses the extra ones a delete takes); ACol in 0..StorageColCount() (insert) or
    // 0..StorageColCount()-1 (delete), ACount clamped likewise. A negative count raises, 0 does nothing.
    virtual void InsertRows(int ARow, int ACount);
    virtual void DeleteRows(int ARow, int ACount);
    virtual void InsertCols(int ACol, int ACount);
    virtual void DeleteCols(int ACol, int ACount);
    // Deletes the listed displayed rows (ascending, distinct, inside the grid) in one pass; see the store.
    virtual void DeleteRowList(const std::vector<int>& Rows);
    // Moves one displayed row or one storage column; the ones between shift by one. Both must exist.
    virtual void MoveRow(int FromIndex, int ToIndex);
    virtual void MoveColumn(int FromIndex, int ToIndex);
    // Exchanges two displayed rows (with their heights) or the cells of two storage columns (with their
    // widths); nothing between them moves. Both must exist.
    virtual void SwapRows(int ARow1, int ARow2);
    virtual void SwapCols(int ACol1, int ACol2);
    // Reorders displayed rows FromRow .. FromRow + Order.size() - 1 in one pass (see the store): the row now
    // at FromRow + i is the one that was at FromRow + Order[i].
    virtual void PermuteRows(int FromRow, const std::vector<int>& Order);
    // Empties the texts and frees the objects of a rectangle (storage columns, displayed rows; clipped).
    void ClearCells(const TGridRect& R);

    // Calls Fn(ACol, ARow, Obj) for every object whose displayed row lies in FromRow..ToRow (beyond-count
    // cells too); objects of hidden rows are skipped.
    template <class F>
    void ForEachObject(int FromRow, int ToRow, F&& Fn) const
    {
        store_.ForEachObject(FromRow, ToRow, std::forward<F>(Fn));
    }

    // ---- Sizes ----------------------------------------------------------------------------------------
    // Setting a default size gives every row (column) that size. Out-of-range indexes read 0 and are
    // ignored on write; negative sizes are taken as 0. A hidden row or column keeps its size.
    int DefaultRowHeight() const { return store_.DefaultRowHeight(); }
    void SetDefaultRowHeight(int Value);
    int DefaultColWidth() const { return store_.DefaultColWidth(); }
    void SetDefaultColWidth(int Value);
    int RowHeights(int ARow) const { return store_.RowHeights(ARow); }
    void SetRowHeights(int ARow, int Value);
    int ColWidths(int ACol) const { return store_.ColWidths(ACol); }
    void SetColWidths(int ACol, int Value);
    // The same by storage index.
    int StorageRowHeights(int ARow) const { return store_.StorageRowHeights(ARow); }
    void SetStorageRowHeights(int ARow, int Value);
    int StorageColWidths(int ACol) const { return store_.StorageColWidths(ACol); }
    void SetStorageColWidths(int ACol, int Value);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int Value);
    // Off: the grid fills no background, draws no text and no focus frame; DrawCell does all of it.
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool Value);

    // ---- Current cell, selection and view ---------------------------------------------------------------
    int Col() const { return curCol_; }
    void SetCol(int Value) { MoveColRow(Value, curRow_, true, true); }
    int Row() const { return curRow_; }
    void SetRow(int Value) { MoveColRow(curCol_, Value, true, true); }
    // Makes (ACol, ARow) current (clamped into the grid) when SelectCell allows it; with MoveAnchor the
    // selection collapses onto it, with Show the view scrolls to it.
    void MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show = true);
    // The selection, ordered (whole rows with goRowSelect). Writing puts the anchor on the top-left and the
    // current cell on the bottom-right cell as given, so a selection parked outside the grid is kept.
    TGridRect Selection() const;
    void SetSelection(const TGridRect& Value);
    bool IsCellSelected(int ACol, int ARow) const;

    // The first scrollable row and column in view; writes are clamped to FixedRows..RowCount-1.
    int TopRow() const { return topRow_; }
    void SetTopRow(int Value);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int Value);
    // Scrollable rows (columns) wholly inside the client area from TopRow (LeftCol) on.
    int VisibleRowCount() const;
    int VisibleColCount() const;
    // The largest TopRow (LeftCol) that still fills the client area.
    int MaxTopRow() const;
    int MaxLeftCol() const;

    Grids::TGridOptions Options() const { return options_; }
    void SetOptions(Grids::TGridOptions Value);
    Grids::TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(Grids::TScrollStyle Value);
    // The scroll bars the grid shows now (needed and allowed by ScrollBars).
    QScrollBar* VertScrollBar() const
    {
        ensureScrollBars();
        return vbar_;
    }
    QScrollBar* HorzScrollBar() const
    {
        ensureScrollBars();
        return hbar_;
    }
    bool VertScrollBarShown() const
    {
        ensureScrollBars();
        return vbarShown_;
    }
    bool HorzScrollBarShown() const
    {
        ensureScrollBars();
        return hbarShown_;
    }
    bool ScrollBarShown(TScrollBarKind Bar) const
    {
        return Bar == sbVertical ? VertScrollBarShown() : HorzScrollBarShown();
    }
    // Show: the bar stays shown even while nothing needs scrolling, until it is hidden again. Hide: the bar
    // shows only while the grid needs it.
    void ShowScrollBar(TScrollBarKind Bar, bool Show);
    // A disabled bar is greyed while nothing needs scrolling; a bar the grid needs is always enabled.
    bool ScrollBarEnabled(TScrollBarKind Bar) const;
    void EnableScrollBar(TScrollBarKind Bar, bool Enable);
    // The area the cells are painted in: the control minus its scroll bars.
    int ClientGridWidth() const;
    int ClientGridHeight() const;

    // ---- Bidirectional mode ------------------------------------------------------------------------------
    // bdRightToLeft lays the columns out from the right edge of the client area (column 0 at the right) with
    // the vertical scroll bar on the left: cell rectangles, hit tests, painting, the editor, the arrow keys
    // and the horizontal scroll bar mirror; text itself is drawn as it reads. The other right-to-left modes
    // keep the left-to-right layout.
    TBiDiMode BiDiMode() const { return biDiMode_; }
    void SetBiDiMode(TBiDiMode Value);
    bool UseRightToLeftAlignment() const { return biDiMode_ == bdRightToLeft; }
    bool UseRightToLeftReading() const { return biDiMode_ != bdLeftToRight; }
    // Between the left-to-right layout and client coordinates, both ways (identity left-to-right): a
    // rectangle maps onto the same pixels mirrored; a point X of the pixel grid to Width - X (so a line drawn
    // at X, which lies on the pixel right of X, comes out on the mirrored pixel of X - 1).
    TRect MirrorRect(const TRect& R) const
    {
        if (!UseRightToLeftAlignment()) return R;
        return TRect{width() - R.Right, R.Top, width() - R.Left, R.Bottom};
    }
    int MirrorX(int X) const { return UseRightToLeftAlignment() ? width() - X : X; }

    // ---- Scroll messages and thumb positions ------------------------------------------------------------
    // The bars speak in positions. While the scrollable lines fit the position range one position is one
    // line (position = TopRow / LeftCol); beyond it, or once SetScrollInfo gave a bar its own thumb, the
    // positions run over 0..ScrollPosMax and position P stands for line Fixed + P x span / ScrollPosMax
    // (span: the largest first line less Fixed, 64-bit multiply then divide), so the first and last lines
    // of any grid stay reachable. Every bar action reaches the scroll step (WMVScroll / WMHScroll) as a
    // scroll code; the thumb tracks with SB_THUMBTRACK, its release sends SB_THUMBPOSITION and
    // SB_ENDSCROLL. All of it costs O(log lines).
    static constexpr int ScrollPosMax = 127;
    enum TScrollCode : std::uint8_t {
        SB_LINEUP = 0,
        SB_LINEDOWN = 1,
        SB_PAGEUP = 2,
        SB_PAGEDOWN = 3,
        SB_THUMBPOSITION = 4,
        SB_THUMBTRACK = 5,
        SB_TOP = 6,
        SB_BOTTOM = 7,
        SB_ENDSCROLL = 8,
    };
    // A bar's scroll information: positions nMin..nMax, a thumb of nPage positions (0: a plain thumb), the
    // position and, while the thumb is dragged, where it is.
    struct TScrollInfo {
        int nMin = 0;
        int nMax = 0;
        int nPage = 0;
        int nPos = 0;
        int nTrackPos = 0;
    };
    bool ScrollPosMapped(TScrollBarKind Bar) const;
    // The first scrollable line a position stands for, and the position that shows a first line.
    int ScrollPosToLine(TScrollBarKind Bar, int Pos) const;
    int LineToScrollPos(TScrollBarKind Bar, int Line) const;
    TScrollInfo GetScrollInfo(TScrollBarKind Bar) const;
    // Gives the bar its own range and thumb (positions then run over 0..nMax - nPage + 1); nPage 0 gives the
    // bar back its plain thumb.
    void SetScrollInfo(TScrollBarKind Bar, const TScrollInfo& Info, bool Redraw);
    // Sends a scroll message to the grid's scroll step as its bar would.
    void ScrollMessage(TScrollBarKind Bar, int Code, int Pos);
    // The hint shown beside the mouse while a thumb is dragged: a small window of the grid's, kept on the
    // screen; Pos is the mouse position on the screen.
    void ShowScrollHint(const QString& Text, TColor Color, TPoint ScreenPos, int MaxWidth);
    void HideScrollHint();
    bool ScrollHintShown() const;
    QString ScrollHintText() const;

    // ---- Geometry and repainting ------------------------------------------------------------------------
    // A displayed cell's rectangle in client coordinates, clipped to the cell area; empty when the cell
    // lies outside the view (scrolled out, beyond the client area or beyond the counts). A descendant may
    // answer a larger area for cells that belong together (repaints follow it).
    virtual TRect CellRect(int ACol, int ARow) const;
    // Where the displayed cell lies in client coordinates whether it is in view or not: fixed cells from
    // the control's edge, scrollable ones relative to TopRow and LeftCol (so scrolled-out cells lie before
    // the scrollable area or past the client area). Not clipped; negative counts are taken as 0.
    TRect CellRectUnclipped(int ACol, int ARow) const;
    // The displayed cell under a client point (a cell's trailing grid line belongs to it); -1 outside.
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    void InvalidateCell(int ACol, int ARow);
    // The erase flag is kept for callers; Qt always repaints the rectangle whole.
    void InvalidateRect(const TRect& R, bool Erase = false);
    void InvalidateRow(int ARow);
    void InvalidateCol(int ACol);
    // The canvas of the paint in progress, or nullptr outside painting.
    TCanvas* Canvas() const { return canvas_; }
    Grids::TGridState GridState() const { return gridState_; }

    // ---- Hints -------------------------------------------------------------------------------------------
    // With ShowHint the grid shows a hint when the mouse rests: HintShow decides its text and place.
    PROPERTY(bool, ShowHint, showHint_)

    // ---- In-place editor ---------------------------------------------------------------------------------
    // The class library grid's editor: made by CreateEditor the first time the grid shows it, a child of the
    // grid, kept for every later edit. While it is shown (EditorMode) it lies over the current cell and follows
    // scrolling, size changes and hidden rows and columns; the cell it edits keeps its storage row and column,
    // so hiding rows above it moves the current row with it. Hiding the editor writes its text into that cell
    // through SetEditText.
    TInplaceEdit* InplaceEditor() const { return inplace_; }
    bool EditorMode() const { return editorMode_; }
    // True: ShowEditor; false: HideEditor.
    void SetEditorMode(bool Value);
    // Shows the editor over the current cell when CanEditShow allows it: created on first use, loaded with the
    // cell's edit text when it edited another cell (or none), placed, and focused when the grid has the focus.
    void ShowEditor();
    // Leaves editor mode: the editor's text is written into its cell (SetEditText) and the editor hidden (the
    // grid takes the focus when the editor had it).
    void HideEditor();
    // ShowEditor, then the character goes to the editor as typed.
    void ShowEditorChar(QChar Ch);
    // Reloads the open editor from its cell.
    void InvalidateEditor();
    // The cell the shown editor edits (displayed column and row), -1 when none is shown.
    int InplaceCol() const;
    int InplaceRow() const;

    TSelectCellEvent OnSelectCell;
    TDrawCellEvent OnDrawCell;
    TNotifyEvent OnTopLeftChanged;
    // Fired by the edit-text query and store (GetEditText, SetEditText), displayed column first.
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;
    // The control's key events: the key-down step fires OnKeyDown first, the key-press step OnKeyPress, the
    // key-up step OnKeyUp.
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    // ---- Moving columns and rows by dragging their headers (StringGrid_moving.cpp) -----------------------
    // With goColMoving a left press on a header cell (a fixed row over a scrollable column) that is not on a
    // sizing edge starts moving that column (gsColMoving); with goRowMoving a press in the fixed columns over
    // a scrollable row moves the row (gsRowMoving). While the button is held the drop position follows the
    // pointer along the moved axis (clamped to the scrollable lines, scrolling the view from outside it);
    // the release moves the line there (DragMoveColumn / MoveRow). Escape, cancel mode (the window losing
    // activation or the mouse) and every other button end or leave the move without moving anything.
    using TMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;
    // After every column move, with the storage indexes of the move.
    TMovedEvent OnColumnMoved;
    bool Moving() const { return gridState_ == Grids::gsColMoving || gridState_ == Grids::gsRowMoving; }
    // The displayed column (row) the moved one would land on now; -1 while nothing is moved.
    int MovePos() const { return Moving() ? moving_.Pos : -1; }
    // The platform's own drop line while it is shown (client coordinates), else empty.
    TRect MoveLineRect() const;
    // The cancel-mode step: a move ends where it started, a range selection stops.
    virtual void CancelMode();

protected:
    // The header cell pressed to move (displayed column, or row for a row move) and the press point inside
    // it; -1 when no move started. The descendant's press writes them too.
    int Movecell = -1;
    int MoveOfsX = 0;
    int MoveOfsY = 0;
    // The moving part of the press, move and release steps, tried first; true when it took the event.
    bool MovingMouseDown(TMouseButton Button, int X, int Y);
    bool MovingMouseMove(int X, int Y);
    bool MovingMouseUp(TMouseButton Button, int X, int Y);
    // Whether the platform shows its drop line and scrolls on its timer while moving; a descendant that
    // gives its own feedback answers false.
    virtual bool ShowsMoveLine() { return true; }
    // The end of a drag: displayed column (row) FromIndex goes to ToIndex. By default MoveColumn of their
    // storage columns (MoveRow); a descendant whose MoveColumn takes displayed indexes passes them on.
    virtual void DragMoveColumn(int FromIndex, int ToIndex);
    virtual void DragMoveRow(int FromIndex, int ToIndex) { MoveRow(FromIndex, ToIndex); }
    // Stops the drag-scroll timer and takes the drop line away; the state stays.
    void KillMoveTimer();

private:
    struct TMovingState {
        int Pos = -1;
        int LastX = 0;
        int LastY = 0;
        QPointer<QWidget> Line;  // a child of the grid (Qt ownership)
        QPointer<QTimer> Timer;  // likewise
    };
    TMovingState moving_;
    int movePosAt(int X, int Y);
    void updateMoveLine();
    void moveTimerTick();
    // Cancel-mode messages of the event loop (Escape, deactivation, a lost mouse grab); true when taken.
    bool movingEvent(QEvent* e);

public:
    // ---- end of moving columns and rows ----

protected:
    // Steps a descendant overrides; the grid calls them after the change.
    virtual void SizeChanged(int OldColCount, int OldRowCount);
    virtual void ColumnMoved(int FromIndex, int ToIndex);
    virtual void RowMoved(int FromIndex, int ToIndex);
    // An object entered a slot / is about to leave one (freed or taken). Not called from the destructor.
    virtual void ObjectStored(TCellObject* Obj, int ACol, int ARow);
    virtual void ObjectReleased(TCellObject* Obj);
    // An object's cell changed through a structural edit or hiding (it is now at ACol and displayed row
    // ARow; ARow is -1 while its row is hidden). Only while ReportsObjectMoves() is on (the default): each
    // edit then walks the rows after it. A descendant that asks ObjectPosition instead turns it off, and
    // row edits stay O(log rows) however many objects the grid holds.
    virtual void ObjectMoved(TCellObject* Obj, int ACol, int ARow);
    bool ReportsObjectMoves() const { return store_.ReportsObjectMoves(); }
    void SetReportsObjectMoves(bool Value) { store_.SetReportsObjectMoves(Value); }

    // View steps.
    // Paints the visible cells that meet the dirty rectangle through DrawCell, with grid lines and the
    // focus frame; only called while Canvas() is set.
    virtual void Paint();
    // Paints one displayed cell; by default its background was filled and this draws the text, then fires
    // OnDrawCell.
    virtual void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState);
    // A descendant that paints whole cells itself (background and grid lines): DrawCell then gets each cell
    // with its trailing grid lines, and Paint fills no cell background and draws no grid line.
    void SetOwnCellFrame(bool Value) { ownCellFrame_ = Value; }
    bool OwnCellFrame() const { return ownCellFrame_; }
    // May the cell become current? Fires OnSelectCell.
    virtual bool SelectCell(int ACol, int ARow);
    virtual void TopLeftChanged();
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    // What a hint about to show holds: the mouse position and where the hint goes (client coordinates), its
    // widest width (0: as the platform likes) and its colour.
    struct THintInfo {
        TPoint CursorPos;
        TPoint HintPos;
        int HintMaxWidth = 0;
        TColor HintColor = clInfoBk;
        // The window that shows it: the HTML hint window (with HintData's pictures) instead of the plain one.
        bool HintWindowHTML = false;
        QObject* HintData = nullptr;
    };
    // The hint-show step: HintStr starts as the control's Hint and the place below the mouse; an empty text
    // shows nothing.
    virtual void HintShow(QString& HintStr, THintInfo& HintInfo);
    // Input steps (Qt key codes, client coordinates).
    virtual void MouseDown(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // The second press of a double click of the left button (client coordinates).
    virtual void DblClick(Qt::KeyboardModifiers Shift, int X, int Y);
    // ---- Mouse leave and the order of a double click (platform/StringGrid_clicks.cpp) ----
    // The mouse left the control (not for one of its own child windows): empty here.
    virtual void MouseLeave() {}
    // ---- end of mouse leave and double click order ----
    // The scroll steps: by default a line, a page, the ends, or the thumb's line (on SB_THUMBTRACK only
    // with goThumbTracking) becomes the first line in view, kept within the lines that fill the view.
    virtual void WMVScroll(int Code, int Pos);
    virtual void WMHScroll(int Code, int Pos);
    // The key-down message step: by default the key-down step.
    virtual void WMKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    // The key-down step: fires OnKeyDown, then F2 opens the editor and the cursor keys move the current cell.
    virtual void KeyDown(int& Key, Qt::KeyboardModifiers Shift);
    // The character message step: with goEditing, Backspace or a character from 32 on opens the editor with the
    // character (ShowEditorChar); any other goes to the key-press step. Keypad: the key came from the keypad.
    virtual void WMChar(QChar& Key, Qt::KeyboardModifiers Shift, bool Keypad);
    // The key-press step: fires OnKeyPress, then (without goAlwaysShowEditor) Enter closes an open editor or
    // opens one.
    virtual void KeyPress(QChar& Key);
    // The key-up message step: by default the key-up step.
    virtual void WMKeyUp(int& Key, Qt::KeyboardModifiers Shift);
    virtual void KeyUp(int& Key, Qt::KeyboardModifiers Shift);
    // Keys the grid takes for itself that would otherwise move the focus: Tab and Shift+Tab with goTabs.
    virtual bool WantsKey(int Key, Qt::KeyboardModifiers Shift);
    // The editor's factory; the grid owns what it returns (a child widget).
    virtual TInplaceEdit* CreateEditor();
    // May the editor be shown now? goEditing without goRowSelect, editor mode, and goAlwaysShowEditor or the
    // focus inside the grid (the editor counts).
    virtual bool CanEditShow();
    // Typed characters the editor takes, and whether it may change its text at all.
    virtual bool CanEditAcceptKey(QChar /*Key*/) { return true; }
    virtual bool CanEditModify() { return true; }
    // The editor's text, mask and length limit for a displayed cell, and the store of its text. The text
    // query passes the cell's text through OnGetEditText; the store writes the cell, then fires OnSetEditText.
    virtual QString GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const QString& Value);
    virtual QString GetEditMask(int /*ACol*/, int /*ARow*/) { return QString(); }
    virtual int GetEditLimit() { return 0; }
    // The grid got or lost the focus (NewFocus: the widget that has it now, or nullptr).
    virtual void DoEnter() {}
    virtual void DoExit(QWidget* /*NewFocus*/) {}
    // One wheel notch towards the user (down) or away (up): by default the current row moves one row,
    // within the scrollable rows. MousePos is in client coordinates. True when the notch was used.
    virtual bool DoMouseWheelDown(Qt::KeyboardModifiers Shift, TPoint MousePos);
    virtual bool DoMouseWheelUp(Qt::KeyboardModifiers Shift, TPoint MousePos);

    // Qt plumbing: every handler catches what a step raises, so nothing escapes into the event loop.
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool event(QEvent* e) override;
    // Tab and Shift+Tab that the grid does not take leave it for the next (previous) control of the window,
    // from the grid and from any of its editors alike: an editor is part of its cell, not a stop of its own,
    // and a child's Tab reaches this step through its parent. False when no other control takes the focus.
    bool focusNextPrevChild(bool next) override;

    Grids::TGridState gridState_ = Grids::gsNormal;

private:
    friend class TInplaceEdit;
    // Loads the editor for the current cell (text, mask, limit; all selected) and remembers that cell.
    void loadEditor();
    // Writes the editor's text into its cell and forgets the cell; the editor is hidden.
    void hideEdit();
    // Puts the shown editor over its cell again (or hides it while the cell is out of view).
    void updateEditorLoc();
    // The store's events reach the grid's steps.
    class TStoreEvents final : public TGridCellStore::TEvents {
    public:
        explicit TStoreEvents(TStringGrid& Grid) : grid_(Grid) {}
        void ObjectStored(TCellObject* Obj, int ACol, int ARow) override { grid_.ObjectStored(Obj, ACol, ARow); }
        void ObjectReleased(TCellObject* Obj) override { grid_.ObjectReleased(Obj); }
        void ObjectMoved(TCellObject* Obj, int ACol, int ARow) override { grid_.ObjectMoved(Obj, ACol, ARow); }

    private:
        TStringGrid& grid_;
    };

    // The displayed row of a storage row, or -1 while it is hidden (beyond the storage: continued).
    int shownRowOf(int ARealRow) const { return store_.RowHidden(ARealRow) ? -1 : store_.DisplRowOf(ARealRow); }
    // Repaints the cell at a storage column and displayed row when it is in view (not for a hidden column).
    void invalidateStorageCell(int ACol, int ARow);
    void rowsHiddenChanged(int oldRowCount);
    // Repaints the displayed cells Left..Right x Top..Bottom that are in view (fixed and scrolled parts).
    void invalidateCells(int Left, int Top, int Right, int Bottom);
    // After any change of the counts: the view is kept inside the grid, the scroll bars follow, repaint.
    void countsChanged();
    // Frees the removed rows the store keeps aside, a slice per turn of the event loop.
    void freeRemovedRowsLater();
    static constexpr int FreeSlice = 4096;

    // View helpers: positions are client pixels of the cell area.
    int axisCount(bool rows) const { return rows ? RowCount() : ColCount(); }
    int axisFixed(bool rows) const { return rows ? fixedRows_ : fixedCols_; }
    int axisFirst(bool rows) const { return rows ? topRow_ : leftCol_; }
    int axisLimit(bool rows) const { return rows ? ClientGridHeight() : ClientGridWidth(); }
    int axisSize(bool rows, int d) const { return rows ? RowHeights(d) : ColWidths(d); }
    // Summed sizes and grid lines of displayed 0..d-1.
    std::int64_t axisAbs(bool rows, int d) const;
    // Client position of displayed d's leading edge, or -1 when it is scrolled out.
    std::int64_t axisPos(bool rows, int d) const;
    int axisAt(bool rows, std::int64_t p) const;
    int axisVisible(bool rows) const;
    // CellRect in the left-to-right layout (client coordinates when left-to-right).
    TRect layoutCellRect(int ACol, int ARow) const;
    int axisMaxFirst(bool rows) const;
    void clampView();
    void scrollInView(int ACol, int ARow);
    void updateScrollBars();
    // Scroll bars follow count and size changes lazily: the next query of the cell area or the next paint
    // brings them up to date, so a burst of edits does the work once.
    void ensureScrollBars() const
    {
        if (scrollBarsDirty_) const_cast<TStringGrid*>(this)->updateScrollBars();
    }
    void setTopLeft(int Left, int Top);

    TStoreEvents storeEvents_{*this};
    TGridCellStore store_;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    TFont font_;
    bool parentFont_ = true;
    void takeParentFont();
    TColor color_ = clWindow;
    TColor fixedColor_ = clBtnFace;

    int gridLineWidth_ = 1;
    bool ownCellFrame_ = false;
    bool defaultDrawing_ = true;
    int curCol_ = 1;
    int curRow_ = 1;
    int anchorCol_ = 1;
    int anchorRow_ = 1;
    int topRow_ = 1;
    int leftCol_ = 1;
    Grids::TGridOptions options_{Grids::goFixedVertLine, Grids::goFixedHorzLine, Grids::goVertLine,
                                 Grids::goHorzLine, Grids::goRangeSelect};
    Grids::TScrollStyle scrollBars_ = Grids::ssBoth;
    TBiDiMode biDiMode_ = bdLeftToRight;
    QScrollBar* vbar_ = nullptr;  // children of the grid (Qt ownership)
    QScrollBar* hbar_ = nullptr;
    bool vbarShown_ = false;
    bool hbarShown_ = false;
    bool syncingBars_ = false;
    bool freeingScheduled_ = false;
    bool scrollBarsDirty_ = true;
    bool vbarForced_ = false;  // shown by ShowScrollBar whether needed or not
    bool hbarForced_ = false;
    bool vbarEnabled_ = true;
    bool hbarEnabled_ = true;
    bool vbarNeeded_ = false;
    bool hbarNeeded_ = false;
    TCanvas* canvas_ = nullptr;
    bool showHint_ = false;
    TRect paintRect_;
    QPointer<TInplaceEdit> inplace_;  // a child of the grid (Qt ownership)
    bool editorMode_ = false;
    // The storage cell the shown editor edits (-1: none).
    int inplaceRealCol_ = -1;
    int inplaceRealRow_ = -1;
    // Scroll positions: the position last put on each bar by the grid, and bars with their own thumb.
    void scrollDispatch(TScrollBarKind Bar, int Code, int Pos);
    void syncBar(TScrollBarKind Bar);
    void setupBar(QScrollBar* Bar, TScrollBarKind Kind);
    void scrollStep(bool rows, int Code, int Pos);
    std::int64_t scrollSpan(bool rows) const;
    int syncedPos_[2] = {-1, -1};
    TScrollInfo ownInfo_[2];
    bool ownThumb_[2] = {false, false};
    QPointer<QWidget> scrollHint_;

    // ---- Sizing columns and rows by dragging their edges (StringGrid_sizing.cpp) --------------------------
    // With goColSizing a left press within SizingZone pixels of a column's trailing edge in the fixed rows
    // starts sizing that column (gsColSizing); with goRowSizing a press on a row's bottom edge in the fixed
    // columns sizes that row (gsRowSizing). CalcSizingState decides, so a descendant may veto. While sizing, a
    // dotted line follows the pointer; the left release gives the column (row) the size the line shows, never
    // below MinSizingSize, then runs ColWidthsChanged (RowHeightsChanged) once, still in the sizing state.
    // Escape, losing the focus or the window, hiding, or CancelSizing end it without a change. Right-to-left
    // grids size the mirrored edges. One press costs O(columns or rows in view).
public:
    static constexpr int SizingZone = 3;
    static constexpr int MinSizingSize = 4;
    // On an edge a press could size (geometry and options only: no veto asked).
    bool IsOnSizingEdge(int X, int Y) const;
    // The sizing a press at (X, Y) would start (CalcSizingState asked), or the one under way.
    Grids::TGridState SizingStateAt(int X, int Y);
    // The displayed column or row being sized (-1 when none) and the size a release at (X, Y) would give it.
    int SizingIndex() const { return sizingIndex_; }
    int SizingSizeAt(int X, int Y) const;
    // Ends a sizing under way without a change (nothing when none is).
    void CancelSizing();
    // The dotted sizing line across the cell area at client X (Y); drawing the same line again removes it.
    // Painted over the cells at the end of each paint.
    virtual void DrawColSizingLine(int X);
    virtual void DrawRowSizingLine(int Y);
    const std::vector<int>& SizingLinesCol() const { return sizingLinesCol_; }
    const std::vector<int>& SizingLinesRow() const { return sizingLinesRow_; }

protected:
    // The class library's sizing computation for a press at client (X, Y): State gsColSizing or
    // gsRowSizing with the displayed Index, the line's client position SizingPos and SizingOfs = SizingPos - X;
    // else gsNormal and Index -1.
    virtual void CalcSizingState(int X, int Y, Grids::TGridState& State, int& Index, int& SizingPos, int& SizingOfs);
    // A sizing ended without a change (after the line is gone and the state is normal again).
    virtual void SizingCancelled() {}
    // The cursor step after each mouse move: the split cursors over sizing edges and while sizing.
    virtual void WMSetCursor(int X, int Y);

private:
    // The press, move and release steps' share; true when the event belonged to the sizing.
    bool sizingMouseDown(TMouseButton Button, int X, int Y);
    bool sizingMouseMove(int X, int Y);
    bool sizingMouseUp(TMouseButton Button, int X, int Y);
    // Escape cancels; focus, window or visibility lost cancels. True when the event was used up.
    bool sizingEvent(QEvent* e);
    void paintSizingLines();
    // The layout pixel of a client X, and the layout line position for a pointer at (X, Y) while sizing.
    int layoutX(int X) const { return UseRightToLeftAlignment() ? width() - 1 - X : X; }
    int sizingLineAt(int X, int Y) const;
    void showSizingLine(int Pos);
    int sizingIndex_ = -1;
    int sizingOfs_ = 0;   // layout line position minus the layout pointer position
    int sizingLine_ = 0;  // layout position of the line on show
    bool sizingCursor_ = false;
    std::vector<int> sizingLinesCol_;
    std::vector<int> sizingLinesRow_;
    // ---- end of sizing columns and rows ----
    // ---- The order of a double click (platform/StringGrid_clicks.cpp) ----
    // The steps see a double click as press, release, double click, release. A press that makes a double
    // click (flagged so by Qt, or a second press close enough in time and place) is held back; the double
    // click that follows at once stands for it, anything else delivers it first.
    struct TClickOrder {
        bool held = false;
        TMouseButton heldButton = mbLeft;
        Qt::KeyboardModifiers heldShift;
        QPoint heldAt;
        Qt::MouseButton lastButton = Qt::NoButton;  // the last press's button, none after a double click
        quint64 lastTime = 0;
        QPoint lastAt;
    };
    // True when the press is held back (or dropped) instead of delivered now.
    bool holdPress(QMouseEvent* e);
    void deliverHeldPress();
    TClickOrder clicks_;
    // ---- end of the order of a double click ----
};
