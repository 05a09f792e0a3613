// Highlighting, marking and the cell checker: the checker component an application attaches to a grid. The
// highlight ("hi") and mark ("e") tags live in the cell texts themselves.
#pragma once

#include "platform/GridTypes.h"
#include "platform/Types.h"

#include <QObject>
#include <QPointer>
#include <QString>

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

struct TGridHighlightState {
    QPointer<TZurIrovodUdavCheck> FCellChecker;
};
