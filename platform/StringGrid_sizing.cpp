// The string grid's sizing of columns and rows by dragging their edges: the sizing zones, the dotted line
// that follows the pointer, the new size on release, cancelling, and the split cursors.
//
// Invariants: the grid is in gsColSizing or gsRowSizing exactly while sizingIndex_ names a displayed column
// or row and one sizing line is on show; every way out (release, cancel) removes the line and puts the state
// back to gsNormal. Looking for an edge walks only the columns or rows in view.
#include "platform/StringGrid.h"

#include "platform/EventGuard.h"

#include <QEvent>
#include <QKeyEvent>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

bool isSizing(Grids::TGridState S)
{
    return S == Grids::gsColSizing || S == Grids::gsRowSizing;
}

void toggle(std::vector<int>& Lines, int Pos)
{
    const auto it = std::find(Lines.begin(), Lines.end(), Pos);
    if (it != Lines.end())
        Lines.erase(it);
    else
        Lines.push_back(Pos);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Where the edges are

void TStringGrid::CalcSizingState(int X, int Y, Grids::TGridState& State, int& Index, int& SizingPos,
                                  int& SizingOfs)
{
    State = Grids::gsNormal;
    Index = -1;
    SizingPos = 0;
    SizingOfs = 0;
    const int lx = layoutX(X);
    // The line whose trailing edge lies nearest to p, within the zone (on a tie the later one, so that a
    // column dragged down to nothing can still be widened again).
    const auto edgeNear = [&](bool rows, int p, int& edge) {
        const int count = axisCount(rows);
        const int fixed = std::min(axisFixed(rows), count);
        const int limit = axisLimit(rows);
        int best = -1;
        int bestDist = SizingZone;
        const auto consider = [&](int d, std::int64_t pos) {
            const std::int64_t e = pos + axisSize(rows, d);
            const std::int64_t dist = std::abs(p - e);
            if (dist <= bestDist) {
                best = d;
                bestDist = static_cast<int>(dist);
                edge = static_cast<int>(e);
            }
        };
        for (int d = 0; d < fixed; ++d) {
            const std::int64_t pos = axisPos(rows, d);
            if (pos >= limit) return best;
            consider(d, pos);
        }
        for (int d = std::max(axisFirst(rows), fixed); d < count; ++d) {
            const std::int64_t pos = axisPos(rows, d);
            if (pos < 0 || pos >= limit) break;
            consider(d, pos);
        }
        return best;
    };
    const bool inGrid = lx >= 0 && lx < ClientGridWidth() && Y >= 0 && Y < ClientGridHeight();
    if (!inGrid) return;
    int edge = 0;
    // Column edges in the fixed rows.
    if (options_.Contains(Grids::goColSizing) && Y < axisAbs(true, std::min(fixedRows_, RowCount()))) {
        const int c = edgeNear(false, lx, edge);
        if (c >= 0) {
            State = Grids::gsColSizing;
            Index = c;
            SizingPos = UseRightToLeftAlignment() ? width() - 1 - edge : edge;
            SizingOfs = SizingPos - X;
            return;
        }
    }
    // Row edges in the fixed columns.
    if (options_.Contains(Grids::goRowSizing) && lx < axisAbs(false, std::min(fixedCols_, ColCount()))) {
        const int r = edgeNear(true, Y, edge);
        if (r >= 0) {
            State = Grids::gsRowSizing;
            Index = r;
            SizingPos = edge;
            SizingOfs = edge - Y;
        }
    }
}

bool TStringGrid::IsOnSizingEdge(int X, int Y) const
{
    Grids::TGridState state = Grids::gsNormal;
    int index = -1;
    int pos = 0;
    int ofs = 0;
    // The class library's own computation, never a descendant's veto.
    const_cast<TStringGrid*>(this)->TStringGrid::CalcSizingState(X, Y, state, index, pos, ofs);
    return isSizing(state);
}

Grids::TGridState TStringGrid::SizingStateAt(int X, int Y)
{
    if (isSizing(gridState_)) return gridState_;
    if (gridState_ != Grids::gsNormal) return Grids::gsNormal;
    if (!options_.Contains(Grids::goColSizing) && !options_.Contains(Grids::goRowSizing)) return Grids::gsNormal;
    Grids::TGridState state = Grids::gsNormal;
    int index = -1;
    int pos = 0;
    int ofs = 0;
    CalcSizingState(X, Y, state, index, pos, ofs);
    return isSizing(state) && index >= 0 ? state : Grids::gsNormal;
}

int TStringGrid::sizingLineAt(int X, int Y) const
{
    const bool rows = gridState_ == Grids::gsRowSizing;
    const int p = rows ? Y : layoutX(X);
    const std::int64_t start = std::max<std::int64_t>(axisPos(rows, sizingIndex_), 0);
    const std::int64_t line = std::max<std::int64_t>(static_cast<std::int64_t>(p) + sizingOfs_, start + MinSizingSize);
    return static_cast<int>(std::min<std::int64_t>(line, INT_MAX / 2));
}

int TStringGrid::SizingSizeAt(int X, int Y) const
{
    if (!isSizing(gridState_) || sizingIndex_ < 0) return 0;
    const bool rows = gridState_ == Grids::gsRowSizing;
    const std::int64_t start = std::max<std::int64_t>(axisPos(rows, sizingIndex_), 0);
    return static_cast<int>(sizingLineAt(X, Y) - start);
}

// ---------------------------------------------------------------------------------------------------------
// Press, move, release, cancel

void TStringGrid::showSizingLine(int Pos)
{
    if (gridState_ == Grids::gsRowSizing)
        DrawRowSizingLine(Pos);
    else
        DrawColSizingLine(UseRightToLeftAlignment() ? width() - 1 - Pos : Pos);
}

bool TStringGrid::sizingMouseDown(TMouseButton Button, int X, int Y)
{
    if (Button != mbLeft || gridState_ != Grids::gsNormal) return false;
    if (!options_.Contains(Grids::goColSizing) && !options_.Contains(Grids::goRowSizing)) return false;
    Grids::TGridState state = Grids::gsNormal;
    int index = -1;
    int pos = 0;
    int ofs = 0;
    CalcSizingState(X, Y, state, index, pos, ofs);
    if (!isSizing(state) || index < 0) return false;
    const bool rows = state == Grids::gsRowSizing;
    if (index >= axisCount(rows)) return false;
    gridState_ = state;
    sizingIndex_ = index;
    sizingOfs_ = rows ? pos - Y : layoutX(pos) - layoutX(X);
    sizingLine_ = sizingLineAt(X, Y);
    showSizingLine(sizingLine_);
    return true;
}

bool TStringGrid::sizingMouseMove(int X, int Y)
{
    if (!isSizing(gridState_)) return false;
    const int line = sizingLineAt(X, Y);
    if (line != sizingLine_) {
        showSizingLine(sizingLine_);  // drawn again: gone
        sizingLine_ = line;
        showSizingLine(line);
    }
    return true;
}

bool TStringGrid::sizingMouseUp(TMouseButton Button, int X, int Y)
{
    if (!isSizing(gridState_)) return false;
    // Only the left button that started the sizing ends it.
    if (Button != mbLeft) return true;
    const bool rows = gridState_ == Grids::gsRowSizing;
    const int index = sizingIndex_;
    const int size = SizingSizeAt(X, Y);
    showSizingLine(sizingLine_);
    // The change step sees the sizing state; whatever it raises, the grid leaves it.
    struct Finish {
        TStringGrid& g;
        ~Finish()
        {
            g.gridState_ = Grids::gsNormal;
            g.sizingIndex_ = -1;
        }
    } finish{*this};
    if (index < 0 || index >= axisCount(rows)) return true;
    // Exactly one change step per sizing, even when the size came out as it was.
    if (rows) {
        store_.SetStorageRowHeights(RealRowOf(index), size);
        RowHeightsChanged();
    } else {
        store_.SetStorageColWidths(RealColOf(index), size);
        ColWidthsChanged();
    }
    countsChanged();
    return true;
}

void TStringGrid::CancelSizing()
{
    if (!isSizing(gridState_)) return;
    showSizingLine(sizingLine_);
    gridState_ = Grids::gsNormal;
    sizingIndex_ = -1;
    SizingCancelled();
}

bool TStringGrid::sizingEvent(QEvent* e)
{
    if (!isSizing(gridState_)) return false;
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        // Escape reaches the grid as a key, not as a window's shortcut (a dialog's Cancel).
        if (static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) return false;
        e->accept();
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) return false;
        platform::Guarded([this] { CancelSizing(); });
        e->accept();
        return true;
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
    case QEvent::UngrabMouse:
        platform::Guarded([this] { CancelSizing(); });
        return false;
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Line and cursor

void TStringGrid::DrawColSizingLine(int X)
{
    toggle(sizingLinesCol_, X);
    update(QRect(X, 0, 1, height()));
}

void TStringGrid::DrawRowSizingLine(int Y)
{
    toggle(sizingLinesRow_, Y);
    update(QRect(0, Y, width(), 1));
}

void TStringGrid::paintSizingLines()
{
    if (!canvas_ || (sizingLinesCol_.empty() && sizingLinesRow_.empty())) return;
    TCanvas& cv = *canvas_;
    cv.Pen().SetColor(clBlack);
    cv.Pen().SetStyle(psDot);
    cv.Pen().SetWidth(1);
    for (const int x : sizingLinesCol_) {
        cv.MoveTo(x, 0);
        cv.LineTo(x, height());
    }
    for (const int y : sizingLinesRow_) {
        cv.MoveTo(0, y);
        cv.LineTo(width(), y);
    }
    cv.Pen().SetStyle(psSolid);
}

void TStringGrid::WMSetCursor(int X, int Y)
{
    const Grids::TGridState s = SizingStateAt(X, Y);
    if (isSizing(s)) {
        setCursor(s == Grids::gsColSizing ? Qt::SplitHCursor : Qt::SplitVCursor);
        sizingCursor_ = true;
    } else if (sizingCursor_) {
        unsetCursor();
        sizingCursor_ = false;
    }
}
