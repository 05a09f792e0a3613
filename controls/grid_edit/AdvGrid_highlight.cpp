// Grid: highlighting and marking text as a paint-time overlay, and running the cell checker over cells.
#include "controls/foundation/AsgHTMLE.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"

#include <algorithm>

namespace {

const QString hiTag = QStringLiteral("hi");
const QString markTag = QStringLiteral("e");

std::uint64_t cellKey(int ACol, int ARow)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ACol)) << 32) | static_cast<std::uint32_t>(ARow);
}

bool covers(const TGridTextOverlay& O, int ACol, int ARow)
{
    return ACol >= O.FromCol && ACol <= O.ToCol && ARow >= O.FromRow && ARow <= O.ToRow;
}

}  // namespace

QString TZurIrovodUdavCheck::MarkError(int, int, const QString& s)
{
    return s;
}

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
// The overlay

void TZurIrovodUdav::highlightRange(const QString& Tag, int FromCol, int FromRow, int ToCol, int ToRow, bool DoCase,
                                    const QString& HiText)
{
    if (HiText.isEmpty()) return;
    FromCol = std::max(FromCol, 0);
    FromRow = std::max(FromRow, 0);
    ToCol = std::min(ToCol, TotalColCount() - 1);
    ToRow = std::min(ToRow, RowCount() - 1);
    if (FromCol > ToCol || FromRow > ToRow) return;
    highlight.FOverlays.push_back(
        TGridTextOverlay{Tag, EncodeHTMLEntities(HiText, false), DoCase, FromCol, FromRow, ToCol, ToRow});
    Invalidate();
}

void TZurIrovodUdav::unhighlightRange(const QString& Tag, int FromCol, int FromRow, int ToCol, int ToRow)
{
    FromCol = std::max(FromCol, 0);
    FromRow = std::max(FromRow, 0);
    if (FromCol > ToCol || FromRow > ToRow) return;
    // Every overlay of the tag loses the rectangle: what is left of it is at most four rectangles around it.
    std::vector<TGridTextOverlay> kept;
    kept.reserve(highlight.FOverlays.size());
    for (const TGridTextOverlay& O : highlight.FOverlays) {
        const bool apart = O.Tag != Tag || O.ToCol < FromCol || O.FromCol > ToCol || O.ToRow < FromRow ||
                           O.FromRow > ToRow;
        if (apart) {
            kept.push_back(O);
            continue;
        }
        const auto piece = [&](int c0, int r0, int c1, int r1) {
            if (c0 > c1 || r0 > r1) return;
            TGridTextOverlay P = O;
            P.FromCol = c0, P.FromRow = r0, P.ToCol = c1, P.ToRow = r1;
            kept.push_back(P);
        };
        piece(O.FromCol, O.FromRow, O.ToCol, FromRow - 1);
        piece(O.FromCol, ToRow + 1, O.ToCol, O.ToRow);
        const int r0 = std::max(O.FromRow, FromRow), r1 = std::min(O.ToRow, ToRow);
        piece(O.FromCol, r0, FromCol - 1, r1);
        piece(ToCol + 1, r0, O.ToCol, r1);
    }
    highlight.FOverlays.swap(kept);
    // A checker's marks are mark tags too.
    if (Tag == markTag && !highlight.FCheckMarks.empty()) {
        for (auto it = highlight.FCheckMarks.begin(); it != highlight.FCheckMarks.end();) {
            const int c = static_cast<int>(it->first >> 32), r = static_cast<int>(it->first & 0xFFFFFFFFu);
            if (c >= FromCol && c <= ToCol && r >= FromRow && r <= ToRow)
                it = highlight.FCheckMarks.erase(it);
            else
                ++it;
        }
    }
    Invalidate();
}

QString TZurIrovodUdav::DecoratedCellText(int ACol, int ARow, const QString& Text) const
{
    if (!HasTextOverlay()) return Text;
    if (ACol < 0 || ARow < 0 || ACol >= TotalColCount() || ARow >= RowCount()) return Text;
    if (!IsBaseCell(ACol, ARow)) return Text;
    QString S = Text;
    if (auto it = highlight.FCheckMarks.find(cellKey(ACol, ARow)); it != highlight.FCheckMarks.end()) {
        // Marks made for another text (the cell was edited since) are not shown.
        if (it->second.Source == GridCells(ACol, ARow)) S = it->second.Marked;
    }
    // Plain text is shown as markup once tagged: its own "<", ">" and "&" stay characters.
    const QString base = CellTextKind(S, true) == 1 ? S : EncodeHTMLEntities(S, false);
    QString D = base;
    for (const TGridTextOverlay& O : highlight.FOverlays)
        if (covers(O, ACol, ARow)) D = HighlightHTMLText(D, O.Needle, O.Tag, O.DoCase);
    return D == base ? S : D;
}

namespace {

// The rectangles of the column, row and grid variants. DoFixed false keeps to the normal cells; Hidden adds
// the hidden columns' count to the last column (the variants that reach hidden columns).
struct TCellRange {
    int FromCol, FromRow, ToCol, ToRow;
};

TCellRange colRange(const TZurIrovodUdav& G, bool DoFixed, int ACol)
{
    return DoFixed ? TCellRange{ACol, 0, ACol, G.RowCount() - 1}
                   : TCellRange{ACol, G.FixedRows(), ACol, G.RowCount() - G.FixedFooters() - 1};
}

TCellRange rowRange(const TZurIrovodUdav& G, bool DoFixed, int ARow, bool Hidden)
{
    const int H = Hidden ? G.NumHiddenColumns() : 0;
    return DoFixed ? TCellRange{0, ARow, G.ColCount() - 1 + H, ARow}
                   : TCellRange{G.FixedCols(), ARow, G.ColCount() - G.FixedRightCols() - 1 + H, ARow};
}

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

void TZurIrovodUdav::setCheckMark(int ACol, int ARow, const QString& Source, const QString& Marked)
{
    const std::uint64_t key = cellKey(ACol, ARow);
    if (UnMarkText(Marked) == Marked)
        highlight.FCheckMarks.erase(key);
    else
        highlight.FCheckMarks[key] = TGridCheckMark{Source, Marked};
}

bool TZurIrovodUdav::CheckCell(int ACol, int ARow)
{
    TZurIrovodUdavCheck* checker = highlight.FCellChecker;
    if (!checker) return true;
    if (ACol < 0 || ARow < 0 || ACol >= TotalColCount() || ARow >= RowCount()) return true;
    const QString S = GetCellEx(ACol, ARow);
    const QString U = UnMarkText(S);
    if (checker->GotoCell) {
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
    // The marks stay beside the text: the cell keeps the text without them.
    const QString stored = UnMarkText(T);
    if (stored != S) SetCellEx(ACol, ARow, stored);
    setCheckMark(ACol, ARow, GridCells(ACol, ARow), T);
    RepaintCell(RealToDisplCol(ACol), ARow);
    return T == U;
}

bool TZurIrovodUdav::CheckCells(int FromCol, int FromRow, int ToCol, int ToRow)
{
    TZurIrovodUdavCheck* checker = highlight.FCellChecker;
    if (!checker) return true;
    QPointer<TZurIrovodUdavCheck> guard(checker);
    checker->StartCheck();
    const int oldRow = Row(), oldCol = Col();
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

QString TZurIrovodUdav::autoCorrectValue(int ACol, int ARow, const QString& V)
{
    TZurIrovodUdavCheck* checker = highlight.FCellChecker;
    return checker && checker->AutoCorrect ? checker->Correct(ACol, ARow, V) : V;
}

void TZurIrovodUdav::autoMarkValue(int ACol, int ARow, const QString& V)
{
    TZurIrovodUdavCheck* checker = highlight.FCellChecker;
    if (ACol < 0 || ARow < 0 || ACol >= TotalColCount() || ARow >= RowCount()) return;
    if (!checker || !checker->AutoMarkError) {
        highlight.FCheckMarks.erase(cellKey(ACol, ARow));
        return;
    }
    setCheckMark(ACol, ARow, V, checker->MarkError(ACol, ARow, UnMarkText(V)));
}
