// The flat painted button of the grid's find bar: hot, down and checked faces with optional gradients and
// borders, a glyph per state with a greyed and a shadow copy made from the main glyph, group behaviour of
// toggle buttons, a check style, an optional drop-down part; and the unit routines the find bar's check box
// shares with it.
//
// The button is a control without a window of its own in the class library: it never takes the focus and
// paints over its parent, whose background shows where the face leaves pixels out (rounded corners).
#pragma once

#include "controls/foundation/AdvObj.h"
#include "controls/foundation/AdvXPVS.h"
#include "controls/foundation/LbButtons.h"
#include "platform/ActnList.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Property.h"
#include "platform/StringGrid.h"  // TMouseButton

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

// Mouse steps of the find-bar controls, with the class library's arguments (client coordinates).
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;

// Windows XP or later (always so on this platform).
bool IsWindowsXPOrLater();
// Windows XP or later, the visual styles active in Styles and common controls 6.
bool IsThemedPaintingAvailable(const TVisualStylesBinder& Styles = AdvXPVS());
// The colour scheme of the current theme: 1 "NormalColor", 2 "HomeStead", 3 "Metallic", 0 any other or
// none (without active visual styles).
int GetWindowsColorScheme(const TThemeLibrary& Library = PlatformThemeLibrary());
// Steps bands (0 counts as 1) from FromColor to ToColor down R, or across it when Horizontal: band i has
// FromColor + round(i x (ToColor - FromColor) / Steps) per channel and reaches one pixel into the next band,
// so that no gap remains, but never beyond R. Then R is outlined in BorderColor unless that is clNone.
void PaintButtonGradient(TCanvas& Canvas, TColor FromColor, TColor ToColor, bool Horizontal, const TRect& R,
                         int Steps, TColor BorderColor);

// The font of a control whose ParentFont is on: the family, pixel size and styles of w's font, in Color.
TFont parentFontOf(const QWidget* w, TColor Color);
// What a control's Font reads: with ParentFont on and a parent, the parent's font in Own's colour; else Own.
TFont controlFontOf(const QWidget* control, bool ParentFont, const TFont& Own);
// The class library's mouse button of a Qt button.
TMouseButton mouseButtonOf(Qt::MouseButton b);
// A Qt font as a canvas font: family, pixel height and styles.
TFont canvasFontOf(const QFont& q);

// The glyph layout of the class library's speed buttons.
using TButtonLayout = TLbButtonLayout;
// The face state: up, disabled, down (pressed), exclusive (down in a group, or a held toggle).
enum TButtonState : std::uint8_t { bsUp, bsDisabled, bsDown, bsExclusive };

class TAdvGridButton;

// Ties a find-bar button to an action: its caption, Down and group index follow the action's while they
// show the action's values (Down only in a group whose buttons may all be up).
class TAdvGridButtonActionLink : public TActionLink {
public:
    explicit TAdvGridButtonActionLink(TAdvGridButton* AClient) : FClient(AClient) {}
    bool IsCaptionLinked() const override;
    bool IsCheckedLinked() const override;
    bool IsGroupIndexLinked() const override;
    void SetCaption(const QString& Value) override;
    void SetChecked(bool Value) override;
    void SetGroupIndex(int Value) override;

protected:
    TAdvGridButton* FClient;
};

class TAdvGridButton : public TControlT<QWidget> {
    Q_OBJECT
public:
    explicit TAdvGridButton(QWidget* AOwner = nullptr);
    ~TAdvGridButton() override;

    // ---- Published properties ----
    // Also sets the accelerator.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    PROPERTY_STORED(TColor, Color, FColor, storeAndInvalidate)
    PROPERTY_STORED(TColor, ColorTo, FColorTo, storeAndInvalidate)
    PROPERTY_STORED(TColor, ColorHot, FColorHot, storeAndInvalidate)
    PROPERTY_STORED(TColor, ColorHotTo, FColorHotTo, storeAndInvalidate)
    PROPERTY_STORED(TColor, ColorDown, FColorDown, storeAndInvalidate)
    PROPERTY_STORED(TColor, ColorDownTo, FColorDownTo, storeAndInvalidate)
    PROPERTY_STORED(TColor, ColorChecked, FColorChecked, storeAndInvalidate)
    PROPERTY_STORED(TColor, ColorCheckedTo, FColorCheckedTo, storeAndInvalidate)
    PROPERTY_STORED(TColor, BorderColor, FBorderColor, storeAndInvalidate)
    PROPERTY_STORED(TColor, BorderDownColor, FBorderDownColor, storeAndInvalidate)
    PROPERTY_STORED(TColor, BorderHotColor, FBorderHotColor, storeAndInvalidate)
    PROPERTY_STORED(TAdvGridButtonStyle, Style, FStyle, storeAndInvalidate)
    PROPERTY_STORED(bool, Rounded, FRounded, storeAndInvalidate)
    PROPERTY_STORED(bool, DropDownButton, FDropDownButton, storeAndInvalidate)
    PROPERTY_STORED(bool, Flat, FFlat, storeChangedAndInvalidate)
    PROPERTY_STORED(TButtonLayout, Layout, FLayout, storeChangedAndInvalidate)
    PROPERTY_STORED(int, Spacing, FSpacing, storeChangedAndInvalidate)
    PROPERTY_STORED(bool, ShowCaption, FShowCaption, storeChangedAndInvalidate)
    PROPERTY(bool, AutoXPStyle, FAutoXPStyle)
    // Values below -1 are ignored.
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    // Down only sticks on a check-style button or in a group; see the source for the group rules.
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    // Both tell the other buttons of the group on a change.
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    // On: the look of the desktop's colour scheme, now and whenever the theme or the style changes.
    bool AutoThemeAdapt() const { return FAutoThemeAdapt; }
    void SetAutoThemeAdapt(bool Value);
    // Copies the bitmap (nullptr empties it); the main glyph also makes the greyed and the shadow copies.
    const TBitmap& Glyph() const { return FGlyph; }
    void SetGlyph(const TBitmap* Value);
    const TBitmap& GlyphHot() const { return FGlyphHot; }
    void SetGlyphHot(const TBitmap* Value);
    const TBitmap& GlyphDown() const { return FGlyphDown; }
    void SetGlyphDown(const TBitmap* Value);
    const TBitmap& GlyphDisabled() const { return FGlyphDisabled; }
    void SetGlyphDisabled(const TBitmap* Value);
    // The drop shadow of the main glyph, drawn under it while the button is hot.
    const TBitmap& GlyphShade() const { return FGlyphShade; }
    bool Shaded() const { return FShaded; }
    // With Shaded, makes the shade of the glyph there is now.
    void SetShaded(bool Value);
    // After a loader has set the stored properties: the shade (with Shaded) and the theme's look (with
    // AutoThemeAdapt).
    virtual void Loaded();
    // Not owned; forgotten when the menu goes away.
    QMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(QMenu* Value) { FDropDownMenu = Value; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* Value);
    // With ParentFont, the parent widget's font in this font's colour.
    TFont Font() const;
    // The width that shows the glyph and the whole caption with room at both sides.
    int FittingWidth() const;
    // Also turns ParentFont off.
    void SetFont(const TFont& Value);
    PROPERTY_STORED(bool, ParentFont, FParentFont, storeAndInvalidate)
    void SetEnabled(bool Value) { setEnabled(Value); }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }

    // ---- Public ----
    // A colour preset 0 .. 6; any other value changes nothing.
    int Look() const { return FLook; }
    void SetLook(int Value);
    TButtonState State() const { return FState; }
    bool MouseInControl() const { return FMouseInControl; }
    bool Dragging() const { return FDragging; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnDropDown;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // The action the button shows and runs (not owned; forgotten when it goes).
    TAction* Action() const { return FActionLink ? FActionLink->Action() : nullptr; }
    void SetAction(TAction* Value);
    // Fires OnClick; without one, runs the action.
    virtual void Click();
    // The accelerator character of the caption; true when the button took it.
    bool DialogChar(QChar ch);

    // Paints the button, as it paints itself, onto Canvas at (0, 0); the caller's pixels stay where the face
    // leaves them out.
    void Paint(TCanvas& Canvas);
    // The visual-styles binding to paint with (the foundation's own unless a caller brings another).
    void SetVisualStyles(const TVisualStylesBinder* Styles) { FStyles = Styles; }

protected:
    // After every change of the action: its caption, enabled state, hint and visibility (with
    // CheckDefaults only where the button still has its defaults); the click goes to the action.
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    template <class F, class V>
    void storeAndInvalidate(F& field, const V& value)
    {
        property::storeThen(field, value, [this] { Invalidate(); });
    }
    template <class F, class V>
    void storeChangedAndInvalidate(F& field, const V& value)
    {
        property::storeChanged(field, value, [this] { Invalidate(); });
    }
    void press(QMouseEvent* e);
    void mouseEnter();
    void mouseLeave();
    // Hot follows whether the mouse is over the button, without firing the enter and leave events.
    void updateTracking(bool over);
    bool hotNow() const;
    void updateExclusive();
    void groupMessage(TAdvGridButton* Sender);
    void applyThemeLook();
    void makeGreyGlyph();
    void makeShade();
    bool parentShowing() const;
    void grabAccelerator();
    void doDropDown();
    bool inClient(const QPoint& p) const;

    bool FIsComCtl6 = true;
    int FGroupIndex = 0;
    TBitmap FGlyph;
    bool FDown = false;
    bool FDragging = false;
    bool FAllowAllUp = false;
    TButtonLayout FLayout = blGlyphLeft;
    int FSpacing = 4;
    bool FTransparent = true;
    int FMargin = -1;
    bool FFlat = true;
    bool FMouseInControl = false;
    TColor FColorTo = clNone;
    TColor FColorHot = 0xCAC7C7;
    TColor FColorHotTo = clNone;
    TColor FColorDown = 0xD8D3D2;
    TColor FColorDownTo = clNone;
    TColor FBorderColor = clNone;
    TColor FBorderDownColor = clNone;
    TColor FBorderHotColor = clNone;
    TBitmap FGlyphDisabled;
    TBitmap FGlyphHot;
    TBitmap FGlyphDown;
    TBitmap FGlyphShade;
    bool FShaded = true;
    TColor FColorChecked = 0x808080;
    TColor FColorCheckedTo = clNone;
    TAdvGridButtonStyle FStyle = tasButton;
    int FLook = 0;
    bool FRounded = false;
    bool FDropDownButton = false;
    bool FAutoThemeAdapt = false;
    bool FAutoXPStyle = false;
    QPointer<QMenu> FDropDownMenu;
    bool FShowCaption = true;
    TButtonState FState = bsUp;

    // Of the base control.
    QString FCaption;
    TColor FColor = clBtnFace;
    TFont FFont;
    bool FParentFont = true;
    bool FShowHint = false;
    QPointer<QMenu> FPopupMenu;
    int FShortcutId = 0;
    // The greyed glyph was made from the main glyph (not given), so a new main glyph makes it again.
    const TVisualStylesBinder* FStyles = nullptr;
    std::unique_ptr<TAdvGridButtonActionLink> FActionLink;
};
