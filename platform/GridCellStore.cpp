// The cell store: row blocks and the row pointer array, the sparse overflow beyond the counts, objects and
// their positions, structural edits, hiding and sizes. Invariants: see GridCellStore.h.
#include "platform/GridCellStore.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <new>

namespace {

// Where index i lands when From moves to To and the ones between shift by one.
int movedIndex(int i, int from, int to)
{
    if (i == from) return to;
    // Moving 2 to 5 sends 3, 4 and 5 to 2, 3 and 4; moving 5 to 2 sends 2, 3 and 4 to 3, 4 and 5.
    // Indices outside the two ends keep their value.
    if (from < to && i > from && i <= to) return i - 1;
    if (from > to && i >= to && i < from) return i + 1;
    return i;
}

// Asks for the cache line at P ahead of a write (a hint only: any address, null included, is fine).
inline void fetchForWrite(const void* P)
{
#if defined(__GNUC__) || defined(__clang__)
    // The second argument announces a write, since the rows fetched here are about to be
    // destroyed.
    __builtin_prefetch(P, 1);
#else
    (void)P;
#endif
}

}  // namespace

// The cells of a row lie back to back, so the size of one must carry the next to an aligned
// address.
static_assert(sizeof(TCellText) % alignof(TCellText) == 0);

// ---------------------------------------------------------------------------------------------------------
// Row blocks

TGridCellStore::RowPtr TGridCellStore::makeRow(int width)
{
    // The first cell starts right behind the row header, at row + 1. That address is aligned for a
    // cell only if the header's alignment and size both fit it.
    static_assert(alignof(TGridStoreRow) >= alignof(TCellText) && sizeof(TGridStoreRow) % alignof(TCellText) == 0);
    // Header and cells share one allocation, so a row is freed with a single call and its cells
    // are found without another pointer.
    void* mem = pool_.Allocate(sizeof(TGridStoreRow) + static_cast<std::size_t>(width) * sizeof(TCellText));
    auto* row = new (mem) TGridStoreRow;
    row->width = width;
    auto* cells = reinterpret_cast<TCellText*>(row + 1);
    // The pool hands out raw memory. Every cell is constructed here because later code assigns and
    // moves into cells as live objects, and RowDeleter destroys exactly width of them.
    for (int i = 0; i < width; ++i) new (cells + i) TCellText();
    return RowPtr(row);
}

// Undoes makeRow in reverse: cells, header, then the block itself. Objects still in the row die
// with the header's array, but nothing here lowers objectCount_, so edits that drop rows call
// releaseRowObjects first.
void TGridCellStore::RowDeleter::operator()(TGridStoreRow* row) const noexcept
{
    TCellText* cells = row->cells();
    // The count is the row's current width, which is why DeleteCols destroys the surplus cells
    // itself before it lowers width in place.
    for (int i = 0; i < row->width; ++i) cells[i].~TCellText();
    row->~TGridStoreRow();
    TGridRowPool::Free(row);
}

// Returns the row's block and creates it on first use. A null entry stands for a row of empty
// cells, so rows without content cost one word. The row must lie inside the storage, and a new
// block gets the full storage width.
TGridStoreRow& TGridCellStore::denseRow(int row)
{
    const auto i = static_cast<std::size_t>(row);
    if (!rows_.get(i)) rows_.set(i, makeRow(StorageColCount()));
    return *rows_.get(i);
}

// ---------------------------------------------------------------------------------------------------------
// Row pointer array

TGridCellStore::TRowArray::TRowArray()
{
    // One small ring from the start means that entry, mask_ and capacity have a block to work on
    // even while there are no rows.
    relayout(0, 16);
}

TGridCellStore::TRowArray::~TRowArray()
{
    // Rows are freed directly here, without going through the sink.
    for (std::size_t i = 0; i < size_; ++i)
        if (TGridStoreRow* r = get(i)) RowDeleter()(r);
}

// Turns a row's recorded place back into its index, without a search. The upper bits of slot
// number the block counted from chunkBase_, the lower bits are the position in its ring. With head
// 14 in a ring of 16, position 1 is (1 - 14) & 15 = 3, and with pad_ 2 that is row 1. The slot is
// kept current only for marked rows.
std::size_t TGridCellStore::TRowArray::indexOf(const TGridStoreRow* Row) const
{
    const std::size_t c = (Row->slot >> kShift) - chunkBase_;
    const std::size_t phys = Row->slot & (kChunk - 1);
    return (c << kShift) + ((phys - chunks_[c].head) & mask_) - pad_;
}

// Empties place v, which counts the spare room at the front, and gives up the row there. The entry
// is cleared first, so the array no longer refers to the row when its new owner or the deleter
// gets it.
void TGridCellStore::TRowArray::dispose(std::size_t v)
{
    Word& w = entry(v);
    TGridStoreRow* row = rowOf(w);
    w = 0;
    if (!row) return;
    // With a sink the row merely changes owner, and FreeRemovedRows destroys it later.
    if (sink_)
        sink_->emplace_back(row);
    else
        RowDeleter()(row);
}

// Puts all rows into one fresh block of cap places, the first at newPad. The cap must be a power
// of two, because mask_ is made from it, and must hold newPad + size_ entries.
void TGridCellStore::TRowArray::relayout(std::size_t newPad, std::size_t cap)
{
    Chunk one;
    one.w = std::make_unique<Word[]>(cap);
    // Entries are read through the old blocks, mask and padding, so this copy has to come before
    // any of them is replaced. The new array starts zeroed, so the spare places read as null rows.
    for (std::size_t i = 0; i < size_; ++i) one.w[newPad + i] = entry(pad_ + i);
    chunks_.clear();
    chunks_.push_back(std::move(one));
    mask_ = cap - 1;
    pad_ = newPad;
    // Block numbers start afresh. From here reserve lowers the base for blocks added in front and
    // trim raises it for blocks taken away.
    chunkBase_ = kBase;
    // The words were copied raw, so marked rows still hold their old places. They can be
    // renumbered only now that the ring, the padding and the base have their new values.
    for (std::size_t i = 0; i < size_; ++i)
        if (const Word w = chunks_[0].w[newPad + i]; w & 1) rowOf(w)->slot = placeOf(newPad + i);
}

// Makes sure of at least front free places before the first row and back free places after the
// last. It may change pad_ and the blocks, so callers must compute places after the call.
void TGridCellStore::TRowArray::reserve(std::size_t front, std::size_t back)
{
    if (pad_ >= front && capacity() - pad_ - size_ >= back) return;
    const std::size_t total = size_ + front + back;
    // This also covers a block that is big enough but has its free places at the wrong end: the
    // rows are laid out again nearer the middle.
    if (chunks_.size() == 1 && total <= kChunk) {
        // Still one block: a larger one, the spare room split between both ends.
        const std::size_t cap = std::min(kChunk, std::bit_ceil(std::max<std::size_t>(16, total + total / 2)));
        relayout(front + (cap - total) / 2, cap);
        return;
    }
    // All blocks share one mask_, so a small ring has to grow to the full block size before a
    // second block can join it. The padding shrinks if the rows would not fit behind it.
    if (mask_ + 1 < kChunk) relayout(std::min(pad_, kChunk - size_), kChunk);
    if (pad_ < front) {
        // Whole empty blocks before the first; the places of the others keep their block numbers.
        const std::size_t k = (front - pad_ + kChunk - 1) / kChunk;
        std::vector<Chunk> fresh(k);
        for (Chunk& c : fresh) c.w = std::make_unique<Word[]>(kChunk);
        chunks_.insert(chunks_.begin(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
        // The old first block is now at index k. Lowering the base by k keeps its number, so the
        // slots of marked rows stay right without visiting them.
        chunkBase_ -= k;
        pad_ += k * kChunk;
    }
    // Blocks added at the back change no existing block number, so neither the base nor the slots
    // need care.
    while (capacity() - pad_ - size_ < back) {
        Chunk c;
        c.w = std::make_unique<Word[]>(kChunk);
        chunks_.push_back(std::move(c));
    }
}

void TGridCellStore::TRowArray::trim()
{
    // An empty array gives up all its blocks at once and goes back to the small ring of the
    // constructor.
    if (size_ == 0 && capacity() > 16) {
        relayout(0, 16);
        return;
    }
    if (chunks_.size() < 2) return;
    // One empty block stays at each end, so that edits going to and fro at an end do not allocate.
    const std::size_t front = pad_ / kChunk;
    // With two and a half blocks of padding, front is 2, one block goes and one and a half remain.
    // Base and padding change together, so block numbers and row indices both stay the same.
    if (front >= 2) {
        chunks_.erase(chunks_.begin(), chunks_.begin() + static_cast<std::ptrdiff_t>(front - 1));
        chunkBase_ += front - 1;
        pad_ -= (front - 1) * kChunk;
    }
    const std::size_t back = (capacity() - pad_ - size_) / kChunk;
    // With three empty blocks at the back two are dropped; a partly used block does not count as
    // empty.
    if (back >= 2) chunks_.resize(chunks_.size() - (back - 1));
}

// Moves the entries at places [a, b) by d, across blocks if need be, and leaves zeros where they
// came from. Places include pad_. What the entries land on is overwritten without being freed, so
// the callers shift only over spare room or over rows they have already disposed of.
void TGridCellStore::TRowArray::shiftRange(std::size_t a, std::size_t b, std::ptrdiff_t d)
{
    if (a >= b || d == 0) return;
    const std::size_t n = static_cast<std::size_t>(d > 0 ? d : -d);
    const std::size_t C = mask_ + 1;
    // Moving [10, 20) by 4 gives new places [14, 24) and empties [10, 14), with no gap. Moving it
    // by 15 gives [25, 35), empties [10, 20) and leaves the gap [20, 25) alone.
    const std::size_t lo = d > 0 ? a + n : a - n;  // the entries' new places [lo, hi)
    const std::size_t hi = d > 0 ? b + n : b - n;
    // The places left empty [vlo, vhi), and the places that change at all [ulo, uhi) with the gap between
    // the source and its new place when they do not touch (entries there stay as they are).
    const std::size_t vlo = d > 0 ? a : std::max(hi, a);
    const std::size_t vhi = d > 0 ? std::min(lo, b) : b;
    const std::size_t ulo = std::min(a, lo);
    const std::size_t uhi = std::max(b, hi);
    const std::size_t gapLo = d > 0 ? b : hi;
    const std::size_t gapHi = d > 0 ? lo : a;
    const std::size_t first = ulo / C;
    const std::size_t last = (uhi - 1) / C;
    // Entries [x, y) of one block from x - d on, when neither they nor their new places wrap round the
    // block's ring: then they move as bytes, and the marked ones among them learn their new places.
    const auto moveInBlock = [&](std::size_t x, std::size_t y) {
        // The source is computed in signed arithmetic because d may be negative.
        const std::size_t src = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(x) - d);
        const std::size_t c = x >> kShift;
        const std::size_t len = y - x;
        // Returning false changes nothing, so the caller can fall back to moving entry by entry.
        if ((src >> kShift) != c || ((src + len - 1) >> kShift) != c) return false;
        const std::size_t to = (chunks_[c].head + x) & mask_;
        const std::size_t from = (chunks_[c].head + src) & mask_;
        if (to + len > C || from + len > C) return false;
        Word* w = chunks_[c].w.get();
        // Source and target may overlap, which rules out memcpy.
        std::memmove(w + to, w + from, len * sizeof(Word));
        for (std::size_t i = 0; i < len; ++i)
            if (w[to + i] & 1) rowOf(w[to + i])->slot = placeOf(x + i);
        return true;
    };
    // Block by block, in the order that reads every entry before it is overwritten (from the top down for
    // a move up): either entry by entry, or by turning the block's ring by n, which moves every entry of the
    // block at once, and then putting back the few that must stay and fetching the n that come from the
    // neighbour block. Whichever moves fewer entries.
    // Blocks wholly inside the new places [lo, hi) only turn and take n entries from their neighbour: a
    // tight loop for them (a large grid has many), the general step for the blocks at either end.
    const std::size_t innerFrom = (lo + C - 1) / C;
    const std::size_t innerTo = hi / C;
    // A shift by a whole block or more would need entries from further away than the neighbour, so
    // turning is limited to n < C.
    const bool inner = n < C && innerTo > innerFrom;
    const auto turnInner = [&](std::size_t c) {
        Chunk& ch = chunks_[c];
        // Turning the head back by n makes place v show what v - n showed, without touching any
        // word. Since the entries stay at their ring positions, the slots of marked rows remain
        // right as well.
        ch.head = (ch.head + (d > 0 ? C - n : n)) & mask_;
        const std::size_t cb = c * C;
        if (d > 0) {
            // After the turn the first n places show this block's own last entries, which the
            // block above has already taken. They are replaced by the last n of the block below,
            // which must not have been turned yet.
            for (std::size_t g = cb; g < cb + n; ++g) put(g, entry(g - n));
        } else {
            for (std::size_t g = cb + C - n; g < cb + C; ++g) put(g, entry(g + n));
        }
    };
    for (std::size_t k = 0; k <= last - first; ++k) {
        // A move up goes from the last block to the first, a move down the other way, so that the
        // neighbour being read is still in its old state.
        const std::size_t c = d > 0 ? last - k : first + k;
        if (inner && c >= innerFrom && c < innerTo) {
            // The whole run of inner blocks at once, in the same order.
            if (d > 0) {
                for (std::size_t i = innerTo; i-- > innerFrom;) turnInner(i);
                // The loop's own ++k accounts for one block of the run, hence the - 1. With inner
                // blocks 1 and 2 and a move up, the next block is 0.
                k += innerTo - innerFrom - 1;
            } else {
                for (std::size_t i = innerFrom; i < innerTo; ++i) turnInner(i);
                k += innerTo - innerFrom - 1;
            }
            continue;
        }
        const std::size_t cb = c * C;
        const std::size_t ce = cb + C;
        // The part of this block that receives moved entries; it is empty when the block only
        // loses entries.
        const std::size_t dlo = std::max(lo, cb);
        const std::size_t dhi = std::min(hi, ce);
        const std::size_t moved = dhi > dlo ? dhi - dlo : 0;
        // Places that keep their entries: before, between and after the changing places.
        auto clip = [&](std::size_t x, std::size_t y) { return std::pair{std::max(x, cb), std::min(y, ce)}; };
        const std::pair<std::size_t, std::size_t> keeps[3] = {clip(cb, ulo), clip(gapLo, gapHi), clip(uhi, ce)};
        std::size_t kept = 0;
        for (const auto& [x, y] : keeps) kept += y > x ? y - x : 0;
        const std::size_t fromNeighbour = n < C ? std::min(moved, n) : 0;
        // Compares the number of writes. If 500 places of a 512-place block are filled by a shift
        // of 1, one is left empty and 11 keep their entries, turning costs 11 + 1 writes in place
        // of 500.
        if (n < C && moved > 0 && kept + fromNeighbour < moved) {
            // The turn shifts the entries that must stay too, so they are set aside before it and
            // put back after it.
            scratch_.clear();
            for (const auto& [x, y] : keeps)
                for (std::size_t g = x; g < y; ++g) scratch_.push_back(entry(g));
            chunks_[c].head = (chunks_[c].head + (d > 0 ? C - n : n)) & mask_;
            std::size_t i = 0;
            for (const auto& [x, y] : keeps)
                for (std::size_t g = x; g < y; ++g) put(g, scratch_[i++]);
            if (d > 0) {
                // Just the targets within the first n places of the block draw from the block
                // below; the turn has already supplied the others.
                for (std::size_t g = dlo; g < std::min(dhi, cb + n); ++g) put(g, entry(g - n));
            } else {
                for (std::size_t g = std::max(dlo, ce - n); g < dhi; ++g) put(g, entry(g + n));
            }
        } else if (moved > 0 && !moveInBlock(dlo, dhi)) {
            if (d > 0) {
                // Downward, because a move up would otherwise overwrite entries that are still to
                // be read.
                for (std::size_t g = dhi; g-- > dlo;) put(g, entry(g - n));
            } else {
                for (std::size_t g = dlo; g < dhi; ++g) put(g, entry(g + n));
            }
        }
        // Comes last in each block, when the old entries have been copied on. A word left behind
        // would make two places own one row, which would then be freed twice.
        for (std::size_t g = std::max(vlo, cb); g < std::min(vhi, ce); ++g) entry(g) = 0;
    }
}

// Opens n null entries before index at by moving the shorter side. With 100 rows and at 10, ten
// entries move up in place of ninety moving down. Spare places hold 0 and shiftRange zeroes what
// it vacates, so the new entries read as rows without a block.
void TGridCellStore::TRowArray::insert(std::size_t at, std::size_t n)
{
    if (n == 0) return;
    if (at < size_ - at) {
        // Fewer rows above: they move up into the spare room before the first row.
        reserve(n, 0);
        shiftRange(pad_, pad_ + at, -static_cast<std::ptrdiff_t>(n));
        pad_ -= n;
    } else {
        reserve(0, n);
        shiftRange(pad_ + at, pad_ + size_, static_cast<std::ptrdiff_t>(n));
    }
    size_ += n;
}

// Gives up rows at .. at + n - 1 and closes the hole from the shorter side. The rows must be
// disposed of first, because the shift overwrites their entries. Objects in them have to be
// released before the call if they are to be counted and reported.
void TGridCellStore::TRowArray::erase(std::size_t at, std::size_t n)
{
    if (n == 0) return;
    for (std::size_t i = at; i < at + n; ++i) dispose(pad_ + i);
    if (at < size_ - at - n) {
        // Fewer rows above: they move down over the hole and the spare room at the front grows.
        shiftRange(pad_, pad_ + at, static_cast<std::ptrdiff_t>(n));
        pad_ += n;
    } else {
        shiftRange(pad_ + at + n, pad_ + size_, -static_cast<std::ptrdiff_t>(n));
    }
    size_ -= n;
    // Runs after size_ is lowered, since trim works out the room at the back from it.
    trim();
}

// Removes scattered rows in one pass, so the cost does not grow with list length times row count.
// At must be strictly ascending and in range, as DeleteRowList makes sure.
void TGridCellStore::TRowArray::eraseList(const std::vector<int>& At)
{
    if (At.empty()) return;
    const std::size_t n = At.size();
    const auto first = static_cast<std::size_t>(At.front());
    const auto last = static_cast<std::size_t>(At.back());
    // The listed rows' blocks go to the sink, or are freed once the pass is done.
    std::vector<RowPtr> freed;
    std::vector<RowPtr>& gone = sink_ ? *sink_ : freed;
    // Room for every listed row is made up front, so taking over the rows below does not
    // reallocate the list.
    gone.reserve(gone.size() + n);
    for (int r : At) {
        Word& w = entry(pad_ + static_cast<std::size_t>(r));
        if (TGridStoreRow* row = rowOf(w)) gone.emplace_back(row);
        w = 0;
    }
    // Compares how many rows each direction would pass over. With 100 rows and the list {10, 20}
    // that is 90 against 21, so the rows before 20 close up towards the back.
    if (size_ - first <= last + 1) {
        // The rows after the first listed one close up towards the front.
        std::size_t w = pad_ + first;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t to = k + 1 < n ? static_cast<std::size_t>(At[k + 1]) : size_;
            // Moves the run between one listed row and the next. The write position never
            // overtakes the read position, so no unread entry is lost.
            for (std::size_t r = static_cast<std::size_t>(At[k]) + 1; r < to; ++r) put(w++, entry(pad_ + r));
        }
        for (; w < pad_ + size_; ++w) entry(w) = 0;
    } else {
        // The rows before the last listed one close up towards the back; the spare room at the front grows.
        std::size_t w = pad_ + last + 1;
        // For the list {10, 20} rows 19 to 11 go to 20 to 12, then rows 9 to 0 go to 11 to 2. The
        // first two places are zeroed and become spare room.
        for (std::size_t k = n; k-- > 0;) {
            const std::size_t from = k > 0 ? static_cast<std::size_t>(At[k - 1]) + 1 : 0;
            for (std::size_t r = static_cast<std::size_t>(At[k]); r-- > from;) put(--w, entry(pad_ + r));
        }
        for (std::size_t v = pad_; v < pad_ + n; ++v) entry(v) = 0;
        pad_ += n;
    }
    size_ -= n;
    trim();
}

void TGridCellStore::TRowArray::swapEntries(std::size_t a, std::size_t b)
{
    if (a == b) return;
    const Word wa = entry(pad_ + a);
    const Word wb = entry(pad_ + b);
    put(pad_ + a, wb);
    put(pad_ + b, wa);
}

// The place Slots[i] gets the row that stood at Slots[Src[i]]. With Slots {4, 6, 9} and Src {2, 0,
// 1}, place 4 gets the row of 9, place 6 that of 4 and place 9 that of 6. All words are read
// before the first is written, so cycles need no special care.
void TGridCellStore::TRowArray::permute(const std::vector<int>& Slots, const std::vector<int>& Src)
{
    const std::size_t n = Slots.size();
    std::vector<Word> words(n);
    for (std::size_t i = 0; i < n; ++i) words[i] = entry(pad_ + static_cast<std::size_t>(Slots[static_cast<std::size_t>(Src[i])]));
    for (std::size_t i = 0; i < n; ++i) put(pad_ + static_cast<std::size_t>(Slots[i]), words[i]);
}

// Growing appends null rows; shrinking gives up the rows from n on, to the sink if there is one.
void TGridCellStore::TRowArray::resize(std::size_t n)
{
    if (n < size_)
        erase(n, size_ - n);
    else
        insert(size_, n - size_);
}

void TGridCellStore::TRowArray::rotate(std::size_t first, std::size_t middle, std::size_t last)
{
    // The range may wrap round a ring or span several blocks, so it is rotated in a plain copy and
    // written back. As with std::rotate, the entry at middle ends up at first.
    std::vector<Word> words(last - first);
    for (std::size_t i = first; i < last; ++i) words[i - first] = entry(pad_ + i);
    std::rotate(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(middle - first), words.end());
    for (std::size_t i = first; i < last; ++i) put(pad_ + i, words[i - first]);
}

void TGridCellStore::TRowArray::moveEntry(std::size_t to, std::size_t from)
{
    // Without this test the row would be freed as the old content of the target and then stored
    // again.
    if (to == from) return;
    if (TGridStoreRow* old = get(to)) RowDeleter()(old);
    put(pad_ + to, entry(pad_ + from));
    // The source is emptied, so the row keeps a single owner.
    entry(pad_ + from) = 0;
}

void TGridCellStore::TRowArray::set(std::size_t i, RowPtr Row)
{
    Word& w = entry(pad_ + i);
    // The mark belongs to the place's word, not to the block. Carrying it over lets a rebuilt row
    // that holds objects stay marked, which indexOf depends on. Storing null drops the mark.
    const Word mark = w & 1;
    if (TGridStoreRow* old = rowOf(w)) RowDeleter()(old);
    TGridStoreRow* row = Row.release();
    put(pad_ + i, row ? reinterpret_cast<Word>(row) | mark : 0);
}

// Makes the row keep track of its place, so that indexOf works for it. The entry must hold a row.
// releaseObject does not take the mark back, so a row may stay marked after its last object has
// gone.
void TGridCellStore::TRowArray::mark(std::size_t i)
{
    Word& w = entry(pad_ + i);
    w |= 1;
    rowOf(w)->slot = placeOf(pad_ + i);
}

// ---------------------------------------------------------------------------------------------------------
// Construction and counts

TGridCellStore::TGridCellStore()
{
    // The row array and the row map must have the same length at all times, so each edit that
    // changes the number of rows changes both. The five rows start without blocks.
    rows_.resize(5);
    rowMap_.Resize(5);
    colMap_.Resize(5);
}

TGridCellStore::~TGridCellStore()
{
    // Objects go with their rows; nobody is told any more.
    events_ = nullptr;
}

void TGridCellStore::SetDefersFreeing(bool Value)
{
    // The store and the row array share the one list, so rows removed from now on collect in
    // removed_.
    sink_ = Value ? &removed_ : nullptr;
    rows_.setSink(sink_);
    // Nothing may stay queued once deferring is off, so all pending rows are freed now.
    if (!Value) FreeRemovedRows(INT_MAX);
}

// Frees at most MaxRows of the queued rows, the last ones queued first, so a large deletion can be
// paid for in portions. Returns what PendingFreeRows then reports.
int TGridCellStore::FreeRemovedRows(int MaxRows)
{
    // Freeing waits on memory, not on work: each removed row's block and texts lie apart from the others'.
    // So the block four rows ahead and the texts of the row two ahead (its block fetched two rows earlier)
    // are fetched while one row is freed.
    for (; MaxRows > 0 && !removed_.empty(); --MaxRows) {
        const std::size_t n = removed_.size();
        if (n > 4) {
            // With 10 rows queued, entry 9 is freed, the block of entry 5 is fetched, and below
            // the texts of entry 7. The entries can be dereferenced untested because dispose and
            // eraseList queue only rows that exist.
            const TGridStoreRow* ahead = removed_[n - 5].get();
            const auto* from = reinterpret_cast<const char*>(ahead);
            const auto* to = reinterpret_cast<const char*>(ahead->cells() + ahead->width);
            for (const char* p = from; p < to; p += 64) fetchForWrite(p);
        }
        if (n > 2) {
            TGridStoreRow* next = removed_[n - 3].get();
            for (int c = 0; c < next->width; ++c) fetchForWrite(next->cells()[c].textAddress());
        }
        removed_.pop_back();
    }
    // Popping keeps the vector's memory; swapping with an empty one gives it back.
    if (removed_.empty()) std::vector<RowPtr>().swap(removed_);
    return PendingFreeRows();
}

// Keeps the queue from outgrowing the grid. With 1000 storage rows, a PendingFloor below that and
// 1500 rows pending, 500 are freed at once. Without deferring the queue is empty and nothing
// happens.
void TGridCellStore::boundRemoved()
{
    const int limit = std::max(StorageRowCount(), PendingFloor);
    if (PendingFreeRows() > limit) FreeRemovedRows(PendingFreeRows() - limit);
}

void TGridCellStore::SetColCount(int Value)
{
    // Value counts shown columns, so hidden and extra ones come off the limit. Subtracting on this
    // side also avoids an overflow that adding them to Value could cause.
    if (Value < 0 || Value > MaxStorageColCount - extraCols_ - colMap_.HiddenCount()) EStringGridError::RaiseSize();
    const int old = ColCount();
    if (Value == old) return;
    // Counts up when texts may have changed or moved, which tells whoever keeps something derived
    // from them that it is out of date.
    ++textGeneration_;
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
        // Lists the storage columns that survive. With five mapped columns, column 3 hidden and
        // Value 2, the shown ones are 0, 1, 2 and 4, so 2 and 4 go and the list is {0, 1, 3}. It
        // must be complete before EraseShown renumbers the map.
        for (int c = 0; c < width; ++c)
            if (c < first || c >= colMap_.Count() || colMap_.IsHidden(c)) from.push_back(c);
        colMap_.EraseShown(first, colMap_.Count() - 1);
        remapColumns(from);
        // Texts and objects beyond the new width go as well; otherwise they would reappear when
        // the grid grows again.
        dropOverflowIf([](int col, int, int limit) { return col >= limit; }, StorageColCount());
    }
}

void TGridCellStore::SetRowCount(int Value)
{
    if (Value < 0 || Value > MaxRowCount - HiddenRowCount()) EStringGridError::RaiseSize();
    const int old = RowCount();
    if (Value == old) return;
    ++textGeneration_;
    if (Value > old) {
        appendRows(Value - old);
    } else {
        // Runs to the end of the storage but takes only the shown rows, so hidden rows survive a
        // smaller count.
        eraseShownRows(RealRowOf(Value), StorageRowCount() - 1);
        dropOverflowIf([](int, int row, int limit) { return row >= limit; }, StorageRowCount());
        boundRemoved();
    }
}

void TGridCellStore::SetStorageExtraCols(int Value)
{
    // The map's count includes its hidden columns, so they need no separate term here.
    if (Value < 0 || Value > MaxStorageColCount - colMap_.Count()) EStringGridError::RaiseSize();
    if (Value == extraCols_) return;
    ++textGeneration_;
    const int oldWidth = StorageColCount();
    extraCols_ = Value;
    setStorageWidth(oldWidth);
}

void TGridCellStore::adoptRow(std::size_t i, RowPtr Row)
{
    // The objects are pointed at the new block before set frees the old one, since ObjectPosition
    // follows storeRow_. Writing the column too lets callers shift objects freely while they
    // rebuild a row.
    forEachRowObject(*Row, [&](int c, TCellObject* o) {
        o->storeRow_ = Row.get();
        o->storeCol_ = c;
    });
    rows_.set(i, std::move(Row));
}

// Rebuilds every allocated row from oldWidth to StorageColCount() columns (added or dropped at the end).
void TGridCellStore::setStorageWidth(int oldWidth)
{
    const int width = StorageColCount();
    const int keep = std::min(oldWidth, width);
    rows_.forEach([&](std::size_t i, TGridStoreRow& p) {
        // Objects of dropped columns are released while the old block is whole, so they are
        // reported and counted. If none is left the array is gone, which is why p.objects is
        // tested again below.
        if (width < oldWidth) releaseRowObjects(p, width);
        RowPtr n = makeRow(width);
        std::move(p.cells(), p.cells() + keep, n->cells());
        if (p.objects) {
            n->objects = std::make_unique<std::unique_ptr<TCellObject>[]>(static_cast<std::size_t>(width));
            std::move(p.objects.get(), p.objects.get() + keep, n->objects.get());
            n->objectCount = p.objectCount;
        }
        // The old block is freed in this call, so p must not be used after it.
        adoptRow(i, std::move(n));
    });
    if (width < oldWidth)
        dropOverflowIf([](int col, int, int limit) { return col >= limit; }, width);
    else
        absorbOverflow(0);
}

// Rebuilds every allocated row: new column i takes old column from[i]; objects of dropped columns go.
void TGridCellStore::remapColumns(const std::vector<int>& from)
{
    const int width = static_cast<int>(from.size());
    std::vector<char> kept;
    rows_.forEach([&](std::size_t i, TGridStoreRow& p) {
        if (p.objects) {
            // Marks the old columns that are still wanted, so that the objects of the others can
            // be released before the rest move.
            kept.assign(static_cast<std::size_t>(p.width), 0);
            for (int f : from)
                if (f >= 0) kept[static_cast<std::size_t>(f)] = 1;
            // Releasing the row's last object drops the array, hence the second condition.
            for (int c = 0; c < p.width && p.objects; ++c)
                if (!kept[static_cast<std::size_t>(c)]) releaseObject(p.objects[static_cast<std::size_t>(c)], &p);
        }
        RowPtr n = makeRow(width);
        // Texts are moved, so an old column may appear only once in from. A negative entry leaves
        // the new column empty.
        for (int c = 0; c < width; ++c)
            if (from[static_cast<std::size_t>(c)] >= 0) n->cells()[c] = std::move(p.cells()[from[static_cast<std::size_t>(c)]]);
        if (p.objects) {
            n->objects = std::make_unique<std::unique_ptr<TCellObject>[]>(static_cast<std::size_t>(width));
            for (int c = 0; c < width; ++c)
                if (from[static_cast<std::size_t>(c)] >= 0)
                    n->objects[static_cast<std::size_t>(c)] = std::move(p.objects[static_cast<std::size_t>(from[static_cast<std::size_t>(c)])]);
            n->objectCount = p.objectCount;
        }
        adoptRow(i, std::move(n));
    });
    noteObjectsMoved(0, INT_MAX, 0, INT_MAX);
}

void TGridCellStore::appendRows(int count)
{
    const int old = StorageRowCount();
    // Both the array and the map must have grown before absorbOverflow runs, because it tests
    // against the new row count and creates blocks in the new rows.
    rows_.insert(static_cast<std::size_t>(old), static_cast<std::size_t>(count));
    rowMap_.Insert(old, count);
    absorbOverflow(old);
}

// Removes the shown rows among storage rows From .. To and lets hidden ones close up. The steps
// read hidden flags and ranks of the old numbering, so rowMap_ changes last.
void TGridCellStore::eraseShownRows(int From, int To)
{
    From = std::max(From, 0);
    To = std::min(To, StorageRowCount() - 1);
    if (From > To) return;
    const int rankFrom = rowMap_.Rank(From);
    // The difference of the ranks is the number of shown rows in the range, counted without
    // walking it.
    const int shown = rowMap_.Rank(To + 1) - rankFrom;
    if (shown == 0) return;
    // Cells beyond the storage width in these rows go with them; hidden rows close up.
    remapOverflow(From, [&](int c, int r) {
        if (r > To) return std::pair<int, int>{c, r - shown};
        if (!rowMap_.IsHidden(r)) return std::pair<int, int>{c, -1};
        // A hidden row moves up by the number of shown rows before it in the range. With From 10,
        // To 14 and row 12 hidden, 12 goes to 10 + 2 - 2 = 10, and row 15 goes to 11.
        return std::pair<int, int>{c, From + (r - From) - (rowMap_.Rank(r) - rankFrom)};
    });
    if (objectCount_ > 0)
        for (int r = From; r <= To; ++r) {
            TGridStoreRow* p = rows_.get(static_cast<std::size_t>(r));
            // Erasing a row neither reports nor counts its objects, so they are released here
            // first. Objects in hidden rows stay.
            if (p && p->objectCount > 0 && !rowMap_.IsHidden(r)) releaseRowObjects(*p, 0);
        }
    if (shown == To - From + 1) {
        rows_.erase(static_cast<std::size_t>(From), static_cast<std::size_t>(shown));
    } else {
        // Hidden rows close up in their order; the freed slots at the end of the range go.
        std::size_t w = static_cast<std::size_t>(From);
        // With rows 10 to 14 and 12 hidden, the loop puts row 12 at 10 and ends with w at 11. The
        // erase then takes the four empty entries 11 to 14.
        for (int r = From; r <= To; ++r) {
            if (rowMap_.IsHidden(r)) {
                rows_.moveEntry(w, static_cast<std::size_t>(r));
                ++w;
            } else {
                rows_.reset(static_cast<std::size_t>(r));
            }
        }
        rows_.erase(w, static_cast<std::size_t>(shown));
    }
    rowMap_.EraseShown(From, To);
}

// ---------------------------------------------------------------------------------------------------------
// Overflow: cells beyond the counts

const QString& TGridCellStore::overflowTextRef(int col, int row) const
{
    if (col < 0 || row < 0) EStringGridError::RaiseIndex();
    // Keys are (row, column), the reverse of the parameter order. The map is thus sorted by row,
    // and a lower_bound on (row, 0) finds where a row begins.
    auto it = overflow_.find({row, col});
    return it == overflow_.end() ? emptyText() : it->second.text;
}

const QString& TGridCellStore::emptyText()
{
    // One lasting empty string lets a reference be returned for cells that do not exist.
    static const QString empty;
    return empty;
}

// Moves the overflow cells that now lie inside the dense area (rows from fromRow on) into their rows.
void TGridCellStore::absorbOverflow(int fromRow)
{
    const int width = StorageColCount();
    auto it = overflow_.lower_bound({fromRow, 0});
    while (it != overflow_.end() && it->first.first < StorageRowCount()) {
        const int r = it->first.first;
        const int c = it->first.second;
        // The row is inside the storage now but the column is not, so the cell stays in the
        // overflow.
        if (c >= width) {
            ++it;
            continue;
        }
        TGridStoreRow& row = denseRow(r);
        row.cells()[c] = std::move(it->second.text);
        if (it->second.obj) {
            placeObject(row, r, c, std::move(it->second.obj));
            // placeObject counts every object it is given, and this one was counted when it
            // entered the overflow.
            --objectCount_;  // counted already
        }
        it = overflow_.erase(it);
    }
}

void TGridCellStore::dropOverflowIf(bool (*beyond)(int col, int row, int limit), int limit)
{
    for (auto it = overflow_.begin(); it != overflow_.end();) {
        if (beyond(it->first.second, it->first.first, limit)) {
            // An overflow object belongs to no row block, so there is no per-row count to lower.
            if (it->second.obj) releaseObject(it->second.obj, nullptr);
            it = overflow_.erase(it);
        } else {
            ++it;
        }
    }
}

// Re-keys the overflow cells from row fromRow on; map(col, row) gives the new (col, row), or row -1 to drop.
template <class Map>
void TGridCellStore::remapOverflow(int fromRow, Map&& map)
{
    if (overflow_.empty()) return;
    // Changed cells are taken out first and put back after the walk. If rows 7 and 8 both move
    // down by one, writing 7 straight to 8 would overwrite a cell not yet visited.
    std::vector<std::pair<std::pair<int, int>, TOverflowCell>> moved;
    for (auto it = overflow_.lower_bound({fromRow, 0}); it != overflow_.end();) {
        // The map sees only rows from fromRow on. Its result is (column, row), while the key is
        // (row, column).
        const std::pair<int, int> to = map(it->first.second, it->first.first);
        if (to.second < 0) {
            if (it->second.obj) releaseObject(it->second.obj, nullptr);
        } else if (to != std::pair<int, int>{it->first.second, it->first.first}) {
            // Overflow objects carry their row as a number, unlike those in blocks, so it must
            // follow every change of key.
            if (TCellObject* o = it->second.obj.get()) {
                o->storeCol_ = to.first;
                o->overflowRow_ = to.second;
            }
            moved.emplace_back(std::pair<int, int>{to.second, to.first}, std::move(it->second));
        } else {
            ++it;
            continue;
        }
        it = overflow_.erase(it);
    }
    // An existing cell under the new key would be replaced, so map must not send two cells to one
    // place.
    for (auto& m : moved) overflow_[m.first] = std::move(m.second);
}

// ---------------------------------------------------------------------------------------------------------
// Cells and objects

void TGridCellStore::checkIndex(int col, int row) const
{
    if (col < 0 || row < 0) EStringGridError::RaiseIndex();
}

void TGridCellStore::SetStorageCells(int ACol, int ARow, const QString& Value)
{
    if (ACol >= 0 && ARow >= 0 && ARow < StorageRowCount() && ACol < StorageColCount()) {
        TGridStoreRow* p = rows_.get(static_cast<std::size_t>(ARow));
        if (!p) {
            // Writing an empty text to a row without a block changes nothing and must not create
            // the block.
            if (Value.isEmpty()) return;
            p = &denseRow(ARow);
        }
        TCellText& cell = p->cells()[ACol];
        // The same text again leaves what was read from the texts valid (a footer rewritten with its value).
        if (cell.view() == Value) return;
        ++textGeneration_;
        cell = Value;
        return;
    }
    ++textGeneration_;
    checkIndex(ACol, ARow);
    auto it = overflow_.find({ARow, ACol});
    if (it == overflow_.end()) {
        if (!Value.isEmpty()) overflow_[{ARow, ACol}].text = Value;
        return;
    }
    it->second.text = Value;
    // An overflow entry exists only as long as it has a text or an object.
    if (Value.isEmpty() && !it->second.obj) overflow_.erase(it);
}

TCellObject* TGridCellStore::overflowObject(int col, int row) const
{
    if (col < 0 || row < 0) EStringGridError::RaiseIndex();
    auto it = overflow_.find({row, col});
    return it == overflow_.end() ? nullptr : it->second.obj.get();
}

int TGridCellStore::displayedRowOf(int row) const
{
    // Every hidden row lies inside the storage, so all of them come before this one. With 100
    // storage rows and 3 hidden, row 105 is displayed row 102.
    if (row >= StorageRowCount()) return row - rowMap_.HiddenCount();
    return rowMap_.IsHidden(row) ? -1 : DisplRowOf(row);
}

bool TGridCellStore::ObjectPosition(const TCellObject* Obj, int& ACol, int& ARow) const
{
    if (!Obj || Obj->store_ != this) return false;
    ACol = Obj->storeCol_;
    // The index is worked out from the block's place when asked, so inserting or deleting rows
    // need not visit the objects. A null storeRow_ means the object is in the overflow and holds
    // its row itself.
    ARow = Obj->storeRow_ ? displayedRowOf(static_cast<int>(rows_.indexOf(Obj->storeRow_)))
                          : displayedRowOf(Obj->overflowRow_);
    return true;
}

// Stores an object in an empty slot of a row block and counts it for the row and the store.
// Callers must remove a previous object first, because the counts are raised regardless.
void TGridCellStore::placeObject(TGridStoreRow& row, int rowIndex, int col, std::unique_ptr<TCellObject> Obj)
{
    if (!row.objects) row.objects = std::make_unique<std::unique_ptr<TCellObject>[]>(static_cast<std::size_t>(row.width));
    // From now on the row must know its place, or ObjectPosition could not find it.
    rows_.mark(static_cast<std::size_t>(rowIndex));
    Obj->store_ = this;
    Obj->storeRow_ = &row;
    Obj->storeCol_ = col;
    Obj->overflowRow_ = -1;
    row.objects[static_cast<std::size_t>(col)] = std::move(Obj);
    ++row.objectCount;
    ++objectCount_;
}

void TGridCellStore::placeOverflow(TOverflowCell& cell, int row, int col, std::unique_ptr<TCellObject> Obj)
{
    Obj->store_ = this;
    // The null row pointer is what sends ObjectPosition to overflowRow_.
    Obj->storeRow_ = nullptr;
    Obj->storeCol_ = col;
    Obj->overflowRow_ = row;
    cell.obj = std::move(Obj);
    ++objectCount_;
}

void TGridCellStore::releaseObject(std::unique_ptr<TCellObject>& slot, TGridStoreRow* row)
{
    if (!slot) return;
    // Listeners are told while the object is still alive and in its slot.
    if (events_) events_->ObjectReleased(slot.get());
    forget(slot.get());
    slot.reset();
    --objectCount_;
    // The row's last object takes the array with it. The slot reference then points into freed
    // memory, so nothing may use it after this, and loops over a row have to test the array again.
    if (row && --row->objectCount == 0) row->objects.reset();
}

void TGridCellStore::releaseRowObjects(TGridStoreRow& row, int fromCol)
{
    if (!row.objects) return;
    for (int c = fromCol; c < row.width && row.objects; ++c)
        releaseObject(row.objects[static_cast<std::size_t>(c)], &row);
}

void TGridCellStore::SetStorageObjects(int ACol, int ARow, std::unique_ptr<TCellObject> Obj)
{
    // Kept for the comparisons and the event, since Obj is moved away before they are done.
    TCellObject* stored = Obj.get();
    if (ACol >= 0 && ARow >= 0 && ARow < StorageRowCount() && ACol < StorageColCount()) {
        TGridStoreRow* row = rows_.get(static_cast<std::size_t>(ARow));
        if (!row) {
            if (!Obj) return;
            row = &denseRow(ARow);
        }
        if (!row->objects && !Obj) return;
        if (row->objects) {
            std::unique_ptr<TCellObject>& slot = row->objects[static_cast<std::size_t>(ACol)];
            if (slot.get() == stored) return;
            if (!Obj) {
                releaseObject(slot, row);
                return;
            }
        }
        // The old object is held aside until the new one is in place and is destroyed at the end
        // of this branch. Its counts are lowered by hand, because releaseObject would drop the
        // whole array if it were the row's only object.
        std::unique_ptr<TCellObject> old;
        if (row->objects && row->objects[static_cast<std::size_t>(ACol)]) {
            old = std::move(row->objects[static_cast<std::size_t>(ACol)]);
            --objectCount_;
            --row->objectCount;
        }
        placeObject(*row, ARow, ACol, std::move(Obj));
        // The release is reported before the new object is announced, and the old one is still
        // alive at that time.
        if (old) {
            if (events_) events_->ObjectReleased(old.get());
            forget(old.get());
        }
        if (events_) events_->ObjectStored(stored, ACol, displayedRowOf(ARow));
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
        placeOverflow(it->second, ARow, ACol, std::move(Obj));
        if (events_) events_->ObjectStored(stored, ACol, displayedRowOf(ARow));
    } else if (it->second.text.isEmpty()) {
        overflow_.erase(it);
    }
}

// Hands the object to the caller without destroying it. Listeners still get ObjectReleased, before
// the object leaves its slot, since the store no longer holds it afterwards.
std::unique_ptr<TCellObject> TGridCellStore::TakeStorageObject(int ACol, int ARow)
{
    std::unique_ptr<TCellObject> out;
    if (ACol >= 0 && ARow >= 0 && ARow < StorageRowCount() && ACol < StorageColCount()) {
        TGridStoreRow* row = rows_.get(static_cast<std::size_t>(ARow));
        if (!row || !row->objects || !row->objects[static_cast<std::size_t>(ACol)]) return out;
        if (events_) events_->ObjectReleased(row->objects[static_cast<std::size_t>(ACol)].get());
        out = std::move(row->objects[static_cast<std::size_t>(ACol)]);
        forget(out.get());
        --objectCount_;
        if (--row->objectCount == 0) row->objects.reset();
        return out;
    }
    checkIndex(ACol, ARow);
    auto it = overflow_.find({ARow, ACol});
    if (it == overflow_.end() || !it->second.obj) return out;
    if (events_) events_->ObjectReleased(it->second.obj.get());
    out = std::move(it->second.obj);
    forget(out.get());
    --objectCount_;
    // The object is out already, so an entry without a text would be empty.
    if (it->second.text.isEmpty()) overflow_.erase(it);
    return out;
}

// Empties cells and releases their objects in the rectangle, both edges included. Columns are
// storage columns, but rows are displayed ones, so hidden rows keep their content.
void TGridCellStore::ClearCells(const TGridRect& R)
{
    ++textGeneration_;
    const int l = std::max(R.Left, 0);
    const int r = std::min(R.Right, StorageColCount() - 1);
    const int t = std::max(R.Top, 0);
    const int storage = StorageRowCount();
    int d = t;
    // Here y walks storage rows and d counts the shown ones among them, so the bottom edge is
    // compared with d.
    for (int y = RealRowOf(std::min(t, RowCount())); y < storage && d <= R.Bottom; ++y) {
        if (rowMap_.IsHidden(y)) continue;
        ++d;
        TGridStoreRow* row = rows_.get(static_cast<std::size_t>(y));
        if (!row) continue;
        for (int x = l; x <= r; ++x) {
            row->cells()[x].clear();
            // The array is tested for every cell, because releasing the last object removes it.
            if (row->objects) releaseObject(row->objects[static_cast<std::size_t>(x)], row);
        }
    }
    // Cells beyond the storage, by their displayed rows.
    const long long hidden = rowMap_.HiddenCount();
    // With 100 storage rows and 3 hidden, displayed row 97 is key 100, the first row beyond the
    // storage. The wider type keeps a Top near INT_MAX from overflowing when the hidden rows are
    // added.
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

// Storage rows fromRow..toRow: every object gets its column and displayed row (-1 in a hidden row). Only
// while move reports are on; objects find their position themselves otherwise.
void TGridCellStore::reportObjectsMoved(int fromRow, int toRow, int fromCol, int toCol)
{
    fromRow = std::max(fromRow, 0);
    const int storage = StorageRowCount();
    const int last = std::min(toRow, storage - 1);
    // The rank gives the displayed row of the first storage row; from there counting shown rows is
    // enough.
    int d = fromRow < storage ? rowMap_.Rank(fromRow) : 0;
    for (int r = fromRow; r <= last; ++r) {
        const bool hidden = rowMap_.IsHidden(r);
        const TGridStoreRow* row = rows_[static_cast<std::size_t>(r)];
        if (row && row->objectCount > 0)
            forEachRowObject(*row, [&](int c, TCellObject* o) {
                if (c >= fromCol && c <= toCol) events_->ObjectMoved(o, c, hidden ? -1 : d);
            });
        if (!hidden) ++d;
    }
    const int hiddenRows = rowMap_.HiddenCount();
    // Starts beyond the storage, where subtracting all hidden rows gives the displayed row.
    for (auto it = overflow_.lower_bound({std::max(fromRow, storage), 0}); it != overflow_.end() && it->first.first <= toRow; ++it)
        if (it->second.obj && it->first.second >= fromCol && it->first.second <= toCol)
            events_->ObjectMoved(it->second.obj.get(), it->first.second, it->first.first - hiddenRows);
}

void TGridCellStore::InsertRows(int ARow, int ACount)
{
    if (ARow < 0 || ARow > RowCount() || ACount < 0) EStringGridError::RaiseIndex();
    if (ACount > MaxRowCount - StorageRowCount()) EStringGridError::RaiseSize();
    if (ACount == 0) return;
    ++textGeneration_;
    // The new rows go directly above the displayed row ARow, after hidden rows that precede it. At
    // the end they go behind everything, trailing hidden rows included.
    const int at = ARow < RowCount() ? RealRowOf(ARow) : StorageRowCount();
    rows_.insert(static_cast<std::size_t>(at), static_cast<std::size_t>(ACount));
    rowMap_.Insert(at, ACount);
    // Covers cells beyond the width in the shifted rows as well as cells below the storage.
    remapOverflow(at, [&](int c, int r) { return std::pair<int, int>{c, r + ACount}; });
    noteObjectsMoved(at + ACount, INT_MAX, 0, INT_MAX);
}

void TGridCellStore::DeleteRows(int ARow, int ACount)
{
    if (ARow < 0 || ARow >= RowCount() || ACount < 0) EStringGridError::RaiseIndex();
    // Too large a count stops at the last row: with 10 rows, deleting 5 from row 8 deletes two.
    ACount = std::min(ACount, RowCount() - ARow);
    if (ACount == 0) return;
    ++textGeneration_;
    const int from = RealRowOf(ARow);
    eraseShownRows(from, RealRowOf(ARow + ACount - 1));
    noteObjectsMoved(from, INT_MAX, 0, INT_MAX);
    // Done after the deletion, because the limit depends on the rows that are left.
    boundRemoved();
}

void TGridCellStore::DeleteRowList(const std::vector<int>& Rows)
{
    if (Rows.empty()) return;
    ++textGeneration_;
    // Strictly ascending (one pass without a branch per entry), so the first and last entry bound the rest.
    bool ascending = true;
    for (std::size_t i = 1; i < Rows.size(); ++i) ascending &= Rows[i] > Rows[i - 1];
    if (!ascending || Rows.front() < 0 || Rows.back() >= RowCount()) EStringGridError::RaiseIndex();
    const auto n = static_cast<int>(Rows.size());
    // In a strictly ascending list the span equals the length only when there are no gaps: {4, 5,
    // 6} gives 6 - 4 + 1 = 3. Such a list is one range.
    if (Rows.back() - Rows.front() + 1 == n) {
        DeleteRows(Rows.front(), n);
        return;
    }
    // Without hidden rows the storage rows are the displayed ones.
    std::vector<int> mapped;
    if (HiddenRowCount() > 0) {
        mapped.reserve(Rows.size());
        for (int d : Rows) mapped.push_back(RealRowOf(d));
    }
    const std::vector<int>& reals = HiddenRowCount() > 0 ? mapped : Rows;
    // Cells beyond the storage width in these rows go with them; the rows after them close up.
    remapOverflow(reals.front(), [&](int c, int r) {
        // The position in the list is the number of deleted rows before r. With {3, 7}, row 5
        // becomes 4, row 7 is dropped and row 9 becomes 7.
        const auto it = std::lower_bound(reals.begin(), reals.end(), r);
        if (it != reals.end() && *it == r) return std::pair<int, int>{c, -1};
        return std::pair<int, int>{c, r - static_cast<int>(it - reals.begin())};
    });
    if (objectCount_ > 0)
        for (int r : reals) {
            TGridStoreRow* p = rows_.get(static_cast<std::size_t>(r));
            // Must come before eraseList, which moves the blocks out without reporting or counting
            // their objects.
            if (p && p->objectCount > 0) releaseRowObjects(*p, 0);
        }
    rows_.eraseList(reals);
    rowMap_.EraseList(reals);
    noteObjectsMoved(reals.front(), INT_MAX, 0, INT_MAX);
    boundRemoved();
}

void TGridCellStore::SwapRows(int ARow1, int ARow2)
{
    const int shown = RowCount();
    if (ARow1 < 0 || ARow1 >= shown || ARow2 < 0 || ARow2 >= shown) EStringGridError::RaiseIndex();
    if (ARow1 == ARow2) return;
    ++textGeneration_;
    const int a = RealRowOf(ARow1);
    const int b = RealRowOf(ARow2);
    rows_.swapEntries(static_cast<std::size_t>(a), static_cast<std::size_t>(b));
    rowMap_.Swap(a, b);
    // Texts and objects past the storage width live in the overflow and have to change rows
    // separately.
    remapOverflow(std::min(a, b), [&](int c, int r) { return std::pair<int, int>{c, r == a ? b : r == b ? a : r}; });
    noteObjectsMoved(a, a, 0, INT_MAX);
    noteObjectsMoved(b, b, 0, INT_MAX);
}

// Order[i] is the old offset from FromRow of the row that ends up at FromRow + i. With FromRow 2
// and {2, 0, 1}, row 2 gets old row 4, row 3 gets old row 2 and row 4 gets old row 3.
void TGridCellStore::PermuteRows(int FromRow, const std::vector<int>& Order)
{
    const int n = static_cast<int>(Order.size());
    if (FromRow < 0 || n > RowCount() - FromRow) EStringGridError::RaiseIndex();
    if (n < 2) return;
    ++textGeneration_;
    {
        // The whole order is checked before any row moves. A repeated number would put one row in
        // two places and lose another.
        std::vector<std::uint8_t> seen(static_cast<std::size_t>(n), 0);
        for (int s : Order) {
            if (s < 0 || s >= n || seen[static_cast<std::size_t>(s)]) EStringGridError::RaiseIndex();
            seen[static_cast<std::size_t>(s)] = 1;
        }
    }
    // The storage rows of the displayed ones, in order (hidden rows between them are skipped).
    std::vector<int> places(static_cast<std::size_t>(n));
    if (rowMap_.HiddenCount() == 0) {
        for (int i = 0; i < n; ++i) places[static_cast<std::size_t>(i)] = FromRow + i;
    } else {
        int r = RealRowOf(FromRow);
        for (int i = 0; i < n; ++i, ++r) {
            r = rowMap_.NextShown(r);
            places[static_cast<std::size_t>(i)] = r;
        }
    }
    rows_.permute(places, Order);
    // Heights and tags: only when some row differs from the default.
    if (!rowMap_.UniformSizes() || rowMap_.HasTags()) {
        // All old values are read before the first is written, since a place may be both source
        // and target.
        std::vector<int> sizes(static_cast<std::size_t>(n));
        std::vector<std::uint16_t> tags(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const int src = places[static_cast<std::size_t>(Order[static_cast<std::size_t>(i)])];
            sizes[static_cast<std::size_t>(i)] = rowMap_.Size(src);
            tags[static_cast<std::size_t>(i)] = rowMap_.Tag(src);
        }
        for (int i = 0; i < n; ++i) {
            rowMap_.SetSize(places[static_cast<std::size_t>(i)], sizes[static_cast<std::size_t>(i)]);
            rowMap_.SetTag(places[static_cast<std::size_t>(i)], tags[static_cast<std::size_t>(i)]);
        }
    }
    const int lo = places.front();
    const int hi = places.back();
    if (!overflow_.empty()) {
        // Where each storage row of the range went.
        std::vector<int> dest(static_cast<std::size_t>(hi - lo + 1), -1);
        for (int i = 0; i < n; ++i)
            dest[static_cast<std::size_t>(places[static_cast<std::size_t>(Order[static_cast<std::size_t>(i)])] - lo)] =
                places[static_cast<std::size_t>(i)];
        remapOverflow(lo, [&](int c, int r) {
            if (r > hi) return std::pair<int, int>{c, r};
            const int d = dest[static_cast<std::size_t>(r - lo)];
            return std::pair<int, int>{c, d < 0 ? r : d};
        });
    }
    noteObjectsMoved(lo, hi, 0, INT_MAX);
}

void TGridCellStore::SwapCols(int ACol1, int ACol2)
{
    const int width = StorageColCount();
    if (ACol1 < 0 || ACol1 >= width || ACol2 < 0 || ACol2 >= width) EStringGridError::RaiseIndex();
    if (ACol1 == ACol2) return;
    ++textGeneration_;
    const auto c1 = static_cast<std::size_t>(ACol1);
    const auto c2 = static_cast<std::size_t>(ACol2);
    rows_.forEach([&](std::size_t, TGridStoreRow& p) {
        std::swap(p.cells()[ACol1], p.cells()[ACol2]);
        if (!p.objects) return;
        std::swap(p.objects[c1], p.objects[c2]);
        // The rows keep their blocks, so an object's column is all that changes.
        if (TCellObject* o = p.objects[c1].get()) o->storeCol_ = ACol1;
        if (TCellObject* o = p.objects[c2].get()) o->storeCol_ = ACol2;
    });
    remapOverflow(0, [&](int c, int r) { return std::pair<int, int>{c == ACol1 ? ACol2 : c == ACol2 ? ACol1 : c, r}; });
    // Widths exist only for mapped columns, so they are exchanged only when both columns are
    // mapped.
    if (ACol1 < colMap_.Count() && ACol2 < colMap_.Count()) {
        const int w1 = colMap_.Size(ACol1);
        colMap_.SetSize(ACol1, colMap_.Size(ACol2));
        colMap_.SetSize(ACol2, w1);
    }
    noteObjectsMoved(0, INT_MAX, std::min(ACol1, ACol2), std::max(ACol1, ACol2));
}

void TGridCellStore::InsertCols(int ACol, int ACount)
{
    // Taken before the map grows; the existing blocks still have this width while they are
    // rebuilt.
    const int width = StorageColCount();
    if (ACol < 0 || ACol > width || ACount < 0) EStringGridError::RaiseIndex();
    if (ACount > MaxStorageColCount - width) EStringGridError::RaiseSize();
    if (ACount == 0) return;
    ++textGeneration_;
    // Inside the mapped columns the new ones are shown at their place; among the extra columns the map
    // grows at its end.
    colMap_.Insert(std::min(ACol, colMap_.Count()), ACount);
    const int newWidth = StorageColCount();
    rows_.forEach([&](std::size_t i, TGridStoreRow& p) {
        RowPtr n = makeRow(newWidth);
        std::move(p.cells(), p.cells() + ACol, n->cells());
        // With 5 columns and 2 inserted at 1, old columns 1 to 4 land at 3 to 6, and 1 and 2 stay
        // empty as constructed.
        std::move(p.cells() + ACol, p.cells() + width, n->cells() + ACol + ACount);
        if (p.objects) {
            n->objects = std::make_unique<std::unique_ptr<TCellObject>[]>(static_cast<std::size_t>(newWidth));
            std::move(p.objects.get(), p.objects.get() + ACol, n->objects.get());
            std::move(p.objects.get() + ACol, p.objects.get() + width, n->objects.get() + ACol + ACount);
            n->objectCount = p.objectCount;
        }
        adoptRow(i, std::move(n));
    });
    remapOverflow(0, [&](int c, int r) { return std::pair<int, int>{c >= ACol ? c + ACount : c, r}; });
    noteObjectsMoved(0, INT_MAX, ACol + ACount, INT_MAX);
}

void TGridCellStore::DeleteCols(int ACol, int ACount)
{
    const int width = StorageColCount();
    if (ACol < 0 || ACol >= width || ACount < 0) EStringGridError::RaiseIndex();
    ACount = std::min(ACount, width - ACol);
    if (ACount == 0) return;
    ++textGeneration_;
    // Mapped columns leave the map (shown or hidden); the rest come off the extra columns.
    const int mapped = std::max(0, std::min(ACol + ACount, colMap_.Count()) - ACol);
    if (mapped > 0) colMap_.Erase(ACol, mapped);
    extraCols_ -= ACount - mapped;
    const int newWidth = StorageColCount();
    rows_.forEach([&](std::size_t i, TGridStoreRow& p) {
        // Released before the cells move, while the slots still match the old column numbers. A
        // row that loses its last object here takes the short way below.
        if (p.objects)
            for (int c = ACol; c < ACol + ACount && p.objects; ++c) releaseObject(p.objects[static_cast<std::size_t>(c)], &p);
        if (!p.objects) {
            // A row without objects narrows where it is: no new block per row (the pool frees a block of
            // any size).
            TCellText* cells = p.cells();
            std::move(cells + ACol + ACount, cells + width, cells + ACol);
            // The surplus cells have to be destroyed here, because RowDeleter stops at the new
            // width.
            for (int c = newWidth; c < width; ++c) cells[c].~TCellText();
            p.width = newWidth;
            return;
        }
        RowPtr n = makeRow(newWidth);
        std::move(p.cells(), p.cells() + ACol, n->cells());
        std::move(p.cells() + ACol + ACount, p.cells() + width, n->cells() + ACol);
        if (p.objects) {
            n->objects = std::make_unique<std::unique_ptr<TCellObject>[]>(static_cast<std::size_t>(newWidth));
            std::move(p.objects.get(), p.objects.get() + ACol, n->objects.get());
            std::move(p.objects.get() + ACol + ACount, p.objects.get() + width, n->objects.get() + ACol);
            n->objectCount = p.objectCount;
        }
        adoptRow(i, std::move(n));
    });
    // Cells left of the range stay, those inside are dropped by row -1, and those to the right
    // move left by the count.
    remapOverflow(0, [&](int c, int r) {
        if (c < ACol) return std::pair<int, int>{c, r};
        if (c < ACol + ACount) return std::pair<int, int>{c, -1};
        return std::pair<int, int>{c - ACount, r};
    });
    noteObjectsMoved(0, INT_MAX, ACol, INT_MAX);
}

void TGridCellStore::MoveRow(int FromIndex, int ToIndex)
{
    if (FromIndex < 0 || FromIndex >= RowCount() || ToIndex < 0 || ToIndex >= RowCount()) EStringGridError::RaiseIndex();
    if (FromIndex == ToIndex) return;
    ++textGeneration_;
    // Storage rows between the two (hidden ones too) shift by one.
    const int from = RealRowOf(FromIndex);
    const int to = RealRowOf(ToIndex);
    const auto f = static_cast<std::size_t>(from);
    const auto t = static_cast<std::size_t>(to);
    // A move from 2 to 5 rotates [2, 6) around 3, and a move from 5 to 2 rotates the same range
    // around 5.
    if (from < to)
        rows_.rotate(f, f + 1, t + 1);
    else
        rows_.rotate(t, f, f + 1);
    rowMap_.Move(from, to);
    const int lo = std::min(from, to);
    const int hi = std::max(from, to);
    remapOverflow(lo, [&](int c, int r) { return std::pair<int, int>{c, r <= hi ? movedIndex(r, from, to) : r}; });
    noteObjectsMoved(lo, hi, 0, INT_MAX);
}

void TGridCellStore::MoveColumn(int FromIndex, int ToIndex)
{
    const int width = StorageColCount();
    if (FromIndex < 0 || FromIndex >= width || ToIndex < 0 || ToIndex >= width) EStringGridError::RaiseIndex();
    if (FromIndex == ToIndex) return;
    ++textGeneration_;
    const int lo = std::min(FromIndex, ToIndex);
    const int hi = std::max(FromIndex, ToIndex);
    // Takes any base pointer, so texts and objects go through the same rotation and stay in step.
    auto rotate = [&](auto* base) {
        if (FromIndex < ToIndex)
            std::rotate(base + FromIndex, base + FromIndex + 1, base + ToIndex + 1);
        else
            std::rotate(base + ToIndex, base + FromIndex, base + FromIndex + 1);
    };
    rows_.forEach([&](std::size_t, TGridStoreRow& p) {
        rotate(p.cells());
        if (!p.objects) return;
        rotate(p.objects.get());
        // Columns outside lo .. hi did not move, so their objects are already right.
        for (int c = lo; c <= hi; ++c)
            if (TCellObject* o = p.objects[static_cast<std::size_t>(c)].get()) o->storeCol_ = c;
    });
    // Flags and widths travel with a mapped column; a move across the extra columns leaves the map's split.
    if (hi < colMap_.Count()) colMap_.Move(FromIndex, ToIndex);
    remapOverflow(0, [&](int c, int r) {
        return std::pair<int, int>{c <= hi ? movedIndex(c, FromIndex, ToIndex) : c, r};
    });
    noteObjectsMoved(0, INT_MAX, lo, hi);
}

// ---------------------------------------------------------------------------------------------------------
// Hiding: flags only; with move reports on, the objects' displayed rows are reported.

bool TGridCellStore::SetRowHidden(int ARow, bool Hidden)
{
    if (!rowMap_.SetHidden(ARow, Hidden)) return false;
    // Every shown row after this one changes its displayed index, so the report runs to the end.
    noteObjectsMoved(ARow, INT_MAX, 0, INT_MAX);
    return true;
}

int TGridCellStore::SetRowsHidden(int FromRow, int ToRow, bool Hidden)
{
    const int n = rowMap_.SetHiddenRange(FromRow, ToRow, Hidden);
    if (n > 0) noteObjectsMoved(std::max(FromRow, 0), INT_MAX, 0, INT_MAX);
    return n;
}

int TGridCellStore::SetRowListHidden(const std::vector<int>& Rows, bool Hidden)
{
    const int n = rowMap_.SetHiddenList(Rows, Hidden);
    // The list need not be sorted, so its smallest row has to be searched for, which is worth
    // doing only while reports are on. A positive n means the list is not empty, so the result can
    // be dereferenced.
    if (n > 0 && reportMoves_)
        noteObjectsMoved(std::max(*std::min_element(Rows.begin(), Rows.end()), 0), INT_MAX, 0, INT_MAX);
    return n;
}

bool TGridCellStore::SetColHidden(int ACol, bool Hidden)
{
    // At least one column stays shown.
    if (Hidden && ColCount() <= 1) return false;
    return colMap_.SetHidden(ACol, Hidden);
}

// ---------------------------------------------------------------------------------------------------------
// Sizes

bool TGridCellStore::SetStorageRowHeights(int ARow, int Value)
{
    // A negative height counts as 0 in the comparison, so setting -5 on a row of height 0 reports
    // no change.
    if (ARow < 0 || ARow >= StorageRowCount() || rowMap_.Size(ARow) == std::max(Value, 0)) return false;
    rowMap_.SetSize(ARow, Value);
    return true;
}

bool TGridCellStore::SetStorageColWidths(int ACol, int Value)
{
    // Extra columns have no entry in the map and therefore no width to set.
    if (ACol < 0 || ACol >= colMap_.Count() || colMap_.Size(ACol) == std::max(Value, 0)) return false;
    colMap_.SetSize(ACol, Value);
    return true;
}
