// Scrolling: the scroll messages with their hints, proportional thumbs, flat scroll bars (not on this
// platform), scrolling a cell into view, drag scrolling, the stretch column and the size-change steps.
//
// Invariants: every step here costs O(log rows) or O(columns): pixel sums come from the string grid's
// prefix sums (Store().RowMap().Offset), a thumb position maps onto a row by one multiply and divide, and no
// path walks the rows; a stretch never nests (FIsColChanging), so a width change it causes is not refitted.
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"

#include <QCursor>

#include <algorithm>
#include <cmath>

namespace {

// A check box is toggled in place: the string grid's editor never stands over one.
void hideEditorOnCheckBox(TZurIrovodUdav& G)
{
    // Both indexes are checked before HasCheckBox is asked, so an empty grid or a current cell
    // outside it ends here.
    const int rc = G.RealCol();
    if (!G.EditorMode() || rc < 0 || rc >= G.TotalColCount() || G.Row() < 0 || G.Row() >= G.RowCount()) return;
    if (G.HasCheckBox(rc, G.Row())) G.HideEditor();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Scroll bar properties

void TZurIrovodUdav::SetScrollType(TScrollType Value)
{
    // The flat-bar and Metro steps run only when the type changes, while ApplyScrollType at the
    // end also runs when the current type is set again.
    if (Value != scroll.FScrollType) {
        scroll.FScrollType = Value;
        if (Value == ssFlat || Value == ssEncarta) {
            InitFlatScrollBars();
            UpdateFlatScrollBars();
        } else {
            DoneFlatScrollBars();
        }
        // Any other type than Metro gives back the bars that the thin scroll controls replaced.
        if (Value != ssMetro && HasScrollControls()) {
            FreeScrollControls();
            SetScrollBars(ssBoth);
        }
    }
    ApplyScrollType();
}

void TZurIrovodUdav::SetScrollColor(TColor Value)
{
    scroll.FScrollColor = Value;
    ApplyScrollColor();
}

void TZurIrovodUdav::SetScrollWidth(int Value)
{
    scroll.FScrollWidth = Value;
    ApplyScrollWidth();
}

// The flag is stored first because both range updates return at once while it is false. Switching
// on sizes the two thumbs immediately; switching off writes a default TScrollInfo to each bar in
// place of the proportional range.
void TZurIrovodUdav::SetScrollProportional(bool Value)
{
    scroll.FScrollProportional = Value;
    if (Value) {
        UpdateVertProportionalRange();
        UpdateHorzProportionalRange();
        return;
    }
    // Back to the plain thumb.
    if (scroll.FIsFlat && scroll.FScrollType == ssNormal) DoneFlatScrollBars();
    SetScrollInfo(sbVertical, TScrollInfo{}, true);
    SetScrollInfo(sbHorizontal, TScrollInfo{}, true);
}

// Flat scroll bars belong to one platform's control library; here the entry points never exist.
void TZurIrovodUdav::InitFlatScrollBars()
{
    // With FIsFlat left false, UpdateFlatScrollBars stops after its three apply steps and the two
    // flat range updates return without doing anything.
    scroll.FIsFlat = false;
}

void TZurIrovodUdav::DoneFlatScrollBars()
{
    scroll.FIsFlat = false;
}

void TZurIrovodUdav::FlatSetScrollProp(int, int, bool) {}

void TZurIrovodUdav::FlatSetScrollInfo(TScrollBarKind, const TScrollInfo&, bool) {}

void TZurIrovodUdav::FlatShowScrollBar(TScrollBarKind, bool) {}



void TZurIrovodUdav::ApplyScrollWidth() {}

// The apply steps run for every scroll type; the part after the FIsFlat test is for flat bars
// alone.
void TZurIrovodUdav::UpdateFlatScrollBars()
{
    ApplyScrollType();
    ApplyScrollColor();
    ApplyScrollWidth();
    if (!scroll.FIsFlat) return;
    FlatShowScrollBar(sbVertical, VisibleRowCount() + FixedRows() < RowCount());
    UpdateFlatVertRange();
    FlatShowScrollBar(sbHorizontal, VisibleColCount() + FixedCols() < ColCount());
    UpdateFlatHorzRange();
}

// The flat bar gets a copy of what the normal bar holds, so SetScrollInfo has to come before this
// call, as it does in UpdateVertProportionalRange.
void TZurIrovodUdav::UpdateFlatVertRange()
{
    if (!scroll.FIsFlat || (ScrollBars() != ssVertical && ScrollBars() != ssBoth)) return;
    FlatSetScrollInfo(sbVertical, GetScrollInfo(sbVertical), true);
}

void TZurIrovodUdav::UpdateFlatHorzRange()
{
    if (!scroll.FIsFlat || (ScrollBars() != ssHorizontal && ScrollBars() != ssBoth)) return;
    FlatSetScrollInfo(sbHorizontal, GetScrollInfo(sbHorizontal), true);
}

// ---------------------------------------------------------------------------------------------------------
// Proportional thumbs

namespace {

// The thumb of a bar whose view shows the share E of the scrollable extent, over positions 0..127.
TStringGrid::TScrollInfo proportionalInfo(float E, int Pos)
{
    TStringGrid::TScrollInfo info;
    info.nMin = 0;
    // E must stay below 1 or the division fails; both callers return from 0.9999 up. For E = 0.5
    // this gives nMax = 127.5 / 0.5 = 255 and nPage = 129, so the page covers about half of the
    // range and 127 positions remain for the thumb to travel.
    info.nMax = static_cast<int>(std::trunc((E + 127.0f) / (1.0f - E)));
    info.nPage = info.nMax - 126;
    // The callers scale to 128 and count one grid line extra, so a view near its end can yield a
    // position past the last one.
    info.nPos = std::clamp(Pos, 0, TStringGrid::ScrollPosMax);
    return info;
}

}  // namespace

// Works in pixels, grid lines included: F is the fixed part, C all scrollable columns, S the part
// of them scrolled off to the left and W the widget width. E = (W - F) / C is the share in view.
// With W = 400, F = 100 and C = 600, E is 0.5; with S = 50 the position is 50 / 200 * 128 = 32.
void TZurIrovodUdav::UpdateHorzProportionalRange()
{
    if (lifecycle.FLoading || lifecycle.FDesigning || !scroll.FScrollProportional || scroll.FScrollLock) return;
    const TColumnIndexMap& map = Store().ColMap();
    const std::int64_t L = GridLineWidth();
    const int fixed = std::min(FixedCols(), ColCount());
    // Capping fixed at ColCount keeps the lower bound of the clamp from passing the upper one, and
    // keeps the indexes given to Offset within 0..ColCount.
    const int left = std::clamp(LeftCol(), fixed, std::max(ColCount(), fixed));
    const std::int64_t F = L + map.Offset(fixed) + fixed * L;
    const std::int64_t C = L + map.Offset(ColCount()) - map.Offset(fixed) + (ColCount() - fixed) * L;
    const std::int64_t S = L + map.Offset(left) - map.Offset(fixed) + (left - fixed) * L;
    const std::int64_t W = Width();
    // A grid without scrollable width has no thumb to size.
    if (C <= 0) return;
    const float E = static_cast<float>(W - F) / static_cast<float>(C);
    // Leaves the bar as it is when the columns fit or stick out by less than five pixels. F = 100,
    // C = 303 and W = 400 overflow by only 3, so nothing is set.
    if (E >= 0.9999f || F + C - W < 5) return;
    // If the scrollable columns alone are no wider than the widget, C - W is zero or negative and
    // cannot serve as divisor, so the bar keeps its present position.
    const int pos = W < C ? static_cast<int>(std::trunc(static_cast<double>(S) / static_cast<double>(C - W) * 128.0))
                          : GetScrollInfo(sbHorizontal).nPos;
    // The normal bar is set first because UpdateFlatHorzRange reads its values back.
    SetScrollInfo(sbHorizontal, proportionalInfo(E, pos), true);
    UpdateFlatHorzRange();
    if (scroll.FScrollBarAlways == saHorz || scroll.FScrollBarAlways == saBoth) return;
    // The bar is hidden when the column widths without their grid lines total less than the widget
    // width, or when ScrollBars asks for no horizontal bar. The saHorz and saBoth settings have
    // already returned above.
    if (map.Offset(ColCount()) < W || (ScrollBars() != ssHorizontal && ScrollBars() != ssBoth))
        ShowScrollBar(sbHorizontal, false);
}

// The same pixel arithmetic as for the columns, with two differences: it returns early when the
// visible and fixed rows make up the whole grid, and it puts the thumb at ScrollPosMax when C does
// not exceed W. It does not hide the bar.
void TZurIrovodUdav::UpdateVertProportionalRange()
{
    if (lifecycle.FLoading || lifecycle.FDesigning || !scroll.FScrollProportional || scroll.FScrollLock) return;
    if (VisibleRowCount() + FixedRows() >= RowCount()) return;
    const TRowIndexMap& map = Store().RowMap();
    const std::int64_t L = GridLineWidth();
    const int fixed = std::min(FixedRows(), RowCount());
    const int top = std::clamp(TopRow(), fixed, std::max(RowCount(), fixed));
    const std::int64_t F = L + map.Offset(fixed) + fixed * L;
    const std::int64_t C = L + map.Offset(RowCount()) - map.Offset(fixed) + (RowCount() - fixed) * L;
    const std::int64_t S = L + map.Offset(top) - map.Offset(fixed) + (top - fixed) * L;
    const std::int64_t W = Height();
    if (C <= 0) return;
    const float E = static_cast<float>(W - F) / static_cast<float>(C);
    if (E >= 0.9999f || F + C - W < 5) return;
    const int pos = W < C ? static_cast<int>(std::trunc(static_cast<double>(S) / static_cast<double>(C - W) * 128.0))
                          : ScrollPosMax;
    SetScrollInfo(sbVertical, proportionalInfo(E, pos), true);
    UpdateFlatVertRange();
}

// ---------------------------------------------------------------------------------------------------------
// Scroll messages

void TZurIrovodUdav::WMVScroll(int Code, int Pos)
{
    HandleWMVScroll(Code, Pos);
}

void TZurIrovodUdav::WMHScroll(int Code, int Pos)
{
    HandleWMHScroll(Code, Pos);
}

void TZurIrovodUdav::HandleWMVScroll(int Code, int Pos)
{
    HandleWMScroll(true, Code, Pos);
}

void TZurIrovodUdav::HandleWMHScroll(int Code, int Pos)
{
    HandleWMScroll(false, Code, Pos);
}

// Serves both bars. The hint and the live thumb tracking come first, then the string grid does the
// actual scroll, and the editor, footer and proportional thumb are brought in line with the new
// view afterwards. In design mode only the string grid's handling runs.
void TZurIrovodUdav::HandleWMScroll(bool Vert, int Code, int Pos)
{
    const TScrollBarKind bar = Vert ? sbVertical : sbHorizontal;
    if (lifecycle.FDesigning) {
        Vert ? TBaseGrid::WMVScroll(Code, Pos) : TBaseGrid::WMHScroll(Code, Pos);
        return;
    }
    const TScrollHintType want = Vert ? shVertical : shHorizontal;
    if (scroll.FScrollHints == want || scroll.FScrollHints == shBoth) {
        if (Code == SB_ENDSCROLL) {
            HideScrollHint();
            scroll.FScrollHintShow = false;
        } else if (Code == SB_THUMBTRACK) {
            // The thumb position is turned into a row or column number, and OnScrollHint is called
            // with the default text before the hint appears.
            const int N = ScrollPosToLine(bar, Pos);
            QString hint = (Vert ? QStringLiteral("Row : ") : QStringLiteral("Col : ")) + QString::number(N);
            if (OnScrollHint) OnScrollHint(this, N, hint);
            const QPoint at = QCursor::pos();
            ShowScrollHint(hint, HintColor(), TPoint{at.x() + 10, at.y()}, 100);
            scroll.FScrollHintShow = true;
        }
    }
    const int N = ScrollPosToLine(bar, Pos);
    // With FScrollSynch the view follows the thumb during the drag instead of waiting for its
    // release.
    if (Code == SB_THUMBTRACK && scroll.FScrollSynch) Vert ? SetTopRow(N) : SetLeftCol(N);
    if (!Vert && FixedCols() == 0 && N >= Col() && EditMode()) HideInplaceEdit();
    // Once the last row stands above the search footer, a further step down is dropped before the
    // string grid sees it; the refresh steps below are skipped too, as the view has not moved.
    if (Vert && searchFooterShown() && (Code == SB_ENDSCROLL || Code == SB_LINEDOWN) && IsLastRowAboveSearchFooter())
        return;
    Vert ? TBaseGrid::WMVScroll(Code, Pos) : TBaseGrid::WMHScroll(Code, Pos);
    if (Vert && searchFooterShown()) {
        // The first row at which the remaining rows just fill the view: 90 for 100 rows with 10
        // visible. The search footer takes up part of that view, so a step up landing here goes
        // one row further, and a step down or scroll end landing here hands over to
        // ScrollAboveSearchFooter.
        const int atEnd = RowCount() - VisibleRowCount();
        if (Code == SB_LINEUP && TopRow() == atEnd) SetTopRow(TopRow() - 1);
        if ((Code == SB_ENDSCROLL || Code == SB_LINEDOWN) && TopRow() == atEnd) ScrollAboveSearchFooter();
    }
    if (!Vert && Code == SB_ENDSCROLL && ColCount() == 1) Invalidate();
    UpdateFlatHorzRange();
    UpdateFlatVertRange();
    hideEditorOnCheckBox(*this);
    UpdateFooter();
    // The proportional thumb follows the view (the plain one is placed by the string grid).
    if (Code != SB_THUMBTRACK) Vert ? UpdateVertProportionalRange() : UpdateHorzProportionalRange();
}

// ---------------------------------------------------------------------------------------------------------
// Scrolling a cell into view

void TZurIrovodUdav::ScrollInView(int ColIndex, int RowIndex)
{
    // A cell outside the grid is ignored without an error.
    if (ColIndex < 0 || RowIndex < 0 || ColIndex >= ColCount() || RowIndex >= RowCount()) return;
    // The view is read once, before SetCol and SetRow, so a scroll they might cause does not
    // affect the tests below. The current column or row changes only on an axis where the cell is
    // out of view.
    int L = LeftCol();
    int T = TopRow();
    const int vc = VisibleColCount();
    const int vr = VisibleRowCount();
    if (ColIndex < L || ColIndex >= L + vc) {
        SetCol(ColIndex);
        // Puts the column about mid-view: column 50 with 10 visible gives a left column of 45. The
        // result does not go below the first movable column.
        L = std::max(ColIndex - vc / 2, FixedCols());
    }
    if (RowIndex < T || RowIndex >= T + vr) {
        SetRow(RowIndex);
        T = std::max(RowIndex - vr / 2, FixedRows());
    }
    // Near the right end centring would go too far, so the left column is capped: 100 columns with
    // 10 visible allow at most 91.
    L = std::min(L, ColCount() - vc + 1);
    if (vc + FixedCols() < ColCount()) SetLeftCol(L);
    T = std::min(T, RowCount() - vr + 1);
    if (vr + FixedRows() >= RowCount()) return;
    SetTopRow(T);
    if (!searchFooterShown()) return;
    // The search panel covers the bottom of the client area, so a row can count as visible and
    // still be hidden behind it. The view moves down one row at a time until the bottom of the
    // cell clears the panel, the cell has no rectangle, or SetTopRow no longer has an effect;
    // guard bounds the number of passes.
    const int limit = ClientGridHeight() - searchPanelHeight();
    for (int guard = RowCount(); guard > 0; --guard) {
        const TRect r = CellRect(0, RowIndex);
        if (r.IsEmpty() || r.Bottom <= limit) break;
        const int before = TopRow();
        SetTopRow(before + 1);
        if (TopRow() == before) break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Drag scrolling

namespace {

void freeTimer(std::unique_ptr<TTimer>& Timer)
{
    if (!Timer) return;
    // The timer may be running its own handler: it goes once control is back in the event loop.
    Timer->SetEnabled(false);
    // release() empties the pointer at once, so a following drag-over finds no timer and can
    // create a new one while the old one still waits for deletion.
    Timer.release()->deleteLater();
}

}  // namespace

// Works out anew on each drag-over which margins the pointer is in and starts, rearms or frees the
// timer accordingly; the scrolling itself happens in DragScrollTimer. A corner gives two
// directions at once. Leaving the grid gives none, which frees the timer.
void TZurIrovodUdav::HandleDragOver(TObject*, int X, int Y, TDragState State, bool&)
{
    TDragScrollOptions& o = FDragScrollOptions;
    if (!o.Active()) {
        freeTimer(scroll.FDragTmr);
        return;
    }
    const TDragScrollDirection previous = scroll.FDragScrollDirection;
    TDragScrollDirection dir;
    if (State != dsDragLeave) {
        if (Y < o.Margins().TopMargin())
            dir.Include(dsdUp);
        else if (Y > height() - o.Margins().BottomMargin())
            dir.Include(dsdDown);
        if (X < o.Margins().LeftMargin())
            dir.Include(dsdLeft);
        else if (X > width() - o.Margins().RightMargin())
            dir.Include(dsdRight);
    }
    scroll.FDragScrollDirection = dir;
    if (dir.Empty()) {
        freeTimer(scroll.FDragTmr);
        return;
    }
    if (!scroll.FDragTmr) {
        scroll.FDragTmr = std::make_unique<TTimer>(this);
        // Only the first wait uses the initial delay; DragScrollTimer switches to the repeat delay
        // at its first tick.
        scroll.FDragTmr->SetInterval(o.Delays().InitialDelay());
        scroll.FDragTmr->OnTimer = [this](TObject*) { DragScrollTimer(); };
        scroll.FDragTmr->SetEnabled(true);
    } else if (!previous.Empty()) {
        // A move within the margin waits the initial delay again.
        scroll.FDragTmr->SetInterval(o.Delays().InitialDelay());
    }
}

void TZurIrovodUdav::DragScrollTimer()
{
    TDragScrollOptions& o = FDragScrollOptions;
    if (!o.Active()) {
        freeTimer(scroll.FDragTmr);
        return;
    }
    if (scroll.FDragTmr) scroll.FDragTmr->SetInterval(o.Delays().RepeatDelay());
    // A local copy goes to the handler, so the direction stored by HandleDragOver stays as the
    // pointer set it. A handler that clears CanScroll skips this tick only; the timer keeps
    // running.
    TDragScrollDirection dir = scroll.FDragScrollDirection;
    bool CanScroll = true;
    if (OnDragScroll) OnDragScroll(this, TopRow(), LeftCol(), dir, CanScroll);
    if (!CanScroll) return;
    // Each tick moves one row or column per direction and stops at the fixed cells or at the end:
    // with 100 rows and 10 visible, TopRow goes no further than 90.
    if (dir.Contains(dsdUp) && TopRow() > FixedRows()) SetTopRow(TopRow() - 1);
    if (dir.Contains(dsdDown) && TopRow() + VisibleRowCount() < RowCount()) SetTopRow(TopRow() + 1);
    if (dir.Contains(dsdLeft) && LeftCol() > FixedCols()) SetLeftCol(LeftCol() - 1);
    if (dir.Contains(dsdRight) && LeftCol() + VisibleColCount() < ColCount()) SetLeftCol(LeftCol() + 1);
}

// ---------------------------------------------------------------------------------------------------------
// Column stretching and size changes

void TZurIrovodUdav::StretchColumn(int Index)
{
    if (lifecycle.FLoading || lifecycle.FDestroying) return;
    // -1 stands for the last column. It also passes in a grid without columns, where
    // StretchRightColumn produces it, and the next test then returns; any other index outside the
    // grid raises.
    if (Index < -1 || Index >= ColCount()) raiseStretchColumnOutOfRange();
    if (ColCount() == 0 || !FColumnSize.Stretch() || scroll.FIsColChanging) return;
    // Setting a width can bring control back here through HandleColWidthsChange; the flag makes
    // that inner call return.
    const FlagScope changing(scroll.FIsColChanging, true);
    const int col = Index == -1 ? ColCount() - 1 : Index;
    const int client = ClientGridWidth();
    if (ColCount() == 1) {
        SetColWidths(col, client);
        return;
    }
    // The column takes what the others leave, less one pixel: a client width of 500 with 380 used
    // gives 119. If the others already fill the client area, it goes back to the default width,
    // but only while the view is scrolled fully left.
    const std::int64_t others = Store().ColMap().TotalSize() - ColWidths(col);
    if (others < client)
        SetColWidths(col, static_cast<int>(client - others - 1));
    else if (LeftCol() == FixedCols())
        SetColWidths(col, DefaultColWidth());
}

void TZurIrovodUdav::StretchRightColumn()
{
    StretchColumn(ColCount() - 1);
}

namespace {

// The stretch column of the settings when it names a column of the grid (a stale index fits nothing).
bool stretchIndexValid(int Index, int ColCount)
{
    // Tested before StretchColumn in the change notifications, so an index left over from a grid
    // with more columns is passed over there instead of raising.
    return Index >= -1 && Index < ColCount && ColCount > 0;
}


}  // namespace

void TZurIrovodUdav::SizeChanged(int OldColCount, int OldRowCount)
{
    HandleSizeChanged(OldColCount, OldRowCount);
}

void TZurIrovodUdav::HandleSizeChanged(int OldColCount, int OldRowCount)
{
    // The class library's bookkeeping runs for every grid; the fitting only for one on a window.
    const bool fit = parentWidget() && !lifecycle.FLoading && !lifecycle.FDestroying;
    // The stretch runs before the string grid's own step, and the bars and thumbs are refreshed
    // after it, so they are computed from the fitted widths.
    if (fit && FColumnSize.Stretch() && stretchIndexValid(FColumnSize.StretchColumn(), ColCount()))
        StretchColumn(FColumnSize.StretchColumn());
    TBaseGrid::SizeChanged(OldColCount, OldRowCount);
    if (!fit) return;
    UpdateFlatScrollBars();
    // A proportional thumb keeps the share of the rows and columns in view.
    UpdateVertProportionalRange();
    UpdateHorzProportionalRange();
}

void TZurIrovodUdav::ColWidthsChanged()
{
    HandleColWidthsChange();
}

// Runs on column width changes, including those made by the code below. It refits the stretch
// column, finishes a column resize if ColSized is set, and then realigns the open editor, the
// footer and the cell controls with the new widths.
void TZurIrovodUdav::HandleColWidthsChange()
{
    if (scroll.ColchgFlg && FColumnSize.Stretch() && stretchIndexValid(FColumnSize.StretchColumn(), ColCount()))
        StretchColumn(FColumnSize.StretchColumn());
    if (lifecycle.FDesigning) HideScrollHint();
    TBaseGrid::ColWidthsChanged();
    if (scroll.ColSized) {
        const int sized = scroll.Colclicked;
        // Cleared before any width is set below; otherwise a nested notification would enter this
        // block again and scale the columns a second time.
        scroll.ColSized = false;
        if (FMouseActions.AllColumnSize() && scroll.Colclickedsize > 0 && sized >= 0 && sized < ColCount()) {
            // The other movable columns grow or shrink in the same ratio as the sized one: from
            // 100 to 150 gives 1.5, so a column of 80 becomes 120. A Colclickedsize of zero is
            // excluded above because it is the divisor.
            const double factor = static_cast<double>(ColWidths(sized)) / scroll.Colclickedsize;
            // Keeps StretchColumn from refitting between the single width changes of the loop.
            const FlagScope changing(scroll.FIsColChanging, true);
            for (int c = FixedCols(); c < ColCount(); ++c)
                if (c != sized) SetColWidths(c, static_cast<int>(std::nearbyint(ColWidths(c) * factor)));
        }
        // The release that ended it must not sort.
        press.ColSizeFlg = true;
        if (OnEndColumnSize) OnEndColumnSize(this, sized);
        // The index is tested again because the OnEndColumnSize handler may have changed the
        // number of columns.
        if (sized >= 0 && sized < ColCount()) {
            int w = ColWidths(sized);
            DoUpdateColumnSize(sized, w);
            if (w != ColWidths(sized)) SetColWidths(sized, w);
        }
        scroll.Colclicked = -1;
        scroll.Rowclicked = -1;
    }
    // The text editor follows its cell in the string grid; an open special editor is placed here.
    if (editing.EditMode && editing.EditCtrl) {
        // An empty rectangle leaves the control where it is. Otherwise it takes the cell's
        // position and width less one pixel, at least 1, and keeps its own height.
        const TRect R = CellRect(Col(), Row());
        if (!R.IsEmpty())
            editing.EditCtrl->setGeometry(R.Left, R.Top, std::max(R.Right - R.Left - 1, 1), editing.EditCtrl->height());
    }
    hideEditorOnCheckBox(*this);
    UpdateFooter();
    if (cellControls.FControlList.Count() > 0) CellControlsUpdate(false);
    if (FColumnSize.Stretch() && scroll.FScrollProportional) UpdateVertProportionalRange();
}

void TZurIrovodUdav::RowHeightsChanged()
{
    HandleRowHeightsChange();
}

// The row counterpart of HandleColWidthsChange, without a stretch step or the FIsColChanging flag,
// since no row is fitted to the client height.
void TZurIrovodUdav::HandleRowHeightsChange()
{
    if (lifecycle.FDesigning) HideScrollHint();
    TBaseGrid::RowHeightsChanged();
    if (scroll.Rowsized) {
        const int sized = scroll.Rowclicked;
        // As with ColSized, the flag goes down before heights are set, so a nested notification
        // does not scale the rows again.
        scroll.Rowsized = false;
        if (FMouseActions.AllRowSize() && scroll.Rowclickedsize > 0 && sized >= 0 && sized < RowCount()) {
            // A row dragged from 20 to 30 gives 1.5, which turns a row of 24 into 36; fixed rows
            // keep their height.
            const double factor = static_cast<double>(RowHeights(sized)) / scroll.Rowclickedsize;
            for (int r = FixedRows(); r < RowCount(); ++r)
                if (r != sized) SetRowHeights(r, static_cast<int>(std::nearbyint(RowHeights(r) * factor)));
        }
        if (OnEndRowSize) OnEndRowSize(this, sized);
        scroll.Colclicked = -1;
        scroll.Rowclicked = -1;
    }
    hideEditorOnCheckBox(*this);
    if (cellControls.FControlList.Count() > 0) CellControlsUpdate(false);
}
