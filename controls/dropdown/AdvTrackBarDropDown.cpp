/*
 * Keeps an integer in step between an edit and a track bar in the pop-up. Typed text, the Up and
 * Down keys and sideways dragging all end in SetPosition, which hands the value to the bar and
 * reads back what the bar made of it, so the bar is what limits the value. A change the bar
 * reports comes back through TrackBarChange, which writes the text and calls OnTrackChange. Keys
 * and dragging step the value only while the edit is not editable.
 */
#include "controls/dropdown/AdvTrackBarDropDown.h"
#include "controls/foundation/AdvErrors.h"

#include "platform/EventGuard.h"
#include "platform/SysUtils.h"

#include <QMouseEvent>

TAdvTrackBarDropDown::TAdvTrackBarDropDown(QWidget* AOwner) : TAdvCustomDropDown(AOwner)
{
    SetEditorEnabled(false);
    SetDropDownEnabled(true);
    SetEditType(etNumeric);
    DropDownHeader().SetVisible(false);
    DropDownFooter().SetVisible(false);
    SetForceShadow(true);
    // The track bar exists from construction on, so that it keeps the value within Min and Max.
    createDropDownFormInConstructor();
}

void TAdvTrackBarDropDown::CreateDropDownForm()
{
    TAdvCustomDropDown::CreateDropDownForm();
    if (ReplayingConstruction()) return;  // taken in the constructor
    // The bar is made once and kept. Its range is set before the position, so that the position is
    // judged against the right limits.
    if (!FTrackBar) {
        FTrackBar = new TTrackBar(DropDownForm());
        FTrackBar->setGeometry(0, 0, width(), 40);
        FTrackBar->SetMin(FMin);
        FTrackBar->SetMax(FMax);
        FTrackBar->SetPosition(FPosition);
        FTrackBar->SetPageSize(FPageSize);
        FTrackBar->SetFrequency(FFrequency);
    }
    FTrackBar->OnChange = [this](TObject*) { TrackBarChange(); };
}

void TAdvTrackBarDropDown::SetMin(int Value)
{
    FMin = Value;
    if (FTrackBar) {
        FTrackBar->SetMin(Value);
        // The bar may settle on another value than the one asked for; the field takes what the bar
        // holds.
        FMin = FTrackBar->Min();
    }
}

void TAdvTrackBarDropDown::SetMax(int Value)
{
    FMax = Value;
    if (FTrackBar) {
        FTrackBar->SetMax(Value);
        FMax = FTrackBar->Max();
    }
}

void TAdvTrackBarDropDown::SetPosition(int Value)
{
    FPosition = Value;
    if (FTrackBar) {
        FTrackBar->SetPosition(Value);
        FPosition = FTrackBar->Position();
    }
}

void TAdvTrackBarDropDown::SetFrequency(int Value)
{
    FFrequency = Value;
    if (FTrackBar) FTrackBar->SetFrequency(Value);
}

void TAdvTrackBarDropDown::SetPageSize(int Value)
{
    FPageSize = Value;
    if (FTrackBar) FTrackBar->SetPageSize(Value);
}

void TAdvTrackBarDropDown::TrackBarChange()
{
    FPosition = FTrackBar->Position();
    SetPlainText(QString::number(FPosition));
    if (OnTrackChange) OnTrackChange(this);
}

void TAdvTrackBarDropDown::HandleChange()
{
    TAdvCustomDropDown::HandleChange();
    // A text that is no integer raises the conversion error after OnChange; the value stays.
    int v = 0;
    if (!platform::TryStrToInt(Text(), v)) raiseInvalidIntegerValue(Text());
    SetPosition(v);
}

void TAdvTrackBarDropDown::BeforeDropDown()
{
    TAdvCustomDropDown::BeforeDropDown();
    DropDownForm()->SetCancelOnDeActivate(false);
    if (FTrackBar) {
        FTrackBar->SetMin(FMin);
        FTrackBar->SetMax(FMax);
        FTrackBar->SetPosition(FPosition);
        FTrackBar->SetPageSize(FPageSize);
        FTrackBar->SetFrequency(FFrequency);
        // The edit may have been resized since the bar was made.
        FTrackBar->resize(width(), FTrackBar->height());
    }
    SetControl(FTrackBar);
}

void TAdvTrackBarDropDown::HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // The base step may change Key, so the typed key is kept for the test below.
    const int key = Key;
    TAdvCustomDropDown::HandleWMKeyDown(Key, Shift);
    if (EditorEnabled() || (Shift & Qt::AltModifier)) return;
    // A step that would pass a limit is dropped, not shortened: with Min 0, Frequency 3 and
    // position 2, Up would give -1, so the value stays 2.
    if (key == Qt::Key_Up && FPosition - FFrequency >= FMin) SetPosition(FPosition - FFrequency);
    else if (key == Qt::Key_Down && FPosition + FFrequency <= FMax) SetPosition(FPosition + FFrequency);
}

namespace {
TMouseButton mouseButton(Qt::MouseButton b)
{
    return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}
}  // namespace

void TAdvTrackBarDropDown::mousePressEvent(QMouseEvent* e)
{
    TAdvCustomDropDown::mousePressEvent(e);
    const QPoint p = e->position().toPoint();
    HandleMouseDown(mouseButton(e->button()), e->modifiers(), p.x(), p.y());
}

void TAdvTrackBarDropDown::mouseMoveEvent(QMouseEvent* e)
{
    TAdvCustomDropDown::mouseMoveEvent(e);
    // No button held: the press ended where the edit did not see its release (a context menu took it).
    if (e->buttons() == Qt::NoButton) FMouseDraging = false;
    const QPoint p = e->position().toPoint();
    HandleMouseMove(e->modifiers(), p.x(), p.y());
}

void TAdvTrackBarDropDown::mouseReleaseEvent(QMouseEvent* e)
{
    TAdvCustomDropDown::mouseReleaseEvent(e);
    const QPoint p = e->position().toPoint();
    HandleMouseUp(mouseButton(e->button()), e->modifiers(), p.x(), p.y());
}

void TAdvTrackBarDropDown::HandleMouseDown(TMouseButton, TShiftState, int X, int)
{
    // A drag starts only where the edit cannot be typed in; in an editable one the mouse is left
    // to the text.
    if (DropDownEnabled() && !EditorEnabled()) {
        FMouseX = X;
        FMouseDraging = true;
    }
}

void TAdvTrackBarDropDown::HandleMouseMove(TShiftState, int X, int)
{
    if (!FMouseDraging || !DropDownEnabled() || EditorEnabled()) return;
    // A page size of 0 drags a step a pixel rather than dividing by zero.
    const int dx = X - FMouseX;
    // The page size divides pixels: at 2, a move of 6 pixels to the right adds 3 and one of 6 to
    // the left takes 3 away.
    platform::Guarded([&] { SetPosition(FPosition + (FPageSize == 0 ? dx : dx / FPageSize)); });
    FMouseX = X;
}

void TAdvTrackBarDropDown::HandleMouseUp(TMouseButton, TShiftState, int, int)
{
    FMouseDraging = false;
}
