// The pop-up button look: defaults, copying, and painting and sizing one button.
#include "controls/dropdown/AdvDropDown_button.h"
#include "platform/CaptionAccelerator.h"

#include "controls/dropdown/AdvDropDown.h"
#include "platform/EventGuard.h"
#include "platform/Forms.h"
#include "platform/ImageList.h"

#include <QKeyEvent>
#include <QApplication>
#include <QMouseEvent>
#include <QShortcutEvent>

#include <algorithm>

// Picks a button's colours from its state, draws and measures it, and turns mouse, key and
// shortcut input into clicks. Two sets of state run side by side: the hover, press and down flags
// choose the colours in DrawAdvButton, while FState records the button's phase and is matched to
// isEnabled() when painting. For a left click, mousePressEvent arms FClicked and mouseReleaseEvent
// calls Click before MouseUp changes the down state. Click sets the window's modal result, may
// hide the drop-down and calls OnClick last. SetDown and UpdateExclusive raise the rest of a group
// when one button goes down.
TAdvButtonAppearance::TAdvButtonAppearance()
{
    // The checked colours derive from the hot ones, as the component styles derive theirs.
    V.FColorChecked = ScaleColorChannels(V.FColorHot, -10, -10, 0);
    V.FColorCheckedTo = ScaleColorChannels(V.FColorHotTo, -10, -10, 0);
    FFont.SetName(QStringLiteral("Tahoma"));
}

void TAdvButtonAppearance::Assign(const TAdvButtonAppearance& Source)
{
    if (&Source == this) return;
    // The values are copied first, so the setters all apply one state of Source even if a change
    // they trigger alters it. The font is outside these values and stays as it is.
    const TAdvButtonAppearanceValues s = Source.V;
    SetColor(s.FColor);
    SetColorTo(s.FColorTo);
    SetColorHot(s.FColorHot);
    SetColorHotTo(s.FColorHotTo);
    SetColorDown(s.FColorDown);
    SetColorDownTo(s.FColorDownTo);
    SetColorChecked(s.FColorChecked);
    SetColorCheckedTo(s.FColorCheckedTo);
    SetColorDisabled(s.FColorDisabled);
    SetColorDisabledTo(s.FColorDisabledTo);
    SetBorderColor(s.FBorderColor);
    SetBorderColorHot(s.FBorderColorHot);
    SetBorderColorDown(s.FBorderColorDown);
    SetBorderColorChecked(s.FBorderColorChecked);
    SetBorderColorDisabled(s.FBorderColorDisabled);
    SetGradient(s.FGradient);
}

void DrawAdvButton(TCanvas& Canvas, const TRect& R, const TAdvButtonAppearance* Appearance,
                   const TAdvButtonPaintState& State, const QString& Caption, const TImageList* Images,
                   int ImageIndex)
{
    if (!Appearance) return;
    const TAdvButtonAppearance& a = *Appearance;
    // The first matching state wins: disabled, pressed, checked, then hot or focused. A checked
    // button under the pointer therefore shows ColorChecked, and ColorDown while it is pressed.
    TColor face = a.Color(), faceTo = a.ColorTo(), border = a.BorderColor();
    // Hot, pressed and checked faces are flat: their end colours are kept for the styles only.
    if (!State.Enabled) {
        face = a.ColorDisabled();
        faceTo = a.ColorDisabledTo();
        border = a.BorderColorDisabled();
    } else if (State.MouseDownInControl && State.MouseInControl) {
        face = faceTo = a.ColorDown();
        border = a.BorderColorDown();
    } else if (State.Down) {
        face = faceTo = a.ColorChecked();
        border = a.BorderColorChecked();
    } else if (State.MouseInControl || State.Focused) {
        face = faceTo = a.ColorHot();
        border = a.BorderColorHot();
    }
    DrawRectBackground(Canvas, R, face, faceTo, border, 1, a.Gradient());
    Canvas.Brush().SetStyle(bsClear);
    Canvas.SetFont(a.Font());
    DrawImageAndCaption(Canvas, R, Caption, Images, ImageIndex);
}

TSize AdvButtonContentSize(TCanvas& Canvas, const TAdvButtonAppearance* Appearance, const QString& Caption,
                           const TImageList* Images, int ImageIndex)
{
    if (!Appearance) return TSize{23, 22};
    const TFont saved = Canvas.Font();
    Canvas.SetFont(Appearance->Font());
    TSize s = GetTextExtent(Canvas, Caption);
    Canvas.SetFont(saved);
    // Image and caption are not added up: the larger one counts in each direction, then 8 and 4
    // pixels are added. A 40 by 13 caption with a 16 by 16 image gives 48 by 20.
    if (Images && ImageIndex >= 0) {
        s.cx = std::max(s.cx, Images->Width());
        s.cy = std::max(s.cy, Images->Height());
    }
    return TSize{s.cx + 8, s.cy + 4};
}

// ---- TAdvButton ----

TAdvButton::TAdvButton(QWidget* AOwner) : TControlT<QWidget>(AOwner)
{
    setGeometry(0, 0, 23, 22);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // Only the name is its own: size and style still follow the parent's font.
    QFont f;
    f.setFamily(QStringLiteral("Tahoma"));
    setFont(f);
}

void TAdvButton::SetCaption(const QString& Value)
{
    FCaption = Value;
    // The id must belong to the caption now set, because event() compares incoming shortcuts with
    // it.
    FShortcutId = platform::GrabCaptionAccelerator(this, FShortcutId, FCaption);
    update();
}

bool TAdvButton::DialogChar(QChar Key)
{
    const QChar acc = platform::CaptionAccelerator(FCaption);
    if (acc.isNull() || acc.toUpper() != Key.toUpper() || !isEnabled()) return false;
    Click();
    return true;
}

bool TAdvButton::event(QEvent* e)
{
    if (e->type() == QEvent::Shortcut) {
        auto* se = static_cast<QShortcutEvent*>(e);
        // A click whose handler raised still took the accelerator.
        if (FShortcutId != 0 && se->shortcutId() == FShortcutId &&
            platform::GuardedOr(true, [this] { return DialogChar(platform::CaptionAccelerator(FCaption)); }))
            return true;
    }
    return QWidget::event(e);
}

void TAdvButton::SetImages(const TImageList* Value)
{
    // The button needs its own notification, as the one its bar holds clears only the bar's
    // pointer.
    FImagesGone = Value ? Value->FreeNotification([this](const TImageList*) { SetImages(nullptr); }) : nullptr;
    FImages = Value;
    update();
}

TAdvCustomDropDown* TAdvButton::AdvDropDown() const { return qobject_cast<TAdvCustomDropDown*>(FAdvDropDown.data()); }

void TAdvButton::SetAdvDropDown(TAdvCustomDropDown* ADropDown) { FAdvDropDown = ADropDown; }

bool TAdvButton::inside(const QPoint& p) const
{
    // The row at y = height() counts as inside, unlike in rect().contains(). With a height of 22,
    // a release at y = 22 gives no click in mouseReleaseEvent, yet MouseUp still toggles a grouped
    // button.
    return p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() <= height();
}

void TAdvButton::AutoSizeToContent()
{
    if (!FAppearance) return;
    TBitmap probe;
    probe.SetSize(1, 1);
    const TSize s = AdvButtonContentSize(probe.Canvas(), FAppearance, FCaption, FImages, FImageIndex);
    resize(s.cx, s.cy);
}

void TAdvButton::DrawButton(TCanvas& Canvas)
{
    if (!FAppearance) return;
    TAdvButtonPaintState s;
    s.Enabled = isEnabled();
    s.MouseDownInControl = FMouseDownInControl;
    s.MouseInControl = FMouseInControl;
    s.Down = FDown;
    s.Focused = hasFocus();
    DrawAdvButton(Canvas, TRect{0, 0, width(), height()}, FAppearance, s, FCaption, FImages, FImageIndex);
}

void TAdvButton::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [&] {
        if (!isEnabled()) {
            FState = absDisabled;
            // A button disabled while held loses its press, so MouseUp stops early and does not
            // toggle it.
            FDragging = false;
        } else if (FState == absDisabled) {
            FState = FDown && FGroupIndex != 0 ? absExclusive : absUp;
        }
        // The branch above gives absUp to a check button outside a group; this puts absDown back
        // while it is down.
        if (FStyle == tasCheck && FDown) FState = absDown;
        // The parent's background shows through: the button paints only its face.
        TCanvas canvas(this);
        DrawButton(canvas);
    });
}

namespace {

// The class library's button of a mouse event; false for a button it has none for.
bool mouseButtonOf(Qt::MouseButton B, TMouseButton& Out)
{
    switch (B) {
    case Qt::LeftButton: Out = mbLeft; return true;
    case Qt::RightButton: Out = mbRight; return true;
    case Qt::MiddleButton: Out = mbMiddle; return true;
    // Out is left unset here, so callers must test the result before they use it.
    default: return false;
    }
}

}  // namespace

void TAdvButton::mousePressEvent(QMouseEvent* e)
{
    TMouseButton b;
    if (!mouseButtonOf(e->button(), b)) return;
    if (b == mbLeft && isEnabled()) FClicked = true;
    const QPoint p = e->position().toPoint();
    platform::Guarded([&] { MouseDown(b, e->modifiers(), p.x(), p.y()); });
}

void TAdvButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click presses the button but does not click it again.
    TMouseButton b;
    if (!mouseButtonOf(e->button(), b)) return;
    const QPoint p = e->position().toPoint();
    // FClicked stays false, but MouseDown and the release still run in full: double-clicking a
    // check button toggles it twice and calls OnClick once.
    platform::Guarded([&] { MouseDown(b, e->modifiers(), p.x(), p.y()); });
}

void TAdvButton::MouseDown(TMouseButton Button, Qt::KeyboardModifiers, int, int)
{
    if (Button != mbLeft || !isEnabled()) return;
    FMouseDownInControl = true;
    if (!FDown) FState = absDown;
    if (FStyle == tasCheck) FState = absDown;
    FDragging = true;
    update();
}

void TAdvButton::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    platform::Guarded([&] { MouseMove(e->modifiers(), p.x(), p.y()); });
}

void TAdvButton::MouseMove(Qt::KeyboardModifiers, int X, int Y)
{
    if (!FDragging) {
        if (!FMouseInControl) UpdateTracking(QPoint(X, Y));
        return;
    }
    // While held, a raised button goes up when the pointer leaves it and down when it returns; one
    // that is already down keeps its state wherever the pointer is.
    TAdvButtonState s = FDown ? absExclusive : absUp;
    if (inside(QPoint(X, Y))) s = FDown ? absExclusive : absDown;
    if (FStyle == tasCheck && FDown) s = absDown;
    if (s != FState) {
        FState = s;
        update();
    }
}

void TAdvButton::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    // The click comes before the release's own steps (a check button's OnClick still sees Down as it was), and
    // only for the left button released within the client rectangle, whose bottom row is outside.
    QPointer<TAdvButton> self(this);
    if (e->button() == Qt::LeftButton && FClicked) {
        FClicked = false;
        if (rect().contains(p)) {
            platform::Guarded([&] { Click(); });
            // The handler may have destroyed this button, for example by rebuilding the bar
            // through ClearButtons; MouseUp would then use freed memory.
            if (!self) return;
        }
    }
    TMouseButton b;
    if (!mouseButtonOf(e->button(), b)) return;
    platform::Guarded([&] { MouseUp(b, e->modifiers(), p.x(), p.y()); });
}

void TAdvButton::MouseUp(TMouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    const QPoint p(X, Y);
    // Any button's release ends a held press.
    FMouseDownInControl = false;
    update();
    if (!FDragging) return;
    FDragging = false;
    const bool in = inside(p);
    if (FGroupIndex != 0) {
        if (in) SetDown(!FDown);
        else if (FDown) FState = absExclusive;
    } else {
        FState = absUp;
        FMouseInControl = false;
        if (FStyle == tasCheck) {
            SetDown(!FDown);
            // SetDown has just set absDown if the button is now checked. FState goes back to
            // absUp, and paintEvent sets absDown again while FDown holds.
            FState = absUp;
        }
    }
    update();
    // The hot state follows where the pointer is now: entered again, or left.
    UpdateTracking(p);
}

void TAdvButton::UpdateTracking(const QPoint& P)
{
    if (!isEnabled()) return;
    const QWidget* under = QApplication::widgetAt(mapToGlobal(P));
    // A widget lying over the button ends the hover even within its rectangle. When no widget is
    // found, or a click has just hidden the button, the position alone decides.
    const bool over = rect().contains(P) && (!under || under == this || !isVisible());
    if (over) MouseEnter();
    else MouseLeave();
}

void TAdvButton::MouseEnter()
{
    // The flag and the event do not depend on isEnabled(); only the repaint does, as a disabled
    // face takes no account of hover.
    FMouseInControl = true;
    if (isEnabled()) update();
    if (OnMouseEnter) platform::Guarded([&] { OnMouseEnter(this); });
}

void TAdvButton::MouseLeave()
{
    FMouseInControl = false;
    if (isEnabled()) update();
    if (OnMouseLeave) platform::Guarded([&] { OnMouseLeave(this); });
}

void TAdvButton::enterEvent(QEnterEvent* e)
{
    QWidget::enterEvent(e);
    MouseEnter();
}

void TAdvButton::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    MouseLeave();
}

void TAdvButton::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
        if (!FDown) FState = absDown;
        if (FStyle == tasCheck) FState = absDown;
        update();
        // While this is set, Click leaves out OnClick: the key still sets the window's modal
        // result and may hide the drop-down.
        FInternalClick = true;
        platform::Guarded([&] { Click(); });
        FInternalClick = false;
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TAdvButton::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // The repaint also makes paintEvent bring FState in line with isEnabled().
    if (e->type() == QEvent::EnabledChange) update();
}

void TAdvButton::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    // Focus selects the hot colours in DrawAdvButton, so gaining or losing it needs a repaint.
    update();
}

void TAdvButton::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    update();
}

void TAdvButton::Click()
{
    if (auto* form = qobject_cast<TForm*>(window())) form->SetModalResult(FModalResult);
    else if (auto* popup = qobject_cast<TDropDownForm*>(window())) popup->SetModalResult(FModalResult);
    // mrOk and its like call HideDropDown(false), mrCancel and its like HideDropDown(true), and
    // other results leave the pop-up open. CreateButtons sets the drop-down on footer buttons
    // only, so a header button skips this step.
    if (TAdvCustomDropDown* dd = AdvDropDown()) {
        switch (FModalResult) {
        case mrOk:
        case mrYes:
        case mrAll:
        case mrYesToAll: dd->HideDropDown(false); break;
        case mrCancel:
        case mrAbort:
        case mrIgnore:
        case mrNo:
        case mrNoToAll: dd->HideDropDown(true); break;
        default: break;
        }
    }
    if (!FInternalClick && OnClick) OnClick(this);
}

void TAdvButton::SetDown(bool Value)
{
    // A tasButton outside a group cannot stay down: a request for true becomes false.
    if (FGroupIndex == 0 && FStyle == tasButton) Value = false;
    if (FStyle == tasCheck) {
        FDown = Value;
        FState = Value ? absDown : absUp;
        update();
        return;
    }
    // With FAllowAllUp false, a grouped button that is down cannot be raised here; it comes up
    // when a sibling goes down and UpdateExclusive clears it.
    if (Value == FDown || (FDown && !FAllowAllUp)) return;
    FDown = Value;
    if (Value) {
        FState = absExclusive;
        UpdateExclusive();
    } else {
        FState = absUp;
    }
    update();
}

void TAdvButton::UpdateExclusive()
{
    if (FGroupIndex == 0 || !parentWidget()) return;
    // A group is made of direct children of one parent, so the same FGroupIndex under another
    // parent is a separate group.
    for (TAdvButton* b : parentWidget()->findChildren<TAdvButton*>(Qt::FindDirectChildrenOnly)) {
        if (b == this || b->FGroupIndex != FGroupIndex) continue;
        if (b->FDown && FDown) {
            // FDown is written directly because SetDown(false) would refuse while FAllowAllUp is
            // false. With A down, SetDown(true) on B in the same group leads here and raises A.
            b->FDown = false;
            b->FState = absUp;
            b->update();
        }
        b->FAllowAllUp = FAllowAllUp;
    }
}
