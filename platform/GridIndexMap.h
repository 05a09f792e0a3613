// Display <-> real index maps of the string grid, one per axis. Every real row or column has a hidden flag
// and a size (height or width); a displayed index counts only the shown ones. Hiding never moves anything:
// it flips a flag and updates the counts.
//
// Invariants of TRowIndexMap (built for 1,000,000 rows and more):
// - count_ real rows. While nothing is hidden, hidden_ is empty and every map is the identity (no lookup).
//   Otherwise hidden_ holds one bit per real row (1 = hidden), bits past count_ set, and hiddenCount_ is
//   the number of hidden rows.
// - The counting directory (valid while dirValid_): for each word, the shown rows before it inside its
//   superblock of 4096 rows (wordBase_); a Fenwick tree of shown rows per superblock (superTree_). Rank
//   (real -> displayed) is O(log(n / 4096)) plus one popcount; select (displayed -> real) descends the tree,
//   then searches 64 words and one word. Flag changes update it in O(64 + log n); structural edits mark
//   it stale and the next lookup rebuilds it in O(n / 64).
// - Sizes: while every row has the default size, sizes_ is empty and offsets are index * default.
//   Otherwise sizes_ holds count_ sizes and sizeTree_ (valid while sizeTreeValid_) is a Fenwick tree of the
//   shown rows' sizes (0 for hidden rows), so offsets and the row at a position are O(log n).
// - Tags: a small number per row for the grid's own bookkeeping (why a row is hidden); tags_ is empty
//   while every tag is 0 and otherwise travels with its row through every edit.
//
// Invariants of TColumnIndexMap (columns are few; lookups are O(1)):
// - hidden_ and sizes_ hold one entry per real column. The derived tables (displayed -> real, real ->
//   displayed, offsets of displayed columns) are rebuilt in O(count) on the first lookup after a change.
//
// Both maps answer out-of-range input without touching memory: Rank and Select give -1 for a negative
// index, and indexes beyond the last one continue past the end (displayed d >= shown maps to real
// d + hidden, and back), so no bad index ever lands on a real cell.
#pragma once

#include <cstdint>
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
        return (hidden_[static_cast<std::size_t>(Real) >> 6] >> (Real & 63)) & 1u;
    }
    // True when the flag changed. Out-of-range rows are ignored.
    bool SetHidden(int Real, bool Hidden);
    // Flags a range or a list of real rows (out-of-range entries are skipped); returns how many changed.
    // Many changes at once rebuild the directory once instead of updating it per row.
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
    void Move(int From, int To);
    void Resize(int N);

    int DefaultSize() const { return defaultSize_; }
    // Gives every row the new default size.
    void SetDefaultSize(int Value);
    int Size(int Real) const
    {
        if (Real < 0 || Real >= count_) return 0;
        return sizes_.empty() ? defaultSize_ : sizes_[static_cast<std::size_t>(Real)];
    }
    void SetSize(int Real, int Value);
    bool UniformSizes() const { return sizes_.empty(); }

    std::uint16_t Tag(int Real) const
    {
        return Real >= 0 && Real < static_cast<int>(tags_.size()) ? tags_[static_cast<std::size_t>(Real)] : 0;
    }
    void SetTag(int Real, std::uint16_t Value);
    bool HasTags() const { return !tags_.empty(); }

    // Summed sizes of the displayed rows before Displ (clamped to 0..ShownCount()).
    std::int64_t Offset(int Displ) const;
    std::int64_t TotalSize() const { return Offset(ShownCount()); }
    // The displayed row whose span holds Pos (0 = the first shown row's top), or -1 outside.
    int IndexAt(std::int64_t Pos) const;

private:
    static constexpr int kSuperShift = 12;  // 4096 rows per superblock, 64 words
    static constexpr int kWordsPerSuper = 1 << (kSuperShift - 6);

    void materializeBits();
    void dropBitsIfNone();
    void setPadding();
    void ensureDir() const;
    void dirAdjust(int Real, int Delta);
    void ensureSizeTree() const;
    void sizeTreeAdd(int Real, std::int64_t Delta);
    std::int64_t sizePrefix(int Real) const;  // shown sizes of real rows 0..Real-1
    bool bitAt(int Real) const { return (hidden_[static_cast<std::size_t>(Real) >> 6] >> (Real & 63)) & 1u; }
    void setBit(int Real, bool On);
    template <typename ForEachRow>
    int setHiddenBulk(bool Hidden, ForEachRow forEachRow);

    int count_ = 0;
    int hiddenCount_ = 0;
    int defaultSize_;
    std::vector<std::uint64_t> hidden_;
    std::vector<int> sizes_;
    std::vector<std::uint16_t> tags_;

    mutable bool dirValid_ = false;
    mutable std::vector<std::uint16_t> wordBase_;
    mutable std::vector<int> superTree_;  // 1-based Fenwick tree over superblocks
    mutable bool sizeTreeValid_ = false;
    mutable std::vector<std::int64_t> sizeTree_;  // 1-based Fenwick tree over real rows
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
