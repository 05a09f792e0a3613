// The item collections of the detail and image pickers: exact caption lookup, copies, and the change
// count a filled list is compared with.
#include "controls/dropdown/AdvPickerItems.h"

#include <gtest/gtest.h>

namespace {

TEST(PickerItems, IndexOfFindsTheFirstExactCaption)
{
    TDetailItems items;
    EXPECT_EQ(items.IndexOf("x"), -1);
    for (const char* c : {"Apple", "apple", "Apple"}) items.Add().SetCaption(c);
    EXPECT_EQ(items.IndexOf("Apple"), 0);
    EXPECT_EQ(items.IndexOf("apple"), 1);
    EXPECT_EQ(items.IndexOf("APPLE"), -1);
    EXPECT_EQ(items.GetItem(3), nullptr);
    EXPECT_EQ(items.GetItem(-1), nullptr);
}

TEST(PickerItems, ChangesOfCaptionAndImageIndexAreCounted)
{
    TImageItems items;
    int changes = 0;
    items.OnChange = [&](TObject*) { ++changes; };
    TImageItem& a = items.Add();
    const unsigned g = items.Generation();
    a.SetCaption("a");
    a.SetCaption("a");  // unchanged: not counted
    a.SetImageIndex(4);
    a.SetCaptionSilently("b");
    EXPECT_EQ(items.Generation(), g + 2);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(a.Caption(), "b");
}

TEST(PickerItems, AssignCopiesEveryField)
{
    TDetailItems from;
    TDetailItem& d = from.Add();
    d.SetCaption("c");
    d.SetImageIndex(2);
    d.SetNotes("n");
    d.SetTag(7);
    d.Image().SetSize(3, 2);
    TDetailItems to;
    to.Add().SetCaption("old");
    to.Assign(from);
    ASSERT_EQ(to.Count(), 1);
    const TDetailItem* c = to.GetItem(0);
    EXPECT_EQ(c->Caption(), "c");
    EXPECT_EQ(c->ImageIndex(), 2);
    EXPECT_EQ(c->Notes(), "n");
    EXPECT_EQ(c->Tag(), 7);
    EXPECT_EQ(c->Image().Width(), 3);
    const unsigned g = to.Generation();
    to.GetItem(0)->SetCaption("changed");  // the copy still reports to its own collection
    EXPECT_GT(to.Generation(), g);
}

}  // namespace
