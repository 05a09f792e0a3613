/*
 * Holds a list of image items and the index of the chosen one, and draws that item's picture
 * centred in the edit, where nothing is typed. Each drop-down copies the items into the pop-up's
 * selector and notes the index held at that moment. A choice in the selector comes back through
 * SelectorItemSelect into SetItemIndex, which stores it, asks for a repaint and fires the events;
 * a cancelled pop-up goes the same way with the noted index.
 */
#include "controls/dropdown/AdvImagePickerDropDown.h"

#include "controls/dropdown/AdvImagePicker_folder.h"
#include "platform/EventGuard.h"
#include "platform/ImageList.h"

#include <QApplication>
#include <QFileInfo>
#include <QScrollBar>
#include <QStyle>

TAdvImagePickerDropDown::TAdvImagePickerDropDown(QWidget* AOwner)
    : TAdvPickerDropDown(AOwner), FItems(this)
{
    setCursor(Qt::ArrowCursor);
    SetEditorEnabled(false);
    createDropDownFormInConstructor();
}

TAdvImagePickerDropDown::~TAdvImagePickerDropDown() = default;

void TAdvImagePickerDropDown::SetItemIndex(int Value)
{
    // Setting the same index again fires no event, and an index past the end is ignored, not
    // clamped: with 3 items, 3 changes nothing.
    if (Value == FItemIndex || Value >= FItems.Count()) return;
    // A negative index is kept as given and means no item.
    FItemIndex = Value;
    update();
    if (OnChange) OnChange(this);
    if (OnSelect) OnSelect(this);
}

int TAdvImagePickerDropDown::ImageIndex() const
{
    return FItemIndex >= 0 && FItemIndex < FItems.Count() ? FItems.GetItem(FItemIndex)->ImageIndex() : -1;
}

// The first item with this image index wins; when none has it the selection is cleared. With image
// indexes 4, 7, 7 the value 7 selects item 1 and 5 selects none.
void TAdvImagePickerDropDown::SetImageIndex(int Value)
{
    for (int i = 0; i < FItems.Count(); ++i)
        if (FItems.GetItem(i)->ImageIndex() == Value) {
            SetItemIndex(i);
            return;
        }
    SetItemIndex(-1);
}

void TAdvImagePickerDropDown::AddImagesFromImageList()
{
    if (!Images()) return;
    for (int i = 0; i < Images()->Count(); ++i) FItems.Add().SetImageIndex(i);
}

void TAdvImagePickerDropDown::AddImagesFromFolder(const QString& AFolder, bool SetImageCaption)
{
    for (const TFolderPicture& p : ReadFolderPictures(AFolder)) {
        TImageItem& item = FItems.Add();
        if (p.Picture.isNull()) continue;
        item.Image().LoadFromImage(p.Picture);
        if (SetImageCaption) item.SetCaptionSilently(p.FileName);
    }
}

void TAdvImagePickerDropDown::CreateDropDownForm()
{
    TAdvCustomDropDown::CreateDropDownForm();
    if (ReplayingConstruction()) return;  // taken in the constructor
    createSelector();
}

void TAdvImagePickerDropDown::FillSelector()
{
    if (!FItemSelector) return;
    // Filled afresh at every drop-down: a picture changed through a kept reference shows too.
    fillList(FColumns, FLayout, FItemIndex,
             [this](TSelectorItems& Items) {
                 for (int i = 0; i < FItems.Count(); ++i) {
                     const TImageItem* d = FItems.GetItem(i);
                     TSelectorItem& s = Items.Add();
                     s.SetCaption(d->Caption());
                     s.SetImage(d->Image());
                     s.SetImageIndex(d->ImageIndex());
                     s.SetHint(d->Hint());
                 }
             },
             [this] { SelectorItemSelect(); });
    FItemSelector->SetShowHint(ShowHint());
}

void TAdvImagePickerDropDown::BeforeDropDown()
{
    TAdvCustomDropDown::BeforeDropDown();
    FillSelector();
    // The selector's drawing is passed on with this control as the sender; with no handler set,
    // one left from an earlier drop-down is removed.
    if (OnDrawItem)
        FItemSelector->OnDrawItem = [this](TObject*, TCanvas& Canvas, const TRect& R, int Index) {
            OnDrawItem(this, Canvas, R, Index);
        };
    else
        FItemSelector->OnDrawItem = nullptr;
    FOldItemIndex = FItemIndex;
}

void TAdvImagePickerDropDown::UpdateDropDownSize() { listDropDownSize(); }

void TAdvImagePickerDropDown::DoHideDropDown(bool Cancelled)
{
    TAdvCustomDropDown::DoHideDropDown(Cancelled);
    // Runs through SetItemIndex, so a choice made while the list was open is undone with OnChange
    // and OnSelect fired once more; an unchanged index fires nothing.
    if (Cancelled && FItemSelector) SetItemIndex(FOldItemIndex);
}

void TAdvImagePickerDropDown::SelectorItemSelect()
{
    SetItemIndex(FItemSelector->ItemIndex());
    if (!FInternalCall) DoHideDropDown(false);
}

void TAdvImagePickerDropDown::PaintValue(TCanvas& Canvas)
{
    TAdvCustomDropDown::PaintValue(Canvas);
    DrawSelectedImage(Canvas);
}

void TAdvImagePickerDropDown::paintEvent(QPaintEvent* e)
{
    TAdvCustomDropDown::paintEvent(e);
    // Once more over the finished edit (its borders included).
    platform::GuardedPaint(this, [&] {
        TCanvas canvas(this);
        DrawSelectedImage(canvas);
    });
}

void TAdvImagePickerDropDown::DrawSelectedImage(TCanvas& Canvas)
{
    const TRect R = GetEditRect();
    // A handler replaces the whole drawing and is called with no item selected too, since the
    // index is tested after it.
    if (OnDrawSelectedImage) {
        OnDrawSelectedImage(this, Canvas, R);
        return;
    }
    if (FItemIndex < 0 || FItemIndex >= FItems.Count()) return;
    const TImageItem* item = FItems.GetItem(FItemIndex);
    // The item's own picture goes before the one from the image list. Half the spare room is left
    // on each side: a picture 16 wide in an edit 100 wide starts at 42, one 32 wide in 20 starts
    // at -6.
    if (!item->Image().Empty()) {
        Canvas.Draw(R.Left + (R.Width() - item->Image().Width()) / 2, R.Top + (R.Height() - item->Image().Height()) / 2,
                    item->Image());
    } else if (Images() && item->ImageIndex() >= 0) {
        Images()->Draw(Canvas, R.Left + (R.Width() - Images()->Width()) / 2,
                       R.Top + (R.Height() - Images()->Height()) / 2, item->ImageIndex());
    }
}

void TAdvImagePickerDropDown::HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Key is passed by reference and the base step may change it, so the pressed key is kept, and
    // the hot item gets its turn before that step.
    const int key = Key;
    const bool used = enterOnHotItem(key);
    QPointer<TAdvImagePickerDropDown> self(this);
    TAdvPickerDropDown::HandleWMKeyDown(Key, Shift);
    // A key whose key-down step freed the control moves nothing more.
    if (!self) return;
    listKeysAfterBase(key, Shift, used, FColumns, OnSelect);
}

void TAdvImagePickerDropDown::WheelStepDown()
{
    TAdvCustomDropDown::WheelStepDown();
    listWheelStep(true);
}

void TAdvImagePickerDropDown::WheelStepUp()
{
    TAdvCustomDropDown::WheelStepUp();
    listWheelStep(false);
}
