// Filter settings of the grid: the collection of filter conditions and the look of the header filter
// drop-down list.
#pragma once

#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid_options.h"
#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/Property.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// How a condition's result combines with the result so far.
enum TFilterOperation : std::uint8_t { foSHORT = 0, foNONE, foAND, foXOR, foOR };
// Which text of the cell a condition tests.
enum TFilterCells : std::uint8_t { fcVirtual = 0, fcNormal, fcStripHTML, fcCalculated, fcRow };
// Whether the condition is an expression or a literal text.
enum TFilterMethod : std::uint8_t { fmExpression = 0, fmLiteral = 1 };

class TFilter;

// Everything TFilterData's Assign copies: all but Method.
struct TFilterDataValues {
    // A full int: a 16-bit field would wrap for columns above 32767 and test another column.
    int FColumn = 0;
    QString FCondition;
    bool FCaseSensitive = true;
    QString FSuffix;
    QString FPrefix;
    TFilterOperation FOperation = foSHORT;
    TFilterCells FData = fcVirtual;
};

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
    PROPERTY(int, Column, V.FColumn)
    // Empty matches every row.
    PROPERTY(QString, Condition, V.FCondition)
    PROPERTY(bool, CaseSensitive, V.FCaseSensitive)
    PROPERTY(TFilterCells, Data, V.FData)
    // Texts removed from the start and the end of the cell text before matching.
    PROPERTY(QString, Prefix, V.FPrefix)
    PROPERTY(QString, Suffix, V.FSuffix)
    PROPERTY(TFilterOperation, Operation, V.FOperation)
    PROPERTY(TFilterMethod, Method, FMethod)

private:
    friend class TFilter;
    TFilter* FCollection;
    TFilterDataValues V;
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

// Everything TFilterDropDown's Assign copies besides the font and the glyphs: all but AutoSize.
struct TFilterDropDownValues {
    int FHeight = 150;
    int FWidth = 150;
    TColor FColor = clWindow;
    bool FColumnWidth = false;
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
    PROPERTY(bool, AutoSize, FAutoSize)
    PROPERTY(int, Height, V.FHeight)
    PROPERTY(int, Width, V.FWidth)
    PROPERTY(TColor, Color, V.FColor)
    // Owned; the getter lends it, the setter copies the given font.
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    // Owned glyphs (an empty one draws the built-in filter picture); the setters copy the given bitmap
    // and fire OnChange.
    const TBitmap& Glyph() const { return FGlyph; }
    void SetGlyph(const TBitmap& Value);
    const TBitmap& GlyphActive() const { return FGlyphActive; }
    void SetGlyphActive(const TBitmap& Value);
    // Places the list at the header cell's left edge with the cell's width.
    PROPERTY(bool, ColumnWidth, V.FColumnWidth)

    // Fired when a glyph changes; the grid binds its repaint.
    TNotifyEvent OnChange;

private:
    void glyphChanged();

    TFilterDropDownValues V;
    bool FAutoSize = false;
    TFont FFont;
    TBitmap FGlyph;
    TBitmap FGlyphActive;
};

// ---- State of the grid control ----

enum TFilterDropDownColumns : std::uint8_t { fdNormal, fdAll };

// The filter area's state on the grid: the header drop-down's choices, the filter levels and the list the
// last column filter filled.
struct TGridFilterState {
    QString FFilterDropDownClear = QStringLiteral("(All)");
    TFilterDropDownColumns FFilterDropDownColumns = fdNormal;
    bool FFilterDropDownAuto = false;
    bool FFilterDropDownCheck = false;
    int FFilterDropDownRow = 0;
    bool FAutoFilterUpdate = true;
    bool FFilterNormalCellsOnly = true;
    bool FFilterIncremental = false;
    bool FFilterActive = false;
    // Levels applied and not yet removed (switching the filter off does not lower it).
    int FFilterLevel = 0;
    // FixedRows when the last level was applied, restored when a level goes.
    int FFilterFixedRows = 0;
    // The text NarrowDown was last given.
    QString FLastNarrowDown;
    // The real column whose header list is open, -1 when none.
    int FFilterCol = -1;
    // The locale's separators, read once per application of the filter.
    std::optional<LocaleSettings> FLocale;
    TStringList FFilterList;
};

class TDropCheckList;

// The filter's events (Sender first).
// A row's verdict, which the handler may change.
using TCustomFilterEvent = std::function<void(TObject* Sender, int ARow, bool& AcceptRow)>;
// Percent of the rows tested so far.
using TFilterProgressEvent = std::function<void(TObject* Sender, std::int16_t Progress)>;
// An entry of a header filter list was chosen: its friendly name and its condition, which the handler may
// change (an empty one removes the column's condition).
using TFilterSelectEvent =
    std::function<void(TObject* Sender, int Column, int ItemIndex, const QString& FriendlyName, QString& FilterCondition)>;
// The same for each checked entry of the check list.
using TFilterCheckEvent = std::function<void(TObject* Sender, int Column, int ItemIndex, const QString& FriendlyName,
                                             QString& FilterCondition, TDropCheckList* CheckList)>;
