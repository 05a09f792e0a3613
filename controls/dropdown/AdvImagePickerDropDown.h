// A drop-down that picks one image out of a set shown in columns in the pop-up; the edit shows the
// selected image. Items come from the drop-down's image list or from the pictures of a folder.
#pragma once

#include "controls/dropdown/AdvPickerDropDown.h"
#include "controls/dropdown/AdvPickerItems.h"

#include <optional>

class TAdvImagePickerDropDown : public TAdvPickerDropDown {
    Q_OBJECT
public:
    explicit TAdvImagePickerDropDown(QWidget* AOwner = nullptr);
    ~TAdvImagePickerDropDown() override;

    TImageItems& Items() { return FItems; }
    void SetItems(const TImageItems& Value) { FItems.Assign(Value); }
    int ItemIndex() const override { return FItemIndex; }
    void SetItemIndex(int Value) override;
    int ItemCount() const override { return FItems.Count(); }
    int ImageIndex() const;
    void SetImageIndex(int Value);
    PROPERTY(int, Columns, FColumns)
    PROPERTY(TItemLayout, Layout, FLayout)
    TNotifyEvent OnSelect;
    TOnDrawSelectedItem OnDrawSelectedImage;
    std::function<void(TObject* Sender, TCanvas& Canvas, const TRect& R, int Index)> OnDrawItem;

    void AddImagesFromImageList();
    // AFolder: a folder followed by a file mask. Entries whose picture cannot be read stay as items with
    // no picture; nothing is reported.
    void AddImagesFromFolder(const QString& AFolder, bool SetImageCaption);
    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void UpdateDropDownSize() override;
    void DoHideDropDown(bool Cancelled) override;
    void WheelStepDown() override;
    void WheelStepUp() override;
    void PaintValue(TCanvas& Canvas) override;
    void HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void FillSelector();
    void SelectorItemSelect();
    void DrawSelectedImage(TCanvas& Canvas);
    void refillSelector() override { FillSelector(); }

    int FColumns = 1;
    TItemLayout FLayout = ilCaptionRight;
    TImageItems FItems;
    int FItemIndex = -1;
    // What the list was last filled from.
    struct FilledFrom {
        unsigned Revision;
        int Count, ImageWidth, ImageHeight;
        bool operator==(const FilledFrom&) const = default;
    };
    std::optional<FilledFrom> FFilledFrom;
};
