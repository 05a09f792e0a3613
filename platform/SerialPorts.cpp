#include "platform/SerialPorts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace platform {

namespace {
bool uartTypeUnknown(const QString& typeFile)
{
    QFile f(typeFile);
    if (!f.open(QIODevice::ReadOnly)) return false;  // not a serial-core port: its device stands for it
    bool ok = false;
    const int type = f.read(32).trimmed().toInt(&ok);
    return ok && type == 0;
}
}  // namespace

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
        // The 8250 driver registers its legacy ports with a device even when no UART answers there: their
        // UART type reads 0 (unknown), and opening them fails.
        if (uartTypeUnknown(dir.filePath(entry + QStringLiteral("/type")))) continue;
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

namespace {
constexpr int kBand = 32;
const char* const kBands[] = {"ttyS", "ttyUSB", "ttyACM", "ttyAMA", "rfcomm"};
}  // namespace

int ComPortNumber(const QString& portName)
{
    static const QRegularExpression name(QStringLiteral("^([A-Za-z]+)(0|[1-9]\\d{0,2})$"));
    const auto m = name.match(portName);
    if (!m.hasMatch()) return 0;
    const int index = m.captured(2).toInt();
    if (index >= kBand) return 0;
    for (int b = 0; b < static_cast<int>(std::size(kBands)); ++b)
        if (m.captured(1) == QLatin1String(kBands[b])) return b * kBand + index + 1;
    return 0;
}

QString ComPortName(int number)
{
    if (number < 1 || number > kBand * static_cast<int>(std::size(kBands))) return {};
    const int b = (number - 1) / kBand;
    return QLatin1String(kBands[b]) + QString::number((number - 1) % kBand);
}

QList<int> ProbeComPorts(const QString& sysClassTty)
{
    QList<int> numbers;
    for (const QString& port : ProbeSerialPorts(sysClassTty))
        if (const int n = ComPortNumber(port)) numbers.append(n);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}  // namespace platform
