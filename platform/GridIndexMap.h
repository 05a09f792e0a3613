// Display <-> real index maps of the string grid, one per axis. Every real row or column has a hidden flag
// and a size (height or width); a displayed index counts only the shown ones. Hiding never moves anything:
// it flips a flag and updates the counts.
//
// Invariants of TRowIndexMap (built for 1,000,000 rows and more; every single-row edit, flag or size
// change is amortized O(log n) plus O(block), never a pass over all rows):
// - The rows are cut into blocks of consecutive real rows, each with 1..kMaxBlock rows (no empty block;
//   no block at all while Count() is 0). A block below kMinBlock rows is merged with a neighbour after the
//   edit that shrank it, so there are at most Count() / kMinBlock + 1 blocks.
// - A block is a small header (its row count, hidden count and the summed sizes of its shown rows) kept in
//   one array, so splitting, merging and rebuilding move and read headers only. Per-row data (a hidden bit
//   per row, sizes, tags) exists only for a block where some row is not plain: the bits once a row was
//   hidden (bits past the block's count are 0), sizes once a row got a size other than the default, tags
//   once a row got a tag other than 0. hidden > 0 implies the per-row data exists.
// - A Fenwick tree over the blocks (rows, shown rows and shown sizes per block) always matches the blocks,
//   so a real or displayed index or a position finds its block in O(log blocks); it is rebuilt (O(blocks))
//   only when blocks are split, merged, added or removed, which a single-row edit does at most once every
//   kMinBlock edits of a block.
// - count_, hiddenCount_, sizedBlocks_ and taggedBlocks_ are the sums over the blocks; while hiddenCount_
//   is 0 every map is the identity, and while sizedBlocks_ is 0 offsets are index * default (no lookup).
// - Inside a block, rank and select read a cached count of the shown rows before each word of bits, then
//   one word; the sizes of the shown rows before each shown row are cached the same way. Both caches are
//   dropped by any change of the block and rebuilt (O(block)) when next asked for, so a burst of edits in
//   one block pays once.
// - Two caches remember the block of the last real-index and of the last displayed-index lookup (with the
//   rows before it); a change of the counts drops them, so scans in either index find their block in O(1).
//   Lookups at random places that come in numbers without an edit between them get a directory by chunks
//   of rows (built lazily, dropped by any change of the counts) instead of the descent of the tree.
//
// Invariants of TColumnIndexMap (columns are few; lookups are O(1)):
// - hidden_ and sizes_ hold one entry per real column. The derived tables (displayed -> real, real ->
//   displayed, offsets of displayed columns) are rebuilt in O(count) on the first lookup after a change.
//
// Both maps answer out-of-range input without touching memory: Rank and Select give -1 for a negative
// index, and indexes beyond the last one continue past the end (displayed d >= shown maps to real
// d + hidden, and back), so no bad index ever lands on a real cell.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TRowIndexMap {
public:
    explicit TRowIndexMap(int DefaultSize = 24) : defaultSize_(DefaultSize) {}

    int Count() const { return count_; }
    int ShownCount() const { return count_ - hiddenCount_; }
    int HiddenCount() const { return hiddenCount_; }

    bool IsHidden(int Real) const
    {
        if (hiddenCount_ == 0 || Real < 0 || Real >= count_) return false;
        return hiddenAt(Real);
    }
    // True when the flag changed. Out-of-range rows are ignored.
    bool SetHidden(int Real, bool Hidden);
    // Flags a range or a list of real rows (out-of-range entries are skipped); returns how many changed.
    // Many changes at once rebuild the block tree once instead of updating it per row.
    int SetHiddenRange(int From, int To, bool Hidden);
    int SetHiddenList(const std::vector<int>& Reals, bool Hidden);
    // Shows every row.
    void ShowAll();

    // Displayed index of a real row: the shown rows before it. A hidden row answers the displayed index the
    // next shown row has. Real >= Count() continues past the end; a negative row gives -1.
    int Rank(int Real) const;
    // Real index of a displayed row; Displ >= ShownCount() continues past the end; negative gives -1.
    int Select(int Displ) const;
    // The first shown real row at or after Real, or Count() when there is none.
    int NextShown(int Real) const;

    // Structural edits in real indexes; new rows are shown and get the default size.
    void Insert(int At, int N);
    void Erase(int At, int N);
    // Erases the shown rows of From..To; the hidden ones close up in their order.
    void EraseShown(int From, int To);
    // Erases the listed real rows (ascending, distinct; out-of-range entries are skipped) in one pass over
    // the blocks they touch, then one rebuild of the tree: O(rows in those blocks + blocks).
    void EraseList(const std::vector<int>& Reals);
    // Exchanges the flags, sizes and tags of two real rows.
    void Swap(int A, int B);
    void Move(int From, int To);
    void Resize(int N);

    int DefaultSize() const { return defaultSize_; }
    // Gives every row the new default size.
    void SetDefaultSize(int Value);
    int Size(int Real) const
    {
        if (Real < 0 || Real >= count_) return 0;
        return sizedBlocks_ == 0 ? defaultSize_ : sizeAt(Real);
    }
    void SetSize(int Real, int Value);
    bool UniformSizes() const { return sizedBlocks_ == 0; }

    std::uint16_t Tag(int Real) const
    {
        return taggedBlocks_ > 0 && Real >= 0 && Real < count_ ? tagAt(Real) : 0;
    }
    void SetTag(int Real, std::uint16_t Value);
    bool HasTags() const { return taggedBlocks_ > 0; }

    // Summed sizes of the displayed rows before Displ (clamped to 0..ShownCount()).
    std::int64_t Offset(int Displ) const;
    std::int64_t TotalSize() const { return Offset(ShownCount()); }
    // The displayed row whose span holds Pos (0 = the first shown row's top), or -1 outside.
    int IndexAt(std::int64_t Pos) const;

    // Rows per block: the upper bound (a block above it splits into halves) and the size below which a
    // block merges with a neighbour.
    static constexpr int kMaxBlock = 2048;
    static constexpr int kMinBlock = kMaxBlock / 4;
    static constexpr int kMaxWords = kMaxBlock / 64;

private:
    // Room for a block of up to twice the maximum: what an edit may leave until the split right after it.
    static constexpr int kWords = 2 * kMaxWords;
    struct RowData {
        // Derived and rebuilt when next asked for after a change (see the block's flags): the shown rows
        // before each word of bits, and the sizes of the shown rows before each shown row (shown + 1).
        std::array<std::uint16_t, kWords> wordShown{};
        std::array<std::uint64_t, kWords> bits{};
        std::vector<std::int64_t> prefix;
        std::vector<int> sizes;           // empty while every row has the default size
        std::vector<std::uint16_t> tags;  // empty while every tag is 0
    };
    struct Block {
        int count = 0;
        int hidden = 0;
        std::int64_t shownSize = 0;
        std::unique_ptr<RowData> data;  // null while every row is plain
        // Whether the derived data is up to date; kept here, beside the counts a lookup reads anyway.
        mutable bool wordsValid = false;
        mutable bool prefixValid = false;

        int shown() const { return count - hidden; }
        bool bit(int Off) const
        {
            return hidden > 0 && ((data->bits[static_cast<std::size_t>(Off) >> 6] >> (Off & 63)) & 1u);
        }
        bool hasSizes() const { return data && !data->sizes.empty(); }
        bool hasTags() const { return data && !data->tags.empty(); }
        int size(int Off, int Default) const { return hasSizes() ? data->sizes[static_cast<std::size_t>(Off)] : Default; }
        std::uint16_t tag(int Off) const { return hasTags() ? data->tags[static_cast<std::size_t>(Off)] : 0; }
        RowData& need()
        {
            if (!data) {
                data = std::make_unique<RowData>();
                changed();
            }
            return *data;
        }
        void changed() { wordsValid = prefixValid = false; }
        int hiddenBefore(int Off) const;
        int selectShown(int K) const;
        void ensureWords() const;
        std::int64_t shownSizeBefore(int K, int Default) const;
    };
    struct Where {
        int block;
        int off;
    };

    // The block of a real row and the row's place in it.
    Where locate(int Real) const;
    bool hiddenAt(int Real) const
    {
        const Where w = locate(Real);
        return blocks_[static_cast<std::size_t>(w.block)].bit(w.off);
    }
    int sizeAt(int Real) const
    {
        const Where w = locate(Real);
        return blocks_[static_cast<std::size_t>(w.block)].size(w.off, defaultSize_);
    }
    std::uint16_t tagAt(int Real) const
    {
        const Where w = locate(Real);
        return blocks_[static_cast<std::size_t>(w.block)].tag(w.off);
    }
    Block makeBlock(int N) const;
    std::int64_t shownSizeOf(const Block& B, int From, int To) const;
    void insertInBlock(Block& B, int Off, int N) const;
    // Removes N rows at Off from B; returns the hidden rows among them.
    int eraseInBlock(Block& B, int Off, int N) const;
    // Removes the rows at the listed offsets (ascending, distinct) from B; returns the hidden rows among them.
    int eraseOffsetsInBlock(Block& B, const int* Offs, int N) const;
    Block splitBlock(Block& B, int Off) const;
    void appendBlock(Block& Dst, Block& Src) const;
    // Splits an oversized block and merges an undersized one with a neighbour; true when blocks changed.
    bool rebalance(int K);
    void normalize();
    void rebuildTree();
    template <typename ForEachRow>
    int setHiddenBulk(bool Hidden, ForEachRow forEachRow);
    // Rows in ascending order (all in range): flags set word by word, each block recounted once.
    template <typename It>
    int setHiddenSorted(It First, It Last, bool Hidden);

    int count_ = 0;
    int hiddenCount_ = 0;
    int defaultSize_;
    int sizedBlocks_ = 0;
    int taggedBlocks_ = 0;
    std::vector<Block> blocks_;
    // One 1-based Fenwick tree over the blocks carrying the three sums side by side, so an update or a
    // descent walks the tree once for all of them; nodes 1..blocks are the tree, the ones after it (up to a
    // power of two) are out of reach of every lookup.
    struct Sums {
        int rows = 0;
        int shown = 0;
        std::int64_t size = 0;
    };
    std::vector<Sums> tree_;
    void treeAdd(int K, int Rows, int Shown, std::int64_t Size);
    Sums treePrefix(int Blocks) const;
    // The block holding the Value-th unit of a sum (Field: rows, shown rows or shown sizes); Before gets the
    // sums of the blocks before it, Rest what is left of Value inside it. blocks_.size() when past the end.
    template <auto Field, class T>
    int treeFind(T Value, T& Rest, Sums& Before) const;

    mutable int cacheBlock_ = -1;  // block of the last lookup, -1 when none
    mutable int cacheStart_ = 0;   // its first real row
    // The shown rows before it, valid while cacheShownVersion_ == treeVersion_ (which every change of a
    // block's row or shown count moves on).
    mutable int cacheShown_ = 0;
    mutable std::uint64_t cacheShownVersion_ = 0;
    // The block of the last displayed-index lookup with the shown and real rows before it, valid while
    // selVersion_ == treeVersion_.
    mutable int selBlock_ = 0;
    mutable int selShown_ = 0;
    mutable int selReal_ = 0;
    mutable std::uint64_t selVersion_ = 0;
    std::uint64_t treeVersion_ = 1;

    // A directory for lookups at random places once they come in numbers without edits in between: each
    // block's first real and first displayed row, and for every chunk of 2^kChunkShift real (displayed)
    // rows the block holding its first one. Valid while dirVersion_ == treeVersion_; built (O(blocks + rows
    // / chunk)) on the kDirAfter-th lookup since the last change, so edits never pay for it.
    static constexpr int kChunkShift = 9;
    static constexpr int kDirAfter = 64;
    bool useDir() const;
    void buildDir() const;
    static int findIn(const std::vector<int>& Starts, const std::vector<int>& Chunks, int Index);
    mutable std::vector<int> dirStartReal_;
    mutable std::vector<int> dirStartShown_;
    mutable std::vector<int> dirRealChunk_;
    mutable std::vector<int> dirShownChunk_;
    mutable std::uint64_t dirVersion_ = 0;
    mutable std::uint64_t dirWantedVersion_ = 0;
    mutable int dirWanted_ = 0;
};

class TColumnIndexMap {
public:
    explicit TColumnIndexMap(int DefaultSize = 64) : defaultSize_(DefaultSize) {}

    int Count() const { return static_cast<int>(hidden_.size()); }
    int ShownCount() const { return Count() - hiddenCount_; }
    int HiddenCount() const { return hiddenCount_; }

    bool IsHidden(int Real) const
    {
        return Real >= 0 && Real < Count() && hidden_[static_cast<std::size_t>(Real)] != 0;
    }
    bool SetHidden(int Real, bool Hidden);
    void ShowAll();

    int Rank(int Real) const;
    int Select(int Displ) const;

    void Insert(int At, int N);
    void Erase(int At, int N);
    // Erases the shown columns of From..To; the hidden ones close up in their order.
    void EraseShown(int From, int To);
    void Move(int From, int To);
    void Resize(int N);

    int DefaultSize() const { return defaultSize_; }
    void SetDefaultSize(int Value);
    int Size(int Real) const { return Real >= 0 && Real < Count() ? sizes_[static_cast<std::size_t>(Real)] : 0; }
    void SetSize(int Real, int Value);

    std::int64_t Offset(int Displ) const;
    std::int64_t TotalSize() const { return Offset(ShownCount()); }
    int IndexAt(std::int64_t Pos) const;

private:
    void rebuild() const;

    int hiddenCount_ = 0;
    int defaultSize_;
    std::vector<std::uint8_t> hidden_;
    std::vector<int> sizes_;

    mutable bool valid_ = false;
    mutable std::vector<int> displToReal_;
    mutable std::vector<int> realToDispl_;     // Count() + 1 entries: shown columns before each index
    mutable std::vector<std::int64_t> offsets_;  // ShownCount() + 1 entries
};
