// Picture loading: formats, sources (bytes, file, stream, resources), the resource cache, refusal of truncated,
// malformed and oversized data, and JPEG coding.
#include "platform/Pictures.h"

#include "common/ResourceBundle.h"
#include "common/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

using namespace platform;

namespace {

// A small picture with distinct colours in every corner, so that flips and channel swaps show.
QImage samplePicture(int w = 7, int h = 5)
{
    // Width and height must be at least 2, because the gradients divide by w - 1 and h - 1.
    QImage img(w, h, QImage::Format_RGB32);
    // Red grows to the right and green downwards, so at 7 x 5 the corners are (0, 0, 30), (255, 0,
    // 30), (0, 255, 30) and (255, 255, 30). Blue alternates like a chessboard, so a shift by one
    // pixel shows as well.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / (w - 1), y * 255 / (h - 1), (x + y) % 2 ? 200 : 30));
    return img;
}

QByteArray encodeWithQt(const QImage& img, const char* format)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // EXPECT and not ASSERT, since the fatal form can only be used in functions that return void.
    EXPECT_TRUE(img.save(&buf, format)) << format;
    return bytes;
}

QByteArray encodeJpeg(const QImage& img, int quality = 90)
{
    QByteArray bytes;
    EXPECT_TRUE(EncodeJpeg(img, bytes, quality));
    return bytes;
}

// A progressive JPEG, written with libjpeg directly (the product only writes baseline files).
QByteArray encodeProgressiveJpeg(const QImage& img)
{
    // Three bytes per pixel in the order red, green, blue, which is what JCS_RGB with 3 components
    // reads.
    const QImage rgb = img.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error handler has to be in place before the compressor is created, because creating it
    // can already report errors.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer and size 0, libjpeg allocates the memory itself and leaves it to the
    // caller to free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space set above, and the progressive scan script
    // depends on the components the defaults set up, so this order matters.
    jpeg_set_defaults(&cinfo);
    jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Asking for each row's address copes with the padding QImage may put at the end of a row.
        // The cast is there because libjpeg takes non-const rows, though it only reads them.
        JSAMPROW p = const_cast<JSAMPLE*>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Buffer and size are final only after jpeg_finish_compress, and the bytes must be copied
    // before the buffer is freed; jpeg_destroy_compress does not free it.
    const QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return bytes;
}

// The smallest complete GIF: one white 1 x 1 frame.
const QByteArray tinyGif = QByteArray::fromHex("4749463839610100010080" "0000" "ffffff000000" "21f9040000000000"
                                               "2c000000000100010000" "0202440100" "3b");

bool samePixels(const QImage& a, const QImage& b)
{
    // Equal sizes keep every pixel access below in range for both pictures.
    if (a.size() != b.size()) return false;
    // Both go through RGB32, so storage format and alpha play no part in the comparison.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c)
            if (x.pixel(c, r) != y.pixel(c, r)) return false;
    return true;
}

double meanDifference(const QImage& a, const QImage& b)
{
    // Both pictures must have the same size and must not be empty. The result is the mean per
    // channel: a picture off by 6 in one channel only gives 2.0.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r) {
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * x.width() * x.height());
}

void putLe32(QByteArray& b, int at, quint32 v)
{
    // The lowest byte goes first: 100000 is 0x000186A0 and is stored as A0 86 01 00. The four
    // bytes must already exist in the array.
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

}  // namespace

// ---- formats ----

TEST(Pictures, LosslessFormatsDecodeToTheSamePixels)
{
    const QImage img = samplePicture();
    struct Case {
        const char* format;
        PictureFormat expected;
    };
    for (const Case& c : {Case{"bmp", PictureFormat::Bmp}, Case{"png", PictureFormat::Png}, Case{"ico", PictureFormat::Ico}}) {
        SCOPED_TRACE(c.format);
        const QByteArray bytes = encodeWithQt(img, c.format);
        // The format is told from the bytes alone; no file name or extension is passed.
        EXPECT_EQ(DetectPictureFormat(bytes), c.expected);
        QString error;
        const QImage decoded = DecodePicture(bytes, &error);
        ASSERT_FALSE(decoded.isNull()) << error.toStdString();
        EXPECT_TRUE(samePixels(decoded, img));
    }
}

TEST(Pictures, GifAndJpegDecode)
{
    EXPECT_EQ(DetectPictureFormat(tinyGif), PictureFormat::Gif);
    const QImage gif = DecodePicture(tinyGif);
    ASSERT_FALSE(gif.isNull());
    EXPECT_EQ(gif.size(), QSize(1, 1));

    const QImage img = samplePicture(32, 24);
    const QByteArray jpeg = encodeJpeg(img);
    EXPECT_EQ(DetectPictureFormat(jpeg), PictureFormat::Jpeg);
    const QImage decoded = DecodePicture(jpeg);
    ASSERT_FALSE(decoded.isNull());
    // JPEG loses detail, so only the size is compared here; how close the pixels stay is measured
    // in the round-trip test.
    EXPECT_EQ(decoded.size(), img.size());
}

TEST(Pictures, UnknownDataGivesAnEmptyPictureWithAReason)
{
    // An enhanced metafile header, plain text, nothing at all.
    const QByteArray emf = QByteArray::fromHex("0100000084000000") + QByteArray(120, '\0');
    for (const QByteArray& bytes : {emf, QByteArray("just some text"), QByteArray()}) {
        QString error;
        // Refusal means a null picture together with a reason, also for no bytes at all.
        EXPECT_TRUE(DecodePicture(bytes, &error).isNull());
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(DetectPictureFormat(emf), PictureFormat::Unknown);
}

// ---- sources ----

TEST(Pictures, LoadsFromFileAndStream)
{
    QTemporaryDir dir;
    const QImage img = samplePicture();
    const QString path = dir.filePath("pic.png");
    testsupport::WriteAll(path, encodeWithQt(img, "png"));

    EXPECT_TRUE(samePixels(LoadPictureFromFile(path), img));
    QString error;
    EXPECT_TRUE(LoadPictureFromFile(dir.filePath("missing.png"), &error).isNull());
    EXPECT_FALSE(error.isEmpty());

    // A stream is read from its current position: a picture embedded after other data.
    QByteArray packed = "HEADER" + encodeWithQt(img, "bmp");
    QBuffer buffer(&packed);
    buffer.open(QIODevice::ReadOnly);
    // Skips the six bytes of HEADER. The pixel offset inside a BMP counts from the start of the
    // picture, so the loader must not count it from the start of the stream.
    buffer.seek(6);
    EXPECT_TRUE(samePixels(LoadPictureFromStream(buffer), img));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(samePixels(LoadPictureFromStream(file), img));

    // This buffer was never opened, so nothing can be read from it.
    QBuffer closed;
    EXPECT_TRUE(LoadPictureFromStream(closed, &error).isNull());
}

TEST(Pictures, APipeInPlaceOfAPictureFileGivesAnEmptyPicture)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pic.png");
    testsupport::MakeFifo(fifo);
    QString error;
    // Starts as a real picture, so that being null afterwards shows the loader ran and returned an
    // empty one.
    QImage img(1, 1, QImage::Format_RGB32);
    // Opening a pipe for reading normally waits for a writer, and none exists here, so the loader
    // has to find out what the path is before it reads.
    EXPECT_TRUE(testsupport::ReturnsWithoutBlocking({fifo}, [&] { img = LoadPictureFromFile(fifo, &error); }));
    EXPECT_TRUE(img.isNull());
    EXPECT_EQ(error, QStringLiteral("not a regular file"));
}

TEST(Pictures, StreamAndFileLargerThanTheLimitAreRefused)
{
    QByteArray bytes = encodeWithQt(samplePicture(), "bmp");
    PictureLimits limits;
    // One byte less than the picture needs, so the data fails by the smallest possible margin.
    limits.maxBytes = bytes.size() - 1;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QString error;
    EXPECT_TRUE(LoadPictureFromStream(buffer, &error, limits).isNull());
    EXPECT_TRUE(DecodePicture(bytes, &error, limits).isNull());
    EXPECT_TRUE(error.contains("too large"));
}

using testsupport::ResourceBundle;

TEST(Pictures, LoadsFromTheProgramsResourcesIgnoringCase)
{
    const QImage img = samplePicture();
    ResourceBundle bundle({{"LOGO", encodeWithQt(img, "png")}, {"ARROW.bmp", encodeWithQt(img, "bmp")}});
    if (!bundle.ok()) GTEST_SKIP() << "Qt's resource compiler is not available";

    EXPECT_TRUE(FindResource("LOGO"));
    EXPECT_TRUE(FindResource("logo"));
    EXPECT_TRUE(FindResource("arrow"));  // with a picture extension
    EXPECT_FALSE(FindResource("LOGO2"));
    // A resource name must be plain: an empty one, or one with a slash or backslash, is not found,
    // even where it ends in the existing LOGO.
    for (const char* bad : {"", "../LOGO", "x/LOGO", "a\\LOGO"}) EXPECT_FALSE(FindResource(bad)) << bad;

    EXPECT_TRUE(samePixels(LoadPictureFromResource("logo"), img));
    EXPECT_TRUE(samePixels(LoadPictureFromResource("ARROW"), img));
    QString error;
    EXPECT_TRUE(LoadPictureFromResource("NOPE", &error).isNull());
    EXPECT_EQ(error, "resource NOPE not found");
}

TEST(Pictures, ResourceCacheKeepsPicturesByName)
{
    const QImage img = samplePicture();
    // Declared outside the inner block so that it outlives the resources it was filled from.
    PictureCache cache;
    {
        ResourceBundle bundle({{"GLYPH", encodeWithQt(img, "png")}, {"BROKEN", QByteArray("BM-not-a-bitmap")}});
        if (!bundle.ok()) GTEST_SKIP() << "Qt's resource compiler is not available";
        EXPECT_TRUE(samePixels(cache.Picture("GLYPH"), img));
        EXPECT_TRUE(cache.Picture("BROKEN").isNull());
        EXPECT_TRUE(cache.Picture("MISSING").isNull());
        // The broken and the missing name count too, since a failed lookup is stored as an empty
        // picture.
        EXPECT_EQ(cache.Count(), 3);
    }
    // The resources are gone; the cache still answers from what it decoded, and remembers the failures.
    EXPECT_TRUE(cache.Contains("GLYPH"));
    EXPECT_TRUE(samePixels(cache.Picture("GLYPH"), img));
    EXPECT_TRUE(cache.Contains("MISSING"));
    // The cache keeps names exactly as they were asked for, unlike FindResource, which ignores
    // case.
    EXPECT_FALSE(cache.Contains("glyph"));
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
    // After Clear the name has to be looked up again and the resource is gone. This shows that the
    // earlier answer did come from the cache.
    EXPECT_TRUE(cache.Picture("GLYPH").isNull());
}

// ---- truncated and malicious data ----

TEST(Pictures, EveryTruncationOfAPictureGivesAnEmptyPicture)
{
    const QImage img = samplePicture(9, 6);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"bmp", encodeWithQt(img, "bmp")},
        {"png", encodeWithQt(img, "png")},
        {"ico", encodeWithQt(img, "ico")},
        {"gif", tinyGif},
        {"jpeg", encodeJpeg(samplePicture(40, 24))},
        {"jpeg progressive", encodeProgressiveJpeg(samplePicture(40, 24))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole data must decode first, or the cuts below would be refused for some other
        // reason.
        ASSERT_FALSE(DecodePicture(c.bytes).isNull());
        // Every shorter length is tried, from no bytes up to one byte missing. For a JPEG of 500
        // bytes the last cut tried is 497.
        for (qsizetype n = 0; n < c.bytes.size(); ++n) {
            // Only the trailing end-of-image marker of a JPEG may go missing: all rows are decoded by then.
            if (QByteArrayView(c.name).startsWith("jpeg") && n >= c.bytes.size() - 2) continue;
            QString error;
            const QImage cut = DecodePicture(c.bytes.left(n), &error);
            EXPECT_TRUE(cut.isNull()) << "cut at " << n << " of " << c.bytes.size();
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

TEST(Pictures, MaliciousBitmapHeadersAreRefused)
{
    const QByteArray good = encodeWithQt(samplePicture(), "bmp");
    // 54 bytes are the 14-byte file header plus the 40-byte info header, so all the offsets
    // patched below lie inside the data.
    ASSERT_GE(good.size(), 54);
    struct Case {
        const char* name;
        int offset;
        quint32 value;
    };
    // Width is at offset 18, height at 22, the start of the pixels at 10, the header size at 14
    // and the compression at 30. The height 0x80000000 has no positive counterpart in 32 bits, so
    // it cannot simply be negated as other top-down heights are.
    const Case cases[] = {
        {"huge width", 18, 100000},
        {"huge height", 22, 100000},
        {"most negative height", 22, 0x80000000u},
        {"zero width", 18, 0},
        {"pixel offset past the end", 10, 0x7FFFFFFF},
        {"pixel offset inside the header", 10, 20},
        {"unknown header size", 14, 77},
        {"unknown compression", 30, 9},
        {"width times height too large", 18, 16000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from the intact file, so only its own change can cause the refusal.
        QByteArray bad = good;
        putLe32(bad, c.offset, c.value);
        // A row holds a single change, so the height is set here: 16000 x 16000 makes 256 million
        // pixels.
        if (QByteArrayView(c.name) == "width times height too large") putLe32(bad, 22, 16000);
        QString error;
        EXPECT_TRUE(DecodePicture(bad, &error).isNull());
        EXPECT_FALSE(error.isEmpty());
    }
    // A zero depth.
    QByteArray bad = good;
    // The depth takes two bytes, and both must be zero.
    bad[28] = 0;
    bad[29] = 0;
    EXPECT_TRUE(DecodePicture(bad).isNull());
}

TEST(Pictures, RunLengthBitmapsMustBeComplete)
{
    // 4 x 2, 8 bits with RLE8: header, two palette entries, then the runs.
    auto rleBitmap = [](const QByteArray& runs) {
        // The 54 header bytes and two palette entries of 4 bytes each; the fields not set below
        // stay zero.
        QByteArray b(54 + 8, '\0');
        b[0] = 'B';
        b[1] = 'M';
        putLe32(b, 10, 54 + 8);
        putLe32(b, 14, 40);
        putLe32(b, 18, 4);
        putLe32(b, 22, 2);
        b[26] = 1;
        b[28] = 8;
        putLe32(b, 30, 1);  // RLE8
        putLe32(b, 46, 2);
        // Palette entries are stored as blue, green, red and a spare byte, so these two are blue
        // and green.
        putLe32(b, 54, 0x000000FF);
        putLe32(b, 58, 0x0000FF00);
        b += runs;
        // The file size is known only once the runs are attached: 62 + 8 = 70 for the complete
        // picture.
        putLe32(b, 2, quint32(b.size()));
        return b;
    };
    // Four pixels of colour 0, end of row, four pixels of colour 1, end of picture: exactly the 4
    // x 2 that the header promises.
    const QByteArray complete = QByteArray::fromHex("0400" "0000" "0401" "0001");
    const QImage img = DecodePicture(rleBitmap(complete));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(4, 2));

    const QByteArray broken[] = {
        QByteArray::fromHex("0400" "0000" "04"),        // cut inside a run
        QByteArray::fromHex("0400" "0005" "0101"),      // absolute run of 5 with 2 bytes left
        QByteArray::fromHex("0400" "0002" "01"),        // cut inside a move
        QByteArray::fromHex("0400"),                    // one row only, no end code
    };
    for (const QByteArray& runs : broken) EXPECT_TRUE(DecodePicture(rleBitmap(runs)).isNull()) << runs.toHex().toStdString();
}

TEST(Pictures, MaliciousPngIcoAndGifAreRefused)
{
    QByteArray png = encodeWithQt(samplePicture(), "png");
    // IHDR width of 100000 (the CRC no longer matters: the size is refused first).
    QByteArray wide = png;
    // The width follows the 8-byte signature and the chunk's 4-byte length and 4-byte type,
    // highest byte first: 00 01 86 A0 is 100000.
    wide[16] = 0;
    wide[17] = 1;
    wide[18] = char(0x86);
    wide[19] = char(0xA0);
    EXPECT_TRUE(DecodePicture(wide).isNull());
    // A chunk length that runs past the end.
    QByteArray longChunk = png;
    // The top byte of the first chunk's length, which turns 13 into 0x7F00000D.
    longChunk[8] = char(0x7F);
    EXPECT_TRUE(DecodePicture(longChunk).isNull());

    QByteArray ico = encodeWithQt(samplePicture(), "ico");
    QByteArray farImage = ico;
    // A 6-byte header comes first, and the offset is the field at byte 12 of the 16-byte entry.
    putLe32(farImage, 6 + 12, 0x7FFFFF00);  // image offset of the first entry
    EXPECT_TRUE(DecodePicture(farImage).isNull());
    QByteArray manyEntries = ico;
    // The entry count becomes 65535; at 16 bytes each the directory alone would take about a
    // megabyte, far more than the file has.
    manyEntries[4] = char(0xFF);
    manyEntries[5] = char(0xFF);
    EXPECT_TRUE(DecodePicture(manyEntries).isNull());

    QByteArray bigGif = tinyGif;
    // Bytes 6 to 9 hold the screen width and height, so the picture now claims 65535 x 65535.
    bigGif[6] = char(0xFF);
    bigGif[7] = char(0xFF);
    bigGif[8] = char(0xFF);
    bigGif[9] = char(0xFF);
    EXPECT_TRUE(DecodePicture(bigGif).isNull());
    QByteArray badBlock = tinyGif;
    // The first block starts after 13 bytes of header and screen description and 6 bytes of colour
    // table; its 0x21 marked an extension.
    badBlock[13 + 6] = 0x42;  // neither extension, image nor trailer
    EXPECT_TRUE(DecodePicture(badBlock).isNull());
}

// The stock error handler of libjpeg ends the process on a fatal error, so it is part of the check
// that each call returns at all.
TEST(Pictures, MaliciousJpegIsRefusedWithoutEndingTheProgram)
{
    const QByteArray good = encodeJpeg(samplePicture(16, 16));
    // The marker of a baseline frame header. It takes two bytes itself, so the height starts at
    // sof + 5 and the width at sof + 7.
    const qsizetype sof = good.indexOf(QByteArray::fromHex("ffc0"));
    ASSERT_GT(sof, 0);
    // Frame header: length (2), precision (1), height (2), width (2).
    // 28672 x 28672: within what libjpeg itself accepts, beyond our bounds; refused before any allocation.
    QByteArray huge = good;
    huge[sof + 5] = char(0x70);
    huge[sof + 6] = 0;
    huge[sof + 7] = char(0x70);
    huge[sof + 8] = 0;
    QString error;
    EXPECT_TRUE(DecodeJpeg(huge, &error).isNull());
    EXPECT_TRUE(error.contains("too large")) << error.toStdString();

    QByteArray zeroWidth = good;
    zeroWidth[sof + 7] = 0;
    zeroWidth[sof + 8] = 0;
    EXPECT_TRUE(DecodeJpeg(zeroWidth, &error).isNull());
    EXPECT_FALSE(error.isEmpty());

    // Garbage after the start marker, and a stream of tables without a picture.
    EXPECT_TRUE(DecodeJpeg(QByteArray::fromHex("ffd8ff") + QByteArray(200, 'x'), &error).isNull());
    EXPECT_TRUE(DecodeJpeg(QByteArray::fromHex("ffd8ffd9"), &error).isNull());

    // Scrambled entropy data decodes to something or to nothing, but always returns.
    QByteArray scrambled = good;
    // Flips bits in every third byte from the middle on and leaves the last two bytes, the end
    // marker, as they are.
    for (qsizetype i = scrambled.size() / 2; i < scrambled.size() - 2; i += 3) scrambled[i] = char(scrambled[i] ^ 0x5A);
    const QImage img = DecodeJpeg(scrambled, &error);
    // Either outcome is accepted, but a picture that does come back must have the size from the
    // header.
    if (!img.isNull()) EXPECT_EQ(img.size(), QSize(16, 16));
}

// ---- JPEG coding ----

TEST(Pictures, JpegEncodeDecodeRoundTrip)
{
    // The gradients stay within a byte (47 * 5 = 235, 31 * 7 = 217) and have no hard edges, so
    // little is lost in coding and the bounds below can be tight.
    QImage img(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 5, y * 7, 128));
    for (int quality : {95, 50}) {
        SCOPED_TRACE(quality);
        QByteArray bytes;
        QString error;
        ASSERT_TRUE(EncodeJpeg(img, bytes, quality, &error)) << error.toStdString();
        const QImage back = DecodeJpeg(bytes, &error);
        ASSERT_FALSE(back.isNull()) << error.toStdString();
        ASSERT_EQ(back.size(), img.size());
        // The mean error per channel may be under 2 at quality 95 and under 6 at quality 50.
        EXPECT_LT(meanDifference(back, img), quality > 90 ? 2.0 : 6.0);
    }
    // Higher quality costs more bytes; out-of-range qualities are clamped, not refused.
    QByteArray high, low, clamped;
    ASSERT_TRUE(EncodeJpeg(img, high, 100));
    ASSERT_TRUE(EncodeJpeg(img, low, 1));
    EXPECT_GT(high.size(), low.size());
    ASSERT_TRUE(EncodeJpeg(img, clamped, -5));
    // The same bytes as for quality 1 show that -5 was raised to the lowest quality, and that
    // coding the same picture twice gives the same data.
    EXPECT_EQ(clamped, low);

    // Alpha is dropped; a grey picture comes back grey.
    QImage grey(8, 8, QImage::Format_Grayscale8);
    grey.fill(100);
    QByteArray g;
    ASSERT_TRUE(EncodeJpeg(grey, g));
    const QImage gb = DecodeJpeg(g);
    ASSERT_FALSE(gb.isNull());
    // Red and blue are both held near 100, so a colour cast would show as well as a wrong
    // brightness.
    EXPECT_NEAR(qRed(gb.pixel(3, 3)), 100, 2);
    EXPECT_NEAR(qBlue(gb.pixel(3, 3)), 100, 2);

    QByteArray none;
    QString error;
    // A null picture is refused with a reason, and the output stays empty.
    EXPECT_FALSE(EncodeJpeg(QImage(), none, 90, &error));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(Pictures, CmykJpegIsDecodedAsInvertedInk)
{
    // One CMYK JPEG written with libjpeg itself: the Adobe convention stores 255 for "no ink".
    const int w = 8, h = 8;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // For CMYK input the defaults keep the four channels as they are and write the Adobe marker,
    // by which a reader can recognise the convention.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(w) * 4);
    for (int x = 0; x < w; ++x) {
        row[size_t(x) * 4 + 0] = 255;  // no cyan
        row[size_t(x) * 4 + 1] = 0;    // full magenta
        row[size_t(x) * 4 + 2] = 0;    // full yellow
        row[size_t(x) * 4 + 3] = 255;  // no black
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        // The same row is written for all eight lines, so the picture is one flat colour and
        // coding hardly changes it.
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    const QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&cinfo);
    free(buffer);

    const QImage img = DecodePicture(bytes);
    ASSERT_FALSE(img.isNull());
    // Full magenta and yellow without cyan or black make red. Read as plain ink amounts, the 255
    // stored for black would give a black pixel instead.
    const QRgb p = img.pixel(4, 4);
    EXPECT_GT(qRed(p), 245);
    EXPECT_LT(qGreen(p), 10);
    EXPECT_LT(qBlue(p), 10);
}
