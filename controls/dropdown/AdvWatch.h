// The analog clock: a painted face with hour and minute hands (a second hand when it follows the system
// time) that shows a time of day and sets it by clicks and keys, its look, and its style presets.
#pragma once

#include "controls/foundation/AdvStyleIF.h"
#include "platform/Controls.h"
#include "platform/DateUtils.h"
#include "platform/ExtCtrls.h"
#include "platform/Graphics.h"
#include "platform/Property.h"
#include "platform/Types.h"

#include <QWidget>

#include <memory>

enum TAMPMFrame { apRect, apRoundRect };
enum TWatchShape { wsCircle, wsRect, wsRoundRect };
enum TPointerStyle { psLine, psShortLine, psPointer, psLineArrow };
enum TWatchGradient { wgRadial, wgVertical, wgDiagonalForward, wgDiagonalBackward };
enum TTickMarks { tmAll, tmHours, tmQuartHours, tmNone };
enum THourMarkStyle { hmsLine, hmsQuartDblLine };
enum TWatchStyle {
    wsClassic, wsTower, wsFluorescent, wsEmerald, wsBlueStar, wsFuchsia,
    wsBlack, wsBlackWhite, wsGray, wsSuperNova, wsSports, wsSmooth
};
constexpr int WatchStyleCount = 12;

struct TWatchAppearanceValues {
    int FSize = 0;
    TColor FHourPointer = 0;
    TColor FBackgroundColor = 0xFFFFFF;
    TColor FMinutePointerShadow = clBtnShadow;
    TColor FBackgroundColorTo = clNone;
    TColor FHourPointerShadow = clBtnShadow;
    TColor FSecondPointer = 0xFF;
    TColor FBorderColor = 0;
    TColor FMinutePointer = 0;
    TAMPMFrame FAMPMFrame = apRect;
    TWatchShape FWatchShape = wsCircle;
    TPointerStyle FPointerStyle = psLine;
    std::uint8_t FHourPointerSize = 4, FSecondPointerSize = 1, FMinutePointerSize = 3;
    TColor FHourColor = 0;
    TColor FMinuteColor = 0x808080;
    std::uint8_t FCenterPointSize = 4;
    TColor FCenterPointColor = 0;
    TColor FCenterPointBorderColor = clNone;
    TWatchGradient FBackgroundGradient = wgVertical;
    std::uint8_t FHourMarkLength = 0, FHourMarkWidth = 1;
    std::uint8_t FMinuteMarkLength = 0, FMinuteMarkWidth = 1;
    int FBorderWidth = 4;
    TColor FAMPMColor = 0xFFFFFF;
    TColor FAMPMBorderColor = 0;
    TColor FCenterPointOuterBorderColor = clNone;
    TTickMarks FTickMarks = tmAll;
    THourMarkStyle FHourMarkStyle = hmsLine;
};

// The look of the clock. Every setter stores a changed value and raises OnChange; the two AM/PM box
// colours are plain fields.
class TWatchAppearance : public TObject {
public:
    TWatchAppearance();
    TWatchAppearance(const TWatchAppearance&) = delete;
    TWatchAppearance& operator=(const TWatchAppearance&) = delete;
    void SetDefaults();
    // Copies every field without raising OnChange of its own; the last three fields go through their setters.
    void Assign(const TWatchAppearance& Source);
    TNotifyEvent OnChange;

    PROPERTY_STORED(int, Size, V.FSize, setAndNotify)
    PROPERTY_STORED(TColor, HourPointer, V.FHourPointer, setAndNotify)
    PROPERTY_STORED(TColor, BackgroundColor, V.FBackgroundColor, setAndNotify)
    PROPERTY_STORED(TColor, MinutePointerShadow, V.FMinutePointerShadow, setAndNotify)
    PROPERTY_STORED(TColor, BackgroundColorTo, V.FBackgroundColorTo, setAndNotify)
    PROPERTY_STORED(TColor, HourPointerShadow, V.FHourPointerShadow, setAndNotify)
    PROPERTY_STORED(TColor, SecondPointer, V.FSecondPointer, setAndNotify)
    PROPERTY_STORED(TColor, BorderColor, V.FBorderColor, setAndNotify)
    PROPERTY_STORED(TColor, MinutePointer, V.FMinutePointer, setAndNotify)
    PROPERTY_STORED(TAMPMFrame, AMPMFrame, V.FAMPMFrame, setAndNotify)
    PROPERTY_STORED(TWatchShape, Shape, V.FWatchShape, setAndNotify)
    PROPERTY_STORED(TPointerStyle, PointerStyle, V.FPointerStyle, setAndNotify)
    PROPERTY_STORED(std::uint8_t, HourPointerSize, V.FHourPointerSize, setAndNotify)
    PROPERTY_STORED(std::uint8_t, SecondPointerSize, V.FSecondPointerSize, setAndNotify)
    PROPERTY_STORED(std::uint8_t, MinutePointerSize, V.FMinutePointerSize, setAndNotify)
    PROPERTY_STORED(TColor, HourColor, V.FHourColor, setAndNotify)
    PROPERTY_STORED(TColor, MinuteColor, V.FMinuteColor, setAndNotify)
    PROPERTY_STORED(std::uint8_t, CenterPointSize, V.FCenterPointSize, setAndNotify)
    PROPERTY_STORED(TColor, CenterPointColor, V.FCenterPointColor, setAndNotify)
    PROPERTY_STORED(TColor, CenterPointBorderColor, V.FCenterPointBorderColor, setAndNotify)
    PROPERTY_STORED(TWatchGradient, BackgroundGradient, V.FBackgroundGradient, setAndNotify)
    PROPERTY_STORED(std::uint8_t, HourMarkLength, V.FHourMarkLength, setAndNotify)
    PROPERTY_STORED(std::uint8_t, HourMarkWidth, V.FHourMarkWidth, setAndNotify)
    PROPERTY_STORED(std::uint8_t, MinuteMarkLength, V.FMinuteMarkLength, setAndNotify)
    PROPERTY_STORED(std::uint8_t, MinuteMarkWidth, V.FMinuteMarkWidth, setAndNotify)
    PROPERTY_STORED(int, BorderWidth, V.FBorderWidth, setAndNotify)
    PROPERTY(TColor, AMPMColor, V.FAMPMColor)
    PROPERTY(TColor, AMPMBorderColor, V.FAMPMBorderColor)
    PROPERTY_STORED(TColor, CenterPointOuterBorderColor, V.FCenterPointOuterBorderColor, setAndNotify)
    PROPERTY_STORED(TTickMarks, TickMarks, V.FTickMarks, setAndNotify)
    PROPERTY_STORED(THourMarkStyle, HourMarkStyle, V.FHourMarkStyle, setAndNotify)
    const TFont& HourFont() const { return FHourFont; }
    void SetHourFont(const TFont& Value);
    const TFont& AMPMFont() const { return FAMPMFont; }
    void SetAMPMFont(const TFont& Value);
    const TBitmap& Picture() const { return *FPicture; }
    void SetPicture(const TBitmap& Value);

private:
    template <class T>
    void setAndNotify(T& field, T value)
    {
        property::storeChanged(field, value, [this] { changed(); });
    }
    void changed()
    {
        if (OnChange) OnChange(this);
    }
    TWatchAppearanceValues V;
    TFont FHourFont;
    TFont FAMPMFont;
    std::unique_ptr<TBitmap> FPicture;
};

// Following the system time.
class TWatchSettings : public TObject {
public:
    TNotifyEvent OnChange;
    PROPERTY_STORED(bool, Auto, FAuto, setAndNotify)
    PROPERTY_STORED(bool, Second, FSeconds, setAndNotify)
    PROPERTY_STORED(int, TimeOffset, FTimeOffset, setAndNotify)
    void Assign(const TWatchSettings& Source)
    {
        FSeconds = Source.FSeconds;
        FTimeOffset = Source.FTimeOffset;
        SetAuto(Source.FAuto);
    }

private:
    template <class T>
    void setAndNotify(T& field, T value)
    {
        property::storeChanged(field, value, [this] {
            if (OnChange) OnChange(this);
        });
    }
    bool FAuto = false;
    bool FSeconds = true;
    int FTimeOffset = 0;
};

// The face geometry of a client area of w x h: face square, centre and radius.
struct TWatchGeometry {
    TRect Face;
    int CX = 0, CY = 0;
    double R = 0;
    // The point at clock angle a (degrees clockwise from 12) and distance k (a fraction of R).
    TPoint At(double a, double k) const;
};

class TAdvWatch : public TControlT<QWidget>, public IQeltStyle {
public:
    explicit TAdvWatch(QWidget* AOwner = nullptr);
    ~TAdvWatch() override;

    TWatchAppearance& Appearance() { return FAppearance; }
    void SetAppearance(const TWatchAppearance& Value);
    TWatchSettings& Settings() { return FSettings; }
    void SetSettings(const TWatchSettings& Value) { FSettings.Assign(Value); }
    TDateTime Time() const { return FTime; }
    void SetTime(TDateTime Value);
    PROPERTY(bool, Animation, FAnimation)
    int AnimationFactor() const { return FAnimationFactor; }
    // The divisor of the animation steps: values below 1 are taken as 1.
    void SetAnimationFactor(int Value) { FAnimationFactor = Value < 1 ? 1 : Value; }
    bool ShowAMPM() const { return FShowAMPM; }
    void SetShowAMPM(bool Value);
    bool ShowNumbers() const { return FShowNumbers; }
    void SetShowNumbers(bool Value);
    TWatchStyle Style() const { return FStyle; }
    void SetStyle(TWatchStyle Value);
    void SetComponentStyle(TQeltStyle AStyle) override;
    TNotifyEvent OnChange;

    // Hours above 23 are refused.
    void SetHour(int Value);
    // Raises "Invalid time" for 60 or more.
    void SetMinute(int Value);
    // A key pressed where the clock takes keys (Qt key code).
    void HandleWatchKey(int Key);
    TDateTime GetDisplayTime() const;
    bool AM() const { return FAM; }
    // A Tab stop takes the keyboard focus by Tab and keeps the arrows and the window's dialog keys
    // (Enter, Escape) for itself; off, the clock takes no focus.
    bool TabStop() const { return focusPolicy() == Qt::StrongFocus; }
    void SetTabStop(bool Value) { setFocusPolicy(Value ? Qt::StrongFocus : Qt::NoFocus); }
    bool Animating() const { return FAnimationTimer.Enabled(); }
    // One step of a running hand animation (what the 1 ms timer runs).
    void AnimationStep();

    // The face square, centred in the client area.
    TRect GetFaceRect() const;
    // Geometry and hit tests, for the painting and the mouse.
    TWatchGeometry Geometry() const;
    int MinuteAtPos(int X, int Y) const;
    int HourAtPos(int X, int Y) const;
    TRect GetAMPMRect() const;
    // Hand angles in degrees clockwise from 12 o'clock.
    static void HandAngles(int Hour, int Minute, int Second, double& HourAngle, double& MinuteAngle,
                           double& SecondAngle);
    // The whole clock as it shows now, drawn on a canvas of the client size: the face (kept in a cache until
    // it changes), then the hands.
    void PaintTo(TCanvas& Canvas);
    // The control's paint step: the clock reaches the screen in one piece.
    virtual void PaintFace();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void SetTimeInternal(TDateTime Value);
    void SetAM(bool Value);
    void SetHourInternal(int Value);
    void SetMinuteInternal(int Value);
    void PaintHands() { update(); }
    void InvalidateFace()
    {
        FFaceDirty = true;
        update();
    }
    void HandleSettingsChange();
    void HandleWatchTimer();
    void DrawBackground(TBitmap& Face);
    void DrawTickMarks(TCanvas& Canvas);
    void DrawNumbers(TCanvas& Canvas);
    void DrawAMPM(TCanvas& Canvas, int RollOffset);
    void DrawHands(TCanvas& Canvas);

    TWatchAppearance FAppearance;
    TWatchSettings FSettings;
    TDateTime FTime = 0;
    TBitmap FBKGCache;
    bool FFaceDirty = true;
    TTimer FWatchTimer;
    bool FAnimation = true;
    int FAnimationFactor = 10;
    TTimer FAnimationTimer;
    int FCurrentHourTo = 0, FCurrentMinuteTo = 0;
    int FMinuteFrom = 0;
    bool FHourAnimating = false;
    bool FInternalCall = false;
    bool FAM = true;
    bool FShowAMPM = true, FShowNumbers = true;
    bool FInternalSet = false;
    TWatchStyle FStyle = wsClassic;
    // The AM/PM roll: pixels still to roll (0 none) and the direction.
    int FRollLeft = 0;
    bool FRollToAM = false;
};

// The colours of a component style on a clock's look (the clock and the time picker's own look).
void ApplyWatchComponentStyle(TWatchAppearance& A, TQeltStyle AStyle);

namespace watch {
// Hour, minute, second and millisecond of a time of day (the date part ignored).
void DecodeTimeOfDay(TDateTime T, int& H, int& M, int& S, int& MS);
}  // namespace watch
