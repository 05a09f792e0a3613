// Fuzz target of the picture loader: format detection and decoding of every supported format, the JPEG codec
// on its own, and the mini-HTML picture with its GIF frame splicing and animation steps. The corpus holds
// tiny valid BMP, PNG, ICO, GIF and JPEG files and truncated copies of some of them.
#include "controls/foundation/PictureContainer.h"
#include "platform/ClassErrors_grid.h"
#include "platform/Pictures.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

namespace {

// Smaller bounds than the program's keep each run short; the checks are the same.
platform::PictureLimits fuzzLimits()
{
    platform::PictureLimits limits;
    limits.maxSide = 2048;
    limits.maxPixels = 1024 * 1024;
    limits.maxBytes = 1024 * 1024;
    return limits;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt's image format plug-ins are found through the application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1024 * 1024) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const platform::PictureLimits limits = fuzzLimits();

    QString error;
    const QImage image = platform::DecodePicture(bytes, &error, limits);
    if (!image.isNull() && (image.width() > limits.maxSide || image.height() > limits.maxSide)) __builtin_trap();
    if (image.isNull() && error.isEmpty()) __builtin_trap();

    const QImage jpeg = platform::DecodeJpeg(bytes, nullptr, limits);
    if (!jpeg.isNull() && qint64(jpeg.width()) * jpeg.height() <= 64 * 64) {
        QByteArray encoded;
        if (!platform::EncodeJpeg(jpeg, encoded, 80) || platform::DecodeJpeg(encoded).size() != jpeg.size()) __builtin_trap();
    }

    // The picture of the mini-HTML store decodes with the program's own, larger bounds: only inputs that the
    // fuzzing bounds did not refuse as too large go there.
    if (size <= 64 * 1024 && !error.contains(QLatin1String("too large"))) {
        THTMLPicture pic;
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        // Bytes that do not decode raise the picture's plain error, from every step that decodes.
        const auto decoding = [](auto step) {
            try {
                step();
            } catch (const platform::Exception&) {
            }
        };
        decoding([&] { pic.LoadFromStream(&buffer); });
        const int frames = pic.FrameCount();
        for (int f = 2; f <= frames && f <= 4; ++f) decoding([&] { pic.SetFrame(f); });
        for (int i = 0; i < 6; ++i) decoding([&] { pic.Step(); });
        (void)pic.FrameTime(frames);
        (void)pic.MaxWidth();
        (void)pic.MaxHeight();
    }
    return 0;
}
