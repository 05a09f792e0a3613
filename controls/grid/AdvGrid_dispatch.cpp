// Dispatch steps the import, export, filter and editing code call, the cells-changed notification with its
// notifier list, the number format of a cell, the save text, and the focus, cursor, date-picker and
// tooltip notifications of the grid's window.
#include "controls/foundation/AsgHTMLE.h"
#include "controls/grid/AdvGrid.h"

#include "controls/foundation/AdvUtil_parse.h"
#include "controls/foundation/AdvUtil_text.h"
#include "controls/grid_data/GridDragDrop.h"
#include "controls/grid_edit/GridEditLink.h"
#include "platform/OleDragDrop.h"
#include "platform/DateUtils.h"
#include "platform/EventGuard.h"
#include "platform/Format.h"

#include <QCursor>
#include <QDropEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

// The longest tooltip text and title the tooltip takes; longer ones are cut and end in "...".
constexpr int MaxTooltipText = 2048;
constexpr int MaxTooltipTitle = 100;

QString cutWithEllipsis(const QString& S, int Max)
{
    return S.size() > Max ? S.left(Max - 3) + QStringLiteral("...") : S;
}

bool isNumberText(const QString& Text)
{
    const int kind = ClassifyNumberText(Text);
    return kind == 0 || kind == 1 || kind == 5;
}

void dragOverStep(TZurIrovodUdav& G, QPoint P, TDragState State)
{
    bool Accept = true;
    G.HandleDragOver(nullptr, P.x(), P.y(), State, Accept);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Change notification

void TZurIrovodUdav::RegisterNotifier(TGridChangeNotifier* Item)
{
    if (!Item) return;
    auto& list = dispatch.FNotifierList;
    std::erase_if(list, [](const QPointer<TGridChangeNotifier>& p) { return p.isNull(); });
    if (std::find(list.begin(), list.end(), Item) == list.end()) list.emplace_back(Item);
}

void TZurIrovodUdav::UnRegisterNotifier(TGridChangeNotifier* Item)
{
    std::erase_if(dispatch.FNotifierList,
                  [Item](const QPointer<TGridChangeNotifier>& p) { return p.isNull() || p == Item; });
}

int TZurIrovodUdav::NotifierCount() const
{
    return static_cast<int>(std::count_if(dispatch.FNotifierList.begin(), dispatch.FNotifierList.end(),
                                          [](const QPointer<TGridChangeNotifier>& p) { return !p.isNull(); }));
}

void TZurIrovodUdav::DoCellsChanged(const TGridRect& R)
{
    if (OnCellsChanged) OnCellsChanged(this, R);
    // A copy: a notifier may register or unregister notifiers (itself included) while it is told.
    const std::vector<QPointer<TGridChangeNotifier>> list = dispatch.FNotifierList;
    for (const QPointer<TGridChangeNotifier>& n : list)
        if (n) n->GridChanged(R);
    CalcFooter(-1);
}

// ---------------------------------------------------------------------------------------------------------
// Cell texts for display, saving and loading

QString TZurIrovodUdav::formatCellNumber(int ACol, int ARow, const QString& Fmt, const QString& Stored)
{
    const LocaleSettings locale = currentLocaleSettings();
    const platform::TFormatSeparators sep{locale.decimalSeparator, locale.thousandSeparator};
    try {
        if (Fmt.contains(u'd')) {
            const platform::TVarRec arg = static_cast<long long>(GetInts(ACol, ARow));
            return platform::Format(Fmt, {&arg, 1}, sep);
        }
        const platform::TVarRec arg = GetFloats(ACol, ARow);
        return platform::Format(Fmt, {&arg, 1}, sep);
    } catch (const std::exception&) {
        return Stored;
    }
}

QString TZurIrovodUdav::GetFormattedCell(int ACol, int ARow)
{
    const QString text = GetCellEx(ACol, ARow);
    if (!OnGetFloatFormat || !isNumberText(text)) return text;
    bool isFloat = true;
    QString format = FloatFormat();
    OnGetFloatFormat(this, ACol, ARow, isFloat, format);
    if (!isFloat || format.isEmpty()) return text;
    return formatCellNumber(ACol, ARow, format, text);
}

void TZurIrovodUdav::GetCalculatedCell(int ACol, int ARow, QString& Value)
{
    Value = GetCellEx(ACol, ARow);
}

void TZurIrovodUdav::GetSaveCellText(int ACol, int ARow, QString& Value)
{
    Value = SaveVirtCells() ? GetFormattedCell(ACol, ARow) : GetCellEx(ACol, ARow);
    if (Value.isEmpty()) {
        const TCellType kind = GetCellType(ACol, ARow);
        const int realRow = RealRowIndex(ARow);
        bool checked = false;
        bool isBox = false;
        if (kind == ctCheckBox) {
            isBox = GetCheckBoxState(ACol, realRow, checked);
        } else if (kind == ctTriStateCheckBox) {
            TCheckBoxState state = cbUnchecked;
            isBox = GetCheckBoxState(ACol, realRow, state);
            checked = state == cbChecked;
        }
        if (isBox) {
            if (checked)
                DoGetCheckTrue(ACol, ARow, Value);
            else
                DoGetCheckFalse(ACol, ARow, Value);
        }
    }
    const int kind = CellTextKind(Value, true);
    if (!SaveWithHTML() && kind == 1) Value = HTMLToPlainText(Value);
    if (kind == 2) {
        // Without its line breaks the RTF stays one line of a file and reads the same.
        if (SaveWithRTF())
            Value = platform::RichTextOnOneLine(Value);
        else
            Value = richPlainText(Value);
    }
    if (OnSaveCell) OnSaveCell(this, ACol, ARow, Value);
}

void TZurIrovodUdav::DoLoadCell(int ACol, int ARow, const QString& Value)
{
    QString v = Value;
    if (OnLoadCell) OnLoadCell(this, ACol, ARow, v);
    // A record load's next row is kept by the cell store until the grid grows over it.
    if (exchange.FLoadPastLastRow && ARow >= RowCount() && ACol >= 0 && ACol < TotalColCount())
        SetGridCell(ACol, ARow, v);
    else
        SetCellEx(ACol, ARow, v);
}

// ---------------------------------------------------------------------------------------------------------
// Rows by key, selection and fixed-cell editing

void TZurIrovodUdav::DoAutoInsertRow(int ARow)
{
    if (!HasNodeRows()) {
        InsertRows(ARow, 1, true);
        return;
    }
    // A row inside a node joins it; on a node row it becomes that node's first child, so the node keeps its
    // own texts and its nested place.
    const bool inGrid = ARow >= 0 && ARow < RowCount();
    const int real = inGrid ? RealRowIndex(ARow) : TotalRowCount();
    if (inGrid && IsNode(ARow))
        insertChildRow(real, 1, ARow);
    else if (!inGrid || GetParentRow(ARow) == -1)
        InsertNormalRow(real);
    else
        InsertChildRow(real, 0);
}

void TZurIrovodUdav::DoAutoDeleteRow(int ARow)
{
    if (HasNodeRows() && ARow >= 0 && ARow < RowCount()) {
        // A node row goes as a node first: its rows come back and lose the level it gave them.
        if (IsNode(ARow)) RemoveNode(RealRowIndex(ARow));
        if (GetParentRow(ARow) == -1)
            RemoveNormalRow(ARow);
        else
            RemoveChildRow(RealRowIndex(ARow));
        if (OnAutoDeleteRow) OnAutoDeleteRow(this, ARow);
        return;
    }
    // The last data row stays as an empty row, so the grid keeps a row to type into.
    if (RowCount() - FixedRows() - FixedFooters() == 1 && !FixedRowAlways())
        ClearRows(ARow, 1);
    else
        RemoveRows(ARow, 1);
    if (OnAutoDeleteRow) OnAutoDeleteRow(this, ARow);
}

void TZurIrovodUdav::DoSelectionChanged(int ALeft, int ATop, int ARight, int ABottom)
{
    if (Look() == glVista || Look() == glWin7 || Look() == glOffice2007) RepaintRect(Selection());
    selection.FSelChange = true;
    if (OnSelectionChanged) OnSelectionChanged(this, ALeft, ATop, ARight, ABottom);
}

void TZurIrovodUdav::DoFixedEdit(int ACol, int ARow, TEditorType& AEditor, TStringList* Values)
{
    if (OnFixedEdit) OnFixedEdit(this, ACol, ARow, AEditor, Values);
}

// ---------------------------------------------------------------------------------------------------------
// Click, enter, exit and the focus messages

void TZurIrovodUdav::Click()
{
    if (OnClick) OnClick(this);
    editing.FEntered = false;
    SaveOldCell(Col(), Row());
}

void TZurIrovodUdav::DoEnter()
{
    // While an editor hands the focus back the grid's enter step does nothing: remembering the cell then
    // would take a value under validation for the cell's old text.
    if (editing.FBlockFocus || editing.FValidating || dispatch.FFocusFromEditor) return;
    try {
        // Not while an editor is open on the cell: selecting it again would write the editor's text back,
        // a value its validation may just have refused.
        const bool editorOpen = editing.FEditing || editing.EditMode;
        if (!editorOpen && mayEditCurrentCell()) SelectCell(Col(), Row());
    } catch (...) {
        SaveOldCell(Col(), Row());
        throw;
    }
    SaveOldCell(Col(), Row());
}

// The select-cell step switches editing on or off for the cell it moves to. A cell that became current without
// it (the first cell of a new grid, a cell that was current before its columns were set up) is decided when the
// grid takes the focus, before a key can reach it: otherwise the first key typed into a fresh table is lost.
// This is needed wherever editing may start at the cell: with goEditing or RangeSelectAndEdit, while it is
// suspended for the current cell, and in grids whose cells grant editing by themselves (the column grid asks
// its columns, not goEditing).
bool TZurIrovodUdav::mayEditCurrentCell()
{
    if (Options().Contains(goEditing) || FMouseActions.RangeSelectAndEdit() || editing.FEditDisable) return true;
    const int rc = RealColIndex(Col());
    if (rc < 0 || rc >= TotalColCount() || Row() < FixedRows() || Row() >= RowCount()) return false;
    bool CanEdit = false;
    QueryCellEditable(rc, Row(), CanEdit);
    return CanEdit;
}

void TZurIrovodUdav::DoExit(QWidget*)
{
    // While a special editor is committed the grid's exit step does nothing; the editors commit themselves.
    if (editing.FBlockKill) return;
    if (selection.FSelChange && FMouseActions.DisjunctRowSelect()) {
        const TGridRect s = Selection();
        for (int r = std::max(s.Top, FixedRows()); r <= s.Bottom && r < RowCount(); ++r) SetRowSelect(r, true);
    }
    selection.FSelChange = false;
}

void TZurIrovodUdav::repaintMergedCurrentCell()
{
    const int rc = RealCol();
    if (rc < 0 || rc >= TotalColCount() || Row() < 0 || Row() >= RowCount()) return;
    if (!IsMergedCell(rc, Row())) return;
    const QPoint b = BaseCell(rc, Row());
    const TPoint span = CellSize(b.x(), b.y());
    const int left = RealToDisplCol(b.x());
    RepaintRect(TGridRect{left, b.y(), left + std::max(span.X, 1) - 1, b.y() + std::max(span.Y, 1) - 1});
}

void TZurIrovodUdav::focusOutEvent(QFocusEvent* e)
{
    // While the editing code moves the focus itself, losing it is swallowed whole.
    if (editing.FBlockKill) {
        e->accept();
        return;
    }
    TBaseGrid::focusOutEvent(e);
    platform::Guarded([this] { killFocusSteps(); });
}

void TZurIrovodUdav::killFocusSteps()
{
    repaintMergedCurrentCell();
    if (dispatch.FCtrlHoverCell.X >= 0) {
        const TPoint c = dispatch.FCtrlHoverCell;
        dispatch.FCtrlHoverCell = TPoint{-1, -1};
        if (c.X < ColCount() && c.Y < RowCount()) RepaintCell(c.X, c.Y);
    }
}

void TZurIrovodUdav::focusInEvent(QFocusEvent* e)
{
    // The grid's own focus change reaches neither the inherited handling nor the steps.
    if (dispatch.FSelfFocus) {
        e->accept();
        return;
    }
    TBaseGrid::focusInEvent(e);
    platform::Guarded([this] { setFocusSteps(); });
    dispatch.FFocusFromEditor = false;
}

void TZurIrovodUdav::setFocusSteps()
{
    const int rc = RealCol();
    if (rc < 0 || rc >= TotalColCount() || Row() < 0 || Row() >= RowCount()) return;
    if (HasCheckBox(rc, Row())) return;
    if (editorLinks.FInplaceRichEdit && editorLinks.FInplaceRichEdit->isVisible()) editorLinks.FInplaceRichEdit->hide();
    const TRect R = CellRect(Col(), Row());
    const bool visible = R.Right > R.Left && R.Bottom > R.Top;
    auto editable = [&] {
        bool can = true;
        QueryCellEditable(rc, Row(), can);
        return can;
    };
    const bool moving = GridState() == gsRowMoving || GridState() == gsColMoving;
    if (NormalEdit()) {
        if (!dispatch.FFocusFromEditor && !moving && FNavigation.AlwaysEdit() && !editing.EditMode && visible && editable()) {
            ShowInplaceEdit();
            return;
        }
    } else if (FNavigation.AlwaysEdit() && visible && editable() && !FMouseActions.DirectEdit() &&
               !FControlLook.DropDownAlwaysVisible() && DoHasComboBox(rc, Row())) {
        ShowInplaceEdit();
    }
    repaintMergedCurrentCell();
}

void TZurIrovodUdav::mouseReleaseEvent(QMouseEvent* e)
{
    // The release step (HandleWMLButtonUp) runs the click step when the press selected.
    TBaseGrid::mouseReleaseEvent(e);
}

// ---------------------------------------------------------------------------------------------------------
// Cursor

Qt::CursorShape TZurIrovodUdav::cursorShapeOf(int Cursor)
{
    switch (Cursor) {
    case crGridRowSelect: return Qt::ArrowCursor;        // an arrow pointing along the row
    case crGridColumnSelect: return Qt::UpArrowCursor;   // an arrow pointing down the column
    case crGridSelectAll: return Qt::SizeAllCursor;
    case crGridCellSelector: return Qt::CrossCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

void TZurIrovodUdav::showCursor(int Cursor)
{
    dispatch.FLastCursor = Cursor;
    // The grid's own cursor keeps the mouse select mode (the change notice arrives inside setCursor).
    keys.Invokedchange = true;
    setCursor(gridCursor(Cursor));
    keys.Invokedchange = false;
}

void TZurIrovodUdav::WMSetCursor(int X, int Y)
{
    const bool sizing = GridState() == gsRowSizing || GridState() == gsColSizing;
    const TMouseSelectMode mode = selection.FMouseSelectMode;
    if (mode != msNormal && !sizing) {
        switch (mode) {
        case msColumn: showCursor(crGridColumnSelect); break;
        case msRow: showCursor(crGridRowSelect); break;
        case msAll:
        case msResize: showCursor(crGridSelectAll); break;
        default: break;  // a link keeps the cursor it has
        }
    } else if (dispatch.FCellSelector) {
        showCursor(crGridCellSelector);
    } else {
        // The class library's share: the split cursors over an edge a press would size, and while sizing.
        const Grids::TGridState s = SizingStateAt(X, Y);
        if (s == gsColSizing || s == gsRowSizing)
            showCursor(s == gsColSizing ? crHSplit : crVSplit);
        else
            showCursor(mouse.FCursor);
        int c = -1;
        int r = -1;
        MouseToCell(X, Y, c, r);
        if (c >= 0 && r >= 0) DoGetCellCursor(c, r, X, Y);
    }
    if (dispatch.FFixedColSizing)
        showCursor(crHSplit);
    else if (dispatch.FFixedRowSizing)
        showCursor(crVSplit);
}

// ---------------------------------------------------------------------------------------------------------
// Date picker and tooltip notifications

void TZurIrovodUdav::DateTimeChangeNotify(int Year, int Month, int Day, double TimeOfDay)
{
    if (!OnDateTimeChange) return;
    TDateTime dt = 0;
    if (Year != 0 && Month != 0 && Day != 0) {
        // A date the picker cannot hold reads as none rather than raising inside a notification.
        TDateTime date = 0;
        if (platform::TryEncodeDate(Year, Month, Day, date)) dt = date + TimeOfDay;
    }
    OnDateTimeChange(this, Col(), Row(), dt);
}

bool TZurIrovodUdav::GetBalloonTip(int ACol, int ARow, TBalloonTip& Tip)
{
    if (!dispatch.FBalloon.Enable()) return false;
    const int rc = RealColIndex(ACol);
    if (rc < 0 || rc >= TotalColCount() || ARow < 0 || ARow >= RowCount()) return false;
    const QPoint b = BaseCell(rc, ARow);
    const QString stored = GetCellEx(b.x(), b.y());
    QString text;
    switch (CellTextKind(stored, true)) {
    case 1: text = HTMLToPlainText(stored); break;
    case 2: text = richPlainText(stored); break;
    case 5: text = DecodeWideCellText(stored); break;
    default: text = stored; break;
    }
    text.replace(u'\t', u' ');
    qsizetype skip = 0;
    while (skip < text.size() && (text[skip] == u'\r' || text[skip] == u'\n')) ++skip;
    text = cutWithEllipsis(text.mid(skip), MaxTooltipText);
    QString title = QStringLiteral(" ");
    int icon = 1;
    // A balloon stored in the cell gives its own title, text and icon.
    QString ownTitle, ownText;
    int ownIcon = 0;
    if (IsBalloon(b.x(), b.y(), ownTitle, ownText, ownIcon)) {
        title = ownTitle;
        text = ownText;
        icon = ownIcon;
    }
    if (OnCellBalloon) OnCellBalloon(this, ACol, ARow, title, text, icon);
    dispatch.FLastBalloonCell = TPoint{ACol, ARow};
    // The handler's text goes through the same buffer, so it is held to the same length.
    dispatch.FTooltipText = cutWithEllipsis(text, MaxTooltipText);
    Tip.Text = dispatch.FTooltipText;
    Tip.Title = cutWithEllipsis(title, MaxTooltipTitle);
    // 0 none, 1 information, 2 warning, 3 error; anything else shows none.
    Tip.Icon = icon >= 0 && icon <= 3 ? icon : 0;
    Tip.TextColor = dispatch.FBalloon.TextColor();
    Tip.BackgroundColor = dispatch.FBalloon.BackgroundColor();
    Tip.MaxWidth = 300;
    return true;
}

bool TZurIrovodUdav::event(QEvent* e)
{
    // Hints and balloons show in the grid's own windows (AdvGrid_hints.cpp).
    switch (e->type()) {
    case QEvent::ToolTip:
        if (ShowHint() || dispatch.FBalloon.Enable()) {
            const QPoint p = static_cast<QHelpEvent*>(e)->pos();
            platform::Guarded([&] {
                if (dispatch.FBalloon.Enable()) showBalloonAt(p.x(), p.y());
                if (ShowHint()) ActivateCellHint(p.x(), p.y());
            });
            return true;
        }
        break;
    // Every drag over the grid runs the drag-over step (drag scrolling) before the drop code.
    case QEvent::DragEnter:
        platform::Guarded([&] {
            auto* d = static_cast<QDragEnterEvent*>(e);
            dragOverStep(*this, d->position().toPoint(), dsDragEnter);
            if (const auto t = platform::RegisteredDropTarget(this))
                t->DragEnter(*this, *d);
            else
                d->ignore();
            // Only the widget that took the enter hears the drag leave; while drag scrolling is on the grid
            // takes it, so its scrolling stops, and its drop code still refuses the drop at every move.
            if (!d->isAccepted() && FDragScrollOptions.Active()) d->accept();
        });
        return true;
    case QEvent::DragMove:
        platform::Guarded([&] {
            auto* d = static_cast<QDragMoveEvent*>(e);
            dragOverStep(*this, d->position().toPoint(), dsDragMove);
            if (const auto t = platform::RegisteredDropTarget(this))
                t->DragOver(*this, *d);
            else
                d->ignore();
        });
        return true;
    case QEvent::DragLeave:
        platform::Guarded([&] {
            dragOverStep(*this, mapFromGlobal(QCursor::pos()), dsDragLeave);
            if (const auto t = platform::RegisteredDropTarget(this)) t->DragLeave(*this);
        });
        return true;
    case QEvent::Drop:
        platform::Guarded([&] {
            auto* d = static_cast<QDropEvent*>(e);
            // The drag ends here: the drag-over step sees it leave, so its scrolling stops.
            dragOverStep(*this, d->position().toPoint(), dsDragLeave);
            if (const auto t = platform::RegisteredDropTarget(this))
                t->Drop(*this, *d);
            else
                d->ignore();
        });
        return true;
    case QEvent::MouseMove: {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (m->buttons() == Qt::NoButton) {
            const QPoint p = m->position().toPoint();
            platform::Guarded([&] { HintMouseMoved(p.x(), p.y()); });
        }
        break;
    }
    case QEvent::Leave:
        platform::Guarded([&] {
            CancelHint();
            PopBalloon();
        });
        break;
    default: break;
    }
    if (e->type() == QEvent::CursorChange) platform::Guarded([this] { HandleCMCursorChanged(); });
    return TBaseGrid::event(e);
}

// ---------------------------------------------------------------------------------------------------------
// Behaviour properties

void TZurIrovodUdav::SetMaxEditLength(int Value)
{
    editing.FMaxEditLength = Value;
    if (TAdvInplaceEdit* ed = NormalEdit()) ed->SetMaxLength(std::max(Value, 0));
}

void TZurIrovodUdav::SetAutoSize(bool Value)
{
    const bool switchedOn = Value && !dims.FAutoSize;
    dims.FAutoSize = Value;
    if (!switchedOn || IsLoading()) return;
    // Every data column fitted to its cells with 10 pixels to spare; the fixed columns keep their widths.
    AutoSizeColumns(false, 10);
}

void TZurIrovodUdav::SetSpreadSheet(bool Value)
{
    look.FSpreadSheet = Value;
    // False leaves every switched-on setting as it is: the user may have wanted some of them anyway.
    SetSelectionRectangle(true);
    SetSelectionResizer(true);
    FNavigation.SetAllowSmartClipboard(true);
    Grids::TGridOptions o = Options();
    o.Include(Grids::goRangeSelect);
    o.Include(Grids::goEditing);
    SetOptions(o);
    FMouseActions.SetRangeSelectAndEdit(true);
}
