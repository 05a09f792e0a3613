// The grid's own rules around the base key and button steps: rows moved by Ctrl+Up/Down, the cursor wrapping
// at the edges, disabled rows skipped, the disjunct cell selection by keys and clicks, the fixed cells'
// drop-down button and click-to-edit, the selection report of a click, the wheel, the simulated click of Tab
// navigation and the synchronised grid.
#include "controls/grid/AdvGrid.h"

#include <algorithm>

namespace {

// Handlers here follow one pattern: note the state, let the base grid's step act, then correct or
// extend its result. KeyDown compares with the cell kept in FLastKeyCell, and KeyUp reports a
// selection that differs from FMoveSelection, which the key-down message handler also sets.
// HandleMouseDown stores the selection in FPressSelection and HandleMouseUp compares with it, so a
// release relies on the press before it. The press helpers return true when they have taken the
// press, while releaseDisjunct returns false when the cell was refused; either result makes the
// caller stop.
bool isArrow(int Key)
{
    return Key == Qt::Key_Left || Key == Qt::Key_Up || Key == Qt::Key_Right || Key == Qt::Key_Down;
}

// Orders the corners so that loops from Left to Right and Top to Bottom run whichever way the
// selection was extended: one from column 5, row 7 back to column 2, row 3 becomes 2, 3, 5, 7.
// Without it such a loop would not run at all.
TGridRect normalised(const TGridRect& S)
{
    return TGridRect{std::min(S.Left, S.Right), std::min(S.Top, S.Bottom), std::max(S.Left, S.Right),
                     std::max(S.Top, S.Bottom)};
}

// Only Ctrl, Shift and Alt are tested, so another Qt flag such as KeypadModifier does not spoil
// the match.
bool ctrlOnly(TShiftState Shift)
{
    return Shift.testFlag(Qt::ControlModifier) && !Shift.testFlag(Qt::ShiftModifier) &&
           !Shift.testFlag(Qt::AltModifier);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Keys

void TZurIrovodUdav::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // The base step takes Key by reference and may change it; the later cases test this copy.
    const int K = Key;
    const int R0 = Row();
    // Must be stored before the base step: the wrapping below has to know where the cursor stood
    // when the key went down.
    input.FLastKeyCell = TPoint{Col(), Row()};
    TBaseGrid::KeyDown(Key, Shift);

    // Ctrl+Up and Ctrl+Down move the selected rows (the base step only scrolled the view).
    if (FNavigation.CursorMoveRows() && ctrlOnly(Shift) && (K == Qt::Key_Up || K == Qt::Key_Down)) {
        const TGridRect S = normalised(Selection());
        const int Top = S.Top;
        const int Bottom = S.Bottom;
        const int n = Bottom - Top + 1;
        const int cur = Row();
        // The block stops at the last row going down and at the first non-fixed row going up, and
        // a selection that reaches into the fixed rows does not move.
        if (K == Qt::Key_Down && Bottom < RowCount() - 1 && Top >= FixedRows()) {
            if (Top == Bottom) {
                MoveRow(Top, Top + 1);
                SetRow(cur + 1);
            } else {
                // With rows 3 to 5 selected, n is 3 and Down moves the block to start at row 4;
                // the selection is then set to rows 4 to 6 over all non-fixed columns, so a
                // repeated key moves the same rows again.
                MoveRows(Top, Top + 1, n);
                SetSelection(TGridRect{FixedCols(), Top + 1, ColCount() - 1, Bottom + 1});
            }
        } else if (K == Qt::Key_Up && Top > FixedRows() && Bottom < RowCount()) {
            if (Top == Bottom) {
                MoveRow(Top, Top - 1);
                SetRow(cur - 1);
            } else {
                MoveRows(Top, Top - 1, n);
                SetSelection(TGridRect{FixedCols(), Top - 1, ColCount() - 1, Bottom - 1});
            }
        }
    }

    // Wrapping at the edges: the first movable column and row on the way back, the very last ones forward.
    const TCursorAdvance adv = FNavigation.CursorAdvance();
    if (adv != caDefault && ColCount() > FixedCols() && RowCount() > FixedRows()) {
        const bool snake = adv == caSnake;
        // Tested instead of the current cell, so a step that has just arrived at the edge does not
        // wrap at once; only a key pressed on the edge does.
        const TPoint L = input.FLastKeyCell;
        switch (K) {
        case Qt::Key_Left:
            if (L.X == FixedCols()) {
                // With 6 columns, 1 fixed at the left and 1 at the right, Left on column 1 lands
                // on 6 - 1 - 1 = 4. The max keeps the target out of the left fixed columns when
                // the right ones take up all the rest.
                SetCol(std::max(ColCount() - FixedRightCols() - 1, FixedCols()));
                // Snake also steps one row up, but on the first data row only the column wraps.
                if (snake && Row() > FixedRows()) SetRow(Row() - 1);
            }
            break;
        case Qt::Key_Up:
            if (L.Y == FixedRows()) {
                SetRow(std::max(RowCount() - FixedFooters() - 1, FixedRows()));
                if (snake && Col() > FixedCols()) SetCol(Col() - 1);
            }
            break;
        case Qt::Key_Right:
            // The forward wrap compares with the very last column, so right-hand fixed columns are
            // passed through before the cursor returns.
            if (L.X == ColCount() - 1) {
                SetCol(FixedCols());
                if (snake && Row() < RowCount() - FixedFooters() - 1) SetRow(Row() + 1);
            }
            break;
        case Qt::Key_Down:
            if (L.Y == RowCount() - 1) {
                SetRow(FixedRows());
                if (snake && Col() < ColCount() - FixedRightCols() - 1) SetCol(Col() + 1);
            }
            break;
        default: break;
        }
    }

    // Up and Down step over disabled rows when the base step could not leave the row; other keys stay.
    if (UseEnabledRows() && FNavigation.SkipDisabledRows() && Row() == R0) {
        if (K == Qt::Key_Up && R0 > FixedRows()) {
            int r = R0 - 1;
            while (r > FixedRows() && !GetRowEnabled(r)) --r;
            // The loop also ends on the first data row without having tested it, so the row is
            // checked again here; if it is disabled too, the cursor stays.
            if (r >= FixedRows() && GetRowEnabled(r)) SetRow(r);
        } else if (K == Qt::Key_Down && R0 < RowCount() - 1) {
            // On row 3 with rows 4 and 5 disabled, r runs from 4 to 6 and the cursor goes there.
            // If every row down to the last is disabled, nothing moves.
            int r = R0 + 1;
            while (r < RowCount() - 1 && !GetRowEnabled(r)) ++r;
            if (GetRowEnabled(r)) SetRow(r);
        }
    }
    followSyncGrid();
}

// With either setting off the answer is false without asking for the row's state, so a disabled
// row may then become current.
bool TZurIrovodUdav::refusesDisabledRow(int ARow)
{
    return UseEnabledRows() && FNavigation.SkipDisabledRows() && !GetRowEnabled(ARow);
}

// Copies the current column and row to the linked grid, each under its own option. An index the
// other grid does not have is skipped on its own: with column 7 here and 5 columns there, the row
// can still follow. An index that already agrees is not set again.
void TZurIrovodUdav::followSyncGrid()
{
    auto* other = dynamic_cast<TZurIrovodUdav*>(FSyncGrid.Grid());
    // The cast gives null both for no linked grid and for one of another class; a grid linked to
    // itself is left out as well.
    if (!other || other == this) return;
    if (FSyncGrid.SelectionColumn() && Col() >= 0 && Col() < other->ColCount() && other->Col() != Col())
        other->SetCol(Col());
    if (FSyncGrid.SelectionRow() && Row() >= 0 && Row() < other->RowCount() && other->Row() != Row())
        other->SetRow(Row());
}

void TZurIrovodUdav::KeyUp(int& Key, Qt::KeyboardModifiers Shift)
{
    const int K = Key;
    switch (K) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Insert:
    case Qt::Key_Delete: nav.SearchInc.clear(); break;
    default: break;
    }
    // Taken before the base step so that keyUpDisjunct can drop the old rectangle from the list
    // before adding the new one.
    const TGridRect S0 = normalised(Selection());
    TBaseGrid::KeyUp(Key, Shift);

    const bool tabKey = K == Qt::Key_Tab && Options().Contains(goTabs);
    if (FNavigation.AlwaysEdit() && (isArrow(K) || tabKey) && Row() >= 0 && Row() < RowCount()) {
        // The editability tests use the real column index, which can differ from the displayed
        // Col(), so it gets its own range check.
        const int rc = RealColIndex(Col());
        if (rc >= 0 && rc < TotalColCount() && !HasControlGraphic(rc, Row())) ShowInplaceEdit();
    }
    const TGridRect s = Selection();
    // The key-down handler may have reported this selection and stored it already; only a
    // difference from the stored one is reported here.
    if (s != editing.FMoveSelection && (isArrow(K) || K == Qt::Key_Tab)) {
        editing.FMoveSelection = s;
        DoSelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
    }
    keyUpDisjunct(K, Shift, S0);
}

// Keeps the list of separately selected cells in step with the keyboard. Shift replaces the old
// rectangle by the current one, and Space then selects or toggles the current cell. Nothing
// happens while goEditing is on.
void TZurIrovodUdav::keyUpDisjunct(int Key, TShiftState Shift, const TGridRect& S0)
{
    if (!FMouseActions.DisjunctCellSelect() || Options().Contains(goEditing)) return;
    TSelectedCellList& list = selection.FSelectedCells;
    if (Shift.testFlag(Qt::ShiftModifier)) {
        for (int c = S0.Left; c <= S0.Right; ++c)
            for (int r = S0.Top; r <= S0.Bottom; ++r) list.Remove(c, r);
        const TGridRect S = normalised(Selection());
        // The current cell is left out: a 3 by 3 rectangle lists 8 cells.
        for (int c = S.Left; c <= S.Right; ++c)
            for (int r = S.Top; r <= S.Bottom; ++r)
                if (c != Col() || r != Row()) list.Add(c, r);
        Invalidate();
    }
    if (Key != Qt::Key_Space || Col() < 0 || Row() < 0) return;
    // A merged area is listed under its base cell, so toggling from a cell inside it finds the
    // same entry.
    const QPoint B = BaseCell(Col(), Row());
    if (!IsFixed(B.x(), B.y())) {
        bool CanSelect = true;
        if (OnSelectCell) OnSelectCell(this, B.x(), B.y(), CanSelect);
        // A refusal by OnSelectCell leaves the list as it is and also skips the range step below.
        if (!CanSelect) return;
        if (Shift.testFlag(Qt::ControlModifier)) {
            // Remove returns false when the cell was not listed, and only then is it added; that
            // makes the toggle.
            if (!list.Remove(B.x(), B.y())) list.Add(B.x(), B.y());
        } else {
            // The repaint must come before Clear, because the list is the only record here of
            // which cells to redraw.
            for (const TPoint& p : list.Cells()) RepaintCell(p.X, p.Y);
            list.Clear();
            list.Add(B.x(), B.y());
        }
    }
    const TGridRect S = normalised(Selection());
    if (S.Left != S.Right || S.Top != S.Bottom) {
        // Add never lists a cell twice, so a later Ctrl toggle really deselects it.
        for (int c = S.Left; c <= S.Right; ++c)
            for (int r = S.Top; r <= S.Bottom; ++r)
                if (c != B.x() || r != B.y()) list.Add(c, r);
        for (const TPoint& p : list.Cells()) RepaintCell(p.X, p.Y);
    }
    RepaintCell(Col(), Row());
}

// ---------------------------------------------------------------------------------------------------------
// Buttons

bool TZurIrovodUdav::pressOnFixedDropDown(int ACol, int ARow, int X, int Y)
{
    if (ACol < 0 || ARow < 0 || !FControlLook.FixedDropDownButton() || !IsHoverFixedCell(ACol, ARow)) return false;
    const TRect R = CellRect(ACol, ARow);
    // With column sizing on, 2 pixels at the edge stay free for the sizing drag. For a cell whose
    // Right is 100 the button covers X from 85 to 97, or to 99 with sizing off.
    const int M = Options().Contains(goColSizing) ? 2 : 0;
    // The button's pixels less the sizing margin at the cell's edge; mirrored, at the cell's left edge.
    const bool onButton = UseRightToLeftAlignment() ? X >= R.Left + M && X < R.Left + 15
                                                    : X > R.Right - 16 && X < R.Right - M;
    if (!(onButton && Y >= R.Top && Y < R.Bottom)) return false;
    // Set even when there is neither a menu nor a handler and the press goes on as an ordinary
    // one; HandleMouseUp clears it.
    chrome.FFixedDropDownDown = true;
    bool Keep = false;
    if (!FixedDropDownMenu && !OnFixedDropDownClick) return false;
    // Held true while the handler and the menu run; afterwards it takes the value of Keep.
    keys.FNoMouseLeave = true;
    QPointer<QWidget> Menu = FixedDropDownMenu;
    // Written before the handler runs, so the column is already on the menu when the handler
    // receives it.
    if (Menu) Menu->setProperty("Tag", ACol);
    if (OnFixedDropDownClick) OnFixedDropDownClick(this, ACol, ARow, Menu, Keep);
    // If the grid is destroyed while the menu is up, this pointer turns null and the method
    // returns without touching a member.
    const QPointer<TZurIrovodUdav> self(this);
    if (Menu) popupFixedDropDown(Menu, ACol, ARow, R, Keep);
    if (!self) return true;
    keys.FNoMouseLeave = Keep;
    return true;
}

// Runs after the base step and OnMouseDown. True means the press is dealt with, even when no edit
// was opened because it fell near a border. A corner cell lies in both fixed areas, and the row
// setting is tested first.
bool TZurIrovodUdav::pressFixedCellEdit(TMouseButton Button, int ACol, int ARow, int X, int Y)
{
    if (ACol < 0 || ARow < 0 || (ACol >= FixedCols() && ARow >= FixedRows())) return false;
    const TRect R = CellRect(ACol, ARow);
    // A cell from 100 to 180 counts as inside for X from 104 to 175; the right-click edit below
    // does not use this margin.
    const bool inset = X >= R.Left + 4 && X < R.Right - 4 && Y >= R.Top + 4 && Y < R.Bottom - 4;
    const TGridFixedCellEdit rowsEdit = FMouseActions.FixedRowsEdit();
    const TGridFixedCellEdit colsEdit = FMouseActions.FixedColsEdit();
    if (Button == mbLeft && rowsEdit == fceLeftClick && ARow < FixedRows()) {
        // Near a border the press sizes the column instead.
        if (Options().Contains(goColSizing) && !inset) return true;
        FixedCellEdit(ACol, ARow);
        return true;
    }
    if (Button == mbLeft && colsEdit == fceLeftClick && ACol < FixedCols()) {
        if (Options().Contains(goRowSizing) && !inset) return true;
        FixedCellEdit(ACol, ARow);
        return true;
    }
    if (Button == mbRight && ((rowsEdit == fceRightClick && ARow < FixedRows()) ||
                              (colsEdit == fceRightClick && ACol < FixedCols()))) {
        FixedCellEdit(ACol, ARow);
        return true;
    }
    return false;
}

// Switches goEditing on or off around a press. The option is changed before the base step, so that
// step already works under the new setting. On false nothing has been changed and the press takes
// its normal course.
bool TZurIrovodUdav::pressRangeSelectAndEdit(TMouseButton Button, TShiftState Shift, int ACol, int ARow, int X, int Y)
{
    if (!FMouseActions.RangeSelectAndEdit() || Button != mbLeft || FMouseActions.EditOnDblClickOnly()) return false;
    const bool onCurrent = ACol == Col() && ARow == Row();
    // This local hides the grid's member of the same name for the rest of the method.
    const bool editing = Options().Contains(goEditing);
    // A press on the current cell edits it; a Shift press elsewhere extends the range instead of editing.
    if (onCurrent && !editing && ACol >= 0 && ARow >= 0 && IsEditable(RealColIndex(ACol), ARow)) {
        TGridOptions o = Options();
        o.Include(goEditing);
        SetOptions(o);
        TBaseGrid::MouseDown(Button, Shift, X, Y);
        fireMouseDown(Button, Shift, X, Y);
        ShowInplaceEdit();
        return true;
    }
    if (!onCurrent && editing && Shift.testFlag(Qt::ShiftModifier)) {
        TGridOptions o = Options();
        o.Exclude(goEditing);
        SetOptions(o);
        TBaseGrid::MouseDown(Button, Shift, X, Y);
        fireMouseDown(Button, Shift, X, Y);
        return true;
    }
    return false;
}

// Also called by keySelectAll and HandleWMChar with computed positions, so these steps run without
// a real mouse press too.
void TZurIrovodUdav::HandleMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    int ACol = -1;
    int ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    // Must precede the steps below, which may change the selection; HandleMouseUp needs the
    // earlier one.
    input.FPressSelection = Selection();
    if (pressRangeSelectAndEdit(Button, Shift, ACol, ARow, X, Y)) return;
    if (pressOnFixedDropDown(ACol, ARow, X, Y)) return;
    const bool pressedLook = ACol >= 0 && ARow >= 0 && IsHoverFixedCell(ACol, ARow) &&
                             FControlLook.FixedGradientDownFrom() != clNone && ARow == FixedRows() - 1;
    if (pressedLook) RepaintCell(ACol, ARow);
    {
        // The inner block ends the flag before sizingBegan and the OnMouseDown handler run.
        const FlagScope starting(input.FEditStart, true);
        TBaseGrid::MouseDown(Button, Shift, X, Y);
    }
    sizingBegan(X, Y);
    fireMouseDown(Button, Shift, X, Y);
    if (Shift.testFlag(Qt::ShiftModifier) && SelectionRectangle()) RepaintRect(Selection());
    if (pressFixedCellEdit(Button, ACol, ARow, X, Y)) return;
    followSyncGrid();
}

// Updates the list of selected cells for a left release. False comes back only when OnSelectCell
// refuses the cell, and HandleMouseUp then goes no further.
bool TZurIrovodUdav::releaseDisjunct(TShiftState Shift, int ACol, int ARow)
{
    TSelectedCellList& list = selection.FSelectedCells;
    const QPoint B = BaseCell(ACol, ARow);
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    if (!IsFixed(B.x(), B.y())) {
        bool CanSelect = true;
        if (OnSelectCell) OnSelectCell(this, B.x(), B.y(), CanSelect);
        if (!CanSelect) return false;
        if (Shift.testFlag(Qt::ShiftModifier)) {
            list.Add(ACol, ARow);
        } else if (ctrl) {
            if (!list.Remove(B.x(), B.y())) list.Add(B.x(), B.y());
        } else {
            for (const TPoint& p : list.Cells()) RepaintCell(p.X, p.Y);
            list.Clear();
            list.Add(B.x(), B.y());
        }
    } else if (!ctrl && !IsFixed(ACol, ARow)) {
        list.Clear();
        Invalidate();
    }
    const TGridRect S = normalised(Selection());
    if (S.Left == S.Right && S.Top == S.Bottom) {
        RepaintCell(ACol, ARow);
        return true;
    }
    // A plain drag over a 3 by 2 block lists the base cell above and adds the others here. With
    // Ctrl only the base cell is toggled; the rest of the block is added, never removed.
    for (int c = S.Left; c <= S.Right; ++c)
        for (int r = S.Top; r <= S.Bottom; ++r)
            if ((c != B.x() || r != B.y()) && !IsSelected(c, r)) list.Add(c, r);
    for (const TPoint& p : list.Cells()) RepaintCell(p.X, p.Y);
    RepaintCell(ACol, ARow);
    return true;
}

void TZurIrovodUdav::HandleMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    int ACol = -1;
    int ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    // The header filter list opens on its glyph; any other release closes it.
    filterDropDownRelease(ACol, ARow, X, Y);
    // Cleared before the early returns below, so an abandoned sizing or a refused cell cannot
    // leave it set.
    chrome.FFixedDropDownDown = false;
    // A release beyond the far border (the left one when right-to-left) abandons the sizing: no new size, no
    // event.
    if (sizingReleasedBeyond(X, Y)) {
        CancelSizing();
        return;
    }
    if (FMouseActions.DisjunctCellSelect() && Button == mbLeft && ACol >= 0 && ARow >= 0 &&
        !releaseDisjunct(Shift, ACol, ARow))
        return;
    // A right release during a column move is ignored: neither the base step nor OnMouseUp sees
    // it.
    if (gridState_ == gsColMoving && Button == mbRight) return;
    TBaseGrid::MouseUp(Button, Shift, X, Y);
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
    if (ACol >= 0 && ARow >= 0 && IsHoverFixedCell(ACol, ARow) && FControlLook.FixedGradientDownFrom() != clNone &&
        ARow == FixedRows() - 1)
        RepaintCell(ACol, ARow);
    const bool reports = Button == mbLeft || (Button == mbRight && FMouseActions.SelectOnRightClick());
    const TGridRect s = Selection();
    if (reports && s != input.FPressSelection) {
        // Stored before the report, so another release without a new press does not report the
        // same selection again.
        input.FPressSelection = s;
        DoSelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Wheel, simulated click, may-select

bool TZurIrovodUdav::handleWheel(bool Down, TShiftState Shift, TPoint MousePos)
{
    // In this mode the grid moves nothing itself; the result is whatever the event handler put in
    // Handled.
    if (FMouseActions.WheelAction() == waScroll || !EnableWheel()) {
        bool Handled = false;
        if (Down && OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, Handled);
        if (!Down && OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, Handled);
        return Handled;
    }
    const bool direct = FMouseActions.DirectEdit();
    // Direct edit stays off while the base step runs; Restore puts the old value back on every way
    // out, an exception included.
    FMouseActions.SetDirectEdit(false);
    struct Restore {
        TMouseActions& m;
        bool v;
        ~Restore() { m.SetDirectEdit(v); }
    } restore{FMouseActions, direct};
    const auto base = [&] {
        return Down ? TBaseGrid::DoMouseWheelDown(Shift, MousePos) : TBaseGrid::DoMouseWheelUp(Shift, MousePos);
    };
    if (Options().Contains(goRowSelect) && FNavigation.KeepHorizScroll()) {
        StartUpdate();
        struct Close {
            TZurIrovodUdav& g;
            ~Close() { g.ResetUpdate(); }
        } close{*this};
        // The base step may scroll sideways, so the left column is put back inside the update
        // section, which closes after that.
        const int L = LeftCol();
        const bool r = base();
        if (LeftCol() != L) SetLeftCol(L);
        return r;
    }
    // Wheel up with the current cell outside the grid's rows or columns counts as handled, without
    // a base step.
    if (!Down && !(Row() < RowCount() && Col() < ColCount())) return true;
    // Read before the base step, which may end the editing; the grid then takes the focus.
    const bool wasEditing = EditorMode();
    const bool r = base();
    if (wasEditing) setFocus();
    return r;
}

bool TZurIrovodUdav::DoMouseWheelDown(Qt::KeyboardModifiers Shift, TPoint MousePos)
{
    return handleWheel(true, Shift, MousePos);
}

bool TZurIrovodUdav::DoMouseWheelUp(Qt::KeyboardModifiers Shift, TPoint MousePos)
{
    return handleWheel(false, Shift, MousePos);
}

// Calls the base press and release directly, past HandleMouseDown and HandleMouseUp, so the
// drop-down button, the disjunct list and FPressSelection stay untouched. A cell out of range or
// without a visible area is ignored.
void TZurIrovodUdav::SimulateCellClick(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return;
    const TRect R = CellRect(ACol, ARow);
    if (R.Right <= R.Left || R.Bottom <= R.Top) return;
    const FlagScope forced(editing.FForceSel, true);
    TBaseGrid::MouseDown(mbLeft, Qt::NoModifier, R.Left + 2, R.Top + 2);
    TBaseGrid::MouseUp(mbLeft, Qt::NoModifier, R.Left + 2, R.Top + 2);
}

void TZurIrovodUdav::SetIntegralHeight(bool Value)
{
    dims.FIntegralHeight = Value;
    // The bounds are unchanged; setting them again runs the bounds step under the new value.
    SetBounds(Left(), Top(), Width(), Height());
}

void TZurIrovodUdav::Select()
{
    HandleSelectCell(Col(), Row());
}
