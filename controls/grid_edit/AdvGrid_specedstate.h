// State and events of the grid's spin, edit-button, unit, button and date/time editors (the editors are
// children of the grid, created on first use).
#pragma once

#include "platform/DateUtils.h"
#include "platform/Types.h"

#include <QPointer>
#include <QString>

#include <functional>

class TGridSpin;
class TGridEditBtn;
class TGridUnitEditBtn;
class TGridButton;
class TGridDatePicker;
class TGridDateTimePicker;

using TSpinClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, int AValue, bool UpDown)>;
using TFloatSpinClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, double AValue, bool UpDown)>;
using TDateTimeSpinClickEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, TDateTime AValue, bool UpDown)>;
using TEllipsClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, QString& S)>;
using TUnitChangedEvent = std::function<void(TObject* Sender, int ACol, int ARow, const QString& NewUnit)>;
using TDatePickerEvent = std::function<void(TObject* Sender, int ARow, int ACol)>;
using TCustomStrToDateEvent = std::function<void(TObject* Sender, const QString& Value, TDateTime& ADate)>;

struct TGridSpecEditState {
    QPointer<TGridSpin> FEditSpin;
    QPointer<TGridEditBtn> EditBtn;
    QPointer<TGridUnitEditBtn> UnitEditBtn;
    QPointer<TGridButton> GridButton;
    QPointer<TGridDatePicker> FEditDate;
    QPointer<TGridDateTimePicker> FEditDateTime;
    // The value loaded into the date-and-time picker when its edit began (Esc goes back to its date).
    TDateTime FOriginalDateTime = 0;
};
