// The grid's plain answers to the steps the column grid answers per column: formatted cell text, column
// sizing and the edit limit.
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"

QString TZurIrovodUdav::GetFormattedCell(int ACol, int ARow)
{
    const QString text = GetCellEx(ACol, ARow);
    if (!OnGetFloatFormat) return text;
    bool isFloat = ClassifyNumberText(text) < 2;
    QString format = FloatFormat();
    OnGetFloatFormat(this, ACol, ARow, isFloat, format);
    if (!isFloat || format.isEmpty()) return text;
    return FormatFloatText(format, GetFloats(ACol, ARow));
}

void TZurIrovodUdav::DoUpdateColumnSize(int ACol, int& Width)
{
    if (OnUpdateColumnSize) OnUpdateColumnSize(this, ACol, Width);
}

void TZurIrovodUdav::DoUpdateAutoColumnSize(int ACol, int& Width)
{
    if (OnUpdateColumnSize) OnUpdateColumnSize(this, ACol, Width);
}

