// Option objects of the grid: navigation, mouse actions, bands, synchronisation, focus frame switch and
// search footer. The grid creates and owns each one and assigns its notification events; a setter reaches
// the grid (repaint, refresh of the find bar) only through those events, so the objects need no grid type.
// Assign copies from an object of the same class only (any other source is ignored) and fires nothing.
// Each class keeps the plain values its Assign copies in one struct (T<Name>Values), so Assign copies them
// in one statement and a value added to the struct is copied too; values Assign leaves alone sit beside it.
#pragma once

#include "controls/foundation/AdvObj.h"
#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/Property.h"

#include <QPointer>
#include <QString>

// ---- TNavigation: keyboard and clipboard behaviour ----

// Everything Assign copies: all but KeepScrollOnSort.
struct TNavigationValues {
    bool FAllowInsertRow = false;
    bool FAllowDeleteRow = false;
    bool FAdvanceOnEnter = false;
    bool FAdvanceInsert = false;
    bool FAutoGotoWhenSorted = false;
    bool FAutoGotoIncremental = false;
    bool FAutoComboDropSize = false;
    bool FAllowClipboardShortCuts = false;
    bool FAllowRTFClipboard = false;
    bool FAllowSmartClipboard = false;
    bool FAllowClipboardAlways = false;
    bool FAllowClipboardColGrow = true;
    bool FAllowClipboardRowGrow = true;
    TClipboardPasteAction FClipboardPasteAction = paReplace;
    bool FCopyHTMLTagsToClipboard = true;
    TAdvanceDirection FAdvanceDirection = adLeftRight;
    bool FAdvanceAuto = false;
    bool FAdvanceAutoEdit = true;
    bool FCursorWalkEditor = false;
    bool FCursorWalkAlwaysEdit = true;
    bool FMoveRowOnSort = false;
    bool FImproveMaskSel = false;
    bool FAlwaysEdit = false;
    TInsertPosition FInsertPosition = pInsertBefore;
    bool FLineFeedOnEnter = false;
    THomeEndAction FHomeEndKey = heFirstLastColumn;
    bool FKeepHorizScroll = false;
    bool FAllowFmtClipboard = false;
    bool FTabToNextAtEnd = false;
    bool FEditSelectAll = true;
    TAdvanceDirection FTabAdvanceDirection = adLeftRight;
    bool FSkipFixedCells = true;
    bool FSkipDisabledRows = true;
    bool FAllowCtrlEnter = true;
    bool FAppendOnArrowDown = false;
    bool FLeftRightRowSelect = true;
    bool FMoveScrollOnly = false;
    bool FComboGetUpDown = true;
    bool FAdvanceOnEnterLoop = true;
    TCursorAdvance FCursorAdvance = caDefault;
    bool FAdvanceSkipReadOnlyCells = true;
    bool FCursorMoveRows = false;
};

class TNavigation : public TObject {
public:
    explicit TNavigation(TObject* AOwner = nullptr) : FOwner(AOwner) {}
    TObject* Owner() const { return FOwner; }
    void Assign(const TObject* Source);
    void Assign(const TNavigation& Source);

    PROPERTY(bool, AllowInsertRow, V.FAllowInsertRow)
    PROPERTY(bool, AllowDeleteRow, V.FAllowDeleteRow)
    PROPERTY(bool, AdvanceOnEnter, V.FAdvanceOnEnter)
    // AdvanceInsert and AdvanceDirection fire OnChange when the value changes.
    PROPERTY_STORED(bool, AdvanceInsert, V.FAdvanceInsert, storeAndNotify)
    PROPERTY(bool, AutoGotoWhenSorted, V.FAutoGotoWhenSorted)
    PROPERTY(bool, AutoGotoIncremental, V.FAutoGotoIncremental)
    PROPERTY(bool, AutoComboDropSize, V.FAutoComboDropSize)
    PROPERTY(bool, AllowClipboardShortCuts, V.FAllowClipboardShortCuts)
    PROPERTY(bool, AllowRTFClipboard, V.FAllowRTFClipboard)
    PROPERTY(bool, AllowSmartClipboard, V.FAllowSmartClipboard)
    PROPERTY(bool, AllowClipboardAlways, V.FAllowClipboardAlways)
    PROPERTY(bool, AllowClipboardColGrow, V.FAllowClipboardColGrow)
    PROPERTY(bool, AllowClipboardRowGrow, V.FAllowClipboardRowGrow)
    PROPERTY(TClipboardPasteAction, ClipboardPasteAction, V.FClipboardPasteAction)
    PROPERTY(bool, CopyHTMLTagsToClipboard, V.FCopyHTMLTagsToClipboard)
    PROPERTY_STORED(TAdvanceDirection, AdvanceDirection, V.FAdvanceDirection, storeAndNotify)
    bool AdvanceAuto() const { return V.FAdvanceAuto; }
    // Hand-written: turning it on also turns AdvanceOnEnter on (no event).
    void SetAdvanceAuto(bool Value);
    PROPERTY(bool, AdvanceAutoEdit, V.FAdvanceAutoEdit)
    PROPERTY(bool, CursorWalkEditor, V.FCursorWalkEditor)
    PROPERTY(bool, CursorWalkAlwaysEdit, V.FCursorWalkAlwaysEdit)
    PROPERTY(bool, MoveRowOnSort, V.FMoveRowOnSort)
    PROPERTY(bool, KeepScrollOnSort, FKeepScrollOnSort)
    PROPERTY(bool, ImproveMaskSel, V.FImproveMaskSel)
    PROPERTY(bool, AlwaysEdit, V.FAlwaysEdit)
    PROPERTY(TInsertPosition, InsertPosition, V.FInsertPosition)
    PROPERTY(bool, LineFeedOnEnter, V.FLineFeedOnEnter)
    PROPERTY(THomeEndAction, HomeEndKey, V.FHomeEndKey)
    PROPERTY(bool, KeepHorizScroll, V.FKeepHorizScroll)
    PROPERTY(bool, AllowFmtClipboard, V.FAllowFmtClipboard)
    PROPERTY(bool, TabToNextAtEnd, V.FTabToNextAtEnd)
    PROPERTY(bool, EditSelectAll, V.FEditSelectAll)
    PROPERTY(TAdvanceDirection, TabAdvanceDirection, V.FTabAdvanceDirection)
    PROPERTY(bool, SkipFixedCells, V.FSkipFixedCells)
    PROPERTY(bool, SkipDisabledRows, V.FSkipDisabledRows)
    PROPERTY(bool, AllowCtrlEnter, V.FAllowCtrlEnter)
    PROPERTY(bool, AppendOnArrowDown, V.FAppendOnArrowDown)
    PROPERTY(bool, LeftRightRowSelect, V.FLeftRightRowSelect)
    PROPERTY(bool, MoveScrollOnly, V.FMoveScrollOnly)
    PROPERTY(bool, ComboGetUpDown, V.FComboGetUpDown)
    PROPERTY(bool, AdvanceOnEnterLoop, V.FAdvanceOnEnterLoop)
    PROPERTY(TCursorAdvance, CursorAdvance, V.FCursorAdvance)
    PROPERTY(bool, AdvanceSkipReadOnlyCells, V.FAdvanceSkipReadOnlyCells)
    PROPERTY(bool, CursorMoveRows, V.FCursorMoveRows)

    TNotifyEvent OnChange;

private:
    template <class T>
    void storeAndNotify(T& field, const T& value)
    {
        property::storeChanged(field, value, [this] { if (OnChange) OnChange(this); });
    }
    TObject* FOwner;
    TNavigationValues V;
    bool FKeepScrollOnSort = false;
};

// ---- TMouseActions: mouse behaviour ----

// Everything Assign copies: all but SizeFixedRow, HotmailRowSelect, EditOnDblClickOnly and FixedComboValues.
struct TMouseActionsValues {
    bool FColSelect = false;
    bool FRowSelect = false;
    bool FAllSelect = false;
    bool FDirectEdit = false;
    bool FDirectComboDrop = false;
    bool FDirectComboClose = false;
    bool FDirectDateClose = false;
    bool FDirectDateDrop = false;
    bool FDisjunctRowSelect = false;
    bool FDisjunctColSelect = false;
    bool FAllColumnSize = false;
    bool FAllRowSize = false;
    bool FCaretPositioning = false;
    bool FSizeFixedCol = false;
    bool FDisjunctCellSelect = false;
    TGridFixedCellEdit FFixedRowsEdit = fceNone;
    TGridFixedCellEdit FFixedColsEdit = fceNone;
    TGridFixedCellEditor FFixedRowsEditor = fceEdit;
    TGridFixedCellEditor FFixedColsEditor = fceEdit;
    bool FRangeSelectAndEdit = false;
    bool FNoAutoRangeScroll = false;
    bool FPreciseCheckBoxCheck = false;
    bool FPreciseNodeClick = true;
    bool FCheckAllCheck = false;
    bool FNodeAllExpandContract = false;
    bool FMoveRowOnNodeClick = false;
    bool FRowSelectPersistent = false;
    bool FSelectOnRightClick = false;
    bool FNoScrollOnPartialRow = false;
    int FWheelIncrement = 0;
    TWheelAction FWheelAction = waMoveSelection;
    bool FAutoSizeColOnDblClick = true;
    bool FDisjunctRowSelectNoCtrl = false;
};

class TMouseActions : public TObject {
public:
    explicit TMouseActions(TObject* AOwner = nullptr) : FOwner(AOwner) {}
    TObject* Owner() const { return FOwner; }
    void Assign(const TObject* Source);
    void Assign(const TMouseActions& Source);

    PROPERTY(bool, ColSelect, V.FColSelect)
    PROPERTY(bool, RowSelect, V.FRowSelect)
    PROPERTY(bool, AllSelect, V.FAllSelect)
    PROPERTY(bool, DirectEdit, V.FDirectEdit)
    PROPERTY(bool, DirectComboDrop, V.FDirectComboDrop)
    PROPERTY(bool, DirectComboClose, V.FDirectComboClose)
    PROPERTY(bool, DirectDateClose, V.FDirectDateClose)
    PROPERTY(bool, DirectDateDrop, V.FDirectDateDrop)
    // Hand-written: the three disjunct modes exclude each other while the grid is being designed.
    bool DisjunctRowSelect() const { return V.FDisjunctRowSelect; }
    void SetDisjunctRowSelect(bool Value);
    bool DisjunctColSelect() const { return V.FDisjunctColSelect; }
    void SetDisjunctColSelect(bool Value);
    // Second name of the DisjunctRowSelect field, without the setter's rule.
    PROPERTY(bool, DisjunctRowSelectDirect, V.FDisjunctRowSelect)
    PROPERTY(bool, AllColumnSize, V.FAllColumnSize)
    PROPERTY(bool, AllRowSize, V.FAllRowSize)
    PROPERTY(bool, CaretPositioning, V.FCaretPositioning)
    PROPERTY(bool, SizeFixedCol, V.FSizeFixedCol)
    PROPERTY(bool, SizeFixedRow, FSizeFixedRow)
    bool DisjunctCellSelect() const { return V.FDisjunctCellSelect; }
    void SetDisjunctCellSelect(bool Value);
    PROPERTY(TGridFixedCellEdit, FixedRowsEdit, V.FFixedRowsEdit)
    PROPERTY(TGridFixedCellEdit, FixedColsEdit, V.FFixedColsEdit)
    PROPERTY(TGridFixedCellEditor, FixedRowsEditor, V.FFixedRowsEditor)
    PROPERTY(TGridFixedCellEditor, FixedColsEditor, V.FFixedColsEditor)
    bool HotmailRowSelect() const { return FHotmailRowSelect; }
    // Hand-written: turning it on also turns DisjunctRowSelect and CheckAllCheck on; always fires
    // OnInvalidate.
    void SetHotmailRowSelect(bool Value);
    PROPERTY(bool, RangeSelectAndEdit, V.FRangeSelectAndEdit)
    PROPERTY(bool, NoAutoRangeScroll, V.FNoAutoRangeScroll)
    PROPERTY(bool, PreciseCheckBoxCheck, V.FPreciseCheckBoxCheck)
    PROPERTY(bool, PreciseNodeClick, V.FPreciseNodeClick)
    PROPERTY(bool, CheckAllCheck, V.FCheckAllCheck)
    PROPERTY(bool, NodeAllExpandContract, V.FNodeAllExpandContract)
    PROPERTY(bool, MoveRowOnNodeClick, V.FMoveRowOnNodeClick)
    PROPERTY(bool, RowSelectPersistent, V.FRowSelectPersistent)
    PROPERTY(bool, SelectOnRightClick, V.FSelectOnRightClick)
    PROPERTY(bool, NoScrollOnPartialRow, V.FNoScrollOnPartialRow)
    PROPERTY(int, WheelIncrement, V.FWheelIncrement)
    // Fires OnChange when the value changes.
    PROPERTY_STORED(TWheelAction, WheelAction, V.FWheelAction, storeAndNotify)
    PROPERTY(bool, AutoSizeColOnDblClick, V.FAutoSizeColOnDblClick)
    bool EditOnDblClickOnly() const { return FEditOnDblClickOnly; }
    // Hand-written: turning it on fires OnDisableEdit.
    void SetEditOnDblClickOnly(bool Value);
    PROPERTY(bool, DisjunctRowSelectNoCtrl, V.FDisjunctRowSelectNoCtrl)
    // Owned: the getter lends the list, the setter copies the given strings into it.
    const TStringList& FixedComboValues() const { return FFixedComboValues; }
    void SetFixedComboValues(const TStringList& Value) { FFixedComboValues = Value; }

    TNotifyEvent OnChange;
    TNotifyEvent OnInvalidate;
    TIsDesigningEvent OnIsDesigning;
    TNotifyEvent OnDisableEdit;

private:
    template <class T>
    void storeAndNotify(T& field, const T& value)
    {
        property::storeChanged(field, value, [this] { if (OnChange) OnChange(this); });
    }
    bool isDesigning();
    TObject* FOwner;
    TMouseActionsValues V;
    bool FSizeFixedRow = false;
    bool FHotmailRowSelect = false;
    bool FEditOnDblClickOnly = false;
    TStringList FFixedComboValues;
};

// ---- TBands: alternating row colours ----

// Everything Assign copies (TotalLength follows from the two lengths).
struct TBandsValues {
    bool FActive = false;
    bool FPrint = false;
    int FSecondaryLength = 1;
    int FPrimaryLength = 1;
    TColor FSecondaryColor = clWindow;
    TColor FPrimaryColor = clInfoBk;
};

class TBands : public TObject {
public:
    explicit TBands(TObject* AOwner = nullptr) : FOwner(AOwner) {}
    TObject* Owner() const { return FOwner; }
    void Assign(const TObject* Source);
    void Assign(const TBands& Source);

    PROPERTY(bool, Print, V.FPrint)
    // Fires OnChange when the value changes.
    PROPERTY_STORED(bool, Active, V.FActive, storeAndNotify)
    // Always PrimaryLength + SecondaryLength.
    int TotalLength() const { return FTotalLength; }
    // Hand-written: lengths below 0 are taken as 0 and TotalLength follows. Lengths and colours fire
    // OnChange on a change while Active.
    int SecondaryLength() const { return V.FSecondaryLength; }
    void SetSecondaryLength(int Value);
    int PrimaryLength() const { return V.FPrimaryLength; }
    void SetPrimaryLength(int Value);
    PROPERTY_STORED(TColor, SecondaryColor, V.FSecondaryColor, storeAndNotifyWhileActive)
    PROPERTY_STORED(TColor, PrimaryColor, V.FPrimaryColor, storeAndNotifyWhileActive)
    // Whether a data row takes PrimaryColor: (ARow - AFixedRows) mod TotalLength < PrimaryLength, with the
    // remainder taken non-negative; with both lengths 0 every row is primary.
    bool IsPrimaryRow(int ARow, int AFixedRows) const;

    TNotifyEvent OnChange;

private:
    template <class T>
    void storeAndNotify(T& field, const T& value)
    {
        property::storeChanged(field, value, [this] { if (OnChange) OnChange(this); });
    }
    template <class T>
    void storeAndNotifyWhileActive(T& field, const T& value)
    {
        property::storeChanged(field, value, [this] { changedWhileActive(); });
    }
    void changedWhileActive();
    TObject* FOwner;
    TBandsValues V;
    int FTotalLength = 2;
};

// ---- TSyncGrid: another grid whose scrolling, selection and moves follow the owner's ----

// Everything Assign copies besides the grid itself.
struct TSyncGridValues {
    bool FScrollHorizontal = false;
    bool FScrollVertical = false;
    bool FSelectionRow = false;
    bool FSelectionColumn = false;
    bool FMoveRow = false;
    bool FMoveColumn = false;
};

// The other grid may be destroyed first, so it is held by a guarded pointer.
class TSyncGrid : public TObject {
public:
    explicit TSyncGrid(TObject* AOwner = nullptr) : FOwner(AOwner) {}
    TObject* Owner() const { return FOwner; }
    // Copies the values and the grid (through SetGrid, so never the owner itself).
    void Assign(const TObject* Source);
    void Assign(const TSyncGrid& Source);

    PROPERTY(bool, ScrollHorizontal, V.FScrollHorizontal)
    TObject* Grid() const { return FGrid.data(); }
    // Hand-written: ignored when Value is the owner itself.
    void SetGrid(TObject* Value);
    PROPERTY(bool, ScrollVertical, V.FScrollVertical)
    PROPERTY(bool, SelectionRow, V.FSelectionRow)
    PROPERTY(bool, SelectionColumn, V.FSelectionColumn)
    PROPERTY(bool, MoveRow, V.FMoveRow)
    PROPERTY(bool, MoveColumn, V.FMoveColumn)

private:
    TObject* FOwner;
    TSyncGridValues V;
    QPointer<TObject> FGrid;
};

// ---- TFocusHelper: shows the focus frame around the cell whose in-place editor opens ----

struct TFocusHelperValues {
    bool FEnabled = false;
};

class TFocusHelper : public TObject {
public:
    explicit TFocusHelper(TObject* AOwner = nullptr) : FOwner(AOwner) {}
    TObject* Owner() const { return FOwner; }
    void Assign(const TObject* Source);
    void Assign(const TFocusHelper& Source) { V = Source.V; }

    PROPERTY(bool, Enabled, V.FEnabled)

private:
    TObject* FOwner;
    TFocusHelperValues V;
};

// ---- TSearchFooter: settings of the find bar under the grid ----

// Everything Assign copies besides the font: all but AutoSearch, SearchFixedCells, AutoThemeAdapt and
// LastSearch.
struct TSearchFooterValues {
    bool FShowFindPrev = true;
    bool FShowFindNext = true;
    QString FFindNextCaption;
    QString FFindPrevCaption;
    TColor FColorTo = clBtnFace;
    TColor FColor = 0xFFFFFF;
    bool FVisible = false;
    bool FShowClose = true;
    bool FShowHighLight = true;
    bool FShowMatchCase = true;
    QString FMatchCaseCaption;
    QString FHintClose;
    QString FHintFindPrev;
    QString FHintHighlight;
    QString FHintFindNext;
    int FSearchColumn = -1;
    bool FSearchActiveColumnOnly = false;
    bool FSearchMatchStart = false;
    bool FSearchHiddenRows = false;
    QString FHighLightCaption;
    bool FAlwaysHighLight = false;
    TSearchDirection FSearchDirection = sdTopBottom;
};

// Every setter stores and fires OnChange; the Show* flags and Visible fire only when the value changes.
class TSearchFooter : public TObject {
public:
    // The captions and hints are set only for a grid created on a form being designed; at run time
    // they come from the form.
    TSearchFooter(TObject* AOwner, bool InitDesign);
    // The captions and hints a grid placed while designing gets: what the program's forms store.
    void SetDesignTexts();
    TObject* Owner() const { return FOwner; }
    void Assign(const TObject* Source);
    void Assign(const TSearchFooter& Source);

    PROPERTY_STORED(bool, ShowFindPrev, V.FShowFindPrev, storeOnChange)
    PROPERTY_STORED(bool, ShowFindNext, V.FShowFindNext, storeOnChange)
    PROPERTY_STORED(QString, FindNextCaption, V.FFindNextCaption, store)
    PROPERTY_STORED(QString, FindPrevCaption, V.FFindPrevCaption, store)
    PROPERTY_STORED(TColor, ColorTo, V.FColorTo, store)
    PROPERTY_STORED(TColor, Color, V.FColor, store)
    PROPERTY_STORED(bool, Visible, V.FVisible, storeOnChange)
    PROPERTY_STORED(bool, AutoThemeAdapt, FAutoThemeAdapt, store)
    PROPERTY_STORED(bool, ShowClose, V.FShowClose, store)
    PROPERTY_STORED(bool, ShowHighLight, V.FShowHighLight, storeOnChange)
    PROPERTY_STORED(bool, ShowMatchCase, V.FShowMatchCase, storeOnChange)
    PROPERTY_STORED(QString, MatchCaseCaption, V.FMatchCaseCaption, store)
    PROPERTY_STORED(QString, HintClose, V.FHintClose, store)
    PROPERTY_STORED(QString, HintFindPrev, V.FHintFindPrev, store)
    PROPERTY_STORED(QString, HintHighlight, V.FHintHighlight, store)
    PROPERTY_STORED(QString, HintFindNext, V.FHintFindNext, store)
    PROPERTY_STORED(bool, AutoSearch, FAutoSearch, store)
    PROPERTY_STORED(QString, LastSearch, FLastSearch, store)
    PROPERTY_STORED(int, SearchColumn, V.FSearchColumn, store)
    PROPERTY_STORED(bool, SearchActiveColumnOnly, V.FSearchActiveColumnOnly, store)
    PROPERTY_STORED(bool, SearchMatchStart, V.FSearchMatchStart, store)
    PROPERTY_STORED(bool, SearchFixedCells, FSearchFixedCells, store)
    PROPERTY_STORED(bool, SearchHiddenRows, V.FSearchHiddenRows, store)
    PROPERTY_STORED(QString, HighLightCaption, V.FHighLightCaption, store)
    PROPERTY_STORED(bool, AlwaysHighLight, V.FAlwaysHighLight, store)
    PROPERTY_STORED(TSearchDirection, SearchDirection, V.FSearchDirection, store)
    // Owned: the setter copies the given font and fires OnChange.
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value);

    TNotifyEvent OnChange;

private:
    void changed();
    template <typename T>
    void store(T& field, const T& value)
    {
        property::storeThen(field, value, [this] { changed(); });
    }
    template <typename T>
    void storeOnChange(T& field, const T& value)
    {
        property::storeChanged(field, value, [this] { changed(); });
    }

    TObject* FOwner;
    TSearchFooterValues V;
    bool FAutoThemeAdapt = false;
    bool FAutoSearch = true;
    QString FLastSearch;
    bool FSearchFixedCells = false;
    TFont FFont;
};
