// The item selector: layout of equal cells in columns, selection and hot item by steps, keys and mouse,
// type-ahead lookup, scrolling the selection into view with 10,000 items, painting only what shows, and the
// item looks.
#include "controls/dropdown/AdvDropDown_selector.h"

#include "DropDownTestKind.h"

#include "platform/ClassErrors_grid.h"
#include "platform/ImageList.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>

namespace {

void fill(TAdvCustomItemSelector& s, int n, const char* prefix = "item")
{
    s.Items().BeginUpdate();
    for (int i = 0; i < n; ++i) s.Items().Add().SetCaption(QStringLiteral("%1 %2").arg(QLatin1String(prefix)).arg(i));
    s.Items().EndUpdate();
}

// No property sets an item's Enabled: a descendant's item hands it on through Assign, which copies it.
void setEnabled(TSelectorItem& Item, bool Enabled)
{
    struct Source : TSelectorItem {
        Source(const TSelectorItem& From, bool E) : TSelectorItem(nullptr)
        {
            Assign(From);
            SetEnabled(E);
        }
    };
    Item.Assign(Source(Item, Enabled));
}

template <class Item>
constexpr bool enabledIsSettable = requires(Item& i) { i.SetEnabled(false); };

TEST(ItemSelector, AnItemsEnabledIsSetOnlyThroughAssign)
{
    static_assert(!enabledIsSettable<TSelectorItem>, "no public setter of Enabled");
    TAdvCustomItemSelector s;
    fill(s, 2);
    setEnabled(s.Items().GetItem(1), false);
    EXPECT_FALSE(s.Items().GetItem(1).Enabled());
    EXPECT_EQ(s.Items().GetItem(1).Caption(), QStringLiteral("item 1"));
    s.Items().GetItem(0).Assign(s.Items().GetItem(1));
    EXPECT_FALSE(s.Items().GetItem(0).Enabled()) << "Assign copies it";
    s.SetItemIndex(0);
    EXPECT_EQ(s.ItemIndex(), -1) << "a disabled item is not selected";
}

// Colour boxes of any size, any number of columns and items: the sizes are kept as given, and the layout's
// sums stay in range (the panel and the item rectangles neither wrap round nor run backwards).
TEST(ItemSelector, AnyColourBoxSizeAndColumnCountLaysOutWithoutOverflow)
{
    struct Case {
        int boxWidth, boxHeight, columns, items;
        TSize handlerCell;  // the cell an OnItemSize handler gives; none when empty
    };
    for (const Case c : {Case{INT_MAX, 14, 2, 2, {}}, Case{14, INT_MAX, 1, 3, {}}, Case{5000, 5000, 1, 1, {}},
                         Case{-7, -3, 2, 3, {}}, Case{INT_MIN, INT_MIN, 3, 4, {}},
                         // columns times a cell wider than a third of the int range
                         Case{14, 14, 3, 3, TSize{INT_MAX / 2, 20}}, Case{14, 14, 1, 3, TSize{20, INT_MAX / 2}}}) {
        SCOPED_TRACE(testing::Message() << c.boxWidth << " x " << c.boxHeight << ", " << c.columns << " columns, "
                                        << c.items << " items, cell " << c.handlerCell.cx << " x " << c.handlerCell.cy);
        TAdvCustomItemSelector s;
        if (c.handlerCell.cx != 0) s.OnItemSize = [&](TObject*, TSize& z) { z = c.handlerCell; };
        s.SetSelectorType(stColor);
        s.SetColorBoxWidth(c.boxWidth);
        s.SetColorBoxHeight(c.boxHeight);
        EXPECT_EQ(s.ColorBoxWidth(), c.boxWidth) << "stored as given";
        EXPECT_EQ(s.ColorBoxHeight(), c.boxHeight);
        s.SetColumns(c.columns);
        s.Items().BeginUpdate();
        for (int i = 0; i < c.items; ++i) s.Items().Add();
        s.Items().EndUpdate();
        TSize panel;
        s.GetPanelSize(panel);
        EXPECT_GT(panel.cx, 0);
        EXPECT_GT(panel.cy, 0);
        TRect first, last;
        s.ItemSelectorPanel()->GetItemRect(0, first);
        s.ItemSelectorPanel()->GetItemRect(c.items - 1, last);
        EXPECT_EQ(first.Left, 2);
        EXPECT_EQ(first.Top, 2);
        EXPECT_GE(first.Right, first.Left);
        EXPECT_GE(last.Left, first.Left);
        EXPECT_GE(last.Top, first.Top);
        EXPECT_LE(last.Right, panel.cx);
        EXPECT_LE(last.Bottom, panel.cy);
        s.resize(120, 60);
        s.show();
        QApplication::processEvents();
        s.SetItemIndex(c.items - 1);
        EXPECT_EQ(s.ItemIndex(), c.items - 1);
        // Painting adds paddings and box sizes to the rectangles.
        EXPECT_FALSE(s.ItemSelectorPanel()->grab().isNull());
    }
}

TEST(ItemSelector, LayoutOfCellsInColumns)
{
    TAdvCustomItemSelector s;
    TSize size;
    s.GetPanelSize(size);
    EXPECT_EQ(size, (TSize{100, 50})) << "an empty selector";
    EXPECT_EQ(s.GetVisibleItemCount(), 0);
    s.OnItemSize = [](TObject*, TSize& z) { z = TSize{40, 20}; };
    fill(s, 5);
    s.SetColumns(2);
    s.GetPanelSize(size);
    EXPECT_EQ(size, (TSize{2 + 80 + 2, 2 + 60 + 2}));
    const TRect expected[] = {{2, 2, 42, 22}, {42, 2, 82, 22}, {2, 22, 42, 42}, {42, 22, 82, 42}, {2, 42, 42, 62}};
    for (int i = 0; i < 5; ++i) {
        TRect r;
        s.ItemSelectorPanel()->GetItemRect(i, r);
        EXPECT_EQ(r, expected[i]) << i;
    }
    TRect outside;
    s.ItemSelectorPanel()->GetItemRect(5, outside);
    EXPECT_EQ(outside, (TRect{-1, -1, -1, -1}));
    EXPECT_EQ(s.ItemSelectorPanel()->ItemAtPos(50, 30), 3);
    EXPECT_EQ(s.ItemSelectorPanel()->ItemAtPos(50, 50), -1) << "no item 5";
    s.SetColumns(0);
    EXPECT_EQ(s.Columns(), 2) << "0 columns is ignored";
}

TEST(ItemSelector, TheCellTakesTheLargestCaption)
{
    TAdvCustomItemSelector s;
    s.SetSelectorType(stColor);
    s.Items().Add().SetCaption(QStringLiteral("a"));
    s.Items().Add().SetCaption(QStringLiteral("a much longer caption"));
    TSize big;
    s.GetPanelSize(big);
    s.Items().GetItem(1).SetCaption(QStringLiteral("b"));
    TSize small;
    s.GetPanelSize(small);
    EXPECT_LT(small.cx, big.cx) << "the largest item shrank: measured anew";
    s.SetItemLayout(ilCaptionTop);
    TSize same;
    s.GetPanelSize(same);
    EXPECT_EQ(same, small) << "the layout alone takes effect at the next UpdateSelectorPanel";
    s.UpdateSelectorPanel();
    TSize top;
    s.GetPanelSize(top);
    EXPECT_NE(top, small);
}

// The panel of a new selector with the same settings and copies of the items: measured from scratch.
TSize freshPanelSize(const TAdvCustomItemSelector& s)
{
    TAdvCustomItemSelector f;
    f.SetSelectorType(s.SelectorType());
    f.SetItemLayout(s.ItemLayout());
    f.SetImages(s.Images());
    f.ItemAppearance().SetFont(s.ItemAppearance().Font());
    f.SetItems(s.Items());
    f.UpdateSelectorPanel();
    TSize size;
    f.GetPanelSize(size);
    return size;
}

// The items' change lays them out with the layout and font of that moment, although the layout itself waits
// for its next use: a layout or font changed after it takes effect at the next UpdateSelectorPanel only.
TEST(ItemSelector, ALayoutOrFontChangedAfterTheItemsWaitsForUpdateSelectorPanel)
{
    const std::pair<const char*, std::function<void(TAdvCustomItemSelector&)>> changes[] = {
        {"ItemLayout", [](TAdvCustomItemSelector& s) { s.SetItemLayout(ilCaptionTop); }},
        {"the look's font", [](TAdvCustomItemSelector& s) { s.ItemAppearance().Font().SetSize(24); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        TAdvCustomItemSelector s;
        s.SetSelectorType(stColor);
        s.Items().Add().SetCaption(QStringLiteral("first"));
        s.Items().Add().SetCaption(QStringLiteral("second"));
        const TSize atTheChange = freshPanelSize(s);
        change(s);
        TSize size;
        s.GetPanelSize(size);
        EXPECT_EQ(size, atTheChange);
        s.UpdateSelectorPanel();
        s.GetPanelSize(size);
        EXPECT_NE(size, atTheChange) << "taken at UpdateSelectorPanel";
    }
}

// The cell is the largest item's after every kind of change, however the items were measured before.
// Fault mended: a larger font or a new picture was never measured once every item had been, so
// UpdateSelectorPanel kept the old cell.
TEST(ItemSelector, TheCellFollowsEveryChangeOfTheItems)
{
    TImageList list(32, 30);
    TAdvCustomItemSelector s;
    fill(s, 20);
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"a wide caption inserted in the middle", [&] { s.Items().Insert(5).SetCaption(QStringLiteral("a much wider caption than the others")); }},
        {"the widest item deleted", [&] { s.Items().Delete(5); }},
        {"a caption made the widest", [&] { s.Items().GetItem(7).SetCaption(QStringLiteral("wide wide wide wide wide")); }},
        {"the widest caption shortened", [&] { s.Items().GetItem(7).SetCaption(QStringLiteral("x")); }},
        {"a picture larger than any, at the next UpdateSelectorPanel",
         [&] {
             TBitmap picture;
             picture.SetSize(40, 44);
             s.Items().GetItem(3).SetImage(picture);
             s.UpdateSelectorPanel();
         }},
        {"the picture's item deleted", [&] { s.Items().Delete(3); }},
        {"a larger font, at the next UpdateSelectorPanel",
         [&] {
             s.ItemAppearance().Font().SetSize(20);
             s.UpdateSelectorPanel();
         }},
        {"an image list, and an item showing its picture",
         [&] {
             s.SetImages(&list);
             s.Items().GetItem(2).SetImageIndex(0);
         }},
        {"colour boxes", [&] { s.SetSelectorType(stColor); }},
        {"items copied from another selector",
         [&] {
             TAdvCustomItemSelector other;
             fill(other, 3, "other item with a long caption");
             s.SetItems(other.Items());
         }},
        {"cleared and filled again",
         [&] {
             s.Items().Clear();
             fill(s, 4, "x");
         }},
    };
    TSize before;
    s.GetPanelSize(before);
    EXPECT_EQ(before, freshPanelSize(s));
    for (const auto& [name, change] : steps) {
        change();
        TSize now;
        s.GetPanelSize(now);
        EXPECT_EQ(now, freshPanelSize(s)) << name;
        EXPECT_NE(now, before) << name << ": the step changes the cell";
        before = now;
    }
}

// Opening a long list measures nothing: the items are measured as they are filled or changed, and a
// change measures only the items it touched.
TEST(ItemSelector, ItemsAreMeasuredWhenTheyChangeNotWhenShown)
{
    TAdvCustomItemSelector s;
    const auto measured = [&] {
        int n = 0;
        for (int i = 0; i < s.Items().Count(); ++i) n += s.Items().GetItem(i).Measured() ? 1 : 0;
        return n;
    };
    fill(s, 1000);
    EXPECT_EQ(measured(), 1000) << "measured by the fill, before any layout or paint";
    s.Items().GetItem(500).SetCaption(QStringLiteral("changed"));
    s.Items().Insert(10);
    EXPECT_EQ(measured(), 1001) << "the changed and the inserted item, measured at once";
    s.OnItemSize = [](TObject*, TSize& z) { z = TSize{40, 20}; };
    s.Items().GetItem(3).SetCaption(QStringLiteral("sized by the handler"));
    EXPECT_FALSE(s.Items().GetItem(3).Measured()) << "with a size handler nothing is measured";
    EXPECT_EQ(measured(), 1000);
    s.OnItemSize = nullptr;
    s.UpdateSelectorPanel();
    EXPECT_EQ(measured(), 1001);
}

TEST(ItemSelector, SelectionSteps)
{
    TAdvCustomItemSelector s;
    fill(s, 3);
    int selects = 0;
    s.OnItemSelect = [&](TObject* sender) {
        EXPECT_EQ(sender, &s);
        ++selects;
    };
    s.SelectPrevious();
    EXPECT_EQ(s.ItemIndex(), 0) << "without a selection, the first";
    s.SelectLast();
    EXPECT_EQ(s.ItemIndex(), 2);
    selects = 0;
    s.SelectNext();
    EXPECT_EQ(s.ItemIndex(), 2);
    EXPECT_EQ(selects, 0) << "past the last: nothing";
    s.SelectFirst();
    EXPECT_EQ(s.ItemIndex(), 0);
    setEnabled(s.Items().GetItem(1), false);
    s.SetItemIndex(1);
    EXPECT_EQ(s.ItemIndex(), 0) << "a disabled item is refused";
    s.HotNext();
    EXPECT_EQ(s.ItemHot(), 0);
    s.HotNext();
    EXPECT_EQ(s.ItemHot(), 0) << "a disabled item does not become hot";
    s.SetItemIndex(-1);
    EXPECT_EQ(s.ItemIndex(), -1);
}

// Fault mended: an index at or past the item count was stored and announced through OnItemSelect, so a
// handler read an item that does not exist.
TEST(ItemSelector, AnIndexPastTheItemsIsIgnored)
{
    TAdvCustomItemSelector s;
    fill(s, 3);
    s.SetItemIndex(1);
    int selects = 0;
    s.OnItemSelect = [&](TObject*) {
        ++selects;
        EXPECT_LT(s.ItemIndex(), s.Items().Count()) << "a handler only ever sees an existing item";
    };
    for (int bad : {3, 4, 1000}) {
        s.SetItemIndex(bad);
        EXPECT_EQ(s.ItemIndex(), 1);
    }
    EXPECT_EQ(selects, 0);
    s.Items().Delete(2);
    s.Items().Delete(1);
    EXPECT_EQ(s.ItemIndex(), -1) << "the selected item went with the items";
}

TEST(ItemSelector, LookupMatchesThePlainCaptionInUpperCase)
{
    TAdvCustomItemSelector s;
    s.Items().Add().SetCaption(QStringLiteral("Blue"));
    s.Items().Add().SetCaption(QStringLiteral("<b>Red</b>"));
    s.Items().Add().SetCaption(QStringLiteral("  Rose"));
    EXPECT_TRUE(s.LookupItem(QStringLiteral("RE")));
    EXPECT_EQ(s.ItemIndex(), 1);
    EXPECT_TRUE(s.LookupItem(QStringLiteral("RO")));
    EXPECT_EQ(s.ItemIndex(), 2);
    EXPECT_FALSE(s.LookupItem(QStringLiteral("re")));
    EXPECT_FALSE(TAdvCustomItemSelector().LookupItem(QStringLiteral("A")));
}

// The trim takes control characters and spaces (U+0020 and below) off the ends, nothing else: a leading
// no-break space stays part of the caption.
TEST(ItemSelector, LookupTrimsControlCharactersButNotANoBreakSpace)
{
    TAdvCustomItemSelector s;
    s.Items().Add().SetCaption(QStringLiteral("Blue"));
    s.Items().Add().SetCaption(QString(QChar(0x01)) + QStringLiteral("\tRose"));
    s.Items().Add().SetCaption(QString(QChar(0x00A0)) + QStringLiteral("Tulip"));
    EXPECT_TRUE(s.LookupItem(QStringLiteral("RO")));
    EXPECT_EQ(s.ItemIndex(), 1);
    EXPECT_FALSE(s.LookupItem(QStringLiteral("TU")));
    EXPECT_EQ(s.ItemIndex(), 1);
    EXPECT_TRUE(s.LookupItem(QString(QChar(0x00A0)) + QStringLiteral("TU")));
    EXPECT_EQ(s.ItemIndex(), 2);
}

// A panel whose items area starts elsewhere lays its items out from there, and sizes itself by that margin.
class InsetPanel : public TCustomItemSelector {
public:
    using TCustomItemSelector::TCustomItemSelector;
    void GetItemsArea(TRect& R) override { R = TRect{10, 6, 0, 0}; }
};

TEST(ItemSelector, TheLayoutStartsAtTheItemsAreaOfThePanel)
{
    TAdvCustomItemSelector s;
    s.OnItemSize = [](TObject*, TSize& z) { z = TSize{40, 20}; };
    fill(s, 3);
    s.SetColumns(2);
    InsetPanel p(&s);
    p.ArrangeItems();
    const TRect expected[] = {{10, 6, 50, 26}, {50, 6, 90, 26}, {10, 26, 50, 46}};
    for (int i = 0; i < 3; ++i) {
        TRect r;
        p.GetItemRect(i, r);
        EXPECT_EQ(r, expected[i]) << i;
    }
    EXPECT_EQ(p.PanelSize(), QSize(10 + 80 + 10, 6 + 40 + 6));
    EXPECT_EQ(p.ItemAtPos(12, 8), 0);
    EXPECT_EQ(p.ItemAtPos(8, 8), -1) << "left of the area";
    EXPECT_EQ(p.ItemAtPos(52, 30), -1) << "no item 3";
}

// A change of the items clears the hot item at once, although the layout waits for its next use; an item
// made hot after the change stays hot through that layout.
TEST(ItemSelector, AChangeOfTheItemsClearsTheHotItemAtOnce)
{
    TAdvCustomItemSelector s;
    fill(s, 5);
    s.HotNext();
    s.HotNext();
    ASSERT_EQ(s.ItemHot(), 1);
    s.Items().Add().SetCaption(QStringLiteral("more"));
    EXPECT_EQ(s.ItemHot(), -1);
    s.Items().Add().SetCaption(QStringLiteral("still more"));
    s.HotNext();
    EXPECT_EQ(s.ItemHot(), 0);
    TSize size;
    s.GetPanelSize(size);
    EXPECT_EQ(s.ItemHot(), 0);
}

// Laying out no items leaves the hot index as it was: clearing the items keeps it, until items come back.
TEST(ItemSelector, ClearingTheItemsKeepsTheHotIndex)
{
    TAdvCustomItemSelector s;
    fill(s, 5);
    s.HotNext();
    s.HotNext();
    ASSERT_EQ(s.ItemHot(), 1);
    s.Items().Clear();
    EXPECT_EQ(s.ItemHot(), 1);
    TSize size;
    s.GetPanelSize(size);
    EXPECT_EQ(s.ItemHot(), 1) << "after the layout too";
    EXPECT_EQ(QSize(size.cx, size.cy), QSize(100, 50));
    s.Items().Add().SetCaption(QStringLiteral("back"));
    EXPECT_EQ(s.ItemHot(), -1);
}

// An index below 0 is stored as given, without announcing anything; the selection it replaces is cleared.
TEST(ItemSelector, AnIndexBelowZeroIsStoredAsGiven)
{
    TAdvCustomItemSelector s;
    fill(s, 3);
    int selects = 0;
    s.OnItemSelect = [&](TObject*) { ++selects; };
    for (int index : {-1, -5, INT_MIN}) {
        s.SetItemIndex(1);
        selects = 0;
        s.SetItemIndex(index);
        EXPECT_EQ(s.ItemIndex(), index);
        EXPECT_EQ(selects, 0) << index;
    }
    s.SelectNext();
    EXPECT_EQ(s.ItemIndex(), 0) << "no selection: the first";
}

// The panel reads its owner's settings.
TEST(ItemSelector, ThePanelShowsItsOwnersSettings)
{
    TAdvCustomItemSelector s;
    TImageList images;
    s.SetColumns(3);
    s.SetSelectorType(stColor);
    s.SetItemLayout(ilCaptionTop);
    s.SetImages(&images);
    s.SetColorBoxWidth(20);
    s.SetColorBoxHeight(11);
    s.ItemAppearance().SetColorStyle(scWindows7);
    s.ItemAppearance().SetColorHot(0x010203);
    const TCustomItemSelector& p = *s.ItemSelectorPanel();
    EXPECT_EQ(p.Columns(), 3);
    EXPECT_EQ(&p.Items(), &s.Items());
    EXPECT_EQ(p.SelectorType(), stColor);
    EXPECT_EQ(p.ItemLayout(), ilCaptionTop);
    EXPECT_EQ(p.Images(), &images);
    EXPECT_EQ(p.ColorBoxWidth(), 20);
    EXPECT_EQ(p.ColorBoxHeight(), 11);
    EXPECT_EQ(p.ItemColorStyle(), scWindows7);
    EXPECT_EQ(p.ItemColorHot(), 0x010203u);
    EXPECT_EQ(p.ItemColorHotTo(), 0xFCDBC1u);
    EXPECT_EQ(p.ItemColorSelected(), 0xF9D8B9u);
    EXPECT_EQ(p.ItemColorSelectedTo(), 0xFBCAA2u);
}

TEST(ItemSelector, ThePanelNeedsASelectorAsItsOwner)
{
    QWidget plain;
    try {
        TCustomItemSelector p(&plain);
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid parent");
    }
}

struct ShownSelector {
    QWidget window;
    TAdvCustomItemSelector* s;
    explicit ShownSelector(int items)
    {
        window.resize(220, 220);
        s = new TAdvCustomItemSelector(&window);
        s->setGeometry(10, 10, 200, 200);
        fill(*s, items);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        s->setFocus();
    }
    int cellHeight()
    {
        TRect r;
        s->ItemSelectorPanel()->GetItemRect(0, r);
        return r.Height();
    }
};

// Counts the key presses that reach a widget.
struct KeyCounter : QObject {
    int presses = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) ++presses;
        return false;
    }
};

// The focused selector takes every key but Tab and acts on none (the drop-down that hosts it moves the
// selection): nothing moves, nothing scrolls, and Enter and Esc do not go on to the window.
TEST(ItemSelector, AFocusedSelectorTakesTheKeysAndActsOnNone)
{
    ShownSelector w(50);
    KeyCounter window;
    w.window.installEventFilter(&window);
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Right, Qt::Key_End, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_Up,
                      Qt::Key_Return, Qt::Key_Escape}) {
        QTest::keyClick(w.s, k);
        EXPECT_EQ(w.s->ItemIndex(), -1) << k;
        EXPECT_EQ(w.s->verticalScrollBar()->value(), 0) << k;
    }
    EXPECT_EQ(window.presses, 0) << "no key went on to the window";
}

TEST(ItemSelector, KeysAndMouse)
{
    ShownSelector w(50);
    w.s->SelectLast();
    w.s->SelectFirst();
    EXPECT_EQ(w.s->verticalScrollBar()->value(), 2) << "the first item at the top, the margin above it scrolled away";
    // The mouse: the item under it becomes hot, a press selects it, leaving clears the hot item.
    const int h = w.cellHeight();
    QWidget* panel = w.s->viewport();
    const QPoint at(20, 2 + 3 * h + h / 2);
    QMouseEvent move(QEvent::MouseMove, at, panel->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &move);
    EXPECT_EQ(w.s->ItemHot(), 3);
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(20, 2 + 3 * h + h / 2));
    EXPECT_EQ(w.s->ItemIndex(), 3);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(panel, &leave);
    EXPECT_EQ(w.s->ItemHot(), -1);
}

// The visible count is the control's height, less 20 for a horizontal scroll bar, over the first item's
// height, times the columns.
TEST(ItemSelector, VisibleItemsCountTheControlsHeightLessTwentyForTheHorizontalBar)
{
    QWidget window;
    window.resize(300, 300);
    auto* s = new TAdvCustomItemSelector(&window);
    s->OnItemSize = [](TObject*, TSize& z) { z = TSize{50, 21}; };
    fill(*s, 40);
    const int height = 20 + 3 * 21 + 20;
    s->setGeometry(0, 0, 200, height);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    EXPECT_FALSE(s->horizontalScrollBar()->isVisible());
    EXPECT_EQ(s->GetVisibleItemCount(), height / 21);
    s->SetColumns(10);
    QApplication::processEvents();
    ASSERT_TRUE(s->horizontalScrollBar()->isVisible()) << "ten columns are wider than the control";
    EXPECT_EQ(s->GetVisibleItemCount(), (height - 20) / 21 * 10);
}

TEST(ItemSelector, TenThousandItemsScrollTheSelectionIntoView)
{
    ShownSelector w(10000);
    const int h = w.cellHeight();
    QScrollBar* v = w.s->verticalScrollBar();
    EXPECT_EQ(v->maximum(), 2 + 10000 * h + 2 - w.s->viewport()->height())
        << "cell " << h << ", view " << w.s->viewport()->height();
    w.s->SelectLast();
    EXPECT_EQ(v->value(), v->maximum() - 2) << "the last item at the bottom, the panel's margin below it";
    w.s->SetItemIndex(5000);
    TRect r;
    w.s->ItemSelectorPanel()->GetItemRect(5000, r);
    EXPECT_EQ(r.Top - v->value(), 0) << "scrolled up: the item at the top";
    w.s->SelectNext();
    w.s->ItemSelectorPanel()->GetItemRect(5001, r);
    EXPECT_GE(r.Top - v->value(), 0);
    EXPECT_LE(r.Bottom - v->value(), w.s->viewport()->height());
    // A click after scrolling hits the item shown under the mouse.
    QTest::mouseClick(w.s->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 2 * h + h / 2));
    const int expected = w.s->ItemSelectorPanel()->ItemAtPos(20, v->value() + 2 * h + h / 2);
    EXPECT_EQ(w.s->ItemIndex(), expected);
    EXPECT_GT(expected, 4000);
    // A click on an item cut by the bottom edge selects it where it is: the view does not move.
    const int view = w.s->viewport()->height();
    if ((v->value() + view - 2) % h == 0) v->setValue(v->value() + 1);
    const int before = v->value();
    QTest::mouseClick(w.s->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, view - 1));
    w.s->ItemSelectorPanel()->GetItemRect(w.s->ItemIndex(), r);
    EXPECT_GT(r.Bottom - v->value(), view) << "the item chosen reaches below the view";
    EXPECT_EQ(v->value(), before);
}

TEST(ItemSelector, APaintDrawsOnlyTheItemsShown)
{
    ShownSelector w(10000);
    std::set<int> drawn;
    w.s->OnDrawItem = [&](TObject*, TCanvas&, const TRect&, int i) { drawn.insert(i); };
    w.s->verticalScrollBar()->setValue(w.s->verticalScrollBar()->maximum() / 2);
    w.s->viewport()->repaint();
    ASSERT_FALSE(drawn.empty());
    EXPECT_LE(static_cast<int>(drawn.size()), w.s->GetVisibleItemCount() + 2);
    const int first = *drawn.begin();
    EXPECT_GT(first, 4000);
    EXPECT_EQ(*drawn.rbegin() - first + 1, static_cast<int>(drawn.size())) << "a run of neighbours";
}

TEST(ItemSelector, HotAndSelectedItemsTakeTheirLooks)
{
    ShownSelector w(5);
    w.s->ItemAppearance().SetColorStyle(scCustom);
    TItemAppearance& a = w.s->ItemAppearance();
    a.SetBorderColorTop(clNone);  // plain gradient faces
    a.SetColorHot(0x00FF00);
    a.SetColorHotTo(clNone);
    a.SetColorSelected(0x0000FF);
    a.SetColorSelectedTo(clNone);
    a.SetBorderColor(clNone);
    w.s->SetColor(0xFFFFFF);
    w.s->SetItemIndex(1);
    w.s->ItemSelectorPanel()->SetItemHot(2);
    const int h = w.cellHeight();
    auto colourAt = [&](int item) {
        const QImage img = w.s->viewport()->grab().toImage();
        return img.pixelColor(5, 2 + item * h + 1);
    };
    EXPECT_EQ(colourAt(1), QColor(255, 0, 0)) << "selected";
    EXPECT_EQ(colourAt(2), QColor(0, 255, 0)) << "hot";
    EXPECT_EQ(colourAt(3), QColor(255, 255, 255)) << "neither";
    w.s->ItemSelectorPanel()->SetItemHot(1);
    EXPECT_EQ(colourAt(1), QColor(255, 0, 0)) << "both: the selected look wins";
}

TEST(ItemSelector, ItemLookPresets)
{
    TItemAppearance a;
    EXPECT_EQ(a.ColorStyle(), scOffice2007);
    EXPECT_EQ(a.ColorHot(), 0xD7FFFDu);
    EXPECT_EQ(a.ColorMirrorSelectedTo(), 0x68E3F9u);
    a.SetColorStyle(scWindows7);
    EXPECT_EQ(a.ColorSelected(), 0xF9D8B9u);
    EXPECT_EQ(a.ColorMirrorHot(), clNone);
    a.SetColorStyle(scCustom);
    EXPECT_EQ(a.ColorSelected(), 0xF9D8B9u) << "custom keeps the colours";
    TItemAppearance b;
    b.Assign(a);
    EXPECT_EQ(b.ColorSelected(), 0xF9D8B9u);
    EXPECT_EQ(b.ColorStyle(), scCustom);
}

}  // namespace

TEST(ItemSelector, AViewScrolledSidewaysShowsAndHitsTheColumnsItScrolledTo)
{
    ShownSelector w(6);
    w.s->SetColumns(3);
    w.s->setGeometry(10, 10, 80, 200);  // narrower than three columns
    QApplication::processEvents();
    QScrollBar* h = w.s->horizontalScrollBar();
    ASSERT_GT(h->maximum(), 0);
    h->setValue(h->maximum());
    TRect r;
    w.s->ItemSelectorPanel()->GetItemRect(2, r);  // the third column of the first row
    const QPoint at(r.Left - h->value() + r.Width() / 2, r.Top + r.Height() / 2);
    ASSERT_GE(at.x(), 0);
    ASSERT_LT(at.x(), w.s->viewport()->width());
    TRect drawn{-1, -1, -1, -1};
    w.s->OnDrawItem = [&](TObject*, TCanvas&, const TRect& R, int i) {
        if (i == 2) drawn = R;
    };
    w.s->viewport()->repaint();
    EXPECT_EQ(drawn.Left, r.Left - h->value()) << "drawn where the view shows it";
    QTest::mouseClick(w.s->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(w.s->ItemIndex(), 2);
}

namespace {

// The cell follows the image list's size at every layout: a list grown from 16 to 32 pixels gives
// 40 x 40 cells (32 and twice the 4-pixel padding) at the next UpdateSelectorPanel.
TEST(ItemSelector, TheCellFollowsTheImageListsSize)
{
    TBitmap red;
    red.SetSize(32, 32);
    red.Canvas().Brush().SetColor(0x0000FF);
    red.Canvas().FillRect(TRect{0, 0, 32, 32});
    TImageList list(16, 16);
    list.Add(red);
    TAdvCustomItemSelector s;
    s.SetImages(&list);
    s.Items().Add().SetImageIndex(0);
    s.UpdateSelectorPanel();
    TRect r;
    s.ItemSelectorPanel()->GetItemRect(0, r);
    EXPECT_EQ(QSize(r.Width(), r.Height()), QSize(24, 24));
    list.SetSize(32, 32);
    list.Add(red);
    s.UpdateSelectorPanel();
    s.ItemSelectorPanel()->GetItemRect(0, r);
    EXPECT_EQ(QSize(r.Width(), r.Height()), QSize(40, 40));
}

// The hot index is stored as given once the old hot item is cleared, also one that names no item.
TEST(ItemSelector, TheHotIndexIsStoredAsGiven)
{
    TAdvCustomItemSelector s;
    fill(s, 3);
    s.UpdateSelectorPanel();
    TCustomItemSelector* p = s.ItemSelectorPanel();
    for (const int hot : {1, 5, -1, -7, 2}) {
        p->SetItemHot(hot);
        EXPECT_EQ(s.ItemHot(), hot);
    }
    setEnabled(s.Items().GetItem(0), false);
    p->SetItemHot(0);
    EXPECT_EQ(s.ItemHot(), 2) << "a disabled item is refused";
}

// A colour box is filled with its item's colour as given: none is painted as the canvas paints none, not in the
// selector's colour.
TEST(ItemSelector, AColourBoxTakesItsItemsColourAsGiven)
{
    for (const TColor colour : {clNone, TColor(0x0000FF)}) {
        SCOPED_TRACE(colour);
        TAdvCustomItemSelector s;
        s.resize(120, 60);
        s.SetColor(0x00FF00);
        s.SetSelectorType(stColor);
        s.Items().Add().SetColor(colour);
        s.UpdateSelectorPanel();
        s.show();
        const QImage img = s.ItemSelectorPanel()->grab().toImage();
        const QColor want = platform::ToQColor(colour);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == want ? 1 : 0;
        EXPECT_EQ(n, (s.ColorBoxWidth() - 2) * (s.ColorBoxHeight() - 2)) << "the box inside its black frame";
    }
}

// An image from the list is drawn greyed for a disabled item.
TEST(ItemSelector, ADisabledItemsImageIsGreyed)
{
    TBitmap red;
    red.SetSize(16, 16);
    red.Canvas().Brush().SetColor(0x0000FF);
    red.Canvas().FillRect(TRect{0, 0, 16, 16});
    TImageList list(16, 16);
    list.Add(red);
    const auto redPixels = [&](bool enabled) {
        TAdvCustomItemSelector s;
        s.resize(120, 60);
        s.SetImages(&list);
        TSelectorItem& it = s.Items().Add();
        it.SetImageIndex(0);
        setEnabled(it, enabled);
        s.UpdateSelectorPanel();
        s.show();
        const QImage img = s.ItemSelectorPanel()->grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(redPixels(true), 16 * 16);
    EXPECT_EQ(redPixels(false), 0);
}

}  // namespace
