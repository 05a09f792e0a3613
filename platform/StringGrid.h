// The class library's string grid: a cell store (a text and one owned object per cell) and the grid widget
// over it (dimensions, fixed cells, sizes, current cell and selection, scrolling, hit testing and a default
// painting of the visible cells). Hidden rows and columns stay in the store: hiding flips a flag.
//
// Index spaces: a storage (real) row or column counts hidden ones too; a displayed one does not.
// Cells/Objects take a storage column and a displayed row (the library grid's view of its cells); the
// Storage* accessors take a storage row. ColCount, RowCount, Col, Row, TopRow, LeftCol, sizes, CellRect and
// MouseToCell are displayed indexes.
//
// Invariants of the store:
// - rows_ holds exactly StorageRowCount() entries, in real row order; rowMap_ has the same count and holds
//   each row's hidden flag and height. An entry is null for a row that was never written (it reads as empty
//   texts without objects); otherwise it is one block of StorageColCount() texts.
// - Storage columns are the mapped ones (colMap_: shown and hidden, each with its width) followed by
//   StorageExtraCols() columns that are never displayed. ColCount() == colMap_.ShownCount().
// - Every allocated row has width() == StorageColCount(); a column change rebuilds every allocated row.
// - A plain text cell is one QString inside its row block (implicitly shared, no heap object of its own);
//   objects live in a per-row slot array that exists only once a cell of that row holds one.
// - Cells outside the storage live in overflow_ (sparse, keyed by storage row) and move into the dense rows
//   when the grid grows over them; shrinking a count discards every cell beyond the new count.
// - objectCount_ counts every object in rows_ and overflow_, so an edit can skip the object walk when 0.
// - Row pointers sit in an array with spare room at both ends: inserting or deleting rows moves only the
//   pointers on the shorter side (O(1) amortized at the top or the bottom, O(min(i, RowCount - i)) inside),
//   never cell data. Hiding and showing rows or columns never moves cells. With objects in the grid, an
//   edit also walks the rows after it to report the objects' new displayed positions (-1 while hidden).
// - Painting, hit testing and scrolling cost O(visible cells + log rows): positions come from the index
//   maps' prefix sums, never from a walk over the rows.
#pragma once

#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/GridIndexMap.h"
#include "platform/GridTypes.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

class QScrollBar;

// The base of every object a cell's object slot can own (the base grid keeps its cell properties there).
class TCellObject {
public:
    TCellObject() = default;
    TCellObject(const TCellObject&) = delete;
    TCellObject& operator=(const TCellObject&) = delete;
    virtual ~TCellObject() = default;
};

// A rectangle of cells; Right and Bottom are the last column and row inside it.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TGridRect&) const = default;
};

// Raised by the store for a negative cell index, a count out of range or a bad structural edit.
class EStringGridError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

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

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
// The two window scroll bars of a control.
enum TScrollBarKind : std::uint8_t { sbHorizontal, sbVertical };

using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TDrawCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;

class TStringGrid : public TControlT<QWidget> {
public:
    // Upper bounds that keep an absurd count from exhausting memory; far beyond any real table.
    static constexpr int MaxRowCount = 1 << 26;
    static constexpr int MaxStorageColCount = 1 << 20;

    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    // ---- Dimensions -------------------------------------------------------------------------------------
    // Displayed columns and rows. Growing adds shown columns or rows at the end of the storage and keeps
    // every cell; shrinking discards the shown ones beyond the new count with their cells (hidden ones stay).
    int ColCount() const { return colMap_.ShownCount(); }
    void SetColCount(int Value);
    int RowCount() const { return rowMap_.ShownCount(); }
    void SetRowCount(int Value);
    // Fixed columns and rows stay below the counts: a smaller count lowers them.
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int Value);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int Value);
    // Storage columns kept after the mapped ones; they are never displayed.
    int StorageExtraCols() const { return extraCols_; }
    void SetStorageExtraCols(int Value);
    int StorageColCount() const { return colMap_.Count() + extraCols_; }
    // Every stored row, hidden ones included.
    int StorageRowCount() const { return static_cast<int>(rows_.size()); }

    // ---- Hidden rows and columns (storage indexes) -------------------------------------------------------
    // Hiding keeps cells, objects and sizes where they are; the counts, the view and the maps follow.
    // The setters return whether anything changed; out-of-range indexes change nothing. A change calls
    // SizeChanged with the old displayed counts.
    bool RowHidden(int ARow) const { return rowMap_.IsHidden(ARow); }
    bool SetRowHidden(int ARow, bool Hidden);
    // A range or a list at once (one size step, one pass over the maps); returns how many changed.
    int SetRowsHidden(int FromRow, int ToRow, bool Hidden);
    int SetRowListHidden(const std::vector<int>& Rows, bool Hidden);
    int HiddenRowCount() const { return rowMap_.HiddenCount(); }
    bool ColHidden(int ACol) const { return colMap_.IsHidden(ACol); }
    // The last shown column is never hidden.
    bool SetColHidden(int ACol, bool Hidden);
    int HiddenColCount() const { return colMap_.HiddenCount(); }
    // Display <-> storage maps: a negative index gives -1; a hidden storage row or column gives the
    // displayed index of the next shown one; indexes past the end continue past the end.
    int RealRowOf(int ADisplRow) const { return rowMap_.HiddenCount() ? rowMap_.Select(ADisplRow) : (ADisplRow < 0 ? -1 : ADisplRow); }
    int DisplRowOf(int ARealRow) const { return rowMap_.HiddenCount() ? rowMap_.Rank(ARealRow) : (ARealRow < 0 ? -1 : ARealRow); }
    int RealColOf(int ADisplCol) const { return colMap_.Select(ADisplCol); }
    int DisplColOf(int ARealCol) const;
    // A small number per storage row for a descendant's bookkeeping; it travels with its row (0 = none).
    std::uint16_t StorageRowTag(int ARow) const { return rowMap_.Tag(ARow); }
    void SetStorageRowTag(int ARow, std::uint16_t Value) { rowMap_.SetTag(ARow, Value); }
    bool HasStorageRowTags() const { return rowMap_.HasTags(); }
    // The first shown storage row at or after ARow (StorageRowCount() when none).
    int NextShownRow(int ARow) const { return rowMap_.NextShown(ARow); }

    // The control's font and colours (the defaults a descendant gives its cells).
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& Value);
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor Value);

    // ---- Cells ----------------------------------------------------------------------------------------
    // Raw cells by storage column and displayed row. Cells beyond the counts are kept and show once the
    // grid grows over them; a negative index raises EStringGridError.
    QString Cells(int ACol, int ARow) const { return StorageCells(ACol, RealRowOf(ARow)); }
    void SetCells(int ACol, int ARow, const QString& Value) { SetStorageCells(ACol, RealRowOf(ARow), Value); }
    // The object in a cell's slot (owned by the grid), or null.
    TCellObject* Objects(int ACol, int ARow) const { return StorageObjects(ACol, RealRowOf(ARow)); }
    // Stores Obj in the slot, freeing the object that was there.
    void SetObjects(int ACol, int ARow, std::unique_ptr<TCellObject> Obj)
    {
        SetStorageObjects(ACol, RealRowOf(ARow), std::move(Obj));
    }
    // Takes the object out of the slot; the caller owns it.
    std::unique_ptr<TCellObject> TakeObject(int ACol, int ARow) { return TakeStorageObject(ACol, RealRowOf(ARow)); }

    // The stored text without a copy, for bulk readers (sorting keys, export, search); the reference is valid
    // until the grid changes.
    const QString& CellRef(int ACol, int ARow) const { return StorageCellRef(ACol, RealRowOf(ARow)); }
    const QString& StorageCellRef(int ACol, int ARow) const
    {
        if (ACol >= 0 && ARow >= 0 && ARow < StorageRowCount() && ACol < StorageColCount()) {
            const TRowData* row = rows_[static_cast<std::size_t>(ARow)].get();
            return row ? rowCell(row, ACol) : emptyText();
        }
        return overflowTextRef(ACol, ARow);
    }

    // The same by storage row (hidden rows included).
    QString StorageCells(int ACol, int ARow) const
    {
        if (ACol >= 0 && ARow >= 0 && ARow < StorageRowCount() && ACol < StorageColCount()) {
            const TRowData* row = rows_[static_cast<std::size_t>(ARow)].get();
            return row ? rowCell(row, ACol) : QString();
        }
        return overflowText(ACol, ARow);
    }
    void SetStorageCells(int ACol, int ARow, const QString& Value);
    TCellObject* StorageObjects(int ACol, int ARow) const
    {
        if (ACol >= 0 && ARow >= 0 && ARow < StorageRowCount() && ACol < StorageColCount()) {
            const TRowData* row = rows_[static_cast<std::size_t>(ARow)].get();
            return row ? rowObject(row, ACol) : nullptr;
        }
        return overflowObject(ACol, ARow);
    }
    void SetStorageObjects(int ACol, int ARow, std::unique_ptr<TCellObject> Obj);
    std::unique_ptr<TCellObject> TakeStorageObject(int ACol, int ARow);

    // True while any cell holds an object.
    bool HasObjects() const { return objectCount_ > 0; }
    int ObjectCount() const { return static_cast<int>(objectCount_); }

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
    // Moves one displayed row or one storage column; the ones between shift by one. Both must exist.
    virtual void MoveRow(int FromIndex, int ToIndex);
    virtual void MoveColumn(int FromIndex, int ToIndex);
    // Empties the texts and frees the objects of a rectangle (storage columns, displayed rows; clipped).
    void ClearCells(const TGridRect& R);

    // Calls Fn(ACol, ARow, Obj) for every object whose displayed row lies in FromRow..ToRow (beyond-count
    // cells too); objects of hidden rows are skipped.
    template <class F>
    void ForEachObject(int FromRow, int ToRow, F&& Fn) const;

    // ---- Sizes ----------------------------------------------------------------------------------------
    // Setting a default size gives every row (column) that size. Out-of-range indexes read 0 and are
    // ignored on write; negative sizes are taken as 0. A hidden row or column keeps its size.
    int DefaultRowHeight() const { return rowMap_.DefaultSize(); }
    void SetDefaultRowHeight(int Value);
    int DefaultColWidth() const { return colMap_.DefaultSize(); }
    void SetDefaultColWidth(int Value);
    int RowHeights(int ARow) const { return rowMap_.Size(RealRowOf(ARow)); }
    void SetRowHeights(int ARow, int Value);
    int ColWidths(int ACol) const { return colMap_.Size(RealColOf(ACol)); }
    void SetColWidths(int ACol, int Value);
    // The same by storage index.
    int StorageRowHeights(int ARow) const { return rowMap_.Size(ARow); }
    void SetStorageRowHeights(int ARow, int Value);
    int StorageColWidths(int ACol) const { return colMap_.Size(ACol); }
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

    // ---- Geometry and repainting ------------------------------------------------------------------------
    // A displayed cell's rectangle in client coordinates, clipped to the cell area; empty when the cell
    // lies outside the view (scrolled out, beyond the client area or beyond the counts).
    TRect CellRect(int ACol, int ARow) const;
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

    TSelectCellEvent OnSelectCell;
    TDrawCellEvent OnDrawCell;
    TNotifyEvent OnTopLeftChanged;

protected:
    // Steps a descendant overrides; the store calls them after the change.
    virtual void SizeChanged(int OldColCount, int OldRowCount);
    virtual void ColumnMoved(int FromIndex, int ToIndex);
    virtual void RowMoved(int FromIndex, int ToIndex);
    // An object entered a slot / is about to leave one (freed or taken). Not called from the destructor.
    virtual void ObjectStored(TCellObject* Obj, int ACol, int ARow);
    virtual void ObjectReleased(TCellObject* Obj);
    // An object's cell changed through a structural edit or hiding (it is now at ACol and displayed row
    // ARow; ARow is -1 while its row is hidden).
    virtual void ObjectMoved(TCellObject* Obj, int ACol, int ARow);

    // View steps.
    // Paints the visible cells that meet the dirty rectangle through DrawCell, with grid lines and the
    // focus frame; only called while Canvas() is set.
    virtual void Paint();
    // Paints one displayed cell; by default its background was filled and this draws the text, then fires
    // OnDrawCell.
    virtual void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState);
    // May the cell become current? Fires OnSelectCell.
    virtual bool SelectCell(int ACol, int ARow);
    virtual void TopLeftChanged();
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    // Input steps (Qt key codes, client coordinates).
    virtual void MouseDown(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void KeyDown(int& Key, Qt::KeyboardModifiers Shift);

    // Qt plumbing: every handler catches what a step raises, so nothing escapes into the event loop.
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    Grids::TGridState gridState_ = Grids::gsNormal;

private:
    struct TRowData;
    struct RowDeleter {
        void operator()(TRowData* row) const noexcept;
    };
    using RowPtr = std::unique_ptr<TRowData, RowDeleter>;
    // Row pointers with spare room before the first and after the last; unused slots are always null.
    class TRowArray {
    public:
        std::size_t size() const { return size_; }
        RowPtr& operator[](std::size_t i) { return data_[head_ + i]; }
        const RowPtr& operator[](std::size_t i) const { return data_[head_ + i]; }
        RowPtr* begin() { return data_.get() + head_; }
        RowPtr* end() { return begin() + size_; }
        // n empty rows before row at (at == size() appends).
        void insert(std::size_t at, std::size_t n);
        // Frees rows at .. at + n - 1.
        void erase(std::size_t at, std::size_t n);
        void resize(std::size_t n);

    private:
        void regrow(std::size_t newSize, std::size_t at, std::size_t gap);
        std::unique_ptr<RowPtr[]> data_;
        std::size_t cap_ = 0;
        std::size_t head_ = 0;
        std::size_t size_ = 0;
    };
    struct TOverflowCell {
        QString text;
        std::unique_ptr<TCellObject> obj;
    };
    using OverflowMap = std::map<std::pair<int, int>, TOverflowCell>;  // key (storage row, column)

    static const QString& rowCell(const TRowData* row, int col);
    static TCellObject* rowObject(const TRowData* row, int col);
    TCellObject* overflowObject(int col, int row) const;
    static RowPtr makeRow(int width);
    TRowData& denseRow(int row);
    QString overflowText(int col, int row) const;
    const QString& overflowTextRef(int col, int row) const;
    static const QString& emptyText();
    void checkIndex(int col, int row) const;
    // The displayed row of a storage row (-1 while hidden; past the storage, continued past the end).
    int displayedRowOf(int row) const;
    // Rebuilds every allocated row: new column i takes old column from[i] (-1: a new empty column).
    void remapColumns(const std::vector<int>& from);
    void setStorageWidth(int oldWidth);
    void appendRows(int count);
    // Deletes the shown storage rows of From..To (hidden ones stay), objects freed.
    void eraseShownRows(int From, int To);
    void absorbOverflow(int fromRow);
    void dropOverflowIf(bool (*beyond)(int col, int row, int limit), int limit);
    template <class Map>
    void remapOverflow(int fromRow, Map&& map);
    void releaseObject(std::unique_ptr<TCellObject>& slot, TRowData* row);
    void releaseRowObjects(TRowData& row, int fromCol);
    // Reports the displayed positions of the objects in storage rows fromRow..toRow, columns fromCol..toCol.
    void noteObjectsMoved(int fromRow, int toRow, int fromCol, int toCol);
    template <class F>
    void forEachRowObject(const TRowData& row, F&& fn) const;
    void rowsHiddenChanged(int oldRowCount, int firstRow);
    // After any change of the counts: the view is kept inside the grid, the scroll bars follow, repaint.
    void countsChanged();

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

    TRowArray rows_;
    OverflowMap overflow_;
    TRowIndexMap rowMap_{24};
    TColumnIndexMap colMap_{64};
    int extraCols_ = 0;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    long long objectCount_ = 0;
    TFont font_;
    TColor color_ = clWindow;
    TColor fixedColor_ = clBtnFace;
    bool destroying_ = false;

    int gridLineWidth_ = 1;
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
    QScrollBar* vbar_ = nullptr;  // children of the grid (Qt ownership)
    QScrollBar* hbar_ = nullptr;
    bool vbarShown_ = false;
    bool hbarShown_ = false;
    bool syncingBars_ = false;
    bool scrollBarsDirty_ = true;
    bool vbarForced_ = false;  // shown by ShowScrollBar whether needed or not
    bool hbarForced_ = false;
    bool vbarEnabled_ = true;
    bool hbarEnabled_ = true;
    bool vbarNeeded_ = false;
    bool hbarNeeded_ = false;
    TCanvas* canvas_ = nullptr;
    TRect paintRect_;
};

// One row block: a header followed by width() QStrings in the same allocation.
struct TStringGrid::TRowData {
    int width = 0;
    int objectCount = 0;
    std::unique_ptr<std::unique_ptr<TCellObject>[]> objects;  // width() slots, null until a cell gets one
    QString* cells() noexcept;
    const QString* cells() const noexcept;
};

inline QString* TStringGrid::TRowData::cells() noexcept
{
    return std::launder(reinterpret_cast<QString*>(this + 1));
}

inline const QString* TStringGrid::TRowData::cells() const noexcept
{
    return std::launder(reinterpret_cast<const QString*>(this + 1));
}

inline const QString& TStringGrid::rowCell(const TRowData* row, int col)
{
    return row->cells()[col];
}

inline TCellObject* TStringGrid::rowObject(const TRowData* row, int col)
{
    return row->objects ? row->objects[static_cast<std::size_t>(col)].get() : nullptr;
}

template <class F>
void TStringGrid::forEachRowObject(const TRowData& row, F&& fn) const
{
    if (!row.objects) return;
    for (int c = 0; c < row.width; ++c)
        if (TCellObject* o = row.objects[static_cast<std::size_t>(c)].get()) fn(c, o);
}

template <class F>
void TStringGrid::ForEachObject(int FromRow, int ToRow, F&& Fn) const
{
    if (objectCount_ == 0) return;
    if (FromRow < 0) FromRow = 0;
    if (ToRow < FromRow) return;
    const int storage = StorageRowCount();
    // Shown rows from the first one at or after FromRow, counting displayed positions on the way.
    int d = FromRow;
    for (int r = rowMap_.NextShown(RealRowOf(std::min(FromRow, RowCount()))); r < storage && d <= ToRow;
         r = rowMap_.NextShown(r + 1), ++d) {
        const TRowData* row = rows_[static_cast<std::size_t>(r)].get();
        if (row && row->objectCount > 0) forEachRowObject(*row, [&](int c, TCellObject* o) { Fn(c, d, o); });
    }
    // Cells beyond the storage: displayed row = storage row - hidden rows.
    const int hidden = rowMap_.HiddenCount();
    const long long fromKey = static_cast<long long>(FromRow) + hidden;
    if (fromKey > INT32_MAX) return;
    for (auto it = overflow_.lower_bound({static_cast<int>(std::max<long long>(fromKey, storage)), 0});
         it != overflow_.end() && it->first.first - hidden <= ToRow; ++it)
        if (it->second.obj) Fn(it->first.second, it->first.first - hidden, it->second.obj.get());
}
