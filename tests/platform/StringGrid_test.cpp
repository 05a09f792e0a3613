// The string grid's cell store: counts, texts, owned objects, cells beyond the counts and structural edits.
#include "platform/StringGrid.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// An object that records its own destruction.
class Probe : public TCellObject {
public:
    // With a null freed a probe dies unrecorded. Otherwise the vector must outlive the probe,
    // which is why the tests declare it before the grid that owns the probes.
    explicit Probe(int id, std::vector<int>* freed = nullptr) : id(id), freed(freed) {}
    // Ids are appended in the order of destruction, so comparing the vector checks both which
    // objects died and in what sequence.
    ~Probe() override
    {
        if (freed) freed->push_back(id);
    }
    int id;
    std::vector<int>* freed;
};

// Answers -1 for null and for an object that is not a probe, since the cast yields null for both;
// a probe's own id should therefore not be -1.
int probeId(TCellObject* o)
{
    auto* p = dynamic_cast<Probe*>(o);
    return p ? p->id : -1;
}

// A grid that records the steps the store calls.
class RecordingGrid : public TStringGrid {
public:
    std::vector<std::string> log;
    // Kept apart from the log so that reports of moved objects cannot land behind a "rowmoved" or
    // "colmoved" entry, which the move tests expect at log.back().
    std::vector<std::tuple<int, int, int>> moved;  // object id, column, row

protected:
    void SizeChanged(int OldColCount, int OldRowCount) override
    {
        // Columns come first: "size 5x8" stands for five columns and eight rows before the change.
        log.push_back("size " + std::to_string(OldColCount) + "x" + std::to_string(OldRowCount));
    }
    void RowMoved(int FromIndex, int ToIndex) override
    {
        log.push_back("rowmoved " + std::to_string(FromIndex) + ">" + std::to_string(ToIndex));
    }
    void ColumnMoved(int FromIndex, int ToIndex) override
    {
        log.push_back("colmoved " + std::to_string(FromIndex) + ">" + std::to_string(ToIndex));
    }
    void ObjectStored(TCellObject* Obj, int ACol, int ARow) override
    {
        log.push_back("stored " + std::to_string(probeId(Obj)) + "@" + std::to_string(ACol) + "," +
                      std::to_string(ARow));
    }
    // Reading the id needs a live object, so the store has to call this step before it frees the
    // object.
    void ObjectReleased(TCellObject* Obj) override { log.push_back("released " + std::to_string(probeId(Obj))); }
    void ObjectMoved(TCellObject* Obj, int ACol, int ARow) override { moved.emplace_back(probeId(Obj), ACol, ARow); }
};

// Fills column c, row r with "c,r" over the whole storage.
void fillCoords(TStringGrid& g)
{
    // The text names the cell's place at the time of the fill. After an edit it tells where a cell
    // came from: "0,3" found in row 5 has moved down by two.
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.StorageColCount(); ++c) g.SetCells(c, r, QString("%1,%2").arg(c).arg(r));
}

QStringList column(const TStringGrid& g, int c)
{
    // The list is as long as RowCount(), so comparing it with an expected list checks the count
    // along with the texts and their order.
    QStringList out;
    for (int r = 0; r < g.RowCount(); ++r) out << g.Cells(c, r);
    return out;
}

QStringList row(const TStringGrid& g, int r)
{
    // Runs over the storage columns, so extra columns beside the displayed ones appear in the list
    // too.
    QStringList out;
    for (int c = 0; c < g.StorageColCount(); ++c) out << g.Cells(c, r);
    return out;
}

template <class F>
std::string errorText(F&& f)
{
    // Only the grid's own error is turned into text. Another exception type passes through and
    // fails the test, and "no error" can match none of the expected messages.
    try {
        f();
    } catch (const EStringGridError& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

// --- Counts ------------------------------------------------------------------------------------------------

TEST(StringGridCounts, DefaultsAreTheLibraryGrid)
{
    TStringGrid g;
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.StorageColCount(), 5);
    EXPECT_EQ(g.Cells(4, 4), "");
    EXPECT_EQ(g.Objects(4, 4), nullptr);
}

TEST(StringGridCounts, BadCountsRaiseAndChangeNothing)
{
    TStringGrid g;
    EXPECT_EQ(errorText([&] { g.SetRowCount(-1); }), "Grid size out of range");
    EXPECT_EQ(errorText([&] { g.SetColCount(-1); }), "Grid size out of range");
    EXPECT_EQ(errorText([&] { g.SetRowCount(TStringGrid::MaxRowCount + 1); }), "Grid size out of range");
    EXPECT_EQ(errorText([&] { g.SetStorageExtraCols(-2); }), "Grid size out of range");
    // With five columns, five fixed ones are refused: at least one column has to stay outside the
    // fixed part.
    EXPECT_EQ(errorText([&] { g.SetFixedCols(5); }), "Fixed column count out of range");
    EXPECT_EQ(errorText([&] { g.SetFixedRows(-1); }), "Fixed row count out of range");
    // All the refused calls ran on this one grid, so a count changed by any of them before its
    // error would still show here.
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.FixedCols(), 1);
}

TEST(StringGridCounts, ShrinkingBelowTheFixedCountsLowersThem)
{
    TStringGrid g;
    g.SetFixedCols(3);
    g.SetFixedRows(4);
    // The fixed counts end one below the new count: two columns turn 3 fixed ones into 1, and one
    // row turns 4 into 0. With no columns at all the result is 0, not -1.
    g.SetColCount(2);
    g.SetRowCount(1);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.FixedRows(), 0);
    g.SetColCount(0);
    EXPECT_EQ(g.FixedCols(), 0);
}

TEST(StringGridCounts, SizeChangedReportsTheOldCounts)
{
    RecordingGrid g;
    g.SetRowCount(8);
    g.SetColCount(3);
    g.SetRowCount(8);  // unchanged: no step
    g.InsertRows(0, 2);
    g.DeleteCols(0, 1);
    // Each entry holds the counts before its own step, so an entry shows the result of the step
    // before it: the insert logs 3x8 and leaves 3x10, which the column delete then logs. The
    // repeated SetRowCount(8) adds no entry.
    EXPECT_EQ(g.log, (std::vector<std::string>{"size 5x5", "size 5x8", "size 3x8", "size 3x10"}));
}

// --- Texts ---------------------------------------------------------------------------------------------------

TEST(StringGridCells, TextsAreKeptPerCell)
{
    TStringGrid g;
    fillCoords(g);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(g.Cells(c, r), QString("%1,%2").arg(c).arg(r));
    // Storing an empty text must clear this cell alone, so the neighbour is read as well.
    g.SetCells(2, 3, "");
    EXPECT_EQ(g.Cells(2, 3), "");
    EXPECT_EQ(g.Cells(3, 3), "3,3");
}

TEST(StringGridCells, CellRefReadsWhatCellsReads)
{
    TStringGrid g;
    fillCoords(g);
    g.SetCells(7, 9, "beyond");  // kept outside the counts
    g.SetRowCount(6);            // row 5 exists but was never written
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(g.CellRef(c, r), g.Cells(c, r)) << c << "," << r;
    // The written cell is found by its storage place although 5 columns and 6 rows do not reach
    // it; its unwritten neighbour reads as empty instead of raising. Only a negative index raises.
    EXPECT_EQ(g.StorageCellRef(7, 9), QString("beyond"));
    EXPECT_EQ(g.StorageCellRef(8, 9), QString());
    EXPECT_THROW(g.StorageCellRef(-1, 0), std::exception);
}

TEST(StringGridCells, GrowingKeepsTextsShrinkingDiscardsThem)
{
    TStringGrid g;
    fillCoords(g);
    // Shrinking to 2 columns and 3 rows drops rows 3 and 4 and columns 2 to 4. Growing back must
    // give blank cells there, while (1,2) lay inside both smaller counts and survives.
    g.SetRowCount(3);
    g.SetColCount(2);
    g.SetRowCount(5);
    g.SetColCount(5);
    EXPECT_EQ(g.Cells(1, 2), "1,2");
    EXPECT_EQ(g.Cells(1, 3), "") << "a row beyond a shrunk count must not come back";
    EXPECT_EQ(g.Cells(3, 1), "") << "a column beyond a shrunk count must not come back";
}

TEST(StringGridCells, CellsBeyondTheCountsAreKeptUntilTheGridGrowsOverThem)
{
    TStringGrid g;
    g.SetCells(7, 1, "wide");
    g.SetCells(1, 9, "deep");
    // Both indexes still fit a 32-bit int, but storage that reached from zero to such a cell could
    // not be allocated. Cells beyond the counts therefore have to be kept one by one.
    g.SetCells(2000000000, 2000000000, "far");
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.Cells(7, 1), "wide");
    EXPECT_EQ(g.Cells(1, 9), "deep");
    EXPECT_EQ(g.Cells(2000000000, 2000000000), "far");
    // Eight columns take in column 7 and ten rows take in row 9, so both kept texts now lie inside
    // the counts and must have been carried over.
    g.SetColCount(8);
    g.SetRowCount(10);
    EXPECT_EQ(g.Cells(7, 1), "wide");
    EXPECT_EQ(g.Cells(1, 9), "deep");
    // The far cell goes too, although the grid never grew over it: its row lies beyond the new
    // count of 2.
    g.SetRowCount(2);
    EXPECT_EQ(g.Cells(1, 9), "");
    EXPECT_EQ(g.Cells(2000000000, 2000000000), "") << "shrinking discards every cell beyond the new count";
}

TEST(StringGridCells, NegativeIndexesRaise)
{
    TStringGrid g;
    struct Case {
        int c, r;
    };
    // The first pair has only a bad column, the second only a bad row, so a check missing for one
    // of the two shows up by itself.
    for (Case k : {Case{-1, 0}, Case{0, -1}, Case{-5, -5}}) {
        SCOPED_TRACE(testing::Message() << k.c << "," << k.r);
        EXPECT_EQ(errorText([&] { (void)g.Cells(k.c, k.r); }), "Cell index out of range");
        EXPECT_EQ(errorText([&] { g.SetCells(k.c, k.r, "x"); }), "Cell index out of range");
        EXPECT_EQ(errorText([&] { (void)g.Objects(k.c, k.r); }), "Cell index out of range");
        EXPECT_EQ(errorText([&] { g.SetObjects(k.c, k.r, std::make_unique<Probe>(1)); }), "Cell index out of range");
    }
    // The probes handed to the refused calls must not have been counted as stored.
    EXPECT_EQ(g.ObjectCount(), 0);
}

// --- Objects -------------------------------------------------------------------------------------------------

TEST(StringGridObjects, TheGridOwnsItsObjects)
{
    // Declared outside the block, so that it still exists when the grid and the taken object
    // record their destruction at the block's end.
    std::vector<int> freed;
    {
        RecordingGrid g;
        g.SetObjects(1, 1, std::make_unique<Probe>(1, &freed));
        g.SetObjects(1, 1, std::make_unique<Probe>(2, &freed));  // replaces and frees 1
        EXPECT_EQ(freed, std::vector<int>{1});
        EXPECT_EQ(probeId(g.Objects(1, 1)), 2);
        EXPECT_EQ(g.Cells(1, 1), "") << "an object needs no text in its cell";
        g.SetObjects(2, 9, std::make_unique<Probe>(3, &freed));  // beyond the rows
        EXPECT_EQ(g.ObjectCount(), 2);
        // Taking passes the ownership to the caller: the cell is empty and the count drops, but
        // the object lives on. The log still gets a "released 2".
        std::unique_ptr<TCellObject> taken = g.TakeObject(1, 1);
        EXPECT_EQ(probeId(taken.get()), 2);
        EXPECT_EQ(g.Objects(1, 1), nullptr);
        EXPECT_EQ(g.ObjectCount(), 1);
        // A replacement releases the old object before it stores the new one, hence "released 1"
        // ahead of "stored 2@1,1".
        EXPECT_EQ(g.log,
                  (std::vector<std::string>{"stored 1@1,1", "released 1", "stored 2@1,1", "stored 3@2,9", "released 2"}));
    }
    // The taken pointer was declared after the grid and so is destroyed before it: 2 is recorded
    // first, then 3 from the grid.
    EXPECT_EQ(freed, (std::vector<int>{1, 2, 3})) << "the taken object goes with its new owner, the rest with the grid";
}

TEST(StringGridObjects, ClearingAndShrinkingFreeObjects)
{
    std::vector<int> freed;
    TStringGrid g;
    g.SetCells(1, 1, "a");
    g.SetObjects(1, 1, std::make_unique<Probe>(1, &freed));
    g.SetObjects(4, 4, std::make_unique<Probe>(2, &freed));
    g.SetObjects(2, 2, std::make_unique<Probe>(3, &freed));
    // The rectangle includes its right and bottom edges: it covers columns 0 to 1 and rows 0 to 1,
    // so the object at (1,1) goes and the one at (2,2) stays.
    g.ClearCells(TGridRect{0, 0, 1, 1});
    EXPECT_EQ(g.Cells(1, 1), "");
    EXPECT_EQ(freed, std::vector<int>{1});
    // Four rows leave out row 4 with probe 2; two columns then leave out column 2 with probe 3.
    // Freeing one at a time lets each step be checked alone.
    g.SetRowCount(4);
    EXPECT_EQ(freed, (std::vector<int>{1, 2}));
    g.SetColCount(2);
    EXPECT_EQ(freed, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(g.HasObjects());
}

// --- Structural edits ----------------------------------------------------------------------------------------

TEST(StringGridRows, InsertAndDeleteMoveTextsAndObjects)
{
    RecordingGrid g;
    fillCoords(g);
    g.SetObjects(2, 3, std::make_unique<Probe>(7));
    // Rows from 1 on move down by two, so the object goes from row 3 to row 5 and reports that
    // move once.
    g.InsertRows(1, 2);
    EXPECT_EQ(column(g, 0), (QStringList{"0,0", "", "", "0,1", "0,2", "0,3", "0,4"}));
    EXPECT_EQ(probeId(g.Objects(2, 5)), 7);
    EXPECT_EQ(g.moved, (std::vector<std::tuple<int, int, int>>{{7, 2, 5}}));
    g.moved.clear();
    // Removes "0,0" and the first blank row. One blank row stays at the top, and the object comes
    // back from row 5 to row 3.
    g.DeleteRows(0, 2);
    EXPECT_EQ(column(g, 0), (QStringList{"", "0,1", "0,2", "0,3", "0,4"}));
    EXPECT_EQ(probeId(g.Objects(2, 3)), 7);
    EXPECT_EQ(g.moved, (std::vector<std::tuple<int, int, int>>{{7, 2, 3}}));
}

TEST(StringGridRows, DeleteClampsTheCountAndFreesTheRowsObjects)
{
    std::vector<int> freed;
    TStringGrid g;
    fillCoords(g);
    g.SetObjects(0, 4, std::make_unique<Probe>(1, &freed));
    // Only rows 3 and 4 exist from here on, so the count of 100 is cut to 2.
    g.DeleteRows(3, 100);
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(column(g, 0), (QStringList{"0,0", "0,1", "0,2"}));
    EXPECT_EQ(freed, std::vector<int>{1});
}

TEST(StringGridRows, BadStructuralEditsRaiseAndChangeNothing)
{
    TStringGrid g;
    fillCoords(g);
    struct Case {
        const char* what;
        std::function<void()> edit;
    };
    // The bounds differ by edit. Inserting at 5, the end, is allowed, so 6 is the first bad place;
    // deleting or moving needs an existing row or column, so 5 is already bad.
    const std::vector<Case> cases = {
        {"insert past the end", [&] { g.InsertRows(6, 1); }},
        {"insert negative count", [&] { g.InsertRows(0, -1); }},
        {"delete at the row count", [&] { g.DeleteRows(5, 1); }},
        {"delete negative row", [&] { g.DeleteRows(-1, 1); }},
        {"insert column past the storage", [&] { g.InsertCols(6, 1); }},
        {"delete column at the storage width", [&] { g.DeleteCols(5, 1); }},
        {"move row out of range", [&] { g.MoveRow(0, 5); }},
        {"move column out of range", [&] { g.MoveColumn(-1, 2); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(errorText(k.edit), "Cell index out of range");
        EXPECT_EQ(g.RowCount(), 5);
        EXPECT_EQ(g.ColCount(), 5);
        EXPECT_EQ(g.Cells(4, 4), "4,4");
    }
}

TEST(StringGridRows, BeyondCountCellsShiftWithTheRows)
{
    TStringGrid g;
    g.SetCells(0, 7, "below");
    g.SetCells(9, 2, "right");
    // Kept cells follow the edits although they lie outside 5x5. The insert takes row 7 to 8 and
    // row 2 to 3, then deleting two rows takes them to 6 and 1.
    g.InsertRows(0, 1);
    EXPECT_EQ(g.Cells(0, 8), "below");
    EXPECT_EQ(g.Cells(9, 3), "right");
    g.DeleteRows(0, 2);
    EXPECT_EQ(g.Cells(0, 6), "below");
    EXPECT_EQ(g.Cells(9, 1), "right");
    // Grows over both kept cells, to show that the shifted places are the ones the grid takes in.
    g.SetRowCount(7);
    g.SetColCount(10);
    EXPECT_EQ(g.Cells(0, 6), "below");
    EXPECT_EQ(g.Cells(9, 1), "right");
}

TEST(StringGridRows, MoveRowRotatesTheRowsBetween)
{
    struct Case {
        int from, to;
        QStringList order;
    };
    // The target is the row's place after the move. For 0>4 the rows between shift up by one, for
    // 4>0 they shift down by one.
    const std::vector<Case> cases = {
        {0, 4, {"0,1", "0,2", "0,3", "0,4", "0,0"}},
        {4, 0, {"0,4", "0,0", "0,1", "0,2", "0,3"}},
        {1, 2, {"0,0", "0,2", "0,1", "0,3", "0,4"}},
        {3, 3, {"0,0", "0,1", "0,2", "0,3", "0,4"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.from << ">" << k.to);
        // A fresh grid for each case, as every expected order starts from the filled one.
        RecordingGrid g;
        fillCoords(g);
        g.SetObjects(1, k.from, std::make_unique<Probe>(9));
        g.MoveRow(k.from, k.to);
        EXPECT_EQ(column(g, 0), k.order);
        EXPECT_EQ(probeId(g.Objects(1, k.to)), 9);
        if (k.from != k.to) EXPECT_EQ(g.log.back(), "rowmoved " + std::to_string(k.from) + ">" + std::to_string(k.to));
    }
}

TEST(StringGridColumns, InsertDeleteAndMoveColumns)
{
    RecordingGrid g;
    g.SetRowCount(2);
    fillCoords(g);
    g.SetObjects(3, 1, std::make_unique<Probe>(4));
    // Seven columns result, and the object moves from column 3 to 5. Deleting three columns from 0
    // on takes "0,0" and both blanks and brings it to column 2.
    g.InsertCols(1, 2);
    EXPECT_EQ(g.ColCount(), 7);
    EXPECT_EQ(row(g, 0), (QStringList{"0,0", "", "", "1,0", "2,0", "3,0", "4,0"}));
    EXPECT_EQ(probeId(g.Objects(5, 1)), 4);
    g.DeleteCols(0, 3);
    EXPECT_EQ(row(g, 0), (QStringList{"1,0", "2,0", "3,0", "4,0"}));
    EXPECT_EQ(probeId(g.Objects(2, 1)), 4);
    // The column labelled 3 goes to the front, and the object has to travel with its text.
    g.MoveColumn(2, 0);
    EXPECT_EQ(row(g, 1), (QStringList{"3,1", "1,1", "2,1", "4,1"}));
    EXPECT_EQ(probeId(g.Objects(0, 1)), 4);
    EXPECT_EQ(g.log.back(), "colmoved 2>0");
    EXPECT_EQ(std::get<1>(g.moved.back()), 0);
}

TEST(StringGridColumns, ExtraStorageColumnsAreKeptBesideTheDisplayedOnes)
{
    TStringGrid g;
    g.SetColCount(3);
    g.SetStorageExtraCols(2);
    EXPECT_EQ(g.StorageColCount(), 5);
    fillCoords(g);
    // Four displayed and two extra columns make six in storage. The blank one is added at the very
    // end, so the former first extra column, "3,1", is now displayed.
    g.SetColCount(4);  // a new storage column at the end
    EXPECT_EQ(row(g, 1), (QStringList{"0,1", "1,1", "2,1", "3,1", "4,1", ""}));
    // Takes the four displayed columns and "4,1"; what remains is the blank column, as the single
    // extra one.
    g.DeleteCols(0, 5);  // takes every displayed column, then one extra column
    EXPECT_EQ(g.ColCount(), 0);
    EXPECT_EQ(g.StorageExtraCols(), 1);
    EXPECT_EQ(row(g, 1), (QStringList{""}));
}

TEST(StringGridRows, LargeGridInsertAtTopKeepsEveryRow)
{
    TStringGrid g;
    g.SetColCount(2);
    g.SetRowCount(200000);
    // A text in every thousandth row is enough to notice a shift and keeps the test quick.
    for (int r = 0; r < g.RowCount(); r += 1000) g.SetCells(1, r, QString::number(r));
    // Three blank rows go in and one of them is deleted again, so each old row r ends at r + 2 and
    // the count at 200002.
    g.InsertRows(0, 3);
    g.DeleteRows(1, 1);
    EXPECT_EQ(g.RowCount(), 200002);
    for (int r = 0; r < 200000; r += 1000) ASSERT_EQ(g.Cells(1, r + 2), QString::number(r));
    EXPECT_EQ(g.Cells(1, 0), "");
}

TEST(StringGridRows, EditsAtBothEndsAndInsideMatchAPlainList)
{
    // Row edits reuse spare room before and after the rows; a long mixed sequence must keep the order.
    TStringGrid g;
    g.SetColCount(1);
    g.SetRowCount(0);
    QStringList ref;
    std::uint32_t seed = 12345;
    auto next = [&](std::uint32_t n) {
        // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same sequence on
        // every run. The lowest eight bits are shifted out because they repeat with short periods
        // in a generator of this kind.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    int label = 0;
    int most = 0;
    for (int step = 0; step < 3000; ++step) {
        most = std::max(most, g.RowCount());
        const int rows = g.RowCount();
        const std::uint32_t op = next(10);
        // Values 0 to 3 insert, 4 to 6 delete and 7 to 9 move. An empty grid inserts whatever was
        // drawn, since next(0) in the other branches would divide by zero.
        if (op < 4 || rows == 0) {  // insert at the top, the end or inside
            const int at = op == 0 ? 0 : op == 1 ? rows : static_cast<int>(next(static_cast<std::uint32_t>(rows) + 1));
            const int n = 1 + static_cast<int>(next(4));
            g.InsertRows(at, n);
            for (int k = 0; k < n; ++k) {
                // Every inserted row gets a new number, so no two rows look alike and a swapped or
                // lost row cannot go unnoticed.
                const QString t = QString::number(label++);
                g.SetCells(0, at + k, t);
                ref.insert(at + k, t);
            }
        } else if (op < 7) {  // delete at the top, the end or inside
            const int at = op == 4 ? 0 : op == 5 ? rows - 1 : static_cast<int>(next(static_cast<std::uint32_t>(rows)));
            const int n = 1 + static_cast<int>(next(3));
            g.DeleteRows(at, n);
            // The grid cuts a delete that runs past the end by itself; the plain list is given the
            // cut count so that both remove the same rows.
            ref.remove(at, std::min(n, rows - at));
        } else {
            const int from = static_cast<int>(next(static_cast<std::uint32_t>(rows)));
            const int to = static_cast<int>(next(static_cast<std::uint32_t>(rows)));
            g.MoveRow(from, to);
            ref.move(from, to);
        }
        ASSERT_EQ(column(g, 0), ref) << "after step " << step;
    }
    // Inserts add about 1 row a step and deletes take about half a row, so 3000 steps lead to
    // roughly 1500 rows.
    EXPECT_GT(most, 1000) << "the sequence must outgrow the spare room several times";
}

TEST(StringGridEdits, TextsOfRemovedRowsAreFreedOverTheNextTurnsOfTheEventLoop)
{
    TStringGrid g;
    g.SetColCount(2);
    g.SetRowCount(20000);
    for (int r = 0; r < 20000; ++r) g.SetCells(1, r, QStringLiteral("row"));
    std::vector<int> list;
    // The odd rows from 1 to 19999, in rising order: 10000 of the 20000 rows.
    for (int d = 1; d < 20000; d += 2) list.push_back(d);
    g.DeleteRowList(list);
    EXPECT_EQ(g.RowCount(), 10000);
    EXPECT_EQ(g.Store().PendingFreeRows(), 10000) << "the removal itself frees no texts";
    QCoreApplication::processEvents();
    EXPECT_LT(g.Store().PendingFreeRows(), 10000) << "a slice per turn";
    // The limit of ten turns makes the test fail rather than hang if the waiting rows never run
    // out.
    for (int turn = 0; turn < 10 && g.Store().PendingFreeRows() > 0; ++turn) QCoreApplication::processEvents();
    EXPECT_EQ(g.Store().PendingFreeRows(), 0);
    // A second round after the queue has run empty: the freeing must start again for newly removed
    // rows.
    g.SetRowCount(5);
    g.DeleteRows(1, 2);
    for (int turn = 0; turn < 10 && g.Store().PendingFreeRows() > 0; ++turn) QCoreApplication::processEvents();
    EXPECT_EQ(g.Store().PendingFreeRows(), 0);
}
