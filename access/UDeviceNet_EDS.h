// The DeviceNet electronic data sheet of the converter as a slave: a fixed text with the moment of
// writing and an embedded icon.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The maker's DeviceNet vendor code and the product code, in decimal.
QString EDS_Vendor_Code();
QString EDS_Product_Code();

// Date MM-DD-YYYY and time HH:MM:SS (24 hours) of one moment: the writer reads the clock once, so the
// two can never straddle midnight.
QString EDS_Date_Text(const QDateTime& when);
QString EDS_Time_Text(const QDateTime& when);

// The icon file the sheet embeds: one 48 x 48 image of 32 bits per pixel with its mask (9662 bytes).
QByteArray DeviceNet_EDS_Icon();

// The 272 lines of the sheet written at `when`.
QStringList DeviceNet_EDS_Lines(const QDateTime& when);

// Builds the sheet at the clock's moment and writes it whole to FileName. A failure is shown in an error
// box and leaves FileName as it was; false then.
bool Write_DeviceNet_EDS(const QString& FileName);
