// Sizing columns and rows by dragging their edges: the veto at the press, the bookkeeping of the sized column
// or row, the live events and hint while the edge moves, and the release beyond the border.
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_hintwindow.h"

#include <algorithm>

void TZurIrovodUdav::CalcSizingState(int X, int Y, Grids::TGridState& State, int& Index, int& SizingPos,
                                     int& SizingOfs)
{
    HandleSizingState(X, Y, State, Index, SizingPos, SizingOfs);
}

void TZurIrovodUdav::HandleSizingState(int X, int Y, Grids::TGridState& State, int& Index, int& SizingPos,
                                       int& SizingOfs)
{
    TBaseGrid::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs);
    // Asked about the header column just left of the point and the fixed-column row just above it, whatever
    // the base computation found; a refusal makes the press an ordinary one.
    int c = -1;
    int r = -1;
    MouseToCell(X - 6, Y, c, r);
    if (r >= 0 && r < FixedRows() && c >= 0 && OnColumnSize) {
        bool Allow = true;
        OnColumnSize(this, c, Allow);
        if (!Allow) {
            State = gsNormal;
            Index = -1;
            keys.FSizeFixed = false;
            dispatch.FFixedColSizing = false;
        }
    }
    MouseToCell(X, Y - 6, c, r);
    if (c >= 0 && c < FixedCols() && r >= 0 && OnRowSize) {
        bool Allow = true;
        OnRowSize(this, r, Allow);
        if (!Allow) {
            State = gsNormal;
            Index = -1;
            keys.FSizeFixedR = false;
            dispatch.FFixedRowSizing = false;
        }
    }
}

void TZurIrovodUdav::SizingCancelled()
{
    TBaseGrid::SizingCancelled();
    scroll.ColSized = scroll.Rowsized = false;
    scroll.Colclicked = scroll.Rowclicked = -1;
    HideSizingHint();
}

void TZurIrovodUdav::sizingPressStarts()
{
    scroll.ColSized = scroll.Rowsized = false;
    sizing.FSizingPress = false;
}

void TZurIrovodUdav::sizingBegan(int X, int Y)
{
    const Grids::TGridState s = GridState();
    if (s != gsColSizing && s != gsRowSizing) return;
    sizing.FSizingPress = true;
    const int index = SizingIndex();
    const bool rtl = UseRightToLeftAlignment();
    if (s == gsColSizing) {
        const TRect R = CellRectUnclipped(index, std::max(scroll.Rowclicked, 0));
        scroll.Colclicked = index;
        scroll.Colclickedsize = ColWidths(index);
        // The distance from the edge the pointer drags, measured along the columns' own direction.
        press.Clickposdx = rtl ? R.Left - X : X - R.Right;
    } else {
        const TRect R = CellRectUnclipped(std::max(scroll.Colclicked, 0), index);
        scroll.Rowclicked = index;
        scroll.Rowclickedsize = RowHeights(index);
        press.Clickposdy = Y - R.Bottom;
    }
}

bool TZurIrovodUdav::sizingPressEnds()
{
    const bool sized = sizing.FSizingPress;
    sizing.FSizingPress = false;
    return sized;
}

bool TZurIrovodUdav::sizingReleasedBeyond(int X, int Y) const
{
    if (gridState_ == gsColSizing) return UseRightToLeftAlignment() ? X < 0 : X > width();
    return gridState_ == gsRowSizing && Y > height();
}

void TZurIrovodUdav::moveSizingFeedback(int X, int Y)
{
    const Grids::TGridState s = GridState();
    if (!IsDesigning()) {
        if (s == gsColSizing) scroll.ColSized = true;
        if (s == gsRowSizing) scroll.Rowsized = true;
    }
    const bool hint = IsDesigning() || HintShowSizing();
    // A fixed edge: the size its release gives (no grid lines counted), reported for the column it sizes.
    if (press.FSizingFixed) {
        const int c = press.FSizingFixedCol;
        if (c < 0 || c >= ColCount()) return;
        int W = X;
        for (int i = 0; i < c; ++i) W -= ColWidths(i);
        W = std::max(W, MinSizingSize);
        if (OnColumnSizing) OnColumnSizing(this, c, W);
        if (hint) showSizingHint(false, W, 0, 0);
        return;
    }
    if (press.FSizingFixedR) {
        const int r = press.FSizingFixedRow;
        if (r < 0 || r >= RowCount()) return;
        int H = Y;
        for (int i = 0; i < r; ++i) H -= RowHeights(i);
        H = std::max(H, MinSizingSize);
        if (OnRowSizing) OnRowSizing(this, r, H);
        if (hint) showSizingHint(true, H, 0, 0);
        return;
    }
    if ((s != gsColSizing && s != gsRowSizing) || SizingIndex() < 0) return;
    const int size = SizingSizeAt(X, Y);
    if (s == gsColSizing) {
        if (OnColumnSizing) OnColumnSizing(this, SizingIndex(), size);
        if (hint) showSizingHint(false, size, scroll.Colclicked, scroll.Rowclicked);
    } else {
        if (OnRowSizing) OnRowSizing(this, SizingIndex(), size);
        if (hint) showSizingHint(true, size, scroll.Colclicked, scroll.Rowclicked);
    }
}

void TZurIrovodUdav::showSizingHint(bool Rows, int Size, int ACol, int ARow)
{
    const QString text = (Rows ? QStringLiteral("rh=<b>%1</b>") : QStringLiteral("cw=<b>%1</b>")).arg(Size);
    // Without the sized column (row) the hint goes to the last one.
    if (!Rows && ACol < 0) {
        ACol = ColCount() - 1;
        ARow = 0;
    }
    if (Rows && ARow < 0) {
        ARow = RowCount() - 1;
        ACol = 0;
    }
    const TRect R = CellRectUnclipped(std::max(ACol, 0), std::max(ARow, 0));
    if (!sizing.FScrollHintWnd) sizing.FScrollHintWnd = new THTMLHintWindow(this);
    THTMLHintWindow* w = sizing.FScrollHintWnd.data();
    w->SetColor(HintColor());
    const TRect m = w->CalcHintRect(200, text, this);
    const QPoint at = mapToGlobal(QPoint(R.Left, R.Top));
    w->ActivateHint(TRect{at.x(), at.y(), at.x() + m.Width(), at.y() + m.Height()}, text);
    scroll.FScrollHintShow = true;
}

void TZurIrovodUdav::HideSizingHint()
{
    // The thumb's scroll hint keeps its own flag while the sizing hint is not on show.
    if (!sizing.FScrollHintWnd || !sizing.FScrollHintWnd->isVisible()) return;
    sizing.FScrollHintWnd->hide();
    scroll.FScrollHintShow = false;
}
