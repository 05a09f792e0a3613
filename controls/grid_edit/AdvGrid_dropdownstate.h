// State of the grid's drop-down editors: the wrapper of each drop-down kind, created on first use, and the
// events of this area.
#pragma once

#include "controls/foundation/AdvObj.h"

#include <QPointer>

#include <array>
#include <functional>

class TAdvCustomDropDown;
class TGridTrackbarDropDown;
class TGridMemoDropDown;
class TGridCalculatorDropDown;
class TGridTimepickerDropDown;
class TGridDetailPickerDropDown;
class TGridGridDropDown;
class TGridColorDropDown;
class TGridAdvGridDropDown;
class TGridImageDropDown;

// A header or footer button of an open drop-down editor was clicked (ACol, ARow: the grid's current cell).
using TDropDownButtonClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, int ButtonIndex)>;
// The image picker's choice, before it goes into the cell (real column); the handler may change it.
using TImageSelectedEvent = std::function<void(TObject* Sender, int ACol, int ARow, int& ImageIndex)>;
// The image picker's selection changed while it edits the current cell.
using TImageSelectEvent = std::function<void(TObject* Sender, int ACol, int ARow, int ItemIndex)>;
// The colour picker's choice and its text, before they go into the cell (real column); the handler may change
// both.
using TColorSelectedEvent = std::function<void(TObject* Sender, int ACol, int ARow, TColor& AColor, QString& AText)>;
// The colour picker's selection changed while it edits the current cell.
using TColorSelectEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, TColor AColor, const QString& AText)>;

struct TGridDropDownState {
    // One slot per editor kind; a slot stays empty until its kind is first edited. Guarded: the grid
    // deletes them itself before it goes, and nothing else may hold on to a deleted one.
    std::array<QPointer<TAdvCustomDropDown>, EditorTypeCount> FEditors{};
};
