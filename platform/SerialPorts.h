// Which serial ports exist, found without opening them (opening a port would toggle its modem lines).
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Device names (e.g. "ttyS0", "ttyUSB0", "ttyACM0") of the serial ports backed by a device (a UART of
// known type where the kernel tells one), in ascending
// order by kind and then number. sysClassTty is the kernel's tty class folder; tests point it elsewhere.
QStringList ProbeSerialPorts(const QString& sysClassTty = QStringLiteral("/sys/class/tty"));

// The device path of a port name ("/dev/ttyUSB0").
QString SerialPortDevicePath(const QString& portName);

// The program names serial ports "COMn". Each kind of device has a fixed band of 32 numbers, so a port
// keeps its number while others come and go: ttyS0..31 are COM1..32, ttyUSB0..31 COM33..64, ttyACM0..31
// COM65..96, ttyAMA0..31 COM97..128, rfcomm0..31 COM129..160. 0 / empty for what lies outside the bands.
int ComPortNumber(const QString& portName);
QString ComPortName(int number);

// The COM numbers of the ports the probe finds, ascending (ports outside the bands are left out).
QList<int> ProbeComPorts(const QString& sysClassTty = QStringLiteral("/sys/class/tty"));

}  // namespace platform
