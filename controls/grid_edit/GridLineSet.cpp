// Sets of storage lines and the store's structural edits on them.
#include "controls/grid_edit/GridLineSet.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------------------
// Edits

TGridLineEdit TGridLineEdit::counted(TKind Kind, int At, int Count)
{
    TGridLineEdit e;
    e.kind_ = Kind;
    e.a_ = At;
    // A negative count becomes 0, which map() and TGridLineSet::apply() both treat as an edit that
    // changes nothing.
    e.b_ = std::max(Count, 0);
    return e;
}

TGridLineEdit TGridLineEdit::insert(int At, int Count) { return counted(Insert, At, Count); }

TGridLineEdit TGridLineEdit::erase(int From, int Count) { return counted(Erase, From, Count); }

// Lines must be ascending and free of duplicates: map() and apply() binary-search the list and use
// a position in it as the number of lines erased before that point, so a repeated line would shift
// later lines too far.
TGridLineEdit TGridLineEdit::eraseList(std::vector<int> Lines)
{
    TGridLineEdit e;
    e.kind_ = EraseList;
    e.lines_ = std::move(Lines);
    return e;
}

TGridLineEdit TGridLineEdit::exchange(TKind Kind, int A, int B)
{
    TGridLineEdit e;
    e.kind_ = Kind;
    e.a_ = A;
    e.b_ = B;
    // a_ and b_ keep the direction, which a move needs; lo_ and hi_ bound the lines that can
    // change place, so apply() can leave the rest alone.
    e.lo_ = std::min(A, B);
    e.hi_ = std::max(A, B);
    return e;
}

TGridLineEdit TGridLineEdit::move(int From, int To) { return exchange(Move, From, To); }

TGridLineEdit TGridLineEdit::swap(int A, int B) { return exchange(Swap, A, B); }

TGridLineEdit TGridLineEdit::permute(const std::vector<int>& Places, const std::vector<int>& Order)
{
    TGridLineEdit e;
    e.kind_ = Permute;
    if (Places.empty() || Places.size() != Order.size()) return e;
    e.lo_ = Places.front();
    e.hi_ = Places.back();
    e.dest_.assign(static_cast<std::size_t>(e.hi_ - e.lo_ + 1), -1);
    for (std::size_t i = 0; i < Places.size(); ++i)
        e.dest_[static_cast<std::size_t>(Places[static_cast<std::size_t>(Order[i])] - e.lo_)] = Places[i];
    return e;
}

// Gives the line number L has after the edit, or -1 when the edit erases it.
int TGridLineEdit::map(int L) const
{
    switch (kind_) {
    case Insert: return L >= a_ ? L + b_ : L;
    case Erase:
        if (L < a_) return L;
        // Erasing 2 lines from 3 turns 3 and 4 into -1 and moves 5 to 3.
        return L < a_ + b_ ? -1 : L - b_;
    case EraseList: {
        const auto it = std::lower_bound(lines_.begin(), lines_.end(), L);
        if (it != lines_.end() && *it == L) return -1;
        return L - static_cast<int>(it - lines_.begin());
    }
    case Move:
        if (L == a_) return b_;
        // The lines between the two ends close up behind the moved one: moving 2 to 5 sends 3, 4,
        // 5 to 2, 3, 4, and moving 5 to 2 sends 2, 3, 4 to 3, 4, 5.
        if (a_ < b_ && L > a_ && L <= b_) return L - 1;
        if (a_ > b_ && L >= b_ && L < a_) return L + 1;
        return L;
    case Swap: return L == a_ ? b_ : L == b_ ? a_ : L;
    case Permute:
        if (L < lo_ || L > hi_) return L;
        if (const int d = dest_[static_cast<std::size_t>(L - lo_)]; d >= 0) return d;
        return L;
    }
    return L;
}

// ---------------------------------------------------------------------------------------------------------
// Sets

TGridLineSet::TGridLineSet(int From, int To)
{
    if (From <= To) ranges_.emplace_back(From, To);
}

// Relies on ranges_ being sorted and disjoint, as normalize() leaves it: then a single candidate
// range has to be looked at.
bool TGridLineSet::contains(int L) const
{
    // The first range ending at or after L.
    const auto it = std::lower_bound(ranges_.begin(), ranges_.end(), L,
                                     [](const std::pair<int, int>& r, int v) { return r.second < v; });
    return it != ranges_.end() && it->first <= L;
}

bool TGridLineSet::meets(int From, int To) const
{
    if (From > To) return false;
    // The first range ending at or after From is the one candidate; if it starts beyond To, so do
    // the ranges after it.
    const auto it = std::lower_bound(ranges_.begin(), ranges_.end(), From,
                                     [](const std::pair<int, int>& r, int v) { return r.second < v; });
    return it != ranges_.end() && it->first <= To;
}

// Restores the form the searches depend on: ranges sorted, non-empty, and with a gap between
// neighbours. It compacts in place; w never passes i, so no unread range is overwritten.
void TGridLineSet::normalize()
{
    std::sort(ranges_.begin(), ranges_.end());
    std::size_t w = 0;
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
        if (ranges_[i].first > ranges_[i].second) continue;
        // Touching ranges merge as well as overlapping ones: {1, 3} and {4, 6} become {1, 6}. The
        // sum is done in long long because a range may end at the largest int.
        if (w > 0 && static_cast<long long>(ranges_[i].first) <= static_cast<long long>(ranges_[w - 1].second) + 1)
            ranges_[w - 1].second = std::max(ranges_[w - 1].second, ranges_[i].second);
        else
            ranges_[w++] = ranges_[i];
    }
    ranges_.resize(w);
}

void TGridLineSet::add(int From, int To)
{
    if (From > To) return;
    ranges_.emplace_back(From, To);
    normalize();
}

void TGridLineSet::remove(int From, int To)
{
    if (From > To || !meets(From, To)) return;
    std::vector<std::pair<int, int>> kept;
    // Cutting a hole in the middle of one range adds at most one range to the total.
    kept.reserve(ranges_.size() + 1);
    for (const auto& [a, b] : ranges_) {
        if (b < From || a > To) {
            kept.emplace_back(a, b);
            continue;
        }
        // The remainders stay in order and disjoint, so no normalize() is needed. From - 1 and To
        // + 1 are computed only when the range reaches past that end, so neither can overflow.
        if (a < From) kept.emplace_back(a, From - 1);
        if (b > To) kept.emplace_back(To + 1, b);
    }
    ranges_.swap(kept);
}

TGridLineSet TGridLineSet::minus(const TGridLineSet& Other) const
{
    TGridLineSet s = *this;
    for (const auto& [a, b] : Other.ranges_) s.remove(a, b);
    return s;
}

TGridLineSet TGridLineSet::intersect(const TGridLineSet& Other) const
{
    TGridLineSet s;
    std::size_t i = 0, j = 0;
    while (i < ranges_.size() && j < Other.ranges_.size()) {
        const int a = std::max(ranges_[i].first, Other.ranges_[j].first);
        const int b = std::min(ranges_[i].second, Other.ranges_[j].second);
        if (a <= b) s.ranges_.emplace_back(a, b);
        // The range that ends first cannot meet anything further in the other set, so that side
        // advances. {1, 5}, {8, 10} against {4, 9} gives {4, 5}, {8, 9}.
        if (ranges_[i].second < Other.ranges_[j].second)
            ++i;
        else
            ++j;
    }
    return s;
}

// Renumbers the set to follow an edit of the lines, with the same result as sending each member
// through TGridLineEdit::map() and dropping the -1s. Inserts and erases work on whole ranges, so
// their cost does not grow with the length of a range.
void TGridLineSet::apply(const TGridLineEdit& E)
{
    if (ranges_.empty()) return;
    std::vector<std::pair<int, int>> out;
    out.reserve(ranges_.size() + 1);
    switch (E.kind_) {
    case TGridLineEdit::Insert: {
        // The new lines are not in the set: a range reaching over the gap splits.
        const int at = E.a_, n = E.b_;
        if (n == 0) return;
        for (const auto& [a, b] : ranges_) {
            if (b < at) {
                out.emplace_back(a, b);
            } else if (a >= at) {
                out.emplace_back(a + n, b + n);
            } else {
                // Inserting 2 lines at 4 turns {2, 6} into {2, 3} and {6, 8}.
                out.emplace_back(a, at - 1);
                out.emplace_back(at + n, b + n);
            }
        }
        break;
    }
    case TGridLineEdit::Erase: {
        const int from = E.a_, n = E.b_, last = E.a_ + E.b_ - 1;
        if (n == 0) return;
        for (const auto& [a, b] : ranges_) {
            // A range reaching over the erased lines leaves two pieces that now touch: erasing 3
            // lines from 4 turns {2, 8} into {2, 3} and {4, 5}, which normalize() joins to {2, 5}.
            if (a < from) out.emplace_back(a, std::min(b, from - 1));
            if (b > last) out.emplace_back(std::max(a, last + 1) - n, b - n);
        }
        break;
    }
    case TGridLineEdit::EraseList: {
        const std::vector<int>& L = E.lines_;
        // Each range loses its listed lines; the pieces between them shift by the lines listed before them.
        for (const auto& [a, b] : ranges_) {
            auto it = std::lower_bound(L.begin(), L.end(), a);
            int start = a;
            while (start <= b) {
                // cut is the next listed line inside the range, or b + 1 when none is left. With
                // {3, 5} erased, {2, 7} yields {2, 2}, {3, 3} and {4, 5}, joined at the end to {2,
                // 5}.
                const int cut = it != L.end() && *it <= b ? *it : b + 1;
                const int before = static_cast<int>(it - L.begin());
                if (start < cut) out.emplace_back(start - before, cut - 1 - before);
                if (cut > b) break;
                start = cut + 1;
                ++it;
            }
        }
        break;
    }
    case TGridLineEdit::Move:
    case TGridLineEdit::Swap:
    case TGridLineEdit::Permute: {
        // Only lines lo .. hi change places among themselves: a set holding all of them or none stays.
        const int lo = E.lo_, hi = E.hi_;
        if (lo > hi || !meets(lo, hi)) return;
        {
            const auto it = std::lower_bound(ranges_.begin(), ranges_.end(), lo,
                                             [](const std::pair<int, int>& r, int v) { return r.second < v; });
            // The meets() test above guarantees that the search found a range, so it can be
            // dereferenced here.
            if (it->first <= lo && it->second >= hi) return;
        }
        std::vector<std::uint8_t> now(static_cast<std::size_t>(hi - lo + 1), 0);
        // One flag per line of lo .. hi, set at the line's new place; the edit maps that span onto
        // itself, so the index stays in bounds. Moving 2 to 5 with {2, 3} in the set flags 5 and
        // 2.
        for (const auto& [a, b] : ranges_)
            for (int l = std::max(a, lo); l <= std::min(b, hi); ++l) now[static_cast<std::size_t>(E.map(l) - lo)] = 1;
        // The parts outside lo .. hi keep their numbers and are stored first, so out is not in
        // order until normalize() sorts it.
        for (const auto& [a, b] : ranges_) {
            if (a < lo) out.emplace_back(a, std::min(b, lo - 1));
            if (b > hi) out.emplace_back(std::max(a, hi + 1), b);
        }
        // Runs of set flags become ranges again; in the example above these are {2, 2} and {5, 5}.
        for (int l = lo; l <= hi;) {
            if (!now[static_cast<std::size_t>(l - lo)]) {
                ++l;
                continue;
            }
            const int s = l;
            while (l <= hi && now[static_cast<std::size_t>(l - lo)]) ++l;
            out.emplace_back(s, l - 1);
        }
        break;
    }
    }
    ranges_.swap(out);
    // Needed by the cases above that leave touching or unsorted pieces; without it contains() and
    // meets() could search a list out of order.
    normalize();
}
