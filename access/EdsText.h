// What the two data sheet writers share: the moment of writing and the text file they save.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace eds {

// The local date and time of writing. Tests set a fixed clock; an empty one restores the system's.
QDateTime Now();
void SetClockForTesting(std::function<QDateTime()> clock);

// The lines as the sheet file holds them: 8-bit text, every line ended by CR LF, the last one included.
// The sheets are ASCII; anything else would be a fault of the builder and is written as "?".
QByteArray FileBytes(const QStringList& lines);

// Writes the sheet whole through the atomic writer, so a failed write leaves any earlier file as it was.
// A failure is shown in an error box with the class library's message and the system's reason; false then.
bool SaveLines(const QString& fileName, const QStringList& lines);

// The writers' own messages in the text table, after the main window's block; a line with the reason follows.
enum EdsMessageText {
    Text_CANopen_Eds_Not_Written = 51,  // a table file could not be read
};

// Upper-case hexadecimal of the value's 32 bits, zero-padded to at least `digits` digits, no prefix.
QString Hex(qint64 value, int digits);

}  // namespace eds
