// Base grid: construction, cell access through merged ranges and display hooks, properties slots, freeing.
#include "controls/foundation/AdvErrors.h"
#include "controls/foundation/AdvUtil_text.h"
#include "controls/foundation/BaseGrid.h"

#include <algorithm>
#include <climits>

TBaseGrid::TBaseGrid(QWidget* AOwner) : TObjStringGrid(AOwner)
{
    // The cell-painting frame paints every cell itself, its grid lines included.
    TObjStringGrid::SetDefaultDrawing(false);
    TObjStringGrid::SetGridLineWidth(0);
    SetOwnCellFrame(true);
    // Properties ask the store where they are, so row edits need not report every object after them.
    SetReportsObjectMoves(false);
}

TBaseGrid::~TBaseGrid()
{
    // Properties go while the grid can still answer their release step.
    FDestroying = true;
    FreeAllCellProperties();
}

// ---------------------------------------------------------------------------------------------------------
// Index checks

void TBaseGrid::raiseCell(int c) const
{
    if (c < 0 || c >= TotalColCount()) raiseInvalidColumn();
    raiseInvalidRow();
}

TCellProperties* TBaseGrid::propsAt(int c, int r) const
{
    if (c < 0 || r < 0 || c >= TotalColCount() || r >= RowCount()) return nullptr;
    TCellObject* o = TStringGrid::Objects(c, r);
    return o ? dynamic_cast<TCellProperties*>(o) : nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Texts

QString TBaseGrid::GetCellEx(int c, int r)
{
    checkCell(c, r);
    // Most cells have no properties, hence no range to follow.
    const QPoint base = TStringGrid::Objects(c, r) ? BaseCell(c, r) : QPoint(c, r);
    QString Value = TStringGrid::Cells(base.x(), base.y());
    if (base.y() < FNormalRowCount) {
        DoGetDisplText(base.x(), base.y(), Value);
        if (OnGetDisplWideText) {
            QString wide = DecodeWideCellText(Value);
            DoGetDisplWideText(base.x(), base.y(), wide);
            Value = EncodeWideCellText(wide);
        }
    }
    return Value;
}

void TBaseGrid::SetCellEx(int c, int r, const QString& Value)
{
    checkCell(c, r);
    if (TStringGrid::Objects(c, r) && HasCellProperties(c, r)) {
        const QPoint base = BaseCell(c, r);
        TStringGrid::SetCells(base.x(), base.y(), Value);
        CellTextChanged(base.x(), base.y());
        if (parentWidget()) RepaintCell(c, r);
    } else {
        TStringGrid::SetCells(c, r, Value);
    }
    if (FHideLastRow && r + 1 == RowCount()) UpdateLastRow();
}

QString TBaseGrid::GetGridCell(int ACol, int ARow) const
{
    if (ACol < 0) raiseInvalidColumn();
    if (ARow < 0) raiseInvalidRow();
    return TStringGrid::Cells(ACol, ARow);
}

void TBaseGrid::SetGridCell(int ACol, int ARow, const QString& Value)
{
    if (ACol < 0) raiseInvalidColumn();
    if (ARow < 0) raiseInvalidRow();
    TStringGrid::SetCells(ACol, ARow, Value);
}

// ---------------------------------------------------------------------------------------------------------
// Objects, graphics and properties

TObject* TBaseGrid::GetObjectEx(int ACol, int ARow) const
{
    checkCell(ACol, ARow);
    const TCellProperties* p = propsAt(ACol, ARow);
    return p ? p->CellObject() : nullptr;
}

void TBaseGrid::SetObjectEx(int ACol, int ARow, TObject* Value)
{
    checkCell(ACol, ARow);
    GetCellProperties(ACol, ARow)->SetCellObject(Value);
}

TCellProperties* TBaseGrid::GetGridObject(int ACol, int ARow) const
{
    if (ACol < 0) raiseInvalidColumn();
    if (ARow < 0) raiseInvalidRow();
    return dynamic_cast<TCellProperties*>(TStringGrid::Objects(ACol, ARow));
}

void TBaseGrid::SetGridObject(int ACol, int ARow, std::unique_ptr<TCellProperties> Value)
{
    if (ACol < 0) raiseInvalidColumn();
    if (ARow < 0) raiseInvalidRow();
    TStringGrid::SetObjects(ACol, ARow, std::move(Value));
}

TCellObject* TBaseGrid::GetGraphicObjectEx(int ACol, int ARow) const
{
    checkCell(ACol, ARow);
    const TCellProperties* p = propsAt(ACol, ARow);
    return p ? p->GraphicObject() : nullptr;
}

void TBaseGrid::SetGraphicObjectEx(int ACol, int ARow, std::unique_ptr<TCellObject> Owned)
{
    if (FDestroying) return;
    checkCell(ACol, ARow);
    GetCellProperties(ACol, ARow)->SetGraphicObject(std::move(Owned));
}

void TBaseGrid::SetGraphicObjectEx(int ACol, int ARow, TCellObject* Lent)
{
    if (FDestroying) return;
    checkCell(ACol, ARow);
    GetCellProperties(ACol, ARow)->SetGraphicObject(Lent);
}

void TBaseGrid::SetCellProperties(int ACol, int ARow, std::unique_ptr<TCellProperties> Value)
{
    checkCell(ACol, ARow);
    TStringGrid::SetObjects(ACol, ARow, std::move(Value));
}

TCellProperties* TBaseGrid::GetCellProperties(int c, int r)
{
    checkCell(c, r);
    if (TCellProperties* p = propsAt(c, r)) return p;
    // Stored first, so that a default step asking for this cell's properties finds them.
    auto owned = std::make_unique<TCellProperties>(this, c, r);
    TCellProperties* p = owned.get();
    TStringGrid::SetObjects(c, r, std::move(owned));
    p->FCalcType = acNONE;
    applyDefaultCellProperties(*p, c, r);
    return p;
}

// Plain field writes: the properties may already be stored, and filling them is no change to repaint.
void TBaseGrid::applyDefaultCellProperties(TCellProperties& p, int ACol, int ARow)
{
    TFont font;
    TBrush brush;
    TColor colorTo = clNone;
    TColor mirror = clNone;
    TColor mirrorTo = clNone;
    TAlignment hAlign = taLeftJustify;
    TVAlignment vAlign = vtaTop;
    bool wordWrap = FWordWrap;
    TCellGradientDirection gd = GradientVertical;
    GetDefaultCellProperties(ACol, ARow, &font, &brush, colorTo, mirror, mirrorTo, hAlign, vAlign, wordWrap, gd);
    p.V.Alignment = hAlign;
    p.V.VAlignment = vAlign;
    p.V.WordWrap = wordWrap;
    p.V.FontName = font.Name();
    p.V.FontSize = font.Size();
    p.V.FontStyle = font.Style();
    p.V.FontColor = font.Color();
    p.V.BrushColor = brush.Color();
    p.FBrushColorTo = colorTo;
    p.FGradientDirection = gd;
}

TCellObject* TBaseGrid::CellPropsGraphic(const TCellProperties* Props)
{
    return Props ? Props->GraphicObject() : nullptr;
}

// The store tells the grid when properties enter or leave; the merge count follows from that alone, the
// owner position is asked of the store.
void TBaseGrid::ObjectStored(TCellObject* Obj, int ACol, int ARow)
{
    auto* p = dynamic_cast<TCellProperties*>(Obj);
    if (!p) return;
    p->FOwnerGrid = this;
    p->FOwnerCol = ACol;
    p->FOwnerRow = ARow;
    p->FStored = true;
    if (p->isMergeBase()) ++FMergeCount;
    FHasCellProps = true;
}

void TBaseGrid::ObjectReleased(TCellObject* Obj)
{
    auto* p = dynamic_cast<TCellProperties*>(Obj);
    if (!p || !p->FStored) return;
    if (p->isMergeBase()) --FMergeCount;
    // It keeps the cell it leaves.
    ObjectPosition(p, p->FOwnerCol, p->FOwnerRow);
    p->FStored = false;
}

// ---------------------------------------------------------------------------------------------------------
// Freeing and clearing. The grid owns every properties object, so clearing a slot frees it (with an owned
// graphic); whether anything is left to free is the store's exact count, not a flag a descendant may reset.

void TBaseGrid::FreeCellPropertiesRect(int FromCol, int FromRow, int ToCol, int ToRow)
{
    if (!HasObjects()) return;
    std::vector<std::pair<int, int>> cells;
    ForEachObject(FromRow, ToRow, [&](int c, int r, TCellObject* o) {
        if (c >= FromCol && c <= ToCol && dynamic_cast<TCellProperties*>(o)) cells.emplace_back(c, r);
    });
    for (auto [c, r] : cells) TStringGrid::SetObjects(c, r, nullptr);
}

void TBaseGrid::FreeAllCellProperties()
{
    FreeCellPropertiesRect(0, 0, INT_MAX, INT_MAX);
}

void TBaseGrid::FreeCellProperties(int ACol, int ARow)
{
    if (propsAt(ACol, ARow)) TStringGrid::SetObjects(ACol, ARow, nullptr);
}

void TBaseGrid::ClearCell(int ACol, int ARow)
{
    SetCellEx(ACol, ARow, QString());
    TStringGrid::SetObjects(ACol, ARow, nullptr);
}

void TBaseGrid::ClearColumnCells(int ACol)
{
    if (ACol < 0 || ACol >= TotalColCount()) raiseInvalidColumn();
    for (int r = 0; r < RowCount(); ++r) {
        TStringGrid::SetObjects(ACol, r, nullptr);
        SetCellEx(ACol, r, QString());
    }
}

void TBaseGrid::ClearRowCells(int ARow)
{
    if (ARow < 0 || ARow >= RowCount()) raiseInvalidRow();
    for (int c = 0; c < TotalColCount(); ++c) {
        TStringGrid::SetObjects(c, ARow, nullptr);
        SetCellEx(c, ARow, QString());
    }
}

void TBaseGrid::RepaintCell(int c, int r)
{
    InvalidateCell(c, r);
}

// ---------------------------------------------------------------------------------------------------------
// Virtual operations: the base answers

bool TBaseGrid::IsFixed(int, int)
{
    return false;
}

int TBaseGrid::GetRowIndent(int)
{
    return 0;
}

bool TBaseGrid::HasNodeRows()
{
    return false;
}

void TBaseGrid::UpdateLastRow() {}

void TBaseGrid::DoGetDisplText(int ACol, int ARow, QString& Value)
{
    if (OnGetDisplText) OnGetDisplText(this, ACol, ARow, Value);
}

void TBaseGrid::DoGetDisplWideText(int ACol, int ARow, QString& Value)
{
    if (OnGetDisplWideText) OnGetDisplWideText(this, ACol, ARow, Value);
}

void TBaseGrid::GetDefaultCellProperties(int, int, TFont* AFont, TBrush* ABrush, TColor& ColorTo,
                                         TColor& MirrorColor, TColor& MirrorColorTo, TAlignment& HAlign,
                                         TVAlignment& VAlign, bool& WordWrap,
                                         TCellGradientDirection& GradientDirection)
{
    if (AFont) AFont->Assign(Font());
    if (ABrush) ABrush->SetColor(Color());
    HAlign = taLeftJustify;
    VAlign = vtaTop;
    WordWrap = FWordWrap;
    GradientDirection = GradientVertical;
    ColorTo = clNone;
    MirrorColor = clNone;
    MirrorColorTo = clNone;
}

void TBaseGrid::CellTextChanged(int, int) {}

bool TBaseGrid::HasCellBorderHook()
{
    return false;
}

bool TBaseGrid::UseVCLStylesActive()
{
    return false;
}

int TBaseGrid::DisplColIndex(int ACol)
{
    return ACol;
}

int TBaseGrid::TotalColCount() const
{
    return ColCount();
}

// ---------------------------------------------------------------------------------------------------------
// Settings

void TBaseGrid::SetGridLineWidth(int Value)
{
    FGridLineWidth = std::max(Value, 0);
    // The library's own width stays 0 whatever was written to it since: no gap between cells.
    TObjStringGrid::SetGridLineWidth(0);
    Invalidate();
}

void TBaseGrid::SetGridLineColor(TColor Value)
{
    FGridLineColor = Value;
    Invalidate();
}

void TBaseGrid::SetGridFixedLineColor(TColor Value)
{
    FGridFixedLineColor = Value;
    Invalidate();
}
