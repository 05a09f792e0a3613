// Tab navigation: the next or previous cell that may take the cursor, row by row or column by column,
// wrapping at the ends, appending a row at the end of the table or handing the Tab on to the parent; the
// automatic row append of the Down key; the column and row queries the movement uses.
//
// Invariants: one Tab visits each cell at most once, so a grid without a cell that can take the cursor
// ends (back at the cell where Tab was pressed); a merged range is entered only through its base cell; a new
// row always goes above the footer rows.
#include "controls/grid/AdvGrid.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>
#include <cstdint>

// Editing counts as on while the current cell only suspends it (a read-only cell switches goEditing off
// and sets FEditDisable), so Tab from a read-only cell still passes over the other read-only cells.
bool TZurIrovodUdav::tabEditing()
{
    return Options().Contains(goEditing) || editing.FEditDisable;
}

// Fixed cells are refused by the editable and fixed-cell tests; OnSelectCell has the last word on them too.
bool TZurIrovodUdav::CanTabToCell(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return false;
    bool can = tabEditing() ? IsEditable(RealColIndex(ACol), ARow) : !IsFixed(ACol, ARow);
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
    return can;
}

int TZurIrovodUdav::FirstTabCol(int ARow)
{
    for (int c = 0; c < ColCount(); ++c)
        if (CanTabToCell(c, ARow)) return c;
    return -1;
}

int TZurIrovodUdav::LastTabCol(int ARow)
{
    for (int c = ColCount() - 1; c >= 0; --c)
        if (CanTabToCell(c, ARow)) return c;
    return -1;
}

bool TZurIrovodUdav::IsAtLastRow()
{
    return Row() + 1 == RowCount() - dims.FFixedFooters || (FFloatingFooter.Visible() && Row() + 2 == RowCount());
}

namespace {

// The row index a new data row takes: above the footer rows (the floating footer's row included).
int newDataRowIndex(int RowCount, int FixedFooters, bool Floating)
{
    return RowCount - std::max(FixedFooters, Floating ? 1 : 0);
}

}  // namespace

void TZurIrovodUdav::AutoAppendRow()
{
    bool CanAdd = true;
    DoCanAddRow(CanAdd);
    if (!CanAdd) return;
    const bool floating = FFloatingFooter.Visible();
    const bool footers = floating || dims.FFixedFooters > 0;
    if (footers) {
        // The new row goes above the footer rows, which stay last; the cursor moves into it.
        const int at = newDataRowIndex(RowCount(), dims.FFixedFooters, floating);
        InsertRows(at, 1, true);
        for (int c = 0; c < TotalColCount(); ++c) SetCellEx(c, at, QString());
        SetRow(at);
        if (floating) CalcFooter(-1);
    } else {
        AppendRow();
        const int last = RowCount() - 1;
        for (int c = 0; c < TotalColCount(); ++c) SetCellEx(c, last, QString());
    }
    if (OnAutoAddRow) OnAutoAddRow(this, RowCount() - dims.FFixedFooters - 1);
}

// A plain move: the select-cell step may refuse it (changing events, validation of an open editor).
void TZurIrovodUdav::tabMoveTo(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return;
    MoveColRow(ACol, ARow, true, true);
}

void TZurIrovodUdav::tabHandOn(bool& Result)
{
    if (!parentWidget() || !FNavigation.TabToNextAtEnd()) return;
    QCoreApplication::postEvent(parentWidget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    Result = false;
}

bool TZurIrovodUdav::AdvanceOnTab(bool Backward)
{
    TGridEditState& ed = editing;
    if (OnKeyDown) {
        int k = Qt::Key_Tab;
        OnKeyDown(this, k, Backward ? Qt::ShiftModifier : Qt::NoModifier);
        if (k != Qt::Key_Tab) return true;
    }
    if (Col() == ed.FLastTabCol && Row() == ed.FLastTabRow) return true;
    if (ColCount() == 0 || RowCount() == 0) return true;
    bool result = true;
    const int startCol = Col();
    const int startRow = Row();
    // One step moves at least one cell on (or ends at a wrap), so a full cycle over the cells bounds it.
    const std::int64_t limit = static_cast<std::int64_t>(RowCount()) * ColCount() + 2;
    bool keyStopped = false;
    for (std::int64_t n = 0;; ++n) {
        // Every further pass is a Tab of its own to the key handler, which may stop it.
        if (n > 0 && OnKeyDown) {
            int k = Qt::Key_Tab;
            OnKeyDown(this, k, Backward ? Qt::ShiftModifier : Qt::NoModifier);
            if (k != Qt::Key_Tab) {
                keyStopped = true;
                break;
            }
        }
        ed.FLastTabCol = Col();
        ed.FLastTabRow = Row();
        const int pc = Col();
        const int pr = Row();
        const bool again = tabStep(Backward, result);
        // A cell that cannot be edited is passed over, and so is a covered cell of a merged range.
        const int rc = RealColIndex(Col());
        const bool passOver = tabEditing() && !IsEditable(rc, Row());
        if (!(again || passOver) || !result) break;
        if (Col() == pc && Row() == pr) break;
        if (Col() == startCol && Row() == startRow) break;
        if (n >= limit) break;
    }
    // Nowhere to stop: the cursor stays where Tab was pressed.
    if (result && !keyStopped && tabEditing() && !IsEditable(RealColIndex(Col()), Row())) {
        const FlagScope back(ed.FForceSel, true);
        tabMoveTo(startCol, startRow);
    }
    if (FNavigation.AdvanceAutoEdit() && !HasControlGraphic(RealColIndex(Col()), Row()))
        SimulateCellClick(Col(), Row());
    ed.FLastTabCol = -1;
    ed.FLastTabRow = -1;
    if (FNavigation.AlwaysEdit()) SetFocus();
    return result;
}

// One Tab step from the current cell; true when the step must run again forward from where it landed
// (a covered cell of a merged range, or the bottom right cell after a search for a row with a tab stop).
bool TZurIrovodUdav::tabStep(bool Backward, bool& Result)
{
    TGridEditState& ed = editing;
    const bool leftRight = FNavigation.TabAdvanceDirection() == adLeftRight;
    const int lastData = RowCount() - dims.FFixedFooters - 1;
    const int rightEnd = ColCount() - VisibleFixedRightCols();
    const int rc = RealColIndex(Col());
    const TGridRect range = rc >= 0 && rc < TotalColCount() ? FullCell(rc, Row()) : TGridRect{rc, Row(), rc, Row()};
    const auto isBase = [this](int c, int r) {
        const int x = RealColIndex(c);
        return x < 0 || x >= TotalColCount() || !IsMergedNonBaseCell(x, r);
    };
    if (Backward && !leftRight) {
        if (Row() > FixedRows())
            tabMoveTo(Col(), Row() - 1);
        else
            tabMoveTo(Col() > FirstNormalCol() ? Col() - 1 : rightEnd - 1, lastData);
        return false;
    }
    if (Backward) {
        if (Col() > FirstNormalCol()) {
            int target = -1;
            for (int c = Col() - 1; c >= FirstNormalCol(); --c)
                if (CanTabToCell(c, Row()) && isBase(c, Row())) {
                    target = c;
                    break;
                }
            if (target >= 0) {
                tabMoveTo(target, Row());
            } else if (Row() > FixedRows()) {
                tabMoveTo(LastTabCol(Row() - 1), Row() - 1);
            } else {
                tabMoveTo(LastTabCol(lastData), lastData);
                ScrollInView(Col(), Row());
            }
            const int x = RealColIndex(Col());
            if (x >= 0 && x < TotalColCount() && !isBase(Col(), Row())) {
                const QPoint b = BaseCell(x, Row());
                tabMoveTo(RealToDisplCol(b.x()), b.y());
            }
            return false;
        }
        int c = rightEnd - 1;
        while (c >= FixedCols() && !CanTabToCell(c, Row())) --c;
        if (c < FixedCols()) c = rightEnd - 1;
        tabMoveTo(c, Row() > FixedRows() ? Row() - 1 : lastData);
        return false;
    }
    if (!leftRight) {
        const int S = range.Bottom - Row();
        if (Row() + S + 1 < RowCount() - dims.FFixedFooters) {
            tabMoveTo(Col(), Row() + S + 1);
        } else {
            GotoFirstRow();
            if (Col() < rightEnd - 1) {
                tabMoveTo(Col() + 1, Row());
            } else {
                tabMoveTo(FirstNormalCol(), Row());
                tabHandOn(Result);
            }
        }
        return false;
    }
    // Forward along the rows; S: the columns the current range covers to the right of Col.
    const int S = std::max(RealToDisplCol(range.Right) - Col(), 0);
    if (Col() + S + 1 < rightEnd) {
        int c = Col() + S + 1;
        while (c < rightEnd && !CanTabToCell(c, Row())) ++c;
        if (c >= rightEnd) {
            // No stop left in the row: on to the next row's first stop, or to the top.
            const bool force = ed.FForceSel;
            ed.FForceSel = true;
            if (Row() < lastData) {
                const int T = FirstTabCol(Row() + 1);
                bool Allow = true;
                if (OnRowChanging) OnRowChanging(this, Row(), Row() + 1, Allow);
                if (OnCellChanging) OnCellChanging(this, Row(), Col(), Row() + 1, T, Allow);
                if (OnColChanging) OnColChanging(this, Col(), T, Allow);
                if (Allow) tabMoveTo(T >= 0 ? T : FixedCols(), Row() + 1);
            } else {
                const int T = FirstTabCol(FixedRows());
                if (T >= 0) tabMoveTo(T, FixedRows());
                tabHandOn(Result);
            }
            ed.FForceSel = force;
            return false;
        }
        tabMoveTo(c, Row());
        return !isBase(Col(), Row());
    }
    if (Row() < lastData) {
        int e = -1;
        for (int c = FirstNormalCol(); c < ColCount(); ++c)
            if (isBase(c, Row() + 1) && CanTabToCell(c, Row() + 1)) {
                e = c;
                break;
            }
        if (e >= 0) {
            {
                const FlagScope force(ed.FForceSel, true);
                tabMoveTo(e, Row());
            }
            tabMoveTo(Col(), Row() + 1);
            return false;
        }
        for (int g = Row() + 2; g < RowCount(); ++g) {
            const int T = FirstTabCol(g);
            if (T != -1) {
                tabMoveTo(T, g);
                return false;
            }
        }
        tabMoveTo(ColCount() - 1, RowCount() - 1);
        return true;
    }
    // The last data row's last stop: to the top, or a new row at the end.
    if (FNavigation.TabToNextAtEnd() || !FNavigation.AdvanceInsert()) {
        GotoFirstRow();
    } else {
        bool CanAdd = true;
        DoCanAddRow(CanAdd);
        if (CanAdd) {
            const bool floating = FFloatingFooter.Visible();
            if (floating || dims.FFixedFooters > 0) {
                const int at = newDataRowIndex(RowCount(), dims.FFixedFooters, floating);
                InsertRows(at, 1, true);
                tabMoveTo(Col(), at);
            } else {
                SetRowCount(RowCount() + 1);
                tabMoveTo(Col(), RowCount() - 1);
            }
            if (OnAutoAddRow) OnAutoAddRow(this, RowCount() - dims.FFixedFooters - 1);
        } else {
            GotoFirstRow();
        }
    }
    const int T = FirstTabCol(Row());
    tabMoveTo(T >= 0 ? T : FirstNormalCol(), Row());
    tabHandOn(Result);
    return false;
}
