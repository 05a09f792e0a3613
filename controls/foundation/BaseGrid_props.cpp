// Cell properties: defaults, merge fields, the cell graphic slot, repainting setters and Assign.
#include "controls/foundation/BaseGrid.h"

// Holds one cell's display settings, merge data and graphic, and keeps the owning grid informed.
// Appearance setters store their value and then repaint the cell at its current position. Merge
// setters all pass through setMergeFields, which maintains the grid's count of merge bases.
TCellProperties::TCellProperties(TBaseGrid* AOwner, int ACol, int ARow)
    : FOwnerGrid(AOwner), FOwnerCol(ACol), FOwnerRow(ARow)
{
    V.WordWrap = AOwner ? AOwner->WordWrap() : true;
    if (AOwner) AOwner->FHasCellProps = true;
}

TCellProperties::~TCellProperties() = default;

int TCellProperties::OwnerCol() const
{
    int c = 0;
    int r = 0;
    // Once stored, the grid's lookup wins over the remembered column; the latter serves only when
    // unstored, ownerless or not found.
    return FStored && FOwnerGrid && FOwnerGrid->ObjectPosition(this, c, r) ? c : FOwnerCol;
}

int TCellProperties::OwnerRow() const
{
    int c = 0;
    int r = 0;
    return FStored && FOwnerGrid && FOwnerGrid->ObjectPosition(this, c, r) ? r : FOwnerRow;
}

QPoint TCellProperties::GetBaseCell(int c, int r) const
{
    // In a covered cell the spans are offsets back to the base: cell (4, 3) with spans 2 and 1
    // gives (2, 2). A span of -1 means no base to go to.
    if (!FIsBaseCell && FCellSpanX != -1 && FCellSpanY != -1) return QPoint(c - FCellSpanX, r - FCellSpanY);
    return QPoint(c, r);
}

void TCellProperties::setMergeFields(bool isBase, int spanX, int spanY)
{
    const bool was = isMergeBase();
    FIsBaseCell = isBase;
    FCellSpanX = spanX;
    FCellSpanY = spanY;
    const bool now = isMergeBase();
    // Only a change of state counts, so rewriting equal fields leaves the total alone.
    // TopLeftChanged skips its merged-cell repaints at zero.
    if (FStored && FOwnerGrid && was != now) FOwnerGrid->FMergeCount += now ? 1 : -1;
}

void TCellProperties::SetIsBaseCell(bool Value)
{
    setMergeFields(Value, FCellSpanX, FCellSpanY);
}

void TCellProperties::SetCellSpanX(int Value)
{
    setMergeFields(FIsBaseCell, Value, FCellSpanY);
}

void TCellProperties::SetCellSpanY(int Value)
{
    setMergeFields(FIsBaseCell, FCellSpanX, Value);
}

void TCellProperties::repaintOwner()
{
    if (FOwnerGrid) FOwnerGrid->RepaintCell(OwnerCol(), OwnerRow());
}

void TCellProperties::SetBrushColor(TColor Value)
{
    V.BrushColor = Value;
    repaintOwner();
}

void TCellProperties::SetBrushColorTo(TColor Value)
{
    FBrushColorTo = Value;
    repaintOwner();
}

void TCellProperties::SetVAlignment(TVAlignment Value)
{
    V.VAlignment = Value;
    repaintOwner();
}

void TCellProperties::SetWordWrap(bool Value)
{
    V.WordWrap = Value;
    repaintOwner();
}

void TCellProperties::SetGraphicObject(std::unique_ptr<TCellObject> Owned)
{
    if (Owned && Owned.get() == FGraphicObject) return;
    FOwnedGraphic = std::move(Owned);
    FGraphicObject = FOwnedGraphic.get();
}

void TCellProperties::SetGraphicObject(TCellObject* Lent)
{
    // Without this test, passing the owned graphic back in would free it and keep a dangling
    // pointer.
    if (Lent == FGraphicObject) return;
    FOwnedGraphic.reset();
    FGraphicObject = Lent;
}

std::unique_ptr<TCellObject> TCellProperties::TakeGraphicObject()
{
    FGraphicObject = nullptr;
    // Null for a lent graphic, though the slot is emptied either way.
    return std::move(FOwnedGraphic);
}

void TCellProperties::Assign(const TCellProperties* Source)
{
    if (!Source || Source == this) return;
    // Not copied directly, so that the merge count follows.
    setMergeFields(Source->FIsBaseCell, Source->FCellSpanX, Source->FCellSpanY);
    FOwnerRow = Source->OwnerRow();
    FOwnerCol = Source->OwnerCol();
    V = Source->V;
}
