// Filter settings: the condition collection (Add, Insert, ColumnFilter, removal), the class-checked
// Assign of a condition, and the filter drop-down look with its glyph notification.
#include "controls/grid_data/AdvGrid_filtersettings.h"
#include "controls/grid/FakeGridOwner.h"

#include "platform/ClassErrors.h"
#include "platform/ClassErrors_grid.h"

#include <gtest/gtest.h>

namespace {

// Joins all eight properties into one string, so a single comparison before and after a call shows
// whether any of them changed. Keep markers such as %3 out of the test texts: each arg() call
// fills the lowest-numbered marker left in the whole string, including text inserted by an earlier
// call.
QString conditionText(const TFilterData& d)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(d.Column())
        .arg(d.Condition())
        .arg(d.CaseSensitive())
        .arg(d.Data())
        .arg(d.Prefix())
        .arg(d.Suffix())
        .arg(d.Operation())
        .arg(d.Method());
}

// Each value here differs from what the constructor gives: column 3 instead of 0, foXOR instead of
// foSHORT, fmLiteral instead of fmExpression. A property that a copy leaves out therefore shows up
// as its default. Keep that difference when changing a value, or the copy tests stop proving
// anything.
void fillNonDefault(TFilterData& d)
{
    d.SetColumn(3);
    d.SetCondition(">5");
    d.SetCaseSensitive(false);
    d.SetData(fcStripHTML);
    d.SetPrefix("$");
    d.SetSuffix(" kg");
    d.SetOperation(foXOR);
    d.SetMethod(fmLiteral);
}

// ---- TFilterData ----

TEST(TFilterDataTest, ConstructorDefaults)
{
    TFilterData d;
    EXPECT_EQ(d.Column(), 0);
    EXPECT_EQ(d.Condition(), "");
    EXPECT_TRUE(d.CaseSensitive());
    EXPECT_EQ(d.Suffix(), "");
    EXPECT_EQ(d.Prefix(), "");
    EXPECT_EQ(d.Operation(), foSHORT);
    EXPECT_EQ(d.Data(), fcVirtual);
    EXPECT_EQ(d.Method(), fmExpression);
    EXPECT_EQ(d.Collection(), nullptr);
    EXPECT_EQ(d.Index(), -1);
}

// The target starts with the constructor's defaults, so fmExpression at the end means that the
// source's fmLiteral was left behind, while the other seven values came across.
TEST(TFilterDataTest, AssignCopiesAllButMethod)
{
    TFilterData src;
    fillNonDefault(src);
    TFilterData dst;
    // The cast sends the call through the TObject signature, where the class of the source is
    // known only at run time.
    dst.Assign(static_cast<const TObject*>(&src));
    EXPECT_EQ(dst.Column(), 3);
    EXPECT_EQ(dst.Condition(), ">5");
    EXPECT_FALSE(dst.CaseSensitive());
    EXPECT_EQ(dst.Data(), fcStripHTML);
    EXPECT_EQ(dst.Prefix(), "$");
    EXPECT_EQ(dst.Suffix(), " kg");
    EXPECT_EQ(dst.Operation(), foXOR);
    EXPECT_EQ(dst.Method(), fmExpression);
}

TEST(TFilterDataTest, AssignFromAnotherClassRaisesInvalidCastAndChangesNothing)
{
    TFilterData dst;
    // Starting from non-default values makes a reset to defaults visible as well as a partial
    // copy.
    fillNonDefault(dst);
    const QString before = conditionText(dst);
    TFilterDropDown other;
    EXPECT_THROW(dst.Assign(static_cast<const TObject*>(&other)), platform::EInvalidCast);
    EXPECT_EQ(conditionText(dst), before);
    // Null is not treated as a wrong class: the call returns quietly and the condition stays as it
    // was.
    EXPECT_NO_THROW(dst.Assign(static_cast<const TObject*>(nullptr)));
    EXPECT_EQ(conditionText(dst), before);
}

// ---- TFilter ----

TEST(TFilterTest, EmptyAtCreation)
{
    FakeGridOwner g;
    TFilter f(&g);
    EXPECT_EQ(f.Count(), 0);
    EXPECT_EQ(f.Owner(), &g);
    EXPECT_FALSE(f.HasFilter(0));
}

TEST(TFilterTest, AddGivesNoneForTheFirstConditionAndAndForTheOthers)
{
    TFilter f;
    TFilterData* first = f.Add();
    TFilterData* second = f.Add();
    TFilterData* third = f.Add();
    EXPECT_EQ(first->Operation(), foNONE);
    EXPECT_EQ(second->Operation(), foAND);
    EXPECT_EQ(third->Operation(), foAND);
    EXPECT_EQ(f.Count(), 3);
    EXPECT_EQ(first->Collection(), &f);
    // Indexes count from 0, so the third condition has index 2.
    EXPECT_EQ(third->Index(), 2);
}

TEST(TFilterTest, InsertAppendsWhateverTheIndexAndKeepsShortOperation)
{
    TFilter f;
    TFilterData* a = f.Add();
    // Index 0 would put the new condition before a if it were followed; b lands at index 1
    // instead. Unlike Add, Insert leaves the operation at the constructor's foSHORT, and an index
    // past the end, such as 5 on an empty collection, raises nothing.
    TFilterData* b = f.Insert(0);
    EXPECT_EQ(f.Items(0), a);
    EXPECT_EQ(f.Items(1), b);
    EXPECT_EQ(b->Operation(), foSHORT);
    // Even on an empty collection the operation stays foSHORT.
    TFilter g;
    EXPECT_EQ(g.Insert(5)->Operation(), foSHORT);
}

TEST(TFilterTest, ColumnFilterFindsOrCreatesOneConditionPerColumn)
{
    TFilter f;
    // The lookup misses on the empty collection, so a condition is created with the same
    // operations as Add gives: foNONE for the first, foAND for the next.
    TFilterData* c5 = f.ColumnFilter(5);
    EXPECT_EQ(c5->Column(), 5);
    EXPECT_EQ(c5->Operation(), foNONE);
    // Comparing pointers, together with the count of 1, shows that the existing condition is
    // returned rather than an equal new one.
    EXPECT_EQ(f.ColumnFilter(5), c5);
    EXPECT_EQ(f.Count(), 1);
    TFilterData* c2 = f.ColumnFilter(2);
    EXPECT_EQ(c2->Operation(), foAND);
    EXPECT_EQ(f.Count(), 2);
    EXPECT_TRUE(f.HasFilter(2));
    EXPECT_TRUE(f.HasFilter(5));
    EXPECT_FALSE(f.HasFilter(3));
}

TEST(TFilterTest, ColumnsBeyondSixteenBitsKeepTheirOwnCondition)
{
    TFilter f;
    TFilterData* wide = f.ColumnFilter(40000);
    EXPECT_EQ(wide->Column(), 40000);
    EXPECT_EQ(f.ColumnFilter(40000), wide);
    // 40000 does not fit a signed 16-bit number and would wrap to 40000 - 65536 = -25536. A column
    // cut to 16 bits would be found under that value.
    EXPECT_FALSE(f.HasFilter(40000 - 65536));
}

TEST(TFilterTest, RemoveColumnFilterDeletesEveryConditionOfTheColumnAndRepaintsItsHeader)
{
    FakeGridOwner g;
    TFilter f(&g);
    // Column 1 stands first, in the middle and last, so the removal has to cope with items moving
    // down while it deletes.
    for (int col : {1, 4, 1, 2, 1}) {
        TFilterData* d = f.Add();
        d->SetColumn(col);
        // Count already includes the new item, so the conditions are numbered "1" to "5" in order
        // of creation. Removing column 1 takes out "1", "3" and "5" and leaves "2" and "4" in
        // their old order.
        d->SetCondition(QString::number(f.Count()));
    }
    f.RemoveColumnFilter(1);
    ASSERT_EQ(f.Count(), 2);
    EXPECT_EQ(f.Items(0)->Condition(), "2");
    EXPECT_EQ(f.Items(1)->Condition(), "4");
    EXPECT_FALSE(f.HasFilter(1));
    // Three conditions were removed but the header cell, in row 0, is repainted once. Taking the
    // log also empties it, so each later check sees only the calls made since.
    EXPECT_EQ(g.take(), QStringList{"RepaintCell(1,0)"});

    // A column without conditions still gets its header repainted; a negative one is no cell.
    f.RemoveColumnFilter(3);
    EXPECT_EQ(f.Count(), 2);
    EXPECT_EQ(g.take(), QStringList{"RepaintCell(3,0)"});
    f.RemoveColumnFilter(-1);
    EXPECT_TRUE(g.take().isEmpty());
}

TEST(TFilterTest, IndexesOutsideTheCollectionRaiseListErrors)
{
    TFilter f;
    f.Add();
    // With one condition, 0 is the only valid index. Reading, deleting and writing all reject
    // others, and the failed calls leave the count at 1.
    EXPECT_THROW(f.Items(1), platform::EListError);
    EXPECT_THROW(f.Items(-1), platform::EListError);
    EXPECT_THROW(f.Delete(1), platform::EListError);
    TFilterData d;
    EXPECT_THROW(f.SetItem(2, d), platform::EListError);
    EXPECT_EQ(f.Count(), 1);
    f.Delete(0);
    EXPECT_EQ(f.Count(), 0);
}

TEST(TFilterTest, SetItemCopiesIntoTheExistingItem)
{
    TFilter f;
    TFilterData* item = f.Add();
    TFilterData src;
    fillNonDefault(src);
    f.SetItem(0, src);
    // The item keeps its identity, so pointers held by callers stay valid; only its values change.
    // Method stays at fmExpression, as it does with the condition's own Assign.
    EXPECT_EQ(f.Items(0), item);
    EXPECT_EQ(item->Condition(), ">5");
    EXPECT_EQ(item->Method(), fmExpression);
}

TEST(TFilterTest, AssignCopiesTheConditionsButNotTheirMethod)
{
    TFilter src;
    TFilterData* a = src.Add();
    // This overwrites the foNONE that Add gave the first condition, so foXOR in the copy must come
    // from the source and not from the target's own Add.
    fillNonDefault(*a);
    src.Add()->SetColumn(7);

    TFilter dst;
    // Column 99 exists only in the target, which lets the test see that Assign replaces the old
    // conditions instead of appending to them.
    dst.Add()->SetColumn(99);
    dst.Assign(static_cast<const TObject*>(&src));
    ASSERT_EQ(dst.Count(), 2);
    EXPECT_NE(dst.Items(0), src.Items(0));
    EXPECT_EQ(dst.Items(0)->Collection(), &dst);
    EXPECT_EQ(dst.Items(0)->Condition(), ">5");
    EXPECT_EQ(dst.Items(0)->Operation(), foXOR);
    EXPECT_EQ(dst.Items(0)->Method(), fmExpression);
    EXPECT_EQ(dst.Items(1)->Column(), 7);
    EXPECT_EQ(dst.Items(1)->Operation(), foAND);
    EXPECT_FALSE(dst.HasFilter(99));

    // The copies are independent of the source.
    src.Items(1)->SetColumn(8);
    EXPECT_EQ(dst.Items(1)->Column(), 7);
}

TEST(TFilterTest, AssignIgnoresOtherSources)
{
    TFilter dst;
    dst.Add()->SetColumn(4);
    TFilterData item;
    // Unlike a single condition, the collection does not raise on a source of another class. It
    // must also not clear itself before it has checked the source, or column 4 would be lost.
    dst.Assign(static_cast<const TObject*>(&item));
    dst.Assign(static_cast<const TObject*>(nullptr));
    ASSERT_EQ(dst.Count(), 1);
    EXPECT_EQ(dst.Items(0)->Column(), 4);
}

// ---- TFilterDropDown ----

TEST(TFilterDropDownTest, ConstructorDefaults)
{
    TFilterDropDown d;
    EXPECT_FALSE(d.AutoSize());
    EXPECT_EQ(d.Height(), 150);
    EXPECT_EQ(d.Width(), 150);
    EXPECT_EQ(d.Color(), clWindow);
    EXPECT_TRUE(d.Font() == TFont());
    EXPECT_TRUE(d.Glyph().Empty());
    EXPECT_TRUE(d.GlyphActive().Empty());
    EXPECT_FALSE(d.ColumnWidth());
    EXPECT_FALSE(static_cast<bool>(d.OnChange));
}

TEST(TFilterDropDownTest, GlyphWritersCopyAndNotify)
{
    TFilterDropDown d;
    std::vector<TObject*> senders;
    // The handler holds a reference to the list, so the list must exist for as long as a writer
    // may call it.
    d.OnChange = [&](TObject* s) { senders.push_back(s); };
    Glyph g1(5, 5, clRed);
    d.SetGlyph(g1.b);
    Glyph g2(7, 3, clBlue);
    d.SetGlyphActive(g2.b);
    EXPECT_EQ(senders, (std::vector<TObject*>{&d, &d}));
    // Shrinking the source bitmap afterwards shows that the drop-down holds its own copy, still 5
    // wide.
    g1.b.SetSize(1, 1);
    EXPECT_EQ(d.Glyph().Width(), 5);
    // Pixel (6, 2) is the last one of a 7 by 3 bitmap, so the copy reaches the far corner.
    EXPECT_EQ(d.GlyphActive().Pixel(6, 2), clBlue);

    // Other writers only store.
    d.SetColor(clRed);
    d.SetHeight(3);
    d.SetAutoSize(true);
    TFont f;
    f.SetName("Arial");
    d.SetFont(f);
    EXPECT_EQ(senders.size(), 2u);
    EXPECT_EQ(d.Font().Name(), "Arial");
}

TEST(TFilterDropDownTest, AssignCopiesTheLookButNotAutoSizeOrTheEvent)
{
    TFilterDropDown src;
    src.SetAutoSize(true);
    src.SetHeight(80);
    src.SetWidth(90);
    src.SetColor(clInfoBk);
    TFont f;
    f.SetName("Courier");
    f.SetHeight(-20);
    src.SetFont(f);
    Glyph g1(4, 4, clRed), g2(6, 6, clGreen);
    src.SetGlyph(g1.b);
    src.SetGlyphActive(g2.b);
    src.SetColumnWidth(true);
    int srcEvents = 0;
    // The handler is attached after the source's own glyph writers have run, so its counter sees
    // only what Assign causes.
    src.OnChange = [&](TObject*) { ++srcEvents; };

    TFilterDropDown dst;
    int dstEvents = 0;
    dst.OnChange = [&](TObject*) { ++dstEvents; };
    dst.Assign(static_cast<const TObject*>(&src));

    // The source has AutoSize set, so false here is the target's own default, left untouched.
    EXPECT_FALSE(dst.AutoSize());
    EXPECT_EQ(dst.Height(), 80);
    EXPECT_EQ(dst.Width(), 90);
    EXPECT_EQ(dst.Color(), clInfoBk);
    EXPECT_TRUE(dst.Font() == f);
    EXPECT_EQ(dst.Glyph().Width(), 4);
    EXPECT_EQ(dst.GlyphActive().Pixel(0, 0), clGreen);
    EXPECT_TRUE(dst.ColumnWidth());
    // The new glyphs repaint the target grid; the source's handler is neither copied nor called.
    EXPECT_GT(dstEvents, 0);
    EXPECT_EQ(srcEvents, 0);
}

TEST(TFilterDropDownTest, AssignIgnoresOtherSources)
{
    TFilterDropDown dst;
    dst.SetHeight(10);
    // A filter collection is also a TObject but not a drop-down, so it is ignored without an
    // exception, just like null.
    TFilter other;
    dst.Assign(static_cast<const TObject*>(&other));
    dst.Assign(static_cast<const TObject*>(nullptr));
    EXPECT_EQ(dst.Height(), 10);
}

}  // namespace
