// Column items and the column collection: settings with what their writes repaint or update, copying
// between items, the collection's update of the grid and the bookkeeping of the design order.
#include "controls/grid_edit/AdvCGrid.h"

#include "platform/ClassErrors.h"
#include "platform/ClassErrors_grid.h"

#include <algorithm>
#include <set>

// ---------------------------------------------------------------------------------------------------------
// Items

TGridColumnItem::TGridColumnItem()
{
    FBorderPen.SetColor(clSilver);
    FPrintBorderPen.SetColor(clBlack);
}

// Fonts and color are taken from the grid once, as the starting point of a new column. An item
// without a collection or owner grid keeps the plain defaults and gets no filter handler.
TGridColumnItem::TGridColumnItem(TGridColumnCollection* Collection) : TGridColumnItem()
{
    FCollection = Collection;
    TAdvColumnGrid* g = grid();
    if (!g) return;
    FFont = g->Font();
    FHeaderFont = g->Font();
    FPrintFont = g->Font();
    V.FColor = g->Color();
    // The handler holds this item's address, so it must not travel to another item. copyFrom
    // copies just the string list part for that reason, and the destructor removes the handler.
    FFilter.OnChange = [this](TObject*) { repaint(); };
}

TGridColumnItem::~TGridColumnItem()
{
    FFilter.OnChange = nullptr;
}

TAdvColumnGrid* TGridColumnItem::grid() const
{
    return FCollection ? FCollection->Owner() : nullptr;
}

// For calls that make no sense without a grid. Others use grid() and quietly do less when it is
// null.
TAdvColumnGrid& TGridColumnItem::checkedGrid() const
{
    TAdvColumnGrid* g = grid();
    if (!g) throw platform::EInvalidCast();
    return *g;
}

// The position is searched on each call and not stored, so it stays right after inserts, moves and
// deletes. It is -1 for an item that is in no collection.
int TGridColumnItem::Index() const
{
    if (!FCollection) return -1;
    const auto& items = FCollection->FItems;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == this) return static_cast<int>(i);
    return -1;
}

// Goes through the collection and so waits while updates are held back; repaint() reaches the grid
// directly and does not.
void TGridColumnItem::update()
{
    if (FCollection) FCollection->Update(this);
}

void TGridColumnItem::repaint()
{
    if (TAdvColumnGrid* g = grid()) g->Invalidate();
}

// Reads the live width from the grid, which may differ from the stored field after the user has
// resized the column.
int TGridColumnItem::Width() const
{
    TAdvColumnGrid* g = grid();
    return g ? g->GetAllColWidths(Index()) : 0;
}

void TGridColumnItem::SetWidth(int Value)
{
    V.FWidth = Value;
    if (TAdvColumnGrid* g = grid()) g->SetAllColWidths(Index(), Value);
}

void TGridColumnItem::SetHeader(const QString& Value)
{
    V.FColumnHeader = Value;
    TAdvColumnGrid* g = grid();
    if (!g) return;
    // The header cell is left alone while columns are being moved, when the item's index and the
    // grid's column may not match yet. The headers are still rebuilt from the items at the end.
    if (g->FixedRows() > 0 && !g->ColMoving()) {
        const int i = Index();
        if (i >= 0 && i < g->TotalColCount() && g->RowCount() > 0) g->SetCellEx(i, 0, Value);
        update();
    }
    g->headersFromItems(*FCollection);
}

void TGridColumnItem::SetFont(const TFont& Value)
{
    FFont.Assign(Value);
    update();
}

void TGridColumnItem::SetHeaderFont(const TFont& Value)
{
    FHeaderFont.Assign(Value);
    update();
    repaint();
}

void TGridColumnItem::SetBorderPen(const TPen& Value)
{
    FBorderPen.Assign(Value);
    update();
}

void TGridColumnItem::SetEditor(TEditorType Value)
{
    const TEditorType old = V.FEditorType;
    if (old == Value) return;
    V.FEditorType = Value;
    // Only a change between text cells and check boxes changes what the cells show.
    if (old == edDataCheckBox || Value == edDataCheckBox) repaint();
}

void TGridColumnItem::copyFrom(const TGridColumnItem& Source, bool Visuals)
{
    const TGridColumnItemValues kept = V;
    V = Source.V;
    // The live width of the source is taken, not its field. It is only stored here: the width of
    // this item's column in the grid does not change.
    V.FWidth = Source.Width();
    FBorderPen.Assign(Source.FBorderPen);
    FPrintBorderPen.Assign(Source.FPrintBorderPen);
    FPrintFont.Assign(Source.FPrintFont);
    // A plain copy: the filter's change handler (a repaint) does not run.
    static_cast<TStringList&>(FFilter) = static_cast<const TStringList&>(Source.FFilter);
    // A full copy also takes the fonts and combo items. The visual copy leaves this item's header
    // font and combo items as they are.
    if (!Visuals) {
        FFont.Assign(Source.FFont);
        FHeaderFont.Assign(Source.FHeaderFont);
        FComboItems = Source.FComboItems;
        return;
    }
    // A visual copy takes color and font from the grid and puts back what identifies the column:
    // header, name and tag, together with its drop-down count.
    const TAdvColumnGrid& g = checkedGrid();
    V.FColor = g.Color();
    FFont.Assign(g.Font());
    V.FDropDownCount = kept.FDropDownCount;
    V.FColumnHeader = kept.FColumnHeader;
    V.FName = kept.FName;
    V.FTag = kept.FTag;
}

// A null source, an object of another type and the item itself are ignored without an error.
void TGridColumnItem::Assign(const TObject* Source)
{
    const auto* s = dynamic_cast<const TGridColumnItem*>(Source);
    if (!s || s == this) return;
    copyFrom(*s, false);
}

void TGridColumnItem::AssignVisuals(const TObject* Source)
{
    // Throws before anything is changed if the item has no grid, even when the source would have
    // been ignored.
    checkedGrid();
    const auto* s = dynamic_cast<const TGridColumnItem*>(Source);
    if (!s || s == this) return;
    copyFrom(*s, true);
}

// Column 2 named "Price" reads "Col 2: Price"; without a name it reads "Column 2".
QString TGridColumnItem::GetDisplayName() const
{
    if (!V.FName.isEmpty()) return QStringLiteral("Col %1: %2").arg(Index()).arg(V.FName);
    return QStringLiteral("Column %1").arg(Index());
}

// This and the typed accessors below go to the grid's cells at the item's current index, so they
// follow the column when it moves. They throw for an item without a grid.
QString TGridColumnItem::GetRows(int ARow) const
{
    return checkedGrid().GetCellEx(Index(), ARow);
}

void TGridColumnItem::SetRows(int ARow, const QString& Value)
{
    checkedGrid().SetCellEx(Index(), ARow, Value);
}

TDateTime TGridColumnItem::GetDates(int ARow) const
{
    return checkedGrid().GetDates(Index(), ARow);
}

void TGridColumnItem::SetDates(int ARow, TDateTime Value)
{
    checkedGrid().SetDates(Index(), ARow, Value);
}

double TGridColumnItem::GetFloats(int ARow) const
{
    return checkedGrid().GetFloats(Index(), ARow);
}

void TGridColumnItem::SetFloats(int ARow, double Value)
{
    checkedGrid().SetFloats(Index(), ARow, Value);
}

int TGridColumnItem::GetInts(int ARow) const
{
    return checkedGrid().GetInts(Index(), ARow);
}

void TGridColumnItem::SetInts(int ARow, int Value)
{
    checkedGrid().SetInts(Index(), ARow, Value);
}

TDateTime TGridColumnItem::GetTimes(int ARow) const
{
    return checkedGrid().GetTimes(Index(), ARow);
}

void TGridColumnItem::SetTimes(int ARow, TDateTime Value)
{
    checkedGrid().SetTimes(Index(), ARow, Value);
}

// ---------------------------------------------------------------------------------------------------------
// Collection

TGridColumnCollection::TGridColumnCollection(TAdvColumnGrid* AOwner) : FOwner(AOwner) {}

TGridColumnCollection::~TGridColumnCollection()
{
    // Items go without updating a grid that may be going too.
    FNoRecursiveUpdate = true;
    FItems.clear();
}

// Also serves as the range check for Delete and Move, which call it and drop the result.
TGridColumnItem* TGridColumnCollection::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count()) throw platform::EListError(Index);
    return FItems[static_cast<std::size_t>(Index)].get();
}

void TGridColumnCollection::SetItem(int Index, const TGridColumnItem* Value)
{
    // The settings are copied into the item already there; the passed item is not stored and
    // remains the caller's.
    GetItem(Index)->Assign(Value);
}

// The new column takes its looks from the one before it, while the first keeps the grid's
// defaults. From the second item on an owner grid is required, since AssignVisuals throws without
// one.
TGridColumnItem* TGridColumnCollection::Add()
{
    FItems.push_back(GetItemClass());
    TGridColumnItem* item = FItems.back().get();
    changed();
    // The update may have changed the items (the grid's count follows them); the new one is still last.
    if (Count() > 1 && FItems.back().get() == item) item->AssignVisuals(FItems[FItems.size() - 2].get());
    return item;
}

TGridColumnItem* TGridColumnCollection::Insert(int Index)
{
    // Index may equal Count(), which appends. Unlike Add, nothing is copied from a neighbour: the
    // item keeps the defaults of its constructor.
    if (Index < 0 || Index > Count()) throw platform::EListError(Index);
    auto it = FItems.insert(FItems.begin() + Index, GetItemClass());
    TGridColumnItem* item = it->get();
    changed();
    return item;
}

void TGridColumnCollection::Delete(int Index)
{
    GetItem(Index);
    FItems.erase(FItems.begin() + Index);
    changed();
}

void TGridColumnCollection::Clear()
{
    if (FItems.empty()) return;
    // Holding updates back makes this one update at the end, when the collection is already empty.
    BeginUpdate();
    FItems.clear();
    EndUpdate();
}

void TGridColumnCollection::Assign(const TGridColumnCollection& Source)
{
    // Clearing the items of a collection assigned to itself would destroy the source.
    if (&Source == this) return;
    BeginUpdate();
    try {
        FItems.clear();
        for (const auto& s : Source.FItems) Add()->Assign(s.get());
    } catch (...) {
        // The update count must be lowered on failure too, or the grid would not be updated again.
        // The items copied so far remain.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TGridColumnCollection::Move(int FromIndex, int ToIndex)
{
    GetItem(FromIndex);
    GetItem(ToIndex);
    if (FromIndex == ToIndex) return;
    const auto b = FItems.begin();
    // The items between the two positions shift by one. From A B C D, Move(0, 2) gives B C A D and
    // Move(2, 0) gives C A B D.
    if (FromIndex < ToIndex)
        std::rotate(b + FromIndex, b + FromIndex + 1, b + ToIndex + 1);
    else
        std::rotate(b + ToIndex, b + FromIndex, b + FromIndex + 1);
    changed();
}

void TGridColumnCollection::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored, and of nested calls only the outermost
    // updates the grid.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) changed();
}

void TGridColumnCollection::changed()
{
    if (FUpdateCount == 0) Update(nullptr);
}

void TGridColumnCollection::Update(TGridColumnItem*)
{
    // FNoRecursiveUpdate breaks the circle in which changing the grid's columns changes the items,
    // which would change the grid again.
    if (FUpdateCount > 0 || FNoRecursiveUpdate || !FOwner || FOwner->IsLoading() || FOwner->FDestroying) return;
    // The grid counts displayed columns, the collection all of them: 6 items with 1 hidden give 5.
    // A count that would leave no column beside the fixed ones is not passed on.
    const int n = Count() - FOwner->NumHiddenColumns();
    if (n != FOwner->ColCount() && n > FOwner->FixedCols()) FOwner->SetColCount(n);
    FOwner->RebuildColumnHeaders();
    FOwner->Invalidate();
}

void TGridColumnCollection::SetOrganization()
{
    if (FOwner) {
        // MatchColumnItems changes the collection, and the guard keeps those changes from updating
        // the grid in turn. After it, the present order becomes the design order: each item's
        // DefIdx is its position.
        TNoRecursiveUpdate guard(*this);
        FOwner->MatchColumnItems();
    }
    for (std::size_t i = 0; i < FItems.size(); ++i) FItems[i]->V.FDefIdx = static_cast<int>(i);
}

std::unique_ptr<TGridColumnItem> TGridColumnCollection::GetItemClass()
{
    return std::unique_ptr<TGridColumnItem>(new TGridColumnItem(this));
}

void TGridColumnCollection::ResetOrganization()
{
    if (!FOwner) return;
    // Repeated DefIdx values can move columns round for ever: an arrangement seen at the start of an
    // earlier pass ends the passes.
    std::set<std::vector<int>> seen;
    // Each pass moves columns to the left, towards their DefIdx. With DefIdx values 2 0 1, moving
    // column 1 to 0 gives 0 2 1, moving column 2 to 1 gives 0 1 2, and the next pass finds nothing
    // to move.
    for (;;) {
        std::vector<int> arrangement;
        for (const auto& item : FItems) arrangement.push_back(item->V.FDefIdx);
        if (!seen.insert(std::move(arrangement)).second) return;
        bool moved = false;
        const int n = Count();
        // Count() is checked again in each round because moving a column may change the
        // collection.
        for (int i = 0; i < n && i < Count(); ++i) {
            const int to = FItems[static_cast<std::size_t>(i)]->V.FDefIdx;
            if (to >= i || to < 0) continue;
            // The grid moves displayed columns; a hidden column cannot be placed and stays where it is.
            if (FOwner->IsHiddenColumn(i) || FOwner->IsHiddenColumn(to)) continue;
            FOwner->MoveColumn(FOwner->RealToDisplCol(i), FOwner->RealToDisplCol(to));
            moved = true;
        }
        if (!moved) return;
    }
}
