// The painted speed button that the edit-button and spin editors carry: it tracks press and hover, clicks on
// a release over itself, may repeat its click while held, and paints the plain speed button's face with a
// glyph and a caption. The editors' own buttons derive from it and paint their looks.
#pragma once

#include "platform/Graphics.h"

#include <QWidget>

#include <functional>

class QTimer;

// The seven colours of a button holder (clNone: none). Only ButtonColor, ButtonColorHot and ButtonColorDown
// paint: with ButtonColor set, the holder's buttons are faces in these colours.
class SpeedButtonColours {
public:
    virtual ~SpeedButtonColours() = default;
    TColor ButtonColor() const { return FButtonColor; }
    void SetButtonColor(TColor Value) { setPainted(FButtonColor, Value); }
    TColor ButtonColorHot() const { return FButtonColorHot; }
    void SetButtonColorHot(TColor Value) { setPainted(FButtonColorHot, Value); }
    TColor ButtonColorDown() const { return FButtonColorDown; }
    void SetButtonColorDown(TColor Value) { setPainted(FButtonColorDown, Value); }
    TColor ButtonBorderColor() const { return FButtonBorderColor; }
    void SetButtonBorderColor(TColor Value) { FButtonBorderColor = Value; }
    TColor ButtonTextColor() const { return FButtonTextColor; }
    void SetButtonTextColor(TColor Value) { FButtonTextColor = Value; }
    TColor ButtonTextColorHot() const { return FButtonTextColorHot; }
    void SetButtonTextColorHot(TColor Value) { FButtonTextColorHot = Value; }
    TColor ButtonTextColorDown() const { return FButtonTextColorDown; }
    void SetButtonTextColorDown(TColor Value) { FButtonTextColorDown = Value; }
    // The face of a button in this state; a state without a colour of its own keeps ButtonColor.
    TColor FaceColour(bool Pressed, bool Hot) const
    {
        if (Pressed && FButtonColorDown != clNone) return FButtonColorDown;
        if (!Pressed && Hot && FButtonColorHot != clNone) return FButtonColorHot;
        return FButtonColor;
    }

protected:
    // A painted colour changed: the buttons repaint.
    virtual void ColoursChanged() = 0;

private:
    void setPainted(TColor& Field, TColor Value)
    {
        Field = Value;
        ColoursChanged();
    }
    TColor FButtonColorDown = clNone;
    TColor FButtonBorderColor = 0;
    TColor FButtonTextColor = clNone;
    TColor FButtonTextColorHot = clNone;
    TColor FButtonColor = clNone;
    TColor FButtonColorHot = clNone;
    TColor FButtonTextColorDown = clNone;
};

class PaintedSpeedButton : public QWidget {
    Q_OBJECT
public:
    explicit PaintedSpeedButton(QWidget* AOwner);
    ~PaintedSpeedButton() override;

    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool IsWinXP() const { return FIsWinXP; }
    void SetIsWinXP(bool Value);
    // The face is left unfilled, so the parent shows through (the flat look's frame is still drawn).
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    // A strip of NumGlyphs images side by side: up, disabled, down (the bottom-left pixel's colour is
    // see-through). nullptr clears it.
    const TBitmap& Glyph() const { return FGlyph; }
    void SetGlyph(const TBitmap* Value);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value);
    // Pressed now (the mouse went down on it and is still down).
    bool Pressed() const { return FPressed; }
    // The mouse is over it.
    bool Hot() const { return FHot; }
    // While held, the click repeats: first after 400 ms, then every 100 ms.
    bool AllowTimer() const { return FAllowTimer; }
    void SetAllowTimer(bool Value) { FAllowTimer = Value; }

    // A left press on it.
    std::function<void()> OnMouseDown;
    // The release of a left press made on it, wherever the mouse then is.
    std::function<void()> OnMouseUp;
    // A release over it, and each repeat while it is held.
    std::function<void()> OnClick;

protected:
    // The button's look; the default is the plain speed button's face, then the glyph and the caption.
    virtual void Paint(TCanvas& Canvas);
    // The plain speed button's face in R (flat: a frame only while hot or pressed), R shrunk to its inside.
    void PaintPlainFace(TCanvas& Canvas, TRect& R);
    // The glyph's image for the state, centred in R, then the caption in black, centred; both one pixel
    // down and right while pressed.
    void PaintGlyphAndCaption(TCanvas& Canvas, const TRect& R);

    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void repeatTick();
    bool FFlat = false;
    bool FIsWinXP = false;
    bool FTransparent = false;
    bool FPressed = false;
    bool FHot = false;
    bool FAllowTimer = false;
    QString FCaption;
    TBitmap FGlyph;
    int FNumGlyphs = 1;
    QTimer* FRepeatTimer = nullptr;
};
