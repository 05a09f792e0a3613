// Picture loading and JPEG coding. Every reader checks the structure of the data (lengths, offsets, sizes)
// against the bytes actually present before a decoder sees them, so that a truncated file is refused as a
// whole instead of being decoded into a half-grey picture.
#include "platform/Pictures.h"

#include "platform/FileUtils.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace platform {

namespace {

// A null error pointer means the caller wants no reason. Text is written on failure and nothing is
// cleared on success, so judge by the returned value, not by an empty string.
void setError(QString* error, const QString& text)
{
    if (error) *error = text;
}

// Combining single bytes works at any alignment and on any host byte order: 34 12 gives 0x1234. No
// length is checked here; the caller must know that the 2 or 4 bytes at p are present.
quint32 le16(const uchar* p) { return quint32(p[0]) | quint32(p[1]) << 8; }
quint32 le32(const uchar* p) { return le16(p) | le16(p + 2) << 16; }
quint32 be32(const uchar* p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }

// Each side is bounded before the product is formed, so w * h cannot overflow even for header
// fields near 2^32. With the default limits 16384 x 3072 is exactly the largest area and passes,
// while 8000 x 8000 (64,000,000 pixels) is refused although both sides are allowed.
bool sizeAllowed(qint64 w, qint64 h, const PictureLimits& limits, QString* error)
{
    if (w <= 0 || h <= 0) {
        setError(error, QStringLiteral("picture has no pixels"));
        return false;
    }
    if (w > limits.maxSide || h > limits.maxSide || w * h > limits.maxPixels) {
        setError(error, QStringLiteral("picture too large (%1 x %2)").arg(w).arg(h));
        return false;
    }
    return true;
}

QString truncated() { return QStringLiteral("picture data truncated or malformed"); }

// Walks an RLE4/RLE8 pixel stream: it must end with its end-of-bitmap code, or exactly at the end of the
// data after covering every row.
bool checkRle(const uchar* d, qint64 n, qint64 pos, qint64 height, bool rle4)
{
    qint64 rows = 0;
    while (pos + 1 < n) {
        const uchar count = d[pos], code = d[pos + 1];
        pos += 2;
        if (count > 0) continue;
        if (code == 0) {
            ++rows;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            if (pos + 2 > n) return false;
            // A delta code carries a step to the right and a step down; the second byte moves the
            // row count on.
            rows += d[pos + 1];
            pos += 2;
        } else {
            // Literal pixels follow, one to a byte in RLE8 and two to a byte in RLE4, padded to an
            // even length. Code 5 takes 5 bytes plus 1 of padding in RLE8, and 3 plus 1 in RLE4.
            qint64 bytes = rle4 ? (code + 1) / 2 : code;
            bytes += bytes & 1;
            pos += bytes;
            if (pos > n) return false;
        }
    }
    // Reached without an end-of-bitmap code. The last row may lack its end-of-line code, hence
    // height - 1; a single leftover byte keeps pos below n and fails the stream.
    return pos == n && rows >= height - 1;
}

// The 26 bytes asked for first are the 14-byte file header and the smallest, 12-byte info header;
// the longer headers need a second length check before their fields are read.
bool checkBmp(const uchar* d, qint64 n, const PictureLimits& limits, QString* error)
{
    if (n < 26) return setError(error, truncated()), false;
    const qint64 offBits = le32(d + 10);
    const qint64 hdrSize = le32(d + 14);
    qint64 w = 0, h = 0;
    int bpp = 0;
    quint32 compression = 0;
    if (hdrSize == 12) {
        w = le16(d + 18);
        h = le16(d + 20);
        bpp = int(le16(d + 24));
    } else if (hdrSize == 40 || hdrSize == 52 || hdrSize == 56 || hdrSize == 108 || hdrSize == 124) {
        if (n < 14 + 40) return setError(error, truncated()), false;
        // Signed, unlike in the 12-byte header: a negative height marks rows stored top-down. The
        // sign is dropped below in 64 bits, where even the smallest 32-bit value can be negated.
        w = qint32(le32(d + 18));
        h = qint32(le32(d + 22));
        bpp = int(le16(d + 28));
        compression = le32(d + 30);
    } else {
        setError(error, QStringLiteral("unsupported bitmap header"));
        return false;
    }
    if (h < 0) h = -h;
    if (!sizeAllowed(w, h, limits, error)) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        setError(error, QStringLiteral("unsupported bitmap depth"));
        return false;
    }
    // As the pixels must start after both headers and within the data, this also shows that a 108-
    // or 124-byte header is present in full.
    if (offBits < 14 + hdrSize || offBits > n) return setError(error, truncated()), false;
    switch (compression) {
    case 0:  // plain
    case 3:  // bit fields
    case 6: {
        // Rows are padded to a multiple of four bytes: 10 pixels at 24 bits are 240 bits, (240 +
        // 31) / 32 = 8 words, so 32 bytes.
        const qint64 stride = ((w * bpp + 31) / 32) * 4;
        const qint64 need = stride * h;
        if (offBits + need > n) return setError(error, truncated()), false;
        return true;
    }
    case 1:
    case 2:
        if ((compression == 1 && bpp != 8) || (compression == 2 && bpp != 4)) break;
        if (!checkRle(d, n, offBits, h, compression == 2)) return setError(error, truncated()), false;
        return true;
    default:
        break;
    }
    setError(error, QStringLiteral("unsupported bitmap compression"));
    return false;
}

const char pngSignature[] = "\x89PNG\r\n\x1a\n";

// Follows the chunk lengths up to IEND and leaves checksums to the decoder. Both callers have
// already matched the signature. The minimum of 33 bytes is that signature plus a whole IHDR
// chunk: 4 length, 4 type, 13 data, 4 checksum.
bool checkPng(const uchar* d, qint64 n, const PictureLimits& limits, QString* error)
{
    if (n < 8 + 25 || memcmp(d + 12, "IHDR", 4) != 0) return setError(error, truncated()), false;
    if (!sizeAllowed(be32(d + 16), be32(d + 20), limits, error)) return false;
    qint64 pos = 8;
    while (pos + 12 <= n) {
        const qint64 len = be32(d + pos);
        if (len > 0x7FFFFFFF) break;
        const bool end = memcmp(d + pos + 4, "IEND", 4) == 0;
        // Length, type and checksum add 12 bytes to the data of a chunk. IEND counts once its
        // checksum is present too; anything after it is ignored.
        pos += 12 + len;
        if (pos > n) break;
        if (end) return true;
    }
    setError(error, truncated());
    return false;
}

// Size of a device-independent bitmap inside an icon (header, colours, colour and mask rows).
bool checkIconDib(const uchar* d, qint64 n, const PictureLimits& limits, QString* error)
{
    if (n < 40) return setError(error, truncated()), false;
    const qint64 hdr = le32(d);
    const qint64 w = qint32(le32(d + 4));
    // The stored height covers colour rows and mask rows together, so an icon 32 pixels high
    // stores 64.
    const qint64 h = qint32(le32(d + 8)) / 2;
    const int bpp = int(le16(d + 14));
    if (hdr < 40 || hdr > n) return setError(error, truncated()), false;
    if (!sizeAllowed(w, h < 0 ? -h : h, limits, error)) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        setError(error, QStringLiteral("unsupported icon depth"));
        return false;
    }
    qint64 colours = bpp <= 8 ? le32(d + 32) : 0;
    // A zero or impossible colour count stands for the full table of that depth, 16 entries at 4
    // bits.
    if (bpp <= 8 && (colours == 0 || colours > (qint64(1) << bpp))) colours = qint64(1) << bpp;
    const qint64 rows = h < 0 ? -h : h;
    // Both pixel areas have rows padded to four bytes, the mask at 1 bit per pixel. For 16 x 16 at
    // 4 bits: 40 header + 16 * 4 colours + 8 * 16 pixels + 4 * 16 mask = 296 bytes.
    const qint64 need = hdr + colours * 4 + ((w * bpp + 31) / 32) * 4 * rows + ((w + 31) / 32) * 4 * rows;
    if (need > n) return setError(error, truncated()), false;
    return true;
}

// The first bad entry refuses the whole file. With three entries the directory ends at 6 + 16 * 3
// = 54, and no picture may start before that.
bool checkIco(const uchar* d, qint64 n, const PictureLimits& limits, QString* error)
{
    if (n < 6) return setError(error, truncated()), false;
    const qint64 count = le16(d + 4);
    const qint64 dirEnd = 6 + 16 * count;
    if (count == 0 || dirEnd > n) return setError(error, truncated()), false;
    for (qint64 i = 0; i < count; ++i) {
        const uchar* e = d + 6 + 16 * i;
        const qint64 size = le32(e + 8), off = le32(e + 12);
        if (size == 0 || off < dirEnd || off + size > n) return setError(error, truncated()), false;
        // An entry holds either a whole PNG file or a bitmap without the 14-byte file header. The
        // size test comes first so that the comparison stays inside the entry.
        const bool png = size >= 8 && memcmp(d + off, pngSignature, 8) == 0;
        if (png ? !checkPng(d + off, size, limits, error) : !checkIconDib(d + off, size, limits, error)) return false;
    }
    return true;
}

// Skips a chain of GIF data sub-blocks; false when the data ends inside it.
bool skipSubBlocks(const uchar* d, qint64 n, qint64& pos)
{
    for (;;) {
        // Callers may arrive with pos already beyond n after stepping over a colour table or a
        // label; this test catches that before the length byte is read.
        if (pos >= n) return false;
        const qint64 len = d[pos++];
        if (len == 0) return true;
        pos += len;
        if (pos > n) return false;
    }
}

bool checkGif(const uchar* d, qint64 n, const PictureLimits& limits, QString* error)
{
    if (n < 13 || (memcmp(d, "GIF87a", 6) != 0 && memcmp(d, "GIF89a", 6) != 0))
        return setError(error, truncated()), false;
    const qint64 sw = le16(d + 6), sh = le16(d + 8);
    // A 0 x 0 screen is accepted because each frame's own size is checked below; a single zero
    // side is refused.
    if ((sw || sh) && !sizeAllowed(sw, sh, limits, error)) return false;
    qint64 pos = 13;
    // The table has 2^(k+1) colours of three bytes, k being the low three bits: k = 7 gives 3 << 8
    // = 768 bytes. If that passes the end, the loop does not start and the file is reported as
    // cut.
    if (d[10] & 0x80) pos += qint64(3) << ((d[10] & 7) + 1);
    int images = 0;
    while (pos < n) {
        const uchar c = d[pos++];
        if (c == 0x3B) return images > 0 ? true : (setError(error, truncated()), false);
        if (c == 0x21) {
            ++pos;  // label
            if (!skipSubBlocks(d, n, pos)) return setError(error, truncated()), false;
        } else if (c == 0x2C) {
            if (pos + 9 > n) return setError(error, truncated()), false;
            if (!sizeAllowed(le16(d + pos + 4), le16(d + pos + 6), limits, error)) return false;
            const uchar flags = d[pos + 8];
            pos += 9;
            if (flags & 0x80) pos += qint64(3) << ((flags & 7) + 1);
            ++pos;  // LZW minimum code size
            if (!skipSubBlocks(d, n, pos)) return setError(error, truncated()), false;
            ++images;
        } else {
            return setError(error, truncated()), false;
        }
    }
    // No trailer: the file was cut.
    setError(error, truncated());
    return false;
}

QImage decodeWithQt(const QByteArray& bytes, const char* format, const PictureLimits& limits, QString* error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Keeps the reader to the format whose structure was just checked instead of letting it choose
    // one from the content.
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    // Refuses an oversized picture before its pixels are decoded. A handler that cannot tell the
    // size in advance gives an invalid one, which is why the decoded image is measured again
    // below.
    if (size.isValid() && !sizeAllowed(size.width(), size.height(), limits, error)) return {};
    QImage image = reader.read();
    if (image.isNull()) {
        setError(error, reader.errorString());
        return {};
    }
    if (!sizeAllowed(image.width(), image.height(), limits, error)) return {};
    return image;
}

// ---- libjpeg ----

struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to pub, and the handlers cast it to
    // the whole JpegError.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that its error exit does not return. The text is formatted before the jump,
// into the state object on the heap, so it is still there when the setjmp branch reads it.
[[noreturn]] void jpegFail(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void jpegErrorExit(j_common_ptr cinfo) { jpegFail(cinfo); }

// Warnings are ignored, except running out of data: the library would pad the picture with grey.
void jpegEmitMessage(j_common_ptr cinfo, int level)
{
    // Negative levels are warnings, the others trace messages. Treating this one warning as an
    // error is what makes a cut JPEG fail.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) jpegFail(cinfo);
}

// The standard handler would print to stderr.
void jpegOutputMessage(j_common_ptr) {}

// A progressive file may hold any number of scans, each a pass over the whole picture.
constexpr int maxJpegScans = 500;

void jpegProgress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor) return;
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    // Scan 501 is the first one refused. The message is written directly because libjpeg's own
    // table, which jpegFail formats from, has no text for it.
    if (d->input_scan_number > maxJpegScans) {
        auto* err = reinterpret_cast<JpegError*>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "too many scans");
        std::longjmp(err->jump, 1);
    }
}

void initJpegError(JpegError& err)
{
    // Fills in the whole handler table, so it has to come before the three replacements. Call this
    // before creating the codec object, since creation can itself report an error.
    jpeg_std_error(&err.pub);
    err.pub.error_exit = jpegErrorExit;
    err.pub.emit_message = jpegEmitMessage;
    err.pub.output_message = jpegOutputMessage;
    err.message[0] = 0;
}

// Everything the decoder touches lives here, allocated before setjmp, so that a jump back leaves nothing
// half-constructed on the stack.
struct JpegDecodeState {
    jpeg_decompress_struct cinfo;
    JpegError err;
    jpeg_progress_mgr progress;
    QImage image;
    std::vector<JSAMPLE> row;
    bool headerOk;
};

struct JpegEncodeState {
    jpeg_compress_struct cinfo;
    JpegError err;
    // Starts as null, and size as zero, because make_unique value-initialises the struct;
    // jpeg_mem_dest takes that as a request to allocate the output itself.
    unsigned char* buffer;
    unsigned long size;
    QImage rgb;
};

}  // namespace

PictureFormat DetectPictureFormat(const QByteArray& bytes)
{
    const auto* d = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 n = bytes.size();
    if (n >= 2 && d[0] == 'B' && d[1] == 'M') return PictureFormat::Bmp;
    if (n >= 8 && memcmp(d, pngSignature, 8) == 0) return PictureFormat::Png;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return PictureFormat::Jpeg;
    if (n >= 6 && (memcmp(d, "GIF87a", 6) == 0 || memcmp(d, "GIF89a", 6) == 0)) return PictureFormat::Gif;
    if (n >= 4 && d[0] == 0 && d[1] == 0 && (d[2] == 1 || d[2] == 2) && d[3] == 0) return PictureFormat::Ico;
    return PictureFormat::Unknown;
}

QImage DecodePicture(const QByteArray& bytes, QString* error, const PictureLimits& limits)
{
    if (bytes.isEmpty()) {
        setError(error, QStringLiteral("no picture data"));
        return {};
    }
    if (bytes.size() > limits.maxBytes) {
        setError(error, QStringLiteral("picture file too large"));
        return {};
    }
    const auto* d = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 n = bytes.size();
    switch (DetectPictureFormat(bytes)) {
    // JPEG has no structural check beforehand: DecodeJpeg gets the same guarantee from libjpeg's
    // out-of-data warning.
    case PictureFormat::Jpeg:
        return DecodeJpeg(bytes, error, limits);
    case PictureFormat::Bmp:
        return checkBmp(d, n, limits, error) ? decodeWithQt(bytes, "bmp", limits, error) : QImage();
    case PictureFormat::Png:
        return checkPng(d, n, limits, error) ? decodeWithQt(bytes, "png", limits, error) : QImage();
    case PictureFormat::Ico:
        return checkIco(d, n, limits, error) ? decodeWithQt(bytes, "ico", limits, error) : QImage();
    case PictureFormat::Gif:
        return checkGif(d, n, limits, error) ? decodeWithQt(bytes, "gif", limits, error) : QImage();
    case PictureFormat::Unknown:
        break;
    }
    setError(error, QStringLiteral("unknown picture format"));
    return {};
}

QImage LoadPictureFromFile(const QString& path, QString* error, const PictureLimits& limits)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes, error, limits.maxBytes)) return {};
    return DecodePicture(bytes, error, limits);
}

QImage LoadPictureFromStream(QIODevice& device, QString* error, const PictureLimits& limits)
{
    if (!device.isReadable()) {
        setError(error, QStringLiteral("stream not readable"));
        return {};
    }
    QByteArray bytes;
    for (;;) {
        const QByteArray chunk = device.read(64 * 1024);
        // An empty chunk means the end of the data or a read error; in both cases DecodePicture
        // judges what has arrived. The limit is tested after each chunk, so at most 64 KiB too
        // much is held.
        if (chunk.isEmpty()) break;
        bytes += chunk;
        if (bytes.size() > limits.maxBytes) {
            setError(error, QStringLiteral("picture file too large"));
            return {};
        }
    }
    return DecodePicture(bytes, error, limits);
}

QImage DecodeJpeg(const QByteArray& bytes, QString* error, const PictureLimits& limits)
{
    if (bytes.isEmpty() || bytes.size() > limits.maxBytes) {
        setError(error, bytes.isEmpty() ? QStringLiteral("no picture data") : QStringLiteral("picture file too large"));
        return {};
    }
    auto state = std::make_unique<JpegDecodeState>();
    jpeg_decompress_struct* cinfo = &state->cinfo;
    initJpegError(state->err);
    cinfo->err = &state->err.pub;
    // Every libjpeg error below lands here as a second return from setjmp. State and cinfo are set
    // before it and not changed afterwards, so both are still valid after the jump.
    if (setjmp(state->err.jump)) {
        jpeg_destroy_decompress(cinfo);
        setError(error, QStringLiteral("JPEG: %1").arg(QString::fromLatin1(state->err.message)));
        return {};
    }
    jpeg_create_decompress(cinfo);
    // This and the progress hook are set after creation, which builds the memory manager and
    // zeroes the other fields except err and client_data.
    cinfo->mem->max_memory_to_use = 512L * 1024 * 1024;
    state->progress.progress_monitor = jpegProgress;
    cinfo->progress = &state->progress;
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    state->headerOk = jpeg_read_header(cinfo, TRUE) == JPEG_HEADER_OK;
    if (!state->headerOk || !sizeAllowed(cinfo->image_width, cinfo->image_height, limits, error)) {
        if (!state->headerOk) setError(error, QStringLiteral("JPEG: no picture in the data"));
        jpeg_destroy_decompress(cinfo);
        return {};
    }
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    // Has to be set between reading the header, which fills in defaults, and starting the
    // decompression. libjpeg turns YCCK into CMYK but not CMYK into RGB, so that last step is done
    // by hand below.
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(cinfo);
    const int w = int(cinfo->output_width), h = int(cinfo->output_height);
    if (cinfo->output_components != (cmyk ? 4 : 3) || !sizeAllowed(w, h, limits, error)) {
        if (cinfo->output_components != (cmyk ? 4 : 3)) setError(error, QStringLiteral("JPEG: unsupported colour layout"));
        jpeg_destroy_decompress(cinfo);
        return {};
    }
    state->image = QImage(w, h, cmyk ? QImage::Format_RGB32 : QImage::Format_RGB888);
    if (state->image.isNull()) {
        jpeg_destroy_decompress(cinfo);
        setError(error, QStringLiteral("not enough memory for the picture"));
        return {};
    }
    if (cmyk) state->row.resize(size_t(w) * 4);
    while (cinfo->output_scanline < cinfo->output_height) {
        const int y = int(cinfo->output_scanline);
        // RGB rows are decoded straight into the image, whose RGB888 layout matches libjpeg's
        // output. CMYK rows need four bytes per pixel and go through the row buffer first.
        JSAMPROW rowPtr = cmyk ? state->row.data() : state->image.scanLine(y);
        if (jpeg_read_scanlines(cinfo, &rowPtr, 1) != 1) {
            jpeg_destroy_decompress(cinfo);
            setError(error, truncated());
            return {};
        }
        if (cmyk) {
            // Stored inverted, as the usual writers of CMYK JPEG files do.
            auto* out = reinterpret_cast<QRgb*>(state->image.scanLine(y));
            const JSAMPLE* in = state->row.data();
            for (int x = 0; x < w; ++x, in += 4) {
                const int k = in[3];
                // With inverted values 255 means no ink, so a product scaled by 255 gives the
                // colour. (255, 128, 0) with k = 200 becomes (200, 100, 0).
                out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
            }
        }
    }
    // Every row is decoded; whatever follows the last row does not change the picture.
    jpeg_destroy_decompress(cinfo);
    return std::move(state->image);
}

bool EncodeJpeg(const QImage& image, QByteArray& out, int quality, QString* error)
{
    // Cleared first, so a failure leaves an empty array and no bytes of an earlier picture.
    out.clear();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        setError(error, QStringLiteral("no picture to encode"));
        return false;
    }
    // Not touched after setjmp: a local the long jump could leave stale.
    const int clampedQuality = std::clamp(quality, 1, 100);
    auto state = std::make_unique<JpegEncodeState>();
    state->rgb = image.convertToFormat(QImage::Format_RGB888);
    if (state->rgb.isNull()) {
        setError(error, QStringLiteral("not enough memory for the picture"));
        return false;
    }
    jpeg_compress_struct* cinfo = &state->cinfo;
    initJpegError(state->err);
    cinfo->err = &state->err.pub;
    if (setjmp(state->err.jump)) {
        jpeg_destroy_compress(cinfo);
        std::free(state->buffer);
        setError(error, QStringLiteral("JPEG: %1").arg(QString::fromLatin1(state->err.message)));
        return false;
    }
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, &state->buffer, &state->size);
    cinfo->image_width = JDIMENSION(state->rgb.width());
    cinfo->image_height = JDIMENSION(state->rgb.height());
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and include a quality of their own, so the colour
    // space is set before this call and the quality after it.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, clampedQuality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        // The const_cast only satisfies libjpeg's signature, as the encoder reads the row;
        // constScanLine avoids detaching the image.
        JSAMPROW rowPtr = const_cast<JSAMPLE*>(state->rgb.constScanLine(int(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &rowPtr, 1);
    }
    jpeg_finish_compress(cinfo);
    // The final pointer and size are stored by jpeg_finish_compress, so they may be read only
    // after it. The bytes are copied, and the buffer is then freed here because libjpeg leaves it
    // to the caller.
    out = QByteArray(reinterpret_cast<const char*>(state->buffer), qsizetype(state->size));
    jpeg_destroy_compress(cinfo);
    std::free(state->buffer);
    return true;
}

QString ResourceRoot() { return QStringLiteral(":/resources"); }

bool FindResource(const QString& name, QString* path)
{
    // A separator could make the name point outside ResourceRoot().
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return false;
    static const char* const extensions[] = {"", ".png", ".bmp", ".ico", ".jpg", ".gif"};
    const QString upper = name.toUpper();
    // The name as given is tried with every extension before the upper-cased one, and the first
    // hit wins: for "save", save.gif is found before SAVE.png. Extensions themselves stay in lower
    // case.
    for (const QString& n : {name, upper}) {
        for (const char* ext : extensions) {
            const QString candidate = ResourceRoot() + QLatin1Char('/') + n + QLatin1String(ext);
            if (QFile::exists(candidate)) {
                if (path) *path = candidate;
                return true;
            }
        }
    }
    return false;
}

// False covers a missing name, a file that cannot be opened and one above maxBytes alike; bytes is
// empty in each case.
bool ReadResourceBytes(const QString& name, QByteArray& bytes, qint64 maxBytes)
{
    bytes.clear();
    QString path;
    if (!FindResource(name, &path)) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > maxBytes) return false;
    bytes = f.readAll();
    return true;
}

QImage LoadPictureFromResource(const QString& name, QString* error, const PictureLimits& limits)
{
    QByteArray bytes;
    if (!ReadResourceBytes(name, bytes, limits.maxBytes)) {
        setError(error, QStringLiteral("resource %1 not found").arg(name));
        return {};
    }
    return DecodePicture(bytes, error, limits);
}

// Keyed by the name exactly as passed, so "save" and "SAVE" get separate entries even when they
// lead to the same resource. Decoding uses the default limits and drops the reason.
QImage PictureCache::Picture(const QString& name)
{
    const auto it = pictures_.constFind(name);
    if (it != pictures_.constEnd()) return it.value();
    QImage image = LoadPictureFromResource(name);
    pictures_.insert(name, image);
    return image;
}

PictureCache& ResourcePictures()
{
    static PictureCache cache;
    return cache;
}

}  // namespace platform
