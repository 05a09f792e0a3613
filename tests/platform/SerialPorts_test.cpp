// Serial ports are found from the kernel's tty class without opening them.
#include "platform/SerialPorts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SerialPorts, ListsPortsWithADeviceInOrder)
{
    QTemporaryDir sys;
    auto port = [&](const QString& name, bool device) {
        QDir().mkpath(sys.filePath(name));
        if (device) QDir().mkpath(sys.filePath(name + QStringLiteral("/device")));
    };
    port(QStringLiteral("ttyUSB10"), true);
    port(QStringLiteral("ttyUSB2"), true);
    port(QStringLiteral("ttyS0"), true);
    port(QStringLiteral("ttyS1"), false);  // placeholder without hardware
    port(QStringLiteral("tty0"), true);    // a console, not a serial port
    port(QStringLiteral("ttyACM0"), true);
    // 8250 ports: a UART type of 0 is a placeholder with no UART behind it, even with its device link.
    auto uartType = [&](const QString& name, const QByteArray& type) {
        port(name, true);
        QFile f(sys.filePath(name + QStringLiteral("/type")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(type);
    };
    uartType(QStringLiteral("ttyS0"), "4\n");
    uartType(QStringLiteral("ttyS2"), "0\n");
    uartType(QStringLiteral("ttyS3"), "0");
    EXPECT_EQ(platform::ProbeSerialPorts(sys.path()), (QStringList{QStringLiteral("ttyACM0"), QStringLiteral("ttyS0"),
                                                                   QStringLiteral("ttyUSB2"), QStringLiteral("ttyUSB10")}));
    EXPECT_TRUE(platform::ProbeSerialPorts(sys.filePath(QStringLiteral("missing"))).isEmpty());
    EXPECT_EQ(platform::SerialPortDevicePath(QStringLiteral("ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
}

// Each kind of port has its own band of COM numbers, so a port keeps its number while others come and go.
TEST(SerialPorts, ComNumbersStayWithTheirDevices)
{
    const std::pair<const char*, int> names[] = {{"ttyS0", 1},    {"ttyS31", 32},   {"ttyUSB0", 33}, {"ttyUSB31", 64},
                                                 {"ttyACM0", 65},  {"ttyAMA3", 100}, {"rfcomm31", 160}, {"ttyS32", 0},
                                                 {"ttyUSB01", 0},  {"tty0", 0},      {"ttyXYZ1", 0},  {"", 0}};
    for (const auto& [name, number] : names) {
        EXPECT_EQ(platform::ComPortNumber(QString::fromLatin1(name)), number) << name;
        if (number) EXPECT_EQ(platform::ComPortName(number), QString::fromLatin1(name));
    }
    for (const int outside : {0, -1, 161, 1000}) EXPECT_TRUE(platform::ComPortName(outside).isEmpty()) << outside;

    QTemporaryDir sys;
    for (const char* port : {"ttyUSB1", "ttyS4", "ttyACM0", "ttyUSB40"}) QDir().mkpath(sys.filePath(QString::fromLatin1(port) + QStringLiteral("/device")));
    EXPECT_EQ(platform::ProbeComPorts(sys.path()), (QList<int>{5, 34, 65})) << "ascending; ttyUSB40 has no number";
}
