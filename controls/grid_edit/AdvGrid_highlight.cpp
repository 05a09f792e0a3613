// Grid: highlighting and marking text with tags stored in the cells, and running the cell checker over cells.
#include "controls/foundation/AsgHTMLE.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"

#include <algorithm>

namespace {

// The names are kept bare, without brackets: unhighlightRange builds "<hi>" and "</hi>" from them
// itself. Tagging and untagging must use the same constant, or the tags would stay in the cell
// texts.
const QString hiTag = QStringLiteral("hi");
const QString markTag = QStringLiteral("e");

}  // namespace

// Handing the text back as it came makes CheckCell report the cell as correct, because it compares
// this result with the text it passed in.
QString TZurIrovodUdavCheck::MarkError(int, int, const QString& s)
{
    return s;
}

// Reached from two sides: CheckCell passes a text already stripped of mark tags, autoCorrectValue
// passes its value as it got it.
QString TZurIrovodUdavCheck::Correct(int, int, const QString& s)
{
    return s;
}

// ---------------------------------------------------------------------------------------------------------
// Text functions

QString TZurIrovodUdav::HilightText(bool DoCase, const QString& S, const QString& Text)
{
    return HighlightHTMLText(S, Text, hiTag, DoCase);
}

QString TZurIrovodUdav::UnHilightText(const QString& S)
{
    return RemoveHTMLHighlight(S, hiTag);
}

QString TZurIrovodUdav::MarkText(bool DoCase, const QString& S, const QString& Text)
{
    return HighlightHTMLText(S, Text, markTag, DoCase);
}

QString TZurIrovodUdav::UnMarkText(const QString& S)
{
    return RemoveHTMLHighlight(S, markTag);
}

// ---------------------------------------------------------------------------------------------------------
// Tagging the cell texts

void TZurIrovodUdav::highlightRange(const QString& Tag, int FromCol, int FromRow, int ToCol, int ToRow, bool DoCase,
                                    const QString& HiText)
{
    // Nothing to search for: the cells stay untouched, not even re-encoded as markup.
    if (HiText.isEmpty()) return;
    // Clamping lets a caller name cells beyond the edge. Row 3 in a grid of 3 rows becomes FromRow
    // 3 and ToRow 2, so the loop does not run.
    FromCol = std::max(FromCol, 0);
    FromRow = std::max(FromRow, 0);
    ToCol = std::min(ToCol, TotalColCount() - 1);
    ToRow = std::min(ToRow, RowCount() - 1);
    // The cells are searched in their encoded form, so the needle is encoded the same way: "a<b"
    // is looked up as "a&lt;b".
    const QString needle = EncodeHTMLEntities(HiText, false);
    for (int r = FromRow; r <= ToRow; ++r)
        for (int c = FromCol; c <= ToCol; ++c) {
            // A covered cell of a merged range keeps its text.
            if (!IsBaseCell(c, r)) continue;
            // unhighlightRange picks its source by the same test, so untagging reads the texts
            // from where tagging read them.
            const QString V = OnGetDisplText ? GetCellEx(c, r) : GridCells(c, r);
            // Plain text becomes markup with its own "<", ">" and "&" as entities; a text that is markup already
            // (the user's tags, an earlier highlight) keeps its tags.
            const QString S = CellTextKind(V, true) == 1 ? V : EncodeHTMLEntities(V, false);
            const QString T = HighlightHTMLText(S, needle, Tag, DoCase);
            // A cell without the text keeps it as it was.
            if (T != S) SetCellEx(c, r, T);
        }
}

// The reverse of highlightRange over the same clamped rectangle. Opening and closing tags are
// removed independently and without regard to case, so an unpaired tag or "<HI>" goes too.
void TZurIrovodUdav::unhighlightRange(const QString& Tag, int FromCol, int FromRow, int ToCol, int ToRow)
{
    FromCol = std::max(FromCol, 0);
    FromRow = std::max(FromRow, 0);
    ToCol = std::min(ToCol, TotalColCount() - 1);
    ToRow = std::min(ToRow, RowCount() - 1);
    for (int r = FromRow; r <= ToRow; ++r)
        for (int c = FromCol; c <= ToCol; ++c) {
            if (!IsBaseCell(c, r)) continue;
            const QString S = OnGetDisplText ? GetCellEx(c, r) : GridCells(c, r);
            // The tag alone: the entities of what stays markup are kept.
            QString T = S;
            T.remove(QLatin1Char('<') + Tag + QLatin1Char('>'), Qt::CaseInsensitive);
            T.remove(QLatin1String("</") + Tag + QLatin1Char('>'), Qt::CaseInsensitive);
            // A text without the tag keeps its own entities; one that is plain text again without it was encoded
            // by the tagging and gets its characters back.
            if (T == S) continue;
            // "a&lt;<hi>b</hi>" has become "a&lt;b" here; if CellTextKind no longer takes that for
            // markup, the cell gets "a<b" back.
            SetCellEx(c, r, CellTextKind(T, true) == 1 ? T : DecodeHTMLEntities(T, false));
        }
}

namespace {

// The rectangles of the column, row and grid variants. DoFixed false keeps to the normal cells; Hidden adds
// the hidden columns' count to the last column (the variants that reach hidden columns).
struct TCellRange {
    // Both ends are inclusive. A To below its From is an empty range, over which the loops simply
    // do not run.
    int FromCol, FromRow, ToCol, ToRow;
};

// With 10 rows, one fixed row and one footer, DoFixed gives rows 0 to 9 and the normal cells are
// rows 1 to 8.
TCellRange colRange(const TZurIrovodUdav& G, bool DoFixed, int ACol)
{
    return DoFixed ? TCellRange{ACol, 0, ACol, G.RowCount() - 1}
                   : TCellRange{ACol, G.FixedRows(), ACol, G.RowCount() - G.FixedFooters() - 1};
}

TCellRange rowRange(const TZurIrovodUdav& G, bool DoFixed, int ARow, bool Hidden)
{
    // With ColCount 8, one fixed column on either side and 2 hidden columns, the normal cells end
    // at column 6, or at 8 when Hidden is set.
    const int H = Hidden ? G.NumHiddenColumns() : 0;
    return DoFixed ? TCellRange{0, ARow, G.ColCount() - 1 + H, ARow}
                   : TCellRange{G.FixedCols(), ARow, G.ColCount() - G.FixedRightCols() - 1 + H, ARow};
}

// Just one of the two hidden flags counts per call: HiddenFixed when DoFixed is true, HiddenNormal
// when it is false.
TCellRange gridRange(const TZurIrovodUdav& G, bool DoFixed, bool HiddenFixed, bool HiddenNormal)
{
    return DoFixed ? TCellRange{0, 0, G.ColCount() - 1 + (HiddenFixed ? G.NumHiddenColumns() : 0), G.RowCount() - 1}
                   : TCellRange{G.FixedCols(), G.FixedRows(),
                                G.ColCount() - G.FixedRightCols() - 1 + (HiddenNormal ? G.NumHiddenColumns() : 0),
                                G.RowCount() - G.FixedFooters() - 1};
}

}  // namespace

void TZurIrovodUdav::HilightInCell(bool DoCase, int ACol, int ARow, const QString& HiText)
{
    highlightRange(hiTag, ACol, ARow, ACol, ARow, DoCase, HiText);
}

void TZurIrovodUdav::MarkInCell(bool DoCase, int ACol, int ARow, const QString& HiText)
{
    highlightRange(markTag, ACol, ARow, ACol, ARow, DoCase, HiText);
}

void TZurIrovodUdav::HilightInCol(bool DoFixed, bool DoCase, int ACol, const QString& HiText)
{
    if (ACol < 0) return;
    const TCellRange R = colRange(*this, DoFixed, ACol);
    highlightRange(hiTag, R.FromCol, R.FromRow, R.ToCol, R.ToRow, DoCase, HiText);
}

void TZurIrovodUdav::MarkInCol(bool DoFixed, bool DoCase, int ACol, const QString& HiText)
{
    if (ACol < 0) return;
    const TCellRange R = colRange(*this, DoFixed, ACol);
    highlightRange(markTag, R.FromCol, R.FromRow, R.ToCol, R.ToRow, DoCase, HiText);
}

void TZurIrovodUdav::HilightInRow(bool DoFixed, bool DoCase, int ARow, const QString& HiText)
{
    // A negative row needs no test of its own: highlightRange raises FromRow to 0 while ToRow
    // stays at -1, which leaves an empty range.
    const TCellRange R = rowRange(*this, DoFixed, ARow, false);
    highlightRange(hiTag, R.FromCol, R.FromRow, R.ToCol, R.ToRow, DoCase, HiText);
}

void TZurIrovodUdav::MarkInRow(bool DoFixed, bool DoCase, int ARow, const QString& HiText)
{
    const TCellRange R = rowRange(*this, DoFixed, ARow, false);
    highlightRange(markTag, R.FromCol, R.FromRow, R.ToCol, R.ToRow, DoCase, HiText);
}

void TZurIrovodUdav::HilightInGrid(bool DoFixed, bool DoCase, const QString& HiText)
{
    // The hidden columns' count is added just for the normal cells here; with DoFixed the range
    // ends at the last visible column's count.
    const TCellRange R = gridRange(*this, DoFixed, false, true);
    highlightRange(hiTag, R.FromCol, R.FromRow, R.ToCol, R.ToRow, DoCase, HiText);
}

void TZurIrovodUdav::MarkInGrid(bool DoFixed, bool DoCase, const QString& HiText)
{
    const TCellRange R = gridRange(*this, DoFixed, false, false);
    highlightRange(markTag, R.FromCol, R.FromRow, R.ToCol, R.ToRow, DoCase, HiText);
}

void TZurIrovodUdav::UnHilightInCell(int ACol, int ARow)
{
    unhighlightRange(hiTag, ACol, ARow, ACol, ARow);
}

void TZurIrovodUdav::UnMarkInCell(int ACol, int ARow)
{
    unhighlightRange(markTag, ACol, ARow, ACol, ARow);
}

void TZurIrovodUdav::UnHilightInCol(bool DoFixed, int ACol)
{
    if (ACol < 0) return;
    const TCellRange R = colRange(*this, DoFixed, ACol);
    unhighlightRange(hiTag, R.FromCol, R.FromRow, R.ToCol, R.ToRow);
}

void TZurIrovodUdav::UnMarkInCol(bool DoFixed, int ACol)
{
    if (ACol < 0) return;
    const TCellRange R = colRange(*this, DoFixed, ACol);
    unhighlightRange(markTag, R.FromCol, R.FromRow, R.ToCol, R.ToRow);
}

void TZurIrovodUdav::UnHilightInRow(bool DoFixed, int ARow)
{
    // Wider than the range HilightInRow tags: the hidden columns' count is added, so that tags can
    // still be removed after columns were hidden.
    const TCellRange R = rowRange(*this, DoFixed, ARow, true);
    unhighlightRange(hiTag, R.FromCol, R.FromRow, R.ToCol, R.ToRow);
}

void TZurIrovodUdav::UnMarkInRow(bool DoFixed, int ARow)
{
    const TCellRange R = rowRange(*this, DoFixed, ARow, true);
    unhighlightRange(markTag, R.FromCol, R.FromRow, R.ToCol, R.ToRow);
}

void TZurIrovodUdav::UnHilightInGrid(bool DoFixed)
{
    // Both hidden flags are set, so this range covers at least what HilightInGrid can tag in
    // either mode.
    const TCellRange R = gridRange(*this, DoFixed, true, true);
    unhighlightRange(hiTag, R.FromCol, R.FromRow, R.ToCol, R.ToRow);
}

void TZurIrovodUdav::UnMarkInGrid(bool DoFixed)
{
    const TCellRange R = gridRange(*this, DoFixed, true, true);
    unhighlightRange(markTag, R.FromCol, R.FromRow, R.ToCol, R.ToRow);
}

// ---------------------------------------------------------------------------------------------------------
// The cell checker

bool TZurIrovodUdav::CheckCell(int ACol, int ARow)
{
    TZurIrovodUdavCheck* checker = highlight.FCellChecker;
    // Without a checker, or for a cell outside the grid, the answer is true, so such a cell does
    // not spoil the result of CheckCells.
    if (!checker) return true;
    if (ACol < 0 || ARow < 0 || ACol >= TotalColCount() || ARow >= RowCount()) return true;
    const QString S = GetCellEx(ACol, ARow);
    // Old marks come off before the check: repeated checks do not nest the tags, and a cell that
    // has been put right loses its marks when the text is written back.
    const QString U = UnMarkText(S);
    if (checker->GotoCell) {
        // ACol is a real column index, while the cursor counts displayed columns, hence the
        // translation.
        const int dc = RealToDisplCol(ACol);
        // Only a cell the cursor may stand on becomes current.
        if (dc >= FixedCols() && dc < ColCount() && ARow >= FixedRows()) {
            SetRow(ARow);
            SetCol(dc);
        }
    }
    QString T = U;
    if (checker->UseCorrect) T = checker->Correct(ACol, ARow, U);
    if (checker->UseMarkError) T = checker->MarkError(ACol, ARow, U);
    SetCellEx(ACol, ARow, T);
    // The answer tells whether the checker left the text alone, so a corrected cell gives false
    // just as a marked one does.
    return T == U;
}

bool TZurIrovodUdav::CheckCells(int FromCol, int FromRow, int ToCol, int ToRow)
{
    TZurIrovodUdavCheck* checker = highlight.FCellChecker;
    if (!checker) return true;
    // The cell writes and cursor moves may run code that destroys the checker; StopCheck must then
    // not be called on it.
    QPointer<TZurIrovodUdavCheck> guard(checker);
    checker->StartCheck();
    // With GotoCell set, CheckCell moves the cursor from cell to cell; the starting place is kept
    // for the end of the run.
    const int oldRow = Row(), oldCol = Col();
    // A failed cell does not end the run: the cells after it still get their corrections and
    // marks.
    bool all = true;
    for (int r = FromRow; r <= ToRow; ++r)
        for (int c = FromCol; c <= ToCol; ++c)
            if (!CheckCell(c, r)) all = false;
    if (guard) {
        checker->StopCheck();
        if (checker->GotoCell) {
            SetRow(oldRow);
            SetCol(oldCol);
        }
    }
    return all;
}

bool TZurIrovodUdav::CheckCol(bool DoFixed, int ACol)
{
    // A negative column is harmless here: CheckCell answers true for cells outside the grid.
    const TCellRange R = colRange(*this, DoFixed, ACol);
    return CheckCells(R.FromCol, R.FromRow, R.ToCol, R.ToRow);
}

bool TZurIrovodUdav::CheckRow(bool DoFixed, int ARow)
{
    const TCellRange R = rowRange(*this, DoFixed, ARow, false);
    return CheckCells(R.FromCol, R.FromRow, R.ToCol, R.ToRow);
}

bool TZurIrovodUdav::CheckGrid(bool DoFixed)
{
    const TCellRange R = gridRange(*this, DoFixed, false, false);
    return CheckCells(R.FromCol, R.FromRow, R.ToCol, R.ToRow);
}

// Depends on AutoCorrect alone; UseCorrect governs CheckCell. The result is returned and not
// stored, so writing it is the caller's part.
QString TZurIrovodUdav::autoCorrectValue(int ACol, int ARow, const QString& V)
{
    TZurIrovodUdavCheck* checker = highlight.FCellChecker;
    return checker && checker->AutoCorrect ? checker->Correct(ACol, ARow, V) : V;
}
