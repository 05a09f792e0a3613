// The item collections of the detail and image pickers: exact caption lookup, copies, and the change
// count a filled list is compared with.
#include "controls/dropdown/AdvPickerItems.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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
    EXPECT_EQ(changes, 2) << "the Add itself raises none";
    EXPECT_EQ(a.Caption(), "b");
}

TEST(PickerItems, TheRevisionCountsEveryChangeAnnouncedOrNot)
{
    struct Case {
        const char* name;
        std::function<void(TImageItems&)> change;
        int announced;  // OnChange raised
        bool counted;   // the revision moved
    };
    const std::vector<Case> cases = {
        {"caption", [](TImageItems& i) { i.GetItem(0)->SetCaption("new"); }, 1, true},
        {"same caption", [](TImageItems& i) { i.GetItem(0)->SetCaption("a"); }, 0, false},
        {"caption set silently", [](TImageItems& i) { i.GetItem(0)->SetCaptionSilently("quiet"); }, 0, true},
        {"image index", [](TImageItems& i) { i.GetItem(0)->SetImageIndex(5); }, 1, true},
        {"picture", [](TImageItems& i) { i.GetItem(0)->SetImage(TBitmap()); }, 0, true},
        {"picture reached for writing", [](TImageItems& i) { i.GetItem(0)->Image().SetSize(2, 2); }, 0, true},
        {"picture read",
         [](TImageItems& i) {
             const TImageItem* c = i.GetItem(0);
             EXPECT_TRUE(c->Image().Empty());
         },
         0, false},
        {"hint", [](TImageItems& i) { i.GetItem(0)->SetHint("tip"); }, 0, true},
        {"same hint", [](TImageItems& i) { i.GetItem(0)->SetHint("h"); }, 0, false},
        {"item set from another",
         [](TImageItems& i) {
             TImageItem o;
             o.SetCaption("a");
             o.SetHint("other");
             i.SetItem(0, o);
         },
         0, true},
        // Only the Caption and ImageIndex setters raise OnChange; the collection's own changes are counted.
        {"added", [](TImageItems& i) { i.Add(); }, 0, true},
        {"inserted", [](TImageItems& i) { i.Insert(0); }, 0, true},
        {"deleted", [](TImageItems& i) { i.Delete(0); }, 0, true},
        {"cleared", [](TImageItems& i) { i.Clear(); }, 0, true},
        {"assigned",
         [](TImageItems& i) {
             TImageItems o;
             o.Add().SetCaption("x");
             i.Assign(o);
         },
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TImageItems items;
        TImageItem& a = items.Add();
        a.SetCaption("a");
        a.SetHint("h");
        int announced = 0;
        items.OnChange = [&](TObject*) { ++announced; };
        const unsigned revision = items.Revision(), generation = items.Generation();
        c.change(items);
        EXPECT_EQ(announced, c.announced);
        EXPECT_EQ(items.Generation() - generation, unsigned(c.announced));
        EXPECT_EQ(items.Revision() != revision, c.counted);
    }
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
