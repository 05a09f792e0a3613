// Floating footer settings: the setters that reach the footer panel and the grid, and Assign.
#include "controls/grid_data/AdvGrid_footersettings.h"

#include <algorithm>

void TFloatingFooter::SetHeight(int Value)
{
    FHeight = Value;
    if (FGrid && Value > 0) FGrid->SetFooterPanelHeight(Value - 1);
}

void TFloatingFooter::SetVisible(bool Value)
{
    FVisible = Value;
    if (!FGrid) return;
    const bool lastRow = Value && V.FFooterStyle == fsFixedLastRow;
    // A height below 1 gives an empty panel, not a negative size.
    FGrid->SetFooterPanelHeight(Value ? std::max(FHeight - 1, 0) : 0);
    FGrid->SetFooterPanelVisible(Value);
    FGrid->SetFixedFooters(lastRow ? 1 : 0);
    FGrid->SetHideLastRow(lastRow);
    FGrid->Invalidate();
}

void TFloatingFooter::SetFooterStyle(TFooterStyle Value)
{
    V.FFooterStyle = Value;
    if (!FGrid) return;
    FGrid->SetHideLastRow(FVisible && Value == fsFixedLastRow);
    FGrid->Invalidate();
    FGrid->UpdateFooter();
}

void TFloatingFooter::SetShowHint(bool Value)
{
    V.FShowHint = Value;
    if (FGrid) FGrid->SetFooterPanelShowHint(Value);
}

void TFloatingFooter::Invalidate()
{
    if (FGrid) FGrid->UpdateFooter();
}

TColumnCalcType TFloatingFooter::ColumnCalc(int c) const
{
    if (!FGrid || c < 0 || FGrid->RowCount() <= 0) return acNONE;
    return FGrid->CellCalcType(c, FGrid->RowCount() - 1);
}

void TFloatingFooter::SetColumnCalc(int c, TColumnCalcType Value)
{
    if (!FGrid) return;
    FGrid->SetCellCalcType(c, FGrid->RowCount() - 1, Value);
    FGrid->ColumnValuesChanged(c);
}

void TFloatingFooter::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TFloatingFooter*>(Source)) Assign(*src);
}

void TFloatingFooter::Assign(const TFloatingFooter& Source)
{
    if (&Source == this) return;
    // Height, BorderColor, EnableCalculation and OnCalcFooter stay. Visible goes through its setter, after
    // the style it acts on; nothing it reaches reads ShowHint.
    V = Source.V;
    SetVisible(Source.FVisible);
}
