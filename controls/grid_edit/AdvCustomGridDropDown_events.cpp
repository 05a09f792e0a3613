// The grid drop-down's events of its pop-up grid: the binding made at every opening and the forwarders that
// raise the drop-down's own events.
#include "controls/grid_edit/AdvCustomGridDropDown.h"

#include <functional>
#include <type_traits>

namespace AdvCustomGridDropDown {

namespace {

// Whether a forwarder takes exactly the event's arguments: a reference taken by value would compile and
// silently drop what the handler writes back.
template <class Event, class Forwarder>
struct SameSignature : std::false_type {};
// Both patterns must deduce the same R and the same A..., so one differing parameter falls back to
// the false primary template. For an event taking (TObject*, int, bool&), a forwarder taking
// (TObject*, int, bool) deduces two different packs and does not match. A const member function
// does not match this pattern either.
template <class R, class... A, class C>
struct SameSignature<std::function<R(A...)>, R (C::*)(A...)> : std::true_type {};

// Runs Call with the pop-up form's activation blocked, so a window the handler opens does not close the pop-up.
template <class F>
void withActivateBlocked(TDropDownForm* Form, F&& Call)
{
    // The old state is read before it is overwritten, because nested calls depend on it. The outer
    // call saves false and sets true, the inner one saves true and puts true back, and only the
    // outer one returns the flag to false. A null Form gives false, and the flag is then left
    // alone throughout.
    const bool was = Form && Form->BlockActivate();
    if (Form) Form->SetBlockActivate(true);
    // The destructor puts the saved state back on every way out, including an exception thrown by
    // the handler; a plain statement after Call would be skipped then. The form pointer is kept
    // for the whole call, so the form has to outlive the handler.
    struct Restore {
        TDropDownForm* f;
        bool v;
        ~Restore()
        {
            if (f) f->SetBlockActivate(v);
        }
    } restore{Form, was};
    // Call runs exactly once and before this function returns, which is why the forwarders can
    // pass lambdas that capture their arguments by reference.
    Call();
}

}  // namespace

// Needs an existing FAdvColGrid, since it is dereferenced without a test. Each assignment replaces
// the handler that was there, so repeated calls do not stack up handlers, and one set directly on
// the pop-up grid for these events is lost at the next binding.
void TCustomAdvGridDropDown::bindGridEvents()
{
    TAdvColGrid& g = *FAdvColGrid;
    // Each event reaches its forwarder through the object, so a descendant's override is the one called.
    const auto bind = [this](auto& Event, auto Forwarder) {
        // Event is deduced as a reference, so the reference is removed before the std::function
        // pattern can match. A mismatch stops the build at the bind line concerned.
        static_assert(SameSignature<std::remove_reference_t<decltype(Event)>, decltype(Forwarder)>::value,
                      "a forwarder takes its grid event's own arguments");
        // The bound object holds the plain this pointer and owns nothing, so the grid must not
        // raise these events once the drop-down is gone. Reference arguments pass through as
        // references, which lets a handler's answer reach the grid.
        Event = std::bind_front(Forwarder, this);
    };
    using D = TCustomAdvGridDropDown;
    // This pair switches the form's activation block directly, the same flag that
    // withActivateBlocked saves and restores.
    bind(g.OnStartBlockFocus, &D::GridStartBlockFocus);
    bind(g.OnEndBlockFocus, &D::GridEndBlockFocus);
    bind(g.OnSelect, &D::GridSelect);
    bind(g.OnAnchorClick, &D::DoGridAnchorClick);
    bind(g.OnAnchorEnter, &D::DoGridAnchorEnter);
    bind(g.OnAnchorExit, &D::DoGridAnchorExit);
    bind(g.OnAnchorHint, &D::DoGridAnchorHint);
    bind(g.OnButtonClick, &D::DoGridButtonClick);
    bind(g.OnCustomCompare, &D::DoGridCustomCompare);
    bind(g.OnRawCompare, &D::DoGridRawCompare);
    bind(g.OnColumnSize, &D::DoGridColumnSize);
    bind(g.OnColumnSizing, &D::DoGridColumnSizing);
    bind(g.OnEndColumnSize, &D::DoGridEndColumnSize);
    bind(g.OnRowSize, &D::DoGridRowSize);
    bind(g.OnRowSizing, &D::DoGridRowSizing);
    bind(g.OnEndRowSize, &D::DoGridEndRowSize);
    bind(g.OnRowMove, &D::DoGridRowMove);
    bind(g.OnRowMoving, &D::DoGridRowMoving);
    bind(g.OnRowMoved, &D::DoGridRowMoved);
    bind(g.OnColumnMove, &D::DoGridColumnMove);
    bind(g.OnColumnMoving, &D::DoGridColumnMoving);
    bind(g.OnColumnMoved, &D::DoGridColumnMoved);
    // Without a handler the grid paints its cells itself.
    if (OnGridCustomCellDraw) bind(g.OnCustomCellDraw, &D::DoGridCustomCellDraw);
    else g.OnCustomCellDraw = nullptr;
    // The choice is made at binding time: a drawing handler assigned later takes effect only when
    // this method runs again. The same holds for OnGridCustomCellDraw above. The other forwarders
    // are bound regardless and look for their handler at each call.
    if (OnGridCustomCellBkgDraw) bind(g.OnCustomCellBkgDraw, &D::DoGridCustomCellBkgDraw);
    else g.OnCustomCellBkgDraw = nullptr;
    bind(g.OnCellBalloon, &D::DoGridCellBalloon);
    bind(g.OnGetAlignment, &D::DoGridGetAlignment);
    bind(g.OnGetCellColor, &D::DoGridGetCellColor);
    bind(g.OnGetCellGradient, &D::DoGridGetCellGradient);
    bind(g.OnGetFloatFormat, &D::DoGridGetFloatFormat);
    bind(g.OnGetEditorType, &D::DoGridGetEditorType);
    bind(g.OnGetEditorProp, &D::DoGridGetEditorProp);
    bind(g.OnCanEditCell, &D::DoGridCanEditCell);
    bind(g.OnEllipsClick, &D::DoGridEllipsClick);
    bind(g.OnGetDisplText, &D::DoGridGetDisplText);
    bind(g.OnGetFormat, &D::DoGridGetFormat);
    bind(g.OnGridHint, &D::DoGridHint);
    bind(g.OnMouseMove, &D::DoGridMouseMove);
    bind(g.OnMouseDown, &D::DoGridMouseDown);
    bind(g.OnMouseUp, &D::DoGridMouseUp);
    bind(g.OnRightClickCell, &D::DoGridRightClickCell);
    bind(g.OnScrollHint, &D::DoGridScrollHint);
    bind(g.OnTopLeftChanged, &D::DoGridTopLeftChanged);
    bind(g.OnSearchEditChange, &D::DoGridSearchEditChange);
    bind(g.OnSpinClick, &D::DoGridSpinClick);
    bind(g.OnAutoAddRow, &D::DoGridAutoAddRow);
    bind(g.OnAutoInsertRow, &D::DoGridInsertRow);
    bind(g.OnAutoInsertCol, &D::DoGridInsertCol);
    bind(g.OnAutoDeleteRow, &D::DoGridDeleteRow);
    bind(g.OnCanAddRow, &D::DoGridCanAddRow);
    bind(g.OnCanInsertRow, &D::DoGridCanInsertRow);
    bind(g.OnCanDeleteRow, &D::DoGridCanDeleteRow);
    bind(g.OnCheckBoxClick, &D::GridCheckBoxClick);
    // The sort handlers keep the chosen item across a header sort, then call their forwarders.
    bind(g.OnCanSort, &D::GridCanSort);
    bind(g.OnClickSort, &D::GridClickSort);
    bind(g.OnSelectCell, &D::GridSelectCell);
}

void TCustomAdvGridDropDown::GridStartBlockFocus(TObject*)
{
    // Without a form there is nothing to block, and the event is ignored.
    if (TDropDownForm* f = ExistingDropDownForm()) f->SetBlockActivate(true);
}

void TCustomAdvGridDropDown::GridEndBlockFocus(TObject*)
{
    // Sets false outright instead of going back to an earlier value. No count is kept, so after
    // two starts the first end already lifts the block.
    if (TDropDownForm* f = ExistingDropDownForm()) f->SetBlockActivate(false);
}

void TCustomAdvGridDropDown::GridCheckBoxClick(TObject* Sender, int ACol, int ARow, bool State)
{
    // State arrives by value, so the handler learns the new state but cannot change it through
    // this event.
    if (OnGridCheckBoxClick) OnGridCheckBoxClick(Sender, ACol, ARow, State);
}

// ---- Forwarders, in their slot order ----------------------------------------------------------------------

void TCustomAdvGridDropDown::DoGridAnchorClick(TObject* Sender, int ARow, int ACol, const QString& Anchor,
                                               bool& AutoHandle)
{
    // The handler is tested first, so the form is looked up and its flag touched only when there
    // is something to run. AutoHandle is captured by reference; what the handler writes goes back
    // to the grid, and without a handler the grid's own value stands.
    if (OnGridAnchorClick)
        withActivateBlocked(ExistingDropDownForm(), [&] { OnGridAnchorClick(Sender, ARow, ACol, Anchor, AutoHandle); });
}

void TCustomAdvGridDropDown::DoGridAnchorEnter(TObject* Sender, int ARow, int ACol, const QString& Anchor)
{
    // Anchor events pass the row before the column, while DoGridButtonClick passes the column
    // first. Both are int, so neither the compiler nor SameSignature notices a swap; keep the
    // order of each event.
    if (OnGridAnchorEnter) OnGridAnchorEnter(Sender, ARow, ACol, Anchor);
}

void TCustomAdvGridDropDown::DoGridAnchorExit(TObject* Sender, int ARow, int ACol, const QString& Anchor)
{
    if (OnGridAnchorExit) OnGridAnchorExit(Sender, ARow, ACol, Anchor);
}

void TCustomAdvGridDropDown::DoGridAnchorHint(TObject* Sender, int ARow, int ACol, QString& Anchor)
{
    // Unlike in the enter and exit events, Anchor is a writable reference here, so the handler can
    // replace the text.
    if (OnGridAnchorHint) OnGridAnchorHint(Sender, ARow, ACol, Anchor);
}

void TCustomAdvGridDropDown::DoGridButtonClick(TObject* Sender, int ACol, int ARow)
{
    if (OnGridButtonClick)
        withActivateBlocked(ExistingDropDownForm(), [&] { OnGridButtonClick(Sender, ACol, ARow); });
}

// Not bound to the grid itself: OnCanSort goes to GridCanSort, which then calls this. DoSort keeps
// the value it came with unless the handler changes it.
void TCustomAdvGridDropDown::DoGridCanSort(TObject* Sender, int ACol, bool& DoSort)
{
    if (OnGridCanSort) OnGridCanSort(Sender, ACol, DoSort);
}

void TCustomAdvGridDropDown::DoGridClickSort(TObject* Sender, int ACol)
{
    if (OnGridClickSort) OnGridClickSort(Sender, ACol);
}

void TCustomAdvGridDropDown::DoGridCustomCompare(TObject* Sender, const QString& str1, const QString& str2, int& Res)
{
    // Res is both input and result: without a handler the caller gets back the value it passed in.
    if (OnGridCustomCompare) OnGridCustomCompare(Sender, str1, str2, Res);
}

void TCustomAdvGridDropDown::DoGridRawCompare(TObject* Sender, int ACol, int Row1, int Row2, int& Res)
{
    // The handler gets two row numbers and has to fetch the cell contents itself, whereas
    // DoGridCustomCompare hands over the two strings.
    if (OnGridRawCompare) OnGridRawCompare(Sender, ACol, Row1, Row2, Res);
}

void TCustomAdvGridDropDown::DoGridColumnSize(TObject* Sender, int ACol, bool& Allow)
{
    if (OnGridColumnSize) OnGridColumnSize(Sender, ACol, Allow);
}

void TCustomAdvGridDropDown::DoGridColumnSizing(TObject* Sender, int ACol, int ColumnSize)
{
    if (OnGridColumnSizing) OnGridColumnSizing(Sender, ACol, ColumnSize);
}

void TCustomAdvGridDropDown::DoGridEndColumnSize(TObject* Sender, int ACol)
{
    if (OnGridEndColumnSize) OnGridEndColumnSize(Sender, ACol);
}

void TCustomAdvGridDropDown::DoGridRowSize(TObject* Sender, int ARow, bool& Allow)
{
    if (OnGridRowSize) OnGridRowSize(Sender, ARow, Allow);
}

void TCustomAdvGridDropDown::DoGridRowSizing(TObject* Sender, int ARow, int RowSize)
{
    if (OnGridRowSizing) OnGridRowSizing(Sender, ARow, RowSize);
}

void TCustomAdvGridDropDown::DoGridEndRowSize(TObject* Sender, int ARow)
{
    if (OnGridEndRowSize) OnGridEndRowSize(Sender, ARow);
}

void TCustomAdvGridDropDown::DoGridRowMove(TObject* Sender, int ARow, bool& Allow)
{
    if (OnGridRowMove) OnGridRowMove(Sender, ARow, Allow);
}

void TCustomAdvGridDropDown::DoGridRowMoving(TObject* Sender, int ARow, bool& Allow)
{
    if (OnGridRowMoving) OnGridRowMoving(Sender, ARow, Allow);
}

// Comes with both positions and no Allow parameter, so a handler can refuse a move only in
// DoGridRowMove or DoGridRowMoving.
void TCustomAdvGridDropDown::DoGridRowMoved(TObject* Sender, int FromIndex, int ToIndex)
{
    if (OnGridRowMoved) OnGridRowMoved(Sender, FromIndex, ToIndex);
}

void TCustomAdvGridDropDown::DoGridColumnMove(TObject* Sender, int ACol, bool& Allow)
{
    if (OnGridColumnMove) OnGridColumnMove(Sender, ACol, Allow);
}

void TCustomAdvGridDropDown::DoGridColumnMoving(TObject* Sender, int ACol, bool& Allow)
{
    if (OnGridColumnMoving) OnGridColumnMoving(Sender, ACol, Allow);
}

void TCustomAdvGridDropDown::DoGridColumnMoved(TObject* Sender, int FromIndex, int ToIndex)
{
    if (OnGridColumnMoved) OnGridColumnMoved(Sender, FromIndex, ToIndex);
}

void TCustomAdvGridDropDown::DoGridCustomCellDraw(TObject* Sender, TCanvas* Canvas, int ACol, int ARow,
                                                  TGridDrawState AState, const TRect& ARect, bool Printing)
{
    // ARect is a reference to the caller's rectangle. The copy keeps the handler's rectangle fixed
    // even if the original changes while the handler is drawing.
    const TRect R = ARect;
    // The test is still needed although bindGridEvents binds this only when a handler is set, as
    // the handler may be cleared after the binding. Calling an empty std::function would throw.
    if (OnGridCustomCellDraw) OnGridCustomCellDraw(Sender, Canvas, ACol, ARow, AState, R, Printing);
}

void TCustomAdvGridDropDown::DoGridCustomCellBkgDraw(TObject* Sender, TCanvas* Canvas, int ACol, int ARow,
                                                     TGridDrawState AState, const TRect& ARect, bool Printing)
{
    const TRect R = ARect;
    if (OnGridCustomCellBkgDraw) OnGridCustomCellBkgDraw(Sender, Canvas, ACol, ARow, AState, R, Printing);
}

void TCustomAdvGridDropDown::DoGridCellBalloon(TObject* Sender, int ACol, int ARow, QString& ATitle, QString& AText,
                                               int& AIcon)
{
    if (OnGridCellBalloon) OnGridCellBalloon(Sender, ACol, ARow, ATitle, AText, AIcon);
}

void TCustomAdvGridDropDown::DoGridGetAlignment(TObject* Sender, int ARow, int ACol, TAlignment& HAlign,
                                                TVAlignment& VAlign)
{
    // The column's alignment goes in first and the handler runs second, so the handler has the
    // last word. Where GetItem returns null, HAlign keeps the grid's value. VAlign has no column
    // default and changes only through the handler.
    if (const TDropDownColumn* c = FColumns.GetItem(ACol)) HAlign = c->Alignment();
    if (OnGridGetAlignment) OnGridGetAlignment(Sender, ARow, ACol, HAlign, VAlign);
}

void TCustomAdvGridDropDown::DoGridGetCellColor(TObject* Sender, int ARow, int ACol, TGridDrawState AState,
                                                TBrush* ABrush, TFont* AFont)
{
    const TDropDownColumn* c = FColumns.GetItem(ACol);
    // The column's colour replaces the brush colour whatever AState says, so a different look for
    // particular states has to come from the handler, which runs afterwards. The brush is tested
    // because the handler may still be called without one.
    if (c && ABrush) ABrush->SetColor(c->Color());
    if (OnGridGetCellColor) OnGridGetCellColor(Sender, ARow, ACol, AState, ABrush, AFont);
}

void TCustomAdvGridDropDown::DoGridGetCellGradient(TObject* Sender, int ARow, int ACol, TColor& Color,
                                                   TColor& ColorTo, TColor& ColorMirror, TColor& ColorMirrorTo,
                                                   TCellGradientDirection& GD)
{
    if (OnGridGetCellGradient)
        OnGridGetCellGradient(Sender, ARow, ACol, Color, ColorTo, ColorMirror, ColorMirrorTo, GD);
}

void TCustomAdvGridDropDown::DoGridGetFloatFormat(TObject* Sender, int ACol, int ARow, bool& IsFloat,
                                                  QString& FloatFormat)
{
    // Cleared before the handler runs, so a format left in the string by the caller does not
    // survive. Without a handler the result is an empty format, with IsFloat unchanged.
    FloatFormat.clear();
    if (OnGridGetFloatFormat) OnGridGetFloatFormat(Sender, ACol, ARow, IsFloat, FloatFormat);
}

void TCustomAdvGridDropDown::DoGridGetEditorType(TObject* Sender, int ACol, int ARow, TEditorType& AEditor)
{
    if (OnGridGetEditorType) OnGridGetEditorType(Sender, ACol, ARow, AEditor);
}

void TCustomAdvGridDropDown::DoGridGetEditorProp(TObject* Sender, int ACol, int ARow, TEditLink* AEditLink)
{
    // The pointer is passed by value: a handler can set up the edit link it points to but cannot
    // put another in its place.
    if (OnGridGetEditorProp) OnGridGetEditorProp(Sender, ACol, ARow, AEditLink);
}

void TCustomAdvGridDropDown::DoGridCanEditCell(TObject* Sender, int ARow, int ACol, bool& CanEdit)
{
    if (OnGridCanEditCell) OnGridCanEditCell(Sender, ARow, ACol, CanEdit);
}

void TCustomAdvGridDropDown::DoGridEllipsClick(TObject* Sender, int ACol, int ARow, QString& S)
{
    // S is captured by reference, so text the handler writes, for instance from a dialog it
    // opened, reaches the grid after the activation block has been restored.
    if (OnGridEllipsClick)
        withActivateBlocked(ExistingDropDownForm(), [&] { OnGridEllipsClick(Sender, ACol, ARow, S); });
}

void TCustomAdvGridDropDown::DoGridGetDisplText(TObject* Sender, int ACol, int ARow, QString& Value)
{
    // The drop-down's event is spelled OnGridGetDiplText, unlike the grid's OnGetDisplText; search
    // for both spellings.
    if (OnGridGetDiplText) OnGridGetDiplText(Sender, ACol, ARow, Value);
}

void TCustomAdvGridDropDown::DoGridGetFormat(TObject* Sender, int ACol, TSortStyle& AStyle, QString& aPrefix,
                                             QString& aSuffix)
{
    if (OnGridGetFormat) OnGridGetFormat(Sender, ACol, AStyle, aPrefix, aSuffix);
}

void TCustomAdvGridDropDown::DoGridHint(TObject* Sender, int ARow, int ACol, QString& hintstr)
{
    if (OnGridHint) OnGridHint(Sender, ARow, ACol, hintstr);
}

void TCustomAdvGridDropDown::DoGridMouseMove(TObject* Sender, TShiftState Shift, int X, int Y)
{
    // FBalloonInit makes this a single step instead of one repeated at every mouse movement. If
    // the grid is missing, the flag stays false and the next movement tries again.
    if (!FBalloonInit && FAdvColGrid) {
        // Switched off and on again: the balloon window is made anew for the grid as it is now shown.
        if (FAdvColGrid->Balloon().Enable()) {
            FAdvColGrid->Balloon().SetEnable(false);
            FAdvColGrid->Balloon().SetEnable(true);
        }
        // Set even when the balloon is disabled, so enabling it later does not trigger the switch
        // here while the flag remains true.
        FBalloonInit = true;
    }
    if (OnGridMouseMove) OnGridMouseMove(Sender, Shift, X, Y);
}

void TCustomAdvGridDropDown::DoGridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnGridMouseDown) OnGridMouseDown(Sender, Button, Shift, X, Y);
}

void TCustomAdvGridDropDown::DoGridMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnGridMouseUp) OnGridMouseUp(Sender, Button, Shift, X, Y);
}

// bindGridEvents binds none of the three key forwarders. Key is a writable reference in each, so a
// handler can change the key for the caller.
void TCustomAdvGridDropDown::DoGridKeyDown(TObject* Sender, int& Key, Qt::KeyboardModifiers Shift)
{
    if (OnGridKeyDown) OnGridKeyDown(Sender, Key, Shift);
}

void TCustomAdvGridDropDown::DoGridKeyUp(TObject* Sender, int& Key, Qt::KeyboardModifiers Shift)
{
    if (OnGridKeyUp) OnGridKeyUp(Sender, Key, Shift);
}

void TCustomAdvGridDropDown::DoGridKeyPress(TObject* Sender, QChar& Key)
{
    if (OnGridKeyPress) OnGridKeyPress(Sender, Key);
}

void TCustomAdvGridDropDown::DoGridRightClickCell(TObject* Sender, int ARow, int ACol)
{
    if (OnGridRightClickCell) OnGridRightClickCell(Sender, ARow, ACol);
}

void TCustomAdvGridDropDown::DoGridScrollHint(TObject* Sender, int ARow, QString& hintstr)
{
    if (OnGridScrollHint) OnGridScrollHint(Sender, ARow, hintstr);
}

void TCustomAdvGridDropDown::DoGridTopLeftChanged(TObject*)
{
    // The handler receives the drop-down as sender, whereas the other DoGrid forwarders pass on
    // the Sender they were given. Code that casts the sender to the grid would be wrong for this
    // event.
    if (OnGridTopLeftChanged) OnGridTopLeftChanged(this);
}

void TCustomAdvGridDropDown::DoGridSearchEditChange(TObject* Sender, const QString& Value, bool& DefaultSearch)
{
    if (OnGridSearchEditChange) OnGridSearchEditChange(Sender, Value, DefaultSearch);
}

void TCustomAdvGridDropDown::DoGridSpinClick(TObject* Sender, int ACol, int ARow, int AValue, bool UpDown)
{
    if (OnGridSpinClick) OnGridSpinClick(Sender, ACol, ARow, AValue, UpDown);
}

void TCustomAdvGridDropDown::DoGridAutoAddRow(TObject* Sender, int ARow)
{
    if (OnGridAutoAddRow) OnGridAutoAddRow(Sender, ARow);
}

void TCustomAdvGridDropDown::DoGridInsertRow(TObject* Sender, int ARow)
{
    if (OnGridInsertRow) OnGridInsertRow(Sender, ARow);
}

void TCustomAdvGridDropDown::DoGridInsertCol(TObject* Sender, int ACol)
{
    if (OnGridInsertCol) OnGridInsertCol(Sender, ACol);
}

void TCustomAdvGridDropDown::DoGridDeleteRow(TObject* Sender, int ARow)
{
    if (OnGridDeleteRow) OnGridDeleteRow(Sender, ARow);
}

void TCustomAdvGridDropDown::DoGridCanAddRow(TObject* Sender, bool& CanAdd)
{
    // This event carries no row number, unlike the insert and delete questions below. In all three
    // the answer starts as the grid's own value and stands if no handler is set.
    if (OnGridCanAddRow) OnGridCanAddRow(Sender, CanAdd);
}

void TCustomAdvGridDropDown::DoGridCanInsertRow(TObject* Sender, int ARow, bool& CanInsert)
{
    if (OnGridCanInsertRow) OnGridCanInsertRow(Sender, ARow, CanInsert);
}

void TCustomAdvGridDropDown::DoGridCanDeleteRow(TObject* Sender, int ARow, bool& CanDelete)
{
    if (OnGridCanDeleteRow) OnGridCanDeleteRow(Sender, ARow, CanDelete);
}

}  // namespace AdvCustomGridDropDown
