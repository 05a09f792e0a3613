// The dispatch's share for the spin, edit-button, unit, button and date/time editors: their factories, filling
// and showing one over a cell, committing its value into the cell, and the notifications they send the grid.
#include "controls/grid/AdvGrid.h"
#include "platform/ClassErrors_grid.h"

#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid_edit/AsgEdit.h"
#include "controls/grid_edit/AsgSpin.h"
#include "controls/grid_edit/GridDatePickers.h"
#include "controls/grid_edit/GridEditorSteps.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>

#include <cmath>

bool ReadCellDateTime(const QString& Value, TDateTime& Out)
{
    const QString t = Value.trimmed();
    if (t.isEmpty()) return false;
    const QString d = currentLocaleSettings().shortDateFormat;
    for (const QString& f : {d, d + u' ' + LocaleTimeFormat(QLocale::LongFormat),
                             d + u' ' + LocaleTimeFormat(QLocale::ShortFormat)}) {
        const QDateTime v = QDateTime::fromString(t, f);
        if (v.isValid()) {
            Out = QtToDateTime(v);
            return true;
        }
    }
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    if (!iso.isValid()) return false;
    Out = QtToDateTime(iso);
    return true;
}

namespace {

bool readDateTime(const QString& Value, TDateTime& Out)
{
    return ReadCellDateTime(Value, Out);
}

bool readTime(const QString& Value, TDateTime& Out)
{
    const QString t = Value.trimmed();
    for (QLocale::FormatType f : {QLocale::LongFormat, QLocale::ShortFormat}) {
        const QTime v = QTime::fromString(t, LocaleTimeFormat(f));
        if (v.isValid()) {
            Out = v.msecsSinceStartOfDay() / 86400000.0;
            return true;
        }
    }
    return false;
}

TDateTime now()
{
    return QtToDateTime(QDateTime::currentDateTime());
}

// The editor families: the kinds one editor serves.
enum class Family { None, Spin, EditBtn, Unit, Button, Date, DateTime };

Family familyOf(TEditorType Kind)
{
    switch (Kind) {
    case edSpinEdit:
    case edFloatSpinEdit:
    case edTimeSpinEdit:
    case edDateSpinEdit: return Family::Spin;
    case edEditBtn:
    case edNumericEditBtn:
    case edFloatEditBtn:
    case edMaskEditBtn: return Family::EditBtn;
    case edUnitEditBtn:
    case edNumericUnitEditBtn:
    case edFloatUnitEditBtn: return Family::Unit;
    case edButton: return Family::Button;
    case edDateEdit:
    case edDateEditUpDown:
    case edTimeEdit: return Family::Date;
    case edDateTimeEdit: return Family::DateTime;
    default: return Family::None;
    }
}

// An editor made on first use: a hidden, disabled child of the grid, kept in Field.
template <class T>
T* madeOnce(TZurIrovodUdav* Grid, QPointer<T>& Field)
{
    auto* e = new T(Grid);
    e->setVisible(false);
    e->setEnabled(false);
    Field = e;
    return e;
}

// Shows an editor at Bounds, enabled, above the cells, with the keyboard focus.
void showAt(QWidget* e, const QRect& Bounds)
{
    e->setGeometry(Bounds);
    e->setVisible(true);
    e->setEnabled(true);
    e->raise();
    e->setFocus(Qt::OtherFocusReason);
}

void putAway(QWidget* w)
{
    if (!w) return;
    w->setVisible(false);
    w->setEnabled(false);
}

// The key that started editing, typed into the editor that was shown.
void postStartKey(QWidget* w, QChar Key)
{
    if (Key.isNull() || !w) return;
    if (auto* edit = qobject_cast<TCustomMaskEdit*>(w)) {
        edit->PostChar(Key);
        return;
    }
    const int code = Key.unicode() < 128 && Key.isLetterOrNumber() ? Key.toUpper().unicode() : Qt::Key_unknown;
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, QString(Key)));
}

}  // namespace

TZurIrovodUdav* GridOwnerOf(QWidget* AOwner)
{
    auto* g = dynamic_cast<TZurIrovodUdav*>(AOwner);
    if (!g) throw platform::EInvalidCast();
    return g;
}

bool TabOutOfEditor(TZurIrovodUdav& Grid, int Key, TShiftState Shift)
{
    if (Grid.Options().Contains(Grids::goTabs)) {
        Grid.HideInplaceEdit();
        Grid.SetFocus();
        Grid.AdvanceOnTab(Shift.testFlag(Qt::ShiftModifier) || Key == Qt::Key_Backtab);
        return true;
    }
    QCoreApplication::postEvent(&Grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Shift));
    return false;
}

void EndEditWithoutStoring(TZurIrovodUdav& Grid, bool& CancelFlag, int Key, TShiftState Shift)
{
    FlagScope cancel(CancelFlag, true);
    Grid.DoneInplaceEdit(Key, Shift);
}

bool TZurIrovodUdav::SpecEditorKind(TEditorType Kind)
{
    return familyOf(Kind) != Family::None;
}

// ---------------------------------------------------------------------------------------------------------
// Factories: each editor is made on first use, a hidden and disabled child of the grid.

TGridSpin* TZurIrovodUdav::SpinEdit()
{
    if (!specEdit.FEditSpin) {
        TGridSpin* e = madeOnce<TGridSpin>(this, specEdit.FEditSpin);
        e->SetBorderStyle(bsNone);
        // The row decides the height, as for the other in-place editors (the combo's edit is fitted to the row):
        // a row lower than the font's minimum would otherwise get an editor reaching over the next row.
        e->SetAutoSize(false);
        e->SetIsWinXP(lifecycle.FIsWinXP);
        if (look.FTones.Background.BrushColor != clNone && !IsDesigning()) takeEditorTones(*e->Button());
    }
    return specEdit.FEditSpin;
}

TGridEditBtn* TZurIrovodUdav::EditBtn()
{
    if (!specEdit.EditBtn) {
        TGridEditBtn* e = madeOnce<TGridEditBtn>(this, specEdit.EditBtn);
        e->SetBorderStyle(bsNone);
        e->SetButtonCaption(QStringLiteral("..."));
        e->SetIsWinXP(lifecycle.FIsWinXP);
        if (look.FTones.Background.BrushColor != clNone && !IsDesigning()) takeEditorTones(*e->Button());
    }
    return specEdit.EditBtn;
}

TGridUnitEditBtn* TZurIrovodUdav::UnitEditBtn()
{
    if (!specEdit.UnitEditBtn) {
        TGridUnitEditBtn* e = madeOnce<TGridUnitEditBtn>(this, specEdit.UnitEditBtn);
        e->SetBorderStyle(bsNone);
        e->SetButtonCaption(QStringLiteral("..."));
    }
    return specEdit.UnitEditBtn;
}

TGridButton* TZurIrovodUdav::GridButton()
{
    return specEdit.GridButton ? specEdit.GridButton.data() : madeOnce<TGridButton>(this, specEdit.GridButton);
}

TGridDatePicker* TZurIrovodUdav::DateTimePicker()
{
    if (!specEdit.FEditDate) {
        TGridDatePicker* e = madeOnce<TGridDatePicker>(this, specEdit.FEditDate);
        e->OnCloseUp = [this](TObject* Sender) { DoDatePickerCloseUp(Sender); };
        e->OnDropDown = [this](TObject* Sender) { DoDatePickerDropDown(Sender); };
        e->OnChange = [this](TObject* Sender) { DoDatePickerChange(Sender); };
    }
    return specEdit.FEditDate;
}

TGridDateTimePicker* TZurIrovodUdav::DateAndTimePicker()
{
    if (!specEdit.FEditDateTime) {
        TGridDateTimePicker* e = madeOnce<TGridDateTimePicker>(this, specEdit.FEditDateTime);
        e->SetAutoTab(true);
        e->OnCloseUp = [this](TObject* Sender) { DoDatePickerCloseUp(Sender); };
        e->OnTimeChange = [this](TObject* Sender) { DoDateTimeChange(Sender); };
    }
    return specEdit.FEditDateTime;
}

void TZurIrovodUdav::destroySpecEditors()
{
    delete specEdit.FEditSpin.data();
    delete specEdit.EditBtn.data();
    delete specEdit.UnitEditBtn.data();
    delete specEdit.GridButton.data();
    delete specEdit.FEditDate.data();
    delete specEdit.FEditDateTime.data();
}

// ---------------------------------------------------------------------------------------------------------
// Notifications

void TZurIrovodUdav::DoEllipsClick(const QString& Value, QString& Result)
{
    Result = Value;
    if (!OnEllipsClick) return;
    QString S = Value;
    OnEllipsClick(this, DisplToRealCol(Col()), Row(), S);
    Result = S;
}

void TZurIrovodUdav::DoUnitChanged(TObject*, const QString& NewUnit)
{
    if (OnUnitChanged) OnUnitChanged(this, Col(), Row(), NewUnit);
}

void TZurIrovodUdav::DoDatePickerChange(TObject* Sender)
{
    auto* p = dynamic_cast<TCustomDateTimePicker*>(Sender);
    if (!p) return;
    // The picker's change notice reaches the grid first; an unchecked picker holds no date.
    const QDateTime picked = p->dateTime();
    const bool none = p->ShowCheckbox() && !p->Checked();
    DateTimeChangeNotify(none ? 0 : picked.date().year(), none ? 0 : picked.date().month(),
                         none ? 0 : picked.date().day(), picked.time().msecsSinceStartOfDay() / 86400000.0);
    if (!OnEditChange) return;
    const QString v = p->TimeKind() ? p->time().toString(LocaleTimeFormat(QLocale::LongFormat))
                                    : p->date().toString(currentLocaleSettings().shortDateFormat);
    OnEditChange(this, Col(), Row(), v);
}

void TZurIrovodUdav::DoDateTimeChange(TObject* Sender)
{
    auto* p = dynamic_cast<RAriRezeZidiDorazu*>(Sender);
    if (p && OnDateTimeChange) OnDateTimeChange(this, Col(), Row(), p->DateTime());
}

void TZurIrovodUdav::DoDatePickerCloseUp(TObject*)
{
    if (OnDatePickerCloseUp) OnDatePickerCloseUp(this, Row(), Col());
    if (FMouseActions.DirectDateClose()) HideInplaceEdit();
}

void TZurIrovodUdav::DoDatePickerDropDown(TObject*)
{
    TGridDatePicker* p = specEdit.FEditDate;
    if (TMonthCalendar* cal = p ? p->MonthCalendar() : nullptr) {
        cal->SetShowToday(p->ShowToday());
        cal->SetShowTodayCircle(p->ShowTodayCircle());
        cal->SetWeekNumbers(p->Weeknumbers());
        cal->setGridVisible(false);
        // The calendar at its minimum size and two pixels more, at the pop-up's top-left corner.
        const QSize size = cal->minimumSizeHint() + QSize(2, 2);
        // Fixed, so that the pop-up's layout (still holding the calendar's last size) does not undo it.
        cal->window()->setFixedSize(size);
        cal->setGeometry(0, 0, size.width(), size.height());
        cal->update();
    }
    if (OnDatePickerDropDown) OnDatePickerDropDown(this, Row(), Col());
}

// ---------------------------------------------------------------------------------------------------------
// Showing one over a cell (RC real column; R the cell's rectangle, W and H the editor's size)

void TZurIrovodUdav::showSpecEditor(int RC, int ARow, const TRect& R, const QString& Value, TColor Color,
                                    const TFont&)
{
    TGridEditState& ed = editing;
    const QRect cell(R.Left, R.Top, std::max(R.Right - R.Left - 1, 1), std::max(R.Bottom - R.Top - 1, 1));
    const QChar startKey = ed.FStartEditChar;
    // The cell's colour; the font stays the grid's, which every editor takes as its child.
    const auto look = [&](auto* e) { e->SetColor(Color); };
    switch (familyOf(ed.EditControl)) {
    case Family::Spin: {
        TGridSpin* e = SpinEdit();
        look(e);
        e->SetExcelStyleDecimalSeparator(ExcelStyleDecimalSeparator());
        DoGetEditorProp(RC, ARow, nullptr);
        if (ed.EditControl == edSpinEdit) {
            bool ok = false;
            const int v = Value.trimmed().toInt(&ok);
            e->SetSpinType(sptNormal);
            e->SetValue(ok ? v : 0);
        } else if (ed.EditControl == edFloatSpinEdit) {
            e->SetSpinType(sptFloat);
            e->SetText(NumberTextToFloatText(Value));
            e->SetFloatValue(e->FloatValue());
        } else if (ed.EditControl == edTimeSpinEdit) {
            e->SetText(Value);
            e->SetSpinType(sptTime);
        } else {
            const QDate q = QDate::fromString(Value.trimmed(), currentLocaleSettings().shortDateFormat);
            e->SetSpinType(sptDate);
            e->SetDateValue(q.isValid() ? QtToDateTime(q.startOfDay()) : now());
        }
        showAt(e, cell);
        postStartKey(e, startKey);
        if (ed.FSpinUpClick) e->UpClick();
        if (ed.FSpinDnClick) e->DownClick();
        ed.EditCtrl = e;
        break;
    }
    case Family::EditBtn: {
        TGridEditBtn* e = EditBtn();
        e->SetEditMask(ed.EditControl == edMaskEditBtn ? GetEditMask(RealToDisplCol(RC), ARow) : QString());
        e->SetText(Value);
        e->SetMaxLength(GetCellEditLimit());
        look(e);
        showAt(e, cell);
        postStartKey(e, startKey);
        ed.EditCtrl = e;
        break;
    }
    case Family::Unit: {
        TGridUnitEditBtn* e = UnitEditBtn();
        e->SetMaxLength(GetCellEditLimit());
        e->SetUnitID(QString());
        e->SetText(QString());
        DoGetEditorProp(RC, ARow, nullptr);
        e->SetTextAndUnit(Value);
        look(e);
        showAt(e, cell);
        postStartKey(e, startKey);
        ed.EditCtrl = e;
        break;
    }
    case Family::Button: {
        TGridButton* e = GridButton();
        e->SetText(Value);
        // One pixel larger on every side: the button covers the cell's lines.
        showAt(e, cell.adjusted(-1, -1, 1, 1));
        ed.EditCtrl = e;
        break;
    }
    case Family::Date: {
        TGridDatePicker* e = DateTimePicker();
        const bool timeKind = ed.EditControl == edTimeEdit;
        TDateTime D = now();
        if (timeKind) {
            TDateTime t = 0;
            if (readTime(Value, t)) D = std::floor(D) + t;
        } else if (OnCustomStrToDate) {
            OnCustomStrToDate(this, Value, D);
        } else if (TDateTime v = 0; readDateTime(Value, v)) {
            D = v;
            // A date on or beyond a limit opens just inside it.
            if (e->MaxDate() != 0 && D > e->MaxDate()) D = e->MaxDate() - 1;
            if (e->MinDate() != 0 && D <= e->MinDate()) D = e->MinDate() + 1;
        }
        e->SetTimeKind(timeKind);
        e->SetDateMode(ed.EditControl == edDateEditUpDown ? dmUpDown : dmComboBox);
        e->SetBaseDateTime(D);
        // The time picker is coloured before the editor-property event, the date picker after it.
        if (timeKind) look(e);
        DoGetEditorProp(RC, ARow, nullptr);
        if (!timeKind) look(e);
        showAt(e, cell);
        // The input starts in the first field.
        e->SelectField(0);
        if (!timeKind && FMouseActions.DirectDateDrop()) e->DropDownCalendar();
        if (!timeKind) postStartKey(e, startKey);
        ed.EditCtrl = e;
        break;
    }
    case Family::DateTime: {
        TGridDateTimePicker* e = DateAndTimePicker();
        TDateTime D = now();
        if (TDateTime v = 0; readDateTime(Value, v)) D = v;
        specEdit.FOriginalDateTime = D;
        e->SetKind(dkDateTime);
        e->SetDateTime(D);
        e->setFrame(false);
        DoGetEditorProp(RC, ARow, nullptr);
        look(e);
        // No EditCtrl: the focus moves between the picker's two parts.
        showAt(e, cell);
        e->SelectField(0);
        break;
    }
    case Family::None: break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Committing (RC real column). FCancelEdit: Esc ended the edit, the cell keeps its value.

void TZurIrovodUdav::commitSpecEditor(int RC, int ARow)
{
    TGridEditState& ed = editing;
    const bool store = !ed.FCancelEdit;
    QWidget* shown = nullptr;
    switch (familyOf(ed.EditControl)) {
    case Family::Spin: {
        TGridSpin* e = specEdit.FEditSpin;
        if (!e) break;
        ed.EditMode = false;
        if (!store) {
        } else if (e->AllowEmptyValue() && e->Text().trimmed().isEmpty()) {
            SetCellEx(RC, ARow, QString());
        } else if (ed.EditControl == edSpinEdit) {
            SetInts(RC, ARow, e->Value());
        } else if (ed.EditControl == edFloatSpinEdit) {
            SetFloats(RC, ARow, e->FloatValue());
        } else if (ed.EditControl == edTimeSpinEdit) {
            StoreEditorText(RC, ARow, e->Text());
        } else {
            SetDates(RC, ARow, e->DateValue());
        }
        shown = e;
        break;
    }
    case Family::EditBtn:
        if (!ed.EditMode || !specEdit.EditBtn) break;
        ed.EditMode = false;
        if (store) StoreEditorText(RC, ARow, specEdit.EditBtn->Text());
        shown = specEdit.EditBtn;
        break;
    case Family::Unit:
        if (!specEdit.UnitEditBtn) break;
        if (store) StoreEditorText(RC, ARow, specEdit.UnitEditBtn->TextAndUnit());
        ed.EditMode = false;
        shown = specEdit.UnitEditBtn;
        break;
    case Family::Button:
        ed.EditMode = false;
        shown = specEdit.GridButton;
        break;
    case Family::Date: {
        TGridDatePicker* e = specEdit.FEditDate;
        if (!e) break;
        if (store) {
            // Any way out of the edit (a Tab the picker leaves to the grid, a focus loss) stores a whole value.
            if (!e->CompleteTypedField() || !(e = specEdit.FEditDate)) break;
            StoreEditorText(RC, ARow, e->CommitText());
        }
        ed.EditMode = false;
        shown = e;
        break;
    }
    case Family::DateTime: {
        TGridDateTimePicker* e = specEdit.FEditDateTime;
        if (!e) break;
        if (store) {
            const QDateTime v = DateTimeToQt(e->DateTime());
            const QString text = v.date().toString(currentLocaleSettings().shortDateFormat) + u' ' +
                                 v.time().toString(LocaleTimeFormat(QLocale::ShortFormat));
            StoreEditorText(RC, ARow, e->Checked() ? text : QString());
        }
        ed.EditMode = false;
        shown = e;
        break;
    }
    default: break;
    }
    if (!shown) return;
    // The edit is over also for the editors that end without a validation (the button, the date-and-time picker).
    ed.FEditing = false;
    // Put away: the grid takes the focus first, so the editor's exit finds no open editor.
    if (shown->hasFocus() || shown->isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
    putAway(shown);
    if (ed.EditCtrl == shown) ed.EditCtrl = nullptr;
}

bool TZurIrovodUdav::specEditorText(QString& Text)
{
    QWidget* e = nullptr;
    switch (familyOf(editing.EditControl)) {
    case Family::Spin: e = specEdit.FEditSpin; break;
    case Family::EditBtn: e = specEdit.EditBtn; break;
    case Family::Unit:
        if (!specEdit.UnitEditBtn) return false;
        Text = specEdit.UnitEditBtn->TextAndUnit();
        return true;
    case Family::Date:
        if (!specEdit.FEditDate) return false;
        Text = specEdit.FEditDate->Text();
        return true;
    default: return false;
    }
    if (auto* edit = qobject_cast<TCustomMaskEdit*>(e)) {
        Text = edit->Text();
        return true;
    }
    return false;
}
