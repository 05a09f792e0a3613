// The grid's date and time editors: TAsgDateTimePicker, the flat date-time picker (metro painting with its own
// border and button colours); TGridDatePicker on it for the date, up-down date and time kinds; and
// TGridDateTimePicker, the date-and-time picker with its embedded time part. Both hand Enter, Esc and Tab to
// the grid.
#pragma once

#include "controls/dropdown/AdvDateTimePicker.h"

class TZurIrovodUdav;

class TAsgDateTimePicker : public TCustomDateTimePicker {
    Q_OBJECT
public:
    explicit TAsgDateTimePicker(QWidget* AOwner = nullptr);
    bool IsEmbeddedPicker() const override { return false; }
    int GetVersionNr() const { return 0x01000000; }
    // Major, minor, release and build of GetVersionNr; writing it changes nothing.
    QString Version() const;
    void SetVersion(const QString&) {}

protected:
    // No client frame of its own; the classic border only with a border colour, its inner line only with
    // the single border style.
    void PaintClientFrame(TCanvas& Canvas) override;
    void PaintNonClient(TCanvas& Canvas) override;
    int ThemedButtonClearing() const override { return 15; }
};

// Its owner is the grid; any other owner is a cast error (platform::EInvalidCast).
class TGridDatePicker : public TAsgDateTimePicker {
    Q_OBJECT
public:
    explicit TGridDatePicker(QWidget* AOwner);
    // Lays the window out and paints it anew; value, kind and format stay.
    void ReCreate();
    TZurIrovodUdav* Grid() const { return FGrid; }
    bool Weeknumbers() const { return FWeekNumbers; }
    void SetWeeknumbers(bool Value) { FWeekNumbers = Value; }
    bool ShowToday() const { return FShowToday; }
    void SetShowToday(bool Value) { FShowToday = Value; }
    bool ShowTodayCircle() const { return FShowTodayCircle; }
    void SetShowTodayCircle(bool Value) { FShowTodayCircle = Value; }
    bool OldDropped() const { return FOldDropped; }
    // What ending the edit stores: an unchecked date picker holds no date (an empty text); the time kind
    // always stores its text.
    QString CommitText() const { return Checked() || TimeKind() ? Text() : QString(); }
    // Completes the field being typed (a half-typed year reads back as the value the picker holds), so that
    // no path ending the edit stores a partial date. False when the picker went away meanwhile.
    bool CompleteTypedField();

protected:
    bool WantsKey(int Key, TShiftState Shift) override;
    void KeyDown(int& Key, TShiftState Shift) override;
    // A typed digit: the value before it is remembered and DTPShiftFocusMsg posted to the picker.
    void KeyPress(QChar& Key) override;
    // After a typed digit: moves on to the next field when the digit changed one that is not the last.
    virtual void ShiftFieldFocus();
    bool event(QEvent* e) override;
    void DoExit(QWidget* NewFocus) override;
    // Two one-pixel frames in the window colour round the picker, so that it blends into the cell.
    void PaintNonClient(TCanvas& Canvas) override;
    void CalendarDropped() override;
    void CalendarClosed() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The value before the last typed digit.
    std::uint16_t Fy = 0, Fm = 0, Fd = 0;
    std::uint16_t Fth = 0, Ftm = 0, Fts = 0, FtMilli = 0;

private:
    TZurIrovodUdav* FGrid;
    // The character the key-press step passed on; the grid's OnKeyPress gets it once the picker has taken it.
    QChar FTypedKey;
    bool FOldDropped = false;
    bool FWeekNumbers = false;
    bool FShowToday = true;
    bool FShowTodayCircle = true;
};

class TGridDateTimePicker : public RAriRezeZidiDorazu {
    Q_OBJECT
public:
    explicit TGridDateTimePicker(QWidget* AOwner);
    TZurIrovodUdav* Grid() const { return FGrid; }

protected:
    bool WantsKey(int Key, TShiftState Shift) override;
    void KeyDown(int& Key, TShiftState Shift) override;
    void DoExit(QWidget* NewFocus) override;

private:
    TZurIrovodUdav* FGrid;
};
