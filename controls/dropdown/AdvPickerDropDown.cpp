/*
 * Moves the selection of a drop-down that shows an item list, whether the list is open or closed.
 * Keys and wheel notches act on the list while it is open and, for the most part, on the
 * drop-down's own index while it is closed. The list is created first, then filled, then sized.
 * Steps the drop-down makes itself run with FInternalCall set, which separates them from a choice
 * that should close the pop-up.
 */
#include "controls/dropdown/AdvPickerDropDown.h"

#include "controls/dropdown/AdvDropDown_text.h"
#include "controls/foundation/AsgHTMLE.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

TAdvPickerDropDown::TAdvPickerDropDown(QWidget* AOwner)
    : TAdvCustomDropDown(AOwner), FItemAppearance(std::make_unique<TItemAppearance>(this)), FKeyTimer(this)
{
    // The base applied its component style before the item look existed: the look keeps its own colours
    // until a style is set.
    SetDropDownColor(0xFFFFFF);
    SetDropDownEnabled(true);
    FKeyTimer.SetEnabled(false);
    FKeyTimer.SetInterval(500);
    // One shot: it switches itself off, so the next typed key starts both a new search and a new
    // half second.
    FKeyTimer.OnTimer = [this](TObject*) {
        FKeyTimer.SetEnabled(false);
        FCurSearch.clear();
    };
}

// The timer's handler uses this object, so it is stopped before the members go.
TAdvPickerDropDown::~TAdvPickerDropDown() { FKeyTimer.SetEnabled(false); }

void TAdvPickerDropDown::SelectFirst()
{
    if (ItemCount() > 0) SetItemIndex(0);
}

void TAdvPickerDropDown::SelectLast()
{
    if (ItemCount() > 0) SetItemIndex(ItemCount() - 1);
}

// Without a selection it goes to the first item, as SelectPrevious does too; neither wraps round
// at the ends.
void TAdvPickerDropDown::SelectNext()
{
    if (ItemCount() == 0) return;
    if (ItemIndex() < 0) SetItemIndex(0);
    else if (ItemIndex() + 1 < ItemCount()) SetItemIndex(ItemIndex() + 1);
}

void TAdvPickerDropDown::SelectPrevious()
{
    if (ItemCount() == 0) return;
    if (ItemIndex() < 0) SetItemIndex(0);
    else if (ItemIndex() - 1 >= 0) SetItemIndex(ItemIndex() - 1);
}

void TAdvPickerDropDown::DropDownKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // The base hands the key to the edit's key-down step, which moves through the list.
    const int key = Key;
    TAdvCustomDropDown::DropDownKeyDown(Key, Shift);
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right) Key = 0;
}

void TAdvPickerDropDown::SetComponentStyle(TQeltStyle AStyle)
{
    if (ReplayingConstruction()) return;  // taken in the constructor
    TAdvCustomDropDown::SetComponentStyle(AStyle);
    if (FItemAppearance) SetItemAppearanceStyle(FItemAppearance.get(), AStyle);
}

void TAdvPickerDropDown::SetSelectionColorStyle(TSelectionColorStyle Value)
{
    if (ReplayingConstruction()) return;  // taken in the constructor
    TAdvCustomDropDown::SetSelectionColorStyle(Value);
    if (FItemSelector) FItemSelector->ItemAppearance().SetColorStyle(Value);
}

void TAdvPickerDropDown::createSelector()
{
    // The list is built only once, at least 50 wide; later calls just refresh its colour and panel
    // and hand it over again.
    if (!FItemSelector) {
        FItemSelector = new TAdvCustomItemSelector(DropDownForm());
        FItemSelector->SetSelectorType(stImage);
        FItemSelector->setGeometry(0, 0, std::max(width(), 50), 150);
    }
    FItemSelector->SetColor(DropDownColor());
    FItemSelector->UpdateSelectorPanel();
    SetControl(FItemSelector);
}

void TAdvPickerDropDown::selectInList(int Target)
{
    if (!FItemSelector || Target < 0 || Target >= FItemSelector->Items().Count()) return;
    internally([&] {
        FItemSelector->SetItemIndex(Target);
        FItemSelector->ScrollItemInView(Target);
    });
}

void TAdvPickerDropDown::typeAhead(int Key, Qt::KeyboardModifiers Shift)
{
    // Qt's codes for keys such as Shift or F1 lie above 0xFFFF and drop out here. Letter keys
    // carry upper-case codes, which suits the upper-case comparison in the list.
    if ((Shift & Qt::ControlModifier) || !FItemSelector || Key <= 0 || Key >= 0x10000) return;
    FCurSearch += QChar(Key);
    // The list reads its captions as they are now; the found item is selected where it is (no scrolling).
    internally([&] { FItemSelector->LookupItem(FCurSearch); });
    // A running timer is not restarted. With A at 0 ms, B at 400 and C at 600, the search is "AB",
    // then "C" alone.
    if (!FKeyTimer.Enabled()) FKeyTimer.SetEnabled(true);
}

bool TAdvPickerDropDown::enterOnHotItem(int Key)
{
    if (!isEnabled() || !DroppedDown() || !FItemSelector || (Key != Qt::Key_Return && Key != Qt::Key_Enter)) return false;
    const int hot = FItemSelector->ItemHot();
    if (hot < 0) return false;
    // Not wrapped in internally, unlike selectInList, so it counts as the user's choice and closes
    // the pop-up.
    FItemSelector->SetItemIndex(hot);
    return true;
}

void TAdvPickerDropDown::listKeysAfterBase(int Key, Qt::KeyboardModifiers Shift, bool Used, int Columns,
                                           const TNotifyEvent& Select)
{
    if (!isEnabled() || (Shift & Qt::AltModifier)) return;
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        if (!Used && Select) Select(this);
        return;
    }
    listKeys(Key, Shift, Columns, true);
}

bool TAdvPickerDropDown::listKeys(int Key, Qt::KeyboardModifiers Shift, int Columns, bool ClosedHomeEnd)
{
    if (!isEnabled() || (Shift & Qt::AltModifier)) return false;
    const bool open = DroppedDown() && FItemSelector;
    switch (Key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (!FItemSelector) return false;
        // Paging counts in the list's items, so a list out of step with the drop-down is filled
        // again first.
        if (FItemSelector->Items().Count() != ItemCount()) refillSelector();
        const long long n = FItemSelector->GetVisibleItemCount();
        if (n < 1) return open;
        const long long cur = FItemSelector->ItemIndex();
        const long long last = FItemSelector->Items().Count() - 1;
        // Clamped to the ends: with 20 items and 8 visible, Page Down from 15 goes to 19 and Page
        // Up from 3 goes to 0. An empty list gives -1 on Page Down, which selectInList ignores.
        selectInList(int(Key == Qt::Key_PageUp ? std::max(0LL, cur - n) : std::min(last, cur + n)));
        return open;
    }
    case Qt::Key_End:
        if (open) internally([&] { FItemSelector->SelectLast(); });
        else if (ClosedHomeEnd) SelectLast();
        // Home and End report false even after moving the list, so the caller does not treat them
        // as used up.
        return false;
    case Qt::Key_Home:
        if (open) internally([&] { FItemSelector->SelectFirst(); });
        else if (ClosedHomeEnd) SelectFirst();
        return false;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (open && !EditorEnabled())
            internally([&] { Key == Qt::Key_Left ? FItemSelector->SelectPrevious() : FItemSelector->SelectNext(); });
        return open;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!open) {
            Key == Qt::Key_Up ? SelectPrevious() : SelectNext();
            return false;
        }
        const int cur = FItemSelector->ItemIndex();
        // With 3 columns, Up from item 4 goes to 1 and Down goes to 7. Up from item 1 gives -2,
        // which is out of range, so the selection stays. With nothing selected, either key picks
        // the first item.
        const long long target = cur < 0 ? 0 : cur + (Key == Qt::Key_Up ? -(long long)Columns : (long long)Columns);
        if (target >= 0 && target < FItemSelector->Items().Count()) selectInList(int(target));
        update();
        return true;
    }
    default:
        break;
    }
    typeAhead(Key, Shift);
    return false;
}

void TAdvPickerDropDown::listWheelStep(bool Down)
{
    if (!isEnabled() || isReadOnly() || !FItemSelector) return;
    // In the open list only the hot item moves, and enterOnHotItem can take it later; with the
    // list closed the selection itself changes.
    if (DroppedDown()) Down ? FItemSelector->HotNext() : FItemSelector->HotPrevious();
    else internally([&] { Down ? FItemSelector->SelectNext() : FItemSelector->SelectPrevious(); });
}

void TAdvPickerDropDown::listDropDownSize()
{
    if (!FItemSelector) {
        TAdvCustomDropDown::UpdateDropDownSize();
        return;
    }
    TSize panel;
    FItemSelector->GetPanelSize(panel);
    // The list must have its size before the base call below, which sizes the pop-up.
    if (DropDownWidth() < 1) FItemSelector->resize(panel.cx, FItemSelector->height());
    if (DropDownHeight() < 1) FItemSelector->resize(FItemSelector->width(), panel.cy);
    TAdvCustomDropDown::UpdateDropDownSize();
    TDropDownForm* form = ExistingDropDownForm();
    if (!form) return;
    // The pop-up is still hidden: whether the list's vertical bar will show is told by the height the list
    // gets in the form against the height of its items.
    TRect r = form->AdjustedClientRect();
    int listHeight = r.Height();
    if (DropDownHeader().Visible()) listHeight -= DropDownHeader().Height();
    if (DropDownFooter().Visible()) listHeight -= DropDownFooter().Height();
    // With 200 inside the form, a header and a footer of 25 each and a frame of 1, the list gets
    // 148. A panel 160 high then needs the bar, and the form is widened by it.
    listHeight -= 2 * FItemSelector->frameWidth();
    const bool bar = FItemSelector->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                     (FItemSelector->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn || panel.cy > listHeight);
    if (bar) form->resize(form->width() + QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent), form->height());
}

void TAdvPickerDropDown::fillList(int Columns, TItemLayout Layout, int ItemIndex,
                                  const std::function<void(TSelectorItems&)>& AddItems, const std::function<void()>& Select)
{
    if (!FItemSelector) return;
    // Detached first, so that copying the index does not close the pop-up.
    FItemSelector->OnItemSelect = nullptr;
    FItemSelector->SetColumns(Columns);
    FItemSelector->SetImages(Images());
    FItemSelector->SetItemLayout(Layout);
    FItemSelector->SetColor(DropDownColor());
    FItemSelector->ItemAppearance().Assign(*FItemAppearance);
    if (AddItems) {
        FItemSelector->Items().BeginUpdate();
        FItemSelector->Items().Clear();
        AddItems(FItemSelector->Items());
        FItemSelector->Items().EndUpdate();
    }
    FItemSelector->UpdateSelectorPanel();
    // The index is set once the new items are in and before the event is attached, so filling
    // announces no selection.
    FItemSelector->SetItemIndex(ItemIndex);
    // Select is captured by value, because the reference passed in may not outlive this call.
    FItemSelector->OnItemSelect = [Select](TObject*) { Select(); };
}
