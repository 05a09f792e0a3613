// Highlighting, marking and the cell checker: the checker component an application attaches to a grid, and
// the grid's state for the highlight ("hi") and mark ("e") tags, which the cell texts themselves carry.
#pragma once

#include "controls/grid_edit/GridLineSet.h"
#include "platform/GridTypes.h"
#include "platform/Types.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>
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

// One highlight or mark laid over the cells of some storage columns in some storage rows. Kept on storage
// lines, so hiding and filtering leave it alone, and moved with the lines by every row and column edit.
struct TGridTextOverlay {
    QString Tag;
    QString Needle;  // entity-encoded search text
    bool DoCase = false;
    TGridLineSet Cols;
    TGridLineSet Rows;
};

// The marks a checker put on one cell: shown only while the cell still holds the text they were made for.
struct TGridCheckMark {
    QString Source;
    QString Marked;
};

struct TGridHighlightState {
    std::vector<TGridTextOverlay> FOverlays;
    // By storage column (high half) and storage row.
    std::unordered_map<std::uint64_t, TGridCheckMark> FCheckMarks;
    QPointer<TZurIrovodUdavCheck> FCellChecker;
    // The store edit under way, on storage lines (set only while there is something to move).
    std::optional<TGridLineEdit> FPendingEdit;
    bool FPendingRows = true;

    bool empty() const { return FOverlays.empty() && FCheckMarks.empty(); }
    // The overlays and marks of columns FromCol .. ToCol follow a row edit; the others stay.
    void rowsEdited(const TGridLineEdit& E, int FromCol = 0, int ToCol = TGridLineSet::kLastLine);
    void colsEdited(const TGridLineEdit& E);
    // Drops what lies beyond a store that shrank.
    void clip(int Cols, int Rows);
};
