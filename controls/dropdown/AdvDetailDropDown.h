// A drop-down that picks one item out of a list whose rows carry an image, a caption and notes; typed
// text is completed with the first caption that starts with it, and keys move through the list whether
// it is open or not.
#pragma once

#include "controls/dropdown/AdvPickerDropDown.h"
#include "controls/dropdown/AdvPickerItems.h"

class TAdvDetailDropDown : public TAdvPickerDropDown {
    Q_OBJECT
public:
    explicit TAdvDetailDropDown(QWidget* AOwner = nullptr);
    ~TAdvDetailDropDown() override;

    TDetailItems& Items() { return FItems; }
    void SetItems(const TDetailItems& Value) { FItems.Assign(Value); }
    int ItemIndex() const override { return FItemIndex; }
    void SetItemIndex(int Value) override;
    int ItemCount() const override { return FItems.Count(); }
    PROPERTY(TItemLayout, Layout, FLayout)
    PROPERTY(int, ItemHeight, FItemHeight)
    const TFont& CaptionFont() const { return FCaptionFont; }
    void SetCaptionFont(const TFont& Value) { FCaptionFont.Assign(Value); }
    const TFont& NotesFont() const { return FNotesFont; }
    void SetNotesFont(const TFont& Value) { FNotesFont.Assign(Value); }
    PROPERTY(bool, MatchCase, FMatchCase)
    PROPERTY(bool, MatchStart, FMatchStart)
    TNotifyEvent OnSelect;
    TOnDrawSelectedItem OnDrawSelectedImage;
    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void DoShowDropDown() override;
    void UpdateDropDownSize() override;
    void DoHideDropDown(bool Cancelled) override;
    void DropDownResized() override;
    void WheelStepDown() override;
    void WheelStepUp() override;
    // The list keys of the open and of the closed pop-up, before the base handling.
    void HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    // The closed list moves its selection before the key-down step.
    void ClosedListKeys(int Key, Qt::KeyboardModifiers Shift) override;
    void HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    // After the base step, the item the last change step completed becomes the selected one.
    void HandleKeyUp(int& Key, Qt::KeyboardModifiers Shift) override;
    void HandleChange() override;
    // A text the program writes is not completed (only typed text is).
    void SetText(const QString& Value) override;

private:
    void FillSelector();
    void SelectorItemSelect();
    void DrawDetailItem(TCanvas& Canvas, const TRect& R, int Index);
    void GetDetailItemSize(TSize& Size);
    void refillSelector() override { FillSelector(); }

    TItemLayout FLayout = ilCaptionRight;
    TDetailItems FItems;
    int FItemIndex = -1;
    int FItemHeight = 22;
    TFont FCaptionFont, FNotesFont;
    bool FWorkMode = true;
    bool FWritingText = false;
    bool FItemChange = false;
    int FItemIdx = -1, FItemSel = 0;
    bool FMatchCase = false;
    bool FMatchStart = false;
    // The items the list was last filled from.
};
