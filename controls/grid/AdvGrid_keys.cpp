// The grid's key handling: the key-down message (HandleWMKeyDown, its cases in their fixed order: scroll-only
// mode, the edit start by Enter and F2, read-only cells, clickable cell graphics, Home and End, node rows,
// sideways scrolling in row selection, Tab, fixed cells skipped, append on Down, the search footer, the
// clipboard keys, row insert and delete, select all and the disjunct selection keys), the character message
// (HandleWMChar: a typed character opens the editor with it), the key-up message and the key-press step
// (HandleKeyPress: Esc restores, Enter advances, lookup typing in AdvGrid_navigation.cpp). Tab navigation is
// in AdvGrid_tab.cpp.
#include "controls/grid/AdvGrid.h"

#include "controls/foundation/AdvUtil_parse.h"
#include "controls/foundation/AsgHTMLE.h"
#include "platform/Forms.h"

#include <algorithm>
#include <utility>

namespace {

bool isEnter(int Key)
{
    return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}

// PageUp, PageDown, End, Home and the four arrows.
bool isNavKey(int Key)
{
    switch (Key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: return true;
    default: return false;
    }
}

// An update section of the key handler: closed when the handler closes it or leaves, an exception included,
// and only when it was opened here.
class UpdateSection {
public:
    explicit UpdateSection(TZurIrovodUdav& G) : g(G) {}
    UpdateSection(const UpdateSection&) = delete;
    UpdateSection& operator=(const UpdateSection&) = delete;
    ~UpdateSection()
    {
        try {
            close();
        } catch (...) {
        }
    }
    void open()
    {
        if (opened) return;
        g.BeginUpdate();
        opened = true;
    }
    void close()
    {
        if (!opened) return;
        opened = false;
        g.EndUpdate();
    }

private:
    TZurIrovodUdav& g;
    bool opened = false;
};

}  // namespace

void TZurIrovodUdav::fireKeyDownCopy(int Key, Qt::KeyboardModifiers Shift)
{
    int k = Key;
    if (OnKeyDown) OnKeyDown(this, k, Shift);
}

// The key-down handler tests its cases in a fixed order; a case that ends the key clears it (Key := 0), so
// neither a later case nor the string grid's cursor movement sees it.
void TZurIrovodUdav::HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TGridEditState& ed = editing;
    // Shift+Tab arrives as a key of its own.
    if (Key == Qt::Key_Backtab) {
        Key = Qt::Key_Tab;
        Shift |= Qt::ShiftModifier;
    }
    // 1. Entry.
    const int key0 = Key;
    const Qt::KeyboardModifiers KS = Shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const bool ctrl = KS.testFlag(Qt::ControlModifier);
    const bool shiftDown = KS.testFlag(Qt::ShiftModifier);
    const bool alt = KS.testFlag(Qt::AltModifier);
    const int L0 = LeftCol();
    const int R0 = Row();
    const int RC = RealColIndex(Col());
    const bool onCell = RC >= 0 && RC < TotalColCount() && Row() >= 0 && Row() < RowCount();
    ed.FMoveSelection = Selection();
    const bool rowSelect = Options().Contains(goRowSelect);
    const bool KeepLeft = (Key == Qt::Key_PageUp || Key == Qt::Key_PageDown || Key == Qt::Key_Up ||
                           Key == Qt::Key_Down) &&
                          rowSelect && FixedCols() != LeftCol() && FNavigation.KeepHorizScroll();
    const auto fire = [&] { fireKeyDownCopy(Key, KS); };
    const bool enterOrF2 = isEnter(Key) || Key == Qt::Key_F2;

    // 2. Scroll-only mode moves the view, never the current cell.
    if (FNavigation.MoveScrollOnly() && keyScrollOnly(Key)) {
        Key = 0;
        return;
    }
    // 3. Edit on double click only: Enter and F2 may still switch editing on for an editable cell.
    if (FMouseActions.EditOnDblClickOnly() && enterOrF2 && !Options().Contains(goEditing)) {
        const bool range = FMouseActions.RangeSelectAndEdit();
        FMouseActions.SetRangeSelectAndEdit(true);
        const bool editable = IsEditable(RC, Row());
        FMouseActions.SetRangeSelectAndEdit(range);
        if (editable) {
            TGridOptions o = Options();
            o.Include(goEditing);
            SetOptions(o);
        }
    }
    // 4. Range-select-and-edit.
    if (FMouseActions.RangeSelectAndEdit() && !Options().Contains(goEditing) && enterOrF2) {
        if (IsEditable(RC, Row())) {
            TGridOptions o = Options();
            o.Include(goEditing);
            SetOptions(o);
            ShowInplaceEdit();
        } else {
            fire();
            Key = 0;
            return;
        }
    }
    // 5. Ctrl+F gives a shown search footer's edit box the focus; the key goes on.
    if (Key == Qt::Key_F && ctrl) focusSearchFooter();
    // 6. Enter or F2 on a cell that cannot be edited does nothing more; HTML form controls take their keys.
    if (enterOrF2) {
        if (Options().Contains(goEditing) && !IsEditable(RC, Row())) {
            fire();
            Key = 0;
            return;
        }
        if (onCell) {
            const QString t = GetCellEx(RC, Row());
            if (CellTextKind(t, look.FEnableHTML) == 1 && t.toUpper().contains(QLatin1String("<CONTROL"))) {
                Key = 0;
                return;
            }
        }
    }
    // 7. Enter on a read-only cell: it goes on to a form that previews keys, else it stops here after
    // OnKeyDown.
    if (isEnter(Key) && !IsEditable(RC, Row())) {
        TForm* form = FindParentForm(this);
        if (form && form->KeyPreview()) {
            TBaseGrid::WMKeyDown(Key, Shift);
            if (Key != 0 && form->DispatchDialogKey(Key, KS)) Key = 0;
            return;
        }
        fire();
        Key = 0;
        return;
    }
    // 8. Enter or Space on a clickable cell graphic.
    if ((isEnter(Key) || Key == Qt::Key_Space) && onCell && HasControlGraphic(RC, Row())) keyOnControlGraphic(Key, RC);
    // 9. Home and End.
    bool passOnly = false;
    if (keyHomeEnd(Key, KS, L0, R0, passOnly)) {
        if (passOnly) {
            TBaseGrid::WMKeyDown(Key, Shift);
            return;
        }
        Key = 0;
        return;
    }
    // 10. Node rows open and close with Right and Left on their merged cell.
    const bool node = (Key == Qt::Key_Left || Key == Qt::Key_Right) && onCell && IsNode(Row());
    if (node && IsMergedCell(RC, Row())) {
        if (Key == Qt::Key_Right)
            ExpandNode(RealRowIndex(Row()));
        else
            ContractNode(RealRowIndex(Row()));
    }
    // 11. Row selection scrolls sideways.
    if ((Key == Qt::Key_Left || Key == Qt::Key_Right) && !node && rowSelect && ColCount() > VisibleColCount()) {
        const auto sideways = [&] {
            if (Key == Qt::Key_Left) {
                if (FixedCols() < LeftCol()) SetLeftCol(LeftCol() - 1);
            } else if (VisibleColCount() + LeftCol() < ColCount()) {
                SetLeftCol(LeftCol() + 1);
            }
        };
        if (!FNavigation.LeftRightRowSelect()) {
            sideways();
            fire();
            Key = 0;
            return;
        }
        if (ctrl) sideways();
    }
    // 12. Tab with goTabs moves to the next tab stop and goes no further.
    if (Key == Qt::Key_Tab && Options().Contains(goTabs)) {
        AdvanceOnTab(shiftDown);
        const TGridRect s = Selection();
        if (s != ed.FMoveSelection) DoSelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
        Key = 0;
        return;
    }
    // 13. Cells reported fixed are jumped over.
    if (FNavigation.SkipFixedCells()) keySkipFixedCells(Key, KS);
    // 14. Down on the last data row appends a row; the cursor movement then goes into it.
    if (key0 == Qt::Key_Down && FNavigation.AppendOnArrowDown() && IsAtLastRow()) {
        const int rows = RowCount();
        AutoAppendRow();
        // Above footer rows the append moved the cursor into the new row itself.
        if (RowCount() > rows && (FFloatingFooter.Visible() || FixedFooters() > 0) && Key != 0) {
            fire();
            Key = 0;
        }
    }
    // 15. The selection rectangle follows a changed selection.
    if (SelectionRectangle() && Selection() != ed.FMoveSelection) {
        RepaintRect(ed.FMoveSelection);
        RepaintRect(Selection());
        ed.FMoveSelection = Selection();
    }
    // 16. The last row stays above a visible search footer. Only the update opened here is closed below.
    UpdateSection footerUpdate(*this);
    const bool footer = searchFooterShown();
    bool footerAtEnd = false;
    const int top16 = TopRow();
    const auto plainKey = [](int K) {
        return K != Qt::Key_Shift && K != Qt::Key_Alt && !isNavKey(K);
    };
    if (footer && TopRow() >= RowCount() - VisibleRowCount()) {
        footerAtEnd = true;
        const bool lastRow = Row() >= RowCount() - 1;
        if ((Key == Qt::Key_Down && lastRow) || (Key == Qt::Key_Right && lastRow && Col() == ColCount() - 1) ||
            (Key == Qt::Key_Left && lastRow && Col() == FixedCols())) {
            if (Key == Qt::Key_Down) ScrollAboveSearchFooter();
            fire();
            Key = 0;
            return;
        }
        if ((lastRow && (Key == Qt::Key_PageDown || Key == Qt::Key_End || Key == Qt::Key_Left ||
                         Key == Qt::Key_Right || Key == Qt::Key_Down)) ||
            plainKey(Key))
            footerUpdate.open();
    }
    // 17. Pass on: OnKeyDown, then the string grid's cursor movement (without firing OnKeyDown again).
    UpdateSection keepLeftUpdate(*this);
    if (KeepLeft) keepLeftUpdate.open();
    int K = Key;
    if (Key != 0) {
        if (OnKeyDown) OnKeyDown(this, Key, KS);
        K = Key;
        if (Key != 0) {
            if (isEnter(key0) || key0 == Qt::Key_F2) SaveOldCell(Col(), Row());
            TKeyEvent user = std::move(OnKeyDown);
            OnKeyDown = nullptr;
            struct Restore {
                TKeyEvent& slot;
                TKeyEvent& value;
                ~Restore() { slot = std::move(value); }
            } restore{OnKeyDown, user};
            TBaseGrid::WMKeyDown(Key, Shift);
        }
    }
    // 18, 19. Search footer after the movement.
    if (footerAtEnd && TopRow() >= RowCount() - VisibleRowCount() && plainKey(K)) SetTopRow(top16);
    footerUpdate.close();
    if (footer && Row() == RowCount() - 1 &&
        (K == Qt::Key_PageDown || K == Qt::Key_End || K == Qt::Key_Left || K == Qt::Key_Right || K == Qt::Key_Down))
        ScrollAboveSearchFooter();
    // 20. The horizontal position comes back.
    if (KeepLeft) {
        SetLeftCol(L0);
        keepLeftUpdate.close();
    }
    // 21. The row whose flag the disjunct keys set.
    const bool disjunctRows = FMouseActions.DisjunctRowSelect();
    const bool disjunctCols = FMouseActions.DisjunctColSelect();
    const int CurRow = disjunctRows && FMouseActions.RowSelectPersistent() ? RealRowIndex(Row()) : Row();
    // 22. Clipboard keys.
    if (FNavigation.AllowClipboardShortCuts() && keyClipboard(K, KS)) {
        Key = 0;
        return;
    }
    // 23. Insert a row.
    if (K == Qt::Key_Insert && FNavigation.AllowInsertRow() && !ctrl && !shiftDown && !alt && !keyInsertRow()) {
        Key = 0;
        return;
    }
    // 24. Select all.
    if (K == Qt::Key_A && ctrl) {
        if (rowSelect || Options().Contains(goRangeSelect)) keySelectAll();
        Key = 0;
        return;
    }
    // 25. Navigation keys keep the disjunct row and column flags with the cursor.
    if (isNavKey(K) && Row() >= 0 && Row() < RowCount()) {
        if (disjunctRows) {
            if (!shiftDown && !ctrl) ClearRowSelect();
            if (shiftDown)
                SelectionToRowSelect(true);
            else
                SetRowSelect(CurRow, true);
        }
        if (disjunctCols && Col() >= 0 && Col() < ColCount()) {
            if (!shiftDown && !ctrl) ClearColSelect();
            if (shiftDown)
                SelectionToColSelect(true);
            else
                SetColSelect(Col(), true);
        }
    }
    // 26. Space toggles the flags of the current row and column.
    if (K == Qt::Key_Space && Row() >= 0 && Row() < RowCount()) {
        if (disjunctRows) SetRowSelect(CurRow, !GetRowSelect(CurRow));
        if (disjunctCols && Col() >= 0 && Col() < ColCount()) SetColSelect(Col(), !GetColSelect(Col()));
    }
    // 27. Delete the current row.
    if (K == Qt::Key_Delete && FNavigation.AllowDeleteRow() && !alt && RowCount() - FixedFooters() - FixedRows() >= 1 &&
        !keyDeleteRow()) {
        Key = 0;
        return;
    }
    // 28. Enter or F2: the cell about to be edited; an HTML form control takes the edit.
    if (isEnter(K) || K == Qt::Key_F2) {
        if (!ed.EditMode) SaveOldCell(Col(), Row());
        const int rc = RealColIndex(Col());
        if (rc >= 0 && rc < TotalColCount() && Row() >= 0 && Row() < RowCount() && HasHTMLControl(GetCellEx(rc, Row())))
            editFirstFormControl();
        if (K == Qt::Key_F2) F2KeyPressed();
    }
    // 29. A changed selection is reported.
    const TGridRect s = Selection();
    if (s != ed.FMoveSelection) {
        DoSelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
        ed.FMoveSelection = s;
    }
}

bool TZurIrovodUdav::keyScrollOnly(int Key)
{
    const int visible = VisibleRowCount();
    switch (Key) {
    case Qt::Key_PageUp:
        SetTopRow(visible + FixedRows() < TopRow() ? TopRow() - visible : FixedRows());
        return true;
    case Qt::Key_PageDown:
        if (TopRow() + visible < RowCount()) SetTopRow(TopRow() + visible);
        return true;
    case Qt::Key_End: SetTopRow(std::max(RowCount() - visible, FixedRows())); return true;
    case Qt::Key_Home: SetTopRow(FixedRows()); return true;
    case Qt::Key_Up:
        if (TopRow() > FixedRows()) SetTopRow(TopRow() - 1);
        return true;
    case Qt::Key_Down:
        if (TopRow() + visible < RowCount()) SetTopRow(TopRow() + 1);
        return true;
    default: return false;
    }
}

bool TZurIrovodUdav::keyHomeEnd(int& Key, Qt::KeyboardModifiers Shift, int L0, int R0, bool& PassOn)
{
    const bool home = Key == Qt::Key_Home;
    const bool end = Key == Qt::Key_End;
    if ((!home && !end) || ColCount() == 0 || RowCount() == 0) return false;
    const THomeEndAction he = FNavigation.HomeEndKey();
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    const bool shift = Shift.testFlag(Qt::ShiftModifier);
    const bool rowSelect = Options().Contains(goRowSelect);
    const bool onlyFixedRow = FixedRowAlways() && RowCount() == 1;
    const auto restoreLeft = [&] {
        if (rowSelect && FNavigation.KeepHorizScroll()) {
            StartUpdate();
            SetLeftCol(L0);
            ResetUpdate();
        }
    };
    // The row flags follow a jump to the first or last row; with Shift the selection reaches from the row
    // the key was pressed on.
    const auto rowJump = [&](int Bottom) {
        if (FMouseActions.DisjunctRowSelect() && !shift) {
            ClearRowSelect();
            SelectionToRowSelect(true);
        }
        if (shift) {
            SetSelection(TGridRect{0, R0, ColCount() - 1, Bottom});
            if (FMouseActions.DisjunctRowSelect()) SelectionToRowSelect(true);
        }
    };
    const auto firstTab = [&](int ARow) {
        const int c = FirstTabCol(ARow);
        return c >= 0 ? c : FixedCols();
    };
    const auto fire = [&] { fireKeyDownCopy(Key, Shift); };
    // A jump onto a disabled row is refused by the select-cell step: the cursor stays.
    const auto toRow = [&](int ARow) { SetRow(ARow); };
    const bool floating = FFloatingFooter.Visible();
    if (home && he == heFirstLastCell && !ctrl) {
        SetCol(FixedCols());
        toRow(FixedRows());
        MoveToBaseCell();
        fire();
        return true;
    }
    if (home && he == heFirstLastRow && !ctrl) {
        if (onlyFixedRow) return PassOn = true;
        toRow(FixedRows());
        MoveToBaseCell();
        rowJump(FixedRows());
        fire();
        restoreLeft();
        return true;
    }
    if (home && he == heFirstLastColumn && ctrl) {
        toRow(FixedRows());
        SetCol(firstTab(Row()));
        MoveToBaseCell();
        SetLeftCol(FirstNormalCol());
        fire();
        return true;
    }
    if (home && he == heFirstLastColumn && !rowSelect && !ctrl) {
        if (onlyFixedRow) return PassOn = true;
        if (shift) {
            SetSelection(TGridRect{Col(), Row(), FixedCols(), Row()});
            RepaintRow(Row());
        } else {
            SetCol(firstTab(Row()));
            MoveToBaseCell();
            SetLeftCol(FirstNormalCol());
        }
        fire();
        return true;
    }
    if (end && he == heFirstLastCell && !ctrl) {
        SetCol(ColCount() - 1);
        toRow(RowCount() - 1);
        MoveToBaseCell();
        fire();
        return true;
    }
    if (end && he == heFirstLastRow && !ctrl) {
        if (onlyFixedRow) return PassOn = true;
        toRow(floating && RowCount() > 2 ? RowCount() - 2 : RowCount() - 1 - FixedFooters());
        if (FixedFooters() > 0 && !floating) SetTopRow(std::max(RowCount() - VisibleRowCount(), FixedRows()));
        MoveToBaseCell();
        rowJump(Row());
        if (floating) SetTopRow(std::max(RowCount() - VisibleRowCount(), FixedRows()));
        fire();
        restoreLeft();
        return true;
    }
    if (end && he == heFirstLastColumn && !rowSelect && !ctrl) {
        if (onlyFixedRow) return PassOn = true;
        if (shift) {
            SetSelection(TGridRect{Col(), Row(), ColCount() - 1 - FixedRightCols(), Row()});
            RepaintRow(Row());
        } else {
            SetCol(ColCount() - 1);
            MoveToBaseCell();
            SetLeftCol(ColCount() - VisibleColCount());
        }
        fire();
        return true;
    }
    return false;
}

void TZurIrovodUdav::keySkipFixedCells(int& Key, Qt::KeyboardModifiers Shift)
{
    const bool rtl = UseRightToLeftAlignment();
    const bool leftward = (Key == Qt::Key_Left && !rtl) || (Key == Qt::Key_Right && rtl);
    const bool rightward = (Key == Qt::Key_Right && !rtl) || (Key == Qt::Key_Left && rtl);
    const int c = Col();
    const int r = Row();
    if (c < 0 || r < 0 || c >= ColCount() || r >= RowCount()) return;
    const bool rowSelect = Options().Contains(goRowSelect);
    const int colLimit = ColCount() - FixedRightCols();
    const int rowLimit = RowCount() - FixedFooters();
    bool matched = false;
    if (leftward && c > FixedCols() && IsFixed(c - 1, r)) {
        matched = true;
        int x = c - 1;
        while (x >= FixedCols() && IsFixed(x, r)) --x;
        if (x >= FixedCols()) SetCol(x);
    } else if (rightward && c < colLimit && c + 1 < ColCount() && IsFixed(c + 1, r)) {
        matched = true;
        int x = c + 1;
        while (x < colLimit && IsFixed(x, r)) ++x;
        if (x < colLimit) SetCol(x);
    } else if (Key == Qt::Key_Up && r > FixedRows() && IsFixed(c, r - 1)) {
        matched = true;
        int y = r - 1;
        if (!rowSelect)
            while (y >= FixedRows() && IsFixed(c, y)) --y;
        if (y >= FixedRows() && (rowSelect || !IsFixed(c, y))) SetRow(y);
    } else if (Key == Qt::Key_Down && r < rowLimit && r + 1 < RowCount() && IsFixed(c, r + 1)) {
        matched = true;
        int y = r + 1;
        if (!rowSelect)
            while (y < rowLimit && IsFixed(c, y)) ++y;
        if (y < rowLimit && (rowSelect || !IsFixed(c, y))) SetRow(y);
    }
    if (!matched) return;
    fireKeyDownCopy(Key, Shift);
    Key = 0;
}

bool TZurIrovodUdav::keyClipboard(int Key, Qt::KeyboardModifiers Shift)
{
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    const bool shift = Shift.testFlag(Qt::ShiftModifier);
    enum { none, cut, paste, copy } op = none;
    if (ctrl && Key == Qt::Key_X)
        op = cut;
    else if (ctrl && Key == Qt::Key_V)
        op = paste;
    else if (ctrl && (Key == Qt::Key_Insert || Key == Qt::Key_C))
        op = copy;
    else if (shift && Key == Qt::Key_Insert)
        op = paste;
    else if (shift && Key == Qt::Key_Delete)
        op = cut;
    if (op == none) return false;
    bool Allow = true;
    switch (op) {
    case cut:
        if (OnClipboardCut) OnClipboardCut(this, Allow);
        if (Allow) CutSelectionToClipboard();
        break;
    case paste:
        if (OnClipboardPaste) OnClipboardPaste(this, Allow);
        if (Allow) PasteSelectionFromClipboard();
        break;
    default:
        if (OnClipboardCopy) OnClipboardCopy(this, Allow);
        if (Allow) CopySelectionToClipboard();
        break;
    }
    return true;
}

// Rows are displayed indexes throughout: the row inserted at is the one the user sees.
bool TZurIrovodUdav::keyInsertRow()
{
    bool CanInsert = true;
    DoCanInsertRow(Row(), CanInsert);
    if (!CanInsert) return false;
    // The cursor comes back to the row index shown now, once the filter is on again.
    int NewRow = Row();
    const bool filtered = FilterActive();
    if (filtered) {
        // The filtered-out rows come back: the current row keeps pointing at the same row.
        const int R = RealRowIndex(Row());
        SetFilterActive(false);
        const int d = RealToDisplRow(R);
        if (d >= 0 && d < RowCount()) SetRow(d);
    }
    int at = Row();
    bool after = false;
    if (FixedRowAlways() && FixedRows() == RowCount()) {
        // Only the fixed rows are left: the new row goes below them, never above the header.
        at = FixedRows();
        NewRow = FixedRows();
    } else if (FNavigation.InsertPosition() == pInsertAfter && Row() < RowCount()) {
        at = Row() + 1;
        after = true;
    }
    DoAutoInsertRow(at);
    if (after && NewRow + 1 < RowCount()) ++NewRow;
    if (OnAutoInsertRow) OnAutoInsertRow(this, at);
    editing.FGridModified = true;
    if (filtered) SetFilterActive(true);
    SetRow(std::min(NewRow, RowCount() - 1));
    CalcFooter(-1);
    return true;
}

// A refused delete changes nothing, the filter included.
bool TZurIrovodUdav::keyDeleteRow()
{
    bool CanDelete = true;
    if (OnCanDeleteRow) OnCanDeleteRow(this, Row(), CanDelete);
    if (!CanDelete) return false;
    const bool filtered = FilterActive();
    int row = Row();
    if (filtered) {
        const int R = RealRowIndex(row);
        SetFilterActive(false);
        row = RealToDisplRow(R);
    }
    DoAutoDeleteRow(row);
    if (filtered) SetFilterActive(true);
    if (FFloatingFooter.Visible() && Row() == RowCount() - 1 && RowCount() >= 2) SetRow(RowCount() - 2);
    SaveOldCell(Col(), Row());
    editing.FGridModified = true;
    CalcFooter(-1);
    return true;
}

// The data cells become the selection with the current cell at their bottom right; with disjunct row
// selection every data row is flagged. A click on the bottom right cell through the grid's own press and
// release steps ends any selecting and tells OnMouseDown and OnMouseUp; the selection is then put back.
void TZurIrovodUdav::keySelectAll()
{
    TGridRect R{FirstNormalCol(), FixedRows(), ColCount() - FixedRightCols() - 1, RowCount() - FixedFooters() - 1};
    if (R.Right < R.Left || R.Bottom < R.Top) return;
    if (FMouseActions.DisjunctRowSelect()) SelectRows(R.Top, R.Bottom - R.Top + 1);
    BeforeSelectAll(R);
    SetSelection(R);
    const int fc = ColCount() - FixedRightCols() - 1;
    const int fr = RowCount() - FixedFooters() - 1;
    FocusCell(fc, fr);
    const TRect C = CellRect(fc, fr);
    HandleMouseDown(mbLeft, Qt::NoModifier, C.Left + 2, C.Top + 2);
    HandleMouseUp(mbLeft, Qt::NoModifier, C.Left + 2, C.Top + 2);
    FocusCell(fc, fr);
    SetSelection(R);
}

void TZurIrovodUdav::HandleWMChar(QChar& Key, Qt::KeyboardModifiers Shift, bool Keypad)
{
    TGridEditState& ed = editing;
    const int RC = RealColIndex(Col());
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    // 1. HTML form controls in the cell take the typed characters.
    if (RC >= 0 && RC < TotalColCount() && Row() >= 0 && Row() < RowCount()) {
        const QString t = GetCellEx(RC, Row());
        if (CellTextKind(t, look.FEnableHTML) == 1 && t.toUpper().contains(QLatin1String("<CONTROL"))) {
            Key = QChar();
            return;
        }
    }
    TGridOptions o = Options();
    // 2. Edit on double click only: a typed character still starts editing an editable cell.
    if (FMouseActions.EditOnDblClickOnly()) {
        bool CanEdit = true;
        QueryCellEditable(RC, Row(), CanEdit);
        if (CanEdit) {
            o.Include(goEditing);
            SetOptions(o);
        }
    }
    const ushort ch = Key.unicode();
    // 3. Clipboard shortcuts are keys, not characters.
    if (FNavigation.AllowClipboardShortCuts() && ctrl && (ch == 3 || ch == 22 || ch == 24)) {
        Key = QChar();
        return;
    }
    // 4. Typing starts a range-select edit.
    if (FMouseActions.RangeSelectAndEdit() && !HasControlGraphic(RC, Row()) && IsEditable(RC, Row()) && ch != 9 &&
        ch != 27 && !ctrl) {
        QChar copy = Key;
        if (OnKeyPress) OnKeyPress(this, copy);
        ed.FStartEditChar = Key;
        o = Options();
        o.Include(goEditing);
        SetOptions(o);
        if (Col() > LeftCol() + VisibleColCount() || Row() > TopRow() + VisibleRowCount() || Col() < LeftCol() ||
            Row() < TopRow())
            ScrollInView(Col(), Row());
        // A press on the current cell makes it the whole selection before the editor opens with the character.
        const TRect R = CellRect(Col(), Row());
        HandleMouseDown(mbLeft, Qt::NoModifier, R.Left + 2, R.Top + 2);
        TBaseGrid::WMChar(Key, Shift, Keypad);
        return;
    }
    // 5.
    if (ed.FExcelStyleDecimalSeparator && Key == u'.' && Keypad) Key = GetDecimalSeparator();
    bool Passed = false;
    if (HasControlGraphic(RC, Row()) && ch == 13 && FNavigation.AdvanceOnEnter()) {
        Passed = true;
        TBaseGrid::WMChar(Key, Shift, Keypad);
    }
    const ushort c2 = Key.unicode();
    if (Options().Contains(goEditing) && c2 != 9 && (c2 == 8 || (c2 >= 32 && c2 <= 255))) {
        if (OnKeyPress) OnKeyPress(this, Key);
        ed.FStartEditChar = Key;
        // A character the handler cleared still opens the editor, with nothing typed into it.
        if (!HasControlGraphic(RC, Row())) {
            if (Key.isNull())
                ShowEditor();
            else
                ShowEditorChar(Key);
        }
        return;
    }
    if (!Passed) TBaseGrid::WMChar(Key, Shift, Keypad);
}

void TZurIrovodUdav::HandleKeyPress(QChar& Key)
{
    TGridEditState& ed = editing;
    const ushort ch = Key.unicode();
    // 1. Esc while editing puts the text back that the cell held when editing started.
    if (ch == 27) {
        if (Options().Contains(goEditing) && (ed.EditMode || ed.FEditing)) RestoreCellCache();
        if (OnKeyPress) OnKeyPress(this, Key);
        return;
    }
    const int RC = RealColIndex(Col());
    // 2. Enter on a cell that cannot be edited, without advance on Enter.
    if (ch == 13 && !FNavigation.AdvanceOnEnter() && !IsEditable(RC, Row())) {
        if (OnKeyPress) OnKeyPress(this, Key);
        Key = QChar();
        return;
    }
    // 3. Enter from an editor (or on a clickable graphic) advances.
    if (ch == 13 && (!hasFocus() || HasControlGraphic(RC, Row()))) {
        AdvanceCell(Col(), Row(), false, false, true, false, ed.EditMode);
        if (!FNavigation.AdvanceAutoEdit()) {
            if (OnKeyPress) OnKeyPress(this, Key);
            Key = QChar();
            return;
        }
        // The new current cell decides.
        if (HasControlGraphic(RealColIndex(Col()), Row())) {
            if (OnKeyPress) OnKeyPress(this, Key);
            if (FNavigation.AdvanceOnEnter()) ShowInplaceEdit();
            Key = QChar();
            return;
        }
    }
    // 4. Lookup typing in a grid that is not edited.
    if (!Key.isNull()) lookupTyping(Key);
    // 5. The class library's key-press step (OnKeyPress; Enter opens or closes the editor).
    TBaseGrid::KeyPress(Key);
}

void TZurIrovodUdav::HandleWMKeyUp(int& Key, Qt::KeyboardModifiers Shift)
{
    TBaseGrid::WMKeyUp(Key, Shift);
}

bool TZurIrovodUdav::WantsKey(int Key, Qt::KeyboardModifiers Shift)
{
    return TBaseGrid::WantsKey(Key, Shift);
}

// ---------------------------------------------------------------------------------------------------------
void TZurIrovodUdav::keyOnControlGraphic(int Key, int RC)
{
    bool CanEdit = Options().Contains(goEditing) || FMouseActions.RangeSelectAndEdit();
    QueryCellEditable(RC, Row(), CanEdit);
    const bool space = Key == Qt::Key_Space;
    if (space && (CanEdit || FControlLook.CheckAlwaysActive()) && HasCheckBox(RC, Row())) {
        ClickCheckBox(RC, Row(), true);
        if (FShowModified.Enabled()) {
            SetRowModified(Row(), true);
            RepaintCell(0, Row());
        }
        bool State = false;
        GetCheckBoxState(RC, RealRowIndex(Row()), State);
        DoCheckBoxClick(RC, Row(), State);
    }
    const bool radioActive = CanEdit || FControlLook.RadioAlwaysActive();
    if (space && radioActive && IsRadio(RC, Row())) {
        AdvanceRadioSelection(RC, Row(), true);
        int idx = -1;
        GetRadioIdx(RC, Row(), idx);
        if (OnRadioClick) OnRadioClick(this, RC, Row(), idx);
    }
    if (space && radioActive && HasRadioButton(RC, Row())) {
        SetRadioButtonColumnIndex(RC, Row());
        if (OnRadioButtonClick) OnRadioButtonClick(this, RC, Row());
    }
    const QPoint B = BaseCell(RC, Row());
    if (CanEdit && GetCellType(B.x(), B.y()) == ctButton) DoButtonClick(RC, Row());
    RepaintCell(Col(), Row());
}
