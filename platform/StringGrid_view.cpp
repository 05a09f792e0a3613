// The string grid as a widget: sizes, current cell and selection, top-left cell, scroll bars, cell
// rectangles and hit testing, the default painting of the visible cells, and mouse, wheel and key input.
//
// Invariants: positions come from the index maps' prefix sums (O(1) or O(log n) per lookup), so a paint,
// a hit test or a scroll costs O(visible cells + log rows) whatever the number of rows; the current cell,
// the anchor and the top-left cell stay inside the grid after every count change (a selection written
// through SetSelection is kept as given until then).
#include "platform/StringGrid.h"

#include "platform/EventGuard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace {

int toInt(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// The largest i in lo..hi with key(i) <= v (lo - 1 when none); key is non-decreasing.
template <class Key>
int lastAtMost(int lo, int hi, std::int64_t v, Key&& key)
{
    int found = lo - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (key(mid) <= v) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found;
}

// The same answer, searched outwards from the end it is expected near (lo when FromLow, else hi) in steps
// that double, then between the last two steps: the calls of key grow with the distance from that end, not
// with the range. A position near the top row, the last whole line on screen and the last page's first line
// are each a screen or so from their end of a range of any length, and key (a sum of sizes) is not O(1).
template <class Key>
int lastAtMostNear(int lo, int hi, std::int64_t v, bool FromLow, Key&& key)
{
    if (lo > hi) return lo - 1;
    if (FromLow) {
        if (key(lo) > v) return lo - 1;
        // key(ok) <= v; the answer lies in ok..hi.
        int ok = lo;
        for (int step = 1;; step = step < (1 << 29) ? step * 2 : step) {
            if (hi - ok <= step) return lastAtMost(ok + 1, hi, v, key);
            if (key(ok + step) > v) return lastAtMost(ok + 1, ok + step - 1, v, key);
            ok += step;
        }
    }
    if (key(hi) <= v) return hi;
    // key(bad) > v; the answer lies in lo - 1 .. bad - 1.
    int bad = hi;
    for (int step = 1;; step = step < (1 << 29) ? step * 2 : step) {
        if (bad - lo <= step) return lastAtMost(lo, bad - 1, v, key);
        if (key(bad - step) <= v) return lastAtMost(bad - step, bad - 1, v, key);
        bad -= step;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Construction

TStringGrid::TStringGrid(QWidget* parent) : TControlT<QWidget>(parent)
{
    store_.SetEvents(&storeEvents_);
    store_.SetReportsObjectMoves(true);
    store_.SetDefersFreeing(true);
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button reach the cursor step (the split cursors over sizing edges).
    setMouseTracking(true);
    vbar_ = new QScrollBar(Qt::Vertical, this);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    vbar_->hide();
    hbar_->hide();
    setupBar(vbar_, sbVertical);
    setupBar(hbar_, sbHorizontal);
    updateScrollBars();
    takeParentFont();
}

TStringGrid::~TStringGrid()
{
    // Objects go with their rows; the release step is not called while the grid is being destroyed.
    store_.SetEvents(nullptr);
}

void TStringGrid::SetFont(const TFont& Value)
{
    parentFont_ = false;
    font_.Assign(Value);
    update();
    // The class library's font-changed notification of the control.
    QEvent changed(QEvent::FontChange);
    QCoreApplication::sendEvent(this, &changed);
}

void TStringGrid::SetParentFont(bool Value)
{
    parentFont_ = Value;
    takeParentFont();
}

void TStringGrid::takeParentFont()
{
    const QWidget* parent = parentWidget();
    if (!parentFont_ || !parent) return;
    TFont f = TFont::FromQFont(parent->font());
    f.SetColor(font_.Color());
    if (f == font_) return;
    font_ = f;
    update();
}

void TStringGrid::SetColor(TColor Value)
{
    color_ = Value;
    update();
}

void TStringGrid::SetFixedColor(TColor Value)
{
    fixedColor_ = Value;
    update();
}

void TStringGrid::SetBiDiMode(TBiDiMode Value)
{
    if (Value == biDiMode_) return;
    biDiMode_ = Value;
    // The scroll bars change sides and the editor follows its mirrored cell.
    updateScrollBars();
    updateEditorLoc();
    update();
}

// ---------------------------------------------------------------------------------------------------------
// Sizes

void TStringGrid::SetDefaultRowHeight(int Value)
{
    store_.SetDefaultRowHeight(Value);
    RowHeightsChanged();
    countsChanged();
}

void TStringGrid::SetDefaultColWidth(int Value)
{
    store_.SetDefaultColWidth(Value);
    ColWidthsChanged();
    countsChanged();
}

void TStringGrid::SetRowHeights(int ARow, int Value)
{
    if (ARow < 0 || ARow >= RowCount()) return;
    SetStorageRowHeights(RealRowOf(ARow), Value);
}

void TStringGrid::SetColWidths(int ACol, int Value)
{
    if (ACol < 0 || ACol >= ColCount()) return;
    SetStorageColWidths(RealColOf(ACol), Value);
}

void TStringGrid::SetStorageRowHeights(int ARow, int Value)
{
    if (!store_.SetStorageRowHeights(ARow, Value)) return;
    RowHeightsChanged();
    countsChanged();
}

void TStringGrid::SetStorageColWidths(int ACol, int Value)
{
    if (!store_.SetStorageColWidths(ACol, Value)) return;
    ColWidthsChanged();
    countsChanged();
}

void TStringGrid::SetGridLineWidth(int Value)
{
    gridLineWidth_ = std::max(Value, 0);
    countsChanged();
}

void TStringGrid::SetDefaultDrawing(bool Value)
{
    defaultDrawing_ = Value;
    update();
}

// ---------------------------------------------------------------------------------------------------------
// Current cell and selection

void TStringGrid::MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show)
{
    ACol = std::clamp(ACol, 0, std::max(ColCount() - 1, 0));
    ARow = std::clamp(ARow, 0, std::max(RowCount() - 1, 0));
    if (!SelectCell(ACol, ARow)) return;
    // Moving away from the edited cell stores the editor's text there and hides the editor.
    if (editorMode_ && !options_.Contains(Grids::goAlwaysShowEditor) && (ACol != curCol_ || ARow != curRow_))
        HideEditor();
    curCol_ = ACol;
    curRow_ = ARow;
    if (MoveAnchor || !options_.Contains(Grids::goRangeSelect)) {
        anchorCol_ = ACol;
        anchorRow_ = ARow;
    }
    if (Show) scrollInView(ACol, ARow);
    update();
}

TGridRect TStringGrid::Selection() const
{
    TGridRect r{std::min(anchorCol_, curCol_), std::min(anchorRow_, curRow_), std::max(anchorCol_, curCol_),
                std::max(anchorRow_, curRow_)};
    if (options_.Contains(Grids::goRowSelect)) {
        r.Left = fixedCols_;
        r.Right = std::max(ColCount() - 1, fixedCols_);
    }
    return r;
}

void TStringGrid::SetSelection(const TGridRect& Value)
{
    anchorCol_ = Value.Left;
    anchorRow_ = Value.Top;
    curCol_ = Value.Right;
    curRow_ = Value.Bottom;
    update();
}

bool TStringGrid::IsCellSelected(int ACol, int ARow) const
{
    const TGridRect s = Selection();
    return ACol >= s.Left && ACol <= s.Right && ARow >= s.Top && ARow <= s.Bottom;
}

bool TStringGrid::SelectCell(int ACol, int ARow)
{
    bool can = true;
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
    return can;
}

// ---------------------------------------------------------------------------------------------------------
// View: top-left cell, visible counts, scroll bars

void TStringGrid::SetTopRow(int Value)
{
    setTopLeft(leftCol_, Value);
}

void TStringGrid::SetLeftCol(int Value)
{
    setTopLeft(Value, topRow_);
}

void TStringGrid::setTopLeft(int Left, int Top)
{
    const int lastCol = std::max(ColCount() - 1, 0);
    const int lastRow = std::max(RowCount() - 1, 0);
    Left = std::clamp(Left, std::min(fixedCols_, lastCol), lastCol);
    Top = std::clamp(Top, std::min(fixedRows_, lastRow), lastRow);
    if (Left == leftCol_ && Top == topRow_) return;
    leftCol_ = Left;
    topRow_ = Top;
    scrollBarsDirty_ = true;
    update();
    updateEditorLoc();
    TopLeftChanged();
}

void TStringGrid::TopLeftChanged()
{
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TStringGrid::ColWidthsChanged() {}
void TStringGrid::RowHeightsChanged() {}

std::int64_t TStringGrid::axisAbs(bool rows, int d) const
{
    const std::int64_t sizes = rows ? store_.RowMap().Offset(d) : store_.ColMap().Offset(d);
    return sizes + static_cast<std::int64_t>(std::max(d, 0)) * gridLineWidth_;
}

std::int64_t TStringGrid::axisPos(bool rows, int d) const
{
    const int fixed = axisFixed(rows);
    if (d < 0 || d > axisCount(rows)) return -1;
    if (d < fixed) return axisAbs(rows, d);
    const int first = axisFirst(rows);
    if (d < first) return -1;
    return axisAbs(rows, fixed) + axisAbs(rows, d) - axisAbs(rows, first);
}

int TStringGrid::axisAt(bool rows, std::int64_t p) const
{
    if (p < 0 || p >= axisLimit(rows)) return -1;
    const int fixed = std::min(axisFixed(rows), axisCount(rows));
    const std::int64_t fixedExt = axisAbs(rows, fixed);
    if (p < fixedExt) return lastAtMost(0, fixed - 1, p, [&](int d) { return axisAbs(rows, d); });
    const int first = axisFirst(rows);
    const int count = axisCount(rows);
    if (first >= count) return -1;
    const std::int64_t q = p - fixedExt + axisAbs(rows, first);
    const int d = lastAtMostNear(first, count, q, true, [&](int i) { return axisAbs(rows, i); });
    return d >= first && d < count ? d : -1;
}

int TStringGrid::axisVisible(bool rows) const
{
    const int first = axisFirst(rows);
    const int count = axisCount(rows);
    if (first >= count) return 0;
    const std::int64_t room = axisLimit(rows) - axisAbs(rows, axisFixed(rows)) + axisAbs(rows, first);
    // The last boundary that still lies inside the client area: the lines before it are whole.
    const int e = lastAtMostNear(first, count, room, true, [&](int i) { return axisAbs(rows, i); });
    return std::max(e - first, 0);
}

int TStringGrid::axisMaxFirst(bool rows) const
{
    const int fixed = axisFixed(rows);
    const int count = axisCount(rows);
    if (count <= fixed) return fixed;
    const std::int64_t room = axisLimit(rows) - axisAbs(rows, fixed);
    const std::int64_t end = axisAbs(rows, count);
    // The smallest first line whose lines to the end fit: the last t with end - abs(t) > room, plus one.
    const int t = lastAtMostNear(fixed, count - 1, end - room - 1, false, [&](int i) { return axisAbs(rows, i); });
    return std::clamp(t + 1, fixed, count - 1);
}

int TStringGrid::VisibleRowCount() const
{
    return axisVisible(true);
}

int TStringGrid::VisibleColCount() const
{
    return axisVisible(false);
}

int TStringGrid::MaxTopRow() const
{
    return axisMaxFirst(true);
}

int TStringGrid::MaxLeftCol() const
{
    return axisMaxFirst(false);
}

void TStringGrid::SetOptions(Grids::TGridOptions Value)
{
    options_ = Value;
    if (!options_.Contains(Grids::goRangeSelect)) {
        anchorCol_ = curCol_;
        anchorRow_ = curRow_;
    }
    update();
}

void TStringGrid::SetScrollBars(Grids::TScrollStyle Value)
{
    scrollBars_ = Value;
    scrollBarsDirty_ = true;
    update();
}

void TStringGrid::ShowScrollBar(TScrollBarKind Bar, bool Show)
{
    (Bar == sbVertical ? vbarForced_ : hbarForced_) = Show;
    scrollBarsDirty_ = true;
    update();
}

bool TStringGrid::ScrollBarEnabled(TScrollBarKind Bar) const
{
    ensureScrollBars();
    return Bar == sbVertical ? vbarEnabled_ || vbarNeeded_ : hbarEnabled_ || hbarNeeded_;
}

void TStringGrid::EnableScrollBar(TScrollBarKind Bar, bool Enable)
{
    (Bar == sbVertical ? vbarEnabled_ : hbarEnabled_) = Enable;
    scrollBarsDirty_ = true;
}

int TStringGrid::ClientGridWidth() const
{
    ensureScrollBars();
    return std::max(width() - (vbarShown_ ? vbar_->width() : 0), 0);
}

int TStringGrid::ClientGridHeight() const
{
    ensureScrollBars();
    return std::max(height() - (hbarShown_ ? hbar_->height() : 0), 0);
}

void TStringGrid::updateScrollBars()
{
    scrollBarsDirty_ = false;
    const int ext = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const bool allowV = scrollBars_ == Grids::ssVertical || scrollBars_ == Grids::ssBoth;
    const bool allowH = scrollBars_ == Grids::ssHorizontal || scrollBars_ == Grids::ssBoth;
    const auto needV = [&](int h) { return allowV && RowCount() > fixedRows_ && axisAbs(true, RowCount()) > h; };
    const auto needH = [&](int w) { return allowH && ColCount() > fixedCols_ && axisAbs(false, ColCount()) > w; };
    bool v = vbarForced_ || needV(height());
    const bool h = hbarForced_ || needH(width() - (v ? ext : 0));
    if (h && !v) v = needV(height() - ext);
    vbarShown_ = v;
    hbarShown_ = h;
    vbarNeeded_ = needV(height() - (h ? ext : 0));
    hbarNeeded_ = needH(width() - (v ? ext : 0));
    vbar_->setEnabled(vbarEnabled_ || vbarNeeded_);
    hbar_->setEnabled(hbarEnabled_ || hbarNeeded_);
    // Right-to-left: the vertical bar on the left, the horizontal one starting at the right.
    const bool rtl = UseRightToLeftAlignment();
    vbar_->setGeometry(rtl ? 0 : width() - ext, 0, ext, std::max(height() - (h ? ext : 0), 0));
    hbar_->setGeometry(rtl && v ? ext : 0, height() - ext, std::max(width() - (v ? ext : 0), 0), ext);
    hbar_->setInvertedAppearance(rtl);
    hbar_->setInvertedControls(rtl);
    vbar_->setVisible(v);
    hbar_->setVisible(h);
    syncBar(sbVertical);
    syncBar(sbHorizontal);
}

void TStringGrid::clampView()
{
    const int lastCol = std::max(ColCount() - 1, 0);
    const int lastRow = std::max(RowCount() - 1, 0);
    curCol_ = std::clamp(curCol_, 0, lastCol);
    curRow_ = std::clamp(curRow_, 0, lastRow);
    anchorCol_ = std::clamp(anchorCol_, 0, lastCol);
    anchorRow_ = std::clamp(anchorRow_, 0, lastRow);
    topRow_ = std::clamp(topRow_, std::min(fixedRows_, lastRow), lastRow);
    leftCol_ = std::clamp(leftCol_, std::min(fixedCols_, lastCol), lastCol);
}

void TStringGrid::countsChanged()
{
    clampView();
    scrollBarsDirty_ = true;
    // A grid not on screen is painted whole when it shows; a burst of edits before that costs no repaint.
    if (isVisible()) update();
    updateEditorLoc();
}

// Scrolls as little as possible to bring the cell's row and column wholly into view.
void TStringGrid::scrollInView(int ACol, int ARow)
{
    int left = leftCol_;
    int top = topRow_;
    const auto fit = [&](bool rows, int d, int first) {
        if (d < axisFixed(rows)) return first;
        if (d < first) return d;
        const std::int64_t room = axisLimit(rows) - axisAbs(rows, axisFixed(rows));
        const std::int64_t end = axisAbs(rows, d + 1);
        if (end - axisAbs(rows, first) <= room) return first;
        // The first line that lets d end inside the client area (d itself when it alone is too large).
        const int t = lastAtMostNear(first, d, end - room - 1, false, [&](int i) { return axisAbs(rows, i); });
        return std::min(t + 1, d);
    };
    left = fit(false, ACol, left);
    top = fit(true, ARow, top);
    setTopLeft(left, top);
}

// ---------------------------------------------------------------------------------------------------------
// Geometry

TRect TStringGrid::CellRect(int ACol, int ARow) const
{
    const TRect r = layoutCellRect(ACol, ARow);
    // A cell out of view answers the empty rectangle in both modes.
    if (r.Left == 0 && r.Top == 0 && r.Right == 0 && r.Bottom == 0) return r;
    return MirrorRect(r);
}

TRect TStringGrid::layoutCellRect(int ACol, int ARow) const
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return TRect{};
    const std::int64_t x = axisPos(false, ACol);
    const std::int64_t y = axisPos(true, ARow);
    const int cw = ClientGridWidth();
    const int ch = ClientGridHeight();
    if (x < 0 || y < 0 || x >= cw || y >= ch) return TRect{};
    return TRect{toInt(x), toInt(y), toInt(std::min<std::int64_t>(x + ColWidths(ACol), cw)),
                 toInt(std::min<std::int64_t>(y + RowHeights(ARow), ch))};
}

TRect TStringGrid::CellRectUnclipped(int ACol, int ARow) const
{
    const auto start = [&](bool rows, int d) {
        d = std::max(d, 0);
        const int fixed = axisFixed(rows);
        if (d < fixed) return axisAbs(rows, d);
        return axisAbs(rows, std::min(fixed, axisCount(rows))) + axisAbs(rows, d) - axisAbs(rows, axisFirst(rows));
    };
    const std::int64_t x = start(false, ACol);
    const std::int64_t y = start(true, ARow);
    return MirrorRect(TRect{toInt(x), toInt(y), toInt(x + ColWidths(ACol)), toInt(y + RowHeights(ARow))});
}

void TStringGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    // The pixel X lies on mirrors onto the pixel Width - 1 - X.
    ACol = axisAt(false, UseRightToLeftAlignment() ? width() - 1 - X : X);
    ARow = axisAt(true, Y);
}

void TStringGrid::InvalidateRect(const TRect& R, bool)
{
    if (R.IsEmpty()) return;
    update(QRect(R.Left, R.Top, R.Width(), R.Height()));
}

void TStringGrid::InvalidateCell(int ACol, int ARow)
{
    // The descendant's rectangle (a merged range answers its whole area), back in the layout.
    const TRect shown = CellRect(ACol, ARow);
    if (shown.IsEmpty()) return;
    TRect r = MirrorRect(shown);
    r.Right += gridLineWidth_;
    r.Bottom += gridLineWidth_;
    InvalidateRect(MirrorRect(r));
}

void TStringGrid::InvalidateRow(int ARow)
{
    const TRect shown = CellRect(std::min(fixedCols_, ColCount() - 1), ARow);
    if (shown.IsEmpty()) return;
    const TRect r = MirrorRect(shown);
    InvalidateRect(MirrorRect(TRect{0, r.Top, ClientGridWidth(), r.Bottom + gridLineWidth_}));
}

void TStringGrid::InvalidateCol(int ACol)
{
    const TRect shown = CellRect(ACol, std::min(fixedRows_, RowCount() - 1));
    if (shown.IsEmpty()) return;
    const TRect r = MirrorRect(shown);
    InvalidateRect(MirrorRect(TRect{r.Left, 0, r.Right + gridLineWidth_, ClientGridHeight()}));
}

void TStringGrid::invalidateCells(int Left, int Top, int Right, int Bottom)
{
    // Pixel spans [from, to) of displayed lines a..b in view along an axis, trailing grid lines included:
    // the fixed lines among them, and the scrolled ones from the first in view.
    struct Span {
        std::int64_t from;
        std::int64_t to;
    };
    const auto spans = [&](bool rows, int a, int b) {
        std::vector<Span> out;
        const int fixed = std::min(axisFixed(rows), axisCount(rows));
        const std::int64_t limit = axisLimit(rows);
        if (a < fixed) {
            const int last = std::min(b, fixed - 1);
            out.push_back(Span{axisAbs(rows, a), std::min(axisAbs(rows, last + 1), limit)});
        }
        const int first = std::max(a, std::max(axisFirst(rows), fixed));
        if (first <= b) {
            const std::int64_t base = axisAbs(rows, fixed) - axisAbs(rows, axisFirst(rows));
            const std::int64_t from = base + axisAbs(rows, first);
            if (from < limit) out.push_back(Span{from, std::min(base + axisAbs(rows, b + 1), limit)});
        }
        return out;
    };
    for (const Span& y : spans(true, Top, Bottom))
        for (const Span& x : spans(false, Left, Right))
            InvalidateRect(MirrorRect(TRect{toInt(x.from), toInt(y.from), toInt(x.to), toInt(y.to)}));
}

// ---------------------------------------------------------------------------------------------------------
// Painting

void TStringGrid::paintEvent(QPaintEvent* e)
{
    const QRect dirty = e->rect();
    TCanvas canvas(this);
    canvas_ = &canvas;
    // Painting works in the left-to-right layout; every rectangle drawn is mirrored back.
    paintRect_ = MirrorRect(TRect{dirty.left(), dirty.top(), dirty.right() + 1, dirty.bottom() + 1});
    platform::GuardedPaint(this, [&] {
        ensureScrollBars();
        Paint();
        paintSizingLines();
    });
    canvas_ = nullptr;
}

void TStringGrid::Paint()
{
    TCanvas& cv = *canvas_;
    const int lw = gridLineWidth_;
    const int cw = ClientGridWidth();
    const int ch = ClientGridHeight();
    const auto meets = [&](int l, int t, int r, int b) {
        return l < paintRect_.Right && r > paintRect_.Left && t < paintRect_.Bottom && b > paintRect_.Top;
    };

    // The lines in view along each axis: the fixed ones, then the scrolled ones from the first in view.
    struct Line {
        int index;
        int pos;
        int size;
    };
    const auto linesInView = [&](bool rows) {
        std::vector<Line> out;
        const int count = axisCount(rows);
        const int limit = rows ? ch : cw;
        const int fixed = std::min(axisFixed(rows), count);
        for (int d = 0; d < fixed; ++d) {
            const std::int64_t p = axisPos(rows, d);
            if (p >= limit) break;
            out.push_back(Line{d, toInt(p), axisSize(rows, d)});
        }
        for (int d = std::max(axisFirst(rows), fixed); d < count; ++d) {
            const std::int64_t p = axisPos(rows, d);
            if (p < 0 || p >= limit) break;
            out.push_back(Line{d, toInt(p), axisSize(rows, d)});
        }
        return out;
    };
    const std::vector<Line> cols = linesInView(false);
    const std::vector<Line> rows = linesInView(true);

    cv.Brush().SetStyle(bsSolid);
    cv.Brush().SetColor(color_);
    cv.FillRect(MirrorRect(TRect{0, 0, cw, ch}));
    const bool focused = hasFocus();
    for (const Line& r : rows) {
        for (const Line& c : cols) {
            const TRect rect{c.pos, r.pos, c.pos + c.size, r.pos + r.size};
            const TRect shown = MirrorRect(rect);
            if (!meets(rect.Left, rect.Top, rect.Right + lw, rect.Bottom + lw)) continue;
            const bool fixed = c.index < fixedCols_ || r.index < fixedRows_;
            TGridDrawState state;
            if (fixed) state.Include(gdFixed);
            if (!fixed && IsCellSelected(c.index, r.index)) state.Include(gdSelected);
            const bool current = c.index == curCol_ && r.index == curRow_;
            if (focused && current) state.Include(gdFocused);
            if (ownCellFrame_) {
                DrawCell(c.index, r.index, MirrorRect(TRect{rect.Left, rect.Top, rect.Right + lw, rect.Bottom + lw}),
                         state);
                if (defaultDrawing_ && state.Contains(gdFocused) && !options_.Contains(Grids::goRowSelect))
                    cv.DrawFocusRect(shown);
                continue;
            }
            if (defaultDrawing_ && !rect.IsEmpty()) {
                const bool highlight = state.Contains(gdSelected) &&
                                       (!state.Contains(gdFocused) || options_.Contains(Grids::goDrawFocusSelected) ||
                                        options_.Contains(Grids::goRowSelect));
                cv.Brush().SetStyle(bsSolid);
                cv.Brush().SetColor(fixed ? fixedColor_ : highlight ? clHighlight : color_);
                cv.FillRect(shown);
                cv.SetFont(font_);
                if (highlight) cv.Font().SetColor(clHighlightText);
            }
            DrawCell(c.index, r.index, shown, state);
            if (defaultDrawing_ && state.Contains(gdFocused) && !options_.Contains(Grids::goRowSelect))
                cv.DrawFocusRect(shown);
            if (lw > 0) {
                cv.Brush().SetStyle(bsSolid);
                const TColor line = fixed ? clBtnShadow : clSilver;
                if (options_.Contains(fixed ? Grids::goFixedVertLine : Grids::goVertLine)) {
                    cv.Brush().SetColor(line);
                    cv.FillRect(MirrorRect(TRect{rect.Right, rect.Top, rect.Right + lw, rect.Bottom + lw}));
                }
                if (options_.Contains(fixed ? Grids::goFixedHorzLine : Grids::goHorzLine)) {
                    cv.Brush().SetColor(line);
                    cv.FillRect(MirrorRect(TRect{rect.Left, rect.Bottom, rect.Right + lw, rect.Bottom + lw}));
                }
            }
        }
    }
}

void TStringGrid::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    if (defaultDrawing_ && canvas_) {
        const int real = RealColOf(ACol);
        const QString text = real >= 0 && real < StorageColCount() ? Cells(real, ARow) : QString();
        if (!text.isEmpty()) {
            TRect r{ARect.Left + 2, ARect.Top + 2, ARect.Right - 2, ARect.Bottom};
            canvas_->Brush().SetStyle(bsClear);
            // Mirrored, the text starts at the cell's right edge; the text itself reads as it is.
            const unsigned side = UseRightToLeftAlignment() ? DT_RIGHT : DT_LEFT;
            canvas_->DrawText(text, r, DT_SINGLELINE | DT_NOPREFIX | side | DT_TOP);
        }
    }
    if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

// ---------------------------------------------------------------------------------------------------------
// Input

void TStringGrid::resizeEvent(QResizeEvent* e)
{
    TControlT<QWidget>::resizeEvent(e);
    platform::Guarded([&] {
        updateScrollBars();
        clampView();
        updateEditorLoc();
    });
}

void TStringGrid::showEvent(QShowEvent* e)
{
    TControlT<QWidget>::showEvent(e);
    platform::Guarded([&] { ensureScrollBars(); });
}

namespace {
TMouseButton buttonOf(Qt::MouseButton b)
{
    return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}
}  // namespace

void TStringGrid::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    if (holdPress(e)) return;
    const QPoint p = e->position().toPoint();
    platform::Guarded([&] { MouseDown(buttonOf(e->button()), e->modifiers(), p.x(), p.y()); });
}

void TStringGrid::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    platform::Guarded([&] {
        MouseMove(e->modifiers(), p.x(), p.y());
        WMSetCursor(p.x(), p.y());
    });
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    platform::Guarded([&] { MouseUp(buttonOf(e->button()), e->modifiers(), p.x(), p.y()); });
}

void TStringGrid::wheelEvent(QWheelEvent* e)
{
    const int notches = e->angleDelta().y() / 120;
    if (notches == 0) return;
    const QPoint p = e->position().toPoint();
    const TPoint at{p.x(), p.y()};
    platform::Guarded([&] {
        for (int i = 0; i < std::abs(notches); ++i) {
            if (notches < 0)
                DoMouseWheelDown(e->modifiers(), at);
            else
                DoMouseWheelUp(e->modifiers(), at);
        }
    });
    e->accept();
}

bool TStringGrid::DoMouseWheelDown(Qt::KeyboardModifiers, TPoint)
{
    if (curRow_ < RowCount() - 1) SetRow(std::max(curRow_ + 1, std::min(fixedRows_, RowCount() - 1)));
    return true;
}

bool TStringGrid::DoMouseWheelUp(Qt::KeyboardModifiers, TPoint)
{
    if (curRow_ > fixedRows_) SetRow(curRow_ - 1);
    return true;
}

void TStringGrid::DblClick(Qt::KeyboardModifiers, int, int) {}

void TStringGrid::MouseDown(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (sizingMouseDown(Button, X, Y)) return;
    if (MovingMouseDown(Button, X, Y)) return;
    if (Button != mbLeft) return;
    int c = -1;
    int r = -1;
    MouseToCell(X, Y, c, r);
    if (c < fixedCols_ || r < fixedRows_) return;
    const bool extend = Shift.testFlag(Qt::ShiftModifier) && options_.Contains(Grids::goRangeSelect);
    const bool onCurrent = c == curCol_ && r == curRow_;
    MoveColRow(c, r, !extend, true);
    // A click on the current cell of an editing grid opens its editor.
    if (onCurrent && !extend && options_.Contains(Grids::goEditing)) {
        ShowEditor();
        return;
    }
    if (options_.Contains(Grids::goRangeSelect)) gridState_ = Grids::gsSelecting;
}

void TStringGrid::MouseMove(Qt::KeyboardModifiers, int X, int Y)
{
    if (sizingMouseMove(X, Y)) return;
    if (MovingMouseMove(X, Y)) return;
    if (gridState_ != Grids::gsSelecting) return;
    int c = -1;
    int r = -1;
    MouseToCell(X, Y, c, r);
    if (c >= fixedCols_ && r >= fixedRows_) MoveColRow(c, r, false, true);
}

void TStringGrid::MouseUp(TMouseButton Button, Qt::KeyboardModifiers, int X, int Y)
{
    if (sizingMouseUp(Button, X, Y)) return;
    if (MovingMouseUp(Button, X, Y)) return;
    gridState_ = Grids::gsNormal;
}

void TStringGrid::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (OnKeyDown) {
        OnKeyDown(this, Key, Shift);
        if (Key == 0) return;
    }
    if (Key == Qt::Key_F2) {
        SetEditorMode(true);
        return;
    }
    if (ColCount() == 0 || RowCount() == 0) return;
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    // Ctrl+Up and Ctrl+Down scroll the view a row; the current cell stays.
    if (ctrl && (Key == Qt::Key_Up || Key == Qt::Key_Down)) {
        const int top = std::clamp(TopRow() + (Key == Qt::Key_Up ? -1 : 1), std::min(fixedRows_, RowCount() - 1),
                                   std::max(MaxTopRow(), std::min(fixedRows_, RowCount() - 1)));
        if (top != TopRow()) SetTopRow(top);
        Key = 0;
        return;
    }
    int c = curCol_;
    int r = curRow_;
    const int page = std::max(VisibleRowCount(), 1);
    switch (Key) {
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    // Mirrored, the arrow keys move the way they point on screen.
    case Qt::Key_Left: UseRightToLeftAlignment() ? ++c : --c; break;
    case Qt::Key_Right: UseRightToLeftAlignment() ? --c : ++c; break;
    case Qt::Key_PageUp: r -= page; break;
    case Qt::Key_PageDown: r += page; break;
    case Qt::Key_Home: (ctrl ? r : c) = 0; break;
    case Qt::Key_End: (ctrl ? r : c) = INT_MAX; break;
    default: return;
    }
    c = std::clamp(c, std::min(fixedCols_, ColCount() - 1), ColCount() - 1);
    r = std::clamp(r, std::min(fixedRows_, RowCount() - 1), RowCount() - 1);
    const bool extend = Shift.testFlag(Qt::ShiftModifier) && options_.Contains(Grids::goRangeSelect);
    MoveColRow(c, r, !extend, true);
    Key = 0;
}
