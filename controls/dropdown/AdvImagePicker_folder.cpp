#include "controls/dropdown/AdvImagePicker_folder.h"

#include <QDir>
#include <QFileInfo>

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
    const QStringList names = dir.entryList({mask}, QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& name : names) {
        if (int(out.size()) >= Limits.MaxEntries) break;
        TFolderPicture p;
        p.FileName = name;
        const QString file = dir.filePath(name);
        if (QFileInfo(file).isFile()) p.Picture = platform::LoadPictureFromFile(file, nullptr, Limits.Picture);
        out.push_back(std::move(p));
    }
    return out;
}
