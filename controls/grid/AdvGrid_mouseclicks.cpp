// The double click (a column edge fits its column, OnDblClickCell, editing on double click), the right button
// (select on right click, disjunct row flags, hyperlink cells edited) and the editors of fixed cells.
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>

void TZurIrovodUdav::DblClick(Qt::KeyboardModifiers Shift, int X, int Y)
{
    HandleWMLButtonDblClk(Shift, X, Y);
}

void TZurIrovodUdav::HandleWMLButtonDblClk(TShiftState Shift, int X, int Y)
{
    TGridEditState& ed = editing;
    const auto inherited = [&] {
        TBaseGrid::DblClick(Shift, X, Y);
        if (OnDblClick) OnDblClick(this);
    };
    int ACol = -1;
    int ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    // A range-editing grid lets the double click select any cell.
    {
        const int rc = RealColIndex(ACol);
        const bool graphic = rc >= 0 && ARow >= 0 && rc < TotalColCount() && ARow < RowCount() && HasControlGraphic(rc, ARow);
        if (FMouseActions.RangeSelectAndEdit() && !graphic) ed.FForceSel = true;
    }
    // Right of the last column counts as the header of the last column.
    if (ACol == -1) {
        if (dims.FFixedRowAlways) {
            inherited();
            ed.FForceSel = false;
            return;
        }
        ACol = ColCount() - 1;
        ARow = 0;
    }
    // Below the last row there is no cell to act on, but the double click is still reported.
    if (ARow < 0) {
        inherited();
        if (OnDblClickCell) OnDblClickCell(this, ARow, ACol);
        ed.FForceSel = false;
        return;
    }
    // A double click on a header column edge fits the column left of it.
    if (ARow < FixedRows() && Options().Contains(goColSizing) && FMouseActions.AutoSizeColOnDblClick()) {
        const TRect R = CellRect(ACol, ARow);
        const auto fit = [&](int c) {
            press.FDblClk = true;
            bool Allow = true;
            if (OnColumnSize) OnColumnSize(this, c, Allow);
            if (Allow) {
                AutoSizeCol(c, 0);
                if (OnEndColumnSize) OnEndColumnSize(this, c);
            }
            ed.FForceSel = false;
        };
        if (std::abs(X - R.Left) < 4) {
            press.FDblClk = true;
            if (ACol - 1 >= FixedCols()) {
                fit(ACol - 1);
                inherited();
                return;
            }
        }
        if (std::abs(X - R.Right) < 4 && ACol >= FixedCols()) {
            fit(ACol);
            inherited();
            return;
        }
    }
    const int RC = RealColIndex(ACol);
    const bool cellInGrid = RC >= 0 && RC < TotalColCount() && ARow < RowCount();
    // The face of a cell button takes no double click at all.
    if (cellInGrid) {
        const auto in = [&](const TRect& B) { return X >= B.Left && X < B.Right && Y >= B.Top && Y < B.Bottom; };
        if ((HasButton(RC, ARow) && in(GetCellButtonRect(ACol, ARow))) ||
            (HasExpand(RC, ARow) && in(GetExpandButtonRect(RC, ARow)))) {
            ed.FForceSel = false;
            return;
        }
        // Other clickable graphics get only the inherited double click.
        if (HasControlGraphic(RC, ARow)) {
            inherited();
            ed.FForceSel = false;
            return;
        }
    }
    // The inherited double click, then the cell under the point.
    inherited();
    if (OnDblClickCell) {
        int c = -1, r = -1;
        MouseToCell(X, Y, c, r);
        OnDblClickCell(this, r, c);
    }
    // Editing on double click only.
    if (FMouseActions.EditOnDblClickOnly() && cellInGrid) {
        const bool range = FMouseActions.RangeSelectAndEdit();
        FMouseActions.SetRangeSelectAndEdit(true);
        if (IsEditable(RC, ARow)) {
            TGridOptions o = Options();
            o.Include(goEditing);
            SetOptions(o);
            ed.FOldCol = ACol;
            ed.FOldRow = ARow;
            ShowInplaceEdit();
        }
        FMouseActions.SetRangeSelectAndEdit(range);
    }
    // A range-editing grid opens the editor as a press on the current cell would.
    if (cellInGrid && FMouseActions.RangeSelectAndEdit() && IsEditable(RC, ARow) && !FMouseActions.EditOnDblClickOnly()) {
        TGridOptions o = Options();
        o.Include(goEditing);
        SetOptions(o);
        const QPoint b = BaseCell(RC, ARow);
        const TRect R = CellRect(RealToDisplCol(b.x()), b.y());
        // The mouse-down step only: the press handler's clicks ran for the first press already.
        HandleMouseDown(mbLeft, Qt::NoModifier, R.Left + 4, R.Top + 4);
    }
    // Fixed cells edited on a double click.
    ed.FForceSel = false;
    if ((ARow < FixedRows() && FMouseActions.FixedRowsEdit() == fceDblClick) ||
        (ACol < FixedCols() && FMouseActions.FixedColsEdit() == fceDblClick))
        FixedCellEdit(ACol, ARow);
}

void TZurIrovodUdav::HandleWMRButtonDown(TShiftState Shift, int X, int Y)
{
    // The press reaches OnMouseDown first.
    HandleMouseDown(mbRight, Shift, X, Y);
    int ACol = -1;
    int ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    const bool valid = ACol >= 0 && ARow >= 0;
    // Select on right click.
    if (FMouseActions.SelectOnRightClick() && valid && !IsFixed(ACol, ARow) &&
        !(FMouseActions.DisjunctCellSelect() && IsSelected(ACol, ARow))) {
        const int RC = RealColIndex(ACol);
        if (!HasControlGraphic(RC, ARow)) {
            if (OnRightClickCell) {
                FocusCell(ACol, ARow);
            } else {
                // The grid's own mouse-down and mouse-up steps, not the press handler with its branches.
                inheritedLButtonDown(Qt::NoModifier, X, Y);
                inheritedLButtonUp(Qt::NoModifier, X, Y);
            }
        }
        const bool selected = IsSelected(ACol, ARow);
        if (selected) {
            bool CanSelect = true;
            if (OnSelectCell) OnSelectCell(this, ACol, ARow, CanSelect);
        } else {
            const int L = LeftCol();
            const bool keep = FNavigation.KeepHorizScroll();
            if (keep) BeginUpdate();
            const auto restore = [&] {
                if (keep) {
                    SetLeftCol(L);
                    EndUpdate();
                }
            };
            try {
                const QPoint b = BaseCell(RC, ARow);
                MoveColRow(RealToDisplCol(b.x()), b.y(), true, true);
            } catch (...) {
                restore();
                throw;
            }
            restore();
        }
        if (FMouseActions.DisjunctRowSelect()) {
            if (Shift.testFlag(Qt::ControlModifier) || FMouseActions.DisjunctRowSelectNoCtrl()) {
                SetRowSelect(ARow, !GetRowSelect(ARow));
            } else if (RowSelectCount() > 1 && PopupMenu) {
                if (!GetRowSelect(ARow)) {
                    ClearRowSelect();
                    SetRowSelect(ARow, true);
                }
            } else {
                ClearRowSelect();
                SetRowSelect(ARow, true);
            }
        }
    }
    // Every right press is reported, outside the cells too (-1).
    if (OnRightClickCell) OnRightClickCell(this, ARow, ACol);
    // A right click edits a hyperlink cell (a left click follows the link).
    if (valid && URLShow() && URLEdit()) {
        const int RC = RealColIndex(ACol);
        if (RC >= 0 && RC < TotalColCount() && ARow < RowCount() && HasURLScheme(GridCells(RC, ARow))) {
            SetCol(ACol);
            SetRow(ARow);
            ShowEditor();
        }
    }
    Q_UNUSED(Y);
}

// ---------------------------------------------------------------------------------------------------------
// Fixed-cell editors

QWidget* TZurIrovodUdav::FixedCellEditor() const
{
    if (press.EditTrans && press.EditTrans->isVisible()) return press.EditTrans;
    if (press.ComboTrans && press.ComboTrans->isVisible()) return press.ComboTrans;
    return nullptr;
}

// Ends the open fixed-cell edit: OnCellValidate may refuse the value (the editor then stays open);
// otherwise the text goes into the cell and the editor hides. True when no editor is left open.
bool TZurIrovodUdav::stopFixedEdit()
{
    QWidget* w = FixedCellEditor();
    if (!w) return true;
    const int c = press.FFixedEditRealCol, r = press.FFixedRowEdit;
    const bool inGrid = c >= 0 && c < TotalColCount() && r >= 0 && r < RowCount();
    QString Value = w == press.EditTrans ? press.EditTrans->Text() : press.ComboTrans->Text();
    // A list with nothing chosen leaves the cell as it was.
    if (w == press.ComboTrans && press.ComboTrans->Style() == csDropDownList && press.ComboTrans->ItemIndex() < 0)
        Value = inGrid ? Cells(c, r) : QString();
    bool Valid = true;
    QPointer<QWidget> editor(w);
    if (OnCellValidate) OnCellValidate(this, press.FFixedEditRealCol, press.FFixedRowEdit, Value, Valid);
    if (!editor) return true;
    // A refused value keeps the editor open on its cell, with the focus; the grid's cursor goes back to that
    // cell (a move into the fixed area is refused by the grid as any such move).
    if (!Valid) {
        SetCol(press.FFixedColEdit);
        SetRow(press.FFixedRowEdit);
        if (!editor) return false;
        if (!editor->hasFocus())
            QMetaObject::invokeMethod(
                editor, [editor] { if (editor) editor->setFocus(); }, Qt::QueuedConnection);
        return false;
    }
    if (OnEditingDone) OnEditingDone(this);
    w->hide();
    if (inGrid) SetCells(c, r, Value);
    SetFocus();
    return true;
}

void TZurIrovodUdav::FixedCellEdit(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return;
    // An open fixed-cell editor ends first; a refused value keeps it open and this request is dropped.
    if (!stopFixedEdit()) return;
    bool Allow = true;
    if (OnCanEditCell) OnCanEditCell(this, ARow, ACol, Allow);
    if (!Allow) return;
    // Column 0 follows the column setting, every other fixed cell the row setting; OnFixedEdit decides last.
    press.FFixedColEdit = ACol;
    press.FFixedRowEdit = ARow;
    TGridFixedCellEditor kind = ACol == 0 ? FMouseActions.FixedColsEditor() : FMouseActions.FixedRowsEditor();
    TStringList values = FMouseActions.FixedComboValues();
    TEditorType asked = kind == fceEdit ? edNormal : kind == fceComboEdit ? edComboEdit : edComboList;
    DoFixedEdit(ACol, ARow, asked, &values);
    kind = asked == edComboEdit ? fceComboEdit : asked == edComboList ? fceComboList : fceEdit;
    const TRect C = CellRect(ACol, ARow);
    const TRect R{C.Left + 1, C.Top + 1, C.Right - 1, C.Bottom - 1};
    const int RC = RealColIndex(ACol);
    press.FFixedEditRealCol = RC;
    // The stored text: what the display hook adds is no part of the value.
    const QString text = RC >= 0 && RC < TotalColCount() ? GridCells(RC, ARow) : QString();
    const auto changed = [this](TObject*) {
        if (OnEditChange) {
            QWidget* w = FixedCellEditor();
            const QString v = w == press.EditTrans ? press.EditTrans->Text()
                              : press.ComboTrans  ? press.ComboTrans->Text()
                                                  : QString();
            OnEditChange(this, press.FFixedColEdit, press.FFixedRowEdit, v);
        }
    };
    // The edit ends when the editor is left; a typed Enter is swallowed.
    const auto keys = [](TObject*, QChar& Key) {
        if (Key == QChar(13)) Key = QChar(0);
    };
    if (kind == fceComboEdit || kind == fceComboList) {
        if (!press.ComboTrans) press.ComboTrans = new TGridTransCombo(this, this);
        TGridTransCombo* cb = press.ComboTrans;
        cb->SetCol(RC);
        cb->SetRow(ARow);
        if (press.EditTrans) press.EditTrans->hide();
        cb->setGeometry(R.Left - 1, R.Top - 1, R.Right - R.Left + 1, R.Bottom - R.Top);
        cb->SetStyle(kind == fceComboEdit ? csDropDown : csDropDownList);
        cb->SetItems(values.Items());
        // A choice or a typed text is reported; the value is stored when the editor is left.
        cb->OnChange = changed;
        if (kind == fceComboList)
            cb->SetItemIndex(values.IndexOf(text));
        else
            cb->setEditText(text);
        cb->show();
        cb->setFocus();
    } else {
        if (!press.EditTrans) press.EditTrans = new TGridTransEdit(this, this);
        TGridTransEdit* e = press.EditTrans;
        e->SetCol(RC);
        e->SetRow(ARow);
        if (press.ComboTrans) press.ComboTrans->hide();
        e->setGeometry(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
        e->OnChange = nullptr;
        e->SetText(text);
        e->OnChange = changed;
        e->OnKeyPress = keys;
        e->show();
        e->setFocus();
    }
}
