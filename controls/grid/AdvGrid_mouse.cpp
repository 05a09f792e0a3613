// The editing branches of the grid's mouse handling: the left button press (HandleWMLButtonDown: a
// press outside the cells or on a fixed cell closes the editor, direct editing, a click on the current editable
// cell opens its editor, OnClickCell, the caret placed at the click), the double click
// HandleWMLButtonDblClk: OnDblClickCell, editing on double click only) and the grid's focus steps. The other
// branches of these Parts (resize handle, fixed sizing, buttons, nodes, radio groups, ratings, hyperlinks,
// header selection, drag start) come with the full mouse handling.
#include "controls/grid/AdvGrid.h"

void TZurIrovodUdav::clickOnCheckBox(int ACol, int ARow, int RC, bool RadioButton, bool Hotmail)
{
    HideInplaceEdit();
    SetFocus();
    const int realRow = RealRowIndex(ARow);
    if (RadioButton) {
        ClickRadioButton(RC, ARow, true);
        if (OnRadioButtonClick) OnRadioButtonClick(this, RC, ARow);
    } else {
        ClickCheckBox(RC, ARow, true);
    }
    if (FShowModified.Enabled()) {
        SetRowModified(ARow, true);
        RepaintCell(0, ARow);
    }
    if (Hotmail) {
        SetSelection(TGridRect{FixedCols(), ARow, ColCount() - 1, ARow});
        const bool flagged = !GetRowSelect(realRow);
        SetRowSelect(realRow, flagged);
        if (realRow != ARow) RepaintCell(0, ARow);
        if (ARow == Row() && !flagged) {
            HideSelection();
            selection.FSelHidden = false;
        }
    }
    bool State = false;
    GetCheckBoxState(RC, realRow, State);
    if (!FNavigation.AlwaysEdit() && ACol >= FixedCols() && ARow >= FixedRows()) MoveColRow(ACol, ARow, true, true);
    // The displayed column here; the Space key reports the real one.
    DoCheckBoxClick(ACol, ARow, State);
    if (ARow < FixedRows() && FMouseActions.CheckAllCheck()) {
        for (int r = FixedRows(); r < RowCount(); ++r) {
            if (Hotmail)
                SetRowSelect(RealRowIndex(r), State);
            else
                SetCheckBoxState(RC, RealRowIndex(r), State);
        }
        Invalidate();
    }
}

void TZurIrovodUdav::MouseDown(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (Button != mbLeft) {
        TBaseGrid::MouseDown(Button, Shift, X, Y);
        return;
    }
    TGridEditState& ed = editing;
    int ACol = -1;
    int ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    // 4.
    bool Allow = true;
    if (OnCanClickCell) OnCanClickCell(this, ARow, ACol, Allow);
    if (!Allow) return;
    const int OrigCol = ACol;
    const int OrigRow = ARow;
    // 13. Outside the cells.
    if (ACol < 0 || ARow < 0) {
        HideInplaceEdit();
        if (!dims.FFixedRowAlways) TBaseGrid::MouseDown(Button, Shift, X, Y);
        return;
    }
    // 14. The base cell of a merged range.
    int RC = RealColIndex(ACol);
    if (RC >= 0 && RC < TotalColCount() && ARow < RowCount() && IsMergedNonBaseCell(RC, ARow)) {
        const QPoint b = BaseCell(RC, ARow);
        ACol = RealToDisplCol(b.x());
        ARow = b.y();
        RC = b.x();
    }
    const TRect R = CellRect(ACol, ARow);
    // 15.
    if (FMouseActions.CaretPositioning()) ed.LButFlg = true;
    // 18. Fixed cells close the editor.
    const bool InFixed = ACol < FixedCols() || ARow < FixedRows();
    const bool fixedCell = IsFixed(ACol, ARow);
    if (InFixed || fixedCell) HideInplaceEdit();
    const bool HookFixed = fixedCell && !InFixed;
    // 42.
    bool CanEdit = Options().Contains(goEditing) || FMouseActions.RangeSelectAndEdit();
    QueryCellEditable(RC, ARow, CanEdit);
    // 43. A press on a check box or a column radio button toggles it (such a cell never opens an editor).
    if (RC >= 0 && RC < TotalColCount() && ARow < RowCount()) {
        const bool hotmail = ACol == 0 && FMouseActions.HotmailRowSelect();
        const bool radioButton = HasRadioButton(RC, ARow);
        if ((CanEdit || FControlLook.CheckAlwaysActive() || hotmail) && (HasCheckBox(RC, ARow) || radioButton) &&
            IsInCheckBox(RC, ARow, X, Y)) {
            clickOnCheckBox(ACol, ARow, RC, radioButton, hotmail);
            return;
        }
    }
    // 44, 45.
    const bool normal = !InFixed && !fixedCell;
    const bool DropDownButton = normal && FControlLook.DropDownAlwaysVisible() && DoHasComboBox(RC, ARow);
    const bool directEdit = FMouseActions.DirectEdit() || (FControlLook.DropDownAlwaysVisible() && DropDownButton);
    const bool mayEdit = CanEdit || (FMouseActions.EditOnDblClickOnly() && DropDownButton);
    if (normal && mayEdit && directEdit) {
        if (FMouseActions.EditOnDblClickOnly() && DropDownButton) ed.FEditActive = false;
        HideInplaceEdit();
        SetFocus();
    }
    // 46.
    const bool OnCurrent = ACol == Col() && ARow == Row();
    // 47.
    if (HookFixed) {
        if (FFloatingFooter.Visible() && FFloatingFooter.FooterStyle() == fsFixedLastRow && ARow == RowCount() - 1)
            return;
        if (OnClickCell) OnClickCell(this, ARow, ACol);
        return;
    }
    // 48. The class library's press (selection, the editor of the current cell) with AlwaysEdit off.
    {
        const bool always = FNavigation.AlwaysEdit();
        FNavigation.SetAlwaysEdit(false);
        ed.FEditStart = true;
        try {
            TBaseGrid::MouseDown(Button, Shift, X, Y);
        } catch (...) {
            ed.FEditStart = false;
            FNavigation.SetAlwaysEdit(always);
            throw;
        }
        ed.FEditStart = false;
        FNavigation.SetAlwaysEdit(always);
    }
    // 49.
    const bool onEdge = ARow < FixedRows() && Options().Contains(goColSizing) &&
                        (std::abs(X - R.Left) < 4 || std::abs(X - R.Right) < 4);
    if (!onEdge && OnClickCell) OnClickCell(this, ARow, ACol);
    // 50.
    if (OnCellValidate) {
        ed.FEntered = false;
        if (!ed.EditMode) SaveOldCell(Col(), Row());
    }
    // 51. A merged cell opens its editor on the current cell or with direct editing.
    if (normal && IsMergedCell(RC, ARow) && (OnCurrent || FMouseActions.DirectEdit()) && CanEdit && !ed.EditMode)
        ShowInplaceEdit();
    // 52.
    if (std::abs(X - R.Left) < 4 || std::abs(X - R.Right) < 4) return;
    // 53. Direct editing.
    if (normal && mayEdit && directEdit && !HasControlGraphic(RC, ARow) && !ed.EditMode) {
        if (FMouseActions.EditOnDblClickOnly() && DropDownButton && !Options().Contains(goEditing)) {
            TGridOptions o = Options();
            o.Include(goEditing);
            SetOptions(o);
            SetFocus();
        }
        const int tc = IsBaseCell(RealColIndex(OrigCol), OrigRow) ? OrigCol : ACol;
        const int tr = IsBaseCell(RealColIndex(OrigCol), OrigRow) ? OrigRow : ARow;
        if (Col() == tc && Row() == tr) {
            SaveOldCell(tc, tr);
            ShowEditor();
        }
    }
}

void TZurIrovodUdav::DblClick(Qt::KeyboardModifiers Shift, int X, int Y)
{
    TGridEditState& ed = editing;
    int ACol = -1;
    int ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    int RC = RealColIndex(ACol);
    if (FMouseActions.RangeSelectAndEdit() && !HasControlGraphic(RC, ARow)) ed.FForceSel = true;
    if (ACol < 0 || ARow < 0) {
        ed.FForceSel = false;
        return;
    }
    // 5. Clickable graphics take no double click.
    if (HasControlGraphic(RC, ARow)) {
        ed.FForceSel = false;
        return;
    }
    // 6.
    TBaseGrid::DblClick(Shift, X, Y);
    if (OnDblClickCell) OnDblClickCell(this, ARow, ACol);
    // 7. Editing on double click only.
    if (FMouseActions.EditOnDblClickOnly()) {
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
    // 8.
    if (FMouseActions.RangeSelectAndEdit() && IsEditable(RC, ARow) && !FMouseActions.EditOnDblClickOnly()) {
        TGridOptions o = Options();
        o.Include(goEditing);
        SetOptions(o);
        const QPoint b = BaseCell(RC, ARow);
        const TRect R = CellRect(RealToDisplCol(b.x()), b.y());
        MouseDown(mbLeft, Qt::NoModifier, R.Left + 4, R.Top + 4);
    }
    ed.FForceSel = false;
}

