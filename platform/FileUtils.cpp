#include "platform/FileUtils.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>

namespace platform {

namespace {
QString& programDirOverride()
{
    static QString dir;
    return dir;
}
}  // namespace

bool DirectoryExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

bool FileExists(const QString& path)
{
    if (path.isEmpty()) return false;
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

bool ForceDirectories(const QString& path)
{
    if (path.isEmpty()) return false;
    return QDir().mkpath(path) && DirectoryExists(path);
}

bool CreateDir(const QString& path)
{
    if (path.isEmpty()) return false;
    return QDir().mkdir(path);
}

QString IncludeTrailingPathDelimiter(const QString& dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

QString JoinPath(const QString& dir, const QString& name) { return IncludeTrailingPathDelimiter(dir) + name; }

bool WriteFileAtomic(const QString& path, const QByteArray& data, QString* error)
{
    if (path.isEmpty()) {
        if (error) *error = QStringLiteral("no file name");
        return false;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    if (f.write(data) != data.size()) {
        if (error) *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

bool ReadFileBytes(const QString& path, QByteArray& data, QString* error, qint64 maxBytes)
{
    data.clear();
    if (path.isEmpty()) {
        if (error) *error = QStringLiteral("no file name");
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    if (f.size() > maxBytes) {
        if (error) *error = QStringLiteral("file too large");
        return false;
    }
    data = f.read(maxBytes + 1);
    if (data.size() > maxBytes) {
        data.clear();
        if (error) *error = QStringLiteral("file too large");
        return false;
    }
    return true;
}

QString DecodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d.decode(bytes.mid(2));
    }
    // Windows-1252: Latin-1 but for 0x80..0x9F (undefined positions map to the same code point).
    static const char16_t k80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                     0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                     0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString out;
    out.resize(bytes.size());
    QChar* p = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        p[i] = (b >= 0x80 && b <= 0x9F) ? QChar(k80[b - 0x80]) : QChar(b);
    }
    return out;
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
            start = i + 1;
        }
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

bool ReadTextLines(const QString& path, QStringList& lines, QString* error, qint64 maxBytes)
{
    lines.clear();
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes, error, maxBytes)) return false;
    lines = SplitLines(DecodeText(bytes));
    return true;
}

QString ProgramDir()
{
    if (!programDirOverride().isEmpty()) return programDirOverride();
    QString d = QCoreApplication::applicationDirPath();
    while (d.size() > 1 && d.endsWith(QLatin1Char('/'))) d.chop(1);
    return d;
}

void SetProgramDirForTesting(const QString& dir)
{
    QString d = dir;
    while (d.size() > 1 && d.endsWith(QLatin1Char('/'))) d.chop(1);
    programDirOverride() = d;
}

namespace {
std::function<bool(const QString&)>& shellOpenHandler()
{
    static std::function<bool(const QString&)> h;
    return h;
}
}  // namespace

void SetShellOpenHandler(std::function<bool(const QString&)> handler) { shellOpenHandler() = std::move(handler); }

bool ShellOpen(const QString& target)
{
    if (shellOpenHandler()) return shellOpenHandler()(target);
    const QUrl url = QUrl::fromUserInput(target);
    return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace platform
