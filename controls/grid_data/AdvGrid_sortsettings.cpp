// Sort settings: repainting setters, the sort row check, Assign and the sort specifier text.
#include "controls/grid_data/AdvGrid_sortsettings.h"

#include "controls/grid/AdvGrid_errors.h"
#include "platform/SysUtils.h"

void TSortSettings::storeAndInvalidate(bool& field, bool Value)
{
    // An unchanged value returns here, so setting it again costs no repaint of the grid.
    if (field == Value) return;
    field = Value;
    if (FGrid) FGrid->Invalidate();
}

void TSortSettings::SetRow(int Value)
{
    // Without a grid there is nothing to check against.
    if (FGrid && Value > FGrid->FixedRows())
        raiseSortRowNotFixed();
    V.FSortRow = Value;
}

void TSortSettings::setHeaderColour(TColor& field, TColor Value)
{
    if (field == Value) return;
    field = Value;
    repaintLastFixedRow();
}

void TSortSettings::repaintLastFixedRow()
{
    // Rows count from 0: with 2 fixed rows, row 1 is repainted. With none the index would be -1,
    // hence the second test.
    if (FGrid && FGrid->FixedRows() > 0) FGrid->RepaintRow(FGrid->FixedRows() - 1);
}

void TSortSettings::Assign(const TObject* Source)
{
    // The cast gives null for a null Source or another type, and the settings then stay unchanged.
    if (auto* src = dynamic_cast<const TSortSettings*>(Source)) Assign(*src);
}

void TSortSettings::Assign(const TSortSettings& Source)
{
    if (&Source == this) return;
    // Fields written directly: no repaint.
    V = Source.V;
    FSortUpGlyph.Assign(Source.FSortUpGlyph);
    FSortDownGlyph.Assign(Source.FSortDownGlyph);
    FIndexUpGlyph.Assign(Source.FIndexUpGlyph);
    FIndexDownGlyph.Assign(Source.FIndexDownGlyph);
}

void TSortSettings::Remove()
{
    // Only the column is reset; direction, Show and IndexShow keep their values.
    V.FSortColumn = -1;
    if (FGrid) FGrid->SortIndexes().Clear();
    repaintLastFixedRow();
}

void TSortSettings::ToggleDirection()
{
    V.FSortDirection = V.FSortDirection == sdAscending ? sdDescending : sdAscending;
}

QString TSortSettings::SaveToString() const
{
    // Without a grid the text is just "i;", which LoadFromString accepts: it turns IndexShow on
    // and sorts nothing.
    if (V.FSortIndexShow) return QStringLiteral("i;") + (FGrid ? FGrid->SortIndexes().SaveToString() : QString());
    const QString direction = V.FSortDirection == sdDescending ? QStringLiteral("d") : QStringLiteral("u");
    return direction + QString::number(V.FSortColumn);
}

void TSortSettings::LoadFromString(const QString& Value)
{
    if (Value.isEmpty()) return;
    // This runs before the length check, so a one-character text raises with Show already on.
    SetShow(true);
    if (Value.length() < 2) raiseInvalidSortSpecifier();

    if (Value.contains(QStringLiteral("i;"))) {
        V.FSortIndexShow = true;
        // For "i;u1;d2" the rest is "u1;d2".
        const QString rest = Value.mid(2);
        if (!rest.isEmpty() && FGrid) {
            FGrid->SortIndexes().LoadFromString(rest);
            FGrid->QSortIndexed();
        }
        return;
    }

    V.FSortIndexShow = false;
    // "d3" has no "u", so it gives descending, and the text after its first character gives column
    // 3.
    V.FSortDirection = Value.contains(QLatin1Char('u')) ? sdAscending : sdDescending;
    int col = 0;
    if (!platform::TryStrToInt(Value.mid(1), col)) return;  // column and rows stay as they are
    V.FSortColumn = col;
    if (FGrid) FGrid->QSort();
}
