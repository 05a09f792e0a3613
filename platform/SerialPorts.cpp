#include "platform/SerialPorts.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace platform {

QStringList ProbeSerialPorts(const QString& sysClassTty)
{
    static const QRegularExpression name(QStringLiteral("^(ttyS|ttyUSB|ttyACM|ttyAMA|rfcomm)(\\d+)$"));
    struct Port {
        QString kind;
        int number;
    };
    std::vector<Port> ports;
    const QDir dir(sysClassTty);
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const auto m = name.match(entry);
        if (!m.hasMatch()) continue;
        // A port with hardware behind it has a "device" link; legacy ttyS entries without one are placeholders.
        if (!QFileInfo::exists(dir.filePath(entry + QStringLiteral("/device")))) continue;
        ports.push_back({m.captured(1), m.captured(2).toInt()});
    }
    std::sort(ports.begin(), ports.end(), [](const Port& a, const Port& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.number < b.number;
    });
    QStringList out;
    for (const Port& p : ports) out << p.kind + QString::number(p.number);
    return out;
}

QString SerialPortDevicePath(const QString& portName) { return QStringLiteral("/dev/") + portName; }

}  // namespace platform
