// Editing state of the grid control: the invalid-entry vocabulary and the editing area's fields.
#pragma once

#include "controls/foundation/AdvObj.h"
#include "platform/Graphics.h"

#include <QChar>
#include <QString>

#include <cstdint>

enum TInvalidEntryIcon : std::uint8_t { ieNone, ieInfo, ieWarning, ieError };

// The editing area's state: the default editor, check box texts, password character, invalid-entry
// balloon, edit mask and the editing bookkeeping.
struct TGridEditState {
    TEditorType FDefaultEditor = edNormal;
    QString FCheckTrue = QStringLiteral("Y");
    QString FCheckFalse = QStringLiteral("N");
    QChar FPasswordChar = QChar(u'*');
    TInvalidEntryIcon FInvalidEntryIcon = ieWarning;
    QString FInvalidEntryTitle = QString();
    QString FInvalidEntryText = QString();
    QString FEditMask = QString();
    bool FEditChange = false;
    bool FEditDisable = false;
    int FComboIdx = -1;
    int FLastTabCol = -1;
    int FLastTabRow = -1;
    bool FLastValidation = true;
    TPoint FCellButtonPushed{-1, -1};
};
