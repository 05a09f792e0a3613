// The column grid's items: one per real column through every change of the column count, travelling with
// their columns; what each setting's write does to the grid; copying between items; the collection's own
// changes, load completion and the design order.
#include "controls/grid_edit/AdvCGrid.h"

#include "controls/grid/GridTestSupport.h"
#include "platform/ClassErrors.h"
#include "platform/ClassErrors_grid.h"

#include <gtest/gtest.h>

#include <QMenu>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Names every item after the real column it stands for when named, so that a test can see which item
// describes which column after an edit.
void nameItems(TAdvColumnGrid& g)
{
    // Indexes are real column positions, so hidden columns get names too. The names are fixed at
    // the time of the call, so a test calls this before the edit it wants to trace.
    for (int i = 0; i < g.Columns().Count(); ++i) g.Columns()[i]->SetName(QStringLiteral("c%1").arg(i));
}

// The names in collection order, hidden columns included. An empty string stands for an item that
// was added after nameItems ran or was never named.
QStringList itemNames(const TAdvColumnGrid& g)
{
    QStringList out;
    for (int i = 0; i < g.Columns().Count(); ++i) out << g.Columns()[i]->Name();
    return out;
}

// Row 1 holds each real column's name, so the cells show where every column went.
void nameCells(TAdvColumnGrid& g)
{
    // The loop runs to TotalColCount, not ColCount, so a column that is hidden at the time is
    // named as well.
    for (int i = 0; i < g.TotalColCount(); ++i) g.SetCells(i, 1, QStringLiteral("c%1").arg(i));
}

// Reads row 1 by real column, so the result lines up index by index with itemNames and the two
// lists can be compared directly.
QStringList cellNames(TAdvColumnGrid& g)
{
    QStringList out;
    for (int i = 0; i < g.TotalColCount(); ++i) out << g.Cells(i, 1);
    return out;
}

// The rule the grid keeps between edits: one item for each displayed column plus one for each
// hidden one. With 7 real columns of which 2 are hidden, that is 5 + 2 = 7 items.
void expectInvariant(const TAdvColumnGrid& g)
{
    EXPECT_EQ(g.Columns().Count(), g.ColCount() + g.NumHiddenColumns());
}

// ---------------------------------------------------------------------------------------------------------
// One item per real column

TEST(AdvColumnGridItems, FollowTheColumnCountWithVisualsOfTheLastItem)
{
    TAdvColumnGrid g;
    EXPECT_EQ(g.Columns().Count(), g.ColCount());
    g.SetColCount(14);
    EXPECT_EQ(g.Columns().Count(), 14);
    nameItems(g);
    // The last item is set up before the grid grows, because new items take their visual settings
    // from the item before them. The combo items, header and name are set as a contrast: they must
    // not be passed on.
    TGridColumnItem* last = g.Columns()[13];
    last->SetAlignment(taCenter);
    last->SetEditor(edComboList);
    last->ComboItems().Add("a");
    last->SetHeader("Last");
    g.SetColCount(16);
    ASSERT_EQ(g.Columns().Count(), 16);
    // Both added items are checked, so the visuals have to reach past the first new item to the
    // second.
    for (int i : {14, 15}) {
        EXPECT_EQ(g.Columns()[i]->Alignment(), taCenter);
        EXPECT_EQ(g.Columns()[i]->Editor(), edComboList);
        EXPECT_EQ(g.Columns()[i]->ComboItems().Count(), 0) << "combo items are not visuals";
        EXPECT_EQ(g.Columns()[i]->Header(), "");
        EXPECT_EQ(g.Columns()[i]->Name(), "");
    }
    g.SetColCount(10);
    EXPECT_EQ(g.Columns().Count(), 10);
    // Shrinking without hidden columns cuts items from the end, so the first ten keep their names
    // and their order.
    EXPECT_EQ(itemNames(g).mid(0, 10), (QStringList{"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"}));
}

TEST(AdvColumnGridItems, ShrinkingKeepsTheItemOfAHiddenColumnBeyondTheDisplayedOnes)
{
    TAdvColumnGrid g;
    g.SetColCount(5);
    nameItems(g);
    nameCells(g);
    // Hiding the last column leaves 4 displayed columns but still 5 items, so displayed and real
    // counts differ before the shrink.
    g.HideColumn(4);
    ASSERT_EQ(g.ColCount(), 4);
    // Displayed columns 3.. go: that is real column 3; hidden real column 4 stays and becomes real column 3.
    g.SetColCount(3);
    expectInvariant(g);
    // Three displayed columns and one hidden one remain. Cells and items are both checked, since
    // cutting the last item instead of the fourth would give the right count but leave c3
    // describing the cells of c4.
    EXPECT_EQ(cellNames(g), (QStringList{"c0", "c1", "c2", "c4"}));
    EXPECT_EQ(itemNames(g), (QStringList{"c0", "c1", "c2", "c4"})) << "the hidden column keeps its own settings";
}

TEST(AdvColumnGridItems, HidingAndShowingLeaveTheItemsOnTheirRealColumns)
{
    TAdvColumnGrid g;
    g.SetColCount(6);
    nameItems(g);
    g.HideColumn(2);
    g.HideColumn(4);
    expectInvariant(g);
    EXPECT_EQ(itemNames(g), (QStringList{"c0", "c1", "c2", "c3", "c4", "c5"}));
    // ColCount counts displayed columns only: 6 - 2 = 4 here, so this asks for 5. With the 2
    // hidden columns that makes 7 items.
    g.SetColCount(g.ColCount() + 1);
    expectInvariant(g);
    EXPECT_EQ(g.Columns().Count(), 7);
    g.UnHideColumnsAll();
    expectInvariant(g);
    // Only the first six names are compared, because the seventh item belongs to the column just
    // added.
    EXPECT_EQ(itemNames(g).mid(0, 6), (QStringList{"c0", "c1", "c2", "c3", "c4", "c5"}));
}

// One structural edit on a grid of six named columns and the state it must leave. items lists real
// columns, hidden ones included, so its length is colCount plus hidden.
struct StructureCase {
    // Becomes part of the generated test's name, so it may hold only letters, digits and
    // underscores and must be unique in the suite.
    const char* name;
    std::function<void(TAdvColumnGrid&)> edit;
    QStringList items;  // the item names afterwards ("" = a new item)
    int colCount;
    int hidden;
};

class AdvColumnGridStructure : public testing::TestWithParam<StructureCase> {};

// Items and cells are named separately before the edit. An edit that moves the cells but not the
// items, or the other way round, then shows up as two lists that disagree.
TEST_P(AdvColumnGridStructure, ItemsStayWithTheirColumns)
{
    const StructureCase& c = GetParam();
    TAdvColumnGrid g;
    g.SetColCount(6);
    nameItems(g);
    nameCells(g);
    c.edit(g);
    expectInvariant(g);
    EXPECT_EQ(itemNames(g), c.items);
    EXPECT_EQ(g.ColCount(), c.colCount);
    EXPECT_EQ(g.NumHiddenColumns(), c.hidden);
    // Each named item still describes the column whose cells carry its name.
    const QStringList cells = cellNames(g);
    // i is a real index in both lists. An empty expected name marks a new item, which has no
    // earlier cell name to be compared with.
    for (int i = 0; i < g.Columns().Count(); ++i)
        if (!c.items[i].isEmpty()) EXPECT_EQ(cells[i], c.items[i]) << i;
}

// The plain cases act on c0 to c5 directly. InsertCols(6, 1) shows that the position just past the
// last column is valid and appends. RemoveCols(4, 10) shows that a count reaching past the end is
// cut to the columns that exist, here c4 and c5.
INSTANTIATE_TEST_SUITE_P(
    Edits, AdvColumnGridStructure,
    testing::Values(
        StructureCase{"insert", [](TAdvColumnGrid& g) { g.InsertCols(2, 2); },
                      {"c0", "c1", "", "", "c2", "c3", "c4", "c5"}, 8, 0},
        StructureCase{"insert_at_end", [](TAdvColumnGrid& g) { g.InsertCols(6, 1); },
                      {"c0", "c1", "c2", "c3", "c4", "c5", ""}, 7, 0},
        StructureCase{"remove", [](TAdvColumnGrid& g) { g.RemoveCols(1, 2); }, {"c0", "c3", "c4", "c5"}, 4, 0},
        StructureCase{"remove_cut_at_end", [](TAdvColumnGrid& g) { g.RemoveCols(4, 10); }, {"c0", "c1", "c2", "c3"}, 4, 0},
        StructureCase{"remove_over_hidden",
                      [](TAdvColumnGrid& g) {
                          // RemoveCols counts real columns, so the hidden one lies inside the
                          // removed range: real 1 to 3 are c1, c2 and c3. Three columns are left
                          // and none of them is hidden.
                          g.HideColumn(2);
                          g.RemoveCols(1, 3);
                      },
                      {"c0", "c4", "c5"}, 3, 0},
        StructureCase{"remove_keeps_other_hidden",
                      [](TAdvColumnGrid& g) {
                          // The hidden column lies outside the removed range and stays hidden. It
                          // moves from real position 4 to 3, which leaves 4 displayed columns and
                          // 1 hidden.
                          g.HideColumn(4);
                          g.RemoveCols(1, 1);
                      },
                      {"c0", "c2", "c3", "c4", "c5"}, 4, 1},
        StructureCase{"library_delete", [](TAdvColumnGrid& g) { g.DeleteCols(0, 2); }, {"c2", "c3", "c4", "c5"}, 4, 0},
        StructureCase{"move_right", [](TAdvColumnGrid& g) { g.MoveColumn(1, 4); },
                      {"c0", "c2", "c3", "c4", "c1", "c5"}, 6, 0},
        StructureCase{"move_left_over_hidden",
                      [](TAdvColumnGrid& g) {
                          // Once real column 2 is hidden, the displayed positions 0 to 4 stand for
                          // real columns 0, 1, 3, 4 and 5. MoveColumn takes displayed positions,
                          // unlike RemoveCols.
                          g.HideColumn(2);
                          g.MoveColumn(4, 1);  // displayed 4 = real 5, displayed 1 = real 1
                      },
                      {"c0", "c5", "c1", "c2", "c3", "c4"}, 5, 1},
        StructureCase{"whole_grid_change",
                      [](TAdvColumnGrid& g) {
                          // The first Delete takes the grid along to 5 columns. The second runs
                          // with updates blocked and leaves 4 items for 5 columns. AllCellsChanged
                          // then restores the match by adding an item, which is why the last
                          // expected name is empty.
                          g.Columns().Delete(5);
                          g.Columns().SetNoRecursiveUpdate(true);
                          g.Columns().Delete(4);
                          g.Columns().SetNoRecursiveUpdate(false);
                          g.AllCellsChanged();
                      },
                      {"c0", "c1", "c2", "c3", ""}, 5, 0}),
    [](const testing::TestParamInfo<StructureCase>& i) { return i.param.name; });

TEST(AdvColumnGridItems, RemovingAColumnOutsideTheGridRaisesAndChangesNothing)
{
    TAdvColumnGrid g;
    nameItems(g);
    // TotalColCount is the first index past the end. Removal refuses it, although insertion
    // accepts the same position in order to append.
    EXPECT_THROW(g.RemoveCols(g.TotalColCount(), 1), EAdvGridError);
    EXPECT_THROW(g.RemoveCols(-1, 1), EAdvGridError);
    // A count of zero at a valid position is accepted and does nothing. The names checked below
    // cover this call as well as the two that raise.
    g.RemoveCols(0, 0);
    EXPECT_EQ(itemNames(g), (QStringList{"c0", "c1", "c2", "c3", "c4"}));
}

TEST(AdvColumnGridItems, MoveCarriesEverySettingAndReportsRealIndexes)
{
    TAdvColumnGrid g;
    g.SetColCount(6);
    g.SetEnhRowColMove(true);  // sizes travel with their columns
    // With real column 1 hidden, displayed 2 is real 3 and displayed 4 is real 5. Those different
    // numbers let the test tell whether the events report displayed or real indexes.
    g.HideColumn(1);
    QMenu menu;
    TGridColumnItem* moving = g.Columns()[3];  // displayed 2
    moving->SetHeader("Qty");
    moving->SetEditor(edComboList);
    moving->ComboItems().Add("one");
    moving->SetWidth(80);
    moving->SetColumnPopupType(cpAllCellsLClick);
    moving->SetPrintFontCustom(false);
    moving->SetColumnPopup(&menu);
    std::vector<std::pair<int, int>> moved;
    // Collects the reported pairs for two later checks: that the indexes are real ones, and that
    // moves which do nothing or raise add no further pair.
    g.OnAfterColumnMoved = [&](TObject* s, int f, int t) {
        EXPECT_EQ(s, &g);
        moved.emplace_back(f, t);
    };
    // The grid's column-moved event comes from the base step, before the items follow the column.
    std::vector<TGridColumnItem*> atEvent;
    // Looks up the item at the reported source index while the event runs. Code handling
    // OnColumnMoved still finds the moving item at its old place, and OnAfterColumnMoved is the
    // event to use for the new order.
    g.OnColumnMoved = [&](TObject*, int f, int) {
        EXPECT_TRUE(moved.empty()) << "before OnAfterColumnMoved";
        atEvent.push_back(g.Columns()[f]);
    };
    g.MoveColumn(2, 4);  // displayed 2 -> 4, real 3 -> 5
    ASSERT_EQ(atEvent.size(), 1u);
    EXPECT_EQ(atEvent[0], moving) << "the items were not moved yet";
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], std::make_pair(3, 5));
    TGridColumnItem* now = g.Columns()[5];
    // The comparison is of pointers: the move reorders the items instead of copying settings
    // between them. A pointer to an item therefore stays valid across a move, and settings that
    // Assign leaves out travel as well.
    EXPECT_EQ(now, moving) << "the item itself travels";
    EXPECT_EQ(now->Header(), "Qty");
    EXPECT_EQ(now->Editor(), edComboList);
    EXPECT_EQ(now->ComboItems().Count(), 1);
    // Width is the grid's width for the item's column and WidthField is the number stored in the
    // item. Both must agree after the move.
    EXPECT_EQ(now->Width(), 80);
    EXPECT_EQ(now->WidthField(), 80);
    EXPECT_EQ(now->ColumnPopupType(), cpAllCellsLClick) << "settings Assign does not copy travel too";
    EXPECT_FALSE(now->PrintFontCustom());
    EXPECT_EQ(now->ColumnPopup(), &menu);
    EXPECT_EQ(g.Cells(5, 0), "Qty");
    g.MoveColumn(3, 3);
    EXPECT_EQ(moved.size(), 1u) << "a move onto itself moves nothing and reports nothing";
    // Targets are displayed positions, so with one of six columns hidden the valid range is 0 to 4
    // and ColCount() is the first value refused. The check after it shows that the failed move
    // reported nothing.
    EXPECT_THROW(g.MoveColumn(0, g.ColCount()), EAdvGridError);
    EXPECT_EQ(moved.size(), 1u);
}

// ---------------------------------------------------------------------------------------------------------
// The collection's own changes

TEST(AdvColumnGridCollection, AddingAndDeletingItemsSetsTheColumnCount)
{
    TAdvColumnGrid g;
    ASSERT_EQ(g.ColCount(), 5);
    g.Columns().Add();
    EXPECT_EQ(g.ColCount(), 6);
    g.Columns().Delete(0);
    g.Columns().Delete(0);
    EXPECT_EQ(g.ColCount(), 4);
    // Not down to the fixed columns: the item count may fall below them, the grid keeps its columns.
    g.SetFixedCols(1);
    while (g.Columns().Count() > 1) g.Columns().Delete(0);
    // The deletions go from 4 items to 1. At 2 items the grid still follows to 2 columns. At 1
    // item the count no longer exceeds the single fixed column, so the grid stays at 2.
    EXPECT_EQ(g.ColCount(), 2);

    TAdvColumnGrid b;
    // Changes between BeginUpdate and EndUpdate are held back. The two added items reach the grid
    // together at EndUpdate, taking it from 5 columns to 7.
    b.Columns().BeginUpdate();
    b.Columns().Add();
    b.Columns().Add();
    EXPECT_EQ(b.ColCount(), 5) << "inside a bracket nothing follows yet";
    b.Columns().EndUpdate();
    EXPECT_EQ(b.ColCount(), 7);

    // Unlike the bracket above, this flag drops the update instead of postponing it: the
    // collection now has 8 items and the grid still has 7 columns.
    b.Columns().SetNoRecursiveUpdate(true);
    b.Columns().Add();
    EXPECT_EQ(b.ColCount(), 7);
    b.Columns().SetNoRecursiveUpdate(false);
    // Count() is one past the last index, so reading it raises, as does deleting at a negative
    // index.
    EXPECT_THROW(b.Columns().Items(b.Columns().Count()), platform::EListError);
    EXPECT_THROW(b.Columns().Delete(-1), platform::EListError);
    EXPECT_THROW(b.Columns().Insert(b.Columns().Count() + 1), platform::EListError);
}

TEST(AdvColumnGridCollection, InsertGivesConstructorDefaultsOnly)
{
    TAdvColumnGrid g;
    g.Columns()[0]->SetAlignment(taRightJustify);
    g.Columns()[0]->SetCheckTrue("1");
    // Insert differs from Add here: the new item ignores the alignment and check value of the item
    // before it. The column count still follows, from 5 to 6.
    TGridColumnItem* item = g.Columns().Insert(1);
    EXPECT_EQ(g.Columns().Count(), 6);
    EXPECT_EQ(g.ColCount(), 6);
    EXPECT_EQ(item->Index(), 1);
    EXPECT_EQ(item->Alignment(), taLeftJustify);
    EXPECT_EQ(item->CheckTrue(), "Y");
}

TEST(AdvColumnGridCollection, AssignCopiesTheItemsAndTheGridFollows)
{
    TAdvColumnGrid a;
    a.SetColCount(3);
    a.Columns()[2]->SetHeader("Third");
    a.Columns()[1]->SetEditor(edDataCheckBox);
    TAdvColumnGrid b;
    // b starts with 5 columns, so the copy has to shrink the grid to 3 as well as bring over the
    // settings.
    b.SetColumns(a.Columns());
    EXPECT_EQ(b.ColCount(), 3);
    EXPECT_EQ(b.Columns()[2]->Header(), "Third");
    EXPECT_EQ(b.Columns()[1]->Editor(), edDataCheckBox);
    EXPECT_EQ(b.Cells(2, 0), "Third") << "the update rebuilt the headers";
}

// A form resource read while loading: the collection's items are read as they stand, load completion matches
// them to the count once and records the design order.
TEST(AdvColumnGridCollection, LoadCompletionMatchesOnceAndRecordsTheDesignOrder)
{
    TAdvColumnGrid g;
    g.BeginLoading();
    g.SetColCount(6);
    // Clearing while loading leaves the column count at 6, so the three items added next are a
    // deliberate mismatch for Loaded to settle.
    g.Columns().Clear();
    for (int i = 0; i < 3; ++i) g.Columns().Add()->SetName(QStringLiteral("k%1").arg(i));
    EXPECT_EQ(g.ColCount(), 6) << "no update while loading";
    g.Loaded();
    // The first item load completion adds runs the update, which sets the column count to the items.
    EXPECT_EQ(g.Columns().Count(), 4);
    EXPECT_EQ(g.ColCount(), 4);
    // Load completion numbers the items by their present position, including the one it added
    // itself. ResetOrganization later works from these values.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.Columns()[i]->DefIdx(), i);

    // When the counts already agree, load completion has no item to add, so no update runs and the
    // column count stays as it was read.
    TAdvColumnGrid same;
    same.BeginLoading();
    same.SetColCount(4);
    same.Loaded();
    EXPECT_EQ(same.ColCount(), 4);
    EXPECT_EQ(same.Columns().Count(), 4);
}

TEST(AdvColumnGridCollection, ResetOrganizationPutsEveryColumnAtItsDesignPosition)
{
    TAdvColumnGrid g;
    g.SetColCount(6);
    nameItems(g);
    nameCells(g);
    // SetOrganization takes the present order as the design order, so the reset straight after it
    // finds nothing out of place.
    g.Columns().SetOrganization();
    g.Columns().ResetOrganization();
    EXPECT_EQ(itemNames(g), (QStringList{"c0", "c1", "c2", "c3", "c4", "c5"})) << "design order already: nothing moves";

    // design[i] is the position that column ci should take: c0 goes to 3, c1 to 0, c2 to 5, c3 to
    // 1, c4 stays at 4 and c5 goes to 2. Read by position, that gives c1, c3, c5, c0, c4, c2.
    const std::vector<int> design{3, 0, 5, 1, 4, 2};
    for (int i = 0; i < 6; ++i) g.Columns()[i]->SetDefIdx(design[static_cast<std::size_t>(i)]);
    g.Columns().ResetOrganization();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(g.Columns()[i]->DefIdx(), i);
    EXPECT_EQ(itemNames(g), (QStringList{"c1", "c3", "c5", "c0", "c4", "c2"}));
    EXPECT_EQ(cellNames(g), itemNames(g)) << "the columns moved with their items";
}

// Each pass walks the positions upwards and moves every column whose design position lies below it; the
// passes repeat until one moves nothing, so a reversed order takes two passes of two moves.
TEST(AdvColumnGridCollection, ResetOrganizationMovesPassByPass)
{
    TAdvColumnGrid g;
    g.SetColCount(4);
    nameItems(g);
    for (int i = 0; i < 4; ++i) g.Columns()[i]->SetDefIdx(3 - i);
    std::vector<std::pair<int, int>> moves;
    g.OnAfterColumnMoved = [&](TObject*, int From, int To) { moves.push_back({From, To}); };
    g.Columns().ResetOrganization();
    // The first pass moves c2 to 1 and c3 to 0, giving c3, c0, c2, c1. The second moves c2 to 1
    // and c1 to 2, giving c3, c2, c1, c0. A third pass finds nothing to move and ends the loop.
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{2, 1}, {3, 0}, {2, 1}, {3, 2}}));
    EXPECT_EQ(itemNames(g), (QStringList{"c3", "c2", "c1", "c0"}));
}

// Repeated design positions (new columns take the DefIdx of the item before them) would make the passes
// move two columns round for ever; the passes stop once an arrangement comes back.
TEST(AdvColumnGridCollection, ResetOrganizationEndsOnRepeatedPositions)
{
    TAdvColumnGrid g;
    g.SetColCount(4);
    nameItems(g);
    // c0 and c1 both claim position 1. The 9 lies past the last column, which does no harm because
    // a column moves only towards a lower position, so c3 stays where it is.
    for (int i = 0; i < 4; ++i) g.Columns()[i]->SetDefIdx(std::vector<int>{1, 1, 0, 9}[static_cast<std::size_t>(i)]);
    int moves = 0;
    g.OnAfterColumnMoved = [&](TObject*, int, int) { ++moves; };
    g.Columns().ResetOrganization();
    // The first pass moves c2 to the front, giving c2, c0, c1, c3. The second moves c1 before c0,
    // giving c2, c1, c0, c3. A third would put c0 back before c1, an order already seen, so the
    // work ends after two moves.
    EXPECT_EQ(itemNames(g), (QStringList{"c2", "c1", "c0", "c3"}));
    EXPECT_EQ(moves, 2);
}

namespace {

// A column class of its own: the collection makes its items through GetItemClass, and the item's copy and
// display name are the class's.
class TTaggedColumn : public TGridColumnItem {
public:
    explicit TTaggedColumn(TGridColumnCollection* C) : TGridColumnItem(C) {}
    void Assign(const TObject* Source) override
    {
        // Counted before the base copy runs, so the test can tell that this override was entered
        // and not only that the fields were copied.
        ++assigned;
        TGridColumnItem::Assign(Source);
    }
    QString GetDisplayName() const override { return "tagged " + TGridColumnItem::GetDisplayName(); }
    int assigned = 0;
};

class TTaggedColumns : public TGridColumnCollection {
public:
    using TGridColumnCollection::TGridColumnCollection;
    // The factory step behind both Add and Insert. The item is built with this collection as its
    // owner, which is how it can answer for its index.
    std::unique_ptr<TGridColumnItem> GetItemClass() override { return std::make_unique<TTaggedColumn>(this); }
};

}  // namespace

TEST(AdvColumnGridCollection, ItemsComeFromTheItemClassAndAnswerThroughTheirOwnSteps)
{
    TAdvColumnGrid g;
    // A second collection on the same grid, separate from the one g.Columns() returns. Its items
    // are numbered among themselves.
    TTaggedColumns columns(&g);
    TGridColumnItem* added = columns.Add();
    TGridColumnItem* inserted = columns.Insert(0);
    auto* tagged = dynamic_cast<TTaggedColumn*>(added);
    ASSERT_NE(tagged, nullptr);
    ASSERT_NE(dynamic_cast<TTaggedColumn*>(inserted), nullptr);
    added->SetName("Qty");
    // Inserting at 0 pushed the first item to index 1, and the display name shows the present
    // index. The prefix proves that the call goes through the override.
    EXPECT_EQ(added->DisplayName(), "tagged Col 1: Qty");
    // Taken as a baseline because only the one extra Assign matters, not how often it may have run
    // while the items were made.
    const int before = tagged->assigned;
    columns.SetItem(1, inserted);
    EXPECT_EQ(tagged->assigned, before + 1) << "copying into an item runs its own Assign";
}

// ---------------------------------------------------------------------------------------------------------
// Settings and their writes

TEST(AdvColumnGridSettings, ConstructorDefaults)
{
    TAdvColumnGrid g;
    TFont f;
    f.SetName("Verdana");
    f.SetColor(clNavy);
    // Font and colour are set before Add, because a new item takes both from the grid when it is
    // made.
    g.SetFont(f);
    g.SetColor(clCream);
    g.Columns().Add();
    const TGridColumnItem& i = *g.Columns()[g.Columns().Count() - 1];
    EXPECT_EQ(i.Font(), f);
    EXPECT_EQ(i.Color(), clCream);
    const TGridColumnItem& first = *g.Columns()[0];
    EXPECT_EQ(first.Width(), g.DefaultColWidth());
    EXPECT_EQ(first.Alignment(), taLeftJustify);
    EXPECT_EQ(first.Editor(), edNormal);
    EXPECT_EQ(first.DropDownCount(), 8);
    EXPECT_EQ(first.SpinStep(), 1);
    EXPECT_EQ(first.CheckTrue(), "Y");
    EXPECT_EQ(first.CheckFalse(), "N");
    EXPECT_EQ(first.PrintColor(), clWhite);
    EXPECT_EQ(first.BorderPen().Color(), clSilver);
    EXPECT_EQ(first.BorderPen().Width(), 1);
    EXPECT_EQ(first.PrintBorderPen().Color(), clBlack);
    EXPECT_EQ(first.PrintBorders(), (TCellBorders{cbTop, cbLeft, cbRight, cbBottom}));
    EXPECT_TRUE(first.Borders().Empty());
    EXPECT_TRUE(first.PrintBorderCustom());
    EXPECT_TRUE(first.PrintFontCustom());
    EXPECT_EQ(first.ColumnPopupType(), cpFixedCellsRClick);

    // An item without a collection has no grid to take a colour, font or width from, so it shows
    // its bare values and an index of -1.
    TGridColumnItem loose;
    EXPECT_EQ(loose.Color(), 0u);
    EXPECT_EQ(loose.Width(), 0) << "no grid to ask";
    EXPECT_EQ(loose.Index(), -1);
    EXPECT_EQ(loose.Font(), TFont());
}

// What a write does: Update (the grid follows the items: seen as an empty header taking the header cell's
// text) and a repaint request.
struct WriteCase {
    // Forms the test's name, so only letters, digits and underscores are allowed.
    const char* name;
    std::function<void(TGridColumnItem&)> write;
    bool updates;
    bool repaints;
};

class AdvColumnGridWrites : public testing::TestWithParam<WriteCase> {};

// The written item is column 1 while the probe is column 3, so the header text can arrive there
// only through an update of the whole grid. Setting the probe cell does not run that update by
// itself.
TEST_P(AdvColumnGridWrites, UpdateAndRepaintAsEachSettingSays)
{
    const WriteCase& c = GetParam();
    TAdvColumnGrid g;
    g.SetCells(3, 0, "from cell");
    TGridColumnItem& item = *g.Columns()[1];
    // Read after the cell has been set up, so repaint requests caused by the preparation are not
    // counted as the effect of the write.
    const int before = g.RepaintRequests();
    c.write(item);
    // Both checks compare against the flags in each direction, so a setting that starts to update
    // or repaint without need fails just like one that stops doing so.
    EXPECT_EQ(g.Columns()[3]->Header() == "from cell", c.updates);
    EXPECT_EQ(g.RepaintRequests() > before, c.repaints);
}

TFont boldFont()
{
    TFont f;
    f.SetStyle({fsBold});
    return f;
}

// Settings marked true, true run the update, which also repaints. Those marked false, true only
// repaint. For the editor the kind decides: a switch to the data check box repaints, a switch to a
// combo list does not, and writing the present value does nothing.
INSTANTIATE_TEST_SUITE_P(
    Settings, AdvColumnGridWrites,
    testing::Values(WriteCase{"Font", [](TGridColumnItem& i) { i.SetFont(boldFont()); }, true, true},
                    WriteCase{"HeaderFont", [](TGridColumnItem& i) { i.SetHeaderFont(boldFont()); }, true, true},
                    WriteCase{"PrintFont", [](TGridColumnItem& i) { i.SetPrintFont(boldFont()); }, false, false},
                    WriteCase{"Color", [](TGridColumnItem& i) { i.SetColor(clYellow); }, true, true},
                    WriteCase{"Fixed", [](TGridColumnItem& i) { i.SetFixed(true); }, true, true},
                    WriteCase{"Password", [](TGridColumnItem& i) { i.SetPassword(true); }, true, true},
                    WriteCase{"Borders", [](TGridColumnItem& i) { i.SetBorders({cbTop}); }, true, true},
                    WriteCase{"BorderPen", [](TGridColumnItem& i) { i.SetBorderPen(TPen()); }, true, true},
                    WriteCase{"ShowBands", [](TGridColumnItem& i) { i.SetShowBands(true); }, true, true},
                    WriteCase{"Alignment", [](TGridColumnItem& i) { i.SetAlignment(taCenter); }, false, true},
                    WriteCase{"HeaderAlignment", [](TGridColumnItem& i) { i.SetHeaderAlignment(taCenter); }, false, true},
                    WriteCase{"FloatFormat", [](TGridColumnItem& i) { i.SetFloatFormat("%.1f"); }, false, true},
                    WriteCase{"Filter", [](TGridColumnItem& i) { i.Filter().Add("a=1"); }, false, true},
                    WriteCase{"ComboItems", [](TGridColumnItem& i) { i.ComboItems().Add("x"); }, false, false},
                    WriteCase{"ReadOnly", [](TGridColumnItem& i) { i.SetReadOnly(true); }, false, false},
                    WriteCase{"CheckTrue", [](TGridColumnItem& i) { i.SetCheckTrue("1"); }, false, false},
                    WriteCase{"EditorComboList", [](TGridColumnItem& i) { i.SetEditor(edComboList); }, false, false},
                    WriteCase{"EditorDataCheckBox", [](TGridColumnItem& i) { i.SetEditor(edDataCheckBox); }, false, true},
                    WriteCase{"EditorSame", [](TGridColumnItem& i) { i.SetEditor(edNormal); }, false, false}),
    [](const testing::TestParamInfo<WriteCase>& i) { return i.param.name; });

TEST(AdvColumnGridSettings, EditorRepaintsWhenLeavingTheCheckBoxKindToo)
{
    TAdvColumnGrid g;
    g.Columns()[1]->SetEditor(edDataCheckBox);
    // The baseline is taken after the switch to the check box, so only leaving that kind is
    // measured. A combo list chosen from a normal editor asks for no repaint.
    const int before = g.RepaintRequests();
    g.Columns()[1]->SetEditor(edComboList);
    EXPECT_GT(g.RepaintRequests(), before);
}

TEST(AdvColumnGridSettings, HeaderWritesTheHeaderCellAndTheHeaderList)
{
    TAdvColumnGrid g;
    // Written to the cell and not through the item. The header write on column 2 below runs the
    // update, which must pick this text up into item 4 and not clear the cell because the item's
    // header was empty.
    g.SetCells(4, 0, "typed");
    g.Columns()[2]->SetHeader("Name");
    EXPECT_EQ(g.Cells(2, 0), "Name");
    ASSERT_EQ(g.ColumnHeaders().Count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.ColumnHeaders()[i], g.Columns()[i]->Header()) << i;
    EXPECT_EQ(g.Columns()[4]->Header(), "typed") << "a header cell written directly is kept";
    EXPECT_EQ(g.Cells(4, 0), "typed");

    TAdvColumnGrid bare;
    // With no fixed rows, row 0 holds data. The header then lives only in the item and in the
    // header list, and writing it to the cell would destroy a value.
    bare.SetFixedRows(0);
    bare.SetCells(1, 0, "data");
    bare.Columns()[1]->SetHeader("Head");
    EXPECT_EQ(bare.Columns()[1]->Header(), "Head");
    EXPECT_EQ(bare.ColumnHeaders()[1], "Head");
    EXPECT_EQ(bare.Cells(1, 0), "data") << "without fixed rows no cell is a header";
}

TEST(AdvColumnGridSettings, HeaderListChangesReachTheItems)
{
    TAdvColumnGrid g;
    TStringList l;
    // Three texts for five columns: the first three items take them in order and the remaining two
    // are left alone.
    for (const char* s : {"A", "B", "C"}) l.Add(s);
    g.SetColumnHeaders(l);
    EXPECT_EQ(g.Columns()[0]->Header(), "A");
    EXPECT_EQ(g.Columns()[2]->Header(), "C");
    EXPECT_EQ(g.Columns()[3]->Header(), "") << "items beyond the list keep theirs";
    EXPECT_EQ(g.Cells(1, 0), "B");
}

TEST(AdvColumnGridSettings, WidthIsTheGridsWidthOfTheRealColumn)
{
    TAdvColumnGrid g;
    g.SetColCount(4);
    g.HideColumn(1);
    // The item addresses its column by real index, so the width can be set while the column is
    // hidden. AllColWidths also counts by real index and can read it back at once.
    g.Columns()[1]->SetWidth(33);
    EXPECT_EQ(g.AllColWidths(1), 33);
    g.UnHideColumn(1);
    EXPECT_EQ(g.ColWidths(1), 33) << "a hidden column's width comes back with it";
    g.Columns()[2]->SetWidth(90);
    EXPECT_EQ(g.ColWidths(2), 90);
    EXPECT_EQ(g.Columns()[2]->WidthField(), 90);
    // The opposite direction: a width set on the grid must be stored in the item too, otherwise a
    // later Assign would copy the stale 90.
    g.SetColWidths(2, 120);
    EXPECT_EQ(g.Columns()[2]->Width(), 120);
    EXPECT_EQ(g.Columns()[2]->WidthField(), 120) << "the grid's width change reaches the stored field";
}

TEST(AdvColumnGridSettings, AssignCopiesPlainFieldsAndTheWidthFieldOnly)
{
    TAdvColumnGrid g;
    QMenu menu;
    TGridColumnItem& s = *g.Columns()[1];
    s.SetWidth(80);
    s.SetAlignment(taRightJustify);
    s.SetHeaderAlignment(taCenter);
    s.SetHeader("Src");
    s.SetName("src");
    s.SetTag(7);
    s.SetEditor(edSpinEdit);
    s.SetSpinMin(1);
    s.SetSpinMax(9);
    s.SetSpinStep(2);
    s.SetDropDownCount(3);
    s.ComboItems().Add("x");
    s.Filter().Add("Small=<10");
    s.SetFilterCaseSensitive(true);
    s.SetFloatFormat("%.3f");
    s.SetDefIdx(4);
    s.SetColor(clAqua);
    s.SetHeaderFont(boldFont());
    s.SetColumnPopup(&menu);
    s.SetColumnPopupType(cpAllCellsRClick);
    s.SetPrintBorderCustom(false);
    TGridColumnItem& t = *g.Columns()[3];
    t.Assign(&s);
    // The stored number is copied but the grid is not told, so Width, which asks the grid, still
    // gives the default. The same holds for the header: the item has the text and the cell stays
    // empty.
    EXPECT_EQ(t.WidthField(), 80);
    EXPECT_EQ(t.Width(), g.DefaultColWidth()) << "the width is not applied to the target's column";
    EXPECT_EQ(t.Alignment(), taRightJustify);
    EXPECT_EQ(t.HeaderAlignment(), taCenter);
    EXPECT_EQ(t.Header(), "Src");
    EXPECT_EQ(g.Cells(3, 0), "") << "no header write";
    EXPECT_EQ(t.Name(), "src");
    EXPECT_EQ(t.Tag(), 7);
    EXPECT_EQ(t.Editor(), edSpinEdit);
    EXPECT_EQ(t.SpinMax(), 9);
    EXPECT_EQ(t.DropDownCount(), 3);
    EXPECT_EQ(t.ComboItems().Items(), QStringList{"x"});
    EXPECT_EQ(t.Filter().Items(), QStringList{"Small=<10"});
    EXPECT_TRUE(t.FilterCaseSensitive());
    EXPECT_EQ(t.FloatFormat(), "%.3f");
    EXPECT_EQ(t.DefIdx(), 4);
    EXPECT_EQ(t.Color(), clAqua);
    EXPECT_EQ(t.HeaderFont(), boldFont());
    EXPECT_EQ(t.ColumnPopup(), &menu);
    EXPECT_EQ(t.ColumnPopupType(), cpFixedCellsRClick) << "not copied";
    EXPECT_TRUE(t.PrintBorderCustom()) << "not copied";

    const int count = g.Columns().Count();
    // A source that is not a column item, or is null, is ignored without raising and leaves the
    // earlier copy in place.
    t.Assign(&g);  // not an item
    t.Assign(nullptr);
    EXPECT_EQ(t.Header(), "Src");
    EXPECT_EQ(g.Columns().Count(), count);
}

TEST(AdvColumnGridSettings, AddTakesTheVisualsOfTheItemBeforeIt)
{
    TAdvColumnGrid g;
    g.SetColor(clCream);
    // The last of the five items is the one Add takes as its model. Each value set here differs
    // from the default, so a setting that is not passed on cannot pass unnoticed.
    TGridColumnItem& last = *g.Columns()[4];
    last.SetAlignment(taCenter);
    last.SetBorders({cbLeft});
    TPen pen;
    pen.SetColor(clRed);
    last.SetBorderPen(pen);
    last.SetCheckTrue("T");
    last.SetCheckFalse("F");
    last.SetEditor(edDataCheckBox);
    last.SetReadOnly(true);
    last.SetSpinMax(5);
    last.SetPrintColor(clYellow);
    last.SetMinSize(10);
    last.Filter().Add("a");
    last.SetFloatFormat("%.1f");
    last.SetColor(clRed);
    last.SetFont(boldFont());
    last.SetHeaderFont(boldFont());
    last.SetHeader("H");
    last.SetName("n");
    last.SetTag(3);
    last.SetDropDownCount(20);
    last.ComboItems().Add("i");
    TGridColumnItem& added = *g.Columns().Add();
    EXPECT_EQ(added.Alignment(), taCenter);
    EXPECT_EQ(added.Borders(), TCellBorders{cbLeft});
    EXPECT_EQ(added.BorderPen().Color(), clRed);
    EXPECT_EQ(added.CheckTrue(), "T");
    EXPECT_EQ(added.CheckFalse(), "F");
    EXPECT_EQ(added.Editor(), edDataCheckBox);
    EXPECT_TRUE(added.ReadOnly());
    EXPECT_EQ(added.SpinMax(), 5);
    EXPECT_EQ(added.PrintColor(), clYellow);
    EXPECT_EQ(added.MinSize(), 10);
    EXPECT_EQ(added.Filter().Count(), 1);
    EXPECT_EQ(added.FloatFormat(), "%.1f");
    // From here on the settings that do not count as visuals: colour and fonts come from the grid,
    // while the header, name, tag, drop-down count and combo items start fresh.
    EXPECT_EQ(added.Color(), clCream) << "the grid's colour";
    EXPECT_EQ(added.Font(), g.Font()) << "the grid's font";
    EXPECT_EQ(added.HeaderFont(), g.Font());
    EXPECT_EQ(added.Header(), "");
    EXPECT_EQ(added.Name(), "");
    EXPECT_EQ(added.Tag(), 0);
    EXPECT_EQ(added.DropDownCount(), 8);
    EXPECT_EQ(added.ComboItems().Count(), 0);
}

TEST(AdvColumnGridSettings, ItemsOutsideACollectionReachNoGrid)
{
    TGridColumnItem loose;
    TAdvColumnGrid g;
    // Steps that need the item's grid raise when there is none. The plain setters further down
    // still work, since they can store their value in the item alone.
    EXPECT_THROW(loose.AssignVisuals(g.Columns()[0]), platform::EInvalidCast);
    EXPECT_THROW(loose.GetRows(1), platform::EInvalidCast);
    EXPECT_THROW(loose.SetInts(1, 5), platform::EInvalidCast);
    loose.SetHeader("x");
    loose.SetColor(clRed);
    loose.SetWidth(70);
    EXPECT_EQ(loose.Header(), "x");
    EXPECT_EQ(loose.WidthField(), 70);
    // The braces make the declaration a statement block, which the macro needs. Building the
    // object on a loose item is expected to raise.
    EXPECT_THROW({ TAdvColumnGridIO io(&loose); }, platform::EInvalidCast);
}

TEST(AdvColumnGridSettings, DisplayNameAndLookupByName)
{
    TAdvColumnGrid g;
    EXPECT_EQ(g.Columns()[0]->GetDisplayName(), "Column 0");
    g.Columns()[2]->SetName("Qty");
    EXPECT_EQ(g.Columns()[2]->GetDisplayName(), "Col 2: Qty");
    // Two items now share a name, and the lookup returns the one with the lower index. It compares
    // letter case exactly and answers null when nothing matches.
    g.Columns()[4]->SetName("Qty");
    EXPECT_EQ(g.GetColumnByName("Qty"), g.Columns()[2]);
    EXPECT_EQ(g.GetColumnByName("qty"), nullptr);
    EXPECT_EQ(g.GetColumnByName("Other"), nullptr);
}

TEST(AdvColumnGridSettings, TypedCellAccessThroughTheItem)
{
    TAdvColumnGrid g;
    g.SetColCount(4);
    g.HideColumn(1);
    TGridColumnItem& item = *g.Columns()[2];  // real column 2, displayed 1
    item.SetInts(3, 42);
    // Cells takes the real column as well, so 2 is right here although the column is displayed at
    // position 1. The integer is stored as its text.
    EXPECT_EQ(g.Cells(2, 3), "42");
    EXPECT_EQ(item.GetInts(3), 42);
    item.SetRows(4, "text");
    EXPECT_EQ(item.GetRows(4), "text");
    item.SetFloats(5, 1.5);
    EXPECT_DOUBLE_EQ(item.GetFloats(5), 1.5);
}

// ---------------------------------------------------------------------------------------------------------
// Removed components, scaling, grouping, identity

TEST(AdvColumnGridComponents, ReferencesToRemovedComponentsAreDropped)
{
    TAdvColumnGrid g;
    QMenu kept;
    auto menu = std::make_unique<QMenu>();
    QObject link;
    g.Columns()[1]->SetColumnPopup(menu.get());
    g.Columns()[2]->SetColumnPopup(&kept);
    g.Columns()[1]->SetEditLink(&link);
    // Only references to the named object are dropped: the edit link goes and the popup menu of
    // the same item stays.
    g.HandleNotification(&link);
    EXPECT_EQ(g.Columns()[1]->EditLink(), nullptr);
    EXPECT_EQ(g.Columns()[1]->ColumnPopup(), menu.get());
    // Destroys the menu without a call to HandleNotification, so the reference has to clear
    // itself. The kept menu below covers the other way, being dropped by notification while it
    // still exists.
    menu.reset();
    EXPECT_EQ(g.Columns()[1]->ColumnPopup(), nullptr) << "a destroyed menu is never referred to";
    g.HandleNotification(&kept);
    EXPECT_EQ(g.Columns()[2]->ColumnPopup(), nullptr);
}

TEST(AdvColumnGridComponents, ScalingSizesTheDisplayedColumnsFonts)
{
    TAdvColumnGrid g;
    g.SetColCount(3);
    TFont f;
    f.SetSize(8);
    for (int i = 0; i < 3; ++i) {
        g.Columns()[i]->SetFont(f);
        g.Columns()[i]->SetHeaderFont(f);
    }
    g.HideColumn(2);
    // The factor is 3/2, so size 8 becomes 8 * 3 / 2 = 12. Hiding a column leaves ColCount at 2,
    // so items 0 and 1 are scaled and item 2 is not.
    g.HandleScaleChange(3, 2);
    EXPECT_EQ(g.Columns()[0]->Font().Size(), 12);
    EXPECT_EQ(g.Columns()[1]->HeaderFont().Size(), 12);
    EXPECT_EQ(g.Columns()[2]->Font().Size(), 8) << "items 0 .. ColCount - 1 only";
    // A factor of one changes nothing, and a zero divisor is ignored instead of being divided by.
    g.HandleScaleChange(1, 1);
    g.HandleScaleChange(1, 0);
    EXPECT_EQ(g.Columns()[0]->Font().Size(), 12);
    // Built with true as the second argument, the grid leaves its fonts alone when scaled.
    // Otherwise the size here would go from 8 to 16.
    TAdvColumnGrid designed(nullptr, true);
    designed.Columns()[0]->SetFont(f);
    designed.HandleScaleChange(2, 1);
    EXPECT_EQ(designed.Columns()[0]->Font().Size(), 8);
}

TEST(AdvColumnGridComponents, GroupingTakesTheColumnItemAwayAndUnGroupBringsItBack)
{
    TAdvColumnGrid g;
    g.SetRowCount(5);
    const int cols = g.ColCount();
    g.Columns()[2]->SetHeader("Grouped");
    g.Columns()[2]->SetWidth(77);
    g.Columns()[3]->SetHeader("After");
    const QStringList values{"b", "a", "b", "a"};
    // Row 0 is the header, so the values start at row 1. They are out of order on purpose, to show
    // the sorting that grouping does.
    for (int r = 1; r < 5; ++r) g.SetCells(2, r, values[r - 1]);
    g.Group(2);
    EXPECT_EQ(g.GroupColumn(), 2);
    // The item of the grouped column is kept apart while it is missing from the collection.
    // UnGroup takes the header and width from there.
    EXPECT_EQ(g.SavedGroupColumn().Header(), "Grouped");
    EXPECT_EQ(g.ColCount(), cols - 1);
    EXPECT_EQ(g.Columns()[2]->Header(), "After") << "the items after the grouped one move up";
    g.UnGroup();
    EXPECT_EQ(g.GroupColumn(), -1);
    EXPECT_EQ(g.ColCount(), cols);
    EXPECT_EQ(g.Columns()[2]->Header(), "Grouped");
    EXPECT_EQ(g.Columns()[2]->Width(), 77);
    EXPECT_EQ(g.Columns()[3]->Header(), "After");
    QStringList after;
    for (int r = 1; r < g.RowCount(); ++r) after << g.Cells(2, r);
    // UnGroup removes the group rows but does not restore the earlier row order: b, a, b, a comes
    // back sorted.
    EXPECT_EQ(after, (QStringList{"a", "a", "b", "b"}));
    // A column outside the grid, or a grid that is not grouped, leaves everything alone.
    EXPECT_NO_THROW(g.Group(9));
    EXPECT_EQ(g.GroupColumn(), -1);
    EXPECT_NO_THROW(g.UnGroup());
}

TEST(AdvColumnGridComponents, VersionAndRegistration)
{
    TAdvColumnGrid g;
    EXPECT_EQ(g.GetVersionNr(), 0x03010301);
    EXPECT_EQ(g.GetVersionString(), "3.1.3.1 Aug, 2012");
    // Each registered name must lead to the same identity as the type itself, so looking a class
    // up by name and by type cannot differ.
    EXPECT_EQ(GridClassRegistry().FindClass("TAdvColumnGrid"), ClassIdOf<TAdvColumnGrid>());
    EXPECT_EQ(GridClassRegistry().FindClass("TGridColumnItem"), ClassIdOf<TGridColumnItem>());
    EXPECT_EQ(GridClassRegistry().FindClass("TGridColumnCollection"), ClassIdOf<TGridColumnCollection>());
}

}  // namespace

// ---- The collection a descendant makes ----------------------------------------------------------------------

namespace {

// Adds no behaviour. It exists as a distinct type so that a dynamic_cast can tell whether the grid
// uses the descendant's collection or the base one.
class OwnColumns : public TGridColumnCollection {
public:
    using TGridColumnCollection::TGridColumnCollection;
};

class OwnColumnGrid : public TAdvColumnGrid {
public:
    int made = 0;

protected:
    // A virtual call made in the base constructor would not reach this override, so the grid has
    // to make its collection after construction. The counter shows whether that happens more than
    // once.
    std::unique_ptr<TGridColumnCollection> CreateColumns() override
    {
        ++made;
        return std::make_unique<OwnColumns>(this);
    }
};

}  // namespace

TEST(ColumnGridCreateColumns, ADescendantsCollectionIsMadeOnceAndReachedByEveryUse)
{
    struct FirstUse {
        const char* name;
        std::function<void(OwnColumnGrid&)> use;
    };
    // Different ways into the grid that need the collection. Whichever one a caller takes, it must
    // meet the same single collection.
    const std::vector<FirstUse> uses = {
        {"Columns", [](OwnColumnGrid& g) { (void)g.Columns().Count(); }},
        {"a column looked up by name", [](OwnColumnGrid& g) { (void)g.GetColumnByName("none"); }},
        {"the column count written", [](OwnColumnGrid& g) { g.SetColCount(7); }},
        {"a cell's type asked", [](OwnColumnGrid& g) { (void)g.GetCellType(1, 1); }},
    };
    for (const FirstUse& u : uses) {
        SCOPED_TRACE(u.name);
        // A fresh grid for each use, so a collection made by one use cannot hide a fault in the
        // next.
        OwnColumnGrid g;
        g.SetColCount(4);
        u.use(g);
        EXPECT_EQ(g.made, 1);
        EXPECT_NE(dynamic_cast<OwnColumns*>(&g.Columns()), nullptr) << "the descendant's own collection";
        EXPECT_EQ(g.Columns().Count(), g.TotalColCount()) << "matched to the column count when made";
        // Changes the count after the collection exists: the items must follow in place, without a
        // second call to CreateColumns.
        g.SetColCount(g.ColCount() + 2);
        EXPECT_EQ(g.Columns().Count(), g.TotalColCount());
        EXPECT_EQ(g.made, 1) << "made once";
    }
}
