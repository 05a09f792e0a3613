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
    EXPECT_EQ(platform::ProbeSerialPorts(sys.path()), (QStringList{QStringLiteral("ttyACM0"), QStringLiteral("ttyS0"),
                                                                   QStringLiteral("ttyUSB2"), QStringLiteral("ttyUSB10")}));
    EXPECT_TRUE(platform::ProbeSerialPorts(sys.filePath(QStringLiteral("missing"))).isEmpty());
    EXPECT_EQ(platform::SerialPortDevicePath(QStringLiteral("ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
}
