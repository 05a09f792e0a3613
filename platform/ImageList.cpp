// Image list: images of one size drawn by number.
#include "platform/ImageList.h"

#include <algorithm>

TImageList::TImageList(int AWidth, int AHeight)
    : FWidth(std::clamp(AWidth, 1, 1024)), FHeight(std::clamp(AHeight, 1, 1024))
{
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
