// The table-row routines the table windows share: Enter to the next cell, header double click, and row
// delete, insert, copy and paste inside a table's fixed row count.
#include "app/UComon.h"

#include "app/ULanguage.h"
#include "controls/grid_edit/AdvCGrid.h"
#include "platform/Modal.h"
#include "platform/SysUtils.h"

#include <algorithm>

namespace {
// The real columns a row routine covers: 1 .. ColCount + NumHiddenColumns - 1.
int lastColumn(const TZurIrovodUdav& grid) { return grid.ColCount() + grid.NumHiddenColumns() - 1; }

// A data row of the table: neither the header row nor past the end.
bool isDataRow(const TZurIrovodUdav& grid, int ARow) { return ARow >= 1 && ARow < grid.RowCount(); }
}  // namespace

// With 5 columns and 10 rows, Enter in column 4 of row 3 goes to column 1 of row 4, and in column
// 4 of row 9 to column 1 of row 1. Only ColCount is used, so hidden columns are not counted.
void Grid_Enter_Next_Cell(TZurIrovodUdav* grid, QChar& Key)
{
    if (!grid || !Enable_Jump_Field_Tables || Key.unicode() != 13) return;
    if (grid->Col() > 0 && grid->Row() > 0) {
        if (grid->Col() < grid->ColCount() - 1) {
            grid->SetCol(grid->Col() + 1);
        } else {
            grid->SetCol(1);
            grid->SetRow(grid->Row() < grid->RowCount() - 1 ? grid->Row() + 1 : 1);
        }
    }
    // Also consumed when the current cell is in the header row or the fixed column, where nothing
    // moves.
    Key = QChar();
}

void Grid_Header_Auto_Size(TZurIrovodUdav* grid, int ARow, int ACol)
{
    if (grid && Enable_Auto_Size_Columns && ARow == 0) grid->AutoSizeCol(ACol, 0);
}

void Grid_Delete_Row(int ARow, TZurIrovodUdav* grid)
{
    if (!grid || !isDataRow(*grid, ARow)) return;
    const int last = lastColumn(*grid);
    // Runs downwards so that each row is read before it is overwritten. With RowCount 6 and ARow
    // 3, row 4 goes to 3 and 5 to 4, then row 5 is emptied. For the last row the loop does
    // nothing.
    for (int r = ARow; r <= grid->RowCount() - 2; ++r)
        for (int c = 1; c <= last; ++c) grid->SetCells(c, r, grid->Cells(c, r + 1));
    for (int c = 1; c <= last; ++c) grid->SetCells(c, grid->RowCount() - 1, QString());
}

void Grid_Insert_Row(int ARow, TZurIrovodUdav* grid, bool Check_First)
{
    if (!grid || !isDataRow(*grid, ARow)) return;
    const int last = lastColumn(*grid);
    // Runs upwards from the end; the other direction would copy row ARow into every row below it.
    // With RowCount 6 and ARow 3, row 4 goes to 5 and 3 to 4.
    for (int r = grid->RowCount() - 2; r >= ARow; --r)
        for (int c = 1; c <= last; ++c) grid->SetCells(c, r + 1, grid->Cells(c, r));
    for (int c = 1; c <= last; ++c) grid->SetCells(c, ARow, QString());
    // Set after the row is emptied, which would otherwise erase the mark.
    if (Check_First) grid->SetCells(1, ARow, QStringLiteral("Y"));
}

void Grid_Copy_Row(TZurIrovodUdav* grid, int ARow)
{
    if (grid) Grid_Copy_Cells(grid, ARow, lastColumn(*grid));
}

void Grid_Copy_Cells(TZurIrovodUdav* grid, int ARow, int Last)
{
    if (!grid || !isDataRow(*grid, ARow)) return;
    // Reached only for a valid row, so a refused copy leaves the previous one in place.
    Copied_Row.clear();
    const int last = std::min(Last, lastColumn(*grid));
    for (int c = 1; c <= last; ++c) Copied_Row.append(grid->Cells(c, ARow));
}

void Grid_Paste_Row(TAdvColumnGrid* grid, int ARow, bool Copied)
{
    if (grid) Grid_Paste_Cells(grid, ARow, Copied, lastColumn(*grid));
}

// All refusals and the question come before the first write, so a paste either fills the whole
// range or leaves the row as it was.
void Grid_Paste_Cells(TAdvColumnGrid* grid, int ARow, bool Copied, int Last)
{
    if (!grid || !isDataRow(*grid, ARow)) return;
    if (!Copied) {
        MessageDlg(Lang_Str[1102], mtError, mbOK);
        return;
    }
    const int last = std::min(Last, lastColumn(*grid));
    // Amounts to size == last: a copy of 8 columns is refused by a table that takes 6.
    if (Copied_Row.size() + 1 != last + 1) {
        MessageDlg(Lang_Str[1101], mtError, mbOK);
        return;
    }
    bool used = false;
    for (int c = 1; c <= last && !used; ++c) {
        // The bound check comes first, as the real columns may outnumber the column objects; a
        // column beyond them counts as text.
        const bool checkBox = c < grid->Columns().Count() && grid->Columns()[c]->Editor() == edDataCheckBox;
        used = !checkBox && !platform::Trim(grid->Cells(c, ARow)).isEmpty();
    }
    // An empty row is filled without asking. Any answer but Yes cancels.
    if (used && MessageDlg(Lang_Str[1100], mtConfirmation, mbYes | mbNo) != mrYes) return;
    // Entry 0 holds column 1, and the size check above keeps the index in range.
    for (int c = 1; c <= last; ++c) grid->SetCells(c, ARow, Copied_Row[c - 1]);
}
