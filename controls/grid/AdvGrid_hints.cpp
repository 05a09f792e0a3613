// Cell hints and balloons: the hint the grid builds for the cell under the mouse (its own text, a text that
// does not fit, an HTML link's title, a comment), which OnGridHint completes; the pop-up windows that show
// hints and balloons and the timers that show and hide them.
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/foundation/AdvUtil_text.h"
#include "controls/grid/AdvGrid.h"
#include "platform/EventGuard.h"
#include "platform/LayeredWindow.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>

#include <algorithm>

namespace {

// The unit's switch of UseHTMLHints: every grid then shows every hint in the HTML hint window.
bool HTMLHintsForAll = false;

// UseHTMLHints makes the HTML hint window the hint window of every control: the hints of the controls that
// are no grids (which show their own) are caught on their way and shown in one shared HTML hint window.
class THTMLHintsForControls : public QObject {
public:
    // Installed on the application, so it sees the events of every widget. It returns true only
    // after showing a hint itself, which keeps Qt from showing its own tooltip as well; everything
    // else passes through untouched.
    bool eventFilter(QObject* Watched, QEvent* e) override
    {
        if (e->type() != QEvent::ToolTip && e->type() != QEvent::Leave) return false;
        auto* w = qobject_cast<QWidget*>(Watched);
        if (!w || dynamic_cast<THTMLHintWindow*>(w) || dynamic_cast<TStringGrid*>(w)) return false;
        if (e->type() == QEvent::Leave) {
            // Only the control whose hint is up may take it down; leaving some other widget
            // changes nothing.
            if (FWindow && FOwner == w) FWindow->hide();
            return false;
        }
        const QString hint = w->toolTip();
        if (hint.isEmpty()) return false;
        // Made at the first hint and then shared by all controls. It has no parent, so the
        // destructor below has to delete it.
        if (!FWindow) FWindow = new THTMLHintWindow();
        FOwner = w;
        // The hint goes 20 pixels under the cursor: a cursor at (100, 50) puts it at (100, 70), in
        // screen coordinates.
        const QPoint at = static_cast<QHelpEvent*>(e)->globalPos() + QPoint(0, 20);
        platform::Guarded([&] { FWindow->ActivateHintData(TRect{at.x(), at.y(), at.x(), at.y()}, hint, nullptr); });
        return true;
    }
    ~THTMLHintsForControls() override { delete FWindow.data(); }
    QPointer<THTMLHintWindow> FWindow;
    QPointer<QWidget> FOwner;
};

// Exists only while UseHTMLHints is on; SetUseHTMLHints creates and deletes it.
THTMLHintsForControls* HTMLHintsFilter = nullptr;

// A negative value means "not set" and yields the system's delay, while 0 counts as a real delay:
// (-1, 500) gives 500, (0, 500) gives 0.
int delayOr(int Value, int System) { return Value >= 0 ? Value : System; }

}  // namespace

void TZurIrovodUdav::HintShow(QString& HintStr, THintInfo& HintInfo)
{
    HandleCMHintShow(HintStr, HintInfo);
}

void TZurIrovodUdav::HandleCMHintShow(QString& HintStr, THintInfo& HintInfo)
{
    BuildCellHint(HintStr, HintInfo);
}

// Fills the hint in steps, each able to replace the text of the one before: comment, link, cell
// text, text too large for its cell, and DoGridHint last. If none applies, the caller's text
// stays. Columns come in two numberings: ACol is the displayed one, used for geometry, and r the
// real one, used to read contents.
void TZurIrovodUdav::BuildCellHint(QString& HintStr, THintInfo& HintInfo)
{
    if (FControlLook.HintMaxWidth() > 0) HintInfo.HintMaxWidth = FControlLook.HintMaxWidth();
    HintFontName = Font().Name();
    int ACol = -1;
    int ARow = -1;
    MouseToCell(HintInfo.CursorPos.X, HintInfo.CursorPos.Y, ACol, ARow);
    if (ACol >= 0 && ARow >= 0) {
        const int rc0 = RealColIndex(ACol);
        if (rc0 >= 0 && rc0 < TotalColCount() && ARow < RowCount()) {
            // BaseCell works on real columns, so its answer is mapped back to a displayed one
            // before CellRect uses it.
            const QPoint b = BaseCell(rc0, ARow);
            ACol = RealToDisplCol(b.x());
            ARow = b.y();
        }
        mouse.FLastHintPos = TPoint{ACol, ARow};
        const TRect R = CellRect(ACol, ARow);
        const int w = R.Width(), h = R.Height();
        // Looked up again because ACol may have just moved to the base cell; valid then guards
        // every read of the cell's contents.
        const int r = RealColIndex(ACol);
        const bool valid = r >= 0 && r < TotalColCount() && ARow < RowCount();
        // A comment cell shows its comment at its top-right corner, an empty comment too.
        QString comment;
        if (valid && IsComment(r, ARow, comment)) {
            HintStr = comment;
            HintInfo.HintPos = TPoint{R.Right, R.Top};
        } else {
            HintInfo.HintPos = TPoint{HintInfo.CursorPos.X, R.Bottom + 6};
        }
        const QString text = valid ? Cells(r, ARow) : QString();
        const int kind = CellTextKind(text, true);

        if (mouse.FAnchorHint && kind == 1) {
            THTMLPaintResult res;
            HitTestCellHTML(ACol, ARow, R, HintInfo.CursorPos.X, HintInfo.CursorPos.Y, QString(), res);
            if (!res.HitRef.isEmpty()) {
                // The link's title wins over its target, which serves only when there is no title.
                // The place moves to 8 right of and 16 above the cursor.
                QString anchor = res.LinkTitle.isEmpty() ? res.HitRef : res.LinkTitle;
                if (OnAnchorHint) OnAnchorHint(this, ARow, r, anchor);
                hints.FLastAnchorHint = anchor;
                HintStr = anchor;
                HintInfo.HintPos = TPoint{HintInfo.CursorPos.X + 8, HintInfo.CursorPos.Y - 16};
            }
        }

        // Excludes the fixed cells on all four sides: with 10 columns, 1 fixed left and 1 fixed
        // right, displayed columns 1 to 8 pass.
        const bool normal = ACol >= FixedCols() && ACol < ColCount() - FixedRightCols() && ARow >= FixedRows() &&
                            ARow < RowCount() - FixedFooters();
        if (mouse.FHintShowCells && normal && valid) {
            HintInfo.HintPos.Y = R.Top;
            if (kind == 5)
                HintStr = WideCells(r, ARow);
            else if (kind == 2)
                // RTF source means nothing to a reader: the hint shows its text.
                HintStr = richPlainText(text);
            else
                HintStr = mouse.FHTMLHint ? text : StrippedCells(r, ARow);
        }

        if (mouse.FHintShowLargeText && valid) {
            // Measured wrapped within the cell as the painter lays it out, without the enhanced sizing.
            const bool enh = cellText.FEnhTextSize;
            // The flag is the grid's own state, so it is switched off for this one measurement and
            // put back right after.
            cellText.FEnhTextSize = false;
            const TSize sz = GetCellTextSize(r, ARow, false, true);
            cellText.FEnhTextSize = enh;
            // One dimension too large is enough, and an exact fit is not: in an 80 by 20 cell a
            // text of 95 by 16 gets the hint, one of 80 by 20 does not.
            if (sz.cx > w || sz.cy > h) {
                if (mouse.FHintShowLargeTextPos == hpCell) {
                    HintInfo.HintPos.Y = R.Top;
                    HintInfo.HintPos.X = R.Left;
                }
                HintStr = kind == 5 || mouse.FHTMLHint || kind != 1 ? text : StrippedCells(r, ARow);
            }
        }

        // The last row under a visible floating footer skips DoGridHint and keeps the text built
        // so far.
        const bool footerRow = FFloatingFooter.Visible() && ARow == RowCount() - 1;
        if (!footerRow) DoGridHint(ACol, ARow, HintStr);

        // Classified anew, since the final text may differ from the cell's own.
        const int hintKind = CellTextKind(HintStr, true);
        if ((hintKind == 1 || hintKind == 5) && mouse.FUseInternalHintClass) {
            HintInfo.HintWindowHTML = true;
            HintInfo.HintData = this;
        }
        // Up to here the place was in client coordinates. The conversion stays inside this branch
        // because, with no cell hit, the place is still the screen position the caller set, and
        // converting that would shift it.
        const QPoint screen = mapToGlobal(QPoint(HintInfo.HintPos.X, HintInfo.HintPos.Y));
        HintInfo.HintPos = TPoint{screen.x(), screen.y()};
    }
    HintInfo.HintColor = look.FHintColor;
}

// ---------------------------------------------------------------------------------------------------------
// Showing and hiding

void TZurIrovodUdav::SetUseHTMLHints(bool Value)
{
    hints.FUseHTMLHints = Value;
    // Shared by all grids, so the last call on any grid decides for every one of them.
    HTMLHintsForAll = Value;
    if (Value && !HTMLHintsFilter && qApp) {
        HTMLHintsFilter = new THTMLHintsForControls();
        qApp->installEventFilter(HTMLHintsFilter);
    } else if (!Value && HTMLHintsFilter) {
        // Destroying a QObject also removes it as an event filter, so no separate removal is
        // needed.
        delete HTMLHintsFilter;
        HTMLHintsFilter = nullptr;
    }
}

void TZurIrovodUdav::wireHintTimers()
{
    // Several entry points call this; without the flag each call would connect the timers again
    // and one timeout would run its handler several times.
    if (hints.FTimersWired) return;
    hints.FTimersWired = true;
    for (QTimer* t : {&hints.FHintShowTimer, &hints.FHintHideTimer, &hints.FBalloonShowTimer, &hints.FBalloonHideTimer})
        t->setSingleShot(true);
    // Passing the grid as context ends the connection when the grid is destroyed, so the lambda
    // cannot run on a dead object.
    QObject::connect(&hints.FHintShowTimer, &QTimer::timeout, this, [this] { platform::Guarded([this] { FireHintShowTimer(); }); });
    QObject::connect(&hints.FHintHideTimer, &QTimer::timeout, this, [this] { platform::Guarded([this] { FireHintHideTimer(); }); });
    QObject::connect(&hints.FBalloonShowTimer, &QTimer::timeout, this,
                     [this] { platform::Guarded([this] { FireBalloonShowTimer(); }); });
    QObject::connect(&hints.FBalloonHideTimer, &QTimer::timeout, this,
                     [this] { platform::Guarded([this] { FireBalloonHideTimer(); }); });
}

void TZurIrovodUdav::HintMouseMoved(int X, int Y)
{
    if (!ShowHint() && !dispatch.FBalloon.Enable()) return;
    wireHintTimers();
    int c = -1, r = -1;
    MouseToCell(X, Y, c, r);
    TPoint cell{c, r};
    const int rc = c >= 0 ? RealColIndex(c) : -1;
    if (rc >= 0 && rc < TotalColCount() && r >= 0 && r < RowCount()) {
        const QPoint b = BaseCell(rc, r);
        cell = TPoint{RealToDisplCol(b.x()), b.y()};
    }
    // Stored before the early return below, so a hint that fires later uses the latest position
    // within the cell.
    hints.FRestPos = TPoint{X, Y};
    // Moving inside one cell does not restart the timers: the pause counts from entering the cell,
    // not from the mouse coming to rest.
    if (cell == hints.FRestCell) return;
    hints.FRestCell = cell;
    // Has to be read before PopBalloon hides the window; it selects the reshow delay over the
    // initial one below.
    const bool balloonShown = hints.FBalloonWindow && hints.FBalloonWindow->isVisible();
    CancelHint();
    PopBalloon();
    if (cell.X < 0 || cell.Y < 0) {
        hints.FHintShowTimer.stop();
        hints.FBalloonShowTimer.stop();
        return;
    }
    if (ShowHint()) hints.FHintShowTimer.start(HintPause);
    if (dispatch.FBalloon.Enable())
        hints.FBalloonShowTimer.start(balloonShown ? delayOr(hints.FReshowDelay, BalloonSystemReshowDelay)
                                                   : delayOr(hints.FInitialDelay, BalloonSystemInitialDelay));
}

// Leaves the show timer alone, so a caller that wants no later hint must stop it too, as
// HintMouseMoved does when the mouse is off the cells.
void TZurIrovodUdav::CancelHint()
{
    hints.FHintHideTimer.stop();
    if (hints.FHintWindow) hints.FHintWindow->hide();
    mouse.FLastHintPos = TPoint{-1, -1};
}

void TZurIrovodUdav::PopBalloon()
{
    hints.FBalloonHideTimer.stop();
    if (hints.FBalloonWindow) hints.FBalloonWindow->hide();
    dispatch.FLastBalloonCell = TPoint{-1, -1};
}

void TZurIrovodUdav::ActivateCellHint(int X, int Y)
{
    wireHintTimers();
    // The hint is shown now, so a pending timeout must not show it a second time.
    hints.FHintShowTimer.stop();
    QString hint = Hint();
    THintInfo info;
    info.CursorPos = TPoint{X, Y};
    // The hint's place is a screen position, the cursor's a client one.
    const QPoint below = mapToGlobal(QPoint(X, Y + 20));
    info.HintPos = TPoint{below.x(), below.y()};
    HintShow(hint, info);
    if (hint.isEmpty()) {
        // Nothing to show; the cell stays the one the hint was built for.
        hints.FHintHideTimer.stop();
        if (hints.FHintWindow) hints.FHintWindow->hide();
        return;
    }
    if (!hints.FHintWindow) hints.FHintWindow = new THTMLHintWindow(this);
    THTMLHintWindow* w = hints.FHintWindow.data();
    w->SetColor(info.HintColor);
    const QPoint at(info.HintPos.X, info.HintPos.Y);
    const TRect R{at.x(), at.y(), at.x(), at.y()};
    // The HTML window is used if the hint asks for it or the shared switch is on; only the plain
    // one is given the maximum width.
    if (info.HintWindowHTML || HTMLHintsForAll)
        w->ActivateHintData(R, hint, info.HintWindowHTML ? info.HintData : this);
    else
        w->ActivatePlainHint(R, hint, info.HintMaxWidth);
    hints.FHintHideTimer.start(HintHidePause);
}

void TZurIrovodUdav::FireHintShowTimer()
{
    hints.FHintShowTimer.stop();
    // Checked again because hints may have been switched off, or the mouse may have left the
    // cells, while the timer ran.
    if (!ShowHint() || hints.FRestCell.X < 0) return;
    ActivateCellHint(hints.FRestPos.X, hints.FRestPos.Y);
}

void TZurIrovodUdav::FireHintHideTimer()
{
    hints.FHintHideTimer.stop();
    // FRestCell is kept, so a hint that timed out does not return until the mouse enters another
    // cell.
    if (hints.FHintWindow) hints.FHintWindow->hide();
}

void TZurIrovodUdav::showBalloonAt(int X, int Y)
{
    wireHintTimers();
    hints.FBalloonShowTimer.stop();
    if (!hints.FBalloonWindow) return;  // not created: the balloon goes nowhere
    int c = -1, r = -1;
    MouseToCell(X, Y, c, r);
    TBalloonTip tip;
    // The order matters: GetBalloonTip is asked only for a real cell, and tip.Text is read only
    // after it had the chance to fill it.
    if (c < 0 || r < 0 || !GetBalloonTip(c, r, tip) || tip.Text.isEmpty()) {
        hints.FBalloonWindow->hide();
        return;
    }
    const QPoint at = mapToGlobal(QPoint(X, Y));
    // A cell's own title and icon, else the tool's.
    const QString title = tip.Title.trimmed().isEmpty() ? hints.FToolTitle : tip.Title;
    hints.FBalloonWindow->ShowBalloon(TPoint{at.x(), at.y()}, title, tip.Text, tip.Icon, tip.TextColor,
                                      tip.BackgroundColor, tip.MaxWidth);
    hints.FBalloonHideTimer.start(delayOr(hints.FAutoHideDelay, BalloonSystemAutoHideDelay));
}

void TZurIrovodUdav::FireBalloonShowTimer()
{
    hints.FBalloonShowTimer.stop();
    if (!dispatch.FBalloon.Enable() || hints.FRestCell.X < 0) return;
    showBalloonAt(hints.FRestPos.X, hints.FRestPos.Y);
}

void TZurIrovodUdav::FireBalloonHideTimer()
{
    hints.FBalloonHideTimer.stop();
    if (hints.FBalloonWindow) hints.FBalloonWindow->hide();
}

// ---------------------------------------------------------------------------------------------------------
// The balloon's life

void TZurIrovodUdav::BalloonInit()
{
    // Makes repeated calls harmless until BalloonDone clears the flag.
    if (dispatch.FBalloon.Created()) return;
    dispatch.FBalloon.SetCreated(true);
    // Must come before AddBalloonTool, which does nothing without a window.
    CreateBalloonWindow();
    AddBalloonTool(3, QStringLiteral("a text"), QStringLiteral("ToolTipText"));
    // The timers read these copies, not the balloon settings themselves.
    hints.FInitialDelay = dispatch.FBalloon.InitialDelay();
    hints.FReshowDelay = dispatch.FBalloon.ReshowDelay();
    hints.FAutoHideDelay = dispatch.FBalloon.AutoHideDelay();
    hints.FAlpha = 255;
    // Transparency is the reverse of alpha: 55 gives an alpha of 200, and 0 skips the call and
    // leaves the window opaque.
    if (dispatch.FBalloon.Transparency() > 0)
        SetWindowTranslucency(hints.FBalloonWindow.data(), 0, static_cast<std::uint8_t>(255 - dispatch.FBalloon.Transparency()),
                              TRect{0, 0, 100, 100});
}

void TZurIrovodUdav::BalloonDone()
{
    if (dispatch.FBalloon.Created()) DestroyBalloonWindow();
    dispatch.FBalloon.SetCreated(false);
}

void TZurIrovodUdav::BalloonEnableChanged()
{
    // While loading, the setting is only stored; no window is created or destroyed.
    if (IsLoading()) return;
    if (dispatch.FBalloon.Enable())
        BalloonInit();
    else
        BalloonDone();
}

void TZurIrovodUdav::CreateBalloonWindow()
{
    hints.FBalloonWindow = new TBalloonWindow(this);
}

void TZurIrovodUdav::DestroyBalloonWindow()
{
    // Both timers stop before the window goes, so no balloon timeout is left pending for it.
    hints.FBalloonShowTimer.stop();
    hints.FBalloonHideTimer.stop();
    delete hints.FBalloonWindow.data();
    hints.FToolAdded = false;
}

void TZurIrovodUdav::AddBalloonTool(int Icon, const QString& /*Text*/, const QString& Title)
{
    if (!hints.FBalloonWindow || width() <= 0 || height() <= 0) return;
    hints.FToolAdded = true;
    // Serves showBalloonAt as the title of cells that have none of their own; cut to 255
    // characters.
    hints.FToolTitle = Title.left(255);
    // Values outside 0 to 3 become 0, so 7 gives 0.
    hints.FToolIcon = Icon >= 0 && Icon <= 3 ? Icon : 0;
}

void TZurIrovodUdav::SetWindowTranslucency(QWidget* Window, TColor ColorKey, std::uint8_t Alpha, const TRect&)
{
    // Looked up at run time; if the function is not found, the window keeps its look and FAlpha
    // its value.
    auto* proc = reinterpret_cast<TSetLayeredWindowAttributesProc>(
        platform::GetSystemProcAddress(QStringLiteral("USER32.DLL"), "SetLayeredWindowAttributes"));
    if (!proc || !Window) return;
    // With LWA_ALPHA alone the system applies just the alpha and ignores the colour key. FAlpha
    // changes only on success, so it holds the last value that took effect.
    if (proc(Window, ColorKey, Alpha, LWA_ALPHA)) hints.FAlpha = Alpha;
}
