// The left button press (HandleWMLButtonDown): its branches in their fixed order, from the selection resize
// handle and fixed-edge sizing through buttons, nodes, radio groups, ratings, links and header selection to
// check boxes and direct editing; only a press none of them takes reaches the class library grid.
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/foundation/AsgHTMLE.h"
#include "controls/grid/AdvGrid.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {

// The single shift value the press reports: Alt, else Shift, else Control, else none.
TShiftState shiftValue(TShiftState Shift)
{
    if (Shift.testFlag(Qt::AltModifier)) return Qt::AltModifier;
    if (Shift.testFlag(Qt::ShiftModifier)) return Qt::ShiftModifier;
    if (Shift.testFlag(Qt::ControlModifier)) return Qt::ControlModifier;
    return Qt::NoModifier;
}

bool inside(const TGridRect& S, int ACol, int ARow)
{
    return ACol >= S.Left && ACol <= S.Right && ARow >= S.Top && ARow <= S.Bottom;
}

}  // namespace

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
    if (Button == mbLeft)
        HandleWMLButtonDown(Shift, X, Y);
    else if (Button == mbRight)
        HandleWMRButtonDown(Shift, X, Y);
    else {
        TBaseGrid::MouseDown(Button, Shift, X, Y);
        fireMouseDown(Button, Shift, X, Y);
    }
}

void TZurIrovodUdav::fireMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TZurIrovodUdav::inheritedLButtonDown(TShiftState Shift, int X, int Y)
{
    HandleMouseDown(mbLeft, Shift, X, Y);
}

void TZurIrovodUdav::clickStep()
{
    Click();
}

TRect TZurIrovodUdav::resizeHandleRect()
{
    if (!SelectionResizer() || !SelectionRectangle()) return TRect{};
    const TGridRect S = Selection();
    if (S.Right < 0 || S.Bottom < 0 || S.Right >= ColCount() || S.Bottom >= RowCount()) return TRect{};
    const TRect R = CellRect(S.Right, S.Bottom);
    if (R.Right <= R.Left || R.Bottom <= R.Top) return TRect{};
    // The painter draws the handle at the cell's bottom-right corner in either reading order.
    return TRect{R.Right - 6, R.Bottom - 6, R.Right, R.Bottom};
}

bool TZurIrovodUdav::pressOnResizeHandle(int X, int Y, bool Selecting)
{
    if (Selecting) {
        const TRect H = resizeHandleRect();
        if (!(X >= H.Left && X < H.Right && Y >= H.Top && Y < H.Bottom)) return false;
        gridState_ = gsSelecting;
    }
    const TGridRect S = Selection();
    press.FDropSelection = S;
    // The release pastes these cells into the selection it ends with.
    CopySelectionToClipboard();
    press.FMouseResize = true;
    const int c = Col(), r = Row();
    if (!Options().Contains(goEditing) && !FMouseActions.RangeSelectAndEdit()) inheritedLButtonDown(Qt::NoModifier, X, Y);
    SetSelection(S);
    if (Col() != c || Row() != r) MoveColRow(c, r, false, false);
    SetSelection(S);
    if (Selecting) gridState_ = gsSelecting;
    MouseMove(Qt::NoModifier, X, Y);
    return true;
}

// A fixed column's right edge lies at the widths of the columns before it, each with its one-pixel line, plus
// its own width: the zone is the two pixels on either side of it.
int TZurIrovodUdav::fixedColEdgeAt(int X)
{
    int start = 0;
    for (int c = 0; c < FixedCols(); ++c) {
        if (std::abs(start + ColWidths(c) - X) < 3) return c;
        start += ColWidths(c) + 1;
    }
    return -1;
}

int TZurIrovodUdav::fixedRowEdgeAt(int Y)
{
    int start = 0;
    for (int r = 0; r < FixedRows(); ++r) {
        if (std::abs(start + RowHeights(r) - Y) < 3) return r;
        start += RowHeights(r) + 1;
    }
    return -1;
}

bool TZurIrovodUdav::pressOnFixedEdge(int ACol, int ARow, int X, int Y)
{
    const bool valid = ACol >= 0 && ARow >= 0 && !IsDesigning();
    if (keys.FSizeFixed) {
        press.FSizingFixed = true;
        press.FSizeFixedX = X;
        DrawColSizingLine(X);
        if (valid) press.FSizingFixedCol = fixedColEdgeAt(X);
        return true;
    }
    if (keys.FSizeFixedR) {
        press.FSizingFixedR = true;
        press.FSizeFixedY = Y;
        DrawRowSizingLine(Y);
        if (valid) press.FSizingFixedRow = fixedRowEdgeAt(Y);
        return true;
    }
    return false;
}

void TZurIrovodUdav::followLink(int ACol, int ARow, const QString& Anchor)
{
    const int at = Anchor.toUpper().indexOf(QLatin1String("CELL://"));
    if (at >= 0) {
        QPoint P;
        if (ParseCellReference(Anchor.mid(7), P) && P.x() >= 0 && P.y() >= 0 && P.x() < ColCount() &&
            P.y() < RowCount()) {
            SetRow(P.y());
            SetCol(P.x());
            ScrollInView(P.x(), P.y());
        }
        return;
    }
    Q_UNUSED(ACol);
    Q_UNUSED(ARow);
    if (LinkOpenAllowed(Anchor)) platform::ShellOpen(Anchor);
}

bool TZurIrovodUdav::LinkOpenAllowed(const QString& Anchor)
{
    const QString a = Anchor.trimmed().toLower();
    static const char* const schemes[] = {"http://", "https://", "ftp://", "mailto:"};
    for (const char* s : schemes)
        if (a.startsWith(QLatin1String(s)) && a.size() > static_cast<int>(qstrlen(s))) return true;
    return false;
}

void TZurIrovodUdav::HandleFormControlClick(const QString& Text, const QString& CtrlType, const QString& CtrlVal,
                                            const QString& CtrlID, const TRect& R, int ACol, int ARow, int RCol)
{
    // The control's new value is already in the cell; the editor opens over the control (edits and combos
    // only: EditFormControl leaves the other kinds alone).
    EditFormControl(Text, CtrlType, CtrlVal, CtrlID, R, ACol, RCol, ARow);
}

bool TZurIrovodUdav::pressOnLink(int ACol, int ARow, int RC, int OrigCol, int OrigRow, int X, int Y)
{
    QString Text = Cells(RC, ARow);
    const int Kind = CellTextKind(Text, EnableHTML());
    if (!URLShow() && Kind != 1) return false;
    QString Anchor;
    THTMLPaintResult hit;
    bool control = false;
    if (Kind != 1) {
        if (HasURLScheme(Text)) Anchor = Text;
    } else {
        control = linkHitTest(Text, ACol, ARow, RC, X, Y, hit);
        Anchor = hit.HitRef;
        if (!control && Anchor.isEmpty() && hit.ControlID.isEmpty()) Anchor.clear();
        if (control && Anchor.isEmpty()) Anchor = hit.ControlID;
    }
    if (!Anchor.isEmpty()) {
        bool AutoHandle = true;
        bool Editable = (Options().Contains(goEditing) || editing.FEditDisable) &&
                        !GetReadOnly(RealColIndex(OrigCol), OrigRow);
        if (control) DoCanEditCell(OrigCol, OrigRow, Editable);
        if (control && Editable) {
            const QString type = hit.ControlType.toUpper();
            QString val = hit.ControlValue;
            if (type == QLatin1String("BUTTON")) {
                press.FCtrlXY = TPoint{RC, ARow};
                press.FCtrlDown = true;
                RepaintCell(ACol, ARow);
            } else if (type == QLatin1String("CHECK")) {
                val = val.toUpper() == QLatin1String("TRUE") ? QStringLiteral("FALSE") : QStringLiteral("TRUE");
                SetHTMLControlValue(Text, hit.ControlID, val);
                SetCells(RC, ARow, Text);
            } else if (type == QLatin1String("RADIO")) {
                Text = UncheckHTMLRadios(Text);
                val = QStringLiteral("TRUE");
                SetHTMLControlValue(Text, hit.ControlID, val);
                SetCells(RC, ARow, Text);
            }
            if (OnControlClick) OnControlClick(this, ARow, ACol, hit.ControlID, hit.ControlType, val);
            HandleFormControlClick(Text, hit.ControlType, val, hit.ControlID, hit.ControlRect, ACol, ARow, RC);
            AutoHandle = false;
        } else if (OnAnchorClick) {
            OnAnchorClick(this, ARow, ACol, Anchor, AutoHandle);
        }
        if (AutoHandle && !control) followLink(ACol, ARow, Anchor);
        return true;
    }
    if (Kind == 1 && Text.toUpper().contains(QLatin1String("<CONTROL"))) {
        if (OnClickCell) OnClickCell(this, OrigRow, OrigCol);
        HideInplaceEdit();
        SetSelection(TGridRect{ACol, ARow, ACol, ARow});
        return true;
    }
    return false;
}

void TZurIrovodUdav::pressOnHeader(int ACol, int ARow, TShiftState Shift, const TGridRect& OldSel)
{
    const bool shift = Shift.testFlag(Qt::ShiftModifier);
    const TMouseSelectMode mode = selection.FMouseSelectMode;
    const int oldCol = Col();
    const int oldRow = Row();
    // The header selection closes as leaving the grid would: flagged rows follow it.
    const auto select = [&](const TGridRect& R) {
        SetSelection(R);
        selection.FSelHidden = false;
        DoExit(nullptr);
        if (ActiveCellShow()) RepaintActiveHeaders(oldCol, oldRow, Col(), Row());
    };
    if (ACol < FixedCols() && ARow < FixedRows() && FMouseActions.AllSelect() && Options().Contains(goRangeSelect) &&
        mode == msAll) {
        SetFocus();
        HideSelection();
        TGridRect R{FixedCols(), FixedRows(), ColCount() - 1, RowCount() - 1};
        MouseDownHook(R);
        select(R);
    }
    if (ACol < FixedCols() && ARow >= FixedRows() && FMouseActions.RowSelect() && mode == msRow) {
        if (editing.EditMode) SetFocus();
        HideSelection();
        if (FMouseActions.DisjunctCellSelect()) selection.FSelectedCells.Clear();
        // A parked selection lies outside the grid: the range stops at the last row.
        const int top = shift ? std::min(ARow, OldSel.Top) : ARow;
        const int bottom = shift ? std::min(std::max(ARow, OldSel.Top), RowCount() - 1) : ARow;
        select(TGridRect{FixedCols(), top, ColCount() - 1, bottom});
        press.FMouseSelectStart = ARow;
        if (!RowIndicator().Empty()) RepaintCol(0);
    }
    if (ACol >= FixedCols() && ARow < FixedRows() && FMouseActions.ColSelect() && Options().Contains(goRangeSelect) &&
        mode == msColumn) {
        SetFocus();
        HideSelection();
        if (FMouseActions.DisjunctCellSelect()) selection.FSelectedCells.Clear();
        int left = ACol, right = ACol;
        if (shift) {
            if (ACol < OldSel.Left)
                right = std::min(OldSel.Right, ColCount() - 1);
            else
                left = OldSel.Left;
        }
        select(TGridRect{left, FixedRows(), right, RowCount() - 1});
        press.FMouseSelectStart = ACol;
    }
}

int TZurIrovodUdav::nodeRowCount()
{
    int n = 0;
    ForEachObject(0, RowCount() - 1, [&](int c, int r, TCellObject*) {
        if (c == 0 && GetCellType(0, r) == ctNode) ++n;
    });
    return n;
}

void TZurIrovodUdav::HandleWMLButtonDown(TShiftState Shift, int X, int Y)
{
    TGridEditState& ed = editing;
    press.FDoOnClick = press.FMouseKeepDown = true;
    chrome.FMouseDownMove = true;
    press.FSpinUpClick = press.FSpinDnClick = false;
    press.FLeftDown = true;
    // A press on the grid ends an open fixed-cell edit as losing the focus would.
    if (FixedCellEditor()) stopFixedEdit();
    bool EditingDropped = false;
    int ACol = -1;
    int ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    const TGridRect OldSel = Selection();
    // The selection resize handle.
    if (SelectionResizer() && SelectionRectangle() && pressOnResizeHandle(X, Y, true)) return;
    // A range press leaves editing while it selects.
    if (Options().Contains(goEditing) && FMouseActions.RangeSelectAndEdit() && !inside(OldSel, ACol, ARow)) {
        TGridOptions o = Options();
        o.Exclude(goEditing);
        SetOptions(o);
    }
    // The application may refuse the press outright.
    bool Allow = true;
    if (OnCanClickCell) OnCanClickCell(this, ARow, ACol, Allow);
    if (!Allow) return;
    const int OrigCol = ACol;
    const int OrigRow = ARow;
    // A grid used as a cell picker leaves the whole press to its descendant.
    if (dispatch.FCellSelector) {
        BeforeMouseDown(ACol, ARow);
        CellSelectorClick(ACol, ARow);
        return;
    }
    // The move step found the pointer over the resize handle.
    if (selection.FMouseSelectMode == msResize) {
        pressOnResizeHandle(X, Y, false);
        return;
    }
    // A press without Control starts a new disjunct cell selection.
    const TShiftState sv = shiftValue(Shift);
    if (FMouseActions.DisjunctCellSelect() && sv != Qt::ControlModifier && ACol >= 0 && ARow >= 0 &&
        !IsFixed(ACol, ARow)) {
        selection.FSelectedCells.Clear();
        Invalidate();
    }
    // Lookup typing ends; move and button state start afresh.
    nav.SearchInc.clear();
    chrome.FMoveColInd = -1;
    press.FMoveRowInd = -1;
    dragMove.FMoveEnded = false;
    press.FSelectionClick = false;
    press.FPushedCellButton = TPoint{-1, -1};
    const int L0 = LeftCol();
    const int T0 = TopRow();
    press.FOldKeepLeftCol = L0;
    press.FOldTopRow = T0;
    // The cell whose right or bottom edge the press may be on (the sizing step names the one it sizes).
    if (ARow == 0)
        MouseToCell(X - 5, Y, scroll.Colclicked, scroll.Rowclicked);
    else if (ACol == 0)
        MouseToCell(X, Y - 4, scroll.Colclicked, scroll.Rowclicked);
    else
        MouseToCell(X - 5, Y - 4, scroll.Colclicked, scroll.Rowclicked);
    if (scroll.Colclicked >= 0 && scroll.Rowclicked >= 0) {
        scroll.Colclickedsize = ColWidths(scroll.Colclicked);
        scroll.Rowclickedsize = RowHeights(scroll.Rowclicked);
    }
    press.Clickposx = X;
    press.Clickposy = Y;
    // Where the press lies from the edge of that cell: recorded for every press, whichever branch takes it.
    {
        TRect C;
        if (scroll.Colclicked >= 0 && scroll.Rowclicked >= 0) C = CellRect(scroll.Colclicked, scroll.Rowclicked);
        press.Clickposdx = press.Clickposx - C.Right;
        press.Clickposdy = press.Clickposy - C.Bottom;
    }
    sizingPressStarts();
    // Outside the cells.
    if (ACol < 0 || ARow < 0) {
        HideInplaceEdit();
        if (!dims.FFixedRowAlways) inheritedLButtonDown(Shift, X, Y);
        return;
    }
    const bool InFixed = ACol < FixedCols() || ARow < FixedRows();
    // The base cell of a merged range.
    int RC = RealColIndex(ACol);
    if (RC >= 0 && RC < TotalColCount() && ARow < RowCount() && IsMergedNonBaseCell(RC, ARow)) {
        const QPoint b = BaseCell(RC, ARow);
        ACol = RealToDisplCol(b.x());
        ARow = b.y();
        RC = b.x();
    }
    const TRect R = CellRect(ACol, ARow);
    // The editor puts its caret at the click.
    if (FMouseActions.CaretPositioning()) ed.LButFlg = true;
    // Edges of fixed columns and rows.
    if (pressOnFixedEdge(ACol, ARow, X, Y)) return;
    const bool fixedCell = IsFixed(ACol, ARow);
    if (InFixed || fixedCell) HideInplaceEdit();
    const bool HookFixed = fixedCell && !InFixed;
    bool IsNodeRow = IsNode(ARow);
    const bool onGlyph = IsNodeRow && ACol == 0 && IsOnNodeGlyph(ARow, X);
    // Fixed cells drawn as buttons.
    if ((InFixed || HookFixed) && FixedAsButtons() && Options().Contains(goFixedVertLine) &&
        Options().Contains(goFixedHorzLine) && Ctl3D() && !onGlyph) {
        press.FPushedFixedCell = R;
        press.FPushedCellButton = TPoint{ACol, ARow};
        press.FFixedCellPushed = true;
        RepaintCell(ACol, ARow);
        IsNodeRow = false;
    }
    const bool cellInGrid = RC >= 0 && RC < TotalColCount() && ARow < RowCount();
    if (!IsDesigning() && cellInGrid) {
        // Always-visible spin buttons: the upper or lower half.
        if (FControlLook.SpinButtonsAlwaysVisible() && DoHasSpinEdit(RC, ARow) &&
            (UseRightToLeftAlignment() ? X < R.Left + 17 : X > R.Right - 18)) {
            if (Y > R.Top + (R.Bottom - R.Top) / 2)
                press.FSpinDnClick = true;
            else
                press.FSpinUpClick = true;
        }
        // The node glyph of a header row expands or contracts every node.
        if (ARow < FixedRows() && ACol == 0 && IsNodeRow && onGlyph && FMouseActions.NodeAllExpandContract()) {
            const bool contracted = nodeContracted(ARow);
            if (contracted)
                ExpandAll();
            else
                ContractAll();
            if (TCellGraphic* g = GetCellGraphic(0, ARow)) g->SetCellBoolean(!contracted);
            RepaintCell(0, ARow);
        }
        // The node glyph of a data row toggles its node.
        if (ARow >= FixedRows() && ACol == 0 && IsNodeRow && onGlyph) {
            fireMouseDown(mbLeft, sv, X, Y);
            if (OnClickCell) OnClickCell(this, ARow, ACol);
            const int RealRow = RealRowIndex(ARow);
            bool allow = true;
            if (!nodeContracted(ARow)) {
                if (OnBeforeContractNode) OnBeforeContractNode(this, ARow, RealRow, allow);
                if (allow) {
                    ContractNode(RealRow);
                    if (OnContractNode) OnContractNode(this, ARow, RealRow);
                }
            } else {
                if (OnBeforeExpandNode) OnBeforeExpandNode(this, ARow, RealRow, allow);
                if (allow) {
                    ExpandNode(RealRow);
                    if (OnExpandNode) OnExpandNode(this, ARow, RealRow);
                }
            }
            if (FMouseActions.MoveRowOnNodeClick()) SetRow(ARow);
            return;
        }
        // Radio groups.
        if (IsRadio(RC, ARow) && (IsEditable(RC, ARow) || FControlLook.RadioAlwaysActive())) {
            HideInplaceEdit();
            // Mirrored, side-by-side items run from the cell's right edge.
            RadioGroupClick(RC, ARow, UseRightToLeftAlignment() ? R.Right - 1 - X : X - R.Left, Y - R.Top);
            SetFocus();
            return;
        }
        // Column 0 of a grid with nodes only reports the press.
        if (ACol == 0 && ARow >= FixedRows() && !FMouseActions.RowSelect() && !Options().Contains(goRowSizing) &&
            nodeRowCount() > 0) {
            fireMouseDown(mbLeft, sv, X, Y);
            if (OnClickCell) OnClickCell(this, ARow, ACol);
            return;
        }
        // A press on the selection of a drag source may start a drag when the mouse moves.
        const bool nearEdge = std::abs(X - R.Left) < 4 || std::abs(X - R.Right) < 4;
        if ((IsCellSelected(ACol, ARow) || (ARow < FixedRows() && !EnhRowColMove())) &&
            !Options().Contains(goEditing) && !HasButton(RC, ARow) && !HasCheckBox(RC, ARow) &&
            FDragDropSettings.OleDropSource() &&
            !(ARow < FixedRows() && (FMouseActions.ColSelect() || FMouseActions.AllSelect())) && ACol >= FixedCols() &&
            !(Options().Contains(goColSizing) && nearEdge)) {
            SetFocus();
            fireMouseDown(mbLeft, sv, X, Y);
            press.FSelectionClick = true;
            if (OnClickCell) OnClickCell(this, ARow, ACol);
            return;
        }
        // Rating stars: half a star per 9 pixels.
        if (HasRating(RC, ARow) && IsEditable(RC, ARow)) {
            HideInplaceEdit();
            // Mirrored, the stars run from the cell's right edge.
            const int dx = UseRightToLeftAlignment() ? R.Right - 1 - X : X - R.Left;
            double V = std::trunc(static_cast<double>(dx) / 9.0) / 2.0;
            if (DoRatingChange(RC, ARow, V)) {
                SetFloats(RC, ARow, V);
                RepaintCell(ACol, ARow);
            }
            return;
        }
        // Cell buttons and expand buttons.
        const auto pressButton = [&](const TRect& B) {
            HideInplaceEdit();
            if (!fixedCell) {
                const FlagScope force(ed.FForceSel, true);
                SelectCell(ACol, ARow);
            }
            if (X >= B.Left && X < B.Right && Y >= B.Top && Y < B.Bottom) {
                PushButton(ACol, ARow, true);
                press.FPushedCellButton = TPoint{ACol, ARow};
                if (OnClickCell) OnClickCell(this, ARow, ACol);
                return true;
            }
            return false;
        };
        if (HasButton(RC, ARow) && pressButton(GetCellButtonRect(ACol, ARow))) return;
        if (HasExpand(RC, ARow) && pressButton(GetExpandButtonRect(RC, ARow))) return;
    }
    // A merged cell hands the class library a point inside its base cell.
    int PX = X;
    int PY = Y;
    if (cellInGrid && IsMergedCell(RC, ARow) && !fixedCell && !OnMouseDown) {
        if (UseRightToLeftAlignment()) {
            for (int c = ACol; c < OrigCol; ++c) PX += ColWidths(c);
            PY = R.Top + 2;
        } else {
            PX = R.Left + 2;
            PY = R.Top + 2;
        }
    }
    // A cell beyond the counts (a merged range reaching past them).
    if (ACol >= ColCount() || ARow >= RowCount()) {
        inheritedLButtonDown(Shift, PX, PY);
        return;
    }
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    // Disjunct rows.
    if (FMouseActions.DisjunctRowSelect() && ARow >= FixedRows() && !(ACol == 0 && FMouseActions.HotmailRowSelect())) {
        if (Shift.testFlag(Qt::ShiftModifier)) {
            inheritedLButtonDown(Shift, PX, PY);
            SetSelection(TGridRect{ACol, ARow, std::clamp(OldSel.Left, 0, ColCount() - 1),
                                   std::clamp(OldSel.Top, 0, RowCount() - 1)});
            return;
        }
        if (ctrl || FMouseActions.DisjunctRowSelectNoCtrl()) {
            const int flagRow = FMouseActions.RowSelectPersistent() ? RealRowIndex(ARow) : ARow;
            if (GetRowSelect(flagRow)) press.FDeselectState = true;
        } else {
            visual.FMouseDown = true;
            if (!Shift.testFlag(Qt::AltModifier)) ClearRowSelect();
        }
    }
    // Disjunct columns.
    if (FMouseActions.DisjunctColSelect() && ACol >= FixedCols()) {
        if (ctrl) {
            if (GetColSelect(ACol)) press.FDeselectState = true;
        } else {
            visual.FMouseDown = true;
            ClearColSelect();
        }
    }
    // Links and form controls.
    if (cellInGrid && pressOnLink(ACol, ARow, RC, OrigCol, OrigRow, X, Y)) return;
    // Header selection.
    Movecell = -1;
    pressOnHeader(ACol, ARow, Shift, OldSel);
    // The header cell a drag would move.
    if (ARow < FixedRows() && ACol >= FixedCols())
        Movecell = ACol;
    else if (ACol < FixedCols() && ARow >= FixedRows())
        Movecell = ARow;
    MoveOfsX = X - R.Left;
    MoveOfsY = Y - R.Top;
    bool CanEdit = Options().Contains(goEditing) || FMouseActions.RangeSelectAndEdit();
    QueryCellEditable(RC, ARow, CanEdit);
    // A press on a check box or a column radio button toggles it (such a cell never opens an editor).
    if (cellInGrid) {
        const bool hotmail = ACol == 0 && FMouseActions.HotmailRowSelect();
        const bool radioButton = HasRadioButton(RC, ARow);
        if ((CanEdit || FControlLook.CheckAlwaysActive() || hotmail) && (HasCheckBox(RC, ARow) || radioButton) &&
            IsInCheckBox(RC, ARow, X, Y)) {
            clickOnCheckBox(ACol, ARow, RC, radioButton, hotmail);
            fireMouseDown(mbLeft, Shift, X, Y);
            clickStep();
            return;
        }
    }
    // Direct editing starts from a closed editor with the focus in the grid.
    const bool normal = !InFixed && !fixedCell;
    const bool DropDownButton = normal && FControlLook.DropDownAlwaysVisible() && DoHasComboBox(RC, ARow);
    const bool directEdit = FMouseActions.DirectEdit() || (FControlLook.DropDownAlwaysVisible() && DropDownButton);
    const bool mayEdit = CanEdit || (FMouseActions.EditOnDblClickOnly() && DropDownButton);
    if (normal && mayEdit && directEdit) {
        if (FMouseActions.EditOnDblClickOnly() && DropDownButton) ed.FEditActive = false;
        HideInplaceEdit();
        SetFocus();
    }
    // A range press on another cell selects instead of editing; "current" is a selection of that cell alone.
    const TGridRect sel = Selection();
    const bool OnCurrent = X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom && sel.Left == ACol &&
                           sel.Right == ACol && sel.Top == ARow && sel.Bottom == ARow;
    if (!OnCurrent && FMouseActions.RangeSelectAndEdit() && !fixedCell && !InFixed && !CanEdit) {
        EditingDropped = true;
        TGridOptions o = Options();
        o.Exclude(goEditing);
        SetOptions(o);
    }
    // Cells a hook declares fixed only report the click (the floating footer row not even that).
    if (HookFixed) {
        if (FFloatingFooter.Visible() && FFloatingFooter.FooterStyle() == fsFixedLastRow && ARow == RowCount() - 1)
            return;
        if (OnClickCell) OnClickCell(this, ARow, ACol);
        return;
    }
    // The class library's press (selection, the editor of the current cell) with AlwaysEdit off.
    const bool KeepVisible = ARow == TopRow() + VisibleRowCount() || ACol == LeftCol() + VisibleColCount() ||
                             (ACol == LeftCol() && LeftCol() > FixedCols());
    const bool keepScroll = Options().Contains(goRowSelect) && FNavigation.KeepHorizScroll();
    if (keepScroll) BeginUpdate();
    {
        const bool always = FNavigation.AlwaysEdit();
        const auto restore = [&] {
            ed.FEditStart = false;
            FNavigation.SetAlwaysEdit(always);
            if (keepScroll) {
                SetLeftCol(L0);
                EndUpdate();
            }
        };
        FNavigation.SetAlwaysEdit(false);
        ed.FEditStart = true;
        try {
            if (!selection.FSelHidden) inheritedLButtonDown(Shift, PX, PY);
            if (gridState_ == gsSelecting && KeepVisible && FMouseActions.NoAutoRangeScroll()) gridState_ = gsNormal;
            if (TopRow() != T0 && FMouseActions.NoScrollOnPartialRow()) {
                SetTopRow(T0);
                press.FLeftDown = false;
                HandleWMLButtonUp(Qt::NoModifier, X, Y);
            }
        } catch (...) {
            restore();
            throw;
        }
        restore();
    }
    // OnClickCell, unless the press is on a header column edge that sizes.
    const bool onEdge = ARow < FixedRows() && Options().Contains(goColSizing) &&
                        (std::abs(X - R.Left) < 4 || std::abs(X - R.Right) < 4);
    if (!onEdge && OnClickCell) OnClickCell(this, ARow, ACol);
    // A validating grid remembers the cell the edit starts from.
    if (OnCellValidate) {
        ed.FEntered = false;
        SaveOldCell(Col(), Row());
    }
    // A merged cell opens its editor on the current cell or with direct editing.
    if (normal && IsMergedCell(RC, ARow) && (OnCurrent || FMouseActions.DirectEdit()) && CanEdit && !ed.EditMode)
        ShowInplaceEdit();
    // A press near a cell's side edge never opens an editor.
    if (std::abs(X - R.Left) < 4 || std::abs(X - R.Right) < 4) {
        if (EditingDropped) gridState_ = gsSelecting;
        return;
    }
    // Direct editing.
    if (normal && mayEdit && directEdit && !HasControlGraphic(RC, ARow) && !ed.EditMode) {
        if (FMouseActions.EditOnDblClickOnly() && DropDownButton && !Options().Contains(goEditing)) {
            TGridOptions o = Options();
            o.Include(goEditing);
            SetOptions(o);
            SetFocus();
        }
        // The changing events decide, also where the press itself did not move the cursor.
        bool Allow = true;
        if (Row() != ARow && OnRowChanging) OnRowChanging(this, Row(), ARow, Allow);
        if (Col() != ACol && OnColChanging) OnColChanging(this, Col(), ACol, Allow);
        if ((Row() != ARow || Col() != ACol) && OnCellChanging) OnCellChanging(this, Row(), Col(), ARow, ACol, Allow);
        if (Allow) {
            const int tc = IsBaseCell(RealColIndex(OrigCol), OrigRow) ? OrigCol : ACol;
            const int tr = IsBaseCell(RealColIndex(OrigCol), OrigRow) ? OrigRow : ARow;
            SetSelection(TGridRect{tc, tr, tc, tr});
            SaveOldCell(tc, tr);
            ShowEditor();
        }
    }
    // A range press with editing dropped goes on selecting.
    if (EditingDropped) gridState_ = gsSelecting;
}
