// The selected-row list: each row at most once, in the order it was selected, against a plain list that
// does every step the obvious way (random adds, removals, re-keyings and clears, dense enough that many
// rows share a place in the table).
#include "controls/grid/AdvGrid_selectstate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

struct Rng {
    std::uint32_t seed;
    int operator()(int n)
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    }
};

// The obvious list: a vector in selection order.
struct Reference {
    std::vector<int> rows;
    bool contains(int r) const { return std::find(rows.begin(), rows.end(), r) != rows.end(); }
    bool add(int r)
    {
        if (r < 0 || contains(r)) return false;
        rows.push_back(r);
        return true;
    }
    bool remove(int r)
    {
        const auto it = std::find(rows.begin(), rows.end(), r);
        if (it == rows.end()) return false;
        rows.erase(it);
        return true;
    }
    void remap(const std::function<int(int)>& m)
    {
        std::vector<int> out;
        for (int r : rows)
            if (const int k = m(r); k >= 0 && std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
        rows.swap(out);
    }
};

}  // namespace

TEST(SelectedRowList, FollowsThePlainListThroughRandomEdits)
{
    // Row ranges from tight (every row collides with others) to wide (the table grows and shrinks).
    for (const int range : {8, 40, 700, 100000}) {
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << "range " << range << " seed " << seed);
            Rng rng{seed * 7919u + static_cast<std::uint32_t>(range)};
            TSelectedRowList list;
            Reference ref;
            for (int step = 0; step < 3000; ++step) {
                const int op = rng(100);
                const int r = rng(range);
                if (op < 50) {
                    ASSERT_EQ(list.Add(r), ref.add(r)) << "add " << r;
                } else if (op < 90) {
                    ASSERT_EQ(list.Remove(r), ref.remove(r)) << "remove " << r;
                } else if (op < 95) {
                    // Removing rows from a list (some listed, some not) shifts the rows after them down.
                    const int at = rng(range);
                    const int gone = 1 + rng(3);
                    const auto m = [&](int x) { return x < at ? x : x < at + gone ? -1 : x - gone; };
                    list.Remap(m);
                    ref.remap(m);
                } else if (op < 98) {
                    // Many rows onto few: the first one of each kept, in order.
                    const int div = 2 + rng(3);
                    const auto m = [&](int x) { return x / div; };
                    list.Remap(m);
                    ref.remap(m);
                } else if (op < 99) {
                    const int mark = rng(range);
                    ASSERT_EQ(list.Contains(mark), ref.contains(mark)) << "contains " << mark;
                } else {
                    list.Clear();
                    ref.rows.clear();
                }
                ASSERT_EQ(list.Count(), static_cast<int>(ref.rows.size()));
                if (step % 97 == 0) {
                    ASSERT_EQ(list.Rows(), ref.rows);
                    for (int x = 0; x < std::min(range, 64); ++x) ASSERT_EQ(list.Contains(x), ref.contains(x)) << x;
                }
            }
            EXPECT_EQ(list.Rows(), ref.rows);
        }
    }
}

TEST(SelectedRowList, ARowSelectedAgainGoesToTheEndAndNegativeRowsAreNeverListed)
{
    TSelectedRowList list;
    for (int r : {5, 3, 9, 1}) EXPECT_TRUE(list.Add(r));
    EXPECT_FALSE(list.Add(3)) << "listed already: keeps its place";
    EXPECT_TRUE(list.Remove(3));
    EXPECT_FALSE(list.Remove(3));
    EXPECT_TRUE(list.Add(3));
    EXPECT_EQ(list.Rows(), (std::vector<int>{5, 9, 1, 3}));
    EXPECT_FALSE(list.Add(-1));
    EXPECT_FALSE(list.Contains(-1));
    EXPECT_FALSE(list.Remove(-1));
    EXPECT_EQ(list.Count(), 4);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Rows().empty());
    EXPECT_FALSE(list.Contains(5));
    EXPECT_TRUE(list.Add(5)) << "usable again after a clear";
    EXPECT_EQ(list.Rows(), (std::vector<int>{5}));
}

TEST(SelectedRowList, HalfRemovedListsCompactWithoutLosingTheOrder)
{
    // Removing most rows one by one compacts the order list more than once; what is left keeps its order
    // and every row is still found where it is.
    TSelectedRowList list;
    std::vector<int> expected;
    for (int i = 0; i < 5000; ++i) list.Add((i * 7919) % 5003);
    for (int i = 0; i < 5000; ++i) {
        const int r = (i * 7919) % 5003;
        if (i % 10 != 3) {
            EXPECT_TRUE(list.Remove(r));
        } else {
            expected.push_back(r);
        }
    }
    EXPECT_EQ(list.Rows(), expected);
    for (int r : expected) EXPECT_TRUE(list.Contains(r)) << r;
    for (int r : expected) EXPECT_TRUE(list.Remove(r)) << r;
    EXPECT_EQ(list.Count(), 0);
}
