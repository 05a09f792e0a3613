// A list of images of one size drawn by number, as the class library's image list offers it.
#pragma once

#include "platform/Graphics.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TImageList;

// What a holder of an image list is told when the list is destroyed (the list is still whole during the call).
// The holder keeps the handle: dropping it (or letting it go with the holder) ends the notification.
using TImageListRemoved = std::function<void(const TImageList* List)>;
using TImageListFreeNotification = std::shared_ptr<TImageListRemoved>;

class TImageList {
public:
    explicit TImageList(int AWidth = 16, int AHeight = 16);
    TImageList(const TImageList&) = delete;
    TImageList& operator=(const TImageList&) = delete;
    // The images move; the holders stay with the list they hold (the moved-from one tells them when it goes).
    TImageList(TImageList&& Other) noexcept
        : FWidth(Other.FWidth), FHeight(Other.FHeight), FImages(std::move(Other.FImages))
    {
    }
    TImageList& operator=(TImageList&& Other) noexcept
    {
        FWidth = Other.FWidth;
        FHeight = Other.FHeight;
        FImages = std::move(Other.FImages);
        return *this;
    }
    // Tells every holder whose handle is still kept.
    ~TImageList();
    // Registers Removed for the list's destruction; the returned handle keeps it registered.
    [[nodiscard]] TImageListFreeNotification FreeNotification(TImageListRemoved Removed) const;
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return static_cast<int>(FImages.size()); }
    // A new size empties the list; sizes are kept within 1 .. 1024.
    void SetSize(int AWidth, int AHeight);
    // Adds a copy of Image (drawn with its own transparency) and answers its number.
    int Add(const TBitmap& Image);
    void Clear() { FImages.clear(); }
    // Image Index as added, or nullptr for a number outside the list.
    const TBitmap* Image(int Index) const
    {
        return Index >= 0 && Index < Count() ? FImages[static_cast<std::size_t>(Index)].get() : nullptr;
    }
    // Image Index with its top-left corner at (X, Y), cut to the list's size; a number outside the list
    // draws nothing. Not Enabled, it is drawn greyed, as a disabled control shows it.
    void Draw(TCanvas& Canvas, int X, int Y, int Index, bool Enabled = true) const;

private:
    void drawDisabled(TCanvas& Canvas, int X, int Y, const TBitmap& Image) const;
    int FWidth;
    int FHeight;
    std::vector<std::unique_ptr<TBitmap>> FImages;
    mutable std::vector<std::weak_ptr<TImageListRemoved>> FHolders;
};
