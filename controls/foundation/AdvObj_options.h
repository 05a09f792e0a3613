// Option objects of the grid: navigation, mouse actions, bands, synchronisation, focus frame switch and
// search footer. The grid creates and owns each one and assigns its notification events; a setter reaches
// the grid (repaint, refresh of the find bar) only through those events, so the objects need no grid type.
// Assign copies from an object of the same class only (any other source is ignored) and fires nothing.
#pragma once

#include "controls/foundation/AdvObj.h"
#include "platform/Classes.h"
#include "platform/Graphics.h"

#include <QPointer>
#include <QString>

// A property that only stores its value.
#define ADVOBJ_PLAIN(Type, Name, Default)      \
public:                                        \
    Type Name() const { return F##Name; }      \
    void Set##Name(Type Value) { F##Name = Value; } \
                                               \
private:                                       \
    Type F##Name = Default;

// Keyboard and clipboard behaviour.
class TNavigation : public TObject {
public:
    explicit TNavigation(TObject* AOwner = nullptr) : FOwner(AOwner) {}
    TObject* Owner() const { return FOwner; }
    void Assign(const TObject* Source);
    void Assign(const TNavigation& Source);

    ADVOBJ_PLAIN(bool, AllowInsertRow, false)
    ADVOBJ_PLAIN(bool, AllowDeleteRow, false)
    ADVOBJ_PLAIN(bool, AdvanceOnEnter, false)
public:
    bool AdvanceInsert() const { return FAdvanceInsert; }
    // Fires OnChange when the value changes.
    void SetAdvanceInsert(bool Value);
    ADVOBJ_PLAIN(bool, AutoGotoWhenSorted, false)
    ADVOBJ_PLAIN(bool, AutoGotoIncremental, false)
    ADVOBJ_PLAIN(bool, AutoComboDropSize, false)
    ADVOBJ_PLAIN(bool, AllowClipboardShortCuts, false)
    ADVOBJ_PLAIN(bool, AllowRTFClipboard, false)
    ADVOBJ_PLAIN(bool, AllowSmartClipboard, false)
    ADVOBJ_PLAIN(bool, AllowClipboardAlways, false)
    ADVOBJ_PLAIN(bool, AllowClipboardColGrow, true)
    ADVOBJ_PLAIN(bool, AllowClipboardRowGrow, true)
    ADVOBJ_PLAIN(TClipboardPasteAction, ClipboardPasteAction, paReplace)
    ADVOBJ_PLAIN(bool, CopyHTMLTagsToClipboard, true)
public:
    TAdvanceDirection AdvanceDirection() const { return FAdvanceDirection; }
    // Fires OnChange when the value changes.
    void SetAdvanceDirection(TAdvanceDirection Value);
    bool AdvanceAuto() const { return FAdvanceAuto; }
    // Turning it on also turns AdvanceOnEnter on (no event).
    void SetAdvanceAuto(bool Value);
    ADVOBJ_PLAIN(bool, AdvanceAutoEdit, true)
    ADVOBJ_PLAIN(bool, CursorWalkEditor, false)
    ADVOBJ_PLAIN(bool, CursorWalkAlwaysEdit, true)
    ADVOBJ_PLAIN(bool, MoveRowOnSort, false)
    ADVOBJ_PLAIN(bool, KeepScrollOnSort, false)
    ADVOBJ_PLAIN(bool, ImproveMaskSel, false)
    ADVOBJ_PLAIN(bool, AlwaysEdit, false)
    ADVOBJ_PLAIN(TInsertPosition, InsertPosition, pInsertBefore)
    ADVOBJ_PLAIN(bool, LineFeedOnEnter, false)
    ADVOBJ_PLAIN(THomeEndAction, HomeEndKey, heFirstLastColumn)
    ADVOBJ_PLAIN(bool, KeepHorizScroll, false)
    ADVOBJ_PLAIN(bool, AllowFmtClipboard, false)
    ADVOBJ_PLAIN(bool, TabToNextAtEnd, false)
    ADVOBJ_PLAIN(bool, EditSelectAll, true)
    ADVOBJ_PLAIN(TAdvanceDirection, TabAdvanceDirection, adLeftRight)
    ADVOBJ_PLAIN(bool, SkipFixedCells, true)
    ADVOBJ_PLAIN(bool, SkipDisabledRows, true)
    ADVOBJ_PLAIN(bool, AllowCtrlEnter, true)
    ADVOBJ_PLAIN(bool, AppendOnArrowDown, false)
    ADVOBJ_PLAIN(bool, LeftRightRowSelect, true)
    ADVOBJ_PLAIN(bool, MoveScrollOnly, false)
    ADVOBJ_PLAIN(bool, ComboGetUpDown, true)
    ADVOBJ_PLAIN(bool, AdvanceOnEnterLoop, true)
    ADVOBJ_PLAIN(TCursorAdvance, CursorAdvance, caDefault)
    ADVOBJ_PLAIN(bool, AdvanceSkipReadOnlyCells, true)
    ADVOBJ_PLAIN(bool, CursorMoveRows, false)

public:
    TNotifyEvent OnChange;

private:
    void changed();
    TObject* FOwner;
    bool FAdvanceInsert = false;
    TAdvanceDirection FAdvanceDirection = adLeftRight;
    bool FAdvanceAuto = false;
};

// Mouse behaviour.
class TMouseActions : public TObject {
public:
    explicit TMouseActions(TObject* AOwner = nullptr) : FOwner(AOwner) {}
    TObject* Owner() const { return FOwner; }
    void Assign(const TObject* Source);
    void Assign(const TMouseActions& Source);

    ADVOBJ_PLAIN(bool, ColSelect, false)
    ADVOBJ_PLAIN(bool, RowSelect, false)
    ADVOBJ_PLAIN(bool, AllSelect, false)
    ADVOBJ_PLAIN(bool, DirectEdit, false)
    ADVOBJ_PLAIN(bool, DirectComboDrop, false)
    ADVOBJ_PLAIN(bool, DirectComboClose, false)
    ADVOBJ_PLAIN(bool, DirectDateClose, false)
    ADVOBJ_PLAIN(bool, DirectDateDrop, false)
public:
    // The three disjunct modes exclude each other only while the grid is being designed.
    bool DisjunctRowSelect() const { return FDisjunctRowSelect; }
    void SetDisjunctRowSelect(bool Value);
    bool DisjunctColSelect() const { return FDisjunctColSelect; }
    void SetDisjunctColSelect(bool Value);
    // Second name of the DisjunctRowSelect field, without the setter's rule.
    bool DisjunctRowSelectDirect() const { return FDisjunctRowSelect; }
    void SetDisjunctRowSelectDirect(bool Value) { FDisjunctRowSelect = Value; }
    ADVOBJ_PLAIN(bool, AllColumnSize, false)
    ADVOBJ_PLAIN(bool, AllRowSize, false)
    ADVOBJ_PLAIN(bool, CaretPositioning, false)
    ADVOBJ_PLAIN(bool, SizeFixedCol, false)
    ADVOBJ_PLAIN(bool, SizeFixedRow, false)
public:
    bool DisjunctCellSelect() const { return FDisjunctCellSelect; }
    void SetDisjunctCellSelect(bool Value);
    ADVOBJ_PLAIN(TGridFixedCellEdit, FixedRowsEdit, fceNone)
    ADVOBJ_PLAIN(TGridFixedCellEdit, FixedColsEdit, fceNone)
    ADVOBJ_PLAIN(TGridFixedCellEditor, FixedRowsEditor, fceEdit)
    ADVOBJ_PLAIN(TGridFixedCellEditor, FixedColsEditor, fceEdit)
public:
    bool HotmailRowSelect() const { return FHotmailRowSelect; }
    // Turning it on also turns DisjunctRowSelect and CheckAllCheck on; always fires OnInvalidate.
    void SetHotmailRowSelect(bool Value);
    ADVOBJ_PLAIN(bool, RangeSelectAndEdit, false)
    ADVOBJ_PLAIN(bool, NoAutoRangeScroll, false)
    ADVOBJ_PLAIN(bool, PreciseCheckBoxCheck, false)
    ADVOBJ_PLAIN(bool, PreciseNodeClick, true)
    ADVOBJ_PLAIN(bool, CheckAllCheck, false)
    ADVOBJ_PLAIN(bool, NodeAllExpandContract, false)
    ADVOBJ_PLAIN(bool, MoveRowOnNodeClick, false)
    ADVOBJ_PLAIN(bool, RowSelectPersistent, false)
    ADVOBJ_PLAIN(bool, SelectOnRightClick, false)
    ADVOBJ_PLAIN(bool, NoScrollOnPartialRow, false)
    ADVOBJ_PLAIN(int, WheelIncrement, 0)
public:
    TWheelAction WheelAction() const { return FWheelAction; }
    // Fires OnChange when the value changes.
    void SetWheelAction(TWheelAction Value);
    ADVOBJ_PLAIN(bool, AutoSizeColOnDblClick, true)
public:
    bool EditOnDblClickOnly() const { return FEditOnDblClickOnly; }
    // Turning it on fires OnDisableEdit.
    void SetEditOnDblClickOnly(bool Value);
    ADVOBJ_PLAIN(bool, DisjunctRowSelectNoCtrl, false)
public:
    const TStringList& FixedComboValues() const { return FFixedComboValues; }
    // Copies the given strings into the owned list.
    void SetFixedComboValues(const TStringList& Value) { FFixedComboValues = Value; }

    TNotifyEvent OnChange;
    TNotifyEvent OnInvalidate;
    TIsDesigningEvent OnIsDesigning;
    TNotifyEvent OnDisableEdit;

private:
    bool isDesigning();
    TObject* FOwner;
    bool FDisjunctRowSelect = false;
    bool FDisjunctColSelect = false;
    bool FDisjunctCellSelect = false;
    bool FHotmailRowSelect = false;
    TWheelAction FWheelAction = waMoveSelection;
    bool FEditOnDblClickOnly = false;
    TStringList FFixedComboValues;
};

// Alternating row colours.
class TBands : public TObject {
public:
    explicit TBands(TObject* AOwner = nullptr) : FOwner(AOwner) {}
    TObject* Owner() const { return FOwner; }
    void Assign(const TObject* Source);
    void Assign(const TBands& Source);

    ADVOBJ_PLAIN(bool, Print, false)
public:
    bool Active() const { return FActive; }
    // Fires OnChange when the value changes.
    void SetActive(bool Value);
    // Always PrimaryLength + SecondaryLength.
    int TotalLength() const { return FTotalLength; }
    // Lengths below 0 are taken as 0. Lengths and colours fire OnChange on a change while Active.
    int SecondaryLength() const { return FSecondaryLength; }
    void SetSecondaryLength(int Value);
    int PrimaryLength() const { return FPrimaryLength; }
    void SetPrimaryLength(int Value);
    TColor SecondaryColor() const { return FSecondaryColor; }
    void SetSecondaryColor(TColor Value);
    TColor PrimaryColor() const { return FPrimaryColor; }
    void SetPrimaryColor(TColor Value);
    // Whether a data row takes PrimaryColor: (ARow - AFixedRows) mod TotalLength < PrimaryLength, with the
    // remainder taken non-negative; with both lengths 0 every row is primary.
    bool IsPrimaryRow(int ARow, int AFixedRows) const;

    TNotifyEvent OnChange;

private:
    void changedWhileActive();
    TObject* FOwner;
    bool FActive = false;
    int FTotalLength = 2;
    int FSecondaryLength = 1;
    int FPrimaryLength = 1;
    TColor FSecondaryColor = clWindow;
    TColor FPrimaryColor = clInfoBk;
};

// Another grid whose scrolling, selection and moves follow the owner's. The other grid may be destroyed
// first, so it is held by a guarded pointer.
class TSyncGrid : public TObject {
public:
    explicit TSyncGrid(TObject* AOwner = nullptr) : FOwner(AOwner) {}
    TObject* Owner() const { return FOwner; }
    void Assign(const TObject* Source);
    void Assign(const TSyncGrid& Source);

    ADVOBJ_PLAIN(bool, ScrollHorizontal, false)
public:
    TObject* Grid() const { return FGrid.data(); }
    // Ignored when Value is the owner itself.
    void SetGrid(TObject* Value);
    ADVOBJ_PLAIN(bool, ScrollVertical, false)
    ADVOBJ_PLAIN(bool, SelectionRow, false)
    ADVOBJ_PLAIN(bool, SelectionColumn, false)
    ADVOBJ_PLAIN(bool, MoveRow, false)
    ADVOBJ_PLAIN(bool, MoveColumn, false)

private:
    TObject* FOwner;
    QPointer<TObject> FGrid;
};

// Shows the focus frame around the cell whose in-place editor opens.
class TFocusHelper : public TObject {
public:
    explicit TFocusHelper(TObject* AOwner = nullptr) : FOwner(AOwner) {}
    TObject* Owner() const { return FOwner; }
    void Assign(const TObject* Source);
    void Assign(const TFocusHelper& Source) { FEnabled = Source.FEnabled; }

    ADVOBJ_PLAIN(bool, Enabled, false)

private:
    TObject* FOwner;
};

// Settings of the find bar under the grid. Every setter stores and fires OnChange; the Show* flags and
// Visible fire only when the value changes.
class TSearchFooter : public TObject {
public:
    // The captions and hints are set only for a grid created on a form being designed; at run time
    // they come from the form.
    TSearchFooter(TObject* AOwner, bool InitDesign);
    TObject* Owner() const { return FOwner; }
    void Assign(const TObject* Source);
    void Assign(const TSearchFooter& Source);

    bool ShowFindPrev() const { return FShowFindPrev; }
    void SetShowFindPrev(bool Value);
    bool ShowFindNext() const { return FShowFindNext; }
    void SetShowFindNext(bool Value);
    QString FindNextCaption() const { return FFindNextCaption; }
    void SetFindNextCaption(const QString& Value);
    QString FindPrevCaption() const { return FFindPrevCaption; }
    void SetFindPrevCaption(const QString& Value);
    TColor ColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool AutoThemeAdapt() const { return FAutoThemeAdapt; }
    void SetAutoThemeAdapt(bool Value);
    bool ShowClose() const { return FShowClose; }
    void SetShowClose(bool Value);
    bool ShowHighLight() const { return FShowHighLight; }
    void SetShowHighLight(bool Value);
    bool ShowMatchCase() const { return FShowMatchCase; }
    void SetShowMatchCase(bool Value);
    QString MatchCaseCaption() const { return FMatchCaseCaption; }
    void SetMatchCaseCaption(const QString& Value);
    QString HintClose() const { return FHintClose; }
    void SetHintClose(const QString& Value);
    QString HintFindPrev() const { return FHintFindPrev; }
    void SetHintFindPrev(const QString& Value);
    QString HintHighlight() const { return FHintHighlight; }
    void SetHintHighlight(const QString& Value);
    QString HintFindNext() const { return FHintFindNext; }
    void SetHintFindNext(const QString& Value);
    bool AutoSearch() const { return FAutoSearch; }
    void SetAutoSearch(bool Value);
    QString LastSearch() const { return FLastSearch; }
    void SetLastSearch(const QString& Value);
    int SearchColumn() const { return FSearchColumn; }
    void SetSearchColumn(int Value);
    bool SearchActiveColumnOnly() const { return FSearchActiveColumnOnly; }
    void SetSearchActiveColumnOnly(bool Value);
    bool SearchMatchStart() const { return FSearchMatchStart; }
    void SetSearchMatchStart(bool Value);
    bool SearchFixedCells() const { return FSearchFixedCells; }
    void SetSearchFixedCells(bool Value);
    bool SearchHiddenRows() const { return FSearchHiddenRows; }
    void SetSearchHiddenRows(bool Value);
    QString HighLightCaption() const { return FHighLightCaption; }
    void SetHighLightCaption(const QString& Value);
    bool AlwaysHighLight() const { return FAlwaysHighLight; }
    void SetAlwaysHighLight(bool Value);
    TSearchDirection SearchDirection() const { return FSearchDirection; }
    void SetSearchDirection(TSearchDirection Value);
    const TFont& Font() const { return FFont; }
    // Copies the given font.
    void SetFont(const TFont& Value);

    TNotifyEvent OnChange;

private:
    void changed();
    template <typename T>
    void store(T& field, const T& value)
    {
        field = value;
        changed();
    }
    template <typename T>
    void storeOnChange(T& field, const T& value)
    {
        if (field == value) return;
        field = value;
        changed();
    }

    TObject* FOwner;
    bool FShowFindPrev = true;
    bool FShowFindNext = true;
    QString FFindNextCaption;
    QString FFindPrevCaption;
    TColor FColorTo = clBtnFace;
    TColor FColor = 0xFFFFFF;
    bool FVisible = false;
    bool FAutoThemeAdapt = false;
    bool FShowClose = true;
    bool FShowHighLight = true;
    bool FShowMatchCase = true;
    QString FMatchCaseCaption;
    QString FHintClose;
    QString FHintFindPrev;
    QString FHintHighlight;
    QString FHintFindNext;
    bool FAutoSearch = true;
    QString FLastSearch;
    int FSearchColumn = -1;
    bool FSearchActiveColumnOnly = false;
    bool FSearchMatchStart = false;
    bool FSearchFixedCells = false;
    bool FSearchHiddenRows = false;
    QString FHighLightCaption;
    bool FAlwaysHighLight = false;
    TSearchDirection FSearchDirection = sdTopBottom;
    TFont FFont;
};

#undef ADVOBJ_PLAIN
