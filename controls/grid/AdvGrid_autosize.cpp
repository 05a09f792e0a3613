// Automatic column sizing: a displayed column fitted to the widest of its cells.
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/CellGraphic.h"

#include <QFontMetrics>

#include <algorithm>

namespace {
constexpr int kComboButtonRoom = 16;
}  // namespace

void TZurIrovodUdav::AutoSizeCol(int ACol, int Padding)
{
    if (ACol < 0 || ACol >= ColCount()) return;
    FitColumnWidth(ACol, SizeGrowOnly());
    if (Padding != 0) SetColWidths(ACol, ClampToLimits(ColWidths(ACol) + Padding, MinColWidth(), MaxColWidth()));
}

void TZurIrovodUdav::FitColumnWidth(int ACol, bool GrowOnly)
{
    if (ACol < 0 || ACol >= ColCount()) return;
    const int real = RealColIndex(ACol);
    int first = 0;
    int last = RowCount() - 1;
    switch (ColumnSize().Rows()) {
    case arNormal:
        first = FixedRows();
        last = RowCount() - FixedFooters() - 1;
        break;
    case arFixed:
        last = FixedRows() - 1;
        break;
    case arAll:
        break;
    }
    const int lines = GridLineWidth();
    int widest = 0;
    for (int row = first; row <= last; ++row) {
        if (IsXMergedCell(real, row)) continue;
        const bool fixed = row < FixedRows() || ACol < FixedCols();
        TFont font = fixed ? FixedFont() : Font();
        if (fixed && ActiveCellShow() && ActiveCellFont().Style().Contains(fsBold)) {
            TFontStyles st = font.Style();
            st.Include(fsBold);
            font.SetStyle(st);
        }
        TBrush brush;
        DoGetCellColor(real, row, TGridDrawState(), &brush, &font);
        if (ZoomFactor() != 0) font.SetSize(font.Size() + ZoomFactor());
        const QFontMetrics fm(font.ToQFont());
        QStringList parts{GetFormattedCell(real, row)};
        if (MultilineCells()) {
            QString t = parts.front();
            t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
            parts = t.split(QLatin1Char('\r'));
        }
        int text = 0;
        if (CellTextKind(parts.front(), true) == 2)
            text = GetCellRichTextSize(real, row, 0).cx;
        else
            for (const QString& p : parts) text = std::max(text, fm.horizontalAdvance(p));
        const int graphic = GetCellGraphicSize(real, row).X;
        int w = graphic + text;
        if (ControlLook().DropDownAlwaysVisible() && DoHasComboBox(ACol, row)) w += kComboButtonRoom;
        if (const TCellGraphic* g = GetCellGraphic(real, row); g && g->CellHAlign() == haFull)
            w = graphic - 2 * (lines + 1) - XYOffset().X;
        widest = std::max(widest, w);
    }
    int width = widest + 2 * XYOffset().X + 2 * (lines + 1);
    if (GrowOnly && ColWidths(ACol) >= width) return;
    DoUpdateAutoColumnSize(ACol, width);
    SetColWidths(ACol, ClampToLimits(width, MinColWidth(), MaxColWidth()));
}
