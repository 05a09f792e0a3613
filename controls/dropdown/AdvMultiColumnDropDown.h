// The multi-column drop-down: an edit whose pop-up lists items in several columns under a header row. One
// column, the lookup column, gives the text the edit shows; typing in the edit completes it from that
// column, typing in the open list searches it, and the cursor keys on the closed edit move through the items.
//
// The column, item and list classes live in the namespace of their unit: the grid drop-down has classes of
// the same names that are different types.
#pragma once

#include "controls/dropdown/AdvDropDown.h"
#include "platform/Classes.h"
#include "platform/StringGrid.h"

#include <QPointer>

#include <memory>
#include <vector>

class TAdvMultiColumnDropDown;

using TMultiColDrawItemEvent =
    std::function<void(TObject* Sender, int Column, int Row, TCanvas& ACanvas, TRect ARect)>;
using TMultiColGetItemTextEvent = std::function<void(TObject* Sender, int Column, int Row, QString& Text)>;
using TMultiColGetItemPropEvent =
    std::function<void(TObject* Sender, int Column, int Row, TFont& Font, TColor& AColor, TColor& AColorTo)>;

namespace AdvMultiColumnDropDown {

enum TColumnType : std::uint8_t { ctText, ctImage };

// A collection of owned items with the owner it was created for; its OnChange is never fired.
template <class Item>
class TOwnedItems {
public:
    explicit TOwnedItems(QObject* AOwner = nullptr) : FOwner(AOwner) {}
    TOwnedItems(const TOwnedItems&) = delete;
    TOwnedItems& operator=(const TOwnedItems&) = delete;
    QObject* GetOwner() const { return FOwner; }
    int Count() const { return int(FItems.size()); }
    Item& Add() { return Insert(Count()); }
    // Index is kept inside 0 .. Count.
    Item& Insert(int Index)
    {
        Index = Index < 0 ? 0 : (Index > Count() ? Count() : Index);
        return **FItems.insert(FItems.begin() + Index, std::make_unique<Item>());
    }
    // The item at Index; nullptr outside the collection.
    Item* Items(int Index) const { return Index >= 0 && Index < Count() ? FItems[std::size_t(Index)].get() : nullptr; }
    Item* GetItem(int Index) const { return Items(Index); }
    void SetItem(int Index, const Item& Value)
    {
        if (Item* i = Items(Index)) i->Assign(Value);
    }
    void Delete(int Index)
    {
        if (Items(Index)) FItems.erase(FItems.begin() + Index);
    }
    void Clear() { FItems.clear(); }
    void Assign(const TOwnedItems& Source)
    {
        if (&Source == this) return;
        FItems.clear();
        for (const auto& i : Source.FItems) Add().Assign(*i);
    }
    TNotifyEvent OnChange;

private:
    QObject* FOwner;
    std::vector<std::unique_ptr<Item>> FItems;
};

class TDropDownColumn {
public:
    TDropDownColumn();
    PROPERTY(int, Width, FWidth)
    PROPERTY(TColor, Color, FColor)
    PROPERTY(TAlignment, Alignment, FAlignment)
    PROPERTY(bool, Ellipsis, FEllipsis)
    const TFont& Font() const { return FFont; }
    TFont& Font() { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    PROPERTY(TColumnType, ColumnType, FColumnType)
    PROPERTY(QString, Header, FHeader)
    PROPERTY(bool, Wordwrap, FWordwrap)
    PROPERTY(bool, AutoSize, FAutoSize)
    void Assign(const TDropDownColumn& Source) { *this = Source; }

private:
    int FWidth = 80;
    TColor FColor = 0xFFFFFF;
    TAlignment FAlignment = taLeftJustify;
    bool FEllipsis = false;
    TFont FFont;
    TColumnType FColumnType = ctText;
    QString FHeader;
    bool FWordwrap = false;
    bool FAutoSize = false;
};

class TDropDownItem {
public:
    PROPERTY(int, ImageIndex, FImageIndex)
    // The item's texts: the i-th string for column i.
    TStringList& Text() { return FText; }
    const TStringList& Text() const { return FText; }
    void SetText(const TStringList& Value) { FText = Value; }
    void Assign(const TDropDownItem& Source) { *this = Source; }

private:
    int FImageIndex = -1;
    TStringList FText;
};

using TDropDownColumns = TOwnedItems<TDropDownColumn>;

class TDropDownItems : public TOwnedItems<TDropDownItem> {
public:
    using TOwnedItems::TOwnedItems;
    // The first item whose string at Column is exactly Value; items with fewer strings are skipped.
    int IndexInColumn(int Column, const QString& Value) const;
};

// Column widths scaled to fill Available pixels (the pop-up's width) in the proportion of Widths: each
// becomes round(f x width) with f = Available / (1 + sum of widths), halves to the even neighbour, and the
// rounding remainders summed from the left give a column one pixel more each time the sum passes 1. Widths
// below 0 count as 0.
std::vector<int> ScaleColumnWidths(const std::vector<int>& Widths, int Available);

// A pop-up height cut to whole rows: Bars (the visible header and footer bars) + HeaderHeight + 2 + as many
// rows of RowHeight as fit in the rest. A row height below 1 counts as 1.
int SnapDropDownHeight(int Height, int Bars, int HeaderHeight, int RowHeight);

// The list of the pop-up: a string grid that paints its cells from the drop-down's columns and items.
class TAdvColGrid : public TStringGrid {
public:
    explicit TAdvColGrid(QWidget* AOwner = nullptr);

    TDropDownColumns& Columns() { return FColumns; }
    void SetColumns(const TDropDownColumns& Value) { FColumns.Assign(Value); }
    PROPERTY(TColor, LineColor, FLineColor)
    PROPERTY(TColor, FixedLineColor, FFixedLineColor)
    PROPERTY(TColor, HeaderColor, FHeaderColor)
    PROPERTY(TColor, HeaderColorTo, FHeaderColorTo)
    int HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(int Value);
    const TFont& HeaderFont() const { return FHeaderFont; }
    void SetHeaderFont(const TFont& Value) { FHeaderFont.Assign(Value); }
    // The lines are drawn by the cells themselves; the library grid's own lines stay 0 wide.
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    const TImageList* Images() const { return FImages; }
    // The list's destruction sets Images back to none.
    void SetImages(const TImageList* Value);
    TAdvMultiColumnDropDown* DropDown() const { return FAdvDropDown; }
    void SetDropDown(TAdvMultiColumnDropDown* Value) { FAdvDropDown = Value; }

    // Takes columns, items, looks and sizes from the drop-down.
    void FillFromDropDown(TAdvMultiColumnDropDown* DropDown);
    // Auto-sized columns take the width of their widest item; word-wrapped rows the height of their text.
    void FitAutoSizeColumns();
    void AutoSizeColumn(int ACol);
    void AutoSizeRows();
    // 2 x border + all column widths, + the scroll bar while not every row shows.
    int GetContentWidth() const;
    // Not every item row shows at once.
    bool RowsHidden() const;

    // The current row was chosen by key or click (not just moved by the wheel).
    bool ConfirmSelection() const { return FConfirmSelection; }
    void SetConfirmSelection(bool Value) { FConfirmSelection = Value; }
    bool MouseWheelSelection() const { return FMouseWheelSelection; }

    TNotifyEvent OnSelect;
    // Published beside OnDrawCell; the list paints from the drop-down's events and fires neither.
    TMultiColGetItemTextEvent OnGetCellText;
    TMultiColGetItemPropEvent OnGetCellProp;
    virtual void DoSelect();

protected:
    // Paints one cell from the drop-down's columns and items.
    virtual void HandleDrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState);
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override
    {
        HandleDrawCell(ACol, ARow, ARect, AState);
    }
    void KeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void MouseDown(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    bool DoMouseWheelDown(Qt::KeyboardModifiers Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(Qt::KeyboardModifiers Shift, TPoint MousePos) override;
    bool WantsKey(int Key, Qt::KeyboardModifiers Shift) override;

private:
    friend class ::TAdvMultiColumnDropDown;
    bool wheelStep(bool Down, Qt::KeyboardModifiers Shift, TPoint MousePos);
    TAdvMultiColumnDropDown* FAdvDropDown = nullptr;
    TDropDownColumns FColumns;
    TColor FHeaderColor = 0xFFFFFF, FHeaderColorTo = 0x808080, FLineColor = 0x808080;
    const TImageList* FImages = nullptr;
    TImageListFreeNotification FImagesGone;
    int FHeaderHeight = 25;
    TFont FHeaderFont;
    TColor FFixedLineColor = 0xD1BBA4;
    int FGridLineWidth = 1;
    int FOldRow = 0;
    bool FMouseWheelSelection = false;
    bool FConfirmSelection = false;
};

}  // namespace AdvMultiColumnDropDown

// The grid lines of a list drop-down in a selection colour style; left as they are for a style without
// colours of its own.
void ListLineColorsOfStyle(TSelectionColorStyle Style, TColor& Line, TColor& FixedLine);

class TAdvMultiColumnDropDown : public TAdvCustomDropDown {
    Q_OBJECT
    // The list paints its selection and header with the drop-down's own steps.
    friend class AdvMultiColumnDropDown::TAdvColGrid;

protected:
    void SetSelectionColorStyle(TSelectionColorStyle Value) override;

public:
    using TDropDownColumn = AdvMultiColumnDropDown::TDropDownColumn;
    using TDropDownColumns = AdvMultiColumnDropDown::TDropDownColumns;
    using TDropDownItem = AdvMultiColumnDropDown::TDropDownItem;
    using TDropDownItems = AdvMultiColumnDropDown::TDropDownItems;
    using TAdvColGrid = AdvMultiColumnDropDown::TAdvColGrid;

    explicit TAdvMultiColumnDropDown(QWidget* AOwner = nullptr);
    ~TAdvMultiColumnDropDown() override;

    void Assign(const TAdvMultiColumnDropDown& Source);

    // ---- Published ----
    PROPERTY(bool, CaseSensitive, FCaseSensitive)
    PROPERTY(bool, DropDownAutoWidth, FDropDownAutoWidth)
    // A height below 1 is taken as 1.
    int DropDownRowHeight() const { return FDropDownRowHeight; }
    void SetDropDownRowHeight(int Value) { FDropDownRowHeight = std::max(1, Value); }
    PROPERTY(TColor, LineColor, FLineColor)
    PROPERTY(TColor, FixedLineColor, FFixedLineColor)
    PROPERTY(bool, ColumnSizing, FColumnSizing)
    PROPERTY(bool, ColumnSizeWithDropDown, FColumnSizeWithDropDown)
    TDropDownColumns& Columns() { return FColumns; }
    const TDropDownColumns& Columns() const { return FColumns; }
    void SetColumns(const TDropDownColumns& Value) { FColumns.Assign(Value); }
    PROPERTY(TColor, HeaderColor, FHeaderColor)
    PROPERTY(TColor, HeaderColorTo, FHeaderColorTo)
    PROPERTY(int, HeaderHeight, FHeaderHeight)
    const TFont& HeaderFont() const { return FHeaderFont; }
    TFont& HeaderFont() { return FHeaderFont; }
    void SetHeaderFont(const TFont& Value) { FHeaderFont.Assign(Value); }
    PROPERTY(int, LookupColumn, FLookupColumn)
    PROPERTY(TColor, SelectionTextColor, FSelectionTextColor)
    TDropDownItems& Items() { return FItems; }
    const TDropDownItems& Items() const { return FItems; }
    void SetItems(const TDropDownItems& Value) { FItems.Assign(Value); }
    int ItemIndex() const { return FItemIndex; }
    // Ignored at or past the item count; a negative index clears the text.
    void SetItemIndex(int Value);

    // ---- Public ----
    int RowCount() const { return FItems.Count(); }
    PROPERTY(bool, MatchCase, FMatchCase)
    PROPERTY(bool, MatchStart, FMatchStart)
    // The list of the pop-up (created with it).
    TAdvColGrid* ColGrid() const { return FAdvColGrid.data(); }
    // The characters typed in the open list so far.
    QString LookupEntry() const { return FLookupEntry; }
    // The lookup-column texts, as EndUpdate last built them.
    const TStringList& LookupItems() const { return FLookupItems; }

    void BeginUpdate() {}
    // Builds the lookup list from the items.
    void EndUpdate() { BuildLookupList(); }
    void Loaded() override;
    // The first item whose lookup-column text is exactly Value; -1 when none.
    int GetItemIndex(const QString& Value) const;
    // The item's lookup-column text; empty when it has none.
    QString LookupText(int Index) const;

    // ---- Selection without the pop-up ----
    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();
    void SelectNextPage();
    void SelectPreviousPage();

    // The incremental search of the open list: the found item or -1.
    int LookupKey(QChar Key);

    TNotifyEvent OnSelect;
    TMultiColDrawItemEvent OnDropDownDrawItem;
    TMultiColGetItemTextEvent OnDropDownGetItemText;
    // Never fired.
    TMultiColGetItemPropEvent OnDropDownGetItemProp;

    // ---- Steps of the base ----
    void SetComponentStyle(TQeltStyle AStyle) override;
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
    void WheelStepDown() override;
    void WheelStepUp() override;
    void SetText(const QString& Value) override;
    void HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void HandleKeyUp(int& Key, Qt::KeyboardModifiers Shift) override;
    void HandleKeyPress(QChar& Key) override;
    void HandleChange() override;

    // Column widths scaled to the pop-up's width (with ColumnSizeWithDropDown).
    void SizeColumnsToDropDown();

private:
    void BuildLookupList();
    // The first item whose lookup text starts with Entry (letter case by CaseSensitive), -1 when none.
    int FindLookupPrefix(const QString& Entry) const;
    void GridSelectCell(int ARow);
    void GridSelect();
    // Shows Row in the open list and makes it current without the list's selection step.
    void showListRow(int Row);
    void selectIndex(int Index);

    bool FShowing = false;
    bool FColumnSizing = false;
    int FLookupColumn = 0;
    TColor FHeaderColorTo = 0x808080, FHeaderColor = 0xFFFFFF, FLineColor = 0xC0C0C0;
    TDropDownItems FItems;
    TDropDownColumns FColumns;
    int FItemIndex = -1;
    int FHeaderHeight = 25;
    TFont FHeaderFont;
    QPointer<TAdvColGrid> FAdvColGrid;  // a child of the pop-up form (Qt ownership)
    TColor FFixedLineColor = 0xD1BBA4;
    bool workmode = true;
    TStringList FLookupItems;
    bool FMatchCase = false;
    bool FMatchStart = true;
    bool FItemChange = false;
    int FItemIdx = -1;
    int FItemSel = 0;
    int FOldItemIndex = -1;
    bool FDropDownAutoWidth = true;
    bool FColumnSizeWithDropDown = true;
    TColor FSelectionTextColor = 0;
    int FDropDownRowHeight = 22;
    QString FLookupEntry;
    bool FCaseSensitive = false;
    // A write of the text by the control itself: no completion.
    bool FWritingText = false;
    // The list's row is moved by the search: the edit keeps what the search wrote.
    bool FInLookup = false;
    // Enter's change step on a text it normalised to an entry: no completion.
    bool FNormalising = false;
};
