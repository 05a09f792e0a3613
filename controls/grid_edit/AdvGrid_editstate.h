// Editing state of the grid control: the invalid-entry vocabulary, the edit events and the editing area's
// fields, read and written by the editors and the validation.
#pragma once

#include "controls/foundation/AdvObj.h"
#include "platform/Graphics.h"

#include <QChar>
#include <QString>

#include <bitset>
#include <cstdint>
#include <functional>

class TGridCombo;
class QWidget;

// Sets a flag for the length of a scope (the editing steps guard against re-entry with such flags).
class FlagScope {
public:
    FlagScope(bool& f, bool v) : f_(f), old_(f) { f_ = v; }
    ~FlagScope() { f_ = old_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& f_;
    bool old_;
};

// The kinds the text editor serves; every other kind has a special editor or none.
inline bool IsTextEditorKind(TEditorType e)
{
    switch (e) {
    case edNormal:
    case edNumeric:
    case edPositiveNumeric:
    case edFloat:
    case edCapital:
    case edMixedCase:
    case edPassword:
    case edLowerCase:
    case edUpperCase:
    case edValidChars:
    case edPositiveFloat: return true;
    default: return false;
    }
}

enum TInvalidEntryIcon : std::uint8_t { ieNone, ieInfo, ieWarning, ieError };

// Events of editing (sender first; the column is the real one for the edit itself and the displayed one
// for the cell-changing events).
using TCellValidateEvent = std::function<void(TObject* Sender, int ACol, int ARow, QString& Value, bool& Valid)>;
using TEditCellDoneEvent = std::function<void(TObject* Sender, int ACol, int ARow)>;
using TEditChangeEvent = std::function<void(TObject* Sender, int ACol, int ARow, const QString& Value)>;
using TComboChangeEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, int AItemIndex, const QString& ASelection)>;
using TComboObjectChangeEvent = std::function<void(TObject* Sender, int ACol, int ARow, int AItemIndex,
                                                   const QString& ASelection, TObject* AObject)>;
// The editor link of the application; this version passes none (nullptr).
class TEditLink;
using TGetEditorPropEvent = std::function<void(TObject* Sender, int ACol, int ARow, TEditLink* AEditLink)>;
using TRowChangingEvent = std::function<void(TObject* Sender, int OldRow, int NewRow, bool& Allow)>;
using TColChangingEvent = std::function<void(TObject* Sender, int OldCol, int NewCol, bool& Allow)>;
using TCellChangingEvent =
    std::function<void(TObject* Sender, int OldRow, int OldCol, int NewRow, int NewCol, bool& Allow)>;
using TRowChangedEvent = std::function<void(TObject* Sender, int OldRow, int NewRow)>;
using TClipboardEvent = std::function<void(TObject* Sender, bool& Allow)>;
using TClipboardPasteCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, QString& Value, bool& Allow)>;
using TClipboardAfterPasteCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, const QString& Value)>;
using TAutoAdvanceEvent =
    std::function<void(TObject* Sender, int OldRow, int OldCol, int& NewRow, int& NewCol, bool& Allow)>;
using TCanClickCellEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& Allow)>;

// The editing area's state: the default editor, check box texts, password character, invalid-entry balloon,
// edit mask and the editing bookkeeping.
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

    // Edit bookkeeping.
    bool FModified = false;
    QString FOldCellText;
    QString FNewCellText;
    QString FOldCellTextWide;
    QChar FStartEditChar;
    int FOldCol = -1;
    int FOldRow = -1;
    bool FOldModifiedValue = false;
    bool FBlockFocus = false;
    bool FBlockKill = false;
    bool FEntered = false;
    bool FEditing = false;
    bool FSpecialEditor = false;
    bool FEditActive = false;
    bool FValidating = false;
    int FMaxEditLength = 0;
    int FMaxComboLength = 0;
    bool FSpinUpClick = false;
    bool FSpinDnClick = false;
    // The kind of the cell being edited, and whether an editor is open.
    TEditorType EditControl = edNormal;
    bool EditMode = false;
    bool FAlwaysValidate = false;
    bool FShowEditProcess = false;
    bool FEditStart = false;
    QString FEditText;
    QString FEditWideText;
    bool FNoEditChange = false;
    QString FCellCache;
    // Validation and cell change.
    bool FGridModified = false;
    bool FForceSel = false;
    int FOldRowSel = -1;
    bool FDisableChange = false;
    // Esc in a special editor: the commit hides the editor and stores nothing (the cell keeps its value).
    bool FCancelEdit = false;
    // A refused value after Enter, Up or Down: the automatic advance is suppressed for that key.
    bool FNoAutoAdvance = false;
    // The text editor's settings.
    QString FValidChars;
    std::bitset<256> FValidCharSet;
    bool FExcelStyleDecimalSeparator = false;
    bool FMultilineCells = false;
    bool FLookup = false;
    bool FLookupCaseSensitive = false;
    bool FLookupHistory = false;
    bool FEditWithTags = false;
    // The editor was opened by a left click: the editor puts its caret at the click.
    bool LButFlg = false;
    // Advance on Enter: the cell the running advance started at.
    int FAECol = -1;
    int FAERow = -1;
    // The selection at the start of the last key-down.
    TGridRect FMoveSelection{-1, -1, -1, -1};
    // The editors the grid shows itself: the combo (created by the constructor, a child of the grid) and the
    // special editor that is open (nullptr for the text editor, the check box and the date-and-time picker).
    TGridCombo* EditCombo = nullptr;
    QWidget* EditCtrl = nullptr;
};
