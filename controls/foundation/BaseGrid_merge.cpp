// Base grid: merged-range queries, merging and splitting, and the row and column edits that keep ranges
// and properties in step.
//
// Invariants kept here: ranges never overlap (a merge splits what it touches first), never extend past the
// grid (a merge is cut at the edge, a shrinking grid cuts the ranges it crosses), and every edit repairs
// only the ranges that meet the edited rows or columns, found through the stored objects of those lines.
#include "controls/foundation/AdvErrors.h"
#include "controls/foundation/BaseGrid.h"

#include <algorithm>
#include <climits>
#include <set>

namespace {

TGridRect clipped(TGridRect g, int cols, int rows)
{
    g.Right = std::min(g.Right, cols - 1);
    g.Bottom = std::min(g.Bottom, rows - 1);
    return g;
}

// Rows (or columns) of [a, b] that survive deleting [from, from + count - 1], as the new [a', b'].
bool survivors(int& a, int& b, int from, int count)
{
    const int last = from + count - 1;
    const int overlap = std::max(0, std::min(b, last) - std::max(a, from) + 1);
    const int size = b - a + 1 - overlap;
    if (size <= 0) return false;
    if (a > last)
        a -= count;
    else if (a >= from)
        a = from;
    b = a + size - 1;
    return true;
}

// Whether the list is strictly ascending (then its first and last entry bound the others) and inside
// 0..Count-1; one pass without a branch per entry, as the lists may be long.
bool isAscendingWithin(const std::vector<int>& List, int Count)
{
    bool ascending = true;
    for (std::size_t i = 1; i < List.size(); ++i) ascending &= List[i] > List[i - 1];
    return ascending && List.front() >= 0 && List.back() < Count;
}

// The same for the listed rows (ascending): the rows of [a, b] that are not listed, as the new [a', b'].
bool survivorsOfList(int& a, int& b, const std::vector<int>& rows)
{
    const auto from = std::lower_bound(rows.begin(), rows.end(), a);
    const auto to = std::lower_bound(from, rows.end(), b + 1);
    const int size = b - a + 1 - static_cast<int>(to - from);
    if (size <= 0) return false;
    a -= static_cast<int>(from - rows.begin());
    b = a + size - 1;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Queries

bool TBaseGrid::HasCellProperties(int ACol, int ARow) const
{
    return propsAt(ACol, ARow) != nullptr;
}

QPoint TBaseGrid::BaseCell(int ACol, int ARow) const
{
    const TCellProperties* p = propsAt(ACol, ARow);
    if (!p) return QPoint(ACol, ARow);
    const QPoint b = p->GetBaseCell(ACol, ARow);
    // A broken encoding must not send a read or write outside the grid.
    if (b.x() < 0 || b.y() < 0 || b.x() >= TotalColCount() || b.y() >= RowCount()) return QPoint(ACol, ARow);
    return b;
}

bool TBaseGrid::IsBaseCell(int ACol, int ARow) const
{
    const TCellProperties* p = propsAt(ACol, ARow);
    return !p || p->IsBaseCell();
}

QPoint TBaseGrid::CellSpan(int ACol, int ARow) const
{
    const TCellProperties* p = propsAt(ACol, ARow);
    if (!p || p->CellSpanX() == -1 || p->CellSpanY() == -1) return QPoint(0, 0);
    const QPoint b = BaseCell(ACol, ARow);
    const TCellProperties* bp = propsAt(b.x(), b.y());
    if (!bp) return QPoint(0, 0);
    return QPoint(bp->CellSpanX(), bp->CellSpanY());
}

QPoint TBaseGrid::CellExt(int ACol, int ARow) const
{
    if (!IsMergedCell(ACol, ARow)) return QPoint(0, 0);
    const QPoint b = BaseCell(ACol, ARow);
    const TCellProperties* bp = propsAt(b.x(), b.y());
    if (!bp) return QPoint(0, 0);
    return QPoint(b.x() + bp->CellSpanX() - ACol, b.y() + bp->CellSpanY() - ARow);
}

TGridRect TBaseGrid::FullCell(int c, int r) const
{
    const QPoint b = BaseCell(c, r);
    const QPoint s = CellSpan(c, r);
    return TGridRect{b.x(), b.y(), b.x() + s.x(), b.y() + s.y()};
}

bool TBaseGrid::IsMergedCell(int ACol, int ARow) const
{
    const TCellProperties* p = propsAt(ACol, ARow);
    return p && (p->CellSpanX() > 0 || p->CellSpanY() > 0);
}

bool TBaseGrid::IsMergedNonBaseCell(int ACol, int ARow) const
{
    return IsMergedCell(ACol, ARow) && !propsAt(ACol, ARow)->IsBaseCell();
}

bool TBaseGrid::IsXMergedCell(int ACol, int ARow) const
{
    if (!HasCellProperties(ACol, ARow)) return false;
    const QPoint b = BaseCell(ACol, ARow);
    const TCellProperties* bp = propsAt(b.x(), b.y());
    return bp && bp->CellSpanX() > 0;
}

bool TBaseGrid::IsYMergedCell(int ACol, int ARow) const
{
    if (!HasCellProperties(ACol, ARow)) return false;
    const QPoint b = BaseCell(ACol, ARow);
    const TCellProperties* bp = propsAt(b.x(), b.y());
    return bp && bp->CellSpanY() > 0;
}

int TBaseGrid::MinRowSpan(int ARow) const
{
    int result = RowCount();
    for (int c = 0; c < TotalColCount(); ++c) {
        const int h = CellSpan(c, ARow).y();
        if (h > 0 && h < result) result = h;
    }
    return result;
}

int TBaseGrid::MaxRowSpan(int ARow) const
{
    int result = 0;
    for (int c = 0; c < TotalColCount(); ++c) result = std::max(result, CellSpan(c, ARow).y());
    return result;
}

bool TBaseGrid::RowSpanIdentical(int ARow1, int ARow2) const
{
    bool found = false;
    for (int c = 0; c < TotalColCount(); ++c) {
        if (CellSpan(c, ARow1).y() > 0 && CellSpan(c, ARow2).y() > 0) {
            if (BaseCell(c, ARow1).y() != BaseCell(c, ARow2).y()) return false;
            found = true;
        }
    }
    return found;
}

bool TBaseGrid::ColSpanIdentical(int ACol1, int ACol2) const
{
    bool found = false;
    for (int r = 0; r < RowCount(); ++r) {
        const bool s1 = CellSpan(ACol1, r).x() > 0;
        const bool s2 = CellSpan(ACol2, r).x() > 0;
        if (s1 && s2) {
            if (BaseCell(ACol1, r).x() != BaseCell(ACol2, r).x()) return false;
            found = true;
        } else if (s1 != s2) {
            return false;
        }
    }
    return found;
}

// ---------------------------------------------------------------------------------------------------------
// Range bookkeeping

std::optional<TGridRect> TBaseGrid::rangeOf(int c, int r) const
{
    const TCellProperties* p = propsAt(c, r);
    if (!p) return std::nullopt;
    int bx = c;
    int by = r;
    if (!p->IsBaseCell()) {
        if (p->CellSpanX() < 0 || p->CellSpanY() < 0) return std::nullopt;
        bx = c - p->CellSpanX();
        by = r - p->CellSpanY();
    }
    const TCellProperties* bp = propsAt(bx, by);
    if (!bp || !bp->isMergeBase()) return std::nullopt;
    const TGridRect g{bx, by, bx + std::max(bp->CellSpanX(), 0), by + std::max(bp->CellSpanY(), 0)};
    if (c > g.Right || r > g.Bottom) return std::nullopt;
    return g;
}

std::vector<TGridRect> TBaseGrid::rangesIn(const TGridRect& area) const
{
    std::vector<TGridRect> out;
    // The merge count is exact: without a stored base cell there is no range to find.
    if (!HasObjects() || FMergeCount == 0) return out;
    const int right = std::min(area.Right, TotalColCount() - 1);
    const int bottom = std::min(area.Bottom, RowCount() - 1);
    std::set<std::pair<int, int>> seen;
    ForEachObject(area.Top, bottom, [&](int c, int r, TCellObject*) {
        if (c < area.Left || c > right) return;
        if (auto g = rangeOf(c, r); g && seen.insert({g->Left, g->Top}).second) out.push_back(*g);
    });
    return out;
}

void TBaseGrid::applyRange(const TGridRect& g)
{
    const int w = g.Right - g.Left + 1;
    const int h = g.Bottom - g.Top + 1;
    for (int i = g.Left; i <= g.Right; ++i)
        for (int j = g.Top; j <= g.Bottom; ++j) {
            TCellProperties* p = GetCellProperties(i, j);
            if (i == g.Left && j == g.Top)
                p->setMergeFields(true, w - 1, h - 1);
            else
                p->setMergeFields(false, i - g.Left, j - g.Top);
        }
}

void TBaseGrid::unmergeRange(const TGridRect& g)
{
    const TGridRect c = clipped(g, TotalColCount(), RowCount());
    for (int i = c.Left; i <= c.Right; ++i)
        for (int j = c.Top; j <= c.Bottom; ++j)
            if (TCellProperties* p = propsAt(i, j)) p->setMergeFields(true, -1, -1);
}

void TBaseGrid::restoreRange(const TGridRect& g)
{
    if (g.Left == g.Right && g.Top == g.Bottom)
        unmergeRange(g);
    else
        applyRange(g);
    repaintRange(g);
}

void TBaseGrid::repaintRange(const TGridRect& g)
{
    const TGridRect c = clipped(g, TotalColCount(), RowCount());
    for (int i = c.Left; i <= c.Right; ++i)
        for (int j = c.Top; j <= c.Bottom; ++j) RepaintCell(i, j);
}

// ---------------------------------------------------------------------------------------------------------
// Merge and split

void TBaseGrid::MergeCells(int c, int r, int spanx, int spany)
{
    checkCell(c, r);
    if (spanx < 1 || spany < 1) return;
    const TGridRect g = clipped(TGridRect{c, r, c + std::min(spanx - 1, INT_MAX - c), r + std::min(spany - 1, INT_MAX - r)},
                                TotalColCount(), RowCount());
    for (const TGridRect& old : rangesIn(g)) {
        unmergeRange(old);
        repaintRange(old);
    }
    applyRange(g);
    repaintRange(g);
}

void TBaseGrid::SplitCells(int c, int r)
{
    TCellProperties* p = GetCellProperties(c, r);
    if (auto g = rangeOf(c, r)) {
        unmergeRange(*g);
        repaintRange(*g);
    } else if (!p->IsBaseCell()) {
        // A covered cell whose range is gone: it becomes a plain cell again.
        p->setMergeFields(true, -1, -1);
        RepaintCell(c, r);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Row and column edits

void TBaseGrid::InsertRows(int ARow, int ACount)
{
    if (ARow < 0 || ARow > RowCount() || ACount < 0) raiseInvalidRow();
    if (ACount == 0) return;
    // Ranges reaching across the gap grow by the inserted rows.
    std::vector<TGridRect> grow;
    if (ARow > 0 && ARow < RowCount())
        for (const TGridRect& g : rangesIn(TGridRect{0, ARow, INT_MAX, ARow}))
            if (g.Top < ARow) grow.push_back(g);
    TObjStringGrid::InsertRows(ARow, ACount);
    for (TGridRect g : grow) {
        g.Bottom += ACount;
        restoreRange(g);
    }
}

void TBaseGrid::DeleteRows(int ARow, int ACount)
{
    if (ARow < 0 || ARow >= RowCount() || ACount < 0) raiseInvalidRow();
    ACount = std::min(ACount, RowCount() - ARow);
    if (ACount == 0) return;
    const std::vector<TGridRect> hit = rangesIn(TGridRect{0, ARow, INT_MAX, ARow + ACount - 1});
    TObjStringGrid::DeleteRows(ARow, ACount);
    for (TGridRect g : hit)
        if (survivors(g.Top, g.Bottom, ARow, ACount)) restoreRange(g);
}

void TBaseGrid::InsertCols(int ACol, int ACount)
{
    if (ACol < 0 || ACol > StorageColCount() || ACount < 0) raiseInvalidColumn();
    if (ACount == 0) return;
    std::vector<TGridRect> grow;
    if (ACol > 0 && ACol < TotalColCount())
        for (const TGridRect& g : rangesIn(TGridRect{ACol, 0, ACol, INT_MAX}))
            if (g.Left < ACol) grow.push_back(g);
    TObjStringGrid::InsertCols(ACol, ACount);
    for (TGridRect g : grow) {
        g.Right += ACount;
        restoreRange(g);
    }
}

void TBaseGrid::DeleteCols(int ACol, int ACount)
{
    if (ACol < 0 || ACol >= StorageColCount() || ACount < 0) raiseInvalidColumn();
    ACount = std::min(ACount, StorageColCount() - ACol);
    if (ACount == 0) return;
    const std::vector<TGridRect> hit = rangesIn(TGridRect{ACol, 0, ACol + ACount - 1, INT_MAX});
    TObjStringGrid::DeleteCols(ACol, ACount);
    for (TGridRect g : hit)
        if (survivors(g.Left, g.Right, ACol, ACount)) restoreRange(g);
}

void TBaseGrid::DeleteRowList(const std::vector<int>& Rows)
{
    if (Rows.empty()) return;
    if (!isAscendingWithin(Rows, RowCount())) raiseInvalidRow();
    const auto n = static_cast<int>(Rows.size());
    if (Rows.back() - Rows.front() + 1 == n) {
        // The base's own edit, not a descendant's fuller one.
        TBaseGrid::DeleteRows(Rows.front(), n);
        return;
    }
    std::vector<TGridRect> hit;
    if (HasObjects() && FMergeCount > 0) {
        // The ranges met by the listed rows, each once, found through the objects of those rows alone.
        std::set<std::pair<int, int>> seen;
        const int cols = TotalColCount();
        for (int r : Rows)
            ForEachObject(r, r, [&](int c, int y, TCellObject*) {
                if (c >= cols) return;
                if (auto g = rangeOf(c, y); g && seen.insert({g->Left, g->Top}).second) hit.push_back(*g);
            });
    }
    TObjStringGrid::DeleteRowList(Rows);
    for (TGridRect g : hit)
        if (survivorsOfList(g.Top, g.Bottom, Rows)) restoreRange(g);
}

void TBaseGrid::SwapRows(int ARow1, int ARow2)
{
    if (ARow1 < 0 || ARow1 >= RowCount() || ARow2 < 0 || ARow2 >= RowCount()) raiseInvalidRow();
    if (ARow1 == ARow2) return;
    for (int r : {ARow1, ARow2})
        for (const TGridRect& g : rangesIn(TGridRect{0, r, INT_MAX, r}))
            if (g.Bottom > g.Top) {
                unmergeRange(g);
                repaintRange(g);
            }
    TObjStringGrid::SwapRows(ARow1, ARow2);
}

void TBaseGrid::PermuteRows(int FromRow, const std::vector<int>& Order)
{
    const int n = static_cast<int>(Order.size());
    if (FromRow < 0 || n > RowCount() - FromRow) raiseInvalidRow();
    if (n < 2) return;
    for (const TGridRect& g : rangesIn(TGridRect{0, FromRow, INT_MAX, FromRow + n - 1}))
        if (g.Bottom > g.Top) {
            unmergeRange(g);
            repaintRange(g);
        }
    TObjStringGrid::PermuteRows(FromRow, Order);
}

void TBaseGrid::SwapCols(int ACol1, int ACol2)
{
    if (ACol1 < 0 || ACol1 >= StorageColCount() || ACol2 < 0 || ACol2 >= StorageColCount()) raiseInvalidColumn();
    if (ACol1 == ACol2) return;
    for (int c : {ACol1, ACol2})
        for (const TGridRect& g : rangesIn(TGridRect{c, 0, c, INT_MAX}))
            if (g.Right > g.Left) {
                unmergeRange(g);
                repaintRange(g);
            }
    TObjStringGrid::SwapCols(ACol1, ACol2);
}

// A moved line lands between two others; ranges holding the moved line (and more than it) or reaching
// across the landing gap cannot stay whole, so they are split before the move.
void TBaseGrid::MoveRow(int FromIndex, int ToIndex)
{
    if (FromIndex < 0 || FromIndex >= RowCount() || ToIndex < 0 || ToIndex >= RowCount())
        raiseInvalidRow();
    if (FromIndex == ToIndex) return;
    std::vector<TGridRect> torn;
    for (const TGridRect& g : rangesIn(TGridRect{0, FromIndex, INT_MAX, FromIndex}))
        if (g.Bottom > g.Top) torn.push_back(g);
    const int above = FromIndex < ToIndex ? ToIndex : ToIndex - 1;  // the gap lies below this row
    if (above >= 0 && above + 1 < RowCount())
        for (const TGridRect& g : rangesIn(TGridRect{0, above + 1, INT_MAX, above + 1}))
            if (g.Top <= above) torn.push_back(g);
    for (const TGridRect& g : torn) {
        unmergeRange(g);
        repaintRange(g);
    }
    TObjStringGrid::MoveRow(FromIndex, ToIndex);
}

void TBaseGrid::MoveColumn(int FromIndex, int ToIndex)
{
    if (FromIndex < 0 || FromIndex >= StorageColCount() || ToIndex < 0 || ToIndex >= StorageColCount())
        raiseInvalidColumn();
    if (FromIndex == ToIndex) return;
    std::vector<TGridRect> torn;
    for (const TGridRect& g : rangesIn(TGridRect{FromIndex, 0, FromIndex, INT_MAX}))
        if (g.Right > g.Left) torn.push_back(g);
    const int left = FromIndex < ToIndex ? ToIndex : ToIndex - 1;  // the gap lies right of this column
    if (left >= 0 && left + 1 < TotalColCount())
        for (const TGridRect& g : rangesIn(TGridRect{left + 1, 0, left + 1, INT_MAX}))
            if (g.Left <= left) torn.push_back(g);
    for (const TGridRect& g : torn) {
        unmergeRange(g);
        repaintRange(g);
    }
    TObjStringGrid::MoveColumn(FromIndex, ToIndex);
}

// A grid that shrank cuts the ranges reaching past its new last row or column.
void TBaseGrid::SizeChanged(int OldColCount, int OldRowCount)
{
    TObjStringGrid::SizeChanged(OldColCount, OldRowCount);
    if (!HasObjects() || FMergeCount == 0) return;
    const int cols = TotalColCount();
    const int rows = RowCount();
    if (cols == 0 || rows == 0) return;
    std::vector<TGridRect> cut;
    if (rows < OldRowCount)
        for (const TGridRect& g : rangesIn(TGridRect{0, rows - 1, INT_MAX, rows - 1}))
            if (g.Bottom >= rows) cut.push_back(g);
    if (ColCount() < OldColCount)
        for (const TGridRect& g : rangesIn(TGridRect{cols - 1, 0, cols - 1, INT_MAX}))
            if (g.Right >= cols) cut.push_back(g);
    for (const TGridRect& g : cut) restoreRange(clipped(g, cols, rows));
}
