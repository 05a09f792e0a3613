#include "controls/foundation/LbButton.h"
#include "platform/CaptionAccelerator.h"

#include "controls/foundation/AdvObj_button.h"
#include "controls/foundation/ParentColor.h"
#include "platform/EventGuard.h"
#include "platform/Forms.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <exception>

namespace {

struct KindPreset {
    TModalResult modalResult;
    const char* bitmap;
    const char* caption;
};

// Indexed by TLbButtonKind; bkCustom has no preset.
const KindPreset kindPresets[] = {
    {mrNone, "", ""},
    {1, "LBOK", "OK"},
    {2, "LBCANCEL", "Abbrechen"},
    {0, "LBHELP", "Hilfe"},
    {6, "LBYES", "Ja"},
    {7, "LBNO", "Nein"},
    {0, "LBCLOSE", "Schließen"},
    {3, "LBABORT", "Abbrechen"},
    {4, "LBRETRY", "Wiederholen"},
    {5, "LBIGNORE", "Ignorieren"},
    {12, "LBALL", "Alle"},
};

bool isPressKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space; }

}  // namespace

TLbButton::TLbButton(QWidget* owner) : TExtControlT<QWidget>(owner)
{
    InitLbButtonResources();
    resize(100, 23);
    // A click takes the focus in the press handling itself, after OnMouseDown and only for the left button.
    setFocusPolicy(Qt::TabFocus);
    // The face is painted whole, except what transparent styles leave to the parent.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    FThread = makeThread();
    // The hot-track font starts as the owner form's font.
    if (auto* form = qobject_cast<TForm*>(owner ? owner->window() : nullptr)) FHTFont = canvasFontOf(form->font());
}

TLbButton::~TLbButton()
{
    FDestroying = true;
    stopThread();
    if (FShortcutId != 0) releaseShortcut(FShortcutId);
}

std::unique_ptr<TLbButtonThread> TLbButton::makeThread()
{
    return std::make_unique<TLbButtonThread>([this](TObject* Sender) { fadeTick(Sender); });
}

void TLbButton::stopThread()
{
    if (!FThread) return;
    try {
        while (FThread->Suspended() && !FThread->Terminated()) FThread->Resume();
        FThread->Terminate();
    } catch (const std::exception&) {
        // Stopping the fade must never stop the button going away.
    }
    FThread.reset();
}

void TLbButton::fadeTick(TObject* /*Sender*/)
{
    if (FDestroying) return;
    --FHotTrackStep;
    if (FHotTrackStep <= 0) {
        if (FThread && !FThread->Suspended()) FThread->Suspend();
        FHotTrackStep = 0;
    }
    Repaint();
}

bool TLbButton::parentShowing() const { return parentWidget() && parentWidget()->isVisible(); }

// ---------------------------------------------------------------------------------------------------------
// Properties

void TLbButton::SetCaption(const QString& Value)
{
    FCaption = Value;
    grabAccelerator();
    Invalidate();
}

void TLbButton::grabAccelerator()
{
    FShortcutId = platform::GrabCaptionAccelerator(this, FShortcutId, FCaption);
}

void TLbButton::SetColorStyle(TLbColorStyle Value)
{
    if (Value == lcsCustom || Value < lcsCustom || Value > lcsQuicken) return;
    TLbStyleColors c;
    c.Color = Color();
    c.LightColor = FLightColor;
    c.ShadowColor = FShadowColor;
    c.ColorWhenDown = FColorWhenDown;
    c.HotTrackColor = FHotTrackColor;
    c.Flat = FFlat;
    GetColorStyleColors(Value, c);
    FColor = c.Color;
    FParentColor = false;
    // Writing the font colour makes the font the button's own: the font shown so far, in the preset's colour.
    FFont.Assign(Font());
    FFont.SetColor(c.FontColor);
    FParentFont = false;
    FLightColor = c.LightColor;
    FShadowColor = c.ShadowColor;
    FColorWhenDown = c.ColorWhenDown;
    FHotTrackColor = c.HotTrackColor;
    FFlat = c.Flat;
    // The face style changes without the window style change of SetStyle.
    FStyle = bsNormal;
    if (c.Modern) FStyle = bsModern;
    if (c.Quicken) FStyle = bsQuicken;
    Repaint();
}

void TLbButton::SetEnabled(bool Value)
{
    setEnabled(Value);
    FEnabled = Value;
    bDown = false;
    Repaint();
}

TFont TLbButton::Font() const { return controlFontOf(this, FParentFont, FFont); }

void TLbButton::SetFont(const TFont& Value)
{
    FFont.Assign(Value);
    FParentFont = false;
    Invalidate();
}

TColor TLbButton::Color() const
{
    return ParentOrOwnColor(this, FParentColor, FColor);
}

void TLbButton::SetColor(TColor Value)
{
    FColor = Value;
    FParentColor = false;
    Invalidate();
}

void TLbButton::SetGlyph(const TBitmap* Value)
{
    if (Value) {
        FGlyph.Assign(*Value);
        FNumGlyphs = FGlyph.Height() > 0 ? FGlyph.Width() / FGlyph.Height() : 0;
    } else {
        FGlyph.SetHeight(0);
        FNumGlyphs = 0;
    }
    FKind = bkCustom;
    Invalidate();
}

void TLbButton::SetKind(TLbButtonKind Value)
{
    if (Value < bkCustom || Value > bkAll) return;
    if (Value != bkCustom) {
        const KindPreset& k = kindPresets[Value];
        FNumGlyphs = 2;
        SetModalResult(k.modalResult);
        InitLbButtonResources();
        FGlyph.LoadFromResourceName(QString::fromLatin1(k.bitmap));
        SetCaption(QString::fromUtf8(k.caption));
    }
    FKind = Value;
    Invalidate();
}

void TLbButton::SetModalResult(TModalResult Value)
{
    FModalResult = Value;
    FKind = bkCustom;
}

void TLbButton::SetSlowDecease(bool Value)
{
    FSlowDecease = Value;
    if (Value) {
        if (!FThread) FThread = makeThread();
    } else if (FThread) {
        FHotTrackStep = 0;
        stopThread();
    }
    Invalidate();
}

void TLbButton::SetStyle(TLbButtonStyle Value)
{
    FStyle = Value;
    FExStyle = (Value == bsModern || Value == bsShape || Value == bsQuicken) ? WS_EX_TRANSPARENT : 0;
    Invalidate();
}

bool TLbButton::TabStop() const { return focusPolicy() == Qt::TabFocus; }

void TLbButton::SetTabStop(bool Value) { setFocusPolicy(Value ? Qt::TabFocus : Qt::NoFocus); }

// ---------------------------------------------------------------------------------------------------------
// Clicks and keys

void TLbButton::Click()
{
    bDown = true;
    clickActions();
    // The base click: the action runs.
    if (FActionLink) FActionLink->Execute();
}

void TLbButton::SetAction(TAction* Value)
{
    LinkAction(FActionLink, Value, [] { return std::make_unique<TActionLink>(); },
               [this](TAction* Sender) { ActionChange(Sender, false); });
}

void TLbButton::ActionChange(TObject* Sender, bool CheckDefaults)
{
    auto* a = qobject_cast<TAction*>(Sender);
    if (!a) return;
    if (!CheckDefaults || FCaption.isEmpty() || FCaption == objectName()) SetCaption(a->Caption());
    if (!CheckDefaults || FEnabled) SetEnabled(a->Enabled());
    if (!CheckDefaults || Hint().isEmpty()) SetHint(a->Hint());
    if (!CheckDefaults || Visible()) SetVisible(a->Visible());
    const TImageList* images = a->ActionList() ? a->ActionList()->Images() : nullptr;
    if (!images || a->ImageIndex() < 0 || a->ImageIndex() >= images->Count() || !FGlyph.Empty()) return;
    FGlyph.SetSize(images->Width(), images->Height());
    TCanvas& canvas = FGlyph.Canvas();
    canvas.Brush().SetColor(0xFF00FF);
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(Rect(0, 0, images->Width(), images->Height()));
    images->Draw(canvas, 0, 0, a->ImageIndex());
    FNumGlyphs = 1;
    Repaint();
}

void TLbButton::clickActions()
{
    if (!Visible() || !FEnabled || !bDown) return;
    bDown = false;
    if (OnClick) OnClick(this);
    if (FModalResult != mrNone) {
        for (QWidget* p = parentWidget(); p; p = p->parentWidget()) {
            if (auto* form = qobject_cast<TForm*>(p)) {
                form->SetModalResult(FModalResult);
                break;
            }
        }
    }
    if (FPopupMenu) FPopupMenu->popup(mapToGlobal(QPoint(0, Height())));
}

bool TLbButton::DialogKey(int key, Qt::KeyboardModifiers shift)
{
    const bool enter = (key == Qt::Key_Return || key == Qt::Key_Enter) && FDefault;
    const bool shiftHeld = (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
    const bool escape = key == Qt::Key_Escape && FCancel && !shiftHeld && Visible() && FEnabled;
    if (!enter && !escape) return false;
    // A focused button (not a radio button) handles Enter and Escape itself.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget()) {
        if (auto* form = qobject_cast<TForm*>(p)) {
            if (QWidget* active = form->ActiveControl()) {
                const QString cls = QString::fromLatin1(active->metaObject()->className()).toUpper();
                if (cls.contains(QLatin1String("BUTTON")) && !cls.contains(QLatin1String("RADIOBUTTON"))) return false;
            }
            break;
        }
    }
    bDown = true;
    Click();
    return true;
}

bool TLbButton::DialogChar(QChar ch)
{
    const QChar acc = platform::CaptionAccelerator(FCaption);
    if (acc.isNull() || acc.toUpper() != ch.toUpper()) return false;
    if (!Visible() || !FEnabled || !parentShowing()) return false;
    bDown = true;
    Click();
    return true;
}

bool TLbButton::event(QEvent* e)
{
    if (e->type() == QEvent::Shortcut) {
        auto* se = static_cast<QShortcutEvent*>(e);
        // A click whose handler raised still took the accelerator.
        if (FShortcutId != 0 && se->shortcutId() == FShortcutId &&
            platform::GuardedOr(true, [this] { return DialogChar(platform::CaptionAccelerator(FCaption)); }))
            return true;
    }
    return TControlT<QWidget>::event(e);
}

// ---------------------------------------------------------------------------------------------------------
// Mouse, keyboard and focus

void TLbButton::enterEvent(QEnterEvent* e)
{
    TControlT<QWidget>::enterEvent(e);
    if (!FEnabled || !Visible() || !parentShowing()) return;
    bCursorOnButton = true;
    FHotTrackStep = 8;
    Repaint();
    if (OnMouseEnter) platform::Guarded([this] { OnMouseEnter(this); });
}

void TLbButton::leaveEvent(QEvent* e)
{
    TControlT<QWidget>::leaveEvent(e);
    bCursorOnButton = false;
    if (FSlowDecease) {
        // The fade runs on from the current step; a running fade is left alone.
        if (FThread && FThread->Suspended()) FThread->Resume();
    } else {
        FHotTrackStep = 0;
        Repaint();
    }
    if (FEnabled && Visible() && parentShowing() && OnMouseExit) platform::Guarded([this] { OnMouseExit(this); });
}

void TLbButton::mousePressEvent(QMouseEvent* e)
{
    TControlT<QWidget>::mousePressEvent(e);
    e->accept();  // keeps the mouse, so the release comes back here wherever it happens
    const QPoint p = e->position().toPoint();
    if (OnMouseDown) platform::Guarded([&] { OnMouseDown(this, mouseButtonOf(e->button()), e->modifiers(), p.x(), p.y()); });
    if (e->button() == Qt::LeftButton && FEnabled) {
        bDown = true;
        SetFocus();
        Repaint();
    }
}

void TLbButton::mouseMoveEvent(QMouseEvent* e)
{
    TControlT<QWidget>::mouseMoveEvent(e);
    e->accept();
    const QPoint p = e->position().toPoint();
    if (OnMouseMove) platform::Guarded([&] { OnMouseMove(this, e->modifiers(), p.x(), p.y()); });
}

void TLbButton::mouseReleaseEvent(QMouseEvent* e)
{
    TControlT<QWidget>::mouseReleaseEvent(e);
    e->accept();
    const QPoint p = e->position().toPoint();
    if (OnMouseUp) platform::Guarded([&] { OnMouseUp(this, mouseButtonOf(e->button()), e->modifiers(), p.x(), p.y()); });
    // Releasing anywhere after a press on the button clicks it.
    if (bDown) platform::Guarded([this] { Click(); });
    bDown = false;
    Repaint();
}

void TLbButton::keyPressEvent(QKeyEvent* e)
{
    // The base handling first: the program's key-down event, which may take the key (set it to 0).
    int key = e->key();
    if (OnKeyDown) platform::Guarded([&] { OnKeyDown(this, key, e->modifiers()); });
    if (key == 0) {
        e->accept();
        return;
    }
    const bool press = isPressKey(key);
    if (press && FEnabled) {
        FKeyDown = key;
        bDown = true;
        Repaint();
    }
    // The character of the key comes after the key itself: OnKeyPress, then the accelerator test, which a
    // plain letter reaches too ("N" clicks "&Next" on a focused button).
    QChar ch = KeyEventChar(key, e->text());
    if (!ch.isNull() && OnKeyPress) platform::Guarded([&] { OnKeyPress(this, ch); });
    const bool plain = (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    if (!press && plain && !ch.isNull() && ch.isPrint() && platform::GuardedOr(true, [&] { return DialogChar(ch); })) {
        e->accept();
        return;
    }
    if (!press) {
        TControlT<QWidget>::keyPressEvent(e);
        return;
    }
    e->accept();
}

void TLbButton::keyReleaseEvent(QKeyEvent* e)
{
    int key = e->key();
    if (OnKeyUp) platform::Guarded([&] { OnKeyUp(this, key, e->modifiers()); });
    if (key == 0) {
        e->accept();
    } else if (isPressKey(key)) {
        e->accept();
        // Only the release of a key whose press came here clicks: a press that closed a dialog or a message
        // box sends its release to whatever has the focus next. Held keys repeat releases too; only the
        // real one counts.
        if (!e->isAutoRepeat() && FKeyDown == key) {
            FKeyDown = 0;
            platform::Guarded([this] { Click(); });
        }
    } else {
        TControlT<QWidget>::keyReleaseEvent(e);
    }
    Repaint();
}

void TLbButton::forgetKeyPress()
{
    if (FKeyDown == 0) return;
    FKeyDown = 0;
    bDown = false;
}

void TLbButton::focusInEvent(QFocusEvent* e)
{
    TControlT<QWidget>::focusInEvent(e);
    // Enter and exit follow the window's active control: the window losing and regaining the activation
    // (or a menu popping up) leaves it the active control.
    if (!FEntered) {
        FEntered = true;
        if (OnEnter) platform::Guarded([this] { OnEnter(this); });
    }
    Repaint();
}

void TLbButton::focusOutEvent(QFocusEvent* e)
{
    TControlT<QWidget>::focusOutEvent(e);
    // The release of a key pressed here will reach another control.
    forgetKeyPress();
    if (FEntered && e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) {
        FEntered = false;
        if (OnExit) platform::Guarded([this] { OnExit(this); });
    }
    Repaint();
}

void TLbButton::hideEvent(QHideEvent* e)
{
    TControlT<QWidget>::hideEvent(e);
    // A hidden button (its window closed with the mouse over it) gets no leave and no release: it comes
    // back neither hot nor pressed.
    FKeyDown = 0;
    bDown = false;
    bCursorOnButton = false;
    FHotTrackStep = 0;
    if (FThread && !FThread->Suspended()) FThread->Suspend();
    Invalidate();
}

void TLbButton::changeEvent(QEvent* e)
{
    TControlT<QWidget>::changeEvent(e);
    // Keeps the mirror right when the widget is enabled or disabled directly.
    if (e->type() == QEvent::EnabledChange) FEnabled = !testAttribute(Qt::WA_ForceDisabled);
}

// ---------------------------------------------------------------------------------------------------------
// Painting

void TLbButton::PaintTo(TBitmap& Bitmap)
{
    const int W = Width(), H = Height();
    Bitmap.Clear();
    Bitmap.SetTransparent(false);
    Bitmap.SetTransparentMode(tmAuto);
    Bitmap.SetSize(W, H);
    if (Bitmap.Empty()) return;
    TCanvas& canvas = Bitmap.Canvas();
    canvas.Pen() = TPen();
    canvas.Brush() = TBrush();
    canvas.SetFont(TFont());

    const bool focused = Focused();
    const bool hot = bCursorOnButton || focused;
    if (FStyle == bsModern || FStyle == bsShape || FStyle == bsQuicken) {
        canvas.Brush().SetColor(0xFF00FF);
        canvas.FillRect(Rect(0, 0, W, H));
        Bitmap.SetTransparent(true);
        Bitmap.SetTransparentColor(0xFF00FF);
    }

    TLbButtonFace face;
    face.W = W;
    face.H = H;
    face.HotTrackStep = FHotTrackStep;
    face.NumGlyphs = FNumGlyphs;
    face.Glyph = &FGlyph;
    face.Down = bDown;
    face.Hot = hot;
    face.Enabled = FEnabled;
    face.Flat = FFlat;
    face.WordWrap = FWordWrap;
    face.PopupMenu = !FPopupMenu.isNull();
    face.Style = FStyle;
    face.Color = Color();
    face.ColorWhenDown = FColorWhenDown;
    face.HotTrackColor = FHotTrackColor;
    face.LightColor = FLightColor;
    face.ShadowColor = FShadowColor;
    face.Font = (hot && FUseHTFont) ? FHTFont : Font();
    face.Layout = FLayout;
    face.Caption = FCaption;
    face.Alignment = FAlignment;

    if (FStyle == bsOld && focused) {
        // A focused old-style button: the face inset by one pixel inside a black frame.
        face.W = W - 2;
        face.H = H - 2;
        if (bDown) face.LightColor = FShadowColor;
        DrawButtonFace(canvas, face);
        canvas.Draw(1, 1, Bitmap);
        canvas.Pen().SetColor(clBlack);
        canvas.Pen().SetStyle(psSolid);
        canvas.Brush().SetStyle(bsClear);
        canvas.Rectangle(0, 0, W, H);
    } else {
        DrawButtonFace(canvas, face);
    }
    if (focused && FEnabled && FStyle != bsShape) canvas.DrawFocusRect(Rect(4, 4, W - 4, H - 4));
}

void TLbButton::paintEvent(QPaintEvent*)
{
    if (FDestroying) return;
    // A face that cannot be built (a size no bitmap may have) leaves the button unpainted.
    platform::GuardedPaint(this, [this] {
        TBitmap face;
        PaintTo(face);
        TCanvas canvas(this);
        canvas.Draw(0, 0, face);
    });
}
