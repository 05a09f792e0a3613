// Storage rows or columns of a grid as a set of disjoint ranges, and the row and column edits of the cell
// store described on storage lines, so that what a grid keeps beside its store (highlights and marks) moves
// with its cells: a set of a million lines stays one range through a sort, and an edit costs the ranges it
// meets, not the lines.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// One structural edit of the store on storage lines (rows or columns).
class TGridLineEdit {
public:
    enum TKind : std::uint8_t { Insert, Erase, EraseList, Move, Swap, Permute };

    // Count new lines before line At.
    static TGridLineEdit insert(int At, int Count);
    // Lines From .. From + Count - 1 go; the later ones close up.
    static TGridLineEdit erase(int From, int Count);
    // The listed lines (ascending, distinct) go; the later ones close up.
    static TGridLineEdit eraseList(std::vector<int> Lines);
    // Line From lands at To; the lines between shift by one.
    static TGridLineEdit move(int From, int To);
    static TGridLineEdit swap(int A, int B);
    // Places (ascending, distinct): the line now at Places[i] is the one that was at Places[Order[i]].
    static TGridLineEdit permute(const std::vector<int>& Places, const std::vector<int>& Order);

    TKind kind() const { return kind_; }
    // Where line L is after the edit; -1 when it went.
    int map(int L) const;

private:
    friend class TGridLineSet;
    // An insert or an erase of Count lines at At.
    static TGridLineEdit counted(TKind Kind, int At, int Count);
    // A move or a swap of lines A and B.
    static TGridLineEdit exchange(TKind Kind, int A, int B);
    TKind kind_ = Insert;
    int a_ = 0, b_ = 0;        // at and count, from and count, from and to, or the two lines
    std::vector<int> lines_;   // the erased lines
    std::vector<int> dest_;    // Permute: where each line of lo_ .. hi_ goes (-1: it stays)
    int lo_ = 0, hi_ = -1;     // Move, Swap, Permute: the only lines that change places
};

class TGridLineSet {
public:
    TGridLineSet() = default;
    // Lines From .. To (nothing when To < From).
    TGridLineSet(int From, int To);

    bool empty() const { return ranges_.empty(); }
    bool contains(int L) const;
    // Whether some line of From .. To is in the set.
    bool meets(int From, int To) const;
    void add(int From, int To);
    void remove(int From, int To);
    TGridLineSet minus(const TGridLineSet& Other) const;
    TGridLineSet intersect(const TGridLineSet& Other) const;
    // Drops the lines from Count on.
    void clip(int Count) { remove(Count, kLastLine); }
    // The lines follow the edit.
    void apply(const TGridLineEdit& E);
    const std::vector<std::pair<int, int>>& ranges() const { return ranges_; }
    bool operator==(const TGridLineSet&) const = default;

    static constexpr int kLastLine = 0x7FFFFFFF;

private:
    // Sorts and joins overlapping or touching ranges.
    void normalize();
    std::vector<std::pair<int, int>> ranges_;  // ascending, disjoint, never touching; both ends inside
};
