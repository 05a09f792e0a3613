// The undo component as the grid sees it: the grid reports each cell change it made for the user, after
// making it, with the text before and the text after. The component that keeps the record and replays it
// implements RegisterChange.
#pragma once

#include "platform/Types.h"

#include <QObject>
#include <QString>

class TAdvGridUndoRedo : public TObject {
public:
    using TObject::TObject;
    virtual void RegisterChange(int ACol, int ARow, const QString& OldValue, const QString& NewValue) = 0;
};
