// Library grid view state kept below the grid control: sizes, current cell, selection, top-left cell, options,
// scroll-bar state and cell rectangles.
#include "controls/grid/AdvGrid_viewbase.h"

#include <algorithm>

// Keeps the pixel size of each row and column beside the base grid's cells, together with the
// current cell, the selection anchor and the scroll position, and turns them into client
// rectangles. Setters clamp or store a value and then call Invalidate, while CellRect and the
// visible counts work everything out again from the size lists on each call. Structural edits go
// through the base grid and repeat the same change on FRowHeights or FColWidths, so a size stays
// with its row or column. SizeChanged and clampView then bring list lengths and positions back in
// line with the counts. The constructor fills both lists itself because a virtual call made while
// the base is being constructed cannot reach this class's SizeChanged.
TGridViewBase::TGridViewBase(QWidget* AOwner) : TBaseGrid(AOwner)
{
    FRowHeights.assign(static_cast<std::size_t>(RowCount()), FDefaultRowHeight);
    FColWidths.assign(static_cast<std::size_t>(ColCount()), FDefaultColWidth);
}

void TGridViewBase::SetDefaultRowHeight(int Value)
{
    FDefaultRowHeight = std::max(Value, 0);
    std::fill(FRowHeights.begin(), FRowHeights.end(), FDefaultRowHeight);
    Invalidate();
}

void TGridViewBase::SetDefaultColWidth(int Value)
{
    FDefaultColWidth = std::max(Value, 0);
    std::fill(FColWidths.begin(), FColWidths.end(), FDefaultColWidth);
    Invalidate();
}

int TGridViewBase::RowHeights(int ARow) const
{
    // The list's own length is the bound here, not RowCount(), so a read is still valid while an
    // edit has changed one but not yet the other.
    return ARow >= 0 && ARow < static_cast<int>(FRowHeights.size()) ? FRowHeights[static_cast<std::size_t>(ARow)] : 0;
}

void TGridViewBase::SetRowHeights(int ARow, int Value)
{
    if (ARow < 0 || ARow >= static_cast<int>(FRowHeights.size())) return;
    FRowHeights[static_cast<std::size_t>(ARow)] = std::max(Value, 0);
    Invalidate();
}

int TGridViewBase::ColWidths(int ACol) const
{
    return ACol >= 0 && ACol < static_cast<int>(FColWidths.size()) ? FColWidths[static_cast<std::size_t>(ACol)] : 0;
}

void TGridViewBase::SetColWidths(int ACol, int Value)
{
    if (ACol < 0 || ACol >= static_cast<int>(FColWidths.size())) return;
    FColWidths[static_cast<std::size_t>(ACol)] = std::max(Value, 0);
    Invalidate();
}

void TGridViewBase::MoveColRow(int ACol, int ARow, bool MoveAnchor)
{
    // The inner max keeps the upper bound from falling below 0 when the grid has no columns, as
    // std::clamp requires low <= high. With 5 columns, a request for 9 lands on 4.
    FCurCol = std::clamp(ACol, 0, std::max(ColCount() - 1, 0));
    FCurRow = std::clamp(ARow, 0, std::max(RowCount() - 1, 0));
    // Without this step the anchor stays put and the selection stretches from it to the new
    // current cell.
    if (MoveAnchor) {
        FAnchorCol = FCurCol;
        FAnchorRow = FCurRow;
    }
    Invalidate();
}

TGridRect TGridViewBase::Selection() const
{
    return TGridRect{std::min(FAnchorCol, FCurCol), std::min(FAnchorRow, FCurRow), std::max(FAnchorCol, FCurCol),
                     std::max(FAnchorRow, FCurRow)};
}

void TGridViewBase::SetSelection(const TGridRect& Value)
{
    // Nothing is clamped here, unlike MoveColRow. A later clampView, run after deletions and count
    // changes, does pull these values back inside the grid.
    FAnchorCol = Value.Left;
    FAnchorRow = Value.Top;
    FCurCol = Value.Right;
    FCurRow = Value.Bottom;
    Invalidate();
}

void TGridViewBase::SetTopRow(int Value)
{
    // The top row cannot be a fixed row. With 10 rows and 1 fixed the range is 1 to 9; if every
    // row is fixed, both bounds become FixedRows().
    FTopRow = std::clamp(Value, FixedRows(), std::max(RowCount() - 1, FixedRows()));
    Invalidate();
}

void TGridViewBase::SetLeftCol(int Value)
{
    FLeftCol = std::clamp(Value, FixedCols(), std::max(ColCount() - 1, FixedCols()));
    Invalidate();
}

int TGridViewBase::VisibleRowCount() const
{
    int y = 0;
    // Fixed rows use up client height first but are not counted in the result.
    for (int r = 0; r < FixedRows(); ++r) y += RowHeights(r) + GridLineWidth();
    int n = 0;
    for (int r = FTopRow; r < RowCount(); ++r) {
        y += RowHeights(r) + GridLineWidth();
        // A row counts only if its grid line fits too. With 24-pixel rows, 1-pixel lines, one
        // fixed row and a height of 100, the sums run 25, 50, 75, 100 and give 3 rows; a height of
        // 99 gives 2.
        if (y > height()) break;
        ++n;
    }
    return n;
}

int TGridViewBase::VisibleColCount() const
{
    int x = 0;
    for (int c = 0; c < FixedCols(); ++c) x += ColWidths(c) + GridLineWidth();
    int n = 0;
    for (int c = FLeftCol; c < ColCount(); ++c) {
        x += ColWidths(c) + GridLineWidth();
        if (x > width()) break;
        ++n;
    }
    return n;
}

void TGridViewBase::SetOptions(TGridOptions Value)
{
    FOptions = Value;
    Invalidate();
}

TRect TGridViewBase::CellRect(int ACol, int ARow) const
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return TRect{};
    const int line = GridLineWidth();
    // Position along one axis: fixed cells first, then the scrolled ones from the first visible index.
    auto offset = [line](int index, int fixed, int first, int limit, auto size) -> int {
        int pos = 0;
        if (index < fixed) {
            for (int i = 0; i < index; ++i) pos += size(i) + line;
            return pos;
        }
        // A scrollable cell before the first visible index is scrolled out under the fixed ones;
        // -1 marks it as having no position.
        if (index < first) return -1;
        for (int i = 0; i < fixed; ++i) pos += size(i) + line;
        for (int i = first; i < index; ++i) {
            pos += size(i) + line;
            // Stopping at the client edge keeps the walk short for a far-off index. With a width
            // of 200, 64-pixel columns, 1-pixel lines, one fixed column and FLeftCol 3, columns 3,
            // 4 and 5 start at 65, 130 and 195, and column 6 gets -1.
            if (pos >= limit) return -1;
        }
        return pos < limit ? pos : -1;
    };
    const int x = offset(ACol, FixedCols(), FLeftCol, width(), [this](int i) { return ColWidths(i); });
    const int y = offset(ARow, FixedRows(), FTopRow, height(), [this](int i) { return RowHeights(i); });
    if (x < 0 || y < 0) return TRect{};
    // The far edges are cut at the client area, so a partly visible cell yields only its visible
    // part.
    return TRect{x, y, std::min(x + ColWidths(ACol), width()), std::min(y + RowHeights(ARow), height())};
}

void TGridViewBase::InvalidateRect(const TRect& R, bool)
{
    if (R.IsEmpty()) return;
    update(QRect(R.Left, R.Top, R.Width(), R.Height()));
}

void TGridViewBase::InvalidateCell(int ACol, int ARow)
{
    InvalidateRect(CellRect(ACol, ARow), false);
}

void TGridViewBase::InsertRows(int ARow, int ACount)
{
    TBaseGrid::InsertRows(ARow, ACount);
    // The store checked the arguments; heights of new rows are the default.
    FRowHeights.insert(FRowHeights.begin() + ARow, static_cast<std::size_t>(ACount), FDefaultRowHeight);
    // Trims the list whether or not the base call already lengthened it. Inserting 2 rows into 5
    // may find 7 heights here; the insert makes 9, and this drops the 2 defaults that were added
    // at the end.
    FRowHeights.resize(static_cast<std::size_t>(RowCount()), FDefaultRowHeight);
}

void TGridViewBase::DeleteRows(int ARow, int ACount)
{
    // The heights go first: the store's size step afterwards only checks the length.
    if (ARow >= 0 && ARow < RowCount() && ACount > 0) {
        // Cuts the count at the end of the list: deleting 5 rows from row 8 of 10 erases 2
        // heights.
        const int n = std::min(ACount, static_cast<int>(FRowHeights.size()) - ARow);
        if (n > 0) FRowHeights.erase(FRowHeights.begin() + ARow, FRowHeights.begin() + ARow + n);
    }
    TBaseGrid::DeleteRows(ARow, ACount);
    FRowHeights.resize(static_cast<std::size_t>(RowCount()), FDefaultRowHeight);
    clampView();
}

void TGridViewBase::InsertCols(int ACol, int ACount)
{
    TBaseGrid::InsertCols(ACol, ACount);
    const int at = std::min(ACol, static_cast<int>(FColWidths.size()));
    FColWidths.insert(FColWidths.begin() + at, static_cast<std::size_t>(ACount), FDefaultColWidth);
    FColWidths.resize(static_cast<std::size_t>(ColCount()), FDefaultColWidth);
}

void TGridViewBase::DeleteCols(int ACol, int ACount)
{
    // The widths are erased before the base call, so a copy is needed to put them back if that
    // call throws.
    const std::vector<int> before = FColWidths;
    if (ACol >= 0 && ACol < ColCount() && ACount > 0) {
        const int n = std::min(ACount, static_cast<int>(FColWidths.size()) - ACol);
        if (n > 0) FColWidths.erase(FColWidths.begin() + ACol, FColWidths.begin() + ACol + n);
    }
    try {
        TBaseGrid::DeleteCols(ACol, ACount);
    } catch (...) {
        FColWidths = before;
        throw;
    }
    FColWidths.resize(static_cast<std::size_t>(ColCount()), FDefaultColWidth);
    clampView();
}

namespace {
template <class V>
void moveEntry(V& v, int from, int to)
{
    if (from < 0 || to < 0 || from >= static_cast<int>(v.size()) || to >= static_cast<int>(v.size())) return;
    // ToIndex is the entry's place after the move, so no correction is needed when moving forward:
    // moving 0 to 2 in 10, 20, 30, 40 gives 20, 30, 40 after the erase and 20, 30, 10, 40 after
    // the insert.
    auto value = v[static_cast<std::size_t>(from)];
    v.erase(v.begin() + from);
    v.insert(v.begin() + to, value);
}
}  // namespace

void TGridViewBase::MoveRow(int FromIndex, int ToIndex)
{
    TBaseGrid::MoveRow(FromIndex, ToIndex);
    moveEntry(FRowHeights, FromIndex, ToIndex);
}

void TGridViewBase::MoveColumn(int FromIndex, int ToIndex)
{
    TBaseGrid::MoveColumn(FromIndex, ToIndex);
    moveEntry(FColWidths, FromIndex, ToIndex);
}

void TGridViewBase::SizeChanged(int OldColCount, int OldRowCount)
{
    TBaseGrid::SizeChanged(OldColCount, OldRowCount);
    // Row and column edits adjust the lists themselves first; a count change adds or drops at the end.
    FRowHeights.resize(static_cast<std::size_t>(RowCount()), FDefaultRowHeight);
    FColWidths.resize(static_cast<std::size_t>(ColCount()), FDefaultColWidth);
    clampView();
}

void TGridViewBase::clampView()
{
    const int lastCol = std::max(ColCount() - 1, 0);
    const int lastRow = std::max(RowCount() - 1, 0);
    FCurCol = std::clamp(FCurCol, 0, lastCol);
    FCurRow = std::clamp(FCurRow, 0, lastRow);
    FAnchorCol = std::clamp(FAnchorCol, 0, lastCol);
    FAnchorRow = std::clamp(FAnchorRow, 0, lastRow);
    // The lower bound is cut to lastRow so that it cannot pass the upper one. With a single, fixed
    // row, lastRow is 0 and the range becomes 0 to 0 instead of 1 to 0.
    FTopRow = std::clamp(FTopRow, std::min(FixedRows(), lastRow), lastRow);
    FLeftCol = std::clamp(FLeftCol, std::min(FixedCols(), lastCol), lastCol);
}
