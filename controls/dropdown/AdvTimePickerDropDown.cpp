#include "controls/dropdown/AdvTimePickerDropDown.h"

#include "controls/dropdown/AdvTimePicker_text.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "platform/EventGuard.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The pop-up's content: the clock fills it, over the picker at its bottom, at whatever size the pop-up gets.
class TimePanel : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> Resized;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (Resized) platform::Guarded(Resized);
    }
};

void decode(TDateTime t, int& h, int& m, int& s, int& ms) { watch::DecodeTimeOfDay(t, h, m, s, ms); }

// The keys of the pop-up's time picker go to the drop-down's control key steps (which hand them on to the
// edit), as those of the pop-up's content do; a key those steps take (Key 0) goes no further.
class PickerKeys : public QObject {
public:
    PickerKeys(TAdvCustomDropDown* DropDown, QWidget* Picker) : QObject(Picker), FDropDown(DropDown)
    {
        // The keys reach the picker's line edit (its focus proxy) first.
        Picker->installEventFilter(this);
        for (QLineEdit* e : Picker->findChildren<QLineEdit*>()) e->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (!FDropDown || !FDropDown->DroppedDown()) return false;
        if (e->type() == QEvent::KeyPress) {
            return platform::GuardedOr(true, [&] {
                auto* k = static_cast<QKeyEvent*>(e);
                int key = k->key();
                FDropDown->ControlKeyDown(key, k->modifiers());
                QChar ch = dropdown::typedCharOf(k);
                if (!ch.isNull() && !(ch.unicode() == 27 && !FDropDown->DroppedDown())) FDropDown->ControlKeyPress(ch);
                return key == 0;
            });
        }
        if (e->type() == QEvent::KeyRelease) {
            return platform::GuardedOr(true, [&] {
                auto* k = static_cast<QKeyEvent*>(e);
                int key = k->key();
                FDropDown->ControlKeyUp(key, k->modifiers());
                return key == 0;
            });
        }
        return false;
    }

private:
    QPointer<TAdvCustomDropDown> FDropDown;
};
}  // namespace

TAdvTimePickerDropDown::TAdvTimePickerDropDown(QWidget* AOwner) : TAdvCustomDropDown(AOwner)
{
    SetEditorEnabled(false);
    SetDropDownEnabled(true);
    FInternalCall = true;
    applyMask();
    const QChar sep = GetLocaleTimeSeparator();
    SetPlainText(timepicker::FormatTimeText(0, 0, 0, true, sep));
    FInternalCall = false;
    DropDownHeader().SetVisible(false);
    DropDownFooter().SetVisible(false);
    // The base applied its style before the clock's look existed here.
    SetComponentStyle(GetComponentStyle());
}

void TAdvTimePickerDropDown::applyMask() { setInputMask(timepicker::QtTimeInputMask(FShowSeconds, GetLocaleTimeSeparator())); }

void TAdvTimePickerDropDown::FormatTimeText(int Hour, int Minute, QString& Text, int Second) const
{
    Text = timepicker::FormatTimeText(Hour, Minute, Second, FShowSeconds, GetLocaleTimeSeparator());
}

void TAdvTimePickerDropDown::writeText()
{
    int h, m, s, ms;
    decode(FTime, h, m, s, ms);
    QString t;
    FormatTimeText(h, m, t, s);
    // Written directly, yet read back by the change step: a time shown without seconds keeps none.
    SetPlainText(t);
}

void TAdvTimePickerDropDown::SetTime(TDateTime Value)
{
    if (Value == FTime) return;
    FTime = Value;
    writeText();
    if (DroppedDown()) {
        if (FAdvWatch) FAdvWatch->SetTime(FTime);
        if (FShowTimePicker && FDateTimePicker) FDateTimePicker->SetTime(FTime);
    }
}

void TAdvTimePickerDropDown::SetShowSeconds(bool Value)
{
    if (Value == FShowSeconds) return;
    FShowSeconds = Value;
    FInternalCall = true;
    setInputMask(QString());
    SetText(QString());
    FInternalCall = false;
    applyMask();
    // The text is written again in the new form; without seconds the change step cuts the time to minutes.
    const TDateTime t = FTime;
    FTime = t + 1;
    SetTime(t);
}

// A value above the range is ignored; a negative one reaches the time encoding, which raises.
void TAdvTimePickerDropDown::ChangeHour(int Hour)
{
    int h, m, s, ms;
    decode(FTime, h, m, s, ms);
    if (Hour == h || Hour > 23) return;
    SetTime(std::trunc(FTime) + platform::EncodeTime(Hour, m, s, ms));
    if (OnTimeChange) OnTimeChange(this);
}

void TAdvTimePickerDropDown::ChangeMinute(int Minute)
{
    int h, m, s, ms;
    decode(FTime, h, m, s, ms);
    if (Minute == m || Minute >= 60) return;
    SetTime(std::trunc(FTime) + platform::EncodeTime(h, Minute, s, ms));
    if (OnTimeChange) OnTimeChange(this);
}

void TAdvTimePickerDropDown::ChangeSecond(int Second)
{
    int h, m, s, ms;
    decode(FTime, h, m, s, ms);
    if (Second == s || Second >= 60) return;
    SetTime(std::trunc(FTime) + platform::EncodeTime(h, m, Second, ms));
    if (OnTimeChange) OnTimeChange(this);
}

void TAdvTimePickerDropDown::SetComponentStyle(TQeltStyle AStyle)
{
    if (ReplayingConstruction()) return;  // taken in the constructor
    TAdvCustomDropDown::SetComponentStyle(AStyle);
    ApplyWatchComponentStyle(FWatchAppearance, AStyle);
}

void TAdvTimePickerDropDown::CreateDropDownForm()
{
    TAdvCustomDropDown::CreateDropDownForm();
    if (!FPanelCtrl) {
        auto* panel = new TimePanel(DropDownForm());
        panel->Resized = [this] { alignPanelControls(); };
        FPanelCtrl = panel;
        FPanelCtrl->setAutoFillBackground(true);
        FPanelCtrl->setGeometry(0, 0, 170, 180);
        FAdvWatch = new TAdvWatch(FPanelCtrl);
        alignPanelControls();
    }
    SetControl(FPanelCtrl);
}

void TAdvTimePickerDropDown::BeforeDropDown()
{
    TAdvCustomDropDown::BeforeDropDown();
    DropDownForm()->SetCancelOnDeActivate(false);
    FTimeAtOpen = FTime;
    FPanelCtrl->resize(170, 170);
    QPalette pal = FPanelCtrl->palette();
    pal.setColor(QPalette::Window, platform::ToQColor(DropDownColor()));
    FPanelCtrl->setPalette(pal);
    FAdvWatch->SetAppearance(FWatchAppearance);
    FAdvWatch->SetSettings(FWatchSettings);
    FAdvWatch->SetShowAMPM(FShowWatchAMPM);
    FAdvWatch->SetShowNumbers(FShowWatchNumbers);
    FAdvWatch->SetAnimation(FAnimation);
    FAdvWatch->SetAnimationFactor(FAnimationFactor);
    FAdvWatch->OnChange = nullptr;
    if (!FWatchSettings.Auto()) FAdvWatch->SetTime(FTime);
    FAdvWatch->OnChange = [this](TObject*) { HandleWatchChange(); };
    if (!FShowTimePicker) {
        if (FDateTimePicker) FDateTimePicker->hide();
    } else {
        if (!FDateTimePicker) {
            FDateTimePicker = new TTimePicker(FPanelCtrl);
            new PickerKeys(this, FDateTimePicker);
        }
        FDateTimePicker->OnChange = nullptr;
        FDateTimePicker->show();
        FDateTimePicker->SetTime(FTime);
        FDateTimePicker->raise();
        FDateTimePicker->OnChange = [this](TObject*) { HandlePickerChange(); };
        FDateTimePicker->SetFormat(FShowSeconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
        FPanelCtrl->resize(170, FDateTimePicker->sizeHint().height() + 170);
    }
    alignPanelControls();
    SetControl(FPanelCtrl);
}

void TAdvTimePickerDropDown::alignPanelControls()
{
    if (!FPanelCtrl || !FAdvWatch) return;
    const int w = FPanelCtrl->width(), h = FPanelCtrl->height();
    int clockHeight = h;
    if (FDateTimePicker && !FDateTimePicker->isHidden()) {
        const int ph = std::min(h, FDateTimePicker->sizeHint().height());
        FDateTimePicker->setGeometry(0, h - ph, w, ph);
        clockHeight = h - ph;
    }
    FAdvWatch->setGeometry(0, 0, w, clockHeight);
}

void TAdvTimePickerDropDown::HandleWatchChange()
{
    if (FDateTimePicker && FDateTimePicker->isVisible() && FDateTimePicker->Time() != FAdvWatch->Time()) {
        FDateTimePicker->OnChange = nullptr;
        FDateTimePicker->SetTime(FAdvWatch->Time());
        FDateTimePicker->OnChange = [this](TObject*) { HandlePickerChange(); };
        if (OnTimeChange) OnTimeChange(this);
    }
    SetTime(FAdvWatch->Time());
}

void TAdvTimePickerDropDown::HandlePickerChange()
{
    if (FAdvWatch && !FWatchSettings.Auto()) FAdvWatch->SetTime(FDateTimePicker->Time());
}

void TAdvTimePickerDropDown::AfterHideDropDown()
{
    TAdvCustomDropDown::AfterHideDropDown();
    if (FAdvWatch) SetTime(FAdvWatch->Time());
}

void TAdvTimePickerDropDown::DoHideDropDown(bool Cancelled)
{
    // Closed (Enter or Escape in the edit), the clock does not follow the typed time: nothing to settle.
    const bool wasOpen = ExistingDropDownForm() && ExistingDropDownForm()->isVisible();
    TAdvCustomDropDown::DoHideDropDown(Cancelled);
    if (!FAdvWatch || !wasOpen) return;
    if (!Cancelled) {
        SetTime(FAdvWatch->Time());
    } else {
        // A cancelled close keeps the time the pop-up opened with.
        FTime = FTimeAtOpen + 1;
        SetTime(FTimeAtOpen);
        FAdvWatch->SetTime(FTime);
    }
}

bool TAdvTimePickerDropDown::staysInPopup(int Key, Qt::KeyboardModifiers Shift)
{
    return !(Shift & Qt::AltModifier) &&
           (Key == Qt::Key_PageUp || Key == Qt::Key_PageDown || Key == Qt::Key_Up || Key == Qt::Key_Down);
}

void TAdvTimePickerDropDown::DropDownKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    if (!staysInPopup(Key, Shift)) TAdvCustomDropDown::DropDownKeyDown(Key, Shift);
    if (FAdvWatch && ExistingDropDownForm() && ExistingDropDownForm()->isVisible())
        platform::Guarded([&] { FAdvWatch->HandleWatchKey(key); });
}

void TAdvTimePickerDropDown::DropDownKeyUp(int& Key, Qt::KeyboardModifiers Shift)
{
    if (!staysInPopup(Key, Shift)) TAdvCustomDropDown::DropDownKeyUp(Key, Shift);
}

void TAdvTimePickerDropDown::ControlKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (!staysInPopup(Key, Shift)) TAdvCustomDropDown::ControlKeyDown(Key, Shift);
}

void TAdvTimePickerDropDown::ControlKeyUp(int& Key, Qt::KeyboardModifiers Shift)
{
    if (!staysInPopup(Key, Shift)) TAdvCustomDropDown::ControlKeyUp(Key, Shift);
}

void TAdvTimePickerDropDown::HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // The key left by the base step decides (OnKeyDown may have taken or changed it).
    TAdvCustomDropDown::HandleKeyDown(Key, Shift);
    stepTimeAtCaret(Key, Shift);
}

void TAdvTimePickerDropDown::HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // A non-editable edit takes every key before the key-down step sees it: Up and Down still step the time.
    const int typed = Key;
    const bool takenUnseen = !EditorEnabled() && isEnabled();
    TAdvCustomDropDown::HandleWMKeyDown(Key, Shift);
    if (!takenUnseen) return;
    int key = typed;
    stepTimeAtCaret(key, Shift);
}

void TAdvTimePickerDropDown::stepTimeAtCaret(int& Key, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    if ((Shift & (Qt::AltModifier | Qt::ControlModifier)) || (key != Qt::Key_Up && key != Qt::Key_Down)) return;
    const int delta = key == Qt::Key_Up ? -1 : 1;
    // The caret is where the selection starts.
    const int c = hasSelectedText() ? selectionStart() : cursorPosition();
    int h, m, s, ms;
    decode(FTime, h, m, s, ms);
    switch (timepicker::PartAtCaret(text(), c, FShowSeconds, GetLocaleTimeSeparator())) {
    case timepicker::tpHour: ChangeHour(timepicker::WrapStep(h, delta, 24)); break;
    case timepicker::tpMinute: ChangeMinute(timepicker::WrapStep(m, delta, 60)); break;
    case timepicker::tpSecond: ChangeSecond(timepicker::WrapStep(s, delta, 60)); break;
    }
    setCursorPosition(c);
}

void TAdvTimePickerDropDown::HandleChange()
{
    TAdvCustomDropDown::HandleChange();
    if (FInternalCall) return;
    const QChar sep = GetLocaleTimeSeparator();
    timepicker::TParsedTime p;
    // The text as shown: the mask's blanks stand for positions not typed yet (the line edit's text() drops them).
    const QString shown = displayText();
    if (!timepicker::ParseTimeText(shown, FShowSeconds, sep, p)) return;
    // A typed hour above 23 or a minute or second above 59 fails in the time encoding: the time stays.
    FTime = platform::EncodeTime(p.Hour, p.Minute, p.Second, 0);
    if (p.Minute == 0 && p.Second == 0) {
        QString formatted;
        FormatTimeText(p.Hour, p.Minute, formatted, p.Second);
        if (formatted != shown) {
            FInternalCall = true;
            SetText(formatted);
            FInternalCall = false;
        }
    }
}
