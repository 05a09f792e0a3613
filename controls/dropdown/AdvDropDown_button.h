// The look of the push buttons on a drop-down's pop-up bars, and the painting of one such button.
#pragma once

#include "controls/dropdown/AdvDropDown_paint.h"
#include "controls/foundation/AdvObj.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/ImageList.h"
#include "platform/Property.h"
#include "platform/Types.h"

#include <QPointer>
#include <QWidget>

class TImageList;

// Everything Assign copies (the font stays as the destination has it).
struct TAdvButtonAppearanceValues {
    TColor FBorderColor = clNone;
    TColor FBorderColorHot = 0x808080;
    TColor FBorderColorDown = 0x800000;
    TColor FBorderColorDisabled = 0x808080;
    TColor FBorderColorChecked = 0xFF0000;
    TColor FColor = clNone;
    TColor FColorTo = clNone;
    TColor FColorDown = 0xF5D8CA;
    TColor FColorDownTo = 0xF9BDA0;
    TColor FColorHot = 0xF5F0E1;
    TColor FColorHotTo = 0xF9D2B2;
    // The hot end colour with red and green at 90%.
    TColor FColorCheckedTo = 0xF9BDA0;
    TColor FColorDisabled = 0xF2F2F2;
    TColor FColorDisabledTo = clNone;
    // The hot colour with red and green at 90%.
    TColor FColorChecked = 0xF5D8CA;
    TGradientDirection FGradient = gdVertical;
};

// Colours, gradient and font of a pop-up button. Every setter but the font's raises OnChange when the value
// changes; the font setter copies the font silently.
class TAdvButtonAppearance : public TObject {
public:
    TAdvButtonAppearance();
    // Copies the colours and the gradient through the setters (each change raises OnChange), not the font.
    void Assign(const TAdvButtonAppearance& Source);

    PROPERTY_STORED(TColor, BorderColor, V.FBorderColor, setAndNotify)
    PROPERTY_STORED(TColor, BorderColorHot, V.FBorderColorHot, setAndNotify)
    PROPERTY_STORED(TColor, BorderColorDown, V.FBorderColorDown, setAndNotify)
    PROPERTY_STORED(TColor, BorderColorDisabled, V.FBorderColorDisabled, setAndNotify)
    PROPERTY_STORED(TColor, Color, V.FColor, setAndNotify)
    PROPERTY_STORED(TColor, ColorTo, V.FColorTo, setAndNotify)
    PROPERTY_STORED(TColor, ColorDown, V.FColorDown, setAndNotify)
    PROPERTY_STORED(TColor, ColorDownTo, V.FColorDownTo, setAndNotify)
    PROPERTY_STORED(TColor, ColorHot, V.FColorHot, setAndNotify)
    PROPERTY_STORED(TColor, ColorHotTo, V.FColorHotTo, setAndNotify)
    PROPERTY_STORED(TColor, ColorDisabled, V.FColorDisabled, setAndNotify)
    PROPERTY_STORED(TColor, ColorDisabledTo, V.FColorDisabledTo, setAndNotify)
    PROPERTY_STORED(TGradientDirection, Gradient, V.FGradient, setAndNotify)
    // The checked look: public for Assign and the component styles, not stored with a form.
    PROPERTY_STORED(TColor, BorderColorChecked, V.FBorderColorChecked, setAndNotify)
    PROPERTY_STORED(TColor, ColorChecked, V.FColorChecked, setAndNotify)
    PROPERTY_STORED(TColor, ColorCheckedTo, V.FColorCheckedTo, setAndNotify)
    const TFont& Font() const { return FFont; }
    TFont& Font() { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }

    TNotifyEvent OnChange;

private:
    template <class T>
    void setAndNotify(T& field, const T& value)
    {
        property::storeChanged(field, value, [this] { if (OnChange) OnChange(this); });
    }
    TAdvButtonAppearanceValues V;
    TFont FFont;
};

// The state a button is painted in; the first that holds decides its face.
struct TAdvButtonPaintState {
    bool Enabled = true;
    bool MouseDownInControl = false;
    bool MouseInControl = false;
    bool Down = false;  // latched (checked)
    bool Focused = false;
};

// Paints a button's face, frame, image and caption into R: disabled, pressed, checked, hot or focused, or
// normal faces in that order of precedence; only the normal and disabled faces run to their end colour.
// Nothing is painted without a look.
void DrawAdvButton(TCanvas& Canvas, const TRect& R, const TAdvButtonAppearance* Appearance,
                   const TAdvButtonPaintState& State, const QString& Caption, const TImageList* Images,
                   int ImageIndex);

// The size a button takes to fit its caption (in the look's font) and image: the larger of the two in each
// direction, plus 8 across and 4 down. Without a look a button keeps its initial 23 x 22.
TSize AdvButtonContentSize(TCanvas& Canvas, const TAdvButtonAppearance* Appearance, const QString& Caption,
                           const TImageList* Images, int ImageIndex);

// ---- The push button of the pop-up bars ----

class TAdvCustomDropDown;

// tasButton, tasCheck: the same values the grid's buttons use.
using TAdvButtonStyle = TAdvGridButtonStyle;
enum TAdvButtonState : std::uint8_t { absUp, absDisabled, absDown, absDropDown, absExclusive };

// A painted push button over its parent's background: face and frame by state from a look it does not own,
// an image and a one-line caption. It may latch (tasCheck, or a group of which one is down) and carry a
// modal result: a click with one closes its drop-down's pop-up, keeping the choice or cancelled by the
// result.
class TAdvButton : public TControlT<QWidget> {
    Q_OBJECT
public:
    explicit TAdvButton(QWidget* AOwner = nullptr);

    const TAdvButtonAppearance* Appearance() const { return FAppearance; }
    void SetAppearance(const TAdvButtonAppearance* Value)
    {
        FAppearance = Value;
        update();
    }
    QString Caption() const { return FCaption; }
    // "&" marks the accelerator: Alt with that letter clicks the button.
    void SetCaption(const QString& Value);
    const TImageList* Images() const { return FImages; }
    // The list's destruction sets Images back to none.
    void SetImages(const TImageList* Value);
    PROPERTY(int, ImageIndex, FImageIndex)
    PROPERTY(TModalResult, ModalResult, FModalResult)
    PROPERTY(int, GroupIndex, FGroupIndex)
    PROPERTY(bool, AllowAllUp, FAllowAllUp)
    PROPERTY(TAdvButtonStyle, Style, FStyle)
    PROPERTY(int, Tag, FTag)
    // As for any windowed control, AutoSize sizes the button to its child controls; it has none, so it keeps
    // its size.
    PROPERTY(bool, AutoSize, FAutoSize)
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    TAdvButtonState State() const { return FState; }
    bool MouseInControl() const { return FMouseInControl; }
    TAdvCustomDropDown* AdvDropDown() const;
    void SetAdvDropDown(TAdvCustomDropDown* ADropDown);
    // The size of the caption in the look's font and of the image, the larger of each, plus 8 x 4.
    void AutoSizeToContent();
    // Applies the modal result (closing the drop-down's pop-up), then fires OnClick unless a key clicked.
    virtual void Click();
    virtual void DrawButton(TCanvas& Canvas);
    // The caption's accelerator typed: an enabled button clicks, as the window hands the character to each of
    // its controls (shown or not); true when it took the character.
    bool DialogChar(QChar Key);

    TNotifyEvent OnClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    // The mouse steps, X and Y in client coordinates; the window's mouse events reach them (a double click's
    // second press as a press). A press with the left button presses the button, a move while held shows it
    // pressed or up by where the pointer is, a release ends the press (the click comes before it).
    virtual void MouseDown(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool inside(const QPoint& p) const;
    void UpdateExclusive();
    // Enters or leaves as the pointer at P (client coordinates) is over the button or not.
    void UpdateTracking(const QPoint& P);
    void MouseEnter();
    void MouseLeave();
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FMouseInControl = false;
    TAdvButtonStyle FStyle = tasButton;
    TAdvButtonState FState = absUp;
    bool FMouseDownInControl = false;
    bool FDragging = false;
    bool FInternalClick = false;
    bool FClicked = false;  // a left-button press began here; its release may click
    const TAdvButtonAppearance* FAppearance = nullptr;
    const TImageList* FImages = nullptr;
    TImageListFreeNotification FImagesGone;
    int FImageIndex = -1;
    TModalResult FModalResult = mrNone;
    QPointer<QWidget> FAdvDropDown;
    QString FCaption;
    int FShortcutId = 0;  // the caption's accelerator as a window shortcut
    int FTag = 0;
    bool FAutoSize = false;
};
