// The left button release (HandleWMLButtonUp): it closes every state the press opened (fixed-edge sizing,
// pressed fixed cells and cell buttons, disjunct flags, the selection resize drag) and turns a click on the
// sort row of the header into a sort.
#include "controls/grid/AdvGrid.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

// A fixed column or row dragged past its own start keeps a sliver that can still be grabbed.
constexpr int MinFixedSize = 4;

std::uint32_t tickCount()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<std::uint32_t>(clock.elapsed());
}

}  // namespace

void TZurIrovodUdav::MouseUp(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (Button == mbLeft)
        HandleWMLButtonUp(Shift, X, Y);
    else if (Button == mbRight)
        HandleWMRButtonUp(Shift, X, Y);
    else {
        TBaseGrid::MouseUp(Button, Shift, X, Y);
        if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
    }
}

void TZurIrovodUdav::inheritedLButtonUp(TShiftState Shift, int X, int Y)
{
    HandleMouseUp(mbLeft, Shift, X, Y);
}

void TZurIrovodUdav::HandleWMLButtonUp(TShiftState Shift, int X, int Y)
{
    // Every release ends the press state.
    moves.FColMoveFlg = press.ColSizeFlg = false;
    visual.FMouseDown = false;
    press.FMouseKeepDown = false;
    press.FLeftDown = false;
    selection.FMouseSelectMode = msNormal;
    bool Unflagged = false;
    if (press.FCtrlDown) {
        press.FCtrlDown = false;
        const int dc = RealToDisplCol(press.FCtrlXY.X);
        if (dc >= 0) RepaintCell(dc, press.FCtrlXY.Y);
    }
    chrome.FMouseDownMove = false;
    if (Look() == glListView) {
        RepaintRow(0);
        if (FixedCols() > 0) RepaintCol(0);
    }
    press.FMouseSelectStart = -1;
    if (!IsDesigning()) hideMoveArrows();
    // End of fixed column sizing: the width counts no grid lines.
    if (press.FSizingFixed) {
        DrawColSizingLine(press.FSizeFixedX);
        keys.FSizeFixed = press.FSizingFixed = false;
        const int c = press.FSizingFixedCol;
        if (c >= 0 && c < ColCount()) {
            int W = X;
            for (int i = 0; i < c; ++i) W -= ColWidths(i);
            W = std::max(W, MinFixedSize);
            SetColWidths(c, W);
            if (OnEndColumnSize) OnEndColumnSize(this, c);
            if (OnUpdateColumnSize) {
                OnUpdateColumnSize(this, c, W);
                if (W != ColWidths(c)) SetColWidths(c, std::max(W, 0));
            }
        }
    }
    // End of fixed row sizing.
    if (press.FSizingFixedR) {
        DrawRowSizingLine(press.FSizeFixedY);
        keys.FSizeFixedR = press.FSizingFixedR = false;
        const int r = press.FSizingFixedRow;
        if (r >= 0 && r < RowCount()) {
            int H = Y;
            for (int i = 0; i < r; ++i) H -= RowHeights(i);
            SetRowHeights(r, std::max(H, MinFixedSize));
            if (OnEndRowSize) OnEndRowSize(this, r);
        }
    }
    // A fixed cell drawn as a button comes up again.
    if (press.FFixedCellPushed) {
        press.FFixedCellPushed = false;
        InvalidateRect(press.FPushedFixedCell);
    }
    int ACol = -1;
    int ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    const int DCol = ACol;
    const bool valid = ACol >= 0 && ARow >= 0;
    // A pressed button: the click when the release lands on it (a fixed one anywhere in the cells).
    if (press.FPushedCellButton.X != -1) {
        const int PC = press.FPushedCellButton.X;
        const int PR = press.FPushedCellButton.Y;
        bool Enabled = Options().Contains(goEditing);
        if (valid && !FControlLook.NoDisabledButtonLook()) Enabled = CanEditCell(ACol, ARow);
        const bool fixedPress = (FixedAsButtons() && PC < FixedCols()) || PR < FixedRows();
        if (Enabled || FControlLook.NoDisabledButtonLook() || PC < FixedCols() || PR < FixedRows()) {
            if (!IsNode(PR)) PushButton(PC, PR, false);
            if (valid) {
                const QPoint B = BaseCell(RealColIndex(ACol), ARow);
                const TRect BR = GetCellButtonRect(RealToDisplCol(B.x()), B.y());
                const bool onButton = X >= BR.Left && X < BR.Right && Y >= BR.Top && Y < BR.Bottom;
                if (onButton || fixedPress) DoButtonClick(PC, PR);
                if (HasExpand(B.x(), B.y())) {
                    const TRect ER = GetExpandButtonRect(B.x(), B.y());
                    const bool onExpand = X >= ER.Left && X < ER.Right && Y >= ER.Top && Y < ER.Bottom;
                    if (onExpand || fixedPress) {
                        const bool State = ToggleExpand(B.x(), B.y());
                        DoExpandClick(PC, PR, State);
                    }
                }
            }
        }
        press.FPushedCellButton = TPoint{-1, -1};
    }
    // The sizing hint goes.
    if (ScrollHintShown()) HideScrollHint();
    HideSizingHint();
    // A release on a button's face ends here (not one that ends a sizing: the class library must see it).
    const int RC0 = valid ? RealColIndex(ACol) : -1;
    const bool sizingNow = gridState_ == gsColSizing || gridState_ == gsRowSizing;
    if (valid && !sizingNow && RC0 >= 0 && RC0 < TotalColCount() && ARow < RowCount()) {
        const auto in = [&](const TRect& B) { return X >= B.Left && X < B.Right && Y >= B.Top && Y < B.Bottom; };
        if (HasButton(RC0, ARow) && in(GetCellButtonRect(ACol, ARow))) return;
        if (HasExpand(RC0, ARow) && in(GetExpandButtonRect(RC0, ARow))) return;
    }
    // A press that sized or began to size never sorts, wherever it is released.
    const bool sizedPress = sizingPressEnds();
    // OnClick for a release in the fixed cells or outside them, unless a column edge is being sized.
    const bool Sizing = ARow < FixedRows() && ACol >= 0 && Options().Contains(goColSizing) &&
                        LastCursor() == crHSplit;
    if (OnClick && press.FDoOnClick && !Sizing && (ARow < FixedRows() || ACol < FixedCols())) OnClick(this);
    press.FDoOnClick = false;
    // The click step of a press that selected.
    if (gridState_ == gsSelecting) {
        gridState_ = gsNormal;
        clickStep();
    }
    // A click on a selected cell of a drag source that started no drag.
    if (press.FSelectionClick) {
        press.FSelectionClick = false;
        if (ARow >= FixedRows() && ACol >= FixedCols()) {
            const bool ctrl = Shift.testFlag(Qt::ControlModifier);
            const bool dragRows = FMouseActions.DisjunctRowSelect() && FDragDropSettings.OleDropSource();
            if (dragRows && !ctrl) ClearRowSelect();
            if (dragRows && (ctrl || FMouseActions.DisjunctRowSelectNoCtrl())) {
                SetRowSelect(ARow, !GetRowSelect(ARow));
                if (OnMouseUp) OnMouseUp(this, mbLeft, Qt::ControlModifier, ACol, ARow);
                return;
            }
            const bool indicator = !RowIndicator().Empty() && FixedCols() > 0;
            if (indicator) RepaintCell(0, Row());
            if (Options().Contains(goRowSelect))
                SetSelection(TGridRect{FixedCols(), ARow, ColCount() - 1, ARow});
            else
                SetSelection(TGridRect{ACol, ARow, ACol, ARow});
            if (indicator) RepaintCell(0, Row());
        }
    }
    // Disjunct rows.
    if (FMouseActions.DisjunctRowSelect() && ACol >= 0 && !(IsNode(ARow) && ACol == 0)) {
        if (!(ACol == 0 && FMouseActions.HotmailRowSelect())) SelectionToRowSelect(false);
        if (ARow >= FixedRows() && ARow < RowCount() - FixedFooters() && press.FDeselectState) {
            SetRowSelect(FMouseActions.RowSelectPersistent() ? RealRowIndex(ARow) : ARow, false);
            Unflagged = true;
            if (FMouseActions.HotmailRowSelect()) RepaintCell(0, 0);
        }
        press.FDeselectState = false;
    }
    // A click on an expanded node row selects its group.
    if (ARow >= 0 && ARow < RowCount() && ACol > 0 && IsNode(ARow) && FGrouping.AutoSelectGroup() &&
        !GetNodeState(ARow)) {
        const int Span = GetNodeSpan(ARow);
        if (FMouseActions.DisjunctRowSelect()) {
            for (int r = ARow + 1; r <= ARow + Span - 1 && r < RowCount(); ++r) SetRowSelect(RealRowIndex(r), true);
        } else {
            SetSelection(TGridRect{FixedCols(), ARow, ColCount() - 1, std::min(ARow + Span - 1, RowCount() - 1)});
        }
    }
    // Disjunct columns.
    if (FMouseActions.DisjunctColSelect()) {
        SelectionToColSelect(false);
        if (ACol >= FixedCols() && ACol < ColCount() - FixedRightCols() && press.FDeselectState) SetColSelect(ACol, false);
        press.FDeselectState = false;
    }
    // The end of an enhanced move, before the class library could move again.
    const bool ColumnMoving = gridState_ == gsColMoving;
    const bool Moved = endEnhancedMove(ACol, ARow);
    // The class library's release and OnMouseUp.
    inheritedLButtonUp(Shift, X, Y);
    // Merged runs follow the new column order. Without a merged-column list nothing would be merged again,
    // so merges made by hand are then left as they are.
    if (ColumnMoving && (Moved || dragMove.FMoveEnded) && FMergedColumns.Count() > 0) {
        SplitAllColumnCells();
        RemergeColumnCells();
    }
    // An unflagging release reports no selection change.
    if (Unflagged) selection.FSelChange = false;
    if (gridState_ == gsSelecting) gridState_ = gsNormal;
    // The selection resize drag pastes the cells it started from into the new selection.
    if (press.FMouseResize) {
        const TGridRect Orig = press.FDropSelection;
        if (OnSelectionResize) OnSelectionResize(this, Orig, Selection());
        {
            const FlagScope pasting(editing.FEditDisable, true);
            PasteSelectionFromClipboard();
        }
        press.FMouseResize = false;
        if (OnSelectionResized) OnSelectionResized(this, Orig, Selection());
    }
    // A release that moved or sized a column, lies outside the cells or on a fixed column never sorts.
    if (moves.FColMoveFlg || press.ColSizeFlg || dragMove.FMoveEnded || sizedPress || ACol < 0 || ARow < 0) return;
    if (ACol < FixedCols() && !FSortSettings.FixedCols()) return;
    // Check boxes and radio groups report the release.
    const int RC = RealColIndex(ACol);
    if (RC < 0 || RC >= TotalColCount() || ARow >= RowCount()) return;
    if (HasCheckBox(RC, ARow)) {
        bool State = false;
        GetCheckBoxState(RC, RealRowIndex(ARow), State);
        if (OnCheckBoxMouseUp) OnCheckBoxMouseUp(this, RC, ARow, State);
    }
    if (IsRadio(RC, ARow)) {
        int Idx = -1;
        GetRadioIdx(RC, ARow, Idx);
        if (OnRadioMouseUp) OnRadioMouseUp(this, RC, ARow, Idx);
    }
    // The release after a double click on a column edge never sorts.
    bool Sortable = true;
    if (press.FDblClk) {
        press.FDblClk = false;
        return;
    }
    // Nor does a release on a column edge.
    const TRect R = CellRect(DCol, ARow);
    if (ARow == 0 && Options().Contains(goColSizing) && (std::abs(X - R.Left) < 4 || std::abs(X - R.Right) < 4))
        return;
    // The cell the press was on.
    int PCol = -1;
    int PRow = -1;
    MouseToCell(press.Clickposx, press.Clickposy, PCol, PRow);
    // The header's drop-down and filter buttons.
    const bool onDropDown = UseRightToLeftAlignment() ? X < R.Left + 15 : X > R.Right - 16;
    if (FControlLook.FixedDropDownButton() && DoCanShowFixedDropDown(RC) && onDropDown) return;
    if (onDropDown && DoGetColumnFilter(RC)) return;
    // The sort row: press and release both in it (the release column sorts).
    const bool SortClick = FSortSettings.Row() == ARow && ARow == PRow && FixedRows() > 0 &&
                           !IsInCheckBox(RC, ARow, X, Y) && FSortSettings.Show() && !Moved && RowCount() > 2;
    if (SortClick) {
        Sortable = !IsIgnoredColumn(RC);
        if (OnCanSort) OnCanSort(this, RC, Sortable);
    }
    // A refused column repaints its header cell.
    if (SortClick && Sortable) {
        headerSort(RC, Shift);
        return;
    }
    if (!Sortable) RepaintCell(DCol, FSortSettings.Row());
}

void TZurIrovodUdav::headerSort(int RC, TShiftState Shift)
{
    TSortSettings& ss = FSortSettings;
    HideInplaceEdit();
    if (RowCount() != sorting.FSortRowXRef.Count()) InitSortXRef();
    if (ss.AutoColumnMerge()) SplitAllColumnCells();
    const bool keep = FNavigation.KeepHorizScroll() && Options().Contains(goRowSelect);
    const int L = LeftCol();
    const auto run = [&](const std::function<void()>& Sort) {
        if (keep) BeginUpdate();
        const std::uint32_t started = tickCount();
        try {
            Sort();
        } catch (...) {
            if (keep) {
                SetLeftCol(L);
                EndUpdate();
            }
            throw;
        }
        sorting.FSortTime = tickCount() - started;
        if (keep) {
            SetLeftCol(L);
            EndUpdate();
        }
    };
    if (ss.IndexShow()) {
        TSortIndexList& idx = sorting.FSortIndexes;
        const bool key = (ss.IndexSortKey() == ikShift && Shift.testFlag(Qt::ShiftModifier)) ||
                         (ss.IndexSortKey() == ikCtrl && Shift.testFlag(Qt::ControlModifier));
        const bool ascending = ss.InitSortDirection() == sdAscending;
        if (key) {
            if (idx.FindIndex(RC) == -1)
                idx.AddIndex(RC, ascending);
            else
                idx.ToggleIndex(RC);
        } else if (idx.Count() == 1 && idx.FindIndex(RC) == 0) {
            idx.ToggleIndex(RC);
        } else {
            idx.Clear();
            idx.AddIndex(RC, ascending);
        }
        run([&] {
            if (nodeRowCount() > 0)
                QSortGroupIndexed();
            else
                QSortIndexed();
            ss.SetColumn(idx.Count() > 0 ? idx.SortColumns(0) : -1);
        });
    } else {
        bool Undo = false;
        if (RC == ss.Column()) {
            Undo = ss.UndoSort() && ss.Direction() != ss.InitSortDirection();
            ss.SetDirection(ss.Direction() == sdAscending ? sdDescending : sdAscending);
        } else {
            ss.SetDirection(ss.InitSortDirection());
            ss.SetColumn(RC);
        }
        run([&] {
            if (nodeRowCount() > 0) {
                QSortGroup();
            } else if (Undo) {
                QUnSort();
                ss.SetColumn(-1);
            } else {
                QSort();
            }
        });
    }
    if (ss.AutoColumnMerge()) RemergeColumnCells();
    if (cellControls.FControlList.Count() > 0) CellControlsUpdate(true);
    DoClickSort(ss.Column());
}

void TZurIrovodUdav::HandleWMRButtonUp(TShiftState Shift, int X, int Y)
{
    const bool moving = (gridState_ == gsRowMoving || gridState_ == gsColMoving) && EnhRowColMove() &&
                        (ScreenCursor() == crDrag || ScreenCursor() == crNoDrop);
    if (moving) return;
    HandleMouseUp(mbRight, Shift, X, Y);
    if (PopupMenu) {
        PopupMenu->move(mapToGlobal(QPoint(X, Y)));
        PopupMenu->show();
    }
}
