// Sort settings of the grid: what header clicks sort, how cells compare, the sort indicator glyphs and the
// header colours of the sort column, and the sort specifier text ("u3", "d3", "i;u1;d2").
#pragma once

#include "controls/grid/AdvGrid_options.h"
#include "platform/Graphics.h"

#include <QString>

enum TSortDirection : std::uint8_t { sdAscending = 0, sdDescending = 1 };
enum TSortBlankPosition : std::uint8_t { blFirst = 0, blLast = 1 };
// Key that, held during a header click, adds the column to the sort index.
enum TIndexSortKey : std::uint8_t { ikShift = 0, ikCtrl = 1 };

class TSortSettings : public TObject {
public:
    explicit TSortSettings(TGridOwnerLink* AOwner = nullptr) : FGrid(AOwner) {}
    TGridOwnerLink* Grid() const { return FGrid; }

    // Copies every setting but IgnoreCase and SortOnVirtualCells from another TSortSettings, without
    // repainting; any other source is ignored.
    void Assign(const TObject* Source);
    void Assign(const TSortSettings& Source);

    bool AutoSortForGrouping() const { return FAutoSortForGrouping; }
    void SetAutoSortForGrouping(bool Value) { FAutoSortForGrouping = Value; }
    bool AutoColumnMerge() const { return FAutoColumnMerge; }
    void SetAutoColumnMerge(bool Value) { FAutoColumnMerge = Value; }
    // Current sort column (real index); -1 when not sorted.
    int Column() const { return FSortColumn; }
    void SetColumn(int Value) { FSortColumn = Value; }
    bool Show() const { return FSortShow; }
    // Repaints the whole grid when the value changes.
    void SetShow(bool Value);
    bool IndexShow() const { return FSortIndexShow; }
    void SetIndexShow(bool Value) { FSortIndexShow = Value; }
    TColor IndexColor() const { return FSortIndexColor; }
    void SetIndexColor(TColor Value) { FSortIndexColor = Value; }
    TIndexSortKey IndexSortKey() const { return FIndexSortKey; }
    void SetIndexSortKey(TIndexSortKey Value) { FIndexSortKey = Value; }
    bool Full() const { return FSortFull; }
    void SetFull(bool Value) { FSortFull = Value; }
    bool SingleColumn() const { return FSortSingleColumn; }
    void SetSingleColumn(bool Value) { FSortSingleColumn = Value; }
    bool IgnoreBlanks() const { return FSortIgnoreBlanks; }
    void SetIgnoreBlanks(bool Value) { FSortIgnoreBlanks = Value; }
    TSortBlankPosition BlankPos() const { return FSortBlankPos; }
    void SetBlankPos(TSortBlankPosition Value) { FSortBlankPos = Value; }
    bool AutoFormat() const { return FSortAutoFormat; }
    void SetAutoFormat(bool Value) { FSortAutoFormat = Value; }
    TSortDirection Direction() const { return FSortDirection; }
    void SetDirection(TSortDirection Value) { FSortDirection = Value; }

    // Owned glyphs; the setters copy the given bitmap.
    const TBitmap& UpGlyph() const { return FSortUpGlyph; }
    void SetUpGlyph(const TBitmap& Value) { FSortUpGlyph.Assign(Value); }
    const TBitmap& DownGlyph() const { return FSortDownGlyph; }
    void SetDownGlyph(const TBitmap& Value) { FSortDownGlyph.Assign(Value); }
    const TBitmap& IndexUpGlyph() const { return FIndexUpGlyph; }
    void SetIndexUpGlyph(const TBitmap& Value) { FIndexUpGlyph.Assign(Value); }
    const TBitmap& IndexDownGlyph() const { return FIndexDownGlyph; }
    void SetIndexDownGlyph(const TBitmap& Value) { FIndexDownGlyph.Assign(Value); }

    bool IgnoreCase() const { return FIgnoreCase; }
    void SetIgnoreCase(bool Value) { FIgnoreCase = Value; }
    TSortDirection InitSortDirection() const { return FInitSortDirection; }
    void SetInitSortDirection(TSortDirection Value) { FInitSortDirection = Value; }
    bool FixedCols() const { return FSortFixedCols; }
    void SetFixedCols(bool Value) { FSortFixedCols = Value; }
    bool NormalCellsOnly() const { return FSortNormalCellsOnly; }
    void SetNormalCellsOnly(bool Value) { FSortNormalCellsOnly = Value; }
    // The fixed row whose header clicks sort.
    int Row() const { return FSortRow; }
    // A value above the grid's FixedRows raises platform::Exception ("Sort row should be smaller than number
    // of fixed rows"); FixedRows itself is accepted.
    void SetRow(int Value);
    bool UndoSort() const { return FUndoSort; }
    void SetUndoSort(bool Value) { FUndoSort = Value; }
    bool SortOnVirtualCells() const { return FVirtualCells; }
    void SetSortOnVirtualCells(bool Value) { FVirtualCells = Value; }

    // Header colours of the sort column; a change repaints the last fixed row.
    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor Value) { setHeaderColour(FHeaderColor, Value); }
    TColor HeaderColorTo() const { return FHeaderColorTo; }
    void SetHeaderColorTo(TColor Value) { setHeaderColour(FHeaderColorTo, Value); }
    TColor HeaderMirrorColor() const { return FHeaderMirrorColor; }
    void SetHeaderMirrorColor(TColor Value) { setHeaderColour(FHeaderMirrorColor, Value); }
    TColor HeaderMirrorColorTo() const { return FHeaderMirrorColorTo; }
    void SetHeaderMirrorColorTo(TColor Value) { setHeaderColour(FHeaderMirrorColorTo, Value); }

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
    void setHeaderColour(TColor& field, TColor Value);
    void repaintLastFixedRow();

    TGridOwnerLink* FGrid;
    bool FSortShow = false;
    bool FSortIndexShow = false;
    bool FSortFull = true;
    bool FSortSingleColumn = false;
    bool FSortIgnoreBlanks = false;
    TSortBlankPosition FSortBlankPos = blFirst;
    bool FSortAutoFormat = true;
    TSortDirection FSortDirection = sdAscending;
    TBitmap FSortUpGlyph;
    TBitmap FSortDownGlyph;
    TBitmap FIndexUpGlyph;
    TBitmap FIndexDownGlyph;
    bool FSortNormalCellsOnly = false;
    bool FSortFixedCols = false;
    int FSortColumn = -1;
    int FSortRow = 0;
    bool FAutoColumnMerge = false;
    TColor FSortIndexColor = clYellow;
    TSortDirection FInitSortDirection = sdAscending;
    bool FUndoSort = false;
    bool FAutoSortForGrouping = true;
    bool FVirtualCells = true;
    bool FIgnoreCase = false;
    TColor FHeaderColor = clNone;
    TColor FHeaderColorTo = clNone;
    TColor FHeaderMirrorColor = clNone;
    TColor FHeaderMirrorColorTo = clNone;
    TIndexSortKey FIndexSortKey = ikShift;
};
