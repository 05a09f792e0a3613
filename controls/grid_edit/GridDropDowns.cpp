// The drop-down editors: the wrappers' shared steps, the kind table the dispatch shows and commits them by,
// the grid's accessors that create them, and the grid handlers that belong to them.
#include "controls/grid_edit/GridDropDowns.h"

#include "controls/grid/AdvGrid.h"
#include "platform/ClassErrors_grid.h"
#include "platform/EventGuard.h"
#include "platform/Forms.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>

#include <typeinfo>

namespace {

// Runs the grid's drop-down editors, from creating them to writing their value back. The grid
// makes one editor per kind on first use and keeps it in dropDowns.FEditors. showDropDownEditor
// fills it from the cell through the kind's table entry, and commitDropDownEditor stores through
// the same entry. In between, TGridDropDownEditor sorts keys into those that end or validate the
// edit and those left to the control. Both sides share the grid's editing state: FCancelEdit
// suppresses the store and LButFlg tells whether a click still has to place the caret. A wrapper's
// owner must be a grid, otherwise construction throws.
TZurIrovodUdav* gridOwner(QWidget* AOwner)
{
    auto* g = dynamic_cast<TZurIrovodUdav*>(AOwner);
    if (!g) throw platform::EInvalidCast();
    return g;
}

bool isEnterKey(int Key)
{
    return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}

bool isTabKey(int Key)
{
    return Key == Qt::Key_Tab || Key == Qt::Key_Backtab;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The wrappers' shared steps

TGridDropDownEditor::TGridDropDownEditor(TAdvCustomDropDown& Self, QWidget* AOwner, const TGridDropDownTraits& Traits)
    : FSelf(Self), FGrid(gridOwner(AOwner)), FTraits(Traits)
{
}

// Tab depends on the grid's setting, Enter and Esc on the kind's traits. editorEvent uses the
// answer to keep shortcuts away, editorKeyPressEvent to decide whether the form sees the key
// first.
bool TGridDropDownEditor::WantsSpecialKey(int Key) const
{
    if (isTabKey(Key)) return FGrid->EditorWantsTab();
    if (isEnterKey(Key) || Key == Qt::Key_Escape) return FTraits.ClaimsEnterEsc;
    return false;
}

// Puts a text into the editor as a load rather than a user's change. The earlier flag is restored
// instead of false, so a reload inside another load does not end that load early.
void TGridDropDownEditor::reload(const QString& Value)
{
    const bool loading = FLoading;
    FLoading = true;
    FSelf.SetText(Value);
    FLoading = loading;
}

QString TGridDropDownEditor::EditorValue() const { return FSelf.Text(); }

// The cell is written before it is validated, so after a refusal it has already received the text.
// Callers then reload the editor from FNewCellText, and must first check that the editor still
// exists.
bool TGridDropDownEditor::storeAndValidate()
{
    const QString T = EditorValue();
    FGrid->SetCurrentGridCell(T);
    return FGrid->ValidateCell(T);
}

// True for the keys editorKeyDown handles itself; false leaves the key to the control.
bool TGridDropDownEditor::editorKeepsKey(int Key, Qt::KeyboardModifiers Shift) const
{
    const bool upDown = Key == Qt::Key_Up || Key == Qt::Key_Down;
    const bool dropped = FSelf.DroppedDown();
    // Alt+Down opens the pop-up.
    if (Key == Qt::Key_Down && (Shift & Qt::AltModifier)) return false;
    if (isTabKey(Key) || isEnterKey(Key) || Key == Qt::Key_Escape) return true;
    // With its pop-up open, a ColorKeys kind leaves arrows, paging, Home and End to the control.
    // Up gives false here while dropped, but true at the last line once closed.
    if (FTraits.ColorKeys && dropped) return false;
    // End in the closed editor moves the caret: the control's own handling takes it.
    if (Key == Qt::Key_End) return dropped;
    return Key == Qt::Key_PageUp || Key == Qt::Key_PageDown || upDown || (FTraits.ColorKeys && Key == Qt::Key_Home);
}

void TGridDropDownEditor::editorKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    Forced = false;
    TZurIrovodUdav* g = FGrid;
    const bool enter = isEnterKey(Key);
    const bool tab = isTabKey(Key);
    const bool esc = Key == Qt::Key_Escape;
    const bool upDown = Key == Qt::Key_Up || Key == Qt::Key_Down;
    const bool dropped = FSelf.DroppedDown();
    // End in the closed editor is handled below: it goes on once the editor is done with it.
    const bool handled = editorKeepsKey(Key, Shift) || (Key == Qt::Key_End && !dropped);
    // Set before the early return below, so it is also up to date for keys the control handles.
    WorkMode = Key != Qt::Key_Backspace && Key != Qt::Key_Delete;
    if (!handled) {
        inheritedKeyDown(Key, Shift);
        return;
    }
    // The grid calls below can end with the editor deleted. This wrapper is part of that same
    // object, so after a null here neither FSelf nor a member may be touched.
    QPointer<QObject> self(&FSelf);
    if (esc) {
        // The memo has written every change into the cell: the cell gets back the text it had when the edit
        // started. The commit then stores nothing.
        if (g->GetCurrentGridCell() != g->editing.FCellCache) g->RestoreCellCache();
        reload(g->GetCurrentGridCell());
        // While FCancelEdit is set, commitDropDownEditor skips the kind's Store. The earlier value
        // is put back afterwards, so later edits store as usual.
        const bool cancel = g->editing.FCancelEdit;
        g->editing.FCancelEdit = true;
        // Closing may change the editor once more (a cancelled pop-up gives back its text, the memo shows its
        // lines again): no user's change, so nothing of it reaches the cell restored above.
        const bool loading = FLoading;
        FLoading = true;
        g->HideInplaceEdit();
        FLoading = loading;
        g->editing.FCancelEdit = cancel;
        g->SetFocus();
        Key = 0;
        return;
    }
    // ColorKeys kinds validate here on Enter alone, the others on Up and Down too. Page Up, for
    // example, skips this block and goes on to DoneInplaceEdit.
    const bool commits = FTraits.ColorKeys ? enter : enter || upDown;
    if (commits) {
        // The calculation comes first, so that its result is what gets stored and validated.
        if (enter && FTraits.CalculatesOnEnter) calculate();
        if (!storeAndValidate()) {
            if (!self) return;
            // Refused: the editor shows the text validation left, fully selected for retyping, and
            // stays open because DoneInplaceEdit is not reached.
            reload(g->editing.FNewCellText);
            FSelf.selectAll();
            FSelf.update();
            Key = 0;
            g->editing.FNoAutoAdvance = true;
            return;
        }
        if (!self) return;
        // Validation may have changed the cell, so the editor takes the cell's text; otherwise the
        // commit would write the older text back over it.
        reload(g->GetCurrentGridCell());
    }
    if (tab && g->EditorWantsTab()) {
        if (!storeAndValidate()) {
            if (!self) return;
            reload(g->editing.FNewCellText);
            // Unlike a refused Enter, a refused Tab puts the caret at the end and selects nothing.
            FSelf.setCursorPosition(static_cast<int>(FSelf.text().size()));
            FSelf.update();
            Key = 0;
            return;
        }
        if (!self) return;
        if (g->Options().Contains(Grids::goTabs)) {
            g->HideInplaceEdit();
            g->SetFocus();
            // Backwards for Shift+Tab, which Qt normally reports as Key_Backtab; both forms are
            // tested.
            g->AdvanceOnTab((Shift & Qt::ShiftModifier) || Key == Qt::Key_Backtab);
            Key = 0;
            return;
        }
        // Without goTabs the grid gets a Tab of its own. It is posted, not sent, so it arrives
        // after this handler has finished with the edit; Shift travels along in the modifiers. The
        // event queue owns the new event.
        QCoreApplication::postEvent(g, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Shift));
    }
    // With the pop-up open, paging and arrow keys are used up by closing the editor, so
    // DoneInplaceEdit below receives 0 for them. Enter, Tab and End keep their code.
    if (FSelf.DroppedDown()) {
        g->HideInplaceEdit();
        if (Key == Qt::Key_PageUp || Key == Qt::Key_PageDown || Key == Qt::Key_Left || Key == Qt::Key_Right || upDown)
            Key = 0;
    } else if (Key == Qt::Key_End) {
        // The caret goes to the end of the text; the edit goes on.
        inheritedKeyDown(Key, Shift);
        return;
    }
    g->DoneInplaceEdit(Key, Shift);
    TNavigation& nav = g->Navigation();
    // This applies to every key that gets this far, not just Enter: with both navigation options
    // on, editing starts again at once.
    if (nav.AdvanceOnEnter() && nav.AdvanceAutoEdit()) g->ShowInplaceEdit();
    Key = 0;
}

void TGridDropDownEditor::editorKeyPress(QChar& Key)
{
    // The grid's key-press event, with the editor as its sender (TZurIrovodUdav::GridOfSender finds the grid).
    if (FGrid->OnKeyPress) FGrid->OnKeyPress(&FSelf, Key);
    // Esc, Enter and Tab characters (27, 13, 9) are turned into a null character after the grid's
    // event has run. Callers take null as nothing to type.
    const ushort c = Key.unicode();
    if (c == 27 || c == 13 || c == 9) Key = QChar();
}

// Feeds in the character that started the edit. It passes the same event and filter as a real
// keystroke, so the grid's OnKeyPress sees the first character too.
void TGridDropDownEditor::TypeChar(QChar Key)
{
    editorKeyPress(Key);
    if (!Key.isNull()) FSelf.HandleWMChar(Key, Qt::NoModifier);
}

void TGridDropDownEditor::editorKeyPressEvent(QKeyEvent* e)
{
    // Accepted up front, so Qt does not pass the key on to the parent grid, whatever the steps
    // below do.
    e->accept();
    platform::Guarded([&] {
        QPointer<QObject> self(&FSelf);
        const int original = e->key();
        // An Enter or Esc the editor does not claim goes to the window's default or cancel button first.
        if ((isEnterKey(original) || original == Qt::Key_Escape) && !WantsSpecialKey(original)) {
            TForm* form = TZurIrovodUdav::FindParentForm(&FSelf);
            if (form && form->DispatchDialogKey(original, e->modifiers())) return;
        }
        int key = original;
        // Key-down comes first and the character second. A key set to 0 was consumed and types
        // nothing; the editor may also be gone by then, hence the checks between the steps.
        FSelf.HandleWMKeyDown(key, e->modifiers());
        if (!self || key == 0) return;
        QChar ch = dropdown::typedCharOf(e);
        if (ch.isNull()) return;
        editorKeyPress(ch);
        if (!self || ch.isNull()) return;
        FSelf.HandleWMChar(ch, e->modifiers(), e->modifiers() & Qt::KeypadModifier);
    });
}

void TGridDropDownEditor::editorChange()
{
    if (!FGrid->OnEditChange) return;
    FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), FSelf.Text());
}

// Places the caret under the mouse when a click started the edit. Clearing LButFlg reports
// success: showDropDownEditor compares the flag before and after focusing.
void TGridDropDownEditor::editorFocusIn(QFocusEvent* e)
{
    if (!FTraits.CaretAtClick || e->reason() == Qt::PopupFocusReason) return;
    TGridEditState& ed = FGrid->editing;
    if (!ed.LButFlg) return;
    const QPoint p = FSelf.mapFromGlobal(QCursor::pos());
    if (p.x() < 0 || p.y() < 0 || p.x() > FSelf.width() || p.y() > FSelf.height()) return;
    const int at = FSelf.CharFromPos(p);
    // -1 means no character position was found; LButFlg then stays set and the caret counts as not
    // placed.
    if (at == -1) return;
    FSelf.setCursorPosition(at & 0xFFFF);
    ed.LButFlg = false;
}

void TGridDropDownEditor::editorFocusOut(QFocusEvent* e)
{
    // The open pop-up takes the keyboard while the editor keeps the focus; a window losing its activation
    // moves the focus nowhere: the edit goes on when it comes back.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    // Recorded before the edit is closed, because closing can move the focus again.
    FGrid->dispatch.FFocusFromEditor = QApplication::focusWidget() == FGrid;
    platform::Guarded([&] { FGrid->HideInplaceEdit(); });
}

// Handles claimed keys before Qt's own processing. Ctrl and Alt combinations are left alone, so
// Ctrl+Tab is not claimed. A claimed Enter returns false on KeyPress and takes the normal key
// route.
bool TGridDropDownEditor::editorEvent(QEvent* e)
{
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const bool claimed = platform::GuardedOr(false, [&] { return WantsSpecialKey(k->key()); });
    if (!claimed) return false;
    if (e->type() == QEvent::ShortcutOverride) {
        // No window shortcut takes a key the editor claims.
        e->accept();
        return true;
    }
    // A claimed Tab reaches the key steps instead of moving the focus.
    if (!isTabKey(k->key())) return false;
    editorKeyPressEvent(k);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// The kind table

namespace {

// A cell text read as an integer; 0 when it is none.
int intOf(const QString& Value)
{
    bool ok = false;
    const int v = Value.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Style and tones of the grid, given to every drop-down editor it creates.
void takeGridLook(TZurIrovodUdav& Grid, TAdvCustomDropDown& Editor)
{
    Editor.SetComponentStyle(Grid.ComponentStyle());
    // Without a background colour the grid's tones count as unset, and the editor keeps its own.
    if (Grid.ColorTones().Background.BrushColor != clNone) Editor.SetColorTones(Grid.ColorTones());
}

// The editor's background: the colour of the cell it edits.
void paintBackground(TAdvCustomDropDown& Editor, TColor Colour)
{
    QPalette pal = Editor.palette();
    pal.setColor(QPalette::Base, platform::ToQColor(Colour));
    Editor.setPalette(pal);
}

// Casts by reference, so a wrong editor type throws std::bad_cast instead of giving a null
// pointer. Table entries can therefore use the result unchecked.
template <class W>
W* as(TAdvCustomDropDown& Editor)
{
    return &dynamic_cast<W&>(Editor);
}

}  // namespace

// One drop-down kind: how its wrapper is made, set up before the application's editor properties (may be
// nullptr), filled from the cell (RC real), finished once it has the focus, and how its value goes into the
// cell.
struct TGridDropDownKind {
    TEditorType Kind;
    // Makes the wrapper with the grid as its owner; dropDownEditor then hides, disables and styles
    // it.
    TAdvCustomDropDown* (*Create)(TZurIrovodUdav& Grid);
    // Runs before DoGetEditorProp, so the application can still override what is set here.
    void (*BeforeProps)(TZurIrovodUdav& Grid, TAdvCustomDropDown& Editor, TColor Colour);
    // Runs after DoGetEditorProp with the loading flag on, so what it sets wins over the
    // application's choice and is not taken for a user's change.
    void (*Fill)(TZurIrovodUdav& Grid, TAdvCustomDropDown& Editor, int RC, int ARow, const QString& Value);
    // CaretPlaced: the click that started the edit put the caret.
    void (*AfterFocus)(TAdvCustomDropDown& Editor, bool CaretPlaced);
    // Called by commitDropDownEditor unless the edit was cancelled.
    void (*Store)(TZurIrovodUdav& Grid, TAdvCustomDropDown& Editor, int RC, int ARow);
};

namespace {

void storeText(TZurIrovodUdav& Grid, TAdvCustomDropDown& Editor, int RC, int ARow)
{
    Grid.StoreEditorText(RC, ARow, Editor.Text());
}

// AfterFocus is called without a null check, so kinds with nothing to do there need this empty
// function.
void noAfterFocus(TAdvCustomDropDown&, bool) {}

// One entry per kind, found by a linear search in which the first match wins; the order has no
// other meaning. BeforeProps is the one step that may be nullptr.
const TGridDropDownKind dropDownKinds[] = {
    {edTrackbarDropDown,
     [](TZurIrovodUdav& g) -> TAdvCustomDropDown* {
         auto* e = new TGridTrackbarDropDown(&g);
         e->SetEditorEnabled(true);
         return e;
     },
     nullptr,
     [](TZurIrovodUdav&, TAdvCustomDropDown& e, int, int, const QString& v) {
         // A text that is no integer puts the track bar at 0: " 42 " gives 42, "abc" gives 0.
         as<TAdvTrackBarDropDown>(e)->SetPosition(intOf(v));
     },
     noAfterFocus, storeText},
    {edMemoDropDown,
     [](TZurIrovodUdav& g) -> TAdvCustomDropDown* {
         auto* e = new TGridMemoDropDown(&g);
         // The memo writes to the cell on each change, not only on commit. That is why Esc has to
         // restore the cell's old text.
         e->OnChange = [&g](TObject* Sender) { g.MemoDropDownChange(Sender); };
         return e;
     },
     nullptr,
     [](TZurIrovodUdav&, TAdvCustomDropDown& e, int, int, const QString& v) {
         as<TGridMemoDropDown>(e)->SetMemoTextText(v);
     },
     [](TAdvCustomDropDown& e, bool CaretPlaced) {
         if (CaretPlaced) return;
         e.setSelection(0, 0);
         e.setCursorPosition(0);
     },
     [](TZurIrovodUdav& g, TAdvCustomDropDown& e, int RC, int ARow) {
         g.StoreEditorText(RC, ARow, as<TGridMemoDropDown>(e)->EditorValue());
     }},
    {edCalculatorDropDown,
     [](TZurIrovodUdav& g) -> TAdvCustomDropDown* {
         auto* e = new TGridCalculatorDropDown(&g);
         e->SetEditorEnabled(true);
         return e;
     },
     nullptr,
     [](TZurIrovodUdav&, TAdvCustomDropDown& e, int, int, const QString& v) { e.SetText(v); }, noAfterFocus,
     storeText},
    {edTimePickerDropDown, [](TZurIrovodUdav& g) -> TAdvCustomDropDown* { return new TGridTimepickerDropDown(&g); },
     nullptr,
     [](TZurIrovodUdav&, TAdvCustomDropDown& e, int, int, const QString& v) {
         e.SetText(v);
         // Set on every show and after the application's properties, whereas the track bar and
         // calculator are enabled once, at creation.
         e.SetEditorEnabled(true);
     },
     noAfterFocus, storeText},
    {edDetailDropDown, [](TZurIrovodUdav& g) -> TAdvCustomDropDown* { return new TGridDetailPickerDropDown(&g); },
     nullptr,
     [](TZurIrovodUdav&, TAdvCustomDropDown& e, int, int, const QString& v) {
         e.SetText(v);
         e.SetEditorEnabled(true);
     },
     [](TAdvCustomDropDown& e, bool) {
         auto* d = as<TGridDetailPickerDropDown>(e);
         const QString t = d->Text();
         // Selects the first item whose caption equals the text exactly, including case. Without a
         // match the item index stays as it was.
         for (int i = 0; i < d->Items().Count(); ++i)
             if (d->Items().GetItem(i)->Caption() == t) {
                 d->SetItemIndex(i);
                 break;
             }
     },
     storeText},
    {edImagePickerDropDown,
     [](TZurIrovodUdav& g) -> TAdvCustomDropDown* {
         auto* e = new TGridImageDropDown(&g);
         e->OnSelect = [&g](TObject*) { g.DoImageSelect(); };
         return e;
     },
     nullptr,
     [](TZurIrovodUdav& g, TAdvCustomDropDown& e, int RC, int ARow, const QString&) {
         auto* p = as<TGridImageDropDown>(e);
         const TCellType type = g.GetCellType(RC, ARow);
         // Cells of other types leave the editor as it is.
         if (type != ctImageList && type != ctDataImage) return;
         p->SetImages(&g.GridImages());
         // The item list is built once and kept for later edits, as the editor itself is reused.
         if (p->Items().Count() == 0) p->AddImagesFromImageList();
         // An image-list cell keeps its index in the cell graphic, a data-image cell in its
         // integer value.
         p->SetImageIndex(type == ctImageList ? g.cellImageIndex(RC, ARow) : g.GetInts(RC, ARow));
         const int i = p->ItemIndex();
         // An index outside the list, such as -1 for no item, shows an empty text.
         p->SetText(i >= 0 && i < p->Items().Count() ? p->Items().GetItem(i)->Caption() : QString());
     },
     noAfterFocus,
     [](TZurIrovodUdav& g, TAdvCustomDropDown& e, int RC, int ARow) {
         int I = as<TGridImageDropDown>(e)->ImageIndex();
         // The event comes before the store, so the cell still holds its old image while the
         // handler runs.
         if (g.OnImageSelected) g.OnImageSelected(&g, RC, ARow, I);
         const TCellType type = g.GetCellType(RC, ARow);
         if (type == ctImageList) g.setCellImageIndex(RC, ARow, I);
         else if (type == ctDataImage) g.StoreEditorText(RC, ARow, QString::number(I));
     }},
    {edGridDropDown, [](TZurIrovodUdav& g) -> TAdvCustomDropDown* { return new TGridGridDropDown(&g); },
     [](TZurIrovodUdav&, TAdvCustomDropDown& e, TColor Colour) {
         paintBackground(e, Colour);
         e.SetEditorEnabled(true);
     },
     [](TZurIrovodUdav&, TAdvCustomDropDown& e, int, int, const QString& v) {
         auto* d = as<TGridGridDropDown>(e);
         // An empty cell selects item 0. The text is set afterwards, so the editor shows the
         // cell's own value whatever item was selected.
         d->SetItemIndex(v.isEmpty() ? 0 : d->GetItemIndex(v));
         d->SetText(v);
     },
     noAfterFocus, storeText},
    {edColorPickerDropDown,
     [](TZurIrovodUdav& g) -> TAdvCustomDropDown* {
         auto* e = new TGridColorDropDown(&g);
         e->AddDefaultColors();
         e->OnSelect = [&g](TObject*) { g.DoColorSelect(); };
         return e;
     },
     nullptr,
     [](TZurIrovodUdav& g, TAdvCustomDropDown& e, int RC, int ARow, const QString&) {
         // For a shape cell the colour is that of the shape, for other cells the cell colour.
         // Store makes the same distinction.
         as<TGridColorDropDown>(e)->SetSelectedColor(g.GetCellType(RC, ARow) == ctShape ? g.cellShapeColor(RC, ARow)
                                                                                         : g.GetColors(RC, ARow));
     },
     noAfterFocus,
     [](TZurIrovodUdav& g, TAdvCustomDropDown& e, int RC, int ARow) {
         auto* p = as<TGridColorDropDown>(e);
         TColor C = p->SelectedColor();
         QString T = p->SelectedColorText();
         // The application is told before anything is written. The text is stored next, and the
         // colour last.
         if (g.OnColorSelected) g.OnColorSelected(&g, RC, ARow, C, T);
         g.StoreEditorText(RC, ARow, T);
         if (g.GetCellType(RC, ARow) == ctShape) g.setCellShapeColor(RC, ARow, C);
         else g.SetColors(RC, ARow, C);
     }},
    {edAdvGridDropDown, [](TZurIrovodUdav& g) -> TAdvCustomDropDown* { return new TGridAdvGridDropDown(&g); },
     [](TZurIrovodUdav&, TAdvCustomDropDown& e, TColor Colour) {
         paintBackground(e, Colour);
         e.SetEditorEnabled(true);
         if (auto* inner = as<TGridAdvGridDropDown>(e)->GetDropDownGrid()) inner->SetFixedRowAlways(true);
     },
     [](TZurIrovodUdav&, TAdvCustomDropDown& e, int, int, const QString& v) {
         // The item whose lookup text is the value, when the drop-down lists items.
         auto* d = as<TGridAdvGridDropDown>(e);
         if (d->UseItems()) {
             QString found;
             int row = -1;
             // An entry counts only if its whole text equals the value. Were "London" found for
             // "Lon", the index would still be -1.
             const bool hit = !v.isEmpty() && d->FindLookupEntry(v, found, row) &&
                              found.compare(v, d->CaseSensitive() ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
             d->SetItemIndex(hit ? row : -1);
         }
         // Set whether or not an item matched, so a value missing from the list is kept.
         d->SetText(v);
     },
     noAfterFocus, storeText},
};

// nullptr means the kind is no drop-down; IsDropDownEditorKind relies on this.
const TGridDropDownKind* kindEntry(TEditorType Kind)
{
    for (const TGridDropDownKind& k : dropDownKinds)
        if (k.Kind == Kind) return &k;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The grid's side

bool TZurIrovodUdav::IsDropDownEditorKind(TEditorType Kind)
{
    return kindEntry(Kind) != nullptr;
}

// Returns the kind's editor, creating it on first use, or nullptr for a kind outside the table.
// The slot is a QPointer: if the editor is deleted elsewhere it reads null, and the next call
// makes a new one.
TAdvCustomDropDown* TZurIrovodUdav::dropDownEditor(TEditorType Kind)
{
    const TGridDropDownKind* k = kindEntry(Kind);
    if (!k) return nullptr;
    QPointer<TAdvCustomDropDown>& slot = dropDowns.FEditors[Kind];
    if (!slot) {
        TAdvCustomDropDown* e = createDropDownEditor(Kind);
        // A new editor stays hidden and disabled until showDropDownEditor brings it up.
        e->setVisible(false);
        e->setEnabled(false);
        takeGridLook(*this, *e);
        slot = e;
    }
    return slot;
}

TAdvCustomDropDown* TZurIrovodUdav::createDropDownEditor(TEditorType Kind)
{
    const TGridDropDownKind* k = kindEntry(Kind);
    return k ? k->Create(*this) : nullptr;
}

// Like the eight accessors after it, this creates the editor when there is none yet, so an
// application can set it up before the first edit.
TGridTrackbarDropDown* TZurIrovodUdav::TrackbarDropDown()
{
    return dynamic_cast<TGridTrackbarDropDown*>(dropDownEditor(edTrackbarDropDown));
}

TGridMemoDropDown* TZurIrovodUdav::MemoDropDown()
{
    return dynamic_cast<TGridMemoDropDown*>(dropDownEditor(edMemoDropDown));
}

TGridCalculatorDropDown* TZurIrovodUdav::CalculatorDropDown()
{
    return dynamic_cast<TGridCalculatorDropDown*>(dropDownEditor(edCalculatorDropDown));
}

TGridTimepickerDropDown* TZurIrovodUdav::TimePickerDropDown()
{
    return dynamic_cast<TGridTimepickerDropDown*>(dropDownEditor(edTimePickerDropDown));
}

TGridDetailPickerDropDown* TZurIrovodUdav::DetailPickerDropDown()
{
    return dynamic_cast<TGridDetailPickerDropDown*>(dropDownEditor(edDetailDropDown));
}

TGridImageDropDown* TZurIrovodUdav::ImagePickerDropDown()
{
    return dynamic_cast<TGridImageDropDown*>(dropDownEditor(edImagePickerDropDown));
}

TGridGridDropDown* TZurIrovodUdav::GridDropDown()
{
    return dynamic_cast<TGridGridDropDown*>(dropDownEditor(edGridDropDown));
}

TGridColorDropDown* TZurIrovodUdav::ColorPickerDropDown()
{
    return dynamic_cast<TGridColorDropDown*>(dropDownEditor(edColorPickerDropDown));
}

TGridAdvGridDropDown* TZurIrovodUdav::AdvGridDropDown()
{
    return dynamic_cast<TGridAdvGridDropDown*>(dropDownEditor(edAdvGridDropDown));
}

// Lists the editors made so far and creates none.
std::vector<TAdvCustomDropDown*> TZurIrovodUdav::existingDropDownEditors() const
{
    std::vector<TAdvCustomDropDown*> list;
    for (const QPointer<TAdvCustomDropDown>& e : dropDowns.FEditors)
        if (e) list.push_back(e);
    return list;
}

void TZurIrovodUdav::destroyDropDownEditors()
{
    // Each QPointer turns null as its editor dies, so the slots end up empty and can be filled
    // again. Deleting an empty slot does nothing.
    for (QPointer<TAdvCustomDropDown>& e : dropDowns.FEditors) delete e.data();
}

// Shows the editor for editing.EditControl, which must be a kind from the table: the entry, the
// editor and its wrapper are used without null checks.
void TZurIrovodUdav::showDropDownEditor(const TRect& R, int W, int H, int RC, int ARow, const QString& Value,
                                        TColor Colour)
{
    TGridEditState& ed = editing;
    const TGridDropDownKind* k = kindEntry(ed.EditControl);
    TAdvCustomDropDown* dd = dropDownEditor(ed.EditControl);
    auto* wrapper = dynamic_cast<TGridDropDownEditor*>(dd);
    dd->SetDropDownHeader(FControlLook.DropDownHeader());
    dd->SetDropDownFooter(FControlLook.DropDownFooter());
    dd->SetComponentStyle(ComponentStyle());
    // Header and footer events are connected again on every show, replacing handlers set on the
    // editor itself.
    dd->OnDropDownHeaderButtonClick = [this](TObject* Sender, int ButtonIndex) {
        DoDropDownHeaderButtonClick(Sender, ButtonIndex);
    };
    dd->OnDropDownFooterButtonClick = [this](TObject* Sender, int ButtonIndex) {
        DoDropDownFooterButtonClick(Sender, ButtonIndex);
    };
    if (k->BeforeProps) k->BeforeProps(*this, *dd, Colour);
    DoGetEditorProp(RC, ARow, nullptr);
    dd->setGeometry(R.Left, R.Top, 0, 0);
    dd->setEnabled(true);
    dd->setFrame(false);
    dd->resize(std::max(W, 1), std::max(H, 1));
    // Without the flag, filling the memo would fire its change event and write the value back into
    // the cell.
    wrapper->SetLoading(true);
    k->Fill(*this, *dd, RC, ARow, Value);
    wrapper->SetLoading(false);
    // Comes after the application's properties, so the cell's colour wins for the background.
    paintBackground(*dd, Colour);
    dd->setVisible(true);
    dd->raise();
    // Focusing may run editorFocusIn, which clears LButFlg once it has placed the caret. Set
    // before and clear after therefore means placed, and AfterFocus leaves the caret alone.
    const bool clicked = ed.LButFlg;
    dd->setFocus(Qt::OtherFocusReason);
    k->AfterFocus(*dd, clicked && !ed.LButFlg);
    // Typed after AfterFocus, so the caret and selection are settled before the first character
    // goes in.
    if (!ed.FStartEditChar.isNull()) wrapper->TypeChar(ed.FStartEditChar);
    if (FMouseActions.DirectComboDrop()) dd->ShowDropDown();
    ed.EditCtrl = dd;
}

// Ends the edit: stores the value unless cancelled, then puts the editor away for reuse. The value
// must be read before the pop-up closes, since closing can change the editor's text.
void TZurIrovodUdav::commitDropDownEditor(int RC, int ARow)
{
    TGridEditState& ed = editing;
    ed.EditMode = false;
    // Reads the slot directly, so a commit never creates an editor.
    TAdvCustomDropDown* dd = dropDowns.FEditors[ed.EditControl];
    if (!dd) return;
    if (!ed.FCancelEdit) kindEntry(ed.EditControl)->Store(*this, *dd, RC, ARow);
    // Put away: the grid takes the focus first, so the editor's exit finds no open edit.
    if (dd->hasFocus()) setFocus(Qt::OtherFocusReason);
    if (dd->DroppedDown()) dd->HideDropDown(true);
    dd->setVisible(false);
    dd->setEnabled(false);
    // Cleared only if it still points to this editor; another one may have been opened meanwhile.
    if (ed.EditCtrl == dd) ed.EditCtrl = nullptr;
}

// Gives -1 when the cell has no image-list graphic. RC is a real column, as in the three functions
// below.
int TZurIrovodUdav::cellImageIndex(int RC, int ARow)
{
    const TCellGraphic* cg = GetCellGraphic(RC, ARow);
    return cg && cg->CellType() == ctImageList ? cg->CellIndex() : -1;
}

void TZurIrovodUdav::setCellImageIndex(int RC, int ARow, int Index)
{
    TCellGraphic* cg = GetCellGraphic(RC, ARow);
    if (!cg || cg->CellType() != ctImageList) return;
    cg->SetCellIndex(Index);
    // Painting works in display columns, so the real column is converted first.
    RepaintCell(RealToDisplCol(RC), ARow);
}

TColor TZurIrovodUdav::cellShapeColor(int RC, int ARow)
{
    // A shape cell keeps its colour in the graphic's index field; setCellShapeColor writes it
    // there with the opposite cast.
    const TCellGraphic* cg = GetCellGraphic(RC, ARow);
    return cg && cg->CellType() == ctShape ? static_cast<TColor>(cg->CellIndex()) : TColor(0x1FFFFFFF);
}

void TZurIrovodUdav::setCellShapeColor(int RC, int ARow, TColor Value)
{
    TCellGraphic* cg = GetCellGraphic(RC, ARow);
    if (!cg || cg->CellType() != ctShape) return;
    cg->SetCellIndex(static_cast<int>(Value));
    RepaintCell(RealToDisplCol(RC), ARow);
}

// The application receives the grid and its current cell instead of the drop-down that was
// clicked.
void TZurIrovodUdav::DoDropDownHeaderButtonClick(TObject*, int ButtonIndex)
{
    if (OnDropDownHeaderButtonClick) OnDropDownHeaderButtonClick(this, Col(), Row(), ButtonIndex);
}

void TZurIrovodUdav::DoDropDownFooterButtonClick(TObject*, int ButtonIndex)
{
    if (OnDropDownFooterButtonClick) OnDropDownFooterButtonClick(this, Col(), Row(), ButtonIndex);
}

void TZurIrovodUdav::MemoDropDownChange(TObject* Sender)
{
    auto* memo = dynamic_cast<TGridMemoDropDown*>(Sender);
    // Texts set by Fill, reload or a cancelled edit arrive with the loading flag on and must not
    // reach the cell.
    if (!memo || memo->Loading()) return;
    HandleSetEditText(Col(), Row(), memo->MemoTextText());
}

// Reports a pick while the edit is still open. It passes the item's position in the list, whereas
// OnImageSelected at commit gets the image index.
void TZurIrovodUdav::DoImageSelect()
{
    TGridImageDropDown* p = dynamic_cast<TGridImageDropDown*>(dropDowns.FEditors[edImagePickerDropDown].data());
    if (OnImageSelect && p) OnImageSelect(this, Col(), Row(), p->ItemIndex());
}

// Tells the application of the pick without touching the cell; text and colour are written by the
// kind's Store at commit.
void TZurIrovodUdav::DoColorSelect()
{
    auto* p = dynamic_cast<TGridColorDropDown*>(dropDowns.FEditors[edColorPickerDropDown].data());
    if (!OnColorSelect || !p) return;
    OnColorSelect(this, Col(), Row(), p->SelectedColor(), p->SelectedColorText());
}
