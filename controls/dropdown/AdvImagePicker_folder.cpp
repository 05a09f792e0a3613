#include "controls/dropdown/AdvImagePicker_folder.h"

#include "platform/FileUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The file search's mask: '*' and '?' as wildcards, and a mask ending in ".*" also takes names without an
// extension ("*.*" takes every entry).
QRegularExpression maskExpression(const QString& Mask)
{
    const auto wildcard = [](const QString& m) {
        QString re;
        for (QChar c : m) {
            if (c == u'*') re += QStringLiteral(".*");
            else if (c == u'?') re += u'.';
            else re += QRegularExpression::escape(QString(c));
        }
        return re;
    };
    QString re = Mask.endsWith(QStringLiteral(".*")) ? wildcard(Mask.chopped(2)) + QStringLiteral("(\\..*)?")
                                                     : wildcard(Mask);
    return QRegularExpression(QRegularExpression::anchoredPattern(re), QRegularExpression::DotMatchesEverythingOption);
}

// The reader a file's extension names; none for other extensions.
platform::PictureFormat formatOfExtension(const QString& Name)
{
    using platform::PictureFormat;
    const QString ext = QFileInfo(Name).suffix().toLower();
    if (ext == u"bmp") return PictureFormat::Bmp;
    if (ext == u"png") return PictureFormat::Png;
    if (ext == u"ico") return PictureFormat::Ico;
    if (ext == u"gif") return PictureFormat::Gif;
    if (ext == u"jpg" || ext == u"jpeg" || ext == u"jpe" || ext == u"jfif") return PictureFormat::Jpeg;
    return PictureFormat::Unknown;
}

// The picture as its extension's reader reads it: a file whose content is of another kind is no picture.
QImage loadByExtension(const QString& File, const platform::PictureLimits& Limits)
{
    const platform::PictureFormat expected = formatOfExtension(File);
    if (expected == platform::PictureFormat::Unknown) return {};
    QByteArray bytes;
    if (!platform::ReadFileBytes(File, bytes, nullptr, Limits.maxBytes)) return {};
    if (platform::DetectPictureFormat(bytes) != expected) return {};
    return platform::DecodePicture(bytes, nullptr, Limits);
}

}  // namespace

std::vector<TFolderPicture> ReadFolderPictures(const QString& AFolder, const TFolderPictureLimits& Limits)
{
    std::vector<TFolderPicture> out;
    // The last part of the path is the mask, the rest the folder searched: a folder named without a mask is
    // found as one entry of its parent, and "." and ".." are entries like any other.
    const QString path = QDir::fromNativeSeparators(AFolder);
    const int slash = path.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : path.left(slash));
    const QString mask = path.mid(slash + 1);
    if (mask.isEmpty()) return out;
    QDir dir(folder);
    if (!dir.exists()) return out;
    const QRegularExpression match = maskExpression(mask);
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& name : names) {
        if (!match.match(name).hasMatch()) continue;
        TFolderPicture p;
        p.FileName = name;
        const QString file = dir.filePath(name);
        if (QFileInfo(file).isFile()) p.Picture = loadByExtension(file, Limits.Picture);
        out.push_back(std::move(p));
    }
    return out;
}
