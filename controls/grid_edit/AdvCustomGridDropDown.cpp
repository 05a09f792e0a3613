// The grid drop-down: construction and styles, the value (ItemIndex and lookup), type-ahead, completion,
// keys of the edit and of the grid, opening with the grid's preparation, sizing, and choosing a row.
#include "controls/grid_edit/AdvCustomGridDropDown.h"

#include "controls/dropdown/AdvDetail_complete.h"
#include "controls/dropdown/AdvDropDown_numbers.h"
#include "controls/dropdown/AdvMultiColumnDropDown.h"
#include "platform/EventGuard.h"
#include "platform/ImageList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>

#include <cmath>

namespace AdvCustomGridDropDown {

namespace {

bool isNavigationKey(int Key)
{
    switch (Key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    default: return false;
    }
}

bool isEnter(int Key) { return Key == Qt::Key_Return || Key == Qt::Key_Enter; }

int scrollBarWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// The grid keeps its own image list: the drop-down's list is copied into it (emptied for none).
void copyImages(const TImageList* From, TImageList& To)
{
    To.Clear();
    if (!From) return;
    To.SetSize(From->Width(), From->Height());
    for (int i = 0; i < From->Count(); ++i) To.Add(*From->Image(i));
}

}  // namespace

// ---- Construction and styles ---------------------------------------------------------------------------

TCustomAdvGridDropDown::TCustomAdvGridDropDown(QWidget* AOwner, bool Designing)
    : TAdvCustomDropDown(AOwner),
      FDesignTime(Designing),
      FColumns(this),
      FSearchFooter(std::make_unique<TSearchFooter>(this, Designing)),
      FBands(this),
      FNavigation(this),
      FMouseActions(this)
{
    // The base constructor could not reach this class's style step.
    SetComponentStyle(GetComponentStyle());
    FHeaderColor = 0xFFFFFF;
    FHeaderColorTo = 0x808080;
    FNavigation.SetHomeEndKey(heFirstLastRow);
    if (FDesignTime) {
        FColumns.Clear();
        for (int i = 0; i < 3; ++i) FColumns.Add();
    }
    SetDropDownColor(0xFFFFFF);
    SetDropDownHeight(200);
    SetSelectionColorStyle(scOffice2007);
    // The grid exists from construction at run time; a designer gets no pop-up.
    if (!FDesignTime) DropDownForm();
}

TCustomAdvGridDropDown::~TCustomAdvGridDropDown()
{
    // The grid's events reach into this object: the grid goes first, before the base removes the form.
    delete FAdvColGrid.data();
}

std::unique_ptr<TDropDownItems> TCustomAdvGridDropDown::CreateItems(QObject* AOwner)
{
    return std::make_unique<TDropDownItems>(AOwner);
}

TDropDownItems& TCustomAdvGridDropDown::items() const
{
    if (!FItems) {
        // Never a const object (a widget), so its own step may be run from a reader.
        auto* self = const_cast<TCustomAdvGridDropDown*>(this);
        FItems = self->CreateItems(self);
        // A descendant that makes none still gets a list: every reader counts on one.
        if (!FItems) FItems = std::make_unique<TDropDownItems>(self);
    }
    return *FItems;
}

void TCustomAdvGridDropDown::SetStyle(TDropDownStyle Value)
{
    FStyle = Value;
    SetEditorEnabled(Value == dsDropDown);
}

void TCustomAdvGridDropDown::SetGridImages(const TImageList* Value)
{
    FGridImagesGone = Value ? Value->FreeNotification([this](const TImageList*) { SetGridImages(nullptr); }) : nullptr;
    FGridImages = Value;
    if (FAdvColGrid) {
        copyImages(Value, FAdvColGrid->GridImages());
        FAdvColGrid->Invalidate();
    }
}

void TCustomAdvGridDropDown::SetSelectionColorStyle(TSelectionColorStyle Value)
{
    if (ReplayingConstruction()) return;  // taken in the constructor
    ListLineColorsOfStyle(Value, FLineColor, FFixedLineColor);
    TAdvCustomDropDown::SetSelectionColorStyle(Value);
}

void TCustomAdvGridDropDown::SetComponentStyle(TQeltStyle AStyle)
{
    if (ReplayingConstruction()) return;  // taken in the constructor
    TAdvCustomDropDown::SetComponentStyle(AStyle);
    struct Look {
        TQeltStyle Style;
        TColor Header, HeaderTo;
        TSelectionColorStyle Selection;
        bool FontColorSet;
        TColor FontColor, Lines;
    };
    static constexpr Look looks[] = {
        {tsOffice2003Blue, 0xD68759, 0x933803, scOffice2007, true, 0xFFFFFF, 0x962D00},
        {tsOffice2003Silver, 0xBDA4A5, 0x957475, scOffice2007, false, 0, 0x947C7C},
        {tsOffice2003Olive, 0x82C0AF, 0x447A63, scOffice2007, false, 0, 0x588060},
        {tsOffice2003Classic, 0x808080, 0x808080, scOffice2007, false, 0, 0x808080},
        {tsOffice2007Luna, 0xFFEFE3, 0xFFD2AF, scOffice2007, true, 0x723708, 0xFFD2AF},
        {tsOffice2007Obsidian, 0xF2F1F0, 0xC9C2BD, scOffice2007, true, 0x433C37, 0x5C534C},
        {tsWhidbey, 0xEBEEEF, 0x7E9898, scOffice2007, true, 0xFFFFFF, 0x962D00},
        {tsOffice2007Silver, 0xF8F7F6, 0xE8E0DB, scOffice2007, true, 0x8B4215, 0x74706F},
        {tsWindowsVista, 0xFFFDF9, 0xFFFAF0, scWindowsVista, true, 0, 0xFCF2DA},
        {tsWindows7, 0xFDFBFA, 0xFDF3EB, scWindows7, true, 0, 0xFBD6B8},
    };
    for (const Look& l : looks) {
        if (l.Style != AStyle) continue;
        FHeaderColor = l.Header;
        FHeaderColorTo = l.HeaderTo;
        SetSelectionColorStyle(l.Selection);
        if (l.FontColorSet) FHeaderFont.SetColor(l.FontColor);
        FLineColor = FFixedLineColor = l.Lines;
        FSelectionTextColor = 0;
        return;
    }
    if (AStyle == tsWindowsXP || AStyle == tsTerminal) {
        FFixedLineColor = AStyle == tsWindowsXP ? 0 : 0x808080;
        FLineColor = AStyle == tsWindowsXP ? 0xC0C0C0 : 0x808080;
        FHeaderColor = FHeaderColorTo = clBtnFace;
        SetSelectionColorStyle(scCustom);
        SetSelectionColor(clHighlight);
        SetSelectionColorTo(clHighlight);
        FHeaderFont.SetColor(0);
        FSelectionTextColor = clHighlightText;
    }
}

void TCustomAdvGridDropDown::Loaded()
{
    TAdvCustomDropDown::Loaded();
    RebuildLookupList();
    if (FAdvColGrid) FAdvColGrid->FillFromItems();
}

// ---- Value -----------------------------------------------------------------------------------------------

QString TCustomAdvGridDropDown::lookupText(int Item) const
{
    const TDropDownItem* item = items().GetItem(Item);
    return item && FLookupColumn >= 0 ? item->Str(FLookupColumn) : QString();
}

QString TCustomAdvGridDropDown::gridCell(int ACol, int ARow) const
{
    if (!FAdvColGrid || ACol < 0 || ARow < 0 || ACol >= FAdvColGrid->ColCount() || ARow >= FAdvColGrid->RowCount())
        return QString();
    return FAdvColGrid->Cells(ACol, ARow);
}

void TCustomAdvGridDropDown::SetItemIndex(int Value)
{
    if (FUseItems) {
        if (Value >= items().Count()) return;
        FItemIndex = Value;
        writeText(Value >= 0 && FLookupColumn >= 0 ? lookupText(Value) : QString());
        return;
    }
    if (!FAdvColGrid) {
        FItemIndex = Value;
        return;
    }
    // Only data rows: the grid's last row is RowCount - 1, so index RowCount - FixedRows is beyond it.
    if (Value == FItemIndex || Value >= FAdvColGrid->RowCount() - FAdvColGrid->FixedRows()) return;
    FItemIndex = Value;
    writeText(Value >= 0 ? gridCell(FLookupColumn, Value + FAdvColGrid->FixedRows()) : QString());
}

int TCustomAdvGridDropDown::ItemCount() const
{
    if (FUseItems) return items().Count();
    return FAdvColGrid ? FAdvColGrid->RowCount() - FAdvColGrid->FixedRows() : 0;
}

int TCustomAdvGridDropDown::RowToItem(int Row) const
{
    if (!FAdvColGrid || Row < 0 || Row >= FAdvColGrid->RowCount() || FAdvColGrid->ColCount() < 1) return Row;
    return tagItem(FAdvColGrid->Objects(0, Row));
}

int TCustomAdvGridDropDown::ItemToRow(int Index) const
{
    if (Index < 0 || !FAdvColGrid || FAdvColGrid->ColCount() < 1) return FItemIndex;
    const int first = FAdvColGrid->FixedRows();
    for (int r = first; r < FAdvColGrid->RowCount(); ++r)
        if (tagItem(FAdvColGrid->Objects(0, r)) == Index) return r;
    return FItemIndex;
}

void TCustomAdvGridDropDown::RebuildLookupList()
{
    if (FLookupColumn < 0 || items().Count() == 0) return;
    FLookupItems.clear();
    FLookupItems.reserve(items().Count());
    for (int i = 0; i < items().Count(); ++i) FLookupItems.append(lookupText(i));
    FLookupListColumn = FLookupColumn;
    FItemsTouched = false;
    FLookupTextWrites = TDropDownItem::TextWrites();
    FLookupItemChanges = items().Changes();
    FLookupUpper.Clear();
    FLookupExact.Clear();
}

int TCustomAdvGridDropDown::firstListEntry(const QString& Key, bool Exact)
{
    PrefixIndex& index = Exact ? FLookupExact : FLookupUpper;
    if (!index.Built() || index.Count() != FLookupItems.size()) index.Build(FLookupItems, Exact);
    return index.FirstWithPrefix(Key);
}

int TCustomAdvGridDropDown::firstItemWithPrefix(const QString& Key, bool Exact)
{
    const QString k = AdvDropDown::UpperCaseUnless(Key, Exact);
    const auto matches = [&](int i) { return AdvDropDown::UpperCaseUnless(lookupText(i), Exact).startsWith(k); };
    // The lookup list holds the items as of the last EndUpdate; once they may have changed it is not used.
    if (!FItemsTouched && FLookupTextWrites == TDropDownItem::TextWrites() && FLookupListColumn == FLookupColumn &&
        FLookupItemChanges == items().Changes() && FLookupItems.size() == items().Count()) {
        const int i = firstListEntry(Key, Exact);
        if (i < 0 || matches(i)) return i;
    }
    for (int i = 0; i < items().Count(); ++i)
        if (matches(i)) return i;
    return -1;
}

bool TCustomAdvGridDropDown::FindLookupEntry(const QString& Text, QString& Found, int& Row)
{
    Row = -1;
    Found.clear();
    if (Text.isEmpty()) return false;
    if (FUseItems) {
        const int i = firstItemWithPrefix(Text, FCaseSensitive);
        if (i < 0) return false;
        Found = lookupText(i);
        Row = i;
        return true;
    }
    if (!FAdvColGrid) return false;
    const QString k = AdvDropDown::UpperCaseUnless(Text, FCaseSensitive);
    for (int r = FAdvColGrid->FixedRows(); r < FAdvColGrid->RowCount(); ++r) {
        const QString c = gridCell(FLookupColumn, r);
        if (AdvDropDown::UpperCaseUnless(c, FCaseSensitive).startsWith(k)) {
            Found = c;
            Row = r;
            return true;
        }
    }
    return false;
}

void TCustomAdvGridDropDown::writeText(const QString& Value) { SetText(Value); }

void TCustomAdvGridDropDown::SetText(const QString& Value)
{
    // The caret stands after a written text here: completing it would replace it with the first longer entry.
    const bool was = FInChange;
    FInChange = true;
    TAdvCustomDropDown::SetText(Value);
    FInChange = was;
}

void TCustomAdvGridDropDown::selectAfterLookupEntry()
{
    if (FStyle != dsDropDown) return;
    const int start = static_cast<int>(Prefix().size() + FLookupEntry.size());
    const int len = static_cast<int>(Text().size() - FLookupEntry.size());
    // The completed part selected, the caret after it.
    if (len > 0) setSelection(start, len);
    else setCursorPosition(static_cast<int>(Prefix().size() + Text().size()));
}

void TCustomAdvGridDropDown::takeLookupMatch(const QString& Found, int Row)
{
    FItemIndex = FUseItems ? Row : Row - (FAdvColGrid ? FAdvColGrid->FixedRows() : 1);
    writeText(Found);
    selectAfterLookupEntry();
}

int TCustomAdvGridDropDown::LookupTypedChar(QChar Key)
{
    if (FLookupMethod == lmNone) return -1;
    if (Key.unicode() == 8) {
        if (!hasSelectedText()) {
            FLookupEntry.chop(1);
            writeText(FLookupEntry);
        } else {
            QString t = text();
            t.remove(selectionStart(), static_cast<int>(selectedText().size()));
            const bool was = FInChange;
            FInChange = true;
            setText(t);
            FInChange = was;
        }
        // The caret at the end of the value, before any suffix.
        setCursorPosition(static_cast<int>(Prefix().size() + Text().size()));
        return -1;
    }
    if (Key.unicode() != 9) FLookupEntry += Key;
    const QString s = FLookupEntry.trimmed();
    if (FLookupMethod == lmNarrowDown) {
        if (!FAdvColGrid) return -1;
        if (!s.isEmpty()) {
            FAdvColGrid->SetFixedRowAlways(true);
            FAdvColGrid->NarrowDown(s, FLookupColumn);
            if (FStyle == dsDropDown && FAdvColGrid->RowCount() > FAdvColGrid->FixedRows()) {
                writeText(gridCell(FLookupColumn, FAdvColGrid->FixedRows()));
                selectAfterLookupEntry();
            }
        } else {
            FAdvColGrid->RemoveAllFilters();
        }
        return FAdvColGrid->FixedRows();
    }
    QString found;
    int row = -1;
    if (FindLookupEntry(s, found, row)) {
        takeLookupMatch(found, row);
        return row;
    }
    if (FStyle == dsDropDown) return -1;
    // A list-only edit starts the search again with the character alone.
    if (FindLookupEntry(QString(Key), found, row)) {
        FLookupEntry = QString(Key);
        takeLookupMatch(found, row);
        return row;
    }
    FLookupEntry.clear();
    return -1;
}

void TCustomAdvGridDropDown::SelectFirstItem()
{
    if (ItemCount() > 0) SetItemIndex(0);
}

void TCustomAdvGridDropDown::SelectLastItem()
{
    if (ItemCount() > 0) SetItemIndex(ItemCount() - 1);
}

void TCustomAdvGridDropDown::SelectNextItem()
{
    if (ItemCount() == 0) return;
    if (FItemIndex < 0) SetItemIndex(0);
    else if (FItemIndex + 1 < ItemCount()) SetItemIndex(FItemIndex + 1);
}

void TCustomAdvGridDropDown::SelectPreviousItem()
{
    if (ItemCount() == 0) return;
    if (FItemIndex < 0) SetItemIndex(0);
    else if (FItemIndex > 0) SetItemIndex(FItemIndex - 1);
}

void TCustomAdvGridDropDown::PageDownItem()
{
    if (ItemCount() == 0) return;
    SetItemIndex(FItemIndex < 0 ? 0 : std::min(FItemIndex + 10, ItemCount() - 1));
}

void TCustomAdvGridDropDown::PageUpItem()
{
    if (ItemCount() == 0) return;
    SetItemIndex(FItemIndex - 10 >= 0 ? FItemIndex - 10 : 0);
}

// ---- Keys of the edit ------------------------------------------------------------------------------------

void TCustomAdvGridDropDown::HandleChange()
{
    FItemChange = false;
    TAdvCustomDropDown::HandleChange();
    if (FDesignTime || !workmode) return;
    SetModified(!Text().isEmpty());
    // A text the control wrote itself (an item, a chosen row) is not completed.
    if (FInChange) return;
    if (FLookupItems.isEmpty()) return;
    const int caret = (hasSelectedText() ? selectionStart() : cursorPosition()) - static_cast<int>(Prefix().size());
    const TCompletion c = CompleteTypedText(
        Text(), caret, [this](const QString& P) { return firstListEntry(P, FMatchCase); },
        [this](int i) { return FLookupItems.value(i); });
    if (!c.Changed) return;
    // The text first: its own change step clears the completion mark, which must stand until the key-up.
    writeText(c.Text);
    if (c.Item >= 0) {
        FItemIndex = c.Item;
        FItemIdx = c.Item;
        FItemSel = c.TypedLength;
        FItemChange = true;
    }
    ShowCompletion(*this, static_cast<int>(Prefix().size()), c);
}

bool TCustomAdvGridDropDown::gridEditing() const
{
    // The grid's own option: a program may change it after the opening set it from GridEditable.
    return FAdvColGrid && FAdvColGrid->Options().Contains(Grids::goEditing) && FAdvColGrid->EditMode();
}

void TCustomAdvGridDropDown::HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (gridEditing() && isEnter(Key) && !(Shift & Qt::ShiftModifier)) {
        FAdvColGrid->HideInplaceEdit();
        writeText(gridCell(FLookupColumn, FAdvColGrid->Row()));
        // Through the setter: in items mode the row's item writes its own lookup text over the edited cell's.
        SetItemIndex(FAdvColGrid->Row() - FAdvColGrid->FixedRows());
        Key = 0;
        return;
    }
    if (FLookupColumn < 0 || items().Count() == 0) {
        TAdvCustomDropDown::HandleKeyDown(Key, Shift);
        return;
    }
    const int key = Key;
    if (Key == Qt::Key_Backspace || Key == Qt::Key_Escape || Key == Qt::Key_Delete) workmode = false;
    else if (!isEnter(Key)) workmode = true;
    else {
        const int i = lookupListIndexOf(Text());
        if (i >= 0) {
            writeText(FLookupItems[i]);
            SetItemIndex(i);
            // The change step sees the written text, which it does not complete.
            const bool was = FInChange;
            FInChange = true;
            HandleChange();
            FInChange = was;
        }
        // Enter moves on like Tab also when the edit takes no typing: the Tab comes back through the event loop.
        if (ReturnIsTab()) {
            QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
            Key = 0;
        }
    }
    if (Key == Qt::Key_Escape || (Key >= Qt::Key_Home && Key <= Qt::Key_PageDown)) FLookupEntry.clear();
    TAdvCustomDropDown::HandleKeyDown(Key, Shift);
    if (key == Qt::Key_Escape) SetItemIndex(lookupListIndexOf(Text()));
}

int TCustomAdvGridDropDown::lookupListIndexOf(const QString& Value)
{
    if (Value.isEmpty()) return FLookupItems.indexOf(Value);
    // The first entry equal without regard to case: the first one that starts with it and is as long.
    const int i = firstListEntry(Value, false);
    if (i >= 0 && FLookupItems[i].size() == Value.size()) return i;
    for (int j = 0; j < FLookupItems.size(); ++j)
        if (FLookupItems[j].compare(Value, Qt::CaseInsensitive) == 0) return j;
    return -1;
}

void TCustomAdvGridDropDown::HandleKeyUp(int& Key, Qt::KeyboardModifiers Shift)
{
    // Enter that moves on like Tab raises no key-up event.
    if (!(isEnter(Key) && ReturnIsTab())) TAdvCustomDropDown::HandleKeyUp(Key, Shift);
    if (gridEditing() && isEnter(Key) && !(Shift & Qt::ShiftModifier)) {
        if (FAdvColGrid->Col() == FLookupColumn) HideDropDown(false);
        else FAdvColGrid->HideInplaceEdit();
    }
    if (FItemChange) {
        SetItemIndex(FItemIdx);
        // The tail selected from the typed length on, with the caret at the end of the text.
        const int start = static_cast<int>(Prefix().size());
        const int len = static_cast<int>(Text().size());
        const int from = std::min(FItemSel, len);
        setSelection(start + from, len - from);
        FItemChange = false;
    }
}

void TCustomAdvGridDropDown::HandleKeyPress(QChar& Key)
{
    if (Key.unicode() == 13 && ReturnIsTab()) {
        Key = QChar();
        return;
    }
    TAdvCustomDropDown::HandleKeyPress(Key);
}

void TCustomAdvGridDropDown::HandleWMChar(QChar& Key, Qt::KeyboardModifiers Shift, bool NumericKeypad)
{
    const QChar typed = Key;
    TAdvCustomDropDown::HandleWMChar(Key, Shift, NumericKeypad);
    // Alt characters are system characters; Enter, Escape and the clipboard characters look nothing up. Every
    // other character, a Ctrl+letter one or Tab too, goes to the typed search.
    const ushort c = typed.unicode();
    if (!isEnabled() || (Shift & Qt::AltModifier) || typed.isNull() || c == 13 || c == 27 || c == 3 || c == 22 ||
        c == 24)
        return;
    LookupTypedChar(typed);
    if (FAutoShowDropDown) ShowDropDown();
}

void TCustomAdvGridDropDown::HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    if (isEnter(key) && FAdvColGrid) FAdvColGrid->SetConfirmSelection(true);
    TAdvCustomDropDown::HandleWMKeyDown(Key, Shift);
    if (!isEnabled() || (Shift & Qt::AltModifier) || !isNavigationKey(key)) return;
    FLookupEntry.clear();
    switch (key) {
    case Qt::Key_PageUp: PageUpItem(); break;
    case Qt::Key_PageDown: PageDownItem(); break;
    case Qt::Key_Up: SelectPreviousItem(); break;
    case Qt::Key_Down: SelectNextItem(); break;
    case Qt::Key_End:
        if (FStyle == dsDropDownList && !(Shift & Qt::ShiftModifier)) SelectLastItem();
        break;
    case Qt::Key_Home:
        if (FStyle == dsDropDownList && !(Shift & Qt::ShiftModifier)) SelectFirstItem();
        break;
    default: break;
    }
}

void TCustomAdvGridDropDown::keyReleaseEvent(QKeyEvent* e)
{
    // The base runs the key-up step.
    TAdvCustomDropDown::keyReleaseEvent(e);
}

// The base runs the focus-enter step when the edit becomes its window's active control.
void TCustomAdvGridDropDown::focusInEvent(QFocusEvent* e) { TAdvCustomDropDown::focusInEvent(e); }

void TCustomAdvGridDropDown::HandleDoEnter()
{
    TAdvCustomDropDown::HandleDoEnter();
    if (FAdvColGrid) FAdvColGrid->RemoveAllFilters();
    FLookupEntry.clear();
}

// ---- Keys of the grid ------------------------------------------------------------------------------------

void TCustomAdvGridDropDown::ControlKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // The grid drops Tab before its key-down step: Tab confirms no selection.
    if (Key == Qt::Key_Tab || Key == Qt::Key_Backtab) {
        Key = 0;
        return;
    }
    if (FAdvColGrid) FAdvColGrid->SetConfirmSelection(true);
    const bool alt = Shift & Qt::AltModifier;
    if (isEnter(Key) && FAdvColGrid) {
        // The grid's Enter runs its key-down step with no key, then chooses its row.
        Key = 0;
        DoGridKeyDown(this, Key, Shift);
        FAdvColGrid->DoSelect();
        return;
    }
    if ((Key == Qt::Key_Up || Key == Qt::Key_Down) && alt) {
        // The grid hands Alt+Up/Down to the edit (closing the pop-up) before its own key-down step.
        TAdvCustomDropDown::ControlKeyDown(Key, Shift);
        Key = 0;
        return;
    }
    // The key is handed on to the edit; the grid's event still gets it as typed.
    int forwarded = Key;
    if (!isNavigationKey(Key) || alt) TAdvCustomDropDown::ControlKeyDown(forwarded, Shift);
    DoGridKeyDown(this, Key, Shift);
    if (forwarded == 0) Key = 0;
}

void TCustomAdvGridDropDown::ControlKeyUp(int& Key, Qt::KeyboardModifiers Shift)
{
    if (isNavigationKey(Key) && !(Shift & Qt::AltModifier)) FLookupEntry.clear();
    else HandleKeyUp(Key, Shift);
    DoGridKeyUp(this, Key, Shift);
}

void TCustomAdvGridDropDown::ControlKeyPress(QChar& Key)
{
    const ushort k = Key.unicode();
    // The grid answers Enter as handled: it goes no further.
    if (k == 13) {
        Key = QChar();
        return;
    }
    const bool editable = FAdvColGrid && FAdvColGrid->Options().Contains(Grids::goEditing);
    if (k == 13 || k == 27 || editable) {
        FLookupEntry.clear();
    } else if (FAdvColGrid) {
        int r = LookupTypedChar(Key);
        // The grid row of a found item, wherever sorting put it.
        if (r >= 0 && FUseItems && FLookupMethod == lmLookup) r = ItemToRow(r);
        TAdvColGrid& g = *FAdvColGrid;
        if (r >= g.FixedRows() && r < g.RowCount()) {
            if (g.VisibleRowCount() + g.FixedRows() < g.RowCount()) g.SetTopRow(r);
            g.SetRow(r);
            g.SetCol(0);
            g.RepaintRow(r);
        } else {
            FLookupEntry.clear();
        }
    }
    DoGridKeyPress(this, Key);
    // The character is not the edit's; in an editable grid it goes on to the grid unless the handler cleared it.
    if (!editable) Key = QChar();
}

bool TCustomAdvGridDropDown::eventFilter(QObject* o, QEvent* e)
{
    // The type first: the grid's own teardown sends events too, when it is no grid any more.
    if (e->type() == QEvent::KeyPress && DroppedDown() && o == FAdvColGrid) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape && !(k->modifiers() & Qt::AltModifier)) {
            platform::Guarded([&] {
                int key = Qt::Key_Escape;
                ControlKeyDown(key, k->modifiers());
                // The Escape character follows on the grid, also when its key-down closed the pop-up.
                QChar ch(27);
                ControlKeyPress(ch);
            });
            return true;
        }
    }
    return TAdvCustomDropDown::eventFilter(o, e);
}

// ---- Opening ---------------------------------------------------------------------------------------------

void TCustomAdvGridDropDown::CreateDropDownForm()
{
    TAdvCustomDropDown::CreateDropDownForm();
    TDropDownForm* form = ExistingDropDownForm();
    if (!form) return;
    if (!FAdvColGrid) {
        FAdvColGrid = new TAdvColGrid(form);
    }
    FAdvColGrid->SetDropDown(this);
    FAdvColGrid->SetBounds(0, 0, FAdvColGrid->width(), 180);
    FAdvColGrid->SetColor(DropDownColor());
    FAdvColGrid->Navigation().SetHomeEndKey(heFirstLastRow);
    SetFocusControl(FAdvColGrid);
}

void TCustomAdvGridDropDown::PlaceDropDownControl()
{
    SetControl(FAdvColGrid);
    TAdvCustomDropDown::PlaceDropDownControl();
}

void TCustomAdvGridDropDown::prepareGrid()
{
    TAdvColGrid& g = *FAdvColGrid;
    g.ConfigureFromDropDown(this);
    g.SetColor(DropDownColor());
    g.SortSettings().SetShow(FSorting != gsNone);
    g.SortSettings().SetIndexShow(FSorting == gsMultiColumn);
    FBalloonInit = false;
    bindGridEvents();
    g.SearchFooter().Assign(*FSearchFooter);
    g.MouseActions().Assign(FMouseActions);
    g.Navigation().Assign(FNavigation);
    g.Bands().Assign(FBands);
    Grids::TGridOptions o = g.Options();
    o.Include(Grids::goThumbTracking);
    if (FRowSelect) o.Include(Grids::goRowSelect);
    else o.Exclude(Grids::goRowSelect);
    if (FGridEditable) o.Include(Grids::goEditing);
    else o.Exclude(Grids::goEditing);
    g.SetOptions(o);
    copyImages(FGridImages, g.GridImages());
    g.SetComponentStyle(GetComponentStyle());
    if (FUseItems) {
        TAdvCustomDropDown::BeforeDropDown();
        // Rows narrowed before are refilled.
        g.RemoveAllFilters();
        g.SetRowCount(items().Count() + 1);
        g.SetFixedRows(1);
        g.FillFromItems();
        const int r = ItemToRow(FItemIndex);
        if (r >= g.FixedRows() && r < g.RowCount()) g.SetRow(r);
    }
    if (g.SortSettings().Column() >= 0 && g.SortSettings().Show()) {
        g.QSort();
        // The sort moves the rows, not the cursor: the chosen item's row is selected again.
        if (FUseItems) selectItemRow(FItemIndex);
    }
    if (!FUseItems) {
        QString found;
        int row = -1;
        if (FindLookupEntry(Text(), found, row)) g.SetRow(row);
        else if (g.RowCount() > g.FixedRows()) g.SetRow(g.FixedRows());
    }
}

void TCustomAdvGridDropDown::BeforeDropDown()
{
    if (TDropDownForm* form = ExistingDropDownForm()) form->SetCancelOnDeActivate(false);
    if (FAdvColGrid) prepareGrid();
    else if (FUseItems) TAdvCustomDropDown::BeforeDropDown();
    FOldItemIndex = FItemIndex;
    if (!FUseItems) TAdvCustomDropDown::BeforeDropDown();
}

void TCustomAdvGridDropDown::AdaptDropDownHeight(int& Height)
{
    int hf = 0;
    if (DropDownHeader().Visible()) hf += DropDownHeader().Height();
    if (DropDownFooter().Visible()) hf += DropDownFooter().Height();
    const int fixed = hf + FHeaderHeight + 2;
    const int rows = (Height - fixed) / FDropDownRowHeight;
    Height = fixed + rows * FDropDownRowHeight + 4;
}

void TCustomAdvGridDropDown::UpdateDropDownSize()
{
    TAdvCustomDropDown::UpdateDropDownSize();
    TDropDownForm* form = ExistingDropDownForm();
    if (!FDropDownAutoWidth || !form || !FAdvColGrid) return;
    const int w = FAdvColGrid->GetTotalWidth();
    FAdvColGrid->resize(w, FAdvColGrid->height());
    form->resize(w + 2 * DropDownBorderWidth(), form->height());
}

void TCustomAdvGridDropDown::DoShowDropDown()
{
    TAdvCustomDropDown::DoShowDropDown();
    if (!DroppedDown() || !FAdvColGrid) return;
    TAdvColGrid& g = *FAdvColGrid;
    if (!FUseItems)
        for (int i = FColumns.Count(); i < g.ColCount(); ++i) FColumns.Add();
    SizeColumnsToDropDown();
    if (g.VisibleRowCount() + g.FixedRows() < g.RowCount()) {
        if (g.Row() >= g.TopRow() + g.VisibleRowCount() || g.Row() < g.TopRow())
            g.SetTopRow(g.Row());
    }
    FSelRow = g.Row();
    g.setFocusPolicy(Qt::StrongFocus);
    g.setFocus(Qt::PopupFocusReason);
}

std::vector<int> TCustomAdvGridDropDown::ScaleColumnWidths(const std::vector<int>& Widths, int FormWidth, int ScrollBar)
{
    // The multi-column list scales its columns by the same rule.
    return AdvMultiColumnDropDown::ScaleColumnWidths(Widths, FormWidth - ScrollBar);
}

void TCustomAdvGridDropDown::SizeColumnsToDropDown()
{
    TDropDownForm* form = ExistingDropDownForm();
    if (!FColumnSizeWithDropDown || !FAdvColGrid || !form || FColumns.Count() == 0) return;
    TAdvColGrid& g = *FAdvColGrid;
    g.SetScrollBars(Grids::ssVertical);
    std::vector<int> widths;
    for (int i = 0; i < FColumns.Count() && i < g.ColCount(); ++i) widths.push_back(FColumns.GetItem(i)->Width());
    const bool allVisible = g.VisibleRowCount() + g.FixedRows() >= g.RowCount();
    // The grid's own width (inside the pop-up's border) less its lines, not the pop-up's width: every column
    // stays wholly in view, so a click on the last one chooses its row instead of scrolling the grid sideways.
    const std::vector<int> sized = ScaleColumnWidths(widths, g.width() - g.ColumnLinesWidth(), allVisible ? 0 : scrollBarWidth());
    for (size_t i = 0; i < sized.size(); ++i) g.SetColWidths(static_cast<int>(i), std::max(0, sized[i]));
}

void TCustomAdvGridDropDown::DropDownResized() { SizeColumnsToDropDown(); }

// ---- Choosing --------------------------------------------------------------------------------------------

void TCustomAdvGridDropDown::GridSelectCell(TObject*, int, int ARow, bool&)
{
    FSelRow = ARow;
    if (!FAdvColGrid || FAdvColGrid->MouseWheelSelection()) return;
    if (FUseItems) {
        SetItemIndex(RowToItem(ARow));
    } else {
        writeText(gridCell(FLookupColumn, ARow));
        FItemIndex = ARow - FAdvColGrid->FixedRows();
    }
}

void TCustomAdvGridDropDown::GridSelect(TObject*)
{
    if (FAdvColGrid && FAdvColGrid->ConfirmSelection()) {
        const int row = FAdvColGrid->Row();
        if (FUseItems) SetItemIndex(RowToItem(row));
        else SetItemIndex(row - FAdvColGrid->FixedRows());
    }
    if (!FGridEditable) DoHideDropDown(false);
    if (OnSelect) OnSelect(this);
}

void TCustomAdvGridDropDown::GridCanSort(TObject* Sender, int ACol, bool& DoSort)
{
    FTempItemIndex = FItemIndex;
    FTempRowRef = FTempOldRowRef = -1;
    if (!FUseItems && FAdvColGrid) {
        TAdvColGrid& g = *FAdvColGrid;
        // The sort starts the cross-reference afresh when it does not cover the rows; so does this.
        if (g.SortRowXRef().Count() != g.RowCount()) g.InitSortXRef();
        FTempRowRef = gridRowRef(FItemIndex);
        FTempOldRowRef = gridRowRef(FOldItemIndex);
    }
    DoGridCanSort(Sender, ACol, DoSort);
}

void TCustomAdvGridDropDown::GridClickSort(TObject* Sender, int ACol)
{
    if (FUseItems) selectItemRow(FTempItemIndex);
    else selectChosenGridRow();
    DoGridClickSort(Sender, ACol);
}

void TCustomAdvGridDropDown::selectItemRow(int Item)
{
    const int r = ItemToRow(Item);
    // ItemToRow answers the index itself when no row holds the item (narrowed away).
    if (FAdvColGrid && r >= FAdvColGrid->FixedRows() && r < FAdvColGrid->RowCount() && RowToItem(r) == Item)
        FAdvColGrid->SetRow(r);
}

int TCustomAdvGridDropDown::gridRowRef(int Index) const
{
    if (!FAdvColGrid || Index < 0) return -1;
    TAdvColGrid& g = *FAdvColGrid;
    const int row = Index + g.FixedRows();
    return row < g.RowCount() && row < g.SortRowXRef().Count() ? g.SortRowXRef()[row] : -1;
}

int TCustomAdvGridDropDown::gridIndexOfRef(int Ref) const
{
    if (!FAdvColGrid || Ref < 0) return -1;
    TAdvColGrid& g = *FAdvColGrid;
    const TIntList& x = g.SortRowXRef();
    for (int r = g.FixedRows(); r < g.RowCount() && r < x.Count(); ++r)
        if (x[r] == Ref) return r - g.FixedRows();
    return -1;
}

void TCustomAdvGridDropDown::selectChosenGridRow()
{
    if (!FAdvColGrid) return;
    // A cancel gives back the row of the opening, wherever the sort put it.
    if (const int old = gridIndexOfRef(FTempOldRowRef); old >= 0) FOldItemIndex = old;
    const int index = gridIndexOfRef(FTempRowRef);
    if (index < 0) return;
    const int r = index + FAdvColGrid->FixedRows();
    FAdvColGrid->SetRow(r);
    // Also when the grid's row did not change (the wheel had moved it there): the value is that row.
    FSelRow = r;
    SetItemIndex(index);
}

void TCustomAdvGridDropDown::DoHideDropDown(bool Cancelled)
{
    TDropDownForm* form = ExistingDropDownForm();
    if (form && form->isVisible()) {
        if (Cancelled) {
            SetItemIndex(FOldItemIndex);
        } else if (FAdvColGrid && FAdvColGrid->ConfirmSelection()) {
            if (FUseItems) SetItemIndex(RowToItem(FSelRow));
            else SetItemIndex(FSelRow - FAdvColGrid->FixedRows());
        }
        FOldItemIndex = FItemIndex;
        if (FAdvColGrid) FAdvColGrid->SetConfirmSelection(false);
    }
    // The text restored on a cancel is the item's own: not completed again.
    const bool was = FInChange;
    FInChange = true;
    TAdvCustomDropDown::DoHideDropDown(Cancelled);
    FInChange = was;
}

}  // namespace AdvCustomGridDropDown
