// The grid control TZurIrovodUdav: creation, defaults and lifecycle, dimension properties, the per-cell query
// hooks and their events, selection lists and row flags, and the grid unit's process-wide values. The
// private state of each area is one struct declared in that area's header (AdvGrid_selectstate.h,
// AdvGrid_lookobjects.h, AdvGrid_sortsettings.h, ...), held here as a member named after the area.
//
// Invariants:
// - Every option object is owned by the grid (held by value or unique_ptr) and reaches the grid only through
//   its events or through the owner link (TGridOwnerLink), which lives exactly as long as the grid.
// - Row flags (row select, modified, enabled) are per row, grow on demand and never shrink by reading;
//   an index below 0 or beyond the documented limit raises EAdvGridError and changes nothing.
// - FSelectedRows keeps every selected data row once, in selection order; membership is O(1).
// - Selected cells are keyed by the full (column, row) pair in 64 bits, so rows above 65,535 never alias.
// - FocusGrid never refers to a destroyed grid: it is a guarded pointer, and the destructor clears it.
#pragma once

#include "controls/foundation/AdvObj.h"
#include "controls/foundation/AdvObj_lists.h"
#include "controls/foundation/AdvObj_options.h"
#include "controls/foundation/AdvObj_windows.h"
#include "controls/foundation/AdvStyleIF.h"
#include "controls/foundation/AdvUtil_cellgraphics.h"
#include "controls/foundation/BaseGrid.h"
#include "controls/foundation/PictureContainer.h"
#include "controls/dropdown/AdvDropDown_numbers.h"
#include "controls/grid/AdvGrid_autosizestate.h"
#include "controls/grid/AdvGrid_cellcontrolstate.h"
#include "controls/grid/AdvGrid_cellgraphicstate.h"
#include "controls/grid/AdvGrid_chromestate.h"
#include "controls/grid/AdvGrid_paintcontext.h"
#include "controls/grid/AdvGrid_dimsstate.h"
#include "controls/grid/AdvGrid_dispatchstate.h"
#include "controls/grid/AdvGrid_dragmovestate.h"
#include "controls/grid/AdvGrid_keysstate.h"
#include "controls/grid/AdvGrid_lifecyclestate.h"
#include "controls/grid/AdvGrid_lookobjects.h"
#include "controls/grid/AdvGrid_mouseleavestate.h"
#include "controls/grid/AdvGrid_mousestate.h"
#include "controls/grid/AdvGrid_mousemovestate.h"
#include "controls/grid/AdvGrid_movestate.h"
#include "controls/grid/AdvGrid_options.h"
#include "controls/grid/AdvGrid_richtext.h"
#include "controls/grid/AdvGrid_scrollstate.h"
#include "controls/grid/AdvGrid_selectstate.h"
#include "controls/grid/AdvGrid_sizingstate.h"
#include "controls/grid/AdvGrid_hintstate.h"
#include "controls/grid/AdvGrid_styles.h"
#include "controls/grid/AdvGrid_textstate.h"
#include "controls/grid/AdvGrid_inputstate.h"
#include "controls/grid/AdvGrid_visualstate.h"
#include "controls/grid/AdvGrid_winprocstate.h"
#include "controls/grid_data/AdvGrid_calcstate.h"
#include "controls/grid_data/AdvGrid_clipstate.h"
#include "controls/grid_data/AdvGrid_dragsettings.h"
#include "controls/grid_data/AdvGrid_droplists.h"
#include "controls/grid_data/AdvGrid_exchangestate.h"
#include "controls/grid_data/GridPrinter.h"
#include "controls/grid_data/AdvGrid_filtersettings.h"
#include "controls/grid_data/AdvGrid_findstate.h"
#include "controls/grid_data/AdvGrid_footerpanel.h"
#include "controls/grid_data/AdvGrid_footersettings.h"
#include "controls/grid_data/AdvGrid_nodesettings.h"
#include "controls/grid_data/AdvGrid_sortsettings.h"
#include "controls/grid_edit/AdvGrid_dropdownstate.h"
#include "controls/grid_edit/AdvGrid_editstate.h"
#include "controls/grid_edit/AdvGrid_formctl.h"
#include "controls/grid_edit/AdvGrid_inplace.h"
#include "controls/grid_edit/AdvGrid_graphicstate.h"
#include "controls/grid_edit/AdvGrid_highlight.h"
#include "controls/grid_edit/AdvGrid_specedstate.h"
#include "controls/grid_edit/GridEditLink.h"
#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/Property.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class TZurIrovodUdav;
class TForm;
class SpeedButtonColours;
class QScrollBar;
namespace platform {
struct TApplicationStyle;
}

// ---------------------------------------------------------------------------------------------------------
// Vocabulary of the grid control

enum TSearchAction : std::uint8_t { saFindFirst, saFindPrevious, saFindNext };

// Events of the per-cell hooks and the selection lists (argument order as the hooks pass them).
using TSearchFooterActionEvent =
    std::function<void(TObject* Sender, const QString& Value, int ACol, int ARow, TSearchAction SearchAction)>;
using TComboCloseUpEvent = std::function<void(TObject* Sender, int ARow, int ACol)>;
using TComboDropDownEvent = std::function<void(TObject* Sender, int ARow, int ACol)>;
using TGetCellCursorEvent = std::function<void(TObject* Sender, int ACol, int ARow, int X, int Y, TCursor& ACursor)>;
using TGridWideHintEvent = std::function<void(TObject* Sender, int ARow, int ACol, QString& hintstr)>;
using TIsFixedCellEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& IsFixed)>;
using TIsPasswordCellEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& IsPassword)>;
using TGetWordWrapEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& WordWrap)>;
using THasComboBoxEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& HasComboBox)>;
using THasSpinEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& HasSpinEdit)>;
using TGetCheckEvent = std::function<void(TObject* Sender, int ACol, int ARow, QString& Value)>;
using TGetColumnFilterEvent = std::function<void(TObject* Sender, int Column, TStringList& Filter)>;
using TRowDisjunctSelectEvent = std::function<void(TObject* Sender, int ARow, bool AState, bool& Allow)>;
using TRowDisjunctSelectedEvent = std::function<void(TObject* Sender, int ARow)>;
using TGetEditMaskEvent = std::function<void(TObject* Sender, int ACol, int ARow, QString& Value)>;
using TRowUpdateEvent = std::function<void(TObject* Sender, int OldRow, int NewRow)>;
using TRowMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;
using TCellsChangedEvent = std::function<void(TObject* Sender, const TGridRect& R)>;
// ---- In-cell scroll bars: page size and range of a cell's scroll bar ----
struct TScrollProp {
    int PageSize = 0;
    int Range = 0;
    bool operator==(const TScrollProp&) const = default;
};
// ---- end of in-cell scroll bars ----
// Events of the dispatch steps.
using TCellSaveLoadEvent = std::function<void(TObject* Sender, int ACol, int ARow, QString& Value)>;
using TAutoDeleteRowEvent = std::function<void(TObject* Sender, int ARow)>;
using TSelectionChangedEvent = std::function<void(TObject* Sender, int ALeft, int ATop, int ARight, int ABottom)>;
using TFixedEditEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, TEditorType& AEditor, TStringList* Values)>;
using TDateTimeChangeEvent = std::function<void(TObject* Sender, int ACol, int ARow, double ADateTime)>;

// A string list that reports every change through OnChange (the grid's header lists).
class TNotifyStringList : public TStringList {
public:
    TNotifyStringList() = default;
    TNotifyStringList(const TNotifyStringList&) = delete;
    // Copies the texts only: the change handler stays this list's own.
    TNotifyStringList& operator=(const TNotifyStringList& Value)
    {
        return *this = static_cast<const TStringList&>(Value);
    }
    TNotifyStringList& operator=(const TStringList& Value)
    {
        TStringList::operator=(Value);
        changed();
        return *this;
    }
    void Clear()
    {
        TStringList::Clear();
        changed();
    }
    int Add(const QString& S)
    {
        const int i = TStringList::Add(S);
        changed();
        return i;
    }
    void Insert(int Index, const QString& S)
    {
        TStringList::Insert(Index, S);
        changed();
    }
    void Delete(int Index)
    {
        TStringList::Delete(Index);
        changed();
    }
    void Put(int Index, const QString& S)
    {
        TStringList::Put(Index, S);
        changed();
    }
    TNotifyEvent OnChange;

private:
    void changed()
    {
        if (OnChange) OnChange(nullptr);
    }
};

// ---------------------------------------------------------------------------------------------------------

class TZurIrovodUdav : public TBaseGrid, public IQeltStyle, public IQeltTones {
public:
    // The library grid's option, scroll-style and state names (goEditing, ssBoth, gsNormal) are the grid's
    // own vocabulary too; outside the class they are Grids::goEditing and so on.
    using TGridOptions = Grids::TGridOptions;
    using enum Grids::TGridOption;
    using enum Grids::TScrollStyle;
    using enum Grids::TGridState;

    // Designing stands for "designed in a form editor, the owner neither reading nor loading"; the program
    // always creates grids at run time.
    explicit TZurIrovodUdav(QWidget* AOwner = nullptr, bool Designing = false);
    ~TZurIrovodUdav() override;
    TZurIrovodUdav(const TZurIrovodUdav&) = delete;
    TZurIrovodUdav& operator=(const TZurIrovodUdav&) = delete;

    // ---- Lifecycle -----------------------------------------------------------------------------------
    bool IsDesigning() const { return lifecycle.FDesigning; }
    // A form loader brackets the reading of stored properties with BeginLoading and Loaded.
    bool IsLoading() const { return lifecycle.FLoading; }
    void BeginLoading() { lifecycle.FLoading = true; }
    virtual void Loaded();
    bool IsLoaded() const { return lifecycle.FLoaded; }
    // Window creation: the step the control runs when it gets its window (again). The constructor runs it
    // once when the grid has a parent; a grid made without one runs it when it is first shown.
    virtual void HandleCreateWnd();
    bool WindowCreated() const { return lifecycle.FWindowCreated; }

    // Copies settings, dimensions, widths, heights and cells from another grid; other sources are ignored.
    void Assign(const TObject* Source);
    // Copies the cell contents only; other sources are ignored.
    virtual void AssignCells(const TObject* Source);
    // Repaints the grid; right after an edit change it only clears the edit-change flag.
    void Invalidate();
    virtual void Resize();
    // Applies the integral-height rule, then sets the bounds.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // Hand-written: a change repaints only a grid that sits in a parent.
    TColor BorderColor() const { return look.FBorderColor; }
    void SetBorderColor(TColor Value);
    void UpdateScrollBarAlways(bool HideUnneeded);
    // The first form among the control and its parents, or nullptr.
    static TForm* FindParentForm(QWidget* Control);
    virtual void DoGetEditMask(int ACol, int ARow, QString& Value);
    void FreeScrollControls();
    bool HasScrollControls() const { return scroll.FScrollControls; }

    // ---- Dimension properties (displayed counts) ------------------------------------------------------
    int RowCount() const { return TBaseGrid::RowCount(); }
    void SetRowCount(int Value);
    int ColCount() const { return TBaseGrid::ColCount(); }
    void SetColCount(int Value);
    int Col() const { return TBaseGrid::Col(); }
    void SetCol(int Value);
    int Row() const { return TBaseGrid::Row(); }
    void SetRow(int Value) { SetRowEx(Value); }
    // Makes Value the current row; fires OnRowUpdate when the row differs from the last one reported, keeps
    // the disjunct row selection and a synchronised grid in step.
    void SetRowEx(int Value);
    // Writes outside FixedRows .. RowCount - 1 are ignored.
    int TopRow() const { return TBaseGrid::TopRow(); }
    void SetTopRow(int Value) { SetTopRowEx(Value); }
    void SetTopRowEx(int Value);
    int FixedRows() const;
    void SetFixedRows(int Value);
    int FixedCols() const;
    void SetFixedCols(int Value);
    int DefaultRowHeight() const { return TBaseGrid::DefaultRowHeight(); }
    void SetDefaultRowHeight(int Value);
    int FixedRowHeight() const { return dims.FFixedRowHeight; }
    void SetFixedRowHeight(int Value);
    int FixedColWidth() const { return ColWidths(0); }
    void SetFixedColWidth(int Value);
    // Hand-written: a count below 0 is taken as 0, and the grid repaints.
    int FixedFooters() const { return dims.FFixedFooters; }
    void SetFixedFooters(int Value);
    int FixedRightCols() const { return dims.FFixedRightCols; }
    void SetFixedRightCols(int Value);
    PROPERTY_STORED(TAlignment, DefaultAlignment, dims.FDefaultAlignment, setAndRepaint)
    bool WordWrap() const { return TBaseGrid::WordWrap(); }
    void SetWordWrap(bool Value);
    PROPERTY(bool, FixedRowAlways, dims.FFixedRowAlways)
    PROPERTY(bool, FixedColAlways, dims.FFixedColAlways)
    // The largest counts ever set, and the minimum fixed counts kept by FixedRowAlways / FixedColAlways.
    int MaxRowCount() const { return dims.FMaxRowCount; }
    int MaxColCount() const { return dims.FMaxColCount; }
    int FixedRowsMin() const { return dims.FFixedRowsMin; }
    int FixedColsMin() const { return dims.FFixedColsMin; }
    int NormalRowCount() const { return FNormalRowCount; }

    // ---- Per-cell query hooks, in their fixed order --------------------------------------------------
    virtual void DoCanEditCell(int ACol, int ARow, bool& CanEdit);
    virtual void DoSearchFooterAction(const QString& Value, int ACol, int ARow, TSearchAction SearchAction);
    virtual void DoButtonClick(int ACol, int ARow);
    virtual void DoExpandClick(int ACol, int ARow, bool Expanded);
    virtual void DoComboCloseUp(int ARow, int ACol);
    virtual void DoComboDropDown(int ARow, int ACol);
    virtual void DoGetCellCursor(int ACol, int ARow, int X, int Y);
    // Cells of R changed: OnCellsChanged, then the footer row is recalculated.
    virtual void DoCellsChanged(const TGridRect& R);
    // The whole grid changed: the footer row is recalculated.
    virtual void AllCellsChanged();
    virtual void DoGridHint(int ACol, int ARow, QString& Hint);
    virtual void DoGetCellColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
    virtual void DoGetCellPrintColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
    virtual void DoGetCellBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders);
    virtual void DoGetCellPrintBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders);
    virtual void DoGetAlignment(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign);
    virtual void DoGetFormat(int ACol, TSortStyle& AStyle, QString& Prefix, QString& Suffix);
    virtual void QueryEditorType(int ACol, int ARow, TEditorType& EditorType);
    virtual void DoGetEditorType(int ACol, int ARow, TEditorType& EditorType);
    virtual bool IsNoEditorCell(int ACol, int ARow);
    virtual void DoIsFixedCell(int ACol, int ARow, bool& IsFixed);
    virtual void QueryCellEditable(int ACol, int ARow, bool& CanEdit);
    virtual void DoIsPasswordCell(int ACol, int ARow, bool& IsPassword);
    virtual void DoGetWordWrap(int ACol, int ARow, bool& WordWrap);
    virtual bool DoHasComboBox(int ACol, int ARow);
    virtual bool DoHasSpinEdit(int ACol, int ARow);
    virtual void DoGetCheckTrue(int ACol, int ARow, QString& Value);
    virtual void DoGetCheckFalse(int ACol, int ARow, QString& Value);
    virtual bool DoGetColumnFilter(int ACol);

    void GetDefaultCellProperties(int ACol, int ARow, TFont* AFont, TBrush* ABrush, TColor& ColorTo,
                                  TColor& MirrorColor, TColor& MirrorColorTo, TAlignment& HAlign,
                                  TVAlignment& VAlign, bool& WordWrap,
                                  TCellGradientDirection& GradientDirection) override;
    // The font a cell is drawn with: the grid's font, or (for a cell with properties) the scratch font
    // filled from them. The same object for every cell: the caller copies it.
    const TFont& GetCellFont(int i, int j);
    // The in-place button's click: OnButtonClick for the current cell.
    void GridButtonClick(TObject* Sender);
    // The list the last DoGetColumnFilter filled.
    const TStringList& FilterList() const { return filter.FFilterList; }

    // --- Cell painting (the base grid's frame paints backgrounds and lines). GetVisualProperties resolves a
    // cell's look (AdvGrid_visual.cpp); until the grid's own cell painter exists DrawCellContent draws the
    // plain cell text.
    void GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select, bool Remap,
                             TBrush& ABrush, TColor& AColorTo, TColor& AMirrorColor, TColor& AMirrorColorTo,
                             TFont& AFont, TAlignment& HA, TVAlignment& VA, bool& WW,
                             TCellGradientDirection& GD) override;
    void DrawCellContent(TCanvas& ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    // Check boxes and radio buttons in every control style, on the grid's canvas while it paints or on any
    // canvas (print, preview); right to left the bitmap styles stand at the box's top-right corner.
    void PaintCheckBox(const TRect& R, bool Checked, TCheckBoxState TriState, bool IsTriState, TControlStyle Style,
                       bool Grayed, bool Enabled);
    void PaintCheckBox(TCanvas& ACanvas, const TRect& R, bool Checked, TCheckBoxState TriState, bool IsTriState,
                       TControlStyle Style, bool Grayed, bool Enabled);
    // A progress cell's bar in Bar with Value: the graphic's colours, text colours, range and format and the
    // look's margins and border (on screen and on the printed page alike).
    void PaintCellProgressBar(TCanvas& ACanvas, const TRect& Bar, const TCellGraphic& Graphic, double Value,
                              bool Printing);
    // Count buttons with the texts of Items (may be null); ItemIndex -1 checks the item equal to the text of
    // cell (ACol, ARow).
    void PaintRadioGroup(TCanvas& Canvas, const TRect& R, int Count, int ItemIndex, bool Horizontal, bool Disabled,
                         const TStringList* Items, bool Selected, int ACol, int ARow, TControlStyle Style, double Scale,
                         bool Upward);
    // The background picture or gradient: each cell's slice (cell RCol, ARow; R in client coordinates), the
    // client area outside the cells, and the picture over any rectangle. Slices join into one picture.
    void PaintCellBackgroundImage(TCanvas& ACanvas, const TRect& R);
    void PaintCellBackgroundTiles(TCanvas& ACanvas, int RCol, int ARow, const TRect& R);
    void PaintCellBackgroundGradient(TCanvas& ACanvas, const TRect& R);
    void PaintEmptyAreaBackground(TCanvas& ACanvas);
    void PaintBackgroundBitmapFixed(TCanvas& ACanvas, const TRect& R);
    void PaintBackgroundBitmapTiled(TCanvas& ACanvas, const TRect& R);
    // Whether the background shows in this cell (by BackGround.Cells) and there is something to show.
    bool ShowsBackGround(int ACol, int ARow);
    void Paint() override;
    // --- End of cell painting.

    // ---- Cell graphic painting (AdvGrid_cellgraphic.cpp) ---------------------------------------------
    // The graphic of cell (ACol real, ARow) with its own alignment, whether the cell text may stand beside
    // it and its size; without a graphic: nullptr, haLeft / vaTop, text shown, 0 x 0.
    TCellGraphic* GetCellGraphicInfo(int ACol, int ARow, TCellVAlign& VA, TCellHAlign& HA, bool& ShowText,
                                     int& Height, int& Width);
    // Paints C.Graphic after the cell text. R: in: the cell's working rectangle; out: what the painter
    // leaves.
    void PaintCellGraphic(TCanvas& Canvas, TRect& R, TCellPaintContext& C);
    // Value kept within 0 .. 100; a value that is no number counts as 0.
    static double LimitPercent(double Value);
    // Where a W x H graphic aligned by HA and VA lands in R, beside a text TW pixels wide (0: no text)
    // aligned by TextHA.
    virtual TRect CalcCellGraphicLayout(const TRect& R, int W, int H, TCellHAlign HA, TCellVAlign VA, TAlignment TextHA,
                                          int TW) const;
    // The images that image cells show by number (owned by the grid; empty: image cells show nothing).
    TImageList& GridImages() { return GetGridImageList(); }
    // The image list cell images draw from (nullptr: the grid's own); stored without a repaint.
    void SetGridImages(TImageList* Value);
    virtual TImageList& GetGridImageList() { return cellGraphics.inUse(); }
    // The button cell under the mouse, drawn hot; (-1, -1) for none. The mouse code keeps it.
    TPoint HotButtonCell() const { return cellGraphics.FHotButtonCell; }
    void SetHotButtonCell(TPoint Value) { cellGraphics.FHotButtonCell = Value; }

private:
    TGridCellGraphicState cellGraphics;
    void paintCheckGraphic(TCanvas& Canvas, const TRect& R, TCellPaintContext& C, int TW);
    // Mirrored (a right-to-left grid on screen): the bitmap styles stand at the box's top-right corner; the
    // drawn styles are their mirror image, shading included.
    void paintCheckBox(TCanvas& ACanvas, const TRect& R, bool Checked, TCheckBoxState TriState, bool IsTriState,
                       TControlStyle Style, bool Grayed, bool Enabled, bool Mirrored);
    // Mirrored: the buttons and texts laid out from R's right edge, texts reading as written, the drawn
    // buttons their mirror image.
    void paintRadioGroup(TCanvas& Canvas, const TRect& R, int Count, int ItemIndex, bool Horizontal, bool Disabled,
                         const TStringList* Items, bool Selected, int ACol, int ARow, TControlStyle Style, double Scale,
                         bool Upward, bool Mirrored);
    void paintNodeGraphic(TCanvas& Canvas, TRect R, TCellPaintContext& C);
    void paintButtonGraphic(TCanvas& Canvas, const TRect& R, const TRect& G, TCellPaintContext& C);
    void paintRotatedGraphic(TCanvas& Canvas, const TRect& R, TCellPaintContext& C);
    bool graphicCellEditable(int RCol, int ARow);
    // The room of a ctImages graphic: its images side by side or stacked (0 x 0 without images).
    TPoint imagesExtent(const TCellGraphic& G);

public:
    // ---- End of cell graphic painting.

    // ---- Cell painter layers, borders, sizing lines and window chrome (AdvGrid_drawcell.cpp, AdvGrid_chrome.cpp)
    // The cell's border lines from DoGetCellBorder and OnGetCellBorderProp, in R (the cell grown by 1).
    void PaintCellBorders(TCanvas& Canvas, TRect R, int RCol, int ARow);
    // Dotted exclusive-or lines across the grid while a column or row is sized: the same line drawn again
    // disappears. Shown by an overlay above the cells and scroll bars.
    void DrawColSizingLine(int X) override;
    void DrawRowSizingLine(int Y) override;
    const std::vector<int>& ColSizingLines() const { return chrome.FColSizingLines; }
    const std::vector<int>& RowSizingLines() const { return chrome.FRowSizingLines; }
    // The edit focus frame: a soft ring 4 pixels round the cell (5 at the right and bottom), an overlay in the
    // grid's window that lets clicks on the cell through.
    void ShowFocusFrame(const TRect& R);
    static void ApplyLayeredMask(TGridFocusWindow* Window, const TGridAlphaMask& Mask);
    // The one-pixel border in BorderColor round the grid (looks with a border only, not Flat), drawn over the
    // grid's outermost pixels by an overlay above the cells and scroll bars.
    void PaintNCBorder(TCanvas& Canvas);
    bool PaintsNCBorder();
    // Design time: the quick-configuration panel in the bottom-right corner.
    int DesignHitTest(int X, int Y);
    virtual void PaintDesignPanel(TCanvas& Canvas);
    virtual void DesignClick(int X, int Y);
    // The design hit-test message: remembers the item, repaints the panel on a change; true when the grid
    // takes the designer's click.
    bool HandleDesignHitTest(int X, int Y);
    TRect DesignPanelRect();
    bool ShowColumnNumbers() const { return chrome.FShowColumnNumbers; }
    void SetShowColumnNumbers(bool Value);
    PROPERTY_STORED(bool, NoImageAndText, chrome.FNoImageAndText, setAndRepaint)
    bool Ctl3D() const { return chrome.FCtl3D; }
    // The fixed-cell press state the mouse code keeps for the header painter.
    PROPERTY(bool, MouseDownMove, chrome.FMouseDownMove)
    PROPERTY(int, MoveColInd, chrome.FMoveColInd)
    PROPERTY(bool, FixedDropDownDown, chrome.FFixedDropDownDown)
    TPoint HoverFixedCell() const { return TPoint{look.FHoverFixedX, look.FHoverFixedY}; }
    void SetHoverFixedCell(TPoint Value);
    TCustomCellDrawEvent OnCustomCellBkgDraw;
    TCustomCellDrawEvent OnCustomCellDraw;
    TGridBorderPropEvent OnGetCellBorderProp;
    TNotifyEvent OnPainted;

protected:
    // Cells are painted through the base grid's frame only; OnDrawCell is fired by the cell painter.
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    // The grid's per-cell draw step, which the base grid's cell drawing reaches for every painted cell.
    virtual void HandleDrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState);

private:
    TGridChromeState chrome;
    std::unique_ptr<QWidget> FChromeOverlay;
    bool hasColumnFilterGlyph(int RCol);
    void paintHeaderGradient(TCanvas& Canvas, TRect& R, TCellPaintContext& C);
    void paint3DEdges(TCanvas& Canvas, TRect& R);
    void paintTreeLines(TCanvas& Canvas, TRect R, int ARow);
    void ensureChromeOverlay();
    // What the chrome overlay draws over the whole grid: the non-client border and the sizing lines.
    void paintChrome(TCanvas& c);

public:
    // ---- End of cell painter layers and window chrome.

    // ---- Cell text painting and measuring (controls/grid/AdvGrid_celltext.cpp) --------------------------
    // The text step of DrawCellContent: selection colours of the text, the cell's background slice, the
    // header filter glyph, the selection rectangle and resizer, then plain, HTML, rich or link text beside
    // the cell graphic, and the sort glyph. R is the painter's working rectangle; on return it is that
    // rectangle again (16 pixels narrower on the right under a filter glyph). C.TextWidth and C.TextHeight
    // are left for the graphic step.
    void PaintCellText(TCanvas& Canvas, TRect& R, TCellPaintContext& C);
    // The size the text of cell (ACol real, ARow displayed) needs in its own font. VS keeps 17 pixels for an
    // in-cell scroll bar; SB wraps the text to the cell's width (the width is then the room there is).
    TSize GetCellTextSize(int ACol, int ARow, bool VS, bool SB);
    PROPERTY_STORED(bool, EnhTextSize, cellText.FEnhTextSize, setAndRepaint)
    PROPERTY_STORED(bool, URLUnderlineOnHover, cellText.FURLUnderlineOnHover, setAndRepaint)
    PROPERTY_STORED(bool, XYOffsetTopLeftOnly, cellText.FXYOffsetTopLeftOnly, setAndRepaint)
    // Hover and blink state of HTML text, kept by the mouse code and the grid timer.
    PROPERTY(TPoint, HoverHTMLCell, cellText.FHoverHTMLCell)
    PROPERTY(bool, HoverCtrlDown, cellText.FCtrlDown)
    PROPERTY(bool, BlinkOn, cellText.FBlinkOn)
    // The vertical DrawText flag the last plain cell text was drawn with.
    unsigned CurrentVAFlag() const { return cellText.FCurrentVAFlag; }

    // The cell (the last row of a merged cell) lies in the shown sort row of a grid with more than one
    // scrollable row.
    bool ShowsSortGlyph(int ACol, int ARow);

private:
    // Laid-out HTML cell texts; cleared when pictures or highlight colours change.
    THTMLLayoutCache& HTMLLayoutCache();
    // Whether the cell shows the sort glyph of the sort row.
    bool showsSortGlyph(int ACol, int RCol, int ARow);
    // The sort glyph is drawn for this column (the first sort index entry, or any with IndexShow).
    bool drawsSortGlyphOf(int RCol);
    bool columnFilterActive(int RCol);
    TCanvas& measureCanvas();
    TGridTextState cellText;

public:
    // ---- end of cell text painting and measuring ----

    // Fixed cells: the footer rows and right fixed columns, else the fixed-cell hook, for the base cell.
    bool IsFixed(int ACol, int ARow) override;
    // The cell graphic kind; without a cell graphic every cell is ctEmpty (column 0 is a row check box with
    // MouseActions.HotmailRowSelect).
    virtual TCellType GetCellType(int ACol, int ARow);
    // Node and summary rows: column 0 of the displayed row holds that graphic kind.
    bool IsNode(int ARow);
    bool IsSummary(int ARow);

    // ---- Row nodes (controls/grid_data/AdvGrid_nodes.cpp) ------------------------------------------------
    // A node row holds a ctNode graphic in column 0: CellBoolean = contracted, CellIndex = span (the rows it
    // covers, its own included; 0 or less: up to the next node row), CellErrFrom = sub-node count. Every node
    // covering a row adds 1 to the row's node level, which rides with the row in the store's row tag (no
    // cell properties are made for it); a NodeLevel set in the row's column-0 properties adds to it (RowNodeLevel).
    // Contracting hides the span's
    // rows (they keep their real index), expanding shows them again. AddNode, RemoveNode, ExpandNode,
    // ContractNode, InsertChildRow, RemoveChildRow, InsertNormalRow and MarkSummaryRow take real rows, the
    // others displayed rows. Rows that are no node answer the neutral values and change nothing.
    void AddNode(int ARow, int Span);
    void RemoveNode(int ARow);
    void RemoveAllNodes();
    bool NodeState(int ARow) { return GetNodeState(ARow); }
    bool GetNodeState(int ARow);
    void SetNodeState(int ARow, bool Value);
    int GetNodeLevel(int ARow);
    int GetNodeSpan(int ARow);
    void SetNodeSpan(int ARow, int Span);
    void UpdateNodeSpan(int ARow, int Delta);
    int GetSubNodeCount(int ARow);
    void UpdateSubNodeCount(int ARow, int Delta);
    // The node whose span holds the row (for a node row: the nearest node of a lower level, else the row
    // itself); -1 when none, or when the grid has no nodes.
    int GetParentRow(int ARow);
    // Tree-line kind: 0 a node row, 2 the line goes on into the next row, 1 it ends in this row.
    int GetNodeSpanType(int ARow);
    void InsertChildRow(int ARow, int InsertAt);
    void RemoveChildRow(int ARow);
    void InsertNormalRow(int ARow);
    void RemoveNormalRow(int ARow);
    void MarkSummaryRow(int ARow);
    int NodeCount() const { return nodes.FNodeCount; }
    // The node count taken anew from the rows' column-0 graphics (after cells came in from a stream).
    void recountNodeRows();
    bool HasNodeRows() override;
    // RowNodeLevel x CellNode.NodeIndent while the grid has nodes.
    int GetRowIndent(int ARow) override;
    // The node level of a displayed row (of a real row): the nodes covering it plus the NodeLevel of its
    // column-0 properties.
    int RowNodeLevel(int ARow);
    int rowNodeLevelReal(int ARow) const;

private:
    // The ctNode graphic and the column-0 properties of a real row (hidden or not).
    TCellGraphic* nodeGraphicReal(int ARow) const;
    TCellProperties* nodePropsReal(int ARow, bool Create);
    // Adds Delta (not below 0) to the node level of the real rows a node at ARow covers.
    void shiftNodeLevels(int ARow, int Span, int Delta);
    // A row's tag (travelling with the row through inserts, deletes, moves and sorts) holds two things: in
    // its low bits the filter level that hid the row (0: none), in its high bits the node level nodes gave it.
    static constexpr int kFilterTagBits = 10;
    static constexpr std::uint16_t kFilterTagMask = (1u << kFilterTagBits) - 1;
    static constexpr int kMaxTagNodeLevel = 0xFFFF >> kFilterTagBits;
    std::uint16_t filterTag(int Real) const { return StorageRowTag(Real) & kFilterTagMask; }
    void setFilterTag(int Real, int Level);
    int tagNodeLevel(int Real) const { return StorageRowTag(Real) >> kFilterTagBits; }
    void setTagNodeLevel(int Real, int Level);
    // The real row after the block of the node at real ARow: ARow + span, or for a span of 0 or less the
    // next node row (a shown one when ShownOnly) before the footer rows.
    int nodeBlockEnd(int ARow, const TCellGraphic& G, bool ShownOnly);
    void hideContractedBlocks(int FromRow, int ToRow);
    // Shows the hidden rows of a node's block that no filter level holds.
    void unhideNodeBlock(int FromRow, int ToRow);
    // InsertChildRow under the given parent (displayed; -1 for none).
    void insertChildRow(int ARow, int InsertAt, int Parent);
    // Keeps the node count when displayed rows are removed.
    void nodeRowsRemoved(const std::vector<int>& Rows);
    TGridNodeState nodes;

public:
    // ---- end of row nodes ----

    // ---- Selection lists, row flags and repainting ----------------------------------------------------
    bool GetRowSelect(int ARow);
    void SetRowSelect(int ARow, bool Value);
    bool RowSelect(int ARow) { return GetRowSelect(ARow); }
    bool GetColSelect(int ACol);
    void SetColSelect(int ACol, bool Value);
    bool ColSelect(int ACol) { return GetColSelect(ACol); }
    void SelectRows(int RowIndex, int RCount);
    void UnSelectRows(int RowIndex, int RCount);
    void SelectCols(int ColIndex, int CCount);
    void UnSelectCols(int ColIndex, int CCount);
    void SelectRange(int FromCol, int ToCol, int FromRow, int ToRow);
    void ClearRowSelect();
    void ClearColSelect();
    void SelectionToRowSelect(bool All);
    void SelectionToColSelect(bool All);
    int RowSelectCount();
    int ColSelectCount();
    int ModifiedRowCount() const { return selection.FModifiedCount; }
    bool GetRowModified(int ARow) const;
    void SetRowModified(int ARow, bool Value);
    bool RowModified(int ARow) const { return GetRowModified(ARow); }
    bool GetRowEnabled(int ARow) const;
    void SetRowEnabled(int ARow, bool Value);
    bool RowEnabled(int ARow) const { return GetRowEnabled(ARow); }
    bool UseEnabledRows() const { return selection.FUseEnabledRows; }
    // Exchanges the stored text and object slot of two cells (raw storage, no merge redirection).
    void SwapCells(TPoint FromCell, TPoint ToCell);
    void RepaintCell(int c, int r) override;
    virtual void RepaintRow(int ARow);
    virtual void RepaintCol(int ACol);
    void RepaintRect(const TGridRect& r);
    // The selected data rows in the order they were selected.
    std::vector<int> SelectedRows() const;
    TSelectedCellList& SelectedCells() { return selection.FSelectedCells; }
    // Whether a cell is selected under the current selection mode (fixed cells never are).
    bool IsSelected(int ACol, int ARow);
    bool SelChange() const { return selection.FSelChange; }
    // ---- Selection model (controls/grid/AdvGrid_selmodel.cpp) -----------------------------------------
    // Displayed columns and rows. The counts never enumerate a rectangle selection: selecting everything of
    // a million-row grid and asking how many cells are selected is O(1).
    void SelectCells(int FromCol, int FromRow, int ToCol, int ToRow);
    // With DisjunctCellSelect whether the cell is listed, else whether it lies in Selection.
    bool GetSelectedCells(int ACol, int ARow);
    // In every mode: true lists the cell once, false takes it out; only a change repaints the cell.
    void SetSelectedCells(int ACol, int ARow, bool Value);
    bool SelectedCells(int ACol, int ARow) { return GetSelectedCells(ACol, ARow); }
    // Without DisjunctCellSelect the list first becomes Selection's cells (the current cell for a single
    // cell), column by column.
    int SelectedCellsCount();
    // The Index-th listed cell (X column, Y row); outside the list the list's index error. Without
    // DisjunctCellSelect the list is brought up to Selection first, as the count does.
    TPoint GetSelectedCell(int Index);
    TPoint SelectedCell(int Index) { return GetSelectedCell(Index); }
    // Selection becomes (FixedCols, FixedRows) and the list is emptied.
    void ClearSelectedCells();
    int SelectedRowCount();
    // With DisjunctColSelect the columns whose flag is set.
    int SelectedColCount();
    // -1 beyond the selected rows.
    int GetSelectedRow(int Index);
    int SelectedRow(int Index) { return GetSelectedRow(Index); }
    // Rows joined by CR LF, columns by tab, nothing after the last row.
    QString SelectedText();
    // Invalidates the union of the cell rectangles of R's top-left and bottom-right cells.
    void InvalidateCellRange(const TGridRect& R);
    void ClearModifiedRows();
    // Runs on every change of the ShowModified settings: repaints column 0, where the marks are.
    virtual void ShowModifiedChanged();
    // ---- end of the selection model ----

    // ---- Virtual operations with a simple answer -------------------------------------------------------
    virtual void DoClickSort(int ACol);
    virtual void F2KeyPressed() {}
    virtual void BeforeSelectAll(TGridRect& /*Rect*/) {}
    virtual void DoCheckBoxClick(int ACol, int ARow, bool State);
    virtual void EditorTextChanged() {}
    virtual void DoFilterDone();
    virtual void ColumnHeadersChanged() {}
    virtual void BeforePaste() {}
    virtual void AfterPaste() {}
    // Marks the rows of the pasted rectangle modified when ShowModified is enabled.
    virtual void PasteDone(const TGridRect& Rect);
    virtual void DoCanAddRow(bool& CanAdd);
    virtual void DoCanInsertRow(int ARow, bool& CanInsert);
    virtual void WindowMessageHook() {}
    virtual void AppendRow();
    virtual void BeforeMouseDown(int /*ACol*/, int /*ARow*/) {}
    // The left-button press of a grid used as a cell picker (SetCellSelectorMode), once OnCanClickCell allowed it.
    virtual void CellSelectorClick(int /*ACol*/, int /*ARow*/) {}
    virtual void SetFormulaEditMode(bool /*Active*/) {}
    virtual void MouseDownHook() {}
    virtual void MouseActionsChanged() {}
    virtual void QueryDesigning(bool& IsDesigning);
    virtual void MouseActionsInvalidate();
    virtual void DisableEditing();
    virtual void NavigationChanged() {}
    virtual void GotoFirstRow();
    virtual bool UseCellsClipboardFormat();
    // Whether copies carry the grid's own cell format (Navigation.AllowFmtClipboard).
    virtual bool GetAllowFmtClipboard();
    virtual bool DoCanShowFixedDropDown(int ACol);
    // Every exporter and importer reports its progress here; nothing in the grid.
    virtual void ExportNotification(TGridExportState /*AState*/, int /*ARow*/) {}
    virtual void ImportNotification(TGridImportState /*AState*/, int /*ARow*/) {}

    // ---- Looks, styles, colour tones and theme adaptation (AdvGrid_looks.cpp, AdvGrid_styles.cpp) --------
    // A look preset sets many colours at once; nothing when the value is unchanged.
    TGridLook Look() const { return look.FLook; }
    void SetLook(TGridLook Value);
    // A style preset: resets the selection, sort header and control look colours, then sets the style's look
    // and colours, and repaints.
    virtual void SetStyle(TAdvGridStyle AStyle);
    // IQeltStyle: remembers the style, applies it, passes it on to the drop-down editors and leaves the thin
    // scroll bars unless the style is tsCustom.
    void SetComponentStyle(TQeltStyle AStyle) override;
    TQeltStyle ComponentStyle() const { return look.FStyle; }
    // IQeltTones: the flat, border-less look in the host's colours, glyph check boxes, thin scroll bars.
    void SetColorTones(const TColorTones& ATones) override;
    const TColorTones& ColorTones() const { return look.FTones; }
    // The older XP colour schemes: header, active cell and search footer colours.
    void SetTheme(TXPColorScheme Scheme);
    // Follows the desktop's Office colour scheme (the platform's registry unless one is given); a theme equal
    // to the last one read changes nothing.
    void AdaptToOfficeTheme();
    void AdaptToOfficeTheme(const TRegistryView& Registry, const TThemeLibrary& Library);
    TOfficeTheme LastOfficeTheme() const { return look.FPrevOfficeTheme; }
    // Takes colours from an active application style. This platform has none (the grid keeps its colours);
    // the overload takes the style to follow.
    void AdaptToApplicationStyle();
    void AdaptToApplicationStyle(const platform::TApplicationStyle* Style);
    // The grid paints with an application style (set by AdaptToApplicationStyle).
    bool UseVCLStylesActive() override;
    // Passes a style to the drop-down editors that exist.
    void PropagateComponentStyle(TQeltStyle AStyle);
    // The drop-down editors that take styles and those that take tones, in the order they get them: those
    // created so far.
    virtual std::vector<IQeltStyle*> StyledDropDowns();
    virtual std::vector<IQeltTones*> TonedDropDowns();
    // Links in cells: the colour repaints only while links show; the full form repaints while links show.
    TColor URLColor() const { return look.FURLColor; }
    void SetURLColor(TColor Value);
    PROPERTY_STORED(bool, URLShow, look.FURLShow, setAndRepaint)
    PROPERTY_STORED(bool, URLShowInText, look.FURLShowInText, setAndRepaint)
    bool URLFull() const { return look.FURLFull; }
    void SetURLFull(bool Value);
    // Both colours go to the HTML renderer's highlight as well.
    TColor HighlightColor() const { return look.FHighlightColor; }
    void SetHighlightColor(TColor Value);
    TColor HighlightTextColor() const { return look.FHighlightTextColor; }
    void SetHighlightTextColor(TColor Value);
    // The current cell follows the mouse (read by the mouse code; a change is not painted).
    PROPERTY(bool, Hovering, look.FHovering)
    // Stores the text offset without repainting.
    void UpdateXYOffset(int X, int Y) { look.FXYOffset = TPoint{X, Y}; }
    // The colour of the column and row move arrows (all four windows).
    TColor ArrowColor() const;
    void SetArrowColor(TColor Value);
    // Switching it on follows the Office scheme at once; outside loading the window joins or leaves the
    // shared theme notifier.
    bool AutoThemeAdapt() const { return look.FAutoThemeAdapt; }
    void SetAutoThemeAdapt(bool Value);
    // The library selection; a write repaints the header cells with ActiveCellShow and the new bottom row
    // with ActiveRowShow.
    TGridRect Selection() const { return TBaseGrid::Selection(); }
    void SetSelection(const TGridRect& Value);
    void SetRowIndicator(const TBitmap& Value);
    void SetBalloon(const TBalloonSettings& Value) { dispatch.FBalloon.Assign(Value); }
    // ---- End of looks and styles.

    // ---- Focus frame (the unit's FocusGrid follows window moves) ---------------------------------------
    // Makes this grid the one whose focus frame follows window moves.
    void AttachFocusFrame();
    // FocusGrid := none (when it is this grid) and the frame window hidden.
    void HideFocusFrame();
    // Moves the frame window round the current cell: 4 pixels outside at the left and top, 5 beyond the
    // right and bottom edges (screen coordinates), and repaints it.
    void MoveFocusFrame();
    TGridFocusWindow* FocusWindow() const { return FFocusWindow.get(); }

    // ---- Option objects (owned; the setters copy the given object) -------------------------------------
    TNavigation& Navigation() { return FNavigation; }
    void SetNavigation(const TNavigation& Value) { FNavigation.Assign(Value); }
    TMouseActions& MouseActions() { return FMouseActions; }
    void SetMouseActions(const TMouseActions& Value) { FMouseActions.Assign(Value); }
    TBands& Bands() { return FBands; }
    void SetBands(const TBands& Value) { FBands.Assign(Value); }
    TSyncGrid& SyncGrid() { return FSyncGrid; }
    void SetSyncGrid(const TSyncGrid& Value) { FSyncGrid.Assign(Value); }
    TFocusHelper& FocusHelper() { return FFocusHelper; }
    void SetFocusHelper(const TFocusHelper& Value) { FFocusHelper.Assign(Value); }
    TSearchFooter& SearchFooter() { return *FSearchFooter; }
    void SetSearchFooter(const TSearchFooter& Value) { FSearchFooter->Assign(Value); }
    TFloatingFooter& FloatingFooter() { return FFloatingFooter; }
    void SetFloatingFooter(const TFloatingFooter& Value) { FFloatingFooter.Assign(Value); }
    TPrintSettings& PrintSettings() { return FPrintSettings; }
    void SetPrintSettings(const TPrintSettings& Value) { FPrintSettings.Assign(Value); }
    THTMLSettings& HTMLSettings() { return FHTMLSettings; }
    void SetHTMLSettings(const THTMLSettings& Value) { FHTMLSettings.Assign(Value); }
    TSortSettings& SortSettings() { return FSortSettings; }
    void SetSortSettings(const TSortSettings& Value) { FSortSettings.Assign(Value); }
    TDragDropSettings& DragDropSettings() { return FDragDropSettings; }
    void SetDragDropSettings(const TDragDropSettings& Value) { FDragDropSettings.Assign(Value); }
    TDragScrollOptions& DragScrollOptions() { return FDragScrollOptions; }
    void SetDragScrollOptions(const TDragScrollOptions& Value) { FDragScrollOptions.Assign(Value); }
    TControlLook& ControlLook() { return FControlLook; }
    void SetControlLook(const TControlLook& Value) { FControlLook.Assign(Value); }
    TColumnSize& ColumnSize() { return FColumnSize; }
    void SetColumnSize(const TColumnSize& Value) { FColumnSize.Assign(Value); }
    TCellNode& CellNode() { return FCellNode; }
    void SetCellNode(const TCellNode& Value) { FCellNode.Assign(Value); }
    TGrouping& Grouping() { return FGrouping; }
    void SetGrouping(const TGrouping& Value) { FGrouping.Assign(Value); }
    TFilter& Filter() { return FFilter; }
    void SetFilter(const TFilter& Value) { FFilter.Assign(Value); }
    TFilterDropDown& FilterDropDown() { return FFilterDropDown; }
    void SetFilterDropDown(const TFilterDropDown& Value) { FFilterDropDown.Assign(Value); }
    TBackGround& BackGround() { return FBackGround; }
    void SetBackGround(const TBackGround& Value);
    TShowModified& ShowModified() { return FShowModified; }
    void SetShowModified(const TShowModified& Value) { FShowModified.Assign(Value); }
    THTMLPictureCache& ImageCache() { return FImageCache; }
    TControlList& ControlList() { return cellControls.FControlList; }
    TSortIndexList& SortIndexes() { return sorting.FSortIndexes; }
    TIntList& OrigColSizes() { return FOrigColSizes; }
    TIntList& ColumnOrder() { return FColumnOrder; }
    TIntList& IgnoreColumns() { return FIgnoreColumns; }
    TIntList& MergedColumns() { return FMergedColumns; }
    TIntList& SortRowXRef() { return sorting.FSortRowXRef; }
    TIntList& UnSortRowXRef() { return sorting.FUnSortRowXRef; }
    TStringList& SortList() { return sorting.FSortList; }
    TStringList& LookupItems() { return FLookupItems; }
    // Every change of a header list runs its change handler (ColumnHeadersListChanged, RowHeadersListChanged).
    const TNotifyStringList& ColumnHeaders() const { return FColumnHeaders; }
    TNotifyStringList& ColumnHeaders() { return FColumnHeaders; }
    // Copies the texts; row 0 is cleared (with fixed rows) and the headers are written into it.
    void SetColumnHeaders(const TStringList& Value);
    const TNotifyStringList& RowHeaders() const { return FRowHeaders; }
    TNotifyStringList& RowHeaders() { return FRowHeaders; }
    // Copies the texts (column 0 is cleared first only while designing), then writes them into column 0.
    void SetRowHeaders(const TStringList& Value);
    TGridProgressAppearance& ProgressAppearance() { return FProgressAppearance; }
    void SetProgressAppearance(const TGridProgressAppearance& Value) { FProgressAppearance.Assign(Value); }
    const TFont& FixedFont() const { return FFixedFont; }
    void SetFixedFont(const TFont& Value);
    const TFont& ActiveCellFont() const { return FActiveCellFont; }
    void SetActiveCellFont(const TFont& Value);
    TBitmap& RowIndicator() { return FRowIndicator; }
    // The owner link the settings objects report through (for the grid's descendants and tests).
    TGridOwnerLink& OwnerLink() { return FLink; }
    // The footer panel's state as the floating footer set it (the panel itself comes with the footer).
    int FooterPanelHeight() const { return footer.FFooterPanelHeight; }
    // The floating footer's panel (a child of the grid, shown while the footer is visible).
    TFooterPanel* FooterPanel() const { return footer.FFooterPanel; }
    // The footer panel's canvas: what a program draws on it shows over the panel.
    TCanvas* FooterCanvas() const;
    // Repaints the footer panel while the footer is visible.
    void UpdateFooter();
    // Paints the footer row's cell of displayed column ACol into R as the footer shows it.
    void PaintFooterCell(TCanvas& Canvas, int ACol, const TRect& R);
    TNotifyEvent OnCreatedFloatingFooter;
    bool FooterPanelVisible() const { return footer.FFooterPanelVisible; }
    bool DropTargetRegistered() const { return exchange.FDropTargetRegistered; }

    // ---- Appearance and behaviour settings: the writers store the value and repaint on a change --------
    PROPERTY_STORED(TColor, SelectionColor, look.FSelectionColor, setAndRepaint)
    PROPERTY_STORED(TColor, SelectionColorTo, look.FSelectionColorTo, setAndRepaint)
    PROPERTY_STORED(TColor, SelectionMirrorColor, look.FSelectionMirrorColor, setAndRepaint)
    PROPERTY_STORED(TColor, SelectionMirrorColorTo, look.FSelectionMirrorColorTo, setAndRepaint)
    PROPERTY_STORED(TColor, SelectionTextColor, look.FSelectionTextColor, setAndRepaint)
    PROPERTY_STORED(TColor, SelectionRectangleColor, look.FSelectionRectangleColor, setAndRepaint)
    // ---- The spreadsheet switch (AdvGrid_dispatch.cpp) ----
    // Writing it, whatever the value, turns on the selection frame and resizer, the smart clipboard,
    // range selection with editing, and editing on a range press; False switches nothing off.
    bool SpreadSheet() const { return look.FSpreadSheet; }
    void SetSpreadSheet(bool Value);
    PROPERTY_STORED(TColor, HintColor, look.FHintColor, setAndRepaint)
    PROPERTY_STORED(bool, ActiveCellShow, look.FActiveCellShow, setAndRepaint)
    // The header cells (last fixed row, last fixed column) of the old and then the new position.
    void RepaintActiveHeaders(int OldCol, int OldRow, int NewCol, int NewRow);
    PROPERTY_STORED(TColor, ActiveCellColor, look.FActiveCellColor, setAndRepaint)
    PROPERTY_STORED(TColor, ActiveCellColorTo, look.FActiveCellColorTo, setAndRepaint)
    PROPERTY_STORED(TColor, DisabledFontColor, look.FDisabledFontColor, setAndRepaint)
    PROPERTY_STORED(bool, UseDisabledFont, look.FUseDisabledFont, setAndRepaint)
    PROPERTY_STORED(bool, EnableHTML, look.FEnableHTML, setAndRepaint)
    // The house look's header gradient: a write stores the colour as RGB (system colours resolved, clNone
    // kept) and repaints, changed or not.
    PROPERTY_STORED(TColor, QeltGradientFrom, look.FQeltGradientFrom, storeRGBAndRepaint)
    PROPERTY_STORED(TColor, QeltGradientTo, look.FQeltGradientTo, storeRGBAndRepaint)
    PROPERTY_STORED(TColor, QeltGradientMirrorFrom, look.FQeltGradientMirrorFrom, storeRGBAndRepaint)
    PROPERTY_STORED(TColor, QeltGradientMirrorTo, look.FQeltGradientMirrorTo, storeRGBAndRepaint)
    // Its hot (hover) and pressed header gradients, stored as given; a new grid starts with the XP look's.
    PROPERTY(TColor, QeltGradientHoverFrom, look.FQeltGradientHoverFrom)
    PROPERTY(TColor, QeltGradientHoverTo, look.FQeltGradientHoverTo)
    PROPERTY(TColor, QeltGradientHoverMirrorFrom, look.FQeltGradientHoverMirrorFrom)
    PROPERTY(TColor, QeltGradientHoverMirrorTo, look.FQeltGradientHoverMirrorTo)
    PROPERTY(TColor, QeltGradientHoverBorder, look.FQeltGradientHoverBorder)
    PROPERTY(TColor, QeltGradientDownFrom, look.FQeltGradientDownFrom)
    PROPERTY(TColor, QeltGradientDownTo, look.FQeltGradientDownTo)
    PROPERTY(TColor, QeltGradientDownMirrorFrom, look.FQeltGradientDownMirrorFrom)
    PROPERTY(TColor, QeltGradientDownMirrorTo, look.FQeltGradientDownMirrorTo)
    PROPERTY(TColor, QeltGradientDownBorder, look.FQeltGradientDownBorder)
    PROPERTY_STORED(bool, ScrollSynch, scroll.FScrollSynch, setAndRepaint)
    PROPERTY_STORED(TScrollHintType, ScrollHints, scroll.FScrollHints, setAndRepaint)
    PROPERTY_STORED(TPoint, XYOffset, look.FXYOffset, setAndRepaint)
    PROPERTY_STORED(TEditorType, DefaultEditor, editing.FDefaultEditor, setAndRepaint)
    PROPERTY_STORED(QString, FloatFormat, exchange.FFloatFormat, setAndRepaint)
    PROPERTY_STORED(QString, CheckTrue, editing.FCheckTrue, setAndRepaint)
    PROPERTY_STORED(QString, CheckFalse, editing.FCheckFalse, setAndRepaint)
    PROPERTY_STORED(QString, XMLEncoding, exchange.FXMLEncoding, setAndRepaint)
    PROPERTY_STORED(QString, FilterDropDownClear, filter.FFilterDropDownClear, setAndRepaint)
    PROPERTY_STORED(QChar, PasswordChar, editing.FPasswordChar, setAndRepaint)
    // QChar(0): chosen automatically.
    PROPERTY_STORED(QChar, Delimiter, exchange.FDelimiter, setAndRepaint)
    PROPERTY_STORED(TInvalidEntryIcon, InvalidEntryIcon, editing.FInvalidEntryIcon, setAndRepaint)
    PROPERTY_STORED(QString, InvalidEntryTitle, editing.FInvalidEntryTitle, setAndRepaint)
    PROPERTY_STORED(QString, InvalidEntryText, editing.FInvalidEntryText, setAndRepaint)
    PROPERTY_STORED(THoverFixedCells, HoverFixedCells, look.FHoverFixedCells, setAndRepaint)
    PROPERTY_STORED(THintShowLargeTextPos, HintShowLargeTextPos, mouse.FHintShowLargeTextPos, setAndRepaint)
    PROPERTY_STORED(TFilterDropDownColumns, FilterDropDownColumns, filter.FFilterDropDownColumns, setAndRepaint)
    PROPERTY_STORED(bool, FilterDropDownAuto, filter.FFilterDropDownAuto, setAndRepaint)
    PROPERTY_STORED(bool, EnhRowColMove, moves.FEnhRowColMove, setAndRepaint)
    PROPERTY_STORED(bool, EnableWheel, scroll.FEnableWheel, setAndRepaint)
    PROPERTY_STORED(bool, IntelliZoom, scroll.FIntelliZoom, setAndRepaint)
    PROPERTY_STORED(bool, LoadFirstRow, exchange.FLoadFirstRow, setAndRepaint)
    PROPERTY_STORED(bool, QuoteEmptyCells, exchange.FQuoteEmptyCells, setAndRepaint)
    PROPERTY_STORED(bool, ShowDesignHelper, look.FShowDesignHelper, setAndRepaint)
    PROPERTY_STORED(bool, ShowNullDates, exchange.FShowNullDates, setAndRepaint)
    PROPERTY_STORED(bool, SaveFixedCells, exchange.FSaveFixedCells, setAndRepaint)
    PROPERTY_STORED(bool, SaveVirtCells, exchange.FSaveVirtCells, setAndRepaint)
    PROPERTY_STORED(bool, SaveWithHTML, exchange.FSaveWithHTML, setAndRepaint)
    PROPERTY_STORED(bool, AutoFilterUpdate, filter.FAutoFilterUpdate, setAndRepaint)
    PROPERTY_STORED(bool, FilterNormalCellsOnly, filter.FFilterNormalCellsOnly, setAndRepaint)
    PROPERTY_STORED(bool, FitCellsInGrid, dims.FFitCellsInGrid, setAndRepaint)
    PROPERTY_STORED(bool, UseInternalHintClass, mouse.FUseInternalHintClass, setAndRepaint)
    PROPERTY_STORED(bool, FixedAsButtons, look.FFixedAsButtons, setAndRepaint)
    PROPERTY_STORED(bool, HideFocusRect, look.FHideFocusRect, setAndRepaint)
    PROPERTY_STORED(bool, AlwaysQuotes, exchange.FAlwaysQuotes, setAndRepaint)
    PROPERTY_STORED(bool, JavaCSV, exchange.FJavaCSV, setAndRepaint)
    PROPERTY_STORED(bool, SaveFixedRows, exchange.FSaveFixedRows, setAndRepaint)
    PROPERTY_STORED(bool, SaveFixedCols, exchange.FSaveFixedCols, setAndRepaint)
    PROPERTY_STORED(bool, SaveHiddenCells, exchange.FSaveHiddenCells, setAndRepaint)
    PROPERTY_STORED(bool, ExcelClipboardFormat, exchange.FExcelClipboardFormat, setAndRepaint)
    PROPERTY_STORED(bool, PrinterDriverFix, exchange.FPrinterDriverFix, setAndRepaint)
    PROPERTY_STORED(bool, SizeGrowOnly, dims.FSizeGrowOnly, setAndRepaint)
    PROPERTY_STORED(bool, ClearTextOnly, exchange.FClearTextOnly, setAndRepaint)
    PROPERTY_STORED(bool, FilterIncremental, filter.FFilterIncremental, setAndRepaint)
    PROPERTY_STORED(int, MinRowHeight, dims.FMinRowHeight, setAndRepaint)
    PROPERTY_STORED(int, MaxRowHeight, dims.FMaxRowHeight, setAndRepaint)
    PROPERTY_STORED(int, MinColWidth, dims.FMinColWidth, setAndRepaint)
    PROPERTY_STORED(int, MaxColWidth, dims.FMaxColWidth, setAndRepaint)
    PROPERTY_STORED(int, ZoomFactor, dims.FZoomFactor, setAndRepaint)
    // The real column last grouped (-1: not grouped); -1 ungroups, a value above 0 groups by it, 0 does
    // nothing.
    int GroupColumn() const { return sorting.FGroupColumn; }
    void SetGroupColumn(int Value);
    PROPERTY_STORED(bool, AnchorHint, mouse.FAnchorHint, setAndRepaint)
    // Cell hints: a normal cell's own text as its hint, a text that does not fit as its hint, HTML kept.
    PROPERTY(bool, HintShowCells, mouse.FHintShowCells)
    PROPERTY(bool, HintShowLargeText, mouse.FHintShowLargeText)
    PROPERTY(bool, HTMLHint, mouse.FHTMLHint)
    // Fills a hint for the cell under the mouse (displayed column and row to OnGridHint, row first).
    void BuildCellHint(QString& HintStr, THintInfo& HintInfo);
    // The cell the last hint was built for (-1, -1 before the first).
    TPoint LastHintCell() const { return mouse.FLastHintPos; }
    // ---- Cell hints and balloon tooltips (controls/grid/AdvGrid_hints.cpp) -----------------------------
    // Hints and balloons show in the grid's own pop-up windows. The mouse resting on a cell starts the show
    // timer (HintPause; the balloon's InitialDelay, or ReshowDelay when moving on from a shown balloon);
    // its firing builds and shows the pop-up and starts the hide timer (HintHidePause; AutoHideDelay).
    // Moving onto another (base) cell hides both and starts over. The Fire steps are what the timers run.
    TAnchorHintEvent OnAnchorHint;
    // What a hint about to show holds (open to callers of BuildCellHint).
    using THintInfo = TStringGrid::THintInfo;
    // The hint of the HTML link under the mouse as last built.
    QString LastAnchorHint() const { return hints.FLastAnchorHint; }
    // Every grid shows every hint, HTML or not, in the HTML hint window.
    bool UseHTMLHints() const { return hints.FUseHTMLHints; }
    void SetUseHTMLHints(bool Value);
    THTMLHintWindow* HintWindow() const { return hints.FHintWindow.data(); }
    TBalloonWindow* BalloonWindow() const { return hints.FBalloonWindow.data(); }
    // The mouse moved to X, Y (client coordinates) without a button: the hint and balloon follow it.
    void HintMouseMoved(int X, int Y);
    // Hides a shown hint and forgets its cell (the mouse left the cell the hint was built for).
    void CancelHint();
    // Hides a shown balloon and forgets its cell (the mouse reached another cell).
    void PopBalloon();
    // Shows the hint of the cell at X, Y now (the platform's rest detection already waited).
    void ActivateCellHint(int X, int Y);
    void FireHintShowTimer();
    void FireHintHideTimer();
    void FireBalloonShowTimer();
    void FireBalloonHideTimer();
    const QTimer& HintShowTimer() const { return hints.FHintShowTimer; }
    const QTimer& HintHideTimer() const { return hints.FHintHideTimer; }
    const QTimer& BalloonShowTimer() const { return hints.FBalloonShowTimer; }
    const QTimer& BalloonHideTimer() const { return hints.FBalloonHideTimer; }
    // The balloon's life: BalloonInit makes the window once (nothing when it exists), BalloonDone takes it
    // down; Balloon.Enable switches between them (not while loading).
    void BalloonInit();
    void BalloonDone();
    void BalloonEnableChanged();
    void CreateBalloonWindow();
    void DestroyBalloonWindow();
    // Icon outside 0..3 becomes 0; Title is cut to 255 characters. Text is not used: the balloon asks the
    // grid for the text of the cell under the mouse each time.
    void AddBalloonTool(int Icon, const QString& Text, const QString& Title);
    QString BalloonToolTitle() const { return hints.FToolTitle; }
    int BalloonToolIcon() const { return hints.FToolIcon; }
    // The alpha the balloon window was given (255: opaque).
    std::uint8_t BalloonAlpha() const { return hints.FAlpha; }
    // Makes Window translucent with Alpha through the layered-window functions; nothing where they are missing.
    void SetWindowTranslucency(QWidget* Window, TColor ColorKey, std::uint8_t Alpha, const TRect& R);
    // ---- end of cell hints and balloon tooltips ----
    PROPERTY_STORED(bool, AutoNumAlign, look.FAutoNumAlign, setAndRepaint)
    // Writing applies the current bounds again (SetBounds), so the height is trimmed to whole rows at once.
    bool IntegralHeight() const { return dims.FIntegralHeight; }
    void SetIntegralHeight(bool Value);
    PROPERTY_STORED(bool, SizeWithForm, dims.FSizeWithForm, setAndRepaint)
    PROPERTY_STORED(QString, EditMask, editing.FEditMask, setAndRepaint)
    // A single border (2 pixels of frame) or none.
    PROPERTY_STORED(bool, SingleBorder, look.FSingleBorder, setAndRepaint)

public:
    // On: a cell with an OnDrawCell or OnCustomCellDraw handler gets no default text (its graphic, borders and
    // focus rectangle are still drawn).
    bool NoDefaultDraw() const { return look.FNoDefaultDraw; }
    void SetNoDefaultDraw(bool Value);
    // Forces scroll bars shown while nothing needs scrolling; a change re-applies the forcing at once.
    TScrollBarAlways ScrollBarAlways() const { return scroll.FScrollBarAlways; }
    void SetScrollBarAlways(TScrollBarAlways Value);
    // The share of the selection colour in a blend, kept in 0..100.
    int SelectionColorMixerFactor() const { return look.FSelectionColorMixerFactor; }
    void SetSelectionColorMixerFactor(int Value);
    // Stored; switching it on outside loading fits every data column at once (AdvGrid_dispatch.cpp).
    bool AutoSize() const { return dims.FAutoSize; }
    void SetAutoSize(bool Value);
    PROPERTY(TCursor, Cursor, mouse.FCursor)
    TMouseSelectMode MouseSelectMode() const { return selection.FMouseSelectMode; }

    // Platform flags.
    bool IsWinXP() const { return lifecycle.FIsWinXP; }
    bool IsWinVista() const { return lifecycle.FIsWinVista; }
    bool IsWin7() const { return lifecycle.FIsWin7; }
    bool IsComCtl6() const { return lifecycle.FIsComCtl6; }
    int WheelMsg() const { return scroll.wheelmsg; }
    int WheelScrollLines() const { return scroll.wheelscrl; }
    // The grid's window timer (identifier 111, 500 ms) while the window exists.
    bool GridTimerActive() const;
    static constexpr int GridTimerID = 111;
    static constexpr int GridTimerInterval = 500;

    // Printing range, the update lock count and the cell-button press kept by the mouse code.
    int PrintPageFrom() const { return exchange.FPrintPageFrom; }
    int PrintPageTo() const { return exchange.FPrintPageTo; }
    int UpdateCount() const { return lifecycle.FUpdateCount; }
    PROPERTY(bool, EditChange, editing.FEditChange)
    PROPERTY(bool, EditDisable, editing.FEditDisable)
    // Number of repaints the grid asked for (the whole grid or a part of it).
    int RepaintRequests() const { return lifecycle.FRepaintRequests; }

    // ---- Events -----------------------------------------------------------------------------------------
    TCanEditCellEvent OnCanEditCell;
    TSearchFooterActionEvent OnSearchFooterAction;
    TButtonClickEvent OnButtonClick;
    TExpandClickEvent OnExpandClick;
    TComboCloseUpEvent OnComboCloseUp;
    TComboDropDownEvent OnComboDropDown;
    TGetCellCursorEvent OnGetCellCursor;
    TGridHintEvent OnGridHint;
    TGridWideHintEvent OnGridWideHint;
    TGridColorEvent OnGetCellColor;
    TGridColorEvent OnGetCellPrintColor;
    TGridBorderEvent OnGetCellBorder;
    TGridBorderEvent OnGetCellPrintBorder;
    TGridAlignEvent OnGetAlignment;
    TGridFormatEvent OnGetFormat;
    TGetEditorTypeEvent OnGetEditorType;
    TIsFixedCellEvent OnIsFixedCell;
    TIsPasswordCellEvent OnIsPasswordCell;
    TGetWordWrapEvent OnGetWordWrap;
    THasComboBoxEvent OnHasComboBox;
    THasSpinEditEvent OnHasSpinEdit;
    TGetCheckEvent OnGetCheckTrue;
    TGetCheckEvent OnGetCheckFalse;
    TGetColumnFilterEvent OnGetColumnFilter;
    TRowDisjunctSelectEvent OnRowDisjunctSelect;
    TRowDisjunctSelectedEvent OnRowDisjunctSelected;
    TGetEditMaskEvent OnGetEditMask;
    TNotifyEvent OnGridResize;
    TClickSortEvent OnClickSort;
    TCheckBoxClickEvent OnCheckBoxClick;
    TNotifyEvent OnFilterDone;
    TCanAddRowEvent OnCanAddRow;
    TCanInsertRowEvent OnCanInsertRow;
    std::function<void(TObject* Sender, int ACol, bool& Allow)> OnCanShowFixedDropDown;
    TRowUpdateEvent OnRowUpdate;

    // ---- Filtering and the header filter drop-down (controls/grid_data/AdvGrid_filter.cpp) ----------------
    // Every application of Filter hides, among the rows shown, the data rows that fail it, as one new filter
    // level; removing the newest level shows exactly its rows again, in their places. Footer rows are never
    // tested, nor (with FilterNormalCellsOnly) node and summary rows.
    void ApplyFilter();
    // Switching on applies Filter as a new level; switching off shows the newest level again without
    // lowering the level count. Either way the top row becomes FixedRows and the footer is recalculated.
    virtual bool FilterActive();
    virtual void SetFilterActive(bool Value);
    // Shows the newest level again and removes it; false when there was none, and also when at most one
    // level is left afterwards.
    bool RemoveLastFilter();
    // Removes every level (the conditions stay); with no level at all, clears Filter instead.
    void RemoveAllFilters();
    // Hides the displayed row ARow, outside the levels, when it fails the filter.
    void FilterRow(int ARow);
    // Filter while typing: one more character narrows with a new level, one less removes the newest level,
    // anything else starts again. AColumn -1 searches whole rows.
    void NarrowDown(const QString& ACondition, int AColumn);
    // Whether displayed row ARow passes every condition, then OnCustomFilter.
    virtual bool MatchFilter(int ARow);
    // The OnSelect steps of the plain list (the chosen entry) and of the check list (all checked entries).
    virtual void FilterDropDownSelect(TObject* Sender, int ItemIndex);
    virtual void FilterCheckListSelect(TObject* Sender, int ItemIndex);
    int FilterLevel() const { return filter.FFilterLevel; }
    // The real column whose header list is open (-1: none): the list sets it when it opens.
    int FilterColumn() const { return filter.FFilterCol; }
    void SetFilterColumn(int Value) { filter.FFilterCol = Value; }
    // The fixed row whose header cells carry the filter glyphs; a row not below FixedRows is ignored.
    int FilterDropDownRow() const { return filter.FFilterDropDownRow; }
    void SetFilterDropDownRow(int Value);
    // The header list is a check list: the checked entries are joined by "or".
    bool FilterDropDownCheck() const { return filter.FFilterDropDownCheck; }
    void SetFilterDropDownCheck(bool Value) { filter.FFilterDropDownCheck = Value; }
    // The two header lists (children of the grid, hidden until a glyph is clicked).
    TDropList* DropList() const { return FDropList.get(); }
    TDropCheckList* DropCheckList() const { return FDropCheckList.get(); }
    TCustomFilterEvent OnCustomFilter;
    TFilterProgressEvent OnFilterProgress;
    TFilterSelectEvent OnFilterSelect;
    TFilterCheckEvent OnFilterCheck;

private:
    void createFilterLists();
    // The release step of the mouse: opens the list of the glyph under (X, Y) in the filter row, or hides the
    // open one. ACol, ARow: the displayed cell under the point.
    void filterDropDownRelease(int ACol, int ARow, int X, int Y);
    void openFilterDropDown(int RC, const TRect& R);
    void closeFilterDropDowns();
    // The one place the filter asks for the footer values again.
    void recalcFooterAfterFilter();
    QString filterCellText(const TFilterData& F, int ARow);
    std::unique_ptr<TDropList> FDropList;
    std::unique_ptr<TDropCheckList> FDropCheckList;

public:
    // ---- end of filtering ----

    // ---- hidden rows and columns, cell access, typed values (AdvGrid_hidden.cpp, AdvGrid_cellaccess.cpp, AdvGrid_values.cpp) ----
    // Index spaces: a real column or row counts hidden ones too, a displayed one does not. Hiding never
    // moves cells: the string-grid base keeps a hidden flag and the size of every real row and column, so
    // the maps cost O(1) (columns) and O(log rows) (rows) at any size.
    // Mapping rules: a negative index gives -1; indexes past the end continue past the end (displayed
    // ColCount maps to real TotalColCount and back), so an out-of-range index never lands on a real cell.
    // A hidden real row or column maps to the displayed index of the next shown one.
    int RealToDisplCol(int ACol) const;
    int DisplToRealCol(int ACol) const;
    int RealToDisplRow(int ARow) const;
    int DisplToRealRow(int ARow) const;
    int RealColIndex(int ACol) const { return DisplToRealCol(ACol); }
    int RealRowIndex(int ARow) const { return DisplToRealRow(ARow); }
    int DisplColIndex(int ACol) override;
    int DisplRowIndex(int ARow) const { return RealToDisplRow(ARow); }
    // The real indexes of the current cell.
    int RealCol() const { return DisplToRealCol(Col()); }
    int RealRow() const { return DisplToRealRow(Row()); }
    int NumHiddenColumns() const;
    int NumHiddenRows() const;
    int TotalColCount() const override;
    int TotalRowCount() const;
    bool IsHiddenColumn(int Colindex) const;
    bool IsHiddenRow(int Rowindex) const;
    // The same answer; ListHidden is filled with every hidden real row (ascending) when it is empty, and
    // the caller may keep it.
    bool IsHiddenRow(int Rowindex, std::unique_ptr<TIntList>& ListHidden) const;
    // ACol is listed in IgnoreColumns.
    bool IsIgnoredColumn(int ACol) const;

    // Columns by real index. Hiding skips a shown column when it is the only displayed one and indexes
    // outside the real columns; cells, properties and the width stay with the column and come back with it.
    void HideColumn(int ColIndex) { HideColumns(ColIndex, ColIndex); }
    void HideColumns(int FromCol, int ToCol);
    void UnHideColumn(int ColIndex) { UnHideColumns(ColIndex, ColIndex); }
    void UnHideColumns(int FromCol, int ToCol);
    void UnHideColumnsAll();

    // Rows by real index. A hidden row keeps its cells, objects, height and cell controls (made invisible);
    // rows hidden already are skipped. HideRowList hides displayed rows as one filter level; UnHideRowList
    // shows the rows of the top level only, never rows hidden otherwise or by older levels.
    void HideRow(int Rowindex) { HideRows(Rowindex, Rowindex); }
    void HideRows(int FromRow, int ToRow);
    void HideRowsEx(int FromRow, int ToRow);
    void HideRowList(const TIntList& RowList);
    void UnHideRow(int Rowindex);
    // Nothing unless FromRow itself is hidden.
    void UnHideRows(int FromRow, int ToRow);
    void UnHideRowList();
    void UnHideRowsAll();

    // Parks the selection outside the grid at (ColCount, RowCount) and brings it back.
    void HideSelection();
    void UnHideSelection();
    // Asks the cell-selection step again for the current cell, which sets the editor up anew.
    void UpdateEditMode();
    bool SelectionHidden() const { return selection.FSelHidden; }
    // The smallest rectangle holding every non-empty cell; (0, 0, 0, 0) when there is none.
    TGridRect UsedCells() { return GetUsedCells(); }
    virtual TGridRect GetUsedCells();
    // The range the savers write.
    int SaveStartCol() const;
    int SaveEndCol() const;
    int SaveColCount() const;
    int SaveStartRow() const;
    int SaveEndRow() const;
    int SaveRowCount() const;
    // The displayed cell under a screen point (-1 outside the cells).
    void ScreenToCell(TPoint pt, int& ACol, int& ARow) const;
    bool IsOnSizingBorder(int X, int Y);

    // ---- Cell access (columns real; rows real for the All* accessors, else displayed) -----------------
    int AllColCount() const { return TotalColCount(); }
    int AllRowCount() const { return TotalRowCount(); }
    // Texts by real column and real row (hidden rows included). Reading outside the grid gives ""; writing
    // there raises EAdvGridError ("Invalid column accessed", "Invalid row accessed").
    QString AllCells(int ACol, int ARow) { return GetCellsEx(ACol, ARow); }
    void SetAllCells(int ACol, int ARow, const QString& Value) { SetCellsEx(ACol, ARow, Value); }
    QString GetCellsEx(int ACol, int ARow);
    void SetCellsEx(int ACol, int ARow, const QString& Value);
    // Raw texts (no display hook, no merge redirect); outside the grid both raise EAdvGridError.
    QString AllGridCells(int ACol, int ARow) const { return GetGridCellsEx(ACol, ARow); }
    void SetAllGridCells(int ACol, int ARow, const QString& Value) { SetGridCellsEx(ACol, ARow, Value); }
    QString GetGridCellsEx(int ACol, int ARow) const;
    void SetGridCellsEx(int ACol, int ARow, const QString& Value);
    // Wide texts: the grid's texts are wide already, so these read and write Cells / AllCells unchanged.
    QString AllWideCells(int ACol, int ARow) { return GetWideCellsEx(ACol, ARow); }
    void SetAllWideCells(int ACol, int ARow, const QString& Value) { SetWideCellsEx(ACol, ARow, Value); }
    QString GetWideCellsEx(int ACol, int ARow);
    void SetWideCellsEx(int ACol, int ARow, const QString& Value);
    QString WideCells(int ACol, int ARow) { return GetWideCells(ACol, ARow); }
    QString GetWideCells(int ACol, int ARow);
    void SetWideCells(int ACol, int ARow, const QString& Value);
    // User objects by real row; a hidden row's object is kept with its cell.
    TObject* AllObjects(int ACol, int ARow) const { return GetObjectsEx(ACol, ARow); }
    void SetAllObjects(int ACol, int ARow, TObject* AObject) { SetObjectsEx(ACol, ARow, AObject); }
    TObject* GetObjectsEx(int ACol, int ARow) const;
    void SetObjectsEx(int ACol, int ARow, TObject* AObject);
    // The raw slot (the cell's properties or null) by real row.
    TCellProperties* GetObjectByRealRow(int ACol, int ARow) const;
    // Width of a real column, hidden ones included (their width comes back when they are shown again).
    int AllColWidths(int ACol) const { return GetAllColWidths(ACol); }
    int GetAllColWidths(int ACol) const;
    void SetAllColWidths(int ACol, int Value);
    // Display forms of Cells.
    QString StrippedCells(int ACol, int ARow) { return GetStrippedCell(ACol, ARow); }
    QString GetStrippedCell(int ACol, int ARow);
    int LinesInCell(int ACol, int ARow) { return GetLinesInCell(ACol, ARow); }
    int GetLinesInCell(int ACol, int ARow);
    bool IsWideCell(int ACol, int ARow);
    // The first cell (raw text, rows top-down, every real column) equal to SubStr.
    bool IsCell(const QString& SubStr, int& ACol, int& ARow) const;

    // Per-cell look (real column, displayed row). Readers report the fixed "not set" value for a cell
    // without properties and create nothing (WordWraps excepted); writers create them and repaint the
    // cell. Cells outside the grid raise EAdvGridError.
    TColor Colors(int ACol, int ARow) const { return GetColors(ACol, ARow); }
    TColor GetColors(int ACol, int ARow) const;
    void SetColors(int ACol, int ARow, TColor Value);
    TColor ColorsTo(int ACol, int ARow) const { return GetColorsTo(ACol, ARow); }
    TColor GetColorsTo(int ACol, int ARow) const;
    void SetColorsTo(int ACol, int ARow, TColor Value);
    TCellGradientDirection Gradients(int ACol, int ARow) const { return GetGradientDir(ACol, ARow); }
    TCellGradientDirection GetGradientDir(int ACol, int ARow) const;
    void SetGradientDir(int ACol, int ARow, TCellGradientDirection Value);
    bool ReadOnly(int ACol, int ARow) const { return GetReadOnly(ACol, ARow); }
    bool GetReadOnly(int ACol, int ARow) const;
    void SetReadOnly(int ACol, int ARow, bool Value);
    bool WordWraps(int ACol, int ARow) { return GetWordWraps(ACol, ARow); }
    bool GetWordWraps(int ACol, int ARow);
    void SetWordWraps(int ACol, int ARow, bool Value);
    TColor FontColors(int ACol, int ARow) const { return GetFontColors(ACol, ARow); }
    TColor GetFontColors(int ACol, int ARow) const;
    void SetFontColors(int ACol, int ARow, TColor Value);
    TFontStyles FontStyles(int ACol, int ARow) const { return GetFontStyles(ACol, ARow); }
    TFontStyles GetFontStyles(int ACol, int ARow) const;
    void SetFontStyles(int ACol, int ARow, TFontStyles Value);
    int FontSizes(int ACol, int ARow) const { return GetFontSizes(ACol, ARow); }
    int GetFontSizes(int ACol, int ARow) const;
    void SetFontSizes(int ACol, int ARow, int Value);
    QString FontNames(int ACol, int ARow) const { return GetFontNames(ACol, ARow); }
    QString GetFontNames(int ACol, int ARow) const;
    void SetFontNames(int ACol, int ARow, const QString& Value);
    void SetCellFont(int ACol, int ARow, const TFont& Value);
    TAlignment Alignments(int ACol, int ARow) const { return GetAlignments(ACol, ARow); }
    TAlignment GetAlignments(int ACol, int ARow) const;
    void SetAlignments(int ACol, int ARow, TAlignment Value);
    // Every non-fixed cell of a displayed row, hidden columns included. Clearing (clNone) resets only that
    // colour and keeps every other property of the cells.
    void SetRowColor(int ARow, TColor AColor);
    void SetRowColorTo(int ARow, TColor AColor);
    void SetRowFontColor(int ARow, TColor AColor);
    // A control placed on a cell (real column, displayed row); the list is keyed by real row.
    QWidget* CellControls(int ACol, int ARow) const { return GetCellControls(ACol, ARow); }
    QWidget* GetCellControls(int ACol, int ARow) const;
    void SetCellControls(int ACol, int ARow, QWidget* AControl);
    int CellControlCount() const { return cellControls.FCellControlCount; }

    // The current cell's base cell: raw text, display text and writing.
    QString CurrentCell() { return GetCurrentGridCell(); }
    void SetCurrentCell(const QString& Value) { SetCurrentGridCell(Value); }
    virtual QString GetCurrentGridCell();
    virtual void SetCurrentGridCell(const QString& Value);
    virtual QString GetCurrentCellText();
    // The kind of the in-place editor in use (the last one opened while none is open).
    TEditorType CurrentEditor() const { return editing.EditControl; }

    // ZoomFactor + x within -10..10: sizes grow or shrink by x (sizes that would reach 0 stay).
    void Zoom(int x);
    // The cell's number; an empty cell gives 0; a text that does not convert raises EAdvGridError
    // "Error at position: <p> in Cell [<c>, <r>]."
    double CellToReal(int ACol, int ARow);
    virtual int GetVersionNr();
    virtual QString GetVersionString();
    int VersionNr() { return GetVersionNr(); }
    QString VersionString() { return GetVersionString(); }
    // The Bands settings changed: the whole grid repaints.
    void BandsChanged();

    // ---- Typed values, fills and headers --------------------------------------------------------------
    // Ints/Floats read the cell without markup; AllInts/AllFloats read by real row with markup kept.
    // A text that is not a number raises EAdvGridError; an empty text or "-" alone reads 0.
    int Ints(int ACol, int ARow) { return GetInts(ACol, ARow); }
    int GetInts(int ACol, int ARow);
    void SetInts(int ACol, int ARow, int Value);
    int AllInts(int ACol, int ARow) { return GetAllInts(ACol, ARow); }
    int GetAllInts(int ACol, int ARow);
    void SetAllInts(int ACol, int ARow, int Value);
    double Floats(int ACol, int ARow) { return GetFloats(ACol, ARow); }
    double GetFloats(int ACol, int ARow);
    void SetFloats(int ACol, int ARow, double Value);
    double AllFloats(int ACol, int ARow) { return GetAllFloats(ACol, ARow); }
    double GetAllFloats(int ACol, int ARow);
    void SetAllFloats(int ACol, int ARow, double Value);
    // Dates and times in the locale's short date and long time formats; a text that is not one raises
    // platform::EConvertError.
    TDateTime Dates(int ACol, int ARow) { return GetDates(ACol, ARow); }
    TDateTime GetDates(int ACol, int ARow);
    void SetDates(int ACol, int ARow, TDateTime Value);
    TDateTime Times(int ACol, int ARow) { return GetTimes(ACol, ARow); }
    TDateTime GetTimes(int ACol, int ARow);
    void SetTimes(int ACol, int ARow, TDateTime Value);
    // The value of the form control with that ID in the cell's stored text ("" when the cell has none);
    // writing rewrites that control's markup and stores the text only when the control is there.
    QString ControlValues(int ACol, int ARow, const QString& ID) { return GetCtrlVal(ACol, ARow, ID); }
    QString GetCtrlVal(int ACol, int ARow, const QString& ID);
    void SetCtrlVal(int ACol, int ARow, const QString& ID, const QString& Value);
    // The float format of a cell: FloatFormat (a descendant answers per column).
    virtual void GetColumnFloatFormat(int ACol, int ARow, QString& Format);
    // Print metrics measured by the last print run; indexes 0..512 always exist, more with wider grids.
    int PrintColWidth(int ACol) const { return GetPrintColWidth(ACol); }
    int GetPrintColWidth(int ACol) const;
    int PrintColOffset(int ACol) const { return GetPrintColOffset(ACol); }
    int GetPrintColOffset(int ACol) const;
    std::vector<int> MaxWidths = std::vector<int>(513, 0);
    std::vector<int> Indents = std::vector<int>(513, 0);
    // "6.2.1.3"; writing is ignored.
    QString Version();
    void SetVersion(const QString&) {}

    // Fills the data cells (with DoFixed every cell) row by row, then AllCellsChanged.
    void TextFill(bool DoFixed, const QString& Txt);
    // Format(Fmt, [column, row]); a format that does not take two integers raises platform::EConvertError.
    void FormatFill(bool DoFixed, const QString& Fmt);
    void RandomFill(bool DoFixed, int Rnd);
    void LinearFill(bool DoFixed);
    void ClearColumnHeaders();
    void ShowColumnHeaders();
    void ClearRowHeaders();
    void ShowRowHeaders();
    void SetLookupItems(const TStringList* Value);
    // The footer row (FloatingFooter with fsFixedLastRow): each footer cell with a calculation kind gets the
    // column's sum, average, extreme, distinct count, deviation, row count or custom text over the data
    // rows (hidden ones too with CalculateHiddenRows). An extreme or deviation over a text that is no
    // number raises EAdvGridError.
    virtual void CalcFooter(int ACol);
    virtual void CalcFooterColumn(int ACol);
    virtual void DoCalcFooter(int ACol);
    // A write into the floating footer's row shows in the footer panel too.
    void UpdateLastRow() override;
    // The values of a column changed: its footer cell is recalculated.
    virtual void ColumnValuesChanged(int ACol);
    TCellsChangedEvent OnCellsChanged;
    // Change handlers for the owned objects.
    void AppearanceChanged(TObject* Sender);
    void ColumnHeadersListChanged(TObject* Sender);
    void RowHeadersListChanged(TObject* Sender);
    void MergedColumnsChanged(TObject* Sender);
    void RepaintMultiImageCell(int ACol, int ARow);
    TCalcFooterEvent OnCalcFooter;

private:
    // Cell controls of real rows From..To shown or hidden with their rows.
    void showRowControls(int FromRow, int ToRow, bool Show);
    void checkAllCell(int ACol, int ARow) const;
    void checkCellLook(int ACol, int ARow) const;
    TCellProperties* lookProps(int ACol, int ARow) const;
    void fillBlock(bool DoFixed, const std::function<void(int ACol, int ARow)>& Write);
    // Moves one displayed row with its flags and controls (no event, no synchronised grid).
    void moveDisplayedRow(int FromIndex, int ToIndex);

public:
    // ---- end of hidden rows and columns, cell access, typed values ----

    // ---- Moving rows and columns, column order (AdvGrid_moves.cpp) -------------------------------------
    // Displayed indexes. Cells, properties, the hidden rows or columns in between and the sizes go with the
    // moved line (without EnhRowColMove the displayed sizes stay where they were); the column order, the
    // sort column and sort index, the current column, the row and column selection flags and the cell
    // controls follow. A move onto itself does nothing; an index outside the grid raises EAdvGridError.
    void MoveColumn(int FromIndex, int ToIndex) override;
    // Nothing when the target is the floating footer's row (fsFixedLastRow); fires OnRowMoved.
    void MoveRow(int FromIndex, int ToIndex) override;
    // Moves Count displayed rows from FromIndex as one block: when FromIndex + Count < ToIndex, ToIndex is
    // first lowered by Count; the block then starts at ToIndex. Nothing when FromIndex = ToIndex or Count is
    // 0; OnRowMoved is not fired.
    void MoveRows(int FromIndex, int ToIndex, int Count);
    // The grid's moved steps behind MoveColumn and MoveRow (displayed indexes), also reached by the library
    // grid's own drag moves: they keep the column order, sizes, hidden flags, the cells of hidden rows, the
    // sort column and index, the current column and the row flags in line, repeat the move on a
    // synchronised grid once, and with EnhRowColMove set ColMoveFlg. HandleRowMove fires OnRowMoved once.
    virtual void HandleColumnMove(int FromIndex, int ToIndex);
    virtual void HandleRowMove(int FromIndex, int ToIndex);
    bool ColMoveFlg() const { return moves.FColMoveFlg; }
    void SetColMoveFlg(bool Value) { moves.FColMoveFlg = Value; }
    // The column order list := 0 .. ColCount - 1.
    void SetColumnOrder();
    // The present real position of the column that was column ACol when the order was recorded (ACol itself
    // without an order or when it is not listed); one less from a grouped column on.
    int ColumnPosition(int ACol) const;
    // Cells by the column number of the recorded order and the displayed row.
    QString OriginalCells(int ACol, int ARow) { return GetOriginalCells(ACol, ARow); }
    QString GetOriginalCells(int ACol, int ARow);
    void SetOriginalCells(int ACol, int ARow, const QString& Value);
    TRowMovedEvent OnRowMoved;

    // ---- Moving columns and rows by dragging their headers (AdvGrid_dragmove.cpp) -----------------------
    // With goColMoving (goRowMoving) a drag of a header cell moves its column (row). With EnhRowColMove the
    // grid gives the feedback itself: the floating picture of the moved cells (DragDropSettings.ShowCells)
    // or else the header drag button, the four arrow windows at the drop position of the previous move step,
    // auto-scroll from outside the scrollable area and the drag or no-drop screen cursor; the release moves
    // unless the cursor says no-drop or the pointer is off the scrollable lines. OnColumnMove / OnRowMove (the
    // moved line) may end the move at any move step; OnColumnMoving / OnRowMoving (the line under the
    // pointer) may refuse a drop position, which shows the no-drop cursor. Escape, losing the window or the
    // mouse, and the right button never move anything.
    TColumnSizeEvent OnColumnMove;
    TColumnSizeEvent OnColumnMoving;
    TRowSizeEvent OnRowMove;
    TRowSizeEvent OnRowMoving;
    // Raised before the grid shows a drag picture or move window, and after it took it away.
    TNotifyEvent OnStartBlockFocus;
    TNotifyEvent OnEndBlockFocus;
    virtual void DoStartBlockFocus();
    virtual void DoEndBlockFocus();
    // The screen cursor shown over every window (crDefault: each window's own).
    static TCursor ScreenCursor();
    static void SetScreenCursor(TCursor Value);
    // The arrow window of a direction and the floating picture (nullptr outside a move with ShowCells).
    TArrowWindow* MoveArrow(TArrowDirection Direction) const;
    TNoActiveForm* MoveForm() const { return dragMove.MoveForm.get(); }
    // A hidden top-level picture of the displayed cells of R as they show now (cells out of view are left
    // out); nullptr when none of them is in view.
    std::unique_ptr<TNoActiveForm> SelectionToForm(const TGridRect& R);
    // Ends a move without moving: the feedback goes, the screen cursor returns, then the library's step.
    void CancelMode() override;

protected:
    bool ShowsMoveLine() override { return !EnhRowColMove(); }
    void DragMoveColumn(int FromIndex, int ToIndex) override;
    void DragMoveRow(int FromIndex, int ToIndex) override;

private:
    // The move step's part while a line is moved (before the library's step); the release's end of an
    // enhanced move, true when it ended one (moved or not).
    void moveHeaderFeedback(int ACol, int ARow, int X, int Y);
    bool endEnhancedMove(int ACol, int ARow);
    void placeColumnArrows(int ACol);
    void placeRowArrows(int ACol);
    void hideMoveArrows();
    // Takes the picture, the button, the arrows and the screen cursor away; ends the blocking notification.
    void endMoveFeedback();
    TGridDragMoveState dragMove;

public:
    // ---- end of moving by dragging headers ----

    // ---- Cell graphics, check boxes and radio buttons (AdvGrid_graphics.cpp, AdvGrid_checkbox.cpp) --------
    // Columns are real, rows displayed unless said otherwise. A cell's graphic lives in its properties, so
    // it moves, hides and goes with its cell. Cell operations free only graphics a cell owns: the graphics
    // the grid or a descendant lends (row check boxes, data check-box columns) are never stored in a cell.
    //
    // The cell's graphic (virtual: a descendant lends graphics here): the stored one; with
    // MouseActions.HotmailRowSelect in column 0 the shared row check box prepared for the row. nullptr for a
    // cell outside the grid, without a graphic, or whose slot holds another class.
    virtual TCellGraphic* GetCellGraphic(int ACol, int ARow);
    // Replaces the cell's own graphic by a new one the cell owns; the cell's text stays as it is.
    TCellGraphic* CreateCellGraphic(int ACol, int ARow);
    // Clears the cell's graphic slot (freeing a graphic the cell owned) when GetCellGraphic answers one.
    bool RemoveCellGraphic(int ACol, int ARow);
    bool RemoveCellGraphicOfType(int ACol, int ARow, TCellType CellType);
    // The room the graphic takes beside the text in row and column fitting (Padding: the fitting's own).
    virtual TPoint GetCellGraphicSize(int ACol, int ARow) { return CalcCellGraphicSize(ACol, ARow, 0); }
    virtual TPoint CalcCellGraphicSize(int ACol, int ARow, int Padding);
    // The same for printing a cell of Width x Height (printer units) at Scale (below or at 0 counts as 1).
    virtual TPoint CalcCellGraphicPrintSize(int ACol, int ARow, int Width, int Height, double Scale);
    // The image index list of a ctImages cell, else nullptr.
    TIntList* GetCellImages(int ACol, int ARow);
    // The key of the image sort: the image index of a ctImageList cell, the bitmap or icon object as a
    // number, -1 for any other cell.
    std::intptr_t GetImageSortKey(int ACol, int ARow);

    // Check boxes. Adding one to a cell outside the grid raises the plain exception "Invalid cell" and
    // attaches nothing. A data check box keeps its state in the cell text: checked exactly when the text
    // is DoGetCheckTrue's; toggling writes DoGetCheckTrue's or DoGetCheckFalse's text.
    void AddCheckBox(int ACol, int ARow, bool State, bool Data);
    void AddCheckBox(int ACol, int ARow, TCheckBoxState State);
    // From the first check row (row 0 with MouseActions.CheckAllCheck, else FixedRows) to the last row;
    // summary rows are skipped, node rows get an unchecked three-state box.
    void AddCheckBoxColumn(int ACol, bool DefaultState = false, bool DataCheckBox = false);
    void AddTriStateCheckBoxColumn(int ACol, TCheckBoxState State);
    // Removes a ctCheckBox, ctDataCheckBox or ctTriStateCheckBox graphic; other kinds stay.
    void RemoveCheckBox(int ACol, int ARow);
    void RemoveCheckBoxColumn(int ACol);
    // Kinds of the merged base cell.
    bool HasCheckBox(int ACol, int ARow);
    bool HasDataCheckBox(int ACol, int ARow);
    bool HasTextBoundGraphic(int ACol, int ARow);
    // A graphic that keys and clicks act on (such cells open no text editor).
    bool HasControlGraphic(int ACol, int ARow);
    // By real row. True when the cell has a check box; State is its state (a three-state box counts as
    // checked only when cbChecked).
    bool GetCheckBoxState(int ACol, int ARow, bool& State);
    bool GetCheckBoxState(int ACol, int ARow, TCheckBoxState& State);
    bool IsChecked(int ACol, int ARow);
    // By real row, without an event; false (nothing changed) for a cell without a check box.
    bool SetCheckBoxState(int ACol, int ARow, bool State);
    // Only for ctTriStateCheckBox.
    bool SetCheckBoxState(int ACol, int ARow, TCheckBoxState State);
    // Displayed row; fires DoCheckBoxChange when the state changed.
    bool SetCheckBoxStateNotify(int ACol, int ARow, bool State);
    void CheckAll(int ACol);
    void UnCheckAll(int ACol);
    // A click or Space on a check box: toggles it, repaints, fires DoCheckBoxChange and reports a changed
    // text to UndoRedo. With UserAction a cell that may not be edited refuses (unless
    // ControlLook.CheckAlwaysActive). False when nothing was toggled.
    virtual bool ClickCheckBox(int ACol, int ARow, bool UserAction);
    bool ToggleCheckBox(int ACol, int ARow) { return ClickCheckBox(ACol, ARow, false); }
    // Whether client point (X, Y) hits the box (anywhere in the cell without MouseActions.PreciseCheckBoxCheck).
    bool IsInCheckBox(int ACol, int ARow, int X, int Y);
    static TCheckBoxState BoolToCheckBoxState(bool Checked) { return Checked ? cbChecked : cbUnchecked; }
    virtual void DoCheckBoxChange(int ACol, int ARow, bool State);
    TCheckBoxClickEvent OnCheckBoxChange;
    TRadioClickEvent OnRadioClick;
    TRadioButtonClickEvent OnRadioButtonClick;

    // Radio buttons (one checked per column) and radio groups (several items in one cell).
    void AddRadioButton(int ACol, int ARow, bool State = false);
    void RemoveRadioButton(int ACol, int ARow);
    bool HasRadioButton(int ACol, int ARow);
    void AddRadioButtonColumn(int ACol);
    void RemoveRadioButtonColumn(int ACol);
    bool IsRadioButtonChecked(int ACol, int ARow);
    bool SetRadioButtonState(int ACol, int ARow, bool State);
    // Checks the button of row Index and unchecks the others of the data rows (all of them for an Index
    // outside).
    void SetRadioButtonColumnIndex(int ACol, int Index);
    int GetRadioButtonColumnIndex(int ACol);
    // Checks the button and unchecks the others of its column; true also when it was checked already.
    virtual bool ClickRadioButton(int ACol, int ARow, bool UserAction);
    // Items are lent (AddRadio) or made and owned by the graphic (CreateRadio, which returns them to fill).
    void AddRadio(int ACol, int ARow, int DirRadio, int IdxRadio, TStringList* Items);
    TStringList* CreateRadio(int ACol, int ARow, int DirRadio, int IdxRadio);
    // Only for ctRadio cells; -1 also empties the cell text.
    bool GetRadioIdx(int ACol, int ARow, int& IdxRadio);
    bool SetRadioIdx(int ACol, int ARow, int IdxRadio);
    TStringList* GetRadioStrings(int ACol, int ARow);
    bool IsRadio(int ACol, int ARow);
    void RemoveRadio(int ACol, int ARow);
    // Selects the next item of a radio group (after the last: the first) and writes it into the cell; the
    // answer is always false.
    bool AdvanceRadioSelection(int ACol, int ARow, bool CheckEditable);

    // The check-box in-place editor. Check-box clicks report to the base grid's UndoRedo.
    TGridCheckBox& EditCheck() { return *graphics.EditCheck; }

private:
    friend class TGridCheckBox;
    void createGraphicObjects();
    // The graphic stored in a cell's slot (no lent one); nullptr outside the grid.
    TCellGraphic* storedGraphic(int ACol, int ARow) const;
    // The graphic of a cell by real row and the text its state is read from.
    TCellGraphic* graphicOfRealRow(int ACol, int ARow);
    // The row-selection flag index of a real row; -1 for a hidden row whose flags go by displayed row.
    int rowFlagOfRealRow(int ARow);
    TCellType baseCellType(int ACol, int ARow);
    void checkGraphicCell(int ACol, int ARow) const;
    TCellVAlign newControlVAlign() const;
    int firstCheckRow() const;
    QString checkTrueText(int ACol, int ARow);
    QString checkFalseText(int ACol, int ARow);
    bool userMayClick(int ACol, int ARow, bool AlwaysActive);
    void repaintGraphicCell(int ACol, int ARow);
    int textWidth(const QString& Text) const;
    int textHeight() const;
    // The whole extent of a cell (its merged range), in view or not.
    TPoint cellExtent(int ACol, int ARow) const;

    TGridGraphicState graphics;

public:
    // ---- end of cell graphics, check boxes and radio buttons ----

    // ---- Cell balloons (controls/grid_edit/AdvGrid_balloons.cpp) ---------------------------------------
    // Real column, displayed row. A check box, data check box or radio button carries the balloon itself;
    // a cell without graphic gets a ctBalloon graphic; a cell with any other graphic takes none. Nothing
    // raises: a cell outside the grid or of the wrong kind is left alone and answers false.
    void AddBalloon(int ACol, int ARow, const QString& Title, const QString& Text, int Icon);
    void RemoveBalloon(int ACol, int ARow);
    // Only a ctBalloon graphic of the merged base cell counts (not a balloon riding on a check box).
    bool HasBalloon(int ACol, int ARow);
    // Either kind of balloon of the cell itself, with its title, text and icon (0..255).
    bool IsBalloon(int ACol, int ARow, QString& Title, QString& Text, int& Icon);
    // ---- end of cell balloons ----

    // ---- The editor link and the in-place rich-text editor (controls/grid_edit/GridEditLink.cpp) ----------
    // The link of edCustom cells (not owned; a link that goes clears itself here). A column grid hands its
    // column's link over when the column's kind is edCustom.
    TEditLink* EditLink() const;
    void SetEditLink(TEditLink* Value);
    // The editor of edRichEdit cells, made on first use.
    TInplaceRichEdit& InplaceRichEdit();
    virtual void DoRichEditSelectionChange();
    TNotifyEvent OnRichEditSelectionChange;

private:
    // The dispatch's steps for edCustom and edRichEdit: show and fill over the cell rectangle R (displayed
    // column), commit into real column RC, and the open editor's value and reload after a refused value.
    void showOwnSpecialEditor(int ACol, int ARow, const TRect& R, TColor Color, const TFont& Font);
    void commitOwnSpecialEditor(int RC, int ARow);
    QString ownSpecialEditorValue();
    void reloadOwnSpecialEditor(const QString& Value);
    struct {
        QPointer<TEditLink> FEditLink;
        QPointer<TInplaceRichEdit> FInplaceRichEdit;
        // Set by a link's pop-up closing on its own; from then on the rich editor ignores losing the focus.
        bool InvokedFocusChange = false;
    } editorLinks;

public:
    // ---- end of the editor link and the rich-text editor ----

    // ---- The cell graphics family (controls/grid_edit/AdvGrid_graphicsapi.cpp) ----------------------------
    // Real column, displayed row. Add attaches a new graphic (the old one goes) even to an empty cell; the
    // objects handed to Add are lent, those Create makes belong to the graphic and are returned to fill.
    // Remove takes out only a graphic of its kind; Has looks at the merged base cell; Get answers nullptr,
    // false, -1, empty text or the stated default for a cell of another kind. Nothing raises: a cell outside
    // the grid is left alone. The image members do nothing while GridImages holds no image.
    bool HasGraphicOfKind(int ACol, int ARow, std::initializer_list<TCellType> Kinds);
    void AddExpand(int ACol, int ARow, int ExpandedHeight);
    void RemoveExpand(int ACol, int ARow);
    bool GetExpandState(int ACol, int ARow);
    int GetExpandHeight(int ACol, int ARow, bool Expanded);
    void AddInterfacedCell(int ACol, int ARow, TObject* AObject);
    void RemoveInterfacedCell(int ACol, int ARow);
    TObject* GetInterfacedCell(int ACol, int ARow);
    void AddBitmap(int ACol, int ARow, TBitmap* ABmp, bool Transparent, TCellHAlign HAlign, TCellVAlign VAlign);
    TBitmap* CreateBitmap(int ACol, int ARow, bool Transparent, TCellHAlign HAlign, TCellVAlign VAlign);
    bool HasBitmap(int ACol, int ARow);
    TBitmap* GetBitmap(int ACol, int ARow);
    void RemoveBitmap(int ACol, int ARow);
    void AddPicture(int ACol, int ARow, TPicture* APicture, bool Transparent, TStretchMode StretchMode, int Padding,
                    TCellHAlign HAlign, TCellVAlign VAlign);
    TPicture* CreatePicture(int ACol, int ARow, bool Transparent, TStretchMode StretchMode, int Padding,
                            TCellHAlign HAlign, TCellVAlign VAlign);
    bool HasPicture(int ACol, int ARow);
    TPicture* GetPicture(int ACol, int ARow);
    void RemovePicture(int ACol, int ARow);
    void AddFilePicture(int ACol, int ARow, TFilePicture* APicture, bool Transparent, TStretchMode StretchMode,
                        int Padding, TCellHAlign HAlign, TCellVAlign VAlign);
    TFilePicture* CreateFilePicture(int ACol, int ARow, bool Transparent, TStretchMode StretchMode, int Padding,
                                    TCellHAlign HAlign, TCellVAlign VAlign);
    TFilePicture* GetFilePicture(int ACol, int ARow);
    void RemoveFilePicture(int ACol, int ARow);
    void AddIcon(int ACol, int ARow, TIcon* AIcon, TCellHAlign HAlign, TCellVAlign VAlign);
    TIcon* CreateIcon(int ACol, int ARow, TCellHAlign HAlign, TCellVAlign VAlign);
    void RemoveIcon(int ACol, int ARow);
    void AddProgressPie(int ACol, int ARow, TColor Color, int Value);
    void SetProgressPie(int ACol, int ARow, int Value);
    void RemoveProgressPie(int ACol, int ARow);
    void AddAdvProgress(int ACol, int ARow, int Min, int Max);
    void RemoveAdvProgress(int ACol, int ARow);
    void AddProgress(int ACol, int ARow, TColor FGColor, TColor BKColor);
    void AddProgressEx(int ACol, int ARow, TColor FGColor, TColor FGTextColor, TColor BKColor, TColor BKTextColor);
    void AddProgressFormatted(int ACol, int ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                              TColor BKTextColor, const QString& Fmt, double Min, double Max);
    void RemoveProgress(int ACol, int ARow);
    bool HasProgress(int ACol, int ARow);
    void AddRangeIndicator(int ACol, int ARow, int Range, TColor Color1, TColor Color2, bool Flag);
    void RemoveRangeIndicator(int ACol, int ARow);
    void AddComment(int ACol, int ARow, const QString& Comment);
    void AddColorComment(int ACol, int ARow, const QString& Comment, TColor Color);
    QString GetComment(int ACol, int ARow);
    void SetComment(int ACol, int ARow, const QString& Value);
    bool IsComment(int ACol, int ARow, QString& Comment);
    void RemoveComment(int ACol, int ARow);
    void RemoveAllComments();
    void AddShape(int ACol, int ARow, TCellShape Shape, TColor FillColor, TColor LineColor, TCellHAlign HAlign,
                  TCellVAlign VAlign);
    void RemoveShape(int ACol, int ARow);
    void SetShapeColor(int ACol, int ARow, TColor FillColor);
    TColor GetShapeColor(int ACol, int ARow);
    void AddRating(int ACol, int ARow, int Scale, TColor FillColor, TColor EmptyColor);
    void RemoveRating(int ACol, int ARow);
    void AddMarker(int ACol, int ARow, int ErrPos, int ErrLen);
    void RemoveMarker(int ACol, int ARow);
    void RemoveAllMarkers();
    void GetMarker(int ACol, int ARow, int& ErrPos, int& ErrLen);
    void AddButton(int ACol, int ARow, int Width, int Height, const QString& Caption, TCellHAlign HAlign,
                   TCellVAlign VAlign);
    void AddBitButton(int ACol, int ARow, int Width, int Height, const QString& Caption, TBitmap* Glyph,
                      TCellHAlign HAlign, TCellVAlign VAlign);
    TBitmap* CreateBitButton(int ACol, int ARow, int Width, int Height, const QString& Caption, TCellHAlign HAlign,
                             TCellVAlign VAlign);
    void RemoveButton(int ACol, int ARow);
    void RemoveBitButton(int ACol, int ARow);
    void RemoveAllButtons();
    // ACol displayed here, as PushButton.
    void SetButtonText(int ACol, int ARow, const QString& Caption);
    QString GetButtonText(int ACol, int ARow);
    void AddDataImage(int ACol, int ARow, int Idx, TCellHAlign HAlign, TCellVAlign VAlign);
    void RemoveDataImage(int ACol, int ARow);
    bool HasDataImage(int ACol, int ARow);
    void AddMultiImage(int ACol, int ARow, int Dir, TCellHAlign HAlign, TCellVAlign VAlign);
    void RemoveMultiImage(int ACol, int ARow);
    void AddImageIdx(int ACol, int ARow, int Idx, TCellHAlign HAlign, TCellVAlign VAlign);
    void RemoveImageIdx(int ACol, int ARow);
    bool GetImageIdx(int ACol, int ARow, int& Idx);
    void SetImageIdx(int ACol, int ARow, int Idx);
    void AddRotated(int ACol, int ARow, int AAngle, const QString& Text);
    void SetRotated(int ACol, int ARow, int AAngle);
    void RemoveRotated(int ACol, int ARow);
    bool IsRotated(int ACol, int ARow, int& AAngle);

private:
    // The graphic of the cell when it is of the kind, else nullptr.
    TCellGraphic* graphicOfKind(int ACol, int ARow, TCellType Kind);
    TCellGraphic* newGraphic(int ACol, int ARow, TCellType Kind);
    bool inGridCell(int ACol, int ARow) const;

public:
    // ---- end of the cell graphics family ----

    // ---- Highlighting, marking and cell checking (controls/grid_edit/AdvGrid_highlight.cpp) ---------------
    // Columns are real, rows displayed. The "hi" and "e" tags are written into the cell texts (entity-encoded
    // around them) and taken out again by the Un... variants; a cell without the searched text is left as it
    // is. Only base cells of merged ranges are decorated. DoFixed false keeps to the normal cells.
    static QString HilightText(bool DoCase, const QString& S, const QString& Text);
    static QString UnHilightText(const QString& S);
    static QString MarkText(bool DoCase, const QString& S, const QString& Text);
    static QString UnMarkText(const QString& S);
    void HilightInCell(bool DoCase, int ACol, int ARow, const QString& HiText);
    void HilightInCol(bool DoFixed, bool DoCase, int ACol, const QString& HiText);
    void HilightInRow(bool DoFixed, bool DoCase, int ARow, const QString& HiText);
    void HilightInGrid(bool DoFixed, bool DoCase, const QString& HiText);
    void MarkInCell(bool DoCase, int ACol, int ARow, const QString& HiText);
    void MarkInCol(bool DoFixed, bool DoCase, int ACol, const QString& HiText);
    void MarkInRow(bool DoFixed, bool DoCase, int ARow, const QString& HiText);
    void MarkInGrid(bool DoFixed, bool DoCase, const QString& HiText);
    void UnHilightInCell(int ACol, int ARow);
    void UnHilightInCol(bool DoFixed, int ACol);
    void UnHilightInRow(bool DoFixed, int ARow);
    void UnHilightInGrid(bool DoFixed);
    void UnMarkInCell(int ACol, int ARow);
    void UnMarkInCol(bool DoFixed, int ACol);
    void UnMarkInRow(bool DoFixed, int ARow);
    void UnMarkInGrid(bool DoFixed);
    // The checker (not owned; gone with its component). Without one every check passes and nothing changes.
    TZurIrovodUdavCheck* CellChecker() const { return highlight.FCellChecker; }
    void SetCellChecker(TZurIrovodUdavCheck* Value) { highlight.FCellChecker = Value; }
    bool CheckCells(int FromCol, int FromRow, int ToCol, int ToRow);
    bool CheckCell(int ACol, int ARow);
    bool CheckCol(bool DoFixed, int ACol);
    bool CheckRow(bool DoFixed, int ARow);
    bool CheckGrid(bool DoFixed);

private:
    void highlightRange(const QString& Tag, int FromCol, int FromRow, int ToCol, int ToRow, bool DoCase,
                        const QString& HiText);
    void unhighlightRange(const QString& Tag, int FromCol, int FromRow, int ToCol, int ToRow);
    // The validation's use of the checker: the corrected value, and the marks of a kept value.
    QString autoCorrectValue(int ACol, int ARow, const QString& V);
    TGridHighlightState highlight;

public:
    // ---- end of highlighting, marking and cell checking ----

    // ---- In-cell scroll bars (controls/grid_edit/AdvGrid_cellscroll.cpp) ---------------------------------
    // Real column, displayed row. The graphic keeps the page size in CellAngle, the range in CellErrFrom,
    // the position in CellIndex and AutoRange in CellBoolean. Add and Remove act on the cell itself, the
    // others on its merged base cell. A cell without a scroll bar answers -1 and (-1, -1) and takes no
    // values. Page size and range are never below 0, the position stays within 0 .. range.
    // With AutoRange the bar follows the cell's text: page size = row height, range = wrapped text height.
    void AddScrollBar(int ACol, int ARow, bool AutoRange);
    void RemoveScrollBar(int ACol, int ARow);
    bool HasScrollBar(int ACol, int ARow);
    bool HasAutoRangeScrollBar(int ACol, int ARow);
    void SetScrollPosition(int ACol, int ARow, int Pos);
    int GetScrollPosition(int ACol, int ARow);
    void SetScrollProp(int ACol, int ARow, TScrollProp Prop);
    TScrollProp GetScrollProp(int ACol, int ARow);
    void CellTextChanged(int ACol, int ARow) override;
    static constexpr int InCellScrollBarWidth = 17;

private:
    // The scroll-bar graphic of the merged base cell, else nullptr.
    TCellGraphic* baseScrollBar(int ACol, int ARow);
    // The painter's step for a scroll-bar cell: draws the bar at R's right edge, narrows R and sets
    // C.ScrollOffset, when the range exceeds the page size.
    void paintCellScrollBar(TCanvas& Canvas, TRect& R, TCellPaintContext& C);

public:
    // ---- end of in-cell scroll bars ----

    // ==== Row, column and range operations (AdvGrid_rowcol.cpp, AdvGrid_ranges.cpp) =======================
    // Rows are displayed indexes and columns real ones unless a line says otherwise. Every edit keeps what
    // belongs to a row with it: cells, properties and merged ranges, heights, hidden rows (they keep their
    // place among their neighbours), the modified, enabled and row-select flags with the selected-row and
    // selected-cell lists, and the cell controls (a removed row's controls are hidden and leave the list).
    // Removing many rows at once (selected, unselected, checked, duplicate) is one pass over the grid
    // whatever their number, with the result and the change events of removing them one by one.

    // Painting stays off from the first BeginUpdate to the matching last EndUpdate, which repaints once; an
    // EndUpdate without a BeginUpdate does nothing. Counted whether or not the grid is visible.
    void BeginUpdate();
    void EndUpdate();

    // The grid's own row and column edits, in their fixed order. A start row outside the rows or a count
    // of 0 or less removes nothing, and a count is cut to the rows (columns) there are. DeleteRows and
    // RemoveRows differ in where the current row goes; RemoveRowsEx puts it on the first data row when its
    // row is gone. InsertRows: RowIndex in 0 .. RowCount (else "Invalid row accessed"); with the floating
    // footer shown the footer row stays last. InsertCols: ColIndex in 0 .. AllColCount (else "Invalid
    // column accessed"); the new columns are shown. RemoveCols: hidden columns in the range go too and
    // leave the hidden count, shown ones the column count. A descendant keeping per-column state overrides
    // InsertCols and RemoveCols.
    void DeleteRows(int ARow, int RCount) override;
    virtual void RemoveRowsEx(int RowIndex, int RCount);
    virtual void RemoveRows(int RowIndex, int RCount);
    virtual void InsertRows(int RowIndex, int RCount, bool UpdateCellControls);
    void InsertRows(int ARow, int ACount) override { InsertRows(ARow, ACount, true); }
    virtual void RemoveCols(int ColIndex, int CCount);
    void InsertCols(int ColIndex, int CCount) override;
    // Clears the cells of a rectangle (columns real, or displayed with SaveHiddenCells; clipped to the
    // grid): texts, and unless ClearTextOnly their properties and graphics. A merged range only partly
    // inside is split first.
    virtual void ClearRect(int ACol1, int ARow1, int ACol2, int ARow2);
    // Trims blanks and control characters off both ends of every text of the rectangle (columns as for
    // ClearRect).
    virtual void TrimRect(int ACol1, int ARow1, int ACol2, int ARow2);
    // Delete false: the rows leave the display but stay in the grid as hidden rows (as HideRows does).
    void DeleteRowRange(int ARow, int RCount, bool Delete);
    void InsertRowRange(int RowIndex, int RCount, bool UpdateCellControls);
    // A new empty row at the end, before the footer row while the floating footer shows.
    void AddRow();
    // Removes the data rows whose check-box state in CheckBoxColumn (a real column) equals RemoveChecked;
    // the fixed and footer rows stay.
    void RemoveCheckedRows(int CheckBoxColumn, bool RemoveChecked);
    // Removes every data row whose text in displayed column ACol equals that of a row above it (exactly with
    // DoCase, else both upper-cased); an ACol outside the displayed columns raises "Invalid column
    // accessed".
    void RemoveDuplicates(int ACol, bool DoCase);
    // The data rows whose row-select flag is (not) set, or those of (outside) the selection rectangle without
    // disjunct row selection; the flag of the real row counts with RowSelectPersistent.
    void RemoveSelectedRows();
    void RemoveUnSelectedRows();
    void HideSelectedRows();
    void HideUnSelectedRows();
    void AddColumn();
    // The displayed columns selected (or not); hidden columns between them stay.
    void RemoveSelectedCols();
    void RemoveUnSelectedCols();
    // Column ColIndex1 := trimmed (text 1 + Separator + text 2) in every data row, then ColIndex2 goes.
    void MergeCols(int ColIndex1, int ColIndex2, const QString& Separator);
    // Two real columns (displayed rows) change places with their cells in every row, hidden ones included,
    // their widths (heights), the sort column and the cell controls; merged ranges reaching over more than
    // the swapped line are split. Rows keep their flags too.
    void SwapColumns(int ACol1, int ACol2);
    void SwapRows(int ARow1, int ARow2) override;

    void ClearRows(int RowIndex, int RCount);
    void ClearCols(int ColIndex, int CCount);
    void ClearNormalRows(int RowIndex, int RCount);
    void ClearNormalCols(int ColIndex, int CCount);
    void ClearNormalCells();
    void ClearSelection();
    void Clear();
    // Clear, then the cells of the hidden rows too (the rows stay hidden).
    void ClearAll();
    void TrimColumn(int ACol);
    void TrimRow(int ARow);
    void TrimAll();
    void ColorRect(int ACol1, int ARow1, int ACol2, int ARow2, TColor AColor);

    // Runs of two or more equal texts down a column (across a row) in the data area become one merged cell;
    // without MainMerge a line joins a run only when both lines are merged alike elsewhere.
    void MergeColumnCells(int ColIndex, bool MainMerge);
    void MergeRowCells(int RowIndex, bool MainMerge);
    void SplitColumnCells(int ColIndex);
    void SplitRowCells(int RowIndex);
    void SplitAllCells();
    // Every column's vertical runs split; the columns of MergedColumns merged again in list order (the first
    // as the main merge). Around header sorts and after column moves, so runs follow the new order.
    void SplitAllColumnCells();
    void RemergeColumnCells();

    // The column now at recorded position ACol; ResetColumnOrder moves every column back to its recorded
    // place (all columns shown first); ColumnByHeader: the first real column whose row-0 text is AValue, -1
    // when none.
    int ColumnAtPosition(int ACol);
    void ResetColumnOrder();
    int ColumnByHeader(const QString& AValue);

private:
    // The one pass behind every row removal: the listed displayed rows (ascending, distinct, inside the
    // grid) go with everything that belongs to them.
    void removeRowSet(const std::vector<int>& Rows);
    void insertRowSet(int RowIndex, int RCount, bool UpdateCellControls);
    // The side structures of removed (inserted) real columns.
    void columnsRemoved(int ColIndex, int CCount, const std::vector<int>& DisplCols);
    void columnsInserted(int ColIndex, int CCount);
    // Where the current row goes after a removal: kept while it is a data row, else the last data row, else
    // the selection is hidden.
    void placeCurrentRow(int SavedRow, int SavedTop, bool RestoreRow);
    // The data rows with (without) their row-select flag, ascending.
    std::vector<int> rowsBySelection(bool Selected);
    // Every row-select flag and the selected-row list gone, without repainting row by row.
    void clearRowSelectFlags();
    bool rowIsChecked(int ACol, int ARow);
    // The text RemoveDuplicates compares for a row still there after the rows removed before it.
    QString textAfterRemovals(int ACol, int ARow, const std::vector<int>& Removed, int NormalRows);
    void clearRealRect(int Left, int Top, int Right, int Bottom);
    void splitRangesCrossing(const TGridRect& R);

public:
    // ==== end of row, column and range operations ===========================================================

    // ---- Scrolling, scroll bars, stretching and listeners (controls/grid/AdvGrid_scroll.cpp) -------------
    // Scroll positions are the string grid's: one per line while the lines fit its position range, else
    // 0..ScrollPosMax standing for the lines (ScrollPosToLine). Flat scroll bars do not exist here:
    // InitFlatScrollBars leaves IsFlat false and every flat operation does nothing.
    TScrollType ScrollType() const { return scroll.FScrollType; }
    void SetScrollType(TScrollType Value);
    TColor ScrollColor() const { return scroll.FScrollColor; }
    void SetScrollColor(TColor Value);
    int ScrollWidth() const { return scroll.FScrollWidth; }
    void SetScrollWidth(int Value);
    bool ScrollProportional() const { return scroll.FScrollProportional; }
    void SetScrollProportional(bool Value);
    bool IsFlat() const { return scroll.FIsFlat; }
    void InitFlatScrollBars();
    void DoneFlatScrollBars();
    void FlatSetScrollProp(int Index, int Value, bool Redraw);
    void FlatSetScrollInfo(TScrollBarKind Bar, const TScrollInfo& Info, bool Redraw);
    void FlatShowScrollBar(TScrollBarKind Bar, bool Show);
    void ApplyScrollType();
    void ApplyScrollColor();
    void ApplyScrollWidth();
    void UpdateFlatScrollBars();
    void UpdateFlatVertRange();
    void UpdateFlatHorzRange();
    // Proportional thumbs: the thumb covers the share of the scrollable lines in view (O(log lines)).
    void UpdateHorzProportionalRange();
    void UpdateVertProportionalRange();
    bool ScrollLock() const { return scroll.FScrollLock; }
    void SetScrollLock(bool Value) { scroll.FScrollLock = Value; }
    // Scrolls a displayed cell into view, centring it when it lies outside.
    void ScrollInView(int ColIndex, int RowIndex);
    // Fits column Index (-1: the last) to the client width under ColumnSize.Stretch; an index outside
    // -1 .. ColCount - 1 raises "Stretch column index out of range" and changes nothing.
    void StretchColumn(int Index);
    void StretchRightColumn();
    // Drag scrolling: a drag resting within a margin scrolls after InitialDelay, then every RepeatDelay.
    void HandleDragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void DragScrollTimer();
    TTimer* DragTimer() const { return scroll.FDragTmr.get(); }
    TDragScrollDirection DragScrollDirection() const { return scroll.FDragScrollDirection; }
    // The size-change steps (the string grid's size, width and height changes reach them).
    void HandleSizeChanged(int OldColCount, int OldRowCount);
    void HandleColWidthsChange();
    void HandleRowHeightsChange();
    // The mouse code's sizing bookkeeping.
    TGridScrollState& SizingState() { return scroll; }
    // The one selection listener: registering replaces it, unregistering clears it whatever is passed.
    void RegisterSelListener(ITZurIrovodUdavSelect* AListener) { scroll.FISelect = AListener; }
    void UnRegisterSelListener(ITZurIrovodUdavSelect*) { scroll.FISelect = nullptr; }
    ITZurIrovodUdavSelect* SelListener() const { return scroll.FISelect; }
    TScrollHintEvent OnScrollHint;
    TDragScrollEvent OnDragScroll;
    TEndColumnSizeEvent OnEndColumnSize;

    // ---- Cell navigation and lookup typing (controls/grid/AdvGrid_navigation.cpp) -----------------------
    // FocusCell: the selection becomes the single cell, which makes it current.
    void FocusCell(int ACol, int ARow);
    // MoveToCell: the class library's move of the current cell; the anchor follows and the cell is scrolled
    // into view.
    void MoveToCell(int ACol, int ARow);
    // The row lookup: the first data row whose cell in the sort column (FixedCols without sort settings
    // shown) starts with s (cut to its length, upper-cased, HTML stripped); -1 when none.
    int Search(const QString& s);
    // The lookup typing's text and the grid timer's tick that drops it on the fourth tick after a character.
    QString SearchInc() const { return nav.SearchInc; }
    int SearchTics() const { return nav.SearchTics; }
    void SearchTick();
    // The last row above a visible search footer.
    bool IsLastRowAboveSearchFooter();
    void ScrollAboveSearchFooter();
    TAutoInsertColEvent OnAutoInsertCol;

    // ---- Find, replace and the search footer (controls/grid_data/AdvGrid_find.cpp, AdvGrid_searchpanel.cpp)
    // Cells are points, X = column, Y = row; "not found" is (-1, -1). A start cell of (-1, -1) starts a fresh
    // search, any other continues after it. Columns are displayed ones (real ones with
    // fnIncludeHiddenColumns), rows displayed ones (real ones with fnIncludeHiddenRows).
    TPoint Find(TPoint StartCell, const QString& s, TFindParams FindParams);
    // The same over GetWideCells, without the scroll step of a hit.
    TPoint FindWide(TPoint StartCell, const QString& s, TFindParams FindParams);
    // Find from (-1, -1); FindNext continues from SearchCell with the last text and options. Both keep the
    // result in SearchCell, so after the last hit FindNext starts over.
    TPoint FindFirst(const QString& s, TFindParams FindParams);
    TPoint FindNext();
    // Replaces every occurrence of OrigStr (without case) by NewStr in every cell Find hits; the number of
    // cells changed.
    int Replace(const QString& OrigStr, const QString& NewStr, TFindParams FindParams);
    PROPERTY(int, FindCol, finder.FFindCol)
    PROPERTY(int, FindRow, finder.FFindRow)
    bool FindBusy() const { return finder.FFindBusy; }
    QString IncrSearchText() const { return nav.SearchInc; }
    void SetIncrSearchText(const QString& Value) { nav.SearchInc = Value; }
    TPoint SearchCell() const { return finder.SearchCell; }
    // The bar along the bottom edge, shown with SearchFooter.Visible; UpdateSearchPanel applies the
    // SearchFooter settings to it (the settings' OnChange).
    TSearchPanel* SearchPanel() const { return finder.FSearchPanel; }
    void UpdateSearchPanel();
    // The bar's accelerator keys: 1 when a visible, enabled button of a shown bar took Key, else 0.
    int SearchFooterDialogChar(QChar Key);
    // The value typed into the bar; DefaultSearch false stops the grid's own search.
    std::function<void(TObject* Sender, const QString& Value, bool& DefaultSearch)> OnSearchEditChange;
    TNotifyEvent OnSearchFooterClose;
    TNotifyEvent OnCreatedSearchFooter;
    // The bar's steps, bound to its events.
    void SearchFooterEditChange();
    void SearchFooterForward();
    void SearchFooterBackward();
    void searchFooterStep(bool Forward);
    void SearchFooterHighlight();
    void SearchFooterClose();

protected:
    TGridFindState finder;

private:
    void createSearchPanel();
    void alignSearchPanel();
    void focusSearchFooter();
    TPoint findCells(TPoint StartCell, const QString& s, TFindParams FindParams, bool Wide);
    bool matchCell(int c, int r, TFindParams P, bool Wide);
    void gotoFindHit(int c, int r, TFindParams P);
    TFindParams footerFindParams(bool Forward, bool Backward);
    void footerHighlight(bool On);

public:
    // ---- end of find, replace and the search footer ----

protected:
    void WMVScroll(int Code, int Pos) override;
    void WMHScroll(int Code, int Pos) override;
    // The scroll-bar messages reach these steps, which descendants override.
    virtual void HandleWMVScroll(int Code, int Pos);
    virtual void HandleWMHScroll(int Code, int Pos);
    void SizeChanged(int OldColCount, int OldRowCount) override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    void HandleWMScroll(bool Vert, int Code, int Pos);
    // The lookup typing step of the key-press handling; true when it took the key.
    void lookupTyping(QChar Key);
    int searchPanelHeight() const;
    bool searchFooterShown() const;
    // ---- advance onto a check box or button (navigation) ----
    // The steps of the advance after it landed on (ACol, ARow), a cell holding a clickable graphic; (OC, OR)
    // the start cell; displayed indexes.
    void advanceOntoControlGraphic(int OC, int OR, int ACol, int ARow, TAdvanceDirection dir);
    // ---- end of advance onto a check box or button ----
    TGridNavState nav;

public:
    // ---- end of scrolling and navigation ----

    // ---- Form controls in HTML cells and the pictures of HTML cells (controls/grid_edit/AdvGrid_formctl.cpp) ----
    // Opens the editor of one form control of a cell: the edit for "EDIT", "PASSWORD" (shown masked) and
    // "MASK" (the control's PROP as edit mask), the combo for "COMBO" (items from OnControlComboList, asked
    // with DisplayCol); other types open nothing. Rect is the control's rectangle in client coordinates as the
    // renderer reports it; Text the cell text the control's MAXLEN and PROP are read from. A control still
    // being edited is committed first.
    void EditFormControl(const QString& Text, const QString& CtrlType, const QString& CtrlValue, const QString& CtrlID,
                         const TRect& Rect, int DisplayCol, int RealCol, int Row);
    // Ends the control edit: the editor's text becomes the control's VALUE in the cell's markup, the editor
    // is hidden and OnControlEditDone fires. Nothing when no control is being edited.
    void FormControlEditDone();
    // The combo's select step: fires OnControlComboSelect.
    void FormControlComboSelect(TObject* Sender);
    // Moves editing to the next editable control of the cell (displayed column) after ControlID (empty: the
    // first); the grid takes the focus back when there is none.
    void EditNextFormControl(int ACol, int ARow, const QString& ControlID);
    bool FormControlEditing() const { return formControls.FCtrlEditing; }
    // The control being edited: its cell (real column, displayed row), ID and type.
    QPoint FormControlCell() const { return formControls.FCtrlXY; }
    // The mouse code marks the cell of a pressed BUTTON control here (real column, displayed row).
    void SetFormControlCell(int RealCol, int Row) { formControls.FCtrlXY = QPoint(RealCol, Row); }
    QString FormControlID() const { return formControls.FCtrlID; }
    QString FormControlType() const { return formControls.FCtrlType; }
    // The editors, nullptr until first used.
    TControlEdit* FormControlEdit() const { return formControls.FEditControl; }
    TControlCombo* FormControlCombo() const { return formControls.FComboControl; }
    TControlEditDoneEvent OnControlEditDone;
    TControlComboListEvent OnControlComboList;
    TControlComboSelectEvent OnControlComboSelect;

    // Named pictures for HTML cells (not owned; nullptr when none or when the container was freed).
    TPictureContainer* PictureContainer() const { return formControls.FPictureContainer.data(); }
    void SetPictureContainer(TPictureContainer* Value);
    // A component is going away: references to it (the picture container) are cleared.
    virtual void HandleNotification(QObject* AComponent);
    // What every renderer call for a cell passes: the picture container, the grid's picture cache and
    // GridImages for "IDX:" pictures.
    void SetCellHTMLPictures(THTMLPaintOptions& Options);
    // The rectangle the controls of a cell's HTML are laid out in (displayed column): the cell moved right and
    // down by XYOffset + 1, and right by ControlLook.CheckSize past a check box.
    TRect FormControlArea(int ACol, int ARow);
    // Hit-tests the HTML of a cell (displayed column) laid out in R with the cell's font and pictures; with a
    // ControlID the control of that ID is reported wherever (X, Y) lies. True when something was hit.
    bool HitTestCellHTML(int ACol, int ARow, const TRect& R, int X, int Y, const QString& ControlID,
                         THTMLPaintResult& Result);

private:
    // Enter or F2 on the current cell: its first editable control is edited instead of its text.
    void editFirstFormControl();
    TControlEdit& formControlEdit();
    TControlCombo& formControlCombo();
    TGridFormControlState formControls;

public:
    // ---- end of form controls and pictures of HTML cells ----

    // ---- The grid's own files (controls/grid_data: GridTextFile.cpp, GridCellStream.cpp, GridColumnLayout.cpp,
    // GridVisualProps.cpp, GridPrintIni.cpp); each format's engine is a class of its own there ----
    // Grid text file and stream. Readers check what decides the grid's size before it changes; a refused
    // file raises and leaves the grid as it was. SaveToFile writes atomically.
    void SaveToFile(const QString& FileName, bool Unicode);
    void LoadFromFile(const QString& FileName);
    void SaveToStream(platform::TStream& Stream);
    void LoadFromStream(platform::TStream& Stream);
    // Binary cell stream: cells with their properties, graphics and the graphics' pictures and lists.
    // Readers check the whole stream first; a malformed one raises platform::EReadError and leaves the
    // grid as it was.
    void SaveRectToBinStream(const TRect& Rect, platform::TStream& Stream);
    void SaveToBinStream(platform::TStream& Stream);
    void SaveToBinFile(const QString& FileName);
    void LoadAtPointFromBinStream(TPoint Point, platform::TStream& Stream);
    void LoadFromBinStream(platform::TStream& Stream);
    void LoadFromBinFile(const QString& FileName);
    // Column widths, order and visibility as one text, and in an INI file or the per-user settings store
    // (ColumnSize: Location, Key, Section). The loads never write.
    QString ColumnStatesToString();
    void StringToColumnStates(const QString& Value);
    void SaveColSizes();
    void LoadColSizes();
    virtual void SaveColPositions();
    virtual void LoadColPositions();
    // Colours, fonts and looks as a key=value text file; a load applies nothing unless every value reads.
    void SaveVisualProps(const QString& FileName);
    void LoadVisualProps(const QString& FileName);
    // PrintSettings in section Section of the INI file Key; loading never writes the file.
    void SavePrintSettings(const QString& Key, const QString& Section);
    void LoadPrintSettings(const QString& Key, const QString& Section);
    // Progress of the file writers and readers in percent, fired when the value changes.
    TGridProgressEvent OnFileProgress;
    // ---- end of the grid's own files ----

    // ---- Exchange in text formats (controls/grid_data: GridCsv.cpp, GridPlainText.cpp, GridHtml.cpp,
    // GridXml.cpp); the operations are thin calls into each format's engine, in AdvGrid_textx.cpp ----
    // CSV. Loads empty the loaded range first; a load that meets an unclosed quote or more columns than a
    // grid takes keeps the text and says so in LastImportWarning. Writes are atomic; AppendToCSV needs the
    // file to exist.
    void SaveToCSV(const QString& FileName, bool Unicode);
    void AppendToCSV(const QString& FileName, bool Unicode);
    void LoadFromCSV(const QString& FileName, int MaxRows);
    void InsertFromCSV(const QString& FileName, int MaxRows);
    void LoadFromCSVStream(platform::TStream& AStream, int MaxRows);
    // Column-aligned text, and fixed-width fields by width (save) or 1-based start position (load).
    void SaveToASCII(const QString& FileName, bool Unicode);
    void AppendToASCII(const QString& FileName, bool Unicode);
    void SaveToFixed(const QString& FileName, TIntList& positions);
    void LoadFromFixed(const QString& FileName, TIntList& positions, bool DoTrim, int MaxRows);
    // The HTML table with its style classes; dir is where image files go (none when it is empty).
    QString SaveToHTMLString(const QString& dir);
    void SaveToHTML(const QString& FileName, bool Show, bool Unicode);
    void AppendToHTML(const QString& FileName, bool Show, bool Unicode);
    // Records and fields as an XML document; FieldDescr may be nullptr.
    void SaveToXML(const QString& FileName, const QString& ListDescr, const QString& RecordDescr,
                   const TStringList* FieldDescr, bool ExportEmptyCells);
    void LoadFromXML(const QString& FileName, bool LevelToRow, bool LoadFieldDescr);
    // CSV fields in the OEM code page; the code pages of files without a byte order mark (Linux has no
    // system code page): ANSI 1252 and OEM 437 unless set otherwise.
    PROPERTY(bool, OemConvert, exchange.FOemConvert)
    PROPERTY(int, AnsiCodePage, exchange.FAnsiCodePage)
    PROPERTY(int, OemCodePage, exchange.FOemCodePage)
    // What the last text import had to work around (empty when nothing).
    QString LastImportWarning() const { return exchange.FLastImportWarning; }
    void SetLastImportWarning(const QString& Value) { exchange.FLastImportWarning = Value; }
    // ---- end of exchange in text formats ----
    // ---- Printing (controls/grid_data/AdvGrid_print.cpp; the engine is TGridPrinter in GridPrinter.cpp) ----
    // Ranges are displayed columns and rows. Print* run a job on Printer() (a PDF file when its
    // OutputFileName is set): pages are counted without opening the printer, then drawn; a failing printer
    // raises EPrinter and leaves no partial file. PrintPreview* draw page PreviewPage into Displayrect of any
    // canvas; PrintDraw* draw the first page into DrawRect.
    void Print();
    void PrintRect(const TGridRect& Gridrect);
    void PrintSelection();
    void PrintSelectedRows();
    void PrintSelectedCols();
    void PrintPreview(TCanvas& Canvas, const TRect& Displayrect);
    void PrintPreviewRect(TCanvas& Canvas, const TRect& Displayrect, const TGridRect& Gridrect);
    void PrintPreviewSelection(TCanvas& Canvas, const TRect& Displayrect);
    void PrintPreviewSelectedRows(TCanvas& Canvas, const TRect& Displayrect);
    void PrintPreviewSelectedCols(TCanvas& Canvas, const TRect& Displayrect);
    void PrintDraw(TCanvas& Canvas, const TRect& DrawRect);
    void PrintDrawRect(TCanvas& Canvas, const TRect& DrawRect, const TGridRect& Gridrect);
    // Prints the whole grid on Target (the preview window's printer, or any other) as a print job would.
    void PrintOn(TPrinter& Target, const TGridRect& Gridrect, bool SelectedOnly);
    // Shows the whole grid's pages in the preview window (through the modal seam); answers its modal result.
    int ShowPrintPreview();
    // One pass of the engine (modes of TPrintPassMode); the number of pages laid out.
    int PrintPages(TCanvas* Canvas, int Mode, bool SelectedOnly, int TotalPages);
    // Printed size of a cell (real column) in 0.1 mm.
    TPoint CalcPrintCellExtent(int ACol, int ARow);
    int PreviewPage() const { return exchange.FPrintPageFrom; }
    void SetPreviewPage(int Value) { exchange.FPrintPageFrom = exchange.FPrintPageTo = Value; }
    int PrintNrOfPages() const { return print.FPrintPageNum; }
    bool FastPrint() const { return print.FFastPrint; }
    void SetFastPrint(bool Value) { print.FFastPrint = Value; }
    bool IsPrintPreview() const { return print.FIsPrintPreview; }
    int PrintPageWidth() const { return print.FPrintPageWidth; }
    TRect PrintPageRect() const { return print.FPrintPageRect; }
    int PrintColStart() const { return print.FPrintColStart; }
    int PrintColEnd() const { return print.FPrintColEnd; }
    double Fontscalefactor() const { return print.Fontscalefactor; }
    virtual void DoPrintGetPageNum(int PageNum, int PageColNum, QString& PageNumString);
    TPrintPageEvent OnPrintPage;
    TPrintPageDoneEvent OnPrintPageDone;
    TPrintCancelEvent OnPrintCancel;
    TPrintNewPageEvent OnPrintNewPage;
    TPrintGetPageNumEvent OnPrintGetPageNum;
    TFitToPageEvent OnFitToPage;
    TPrintColumnWidthEvent OnPrintSetColumnWidth;
    TPrintRowHeightEvent OnPrintSetRowHeight;
    TPrintStartEvent OnPrintStart;
    TCustomCellSizeEvent OnCustomCellSize;

private:
    friend class TGridPrinter;
    void printJob(const TGridRect& Range, bool SelectedOnly);
    void previewPages(TCanvas& Canvas, const TRect& Displayrect, bool SelectedOnly, const TGridRect& Range);
    TGridRect wholeGrid() const;
    TGridPrintState print;

public:
    // ---- end of printing ----
    // ---- Clipboard, smart paste and drag and drop (controls/grid_data: GridClipboard.cpp,
    // GridSmartPaste.cpp, GridDragDrop.cpp, AdvGrid_clipboard.cpp); each engine is a class of its own ----
    // Columns are displayed indexes. Pastes and drops write editable cells only (all with
    // Navigation.AllowClipboardAlways), fire the paste events and are one undo step.
    void CopyToClipBoard();
    void CopyToClipBoardAsHTML();
    void CutToClipboard();
    void PasteFromClipboard();
    QString GetSelectionAsText();
    void SetSelectionAsText(const QString& Value);
    QString SelectionToText(const TGridRect& Rect, bool Disjunct);
    void CopyRectToClipboard(const TGridRect& Rect, bool Disjunct);
    // The grid's cell format of Rect, added to what the clipboard holds.
    void CopyRectAsCells(const TGridRect& Rect);
    // The stored text of the cell as rich text, added to what the clipboard holds when it is rich text.
    void CopyCellAsRTF(int ACol, int ARow);
    // Grows the selection over merged ranges at its corners.
    void ExtendSelectionToMergedCells();
    int PasteFromClipboardAt(int ACol, int ARow, int& Cols, int& Rows);
    int PasteText(int ACol, int ARow, int& Cols, int& Rows, const QString& Text);
    // Writes one pasted value: a check box takes its state (Value = CheckTrue), else the text.
    virtual void PasteCellText(int ACol, int ARow, const QString& Value);
    // After cells were pasted into Rect: Origin is where the range this grid last copied or cut began when
    // the cells came from this grid ((-1, -1) otherwise), LastOp this grid's last clipboard operation. The
    // grid marks the pasted rows modified (PasteDone) and ignores the other two.
    virtual void CellsPasted(TPoint Origin, const TGridRect& Rect, TClipOperation LastOp);
    // The widest line of Text in values and its row extent, as a text drop takes them.
    void GetTextDimensions(const QString& Text, TTextDims& Dims);
    // Before a column is dragged from a list box of hidden columns: item AIndex of AList stands for the
    // real column ACol, which the next column drop on this grid shows again at the drop place (and the
    // item leaves the list).
    void OleColumnDragStart(int ACol, int AIndex, QListWidget* AList);
    TClipOperation ClipLastOp() const { return clip.FClipLastOp; }
    // A dropped CSV file or workbook: loaded by the grid's readers once they exist; until then the plain
    // exception naming the reader.
    virtual void LoadDroppedFile(const QString& FileName, TDroppedFileKind Kind);
    TClipboardPasteWideCellEvent OnClipboardBeforePasteWideCell;
    TClipboardAfterPasteWideCellEvent OnClipboardAfterPasteWideCell;
    TOleDragStopEvent OnOleDragStop;
    TOleDragOverEvent OnOleDragOver;
    TOleDragEvent OnOleDrop;
    TOleDroppedEvent OnOleDropped;
    TOleDropColEvent OnOleDropCol;
    TOleDropFileEvent OnOleDropFile;
    TOleDropURLEvent OnOleDropURL;

private:
    friend class TGridClipboard;
    friend class TGridSmartPaste;
    friend class TGridDropSource;
    friend class TGridDropTarget;
    TGridClipState clip;

public:
    // ---- end of clipboard, smart paste and drag and drop ----
    // ---- Workbooks, documents and databases (controls/grid_data: GridXlsx, GridDocument, GridDatabase) ----
    // Workbooks: .xlsx, .ods and .xls are read; .xlsx is written. The "active workbook" is the named file: its
    // active sheet, and for SaveToXLS into an existing file the row of that sheet's active cell. A file that
    // cannot be read is never replaced; a failed write raises and keeps the previous file.
    TStringList GetXLSSheets(const QString& FileName);
    void LoadFromXLS(const QString& Filename);
    void LoadFromXLSSheet(const QString& Filename, const QString& SheetName);
    void SaveToXLS(const QString& Filename, bool CreateNewSheet);
    void SaveToXLSSheet(const QString& Filename, const QString& SheetName);
    // Documents: the grid's table as .docx, or .odt when the name ends so; AppendToDoc adds it to an existing
    // document, at the bookmark where it has one.
    void SaveToDOC(const QString& Filename, bool CreateNewDocument);
    void AppendToDoc(const QString& Filename, const QString& Bookmark);
    // Databases: an SQLite file, or an Access .mdb file (through mdbtools, whose SQL is a small subset).
    void LoadFromMDBSQL(const QString& Filename, const QString& SQL);
    void LoadFromMDBTable(const QString& Filename, const QString& Table);
    // ---- end of workbooks, documents and databases ----
    friend class TGridDocument;  // the cells' resolved alignment
    friend class TGridDatabase;  // records stored past the last row while the grid grows

    // ---- Sorting (controls/grid_data/AdvGrid_sort.cpp) ------------------------------------------------
    // Every sort is stable and leaves fixed rows, footer rows and hidden rows in place. Columns are real
    // indexes, rows displayed ones. The cross-reference (SortRowXRef) maps each row's position to the place
    // it had at the last InitSortXRef; the sorts reset it when its length differs from RowCount.
    // Exchanges two rows as a sort does (whole rows, or only the sort column's cell with
    // SortSettings.SingleColumn), with the cross-reference and the row flags; Swaps + 1.
    virtual void SortSwapRows(int ARow1, int ARow2);
    // By SortSettings.Column and Direction; nothing without a sort column. Clears SortIndexes.
    virtual void QSort();
    // By SortIndexes; raises EAdvGridError "No indexes specified for indexed sort" when it is empty.
    virtual void QSortIndexed();
    // Node grids: the child rows of every expanded node of the deepest node level, group by group.
    virtual void QSortGroup();
    virtual void QSortGroupIndexed();
    // Restores the order the cross-reference remembers; the cross-reference is the identity afterwards.
    virtual void QUnSort();
    void Sort(int Column, TSortDirection Direction);
    void SortByColumn(int Col);
    // Rows Left..Right only, without the update lock, cursor or cross-reference reset.
    void QuickSort(int Col, int Left, int Right);
    void QuickSortIndexed(int Left, int Right);
    // Compares two rows on Col (then the following columns while equal); swaps them and answers true when
    // they stand against the direction of the last sort.
    bool SortLine(int Col, int ARow1, int ARow2);
    void InitSortXRef();
    int SortedRowIndex(int ARow);
    int UnSortedRowIndex(int ARow);
    QString UnSortedCells(int i, int j);
    void SetUnSortedCells(int i, int j, const QString& Value);
    int Compares() const { return sorting.FCompares; }
    int Swaps() const { return sorting.FSwaps; }
    std::uint32_t SortTime() const { return sorting.FSortTime; }
    void SetSortTime(std::uint32_t Value) { sorting.FSortTime = Value; }
    // The row that held the cursor when the running (or last) sort started, followed to where it went.
    int SortRow() const { return sorting.FSortRow; }
    TCustomCompareEvent OnCustomCompare;
    TRawCompareEvent OnRawCompare;

private:
    friend class TGridSorter;
    enum class TSortRun : std::uint8_t { Column, Indexed, Group, GroupIndexed };
    void resetStaleSortXRef();
    // Moves the rows FromRow + Order[i] to FromRow + i itself, in place of applyRowOrder.
    using TRowOrderStep = std::function<void(int FromRow, std::vector<int> Order)>;
    void runRowSort(TSortRun Kind, const TRowOrderStep& Apply = {});
    // QSort whose single order (when there are rows to order) goes to Apply instead of being applied.
    void qsortThen(const TRowOrderStep& Apply);
    // Puts the rows FromRow + Order[i] at FromRow + i with everything kept per row; the cross-reference
    // too unless MoveXRef is off.
    void applyRowOrder(int FromRow, std::vector<int> Order, bool MoveXRef = true);
    // Moves the rows' selection and modified flags (each when asked) as applyRowOrder moves rows.
    void moveRowFlags(int FromRow, const std::vector<int>& Order, bool Selection, bool Modified);
    // A sort's order: its exchanges (at most one per row) go through SortSwapRows, then the rows move once
    // as those exchanges placed them. sortSwapsOf only announces them and answers the order they make.
    void sortRowOrder(int FromRow, const std::vector<int>& Order, bool MoveXRef = true);
    std::vector<int> sortSwapsOf(int FromRow, const std::vector<int>& Order);
    void permuteSortXRef(int FromRow, const std::vector<int>& Order);
    // The row range of the group under node row ARow, or false.
    bool nodeGroupRange(int ARow, int& First, int& Last);
    // The columns that sub-group headers were made for, as their headers come.
    std::vector<int> subGroupColumns() const;

public:
    // ---- end of sorting ----

    // ---- Column and row calculations (controls/grid_data/AdvGrid_calc.cpp) ----------------------------
    // Over rows FromRow..ToRow of real column ACol (-1 for either: all data rows; rows beyond the displayed
    // ones are real rows) or columns FromCol..ToCol of displayed row ARow. Cells read as Floats; node and
    // summary rows of a grouped grid and the non-base cells of merged ranges are not counted; a counted
    // cell that is no number is skipped. Min and max start from the first counted cell (raising when it is
    // no number); averages divide by every row of the range; an empty range gives 0 everywhere.
    double ColumnSum(int ACol, int FromRow, int ToRow);
    double ColumnAvg(int ACol, int FromRow, int ToRow);
    double ColumnMin(int ACol, int FromRow, int ToRow);
    double ColumnMax(int ACol, int FromRow, int ToRow);
    // Population deviation over every row of the range; a cell that is no number raises.
    double ColumnStdDev(int ACol, int FromRow, int ToRow);
    // Different displayed texts, compared without case.
    double ColumnDistinct(int ACol, int FromRow, int ToRow);
    double ColumnCustomCalc(int ACol, int FromRow, int ToRow);
    double RowSum(int ARow, int FromCol, int ToCol);
    double RowAvg(int ARow, int FromCol, int ToCol);
    double RowMin(int ARow, int FromCol, int ToCol);
    double RowMax(int ARow, int FromCol, int ToCol);
    TColumnCalcEvent OnColumnCalc;
    TColumnCalcEvent OnGroupCalc;
    // Whether the displayed text of the column's cells is their stored text (no display hook changes it),
    // so that their values may be read from the stored texts; a descendant that changes texts says no.
    virtual bool displayTextIsStored(int ACol);

private:
    friend class TGridCalculator;
    TGridCalculator& calculator();
    TGridCalcState calcs;

public:
    // ---- Grouping (controls/grid_data/AdvGrid_group.cpp) ----------------------------------------------
    // Group: the data rows sorted on real column Colindex (with SortSettings.AutoSortForGrouping), a node
    // header row above each run of equal texts showing the value, a summary row after each group with
    // Grouping.Summary, and the column taken out; column 0 and fixed columns are not grouped; nodes made
    // before are removed first (their rows stay). UnGroup undoes it (sub-groups first): the column comes
    // back at its place with its width, header and footer texts and every row's value, hidden rows' too.
    virtual void SubGroup(int Colindex);
    virtual void SubUnGroup(int Colindex);
    virtual void Group(int Colindex);
    virtual void UnGroup();
    // The sub-grouped column (-1: none), kept apart from GroupColumn.
    int SubGroupColumn() const { return grouped.FSubGroupColumn; }
    // True while Group or UnGroup rebuild the rows.
    bool groupingRows() const { return grouped.FGrouping; }
    // Writes the calculation of each expanded group's data rows into its header row (or its summary row
    // with Grouping.Summary): 1 sum, 2 average, 3 minimum, 4 maximum, 5 row count, 6 OnGroupCalc,
    // 7 distinct texts, 8 deviation; other methods write nothing.
    void GroupCalc(int Colindex, int Method);
    // GroupCalc with 1..5 also set the floating footer's calculation of the column when it is visible.
    void GroupSum(int Colindex);
    void GroupAvg(int Colindex);
    void GroupMin(int Colindex);
    void GroupMax(int Colindex);
    void GroupCount(int Colindex);
    void GroupCustomCalc(int Colindex);
    void GroupDistinct(int Colindex);
    void GroupStdDev(int Colindex);
    // The display-text hook: with Grouping.ShowGroupCount, column 1 of a node row gets its group's row
    // count appended.
    void DoGetDisplText(int ACol, int ARow, QString& Value) override;

private:
    void colourGroupRow(int ARow, bool Header);
    void mergeGroupRow(int ARow, int FromCol, bool Header);
    void clearGroupRowLook(int ARow, int FromCol, bool Header, bool Merged);
    void groupCalcWithFooter(int Colindex, int Method, TColumnCalcType Kind);
    std::vector<int> columnOrderEntries() const;
    void setColumnOrderEntries(const std::vector<int>& Entries);
    TGridGroupState grouped;

public:
    // ---- end of calculations ----

    // Places every listed cell control over its cell once the grid has a window: hidden with a hidden row or
    // column, and a control outside the fixed cells shown on its cell while the cell is in view, hidden
    // while it is not. RebuildList first lists the controls again from the cells.
    void CellControlsUpdate(bool RebuildList);

    // ---- In-place editing (controls/grid_edit: AdvGrid_edit.cpp the dispatch, AdvGrid_validate.cpp
    // validation and cell change, AdvGrid_inplace.cpp the text and combo editors; controls/grid: AdvGrid_keys.cpp and AdvGrid_mouse.cpp the editing branches of the key and mouse
    // handlers, advance on Enter and Tab navigation) ----------------------------------------------------------
    // Column arguments are displayed unless a real column is stated; the hooks and events of the edit itself get
    // the real column, the cell-changing events the displayed one.
    //
    // Edit permission: CanEditCell asks QueryCellEditable and the fixed-cell hook for the base cell; IsEditable
    // first needs goEditing, MouseActions.RangeSelectAndEdit or the suspended-editing flag.
    bool IsEditable(int ACol, int ARow);
    bool CanEditCell(int ACol, int ARow);
    // Whether an in-place editor opens for the kind: the text kinds, the two combo kinds, the check box, the
    // spin, edit-button, unit, button and date/time kinds, the custom and rich-text kinds and the drop-down
    // kinds. edDataCheckBox (its check box is toggled in the cell) and edNone open nothing.
    static bool EditorKindOpens(TEditorType Kind);

    // ---- Spin, edit-button, unit, button and date/time editors (controls/grid_edit/AdvGrid_speceditors.cpp) ----
    // The kinds these editors serve.
    static bool SpecEditorKind(TEditorType Kind);
    // The editors, each made on first use (a hidden, disabled child of the grid).
    TGridSpin* SpinEdit();
    TGridEditBtn* EditBtn();
    TGridUnitEditBtn* UnitEditBtn();
    TGridButton* GridButton();
    // The date picker (date, up-down date and time kinds) and the date-and-time picker.
    TGridDatePicker* DateTimePicker();
    TGridDateTimePicker* DateAndTimePicker();
    // The ellipsis button of an edit-button, unit edit-button or button editor was pressed: Result is Value
    // as OnEllipsClick leaves it (given the real column of the current cell and the current row).
    virtual void DoEllipsClick(const QString& Value, QString& Result);
    // The unit edit-button editor's unit-change event: OnUnitChanged for the current cell.
    void DoUnitChanged(TObject* Sender, const QString& NewUnit);
    // Spin steps (ACol displayed, the current row): the value after the step, UpDown true for up.
    TSpinClickEvent OnSpinClick;
    TFloatSpinClickEvent OnFloatSpinClick;
    TDateTimeSpinClickEvent OnDateSpinClick;
    TDateTimeSpinClickEvent OnTimeSpinClick;
    TEllipsClickEvent OnEllipsClick;
    TUnitChangedEvent OnUnitChanged;
    TDatePickerEvent OnDatePickerCloseUp;
    TDatePickerEvent OnDatePickerDropDown;
    // Reads a cell text as the date the date picker opens with (the current date and time when it is not set).
    TCustomStrToDateEvent OnCustomStrToDate;
    // The grid an event's Sender belongs to: the grid itself, or one of its editors (the combo editor fires the
    // grid's OnKeyPress with itself as Sender); nullptr for anything else.
    static TZurIrovodUdav* GridOfSender(TObject* Sender);
    bool IsPasswordCell(int ACol, int ARow);
    // Opening and closing. ShowInplaceEdit opens the editor of the current cell's kind;
    // HideInplaceEdit closes it (the text editor writes its text back, a special editor is committed) and runs
    // the may-select step for the current cell; DoneInplaceEdit is a special editor's end by a key.
    void ShowInplaceEdit();
    void HideInplaceEdit();
    void DoneInplaceEdit(int Key, TShiftState Shift);
    // F2 on the current cell; commit and hide the special editor of the current cell.
    void ShowCellEdit();
    void HideCellEdit();
    // Focuses the grid, makes (ACol, ARow) current and opens its editor.
    void EditCell(int ACol, int ARow);
    void GotoCell(int ACol, int ARow);
    // Commits an open editor as losing the focus would: the value is validated and written into its cell, the
    // editor closed and the edit-done events follow. False when the validation refused the value: the editor
    // stays open on its cell with the refused text. True when no editor was open. The windows' OK buttons call it
    // before they read the grid.
    bool CommitInplaceEdit();
    // The edit state.
    bool EditMode() const { return editing.EditMode; }
    TEditorType EditControl() const { return editing.EditControl; }
    bool Editing() const { return editing.FEditing; }
    bool SpecialEditorOpen() const { return editing.FSpecialEditor; }
    bool LastValidation() const { return editing.FLastValidation; }
    QString OldCellText() const { return editing.FOldCellText; }
    QString NewCellText() const { return editing.FNewCellText; }
    QString CellCache() const { return editing.FCellCache; }
    // The text editor (nullptr until the first text edit), the combo editor and the special editor that is open
    // (EditCtrl: nullptr for the text editor, the check box and the date-and-time picker).
    TAdvInplaceEdit* NormalEdit() const;
    TGridCombo* EditCombo() const { return editing.EditCombo; }
    QWidget* EditCtrl() const { return editing.EditCtrl; }
    // Combo items of EditCombo.
    void ClearComboString();
    void AddComboString(const QString& S);
    void AddComboStringObject(const QString& S, TObject* AObject);
    bool RemoveComboString(const QString& S);
    int GetComboCount();
    void SetComboSelection(int Index);
    bool SetComboSelectionString(const QString& S);
    void SetComboIndex(int ACol, int ARow, int Index);
    int GetComboIndex(int ACol, int ARow);
    // The most characters the in-place editor takes in the current cell (FMaxEditLength, 0 = no limit; the
    // column grid answers per column).
    virtual int GetCellEditLimit();
    // The special editors claim Tab when goTabs is set or a validation event is assigned.
    bool EditorWantsTab();
    // Hooks (real column).
    virtual void StoreEditorText(int ACol, int ARow, const QString& Value);
    virtual void RestoreCellCache();
    virtual void DoGetEditorProp(int ACol, int ARow, TEditLink* AEditLink);
    // OnEditingDone now, OnEditCellDone (ACol real, ARow) after the editor is torn down (a queued call to the
    // grid itself: the "GridEditDone" message).
    void PostEditDone(int ACol, int ARow);
    // Remembers the cell about to be edited (FOldCol, FOldRow, the old texts and FModified).
    virtual void SaveOldCell(int ACol, int ARow);
    // Validation: true when the value is accepted; a refusal reopens the editor on the edited cell
    // with FNewCellText.
    virtual bool ValidateCell(const QString& NewValue);
    virtual bool ValidateCellWide(const QString& NewValue);
    // Fires OnRowChanging, OnColChanging and (unless FDisableChange) OnCellChanging; displayed columns.
    virtual void DoCellChanging(int NewCol, int NewRow, bool& Allow);
    // The may-select-cell step.
    bool HandleSelectCell(int ACol, int ARow);
    // The grid's edit-text query and store (displayed column).
    QString HandleGetEditText(int ACol, int ARow);
    void HandleSetEditText(int ACol, int ARow, const QString& Value);
    // Writes the current cell's edit text (its base cell).
    virtual void SetCurrentEditText(const QString& Value);
    // Hooks the text editor calls; empty in the grid.
    virtual void EditorKeyMessage(int& /*Key*/, TShiftState /*Shift*/) {}
    virtual void EditorKeyDown(int& /*Key*/, TShiftState /*Shift*/) {}
    virtual void EditorTextChanged(const QString& /*Text*/, TPoint /*CaretPoint*/, int /*CaretPos*/) {}
    // Advance on Enter and Tab navigation; displayed indexes.
    void AdvanceCell(int ACol, int ARow, bool Force, bool AutoEdit, bool Forward, bool Again, bool WasEditing);
    bool AdvanceOnTab(bool Backward);
    bool IsAtLastRow();
    void AutoAppendRow();
    int FirstNormalCol();
    int VisibleFixedRightCols();
    bool CanTabToCell(int ACol, int ARow);
    int FirstTabCol(int ARow);
    int LastTabCol(int ARow);
    // Settings of editing.
    PROPERTY(bool, AlwaysValidate, editing.FAlwaysValidate)
    PROPERTY(QString, ValidChars, editing.FValidChars)
    PROPERTY(bool, ExcelStyleDecimalSeparator, editing.FExcelStyleDecimalSeparator)
    PROPERTY(bool, MultilineCells, editing.FMultilineCells)
    PROPERTY(bool, Lookup, editing.FLookup)
    PROPERTY(bool, LookupCaseSensitive, editing.FLookupCaseSensitive)
    PROPERTY(bool, LookupHistory, editing.FLookupHistory)
    PROPERTY(bool, EditWithTags, editing.FEditWithTags)
    // Stored; an existing text editor takes it as its length limit at once (AdvGrid_dispatch.cpp).
    int MaxEditLength() const { return editing.FMaxEditLength; }
    void SetMaxEditLength(int Value);
    PROPERTY(int, MaxComboLength, editing.FMaxComboLength)
    PROPERTY(bool, Modified, editing.FModified)
    PROPERTY(bool, GridModified, editing.FGridModified)
    TSizeWhileTyping& SizeWhileTyping() { return FSizeWhileTyping; }
    // The characters edValidChars takes when ValidChars is empty.
    std::bitset<256>& ValidCharSet() { return editing.FValidCharSet; }

    TCellValidateEvent OnCellValidate;
    TCellValidateEvent OnCellValidateWide;
    TNotifyEvent OnEditingDone;
    TEditCellDoneEvent OnEditCellDone;
    TEditChangeEvent OnEditChange;
    TComboChangeEvent OnComboChange;
    TComboObjectChangeEvent OnComboObjectChange;
    TGetEditorPropEvent OnGetEditorProp;
    TRowChangingEvent OnRowChanging;
    TColChangingEvent OnColChanging;
    TCellChangingEvent OnCellChanging;
    TRowChangedEvent OnRowChanged;
    TCanClickCellEvent OnCanClickCell;
    TClickCellEvent OnClickCell;
    TClickCellEvent OnDblClickCell;
    TClipboardEvent OnClipboardCopy;
    TClipboardEvent OnClipboardCut;
    TClipboardEvent OnClipboardPaste;
    TClipboardPasteCellEvent OnClipboardBeforePasteCell;
    TClipboardAfterPasteCellEvent OnClipboardAfterPasteCell;
    TEndRowSizeEvent OnEndRowSize;
    TAutoAddRowEvent OnAutoAddRow;
    TAutoAdvanceEvent OnAutoAdvance;
    // ---- Drop-down editors (controls/grid_edit/GridDropDowns.cpp) ----------------------------------------
    // Each accessor creates its editor on first use (a hidden child of the grid in the grid's style and
    // tones) and keeps it until the grid goes; nullptr when a descendant made another editor for the kind.
    TGridTrackbarDropDown* TrackbarDropDown();
    TGridMemoDropDown* MemoDropDown();
    TGridCalculatorDropDown* CalculatorDropDown();
    TGridTimepickerDropDown* TimePickerDropDown();
    TGridDetailPickerDropDown* DetailPickerDropDown();
    TGridImageDropDown* ImagePickerDropDown();
    TGridGridDropDown* GridDropDown();
    TGridColorDropDown* ColorPickerDropDown();
    TGridAdvGridDropDown* AdvGridDropDown();
    // The kinds edited with a drop-down editor of the kind table.
    static bool IsDropDownEditorKind(TEditorType Kind);
    // The header and footer button clicks of a shown drop-down editor, and the memo editor's change: its
    // lines, each ended by a line break, go into the current cell at once.
    void DoDropDownHeaderButtonClick(TObject* Sender, int ButtonIndex);
    void DoDropDownFooterButtonClick(TObject* Sender, int ButtonIndex);
    void MemoDropDownChange(TObject* Sender);
    // The image picker editor's selection changed: OnImageSelect.
    virtual void DoImageSelect();
    // The colour picker editor's selection changed: OnColorSelect.
    virtual void DoColorSelect();
    // The image index of a ctImageList graphic (-1 for another cell), and setting it (RC real).
    int cellImageIndex(int RC, int ARow);
    void setCellImageIndex(int RC, int ARow, int Index);
    // The fill colour of a ctShape graphic (0x1FFFFFFF for another cell), and setting it (RC real).
    TColor cellShapeColor(int RC, int ARow);
    void setCellShapeColor(int RC, int ARow, TColor Value);
    TDropDownButtonClickEvent OnDropDownHeaderButtonClick;
    TDropDownButtonClickEvent OnDropDownFooterButtonClick;
    TImageSelectedEvent OnImageSelected;
    TImageSelectEvent OnImageSelect;
    TColorSelectedEvent OnColorSelected;
    TColorSelectEvent OnColorSelect;

protected:
    // Makes the editor of a drop-down kind at its first use: the kind table's wrapper. A descendant may give
    // its own member of the family (a TGridDropDown over the kind's control) for a kind.
    virtual TAdvCustomDropDown* createDropDownEditor(TEditorType Kind);

public:
    // ---- Steps the column grid answers per column (controls/grid_edit/AdvGrid_columnsteps.cpp) ----------
    // The cell text with OnGetFloatFormat's float format applied (only to a number text); without the
    // event, the text as it is (AdvGrid_dispatch.cpp).
    virtual QString GetFormattedCell(int ACol, int ARow);
    TFloatFormatEvent OnGetFloatFormat;
    // A column width about to be set by sizing (by automatic sizing: the Auto step): OnUpdateColumnSize
    // may change it.
    virtual void DoUpdateColumnSize(int ACol, int& Width);
    virtual void DoUpdateAutoColumnSize(int ACol, int& Width);
    TUpdateColumnSizeEvent OnUpdateColumnSize;
    // The column grid keeps the filter drop-down's column and list in step with its items.
    friend class TAdvColumnGrid;
    // ---- end of the column grid's steps ----
    // ---- Automatic sizing and numbering (controls/grid/AdvGrid_autosize.cpp) -----------------------------
    // Displayed columns; a hidden column has no displayed index and is never fitted. FitColumnWidth gives the
    // column the width of its widest cell (text in the cell's font, its graphic, an always-visible combo
    // button, the filter button of the filter row, the sort glyph) plus the text offsets and grid lines, over
    // the rows ColumnSize.Rows chooses; cells merged across columns do not count. With GrowOnly it never
    // narrows the column. OnUpdateColumnSize may change the width, then MinColWidth / MaxColWidth bound it.
    // AutoSizeCol fits with SizeGrowOnly and then adds Padding within the same bounds. Rich-text cells are
    // measured by the rich-text layout. Texts are measured once per font (cached by text and font).
    void AutoSizeCol(int ACol, int Padding);
    void FitColumnWidth(int ACol, bool GrowOnly);
    // Every column, or the normal ones (FixedCols .. ColCount - FixedRightCols - 1).
    void AutoSizeColumns(bool DoFixedCols, int Padding);
    // Rows: the tallest cell (text wrapped within the cell when WordWrap, graphic, check boxes at least
    // DefaultRowHeight) plus offsets and grid lines, bounded by MinRowHeight / MaxRowHeight.
    void AutoSizeRow(int ARow, int Padding);
    void AutoSizeRows(bool DoFixedRows, int Padding);
    void FitRowHeight(int ARow, bool GrowOnly, int Padding);
    // Lines x (h + h / 8) + Extra, h the height of "gh" in the canvas font.
    void SetRowHeightForLines(int ARow, int Lines, int Extra);
    // Columns and rows grow to their cells' sizes plus the paddings (rows only grow).
    void AutoSizeCells(bool DoFixedCells, int PaddingX, int PaddingY);
    // Stretches or shrinks the columns in proportion so that they fill the control's width.
    void AutoFitColumns(bool DoFixedCells);
    void SizeToCols();
    void SizeToRows();
    void SizeToCells();
    // Writes 1, 2, 3 ... (plus AutoNumberOffset, from AutoNumberStart on) down a column or along a row.
    void AutoNumberCol(int ACol);
    void AutoNumberRow(int ARow);
    PROPERTY(int, AutoNumberStart, autoSize.FAutoNumberStart)
    PROPERTY(int, AutoNumberOffset, autoSize.FAutoNumberOffset)
    PROPERTY(TSortDirection, AutoNumberDirection, autoSize.FAutoNumberDirection)
    int GetTotalXOffset() const;
    int GetTotalYOffset() const;
    // In characters: the longest line of the texts the exporters write for the column (0 without rows).
    int MaxColumnTextLength(int ACol);
    // The largest line count of the row's cells (1 without Multilinecells or columns).
    int MaxLinesInRow(int ARow);
    // Moves Rect.Left / Rect.Top to where text turned by Angle degrees starts (HAlign left 0 / right 1 /
    // centre 2, VAlign top 0 / centre 1 / bottom 2); D, C, B, A are the projections of the text's extent.
    static void RotatedTextRect(TRect& Rect, int HAlign, int VAlign, int Angle, int D, int C, int B, int A);
    // Shrinks Rect by 2 and moves its top-left to where Text turned by Angle degrees starts, measured in
    // Canvas's font: the cell painter's start of a rotated cell's text.
    void PlaceRotatedText(TCanvas& Canvas, TRect& Rect, int Angle, const QString& Text, int HAlign, int VAlign);
    // The form was scaled by M / D: the fixed and active-cell fonts scale with it.
    virtual void HandleScaleChange(int M, int D);
    // Texts measured so far, by font (for the sizing steps and their tests).
    TTextWidthCache& TextWidthCache() { return autoSize.FWidths; }

private:
    int measuredLineWidth(const TFont& Font, const QString& Text);
    TGridAutoSizeState autoSize;

public:
    // ---- end of automatic sizing and numbering ----

    // ---- Dispatch steps, change notification, focus, cursor and tooltip (controls/grid/AdvGrid_dispatch.cpp) ----
    // Change notifiers: listed once each, in registration order, not owned.
    void RegisterNotifier(TGridChangeNotifier* Item);
    void UnRegisterNotifier(TGridChangeNotifier* Item);
    int NotifierCount() const;
    // Format applied to the cell's integer value when it contains "d", else to its float value; the
    // stored text when reading the value or formatting fails.
    QString formatCellNumber(int ACol, int ARow, const QString& Fmt, const QString& Stored);
    // The text every exporter writes: formatted (SaveVirtCells) or stored, a check box's empty text as its
    // check text, HTML without its tags unless SaveWithHTML; OnSaveCell has the last word.
    virtual void GetSaveCellText(int ACol, int ARow, QString& Value);
    // The stored text; a descendant puts formula results here.
    virtual void GetCalculatedCell(int ACol, int ARow, QString& Value);
    // OnLoadCell, then the value is stored (every importer).
    virtual void DoLoadCell(int ACol, int ARow, const QString& Value);
    // Insert and delete keys: a row inserted at ARow; ARow deleted, or only cleared when it is the last
    // data row and FixedRowAlways is off; OnAutoDeleteRow follows.
    virtual void DoAutoInsertRow(int ARow);
    virtual void DoAutoDeleteRow(int ARow);
    virtual void DoSelectionChanged(int ALeft, int ATop, int ARight, int ABottom);
    virtual void DoFixedEdit(int ACol, int ARow, TEditorType& AEditor, TStringList* Values);
    // The inherited click; the entered flag cleared; the current cell remembered for editing.
    virtual void Click();
    // The cursor for client point (X, Y); shown on the grid and remembered (LastCursor).
    void WMSetCursor(int X, int Y) override;
    int LastCursor() const { return dispatch.FLastCursor; }
    // The date picker's change: OnDateTimeChange with the date, or 0 when year, month or day is 0.
    void DateTimeChangeNotify(int Year, int Month, int Day, double TimeOfDay);
    // The balloon tooltip of a displayed cell; false when balloons are off or no cell is there.
    bool GetBalloonTip(int ACol, int ARow, TBalloonTip& Tip);
    QString TooltipText() const { return dispatch.FTooltipText; }
    TPoint LastBalloonCell() const { return dispatch.FLastBalloonCell; }
    TBalloonSettings& Balloon() { return dispatch.FBalloon; }
    // The grid causes the focus change itself (its set-focus step then does nothing).
    void SetSelfFocus(bool Value) { dispatch.FSelfFocus = Value; }
    void SetCellSelectorMode(bool Value) { dispatch.FCellSelector = Value; }
    void SetFixedSizing(bool Col, bool Row)
    {
        dispatch.FFixedColSizing = Col;
        dispatch.FFixedRowSizing = Row;
    }
    void SetMouseSelectMode(TMouseSelectMode Value) { selection.FMouseSelectMode = Value; }
    void SetCtrlHoverCell(TPoint Value) { dispatch.FCtrlHoverCell = Value; }
    TPoint CtrlHoverCell() const { return dispatch.FCtrlHoverCell; }
    bool Entered() const { return editing.FEntered; }
    void SetEntered(bool Value) { editing.FEntered = Value; }
    void SetBlockFocus(bool Value) { editing.FBlockFocus = Value; }
    void SetBlockKill(bool Value) { editing.FBlockKill = Value; }
    int OldCol() const { return editing.FOldCol; }
    int OldRow() const { return editing.FOldRow; }
    QString OldCellTextWide() const { return editing.FOldCellTextWide; }
    bool OldModified() const { return editing.FOldModifiedValue; }
    TCellSaveLoadEvent OnSaveCell;
    TCellSaveLoadEvent OnLoadCell;
    TAutoDeleteRowEvent OnAutoDeleteRow;
    TSelectionChangedEvent OnSelectionChanged;
    TFixedEditEvent OnFixedEdit;
    TDateTimeChangeEvent OnDateTimeChange;
    TGridBalloonEvent OnCellBalloon;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

private:
    // The steps after the inherited focus handling (Qt's focus events run them).
    void killFocusSteps();
    void setFocusSteps();
    void repaintMergedCurrentCell();
    // Without DisjunctCellSelect the selected-cell list is Selection's cells (the current cell for one cell).
    void syncSelectedCells();
    void showCursor(int Cursor);
    static Qt::CursorShape cursorShapeOf(int Cursor);
    TGridDispatchState dispatch;
    // Cell hints and balloons (AdvGrid_hints.cpp).
    TGridHintState hints;
    void wireHintTimers();
    void showBalloonAt(int X, int Y);

public:
    // ---- end of dispatch steps ----

    // ---- Rich-text cells (controls/grid/AdvGrid_richtext.cpp) ------------------------------------------
    // The hidden rich edit that reads, measures and paints RTF cells; made on first use.
    TAdvRichEdit& RichEdit();
    // Loads the text of cell (Col real, Row) into RichEditor as RTF; an empty cell clears it.
    void CellToRich(int Col, int Row, TAdvRichEdit& RichEditor);
    // The document of RichEditor as RTF, one character per byte (empty while the grid is being destroyed), and
    // that text stored into cell (Col real, Row).
    QString RichToString(TAdvRichEdit& RichEditor);
    void RichToCell(int Col, int Row, TAdvRichEdit& RichEditor);
    // Draws the RTF cell (ACol real, ARow) into Rect on Canvas, inset by XYOffset.X on all four sides and
    // wrapped at its width, in the canvas font where the text names none. A selected cell's text takes
    // SelectionTextColor unless SelectionRTFKeep. Nothing at design time.
    void PaintCellRichText(int ACol, int ARow, TRect Rect, TCanvas& Canvas);
    // The size the RTF cell (ACol real, ARow) needs in its measuring font: wrapped at WrapWidth, or as wide
    // as its longest line when WrapWidth <= 0; 4 pixels are added to the height. (0, 0) at design time.
    TSize GetCellRichTextSize(int ACol, int ARow, int WrapWidth);
    // Saved RTF cells keep their RTF (without CR and LF) instead of becoming plain text.
    PROPERTY_STORED(bool, SaveWithRTF, richText.FSaveWithRTF, setAndRepaint)
    // Selected RTF cells keep their own colours.
    PROPERTY_STORED(bool, SelectionRTFKeep, richText.FSelectionRTFKeep, setAndRepaint)

private:
    // The plain text of Rtf as the hidden rich edit reads it.
    QString richPlainText(const QString& Rtf);
    // Whether the RTF painter draws the cell (real column) in the selection's text colour.
    bool richCellSelected(int ACol, int ARow);
    TGridRichTextState richText;

public:
    // ---- end of rich-text cells ----

public:
    // ---- Keyboard, Tab navigation, update locking, grid timer and control messages
    // (controls/grid/AdvGrid_keys.cpp, AdvGrid_tab.cpp, AdvGrid_update.cpp) ---------------------------------
    // StartUpdate .. ResetUpdate wraps one programmatic scroll that must not repaint: it counts without
    // switching painting off; ResetUpdate clears the whole count and leaves painting as it is.
    void StartUpdate();
    void ResetUpdate();
    // Read: an update section is open. True opens one (BeginUpdate), False closes one (EndUpdate).
    bool LockUpdate() const { return lifecycle.FUpdateCount != 0; }
    void SetLockUpdate(bool Value);
    // The fixed-cell hover highlight: ResetFixedCellHighlight drops it (and the fixed sizing flags);
    // IsHoverFixedCell tells whether a fixed cell takes part in it under HoverFixedCells.
    void ResetFixedCellHighlight();
    bool IsHoverFixedCell(int ACol, int ARow);
    // The mouse is over a draggable fixed column edge (SizeFixed) or fixed row edge (SizeFixedR); the hover
    // reset on leaving is suppressed (NoMouseLeave). Kept by the mouse steps, cleared with the highlight.
    PROPERTY(bool, SizeFixed, keys.FSizeFixed)
    PROPERTY(bool, SizeFixedR, keys.FSizeFixedR)
    PROPERTY(bool, NoMouseLeave, keys.FNoMouseLeave)
    // Blinking HTML text ("<BLINK>") is animated by the grid timer.
    PROPERTY(bool, EnableBlink, keys.FEnableBlink)
    int TimerTicks() const { return keys.FTimerTicks; }
    // A timer message: the grid timer's tick counts, drops the lookup typing after a pause, lets the current
    // cell follow the mouse (Hovering) and flips the blink phase, repainting the blinking cells in view; any
    // other timer goes to the string grid.
    virtual void HandleWMTimer(int TimerID);
    int gridTimerId() const { return lifecycle.FGridTimerID; }
    // Hovering: the current cell follows the normal cell under the screen point, when this grid is the
    // window there.
    void hoverFollow(QPoint GlobalPos);
    // Column widths as they are now, against the current client width: with ColumnSize.SynchWithGrid the
    // size step scales them to every new width.
    void InitOrigColSizes();
    int OrigColSizesWidth() const { return dims.FOldSize; }
    // The size step for a new client width W: the search panel, column scaling, the stretch column, then
    // (unless the stretch column took the width) the grid's own resize steps.
    void HandleWMSize(int W);
    // The control messages: enabled, colour and cursor changes.
    void HandleCMEnabledChanged();
    void HandleCMColorChanged();
    void HandleCMCursorChanged();

protected:
    // The paint message: nothing is painted while an update section is open; the proportional scroll bars
    // are brought up to date, then the string grid paints.
    virtual void HandleWMPaint(QPaintEvent* Message);
    // The background erase before painting: nothing is erased (painting covers every pixel); answers 0.
    virtual int HandleWMEraseBkgnd();
    // A font change, after the string grid has taken it.
    virtual void HandleCMFontChanged();
    // The hint request: the cell hint for the point under the cursor.
    virtual void HandleCMHintShow(QString& HintStr, THintInfo& HintInfo);
    void paintEvent(QPaintEvent* e) override;

public:
    // Whether the cell drawing and selection must ask for cell borders: OnGetCellBorder is assigned.
    bool HasCellBorderHook() override;
    // Set by the mouse-move step while it changes the cursor together with the mouse select mode; any other
    // cursor change puts the select mode back to msNormal.
    PROPERTY(bool, Invokedchange, keys.Invokedchange)

    // Steps the keys call into features of their own (clipboard exchange; the filter's are with filtering).
    virtual void CopySelectionToClipboard();
    virtual void CutSelectionToClipboard();
    virtual void PasteSelectionFromClipboard();
    // The Insert key's new row (the index it was inserted at) and the Delete key's permission (the
    // displayed row about to go).
    TAutoInsertRowEvent OnAutoInsertRow;
    TCanDeleteRowEvent OnCanDeleteRow;

protected:
    TGridKeyState keys;

private:
    // Steps of the key-down handler (Key the key code, K the shift state at entry); true when the key ends
    // there.
    bool keyScrollOnly(int Key);
    bool keyHomeEnd(int& Key, Qt::KeyboardModifiers Shift, int L0, int R0, bool& PassOn);
    void keySkipFixedCells(int& Key, Qt::KeyboardModifiers Shift);
    bool keyClipboard(int Key, Qt::KeyboardModifiers Shift);
    bool keyInsertRow();
    bool keyDeleteRow();
    void keySelectAll();
    void fireKeyDownCopy(int Key, Qt::KeyboardModifiers Shift);
    // Tab navigation: one step (true when it must run again forward), the move itself (accepted without
    // asking the cell-changing events again) and handing the Tab on to the parent.
    bool tabStep(bool Backward, bool& Result);
    bool tabEditing();
    void tabMoveTo(int ACol, int ARow);
    void tabHandOn(bool& Result);

public:
    // ---- end of keyboard, Tab, update locking, timer and control messages ----

    // ---- Mouse press, release, double click and right button (controls/grid/AdvGrid_mouse.cpp the press,
    // AdvGrid_mouseup.cpp the release and header sorting, AdvGrid_mouseclicks.cpp the double click, right
    // button and fixed-cell editors, AdvGrid_mouseareas.cpp the hit areas and the move step) -------------------
    // Positions are client pixels; columns displayed unless a name says real.
public:
    using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
    using TNodeAllowEvent = std::function<void(TObject* Sender, int ARow, int ARowReal, bool& Allow)>;
    using TNodeEvent = std::function<void(TObject* Sender, int ARow, int ARowReal)>;
    using TControlClickEvent = std::function<void(TObject* Sender, int ARow, int ACol, const QString& CtrlID,
                                                  const QString& CtrlType, const QString& CtrlVal)>;
    using TRatingChangeEvent = std::function<void(TObject* Sender, int ACol, int ARow, double& Value, bool& Allow)>;
    using TSelectionResizeEvent =
        std::function<void(TObject* Sender, const TGridRect& OrigSelection, const TGridRect& NewSelection)>;

    // The message handlers; each tries its cases in a fixed order and a case that takes the input ends it.
    void HandleWMLButtonDown(TShiftState Shift, int X, int Y);
    void HandleWMLButtonUp(TShiftState Shift, int X, int Y);
    void HandleWMLButtonDblClk(TShiftState Shift, int X, int Y);
    void HandleWMRButtonDown(TShiftState Shift, int X, int Y);
    void HandleWMRButtonUp(TShiftState Shift, int X, int Y);
    // Selects the item of the radio group in (ACol real, ARow) under (DX, DY) from the cell's top-left corner.
    void RadioGroupClick(int ACol, int ARow, int DX, int DY);
    // Asked with the whole-grid rectangle before a press on the top-left corner selects every cell.
    virtual void MouseDownHook(TGridRect& /*Rect*/) {}
    // Opens the one-line or combo editor of a fixed cell (displayed column and row).
    void FixedCellEdit(int ACol, int ARow);
    // The editor FixedCellEdit opened while it is open (nullptr otherwise), and its cell.
    QWidget* FixedCellEditor() const;
    TPoint FixedCellEditing() const { return TPoint{press.FFixedColEdit, press.FFixedRowEdit}; }

    // Hit areas of clickable graphics (ACol real, ARow displayed; rectangles in client pixels, empty when the
    // cell has no such graphic or is out of view).
    bool HasButton(int ACol, int ARow);
    bool HasExpand(int ACol, int ARow);
    bool HasRating(int ACol, int ARow);
    TRect GetCellButtonRect(int ACol, int ARow);
    TRect GetExpandButtonRect(int ACol, int ARow);
    // Draws the cell button of displayed (ACol, ARow) pressed or raised; a fixed cell drawn as a button
    // repaints.
    void PushButton(int ACol, int ARow, bool Down);
    // Flips the expand graphic of displayed (ACol, ARow); answers the new state (true: expanded).
    bool ToggleExpand(int ACol, int ARow);
    // Whether X lies on the node glyph of node row ARow (anywhere in a node row without
    // MouseActions.PreciseNodeClick; never in other rows).
    bool IsOnNodeGlyph(int ARow, int X);
    // Fires OnRatingChange; true allows the new value.
    virtual bool DoRatingChange(int ACol, int ARow, double& Value);
    // Expands or contracts one node (real row; anything but a contracted or expanded node is left alone) or
    // every node (ContractAll hides the top nodes' rows as one filter level). Row nodes: AdvGrid_nodes.cpp.
    virtual void ExpandNode(int ARow);
    virtual void ContractNode(int ARow);
    virtual void ExpandAll();
    virtual void ContractAll();
    // Whether a link may go to the shell: http, https, ftp and mailto only. Anything else (file, a program's
    // own scheme, no scheme) could start a program from a cell text that came from a file.
    static bool LinkOpenAllowed(const QString& Anchor);
    // A press on a form control of an HTML cell that may be edited: opens the control's in-place editor
    // (EditFormControl).
    // Text is the cell text, R the control's rectangle in client pixels.
    virtual void HandleFormControlClick(const QString& Text, const QString& CtrlType, const QString& CtrlVal,
                                        const QString& CtrlID, const TRect& R, int ACol, int ARow, int RCol);
    // What the press, release and move steps keep (read-only view for descendants and tests).
    const TGridPressState& PressState() const { return press; }
    // The move step's view of the pointer: sizing zones of fixed columns and rows.
    void SetSizeFixed(bool Col, bool Row)
    {
        keys.FSizeFixed = Col;
        keys.FSizeFixedR = Row;
    }
    // A right click opens the editor of a cell holding a link (with URLShow).
    PROPERTY(bool, URLEdit, press.FURLEdit)
    // The popup menu a right click opens on release (not owned); decides how row flags follow the click.
    QPointer<QWidget> PopupMenu;

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TClickCellEvent OnRightClickCell;
    TAnchorClickEvent OnAnchorClick;
    TControlClickEvent OnControlClick;
    TCanSortEvent OnCanSort;
    TColumnSizeEvent OnColumnSize;
    TSelectionResizeEvent OnSelectionResize;
    TSelectionResizeEvent OnSelectionResized;
    TCheckBoxClickEvent OnCheckBoxMouseUp;
    TRadioClickEvent OnRadioMouseUp;
    TNodeAllowEvent OnBeforeExpandNode;
    TNodeAllowEvent OnBeforeContractNode;
    TNodeEvent OnExpandNode;
    TNodeEvent OnContractNode;
    TRatingChangeEvent OnRatingChange;

protected:
    void MouseUp(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void MouseMove(Qt::KeyboardModifiers Shift, int X, int Y) override;

public:
    // ---- mouse move: hover, drag selection, drag start and link hover ----
    // The grid's step for every mouse move, with or without a button held (X, Y in client pixels).
    virtual void HandleMouseMove(TShiftState Shift, int X, int Y);
    TPoint HoverButton() const { return mouseMove.FHoverButton; }
    TPoint HoverCell() const { return mouseMove.FHoverCell; }
    int Hoverlink() const { return mouseMove.FHoverlink; }
    QString Anchor() const { return mouseMove.FAnchor; }
    TOleDragEvent OnOleDrag;
    TOleDragStartEvent OnOleDragStart;
    TAnchorEvent OnAnchorEnter;
    TAnchorEvent OnAnchorExit;
    using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
    TMouseMoveEvent OnMouseMove;

protected:
    // The move step's report of each mouse move (fires OnMouseMove).
    virtual void DoMouseMove(TShiftState Shift, int X, int Y);
    // Runs the system drag of the selected cells once a drag has been allowed.
    virtual void StartCellDrag(int ARow, int ACol);

private:
    // The drag of a column by its header (GridDragDrop.cpp).
    void startColumnDrag(int ACol);
    // The picture of the dragged cells (ACol: the real column under the press), shown beside the cursor.
    void showDragPicture(int ACol);
    // Clears or removes what a move drag took away.
    void finishOleMove();

protected:

public:
    // The cursor shown for a cursor number: the grid's own selection cursors come from its resources.
    static QCursor gridCursor(int Cursor);

private:
    // Hit-tests the HTML text of a displayed cell (real column RC) at (X, Y); true when a form control is hit.
    bool linkHitTest(const QString& Text, int ACol, int ARow, int RC, int X, int Y, THTMLPaintResult& Hit);
    // The point lies on a sizing edge the class library's column or row sizing would take.
    bool onSizingEdge(int ACol, int ARow, int X, int Y);
    void moveHover(int ACol, int ARow, int X, int Y);
    void moveDragSelect(int ACol, int ARow, int Y);
    void moveDragStart(int ACol, int ARow, int X, int Y, bool OnResize);
    bool moveLinkHover(int ACol, int ARow, int X, int Y);
    TGridMouseMoveState mouseMove;

protected:
    // ---- end of mouse move ----

private:
    // The class library's own press and release, then the grid's mouse-down (-up) step with its event.
    void inheritedLButtonDown(TShiftState Shift, int X, int Y);
    void inheritedLButtonUp(TShiftState Shift, int X, int Y);
    void fireMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    // The click step: the inherited click, then OnClick.
    void clickStep();
    // Press branches that end the press when they answer true.
    bool pressOnResizeHandle(int X, int Y, bool Selecting);
    bool pressOnFixedEdge(int ACol, int ARow, int X, int Y);
    bool pressOnLink(int ACol, int ARow, int RC, int OrigCol, int OrigRow, int X, int Y);
    void pressOnHeader(int ACol, int ARow, TShiftState Shift, const TGridRect& OldSel);
    void headerSort(int RC, TShiftState Shift);
    void followLink(int ACol, int ARow, const QString& Anchor);
    // The selection resize handle's square (client pixels), empty when the grid shows none.
    TRect resizeHandleRect();
    // The fixed column (row) whose right (bottom) edge lies within 2 pixels of X (Y), else -1.
    int fixedColEdgeAt(int X);
    int fixedRowEdgeAt(int Y);
    bool nodeContracted(int ARow);
    int nodeRowCount();
    bool stopFixedEdit();
    TGridPressState press;

public:
    // ---- end of mouse press, release, double click and right button ----

    // ---- Sizing columns and rows by dragging their edges (controls/grid/AdvGrid_sizing.cpp) -------------
    // The class library grid sizes the columns and rows (goColSizing, goRowSizing); the grid adds the veto at
    // the press (OnColumnSize, OnRowSize), the live events and the hint while an edge moves, the release
    // beyond the border that keeps the size, and the end of a user sizing in HandleColWidthsChange /
    // HandleRowHeightsChange. Fixed columns and rows sized through MouseActions.SizeFixedCol / SizeFixedRow
    // report the same live events and hint.
public:
    // The sizing a press at (X, Y) starts: the class library's computation, then OnColumnSize (OnRowSize)
    // for the column (row) it would size; a refusal makes it gsNormal (the press then acts as any press) and
    // clears the pointer's fixed sizing zones. The cursor step asks it too, so a refused edge shows no split
    // cursor.
    void HandleSizingState(int X, int Y, Grids::TGridState& State, int& Index, int& SizingPos, int& SizingOfs);
    // Design time or on: "cw=<b>N</b>" / "rh=<b>N</b>" in the HTML hint window at the sized cell while an
    // edge is dragged, N the size OnColumnSizing / OnRowSizing report.
    PROPERTY(bool, HintShowSizing, sizing.FHintShowSizing)
    THTMLHintWindow* SizingHintWindow() const { return sizing.FScrollHintWnd.data(); }
    void HideSizingHint();
    TColumnSizingEvent OnColumnSizing;
    TRowSizingEvent OnRowSizing;
    TRowSizeEvent OnRowSize;

protected:
    void CalcSizingState(int X, int Y, Grids::TGridState& State, int& Index, int& SizingPos,
                         int& SizingOfs) override;
    void SizingCancelled() override;

private:
    // Press: the sizing bookkeeping starts afresh; after the class library's press, the sized column or row
    // becomes Colclicked (Rowclicked) with its size and the press's distance to its edge.
    void sizingPressStarts();
    void sizingBegan(int X, int Y);
    // Move: ColSized / Rowsized, OnColumnSizing / OnRowSizing and the hint.
    void moveSizingFeedback(int X, int Y);
    // Release: whether the press sized (the mark is cleared), and whether it lies beyond the far border.
    bool sizingPressEnds();
    bool sizingReleasedBeyond(int X, int Y) const;
    void showSizingHint(bool Rows, int Size, int ACol, int ARow);
    TGridSizingState sizing;

public:
    // ---- end of sizing columns and rows ----

    // ---- Key and button rules layered on the base steps (controls/grid/AdvGrid_input.cpp) ---------------
public:
    using TMouseWheelUpDownEvent =
        std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
    using TFixedDropDownClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, QPointer<QWidget>& AMenu,
                                                        bool& KeepFixedCellHighlighted)>;
    // Runs the may-select step (HandleSelectCell) for the current cell; its answer is not used.
    void Select();
    // A left click 2 pixels inside the cell's top-left corner through the base press and release only:
    // OnMouseDown and OnMouseUp stay silent and none of the grid's own press rules run.
    void SimulateCellClick(int ACol, int ARow);
    // The current cell as it was when the last key went down.
    TPoint LastKeyCell() const { return input.FLastKeyCell; }
    // True only while the base press step runs inside the grid's press step.
    bool EditStart() const { return input.FEditStart; }
    // The menu a press on a fixed cell's drop-down button shows (not owned); its position is set, then shown.
    QPointer<QWidget> FixedDropDownMenu;
    TFixedDropDownClickEvent OnFixedDropDownClick;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;

protected:
    // The key-down step: the base movement, then row moves by Ctrl+Up/Down, wrapping at the edges, skipping
    // disabled rows and the synchronised grid.
    void KeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    // The key-up step: the search text, AlwaysEdit, the selection report and the disjunct cell keys.
    void KeyUp(int& Key, Qt::KeyboardModifiers Shift) override;
    // The press and release steps around the base grid's (each base step fires OnMouseDown / OnMouseUp).
    void HandleMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void HandleMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // One wheel notch: the base step moves the current row unless WheelAction is waScroll or the wheel is off.
    bool DoMouseWheelDown(Qt::KeyboardModifiers Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(Qt::KeyboardModifiers Shift, TPoint MousePos) override;

private:
    bool handleWheel(bool Down, TShiftState Shift, TPoint MousePos);
    void followSyncGrid();
    // Whether the select-cell step refuses ARow as disabled.
    bool refusesDisabledRow(int ARow);
    void keyUpDisjunct(int Key, TShiftState Shift, const TGridRect& S0);
    // Whether a release selects disjunct cells; false when OnSelectCell refused the cell (the release ends).
    bool releaseDisjunct(TShiftState Shift, int ACol, int ARow);
    bool pressOnFixedDropDown(int ACol, int ARow, int X, int Y);
    bool pressFixedCellEdit(TMouseButton Button, int ACol, int ARow, int X, int Y);
    bool pressRangeSelectAndEdit(TMouseButton Button, TShiftState Shift, int ACol, int ARow, int X, int Y);
    // The built-in editors' buttons in the colour tones.
    void takeEditorTones(SpeedButtonColours& Buttons);
    TGridInputState input;

public:
    // ---- end of key and button rules ----

    // ---- Mouse leave, the fixed drop-down menu and the in-cell scroll bar under the mouse
    // (controls/grid/AdvGrid_mouseleave.cpp, controls/grid_edit/AdvGrid_cellscrollmouse.cpp) ----------------
public:
    // The mouse left the grid: selection mode and sizing zones reset, the hover of fixed cells (unless
    // NoMouseLeave), rows, cell buttons and links dropped, an anchor exited, the hint cancelled and the
    // in-cell scroll bar hidden.
    virtual void HandleMouseLeave();
    // Fires OnScrollCell for the cell under the in-cell scroll bar with the bar's position and range.
    virtual void DoScrollCell();
    // The displayed cell the in-cell scroll bar stands over ((-1, -1) none) and the bar (nullptr at design
    // time). The bar moves the cell's scroll position by 10 a line and 100 a page.
    TPoint ScrollBarCell() const { return TPoint{mouseLeave.FScrollCol, mouseLeave.FScrollRow}; }
    QScrollBar* CellScrollBar() const { return FScrollBar.get(); }
    // (Sender, displayed column, row, position, 0, the cell's range)
    TScrollCellEvent OnScrollCell;

protected:
    void MouseLeave() override;

private:
    // Shows the fixed drop-down menu under the cell R of (ACol, ARow) and waits until it closes; with Keep
    // the cell stays highlighted afterwards.
    void popupFixedDropDown(QWidget* Menu, int ACol, int ARow, const TRect& R, bool Keep);
    // The move step's part for the in-cell scroll bar: shown over a scroll-bar cell, hidden elsewhere.
    void moveCellScrollBar(int ACol, int ARow);
    void hideCellScrollBar();
    // The bar shown over the cell whose base cell is Base follows what code set for that cell.
    void syncCellScrollBar(const QPoint& Base);
    void cellScrollBarAction(int Action);
    void cellScrollBarMoved(int Value);
    TGridMouseLeaveState mouseLeave;

public:
    // ---- end of mouse leave, fixed drop-down menu and in-cell scroll bar ----

protected:
    // Qt plumbing: the window-creation step runs when the grid is first shown, Resize on every resize.
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // The owner form's resize: size with the form, then fit the stretch column again.
    void HandleFormResize(TObject* Sender);
    // The string grid's editor steps, answered by the grid's editing code: the factory makes a
    // TAdvInplaceEdit, the can-show query is HandleCanEditShow, the edit text goes through HandleGetEditText
    // and HandleSetEditText, the may-select step is HandleSelectCell.
    TInplaceEdit* CreateEditor() override;
    virtual TInplaceEdit* HandleCreateEditor();
    bool CanEditShow() override;
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& Value) override;
    QString GetEditMask(int ACol, int ARow) override;
    int GetEditLimit() override;
    bool SelectCell(int ACol, int ARow) override;
    void HintShow(QString& HintStr, THintInfo& HintInfo) override;
    // The key-down message, the character message and the key-press step (AdvGrid_keys.cpp), whose editing
    // branches start, advance and cancel edits; the mouse handlers HandleWMLButtonDown and
    // HandleWMLButtonDblClk have editing branches too. Losing the focus commits an open special editor.
    // The window's key messages reach the Handle steps, which descendants override.
    virtual void HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    virtual void HandleWMChar(QChar& Key, Qt::KeyboardModifiers Shift, bool Keypad);
    virtual void HandleWMKeyUp(int& Key, Qt::KeyboardModifiers Shift);
    virtual void HandleKeyPress(QChar& Key);
    void WMKeyDown(int& Key, Qt::KeyboardModifiers Shift) override { HandleWMKeyDown(Key, Shift); }
    void WMChar(QChar& Key, Qt::KeyboardModifiers Shift, bool Keypad) override { HandleWMChar(Key, Shift, Keypad); }
    void WMKeyUp(int& Key, Qt::KeyboardModifiers Shift) override { HandleWMKeyUp(Key, Shift); }
    void KeyPress(QChar& Key) override { HandleKeyPress(Key); }
    bool WantsKey(int Key, Qt::KeyboardModifiers Shift) override;
    void MouseDown(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void DblClick(Qt::KeyboardModifiers Shift, int X, int Y) override;
    void DoEnter() override;
    void DoExit(QWidget* NewFocus) override;
    // Whether the select-cell step may switch editing on for the current cell (see DoEnter).
    bool mayEditCurrentCell();

    // The selection area's state (see the invariants above), open to descendant grids.
    TGridSelectionState selection;

    // ---- Cell colour, font and alignment resolution (AdvGrid_visual.cpp) -------------------------------
public:
    // The font (and the colour hook's brush) a cell's text is measured with: FixedFont or Font, the cell's
    // own font settings, then DoGetCellColor. ACol is displayed, RCol real; Remap is not used.
    void GetFontProperties(int ACol, int RCol, int ARow, TGridDrawState& AState, TFont& AFont, TBrush& ABrush,
                           bool Remap);
    // A cell's horizontal and vertical alignment (ACol real): the defaults, numbers to the right with
    // AutoNumAlign, the cell's own alignment, then DoGetAlignment.
    std::pair<TAlignment, TVAlignment> ResolveCellAlignment(int ACol, int ARow);
    // Percent of Color mixed into Color2 per channel; at 100 or more Color, below 1 Color2, and the other
    // colour when either is clNone. With Blend off the answer is Color unchanged.
    static TColor BlendColors(TColor Color, TColor Color2, int Percent);
    static TColor BlendColors(TColor Color, TColor Color2, int Percent, bool Blend);
    // The sort indicator of header column ACol centred near (X, Y): the up or down arrow (or glyph), or with
    // SortSettings.IndexShow the column's place in the sort index list.
    void DrawSortGlyph(TCanvas& Canvas, int ACol, int Y, int X);

    // Selection look; each writer repaints only on a change.
    bool SelectionColorMixer() const { return visual.FSelectionColorMixer; }
    void SetSelectionColorMixer(bool Value) { setAndRepaint(visual.FSelectionColorMixer, Value); }
    bool SelectionRectangle() const { return visual.FSelectionRectangle; }
    void SetSelectionRectangle(bool Value) { setAndRepaint(visual.FSelectionRectangle, Value); }
    bool SelectionResizer() const { return visual.FSelectionResizer; }
    void SetSelectionResizer(bool Value) { setAndRepaint(visual.FSelectionResizer, Value); }
    // Hand-written: the base grid's frame reads its own copy of the flag.
    bool ShowSelection() const { return look.FShowSelection; }
    void SetShowSelection(bool Value);
    // Hand-written: also sets the vertical text flag; repaints (changed or not) unless an update is pending.
    TVAlignment VAlignment() const { return look.FVAlignment; }
    void SetVAlignment(TVAlignment Value);
    // DT_TOP, DT_VCENTER or DT_BOTTOM for the text painter.
    unsigned VAlignFlags() const { return visual.FVAlignFlags; }
    void SetVAlignFlags(unsigned Value) { visual.FVAlignFlags = Value; }
    // Hand-written: repaints (changed or not) unless the grid is loading.
    bool Flat() const { return look.FFlat; }
    void SetFlat(bool Value);
    // The brush and font colours the last resolved cell had before a selection rule coloured it.
    TColor UnselectedBrushColor() const { return visual.FUnselBrushColor; }
    TColor UnselectedFontColor() const { return visual.FUnselFontColor; }
    // The press and release steps keep this: a plain press began a new disjunct selection.
    bool MouseDownSelecting() const { return visual.FMouseDown; }
    void SetMouseDownSelecting(bool Value) { visual.FMouseDown = Value; }

    // Last word on a cell's gradient (row first; real column); Color is the brush colour.
    TGridGradientEvent OnGetCellGradient;

protected:
    TGridVisualState visual;
    // ---- end of cell look resolution ----

private:
    // What the settings objects reach of the grid.
    class TOwnerLink final : public TGridOwnerLink {
    public:
        explicit TOwnerLink(TZurIrovodUdav& G) : g(G) {}
        void Invalidate() override;
        void RepaintRow(int ARow) override;
        void RepaintCell(int ACol, int ARow) override;
        bool HasParent() const override;
        bool IsDesigning() const override;
        int FixedRows() const override;
        int RowCount() const override;
        void StretchColumn(int Index) override;
        TSortIndexList& SortIndexes() override;
        void QSort() override;
        void QSortIndexed() override;
        void UpdateFooter() override;
        void SetFooterPanelHeight(int Height) override;
        void SetFooterPanelVisible(bool Visible) override;
        void SetFooterPanelShowHint(bool ShowHint) override;
        void SetFixedFooters(int Value) override;
        void SetHideLastRow(bool Value) override;
        TColumnCalcType CellCalcType(int ACol, int ARow) override;
        void SetCellCalcType(int ACol, int ARow, TColumnCalcType Value) override;
        void ColumnValuesChanged(int ACol) override;
        void RegisterDropTarget() override;
        void RevokeDropTarget() override;

    private:
        TZurIrovodUdav& g;
    };

    template <class T>
    void setAndRepaint(T& field, const T& value)
    {
        property::storeChanged(field, value, [this] { Invalidate(); });
    }
    // Only system colours are resolved: none stays none (the looks clear these colours with it).
    void storeRGBAndRepaint(TColor& field, TColor value)
    {
        field = (value & 0xFF000000u) == 0xFF000000u ? platform::ColorToRGB(value) : value;
        Invalidate();
    }
    friend class TAdvInplaceEdit;
    friend class TGridCombo;
    friend class TGridDropDownEditor;
    // The drop-down editors: made by the kind table on first use, shown over the cell (R, W, H as the
    // dispatch computes them; RC real), committed into the cell (RC real).
    TAdvCustomDropDown* dropDownEditor(TEditorType Kind);
    std::vector<TAdvCustomDropDown*> existingDropDownEditors() const;
    void destroyDropDownEditors();
    void showDropDownEditor(const TRect& R, int W, int H, int RC, int ARow, const QString& Value, TColor Colour);
    void commitDropDownEditor(int RC, int ARow);
    friend class TEditLink;
    friend class TInplaceRichEdit;
    friend bool StopFixedCellEdit(TZurIrovodUdav* Grid, QWidget* Editor);
    friend class TGridSpin;
    friend class TGridEditBtn;
    friend class TGridUnitEditBtn;
    // The column preview paints the current cell with the selection's text in black.
    friend class TFooterPanel;
    friend class TGridButton;
    friend class TGridDatePicker;
    friend class TGridDateTimePicker;
    // The special editors of AdvGrid_speceditors.cpp: show one over a cell (RC real), commit it into its cell,
    // the text it would commit (false for none of them), and their notifications.
    void showSpecEditor(int RC, int ARow, const TRect& R, const QString& Value, TColor Color, const TFont& Font);
    // The look every editor takes over a cell (displayed column): colour, font and alignment as the painter
    // resolves them, with bands, fixed colours and the colour and gradient events.
    void resolveEditorLook(int ACol, int ARow, TBrush& Brush, TFont& Font, TAlignment& HA);
    void commitSpecEditor(int RC, int ARow);
    bool specEditorText(QString& Text);
    void destroySpecEditors();
    // The pickers' change, time-change, close-up and drop-down handlers.
    void DoDatePickerChange(TObject* Sender);
    void DoDateTimeChange(TObject* Sender);
    void DoDatePickerCloseUp(TObject* Sender);
    void DoDatePickerDropDown(TObject* Sender);
    TGridSpecEditState specEdit;
    // Enter or Space on a clickable cell graphic (RC real); a press on a check box or column radio button.
    void keyOnControlGraphic(int Key, int RC);
    void clickOnCheckBox(int ACol, int ARow, int RC, bool RadioButton, bool Hotmail);
    // Show and commit a special editor (displayed column).
    void ShowSpecialEditor(int ACol, int ARow);
    void CommitSpecialEditor(int ACol, int ARow);
    // The combo's notifications reach the grid.
    void comboSelChange();
    void comboCloseUp();
    void comboDropDown();
    // OnComboChange and OnComboObjectChange for the combo's item I (real column RC).
    void fireComboChange(int RC, int ARow, int I, const QString& T);
    // The shift state of the keyboard now.
    static TShiftState keyboardShift();
    void comboEditChange();
    void createEditors();
    void destroyEditors();
    void createObjects();
    void createRunTimeWindows();
    void assignDefaults();
    void chainOwnerForm();
    void readPlatformVersion();
    // Looks and styles: binds the control look to the house gradient; the theme notifier membership.
    void initLooks();
    void houseGradientChanged(TFixedGradientColour Which, TColor Value);
    void registerThemeWindow(bool Register);
    // Theme and style changes of the platform, and the Office theme watcher's notification.
    void changeEvent(QEvent* e) override;
    void customEvent(QEvent* e) override;
    // Row flags: the list index of a row (the real row with RowSelectPersistent).
    int rowSelectIndex(int ARow);
    void growRowSelect(int Count);
    // Keeps FSelectedRows in step with a row flag.
    void noteSelectedRow(int ARow, bool Selected);
    void createFooterPanel();
    // Places the footer panel along the bottom (above the search footer) or hides it.
    void alignFooterPanel();
    void footerRowMoved(int OldCount, int NewCount, std::vector<QString>& Texts,
                        std::vector<std::unique_ptr<TCellObject>>& Objects);

    TOwnerLink FLink{*this};

    // The state of each area, declared in that area's header.
    TGridLifecycleState lifecycle;
    TGridDimensionState dims;
    TGridLookState look;
    TGridScrollState scroll;
    TGridMouseState mouse;
    TGridEditState editing;
    TGridDropDownState dropDowns;
    TGridMoveState moves;
    TGridCellControlState cellControls;
    TGridSortState sorting;
    TGridFilterState filter;
    TGridFooterState footer;
    TGridExchangeState exchange;

    // Option objects, in the order the constructor creates them.
    std::unique_ptr<TFont> cf;
    TFocusHelper FFocusHelper;
    std::unique_ptr<TSearchFooter> FSearchFooter;
    TFloatingFooter FFloatingFooter{&FLink};
    TPrintSettings FPrintSettings{&FLink};
    THTMLSettings FHTMLSettings;
    TSortSettings FSortSettings{&FLink};
    TDragDropSettings FDragDropSettings{&FLink};
    TDragScrollOptions FDragScrollOptions;
    TControlLook FControlLook{this};  // the drop-down looks name the grid as their owner
    TNavigation FNavigation;
    TColumnSize FColumnSize{&FLink};
    TCellNode FCellNode{&FLink};
    TBands FBands;
    TMouseActions FMouseActions;
    TGrouping FGrouping;
    TNotifyStringList FColumnHeaders;
    THTMLPictureCache FImageCache;
    TIntList FOrigColSizes{-1, -1};
    TFont FFixedFont;
    TFont FActiveCellFont;
    TNotifyStringList FRowHeaders;
    TStringList FLookupItems;
    TIntList FMergedColumns{0, 0};
    TBitmap FRowIndicator;
    TBackGround FBackGround;
    TSyncGrid FSyncGrid{this};  // owned by this grid, which it never follows itself
    TFilter FFilter{&FLink};
    TGridProgressAppearance FProgressAppearance;
    TShowModified FShowModified;
    TSizeWhileTyping FSizeWhileTyping;
    TIntList FColumnOrder{0, 0};
    TIntList FIgnoreColumns{-1, -1};
    TFilterDropDown FFilterDropDown;
    std::unique_ptr<TGridFocusWindow> FFocusWindow;
    std::unique_ptr<TArrowWindow> ArwU, ArwD, ArwL, ArwR;
    std::unique_ptr<QScrollBar> FScrollBar, FPaintScrollBar;

    // ---- Window procedure: wheel, thin scroll controls, header drag button ----
public:
    // One wheel notch (Down: towards the user): Ctrl zooms, else the current row moves (waMoveSelection)
    // or the view scrolls (waScroll) by WheelIncrement rows, or the platform's lines per notch.
    void HandleWheel(bool Down, Qt::KeyboardModifiers Shift, TPoint MousePos);
    // Called after every wheel notch with the rows the current row moved; empty here.
    virtual void DoWheelMoved(int Rows, bool& Handled);
    // The thin scroll controls of the Metro scroll style (nullptr with any other style).
    TScrollControl* VertScrollControl() const { return winproc.FVertScroller; }
    TScrollControl* HorzScrollControl() const { return winproc.FHorzScroller; }
    // The thumb colour of the thin scroll controls: ScrollColor when set, else one taken from the look.
    TColor MetroThumbColor() const;
    // The floating header picture shown while a column or row is moved (made on first use, hidden).
    THeaderDragButton* MoveButton();
    // Wheel-click panning: the middle button starts it, any button or key ends it; while on, every timer
    // tick moves one row or column towards the mouse (the current cell, or the view with waScroll).
    TIntelliPan IntelliPan() const { return winproc.FIntelliPan; }
    void SetIntelliPan(TIntelliPan Value) { winproc.FIntelliPan = Value; }
    bool Panning() const { return winproc.wheelpan; }
    QPoint PanOrigin() const { return winproc.wheelpanpos; }
    // One panning step towards the given client point; the timer passes the mouse position.
    void PanStep(QPoint Mouse);
    // The direction the last step showed: -1, 0 or 1 horizontally and vertically.
    int PanDirectionH() const { return winproc.FPanH; }
    int PanDirectionV() const { return winproc.FPanV; }
    TPanOriginGlyph* PanOriginGlyph() const { return winproc.FPanGlyph; }
    int OldLeftCol() const { return winproc.FOldLeftCol; }
    int OldTopRow() const { return winproc.FOldTopRow; }

protected:
    void wheelEvent(QWheelEvent* e) override;
    // Panning starts and ends here; the press (or key) then goes on as usual.
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // After every scroll: the base step, then the thin scroll controls follow the view.
    void TopLeftChanged() override;

public:
    // The two thin scroll controls of the Metro style, each made once; an existing one stays.
    void CreateScrollControls();

private:
    bool startPanning(QPoint At);
    void endPanning();
    TGridWinProcState winproc;
};

// ---------------------------------------------------------------------------------------------------------
// Unit-level routines and values of the grid unit

// Characters and format strings of the run-time format settings.
QChar GetTimeSeparator();
QChar GetDateSeparator();
// GetThousandSeparator and GetDecimalSeparator are the drop-down unit's (AdvDropDown_numbers.h).
QString GetShortDateFormat();
QString GetShortTimeFormat();
QString GetLongTimeFormat();
// Lets a window let the mouse pass through it.
void MakeWindowTransparent(QWidget* Handle);
// The high 32 bits of a file's version (major << 16 | minor); -1 when the file has no version record.
// Files on this platform carry none, so every file answers -1.
int GetFileVersionMS(const QString& FileName);
// Whether a common-controls version (GetFileVersionMS form) is 4.70 or later (signed compare: -1 is not).
bool ComCtlVersionAtLeast470(int VersionMS);
// The version the platform's own controls count as: they do everything version 6 offers.
int PlatformComCtlVersionMS();

// Process-wide values (one per process; GUI thread only).
extern std::uint16_t GridEditDoneMsg;
extern std::uint16_t DTPShiftFocusMsg;
// The private clipboard format of copied cell ranges (a MIME type carrying the registered name).
extern QString GridCellsClipFormat;
extern bool IsComCtl470;
// The installed focus-frame hook (an application event filter); nullptr when none.
extern QObject* FocusHookHandle;
extern QPointer<TZurIrovodUdav> FocusGrid;
extern QString HintFontName;
extern TCursor LinkCursor;

// The class registry by name used by form streaming. A second registration of the same name with the same
// class is accepted; with another class it raises EFilerError and registers nothing.
class EFilerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class TClassRegistry {
public:
    void RegisterClass(const QString& Name, const void* ClassId);
    const void* FindClass(const QString& Name) const;
    // Names in registration order.
    QStringList Names() const { return FNames; }

private:
    QStringList FNames;
    std::unordered_map<QString, const void*> FClasses;
};
TClassRegistry& GridClassRegistry();
// A distinct identity per class (the class may be incomplete).
template <class T>
const void* ClassIdOf()
{
    static const char id = 0;
    return &id;
}
// Registers the grid unit's classes in their fixed order; a conflict is swallowed and leaves the classes
// after it unregistered.
void RegisterGridClasses(TClassRegistry& Registry);

// Start-up and shutdown of the grid unit. Each runs once per process; later calls do nothing. A grid's
// constructor runs start-up when it has not run yet; shutdown runs when the application object goes.
bool AdvGridUnitStarted();
void AdvGridUnitStartup();
void AdvGridUnitShutdown();
bool AdvGridUnitShutDown();

