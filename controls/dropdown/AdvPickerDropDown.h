// What the detail and image picker drop-downs share: the item selector in the pop-up and its item look,
// the selection steps on the value, the list moved by the drop-down itself, and type-ahead in the list.
#pragma once

#include "controls/dropdown/AdvDropDown.h"
#include "controls/dropdown/AdvDropDown_selector.h"
#include "platform/ExtCtrls.h"

#include <memory>

using TOnDrawSelectedItem = std::function<void(TObject* Sender, TCanvas& Canvas, const TRect& R)>;

class TAdvPickerDropDown : public TAdvCustomDropDown {
public:
    explicit TAdvPickerDropDown(QWidget* AOwner);
    ~TAdvPickerDropDown() override;

    virtual int ItemIndex() const = 0;
    virtual void SetItemIndex(int Value) = 0;
    virtual int ItemCount() const = 0;

    TItemAppearance& ItemAppearance() { return *FItemAppearance; }
    // Copies the look.
    void SetItemAppearance(const TItemAppearance& Value) { FItemAppearance->Assign(Value); }
    TAdvCustomItemSelector* ItemSelector() const { return FItemSelector; }
    TTimer& KeyTimer() { return FKeyTimer; }
    QString CurSearch() const { return FCurSearch; }

    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();

    // The keys of the closed list that the window's key-down handler runs before the key-down step; an
    // editor that takes the key-down step in its place runs them first. None unless the kind has such keys.
    virtual void ClosedListKeys(int /*Key*/, Qt::KeyboardModifiers /*Shift*/) {}

    // The arrows stay in the list: they do not reach the edit's caret.
    void DropDownKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void SetComponentStyle(TQeltStyle AStyle) override;

protected:
    void SetSelectionColorStyle(TSelectionColorStyle Value) override;
    // Creates the list in the pop-up once and hands it over.
    void createSelector();
    // Selects Target in the open list without closing it, and scrolls it into view.
    void selectInList(int Target);
    // The list steps a key runs while the drop-down moves the list itself.
    template <class F>
    void internally(F&& f)
    {
        FInternalCall = true;
        f();
        FInternalCall = false;
    }
    // A key that is no navigation key adds to the search text, which lives half a second from its first key.
    // The list's LookupItem selects the first item whose caption (as plain text, trimmed, upper case) starts
    // with it.
    void typeAhead(int Key, Qt::KeyboardModifiers Shift);
    // Enter on the hot item of the open list selects it (its selection closes the pop-up); true when used.
    bool enterOnHotItem(int Key);
    // The list keys: Page Up/Down, Home, End and the arrows move in the open list (Up and Down by a row of
    // Columns) or the value of the closed one (Home and End only with ClosedHomeEnd); any other key types
    // ahead. True when the key is used up: Page Up/Down and the arrows while the list is open.
    bool listKeys(int Key, Qt::KeyboardModifiers Shift, int Columns, bool ClosedHomeEnd);
    // The list keys after the base key handling: Enter not Used announces Select, the others as listKeys.
    void listKeysAfterBase(int Key, Qt::KeyboardModifiers Shift, bool Used, int Columns, const TNotifyEvent& Select);
    // One wheel notch: the hot item of the open list, else the selection.
    void listWheelStep(bool Down);
    // The pop-up sized to the list: the panel's own size on the sides without a set drop-down size, and
    // room for the vertical scroll bar when the list needs one.
    void listDropDownSize();
    // Fills the list: the drop-down's layout and look, the items AddItems adds in place of the list's (none
    // given: the list keeps its items), the selection ItemIndex (not announced), then Select as its selection
    // event.
    void fillList(int Columns, TItemLayout Layout, int ItemIndex, const std::function<void(TSelectorItems&)>& AddItems,
                  const std::function<void()>& Select);
    // Fills the list from the items again (before paging, when the counts differ).
    virtual void refillSelector() {}

    TAdvCustomItemSelector* FItemSelector = nullptr;
    std::unique_ptr<TItemAppearance> FItemAppearance;
    bool FInternalCall = false;
    TTimer FKeyTimer;
    QString FCurSearch;
    int FOldItemIndex = -1;
};
