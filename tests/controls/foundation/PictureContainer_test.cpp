// Picture store of mini-HTML: decoding and failures, GIF frames and animation, sources, the cache and the
// named container.
#include "controls/foundation/PictureContainer.h"
#include "platform/ClassErrors_grid.h"

#include "common/ResourceBundle.h"
#include "common/TestSupport.h"

#include <QBuffer>
#include <QMimeData>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One frame for makeGif, with its rectangle in pixels of the whole GIF. The position, size and
// delay are written as 16-bit values, so larger ones lose their upper bits. The colour has to stay
// below 4: it goes out directly as an LZW code, and codes 4 and 5 mean clear and end.
struct GifFrame {
    int x, y, w, h;
    int delay;   // hundredths of a second
    int colour;  // palette index 1 red, 2 green, 3 blue
};

// Appends the low 16 bits of v, low byte first, as GIF stores its numbers: 300 (0x012C) becomes 2C
// 01.
void put16(QByteArray& b, int v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

// Image data of one colour: 2-bit LZW with a clear code before every two pixels, so the codes stay 3 bits wide.
QByteArray lzwSolid(int pixels, int colour)
{
    // After a clear code the decoder's next free entry is 6. The first pixel adds none and the
    // second adds entry 6; a third would add entry 7, the last that fits 3 bits, and codes would
    // then grow to 4 bits. Clearing every two pixels stops short of that, at the price of larger
    // data.
    std::vector<int> codes;
    for (int i = 0; i < pixels; ++i) {
        if (i % 2 == 0) codes.push_back(4);
        codes.push_back(colour);
    }
    codes.push_back(5);
    QByteArray packed;
    quint32 acc = 0;
    int bits = 0;
    // Codes are packed from the lowest bit up, and full bytes leave at the bottom of acc. Two
    // pixels of colour 1 give the codes 4, 1, 1, 5: after three codes 9 bits are held and 0x4C
    // goes out, then the 5 lands on bit 1 and leaves a rest of 0x0A.
    for (int c : codes) {
        acc |= quint32(c) << bits;
        bits += 3;
        while (bits >= 8) {
            packed.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    // The last code seldom ends on a byte boundary. Without this flush the end code could be lost;
    // the unused upper bits stay zero.
    if (bits > 0) packed.append(char(acc & 0xFF));
    QByteArray out;
    out.append(char(2));  // minimum code size
    // GIF image data travels in blocks led by a length byte, so a block holds at most 255 bytes.
    // The zero length after the loop closes the chain, and without it a decoder would read the
    // next frame as more data.
    for (qsizetype i = 0; i < packed.size(); i += 255) {
        const QByteArray part = packed.mid(i, 255);
        out.append(char(part.size()));
        out += part;
    }
    out.append(char(0));
    return out;
}

// Builds a GIF in the order the format demands: header, screen size, palette, then for each frame
// a control block with the delay, an image descriptor and the pixels, and at last the trailer. No
// loop extension, local palette or interlacing is written.
QByteArray makeGif(int w, int h, const std::vector<GifFrame>& frames)
{
    QByteArray b("GIF89a");
    put16(b, w);
    put16(b, h);
    b.append(char(0x81));  // global colour table of 4 entries
    b.append(char(0));
    b.append(char(0));
    // Four RGB entries, black, red, green and blue, matching the size announced by 0x81 above.
    // Index 0 is used by none of the test frames, so black does not stand for a frame.
    b += QByteArray::fromHex("000000" "ff0000" "00ff00" "0000ff");
    for (const GifFrame& f : frames) {
        b += QByteArray::fromHex("21f904");
        // Flags of zero: no transparent colour and no disposal method, so the index byte after the
        // delay has no effect.
        b.append(char(0));
        put16(b, f.delay);
        b.append(char(0));
        b.append(char(0));
        b.append(char(0x2C));
        put16(b, f.x);
        put16(b, f.y);
        put16(b, f.w);
        put16(b, f.h);
        b.append(char(0));
        b += lzwSolid(f.w * f.h, f.colour);
    }
    b.append(char(0x3B));
    return b;
}

QByteArray threeFrameGif()
{
    // Frame 1 is red and fills the 6 by 4 canvas, frame 2 is green, 3 by 2 at (2, 1), and frame 3
    // is blue, 2 by 2 at (1, 2). Sizes, places, colours and delays all differ, so a test can tell
    // from any one of them which frame it sees. Many expected numbers below depend on these
    // values.
    return makeGif(6, 4, {{0, 0, 6, 4, 20, 1}, {2, 1, 3, 2, 10, 2}, {1, 2, 2, 2, 0, 3}});
}

QByteArray encode(const QImage& img, const char* format)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

QImage solid(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Takes the bytes by value because QBuffer wants a pointer to a non-const array. That array dies
// on return, so the picture has to have read what it needs by then. Exceptions from the load pass
// through to the test.
void loadBytes(THTMLPicture& pic, QByteArray bytes)
{
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    pic.LoadFromStream(&buf);
}

using testsupport::ResourceBundle;

}  // namespace

// ---- decoding, sizes, drawing ----

TEST(HTMLPicture, StartsEmptyWithItsDefaults)
{
    THTMLPicture pic;
    EXPECT_TRUE(pic.Empty());
    EXPECT_EQ(pic.Width(), 0);
    EXPECT_EQ(pic.Height(), 0);
    EXPECT_TRUE(pic.Asynch());
    EXPECT_FALSE(pic.Busy());
    EXPECT_FALSE(pic.IsDB());
    EXPECT_FALSE(pic.Stretch());
    EXPECT_EQ(pic.Frame(), 1);
    EXPECT_EQ(pic.FrameCount(), -1);
    EXPECT_EQ(pic.MaxWidth(), 0);
}

TEST(HTMLPicture, SizesSurviveTheConversionThroughHundredthsOfMillimetres)
{
    // The smallest size is the hardest: at 96 dpi one pixel is 26.46 hundredths of a millimetre,
    // and cutting that to 26 and cutting again on the way back would give 0 pixels.
    for (QSize s : {QSize(1, 1), QSize(7, 3), QSize(96, 95), QSize(1000, 17)}) {
        THTMLPicture pic;
        loadBytes(pic, encode(solid(s.width(), s.height(), qRgb(1, 2, 3)), "png"));
        ASSERT_FALSE(pic.Empty());
        EXPECT_EQ(pic.Width(), s.width());
        EXPECT_EQ(pic.Height(), s.height());
        // Not a GIF: no frames, and the largest size is the picture's own.
        EXPECT_FALSE(pic.IsGIF());
        EXPECT_EQ(pic.FrameCount(), -1);
        EXPECT_EQ(pic.FrameTime(1), -1);
        EXPECT_EQ(pic.MaxWidth(), s.width());
        EXPECT_EQ(pic.MaxHeight(), s.height());
    }
}

TEST(HTMLPicture, DrawsAtNaturalSizeForTheCanvasResolutionOrStretched)
{
    THTMLPicture pic;
    loadBytes(pic, encode(solid(4, 3, qRgb(255, 0, 0)), "bmp"));

    auto paint = [&](int dpi) {
        QImage canvas(40, 30, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        // QImage keeps its resolution in dots per metre, and an inch is 0.0254 m: 96 dpi becomes
        // 3780 after rounding.
        canvas.setDotsPerMeterX(qRound(dpi / 0.0254));
        canvas.setDotsPerMeterY(qRound(dpi / 0.0254));
        {
            // The inner scope ends the painter before the canvas is handed out, since an image
            // should not be copied or returned while a painter is still active on it.
            QPainter p(&canvas);
            pic.Draw(p, Rect(2, 2, 30, 20));
        }
        return canvas;
    };
    QImage at96 = paint(96);
    // The 4 by 3 picture starts at (2, 2), so it covers x 2 to 5 and y 2 to 4. The four pixels
    // probe its first corner, its last corner and the first white pixel past the right and the
    // lower edge.
    EXPECT_EQ(at96.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(at96.pixel(5, 4), qRgb(255, 0, 0));
    EXPECT_EQ(at96.pixel(6, 4), qRgb(255, 255, 255));
    EXPECT_EQ(at96.pixel(5, 5), qRgb(255, 255, 255));
    // Twice the resolution: twice the pixels.
    QImage at192 = paint(192);
    // At 192 dpi it is 8 by 6 pixels and covers x 2 to 9 and y 2 to 7.
    EXPECT_EQ(at192.pixel(9, 7), qRgb(255, 0, 0));
    EXPECT_EQ(at192.pixel(10, 7), qRgb(255, 255, 255));

    pic.SetStretch(true);
    QImage stretched = paint(96);
    // Stretched, the picture fills the rectangle, whose right and bottom (30, 20) lie just outside
    // it, so (29, 19) is the last painted pixel.
    EXPECT_EQ(stretched.pixel(29, 19), qRgb(255, 0, 0));
    EXPECT_EQ(stretched.pixel(30, 20), qRgb(255, 255, 255));
}

// Bytes that do not decode raise from every load but a file's; the bytes stay, with nothing decoded.
TEST(HTMLPicture, UndecodableDataRaisesWithTheBytesKept)
{
    THTMLPicture pic;
    int changes = 0, frameChanges = 0;
    pic.OnChange = [&](TObject*) { ++changes; };
    pic.OnFrameChange = [&](TObject*) { ++frameChanges; };
    const QByteArray junk("not a picture at all");
    try {
        loadBytes(pic, junk);
        // ADD_FAILURE notes the missing exception and goes on, where FAIL would leave the test and
        // skip the checks on the kept bytes.
        ADD_FAILURE() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "Could not load image. Invalid format");
    }
    EXPECT_FALSE(pic.Empty());  // not empty as soon as bytes are loaded
    EXPECT_EQ(pic.Width(), 0);
    // The load raises before it tells of a change, so listeners do not hear of bytes that gave no
    // picture.
    EXPECT_EQ(changes, 0);
    // The bytes are kept as given, so saving loses nothing.
    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    pic.SaveToStream(out);
    EXPECT_EQ(saved, junk);
    // Drawing a picture that did not decode paints nothing.
    QImage canvas(8, 8, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    pic.Draw(p, Rect(0, 0, 8, 8));
    p.end();
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 255, 255));
    // A frame change decodes again and raises before its event.
    EXPECT_THROW(pic.SetFrame(2), platform::Exception);
    EXPECT_EQ(frameChanges, 0);
    // The cast only satisfies QBuffer's constructor; opened read-only, the buffer does not write
    // to the constant array.
    QBuffer in(const_cast<QByteArray*>(&junk));
    in.open(QIODevice::ReadOnly);
    EXPECT_THROW(pic.ReadData(in), platform::Exception);

    // Assigning such a picture raises too.
    THTMLPicture copy;
    EXPECT_THROW(copy.Assign(&pic), platform::Exception);

    // A truncated GIF the same way.
    THTMLPicture truncated;
    // Forty bytes hold the header with its palette (25), the control block (8) and 7 bytes of the
    // image descriptor, which ends right before the frame's height. The signature is still that of
    // a GIF, but no frame is complete.
    EXPECT_THROW(loadBytes(truncated, threeFrameGif().left(40)), platform::Exception);
}

TEST(HTMLPicture, FileLoadingTurnsEveryFailureIntoAnEmptyPicture)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pic.png");
    testsupport::WriteAll(path, encode(solid(5, 5, qRgb(0, 0, 255)), "png"));
    THTMLPicture pic;
    int changes = 0;
    pic.OnChange = [&](TObject*) { ++changes; };
    pic.LoadFromFile(path);
    EXPECT_FALSE(pic.Empty());
    EXPECT_EQ(pic.Width(), 5);
    EXPECT_EQ(changes, 1);

    // A failed file load also drops the picture loaded before it, bytes and size included.
    pic.LoadFromFile(dir.filePath("missing.png"));
    EXPECT_TRUE(pic.Empty());
    EXPECT_EQ(pic.Width(), 0);
    EXPECT_TRUE(pic.Data().isEmpty());

    // The correct PNG signature lets the data pass for a PNG, so the failure comes from the
    // content. A stream load would keep such bytes and report not empty; the file load reports
    // empty.
    testsupport::WriteAll(dir.filePath("bad.png"), "\x89PNG\r\n\x1a\n-broken");
    pic.LoadFromFile(dir.filePath("bad.png"));
    EXPECT_TRUE(pic.Empty());
}

TEST(HTMLPicture, StreamsRoundTripTheRawBytes)
{
    const QByteArray bytes = encode(solid(3, 2, qRgb(9, 9, 9)), "bmp");
    THTMLPicture pic;
    int changes = 0;
    pic.OnChange = [&](TObject*) { ++changes; };
    // Form streaming reads the whole stream and fires no change event.
    QByteArray copy = bytes;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    in.seek(5);  // the whole stream counts, wherever it stands
    pic.ReadData(in);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(pic.Empty());
    EXPECT_EQ(pic.Data(), bytes);
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    pic.WriteData(out);
    EXPECT_EQ(written, bytes);

    pic.LoadFromStream(nullptr);  // ignored
    EXPECT_EQ(pic.Data(), bytes);
    EXPECT_EQ(changes, 0);
}

TEST(HTMLPicture, AssignCopiesAnotherPictureOrEmpties)
{
    THTMLPicture source;
    loadBytes(source, encode(solid(6, 2, qRgb(0, 255, 0)), "png"));
    THTMLPicture pic;
    int changes = 0, frames = 0;
    pic.OnChange = [&](TObject*) { ++changes; };
    pic.OnFrameChange = [&](TObject*) { ++frames; };

    // One call checks both events: the change is told once, after the source's bytes are in, and
    // the frame event stays silent because the target held nothing.
    pic.Assign(&source);
    EXPECT_FALSE(pic.Empty());  // a copy of a picture shows it
    EXPECT_EQ(pic.Width(), 6);
    EXPECT_EQ(pic.Data(), source.Data());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(frames, 0);  // there were no bytes to show again

    // With bytes present, Assign first shows frame 1 again (one frame-change event). An empty source has
    // nothing to decode: the picture is cleared, without raising and without a change event.
    THTMLPicture other;
    EXPECT_NO_THROW(pic.Assign(&other));
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(pic.Empty());
    EXPECT_TRUE(pic.Data().isEmpty());
    EXPECT_EQ(pic.Width(), 0);
    EXPECT_TRUE(pic.Image().isNull());
    EXPECT_EQ(changes, 1);

    // A nil source clears the bytes; the picture reports empty, but what showing frame 1 again decoded
    // stays, with its size.
    pic.Assign(&source);
    frames = 0;
    pic.Assign(nullptr);
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(pic.Empty());
    EXPECT_TRUE(pic.Data().isEmpty());
    EXPECT_EQ(pic.Width(), 6);
    EXPECT_FALSE(pic.Image().isNull());

    pic.Assign(&source);
    // An object of another class is treated like a nil source: no exception, empty afterwards, and
    // the old decoded size still there.
    QObject notAPicture;
    pic.Assign(&notAPicture);
    EXPECT_TRUE(pic.Empty());
    EXPECT_EQ(pic.Width(), 6);

    // Assigned to itself it copies its own bytes, decodes them and tells of the change.
    pic.Assign(&source);
    // Both counters restart here so that they count the self-assignment alone. It passes only if
    // the bytes are not cleared before they are read, as source and target are the same object.
    changes = 0;
    frames = 0;
    pic.Assign(&pic);
    EXPECT_FALSE(pic.Empty());
    EXPECT_EQ(pic.Width(), 6);
    EXPECT_EQ(pic.Data(), source.Data());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(frames, 1);
}

// The picture takes nothing from the clipboard and gives nothing to it.
TEST(HTMLPicture, ClipboardFormatsLeaveEverythingAsItIs)
{
    THTMLPicture pic;
    loadBytes(pic, encode(solid(6, 2, qRgb(0, 255, 0)), "png"));
    const QByteArray before = pic.Data();
    int changes = 0;
    pic.OnChange = [&](TObject*) { ++changes; };
    QMimeData data;
    // The offered image differs in size and colour from the loaded one, so taking it would show in
    // the bytes and in the width.
    data.setImageData(solid(3, 3, qRgb(255, 0, 0)));
    pic.LoadFromClipboardFormat(QStringLiteral("image/png"), &data);
    EXPECT_EQ(pic.Data(), before);
    EXPECT_EQ(pic.Width(), 6);
    EXPECT_EQ(changes, 0);
    QString format = QStringLiteral("kept");
    // Both arguments start with a recognisable value rather than empty or null, so that any write
    // to them would be noticed.
    QMimeData* out = &data;
    pic.SaveToClipboardFormat(format, out);
    EXPECT_EQ(format, QStringLiteral("kept"));
    EXPECT_EQ(out, &data);
}

// ---- GIF frames ----

TEST(HTMLPicture, GifFramesAreCountedTimedAndShownOneAtATime)
{
    THTMLPicture pic;
    loadBytes(pic, threeFrameGif());
    ASSERT_FALSE(pic.Empty());
    EXPECT_TRUE(pic.IsGIF());
    EXPECT_EQ(pic.FrameCount(), 3);
    // Frames are numbered from 1, and times come back in the hundredths of a second stored in the
    // file. A stored delay of 0 is returned as 0, which keeps it apart from -1 for a frame that
    // does not exist.
    EXPECT_EQ(pic.FrameTime(1), 20);
    EXPECT_EQ(pic.FrameTime(2), 10);
    EXPECT_EQ(pic.FrameTime(3), 0);
    EXPECT_EQ(pic.FrameTime(4), -1);
    EXPECT_EQ(pic.FrameTime(0), -1);
    EXPECT_EQ(pic.MaxWidth(), 6);
    EXPECT_EQ(pic.MaxHeight(), 4);
    EXPECT_EQ(pic.FrameXPos(), 0);
    EXPECT_EQ(pic.Image().pixel(0, 0), qRgb(255, 0, 0));

    int frameChanges = 0;
    pic.OnFrameChange = [&](TObject*) { ++frameChanges; };
    pic.SetFrame(2);
    EXPECT_EQ(frameChanges, 1);
    EXPECT_EQ(pic.FrameXPos(), 2);
    EXPECT_EQ(pic.FrameYPos(), 1);
    EXPECT_EQ(pic.FrameXSize(), 3);
    EXPECT_EQ(pic.FrameYSize(), 2);
    // The decoded stream starts with frame 2: frame 1's red is gone, frame 2's green is at its place.
    ASSERT_FALSE(pic.Image().isNull());
    // The image keeps the coordinates of the whole canvas: frame 2's first pixel is found at its
    // offset (2, 1), not at (0, 0). What the uncovered area holds is left open, so the next check
    // asks only that it is not red.
    EXPECT_EQ(pic.Image().pixel(2, 1), qRgb(0, 255, 0));
    EXPECT_NE(pic.Image().pixel(0, 0), qRgb(255, 0, 0));
    // Frame 2 is just 3 wide, yet the largest size still covers all frames.
    EXPECT_EQ(pic.MaxWidth(), 6);

    pic.SetFrame(3);
    EXPECT_EQ(pic.FrameXPos(), 1);
    EXPECT_EQ(pic.FrameYPos(), 2);
    EXPECT_EQ(pic.Image().pixel(1, 2), qRgb(0, 0, 255));
}

// FrameNext and FramePrev move the number alone, while SetFrame also decodes and fires the event.
// Whoever calls them has to decode afterwards for the picture to follow.
TEST(HTMLPicture, FrameNextAndPrevWrapWithoutDecoding)
{
    THTMLPicture pic;
    loadBytes(pic, threeFrameGif());
    int frameChanges = 0;
    pic.OnFrameChange = [&](TObject*) { ++frameChanges; };
    const int next[] = {2, 3, 1, 2};
    for (int expected : next) {
        pic.FrameNext();
        EXPECT_EQ(pic.Frame(), expected);
    }
    // Goes back to a known start, frame 1, decoded. SetFrame fires its own event, hence the
    // counter is reset after it and not before.
    pic.SetFrame(1);
    frameChanges = 0;
    const int prev[] = {3, 2, 1, 3};
    for (int expected : prev) {
        pic.FramePrev();
        EXPECT_EQ(pic.Frame(), expected);
    }
    EXPECT_EQ(frameChanges, 0);
    // Frame now says 3, whose x position would be 1; the 0 shows that the decoded data did not
    // move along.
    EXPECT_EQ(pic.FrameXPos(), 0);  // still frame 1's decode

    // Without frames the previous of frame 1 is the frame count: -1 for a picture that is not a GIF.
    THTMLPicture still;
    loadBytes(still, encode(solid(2, 2, qRgb(0, 0, 255)), "png"));
    still.FramePrev();
    EXPECT_EQ(still.Frame(), -1);
    THTMLPicture empty;
    empty.FramePrev();
    EXPECT_EQ(empty.Frame(), -1);
}

TEST(HTMLPicture, StepAdvancesByTheFrameDelaysInTicksOfTenHundredths)
{
    THTMLPicture pic;
    loadBytes(pic, threeFrameGif());  // delays 20, 10, 0
    struct Tick {
        bool changed;
        int frame;
    };
    // One entry per Step call, with its result and the frame after it. Frame 1 holds for three
    // calls at the start, but when it comes round again at the sixth call, the seventh already
    // leaves it. The wait is thus not counted afresh on each visit, and a change that restarts it
    // at every frame would break this table.
    const Tick ticks[] = {{false, 1}, {false, 1}, {false, 1}, {true, 2}, {true, 3}, {true, 1},
                          {true, 2},  {true, 3},  {true, 1},  {true, 2},  {true, 3}};
    int i = 0;
    for (const Tick& t : ticks) {
        // Adds the zero-based tick to any failure message, as all rounds share the same two
        // checks.
        SCOPED_TRACE(i++);
        EXPECT_EQ(pic.Step(), t.changed);
        EXPECT_EQ(pic.Frame(), t.frame);
    }
    // Step also decodes the frame it moves to, unlike FrameNext: the last tick ends on frame 3,
    // and its blue is in the image.
    EXPECT_EQ(pic.Image().pixel(1, 2), qRgb(0, 0, 255));

    // Pictures without frames do not animate.
    THTMLPicture still;
    EXPECT_FALSE(still.Step());
    // A GIF with a single frame has a delay but nowhere to go, so Step reports no change.
    loadBytes(still, makeGif(2, 2, {{0, 0, 2, 2, 5, 1}}));
    EXPECT_EQ(still.FrameCount(), 1);
    EXPECT_FALSE(still.Step());
}

TEST(HTMLPicture, NewBytesForgetThePreviousFrameCount)
{
    THTMLPicture pic;
    loadBytes(pic, threeFrameGif());
    EXPECT_EQ(pic.FrameCount(), 3);
    // Leaves the picture on a frame the next GIF does not have, so a frame number carried over
    // would point past its two frames.
    pic.SetFrame(3);
    loadBytes(pic, makeGif(4, 4, {{0, 0, 4, 4, 7, 2}, {1, 1, 2, 2, 9, 3}}));
    EXPECT_EQ(pic.FrameCount(), 2);
    EXPECT_EQ(pic.Frame(), 1);  // frame 3 no longer exists
    EXPECT_FALSE(pic.Empty());
    // The new GIF's first frame is green and its second blue, so this pixel proves that frame 1
    // was decoded and not just numbered.
    EXPECT_EQ(pic.Image().pixel(0, 0), qRgb(0, 255, 0));
}

// ---- sources ----

TEST(HTMLPicture, LoadFromURLReadsResourcesAndFiles)
{
    const QByteArray logo = encode(solid(8, 4, qRgb(200, 10, 10)), "png");
    ResourceBundle bundle({{"LOGO", logo}});
    // The bundle depends on a tool of the build machine; without it the test is skipped and does
    // not count as failed.
    if (!bundle.ok()) GTEST_SKIP() << "Qt's resource compiler is not available";

    THTMLPictureCache cache;
    THTMLPicture* pic = cache.AddPicture();
    pic->SetAsynch(false);
    pic->LoadFromURL("res://LOGO");
    EXPECT_EQ(pic->ID(), "res://LOGO");
    EXPECT_FALSE(pic->Empty());
    EXPECT_EQ(pic->Width(), 8);
    EXPECT_EQ(cache.FindPicture("res://LOGO"), pic);
    EXPECT_EQ(cache.FindPicture("RES://LOGO"), nullptr);

    THTMLPicture byName;
    byName.LoadFromResourceName("LOGO");
    EXPECT_EQ(byName.Data(), logo);
    // A missing named resource changes nothing; a missing numbered one raises.
    byName.LoadFromResourceName("NOSUCH");
    EXPECT_EQ(byName.Data(), logo);
    try {
        byName.LoadFromResourceID(77);
        FAIL() << "no exception";
    } catch (const EResNotFound& e) {
        EXPECT_STREQ(e.what(), "Resource 77 not found");
    }

    THTMLPicture emptyName;
    // With nothing after the scheme there is nothing to load: the source is still remembered as
    // the ID, and no exception is raised.
    emptyName.LoadFromURL("RES://");
    EXPECT_EQ(emptyName.ID(), "RES://");
    EXPECT_TRUE(emptyName.Empty());
}

TEST(HTMLPicture, LoadFromURLFileSources)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.bmp");
    testsupport::WriteAll(path, encode(solid(3, 3, qRgb(1, 1, 1)), "bmp"));
    THTMLPicture pic;
    // The scheme is matched in any case here as well, while the ID keeps the spelling of the
    // caller.
    pic.LoadFromURL("File://" + path);
    EXPECT_EQ(pic.ID(), "File://" + path);
    EXPECT_FALSE(pic.Empty());

    THTMLPicture missing;
    // A file that cannot be read leaves an empty picture without raising, as a direct file load
    // does.
    missing.LoadFromURL("FILE://" + dir.filePath("none.bmp"));
    EXPECT_TRUE(missing.Empty());
    missing.LoadFromURL("file://");
    EXPECT_EQ(missing.ID(), "file://");
    EXPECT_TRUE(missing.Empty());
}

TEST(HTMLPicture, OtherSourcesAreOnlyRemembered)
{
    THTMLPicture async;
    // Asynchronous is the default. The picture then counts as busy and its ID stays empty; the
    // synchronous case below sets the ID at once and is not busy.
    async.LoadFromURL("http://host/a.png");
    EXPECT_TRUE(async.Busy());
    EXPECT_TRUE(async.Empty());
    EXPECT_EQ(async.URL(), "http://host/a.png");
    EXPECT_EQ(async.ID(), "");
    // Busy: a second source starts nothing and is not taken.
    async.LoadFromURL("http://host/b.png");
    EXPECT_EQ(async.URL(), "http://host/a.png");

    THTMLPicture sync;
    sync.SetAsynch(false);
    sync.LoadFromURL("ftp://x/y.gif");
    EXPECT_FALSE(sync.Busy());
    EXPECT_TRUE(sync.Empty());
    EXPECT_EQ(sync.URL(), "ftp://x/y.gif");
    EXPECT_EQ(sync.ID(), "ftp://x/y.gif");
}

// ---- cache, collection, container ----

TEST(HTMLPictureCache, FindsAnimatesAndClears)
{
    THTMLPictureCache cache;
    EXPECT_EQ(cache.FindPicture("a"), nullptr);
    THTMLPicture* a = cache.AddPicture();
    THTMLPicture* b = cache.AddPicture();
    THTMLPicture* c = cache.AddPicture();
    a->SetID("a");
    b->SetID("b");
    // The same ID twice on purpose: a search goes in the order of adding and returns the first
    // match.
    c->SetID("a");
    EXPECT_EQ(cache.FindPicture("a"), a);  // the first one
    EXPECT_EQ(cache.FindPicture("b"), b);
    EXPECT_EQ(cache.FindPicture("A"), nullptr);
    EXPECT_EQ(cache.Items(1), b);
    EXPECT_THROW(cache.Items(3), platform::EListError);
    EXPECT_THROW(cache.Items(-1), platform::EListError);

    loadBytes(*b, threeFrameGif());
    bool any = false;
    // Each round overwrites the result, so it tells of the fourth call alone. That is the one on
    // which frame 1's delay of 20 runs out, as in the Step test. One animated picture among empty
    // ones is enough for true.
    for (int i = 0; i < 4; ++i) any = cache.Animate();
    EXPECT_TRUE(any);
    EXPECT_EQ(b->Frame(), 2);

    cache.ClearPictures();
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.FindPicture("a"), nullptr);
}

TEST(PictureContainer, FindPictureIgnoresAsciiCaseOnly)
{
    TPictureContainer container;
    TPictureCollection* items = container.Items();
    EXPECT_EQ(items->Owner(), &container);
    TPictureItem* logo = items->Add();
    logo->SetName("LOGO");
    TPictureItem* second = items->Add();
    second->SetName("logo");
    TPictureItem* umlaut = items->Add();
    // The name is spelled as UTF-8 bytes. A hex escape takes in every hex digit that follows, so
    // it works here because "p" is none; a name going on with a to f would need a split literal.
    umlaut->SetName(QString::fromUtf8("\xC3\x84pfel"));  // "Äpfel"

    EXPECT_EQ(container.FindPicture("logo"), logo->Picture());
    EXPECT_EQ(container.FindPicture("Logo"), logo->Picture());
    // The umlaut has to match exactly while the letters after it may differ in case, so upper and
    // lower ASCII letters meet and the two umlauts do not.
    EXPECT_EQ(container.FindPicture(QString::fromUtf8("\xC3\x84PFEL")), umlaut->Picture());
    EXPECT_EQ(container.FindPicture(QString::fromUtf8("\xC3\xA4pfel")), nullptr);  // "äpfel": not ASCII
    EXPECT_EQ(container.FindPicture("logo2"), nullptr);
    EXPECT_EQ(container.FindPicture(""), nullptr);
}

TEST(PictureContainer, CollectionAddsInsertsAndChecksIndexes)
{
    TPictureContainer container;
    TPictureCollection* items = container.Items();
    TPictureItem* a = items->Add();
    TPictureItem* b = items->Insert(0);
    // With two items present, index 2 is the place after the last one. Insert accepts 0 up to and
    // including Count, while Items stops at Count - 1.
    TPictureItem* c = items->Insert(2);
    EXPECT_EQ(items->Count(), 3);
    EXPECT_EQ(items->Items(0), b);
    EXPECT_EQ(items->Items(1), a);
    EXPECT_EQ(items->Items(2), c);
    // Item a was added at place 0 and moved up when b went in before it; its index follows the
    // present order.
    EXPECT_EQ(a->Index(), 1);
    EXPECT_EQ(a->Collection(), items);
    EXPECT_THROW(items->Insert(4), platform::EListError);
    EXPECT_THROW(items->Insert(-1), platform::EListError);
    EXPECT_THROW(items->Items(3), platform::EListError);
    items->Delete(0);
    EXPECT_EQ(items->Items(0), a);
    EXPECT_THROW(items->Delete(5), platform::EListError);

    loadBytes(*a->Picture(), threeFrameGif());
    bool any = false;
    // Four calls again, as the first three only wait on frame 1 and return false.
    for (int i = 0; i < 4; ++i) any = items->Animate();
    EXPECT_TRUE(any);
}

TEST(PictureContainer, ItemAssignCopiesNameTagAndPicture)
{
    TPictureCollection items;
    TPictureItem* a = items.Add();
    a->SetName("STAR");
    a->SetTag(42);
    loadBytes(*a->Picture(), encode(solid(2, 5, qRgb(5, 5, 5)), "png"));
    TPictureItem* b = items.Add();
    b->Assign(*a);
    EXPECT_EQ(b->Name(), "STAR");
    EXPECT_EQ(b->Tag(), 42);
    // Assign fills b's own picture and does not share a's, so later changes to one item leave the
    // other alone.
    EXPECT_NE(b->Picture(), a->Picture());
    EXPECT_FALSE(b->Picture()->Empty());
    EXPECT_EQ(b->Picture()->Height(), 5);

    // Setting the picture copies it into the item's own.
    THTMLPicture outside;
    loadBytes(outside, encode(solid(9, 1, qRgb(5, 5, 5)), "png"));
    b->SetPicture(&outside);
    EXPECT_EQ(b->Picture()->Width(), 9);
    EXPECT_NE(b->Picture(), &outside);
}

TEST(PictureContainer, SetItemsTakesTheGivenCollection)
{
    TPictureContainer container;
    // Made without an owner; SetItems sets it. The raw pointer is taken before the move, after
    // which fresh is empty, and it shows that the very same collection was adopted and not a copy.
    auto fresh = std::make_unique<TPictureCollection>();
    fresh->Add()->SetName("ONE");
    TPictureCollection* raw = fresh.get();
    container.SetItems(std::move(fresh));
    EXPECT_EQ(container.Items(), raw);
    EXPECT_EQ(raw->Owner(), &container);
    EXPECT_NE(container.FindPicture("one"), nullptr);

    // A null collection is replaced by an empty one, so Items can be used without a null check.
    // raw is not used from here on, since the container has let go of that collection.
    container.SetItems(nullptr);
    ASSERT_NE(container.Items(), nullptr);
    EXPECT_EQ(container.Items()->Count(), 0);
    EXPECT_EQ(container.FindPicture("one"), nullptr);
}
