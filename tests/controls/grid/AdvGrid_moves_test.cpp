// Moving displayed rows and columns of the grid control: everything that belongs to a row or column goes
// with it (cells, properties, sizes, hidden neighbours, selection and row flags, cell controls), the block
// move and its target rule, the column order and the cells read through it.
#include "controls/grid/AdvGrid.h"

#include "GridTestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

namespace {

QString at(int c, int r)
{
    return QStringLiteral("%1,%2").arg(c).arg(r);
}

// Where the element at index i of a list of n ends up, as a list of original indexes, after moving the
// element at From to To.
std::vector<int> movedOrder(int n, int From, int To)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    const int x = v[static_cast<std::size_t>(From)];
    v.erase(v.begin() + From);
    v.insert(v.begin() + To, x);
    return v;
}

// What a displayed row carries, read through the grid's public accessors.
struct RowState {
    QString text;
    int height;
    TColor colour;
    bool modified;
    bool selected;
    bool operator==(const RowState&) const = default;
};

std::ostream& operator<<(std::ostream& os, const RowState& s)
{
    return os << s.text.toStdString() << " h" << s.height << " c" << s.colour << " m" << s.modified << " s"
              << s.selected;
}

// A grid of 5 real columns and 10 real rows, every cell holding its real "column,row"; each data row has a
// height, colour and flags of its own, and real row 4 is hidden.
class MoveGrid : public testing::Test {
protected:
    void SetUp() override
    {
        parent.resize(600, 600);
        g = new TZurIrovodUdav(&parent);
        g->SetBounds(0, 0, 500, 500);
        g->SetColCount(5);
        g->SetRowCount(10);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 5; ++c) g->SetAllCells(c, r, at(c, r));
        g->MouseActions().SetDisjunctRowSelect(true);
        for (int r = 1; r < 10; ++r) {
            g->SetRowHeights(r, 20 + r);
            g->SetColors(2, r, 0x010000 * r);
        }
        g->SetRowModified(2, true);
        g->SetRowEnabled(6, false);
        g->SetRowSelect(3, true);
        g->SetRowSelect(7, true);
        g->HideRow(4);
    }
    RowState row(int d)
    {
        return RowState{g->Cells(1, d), g->RowHeights(d), g->Colors(2, d), g->RowModified(d), g->RowSelect(d)};
    }
    std::vector<RowState> rows()
    {
        std::vector<RowState> out;
        for (int d = 0; d < g->RowCount(); ++d) out.push_back(row(d));
        return out;
    }
    QWidget parent;
    TZurIrovodUdav* g = nullptr;  // owned by parent
};

// --- Rows -------------------------------------------------------------------------------------------------

TEST_F(MoveGrid, AMovedRowTakesItsCellsPropertiesHeightAndFlagsAlong)
{
    struct Case {
        int from, to;
    };
    for (Case k : {Case{2, 6}, Case{7, 1}, Case{1, 8}, Case{8, 3}, Case{5, 6}}) {
        SCOPED_TRACE(testing::Message() << "move " << k.from << " -> " << k.to);
        delete g;
        SetUp();
        const std::vector<RowState> before = rows();
        const std::vector<bool> enabled = [&] {
            std::vector<bool> e;
            for (int d = 0; d < g->RowCount(); ++d) e.push_back(g->RowEnabled(d));
            return e;
        }();
        g->MoveRow(k.from, k.to);
        const std::vector<int> order = movedOrder(g->RowCount(), k.from, k.to);
        for (int d = 0; d < g->RowCount(); ++d) {
            const auto o = static_cast<std::size_t>(order[static_cast<std::size_t>(d)]);
            EXPECT_EQ(row(d), before[o]) << "displayed row " << d;
            EXPECT_EQ(g->RowEnabled(d), enabled[o]) << "displayed row " << d;
        }
        // The selected-row list follows the rows it names.
        std::vector<int> expectedSelected;
        for (int d = 0; d < g->RowCount(); ++d)
            if (before[static_cast<std::size_t>(order[static_cast<std::size_t>(d)])].selected)
                expectedSelected.push_back(d);
        std::vector<int> selected = g->SelectedRows();
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, expectedSelected);
        EXPECT_EQ(g->ModifiedRowCount(), 1);
        // The hidden row stays hidden with its cells; it only shifts when the move passes over it.
        EXPECT_EQ(g->NumHiddenRows(), 1);
        int hidden = -1;
        for (int r = 0; r < g->TotalRowCount(); ++r)
            if (g->IsHiddenRow(r)) hidden = r;
        ASSERT_GE(hidden, 0);
        EXPECT_EQ(g->AllCells(1, hidden), "1,4");
    }
}

TEST_F(MoveGrid, AMovedRowTakesItsCellControlAndTheRowsBetweenShiftTheirs)
{
    parent.show();  // controls are placed once the grid's window is made
    auto* moved = new QLabel(&parent);
    auto* between = new QLabel(&parent);
    auto* outside = new QLabel(&parent);
    g->SetCellControls(2, 2, moved);
    g->SetCellControls(3, 5, between);
    g->SetCellControls(1, 8, outside);

    g->MoveRow(2, 6);
    EXPECT_EQ(g->CellControls(2, 6), moved);
    EXPECT_EQ(g->CellControls(3, 4), between);
    EXPECT_EQ(g->CellControls(1, 8), outside);
    // The control list names each control by column and real row, as the cells do.
    struct Entry {
        int col, displayedRow;
        QWidget* w;
    };
    for (const Entry& e : {Entry{2, 6, moved}, Entry{3, 4, between}, Entry{1, 8, outside}}) {
        const int i = g->ControlList().ControlIndex(e.col, g->RealRowIndex(e.displayedRow));
        ASSERT_GE(i, 0) << e.col << "," << e.displayedRow;
        EXPECT_EQ(g->ControlList().Control(i), e.w);
        // Each control sits over its cell again.
        const TRect R = g->TStringGrid::CellRect(e.col, e.displayedRow);
        ASSERT_FALSE(R.IsEmpty());
        EXPECT_EQ(e.w->geometry(), QRect(R.Left - 1, R.Top - 1, R.Right - R.Left + 1, R.Bottom - R.Top + 1))
            << e.col << "," << e.displayedRow;
        EXPECT_FALSE(e.w->isHidden());
    }
    EXPECT_EQ(g->ControlList().Count(), 3);
}

TEST_F(MoveGrid, RowMovesFireOnRowMovedAndRepeatOnASynchronisedGridOnce)
{
    TZurIrovodUdav other(&parent);
    other.SetRowCount(10);
    for (int r = 0; r < 10; ++r) other.SetCells(1, r, at(1, r));
    g->SyncGrid().SetGrid(&other);
    g->SyncGrid().SetMoveRow(true);
    other.SyncGrid().SetGrid(g);
    other.SyncGrid().SetMoveRow(true);
    std::vector<std::pair<int, int>> fired, otherFired;
    g->OnRowMoved = [&](TObject*, int f, int t) { fired.emplace_back(f, t); };
    other.OnRowMoved = [&](TObject*, int f, int t) { otherFired.emplace_back(f, t); };

    g->MoveRow(1, 3);
    EXPECT_EQ(fired, (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(otherFired, (std::vector<std::pair<int, int>>{{1, 3}})) << "repeated once, not handed back";
    EXPECT_EQ(other.Cells(1, 3), "1,1");
    EXPECT_EQ(g->Cells(1, 3), "1,1");

    g->SyncGrid().SetMoveRow(false);
    g->MoveRow(3, 1);
    EXPECT_EQ(other.Cells(1, 3), "1,1") << "not repeated without SyncGrid.MoveRow";
}

TEST_F(MoveGrid, TheFloatingFooterRowIsNeverAMoveTarget)
{
    g->FloatingFooter().SetVisible(true);
    g->FloatingFooter().SetFooterStyle(fsFixedLastRow);
    bool fired = false;
    g->OnRowMoved = [&](TObject*, int, int) { fired = true; };
    const int last = g->RowCount() - 1;
    g->MoveRow(2, last);
    EXPECT_EQ(g->Cells(1, 2), "1,2");
    EXPECT_EQ(g->Cells(1, last), "1,9");
    EXPECT_FALSE(fired);
    g->MoveRow(last, 2);
    EXPECT_EQ(g->Cells(1, 2), "1,9") << "the footer row itself may still be moved away";
}

TEST_F(MoveGrid, WithoutEnhancedMovesRowHeightsAndColumnWidthsKeepTheirPlaces)
{
    g->SetEnhRowColMove(false);
    std::vector<int> heights;
    for (int d = 0; d < g->RowCount(); ++d) heights.push_back(g->RowHeights(d));
    g->SetColWidths(1, 41);
    g->SetColWidths(3, 43);
    g->MoveRow(1, 5);
    g->MoveColumn(1, 3);
    for (int d = 0; d < g->RowCount(); ++d) EXPECT_EQ(g->RowHeights(d), heights[static_cast<std::size_t>(d)]) << d;
    EXPECT_EQ(g->ColWidths(1), 41);
    EXPECT_EQ(g->ColWidths(3), 43);
    EXPECT_EQ(g->Cells(3, 5), "1,1") << "the cells moved all the same";

    g->SetEnhRowColMove(true);
    g->MoveColumn(3, 1);
    EXPECT_EQ(g->ColWidths(1), 43) << "with enhanced moves the width goes with its column";
}

TEST_F(MoveGrid, MovesOutsideTheGridRaiseAndChangeNothing)
{
    const std::vector<RowState> before = rows();
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* error;
    };
    const Case cases[] = {
        {"row from -1", [&] { g->MoveRow(-1, 2); }, "Invalid row accessed"},
        {"row to RowCount", [&] { g->MoveRow(2, g->RowCount()); }, "Invalid row accessed"},
        {"column to ColCount", [&] { g->MoveColumn(1, g->ColCount()); }, "Invalid column accessed"},
        {"column from -1", [&] { g->MoveColumn(-1, 1); }, "Invalid column accessed"},
        {"block past the end", [&] { g->MoveRows(7, 1, 3); }, "Invalid row accessed"},
        {"negative count", [&] { g->MoveRows(2, 5, -1); }, "Invalid row accessed"},
        {"block target past the end", [&] { g->MoveRows(1, 3, 7); }, "Invalid row accessed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(c.call), c.error) << c.what;
        EXPECT_EQ(rows(), before) << c.what;
    }
}

// --- Row blocks -------------------------------------------------------------------------------------------

TEST(AdvGridMoveRows, BlockMovesFollowTheTargetRule)
{
    // Rows hold their own number; the expected displayed order after MoveRows(from, to, count).
    struct Case {
        int from, to, count;
        std::vector<int> order;
    };
    const Case cases[] = {
        {2, 3, 3, {0, 1, 5, 2, 3, 4, 6, 7}},  // one down, as Ctrl+Down moves a selected block
        {3, 2, 3, {0, 1, 3, 4, 5, 2, 6, 7}},  // one up, as Ctrl+Up
        {1, 6, 2, {0, 3, 4, 5, 1, 2, 6, 7}},  // 1 + 2 < 6: the target is lowered by the count, to 4
        {1, 3, 2, {0, 3, 4, 1, 2, 5, 6, 7}},  // 1 + 2 = 3: not lowered, the block starts at 3
        {1, 4, 2, {0, 3, 1, 2, 4, 5, 6, 7}},  // 1 + 2 < 4: lowered to 2
        {5, 0, 3, {5, 6, 7, 0, 1, 2, 3, 4}},
        {0, 5, 3, {3, 4, 0, 1, 2, 5, 6, 7}},  // 0 + 3 < 5: lowered to 2
        {0, 7, 1, {1, 2, 3, 4, 5, 6, 0, 7}},  // 0 + 1 < 7: lowered to 6
        {4, 4, 2, {0, 1, 2, 3, 4, 5, 6, 7}},  // onto itself: nothing
        {4, 1, 0, {0, 1, 2, 3, 4, 5, 6, 7}},  // no rows: nothing
    };
    for (const Case& k : cases) {
        TZurIrovodUdav g;
        g.SetRowCount(8);
        for (int r = 0; r < 8; ++r) {
            g.SetCells(1, r, QString::number(r));
            g.SetRowHeights(r, 10 + r);
        }
        g.MoveRows(k.from, k.to, k.count);
        // The heights stay behind: rows above the block's new place keep theirs, the block's rows get the
        // default height and the rows below take the heights of the rows count above them.
        const bool moved = k.from != k.to && k.count != 0;
        const int to = k.from + k.count < k.to ? k.to - k.count : k.to;
        for (int d = 0; d < 8; ++d) {
            const int o = k.order[static_cast<std::size_t>(d)];
            const int height = !moved || d < to ? 10 + d : d < to + k.count ? g.DefaultRowHeight() : 10 + d - k.count;
            EXPECT_EQ(g.Cells(1, d), QString::number(o)) << k.from << "->" << k.to << " x" << k.count << " row " << d;
            EXPECT_EQ(g.RowHeights(d), height) << k.from << "->" << k.to << " x" << k.count << " row " << d;
        }
    }
}

TEST_F(MoveGrid, ABlockKeepsPropertiesFlagsControlsAndFiresNoRowMoved)
{
    auto* w = new QLabel(&parent);
    g->SetCellControls(3, 3, w);
    bool fired = false;
    g->OnRowMoved = [&](TObject*, int, int) { fired = true; };
    const std::vector<RowState> before = rows();
    g->MoveRows(2, 7, 2);  // 2 + 2 < 7: the block lands on rows 5 and 6
    const std::vector<int> order{0, 1, 4, 5, 6, 2, 3, 7, 8};
    for (int d = 0; d < g->RowCount(); ++d) {
        RowState expected = before[static_cast<std::size_t>(order[static_cast<std::size_t>(d)])];
        // The heights stay behind the block (see BlockMovesFollowTheTargetRule).
        expected.height = d < 5 ? before[static_cast<std::size_t>(d)].height
                          : d < 7 ? g->DefaultRowHeight()
                                  : before[static_cast<std::size_t>(d - 2)].height;
        EXPECT_EQ(row(d), expected) << d;
    }
    EXPECT_EQ(g->CellControls(3, 6), w);
    EXPECT_GE(g->ControlList().ControlIndex(3, g->RealRowIndex(6)), 0);
    EXPECT_FALSE(fired);
}

// --- Columns ----------------------------------------------------------------------------------------------

TEST_F(MoveGrid, AMovedColumnTakesItsCellsWidthPropertiesAndBookkeepingAlong)
{
    g->SetColWidths(1, 51);
    g->SetColors(1, 2, clRed);
    g->SetColumnOrder();
    g->HideColumn(2);  // displayed: real 0 1 3 4
    g->SortSettings().SetColumn(1);
    g->SortSettings().SetIndexShow(true);
    g->SortIndexes().AddIndex(3, true);
    g->SortIndexes().AddIndex(1, false);
    g->MouseActions().SetDisjunctColSelect(true);
    g->SetColSelect(1, true);
    g->SetCol(1);
    auto* w = new QLabel(&parent);
    g->SetCellControls(1, 3, w);

    g->MoveColumn(1, 3);  // real 1 goes behind real 4; hidden real 2 and real 3, 4 shift left
    EXPECT_EQ(g->Cells(g->RealColIndex(3), 3), "1,3");
    EXPECT_EQ(g->Cells(g->RealColIndex(1), 3), "3,3");
    EXPECT_EQ(g->ColWidths(3), 51);
    EXPECT_EQ(g->Colors(g->RealColIndex(3), 2), clRed);
    EXPECT_TRUE(g->IsHiddenColumn(1)) << "the hidden column shifted with the columns between";
    EXPECT_EQ(g->AllCells(1, 5), "2,5");
    EXPECT_EQ(g->ColumnOrder().StrValue(), "0,2,3,4,1") << "the order entry moves from real 1 to real 4";
    EXPECT_EQ(g->SortSettings().Column(), 4);
    EXPECT_EQ(g->SortIndexes().SaveToString(), "u2;d4");
    EXPECT_TRUE(g->ColSelect(3));
    EXPECT_FALSE(g->ColSelect(1));
    EXPECT_EQ(g->Col(), 3) << "the current column follows";
    EXPECT_EQ(g->CellControls(4, 3), w);
    EXPECT_GE(g->ControlList().ControlIndex(4, g->RealRowIndex(3)), 0);
}

TEST(AdvGridColumnOrder, OriginalCellsReadAndWriteThroughTheRecordedOrder)
{
    TZurIrovodUdav g;
    g.SetColCount(5);
    for (int c = 0; c < 5; ++c) g.SetCells(c, 1, QStringLiteral("col%1").arg(c));
    EXPECT_EQ(g.ColumnPosition(3), 3) << "no order recorded: a column is where it is";
    EXPECT_EQ(g.OriginalCells(3, 1), "col3");

    g.MoveColumn(1, 4);
    g.MoveColumn(4, 0);  // col1 col0 col2 col3 col4
    g.MoveColumn(3, 2);  // col1 col0 col3 col2 col4
    struct Case {
        int original, position;
    };
    for (Case k : {Case{0, 1}, Case{1, 0}, Case{2, 3}, Case{3, 2}, Case{4, 4}, Case{9, 9}}) {
        EXPECT_EQ(g.ColumnPosition(k.original), k.position) << "column " << k.original;
        if (k.original < 5) EXPECT_EQ(g.OriginalCells(k.original, 1), QStringLiteral("col%1").arg(k.original));
    }
    g.SetOriginalCells(2, 1, "two");
    EXPECT_EQ(g.Cells(3, 1), "two");

    // Grouping takes a column out of the grid: the ones from it on sit one further left; position -1
    // falls back to the column number itself.
    g.SetGroupColumn(1);
    EXPECT_EQ(g.ColumnPosition(2), 2);
    EXPECT_EQ(g.ColumnPosition(0), 1);
    EXPECT_EQ(g.ColumnPosition(1), -1);
    EXPECT_EQ(g.OriginalCells(1, 1), g.Cells(1, 1));
}

}  // namespace

// --- The moved steps themselves ------------------------------------------------------------------------------

namespace {

TEST_F(MoveGrid, AColumnMoveTakesTheCellsOfHiddenRowsAlong)
{
    // Real row 4 is hidden: its cells move with the column as the shown rows' do.
    g->HandleColumnMove(1, 3);
    EXPECT_EQ(g->StorageCells(3, 4), "1,4");
    EXPECT_EQ(g->StorageCells(1, 4), "2,4");
    g->UnHideRow(4);
    EXPECT_EQ(g->Cells(3, 4), "1,4");
}

TEST_F(MoveGrid, EnhancedMovesSetColMoveFlgAndPlainOnesDoNot)
{
    struct Case {
        bool enhanced;
        std::function<void()> move;
        const char* what;
    };
    const Case cases[] = {
        {true, [&] { g->MoveColumn(1, 2); }, "column, enhanced"},
        {true, [&] { g->MoveRow(1, 2); }, "row, enhanced"},
        {false, [&] { g->MoveColumn(1, 2); }, "column, plain"},
        {false, [&] { g->HandleRowMove(1, 2); }, "row, plain"},
    };
    for (const Case& c : cases) {
        g->SetEnhRowColMove(c.enhanced);
        g->SetColMoveFlg(false);
        c.move();
        EXPECT_EQ(g->ColMoveFlg(), c.enhanced) << c.what;
    }
}

TEST_F(MoveGrid, SortColumnAndIndexFollowEveryColumnMoveAndKeepTheirDirections)
{
    struct Case {
        int from, to;
        int column;
        const char* index;
    };
    // Columns 0..4, none hidden: sort column 2, index d1;u3.
    const Case cases[] = {
        {2, 4, 4, "d1;u2"},  // the sort column itself goes; 3 shifts to 2
        {4, 1, 3, "d2;u4"},  // 1..3 shift right, including the one at the destination
        {0, 1, 2, "d0;u3"},
        {3, 4, 2, "d1;u4"},
    };
    for (const Case& c : cases) {
        g->SortSettings().SetColumn(2);
        g->SortSettings().SetIndexShow(true);
        g->SortIndexes().Clear();
        g->SortIndexes().AddIndex(1, false);
        g->SortIndexes().AddIndex(3, true);
        g->MoveColumn(c.from, c.to);
        EXPECT_EQ(g->SortSettings().Column(), c.column) << c.from << "->" << c.to;
        EXPECT_EQ(g->SortIndexes().SaveToString(), QString::fromLatin1(c.index)) << c.from << "->" << c.to;
        g->MoveColumn(c.to, c.from);
    }
}

TEST_F(MoveGrid, ColumnMovesRepeatOnASynchronisedGridOnceEachWay)
{
    TZurIrovodUdav other(&parent);
    other.SetColCount(5);
    for (int c = 0; c < 5; ++c) other.SetCells(c, 1, at(c, 1));
    g->SyncGrid().SetGrid(&other);
    g->SyncGrid().SetMoveColumn(true);
    other.SyncGrid().SetGrid(g);
    other.SyncGrid().SetMoveColumn(true);
    g->MoveColumn(0, 2);
    EXPECT_EQ(other.Cells(2, 1), "0,1");
    EXPECT_EQ(other.Cells(0, 1), "1,1") << "moved once, not handed back";
    other.MoveColumn(2, 0);
    EXPECT_EQ(g->Cells(0, 1), "0,1") << "the other way too";
    EXPECT_EQ(other.Cells(0, 1), "0,1");
}

}  // namespace
