// The item collections of the detail and image pickers: exact caption lookup, copies, and the change
// count a filled list is compared with.
#include "controls/dropdown/AdvPickerItems.h"

#include "controls/dropdown/AdvDetailDropDown.h"
#include "controls/dropdown/AdvImagePickerDropDown.h"
#include "platform/ClassErrors.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

TEST(PickerItems, IndexOfFindsTheFirstExactCaption)
{
    TDetailItems items;
    EXPECT_EQ(items.IndexOf("x"), -1);
    // The same caption may stand in the list twice. The search compares case and returns the
    // lowest index, so "Apple" is found at 0 although index 2 matches too, "apple" at 1, and
    // "APPLE" gives -1, as the empty list did.
    for (const char* c : {"Apple", "apple", "Apple"}) items.Add().SetCaption(c);
    EXPECT_EQ(items.IndexOf("Apple"), 0);
    EXPECT_EQ(items.IndexOf("apple"), 1);
    EXPECT_EQ(items.IndexOf("APPLE"), -1);
}

// The collections of the detail and image items behave as the class library's: an index outside raises the
// list index error and changes nothing, the owner is the one given, and OnChange names the collection.
template <class Items>
void checkCollectionSemantics()
{
    // Declared before the collection so that it is destroyed after it; the collection refers to
    // its owner for its whole life.
    QObject owner;
    Items items(&owner);
    EXPECT_EQ(items.GetOwner(), &owner);
    EXPECT_EQ(Items().GetOwner(), nullptr);
    items.Add().SetCaption("a");
    items.Add().SetCaption("b");
    // The lambdas hold the collection by reference and run only in the loop below, each on the
    // same two items "a" and "b". The indexes lie just past either end: 2 and -1 for access and
    // deletion, 3 and -1 for insertion.
    const std::vector<std::pair<const char*, std::function<void()>>> bad = {
        {"GetItem 2", [&] { items.GetItem(2); }},
        {"GetItem -1", [&] { items.GetItem(-1); }},
        {"SetItem 2", [&] { items.SetItem(2, *items.GetItem(0)); }},
        {"Insert 3", [&] { items.Insert(3); }},
        {"Insert -1", [&] { items.Insert(-1); }},
        {"Delete 2", [&] { items.Delete(2); }},
        {"Delete -1", [&] { items.Delete(-1); }},
    };
    for (const auto& [name, call] : bad) {
        SCOPED_TRACE(name);
        EXPECT_THROW(call(), platform::EListError);
        // A wrong count ends this check here, because the next two lines read items 0 and 1 and
        // need both to exist.
        ASSERT_EQ(items.Count(), 2);
        EXPECT_EQ(items.GetItem(0)->Caption(), "a");
        EXPECT_EQ(items.GetItem(1)->Caption(), "b");
    }
    // Insertion accepts 0 to Count, one more than the other calls: with two items, index 2
    // appends, while GetItem(2) raises the error above.
    EXPECT_EQ(items.Insert(2).Caption(), "") << "Count itself is a place to insert at";
    // Takes the appended item out again, so the list is back to "a" and "b" before the handler is
    // set.
    items.Delete(2);
    TObject* sender = nullptr;
    int changes = 0;
    // Set only after the list is filled, so the count covers nothing but the one caption change
    // that follows.
    items.OnChange = [&](TObject* Sender) {
        sender = Sender;
        ++changes;
    };
    items.GetItem(1)->SetCaption("c");
    EXPECT_EQ(changes, 1);
    // The event comes from a setter of the item, yet its sender is the collection that holds the
    // item.
    EXPECT_EQ(sender, &items);
}

TEST(PickerItems, DetailItemsAreTheClassLibrarysCollection) { checkCollectionSemantics<TDetailItems>(); }
TEST(PickerItems, ImageItemsAreTheClassLibrarysCollection) { checkCollectionSemantics<TImageItems>(); }

TEST(PickerItems, TheDropDownsOwnTheirItemsAndItemLook)
{
    TAdvDetailDropDown d;
    EXPECT_EQ(d.Items().GetOwner(), &d);
    EXPECT_EQ(d.ItemAppearance().Owner(), &d);
    TAdvImagePickerDropDown i;
    EXPECT_EQ(i.Items().GetOwner(), &i);
}

// What the items do not give: no hint on a detail or image item, no property for a detail item's tag.
template <class Item>
constexpr bool hasHint = requires(Item& i) { i.SetHint(QString()); } || requires(const Item& i) { i.Hint(); };
// A requires expression yields false for a call that does not compile, so an absent member can be
// tested without breaking the build. Either the setter or the getter alone makes the value true;
// the negated assertions below therefore demand that both are absent.
template <class Item>
constexpr bool hasTag = requires(Item& i) { i.SetTag(1); } || requires(const Item& i) { i.Tag(); };

TEST(PickerItems, NoHintOnDetailOrImageItemsAndNoTagProperty)
{
    static_assert(!hasHint<TDetailItem>, "a detail item has no hint");
    static_assert(!hasHint<TImageItem>, "an image item's hint has no property");
    static_assert(!hasTag<TDetailItem>, "a detail item's tag has no property");
    TDetailItems items;
    items.Add().SetNotes("n");
    EXPECT_EQ(items.GetItem(0)->Notes(), "n");
}

TEST(PickerItems, ChangesOfCaptionAndImageIndexAreCounted)
{
    TImageItems items;
    int changes = 0;
    items.OnChange = [&](TObject*) { ++changes; };
    TImageItem& a = items.Add();
    // Read after the Add, so the expected difference holds the setters alone: the first caption
    // and the image index give 2, while the repeated caption and the silent one give 0.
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
    // Each change gets a new list whose single item has the caption "a". That makes index 0 valid
    // in every row and lets "same caption" set the value already there. A new row must state both
    // results, since a change can move the revision without raising OnChange.
    const std::vector<Case> cases = {
        {"caption", [](TImageItems& i) { i.GetItem(0)->SetCaption("new"); }, 1, true},
        {"same caption", [](TImageItems& i) { i.GetItem(0)->SetCaption("a"); }, 0, false},
        {"caption set silently", [](TImageItems& i) { i.GetItem(0)->SetCaptionSilently("quiet"); }, 0, true},
        {"image index", [](TImageItems& i) { i.GetItem(0)->SetImageIndex(5); }, 1, true},
        {"picture", [](TImageItems& i) { i.GetItem(0)->SetImage(TBitmap()); }, 0, true},
        {"picture reached for writing", [](TImageItems& i) { i.GetItem(0)->Image().SetSize(2, 2); }, 0, true},
        {"picture read",
         [](TImageItems& i) {
             // The pointer to const selects the reading form of Image(). Through a plain pointer
             // the writing form would be called, which moves the revision, as the row before
             // shows.
             const TImageItem* c = i.GetItem(0);
             EXPECT_TRUE(c->Image().Empty());
         },
         0, false},
        {"item set from another",
         [](TImageItems& i) {
             TImageItem o;
             // The same caption as the item it replaces. SetItem raises no OnChange here, but the
             // revision must move.
             o.SetCaption("a");
             o.Image().SetSize(2, 2);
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
        int announced = 0;
        // The handler and both counters start after the item is added and named, so the set-up
        // does not enter the results.
        items.OnChange = [&](TObject*) { ++announced; };
        const unsigned revision = items.Revision(), generation = items.Generation();
        c.change(items);
        EXPECT_EQ(announced, c.announced);
        // The generation moves exactly once for each OnChange. A silent caption, for example,
        // leaves this difference at 0 while the revision still moves.
        EXPECT_EQ(items.Generation() - generation, unsigned(c.announced));
        // Only whether the revision moved is compared, not by how much, so a change made in
        // several steps may count more than once.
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
    d.Image().SetSize(3, 2);
    TDetailItems to;
    // An item already in the target must be replaced, not kept: the count after Assign is 1, not
    // 2.
    to.Add().SetCaption("old");
    to.Assign(from);
    ASSERT_EQ(to.Count(), 1);
    // Read through a pointer to const, so that looking at the picture does not count as reaching
    // it for writing.
    const TDetailItem* c = to.GetItem(0);
    EXPECT_EQ(c->Caption(), "c");
    EXPECT_EQ(c->ImageIndex(), 2);
    EXPECT_EQ(c->Notes(), "n");
    EXPECT_EQ(c->Image().Width(), 3);
    const unsigned g = to.Generation();
    to.GetItem(0)->SetCaption("changed");  // the copy still reports to its own collection
    EXPECT_GT(to.Generation(), g);
}

}  // namespace
