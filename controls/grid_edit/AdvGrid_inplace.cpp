// The text in-place editor TAdvInplaceEdit (loading and placing, the character filters per editor
// kind, the key steps that validate and walk out, look-up completion, focus loss, clipboard) and the combo editor
// TGridCombo (key steps, wheel, key press, look-up completion, focus). Both reach the grid's edit
// state directly: they are part of the grid control.
#include "controls/grid_edit/AdvGrid_inplace.h"

#include "controls/foundation/AdvUtil_parse.h"
#include "controls/foundation/AdvUtil_text.h"
#include "controls/grid/AdvGrid.h"
#include "platform/ClassErrors_grid.h"
#include "controls/grid_edit/GridEditorText.h"
#include "platform/EventGuard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>

#include <typeinfo>

// ---------------------------------------------------------------------------------------------------------
// TAdvInplaceEdit

TAdvInplaceEdit::TAdvInplaceEdit(TZurIrovodUdav* AOwner) : TInplaceEdit(AOwner), FGrid(AOwner) {}

// The flag is kept as well as applied, because UpdateContents applies it again when the cursor is
// on no cell and there is no cell alignment to take.
void TAdvInplaceEdit::SetVAlign(bool Value)
{
    FValign = Value;
    SetAlignment(Value ? taRightJustify : taLeftJustify);
}

// The order matters: the window properties come first, then the text is loaded with change notices
// off, then the cell's look is applied, and DoGetEditorProp runs last so that the steps before it
// do not overwrite what it sets.
void TAdvInplaceEdit::UpdateContents()
{
    TGridEditState& ed = FGrid->editing;
    // Window creation (A): the kind's window style and the length limit.
    FWordWrap = FGrid->WordWrap();
    // Both flags serve look-up completion. Workmode stays on until KeyDown sees Backspace or
    // Delete.
    GotKey = false;
    Workmode = true;
    SetPasswordChar(ed.EditControl == edPassword ? FGrid->PasswordChar() : QChar());
    // Lines where the cell has them; the password edit stays one line.
    SetMultiLine(ed.EditControl != edPassword && (FWordWrap || ed.FMultilineCells));
    SetWrapLines(FWordWrap);
    // The limit is held in 16 bits, so it is clamped first: 40000 becomes 32767, where a plain
    // cast would make it -25536.
    FLengthLimit = static_cast<std::int16_t>(std::clamp(FGrid->GetCellEditLimit(), -32768, 32767));
    // Contents (B.1): the loaded text is no change of the user's.
    ed.FNoEditChange = true;
    TInplaceEdit::UpdateContents();
    ed.FNoEditChange = false;
    const int c = FGrid->Col();
    const int r = FGrid->Row();
    // Two column counts are in use: c is the displayed column, rc the real one that still counts
    // hidden columns.
    const int rc = FGrid->RealColIndex(c);
    // The cell's look as the painter and the special editors resolve it; the text sits as the cell shows it.
    TBrush brush;
    brush.SetColor(FGrid->Color());
    TFont font = FGrid->Font();
    TAlignment ha = taLeftJustify;
    // resolveEditorLook is asked just for a cell that exists; otherwise the grid's own colour and
    // font set above stay in force.
    const bool inside = rc >= 0 && r >= 0 && r < FGrid->RowCount();
    if (inside) FGrid->resolveEditorLook(c, r, brush, font, ha);
    SetColor(brush.Color());
    SetFont(font);
    if (inside)
        SetAlignment(ha);
    else
        SetVAlign(FValign);
    // DoExit reports the end of the edit for this cell, and by then the grid's cursor may stand on
    // another one.
    FColE = c;
    FRowE = r;
    FGrid->DoGetEditorProp(rc, r, nullptr);
}

void TAdvInplaceEdit::BoundsChanged()
{
    // One pixel less than the cell at the right and bottom, so the grid lines stay visible; mirrored, the
    // editor also keeps off the grid line that now lies on the cell's left.
    int w = width() - 1;
    // For a cell 100 pixels wide the editor becomes 99 wide; mirrored, it starts one pixel further
    // right and is 98 wide.
    if (FGrid->UseRightToLeftAlignment()) {
        move(x() + 1, y());
        --w;
    }
    // A cell shrunk to nothing still gives an editor of one pixel each way, not a negative size.
    resize(std::max(w, 1), std::max(height() - 1, 1));
    setTextMargins(2, 0, 0, 0);
    SetFormatRect(QRect(QPoint(3, 3), QPoint(width() - 3, height() - 1)));
}

void TAdvInplaceEdit::DoEnter(Qt::FocusReason Reason)
{
    TInplaceEdit::DoEnter(Reason);
    TGridEditState& ed = FGrid->editing;
    FGotFocus = true;
    // From here on typing counts as the user's change, so Change reports it again.
    ed.FNoEditChange = false;
    // Read anew at focus time and handed to the edit; the copy in FLengthLimit is what WMChar and
    // PasteFromClipboard test.
    FLengthLimit = static_cast<std::int16_t>(std::clamp(FGrid->GetCellEditLimit(), -32768, 32767));
    SetMaxLength(FLengthLimit);
    // A masked edit entered without a click starts with its first character selected, ready to be
    // overtyped. After a click this step is passed over, so the caret can go to the mouse.
    if (!EditMask().isEmpty() && FGrid->Navigation().ImproveMaskSel() && !ed.LButFlg) {
        setSelection(0, 1);
        return;
    }
    if (!FGrid->Navigation().EditSelectAll()) setCursorPosition(static_cast<int>(text().size()));
    // The caret goes to the character under the mouse. The flag is cleared even if the pointer has
    // left the editor, so a later entry by key is not taken for a click.
    if (ed.LButFlg) {
        const QPoint p = mapFromGlobal(QCursor::pos());
        if (rect().contains(p)) setCursorPosition(CharFromPos(p));
        ed.LButFlg = false;
    }
}

// Leaves the editor ready for retyping after a refused value, following the same EditSelectAll
// setting as DoEnter.
void TAdvInplaceEdit::selectAfterRefusal()
{
    if (FGrid->Navigation().EditSelectAll())
        selectAll();
    else
        setCursorPosition(static_cast<int>(text().size()));
}

// Does the work that must precede the key's own effect: committing and validating when the key
// would leave the cell. Setting Key to 0 marks it as used up; a key left as it is goes on to the
// key-down step.
void TAdvInplaceEdit::WMKeyDown(int& Key, TShiftState Shift)
{
    TGridEditState& ed = FGrid->editing;
    TNavigation& nav = FGrid->Navigation();
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    const bool shift = Shift.testFlag(Qt::ShiftModifier);
    // The grid sees the key first and may use it up by setting it to 0.
    FGrid->EditorKeyMessage(Key, Shift);
    if (Key == 0) return;
    // The caret's place before the key acts. KeyUp needs it to tell an arrow that moved the caret
    // to the edge from one that was pressed when it already stood there.
    FOldSelStart = SelStart();
    FAtEndOnKeyDown = !hasSelectedText() && cursorPosition() == text().size();
    // Validation and hiding can run application code that destroys the editor, so self is tested
    // before members are touched again.
    QPointer<TAdvInplaceEdit> self(this);
    // Esc: the text of the cell when editing started, and editing closes.
    if (Key == Qt::Key_Escape) {
        {
            FlagScope quiet(ed.FNoEditChange, true);
            SetText(ed.FCellCache);
        }
        FGrid->HideInplaceEdit();
        if (!self) return;
    }
    // Alt is left out because AltGr arrives as Ctrl+Alt on Windows, and such a key may type a
    // character.
    if (Key == 'A' && ctrl && !Shift.testFlag(Qt::AltModifier)) {
        selectAll();
        Key = 0;
        return;
    }
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    // Ctrl+Enter goes on just where it may add a line: AllowCtrlEnter is on and the cell wraps or
    // takes several lines.
    if (enter && ctrl && !(nav.AllowCtrlEnter() && (FGrid->WordWrap() || ed.FMultilineCells))) {
        Key = 0;
        return;
    }
    const QString T = text();
    // Put back after a refused Tab, Up, Down or walking arrow, so the edit that goes on keeps the
    // old text it began with.
    const QString O = ed.FOldCellText;
    // A line break typed with Enter ends the edit state without ending the edit: no validation runs then, and
    // the text typed stays (FNewCellText would be an earlier edit's).
    const bool validates = ed.FEditing && !ed.FValidating;
    // Shows the outcome of a validation, which may differ from what was typed, without Change
    // reporting it as typing.
    const auto restore = [&] {
        FlagScope quiet(ed.FNoEditChange, true);
        SetText(validates ? ed.FNewCellText : T);
    };
    // After an accepted value the editor closes and the cursor advances by goTabs; a refused value
    // keeps the editor open. The key is used up in both cases.
    if ((Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && FGrid->EditorWantsTab()) {
        const bool backward = shift || Key == Qt::Key_Backtab;
        if (FGrid->ValidateCell(T)) {
            if (!self) return;
            restore();
            FGrid->HideInplaceEdit();
            if (FGrid->Options().Contains(Grids::goTabs)) {
                Key = 0;
                FGrid->AdvanceOnTab(backward);
                return;
            }
            // Without goTabs the grid gets the Tab as a posted event, so it acts on it after this
            // key step has ended.
            QCoreApplication::postEvent(FGrid, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Shift));
        } else if (self) {
            restore();
            selectAfterRefusal();
            ed.FOldCellText = O;
        }
        Key = 0;
        return;
    }
    // Shift with an arrow leaves the editor just at the edge the arrow points to; elsewhere it
    // goes on and extends the selection.
    if (nav.CursorWalkEditor() && shift &&
        ((Key == Qt::Key_Left && cursorPosition() == 0) || (Key == Qt::Key_Right && cursorPosition() == T.size()))) {
        {
            // The braces matter: FValidating is on while the text is stored and must be back at
            // its earlier value before ValidateCell runs.
            FlagScope validating(ed.FValidating, true);
            FGrid->SetCurrentGridCell(T);
        }
        if (FGrid->ValidateCell(T)) {
            if (!self) return;
            restore();
            FGrid->HideInplaceEdit();
            FGrid->SetFocus();
        } else if (self) {
            restore();
            selectAfterRefusal();
            update();
            ed.FOldCellText = O;
        }
        Key = 0;
        return;
    }
    bool rowSelectArmed = false;
    const int caretLine = LineFromChar(cursorPosition());
    if ((Key == Qt::Key_Up && caretLine == 0) || (Key == Qt::Key_Down && caretLine == LineCount() - 1)) {
        {
            FlagScope validating(ed.FValidating, true);
            FGrid->SetCurrentGridCell(T);
        }
        if (!FGrid->ValidateCell(T)) {
            if (!self) return;
            restore();
            selectAfterRefusal();
            ed.FOldCellText = O;
            Key = 0;
            return;
        }
        if (!self) return;
        restore();
        // The key-down step must see the caret where the key leaves the lines.
        if (Key == Qt::Key_Up)
            setCursorPosition(0);
        else
            setCursorPosition(static_cast<int>(text().size()));
        rowSelectArmed = true;
    }
    // An accepted Enter is not used up here: Key keeps its value so that the later steps can move
    // the cursor on.
    if (enter && !nav.LineFeedOnEnter() && !ctrl) {
        if (!FGrid->ValidateCell(T)) {
            if (!self) return;
            restore();
            selectAfterRefusal();
            Key = 0;
            return;
        }
        if (!self) return;
        restore();
    }
    if (Key == Qt::Key_Home && !ctrl && !shift) setCursorPosition(0);
    if (Key == Qt::Key_End && !ctrl && !shift) setCursorPosition(static_cast<int>(text().size()));
    if (rowSelectArmed && FGrid->MouseActions().DisjunctRowSelect()) {
        // After the key has moved the cursor (the key-down step below), the new row is the selected one.
        QPointer<TZurIrovodUdav> g(FGrid);
        QMetaObject::invokeMethod(
            FGrid,
            [g] {
                // The call is queued, so the grid may be gone by the time it runs.
                if (!g) return;
                platform::Guarded([&] {
                    g->ClearRowSelect();
                    g->SetRowSelect(g->Row(), true);
                });
            },
            Qt::QueuedConnection);
    }
}

// Runs after WMKeyDown has let the key through. The grid's EditorKeyDown comes before the edit's
// own handling and can stop it by setting Key to 0.
void TAdvInplaceEdit::KeyDown(int& Key, TShiftState Shift)
{
    TGridEditState& ed = FGrid->editing;
    FSelKeyDown = SelStart();
    switch (Key) {
    case Qt::Key_Backspace:
    // Completion is off after a deletion; otherwise DoChange, run at key-up, could put the removed
    // ending straight back.
    case Qt::Key_Delete: Workmode = false; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!FGrid->Navigation().AllowCtrlEnter() && (FGrid->WordWrap() || ed.FMultilineCells)) ed.FEditing = false;
        if ((Shift & (Qt::ControlModifier | Qt::ShiftModifier)) && FGrid->SizeWhileTyping().Height() &&
            ed.FMultilineCells) {
            // The row makes room for the line the key is about to add.
            const int r = FGrid->Row();
            // Counts the text as it will be with the new line; the space after the break gives
            // that line some content.
            const int L = CountTextLines(text() + QStringLiteral("\r\n "), ed.FMultilineCells);
            // Synchronising is off just while the row height changes, and the user's setting is
            // put back afterwards.
            const bool synch = FGrid->ColumnSize().SynchWithGrid();
            FGrid->ColumnSize().SetSynchWithGrid(false);
            // If the row already needs more lines than this text, it is sized by its contents;
            // otherwise the text being typed sets the height, since its last line is not in the
            // cell yet.
            if (L < FGrid->MaxLinesInRow(r))
                FGrid->AutoSizeRow(r, 0);
            else
                FGrid->SetRowHeightForLines(r, L, FGrid->GetTotalYOffset());
            FGrid->ColumnSize().SetSynchWithGrid(synch);
            if (FGrid->OnEndRowSize) FGrid->OnEndRowSize(FGrid, r);
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Inside the lines the caret moves and the grid is not told.
        const int line = LineFromChar(cursorPosition());
        if (Key == Qt::Key_Up ? line > 0 : line < LineCount() - 1) {
            MoveCaretLine(Key == Qt::Key_Up ? -1 : 1, Shift.testFlag(Qt::ShiftModifier));
            Key = 0;
            return;
        }
        Workmode = true;
        break;
    }
    default: Workmode = true; break;
    }
    FGrid->EditorKeyDown(Key, Shift);
    if (Key == 0) return;
    TInplaceEdit::KeyDown(Key, Shift);
}

// Filters a character before the edit types it. A null Key means nothing more is to be typed,
// either because the character was refused or because it has been typed here already.
void TAdvInplaceEdit::WMChar(QChar& Key, TShiftState Shift, bool Keypad)
{
    TGridEditState& ed = FGrid->editing;
    TNavigation& nav = FGrid->Navigation();
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    // With a decimal comma, the point of the numeric keypad types a comma; the point on the main
    // keys stays a point.
    if (ed.FExcelStyleDecimalSeparator && Key == u'.' && Keypad) Key = GetDecimalSeparator();
    // Character 1 is what Ctrl+A produces. WMKeyDown has already selected the text, so the
    // character itself is dropped.
    if (Key.unicode() == 1 && ctrl) {
        Key = QChar();
        return;
    }
    // Ctrl+Enter types a line feed (character 10), which the edit takes as a line break.
    if (Key.unicode() == 13 && ctrl) {
        if (!(nav.AllowCtrlEnter() && (FGrid->WordWrap() || ed.FMultilineCells))) {
            Key = QChar();
            return;
        }
        Key = QChar(10);
    }
    // Taken after the conversions above, so the line feed of Ctrl+Enter counts as 10 and is held
    // to the length limit like a letter.
    const ushort ch = Key.unicode();
    const QString T = text();
    // A full text still takes a character that replaces a selection, and Backspace, Enter and Esc
    // pass as well. A limit of 0 or less means no limit.
    if (FLengthLimit > 0 && T.size() >= FLengthLimit && !hasSelectedText() && ch != 8 && ch != 27 && ch != 13) {
        Key = QChar();
        return;
    }
    const TEditorType kind = ed.EditControl;
    // Enter becomes a line break just for the free-text kinds; in the number kinds it goes on as a
    // control character.
    if (ch == 13 && nav.LineFeedOnEnter() &&
        (kind == edNormal || kind == edCapital || kind == edMixedCase || kind == edLowerCase || kind == edUpperCase ||
         kind == edValidChars)) {
        InsertLineBreak();
        Key = QChar();
        return;
    }
    const bool control = ch == 8 || ch == 9 || ch == 13 || ch == 27;
    const bool digit = Key.isDigit() && ch < 128;
    const auto refuse = [&] {
        Key = QChar();
        MessageBeep();
    };
    switch (kind) {
    case edNumeric:
        if (control || digit) break;
        // A minus goes in just at the front and once: "5" with the caret at 0 can become "-5",
        // while "-5" takes no second one.
        if (Key == u'-' && !T.contains(u'-') && SelStart() == 0) break;
        refuse();
        return;
    case edPositiveNumeric:
        if (control || digit) break;
        refuse();
        return;
    case edFloat:
    case edPositiveFloat: {
        const bool candidate = control || digit || Key == u',' || Key == u'.' || (Key == u'-' && kind == edFloat);
        if (!candidate) {
            // A Ctrl combination passes untouched; other characters that fit no number are
            // dropped, here without a beep.
            if (!ctrl) Key = QChar();
            return;
        }
        if (Key == GetDecimalSeparator()) {
            const int sep = static_cast<int>(T.indexOf(Key));
            const int s0 = SelStart();
            const int s1 = s0 + SelLength();
            // A second separator is taken just when the first lies in the selection it replaces.
            // In "12.5" with ".5" selected, sep is 2, s0 is 2 and s1 is 4, so it goes in; with the
            // caret at 4 and no selection it is dropped.
            if (sep >= 0 && !(sep >= s0 && sep < s1)) {
                Key = QChar();
                return;
            }
        } else if (Key == GetThousandSeparator()) {
            Key = QChar();
            return;
        } else if (Key == u'-') {
            const bool selHoldsMinus = SelText().contains(u'-');
            // A selection holding the old minus is about to be replaced, so "-5" selected whole
            // can be overtyped with a new "-".
            if (!((SelStart() == 0 && !T.contains(u'-')) || selHoldsMinus)) {
                refuse();
                return;
            }
        }
        break;
    }
    case edCapital:
    case edUpperCase: Key = Key.toUpper(); break;
    case edLowerCase: Key = Key.toLower(); break;
    case edMixedCase: break;
    case edValidChars:
        // A character list, when there is one, takes precedence over the set. The set is asked
        // just for codes up to 255, and that test has to come first.
        if (!ed.FValidChars.isEmpty()) {
            if (!(ed.FValidChars.contains(Key) || ch == 8 || ch == 13)) refuse();
        } else if (!((ch <= 255 && ed.FValidCharSet.test(ch)) || ch == 8 || ch == 13)) {
            refuse();
        }
        if (Key.isNull()) return;
        break;
    default: break;
    }
    if (kind == edMixedCase && ch >= 32) {
        // The character is typed by the edit; the whole text is rewritten after it (Change).
        const int pos = SelStart();
        QPointer<TAdvInplaceEdit> self(this);
        DefaultChar(Key);
        if (!self) return;
        {
            FlagScope quiet(ed.FNoEditChange, ed.FNoEditChange);
            SetText(ToMixedCase(text()));
        }
        // Rewriting the text moves the caret, so it is put behind the typed character. The bound
        // covers a text that came out shorter than expected.
        setCursorPosition(std::min(pos + 1, static_cast<int>(text().size())));
        // The character is in the text already, so the key-press step is run by hand and Key then
        // cleared, or it would be typed twice.
        KeyPress(Key);
        Key = QChar();
        return;
    }
    // Auto-advance: the character that fills the text moves the cursor on as Enter would. The character is
    // typed here, so the length is the one it leaves.
    if (nav.AdvanceAuto() && nav.AdvanceOnEnter() && ed.FMaxEditLength > 0 && ch >= 32) {
        QPointer<TAdvInplaceEdit> self(this);
        KeyPress(Key);
        // The key-press step may use up the character or lead to the editor's destruction; in
        // either case nothing is typed.
        if (!self || Key.isNull()) return;
        DefaultChar(Key);
        Key = QChar();
        if (!self) return;
        const QString N = text();
        // A completed mask may have moved on already (key-press step).
        if (isVisible() && N.size() == ed.FMaxEditLength && !hasSelectedText() && cursorPosition() == N.size()) {
            QChar enter(13);
            FGrid->KeyPress(enter);
        }
    }
}

void TAdvInplaceEdit::KeyPress(QChar& Key)
{
    TGridEditState& ed = FGrid->editing;
    TNavigation& nav = FGrid->Navigation();
    QPointer<TAdvInplaceEdit> self(this);
    if (Key.unicode() == 13 && !nav.LineFeedOnEnter()) {
        // A refused Enter shows the cell's text again and is used up, so neither the base class
        // nor the grid sees it.
        if (!FGrid->ValidateCell(text())) {
            if (!self) return;
            FlagScope quiet(ed.FNoEditChange, true);
            SetText(FGrid->GetCurrentGridCell());
            Key = QChar();
            return;
        }
        if (!self) return;
    }
    TInplaceEdit::KeyPress(Key);
    if (!self || Key.isNull()) return;
    // A space counts as a mask place still to be filled. With none left and the caret at the end,
    // the grid gets an Enter as if it had been typed.
    if (nav.AdvanceAuto() && !EditMask().isEmpty() && !text().contains(u' ') && cursorPosition() == text().size() &&
        Key.unicode() >= 32) {
        QChar enter(13);
        FGrid->KeyPress(enter);
    }
}

void TAdvInplaceEdit::KeyUp(int& Key, TShiftState Shift)
{
    TNavigation& nav = FGrid->Navigation();
    const bool noShift = !(Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    QPointer<TAdvInplaceEdit> self(this);
    // The caret has already moved at key-up. Left from position 1 ends at 0 but FOldSelStart is 1,
    // so the editor stays; the next Left starts at 0 and walks out.
    if (nav.CursorWalkEditor() && noShift && !hasSelectedText() &&
        ((Key == Qt::Key_Left && FOldSelStart == 0 && cursorPosition() == 0) ||
         (Key == Qt::Key_Right && FAtEndOnKeyDown))) {
        const bool left = Key == Qt::Key_Left;
        Key = 0;
        const QString T = text();
        const int c = FGrid->Col();
        const int r = FGrid->Row();
        // To the right the cell's own span is stepped over: from column 2 with a span of 1 the
        // next cell is column 4.
        const int next = left ? c - 1 : c + FGrid->CellSpan(FGrid->RealColIndex(c), r).x() + 1;
        // A neighbour with a control graphic gets the cursor directly instead of through
        // AdvanceCell, and just if the value is accepted.
        if (left ? c - 1 >= FGrid->FixedCols() && FGrid->HasControlGraphic(FGrid->RealColIndex(c - 1), r)
                 : c < FGrid->ColCount() - FGrid->FixedRightCols() - 1 &&
                       FGrid->HasControlGraphic(FGrid->RealColIndex(next), r)) {
            if (FGrid->ValidateCell(T)) {
                FGrid->HideInplaceEdit();
                FGrid->SetCol(next);
            }
            return;
        }
        // A refused value is put back by the validation; the cursor walks on all the same.
        if (left && FGrid->ValidateCell(T) && self) FGrid->HideInplaceEdit();
        if (!self) return;
        if (!left) FGrid->HideInplaceEdit();
        // AdvanceCell follows the set direction, so that is left-right for this one call and then
        // put back.
        const TAdvanceDirection dir = nav.AdvanceDirection();
        nav.SetAdvanceDirection(adLeftRight);
        FGrid->AdvanceCell(FGrid->Col(), FGrid->Row(), true, true, !left, false, true);
        nav.SetAdvanceDirection(dir);
        if (nav.CursorWalkAlwaysEdit())
            FGrid->ShowInplaceEdit();
        else
            FGrid->HideInplaceEdit();
        return;
    }
    TInplaceEdit::KeyUp(Key, Shift);
    if (!self) return;
    // Completion waits for key-up because the typed character is in the text by then.
    DoChange();
    const TSizeWhileTyping& sizing = FGrid->SizeWhileTyping();
    if (sizing.Width()) FGrid->FitColumnWidth(FGrid->Col(), true);
    if (sizing.Height() && FGrid->WordWrap()) {
        const int r = FGrid->Row();
        const bool synch = FGrid->ColumnSize().SynchWithGrid();
        FGrid->ColumnSize().SetSynchWithGrid(false);
        FGrid->AutoSizeRow(r, 0);
        FGrid->ColumnSize().SetSynchWithGrid(synch);
        if (FGrid->OnEndRowSize) FGrid->OnEndRowSize(FGrid, r);
    }
}

// Tells the grid the text and where the character before the caret stands; at position 0 there is
// none, so nothing is told.
void TAdvInplaceEdit::WMKeyUp(int&, TShiftState)
{
    const QString T = text();
    const int caret = cursorPosition();
    if (caret > 0) {
        const QPoint at = PosFromChar(caret - 1);
        FGrid->EditorTextChanged(T, TPoint{at.x(), at.y()}, caret);
    }
    // Evaluated at each key-up, so deleting the leading "=" ends the formula mode again.
    FGrid->SetFormulaEditMode(T.startsWith(u'='));
}

void TAdvInplaceEdit::DoChange()
{
    // Selected text is left alone: completing over it would replace a selection the user may still
    // need.
    if (!Workmode || hasSelectedText()) return;
    if (CompleteFromLookup(*FGrid, *this)) GotKey = false;
}

void TAdvInplaceEdit::Change()
{
    TInplaceEdit::Change();
    TGridEditState& ed = FGrid->editing;
    // Loading, restoring and validating set the text with this flag on, so what they write is
    // neither reported nor stored as typing.
    if (ed.FNoEditChange) return;
    const QString T = text();
    if (FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), T);
    // The text goes into the current cell while typing (the grid's edit-change notification); a valid-characters
    // cell takes its text only when the edit ends.
    if (ed.FShowEditProcess && !ed.FEditStart && ed.EditMode && IsTextEditorKind(ed.EditControl) &&
        ed.EditControl != edValidChars && isVisible())
        FGrid->HandleSetEditText(FGrid->Col(), FGrid->Row(), T);
}

// Closes the edit when the focus goes elsewhere than to the grid: validate, take over the cell's
// text, hide, then clear the edit state. Focus going to the grid itself leaves the edit state as
// it is.
void TAdvInplaceEdit::DoExit(QWidget* NewFocus)
{
    FGrid->dispatch.FFocusFromEditor = NewFocus == FGrid;
    TGridEditState& ed = FGrid->editing;
    ed.FStartEditChar = QChar();
    // Taken before validation can change the text, so the look-up history gets what the user
    // typed.
    const QString T0 = text();
    if (ed.FLookupHistory && !T0.isEmpty() && FGrid->LookupItems().IndexOf(T0) < 0) FGrid->LookupItems().Add(T0);
    FGrid->SetFormulaEditMode(false);
    TInplaceEdit::DoExit(NewFocus);
    if (FAltBack) return;
    // A window that is hidden or closed (also as it is destroyed) takes the focus with it: no handler runs from
    // inside its teardown. Focus lost to nowhere while the window stays (it lost its activation) ends the edit.
    if (!NewFocus && window()->isHidden()) return;
    QPointer<TAdvInplaceEdit> self(this);
    if (NewFocus != FGrid && ed.EditMode) {
        try {
            FGrid->ValidateCell(T0);
            if (self) {
                FlagScope quiet(ed.FNoEditChange, true);
                SetText(FGrid->GetCurrentGridCell());
            }
        } catch (...) {
            // A failing validation must not leave the grid in edit mode: editor and state are
            // closed before the exception goes on.
            FGrid->HideInplaceEdit();
            ed.FEditing = false;
            ed.EditMode = false;
            throw;
        }
        FGrid->HideInplaceEdit();
        ed.FEditing = false;
        ed.EditMode = false;
        // Uses the cell remembered by UpdateContents, as the cursor may have moved on meanwhile.
        FGrid->HandleSelectCell(FColE, FRowE);
        if (!self) return;
    }
    if (ed.FNoEditChange) {
        FlagScope quiet(ed.FNoEditChange, true);
        SetText(FGrid->GetCurrentGridCell());
        ed.FNoEditChange = false;
    }
    FGrid->EditorTextChanged(text(), TPoint{-1, -1}, -1);
    // Set by DoEnter and cleared here, so the end of an edit is posted once for each time the
    // editor got the focus.
    if (FGotFocus) {
        FGotFocus = false;
        FGrid->PostEditDone(FGrid->RealColIndex(FColE), FRowE);
    }
}

void TAdvInplaceEdit::DblClick()
{
    TInplaceEdit::DblClick();
    // The row comes before the column here, the other way round from OnEditChange.
    if (FGrid->OnDblClickCell) FGrid->OnDblClickCell(FGrid, FGrid->Row(), FGrid->Col());
}

void TAdvInplaceEdit::CopyToClipboard()
{
    // Starts as true, so without a handler the copy goes ahead; a handler can forbid it.
    bool allow = true;
    if (FGrid->OnClipboardCopy) FGrid->OnClipboardCopy(this, allow);
    if (allow) TInplaceEdit::CopyToClipboard();
}

void TAdvInplaceEdit::CutToClipboard()
{
    bool allow = true;
    if (FGrid->OnClipboardCut) FGrid->OnClipboardCut(this, allow);
    if (allow) TInplaceEdit::CutToClipboard();
}

// Builds the complete text as it would be after the paste and judges that, so a fragment that is
// fine alone is refused if it spoils the whole.
void TAdvInplaceEdit::PasteFromClipboard()
{
    QString S;
    const bool allow = ClipboardTextToPaste(*FGrid, this, S);
    const bool hadSel = hasSelectedText();
    // The limit is tested twice: here for the clipboard text alone, below for the text it would
    // produce.
    if (allow && (FLengthLimit < 1 || S.size() <= FLengthLimit)) {
        DropClosingLineBreak(S);
        const int start = SelStart();
        QString N = TextWithPasted(*this, S);
        if (FLengthLimit < 1 || N.size() <= FLengthLimit) {
            const int kind = ClassifyNumberText(N);
            bool take = true;
            switch (FGrid->editing.EditControl) {
            case edNumeric:
            case edPositiveNumeric:
                // Integers take class 0 and the float kinds also class 1; the positive kinds
                // refuse a text with a minus anywhere.
                take = kind == 0 && (FGrid->editing.EditControl == edNumeric || !N.contains(u'-'));
                break;
            case edFloat:
            case edPositiveFloat:
                take = (kind == 0 || kind == 1) && (FGrid->editing.EditControl == edFloat || !N.contains(u'-'));
                break;
            // The whole text is converted, not just the pasted part.
            case edMixedCase: N = ToMixedCase(N); break;
            case edLowerCase: N = N.toLower(); break;
            case edUpperCase: N = N.toUpper(); break;
            case edValidChars:
                take = !FGrid->editing.FValidChars.isEmpty() &&
                       std::all_of(N.begin(), N.end(), [&](QChar c) { return FGrid->editing.FValidChars.contains(c); });
                break;
            default: break;
            }
            if (take) PlacePasted(*this, N, start, S, hadSel);
        }
    }
    // Runs after a refused paste too; the grid then gets the editor's unchanged text.
    FGrid->SetCurrentEditText(text());
    if (FGrid->OnClipboardAfterPasteCell) FGrid->OnClipboardAfterPasteCell(this, FGrid->Col(), FGrid->Row(), text());
}

bool TAdvInplaceEdit::WantsKey(int Key, TShiftState)
{
    // The same test as in WMKeyDown, so Tab is claimed exactly when that step would act on it.
    return (Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && FGrid->EditorWantsTab();
}

// ---------------------------------------------------------------------------------------------------------
// TGridCombo

namespace {
// The combo's methods use FGrid without a null test, so an owner that is no grid is refused at
// construction.
TZurIrovodUdav* gridOwner(QWidget* AOwner)
{
    auto* g = dynamic_cast<TZurIrovodUdav*>(AOwner);
    if (!g) throw platform::EInvalidCast();
    return g;
}
}  // namespace

TGridCombo::TGridCombo(QWidget* AOwner) : TAsgComboBox(AOwner), FGrid(gridOwner(AOwner))
{
    SetButtonWidth(16);
}

// Starts from the combo's own width and grows with the texts, so the list is not narrower than the
// combo.
void TGridCombo::SizeDropDownWidth()
{
    int W = width();
    const bool scrollBar = ItemCount() > DropDownCount();
    const QFontMetrics fm(FGrid->Font().ToQFont());
    for (int i = 0; i < ItemCount(); ++i) {
        const int t = fm.horizontalAdvance(ItemText(i));
        // With W at 100 and a scroll bar, a text of 80 exceeds 75 and makes the list 105 wide.
        // Without the bar, a text of 96 exceeds 95 and makes it 104.
        if (scrollBar) {
            if (t > W - 25) W = t + 25;
        } else if (t > W - 5) {
            W = t + 8;
        }
    }
    SetDroppedWidth(W);
}

void TGridCombo::DoChange()
{
    if (!WorkMode || !FGrid->editing.FLookup || !EditField()) return;
    QLineEdit* le = EditField();
    const int caret = SelStart();
    const QString cur = le->text();
    // The text before the caret is what the user typed; what follows may be an earlier completion
    // and is not matched.
    const QString P = cur.left(caret);
    if (P.isEmpty()) return;
    const Qt::CaseSensitivity cs = FGrid->editing.FLookupCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const auto complete = [&](const QString& item) {
        // The typed part keeps its own case: "ap" with the item "Apple" gives "apple" with "ple"
        // selected, so the next character typed replaces the proposed ending.
        const QString text = cur.left(P.size()) + item.mid(P.size(), 255);
        SetText(text);
        le->setSelection(static_cast<int>(P.size()), static_cast<int>(text.size() - P.size()));
    };
    for (int i = 0; i < ItemCount(); ++i) {
        if (!ItemText(i).startsWith(P, cs)) continue;
        const QString item = ItemText(i);
        // The index is set before the text, so that the completed text and its selection are what
        // stays in the field.
        SetItemIndex(i);
        complete(item);
        ItemIdx = i;
        ItemChange = true;
        return;
    }
    // Tried when no item of the combo matches. The text is completed, but no item is chosen and
    // ItemChange is not set.
    const TStringList& look = FGrid->LookupItems();
    for (int i = 0; i < look.Count(); ++i) {
        if (!look.Get(i).startsWith(P, cs)) continue;
        complete(look.Get(i));
        return;
    }
}

// Commits and validates before the combo is left. Keys the current state has no use for go to the
// base class.
void TGridCombo::KeyDown(int& Key, TShiftState Shift)
{
    Forced = false;
    TZurIrovodUdav* g = FGrid;
    TNavigation& nav = g->Navigation();
    const bool list = Style() == csDropDownList || DroppedDown();
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    const bool tab = Key == Qt::Key_Tab || Key == Qt::Key_Backtab;
    // With a list open or a pure list combo, Up and Down are not among these keys and keep moving
    // through the items.
    const bool handled = list ? (tab || enter || Key == Qt::Key_Escape || Key == Qt::Key_Left || Key == Qt::Key_Right)
                              : (tab || enter || Key == Qt::Key_Escape || Key == Qt::Key_PageUp ||
                                 Key == Qt::Key_PageDown || Key == Qt::Key_End || Key == Qt::Key_Up ||
                                 Key == Qt::Key_Down);
    // No completion after a deletion, or the removed ending would be proposed again at key-up.
    WorkMode = Key != Qt::Key_Backspace && Key != Qt::Key_Delete;
    QPointer<TGridCombo> self(this);
    if ((Key == Qt::Key_Up || Key == Qt::Key_Down) && !nav.ComboGetUpDown() && !DroppedDown()) {
        // The text is committed into the cell that was edited before the grid moves its cursor (the platform
        // would store it into the cell the cursor moved to).
        const QString T = Text();
        g->SetCurrentGridCell(T);
        if (!g->ValidateCell(T)) {
            if (self) SetText(g->editing.FNewCellText);
            Key = 0;
            return;
        }
        g->HideInplaceEdit();
        const bool always = nav.AlwaysEdit();
        // AlwaysEdit is off just while the focus goes to the grid, and is back before the grid
        // acts on the key.
        nav.SetAlwaysEdit(false);
        g->SetFocus();
        nav.SetAlwaysEdit(always);
        g->KeyDown(Key, Shift);
        Key = 0;
        return;
    }
    if (Key == Qt::Key_Down && Shift.testFlag(Qt::AltModifier)) {
        TAsgComboBox::KeyDown(Key, Shift);
        return;
    }
    if (!handled) {
        TAsgComboBox::KeyDown(Key, Shift);
        return;
    }
    if (Key == Qt::Key_Escape) {
        const QString stored = g->GetCurrentGridCell();
        if (Style() == csDropDownList)
            SelectItem(stored);
        else
            SetText(stored);
        // Besides the text, the item index returns to the stored value if the list has it.
        if (IndexOfItem(stored) >= 0) SelectItem(stored);
        // The cell keeps its old value, also when it is no item of the list.
        const bool cancel = g->editing.FCancelEdit;
        g->editing.FCancelEdit = true;
        g->HideInplaceEdit();
        g->editing.FCancelEdit = cancel;
        if (g) g->SetFocus();
        Key = 0;
        return;
    }
    // Shared by the Enter and Tab branches. Storing comes first; a refusal then shows FNewCellText
    // in the combo.
    const auto storeAndValidate = [&]() {
        const QString T = Text();
        g->SetCurrentGridCell(T);
        return g->ValidateCell(T);
    };
    if (enter || Key == Qt::Key_Up || Key == Qt::Key_Down) {
        if (!storeAndValidate()) {
            if (!self) return;
            SetText(g->editing.FNewCellText);
            if (Style() != csDropDownList && EditField()) EditField()->selectAll();
            update();
            Key = 0;
            return;
        }
        if (!self) return;
        // Validation may have altered the value, so the combo is filled from the cell again. A
        // pure list can show it just by choosing the item.
        if (Style() == csDropDownList)
            SelectItem(g->GetCurrentGridCell());
        else
            SetText(g->GetCurrentGridCell());
    } else if (tab && g->EditorWantsTab()) {
        if (!storeAndValidate()) {
            if (!self) return;
            SetText(g->editing.FNewCellText);
            SetSelStart(static_cast<int>(Text().size()));
            update();
            Key = 0;
            return;
        }
        if (!self) return;
        if (Style() == csDropDownList)
            SetItemIndex(IndexOfItem(g->GetCurrentGridCell()));
        else
            SetText(g->GetCurrentGridCell());
        if (g->Options().Contains(Grids::goTabs)) {
            g->HideInplaceEdit();
            g->SetFocus();
            g->AdvanceOnTab(Shift.testFlag(Qt::ShiftModifier) || Key == Qt::Key_Backtab);
            Key = 0;
            return;
        }
        QCoreApplication::postEvent(g, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Shift));
    }
    if (list) {
        TMouseActions& ma = g->MouseActions();
        const bool directClose = ma.DirectComboClose();
        // DirectComboClose is off while the editor hides, and the user's setting returns right
        // after.
        ma.SetDirectComboClose(false);
        g->HideInplaceEdit();
        ma.SetDirectComboClose(directClose);
        if (Key == Qt::Key_Left || Key == Qt::Key_Right) {
            // The grid gets a copy of the key, because it may set it to 0 while Key is still
            // tested below.
            int k = Key;
            g->KeyDown(k, Shift);
        }
        if (Key == Qt::Key_PageUp || Key == Qt::Key_PageDown || Key == Qt::Key_Left || Key == Qt::Key_Up ||
            Key == Qt::Key_Right || Key == Qt::Key_Down)
            Key = 0;
    } else if (Key == Qt::Key_End) {
        TAsgComboBox::KeyDown(Key, Shift);
        return;
    }
    if (Key == 0) return;
    // What remains, such as Enter or an accepted Tab, ends the edit through the grid.
    g->DoneInplaceEdit(Key, Shift);
    if (nav.AdvanceOnEnter() && nav.AdvanceAutoEdit()) g->ShowInplaceEdit();
    Key = 0;
}

void TGridCombo::KeyPress(QChar& Key)
{
    // Compared after the key press, so the change event fires just when the character really chose
    // another item.
    const int before = ItemIndex();
    // The grid's key-press event, with the combo as its sender (a handler finds the grid through
    // TZurIrovodUdav::GridOfSender).
    if (FGrid->OnKeyPress) FGrid->OnKeyPress(this, Key);
    if (Key.unicode() == 27) Key = QChar();
    // Must come before the next step, which clears the Enter character.
    if (Key.unicode() == 13 && OnReturnKey) OnReturnKey(this);
    if (Key.unicode() == 13 || Key.unicode() == 9) Key = QChar();
    QPointer<TGridCombo> self(this);
    TAsgComboBox::KeyPress(Key);
    if (!self) return;
    if (ItemIndex() != before) FGrid->fireComboChange(FGrid->RealColIndex(FGrid->Col()), FGrid->Row(), ItemIndex(), Text());
}

void TGridCombo::KeyUp(int& Key, TShiftState Shift)
{
    TZurIrovodUdav* g = FGrid;
    TNavigation& nav = g->Navigation();
    const bool noShift = !(Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    // Walking out needs an editable combo with nothing selected and the caret at the edge the
    // arrow points to.
    if (Style() == csDropDown && nav.CursorWalkEditor() && noShift && EditField() &&
        !EditField()->hasSelectedText() &&
        ((Key == Qt::Key_Left && SelStart() == 0) || (Key == Qt::Key_Right && SelStart() == Text().size()))) {
        const bool left = Key == Qt::Key_Left;
        Key = 0;
        WalkOutOfEditor(*g, left, Text());
    }
    QPointer<TGridCombo> self(this);
    // Key is 0 after walking out, so the base class does not see that arrow again.
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter && Key != 0) TAsgComboBox::KeyUp(Key, Shift);
    if (self) DoChange();
}

void TGridCombo::Change()
{
    TAsgComboBox::Change();
    if (FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
}

void TGridCombo::EditChanged()
{
    // The platform's edit-change notification reaches the grid.
    FGrid->comboEditChange();
}

void TGridCombo::Select()
{
    // The base class goes first, so the grid is told after the combo has dealt with the choice.
    TAsgComboBox::Select();
    FGrid->comboSelChange();
}

void TGridCombo::DropDown()
{
    TAsgComboBox::DropDown();
    FGrid->comboDropDown();
}

void TGridCombo::CloseUp()
{
    TAsgComboBox::CloseUp();
    FGrid->comboCloseUp();
}

void TGridCombo::DoEnter(Qt::FocusReason Reason)
{
    TAsgComboBox::DoEnter(Reason);
    TGridEditState& ed = FGrid->editing;
    if (!FGrid->Navigation().EditSelectAll() && Style() == csDropDown) {
        // Without EditSelectAll the caret goes behind the text and nothing is selected, as in the
        // text editor.
        SetSelStart(static_cast<int>(Text().size()));
        SetSelLength(0);
    }
    if (ed.LButFlg && EditField()) {
        const QPoint p = mapFromGlobal(QCursor::pos());
        if (rect().contains(p)) {
            // The edit field has its own origin inside the combo, so the point is translated
            // before the character is looked up.
            const QPoint q = EditField()->mapFrom(this, p);
            EditField()->setCursorPosition(EditField()->cursorPositionAt(q));
            ed.LButFlg = false;
        }
    }
}

void TGridCombo::DoExit(QWidget* NewFocus)
{
    FGrid->dispatch.FFocusFromEditor = NewFocus == FGrid;
    // A text that is no item yet joins the combo's own list; the text editor adds to LookupItems
    // instead.
    if (FGrid->editing.FLookupHistory && !Text().isEmpty() && IndexOfItem(Text()) < 0) AddItem(Text());
    // The window losing its activation moves the focus nowhere: the edit goes on when it comes back.
    if (NewFocus) FGrid->HideInplaceEdit();
    TAsgComboBox::DoExit(NewFocus);
}

// Steps one item for each turn and stops at both ends without wrapping: with 3 items, index 2
// stays at 2. From no item (-1), turning down chooses item 0. The events fire even when the index
// has not moved.
bool TGridCombo::MouseWheel(int Delta, TShiftState)
{
    if (Delta < 0) {
        if (ItemIndex() + 1 < ItemCount()) SetItemIndex(ItemIndex() + 1);
    } else if (ItemIndex() > 0) {
        SetItemIndex(ItemIndex() - 1);
    }
    const int rc = FGrid->RealColIndex(FGrid->Col());
    if (FGrid->OnEditChange) FGrid->OnEditChange(FGrid, rc, FGrid->Row(), Text());
    FGrid->fireComboChange(rc, FGrid->Row(), ItemIndex(), Text());
    return true;
}

// Claims Tab under the same EditorWantsTab condition that the Tab branch of KeyDown tests.
bool TGridCombo::WantsKey(int Key, TShiftState)
{
    return (Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && FGrid->EditorWantsTab();
}
