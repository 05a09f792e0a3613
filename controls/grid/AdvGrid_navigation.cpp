// Cell navigation: focusing a cell, the advance on Enter in every direction (clicking a check box or button
// it lands on), the lookup typing that jumps to a row by the start of its text, and keeping the last row
// above a visible search footer.
//
// Invariants: the advance never recurses; skipping read-only cells visits each cell at most once and stops
// at the cell where Enter was pressed, so a grid without an editable cell ends; the events of one advance
// report the cell where it began (FAECol, FAERow).
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/AdvGrid_searchpanel.h"

#include <algorithm>
#include <cstdint>

void TZurIrovodUdav::FocusCell(int ACol, int ARow)
{
    SetSelection(TGridRect{ACol, ARow, ACol, ARow});
}

void TZurIrovodUdav::MoveToCell(int ACol, int ARow)
{
    MoveColRow(ACol, ARow, true, true);
}

int TZurIrovodUdav::FirstNormalCol()
{
    return FixedCols() == 0 && HasNodeRows() ? 1 : FixedCols();
}

int TZurIrovodUdav::VisibleFixedRightCols()
{
    if (NumHiddenColumns() == 0) return FixedRightCols();
    int n = 0;
    const int total = TotalColCount();
    for (int i = 0; i < FixedRightCols() && total - 1 - i >= 0; ++i)
        if (!IsHiddenColumn(total - 1 - i)) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------------------
// Advance on Enter

void TZurIrovodUdav::AdvanceCell(int ACol, int ARow, bool Force, bool AutoEdit, bool Forward, bool Again,
                                 bool WasEditing)
{
    TGridEditState& ed = editing;
    if (!FNavigation.AdvanceOnEnter() && !Force) return;
    if (FMouseActions.RangeSelectAndEdit() && !Options().Contains(goEditing)) {
        TGridOptions o = Options();
        o.Include(goEditing);
        SetOptions(o);
    }
    if (!Again) {
        ed.FAECol = ACol;
        ed.FAERow = ARow;
    }
    const int OC = ACol;
    const int OR = ARow;
    ed.FStartEditChar = QChar();
    const TAdvanceDirection dir = FNavigation.AdvanceDirection();

    // One step from (ACol, ARow); false when the advance ends here (an appended row without editable cells).
    const auto step = [&]() -> bool {
        const int rc0 = RealColIndex(ACol);
        const QPoint S = rc0 >= 0 && rc0 < TotalColCount() && ARow >= 0 && ARow < RowCount() ? CellSpan(rc0, ARow)
                                                                                               : QPoint(0, 0);
        const int spanX = std::max(S.x(), 0);
        const int lastDataRow = RowCount() - dims.FFixedFooters - 1;
        const int lastDataCol = ColCount() - dims.FFixedRightCols - 1;
        if (Forward && (dir == adLeftRight || dir == adLeftRightInRow)) {
            if (ACol + spanX < ColCount() - VisibleFixedRightCols() - 1) {
                ACol = ACol + spanX + 1;
            } else if (dir == adLeftRight) {
                if (ARow >= lastDataRow) {
                    if (FNavigation.AdvanceInsert()) {
                        bool CanAdd = true;
                        DoCanAddRow(CanAdd);
                        ACol = FirstNormalCol();
                        if (CanAdd) {
                            AppendRow();
                            ARow = ARow + 1;
                            if (OnAutoAddRow) OnAutoAddRow(this, RowCount() - dims.FFixedFooters - 1);
                            bool any = false;
                            for (int c = FixedCols(); c < ColCount() && !any; ++c)
                                any = IsEditable(RealColIndex(c), ARow);
                            if (!any) return false;
                        }
                    } else if (FNavigation.AdvanceOnEnterLoop()) {
                        ARow = FixedRows();
                        ACol = FirstNormalCol();
                    }
                } else {
                    ARow = ARow + 1;
                    ACol = FirstNormalCol();
                }
            } else if (FNavigation.AdvanceOnEnterLoop()) {
                ACol = FirstNormalCol();
            }
        } else if (Forward) {
            if (ARow < lastDataRow) {
                ARow = ARow + 1;
            } else if (dir == adTopBottomInCol) {
                ARow = FixedRows();
            } else if (ACol < lastDataCol) {
                ARow = FixedRows();
                ACol = ACol + 1 > ColCount() - 1 ? FirstNormalCol() : ACol + 1;
            } else if (FNavigation.AdvanceInsert()) {
                SetColCount(ColCount() + 1);
                ACol = ACol + spanX + 1;
                ARow = FixedRows();
                if (OnAutoInsertCol) OnAutoInsertCol(this, ColCount() - dims.FFixedRightCols - 1);
            } else {
                ARow = FixedRows();
                ACol = FirstNormalCol();
            }
            Invalidate();
        } else if (dir == adLeftRight) {
            if (ACol > FirstNormalCol()) {
                ACol = ACol - 1;
            } else {
                ARow = ARow > FixedRows() ? ARow - 1 : lastDataRow;
                ACol = lastDataCol;
            }
        } else if (dir == adTopBottom) {
            if (ARow > FixedRows()) {
                ARow = ARow - 1;
            } else {
                ACol = ACol > FirstNormalCol() ? ACol - 1 : lastDataCol;
                ARow = lastDataRow;
            }
        }
        return true;
    };

    // Read-only targets are stepped over in a loop: it ends at an editable cell, where the advance cannot
    // move on, back at the start cell, or after one pass over the cells.
    const std::int64_t cells = static_cast<std::int64_t>(std::max(RowCount(), 1)) * std::max(ColCount(), 1);
    int RC = 0;
    bool CanEdit = true;
    // Each skip starts again from the cell skipped: the last one is the start cell of what follows.
    int SC = OC;
    int SR = OR;
    for (std::int64_t n = 0;; ++n) {
        const int pc = ACol;
        const int pr = ARow;
        SC = pc;
        SR = pr;
        if (!step()) return;
        RC = RealColIndex(ACol);
        CanEdit = true;
        QueryCellEditable(RC, ARow, CanEdit);
        if (CanEdit || !FNavigation.AdvanceSkipReadOnlyCells()) break;
        // Nothing editable ahead: the current cell stays where Enter was pressed.
        if ((ACol == pc && ARow == pr) || (ACol == OC && ARow == OR) || n >= cells) return;
    }
    if (CanEdit) {
        bool Allow = true;
        if (OnAutoAdvance) OnAutoAdvance(this, ed.FAERow, ed.FAECol, ARow, ACol, Allow);
        if (Allow && OnCellChanging) OnCellChanging(this, ed.FAERow, ed.FAECol, ARow, ACol, Allow);
        if (Allow) {
            // The cell-changing event has been answered: the move itself does not ask it again.
            ed.FDisableChange = true;
            SetCol(ACol);
            SetRow(ARow);
        } else {
            HandleSelectCell(SC, SR);
        }
        ed.FDisableChange = false;
    } else {
        SetCol(ACol);
        SetRow(ARow);
    }
    if (!WasEditing) return;
    const bool graphic = HasControlGraphic(RC, ARow);
    if ((AutoEdit && FNavigation.AdvanceAutoEdit()) || graphic) {
        if (!IsEditable(RC, ARow)) return;
        ShowEditor();
        // A refused move leaves the current cell where Enter was pressed: nothing there may be clicked.
        if (graphic && Col() == ACol && Row() == ARow) advanceOntoControlGraphic(SC, SR, ACol, ARow, dir);
    }
    if (FMouseActions.DisjunctRowSelect()) {
        ClearRowSelect();
        SetRowSelect(Row(), true);
    }
}

// Enter that lands on a check box or a button clicks it, as a press of the mouse would; editor mode stays on
// only when the advance runs along the row and the cell left was edited as text.
void TZurIrovodUdav::advanceOntoControlGraphic(int OC, int OR, int ACol, int ARow, TAdvanceDirection dir)
{
    TGridEditState& ed = editing;
    // Leaves editor mode as well, so no editor opens over the graphic or on the next cell by itself.
    const auto hideEditor = [this] {
        HideInplaceEdit();
        HideEditor();
    };
    {
        // The grid's own move: the cell-changing event was answered by the advance.
        const FlagScope own(ed.FDisableChange, true);
        SetCol(OC);
        SetRow(OR);
        SetCol(ACol);
        SetRow(ARow);
        const int ORC = RealColIndex(OC);
        const bool startGraphic = ORC >= 0 && ORC < TotalColCount() && OR >= 0 && OR < RowCount() &&
                                  HasControlGraphic(ORC, OR);
        if (!startGraphic) {
            const TRect R = CellRect(ACol, ARow);
            // A button is pressed on its face, so that its release clicks it.
            TPoint at{R.Left + 2, R.Top + 2};
            const int RC = RealColIndex(ACol);
            if (HasButton(RC, ARow)) {
                const TRect B = GetCellButtonRect(ACol, ARow);
                if (B.Right > B.Left && B.Bottom > B.Top) at = TPoint{(B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2};
            }
            MouseDown(mbLeft, Qt::NoModifier, at.X, at.Y);
            MouseUp(mbLeft, Qt::NoModifier, at.X, at.Y);
            // A press on a button ends without the class library's press; along the row the grid stays in
            // editor mode as that press would leave it.
            if (dir == adLeftRight && !EditorMode() && HasButton(RC, ARow) && Options().Contains(goEditing)) {
                const FlagScope start(ed.FEditStart, true);
                ShowEditor();
            }
            if (dir != adLeftRight) hideEditor();
        }
    }
    bool Allow = true;
    if (OnCellChanging) OnCellChanging(this, OR, OC, Row(), Col(), Allow);
    TEditorType kind = ed.FDefaultEditor;
    const int ORC = RealColIndex(OC);
    if (ORC >= 0 && ORC < TotalColCount() && OR >= 0 && OR < RowCount()) DoGetEditorType(ORC, OR, kind);
    // The text editor's kinds stay in editor mode, except a cell edited with a character filter.
    if (!IsTextEditorKind(kind) || kind == edValidChars) hideEditor();
}

// ---------------------------------------------------------------------------------------------------------
// Lookup typing

int TZurIrovodUdav::Search(const QString& s)
{
    if (RowCount() < 2) return -1;
    int col = FixedCols();
    if (FSortSettings.Show()) {
        if (FSortSettings.IndexShow()) {
            if (SortIndexes().Count() > 0) col = SortIndexes().SortColumns(0);
        } else {
            col = FSortSettings.Column();
            if (col < 0) return -1;
        }
    }
    const int rc = RealColIndex(col);
    if (rc < 0 || rc >= TotalColCount()) return -1;
    const qsizetype n = s.size();
    // One pass over the data rows: the lookup takes the first match, and a sort by a custom order may not
    // keep equal starts together, so no binary search.
    for (int r = FixedRows(); r < RowCount(); ++r) {
        const QString t = GetStrippedCell(rc, r);
        if (t.size() < n) continue;
        if (QStringView(t).left(n).toString().toUpper() == s) return r;
    }
    return -1;
}

void TZurIrovodUdav::lookupTyping(QChar Key)
{
    if (Options().Contains(goEditing) || !FNavigation.AutoGotoWhenSorted()) return;
    if (FNavigation.AutoGotoIncremental()) {
        if (Key.unicode() == 8)
            nav.SearchInc.chop(1);
        else
            nav.SearchInc += Key;
        nav.SearchTics = 0;
    } else {
        nav.SearchInc = QString(Key);
    }
    // An empty text (Backspace on the last letter) matches the first data row.
    const int r = Search(nav.SearchInc.toUpper());
    if (r == -1)
        nav.SearchInc.clear();
    else
        SetRow(r);
}

void TZurIrovodUdav::SearchTick()
{
    if (!FNavigation.AutoGotoIncremental()) return;
    if (++nav.SearchTics >= 4) {
        nav.SearchInc.clear();
        nav.SearchTics = 0;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Search footer

bool TZurIrovodUdav::searchFooterShown() const
{
    return finder.FSearchPanel && FSearchFooter->Visible();
}

int TZurIrovodUdav::searchPanelHeight() const
{
    return searchFooterShown() ? finder.FSearchPanel->Height() : 0;
}

bool TZurIrovodUdav::IsLastRowAboveSearchFooter()
{
    if (!searchFooterShown() || TopRow() + VisibleRowCount() < RowCount() - 1) return false;
    const TRect r = CellRectUnclipped(0, RowCount() - 1);
    return r.Bottom < ClientGridHeight() - searchPanelHeight() + 2;
}

void TZurIrovodUdav::ScrollAboveSearchFooter()
{
    if (!searchFooterShown() || DefaultRowHeight() + searchPanelHeight() >= ClientGridHeight()) return;
    const int limit = ClientGridHeight() - searchPanelHeight() + 2;
    for (int guard = RowCount(); guard > 0; --guard) {
        if (CellRectUnclipped(0, RowCount() - 1).Bottom <= limit || Row() < 0 || Row() >= RowCount()) break;
        const int before = TopRow();
        SetTopRow(before + 1);
        if (TopRow() == before) break;
    }
}
