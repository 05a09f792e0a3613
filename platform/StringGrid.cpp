// The string grid's cell store: row blocks, the sparse overflow beyond the counts, structural edits and
// hiding. The widget side (sizes, view, painting, input) is in StringGrid_view.cpp.
//
// Invariants (see StringGrid.h): rows_.size() == rowMap_.Count() == StorageRowCount(); every allocated row
// has StorageColCount() texts; no overflow cell lies inside the dense area; objectCount_ counts every
// stored object.
#include "platform/StringGrid.h"

#include <algorithm>
#include <climits>
#include <new>

namespace {

[[noreturn]] void raiseIndex()
{
    throw EStringGridError("Cell index out of range");
}

[[noreturn]] void raiseSize()
{
    throw EStringGridError("Grid size out of range");
}

// Where index i lands when From moves to To and the ones between shift by one.
int movedIndex(int i, int from, int to)
{
    if (i == from) return to;
    if (from < to && i > from && i <= to) return i - 1;
    if (from > to && i >= to && i < from) return i + 1;
    return i;
}

}  // namespace

static_assert(sizeof(QString) % alignof(QString) == 0);

// ---------------------------------------------------------------------------------------------------------
// Row blocks

TStringGrid::RowPtr TStringGrid::makeRow(int width)
{
    static_assert(alignof(TRowData) >= alignof(QString) && sizeof(TRowData) % alignof(QString) == 0);
    void* mem = ::operator new(sizeof(TRowData) + static_cast<std::size_t>(width) * sizeof(QString));
    auto* row = new (mem) TRowData;
    row->width = width;
    auto* cells = reinterpret_cast<QString*>(row + 1);
    for (int i = 0; i < width; ++i) new (cells + i) QString();
    return RowPtr(row);
}

void TStringGrid::RowDeleter::operator()(TRowData* row) const noexcept
{
    QString* cells = row->cells();
    for (int i = 0; i < row->width; ++i) cells[i].~QString();
    row->~TRowData();
    ::operator delete(static_cast<void*>(row));
}

TStringGrid::TRowData& TStringGrid::denseRow(int row)
{
    RowPtr& p = rows_[static_cast<std::size_t>(row)];
    if (!p) p = makeRow(StorageColCount());
    return *p;
}

// ---------------------------------------------------------------------------------------------------------
// Row pointer array

// Reallocates for newSize rows with a gap of `gap` empty rows at `at`, spare room split between both ends.
void TStringGrid::TRowArray::regrow(std::size_t newSize, std::size_t at, std::size_t gap)
{
    const std::size_t cap = newSize + newSize / 2 + 16;
    auto data = std::make_unique<RowPtr[]>(cap);
    const std::size_t head = (cap - newSize) / 2;
    RowPtr* from = begin();
    std::move(from, from + at, data.get() + head);
    std::move(from + at, from + size_, data.get() + head + at + gap);
    data_ = std::move(data);
    cap_ = cap;
    head_ = head;
    size_ = newSize;
}

void TStringGrid::TRowArray::insert(std::size_t at, std::size_t n)
{
    if (n == 0) return;
    const std::size_t tail = cap_ - head_ - size_;
    if (at <= size_ - at && head_ >= n) {
        // Shift the rows above the gap up into the spare room before the first row.
        std::move(begin(), begin() + at, begin() - n);
        head_ -= n;
    } else if (tail >= n) {
        std::move_backward(begin() + at, end(), end() + n);
    } else if (head_ >= n) {
        std::move(begin(), begin() + at, begin() - n);
        head_ -= n;
    } else {
        regrow(size_ + n, at, n);
        return;
    }
    size_ += n;
}

void TStringGrid::TRowArray::erase(std::size_t at, std::size_t n)
{
    if (n == 0) return;
    for (std::size_t i = at; i < at + n; ++i) (*this)[i].reset();
    if (at < size_ - at - n) {
        // Fewer rows above: move them down over the hole and grow the spare room at the front.
        std::move_backward(begin(), begin() + at, begin() + at + n);
        head_ += n;
    } else {
        std::move(begin() + at + n, end(), begin() + at);
    }
    size_ -= n;
}

void TStringGrid::TRowArray::resize(std::size_t n)
{
    if (n < size_)
        erase(n, size_ - n);
    else
        insert(size_, n - size_);
}

// ---------------------------------------------------------------------------------------------------------
// Construction and counts

void TStringGrid::SetColCount(int Value)
{
    if (Value < 0 || Value > MaxStorageColCount - extraCols_ - colMap_.HiddenCount()) raiseSize();
    const int old = ColCount();
    if (Value == old) return;
    if (Value > old) {
        // The map takes the next storage columns (extra ones first, then new ones at the end).
        const int oldWidth = StorageColCount();
        colMap_.Insert(colMap_.Count(), Value - old);
        setStorageWidth(oldWidth);
    } else {
        // The shown columns from displayed Value on go; hidden ones between them stay.
        const int first = colMap_.Select(Value);
        const int width = StorageColCount();
        std::vector<int> from;
        from.reserve(static_cast<std::size_t>(width));
        for (int c = 0; c < width; ++c)
            if (c < first || c >= colMap_.Count() || colMap_.IsHidden(c)) from.push_back(c);
        colMap_.EraseShown(first, colMap_.Count() - 1);
        remapColumns(from);
        dropOverflowIf([](int col, int, int limit) { return col >= limit; }, StorageColCount());
    }
    if (fixedCols_ >= ColCount()) fixedCols_ = std::max(ColCount() - 1, 0);
    countsChanged();
    SizeChanged(old, RowCount());
}

void TStringGrid::SetRowCount(int Value)
{
    if (Value < 0 || Value > MaxRowCount - HiddenRowCount()) raiseSize();
    const int old = RowCount();
    if (Value == old) return;
    if (Value > old) {
        appendRows(Value - old);
    } else {
        eraseShownRows(RealRowOf(Value), StorageRowCount() - 1);
        dropOverflowIf([](int, int row, int limit) { return row >= limit; }, StorageRowCount());
    }
    if (fixedRows_ >= RowCount()) fixedRows_ = std::max(RowCount() - 1, 0);
    countsChanged();
    SizeChanged(ColCount(), old);
}

void TStringGrid::SetFixedCols(int Value)
{
    if (Value < 0 || (Value > 0 && Value >= ColCount())) throw EStringGridError("Fixed column count out of range");
    fixedCols_ = Value;
    countsChanged();
}

void TStringGrid::SetFixedRows(int Value)
{
    if (Value < 0 || (Value > 0 && Value >= RowCount())) throw EStringGridError("Fixed row count out of range");
    fixedRows_ = Value;
    countsChanged();
}

void TStringGrid::SetStorageExtraCols(int Value)
{
    if (Value < 0 || Value > MaxStorageColCount - colMap_.Count()) raiseSize();
    if (Value == extraCols_) return;
    const int oldWidth = StorageColCount();
    extraCols_ = Value;
    setStorageWidth(oldWidth);
}

// Rebuilds every allocated row from oldWidth to StorageColCount() columns (added or dropped at the end).
void TStringGrid::setStorageWidth(int oldWidth)
{
    const int width = StorageColCount();
    const int keep = std::min(oldWidth, width);
    for (RowPtr& p : rows_) {
        if (!p) continue;
        if (width < oldWidth) releaseRowObjects(*p, width);
        RowPtr n = makeRow(width);
        std::move(p->cells(), p->cells() + keep, n->cells());
        if (p->objects) {
            n->objects = std::make_unique<std::unique_ptr<TCellObject>[]>(static_cast<std::size_t>(width));
            std::move(p->objects.get(), p->objects.get() + keep, n->objects.get());
            n->objectCount = p->objectCount;
        }
        p = std::move(n);
    }
    if (width < oldWidth)
        dropOverflowIf([](int col, int, int limit) { return col >= limit; }, width);
    else
        absorbOverflow(0);
}

// Rebuilds every allocated row: new column i takes old column from[i]; objects of dropped columns go.
void TStringGrid::remapColumns(const std::vector<int>& from)
{
    const int width = static_cast<int>(from.size());
    std::vector<char> kept;
    for (RowPtr& p : rows_) {
        if (!p) continue;
        if (p->objects) {
            kept.assign(static_cast<std::size_t>(p->width), 0);
            for (int f : from)
                if (f >= 0) kept[static_cast<std::size_t>(f)] = 1;
            for (int c = 0; c < p->width && p->objects; ++c)
                if (!kept[static_cast<std::size_t>(c)]) releaseObject(p->objects[static_cast<std::size_t>(c)], p.get());
        }
        RowPtr n = makeRow(width);
        for (int i = 0; i < width; ++i)
            if (from[static_cast<std::size_t>(i)] >= 0) n->cells()[i] = std::move(p->cells()[from[static_cast<std::size_t>(i)]]);
        if (p->objects) {
            n->objects = std::make_unique<std::unique_ptr<TCellObject>[]>(static_cast<std::size_t>(width));
            for (int i = 0; i < width; ++i)
                if (from[static_cast<std::size_t>(i)] >= 0)
                    n->objects[static_cast<std::size_t>(i)] = std::move(p->objects[static_cast<std::size_t>(from[static_cast<std::size_t>(i)])]);
            n->objectCount = p->objectCount;
        }
        p = std::move(n);
    }
    noteObjectsMoved(0, INT_MAX, 0, INT_MAX);
}

void TStringGrid::appendRows(int count)
{
    const int old = StorageRowCount();
    rows_.insert(static_cast<std::size_t>(old), static_cast<std::size_t>(count));
    rowMap_.Insert(old, count);
    absorbOverflow(old);
}

void TStringGrid::eraseShownRows(int From, int To)
{
    From = std::max(From, 0);
    To = std::min(To, StorageRowCount() - 1);
    if (From > To) return;
    const int shown = rowMap_.Rank(To + 1) - rowMap_.Rank(From);
    if (shown == 0) return;
    // Cells beyond the storage width in these rows go with them; hidden rows close up.
    const int rankFrom = rowMap_.Rank(From);
    remapOverflow(From, [&](int c, int r) {
        if (r > To) return std::pair<int, int>{c, r - shown};
        if (!rowMap_.IsHidden(r)) return std::pair<int, int>{c, -1};
        return std::pair<int, int>{c, From + (r - From) - (rowMap_.Rank(r) - rankFrom)};
    });
    for (int r = From; r <= To; ++r) {
        RowPtr& p = rows_[static_cast<std::size_t>(r)];
        if (p && !rowMap_.IsHidden(r)) releaseRowObjects(*p, 0);
    }
    if (shown == To - From + 1) {
        rows_.erase(static_cast<std::size_t>(From), static_cast<std::size_t>(shown));
    } else {
        // Hidden rows close up in their order; the freed slots at the end of the range go.
        std::size_t w = static_cast<std::size_t>(From);
        for (int r = From; r <= To; ++r) {
            RowPtr& p = rows_[static_cast<std::size_t>(r)];
            if (rowMap_.IsHidden(r)) {
                if (w != static_cast<std::size_t>(r)) rows_[w] = std::move(p);
                ++w;
            } else {
                p.reset();
            }
        }
        rows_.erase(w, static_cast<std::size_t>(shown));
    }
    rowMap_.EraseShown(From, To);
}

// ---------------------------------------------------------------------------------------------------------
// Overflow: cells beyond the counts

QString TStringGrid::overflowText(int col, int row) const { return overflowTextRef(col, row); }

const QString& TStringGrid::overflowTextRef(int col, int row) const
{
    if (col < 0 || row < 0) raiseIndex();
    auto it = overflow_.find({row, col});
    return it == overflow_.end() ? emptyText() : it->second.text;
}

const QString& TStringGrid::emptyText()
{
    static const QString empty;
    return empty;
}

// Moves the overflow cells that now lie inside the dense area (rows from fromRow on) into their rows.
void TStringGrid::absorbOverflow(int fromRow)
{
    const int width = StorageColCount();
    auto it = overflow_.lower_bound({fromRow, 0});
    while (it != overflow_.end() && it->first.first < StorageRowCount()) {
        const int r = it->first.first;
        const int c = it->first.second;
        if (c >= width) {
            ++it;
            continue;
        }
        TRowData& row = denseRow(r);
        row.cells()[c] = std::move(it->second.text);
        if (it->second.obj) {
            if (!row.objects)
                row.objects = std::make_unique<std::unique_ptr<TCellObject>[]>(static_cast<std::size_t>(row.width));
            row.objects[static_cast<std::size_t>(c)] = std::move(it->second.obj);
            ++row.objectCount;
        }
        it = overflow_.erase(it);
    }
}

void TStringGrid::dropOverflowIf(bool (*beyond)(int col, int row, int limit), int limit)
{
    for (auto it = overflow_.begin(); it != overflow_.end();) {
        if (beyond(it->first.second, it->first.first, limit)) {
            if (it->second.obj) releaseObject(it->second.obj, nullptr);
            it = overflow_.erase(it);
        } else {
            ++it;
        }
    }
}

// Re-keys the overflow cells from row fromRow on; map(col, row) gives the new (col, row), or row -1 to drop.
template <class Map>
void TStringGrid::remapOverflow(int fromRow, Map&& map)
{
    if (overflow_.empty()) return;
    std::vector<std::pair<std::pair<int, int>, TOverflowCell>> moved;
    for (auto it = overflow_.lower_bound({fromRow, 0}); it != overflow_.end();) {
        const std::pair<int, int> to = map(it->first.second, it->first.first);
        if (to.second < 0) {
            if (it->second.obj) releaseObject(it->second.obj, nullptr);
        } else if (to != std::pair<int, int>{it->first.second, it->first.first}) {
            moved.emplace_back(std::pair<int, int>{to.second, to.first}, std::move(it->second));
        } else {
            ++it;
            continue;
        }
        it = overflow_.erase(it);
    }
    for (auto& m : moved) overflow_[m.first] = std::move(m.second);
}

// ---------------------------------------------------------------------------------------------------------
// Cells and objects

void TStringGrid::checkIndex(int col, int row) const
{
    if (col < 0 || row < 0) raiseIndex();
}

void TStringGrid::SetStorageCells(int ACol, int ARow, const QString& Value)
{
    if (ACol >= 0 && ARow >= 0 && ARow < StorageRowCount() && ACol < StorageColCount()) {
        RowPtr& p = rows_[static_cast<std::size_t>(ARow)];
        if (!p) {
            if (Value.isEmpty()) return;
            p = makeRow(StorageColCount());
        }
        p->cells()[ACol] = Value;
        return;
    }
    checkIndex(ACol, ARow);
    auto it = overflow_.find({ARow, ACol});
    if (it == overflow_.end()) {
        if (!Value.isEmpty()) overflow_[{ARow, ACol}].text = Value;
        return;
    }
    it->second.text = Value;
    if (Value.isEmpty() && !it->second.obj) overflow_.erase(it);
}

TCellObject* TStringGrid::overflowObject(int col, int row) const
{
    if (col < 0 || row < 0) raiseIndex();
    auto it = overflow_.find({row, col});
    return it == overflow_.end() ? nullptr : it->second.obj.get();
}

int TStringGrid::displayedRowOf(int row) const
{
    if (row >= StorageRowCount()) return row - rowMap_.HiddenCount();
    return rowMap_.IsHidden(row) ? -1 : DisplRowOf(row);
}

void TStringGrid::releaseObject(std::unique_ptr<TCellObject>& slot, TRowData* row)
{
    if (!slot) return;
    if (!destroying_) ObjectReleased(slot.get());
    slot.reset();
    --objectCount_;
    if (row && --row->objectCount == 0) row->objects.reset();
}

void TStringGrid::releaseRowObjects(TRowData& row, int fromCol)
{
    if (!row.objects) return;
    for (int c = fromCol; c < row.width && row.objects; ++c)
        releaseObject(row.objects[static_cast<std::size_t>(c)], &row);
}

void TStringGrid::SetStorageObjects(int ACol, int ARow, std::unique_ptr<TCellObject> Obj)
{
    TCellObject* stored = Obj.get();
    if (ACol >= 0 && ARow >= 0 && ARow < StorageRowCount() && ACol < StorageColCount()) {
        TRowData* row = rows_[static_cast<std::size_t>(ARow)].get();
        if (!row) {
            if (!Obj) return;
            row = &denseRow(ARow);
        }
        if (!row->objects) {
            if (!Obj) return;
            row->objects = std::make_unique<std::unique_ptr<TCellObject>[]>(static_cast<std::size_t>(row->width));
        }
        std::unique_ptr<TCellObject>& slot = row->objects[static_cast<std::size_t>(ACol)];
        if (slot.get() == stored) return;
        if (!Obj) {
            releaseObject(slot, row);
            return;
        }
        std::unique_ptr<TCellObject> old = std::move(slot);
        slot = std::move(Obj);
        ++objectCount_;
        ++row->objectCount;
        if (old) {
            --objectCount_;
            --row->objectCount;
            ObjectReleased(old.get());
        }
        ObjectStored(stored, ACol, displayedRowOf(ARow));
        return;
    }
    checkIndex(ACol, ARow);
    auto it = overflow_.find({ARow, ACol});
    if (it == overflow_.end()) {
        if (!Obj) return;
        it = overflow_.emplace(std::pair<int, int>{ARow, ACol}, TOverflowCell{}).first;
    }
    if (it->second.obj.get() == stored) return;
    if (it->second.obj) releaseObject(it->second.obj, nullptr);
    if (Obj) {
        it->second.obj = std::move(Obj);
        ++objectCount_;
        ObjectStored(stored, ACol, displayedRowOf(ARow));
    } else if (it->second.text.isEmpty()) {
        overflow_.erase(it);
    }
}

std::unique_ptr<TCellObject> TStringGrid::TakeStorageObject(int ACol, int ARow)
{
    std::unique_ptr<TCellObject> out;
    if (ACol >= 0 && ARow >= 0 && ARow < StorageRowCount() && ACol < StorageColCount()) {
        TRowData* row = rows_[static_cast<std::size_t>(ARow)].get();
        if (!row || !row->objects || !row->objects[static_cast<std::size_t>(ACol)]) return out;
        ObjectReleased(row->objects[static_cast<std::size_t>(ACol)].get());
        out = std::move(row->objects[static_cast<std::size_t>(ACol)]);
        --objectCount_;
        if (--row->objectCount == 0) row->objects.reset();
        return out;
    }
    checkIndex(ACol, ARow);
    auto it = overflow_.find({ARow, ACol});
    if (it == overflow_.end() || !it->second.obj) return out;
    ObjectReleased(it->second.obj.get());
    out = std::move(it->second.obj);
    --objectCount_;
    if (it->second.text.isEmpty()) overflow_.erase(it);
    return out;
}

void TStringGrid::ClearCells(const TGridRect& R)
{
    const int l = std::max(R.Left, 0);
    const int r = std::min(R.Right, StorageColCount() - 1);
    const int t = std::max(R.Top, 0);
    const int storage = StorageRowCount();
    int d = t;
    for (int y = rowMap_.NextShown(RealRowOf(std::min(t, RowCount()))); y < storage && d <= R.Bottom;
         y = rowMap_.NextShown(y + 1), ++d) {
        TRowData* row = rows_[static_cast<std::size_t>(y)].get();
        if (!row) continue;
        for (int x = l; x <= r; ++x) {
            row->cells()[x] = QString();
            if (row->objects) releaseObject(row->objects[static_cast<std::size_t>(x)], row);
        }
    }
    // Cells beyond the storage, by their displayed rows.
    const long long hidden = rowMap_.HiddenCount();
    const long long fromKey = std::max<long long>(t + hidden, storage);
    if (fromKey > INT_MAX) return;
    for (auto it = overflow_.lower_bound({static_cast<int>(fromKey), 0});
         it != overflow_.end() && it->first.first - hidden <= R.Bottom;) {
        if (it->first.second >= R.Left && it->first.second <= R.Right) {
            if (it->second.obj) releaseObject(it->second.obj, nullptr);
            it = overflow_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Structural edits

// Storage rows fromRow..toRow: every object gets its column and displayed row (-1 in a hidden row).
void TStringGrid::noteObjectsMoved(int fromRow, int toRow, int fromCol, int toCol)
{
    if (objectCount_ == 0) return;
    fromRow = std::max(fromRow, 0);
    const int storage = StorageRowCount();
    const int last = std::min(toRow, storage - 1);
    int d = fromRow < storage ? rowMap_.Rank(fromRow) : 0;
    for (int r = fromRow; r <= last; ++r) {
        const bool hidden = rowMap_.IsHidden(r);
        const TRowData* row = rows_[static_cast<std::size_t>(r)].get();
        if (row && row->objectCount > 0)
            forEachRowObject(*row, [&](int c, TCellObject* o) {
                if (c >= fromCol && c <= toCol) ObjectMoved(o, c, hidden ? -1 : d);
            });
        if (!hidden) ++d;
    }
    const int hiddenRows = rowMap_.HiddenCount();
    for (auto it = overflow_.lower_bound({std::max(fromRow, storage), 0}); it != overflow_.end() && it->first.first <= toRow; ++it)
        if (it->second.obj && it->first.second >= fromCol && it->first.second <= toCol)
            ObjectMoved(it->second.obj.get(), it->first.second, it->first.first - hiddenRows);
}

void TStringGrid::InsertRows(int ARow, int ACount)
{
    if (ARow < 0 || ARow > RowCount() || ACount < 0) raiseIndex();
    if (ACount > MaxRowCount - StorageRowCount()) raiseSize();
    if (ACount == 0) return;
    const int old = RowCount();
    const int at = ARow < RowCount() ? RealRowOf(ARow) : StorageRowCount();
    rows_.insert(static_cast<std::size_t>(at), static_cast<std::size_t>(ACount));
    rowMap_.Insert(at, ACount);
    remapOverflow(at, [&](int c, int r) { return std::pair<int, int>{c, r + ACount}; });
    noteObjectsMoved(at + ACount, INT_MAX, 0, INT_MAX);
    countsChanged();
    SizeChanged(ColCount(), old);
}

void TStringGrid::DeleteRows(int ARow, int ACount)
{
    if (ARow < 0 || ARow >= RowCount() || ACount < 0) raiseIndex();
    ACount = std::min(ACount, RowCount() - ARow);
    if (ACount == 0) return;
    const int old = RowCount();
    const int from = RealRowOf(ARow);
    eraseShownRows(from, RealRowOf(ARow + ACount - 1));
    if (fixedRows_ >= RowCount()) fixedRows_ = std::max(RowCount() - 1, 0);
    noteObjectsMoved(from, INT_MAX, 0, INT_MAX);
    countsChanged();
    SizeChanged(ColCount(), old);
}

void TStringGrid::InsertCols(int ACol, int ACount)
{
    const int width = StorageColCount();
    if (ACol < 0 || ACol > width || ACount < 0) raiseIndex();
    if (ACount > MaxStorageColCount - width) raiseSize();
    if (ACount == 0) return;
    const int old = ColCount();
    // Inside the mapped columns the new ones are shown at their place; among the extra columns the map
    // grows at its end.
    colMap_.Insert(std::min(ACol, colMap_.Count()), ACount);
    const int newWidth = StorageColCount();
    for (RowPtr& p : rows_) {
        if (!p) continue;
        RowPtr n = makeRow(newWidth);
        std::move(p->cells(), p->cells() + ACol, n->cells());
        std::move(p->cells() + ACol, p->cells() + width, n->cells() + ACol + ACount);
        if (p->objects) {
            n->objects = std::make_unique<std::unique_ptr<TCellObject>[]>(static_cast<std::size_t>(newWidth));
            std::move(p->objects.get(), p->objects.get() + ACol, n->objects.get());
            std::move(p->objects.get() + ACol, p->objects.get() + width, n->objects.get() + ACol + ACount);
            n->objectCount = p->objectCount;
        }
        p = std::move(n);
    }
    remapOverflow(0, [&](int c, int r) { return std::pair<int, int>{c >= ACol ? c + ACount : c, r}; });
    noteObjectsMoved(0, INT_MAX, ACol + ACount, INT_MAX);
    countsChanged();
    SizeChanged(old, RowCount());
}

void TStringGrid::DeleteCols(int ACol, int ACount)
{
    const int width = StorageColCount();
    if (ACol < 0 || ACol >= width || ACount < 0) raiseIndex();
    ACount = std::min(ACount, width - ACol);
    if (ACount == 0) return;
    const int old = ColCount();
    // Mapped columns leave the map (shown or hidden); the rest come off the extra columns.
    const int mapped = std::max(0, std::min(ACol + ACount, colMap_.Count()) - ACol);
    if (mapped > 0) colMap_.Erase(ACol, mapped);
    extraCols_ -= ACount - mapped;
    const int newWidth = StorageColCount();
    for (RowPtr& p : rows_) {
        if (!p) continue;
        if (p->objects)
            for (int c = ACol; c < ACol + ACount && p->objects; ++c)
                releaseObject(p->objects[static_cast<std::size_t>(c)], p.get());
        RowPtr n = makeRow(newWidth);
        std::move(p->cells(), p->cells() + ACol, n->cells());
        std::move(p->cells() + ACol + ACount, p->cells() + width, n->cells() + ACol);
        if (p->objects) {
            n->objects = std::make_unique<std::unique_ptr<TCellObject>[]>(static_cast<std::size_t>(newWidth));
            std::move(p->objects.get(), p->objects.get() + ACol, n->objects.get());
            std::move(p->objects.get() + ACol + ACount, p->objects.get() + width, n->objects.get() + ACol);
            n->objectCount = p->objectCount;
        }
        p = std::move(n);
    }
    remapOverflow(0, [&](int c, int r) {
        if (c < ACol) return std::pair<int, int>{c, r};
        if (c < ACol + ACount) return std::pair<int, int>{c, -1};
        return std::pair<int, int>{c - ACount, r};
    });
    if (fixedCols_ >= ColCount()) fixedCols_ = std::max(ColCount() - 1, 0);
    noteObjectsMoved(0, INT_MAX, ACol, INT_MAX);
    countsChanged();
    if (ColCount() != old) SizeChanged(old, RowCount());
}

void TStringGrid::MoveRow(int FromIndex, int ToIndex)
{
    if (FromIndex < 0 || FromIndex >= RowCount() || ToIndex < 0 || ToIndex >= RowCount()) raiseIndex();
    if (FromIndex == ToIndex) return;
    // Storage rows between the two (hidden ones too) shift by one.
    const int from = RealRowOf(FromIndex);
    const int to = RealRowOf(ToIndex);
    auto first = rows_.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    rowMap_.Move(from, to);
    const int lo = std::min(from, to);
    const int hi = std::max(from, to);
    remapOverflow(lo, [&](int c, int r) { return std::pair<int, int>{c, r <= hi ? movedIndex(r, from, to) : r}; });
    noteObjectsMoved(std::min(from, to), std::max(from, to), 0, INT_MAX);
    update();
    RowMoved(FromIndex, ToIndex);
}

void TStringGrid::MoveColumn(int FromIndex, int ToIndex)
{
    const int width = StorageColCount();
    if (FromIndex < 0 || FromIndex >= width || ToIndex < 0 || ToIndex >= width) raiseIndex();
    if (FromIndex == ToIndex) return;
    const int lo = std::min(FromIndex, ToIndex);
    const int hi = std::max(FromIndex, ToIndex);
    auto rotate = [&](auto* base) {
        if (FromIndex < ToIndex)
            std::rotate(base + FromIndex, base + FromIndex + 1, base + ToIndex + 1);
        else
            std::rotate(base + ToIndex, base + FromIndex, base + FromIndex + 1);
    };
    for (RowPtr& p : rows_) {
        if (!p) continue;
        rotate(p->cells());
        if (p->objects) rotate(p->objects.get());
    }
    // Flags and widths travel with a mapped column; a move across the extra columns leaves the map's split.
    if (hi < colMap_.Count()) colMap_.Move(FromIndex, ToIndex);
    remapOverflow(0, [&](int c, int r) {
        return std::pair<int, int>{c <= hi ? movedIndex(c, FromIndex, ToIndex) : c, r};
    });
    noteObjectsMoved(0, INT_MAX, lo, hi);
    update();
    ColumnMoved(FromIndex, ToIndex);
}

// ---------------------------------------------------------------------------------------------------------
// Hiding: flags only, then the counts, the view and the objects' displayed rows follow.

void TStringGrid::rowsHiddenChanged(int oldRowCount, int firstRow)
{
    noteObjectsMoved(firstRow, INT_MAX, 0, INT_MAX);
    countsChanged();
    SizeChanged(ColCount(), oldRowCount);
}

bool TStringGrid::SetRowHidden(int ARow, bool Hidden)
{
    const int old = RowCount();
    if (!rowMap_.SetHidden(ARow, Hidden)) return false;
    rowsHiddenChanged(old, ARow);
    return true;
}

int TStringGrid::SetRowsHidden(int FromRow, int ToRow, bool Hidden)
{
    const int old = RowCount();
    const int n = rowMap_.SetHiddenRange(FromRow, ToRow, Hidden);
    if (n > 0) rowsHiddenChanged(old, std::max(FromRow, 0));
    return n;
}

int TStringGrid::SetRowListHidden(const std::vector<int>& Rows, bool Hidden)
{
    const int old = RowCount();
    const int n = rowMap_.SetHiddenList(Rows, Hidden);
    if (n > 0) rowsHiddenChanged(old, std::max(*std::min_element(Rows.begin(), Rows.end()), 0));
    return n;
}

bool TStringGrid::SetColHidden(int ACol, bool Hidden)
{
    if (Hidden && ColCount() <= 1) return false;
    const int old = ColCount();
    if (!colMap_.SetHidden(ACol, Hidden)) return false;
    if (fixedCols_ >= ColCount()) fixedCols_ = std::max(ColCount() - 1, 0);
    countsChanged();
    SizeChanged(old, RowCount());
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Steps for descendants

void TStringGrid::SizeChanged(int, int) {}
void TStringGrid::ColumnMoved(int, int) {}
void TStringGrid::RowMoved(int, int) {}
void TStringGrid::ObjectStored(TCellObject*, int, int) {}
void TStringGrid::ObjectReleased(TCellObject*) {}
void TStringGrid::ObjectMoved(TCellObject*, int, int) {}
