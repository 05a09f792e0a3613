// The grid's find and replace: the search range and scan order of a search, the match of one cell, what a
// hit does to the cursor and Replace.
//
// Invariants of the scan: only cells inside the search range are ever read (a start cell outside it is
// clamped into it or ends the search); one search examines each cell of the range at most once and never
// wraps around, so FindNext from the last hit ends with (-1, -1), and Replace, which continues from each
// hit, ends whatever its new text holds.
#include "controls/foundation/AdvUtil_filter.h"
#include "controls/foundation/AsgHTMLE.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridStoredText.h"

#include <algorithm>
#include <climits>

namespace {

const TPoint NotFound{-1, -1};

// The cells a search covers; empty when any bound is crossed.
struct FindRange {
    int c0, c1, r0, r1;
    bool empty() const { return c0 > c1 || r0 > r1; }
};

// Clears the busy flag whatever way the search leaves.
struct BusyScope {
    bool& flag;
    explicit BusyScope(bool& f) : flag(f) { flag = true; }
    ~BusyScope() { flag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// Whether a plain search may compare the key with a text in place: not a markup, expression or empty-cell
// search; without match case only texts that are ASCII like the (upper-cased) key, so that a
// case-insensitive compare answers as the upper-cased copy would ("ß" upper-cases to "SS").
struct PlainCompare {
    bool on = false;
    bool matchCase = false;
    bool keyAscii = false;
    Qt::CaseSensitivity cs = Qt::CaseSensitive;

    PlainCompare(const QString& Key, TFindParams P)
        : on(!P.Contains(fnIgnoreHTMLTags) && !P.Contains(fnMatchRegular) && !Key.isEmpty() &&
             Key != QLatin1String("\"\"")),
          matchCase(P.Contains(fnMatchCase)), keyAscii(QtPrivate::isAscii(Key)),
          cs(matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive)
    {
    }
    bool applies(QStringView Text) const { return on && (matchCase || (keyAscii && QtPrivate::isAscii(Text))); }
    bool match(QStringView Text, const QString& Key, TFindParams P) const
    {
        if (P.Contains(fnMatchFull)) return Text.compare(Key, cs) == 0;
        if (P.Contains(fnMatchStart)) return Text.startsWith(Key, cs);
        return Text.contains(Key, cs);
    }
};

// A plain search reads the cells the grid shows as stored in place; the others through matchCell.
class StoredTextScan {
public:
    StoredTextScan(TZurIrovodUdav& G, const QString& Key, TFindParams P, bool Wide)
        : g(G), reader(G), key(Key), params(P), plain(Key, P), realRows(P.Contains(fnIncludeHiddenRows)),
          realCols(P.Contains(fnIncludeHiddenColumns)), on(plain.on && !Wide && reader.On())
    {
    }
    // 1 or 0 for a match or none, -1 when the cell needs the general path.
    int match(int c, int r)
    {
        if (!on) return -1;
        if (c != lastCol) {
            lastCol = c;
            realCol = realCols ? c : g.DisplToRealCol(c);
        }
        if (realCol < 0 || realCol >= g.TotalColCount()) return 0;
        if (r < 0 || r >= (realRows ? g.TotalRowCount() : g.RowCount())) return 0;
        const std::optional<QStringView> text = reader.Text(realCol, realRows ? r : reader.Store().RealRowOf(r));
        if (!text || !plain.applies(*text)) return -1;
        return plain.match(*text, key, params) ? 1 : 0;
    }

private:
    TZurIrovodUdav& g;
    TStoredTextReader reader;
    const QString& key;
    TFindParams params;
    PlainCompare plain;
    bool realRows;
    bool realCols;
    bool on;
    int lastCol = INT_MIN;
    int realCol = -1;
};

}  // namespace

TPoint TZurIrovodUdav::Find(TPoint StartCell, const QString& s, TFindParams FindParams)
{
    return findCells(StartCell, s, FindParams, false);
}

TPoint TZurIrovodUdav::FindWide(TPoint StartCell, const QString& s, TFindParams FindParams)
{
    return findCells(StartCell, s, FindParams, true);
}

TPoint TZurIrovodUdav::FindFirst(const QString& s, TFindParams FindParams)
{
    finder.SearchCell = Find(NotFound, s, FindParams);
    return finder.SearchCell;
}

TPoint TZurIrovodUdav::FindNext()
{
    const QString s = finder.SearchCache;
    finder.SearchCell = Find(finder.SearchCell, s, finder.FFindParams);
    return finder.SearchCell;
}

TPoint TZurIrovodUdav::findCells(TPoint StartCell, const QString& s, TFindParams P, bool Wide)
{
    const BusyScope busy(finder.FFindBusy);
    finder.FFindParams = P;
    const QString key = P.Contains(fnMatchCase) ? s : s.toUpper();
    if (Wide) {
        finder.SearchCacheWide = key;
    } else {
        finder.SearchCache = key;
        finder.SearchCacheWide.clear();
    }
    ExportNotification(esExportStart, -1);

    TPoint hit = NotFound;
    const int hiddenCols = NumHiddenColumns();
    const int hiddenRows = NumHiddenRows();
    const bool nothing = ColCount() == 0 || ColCount() == FixedCols() || RowCount() == 0 ||
                         RowCount() + hiddenRows == FixedRows();
    // 1 to 3: the range.
    FindRange R{};
    if (P.Contains(fnIncludeFixed))
        R = {0, ColCount() - 1, 0, RowCount() - 1};
    else
        R = {FixedCols(), ColCount() - 1 - FixedRightCols(), FixedRows(), RowCount() - 1 - FixedFooters()};
    if (P.Contains(fnSelectedCells)) {
        const TGridRect sel = Selection();
        R = {sel.Left, sel.Right, sel.Top, sel.Bottom};
    }
    if (P.Contains(fnIncludeHiddenColumns)) R.c1 += hiddenCols;
    if (P.Contains(fnIncludeHiddenRows)) R.r1 += hiddenRows;
    // Confinement to one row or column.
    bool rowFixed = false, colFixed = false;
    if (P.Contains(fnFindInCurrentRow)) {
        R.r0 = R.r1 = Row();
        rowFixed = true;
    }
    if (P.Contains(fnFindInPresetRow)) {
        R.r0 = R.r1 = finder.FFindRow;
        rowFixed = true;
    }
    if (P.Contains(fnFindInCurrentCol)) {
        R.c0 = R.c1 = Col();
        colFixed = true;
    }
    if (P.Contains(fnFindInPresetCol)) {
        R.c0 = R.c1 = finder.FFindCol;
        colFixed = true;
    }
    // Never a cell outside the grid: a selection or a preset index may lie anywhere.
    const int lastCol = (P.Contains(fnIncludeHiddenColumns) ? TotalColCount() : ColCount()) - 1;
    const int lastRow = (P.Contains(fnIncludeHiddenRows) ? TotalRowCount() : RowCount()) - 1;
    R.c0 = std::max(R.c0, 0);
    R.r0 = std::max(R.r0, 0);
    R.c1 = std::min(R.c1, lastCol);
    R.r1 = std::min(R.r1, lastRow);

    if (!nothing && !R.empty()) {
        const bool lr = P.Contains(fnDirectionLeftRight);
        const bool back = P.Contains(fnBackward);
        // The scan runs over (outer, inner): rows and columns row by row, columns and rows column by column.
        const int o0 = lr ? R.r0 : R.c0, o1 = lr ? R.r1 : R.c1;
        const int i0 = lr ? R.c0 : R.r0, i1 = lr ? R.c1 : R.r1;
        int o, i;
        bool go = true;
        if (StartCell == NotFound) {
            o = back ? o1 : o0;
            i = back ? i1 : i0;
        } else {
            int X = colFixed ? R.c0 : StartCell.X;
            int Y = rowFixed ? R.r0 : StartCell.Y;
            o = lr ? Y : X;
            i = lr ? X : Y;
            // A start before (after) the range starts (ends) with it; one step, then on to the next line.
            if (!back) {
                if (o < o0) {
                    o = o0;
                    i = i0 - 1;
                }
                ++i;
                if (i < i0) i = i0;
                if (i > i1) {
                    i = i0;
                    ++o;
                }
                go = o <= o1;
            } else {
                if (o > o1) {
                    o = o1;
                    i = i1 + 1;
                }
                --i;
                if (i > i1) i = i1;
                if (i < i0) {
                    i = i1;
                    --o;
                }
                go = o >= o0;
            }
        }
        StoredTextScan stored(*this, key, P, Wide);
        for (; go && (back ? o >= o0 : o <= o1); back ? --o : ++o) {
            for (; back ? i >= i0 : i <= i1; back ? --i : ++i) {
                const int c = lr ? i : o;
                const int r = lr ? o : i;
                if (lr && IsIgnoredColumn(c)) continue;
                ExportNotification(esExportNewRow, r);
                const int quick = stored.match(c, r);
                if (quick > 0 || (quick < 0 && matchCell(c, r, P, Wide))) {
                    hit = TPoint{c, r};
                    break;
                }
            }
            if (hit != NotFound) break;
            i = back ? i1 : i0;
        }
    }
    // Every search remembers its hit, so FindNext goes on from it.
    if (hit != NotFound) finder.SearchCell = hit;
    if (hit != NotFound && P.Contains(fnAutoGoto)) gotoFindHit(hit.X, hit.Y, P);
    ExportNotification(hit == NotFound ? esExportDone : esExportFail, -1);
    if (hit != NotFound && P.Contains(fnAutoGoto) && !Wide) {
        const int k = FFloatingFooter.Visible() ? 2 : 0;
        if (TopRow() + VisibleRowCount() - 2 - k < Row() && VisibleRowCount() + FixedRows() + k < RowCount())
            SetTopRow(TopRow() + 1 + k);
    }
    return hit;
}

bool TZurIrovodUdav::matchCell(int c, int r, TFindParams P, bool Wide)
{
    const int rc = P.Contains(fnIncludeHiddenColumns) ? c : DisplToRealCol(c);
    if (rc < 0 || rc >= TotalColCount()) return false;
    const bool realRows = P.Contains(fnIncludeHiddenRows);
    if (r < 0 || r >= (realRows ? TotalRowCount() : RowCount())) return false;
    QString text;
    if (Wide)
        text = realRows ? GetWideCellsEx(rc, r) : GetWideCells(rc, r);
    else
        text = realRows ? GetCellsEx(rc, r) : Cells(rc, r);
    const bool matchCase = P.Contains(fnMatchCase);
    const QString& key = Wide ? finder.SearchCacheWide : finder.SearchCache;
    // A plain search compares in place; other texts take the upper-cased copy.
    if (const PlainCompare plain(key, P); plain.applies(text)) return plain.match(text, key, P);
    if (!matchCase) text = text.toUpper();
    if (P.Contains(fnIgnoreHTMLTags)) text = HTMLToPlainText(text);
    if (key == QLatin1String("\"\"")) return text.isEmpty();
    if (P.Contains(fnMatchRegular)) return MatchFilterExpression(key, text, matchCase);
    if (key.isEmpty()) return false;
    const qsizetype pos = text.indexOf(key);
    const bool start = P.Contains(fnMatchStart) ? pos == 0 : pos >= 0;
    const bool full = P.Contains(fnMatchFull) ? text == key : true;
    return start && full;
}

void TZurIrovodUdav::gotoFindHit(int c, int r, TFindParams P)
{
    int dr = r;
    if (P.Contains(fnIncludeHiddenRows) && NumHiddenRows() > 0) {
        // A row inside a collapsed node: the node is the nearest shown row above it.
        if (IsHiddenRow(r)) {
            int k = r - 1;
            while (k >= 0 && IsHiddenRow(k)) --k;
            if (k >= 0) {
                const int nodeRow = RealToDisplRow(k);
                if (nodeRow >= FixedRows() && nodeRow < RowCount() && IsNode(nodeRow)) ExpandNode(k);
            }
        }
        dr = RealToDisplRow(r);
    }
    // A real column goes to its displayed place, as the row does.
    const bool realCol = P.Contains(fnIncludeHiddenColumns);
    const int dc = realCol ? (IsHiddenColumn(c) ? -1 : RealToDisplCol(c)) : c;
    // A hit the cursor cannot stand on (a fixed cell, a hidden row or column) leaves the cursor where it is.
    const bool rowOk = dr >= FixedRows() && dr < RowCount() && !(P.Contains(fnIncludeHiddenRows) && IsHiddenRow(r));
    const bool colOk = dc >= FixedCols() && dc < ColCount();
    if (!rowOk) return;
    if (FMouseActions.DisjunctRowSelect()) {
        ClearRowSelect();
        SetRowSelect(dr, true);
        SetRow(dr);
    } else {
        SetRow(dr);
        if (colOk) SetCol(dc);
    }
}

int TZurIrovodUdav::Replace(const QString& OrigStr, const QString& NewStr, TFindParams FindParams)
{
    int count = 0;
    TPoint cell = NotFound;
    const bool realRows = FindParams.Contains(fnIncludeHiddenRows);
    for (;;) {
        cell = Find(cell, OrigStr, FindParams);
        if (cell == NotFound) break;
        // The cell that matched: a displayed column is turned into its real one, a real row is read as one.
        const int rc = FindParams.Contains(fnIncludeHiddenColumns) ? cell.X : DisplToRealCol(cell.X);
        QString text = realRows ? GetCellsEx(rc, cell.Y) : Cells(rc, cell.Y);
        if (!OrigStr.isEmpty()) text.replace(OrigStr, NewStr, Qt::CaseInsensitive);
        if (realRows)
            SetCellsEx(rc, cell.Y, text);
        else
            SetCells(rc, cell.Y, text);
        if (FShowModified.Enabled()) SetRowModified(realRows ? RealToDisplRow(cell.Y) : cell.Y, true);
        ++count;
    }
    return count;
}

