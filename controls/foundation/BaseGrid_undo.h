// Undo and redo of a grid's cell texts. The grid reports each cell change it made for the user, after
// making it, with the text before and the text after; changes made between StartSequence and StopSequence
// are undone and redone as one step. The component sits beside a grid and is attached through the grid's
// UndoRedo property; neither owns the other.
//
// Invariants:
// - Entries 0 .. Level()-1 are applied, Level() .. Count()-1 are undone; 0 <= Level() <= Count().
// - A change entry has both marker flags off; a marker has column and row -1, empty texts and exactly one
//   of SequenceStart and SequenceStop.
// - Recording never drops undone entries: what is recorded follows them, and a later undo walks back over
//   the new entries and then over the undone ones again.
// - Markers never reach the grid; an entry whose cell has left the grid is stepped over, not written.
// - Level moves entry by entry while a step replays, so it stays true if an event handler raises.
// - A change at MaxLevel drops the oldest entry (a marker too); markers alone trim nothing.
// - A sequence is undone back to its nearest start marker and redone up to its nearest stop marker, so
//   an inner sequence is a step of its own.
#pragma once

#include "controls/foundation/BaseGrid.h"
#include "platform/Property.h"
#include "platform/Types.h"

#include <QPointer>
#include <QString>

#include <deque>
#include <functional>

// (Sender, Grid, Col, Row, OrigValue, NewValue): OrigValue is the text about to be replaced, NewValue the
// text that replaces it.
using TAdvGridUndoRedoEvent = std::function<void(TObject* Sender, TBaseGrid* Grid, int Col, int Row,
                                                 const QString& OrigValue, const QString& NewValue)>;

// One entry: a change of one cell (Value is the new text, OrigValue the text before) or a sequence marker.
class TUndoRedoItem {
public:
    PROPERTY(int, Row, FRow)
    PROPERTY(int, Col, FCol)
    PROPERTY(QString, Value, FValue)
    PROPERTY(QString, OrigValue, FOrigValue)
    PROPERTY(bool, SequenceStart, FSequenceStart)
    PROPERTY(bool, SequenceStop, FSequenceStop)
    bool IsMarker() const { return FSequenceStart || FSequenceStop; }

private:
    int FRow = 0;
    int FCol = 0;
    QString FValue;
    QString FOrigValue;
    bool FSequenceStart = false;
    bool FSequenceStop = false;
};

// The ordered entries, oldest first. Dropping the oldest is O(1).
class TUndoRedoCollection {
public:
    int Count() const { return int(FItems.size()); }
    // Raises EListError outside 0 .. Count()-1.
    TUndoRedoItem* Items(int Index);
    const TUndoRedoItem* Items(int Index) const;
    TUndoRedoItem* Add();
    void Delete(int Index);
    void Clear() { FItems.clear(); }

private:
    friend class TAdvGridUndoRedo;
    std::deque<TUndoRedoItem> FItems;
};

class TAdvGridUndoRedo : public TObject {
public:
    explicit TAdvGridUndoRedo(TObject* AOwner = nullptr);
    ~TAdvGridUndoRedo() override;

    // Records one change the caller has already made to cell (ACol, ARow).
    virtual void RegisterChange(int ACol, int ARow, const QString& OldValue, const QString& NewValue);
    virtual void StartSequence();
    virtual void StopSequence();

    // One step back / forward. Nothing without a grid or with nothing to undo / redo.
    void Undo();
    void Redo();
    bool CanUndo() const { return FLevel > 0; }
    bool CanRedo() const { return FLevel < FItems.Count(); }
    // Removes every entry.
    void Reset();

    TUndoRedoCollection& Items() { return FItems; }
    const TUndoRedoCollection& Items() const { return FItems; }
    // The grid the steps are replayed on; forgotten when the grid goes.
    TBaseGrid* Grid() const { return FGrid; }
    void SetGrid(TBaseGrid* Value) { FGrid = Value; }
    int Level() const { return FLevel; }
    // Most entries kept (0: no limit); a lower value takes effect at the next recorded change.
    int MaxLevel() const { return FMaxLevel; }
    // Above 0 the most entries kept; 0 or less keeps every entry.
    void SetMaxLevel(int Value) { FMaxLevel = Value; }

    TAdvGridUndoRedoEvent OnUndo;
    TAdvGridUndoRedoEvent OnRedo;

private:
    void appendMarker(bool start);
    // Writes one change entry's old (revert) or new (apply) text into the grid and makes its cell current.
    void replay(const TUndoRedoItem& E, bool revert);
    // Replays entry Index; false when the walk must stop (the grid went, or a handler reset the list).
    bool replayAt(int Index, bool revert);

    TUndoRedoCollection FItems;
    QPointer<TBaseGrid> FGrid;
    int FLevel = 0;
    int FMaxLevel = 0;
    // Set while a step replays: what the grid's change hooks would record then is not a user change.
    bool FReplaying = false;
    // Grows with every Reset, so a walk notices a reset made by an event handler.
    unsigned FGeneration = 0;
};
