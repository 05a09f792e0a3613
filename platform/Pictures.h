// Picture loading: BMP, PNG, ICO and GIF through Qt's readers, JPEG through libjpeg, from bytes, files,
// streams and the program's resources; JPEG encoding. Outside data is checked before it is decoded: a
// truncated, malformed or oversized picture gives an empty QImage and a reason, never a crash.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

class QIODevice;

namespace platform {

enum class PictureFormat { Unknown, Bmp, Png, Ico, Jpeg, Gif };

// Bounds applied before any pixel memory is allocated.
struct PictureLimits {
    int maxSide = 16384;                      // pixels per side
    qint64 maxPixels = 48LL * 1024 * 1024;    // width x height
    qint64 maxBytes = 64LL * 1024 * 1024;     // encoded size
};

// The format named by the leading bytes (magic numbers), Unknown for anything else (metafiles included).
PictureFormat DetectPictureFormat(const QByteArray& bytes);

// Decodes a whole picture file held in memory; an empty image (and a reason) when it is not a supported,
// complete picture within the limits.
QImage DecodePicture(const QByteArray& bytes, QString* error = nullptr, const PictureLimits& limits = {});
QImage LoadPictureFromFile(const QString& path, QString* error = nullptr, const PictureLimits& limits = {});
// Reads the device from its current position to its end (at most limits.maxBytes) and decodes that.
QImage LoadPictureFromStream(QIODevice& device, QString* error = nullptr, const PictureLimits& limits = {});

// The JPEG codec on its own. Corrupt or truncated data never ends the program: libjpeg's errors return here.
QImage DecodeJpeg(const QByteArray& bytes, QString* error = nullptr, const PictureLimits& limits = {});
// Encodes an image as a baseline JPEG (quality 1..100, clamped); false with a reason for an empty image.
bool EncodeJpeg(const QImage& image, QByteArray& out, int quality = 90, QString* error = nullptr);

// The program's resources are Qt resources under ResourceRoot(). A name is found as given or upper-cased
// (resource names ignore case), either bare or with one of the picture extensions.
QString ResourceRoot();
bool FindResource(const QString& name, QString* path = nullptr);
bool ReadResourceBytes(const QString& name, QByteArray& bytes, qint64 maxBytes = 64LL * 1024 * 1024);
QImage LoadPictureFromResource(const QString& name, QString* error = nullptr, const PictureLimits& limits = {});

// Resource pictures decoded once and kept by name (bitmaps drawn by name, such as button glyphs). A missing
// or undecodable resource is remembered as an empty image so that painting does not retry it every time.
// GUI thread only.
class PictureCache {
public:
    QImage Picture(const QString& name);
    bool Contains(const QString& name) const { return pictures_.contains(name); }
    int Count() const { return int(pictures_.size()); }
    void Clear() { pictures_.clear(); }

private:
    QHash<QString, QImage> pictures_;
};

// The program's shared cache of resource pictures.
PictureCache& ResourcePictures();

}  // namespace platform
