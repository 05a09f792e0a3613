// The grid drop-down: an edit whose pop-up holds a complete grid (TAdvColGrid); the edit shows the lookup
// column of the chosen row, typing searches or narrows that column, and choosing a row writes its text.
//
// The unit's column and item classes share their names with the multi-column drop-down's, so they live in
// this unit's namespace; the two control classes are also named at global scope.
#pragma once

#include "controls/dropdown/AdvDropDown.h"
#include "controls/grid/AdvGrid.h"
#include "controls/dropdown/PrefixIndex.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace AdvCustomGridDropDown {

class TCustomAdvGridDropDown;

// The item index a grid row keeps through sorting rides in its column-0 cell object; never dereferenced.
// Stored one up, so that a row without an object (grid mode) reads as no item (-1), not as item 0.
inline TObject* itemTag(int Index) { return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(Index) + 1); }
inline int tagItem(const TObject* Tag) { return static_cast<int>(reinterpret_cast<std::intptr_t>(Tag) - 1); }

// A cell's look and text asked of the program (Sender, Column, Row, ...).
using TGetCellPropEvent =
    std::function<void(TObject* Sender, int Column, int Row, TFont& Font, TColor& AColor, TColor& AColorTo)>;
using TGetCellTextEvent = std::function<void(TObject* Sender, int Column, int Row, QString& Text)>;

enum TColumnType : std::uint8_t { ctText, ctImage };
enum TLookupMethod : std::uint8_t { lmLookup, lmNarrowDown, lmNone };
enum TDropDownStyle : std::uint8_t { dsDropDown, dsDropDownList };
enum TGridSorting : std::uint8_t { gsNone, gsSingleColumn, gsMultiColumn };

class TDropDownColumn {
public:
    PROPERTY(bool, Wordwrap, FWordwrap)
    PROPERTY(int, Width, FWidth)
    PROPERTY(bool, AutoSize, FAutoSize)
    PROPERTY(QString, Header, FHeader)
    PROPERTY(TAlignment, Alignment, FAlignment)
    PROPERTY(TColor, Color, FColor)
    PROPERTY(TColumnType, ColumnType, FColumnType)
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    PROPERTY(bool, Ellipsis, FEllipsis)
    void Assign(const TDropDownColumn& Source) { *this = Source; }

private:
    bool FWordwrap = false;
    int FWidth = 80;
    bool FAutoSize = false;
    QString FHeader;
    TAlignment FAlignment = taLeftJustify;
    TColor FColor = 0xFFFFFF;
    TColumnType FColumnType = ctText;
    TFont FFont;
    bool FEllipsis = false;
};

class TDropDownItem {
public:
    virtual ~TDropDownItem() = default;
    PROPERTY(int, ImageIndex, FImageIndex)
    // Texts reached for writing (of any item) are counted: a lookup index built before is not trusted then.
    TStringList& Text()
    {
        ++FTextWrites;
        return FText;
    }
    const TStringList& Text() const { return FText; }
    void SetText(const TStringList& Value)
    {
        ++FTextWrites;
        FText = Value;
    }
    static std::uint64_t TextWrites() { return FTextWrites; }
    // String i of the item; empty when it has fewer strings.
    QString Str(int i) const { return FText.Get(i); }
    // The strings are copied too: an assigned item without its texts would lose the row's data.
    void Assign(const TDropDownItem& Source)
    {
        FImageIndex = Source.FImageIndex;
        ++FTextWrites;
        FText = Source.FText;
    }

private:
    int FImageIndex = -1;
    TStringList FText;
    static inline std::uint64_t FTextWrites = 0;
};

// An owned, ordered list of items of one class; out-of-range indexes give nullptr.
template <class Item>
class TDropDownCollection {
public:
    explicit TDropDownCollection(QObject* AOwner = nullptr) : FMyOwner(AOwner) {}
    virtual ~TDropDownCollection() = default;
    QObject* GetOwner() const { return FMyOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    Item* Add() { return Insert(Count()); }
    Item* Insert(int Index)
    {
        Index = std::clamp(Index, 0, Count());
        auto it = FItems.insert(FItems.begin() + Index, NewItem());
        changed();
        return it->get();
    }
    Item* GetItem(int Index) const { return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr; }
    void SetItem(int Index, const Item& Value)
    {
        if (Item* i = GetItem(Index)) i->Assign(Value);
        changed();
    }
    void Delete(int Index)
    {
        if (Index < 0 || Index >= Count()) return;
        FItems.erase(FItems.begin() + Index);
        changed();
    }
    void Clear()
    {
        FItems.clear();
        changed();
    }
    void Assign(const TDropDownCollection& Source)
    {
        if (&Source == this) return;
        FItems.clear();
        for (const auto& s : Source.FItems) {
            FItems.push_back(NewItem());
            FItems.back()->Assign(*s);
        }
        changed();
    }
    TNotifyEvent OnChange;
    // Counts every change of the list (adding, inserting, deleting, clearing, assigning).
    std::uint64_t Changes() const { return FChanges; }

protected:
    virtual std::unique_ptr<Item> NewItem() const { return std::make_unique<Item>(); }

private:
    void changed()
    {
        ++FChanges;
        if (OnChange) OnChange(FMyOwner);
    }
    QObject* FMyOwner;
    std::vector<std::unique_ptr<Item>> FItems;
    std::uint64_t FChanges = 0;
};

class TDropDownColumns : public TDropDownCollection<TDropDownColumn> {
public:
    using TDropDownCollection::TDropDownCollection;
};

class TDropDownItems : public TDropDownCollection<TDropDownItem> {
public:
    using TDropDownCollection::TDropDownCollection;
    // The class of the items the collection makes: a descendant answers its own item class.
    virtual std::unique_ptr<TDropDownItem> GetItemClass() const { return std::make_unique<TDropDownItem>(); }

protected:
    std::unique_ptr<TDropDownItem> NewItem() const override { return GetItemClass(); }
};

// The grid inside the pop-up: the grid control with a header row, whole-row selection, and the key and
// mouse rules that choose a row.
class TAdvColGrid : public TZurIrovodUdav {
public:
    explicit TAdvColGrid(QWidget* AOwner = nullptr);
    ~TAdvColGrid() override;

    TDropDownColumns& Columns() { return FColumns; }
    void SetColumns(const TDropDownColumns& Value) { FColumns.Assign(Value); }
    // The header row is painted from HeaderColor down to HeaderColorTo in HeaderFont (a HeaderColor of none
    // leaves the header to the style's look); LineColor draws the lines between the rows, FixedLineColor the
    // header's.
    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor Value);
    TColor HeaderColorTo() const { return FHeaderColorTo; }
    void SetHeaderColorTo(TColor Value);
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value);
    TColor FixedLineColor() const { return FFixedLineColor; }
    void SetFixedLineColor(TColor Value);
    PROPERTY(int, HeaderHeight, FHeaderHeight)
    const TFont& HeaderFont() const { return FHeaderFont; }
    void SetHeaderFont(const TFont& Value);
    // The style's look, then the line colours again (they are the drop-down's).
    void SetComponentStyle(TQeltStyle AStyle) override;
    // The header row in the header colours and font.
    void GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select, bool Remap,
                             TBrush& ABrush, TColor& AColorTo, TColor& AMirrorColor, TColor& AMirrorColorTo,
                             TFont& AFont, TAlignment& HA, TVAlignment& VA, bool& WW,
                             TCellGradientDirection& GD) override;
    const TImageList* Images() const { return FImages; }
    // The list's destruction sets Images back to none.
    void SetImages(const TImageList* Value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);

    void SetDropDown(TCustomAdvGridDropDown* DropDown) { FAdvDropDown = DropDown; }
    TCustomAdvGridDropDown* DropDown() const { return FAdvDropDown; }
    void ConfigureFromDropDown(TCustomAdvGridDropDown* D);
    void FillFromItems();
    void AutoSizeItemColumns();
    void AutoSizeItemColumn(int Index);
    void AdjustWordWrapRows();
    int GetTotalWidth();
    // The room the grid lines after the columns take.
    int ColumnLinesWidth() const { return ColCount() * TZurIrovodUdav::GridLineWidth(); }
    virtual void DoSelect();

    bool ConfirmSelection() const { return FConfirmSelection; }
    void SetConfirmSelection(bool Value) { FConfirmSelection = Value; }
    bool MouseWheelSelection() const { return FMouseWheelSelection; }

    TNotifyEvent OnSelect;
    // Kept for the program to assign; the grid paints with its own look and texts and raises neither.
    TGetCellPropEvent OnGetCellProp;
    TGetCellTextEvent OnGetCellText;

protected:
    void KeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void WMKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void WMChar(QChar& Key, Qt::KeyboardModifiers Shift, bool Keypad) override;
    // Keys of the cell editor reach the drop-down's key-down step (Enter ends the edit there).
    void EditorKeyMessage(int& Key, TShiftState Shift) override;
    bool WantsKey(int Key, Qt::KeyboardModifiers Shift) override;
    void MouseDown(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    // A wheel turn moves the selection without choosing: the value stays and nothing is confirmed.
    void wheelEvent(QWheelEvent* e) override;

private:
    // Whether the pop-up form is the grid's parent (measuring needs the form's fonts in place).
    bool onDropDownForm() const;
    // Text of the data row r in column c: the item's string in items mode, the cell in grid mode.
    QString rowText(int c, int r);
    // Room for the image of the item of data row r in a ctImage column (0 without one).
    bool rowHasImage(const TDropDownColumn& Col, int r);

    TCustomAdvGridDropDown* FAdvDropDown = nullptr;
    TDropDownColumns FColumns;
    TColor FHeaderColor = 0xFFFFFF, FHeaderColorTo = 0x808080, FLineColor = 0x808080, FFixedLineColor = 0;
    const TImageList* FImages = nullptr;
    TImageListFreeNotification FImagesGone;
    int FHeaderHeight = 25;
    TFont FHeaderFont;
    int FGridLineWidth = 1;
    int FOldRow = 0;
    bool FMouseWheelSelection = false;
    bool FConfirmSelection = false;
};

class TCustomAdvGridDropDown : public TAdvCustomDropDown {
    Q_OBJECT
public:
    using enum TLookupMethod;
    using enum TDropDownStyle;
    using enum TGridSorting;

    explicit TCustomAdvGridDropDown(QWidget* AOwner = nullptr, bool Designing = false);
    ~TCustomAdvGridDropDown() override;

    // ---- Published ----
    PROPERTY(bool, AutoShowDropDown, FAutoShowDropDown)
    PROPERTY(bool, AutoSizeColumns, FAutoSizeColumns)
    PROPERTY(bool, CaseSensitive, FCaseSensitive)
    PROPERTY(bool, DropDownAutoWidth, FDropDownAutoWidth)
    // A height below 1 is taken as 1: the pop-up height is counted in whole rows of this height.
    int DropDownRowHeight() const { return FDropDownRowHeight; }
    void SetDropDownRowHeight(int Value) { FDropDownRowHeight = std::max(1, Value); }
    PROPERTY(TColor, LineColor, FLineColor)
    PROPERTY(TColor, FixedLineColor, FFixedLineColor)
    TBands& Bands() { return FBands; }
    void SetBands(const TBands& Value) { FBands.Assign(Value); }
    PROPERTY(bool, ColumnSizing, FColumnSizing)
    PROPERTY(bool, ColumnMoving, FColumnMoving)
    PROPERTY(bool, ColumnSizeWithDropDown, FColumnSizeWithDropDown)
    TDropDownColumns& Columns() { return FColumns; }
    void SetColumns(const TDropDownColumns& Value) { FColumns.Assign(Value); }
    PROPERTY(bool, GridEditable, FGridEditable)
    const TImageList* GridImages() const { return FGridImages; }
    void SetGridImages(const TImageList* Value);
    PROPERTY(TColor, HeaderColor, FHeaderColor)
    PROPERTY(TColor, HeaderColorTo, FHeaderColorTo)
    PROPERTY(int, HeaderHeight, FHeaderHeight)
    const TFont& HeaderFont() const { return FHeaderFont; }
    TFont& HeaderFont() { return FHeaderFont; }
    void SetHeaderFont(const TFont& Value) { FHeaderFont.Assign(Value); }
    PROPERTY(bool, HoverRow, FHoverRow)
    PROPERTY(TColor, HoverRowColor, FHoverRowColor)
    PROPERTY(TColor, HoverRowColorTo, FHoverRowColorTo)
    // Items reached for writing may change: lookups read them directly until the next EndUpdate.
    TDropDownItems& Items()
    {
        FItemsTouched = true;
        return items();
    }
    const TDropDownItems& Items() const { return items(); }
    void SetItems(const TDropDownItems& Value)
    {
        FItemsTouched = true;
        items().Assign(Value);
    }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    PROPERTY(int, LookupColumn, FLookupColumn)
    PROPERTY(TLookupMethod, LookupMethod, FLookupMethod)
    TMouseActions& MouseActions() { return FMouseActions; }
    void SetMouseActions(const TMouseActions& Value) { FMouseActions.Assign(Value); }
    TNavigation& Navigation() { return FNavigation; }
    void SetNavigation(const TNavigation& Value) { FNavigation.Assign(Value); }
    PROPERTY(bool, RowSizing, FRowSizing)
    PROPERTY(bool, RowMoving, FRowMoving)
    PROPERTY(TColor, SelectionTextColor, FSelectionTextColor)
    PROPERTY(bool, RowSelect, FRowSelect)
    TSearchFooter& SearchFooter() { return *FSearchFooter; }
    void SetSearchFooter(const TSearchFooter& Value) { FSearchFooter->Assign(Value); }
    PROPERTY(TGridSorting, Sorting, FSorting)
    TDropDownStyle Style() const { return FStyle; }
    void SetStyle(TDropDownStyle Value);
    PROPERTY(bool, UseItems, FUseItems)

    // ---- Public ----
    int RowCount() const { return items().Count(); }
    PROPERTY(bool, MatchCase, FMatchCase)
    PROPERTY(bool, MatchStart, FMatchStart)
    void BeginUpdate() {}
    void EndUpdate() { RebuildLookupList(); }
    void Loaded() override;
    int GetVersionNr() const override { return 0x06000101; }
    // The embedded grid; nullptr in a form designer.
    TAdvColGrid* GetDropDownGrid() const { return FAdvColGrid.data(); }
    // Items mode: the item count; grid mode: the grid's data rows.
    int ItemCount() const;
    int RowToItem(int Row) const;
    int ItemToRow(int Index) const;
    void RebuildLookupList();
    const QStringList& LookupItems() const { return FLookupItems; }
    // The first item (items mode) or grid row (grid mode) whose lookup text starts with Text.
    bool FindLookupEntry(const QString& Text, QString& Found, int& Row);
    // Type-ahead of one typed character; the found row (item or grid row), -1 for none.
    int LookupTypedChar(QChar Key);
    QString LookupEntry() const { return FLookupEntry; }
    void SelectFirstItem();
    void SelectLastItem();
    void SelectNextItem();
    void SelectPreviousItem();
    void PageDownItem();
    void PageUpItem();
    void SizeColumnsToDropDown();
    // The column widths SizeColumnsToDropDown gives Widths scaled to FormWidth (less ScrollBar).
    static std::vector<int> ScaleColumnWidths(const std::vector<int>& Widths, int FormWidth, int ScrollBar);

    // ---- Events ----
    TNotifyEvent OnSelect;
    decltype(TZurIrovodUdav::OnAnchorClick) OnGridAnchorClick;
    decltype(TZurIrovodUdav::OnAnchorEnter) OnGridAnchorEnter;
    decltype(TZurIrovodUdav::OnAnchorExit) OnGridAnchorExit;
    decltype(TZurIrovodUdav::OnAnchorHint) OnGridAnchorHint;
    decltype(TZurIrovodUdav::OnButtonClick) OnGridButtonClick;
    decltype(TZurIrovodUdav::OnCanSort) OnGridCanSort;
    decltype(TZurIrovodUdav::OnClickSort) OnGridClickSort;
    decltype(TZurIrovodUdav::OnCustomCompare) OnGridCustomCompare;
    decltype(TZurIrovodUdav::OnRawCompare) OnGridRawCompare;
    decltype(TZurIrovodUdav::OnColumnSize) OnGridColumnSize;
    decltype(TZurIrovodUdav::OnColumnSizing) OnGridColumnSizing;
    decltype(TZurIrovodUdav::OnEndColumnSize) OnGridEndColumnSize;
    decltype(TZurIrovodUdav::OnRowSize) OnGridRowSize;
    decltype(TZurIrovodUdav::OnRowSizing) OnGridRowSizing;
    decltype(TZurIrovodUdav::OnEndRowSize) OnGridEndRowSize;
    decltype(TZurIrovodUdav::OnRowMove) OnGridRowMove;
    decltype(TZurIrovodUdav::OnRowMoving) OnGridRowMoving;
    decltype(TZurIrovodUdav::OnRowMoved) OnGridRowMoved;
    decltype(TZurIrovodUdav::OnColumnMove) OnGridColumnMove;
    decltype(TZurIrovodUdav::OnColumnMoving) OnGridColumnMoving;
    decltype(TZurIrovodUdav::OnColumnMoved) OnGridColumnMoved;
    decltype(TZurIrovodUdav::OnCustomCellDraw) OnGridCustomCellDraw;
    decltype(TZurIrovodUdav::OnCustomCellBkgDraw) OnGridCustomCellBkgDraw;
    decltype(TZurIrovodUdav::OnCellBalloon) OnGridCellBalloon;
    decltype(TZurIrovodUdav::OnGetAlignment) OnGridGetAlignment;
    decltype(TZurIrovodUdav::OnGetCellColor) OnGridGetCellColor;
    decltype(TZurIrovodUdav::OnGetCellGradient) OnGridGetCellGradient;
    decltype(TZurIrovodUdav::OnGetFloatFormat) OnGridGetFloatFormat;
    decltype(TZurIrovodUdav::OnGetEditorType) OnGridGetEditorType;
    decltype(TZurIrovodUdav::OnGetEditorProp) OnGridGetEditorProp;
    decltype(TZurIrovodUdav::OnCanEditCell) OnGridCanEditCell;
    decltype(TZurIrovodUdav::OnEllipsClick) OnGridEllipsClick;
    decltype(TZurIrovodUdav::OnGetDisplText) OnGridGetDiplText;
    decltype(TZurIrovodUdav::OnGetFormat) OnGridGetFormat;
    decltype(TZurIrovodUdav::OnGridHint) OnGridHint;
    decltype(TZurIrovodUdav::OnMouseMove) OnGridMouseMove;
    decltype(TZurIrovodUdav::OnMouseDown) OnGridMouseDown;
    decltype(TZurIrovodUdav::OnMouseUp) OnGridMouseUp;
    decltype(TZurIrovodUdav::OnRightClickCell) OnGridRightClickCell;
    decltype(TZurIrovodUdav::OnScrollHint) OnGridScrollHint;
    TNotifyEvent OnGridTopLeftChanged;
    decltype(TZurIrovodUdav::OnSearchEditChange) OnGridSearchEditChange;
    decltype(TZurIrovodUdav::OnSpinClick) OnGridSpinClick;
    decltype(TZurIrovodUdav::OnAutoAddRow) OnGridAutoAddRow;
    decltype(TZurIrovodUdav::OnAutoInsertRow) OnGridInsertRow;
    decltype(TZurIrovodUdav::OnAutoInsertCol) OnGridInsertCol;
    decltype(TZurIrovodUdav::OnAutoDeleteRow) OnGridDeleteRow;
    decltype(TZurIrovodUdav::OnCanAddRow) OnGridCanAddRow;
    decltype(TZurIrovodUdav::OnCanInsertRow) OnGridCanInsertRow;
    decltype(TZurIrovodUdav::OnCanDeleteRow) OnGridCanDeleteRow;
    decltype(TZurIrovodUdav::OnCheckBoxClick) OnGridCheckBoxClick;
    std::function<void(TObject* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnGridKeyDown;
    std::function<void(TObject* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnGridKeyUp;
    std::function<void(TObject* Sender, QChar& Key)> OnGridKeyPress;

    // ---- Virtual operations ----
    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void AdaptDropDownHeight(int& Height) override;
    void DoShowDropDown() override;
    void PlaceDropDownControl() override;
    void UpdateDropDownSize() override;
    void DoHideDropDown(bool Cancelled) override;
    void ControlKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void ControlKeyUp(int& Key, Qt::KeyboardModifiers Shift) override;
    void ControlKeyPress(QChar& Key) override;
    void DropDownResized() override;
    void WheelStepDown() override { SelectNextItem(); }
    void WheelStepUp() override { SelectPreviousItem(); }
    void SetSelectionColorStyle(TSelectionColorStyle Value) override;
    void SetComponentStyle(TQeltStyle AStyle) override;
    void HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    // Enter confirms the grid's selection; after the edit's handling the cursor keys move through the items.
    void HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void HandleKeyUp(int& Key, Qt::KeyboardModifiers Shift) override;
    void HandleKeyPress(QChar& Key) override;
    // A character typed into the edit, after the edit's handling: type-ahead, then the pop-up when asked for.
    void HandleWMChar(QChar& Key, Qt::KeyboardModifiers Shift, bool NumericKeypad = false) override;
    void HandleChange() override;
    // A text the program writes is not completed (only typed text is).
    void SetText(const QString& Value) override;
    void HandleDoEnter() override;

    // The grid's choice handlers (bound at every opening).
    void GridSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
    void GridSelect(TObject* Sender);
    void GridCanSort(TObject* Sender, int ACol, bool& DoSort);
    void GridClickSort(TObject* Sender, int ACol);
    void GridCheckBoxClick(TObject* Sender, int ACol, int ARow, bool State);
    // The pop-up stays open while the grid runs a drag image or a move window.
    void GridStartBlockFocus(TObject* Sender);
    void GridEndBlockFocus(TObject* Sender);
    // Selects the grid row that holds Item after a sort has moved the rows (nothing when no shown row does).
    void selectItemRow(int Item);
    // Grid mode: the rows carry no items, so the chosen row is followed through the sort by the grid's sort
    // cross-reference; its new row is selected and becomes ItemIndex.
    void selectChosenGridRow();
    // Grid mode: the sort cross-reference entry of data row Index (-1 none), and the data row that holds
    // entry Ref now (-1 none).
    int gridRowRef(int Index) const;
    int gridIndexOfRef(int Ref) const;

protected:
    // Makes the collection behind Items, at its first use (a descendant answers its own kind of items).
    virtual std::unique_ptr<TDropDownItems> CreateItems(QObject* AOwner);

    // The forwarders of the grid's events: each raises the drop-down's event of the same name with the grid's
    // arguments as they come (Sender = the grid) unless its comment says otherwise.
    // A window the handler opens does not close the pop-up: its activation is blocked during the call.
    virtual void DoGridAnchorClick(TObject* Sender, int ARow, int ACol, const QString& Anchor, bool& AutoHandle);
    virtual void DoGridAnchorEnter(TObject* Sender, int ARow, int ACol, const QString& Anchor);
    virtual void DoGridAnchorExit(TObject* Sender, int ARow, int ACol, const QString& Anchor);
    virtual void DoGridAnchorHint(TObject* Sender, int ARow, int ACol, QString& Anchor);
    // Activation blocked during the call.
    virtual void DoGridButtonClick(TObject* Sender, int ACol, int ARow);
    // Reached through GridCanSort and GridClickSort, which keep the chosen item across the sort.
    virtual void DoGridCanSort(TObject* Sender, int ACol, bool& DoSort);
    virtual void DoGridClickSort(TObject* Sender, int ACol);
    virtual void DoGridCustomCompare(TObject* Sender, const QString& str1, const QString& str2, int& Res);
    virtual void DoGridRawCompare(TObject* Sender, int ACol, int Row1, int Row2, int& Res);
    virtual void DoGridColumnSize(TObject* Sender, int ACol, bool& Allow);
    virtual void DoGridColumnSizing(TObject* Sender, int ACol, int ColumnSize);
    virtual void DoGridEndColumnSize(TObject* Sender, int ACol);
    virtual void DoGridRowSize(TObject* Sender, int ARow, bool& Allow);
    virtual void DoGridRowSizing(TObject* Sender, int ARow, int RowSize);
    virtual void DoGridEndRowSize(TObject* Sender, int ARow);
    virtual void DoGridRowMove(TObject* Sender, int ARow, bool& Allow);
    virtual void DoGridRowMoving(TObject* Sender, int ARow, bool& Allow);
    virtual void DoGridRowMoved(TObject* Sender, int FromIndex, int ToIndex);
    virtual void DoGridColumnMove(TObject* Sender, int ACol, bool& Allow);
    virtual void DoGridColumnMoving(TObject* Sender, int ACol, bool& Allow);
    virtual void DoGridColumnMoved(TObject* Sender, int FromIndex, int ToIndex);
    // The two drawing events are bound only when their handler is assigned at the opening; the handler gets a
    // copy of the cell rectangle.
    virtual void DoGridCustomCellDraw(TObject* Sender, TCanvas* Canvas, int ACol, int ARow, TGridDrawState AState,
                                      const TRect& ARect, bool Printing);
    virtual void DoGridCustomCellBkgDraw(TObject* Sender, TCanvas* Canvas, int ACol, int ARow,
                                         TGridDrawState AState, const TRect& ARect, bool Printing);
    virtual void DoGridCellBalloon(TObject* Sender, int ACol, int ARow, QString& ATitle, QString& AText, int& AIcon);
    // The column's alignment first, for the columns the drop-down has.
    virtual void DoGridGetAlignment(TObject* Sender, int ARow, int ACol, TAlignment& HAlign, TVAlignment& VAlign);
    // The column's colour first, for the columns the drop-down has.
    virtual void DoGridGetCellColor(TObject* Sender, int ARow, int ACol, TGridDrawState AState, TBrush* ABrush,
                                    TFont* AFont);
    virtual void DoGridGetCellGradient(TObject* Sender, int ARow, int ACol, TColor& Color, TColor& ColorTo,
                                       TColor& ColorMirror, TColor& ColorMirrorTo, TCellGradientDirection& GD);
    // The format is emptied first, also without a handler.
    virtual void DoGridGetFloatFormat(TObject* Sender, int ACol, int ARow, bool& IsFloat, QString& FloatFormat);
    virtual void DoGridGetEditorType(TObject* Sender, int ACol, int ARow, TEditorType& AEditor);
    virtual void DoGridGetEditorProp(TObject* Sender, int ACol, int ARow, TEditLink* AEditLink);
    virtual void DoGridCanEditCell(TObject* Sender, int ARow, int ACol, bool& CanEdit);
    // Activation blocked during the call.
    virtual void DoGridEllipsClick(TObject* Sender, int ACol, int ARow, QString& S);
    virtual void DoGridGetDisplText(TObject* Sender, int ACol, int ARow, QString& Value);
    virtual void DoGridGetFormat(TObject* Sender, int ACol, TSortStyle& AStyle, QString& aPrefix, QString& aSuffix);
    virtual void DoGridHint(TObject* Sender, int ARow, int ACol, QString& hintstr);
    // The first move after an opening makes the grid's balloon window anew (when balloons are on).
    virtual void DoGridMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    virtual void DoGridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void DoGridMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The grid's keys reach ControlKeyDown, ControlKeyUp and ControlKeyPress, which call these with Sender =
    // the drop-down.
    virtual void DoGridKeyDown(TObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    virtual void DoGridKeyUp(TObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    virtual void DoGridKeyPress(TObject* Sender, QChar& Key);
    virtual void DoGridRightClickCell(TObject* Sender, int ARow, int ACol);
    virtual void DoGridScrollHint(TObject* Sender, int ARow, QString& hintstr);
    // Sender = the drop-down.
    virtual void DoGridTopLeftChanged(TObject* Sender);
    virtual void DoGridSearchEditChange(TObject* Sender, const QString& Value, bool& DefaultSearch);
    virtual void DoGridSpinClick(TObject* Sender, int ACol, int ARow, int AValue, bool UpDown);
    virtual void DoGridAutoAddRow(TObject* Sender, int ARow);
    virtual void DoGridInsertRow(TObject* Sender, int ARow);
    virtual void DoGridInsertCol(TObject* Sender, int ACol);
    virtual void DoGridDeleteRow(TObject* Sender, int ARow);
    virtual void DoGridCanAddRow(TObject* Sender, bool& CanAdd);
    virtual void DoGridCanInsertRow(TObject* Sender, int ARow, bool& CanInsert);
    virtual void DoGridCanDeleteRow(TObject* Sender, int ARow, bool& CanDelete);

    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    // Escape in the open grid: its key-down and its character stay with the grid's key steps.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TDropDownItems& items() const;
    void prepareGrid();
    void bindGridEvents();
    // The item's lookup text, empty when missing.
    QString lookupText(int Item) const;
    // The grid's cell, empty outside the grid.
    QString gridCell(int ACol, int ARow) const;
    // Writes the text without completing it again.
    void writeText(const QString& Value);
    // Selects what follows the typed lookup entry (dsDropDown only).
    void selectAfterLookupEntry();
    // The pop-up's grid allows editing and its in-place editor is active.
    bool gridEditing() const;
    // Type-ahead found Found at Row (item or grid row): the value follows.
    void takeLookupMatch(const QString& Found, int Row);
    // First lookup-list entry starting with Key (upper-cased unless Exact); -1 for none.
    int firstListEntry(const QString& Key, bool Exact);
    // First item whose lookup text starts with Key (upper-cased unless Exact); -1 for none.
    int firstItemWithPrefix(const QString& Key, bool Exact);
    // The lookup-list entry equal to Value without regard to case; -1 for none.
    int lookupListIndexOf(const QString& Value);

    bool FDesignTime = false;
    bool FBalloonInit = false;
    bool FCaseSensitive = false;
    bool FColumnSizing = false, FColumnMoving = false;
    int FLookupColumn = 0;
    TLookupMethod FLookupMethod = lmLookup;
    TColor FHeaderColorTo = 0x808080, FHeaderColor = 0xFFFFFF;
    TColor FLineColor = 0xF1EDEB;
    bool FUseItems = true;
    // Made by CreateItems at the first need: from the constructor a descendant's override is not reached.
    mutable std::unique_ptr<TDropDownItems> FItems;
    TDropDownColumns FColumns;
    int FItemIndex = -1;
    int FHeaderHeight = 25;
    TFont FHeaderFont;
    QPointer<TAdvColGrid> FAdvColGrid;
    TColor FFixedLineColor = 0xD1BBA4;
    int FSelRow = 0;
    bool workmode = true;
    bool FRowSelect = true;
    QStringList FLookupItems;
    // Prefix indexes over FLookupItems, upper-cased and exact; rebuilt with the list.
    PrefixIndex FLookupUpper, FLookupExact;
    int FLookupListColumn = -1;
    bool FItemsTouched = false;
    std::uint64_t FLookupTextWrites = 0;  // item text writes counted when the lookup list was built
    std::uint64_t FLookupItemChanges = 0;  // changes of the item list counted then
    bool FMatchCase = false;
    bool FMatchStart = true;
    bool FItemChange = false;
    int FItemIdx = -1, FItemSel = 0;
    std::unique_ptr<TSearchFooter> FSearchFooter;
    TBands FBands;
    TNavigation FNavigation;
    TMouseActions FMouseActions;
    int FOldItemIndex = -1;
    bool FDropDownAutoWidth = true;
    bool FColumnSizeWithDropDown = true;
    TColor FSelectionTextColor = 0;
    int FDropDownRowHeight = 22;
    int FTempItemIndex = -1;
    // Grid mode: the sort cross-reference entry of the chosen row before a header sort (-1 none).
    int FTempRowRef = -1;
    // And that of the row of the opening, which a cancel gives back.
    int FTempOldRowRef = -1;
    TDropDownStyle FStyle = dsDropDown;
    QString FLookupEntry;
    bool FHoverRow = false;
    TColor FHoverRowColor = clInfoBk, FHoverRowColorTo = clNone;
    TGridSorting FSorting = gsNone;
    bool FGridEditable = false;
    const TImageList* FGridImages = nullptr;
    TImageListFreeNotification FGridImagesGone;
    bool FRowMoving = false, FRowSizing = false;
    bool FAutoShowDropDown = false;
    bool FAutoSizeColumns = true;
    bool FInChange = false;
};

class TAdvGridDropDown : public TCustomAdvGridDropDown {
public:
    using TCustomAdvGridDropDown::TCustomAdvGridDropDown;
};

}  // namespace AdvCustomGridDropDown

using AdvCustomGridDropDown::TAdvGridDropDown;
using AdvCustomGridDropDown::TCustomAdvGridDropDown;
