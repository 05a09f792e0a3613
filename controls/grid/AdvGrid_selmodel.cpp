// The selection model: which cells, rows and columns are selected in each mode, the selected-cell list and
// its counts, and the selection as text.
//
// Invariants: the counts of a rectangle selection are arithmetic (the selected-cell list then stands for the
// rectangle without listing it); a cell is in the list at most once, keyed by its full 64-bit pair; the
// disjunct column count is the number of set flags, not the length of the flag list.
#include "controls/foundation/AdvUtil_text.h"
#include "controls/grid/AdvGrid.h"

#include <algorithm>

void TZurIrovodUdav::SelectCells(int FromCol, int FromRow, int ToCol, int ToRow)
{
    SetSelection(TGridRect{FromCol, FromRow, ToCol, ToRow});
}

bool TZurIrovodUdav::GetSelectedCells(int ACol, int ARow)
{
    if (FMouseActions.DisjunctCellSelect()) return selection.FSelectedCells.Contains(ACol, ARow);
    const TGridRect s = Selection();
    return ACol >= s.Left && ACol <= s.Right && ARow >= s.Top && ARow <= s.Bottom;
}

void TZurIrovodUdav::SetSelectedCells(int ACol, int ARow, bool Value)
{
    // A cell outside every grid has no key of its own: negative indexes would alias the high bits.
    if (ACol < 0 || ARow < 0) return;
    const bool changed =
        Value ? selection.FSelectedCells.Add(ACol, ARow) : selection.FSelectedCells.Remove(ACol, ARow);
    if (changed) RepaintCell(ACol, ARow);
}

void TZurIrovodUdav::syncSelectedCells()
{
    if (FMouseActions.DisjunctCellSelect()) return;
    const TGridRect s = Selection();
    if (s.Left == s.Right && s.Top == s.Bottom)
        selection.FSelectedCells.SetRect(TGridRect{Col(), Row(), Col(), Row()});
    else
        selection.FSelectedCells.SetRect(s);
}

int TZurIrovodUdav::SelectedCellsCount()
{
    syncSelectedCells();
    return selection.FSelectedCells.Count();
}

TPoint TZurIrovodUdav::GetSelectedCell(int Index)
{
    // The list as the last count read left it: callers read SelectedCellsCount first.
    return selection.FSelectedCells.At(Index);
}

void TZurIrovodUdav::ClearSelectedCells()
{
    SetSelection(TGridRect{FixedCols(), FixedRows(), FixedCols(), FixedRows()});
    selection.FSelectedCells.Clear();
    Invalidate();
}

int TZurIrovodUdav::SelectedRowCount()
{
    if (FMouseActions.DisjunctRowSelect()) return selection.FSelectedRows.Count();
    TGridRect s = Selection();
    s.Bottom = std::min(s.Bottom, RowCount() - FixedFooters() - 1);
    const int rl = RealColIndex(s.Left);
    if (rl >= 0 && IsMergedCell(rl, s.Top)) {
        const int span = CellSpan(rl, s.Top).y();
        return s.Top + span > s.Bottom ? span + 1 : s.Bottom - s.Top + 1;
    }
    if (rl >= 0 && IsMergedCell(rl, s.Bottom)) return s.Bottom - s.Top + 1 + CellSpan(rl, s.Bottom).y();
    return s.Bottom - s.Top + 1;
}

int TZurIrovodUdav::SelectedColCount()
{
    // Counts the set flags: the flag list also covers columns only read or cleared.
    if (FMouseActions.DisjunctColSelect())
        return static_cast<int>(std::count(selection.FColSelect.begin(), selection.FColSelect.end(), std::uint8_t{1}));
    const TGridRect s = Selection();
    const int rl = RealColIndex(s.Left);
    if (rl >= 0 && IsMergedCell(rl, s.Top)) {
        const int span = CellSpan(rl, s.Top).x();
        return s.Left + span > s.Right ? span + 1 : s.Right - s.Left + 1;
    }
    const int rr = RealColIndex(s.Right);
    if (rr >= 0 && IsMergedCell(rr, s.Top)) return s.Right - s.Left + 1 + CellSpan(rr, s.Top).x();
    return s.Right - s.Left + 1;
}

int TZurIrovodUdav::GetSelectedRow(int Index)
{
    if (FMouseActions.DisjunctRowSelect()) return selection.FSelectedRows.At(Index);
    const TGridRect s = Selection();
    if (Index < 0) return -1;
    return s.Top + Index <= s.Bottom ? s.Top + Index : -1;
}

QString TZurIrovodUdav::SelectedText()
{
    TGridRect s = Selection();
    if (Options().Contains(goRowSelect) && FDragDropSettings.OleEntireRows()) {
        s.Left = 0;
        s.Right = ColCount() - 1;
    }
    std::vector<int> rows;
    if (FMouseActions.DisjunctRowSelect()) {
        const bool persistent = FMouseActions.RowSelectPersistent();
        for (int r = FixedRows(); r < RowCount(); ++r) {
            const int idx = persistent ? RealRowIndex(r) : r;
            if (idx >= 0 && idx < static_cast<int>(selection.FRowSelect.size()) &&
                selection.FRowSelect[static_cast<std::size_t>(idx)] != 0)
                rows.push_back(r);
        }
    } else {
        // A parked (hidden) selection lies outside the grid: nothing of it is text.
        for (int r = std::max(s.Top, 0); r <= s.Bottom && r < RowCount(); ++r) rows.push_back(r);
    }
    QString out;
    bool firstRow = true;
    for (int r : rows) {
        if (!firstRow) out += QStringLiteral("\r\n");
        firstRow = false;
        for (int c = std::max(s.Left, 0); c <= s.Right && c < ColCount(); ++c) {
            if (c > std::max(s.Left, 0)) out += u'\t';
            const int rc = DisplToRealCol(c);
            QString t = rc >= 0 ? Cells(rc, r) : QString();
            if (t.contains(QStringLiteral("{\\"))) t = richPlainText(t);
            if (ExcelClipboardFormat() && CountTextLines(t, MultilineCells()) > 1) QuoteMultiLineText(t);
            out += t;
        }
    }
    return out;
}

void TZurIrovodUdav::InvalidateCellRange(const TGridRect& R)
{
    const TRect a = CellRect(R.Left, R.Top);
    const TRect b = CellRect(R.Right, R.Bottom);
    if (a.IsEmpty() && b.IsEmpty()) return;
    TRect u = a.IsEmpty() ? b : a;
    if (!a.IsEmpty() && !b.IsEmpty())
        u = TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                  std::max(a.Bottom, b.Bottom)};
    InvalidateRect(u, false);
}

void TZurIrovodUdav::ShowModifiedChanged()
{
    RepaintCol(0);
}

void TZurIrovodUdav::ClearModifiedRows()
{
    selection.FModifiedRows.clear();
    selection.FModifiedCount = 0;
    Invalidate();
}
