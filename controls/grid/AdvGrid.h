// The grid control TZurIrovodUdav: creation, defaults and lifecycle, dimension properties, the per-cell query
// hooks and their events, selection lists and row flags, and the grid unit's process-wide values.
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
#include "controls/foundation/BaseGrid.h"
#include "controls/foundation/PictureContainer.h"
#include "controls/grid/AdvGrid_lookobjects.h"
#include "controls/grid/AdvGrid_options.h"
#include "controls/grid_data/AdvGrid_dragsettings.h"
#include "controls/grid_data/AdvGrid_filtersettings.h"
#include "controls/grid_data/AdvGrid_footersettings.h"
#include "controls/grid_data/AdvGrid_nodesettings.h"
#include "controls/grid_data/AdvGrid_sortsettings.h"
#include "platform/Classes.h"
#include "platform/Graphics.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The library grid's option, scroll-style and state names (goEditing, ssBoth, gsNormal) are the grid's own
// vocabulary too.
using namespace Grids;

class TZurIrovodUdav;
class TForm;
class QScrollBar;

// ---------------------------------------------------------------------------------------------------------
// Vocabulary of the grid control

enum TGridLook : std::uint8_t {
    glStandard, glSoft, glClassic, glQelt, glXP, glListView, glVista, glWin7, glOffice2007, glCustom
};
enum TScrollType : std::uint8_t { ssNormal, ssFlat, ssEncarta, ssMetro };
enum TScrollBarAlways : std::uint8_t { saNone, saVert, saHorz, saBoth };
enum TScrollHintType : std::uint8_t { shNone, shVertical, shHorizontal, shBoth };
enum THoverFixedCells : std::uint8_t { hfNone, hfAll, hfFixedRows, hfFixedColumns };
enum THintShowLargeTextPos : std::uint8_t { hpCell, hpCursor };
enum TFilterDropDownColumns : std::uint8_t { fdNormal, fdAll };
enum TInvalidEntryIcon : std::uint8_t { ieNone, ieInfo, ieWarning, ieError };
enum TMouseSelectMode : std::uint8_t { msNormal, msColumn, msRow, msAll, msURL, msResize };
enum TSearchAction : std::uint8_t { saFindFirst, saFindPrevious, saFindNext };

// Cursor numbers of the class library (0 and below are the screen's own cursors).
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crNo = -18;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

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

// Cells of a disjunct cell selection, each at most once, in the order they were added. The key is the full
// column and row pair, so no two cells share one.
class TSelectedCellList {
public:
    static std::uint64_t Key(int ACol, int ARow)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ARow)) << 32) |
               static_cast<std::uint32_t>(ACol);
    }
    int Count() const { return static_cast<int>(FIndex.size()); }
    bool Contains(int ACol, int ARow) const { return FIndex.count(Key(ACol, ARow)) != 0; }
    // False when the cell was listed already.
    bool Add(int ACol, int ARow);
    // False when the cell was not listed.
    bool Remove(int ACol, int ARow);
    void Clear();
    // The listed cells in order (x = column, y = row).
    std::vector<TPoint> Cells() const;

private:
    std::vector<std::uint64_t> FOrder;  // removed entries are tombstoned, compacted when they dominate
    std::unordered_map<std::uint64_t, std::size_t> FIndex;
    std::size_t FTombstones = 0;
    static constexpr std::uint64_t Tombstone = ~std::uint64_t{0};
};

// ---------------------------------------------------------------------------------------------------------

class TZurIrovodUdav : public TBaseGrid, public IQeltStyle, public IQeltTones {
public:
    // Designing stands for "designed in a form editor, the owner neither reading nor loading"; the program
    // always creates grids at run time.
    explicit TZurIrovodUdav(QWidget* AOwner = nullptr, bool Designing = false);
    ~TZurIrovodUdav() override;
    TZurIrovodUdav(const TZurIrovodUdav&) = delete;
    TZurIrovodUdav& operator=(const TZurIrovodUdav&) = delete;

    // ---- Lifecycle -----------------------------------------------------------------------------------
    bool IsDesigning() const { return FDesigning; }
    // A form loader brackets the reading of stored properties with BeginLoading and Loaded.
    bool IsLoading() const { return FLoading; }
    void BeginLoading() { FLoading = true; }
    virtual void Loaded();
    bool IsLoaded() const { return FLoaded; }
    // Window creation: the step the control runs when it gets its window (again). The constructor runs it
    // once when the grid has a parent; a grid made without one runs it when it is first shown.
    virtual void HandleCreateWnd();
    bool WindowCreated() const { return FWindowCreated; }

    // Copies settings, dimensions, widths, heights and cells from another grid; other sources are ignored.
    void Assign(const TObject* Source);
    // Copies the cell contents only; other sources are ignored.
    virtual void AssignCells(const TObject* Source);
    // Repaints the grid; right after an edit change it only clears the edit-change flag.
    void Invalidate();
    virtual void Resize();
    // Applies the integral-height rule, then sets the bounds.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    void UpdateScrollBarAlways(bool HideUnneeded);
    // The first form among the control and its parents, or nullptr.
    static TForm* FindParentForm(QWidget* Control);
    virtual void DoGetEditMask(int ACol, int ARow, QString& Value);
    void FreeScrollControls();
    bool HasScrollControls() const { return FScrollControls; }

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
    int FixedRowHeight() const { return FFixedRowHeight; }
    void SetFixedRowHeight(int Value);
    int FixedColWidth() const { return ColWidths(0); }
    void SetFixedColWidth(int Value);
    int FixedFooters() const { return FFixedFooters; }
    void SetFixedFooters(int Value);
    int FixedRightCols() const { return FFixedRightCols; }
    void SetFixedRightCols(int Value);
    TAlignment DefaultAlignment() const { return FDefaultAlignment; }
    void SetDefaultAlignment(TAlignment Value);
    bool WordWrap() const { return TBaseGrid::WordWrap(); }
    void SetWordWrap(bool Value);
    bool FixedRowAlways() const { return FFixedRowAlways; }
    void SetFixedRowAlways(bool Value) { FFixedRowAlways = Value; }
    bool FixedColAlways() const { return FFixedColAlways; }
    void SetFixedColAlways(bool Value) { FFixedColAlways = Value; }
    // The largest counts ever set, and the minimum fixed counts kept by FixedRowAlways / FixedColAlways.
    int MaxRowCount() const { return FMaxRowCount; }
    int MaxColCount() const { return FMaxColCount; }
    int FixedRowsMin() const { return FFixedRowsMin; }
    int FixedColsMin() const { return FFixedColsMin; }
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
    const TStringList& FilterList() const { return FFilterList; }

    // Fixed cells: the footer rows and right fixed columns, else the fixed-cell hook, for the base cell.
    bool IsFixed(int ACol, int ARow) override;
    // The cell graphic kind; without a cell graphic every cell is ctEmpty (column 0 is a row check box with
    // MouseActions.HotmailRowSelect).
    virtual TCellType GetCellType(int ACol, int ARow);
    // Node and summary rows: column 0 of the displayed row holds that graphic kind.
    bool IsNode(int ARow);
    bool IsSummary(int ARow);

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
    int ModifiedRowCount() const { return FModifiedCount; }
    bool GetRowModified(int ARow) const;
    void SetRowModified(int ARow, bool Value);
    bool RowModified(int ARow) const { return GetRowModified(ARow); }
    bool GetRowEnabled(int ARow) const;
    void SetRowEnabled(int ARow, bool Value);
    bool RowEnabled(int ARow) const { return GetRowEnabled(ARow); }
    bool UseEnabledRows() const { return FUseEnabledRows; }
    // Exchanges the stored text and object slot of two cells (raw storage, no merge redirection).
    void SwapCells(TPoint FromCell, TPoint ToCell);
    void RepaintCell(int c, int r) override;
    virtual void RepaintRow(int ARow);
    virtual void RepaintCol(int ACol);
    void RepaintRect(const TGridRect& r);
    // The selected data rows in the order they were selected.
    std::vector<int> SelectedRows() const;
    TSelectedCellList& SelectedCells() { return FSelectedCells; }
    // Whether a cell is selected under the current selection mode (fixed cells never are).
    bool IsSelected(int ACol, int ARow);
    bool SelChange() const { return FSelChange; }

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
    virtual void SetFormulaEditMode(bool /*Active*/) {}
    virtual void MouseDownHook() {}
    virtual void MouseActionsChanged() {}
    virtual void QueryDesigning(bool& IsDesigning);
    virtual void MouseActionsInvalidate();
    virtual void DisableEditing();
    virtual void NavigationChanged() {}
    virtual void GotoFirstRow();
    virtual bool GetAllowFmtClipboard();
    virtual bool DoCanShowFixedDropDown(int ACol);
    virtual void ExportNotification(int /*AState*/, int /*ARow*/) {}
    virtual void ImportNotification(int /*AState*/, int /*ARow*/) {}

    // IQeltStyle / IQeltTones: remembered here; the style tables apply them.
    void SetComponentStyle(TQeltStyle AStyle) override { FStyle = AStyle; }
    void SetColorTones(const TColorTones& ATones) override { FTones = ATones; }
    TQeltStyle ComponentStyle() const { return FStyle; }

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
    TControlList& ControlList() { return FControlList; }
    TSortIndexList& SortIndexes() { return FSortIndexes; }
    TIntList& OrigColSizes() { return FOrigColSizes; }
    TIntList& ColumnOrder() { return FColumnOrder; }
    TIntList& IgnoreColumns() { return FIgnoreColumns; }
    TIntList& MergedColumns() { return FMergedColumns; }
    TIntList& SortRowXRef() { return FSortRowXRef; }
    TIntList& UnSortRowXRef() { return FUnSortRowXRef; }
    TStringList& SortList() { return FSortList; }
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
    int FooterPanelHeight() const { return FFooterPanelHeight; }
    bool FooterPanelVisible() const { return FFooterPanelVisible; }
    bool DropTargetRegistered() const { return FDropTargetRegistered; }

    // ---- Appearance and behaviour settings: the writers store the value and repaint on a change --------
#define ADVGRID_PROP(Type, Name, Default) GRID_STORED_PROP(Type, Name, Default, setAndRepaint)

    ADVGRID_PROP(TGridLook, Look, glXP)
    ADVGRID_PROP(TColor, SelectionColor, 0xEACAB6)
    ADVGRID_PROP(TColor, SelectionColorTo, clNone)
    ADVGRID_PROP(TColor, SelectionMirrorColor, clNone)
    ADVGRID_PROP(TColor, SelectionMirrorColorTo, clNone)
    ADVGRID_PROP(TColor, SelectionTextColor, clBlack)
    ADVGRID_PROP(TColor, SelectionRectangleColor, clBlack)
    ADVGRID_PROP(bool, ShowSelection, true)
    ADVGRID_PROP(TColor, HintColor, clInfoBk)
    ADVGRID_PROP(TColor, HighlightColor, clHighlight)
    ADVGRID_PROP(TColor, HighlightTextColor, clHighlightText)
    ADVGRID_PROP(bool, ActiveCellShow, false)
    ADVGRID_PROP(TColor, ActiveCellColor, 0x808080)
    ADVGRID_PROP(TColor, ActiveCellColorTo, clNone)
    ADVGRID_PROP(TColor, DisabledFontColor, 0xC0C0C0)
    ADVGRID_PROP(bool, UseDisabledFont, true)
    ADVGRID_PROP(TColor, URLColor, 0xFF0000)
    ADVGRID_PROP(bool, EnableHTML, true)
    // The house look's header gradient: a write stores the colour as RGB (system colours resolved, clNone
    // kept) and repaints, changed or not.
    GRID_STORED_PROP(TColor, QeltGradientFrom, 0xFFFFFF, storeRGBAndRepaint)
    GRID_STORED_PROP(TColor, QeltGradientTo, clNone, storeRGBAndRepaint)
    GRID_STORED_PROP(TColor, QeltGradientMirrorFrom, clNone, storeRGBAndRepaint)
    GRID_STORED_PROP(TColor, QeltGradientMirrorTo, clNone, storeRGBAndRepaint)
    // Its hot (hover) and pressed header gradients, stored as given; a new grid starts with the XP look's.
    GRID_STORED_PROP(TColor, QeltGradientHoverFrom, 0xCFD0D1, storePlain)
    GRID_STORED_PROP(TColor, QeltGradientHoverTo, 0xBEC6C8, storePlain)
    GRID_STORED_PROP(TColor, QeltGradientHoverMirrorFrom, 0xBEC6C8, storePlain)
    GRID_STORED_PROP(TColor, QeltGradientHoverMirrorTo, 0xABBCBF, storePlain)
    GRID_STORED_PROP(TColor, QeltGradientHoverBorder, 0xC0C0C0, storePlain)
    GRID_STORED_PROP(TColor, QeltGradientDownFrom, 0x868788, storePlain)
    GRID_STORED_PROP(TColor, QeltGradientDownTo, 0x737C7E, storePlain)
    GRID_STORED_PROP(TColor, QeltGradientDownMirrorFrom, 0x737C7E, storePlain)
    GRID_STORED_PROP(TColor, QeltGradientDownMirrorTo, 0x627376, storePlain)
    GRID_STORED_PROP(TColor, QeltGradientDownBorder, 0x808080, storePlain)
    ADVGRID_PROP(TScrollType, ScrollType, ssNormal)
    ADVGRID_PROP(TColor, ScrollColor, clNone)
    ADVGRID_PROP(int, ScrollWidth, 0)
    ADVGRID_PROP(bool, ScrollProportional, false)
    ADVGRID_PROP(bool, ScrollSynch, false)
    ADVGRID_PROP(TScrollHintType, ScrollHints, shNone)
    ADVGRID_PROP(TPoint, XYOffset, (TPoint{2, 2}))
    ADVGRID_PROP(TVAlignment, VAlignment, vtaTop)
    ADVGRID_PROP(TEditorType, DefaultEditor, edNormal)
    ADVGRID_PROP(QString, FloatFormat, QStringLiteral("%.2f"))
    ADVGRID_PROP(QString, CheckTrue, QStringLiteral("Y"))
    ADVGRID_PROP(QString, CheckFalse, QStringLiteral("N"))
    ADVGRID_PROP(QString, XMLEncoding, QStringLiteral("ISO-8859-1"))
    ADVGRID_PROP(QString, FilterDropDownClear, QStringLiteral("(All)"))
    ADVGRID_PROP(QChar, PasswordChar, QChar(u'*'))
    // QChar(0): chosen automatically.
    ADVGRID_PROP(QChar, Delimiter, QChar())
    ADVGRID_PROP(TInvalidEntryIcon, InvalidEntryIcon, ieWarning)
    ADVGRID_PROP(QString, InvalidEntryTitle, QString())
    ADVGRID_PROP(QString, InvalidEntryText, QString())
    ADVGRID_PROP(THoverFixedCells, HoverFixedCells, hfNone)
    ADVGRID_PROP(THintShowLargeTextPos, HintShowLargeTextPos, hpCell)
    ADVGRID_PROP(TFilterDropDownColumns, FilterDropDownColumns, fdNormal)
    ADVGRID_PROP(bool, FilterDropDownAuto, false)
    ADVGRID_PROP(bool, EnhRowColMove, true)
    ADVGRID_PROP(bool, EnableWheel, true)
    ADVGRID_PROP(bool, IntelliZoom, true)
    ADVGRID_PROP(bool, LoadFirstRow, true)
    ADVGRID_PROP(bool, QuoteEmptyCells, true)
    ADVGRID_PROP(bool, ShowDesignHelper, true)
    ADVGRID_PROP(bool, ShowNullDates, true)
    ADVGRID_PROP(bool, SaveFixedCells, true)
    ADVGRID_PROP(bool, SaveVirtCells, true)
    ADVGRID_PROP(bool, SaveWithHTML, true)
    ADVGRID_PROP(bool, AutoFilterUpdate, true)
    ADVGRID_PROP(bool, FilterNormalCellsOnly, true)
    ADVGRID_PROP(bool, FitCellsInGrid, true)
    ADVGRID_PROP(bool, UseInternalHintClass, true)
    ADVGRID_PROP(bool, FixedAsButtons, false)
    ADVGRID_PROP(bool, HideFocusRect, false)
    ADVGRID_PROP(bool, AlwaysQuotes, false)
    ADVGRID_PROP(bool, JavaCSV, false)
    ADVGRID_PROP(bool, SaveFixedRows, false)
    ADVGRID_PROP(bool, SaveFixedCols, false)
    ADVGRID_PROP(bool, SaveHiddenCells, false)
    ADVGRID_PROP(bool, ExcelClipboardFormat, false)
    ADVGRID_PROP(bool, PrinterDriverFix, false)
    ADVGRID_PROP(bool, SizeGrowOnly, false)
    ADVGRID_PROP(bool, ClearTextOnly, false)
    ADVGRID_PROP(bool, FilterIncremental, false)
    ADVGRID_PROP(int, MinRowHeight, 0)
    ADVGRID_PROP(int, MaxRowHeight, 0)
    ADVGRID_PROP(int, MinColWidth, 0)
    ADVGRID_PROP(int, MaxColWidth, 0)
    ADVGRID_PROP(int, ZoomFactor, 0)
    ADVGRID_PROP(int, GroupColumn, -1)
    ADVGRID_PROP(bool, AnchorHint, false)
    ADVGRID_PROP(bool, AutoNumAlign, false)
    ADVGRID_PROP(bool, AutoThemeAdapt, false)
    ADVGRID_PROP(bool, IntegralHeight, false)
    ADVGRID_PROP(bool, SizeWithForm, false)
    ADVGRID_PROP(QString, EditMask, QString())
    ADVGRID_PROP(bool, Flat, false)
    // A single border (2 pixels of frame) or none.
    ADVGRID_PROP(bool, SingleBorder, true)
#undef ADVGRID_PROP

public:
    // Off: the cells are painted by default. Until the grid's own cell painter exists, the default painting
    // is the string-grid base's (texts, fixed and selected cells, grid lines and the focus frame).
    bool NoDefaultDraw() const { return FNoDefaultDraw; }
    void SetNoDefaultDraw(bool Value);
    // Forces scroll bars shown while nothing needs scrolling; a change re-applies the forcing at once.
    TScrollBarAlways ScrollBarAlways() const { return FScrollBarAlways; }
    void SetScrollBarAlways(TScrollBarAlways Value);
    // The share of the selection colour in a blend, kept in 0..100.
    int SelectionColorMixerFactor() const { return FSelectionColorMixerFactor; }
    void SetSelectionColorMixerFactor(int Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    TMouseSelectMode MouseSelectMode() const { return FMouseSelectMode; }

    // Platform flags.
    bool IsWinXP() const { return FIsWinXP; }
    bool IsWinVista() const { return FIsWinVista; }
    bool IsWin7() const { return FIsWin7; }
    bool IsComCtl6() const { return FIsComCtl6; }
    int WheelMsg() const { return wheelmsg; }
    int WheelScrollLines() const { return wheelscrl; }
    // The grid's window timer (identifier 111, 500 ms) while the window exists.
    bool GridTimerActive() const;
    static constexpr int GridTimerID = 111;
    static constexpr int GridTimerInterval = 500;

    // Printing range, the update lock count and the cell-button press kept by the mouse code.
    int PrintPageFrom() const { return FPrintPageFrom; }
    int PrintPageTo() const { return FPrintPageTo; }
    int UpdateCount() const { return FUpdateCount; }
    bool EditChange() const { return FEditChange; }
    void SetEditChange(bool Value) { FEditChange = Value; }
    bool EditDisable() const { return FEditDisable; }
    void SetEditDisable(bool Value) { FEditDisable = Value; }
    // Number of repaints the grid asked for (the whole grid or a part of it).
    int RepaintRequests() const { return FRepaintRequests; }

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
    bool SelectionHidden() const { return FSelHidden; }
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
    int CellControlCount() const { return FCellControlCount; }

    // The current cell's base cell: raw text, display text and writing.
    QString CurrentCell() { return GetCurrentGridCell(); }
    void SetCurrentCell(const QString& Value) { SetCurrentGridCell(Value); }
    virtual QString GetCurrentGridCell();
    virtual void SetCurrentGridCell(const QString& Value);
    virtual QString GetCurrentCellText();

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
    // The float format of a cell: FloatFormat (a descendant answers per column).
    virtual void GetColumnFloatFormat(int ACol, int ARow, QString& Format);
    // Print metrics measured by the last print run; indexes 0..511 always exist, more with wider grids.
    int PrintColWidth(int ACol) const { return GetPrintColWidth(ACol); }
    int GetPrintColWidth(int ACol) const;
    int PrintColOffset(int ACol) const { return GetPrintColOffset(ACol); }
    int GetPrintColOffset(int ACol) const;
    std::vector<int> MaxWidths = std::vector<int>(512, 0);
    std::vector<int> Indents = std::vector<int>(512, 0);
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
    // The footer row (FloatingFooter with fsFixedLastRow): counts and custom texts. The column statistics
    // (sum, average, minimum, maximum, distinct count, deviation) come with the data calculations; until
    // then such footer cells keep their text, since every edit recalculates the footer.
    virtual void CalcFooter(int ACol);
    virtual void DoCalcFooter(int ACol);
    // The values of a column changed: its footer cell is recalculated.
    virtual void ColumnValuesChanged(int ACol);
    TCellsChangedEvent OnCellsChanged;
    // Change handlers for the owned objects.
    void AppearanceChanged(TObject* Sender);
    void ColumnHeadersListChanged(TObject* Sender);
    void RowHeadersListChanged(TObject* Sender);
    void RepaintMultiImageCell(int ACol, int ARow);
    TCalcFooterEvent OnCalcFooter;

private:
    // Cell controls of real rows From..To shown or hidden with their rows.
    void showRowControls(int FromRow, int ToRow, bool Show);
    void checkAllCell(int ACol, int ARow) const;
    void checkCellLook(int ACol, int ARow) const;
    TCellProperties* lookProps(int ACol, int ARow) const;
    void fillBlock(bool DoFixed, const std::function<void(int ACol, int ARow)>& Write);
    int FCellControlCount = 0;
    // Moves one displayed row with its flags and controls (no event, no synchronised grid).
    void moveDisplayedRow(int FromIndex, int ToIndex);
    bool FSyncedMove = false;  // set while another grid repeats its move on this one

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

    // ---- Services of features this version does not have yet -------------------------------------------
    // Asked for directly, each raises the plain exception naming its feature; where the grid itself must go
    // on, it does the least its rules allow.
    // Fits column Index (-1: the last) to the client width under ColumnSize.Stretch. Nothing while loading or
    // destroying, without columns or with Stretch off; an index outside -1 .. ColCount - 1 raises "Stretch
    // column index out of range"; otherwise it raises: column stretching is not available.
    void StretchColumn(int Index);
    // Sorting (AdvGrid_sort.cpp). QSort does nothing without a sort column and QSortIndexed raises
    // EAdvGridError without sort indexes; otherwise both raise: sorting is not available.
    virtual void QSort();
    virtual void QSortIndexed();
    // In-place editing (AdvGrid_edit.cpp). Opening an editor raises: in-place editing is not available. No
    // editor can be open, so hiding one does nothing.
    void ShowInplaceEdit();
    void HideInplaceEdit();
    // Raises before anything changes (no focus, no move): in-place editing is not available.
    void EditCell(int ACol, int ARow);
    // Places every listed cell control over its cell once the grid has a window: hidden with a hidden row or
    // column, and a control outside the fixed cells shown on its cell while the cell is in view, hidden
    // while it is not. RebuildList first lists the controls again from the cells.
    void CellControlsUpdate(bool RebuildList);

protected:
    // Qt plumbing: the window-creation step runs when the grid is first shown, Resize on every resize.
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // The owner form's resize: size with the form, then fit the stretch column again.
    void HandleFormResize(TObject* Sender);

    // Row and column flags grown on demand (see the invariants above).
    std::vector<std::uint8_t> FRowSelect;
    std::vector<std::uint8_t> FColSelect;
    std::vector<std::uint8_t> FModifiedRows;
    std::vector<std::uint8_t> FEnabledRows;  // 1 = disabled
    bool FUseEnabledRows = false;
    bool FSelChange = false;
    bool FSelHidden = false;
    TGridRect FOldSelection;
    TSelectedCellList FSelectedCells;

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
        if (field == value) return;
        field = value;
        Invalidate();
    }
    // Only system colours are resolved: none stays none (the looks clear these colours with it).
    void storeRGBAndRepaint(TColor& field, TColor value)
    {
        field = (value & 0xFF000000u) == 0xFF000000u ? platform::ColorToRGB(value) : value;
        Invalidate();
    }
    template <class T>
    static void storePlain(T& field, const T& value)
    {
        field = value;
    }
    void createObjects();
    void createRunTimeWindows();
    void assignDefaults();
    void chainOwnerForm();
    void readPlatformVersion();
    // Row flags: the list index of a row (the real row with RowSelectPersistent).
    int rowSelectIndex(int ARow);
    void growRowSelect(int Count);
    // Keeps FSelectedRows in step with a row flag.
    void noteSelectedRow(int ARow, bool Selected);
    void footerRowMoved(int OldCount, int NewCount, std::vector<QString>& Texts,
                        std::vector<std::unique_ptr<TCellObject>>& Objects);

    TOwnerLink FLink{*this};
    bool FDesigning = false;
    bool FLoading = false;
    bool FLoaded = false;
    bool FWindowCreated = false;
    bool FDestroying = false;
    bool FScrollControls = false;
    bool FSyncing = false;

    // Dimension bookkeeping.
    int FMaxRowCount = 0;
    int FMaxColCount = 0;
    int FFixedRowsMin = 0;
    int FFixedColsMin = 0;
    bool FFixedRowAlways = false;
    bool FFixedColAlways = false;
    int FFixedFooters = 0;
    int FFixedRightCols = 0;
    int FFixedRowHeight = 0;
    TAlignment FDefaultAlignment = taLeftJustify;

    // Selection bookkeeping.
    std::vector<int> FSelectedRowOrder;  // removed entries are -1 until compacted
    std::unordered_map<int, std::size_t> FSelectedRowPos;
    int FModifiedCount = 0;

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
    TControlLook FControlLook;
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
    TStringList FSortList;
    TStringList FLookupItems;
    TSortIndexList FSortIndexes{0, 0};
    TIntList FSortRowXRef{0, 0};
    TIntList FUnSortRowXRef{0, 0};
    TIntList FMergedColumns{0, 0};
    TBitmap FRowIndicator;
    TBackGround FBackGround;
    TControlList FControlList;
    TSyncGrid FSyncGrid{this};  // owned by this grid, which it never follows itself
    TFilter FFilter{&FLink};
    TGridProgressAppearance FProgressAppearance;
    TShowModified FShowModified;
    TIntList FColumnOrder{0, 0};
    TIntList FIgnoreColumns{-1, -1};
    TFilterDropDown FFilterDropDown;
    TStringList FFilterList;
    std::unique_ptr<TGridFocusWindow> FFocusWindow;
    std::unique_ptr<TArrowWindow> ArwU, ArwD, ArwL, ArwR;
    std::unique_ptr<QScrollBar> FScrollBar, FPaintScrollBar;

    // Appearance and state values of the defaults table.
    TColor FBorderColor = 0x808080;
    TScrollBarAlways FScrollBarAlways = saNone;
    bool FNoDefaultDraw = false;
    int FSelectionColorMixerFactor = 50;
    bool FAutoSize = false;
    TCursor FCursor = crDefault;
    TCursor FOldCursor = crDefault;
    TMouseSelectMode FMouseSelectMode = msNormal;
    TQeltStyle FStyle = tsWindowsXP;
    TColorTones FTones;
    TOfficeTheme FPrevOfficeTheme = otUnknown;
    bool FLastValidation = true;
    bool FShowColumnNumbers = true;
    bool FScrollHintShow = false;
    bool FVirtualCells = false;
    bool FGrouped = false;
    bool FEditChange = false;
    bool FEditDisable = false;
    int FUpdateCount = 0;
    int FFilterLevel = 0;
    int FPaintCount = 0;
    int FFilterCol = -1;
    int FComboIdx = -1;
    int FLastTabCol = -1;
    int FLastTabRow = -1;
    int FHoverLink = -1;
    int FHoverFixedX = -1;
    int FHoverFixedY = -1;
    int FOleDragCol = -1;
    int FDesignChoice = -1;
    int FClickCol = -1;
    int FClickRow = -1;
    int FMouseSelectStart = -1;
    int FOldSelRow = -1;
    int FOldSize = -1;
    TPoint FCellButtonPushed{-1, -1};
    TPoint FClipTopLeft{-1, -1};
    TPoint FLastHintPos{-1, -1};
    int FPrintPageFrom = 1;
    int FPrintPageTo = 1;
    TPoint FRememberedScroll{1, 1};
    int FRepaintRequests = 0;
    int FLastReportedRow = -1;  // the row OnRowUpdate last reported

    // Platform flags, wheel and timer.
    bool FIsWinXP = true;
    bool FIsWinVista = false;
    bool FIsWin7 = false;
    bool FIsComCtl6 = true;
    int wheelmsg = 0;
    int wheelscrl = 0;
    bool FPanning = false;
    int FGridTimerID = 0;

    // Owner-form link.
    QPointer<QWidget> FOwnerForm;
    bool ResizeAssigned = false;
    int PrevSizeX = 0;
    int PrevSizeY = 0;

    // Footer panel state set through the owner link, and the drop registration.
    int FFooterPanelHeight = 0;
    bool FFooterPanelVisible = false;
    bool FFooterPanelShowHint = false;
    bool FDropTargetRegistered = false;
};

// ---------------------------------------------------------------------------------------------------------
// Unit-level routines and values of the grid unit

// Characters and format strings of the run-time format settings.
QChar GetTimeSeparator();
QChar GetDateSeparator();
QChar GetThousandSeparator();
QChar GetDecimalSeparator();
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
