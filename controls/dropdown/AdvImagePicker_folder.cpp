#include "controls/dropdown/AdvImagePicker_folder.h"

#include <QDir>
#include <QFileInfo>

std::vector<TFolderPicture> ReadFolderPictures(const QString& AFolder, const TFolderPictureLimits& Limits)
{
    std::vector<TFolderPicture> out;
    QString folder = AFolder, mask = QStringLiteral("*");
    const QFileInfo whole(AFolder);
    if (!whole.isDir()) {
        folder = whole.path();
        mask = whole.fileName().isEmpty() ? QStringLiteral("*") : whole.fileName();
    }
    QDir dir(folder);
    if (!dir.exists()) return out;
    const QStringList names =
        dir.entryList({mask}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names) {
        if (int(out.size()) >= Limits.MaxEntries) break;
        TFolderPicture p;
        p.FileName = name;
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isFile()) p.Picture = platform::LoadPictureFromFile(path, nullptr, Limits.Picture);
        out.push_back(std::move(p));
    }
    return out;
}
