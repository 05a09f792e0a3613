// The cell store on its own, in a program that never creates an application object: texts, objects and
// their positions, hidden rows, sizes and structural edits against a plain model, the store's events, and
// the move reports a descendant may ask for.
#include "platform/GridCellStore.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// An object that records its own destruction.
class Probe : public TCellObject {
public:
    // The set belongs to the caller and must outlive the probe, because the destructor writes to
    // it. A null set is allowed and means that nobody asks about this probe's end.
    Probe(int id, std::set<int>* freed) : id(id), freed(freed) {}
    ~Probe() override
    {
        if (freed) freed->insert(id);
    }
    int id;
    std::set<int>* freed;
};

// Gives 0 for a null pointer as well as for an object that is no Probe, since dynamic_cast answers
// null to both. The tests number their probes from 1 up, so 0 can stand for an empty cell in the
// model.
int idOf(const TCellObject* o)
{
    auto* p = dynamic_cast<const Probe*>(o);
    return p ? p->id : 0;
}

// A small linear congruential generator, so a seed gives the same walk on every platform. One more
// or one fewer call anywhere changes every later draw of that walk, which matters when a failing
// seed is being replayed.
struct Rng {
    std::uint32_t seed;
    int operator()(int n)
    {
        // The unsigned product wraps modulo 2^32, which is well defined and is part of the
        // sequence.
        seed = seed * 1664525u + 1013904223u;
        // The low eight bits are dropped because with a modulus that is a power of two they repeat
        // after short periods. The result lies in 0..n-1, so n must be positive: zero would divide
        // by zero.
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    }
};

// The obvious model: one entry per storage row, in order, with its flag, height, tag, texts and object ids.
struct ModelRow {
    bool hidden = false;
    int height = 0;
    int tag = 0;
    std::vector<QString> cells;
    std::vector<int> objs;  // 0 = none
};

// Rows are addressed by storage index here, hidden ones included, while many store calls take a
// displayed index. realOf turns the second into the first, by a plain scan that shares no code
// with the store's own index maps.
struct Model {
    int cols = 0;
    int defHeight = 0;
    std::vector<ModelRow> rows;

    // Uses the column count and default height of the moment, so a row made after a column edit
    // already has the new width. Its texts are null strings and its object ids 0.
    ModelRow fresh() const
    {
        ModelRow r;
        r.height = defHeight;
        r.cells.resize(static_cast<std::size_t>(cols));
        r.objs.resize(static_cast<std::size_t>(cols));
        return r;
    }
    int shown() const
    {
        return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const ModelRow& r) { return !r.hidden; }));
    }
    // Drops the shown rows among storage rows from..to, keeping the hidden ones, in one pass (erasing row by
    // row made the model, not the store, the cost of the test); with `last`, only the last `last` of them.
    template <class Drop>
    void dropShown(int from, int to, Drop&& drop, int last = INT_MAX)
    {
        int shownIn = 0;
        // Counted beforehand, because with a limit the rows that go are the last ones, and a pass
        // from the front has to know how many to spare first.
        for (int r = from; r <= to; ++r) shownIn += rows[static_cast<std::size_t>(r)].hidden ? 0 : 1;
        // How many shown rows survive at the front of the range: with 5 shown and last = 2 the
        // first 3 stay. The default INT_MAX makes the difference negative, which max turns into 0,
        // so every shown row goes.
        int keepShown = std::max(shownIn - last, 0);
        std::vector<ModelRow> kept;
        for (int r = from; r <= to; ++r) {
            ModelRow& row = rows[static_cast<std::size_t>(r)];
            // The order of the two tests matters: a hidden row is kept without using up the
            // allowance, as the decrement runs for shown rows only. Once the allowance has reached
            // 0 it just goes further below, so no later shown row is spared.
            if (row.hidden || keepShown-- > 0)
                kept.push_back(std::move(row));
            else
                drop(row);
        }
        // The whole range goes, the moved-from rows in it too, and the kept ones come back at the
        // same start in their old order. Iterators are taken again for the insertion since the
        // erase invalidates the old ones.
        rows.erase(rows.begin() + from, rows.begin() + to + 1);
        rows.insert(rows.begin() + from, std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
    }
    // Counts d down over the shown rows. With storage row 1 hidden, d = 1 passes row 0 (d becomes
    // 0), skips row 1 and returns 2. A d at or past the shown count gives -1, so callers must draw
    // d below shown() before they index with the result.
    int realOf(int d) const
    {
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            if (!rows[static_cast<std::size_t>(r)].hidden && d-- == 0) return r;
        return -1;
    }
};

// Compares every storage cell, flag, size, tag and object position of the store with the model.
void expectSame(const TGridCellStore& s, const Model& m, const std::string& where)
{
    // The fatal assertions below leave this function only, not its caller, so a caller that goes
    // on must look at HasFatalFailure afterwards. The trace adds the step to whatever fails in
    // here.
    SCOPED_TRACE(where);
    // The three counts come first because the loops index the model by them; with unequal sizes
    // the comparison would read outside its vectors.
    ASSERT_EQ(s.StorageRowCount(), static_cast<int>(m.rows.size()));
    ASSERT_EQ(s.StorageColCount(), m.cols);
    ASSERT_EQ(s.RowCount(), m.shown());
    int objects = 0;
    int shownBefore = 0;
    for (int r = 0; r < s.StorageRowCount(); ++r) {
        const ModelRow& mr = m.rows[static_cast<std::size_t>(r)];
        ASSERT_EQ(s.RowHidden(r), mr.hidden) << "row " << r;
        ASSERT_EQ(s.StorageRowHeights(r), mr.height) << "row " << r;
        ASSERT_EQ(s.StorageRowTag(r), mr.tag) << "row " << r;
        // Asked for hidden rows as well: their answer is the number of shown rows above them. With
        // row 1 hidden, rows 0, 1 and 2 give 0, 1 and 1.
        ASSERT_EQ(s.DisplRowOf(r), shownBefore) << "row " << r;
        // The counter advances for shown rows only. A hidden row gets -1, which is also what
        // ObjectPosition must report for an object in it.
        const int d = mr.hidden ? -1 : shownBefore++;
        if (d >= 0) ASSERT_EQ(s.RealRowOf(d), r) << "displayed " << d;
        for (int c = 0; c < m.cols; ++c) {
            ASSERT_EQ(s.StorageCells(c, r), mr.cells[static_cast<std::size_t>(c)]) << c << "," << r;
            const TCellObject* o = s.StorageObjects(c, r);
            ASSERT_EQ(idOf(o), mr.objs[static_cast<std::size_t>(c)]) << c << "," << r;
            if (!o) continue;
            ++objects;
            // Starts at -2 rather than -1, since -1 is a real answer for the row of a hidden
            // object and could not be told from a value left untouched.
            int pc = -2;
            int pr = -2;
            ASSERT_TRUE(s.ObjectPosition(o, pc, pr));
            ASSERT_EQ(pc, c) << "object " << idOf(o);
            ASSERT_EQ(pr, d) << "object " << idOf(o);
        }
    }
    // The loop looked into every storage cell, so a higher count in the store means it still
    // counts an object that no cell shows.
    ASSERT_EQ(s.ObjectCount(), objects);
}

// Events of the store, in order.
class Recorder : public TGridCellStore::TEvents {
public:
    std::vector<std::string> log;
    // Kept apart from the log, so a test can compare the stored and released sequence as text and
    // the moves as numbers, each without the other.
    std::vector<std::tuple<int, int, int>> moved;  // id, column, displayed row
    void ObjectStored(TCellObject* Obj, int ACol, int ARow) override
    {
        // The column comes before the row, as in the store's own calls: id 7 in column 1, row 2
        // reads "stored 7@1,2".
        log.push_back("stored " + std::to_string(idOf(Obj)) + "@" + std::to_string(ACol) + "," + std::to_string(ARow));
    }
    void ObjectReleased(TCellObject* Obj) override { log.push_back("released " + std::to_string(idOf(Obj))); }
    void ObjectMoved(TCellObject* Obj, int ACol, int ARow) override { moved.emplace_back(idOf(Obj), ACol, ARow); }
};

}  // namespace

// --- Without an application ---------------------------------------------------------------------------------

TEST(GridCellStoreAlone, NeedsNoApplicationObject)
{
    // Asked before the store is built and once more at the end, so neither the program's start nor
    // any store call in between may have created one. The assertion is fatal because the rest
    // would prove nothing otherwise.
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "this program must never create one";
    TGridCellStore s;
    // A new store starts with 5 columns and 5 rows; other tests here build on that without setting
    // counts.
    EXPECT_EQ(s.ColCount(), 5);
    EXPECT_EQ(s.RowCount(), 5);
    s.SetColCount(3);
    s.SetRowCount(1000);
    // No row is hidden yet, so displayed 999 and storage 999 are the same row here. Hiding storage
    // row 10 then moves it up to displayed 998.
    s.SetCells(2, 999, QStringLiteral("last"));
    s.SetRowHidden(10, true);
    EXPECT_EQ(s.RowCount(), 999);
    EXPECT_EQ(s.Cells(2, 998), "last") << "displayed 998 is storage 999 with one row hidden above it";
    s.SetStorageRowHeights(500, 40);
    // Two rows of the default 24 lie above displayed row 2. The total below counts the 999 shown
    // rows, 998 at 24 and one at 40, which is 23992; the hidden row adds nothing.
    EXPECT_EQ(s.RowMap().Offset(2), 48);
    EXPECT_EQ(s.RowMap().TotalSize(), 998 * 24 + 40);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

// --- Against the model ---------------------------------------------------------------------------------------

namespace {

// The text op 0 writes at a step (short ones by default).
QString shortText(int step)
{
    return QStringLiteral("t%1").arg(step);
}

// Plays one random edit per step on the store and on the model and compares the two every
// checkEvery steps. bigEdit bounds the occasional large insert or delete, and textAt supplies the
// text written at a step. Storage positions are taken from the model before it changes, because
// the displayed indices mean something else afterwards.
void randomWalk(std::uint32_t seed, int startRows, int steps, int bigEdit, int checkEvery,
                QString (*textAt)(int step) = shortText)
{
    // Declared before the store, so it is destroyed after it: the probes still held at the end
    // write their ids here while the store goes away.
    std::set<int> freed;
    TGridCellStore s;
    // Odd seeds run with deferred freeing and even ones without, so a pair of neighbouring seeds
    // takes the same checks through both modes.
    s.SetDefersFreeing((seed & 1) != 0);
    Model m;
    m.cols = 4;
    m.defHeight = s.DefaultRowHeight();
    s.SetColCount(m.cols);
    s.SetRowCount(startRows);
    for (int r = 0; r < startRows; ++r) m.rows.push_back(m.fresh());
    Rng rng{seed};
    int nextId = 1;
    std::set<int> live;
    // Takes the ids of a dropped row out of live. It has to see the row before its contents are
    // moved or erased.
    const auto dropIds = [&](const ModelRow& r) {
        for (int id : r.objs)
            if (id) live.erase(id);
    };
    for (int step = 0; step < steps; ++step) {
        const int total = static_cast<int>(m.rows.size());
        const int shown = m.shown();
        // The order of the branches matters, since an operation whose guard fails falls on to a
        // later range test. On an empty grid, operations 0, 1 and 2 end up in the insert branch
        // (op <= 4), which lets the grid grow again. With too few shown rows, 5, 6 and 7 become
        // hiding or showing a row.
        const int op = rng(18);
        if (op == 14 && shown > 0) {  // delete scattered displayed rows in one pass
            std::vector<int> list;
            const int stride = 1 + rng(4);
            // The step is at least 1, so the list is strictly ascending and free of repeats, which
            // DeleteRowList demands. The start lies below shown, so the list holds at least one
            // row.
            for (int d = rng(shown); d < shown; d += stride + rng(2)) list.push_back(d);
            std::vector<int> reals;
            for (int d : list) reals.push_back(m.realOf(d));
            s.DeleteRowList(list);
            std::vector<ModelRow> kept;
            std::size_t k = 0;
            for (int r = 0; r < total; ++r) {
                ModelRow& row = m.rows[static_cast<std::size_t>(r)];
                // The storage rows are ascending like the list they came from, so one cursor k
                // walking along with r finds them all in a single pass.
                if (k < reals.size() && reals[k] == r) {
                    dropIds(row);
                    ++k;
                } else {
                    kept.push_back(std::move(row));
                }
            }
            m.rows.swap(kept);
        } else if (op == 15 && shown > 0) {  // exchange two displayed rows
            const int a = rng(shown);
            const int b = rng(shown);
            s.SwapRows(a, b);
            // The whole model row is exchanged, so height and tag travel with the texts and
            // objects. Hidden rows lying between the two keep their storage places.
            if (a != b)
                std::swap(m.rows[static_cast<std::size_t>(m.realOf(a))], m.rows[static_cast<std::size_t>(m.realOf(b))]);
        } else if (op == 17 && shown > 1) {  // reorder a run of displayed rows in one pass
            const int from = rng(shown - 1);
            // The run never reaches past the last shown row. With 10 shown and from = 7, the draw
            // is below min(2, 40), so n is 2 or 3 and the run ends at row 9 at the latest. from
            // stops at shown - 2, which keeps the argument of rng at 1 or more.
            const int n = 2 + rng(std::min(shown - from - 1, 40));
            std::vector<int> order(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
            // A Fisher-Yates shuffle, so the order stays a permutation of 0..n-1. PermuteRows
            // refuses anything else.
            for (int i = n - 1; i > 0; --i) std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(rng(i + 1))]);
            std::vector<int> reals;
            for (int i = 0; i < n; ++i) reals.push_back(m.realOf(from + i));
            s.PermuteRows(from, order);
            std::vector<ModelRow> moved;
            // order[i] names the row, counted from the start of the run, that lands at place i.
            // All rows are moved out before any is put back, as writing in place would overwrite
            // rows still to be read. Hidden rows inside the run are not in reals and stay where
            // they are.
            for (int i = 0; i < n; ++i)
                moved.push_back(std::move(m.rows[static_cast<std::size_t>(reals[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])])]));
            for (int i = 0; i < n; ++i) m.rows[static_cast<std::size_t>(reals[static_cast<std::size_t>(i)])] = std::move(moved[static_cast<std::size_t>(i)]);
        } else if (op == 16) {  // exchange two storage columns
            const int a = rng(m.cols);
            const int b = rng(m.cols);
            s.SwapCols(a, b);
            for (ModelRow& r : m.rows) {
                // The store was called all the same: a column exchanged with itself must leave
                // everything as it was.
                if (a == b) break;
                std::swap(r.cells[static_cast<std::size_t>(a)], r.cells[static_cast<std::size_t>(b)]);
                std::swap(r.objs[static_cast<std::size_t>(a)], r.objs[static_cast<std::size_t>(b)]);
            }
        } else if (op == 0 && shown > 0) {  // a text by displayed row
            const int d = rng(shown);
            const int c = rng(m.cols);
            const QString t = textAt(step);
            s.SetCells(c, d, t);
            m.rows[static_cast<std::size_t>(m.realOf(d))].cells[static_cast<std::size_t>(c)] = t;
        } else if (op == 1 && total > 0) {  // an object by storage row (hidden rows too)
            const int r = rng(total);
            const int c = rng(m.cols);
            int& slot = m.rows[static_cast<std::size_t>(r)].objs[static_cast<std::size_t>(c)];
            // The new object replaces the old one, which the store then owns no longer, so the old
            // id must not be expected alive at the end.
            if (slot) live.erase(slot);
            slot = nextId++;
            live.insert(slot);
            s.SetStorageObjects(c, r, std::make_unique<Probe>(slot, &freed));
        } else if (op == 2 && total > 0) {  // take one out
            const int r = rng(total);
            const int c = rng(m.cols);
            int& slot = m.rows[static_cast<std::size_t>(r)].objs[static_cast<std::size_t>(c)];
            // Ownership passes to out, which destroys the probe at the end of this branch. The
            // position is asked while the object still exists, so the false answer comes from a
            // valid pointer.
            std::unique_ptr<TCellObject> out = s.TakeStorageObject(c, r);
            ASSERT_EQ(idOf(out.get()), slot);
            int pc = 0;
            int pr = 0;
            if (out) EXPECT_FALSE(s.ObjectPosition(out.get(), pc, pr)) << "a taken object is no longer the store's";
            // An empty cell gives slot 0 here, which is never in live, so the erase does nothing.
            live.erase(slot);
            slot = 0;
        } else if (op <= 4) {  // insert rows at a displayed position (sometimes many)
            // d may equal shown, which means appending. About one insert in eight is drawn from
            // the bigEdit range, the others add 1 to 3 rows.
            const int d = rng(shown + 1);
            const int n = rng(8) == 0 ? 1 + rng(bigEdit) : 1 + rng(3);
            s.InsertRows(d, n);
            // New rows go directly before the storage row of displayed d, so behind hidden rows
            // that precede it: with storage row 0 hidden, d = 0 inserts at 1. Appending goes
            // behind all storage rows, hidden ones at the end included.
            const int at = d < shown ? m.realOf(d) : total;
            m.rows.insert(m.rows.begin() + at, static_cast<std::size_t>(n), m.fresh());
        } else if (op <= 6 && shown > 0) {  // delete displayed rows (hidden ones among them stay)
            const int d = rng(shown);
            const int n = std::min(rng(8) == 0 ? 1 + rng(bigEdit) : 1 + rng(3), shown - d);
            // Both ends are looked up before anything is deleted. Between them may lie hidden
            // rows, which makes the storage range longer than n; dropShown puts those back.
            const int from = m.realOf(d);
            const int to = m.realOf(d + n - 1);
            s.DeleteRows(d, n);
            m.dropShown(from, to, dropIds);
        } else if (op == 7 && shown > 1) {  // move a displayed row
            const int f = rng(shown);
            const int t = rng(shown);
            const int from = m.realOf(f);
            const int to = m.realOf(t);
            s.MoveRow(f, t);
            // A copy, since the erase destroys the original. The target counts places after the
            // removal: moving B from 1 to 3 in A B C D leaves A C D, and inserting at 3 gives A C
            // D B.
            ModelRow row = m.rows[static_cast<std::size_t>(from)];
            m.rows.erase(m.rows.begin() + from);
            m.rows.insert(m.rows.begin() + to, row);
        } else if (op <= 9 && total > 0) {  // hide or show one storage row
            const int r = rng(total);
            // Hides in two draws of three, so that hidden rows gather and the difference between
            // displayed and storage indices is really exercised.
            const bool h = rng(3) != 0;
            // The call reports whether the flag changed, so hiding a hidden row must answer false.
            // The model is compared before it takes the new flag.
            EXPECT_EQ(s.SetRowHidden(r, h), m.rows[static_cast<std::size_t>(r)].hidden != h);
            m.rows[static_cast<std::size_t>(r)].hidden = h;
        } else if (op == 10 && total > 0) {  // hide or show a list or a range
            const bool h = rng(2) != 0;
            std::vector<int> list;
            const int from = rng(total);
            const int to = std::min(total - 1, from + rng(bigEdit));
            // The step is drawn anew each time, from 1 to 3, so the rows ascend without repeats
            // and each is counted as changed at most once.
            for (int r = from; r <= to; r += 1 + rng(3)) list.push_back(r);
            int changed = 0;
            for (int r : list) {
                changed += m.rows[static_cast<std::size_t>(r)].hidden != h ? 1 : 0;
                m.rows[static_cast<std::size_t>(r)].hidden = h;
            }
            // A coin decides between one call with the whole list and one range call per row. Both
            // ways must report the same number of rows whose flag really changed.
            EXPECT_EQ(rng(2) ? s.SetRowListHidden(list, h) : [&] {
                int n = 0;
                for (int r : list) n += s.SetRowsHidden(r, r, h);
                return n;
            }(), changed);
        } else if (op == 11 && total > 0) {  // a height or a tag
            const int r = rng(total);
            if (rng(2)) {
                // Can be 0, so rows that are shown but have no height occur too.
                const int v = rng(60);
                s.SetStorageRowHeights(r, v);
                m.rows[static_cast<std::size_t>(r)].height = v;
            } else {
                const int v = rng(4);
                s.SetStorageRowTag(r, static_cast<std::uint16_t>(v));
                m.rows[static_cast<std::size_t>(r)].tag = v;
            }
        } else if (op == 12) {  // columns: insert, delete or move (objects keep their cells)
            // The column count stays between 2 and 7. An insert at 7 or a delete at 2 falls
            // through to the move, so something is always tried.
            const int kind = rng(3);
            if (kind == 0 && m.cols < 7) {
                const int c = rng(m.cols + 1);
                s.InsertCols(c, 1);
                for (ModelRow& r : m.rows) {
                    r.cells.insert(r.cells.begin() + c, QString());
                    r.objs.insert(r.objs.begin() + c, 0);
                }
                ++m.cols;
            } else if (kind == 1 && m.cols > 2) {
                const int c = rng(m.cols);
                s.DeleteCols(c, 1);
                for (ModelRow& r : m.rows) {
                    // Only the objects of the deleted column go. Those to its right keep their ids
                    // and must answer a column one lower.
                    if (int id = r.objs[static_cast<std::size_t>(c)]) live.erase(id);
                    r.cells.erase(r.cells.begin() + c);
                    r.objs.erase(r.objs.begin() + c);
                }
                --m.cols;
            } else if (m.cols > 1) {
                const int f = rng(m.cols);
                const int t = rng(m.cols);
                s.MoveColumn(f, t);
                for (ModelRow& r : m.rows) {
                    // Text and id are held aside because the erase shifts the cells. As with rows,
                    // t counts places after the removal.
                    const QString text = r.cells[static_cast<std::size_t>(f)];
                    const int id = r.objs[static_cast<std::size_t>(f)];
                    r.cells.erase(r.cells.begin() + f);
                    r.objs.erase(r.objs.begin() + f);
                    r.cells.insert(r.cells.begin() + t, text);
                    r.objs.insert(r.objs.begin() + t, id);
                }
            }
        } else if (op == 13 && rng(4) == 0) {  // the displayed count
            // Sets the number of shown rows, not of storage rows. Only one in four of these draws
            // is carried out, because a new count is often far from the old one and would keep
            // throwing away what the walk has built.
            const int n = rng(total + bigEdit);
            const int oldShown = shown;
            s.SetRowCount(n);
            if (n > oldShown) {
                // Growth adds rows behind the last storage row, even if that one is hidden.
                m.rows.insert(m.rows.end(), static_cast<std::size_t>(n - oldShown), m.fresh());
            } else if (n < oldShown) {
                // Shrinking takes shown rows from the end and leaves hidden ones in place. Going
                // from 8 shown to 5 drops the last 3 shown, however many hidden rows lie among
                // them.
                m.dropShown(0, total - 1, dropIds, oldShown - n);
            }
        }
        // The full comparison visits every cell, so large grids space it out. The last step is
        // always compared, whatever checkEvery is.
        if (step % checkEvery == 0 || step == steps - 1) expectSame(s, m, "after step " + std::to_string(step));
        // Once the two differ, later steps would index one by the state of the other, so the walk
        // stops at the first fatal failure.
        if (testing::Test::HasFatalFailure()) return;
    }
    // Every object the model dropped was freed by the store, and none it still holds.
    for (int id = 1; id < nextId; ++id)
        if (live.count(id)) EXPECT_EQ(freed.count(id), 0u) << id;
}

}  // namespace

TEST(GridCellStoreModel, SmallGridsFollowTheModel)
{
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        // Names the seed in a failure, which is enough to replay the same walk.
        SCOPED_TRACE(seed);
        randomWalk(seed, 6, 400, 12, 5);
    }
}

TEST(GridCellStoreModel, GridsOfSeveralBlocksFollowTheModel)
{
    // Thousands of rows and edits of thousands at once: the index maps split, merge and drop blocks, and
    // the row pointer array regrows, with objects held across all of it.
    for (std::uint32_t seed : {21u, 22u}) {
        SCOPED_TRACE(seed);
        // An edit can span up to 2 * kMaxBlock + 1 rows, more than two full blocks, so whole
        // blocks can disappear or arrive within one call.
        randomWalk(seed, 3 * TRowIndexMap::kMaxBlock, 160, 2 * TRowIndexMap::kMaxBlock + 1, 40);
    }
}

TEST(GridCellStoreModel, TextsOfEveryLengthFollowTheModel)
{
    // Texts kept in place and texts kept as strings of their own, overwriting each other in cells that move
    // between rows, columns and row blocks.
    const auto mixed = [](int step) {
        // The lambda captures nothing, which lets it convert to the plain function pointer that
        // randomWalk takes.
        switch (step % 6) {
        case 0: return QString();
        case 1: return QStringLiteral("%1").arg(step);
        // One letter plus InlineMax - 1 zero-padded digits makes exactly InlineMax characters, the
        // longest text kept in place. The next case is one character longer and so sits just
        // across the border.
        case 2: return QStringLiteral("t%1").arg(step, int(TCellText::InlineMax) - 1, 10, QLatin1Char('0'));  // in place
        case 3: return QStringLiteral("t%1").arg(step, int(TCellText::InlineMax), 10, QLatin1Char('0'));  // one more
        case 4: return QStringLiteral("a longer text of step %1").arg(step);
        // This character lies outside the basic plane and takes two UTF-16 units, so the length in
        // QChars is one more than the characters seen.
        default: return QStringLiteral("\U0001F600%1").arg(step % 100);
        }
    };
    for (std::uint32_t seed : {31u, 32u, 33u}) {
        SCOPED_TRACE(seed);
        randomWalk(seed, 6, 600, 12, 3, mixed);
    }
    randomWalk(34u, 3 * TRowIndexMap::kMaxBlock, 120, 2 * TRowIndexMap::kMaxBlock + 1, 30, mixed);
}

// --- Events --------------------------------------------------------------------------------------------------

TEST(GridCellStoreEvents, StoredAndReleasedComeWithEveryObject)
{
    std::set<int> freed;
    Recorder rec;
    TGridCellStore s;
    // Attached before the first object, so the log is complete from the start. The recorder is
    // declared before the store and outlives it.
    s.SetEvents(&rec);
    s.SetObjects(1, 2, std::make_unique<Probe>(7, &freed));
    s.SetObjects(1, 2, std::make_unique<Probe>(8, &freed));  // replaces 7
    s.SetStorageObjects(3, 9, std::make_unique<Probe>(9, &freed));  // beyond the rows
    // Taking an object is reported as released, though it is not destroyed: id 8 appears in the
    // log but not in freed.
    std::unique_ptr<TCellObject> taken = s.TakeObject(1, 2);
    // Row 0 holds no object, so this adds no entry; "released 9" in the log comes from an object
    // that goes with its row.
    s.DeleteRows(0, 1);
    s.SetRowCount(2);  // row 9 (now beyond) is dropped with its object
    // On a replacement the old object is reported as released before the new one is reported as
    // stored.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"stored 7@1,2", "released 7", "stored 8@1,2", "stored 9@3,9",
                                                 "released 8", "released 9"}));
    EXPECT_EQ(idOf(taken.get()), 8);
    EXPECT_EQ(freed, (std::set<int>{7, 9}));
    s.SetObjects(0, 0, std::make_unique<Probe>(10, &freed));
    // Object 10 came after the comparison. With the events detached, nothing the store does on its
    // way out reaches the recorder.
    s.SetEvents(nullptr);
}

TEST(GridCellStoreEvents, MovesAreReportedOnlyWhenAskedFor)
{
    Recorder rec;
    TGridCellStore s;
    s.SetEvents(&rec);
    s.SetRowCount(8);
    s.SetObjects(2, 5, std::make_unique<Probe>(1, nullptr));
    // The object moves from storage row 5 to 7. Hiding storage row 0 then makes that displayed row
    // 6, and moving column 2 to 0 takes the object along.
    s.InsertRows(0, 2);
    s.SetRowHidden(0, true);
    s.MoveColumn(2, 0);
    EXPECT_TRUE(rec.moved.empty()) << "without move reports no edit walks the objects";
    int c = -1;
    int r = -1;
    ASSERT_TRUE(s.ObjectPosition(s.StorageObjects(0, 7), c, r));
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, 6) << "storage row 7 with storage row 0 hidden";

    // From here each edit reports the object's new place. Displayed row 0 is storage row 1, as row
    // 0 is hidden, so the delete brings the object to storage row 6, displayed 5. Hiding row 6
    // turns the row into -1, and the column move reports column 4 with the row still -1.
    s.SetReportsObjectMoves(true);
    s.DeleteRows(0, 1);
    s.SetRowHidden(6, true);
    s.MoveColumn(0, 4);
    EXPECT_EQ(rec.moved, (std::vector<std::tuple<int, int, int>>{{1, 0, 5}, {1, 0, -1}, {1, 4, -1}}));
}

TEST(GridCellStoreEvents, ObjectsBeyondTheCountsKnowTheirCellsAndMoveIn)
{
    TGridCellStore s;
    // The store has 5 rows and 5 columns here, so row 20 lies outside the counts. The object is
    // kept without the grid growing to it.
    s.SetStorageObjects(2, 20, std::make_unique<Probe>(3, nullptr));
    TCellObject* o = s.StorageObjects(2, 20);
    int c = -1;
    int r = -1;
    s.SetRowHidden(1, true);
    ASSERT_TRUE(s.ObjectPosition(o, c, r));
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(2, 19)) << "beyond the storage: storage row minus hidden rows";
    // Edits above an outlying object move it as well: storage row 20 becomes 23, less one hidden
    // row is 22, and column 2 becomes 3.
    s.InsertRows(0, 3);
    s.InsertCols(0, 1);
    ASSERT_TRUE(s.ObjectPosition(o, c, r));
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(3, 22));
    s.SetRowCount(30);  // the grid grows over it
    // The same pointer is expected, so growing over the cell takes the existing object in and does
    // not make another.
    EXPECT_EQ(s.StorageObjects(3, 23), o);
    ASSERT_TRUE(s.ObjectPosition(o, c, r));
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(3, 22));
}

// --- Costs that must not come back ------------------------------------------------------------------------

TEST(GridCellStoreScale, RowEditsNearTheTopOfAMillionRowsLeaveTheObjectsInPlace)
{
    // Objects everywhere, a row of its own height and hidden rows: every edit near the top still lands,
    // and every object still answers its position (checked at the ends and around the edits).
    constexpr int n = 1000000;
    TGridCellStore s;
    s.SetColCount(2);
    s.SetRowCount(n);
    // A thousand objects, with r + 1 as id because row 0 would otherwise get the id that means no
    // object.
    for (int r = 0; r < n; r += 1000) s.SetStorageObjects(1, r, std::make_unique<Probe>(r + 1, nullptr));
    s.SetStorageRowHeights(0, 40);
    s.SetRowHidden(3, true);
    // Each turn inserts one row and deletes one, both far above the object checked below, so the
    // storage count and that object's storage row end as they began. Odd turns hide a row first,
    // and the delete, which counts displayed rows, leaves such rows in place.
    for (int i = 0; i < 200; ++i) {
        s.InsertRows(1, 1);
        s.SetRowHidden(2, (i & 1) != 0);
        s.DeleteRows(2, 1);
    }
    EXPECT_EQ(s.StorageRowCount(), n);
    int c = -1;
    int r = -1;
    const TCellObject* last = s.StorageObjects(1, n - 1000);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(idOf(last), n - 1000 + 1);
    ASSERT_TRUE(s.ObjectPosition(last, c, r));
    // Compared with the store's own mapping and not with a fixed number, because the loop leaves a
    // varying number of hidden rows above.
    EXPECT_EQ(r, s.DisplRowOf(n - 1000));
    EXPECT_EQ(s.StorageRowHeights(0), 40);
}

TEST(GridCellStoreScale, EditsAcrossManyRowBlocksKeepEveryObjectsPlace)
{
    // Tens of thousands of rows with an object on every second one: single-row and multi-row inserts and
    // deletes anywhere (the rings of whole row blocks turn, entries pass from block to block), moves and
    // swaps. Every object answers its place and every row holds its own object, as in a plain vector.
    constexpr int n = 40000;
    TGridCellStore s;
    s.SetColCount(2);
    s.SetRowCount(n);
    std::vector<int> model(static_cast<std::size_t>(n), 0);  // object id per row, 0 = none
    for (int r = 0; r < n; r += 2) {
        s.SetStorageObjects(1, r, std::make_unique<Probe>(r + 1, nullptr));
        model[static_cast<std::size_t>(r)] = r + 1;
    }
    // No row is hidden in this test, so the displayed row must equal the storage row for every
    // object. A fatal assertion leaves the lambda only, which is why the loop below asks for
    // failures itself.
    const auto check = [&](const std::string& where) {
        SCOPED_TRACE(where);
        ASSERT_EQ(s.StorageRowCount(), static_cast<int>(model.size()));
        for (int r = 0; r < s.StorageRowCount(); ++r) {
            const TCellObject* o = s.StorageObjects(1, r);
            ASSERT_EQ(idOf(o), model[static_cast<std::size_t>(r)]) << "row " << r;
            if (!o) continue;
            int c = -1;
            int d = -1;
            ASSERT_TRUE(s.ObjectPosition(o, c, d));
            ASSERT_EQ(c, 1);
            ASSERT_EQ(d, r) << "object " << idOf(o);
        }
    };
    Rng rng{77};
    // Starts above the ids given out so far, the highest of which is n - 1, so an object that
    // turns up in the wrong row cannot pass for another.
    int nextId = n + 1;
    for (int step = 0; step < 400; ++step) {
        const int rows = s.RowCount();
        const int op = rng(6);
        // One edit in eight covers up to 3000 rows, the rest a single one. The move and swap
        // branches ignore the count but it is drawn regardless.
        const int count = rng(8) == 0 ? 1 + rng(3000) : 1;
        if (op <= 1) {
            const int at = rng(rows + 1);
            s.InsertRows(at, count);
            model.insert(model.begin() + at, static_cast<std::size_t>(count), 0);
            // Only the first of the inserted rows gets an object; the others stay empty and thin
            // out the regular pattern.
            s.SetStorageObjects(1, at, std::make_unique<Probe>(nextId, nullptr));
            model[static_cast<std::size_t>(at)] = nextId++;
        } else if (op <= 3 && rows > count) {
            // The highest start is rows - count, so the deleted run always ends within the grid.
            // The guard rows > count leaves at least one row.
            const int at = rng(rows - count + 1);
            s.DeleteRows(at, count);
            model.erase(model.begin() + at, model.begin() + at + count);
        } else if (op == 4 && rows > 1) {
            const int from = rng(rows);
            const int to = rng(rows);
            s.MoveRow(from, to);
            const int id = model[static_cast<std::size_t>(from)];
            model.erase(model.begin() + from);
            model.insert(model.begin() + to, id);
        } else if (rows > 1) {
            const int a = rng(rows);
            const int b = rng(rows);
            s.SwapRows(a, b);
            std::swap(model[static_cast<std::size_t>(a)], model[static_cast<std::size_t>(b)]);
        }
        // Checks after steps 99, 199, 299 and 399, so the last edit is covered too.
        if (step % 100 == 99) check("after step " + std::to_string(step));
        if (testing::Test::HasFatalFailure()) return;
    }
    // Down to nothing and up again: the array falls back to one small block and grows anew.
    s.SetRowCount(0);
    model.clear();
    s.SetRowCount(9000);
    model.assign(9000, 0);
    // Ten inserts from row 8990 down to row 17. Each lies above the earlier ones, so it pushes the
    // objects already placed one row down.
    for (int r = 8990; r > 10; r -= 997) {
        s.InsertRows(r, 1);
        model.insert(model.begin() + r, 0);
        s.SetStorageObjects(1, r, std::make_unique<Probe>(nextId, nullptr));
        model[static_cast<std::size_t>(r)] = nextId++;
    }
    check("after the regrowth");
}

// --- One-pass edits --------------------------------------------------------------------------------------------

TEST(GridCellStoreRowList, ABadListIsRefusedWholeAndChangesNothing)
{
    // In turn: descending, a repeat, a negative row, and row 10 of a grid whose last row is 9.
    // Each list also holds a valid row, so deleting up to the bad entry would show in the count or
    // in the text of row 1.
    const std::vector<std::vector<int>> bad{{2, 1}, {1, 1}, {-1, 2}, {1, 10}};
    for (const auto& list : bad) {
        TGridCellStore s;
        s.SetRowCount(10);
        s.SetCells(0, 1, QStringLiteral("one"));
        EXPECT_THROW(s.DeleteRowList(list), EStringGridError);
        EXPECT_EQ(s.RowCount(), 10);
        EXPECT_EQ(s.Cells(0, 1), "one");
    }
}

TEST(GridCellStoreRowList, ListedRowsGoFromEitherEndAndTheRestKeepTheirTextsObjectsAndHeights)
{
    // The rows close up towards whichever end is nearer, over runs of every length between listed rows
    // (none, short, long); rows never written, rows with objects and rows with heights among them.
    struct Case {
        const char* what;
        int rows;
        std::vector<int> list;
    };
    std::vector<int> everyOther;
    for (int r = 0; r < 25; r += 2) everyOther.push_back(r);
    const std::vector<Case> cases{
        {"near the top", 40, {1, 3, 4, 10, 11, 12, 13, 14, 15, 16, 17, 18, 25}},
        {"near the bottom", 40, {20, 22, 23, 30, 31, 39}},
        {"from the first row to the last", 30, {0, 2, 9, 10, 29}},
        {"two rows far apart", 60, {3, 50}},
        {"every other row", 25, everyOther},
    };
    const auto text = [](int r) { return QStringLiteral("t%1").arg(r); };
    // Text, object and height follow different periods (3, 4 and 5), so the rows mix them: row 0
    // has all three, row 4 an object without text, row 1 nothing at all.
    const auto written = [](int r) { return r % 3 != 1; };
    const auto withObject = [](int r) { return r % 4 == 0; };
    // A height of its own never comes out as 24, since that would need r = 14, which is no
    // multiple of 5. The test against 24 below therefore finds exactly the rows that need setting.
    const auto height = [](int r) { return r % 5 == 0 ? 10 + r : 24; };
    for (const Case& k : cases)
        for (const bool defer : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.what << (defer ? ", freeing deferred" : ""));
            std::set<int> freed;
            TGridCellStore s;
            s.SetDefersFreeing(defer);
            s.SetColCount(2);
            s.SetRowCount(k.rows);
            for (int r = 0; r < k.rows; ++r) {
                if (written(r)) s.SetCells(0, r, text(r));
                if (withObject(r)) s.SetObjects(1, r, std::make_unique<Probe>(r + 1, &freed));
                if (height(r) != 24) s.SetStorageRowHeights(r, height(r));
            }
            s.DeleteRowList(k.list);
            std::vector<int> kept;
            // Counts the listed rows that hold a text or an object. A height alone does not count:
            // row 25 of the first case has height 35 but neither text nor object, so it adds
            // nothing to what waits.
            int blocks = 0;
            std::set<int> gone;
            for (int r = 0; r < k.rows; ++r) {
                if (std::find(k.list.begin(), k.list.end(), r) == k.list.end()) {
                    kept.push_back(r);
                    continue;
                }
                if (written(r) || withObject(r)) ++blocks;
                if (withObject(r)) gone.insert(r + 1);
            }
            ASSERT_EQ(s.RowCount(), static_cast<int>(kept.size()));
            for (int i = 0; i < static_cast<int>(kept.size()); ++i) {
                // The old number of the row now at place i; everything expected below is worked
                // out from it.
                const int r = kept[static_cast<std::size_t>(i)];
                EXPECT_EQ(s.Cells(0, i), written(r) ? text(r) : QString()) << "row " << i;
                EXPECT_EQ(s.RowHeights(i), height(r)) << "row " << i;
                const TCellObject* o = s.Objects(1, i);
                ASSERT_EQ(o != nullptr, withObject(r)) << "row " << i;
                if (!o) continue;
                EXPECT_EQ(idOf(o), r + 1);
                int c = -1;
                int d = -1;
                ASSERT_TRUE(s.ObjectPosition(o, c, d));
                EXPECT_EQ(c, 1);
                EXPECT_EQ(d, i) << "the object of old row " << r << " knows where it is";
            }
            EXPECT_EQ(freed, gone) << "the listed rows' objects are freed at once";
            EXPECT_EQ(s.ObjectCount(), static_cast<int>(std::count_if(kept.begin(), kept.end(), withObject)));
            EXPECT_EQ(s.PendingFreeRows(), defer ? blocks : 0) << "each listed row's block waits, or is gone";
            // Answers 0 in both modes: with this limit nothing is left waiting, and without
            // deferring nothing waited.
            EXPECT_EQ(s.FreeRemovedRows(INT_MAX), 0);
        }
}

TEST(GridCellStoreRowList, AReorderThatIsNoPermutationOfExistingRowsIsRefusedWhole)
{
    TGridCellStore s;
    s.SetRowCount(6);
    // Each row's text is its own number, so the texts alone show which row went where.
    for (int r = 0; r < 6; ++r) s.SetCells(0, r, QString::number(r));
    struct Case {
        int from;
        std::vector<int> order;
    };
    const Case cases[] = {
        {1, {0, 0, 1}},        // a row twice
        {1, {0, 3, 1}},        // an offset beyond the run
        {1, {0, -1, 1}},       // a negative offset
        {4, {2, 1, 0}},        // the run reaches past the last row
        {-1, {1, 0}},          // a negative start
    };
    for (const Case& c : cases) {
        EXPECT_THROW(s.PermuteRows(c.from, c.order), EStringGridError) << c.from;
        for (int r = 0; r < 6; ++r) ASSERT_EQ(s.Cells(0, r), QString::number(r));
    }
    // The order lists old offsets by new place: place 2 gets row 2 + 2 = 4, place 3 gets row 2 and
    // place 4 gets row 3. Rows 0, 1 and 5 lie outside the run and stay.
    s.PermuteRows(2, {2, 0, 1});
    QStringList out;
    for (int r = 0; r < 6; ++r) out << s.Cells(0, r);
    EXPECT_EQ(out, (QStringList{"0", "1", "4", "2", "3", "5"}));
}

TEST(GridCellStoreRowList, SwappedColumnsExchangeTheirWidthsButNotTheirHiddenFlags)
{
    TGridCellStore s;
    s.SetColCount(4);
    s.SetStorageColWidths(1, 11);
    s.SetStorageColWidths(3, 33);
    // Hidden before the swap, so the checks can tell what belongs to the place and what moves: the
    // flag stays at column 3, while its stored width becomes 11 even though the column is hidden.
    s.SetColHidden(3, true);
    s.SetCells(1, 0, QStringLiteral("b"));
    s.SetCells(3, 0, QStringLiteral("d"));
    s.SwapCols(1, 3);
    EXPECT_EQ(s.Cells(1, 0), "d");
    EXPECT_EQ(s.Cells(3, 0), "b");
    EXPECT_EQ(s.StorageColWidths(1), 33);
    EXPECT_EQ(s.StorageColWidths(3), 11);
    EXPECT_TRUE(s.ColHidden(3));
    EXPECT_FALSE(s.ColHidden(1));
}

TEST(GridCellStoreScale, ScatteredRowsOfAMillionGoInOnePass)
{
    // Every tenth row of a million, with objects and hidden rows among them: what is left matches.
    TGridCellStore s;
    s.SetColCount(2);
    s.SetRowCount(1000000);
    for (int r = 0; r < 1000000; r += 1000) s.SetCells(0, r, QString::number(r));
    s.SetStorageObjects(1, 5, std::make_unique<Probe>(5, nullptr));
    s.SetStorageObjects(1, 999995, std::make_unique<Probe>(999995, nullptr));
    s.SetRowHidden(20, true);
    std::vector<int> list;
    // Displayed indices: from 20 on they stand for the storage row one further down, because
    // storage row 20 is hidden. The rows that go are 0, 10, 21, 31 and so on, 100000 in all.
    for (int d = 0; d < s.RowCount(); d += 10) list.push_back(d);
    s.DeleteRowList(list);
    EXPECT_EQ(s.RowCount(), 999999 - 100000);
    EXPECT_EQ(s.HiddenRowCount(), 1);
    EXPECT_TRUE(s.RowHidden(18)) << "real 20 lost the two listed rows before it (0 and 10)";
    int c = 0;
    int r = 0;
    // Only listed row 0 lies above storage row 5, so its object is now in row 4.
    const TCellObject* kept = s.StorageObjects(1, 4);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(idOf(kept), 5);
    ASSERT_TRUE(s.ObjectPosition(kept, c, r));
    EXPECT_EQ(r, 4);
    EXPECT_EQ(s.ObjectCount(), 2);
    EXPECT_EQ(s.StorageCells(0, 1000 - 100), "1000") << "real 1000 after 100 listed rows before it";
}

TEST(GridCellStoreDeferredFreeing, RemovedTextsWaitObjectsGoAtOnce)
{
    TGridCellStore s;
    s.SetDefersFreeing(true);
    s.SetColCount(2);
    s.SetRowCount(10);
    QString text = QStringLiteral("shared text");
    // Gives the string data of its own on the heap, as a literal's data is static. From then on
    // isDetached tells whether somebody else shares it, which the checks below rely on: the cell
    // refers to the same data while its text exists.
    text.detach();
    s.SetCells(1, 4, text);
    std::set<int> freed;
    s.SetObjects(0, 4, std::make_unique<Probe>(7, &freed));
    s.DeleteRowList({2, 4, 6});
    EXPECT_EQ(freed.count(7), 1u) << "objects are released with their rows";
    EXPECT_EQ(s.ObjectCount(), 0);
    EXPECT_EQ(s.PendingFreeRows(), 1) << "only row 4 had a block";
    EXPECT_FALSE(text.isDetached()) << "the removed row's text is not freed yet";
    // The argument limits how many waiting rows are freed, and the result 0 says that none is
    // left.
    EXPECT_EQ(s.FreeRemovedRows(10), 0);
    EXPECT_TRUE(text.isDetached());

    // The string is shared again, now with a cell of row 1, to test the other way out: switching
    // deferral off.
    s.SetCells(1, 1, text);
    s.DeleteRows(1, 1);
    EXPECT_EQ(s.PendingFreeRows(), 1);
    s.SetDefersFreeing(false);
    EXPECT_EQ(s.PendingFreeRows(), 0) << "turning it off frees what waits";
    EXPECT_TRUE(text.isDetached());
    s.SetCells(1, 1, QStringLiteral("x"));
    s.DeleteRows(1, 1);
    EXPECT_EQ(s.PendingFreeRows(), 0);
}

TEST(GridCellStoreDeferredFreeing, WhatWaitsStaysBoundedByTheRowsLeft)
{
    TGridCellStore s;
    s.SetDefersFreeing(true);
    s.SetColCount(1);
    // Three times the floor, so the delete below removes more rows than may wait, whatever the
    // constant is set to within reason.
    const int rows = 3 * TGridCellStore::PendingFloor;
    s.SetRowCount(rows);
    for (int r = 0; r < rows; ++r) s.SetCells(0, r, QStringLiteral("t"));
    std::vector<int> list;
    for (int d = 0; d < rows - 1000; ++d) list.push_back(d);
    list.erase(list.begin() + 5);  // not one run
    // 1001 rows remain. The rows removed beyond the bound cannot wait and are freed within the
    // call itself.
    s.DeleteRowList(list);
    EXPECT_EQ(s.PendingFreeRows(), TGridCellStore::PendingFloor);
    // Removing the remaining rows must not raise the number waiting above the floor either.
    s.SetRowCount(0);
    EXPECT_EQ(s.PendingFreeRows(), TGridCellStore::PendingFloor);
}

// --- The text generation ---------------------------------------------------------------------------------------

namespace {

// One operation on a store of 4 columns and 6 rows of texts, and whether it may change or move a text.
struct GenerationCase {
    const char* name;
    void (*apply)(TGridCellStore&);
    // True also where no text was really touched: FewerColumns drops column 3, which the test
    // leaves empty, yet counts as a change.
    bool changes;
};

const std::vector<GenerationCase>& generationCases()
{
    // A local static is built on first use, so the table is ready when the suite below is
    // registered during static initialisation, in whatever order that happens.
    static const std::vector<GenerationCase> cases = {
        // Nothing changes: what was read from the texts stays valid.
        {"SameRowCount", [](TGridCellStore& s) { s.SetRowCount(s.RowCount()); }, false},
        {"SameColCount", [](TGridCellStore& s) { s.SetColCount(s.ColCount()); }, false},
        {"SameExtraCols", [](TGridCellStore& s) { s.SetStorageExtraCols(s.StorageExtraCols()); }, false},
        {"InsertNoRows", [](TGridCellStore& s) { s.InsertRows(2, 0); }, false},
        {"DeleteNoRows", [](TGridCellStore& s) { s.DeleteRows(2, 0); }, false},
        {"DeleteAnEmptyRowList", [](TGridCellStore& s) { s.DeleteRowList({}); }, false},
        {"SwapARowWithItself", [](TGridCellStore& s) { s.SwapRows(3, 3); }, false},
        {"PermuteOneRow", [](TGridCellStore& s) { s.PermuteRows(2, {0}); }, false},
        {"SwapAColumnWithItself", [](TGridCellStore& s) { s.SwapCols(1, 1); }, false},
        {"InsertNoColumns", [](TGridCellStore& s) { s.InsertCols(1, 0); }, false},
        {"DeleteNoColumns", [](TGridCellStore& s) { s.DeleteCols(1, 0); }, false},
        {"MoveARowToItsPlace", [](TGridCellStore& s) { s.MoveRow(2, 2); }, false},
        {"MoveAColumnToItsPlace", [](TGridCellStore& s) { s.MoveColumn(2, 2); }, false},
        {"WriteTheSameText", [](TGridCellStore& s) { s.SetStorageCells(1, 2, QStringLiteral("1,2")); }, false},
        {"WriteAnEmptyTextToAnEmptyCell", [](TGridCellStore& s) { s.SetStorageCells(3, 5, QString()); }, false},
        {"HideAndShowARow",
         [](TGridCellStore& s) {
             // Hiding changes which rows are displayed but neither changes nor moves a text, so
             // the pair must leave the generation alone.
             s.SetRowHidden(2, true);
             s.SetRowHidden(2, false);
         },
         false},
        // Texts change or move.
        {"NewText", [](TGridCellStore& s) { s.SetStorageCells(1, 2, QStringLiteral("other")); }, true},
        {"ClearAText", [](TGridCellStore& s) { s.SetStorageCells(1, 2, QString()); }, true},
        {"TextBeyondTheStorage", [](TGridCellStore& s) { s.SetStorageCells(9, 9, QStringLiteral("x")); }, true},
        {"MoreRows", [](TGridCellStore& s) { s.SetRowCount(s.RowCount() + 1); }, true},
        {"FewerColumns", [](TGridCellStore& s) { s.SetColCount(s.ColCount() - 1); }, true},
        {"ExtraColumn", [](TGridCellStore& s) { s.SetStorageExtraCols(1); }, true},
        {"InsertARow", [](TGridCellStore& s) { s.InsertRows(2, 1); }, true},
        {"DeleteARow", [](TGridCellStore& s) { s.DeleteRows(2, 1); }, true},
        {"DeleteListedRows", [](TGridCellStore& s) { s.DeleteRowList({1, 3}); }, true},
        {"SwapRows", [](TGridCellStore& s) { s.SwapRows(1, 4); }, true},
        {"PermuteRows", [](TGridCellStore& s) { s.PermuteRows(1, {2, 0, 1}); }, true},
        {"SwapColumns", [](TGridCellStore& s) { s.SwapCols(0, 2); }, true},
        {"InsertAColumn", [](TGridCellStore& s) { s.InsertCols(1, 1); }, true},
        {"DeleteAColumn", [](TGridCellStore& s) { s.DeleteCols(1, 1); }, true},
        {"MoveARow", [](TGridCellStore& s) { s.MoveRow(1, 4); }, true},
        {"MoveAColumn", [](TGridCellStore& s) { s.MoveColumn(0, 3); }, true},
        {"ClearARectangle", [](TGridCellStore& s) { s.ClearCells({1, 1, 2, 2}); }, true},
    };
    return cases;
}

class GridCellStoreGeneration : public testing::TestWithParam<GenerationCase> {};

}  // namespace

// Caches of values read from the texts compare the generation: it grows with every change or move of a text
// and stays put otherwise, so that such a cache is not read anew for nothing.
TEST_P(GridCellStoreGeneration, GrowsExactlyWhenATextMayHaveChangedOrMoved)
{
    TGridCellStore s;
    s.SetColCount(4);
    s.SetRowCount(6);
    // Column 3 stays empty for the case that writes an empty text at (3,5). Cell (1,2) holds
    // "1,2", which the case that writes the same text repeats literally; changing this format
    // would break it.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 3; ++c) s.SetStorageCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
    // Read after the filling, which raises the generation itself.
    const std::uint64_t before = s.TextGeneration();
    GetParam().apply(s);
    // Only growth is asked for, not its amount, so an operation may raise the generation more than
    // once.
    if (GetParam().changes)
        EXPECT_GT(s.TextGeneration(), before);
    else
        EXPECT_EQ(s.TextGeneration(), before);
}

// The names from the table become part of the test names, so each must be unique and consist of
// letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Table, GridCellStoreGeneration, testing::ValuesIn(generationCases()),
                         [](const testing::TestParamInfo<GenerationCase>& i) { return std::string(i.param.name); });
