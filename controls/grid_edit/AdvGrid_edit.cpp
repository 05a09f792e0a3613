// The in-place editor dispatch: edit permission, the can-show-editor query that decides the editor
// kind, showing and committing the special editors (the combo kinds and the check box here; the drop-down
// kinds in GridDropDowns.cpp, the editor link and the rich-text editor in GridEditLink.cpp, the spin,
// edit-button, unit, button and date/time kinds in AdvGrid_speceditors.cpp), storing values, the edit-done
// notification, the combo-item interface, the edit-text query and store, and the placing of controls
// embedded in cells.
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"
#include "controls/grid_edit/GridCheckBox.h"
#include "controls/grid_edit/GridDropDowns.h"

#include "platform/EventGuard.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

// The accepted kinds have to match the branches of ShowSpecialEditor, plus the text kinds that the
// in-place edit serves. A kind accepted here without a branch there would put the grid into edit
// mode with no editor on screen.
bool TZurIrovodUdav::EditorKindOpens(TEditorType Kind)
{
    return IsTextEditorKind(Kind) || Kind == edComboEdit || Kind == edComboList || Kind == edCustom ||
           Kind == edRichEdit || Kind == edCheckBox || IsDropDownEditorKind(Kind) || SpecEditorKind(Kind);
}

// Walks up the parent chain starting at the sender itself, so a grid passed in returns itself and
// a nested control gets its nearest grid. A null sender ends the loop at once and gives nullptr.
TZurIrovodUdav* TZurIrovodUdav::GridOfSender(TObject* Sender)
{
    for (QObject* o = Sender; o; o = o->parent())
        if (auto* g = dynamic_cast<TZurIrovodUdav*>(o)) return g;
    return nullptr;
}

TShiftState TZurIrovodUdav::keyboardShift()
{
    return QApplication::keyboardModifiers();
}

void TZurIrovodUdav::createEditors()
{
    // One hidden combo serves both combo kinds and is reused for every cell. The combo-item
    // methods further down use EditCombo without a null test, so this has to run before any of
    // them.
    auto* combo = new TGridCombo(this);
    combo->setVisible(false);
    combo->setEnabled(false);
    combo->SetIsWinXP(lifecycle.FIsWinXP);
    combo->SetIsVista(lifecycle.FIsWinVista && lifecycle.FIsComCtl6);
    editing.EditCombo = combo;
}

void TZurIrovodUdav::destroyEditors()
{
    // The editors go while the grid is whole: their focus steps may still call it.
    destroyDropDownEditors();
    delete editing.EditCombo;
    editing.EditCombo = nullptr;
    destroySpecEditors();
    delete InplaceEditor();
}

TAdvInplaceEdit* TZurIrovodUdav::NormalEdit() const
{
    // The result is null while no in-place editor exists, and also when the existing one is of
    // another class, so callers have to test it.
    return dynamic_cast<TAdvInplaceEdit*>(InplaceEditor());
}

TInplaceEdit* TZurIrovodUdav::CreateEditor()
{
    return HandleCreateEditor();
}

TInplaceEdit* TZurIrovodUdav::HandleCreateEditor()
{
    return new TAdvInplaceEdit(this);
}

// ---------------------------------------------------------------------------------------------------------
// A. Edit permission

bool TZurIrovodUdav::CanEditCell(int ACol, int ARow)
{
    // A cell covered by a merge answers for its base cell, where HandleSetEditText stores the
    // text. The range test comes first, so the merge lookup never sees an index outside the grid.
    QPoint B(ACol, ARow);
    if (ACol >= 0 && ARow >= 0 && ACol < TotalColCount() && ARow < RowCount() && IsMergedNonBaseCell(ACol, ARow))
        B = BaseCell(ACol, ARow);
    // Starts as true, so a cell is editable unless QueryCellEditable objects. A fixed cell is
    // refused whatever that query says.
    bool CanEdit = true;
    QueryCellEditable(B.x(), B.y(), CanEdit);
    bool Fixed = false;
    DoIsFixedCell(RealColIndex(B.x()), B.y(), Fixed);
    return CanEdit && !Fixed;
}

bool TZurIrovodUdav::IsEditable(int ACol, int ARow)
{
    // Refuses outright only when goEditing is off, RangeSelectAndEdit is off and FEditDisable is
    // false. If one of them is set, CanEditCell decides.
    if (!Options().Contains(goEditing) && !FMouseActions.RangeSelectAndEdit() && !editing.FEditDisable) return false;
    return CanEditCell(ACol, ARow);
}

bool TZurIrovodUdav::IsPasswordCell(int ACol, int ARow)
{
    bool IsPassword = false;
    DoIsPasswordCell(ACol, ARow, IsPassword);
    return IsPassword;
}


// ---------------------------------------------------------------------------------------------------------
// B. The can-show-editor query

bool TZurIrovodUdav::CanEditShow()
{
    // A true result means a text kind, which the library grid then shows in its own edit. Special
    // kinds are opened from inside this query and also return false, so false alone does not mean
    // that no edit began; EditMode tells the two apart.
    TGridEditState& ed = editing;
    if (ed.FValidating) return false;
    bool R = TBaseGrid::CanEditShow() && !lifecycle.FDesigning;
    const int rc = RealColIndex(Col());
    // Rejects a current cell outside the grid, as in an empty grid, before BaseCell and the editor
    // queries use its indexes.
    if (rc < 0 || Row() < 0 || rc >= TotalColCount() || Row() >= RowCount()) return false;
    const QPoint B = BaseCell(rc, Row());
    if (R && !ed.EditMode && HasControlGraphic(B.x(), B.y())) return false;
    if (R && !ed.EditMode) {
        ed.FNoEditChange = true;
        // The text is cached before a handler or editor can change it; RestoreCellCache writes
        // this copy back.
        ed.FCellCache = GetCurrentGridCell();
        // The default goes in first, so a cell whose handler leaves the kind alone gets
        // FDefaultEditor.
        ed.EditControl = ed.FDefaultEditor;
        DoGetEditorType(B.x(), B.y(), ed.EditControl);
        // edNone refuses editing, and so do the kinds this grid has no editor for. edDataCheckBox opens an
        // edit that shows nothing (its check box is toggled in the cell) and ends as any special edit does.
        if (ed.EditControl == edNone || (ed.EditControl != edDataCheckBox && !EditorKindOpens(ed.EditControl))) {
            ed.FNoEditChange = false;
            return false;
        }
        // A new edit compares against the text the cell holds now (a reopened one keeps its old text).
        if (!ed.FEditing) SaveOldCell(Col(), Row());
        // Set before the editor is shown: a nested call, for instance from a focus change, then
        // skips this block and neither asks for the kind nor opens the editor a second time.
        ed.EditMode = true;
        if (IsTextEditorKind(ed.EditControl)) {
            ed.FShowEditProcess = true;
        } else {
            // BaseCell speaks in real columns and ShowSpecialEditor in displayed ones. If real
            // column 3 is displayed at position 2, the editor has to open at 2.
            const QPoint Bd(RealToDisplCol(B.x()), B.y());
            ShowSpecialEditor(Bd.x(), Bd.y());
            ed.FEntered = true;
            if (FFocusHelper.Enabled()) AttachFocusFrame();
            return false;
        }
    }
    if (R) {
        ed.FEntered = true;
        ed.FEditing = true;
        if (FFocusHelper.Enabled()) AttachFocusFrame();
    }
    return R;
}

// ---------------------------------------------------------------------------------------------------------
// C. Showing a special editor

void TZurIrovodUdav::resolveEditorLook(int ACol, int ARow, TBrush& Brush, TFont& Font, TAlignment& HA)
{
    // Brush and font begin with the grid's own values, so whatever GetVisualProperties leaves
    // untouched still has a usable look. The other locals only fill its parameter list and are
    // dropped.
    Brush.SetColor(Color());
    Font = this->Font();
    TGridDrawState state{};
    TColor to = clNone, mirror = clNone, mirrorTo = clNone;
    TVAlignment va{};
    bool ww = false;
    TCellGradientDirection gd{};
    GetVisualProperties(ACol, ARow, state, false, false, true, Brush, to, mirror, mirrorTo, Font, HA, va, ww, gd);
}

void TZurIrovodUdav::ShowSpecialEditor(int ACol, int ARow)
{
    // ACol is a displayed column, used for the rectangle, the text and the look; RC below is its
    // real column, used for the cell store and the events. The edit flags are set before any
    // control takes focus, because focus and change steps may run while the editor is being set
    // up.
    TGridEditState& ed = editing;
    ed.FEditing = true;
    ed.FSpecialEditor = true;
    ed.FEditActive = true;
    TRect R = CellRect(ACol, ARow);
    // Mirrored, the editor keeps off the grid line that now lies on the cell's left.
    if (UseRightToLeftAlignment()) ++R.Left;
    // One pixel less than the cell in each direction: a cell from 10 to 74 gives a width of 63.
    const int W = R.Right - R.Left - 1;
    const int H = R.Bottom - R.Top - 1;
    const int RC = RealColIndex(ACol);
    const QString value = HandleGetEditText(ACol, ARow);
    TBrush brush;
    TFont font;
    TAlignment ha{};
    resolveEditorLook(ACol, ARow, brush, font, ha);
    gridState_ = gsNormal;
    // Emptied so that the pointer of an earlier edit cannot survive. CommitInplaceEdit compares
    // EditCtrl with the combo to learn which editor is open.
    ed.EditCtrl = nullptr;
    if (ed.EditControl != edCustom) ed.FLastValidation = true;
    ed.EditMode = true;
    if (ed.EditControl == edComboEdit || ed.EditControl == edComboList) {
        TGridCombo* combo = ed.EditCombo;
        const bool list = ed.EditControl == edComboList;
        combo->SetDropDownCount(FControlLook.DropDownCount());
        // The handler can fill the list here through ClearComboString and AddComboString, so this
        // has to come before the item lookups below. The drop-down count is set earlier, which
        // lets the handler still replace it.
        DoGetEditorProp(RC, ARow, nullptr);
        combo->SetDroppedDown(false);
        combo->SetEnabled(true);
        combo->SetStyle(list ? csDropDownList : csDropDown);
        bool firstItem = false;
        if (!list) {
            combo->SetEditHeight(H - 6);
            combo->SetText(value);
            // The preset index is used only when the cell's text matched no item; -1 means that no
            // preset was made.
            if (ed.FComboIdx != -1 && combo->ItemIndex() == -1) combo->SetItemIndex(ed.FComboIdx);
        } else {
            // The exact cell text is tried first, then the preset, and without a preset the
            // stripped text and finally item 0. With the items Red and Green, a cell holding Blue
            // selects Green if FComboIdx is 1, and Red if FComboIdx is -1.
            const int idx = combo->IndexOfItem(GetCellEx(RC, ARow));
            combo->SetItemIndex(idx);
            if (ed.FComboIdx == -1 && idx == -1) {
                const int byValue = combo->IndexOfItem(GetStrippedCell(RC, ARow));
                combo->SetItemIndex(byValue >= 0 ? byValue : 0);
                // The combo's change step: the edit-change event with the displayed column.
                if (OnEditChange) OnEditChange(this, Col(), Row(), combo->Text());
                firstItem = true;
            } else if (combo->ItemIndex() == -1) {
                combo->SetItemIndex(ed.FComboIdx);
            }
        }
        // The lower bound keeps the size positive in a very narrow cell: a width of 1 gives W = 0,
        // which becomes 1.
        combo->SetBounds(R.Left, R.Top, std::max(W, 1), std::max(H, 1));
        combo->SetMaxLength(ed.FMaxComboLength);
        combo->SetVisible(true);
        combo->raise();
        const TGridLook look = Look();
        const bool flat = look == glSoft || look == glQelt || look == glXP || look == glListView || look == glVista ||
                          look == glWin7 || look == glOffice2007;
        combo->SetFlat(flat);
        combo->SetEtched(flat);
        // After Flat, which puts back the combo's loaded colour: the editor shows the cell's colour.
        combo->SetColor(brush.Color());
        // Automatic sizing wins over a set width, and a DropWidth of 0 or less leaves the combo's
        // list width as it is.
        if (FNavigation.AutoComboDropSize())
            combo->SizeDropDownWidth();
        else if (combo->DropWidth() > 0)
            combo->SetDroppedWidth(combo->DropWidth());
        combo->setFocus(Qt::OtherFocusReason);
        if (FMouseActions.DirectComboDrop() || FControlLook.DropDownAlwaysVisible()) combo->SetDroppedDown(true);
        if (FMouseActions.DirectEdit() && FMouseActions.DirectComboDrop()) {
            const TGridRect s = Selection();
            DoSelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
        }
        if (firstItem && combo->ItemCount() > 0) fireComboChange(RC, ARow, 0, combo->ItemText(0));
        // Passes on the character that started the edit, once the combo holds its text and has the
        // focus. A null character means that the edit was not started by typing.
        if (!ed.FStartEditChar.isNull()) combo->PostChar(ed.FStartEditChar);
        ed.EditCtrl = combo;
    } else if (IsDropDownEditorKind(ed.EditControl)) {
        showDropDownEditor(R, W, H, RC, ARow, value, brush.Color());
    } else if (ed.EditControl == edCustom || ed.EditControl == edRichEdit) {
        showOwnSpecialEditor(ACol, ARow, R, brush.Color(), font);
    } else if (SpecEditorKind(ed.EditControl)) {
        showSpecEditor(RC, ARow, R, value, brush.Color(), font);
    } else if (ed.EditControl == edCheckBox) {
        // The value is the caption of an unchecked box; nothing is written back.
        TGridCheckBox& check = EditCheck();
        check.SetCaption(value);
        check.SetChecked(false);
        check.setGeometry(R.Left, R.Top, std::max(W, 1), std::max(H, 1));
        QPalette pal = check.palette();
        pal.setColor(QPalette::Window, platform::ToQColor(brush.Color()));
        check.setPalette(pal);
        // Qt paints the palette's Window colour behind a child widget only with this switched on;
        // without it the cell colour set above would not show.
        check.setAutoFillBackground(true);
        check.show();
        check.raise();
        // EditCtrl stays nullptr: the box is reached through EditCheck.
        check.setFocus(Qt::OtherFocusReason);
    }
    // Used up by this edit; if it stayed, the next editor would receive the same character again.
    ed.FStartEditChar = QChar();
}

// ---------------------------------------------------------------------------------------------------------
// D. Committing a special editor

void TZurIrovodUdav::CommitSpecialEditor(int ACol, int ARow)
{
    // ACol is a displayed column and is turned into the real one before anything is stored. The
    // branches store the value and put the control away, then the shared tail reports the end of
    // the edit and resets the flags.
    if (lifecycle.FDestroying) return;
    TGridEditState& ed = editing;
    ed.FSpecialEditor = false;
    ed.FBlockKill = true;
    const int RC = RealColIndex(ACol);
    ed.FStartEditChar = QChar();
    if ((ed.EditControl == edComboEdit || ed.EditControl == edComboList) && ed.EditMode) {
        // Cleared before the text is stored and the list closed. Closing the list can lead to
        // comboCloseUp, which would call HideInplaceEdit and commit again if it still found
        // EditMode set.
        ed.EditMode = false;
        TGridCombo* combo = ed.EditCombo;
        // A cancelled edit skips only the store; the combo is still put away and the end of the
        // edit is still reported.
        if (!ed.FCancelEdit) StoreEditorText(RC, ARow, combo->Text());
        // Put away: the grid takes the focus first, so the combo's exit finds no open editor.
        if (combo->hasFocus() || combo->isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
        combo->SetDroppedDown(false);
        combo->SetVisible(false);
        combo->SetEnabled(false);
    } else if ((ed.EditControl == edCustom || ed.EditControl == edRichEdit) && ed.EditMode) {
        commitOwnSpecialEditor(RC, ARow);
    } else if (SpecEditorKind(ed.EditControl)) {
        commitSpecEditor(RC, ARow);
    } else if (ed.EditControl == edCheckBox && ed.EditMode) {
        ed.EditMode = false;
        TGridCheckBox& check = EditCheck();
        if (check.hasFocus()) setFocus(Qt::OtherFocusReason);
        check.hide();
    }
    if (IsDropDownEditorKind(ed.EditControl) && ed.EditMode) commitDropDownEditor(RC, ARow);
    // FEditActive is set when a special editor is shown and cleared just below, so a later commit
    // without a new editor posts no second notification. Plain edNormal edits do not report from
    // here.
    if (ed.EditControl != edNormal && ed.FEditActive) PostEditDone(RC, ARow);
    ed.FBlockKill = false;
    ed.FEditActive = false;
    if (ed.EditCtrl == ed.EditCombo) ed.EditCtrl = nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// E. Storing and the end notification

void TZurIrovodUdav::StoreEditorText(int ACol, int ARow, const QString& Value)
{
    // ACol is a real column, while HandleSetEditText takes the displayed one, hence the conversion
    // back. The direct write comes last, so Value stands in the cell after the OnSetEditText
    // handlers have run.
    if (ACol < 0 || ARow < 0 || ACol >= TotalColCount() || ARow >= RowCount()) return;
    HandleSetEditText(RealToDisplCol(ACol), ARow, Value);
    SetCellEx(ACol, ARow, Value);
}

void TZurIrovodUdav::PostEditDone(int ACol, int ARow)
{
    // The end is reported in two steps: OnEditingDone at once, inside the commit, and
    // OnEditCellDone from the event queue, when the commit has returned and its flags are reset. A
    // handler of the second can therefore open another editor without meeting a half-closed one.
    if (OnEditingDone) OnEditingDone(this);
    editing.EditMode = false;
    // The grid may be gone by the time the queued call runs, and the handler itself may delete it,
    // so the guarded pointer is tested before the event and again after it.
    QPointer<TZurIrovodUdav> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, ACol, ARow] {
            if (!self || self->lifecycle.FDestroying) return;
            platform::Guarded([&] {
                if (self->OnEditCellDone) self->OnEditCellDone(self, ACol, ARow);
                if (self && self->FMouseActions.EditOnDblClickOnly()) {
                    self->HideInplaceEdit();
                    self->editing.EditMode = false;
                    TGridOptions o = self->Options();
                    // Taking goEditing out once the edit is closed means that the option has to be
                    // set again before it can permit another edit.
                    o.Exclude(goEditing);
                    self->SetOptions(o);
                }
            });
        },
        Qt::QueuedConnection);
}

void TZurIrovodUdav::SaveOldCell(int ACol, int ARow)
{
    TGridEditState& ed = editing;
    // The position is kept as displayed column and row, while the text is read through the real
    // column. Outside the grid the old text becomes empty, so no text from an earlier cell is left
    // to compare against.
    ed.FOldCol = ACol;
    ed.FOldRow = ARow;
    const int rc = RealColIndex(ACol);
    if (rc >= 0 && ARow >= 0 && rc < TotalColCount() && ARow < RowCount()) {
        ed.FOldCellText = GetGridCell(rc, ARow);
    } else {
        ed.FOldCellText.clear();
    }
    ed.FOldCellTextWide = ed.FOldCellText;
    ed.FOldModifiedValue = ed.FModified;
}

void TZurIrovodUdav::RestoreCellCache()
{
    // Writes to the cell that is current now, not to a remembered position, so it has to run
    // before the selection leaves the edited cell.
    const int rc = RealColIndex(Col());
    if (rc < 0 || rc >= TotalColCount() || Row() < 0 || Row() >= RowCount()) return;
    SetCellEx(rc, Row(), editing.FCellCache);
    RepaintCell(Col(), Row());
}

void TZurIrovodUdav::DoGetEditorProp(int ACol, int ARow, TEditLink* AEditLink)
{
    // The combo code passes a null AEditLink, so a handler has to test it before use. ACol is a
    // real column.
    if (OnGetEditorProp) OnGetEditorProp(this, ACol, ARow, AEditLink);
}

int TZurIrovodUdav::GetCellEditLimit()
{
    return editing.FMaxEditLength;
}

bool TZurIrovodUdav::EditorWantsTab()
{
    // A validation handler is enough to claim Tab for the editor, even with goTabs off.
    return Options().Contains(goTabs) || OnCellValidate || OnCellValidateWide;
}

// ---------------------------------------------------------------------------------------------------------
// F. Opening and closing

void TZurIrovodUdav::ShowInplaceEdit()
{
    const int rc = RealColIndex(Col());
    if (HasControlGraphic(rc, Row())) return;
    // Scrolls only when the cell lies above or left of the visible part, and does so before
    // ShowEditor, because the editor is placed by the cell's rectangle at that moment.
    if (Row() < TopRow()) SetTopRow(Row());
    if (Col() < LeftCol()) SetLeftCol(Col());
    if (rc >= 0 && rc < TotalColCount() && Row() >= 0 && Row() < RowCount()) editing.FEditText = GetCellEx(rc, Row());
    ShowEditor();
}

void TZurIrovodUdav::HideInplaceEdit()
{
    TGridEditState& ed = editing;
    // Makes repeated calls harmless: once EditMode is cleared, nothing is hidden, stored or
    // selected again.
    if (!ed.EditMode) return;
    HideEditor();
    // Col and Row must still name the edited cell here, since the text is stored under them. For
    // an edNormal edit the commit stores nothing and only resets the flags.
    CommitSpecialEditor(Col(), Row());
    ed.EditMode = false;
    HandleSelectCell(Col(), Row());
}

void TZurIrovodUdav::DoneInplaceEdit(int Key, TShiftState Shift)
{
    TGridEditState& ed = editing;
    ed.FBlockFocus = true;
    ed.FEditing = false;
    HideInplaceEdit();
    // The row is appended before the key is replayed below. With ten rows and the edit in row 9,
    // Down then finds row 10 to move to.
    if (FNavigation.AppendOnArrowDown() && Key == Qt::Key_Down && IsAtLastRow()) AutoAppendRow();
    if (Key == Qt::Key_Tab || Key == Qt::Key_Backtab || Key == Qt::Key_Left || Key == Qt::Key_Right ||
        Key == Qt::Key_Up || Key == Qt::Key_Down) {
        // AlwaysEdit is off only while the grid takes the focus, so that step cannot act on it for
        // the cell being left. It is restored before KeyDown, so the move to the next cell follows
        // the real setting.
        const bool always = FNavigation.AlwaysEdit();
        FNavigation.SetAlwaysEdit(false);
        SetFocus();
        FNavigation.SetAlwaysEdit(always);
        int k = Key;
        KeyDown(k, Shift);
    } else {
        const bool always = FNavigation.AlwaysEdit();
        FNavigation.SetAlwaysEdit(false);
        SetFocus();
        FNavigation.SetAlwaysEdit(always);
    }
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) AdvanceCell(Col(), Row(), false, false, true, false, false);
    ed.FBlockFocus = false;
}

void TZurIrovodUdav::ShowCellEdit()
{
    int key = Qt::Key_F2;
    // Opens the edit by way of an F2 key press, so it takes the keyboard path, unlike EditCell,
    // which calls ShowInplaceEdit directly.
    WMKeyDown(key, Qt::NoModifier);
}

void TZurIrovodUdav::HideCellEdit()
{
    // Unlike HideInplaceEdit, this does not call HideEditor or select the cell again, so it serves
    // the special editors and not the plain text edit.
    CommitSpecialEditor(Col(), Row());
}

void TZurIrovodUdav::GotoCell(int ACol, int ARow)
{
    // The move is made in two steps, row first: going from column 1, row 2 to column 4, row 7
    // makes column 1, row 7 current in between.
    SetRow(ARow);
    SetCol(ACol);
}

void TZurIrovodUdav::EditCell(int ACol, int ARow)
{
    // The order matters: ShowInplaceEdit works on the current cell, so the move has to be finished
    // before it is called.
    SetFocus();
    GotoCell(ACol, ARow);
    ShowInplaceEdit();
}

bool TZurIrovodUdav::CommitInplaceEdit()
{
    // Returns false only when ValidateCell refuses, and the editor then stays open. True means
    // that the edit is closed, or that none was open.
    TGridEditState& ed = editing;
    if (!ed.EditMode) return true;
    if (ed.FSpecialEditor) {
        TGridCombo* combo = ed.EditCombo;
        // Both pointers can be null at the same time and would then compare equal, hence the
        // second test.
        if (ed.EditCtrl == combo && combo) {
            const QString T = combo->Text();
            // The new text is put into the cell before ValidateCell runs, so a handler that reads
            // the cell sees the value under test. The other special kinds below keep the same
            // order.
            SetCurrentGridCell(T);
            if (!ValidateCell(T)) {
                combo->SetText(ed.FNewCellText);
                return false;
            }
        } else if ((ed.EditControl == edCustom && EditLink()) || ed.EditControl == edRichEdit) {
            const QString T = ownSpecialEditorValue();
            SetCurrentGridCell(T);
            if (!ValidateCell(T)) {
                reloadOwnSpecialEditor(ed.FNewCellText);
                return false;
            }
        } else if (auto* dd = IsDropDownEditorKind(ed.EditControl) ? dynamic_cast<TAdvCustomDropDown*>(ed.EditCtrl) : nullptr) {
            const auto* editor = dynamic_cast<const TGridDropDownEditor*>(ed.EditCtrl);
            // A drop-down that is also a TGridDropDownEditor supplies its own value; any other
            // gives the text it shows.
            const QString T = editor ? editor->EditorValue() : dd->Text();
            SetCurrentGridCell(T);
            if (!ValidateCell(T)) {
                dd->SetText(ed.FNewCellText);
                return false;
            }
        } else if (QString T; specEditorText(T)) {
            SetCurrentGridCell(T);
            if (!ValidateCell(T)) return false;
        }
        HideInplaceEdit();
        return true;
    }
    TAdvInplaceEdit* e = NormalEdit();
    if (e && e->isVisible()) {
        if (!ValidateCell(e->Text())) {
            // FNoEditChange is raised around SetText so that loading FNewCellText does not count
            // as typing. NormalEdit is asked again because the validation handler may have removed
            // the editor.
            ed.FNoEditChange = true;
            if (NormalEdit()) NormalEdit()->SetText(ed.FNewCellText);
            ed.FNoEditChange = false;
            return false;
        }
        if (NormalEdit()) {
            ed.FNoEditChange = true;
            NormalEdit()->SetText(ed.FNewCellText);
            ed.FNoEditChange = false;
        }
    }
    HideInplaceEdit();
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// The combo items and the combo's notifications

void TZurIrovodUdav::ClearComboString()
{
    // The list belongs to the one shared combo and ShowSpecialEditor does not empty it, so a
    // handler that fills it per cell has to start here or the earlier cell's items remain.
    editing.EditCombo->ClearItems();
}

void TZurIrovodUdav::AddComboString(const QString& S)
{
    editing.EditCombo->AddItem(S);
}

void TZurIrovodUdav::AddComboStringObject(const QString& S, TObject* AObject)
{
    editing.EditCombo->AddItem(S, AObject);
}

bool TZurIrovodUdav::RemoveComboString(const QString& S)
{
    const int i = editing.EditCombo->IndexOfItem(S);
    if (i < 0) return false;
    editing.EditCombo->DeleteItem(i);
    return true;
}

int TZurIrovodUdav::GetComboCount()
{
    return editing.EditCombo->ItemCount();
}

void TZurIrovodUdav::SetComboSelection(int Index)
{
    // Only remembers the index; the combo takes it up when it is next shown. ShowSpecialEditor
    // does not reset it, so it also applies to later cells until it is set again, with -1 for
    // none.
    editing.FComboIdx = Index;
}

bool TZurIrovodUdav::SetComboSelectionString(const QString& S)
{
    // The item must already be in the list. Only its index is kept, so removing an earlier item
    // afterwards makes the preset point to another one.
    const int i = editing.EditCombo->IndexOfItem(S);
    if (i < 0) return false;
    editing.FComboIdx = i;
    return true;
}

void TZurIrovodUdav::SetComboIndex(int ACol, int ARow, int Index)
{
    // The handler is run first because the shared list may still hold another cell's items; Index
    // refers to the list as filled for this cell. GetComboIndex does the same before its lookup.
    DoGetEditorProp(ACol, ARow, nullptr);
    SetCellEx(ACol, ARow, editing.EditCombo->ItemText(Index));
}

int TZurIrovodUdav::GetComboIndex(int ACol, int ARow)
{
    DoGetEditorProp(ACol, ARow, nullptr);
    return editing.EditCombo->IndexOfItem(GetCellEx(ACol, ARow));
}

void TZurIrovodUdav::fireComboChange(int RC, int ARow, int I, const QString& T)
{
    if (OnComboChange) OnComboChange(this, RC, ARow, I, T);
    if (OnComboObjectChange)
        OnComboObjectChange(this, RC, ARow, I, T, I >= 0 ? editing.EditCombo->ItemObject(I) : nullptr);
}

void TZurIrovodUdav::comboSelChange()
{
    // Selection changes made outside an edit are not reported.
    if (!editing.EditMode) return;
    TGridCombo* combo = editing.EditCombo;
    const int I = combo->ItemIndex();
    fireComboChange(RealColIndex(Col()), Row(), I, I == -1 ? combo->Text() : combo->ItemText(I));
}

void TZurIrovodUdav::comboEditChange()
{
    TGridCombo* combo = editing.EditCombo;
    if (editing.EditMode) {
        const int I = combo->ItemIndex();
        fireComboChange(RealColIndex(Col()), Row(), I, I == -1 ? combo->Text() : combo->ItemText(I));
    }
    if (OnComboChange) OnComboChange(this, Col(), Row(), -1, combo->Text());
}

void TZurIrovodUdav::comboCloseUp()
{
    TGridCombo* combo = editing.EditCombo;
    const int RC = RealColIndex(Col());
    if (FMouseActions.DirectComboClose() && combo->ItemIndex() >= 0 && editing.EditMode) {
        const int I = combo->ItemIndex();
        // The chosen item is what the cell takes, not a text typed before the list opened.
        combo->SetText(combo->ItemText(I));
        fireComboChange(RC, Row(), I, combo->ItemText(I));
        editing.EditControl = edComboEdit;
        // Set again because the change handler just called may have ended the edit, and
        // HideInplaceEdit returns at once without EditMode.
        editing.EditMode = true;
        const bool direct = FMouseActions.DirectEdit();
        // DirectEdit stays off until the grid has the focus back, so closing the editor and taking
        // the focus run without it; the setting is then restored.
        FMouseActions.SetDirectEdit(false);
        HideInplaceEdit();
        SetFocus();
        FMouseActions.SetDirectEdit(direct);
    }
    DoComboCloseUp(Row(), RC);
}

void TZurIrovodUdav::comboDropDown()
{
    DoComboDropDown(Row(), RealColIndex(Col()));
}

// ---------------------------------------------------------------------------------------------------------
// The grid's edit-text query and store

QString TZurIrovodUdav::HandleGetEditText(int ACol, int ARow)
{
    // Raised here and not lowered again in this method, so loading the text into an editor
    // afterwards does not pass for a change by the user.
    editing.FNoEditChange = true;
    const int C = RealColIndex(ACol);
    if (C < 0 || ARow < 0 || C >= TotalColCount() || ARow >= RowCount()) return QString();
    if (TAdvInplaceEdit* e = NormalEdit()) e->SetVAlign(ResolveCellAlignment(C, ARow).first == taRightJustify);
    const QPoint B = BaseCell(C, ARow);
    // The library grid's edit text of the base cell, which OnGetEditText may answer.
    const int bd = RealToDisplCol(B.x());
    // The base column may have no displayed position of its own. The round trip through both
    // conversions detects that, and the text is then read straight from the cell, without the
    // library grid's query.
    QString text = bd >= 0 && RealColIndex(bd) == B.x() ? TBaseGrid::GetEditText(bd, B.y()) : GetGridCell(B.x(), B.y());
    // Unless FEditWithTags is set, marked-up text opens without its tags: <b>Total</b> is edited
    // as Total, and storing that text writes it back plain.
    if (!editing.FEditWithTags && CellTextKind(text, true) == 1) text = HTMLToPlainText(text);
    return text;
}

void TZurIrovodUdav::HandleSetEditText(int ACol, int ARow, const QString& Value)
{
    const int C = RealColIndex(ACol);
    if (C < 0 || ARow < 0 || C >= TotalColCount() || ARow >= RowCount()) return;
    const QPoint B = BaseCell(C, ARow);
    SetCellEx(B.x(), B.y(), Value);
    // Then the library grid's store, which finds the text written and fires OnSetEditText.
    const int bd = RealToDisplCol(B.x());
    // When the base column has no displayed position, the text is already stored above but the
    // library grid's step, and with it OnSetEditText, is left out.
    if (bd >= 0 && RealColIndex(bd) == B.x()) TBaseGrid::SetEditText(bd, B.y(), Value);
}

void TZurIrovodUdav::SetCurrentEditText(const QString& Value)
{
    // Through the edit-text setter a descendant may answer; a covered cell of a merged range edits the
    // range's base cell, named by its displayed column as the setter takes it.
    const int real = RealColIndex(Col());
    const QPoint base = BaseCell(real, Row());
    if (base.x() == real && base.y() == Row())
        SetEditText(Col(), Row(), Value);
    else
        SetEditText(RealToDisplCol(base.x()), base.y(), Value);
}

QString TZurIrovodUdav::GetEditText(int ACol, int ARow)
{
    return HandleGetEditText(ACol, ARow);
}

void TZurIrovodUdav::SetEditText(int ACol, int ARow, const QString& Value)
{
    HandleSetEditText(ACol, ARow, Value);
}

QString TZurIrovodUdav::GetEditMask(int ACol, int ARow)
{
    QString mask;
    // The mask starts empty and stays so unless the query fills it in.
    DoGetEditMask(RealColIndex(ACol), ARow, mask);
    return mask;
}

int TZurIrovodUdav::GetEditLimit()
{
    return GetCellEditLimit();
}

// ---------------------------------------------------------------------------------------------------------
// G. Controls embedded in cells

void TZurIrovodUdav::CellControlsUpdate(bool RebuildList)
{
    if (!lifecycle.FWindowCreated) return;
    // Without a rebuild only the known controls are placed again. After a control is added to a
    // cell or removed from it, the list has to be rebuilt, or it keeps the old set.
    if (RebuildList) {
        cellControls.FControlList.Clear();
        const int cols = ColCount();
        ForEachObject(0, RowCount() - 1, [&](int c, int r, TCellObject* o) {
            const auto* p = dynamic_cast<const TCellProperties*>(o);
            if (p && p->Control() && c < cols) cellControls.FControlList.AddControl(c, RealRowIndex(r), p->Control());
        });
        cellControls.FCellControlCount = cellControls.FControlList.Count();
    }
    const int left = LeftCol();
    const int top = TopRow();
    // One column beyond the visible count is still accepted, for a cell cut off at the edge. With
    // LeftCol 2 and five visible columns, 2 to 6 are whole, 7 is still placed and 8 is hidden; the
    // rows work the same way.
    const int right = left + VisibleColCount();
    const int bottom = top + VisibleRowCount();
    for (int i = 0; i < cellControls.FControlList.Count(); ++i) {
        const TControlItem* item = cellControls.FControlList.Items(i);
        QWidget* w = item->Control();
        if (!w) continue;
        if (IsHiddenRow(item->Y()) || IsHiddenColumn(item->X())) {
            w->setVisible(false);
            continue;
        }
        const int c = RealToDisplCol(item->X());
        const int r = RealToDisplRow(item->Y());
        // Controls in fixed cells are the owner's to place.
        if (c < FixedCols() || r < FixedRows()) continue;
        const TRect R = TStringGrid::CellRect(c, r);
        if (c > right || r > bottom || c < left || r < top || R.IsEmpty()) {
            w->setVisible(false);
            continue;
        }
        // The control starts one pixel before the cell and so covers the line on its left and top:
        // a cell from 100 to 164 gives x = 99 and a width of 65.
        w->setGeometry(R.Left - 1, R.Top - 1, R.Right - R.Left + 1, R.Bottom - R.Top + 1);
        w->setVisible(true);
        w->update();
    }
}
