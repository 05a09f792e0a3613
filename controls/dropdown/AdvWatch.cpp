/*
 * Draws an analog clock and lets the user set its time by mouse clicks and by keys passed to
 * HandleWatchKey. FTime holds the time; in Auto mode the system time plus an offset is shown
 * instead, and clicks and keys are ignored. A new hour or minute is either stored at once or, with
 * animation on, kept as a target that a timer approaches through the same setters. The face is
 * cached in a bitmap and drawn again only when stale, while the hands go over it at each paint.
 * The look lives in an appearance object, which the presets at the end fill.
 */
#include "controls/dropdown/AdvWatch.h"

#include "controls/dropdown/AdvDropDown_paint.h"
#include "platform/ClassErrors_grid.h"
#include "platform/EventGuard.h"
#include "platform/Process.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// Rounding half to even, as the clock's geometry rounds.
int rnd(double v) { return static_cast<int>(std::nearbyint(v)); }
double rad(double deg) { return deg * std::numbers::pi / 180.0; }

}  // namespace

void watch::DecodeTimeOfDay(TDateTime T, int& H, int& M, int& S, int& MS)
{
    // The time of day is the fraction of a day and counts upwards for negative dates too, so its
    // sign is dropped: -1.25 is 06:00, just as 1.25 is.
    double frac = std::fabs(T - std::trunc(T));
    // An infinite or NaN time has no usable fraction and decodes as midnight.
    if (!std::isfinite(frac)) frac = 0;
    long long ms = std::llround(frac * 86400000.0);
    // A fraction just below 1 can round up to a full day; it is held at 23:59:59.999 so that the
    // hour never becomes 24.
    if (ms >= 86400000) ms = 86399999;
    // For 0.53125 the day has run 45900000 ms: 12 whole hours, and 765 whole minutes, which leave
    // 45 after the division by 60, so 12:45.
    H = int(ms / 3600000);
    M = int(ms / 60000 % 60);
    S = int(ms / 1000 % 60);
    MS = int(ms % 1000);
}

// ---------------------------------------------------------------------------------------------------------

TWatchAppearance::TWatchAppearance() : FPicture(std::make_unique<TBitmap>()) { SetDefaults(); }

// Writes the fields directly and does not call changed(), so whoever resets a live appearance has
// to see to the redraw, as SetStyle does. The picture must exist already, because it is cleared
// here.
void TWatchAppearance::SetDefaults()
{
    V = TWatchAppearanceValues{};
    FHourFont = TFont();
    FHourFont.SetName(QStringLiteral("Tahoma"));
    FHourFont.SetSize(8);
    FAMPMFont = TFont();
    FAMPMFont.SetName(QStringLiteral("Tahoma"));
    FAMPMFont.SetSize(10);
    FPicture->Clear();
}

void TWatchAppearance::Assign(const TWatchAppearance& Source)
{
    // Assigning an object to itself must neither announce changes nor copy the picture onto
    // itself.
    if (&Source == this) return;
    // The last three through their setters: each announces a change of its own.
    const TColor outerBorder = V.FCenterPointOuterBorderColor;
    const TTickMarks tickMarks = V.FTickMarks;
    const THourMarkStyle hourMarkStyle = V.FHourMarkStyle;
    V = Source.V;
    // The block copy above has overwritten these three as well. Their old values are put back so
    // that the setters at the end still meet a real change.
    V.FCenterPointOuterBorderColor = outerBorder;
    V.FTickMarks = tickMarks;
    V.FHourMarkStyle = hourMarkStyle;
    FHourFont = Source.FHourFont;
    FAMPMFont = Source.FAMPMFont;
    // A new picture content is a change of its own.
    FPicture->Assign(*Source.FPicture);
    changed();
    SetCenterPointOuterBorderColor(Source.CenterPointOuterBorderColor());
    SetTickMarks(Source.TickMarks());
    SetHourMarkStyle(Source.HourMarkStyle());
}

void TWatchAppearance::SetHourFont(const TFont& Value)
{
    FHourFont.Assign(Value);
    changed();
}

void TWatchAppearance::SetAMPMFont(const TFont& Value)
{
    FAMPMFont.Assign(Value);
    changed();
}

void TWatchAppearance::SetPicture(const TBitmap& Value)
{
    FPicture->Assign(Value);
    changed();
}

// ---------------------------------------------------------------------------------------------------------

TPoint TWatchGeometry::At(double a, double k) const
{
    // The angle a is in degrees clockwise from 12 o'clock and k is a share of the radius; a
    // negative k lands on the far side of the centre. Y is subtracted because screen rows grow
    // downwards. With R 80, a 90 and k 0.5 the point is 40 pixels to the right of the centre.
    return Point(CX + rnd(k * R * std::sin(rad(a))), CY - rnd(k * R * std::cos(rad(a))));
}

TAdvWatch::TAdvWatch(QWidget* AOwner)
    : TControlT<QWidget>(AOwner), FWatchTimer(this), FAnimationTimer(this)
{
    resize(180, 180);
    setMouseTracking(true);
    // Both objects are handed out for direct editing elsewhere in the class's use, so the clock
    // learns of changes through these callbacks rather than through its own setters alone.
    FAppearance.OnChange = [this](TObject*) { InvalidateFace(); };
    FSettings.OnChange = [this](TObject*) { HandleSettingsChange(); };
    FWatchTimer.SetEnabled(false);
    // In Auto mode the hands are refreshed ten times a second; the timer stays off until the
    // settings ask for it.
    FWatchTimer.SetInterval(100);
    FWatchTimer.OnTimer = [this](TObject*) { HandleWatchTimer(); };
    FAnimationTimer.SetEnabled(false);
    FAnimationTimer.SetInterval(1);
    FAnimationTimer.OnTimer = [this](TObject*) { AnimationStep(); };
}

TAdvWatch::~TAdvWatch()
{
    // The callbacks capture this and the two objects outlive the destructor body, so they are cut
    // off before any member is torn down.
    FAppearance.OnChange = nullptr;
    FSettings.OnChange = nullptr;
}

void TAdvWatch::SetAppearance(const TWatchAppearance& Value)
{
    FAppearance.Assign(Value);
    InvalidateFace();
}

void TAdvWatch::SetShowAMPM(bool Value)
{
    if (Value == FShowAMPM) return;
    FShowAMPM = Value;
    InvalidateFace();
}

void TAdvWatch::SetShowNumbers(bool Value)
{
    if (Value == FShowNumbers) return;
    FShowNumbers = Value;
    InvalidateFace();
}

namespace {

// The system's date and time.
TDateTime systemNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    TDateTime date = 0, time = 0;
    platform::TryEncodeDate(d.year(), d.month(), d.day(), date);
    platform::TryEncodeTime(t.hour(), t.minute(), t.second(), t.msec(), time);
    // Whole days and the fraction of a day add up to one date and time.
    return date + time;
}

}  // namespace

TDateTime TAdvWatch::GetDisplayTime() const
{
    if (!FSettings.Auto()) return FTime;
    // The offset is in minutes, of which a day has 1440: an offset of 90 adds 0.0625 of a day, or
    // an hour and a half. FTime plays no part in this mode.
    return systemNow() + FSettings.TimeOffset() / 1440.0;
}

// Stores the time at once, without animation, and does not call OnChange itself, so a caller that
// brings the clock in line with another control gets no report from here.
void TAdvWatch::SetTime(TDateTime Value)
{
    if (Value == FTime) return;
    SetTimeInternal(Value);
    PaintHands();
}

void TAdvWatch::SetTimeInternal(TDateTime Value)
{
    if (Value == FTime) return;
    FTime = Value;
    int h, m, s, ms;
    watch::DecodeTimeOfDay(FTime, h, m, s, ms);
    // The AM/PM half follows the new hour. FInternalSet keeps SetAM from playing its roll, which
    // is meant for a click on the box and would hold up each ordinary time change.
    FInternalSet = true;
    SetAM(h < 12);
    FInternalSet = false;
}

void TAdvWatch::HandleSettingsChange()
{
    FWatchTimer.SetEnabled(FSettings.Auto());
    if (FSettings.Auto()) {
        // FTime takes the plain system time, without the offset. The half set here is provisional:
        // DrawHands works it out again from the displayed time, offset included. When Auto is
        // switched off, FTime simply stays as it is.
        FTime = systemNow();
        int h, m, s, ms;
        watch::DecodeTimeOfDay(FTime, h, m, s, ms);
        FInternalSet = true;
        SetAM(h < 12);
        FInternalSet = false;
        InvalidateFace();
    }
}

// Nothing is stored on a tick; the repaint reads the current time through GetDisplayTime.
void TAdvWatch::HandleWatchTimer() { PaintHands(); }

// ---- Geometry ----

TRect TAdvWatch::GetFaceRect() const
{
    const int w = width(), h = height();
    // A set size is capped by the widget's sides. Without one the face fills the smaller side less
    // a margin of 10 pixels at each end: a widget of 180 by 180 gets a face of 160 that starts at
    // 10, 10.
    int s = FAppearance.Size() > 0 ? std::min({FAppearance.Size(), w, h}) : std::min(w, h) - 20;
    // A widget narrower than the two margins gets an empty face, not a negative one.
    if (s < 0) s = 0;
    const int left = (w - s) / 2, top = (h - s) / 2;
    return Rect(left, top, left + s, top + s);
}

TWatchGeometry TAdvWatch::Geometry() const
{
    TWatchGeometry g;
    g.Face = GetFaceRect();
    const int s = g.Face.Right - g.Face.Left;
    // The halves are whole pixels, so a face side of 161 gives a radius of 80, the same as 160.
    g.CX = g.Face.Left + s / 2;
    g.CY = g.Face.Top + s / 2;
    g.R = s / 2;
    return g;
}

void TAdvWatch::HandAngles(int Hour, int Minute, int Second, double& HourAngle, double& MinuteAngle,
                           double& SecondAngle)
{
    // Angles run clockwise from 12 o'clock. The hour hand moves 30 degrees an hour and half a
    // degree a minute: 15:30 gives 90 + 15 = 105. The minute hand jumps from minute to minute,
    // since seconds are not added to it.
    HourAngle = (Hour % 12) * 30 + Minute / 12.0 * 6;
    MinuteAngle = 6.0 * Minute;
    SecondAngle = 6.0 * Second;
}

// Only the direction from the centre counts, not the distance. The angle to the horizontal is
// folded into one quarter and measured in minutes of 6 degrees (f is 0 to 15), then added to or
// taken from the 15 or 45 minute mark according to the quarter. With the centre at 90, 90, the
// point 130, 67 has dx 40 and dy 23, about 30 degrees, so f is 5 and the result 15 - 5 = 10.
int TAdvWatch::MinuteAtPos(int X, int Y) const
{
    const TWatchGeometry g = Geometry();
    int dy = std::abs(g.CY - Y), dx = std::abs(g.CX - X);
    // Zero distances become 1: dx divides below, and a point straight above the centre still comes
    // out close enough to 90 degrees to round to 15 on a face of normal size.
    if (dy == 0) dy = 1;
    if (dx == 0) dx = 1;
    const int f = rnd(std::atan(double(dy) / dx) * 180.0 / std::numbers::pi / 6);
    int r;
    if (X >= g.CX && Y >= g.CY) r = 15 + f;
    else if (X <= g.CX && Y >= g.CY) r = 45 - f;
    else if (X <= g.CX && Y <= g.CY) r = 45 + f;
    else r = 15 - f;
    // Just left of 12 o'clock the sum reaches 45 + 15 = 60, which is minute 0.
    return r < 0 || r > 59 ? 0 : r;
}

// The nearest hour mark is the minute mark divided by 5, and the half of the day comes from the
// AM/PM state: minute mark 17 gives 3.4, rounded to 3, which means 3 in the morning half and 15 in
// the afternoon half.
int TAdvWatch::HourAtPos(int X, int Y) const
{
    const int c = rnd(MinuteAtPos(X, Y) / 5.0);
    if (c <= 0) return FAM ? 0 : 12;
    const int h = FAM ? c : c + 12;
    return h == 24 ? 0 : h;
}

TRect TAdvWatch::GetAMPMRect() const
{
    // No point can lie in this empty rectangle, so the hit tests for clicks and for the cursor
    // need no check of their own.
    if (!FShowAMPM) return Rect(-1, -1, -1, -1);
    // Only the text's size is needed, so a bitmap of one pixel serves as the canvas; this also
    // works outside a paint event.
    TBitmap measure;
    measure.SetSize(1, 1);
    measure.Canvas().SetFont(FAppearance.AMPMFont());
    const TSize ts = measure.Canvas().TextExtent(QStringLiteral("AM"));
    const TWatchGeometry g = Geometry();
    // The box is as wide as "AM" plus 4 pixels on either side, whichever text it shows, so it does
    // not change size at noon. Its top lies a third of the spare radius below the centre: with R
    // 80 and a text height of 17, that is 21 pixels.
    const int left = g.CX - (ts.cx + 8) / 2;
    const int top = g.CY + rnd((g.R - ts.cy) / 3);
    return Rect(left, top, left + ts.cx + 8, top + ts.cy);
}

// ---- Time changes ----

void TAdvWatch::SetHour(int Value)
{
    if (Value < 0) return;
    int h, m, s, ms;
    watch::DecodeTimeOfDay(GetDisplayTime(), h, m, s, ms);
    if (Value == h) return;
    if (FAnimation && !FInternalCall) {
        // An hour outside the day would animate without end; set at once, it fails in the time encoding.
        if (Value > 23) return;
        // With animation on, the call only sets the target and starts the timer; the time has not
        // changed yet when it returns. The one timer serves both hands, so a minute sweep still
        // running is dropped where it stands.
        FCurrentHourTo = Value;
        FHourAnimating = true;
        FAnimationTimer.SetEnabled(true);
        return;
    }
    // The whole part of FTime keeps the date, while minute, second and millisecond come from the
    // displayed time.
    SetTimeInternal(std::trunc(FTime) + platform::EncodeTime(Value, m, s, ms));
    PaintHands();
    // The steps of a sweep pass through here as well. Comparing with the target keeps them quiet:
    // a sweep from 3 to 6 goes over 4 and 5 and calls OnChange once, at 6.
    if (Value == FCurrentHourTo && OnChange) OnChange(this);
}

void TAdvWatch::SetMinute(int Value)
{
    // An invalid minute raises, unlike a negative hour, which SetHour ignores.
    if (Value >= 60 || Value < 0) throw platform::Exception(QStringLiteral("Invalid time"));
    int h, m, s, ms;
    watch::DecodeTimeOfDay(GetDisplayTime(), h, m, s, ms);
    if (Value == m) return;
    if (FAnimation && !FInternalCall) {
        FCurrentMinuteTo = Value;
        FHourAnimating = false;
        // The minute the sweep starts from is remembered, because by the time the hand reaches 0
        // the current minute no longer tells which way it came.
        FMinuteFrom = m;
        FAnimationTimer.SetEnabled(true);
        return;
    }
    if (!FAnimation) FMinuteFrom = m;
    // Going to 0 from beyond the half hour counts as passing the full hour forwards: 10:45 becomes
    // 11:00, while 10:20 goes back to 10:00. After 23 comes hour 0 of the same date. FMinuteFrom
    // is cleared so that the hour is carried once.
    if (Value == 0 && FMinuteFrom > 30) {
        h = h == 23 ? 0 : h + 1;
        FMinuteFrom = 0;
    }
    SetTimeInternal(std::trunc(FTime) + platform::EncodeTime(h, Value, s, ms));
    PaintHands();
    if (Value == FCurrentMinuteTo && OnChange) OnChange(this);
}

void TAdvWatch::SetHourInternal(int Value)
{
    // The flag makes SetHour store the value even with animation on. Without it a step of
    // AnimationStep would merely set a new target and the hand would never move.
    FInternalCall = true;
    SetHour(Value);
    FInternalCall = false;
}

void TAdvWatch::SetMinuteInternal(int Value)
{
    // The same bypass for the minute. During a sweep FMinuteFrom keeps the starting minute, as
    // SetMinute then writes it only for calls from outside.
    FInternalCall = true;
    SetMinute(Value);
    FInternalCall = false;
}

// Moves one hand a step nearer its target at each tick and stops the timer once the displayed
// value equals the target. FHourAnimating tells which hand is under way.
void TAdvWatch::AnimationStep()
{
    // Animation off pauses the hand; the timer keeps running, so turning it on again goes on to the target.
    if (!FAnimation) return;
    // The factor divides below, so it is kept at 1 or more.
    const int factor = std::max(1, FAnimationFactor);
    int h, m, s, ms;
    watch::DecodeTimeOfDay(GetDisplayTime(), h, m, s, ms);
    if (FHourAnimating) {
        const int target = FCurrentHourTo;
        if (h == target) {
            SetHourInternal(target);
            FAnimationTimer.SetEnabled(false);
            return;
        }
        // A step is the remaining distance divided by the factor, at least 1, so the hand slows
        // down as it arrives: 20 hours to go at factor 10 make a step of 2. The path follows the
        // numbers and does not cross midnight; min and max stop it at the target.
        const int step = std::max(1, rnd(std::abs(target - h) / double(factor)));
        SetHourInternal(h < target ? std::min(target, h + step) : std::max(target, h - step));
        return;
    }
    const int target = FCurrentMinuteTo;
    if (m == target) {
        SetMinuteInternal(target);
        FAnimationTimer.SetEnabled(false);
        return;
    }
    // From beyond the half hour the way to 0 leads forwards over 60, in line with the carry in
    // SetMinute. From 45 at factor 10, 15 minutes remain, 1.5 rounds to 2, and the next minute is
    // 47.
    const bool wrapForward = target == 0 && m > 30;
    int step = wrapForward ? rnd((60 - m) / double(factor)) : rnd(std::abs(target - m) / double(factor));
    step = std::max(1, step);
    int next = (m >= target && !wrapForward) ? m - step : m + step;
    // 60 is the full hour; as minute 0 it also triggers the carry in SetMinute.
    if (next >= 60) next = 0;
    if (next < 0) next = 0;
    SetMinuteInternal(next);
}

// Changes only which half the box shows; moving the hour by 12 is left to the caller. The roll is
// played when animation is on, the box is visible and has a fill colour, and the change did not
// come from the time itself.
void TAdvWatch::SetAM(bool Value)
{
    if (Value == FAM) return;
    FAM = Value;
    if (FAnimation && FShowAMPM && FAppearance.AMPMColor() != clNone && !FInternalSet) {
        // The roll holds the thread: each frame is painted at once and no event runs in between, so no
        // key or click can act on the time before the clock has finished with it.
        const TRect r = GetAMPMRect();
        FRollToAM = Value;
        // One frame per pixel of the box's inner height, 10 ms each: a box 17 high rolls in 15
        // frames, about 150 ms. The box is part of the cached face, so the face must be made stale
        // before each repaint, or the same picture would be shown again.
        for (FRollLeft = std::max(0, r.Height() - 2); FRollLeft > 0; --FRollLeft) {
            InvalidateFace();
            repaint();
            platform::SleepMs(10);
        }
        FRollLeft = 0;
    }
    InvalidateFace();
}

void TAdvWatch::HandleWatchKey(int Key)
{
    if (FSettings.Auto()) return;
    int h, m, s, ms;
    watch::DecodeTimeOfDay(GetDisplayTime(), h, m, s, ms);
    switch (Key) {
    case Qt::Key_A:
        // The hour moves to the same place in the other half, 15 to 3; in the morning half the key
        // does nothing.
        if (h >= 12) SetHour(h - 12);
        break;
    case Qt::Key_P:
        if (h < 12) SetHour(h + 12);
        break;
    case Qt::Key_PageUp:
        // Past the end of the day the hour is set without a sweep, since a sweep from 23 to 0
        // would run back through the whole day. The date stays the same.
        if (h == 23) SetHourInternal(0);
        else SetHour(h + 1);
        break;
    case Qt::Key_PageDown:
        if (h == 0) SetHourInternal(23);
        else SetHour(h - 1);
        break;
    case Qt::Key_Home: SetHourInternal(12); break;
    case Qt::Key_End: SetMinute(0); break;
    case Qt::Key_Left:
        // From 10:00 the step back goes to 9:59. Hour and minute must change together, so the time
        // is set in one go; SetMinute(59) would keep the hour and sweep the hand forwards.
        if (m == 0) SetTime(std::trunc(FTime) + platform::EncodeTime(h == 0 ? 23 : h - 1, 59, s, ms));
        else SetMinute(m - 1);
        break;
    case Qt::Key_Right:
        // 59 lies beyond the half hour, so SetMinute(0) carries the hour: 10:59 becomes 11:00.
        if (m == 59) SetMinute(0);
        else SetMinute(m + 1);
        break;
    default: break;
    }
}

// ---- Input ----

void TAdvWatch::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    if (FSettings.Auto()) return;
    const int X = e->position().toPoint().x(), Y = e->position().toPoint().y();
    platform::Guarded([&] {
        const TWatchGeometry g = Geometry();
        // The click is measured in half widths of the face, from the pixel's middle; a square sum
        // above 1 means outside the circle. On a face of 160 that starts at 10, a click at X 175
        // level with the centre gives 85.5 / 80, about 1.07. Outside sets the minute, inside sets
        // the hour or flips the AM/PM box. The divisor 1 stands in for an empty face.
        const double a = g.Face.Width() / 2.0, b = g.Face.Height() / 2.0;
        const double ex = (X + 0.5 - (g.Face.Left + a)) / (a > 0 ? a : 1);
        const double ey = (Y + 0.5 - (g.Face.Top + b)) / (b > 0 ? b : 1);
        if (ex * ex + ey * ey > 1) {
            SetMinute(MinuteAtPos(X, Y));
            return;
        }
        const TRect box = GetAMPMRect();
        if (X >= box.Left && X < box.Right && Y >= box.Top && Y < box.Bottom) {
            // The box rolls first, while the time is still the old one. The hour change below then
            // finds the half already set, so the box is not touched twice.
            if (FAnimation) SetAM(!FAM);
            int h, m, s, ms;
            watch::DecodeTimeOfDay(FTime, h, m, s, ms);
            h = h < 12 ? h + 12 : h - 12;
            // The target is set along with the hour, because SetHour calls OnChange only when the
            // two agree. The flip itself is done at once, 10 to 22 for example, with no sweep of
            // the hour hand.
            FCurrentHourTo = h;
            SetHourInternal(h);
            return;
        }
        SetHour(HourAtPos(X, Y));
    });
}

void TAdvWatch::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    const TRect box = GetAMPMRect();
    const QPoint p = e->position().toPoint();
    // Mouse tracking is switched on in the constructor, so the hand cursor appears over the box
    // without a button held.
    const bool onBox = p.x() >= box.Left && p.x() < box.Right && p.y() >= box.Top && p.y() < box.Bottom;
    setCursor(onBox ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TAdvWatch::keyPressEvent(QKeyEvent* e)
{
    // A clock by itself has no keys of its own; the time picker hands its keys to HandleWatchKey. As a Tab
    // stop it asks for every key, so none goes on to its window as a dialog key (Tab still moves the focus).
    if (TabStop()) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TAdvWatch::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // The face is drawn over the background the clock shows (its parent's, unless it has its own).
    if (e->type() == QEvent::PaletteChange) InvalidateFace();
}

void TAdvWatch::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    FFaceDirty = true;
}

// ---- Painting ----

void TAdvWatch::DrawBackground(TBitmap& Face)
{
    const TWatchGeometry g = Geometry();
    const TWatchShape shape = FAppearance.Shape();
    // A circle covers the face square; the other shapes cover the whole widget, while marks and
    // hands keep to the face square within it.
    const TRect area = shape == wsCircle ? g.Face : Rect(0, 0, width(), height());
    if (area.IsEmpty()) return;
    const TColor from = FAppearance.BackgroundColor(), to = FAppearance.BackgroundColorTo();
    const bool border = FAppearance.BorderColor() != clNone && FAppearance.BorderWidth() > 0;
    if (from != clNone || border) {
        // Fill and border are drawn on a copy of the face and come back through the shape's clip, so a wide
        // border ends where the shape does.
        TBitmap layer;
        layer.Assign(Face);
        TCanvas& Canvas = layer.Canvas();
        if (from != clNone) {
            TBitmap fill;
            fill.SetSize(area.Width(), area.Height());
            const TRect local = Rect(0, 0, area.Width(), area.Height());
            // Without a second colour the background is one plain colour.
            if (to != clNone) {
                PaintGradientBands(fill.Canvas(), from, to, 80, local, FAppearance.BackgroundGradient() == wgRadial);
            } else {
                fill.Canvas().Brush().SetColor(from);
                fill.Canvas().FillRect(local);
            }
            Canvas.Draw(area.Left, area.Top, fill);
        }
        if (border) {
            Canvas.Pen().SetColor(FAppearance.BorderColor());
            Canvas.Pen().SetWidth(FAppearance.BorderWidth());
            Canvas.Brush().SetStyle(bsClear);
            if (shape == wsCircle) Canvas.Ellipse(g.Face);
            else if (shape == wsRect) Canvas.Rectangle(0, 0, width(), height());
            else Canvas.RoundRect(0, 0, width(), height(), 20, 20);
        }
        Face.Canvas().PaintWithQt([&](QPainter& p) {
            QPainterPath clip;
            // The clip reaches a pixel beyond the area, so that the outermost pixels of the
            // shape's edge are not cut away. Outside it the face keeps the background it had.
            const QRectF r(area.Left - 1, area.Top - 1, area.Width() + 3, area.Height() + 3);
            if (shape == wsCircle) clip.addEllipse(r);
            else if (shape == wsRoundRect) clip.addRoundedRect(r, 10, 10);
            else clip.addRect(r);
            p.setClipPath(clip, Qt::IntersectClip);
            p.drawImage(0, 0, layer.Image());
        });
    }
    TCanvas& Canvas = Face.Canvas();
    // The picture comes last and is stretched over the whole widget, above fill and border,
    // whatever the shape is.
    if (!FAppearance.Picture().Empty()) {
        TBitmap pic;
        pic.Assign(FAppearance.Picture());
        pic.SetTransparent(true);
        pic.SetTransparentMode(tmAuto);
        Canvas.StretchDraw(Rect(0, 0, width(), height()), pic);
    }
}

void TAdvWatch::DrawTickMarks(TCanvas& Canvas)
{
    const TTickMarks marks = FAppearance.TickMarks();
    if (marks == tmNone) return;
    const TWatchGeometry g = Geometry();
    // The border's pen straddles the circle, so half its width lies inside, and the marks start
    // there. Without a set length an hour mark takes a tenth of this radius: R 80 and border width
    // 4 give Ro 78 and Ri 70.2.
    const int Ro = int(g.R) - FAppearance.BorderWidth() / 2;
    const double Ri = FAppearance.HourMarkLength() > 0 ? Ro - FAppearance.HourMarkLength() : 0.9 * Ro;
    auto line = [&](double deg, double r1, double r2, int dx, int dy) {
        // Unlike the hands' angles, these start at 3 o'clock: cosine gives X and sine gives Y. As
        // Y grows downwards they still run clockwise, so 90 degrees is 6 o'clock.
        const double c = std::cos(rad(deg)), s = std::sin(rad(deg));
        Canvas.MoveTo(g.CX + rnd(r1 * c) + dx, g.CY + rnd(r1 * s) + dy);
        Canvas.LineTo(g.CX + rnd(r2 * c) + dx, g.CY + rnd(r2 * s) + dy);
    };
    Canvas.Pen().SetColor(FAppearance.HourColor());
    Canvas.Pen().SetWidth(FAppearance.HourMarkWidth());
    // The four quarter marks belong to every setting except tmNone. A double line is two strokes
    // shifted 2 pixels to either side, across the mark's own direction.
    for (int q = 0; q < 4; ++q) {
        const double deg = q * 90.0;
        if (FAppearance.HourMarkStyle() == hmsQuartDblLine) {
            const bool horizontal = q % 2 == 0;  // the 3 and 9 o'clock marks
            line(deg, Ri, Ro, horizontal ? 0 : -2, horizontal ? -2 : 0);
            line(deg, Ri, Ro, horizontal ? 0 : 2, horizontal ? 2 : 0);
        } else {
            line(deg, Ri, Ro, 0, 0);
        }
    }
    // The quarter marks are skipped because they are drawn already; a third stroke would run down
    // the middle of a double line.
    if (marks == tmAll || marks == tmHours)
        for (int hmark = 0; hmark < 12; ++hmark)
            if (hmark % 3 != 0) line(hmark * 30.0, Ri, Ro, 0, 0);
    if (marks == tmAll) {
        Canvas.Pen().SetColor(FAppearance.MinuteColor());
        Canvas.Pen().SetWidth(FAppearance.MinuteMarkWidth());
        // Minute marks are by default half as long as hour marks, a twentieth of the radius, and
        // leave out each fifth place, where the hour marks belong.
        const double Rm = FAppearance.MinuteMarkLength() > 0 ? Ro - FAppearance.MinuteMarkLength() : 0.95 * Ro;
        for (int mm = 0; mm < 60; ++mm)
            if (mm % 5 != 0) line(mm * 6.0, Rm, Ro, 0, 0);
    }
    Canvas.Pen().SetWidth(1);
}

void TAdvWatch::DrawNumbers(TCanvas& Canvas)
{
    const TTickMarks marks = FAppearance.TickMarks();
    // These two mark settings win over FShowNumbers: with them no numbers are drawn.
    if (!FShowNumbers || marks == tmNone || marks == tmHours) return;
    const TWatchGeometry g = Geometry();
    const int Ro = int(g.R) - FAppearance.BorderWidth() / 2;
    // The numbers stand inside the hour marks, so their circle depends on the mark length b. With
    // Ro 78 and no set length, b is 8 + 2 = 10, q is 78 - 12 - 10 = 56, and adding half of b puts
    // the numbers on a radius of 61.
    const int b = FAppearance.HourMarkLength() > 0 ? FAppearance.HourMarkLength() : rnd(Ro - 0.9 * Ro) + 2;
    const int q = Ro - (b + 2) - b;
    Canvas.SetFont(FAppearance.HourFont());
    Canvas.Brush().SetStyle(bsClear);
    for (int n = 1; n <= 12; ++n) {
        if (marks == tmQuartHours && n % 3 != 0) continue;
        const QString t = QString::number(n);
        const TSize ts = Canvas.TextExtent(t);
        // 10 and 11 are drawn nearer to the centre, by a fifth and by 15 percent of the text
        // height.
        const int d = n == 10 ? rnd(0.2 * ts.cy) : n == 11 ? rnd(0.15 * ts.cy) : 0;
        const int f = b / 2;
        const int px = rnd(std::sin(rad(30.0 * n)) * (q - d + f)) + g.CX + 1;
        const int py = g.CY - rnd(std::cos(rad(30.0 * n)) * (q - d + f)) + 1;
        // Text is placed by its top left corner, so half its size is taken off to centre it on the
        // point.
        Canvas.TextOut(px - ts.cx / 2 - 1, py - ts.cy / 2 - 1, t);
    }
    Canvas.Brush().SetStyle(bsSolid);
}

void TAdvWatch::DrawAMPM(TCanvas& Canvas, int RollOffset)
{
    if (!FShowAMPM) return;
    const TRect box = GetAMPMRect();
    const TColor fill = FAppearance.AMPMColor(), border = FAppearance.AMPMBorderColor();
    // With neither colour set, only the text is drawn, with no box around it.
    if (fill != clNone || border != clNone) {
        if (fill != clNone) Canvas.Brush().SetColor(fill);
        else Canvas.Brush().SetStyle(bsClear);
        Canvas.Pen().SetColor(border);
        Canvas.Pen().SetStyle(border == clNone ? psClear : psSolid);
        if (FAppearance.AMPMFrame() == apRect) Canvas.Rectangle(box);
        else Canvas.RoundRect(box.Left, box.Top, box.Right, box.Bottom, 5, 5);
        Canvas.Pen().SetStyle(psSolid);
    }
    Canvas.SetFont(FAppearance.AMPMFont());
    Canvas.Brush().SetStyle(bsClear);
    // An offset of 0 is the resting state; SetAM leaves it at 0 when a roll has ended.
    if (RollOffset == 0) {
        TRect r = box;
        Canvas.DrawText(FAM ? QStringLiteral("AM") : QStringLiteral("PM"), r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    } else {
        // The strip holds AM above PM; a window of the box's inner height slides over it.
        const TRect inner = Rect(box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1);
        const int h = inner.Height();
        // 0 shows AM, h shows PM; the window starts on the old state and moves one pixel a step to the new.
        const int shift = FRollToAM ? RollOffset : h - RollOffset;
        Canvas.IntersectClipRect(inner);
        // Both texts are drawn one box height apart and the clip decides what shows. With h 15 and
        // a roll to PM, the offset counts from 15 down to 1 while the shift grows from 0 to 14, so
        // AM slides up and PM follows it.
        TRect am = Rect(box.Left, box.Top - shift, box.Right, box.Bottom - shift);
        TRect pm = Rect(box.Left, box.Top - shift + h, box.Right, box.Bottom - shift + h);
        Canvas.DrawText(QStringLiteral("AM"), am, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        Canvas.DrawText(QStringLiteral("PM"), pm, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        Canvas.ResetClip();
    }
    Canvas.Brush().SetStyle(bsSolid);
}

void TAdvWatch::DrawHands(TCanvas& Canvas)
{
    const TWatchGeometry g = Geometry();
    int h, m, s, ms;
    watch::DecodeTimeOfDay(GetDisplayTime(), h, m, s, ms);
    // Following the system clock, the AM/PM box passes noon and midnight with the hands.
    if (FSettings.Auto()) {
        // This runs inside a paint, where the roll of SetAM with its own repaint calls must not
        // start; the flag prevents that.
        FInternalSet = true;
        SetAM(h < 12);
        FInternalSet = false;
    }
    double th, ph, sa;
    HandAngles(h, m, s, th, ph, sa);
    const TWatchAppearance& A = FAppearance;
    // A line hand runs from k1 to k2 in shares of the radius; the negative k1 gives it a short
    // tail behind the centre.
    auto lineHand = [&](TColor c, int width, double a, double k1, double k2, int dx, int dy) {
        Canvas.Pen().SetColor(c);
        Canvas.Pen().SetWidth(width);
        const TPoint p1 = g.At(a, k1), p2 = g.At(a, k2);
        Canvas.MoveTo(p1.X + dx, p1.Y + dy);
        Canvas.LineTo(p2.X + dx, p2.Y + dy);
    };
    auto pointerHand = [&](TColor c, double a, double tip, int dx, int dy) {
        Canvas.Pen().SetColor(c);
        Canvas.Pen().SetWidth(1);
        Canvas.Brush().SetColor(c);
        // The four corners are tail, side, tip and side: with R 80 and tip 0.5 the hand reaches 40
        // pixels forwards and 8 back, and is 4 wide to either side.
        std::vector<TPoint> pts = {g.At(a, -0.1), g.At(a + 90, -0.05), g.At(a, tip), g.At(a - 90, -0.05)};
        for (TPoint& p : pts) p = Point(p.X + dx, p.Y + dy);
        Canvas.Polygon(pts);
    };
    if (A.PointerStyle() == psLine) {
        // Both shadows come before both hands, so no shadow covers a hand. They are shifted 3
        // pixels down and are a little shorter than the hands.
        if (A.HourPointerShadow() != clNone) lineHand(A.HourPointerShadow(), A.HourPointerSize(), th, -0.1, 0.46, -1, 3);
        if (A.MinutePointerShadow() != clNone) lineHand(A.MinutePointerShadow(), A.MinutePointerSize(), ph, -0.1, 0.65, 0, 3);
        lineHand(A.HourPointer(), A.HourPointerSize(), th, -0.1, 0.5, 0, 0);
        lineHand(A.MinutePointer(), A.MinutePointerSize(), ph, -0.1, 0.7, 0, 0);
    } else if (A.PointerStyle() == psPointer) {
        // Here the hour hand is finished before the minute hand begins, so the minute hand's
        // shadow falls across the hour hand.
        if (A.HourPointerShadow() != clNone) pointerHand(A.HourPointerShadow(), th, 0.5, 1, 3);
        pointerHand(A.HourPointer(), th, 0.5, 0, 0);
        if (A.MinutePointerShadow() != clNone) pointerHand(A.MinutePointerShadow(), ph, 0.7, 1, 3);
        pointerHand(A.MinutePointer(), ph, 0.7, 0, 0);
    }
    // A second hand makes sense only on a running clock, so it needs Auto mode as well as its own
    // setting.
    if ((A.PointerStyle() == psLine || A.PointerStyle() == psPointer) && FSettings.Auto() && FSettings.Second())
        lineHand(A.SecondPointer(), A.SecondPointerSize(), sa, -0.2, 0.9, 0, 0);
    Canvas.Pen().SetWidth(1);
    const int p = A.CenterPointSize();
    if (p > 0) {
        const int x = rnd(g.CX - p / 2.0), y = rnd(g.CY - p / 2.0);
        int v = 0;
        if (A.CenterPointColor() != clNone) {
            Canvas.Brush().SetColor(A.CenterPointColor());
            Canvas.Pen().SetColor(A.CenterPointColor());
            Canvas.Ellipse(x, y, x + p, y + p);
        }
        if (A.CenterPointOuterBorderColor() != clNone) {
            // The outer ring takes a fifth of the point's size and the inner ring shrinks by as
            // much: a size of 20 gives an outer pen of 4 and an inner circle of 16 with a pen of
            // 2. Without an outer ring the inner one has the full size.
            v = rnd(0.2 * p);
            Canvas.Brush().SetStyle(bsClear);
            Canvas.Pen().SetColor(A.CenterPointOuterBorderColor());
            Canvas.Pen().SetWidth(std::max(1, v));
            Canvas.Ellipse(x, y, x + p, y + p);
        }
        if (A.CenterPointBorderColor() != clNone) {
            const int q = p - v;
            const int x2 = rnd(g.CX - q / 2.0), y2 = rnd(g.CY - q / 2.0);
            Canvas.Brush().SetStyle(bsClear);
            Canvas.Pen().SetColor(A.CenterPointBorderColor());
            Canvas.Pen().SetWidth(std::max(1, rnd(0.1 * p)));
            Canvas.Ellipse(x2, y2, x2 + q, y2 + q);
        }
        Canvas.Brush().SetStyle(bsSolid);
        Canvas.Pen().SetWidth(1);
    }
}

void TAdvWatch::PaintTo(TCanvas& Canvas)
{
    if (FFaceDirty || FBKGCache.Width() != width() || FBKGCache.Height() != height()) {
        FBKGCache.SetSize(width(), height());
        TCanvas& c = FBKGCache.Canvas();
        const QColor bg = palette().color(backgroundRole());
        // TColor keeps red in the lowest byte and blue in the third, so the Qt colour is put
        // together in that order.
        c.Brush().SetColor(TColor(bg.red() | (bg.green() << 8) | (bg.blue() << 16)));
        // The ground is filled first, because DrawBackground may draw nothing or only a circle,
        // and old pixels would show through beside it.
        c.FillRect(Rect(0, 0, width(), height()));
        DrawBackground(FBKGCache);
        DrawTickMarks(c);
        DrawNumbers(c);
        DrawAMPM(c, FRollLeft);
        // Cleared before the hands are drawn, since DrawHands can invalidate the face again
        // through SetAM.
        FFaceDirty = false;
    }
    Canvas.Draw(0, 0, FBKGCache);
    // The hands go onto the caller's canvas and never into the cache, where each earlier position
    // would remain visible.
    DrawHands(Canvas);
}

void TAdvWatch::PaintFace()
{
    // The hands go onto a copy of the cached face, which reaches the screen in one piece.
    TBitmap work;
    work.SetSize(width(), height());
    PaintTo(work.Canvas());
    TCanvas canvas(this);
    canvas.Draw(0, 0, work);
}

void TAdvWatch::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [this] { PaintFace(); });
}

// ---- Style presets ----

void TAdvWatch::SetStyle(TWatchStyle Value)
{
    // Choosing the current style again does nothing, so changes made to the appearance since then
    // survive.
    if (Value == FStyle) return;
    FStyle = Value;
    TWatchAppearance& A = FAppearance;
    // Each preset starts from the defaults and lists only what differs from them. ShowAMPM,
    // ShowNumbers and the animation are the clock's own and are not reset: a preset that does not
    // mention them leaves them as they were.
    A.SetDefaults();
    // A null name, size 0 and clNone keep what the base font has; the style is always replaced, so
    // anything but bold is lost.
    auto font = [](const TFont& base, const char* name, int size, bool bold, TColor color = clNone) {
        TFont f = base;
        if (name) f.SetName(QString::fromLatin1(name));
        if (size > 0) f.SetSize(size);
        f.SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
        if (color != clNone) f.SetColor(color);
        return f;
    };
    // Two presets size their parts by the widget as it is now; a later resize does not scale them.
    const int small = std::min(width(), height());
    switch (Value) {
    case wsClassic:
        A.SetAMPMFont(font(A.AMPMFont(), "MS Sans Serif", 0, false));
        A.SetHourFont(font(A.HourFont(), "Comic Sans MS", 10, true));
        A.SetHourMarkLength(8);
        A.SetHourPointer(0);
        A.SetHourPointerShadow(clBtnShadow);
        A.SetHourPointerSize(5);
        A.SetMinutePointerShadow(clBtnShadow);
        A.SetMinuteMarkLength(4);
        // This is the only preset that touches the animation.
        FAnimation = true;
        SetAnimationFactor(10);
        SetShowAMPM(true);
        SetShowNumbers(true);
        break;
    case wsTower:
        A.SetAMPMFont(font(A.AMPMFont(), "MS Sans Serif", 0, false));
        A.SetAMPMFrame(apRect);
        A.SetBorderWidth(1);
        A.SetBackgroundColor(0xB1F0FE);
        A.SetBackgroundGradient(wgDiagonalForward);
        // Colours are written blue, green, red: 0x2BD5 has red 0xD5, green 0x2B and no blue.
        A.SetCenterPointColor(0x2BD5);
        A.SetCenterPointSize(6);
        A.SetHourFont(font(A.HourFont(), "Century", 0, true, clWindowText));
        A.SetHourPointer(0);
        A.SetHourPointerShadow(clBtnShadow);
        A.SetHourPointerSize(5);
        A.SetMinutePointerShadow(clBtnShadow);
        A.SetSecondPointer(0x2BD5);
        A.SetShape(wsRect);
        A.SetPointerStyle(psPointer);
        A.SetBackgroundColorTo(0x5BCCE8);
        // Reads the background colour back, so it must come after the line that sets it.
        A.SetAMPMColor(A.BackgroundColor());
        SetShowNumbers(false);
        A.SetTickMarks(tmHours);
        break;
    case wsFluorescent:
        A.SetAMPMFont(font(A.AMPMFont(), "MS Sans Serif", 10, false, clWindowText));
        A.SetAMPMFrame(apRoundRect);
        A.SetBorderColor(0xFF3E3E);
        A.SetBackgroundColor(0);
        A.SetBackgroundColorTo(0);
        A.SetCenterPointColor(0xFF3E3E);
        A.SetCenterPointBorderColor(0);
        A.SetCenterPointOuterBorderColor(0);
        A.SetCenterPointSize(20);
        A.SetHourFont(font(A.HourFont(), "MS Sans Serif", 8, false, clWindowText));
        A.SetHourColor(0xFF3E3E);
        A.SetHourMarkLength(10);
        A.SetHourPointer(0xFF3E3E);
        A.SetHourPointerShadow(clBtnShadow);
        A.SetHourPointerSize(2);
        A.SetMinuteColor(0xFF3E3E);
        A.SetMinutePointer(0xFF3E3E);
        A.SetMinutePointerShadow(clBtnShadow);
        A.SetMinutePointerSize(2);
        A.SetShape(wsRoundRect);
        A.SetHourMarkWidth(2);
        A.SetHourMarkStyle(hmsQuartDblLine);
        A.SetTickMarks(tmHours);
        SetShowAMPM(false);
        SetShowNumbers(false);
        break;
    case wsEmerald:
        A.SetAMPMFont(font(A.AMPMFont(), "MS Sans Serif", 0, false, 0xA00000));
        A.SetAMPMFrame(apRoundRect);
        A.SetBorderColor(0x3AE800);
        A.SetBackgroundColor(0x3AE800);
        A.SetBackgroundColorTo(0);
        A.SetBackgroundGradient(wgDiagonalForward);
        A.SetCenterPointBorderColor(0x40FF00);
        A.SetCenterPointColor(0x38E100);
        A.SetCenterPointSize(16);
        A.SetHourFont(font(A.HourFont(), "MS Sans Serif", 0, false, A.BackgroundColor()));
        A.SetHourPointer(0x40FF00);
        A.SetHourPointerShadow(clBtnShadow);
        A.SetHourPointerSize(5);
        A.SetMinutePointer(0x40FF00);
        A.SetMinutePointerShadow(clBtnShadow);
        A.SetShape(wsRect);
        A.SetPointerStyle(psPointer);
        A.SetAMPMColor(clNone);
        A.SetCenterPointOuterBorderColor(0);
        A.SetHourMarkStyle(hmsQuartDblLine);
        // Marks, like the numbers' font above, take the background colour set earlier in this
        // preset; moving that line below them would give them the default colour.
        A.SetHourColor(A.BackgroundColor());
        A.SetSecondPointer(0xFFFF);
        A.SetTickMarks(tmHours);
        SetShowNumbers(false);
        SetShowAMPM(false);
        break;
    case wsBlueStar:
        A.SetAMPMFont(font(A.AMPMFont(), "MS Sans Serif", 10, false, 0xA00000));
        A.SetAMPMBorderColor(clNone);
        A.SetAMPMFrame(apRoundRect);
        A.SetBorderColor(0xFFD5D5);
        A.SetBackgroundColor(0xFFD5D5);
        A.SetBackgroundColorTo(0xA00000);
        A.SetBackgroundGradient(wgRadial);
        A.SetHourFont(font(A.HourFont(), "MS Sans Serif", 8, false, A.BackgroundColor()));
        A.SetHourPointer(0xA00000);
        A.SetHourPointerShadow(clBtnShadow);
        A.SetHourPointerSize(5);
        A.SetMinutePointer(0xA00000);
        A.SetMinutePointerShadow(clBtnShadow);
        A.SetShape(wsRoundRect);
        A.SetPointerStyle(psPointer);
        // With no border colour either, the box shrinks to its bare text, and SetAM changes it
        // without a roll because there is no fill.
        A.SetAMPMColor(clNone);
        SetShowAMPM(true);
        SetShowNumbers(true);
        break;
    case wsFuchsia:
        A.SetAMPMFont(font(A.AMPMFont(), "MS Sans Serif", 10, false, clWindowText));
        A.SetAMPMFrame(apRoundRect);
        A.SetBorderColor(0xFFD0FF);
        A.SetBackgroundColor(0);
        A.SetBackgroundColorTo(0);
        A.SetCenterPointBorderColor(0xDD68DD);
        A.SetCenterPointSize(20);
        A.SetHourFont(font(A.HourFont(), "MS Sans Serif", 8, false, clWindowText));
        A.SetHourColor(0xFFD0FF);
        A.SetHourMarkLength(10);
        A.SetHourPointer(0xFFD0FF);
        A.SetHourPointerShadow(clBtnShadow);
        A.SetHourPointerSize(2);
        A.SetMinuteColor(0xFFD0FF);
        A.SetMinutePointer(0xFFD0FF);
        A.SetMinutePointerShadow(clBtnShadow);
        A.SetMinutePointerSize(2);
        A.SetShape(wsRect);
        A.SetCenterPointOuterBorderColor(0);
        A.SetHourMarkWidth(2);
        A.SetHourMarkStyle(hmsQuartDblLine);
        A.SetSecondPointer(0xDD68DD);
        // Quarter marks alone remain. In presets that also show numbers, this setting limits them
        // to 3, 6, 9 and 12.
        A.SetTickMarks(tmQuartHours);
        SetShowAMPM(false);
        SetShowNumbers(false);
        break;
    case wsBlack:
        A.SetAMPMFont(font(A.AMPMFont(), "MS Sans Serif", 0, false));
        A.SetBackgroundColor(0x202020);
        A.SetBackgroundColorTo(clNone);
        A.SetBorderColor(0);
        A.SetCenterPointBorderColor(0xFFFFFF);
        A.SetCenterPointOuterBorderColor(0xFFFFFF);
        A.SetCenterPointColor(0xFFFFFF);
        A.SetHourColor(0x585858);
        A.SetHourFont(font(A.HourFont(), "Century Gothic", 11, false, 0xFFFFFF));
        A.SetHourPointer(0xFFFFFF);
        A.SetHourPointerShadow(clBtnShadow);
        A.SetHourPointerSize(5);
        A.SetMinuteColor(0x585858);
        A.SetMinutePointer(0xFFFFFF);
        A.SetMinutePointerShadow(clBtnShadow);
        A.SetMinuteMarkLength(4);
        SetShowAMPM(false);
        SetShowNumbers(true);
        break;
    case wsBlackWhite:
        A.SetBackgroundColor(0xFFFFFF);
        A.SetBackgroundColorTo(clNone);
        A.SetBorderColor(0);
        A.SetBorderWidth(8);
        A.SetCenterPointBorderColor(0);
        A.SetCenterPointOuterBorderColor(0);
        A.SetCenterPointColor(0);
        A.SetCenterPointSize(8);
        A.SetHourColor(0x585858);
        A.SetHourFont(font(A.HourFont(), "Century Gothic", 14, true, 0));
        A.SetHourPointer(0);
        A.SetHourPointerShadow(clBtnShadow);
        A.SetHourPointerSize(5);
        A.SetMinutePointer(0);
        A.SetMinutePointerShadow(clBtnShadow);
        A.SetMinuteMarkLength(4);
        A.SetSecondPointer(0x80);
        A.SetPointerStyle(psPointer);
        A.SetTickMarks(tmQuartHours);
        SetShowAMPM(false);
        SetShowNumbers(true);
        break;
    case wsGray: {
        // The font is changed in place here to keep its default style and colour, where the helper
        // would have reset the style.
        TFont ampm = A.AMPMFont();
        ampm.SetName(QStringLiteral("MS Sans Serif"));
        ampm.SetSize(10);
        A.SetAMPMFont(ampm);
        A.SetBackgroundColor(0xD1D1D1);
        A.SetBackgroundColorTo(0x6C6C6C);
        A.SetBackgroundGradient(wgRadial);
        A.SetBorderColor(0x454545);
        A.SetCenterPointBorderColor(0x454545);
        A.SetCenterPointColor(0);
        A.SetCenterPointOuterBorderColor(clNone);
        A.SetHourColor(0);
        A.SetHourFont(font(A.HourFont(), "Comic Sans MS", 8, false));
        A.SetHourPointer(0x4E4E4E);
        A.SetHourPointerShadow(clNone);
        A.SetHourPointerSize(1);
        A.SetMinuteColor(0x808080);
        A.SetMinutePointer(0x4E4E4E);
        A.SetMinutePointerShadow(clNone);
        A.SetMinutePointerSize(1);
        A.SetSecondPointer(0xFF);
        SetShowAMPM(true);
        SetShowNumbers(true);
        break;
    }
    case wsSuperNova:
        A.SetBackgroundColorTo(0xD1D3D3);
        A.SetBorderColor(clNone);
        A.SetCenterPointOuterBorderColor(0);
        A.SetCenterPointSize(10);
        // Mark lengths are bytes: larger results keep their low 8 bits.
        A.SetHourMarkLength(std::uint8_t(rnd(small / 4.5)));
        A.SetHourPointer(0);
        A.SetHourPointerShadow(clBtnShadow);
        A.SetMinuteColor(0x808080);
        // On a clock of 180 pixels the hour marks are 40 long and the minute marks 60, so the
        // minute marks reach further inwards.
        A.SetMinuteMarkLength(std::uint8_t(small / 3));
        A.SetMinutePointer(0);
        SetShowAMPM(false);
        SetShowNumbers(false);
        break;
    case wsSports:
        A.SetBackgroundColor(0);
        A.SetBackgroundColorTo(clNone);
        A.SetBorderColor(0);
        A.SetBorderWidth(1);
        A.SetCenterPointBorderColor(0xFF0000);
        A.SetCenterPointOuterBorderColor(0);
        A.SetCenterPointColor(0x191919);
        // For 180 pixels the centre point is 50 across, and it too keeps only the low 8 bits of a
        // larger result.
        A.SetCenterPointSize(std::uint8_t(rnd(small / 3.6)));
        A.SetHourColor(0xABB0B1);
        A.SetHourFont(font(A.HourFont(), "Times New Roman", 9, false, 0x797979));
        A.SetHourPointer(0xFF);
        A.SetHourPointerShadow(clNone);
        A.SetHourPointerSize(2);
        A.SetMinuteColor(0x808080);
        A.SetMinutePointer(0xFFFF);
        A.SetMinutePointerSize(2);
        A.SetMinutePointerShadow(clNone);
        A.SetMinuteMarkLength(1);
        A.SetSecondPointer(0x188BFE);
        A.SetTickMarks(tmQuartHours);
        SetShowAMPM(false);
        SetShowNumbers(true);
        break;
    case wsSmooth:
        A.SetBackgroundColor(0xFFFFFF);
        A.SetBackgroundColorTo(0xABB0B1);
        A.SetBorderColor(0x585858);
        A.SetBorderWidth(1);
        A.SetCenterPointBorderColor(0);
        A.SetCenterPointOuterBorderColor(0x4A4A4A);
        A.SetCenterPointColor(0xFFFFFF);
        A.SetCenterPointSize(6);
        A.SetHourColor(0xABB0B1);
        A.SetHourFont(font(A.HourFont(), "Times New Roman", 9, false, 0x797979));
        A.SetHourPointer(0x4A4A4A);
        A.SetHourPointerShadow(0xB2B2B2);
        A.SetHourPointerSize(2);
        A.SetMinuteColor(0x808080);
        A.SetMinutePointer(0x4A4A4A);
        A.SetMinutePointerSize(2);
        A.SetMinutePointerShadow(0xB2B2B2);
        A.SetMinuteMarkLength(1);
        A.SetSecondPointer(0x4A4A4A);
        A.SetTickMarks(tmQuartHours);
        SetShowAMPM(false);
        SetShowNumbers(true);
        break;
    }
    // SetDefaults announces nothing, so the redraw is asked for here once the whole preset is in
    // place.
    InvalidateFace();
}

// Recolours an appearance to match a component style. Shape, sizes, mark settings and font names
// stay as they are. The black ring and black fonts set first apply to tsCustom too, which then
// keeps its other colours.
void ApplyWatchComponentStyle(TWatchAppearance& A, TQeltStyle AStyle)
{
    A.SetCenterPointOuterBorderColor(0);
    TFont hf = A.HourFont();
    hf.SetColor(0);
    A.SetHourFont(hf);
    TFont af = A.AMPMFont();
    af.SetColor(0);
    A.SetAMPMFont(af);
    struct Row {
        TColor ampmBorder, ampmFill, bg, bgTo, border, centreBorder, centre, marks, shadows, second;
    };
    // The style's number is the row index, so the rows must keep the order of the enumeration, and
    // a new style needs its row in the same place. The empty row holds the place of tsCustom and
    // is never applied.
    static const Row rows[QeltStyleCount] = {
        {0x962D00, 0xD68759, 0xFFD2AF, 0xFFD2AF, 0xD68759, 0xD68759, 0xD68759, 0xD68759, 0xFFFFFF, 0xFFFFFF},
        {0x962D00, 0xBDA4A5, 0xE6D8D8, 0xE6D8D8, 0xBDA4A5, 0xBDA4A5, 0xBDA4A5, 0xBDA4A5, 0xFFFFFF, 0xFFFFFF},
        {0x962D00, 0x82C0AF, 0xB9EAE1, 0xB9EAE1, 0x82C0AF, 0x82C0AF, 0x82C0AF, 0x82C0AF, 0xFFFFFF, 0xFFFFFF},
        {0x962D00, 0x808080, 0xF2F2F2, 0xF2F2F2, 0x808080, 0x808080, 0x808080, 0x808080, 0xFFFFFF, 0x808080},
        {0xF0DED0, 0xF0DED0, 0xFFEFE3, 0xFFEFE3, 0xF0DED0, 0xFFEFE3, 0xFFEFE3, 0x723708, 0xFFFFFF, 0x723708},
        {0xF2F1F0, 0x5C534C, 0x5C534C, 0x5C534C, 0xF2F1F0, 0xFFEFE3, 0xFFEFE3, 0xF2F1F0, 0xFFFFFF, 0xF2F1F0},
        {0, clBtnFace, clBtnFace, clBtnFace, 0, 0, 0, 0, 0xFFFFFF, 0},
        {0x7E9898, 0xF5F9FA, 0xF5F9FA, 0xF5F9FA, 0x7E9898, 0x7E9898, 0x7E9898, 0x7E9898, 0xFFFFFF, 0x7E9898},
        {},  // tsCustom
        {0xE8E0DB, 0xF8F4F1, 0xF8F4F1, 0xF8F4F1, 0xE8E0DB, 0xE8E0DB, 0x74706F, 0x74706F, 0xFFFFFF, 0x74706F},
        {0xFEDF9A, 0xFFFDF9, 0xFFFDF9, 0xFFFAF0, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, 0xFFFFFF, 0xFEDF9A},
        {0xFBD6B8, 0xFDFBFA, 0xFDFBFA, 0xFDF3EB, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFFFFFF, 0xFBD6B8},
        {0x808080, clBtnFace, clBtnFace, clBtnFace, 0x808080, 0x808080, 0x808080, 0x808080, 0xFFFFFF, 0x808080},
        {0xC7B29F, 0xF0DAC7, 0xFDF6EF, 0xFDF6EF, 0xC7B29F, 0xC7B29F, 0xC7B29F, 0xC7B29F, 0xFFFFFF, 0xC7B29F},
        {0xD2CDC8, 0xEDE5E0, 0xFFFFFF, 0xFFFFFF, 0xD2CDC8, 0xD2CDC8, 0xD2CDC8, 0xD2CDC8, 0xC0C0C0, 0xD2CDC8},
        {0x6D6D6D, 0x919191, 0xBFBFBF, 0xBFBFBF, 0x6D6D6D, 0x6D6D6D, 0x6D6D6D, 0x6D6D6D, 0xFFFFFF, 0x6D6D6D},
    };
    // Must come before the lookup, as a number past the table would read beyond its end.
    if (AStyle == tsCustom || int(AStyle) >= QeltStyleCount) return;
    const Row& r = rows[AStyle];
    A.SetAMPMBorderColor(r.ampmBorder);
    A.SetAMPMColor(r.ampmFill);
    A.SetBackgroundColor(r.bg);
    A.SetBackgroundColorTo(r.bgTo);
    A.SetBorderColor(r.border);
    A.SetCenterPointBorderColor(r.centreBorder);
    A.SetCenterPointColor(r.centre);
    // Marks and hands share one colour in each row, and both hands share one shadow colour.
    A.SetHourColor(r.marks);
    A.SetMinuteColor(r.marks);
    A.SetHourPointer(r.marks);
    A.SetMinutePointer(r.marks);
    A.SetHourPointerShadow(r.shadows);
    A.SetMinutePointerShadow(r.shadows);
    A.SetSecondPointer(r.second);
    // This style replaces the black font colour set at the start with a light one; hf and af still
    // hold the rest of each font.
    if (AStyle == tsOffice2007Obsidian) {
        hf.SetColor(0xF2F1F0);
        A.SetHourFont(hf);
        af.SetColor(0xF2F1F0);
        A.SetAMPMFont(af);
    }
}

void TAdvWatch::SetComponentStyle(TQeltStyle AStyle)
{
    ApplyWatchComponentStyle(FAppearance, AStyle);
    InvalidateFace();
}
