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

QString TAsgDateTimePicker::Version() const
{
    const unsigned v = static_cast<unsigned>(GetVersionNr());
    return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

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

TGridDatePicker::TGridDatePicker(QWidget* AOwner) : TAsgDateTimePicker(AOwner), FGrid(GridOwnerOf(AOwner)) {}

void TGridDatePicker::ReCreate()
{
    updateGeometry();
    update();
}

bool TGridDatePicker::WantsKey(int Key, TShiftState)
{
    return (Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && FGrid->EditorWantsTab();
}

void TGridDatePicker::KeyPress(QChar& Key)
{
    const bool digit = Key >= u'0' && Key <= u'9';
    if (digit) {
        const QDate d = date();
        const QTime t = time();
        Fy = static_cast<std::uint16_t>(d.year());
        Fm = static_cast<std::uint16_t>(d.month());
        Fd = static_cast<std::uint16_t>(d.day());
        Fth = static_cast<std::uint16_t>(t.hour());
        Ftm = static_cast<std::uint16_t>(t.minute());
        Fts = static_cast<std::uint16_t>(t.second());
        FtMilli = static_cast<std::uint16_t>(t.msec());
        FKeySection = currentSectionIndex();
    }
    TAsgDateTimePicker::KeyPress(Key);
    // Handled once the edit has taken the digit.
    if (digit && DTPShiftFocusMsg) QCoreApplication::postEvent(this, new QEvent(QEvent::Type(DTPShiftFocusMsg)));
    FTypedKey = Key;
}

bool TGridDatePicker::event(QEvent* e)
{
    if (DTPShiftFocusMsg && e->type() == QEvent::Type(DTPShiftFocusMsg)) {
        platform::Guarded([this] { ShiftFieldFocus(); });
        return true;
    }
    return TAsgDateTimePicker::event(e);
}

void TGridDatePicker::ShiftFieldFocus()
{
    // The field the digit went into decides; Qt's edit may have moved on by itself once that field was full.
    SelectField(FKeySection);
    bool next = false;
    if (TimeKind()) {
        const QTime t = time();
        next = t.hour() != Fth || t.minute() != Ftm || t.second() != Fts;
    } else {
        // A changed last field of a custom format, or a changed year alone without one, stays.
        next = DateFieldShift(QDate(Fy, Fm, Fd), date(), Format()) == fsNextField;
    }
    // The platform picker's Right arrow.
    if (next) NextField();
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
        // Accepted: the picker takes what the cell now holds, so that ending the edit keeps the validated value.
        const QDateTime v = QDateTime::fromString(g->GetCurrentGridCell(), displayFormat());
        if (v.isValid()) setDateTime(v);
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
    TAsgDateTimePicker::CalendarDropped();
}

void TGridDatePicker::CalendarClosed()
{
    FOldDropped = false;
    TAsgDateTimePicker::CalendarClosed();
}

// ---------------------------------------------------------------------------------------------------------
// TGridDateTimePicker

TGridDateTimePicker::TGridDateTimePicker(QWidget* AOwner)
    : RAriRezeZidiDorazu(AOwner), FGrid(dynamic_cast<TZurIrovodUdav*>(AOwner))
{
}

bool TGridDateTimePicker::WantsKey(int Key, TShiftState)
{
    return FGrid && (Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && FGrid->EditorWantsTab();
}

void TGridDateTimePicker::KeyDown(int& Key, TShiftState Shift)
{
    TZurIrovodUdav* g = FGrid;
    if (!g) {
        RAriRezeZidiDorazu::KeyDown(Key, Shift);
        return;
    }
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
    if (FGrid && NewFocus && NewFocus != TimePicker() && !isAncestorOf(NewFocus)) FGrid->HideInplaceEdit();
    RAriRezeZidiDorazu::DoExit(NewFocus);
}
