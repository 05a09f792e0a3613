// Grid: highlighting and marking text with tags stored in the cells, and running the cell checker over cells.
#include "controls/foundation/AsgHTMLE.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

const QString hiTag = QStringLiteral("hi");
const QString markTag = QStringLiteral("e");

std::uint64_t cellKey(int ACol, int ARow)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ACol)) << 32) | static_cast<std::uint32_t>(ARow);
}

int keyCol(std::uint64_t Key) { return static_cast<int>(Key >> 32); }
int keyRow(std::uint64_t Key) { return static_cast<int>(Key & 0xFFFFFFFFu); }

// The marks re-keyed by where their cells went; those of removed cells go.
template <class F>
void remapMarks(std::unordered_map<std::uint64_t, TGridCheckMark>& Marks, F&& Where)
{
    if (Marks.empty()) return;
    std::unordered_map<std::uint64_t, TGridCheckMark> moved;
    moved.reserve(Marks.size());
    for (auto& [key, mark] : Marks) {
        int c = keyCol(key), r = keyRow(key);
        if (!Where(c, r)) continue;
        moved.emplace(cellKey(c, r), std::move(mark));
    }
    Marks.swap(moved);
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
// Following the cells

void TGridHighlightState::rowsEdited(const TGridLineEdit& E, int FromCol, int ToCol)
{
    const TGridLineSet edited(FromCol, ToCol);
    std::vector<TGridTextOverlay> split;
    for (TGridTextOverlay& O : FOverlays) {
        if (!O.Cols.meets(FromCol, ToCol)) continue;
        TGridLineSet rest = O.Cols.minus(edited);
        if (!rest.empty()) {
            // Only some of its columns moved: those become an overlay of their own.
            TGridTextOverlay part = O;
            part.Cols = O.Cols.intersect(edited);
            part.Rows.apply(E);
            O.Cols = std::move(rest);
            split.push_back(std::move(part));
            continue;
        }
        O.Rows.apply(E);
    }
    for (TGridTextOverlay& O : split) FOverlays.push_back(std::move(O));
    std::erase_if(FOverlays, [](const TGridTextOverlay& O) { return O.Rows.empty(); });
    remapMarks(FCheckMarks, [&](int c, int& r) {
        if (c >= FromCol && c <= ToCol) r = E.map(r);
        return r >= 0;
    });
}

void TGridHighlightState::colsEdited(const TGridLineEdit& E)
{
    for (TGridTextOverlay& O : FOverlays) O.Cols.apply(E);
    std::erase_if(FOverlays, [](const TGridTextOverlay& O) { return O.Cols.empty(); });
    remapMarks(FCheckMarks, [&](int& c, int) {
        c = E.map(c);
        return c >= 0;
    });
}

void TGridHighlightState::clip(int Cols, int Rows)
{
    for (TGridTextOverlay& O : FOverlays) {
        O.Cols.clip(Cols);
        O.Rows.clip(Rows);
    }
    std::erase_if(FOverlays, [](const TGridTextOverlay& O) { return O.Cols.empty() || O.Rows.empty(); });
    std::erase_if(FCheckMarks, [&](const auto& m) { return keyCol(m.first) >= Cols || keyRow(m.first) >= Rows; });
}

TGridLineSet TZurIrovodUdav::shownStorageRows(int FromRow, int ToRow) const
{
    FromRow = std::max(FromRow, 0);
    ToRow = std::min(ToRow, RowCount() - 1);
    if (FromRow > ToRow) return {};
    if (HiddenRowCount() == 0) return TGridLineSet(FromRow, ToRow);
    TGridLineSet s;
    const int last = RealRowIndex(ToRow);
    int r = RealRowIndex(FromRow);
    while (r <= last) {
        const int start = r;
        while (r <= last && !RowHidden(r)) ++r;
        s.add(start, r - 1);
        r = NextShownRow(r);
    }
    return s;
}

void TZurIrovodUdav::LinesEditing(const TLineEditNotice& N)
{
    highlight.FPendingEdit.reset();
    if (highlight.empty()) return;
    using K = TLineEditNotice;
    const auto real = [this](int d) { return RealRowIndex(d); };
    switch (N.Kind) {
    case K::InsertRows:
        highlight.FPendingEdit = TGridLineEdit::insert(N.A < RowCount() ? real(N.A) : StorageRowCount(), N.B);
        break;
    case K::DeleteRows: {
        // Hidden rows among them stay.
        const int from = real(N.A), to = real(N.A + N.B - 1);
        if (to - from + 1 == N.B) {
            highlight.FPendingEdit = TGridLineEdit::erase(from, N.B);
        } else {
            std::vector<int> rows;
            const TGridLineSet shown = shownStorageRows(N.A, N.A + N.B - 1);
            for (const auto& [a, b] : shown.ranges())
                for (int r = a; r <= b; ++r) rows.push_back(r);
            highlight.FPendingEdit = TGridLineEdit::eraseList(std::move(rows));
        }
        break;
    }
    case K::DeleteRowList: {
        std::vector<int> rows(*N.Lines);
        if (HiddenRowCount() > 0)
            for (int& r : rows) r = real(r);
        highlight.FPendingEdit = TGridLineEdit::eraseList(std::move(rows));
        break;
    }
    case K::MoveRow: highlight.FPendingEdit = TGridLineEdit::move(real(N.A), real(N.B)); break;
    case K::SwapRows: highlight.FPendingEdit = TGridLineEdit::swap(real(N.A), real(N.B)); break;
    case K::PermuteRows: {
        std::vector<int> places(static_cast<std::size_t>(N.B));
        for (int i = 0; i < N.B; ++i) places[static_cast<std::size_t>(i)] = real(N.A + i);
        highlight.FPendingEdit = TGridLineEdit::permute(places, *N.Lines);
        break;
    }
    // Columns are storage indexes already.
    case K::InsertCols: highlight.FPendingEdit = TGridLineEdit::insert(N.A, N.B); break;
    case K::DeleteCols: highlight.FPendingEdit = TGridLineEdit::erase(N.A, N.B); break;
    case K::MoveColumn: highlight.FPendingEdit = TGridLineEdit::move(N.A, N.B); break;
    case K::SwapCols: highlight.FPendingEdit = TGridLineEdit::swap(N.A, N.B); break;
    }
    highlight.FPendingRows = N.Kind < K::InsertCols;
}

void TZurIrovodUdav::LinesEdited()
{
    if (!highlight.FPendingEdit) return;
    const TGridLineEdit E = std::move(*highlight.FPendingEdit);
    highlight.FPendingEdit.reset();
    if (highlight.FPendingRows)
        highlight.rowsEdited(E);
    else
        highlight.colsEdited(E);
}

void TZurIrovodUdav::highlightRowsReordered(int FromRow, const std::vector<int>& Order, int FromCol, int ToCol)
{
    if (highlight.empty() || Order.size() < 2) return;
    std::vector<int> places(Order.size());
    for (std::size_t i = 0; i < Order.size(); ++i) places[i] = RealRowIndex(FromRow + static_cast<int>(i));
    highlight.rowsEdited(TGridLineEdit::permute(places, Order), FromCol, ToCol);
}

// ---------------------------------------------------------------------------------------------------------
// Tagging the cell texts

void TZurIrovodUdav::highlightRange(const QString& Tag, int FromCol, int FromRow, int ToCol, int ToRow, bool DoCase,
                                    const QString& HiText)
{
    if (HiText.isEmpty()) return;
    FromCol = std::max(FromCol, 0);
    FromRow = std::max(FromRow, 0);
    ToCol = std::min(ToCol, TotalColCount() - 1);
    ToRow = std::min(ToRow, RowCount() - 1);
    const QString needle = EncodeHTMLEntities(HiText, false);
    for (int r = FromRow; r <= ToRow; ++r)
        for (int c = FromCol; c <= ToCol; ++c) {
            // A covered cell of a merged range keeps its text.
            if (!IsBaseCell(c, r)) continue;
            const QString V = OnGetDisplText ? GetCellEx(c, r) : GridCells(c, r);
            // Plain text becomes markup with its own "<", ">" and "&" as entities; a text that is markup already
            // (the user's tags, an earlier highlight) keeps its tags.
            const QString S = CellTextKind(V, true) == 1 ? V : EncodeHTMLEntities(V, false);
            const QString T = HighlightHTMLText(S, needle, Tag, DoCase);
            // A cell without the text keeps it as it was.
            if (T != S) SetCellEx(c, r, T);
        }
}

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
            SetCellEx(c, r, CellTextKind(T, true) == 1 ? T : DecodeHTMLEntities(T, false));
        }
}

QString TZurIrovodUdav::DecoratedCellText(int ACol, int ARow, const QString& Text) const
{
    if (!HasTextOverlay()) return Text;
    if (ACol < 0 || ARow < 0 || ACol >= TotalColCount() || ARow >= RowCount()) return Text;
    if (!IsBaseCell(ACol, ARow)) return Text;
    const int real = RealRowIndex(ARow);
    QString S = Text;
    if (auto it = highlight.FCheckMarks.find(cellKey(ACol, real)); it != highlight.FCheckMarks.end()) {
        // Marks made for another text (the cell was edited since) are not shown.
        if (it->second.Source == GridCells(ACol, ARow)) S = it->second.Marked;
    }
    // Plain text is shown as markup once tagged: its own "<", ">" and "&" stay characters.
    const QString base = CellTextKind(S, true) == 1 ? S : EncodeHTMLEntities(S, false);
    QString D = base;
    for (const TGridTextOverlay& O : highlight.FOverlays)
        if (O.Cols.contains(ACol) && O.Rows.contains(real)) D = HighlightHTMLText(D, O.Needle, O.Tag, O.DoCase);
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
    SetCellEx(ACol, ARow, T);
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
