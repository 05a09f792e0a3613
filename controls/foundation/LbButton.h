// The owner-painted push button of every window: face styles, glyph strip, hot tracking with an optional
// fade, modal result, default and cancel keys, accelerator and popup menu.
#pragma once

#include "controls/foundation/AdvObj_button.h"  // TMouseEvent, controlFontOf
#include "controls/foundation/LbButtons.h"
#include "platform/EditCtrls.h"     // TKeyPressEvent
#include "platform/InplaceCtrls.h"  // TKeyEvent
#include "platform/ActnList.h"
#include "platform/ControlExtras.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Property.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <memory>

class QMenu;

class TLbButton : public TExtControlT<QWidget>, public TDialogKeyTarget {
    Q_OBJECT
public:
    explicit TLbButton(QWidget* owner = nullptr);
    ~TLbButton() override;

    PROPERTY_STORED(TAlignment, Alignment, FAlignment, storeAndRepaint)
    PROPERTY(bool, Cancel, FCancel)
    // Setters written by hand below do more than store: the caption takes its accelerator key, Enabled
    // releases a press, the owned fonts and glyph are copied, a kind loads its preset.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    // With ParentColor, the parent's background colour; setting a colour turns ParentColor off.
    TColor Color() const;
    void SetColor(TColor Value);
    PROPERTY_STORED(bool, ParentColor, FParentColor, storeAndInvalidate)
    // Applies a colour preset; reading always gives lcsCustom.
    TLbColorStyle ColorStyle() const { return FDummyStyle; }
    void SetColorStyle(TLbColorStyle Value);
    PROPERTY(TColor, ColorWhenDown, FColorWhenDown)
    PROPERTY(bool, Default, FDefault)
    // The button's own flag (a disabled parent does not change it).
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    PROPERTY_STORED(bool, Flat, FFlat, storeAndRepaint)
    // With ParentFont, the parent's font in this font's colour.
    TFont Font() const;
    // Also turns ParentFont off.
    void SetFont(const TFont& Value);
    PROPERTY_STORED(bool, ParentFont, FParentFont, storeAndInvalidate)
    const TBitmap& Glyph() const { return FGlyph; }
    // Copies the strip and counts its square images; nullptr removes the glyph.
    void SetGlyph(const TBitmap* Value);
    PROPERTY(TColor, HotTrackColor, FHotTrackColor)
    const TFont& HotTrackFont() const { return FHTFont; }
    void SetHotTrackFont(const TFont& Value) { FHTFont.Assign(Value); }
    TLbButtonKind Kind() const { return FKind; }
    void SetKind(TLbButtonKind Value);
    PROPERTY_STORED(TLbButtonLayout, Layout, FLayout, storeAndRepaint)
    PROPERTY_STORED(TColor, LightColor, FLightColor, storeAndRepaint)
    // Also makes the button a custom kind.
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value);
    PROPERTY_STORED(int, NumGlyphs, FNumGlyphs, storeAndInvalidate)
    PROPERTY_STORED(QMenu*, PopupMenu, FPopupMenu, storeAndInvalidate)
    PROPERTY_STORED(TColor, ShadowColor, FShadowColor, storeAndRepaint)
    // Starts or stops the hot-track fading thread.
    bool SlowDecease() const { return FSlowDecease; }
    void SetSlowDecease(bool Value);
    // Also sets the transparent window style of the shaped styles.
    TLbButtonStyle Style() const { return FStyle; }
    void SetStyle(TLbButtonStyle Value);
    // Kept as the focus policy: Tab reaches the button only with TabStop; a click focuses it in any case.
    bool TabStop() const;
    void SetTabStop(bool Value);
    PROPERTY(bool, UseHotTrackFont, FUseHTFont)
    PROPERTY_STORED(bool, WordWrap, FWordWrap, storeAndRepaint)

    TNotifyEvent OnClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;
    // Of the base control: focus, keys (before the button's own handling; a key set to 0 ends there) and
    // the mouse, in client coordinates.
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    // The action the button shows and runs (not owned; forgotten when it goes).
    TAction* Action() const { return FActionLink ? FActionLink->Action() : nullptr; }
    void SetAction(TAction* Value);

    // Presses and clicks the button: OnClick, the parent form's modal result, the popup menu; then runs the
    // action.
    virtual void Click();
    // Enter for a Default button, Escape for a Cancel button; true when the button took the key.
    bool DialogKey(int key, Qt::KeyboardModifiers shift) override;
    // The accelerator character of the caption ("&" marks it); true when the button took it.
    virtual bool DialogChar(QChar ch);

    bool Down() const { return bDown; }
    bool CursorOnButton() const { return bCursorOnButton; }
    // Fade position 0..8 (8 = the full hot colour).
    int HotTrackStep() const { return FHotTrackStep; }
    // The fade's ticker; absent after SlowDecease was turned off.
    TLbButtonThread* FadeThread() const { return FThread.get(); }
    // The window's extended style: WS_EX_TRANSPARENT for the styles that leave parts of the face see-through.
    static constexpr int WS_EX_TRANSPARENT = 0x20;
    int WindowExStyle() const { return FExStyle; }

    // Renders the button as it paints itself (face and focus frame) into Bitmap, resized to the button.
    void PaintTo(TBitmap& Bitmap);

protected:
    // After every change of the action: its caption, enabled state, hint and visibility (with
    // CheckDefaults only where the button still has its defaults); then, when the button has no glyph, the
    // action's image from its list's image list.
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    // The store steps of the properties: repaint at once, or when the event loop gets to it.
    template <class F, class V>
    void storeAndRepaint(F& field, const V& value)
    {
        property::storeThen(field, value, [this] { Repaint(); });
    }
    template <class F, class V>
    void storeAndInvalidate(F& field, const V& value)
    {
        property::storeThen(field, value, [this] { Invalidate(); });
    }
    void clickActions();
    void fadeTick(TObject* Sender);
    std::unique_ptr<TLbButtonThread> makeThread();
    void stopThread();
    bool parentShowing() const;
    void grabAccelerator();
    void forgetKeyPress();

    TAlignment FAlignment = taCenter;
    TColor FShadowColor = 0x808080;
    TColor FColorWhenDown = clNone;
    bool FEnabled = true;
    bool FFlat = false;
    bool FWordWrap = false;
    TBitmap FGlyph;
    TColor FHotTrackColor = clNone;
    TFont FHTFont;
    TLbButtonKind FKind = bkCustom;
    TLbButtonLayout FLayout = blGlyphLeft;
    TColor FLightColor = 0xFFFFFF;
    TModalResult FModalResult = mrNone;
    int FNumGlyphs = 0;
    bool FUseHTFont = false;
    TLbColorStyle FDummyStyle = lcsCustom;
    TLbButtonStyle FStyle = bsNormal;
    bool FDefault = false;
    bool FCancel = false;
    bool FSlowDecease = false;
    bool bDown = false;
    bool bCursorOnButton = false;
    std::unique_ptr<TLbButtonThread> FThread;
    int FHotTrackStep = 0;
    // The Enter or Space key whose press this button received and whose release has not come yet (0: none).
    int FKeyDown = 0;
    // The button is its window's active control (entered and not yet exited).
    bool FEntered = false;

    // Of the base control.
    QString FCaption;
    TColor FColor = clBtnFace;
    bool FParentColor = false;
    TFont FFont;
    bool FParentFont = true;
    QPointer<QMenu> FPopupMenu;
    int FExStyle = 0;
    int FShortcutId = 0;
    bool FDestroying = false;
    std::unique_ptr<TActionLink> FActionLink;
};
