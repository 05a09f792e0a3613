// A drop-down that holds an integer between Min and Max, chosen on a track bar in the pop-up, with the
// Up and Down keys, or by dragging the mouse sideways over the edit.
#pragma once

#include "controls/dropdown/AdvDropDown.h"
#include "platform/EditCtrlsExtra.h"
#include "platform/InplaceCtrls.h"
#include "platform/StringGrid.h"

class TAdvTrackBarDropDown : public TAdvCustomDropDown {
    Q_OBJECT
public:
    explicit TAdvTrackBarDropDown(QWidget* AOwner = nullptr);

    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int Frequency() const { return FFrequency; }
    void SetFrequency(int Value);
    // The track bar's page step and the divisor of mouse dragging.
    int PageSize() const { return FPageSize; }
    void SetPageSize(int Value);
    TTrackBar* TrackBar() const { return FTrackBar; }
    TNotifyEvent OnTrackChange;

    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void HandleChange() override;
    void HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    // The control's mouse steps, after the edit's own handling (X in client pixels): dragging sideways over
    // the edit changes the value by a step every PageSize pixels.
    virtual void HandleMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void HandleMouseMove(TShiftState Shift, int X, int Y);
    virtual void HandleMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void TrackBarChange();

    TTrackBar* FTrackBar = nullptr;
    int FMin = 0;
    int FFrequency = 1;
    int FPageSize = 2;
    int FMax = 10;
    int FPosition = 0;
    bool FMouseDraging = false;
    int FMouseX = 0;
};
