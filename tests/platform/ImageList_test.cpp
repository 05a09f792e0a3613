// The image list's free notification: the holders that keep their handle are told once when the list goes,
// with the list still whole; a dropped handle is not told.
#include "platform/ImageList.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ImageListFreeNotification, HoldersKeepingTheirHandleAreToldOnceWithTheWholeList)
{
    int told = 0, droppedTold = 0, countSeen = -1;
    const TImageList* seen = nullptr;
    const TImageList* address = nullptr;
    TImageListFreeNotification kept, dropped;
    {
        TImageList list(8, 8);
        TBitmap b;
        b.SetSize(8, 8);
        list.Add(b);
        address = &list;
        kept = list.FreeNotification([&](const TImageList* L) {
            ++told;
            seen = L;
            countSeen = L->Count();
        });
        dropped = list.FreeNotification([&](const TImageList*) { ++droppedTold; });
        dropped.reset();
        EXPECT_EQ(told, 0) << "nothing while the list lives";
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(seen, address);
    EXPECT_EQ(countSeen, 1) << "the list is still whole while its holders are told";
    EXPECT_EQ(droppedTold, 0);
}

TEST(ImageListFreeNotification, AHolderToldFirstMayDropTheNextHoldersHandle)
{
    int secondTold = 0;
    TImageListFreeNotification first, second;
    {
        TImageList list;
        first = list.FreeNotification([&](const TImageList*) { second.reset(); });
        second = list.FreeNotification([&](const TImageList*) { ++secondTold; });
    }
    EXPECT_EQ(secondTold, 0);
}

TEST(ImageListFreeNotification, HandlesOutliveTheirListAndManyHoldersComeAndGo)
{
    auto list = std::make_unique<TImageList>();
    int told = 0;
    TImageListFreeNotification last;
    for (int i = 0; i < 1000; ++i) last = list->FreeNotification([&](const TImageList*) { ++told; });
    list.reset();
    EXPECT_EQ(told, 1) << "only the handle still kept";
    last.reset();  // the list is gone: dropping the handle touches nothing of it
}
