// A drop-down that picks one image out of a set shown in columns in the pop-up; the edit shows the
// selected image. Items come from the drop-down's image list or from the pictures of a folder.
#pragma once

#include "controls/dropdown/AdvDetailDropDown.h"
#include "controls/dropdown/AdvDropDown.h"
#include "controls/dropdown/AdvDropDown_selector.h"
#include "controls/dropdown/AdvPickerItems.h"
#include "platform/ExtCtrls.h"

class TAdvImagePickerDropDown : public TAdvCustomDropDown {
    Q_OBJECT
public:
    explicit TAdvImagePickerDropDown(QWidget* AOwner = nullptr);
    ~TAdvImagePickerDropDown() override;

    TImageItems& Items() { return FItems; }
    void SetItems(const TImageItems& Value) { FItems.Assign(Value); }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    int ImageIndex() const;
    void SetImageIndex(int Value);
    PROPERTY(int, Columns, FColumns)
    PROPERTY(TItemLayout, Layout, FLayout)
    TItemAppearance& ItemAppearance() { return *FItemAppearance; }
    TNotifyEvent OnSelect;
    TOnDrawSelectedItem OnDrawSelectedImage;
    std::function<void(TObject* Sender, TCanvas& Canvas, const TRect& R, int Index)> OnDrawItem;
    TAdvCustomItemSelector* ItemSelector() const { return FItemSelector; }

    void AddImagesFromImageList();
    // AFolder: a folder followed by a file mask. Entries whose picture cannot be read stay as items with
    // no picture; nothing is reported.
    void AddImagesFromFolder(const QString& AFolder, bool SetImageCaption);
    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();

    void SetComponentStyle(TQeltStyle AStyle) override;
    void SetSelectionColorStyle(TSelectionColorStyle Value) override;
    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void UpdateDropDownSize() override;
    void DoHideDropDown(bool Cancelled) override;
    void WheelStepDown() override;
    void WheelStepUp() override;
    void PaintValue(TCanvas& Canvas) override;
    void DropDownKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

private:
    void FillSelector();
    void SelectorItemSelect();
    void DrawSelectedImage(TCanvas& Canvas);
    // Keys before the base handling (Enter on a hot item); true when the key was used.
    bool enterOnHot(int Key);
    void keysAfterBase(int Key, Qt::KeyboardModifiers Shift, bool Used);
    void selectInList(int Target);

    TAdvCustomItemSelector* FItemSelector = nullptr;
    int FColumns = 1;
    TItemLayout FLayout = ilCaptionRight;
    TImageItems FItems;
    int FItemIndex = -1;
    std::unique_ptr<TItemAppearance> FItemAppearance;
    bool FInternalCall = false;
    TTimer FKeyTimer;
    QString FCurSearch;
    int FOldItemIndex = -1;
};
