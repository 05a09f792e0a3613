// The column grid's construction, its items kept in step with the column count, inserted, removed and
// moved columns, widths, scaling, column popup menus, removed components, grouping and the version.
#include "controls/grid_edit/AdvCGrid.h"

#include "controls/grid/AdvGrid_errors.h"
#include "controls/grid_edit/AdvCGrid_errors.h"
#include "platform/ClassErrors_grid.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Marks a step of the grid that changes the column count itself.
class TOwnCountChange {
public:
    // Holds the grid's counter by reference, so nested steps add up, and the destructor takes the
    // step back on an exception too. SizeChanged leaves the items alone while the counter is above
    // zero.
    explicit TOwnCountChange(int& Counter) : c(Counter) { ++c; }
    ~TOwnCountChange() { --c; }
    TOwnCountChange(const TOwnCountChange&) = delete;
    TOwnCountChange& operator=(const TOwnCountChange&) = delete;

private:
    int& c;
};

// Number * Numerator / Denominator rounded half away from zero, without overflow.
int mulDiv(int Number, int Numerator, int Denominator)
{
    // Denominator must not be 0; HandleScaleChange checks that. Half the divisor is added to the
    // magnitude and the sign put back last: 5 * 3 / 2 = 7.5 gives (15 + 1) / 2 = 8, and -5 gives
    // -8.
    const long long p = static_cast<long long>(Number) * Numerator;
    const long long d = Denominator;
    const long long q = (std::llabs(p) + std::llabs(d) / 2) / std::llabs(d);
    return static_cast<int>((p < 0) != (d < 0) ? -q : q);
}

}  // namespace

void RegisterColumnGridClasses()
{
    // Runs from every grid's constructor, but registers once per process. The flag is set before
    // the attempt, so a refused name is not tried again with the next grid.
    static bool done = false;
    if (done) return;
    done = true;
    TClassRegistry& r = GridClassRegistry();
    try {
        r.RegisterClass(QStringLiteral("TAdvColumnGrid"), ClassIdOf<TAdvColumnGrid>());
        r.RegisterClass(QStringLiteral("TGridColumnItem"), ClassIdOf<TGridColumnItem>());
        r.RegisterClass(QStringLiteral("TGridColumnCollection"), ClassIdOf<TGridColumnCollection>());
    } catch (const EFilerError&) {
        // A name taken by another class: form streaming cannot find ours by it, the grid works all the same.
    }
}

// ---------------------------------------------------------------------------------------------------------
// Construction

TAdvColumnGrid::TAdvColumnGrid(QWidget* AOwner, bool Designing) : TZurIrovodUdav(AOwner, Designing)
{
    RegisterColumnGridClasses();
    // The place where Group keeps a column's settings for UnGroup. The column collection is not
    // made here but on first use, in columns().
    FSaveCol = std::make_unique<TGridColumnItem>();
}

TAdvColumnGrid::~TAdvColumnGrid()
{
    // Set before the collection goes: SizeChanged, ColumnHeadersChanged, ColumnMoved and
    // ColWidthsChanged return early on it, where they would otherwise ask for the collection and
    // have a new one made.
    FDestroying = true;
    FColumnCollection.reset();
    FSaveCol.reset();
}

std::unique_ptr<TGridColumnCollection> TAdvColumnGrid::CreateColumns()
{
    return std::make_unique<TGridColumnCollection>(this);
}

TGridColumnCollection& TAdvColumnGrid::columns() const
{
    if (!FColumnCollection) {
        // Never a const object (a widget), so its own steps may be run from a reader.
        auto* self = const_cast<TAdvColumnGrid*>(this);
        FColumnCollection = self->CreateColumns();
        // A descendant that makes none still gets a collection: every use counts on one.
        if (!FColumnCollection) FColumnCollection = std::make_unique<TGridColumnCollection>(self);
        TNoRecursiveUpdate guard(*FColumnCollection);
        // Comes after FColumnCollection is set, because MatchColumnItems asks for the collection
        // itself.
        self->MatchColumnItems();
    }
    return *FColumnCollection;
}

// Takes a real column index, hidden columns counted, and gives nullptr outside the items. Callers
// holding a displayed column translate it with RealColIndex first.
TGridColumnItem* TAdvColumnGrid::itemAt(int i) const
{
    TGridColumnCollection& c = columns();
    if (i < 0 || i >= c.Count()) return nullptr;
    return c.FItems[static_cast<std::size_t>(i)].get();
}

bool TAdvColumnGrid::isInnerCell(int ACol, int ARow) const
{
    // Leaves out the fixed columns on the right and the footer rows. ACol is measured against the
    // total column count, hidden columns included.
    return isDataCell(ACol, ARow) && ACol < TotalColCount() - FixedRightCols() && ARow < RowCount() - FixedFooters();
}

TGridColumnItem* TAdvColumnGrid::GetColumnByName(const QString& AValue) const
{
    // The comparison is case-sensitive, and of several items with the same name the first one
    // wins.
    for (const auto& item : columns().FItems)
        if (item->Name() == AValue) return item.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Items and the column count

void TAdvColumnGrid::MatchColumnItems()
{
    // Adds and deletes at the end only. A caller that knows which columns came or went must insert
    // or delete their items beforehand, or the settings end up with the wrong columns.
    TGridColumnCollection& c = Columns();
    while (c.Count() < TotalColCount()) c.Add();
    while (TotalColCount() < c.Count()) c.Delete(c.Count() - 1);
    if (IsDesigning() && RowCount() > FixedRows())
        for (int i = 0; i < ColCount(); ++i) SetCellEx(i, FixedRows(), QStringLiteral("Column %1").arg(i));
}

void TAdvColumnGrid::SetColCount(int Value)
{
    // The real indices are collected before the inherited call, while the displayed columns still
    // map to them. With real columns 0 to 4 and 1 hidden, a Value of 2 keeps 0 and 2 on display
    // and collects 3 and 4; the item of 1 stays.
    const int old = ColCount();
    // The columns that go are the displayed ones from Value on (hidden ones among them stay): their items
    // go with them, so a hidden column keeps its own settings.
    std::vector<int> gone;
    for (int d = std::max(Value, 0); d < old; ++d) gone.push_back(RealColIndex(d));
    {
        // Without the mark, SizeChanged would cut items off the end during the inherited call,
        // before the right ones could be picked.
        TOwnCountChange own(FOwnCountChange);
        TZurIrovodUdav::SetColCount(Value);
    }
    TNoRecursiveUpdate guard(Columns());
    // Deleted from the highest index down, so the indices still to come stay valid. The count
    // check ends it once there is one item per column.
    if (ColCount() < old)
        for (auto it = gone.rbegin(); it != gone.rend(); ++it)
            if (Columns().Count() > TotalColCount() && *it < Columns().Count()) Columns().Delete(*it);
    MatchColumnItems();
}

void TAdvColumnGrid::SizeChanged(int OldColCount, int OldRowCount)
{
    TZurIrovodUdav::SizeChanged(OldColCount, OldRowCount);
    // Count changes made outside the column grid's own steps still keep one item per real column.
    if (FOwnCountChange > 0 || FDestroying) return;
    // Changes of the row count arrive here too and leave at this point.
    if (Columns().Count() == TotalColCount()) return;
    TNoRecursiveUpdate guard(Columns());
    MatchColumnItems();
}

void TAdvColumnGrid::Loaded()
{
    TZurIrovodUdav::Loaded();
    // The streamed items may not fit the column count, so they are matched before SetOrganization
    // works on them.
    MatchColumnItems();
    Columns().SetOrganization();
}

void TAdvColumnGrid::AllCellsChanged()
{
    TZurIrovodUdav::AllCellsChanged();
    TNoRecursiveUpdate guard(Columns());
    MatchColumnItems();
}

// ---------------------------------------------------------------------------------------------------------
// Headers

void TAdvColumnGrid::RebuildColumnHeaders()
{
    // Without a fixed row there is no heading row to read from.
    if (FixedRows() <= 0) return;
    TStringList list;
    TGridColumnCollection& c = columns();
    for (std::size_t i = 0; i < c.FItems.size(); ++i) {
        TGridColumnItem& item = *c.FItems[i];
        // The item's own heading wins; the text in row 0 is taken over only where the item has
        // none.
        if (item.V.FColumnHeader.isEmpty()) {
            const QString cell = GetGridCell(static_cast<int>(i), 0);
            if (!cell.isEmpty()) item.V.FColumnHeader = cell;
        }
        // Blank headings are added as well, so a position in the list is also the column's index.
        list.Add(item.V.FColumnHeader);
    }
    ColumnHeaders() = list;
}

void TAdvColumnGrid::headersFromItems(const TGridColumnCollection& C)
{
    TStringList list;
    for (const auto& item : C.FItems) list.Add(item->V.FColumnHeader);
    ColumnHeaders() = list;
}

void TAdvColumnGrid::ColumnHeadersChanged()
{
    if (FDestroying) return;
    TGridColumnCollection& c = columns();
    // The way back from the list to the items. Surplus headings are ignored, and items beyond the
    // list keep theirs.
    const int n = std::min(c.Count(), ColumnHeaders().Count());
    for (int i = 0; i < n; ++i) c.FItems[static_cast<std::size_t>(i)]->V.FColumnHeader = ColumnHeaders()[i];
}

// ---------------------------------------------------------------------------------------------------------
// Inserted, removed and moved columns

void TAdvColumnGrid::insertItemsFor(int ColIndex, int CCount)
{
    TNoRecursiveUpdate guard(Columns());
    // An index past the end appends. Repeated inserts at one place leave the new items side by
    // side, and the loop stops as soon as the counts agree.
    const int at = std::clamp(ColIndex, 0, Columns().Count());
    for (int k = 0; k < CCount && Columns().Count() < TotalColCount(); ++k) Columns().Insert(at);
}

void TAdvColumnGrid::removeItemsFor(int ColIndex, int CCount)
{
    TNoRecursiveUpdate guard(Columns());
    // The index stays put because the items behind move up: removing two at 3 takes item 3 and
    // then the former item 4.
    for (int k = 0; k < CCount && Columns().Count() > TotalColCount() && ColIndex >= 0 && ColIndex < Columns().Count(); ++k)
        Columns().Delete(ColIndex);
}

void TAdvColumnGrid::InsertCols(int ColIndex, int CCount)
{
    const int before = TotalColCount();
    {
        TOwnCountChange own(FOwnCountChange);
        TZurIrovodUdav::InsertCols(ColIndex, CCount);
    }
    // Uses the number of columns the inherited call really added, which may differ from CCount.
    // DeleteCols and RemoveCols measure in the same way.
    insertItemsFor(ColIndex, TotalColCount() - before);
}

void TAdvColumnGrid::DeleteCols(int ACol, int ACount)
{
    const int before = TotalColCount();
    {
        TOwnCountChange own(FOwnCountChange);
        TZurIrovodUdav::DeleteCols(ACol, ACount);
    }
    removeItemsFor(ACol, before - TotalColCount());
}

void TAdvColumnGrid::RemoveCols(int ColIndex, int CCount)
{
    const int total = TotalColCount();
    {
        TOwnCountChange own(FOwnCountChange);
        TZurIrovodUdav::RemoveCols(ColIndex, CCount);
    }
    // Nothing was removed, so the items need no update.
    if (TotalColCount() == total) return;
    removeItemsFor(ColIndex, total - TotalColCount());
    Columns().Update(nullptr);
}

void TAdvColumnGrid::MoveColumn(int FromIndex, int ToIndex)
{
    // ColumnMoved fills these in during the inherited call; -1 afterwards means that no column
    // moved and no event is due.
    FMovedFrom = FMovedTo = -1;
    TZurIrovodUdav::MoveColumn(FromIndex, ToIndex);
    if (FMovedFrom < 0) return;
    const int from = FMovedFrom;
    const int to = FMovedTo;
    // Reset before the event, which gets the local copies, so a handler that moves another column
    // does not disturb them. The event reports the real columns from ColumnMoved, not the
    // arguments of this call.
    FMovedFrom = FMovedTo = -1;
    if (OnAfterColumnMoved) OnAfterColumnMoved(this, from, to);
}

// The library grid moved storage (real) column FromIndex to ToIndex: the item goes along, whole, so every
// setting travels with its column.
void TAdvColumnGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    TZurIrovodUdav::ColumnMoved(FromIndex, ToIndex);
    if (FDestroying || FromIndex >= Columns().Count() || ToIndex >= Columns().Count()) return;
    TNoRecursiveUpdate guard(Columns());
    // The top row is put back after the items have moved, so the view does not scroll.
    const int top = TopRow();
    FColMoving = true;
    Columns().Move(FromIndex, ToIndex);
    FColMoving = false;
    SetTopRow(top);
    // Recorded only once the item has moved; after the early return above, MoveColumn raises no
    // event.
    FMovedFrom = FromIndex;
    FMovedTo = ToIndex;
}

void TAdvColumnGrid::ColWidthsChanged()
{
    TZurIrovodUdav::ColWidthsChanged();
    // During loading the widths still change, and the streamed ones in the items must not be
    // overwritten.
    if (IsLoading() || FDestroying) return;
    // Goes over the displayed columns, so the item of a hidden column keeps the width it had.
    for (int i = 0; i < ColCount(); ++i)
        if (TGridColumnItem* item = itemAt(RealColIndex(i))) item->V.FWidth = ColWidths(i);
}

// ---------------------------------------------------------------------------------------------------------
// Scaling, popup menus, removed components

void TAdvColumnGrid::HandleScaleChange(int M, int D)
{
    TZurIrovodUdav::HandleScaleChange(M, D);
    // Equal M and D change nothing, and D divides in mulDiv. For a change from 96 to 120, a font
    // of size 9 becomes 11 (11.25 rounded).
    if (IsDesigning() || M == D || D == 0) return;
    const int n = std::min(ColCount(), Columns().Count());
    for (int i = 0; i < n; ++i) {
        TGridColumnItem& item = *Columns().Items(i);
        TFont f = item.Font();
        f.SetSize(mulDiv(f.Size(), M, D));
        item.SetFont(f);
        TFont h = item.HeaderFont();
        h.SetSize(mulDiv(h.Size(), M, D));
        item.SetHeaderFont(h);
    }
}

void TAdvColumnGrid::MouseDown(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    TZurIrovodUdav::MouseDown(Button, Shift, X, Y);
    int c = -1;
    int r = -1;
    MouseToCell(X, Y, c, r);
    if (c < 0 || r < 0) return;
    // The clicked column's item is that of its real column (hidden columns before it are skipped).
    const int real = RealColIndex(c);
    // From here on real is used for the item and the event, while c, the displayed column, is kept
    // for CellRect.
    TGridColumnItem* item = itemAt(real);
    if (!item || !item->ColumnPopup() || (Button != mbLeft && Button != mbRight)) return;
    const TColumnPopupType t = item->ColumnPopupType();
    const bool left = t == cpFixedCellsLClick || t == cpNormalCellsLClick || t == cpAllCellsLClick;
    // Other buttons have already left, so this compares left with right: a menu set for a right
    // click ignores the left button.
    if ((Button == mbLeft) != left) return;
    // Raised before the row is checked, so the handler runs even for a click on a row where the
    // menu will not open.
    if (OnColumnPopup) OnColumnPopup(this, real, r, item->ColumnPopup());
    // The handler may have removed the menu or the item.
    item = itemAt(real);
    QMenu* menu = item ? item->ColumnPopup() : nullptr;
    if (!menu) return;
    const bool all = t == cpAllCellsLClick || t == cpAllCellsRClick;
    const bool fixedOnly = t == cpFixedCellsLClick || t == cpFixedCellsRClick;
    // In the fixed rows the menu opens for the fixed and the all-cells types, below them for
    // anything but the fixed types. A cpNormalCellsRClick menu stays closed on row 0.
    const bool show = r < FixedRows() ? (fixedOnly || all) : (!fixedOnly || all);
    if (!show) return;
    // The menu opens at the cell's lower left corner.
    const TRect R = CellRect(c, r);
    PopupColumnMenu(menu, mapToGlobal(QPoint(R.Left, R.Bottom)));
}

void TAdvColumnGrid::PopupColumnMenu(QMenu* Menu, const QPoint& ScreenPos)
{
    // popup returns at once, unlike exec, so the menu has to live on after this call.
    Menu->popup(ScreenPos);
}

void TAdvColumnGrid::HandleNotification(QObject* AComponent)
{
    TZurIrovodUdav::HandleNotification(AComponent);
    if (!AComponent) return;
    // The items hold plain pointers to their edit link and popup menu; a component that goes away
    // is cleared from them so that none is left dangling.
    auto forget = [AComponent](TGridColumnItem& item) {
        if (item.V.FEditLink == AComponent) item.V.FEditLink = nullptr;
        if (item.V.FColumnPopup == AComponent) item.V.FColumnPopup = nullptr;
    };
    for (const auto& item : Columns().FItems) forget(*item);
    // The saved settings count too, as UnGroup would copy a stale pointer back into a live item.
    forget(*FSaveCol);
}

// ---------------------------------------------------------------------------------------------------------
// Grouping

void TAdvColumnGrid::Group(int ColIndex)
{
    // Saved before the inherited call changes the columns. There is one saved item, so grouping
    // again replaces it.
    if (ColIndex >= 0 && ColIndex < Columns().Count()) FSaveCol->Assign(Columns().Items(ColIndex));
    TZurIrovodUdav::Group(ColIndex);
}

void TAdvColumnGrid::UnGroup()
{
    // Asked for first, since the inherited call ends the grouping. Settings come back only for a
    // column above 0.
    const int grouped = GroupColumn();
    TZurIrovodUdav::UnGroup();
    // The column item comes back with the settings it had when it was grouped.
    if (grouped > 0 && grouped < Columns().Count()) Columns().Items(grouped)->Assign(FSaveCol.get());
}

// ---------------------------------------------------------------------------------------------------------
// Version

int TAdvColumnGrid::GetVersionNr()
{
    // One byte for each part of the number, highest first: 0x03010301 reads as 3.1.3.1.
    return 0x03010301;
}

QString TAdvColumnGrid::GetVersionString()
{
    const auto v = static_cast<unsigned>(GetVersionNr());
    return QStringLiteral("%1.%2.%3.%4 Aug, 2012")
        .arg((v >> 24) & 0xFF)
        .arg((v >> 16) & 0xFF)
        .arg((v >> 8) & 0xFF)
        .arg(v & 0xFF);
}

// ---------------------------------------------------------------------------------------------------------
// The settings carrier

TAdvColumnGridIO::TAdvColumnGridIO(TObject* AOwner)
{
    auto* grid = dynamic_cast<TAdvColumnGrid*>(AOwner);
    // A null owner ends here as well, since the cast of null gives null.
    if (!grid) throw platform::EInvalidCast();
    // A collection of the carrier's own, bound to the grid but apart from the one the grid uses.
    FItems = std::make_unique<TGridColumnCollection>(grid);
    // Set once and not taken back here, unlike the scoped guards in the grid's methods.
    FItems->SetNoRecursiveUpdate(true);
}

TAdvColumnGridIO::~TAdvColumnGridIO() = default;
