// The editing branches of the grid's key handling: the key-down message (HandleWMKeyDown: the edit
// start by Enter and F2, read-only cells, Tab with goTabs, the old-cell bookkeeping), the character message
// (HandleWMChar: a typed character opens the editor with it), the key-press step (HandleKeyPress: Esc
// restores, Enter advances, lookup typing in AdvGrid_navigation.cpp) and Tab navigation. The other branches
// of these Parts (scroll-only mode, Home and End, node rows, clipboard, row insert and delete, select all,
// disjunct selection keys) come with the full keyboard handling.
#include "controls/grid/AdvGrid.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

bool isEnter(int Key)
{
    return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}

}  // namespace

void TZurIrovodUdav::WMKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TGridEditState& ed = editing;
    const int key0 = Key;
    const int RC = RealColIndex(Col());
    ed.FMoveSelection = Selection();
    const auto fireKeyDown = [&] {
        int k = Key;
        if (OnKeyDown) OnKeyDown(this, k, Shift);
    };
    TGridOptions o = Options();
    // 3. Edit on double click only: Enter and F2 may still switch editing on for an editable cell.
    if (FMouseActions.EditOnDblClickOnly() && (isEnter(Key) || Key == Qt::Key_F2) && !o.Contains(goEditing)) {
        const bool range = FMouseActions.RangeSelectAndEdit();
        FMouseActions.SetRangeSelectAndEdit(true);
        if (IsEditable(RC, Row())) {
            o.Include(goEditing);
            SetOptions(o);
        }
        FMouseActions.SetRangeSelectAndEdit(range);
    }
    // 4. Range-select-and-edit.
    if (FMouseActions.RangeSelectAndEdit() && !Options().Contains(goEditing) && (isEnter(Key) || Key == Qt::Key_F2)) {
        if (IsEditable(RC, Row())) {
            o = Options();
            o.Include(goEditing);
            SetOptions(o);
            ShowInplaceEdit();
        } else {
            fireKeyDown();
            Key = 0;
            return;
        }
    }
    // 6, 7. Enter or F2 on a cell that cannot be edited does nothing more.
    if ((isEnter(Key) || Key == Qt::Key_F2) && Options().Contains(goEditing) && !IsEditable(RC, Row())) {
        fireKeyDown();
        Key = 0;
        return;
    }
    if (isEnter(Key) && !IsEditable(RC, Row())) {
        fireKeyDown();
        Key = 0;
        return;
    }
    // 8. Enter or Space on a clickable cell graphic: check boxes and radio groups toggle on Space, a radio
    // button becomes its column's choice, a button is pressed by either key.
    if ((isEnter(Key) || Key == Qt::Key_Space) && HasControlGraphic(RC, Row()))
        keyOnControlGraphic(Key, RC);
    // 12. Tab with goTabs moves to the next tab stop and goes no further.
    if ((Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && Options().Contains(goTabs)) {
        AdvanceOnTab(Shift.testFlag(Qt::ShiftModifier) || Key == Qt::Key_Backtab);
        Key = 0;
        return;
    }
    // 14. Append on arrow down.
    if (Key == Qt::Key_Down && FNavigation.AppendOnArrowDown() && IsAtLastRow()) AutoAppendRow();
    // 17. Pass on: the key-down step moves the cursor (F2 opens the editor there).
    const bool f2 = Key == Qt::Key_F2;
    if (f2 || isEnter(key0)) SaveOldCell(Col(), Row());
    TBaseGrid::WMKeyDown(Key, Shift);
    // 28. Enter or F2: the cell about to be edited.
    if (isEnter(key0) || key0 == Qt::Key_F2) {
        if (!ed.EditMode) SaveOldCell(Col(), Row());
        // A cell with form controls edits its first editable control.
        if (HasHTMLControl(Cells(RC, Row()))) editFirstFormControl();
        if (key0 == Qt::Key_F2) F2KeyPressed();
    }
}

void TZurIrovodUdav::WMChar(QChar& Key, Qt::KeyboardModifiers Shift, bool Keypad)
{
    TGridEditState& ed = editing;
    const int RC = RealColIndex(Col());
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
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
        if (!Key.isNull() && !HasControlGraphic(RC, Row())) ShowEditorChar(Key);
        return;
    }
    if (!Passed) TBaseGrid::WMChar(Key, Shift, Keypad);
}

void TZurIrovodUdav::KeyPress(QChar& Key)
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

// ---------------------------------------------------------------------------------------------------------
// Tab navigation

bool TZurIrovodUdav::CanTabToCell(int ACol, int ARow)
{
    bool can = Options().Contains(goEditing) ? IsEditable(RealColIndex(ACol), ARow) : !IsFixed(ACol, ARow);
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
    return can;
}

int TZurIrovodUdav::FirstTabCol(int ARow)
{
    for (int c = 0; c < ColCount(); ++c)
        if (CanTabToCell(c, ARow)) return c;
    return -1;
}

int TZurIrovodUdav::LastTabCol(int ARow)
{
    for (int c = ColCount() - 1; c >= 0; --c)
        if (CanTabToCell(c, ARow)) return c;
    return -1;
}

bool TZurIrovodUdav::IsAtLastRow()
{
    return Row() + 1 == RowCount() - dims.FFixedFooters || (FFloatingFooter.Visible() && Row() + 2 == RowCount());
}

void TZurIrovodUdav::AutoAppendRow()
{
    bool CanAdd = true;
    DoCanAddRow(CanAdd);
    if (!CanAdd) return;
    AppendRow();
    const int last = RowCount() - 1;
    for (int c = 0; c < TotalColCount(); ++c) SetCellEx(c, last, QString());
    if (FFloatingFooter.Visible() || dims.FFixedFooters > 0) SetRow(Row() + 1);
    if (OnAutoAddRow) OnAutoAddRow(this, RowCount() - dims.FFixedFooters - 1);
}

bool TZurIrovodUdav::AdvanceOnTab(bool Backward)
{
    TGridEditState& ed = editing;
    if (OnKeyDown) {
        int k = Qt::Key_Tab;
        OnKeyDown(this, k, Backward ? Qt::ShiftModifier : Qt::NoModifier);
        if (k != Qt::Key_Tab) return true;
    }
    if (Col() == ed.FLastTabCol && Row() == ed.FLastTabRow) return true;
    ed.FLastTabCol = Col();
    ed.FLastTabRow = Row();
    bool result = true;
    const int limit = ColCount() - VisibleFixedRightCols();
    const int lastDataRow = RowCount() - dims.FFixedFooters - 1;
    const auto handOn = [&] {
        if (parentWidget() && FNavigation.TabToNextAtEnd()) {
            QCoreApplication::postEvent(parentWidget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
            result = false;
        }
    };
    const auto moveTo = [&](int c, int r) {
        ed.FForceSel = true;
        SetSelection(TGridRect{c, r, c, r});
        ed.FForceSel = false;
    };
    // Every stop is tried at most once per call, so a grid without editable cells ends.
    const int cells = std::max(RowCount() * ColCount(), 1);
    for (int step = 0; step < cells; ++step) {
        const int c = Col();
        const int r = Row();
        if (Backward) {
            int nc = -1;
            for (int b = c - 1; b >= FirstNormalCol(); --b)
                if (CanTabToCell(b, r)) {
                    nc = b;
                    break;
                }
            if (nc >= 0) {
                moveTo(nc, r);
            } else {
                const int pr = r > FixedRows() ? r - 1 : lastDataRow;
                const int lc = LastTabCol(pr);
                if (lc >= 0) moveTo(lc, pr);
            }
        } else {
            int nc = -1;
            for (int b = c + 1; b < limit; ++b)
                if (CanTabToCell(b, r)) {
                    nc = b;
                    break;
                }
            if (nc >= 0) {
                moveTo(nc, r);
            } else if (r < lastDataRow) {
                const int fc = FirstTabCol(r + 1);
                moveTo(fc >= 0 ? fc : FixedCols(), r + 1);
            } else if (FNavigation.TabToNextAtEnd() || !FNavigation.AdvanceInsert()) {
                const int fc = FirstTabCol(FixedRows());
                if (fc >= 0) moveTo(fc, FixedRows());
                handOn();
            } else {
                bool CanAdd = true;
                DoCanAddRow(CanAdd);
                if (CanAdd) {
                    SetRowCount(RowCount() + 1);
                    SetRow(RowCount() - 1);
                    if (OnAutoAddRow) OnAutoAddRow(this, RowCount() - dims.FFixedFooters - 1);
                } else {
                    SetRow(FixedRows());
                }
                const int fc = FirstTabCol(Row());
                if (fc >= 0) moveTo(fc, Row());
                handOn();
            }
        }
        if (!Options().Contains(goEditing) || IsEditable(RealColIndex(Col()), Row())) break;
        if (Col() == c && Row() == r) break;
    }
    if (FNavigation.AdvanceAutoEdit() && !HasControlGraphic(RealColIndex(Col()), Row()) &&
        Options().Contains(goEditing) && IsEditable(RealColIndex(Col()), Row()))
        ShowInplaceEdit();
    ed.FLastTabCol = -1;
    ed.FLastTabRow = -1;
    if (FNavigation.AlwaysEdit()) SetFocus();
    return result;
}
