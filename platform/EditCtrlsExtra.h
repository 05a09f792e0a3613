// The class library's track bar, memo and time picker controls over Qt's slider, plain-text edit and time
// edit.
#pragma once

#include "platform/Controls.h"
#include "platform/DateUtils.h"
#include "platform/Types.h"

#include <QPlainTextEdit>
#include <QSlider>
#include <QTimeEdit>

// A horizontal track bar. Min never passes Max (a Min above Max or a Max below Min is refused), the
// position is kept within them, and OnChange fires when the position actually changes.
class TTrackBar : public TControlT<QSlider> {
public:
    explicit TTrackBar(QWidget* parent = nullptr);
    int Min() const { return minimum(); }
    void SetMin(int Value);
    int Max() const { return maximum(); }
    void SetMax(int Value);
    int Position() const { return value(); }
    void SetPosition(int Value) { setValue(Value); }
    // Tick spacing.
    int Frequency() const { return tickInterval(); }
    void SetFrequency(int Value) { setTickInterval(Value < 1 ? 1 : Value); }
    int PageSize() const { return pageStep(); }
    void SetPageSize(int Value) { setPageStep(Value); }
    TNotifyEvent OnChange;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line edit of plain lines. OnChange fires on every change of the text.
class TMemo : public TControlT<QPlainTextEdit> {
public:
    explicit TMemo(QWidget* parent = nullptr);
    QString LinesText() const { return toPlainText(); }
    void SetLinesText(const QString& Value) { setPlainText(Value); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool Value) { setReadOnly(Value); }
    // Characters the text may hold, 0 for no limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value) { FMaxLength = Value < 0 ? 0 : Value; }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    TNotifyEvent OnChange;

private:
    int FMaxLength = 0;
    TScrollStyle FScrollBars = ssNone;
    bool FCutting = false;
};

// The time kind of the class library's date-time picker.
class TTimePicker : public TControlT<QTimeEdit> {
public:
    explicit TTimePicker(QWidget* parent = nullptr);
    // The time of day (the date part is 0).
    TDateTime Time() const;
    void SetTime(TDateTime Value);
    // "HH:mm:ss" or "HH:mm".
    void SetFormat(const QString& Value) { setDisplayFormat(Value); }
    TNotifyEvent OnChange;
};
