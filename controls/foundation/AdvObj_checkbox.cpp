/*
 * Turns mouse, keyboard, accelerator and action input into one three-way check state and draws it
 * with its caption. Mouse and Space share FDown for the pressed look, while FMouseDown and
 * FSpaceDown remember which of them began the press. The toggle waits for the matching release;
 * losing the focus cancels a Space press, and hiding cancels both. Painting lays down background,
 * box, caption and focus frame in that order, and reuses FBkgBmp for as long as FBkgCache is set.
 */
#include "controls/foundation/AdvObj_checkbox.h"

#include "controls/foundation/AdvUtil_paint.h"
#include "controls/foundation/ParentColor.h"
#include "controls/foundation/AdvUtil_theme.h"
#include "platform/EventGuard.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

namespace {

// The widest side the box takes, for repainting the box side alone.
constexpr int BoxSide = 20;

}  // namespace

TAdvCheckBox::TAdvCheckBox(QWidget* AOwner) : TExtControlT<QWidget>(AOwner)
{
    resize(98, 20);
    FCaption = QStringLiteral("TAdvCheckBox");
    FIsWinXP = IsWindowsXPOrLater();
    // A plain custom control: no Tab stop until TabStop is set; a press still takes the focus.
    setFocusPolicy(Qt::ClickFocus);
    // The control paints its own background, or leaves the parent's.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    grabAccelerator();
}

TAdvCheckBox::~TAdvCheckBox()
{
    // An id of 0 means that no shortcut is held.
    if (FShortcutId != 0) releaseShortcut(FShortcutId);
}

// ---------------------------------------------------------------------------------------------------------
// Properties

void TAdvCheckBox::SetState(TCheckBoxState Value)
{
    // A value past cbGrayed is ignored and leaves both state and picture as they were.
    if (Value > cbGrayed) return;
    FState = Value;
    // The strip must cover the box in either painting style. At width 98 and right alignment it
    // starts at 78, while the box starts at 83 (themed) or 85 (classic).
    const int left = FAlignment == taRightJustify ? Width() - BoxSide : 0;
    update(QRect(left, 0, BoxSide, Height()));
}

void TAdvCheckBox::SetChecked(bool Value)
{
    SetState(Value ? cbChecked : cbUnchecked);
    Invalidate();
}

void TAdvCheckBox::SetCaption(const QString& Value)
{
    FCaption = Value;
    // The accelerator comes from the caption text, so it has to be grabbed again with each new
    // caption.
    grabAccelerator();
    Invalidate();
}

void TAdvCheckBox::grabAccelerator()
{
    // The old shortcut goes first, or the letter of the previous caption would still reach this
    // control. A caption such as "&Match case" yields Alt+M; one without a marked letter yields an
    // empty sequence and leaves the id at 0.
    if (FShortcutId != 0) releaseShortcut(FShortcutId);
    FShortcutId = 0;
    const QKeySequence seq = QKeySequence::mnemonic(FCaption);
    if (!seq.isEmpty()) FShortcutId = grabShortcut(seq, Qt::WindowShortcut);
}

void TAdvCheckBox::SetFont(const TFont& Value)
{
    FFont.Assign(Value);
    // Font() would otherwise go on answering with the parent's font.
    FParentFont = false;
    Invalidate();
}

void TAdvCheckBox::SetTransparent(bool Value)
{
    FTransparent = Value;
    // The next cached paint must fetch the parent's pixels afresh, since they may have changed
    // while the cache was not in use.
    FBkgCache = false;
    Invalidate();
}

void TAdvCheckBox::SetTransparentChaching(bool Value)
{
    FTransparentCaching = Value;
    FBkgCache = false;
    Invalidate();
}

// ---------------------------------------------------------------------------------------------------------
// Toggling and clicks

void TAdvCheckBox::Toggle()
{
    if (FReadOnly) return;
    // Checked() is false for a grayed box, so grayed turns into checked, never into unchecked.
    SetChecked(!Checked());
}

void TAdvCheckBox::Click()
{
    if (OnClick) OnClick(this);
    else if (FActionLink) FActionLink->Execute();
}

void TAdvCheckBox::SetAction(TAction* Value)
{
    // Updates from the linked action come in with CheckDefaults false, so they overwrite caption,
    // enabled state, hint and visibility, and clear OnClick. Click() then falls through to the
    // action.
    LinkAction(FActionLink, Value, [] { return std::make_unique<TActionLink>(); },
               [this](TAction* Sender) { ActionChange(Sender, false); });
}

void TAdvCheckBox::ActionChange(TObject* Sender, bool CheckDefaults)
{
    // A sender that is not a TAction changes nothing.
    auto* a = qobject_cast<TAction*>(Sender);
    if (!a) return;
    if (!CheckDefaults || FCaption.isEmpty() || FCaption == objectName()) SetCaption(a->Caption());
    if (!CheckDefaults || isEnabled()) SetEnabled(a->Enabled());
    if (!CheckDefaults || Hint().isEmpty()) SetHint(a->Hint());
    if (!CheckDefaults || Visible()) SetVisible(a->Visible());
    // The click goes to the action.
    if (!CheckDefaults || !OnClick) OnClick = nullptr;
}

bool TAdvCheckBox::acceleratorPressed()
{
    // Returning false lets event() hand the shortcut on to the base class.
    if (!isEnabled() || !isVisible()) return false;
    Toggle();
    if (TabStop()) SetFocus();
    return true;
}

bool TAdvCheckBox::event(QEvent* e)
{
    if (e->type() == QEvent::Shortcut) {
        auto* se = static_cast<QShortcutEvent*>(e);
        // The id is compared because the event must belong to the shortcut grabbed for the current
        // caption; other shortcut events go to the base class.
        if (FShortcutId != 0 && se->shortcutId() == FShortcutId &&
            platform::GuardedOr(true, [this] { return acceleratorPressed(); }))
            return true;
    }
    if (e->type() == QEvent::ContextMenu && FPopupMenu) {
        FPopupMenu->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
        return true;
    }
    return TControlT<QWidget>::event(e);
}

// ---------------------------------------------------------------------------------------------------------
// Mouse

void TAdvCheckBox::repaintBox()
{
    // Uses the same themed test as Paint, so that the area matches the box really drawn. The box
    // is 13 or 14 pixels wide, which 16 covers.
    const TRect b = BoxRect(IsThemedPaintingAvailable(styles()));
    update(QRect(b.Left, b.Top, 16, 16));
}

void TAdvCheckBox::mousePressEvent(QMouseEvent* e)
{
    e->accept();  // keeps the mouse until the release
    platform::Guarded([this, e] {
        const QPoint p = e->position().toPoint();
        // The handler hears of each button, and runs before the pressed state is set; the rest is
        // for the left button alone.
        if (OnMouseDown) OnMouseDown(this, mouseButtonOf(e->button()), e->modifiers(), p.x(), p.y());
        if (e->button() != Qt::LeftButton) return;
        // The release toggles only while the control has the focus, so the press must take it
        // first.
        setFocus(Qt::MouseFocusReason);
        FMouseDown = true;
        FDown = true;
        repaintBox();
    });
}

void TAdvCheckBox::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
    platform::Guarded([this, e] {
        const QPoint p = e->position().toPoint();
        if (OnMouseMove) OnMouseMove(this, e->modifiers(), p.x(), p.y());
        if (!FMouseDown) return;
        // Dragging out lifts the box and dragging back in presses it again. FMouseDown stays set
        // throughout, so the press itself is not lost.
        const bool inside = rect().contains(p);
        if (inside == FDown) return;
        FDown = inside;
        repaintBox();
    });
}

void TAdvCheckBox::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    platform::Guarded([this, e] {
        const QPoint p = e->position().toPoint();
        if (OnMouseUp) OnMouseUp(this, mouseButtonOf(e->button()), e->modifiers(), p.x(), p.y());
        if (e->button() != Qt::LeftButton) return;
        // Saved before the flags are cleared, because the test below still needs it.
        const bool pressedHere = FMouseDown;
        // The flags are reset before Toggle and Click, so an OnClick handler already finds the box
        // released, even if it opens a dialog.
        FMouseDown = false;
        FDown = false;
        repaintBox();
        // A press that began elsewhere, a release outside the control or a lost focus gives no
        // click. With ReadOnly set, Toggle does nothing but Click still fires.
        if (pressedHere && rect().contains(p) && hasFocus()) {
            Toggle();
            Click();
        }
    });
}

void TAdvCheckBox::enterEvent(QEnterEvent* e)
{
    TControlT<QWidget>::enterEvent(e);
    FHot = true;
    repaintBox();
}

void TAdvCheckBox::leaveEvent(QEvent* e)
{
    TControlT<QWidget>::leaveEvent(e);
    FHot = false;
    repaintBox();
}

// ---------------------------------------------------------------------------------------------------------
// Keyboard and focus

void TAdvCheckBox::keyPressEvent(QKeyEvent* e)
{
    // A local copy that OnKeyDown can change: setting it to 0 swallows the key, and another value
    // is what the code below acts on.
    int key = e->key();
    const bool handled = platform::GuardedOr(true, [this, e, &key] {
        if (OnKeyDown) OnKeyDown(this, key, e->modifiers());
        if (key == 0) return true;
        if (key == Qt::Key_Space) {
            // Repeats of a held Space must not start a new press; the first one has already set
            // the flags.
            if (!e->isAutoRepeat()) {
                FSpaceDown = true;
                FDown = true;
                repaintBox();
            }
        } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FReturnIsTab) {
            // Enter moves on as Tab would, once this key is done with.
            QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
            // Counts as handled, so the base class does not also see this Enter. OnKeyPress is
            // skipped as well.
            return true;
        }
        QChar ch = KeyEventChar(key, e->text());
        if (!ch.isNull() && OnKeyPress) OnKeyPress(this, ch);
        // Space is kept here; other keys go on to the base class.
        return key == Qt::Key_Space;
    });
    if (handled)
        e->accept();
    else
        TControlT<QWidget>::keyPressEvent(e);
}

void TAdvCheckBox::keyReleaseEvent(QKeyEvent* e)
{
    int key = e->key();
    e->accept();
    platform::Guarded([this, e, &key] {
        if (OnKeyUp) OnKeyUp(this, key, e->modifiers());
        // Only the release of a Space pressed here toggles: a press that closed a dialog sends its release to
        // whatever has the focus next; held keys repeat releases too.
        if (key != Qt::Key_Space || e->isAutoRepeat() || !FSpaceDown) return;
        // Cleared before the click, so a second release without a new press does nothing.
        FSpaceDown = false;
        FDown = false;
        repaintBox();
        Toggle();
        Click();
    });
}

void TAdvCheckBox::focusInEvent(QFocusEvent* e)
{
    TControlT<QWidget>::focusInEvent(e);
    FFocused = true;
    Invalidate();
}

void TAdvCheckBox::focusOutEvent(QFocusEvent* e)
{
    TControlT<QWidget>::focusOutEvent(e);
    FFocused = false;
    // The release of a Space pressed here will reach another control.
    FSpaceDown = false;
    // A mouse button still held keeps its pressed look; one that came from Space ends here.
    FDown = FMouseDown;
    Invalidate();
}

void TAdvCheckBox::hideEvent(QHideEvent* e)
{
    TControlT<QWidget>::hideEvent(e);
    // Hidden while held, the box gets no release and no leave.
    FMouseDown = false;
    FSpaceDown = false;
    FDown = false;
    FHot = false;
}

void TAdvCheckBox::resizeEvent(QResizeEvent* e)
{
    TControlT<QWidget>::resizeEvent(e);
    // The cached bitmap has the old size and would no longer cover the control.
    FBkgCache = false;
}

void TAdvCheckBox::changeEvent(QEvent* e)
{
    TControlT<QWidget>::changeEvent(e);
    // A parent's new font reaches the box as a font change.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::EnabledChange) Invalidate();
}

void TAdvCheckBox::moveEvent(QMoveEvent* e)
{
    TControlT<QWidget>::moveEvent(e);
    // Another part of the parent now lies behind the control.
    FBkgCache = false;
}

// ---------------------------------------------------------------------------------------------------------
// Painting

TRect TAdvCheckBox::BoxRect(bool Themed) const
{
    // At 98 by 20, a right-aligned themed box spans x 83 to 97 and a classic one 85 to 98.
    // Vertically, top gives y 4, centre gives 20 / 2 - 6 = 4, and bottom gives 6 themed or 3
    // classic.
    const int W = Width(), H = Height();
    const bool right = FAlignment == taRightJustify;
    const int size = Themed ? 14 : 13;
    const int x = right ? W - (Themed ? 15 : 13) : 0;
    int y = 4;
    if (FBtnVAlign == vtaCenter)
        y = H / 2 - 6;
    else if (FBtnVAlign == vtaBottom)
        y = H - (Themed ? 14 : 17);
    return Rect(x, y, x + size, y + size);
}

void TAdvCheckBox::paintParent(TCanvas& Canvas)
{
    QWidget* parent = parentWidget();
    if (!parent || Width() <= 0 || Height() <= 0) return;
    QImage img(size(), QImage::Format_RGB32);
    // White remains wherever the parent draws nothing. The render flags below leave out child
    // widgets, so this control does not end up in its own background.
    img.fill(Qt::white);
    // The parent alone (its background and its own painting), clipped to its client area.
    parent->render(&img, QPoint(), QRegion(geometry()) & QRegion(parent->rect()), QWidget::DrawWindowBackground);
    TBitmap b;
    b.LoadFromImage(img);
    Canvas.Draw(0, 0, b);
}

void TAdvCheckBox::Paint(TCanvas& Canvas, bool ParentBehind)
{
    const int W = Width(), H = Height();
    if (W <= 0 || H <= 0) return;
    const bool enabled = isEnabled();

    if (FTransparent) {
        if (FTransparentCaching) {
            // The copy is taken once and kept until a move, a resize or a write to either
            // transparency property drops it.
            if (!FBkgCache) {
                FBkgBmp.SetSize(W, H);
                paintParent(FBkgBmp.Canvas());
                FBkgCache = true;
            }
            Canvas.Draw(0, 0, FBkgBmp);
        } else if (!ParentBehind) {
            paintParent(Canvas);
        }
    } else {
        FillRectColor(Canvas, Rect(0, 0, W, H), Color());
    }

    const bool themed = IsThemedPaintingAvailable(styles());
    TRect box = BoxRect(themed);
    if (themed) {
        // Each check state owns four consecutive part states: normal, hot, pressed, disabled. A
        // checked box under the mouse gives 5 + 1 = 6, a disabled grayed one 9 + 3 = 12. Disabled
        // wins over pressed, and pressed over hot.
        const int base = FState == cbUnchecked ? 1 : FState == cbChecked ? 5 : 9;
        const int offset = !enabled ? 3 : FDown ? 2 : FHot ? 1 : 0;
        drawThemePart(Canvas, this, QStringLiteral("button"), 3, base + offset, box, styles());
    } else {
        unsigned flags = DFCS_BUTTONCHECK;
        // The classic frame has one inactive look for both a grayed and a disabled box; it shows
        // neither the pressed nor the hot state.
        if (FState == cbGrayed || !enabled) flags |= DFCS_INACTIVE;
        if (FState == cbChecked) flags |= DFCS_CHECKED;
        DrawFrameControl(Canvas, box, DFC_BUTTON, flags);
    }

    TRect r = Rect(15, 4, W, H);
    if (FAlignment == taRightJustify) {
        r.Left = 6;
        r.Right = W - 9;
    }
    const TFont font = Font();
    Canvas.SetFont(font);
    // The brush is cleared so the text does not fill over the background, and its style is put
    // back after the caption.
    const TBrushStyle brushStyle = Canvas.Brush().Style();
    Canvas.Brush().SetStyle(bsClear);
    const unsigned format = DT_LEFT | DT_SINGLELINE | (FEllipsis ? DT_END_ELLIPSIS : 0u);
    if (!enabled) {
        // A disabled caption is drawn twice: a white copy one pixel right and down, then the gray
        // text over it, which looks engraved.
        TRect shifted = Rect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
        Canvas.Font().SetColor(clWhite);
        Canvas.DrawText(FCaption, shifted, format);
        Canvas.Font().SetColor(0x808080);
    } else {
        Canvas.Font().SetColor(font.Color());
    }
    TRect t = r;
    Canvas.DrawText(FCaption, t, format);
    Canvas.Brush().SetStyle(brushStyle);

    if (hasFocus() && !FCaption.isEmpty()) {
        // Measuring writes the text size into the rectangle, so a copy is used. With the text at
        // 15, 4 and a size of 50 by 13, the frame runs from 13, 4 to 66, 18.
        TRect m = r;
        Canvas.DrawText(FCaption, m, format | DT_CALCRECT);
        Canvas.DrawFocusRect(Rect(r.Left - 2, r.Top, r.Left + m.Width() + 1, r.Top + m.Height() + 1));
    }
}

TColor TAdvCheckBox::Color() const
{
    return ParentOrOwnColor(this, FParentColor, FColor);
}

void TAdvCheckBox::SetColor(TColor Value)
{
    FColor = Value;
    // Color() would otherwise go on answering with the parent's colour.
    FParentColor = false;
    Invalidate();
}

void TAdvCheckBox::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [this] {
        TCanvas canvas(this);
        // On screen the parent's pixels already lie beneath this non-opaque widget, so they need
        // not be rendered again.
        Paint(canvas, true);
    });
}
