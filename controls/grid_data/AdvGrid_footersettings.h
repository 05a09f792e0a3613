// Settings of the floating footer: the footer row at the bottom of the grid and the panel that shows it.
#pragma once

#include "controls/grid/AdvGrid_options.h"
#include "platform/Graphics.h"
#include "platform/Property.h"

#include <QString>

#include <functional>

// What the footer shows.
enum TFooterStyle : std::uint8_t { fsFixedLastRow = 0, fsColumnPreview, fsCustomPreview, fsCustomPaint };

// Custom footer value of a column (not in the grid vocabulary yet).
using TCalcFooterEvent = std::function<void(TObject* Sender, int ACol, int ARow, QString& Value)>;

class TFooterPanel;
// Paints a footer cell (fsFixedLastRow), the previewed cell (fsColumnPreview) or the whole panel
// (fsCustomPaint) in place of the grid's painter.
using TFooterPaintEvent = std::function<void(TFooterPanel* Sender, int AColumn, TCanvas& Canvas, TRect ARect)>;

// What Assign copies as plain values; Visible goes through its setter, Height, BorderColor and
// EnableCalculation stay.
struct TFloatingFooterValues {
    bool FCalculateHiddenRows = true;
    TColor FColor = clBtnFace;
    int FColumn = 0;
    QString FCustomTemplate;
    TFooterStyle FFooterStyle = fsFixedLastRow;
    bool FShowHint = false;
};

class TFloatingFooter : public TObject {
public:
    explicit TFloatingFooter(TGridOwnerLink* AOwner = nullptr) : FGrid(AOwner) {}
    TGridOwnerLink* Grid() const { return FGrid; }

    // Copies CalculateHiddenRows, Color, Column, CustomTemplate, FooterStyle and ShowHint, and Visible
    // through its setter, from another TFloatingFooter; any other source is ignored.
    void Assign(const TObject* Source);
    void Assign(const TFloatingFooter& Source);

    // Footer height in pixels. Hand-written: stores; a value above 0 sets the footer panel to value - 1.
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    // Hand-written: shows or hides the panel (height Height - 1 or 0); with fsFixedLastRow the grid gets one
    // fixed footer row and stops drawing its last row; repaints the grid.
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // Color, Column and CustomTemplate store and repaint the panel.
    PROPERTY_STORED(TColor, Color, V.FColor, storeAndRepaint)
    TFooterStyle FooterStyle() const { return V.FFooterStyle; }
    // Hand-written: stores; the grid hides its last row exactly while visible in fsFixedLastRow; repaints
    // grid and panel. FixedFooters is left alone.
    void SetFooterStyle(TFooterStyle Value);
    // Column shown by fsColumnPreview.
    PROPERTY_STORED(int, Column, V.FColumn, storeAndRepaint)
    PROPERTY_STORED(QString, CustomTemplate, V.FCustomTemplate, storeAndRepaint)
    PROPERTY(bool, CalculateHiddenRows, V.FCalculateHiddenRows)
    PROPERTY(bool, EnableCalculation, FEnableCalculation)
    // Hand-written: passed on to the panel's hint switch.
    bool ShowHint() const { return V.FShowHint; }
    void SetShowHint(bool Value);
    // Stores and repaints the panel when the value changes.
    PROPERTY_STORED(TColor, BorderColor, FBorderColor, storeOnChangeAndRepaint)

    // Repaints the footer panel.
    void Invalidate();
    // Footer calculation kind of column c: the CalcType of cell (c, last row); acNONE when that cell has no
    // properties (or the grid has no rows).
    TColumnCalcType ColumnCalc(int c) const;
    // Stores the kind in cell (c, last row), creating its properties, and recalculates the column's footer.
    // A cell outside the grid raises the grid's EAdvGridError.
    void SetColumnCalc(int c, TColumnCalcType Value);

    TCalcFooterEvent OnCalcFooter;
    TFooterPaintEvent OnFooterPaint;

private:
    template <class T>
    void storeAndRepaint(T& field, const T& value)
    {
        property::storeThen(field, value, [this] { Invalidate(); });
    }
    template <class T>
    void storeOnChangeAndRepaint(T& field, const T& value)
    {
        property::storeChanged(field, value, [this] { Invalidate(); });
    }

    TGridOwnerLink* FGrid;
    TFloatingFooterValues V;
    int FHeight = 22;
    bool FVisible = false;
    bool FEnableCalculation = true;
    TColor FBorderColor = clNone;
};

// ---- State of the grid control ----

// The footer panel's state as the floating footer set it through the owner link.
struct TGridFooterState {
    TFooterPanel* FFooterPanel = nullptr;  // a child of the grid
    int FFooterPanelHeight = 0;
    bool FFooterPanelVisible = false;
    bool FFooterPanelShowHint = false;
};
