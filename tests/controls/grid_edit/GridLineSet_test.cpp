// Sets of storage lines through the store's edits: the ranges after an edit hold exactly the lines the edit
// moved the old ones to, a range over the whole of a reorder stays one range, and the set operations.
#include "controls/grid_edit/GridLineSet.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>

namespace {

// Expands the inclusive ranges into single lines, so {2, 8} gives seven entries. How the lines are
// split into ranges is lost here, which is why the edit test checks the gaps between ranges
// separately.
std::set<int> linesOf(const TGridLineSet& s)
{
    std::set<int> out;
    for (const auto& [a, b] : s.ranges())
        for (int l = a; l <= b; ++l) out.insert(l);
    return out;
}

// Builds the set through add(), so the expected sets in these tests depend on add() as well.
TGridLineSet setOf(std::initializer_list<std::pair<int, int>> ranges)
{
    TGridLineSet s;
    for (const auto& [a, b] : ranges) s.add(a, b);
    return s;
}

struct EditCase {
    std::string name;
    TGridLineEdit edit;
};

std::vector<EditCase> edits()
{
    // Lines 0 .. 39 exist; the reorder keeps line 13 (a hidden row between the reordered ones) in place.
    std::vector<int> places;
    // Gives ten places, 10 to 12 and 14 to 20, with 13 skipped.
    for (int l = 10; l <= 20; ++l)
        if (l != 13) places.push_back(l);
    std::vector<int> order(places.size());
    std::iota(order.rbegin(), order.rend(), 0);
    return {
        {"insert inside a range", TGridLineEdit::insert(6, 3)},
        {"insert before everything", TGridLineEdit::insert(0, 2)},
        {"insert after everything", TGridLineEdit::insert(40, 5)},
        {"erase across two ranges", TGridLineEdit::erase(4, 14)},
        {"erase inside a range", TGridLineEdit::erase(25, 2)},
        {"erase a list", TGridLineEdit::eraseList({0, 5, 6, 12, 13, 22, 30, 39})},
        {"move down", TGridLineEdit::move(3, 17)},
        {"move up", TGridLineEdit::move(30, 1)},
        {"swap", TGridLineEdit::swap(2, 35)},
        {"reverse with a line kept", TGridLineEdit::permute(places, order)},
    };
}

}  // namespace

TEST(GridLineSet, EveryEditMovesTheLinesWhereTheEditTakesThem)
{
    const std::vector<TGridLineSet> sets = {
        setOf({{2, 8}, {12, 14}, {19, 19}, {24, 31}}), setOf({{0, 39}}), setOf({{13, 13}}), setOf({{11, 12}, {20, 20}})};
    for (const EditCase& c : edits())
        for (const TGridLineSet& before : sets) {
            // The expectation is worked out line by line with map(), where a negative result means
            // the line was erased. Inserted lines are not expected in the set: insert(6, 3) has to
            // split {2, 8} into {2, 5} and {9, 11}.
            std::set<int> expected;
            for (int l : linesOf(before))
                if (const int m = c.edit.map(l); m >= 0) expected.insert(m);
            // apply() changes the set in place, so a copy keeps the original for the next edit.
            TGridLineSet after = before;
            after.apply(c.edit);
            EXPECT_EQ(linesOf(after), expected) << c.name;
            // Ranges never touch: the same lines give the same ranges.
            for (std::size_t i = 1; i < after.ranges().size(); ++i)
                EXPECT_GT(after.ranges()[i].first, after.ranges()[i - 1].second + 1) << c.name;
        }
}

TEST(GridLineSet, TheMapsOfTheEdits)
{
    EXPECT_EQ(TGridLineEdit::insert(5, 2).map(4), 4);
    EXPECT_EQ(TGridLineEdit::insert(5, 2).map(5), 7);
    EXPECT_EQ(TGridLineEdit::erase(5, 2).map(6), -1);
    EXPECT_EQ(TGridLineEdit::erase(5, 2).map(7), 5);
    EXPECT_EQ(TGridLineEdit::eraseList({1, 3}).map(3), -1);
    EXPECT_EQ(TGridLineEdit::eraseList({1, 3}).map(4), 2);
    // The second argument is where the line ends up, counted after the move. The lines it passes
    // shift by one towards the place it left.
    EXPECT_EQ(TGridLineEdit::move(2, 5).map(2), 5);
    EXPECT_EQ(TGridLineEdit::move(2, 5).map(5), 4);
    EXPECT_EQ(TGridLineEdit::move(5, 2).map(2), 3);
    EXPECT_EQ(TGridLineEdit::move(5, 2).map(6), 6);
    EXPECT_EQ(TGridLineEdit::swap(1, 4).map(4), 1);
    // The line now at Places[i] was at Places[Order[i]].
    const TGridLineEdit p = TGridLineEdit::permute({3, 4, 6}, {2, 0, 1});
    EXPECT_EQ(p.map(6), 3);
    EXPECT_EQ(p.map(3), 4);
    EXPECT_EQ(p.map(4), 6);
    EXPECT_EQ(p.map(5), 5);
}

TEST(GridLineSet, AReorderOfLinesAllInTheSetKeepsOneRange)
{
    // Reverses a million lines that are exactly the set's lines; each one lands on another member,
    // so the single range must survive.
    const int n = 1000000;
    std::vector<int> places(n), order(n);
    std::iota(places.begin(), places.end(), 1);
    std::iota(order.rbegin(), order.rend(), 0);
    TGridLineSet s(1, n);
    s.apply(TGridLineEdit::permute(places, order));
    EXPECT_EQ(s, TGridLineSet(1, n));
    s.apply(TGridLineEdit::insert(500, 1));
    ASSERT_EQ(s.ranges().size(), 2u);
    s.apply(TGridLineEdit::erase(500, 1));
    EXPECT_EQ(s, TGridLineSet(1, n));
}

TEST(GridLineSet, SetOperations)
{
    const TGridLineSet s = setOf({{2, 8}, {12, 14}});
    EXPECT_TRUE(s.contains(2));
    EXPECT_TRUE(s.contains(14));
    EXPECT_FALSE(s.contains(9));
    EXPECT_TRUE(s.meets(9, 12));
    EXPECT_FALSE(s.meets(9, 11));
    EXPECT_EQ(s.minus(setOf({{4, 5}, {13, 20}})), setOf({{2, 3}, {6, 8}, {12, 12}}));
    EXPECT_EQ(s.intersect(setOf({{0, 2}, {7, 13}})), setOf({{2, 2}, {7, 8}, {12, 13}}));
    TGridLineSet c = s;
    c.clip(13);
    EXPECT_EQ(c, setOf({{2, 8}, {12, 12}}));
    c.add(9, 11);
    EXPECT_EQ(c, TGridLineSet(2, 12));
}
