// The drop-down edit base every drop-down kind derives from, its pop-up form, its drop-down button and the
// placement of the pop-up on the screen.
//
// How a kind plugs in (the calls a kind can rely on):
// - The pop-up form and the kind's content are made at the first need (the first drop-down, or the first
//   call of DropDownForm()), never in the base constructor: C++ does not reach a kind's overrides from
//   there. A kind overrides CreateDropDownForm, calls the base, creates its content control with the form
//   as parent and hands it over with SetControl.
// - A drop-down runs BeforeDropDown (fill the content from the value), UpdateDropDownSize, PlaceDropDownControl,
//   OnDropDown, AdaptDropDownHeight, then shows the form and calls FocusDropDownControl.
// - A close-up runs DoHideDropDown(Cancelled) (a kind takes its choice into the value, then calls the base),
//   which hides the form, calls AfterHideDropDown, restores the value assigned before the drop-down when
//   cancelled, and fires OnDropUp.
// - Keys typed while the pop-up is open reach the pop-up (it grabs the keyboard, the edit keeps the focus);
//   DropDownKeyDown / DropDownKeyPress / DropDownKeyUp, and ControlKeyDown / ControlKeyPress / ControlKeyUp
//   for keys of the content control, forward them to the edit by default, where Enter closes the pop-up
//   keeping the choice, Escape closes it cancelled, and F4 or Alt+Up/Down toggles it. A kind overrides
//   them to keep navigation keys in its content (setting Key to 0 eats it).
#pragma once

#include "controls/dropdown/AdvDropDown_bars.h"
#include "controls/dropdown/AdvDropDown_button.h"
#include "controls/dropdown/AdvDropDown_headerfooter.h"
#include "controls/dropdown/AdvDropDown_label.h"
#include "controls/dropdown/AdvDropDown_paint.h"
#include "controls/foundation/AdvStyleIF.h"
#include "platform/Components.h"
#include "platform/ControlExtras.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/ImageList.h"
#include "platform/Property.h"
#include "platform/StdCtrls.h"
#include "platform/Types.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <typeinfo>
#include <vector>

class QKeyEvent;
class QScrollArea;
class QContextMenuEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDragLeaveEvent;
class QDropEvent;
class TAdvCustomDropDown;
class TAdvHeader;
class TItemAppearance;
class TAdvFooter;

enum TDropDownEditType : std::uint8_t {
    etString,
    etNumeric,
    etFloat,
    etUppercase,
    etMixedCase,
    etLowerCase,
    etPassword,
    etMoney,
    etRange,
    etHex,
    etAlphaNumeric,
    etValidChars,
};

enum TDropPosition : std::uint8_t { dpAuto, dpDown, dpUp };

enum TSelectionColorStyle : std::uint8_t { scCustom, scOffice2007, scWindowsVista, scWindows7 };

using TDropDown = std::function<void(TObject* Sender, bool& acceptdrop)>;
using TDropUp = std::function<void(TObject* Sender, bool Cancelled)>;

// ---- Placement -----------------------------------------------------------------------------------------

// What decides where a pop-up opens: the edit's top-left corner on the screen, its height, the pop-up's size,
// the asked direction, the height of the screen and the work areas of the screens (QScreen::availableGeometry,
// virtual coordinates).
struct TDropDownPlacementInput {
    TPoint Anchor;
    int EditHeight = 21;
    TSize FormSize;
    TDropPosition Position = dpAuto;
    int ScreenHeight = 0;
    std::vector<TRect> WorkAreas;
};

struct TDropDownPlacement {
    TRect Bounds;       // where the pop-up goes, at the size it was given
    bool Above = false; // it opens above the edit
    TRect WorkArea;     // the work area of the screen nearest to the edit
};

// The work area of the screen that holds Anchor, else of the nearest one; an empty rectangle without screens.
TRect WorkAreaNearest(const std::vector<TRect>& WorkAreas, const TPoint& Anchor);
// Below the edit (overlapping its last pixel row) or above it: dpDown and dpUp as asked, dpAuto below while the
// edit's top plus the pop-up's height stays above the screen height, else above. Left is the edit's left,
// pulled back until the right edge meets the right edge of the nearest work area (not when that work area
// starts left of 0); nothing else moves or cuts it.
TDropDownPlacement PlaceDropDown(const TDropDownPlacementInput& In);
// The left edge of a pop-up Width wide at Left, pulled back so its right edge meets the right edge of WorkArea
// when it lies beyond it (not for an empty work area or one that starts left of 0).
int PullBackRightEdge(const TRect& WorkArea, int Left, int Width);

// ---- Drop-down button ----------------------------------------------------------------------------------

enum TButtonStyle : std::uint8_t { bsButton, bsDropDown };

class TDropDownEditButton;

// The inner button: a combo-box arrow (bsDropDown) or a push button with glyph and caption (bsButton).
class TAdvDropDownSpeedButton : public TControlT<QWidget> {
    Q_OBJECT
public:
    explicit TAdvDropDownSpeedButton(TDropDownEditButton* AOwner);
    PROPERTY_STORED(TButtonStyle, ButtonStyle, FButtonStyle, storeAndRepaint)
    PROPERTY_STORED(bool, Etched, FEtched, storeAndRepaint)
    // The push-button style without visual styles: a plain face with a raised (or etched) edge.
    PROPERTY_STORED(bool, Flat, FFlat, storeAndRepaint)
    // Pushed by the edit: it is hot or focused.
    PROPERTY_STORED(bool, Focused, FFocused, storeAndRepaint)
    bool Hot() const { return FHot; }
    // The button is drawn released even while pressed, from now on.
    void SetUp() { FUp = true; }
    // The press is held and FUp is not set.
    bool Pressed() const { return FDown && !FUp; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value)
    {
        FCaption = Value;
        update();
    }
    TBitmap& Glyph() { return FGlyph; }
    // The number of images side by side in the glyph.
    PROPERTY_STORED(int, NumGlyphs, FNumGlyphs, storeAndRepaint)

    std::function<void(TObject* Sender, Qt::MouseButton Button, int X, int Y)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    template <class T>
    void storeAndRepaint(T& f, const T& v)
    {
        property::storeChanged(f, v, [this] { update(); });
    }
    // The speed button's own look: the face, the glyph and the caption centred together, all moved by
    // (1, 1) while pressed; a disabled button's caption is embossed.
    void PaintOwn(TCanvas& Canvas);
    void PaintDropDown(TCanvas& Canvas);
    void PaintButton(TCanvas& Canvas);
    void PaintFlatButton(TCanvas& Canvas);
    // The plain push-button face, sunken while pressed.
    void PaintFace(TCanvas& Canvas);
    // The image of the glyph for the state (NumGlyphs images side by side), or the first image embossed for
    // a disabled button that has no image of its own.
    void StateGlyph(TBitmap& Out) const;
    // The glyph with its bottom-left colour left out.
    static void DrawAutoTransparent(TCanvas& Canvas, int X, int Y, const TBitmap& Glyph);
    TDropDownEditButton* FOwnerButton;
    TButtonStyle FButtonStyle = bsDropDown;
    bool FEtched = false;
    bool FFlat = false;
    bool FFocused = false;
    bool FHot = false;
    bool FUp = false;
    bool FDown = false;  // drawn pressed: the held press is over the button
    bool FHeld = false;  // a left-button press began on the button and is held
    QPoint FPressPos;
    QString FCaption;
    TBitmap FGlyph;
    int FNumGlyphs = 1;
};

// The container docked inside the edit's right edge; a left-button release on its inner button clicks it.
class TDropDownEditButton : public TControlT<QWidget> {
    Q_OBJECT
    // Alignment, hints, tab order and dragging as every control has them; a child object Qt frees with the
    // container. Made first: the event references below use it.
    platform::ControlExtras* FExtras = new platform::ControlExtras(this);

public:
    using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y, std::uint8_t State,
                                              bool& Accept)>;
    using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
    using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
    explicit TDropDownEditButton(TAdvCustomDropDown* AOwner);
    TAdvDropDownSpeedButton* Button() const { return FButton; }
    TAdvCustomDropDown* DropDown() const { return FDropDown; }
    // The width the container always keeps, whatever width it is given.
    int ButtonWidth() const { return FBWidth; }
    void SetButtonWidth(int Value);
    // Keeps the forced width; the inner button fills the container.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TBitmap& Glyph() { return FButton->Glyph(); }
    QString ButtonCaption() const { return FButton->Caption(); }
    void SetButtonCaption(const QString& Value) { FButton->SetCaption(Value); }
    int NumGlyphs() const { return FButton->NumGlyphs(); }
    void SetNumGlyphs(int Value) { FButton->SetNumGlyphs(Value); }
    QWidget* FocusControl() const { return FFocusControl; }
    void SetFocusControl(QWidget* Value) { FFocusControl = Value; }
    // Off by default: the button is not reached with Tab.
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool Value) { setFocusPolicy(Value ? Qt::TabFocus : Qt::NoFocus); }

    // A flat coloured button when ButtonColor is set; the other colours only with it.
    PROPERTY_STORED(TColor, ButtonColor, FButtonColor, storeAndRepaint)
    PROPERTY_STORED(TColor, ButtonColorHot, FButtonColorHot, storeAndRepaint)
    PROPERTY_STORED(TColor, ButtonColorDown, FButtonColorDown, storeAndRepaint)
    PROPERTY_STORED(TColor, ButtonTextColor, FButtonTextColor, storeAndRepaint)
    PROPERTY_STORED(TColor, ButtonTextColorHot, FButtonTextColorHot, storeAndRepaint)
    PROPERTY_STORED(TColor, ButtonTextColorDown, FButtonTextColorDown, storeAndRepaint)
    PROPERTY_STORED(TColor, ButtonBorderColor, FButtonBorderColor, storeAndRepaint)

    // Aligned in the edit like other aligned controls: the edit's placing of the button gives way to it.
    TAlign Align() const { return FExtras->Align(); }
    void SetAlign(TAlign Value) { FExtras->SetAlign(Value); }
    // The container draws nothing of its own: the 3-D look is kept for the program.
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);
    bool ParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool Value);
    // Off, its tool tip is not shown. ParentShowHint takes the edit's (which shows its hints).
    bool ShowHint() const { return FExtras->ShowHint(); }
    void SetShowHint(bool Value) { FExtras->SetShowHint(Value); }
    bool ParentShowHint() const { return FExtras->ParentShowHint(); }
    void SetParentShowHint(bool Value) { FExtras->SetParentShowHint(Value); }
    // Shown on a right click on the button; not owned, forgotten when the menu goes away.
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* Value);
    // The place among the edit's child controls in the tab order.
    int TabOrder() const { return FExtras->TabOrder(); }
    void SetTabOrder(int Value) { FExtras->SetTabOrder(Value); }
    // dmAutomatic: a held left press on the button that moves past the drag distance drags the container
    // (its release then does not click).
    TDragMode DragMode() const { return FExtras->DragMode; }
    void SetDragMode(TDragMode Value) { FExtras->DragMode = Value; }
    // The class library's cursor number the drag shows (crDrag, -12, by default).
    int DragCursor() const { return FExtras->DragCursor; }
    void SetDragCursor(int Value) { FExtras->DragCursor = Value; }

    TNotifyEvent OnClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    // State is the edit's TDragState; with OnDragOver assigned the container takes drops it accepts.
    TDragOverEvent OnDragOver;
    TDragDropEvent& OnDragDrop;
    // DragObject starts as nullptr; what the handler puts there is the source the targets see.
    std::function<void(TObject* Sender, TObject*& DragObject)> OnStartDrag;
    // Target is the control the drag ended on (nullptr when dropped nowhere or in another program).
    TEndDragEvent& OnEndDrag;

protected:
    // Makes the inner button, which fills the container; its left release is the container's click.
    void CreateButton();
    // The size the container takes: the forced width, the inner button filling it.
    void AdjustWinSize(int& W, int& H);
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    template <class T>
    void storeAndRepaint(T& f, const T& v)
    {
        property::storeChanged(f, v, [this] { FButton->update(); });
    }
    void HandleButtonMouseUp(TObject* Sender, Qt::MouseButton Button);
    friend class TAdvDropDownSpeedButton;
    // The automatic drag of the container, started from the inner button's held press.
    void AutoDrag();
    bool FCtl3D = true;
    bool FParentCtl3D = true;
    QPointer<QMenu> FPopupMenu;
    TAdvCustomDropDown* FDropDown;
    TAdvDropDownSpeedButton* FButton;
    QPointer<QWidget> FFocusControl;
    int FBWidth = 16;
    TColor FButtonColorDown = clNone, FButtonBorderColor = clNone, FButtonTextColor = clNone,
           FButtonTextColorHot = clNone, FButtonColor = clNone, FButtonColorHot = clNone,
           FButtonTextColorDown = clNone;
};

// ---- Pop-up form ---------------------------------------------------------------------------------------

// The borderless pop-up of one edit: header bar, the kind's content control, footer bar with size grip. It
// is a Qt::Popup window: it grabs mouse and keyboard while open, so the edit's window stays the active one
// and the edit keeps the focus; a click outside closes it (by default as cancelled).
class TDropDownForm : public TControlT<QWidget> {
    Q_OBJECT
public:
    explicit TDropDownForm(TAdvCustomDropDown* AOwner);
    ~TDropDownForm() override;

    TAdvCustomDropDown* AdvDropDown() const { return FAdvDropDown; }
    void SetAdvDropDown(TAdvCustomDropDown* Value) { FAdvDropDown = Value; }
    // Milliseconds of the steady clock (32 bits, wrapping) at the last close from outside while visible.
    quint32 DeActivateTime() const { return FDeActivate; }
    // The window system draws a drop shadow under the form (Qt::NoDropShadowWindowHint cleared); taken
    // while the form is hidden, so at its next showing.
    bool Shadow() const { return FShadow; }
    void SetShadow(bool Value);
    TAdvHeader* Header() const { return FHeader; }
    TAdvFooter* Footer() const { return FFooter; }
    // Left for kinds that scroll their content; the base never creates one.
    QScrollArea* ScrollBox() const { return FScrollBox; }
    // The bottom-right 10 x 10 pixels of the form itself size it.
    PROPERTY(bool, Sizeable, FSizeable)
    // A close from outside (a click elsewhere, the application losing the activation) counts as cancelled.
    PROPERTY(bool, CancelOnDeActivate, FCancelOnDeActivate)
    // Closes from outside are not handled while set.
    PROPERTY(bool, BlockActivate, FBlockActivate)
    TNotifyEvent OnSizing;
    // The result a footer button with a modal result leaves on the pop-up.
    PROPERTY(TModalResult, ModalResult, FModalResult)

    // Creates or updates header and footer from the edit's looks.
    void InitializeAndUpdate();
    // Empty: for kinds that size their form themselves.
    virtual void UpdateSize() {}
    // Background and border in the edit's pop-up colours.
    void DrawBackground(TCanvas& Canvas);
    // The client area less the edit's pop-up border: where header, content and footer go.
    TRect AdjustedClientRect() const;
    // Lays header, content control and footer out in the client area.
    void LayoutContent();
    // Starts sizing from the bottom-right corner (the footer's grip calls it with a global mouse position).
    void StartSizing(const QPoint& GlobalPos);
    bool Sizing() const { return FSizingActive; }
    // W is the form, inside it, or inside a window parented to or owned by it.
    bool Holds(const QWidget* W) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    friend class TAdvCustomDropDown;
    // Hands a move or release of the edit's held press on to the edit; false when no press is held.
    bool forwardHeldPress(QMouseEvent* e);
    // Hands a mouse event that belongs to a window the form holds on to the widget there; false when none.
    bool forwardToHeldWindow(QMouseEvent* e);
    QPointer<QWidget> FHeldTarget;  // the widget of a held window that has the pressed mouse
    // The key event the content control has already handed to the edit: Qt passes a key the control leaves
    // on to its parent, the form, which must not hand it on a second time.
    const QEvent* FControlKey = nullptr;
    bool FClickClose = false;  // closed by a click outside the form and its windows
    TAdvCustomDropDown* FAdvDropDown;
    quint32 FDeActivate = 0;
    bool FShadow = true;
    TAdvFooter* FFooter = nullptr;
    TAdvHeader* FHeader = nullptr;
    QScrollArea* FScrollBox = nullptr;
    bool FSizeable = false;
    bool FCancelOnDeActivate = true;
    bool FBlockActivate = false;
    TModalResult FModalResult = mrNone;
    bool FHiding = false;  // hidden by the edit itself, not from outside
    bool FReshowing = false;  // hidden for a moment to be shown again: still dropped down
    bool FSizingActive = false;
    QPoint FSizeStart;
    QSize FSizeStartSize;
};

// ---- Drop-down edit base -------------------------------------------------------------------------------

// A single-line edit with a drop-down button and a pop-up form. The edit text is Prefix + value + Suffix;
// Text() is the value.
class TAdvCustomDropDown : public TControlT<QLineEdit>, public IQeltStyle, public IQeltTones, public TBeforeDestruction {
    Q_OBJECT
public:
    // Declared in the class: the grid's own clipboard event has the same name.
    using TClipboardEvent = std::function<void(TObject* Sender, const QString& value, bool& allow)>;
    // The drag events: Source is the control a drag comes from (nullptr when it comes from another program).
    enum TDragState : std::uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
    using TDragOverEvent =
        std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
    using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
    using TStartDragEvent = std::function<void(TObject* Sender)>;
    // Target is the control the drag ended on (nullptr when it was dropped nowhere or in another program).
    using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;

    explicit TAdvCustomDropDown(QWidget* AOwner = nullptr);
    ~TAdvCustomDropDown() override;

    // Copies the drop-down settings of another drop-down (not its text, label or border colours).
    void Assign(const TAdvCustomDropDown& Source);

    // ---- Published ----
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    PROPERTY(TColor, FocusBorderColor, FFocusBorderColor)
    bool DisabledBorder() const { return FDisabledBorder; }
    void SetDisabledBorder(bool Value);
    PROPERTY(TColor, DropDownColor, FDropDownColor)
    PROPERTY(TColor, DropDownColorTo, FDropDownColorTo)
    PROPERTY(TColor, DropDownBorderColor, FDropDownBorderColor)
    PROPERTY(int, DropDownBorderWidth, FDropDownBorderWidth)
    PROPERTY(bool, DropDownShadow, FDropDownShadow)
    PROPERTY(TGradientDirection, DropDownGradient, FDropDownGradient)
    // Assigning forgets the size the user gave that side with the grip.
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int Value);
    int DropDownHeight() const { return FDropDownHeight; }
    void SetDropDownHeight(int Value);
    PROPERTY(TDropPosition, DropPosition, FDropPosition)
    int DropDownButtonWidth() const { return FButtonWidth; }
    void SetDropDownButtonWidth(int Value);
    QString DropDownButtonHint() const { return FButtonHint; }
    void SetDropDownButtonHint(const QString& Value);
    TBitmap& DropDownButtonGlyph() { return FButton->Glyph(); }
    PROPERTY(bool, DropDownSizeable, FDropDownSizeable)
    // A click anywhere on a non-editable edit opens the pop-up; typing changes nothing.
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool Value);
    PROPERTY(bool, DropDownEnabled, FDropDownEnabled)
    const TImageList* Images() const { return FImages; }
    // The list's destruction sets Images back to none (and the pop-up's header and footer with it).
    void SetImages(const TImageList* Value);
    // "1.2.1.4" from GetVersionNr.
    QString Version() const;
    TAdvButtonAppearance& ButtonAppearance() { return FButtonAppearance; }
    void SetButtonAppearance(const TAdvButtonAppearance& Value) { FButtonAppearance.Assign(Value); }
    THeaderAppearance& DropDownHeader() { return FDropDownHeader; }
    const THeaderAppearance& DropDownHeader() const { return FDropDownHeader; }
    void SetDropDownHeader(const THeaderAppearance& Value) { FDropDownHeader.Assign(Value); }
    TFooterAppearance& DropDownFooter() { return FDropDownFooter; }
    const TFooterAppearance& DropDownFooter() const { return FDropDownFooter; }
    void SetDropDownFooter(const TFooterAppearance& Value) { FDropDownFooter.Assign(Value); }
    PROPERTY(TColor, SelectionColor, FSelectionColor)
    PROPERTY(TColor, SelectionColorTo, FSelectionColorTo)
    TSelectionColorStyle SelectionColorStyle() const { return FSelectionColorStyle; }
    // Only decimals of etString, etFloat and etMoney; re-renders the value.
    int Precision() const { return FPrecision; }
    void SetPrecision(int Value);
    QString LabelCaption() const;
    void SetLabelCaption(const QString& Value);
    TLabelPosition LabelPosition() const { return FLabelPosition; }
    void SetLabelPosition(TLabelPosition Value);
    int LabelMargin() const { return FLabelMargin; }
    void SetLabelMargin(int Value);
    bool LabelTransparent() const { return FLabelTransparent; }
    void SetLabelTransparent(bool Value);
    PROPERTY(bool, LabelAlwaysEnabled, FLabelAlwaysEnabled)
    const TFont& LabelFont() const { return FLabelFont; }
    // Ignored while the edit shows its parent's font (ParentFont).
    void SetLabelFont(const TFont& Value);
    TLabel* Label() const { return FLabel; }
    // The edit has no font of its own: it shows its parent's (Qt's font inheritance).
    bool ParentFont() const { return !testAttribute(Qt::WA_SetFont); }

    // The value: the edit text without Prefix and without as many trailing characters as Suffix has.
    QString Text() const;
    // Through the virtual writer.
    void SetTextValue(const QString& Value) { SetText(Value); }

    // ---- Protected settings, public here so that the grid's editors can set them ----
    TDropDownEditType EditType() const { return FEditType; }
    void SetEditType(TDropDownEditType Value);
    PROPERTY(QString, Prefix, FPrefix)
    PROPERTY(QString, Suffix, FSuffix)
    PROPERTY(int, LengthLimit, FLengthLimit)
    PROPERTY(bool, Signed, FSigned)
    PROPERTY(bool, ReturnIsTab, FReturnIsTab)
    PROPERTY(bool, AllowNumericNullValue, FAllowNumericNullValue)
    PROPERTY(bool, DefaultHandling, FDefaultHandling)
    PROPERTY(bool, CanUndo, FCanUndo)
    // The whole value is selected at every focus gain (else float and money values put the caret before the
    // decimal separator).
    PROPERTY(bool, AutoSelect, FAutoSelect)
    // Whether the pop-up's list shows its items' hints. With ParentShowHint the parent's ShowHint counts (a
    // parent without one shows hints); setting ShowHint turns ParentShowHint off.
    bool ShowHint() const;
    void SetShowHint(bool Value)
    {
        FShowHint = Value;
        FParentShowHint = false;
    }
    PROPERTY(bool, ParentShowHint, FParentShowHint)
    PROPERTY(bool, ExcelStyleDecimalSeparator, FExcelStyleDecimalSeparator)
    PROPERTY(QString, ValidChars, FValidChars)
    PROPERTY(bool, AutoThousandSeparator, FAutoThousandSeparator)
    PROPERTY(bool, Flat, FFlat)
    PROPERTY(bool, Etched, FEtched)
    PROPERTY(bool, FocusDraw, FFocusDraw)
    PROPERTY(bool, ForceShadow, FForceShadow)
    QWidget* Control() const { return FControl; }
    QWidget* FocusControl() const { return FFocusControl; }
    void SetFocusControl(QWidget* Value) { FFocusControl = Value; }

    // ---- Public read-only ----
    TDropDownEditButton* Button() const { return FButton; }
    bool DroppedDown() const { return FDroppedDown; }
    // The pop-up form, created at the first need.
    TDropDownForm* DropDownForm();
    // The pop-up form when it exists.
    TDropDownForm* ExistingDropDownForm() const { return FDropDownForm; }

    // ---- Operations ----
    void ShowDropDown() { DoShowDropDown(); }
    void HideDropDown(bool CancelChanges) { DoHideDropDown(CancelChanges); }
    // Selects the value between Prefix and Suffix.
    void SelectAll();
    // The caret just before / after the locale decimal separator of the value (at the value's start without one).
    void SelectBeforeDecimal();
    void SelectAfterDecimal();
    TQeltStyle GetComponentStyle() const { return FQeltStyle; }
    void SetComponentStyle(TQeltStyle AStyle) override;
    void SetColorTones(const TColorTones& ATones) override;
    bool GetModified() const { return FIsModified; }
    void SetModified(bool Value);
    // Hot: the mouse is over the edit or it has the focus.
    bool IsHot() const;
    // The edit text set directly, without Prefix, Suffix or formatting.
    void SetPlainText(const QString& Value);
    // The size the pop-up had when it last closed, -1 for a side not opened since it was assigned.
    QSize UserDropDownSize() const { return QSize(FUserDropDownWidth, FUserDropDownHeight); }
    // Where the stored properties "SelectionColorStyle" and "QeltStyle" are read back: the fields only.
    void ReadStoredStyles(int SelectionColorStyleValue, int QeltStyleValue);
    // The two integer properties always stored beside the published ones: "SelectionColorStyle" and
    // "QeltStyle", in that order.
    struct TStoredProperty {
        QString Name;
        int Value = 0;
    };
    std::vector<TStoredProperty> StoredProperties() const;
    // Reads one of them back into its field (no preset is applied); false for a name it does not store.
    bool ReadStoredProperty(const QString& Name, int Value);

    // ---- Number side of the value ----
    void SetFloatValue(double Value);
    void SetIntValue(int Value);
    double GetFloatValue() const;
    // The text as a number with the locale's separators (thousand separators ignored); 0 when it is none.
    static double TextToFloat(const QString& S);
    void FormatMoney();
    // Pastes the clipboard text by the rules of the edit type.
    void PasteFromClipboard();

    // ---- Events ----
    TNotifyEvent OnBeforeDropDown;
    TDropDown OnDropDown;
    TNotifyEvent OnBeforeDropUp;
    TDropUp OnDropUp;
    TDropDownButtonItemClick OnDropDownHeaderButtonClick;
    TDropDownButtonItemClick OnDropDownFooterButtonClick;
    TDrawBackGroundEvent OnDrawHeader;
    TDrawBackGroundEvent OnDrawFooter;
    TGetTextEvent OnGetHeaderText;
    TGetTextEvent OnGetFooterText;
    TClipboardEvent OnClipboardCopy;
    TClipboardEvent OnClipboardPaste;
    TClipboardEvent OnClipboardCut;
    TNotifyEvent OnLabelClick;
    TNotifyEvent OnLabelDblClick;
    TNotifyEvent OnChange;
    std::function<void(TObject* Sender, QChar& Key)> OnKeyPress;
    std::function<void(TObject* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    std::function<void(TObject* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnClick;
    // Only while the editor is enabled: a non-editable edit takes no double clicks.
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    // With OnDragOver assigned it decides (Accept starts true) whether a drag may be dropped on the edit
    // (without it nothing may); the drop is the program's, through OnDragDrop: the edit inserts no dropped text.
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    // Around a drag of the edit's selected text.
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDrag;

    // ---- Virtual operations a kind overrides ----
    virtual void LabelClick();
    virtual void LabelDblClick();
    virtual int GetVersionNr() const { return 0x01020104; }
    virtual void CreateDropDownForm();
    virtual void CreateDropDownButton();
    virtual void UpdateDropDownButton();
    // After a loader has read the stored properties: the label shows the edit's font from now on when
    // ParentFont is on now, else LabelFont; label and button take the edit's enabled state; the edit is laid
    // out (edit rectangle, then the button).
    virtual void Loaded();
    virtual void BeforeDropDown();
    virtual void AdaptDropDownHeight(int& Height) { (void)Height; }
    virtual void FocusDropDownControl();
    virtual void DoShowDropDown();
    virtual void PlaceDropDownControl();
    virtual void UpdateDropDownSize();
    virtual void DoHideDropDown(bool Cancelled);
    virtual void AfterHideDropDown();
    virtual void DropDownFormDestroyed() {}
    // The parent freeing the edit frees the pop-up form first, while a descendant's DropDownFormDestroyed is
    // still reached.
    void BeforeDestruction() override { destroyDropDownForm(); }
    virtual void DropDownMouseWheelDown(Qt::KeyboardModifiers Shift, const QPoint& MousePos, bool& Handled);
    virtual void DropDownMouseWheelUp(Qt::KeyboardModifiers Shift, const QPoint& MousePos, bool& Handled);
    virtual void DropDownKeyPress(QChar& Key);
    virtual void DropDownKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    virtual void DropDownKeyUp(int& Key, Qt::KeyboardModifiers Shift);
    virtual void ControlKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    virtual void ControlKeyUp(int& Key, Qt::KeyboardModifiers Shift);
    virtual void ControlKeyPress(QChar& Key);
    virtual void DropDownResized() {}
    virtual void WheelStepDown() {}
    virtual void WheelStepUp() {}
    virtual void PaintValue(TCanvas& Canvas);
    virtual void SetEditRect();
    virtual void ResizeControl();
    virtual void SetText(const QString& Value);

    // Hands the content control to the pop-up; nullptr takes it back.
    void SetControl(QWidget* Value);
    // The button's click: opens the pop-up unless it is open or closed from outside less than 250 ms ago.
    void DoButtonClick();
    // The rectangle the value is laid out in (client coordinates).
    TRect GetEditRect() const { return FEditRect; }
    // The character index under a client point.
    int CharFromPos(const QPoint& P) { return cursorPositionAt(P); }
    void UpdateLabel();

    // The window's key-down handler (also for keys forwarded from the pop-up): keeps the caret out of prefix
    // and suffix, the pop-up keys, Enter as Tab; the keys it does not eat reach the key-down step. Key 0 when
    // eaten.
    virtual void HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    // The key-down step: fires OnKeyDown; then Alt+Up / Alt+Down toggle the pop-up. A kind overrides it to act
    // on the keys the handler above lets through.
    virtual void HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    // The key-up step (also for keys forwarded from the pop-up): fires OnKeyUp.
    virtual void HandleKeyUp(int& Key, Qt::KeyboardModifiers Shift);
    // The key-press step of a character the edit takes (after the edit-type filter), of Escape and of the
    // clipboard characters: fires OnKeyPress; Enter goes no further. Key 0 when dropped.
    virtual void HandleKeyPress(QChar& Key);
    // The change step of the edit's text: fires OnChange; a kind overrides it to read the new text.
    virtual void HandleChange();
    // The window's character handler (also for characters forwarded from the pop-up): Enter, Escape and the
    // clipboard characters, then the edit-type filter. Key 0 when dropped.
    virtual void HandleWMChar(QChar& Key, Qt::KeyboardModifiers Shift, bool NumericKeypad = false);
    // Asked before a key of the edit's own window goes to the key-down handler: true when the edit takes it
    // here (Escape with CanUndo selects the value again, unless the form previews the keys).
    virtual bool HandleCMWantSpecialKey(int& Key);
    // The focus gain: the line edit's own, the entering of the window's active control (OnEnter), then the
    // value selected (AutoSelect) or the caret before a float's or money's decimal separator.
    virtual void HandleWMSetFocus(QFocusEvent* e);
    // The button's click.
    void HandleButtonClick(TObject* Sender);
    // Nothing for an enabled edit that is not Flat and has no border colours; otherwise the borders are drawn
    // again and the button shows hot by GetButtonFocused.
    void RedrawBorders();
    bool GetButtonFocused() const;
    // The height the edit's font needs.
    int GetMinHeight() const;
    // The attached label, made at the first caption.
    void CreateLabel();
    void HandleLabelFontChange();
    // A change of the pop-up's header or footer look updates the open pop-up.
    void HandleHeaderChange(TObject* Sender);
    void HandleFooterChange(TObject* Sender);

protected:
    // The selection colours of a style; a kind passes the style on to its item look.
    virtual void SetSelectionColorStyle(TSelectionColorStyle Value);
    // One selected item, in the selection colours.
    virtual void DrawSelection(TCanvas& Canvas, const TRect& R, int CornerStyle, TColor BackColor);
    virtual void DrawGradient(TCanvas& Canvas, TColor FromColor, bool Horizontal, const TRect& R, int Steps,
                              TColor ToColor);
    // Applies a component style to an item look (the picker kinds use it); nothing without one.
    static void SetItemAppearanceStyle(TItemAppearance* Appearance, TQeltStyle Style);

    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

    // The constructor's virtual steps (the button, the text, the selection and component styles) cannot reach
    // a descendant's overrides; they run once more, with the current values, when the control is polished
    // for its window or loaded. This system's own classes took these steps in their constructors, so while
    // this is true their parts of the steps leave everything as it is; a descendant's part runs.
    bool ReplayingConstruction() const { return FReplayingConstruction; }
    // For a kind whose content exists from construction on: makes the pop-up form now, and runs the form
    // step once more with the construction's other steps, so that a descendant's CreateDropDownForm is
    // reached too.
    void createDropDownFormInConstructor()
    {
        FReplayDropDownForm = true;
        DropDownForm();
    }
    // Frees the pop-up form and runs DropDownFormDestroyed, once: from BeforeDestruction when the parent
    // frees the edit, else from the base destructor (which no longer reaches a descendant's override).
    void destroyDropDownForm();
    // The edit is its window's active control (entered and not left for another control of the window).
    bool ActiveControl() const { return FActiveControl; }
    // The focus-enter step: the edit becomes its window's active control (not the window coming back to the
    // front, nor the focus coming back from the pop-up or a menu). Fires OnEnter.
    virtual void HandleDoEnter();
    // The content's keys go to the Control steps while the pop-up is open.
    bool eventFilter(QObject* o, QEvent* e) override;

    // The frame of a Flat edit, of one with border colours, or the grey one of a disabled edit.
    void DrawBorders(TCanvas& Canvas);
    // A typed character just before the edit-type filter: a kind may take it (Key 0).
    virtual void TypedBeforeFilter(QChar& /*Key*/) {}
    // Edit-type filter of one typed character (after the common character steps); false when dropped.
    bool FilterTypedChar(QChar& Key, bool NumericKeypad);
    // Number formatting when the focus leaves the edit.
    void FormatOnExit();
    void CutToClipboard();
    void CopyToClipboard();

    // The drop-down's own colours and looks, for the pop-up, its bars and the kinds.
    TAdvButtonAppearance FButtonAppearance;
    THeaderAppearance FDropDownHeader;
    TFooterAppearance FDropDownFooter;

    // Types the character into the line edit as the base key handling would (after the edit-type filter
    // let it through), after the key-press step (HandleKeyPress).
    virtual void insertTyped(QChar Key);

private:
    friend class TDropDownForm;
    void baseKey(int Key, Qt::KeyboardModifiers Shift, const QString& Text = {});
    void closedFromOutside();
    void installControlFilter();
    // The Escape that closed the pop-up reaches the key-press event, and nothing else.
    void escapeClosedPress();
    // The nearest form around the edit lets its controls' keys go on to it (KeyPreview).
    bool formPreviewsKeys() const;
    // Password edits show '*' for every character.
    void showPasswordChar(bool On);
    // The edit's own style where it needs one: a password edit, or one that cannot be typed into (no caret).
    void updateEditStyle();
    QPointer<QStyle> FPasswordStyle;
    // The edit text as last changed, and as it was before that change (what undo brings back).
    QString FShownText, FUndoText;
    // Shrinks a selection reaching into the prefix or the suffix to the part of it in the value.
    void selectionToValue();
    // Enter or Escape, not taken by an open pop-up, goes on to the parent (its default or cancel button).
    bool keyGoesToParent(bool Enter) const;
    // The focus moves on as for Tab once the key being handled is done.
    void postTabKey();
    int valueStart() const { return static_cast<int>(FPrefix.size()); }
    int valueEnd() const { return static_cast<int>(FPrefix.size() + Text().size()); }
    QString predictAfterDelete() const;
    // The part of the value under the selection (what the clipboard events are given).
    QString selectedValue() const;
    int decimalSeparatorPos(const QString& S) const;
    int editDecimalPos() const;
    bool isSignedMinus(QChar c) const;
    bool precisionReached(const QString& Value, int Caret) const;
    bool separatorSpacingWrong(QString S, int Caret) const;
    void toggleSign(bool WholeSelected, bool ZeroPrecision);
    void changed();

    QPointer<TLabel> FLabel;
    bool FParentFnt = false;
    int FDropDownWidth = 0, FDropDownHeight = 0;
    int FUserDropDownWidth = -1, FUserDropDownHeight = -1;
    bool FEditorEnabled = true;
    TDropPosition FDropPosition = dpAuto;
    bool FFlat = false;
    const TImageList* FImages = nullptr;
    TImageListFreeNotification FImagesGone;
    bool FDropDownShadow = true;
    int FDropDownBorderWidth = 1;
    QString FButtonHint;
    TColor FDropDownColorTo = clNone, FDropDownColor = 0xFFFFFF, FDropDownBorderColor = clBlack;
    int FButtonWidth = 17;
    bool FMouseInControl = false;
    bool FEtched = false;
    QPointer<QWidget> FFocusControl;
    QPointer<QWidget> FControl;
    TGradientDirection FDropDownGradient = gdHorizontal;
    bool FDropDownSizeable = true;
    TColor FSelectionColor = 0xD7FFFD, FSelectionColorTo = 0x58D4FC;
    TSelectionColorStyle FSelectionColorStyle = scOffice2007;
    TDropDownEditType FEditType = etString;
    int FLengthLimit = 0;
    int FPrecision = 0;
    QString FPrefix, FSuffix;
    bool FSigned = false;
    bool FReturnIsTab = false;
    bool FBlockChange = false;
    bool FAllowNumericNullValue = false;
    bool FDefaultHandling = true;
    bool FCanUndo = true;
    bool FExcelStyleDecimalSeparator = false;
    QString FValidChars;
    bool FBlockCopy = false;
    bool FButtonDown = false;  // pressed inside the selection: a drag may start
    // The left press on the edit is held: its moves and its release are the edit's, also while the pop-up the
    // press opened holds the mouse.
    bool FMouseHeld = false;
    QPoint FButtonDownPos;
    bool FAutoThousandSeparator = true;
    bool FIsModified = false;
    TRect FEditRect;
    bool FDropDownEnabled = false;
    bool FDroppedDown = false;
    bool FFocusDraw = true;
    bool FForceShadow = false;
    TQeltStyle FQeltStyle = tsOffice2007Luna;
    TLabelPosition FLabelPosition = lpLeftTop;
    int FLabelMargin = 4;
    bool FLabelAlwaysEnabled = false, FLabelTransparent = false;
    TFont FLabelFont;
    TColor FBorderColor = clNone, FFocusBorderColor = clNone;
    bool FDisabledBorder = true;
    TDropDownForm* FDropDownForm = nullptr;
    TDropDownEditButton* FButton = nullptr;
    QString FOldText;
    bool FDestroying = false;
    void replayConstruction();
    // The object's type when a style step last ran (not replayed): a call made with its final type has
    // reached every override, so the replay leaves that step out.
    const std::type_info* FSelectionStyleCalledAs = nullptr;
    const std::type_info* FComponentStyleCalledAs = nullptr;
    bool FConstructionReplayed = false;
    bool FReplayingConstruction = false;
    bool FReplayDropDownForm = false;
    bool FInShowDropDown = false;
    // The edit is its window's active control: entered and not yet left for another control of the window
    // (a switch to another window or to the pop-up leaves it the active control).
    bool FActiveControl = false;
    // Enter moving on like Tab: the focus leaves, an open pop-up stays.
    bool FReturnTabbing = false;
    // The modifiers held with the key being handled (the keyboard's state for a forwarded character).
    Qt::KeyboardModifiers FKeyState;
    bool FAutoSelect = true;
    bool FShowHint = false;
    bool FParentShowHint = true;
    // The edit's own context menu is open (its focus changes are no focus steps).
    bool FOwnMenuOpen = false;
};

namespace dropdown {
// Milliseconds of the steady clock, 32 bits, wrapping (the deactivation time the 250 ms rule compares).
quint32 TickCount();
// The work areas of the screens, as PlaceDropDown takes them.
std::vector<TRect> ScreenWorkAreas();
// The character a key press types for the edit's character steps (Backspace 8, Enter 13, Escape 27,
// Ctrl+C / V / X 3 / 22 / 24); a null character for keys that type none.
QChar typedCharOf(const QKeyEvent* e);
}  // namespace dropdown
