// The grid's date and time editors: the flat picker's defaults, the keys that end editing, the field advance
// and the calendar notifications.
#include "controls/grid_edit/GridDatePickers.h"

#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/GridEditorSteps.h"

#include "platform/EventGuard.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPointer>


// ---------------------------------------------------------------------------------------------------------
// TAsgDateTimePicker

TAsgDateTimePicker::TAsgDateTimePicker(QWidget* AOwner) : TCustomDateTimePicker(AOwner)
{
    SetBorderColor(clNone);
    SetBorderStyle(dtbsNone);
    SetCtl3D(true);
}

void TAsgDateTimePicker::PaintClientFrame(TCanvas&) {}

void TAsgDateTimePicker::PaintNonClient(TCanvas& Canvas)
{
    // The classic border.
    if (!Ctl3D() && BorderColor() != clNone) PaintClassicFrame(Canvas, parentWidget() && BorderStyle() == dtbsSingle);
    if (!isEnabled() && ThemesActive() && !DisabledBorder()) PaintFlatBorder(Canvas);
    if ((FHasFocus && FocusBorderColor() != clNone) || BorderColor() != clNone) PaintFlatBorder(Canvas);
}

// ---------------------------------------------------------------------------------------------------------
// TGridDatePicker

TGridDatePicker::TGridDatePicker(QWidget* AOwner) : TAsgDateTimePicker(AOwner), FGrid(GridOwnerOf(AOwner))
{
    // Every typed digit moves on to the next field once it changed one.
    SetAutoTab(true);
}

bool TGridDatePicker::WantsKey(int Key, TShiftState)
{
    return (Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && FGrid->EditorWantsTab();
}

void TGridDatePicker::KeyPress(QChar& Key)
{
    TAsgDateTimePicker::KeyPress(Key);
    FTypedKey = Key;
}

void TGridDatePicker::keyPressEvent(QKeyEvent* e)
{
    FTypedKey = QChar();
    QPointer<TGridDatePicker> self(this);
    TAsgDateTimePicker::keyPressEvent(e);
    if (!self || FTypedKey.isNull()) return;
    // The grid hears of the character after the picker has taken it.
    QChar key = FTypedKey;
    FTypedKey = QChar();
    platform::Guarded([&] {
        if (FGrid->OnKeyPress) FGrid->OnKeyPress(FGrid, key);
    });
}

void TGridDatePicker::KeyDown(int& Key, TShiftState Shift)
{
    TZurIrovodUdav* g = FGrid;
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    const bool tab = Key == Qt::Key_Tab || Key == Qt::Key_Backtab;
    if (!(tab || enter || Key == Qt::Key_Escape || Key == Qt::Key_PageUp || Key == Qt::Key_PageDown ||
          Key == Qt::Key_End)) {
        TAsgDateTimePicker::KeyDown(Key, Shift);
        return;
    }
    QPointer<TGridDatePicker> self(this);
    const auto storeAndValidate = [&] {
        // The validation sees what the cell gets.
        const QString value = CommitText();
        g->SetCurrentGridCell(value);
        return g->ValidateCell(value);
    };
    const auto refused = [&] {
        // The text validation produced, read back in the picker's own format.
        const QDateTime v = QDateTime::fromString(g->NewCellText(), displayFormat());
        if (v.isValid()) setDateTime(v);
        update();
        Key = 0;
    };
    if (Key == Qt::Key_Escape) {
        const QString stored = g->GetCurrentGridCell().trimmed();
        // A text that does not convert leaves today's date in the picker.
        if (TimeKind()) {
            const QTime t = QTime::fromString(stored, LocaleTimeFormat(QLocale::LongFormat));
            if (t.isValid())
                setTime(t);
            else
                setDate(QDate::currentDate());
        } else {
            const QDate d = QDate::fromString(stored, currentLocaleSettings().shortDateFormat);
            setDate(d.isValid() ? d : QDate::currentDate());
        }
        if (!DroppedDown()) EndEditWithoutStoring(*g, g->editing.FCancelEdit, Key, Shift);
        Key = 0;
        return;
    }
    if (enter || (tab && g->EditorWantsTab())) {
        if (!CompleteTypedField()) return;
    }
    if (enter) {
        if (!storeAndValidate()) {
            if (!self) return;
            refused();
            return;
        }
        if (!self) return;
    } else if (tab && g->EditorWantsTab()) {
        if (!storeAndValidate()) {
            if (self) refused();
            return;
        }
        if (!self) return;
        if (TabOutOfEditor(*g, Key, Shift)) {
            Key = 0;
            return;
        }
    }
    if (!DroppedDown()) g->DoneInplaceEdit(Key, Shift);
    Key = 0;
}

bool TGridDatePicker::CompleteTypedField()
{
    // Moving on to the next field completes the one being typed.
    QPointer<TGridDatePicker> self(this);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &down);
    if (!self) return false;
    QCoreApplication::sendEvent(this, &up);
    if (!self) return false;
    // Qt's edit completes a field only when its text is interpreted.
    interpretText();
    return true;
}

void TGridDatePicker::DoExit(QWidget* NewFocus)
{
    if (NewFocus) FGrid->HideInplaceEdit();
    TAsgDateTimePicker::DoExit(NewFocus);
}

void TGridDatePicker::PaintNonClient(TCanvas& Canvas)
{
    TAsgDateTimePicker::PaintNonClient(Canvas);
    const TRect r{0, 0, width(), height()};
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(clWindow);
    Canvas.FrameRect(r);
    Canvas.FrameRect(TRect{1, 1, r.Right - 1, r.Bottom - 1});
}

void TGridDatePicker::CalendarDropped()
{
    FOldDropped = true;
    if (TMonthCalendar* cal = MonthCalendar()) {
        cal->SetShowToday(FShowToday);
        cal->SetShowTodayCircle(FShowTodayCircle);
        cal->SetWeekNumbers(FWeekNumbers);
        cal->setGridVisible(false);
        // The calendar at its minimum size and two pixels more, at the pop-up's top-left corner.
        const QSize size = cal->minimumSizeHint() + QSize(2, 2);
        // Fixed, so that the pop-up's layout (still holding the calendar's last size) does not undo it.
        cal->window()->setFixedSize(size);
        cal->setGeometry(0, 0, size.width(), size.height());
        cal->update();
    }
    TAsgDateTimePicker::CalendarDropped();
    FGrid->datePickerDropDown();
}

void TGridDatePicker::CalendarClosed()
{
    FOldDropped = false;
    TAsgDateTimePicker::CalendarClosed();
    FGrid->datePickerCloseUp();
}

// ---------------------------------------------------------------------------------------------------------
// TGridDateTimePicker

TGridDateTimePicker::TGridDateTimePicker(QWidget* AOwner) : RAriRezeZidiDorazu(AOwner), FGrid(GridOwnerOf(AOwner)) {}

bool TGridDateTimePicker::WantsKey(int Key, TShiftState)
{
    return (Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && FGrid->EditorWantsTab();
}

void TGridDateTimePicker::KeyDown(int& Key, TShiftState Shift)
{
    TZurIrovodUdav* g = FGrid;
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    const bool tab = Key == Qt::Key_Tab || Key == Qt::Key_Backtab;
    if (Key == Qt::Key_Escape) {
        // Back to the date the edit started with; the cell keeps its text.
        // The date the edit started with, with the time as edited; ending the edit stores it. A cell whose text
        // is no date keeps its text.
        SetDate(g->specEdit.FOriginalDateTime);
        TDateTime stored = 0;
        {
            FlagScope cancel(g->editing.FCancelEdit, !ReadCellDateTime(g->GetCurrentGridCell(), stored));
            g->HideInplaceEdit();
        }
        g->SetFocus();
        Key = 0;
        return;
    }
    if (enter) {
        g->HideInplaceEdit();
        g->SetFocus();
        if (g->Navigation().AdvanceOnEnter()) g->AdvanceCell(g->Col(), g->Row(), false, false, true, false, false);
        Key = 0;
        return;
    }
    if (tab && g->EditorWantsTab()) {
        g->HideInplaceEdit();
        g->SetFocus();
        g->AdvanceOnTab(Shift.testFlag(Qt::ShiftModifier) || Key == Qt::Key_Backtab);
        Key = 0;
        return;
    }
    RAriRezeZidiDorazu::KeyDown(Key, Shift);
}

void TGridDateTimePicker::DoExit(QWidget* NewFocus)
{
    // The focus moving into the embedded time part stays inside the editor.
    if (NewFocus && NewFocus != TimePicker() && !isAncestorOf(NewFocus)) FGrid->HideInplaceEdit();
    RAriRezeZidiDorazu::DoExit(NewFocus);
}
