// Automatic sizing and numbering: columns and rows fitted to their cells, columns stretched over the control,
// the control sized to its cells, numbered columns and rows, and the text metrics they share.
//
// Invariants of the sizing engine:
// - A column fit walks the rows ColumnSize.Rows chooses once, and measures each distinct line of plain text
//   once per font: widths are cached by (font, line), and the font is the one the painter uses (the cell's
//   own font settings and the colour hook included), so a cached width is the width painted. Options that
//   change what is measured (Multilinecells, URL display) change the lines, not the cache.
// - Cells that are not plain lines (HTML, rich text, rotated text) are measured by the cell text measure
//   itself, uncached; their cost is that measure's.
// - Row fits measure the cells of one row (ColCount cells); AutoSizeRows is one row fit per row, as every row
//   gets its own height.
// - Between calls the cache keeps a bounded number of lines; a call measures each distinct line of its
//   column at most once however many lines it holds.
// - Nothing here raises: indexes outside the grid leave it unchanged.
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/foundation/AdvUtil_text.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/CellGraphic.h"
#include "platform/InplaceCtrls.h"

#include <QFontMetrics>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {
// These three rooms are added to a cell's measured width in FitColumnWidth, so a button or sort
// glyph sharing the cell does not cover its text.
constexpr int kComboButtonRoom = 16;
constexpr int kFilterButtonRoom = 12;
constexpr int kSortGlyphRoom = 10;

// FitRowHeight gives cells of these types the default row height instead of their measured one.
bool isCheckType(TCellType t)
{
    return t == ctCheckBox || t == ctDataCheckBox || t == ctVirtCheckBox || t == ctRadioButton;
}

// Neither a formula, a wide text, rich text nor HTML: none of those can start otherwise or lack a tag (a
// cheap test that spares the full classification for most cells).
bool plainText(const QString& t)
{
    // front() needs a non-empty string, so callers test isEmpty() first. A false result only means
    // the text goes on to CellTextKind: "a<b" fails here without necessarily being HTML.
    const QChar f = t.front();
    return f != u'=' && f != u'|' && f != u'{' && !t.contains(u'<');
}

// Round to nearest, halves to even.
int roundEven(double v)
{
    // nearbyint follows the current rounding mode, which is to nearest even by default: 2.5 gives
    // 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

// Computes a * m / d in 64 bits, so the product cannot overflow, and rounds halves away from zero:
// 5 * 3 / 2 is (15 + 1) / 2 = 8, and -5 * 3 / 2 is -8. A zero divisor returns a unchanged, and a
// result too large for int is clamped.
int mulDiv(int a, int m, int d)
{
    if (d == 0) return a;
    const long long p = static_cast<long long>(a) * m;
    const long long half = std::llabs(d) / 2;
    const long long q = (p >= 0) == (d > 0) ? (std::llabs(p) + half) / std::llabs(d) : -((std::llabs(p) + half) / std::llabs(d));
    return int(std::clamp<long long>(q, INT_MIN, INT_MAX));
}
}  // namespace

// The offset counts once when it applies to the top left only, otherwise once for each side.
int TZurIrovodUdav::GetTotalXOffset() const
{
    return XYOffsetTopLeftOnly() ? XYOffset().X : 2 * XYOffset().X;
}

int TZurIrovodUdav::GetTotalYOffset() const
{
    return XYOffsetTopLeftOnly() ? XYOffset().Y : 2 * XYOffset().Y;
}

int TZurIrovodUdav::measuredLineWidth(const TFont& Font, const QString& Text)
{
    TTextWidthCache& cache = autoSize.FWidths;
    return cache.width(cache.slotOf(Font), Text);
}

// ---------------------------------------------------------------------------------------------------------
// Columns

void TZurIrovodUdav::AutoSizeCol(int ACol, int Padding)
{
    if (ACol < 0 || ACol >= ColCount()) return;
    FitColumnWidth(ACol, SizeGrowOnly());
    // Padding goes on top of the width the fit has just stored, so the sum has to pass the limits
    // a second time.
    if (Padding != 0) SetColWidths(ACol, ClampToLimits(ColWidths(ACol) + Padding, MinColWidth(), MaxColWidth()));
}

// Without DoFixedCols both the left and the right fixed columns are left out: with 10 columns, one
// fixed on each side, columns 1 to 8 are fitted.
void TZurIrovodUdav::AutoSizeColumns(bool DoFixedCols, int Padding)
{
    const int first = DoFixedCols ? 0 : FixedCols();
    const int last = DoFixedCols ? ColCount() - 1 : ColCount() - FixedRightCols() - 1;
    for (int c = std::max(first, 0); c <= last && c < ColCount(); ++c) AutoSizeCol(c, Padding);
}

// Takes the widest cell of the chosen rows, then adds offsets and grid lines once for the column.
// ACol is the displayed index, used for widths and column state; real is the index that cell
// contents are read by. Passing one where the other is expected goes wrong as soon as the two
// differ.
void TZurIrovodUdav::FitColumnWidth(int ACol, bool GrowOnly)
{
    if (ACol < 0 || ACol >= ColCount()) return;
    const int real = RealColIndex(ACol);
    if (real < 0) return;
    int first = 0;
    int last = RowCount() - 1;
    // With 20 rows, one fixed row and one footer, arNormal walks rows 1 to 18, arFixed only row 0,
    // and arAll rows 0 to 19.
    switch (ColumnSize().Rows()) {
    case arNormal:
        first = FixedRows();
        last = RowCount() - FixedFooters() - 1;
        break;
    case arFixed: last = FixedRows() - 1; break;
    case arAll: break;
    }
    // Fixed counts larger than the grid are cut back here. If no row remains, widest stays 0 and
    // the column is sized to its offsets and line room alone.
    first = std::max(first, 0);
    last = std::min(last, RowCount() - 1);

    const int lines = GridLineWidth();
    const bool multiline = MultilineCells();
    const bool urlStrip = URLShow() && !URLFull();
    const bool comboRoom = ControlLook().DropDownAlwaysVisible();
    // The header filter button sits in the last fixed row.
    const int filterRow =
        FilterDropDownAuto() && FilterDropDownRow() < FixedRows() && DoGetColumnFilter(ACol) ? FilterDropDownRow() : -1;
    const bool sortColumn = SortSettings().Show() && SortSettings().Column() == real;
    // Fixed cells are measured in bold when the active cell font is bold, whichever cell is active
    // now, so moving the active cell does not call for a wider column.
    const bool activeBold = ActiveCellShow() && ActiveCellFont().Style().Contains(fsBold);
    const int zoom = ZoomFactor();

    int widest = 0;
    TFont font;
    TBrush brush;
    QString line;
    for (int row = first; row <= last; ++row) {
        // A horizontally merged cell has more than this column to draw in, so its text must not
        // set this column's width.
        if (IsXMergedCell(real, row)) continue;
        const TCellGraphic* g = GetCellGraphic(real, row);
        const int graphic = g ? GetCellGraphicSize(real, row).X : 0;
        const QString text = GetFormattedCell(real, row);
        int textWidth = 0;
        // Kind 0 means plain lines. The isEmpty() test must stay first because plainText reads the
        // first character.
        const int kind = text.isEmpty() || plainText(text) ? 0 : CellTextKind(text, EnableHTML());
        if (kind != 0 || (g && g->CellType() == ctRotated)) {
            textWidth = GetCellTextSize(real, row, false, false).cx;
        } else if (!text.isEmpty()) {
            TGridDrawState st;
            const bool fixed = row < FixedRows() || ACol < FixedCols();
            if (fixed) st.Include(gdFixed);
            GetFontProperties(ACol, real, row, st, font, brush, true);
            if (fixed && activeBold && !font.Style().Contains(fsBold)) {
                TFontStyles s = font.Style();
                s.Include(fsBold);
                font.SetStyle(s);
            }
            // The zoom goes into the font before the cache lookup, so widths measured at different
            // zoom levels are kept apart.
            if (zoom != 0) font.SetSize(font.Size() + zoom);
            const bool url = urlStrip && HasURLScheme(text);
            // The line is taken by value because stripping the scheme changes it, while the cell's
            // text is still needed whole. textWidth keeps the widest line seen in this cell.
            auto measure = [&](QString part) {
                if (url) StripURLScheme(part);
                textWidth = std::max(textWidth, measuredLineWidth(font, part));
            };
            if (multiline && text.contains(QLatin1Char('\r'))) {
                QString t = text;
                // Folding CR LF into CR first keeps a stray LF from starting the next line:
                // "ab\r\ncde" is measured as "ab" and "cde". A lone LF does not split the text.
                t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
                for (const QString& p : t.split(QLatin1Char('\r'))) measure(p);
            } else {
                measure(text);
            }
        }
        // Graphic and text are taken to stand side by side, so their widths add up.
        int w = graphic + textWidth;
        if (comboRoom && DoHasComboBox(ACol, row)) w += kComboButtonRoom;
        // filterRow is -1 when the column has no filter button, which no row index matches.
        if (row == filterRow) w += kFilterButtonRoom;
        if (sortColumn && showsSortGlyph(ACol, real, row)) w += kSortGlyphRoom;
        // A fully aligned graphic replaces the sum, text and button rooms included, so this must
        // come after them. It takes off in advance what is added after the loop: with a graphic of
        // 100, line width 1 and an X offset of 2 counted once, w is 94 and the column ends at 100
        // again.
        if (g && g->CellHAlign() == haFull) w = graphic - 2 * (lines + 1) - XYOffset().X;
        widest = std::max(widest, w);
    }
    autoSize.FWidths.trim();
    int width = widest + GetTotalXOffset() + 2 * (lines + 1);
    if (GrowOnly && ColWidths(ACol) >= width) return;
    // The call sees the width before the limits are applied; the clamp comes only when the width
    // is stored.
    DoUpdateAutoColumnSize(ACol, width);
    SetColWidths(ACol, ClampToLimits(width, MinColWidth(), MaxColWidth()));
}

// Scales the columns in proportion to their present widths until they fill the control, less the
// scroll bar and border, then hands out the pixels that rounding and grid lines leave over.
void TZurIrovodUdav::AutoFitColumns(bool DoFixedCells)
{
    if (ColCount() <= 0) return;
    // Room for the vertical bar is kept if it is permanently shown, or if scroll bars are allowed
    // and the rows do not all fit.
    const bool vertBar = ScrollBarAlways() == saVert || ScrollBarAlways() == saBoth ||
                         (ScrollBars() != Grids::ssNone && VisibleRowCount() + FixedRows() < RowCount());
    const int s = vertBar ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const int b = SingleBorder() ? (Ctl3D() ? 4 : 2) : 0;
    int first = 0, last = ColCount() - 1;
    int W = width();
    // Fixed columns keep their widths here: these are taken out of the available width, and only
    // the columns between them are stretched.
    if (!DoFixedCells) {
        first = std::min(FixedCols(), ColCount());
        last = ColCount() - FixedRightCols() - 1;
        for (int c = 0; c < first; ++c) W -= ColWidths(c);
        for (int c = std::max(last + 1, 0); c < ColCount(); ++c) W -= ColWidths(c);
    }
    const Grids::TGridOptions o = Options();
    int L = o.Contains(Grids::goVertLine) ? GridLineWidth() * (ColCount() - FixedCols() - FixedRightCols()) : 0;
    if (o.Contains(Grids::goFixedVertLine) && DoFixedCells) L += FixedCols() + FixedRightCols();

    auto rangeSum = [&] {
        long long sum = 0;
        for (int c = first; c <= last; ++c) sum += ColWidths(c);
        return sum;
    };
    // Hands out R pixels: an equal share to each column if there are more pixels than columns, the
    // rest to the widest, the first one on a tie. With three columns, 10 pixels give 3 each and 1
    // more to the widest. A small or negative R goes wholly to the widest column.
    auto spread = [&](long long R) {
        const int n = last - first + 1;
        if (n > 1 && n < R) {
            const long long each = R / n;
            for (int c = first; c <= last; ++c) SetColWidths(c, int(ColWidths(c) + each));
            R -= n * each;
        }
        int widest = first;
        for (int c = first; c <= last; ++c)
            if (ColWidths(c) > ColWidths(widest)) widest = c;
        SetColWidths(widest, int(ColWidths(widest) + R));
    };

    // A single column gets a rough width that spread then makes exact. In a control 200 wide with
    // a border of 2 and no bar or fixed column, 195 is set first and the remaining 3 bring it to
    // 198.
    if (ColCount() <= 1) {
        SetColWidths(0, std::max(0, width() - s - 5));
        first = last = 0;
        spread(W - (s + b + rangeSum()));
        return;
    }
    if (last < first) return;
    const long long S = rangeSum();
    // Stops when the columns already fit, and also when their sum is zero, which could not be
    // divided by below.
    if (S == W - s - b || S <= 0) return;
    const double e = double(W - s - b - L) / double(S);
    long long T = 0;
    // T is the sum of the individually rounded widths. S and T must both be complete before the
    // next loop changes any width. Columns of 50, 50 and 100 with a target of 300 give e = 1.5 and
    // T = 75 + 75 + 150 = 300.
    for (int c = first; c <= last; ++c) T += roundEven(ColWidths(c) * e);
    for (int c = first; c <= last; ++c) SetColWidths(c, std::max(0, roundEven(double(ColWidths(c)) * double(T) / double(S))));
    // The sum is read again from the stored widths, so whatever rounding and the deduction L left
    // over is included. If L was 3 in the example above, R is 3; that is not more than the column
    // count, so the widest column takes it all and becomes 153.
    spread(W - (s + b + rangeSum()));
}

void TZurIrovodUdav::SizeToCols()
{
    long long w = 0;
    for (int c = 0; c < ColCount(); ++c) w += ColWidths(c);
    // The difference between control and client width is kept as the frame: columns totalling 300
    // in a control of 210 with a client width of 200 give 310. The cap is Qt's largest widget
    // size.
    resize(int(std::min<long long>(w + (width() - ClientGridWidth()), QWIDGETSIZE_MAX)), height());
}

void TZurIrovodUdav::SizeToRows()
{
    long long h = 0;
    for (int r = 0; r < RowCount(); ++r) h += RowHeights(r);
    resize(width(), int(std::min<long long>(h + (height() - ClientGridHeight()), QWIDGETSIZE_MAX)));
}

void TZurIrovodUdav::SizeToCells()
{
    const Grids::TScrollStyle old = ScrollBars();
    // Scroll bars go off before measuring, so their extent is not counted as part of the frame by
    // the two calls below; the old setting comes back afterwards.
    SetScrollBars(Grids::ssNone);
    SizeToCols();
    SizeToRows();
    SetScrollBars(old);
}

// ---------------------------------------------------------------------------------------------------------
// Rows

void TZurIrovodUdav::AutoSizeRow(int ARow, int Padding)
{
    if (ARow < 0 || ARow >= RowCount()) return;
    FitRowHeight(ARow, SizeGrowOnly(), Padding);
    // FitRowHeight passes Padding only to the graphic measure, so the row's own padding is added
    // here.
    if (Padding != 0) SetRowHeights(ARow, ClampToLimits(RowHeights(ARow) + Padding, MinRowHeight(), MaxRowHeight()));
}

// With word wrap each row is measured cell by cell; without it the height follows from the line
// count and one font, which is much cheaper. Progress is reported as start, one notice per row,
// then done with -1; an empty grid sends none.
void TZurIrovodUdav::AutoSizeRows(bool DoFixedRows, int Padding)
{
    if (RowCount() == 0) return;
    const int first = DoFixedRows ? 0 : FixedRows();
    ExportNotification(esExportStart, first);
    for (int r = first; r < RowCount(); ++r) {
        if (WordWrap()) AutoSizeRow(r, Padding);
        else SetRowHeightForLines(r, MaxLinesInRow(r), Padding);
        ExportNotification(esExportNextRow, r);
    }
    ExportNotification(esExportDone, -1);
    UpdateScrollBarAlways(false);
}

// The row becomes as high as its tallest cell, counting text and graphic as stacked, plus offsets
// and grid lines.
void TZurIrovodUdav::FitRowHeight(int ARow, bool GrowOnly, int Padding)
{
    if (ARow < 0 || ARow >= RowCount()) return;
    int tallest = 0;
    for (int c = 0; c < ColCount(); ++c) {
        const int r = RealColIndex(c);
        if (r < 0 || IsYMergedCell(r, ARow) || IsIgnoredColumn(r)) continue;
        int t = GetCellTextSize(r, ARow, false, WordWrap()).cy;
        int g = CalcCellGraphicSize(r, ARow, Padding).Y;
        const TCellGraphic* gr = GetCellGraphic(r, ARow);
        if (gr) {
            // A graphic aligned to the full height adapts to the row, so its own height must not
            // drive it: text decides if there is any, otherwise the default row height.
            if (gr->CellVAlign() == vaFull) g = t > 0 ? 0 : DefaultRowHeight();
            if ((gr->CellType() == ctDataCheckBox || gr->CellType() == ctVirtCheckBox) && g > 0) t = 0;
        }
        int h = t + g;
        // Only the base cell of a merged block counts; the other cells would repeat its height.
        if (IsMergedCell(r, ARow) && !IsBaseCell(r, ARow)) h = 0;
        // This comes last on purpose: it overrides both the measured sum and the zero given to a
        // merged cell.
        if (gr && isCheckType(gr->CellType())) h = DefaultRowHeight();
        tallest = std::max(tallest, h);
    }
    const int height = tallest + GetTotalYOffset() + 2 * GridLineWidth() + (XYOffsetTopLeftOnly() ? 2 : 0);
    // Must be read before the height changes. Only if all rows fitted before and no longer do
    // afterwards is the editor shown again below.
    const bool allVisible = EditorMode() && SizeWhileTyping().Height() && VisibleRowCount() >= RowCount() - FixedRows();
    if (GrowOnly && RowHeights(ARow) >= height) return;
    SetRowHeights(ARow, ClampToLimits(height, MinRowHeight(), MaxRowHeight()));
    if (allVisible && VisibleRowCount() < RowCount() - FixedRows()) {
        ShowInplaceEdit();
        // Typing goes on where it stopped: the caret after the last character.
        if (TInplaceEdit* e = InplaceEditor(); e && e->isVisible()) {
            e->SetSelStart(static_cast<int>(e->Text().size()));
            e->SetSelLength(0);
        }
    }
}

void TZurIrovodUdav::SetRowHeightForLines(int ARow, int Lines, int Extra)
{
    if (ARow < 0 || ARow >= RowCount()) return;
    TFont font = Font();
    TBrush brush;
    // One cell stands for the whole row: the font is taken from the first column after the fixed
    // ones, with the colour hook applied.
    DoGetCellColor(FixedCols(), ARow, TGridDrawState(), &brush, &font);
    // Rows mostly share a font: its metrics come from the width cache's slot.
    const int h = autoSize.FWidths.height(autoSize.FWidths.slotOf(font));
    // Each line gets an eighth of the font height as spacing: a height of 16 makes 18 per line, so
    // three lines with Extra 4 want 58. A negative line count is taken as 0.
    const long long want = Extra + static_cast<long long>(std::max(Lines, 0)) * (h + h / 8);
    // The cap is applied while the value is still 64 bits wide, so the conversion to int cannot
    // overflow.
    SetRowHeights(ARow, ClampToLimits(int(std::min<long long>(want, 1 << 24)), MinRowHeight(), MaxRowHeight()));
}

int TZurIrovodUdav::MaxLinesInRow(int ARow)
{
    // With multiline cells off, a row counts as one line whatever line breaks its texts hold.
    if (ColCount() == 0 || !MultilineCells() || ARow < 0 || ARow >= RowCount()) return 1;
    int most = 1;
    for (int c = 0; c < ColCount(); ++c) {
        const int r = RealColIndex(c);
        if (r >= 0) most = std::max(most, CountTextLines(Cells(r, ARow), true));
    }
    return most;
}

// ACol is checked against TotalColCount and used without RealColIndex, unlike in the fits above.
// The result counts QChar units of the longest line, not pixels.
int TZurIrovodUdav::MaxColumnTextLength(int ACol)
{
    if (ACol < 0 || ACol >= TotalColCount()) return 0;
    int longest = 0;
    QString text;
    for (int r = 0; r < RowCount(); ++r) {
        GetSaveCellText(ACol, r, text);
        if (!MultilineCells()) {
            longest = std::max(longest, int(text.size()));
            continue;
        }
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        for (const QString& l : text.split(QLatin1Char('\r'))) longest = std::max(longest, int(l.size()));
    }
    return longest;
}

// ---------------------------------------------------------------------------------------------------------
// Cells

void TZurIrovodUdav::AutoSizeCells(bool DoFixedCells, int PaddingX, int PaddingY)
{
    BeginUpdate();
    const int firstCol = DoFixedCells ? 0 : FixedCols();
    const int firstRow = DoFixedCells ? 0 : FixedRows();
    for (int c = std::max(firstCol, 0); c < ColCount(); ++c) {
        const int r = RealColIndex(c);
        if (r < 0) continue;
        // Starting from 0 lets a column shrink to its contents; with SizeGrowOnly the present
        // width is the lower bound.
        int w = SizeGrowOnly() ? ColWidths(c) : 0;
        for (int row = std::max(firstRow, 0); row < RowCount(); ++row) {
            const TPoint G = GetCellGraphicSize(r, row);
            const TSize T = GetCellTextSize(r, row, false, false);
            int cw = T.cx + G.X + PaddingX + XYOffset().X;
            int ch = T.cy + G.Y + PaddingY + XYOffset().Y;
            if (!IsXMergedCell(r, row) && cw > w) {
                cw = ClampToLimits(cw, MinColWidth(), MaxColWidth());
                // Tested again because the clamp may have brought the width down: with a maximum
                // of 100 and w already 100, a cell wanting 150 changes nothing.
                if (cw > w) {
                    SetColWidths(c, cw);
                    w = cw;
                }
            }
            // Row heights are compared with the present height whatever SizeGrowOnly says, so this
            // method only makes rows taller.
            if (!IsYMergedCell(r, row) && ch > RowHeights(row)) {
                ch = ClampToLimits(ch, MinRowHeight(), MaxRowHeight());
                if (ch > RowHeights(row)) SetRowHeights(row, ch);
            }
        }
    }
    EndUpdate();
}

// ---------------------------------------------------------------------------------------------------------
// Numbering

void TZurIrovodUdav::AutoNumberCol(int ACol)
{
    if (RowCount() == 0 || ACol < 0 || ACol >= ColCount()) return;
    const int last = RowCount() - FixedFooters() - 1;
    for (int a = FixedRows() + AutoNumberStart(); a <= last; ++a) {
        // The number follows the position, so AutoNumberStart skips cells without restarting the
        // count: with one fixed row, a start of 2 and no offset, the first number is 3, in row 3.
        const int v = a - FixedRows() + 1 + AutoNumberOffset();
        // Descending mirrors the position within the numbered range: with rows 1 to 9, number 1
        // goes to row 1 + 9 - 1 = 9.
        const int row = AutoNumberDirection() == sdAscending ? a : FixedRows() + last - a;
        if (row >= 0 && row < RowCount()) SetInts(ACol, row, v);
    }
}

// Same scheme as AutoNumberCol, along the columns and ending before the right fixed ones.
void TZurIrovodUdav::AutoNumberRow(int ARow)
{
    if (ColCount() == 0 || ARow < 0 || ARow >= RowCount()) return;
    const int last = ColCount() - FixedRightCols() - 1;
    for (int a = FixedCols() + AutoNumberStart(); a <= last; ++a) {
        const int v = a - FixedCols() + 1 + AutoNumberOffset();
        const int col = AutoNumberDirection() == sdAscending ? a : FixedCols() + last - a;
        if (col >= 0 && col < ColCount()) SetInts(col, ARow, v);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Rotated text

void TZurIrovodUdav::RotatedTextRect(TRect& Rect, int HAlign, int VAlign, int Angle, int D, int C, int B, int A)
{
    // Sets only Rect.Left and Rect.Top, the point the text is drawn from; Right and Bottom stay. D
    // and C are the horizontal extents of the text's width and height, B and A the vertical ones.
    const int W = Rect.Right - Rect.Left, H = Rect.Bottom - Rect.Top;
    // Upper bounds belong to the lower quadrant: 90 is still in the first, 91 in the second.
    const int q = Angle <= 90 ? 1 : Angle <= 180 ? 2 : Angle <= 270 ? 3 : 4;
    const int L = Rect.Left, R = Rect.Right, T = Rect.Top, Bt = Rect.Bottom;
    const int lefts[4][3] = {
        {L, R - D - C, L + (W - C - D) / 2},
        {L + D, R - C, R - (W + C - D) / 2},
        {L + C + D, R, R - (W - C - D) / 2},
        {L + C, R - D, L + (W + C - D) / 2},
    };
    // The origin sits inside the rotated block, hence the added extents. In the first quadrant
    // with T = 0, H = 100, B = 40 and A = 10, the centre gives 40 - (50 - 100) / 2 = 65: the block
    // of 50 spans 25 to 75 and its origin lies 40 below its top.
    const int tops[4][3] = {
        {T + B, T + B - (A + B - H) / 2, Bt - A},
        {T + A + B, T + A + B - (A + B - H) / 2, Bt},
        {T + A, T + A - (A + B - H) / 2, Bt - B},
        {T, T - (A + B - H) / 2, Bt - A - B},
    };
    // Horizontal alignment left 0 / right 1 / centre 2; vertical top 0 / centre 1 / bottom 2.
    if (HAlign >= 0 && HAlign <= 2) Rect.Left = lefts[q - 1][HAlign];
    // An alignment outside 0 to 2 leaves that edge as it came in.
    if (VAlign >= 0 && VAlign <= 2) Rect.Top = tops[q - 1][VAlign];
}

void TZurIrovodUdav::PlaceRotatedText(TCanvas& Canvas, TRect& Rect, int Angle, const QString& Text, int HAlign,
                                      int VAlign)
{
    const TSize ext = Canvas.TextExtent(Text);
    Rect = TRect{Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 2};
    const double e = Angle * M_PI / 180.0;
    // Sign and fraction are dropped because RotatedTextRect accounts for direction by quadrant and
    // expects plain lengths. At 60 degrees a text of 80 by 16 gives A = 8, B = 69, C = 13 and D =
    // 40.
    auto t = [](double v) { return int(std::min(std::fabs(std::trunc(v)), double(1 << 24))); };
    const int A = t(std::cos(e) * ext.cy), B = t(std::sin(e) * ext.cx);
    const int C = t(std::sin(e) * ext.cy), D = t(std::cos(e) * ext.cx);
    RotatedTextRect(Rect, HAlign, VAlign, Angle, D, C, B, A);
}

// ---------------------------------------------------------------------------------------------------------
// Designed widths and scaling

void TZurIrovodUdav::HandleScaleChange(int M, int D)
{
    if (M == D || D == 0) return;
    // Scaled as a plain control: its bounds and its font; column widths and row heights stay.
    const QRect b = geometry();
    const int X = mulDiv(b.left(), M, D), Y = mulDiv(b.top(), M, D);
    // The right and bottom edges are scaled and the new origin subtracted, so controls that
    // touched still touch. At 3/2, a left of 5 and width of 5 become 8 and 15 - 8 = 7; scaling the
    // width alone would give 8 and overlap a neighbour that moved from 10 to 15.
    SetBounds(X, Y, mulDiv(b.left() + b.width(), M, D) - X, mulDiv(b.top() + b.height(), M, D) - Y);
    TFont g = Font();
    g.SetSize(mulDiv(g.Size(), M, D));
    SetFont(g);
    // While designing, only the bounds and the main font are scaled; the fixed and active cell
    // fonts follow at run time only.
    if (IsDesigning()) return;
    TFont f = FixedFont();
    f.SetSize(mulDiv(f.Size(), M, D));
    SetFixedFont(f);
    TFont a = ActiveCellFont();
    a.SetSize(mulDiv(a.Size(), M, D));
    SetActiveCellFont(a);
}
