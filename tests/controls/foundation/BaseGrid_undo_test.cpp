// Undo and redo of cell texts: single changes and sequences against the grid, the history that keeps undone entries, the
// entry limit, markers that lost their partner, events, the grid link, and a randomized run of edits, undos
// and redos checked against a plain model of the grid's states.
#include "controls/foundation/BaseGrid.h"
#include "controls/foundation/BaseGrid_undo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The two counts differ, so code that mixes up columns and rows is likely to fail a test. Texts
// are flattened column by column as c * Rows + r: cell (2,3) is entry 13 and the last cell, (3,4),
// is entry 19.
constexpr int Cols = 4;
constexpr int Rows = 5;

// A grid that can pretend a hidden column lies before real column Shift (so displayed = real - 1 after it)
// and records the steps the component calls on it.
class UndoGrid : public TBaseGrid {
public:
    // Each cell starts with a text made of its own column and row, such as "2.3", so a text
    // restored to the wrong cell shows up. The undo component is attached later, so these first
    // writes never enter a history.
    UndoGrid()
    {
        SetColCount(Cols);
        SetRowCount(Rows);
        for (int c = 0; c < Cols; ++c)
            for (int r = 0; r < Rows; ++r) SetCells(c, r, start(c, r));
    }
    static QString start(int c, int r) { return QStringLiteral("%1.%2").arg(c).arg(r); }
    // With shift at 2, real column 3 answers 2 and real column 2 answers 1, while columns 0 and 1
    // keep their numbers. A negative shift turns the mapping off.
    int DisplColIndex(int ACol) override { return shift >= 0 && ACol >= shift ? ACol - 1 : ACol; }
    void RepaintCell(int c, int r) override
    {
        repainted.emplace_back(c, r);
        TBaseGrid::RepaintCell(c, r);
    }
    // The hook runs before the base class handles the change. It is empty unless a test sets it,
    // and the check is needed because calling an empty std::function throws.
    void CellTextChanged(int ACol, int ARow) override
    {
        if (onText) onText(ACol, ARow);
        TBaseGrid::CellTextChanged(ACol, ARow);
    }
    // A snapshot in column order, compared whole so that a stray write to any cell is noticed. The
    // model test computes its indexes from this same order, so the two must change together.
    std::vector<QString> texts() const
    {
        std::vector<QString> t;
        for (int c = 0; c < Cols; ++c)
            for (int r = 0; r < Rows; ++r) t.push_back(GetGridCell(c, r));
        return t;
    }

    int shift = -1;
    std::vector<QPoint> repainted;
    std::function<void(int, int)> onText;
};

// Writes the cell and records the change, as the grid does for a user's edit.
void edit(UndoGrid& g, TAdvGridUndoRedo& u, int c, int r, const QString& text)
{
    // The old text has to be read before the write below replaces it; otherwise the history would
    // record the new text as both sides of the change and undo would restore nothing.
    const QString old = g.Cells(c, r);
    g.SetCells(c, r, text);
    u.RegisterChange(c, r, old, text);
}

// Shared by several suites through aliases. A limit of 0 keeps every entry, and SetUndoRedo on the
// grid also gives the component its grid, so tests can undo without a further call to SetGrid.
struct Fixture : testing::Test {
    void SetUp() override
    {
        u.SetMaxLevel(0);
        g.SetUndoRedo(&u);
    }
    UndoGrid g;
    TAdvGridUndoRedo u;
};

// --- Steps ----------------------------------------------------------------------------------------------------

using UndoSteps = Fixture;

TEST_F(UndoSteps, SingleChangesGoBackAndForthOneAtATime)
{
    // This text is written without being recorded, so "x" is the floor of the history: the two
    // undos take Level from 2 to 0 and stop there. The last of the three redos below likewise
    // finds nothing to apply.
    g.SetCells(1, 1, "x");
    edit(g, u, 1, 1, "y");
    edit(g, u, 1, 1, "z");
    u.Undo();
    u.Undo();
    EXPECT_EQ(g.Cells(1, 1), "x");
    EXPECT_EQ(u.Level(), 0);
    EXPECT_FALSE(u.CanUndo());
    EXPECT_TRUE(u.CanRedo());
    u.Undo();
    EXPECT_EQ(g.Cells(1, 1), "x") << "nothing left to undo";
    u.Redo();
    EXPECT_EQ(g.Cells(1, 1), "y");
    EXPECT_EQ(u.Level(), 1);
    u.Redo();
    u.Redo();
    EXPECT_EQ(g.Cells(1, 1), "z");
    EXPECT_EQ(u.Level(), 2);
    EXPECT_FALSE(u.CanRedo());
}

TEST_F(UndoSteps, ASequenceIsOneStepRevertedNewestFirstAndAppliedOldestFirst)
{
    std::vector<std::string> order;
    u.OnUndo = [&](TObject*, TBaseGrid*, int c, int r, const QString&, const QString& to) {
        order.push_back(QStringLiteral("undo %1,%2 %3").arg(c).arg(r).arg(to).toStdString());
    };
    u.OnRedo = [&](TObject*, TBaseGrid*, int c, int r, const QString&, const QString& to) {
        order.push_back(QStringLiteral("redo %1,%2 %3").arg(c).arg(r).arg(to).toStdString());
    };
    // The list becomes start, a, b, c, stop. Undo meets the stop marker and walks back to the
    // start, taking Level from 5 to 0 in one call. Going oldest first would write "2.3" into cell
    // (2,3) and then "a", leaving the wrong text.
    u.StartSequence();
    edit(g, u, 2, 3, "a");
    edit(g, u, 2, 3, "b");  // the same cell twice: only newest-first gets the start text back
    edit(g, u, 0, 1, "c");
    u.StopSequence();
    ASSERT_EQ(u.Items().Count(), 5);
    u.Undo();
    // A newly built grid holds the untouched start texts, so this one comparison covers the edited
    // cells and all the others.
    EXPECT_EQ(g.texts(), UndoGrid().texts());
    EXPECT_EQ(u.Level(), 0);
    u.Redo();
    EXPECT_EQ(g.Cells(2, 3), "b");
    EXPECT_EQ(g.Cells(0, 1), "c");
    EXPECT_EQ(u.Level(), 5);
    EXPECT_EQ(order, (std::vector<std::string>{"undo 0,1 0.1", "undo 2,3 a", "undo 2,3 2.3", "redo 2,3 a",
                                               "redo 2,3 b", "redo 0,1 c"}));
}

TEST_F(UndoSteps, ASequenceLeftOpenRedoesThroughItsLastEntry)
{
    // The list is start, a, b with no stop. Undo finds a plain change on top, so each call takes
    // back one entry and Level goes 3, 2, 1, 0. Redo then begins at the start marker, finds no
    // stop and runs to the end of the list.
    u.StartSequence();
    edit(g, u, 1, 1, "a");
    edit(g, u, 2, 2, "b");
    // No stop: the caller raised before it could close the sequence.
    u.Undo();
    u.Undo();
    EXPECT_EQ(g.texts(), UndoGrid().texts());
    EXPECT_EQ(u.Level(), 1) << "only the start marker is left applied";
    u.Undo();
    EXPECT_EQ(u.Level(), 0);
    u.Redo();
    EXPECT_EQ(g.Cells(1, 1), "a");
    EXPECT_EQ(g.Cells(2, 2), "b") << "the last entry of the list is applied too";
    EXPECT_EQ(u.Level(), u.Items().Count());
}

TEST_F(UndoSteps, AnInnerSequenceIsAStepOfItsOwn)
{
    // Markers are paired by nearness, not by nesting. The list is start, a, start, b, stop, c,
    // stop, seven entries, and the first undo goes from the outer stop to the inner start at index
    // 2, which leaves Level at 2.
    u.StartSequence();
    edit(g, u, 0, 0, "a");
    u.StartSequence();
    edit(g, u, 1, 0, "b");
    u.StopSequence();
    edit(g, u, 2, 0, "c");
    u.StopSequence();
    // Back from the outer stop to the nearest start: c and b.
    u.Undo();
    EXPECT_EQ(g.Cells(0, 0), "a");
    EXPECT_EQ(g.Cells(1, 0), "1.0");
    EXPECT_EQ(g.Cells(2, 0), "2.0");
    EXPECT_EQ(u.Level(), 2);
    u.Undo();
    EXPECT_EQ(g.texts(), UndoGrid().texts());
    u.Undo();  // the outer start: a step of no change
    EXPECT_EQ(u.Level(), 0);
    // Forward from the outer start to the nearest stop: a and b.
    u.Redo();
    EXPECT_EQ(g.Cells(0, 0), "a");
    EXPECT_EQ(g.Cells(1, 0), "b");
    EXPECT_EQ(g.Cells(2, 0), "2.0");
    EXPECT_EQ(u.Level(), 5);
    // From Level 5 the remaining entries are c and the outer stop. Neither is a start marker, so
    // each takes a redo of its own, and the stop writes nothing.
    u.Redo();
    EXPECT_EQ(g.Cells(2, 0), "c");
    u.Redo();
    EXPECT_FALSE(u.CanRedo());
}

TEST_F(UndoSteps, ASequenceThatRecordedNothingIsAStepOfNoChange)
{
    // The list is a, start, stop. Undoing the empty pair moves Level from 3 to 1 without touching
    // a cell, so the change before it needs a second undo.
    edit(g, u, 1, 1, "a");
    u.StartSequence();
    u.StopSequence();
    EXPECT_EQ(u.Items().Count(), 3) << "both markers are kept";
    u.Undo();
    EXPECT_EQ(g.Cells(1, 1), "a") << "the first undo takes back the empty sequence";
    EXPECT_EQ(u.Level(), 1);
    u.Undo();
    EXPECT_EQ(g.Cells(1, 1), "1.1");
}

TEST_F(UndoSteps, TheChangedCellBecomesCurrentAtItsDisplayedColumnAndIsRepainted)
{
    g.shift = 2;  // real column 3 is displayed column 2
    edit(g, u, 3, 4, "a");
    // The current cell is moved away and the record cleared, so the position and the repaint
    // checked below can only come from the undo.
    g.MoveColRow(0, 0, true);
    g.repainted.clear();
    u.Undo();
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Row(), 4);
    EXPECT_NE(std::find(g.repainted.begin(), g.repainted.end(), QPoint(2, 4)), g.repainted.end());
    g.MoveColRow(0, 0, true);
    u.Redo();
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.Cells(3, 4), "a") << "the text goes to the real column";
}

// Undo or Redo called from a handler while a step replays does nothing: one Undo is one step.
TEST_F(UndoSteps, UndoAndRedoFromAHandlerAreIgnored)
{
    edit(g, u, 1, 2, "first");
    edit(g, u, 1, 2, "second");
    int calls = 0;
    // The nested calls are made while the outer step is still running. If they took effect, the
    // handler would be called again for the other entry, and both the call count and Level would
    // differ from the values checked below.
    u.OnUndo = [&](TObject*, TBaseGrid*, int, int, const QString&, const QString&) {
        ++calls;
        u.Undo();
        u.Redo();
    };
    u.OnRedo = u.OnUndo;
    u.Undo();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(u.Level(), 1);
    EXPECT_EQ(g.Cells(1, 2), "first");
    u.Redo();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(u.Level(), 2);
    EXPECT_EQ(g.Cells(1, 2), "second");
}

TEST_F(UndoSteps, EventsSeeTheReplacedTextAndTheTextPutInItsPlace)
{
    struct Seen {
        TObject* sender;
        TBaseGrid* grid;
        int col, row;
        QString orig, now;
    };
    // The same handler serves both directions, so the first entry comes from the undo and the
    // second from the redo. The two texts trade places between them: "new" to "1.2", then "1.2" to
    // "new".
    std::vector<Seen> seen;
    u.OnUndo = [&](TObject* s, TBaseGrid* gr, int c, int r, const QString& o, const QString& n) {
        seen.push_back({s, gr, c, r, o, n});
    };
    u.OnRedo = u.OnUndo;
    edit(g, u, 1, 2, "new");
    u.Undo();
    u.Redo();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].sender, &u);
    EXPECT_EQ(seen[0].grid, &g);
    EXPECT_EQ(seen[0].col, 1);
    EXPECT_EQ(seen[0].row, 2);
    EXPECT_EQ(seen[0].orig, "new") << "undo: the text about to be replaced";
    EXPECT_EQ(seen[0].now, "1.2") << "undo: the restored text";
    EXPECT_EQ(seen[1].orig, "1.2");
    EXPECT_EQ(seen[1].now, "new");
}

// --- History --------------------------------------------------------------------------------------------------

using UndoHistory = Fixture;

TEST_F(UndoHistory, RecordingAfterAnUndoKeepsTheUndoneEntryBeforeTheNewOne)
{
    edit(g, u, 0, 0, "first");
    edit(g, u, 0, 0, "second");
    u.Undo();
    EXPECT_EQ(g.Cells(0, 0), "first");
    // Level is 1 here with "second" undone. Recording appends and moves Level to the end, 3, so
    // "second" counts as applied although the grid shows "first". Undoing it later rewrites
    // "first", a step with no visible effect, and a redo does bring "second" back.
    edit(g, u, 3, 3, "new");
    EXPECT_EQ(u.Items().Count(), 3);
    EXPECT_EQ(u.Items().Items(1)->Value(), "second") << "the undone entry stays before the new one";
    EXPECT_EQ(u.Level(), 3);
    EXPECT_FALSE(u.CanRedo());
    // Back over the new change, then over the undone entry again, then the first.
    u.Undo();
    EXPECT_EQ(g.Cells(3, 3), "3.3");
    u.Undo();
    EXPECT_EQ(g.Cells(0, 0), "first");
    u.Undo();
    EXPECT_EQ(g.Cells(0, 0), "0.0");
    EXPECT_FALSE(u.CanUndo());
    u.Redo();
    u.Redo();
    EXPECT_EQ(g.Cells(0, 0), "second");
    u.Redo();
    EXPECT_EQ(g.Cells(3, 3), "new");
}

TEST_F(UndoHistory, MaxLevelKeepsTheNewestEntries)
{
    // The limit in before holds for all changes but the last, and after is set just ahead of the
    // last one. Equal values mean a constant limit.
    struct Case {
        const char* what;
        int before, after, changes;
        std::vector<QString> kept;  // values of the kept entries
    };
    const std::vector<Case> cases = {
        {"two of three", 2, 2, 3, {"v1", "v2"}},
        {"no limit", 0, 0, 4, {"v0", "v1", "v2", "v3"}},
        {"lowered after five: one gives way", 0, 2, 6, {"v1", "v2", "v3", "v4", "v5"}},
        {"one", 1, 1, 3, {"v2"}},
    };
    for (const Case& c : cases) {
        u.Reset();
        u.SetMaxLevel(c.before);
        for (int i = 0; i < c.changes; ++i) {
            // Lowering the limit removes nothing by itself. In the third case v0 to v4 are stored
            // when the limit falls to 2; recording v5 then drops only v0, so five entries remain.
            if (i == c.changes - 1) u.SetMaxLevel(c.after);
            edit(g, u, 1, 1, QStringLiteral("v%1").arg(i));
        }
        std::vector<QString> kept;
        for (int i = 0; i < u.Items().Count(); ++i) kept.push_back(u.Items().Items(i)->Value());
        EXPECT_EQ(kept, c.kept) << c.what;
        EXPECT_EQ(u.Level(), u.Items().Count()) << c.what;
    }
}

TEST_F(UndoHistory, NoLimitUnlessTheHostSetsOne)
{
    // The fixture sets a limit on its own component, so the default can be seen only on a new one.
    // It also has no grid, which recording does not need.
    TAdvGridUndoRedo fresh;
    EXPECT_EQ(fresh.MaxLevel(), 0);
    for (int i = 0; i < 300; ++i) fresh.RegisterChange(0, 0, "a", "b");
    EXPECT_EQ(fresh.Items().Count(), 300);
    // A negative limit reads back as written and, like 0, keeps every entry.
    fresh.SetMaxLevel(-5);
    EXPECT_EQ(fresh.MaxLevel(), -5);
    fresh.RegisterChange(0, 0, "b", "c");
    EXPECT_EQ(fresh.Items().Count(), 301);
}

TEST_F(UndoHistory, EachChangeDropsOneEntrySoMarkersKeepTheListAboveTheLimit)
{
    // With a limit of 2 the list goes z, start; then start, a; then a, b. The stop marker is added
    // without dropping anything, giving three entries, and c replaces a, so the list stays one
    // above the limit.
    u.SetMaxLevel(2);
    edit(g, u, 3, 0, "z");
    u.StartSequence();
    edit(g, u, 0, 0, "a");  // drops "z"
    edit(g, u, 1, 0, "b");  // drops the start marker
    u.StopSequence();
    edit(g, u, 2, 0, "c");  // drops "a" only
    std::vector<QString> kept;
    for (int i = 0; i < u.Items().Count(); ++i) {
        const TUndoRedoItem* e = u.Items().Items(i);
        kept.push_back(e->SequenceStop() ? QStringLiteral("stop") : e->Value());
    }
    EXPECT_EQ(kept, (std::vector<QString>{"b", "stop", "c"}));
    EXPECT_EQ(u.Level(), 3);
}

TEST_F(UndoHistory, AStartTrimmedAwayUndoesDownToTheFirstEntryAndItsStopIsNoStep)
{
    // Four entries fit: start, a, b, stop. Recording c pushes out the start and leaves a, b, stop,
    // c. The second undo meets the stop at Level 3, finds no start on its way back and ends at 0.
    u.SetMaxLevel(4);
    u.StartSequence();
    edit(g, u, 0, 0, "a");
    edit(g, u, 1, 0, "b");
    u.StopSequence();
    edit(g, u, 2, 0, "c");  // drops the start marker
    ASSERT_EQ(u.Items().Count(), 4);
    ASSERT_FALSE(u.Items().Items(0)->IsMarker());
    u.Undo();
    EXPECT_EQ(g.Cells(2, 0), "2.0");
    u.Undo();
    EXPECT_EQ(g.Cells(1, 0), "1.0");
    EXPECT_EQ(g.Cells(0, 0), "0.0") << "the walk reverts down to the first entry";
    EXPECT_EQ(u.Level(), 0);
    // The first entry is a change now: redo applies the entries one by one, and the stop marker that lost
    // its start is a step of no change; redo never writes a marker into the grid.
    u.Redo();
    EXPECT_EQ(g.Cells(0, 0), "a");
    EXPECT_EQ(g.Cells(1, 0), "1.0");
    u.Redo();
    EXPECT_EQ(g.Cells(1, 0), "b");
    u.Redo();
    EXPECT_EQ(g.Cells(2, 0), "2.0");
    u.Redo();
    EXPECT_EQ(g.Cells(2, 0), "c");
    EXPECT_EQ(u.Level(), u.Items().Count());
}

TEST_F(UndoHistory, ResetEmptiesTheList)
{
    // Reset forgets the history but leaves the grid as it is: "a" stays in the cell, and the undo
    // afterwards has nothing to take back.
    edit(g, u, 1, 1, "a");
    u.Reset();
    EXPECT_EQ(u.Items().Count(), 0);
    EXPECT_EQ(u.Level(), 0);
    EXPECT_FALSE(u.CanUndo());
    u.Undo();
    EXPECT_EQ(g.Cells(1, 1), "a");
}

// --- Robustness -----------------------------------------------------------------------------------------------

using UndoRobust = Fixture;

TEST_F(UndoRobust, WithoutAGridNothingIsReplayedButChangesAreStillRecorded)
{
    TAdvGridUndoRedo alone;
    alone.RegisterChange(1, 1, "a", "b");
    alone.StartSequence();
    alone.StopSequence();
    EXPECT_EQ(alone.Items().Count(), 3);
    // Without a grid the step is refused as a whole. Level stays at 3 rather than counting down
    // over entries that were never reverted, so the same history can still be replayed once a grid
    // is set.
    alone.Undo();
    EXPECT_EQ(alone.Level(), 3);
    alone.SetGrid(&g);
    alone.Undo();  // the empty sequence
    alone.Undo();
    EXPECT_EQ(g.Cells(1, 1), "a");
}

TEST_F(UndoRobust, ACellThatLeftTheGridIsSteppedOver)
{
    u.StartSequence();
    edit(g, u, 1, 1, "a");
    edit(g, u, 3, 4, "b");
    u.StopSequence();
    edit(g, u, 3, 4, "c");
    // Shrinking to 3 by 3 leaves cell (3,4) outside the grid while two entries still refer to it.
    // They are passed over without a write but still count in Level, which goes 5, 4, 0, so the
    // remaining entries stay in step.
    g.SetRowCount(3);
    g.SetColCount(3);
    EXPECT_NO_THROW(u.Undo());
    EXPECT_EQ(u.Level(), 4);
    EXPECT_NO_THROW(u.Undo());
    EXPECT_EQ(g.Cells(1, 1), "1.1");
    EXPECT_EQ(u.Level(), 0);
    EXPECT_NO_THROW(u.Redo());
    EXPECT_EQ(g.Cells(1, 1), "a");
}

TEST_F(UndoRobust, AHandlerThatRaisesLeavesLevelAtWhatIsApplied)
{
    u.StartSequence();
    edit(g, u, 0, 0, "a");
    edit(g, u, 1, 0, "b");
    edit(g, u, 2, 0, "c");
    u.StopSequence();
    // The handler is called before the text is written, so throwing at column 1 leaves "b" in
    // place. Level has already moved past the stop and c, from 5 to 3, which shows that it is kept
    // per entry and not set once at the end.
    u.OnUndo = [](TObject*, TBaseGrid*, int c, int, const QString&, const QString&) {
        if (c == 1) throw std::runtime_error("refused");
    };
    EXPECT_THROW(u.Undo(), std::runtime_error);
    EXPECT_EQ(g.Cells(2, 0), "2.0");
    EXPECT_EQ(g.Cells(1, 0), "b");
    EXPECT_EQ(u.Level(), 3) << "the start and the first two changes are still applied";
    // The handler must go first, or the next undo would throw again. The entry on top is now a
    // plain change, so b, a and the start marker each take one call, and the loop ends at Level 0.
    u.OnUndo = nullptr;
    // The rest of the interrupted sequence is still undone, change by change.
    while (u.CanUndo()) u.Undo();
    EXPECT_EQ(g.texts(), UndoGrid().texts());
    EXPECT_EQ(u.Level(), 0);
}

TEST_F(UndoRobust, WhatTheGridRecordsWhileReplayingIsNoUserChange)
{
    // A grid whose text hook reports every write (of a cell with properties), as an over-eager descendant
    // might.
    g.GetCellProperties(0, 0);
    g.GetCellProperties(1, 0);
    int hooked = 0;
    g.onText = [&](int c, int r) {
        ++hooked;
        u.RegisterChange(c, r, "?", g.GetGridCell(c, r));
    };
    u.StartSequence();
    // Recorded directly instead of through edit, whose write would trigger the hook and add a
    // second entry. The grid still shows its start texts, so the undo writes equal texts, and the
    // hook runs for those as well.
    u.RegisterChange(0, 0, "0.0", "a");
    u.RegisterChange(1, 0, "1.0", "b");
    u.StopSequence();
    const int count = u.Items().Count();
    u.Undo();
    // Had the hook's calls been recorded, the list would have grown and Level would have moved to
    // its end, leaving nothing to redo.
    EXPECT_EQ(u.Items().Count(), count);
    EXPECT_TRUE(u.CanRedo());
    u.Redo();
    EXPECT_EQ(u.Level(), count);
    EXPECT_EQ(hooked, 4) << "the hook did run on every replayed write";
}

TEST_F(UndoRobust, AHandlerMayResetTheListRemoveRowsOrFreeTheGridMidStep)
{
    u.StartSequence();
    edit(g, u, 0, 0, "a");
    edit(g, u, 1, 0, "b");
    u.StopSequence();
    // The list is emptied during the first event of a two-change step, so the walk must not go on
    // to entries that no longer exist.
    u.OnUndo = [&](TObject*, TBaseGrid*, int, int, const QString&, const QString&) { u.Reset(); };
    EXPECT_NO_THROW(u.Undo());
    EXPECT_EQ(u.Level(), 0);
    EXPECT_EQ(u.Items().Count(), 0);

    edit(g, u, 2, 4, "c");
    u.OnUndo = [&](TObject*, TBaseGrid*, int, int, const QString&, const QString&) {
        // Row 4 disappears between the event and the write, so the target cell has to be checked
        // after the handler returns. The entry still counts as undone and Level reaches 0.
        g.SetRowCount(2);
        u.OnUndo = nullptr;  // a handler replacing itself
    };
    EXPECT_NO_THROW(u.Undo());
    EXPECT_EQ(u.Level(), 0);

    auto doomed = std::make_unique<UndoGrid>();
    TAdvGridUndoRedo v;
    doomed->SetUndoRedo(&v);
    v.StartSequence();
    edit(*doomed, v, 0, 0, "a");
    edit(*doomed, v, 1, 0, "b");
    v.StopSequence();
    // The grid is destroyed at the first of two changes. Its destructor clears the component's
    // pointer, and the step must notice that before it writes the text or goes on to the other
    // change.
    v.OnUndo = [&](TObject*, TBaseGrid*, int, int, const QString&, const QString&) { doomed.reset(); };
    EXPECT_NO_THROW(v.Undo());
    EXPECT_EQ(v.Grid(), nullptr);
}

// --- The grid link --------------------------------------------------------------------------------------------

TEST(UndoLink, AttachingPointsTheComponentAtTheGridAndEachForgetsTheOtherWhenItGoes)
{
    auto grid = std::make_unique<UndoGrid>();
    auto comp = std::make_unique<TAdvGridUndoRedo>();
    EXPECT_EQ(grid->UndoRedo(), nullptr);
    grid->SetUndoRedo(comp.get());
    EXPECT_EQ(grid->UndoRedo(), comp.get());
    EXPECT_EQ(comp->Grid(), grid.get());
    grid->SetUndoRedo(nullptr);
    EXPECT_EQ(grid->UndoRedo(), nullptr);
    EXPECT_EQ(comp->Grid(), grid.get()) << "detaching leaves the component's grid alone";

    // Attached again so that each side can be destroyed while linked: first the component, then,
    // with a new one, the grid. Either destructor has to clear the pointer held by the survivor.
    grid->SetUndoRedo(comp.get());
    comp.reset();
    EXPECT_EQ(grid->UndoRedo(), nullptr);
    comp = std::make_unique<TAdvGridUndoRedo>();
    grid->SetUndoRedo(comp.get());
    grid.reset();
    EXPECT_EQ(comp->Grid(), nullptr);
    comp->RegisterChange(0, 0, "a", "b");
    EXPECT_NO_THROW(comp->Undo());
}

// --- Against a model ------------------------------------------------------------------------------------------

// Random single edits and sequences (some empty, some editing one cell twice), undone and redone in random
// amounts: after every operation the grid holds exactly what a plain list of steps gives, where recording
// appends after the undone steps and a step is undone and redone whole, and CanUndo / CanRedo agree.
TEST(UndoModel, RandomEditsUndosAndRedosFollowTheListOfSteps)
{
    struct Change {
        int c, r;
        QString old, now;
    };
    for (unsigned seed : {1u, 7u, 42u, 2024u, 99991u}) {
        std::mt19937 rng(seed);
        // Gives 0 to n - 1, so n must be positive. The engine's output is fixed by the C++
        // standard, while that of the library's distributions is not, so a seed reproduces the
        // same run on every platform.
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        UndoGrid g;
        TAdvGridUndoRedo u;
        g.SetUndoRedo(&u);
        std::vector<QString> model = g.texts();
        std::vector<std::vector<Change>> steps;
        // Counts whole steps, unlike the component's Level, which counts entries and markers. The
        // two numbers therefore differ, and only CanUndo and CanRedo are compared.
        size_t level = 0;
        int texts = 0;
        auto randomEdit = [&](std::vector<Change>& into) {
            const int c = pick(Cols), r = pick(Rows);
            // The running number makes each text unique within a seed, so replaying the wrong
            // entry cannot produce a matching text by chance.
            const QString now = QStringLiteral("t%1").arg(++texts);
            // The old text is taken from the grid, so this line must come before the edit at the
            // end.
            into.push_back({c, r, g.Cells(c, r), now});
            model[size_t(c * Rows + r)] = now;
            edit(g, u, c, r, now);
        };
        for (int step = 0; step < 400; ++step) {
            // Of the ten values, three give a single edit, two a sequence, three an undo and two a
            // redo.
            const int op = pick(10);
            std::string what;
            if (op < 3) {
                what = "edit";
                steps.emplace_back();
                randomEdit(steps.back());
                // Steps undone earlier count as applied again, although the model's texts are left
                // alone. With three steps and level 1, a new edit gives four steps and level 4,
                // just as the component keeps undone entries before the new one.
                level = steps.size();
            } else if (op < 5) {
                // From 0 to 4 edits. An empty sequence is still pushed as a step, because its two
                // markers cost the component one undo.
                const int n = pick(5);
                what = "sequence of " + std::to_string(n);
                std::vector<Change> seq;
                u.StartSequence();
                for (int i = 0; i < n; ++i) randomEdit(seq);
                u.StopSequence();
                steps.push_back(seq);
                level = steps.size();
            } else if (op < 8) {
                const int n = pick(4) + 1;
                what = "undo " + std::to_string(n);
                for (int i = 0; i < n; ++i) {
                    u.Undo();
                    // The component is called first even when the model has nothing left, so
                    // surplus undos are checked to change nothing. The redo branch does the same
                    // at the other end.
                    if (level == 0) continue;
                    const std::vector<Change>& s = steps[--level];
                    // Newest first, because a sequence may edit one cell twice and only the oldest
                    // change holds the text from before the step.
                    for (auto it = s.rbegin(); it != s.rend(); ++it) model[size_t(it->c * Rows + it->r)] = it->old;
                }
            } else {
                const int n = pick(4) + 1;
                what = "redo " + std::to_string(n);
                for (int i = 0; i < n; ++i) {
                    u.Redo();
                    if (level == steps.size()) continue;
                    for (const Change& x : steps[level++]) model[size_t(x.c * Rows + x.r)] = x.now;
                }
            }
            // A fatal check, since after the first mismatch every later comparison would fail too.
            // The seed and step in the message are enough to replay the run.
            ASSERT_EQ(g.texts(), model) << "seed " << seed << " step " << step << " after " << what;
            ASSERT_EQ(u.CanUndo(), level > 0) << "seed " << seed << " step " << step;
            ASSERT_EQ(u.CanRedo(), level < steps.size()) << "seed " << seed << " step " << step;
        }
    }
}

}  // namespace
