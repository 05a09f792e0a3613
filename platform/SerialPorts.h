// Which serial ports exist, found without opening them (opening a port would toggle its modem lines).
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Device names (e.g. "ttyS0", "ttyUSB0", "ttyACM0") of the serial ports backed by a device, in ascending
// order by kind and then number. sysClassTty is the kernel's tty class folder; tests point it elsewhere.
QStringList ProbeSerialPorts(const QString& sysClassTty = QStringLiteral("/sys/class/tty"));

// The device path of a port name ("/dev/ttyUSB0").
QString SerialPortDevicePath(const QString& portName);

}  // namespace platform
