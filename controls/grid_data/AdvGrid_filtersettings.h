// Filter settings of the grid: the collection of filter conditions and the look of the header filter
// drop-down list.
#pragma once

#include "controls/grid/AdvGrid_options.h"
#include "platform/Graphics.h"

#include <QString>

#include <memory>
#include <vector>

// How a condition's result combines with the result so far.
enum TFilterOperation : std::uint8_t { foSHORT = 0, foNONE, foAND, foXOR, foOR };
// Which text of the cell a condition tests.
enum TFilterCells : std::uint8_t { fcVirtual = 0, fcNormal, fcStripHTML, fcCalculated, fcRow };
// Whether the condition is an expression or a literal text.
enum TFilterMethod : std::uint8_t { fmExpression = 0, fmLiteral = 1 };

class TFilter;

// One filter condition, an item of a TFilter.
class TFilterData : public TObject {
public:
    explicit TFilterData(TFilter* Collection = nullptr) : FCollection(Collection) {}
    TFilter* Collection() const { return FCollection; }
    // Position in the collection; -1 outside one.
    int Index() const;

    // Copies Column, Condition, CaseSensitive, Data, Prefix, Suffix and Operation (not Method) from another
    // TFilterData. nullptr does nothing; another class raises platform::EInvalidCast and changes nothing.
    void Assign(const TObject* Source);
    void Assign(const TFilterData& Source);

    // Real column the condition tests.
    int Column() const { return FColumn; }
    void SetColumn(int Value) { FColumn = Value; }
    // Empty matches every row.
    QString Condition() const { return FCondition; }
    void SetCondition(const QString& Value) { FCondition = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
    TFilterCells Data() const { return FData; }
    void SetData(TFilterCells Value) { FData = Value; }
    // Texts removed from the start and the end of the cell text before matching.
    QString Prefix() const { return FPrefix; }
    void SetPrefix(const QString& Value) { FPrefix = Value; }
    QString Suffix() const { return FSuffix; }
    void SetSuffix(const QString& Value) { FSuffix = Value; }
    TFilterOperation Operation() const { return FOperation; }
    void SetOperation(TFilterOperation Value) { FOperation = Value; }
    TFilterMethod Method() const { return FMethod; }
    void SetMethod(TFilterMethod Value) { FMethod = Value; }

private:
    friend class TFilter;
    TFilter* FCollection;
    // The stored column is a full int: a 16-bit field would wrap for columns above 32767 and test another
    // column.
    int FColumn = 0;
    QString FCondition;
    bool FCaseSensitive = true;
    QString FSuffix;
    QString FPrefix;
    TFilterOperation FOperation = foSHORT;
    TFilterCells FData = fcVirtual;
    TFilterMethod FMethod = fmExpression;
};

// The grid's active filter conditions, empty at creation. Owns its items.
class TFilter : public TObject {
public:
    explicit TFilter(TGridOwnerLink* AOwner = nullptr) : FOwner(AOwner) {}
    TGridOwnerLink* Owner() const { return FOwner; }

    // Replaces the items by copies of another TFilter's items; any other source is ignored.
    void Assign(const TObject* Source);
    void Assign(const TFilter& Source);

    int Count() const { return static_cast<int>(FItems.size()); }
    // Item i; an index outside 0..Count-1 raises platform::EListError.
    TFilterData* Items(int i) const { return GetItem(i); }
    TFilterData* GetItem(int i) const;
    // Copies Value into item i.
    void SetItem(int i, const TFilterData& Value);

    // Appends a condition; its Operation is foNONE when it is the only one, foAND otherwise.
    TFilterData* Add();
    // Appends a condition at the end (the index is not used) and leaves its Operation at foSHORT.
    TFilterData* Insert(int index);
    // Removes item i; an index outside 0..Count-1 raises platform::EListError.
    void Delete(int i);
    void Clear() { FItems.clear(); }

    // The first condition of column Col, appended (through Add) when there is none.
    TFilterData* ColumnFilter(int Col) { return GetColFilter(Col); }
    TFilterData* GetColFilter(int Col);
    bool HasFilter(int Col) const;
    // Deletes every condition of column Col and repaints its header cell (Col, 0).
    void RemoveColumnFilter(int Col);

private:
    TFilterData* append();
    void checkIndex(int i) const;

    TGridOwnerLink* FOwner;
    std::vector<std::unique_ptr<TFilterData>> FItems;
};

// Look of the header filter drop-down list.
class TFilterDropDown : public TObject {
public:
    TFilterDropDown() = default;

    // Copies Color, ColumnWidth, Font, Height, Width and both glyphs (not AutoSize, not OnChange) from
    // another TFilterDropDown; any other source is ignored. Copying the glyphs fires OnChange.
    void Assign(const TObject* Source);
    void Assign(const TFilterDropDown& Source);

    // Sizes the list to its items instead of Height and Width.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    // Owned; the setter copies the given font.
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    // Owned glyphs (an empty one draws the built-in filter picture); the setters copy the given bitmap
    // and fire OnChange.
    const TBitmap& Glyph() const { return FGlyph; }
    void SetGlyph(const TBitmap& Value);
    const TBitmap& GlyphActive() const { return FGlyphActive; }
    void SetGlyphActive(const TBitmap& Value);
    // Places the list at the header cell's left edge with the cell's width.
    bool ColumnWidth() const { return FColumnWidth; }
    void SetColumnWidth(bool Value) { FColumnWidth = Value; }

    // Fired when a glyph changes; the grid binds its repaint.
    TNotifyEvent OnChange;

private:
    void glyphChanged();

    bool FAutoSize = false;
    int FHeight = 150;
    int FWidth = 150;
    TColor FColor = clWindow;
    TFont FFont;
    TBitmap FGlyph;
    TBitmap FGlyphActive;
    bool FColumnWidth = false;
};
