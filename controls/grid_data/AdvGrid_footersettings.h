// Settings of the floating footer: the footer row at the bottom of the grid and the panel that shows it.
#pragma once

#include "controls/grid/AdvGrid_options.h"

#include <QString>

#include <functional>

// What the footer shows.
enum TFooterStyle : std::uint8_t { fsFixedLastRow = 0, fsColumnPreview, fsCustomPreview, fsCustomPaint };

// Custom footer value of a column (not in the grid vocabulary yet).
using TCalcFooterEvent = std::function<void(TObject* Sender, int ACol, int ARow, QString& Value)>;

class TFloatingFooter : public TObject {
public:
    explicit TFloatingFooter(TGridOwnerLink* AOwner = nullptr) : FGrid(AOwner) {}
    TGridOwnerLink* Grid() const { return FGrid; }

    // Copies CalculateHiddenRows, Color, Column, CustomTemplate and FooterStyle, then Visible through its
    // setter, then ShowHint, from another TFloatingFooter; any other source is ignored.
    void Assign(const TObject* Source);
    void Assign(const TFloatingFooter& Source);

    // Footer height in pixels. Stores; a value above 0 sets the footer panel to value - 1.
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    // Shows or hides the panel (height Height - 1 or 0); with fsFixedLastRow the grid gets one fixed
    // footer row and stops drawing its last row; repaints the grid.
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // Color, Column and CustomTemplate store and repaint the panel.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFooterStyle FooterStyle() const { return FFooterStyle; }
    // Stores; the grid hides its last row exactly while visible in fsFixedLastRow; repaints grid and panel.
    // FixedFooters is left alone.
    void SetFooterStyle(TFooterStyle Value);
    // Column shown by fsColumnPreview.
    int Column() const { return FColumn; }
    void SetColumn(int Value);
    QString CustomTemplate() const { return FCustomTemplate; }
    void SetCustomTemplate(const QString& Value);
    bool CalculateHiddenRows() const { return FCalculateHiddenRows; }
    void SetCalculateHiddenRows(bool Value) { FCalculateHiddenRows = Value; }
    bool EnableCalculation() const { return FEnableCalculation; }
    void SetEnableCalculation(bool Value) { FEnableCalculation = Value; }
    // Passed on to the panel's hint switch.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    TColor BorderColor() const { return FBorderColor; }
    // Stores and repaints the panel when the value changes.
    void SetBorderColor(TColor Value);

    // Repaints the footer panel.
    void Invalidate();
    // Footer calculation kind of column c: the CalcType of cell (c, last row); acNONE when that cell has no
    // properties (or the grid has no rows).
    TColumnCalcType ColumnCalc(int c) const;
    // Stores the kind in cell (c, last row), creating its properties, and recalculates the column's footer.
    // A cell outside the grid raises the grid's EAdvGridError.
    void SetColumnCalc(int c, TColumnCalcType Value);

    TCalcFooterEvent OnCalcFooter;

private:
    TGridOwnerLink* FGrid;
    int FHeight = 22;
    bool FVisible = false;
    TColor FColor = clBtnFace;
    TFooterStyle FFooterStyle = fsFixedLastRow;
    int FColumn = 0;
    QString FCustomTemplate;
    bool FCalculateHiddenRows = true;
    bool FEnableCalculation = true;
    bool FShowHint = false;
    TColor FBorderColor = clNone;
};
