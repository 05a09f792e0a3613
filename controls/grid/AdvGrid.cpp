// Grid creation, defaults and lifecycle: constructor, window creation, load completion, destruction, copy,
// resize and bounds, scroll-bar forcing, the owner form's resize chain and the owner link.
#include "controls/grid/AdvGrid.h"

#include "controls/grid_data/GridDragDrop.h"
#include "platform/OleDragDrop.h"
#include "controls/grid_data/AdvGrid_calc.h"
#include "controls/grid_data/AdvGrid_searchpanel.h"

#include "controls/foundation/AdvObj_windows.h"
#include "controls/foundation/AdvXPVS.h"
#include "controls/foundation/AdvUtil_text.h"
#include "platform/EventGuard.h"
#include "platform/Forms.h"
#include "platform/Streams.h"

#include <QApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimerEvent>
#include <QStyle>
#include <QTimerEvent>

#include <algorithm>

namespace {
int styleMetric(QStyle::PixelMetric m)
{
    return QApplication::style() ? QApplication::style()->pixelMetric(m) : 16;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Construction

TZurIrovodUdav::TZurIrovodUdav(QWidget* AOwner, bool Designing) : TBaseGrid(AOwner)
{
    lifecycle.FDesigning = Designing;
    // The unit's process-wide values exist before the first grid.
    AdvGridUnitStartup();
    createObjects();
    createGraphicObjects();
    assignDefaults();
    chainOwnerForm();
    readPlatformVersion();
    // The filter drop-down objects: its look, its two lists (the value list is sorted and unique while it
    // is filled).
    FFilterDropDown.OnChange = [this](TObject*) { Invalidate(); };
    createFilterLists();
    // The cursor step runs on every mouse move, with or without a button down.
    setMouseTracking(true);
    scroll.FRememberedScroll = TPoint{LeftCol(), TopRow()};
    createRunTimeWindows();
    ensureChromeOverlay();
    createEditors();
    createSearchPanel();
    createFooterPanel();
    LinkCursor = crHandPoint;
    // The window is made when the grid is first shown (showEvent), so a descendant's HandleCreateWnd runs
    // and settings made after construction (ColumnSize.Save) are in place.
}

void TZurIrovodUdav::createObjects()
{
    cf = std::make_unique<TFont>();
    FSearchFooter = std::make_unique<TSearchFooter>(this, lifecycle.FDesigning);
    FNavigation.OnChange = [this](TObject*) { NavigationChanged(); };
    FBands.OnChange = [this](TObject*) { BandsChanged(); };
    FMouseActions.OnChange = [this](TObject*) { MouseActionsChanged(); };
    FMouseActions.OnIsDesigning = [this](TObject*, bool& IsDesigning) { QueryDesigning(IsDesigning); };
    FMouseActions.OnInvalidate = [this](TObject*) { MouseActionsInvalidate(); };
    FFixedFont.SetName(QStringLiteral("Tahoma"));
    FFixedFont.SetStyle({fsBold});
    FActiveCellFont.SetStyle({fsBold});
    if (lifecycle.FDesigning) FActiveCellFont.SetName(QStringLiteral("Tahoma"));
    FShowModified.OnChange = [this](TObject*) { ShowModifiedChanged(); };
    dispatch.FBalloon.OnEnableChange = [this](TObject*) { BalloonEnableChanged(); };
    FColumnHeaders.OnChange = [this](TObject*) { ColumnHeadersListChanged(this); };
    FRowHeaders.OnChange = [this](TObject*) { RowHeadersListChanged(this); };
    FMergedColumns.OnChange = [this](TObject*, int, int) { MergedColumnsChanged(this); };
    FProgressAppearance.OnChange = [this](TObject* Sender) { AppearanceChanged(Sender); };
    initLooks();
}

void TZurIrovodUdav::assignDefaults()
{
    look.FQeltGradientTo = platform::ColorToRGB(clBtnFace);
    scroll.FScrollWidth = styleMetric(QStyle::PM_ScrollBarExtent);
    SetScrollBars(ssBoth);
    SetRowCount(10);
    TBaseGrid::SetBounds(x(), y(), 400, 250);
    SetAutoSize(false);
    SetDefaultRowHeight(22);
    dims.FFixedRowHeight = DefaultRowHeight();
}

void TZurIrovodUdav::chainOwnerForm()
{
    if (lifecycle.FDesigning) return;
    TForm* form = FindParentForm(parentWidget());
    if (!form) return;
    // The form's own resize handling stays in place and runs after the grid's (an event filter runs first).
    lifecycle.FOwnerForm = form;
    form->installEventFilter(this);
    lifecycle.ResizeAssigned = true;
    lifecycle.PrevSizeX = form->width();
    lifecycle.PrevSizeY = form->height();
}

void TZurIrovodUdav::readPlatformVersion()
{
    // The platform's widgets stand for a themed system of the newest kind the grid knows.
    lifecycle.FIsWinXP = ::IsWinXP();
    lifecycle.FIsWin7 = ::IsWinXP();
    lifecycle.FIsComCtl6 = ((PlatformComCtlVersionMS() >> 16) & 0xFF) > 5;
    lifecycle.FIsWinVista = ::VistaApiPresent();
    look.FBorderColor = lifecycle.FIsWinXP ? 0xB99D7F : 0x808080;
    scroll.FScrollWidth = styleMetric(QStyle::PM_ScrollBarExtent);
}

void TZurIrovodUdav::createRunTimeWindows()
{
    if (lifecycle.FDesigning) return;
    FFocusWindow = std::make_unique<TGridFocusWindow>(this);
    ArwU = std::make_unique<TArrowWindow>(this, arrUp);
    ArwD = std::make_unique<TArrowWindow>(this, arrDown);
    ArwL = std::make_unique<TArrowWindow>(this, arrLeft);
    ArwR = std::make_unique<TArrowWindow>(this, arrRight);
    // One scroll bar for in-cell scroll bars, one to paint them.
    for (auto* bar : {&FScrollBar, &FPaintScrollBar}) {
        *bar = std::make_unique<QScrollBar>(Qt::Vertical, this);
        (*bar)->hide();
        (*bar)->setEnabled(false);
        (*bar)->setFocusPolicy(Qt::NoFocus);
    }
    look.FStyle = tsWindowsXP;
}

// ---------------------------------------------------------------------------------------------------------
// Destruction

TZurIrovodUdav::~TZurIrovodUdav()
{
    lifecycle.FDestroying = true;
    // A move in progress gives the screen cursor back.
    if (Moving()) endMoveFeedback();
    destroyEditors();
    FreeScrollControls();
    if (FocusGrid == this) FocusGrid = nullptr;
    if (!lifecycle.FDesigning && look.FAutoThemeAdapt) registerThemeWindow(false);
    if (!lifecycle.FDesigning && lifecycle.FOwnerForm) lifecycle.FOwnerForm->removeEventFilter(this);
    if (lifecycle.FGridTimerID) killTimer(lifecycle.FGridTimerID);
    if (FColumnSize.Save() && !lifecycle.FDesigning) {
        // No exception may leave a destructor: a failed save is reported once the event loop is back.
        try {
            SaveColSizes();
        } catch (...) {
            platform::ReportExceptionLater(std::current_exception());
        }
    }
    SetClearTextOnly(false);
    SetSaveHiddenCells(false);
    // Rows of contracted nodes stay in the cell store while hidden, so nothing has to be expanded to free
    // them. Cell properties and the graphics they own are owned by the cell store and go with it.
    mouse.FCursor = mouse.FOldCursor;
}

// ---------------------------------------------------------------------------------------------------------
// Window creation and load completion

void TZurIrovodUdav::HandleCreateWnd()
{
    if (lifecycle.FDestroying) return;
    if (!parentWidget()) return;
    lifecycle.FWindowCreated = true;
    if (!lifecycle.FDesigning) {
        for (auto* bar : {FScrollBar.get(), FPaintScrollBar.get()}) {
            if (!bar) continue;
            bar->setParent(this);
            bar->hide();
            bar->setFocusPolicy(Qt::NoFocus);
            bar->setOrientation(Qt::Vertical);
        }
        // Settings copied in before the window existed made no balloon window yet.
        if (dispatch.FBalloon.Enable()) BalloonInit();
    }
    // The search bar shows as its settings say, also when they were copied in without a change event.
    if (TSearchPanel* p = finder.FSearchPanel) {
        p->SetVisible(FSearchFooter->Visible());
        if (FSearchFooter->Visible())
            alignSearchPanel();
        else
            p->SetHeight(0);
    }
    // The footer panel's window is made with the grid's.
    if (OnCreatedFloatingFooter) OnCreatedFloatingFooter(this);
    if (FColumnSize.Save()) LoadColSizes();
    if (lifecycle.FGridTimerID) killTimer(lifecycle.FGridTimerID);
    lifecycle.FGridTimerID = startTimer(GridTimerInterval);
    if (lifecycle.FDesigning && !lifecycle.FLoaded && !lifecycle.FLoading) {
        TFont f = Font();
        f.SetName(QStringLiteral("Tahoma"));
        SetFont(f);
    }
    // Without active visual styles the grid draws its classic look.
    lifecycle.FIsWinXP = lifecycle.FIsWinXP && AdvXPVS().ThemeActive();
    // Wheel: the lines per notch of the platform; "a page" means the visible rows.
    scroll.wheelmsg = 0;
    scroll.wheelscrl = 0;
    scroll.FPanning = false;
    scroll.wheelscrl = QApplication::wheelScrollLines();
    if (scroll.wheelscrl < 0) scroll.wheelscrl = VisibleRowCount();
    scroll.wheelmsg = 522;
}

bool TZurIrovodUdav::GridTimerActive() const
{
    return lifecycle.FGridTimerID != 0;
}

void TZurIrovodUdav::Loaded()
{
    lifecycle.FLoading = false;
    // The drop target takes what it accepts from the settings as loaded; later changes do not reach it.
    if (exchange.FDropTargetRegistered && exchange.FGridDropTarget) {
        exchange.FGridDropTarget->SetAcceptText(FDragDropSettings.OleAcceptText());
        exchange.FGridDropTarget->SetAcceptFiles(FDragDropSettings.OleAcceptFiles());
        exchange.FGridDropTarget->SetAcceptURLs(FDragDropSettings.OleAcceptURLs());
    }
    mouse.FOldCursor = mouse.FCursor;
    if (dispatch.FBalloon.Enable()) BalloonInit();
    ShowColumnHeaders();
    ShowRowHeaders();
    if (look.FLook == glQelt) {
        SetLook(glCustom);
        SetLook(glQelt);
    }
    if (dims.FAutoSize) AutoSizeColumns(false, 4);
    if (FColumnSize.Save()) LoadColSizes();
    dims.FFixedRowsMin = FixedRows();
    dims.FFixedColsMin = FixedCols();
    dims.FMinRowHeight = DefaultRowHeight();
    dims.FMinColWidth = 10;
    dims.FMaxRowCount = RowCount();
    lifecycle.FLoaded = true;
    TGridOptions o = Options();
    if (o.Contains(goAlwaysShowEditor)) {
        FNavigation.SetAlwaysEdit(true);
        o.Exclude(goAlwaysShowEditor);
        SetOptions(o);
    }
    if (!lifecycle.FIsWinXP && FControlLook.ControlStyle() == csTheme && !lifecycle.FDesigning)
        FControlLook.SetControlStyle(csClassic);
    FSearchFooter->SetAutoThemeAdapt(look.FAutoThemeAdapt);
    // Built here whatever handler the settings' change event has now.
    UpdateSearchPanel();
    UpdateScrollBarAlways(false);
    if (look.FAutoThemeAdapt && !lifecycle.FDesigning) {
        AdaptToOfficeTheme();
        registerThemeWindow(true);
    }
    // Initial column sizes and the column order.
    InitOrigColSizes();
    if (FColumnOrder.Count() == 0)
        for (int c = 0; c < ColCount(); ++c) FColumnOrder.Insert(c, c);
    AdaptToApplicationStyle();
}

// ---------------------------------------------------------------------------------------------------------
// Copy

void TZurIrovodUdav::Assign(const TObject* Source)
{
    // Read-only use of the source; its accessors are not const.
    auto* s = const_cast<TZurIrovodUdav*>(dynamic_cast<const TZurIrovodUdav*>(Source));
    if (!s || s == this) return;
    SetFont(s->Font());
    SetActiveCellColor(s->ActiveCellColor());
    SetActiveCellColorTo(s->ActiveCellColorTo());
    SetActiveCellFont(s->ActiveCellFont());
    SetActiveCellShow(s->ActiveCellShow());
    SetActiveRowShow(s->ActiveRowShow());
    FFilterDropDown.Assign(s->FFilterDropDown);
    SetAnchorHint(s->AnchorHint());
    SetAutoNumAlign(s->AutoNumAlign());
    SetAutoSize(s->AutoSize());
    SetAutoThemeAdapt(s->AutoThemeAdapt());
    SetAutoFilterUpdate(s->AutoFilterUpdate());
    FMouseActions.Assign(s->FMouseActions);
    FNavigation.Assign(s->FNavigation);
    FGrouping.Assign(s->FGrouping);
    FSearchFooter->Assign(*s->FSearchFooter);
    FPrintSettings.Assign(s->FPrintSettings);
    FFilter.Assign(s->FFilter);
    FHTMLSettings.Assign(s->FHTMLSettings);
    FBands.Assign(s->FBands);
    FCellNode.Assign(s->FCellNode);
    FSortSettings.Assign(s->FSortSettings);
    FDragScrollOptions.Assign(s->FDragScrollOptions);
    FDragDropSettings.Assign(s->FDragDropSettings);
    FProgressAppearance.Assign(s->FProgressAppearance);
    FColumnSize.Assign(s->FColumnSize);
    FSyncGrid.Assign(s->FSyncGrid);
    FFocusHelper.Assign(s->FFocusHelper);
    SetFixedRowAlways(s->FixedRowAlways());
    SetColCount(s->ColCount());
    SetRowCount(s->RowCount());
    SetFixedRows(s->FixedRows());
    SetFixedCols(s->FixedCols());
    SetDefaultColWidth(s->DefaultColWidth());
    SetDefaultRowHeight(s->DefaultRowHeight());
    SetFixedRowHeight(s->FixedRowHeight());
    SetFixedColWidth(s->FixedColWidth());
    SetInvalidEntryTitle(s->InvalidEntryTitle());
    SetInvalidEntryIcon(s->InvalidEntryIcon());
    SetInvalidEntryText(s->InvalidEntryText());
    SetOptions(s->Options());
    for (int c = 0; c < ColCount(); ++c) SetColWidths(c, s->ColWidths(c));
    SetColumnHeaders(s->ColumnHeaders());
    for (int r = 0; r < RowCount(); ++r) SetRowHeights(r, s->RowHeights(r));
    SetScrollProportional(s->ScrollProportional());
    SetScrollSynch(s->ScrollSynch());
    SetScrollWidth(s->ScrollWidth());
    SetScrollHints(s->ScrollHints());
    SetScrollBarAlways(s->ScrollBarAlways());
    SetScrollBars(s->ScrollBars());
    SetScrollColor(s->ScrollColor());
    SetScrollType(s->ScrollType());
    SetScrollWidth(s->ScrollWidth());
    AssignCells(Source);
}

void TZurIrovodUdav::AssignCells(const TObject* Source)
{
    auto* s = const_cast<TZurIrovodUdav*>(dynamic_cast<const TZurIrovodUdav*>(Source));
    if (!s || s == this) return;
    // Through the grid text stream: the source's save range, its size and its column widths.
    platform::TMemoryStream stream;
    s->SaveToStream(stream);
    stream.SetPosition(0);
    LoadFromStream(stream);
    Invalidate();
}

// ---------------------------------------------------------------------------------------------------------
// Repaint, resize and bounds

void TZurIrovodUdav::Invalidate()
{
    if (editing.FEditChange) {
        editing.FEditChange = false;
        return;
    }
    ++lifecycle.FRepaintRequests;
    TBaseGrid::Invalidate();
}

void TZurIrovodUdav::resizeEvent(QResizeEvent* e)
{
    TBaseGrid::resizeEvent(e);
    platform::Guarded([this] { HandleWMSize(ClientGridWidth()); });
}

void TZurIrovodUdav::showEvent(QShowEvent* e)
{
    TBaseGrid::showEvent(e);
    if (!lifecycle.FWindowCreated) platform::Guarded([this] { HandleCreateWnd(); });
}

void TZurIrovodUdav::timerEvent(QTimerEvent* e)
{
    const int id = e->timerId();
    platform::Guarded([&] { HandleWMTimer(id); });
}

void TZurIrovodUdav::Resize()
{
    if (OnGridResize) OnGridResize(this);
    if (FBackGround.IsGradient() && FBackGround.ColorTo() != clNone) Invalidate();
    UpdateScrollBarAlways(false);
    if (cellControls.FControlList.Count() > 0) CellControlsUpdate(false);
    if (lifecycle.FDesigning) Invalidate();
}

void TZurIrovodUdav::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    const int R = DefaultRowHeight();
    if (dims.FIntegralHeight && lifecycle.FUpdateCount == 0 && R > 0) {
        const bool colsFit = VisibleColCount() + FixedCols() >= ColCount();
        const int S = colsFit ? 0 : styleMetric(QStyle::PM_ScrollBarExtent);
        const int B = look.FSingleBorder ? 2 : 0;
        AHeight = AHeight - ((AHeight - S - B) % R) + B;
    }
    TBaseGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (parentWidget()) update();
}

void TZurIrovodUdav::SetBorderColor(TColor Value)
{
    if (look.FBorderColor == Value) return;
    look.FBorderColor = Value;
    if (parentWidget()) update();
}

void TZurIrovodUdav::UpdateScrollBarAlways(bool HideUnneeded)
{
    const bool rowsFit = VisibleRowCount() + FixedRows() >= RowCount();
    const bool colsFit = VisibleColCount() + FixedCols() >= ColCount();
    const TScrollBarAlways always = scroll.FScrollBarAlways;
    if (always != saNone) {
        if (rowsFit) ShowScrollBar(sbVertical, always == saVert || always == saBoth);
        if (colsFit) ShowScrollBar(sbHorizontal, always == saHorz || always == saBoth);
        EnableScrollBar(sbVertical, !rowsFit);
        EnableScrollBar(sbHorizontal, !colsFit);
    } else if (HideUnneeded) {
        if (rowsFit) ShowScrollBar(sbVertical, false);
        if (colsFit) ShowScrollBar(sbHorizontal, false);
    }
}

TForm* TZurIrovodUdav::FindParentForm(QWidget* Control)
{
    for (QWidget* w = Control; w; w = w->parentWidget())
        if (auto* f = dynamic_cast<TForm*>(w)) return f;
    return nullptr;
}

void TZurIrovodUdav::DoGetEditMask(int ACol, int ARow, QString& Value)
{
    Value = editing.FEditMask;
    if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, Value);
}

void TZurIrovodUdav::SetSelectionColorMixerFactor(int Value)
{
    Value = std::clamp(Value, 0, 100);
    if (Value == look.FSelectionColorMixerFactor) return;
    look.FSelectionColorMixerFactor = Value;
    Invalidate();
}

void TZurIrovodUdav::SetBackGround(const TBackGround& Value)
{
    FBackGround.Assign(Value);
    Invalidate();
}

// The fonts' only writers are these setters, so they stand for the fonts' change events.
void TZurIrovodUdav::SetFixedFont(const TFont& Value)
{
    FFixedFont.Assign(Value);
    AppearanceChanged(this);
}

void TZurIrovodUdav::SetActiveCellFont(const TFont& Value)
{
    FActiveCellFont.Assign(Value);
    AppearanceChanged(this);
}

// Copying the list runs its change handler; the old headers are cleared so that columns beyond the new
// list do not keep them.
void TZurIrovodUdav::SetColumnHeaders(const TStringList& Value)
{
    FColumnHeaders = Value;
    if (FixedRows() > 0) ClearColumnHeaders();
    ShowColumnHeaders();
}

void TZurIrovodUdav::SetRowHeaders(const TStringList& Value)
{
    FRowHeaders = Value;
    if (lifecycle.FDesigning && FixedCols() > 0) ClearRowHeaders();
    ShowRowHeaders();
}

void TZurIrovodUdav::SetNoDefaultDraw(bool Value)
{
    look.FNoDefaultDraw = Value;
    Invalidate();
}

void TZurIrovodUdav::SetScrollBarAlways(TScrollBarAlways Value)
{
    scroll.FScrollBarAlways = Value;
    UpdateScrollBarAlways(true);
    Invalidate();
}

// ---------------------------------------------------------------------------------------------------------
// Current row and top row

void TZurIrovodUdav::SetRowEx(int Value)
{
    if (Col() < 0 || Col() >= ColCount()) MoveColRow(FixedCols(), Value, true, true);
    TBaseGrid::SetRow(Value);
    if (Row() != selection.FLastReportedRow && OnRowUpdate) {
        const int old = selection.FLastReportedRow;
        selection.FLastReportedRow = Row();
        OnRowUpdate(this, old, Row());
    }
    if (FMouseActions.DisjunctRowSelect()) SelectionToRowSelect(false);
    // The last row stays above a shown search footer.
    if (Value == RowCount() - 1 && searchFooterShown()) ScrollAboveSearchFooter();
    if (!FSyncGrid.SelectionRow() || lifecycle.FSyncing) return;
    auto* other = dynamic_cast<TZurIrovodUdav*>(FSyncGrid.Grid());
    if (!other || other == this) return;
    // Two grids synchronised with each other would otherwise hand the row back and forth for ever.
    lifecycle.FSyncing = true;
    try {
        other->SetRow(Value);
    } catch (...) {
        lifecycle.FSyncing = false;
        throw;
    }
    lifecycle.FSyncing = false;
}

void TZurIrovodUdav::SetTopRowEx(int Value)
{
    if (Value < FixedRows() || Value > RowCount() - 1) return;
    TBaseGrid::SetTopRow(Value);
}

// ---------------------------------------------------------------------------------------------------------
// The owner form's resize chain

bool TZurIrovodUdav::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == lifecycle.FOwnerForm && Event->type() == QEvent::Resize)
        platform::Guarded([this] { HandleFormResize(lifecycle.FOwnerForm); });
    return TBaseGrid::eventFilter(Watched, Event);
}

void TZurIrovodUdav::HandleFormResize(TObject* Sender)
{
    if (lifecycle.FDesigning || lifecycle.FDestroying) return;
    auto* form = dynamic_cast<TForm*>(Sender);
    if (dims.FSizeWithForm && form) {
        const int w = form->width() + Width() - lifecycle.PrevSizeX;
        const int h = form->height() + Height() - lifecycle.PrevSizeY;
        if (w > 0 && h > 0) {
            SetBounds(Left(), Top(), w, h);
            lifecycle.PrevSizeX = form->width();
            lifecycle.PrevSizeY = form->height();
        }
    }
    // The stretch column fills the new width (an index the grid does not have stretches nothing).
    const int sc = FColumnSize.StretchColumn();
    if (sc >= -1 && sc < ColCount()) StretchColumn(sc);
}

// ---------------------------------------------------------------------------------------------------------
// Simple virtual operations

void TZurIrovodUdav::DoClickSort(int ACol)
{
    if (OnClickSort) OnClickSort(this, ACol);
}

void TZurIrovodUdav::DoCheckBoxClick(int ACol, int ARow, bool State)
{
    if (OnCheckBoxClick) OnCheckBoxClick(this, ACol, ARow, State);
}

void TZurIrovodUdav::DoFilterDone()
{
    if (OnFilterDone) OnFilterDone(this);
}

void TZurIrovodUdav::PasteDone(const TGridRect& Rect)
{
    if (!FShowModified.Enabled()) return;
    for (int r = std::max(Rect.Top, 0); r <= Rect.Bottom && r < RowCount(); ++r) SetRowModified(r, true);
}

void TZurIrovodUdav::DoCanAddRow(bool& CanAdd)
{
    if (OnCanAddRow) OnCanAddRow(this, CanAdd);
}

void TZurIrovodUdav::DoCanInsertRow(int ARow, bool& CanInsert)
{
    if (OnCanInsertRow) OnCanInsertRow(this, ARow, CanInsert);
}

void TZurIrovodUdav::AppendRow()
{
    SetRowCount(RowCount() + 1);
}

void TZurIrovodUdav::QueryDesigning(bool& IsDesigning)
{
    IsDesigning = lifecycle.FDesigning;
}

void TZurIrovodUdav::MouseActionsInvalidate()
{
    Invalidate();
}

void TZurIrovodUdav::DisableEditing()
{
    TGridOptions o = Options();
    o.Exclude(goEditing);
    SetOptions(o);
}

void TZurIrovodUdav::GotoFirstRow()
{
    SetRow(FixedRows());
}

bool TZurIrovodUdav::UseCellsClipboardFormat()
{
    return GetAllowFmtClipboard();
}

bool TZurIrovodUdav::GetAllowFmtClipboard()
{
    return FNavigation.AllowFmtClipboard();
}

bool TZurIrovodUdav::DoCanShowFixedDropDown(int ACol)
{
    bool Allow = true;
    if (OnCanShowFixedDropDown) OnCanShowFixedDropDown(this, ACol, Allow);
    return Allow;
}

// ---------------------------------------------------------------------------------------------------------
// The owner link of the settings objects

void TZurIrovodUdav::TOwnerLink::Invalidate()
{
    g.Invalidate();
}

void TZurIrovodUdav::TOwnerLink::RepaintRow(int ARow)
{
    g.RepaintRow(ARow);
}

void TZurIrovodUdav::TOwnerLink::RepaintCell(int ACol, int ARow)
{
    g.RepaintCell(ACol, ARow);
}

bool TZurIrovodUdav::TOwnerLink::HasParent() const
{
    return g.parentWidget() != nullptr;
}

bool TZurIrovodUdav::TOwnerLink::IsDesigning() const
{
    return g.lifecycle.FDesigning;
}

int TZurIrovodUdav::TOwnerLink::FixedRows() const
{
    return g.FixedRows();
}

int TZurIrovodUdav::TOwnerLink::RowCount() const
{
    return g.RowCount();
}

void TZurIrovodUdav::TOwnerLink::StretchColumn(int Index)
{
    g.StretchColumn(Index);
}

TSortIndexList& TZurIrovodUdav::TOwnerLink::SortIndexes()
{
    return g.sorting.FSortIndexes;
}

void TZurIrovodUdav::TOwnerLink::QSort()
{
    g.QSort();
}

void TZurIrovodUdav::TOwnerLink::QSortIndexed()
{
    g.QSortIndexed();
}

void TZurIrovodUdav::TOwnerLink::UpdateFooter()
{
    g.update();
    g.UpdateFooter();
}

void TZurIrovodUdav::TOwnerLink::SetFooterPanelHeight(int Height)
{
    g.footer.FFooterPanelHeight = std::max(Height, 0);
    g.alignFooterPanel();
}

void TZurIrovodUdav::TOwnerLink::SetFooterPanelVisible(bool Visible)
{
    g.footer.FFooterPanelVisible = Visible;
    g.alignFooterPanel();
}

void TZurIrovodUdav::TOwnerLink::SetFooterPanelShowHint(bool ShowHint)
{
    g.footer.FFooterPanelShowHint = ShowHint;
}

void TZurIrovodUdav::TOwnerLink::SetFixedFooters(int Value)
{
    g.SetFixedFooters(Value);
}

void TZurIrovodUdav::TOwnerLink::SetHideLastRow(bool Value)
{
    g.FHideLastRow = Value;
}

TColumnCalcType TZurIrovodUdav::TOwnerLink::CellCalcType(int ACol, int ARow)
{
    TCellProperties* p = g.HasCellProperties(ACol, ARow) ? g.GridObjects(ACol, ARow) : nullptr;
    return p ? p->CalcType() : acNONE;
}

void TZurIrovodUdav::TOwnerLink::SetCellCalcType(int ACol, int ARow, TColumnCalcType Value)
{
    // Raises EAdvGridError for a cell outside the grid.
    g.GetCellProperties(ACol, ARow)->SetCalcType(Value);
}

void TZurIrovodUdav::TOwnerLink::ColumnValuesChanged(int ACol)
{
    g.ColumnValuesChanged(ACol);
}

void TZurIrovodUdav::TOwnerLink::RegisterDropTarget()
{
    if (g.exchange.FDropTargetRegistered) return;
    if (!g.exchange.FGridDropTarget) g.exchange.FGridDropTarget = std::make_shared<TGridDropTarget>(g);
    g.exchange.FDropTargetRegistered = platform::RegisterDragDrop(&g, g.exchange.FGridDropTarget);
}

void TZurIrovodUdav::TOwnerLink::RevokeDropTarget()
{
    if (!g.exchange.FDropTargetRegistered) return;
    platform::RevokeDragDrop(&g);
    g.exchange.FDropTargetRegistered = false;
}
