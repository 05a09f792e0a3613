// Where the mouse meets the grid: the hit areas of cell buttons, expand buttons and rating stars,
// and the press on a radio group's item.
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Going through unsigned gives 0 to 65535 whatever the sign of V.
int low16(int V)
{
    return static_cast<int>(static_cast<std::uint32_t>(V) & 0xFFFFu);
}

int high16(int V)
{
    // The shift is done on the unsigned value, so no sign bits come in: -1 gives 65535, not -1.
    return static_cast<int>((static_cast<std::uint32_t>(V) >> 16) & 0xFFFFu);
}

}  // namespace

namespace {

// The graphic of the merged range's base cell: a graphic covers its whole range.
TCellGraphic* baseCellGraphic(TZurIrovodUdav& G, int ACol, int ARow)
{
    // The column is a real index here, hence TotalColCount() as the bound rather than ColCount().
    if (ACol < 0 || ARow < 0 || ACol >= G.TotalColCount() || ARow >= G.RowCount()) return nullptr;
    const QPoint b = G.BaseCell(ACol, ARow);
    return G.GetCellGraphic(b.x(), b.y());
}

}  // namespace

bool TZurIrovodUdav::HasButton(int ACol, int ARow)
{
    const TCellGraphic* g = baseCellGraphic(*this, ACol, ARow);
    return g && (g->CellType() == ctButton || g->CellType() == ctBitButton);
}

bool TZurIrovodUdav::HasExpand(int ACol, int ARow)
{
    const TCellGraphic* g = baseCellGraphic(*this, ACol, ARow);
    return g && g->CellType() == ctExpand;
}

bool TZurIrovodUdav::HasRating(int ACol, int ARow)
{
    const TCellGraphic* g = baseCellGraphic(*this, ACol, ARow);
    return g && g->CellType() == ctRating;
}

// Takes a displayed column, unlike HasButton, which takes a real one. The result is empty when the
// cell is out of range or has no graphic.
TRect TZurIrovodUdav::GetCellButtonRect(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return TRect{};
    const TCellGraphic* g = GetCellGraphic(DisplToRealCol(ACol), ARow);
    if (!g) return TRect{};
    const TRect R = CellRect(ACol, ARow);
    // The painter leaves the button's offset in the cell (low 16 bits X, high 16 bits Y).
    const int packed = static_cast<int>(std::nearbyint(g->CellValue()));
    // A packed value of 262146 (4 * 65536 + 2) puts the button 2 right of and 4 below the cell's
    // corner. CellIndex holds the size the same way: 1310770 is 50 wide and 20 high.
    const int x = R.Left + low16(packed), y = R.Top + high16(packed);
    TRect B{x, y, x + low16(g->CellIndex()), y + high16(g->CellIndex())};
    // Full alignment replaces the stored offset and size in its own direction only.
    if (g->CellVAlign() == vaFull) {
        B.Top = R.Top;
        B.Bottom = R.Bottom;
    }
    if (g->CellHAlign() == haFull) {
        B.Left = R.Left;
        B.Right = R.Right;
    }
    return B;
}

// Takes a real column and converts it for CellRect; a column with no displayed position gives an
// empty area.
TRect TZurIrovodUdav::GetExpandButtonRect(int ACol, int ARow)
{
    if (!HasExpand(ACol, ARow)) return TRect{};
    const int dc = RealToDisplCol(ACol);
    if (dc < 0 || ARow < 0 || ARow >= RowCount()) return TRect{};
    const TRect R = CellRect(dc, ARow);
    if (R.Right <= R.Left) return TRect{};
    // The chevron's 11 x 11 area inside the 13 x 13 button the painter draws at the cell's top-right corner
    // (top-left when mirrored).
    if (UseRightToLeftAlignment()) return TRect{R.Left + 2, R.Top + 2, R.Left + 13, R.Top + 13};
    // With Right = 100 and Top = 20 the area runs from 87 to 98 across and from 22 to 33 down.
    return TRect{R.Right - 13, R.Top + 2, R.Right - 2, R.Top + 13};
}

void TZurIrovodUdav::PushButton(int ACol, int ARow, bool Down)
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return;
    TCellGraphic* g = GetCellGraphic(DisplToRealCol(ACol), ARow);
    // A node keeps its flag: it holds whether the node is contracted.
    if (g && g->CellType() != ctNode) g->SetCellBoolean(Down);
    RepaintCell(ACol, ARow);
}

// Returns the new state; false also comes back when the cell has no graphic.
bool TZurIrovodUdav::ToggleExpand(int ACol, int ARow)
{
    TCellGraphic* g = baseCellGraphic(*this, ACol, ARow);
    if (!g) return false;
    const bool expanded = !g->CellVar().toBool();
    g->SetCellVar(expanded);
    const QPoint b = BaseCell(ACol, ARow);
    RepaintCell(RealToDisplCol(b.x()), b.y());
    return expanded;
}

// Only a node in real column 0 counts.
bool TZurIrovodUdav::nodeContracted(int ARow)
{
    const TCellGraphic* g = GetCellGraphic(0, ARow);
    return g && g->CellType() == ctNode && g->CellBoolean();
}

// Without a handler the change is allowed.
bool TZurIrovodUdav::DoRatingChange(int ACol, int ARow, double& Value)
{
    bool Allow = true;
    if (OnRatingChange) OnRatingChange(this, ACol, ARow, Value, Allow);
    return Allow;
}

void TZurIrovodUdav::RadioGroupClick(int ACol, int ARow, int DX, int DY)
{
    if (ACol < 0 || ACol >= TotalColCount() || ARow < 0 || ARow >= RowCount()) return;
    TCanvas& cv = measureCanvas();
    TBrush brush;
    TFont font = Font();
    // The item widths below depend on the cell's font, so it must be on the canvas before anything
    // is measured.
    DoGetCellColor(ACol, ARow, TGridDrawState{}, &brush, &font);
    cv.SetFont(font);
    const QPoint b = BaseCell(ACol, ARow);
    const int C = b.x(), Rw = b.y();
    TCellGraphic* g = GetCellGraphic(C, Rw);
    if (!g || g->CellType() != ctRadio) return;
    const int DC = RealToDisplCol(C);
    // The cursor moves before the items are tested, so a press that hits no item still selects the
    // cell.
    if (!IsFixed(DC, Rw)) {
        SetCol(DC);
        SetRow(Rw);
    }
    const TControlStyle style = FControlLook.ControlStyle();
    const int spacing = style == csClassic || style == csFlat ? FControlLook.RadioSize() : 16;
    const TStringList* items = g->CellBitmapAs<TStringList>();
    // A group without items takes no press.
    if (!items) return;
    int hit = -1;
    int sum = 0;
    // Items side by side: with spacing 16 and texts 30 and 40 wide they end at 46 and 102, so DX
    // 46 hits the first, 47 the second and 0 none.
    if (g->CellBoolean()) {
        for (int i = 0; i < items->Count() && hit < 0; ++i) {
            const int prev = sum;
            sum += cv.TextWidth((*items)[i]) + spacing;
            if (DX > prev && DX <= sum) hit = i;
        }
    } else {
        // Stacked items share one height, at least the spacing: text 14 high with spacing 16 gives
        // steps of 16, so DY 17 to 32 is the second item.
        const int H = std::max(spacing, cv.TextHeight(QStringLiteral("gh")));
        for (int i = 0; i < items->Count() && hit < 0; ++i) {
            const int prev = sum;
            sum += H;
            if (DY > prev && DY <= sum) hit = i;
        }
    }
    if (hit < 0) return;
    // An index of -1 means the choice is kept as the cell's text; otherwise the graphic holds the
    // item number.
    if (g->CellIndex() == -1)
        SetCells(C, Rw, (*items)[hit]);
    else
        g->SetCellIndex(hit);
    SetCells(C, Rw, Cells(C, Rw));
    SetRadioIdx(C, Rw, hit);
    // Raised after the choice is stored, with the displayed column, and also when the pressed item
    // was already chosen.
    if (OnRadioClick) OnRadioClick(this, DC, Rw, hit);
}
