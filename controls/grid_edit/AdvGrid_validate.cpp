// Edit validation and cell change: ValidateCell and ValidateCellWide, the cell-changing events and
// the may-select-cell step that switches editing on or off for the target cell and closes an open editor.
#include "controls/grid/AdvGrid.h"
#include "controls/foundation/BaseGrid_undo.h"

#include <QToolTip>

#include <algorithm>

// Takes the text of an open edit through validation and decides whether the current cell may move,
// with the state shared in `editing`. A move enters at SelectCell, and HandleSelectCell scrolls
// the target clear of the footer, sets goEditing to suit it and closes or validates the open
// editor. It then calls DoCellChanging for the events and the base class for the final word.
// FEditing marks an edit still to be settled and FValidating a validation in progress. A rejected
// value moves the grid back to the edited cell under FForceSel, which HandleSelectCell accepts at
// once.
bool TZurIrovodUdav::ValidateCell(const QString& NewValue)
{
    TGridEditState& ed = editing;
    // True also stands for "nothing to validate". The FValidating half stops a second run when a
    // handler or the hiding of the editor leads back here.
    if (!ed.FEditing || ed.FValidating) return true;
    ed.FEditing = false;
    ed.FValidating = true;
    bool Valid = true;
    // FOldCol is a display column. Hidden columns shift it, so storage, events and undo use the
    // real index, while MoveColRow further down gets the display column again.
    const int C = RealColIndex(ed.FOldCol);
    const int R = ed.FOldRow;
    // The edited cell may lie outside the grid by now. The handler is still called then, but the
    // cell writes and the undo step are left out.
    const bool inGrid = C >= 0 && R >= 0 && C < TotalColCount() && R < RowCount();
    ed.FNewCellText = NewValue;
    try {
        if (NewValue != ed.FOldCellText || ed.FAlwaysValidate) {
            const bool Changed = NewValue != ed.FOldCellText;
            const bool advance = FNavigation.AdvanceOnEnter();
            // Switched off while the handler and the recalculation run. The two inner catch blocks
            // and the normal path each put the saved setting back.
            FNavigation.SetAdvanceOnEnter(false);
            // V is the working value and NewValue stays as typed. Comparing the two later tells
            // whether anything on the way replaced the entry.
            QString V = NewValue;
            V = autoCorrectValue(C, R, V);
            try {
                if (OnCellValidate) OnCellValidate(this, C, R, V, Valid);
            } catch (...) {
                FNavigation.SetAdvanceOnEnter(advance);
                throw;
            }
            // This test looks at the corrected value, whereas Changed looks at the typed one. With
            // old text "5", typed "05" and a handler that makes it "5", the grid is not marked as
            // modified, but DoCellsChanged still runs.
            if (V != ed.FOldCellText) {
                ed.FGridModified = true;
                if (FixedCols() > 0 && Row() >= 0) {
                    // The mark belongs to the row's data, wherever hidden rows put it on the screen.
                    SetRowModified(RealRowIndex(Row()), true);
                    if (FShowModified.Enabled()) RepaintCell(0, Row());
                }
            }
            try {
                // The footer's recalculation may raise; the grid's Enter setting comes back all the same.
                if (Valid) ColumnValuesChanged(C);
                // The checker marks the errors of the value in the value itself.
                if (TZurIrovodUdavCheck* ck = CellChecker(); ck && ck->AutoMarkError) V = ck->MarkError(C, R, V);
            } catch (...) {
                FNavigation.SetAdvanceOnEnter(advance);
                throw;
            }
            // Undo: every kept value is one step, also one validated unchanged (AlwaysValidate).
            if (TAdvGridUndoRedo* undo = UndoRedo(); Valid && inGrid && undo)
                undo->RegisterChange(C, R, ed.FOldCellText, V);
            if (Valid && Changed) DoCellsChanged(TGridRect{C, R, C, R});
            FNavigation.SetAdvanceOnEnter(advance);
            ed.FNewCellText = V;
            if (Valid) {
                if (inGrid) {
                    SetCellEx(C, R, V);
                    // The edited cell may be a covered part of a merged range. The value then goes
                    // to the base cell as well.
                    if (!IsBaseCell(C, R)) {
                        const QPoint b = BaseCell(C, R);
                        SetCellEx(b.x(), b.y(), V);
                    }
                }
            } else {
                ed.FLastValidation = false;
                // A rejected value that nothing replaced gives way to the old text, and a replaced
                // one is kept. With old text "10" and typed "abc", a plain rejection brings back
                // "10", while a handler that rejects and sets "0" leaves "0" in the cell.
                const bool oldBack = V == NewValue;
                {
                    if (oldBack && ed.EditMode) ed.FValidating = false;
                    // The order matters: the editor is hidden, the text is written, the grid moves
                    // back to the edited cell, and the editor opens again on that text.
                    HideEditor();
                    if (inGrid) SetCellEx(C, R, oldBack ? ed.FOldCellText : V);
                    {
                        // Without the flag, HandleSelectCell would put the way back through its
                        // own refusals, cell-changing events and option switching.
                        FlagScope force(ed.FForceSel, true);
                        if (ed.FOldCol >= 0 && ed.FOldRow >= 0) MoveColRow(ed.FOldCol, ed.FOldRow, true, true);
                    }
                    ed.FValidating = false;
                    // The edit goes on after a rejection. With FEditing set and FValidating clear,
                    // the next ValidateCell passes its guard and checks the new entry.
                    ed.FEditing = true;
                    ShowInplaceEdit();
                    if (oldBack && Col() != ed.FOldCol) InvalidateEditor();
                }
                ed.FModified = ed.FOldModifiedValue;
                if (!ed.FInvalidEntryTitle.isEmpty() || !ed.FInvalidEntryText.isEmpty()) {
                    // The tip hangs below the widget in use: the normal in-place editor, or
                    // EditCtrl for a special one. For the combo it is the edit field inside it.
                    QWidget* at = ed.EditMode && !ed.FSpecialEditor ? static_cast<QWidget*>(NormalEdit()) : ed.EditCtrl;
                    if (at && ed.EditCtrl == ed.EditCombo && ed.EditCombo && ed.EditCombo->EditField())
                        at = ed.EditCombo->EditField();
                    if (at) {
                        // A title turns the tip into rich text, so title and text are escaped and
                        // a "<" in them is shown as typed.
                        const QString tip = ed.FInvalidEntryTitle.isEmpty()
                                                ? ed.FInvalidEntryText
                                                : QStringLiteral("<b>%1</b><br>%2")
                                                      .arg(ed.FInvalidEntryTitle.toHtmlEscaped(),
                                                           ed.FInvalidEntryText.toHtmlEscaped());
                        QToolTip::showText(at->mapToGlobal(QPoint(0, at->height())), tip, at);
                    }
                }
            }
            // Read back from the grid rather than copied from V, so the next comparison is with
            // what the cell really holds.
            if (inGrid) ed.FOldCellText = GetGridCell(C, R);
        }
    } catch (...) {
        SaveOldCell(Col(), Row());
        // If FValidating stayed set after an exception, the guard at the top would let each later
        // value through unchecked.
        ed.FValidating = false;
        throw;
    }
    SaveOldCell(Col(), Row());
    ed.FValidating = false;
    if (Valid) HideFocusFrame();
    return Valid;
}

// Follows the course of ValidateCell with the wide text and its own event, but without
// auto-correction, error marks, undo, merged base cells or the tip. The column is recalculated
// before the handler is asked, and the modified marks depend on the typed value rather than on the
// handler's result.
bool TZurIrovodUdav::ValidateCellWide(const QString& NewValue)
{
    TGridEditState& ed = editing;
    if (!ed.FEditing || ed.FValidating) return true;
    ed.FEditing = false;
    ed.FValidating = true;
    bool Valid = true;
    const int C = RealColIndex(ed.FOldCol);
    const int R = ed.FOldRow;
    const bool inGrid = C >= 0 && R >= 0 && C < TotalColCount() && R < RowCount();
    ed.FNewCellText = NewValue;
    try {
        if (NewValue != ed.FOldCellTextWide || ed.FAlwaysValidate) {
            const bool Changed = NewValue != ed.FOldCellTextWide;
            QString V = NewValue;
            ColumnValuesChanged(C);
            if (OnCellValidateWide) OnCellValidateWide(this, C, R, V, Valid);
            if (Changed) {
                ed.FGridModified = true;
                if (FShowModified.Enabled() && FixedCols() > 0 && ed.FOldRow >= 0) SetRowModified(ed.FOldRow, true);
            }
            if (Changed) DoCellsChanged(TGridRect{C, R, C, R});
            ed.FNewCellText = V;
            if (Valid) {
                if (inGrid) SetWideCells(C, R, V);
            } else {
                HideEditor();
                // As in ValidateCell, a replacement from the handler is kept even though it was
                // rejected. An entry left as typed gives way to the old text.
                if (inGrid) SetWideCells(C, R, V != NewValue ? V : ed.FOldCellTextWide);
                {
                    FlagScope force(ed.FForceSel, true);
                    if (ed.FOldCol >= 0 && ed.FOldRow >= 0) MoveColRow(ed.FOldCol, ed.FOldRow, true, true);
                }
                ed.FValidating = false;
                ed.FEditing = true;
                ShowInplaceEdit();
                if (Col() != ed.FOldCol) InvalidateEditor();
                ed.FModified = ed.FOldModifiedValue;
            }
            if (inGrid) ed.FOldCellTextWide = GetWideCells(C, R);
        }
    } catch (...) {
        SaveOldCell(Col(), Row());
        ed.FValidating = false;
        throw;
    }
    SaveOldCell(Col(), Row());
    ed.FValidating = false;
    return Valid;
}

// Raises the row, column and cell events in that order and hands the same Allow to each. A refusal
// does not keep the later events from being raised. FDisableChange silences the cell event alone.
// Mind the argument order: the cell event takes rows before columns, unlike this method.
void TZurIrovodUdav::DoCellChanging(int NewCol, int NewRow, bool& Allow)
{
    const int oldCol = Col();
    const int oldRow = Row();
    if (NewRow != oldRow && OnRowChanging) OnRowChanging(this, oldRow, NewRow, Allow);
    if (NewCol != oldCol && OnColChanging) OnColChanging(this, oldCol, NewCol, Allow);
    if ((NewCol != oldCol || NewRow != oldRow) && !editing.FDisableChange && OnCellChanging)
        OnCellChanging(this, oldRow, oldCol, NewRow, NewCol, Allow);
}

bool TZurIrovodUdav::SelectCell(int ACol, int ARow)
{
    return HandleSelectCell(ACol, ARow);
}

// ACol is a display column. The answer is whether the grid may make ACol, ARow current, but a
// refused move can still have scrolled the grid, switched goEditing or closed the editor, since
// those steps come before the decision.
bool TZurIrovodUdav::HandleSelectCell(int ACol, int ARow)
{
    TGridEditState& ed = editing;
    const TGridRect oldSel = Selection();
    // The row indicator marks the current row in column 0.
    const auto repaintIndicator = [&] {
        if (RowIndicator().Empty() || FixedCols() <= 0) return;
        RepaintCell(0, Row());
        RepaintCell(0, ARow);
    };
    if (ed.FForceSel) {
        repaintIndicator();
        return true;
    }
    // A grid without a parent window takes every move.
    if (!parentWidget()) return true;
    bool Allow = true;
    bool Result = false;
    // Gives an empty text outside the grid, because it is first used before the check for negative
    // indexes further down.
    const auto textAt = [&](int rc, int r) {
        return rc >= 0 && r >= 0 && rc < TotalColCount() && r < RowCount() ? GetCellEx(rc, r) : QString();
    };
    ed.FEditText = textAt(RealColIndex(ACol), ARow);
    // Footer clearance: the top row moves down so that the target does not end under the floating footer or
    // the search panel.
    {
        const int S = searchFooterShown() ? searchPanelHeight() + 2 : 0;
        const int bottom = ClientGridHeight();
        const auto below = [&](int limit) { return CellRect(ACol, ARow).Bottom > limit; };
        if (FFloatingFooter.Visible()) {
            // The 2 added here cancels the 2 inside S. With a grid height of 300, a footer of 20
            // and a panel of 30, S is 32 and the limit 250; without the panel it is 282.
            const int limit = bottom - footer.FFooterPanelHeight - S + 2;
            if (FFloatingFooter.FooterStyle() != fsFixedLastRow) {
                UpdateFooter();
                if (below(limit) && ARow < RowCount()) SetTopRow(TopRow() + 1);
            } else {
                const int visible = VisibleRowCount();
                // Makes the target the last visible row. With 1 fixed row, 10 visible rows and
                // target row 15, the top row becomes 6, so rows 6 to 15 show. The max keeps the
                // top row out of the fixed rows.
                if (ARow >= TopRow() + visible) SetTopRow(std::max(FixedRows(), ARow + FixedRows() - visible));
                if (below(limit) && ARow < RowCount() - 1) SetTopRow(TopRow() + 1);
            }
        }
        if (searchFooterShown()) {
            const int limit = bottom - searchPanelHeight() + 2;
            // A row taller than the free space would stay below the limit forever. The guard
            // allows at most RowCount rounds, and the loop also ends when the top row no longer
            // moves.
            for (int guard = RowCount(); guard > 0 && below(limit) && ARow < RowCount() && TopRow() < RowCount() - 1;
                 --guard) {
                const int before = TopRow();
                SetTopRow(before + 1);
                if (TopRow() == before) break;
            }
        }
    }
    // The floating footer's own row cannot be selected.
    if (FFloatingFooter.Visible() && FFloatingFooter.FooterStyle() == fsFixedLastRow && ARow == RowCount() - 1)
        return false;
    if (ACol < 0 || ARow < 0) return false;
    const int RC = RealColIndex(ACol);
    // A covered cell of a merged range: its base cell becomes current instead.
    if (!Options().Contains(goRowSelect) && RC >= 0 && RC < TotalColCount() && ARow < RowCount() &&
        IsMergedNonBaseCell(RC, ARow)) {
        const QPoint b = BaseCell(RC, ARow);
        MoveColRow(RealToDisplCol(b.x()), b.y(), true, true);
        RepaintCell(RealToDisplCol(b.x()), b.y());
        if (FMouseActions.DirectEdit() || (FControlLook.DropDownAlwaysVisible() && DoHasComboBox(RC, ARow)))
            ShowEditor();
        // False refuses the covered cell. The move to its base cell has already been made above.
        return false;
    }
    // Column 0 of a grid with nodes holds the node buttons.
    if (ACol == 0 && NodeCount() > 0 && !Options().Contains(goRowSelect)) return false;
    if (refusesDisabledRow(ARow)) return false;
    QString T = textAt(RC, ARow);
    const TAdvInplaceEdit* normal = NormalEdit();
    // Read before the steps below can hide the editor and take the focus away from it.
    const bool FocusedText = normal && normal->hasFocus();
    TGridOptions o = Options();
    if (HasControlGraphic(RC, ARow)) {
        bool E = true;
        QueryCellEditable(RC, ARow, E);
        if (!ed.FEditDisable)
            ed.FEditDisable = !E && (o.Contains(goEditing) || FMouseActions.RangeSelectAndEdit());
        if (!o.Contains(goEditing) && !o.Contains(goRowSelect) && E) {
            ed.FEditChange = true;
            o.Include(goEditing);
            SetOptions(o);
        }
    } else {
        // FEditDisable remembers that a read-only cell took goEditing away. After such a cell the
        // option is off, yet E starts as true here, so the next editable cell switches it on
        // again.
        bool E = o.Contains(goEditing) || ed.FEditDisable;
        QueryCellEditable(RC, ARow, E);
        if (E && FMouseActions.DirectEdit()) {
            ed.EditControl = ed.FDefaultEditor;
            if (IsNoEditorCell(RC, ARow)) E = false;
        }
        if (FMouseActions.EditOnDblClickOnly()) E = false;
        if (E) {
            ed.FEditDisable = false;
            if (!o.Contains(goEditing)) {
                ed.FEditChange = true;
                // With an edit still open, saving now would overwrite the old cell and text that
                // its validation compares with.
                if (!ed.FEditing) SaveOldCell(ACol, ARow);
                if (o.Contains(goRowSelect) && FMouseActions.RangeSelectAndEdit()) o.Exclude(goRowSelect);
                o.Include(goEditing);
                SetOptions(o);
            }
            if (ed.FEditing) {
                HideInplaceEdit();
                // Closing the editor may have changed the cell text, so T is read again before it
                // goes into the cache.
                T = textAt(RC, ARow);
            }
        } else {
            if (ed.FEditing) {
                HideInplaceEdit();
                T = textAt(RC, ARow);
            }
            if (o.Contains(goEditing)) {
                ed.EditMode = false;
                ed.FEditDisable = true;
                ed.FEditChange = true;
                o.Exclude(goEditing);
                SetOptions(o);
                HideEditor();
            }
        }
    }
    // The move decision.
    if (!ed.FEditing || FocusedText) {
        DoCellChanging(ACol, ARow, Allow);
        if (IsFixed(ACol, ARow) || !Allow)
            Result = (Allow && Options().Contains(goRowSelect)) ||
                     (dims.FFixedRowAlways && RowCount() == FixedRows());
        else
            Result = TBaseGrid::SelectCell(ACol, ARow);
    } else {
        // A special editor holds a value still to be validated.
        const int cc = RealColIndex(Col());
        if (IsWideCell(cc, Row()))
            Result = ValidateCellWide(ed.FEditWideText);
        else
            Result = ValidateCell(GetCurrentGridCell());
        // The changing events come after validation, even a failed one. The base class is asked
        // last, when both the value and the events have agreed.
        DoCellChanging(ACol, ARow, Allow);
        if (!Allow) Result = false;
        if (Result) Result = TBaseGrid::SelectCell(ACol, ARow);
        // The current cell stays, so its cached text is kept instead of the target's.
        if (!Result) T = ed.FCellCache;
    }
    // Afterwards: the marks of the current cell and row, the listener and the row-changed event.
    repaintIndicator();
    if (Result && scroll.FISelect) scroll.FISelect->SelectionChanged(ACol, ARow);
    if (ActiveCellShow()) {
        RepaintActiveHeaders(Col(), Row(), ACol, ARow);
        if (oldSel.Left != Col() && oldSel.Top != Row())
            RepaintActiveHeaders(oldSel.Left, oldSel.Top, oldSel.Left, oldSel.Top);
    }
    if (ActiveRowShow()) {
        RepaintRow(ARow);
        RepaintRow(oldSel.Top);
    }
    if (SelectionRectangle()) RepaintRect(Selection());
    if (Result && !lifecycle.FLoading && ARow != ed.FOldRowSel) {
        const int old = ed.FOldRowSel;
        // Stored before the event, so a handler that selects a cell in the same row does not raise
        // it again.
        ed.FOldRowSel = ARow;
        if (OnRowChanged) OnRowChanged(this, old, ARow);
    }
    // A border drawn by the hook may depend on the selection: one rectangle for all its rows.
    if (HasCellBorderHook()) RepaintRect(TGridRect{0, oldSel.Top, std::max(ColCount() - 1, 0), oldSel.Bottom});
    ed.FCellCache = T;
    return Result;
}
