// The clock, the file form and the atomic save of the data sheet writers.
#include "access/EdsText.h"

#include "platform/Modal.h"
#include "platform/Streams.h"

namespace eds {

namespace {
std::function<QDateTime()>& clock()
{
    static std::function<QDateTime()> c;
    return c;
}
}  // namespace

QDateTime Now() { return clock() ? clock()() : QDateTime::currentDateTime(); }

void SetClockForTesting(std::function<QDateTime()> c) { clock() = std::move(c); }

QByteArray FileBytes(const QStringList& lines)
{
    QByteArray out;
    qsizetype size = 0;
    for (const QString& l : lines) size += l.size() + 2;
    out.reserve(size);
    for (const QString& l : lines) {
        for (const QChar c : l) out += c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?';
        out += "\r\n";
    }
    return out;
}

bool SaveLines(const QString& fileName, const QStringList& lines)
{
    const platform::TMemoryStream bytes(FileBytes(lines));
    try {
        bytes.SaveToFile(fileName);
    } catch (const platform::EStreamError& e) {
        // The class library's own report of a file it cannot create.
        MessageDlg(QString::fromStdString(e.what()), mtError, mbOK);
        return false;
    }
    return true;
}

QString Hex(qint64 value, int digits)
{
    const auto bits = static_cast<quint32>(value);
    return QString::number(bits, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

}  // namespace eds
