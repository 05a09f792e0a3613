/*
 * Stores what a drop-down item shows and reports each effective change through one of two
 * callbacks: announced for caption and image index, silent for the rest.
 */
#include "controls/dropdown/AdvPickerItems.h"

TPickerItem::TPickerItem() : FImage(std::make_unique<TBitmap>()) {}

void TPickerItem::SetCaption(const QString& Value)
{
    if (Value == FCaption) return;
    FCaption = Value;
    if (OnChanged) OnChanged();
}

void TPickerItem::SetCaptionSilently(const QString& Value) { storeSilently(FCaption, Value); }

void TPickerItem::SetImageIndex(int Value)
{
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    if (OnChanged) OnChanged();
}

TBitmap& TPickerItem::Image()
{
    changedSilently();
    return *FImage;
}

void TPickerItem::SetImage(const TBitmap& Value)
{
    FImage->Assign(Value);
    changedSilently();
}

// Goes through the setters, so the target's callbacks fire for what differs; the enabled state is
// copied without any.
void TPickerItem::assignCommon(const TPickerItem& Source)
{
    SetCaption(Source.FCaption);
    SetImageIndex(Source.FImageIndex);
    SetImage(*Source.FImage);
    FEnabled = Source.FEnabled;
    SetHint(Source.FHint);
}
