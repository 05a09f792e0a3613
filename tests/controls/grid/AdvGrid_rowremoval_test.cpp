// Removing many rows at once: selected, unselected, checked and duplicate rows, each against the same rows
// removed one at a time as the row-by-row description goes (random small grids with merged cells, hidden
// rows and columns, flags, controls and a display hook), plus the rules of each removal on fixed cases.
#include "controls/grid/AdvGrid.h"

#include "GridTestSupport.h"
#include "RowOpsSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace rowops;

namespace {

// A small generator of its own makes the sequence depend on the seed alone, so a seed named in a
// failure message rebuilds the same grid.
struct Rng {
    std::uint32_t seed;
    // Gives a value from 0 to n - 1. n must be above zero, because it is the divisor of the
    // remainder.
    int operator()(int n)
    {
        // Unsigned arithmetic wraps at 32 bits by definition, so an overflow here is harmless and
        // part of the sequence.
        seed = seed * 1664525u + 1013904223u;
        // The lowest eight bits are dropped because the low bits of a generator of this kind
        // repeat after few steps.
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    }
};

enum class Removal { Selected, UnSelected, Duplicates, Checked };

// The caller sets seed and removal; build fills in the rest from the seed. The two removal
// functions then read the same plan, so they act on the same column and with the same options.
struct Plan {
    std::uint32_t seed;
    Removal removal;
    int cols = 0;
    bool disjunct = true;
    bool persistent = false;
    bool hook = false;
    int keyCol = 1;      // displayed column for duplicates, real column for check boxes
    // For duplicates, true means that case matters. For check boxes it is the state whose rows are
    // removed.
    bool flag = false;   // DoCase, RemoveChecked
};

// A random small grid, the same for the same seed.
void build(TZurIrovodUdav& g, QWidget& parent, Plan& s)
{
    // All choices come from one stream in sequence, so adding, dropping or moving a draw changes
    // whatever is built after it for that seed.
    Rng rng{s.seed};
    // For seed 1 the first step gives 1015568748, shifted 3967065, which leaves 0 on division by
    // 3, so that grid has three columns.
    s.cols = 3 + rng(3);
    const int rows = 6 + rng(12);
    g.SetColCount(s.cols);
    g.SetRowCount(rows);
    g.SetFixedFooters(rng(3) == 0 ? 1 : 0);
    s.disjunct = rng(5) != 0;
    // Persistent flags occur only together with disjunct selection. Without it the second draw is
    // not even made, which is the same for both grids of a pair as they share the seed.
    s.persistent = s.disjunct && rng(2) == 0;
    g.MouseActions().SetDisjunctRowSelect(s.disjunct);
    g.MouseActions().SetRowSelectPersistent(s.persistent);
    // Eight short texts over six or more rows make repeats likely. The pairs differing in case
    // separate the two ways of comparing, the empty text can repeat too, and Y and N serve as
    // check texts further down.
    static const char* const words[] = {"a", "A", "b", "B", "", "Y", "y", "N"};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < s.cols; ++c) g.SetCells(c, r, QString::fromLatin1(words[rng(8)]));
    for (int i = rng(5); i > 0; --i) g.SetColors(rng(s.cols), 1 + rng(rows - 1), 0x102030 * static_cast<TColor>(1 + rng(5)));
    for (int i = rng(4); i > 0; --i) g.SetRowHeights(rng(rows), 10 + rng(30));
    // Rows are picked from 1 up, so the fixed row is not hidden. At most two are drawn and both
    // may be the same, which leaves at least four of the six or more rows on view.
    for (int i = rng(3); i > 0; --i) g.HideRow(1 + rng(g.TotalRowCount() - 1));
    if (rng(4) == 0) g.HideColumn(1 + rng(s.cols - 1));
    // Ranges down a column and across a row, made after hiding (merges are kept in displayed rows).
    for (int i = rng(4); i > 0; --i) {
        const int c = rng(s.cols);
        const int r = 1 + rng(std::max(g.RowCount() - 2, 1));
        if (rng(2))
            g.MergeCells(c, r, 1, 2 + rng(2));
        else
            g.MergeCells(c, r, 2, 1 + rng(2));
    }
    for (int i = rng(4); i > 0; --i) g.SetRowModified(rng(g.RowCount()), true);
    for (int i = rng(3); i > 0; --i) g.SetRowEnabled(1 + rng(g.RowCount() - 1), false);
    if (s.disjunct) {
        for (int i = rng(g.RowCount()); i > 0; --i) {
            const int d = 1 + rng(g.RowCount() - 1);
            // Persistent flags are stored by real row. With real row 2 hidden, displayed row 4 is
            // real row 5, and passing 4 would flag another row than the one drawn.
            g.SetRowSelect(s.persistent ? g.RealRowIndex(d) : d, true);
        }
    } else {
        const int top = 1 + rng(g.RowCount() - 1);
        // The bottom is cut off at the last displayed row: a top at the second last row plus 3
        // would otherwise point beyond the grid.
        g.SetSelection(TGridRect{1, top, 1, std::min(top + rng(4), g.RowCount() - 1)});
    }
    for (int i = rng(3); i > 0; --i)
        g.SetCellControls(rng(s.cols), 1 + rng(g.RowCount() - 1), new QLabel(QStringLiteral("L"), &parent));
    g.SetRow(1 + rng(g.RowCount() - 1));
    s.hook = rng(3) == 0;
    if (s.hook)
        g.OnGetDisplText = [](TObject*, int, int ARow, QString& Value) {
            // The added mark depends on the row number: a text has it on row 3 and loses it when
            // the row moves up to 2. This brings out differences between reading texts before and
            // after rows have moved.
            if (ARow % 3 == 0) Value += QLatin1Char('#');
        };
    s.keyCol = rng(g.ColCount());
    s.flag = rng(2) == 0;
    // Data check boxes where the key column holds a check text; the other cells have none.
    if (s.removal == Removal::Checked)
        for (int d = 0; d < g.RowCount(); ++d) {
            // Upper-case Y and N alone get a box. Rows with "y" or other texts stay without one,
            // so the removal also meets rows that have no check at all.
            const QString t = g.GridCells(s.keyCol, d);
            if (t == "Y" || t == "N") g.AddCheckBox(s.keyCol, d, t == "Y", true);
        }
}

// Takes a displayed row. Without disjunct selection a row counts when it lies in the selection
// rectangle, both ends included; otherwise its flag decides, looked up by real row if flags are
// persistent.
bool flagged(TZurIrovodUdav& g, int d)
{
    if (!g.MouseActions().DisjunctRowSelect()) {
        const TGridRect sel = g.Selection();
        return d >= sel.Top && d <= sel.Bottom;
    }
    return g.GetRowSelect(g.MouseActions().RowSelectPersistent() ? g.RealRowIndex(d) : d);
}

// The row-by-row description, through the grid's single-row removals.
void oneByOne(TZurIrovodUdav& g, const Plan& s)
{
    const int first = g.FixedRows();
    switch (s.removal) {
    case Removal::Selected:
    case Removal::UnSelected: {
        const bool selected = s.removal == Removal::Selected;
        // The rows are collected before the first deletion, since deleting moves flags or the
        // selection and later answers would differ. The list runs from the bottom up: with 5 and 2
        // chosen, deleting 5 leaves 2 still pointing at its row.
        std::vector<int> rows;
        for (int d = g.RowCount() - g.FixedFooters() - 1; d >= first; --d)
            if (flagged(g, d) == selected) rows.push_back(d);
        for (int d : rows) g.DeleteRows(d, 1);
        if (selected && s.disjunct) g.ClearRowSelect();
        if (!selected) {
            // After removing the unselected rows, persistent mode selects all that is left from
            // the first data row to the end, footers included. In the other modes the flags are
            // cleared.
            if (s.persistent)
                g.SelectRows(g.FixedRows(), g.RowCount() - g.FixedRows());
            else
                g.ClearRowSelect();
        }
        break;
    }
    case Removal::Duplicates: {
        // The plan holds a displayed column, while Cells is read with the real one here, so a
        // hidden column further left has to be counted in.
        const int col = g.RealColIndex(s.keyCol);
        std::vector<QString> seen;  // a plain list: the reference, not the fast way
        int d = first;
        // The end is worked out again on each pass, because every deletion shortens the grid.
        // Footer rows are not compared.
        while (d < g.RowCount() - g.FixedFooters()) {
            const QString text = s.flag ? g.Cells(col, d) : g.Cells(col, d).toUpper();
            if (std::find(seen.begin(), seen.end(), text) != seen.end()) {
                // The index stays put after a deletion, since the next row has moved into its
                // place. With "a" in rows 1 to 3, row 2 is deleted twice and one "a" remains;
                // stepping on would miss the second.
                g.DeleteRows(d, 1);
            } else {
                seen.push_back(text);
                ++d;
            }
        }
        break;
    }
    case Removal::Checked:
        // Going upwards, a removal shifts only rows already looked at. The check state is asked by
        // real row and the removal takes the displayed one, so hidden rows are never tested.
        for (int d = g.RowCount() - g.FixedFooters() - 1; d >= first; --d)
            if (g.IsChecked(s.keyCol, g.RealRowIndex(d)) == s.flag) g.RemoveRows(d, 1);
        break;
    }
}

// Runs the single call under test for the plan. The displayed key column is passed to
// RemoveDuplicates unchanged, whereas the row-by-row version converts it itself.
void atOnce(TZurIrovodUdav& g, const Plan& s)
{
    switch (s.removal) {
    case Removal::Selected: g.RemoveSelectedRows(); break;
    case Removal::UnSelected: g.RemoveUnSelectedRows(); break;
    case Removal::Duplicates: g.RemoveDuplicates(s.keyCol, s.flag); break;
    case Removal::Checked: g.RemoveCheckedRows(s.keyCol, s.flag); break;
    }
}

const char* nameOf(Removal r)
{
    switch (r) {
    case Removal::Selected: return "RemoveSelectedRows";
    case Removal::UnSelected: return "RemoveUnSelectedRows";
    case Removal::Duplicates: return "RemoveDuplicates";
    case Removal::Checked: return "RemoveCheckedRows";
    }
    return "";
}

}  // namespace

// --- One pass against one row at a time ----------------------------------------------------------------------

TEST(AdvGridRowRemovalAtOnce, LeavesWhatRemovingTheRowsOneByOneLeaves)
{
    for (std::uint32_t seed = 1; seed <= 160; ++seed)
        for (Removal removal : {Removal::Selected, Removal::UnSelected, Removal::Duplicates, Removal::Checked}) {
            Plan s{seed, removal};
            SCOPED_TRACE(testing::Message() << nameOf(removal) << " seed " << seed);
            // The windows own the grids created below, so both grids are deleted at the end of
            // each round.
            QWidget pa;
            QWidget pb;
            auto* a = new TZurIrovodUdav(&pa);
            auto* b = new TZurIrovodUdav(&pb);
            build(*a, pa, s);
            // Building the second grid draws from the same seed again and writes the same values
            // into the copy, so both plans agree.
            Plan sb = s;
            build(*b, pb, sb);
            ASSERT_EQ(picture(*a), picture(*b)) << "the same seed builds the same grid";
            // Recording starts once both grids stand, so the lists hold the events of the removal
            // and none of the building. They are compared in order, because handlers may depend on
            // the sequence.
            std::vector<TGridRect>* la = recordChanges(*a);
            std::vector<TGridRect>* lb = recordChanges(*b);
            atOnce(*a, s);
            oneByOne(*b, s);
            ASSERT_EQ(picture(*a), picture(*b));
            ASSERT_EQ(*la, *lb) << "the same change events in the same order";
        }
}

// --- Who hears the change reports --------------------------------------------------------------------------------

namespace {

// A descendant that answers the change step itself, with no handler set.
class ChangeLoggingGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    // Logs the rectangle and passes it on, so the inherited step still runs. Deciding by an
    // installed handler alone whether to report would leave this log empty.
    void DoCellsChanged(const TGridRect& R) override
    {
        log.push_back(R);
        TZurIrovodUdav::DoCellsChanged(R);
    }
    std::vector<TGridRect> log;
};

}  // namespace

TEST(AdvGridRowRemovalReports, ADescendantsOwnChangeStepHearsEveryRowAsAHandlerDoes)
{
    for (std::uint32_t seed = 1; seed <= 40; ++seed)
        for (Removal removal : {Removal::Selected, Removal::UnSelected, Removal::Duplicates, Removal::Checked}) {
            Plan s{seed, removal};
            SCOPED_TRACE(testing::Message() << nameOf(removal) << " seed " << seed);
            QWidget pa;
            QWidget pb;
            // Only the second grid gets a handler; the first hears through its override. Both use
            // the removal in one pass, so any difference comes from who is listening.
            auto* a = new ChangeLoggingGrid(&pa);
            auto* b = new TZurIrovodUdav(&pb);
            build(*a, pa, s);
            Plan sb = s;
            build(*b, pb, sb);
            std::vector<TGridRect>* heard = recordChanges(*b);
            const int before = a->RowCount();
            atOnce(*a, s);
            atOnce(*b, s);
            ASSERT_EQ(picture(*a), picture(*b));
            // The log is not cleared after building, so this also requires that building the grid
            // reported no cell changes.
            EXPECT_EQ(a->log.size(), static_cast<std::size_t>(before - a->RowCount())) << "one report per row";
            EXPECT_EQ(a->log, *heard);
        }
}

TEST(AdvGridRowRemovalReports, AFooterThatCalculatesIsRecalculatedForEveryRemovedRow)
{
    // No handler: the footer's own calculation is what listens. Each removed row recalculates it once, as
    // removing the rows one at a time would, and it ends up counting the rows left.
    for (Removal removal : {Removal::Selected, Removal::UnSelected, Removal::Duplicates, Removal::Checked}) {
        SCOPED_TRACE(nameOf(removal));
        TZurIrovodUdav g;
        g.SetRowCount(10);
        g.MouseActions().SetDisjunctRowSelect(true);
        // Rows 3 and 6 hold Y and the other six data rows N. Selected and checked removal
        // therefore take two rows each; unselected takes six, and so do duplicates, which keep the
        // first N and the first Y.
        for (int r = 1; r < 9; ++r) g.SetCells(1, r, r % 3 == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
        for (int r = 1; r < 9; ++r)
            if (r % 3 == 0) g.SetRowSelect(r, true);
        if (removal == Removal::Checked)
            for (int r = 1; r < 9; ++r) g.AddCheckBox(1, r, r % 3 == 0, true);
        g.SetFixedFooters(1);
        g.FloatingFooter().SetVisible(true);
        g.FloatingFooter().SetFooterStyle(fsFixedLastRow);
        // The calculations belong to row 9, which has to be the visible footer row by now. One
        // column counts by itself and the other asks the handler.
        g.GetCellProperties(2, 9)->SetCalcType(acCOUNT);
        g.GetCellProperties(3, 9)->SetCalcType(acCUSTOM);
        int calculations = 0;
        // The handler returns its own running number, so the footer text at the end tells which
        // calculation came last. It is installed after the setup, whose calculations are not
        // counted.
        g.OnCalcFooter = [&](TObject*, int, int, QString& v) { v = QString::number(++calculations); };
        const int before = g.RowCount();
        switch (removal) {
        case Removal::Selected: g.RemoveSelectedRows(); break;
        case Removal::UnSelected: g.RemoveUnSelectedRows(); break;
        case Removal::Duplicates: g.RemoveDuplicates(1, true); break;
        case Removal::Checked: g.RemoveCheckedRows(1, true); break;
        }
        const int removed = before - g.RowCount();
        // With a single removed row, one calculation for the whole pass and one per row could not
        // be told apart.
        ASSERT_GT(removed, 1);
        EXPECT_EQ(calculations, removed);
        EXPECT_EQ(g.Cells(3, g.RowCount() - 1), QString::number(removed));
        // The fixed row and the footer are taken off the count: two of ten rows removed leave
        // eight, and the footer must show 6.
        EXPECT_EQ(g.Cells(2, g.RowCount() - 1), QString::number(g.RowCount() - 2)) << "data rows left";
    }
}

// --- The rules of each removal ----------------------------------------------------------------------------------

TEST(AdvGridRemoveDuplicates, CaseDecidesWhatCountsAsTheSameText)
{
    struct Case {
        bool doCase;
        std::vector<QString> texts;
        std::vector<QString> left;
    };
    // The first of equal texts stays and keeps its spelling. In the last case the upper-case form
    // of "straße" is "STRASSE", so all three are the same when case is ignored, though their
    // lengths differ.
    const std::vector<Case> cases{
        {false, {"abc", "ABC", "x", "Abc", "x"}, {"abc", "x"}},
        {true, {"abc", "ABC", "x", "Abc", "x"}, {"abc", "ABC", "x", "Abc"}},
        {true, {"", "", "a", ""}, {"", "a"}},
        {false, {"straße", "STRASSE", "Straße"}, {"straße"}},
    };
    for (const Case& k : cases) {
        TZurIrovodUdav g;
        g.SetRowCount(static_cast<int>(k.texts.size()) + 1);
        g.SetCells(1, 0, QStringLiteral("header"));
        for (std::size_t i = 0; i < k.texts.size(); ++i) g.SetCells(1, static_cast<int>(i) + 1, k.texts[i]);
        g.RemoveDuplicates(1, k.doCase);
        std::vector<QString> left;
        for (int r = 1; r < g.RowCount(); ++r) left.push_back(g.Cells(1, r));
        EXPECT_EQ(left, k.left) << "DoCase " << k.doCase;
        EXPECT_EQ(g.Cells(1, 0), "header") << "the fixed row is not compared";
    }
}

TEST(AdvGridRemoveDuplicates, TheColumnIsADisplayedOneAndOutsideColumnsRaise)
{
    TZurIrovodUdav g;
    g.SetColCount(4);
    g.SetRowCount(4);
    for (int r = 1; r < 4; ++r) {
        g.SetCells(1, r, QStringLiteral("same"));
        g.SetCells(2, r, QString::number(r));
    }
    g.HideColumn(1);
    g.RemoveDuplicates(1, true);  // displayed column 1 is real column 2: all different
    EXPECT_EQ(g.RowCount(), 4);
    // Column 1 is hidden, so three of the four columns are displayed, numbered 0 to 2. Column 3 is
    // therefore refused although a real column 3 exists.
    EXPECT_EQ(errorOf([&] { g.RemoveDuplicates(3, true); }), "Invalid column accessed");
    EXPECT_EQ(errorOf([&] { g.RemoveDuplicates(-1, true); }), "Invalid column accessed");
}

TEST(AdvGridRemoveSelectedRows, PersistentFlagsAreReadByRealRowPastHiddenRows)
{
    for (bool unselected : {false, true}) {
        SCOPED_TRACE(unselected ? "RemoveUnSelectedRows" : "RemoveSelectedRows");
        TZurIrovodUdav g;
        g.SetRowCount(8);
        for (int r = 0; r < 8; ++r) g.SetCells(0, r, QString::number(r));
        g.MouseActions().SetDisjunctRowSelect(true);
        g.MouseActions().SetRowSelectPersistent(true);
        g.SetRowSelect(4, true);  // real rows
        g.SetRowSelect(6, true);
        g.HideRow(2);
        unselected ? g.RemoveUnSelectedRows() : g.RemoveSelectedRows();
        QStringList left;
        for (int r = 0; r < g.TotalRowCount(); ++r) left << g.AllGridCells(0, r);
        // Hidden row 2 stays in both results, even when the unselected rows go and it has no flag.
        // Reading the flags by displayed number would hit real rows 5 and 7 instead of 4 and 6.
        EXPECT_EQ(left.join(' '), unselected ? "0 2 4 6" : "0 1 2 3 5 7");
        if (unselected) {
            // The real rows left are 0, 2, 4 and 6, so the former rows 4 and 6 now have the real
            // indexes 2 and 3.
            EXPECT_TRUE(g.GetRowSelect(2) && g.GetRowSelect(3)) << "the rows left are selected";
        } else {
            EXPECT_TRUE(g.SelectedRows().empty());
        }
    }
}

TEST(AdvGridRemoveSelectedRows, WithoutDisjunctSelectionTheSelectedRowsGo)
{
    TZurIrovodUdav g;
    g.SetRowCount(8);
    for (int r = 0; r < 8; ++r) g.SetCells(0, r, QString::number(r));
    // The rectangle covers columns 1 and 2 of rows 3 to 5, and the three rows go as a whole.
    g.SetSelection(TGridRect{1, 3, 2, 5});
    g.RemoveSelectedRows();
    QStringList left;
    for (int r = 0; r < g.RowCount(); ++r) left << g.Cells(0, r);
    EXPECT_EQ(left.join(' '), "0 1 2 6 7");
}

TEST(AdvGridRemoveSelectedRows, AnOuterUpdateKeepsRunning)
{
    QWidget parent;
    auto* g = new TZurIrovodUdav(&parent);
    g->SetRowCount(6);
    g->MouseActions().SetDisjunctRowSelect(true);
    g->SetRowSelect(2, true);
    g->BeginUpdate();
    g->RemoveSelectedRows();
    EXPECT_EQ(g->RowCount(), 5);
    // The count is back at the caller's single BeginUpdate, so whatever the removal opened it has
    // also closed, and no more than that.
    EXPECT_EQ(g->UpdateCount(), 1);
    EXPECT_FALSE(g->updatesEnabled()) << "repainting stays off until the outer EndUpdate";
    g->EndUpdate();
    EXPECT_TRUE(g->updatesEnabled());
}

TEST(AdvGridRemoveCheckedRows, DataRowsByTheirCheckTextFootersStayAndHiddenRowsCount)
{
    TZurIrovodUdav g;
    g.SetRowCount(8);
    // Rows 0, 5 and 7 have no check box: they count as not checked.
    const QStringList checks{"", "Y", "N", "Y", "Y", "", "N", ""};
    for (int r = 0; r < 8; ++r) {
        g.SetCells(0, r, QString::number(r));
        if (!checks[r].isEmpty()) g.AddCheckBox(2, r, checks[r] == "Y", true);
    }
    g.SetFixedFooters(1);
    g.HideRow(3);
    g.RemoveCheckedRows(2, true);
    QStringList left;
    for (int r = 0; r < g.TotalRowCount(); ++r) left << g.AllGridCells(0, r);
    EXPECT_EQ(left.join(' '), "0 2 3 5 6 7") << "the hidden row 3 stays; rows 1 and 4 go";
    // From here on the text N means checked. Row 2 is thereby kept by the next call, and row 5,
    // without a box, counts as unchecked and goes. Hidden row 3 is left alone again.
    g.SetCheckTrue(QStringLiteral("N"));
    g.RemoveCheckedRows(2, false);
    left.clear();
    for (int r = 0; r < g.TotalRowCount(); ++r) left << g.AllGridCells(0, r);
    EXPECT_EQ(left.join(' '), "0 2 3 6 7") << "row 5 has no check (not 'N'): it goes; footer row 7 stays";
    EXPECT_EQ(errorOf([&] { g.RemoveCheckedRows(9, true); }), "Invalid column accessed");
}

TEST(AdvGridRemoveCheckedRows, TheCheckTextComesThroughTheHook)
{
    TZurIrovodUdav g;
    g.SetRowCount(5);
    g.OnGetCheckTrue = [](TObject*, int, int, QString& Value) { Value = QStringLiteral("on"); };
    for (int r = 1; r < 5; ++r) {
        g.AddCheckBox(1, r, false, true);
        // The text is written after the box is added and decides the state: rows 1 and 3 read
        // "on", which the hook names as the checked text, and are removed. The fixed row and the
        // two "off" rows remain.
        g.SetCells(1, r, r % 2 ? QStringLiteral("on") : QStringLiteral("off"));
    }
    g.RemoveCheckedRows(1, true);
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cells(1, 1), "off");
    EXPECT_EQ(g.Cells(1, 2), "off");
}

TEST(AdvGridHideSelectedRows, ExactlyTheSelectedOrUnselectedRowsAreHidden)
{
    for (bool unselected : {false, true}) {
        SCOPED_TRACE(unselected ? "HideUnSelectedRows" : "HideSelectedRows");
        TZurIrovodUdav g;
        g.SetRowCount(7);
        g.MouseActions().SetDisjunctRowSelect(true);
        g.SetRowSelect(2, true);
        g.SetRowSelect(5, true);
        unselected ? g.HideUnSelectedRows() : g.HideSelectedRows();
        std::vector<int> hidden;
        // Real rows are scanned, since a hidden row has no displayed number. The fixed row 0 is
        // missing from the expected list even when the unselected rows are hidden.
        for (int r = 0; r < g.TotalRowCount(); ++r)
            if (g.IsHiddenRow(r)) hidden.push_back(r);
        EXPECT_EQ(hidden, unselected ? (std::vector<int>{1, 3, 4, 6}) : (std::vector<int>{2, 5}));
        EXPECT_EQ(g.TotalRowCount(), 7) << "hidden, not removed";
    }
}
