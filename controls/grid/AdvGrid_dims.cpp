// Dimension properties: row and column counts with the footer row, fixed rows and columns with their kept
// minimum, default and fixed sizes, fixed footers and right columns, alignment and word wrap.
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/AdvGrid_inplace.h"

#include <algorithm>

// While the floating footer shows, the last row is the footer row: it stays the last row when the count
// changes. Its texts and objects are taken out before the store shrinks and put into the new last row.
void TZurIrovodUdav::SetRowCount(int Value)
{
    if (RowCount() == FixedRows() && dims.FFixedRowAlways && selection.FSelHidden) UnHideSelection();
    const int old = RowCount();
    const bool moveFooter = FFloatingFooter.Visible() && old > 0 && Value > 0 && Value != old;
    std::vector<QString> texts;
    std::vector<std::unique_ptr<TCellObject>> objects;
    if (moveFooter) {
        if (Value > TStringGrid::MaxRowCount) TBaseGrid::SetRowCount(Value);  // raises, nothing taken yet
        const int cols = StorageColCount();
        texts.reserve(static_cast<std::size_t>(cols));
        objects.reserve(static_cast<std::size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            texts.push_back(TStringGrid::Cells(c, old - 1));
            objects.push_back(TakeObject(c, old - 1));
        }
    }
    TBaseGrid::SetRowCount(Value);
    if (dims.FFixedRowsMin < Value && dims.FFixedRowAlways) SetFixedRows(dims.FFixedRowsMin);
    dims.FMaxRowCount = std::max(dims.FMaxRowCount, Value);
    FNormalRowCount = Value;
    update();
    UpdateVertProportionalRange();
    UpdateHorzProportionalRange();
    UpdateScrollBarAlways(false);
    if (scroll.FScrollType != ssNormal) UpdateFlatScrollBars();
    if (moveFooter) {
        footerRowMoved(old, Value, texts, objects);
        // The footer's values now cover another set of rows.
        CalcFooter(-1);
    }
}

void TZurIrovodUdav::footerRowMoved(int OldCount, int NewCount, std::vector<QString>& Texts,
                                    std::vector<std::unique_ptr<TCellObject>>& Objects)
{
    const int cols = std::min(static_cast<int>(Texts.size()), StorageColCount());
    for (int c = 0; c < cols; ++c) {
        TStringGrid::SetCells(c, NewCount - 1, Texts[static_cast<std::size_t>(c)]);
        TStringGrid::SetObjects(c, NewCount - 1, std::move(Objects[static_cast<std::size_t>(c)]));
    }
    // The old footer row (still there when the grid grew) is now an empty data row; its objects moved.
    if (OldCount - 1 < NewCount - 1)
        for (int c = 0; c < cols; ++c) TStringGrid::SetCells(c, OldCount - 1, QString());
    Invalidate();
}

void TZurIrovodUdav::SetColCount(int Value)
{
    TBaseGrid::SetColCount(Value);
    if (dims.FFixedColsMin < Value && dims.FFixedColAlways) SetFixedCols(dims.FFixedColsMin);
    dims.FMaxColCount = std::max(dims.FMaxColCount, Value);
    update();
    SetBounds(Left(), Top(), Width(), Height());
    UpdateHorzProportionalRange();
    UpdateVertProportionalRange();
    UpdateScrollBarAlways(false);
}

void TZurIrovodUdav::SetCol(int Value)
{
    TBaseGrid::SetCol(Value);
    if (!FSyncGrid.SelectionColumn() || lifecycle.FSyncing) return;
    auto* other = dynamic_cast<TZurIrovodUdav*>(FSyncGrid.Grid());
    if (!other || other == this) return;
    // Two grids synchronised with each other would otherwise hand the column back and forth for ever.
    lifecycle.FSyncing = true;
    try {
        other->SetCol(Value);
    } catch (...) {
        lifecycle.FSyncing = false;
        throw;
    }
    lifecycle.FSyncing = false;
}

int TZurIrovodUdav::FixedRows() const
{
    const int n = TBaseGrid::FixedRows();
    return n == 0 && dims.FFixedRowAlways ? 1 : n;
}

void TZurIrovodUdav::SetFixedRows(int Value)
{
    int v = Value;
    if (dims.FFixedRowAlways && Value >= RowCount()) v = std::max(RowCount() - 1, 0);
    TBaseGrid::SetFixedRows(v);
    if (!lifecycle.FLoading) dims.FFixedRowsMin = Value;
}

int TZurIrovodUdav::FixedCols() const
{
    const int n = TBaseGrid::FixedCols();
    return n == 0 && dims.FFixedColAlways ? 1 : n;
}

void TZurIrovodUdav::SetFixedCols(int Value)
{
    int v = Value;
    if (dims.FFixedColAlways && Value >= ColCount()) v = std::max(ColCount() - 1, 0);
    TBaseGrid::SetFixedCols(v);
    if (!lifecycle.FLoading) dims.FFixedColsMin = Value;
}

void TZurIrovodUdav::SetDefaultRowHeight(int Value)
{
    TBaseGrid::SetDefaultRowHeight(Value);
    if (lifecycle.FDesigning) dims.FFixedRowHeight = Value;
    FFloatingFooter.SetHeight(Value);
    // The panel takes the row height itself (the footer's own Height setter leaves one pixel less).
    if (!FFloatingFooter.Visible()) {
        footer.FFooterPanelHeight = 0;
        return;
    }
    footer.FFooterPanelHeight = std::max(Value, 0);
    alignFooterPanel();
}

void TZurIrovodUdav::SetFixedRowHeight(int Value)
{
    dims.FFixedRowHeight = Value;
    if (lifecycle.FLoading) return;
    if (Value == DefaultRowHeight()) {
        TBaseGrid::SetDefaultRowHeight(DefaultRowHeight());
        return;
    }
    for (int r = 0; r < TBaseGrid::FixedRows(); ++r) SetRowHeights(r, Value);
}

void TZurIrovodUdav::SetFixedColWidth(int Value)
{
    if (lifecycle.FLoading || Value == DefaultColWidth()) return;
    for (int c = 0; c < TBaseGrid::FixedCols(); ++c) SetColWidths(c, Value);
}

void TZurIrovodUdav::SetFixedFooters(int Value)
{
    dims.FFixedFooters = std::max(Value, 0);
    Invalidate();
}

void TZurIrovodUdav::SetFixedRightCols(int Value)
{
    dims.FFixedRightCols = std::max(Value, 0);
    Invalidate();
}

void TZurIrovodUdav::SetWordWrap(bool Value)
{
    TBaseGrid::SetWordWrap(Value);
    if (TAdvInplaceEdit* e = NormalEdit()) e->SetWordWrap(Value);
    if (lifecycle.FUpdateCount == 0) Invalidate();
}
