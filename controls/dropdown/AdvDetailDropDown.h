// A drop-down that picks one item out of a list whose rows carry an image, a caption and notes; typed
// text is completed with the first caption that starts with it, and keys move through the list whether
// it is open or not.
#pragma once

#include "controls/dropdown/AdvDropDown.h"
#include "controls/dropdown/AdvDropDown_selector.h"
#include "controls/dropdown/AdvPickerItems.h"
#include "platform/ExtCtrls.h"

using TOnDrawSelectedItem = std::function<void(TObject* Sender, TCanvas& Canvas, const TRect& R)>;

class TAdvDetailDropDown : public TAdvCustomDropDown {
    Q_OBJECT
public:
    explicit TAdvDetailDropDown(QWidget* AOwner = nullptr);
    ~TAdvDetailDropDown() override;

    TDetailItems& Items() { return FItems; }
    void SetItems(const TDetailItems& Value) { FItems.Assign(Value); }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    PROPERTY(TItemLayout, Layout, FLayout)
    PROPERTY(int, ItemHeight, FItemHeight)
    TItemAppearance& ItemAppearance() { return *FItemAppearance; }
    const TFont& CaptionFont() const { return FCaptionFont; }
    void SetCaptionFont(const TFont& Value) { FCaptionFont.Assign(Value); }
    const TFont& NotesFont() const { return FNotesFont; }
    void SetNotesFont(const TFont& Value) { FNotesFont.Assign(Value); }
    PROPERTY(bool, MatchCase, FMatchCase)
    PROPERTY(bool, MatchStart, FMatchStart)
    TNotifyEvent OnSelect;
    TOnDrawSelectedItem OnDrawSelectedImage;
    TAdvCustomItemSelector* ItemSelector() const { return FItemSelector; }
    TTimer& KeyTimer() { return FKeyTimer; }
    QString CurSearch() const { return FCurSearch; }

    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();

    void SetComponentStyle(TQeltStyle AStyle) override;
    void SetSelectionColorStyle(TSelectionColorStyle Value) override;
    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void DoShowDropDown() override;
    void UpdateDropDownSize() override;
    void DoHideDropDown(bool Cancelled) override;
    void DropDownResized() override;
    void WheelStepDown() override;
    void WheelStepUp() override;
    void DropDownKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void HandleChange() override;

protected:
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void FillSelector();
    void SelectorItemSelect();
    void DrawDetailItem(TCanvas& Canvas, const TRect& R, int Index);
    void GetDetailItemSize(TSize& Size);
    // The keys that move through the list (before the base handling); true when the key is consumed.
    bool listKey(int Key, Qt::KeyboardModifiers Shift);
    void selectInList(int Target);

    TAdvCustomItemSelector* FItemSelector = nullptr;
    TItemLayout FLayout = ilCaptionRight;
    TDetailItems FItems;
    int FItemIndex = -1;
    std::unique_ptr<TItemAppearance> FItemAppearance;
    bool FInternalCall = false;
    TTimer FKeyTimer;
    QString FCurSearch;
    int FOldItemIndex = -1;
    int FItemHeight = 22;
    TFont FCaptionFont, FNotesFont;
    bool FWorkMode = true;
    bool FItemChange = false;
    int FItemIdx = -1, FItemSel = 0;
    bool FMatchCase = false;
    bool FMatchStart = false;
    // The items the list was last filled from.
    unsigned FFilledGeneration = ~0u;
};
