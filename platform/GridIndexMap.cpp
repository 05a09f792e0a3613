// Display <-> real index maps: the row map's bit vector, counting directory and size tree, and the column
// map's rebuilt tables. Invariants: see GridIndexMap.h.
#include "platform/GridIndexMap.h"

#include <algorithm>
#include <bit>

namespace {

// 64 bits of v starting at bit Pos; bits past the vector read as 0.
std::uint64_t read64(const std::vector<std::uint64_t>& v, std::size_t Pos)
{
    const std::size_t w = Pos >> 6;
    const unsigned o = Pos & 63u;
    const std::uint64_t lo = w < v.size() ? v[w] : 0;
    if (o == 0) return lo;
    const std::uint64_t hi = w + 1 < v.size() ? v[w + 1] : 0;
    return (lo >> o) | (hi << (64 - o));
}

// ORs the low Len (1..64) bits of Bits into Dst at bit Pos.
void orBits(std::vector<std::uint64_t>& Dst, std::size_t Pos, std::uint64_t Bits, unsigned Len)
{
    if (Len < 64) Bits &= (std::uint64_t{1} << Len) - 1;
    const std::size_t w = Pos >> 6;
    const unsigned o = Pos & 63u;
    Dst[w] |= Bits << o;
    if (o != 0 && o + Len > 64) Dst[w + 1] |= Bits >> (64 - o);
}

void copyBits(const std::vector<std::uint64_t>& Src, std::size_t SrcPos, std::vector<std::uint64_t>& Dst,
              std::size_t DstPos, std::size_t Len)
{
    while (Len > 0) {
        const unsigned k = Len < 64 ? static_cast<unsigned>(Len) : 64u;
        orBits(Dst, DstPos, read64(Src, SrcPos), k);
        SrcPos += k;
        DstPos += k;
        Len -= k;
    }
}

int countBits(const std::vector<std::uint64_t>& v, std::size_t Pos, std::size_t Len)
{
    int n = 0;
    while (Len > 0) {
        const unsigned k = Len < 64 ? static_cast<unsigned>(Len) : 64u;
        std::uint64_t bits = read64(v, Pos);
        if (k < 64) bits &= (std::uint64_t{1} << k) - 1;
        n += std::popcount(bits);
        Pos += k;
        Len -= k;
    }
    return n;
}

// Position of the K-th (0-based) set bit of X; X has more than K set bits. Branch-free: the bytes' running
// popcounts pick the byte, a table the bit inside it.
struct SelectInByte {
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

int selectBit(std::uint64_t X, int K)
{
    constexpr std::uint64_t L8 = 0x0101010101010101ULL;
    constexpr std::uint64_t H8 = 0x8080808080808080ULL;
    std::uint64_t s = X - ((X >> 1) & 0x5555555555555555ULL);
    s = (s & 0x3333333333333333ULL) + ((s >> 2) & 0x3333333333333333ULL);
    s = ((s + (s >> 4)) & 0x0F0F0F0F0F0F0F0FULL) * L8;  // byte i: set bits in bytes 0..i
    const std::uint64_t k8 = static_cast<std::uint64_t>(K) * L8;
    const int place = std::popcount(((k8 | H8) - s) & H8) * 8;  // bytes whose running count is <= K
    const int before = static_cast<int>(((s << 8) >> place) & 0xFF);
    return place + kSelectInByte.pos[(X >> place) & 0xFF][K - before];
}

template <class T>
void fenwickBuild(std::vector<T>& Tree)
{
    const std::size_t n = Tree.size() - 1;
    for (std::size_t i = 1; i <= n; ++i) {
        const std::size_t j = i + (i & (~i + 1));
        if (j <= n) Tree[j] += Tree[i];
    }
}

template <class T>
T fenwickPrefix(const std::vector<T>& Tree, std::size_t Count)
{
    T sum = 0;
    for (std::size_t i = Count; i > 0; i &= i - 1) sum += Tree[i];
    return sum;
}

template <class T>
void fenwickAdd(std::vector<T>& Tree, std::size_t Index0, T Delta)
{
    for (std::size_t i = Index0 + 1; i < Tree.size(); i += i & (~i + 1)) Tree[i] += Delta;
}

// The largest i with prefix(i) <= Value; Rest receives Value - prefix(i).
template <class T>
std::size_t fenwickDescend(const std::vector<T>& Tree, T Value, T& Rest)
{
    const std::size_t n = Tree.size() - 1;
    std::size_t pos = 0;
    for (std::size_t step = n ? std::bit_floor(n) : 0; step > 0; step >>= 1) {
        if (pos + step <= n && Tree[pos + step] <= Value) {
            pos += step;
            Value -= Tree[pos];
        }
    }
    Rest = Value;
    return pos;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TRowIndexMap: hidden flags

void TRowIndexMap::setPadding()
{
    if (count_ & 63) hidden_.back() |= ~((std::uint64_t{1} << (count_ & 63)) - 1);
}

void TRowIndexMap::setBit(int Real, bool On)
{
    const std::uint64_t m = std::uint64_t{1} << (Real & 63);
    std::uint64_t& w = hidden_[static_cast<std::size_t>(Real) >> 6];
    w = On ? (w | m) : (w & ~m);
}

void TRowIndexMap::materializeBits()
{
    hidden_.assign((static_cast<std::size_t>(count_) + 63) / 64, 0);
    setPadding();
    dirValid_ = false;
}

void TRowIndexMap::dropBitsIfNone()
{
    if (hiddenCount_ != 0) return;
    std::vector<std::uint64_t>().swap(hidden_);
    std::vector<std::uint16_t>().swap(wordBase_);
    std::vector<int>().swap(superTree_);
    dirValid_ = false;
}

bool TRowIndexMap::SetHidden(int Real, bool Hidden)
{
    if (Real < 0 || Real >= count_ || IsHidden(Real) == Hidden) return false;
    if (hiddenCount_ == 0) materializeBits();
    setBit(Real, Hidden);
    hiddenCount_ += Hidden ? 1 : -1;
    if (dirValid_) dirAdjust(Real, Hidden ? -1 : 1);
    if (sizeTreeValid_) sizeTreeAdd(Real, Hidden ? -sizes_[static_cast<std::size_t>(Real)] : sizes_[static_cast<std::size_t>(Real)]);
    dropBitsIfNone();
    return true;
}

// Many rows at once: the bits change one by one, the directory and the size tree are rebuilt once when
// next needed. forEachRow calls its argument with every real row (in range) to change.
template <typename ForEachRow>
int TRowIndexMap::setHiddenBulk(bool Hidden, ForEachRow forEachRow)
{
    if (hiddenCount_ == 0) {
        if (!Hidden) return 0;
        materializeBits();
    }
    int n = 0;
    forEachRow([&](int r) {
        if (bitAt(r) == Hidden) return;
        setBit(r, Hidden);
        ++n;
    });
    hiddenCount_ += Hidden ? n : -n;
    if (n > 0) {
        dirValid_ = false;
        sizeTreeValid_ = false;
    }
    dropBitsIfNone();
    return n;
}

int TRowIndexMap::SetHiddenRange(int From, int To, bool Hidden)
{
    From = std::max(From, 0);
    To = std::min(To, count_ - 1);
    if (From > To) return 0;
    // A handful of rows update the directory in place; more rebuild it once.
    if (To - From < 64) {
        int n = 0;
        for (int r = From; r <= To; ++r) n += SetHidden(r, Hidden) ? 1 : 0;
        return n;
    }
    return setHiddenBulk(Hidden, [From, To](auto&& visit) {
        for (int r = From; r <= To; ++r) visit(r);
    });
}

int TRowIndexMap::SetHiddenList(const std::vector<int>& Reals, bool Hidden)
{
    if (Reals.size() < 64) {
        int n = 0;
        for (int r : Reals) n += SetHidden(r, Hidden) ? 1 : 0;
        return n;
    }
    return setHiddenBulk(Hidden, [&Reals, this](auto&& visit) {
        for (int r : Reals)
            if (r >= 0 && r < count_) visit(r);
    });
}

void TRowIndexMap::ShowAll()
{
    if (hiddenCount_ == 0) return;
    hiddenCount_ = 0;
    sizeTreeValid_ = false;
    dropBitsIfNone();
}

// ---------------------------------------------------------------------------------------------------------
// TRowIndexMap: counting directory

void TRowIndexMap::ensureDir() const
{
    if (dirValid_) return;
    const std::size_t words = hidden_.size();
    const std::size_t supers = (words + kWordsPerSuper - 1) / kWordsPerSuper;
    wordBase_.resize(words);
    superTree_.assign(supers + 1, 0);
    for (std::size_t s = 0; s < supers; ++s) {
        int base = 0;
        const std::size_t last = std::min(words, (s + 1) * kWordsPerSuper);
        for (std::size_t w = s * kWordsPerSuper; w < last; ++w) {
            wordBase_[w] = static_cast<std::uint16_t>(base);
            base += 64 - std::popcount(hidden_[w]);
        }
        superTree_[s + 1] = base;
    }
    fenwickBuild(superTree_);
    dirValid_ = true;
}

void TRowIndexMap::dirAdjust(int Real, int Delta)
{
    const std::size_t w = static_cast<std::size_t>(Real) >> 6;
    const std::size_t s = static_cast<std::size_t>(Real) >> kSuperShift;
    const std::size_t last = std::min(hidden_.size(), (s + 1) * kWordsPerSuper);
    for (std::size_t i = w + 1; i < last; ++i) wordBase_[i] = static_cast<std::uint16_t>(wordBase_[i] + Delta);
    fenwickAdd(superTree_, s, Delta);
}

int TRowIndexMap::Rank(int Real) const
{
    if (Real < 0) return -1;
    if (Real >= count_) return Real - hiddenCount_;
    if (hiddenCount_ == 0) return Real;
    ensureDir();
    const std::size_t w = static_cast<std::size_t>(Real) >> 6;
    const std::uint64_t below = (std::uint64_t{1} << (Real & 63)) - 1;
    return fenwickPrefix(superTree_, static_cast<std::size_t>(Real) >> kSuperShift) + wordBase_[w] +
           std::popcount(~hidden_[w] & below);
}

int TRowIndexMap::Select(int Displ) const
{
    if (Displ < 0) return -1;
    if (Displ >= ShownCount()) return Displ + hiddenCount_;
    if (hiddenCount_ == 0) return Displ;
    ensureDir();
    int rest = 0;
    const std::size_t s = fenwickDescend(superTree_, Displ, rest);
    const std::size_t first = s * kWordsPerSuper;
    const std::size_t last = std::min(hidden_.size(), first + kWordsPerSuper);
    const auto it = std::upper_bound(wordBase_.begin() + static_cast<std::ptrdiff_t>(first),
                                     wordBase_.begin() + static_cast<std::ptrdiff_t>(last), rest);
    const std::size_t w = static_cast<std::size_t>(it - wordBase_.begin()) - 1;
    return static_cast<int>(w * 64) + selectBit(~hidden_[w], rest - wordBase_[w]);
}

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
    if (At < 0 || At > count_ || N <= 0) return;
    if (!sizes_.empty()) sizes_.insert(sizes_.begin() + At, static_cast<std::size_t>(N), defaultSize_);
    if (!tags_.empty()) tags_.insert(tags_.begin() + At, static_cast<std::size_t>(N), 0);
    if (hiddenCount_ > 0) {
        std::vector<std::uint64_t> bits((static_cast<std::size_t>(count_) + N + 63) / 64, 0);
        copyBits(hidden_, 0, bits, 0, static_cast<std::size_t>(At));
        copyBits(hidden_, static_cast<std::size_t>(At), bits, static_cast<std::size_t>(At) + N,
                 static_cast<std::size_t>(count_ - At));
        hidden_ = std::move(bits);
    }
    count_ += N;
    if (hiddenCount_ > 0) setPadding();
    dirValid_ = false;
    sizeTreeValid_ = false;
}

void TRowIndexMap::Erase(int At, int N)
{
    if (At < 0 || At >= count_ || N <= 0) return;
    N = std::min(N, count_ - At);
    if (!sizes_.empty()) sizes_.erase(sizes_.begin() + At, sizes_.begin() + At + N);
    if (!tags_.empty()) tags_.erase(tags_.begin() + At, tags_.begin() + At + N);
    if (hiddenCount_ > 0) {
        hiddenCount_ -= countBits(hidden_, static_cast<std::size_t>(At), static_cast<std::size_t>(N));
        std::vector<std::uint64_t> bits((static_cast<std::size_t>(count_) - N + 63) / 64, 0);
        copyBits(hidden_, 0, bits, 0, static_cast<std::size_t>(At));
        copyBits(hidden_, static_cast<std::size_t>(At) + N, bits, static_cast<std::size_t>(At),
                 static_cast<std::size_t>(count_ - At - N));
        hidden_ = std::move(bits);
    }
    count_ -= N;
    if (hiddenCount_ > 0) setPadding();
    dropBitsIfNone();
    dirValid_ = false;
    sizeTreeValid_ = false;
}

void TRowIndexMap::EraseShown(int From, int To)
{
    From = std::max(From, 0);
    To = std::min(To, count_ - 1);
    if (From > To) return;
    if (hiddenCount_ == 0) {
        Erase(From, To - From + 1);
        return;
    }
    const int hiddenIn = countBits(hidden_, static_cast<std::size_t>(From), static_cast<std::size_t>(To - From + 1));
    if (!sizes_.empty()) {
        std::size_t w = static_cast<std::size_t>(From);
        for (int r = From; r <= To; ++r)
            if (bitAt(r)) sizes_[w++] = sizes_[static_cast<std::size_t>(r)];
        sizes_.erase(sizes_.begin() + static_cast<std::ptrdiff_t>(w), sizes_.begin() + To + 1);
    }
    if (!tags_.empty()) {
        std::size_t w = static_cast<std::size_t>(From);
        for (int r = From; r <= To; ++r)
            if (bitAt(r)) tags_[w++] = tags_[static_cast<std::size_t>(r)];
        tags_.erase(tags_.begin() + static_cast<std::ptrdiff_t>(w), tags_.begin() + To + 1);
    }
    // The range keeps hiddenIn rows, all hidden: From..From+hiddenIn-1 become ones.
    const int removed = To - From + 1 - hiddenIn;
    std::vector<std::uint64_t> bits((static_cast<std::size_t>(count_) - removed + 63) / 64, 0);
    copyBits(hidden_, 0, bits, 0, static_cast<std::size_t>(From));
    for (int i = 0; i < hiddenIn; ++i) bits[(static_cast<std::size_t>(From) + i) >> 6] |= std::uint64_t{1} << ((From + i) & 63);
    copyBits(hidden_, static_cast<std::size_t>(To) + 1, bits, static_cast<std::size_t>(From + hiddenIn),
             static_cast<std::size_t>(count_ - To - 1));
    hidden_ = std::move(bits);
    count_ -= removed;
    setPadding();
    dirValid_ = false;
    sizeTreeValid_ = false;
}

void TRowIndexMap::Move(int From, int To)
{
    if (From < 0 || To < 0 || From >= count_ || To >= count_ || From == To) return;
    auto rotate = [&](auto& v) {
        if (v.empty()) return;
        auto first = v.begin();
        if (From < To)
            std::rotate(first + From, first + From + 1, first + To + 1);
        else
            std::rotate(first + To, first + From, first + From + 1);
    };
    rotate(sizes_);
    rotate(tags_);
    if (hiddenCount_ > 0) {
        const bool moved = bitAt(From);
        if (From < To)
            for (int r = From; r < To; ++r) setBit(r, bitAt(r + 1));
        else
            for (int r = From; r > To; --r) setBit(r, bitAt(r - 1));
        setBit(To, moved);
    }
    dirValid_ = false;
    sizeTreeValid_ = false;
}

void TRowIndexMap::Resize(int N)
{
    if (N > count_)
        Insert(count_, N - count_);
    else if (N < count_)
        Erase(N, count_ - N);
}

// ---------------------------------------------------------------------------------------------------------
// TRowIndexMap: sizes

void TRowIndexMap::SetDefaultSize(int Value)
{
    defaultSize_ = std::max(Value, 0);
    std::vector<int>().swap(sizes_);
    std::vector<std::int64_t>().swap(sizeTree_);
    sizeTreeValid_ = false;
}

void TRowIndexMap::SetSize(int Real, int Value)
{
    if (Real < 0 || Real >= count_) return;
    Value = std::max(Value, 0);
    if (sizes_.empty()) {
        if (Value == defaultSize_) return;
        sizes_.assign(static_cast<std::size_t>(count_), defaultSize_);
        sizeTreeValid_ = false;
    }
    int& slot = sizes_[static_cast<std::size_t>(Real)];
    const int old = slot;
    slot = Value;
    if (sizeTreeValid_ && !IsHidden(Real)) sizeTreeAdd(Real, static_cast<std::int64_t>(Value) - old);
}

void TRowIndexMap::SetTag(int Real, std::uint16_t Value)
{
    if (Real < 0 || Real >= count_) return;
    if (tags_.empty()) {
        if (Value == 0) return;
        tags_.assign(static_cast<std::size_t>(count_), 0);
    }
    tags_[static_cast<std::size_t>(Real)] = Value;
}

void TRowIndexMap::ensureSizeTree() const
{
    if (sizeTreeValid_ || sizes_.empty()) return;
    sizeTree_.assign(static_cast<std::size_t>(count_) + 1, 0);
    for (int r = 0; r < count_; ++r)
        if (!IsHidden(r)) sizeTree_[static_cast<std::size_t>(r) + 1] = sizes_[static_cast<std::size_t>(r)];
    fenwickBuild(sizeTree_);
    sizeTreeValid_ = true;
}

void TRowIndexMap::sizeTreeAdd(int Real, std::int64_t Delta)
{
    fenwickAdd(sizeTree_, static_cast<std::size_t>(Real), Delta);
}

std::int64_t TRowIndexMap::sizePrefix(int Real) const
{
    if (sizes_.empty()) return static_cast<std::int64_t>(Rank(Real)) * defaultSize_;
    ensureSizeTree();
    return fenwickPrefix(sizeTree_, static_cast<std::size_t>(Real));
}

std::int64_t TRowIndexMap::Offset(int Displ) const
{
    Displ = std::clamp(Displ, 0, ShownCount());
    if (sizes_.empty()) return static_cast<std::int64_t>(Displ) * defaultSize_;
    return sizePrefix(Displ >= ShownCount() ? count_ : Select(Displ));
}

int TRowIndexMap::IndexAt(std::int64_t Pos) const
{
    if (Pos < 0) return -1;
    if (sizes_.empty()) {
        if (defaultSize_ <= 0) return -1;
        const std::int64_t d = Pos / defaultSize_;
        return d < ShownCount() ? static_cast<int>(d) : -1;
    }
    ensureSizeTree();
    std::int64_t rest = 0;
    const std::size_t real = fenwickDescend(sizeTree_, Pos, rest);
    return real < static_cast<std::size_t>(count_) ? Rank(static_cast<int>(real)) : -1;
}

// ---------------------------------------------------------------------------------------------------------
// TColumnIndexMap

bool TColumnIndexMap::SetHidden(int Real, bool Hidden)
{
    if (Real < 0 || Real >= Count() || IsHidden(Real) == Hidden) return false;
    hidden_[static_cast<std::size_t>(Real)] = Hidden ? 1 : 0;
    hiddenCount_ += Hidden ? 1 : -1;
    valid_ = false;
    return true;
}

void TColumnIndexMap::ShowAll()
{
    std::fill(hidden_.begin(), hidden_.end(), 0);
    hiddenCount_ = 0;
    valid_ = false;
}

void TColumnIndexMap::rebuild() const
{
    if (valid_) return;
    const int n = Count();
    displToReal_.clear();
    displToReal_.reserve(static_cast<std::size_t>(ShownCount()));
    realToDispl_.resize(static_cast<std::size_t>(n) + 1);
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
    if (Displ < 0) return -1;
    if (Displ >= ShownCount()) return Displ + hiddenCount_;
    if (hiddenCount_ == 0) return Displ;
    rebuild();
    return displToReal_[static_cast<std::size_t>(Displ)];
}

void TColumnIndexMap::Insert(int At, int N)
{
    if (At < 0 || At > Count() || N <= 0) return;
    hidden_.insert(hidden_.begin() + At, static_cast<std::size_t>(N), 0);
    sizes_.insert(sizes_.begin() + At, static_cast<std::size_t>(N), defaultSize_);
    valid_ = false;
}

void TColumnIndexMap::Erase(int At, int N)
{
    if (At < 0 || At >= Count() || N <= 0) return;
    N = std::min(N, Count() - At);
    hiddenCount_ -= static_cast<int>(std::count(hidden_.begin() + At, hidden_.begin() + At + N, 1));
    hidden_.erase(hidden_.begin() + At, hidden_.begin() + At + N);
    sizes_.erase(sizes_.begin() + At, sizes_.begin() + At + N);
    valid_ = false;
}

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
    std::fill(sizes_.begin(), sizes_.end(), defaultSize_);
    valid_ = false;
}

void TColumnIndexMap::SetSize(int Real, int Value)
{
    if (Real < 0 || Real >= Count()) return;
    sizes_[static_cast<std::size_t>(Real)] = std::max(Value, 0);
    valid_ = false;
}

std::int64_t TColumnIndexMap::Offset(int Displ) const
{
    rebuild();
    return offsets_[static_cast<std::size_t>(std::clamp(Displ, 0, ShownCount()))];
}

int TColumnIndexMap::IndexAt(std::int64_t Pos) const
{
    if (Pos < 0) return -1;
    rebuild();
    if (Pos >= offsets_.back()) return -1;
    return static_cast<int>(std::upper_bound(offsets_.begin(), offsets_.end(), Pos) - offsets_.begin()) - 1;
}
