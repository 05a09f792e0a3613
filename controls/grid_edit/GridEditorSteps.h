// Steps the grid's spin, edit-button, unit, button and date editors share: finding their grid, leaving the
// editor by Tab, and ending an edit by Esc without storing the editor's value.
#pragma once

#include "platform/InplaceCtrls.h"
#include "platform/DateUtils.h"

#include <QString>

class QWidget;
class TZurIrovodUdav;

// The owner of a grid editor, which must be a grid (another owner is a cast error, platform::EInvalidCast).
TZurIrovodUdav* GridOwnerOf(QWidget* AOwner);
// Tab accepted in an editor that claims it. With goTabs the edit ends, the grid takes the focus and the cursor
// moves on (back with Shift): true. Without goTabs a Tab key-down is posted to the grid: false (the caller goes
// on ending the edit).
bool TabOutOfEditor(TZurIrovodUdav& Grid, int Key, TShiftState Shift);
// Ends the edit by Key as the editor's keys do, but the cell keeps the text it has (Esc).
void EndEditWithoutStoring(TZurIrovodUdav& Grid, bool& CancelFlag, int Key, TShiftState Shift);
// A cell text as a date and time (the short date, optionally with a long or short time, else ISO text);
// false when none of them reads it.
bool ReadCellDateTime(const QString& Value, TDateTime& Out);
