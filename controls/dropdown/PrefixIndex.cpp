// The prefix index: the keys sorted once, a prefix is a contiguous range of them, and a segment tree gives
// the smallest list index in that range.
#include "controls/dropdown/PrefixIndex.h"

#include "controls/dropdown/AdvDropDown_numbers.h"

#include <algorithm>
#include <numeric>

void PrefixIndex::Clear()
{
    FBuilt = false;
    FKeys.clear();
    FOrder.clear();
    FMinTree.clear();
}

void PrefixIndex::Build(const QStringList& Keys, bool Exact)
{
    Clear();
    FExact = Exact;
    FKeys.reserve(Keys.size());
    for (const QString& k : Keys) FKeys.append(AdvDropDown::UpperCaseUnless(k, Exact));
    const int n = static_cast<int>(FKeys.size());
    FOrder.resize(static_cast<size_t>(n));
    std::iota(FOrder.begin(), FOrder.end(), 0);
    // Stable: equal keys keep list order (the tree takes the smallest anyway).
    std::stable_sort(FOrder.begin(), FOrder.end(), [this](int a, int b) { return FKeys[a] < FKeys[b]; });
    FMinTree.assign(2 * static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) FMinTree[static_cast<size_t>(n + i)] = FOrder[static_cast<size_t>(i)];
    for (int i = n - 1; i > 0; --i)
        FMinTree[static_cast<size_t>(i)] =
            std::min(FMinTree[static_cast<size_t>(2 * i)], FMinTree[static_cast<size_t>(2 * i + 1)]);
    FBuilt = true;
}

int PrefixIndex::FirstWithPrefix(const QString& Prefix) const
{
    if (Prefix.isEmpty() || FOrder.empty()) return -1;
    const QString p = AdvDropDown::UpperCaseUnless(Prefix, FExact);
    const auto lo = std::lower_bound(FOrder.begin(), FOrder.end(), p,
                                     [this](int i, const QString& v) { return FKeys[i] < v; });
    // Keys that start with p follow p directly in sorted order.
    const auto hi = std::partition_point(lo, FOrder.end(), [this, &p](int i) { return FKeys[i].startsWith(p); });
    if (lo == hi) return -1;
    const int n = static_cast<int>(FOrder.size());
    int l = static_cast<int>(lo - FOrder.begin()) + n, r = static_cast<int>(hi - FOrder.begin()) + n;
    int best = n;
    while (l < r) {
        if (l & 1) best = std::min(best, FMinTree[static_cast<size_t>(l++)]);
        if (r & 1) best = std::min(best, FMinTree[static_cast<size_t>(--r)]);
        l >>= 1;
        r >>= 1;
    }
    return best < n ? best : -1;
}
