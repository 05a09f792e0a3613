// Option objects of the grid: setters with their notifications and the selective Assign rules.
#include "controls/foundation/AdvObj_options.h"

// ---- TNavigation ----

void TNavigation::changed()
{
    if (OnChange) OnChange(this);
}

void TNavigation::SetAdvanceInsert(bool Value)
{
    if (FAdvanceInsert == Value) return;
    FAdvanceInsert = Value;
    changed();
}

void TNavigation::SetAdvanceDirection(TAdvanceDirection Value)
{
    if (FAdvanceDirection == Value) return;
    FAdvanceDirection = Value;
    changed();
}

void TNavigation::SetAdvanceAuto(bool Value)
{
    if (FAdvanceAuto == Value) return;
    FAdvanceAuto = Value;
    if (Value) FAdvanceOnEnter = true;
}

void TNavigation::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TNavigation*>(Source)) Assign(*src);
}

void TNavigation::Assign(const TNavigation& Source)
{
    if (&Source == this) return;
    // Everything but KeepScrollOnSort and the event.
    FAllowInsertRow = Source.FAllowInsertRow;
    FAllowDeleteRow = Source.FAllowDeleteRow;
    FAdvanceOnEnter = Source.FAdvanceOnEnter;
    FAdvanceInsert = Source.FAdvanceInsert;
    FAutoGotoWhenSorted = Source.FAutoGotoWhenSorted;
    FAutoGotoIncremental = Source.FAutoGotoIncremental;
    FAutoComboDropSize = Source.FAutoComboDropSize;
    FAllowClipboardShortCuts = Source.FAllowClipboardShortCuts;
    FAllowRTFClipboard = Source.FAllowRTFClipboard;
    FAllowSmartClipboard = Source.FAllowSmartClipboard;
    FAllowClipboardAlways = Source.FAllowClipboardAlways;
    FAllowClipboardColGrow = Source.FAllowClipboardColGrow;
    FAllowClipboardRowGrow = Source.FAllowClipboardRowGrow;
    FClipboardPasteAction = Source.FClipboardPasteAction;
    FCopyHTMLTagsToClipboard = Source.FCopyHTMLTagsToClipboard;
    FAdvanceDirection = Source.FAdvanceDirection;
    FAdvanceAuto = Source.FAdvanceAuto;
    FAdvanceAutoEdit = Source.FAdvanceAutoEdit;
    FCursorWalkEditor = Source.FCursorWalkEditor;
    FCursorWalkAlwaysEdit = Source.FCursorWalkAlwaysEdit;
    FMoveRowOnSort = Source.FMoveRowOnSort;
    FImproveMaskSel = Source.FImproveMaskSel;
    FAlwaysEdit = Source.FAlwaysEdit;
    FInsertPosition = Source.FInsertPosition;
    FLineFeedOnEnter = Source.FLineFeedOnEnter;
    FHomeEndKey = Source.FHomeEndKey;
    FKeepHorizScroll = Source.FKeepHorizScroll;
    FAllowFmtClipboard = Source.FAllowFmtClipboard;
    FTabToNextAtEnd = Source.FTabToNextAtEnd;
    FEditSelectAll = Source.FEditSelectAll;
    FTabAdvanceDirection = Source.FTabAdvanceDirection;
    FSkipFixedCells = Source.FSkipFixedCells;
    FSkipDisabledRows = Source.FSkipDisabledRows;
    FAllowCtrlEnter = Source.FAllowCtrlEnter;
    FAppendOnArrowDown = Source.FAppendOnArrowDown;
    FLeftRightRowSelect = Source.FLeftRightRowSelect;
    FMoveScrollOnly = Source.FMoveScrollOnly;
    FComboGetUpDown = Source.FComboGetUpDown;
    FAdvanceOnEnterLoop = Source.FAdvanceOnEnterLoop;
    FCursorAdvance = Source.FCursorAdvance;
    FAdvanceSkipReadOnlyCells = Source.FAdvanceSkipReadOnlyCells;
    FCursorMoveRows = Source.FCursorMoveRows;
}

// ---- TMouseActions ----

bool TMouseActions::isDesigning()
{
    bool designing = false;
    if (OnIsDesigning) OnIsDesigning(this, designing);
    return designing;
}

void TMouseActions::SetDisjunctRowSelect(bool Value)
{
    FDisjunctRowSelect = Value;
    if (Value && isDesigning()) {
        FDisjunctColSelect = false;
        FDisjunctCellSelect = false;
    }
}

void TMouseActions::SetDisjunctColSelect(bool Value)
{
    FDisjunctColSelect = Value;
    if (Value && isDesigning()) {
        FDisjunctRowSelect = false;
        FDisjunctCellSelect = false;
    }
}

void TMouseActions::SetDisjunctCellSelect(bool Value)
{
    FDisjunctCellSelect = Value;
    if (Value && isDesigning()) {
        FDisjunctRowSelect = false;
        FDisjunctColSelect = false;
    }
}

void TMouseActions::SetHotmailRowSelect(bool Value)
{
    FHotmailRowSelect = Value;
    if (Value) {
        FDisjunctRowSelect = true;
        FCheckAllCheck = true;
    }
    if (OnInvalidate) OnInvalidate(this);
}

void TMouseActions::SetEditOnDblClickOnly(bool Value)
{
    FEditOnDblClickOnly = Value;
    if (Value && OnDisableEdit) OnDisableEdit(this);
}

void TMouseActions::SetWheelAction(TWheelAction Value)
{
    if (FWheelAction == Value) return;
    FWheelAction = Value;
    if (OnChange) OnChange(this);
}

void TMouseActions::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TMouseActions*>(Source)) Assign(*src);
}

void TMouseActions::Assign(const TMouseActions& Source)
{
    if (&Source == this) return;
    // Everything but SizeFixedRow, HotmailRowSelect, EditOnDblClickOnly, FixedComboValues and the events.
    FColSelect = Source.FColSelect;
    FRowSelect = Source.FRowSelect;
    FAllSelect = Source.FAllSelect;
    FDirectEdit = Source.FDirectEdit;
    FDirectComboDrop = Source.FDirectComboDrop;
    FDirectComboClose = Source.FDirectComboClose;
    FDirectDateClose = Source.FDirectDateClose;
    FDirectDateDrop = Source.FDirectDateDrop;
    FDisjunctRowSelect = Source.FDisjunctRowSelect;
    FDisjunctColSelect = Source.FDisjunctColSelect;
    FAllColumnSize = Source.FAllColumnSize;
    FAllRowSize = Source.FAllRowSize;
    FCaretPositioning = Source.FCaretPositioning;
    FSizeFixedCol = Source.FSizeFixedCol;
    FDisjunctCellSelect = Source.FDisjunctCellSelect;
    FFixedRowsEdit = Source.FFixedRowsEdit;
    FFixedColsEdit = Source.FFixedColsEdit;
    FFixedRowsEditor = Source.FFixedRowsEditor;
    FFixedColsEditor = Source.FFixedColsEditor;
    FRangeSelectAndEdit = Source.FRangeSelectAndEdit;
    FNoAutoRangeScroll = Source.FNoAutoRangeScroll;
    FPreciseCheckBoxCheck = Source.FPreciseCheckBoxCheck;
    FPreciseNodeClick = Source.FPreciseNodeClick;
    FCheckAllCheck = Source.FCheckAllCheck;
    FNodeAllExpandContract = Source.FNodeAllExpandContract;
    FMoveRowOnNodeClick = Source.FMoveRowOnNodeClick;
    FRowSelectPersistent = Source.FRowSelectPersistent;
    FSelectOnRightClick = Source.FSelectOnRightClick;
    FNoScrollOnPartialRow = Source.FNoScrollOnPartialRow;
    FWheelIncrement = Source.FWheelIncrement;
    FWheelAction = Source.FWheelAction;
    FAutoSizeColOnDblClick = Source.FAutoSizeColOnDblClick;
    FDisjunctRowSelectNoCtrl = Source.FDisjunctRowSelectNoCtrl;
}

// ---- TBands ----

void TBands::changedWhileActive()
{
    if (FActive && OnChange) OnChange(this);
}

void TBands::SetActive(bool Value)
{
    if (FActive == Value) return;
    FActive = Value;
    if (OnChange) OnChange(this);
}

void TBands::SetSecondaryLength(int Value)
{
    if (Value < 0) Value = 0;
    if (FSecondaryLength == Value) return;
    FSecondaryLength = Value;
    FTotalLength = FPrimaryLength + FSecondaryLength;
    changedWhileActive();
}

void TBands::SetPrimaryLength(int Value)
{
    if (Value < 0) Value = 0;
    if (FPrimaryLength == Value) return;
    FPrimaryLength = Value;
    FTotalLength = FPrimaryLength + FSecondaryLength;
    changedWhileActive();
}

void TBands::SetSecondaryColor(TColor Value)
{
    if (FSecondaryColor == Value) return;
    FSecondaryColor = Value;
    changedWhileActive();
}

void TBands::SetPrimaryColor(TColor Value)
{
    if (FPrimaryColor == Value) return;
    FPrimaryColor = Value;
    changedWhileActive();
}

bool TBands::IsPrimaryRow(int ARow, int AFixedRows) const
{
    if (FTotalLength <= 0) return true;
    const long long d = static_cast<long long>(ARow) - AFixedRows;
    long long m = d % FTotalLength;
    if (m < 0) m += FTotalLength;
    return m < FPrimaryLength;
}

void TBands::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TBands*>(Source)) Assign(*src);
}

void TBands::Assign(const TBands& Source)
{
    if (&Source == this) return;
    FActive = Source.FActive;
    FPrimaryColor = Source.FPrimaryColor;
    FPrimaryLength = Source.FPrimaryLength;
    FSecondaryColor = Source.FSecondaryColor;
    FSecondaryLength = Source.FSecondaryLength;
    FPrint = Source.FPrint;
    FTotalLength = FPrimaryLength + FSecondaryLength;
}

// ---- TSyncGrid ----

void TSyncGrid::SetGrid(TObject* Value)
{
    if (Value != nullptr && Value == FOwner) return;
    FGrid = Value;
}

void TSyncGrid::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TSyncGrid*>(Source)) Assign(*src);
}

void TSyncGrid::Assign(const TSyncGrid& Source)
{
    if (&Source == this) return;
    SetGrid(Source.Grid());
    FScrollHorizontal = Source.FScrollHorizontal;
    FScrollVertical = Source.FScrollVertical;
    FSelectionRow = Source.FSelectionRow;
    FSelectionColumn = Source.FSelectionColumn;
    FMoveRow = Source.FMoveRow;
    FMoveColumn = Source.FMoveColumn;
}

// ---- TFocusHelper ----

void TFocusHelper::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TFocusHelper*>(Source)) Assign(*src);
}

// ---- TSearchFooter ----

TSearchFooter::TSearchFooter(TObject* AOwner, bool InitDesign) : FOwner(AOwner)
{
    FFont.SetName(QStringLiteral("Tahoma"));
    FFont.SetHeight(-11);
    FFont.SetColor(clWindowText);
    FFont.SetStyle({});
    if (InitDesign) {
        FFindNextCaption = QStringLiteral("Find &next");
        FFindPrevCaption = QStringLiteral("Find &previous");
        FMatchCaseCaption = QStringLiteral("Match case");
        FHintClose = QStringLiteral("Close");
        FHintFindPrev = QStringLiteral("Find previous occurrence");
        FHintHighlight = QStringLiteral("Highlight occurrences");
        FHintFindNext = QStringLiteral("Find next occurrence");
        FHighLightCaption = QStringLiteral("Highlight");
    }
}

void TSearchFooter::changed()
{
    if (OnChange) OnChange(this);
}

void TSearchFooter::SetShowFindPrev(bool Value) { storeOnChange(FShowFindPrev, Value); }
void TSearchFooter::SetShowFindNext(bool Value) { storeOnChange(FShowFindNext, Value); }
void TSearchFooter::SetFindNextCaption(const QString& Value) { store(FFindNextCaption, Value); }
void TSearchFooter::SetFindPrevCaption(const QString& Value) { store(FFindPrevCaption, Value); }
void TSearchFooter::SetColorTo(TColor Value) { store(FColorTo, Value); }
void TSearchFooter::SetColor(TColor Value) { store(FColor, Value); }
void TSearchFooter::SetVisible(bool Value) { storeOnChange(FVisible, Value); }
void TSearchFooter::SetAutoThemeAdapt(bool Value) { store(FAutoThemeAdapt, Value); }
void TSearchFooter::SetShowClose(bool Value) { store(FShowClose, Value); }
void TSearchFooter::SetShowHighLight(bool Value) { storeOnChange(FShowHighLight, Value); }
void TSearchFooter::SetShowMatchCase(bool Value) { storeOnChange(FShowMatchCase, Value); }
void TSearchFooter::SetMatchCaseCaption(const QString& Value) { store(FMatchCaseCaption, Value); }
void TSearchFooter::SetHintClose(const QString& Value) { store(FHintClose, Value); }
void TSearchFooter::SetHintFindPrev(const QString& Value) { store(FHintFindPrev, Value); }
void TSearchFooter::SetHintHighlight(const QString& Value) { store(FHintHighlight, Value); }
void TSearchFooter::SetHintFindNext(const QString& Value) { store(FHintFindNext, Value); }
void TSearchFooter::SetAutoSearch(bool Value) { store(FAutoSearch, Value); }
void TSearchFooter::SetLastSearch(const QString& Value) { store(FLastSearch, Value); }
void TSearchFooter::SetSearchColumn(int Value) { store(FSearchColumn, Value); }
void TSearchFooter::SetSearchActiveColumnOnly(bool Value) { store(FSearchActiveColumnOnly, Value); }
void TSearchFooter::SetSearchMatchStart(bool Value) { store(FSearchMatchStart, Value); }
void TSearchFooter::SetSearchFixedCells(bool Value) { store(FSearchFixedCells, Value); }
void TSearchFooter::SetSearchHiddenRows(bool Value) { store(FSearchHiddenRows, Value); }
void TSearchFooter::SetHighLightCaption(const QString& Value) { store(FHighLightCaption, Value); }
void TSearchFooter::SetAlwaysHighLight(bool Value) { store(FAlwaysHighLight, Value); }
void TSearchFooter::SetSearchDirection(TSearchDirection Value) { store(FSearchDirection, Value); }

void TSearchFooter::SetFont(const TFont& Value)
{
    FFont.Assign(Value);
    changed();
}

void TSearchFooter::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TSearchFooter*>(Source)) Assign(*src);
}

void TSearchFooter::Assign(const TSearchFooter& Source)
{
    if (&Source == this) return;
    // AutoSearch, SearchFixedCells, AutoThemeAdapt and LastSearch are not copied.
    FAlwaysHighLight = Source.FAlwaysHighLight;
    FColor = Source.FColor;
    FColorTo = Source.FColorTo;
    FFindNextCaption = Source.FFindNextCaption;
    FFindPrevCaption = Source.FFindPrevCaption;
    FMatchCaseCaption = Source.FMatchCaseCaption;
    FHighLightCaption = Source.FHighLightCaption;
    FHintClose = Source.FHintClose;
    FHintFindPrev = Source.FHintFindPrev;
    FHintHighlight = Source.FHintHighlight;
    FHintFindNext = Source.FHintFindNext;
    FShowClose = Source.FShowClose;
    FShowFindNext = Source.FShowFindNext;
    FShowFindPrev = Source.FShowFindPrev;
    FShowHighLight = Source.FShowHighLight;
    FShowMatchCase = Source.FShowMatchCase;
    FSearchActiveColumnOnly = Source.FSearchActiveColumnOnly;
    FSearchMatchStart = Source.FSearchMatchStart;
    FSearchColumn = Source.FSearchColumn;
    FSearchDirection = Source.FSearchDirection;
    FSearchHiddenRows = Source.FSearchHiddenRows;
    FVisible = Source.FVisible;
    FFont.Assign(Source.FFont);
}
