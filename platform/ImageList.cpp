// Image list: images of one size drawn by number.
#include "platform/ImageList.h"

#include <algorithm>

TImageList::TImageList(int AWidth, int AHeight)
    : FWidth(std::clamp(AWidth, 1, 1024)), FHeight(std::clamp(AHeight, 1, 1024))
{
}

TImageList::~TImageList()
{
    // A holder told first may drop another holder's handle: each one is locked just before it is told.
    const std::vector<std::weak_ptr<TImageListRemoved>> holders = std::move(FHolders);
    for (const auto& h : holders)
        if (const TImageListFreeNotification n = h.lock()) (*n)(this);
}

TImageListFreeNotification TImageList::FreeNotification(TImageListRemoved Removed) const
{
    std::erase_if(FHolders, [](const std::weak_ptr<TImageListRemoved>& h) { return h.expired(); });
    auto n = std::make_shared<TImageListRemoved>(std::move(Removed));
    FHolders.push_back(n);
    return n;
}

void TImageList::SetSize(int AWidth, int AHeight)
{
    FWidth = std::clamp(AWidth, 1, 1024);
    FHeight = std::clamp(AHeight, 1, 1024);
    FImages.clear();
}

int TImageList::Add(const TBitmap& Image)
{
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(Image);
    FImages.push_back(std::move(copy));
    return Count() - 1;
}

void TImageList::Draw(TCanvas& Canvas, int X, int Y, int Index) const
{
    if (Index < 0 || Index >= Count()) return;
    const bool hadClip = Canvas.HasClip();
    const TRect box = Canvas.ClipBox();
    Canvas.IntersectClipRect(TRect{X, Y, X + FWidth, Y + FHeight});
    Canvas.Draw(X, Y, *FImages[static_cast<std::size_t>(Index)]);
    Canvas.ResetClip();
    if (hadClip) Canvas.IntersectClipRect(box);
}
