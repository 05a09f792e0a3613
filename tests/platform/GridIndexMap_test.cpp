// Display <-> real index maps of rows and columns: hidden flags, counts, sizes and offsets against a plain
// reference model, through hiding, structural edits and sizes, plus the out-of-range answers.
#include "platform/GridIndexMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The obvious model: one entry per real index.
struct Model {
    // The three vectors run parallel, one entry per real index, so every edit below has to change
    // all three at the same place or the model itself goes out of step.
    std::vector<bool> hidden;
    std::vector<int> sizes;
    std::vector<int> tags;
    // Size given to rows added by insert. It must be kept equal to the default of the map under
    // test, otherwise the two differ from the next insert on.
    int def = 0;

    int count() const { return static_cast<int>(hidden.size()); }
    int shown() const
    {
        int n = 0;
        for (bool h : hidden) n += h ? 0 : 1;
        return n;
    }
    // Adds the sizes of the first d shown rows; hidden rows neither add to the sum nor use up d.
    // With d of 0 or less the result is 0, and with d past the shown count it is the total.
    std::int64_t offset(int d) const
    {
        std::int64_t sum = 0;
        int seen = 0;
        for (int r = 0; r < count() && seen < d; ++r) {
            if (hidden[static_cast<std::size_t>(r)]) continue;
            sum += sizes[static_cast<std::size_t>(r)];
            ++seen;
        }
        return sum;
    }
    // Returns a displayed index, not a real one, or -1 when nothing lies at pos. Each shown row
    // covers y up to but not including y + s, so a row of size 0 can never match. With sizes 20,
    // 50 (hidden), 20 and pos 25, row 0 fails 25 < 20, row 1 is skipped, and row 2 matches 25 < 40
    // as displayed 1.
    int indexAt(std::int64_t pos) const
    {
        if (pos < 0) return -1;
        std::int64_t y = 0;
        int d = 0;
        for (int r = 0; r < count(); ++r) {
            if (hidden[static_cast<std::size_t>(r)]) continue;
            const int s = sizes[static_cast<std::size_t>(r)];
            if (pos < y + s) return d;
            y += s;
            ++d;
        }
        return -1;
    }
    // New rows come in shown, with the default size and tag 0. An at equal to count() is valid and
    // appends.
    void insert(int at, int n)
    {
        hidden.insert(hidden.begin() + at, static_cast<std::size_t>(n), false);
        sizes.insert(sizes.begin() + at, static_cast<std::size_t>(n), def);
        tags.insert(tags.begin() + at, static_cast<std::size_t>(n), 0);
    }
    void erase(int at, int n)
    {
        // An erase reaching past the end is cut to the rows that exist. The iterators below would
        // otherwise run past the vectors.
        n = std::min(n, count() - at);
        hidden.erase(hidden.begin() + at, hidden.begin() + at + n);
        sizes.erase(sizes.begin() + at, sizes.begin() + at + n);
        tags.erase(tags.begin() + at, tags.begin() + at + n);
    }
    void eraseShown(int from, int to)
    {
        // Both ends are inclusive and clamped to the existing rows. Walking downwards matters:
        // each erase shifts only rows that were already visited, so the remaining indexes stay
        // right.
        for (int r = std::min(to, count() - 1); r >= std::max(from, 0); --r)
            if (!hidden[static_cast<std::size_t>(r)]) erase(r, 1);
    }
    // Erases the listed rows (ascending).
    void eraseList(const std::vector<int>& list)
    {
        // Goes from the highest index down so that no erase shifts a row still to be erased. This
        // needs the list ascending, free of duplicates and within the rows.
        for (auto it = list.rbegin(); it != list.rend(); ++it) erase(*it, 1);
    }
    void swap(int a, int b)
    {
        // Elements of a std::vector<bool> are proxy objects rather than real references, so the
        // flags need the vector's own static swap, while the other two use std::swap.
        std::vector<bool>::swap(hidden[static_cast<std::size_t>(a)], hidden[static_cast<std::size_t>(b)]);
        std::swap(sizes[static_cast<std::size_t>(a)], sizes[static_cast<std::size_t>(b)]);
        std::swap(tags[static_cast<std::size_t>(a)], tags[static_cast<std::size_t>(b)]);
    }
    void move(int from, int to)
    {
        // The values are read before the row is taken out. The target index counts in the list
        // after removal: with rows 1 and 5 of 8 hidden, move(1, 6) first shifts the flag at 5 to
        // 4, then puts the moved one at 6, giving 4 and 6.
        const bool h = hidden[static_cast<std::size_t>(from)];
        const int s = sizes[static_cast<std::size_t>(from)];
        const int t = tags[static_cast<std::size_t>(from)];
        hidden.erase(hidden.begin() + from);
        sizes.erase(sizes.begin() + from);
        tags.erase(tags.begin() + from);
        hidden.insert(hidden.begin() + to, h);
        sizes.insert(sizes.begin() + to, s);
        tags.insert(tags.begin() + to, t);
    }
};

// A small deterministic generator, so a given seed replays the same sequence of edits on every run
// and platform.
struct Rng {
    std::uint32_t seed;
    std::uint32_t operator()(std::uint32_t n)
    {
        // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on; a signed type would
        // overflow with undefined behaviour.
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are dropped before
        // the remainder. The result lies in 0..n-1, and n must not be 0, which is why callers
        // check for an empty map first.
        return (seed >> 8) % n;
    }
};

// Compares every answer of the map with the model, at every index and a little beyond both ends.
template <class Map>
void expectSame(const Map& m, const Model& ref, const std::string& where)
{
    SCOPED_TRACE(where);
    const int shown = ref.shown();
    // A failing ASSERT leaves only this helper, not the test that called it, so the caller has to
    // look for fatal failures itself.
    ASSERT_EQ(m.Count(), ref.count());
    ASSERT_EQ(m.ShownCount(), shown);
    ASSERT_EQ(m.HiddenCount(), ref.count() - shown);
    // The model's answers in one pass each (its own lookups are linear).
    std::vector<int> ranks{0}, selects;
    std::vector<std::int64_t> offsets{0};
    // Leaves ranks with count + 1 entries, where ranks[r] is the number of shown rows before r,
    // and selects with the real index of each shown row. For five rows with row 2 hidden, ranks is
    // 0, 1, 2, 2, 3, 4 and selects is 0, 1, 3, 4.
    for (int r = 0; r < ref.count(); ++r) {
        const bool h = ref.hidden[static_cast<std::size_t>(r)];
        ranks.push_back(ranks.back() + (h ? 0 : 1));
        if (!h) {
            selects.push_back(r);
            offsets.push_back(offsets.back() + ref.sizes[static_cast<std::size_t>(r)]);
        }
    }
    for (int r = -2; r <= ref.count() + 2; ++r) {
        ASSERT_EQ(m.IsHidden(r), r >= 0 && r < ref.count() && ref.hidden[static_cast<std::size_t>(r)]) << "real " << r;
        // Negative indexes give -1, and indexes past the end go on counting from the shown total.
        // With five rows and one hidden, real 9 gives 4 + 9 - 5 = 8.
        const int rank = r < 0 ? -1 : r <= ref.count() ? ranks[static_cast<std::size_t>(r)] : ranks.back() + r - ref.count();
        ASSERT_EQ(m.Rank(r), rank) << "rank " << r;
        ASSERT_EQ(m.Size(r), r >= 0 && r < ref.count() ? ref.sizes[static_cast<std::size_t>(r)] : 0) << "size " << r;
        // Tags are compared only for map types that offer Tag; for others the check is dropped at
        // compile time.
        if constexpr (requires { m.Tag(0); })
            ASSERT_EQ(m.Tag(r), r >= 0 && r < ref.count() ? ref.tags[static_cast<std::size_t>(r)] : 0) << "tag " << r;
    }
    for (int d = -2; d <= shown + 2; ++d) {
        // The inverse of the rank rule. Past the last shown row the answer continues from the real
        // count: with five rows and four shown, displayed 8 gives 5 + 8 - 4 = 9.
        const int real = d < 0 ? -1 : d < shown ? selects[static_cast<std::size_t>(d)] : ref.count() + d - shown;
        ASSERT_EQ(m.Select(d), real) << "select " << d;
        // Offsets do not extend beyond the ends: a negative index answers 0 and one past the shown
        // rows answers the total size.
        ASSERT_EQ(m.Offset(d), offsets[static_cast<std::size_t>(std::clamp(d, 0, shown))]) << "offset " << d;
    }
    const std::int64_t total = ref.offset(shown);
    ASSERT_EQ(m.TotalSize(), total);
    // The stride grows with the total because the model's lookup is linear. A total of 80 tries
    // every position, while a total of 1000 steps by 1 + 8 = 9. It starts at -1 and may reach
    // total + 1, so positions outside the rows are tried as well.
    for (std::int64_t p = -1; p <= total + 1; p += 1 + total / 120) ASSERT_EQ(m.IndexAt(p), ref.indexAt(p)) << "pos " << p;
    // The stride may step over the last valid position, so that one is tried explicitly. With a
    // total of 0 there is no such position.
    if (total > 0) ASSERT_EQ(m.IndexAt(total - 1), ref.indexAt(total - 1));
}

// Inserts and erases take 1..maxEdit rows; SetHiddenList is used when the map has it.
template <class Map>
void randomWalk(int startCount, int steps, std::uint32_t seed, int def, int maxEdit = 70)
{
    Map m(def);
    Model ref;
    ref.def = def;
    m.Resize(startCount);
    ref.insert(0, startCount);
    Rng rng{seed};
    // Lookups draw from their own generator, so changing how many are made leaves the sequence of
    // edits for a seed untouched.
    Rng probe{seed ^ 0x5bd1e995u};
    for (int step = 0; step < steps; ++step) {
        const int n = ref.count();
        // The order of the branches below matters, since an operation whose row check fails falls
        // through to later ones. On an empty map, values 0 to 6 all end in the insert branch, so
        // the walk can grow rows again.
        const std::uint32_t op = rng(14);
        if (op >= 12 && n > 0) {  // rows scattered over the map at once, or two rows exchanged
            if constexpr (requires { m.EraseList(std::vector<int>{}); }) {
                if (op == 12) {
                    // Every k-th row of a stretch, sometimes reaching over many blocks, plus a row past the end.
                    std::vector<int> list;
                    const int from = static_cast<int>(rng(static_cast<std::uint32_t>(n)));
                    // Half of the draws give a dense stride of 1 to 3, the other half a stride of
                    // 1 to 40.
                    const int stride = 1 + static_cast<int>(rng(rng(2) ? 3u : 40u));
                    const int span = static_cast<int>(rng(static_cast<std::uint32_t>(std::max(n / 2, 1)))) + 1;
                    // Builds an ascending list without duplicates, as eraseList requires. From 10
                    // with stride 3 and span 4 it takes 10, 13, 16 and 19, stopping early at the
                    // end of the map.
                    for (int r = from; r < n && r < from + span * stride; r += stride) list.push_back(r);
                    ref.eraseList(list);
                    // Added only after the model has erased its rows, because the model cannot
                    // take an index past the end. The map is expected to ignore it.
                    list.push_back(n + 3);
                    m.EraseList(list);
                } else {
                    const int a = static_cast<int>(rng(static_cast<std::uint32_t>(n)));
                    const int b = static_cast<int>(rng(static_cast<std::uint32_t>(n)));
                    m.Swap(a, b);
                    ref.swap(a, b);
                }
            }
        } else if (op < 4 && n > 0) {  // hide or show one
            const int r = static_cast<int>(rng(static_cast<std::uint32_t>(n)));
            // Hides in two of three cases, so hidden rows build up instead of cancelling out.
            const bool h = rng(3) != 0;
            // SetHidden must report whether the flag really changed. The model still holds the old
            // flag here, so it may be updated only after this comparison.
            EXPECT_EQ(m.SetHidden(r, h), ref.hidden[static_cast<std::size_t>(r)] != h);
            ref.hidden[static_cast<std::size_t>(r)] = h;
        } else if (op < 5 && n > 0) {  // set a size
            const int r = static_cast<int>(rng(static_cast<std::uint32_t>(n)));
            // Sizes run from 0 to 39, so zero-sized rows turn up among the others.
            const int s = static_cast<int>(rng(40));
            m.SetSize(r, s);
            ref.sizes[static_cast<std::size_t>(r)] = s;
        } else if (op < 7) {  // insert
            // The extra 1 lets the position equal n, which covers appending at the end.
            const int at = static_cast<int>(rng(static_cast<std::uint32_t>(n) + 1));
            const int k = 1 + static_cast<int>(rng(static_cast<std::uint32_t>(maxEdit)));
            m.Insert(at, k);
            ref.insert(at, k);
        } else if (op < 9 && n > 0) {  // erase
            const int at = static_cast<int>(rng(static_cast<std::uint32_t>(n)));
            const int k = 1 + static_cast<int>(rng(static_cast<std::uint32_t>(maxEdit)));
            // The position and length together may reach past the last row; the map has to cut the
            // range just as the model does.
            m.Erase(at, k);
            ref.erase(at, k);
        } else if (op < 10 && n > 1) {  // move
            const int from = static_cast<int>(rng(static_cast<std::uint32_t>(n)));
            const int to = static_cast<int>(rng(static_cast<std::uint32_t>(n)));
            m.Move(from, to);
            ref.move(from, to);
        } else if (op < 11 && n > 0) {  // a range at once
            const int from = static_cast<int>(rng(static_cast<std::uint32_t>(n)));
            // The last row is inclusive and often lies past the end. The model loop below stops at
            // n - 1, and the map must do the same with the uncut value.
            const int to = from + static_cast<int>(rng(static_cast<std::uint32_t>(std::max(200, maxEdit))));
            const bool h = rng(2) != 0;
            if constexpr (requires { m.SetHiddenRange(0, 0, true); }) {
                int changed = 0;
                std::vector<int> list;
                for (int r = from; r <= std::min(to, n - 1); ++r) {
                    list.push_back(r);
                    // Only rows whose flag flips are counted, since that is the number the map's
                    // call has to return, not the length of the range.
                    if (ref.hidden[static_cast<std::size_t>(r)] != h) {
                        ref.hidden[static_cast<std::size_t>(r)] = h;
                        ++changed;
                    }
                }
                // Every second time as a list in a shuffled order.
                if (maxEdit > 70 && rng(2) == 0) {
                    // A Fisher-Yates shuffle: each position from the back is swapped with one at
                    // or before it. It shows that the result of SetHiddenList does not depend on
                    // the order of the list.
                    for (std::size_t i = list.size(); i > 1; --i)
                        std::swap(list[i - 1], list[rng(static_cast<std::uint32_t>(i))]);
                    EXPECT_EQ(m.SetHiddenList(list, h), changed);
                } else {
                    EXPECT_EQ(m.SetHiddenRange(from, to, h), changed);
                }
            }
        } else if (op < 12 && n > 0 && rng(2) == 0) {  // erase the shown ones of a range
            const int from = static_cast<int>(rng(static_cast<std::uint32_t>(n)));
            const int to = from + static_cast<int>(rng(150));
            m.EraseShown(from, to);
            ref.eraseShown(from, to);
        } else if (n > 0 && rng(3) == 0) {
            if constexpr (requires { m.SetTag(0, 1); }) {
                const int r = static_cast<int>(rng(static_cast<std::uint32_t>(n)));
                const int t = static_cast<int>(rng(4));
                m.SetTag(r, static_cast<std::uint16_t>(t));
                ref.tags[static_cast<std::size_t>(r)] = t;
            }
        } else if (n > 0 && rng(8) == 0) {
            // A new default overwrites the size of every existing row, including sizes set one by
            // one and those of hidden rows. The model therefore refills its whole size list, and
            // def moves on so that later inserts agree.
            m.SetDefaultSize(def + 1);
            def += 1;
            ref.def = def;
            ref.sizes.assign(static_cast<std::size_t>(n), def);
        }
        // The full comparison visits every index, so it runs on every seventh step and on the last
        // one. The lookups further down cover the steps between.
        if (step % 7 == 0 || step == steps - 1) expectSame(m, ref, "after step " + std::to_string(step));
        // Ends the walk once expectSame has failed fatally; otherwise each later step would report
        // the same divergence again.
        if (testing::Test::HasFatalFailure()) return;
        // A few lookups at random places right after the edit (remembered blocks must not answer stale).
        for (int q = 0; q < 3 && ref.count() > 0; ++q) {
            const int r = static_cast<int>(probe(static_cast<std::uint32_t>(ref.count())));
            int rank = 0;
            for (int i = 0; i < r; ++i) rank += ref.hidden[static_cast<std::size_t>(i)] ? 0 : 1;
            ASSERT_EQ(m.Rank(r), rank) << "rank " << r << " after step " << step;
            ASSERT_EQ(m.IsHidden(r), ref.hidden[static_cast<std::size_t>(r)]) << r;
            // Select undoes Rank only for shown rows. A hidden row shares its rank with the next
            // shown one, so Select would return that other row.
            if (rank < ref.shown() && !ref.hidden[static_cast<std::size_t>(r)])
                ASSERT_EQ(m.Select(rank), r) << "select " << rank << " after step " << step;
            ASSERT_EQ(m.Offset(rank), ref.offset(rank)) << "offset " << rank << " after step " << step;
        }
    }
}

}  // namespace

// --- Both maps against the model ----------------------------------------------------------------------------

TEST(GridIndexMapModel, RowMapFollowsTheModelAcrossSuperblocks)
{
    // More than two superblocks of 4096 rows, so the directory's tree and word bases are exercised.
    randomWalk<TRowIndexMap>(9000, 160, 7u, 24);
}

TEST(GridIndexMapModel, RowMapFollowsTheModelThroughBlockSplitsAndMerges)
{
    // Edits of up to three blocks at once: blocks split, merge, empty and come back, with sizes, hidden rows
    // and tags carried across every seam.
    for (std::uint32_t seed : {31u, 32u}) {
        SCOPED_TRACE(seed);
        // The starting count equals the largest edit, so a single early erase from row 0 can empty
        // the whole map, and a single insert can double it.
        randomWalk<TRowIndexMap>(3 * TRowIndexMap::kMaxBlock, 150, seed, 20, 3 * TRowIndexMap::kMaxBlock);
    }
}

TEST(GridIndexMapModel, LookupsAtRandomPlacesBetweenEditsMatchTheModel)
{
    // Bursts of lookups at random rows (which the map answers from a directory once they come in numbers),
    // each burst after an edit that moves, hides or resizes rows.
    TRowIndexMap m(20);
    Model ref;
    ref.def = 20;
    m.Resize(7 * TRowIndexMap::kMaxBlock);
    ref.insert(0, 7 * TRowIndexMap::kMaxBlock);
    Rng rng{77u};
    // Gaps of 1 to 5 rows hide about every third row, which leaves plenty of shown rows for the
    // Select lookups to draw from.
    for (int r = 0; r < ref.count(); r += 1 + static_cast<int>(rng(5))) {
        m.SetHidden(r, true);
        ref.hidden[static_cast<std::size_t>(r)] = true;
    }
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // These tables are rebuilt in every round because the edit at the end of the previous one
        // shifts or flips rows. With them each of the 400 lookups is checked without a linear
        // scan.
        std::vector<int> ranks{0};
        std::vector<int> selects;
        for (int r = 0; r < ref.count(); ++r) {
            ranks.push_back(ranks.back() + (ref.hidden[static_cast<std::size_t>(r)] ? 0 : 1));
            if (!ref.hidden[static_cast<std::size_t>(r)]) selects.push_back(r);
        }
        for (int q = 0; q < 400; ++q) {
            const int r = static_cast<int>(rng(static_cast<std::uint32_t>(ref.count())));
            ASSERT_EQ(m.Rank(r), ranks[static_cast<std::size_t>(r)]) << "rank " << r;
            ASSERT_EQ(m.IsHidden(r), ref.hidden[static_cast<std::size_t>(r)]) << r;
            ASSERT_EQ(m.Size(r), ref.sizes[static_cast<std::size_t>(r)]) << r;
            const int d = static_cast<int>(rng(static_cast<std::uint32_t>(selects.size())));
            ASSERT_EQ(m.Select(d), selects[static_cast<std::size_t>(d)]) << "select " << d;
        }
        // An edit between the bursts.
        const int at = static_cast<int>(rng(static_cast<std::uint32_t>(ref.count())));
        // Twelve rounds run each kind of edit three times. Inserts and erases shift the rows
        // behind them, while the other two leave the count alone.
        switch (round % 4) {
        case 0:
            m.Insert(at, 300);
            ref.insert(at, 300);
            break;
        case 1:
            m.Erase(at, 700);
            ref.erase(at, 700);
            break;
        case 2:
            // The map is given the opposite of the model's flag before the model flips its own; in
            // the other order the map would be set to the value it already has.
            m.SetHidden(at, !ref.hidden[static_cast<std::size_t>(at)]);
            ref.hidden[static_cast<std::size_t>(at)] = !ref.hidden[static_cast<std::size_t>(at)];
            break;
        default:
            m.SetSize(at, 33);
            ref.sizes[static_cast<std::size_t>(at)] = 33;
            break;
        }
    }
}

TEST(GridIndexMapModel, RowMapFollowsTheModelOnSmallGrids)
{
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // Starts with 5, 10 or 15 rows while a single edit can take up to 70, so the map often
        // runs empty and fills again.
        randomWalk<TRowIndexMap>(static_cast<int>(seed * 5), 400, seed, 18);
    }
}

TEST(GridIndexMapModel, ColumnMapFollowsTheModel)
{
    for (std::uint32_t seed : {11u, 12u}) {
        SCOPED_TRACE(seed);
        // Operations that this map type does not offer are left out at compile time inside
        // randomWalk, so the same walk serves both types.
        randomWalk<TColumnIndexMap>(40, 300, seed, 64);
    }
}

// --- Mapping rules -------------------------------------------------------------------------------------------

TEST(GridIndexMapRules, HiddenIndexesMapToTheNextShownOne)
{
    // Real 0..4 with 2 hidden: displayed 0,1,2,3 are real 0,1,3,4.
    struct Case {
        int real, displ;
    };
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "rows" : "columns");
        TRowIndexMap rows;
        TColumnIndexMap cols;
        rows.Resize(5);
        cols.Resize(5);
        rows.SetHidden(2, true);
        cols.SetHidden(2, true);
        auto rank = [&](int r) { return kind == 0 ? rows.Rank(r) : cols.Rank(r); };
        auto select = [&](int d) { return kind == 0 ? rows.Select(d) : cols.Select(d); };
        // Hidden real 2 and shown real 3 both map to displayed 2. Past the end the difference of
        // one hidden row stays: real 5 gives 4 and real 9 gives 8.
        for (Case k : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{4, 3}, Case{5, 4}, Case{9, 8}, Case{-1, -1}})
            EXPECT_EQ(rank(k.real), k.displ) << "real " << k.real;
        // Real 2 is missing because Select never returns a hidden row. Every negative displayed
        // index gives -1, as -7 shows.
        for (Case k : {Case{0, 0}, Case{1, 1}, Case{3, 2}, Case{4, 3}, Case{5, 4}, Case{9, 8}, Case{-1, -1}, Case{-1, -7}})
            EXPECT_EQ(select(k.displ), k.real) << "displayed " << k.displ;
    }
}

TEST(GridIndexMapRules, FlagChangesReportWhetherAnythingChanged)
{
    TRowIndexMap m;
    m.Resize(3);
    EXPECT_FALSE(m.SetHidden(1, false));
    EXPECT_TRUE(m.SetHidden(1, true));
    EXPECT_FALSE(m.SetHidden(1, true));
    EXPECT_FALSE(m.SetHidden(3, true)) << "beyond the rows";
    EXPECT_FALSE(m.SetHidden(-1, true));
    EXPECT_EQ(m.HiddenCount(), 1);
    // Row 1 is already hidden, and 7 and -4 lie outside the three rows, so only rows 0 and 2 count
    // as changed.
    EXPECT_EQ(m.SetHiddenList({0, 1, 2, 7, -4}, true), 2);
    EXPECT_EQ(m.ShownCount(), 0);
    EXPECT_EQ(m.Select(0), 3) << "with every row hidden, displayed 0 lies past the end";
    // With no shown row left to find, the answer is the row count rather than -1.
    EXPECT_EQ(m.NextShown(0), 3);
    m.ShowAll();
    EXPECT_EQ(m.HiddenCount(), 0);
    EXPECT_EQ(m.Select(2), 2);
}

TEST(GridIndexMapRules, SizesOfHiddenRowsAreKeptAndCountNothing)
{
    TRowIndexMap m(20);
    m.Resize(6);
    m.SetSize(1, 50);
    m.SetHidden(1, true);
    m.SetHidden(4, true);
    EXPECT_EQ(m.Size(1), 50) << "a hidden row keeps its height";
    EXPECT_EQ(m.Offset(1), 20);
    EXPECT_EQ(m.Offset(2), 40);
    // Four of the six rows are shown at 20 each; the 50 of hidden row 1 is left out.
    EXPECT_EQ(m.TotalSize(), 80);
    EXPECT_EQ(m.IndexAt(25), 1) << "position 25 lies in displayed row 1 (real 2)";
    // The shown rows cover positions 0 to 79, so the total itself is already outside.
    EXPECT_EQ(m.IndexAt(80), -1);
    m.SetHidden(1, false);
    // Displayed 0 and 1 are now real 0 and 1, so the offset is 20 + 50 = 70. Row 4 is still hidden
    // but lies further down.
    EXPECT_EQ(m.Offset(2), 70) << "showing it again brings its height back";
    m.SetDefaultSize(10);
    EXPECT_EQ(m.Size(1), 10) << "a new default height goes to every row";
    EXPECT_TRUE(m.UniformSizes());
}

TEST(GridIndexMapRules, ZeroSizedRowsAndColumnsAreNeverHit)
{
    TColumnIndexMap c(10);
    c.Resize(4);
    c.SetSize(1, 0);
    EXPECT_EQ(c.IndexAt(9), 0);
    // Column 0 covers 0 to 9, and column 1 would start and end at 10, so position 10 belongs to
    // column 2.
    EXPECT_EQ(c.IndexAt(10), 2) << "the zero-width column 1 takes no position";
    TRowIndexMap r(0);
    r.Resize(3);
    EXPECT_EQ(r.IndexAt(0), -1) << "rows of height 0 take no position";
}

TEST(GridIndexMapRules, StructuralEditsCarryTheFlags)
{
    struct Case {
        const char* what;
        void (*edit)(TRowIndexMap&);
        std::vector<int> hiddenAfter;
    };
    // Each case starts from eight rows with 1 and 5 hidden. Inserting one row at 3 moves only the
    // flag behind it, giving 1 and 6; moving row 7 to the front pushes both down by one, giving 2
    // and 6.
    const std::vector<Case> cases = {
        {"insert before", [](TRowIndexMap& m) { m.Insert(0, 2); }, {3, 7}},
        {"insert between", [](TRowIndexMap& m) { m.Insert(3, 1); }, {1, 6}},
        {"erase a hidden one", [](TRowIndexMap& m) { m.Erase(1, 1); }, {4}},
        {"erase across", [](TRowIndexMap& m) { m.Erase(0, 5); }, {0}},
        {"move a hidden one down", [](TRowIndexMap& m) { m.Move(1, 6); }, {4, 6}},
        {"move over a hidden one", [](TRowIndexMap& m) { m.Move(7, 0); }, {2, 6}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TRowIndexMap m;
        m.Resize(8);
        m.SetHidden(1, true);
        m.SetHidden(5, true);
        k.edit(m);
        // The flags are read one by one and then compared with HiddenCount as well, so a count
        // that drifts from the flags after an edit is caught.
        std::vector<int> hidden;
        for (int r = 0; r < m.Count(); ++r)
            if (m.IsHidden(r)) hidden.push_back(r);
        EXPECT_EQ(hidden, k.hiddenAfter);
        EXPECT_EQ(m.HiddenCount(), static_cast<int>(k.hiddenAfter.size()));
    }
}

TEST(GridIndexMapRules, BadEditsChangeNothing)
{
    TRowIndexMap m;
    m.Resize(4);
    m.SetHidden(2, true);
    // With four rows, 4 would still be a valid place to append, so 5 is the first insert position
    // out of range. For Erase and Move, 4 is already too far.
    m.Insert(5, 1);
    m.Insert(-1, 1);
    m.Erase(4, 1);
    m.Erase(0, -3);
    m.Move(0, 4);
    m.SetSize(9, 100);
    EXPECT_EQ(m.Count(), 4);
    // Row 2 is still the only hidden one, so displayed 2 is real 3. A stray insert, erase or move
    // would show up here or in the count.
    EXPECT_EQ(m.Select(2), 3);
    EXPECT_TRUE(m.UniformSizes());
}

// --- Scale ---------------------------------------------------------------------------------------------------

TEST(GridIndexMapScale, EverySecondRowOfAMillionHidden)
{
    constexpr int n = 1000000;
    TRowIndexMap m(16);
    m.Resize(n);
    std::vector<int> odd;
    for (int r = 1; r < n; r += 2) odd.push_back(r);
    EXPECT_EQ(m.SetHiddenList(odd, true), n / 2);
    EXPECT_EQ(m.ShownCount(), n / 2);
    struct Case {
        int displ, real;
    };
    // With the odd rows hidden, displayed d is real 2d. The last case lies one past the shown rows
    // and gives n, which is no row, so the way back through Rank is skipped for it.
    for (Case k : {Case{0, 0}, Case{1, 2}, Case{250000, 500000}, Case{n / 2 - 1, n - 2}, Case{n / 2, n}}) {
        EXPECT_EQ(m.Select(k.displ), k.real) << k.displ;
        if (k.real < n) EXPECT_EQ(m.Rank(k.real), k.displ) << k.real;
    }
    EXPECT_EQ(m.Rank(n - 1), n / 2) << "the last row is hidden: it maps past the last displayed one";
    EXPECT_EQ(m.Offset(250000), 250000LL * 16);
    m.SetSize(0, 40);
    // Row 0 is shown and grows from 16 to 40, which pushes every later offset down by 24.
    EXPECT_EQ(m.Offset(250000), 250000LL * 16 + 24);
    EXPECT_EQ(m.IndexAt(250000LL * 16 + 24), 250000);
    // Hide and show single rows with the directory in place: every answer stays exact.
    m.SetHidden(500000, true);
    EXPECT_EQ(m.Select(250000), 500002);
    m.SetHidden(999999, false);
    // One row was hidden and another shown, so the shown count is still n / 2, and the last
    // displayed row is now the odd row 999999.
    EXPECT_EQ(m.Select(n / 2 - 1), 999999);
    EXPECT_EQ(m.Rank(999999), n / 2 - 1);
}
