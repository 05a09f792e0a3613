// Sort settings of the grid: what header clicks sort, how cells compare, the sort indicator glyphs and the
// header colours of the sort column, and the sort specifier text ("u3", "d3", "i;u1;d2").
#pragma once

#include "controls/grid/AdvGrid_options.h"
#include "platform/Graphics.h"
#include "platform/Property.h"

#include <QString>
#include <functional>
#include <vector>

enum TSortDirection : std::uint8_t { sdAscending = 0, sdDescending = 1 };
enum TSortBlankPosition : std::uint8_t { blFirst = 0, blLast = 1 };
// Key that, held during a header click, adds the column to the sort index.
enum TIndexSortKey : std::uint8_t { ikShift = 0, ikCtrl = 1 };

// Everything Assign copies besides the glyphs: all but IgnoreCase and SortOnVirtualCells.
struct TSortSettingsValues {
    bool FAutoSortForGrouping = true;
    bool FAutoColumnMerge = false;
    int FSortColumn = -1;
    bool FSortShow = false;
    bool FSortIndexShow = false;
    TColor FSortIndexColor = clYellow;
    TIndexSortKey FIndexSortKey = ikShift;
    bool FSortFull = true;
    bool FSortSingleColumn = false;
    bool FSortIgnoreBlanks = false;
    TSortBlankPosition FSortBlankPos = blFirst;
    bool FSortAutoFormat = true;
    TSortDirection FSortDirection = sdAscending;
    TSortDirection FInitSortDirection = sdAscending;
    bool FSortFixedCols = false;
    bool FSortNormalCellsOnly = false;
    int FSortRow = 0;
    bool FUndoSort = false;
    TColor FHeaderColor = clNone;
    TColor FHeaderColorTo = clNone;
    TColor FHeaderMirrorColor = clNone;
    TColor FHeaderMirrorColorTo = clNone;
};

class TSortSettings : public TObject {
public:
    explicit TSortSettings(TGridOwnerLink* AOwner = nullptr) : FGrid(AOwner) {}
    TGridOwnerLink* Grid() const { return FGrid; }

    // Copies every setting but IgnoreCase and SortOnVirtualCells from another TSortSettings, without
    // repainting; any other source is ignored.
    void Assign(const TObject* Source);
    void Assign(const TSortSettings& Source);

    PROPERTY(bool, AutoSortForGrouping, V.FAutoSortForGrouping)
    PROPERTY(bool, AutoColumnMerge, V.FAutoColumnMerge)
    // Current sort column (real index); -1 when not sorted.
    PROPERTY(int, Column, V.FSortColumn)
    // Repaints the whole grid when the value changes.
    PROPERTY_STORED(bool, Show, V.FSortShow, storeAndInvalidate)
    PROPERTY(bool, IndexShow, V.FSortIndexShow)
    PROPERTY(TColor, IndexColor, V.FSortIndexColor)
    PROPERTY(TIndexSortKey, IndexSortKey, V.FIndexSortKey)
    PROPERTY(bool, Full, V.FSortFull)
    PROPERTY(bool, SingleColumn, V.FSortSingleColumn)
    PROPERTY(bool, IgnoreBlanks, V.FSortIgnoreBlanks)
    PROPERTY(TSortBlankPosition, BlankPos, V.FSortBlankPos)
    PROPERTY(bool, AutoFormat, V.FSortAutoFormat)
    PROPERTY(TSortDirection, Direction, V.FSortDirection)

    // Owned glyphs; the getters lend them, the setters copy the given bitmap.
    const TBitmap& UpGlyph() const { return FSortUpGlyph; }
    void SetUpGlyph(const TBitmap& Value) { FSortUpGlyph.Assign(Value); }
    const TBitmap& DownGlyph() const { return FSortDownGlyph; }
    void SetDownGlyph(const TBitmap& Value) { FSortDownGlyph.Assign(Value); }
    const TBitmap& IndexUpGlyph() const { return FIndexUpGlyph; }
    void SetIndexUpGlyph(const TBitmap& Value) { FIndexUpGlyph.Assign(Value); }
    const TBitmap& IndexDownGlyph() const { return FIndexDownGlyph; }
    void SetIndexDownGlyph(const TBitmap& Value) { FIndexDownGlyph.Assign(Value); }

    PROPERTY(bool, IgnoreCase, FIgnoreCase)
    PROPERTY(TSortDirection, InitSortDirection, V.FInitSortDirection)
    PROPERTY(bool, FixedCols, V.FSortFixedCols)
    PROPERTY(bool, NormalCellsOnly, V.FSortNormalCellsOnly)
    // The fixed row whose header clicks sort.
    int Row() const { return V.FSortRow; }
    // Hand-written: a value above the grid's FixedRows raises platform::Exception ("Sort row should be
    // smaller than number of fixed rows"); FixedRows itself is accepted.
    void SetRow(int Value);
    PROPERTY(bool, UndoSort, V.FUndoSort)
    PROPERTY(bool, SortOnVirtualCells, FVirtualCells)

    // Header colours of the sort column; a change repaints the last fixed row.
    PROPERTY_STORED(TColor, HeaderColor, V.FHeaderColor, setHeaderColour)
    PROPERTY_STORED(TColor, HeaderColorTo, V.FHeaderColorTo, setHeaderColour)
    PROPERTY_STORED(TColor, HeaderMirrorColor, V.FHeaderMirrorColor, setHeaderColour)
    PROPERTY_STORED(TColor, HeaderMirrorColorTo, V.FHeaderMirrorColorTo, setHeaderColour)

    // Column := -1, the grid's sort index emptied, the last fixed row repainted.
    void Remove();
    void ToggleDirection();
    // "i;" + the sort index text with IndexShow, else "u" or "d" followed by Column.
    QString SaveToString() const;
    // Restores a SaveToString text and sorts by it: nothing for an empty text; otherwise Show is switched on,
    // then a text shorter than two characters raises platform::Exception ("Invalid sort settings
    // specifier"). A text containing "i;" loads the rest after its first two characters into the sort index
    // and sorts by it; any other text sets the direction (ascending when it contains "u") and, when the rest
    // after its first character is an integer, sorts by that column.
    void LoadFromString(const QString& Value);

private:
    void storeAndInvalidate(bool& field, bool Value);
    void setHeaderColour(TColor& field, TColor Value);
    void repaintLastFixedRow();

    TGridOwnerLink* FGrid;
    TSortSettingsValues V;
    TBitmap FSortUpGlyph;
    TBitmap FSortDownGlyph;
    TBitmap FIndexUpGlyph;
    TBitmap FIndexDownGlyph;
    bool FVirtualCells = true;
    bool FIgnoreCase = false;
};

// ---- State of the grid control ----

// The sorting area's state on the grid: the sort index, the row cross references and the grouping.
struct TGridSortState {
    TStringList FSortList;
    TSortIndexList FSortIndexes{0, 0};
    TIntList FSortRowXRef{0, 0};
    TIntList FUnSortRowXRef{0, 0};
    int FGroupColumn = -1;
    bool FGrouped = false;
    bool FVirtualCells = false;
    // Counters: cell comparisons and row exchanges (never reset by the grid), the last click sort's time.
    int FCompares = 0;
    int FSwaps = 0;
    std::uint32_t FSortTime = 0;
    int FSortRow = -1;
    int FDirSign = 0;  // 1 or -1 while and after a sort; 0 before the first
    // While a sort announces its exchanges through SortSwapRows: the first row of its range and, per place
    // of the range, the offset of the row the exchanges so far have brought there (empty otherwise).
    int FSwapFrom = 0;
    std::vector<int> FSwapOrder;
    bool FSwapping = false;
    // Group's arrangement of the rows, handed the order of the QSort it runs (QSort may be overridden).
    std::function<void(int FromRow, std::vector<int> Order)> FGroupArrange;
    // While a sort moves rows: their selection and modified flags move only where the settings ask for it.
    bool FSortMoving = false;
};
