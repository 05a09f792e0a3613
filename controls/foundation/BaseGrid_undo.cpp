// Undo and redo of cell texts: recording, the step walks over sequences, and the grid's UndoRedo link.
#include "controls/foundation/BaseGrid_undo.h"

#include "platform/ClassErrors.h"

#include <utility>

// ---------------------------------------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------------------------------------

TUndoRedoItem* TUndoRedoCollection::Items(int Index)
{
    if (Index < 0 || Index >= Count()) throw platform::EListError(Index);
    return &FItems[size_t(Index)];
}

const TUndoRedoItem* TUndoRedoCollection::Items(int Index) const
{
    if (Index < 0 || Index >= Count()) throw platform::EListError(Index);
    return &FItems[size_t(Index)];
}

TUndoRedoItem* TUndoRedoCollection::Add()
{
    FItems.emplace_back();
    return &FItems.back();
}

void TUndoRedoCollection::Delete(int Index)
{
    if (Index < 0 || Index >= Count()) throw platform::EListError(Index);
    FItems.erase(FItems.begin() + Index);
}

// ---------------------------------------------------------------------------------------------------------
// Recording
// ---------------------------------------------------------------------------------------------------------

TAdvGridUndoRedo::TAdvGridUndoRedo(TObject* AOwner) : TObject(AOwner) {}

TAdvGridUndoRedo::~TAdvGridUndoRedo() = default;

void TAdvGridUndoRedo::RegisterChange(int ACol, int ARow, const QString& OldValue, const QString& NewValue)
{
    if (FReplaying) return;
    // Undone entries stay: the new change follows them. One entry gives way per change; markers are added
    // untrimmed, so the list may stay above the limit.
    auto& items = FItems.FItems;
    if (FMaxLevel > 0 && !items.empty() && int(items.size()) >= FMaxLevel) items.pop_front();
    TUndoRedoItem& E = *FItems.Add();
    E.SetCol(ACol);
    E.SetRow(ARow);
    E.SetValue(NewValue);
    E.SetOrigValue(OldValue);
    FLevel = FItems.Count();
}

void TAdvGridUndoRedo::appendMarker(bool start)
{
    TUndoRedoItem& E = *FItems.Add();
    E.SetCol(-1);
    E.SetRow(-1);
    E.SetSequenceStart(start);
    E.SetSequenceStop(!start);
    FLevel = FItems.Count();
}

void TAdvGridUndoRedo::StartSequence()
{
    if (FReplaying) return;
    appendMarker(true);
}

void TAdvGridUndoRedo::StopSequence()
{
    if (FReplaying) return;
    appendMarker(false);
}

void TAdvGridUndoRedo::Reset()
{
    FItems.Clear();
    FLevel = 0;
    ++FGeneration;
}

// ---------------------------------------------------------------------------------------------------------
// Replaying
// ---------------------------------------------------------------------------------------------------------

void TAdvGridUndoRedo::replay(const TUndoRedoItem& E, bool revert)
{
    TBaseGrid* g = FGrid;
    if (!g || E.IsMarker()) return;
    const int c = E.Col(), r = E.Row();
    // A change whose row or column has been deleted since cannot be put back.
    auto inGrid = [&] { return c >= 0 && r >= 0 && c < g->TotalColCount() && r < g->RowCount(); };
    if (!inGrid()) return;
    const QString text = revert ? E.OrigValue() : E.Value();
    // A copy: the handler may assign another.
    const TAdvGridUndoRedoEvent ev = revert ? OnUndo : OnRedo;
    if (ev) {
        ev(this, g, c, r, g->Cells(c, r), text);
        if (!FGrid || !inGrid()) return;  // the handler freed the grid or removed the cell
    }
    g->SetCells(c, r, text);
    const int dc = g->DisplColIndex(c);
    if (dc >= 0 && dc < g->ColCount()) g->SetCol(dc);
    g->SetRow(r);
}

namespace {

// Marks the component as replaying for the length of a step.
struct ReplayScope {
    bool& flag;
    explicit ReplayScope(bool& f) : flag(f) { flag = true; }
    ~ReplayScope() { flag = false; }
    ReplayScope(const ReplayScope&) = delete;
    ReplayScope& operator=(const ReplayScope&) = delete;
};

}  // namespace

bool TAdvGridUndoRedo::replayAt(int Index, bool revert)
{
    // A copy: a handler may reset the list under the walk.
    const TUndoRedoItem E = FItems.FItems[size_t(Index)];
    const unsigned generation = FGeneration;
    replay(E, revert);
    return FGrid && generation == FGeneration;
}

void TAdvGridUndoRedo::Undo()
{
    if (FReplaying) return;
    ReplayScope scope(FReplaying);
    if (!FGrid || FLevel <= 0 || FLevel > FItems.Count()) return;
    const TUndoRedoItem& top = FItems.FItems[size_t(FLevel - 1)];
    if (top.SequenceStop()) {
        // Back to the nearest start marker, newest first; a start lost to MaxLevel trimming leaves the walk
        // at the first entry. Markers met on the way are no change.
        --FLevel;
        while (FLevel > 0 && !FItems.FItems[size_t(FLevel - 1)].SequenceStart()) {
            if (!replayAt(FLevel - 1, true)) return;
            --FLevel;
        }
        if (FLevel > 0) --FLevel;
        FGrid->Invalidate();
        return;
    }
    // A change, or a start marker (a sequence never closed), which is a step of no change.
    const int row = top.Row();
    if (!replayAt(FLevel - 1, true)) return;
    --FLevel;
    if (row >= 0 && row < FGrid->RowCount()) FGrid->RepaintCell(FGrid->Col(), row);
}

void TAdvGridUndoRedo::Redo()
{
    if (FReplaying) return;
    ReplayScope scope(FReplaying);
    if (!FGrid || FLevel < 0 || FLevel >= FItems.Count()) return;
    if (FItems.FItems[size_t(FLevel)].SequenceStart()) {
        // Forward to the nearest stop marker, oldest first. A sequence left open runs to the end of the
        // list, its last entry included.
        ++FLevel;
        while (FLevel < FItems.Count()) {
            if (FItems.FItems[size_t(FLevel)].SequenceStop()) {
                ++FLevel;
                break;
            }
            if (!replayAt(FLevel, false)) return;
            ++FLevel;
        }
        FGrid->Invalidate();
        return;
    }
    // A change, or a stop marker whose start was trimmed away, which is a step of no change.
    if (!replayAt(FLevel, false)) return;
    ++FLevel;
}

// ---------------------------------------------------------------------------------------------------------
// The grid's side
// ---------------------------------------------------------------------------------------------------------

TAdvGridUndoRedo* TBaseGrid::UndoRedo() const { return FUndoRedo; }

void TBaseGrid::SetUndoRedo(TAdvGridUndoRedo* Value)
{
    FUndoRedo = Value;
    if (Value) Value->SetGrid(this);
}
