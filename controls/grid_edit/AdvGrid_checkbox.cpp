// Check-box and radio cells of the grid: adding and removing them, reading and writing their state,
// clicks and Space, radio-button columns and radio groups, and the hit test of the box.
#include "controls/grid/AdvGrid.h"
#include "controls/foundation/BaseGrid_undo.h"
#include "controls/grid/AdvGrid_errors.h"

#include <algorithm>

namespace {

// Keeps check boxes, radio buttons and radio groups in cell graphics and moves their state between
// graphic, cell text and row selection. Where the state lives depends on the kind: a flag or
// three-state value in the graphic, the cell's text, or the row's selection flag. Columns are real
// indexes, but rows come in two forms: GetCheckBoxState and SetCheckBoxState take real rows, while
// clicks, SetCheckBoxStateNotify and the adding methods take displayed ones. SetCheckBoxState
// changes a box silently; SetCheckBoxStateNotify and ClickCheckBox report through
// DoCheckBoxChange. A click can also carry the state between a group's node and its children.
bool isCheckKind(TCellType t)
{
    return t == ctCheckBox || t == ctDataCheckBox || t == ctVirtCheckBox || t == ctRowCheckBox ||
           t == ctTriStateCheckBox;
}

// Kinds whose state is the cell text.
bool isTextKind(TCellType t)
{
    return t == ctDataCheckBox || t == ctVirtCheckBox || t == ctRowCheckBox;
}

// The graphics the grid or a descendant lends.
bool isSharedKind(TCellType t)
{
    return t == ctVirtCheckBox || t == ctRowCheckBox;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Helpers

void TZurIrovodUdav::checkGraphicCell(int ACol, int ARow) const
{
    // Columns are checked against the total count, hidden ones included, but rows against the
    // displayed count.
    if (ACol < 0 || ARow < 0 || ACol >= TotalColCount() || ARow >= RowCount()) raiseInvalidCell();
}

TCellVAlign TZurIrovodUdav::newControlVAlign() const
{
    switch (look.FVAlignment) {
    case vtaCenter: return vaCenter;
    case vtaBottom: return vaBottom;
    default: return vaTop;
    }
}

int TZurIrovodUdav::firstCheckRow() const
{
    // With CheckAllCheck on, adding and removing whole columns of boxes takes in the fixed rows
    // too. CheckAll and UnCheckAll still start below them.
    return FMouseActions.CheckAllCheck() ? 0 : FixedRows();
}

QString TZurIrovodUdav::checkTrueText(int ACol, int ARow)
{
    QString s;
    // The text is asked for per cell, so callers compare with the answer for that very cell.
    DoGetCheckTrue(ACol, ARow, s);
    return s;
}

QString TZurIrovodUdav::checkFalseText(int ACol, int ARow)
{
    QString s;
    DoGetCheckFalse(ACol, ARow, s);
    return s;
}

bool TZurIrovodUdav::userMayClick(int ACol, int ARow, bool AlwaysActive)
{
    if (AlwaysActive) return true;
    // Editing is allowed unless the query says otherwise. With AlwaysActive the query is not made
    // at all, so its handlers do not run.
    bool CanEdit = true;
    QueryCellEditable(ACol, ARow, CanEdit);
    return CanEdit;
}

void TZurIrovodUdav::repaintGraphicCell(int ACol, int ARow)
{
    // ACol is a real index, and a hidden column has no displayed one to repaint.
    if (IsHiddenColumn(ACol)) return;
    RepaintCell(RealToDisplCol(ACol), ARow);
}

TCellType TZurIrovodUdav::baseCellType(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0) return ctEmpty;
    // In a merged area the graphic belongs to the base cell, so each cell of the area answers with
    // the base cell's kind.
    const QPoint B = BaseCell(ACol, ARow);
    return GetCellType(B.x(), B.y());
}

int TZurIrovodUdav::rowFlagOfRealRow(int ARow)
{
    // Persistent selection flags are indexed by real row, the others by displayed row. A hidden
    // row therefore has no flag in the second case and gives -1, which GetCheckBoxState reads as
    // unchecked and SetCheckBoxState ignores.
    if (FMouseActions.RowSelectPersistent()) return ARow;
    return IsHiddenRow(ARow) ? -1 : RealToDisplRow(ARow);
}

TCellGraphic* TZurIrovodUdav::graphicOfRealRow(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0 || ACol >= TotalColCount() || ARow >= TotalRowCount()) return nullptr;
    if (!IsHiddenRow(ARow)) return GetCellGraphic(ACol, RealToDisplRow(ARow));
    // A hidden row's own graphic is still reachable through the object stored for its real row.
    if (const TCellProperties* p = GetObjectByRealRow(ACol, ARow)) {
        if (TCellGraphic* g = asCellGraphic(p->GraphicObject())) return g;
    }
    // A hidden row has no displayed index: only a graphic lent by column (never another row's own) counts.
    TCellGraphic* g = GetCellGraphic(ACol, std::min(ARow, RowCount() - 1));
    return g && isSharedKind(g->CellType()) ? g : nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Check boxes: adding and removing

void TZurIrovodUdav::AddCheckBox(int ACol, int ARow, bool State, bool Data)
{
    checkGraphicCell(ACol, ARow);
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    if (!g) return;
    // For a data box the cell text decides the state in the end, so State matters just where the
    // text is neither of the two check texts.
    g->SetCheckBox(State, Data, true, haBeforeText, newControlVAlign());
    if (!Data) return;
    // A text that is one of the two already keeps the state it gives.
    const QString text = GetCellEx(ACol, ARow);
    if (text == editing.FCheckTrue || text == editing.FCheckFalse) return;
    SetCellEx(ACol, ARow, State ? editing.FCheckTrue : editing.FCheckFalse);
}

void TZurIrovodUdav::AddCheckBox(int ACol, int ARow, TCheckBoxState State)
{
    checkGraphicCell(ACol, ARow);
    if (TCellGraphic* g = CreateCellGraphic(ACol, ARow)) g->SetCheckBox(State, true, haBeforeText, newControlVAlign());
}

void TZurIrovodUdav::AddCheckBoxColumn(int ACol, bool DefaultState, bool DataCheckBox)
{
    for (int r = firstCheckRow(); r < RowCount(); ++r) {
        if (IsSummary(r)) continue;
        // A node gets a three-state box because it must be able to show a group whose children
        // differ. The cbUnchecked argument selects that overload.
        if (IsNode(r))
            AddCheckBox(ACol, r, cbUnchecked);
        else
            AddCheckBox(ACol, r, DefaultState, DataCheckBox);
    }
}

void TZurIrovodUdav::AddTriStateCheckBoxColumn(int ACol, TCheckBoxState State)
{
    for (int r = firstCheckRow(); r < RowCount(); ++r) AddCheckBox(ACol, r, State);
}

void TZurIrovodUdav::RemoveCheckBox(int ACol, int ARow)
{
    const TCellType t = GetCellType(ACol, ARow);
    // Lent boxes are not stored in the cell, so there is nothing to remove for them.
    if (t != ctCheckBox && t != ctDataCheckBox && t != ctTriStateCheckBox) return;
    RemoveCellGraphicOfType(ACol, ARow, t);
}

void TZurIrovodUdav::RemoveCheckBoxColumn(int ACol)
{
    for (int r = firstCheckRow(); r < RowCount(); ++r)
        if (HasCheckBox(ACol, r)) RemoveCheckBox(ACol, r);
}

// ---------------------------------------------------------------------------------------------------------
// Kinds

bool TZurIrovodUdav::HasCheckBox(int ACol, int ARow)
{
    return isCheckKind(baseCellType(ACol, ARow));
}

bool TZurIrovodUdav::HasDataCheckBox(int ACol, int ARow)
{
    return isTextKind(baseCellType(ACol, ARow));
}

bool TZurIrovodUdav::HasTextBoundGraphic(int ACol, int ARow)
{
    const TCellType t = baseCellType(ACol, ARow);
    return isTextKind(t) || t == ctDataImage;
}

bool TZurIrovodUdav::HasControlGraphic(int ACol, int ARow)
{
    const TCellType t = baseCellType(ACol, ARow);
    return isCheckKind(t) || t == ctRadio || t == ctButton || t == ctRadioButton;
}

// ---------------------------------------------------------------------------------------------------------
// State

bool TZurIrovodUdav::GetCheckBoxState(int ACol, int ARow, bool& State)
{
    // ARow is a real row, so hidden rows can be asked as well. On a false result State is left as
    // the caller set it.
    const TCellGraphic* g = graphicOfRealRow(ACol, ARow);
    if (!g) return false;
    switch (g->CellType()) {
    case ctCheckBox: State = g->CellBoolean(); return true;
    // A grayed box counts as unchecked here; the overload below tells the two apart.
    case ctTriStateCheckBox: State = g->CellCheckBoxState() == cbChecked; return true;
    case ctDataCheckBox:
    // Any text other than the true text is unchecked, a blank cell included.
    case ctVirtCheckBox: State = GetCellsEx(ACol, ARow) == checkTrueText(ACol, ARow); return true;
    case ctRowCheckBox: {
        // The row's selection is shown by the box in column 0 alone.
        if (ACol != 0) return false;
        const int flag = rowFlagOfRealRow(ARow);
        State = flag >= 0 && GetRowSelect(flag);
        return true;
    }
    default: return false;
    }
}

bool TZurIrovodUdav::GetCheckBoxState(int ACol, int ARow, TCheckBoxState& State)
{
    const TCellGraphic* g = graphicOfRealRow(ACol, ARow);
    // The three-state value is read directly; the other kinds go through the two-state overload
    // and never give cbGrayed.
    if (g && g->CellType() == ctTriStateCheckBox) {
        State = g->CellCheckBoxState();
        return true;
    }
    bool checked = false;
    if (!GetCheckBoxState(ACol, ARow, checked)) return false;
    State = BoolToCheckBoxState(checked);
    return true;
}

bool TZurIrovodUdav::IsChecked(int ACol, int ARow)
{
    bool State = false;
    return GetCheckBoxState(ACol, ARow, State) && State;
}

bool TZurIrovodUdav::SetCheckBoxState(int ACol, int ARow, bool State)
{
    // No change event is raised here, which lets ClickCheckBox update a whole group with one
    // event. A three-state box falls to the default case and is refused; it needs the overload
    // that takes a TCheckBoxState.
    TCellGraphic* g = graphicOfRealRow(ACol, ARow);
    if (!g) return false;
    auto repaint = [&] {
        if (!IsHiddenRow(ARow)) repaintGraphicCell(ACol, RealToDisplRow(ARow));
    };
    switch (g->CellType()) {
    case ctCheckBox:
        g->SetCellBoolean(State);
        repaint();
        return true;
    case ctDataCheckBox:
    case ctVirtCheckBox:
        SetCellsEx(ACol, ARow, State ? checkTrueText(ACol, ARow) : checkFalseText(ACol, ARow));
        return true;
    case ctRowCheckBox: {
        if (ACol != 0) return false;
        const int flag = rowFlagOfRealRow(ARow);
        if (flag >= 0) SetRowSelect(flag, State);
        return true;
    }
    default: return false;
    }
}

bool TZurIrovodUdav::SetCheckBoxState(int ACol, int ARow, TCheckBoxState State)
{
    TCellGraphic* g = graphicOfRealRow(ACol, ARow);
    // Other kinds are refused, so a node holding a plain check box does not follow its children.
    if (!g || g->CellType() != ctTriStateCheckBox) return false;
    g->SetCellCheckBoxState(State);
    if (!IsHiddenRow(ARow)) repaintGraphicCell(ACol, RealToDisplRow(ARow));
    return true;
}

bool TZurIrovodUdav::SetCheckBoxStateNotify(int ACol, int ARow, bool State)
{
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) return false;
    switch (g->CellType()) {
    case ctCheckBox:
        if (g->CellBoolean() != State) {
            g->SetCellBoolean(State);
            // The handler may remove the graphic, so g is not used after this call.
            DoCheckBoxChange(ACol, ARow, State);
            repaintGraphicCell(ACol, ARow);
        }
        return true;
    case ctDataCheckBox:
    case ctVirtCheckBox: {
        // The old state must be read before the text is overwritten. The text is written even when
        // the state stays the same: a cell holding neither check text, set to false, gets the
        // false text without an event.
        const bool was = GetCellEx(ACol, ARow) == checkTrueText(ACol, ARow);
        SetCellEx(ACol, ARow, State ? checkTrueText(ACol, ARow) : checkFalseText(ACol, ARow));
        if (State != was) DoCheckBoxChange(ACol, ARow, State);
        return true;
    }
    case ctRowCheckBox: {
        if (ACol != 0) return false;
        // ARow is a displayed row here and must be turned into the index the selection flags use.
        const int flag = rowSelectIndex(ARow);
        if (GetRowSelect(flag) != State) {
            SetRowSelect(flag, State);
            DoCheckBoxChange(ACol, ARow, State);
        }
        return true;
    }
    default: return false;
    }
}

void TZurIrovodUdav::CheckAll(int ACol)
{
    // Each box that changes raises its own event. Three-state boxes are refused by
    // SetCheckBoxStateNotify and keep their state.
    for (int r = FixedRows(); r < RowCount(); ++r) SetCheckBoxStateNotify(ACol, r, true);
    if (NumHiddenColumns() > 0 && !IsHiddenColumn(ACol)) RepaintCol(RealToDisplCol(ACol));
}

void TZurIrovodUdav::UnCheckAll(int ACol)
{
    for (int r = FixedRows(); r < RowCount(); ++r) SetCheckBoxStateNotify(ACol, r, false);
}

void TZurIrovodUdav::DoCheckBoxChange(int ACol, int ARow, bool State)
{
    if (OnCheckBoxChange) OnCheckBoxChange(this, ACol, ARow, State);
}

// ---------------------------------------------------------------------------------------------------------
// Click or Space

bool TZurIrovodUdav::ClickCheckBox(int ACol, int ARow, bool UserAction)
{
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g || !isCheckKind(g->CellType())) return false;
    // Kept: a handler of the change may remove the graphic.
    const TCellType kind = g->CellType();
    // A node's box checks its group; a child's box sets its node's three-state box.
    const bool autoGroup = FGrouping.AutoCheckGroup();
    const bool nodeRow = autoGroup && IsNode(ARow);
    const bool contracted = nodeRow && GetNodeState(ARow);
    const int parent = autoGroup && !nodeRow ? GetParentRow(ARow) : -1;
    // The loops below count the node itself in the span: a span of 4 is the node and children at
    // offsets 1 to 3.
    const int span = nodeRow ? GetNodeSpan(ARow) : GetNodeSpan(parent);
    // The permission is asked before anything changes, so a refused click leaves the box, the text
    // and the group as they were. Calls from code skip the question.
    if (UserAction && !userMayClick(ACol, ARow, FControlLook.CheckAlwaysActive())) return false;

    bool NewState = false;
    QString oldText;
    QString newText;
    switch (kind) {
    case ctCheckBox:
        g->SetCellBoolean(!g->CellBoolean());
        NewState = g->CellBoolean();
        break;
    case ctTriStateCheckBox:
        if (nodeRow) {
            // A group is checked or not; a mixed group becomes checked.
            g->SetCellCheckBoxState(g->CellCheckBoxState() == cbChecked ? cbUnchecked : cbChecked);
            NewState = g->CellCheckBoxState() == cbChecked;
            break;
        }
        // Outside a node row the box cycles from unchecked to grayed, to checked and back to
        // unchecked.
        switch (g->CellCheckBoxState()) {
        case cbUnchecked: g->SetCellCheckBoxState(cbGrayed); break;
        case cbGrayed: g->SetCellCheckBoxState(cbChecked); break;
        case cbChecked: g->SetCellCheckBoxState(cbUnchecked); break;
        }
        // The event tells whether the box ended checked, as for the other kinds.
        NewState = g->CellCheckBoxState() == cbChecked;
        break;
    default: {
        oldText = GetCellEx(ACol, ARow);
        const QString on = checkTrueText(ACol, ARow);
        // Whatever is not the true text turns into it, so the first click on a blank cell checks
        // it.
        NewState = oldText != on;
        newText = NewState ? on : checkFalseText(ACol, ARow);
        SetCellEx(ACol, ARow, newText);
        break;
    }
    }
    repaintGraphicCell(ACol, ARow);
    DoCheckBoxChange(ACol, ARow, NewState);
    if (nodeRow) {
        const int real = RealRowIndex(ARow);
        // Children of a contracted node are hidden and have no displayed rows, so they are found
        // by counting on from the node's real row. In an open group each displayed row is
        // converted by itself, and children change without events of their own.
        for (int e = 1; e < span; ++e) SetCheckBoxState(ACol, contracted ? real + e : RealRowIndex(ARow + e), NewState);
    } else if (parent >= 0 && span > 1) {
        bool first = false;
        GetCheckBoxState(ACol, RealRowIndex(parent + 1), first);
        bool mixed = false;
        // The children are compared with the first one until one differs. With checked, checked,
        // unchecked and a span of 4, offset 3 differs and the node turns gray. A child without a
        // box leaves state false and so counts as unchecked.
        for (int e = 2; e < span && !mixed; ++e) {
            bool state = false;
            GetCheckBoxState(ACol, RealRowIndex(parent + e), state);
            mixed = state != first;
        }
        SetCheckBoxState(ACol, RealRowIndex(parent), mixed ? cbGrayed : (first ? cbChecked : cbUnchecked));
        repaintGraphicCell(ACol, parent);
    }
    // Only a changed text can be undone: the undo component replays cell texts.
    if (TAdvGridUndoRedo* undo = UndoRedo(); isTextKind(kind) && undo && oldText != newText)
        undo->RegisterChange(ACol, ARow, oldText, newText);
    return true;
}

bool TZurIrovodUdav::IsInCheckBox(int ACol, int ARow, int X, int Y)
{
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) return false;
    const TCellType t = g->CellType();
    if (!isCheckKind(t) && t != ctRadioButton) return false;
    // Without the precise setting the whole cell acts as the box.
    if (!FMouseActions.PreciseCheckBoxCheck()) return true;
    if (IsHiddenColumn(ACol)) return false;
    const TRect R = CellRect(RealToDisplCol(ACol), ARow);
    // A cell that is not in view has an empty rectangle and cannot be hit.
    if (R.IsEmpty()) return false;
    const int S = FControlLook.CheckSize();
    // The box sits 2 pixels from the cell's edge, or in the middle when centred: a 24 pixel cell
    // and a box of 14 put it 5 below the top. This has to agree with where the painter places the
    // box.
    int top = R.Top + 2;
    if (g->CellVAlign() == vaBottom)
        top = R.Bottom - S - 2;
    else if (g->CellVAlign() == vaCenter)
        top = R.Top + (R.Height() - S) / 2;
    TAlignment HA = dims.FDefaultAlignment;
    TVAlignment VA = look.FVAlignment;
    if (const TCellProperties* p = HasCellProperties(ACol, ARow) ? GetGridObject(ACol, ARow) : nullptr)
        HA = p->Alignment();
    // The alignment starts from the grid's default, is replaced by the cell's own if it has
    // properties, and DoGetAlignment has the last word.
    DoGetAlignment(ACol, ARow, HA, VA);
    int left = R.Left + 2;
    if (HA == taRightJustify) {
        const QString text = GetCellEx(ACol, ARow);
        // Right-aligned, the box stands before its text. With the edge at 200, a box of 15 and a
        // text of 40 it starts at 200 - 15 - 2 - 40 = 143.
        left = R.Right - S - 2 - (text.isEmpty() ? 0 : textWidth(text));
    } else if (HA == taCenter) {
        left = R.Left + (R.Width() - S) / 2;
    }
    // Right to left the box stands mirrored within its cell, as it is painted.
    if (UseRightToLeftAlignment()) left = R.Left + R.Right - left - S;
    return X >= left && X < left + S && Y >= top && Y < top + S;
}

// ---------------------------------------------------------------------------------------------------------
// Radio buttons

void TZurIrovodUdav::AddRadioButton(int ACol, int ARow, bool State)
{
    checkGraphicCell(ACol, ARow);
    if (TCellGraphic* g = CreateCellGraphic(ACol, ARow))
        g->SetRadioButton(State, true, haBeforeText, newControlVAlign());
}

void TZurIrovodUdav::RemoveRadioButton(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctRadioButton);
}

bool TZurIrovodUdav::HasRadioButton(int ACol, int ARow)
{
    return baseCellType(ACol, ARow) == ctRadioButton;
}

void TZurIrovodUdav::AddRadioButtonColumn(int ACol)
{
    // No button starts checked, so GetRadioButtonColumnIndex gives -1 until one is set or clicked.
    for (int r = FixedRows(); r < RowCount(); ++r) AddRadioButton(ACol, r, false);
}

void TZurIrovodUdav::RemoveRadioButtonColumn(int ACol)
{
    for (int r = FixedRows(); r < RowCount(); ++r) RemoveRadioButton(ACol, r);
}

bool TZurIrovodUdav::IsRadioButtonChecked(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0) return false;
    const QPoint B = BaseCell(ACol, ARow);
    const TCellGraphic* g = GetCellGraphic(B.x(), B.y());
    return g && g->CellType() == ctRadioButton && g->CellBoolean();
}

bool TZurIrovodUdav::SetRadioButtonState(int ACol, int ARow, bool State)
{
    if (ACol < 0 || ARow < 0) return false;
    const QPoint B = BaseCell(ACol, ARow);
    TCellGraphic* g = GetCellGraphic(B.x(), B.y());
    if (!g || g->CellType() != ctRadioButton) return false;
    // The other buttons of the column are left alone; keeping a single one checked is up to the
    // caller, as SetRadioButtonColumnIndex does. An unchanged state still returns true but saves
    // the repaint.
    if (g->CellBoolean() != State) {
        g->SetCellBoolean(State);
        repaintGraphicCell(B.x(), B.y());
    }
    return true;
}

void TZurIrovodUdav::SetRadioButtonColumnIndex(int ACol, int Index)
{
    // Index is a displayed row, not a position among the buttons: with one fixed row, 3 checks the
    // third data row. An Index that matches no row, such as -1, unchecks them all.
    for (int r = FixedRows(); r < RowCount(); ++r) SetRadioButtonState(ACol, r, r == Index);
}

int TZurIrovodUdav::GetRadioButtonColumnIndex(int ACol)
{
    for (int r = FixedRows(); r < RowCount(); ++r)
        if (IsRadioButtonChecked(ACol, r)) return r;
    return -1;
}

bool TZurIrovodUdav::ClickRadioButton(int ACol, int ARow, bool UserAction)
{
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g || g->CellType() != ctRadioButton) return false;
    if (UserAction && !userMayClick(ACol, ARow, FControlLook.CheckAlwaysActive())) return false;
    // A checked button stays checked when clicked again, and the click still counts as handled.
    if (g->CellBoolean()) return true;
    g->SetCellBoolean(true);
    repaintGraphicCell(ACol, ARow);
    // The search for the formerly checked button starts at row 0, so one in a fixed row is
    // unchecked too.
    for (int r = 0; r < RowCount(); ++r) {
        if (r == ARow) continue;
        TCellGraphic* other = GetCellGraphic(ACol, r);
        if (other && other->CellType() == ctRadioButton && other->CellBoolean()) {
            other->SetCellBoolean(false);
            repaintGraphicCell(ACol, r);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Radio groups

void TZurIrovodUdav::AddRadio(int ACol, int ARow, int DirRadio, int IdxRadio, TStringList* Items)
{
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    if (!g) return;
    g->SetCellType(ctRadio);
    // The graphic refers to the caller's list, whereas CreateRadio hands its graphic a list to
    // own.
    g->SetCellBitmap(TCellBitmapRef(Items));
    // This is the count at the time of the call. Items added later do not change it, and
    // AdvanceRadioSelection counts the list itself.
    g->SetCellAngle(Items ? Items->Count() : 0);
    g->SetCellBoolean(DirRadio != 0);
    g->SetCellIndex(IdxRadio);
}

TStringList* TZurIrovodUdav::CreateRadio(int ACol, int ARow, int DirRadio, int IdxRadio)
{
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    if (!g) return nullptr;
    g->SetCellType(ctRadio);
    // The list moves into the graphic and the returned pointer is for filling it. The caller must
    // not delete it or use it once the graphic has let go of it.
    TStringList* items = g->GiveCellBitmap(std::make_unique<TStringList>());
    g->SetCellAngle(0);
    g->SetCellBoolean(DirRadio != 0);
    g->SetCellIndex(IdxRadio);
    return items;
}

bool TZurIrovodUdav::GetRadioIdx(int ACol, int ARow, int& IdxRadio)
{
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g || g->CellType() != ctRadio) return false;
    IdxRadio = g->CellIndex();
    return true;
}

bool TZurIrovodUdav::SetRadioIdx(int ACol, int ARow, int IdxRadio)
{
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g || g->CellType() != ctRadio) return false;
    g->SetCellIndex(IdxRadio);
    // Clearing the selection clears the cell text as well; other indexes leave the text as it is.
    if (IdxRadio == -1) SetCellEx(ACol, ARow, QString());
    repaintGraphicCell(ACol, ARow);
    return true;
}

TStringList* TZurIrovodUdav::GetRadioStrings(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0) return nullptr;
    // A merged cell finds the list through its base cell, while GetRadioIdx and SetRadioIdx look
    // at the given cell alone.
    const QPoint B = BaseCell(ACol, ARow);
    const TCellGraphic* g = GetCellGraphic(B.x(), B.y());
    return g && g->CellType() == ctRadio ? g->CellBitmapAs<TStringList>() : nullptr;
}

bool TZurIrovodUdav::IsRadio(int ACol, int ARow)
{
    return baseCellType(ACol, ARow) == ctRadio;
}

void TZurIrovodUdav::RemoveRadio(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctRadio);
}

bool TZurIrovodUdav::AdvanceRadioSelection(int ACol, int ARow, bool CheckEditable)
{
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g || g->CellType() != ctRadio) return false;
    if (CheckEditable && !userMayClick(ACol, ARow, FControlLook.RadioAlwaysActive())) return false;
    const TStringList* items = g->CellBitmapAs<TStringList>();
    // A group without items has nothing to select.
    if (!items || items->Count() == 0) return false;
    const int idx = g->CellIndex();
    // Without a stored index the cell text tells the current item. With items A, B, C, index 2
    // gives 3, which wraps to A; index -1 with the text B gives 1 + 1 = 2, so C. A text not in the
    // list gives -1 + 1 = 0 and starts at A.
    int Next = idx >= 0 ? idx + 1 : items->IndexOf(GetCellEx(ACol, ARow)) + 1;
    if (Next >= items->Count()) Next = 0;
    // An index below -1 is left untouched, so such a group goes on finding its current item by the
    // cell text.
    if (idx >= -1) g->SetCellIndex(Next);
    g->SetCellVar(Next);
    SetCellEx(ACol, ARow, items->Get(Next));
    return false;
}
