/*
 * Turns the change signals of Qt's slider, plain-text edit and time edit into OnChange. Each
 * constructor connects its signal to a lambda that runs the handler under platform::Guarded, so an
 * exception ends in an error box. Values set from code take the same path as user input.
 */
#include "platform/EditCtrlsExtra.h"

#include "platform/EventGuard.h"

#include <QScrollBar>

#include <cmath>

TTrackBar::TTrackBar(QWidget* parent) : TControlT<QSlider>(Qt::Horizontal, parent)
{
    setRange(0, 10);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setPageStep(2);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (OnChange) platform::Guarded([this] { OnChange(this); });
    });
}

void TTrackBar::SetMin(int Value)
{
    // Qt would raise the maximum to fit a larger minimum, so such a call is ignored. Moving 0..10
    // to 20..30 needs SetMax first, as SetMin(20) is refused while the maximum is 10.
    if (Value <= maximum()) setMinimum(Value);
}

void TTrackBar::SetMax(int Value)
{
    if (Value >= minimum()) setMaximum(Value);
}

TMemo::TMemo(QWidget* parent) : TControlT<QPlainTextEdit>(parent)
{
    SetScrollBars(ssNone);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // The setPlainText below emits textChanged again; the flag keeps OnChange to one call,
        // after the cut.
        if (FCutting) return;
        if (FMaxLength > 0 && toPlainText().length() > FMaxLength) {
            // Text typed or pasted past the limit is cut off again.
            FCutting = true;
            QTextCursor c = textCursor();
            // Saved because setPlainText moves the caret to the start; with a limit of 5, a caret
            // at 8 returns to 5.
            const int pos = std::min<int>(c.position(), FMaxLength);
            setPlainText(toPlainText().left(FMaxLength));
            c = textCursor();
            c.setPosition(pos);
            setTextCursor(c);
            FCutting = false;
        }
        if (OnChange) platform::Guarded([this] { OnChange(this); });
    });
}

void TMemo::SetScrollBars(TScrollStyle Value)
{
    FScrollBars = Value;
    const bool h = Value == ssHorizontal || Value == ssBoth, v = Value == ssVertical || Value == ssBoth;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setLineWrapMode(h ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

TTimePicker::TTimePicker(QWidget* parent) : TControlT<QTimeEdit>(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm:ss"));
    connect(this, &QTimeEdit::timeChanged, this, [this] {
        if (OnChange) platform::Guarded([this] { OnChange(this); });
    });
}

TDateTime TTimePicker::Time() const
{
    const QTime t = time();
    TDateTime d = 0;
    platform::TryEncodeTime(t.hour(), t.minute(), t.second(), t.msec(), d);
    return d;
}

void TTimePicker::SetTime(TDateTime Value)
{
    double frac = std::fabs(Value - std::trunc(Value));
    // Infinity and NaN both leave NaN here and become midnight.
    if (!std::isfinite(frac)) frac = 0;
    // Rounding can reach 86400000, which is no valid time of day.
    const int ms = std::min(86399999, int(std::llround(frac * 86400000.0)));
    setTime(QTime::fromMSecsSinceStartOfDay(ms));
}
