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
    TAdvCustomItemSelector* ItemSelector() const { return FItemSelector; }
    TTimer& KeyTimer() { return FKeyTimer; }
    QString CurSearch() const { return FCurSearch; }

    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();

    void SetComponentStyle(TQeltStyle AStyle) override;
    void SetSelectionColorStyle(TSelectionColorStyle Value) override;

protected:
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
    void typeAhead(int Key, Qt::KeyboardModifiers Shift);

    TAdvCustomItemSelector* FItemSelector = nullptr;
    std::unique_ptr<TItemAppearance> FItemAppearance;
    bool FInternalCall = false;
    TTimer FKeyTimer;
    QString FCurSearch;
    int FOldItemIndex = -1;
};
