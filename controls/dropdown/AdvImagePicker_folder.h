// Pictures of a folder for the image picker: every entry that a search path with a file mask names,
// its picture read by the reader its extension names, within fixed bounds.
#pragma once

#include "platform/Pictures.h"

#include <QImage>
#include <QString>

#include <vector>

struct TFolderPicture {
    QString FileName;  // the entry's name
    QImage Picture;    // null when the entry could not be read as a picture
};

struct TFolderPictureLimits {
    platform::PictureLimits Picture{8192, 16LL * 1024 * 1024, 32LL * 1024 * 1024};
};

// AFolder is a folder followed by a file mask ("/pictures/*.png"); the entries of the folder that match
// the mask come in the file system's order, folders included ("." and ".." too when the mask matches them;
// a folder named without a mask is the one entry). The mask is matched as the system's file search
// matches it: without regard to letter case, "*." names without an extension, ".*" at the end also names
// without a dot, and a '?' at the end or before a dot may match nothing.
// An entry that cannot be read, is too large, or is no picture of the kind its extension names gets a null
// picture. Nothing is reported.
std::vector<TFolderPicture> ReadFolderPictures(const QString& AFolder, const TFolderPictureLimits& Limits = {});
