// Filter settings: the condition collection and its Assign rules, and the filter drop-down look.
#include "controls/grid_data/AdvGrid_filtersettings.h"

#include "platform/ClassErrors.h"
#include "platform/ClassErrors_grid.h"

// ---- TFilterData ----

int TFilterData::Index() const
{
    // The position is searched for on each call rather than stored, so it stays right after
    // deletions.
    if (!FCollection) return -1;
    for (int i = 0; i < FCollection->Count(); ++i)
        if (FCollection->GetItem(i) == this) return i;
    return -1;
}

void TFilterData::Assign(const TObject* Source)
{
    // Must come before the cast: casting nullptr also gives nullptr and would raise as if the
    // class were wrong.
    if (!Source) return;
    auto* src = dynamic_cast<const TFilterData*>(Source);
    if (!src) throw platform::EInvalidCast();
    Assign(*src);
}

void TFilterData::Assign(const TFilterData& Source)
{
    // Method is not copied.
    V = Source.V;
}

// ---- TFilter ----

void TFilter::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TFilter*>(Source)) Assign(*src);
}

void TFilter::Assign(const TFilter& Source)
{
    // Besides saving work, this keeps pointers to the items valid, since the assignment below
    // destroys every old item.
    if (&Source == this) return;
    // Build the copies first, so a failure leaves the old items in place.
    std::vector<std::unique_ptr<TFilterData>> copies;
    copies.reserve(Source.FItems.size());
    for (const auto& item : Source.FItems) {
        // Each copy belongs to this collection, not to the source's, so Index() searches the right
        // list. Method stays at its default: a fmLiteral item arrives as fmExpression.
        auto copy = std::make_unique<TFilterData>(this);
        copy->Assign(*item);
        copies.push_back(std::move(copy));
    }
    FItems = std::move(copies);
}

void TFilter::checkIndex(int i) const
{
    if (i < 0 || i >= Count()) throw platform::EListError(i);
}

TFilterData* TFilter::GetItem(int i) const
{
    checkIndex(i);
    return FItems[static_cast<size_t>(i)].get();
}

void TFilter::SetItem(int i, const TFilterData& Value)
{
    GetItem(i)->Assign(Value);
}

TFilterData* TFilter::append()
{
    // Items are held by pointer, so the returned address survives growth of the vector and ends
    // only when the item is removed.
    FItems.push_back(std::make_unique<TFilterData>(this));
    return FItems.back().get();
}

TFilterData* TFilter::Add()
{
    TFilterData* item = append();
    // Count already includes the new item, so 1 means it is the first. Deleting that one later
    // leaves foAND in front, which still works because MatchFilter starts from true.
    item->V.FOperation = Count() == 1 ? foNONE : foAND;
    return item;
}

TFilterData* TFilter::Insert(int /*index*/)
{
    // With foSHORT, MatchFilter takes this condition's verdict alone and, when it fails, skips the
    // conditions after it.
    return append();
}

void TFilter::Delete(int i)
{
    checkIndex(i);
    FItems.erase(FItems.begin() + i);
}

TFilterData* TFilter::GetColFilter(int Col)
{
    for (const auto& item : FItems)
        if (item->V.FColumn == Col) return item.get();
    // The new item has an empty condition, which matches every row until the caller sets one.
    TFilterData* item = Add();
    item->V.FColumn = Col;
    return item;
}

bool TFilter::HasFilter(int Col) const
{
    for (const auto& item : FItems)
        if (item->V.FColumn == Col) return true;
    return false;
}

void TFilter::RemoveColumnFilter(int Col)
{
    // Runs backwards because erasing shifts later items down: with columns 2, 2, 5 a forward loop
    // would skip the second 2.
    for (int i = Count() - 1; i >= 0; --i)
        if (FItems[static_cast<size_t>(i)]->V.FColumn == Col) FItems.erase(FItems.begin() + i);
    if (FOwner && Col >= 0) FOwner->RepaintCell(Col, 0);
}

// ---- TFilterDropDown ----

void TFilterDropDown::glyphChanged()
{
    if (OnChange) OnChange(this);
}

void TFilterDropDown::SetGlyph(const TBitmap& Value)
{
    FGlyph.Assign(Value);
    glyphChanged();
}

void TFilterDropDown::SetGlyphActive(const TBitmap& Value)
{
    FGlyphActive.Assign(Value);
    glyphChanged();
}

void TFilterDropDown::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TFilterDropDown*>(Source)) Assign(*src);
}

void TFilterDropDown::Assign(const TFilterDropDown& Source)
{
    if (&Source == this) return;
    V = Source.V;
    FFont.Assign(Source.FFont);
    // The setters fire OnChange once per glyph, so a handler runs twice; at the first call the
    // active glyph is still the old one.
    SetGlyph(Source.FGlyph);
    SetGlyphActive(Source.FGlyphActive);
}
