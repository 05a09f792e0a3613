// The string grid's cell store: a text and one owned object per cell, the row and column counts, hidden
// rows and columns, and row heights and column widths. A plain class (no widget, no application object),
// so sorting, export, undo, fuzz targets and benchmarks can use it alone; the string-grid widget owns one.
//
// Index spaces: a storage (real) row or column counts hidden ones too; a displayed one does not.
// Cells/Objects take a storage column and a displayed row (the library grid's view of its cells); the
// Storage* accessors take a storage row. ColCount, RowCount and the displayed sizes are displayed indexes.
//
// Invariants:
// - rows_ holds exactly StorageRowCount() entries, in real row order; rowMap_ has the same count and holds
//   each row's hidden flag, height and tag. An entry is null for a row that was never written (it reads as
//   empty texts without objects); otherwise it is one block of StorageColCount() texts.
// - Storage columns are the mapped ones (colMap_: shown and hidden, each with its width) followed by
//   StorageExtraCols() columns that are never displayed. ColCount() == colMap_.ShownCount().
// - Every allocated row has width == StorageColCount(); a column change rebuilds every allocated row.
// - A plain text cell is one TCellText inside its row block: a short text in place (no heap string of its
//   own), any other an implicitly shared QString. Readers get a view (CellRef, valid until the store
//   changes) or a deep copy (Cells), never a QString that refers into a block. Objects live in a per-row
//   slot array that exists only once a cell of that row holds one.
// - Cells outside the storage live in overflow_ (sparse, keyed by storage row) and move into the dense rows
//   when the grid grows over them; shrinking a count discards every cell beyond the new count.
// - objectCount_ counts every object in rows_ and overflow_, so an edit can skip object work when 0.
// - Every stored object knows where it is: its row block (or, beyond the storage, its storage row) and its
//   storage column. A row block that holds (or held) objects is marked in the row array and knows its place
//   there; the array rewrites the places of the marked entries it moves to another place (a mark is a bit of
//   the entry, so no other block is touched), so an object's displayed row is found in O(log rows) when
//   asked, without any walk over the rows after an edit.
// - Row pointers sit in blocks of rings (TRowArray) with spare room at both ends: inserting or deleting a
//   few rows moves at most half a block's pointers and a few per block on the shorter side, O(sqrt rows) for
//   one row, O(1) amortized at either end; never cell data. Hiding and showing rows or
//   columns never moves cells.
// - With ReportsObjectMoves() (off unless the owner asks for it), an edit also walks the rows after it to
//   report the objects' new displayed positions (-1 while hidden) through the events.
// - With DefersFreeing() (off unless the owner asks for it), the blocks of removed rows are kept aside, their
//   objects released at once, and freed by FreeRemovedRows, by the store's destructor, or by the edit that
//   makes them more than max(StorageRowCount(), PendingFloor) blocks: freeing the texts of many removed rows
//   costs more than the removal itself, and an owner with an event loop spreads it over later turns.
// - Row blocks come from the store's own pool (TGridRowPool), blocks of one width cut from shared chunks, so
//   that filling many rows does not allocate once per row; the pool outlives every block.
#pragma once

#include "platform/GridCellText.h"
#include "platform/GridIndexMap.h"
#include "platform/GridRowPool.h"
#include "platform/Property.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

class TGridCellStore;
struct TGridStoreRow;

// The base of every object a cell's object slot can own (the base grid keeps its cell properties there).
class TCellObject {
public:
    TCellObject() = default;
    TCellObject(const TCellObject&) = delete;
    TCellObject& operator=(const TCellObject&) = delete;
    virtual ~TCellObject() = default;

private:
    friend class TGridCellStore;
    // Where the store holding it keeps it (store_ null while no store holds it).
    const TGridCellStore* store_ = nullptr;
    TGridStoreRow* storeRow_ = nullptr;  // its row block, or null beyond the storage
    int storeCol_ = -1;
    int overflowRow_ = -1;  // the storage row while beyond the storage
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
    // The grid's fixed texts, raised from one place each.
    [[noreturn]] static void RaiseIndex() { throw EStringGridError("Cell index out of range"); }
    [[noreturn]] static void RaiseSize() { throw EStringGridError("Grid size out of range"); }
    [[noreturn]] static void RaiseFixedCols() { throw EStringGridError("Fixed column count out of range"); }
    [[noreturn]] static void RaiseFixedRows() { throw EStringGridError("Fixed row count out of range"); }
};

// One row block of the store: a header followed by width cell texts in the same allocation. Only the store
// creates and reads them; it is named here because a cell object refers to its block.
struct TGridStoreRow {
    int width = 0;
    int objectCount = 0;
    std::size_t slot = 0;  // its place in the row array (block number and place in it), kept while marked
    std::unique_ptr<std::unique_ptr<TCellObject>[]> objects;  // width slots, null until a cell gets one
    TCellText* cells() noexcept { return std::launder(reinterpret_cast<TCellText*>(this + 1)); }
    const TCellText* cells() const noexcept { return std::launder(reinterpret_cast<const TCellText*>(this + 1)); }
};

class TGridCellStore {
public:
    // Upper bounds that keep an absurd count from exhausting memory; far beyond any real table.
    static constexpr int MaxRowCount = 1 << 26;
    static constexpr int MaxStorageColCount = 1 << 20;

    // What the store tells its owner. ObjectStored and ObjectReleased come with every object that enters or
    // leaves a slot (not from the destructor); ObjectMoved only while ReportsObjectMoves() is on.
    class TEvents {
    public:
        virtual void ObjectStored(TCellObject* Obj, int ACol, int ARow) = 0;
        virtual void ObjectReleased(TCellObject* Obj) = 0;
        virtual void ObjectMoved(TCellObject* Obj, int ACol, int ARow) = 0;

    protected:
        ~TEvents() = default;
    };

    // The library grid's start: 5 x 5 cells, rows 24 and columns 64 pixels.
    TGridCellStore();
    ~TGridCellStore();
    TGridCellStore(const TGridCellStore&) = delete;
    TGridCellStore& operator=(const TGridCellStore&) = delete;

    void SetEvents(TEvents* Events) { events_ = Events; }
    PROPERTY(bool, ReportsObjectMoves, reportMoves_)
    // Removed rows' blocks kept aside (see the invariants); turning it off frees those kept so far.
    bool DefersFreeing() const { return sink_ != nullptr; }
    void SetDefersFreeing(bool Value);
    int PendingFreeRows() const { return static_cast<int>(removed_.size()); }
    // Frees up to MaxRows of the blocks kept aside; returns how many are left.
    int FreeRemovedRows(int MaxRows);
    static constexpr int PendingFloor = 1 << 16;

    // ---- Counts ---------------------------------------------------------------------------------------
    // Displayed columns and rows. Growing adds shown columns or rows at the end of the storage and keeps
    // every cell; shrinking discards the shown ones beyond the new count with their cells (hidden ones stay).
    int ColCount() const { return colMap_.ShownCount(); }
    void SetColCount(int Value);
    int RowCount() const { return rowMap_.ShownCount(); }
    void SetRowCount(int Value);
    int StorageExtraCols() const { return extraCols_; }
    void SetStorageExtraCols(int Value);
    int StorageColCount() const { return colMap_.Count() + extraCols_; }
    int StorageRowCount() const { return static_cast<int>(rows_.size()); }

    // ---- Hidden rows and columns (storage indexes) ---------------------------------------------------
    // The setters return whether (or how many) changed; out-of-range indexes change nothing.
    bool RowHidden(int ARow) const { return rowMap_.IsHidden(ARow); }
    bool SetRowHidden(int ARow, bool Hidden);
    int SetRowsHidden(int FromRow, int ToRow, bool Hidden);
    int SetRowListHidden(const std::vector<int>& Rows, bool Hidden);
    int HiddenRowCount() const { return rowMap_.HiddenCount(); }
    bool ColHidden(int ACol) const { return colMap_.IsHidden(ACol); }
    // The last shown column is never hidden.
    bool SetColHidden(int ACol, bool Hidden);
    int HiddenColCount() const { return colMap_.HiddenCount(); }
    // Display <-> storage maps: a negative index gives -1; a hidden storage row or column gives the
    // displayed index of the next shown one; indexes past the end continue past the end.
    int RealRowOf(int ADisplRow) const
    {
        return rowMap_.HiddenCount() ? rowMap_.Select(ADisplRow) : (ADisplRow < 0 ? -1 : ADisplRow);
    }
    int DisplRowOf(int ARealRow) const
    {
        return rowMap_.HiddenCount() ? rowMap_.Rank(ARealRow) : (ARealRow < 0 ? -1 : ARealRow);
    }
    int RealColOf(int ADisplCol) const { return colMap_.Select(ADisplCol); }
    int DisplColOf(int ARealCol) const { return colMap_.Rank(ARealCol); }
    std::uint16_t StorageRowTag(int ARow) const { return rowMap_.Tag(ARow); }
    void SetStorageRowTag(int ARow, std::uint16_t Value) { rowMap_.SetTag(ARow, Value); }
    bool HasStorageRowTags() const { return rowMap_.HasTags(); }
    int NextShownRow(int ARow) const { return rowMap_.NextShown(ARow); }

    // ---- Cells ----------------------------------------------------------------------------------------
    // Raw cells by storage column and displayed row. Cells beyond the counts are kept and show once the
    // grid grows over them; a negative index raises EStringGridError.
    QString Cells(int ACol, int ARow) const { return StorageCells(ACol, RealRowOf(ARow)); }
    void SetCells(int ACol, int ARow, const QString& Value) { SetStorageCells(ACol, RealRowOf(ARow), Value); }
    TCellObject* Objects(int ACol, int ARow) const { return StorageObjects(ACol, RealRowOf(ARow)); }
    void SetObjects(int ACol, int ARow, std::unique_ptr<TCellObject> Obj)
    {
        SetStorageObjects(ACol, RealRowOf(ARow), std::move(Obj));
    }
    std::unique_ptr<TCellObject> TakeObject(int ACol, int ARow) { return TakeStorageObject(ACol, RealRowOf(ARow)); }
    // The stored text without a copy; the view is valid until the store changes (copy it with toString()
    // to keep it).
    QStringView CellRef(int ACol, int ARow) const { return StorageCellRef(ACol, RealRowOf(ARow)); }
    QStringView StorageCellRef(int ACol, int ARow) const
    {
        if (ACol >= 0 && ARow >= 0 && ARow < StorageRowCount() && ACol < StorageColCount()) {
            const TGridStoreRow* row = rows_[static_cast<std::size_t>(ARow)];
            return row ? row->cells()[ACol].view() : QStringView();
        }
        return overflowTextRef(ACol, ARow);
    }
    // Asks the processor for the block of a displayed row and the cell ACol in it, ahead of a read: a walk
    // over many rows whose blocks lie scattered (as sorts leave them) otherwise waits on a cache miss per row.
    // Such a walk asks PrefetchAhead rows before it reads them.
    static constexpr int PrefetchAhead = 16;
    void PrefetchCell(int ACol, int ARow) const
    {
        const int real = RealRowOf(ARow);
        if (real < 0 || real >= StorageRowCount() || ACol < 0 || ACol >= StorageColCount()) return;
        const TGridStoreRow* row = rows_[static_cast<std::size_t>(real)];
        if (!row) return;
        __builtin_prefetch(row);
        __builtin_prefetch(row->cells() + ACol);
    }
    // The stored text of a cell without an object, without a copy (valid until the store changes); false
    // for a cell that holds an object or lies beyond the storage.
    bool PlainCellRef(int ACol, int ARow, QStringView& Text) const
    {
        const int real = RealRowOf(ARow);
        if (ACol < 0 || real < 0 || real >= StorageRowCount() || ACol >= StorageColCount()) return false;
        const TGridStoreRow* row = rows_[static_cast<std::size_t>(real)];
        if (!row) {
            Text = QStringView();
            return true;
        }
        if (row->objects && row->objects[static_cast<std::size_t>(ACol)]) return false;
        Text = row->cells()[ACol].view();
        return true;
    }
    QString StorageCells(int ACol, int ARow) const
    {
        if (ACol >= 0 && ARow >= 0 && ARow < StorageRowCount() && ACol < StorageColCount()) {
            const TGridStoreRow* row = rows_[static_cast<std::size_t>(ARow)];
            return row ? row->cells()[ACol].toString() : QString();
        }
        return overflowTextRef(ACol, ARow);
    }
    void SetStorageCells(int ACol, int ARow, const QString& Value);
    TCellObject* StorageObjects(int ACol, int ARow) const
    {
        if (ACol >= 0 && ARow >= 0 && ARow < StorageRowCount() && ACol < StorageColCount()) {
            const TGridStoreRow* row = rows_[static_cast<std::size_t>(ARow)];
            return row && row->objects ? row->objects[static_cast<std::size_t>(ACol)].get() : nullptr;
        }
        return overflowObject(ACol, ARow);
    }
    // Stores Obj in the slot, freeing the object that was there.
    void SetStorageObjects(int ACol, int ARow, std::unique_ptr<TCellObject> Obj);
    // Takes the object out of the slot; the caller owns it.
    std::unique_ptr<TCellObject> TakeStorageObject(int ACol, int ARow);
    bool HasObjects() const { return objectCount_ > 0; }
    // Grows whenever a stored text may have changed or moved to another storage row or column (writes,
    // clears, structural edits); caches of values read from the texts compare it.
    std::uint64_t TextGeneration() const { return textGeneration_; }
    int ObjectCount() const { return static_cast<int>(objectCount_); }
    // Where a stored object is now: its storage column and displayed row (-1 while its row is hidden).
    // False for an object this store does not hold.
    bool ObjectPosition(const TCellObject* Obj, int& ACol, int& ARow) const;

    // Structural edits: rows are displayed indexes, columns storage indexes; cells and objects travel with
    // their rows and columns. InsertRows: ARow in 0..RowCount() (new rows are shown; at RowCount() they go
    // after every stored row). DeleteRows: ARow in 0..RowCount()-1, ACount clamped to the rows left; hidden
    // rows among them stay. InsertCols/DeleteCols change ColCount() by the mapped columns they add or take
    // (StorageExtraCols() loses the extra ones a delete takes); ACol in 0..StorageColCount() (insert) or
    // 0..StorageColCount()-1 (delete), ACount clamped likewise. A negative count raises, 0 does nothing.
    void InsertRows(int ARow, int ACount);
    void DeleteRows(int ARow, int ACount);
    void InsertCols(int ACol, int ACount);
    void DeleteCols(int ACol, int ACount);
    // Deletes the listed displayed rows (ascending, distinct, each in 0..RowCount()-1, else it raises and
    // changes nothing) in one pass: the row pointers close up once over the shorter side of the first or
    // last listed row, the index map once over the blocks it touches; hidden rows between them stay.
    void DeleteRowList(const std::vector<int>& Rows);
    // Moves one displayed row or one storage column; the ones between shift by one. Both must exist.
    void MoveRow(int FromIndex, int ToIndex);
    void MoveColumn(int FromIndex, int ToIndex);
    // Exchanges two displayed rows (cells, objects, heights, tags) or the cells and objects of two storage
    // columns in every storage row, with their widths (a column's hidden flag stays with its place). Both
    // must exist; nothing between them moves.
    void SwapRows(int ARow1, int ARow2);
    void SwapCols(int ACol1, int ACol2);
    // Reorders the displayed rows FromRow .. FromRow + Order.size() - 1 in one pass: the row now at FromRow
    // + i is the one that was at FromRow + Order[i] (cells, objects, heights, tags). Order must be a
    // permutation of 0 .. size - 1 and the rows must exist, else it raises and changes nothing. Hidden rows
    // between them keep their storage places.
    void PermuteRows(int FromRow, const std::vector<int>& Order);
    // Empties the texts and frees the objects of a rectangle (storage columns, displayed rows; clipped).
    void ClearCells(const TGridRect& R);

    // Calls Fn(ACol, ARow, Obj) for every object whose displayed row lies in FromRow..ToRow (beyond-count
    // cells too); objects of hidden rows are skipped.
    template <class F>
    void ForEachObject(int FromRow, int ToRow, F&& Fn) const;

    // ---- Sizes ----------------------------------------------------------------------------------------
    // Setting a default size gives every row (column) that size. Out-of-range indexes read 0 and are
    // ignored on write; negative sizes are taken as 0. A hidden row or column keeps its size. The setters
    // return whether anything changed.
    int DefaultRowHeight() const { return rowMap_.DefaultSize(); }
    void SetDefaultRowHeight(int Value) { rowMap_.SetDefaultSize(Value); }
    int DefaultColWidth() const { return colMap_.DefaultSize(); }
    void SetDefaultColWidth(int Value) { colMap_.SetDefaultSize(Value); }
    int RowHeights(int ARow) const { return rowMap_.Size(RealRowOf(ARow)); }
    int ColWidths(int ACol) const { return colMap_.Size(RealColOf(ACol)); }
    int StorageRowHeights(int ARow) const { return rowMap_.Size(ARow); }
    bool SetStorageRowHeights(int ARow, int Value);
    int StorageColWidths(int ACol) const { return colMap_.Size(ACol); }
    bool SetStorageColWidths(int ACol, int Value);

    // The maps themselves, for the view's positions (offsets and hit tests).
    const TRowIndexMap& RowMap() const { return rowMap_; }
    const TColumnIndexMap& ColMap() const { return colMap_; }

private:
    struct RowDeleter {
        void operator()(TGridStoreRow* row) const noexcept;
    };
    using RowPtr = std::unique_ptr<TGridStoreRow, RowDeleter>;
    // Row pointers in blocks of kChunk entries (one smaller block while the rows fit in it), each block a ring
    // with its own start, so that an insert or a delete of a few rows moves at most half the pointers of its
    // own block and, in the others on the shorter side, only the few that pass from one block to the next:
    // O(kChunk + blocks) for one row, not O(rows). Spare room before the first row (pad_) and after the last keeps edits at the ends cheap. Every
    // unused entry is 0. The array owns the blocks it points to.
    // A marked entry (a row block that holds or held objects; bit 0 of the entry) has its place written into
    // the row block whenever its pointer changes place: the block's number and its place in that block. A
    // ring's turn leaves the places of the entries that stay in it as they are, so only moved entries are
    // rewritten.
    class TRowArray {
    public:
        TRowArray();
        ~TRowArray();
        TRowArray(const TRowArray&) = delete;
        TRowArray& operator=(const TRowArray&) = delete;
        std::size_t size() const { return size_; }
        // The block at i (null for a row never written).
        TGridStoreRow* operator[](std::size_t i) const { return rowOf(entry(pad_ + i)); }
        TGridStoreRow* get(std::size_t i) const { return rowOf(entry(pad_ + i)); }
        // Fills or replaces the pointer at i (the block replaced is freed; the mark and the place stay right).
        void set(std::size_t i, RowPtr Row);
        void reset(std::size_t i) { dispose(pad_ + i); }
        // Rows taken out go to Sink instead of being freed while it is set.
        void setSink(std::vector<RowPtr>* Sink) { sink_ = Sink; }
        // n empty rows before row at (at == size() appends).
        void insert(std::size_t at, std::size_t n);
        // Frees rows at .. at + n - 1.
        void erase(std::size_t at, std::size_t n);
        // Frees the listed rows (ascending, distinct, in range) and closes up the rest in one pass over the
        // rows after the first listed one or before the last, whichever are fewer.
        void eraseList(const std::vector<int>& At);
        void swapEntries(std::size_t a, std::size_t b);
        // Entry Slots[i] takes the entry that was at Slots[Src[i]] (Src a permutation of 0..Slots.size()-1).
        void permute(const std::vector<int>& Slots, const std::vector<int>& Src);
        void resize(std::size_t n);
        // Rows [first, last) rotated so that middle comes first.
        void rotate(std::size_t first, std::size_t middle, std::size_t last);
        // Moves the row at from to to (to's old row is freed; from becomes empty).
        void moveEntry(std::size_t to, std::size_t from);
        void mark(std::size_t i);
        // The index of a marked row block.
        std::size_t indexOf(const TGridStoreRow* Row) const;
        // Calls fn(i, row) for every allocated row; fn may replace row i (through set) as its last step.
        template <class F>
        void forEach(F&& fn) const
        {
            for (std::size_t i = 0; i < size_; ++i)
                if (TGridStoreRow* r = get(i)) fn(i, *r);
        }

    private:
        using Word = std::uintptr_t;  // a row pointer, bit 0 its mark
        static constexpr unsigned kShift = 11;
        static constexpr std::size_t kChunk = std::size_t{1} << kShift;
        static constexpr std::size_t kBase = std::size_t{1} << 30;  // chunkBase_ after a relayout
        struct Chunk {
            std::unique_ptr<Word[]> w;
            std::size_t head = 0;  // where the ring's first entry sits
        };
        static TGridStoreRow* rowOf(Word w) { return reinterpret_cast<TGridStoreRow*>(w & ~Word{1}); }
        // Entries by virtual index (pad_ + row index).
        const Word& entry(std::size_t v) const
        {
            const Chunk& c = chunks_[v >> kShift];
            return c.w[(c.head + v) & mask_];
        }
        Word& entry(std::size_t v)
        {
            Chunk& c = chunks_[v >> kShift];
            return c.w[(c.head + v) & mask_];
        }
        std::size_t capacity() const { return chunks_.size() * (mask_ + 1); }
        // Writes an entry, and its place into a marked row block.
        void put(std::size_t v, Word w)
        {
            entry(v) = w;
            if (w & 1) rowOf(w)->slot = placeOf(v);
        }
        std::size_t placeOf(std::size_t v) const
        {
            const std::size_t c = v >> kShift;
            return ((c + chunkBase_) << kShift) | ((chunks_[c].head + v) & mask_);
        }
        void dispose(std::size_t v);
        // Entries [a, b) move by d (within the blocks); the entries they leave become 0. The entries they land
        // on outside [a, b) must be 0.
        void shiftRange(std::size_t a, std::size_t b, std::ptrdiff_t d);
        // At least front unused entries before the first row and back after the last.
        void reserve(std::size_t front, std::size_t back);
        // One block of cap entries (a power of two, at most kChunk) with the rows from newPad on.
        void relayout(std::size_t newPad, std::size_t cap);
        // Drops blocks that hold no row beyond one spare at each end.
        void trim();
        std::vector<Chunk> chunks_;
        std::size_t mask_ = 0;  // entries per block - 1
        std::size_t pad_ = 0;
        std::size_t size_ = 0;
        std::size_t chunkBase_ = kBase;  // a block's number in a place is its index + chunkBase_
        std::vector<RowPtr>* sink_ = nullptr;
        std::vector<Word> scratch_;  // entries that stay while a block's ring turns
    };
    struct TOverflowCell {
        QString text;
        std::unique_ptr<TCellObject> obj;
    };
    using OverflowMap = std::map<std::pair<int, int>, TOverflowCell>;  // key (storage row, column)

    TCellObject* overflowObject(int col, int row) const;
    RowPtr makeRow(int width);
    TGridStoreRow& denseRow(int row);
    const QString& overflowTextRef(int col, int row) const;
    static const QString& emptyText();
    void checkIndex(int col, int row) const;
    // The displayed row of a storage row (-1 while hidden; past the storage, continued past the end).
    int displayedRowOf(int row) const;
    // Puts Obj into a row's slot (the row's slot array exists) and records where it is.
    void placeObject(TGridStoreRow& row, int rowIndex, int col, std::unique_ptr<TCellObject> Obj);
    void placeOverflow(TOverflowCell& cell, int row, int col, std::unique_ptr<TCellObject> Obj);
    // Replaces row i with a rebuilt block: its objects (at their new columns) learn their new block.
    void adoptRow(std::size_t i, RowPtr Row);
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
    void releaseObject(std::unique_ptr<TCellObject>& slot, TGridStoreRow* row);
    void releaseRowObjects(TGridStoreRow& row, int fromCol);
    void forget(TCellObject* Obj) { Obj->store_ = nullptr; }
    // With move reports on: the displayed positions of the objects in storage rows fromRow..toRow, columns
    // fromCol..toCol.
    void noteObjectsMoved(int fromRow, int toRow, int fromCol, int toCol)
    {
        if (reportMoves_ && events_ && objectCount_ > 0) reportObjectsMoved(fromRow, toRow, fromCol, toCol);
    }
    void reportObjectsMoved(int fromRow, int toRow, int fromCol, int toCol);
    template <class F>
    static void forEachRowObject(const TGridStoreRow& row, F&& fn);

    // Frees blocks kept aside beyond what the invariants allow.
    void boundRemoved();

    TGridRowPool pool_;  // first: every row block goes back to it before it goes
    TEvents* events_ = nullptr;
    bool reportMoves_ = false;
    std::vector<RowPtr> removed_;  // before rows_: the array may hand blocks to it until the end
    std::vector<RowPtr>* sink_ = nullptr;
    TRowArray rows_;
    OverflowMap overflow_;
    TRowIndexMap rowMap_{24};
    TColumnIndexMap colMap_{64};
    int extraCols_ = 0;
    long long objectCount_ = 0;
    std::uint64_t textGeneration_ = 0;
};

template <class F>
void TGridCellStore::forEachRowObject(const TGridStoreRow& row, F&& fn)
{
    if (!row.objects) return;
    for (int c = 0; c < row.width; ++c)
        if (TCellObject* o = row.objects[static_cast<std::size_t>(c)].get()) fn(c, o);
}

template <class F>
void TGridCellStore::ForEachObject(int FromRow, int ToRow, F&& Fn) const
{
    if (objectCount_ == 0) return;
    if (FromRow < 0) FromRow = 0;
    if (ToRow < FromRow) return;
    const int storage = StorageRowCount();
    // Shown rows from the first one at or after FromRow, counting displayed positions on the way (the flag
    // test of the next row is O(1) in a scan).
    int d = FromRow;
    for (int r = RealRowOf(std::min(FromRow, RowCount())); r < storage && d <= ToRow; ++r) {
        if (rowMap_.IsHidden(r)) continue;
        const TGridStoreRow* row = rows_[static_cast<std::size_t>(r)];
        if (row && row->objectCount > 0) forEachRowObject(*row, [&](int c, TCellObject* o) { Fn(c, d, o); });
        ++d;
    }
    // Cells beyond the storage: displayed row = storage row - hidden rows.
    const int hidden = rowMap_.HiddenCount();
    const long long fromKey = static_cast<long long>(FromRow) + hidden;
    if (fromKey > INT32_MAX) return;
    for (auto it = overflow_.lower_bound({static_cast<int>(std::max<long long>(fromKey, storage)), 0});
         it != overflow_.end() && it->first.first - hidden <= ToRow; ++it)
        if (it->second.obj) Fn(it->first.second, it->first.first - hidden, it->second.obj.get());
}
