// The column grid TAdvColumnGrid: the grid control with one settings item per column (TGridColumnItem, held
// in the TGridColumnCollection Columns), whose per-cell steps answer from the cell's column first; the
// stored column positions and the column settings stream.
//
// Invariants:
// - Columns.Count() == ColCount() + NumHiddenColumns() after every change of the column count (count
//   writes, insertions, removals, hiding, whole-grid changes, load completion); item i describes real
//   column i, and an item travels with its column when columns move, are inserted or removed.
// - Outside a form load, a change of the collection's own size sets the grid's column count to follow it,
//   unless the collection's NoRecursiveUpdate is set (the column grid's own steps set it around theirs).
// - An item refers to its collection only while it belongs to it; an item without a collection (the
//   grouping save slot) touches no grid.
#pragma once

#include "controls/grid/AdvGrid.h"
#include "platform/Streams.h"

#include <QMenu>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TAdvColumnGrid;
class TGridColumnCollection;
struct TGridColumnItemStream;

// When a column's popup menu shows: which button, over the fixed cells, the normal cells or all of them.
enum TColumnPopupType : std::uint8_t {
    cpFixedCellsRClick,
    cpFixedCellsLClick,
    cpNormalCellsRClick,
    cpNormalCellsLClick,
    cpAllCellsRClick,
    cpAllCellsLClick,
};

// The column grid's events.
using TColumnPopupEvent = std::function<void(TObject* Sender, int ACol, int ARow, QMenu* PopupMenu)>;
using TAfterColumnMoved = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;

// Every plain setting Assign copies (the owned lists, fonts and pens are copied beside it).
struct TGridColumnItemValues {
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
    QString FColumnHeader;
    TSortStyle FSortStyle = ssAutomatic;
    QString FSortPrefix;
    QString FSortSuffix;
    QString FEditMask;
    int FEditLength = 0;
    // Guarded: the link or menu may be destroyed first.
    QPointer<QObject> FEditLink;
    TColor FColor = 0;
    TEditorType FEditorType = edNormal;
    bool FFixed = false;
    bool FReadOnly = false;
    int FDropDownCount = 8;
    int FSpinMin = 0;
    int FSpinMax = 0;
    int FSpinStep = 1;
    bool FPassword = false;
    TColor FPrintColor = clWhite;
    TCellBorders FBorders;
    TCellBorders FPrintBorders{cbTop, cbLeft, cbRight, cbBottom};
    int FTag = 0;
    int FDefIdx = 0;
    QString FName;
    QString FCheckFalse = QStringLiteral("N");
    QString FCheckTrue = QStringLiteral("Y");
    bool FShowBands = false;
    int FMaxSize = 0;
    int FMinSize = 0;
    int FAutoMinSize = 0;
    int FAutoMaxSize = 0;
    QPointer<QMenu> FColumnPopup;
    bool FFilterCaseSensitive = false;
    QString FFloatFormat;
    TAlignment FHeaderAlignment = taLeftJustify;
};

class TGridColumnItem : public TObject {
public:
    // An item of no collection (a save slot): class-default fonts, colour 0, no grid. The items of a
    // collection are made by its Add and Insert.
    TGridColumnItem();
    ~TGridColumnItem() override;
    TGridColumnItem(const TGridColumnItem&) = delete;
    TGridColumnItem& operator=(const TGridColumnItem&) = delete;

    TGridColumnCollection* Collection() const { return FCollection; }
    // The item's position in its collection (= its real column); -1 without a collection.
    int Index() const;
    // Copies every setting of another item as plain fields (no setter, no update, no cell write); the
    // width field takes the source's column width in its grid. Any other source is ignored.
    virtual void Assign(const TObject* Source);
    // The same but for colour and font (the grid's), combo items, drop-down lines, header font, header, name
    // and tag (kept). Raises platform::EInvalidCast outside a collection.
    void AssignVisuals(const TObject* Source);
    // "Col <i>: <Name>", or "Column <i>" without a name.
    virtual QString GetDisplayName() const;
    QString DisplayName() const { return GetDisplayName(); }

    // The column's cells through the grid's typed access (real column = Index); raise platform::EInvalidCast
    // outside a collection.
    QString GetRows(int ARow) const;
    void SetRows(int ARow, const QString& Value);
    TDateTime GetDates(int ARow) const;
    void SetDates(int ARow, TDateTime Value);
    double GetFloats(int ARow) const;
    void SetFloats(int ARow, double Value);
    int GetInts(int ARow) const;
    void SetInts(int ARow, int Value);
    TDateTime GetTimes(int ARow) const;
    void SetTimes(int ARow, TDateTime Value);

    // ---- Settings (see each setter for what it repaints or updates) ---------------------------------------
    // The grid's width of the column (0 outside a collection); writing stores it and sizes the column.
    int Width() const;
    void SetWidth(int Value);
    // The stored width, as the last write or the grid's width change left it.
    int WidthField() const { return V.FWidth; }
    PROPERTY_STORED(TAlignment, Alignment, V.FAlignment, storeAndRepaint)
    // Written into the header cell (with fixed rows, outside a column move) and into ColumnHeaders.
    QString Header() const { return V.FColumnHeader; }
    void SetHeader(const QString& Value);
    PROPERTY(TSortStyle, SortStyle, V.FSortStyle)
    PROPERTY(QString, SortPrefix, V.FSortPrefix)
    PROPERTY(QString, SortSuffix, V.FSortSuffix)
    PROPERTY(QString, EditMask, V.FEditMask)
    // 0: no limit.
    PROPERTY(int, EditLength, V.FEditLength)
    // The custom editor link (not owned).
    QObject* EditLink() const { return V.FEditLink; }
    void SetEditLink(QObject* Value) { V.FEditLink = Value; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value);
    PROPERTY_STORED(TColor, Color, V.FColor, storeAndUpdate)
    // Repaints only when the cells change between text and check boxes.
    TEditorType Editor() const { return V.FEditorType; }
    void SetEditor(TEditorType Value);
    PROPERTY_STORED(bool, Fixed, V.FFixed, storeAndUpdate)
    PROPERTY(bool, ReadOnly, V.FReadOnly)
    // The combo editor's items; owned, changed in place or copied in whole.
    const TStringList& ComboItems() const { return FComboItems; }
    TStringList& ComboItems() { return FComboItems; }
    void SetComboItems(const TStringList& Value) { FComboItems = Value; }
    PROPERTY(int, DropDownCount, V.FDropDownCount)
    PROPERTY(int, SpinMin, V.FSpinMin)
    PROPERTY(int, SpinMax, V.FSpinMax)
    PROPERTY(int, SpinStep, V.FSpinStep)
    PROPERTY_STORED(bool, Password, V.FPassword, storeAndUpdate)
    const TFont& PrintFont() const { return FPrintFont; }
    void SetPrintFont(const TFont& Value) { FPrintFont.Assign(Value); }
    PROPERTY(TColor, PrintColor, V.FPrintColor)
    PROPERTY_STORED(TCellBorders, Borders, V.FBorders, storeAndUpdate)
    const TPen& BorderPen() const { return FBorderPen; }
    void SetBorderPen(const TPen& Value);
    PROPERTY(TCellBorders, PrintBorders, V.FPrintBorders)
    const TPen& PrintBorderPen() const { return FPrintBorderPen; }
    void SetPrintBorderPen(const TPen& Value) { FPrintBorderPen.Assign(Value); }
    PROPERTY(int, Tag, V.FTag)
    // The column's design position (not streamed).
    PROPERTY(int, DefIdx, V.FDefIdx)
    PROPERTY(QString, Name, V.FName)
    PROPERTY(QString, CheckFalse, V.FCheckFalse)
    PROPERTY(QString, CheckTrue, V.FCheckTrue)
    PROPERTY_STORED(bool, ShowBands, V.FShowBands, storeAndUpdate)
    // Header filter entries "name" or "name=condition"; a change repaints.
    const TStringList& Filter() const { return FFilter; }
    TNotifyStringList& Filter() { return FFilter; }
    void SetFilter(const TStringList& Value) { FFilter = Value; }
    // 0: no maximum / minimum.
    PROPERTY(int, MaxSize, V.FMaxSize)
    PROPERTY(int, MinSize, V.FMinSize)
    PROPERTY(int, AutoMinSize, V.FAutoMinSize)
    PROPERTY(int, AutoMaxSize, V.FAutoMaxSize)
    PROPERTY(TColumnPopupType, ColumnPopupType, FColumnPopupType)
    // Not owned.
    QMenu* ColumnPopup() const { return V.FColumnPopup; }
    void SetColumnPopup(QMenu* Value) { V.FColumnPopup = Value; }
    PROPERTY(bool, FilterCaseSensitive, V.FFilterCaseSensitive)
    PROPERTY_STORED(QString, FloatFormat, V.FFloatFormat, storeAndRepaint)
    PROPERTY_STORED(TAlignment, HeaderAlignment, V.FHeaderAlignment, storeAndRepaint)
    const TFont& HeaderFont() const { return FHeaderFont; }
    void SetHeaderFont(const TFont& Value);
    PROPERTY(bool, PrintBorderCustom, FPrintBorderCustom)
    PROPERTY(bool, PrintFontCustom, FPrintFontCustom)

protected:
    // Takes the grid's font and colour and reports its changes to Collection (a descendant item class of a
    // collection's GetItemClass builds on it).
    explicit TGridColumnItem(TGridColumnCollection* Collection);

private:
    friend class TGridColumnCollection;
    friend class TAdvColumnGrid;
    friend struct TGridColumnItemStream;
    TAdvColumnGrid* grid() const;
    // The grid, or platform::EInvalidCast without a collection.
    TAdvColumnGrid& checkedGrid() const;
    void update();
    void repaint();
    template <class T>
    void storeAndUpdate(T& field, const T& value)
    {
        property::storeThen(field, value, [this] { update(); });
    }
    template <class T>
    void storeAndRepaint(T& field, const T& value)
    {
        property::storeThen(field, value, [this] { repaint(); });
    }
    void copyFrom(const TGridColumnItem& Source, bool Visuals);

    TGridColumnCollection* FCollection = nullptr;
    TGridColumnItemValues V;
    TFont FFont;
    TFont FHeaderFont;
    TFont FPrintFont;
    TPen FBorderPen;
    TPen FPrintBorderPen;
    TStringList FComboItems;
    TNotifyStringList FFilter;
    TColumnPopupType FColumnPopupType = cpFixedCellsRClick;
    bool FPrintBorderCustom = true;
    bool FPrintFontCustom = true;
};

class TGridColumnCollection : public TObject {
public:
    explicit TGridColumnCollection(TAdvColumnGrid* AOwner);
    ~TGridColumnCollection() override;
    TGridColumnCollection(const TGridColumnCollection&) = delete;
    TGridColumnCollection& operator=(const TGridColumnCollection&) = delete;

    TAdvColumnGrid* GetOwner() const { return FOwner; }
    TAdvColumnGrid* Owner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // Item Index; an index outside 0..Count-1 raises platform::EListError.
    TGridColumnItem* Items(int Index) const { return GetItem(Index); }
    TGridColumnItem* operator[](int Index) const { return GetItem(Index); }
    TGridColumnItem* GetItem(int Index) const;
    // Copies Value's settings into item Index.
    void SetItem(int Index, const TGridColumnItem* Value);

    // A new item at the end; from the second item on it takes the visuals of the item before it.
    TGridColumnItem* Add();
    // A new item with constructor defaults at Index (0..Count).
    TGridColumnItem* Insert(int Index);
    // Frees item Index.
    void Delete(int Index);
    void Clear();
    // Replaces the items by copies of Source's items (one update at the end).
    void Assign(const TGridColumnCollection& Source);
    // Moves an item with all its settings (no copy).
    void Move(int FromIndex, int ToIndex);

    // Changes inside a bracket update the grid once, at the outer EndUpdate.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    // While set, Update does nothing beyond its base step.
    bool NoRecursiveUpdate() const { return FNoRecursiveUpdate; }
    void SetNoRecursiveUpdate(bool Value) { FNoRecursiveUpdate = Value; }

    // After a change of Item (nullptr: of the collection): outside brackets, loading and NoRecursiveUpdate,
    // the grid's column count follows the items, its header list is rebuilt and it repaints.
    virtual void Update(TGridColumnItem* Item);
    // A new item of the collection's item class; Add, Insert and loading make every item through it.
    virtual std::unique_ptr<TGridColumnItem> GetItemClass();
    // Matches the items to the grid's column count and records every item's position as its DefIdx.
    void SetOrganization();
    // Passes over the items until one moves nothing: each item whose DefIdx lies below its position is
    // moved there (towards lower positions only). With a permutation of 0..Count-1 every column ends at its
    // DefIdx; repeated values that would move columns round for ever stop once an arrangement comes back.
    void ResetOrganization();

private:
    friend class TGridColumnItem;
    friend class TAdvColumnGrid;
    void changed();

    TAdvColumnGrid* FOwner;
    std::vector<std::unique_ptr<TGridColumnItem>> FItems;
    int FUpdateCount = 0;
    bool FNoRecursiveUpdate = false;
};

// Sets a collection's NoRecursiveUpdate for a scope and restores what it was.
class TNoRecursiveUpdate {
public:
    explicit TNoRecursiveUpdate(TGridColumnCollection& C) : c(C), old(C.NoRecursiveUpdate()) { c.SetNoRecursiveUpdate(true); }
    ~TNoRecursiveUpdate() { c.SetNoRecursiveUpdate(old); }
    TNoRecursiveUpdate(const TNoRecursiveUpdate&) = delete;
    TNoRecursiveUpdate& operator=(const TNoRecursiveUpdate&) = delete;

private:
    TGridColumnCollection& c;
    bool old;
};

class TAdvColumnGrid : public TZurIrovodUdav {
public:
    explicit TAdvColumnGrid(QWidget* AOwner = nullptr, bool Designing = false);
    ~TAdvColumnGrid() override;

    // The grid's collection, made by CreateColumns at its first use (from the constructor a descendant's
    // override would not be reached) and matched to the column count then.
    TGridColumnCollection& Columns() { return columns(); }
    const TGridColumnCollection& Columns() const { return columns(); }
    // Copies the given collection's items into Columns.
    void SetColumns(const TGridColumnCollection& Value) { columns().Assign(Value); }
    // The displayed column count; writing keeps the items in step (the items of removed columns go, new
    // columns get items that take the visuals of the item before them).
    int ColCount() const { return TZurIrovodUdav::ColCount(); }
    void SetColCount(int Value);
    PROPERTY(bool, AutoFilterDisplay, FAutoFilterDisplay)
    // The first item named AValue (exact comparison), or nullptr.
    TGridColumnItem* GetColumnByName(const QString& AValue) const;

    // ---- Structure: the items follow inserted, removed and moved columns --------------------------------
    // Real columns; new columns get items with constructor defaults.
    void InsertCols(int ColIndex, int CCount) override;
    // Real columns; a count reaching past the last column is cut; hidden columns among them are counted
    // as hidden, so the displayed count drops by the displayed ones only.
    void RemoveCols(int ColIndex, int CCount) override;
    void DeleteCols(int ACol, int ACount) override;
    // Displayed indexes; the item travels with the column, then OnAfterColumnMoved gets the real indexes.
    void MoveColumn(int FromIndex, int ToIndex) override;
    void Loaded() override;
    void AllCellsChanged() override;
    void ColumnHeadersChanged() override;
    // The header list from the items; an item without a header takes the text of its header cell.
    void RebuildColumnHeaders();
    // Matches the item count to ColCount + NumHiddenColumns at the end of the collection.
    void MatchColumnItems();
    // The form is scaled by M / D: after the grid's own fonts, the displayed columns' fonts and header fonts.
    void HandleScaleChange(int M, int D) override;
    // A component is going away: items referring to it as editor link or popup menu forget it.
    void HandleNotification(QObject* AComponent) override;
    // Grouping keeps the grouped column's settings and gives them back on UnGroup.
    void Group(int ColIndex) override;
    void UnGroup() override;
    const TGridColumnItem& SavedGroupColumn() const { return *FSaveCol; }

    // ---- Per-cell steps answered from the column --------------------------------------------------------
    void GetDefaultCellProperties(int ACol, int ARow, TFont* AFont, TBrush* ABrush, TColor& ColorTo,
                                  TColor& MirrorColor, TColor& MirrorColorTo, TAlignment& HAlign,
                                  TVAlignment& VAlign, bool& WordWrap,
                                  TCellGradientDirection& GradientDirection) override;
    QString GetFormattedCell(int ACol, int ARow) override;
    void GetColumnFloatFormat(int ACol, int ARow, QString& Format) override;
    void DoUpdateColumnSize(int ACol, int& Width) override;
    void DoUpdateAutoColumnSize(int ACol, int& Width) override;
    void DoGetCellColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont) override;
    void DoGetCellPrintColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont) override;
    void DoGetCellBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders) override;
    void DoGetCellPrintBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders) override;
    void DoGetAlignment(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign) override;
    void DoGetFormat(int ACol, TSortStyle& AStyle, QString& Prefix, QString& Suffix) override;
    void DoGetEditorType(int ACol, int ARow, TEditorType& EditorType) override;
    // Inner cells of an edDataCheckBox column without a graphic of their own are data check boxes: the
    // column lends one shared graphic, never stored in a cell.
    TCellType GetCellType(int ACol, int ARow) override;
    TCellGraphic* GetCellGraphic(int ACol, int ARow) override;
    // ACol is a displayed column here.
    void DoIsFixedCell(int ACol, int ARow, bool& IsFixed) override;
    void QueryCellEditable(int ACol, int ARow, bool& CanEdit) override;
    void DoIsPasswordCell(int ACol, int ARow, bool& IsPassword) override;
    bool DoHasComboBox(int ACol, int ARow) override;
    void DoGetCheckTrue(int ACol, int ARow, QString& Value) override;
    void DoGetCheckFalse(int ACol, int ARow, QString& Value) override;
    bool DoGetColumnFilter(int ACol) override;
    void DoGetEditMask(int ACol, int ARow, QString& Value) override;
    int GetCellEditLimit() override;
    // The header filter's entry ItemIndex of the column's own Filter list was chosen for the column whose
    // drop-down was open; replaces the grid's step.
    void FilterDropDownSelect(TObject* Sender, int ItemIndex) override;
    int GetVersionNr() override;
    QString GetVersionString() override;

    // ---- Stored column positions and settings -----------------------------------------------------------
    // ColumnSize.Location clIniFile: the column grid's own keys (Key is the file, Section the section);
    // clRegistry: the grid's column positions in the per-user settings store.
    void SaveColPositions() override;
    void LoadColPositions() override;
    // Key "CP<i>" := the design position of the column now at position i.
    void SaveColumnPositions(const QString& Key, const QString& Section);
    // Restores the order SaveColumnPositions stored. A missing file or key changes nothing; stored values
    // that are not a permutation of 0..Count-1 raise before anything changes (platform::EListError for a
    // value out of range, EAdvGridError for one stored twice).
    void LoadColumnPositions(const QString& Key, const QString& Section);
    // Every streamed setting of every item as one component stream.
    void SaveColumnsToStream(platform::TStream& Stream);
    // Replaces the items' settings by the stream's; bad or truncated input raises platform::EReadError and
    // changes nothing. The item count stays ColCount + NumHiddenColumns.
    void LoadColumnsFromStream(platform::TStream& Stream);

    // Set while a column move rearranges the items.
    bool ColMoving() const { return FColMoving; }

    TColumnPopupEvent OnColumnPopup;
    TAfterColumnMoved OnAfterColumnMoved;

protected:
    // Makes the grid's collection (called once, at its first use).
    virtual std::unique_ptr<TGridColumnCollection> CreateColumns();
    // The column popups: the base step, then the clicked column's menu.
    void MouseDown(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    // Shows a column's menu at a screen point.
    virtual void PopupColumnMenu(QMenu* Menu, const QPoint& ScreenPos);
    void SizeChanged(int OldColCount, int OldRowCount) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void ColWidthsChanged() override;

private:
    friend class TGridColumnItem;
    friend class TGridColumnCollection;
    // Item i when 0 <= i < Count, else nullptr.
    TGridColumnItem* itemAt(int i) const;
    bool isDataCell(int ACol, int ARow) const { return ACol >= FixedCols() && ARow >= FixedRows(); }
    bool isInnerCell(int ACol, int ARow) const;
    // The header list from a collection's headers as they are (no cell text taken).
    void headersFromItems(const TGridColumnCollection& C);
    // Inserts (or deletes) items at ColIndex while the item count is below (above) the real column count.
    void insertItemsFor(int ColIndex, int CCount);
    void removeItemsFor(int ColIndex, int CCount);
    // Shows every column and puts the columns back in the recorded order (bounded, see the source).
    void resetColumnOrder();

    // Every use goes through columns(), which makes it at the first need.
    TGridColumnCollection& columns() const;
    mutable std::unique_ptr<TGridColumnCollection> FColumnCollection;
    std::unique_ptr<TGridColumnItem> FSaveCol;
    bool FColMoving = false;
    bool FAutoFilterDisplay = false;
    // Set while a step of this grid changes the column count itself, so SizeChanged leaves the items alone.
    int FOwnCountChange = 0;
    bool FDestroying = false;
    // The check box lent to the data check-box columns.
    std::unique_ptr<TCellGraphic> FCellGraphic;
    // The real indexes of the last storage move, for OnAfterColumnMoved.
    int FMovedFrom = -1;
    int FMovedTo = -1;
};

// Carries the column settings through the component stream.
class TAdvColumnGridIO : public TObject {
public:
    // AOwner must be a column grid (otherwise platform::EInvalidCast).
    explicit TAdvColumnGridIO(TObject* AOwner);
    ~TAdvColumnGridIO() override;
    TGridColumnCollection& Items() { return *FItems; }
    void SetItems(const TGridColumnCollection& Value) { FItems->Assign(Value); }

private:
    std::unique_ptr<TGridColumnCollection> FItems;
};

// Registers TAdvColumnGrid, TGridColumnItem and TGridColumnCollection with the class registry once; a
// failure is swallowed.
void RegisterColumnGridClasses();
