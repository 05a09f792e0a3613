// The owner-painted check box of the grid's find bar: the themed check box part when visual styles are
// active, the classic frame otherwise; it can show its parent's background (at each paint, or once into a
// cached bitmap) and fires its own clicks, so a click never comes from the check state changing.
#pragma once

#include "controls/foundation/AdvObj.h"
#include "controls/foundation/AdvObj_button.h"
#include "controls/foundation/AdvXPVS.h"
#include "platform/ControlExtras.h"
#include "platform/Controls.h"
#include "platform/EditCtrls.h"
#include "platform/Graphics.h"
#include "platform/InplaceCtrls.h"
#include "platform/Property.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <memory>

class TAdvCheckBox : public TExtControlT<QWidget> {
    Q_OBJECT
public:
    explicit TAdvCheckBox(QWidget* AOwner = nullptr);
    ~TAdvCheckBox() override;

    // ---- Published properties ----
    // Repaints the box side of the control only.
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState Value);
    // True when checked (a grayed box reads false); the write repaints the whole control.
    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool Value);
    // Also sets the accelerator.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    PROPERTY(bool, ReturnIsTab, FReturnIsTab)
    PROPERTY_STORED(TVAlignment, ButtonVertAlign, FBtnVAlign, storeAndInvalidate)
    // taRightJustify puts the box at the right; anything else at the left.
    PROPERTY_STORED(TAlignment, Alignment, FAlignment, storeAndInvalidate)
    PROPERTY_STORED(bool, Ellipsis, FEllipsis, storeAndInvalidate)
    PROPERTY(bool, ReadOnly, FReadOnly)
    // With ParentColor, the parent's background colour; setting a colour turns ParentColor off.
    TColor Color() const;
    void SetColor(TColor Value);
    PROPERTY_STORED(bool, ParentColor, FParentColor, storeAndInvalidate)
    // With ParentFont, the parent widget's font in this font's colour.
    TFont Font() const { return controlFontOf(this, FParentFont, FFont); }
    // Also turns ParentFont off.
    void SetFont(const TFont& Value);
    PROPERTY_STORED(bool, ParentFont, FParentFont, storeAndInvalidate)
    // Both drop the cached background.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool TransparentChaching() const { return FTransparentCaching; }
    void SetTransparentChaching(bool Value);
    void SetEnabled(bool Value) { setEnabled(Value); }
    // Not owned; forgotten when the menu goes away. A right click pops it up at the mouse.
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* Value) { FPopupMenu = Value; }
    // The action the box shows and runs (not owned; forgotten when it goes).
    TAction* Action() const { return FActionLink ? FActionLink->Action() : nullptr; }
    void SetAction(TAction* Value);
    // Kept as the focus policy: Tab reaches the box only with TabStop; a click focuses it always.
    bool TabStop() const { return focusPolicy() == Qt::StrongFocus; }
    void SetTabStop(bool Value) { setFocusPolicy(Value ? Qt::StrongFocus : Qt::ClickFocus); }

    // ---- Public ----
    // The box is shown pressed (mouse held on it, or Space held).
    bool Down() const { return FDown; }
    bool Hot() const { return FHot; }
    // The background bitmap holds the parent's pixels behind the control.
    bool BackgroundCached() const { return FBkgCache; }

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // Checks an unchecked or grayed box and unchecks a checked one; nothing when ReadOnly.
    virtual void Toggle();
    // Fires OnClick; without one, runs the action.
    virtual void Click();

    // Paints the control as it paints itself onto Canvas at (0, 0). A transparent box without a cached
    // background paints its parent's pixels first only when ParentBehind is false (on screen they are there).
    void Paint(TCanvas& Canvas, bool ParentBehind = false);
    // The visual-styles binding to paint with (the foundation's own unless a caller brings another).
    void SetVisualStyles(const TVisualStylesBinder* Styles) { FStyles = Styles; }
    // Where the box is drawn, by the themed or the classic size.
    TRect BoxRect(bool Themed) const;

protected:
    // After every change of the action: its caption, enabled state, hint and visibility (with
    // CheckDefaults only where the box still has its defaults).
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool event(QEvent* e) override;

private:
    template <class F, class V>
    void storeAndInvalidate(F& field, const V& value)
    {
        property::storeThen(field, value, [this] { Invalidate(); });
    }
    const TVisualStylesBinder& styles() const { return FStyles ? *FStyles : AdvXPVS(); }
    void repaintBox();
    void paintParent(TCanvas& Canvas);
    void grabAccelerator();
    bool acceleratorPressed();

    bool FDown = false;
    TCheckBoxState FState = cbUnchecked;
    bool FFocused = false;
    bool FReturnIsTab = false;
    TVAlignment FBtnVAlign = vtaTop;
    TAlignment FAlignment = taLeftJustify;
    bool FEllipsis = false;
    QString FCaption;
    bool FIsWinXP = true;
    bool FHot = false;
    bool FReadOnly = false;
    bool FMouseDown = false;
    TBitmap FBkgBmp;
    bool FBkgCache = false;
    bool FTransparentCaching = false;
    bool FTransparent = false;

    // Of the base control.
    TColor FColor = clWindow;
    bool FParentColor = false;
    TFont FFont;
    bool FParentFont = true;
    int FShortcutId = 0;
    // The Space key whose press came here and whose release has not come yet.
    bool FSpaceDown = false;
    const TVisualStylesBinder* FStyles = nullptr;
    QPointer<QMenu> FPopupMenu;
    std::unique_ptr<TActionLink> FActionLink;
};
