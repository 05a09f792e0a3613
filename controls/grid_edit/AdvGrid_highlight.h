// Highlighting, marking and the cell checker: the checker component an application attaches to a grid, and
// the grid's overlay of highlight ("hi") and mark ("e") tags. The tags are laid over the text only when a
// cell is painted, so what Cells returns, exports, copies and saves never carries them.
#pragma once

#include "platform/GridTypes.h"
#include "platform/Types.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

// Attached to a grid as its CellChecker; a descendant overrides Correct and MarkError (which wraps the faulty
// parts of a text in the "e" tag). The base class changes nothing.
class TZurIrovodUdavCheck : public QObject {
public:
    explicit TZurIrovodUdavCheck(QObject* AOwner = nullptr) : QObject(AOwner) {}

    virtual QString MarkError(int ACol, int ARow, const QString& s);
    virtual QString Correct(int ACol, int ARow, const QString& s);
    virtual void StartCheck() {}
    virtual void StopCheck() {}

    bool GotoCell = false;
    bool AutoCorrect = false;
    bool AutoMarkError = false;
    bool UseCorrect = false;
    bool UseMarkError = false;
};

// One highlight or mark laid over a rectangle of cells (real columns, displayed rows, both inclusive).
struct TGridTextOverlay {
    QString Tag;
    QString Needle;  // entity-encoded search text
    bool DoCase = false;
    int FromCol = 0, FromRow = 0, ToCol = 0, ToRow = 0;
};

// The marks a checker put on one cell: shown only while the cell still holds the text they were made for.
struct TGridCheckMark {
    QString Source;
    QString Marked;
};

struct TGridHighlightState {
    std::vector<TGridTextOverlay> FOverlays;
    std::unordered_map<std::uint64_t, TGridCheckMark> FCheckMarks;
    QPointer<TZurIrovodUdavCheck> FCellChecker;
};
