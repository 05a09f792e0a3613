#include "controls/dropdown/AdvPickerItems.h"

TPickerItem::TPickerItem() : FImage(std::make_unique<TBitmap>()) {}

void TPickerItem::SetCaption(const QString& Value)
{
    if (Value == FCaption) return;
    FCaption = Value;
    if (OnChanged) OnChanged();
}

void TPickerItem::SetImageIndex(int Value)
{
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    if (OnChanged) OnChanged();
}

void TPickerItem::assignCommon(const TPickerItem& Source)
{
    SetCaption(Source.FCaption);
    SetImageIndex(Source.FImageIndex);
    FImage->Assign(*Source.FImage);
    FEnabled = Source.FEnabled;
    FHint = Source.FHint;
}
