#include "controls/dropdown/AdvImagePickerDropDown.h"

#include "controls/dropdown/AdvImagePicker_folder.h"
#include "platform/EventGuard.h"
#include "platform/ImageList.h"

#include <QApplication>
#include <QFileInfo>
#include <QScrollBar>
#include <QStyle>

TAdvImagePickerDropDown::TAdvImagePickerDropDown(QWidget* AOwner)
    : TAdvPickerDropDown(AOwner)
{
    setCursor(Qt::ArrowCursor);
    SetEditorEnabled(false);
    SetComponentStyle(GetComponentStyle());
    DropDownForm();
}

TAdvImagePickerDropDown::~TAdvImagePickerDropDown() = default;

void TAdvImagePickerDropDown::SetItemIndex(int Value)
{
    if (Value == FItemIndex || Value >= FItems.Count()) return;
    FItemIndex = Value < 0 ? -1 : Value;
    update();
    if (OnChange) OnChange(this);
    if (OnSelect) OnSelect(this);
}

int TAdvImagePickerDropDown::ImageIndex() const
{
    const TImageItem* i = FItems.GetItem(FItemIndex);
    return i ? i->ImageIndex() : -1;
}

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
    createSelector();
}

void TAdvImagePickerDropDown::FillSelector()
{
    if (!FItemSelector) return;
    FItemSelector->OnItemSelect = nullptr;
    FItemSelector->SetColumns(FColumns);
    FItemSelector->SetImages(Images());
    FItemSelector->SetItemLayout(FLayout);
    FItemSelector->SetColor(DropDownColor());
    FItemSelector->ItemAppearance().Assign(*FItemAppearance);
    FItemSelector->Items().BeginUpdate();
    FItemSelector->Items().Clear();
    for (int i = 0; i < FItems.Count(); ++i) {
        const TImageItem* d = FItems.GetItem(i);
        TSelectorItem& s = FItemSelector->Items().Add();
        s.SetCaption(d->Caption());
        s.SetImage(d->Image());
        s.SetImageIndex(d->ImageIndex());
        s.SetHint(d->Hint());
    }
    FItemSelector->Items().EndUpdate();
    FItemSelector->UpdateSelectorPanel();
    FItemSelector->SetItemIndex(FItemIndex);
    FItemSelector->OnItemSelect = [this](TObject*) { SelectorItemSelect(); };
}

void TAdvImagePickerDropDown::BeforeDropDown()
{
    TAdvCustomDropDown::BeforeDropDown();
    FillSelector();
    if (OnDrawItem)
        FItemSelector->OnDrawItem = [this](TObject*, TCanvas& Canvas, const TRect& R, int Index) {
            OnDrawItem(this, Canvas, R, Index);
        };
    else
        FItemSelector->OnDrawItem = nullptr;
    FOldItemIndex = FItemIndex;
}

void TAdvImagePickerDropDown::UpdateDropDownSize()
{
    if (!FItemSelector) {
        TAdvCustomDropDown::UpdateDropDownSize();
        return;
    }
    TSize panel;
    FItemSelector->GetPanelSize(panel);
    if (DropDownWidth() < 1) FItemSelector->resize(panel.cx, FItemSelector->height());
    if (DropDownHeight() < 1) FItemSelector->resize(FItemSelector->width(), panel.cy);
    TAdvCustomDropDown::UpdateDropDownSize();
    if (FItemSelector->verticalScrollBar()->isVisible() && ExistingDropDownForm())
        ExistingDropDownForm()->resize(ExistingDropDownForm()->width() +
                                           QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                                       ExistingDropDownForm()->height());
}

void TAdvImagePickerDropDown::DoHideDropDown(bool Cancelled)
{
    TAdvCustomDropDown::DoHideDropDown(Cancelled);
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

void TAdvImagePickerDropDown::DrawSelectedImage(TCanvas& Canvas)
{
    const TRect R = GetEditRect();
    if (OnDrawSelectedImage) {
        OnDrawSelectedImage(this, Canvas, R);
        return;
    }
    const TImageItem* item = FItems.GetItem(FItemIndex);
    if (!item) return;
    if (!item->Image().Empty()) {
        Canvas.Draw(R.Left + (R.Width() - item->Image().Width()) / 2, R.Top + (R.Height() - item->Image().Height()) / 2,
                    item->Image());
    } else if (Images() && item->ImageIndex() >= 0) {
        Images()->Draw(Canvas, R.Left + (R.Width() - Images()->Width()) / 2,
                       R.Top + (R.Height() - Images()->Height()) / 2, item->ImageIndex());
    }
}

bool TAdvImagePickerDropDown::enterOnHot(int Key)
{
    if (!isEnabled() || !DroppedDown() || !FItemSelector || (Key != Qt::Key_Return && Key != Qt::Key_Enter)) return false;
    const int hot = FItemSelector->ItemHot();
    if (hot < 0) return false;
    FItemSelector->SetItemIndex(hot);
    return true;
}

void TAdvImagePickerDropDown::keysAfterBase(int Key, Qt::KeyboardModifiers Shift, bool Used)
{
    if (!isEnabled() || (Shift & Qt::AltModifier)) return;
    const bool open = DroppedDown() && FItemSelector;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!Used && OnSelect) OnSelect(this);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (!FItemSelector) return;
        if (FItemSelector->Items().Count() != FItems.Count()) FillSelector();
        const int n = FItemSelector->GetVisibleItemCount();
        if (n < 1) return;
        const int cur = FItemSelector->ItemIndex();
        const int last = FItemSelector->Items().Count() - 1;
        selectInList(Key == Qt::Key_PageUp ? std::max(0, cur - n) : std::min(last, cur + n));
        return;
    }
    case Qt::Key_End:
        if (open) internally([&] { FItemSelector->SelectLast(); });
        else SelectLast();
        return;
    case Qt::Key_Home:
        if (open) internally([&] { FItemSelector->SelectFirst(); });
        else SelectFirst();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (open && !EditorEnabled())
            internally([&] { Key == Qt::Key_Left ? FItemSelector->SelectPrevious() : FItemSelector->SelectNext(); });
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!open) {
            Key == Qt::Key_Up ? SelectPrevious() : SelectNext();
            return;
        }
        const int cur = FItemSelector->ItemIndex();
        const int target = cur < 0 ? 0 : cur + (Key == Qt::Key_Up ? -FColumns : FColumns);
        if (target >= 0) selectInList(target);
        return;
    }
    default:
        break;
    }
    typeAhead(Key, Shift);
}

void TAdvImagePickerDropDown::DropDownKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // The base hands the key to the edit's key-down step, which moves through the list.
    const int key = Key;
    TAdvCustomDropDown::DropDownKeyDown(Key, Shift);
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right) Key = 0;
}

void TAdvImagePickerDropDown::HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    const bool used = enterOnHot(key);
    TAdvCustomDropDown::HandleKeyDown(Key, Shift);
    keysAfterBase(key, Shift, used);
}

void TAdvImagePickerDropDown::WheelStepDown()
{
    TAdvCustomDropDown::WheelStepDown();
    if (!isEnabled() || isReadOnly() || !FItemSelector) return;
    if (DroppedDown()) FItemSelector->HotNext();
    else internally([&] { FItemSelector->SelectNext(); });
}

void TAdvImagePickerDropDown::WheelStepUp()
{
    TAdvCustomDropDown::WheelStepUp();
    if (!isEnabled() || isReadOnly() || !FItemSelector) return;
    if (DroppedDown()) FItemSelector->HotPrevious();
    else internally([&] { FItemSelector->SelectPrevious(); });
}
