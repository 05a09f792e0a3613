// The base grid: cell texts read and written through merged ranges and the display hooks, one properties
// object per cell that needs more than text, merged ranges with their base cell, and row and column edits
// that keep both in step. The cell-painting frame is added on top of this class.
//
// Invariants:
// - A cell's object slot holds nothing or its TCellProperties; the grid owns it (and, through it, an owned
//   cell graphic). A user object, a lent graphic, a control and a calculation object are never owned.
// - Merge encoding in the properties of every cell of a range: the base (top-left) cell has IsBaseCell
//   and spans (W - 1, H - 1); a covered cell has IsBaseCell False and its offsets (dx, dy) from the base;
//   an unmerged cell has no properties or (True, -1, -1). Ranges never overlap and never leave the grid.
// - FMergeCount is the exact number of stored base cells of ranges, kept by the store's steps and by the
//   merge-field setters, so it cannot drift from the data.
// - OwnerCol and OwnerRow of a stored properties object are its cell's position, also after edits: they
//   are asked of the store (O(log rows)) rather than kept up to date, so no edit walks the properties after
//   it. A properties object that left its slot keeps the position it had last.
// - Row edits touch only the row pointers plus the properties of the rows concerned; merge repair looks
//   at the edited rows (or columns) only, never at the whole grid.
#pragma once

#include "controls/foundation/AdvErrors.h"
#include "controls/foundation/AdvObj.h"
#include "platform/Graphics.h"
#include "platform/Property.h"
#include "platform/StringGrid.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class TBaseGrid;
class TAdvGridUndoRedo;

// Enumerations of the base grid.
enum TGridSelectionStyle : std::uint8_t { ssDefault = 0, ssVista = 1, ssWin7 = 2, ssOffice2007 = 3 };
enum THoverRowCell : std::uint8_t { hcNormal = 0, hcFixed = 1, hcSelected = 2 };
using THoverRowCells = TSet<THoverRowCell>;

// Not in the grid vocabulary yet: the wide-text display event (sender, column, row, wide text).
using TGetDisplWideTextEvent = std::function<void(TObject* Sender, int ACol, int ARow, QString& Value)>;

// Per-cell state: merge fields, user object, cell graphic, and the cell's own look.
// What TCellProperties::Assign copies besides the merge fields and the cell: the user object, the look,
// the editor settings and the placed control. The rest (gradient end colour, paint id, calculation,
// gradient direction, the cell graphic) stays with its cell.
struct TCellPropertiesValues {
    TObject* Object = nullptr;
    TBrushStyle BrushStyle = bsSolid;
    TColor BrushColor = clNone;
    int FontSize = 0;
    TColor FontColor = clNone;
    TFontStyles FontStyle;
    QString FontName;
    int BorderWidth = 0;
    TColor BorderColor = clBlack;
    TAlignment Alignment = taLeftJustify;
    TVAlignment VAlignment = vtaTop;
    bool WordWrap = true;
    int NodeLevel = 0;
    TEditorType Editor = edNormal;
    bool ReadOnly = false;
    // A control placed in the cell; guarded, since it may be destroyed first.
    QPointer<QWidget> Control;
};

class TCellProperties : public TCellObject {
public:
    TCellProperties(TBaseGrid* AOwner, int ACol, int ARow);
    ~TCellProperties() override;

    // The base cell of the range this cell belongs to; the caller passes the cell's own coordinates.
    QPoint GetBaseCell(int c, int r) const;
    QPoint BaseCell(int c, int r) const { return GetBaseCell(c, r); }
    // Copies the listed fields of Source without repainting; null does nothing.
    void Assign(const TCellProperties* Source);

    TBaseGrid* OwnerGrid() const { return FOwnerGrid; }
    // The cell holding these properties (storage column, displayed row; -1 while the row is hidden); the
    // setters only matter while no grid holds them.
    int OwnerCol() const;
    void SetOwnerCol(int Value) { FOwnerCol = Value; }
    int OwnerRow() const;
    void SetOwnerRow(int Value) { FOwnerRow = Value; }

    bool IsBaseCell() const { return FIsBaseCell; }
    void SetIsBaseCell(bool Value);
    int CellSpanX() const { return FCellSpanX; }
    void SetCellSpanX(int Value);
    int CellSpanY() const { return FCellSpanY; }
    void SetCellSpanY(int Value);

    TObject* CellObject() const { return V.Object; }
    void SetCellObject(TObject* Value) { V.Object = Value; }
    // The cell graphic: owned (freed with these properties) or lent (it belongs to its creator).
    TCellObject* GraphicObject() const { return FGraphicObject; }
    void SetGraphicObject(std::unique_ptr<TCellObject> Owned);
    void SetGraphicObject(TCellObject* Lent);
    std::unique_ptr<TCellObject> TakeGraphicObject();
    bool OwnsGraphicObject() const { return FGraphicObject && FGraphicObject == FOwnedGraphic.get(); }

    PROPERTY(TBrushStyle, BrushStyle, V.BrushStyle)
    TColor BrushColor() const { return V.BrushColor; }
    void SetBrushColor(TColor Value);
    TColor BrushColorTo() const { return FBrushColorTo; }
    void SetBrushColorTo(TColor Value);
    PROPERTY(int, FontSize, V.FontSize)
    PROPERTY(TColor, FontColor, V.FontColor)
    PROPERTY(TFontStyles, FontStyle, V.FontStyle)
    PROPERTY(QString, FontName, V.FontName)
    PROPERTY(int, BorderWidth, V.BorderWidth)
    PROPERTY(TColor, BorderColor, V.BorderColor)
    PROPERTY(TAlignment, Alignment, V.Alignment)
    TVAlignment VAlignment() const { return V.VAlignment; }
    void SetVAlignment(TVAlignment Value);
    bool WordWrap() const { return V.WordWrap; }
    void SetWordWrap(bool Value);
    PROPERTY(int, PaintID, FPaintID)
    PROPERTY(TColumnCalcType, CalcType, FCalcType)
    TObject* CalcObject() const { return FCalcObject; }
    void SetCalcObject(TObject* Value) { FCalcObject = Value; }
    PROPERTY(int, NodeLevel, V.NodeLevel)
    PROPERTY(TEditorType, Editor, V.Editor)
    PROPERTY(bool, ReadOnly, V.ReadOnly)
    PROPERTY(TCellGradientDirection, GradientDirection, FGradientDirection)
    // A control placed in the cell; guarded, since it may be destroyed first.
    QWidget* Control() const { return V.Control; }
    void SetControl(QWidget* Value) { V.Control = Value; }

private:
    friend class TBaseGrid;
    bool isMergeBase() const { return FIsBaseCell && (FCellSpanX != -1 || FCellSpanY != -1); }
    // Sets the merge fields, keeping the owner's merge count exact.
    void setMergeFields(bool isBase, int spanX, int spanY);
    void repaintOwner();

    TBaseGrid* FOwnerGrid = nullptr;
    TCellPropertiesValues V;
    int FOwnerCol = 0;
    int FOwnerRow = 0;
    TCellObject* FGraphicObject = nullptr;
    std::unique_ptr<TCellObject> FOwnedGraphic;
    TColor FBrushColorTo = clNone;
    int FCellSpanY = -1;
    int FCellSpanX = -1;
    int FPaintID = 0;
    bool FIsBaseCell = true;
    TColumnCalcType FCalcType = acNONE;
    TObject* FCalcObject = nullptr;
    TCellGradientDirection FGradientDirection = GradientVertical;
    bool FStored = false;  // counted in the owner's merge count while it sits in a slot
};

// The object string grid of the vocabulary unit: adds nothing to the library grid.
class TObjStringGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;
};

class TBaseGrid : public TObjStringGrid {
public:
    explicit TBaseGrid(QWidget* AOwner = nullptr);
    ~TBaseGrid() override;

    // --- Cell access, column first. Cells, Objects, GraphicObjects and CellProperties take cells inside
    // the grid (0..TotalColCount()-1, 0..RowCount()-1) and raise EAdvGridError ("Invalid column accessed",
    // "Invalid row accessed") otherwise; GridCells and GridObjects also keep cells beyond the counts.
    QString Cells(int ACol, int ARow) { return GetCellEx(ACol, ARow); }
    void SetCells(int ACol, int ARow, const QString& Value) { SetCellEx(ACol, ARow, Value); }
    QString GetCellEx(int c, int r);
    void SetCellEx(int c, int r, const QString& Value);

    QString GridCells(int ACol, int ARow) const { return GetGridCell(ACol, ARow); }
    void SetGridCells(int ACol, int ARow, const QString& Value) { SetGridCell(ACol, ARow, Value); }
    QString GetGridCell(int ACol, int ARow) const;
    void SetGridCell(int ACol, int ARow, const QString& Value);

    TObject* Objects(int ACol, int ARow) const { return GetObjectEx(ACol, ARow); }
    void SetObjects(int ACol, int ARow, TObject* Value) { SetObjectEx(ACol, ARow, Value); }
    TObject* GetObjectEx(int ACol, int ARow) const;
    void SetObjectEx(int ACol, int ARow, TObject* Value);

    TCellProperties* GridObjects(int ACol, int ARow) const { return GetGridObject(ACol, ARow); }
    void SetGridObjects(int ACol, int ARow, std::unique_ptr<TCellProperties> Value)
    {
        SetGridObject(ACol, ARow, std::move(Value));
    }
    TCellProperties* GetGridObject(int ACol, int ARow) const;
    void SetGridObject(int ACol, int ARow, std::unique_ptr<TCellProperties> Value);

    TCellObject* GraphicObjects(int ACol, int ARow) const { return GetGraphicObjectEx(ACol, ARow); }
    TCellObject* GetGraphicObjectEx(int ACol, int ARow) const;
    // An owned graphic is freed with the cell's properties; a lent one belongs to its creator.
    void SetGraphicObjectEx(int ACol, int ARow, std::unique_ptr<TCellObject> Owned);
    void SetGraphicObjectEx(int ACol, int ARow, TCellObject* Lent);

    TCellProperties* CellProperties(int ACol, int ARow) { return GetCellProperties(ACol, ARow); }
    void SetCellProperties(int ACol, int ARow, std::unique_ptr<TCellProperties> Value);
    // The cell's properties, created with the grid's defaults on first use.
    TCellProperties* GetCellProperties(int c, int r);

    // --- Merged cells. Cells without properties (or outside the grid) answer as unmerged.
    bool HasCellProperties(int ACol, int ARow) const;
    QPoint BaseCell(int ACol, int ARow) const;
    bool IsBaseCell(int ACol, int ARow) const;
    // The base cell of the range holding the cell, in BaseCol and BaseRow; false only for a covered cell.
    bool ResolveBaseCell(int ACol, int ARow, int& BaseCol, int& BaseRow) const
    {
        const QPoint b = BaseCell(ACol, ARow);
        BaseCol = b.x();
        BaseRow = b.y();
        return IsBaseCell(ACol, ARow);
    }
    QPoint CellSpan(int ACol, int ARow) const;
    QPoint CellExt(int ACol, int ARow) const;
    TGridRect FullCell(int c, int r) const;
    bool IsMergedCell(int ACol, int ARow) const;
    bool IsMergedNonBaseCell(int ACol, int ARow) const;
    bool IsXMergedCell(int ACol, int ARow) const;
    bool IsYMergedCell(int ACol, int ARow) const;
    int MinRowSpan(int ARow) const;
    int MaxRowSpan(int ARow) const;
    bool RowSpanIdentical(int ARow1, int ARow2) const;
    bool ColSpanIdentical(int ACol1, int ACol2) const;
    // Exact number of merged ranges in the grid.
    int MergeCount() const { return FMergeCount; }

    // Merges the range at (c, r), spanx columns by spany rows: the part beyond the grid is cut off and every
    // older range it touches is split first. A span below 1 merges nothing.
    virtual void MergeCells(int c, int r, int spanx, int spany);
    // Splits the range holding (c, r) back into single cells (creating the cell's properties).
    virtual void SplitCells(int c, int r);

    // --- Maintenance.
    void FreeCellPropertiesRect(int FromCol, int FromRow, int ToCol, int ToRow);
    void FreeAllCellProperties();
    void FreeCellProperties(int ACol, int ARow);
    void ClearCell(int ACol, int ARow);
    void ClearColumnCells(int ACol);
    void ClearRowCells(int ARow);
    static TCellObject* CellPropsGraphic(const TCellProperties* Props);
    virtual void RepaintCell(int c, int r);
    // Makes the base cell of the current cell's range current (column first, then row).
    void MoveToBaseCell();
    // Summed widths of the fixed columns / heights of the fixed rows.
    int FixedColsWidth() const;
    int FixedRowsHeight() const;

    // --- Geometry. A merged cell (any cell of a range) answers the rectangle of the whole range, unclipped;
    // a cell holding a control its unclipped rectangle; any other cell the library grid's rectangle at its
    // full width and height (empty while out of view).
    TRect CellRect(int c, int r) const override;
    // Width (X) and height (Y) of the whole range holding the cell, or of the cell itself.
    TPoint CellSize(int c, int r) const;

    // --- Row and column edits keep merged ranges and properties in step: a range grows when rows or
    // columns are inserted inside it, shrinks when some of its rows or columns are deleted (its new base
    // is its first remaining cell), and is split when a move would tear it apart.
    void InsertRows(int ARow, int ACount) override;
    void DeleteRows(int ARow, int ACount) override;
    void InsertCols(int ACol, int ACount) override;
    void DeleteCols(int ACol, int ACount) override;
    // The rows listed (ascending, distinct, inside the grid; else "Invalid row accessed" and no change) go
    // in one pass; every range they meet shrinks as deleting them one by one would shrink it.
    void DeleteRowList(const std::vector<int>& Rows) override;
    void MoveRow(int FromIndex, int ToIndex) override;
    void MoveColumn(int FromIndex, int ToIndex) override;
    // Two rows (columns) change places with their properties; a range reaching over more than the swapped
    // line is split first, a range inside one line travels with it.
    void SwapRows(int ARow1, int ARow2) override;
    void SwapCols(int ACol1, int ACol2) override;
    // Ranges reaching over more than one row and meeting the reordered rows are split first; a range inside
    // one row travels with it.
    void PermuteRows(int FromRow, const std::vector<int>& Order) override;

    // --- Virtual operations a descendant answers per cell.
    virtual bool IsFixed(int ACol, int ARow);
    virtual int GetRowIndent(int ARow);
    virtual bool HasNodeRows();
    virtual void UpdateLastRow();
    virtual void DoGetDisplText(int ACol, int ARow, QString& Value);
    virtual void DoGetDisplWideText(int ACol, int ARow, QString& Value);
    virtual void GetDefaultCellProperties(int ACol, int ARow, TFont* AFont, TBrush* ABrush, TColor& ColorTo,
                                          TColor& MirrorColor, TColor& MirrorColorTo, TAlignment& HAlign,
                                          TVAlignment& VAlign, bool& WordWrap,
                                          TCellGradientDirection& GradientDirection);
    virtual void CellTextChanged(int ACol, int ARow);
    virtual bool HasCellBorderHook();
    virtual bool UseVCLStylesActive();
    virtual int DisplColIndex(int ACol);
    virtual int TotalColCount() const;

    // --- Cell painting. Every cell is painted through RenderCell: a merged range once per paint pass, the
    // hover, active-row and selection looks, the background, the grid lines, then DrawCellContent. The
    // grid lines lie inside the cell's rectangle, on its right and bottom edges.
    void PaintCell(TCanvas& ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState);
    // For printing and previews on any canvas: background and lines only, the caller draws the content.
    void PaintCellExt(TCanvas& ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState);
    // The base draws the cell's text on one line, centred both ways.
    virtual void DrawCellContent(TCanvas& ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState);
    // The look of a cell for painting; the base leaves every output as it comes.
    virtual void GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select, bool Remap,
                                     TBrush& ABrush, TColor& AColorTo, TColor& AMirrorColor, TColor& AMirrorColorTo,
                                     TFont& AFont, TAlignment& HA, TVAlignment& VA, bool& WW,
                                     TCellGradientDirection& GD);
    // The number of the paint pass in progress (grows by one after each paint).
    int PaintID() const { return FPaintID; }
    // The row under the mouse while HoverRow is on (-1: none).
    int HoverRowIdx() const { return FHoverRowIdx; }
    void SetHoverRowIdx(int Value);

    // --- Published settings.
    // Only stored: the cell-painting frame paints every cell, so the library grid's own drawing stays off.
    PROPERTY(bool, DefaultDrawing, FDefaultDrawing)
    // The grid draws its own lines inside each cell (at its right and bottom); the library grid's line
    // width stays 0, so cells lie edge to edge with no gap between them.
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    TColor GridLineColor() const { return FGridLineColor; }
    void SetGridLineColor(TColor Value);
    TColor GridFixedLineColor() const { return FGridFixedLineColor; }
    void SetGridFixedLineColor(TColor Value);
    PROPERTY(bool, WordWrap, FWordWrap)
    PROPERTY_STORED(bool, ActiveRowShow, FActiveRowShow, setAndInvalidate)
    PROPERTY_STORED(TColor, ActiveRowColor, FActiveRowColor, setAndInvalidate)
    PROPERTY_STORED(TColor, ActiveRowColorTo, FActiveRowColorTo, setAndInvalidate)
    PROPERTY_STORED(TColor, ActiveRowMirrorColor, FActiveRowMirrorColor, setAndInvalidate)
    PROPERTY_STORED(TColor, ActiveRowMirrorColorTo, FActiveRowMirrorColorTo, setAndInvalidate)
    PROPERTY_STORED(TGridSelectionStyle, SelectionStyle, FSelectionStyle, setAndInvalidate)
    PROPERTY(bool, HoverRow, FHoverRow)
    PROPERTY(THoverRowCells, HoverRowCells, FHoverRowCells)
    PROPERTY(TColor, HoverRowColor, FHoverRowColor)
    PROPERTY(TColor, HoverRowColorTo, FHoverRowColorTo)

    TGetDisplTextEvent OnGetDisplText;
    TGetDisplWideTextEvent OnGetDisplWideText;

    // --- Undo: the attached undo component (not owned; forgotten when it goes). Attaching one points its
    // Grid at this grid, so its steps are replayed here.
    TAdvGridUndoRedo* UndoRedo() const;
    void SetUndoRedo(TAdvGridUndoRedo* Value);

protected:
    // Keys and the wheel move past and onto whole ranges: the current cell always ends on a base cell.
    void KeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    bool DoMouseWheelDown(Qt::KeyboardModifiers Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(Qt::KeyboardModifiers Shift, TPoint MousePos) override;
    // Scrolling repaints the merged cells of the fixed rows and columns in view (their ranges may reach
    // into the scrolled area).
    void TopLeftChanged() override;
    // Repaints the old and the new current cell around the library grid's answer.
    bool SelectCell(int ACol, int ARow) override;
    void SizeChanged(int OldColCount, int OldRowCount) override;
    void ObjectStored(TCellObject* Obj, int ACol, int ARow) override;
    void ObjectReleased(TCellObject* Obj) override;
    // Gives p the look GetDefaultCellProperties answers for the cell: font, brush, alignments, wrapping and
    // gradient.
    void applyDefaultCellProperties(TCellProperties& p, int ACol, int ARow);
    // Painting: the library grid's paint, then the next pass number; each drawn cell through RenderCell.
    void Paint() override;
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    void RenderCell(TCanvas& ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState, bool OnScreen);
    // Whether RenderCell gives an on-screen cell the hover row's or the active row's colour (S: the state
    // after the cell's visual properties).
    bool paintsHoverRowColour(int ACol, int ARow, TGridDrawState S) const;
    bool paintsActiveRowColour(int ACol, int ARow) const;
    // Set while a paint pass runs: only then do ranges remember the pass that painted them.
    bool FPainting = false;

    bool FDefaultDrawing = false;
    int FGridLineWidth = 1;
    TColor FGridLineColor = 0xC0C0C0;
    TColor FGridFixedLineColor = 0x808080;
    int FPaintID = 1;
    bool FCustomSelect = true;
    bool FHideLastRow = false;
    // Set while the floating footer's panel paints the hidden last row.
    bool FFooterPainting = false;
    int FNormalRowCount = 0;
    bool FWordWrap = true;
    bool FActiveRowShow = false;
    TColor FActiveRowColor = clInfoBk;
    TColor FActiveRowColorTo = clNone;
    TColor FActiveRowMirrorColor = clNone;
    TColor FActiveRowMirrorColorTo = clNone;
    TGridSelectionStyle FSelectionStyle = ssDefault;
    int FHoverRowIdx = -1;
    bool FHoverRow = false;
    THoverRowCells FHoverRowCells{hcNormal, hcSelected};
    TColor FHoverRowColor = clInfoBk;
    TColor FHoverRowColorTo = clNone;
    bool FShowSel = true;
    bool FHasCellProps = false;
    int FMergeCount = 0;

private:
    friend class TCellProperties;
    void checkCell(int c, int r) const
    {
        if (c < 0 || r < 0 || c >= TotalColCount() || r >= RowCount()) raiseCell(c);
    }
    [[noreturn]] void raiseCell(int c) const;
    TCellProperties* propsAt(int c, int r) const;
    // The range holding (c, r), or nothing for an unmerged cell (or one whose encoding is broken).
    std::optional<TGridRect> rangeOf(int c, int r) const;
    // Distinct ranges with at least one cell in the rectangle (clipped to the grid).
    std::vector<TGridRect> rangesIn(const TGridRect& area) const;
    void applyRange(const TGridRect& range);
    void unmergeRange(const TGridRect& range);
    // Writes a range that survived an edit: merged again, or unmerged when one cell is left.
    void restoreRange(const TGridRect& range);
    void resetStrays(const TGridRect& area);
    void repaintRange(const TGridRect& range);
    template <class T>
    void setAndInvalidate(T& field, T value)
    {
        if (field == value) return;
        field = value;
        Invalidate();
    }

    bool FDestroying = false;
    QPointer<TAdvGridUndoRedo> FUndoRedo;
};
