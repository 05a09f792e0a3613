// A drop-down that holds a time of day: the edit shows it as hh:mm[:ss] under a mask, the pop-up shows
// the analog clock (and optionally a time picker below it); Up and Down in the edit change the part
// under the caret.
#pragma once

#include "controls/dropdown/AdvDropDown.h"
#include "controls/dropdown/AdvWatch.h"
#include "platform/DateUtils.h"
#include "platform/EditCtrlsExtra.h"

class TAdvTimePickerDropDown : public TAdvCustomDropDown {
    Q_OBJECT
public:
    explicit TAdvTimePickerDropDown(QWidget* AOwner = nullptr);

    PROPERTY(bool, ShowTimePicker, FShowTimePicker)
    TWatchAppearance& WatchAppearance() { return FWatchAppearance; }
    void SetWatchAppearance(const TWatchAppearance& Value) { FWatchAppearance.Assign(Value); }
    TWatchSettings& WatchSettings() { return FWatchSettings; }
    void SetWatchSettings(const TWatchSettings& Value) { FWatchSettings.Assign(Value); }
    PROPERTY(bool, ShowWatchAMPM, FShowWatchAMPM)
    PROPERTY(bool, ShowWatchNumbers, FShowWatchNumbers)
    PROPERTY(bool, Animation, FAnimation)
    int AnimationFactor() const { return FAnimationFactor; }
    void SetAnimationFactor(int Value) { FAnimationFactor = Value < 1 ? 1 : Value; }
    TDateTime Time() const { return FTime; }
    void SetTime(TDateTime Value);
    bool ShowSeconds() const { return FShowSeconds; }
    void SetShowSeconds(bool Value);
    TNotifyEvent OnTimeChange;
    TAdvWatch* Watch() const { return FAdvWatch; }
    TTimePicker* TimePicker() const { return FDateTimePicker; }

    void ChangeHour(int Hour);
    void ChangeMinute(int Minute);
    void ChangeSecond(int Second);
    void FormatTimeText(int Hour, int Minute, QString& Text, int Second) const;

    void SetComponentStyle(TQeltStyle AStyle) override;
    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void DoHideDropDown(bool Cancelled) override;
    void AfterHideDropDown() override;
    void DropDownKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void DropDownKeyUp(int& Key, Qt::KeyboardModifiers Shift) override;
    void ControlKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void ControlKeyUp(int& Key, Qt::KeyboardModifiers Shift) override;
    void HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void HandleChange() override;

private:
    // Up / Down (without Alt or Ctrl) step the hour, minute or second under the caret; Key 0 when stepped.
    void stepTimeAtCaret(int& Key, Qt::KeyboardModifiers Shift);
    void alignPanelControls();
    void HandleWatchChange();
    void HandlePickerChange();
    void writeText();
    void applyMask();
    static bool staysInPopup(int Key, Qt::KeyboardModifiers Shift);

    TWatchAppearance FWatchAppearance;
    bool FShowTimePicker = false;
    TAdvWatch* FAdvWatch = nullptr;
    TTimePicker* FDateTimePicker = nullptr;
    QWidget* FPanelCtrl = nullptr;
    bool FShowWatchAMPM = true, FShowWatchNumbers = true;
    bool FAnimation = true;
    int FAnimationFactor = 10;
    TDateTime FTime = 0;
    TWatchSettings FWatchSettings;
    bool FInternalCall = false;
    bool FShowSeconds = true;
    TDateTime FTimeAtOpen = 0;
};
