// Display <-> real index maps: the row map's blocks with their tree and caches, and the column map's
// rebuilt tables.
// Invariants: see GridIndexMap.h.
#include "platform/GridIndexMap.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <bit>

namespace {

// Set bits of X without a library call (the build targets no particular processor, and the library's
// fallback looks bytes up one by one).
int popcount64(std::uint64_t X)
{
    // Each pair of bits becomes the count of its own set bits: 11 gives 3 - 1 = 2, 10 gives 2 - 1
    // = 1. The next lines add neighbours into 4-bit and then 8-bit fields.
    X = X - ((X >> 1) & 0x5555555555555555ULL);
    X = (X & 0x3333333333333333ULL) + ((X >> 2) & 0x3333333333333333ULL);
    X = (X + (X >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    // The multiply adds the eight byte counts into the top byte. The sum is at most 64, so it fits
    // there without overflow.
    return static_cast<int>((X * 0x0101010101010101ULL) >> 56);
}

// The rows From, From + 1, ... as an iterator.
struct Counting {
    int value;
    int operator*() const { return value; }
    Counting& operator++()
    {
        ++value;
        return *this;
    }
    bool operator!=(const Counting& Other) const { return value != Other.value; }
};

// Rounds up: 0 bits need 0 words, 64 need 1 and 65 need 2.
std::size_t wordsFor(int Bits)
{
    return (static_cast<std::size_t>(Bits) + 63) / 64;
}

// 64 bits of V (Words long) starting at bit Pos; bits past the array read as 0.
std::uint64_t read64(const std::uint64_t* V, std::size_t Words, std::size_t Pos)
{
    const std::size_t w = Pos >> 6;
    const unsigned o = Pos & 63u;
    const std::uint64_t lo = w < Words ? V[w] : 0;
    // An aligned position must leave here, because the shift by 64 - o below would be a shift by
    // 64, which is undefined.
    if (o == 0) return lo;
    const std::uint64_t hi = w + 1 < Words ? V[w + 1] : 0;
    return (lo >> o) | (hi << (64 - o));
}

// ORs the low Len (1..64) bits of Bits into Dst at bit Pos.
void orBits(std::uint64_t* Dst, std::size_t Pos, std::uint64_t Bits, unsigned Len)
{
    // A full word needs no mask, and shifting 1 by 64 to build one would be undefined.
    if (Len < 64) Bits &= (std::uint64_t{1} << Len) - 1;
    const std::size_t w = Pos >> 6;
    const unsigned o = Pos & 63u;
    Dst[w] |= Bits << o;
    // The bits that did not fit in the first word go into the next. With o = 60 and Len = 10, four
    // bits land in Dst[w] and six in Dst[w + 1]. As this is an OR, the target bits have to be 0
    // beforehand.
    if (o != 0 && o + Len > 64) Dst[w + 1] |= Bits >> (64 - o);
}

// ORs Len bits of Src from SrcPos into Dst at DstPos (Dst holds enough words).
void copyBits(const std::uint64_t* Src, std::size_t SrcWords, std::size_t SrcPos, std::uint64_t* Dst,
              std::size_t DstPos, std::size_t Len)
{
    // Goes 64 bits at a time with a shorter last step. Source and target must be different arrays,
    // since a word already written would otherwise be read back as source; shiftBits works from a
    // copy for that reason.
    while (Len > 0) {
        const unsigned k = Len < 64 ? static_cast<unsigned>(Len) : 64u;
        orBits(Dst, DstPos, read64(Src, SrcWords, SrcPos), k);
        SrcPos += k;
        DstPos += k;
        Len -= k;
    }
}

int countBits(const std::uint64_t* V, std::size_t Words, std::size_t Pos, std::size_t Len)
{
    int n = 0;
    while (Len > 0) {
        const unsigned k = Len < 64 ? static_cast<unsigned>(Len) : 64u;
        std::uint64_t bits = read64(V, Words, Pos);
        // read64 returns a full 64 bits, so the bits past the end of the range are masked off in
        // the last, shorter step.
        if (k < 64) bits &= (std::uint64_t{1} << k) - 1;
        n += popcount64(bits);
        Pos += k;
        Len -= k;
    }
    return n;
}

// Position of the K-th (0-based) set bit of X; X has more than K set bits. Branch-free: the bytes' running
// popcounts pick the byte, a table the bit inside it.
struct SelectInByte {
    // pos[b][k] is the position of the k-th set bit of byte b. For b = 18 (bits 1 and 4) the
    // entries are 1 and 4; entries past the last set bit stay 0.
    std::uint8_t pos[256][8] = {};
    constexpr SelectInByte()
    {
        for (int b = 0; b < 256; ++b) {
            int k = 0;
            for (int i = 0; i < 8; ++i)
                if (b & (1 << i)) pos[b][k++] = static_cast<std::uint8_t>(i);
        }
    }
};
constexpr SelectInByte kSelectInByte;

// With X = 0x1203 (bits 0, 1, 9, 12) and K = 2, the running counts are 2, 4, 4, ... Only byte 0
// has a count of at most 2, so place is 8 and before is 2. The table then gives the bit number 0
// of 0x12, which is 1, and the result is 9.
int selectBit(std::uint64_t X, int K)
{
    constexpr std::uint64_t L8 = 0x0101010101010101ULL;
    constexpr std::uint64_t H8 = 0x8080808080808080ULL;
    std::uint64_t s = X - ((X >> 1) & 0x5555555555555555ULL);
    s = (s & 0x3333333333333333ULL) + ((s >> 2) & 0x3333333333333333ULL);
    s = ((s + (s >> 4)) & 0x0F0F0F0F0F0F0F0FULL) * L8;  // byte i: set bits in bytes 0..i
    // K is repeated in every byte so that one subtraction compares it with all eight running
    // counts. Setting the high bits first keeps each byte at 128 or more while a count is at most
    // 64, so no byte borrows from its neighbour.
    const std::uint64_t k8 = static_cast<std::uint64_t>(K) * L8;
    // Bytes whose running count is <= K: their high bits, summed by a multiply.
    const int place = static_cast<int>((((((k8 | H8) - s) & H8) >> 7) * L8) >> 56) * 8;
    // The shift by one byte turns "set bits up to and including this byte" into "set bits before
    // it", which is 0 for byte 0.
    const int before = static_cast<int>(((s << 8) >> place) & 0xFF);
    return place + kSelectInByte.pos[(X >> place) & 0xFF][K - before];
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TRowIndexMap: inside one block

namespace {

using Bits = std::array<std::uint64_t, 2 * TRowIndexMap::kMaxWords>;

// Bits [From, Count) of B move to start at From + N (up) or From - N (down); the bits before the first
// place they move to stay, every other bit is cleared.
void shiftBits(Bits& B, int Count, int From, int N, bool Up)
{
    // The old and new places overlap, so the bits are read from a copy while B is filled again
    // from zero.
    const Bits old = B;
    const int dest = Up ? From + N : From - N;
    B.fill(0);
    // Moving up keeps everything before From and leaves a gap of N zero bits, which are shown
    // rows. Moving down keeps only the bits before dest, so the N bits between dest and From
    // disappear.
    copyBits(old.data(), old.size(), 0, B.data(), 0, static_cast<std::size_t>(Up ? From : dest));
    copyBits(old.data(), old.size(), static_cast<std::size_t>(From), B.data(), static_cast<std::size_t>(dest),
             static_cast<std::size_t>(Count - From));
}

// Clears the bits from Off on.
void clearFrom(Bits& B, int Off)
{
    std::size_t w = static_cast<std::size_t>(Off) >> 6;
    // Keeps the low bits of a word that is only partly cleared. For Off = 70, word 1 keeps its low
    // 6 bits and clearing goes on from word 2; for Off = 64 the whole of word 1 is cleared.
    if ((Off & 63) != 0) B[w++] &= (std::uint64_t{1} << (Off & 63)) - 1;
    std::fill(B.begin() + static_cast<std::ptrdiff_t>(w), B.end(), 0);
}

}  // namespace

// Fills wordShown so that entry w holds the number of shown rows before word w. With 100 rows and
// 3 hidden among the first 64, the entries are 0 and 61. It dereferences data, so callers leave
// earlier when nothing is hidden.
void TRowIndexMap::Block::ensureWords() const
{
    if (wordsValid) return;
    RowData& d = *data;
    const std::size_t words = wordsFor(count);
    int shownSoFar = 0;
    for (std::size_t w = 0; w < words; ++w) {
        d.wordShown[w] = static_cast<std::uint16_t>(shownSoFar);
        // The last word may stand for fewer than 64 rows, for example 36 of them at count 100. The
        // popcount takes the whole word, which relies on the bits past count being 0.
        const int inWord = w + 1 == words && (count & 63) != 0 ? (count & 63) : 64;
        shownSoFar += inWord - popcount64(d.bits[w]);
    }
    wordsValid = true;
}

// Counts the hidden rows before Off as Off minus the shown ones. For Off = 70 with 61 shown rows
// before word 1 and 5 shown among bits 64 to 69, it gives 70 - 61 - 5 = 4. Off may equal count.
int TRowIndexMap::Block::hiddenBefore(int Off) const
{
    if (hidden == 0) return 0;
    ensureWords();
    const std::size_t w = static_cast<std::size_t>(Off) >> 6;
    // Reached when Off is count and count is a multiple of 64: the word index is then one past the
    // last word in use, and every hidden row lies before it.
    if (w >= wordsFor(count)) return hidden;
    const std::uint64_t below = (std::uint64_t{1} << (Off & 63)) - 1;
    return Off - data->wordShown[w] - popcount64(~data->bits[w] & below);
}

// Finds the offset of the K-th shown row, counted from 0, for K from 0 to shown() - 1. The word is
// found by binary search in wordShown, the bit inside it by selectBit.
int TRowIndexMap::Block::selectShown(int K) const
{
    if (hidden == 0) return K;
    ensureWords();
    const std::size_t words = wordsFor(count);
    // The last word with fewer shown rows before it than K + 1.
    const auto first = data->wordShown.begin();
    const auto last = first + static_cast<std::ptrdiff_t>(words);
    // Words whose rows are all hidden have the same start count as the word after them.
    // upper_bound passes them: with starts 0, 61, 61 and K = 61 it picks word 2, not the fully
    // hidden word 1. The first entry is 0, so the index cannot drop below 0.
    const std::size_t w = static_cast<std::size_t>(std::upper_bound(first, last, K) - first) - 1;
    std::uint64_t free = ~data->bits[w];
    // The bits past count are 0 and became 1 in the inversion, so they are masked off to keep them
    // from counting as shown rows.
    if (w + 1 == words && (count & 63) != 0) free &= (std::uint64_t{1} << (count & 63)) - 1;
    return static_cast<int>(w * 64) + selectBit(free, K - data->wordShown[w]);
}

// Sums the sizes of the first K shown rows, K being 0 to shown(). A block with its own sizes
// builds a prefix table on first use: sizes 20, 30, 40 with the middle row hidden give 0, 20, 60,
// so K = 2 returns 60.
std::int64_t TRowIndexMap::Block::shownSizeBefore(int K, int Default) const
{
    if (!hasSizes()) return static_cast<std::int64_t>(K) * Default;
    RowData& d = *data;
    if (!prefixValid) {
        d.prefix.resize(static_cast<std::size_t>(shown()) + 1);
        std::int64_t sum = 0;
        std::size_t j = 0;
        d.prefix[0] = 0;
        for (int r = 0; r < count; ++r) {
            if (bit(r)) continue;
            sum += d.sizes[static_cast<std::size_t>(r)];
            d.prefix[++j] = sum;
        }
        prefixValid = true;
    }
    return d.prefix[static_cast<std::size_t>(K)];
}

// A new block has no per-row data: its rows are shown, have the default size and carry tag 0. Data
// is added by the first edit that needs it.
TRowIndexMap::Block TRowIndexMap::makeBlock(int N) const
{
    Block b;
    b.count = N;
    b.shownSize = static_cast<std::int64_t>(N) * defaultSize_;
    return b;
}

// Summed sizes of the shown rows From..To-1 of B.
std::int64_t TRowIndexMap::shownSizeOf(const Block& B, int From, int To) const
{
    // Without stored sizes the sum is the number of shown rows times the default size, so the rows
    // need not be visited one by one.
    if (!B.hasSizes()) {
        const int hid = B.hidden > 0 ? countBits(B.data->bits.data(), B.data->bits.size(), static_cast<std::size_t>(From),
                                                 static_cast<std::size_t>(To - From))
                                     : 0;
        return static_cast<std::int64_t>(To - From - hid) * defaultSize_;
    }
    std::int64_t sum = 0;
    for (int r = From; r < To; ++r)
        if (!B.bit(r)) sum += B.data->sizes[static_cast<std::size_t>(r)];
    return sum;
}

// Puts N shown rows of default size and tag 0 before offset Off. The block may grow past kMaxBlock
// here; the caller splits it afterwards.
void TRowIndexMap::insertInBlock(Block& B, int Off, int N) const
{
    if (B.data) {
        RowData& d = *B.data;
        // The shift needs the count from before the insertion, so B.count is raised only after the
        // per-row data has moved. With nothing hidden the bits are all 0 and have nothing to move.
        if (B.hidden > 0) shiftBits(d.bits, B.count, Off, N, true);
        if (!d.sizes.empty()) d.sizes.insert(d.sizes.begin() + Off, static_cast<std::size_t>(N), defaultSize_);
        if (!d.tags.empty()) d.tags.insert(d.tags.begin() + Off, static_cast<std::size_t>(N), 0);
    }
    B.count += N;
    B.shownSize += static_cast<std::int64_t>(N) * defaultSize_;
    B.changed();
}

// Takes N rows out from Off on and returns how many of them were hidden, which the caller
// subtracts from hiddenCount_. The map's own totals and the tree are left to the caller.
int TRowIndexMap::eraseInBlock(Block& B, int Off, int N) const
{
    // Measured first, because it reads the flags and sizes of the leaving rows, which the lines
    // below overwrite.
    B.shownSize -= shownSizeOf(B, Off, Off + N);
    int hid = 0;
    if (B.data) {
        RowData& d = *B.data;
        if (B.hidden > 0) {
            hid = countBits(d.bits.data(), d.bits.size(), static_cast<std::size_t>(Off), static_cast<std::size_t>(N));
            shiftBits(d.bits, B.count, Off + N, N, false);
        }
        if (!d.sizes.empty()) d.sizes.erase(d.sizes.begin() + Off, d.sizes.begin() + Off + N);
        if (!d.tags.empty()) d.tags.erase(d.tags.begin() + Off, d.tags.begin() + Off + N);
    }
    B.count -= N;
    B.hidden -= hid;
    B.changed();
    return hid;
}

// B keeps the rows before Off and the returned block takes the rest. Neither the block list nor
// the tree is touched, so the caller has to insert the new block and rebuild.
TRowIndexMap::Block TRowIndexMap::splitBlock(Block& B, int Off) const
{
    Block r;
    r.count = B.count - Off;
    if (B.data) {
        RowData& d = *B.data;
        const bool bits = B.hidden > 0;
        if (bits) {
            const int rightHidden = countBits(d.bits.data(), d.bits.size(), static_cast<std::size_t>(Off),
                                              static_cast<std::size_t>(r.count));
            // Bits are created on the right side only when a hidden row goes there, so a part that
            // is plain stays free of per-row data.
            if (rightHidden > 0) {
                copyBits(d.bits.data(), d.bits.size(), static_cast<std::size_t>(Off), r.need().bits.data(), 0,
                         static_cast<std::size_t>(r.count));
                r.hidden = rightHidden;
            }
            // The moved bits must become 0 in B: popcounts read whole words, and a later append
            // ORs new bits into that place.
            clearFrom(d.bits, Off);
            B.hidden -= rightHidden;
        }
        if (!d.sizes.empty()) {
            r.need().sizes.assign(d.sizes.begin() + Off, d.sizes.end());
            d.sizes.resize(static_cast<std::size_t>(Off));
        }
        if (!d.tags.empty()) {
            r.need().tags.assign(d.tags.begin() + Off, d.tags.end());
            d.tags.resize(static_cast<std::size_t>(Off));
        }
    }
    // Worked out after the flags and sizes have arrived in r, as it reads both. B's own sum then
    // follows by subtraction, without a walk over its rows.
    r.shownSize = shownSizeOf(r, 0, r.count);
    B.count = Off;
    B.shownSize -= r.shownSize;
    B.changed();
    return r;
}

// Adds the rows of Src behind those of Dst and leaves Src empty. Dst may end up above kMaxBlock,
// which the callers check for straight afterwards.
void TRowIndexMap::appendBlock(Block& Dst, Block& Src) const
{
    if (Src.data) {
        RowData& s = *Src.data;
        RowData& d = Dst.need();
        if (Src.hidden > 0)
            copyBits(s.bits.data(), s.bits.size(), 0, d.bits.data(), static_cast<std::size_t>(Dst.count),
                     static_cast<std::size_t>(Src.count));
        // A size array covers either every row of a block or none. If one side has none, its rows
        // are filled in with the default: 3 plain rows joined by sizes 5 and 6 at default 20
        // become 20, 20, 20, 5, 6. Tags follow the same rule with 0.
        if (!d.sizes.empty() || !s.sizes.empty()) {
            if (d.sizes.empty()) d.sizes.assign(static_cast<std::size_t>(Dst.count), defaultSize_);
            if (s.sizes.empty())
                d.sizes.insert(d.sizes.end(), static_cast<std::size_t>(Src.count), defaultSize_);
            else
                d.sizes.insert(d.sizes.end(), s.sizes.begin(), s.sizes.end());
        }
        if (!d.tags.empty() || !s.tags.empty()) {
            if (d.tags.empty()) d.tags.assign(static_cast<std::size_t>(Dst.count), 0);
            if (s.tags.empty())
                d.tags.insert(d.tags.end(), static_cast<std::size_t>(Src.count), 0);
            else
                d.tags.insert(d.tags.end(), s.tags.begin(), s.tags.end());
        }
    } else if (Dst.data) {
        RowData& d = *Dst.data;
        if (!d.sizes.empty()) d.sizes.insert(d.sizes.end(), static_cast<std::size_t>(Src.count), defaultSize_);
        if (!d.tags.empty()) d.tags.insert(d.tags.end(), static_cast<std::size_t>(Src.count), 0);
    }
    Dst.count += Src.count;
    Dst.hidden += Src.hidden;
    Dst.shownSize += Src.shownSize;
    Dst.changed();
    Src = Block{};
}

// ---------------------------------------------------------------------------------------------------------
// TRowIndexMap: the blocks and their tree

TRowIndexMap::Where TRowIndexMap::locate(int Real) const
{
    // The block of the last answer is tried first, then the one after it, so a scan in row order
    // seldom needs a search. Real must be in 0..count_ - 1, which callers check beforehand.
    if (cacheBlock_ >= 0) {
        const int off = Real - cacheStart_;
        const Block& b = blocks_[static_cast<std::size_t>(cacheBlock_)];
        if (off >= 0 && off < b.count) return Where{cacheBlock_, off};
        // A scan that walks on into the next block.
        if (off >= b.count && static_cast<std::size_t>(cacheBlock_) + 1 < blocks_.size() &&
            off - b.count < blocks_[static_cast<std::size_t>(cacheBlock_) + 1].count) {
            ++cacheBlock_;
            cacheStart_ += b.count;
            // Keeps the shown count in step with the block. If it was already out of date it stays
            // so, and cacheShownVersion_, left unchanged here, makes Rank compute it anew.
            cacheShown_ += b.shown();
            return Where{cacheBlock_, off - b.count};
        }
    }
    if (useDir()) {
        cacheBlock_ = findIn(dirStartReal_, dirRealChunk_, Real);
        cacheStart_ = dirStartReal_[static_cast<std::size_t>(cacheBlock_)];
        cacheShown_ = dirStartShown_[static_cast<std::size_t>(cacheBlock_)];
        cacheShownVersion_ = treeVersion_;
        return Where{cacheBlock_, Real - cacheStart_};
    }
    int rest = 0;
    Sums before;
    cacheBlock_ = treeFind<&Sums::rows>(Real, rest, before);
    cacheStart_ = before.rows;
    cacheShown_ = before.shown;
    cacheShownVersion_ = treeVersion_;
    return Where{cacheBlock_, rest};
}

// Tells whether the flat directory may be used, building it on the kDirAfter-th request since the
// tree last changed. Edits that alternate with a few lookups therefore use the tree and do not pay
// for a pass over all blocks each time.
bool TRowIndexMap::useDir() const
{
    if (dirVersion_ == treeVersion_) return true;
    if (dirWantedVersion_ != treeVersion_) {
        dirWantedVersion_ = treeVersion_;
        dirWanted_ = 0;
    }
    if (++dirWanted_ < kDirAfter) return false;
    buildDir();
    return true;
}

// Lists the first real and the first displayed row of every block, with the totals as a last
// entry, and for each chunk of 2^kChunkShift rows the block to start searching from.
void TRowIndexMap::buildDir() const
{
    const std::size_t nb = blocks_.size();
    dirStartReal_.resize(nb + 1);
    dirStartShown_.resize(nb + 1);
    int real = 0;
    int shown = 0;
    for (std::size_t i = 0; i < nb; ++i) {
        dirStartReal_[i] = real;
        dirStartShown_[i] = shown;
        real += blocks_[i].count;
        shown += blocks_[i].shown();
    }
    dirStartReal_[nb] = real;
    dirStartShown_[nb] = shown;
    // Each chunk's first row lies in the last block starting at or before it.
    const auto chunks = [&](const std::vector<int>& starts, int total, std::vector<int>& out) {
        // Suppose a chunk were 256 rows and blocks began at 0, 300 and 700 of 900 rows. The chunks
        // begin at 0, 256, 512 and 768, so out becomes 0, 0, 1, 2. As both lists ascend, k only
        // moves forward and one pass is enough.
        out.resize(static_cast<std::size_t>(total >> kChunkShift) + 1);
        std::size_t k = 0;
        for (std::size_t c = 0; c < out.size(); ++c) {
            const int first = static_cast<int>(c) << kChunkShift;
            while (k + 1 < nb && starts[k + 1] <= first) ++k;
            out[c] = static_cast<int>(k);
        }
    };
    chunks(dirStartReal_, real, dirRealChunk_);
    chunks(dirStartShown_, shown, dirShownChunk_);
    dirVersion_ = treeVersion_;
}

// The last block starting at or before Index, searched between the blocks of its chunk and the next one.
int TRowIndexMap::findIn(const std::vector<int>& Starts, const std::vector<int>& Chunks, int Index)
{
    const std::size_t c = static_cast<std::size_t>(Index) >> kChunkShift;
    const auto lo = Starts.begin() + Chunks[c];
    // The end is one past the block where the next chunk begins. For the last chunk it is one past
    // the last block, which has index Starts.size() - 2 because Starts ends with the total. In the
    // 256-row example, index 600 is in chunk 2, searches blocks 1 and 2 and finds block 1.
    const auto hi = Starts.begin() + (c + 1 < Chunks.size() ? Chunks[c + 1] : static_cast<int>(Starts.size()) - 2) + 1;
    return static_cast<int>(std::upper_bound(lo, hi, Index) - Starts.begin()) - 1;
}

// Adds a change in block K to each node of the binary indexed tree that covers it, stepping up by
// the lowest set bit. K = 4 of 12 blocks updates nodes 5, 6 and 8. The loop ends at n, so the
// oversized nodes beyond it are not added to.
void TRowIndexMap::treeAdd(int K, int Rows, int Shown, std::int64_t Size)
{
    const std::size_t n = blocks_.size();
    for (std::size_t i = static_cast<std::size_t>(K) + 1; i <= n; i += i & (~i + 1)) {
        tree_[i].rows += Rows;
        tree_[i].shown += Shown;
        tree_[i].size += Size;
    }
    // Rows added or removed in block K shift the start of the blocks after it but not its own, so
    // the cached position is dropped only when it lies behind K.
    if (cacheBlock_ > K && Rows != 0) cacheBlock_ = -1;
    // A change of size alone moves no row and no displayed index, so the directory and the cached
    // positions remain usable and the version stays.
    if (Rows != 0 || Shown != 0) ++treeVersion_;
}

// Sums the first Blocks blocks by clearing the lowest set bit each time: for 6 it adds node 6
// (blocks 4 and 5) and node 4 (blocks 0 to 3). For 0 the result is all zeros.
TRowIndexMap::Sums TRowIndexMap::treePrefix(int Blocks) const
{
    Sums sum;
    for (std::size_t i = static_cast<std::size_t>(Blocks); i > 0; i &= i - 1) {
        sum.rows += tree_[i].rows;
        sum.shown += tree_[i].shown;
        sum.size += tree_[i].size;
    }
    return sum;
}

// The tree has a power-of-two number of nodes past the last block, each too large to be taken, so the
// descent needs no bounds test and no branch on the data.
template <auto Field, class T>
int TRowIndexMap::treeFind(T Value, T& Rest, Sums& Before) const
{
    std::size_t pos = 0;
    Sums sum;
    // Blocks of 100, 200 and 300 rows give nodes 100, 300, 300 and one out of reach. Looking for
    // row 150 passes nodes 4 and 2 by and takes node 1, so the answer is block 1 with 50 left
    // over.
    for (std::size_t step = tree_.size() - 1; step > 0; step >>= 1) {
        const Sums& node = tree_[pos + step];
        // The comparison includes equality, so a value at a block's very start lands in that
        // block, and blocks that add nothing to the searched field are stepped over.
        const bool take = node.*Field <= Value;
        pos += take ? step : 0;
        Value -= take ? node.*Field : T{0};
        sum.rows += take ? node.rows : 0;
        sum.shown += take ? node.shown : 0;
        sum.size += take ? node.size : 0;
    }
    Rest = Value;
    Before = sum;
    return static_cast<int>(pos);
}

// Builds the tree from the blocks in linear time and recounts the blocks with sizes and tags. It
// must run after any change to the block list or a bulk edit, before the next lookup by tree or
// directory.
void TRowIndexMap::rebuildTree()
{
    const std::size_t n = blocks_.size();
    // Nodes past the last block hold a sum no lookup reaches.
    constexpr Sums never{INT_MAX, INT_MAX, INT64_MAX};
    // Rounding up n + 1 leaves the top node past the last block whatever n is: 3 blocks give 5
    // entries with node 4 unreachable, 4 blocks give 9 entries with nodes 5 to 8 unreachable.
    tree_.assign(std::bit_ceil(n + 1) + 1, never);
    tree_[0] = Sums{};
    int sized = 0;
    int tagged = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Block& b = blocks_[i];
        // Per-row data that became plain again goes.
        if (b.data && b.hidden == 0 && b.data->sizes.empty() && b.data->tags.empty()) b.data.reset();
        tree_[i + 1] = Sums{b.count, b.shown(), b.shownSize};
        sized += b.hasSizes() ? 1 : 0;
        tagged += b.hasTags() ? 1 : 0;
    }
    for (std::size_t i = 1; i <= n; ++i) {
        const std::size_t j = i + (i & (~i + 1));
        // Adding to such a node would overflow its maximum values.
        if (j > n) continue;  // past the last block the nodes stay out of reach
        tree_[j].rows += tree_[i].rows;
        tree_[j].shown += tree_[i].shown;
        tree_[j].size += tree_[i].size;
    }
    sizedBlocks_ = sized;
    taggedBlocks_ = tagged;
    // Block numbers may have changed, so the cached block is dropped; the new version retires the
    // directory and Select's cached position as well.
    cacheBlock_ = -1;
    ++treeVersion_;
}

// After a single-block edit: a block above the maximum (at most twice it) splits into halves, an empty one
// goes, one below the minimum merges with its smaller neighbour (splitting again when that is too large).
bool TRowIndexMap::rebalance(int K)
{
    // Returns true when the block list was changed. The caller must then rebuild the tree, and
    // references into blocks_ taken earlier may no longer hold.
    const auto k = static_cast<std::size_t>(K);
    if (blocks_[k].count > kMaxBlock) {
        Block r = splitBlock(blocks_[k], blocks_[k].count / 2);
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(k) + 1, std::move(r));
        return true;
    }
    if (blocks_[k].count == 0) {
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(k));
        return true;
    }
    if (blocks_[k].count >= kMinBlock || blocks_.size() < 2) return false;
    std::size_t left = k;
    // left is the first block of the pair to merge. The previous block is chosen if there is no
    // next one or if it is not larger; otherwise block k takes in its successor.
    if (k > 0 && (k + 1 == blocks_.size() || blocks_[k - 1].count <= blocks_[k + 1].count)) left = k - 1;
    appendBlock(blocks_[left], blocks_[left + 1]);
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(left) + 1);
    if (blocks_[left].count > kMaxBlock) {
        Block r = splitBlock(blocks_[left], blocks_[left].count / 2);
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(left) + 1, std::move(r));
    }
    return true;
}

// After an edit over many blocks: empty blocks go, small ones merge with their neighbours, none stays
// above the maximum; then the tree is rebuilt.
void TRowIndexMap::normalize()
{
    std::vector<Block> out;
    out.reserve(blocks_.size());
    for (Block& b : blocks_) {
        if (b.count == 0) continue;
        // Either side being small is enough to merge, so a small block at the front is filled up
        // by the one after it. A merge that grew too large is split in half again.
        if (!out.empty() && (out.back().count < kMinBlock || b.count < kMinBlock)) {
            appendBlock(out.back(), b);
            if (out.back().count > kMaxBlock) out.push_back(splitBlock(out.back(), out.back().count / 2));
            continue;
        }
        out.push_back(std::move(b));
        while (out.back().count > kMaxBlock) out.push_back(splitBlock(out.back(), kMaxBlock / 2));
    }
    blocks_.swap(out);
    rebuildTree();
}

// ---------------------------------------------------------------------------------------------------------
// TRowIndexMap: hidden flags

bool TRowIndexMap::SetHidden(int Real, bool Hidden)
{
    // Returns whether the flag really changed; a row out of range or already in that state gives
    // false.
    if (Real < 0 || Real >= count_) return false;
    const Where w = locate(Real);
    Block& b = blocks_[static_cast<std::size_t>(w.block)];
    if (b.bit(w.off) == Hidden) return false;
    std::uint64_t& word = b.need().bits[static_cast<std::size_t>(w.off) >> 6];
    const std::uint64_t m = std::uint64_t{1} << (w.off & 63);
    word = Hidden ? (word | m) : (word & ~m);
    // d is the change in shown rows and s the change in their summed size. Hiding a row of size 20
    // gives d = -1 and s = -20, so hidden grows by 1 and the tree takes -1 and -20.
    const int d = Hidden ? -1 : 1;
    const std::int64_t s = static_cast<std::int64_t>(d) * b.size(w.off, defaultSize_);
    b.hidden -= d;
    hiddenCount_ -= d;
    b.shownSize += s;
    b.changed();
    treeAdd(w.block, 0, d, s);
    return true;
}

// Many rows at once: each flag and its block's counts change in place, the tree is rebuilt once.
// forEachRow calls its argument with every real row (in range) to change.
template <typename ForEachRow>
int TRowIndexMap::setHiddenBulk(bool Hidden, ForEachRow forEachRow)
{
    if (!Hidden && hiddenCount_ == 0) return 0;
    const int d = Hidden ? 1 : -1;
    int n = 0;
    forEachRow([&](int r) {
        // Flags do not move rows, so looking up by real row stays right during the loop, although
        // the tree's shown counts and sizes lag behind until the rebuild.
        const Where w = locate(r);
        Block& b = blocks_[static_cast<std::size_t>(w.block)];
        if (b.bit(w.off) == Hidden) return;
        std::uint64_t& word = b.need().bits[static_cast<std::size_t>(w.off) >> 6];
        const std::uint64_t m = std::uint64_t{1} << (w.off & 63);
        word = Hidden ? (word | m) : (word & ~m);
        b.hidden += d;
        b.shownSize -= static_cast<std::int64_t>(d) * b.size(w.off, defaultSize_);
        b.changed();
        ++n;
    });
    if (n > 0) {
        hiddenCount_ += d * n;
        rebuildTree();
    }
    return n;
}

// Needs ascending rows, all within the map; repeats do no harm. Each touched block is located
// once, its flags are set in one go, and the tree is rebuilt at the end if anything changed.
template <typename It>
int TRowIndexMap::setHiddenSorted(It First, It Last, bool Hidden)
{
    if (!Hidden && hiddenCount_ == 0) return 0;
    int n = 0;
    while (First != Last) {
        const Where w = locate(*First);
        Block& b = blocks_[static_cast<std::size_t>(w.block)];
        const int start = *First - w.off;
        const int end = start + b.count;
        // Showing rows in a block without hidden ones changes nothing, so its rows are skipped and
        // no per-row data is created for it.
        if (b.hidden == 0 && !Hidden) {
            while (First != Last && *First < end) ++First;
            continue;
        }
        std::uint64_t* bits = b.need().bits.data();
        for (; First != Last && *First < end; ++First) {
            const int off = *First - start;
            const std::uint64_t m = std::uint64_t{1} << (off & 63);
            bits[off >> 6] = Hidden ? (bits[off >> 6] | m) : (bits[off >> 6] & ~m);
        }
        const int before = b.hidden;
        // Counting the block afresh instead of adding up changes lets rows that were already in
        // the wanted state, or are listed twice, drop out by themselves.
        b.hidden = countBits(bits, wordsFor(b.count), 0, static_cast<std::size_t>(b.count));
        b.shownSize = shownSizeOf(b, 0, b.count);
        b.changed();
        n += Hidden ? b.hidden - before : before - b.hidden;
    }
    if (n > 0) {
        hiddenCount_ += Hidden ? n : -n;
        rebuildTree();
    }
    return n;
}

// Both ends belong to the range, which is cut to the existing rows. Returns how many rows changed.
int TRowIndexMap::SetHiddenRange(int From, int To, bool Hidden)
{
    From = std::max(From, 0);
    To = std::min(To, count_ - 1);
    if (From > To) return 0;
    // A handful of rows update the tree in place; more rebuild it once.
    if (To - From < 64) {
        int n = 0;
        for (int r = From; r <= To; ++r) n += SetHidden(r, Hidden) ? 1 : 0;
        return n;
    }
    return setHiddenSorted(Counting{From}, Counting{To + 1}, Hidden);
}

// Returns how many rows changed. Entries out of range are ignored on every path, by SetHidden
// itself, by trimming the sorted list or by the test before visit.
int TRowIndexMap::SetHiddenList(const std::vector<int>& Reals, bool Hidden)
{
    if (Reals.size() < 64) {
        int n = 0;
        for (int r : Reals) n += SetHidden(r, Hidden) ? 1 : 0;
        return n;
    }
    // A list in order (the common case: rows picked by a scan) goes block by block.
    if (std::is_sorted(Reals.begin(), Reals.end())) {
        const auto first = std::lower_bound(Reals.begin(), Reals.end(), 0);
        const auto last = std::lower_bound(first, Reals.end(), count_);
        return setHiddenSorted(first, last, Hidden);
    }
    return setHiddenBulk(Hidden, [&Reals, this](auto&& visit) {
        for (int r : Reals)
            if (r >= 0 && r < count_) visit(r);
    });
}

// Resets the flags block by block instead of row by row. Hidden rows kept their sizes but were
// left out of shownSize, so that sum is worked out again for each block that had any.
void TRowIndexMap::ShowAll()
{
    if (hiddenCount_ == 0) return;
    for (Block& b : blocks_) {
        if (b.hidden == 0) continue;
        b.data->bits.fill(0);
        b.hidden = 0;
        b.shownSize = shownSizeOf(b, 0, b.count);
        b.changed();
    }
    hiddenCount_ = 0;
    rebuildTree();
}

// Gives the number of shown rows before Real; for a hidden row that is the display index of the
// next shown row. Past the end it goes on in a straight line: with 10 rows, 3 of them hidden, row
// 12 gives 9, and Select(9) gives 12 again.
int TRowIndexMap::Rank(int Real) const
{
    if (Real < 0) return -1;
    if (Real >= count_) return Real - hiddenCount_;
    if (hiddenCount_ == 0) return Real;
    const Where w = locate(Real);
    // The shown rows before the block: known from the lookup unless the counts changed since.
    if (cacheShownVersion_ != treeVersion_) {
        // A flag changed since the lookup leaves the block's first row valid but not the shown
        // count before it, so that count is taken from the tree again.
        cacheShown_ = treePrefix(w.block).shown;
        cacheShownVersion_ = treeVersion_;
    }
    return cacheShown_ + w.off - blocks_[static_cast<std::size_t>(w.block)].hiddenBefore(w.off);
}

// The inverse of Rank for shown rows. The block found, with its first displayed and first real
// row, is remembered under the tree version, so any edit that moves rows or flags makes it void.
int TRowIndexMap::Select(int Displ) const
{
    if (Displ < 0) return -1;
    if (Displ >= ShownCount()) return Displ + hiddenCount_;
    if (hiddenCount_ == 0) return Displ;
    // A scan by displayed row stays in the block of the last answer, or walks on into the next one.
    if (selVersion_ == treeVersion_) {
        const Block& b = blocks_[static_cast<std::size_t>(selBlock_)];
        const int k = Displ - selShown_;
        if (k >= 0 && k < b.shown()) return selReal_ + b.selectShown(k);
        // A following block without shown rows fails this test, and the search below then steps
        // over it.
        if (k >= b.shown() && static_cast<std::size_t>(selBlock_) + 1 < blocks_.size() &&
            k - b.shown() < blocks_[static_cast<std::size_t>(selBlock_) + 1].shown()) {
            selShown_ += b.shown();
            selReal_ += b.count;
            ++selBlock_;
            return selReal_ + blocks_[static_cast<std::size_t>(selBlock_)].selectShown(Displ - selShown_);
        }
    }
    if (useDir()) {
        // Blocks with no shown rows share their start with the block after them; findIn takes the
        // last of equal starts, which is the block that holds the row.
        selBlock_ = findIn(dirStartShown_, dirShownChunk_, Displ);
        selShown_ = dirStartShown_[static_cast<std::size_t>(selBlock_)];
        selReal_ = dirStartReal_[static_cast<std::size_t>(selBlock_)];
        selVersion_ = treeVersion_;
        return selReal_ + blocks_[static_cast<std::size_t>(selBlock_)].selectShown(Displ - selShown_);
    }
    int rest = 0;
    Sums before;
    selBlock_ = treeFind<&Sums::shown>(Displ, rest, before);
    selShown_ = before.shown;
    selReal_ = before.rows;
    selVersion_ = treeVersion_;
    return selReal_ + blocks_[static_cast<std::size_t>(selBlock_)].selectShown(rest);
}

// Returns Real itself if it is shown, otherwise the next shown row, or count_ if there is none.
// With rows 3 and 4 hidden, NextShown(3) has Rank 3, and Select(3) is row 5.
int TRowIndexMap::NextShown(int Real) const
{
    Real = std::max(Real, 0);
    if (Real >= count_) return count_;
    if (!IsHidden(Real)) return Real;
    const int d = Rank(Real);
    return d < ShownCount() ? Select(d) : count_;
}

// ---------------------------------------------------------------------------------------------------------
// TRowIndexMap: structural edits

void TRowIndexMap::Insert(int At, int N)
{
    // At may equal count_, which appends. Other positions outside the map, and an N of 0 or less,
    // change nothing.
    if (At < 0 || At > count_ || N <= 0) return;
    // With no blocks there is nothing for locate or blocks_.back() to refer to, so the first rows
    // are laid out directly.
    if (blocks_.empty()) {
        for (int left = N; left > 0;) {
            const int n = std::min(left, kMaxBlock);
            blocks_.push_back(makeBlock(n));
            left -= n;
        }
        count_ = N;
        rebuildTree();
        return;
    }
    const Where w = At == count_ ? Where{static_cast<int>(blocks_.size()) - 1, blocks_.back().count} : locate(At);
    Block& b = blocks_[static_cast<std::size_t>(w.block)];
    // At most kMaxBlock rows join a block of at most that size, so it stays within twice the
    // maximum, and one split into halves brings it back into range.
    if (N <= kMaxBlock) {
        insertInBlock(b, w.off, N);
        count_ += N;
        if (b.count > kMaxBlock) {
            rebalance(w.block);
            rebuildTree();
        } else {
            treeAdd(w.block, N, N, static_cast<std::int64_t>(N) * defaultSize_);
        }
        return;
    }
    // Many rows: whole new blocks between the two parts of the block at At.
    std::vector<Block> fresh;
    for (int left = N; left > 0;) {
        const int n = std::min(left, kMaxBlock);
        fresh.push_back(makeBlock(n));
        left -= n;
    }
    // At offset 0 the new blocks go before the found block, otherwise behind it. Inserting at
    // offset 30 of a 100-row block leaves 30 rows, then the new blocks, then the 70 rows split
    // off; an append at the very end splits nothing.
    const std::size_t pos = static_cast<std::size_t>(w.block) + (w.off == 0 ? 0 : 1);
    if (w.off > 0 && w.off < b.count) fresh.push_back(splitBlock(b, w.off));
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(pos), std::make_move_iterator(fresh.begin()),
                   std::make_move_iterator(fresh.end()));
    count_ += N;
    normalize();
}

// Removes up to N real rows from At on, hidden ones included, and stops at the end of the map.
void TRowIndexMap::Erase(int At, int N)
{
    if (At < 0 || At >= count_ || N <= 0) return;
    N = std::min(N, count_ - At);
    const Where w = locate(At);
    Block& b = blocks_[static_cast<std::size_t>(w.block)];
    // True when the rows lie in one block and do not make up all of it. A range that takes the
    // whole block goes the longer way, where normalize drops it.
    if (w.off + N < b.count || (w.off + N == b.count && w.off > 0)) {
        const int shownBefore = b.shown();
        const std::int64_t sizeBefore = b.shownSize;
        hiddenCount_ -= eraseInBlock(b, w.off, N);
        count_ -= N;
        if (b.count < kMinBlock && blocks_.size() > 1) {
            rebalance(w.block);
            rebuildTree();
        } else {
            treeAdd(w.block, -N, b.shown() - shownBefore, b.shownSize - sizeBefore);
        }
        return;
    }
    // Across blocks: whole blocks are emptied, the parts at both ends trimmed.
    std::size_t k = static_cast<std::size_t>(w.block);
    int off = w.off;
    // Only the first block can start at an offset other than 0. Emptied blocks stay in the list
    // during the loop, so k keeps counting correctly; normalize removes them afterwards.
    for (int left = N; left > 0; ++k, off = 0) {
        Block& c = blocks_[k];
        const int take = std::min(left, c.count - off);
        if (off == 0 && take == c.count) {
            hiddenCount_ -= c.hidden;
            c = Block{};
        } else {
            hiddenCount_ -= eraseInBlock(c, off, take);
        }
        left -= take;
    }
    count_ -= N;
    normalize();
}

// Removes the shown rows among real rows From to To, both included, and keeps the hidden ones.
// hiddenCount_ and each block's hidden count therefore stay as they are on the path that compacts
// blocks.
void TRowIndexMap::EraseShown(int From, int To)
{
    From = std::max(From, 0);
    To = std::min(To, count_ - 1);
    if (From > To) return;
    // Rank counts the shown rows before a row, so the difference is the number inside the range.
    // To + 1 may be count_, which Rank accepts.
    const int shownIn = hiddenCount_ == 0 ? To - From + 1 : Rank(To + 1) - Rank(From);
    if (shownIn == 0) return;
    if (shownIn == To - From + 1) {
        Erase(From, shownIn);
        return;
    }
    // Each block over the range keeps its hidden rows there, in their order.
    const Where w = locate(From);
    std::size_t k = static_cast<std::size_t>(w.block);
    int off = w.off;
    for (int r = From; r <= To; ++k, off = 0) {
        Block& b = blocks_[k];
        const int end = std::min(b.count, off + (To - r + 1));
        r += end - off;
        if (b.hidden == 0) {
            eraseInBlock(b, off, end - off);
            continue;
        }
        // Has to come before the flags are rewritten, since it takes them to tell which rows were
        // counted.
        b.shownSize -= shownSizeOf(b, off, end);
        RowData& d = *b.data;
        const Bits old = d.bits;
        d.bits.fill(0);
        copyBits(old.data(), old.size(), 0, d.bits.data(), 0, static_cast<std::size_t>(off));
        // keep is the next place to write and never runs ahead of i, so sizes and tags can move
        // down within their own arrays. In a block of 5 rows with range 1 to 3 and row 2 hidden,
        // row 2 goes to 1 and row 4 to 2, leaving 3 rows.
        int keep = off;
        for (int i = off; i < b.count; ++i) {
            const bool hidden = (old[static_cast<std::size_t>(i) >> 6] >> (i & 63)) & 1u;
            if (i < end && !hidden) continue;
            if (hidden) d.bits[static_cast<std::size_t>(keep) >> 6] |= std::uint64_t{1} << (keep & 63);
            if (!d.sizes.empty()) d.sizes[static_cast<std::size_t>(keep)] = d.sizes[static_cast<std::size_t>(i)];
            if (!d.tags.empty()) d.tags[static_cast<std::size_t>(keep)] = d.tags[static_cast<std::size_t>(i)];
            ++keep;
        }
        if (!d.sizes.empty()) d.sizes.resize(static_cast<std::size_t>(keep));
        if (!d.tags.empty()) d.tags.resize(static_cast<std::size_t>(keep));
        b.count = keep;
        b.changed();
    }
    count_ -= shownIn;
    normalize();
}

// Rows in ascending offsets leave the block; the kept runs between them move down run by run (bits, sizes
// and tags alike), so the block is walked once whatever the number of rows taken.
int TRowIndexMap::eraseOffsetsInBlock(Block& B, const int* Offs, int N) const
{
    int hid = 0;
    std::int64_t gone = 0;
    if (!B.data) {
        // A plain block needs just the number of rows; Offs is not read here, and EraseList passes
        // it no entries for such a block.
        gone = static_cast<std::int64_t>(N) * defaultSize_;
    } else {
        RowData& d = *B.data;
        const bool withBits = B.hidden > 0;
        Bits old{};
        if (withBits) {
            old = d.bits;
            d.bits.fill(0);
        }
        const bool withSizes = !d.sizes.empty();
        const bool withTags = !d.tags.empty();
        int w = 0;
        int from = 0;
        for (int i = 0; i <= N; ++i) {
            // The extra round with i equal to N moves the run after the last taken row. With
            // offsets 1 and 3 out of 6 rows, the runs 0, 2 and 4 to 5 move to 0, 1 and 2 to 3.
            const int to = i < N ? Offs[i] : B.count;
            const int len = to - from;
            if (len > 0) {
                if (withBits)
                    copyBits(old.data(), old.size(), static_cast<std::size_t>(from), d.bits.data(),
                             static_cast<std::size_t>(w), static_cast<std::size_t>(len));
                if (withSizes) std::move(d.sizes.begin() + from, d.sizes.begin() + to, d.sizes.begin() + w);
                if (withTags) std::move(d.tags.begin() + from, d.tags.begin() + to, d.tags.begin() + w);
                w += len;
            }
            if (i == N) break;
            // The taken row is still in place: the runs before it only moved down to below it.
            const int o = Offs[i];
            if (withBits && ((old[static_cast<std::size_t>(o) >> 6] >> (o & 63)) & 1u))
                ++hid;
            else
                gone += withSizes ? d.sizes[static_cast<std::size_t>(o)] : defaultSize_;
            from = o + 1;
        }
        if (withSizes) d.sizes.resize(static_cast<std::size_t>(w));
        if (withTags) d.tags.resize(static_cast<std::size_t>(w));
    }
    B.shownSize -= gone;
    B.count -= N;
    B.hidden -= hid;
    B.changed();
    return hid;
}

// Reals must be ascending without repeats, because each entry is counted as one row gone. Rows out
// of range are trimmed off at both ends.
void TRowIndexMap::EraseList(const std::vector<int>& Reals)
{
    const auto first = std::lower_bound(Reals.begin(), Reals.end(), 0);
    const auto last = std::lower_bound(first, Reals.end(), count_);
    const auto n = static_cast<int>(last - first);
    if (n == 0) return;
    if (n == 1) {
        Erase(*first, 1);
        return;
    }
    std::vector<int> offs;
    int start = 0;
    auto it = first;
    for (std::size_t k = 0; k < blocks_.size() && it != last; ++k) {
        Block& b = blocks_[k];
        // Taken before the erase shrinks the block: the list refers to rows as numbered before the
        // call, so start and end have to follow the old counts.
        const int end = start + b.count;
        if (*it < end) {
            auto stop = it;
            while (stop != last && *stop < end) ++stop;
            const auto taken = static_cast<int>(stop - it);
            // A plain block needs only the count; the offsets only where per-row data moves.
            offs.clear();
            if (b.data)
                for (; it != stop; ++it) offs.push_back(*it - start);
            hiddenCount_ -= eraseOffsetsInBlock(b, offs.data(), taken);
            it = stop;
        }
        start = end;
    }
    count_ -= n;
    normalize();
}

void TRowIndexMap::Swap(int A, int B)
{
    if (A < 0 || B < 0 || A >= count_ || B >= count_ || A == B) return;
    // All values are read before the first write, as each setter changes what the later reads
    // would return. Only properties that differ are written, which spares needless per-row data
    // and tree updates.
    const bool ha = IsHidden(A);
    const bool hb = IsHidden(B);
    const int sa = Size(A);
    const int sb = Size(B);
    const std::uint16_t ta = Tag(A);
    const std::uint16_t tb = Tag(B);
    if (ha != hb) {
        SetHidden(A, hb);
        SetHidden(B, ha);
    }
    if (sa != sb) {
        SetSize(A, sb);
        SetSize(B, sa);
    }
    if (ta != tb) {
        SetTag(A, tb);
        SetTag(B, ta);
    }
}

// To is the row's place after the move. Taking the row out first makes that hold in both
// directions: Move(2, 5) removes row 2 and inserts at 5 of the shortened list.
void TRowIndexMap::Move(int From, int To)
{
    if (From < 0 || To < 0 || From >= count_ || To >= count_ || From == To) return;
    // Erasing drops the row's flag, size and tag, and Insert brings in a plain row, so they are
    // read now and set again at the end where they differ from the defaults.
    const bool hidden = IsHidden(From);
    const int size = Size(From);
    const std::uint16_t tag = Tag(From);
    Erase(From, 1);
    Insert(To, 1);
    if (hidden) SetHidden(To, true);
    if (size != defaultSize_) SetSize(To, size);
    if (tag != 0) SetTag(To, tag);
}

void TRowIndexMap::Resize(int N)
{
    // Growing appends plain rows and shrinking cuts rows off the end. A negative N changes
    // nothing, because Erase refuses a negative start.
    if (N > count_)
        Insert(count_, N - count_);
    else if (N < count_)
        Erase(N, count_ - N);
}

// ---------------------------------------------------------------------------------------------------------
// TRowIndexMap: sizes and tags

void TRowIndexMap::SetDefaultSize(int Value)
{
    defaultSize_ = std::max(Value, 0);
    for (Block& b : blocks_) {
        // Individual sizes are given up, for hidden rows too. Swapping with an empty vector also
        // releases the memory, which clear() would keep.
        if (b.data) std::vector<int>().swap(b.data->sizes);
        b.shownSize = static_cast<std::int64_t>(b.shown()) * defaultSize_;
        b.changed();
    }
    rebuildTree();
}

void TRowIndexMap::SetSize(int Real, int Value)
{
    if (Real < 0 || Real >= count_) return;
    Value = std::max(Value, 0);
    const Where w = locate(Real);
    Block& b = blocks_[static_cast<std::size_t>(w.block)];
    // The size array comes into being with the first size that differs from the default.
    // sizedBlocks_ counts such blocks, and while it is 0 Offset and IndexAt need just a
    // multiplication or a division.
    if (!b.hasSizes()) {
        if (Value == defaultSize_) return;
        b.need().sizes.assign(static_cast<std::size_t>(b.count), defaultSize_);
        ++sizedBlocks_;
    }
    int& slot = b.data->sizes[static_cast<std::size_t>(w.off)];
    const std::int64_t delta = static_cast<std::int64_t>(Value) - slot;
    slot = Value;
    b.prefixValid = false;  // the bits are unchanged
    // A hidden row's size is stored but does not enter the sums; SetHidden adds it when the row is
    // shown again.
    if (delta != 0 && !b.bit(w.off)) {
        b.shownSize += delta;
        treeAdd(w.block, 0, 0, delta);
    }
}

void TRowIndexMap::SetTag(int Real, std::uint16_t Value)
{
    if (Real < 0 || Real >= count_) return;
    const Where w = locate(Real);
    Block& b = blocks_[static_cast<std::size_t>(w.block)];
    // A missing tag array reads as 0 for each row, so writing 0 creates nothing. Tags enter
    // neither the tree nor the caches, which is why neither is updated.
    if (!b.hasTags()) {
        if (Value == 0) return;
        b.need().tags.assign(static_cast<std::size_t>(b.count), 0);
        ++taggedBlocks_;
    }
    b.data->tags[static_cast<std::size_t>(w.off)] = Value;
}

// Gives the summed size of the shown rows before displayed row Displ, which is cut to
// 0..ShownCount(). The tree supplies the blocks before it and the block's prefix table the rest.
std::int64_t TRowIndexMap::Offset(int Displ) const
{
    Displ = std::clamp(Displ, 0, ShownCount());
    if (sizedBlocks_ == 0) return static_cast<std::int64_t>(Displ) * defaultSize_;
    // The end position belongs to no block, and the descent would run past the last one, so the
    // total is read from the tree instead.
    if (Displ == ShownCount()) return treePrefix(static_cast<int>(blocks_.size())).size;
    int rest = 0;
    Sums before;
    const int k = treeFind<&Sums::shown>(Displ, rest, before);
    return before.size + blocks_[static_cast<std::size_t>(k)].shownSizeBefore(rest, defaultSize_);
}

// The inverse of Offset: the displayed row that covers position Pos, or -1 before the first row or
// at and past the end.
int TRowIndexMap::IndexAt(std::int64_t Pos) const
{
    if (Pos < 0) return -1;
    if (sizedBlocks_ == 0) {
        // Rows of size 0 cover no position, and the division below needs a positive size.
        if (defaultSize_ <= 0) return -1;
        const std::int64_t d = Pos / defaultSize_;
        return d < ShownCount() ? static_cast<int>(d) : -1;
    }
    std::int64_t rest = 0;
    Sums before;
    const int k = treeFind<&Sums::size>(Pos, rest, before);
    if (k >= static_cast<int>(blocks_.size())) return -1;
    const Block& b = blocks_[static_cast<std::size_t>(k)];
    // The descent stops in a block whose shown size is greater than rest. A block without its own
    // sizes therefore has a positive default size here, and the division is defined.
    if (!b.hasSizes()) return before.shown + static_cast<int>(rest / defaultSize_);
    // Called only to have the prefix table built; its result, 0, is not needed.
    b.shownSizeBefore(0, defaultSize_);
    const auto first = b.data->prefix.begin();
    // Rows of size 0 repeat a prefix value and are passed over. With prefix 0, 20, 20, 60 and rest
    // 20, upper_bound stops at entry 3, so the answer is row 2 and not the empty row 1.
    return before.shown + static_cast<int>(std::upper_bound(first, first + b.shown() + 1, rest) - first) - 1;
}

// ---------------------------------------------------------------------------------------------------------
// TColumnIndexMap

bool TColumnIndexMap::SetHidden(int Real, bool Hidden)
{
    if (Real < 0 || Real >= Count() || IsHidden(Real) == Hidden) return false;
    hidden_[static_cast<std::size_t>(Real)] = Hidden ? 1 : 0;
    hiddenCount_ += Hidden ? 1 : -1;
    // Edits only mark the tables as out of date; the next query that needs them rebuilds them
    // once, however many edits came before.
    valid_ = false;
    return true;
}

void TColumnIndexMap::ShowAll()
{
    std::fill(hidden_.begin(), hidden_.end(), 0);
    hiddenCount_ = 0;
    valid_ = false;
}

// Widths 50, 60, 70 with column 1 hidden give displToReal_ 0, 2, realToDispl_ 0, 1, 1, 2 and
// offsets_ 0, 50, 120. A hidden column thus gets the display index of the next shown one.
void TColumnIndexMap::rebuild() const
{
    if (valid_) return;
    const int n = Count();
    displToReal_.clear();
    displToReal_.reserve(static_cast<std::size_t>(ShownCount()));
    realToDispl_.resize(static_cast<std::size_t>(n) + 1);
    // The leading 0 lets the loop use back() from the first column on, and leaves a valid total of
    // 0 when no column is shown.
    offsets_.assign(1, 0);
    offsets_.reserve(static_cast<std::size_t>(ShownCount()) + 1);
    for (int r = 0; r < n; ++r) {
        realToDispl_[static_cast<std::size_t>(r)] = static_cast<int>(displToReal_.size());
        if (hidden_[static_cast<std::size_t>(r)]) continue;
        displToReal_.push_back(r);
        offsets_.push_back(offsets_.back() + sizes_[static_cast<std::size_t>(r)]);
    }
    realToDispl_[static_cast<std::size_t>(n)] = static_cast<int>(displToReal_.size());
    valid_ = true;
}

// Follows the same rules as the row map at both ends and for hidden columns, so Real -
// hiddenCount_ continues the numbering past the last column.
int TColumnIndexMap::Rank(int Real) const
{
    if (Real < 0) return -1;
    if (Real >= Count()) return Real - hiddenCount_;
    if (hiddenCount_ == 0) return Real;
    rebuild();
    return realToDispl_[static_cast<std::size_t>(Real)];
}

int TColumnIndexMap::Select(int Displ) const
{
    // Mirrors Rank outside the range, so an index past the shown columns converts back to the same
    // real index. The tables are not needed while nothing is hidden.
    if (Displ < 0) return -1;
    if (Displ >= ShownCount()) return Displ + hiddenCount_;
    if (hiddenCount_ == 0) return Displ;
    rebuild();
    return displToReal_[static_cast<std::size_t>(Displ)];
}

void TColumnIndexMap::Insert(int At, int N)
{
    if (At < 0 || At > Count() || N <= 0) return;
    // Flags and sizes are parallel arrays and must change together. New columns are shown, so
    // hiddenCount_ stays.
    hidden_.insert(hidden_.begin() + At, static_cast<std::size_t>(N), 0);
    sizes_.insert(sizes_.begin() + At, static_cast<std::size_t>(N), defaultSize_);
    valid_ = false;
}

void TColumnIndexMap::Erase(int At, int N)
{
    if (At < 0 || At >= Count() || N <= 0) return;
    N = std::min(N, Count() - At);
    // The hidden columns are counted before their flags are erased; afterwards the number would be
    // lost.
    hiddenCount_ -= static_cast<int>(std::count(hidden_.begin() + At, hidden_.begin() + At + N, 1));
    hidden_.erase(hidden_.begin() + At, hidden_.begin() + At + N);
    sizes_.erase(sizes_.begin() + At, sizes_.begin() + At + N);
    valid_ = false;
}

// Moves the hidden columns of the range to its front and erases the remainder. For range 1 to 4
// with 2 and 4 hidden, these become 1 and 2, and places 3 and 4 go. hiddenCount_ stays, since only
// shown columns leave.
void TColumnIndexMap::EraseShown(int From, int To)
{
    From = std::max(From, 0);
    To = std::min(To, Count() - 1);
    if (From > To) return;
    std::size_t w = static_cast<std::size_t>(From);
    for (int c = From; c <= To; ++c) {
        if (!hidden_[static_cast<std::size_t>(c)]) continue;
        hidden_[w] = 1;
        sizes_[w++] = sizes_[static_cast<std::size_t>(c)];
    }
    hidden_.erase(hidden_.begin() + static_cast<std::ptrdiff_t>(w), hidden_.begin() + To + 1);
    sizes_.erase(sizes_.begin() + static_cast<std::ptrdiff_t>(w), sizes_.begin() + To + 1);
    valid_ = false;
}

// Rotating the part between the two places carries flag and size along and shifts the columns in
// between by one. Moving 0 to 2 turns a, b, c, d into b, c, a, d, so To is the final place.
void TColumnIndexMap::Move(int From, int To)
{
    if (From < 0 || To < 0 || From >= Count() || To >= Count() || From == To) return;
    auto rotate = [&](auto& v) {
        auto first = v.begin();
        if (From < To)
            std::rotate(first + From, first + From + 1, first + To + 1);
        else
            std::rotate(first + To, first + From, first + From + 1);
    };
    rotate(hidden_);
    rotate(sizes_);
    valid_ = false;
}

void TColumnIndexMap::Resize(int N)
{
    if (N > Count())
        Insert(Count(), N - Count());
    else if (N < Count())
        Erase(N, Count() - N);
}

void TColumnIndexMap::SetDefaultSize(int Value)
{
    defaultSize_ = std::max(Value, 0);
    // Widths set one by one are replaced too, those of hidden columns included.
    std::fill(sizes_.begin(), sizes_.end(), defaultSize_);
    valid_ = false;
}

void TColumnIndexMap::SetSize(int Real, int Value)
{
    if (Real < 0 || Real >= Count()) return;
    // A hidden column keeps the new width for when it is shown; until then rebuild leaves it out
    // of the offsets.
    sizes_[static_cast<std::size_t>(Real)] = std::max(Value, 0);
    valid_ = false;
}

// Displ is cut to 0..ShownCount(), and the last entry of the table is the full width, so any
// argument gives a position.
std::int64_t TColumnIndexMap::Offset(int Displ) const
{
    rebuild();
    return offsets_[static_cast<std::size_t>(std::clamp(Displ, 0, ShownCount()))];
}

int TColumnIndexMap::IndexAt(std::int64_t Pos) const
{
    if (Pos < 0) return -1;
    rebuild();
    // The last offset is the end of the last shown column. Checking it first keeps the search from
    // answering with an index one past the end, and gives -1 when no column is shown.
    if (Pos >= offsets_.back()) return -1;
    // Columns of width 0 are stepped over: with offsets 0, 50, 50, 120 and Pos 50 the result is 2,
    // the column that really covers the position.
    return static_cast<int>(std::upper_bound(offsets_.begin(), offsets_.end(), Pos) - offsets_.begin()) - 1;
}
