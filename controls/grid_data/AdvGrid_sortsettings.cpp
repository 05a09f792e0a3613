// Sort settings: repainting setters, the sort row check, Assign and the sort specifier text.
#include "controls/grid_data/AdvGrid_sortsettings.h"

#include "controls/grid/AdvGrid_errors.h"
#include "platform/SysUtils.h"

void TSortSettings::SetShow(bool Value)
{
    if (FSortShow == Value) return;
    FSortShow = Value;
    if (FGrid) FGrid->Invalidate();
}

void TSortSettings::SetRow(int Value)
{
    // Without a grid there is nothing to check against.
    if (FGrid && Value > FGrid->FixedRows())
        raiseSortRowNotFixed();
    FSortRow = Value;
}

void TSortSettings::setHeaderColour(TColor& field, TColor Value)
{
    if (field == Value) return;
    field = Value;
    repaintLastFixedRow();
}

void TSortSettings::repaintLastFixedRow()
{
    if (FGrid && FGrid->FixedRows() > 0) FGrid->RepaintRow(FGrid->FixedRows() - 1);
}

void TSortSettings::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TSortSettings*>(Source)) Assign(*src);
}

void TSortSettings::Assign(const TSortSettings& Source)
{
    if (&Source == this) return;
    // Fields written directly: no repaint. IgnoreCase and SortOnVirtualCells stay.
    FAutoSortForGrouping = Source.FAutoSortForGrouping;
    FAutoColumnMerge = Source.FAutoColumnMerge;
    FSortColumn = Source.FSortColumn;
    FSortShow = Source.FSortShow;
    FSortIndexShow = Source.FSortIndexShow;
    FSortIndexColor = Source.FSortIndexColor;
    FSortFull = Source.FSortFull;
    FSortSingleColumn = Source.FSortSingleColumn;
    FSortIgnoreBlanks = Source.FSortIgnoreBlanks;
    FSortBlankPos = Source.FSortBlankPos;
    FSortAutoFormat = Source.FSortAutoFormat;
    FSortDirection = Source.FSortDirection;
    FSortUpGlyph.Assign(Source.FSortUpGlyph);
    FSortDownGlyph.Assign(Source.FSortDownGlyph);
    FIndexUpGlyph.Assign(Source.FIndexUpGlyph);
    FIndexDownGlyph.Assign(Source.FIndexDownGlyph);
    FIndexSortKey = Source.FIndexSortKey;
    FInitSortDirection = Source.FInitSortDirection;
    FSortFixedCols = Source.FSortFixedCols;
    FSortNormalCellsOnly = Source.FSortNormalCellsOnly;
    FSortRow = Source.FSortRow;
    FUndoSort = Source.FUndoSort;
    FHeaderColor = Source.FHeaderColor;
    FHeaderColorTo = Source.FHeaderColorTo;
    FHeaderMirrorColor = Source.FHeaderMirrorColor;
    FHeaderMirrorColorTo = Source.FHeaderMirrorColorTo;
}

void TSortSettings::Remove()
{
    FSortColumn = -1;
    if (FGrid) FGrid->SortIndexes().Clear();
    repaintLastFixedRow();
}

void TSortSettings::ToggleDirection()
{
    FSortDirection = FSortDirection == sdAscending ? sdDescending : sdAscending;
}

QString TSortSettings::SaveToString() const
{
    if (FSortIndexShow) return QStringLiteral("i;") + (FGrid ? FGrid->SortIndexes().SaveToString() : QString());
    return (FSortDirection == sdDescending ? QStringLiteral("d") : QStringLiteral("u")) + QString::number(FSortColumn);
}

void TSortSettings::LoadFromString(const QString& Value)
{
    if (Value.isEmpty()) return;
    SetShow(true);
    if (Value.length() < 2) raiseInvalidSortSpecifier();

    if (Value.contains(QStringLiteral("i;"))) {
        FSortIndexShow = true;
        const QString rest = Value.mid(2);
        if (!rest.isEmpty() && FGrid) {
            FGrid->SortIndexes().LoadFromString(rest);
            FGrid->QSortIndexed();
        }
        return;
    }

    FSortIndexShow = false;
    FSortDirection = Value.contains(QLatin1Char('u')) ? sdAscending : sdDescending;
    int col = 0;
    if (!platform::TryStrToInt(Value.mid(1), col)) return;  // column and rows stay as they are
    FSortColumn = col;
    if (FGrid) FGrid->QSort();
}
