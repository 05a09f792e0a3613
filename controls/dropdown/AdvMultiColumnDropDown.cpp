// The multi-column drop-down: items and lookup, the pop-up cycle around the list, keys, completion and
// style presets.
#include "controls/dropdown/AdvMultiColumnDropDown.h"

#include "controls/dropdown/AdvDetail_complete.h"
#include "controls/dropdown/AdvDropDown_numbers.h"
#include "platform/EventGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>

using namespace AdvMultiColumnDropDown;

TAdvMultiColumnDropDown::TAdvMultiColumnDropDown(QWidget* AOwner)
    : TAdvCustomDropDown(AOwner), FItems(this), FColumns(this)
{
    // The base constructor cannot reach this kind's presets: they run here, then the kind's own defaults.
    SetSelectionColorStyle(scOffice2007);
    // The preset fills the header, line and selection colours; the assignments below then replace
    // the header colours and the line colour, while the preset's header font colour stays.
    SetComponentStyle(tsOffice2007Luna);
    FColumnSizing = false;
    FLookupColumn = 0;
    FHeaderColorTo = 0x808080;
    FHeaderColor = 0xFFFFFF;
    FHeaderHeight = 25;
    FLineColor = 0xC0C0C0;
    SetDropDownColor(0xFFFFFF);
    SetDropDownHeight(200);
    FItemIndex = -1;
    FOldItemIndex = -1;
    workmode = true;
    FMatchCase = false;
    FMatchStart = true;
    FDropDownAutoWidth = true;
    // Repeats the style after the defaults: it stores 0xF1EDEB over the 0xC0C0C0 given to
    // FLineColor above, and 0xD1BBA4 in FFixedLineColor.
    SetSelectionColorStyle(scOffice2007);
    FSelectionTextColor = 0;
    FColumnSizeWithDropDown = true;
    FDropDownRowHeight = 22;
    DropDownForm();
}

TAdvMultiColumnDropDown::~TAdvMultiColumnDropDown()
{
    // The list goes with the pop-up form: after this kind's part when the edit is deleted by itself, before
    // it when the parent frees the edit (then there is nothing to detach).
    if (FAdvColGrid) {
        // Both handlers capture this object, so they are taken off before a list that outlives
        // this destructor could call them.
        FAdvColGrid->OnSelectCell = nullptr;
        FAdvColGrid->OnSelect = nullptr;
        FAdvColGrid->SetDropDown(nullptr);
    }
}

void TAdvMultiColumnDropDown::Assign(const TAdvMultiColumnDropDown& S)
{
    if (&S == this) return;
    TAdvCustomDropDown::Assign(S);
    FCaseSensitive = S.FCaseSensitive;
    FDropDownAutoWidth = S.FDropDownAutoWidth;
    FDropDownRowHeight = S.FDropDownRowHeight;
    FLineColor = S.FLineColor;
    FFixedLineColor = S.FFixedLineColor;
    FColumnSizing = S.FColumnSizing;
    FColumnSizeWithDropDown = S.FColumnSizeWithDropDown;
    FColumns.Assign(S.FColumns);
    FHeaderColor = S.FHeaderColor;
    FHeaderColorTo = S.FHeaderColorTo;
    FHeaderHeight = S.FHeaderHeight;
    FHeaderFont.Assign(S.FHeaderFont);
    FLookupColumn = S.FLookupColumn;
    FSelectionTextColor = S.FSelectionTextColor;
    FItems.Assign(S.FItems);
    FItemIndex = S.FItemIndex;
}

void TAdvMultiColumnDropDown::Loaded()
{
    TAdvCustomDropDown::Loaded();
    BuildLookupList();
}

// ---- Items and lookup ----------------------------------------------------------------------------------

QString TAdvMultiColumnDropDown::LookupText(int Index) const
{
    // A missing item and a row with too few cells both give an empty text; SetItemIndex with a
    // negative index clears the edit through this.
    const TDropDownItem* item = FItems.Items(Index);
    if (!item || FLookupColumn < 0 || FLookupColumn >= item->Text().Count()) return QString();
    return item->Text()[FLookupColumn];
}

int TAdvMultiColumnDropDown::GetItemIndex(const QString& Value) const
{
    return FItems.IndexInColumn(FLookupColumn, Value);
}

// Entry i belongs to item i: a row without a lookup cell adds an empty text and is not skipped,
// because HandleKeyDown and HandleChange use the position found here as the item index.
void TAdvMultiColumnDropDown::BuildLookupList()
{
    if (FLookupColumn < 0 || FItems.Count() == 0) return;
    FLookupItems.Clear();
    for (int i = 0; i < FItems.Count(); ++i) FLookupItems.Add(LookupText(i));
}

void TAdvMultiColumnDropDown::SetItemIndex(int Value)
{
    if (Value >= FItems.Count()) return;
    // A negative index is kept as given and means no item.
    FItemIndex = Value;
    // Written even when the index has not changed, which puts the item's own text back over
    // whatever was typed; a cancelled pop-up relies on it.
    SetTextValue(LookupText(FItemIndex));
}

void TAdvMultiColumnDropDown::SetText(const QString& Value)
{
    // HandleChange completes no text while the flag is up. The former state is restored, not
    // false, because HandleKeyDown may have raised it around several writes.
    const bool was = FWritingText;
    FWritingText = true;
    TAdvCustomDropDown::SetText(Value);
    FWritingText = was;
}

int TAdvMultiColumnDropDown::FindLookupPrefix(const QString& Entry) const
{
    // An empty entry (Tab before any key) matches the first item that has a lookup text.
    if (!FAdvColGrid) return -1;
    // The first match in item order wins. With the items Berlin and Bern and letter case ignored,
    // "ber" finds 0 and "bern" finds 1. Rows that have no lookup cell are passed over.
    const QString key = AdvDropDown::UpperCaseUnless(Entry, FCaseSensitive);
    for (int i = 0; i < FItems.Count(); ++i) {
        const TDropDownItem* item = FItems.Items(i);
        if (FLookupColumn < 0 || FLookupColumn >= item->Text().Count()) continue;
        const QString t = item->Text()[FLookupColumn];
        if (AdvDropDown::UpperCaseUnless(t, FCaseSensitive).startsWith(key)) return i;
    }
    return -1;
}

namespace {
// The index of Value in the list, letter case ignored; -1 when absent.
int indexOfText(const TStringList& List, const QString& Value)
{
    for (int i = 0; i < List.Count(); ++i)
        if (List[i].compare(Value, Qt::CaseInsensitive) == 0) return i;
    return -1;
}
}  // namespace

// Searches by the characters typed while the list is open, which FLookupEntry collects. When the
// whole entry finds nothing, the last key alone starts a new search, and when that fails too the
// entry is emptied. With Apple and Banana, "a" finds 0; a following "b" makes "ab", which matches
// neither, so "b" alone finds 1 and becomes the entry. The result is the item index, or -1 for no
// match and after Backspace.
int TAdvMultiColumnDropDown::LookupKey(QChar Key)
{
    // Positions in the edit count the prefix, the text does not, so the caret and selection
    // positions below are shifted by its length.
    const int start = int(Prefix().length());
    if (Key == QChar(8)) {
        QString t;
        // Backspace with no selection shortens the typed entry and shows that; with one it cuts
        // the selected part from the shown text, so Berlin with "lin" selected leaves "Ber".
        if (!hasSelectedText()) {
            FLookupEntry.chop(1);
            t = FLookupEntry;
        } else {
            t = Text();
            t.remove(std::max(0, selectionStart() - start), selectedText().length());
        }
        SetTextValue(t);
        setCursorPosition(start + int(t.length()));
        return -1;
    }
    if (Key != QChar(9)) FLookupEntry += Key;
    int i = FindLookupPrefix(FLookupEntry);
    if (i >= 0) {
        FItemIndex = i;
        const QString t = LookupText(i);
        SetTextValue(t);
        // The untyped tail is selected: after "be" the text Berlin gets its last 4 characters,
        // from position 2, selected.
        const int from = std::min(int(FLookupEntry.length()), int(t.length()));
        setSelection(start + from, int(t.length()) - from);
        return i;
    }
    i = FindLookupPrefix(QString(Key));
    if (i >= 0) {
        FItemIndex = i;
        SetTextValue(LookupText(i));
        FLookupEntry = QString(Key);
        return i;
    }
    FLookupEntry.clear();
    return -1;
}

// ---- Selection without the pop-up ----------------------------------------------------------------------

void TAdvMultiColumnDropDown::selectIndex(int Index)
{
    // std::clamp needs an upper bound not below the lower one, so an empty list is kept out.
    // Indexes past either end land on the first or last item.
    if (FItems.Count() > 0) SetItemIndex(std::clamp(Index, 0, FItems.Count() - 1));
}

void TAdvMultiColumnDropDown::SelectFirst() { selectIndex(0); }

void TAdvMultiColumnDropDown::SelectLast() { selectIndex(FItems.Count() - 1); }

// One on or back when there is one: at either end nothing changes (not even the text).
void TAdvMultiColumnDropDown::SelectNext()
{
    if (FItemIndex < 0) selectIndex(0);
    else if (FItemIndex + 1 < FItems.Count()) SetItemIndex(FItemIndex + 1);
}

void TAdvMultiColumnDropDown::SelectPrevious()
{
    if (FItemIndex < 0) selectIndex(0);
    else if (FItemIndex > 0) SetItemIndex(FItemIndex - 1);
}

// With 15 items a step from 12 asks for 22 and lands on 14; with no item chosen it goes to the
// first.
void TAdvMultiColumnDropDown::SelectNextPage() { selectIndex(FItemIndex < 0 ? 0 : FItemIndex + 10); }

void TAdvMultiColumnDropDown::SelectPreviousPage() { selectIndex(FItemIndex < 10 ? 0 : FItemIndex - 10); }

void TAdvMultiColumnDropDown::WheelStepDown() { SelectNext(); }

void TAdvMultiColumnDropDown::WheelStepUp() { SelectPrevious(); }

// ---- Pop-up cycle --------------------------------------------------------------------------------------

void TAdvMultiColumnDropDown::CreateDropDownForm()
{
    TAdvCustomDropDown::CreateDropDownForm();
    TDropDownForm* form = ExistingDropDownForm();
    if (!form) return;
    if (!FAdvColGrid) {
        FAdvColGrid = new TAdvColGrid(form);
        FAdvColGrid->SetDropDown(this);
        SetFocusControl(FAdvColGrid);
    }
    FAdvColGrid->setGeometry(0, 0, FAdvColGrid->width(), 180);
    FAdvColGrid->SetColor(DropDownColor());
}

void TAdvMultiColumnDropDown::PlaceDropDownControl()
{
    SetControl(FAdvColGrid);
    TAdvCustomDropDown::PlaceDropDownControl();
}

void TAdvMultiColumnDropDown::BeforeDropDown()
{
    TAdvCustomDropDown::BeforeDropDown();
    if (TDropDownForm* form = ExistingDropDownForm()) form->SetCancelOnDeActivate(false);
    // Stays up until DoShowDropDown is done: filling the list and moving its row can report a
    // selected cell, which GridSelectCell must not take for a choice.
    FShowing = true;
    if (FAdvColGrid) {
        FAdvColGrid->FillFromDropDown(this);
        Grids::TGridOptions o = FAdvColGrid->Options();
        o.Include(Grids::goThumbTracking);
        FAdvColGrid->SetOptions(o);
        FAdvColGrid->SetColor(DropDownColor());
        FAdvColGrid->OnSelectCell = [this](TObject*, int, int ARow, bool&) { GridSelectCell(ARow); };
        FAdvColGrid->OnSelect = [this](TObject*) { GridSelect(); };
        // Row 0 is the header, so item 4 sits in row 5. No item (-1) gives row 0, which is moved
        // to 1 when the list has a fixed row.
        int r = FItemIndex + 1;
        if (r < FAdvColGrid->FixedRows()) r = 1;
        FAdvColGrid->SetRow(r);
    }
    FOldItemIndex = FItemIndex;
}

void TAdvMultiColumnDropDown::AdaptDropDownHeight(int& Height)
{
    int bars = 0;
    if (DropDownHeader().Visible()) bars += DropDownHeader().Height();
    if (DropDownFooter().Visible()) bars += DropDownFooter().Height();
    Height = SnapDropDownHeight(Height, bars, FHeaderHeight, FDropDownRowHeight);
}

void TAdvMultiColumnDropDown::UpdateDropDownSize()
{
    TAdvCustomDropDown::UpdateDropDownSize();
    TDropDownForm* form = ExistingDropDownForm();
    if (!form || !FAdvColGrid) return;
    // The list gets the height it will show with (the whole rows of the form), so that its scroll bar is
    // known before the width is taken.
    int bars = 0;
    if (DropDownHeader().Visible()) bars += DropDownHeader().Height();
    if (DropDownFooter().Visible()) bars += DropDownFooter().Height();
    int h = UserDropDownSize().height() != -1 ? UserDropDownSize().height() : form->height();
    AdaptDropDownHeight(h);
    // With a snapped height of 200, bars of 20 and a border of 1 the list gets 178; the floor of 0
    // covers a form smaller than its bars.
    FAdvColGrid->resize(FAdvColGrid->width(), std::max(0, h - bars - 2 * DropDownBorderWidth()));
    if (!FDropDownAutoWidth) return;
    FAdvColGrid->resize(FAdvColGrid->GetContentWidth(), FAdvColGrid->height());
    form->resize(FAdvColGrid->width() + 2 * DropDownBorderWidth(), form->height());
}

void TAdvMultiColumnDropDown::SizeColumnsToDropDown()
{
    TDropDownForm* form = ExistingDropDownForm();
    if (!FColumnSizeWithDropDown || !FAdvColGrid || !form) return;
    FAdvColGrid->SetScrollBars(Grids::ssVertical);
    const TDropDownColumns& cols = FAdvColGrid->Columns();
    if (cols.Count() == 0) return;
    int available = form->width();
    if (FAdvColGrid->RowsHidden()) available -= QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    std::vector<int> widths;
    for (int i = 0; i < cols.Count(); ++i) widths.push_back(cols.Items(i)->Width());
    const std::vector<int> scaled = ScaleColumnWidths(widths, available);
    for (int i = 0; i < int(scaled.size()); ++i) FAdvColGrid->SetColWidths(i, scaled[std::size_t(i)]);
}

void TAdvMultiColumnDropDown::DropDownResized() { SizeColumnsToDropDown(); }

void TAdvMultiColumnDropDown::showListRow(int Row)
{
    if (!FAdvColGrid) return;
    const bool was = FInLookup;
    // Keeps GridSelectCell from answering the row move: it would set the item again and write the
    // text over the one LookupKey has just left with its tail selected.
    FInLookup = true;
    const int top = FAdvColGrid->TopRow();
    // Scrolls only when the row is out of view: with row 5 on top and 8 visible, rows 5 to 12 stay
    // put and row 13 becomes the top one.
    if (Row < top || Row >= top + FAdvColGrid->VisibleRowCount()) FAdvColGrid->SetTopRow(Row);
    FAdvColGrid->MoveColRow(0, Row, true, true);
    FInLookup = was;
}

void TAdvMultiColumnDropDown::DoShowDropDown()
{
    TAdvCustomDropDown::DoShowDropDown();
    if (DroppedDown() && FAdvColGrid) {
        SizeColumnsToDropDown();
        if (FAdvColGrid->RowCount() > FAdvColGrid->FixedRows() && FItems.Count() > 0) {
            const int r = FItemIndex + 1 > 0 ? FItemIndex + 1 : 1;
            FAdvColGrid->SetRow(r);
            // A row still out of view is brought to the bottom line: row 20 with 8 visible rows
            // makes row 13 the top one.
            if (FAdvColGrid->CellRect(FAdvColGrid->FixedCols(), r).IsEmpty())
                FAdvColGrid->SetTopRow(r - FAdvColGrid->VisibleRowCount() + 1);
        }
    }
    // Lowered also when the pop-up did not open, or later selections in the list would be ignored.
    FShowing = false;
}

void TAdvMultiColumnDropDown::DoHideDropDown(bool Cancelled)
{
    TDropDownForm* form = ExistingDropDownForm();
    // With nothing on show there is no choice to take or undo, so the index and the text stay.
    if (!form || !form->isVisible()) {
        TAdvCustomDropDown::DoHideDropDown(Cancelled);
        return;
    }
    TAdvCustomDropDown::DoHideDropDown(Cancelled);
    // Cancelling writes back the index noted in BeforeDropDown; otherwise the list's row counts
    // only if it was confirmed, row 5 being item 4.
    if (Cancelled) SetItemIndex(FOldItemIndex);
    else if (FAdvColGrid && FAdvColGrid->ConfirmSelection()) SetItemIndex(FAdvColGrid->Row() - 1);
    FOldItemIndex = FItemIndex;
}

void TAdvMultiColumnDropDown::GridSelectCell(int ARow)
{
    // Reports are ignored while the pop-up opens, during showListRow's own move and while the
    // wheel moves the row.
    if (FShowing || FInLookup || !FAdvColGrid || FAdvColGrid->MouseWheelSelection()) return;
    SetItemIndex(ARow - 1);
}

void TAdvMultiColumnDropDown::GridSelect()
{
    if (FAdvColGrid && FAdvColGrid->ConfirmSelection()) SetItemIndex(FAdvColGrid->Row() - 1);
    // Closed before OnSelect fires, so the handler finds the new index already set.
    DoHideDropDown(false);
    if (OnSelect) OnSelect(this);
}

// ---- Keys ----------------------------------------------------------------------------------------------

namespace {
bool listNavigationKey(int Key)
{
    return Key == Qt::Key_PageUp || Key == Qt::Key_PageDown || Key == Qt::Key_Up || Key == Qt::Key_Down;
}
bool enterKey(int Key) { return Key == Qt::Key_Return || Key == Qt::Key_Enter; }
}  // namespace

void TAdvMultiColumnDropDown::ControlKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const bool alt = Shift & Qt::AltModifier;
    if (Key == Qt::Key_Tab && !alt) {
        // Tab searches again with what was typed; it never leaves the list. The list swallows it before its
        // key-down step, so it confirms no selection.
        if (const int i = LookupKey(QChar(9)); i >= 0) showListRow(i + 1);
        Key = 0;
        return;
    }
    if (FAdvColGrid) FAdvColGrid->SetConfirmSelection(true);
    if (!alt && listNavigationKey(Key)) {
        // Moving by keys ends the typed search, so the next character starts a new one; the key is
        // left for the list.
        FLookupEntry.clear();
        return;
    }
    // The list's own key-down step hands Alt+Up and Alt+Down to the edit, which toggles the pop-up once.
    if (alt && (Key == Qt::Key_Up || Key == Qt::Key_Down) && FAdvColGrid) return;
    const int key = Key;
    TAdvCustomDropDown::ControlKeyDown(Key, Shift);
    if (enterKey(key) && !alt && FAdvColGrid) {
        // The list's key-down step chooses the row once the edit had the key: done here, and only once.
        FAdvColGrid->DoSelect();
        Key = 0;
    }
}

void TAdvMultiColumnDropDown::ControlKeyUp(int& Key, Qt::KeyboardModifiers Shift)
{
    if (!(Shift & Qt::AltModifier) && listNavigationKey(Key)) return;
    TAdvCustomDropDown::ControlKeyUp(Key, Shift);
}

void TAdvMultiColumnDropDown::ControlKeyPress(QChar& Key)
{
    if (Key == QChar(13) || Key == QChar(27)) return;
    // An editable list keeps its characters: they neither search it nor reach the edit.
    if (FAdvColGrid && FAdvColGrid->Options().Contains(Grids::goEditing)) return;
    // A hit moves the list to the item's row; a miss, and Backspace, which returns -1, empties the
    // entry for a fresh search.
    const int i = LookupKey(Key);
    if (i >= 0) showListRow(i + 1);
    else FLookupEntry.clear();
    Key = QChar();
}

void TAdvMultiColumnDropDown::HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    const bool lookup = FLookupColumn >= 0 && FItems.Count() > 0;
    if (lookup) {
        // Deleting must switch completion off, or HandleChange could put back what was just
        // removed. Enter leaves the state as it was, and any other key switches completion on.
        if (Key == Qt::Key_Backspace || Key == Qt::Key_Escape || Key == Qt::Key_Delete) workmode = false;
        else if (!enterKey(Key)) workmode = true;
        if (enterKey(Key)) {
            // Letter case is ignored, so a typed "berlin" becomes the item's own "Berlin".
            const int i = indexOfText(FLookupItems, Text());
            if (i >= 0) {
                // The entry's own text is written as it is, not completed again.
                const bool was = FWritingText;
                FWritingText = true;
                SetTextValue(FLookupItems[i]);
                SetItemIndex(i);
                FWritingText = was;
                // FWritingText is back to its former state here, so this second flag keeps the
                // explicit HandleChange from completing the text, while the base's change step
                // still runs.
                FNormalising = true;
                HandleChange();
                FNormalising = false;
            }
            // Enter moves on like Tab also when the edit takes no typing: the Tab comes back through the event
            // loop.
            if (ReturnIsTab()) {
                QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
                Key = 0;
            }
        }
    }
    TAdvCustomDropDown::HandleKeyDown(Key, Shift);
    // After the base has dealt with Escape the item follows the text now in the edit; a text found
    // nowhere gives -1, which leaves the edit empty.
    if (lookup && key == Qt::Key_Escape) SetItemIndex(indexOfText(FLookupItems, Text()));
}

void TAdvMultiColumnDropDown::HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    QPointer<TAdvMultiColumnDropDown> self(this);
    TAdvCustomDropDown::HandleWMKeyDown(Key, Shift);
    // A key whose key-down step freed the control moves nothing more; the cursor keys on the edit move
    // through the items.
    if (!self || !isEnabled() || (Shift & Qt::AltModifier)) return;
    switch (key) {
    case Qt::Key_PageUp: SelectPreviousPage(); break;
    case Qt::Key_PageDown: SelectNextPage(); break;
    case Qt::Key_End:
        if (!EditorEnabled()) SelectLast();
        break;
    case Qt::Key_Home:
        if (!EditorEnabled()) SelectFirst();
        break;
    case Qt::Key_Up: SelectPrevious(); break;
    case Qt::Key_Down: SelectNext(); break;
    default: break;
    }
}

void TAdvMultiColumnDropDown::HandleChange()
{
    TAdvCustomDropDown::HandleChange();
    if (!workmode) return;
    SetModified(!Text().isEmpty());
    // A text the control writes itself (an item chosen, a completion) is not completed again: its caret says
    // nothing about what was typed.
    if (FWritingText || FLookupItems.Count() == 0 || FNormalising) return;
    const int start = int(Prefix().length());
    // Without a selection the caret marks the end of the typed part; with a prefix of 4 characters
    // a caret at 7 means 3 typed.
    const int selStart = (hasSelectedText() ? selectionStart() : cursorPosition()) - start;
    const TCompletion c = CompleteTypedText(Text(), selStart, FLookupItems.Count(),
                                            [this](int i) { return FLookupItems[i]; }, FMatchCase);
    if (!c.Changed) return;
    SetTextValue(c.Text);
    if (c.Item >= 0) {
        // The index is stored directly and the rest is left to HandleKeyUp, which calls
        // SetItemIndex once the key is released.
        FItemIndex = c.Item;
        FItemIdx = c.Item;
        FItemSel = c.TypedLength;
        FItemChange = true;
        // The negative length selects backwards from the end: "Be" completed to Berlin starts at 6
        // with -4, leaving the caret at 2, so the next character replaces the tail.
        setSelection(start + int(c.Text.length()), c.TypedLength - int(c.Text.length()));
        SetModified(true);
    } else {
        setCursorPosition(start + int(c.Text.length()));
    }
}

void TAdvMultiColumnDropDown::HandleKeyUp(int& Key, Qt::KeyboardModifiers Shift)
{
    // Enter that moves on like Tab raises no key-up event.
    if (!(enterKey(Key) && ReturnIsTab())) TAdvCustomDropDown::HandleKeyUp(Key, Shift);
    // Finishes a completion begun in HandleChange, and does so once: the flag is lowered first, so
    // later key-ups leave the text alone.
    if (!FItemChange) return;
    FItemChange = false;
    SetItemIndex(FItemIdx);
    // The tail selected from the typed length on, with the caret at the end of the text.
    const int start = int(Prefix().length());
    const int len = int(Text().length());
    const int from = std::min(FItemSel, len);
    setSelection(start + from, len - from);
}

void TAdvMultiColumnDropDown::HandleKeyPress(QChar& Key)
{
    // An Enter that stands for Tab must not reach the base as a character as well.
    if (Key.unicode() == 13 && ReturnIsTab()) {
        Key = QChar();
        return;
    }
    TAdvCustomDropDown::HandleKeyPress(Key);
}

// ---- Styles --------------------------------------------------------------------------------------------

void ListLineColorsOfStyle(TSelectionColorStyle Style, TColor& Line, TColor& FixedLine)
{
    // Any other style leaves both colours as the caller passed them, so SetSelectionColorStyle
    // then keeps the present line colours.
    if (Style == scOffice2007) {
        Line = 0xF1EDEB;
        FixedLine = 0xD1BBA4;
    } else if (Style == scWindowsVista || Style == scWindows7) {
        Line = 0xECECF0;
        FixedLine = 0xD4D2D1;
    }
}

void TAdvMultiColumnDropDown::SetSelectionColorStyle(TSelectionColorStyle Value)
{
    if (ReplayingConstruction()) return;  // taken in the constructor
    ListLineColorsOfStyle(Value, FLineColor, FFixedLineColor);
    TAdvCustomDropDown::SetSelectionColorStyle(Value);
}

void TAdvMultiColumnDropDown::SetComponentStyle(TQeltStyle AStyle)
{
    if (ReplayingConstruction()) return;  // taken in the constructor
    TAdvCustomDropDown::SetComponentStyle(AStyle);
    constexpr TColor K = 0x2FFFFFFF;  // unchanged
    constexpr TColor S = 0x3FFFFFFF;  // the selection style's own colours
    struct Row {
        TColor header, headerTo, font;
        TSelectionColorStyle sel;
        TColor line, fixedLine, selection, selectionText;
    };
    // Indexed by the style's number, so the rows must stay in the order of the styles and a new
    // style needs its row at the matching place.
    static constexpr Row rows[QeltStyleCount] = {
        {0xD68759, 0x933803, 0xFFFFFF, scOffice2007, 0x962D00, 0x962D00, S, 0},          // Office2003Blue
        {0xBDA4A5, 0x957475, K, scOffice2007, 0x947C7C, 0x947C7C, S, 0},                 // Office2003Silver
        {0x82C0AF, 0x447A63, K, scOffice2007, 0x588060, 0x588060, S, 0},                 // Office2003Olive
        {0x808080, 0x808080, K, scOffice2007, 0x808080, 0x808080, S, 0},                 // Office2003Classic
        {0xFFEFE3, 0xFFD2AF, 0x723708, scOffice2007, 0xFFD2AF, 0xFFD2AF, S, 0},          // Office2007Luna
        {0xF2F1F0, 0xC9C2BD, 0x433C37, scOffice2007, 0x5C534C, 0x5C534C, S, 0},          // Office2007Obsidian
        {clBtnFace, clBtnFace, 0, scCustom, 0xC0C0C0, 0, clHighlight, clHighlightText},  // WindowsXP
        {0xEBEEEF, 0x7E9898, 0xFFFFFF, scOffice2007, 0x962D00, 0x962D00, S, 0},          // Whidbey
        {K, K, K, scCustom, K, K, K, K},                                                 // Custom
        {0xF8F7F6, 0xE8E0DB, 0x8B4215, scOffice2007, 0x74706F, 0x74706F, S, 0},          // Office2007Silver
        {0xFFFDF9, 0xFFFAF0, 0, scWindowsVista, 0xFCF2DA, 0xFCF2DA, S, 0},               // WindowsVista
        {0xFDFBFA, 0xFDF3EB, 0, scWindows7, 0xFBD6B8, 0xFBD6B8, S, 0},                   // Windows7
        {clBtnFace, clBtnFace, 0, scCustom, 0x808080, 0x808080, clHighlight, clHighlightText},  // Terminal
        {0xEDDBCD, clNone, 0x5B391E, scCustom, 0xEEDDCF, 0xEEDDCF, 0x6CD0FF, 0},         // Office2010Blue
        {0xEDE9E5, clNone, 0x5B391E, scCustom, 0xEEDDCF, 0xEEDDCF, 0x6CD0FF, 0},         // Office2010Silver
        {0x828282, clNone, 0xD7D7D6, scCustom, 0xEEDDCF, 0xEEDDCF, 0x6CD0FF, 0},         // Office2010Black
    };
    if (AStyle == tsCustom || int(AStyle) < 0 || int(AStyle) >= QeltStyleCount) return;
    const Row& r = rows[AStyle];
    FHeaderColor = r.header;
    FHeaderColorTo = r.headerTo;
    if (r.font != K) FHeaderFont.SetColor(r.font);
    // Must come before the line colours are stored, because it can write them too: for
    // Office2007Luna 0xF1EDEB would otherwise replace 0xFFD2AF.
    SetSelectionColorStyle(r.sel);
    // S keeps what the selection style has just set; any other value goes to both ends, giving one
    // flat colour.
    if (r.selection != S) {
        SetSelectionColor(r.selection);
        SetSelectionColorTo(r.selection);
    }
    FLineColor = r.line;
    FFixedLineColor = r.fixedLine;
    FSelectionTextColor = r.selectionText;
}
