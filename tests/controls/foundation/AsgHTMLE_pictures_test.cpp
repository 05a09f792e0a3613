// The mini-HTML renderer's pictures and turned text: sizes at the canvas's resolution, animated pictures on
// their backdrop, image-list pictures stretched on paper, and runs drawn rotated under <R>.
#include "controls/foundation/AsgHTMLE.h"
#include "controls/foundation/AsgHTMLE_layoutcache.h"

#include "common/PixelTestSupport.h"
#include "common/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFontMetrics>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr TColor Red = 0x0000FF;
constexpr TColor Green = 0x00FF00;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Yellow = 0x00FFFF;
constexpr TColor White = 0xFFFFFF;

QByteArray png(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

void loadBytes(THTMLPicture& pic, QByteArray bytes)
{
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    pic.LoadFromStream(&buf);
}

// The box around every pixel that is not the background.
TRect inkBox(const TBitmap& b, TColor background = White)
{
    TRect r{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
            std::numeric_limits<int>::min()};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != background) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r;
}

std::string str(const TRect& r)
{
    return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + ")-(" + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom) + ")";
}

void saveScreen(const TBitmap& b, const QString& name)
{
    const QString dir = QStringLiteral(CFG_SCREENS_DIR);
    QDir().mkpath(dir);
    b.Image().save(dir + QLatin1Char('/') + name);
}

class HTMLPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        pixeltest::makeBitmap(bmp, 400, 300);
        bmp.Canvas().Font().SetName(QStringLiteral("DejaVu Sans"));
        bmp.Canvas().Font().SetHeight(-12);
        bmp.Canvas().Font().SetColor(0);
        // A 10 x 8 red picture, and the two-frame GIF: a 12 x 8 red screen, then a 4 x 2 blue frame at (6, 4).
        TPictureItem* item = container.Items()->Add();
        item->SetName(QStringLiteral("pic"));
        loadBytes(*item->Picture(), png(10, 8, qRgb(255, 0, 0)));
        anim = container.Items()->Add();
        anim->SetName(QStringLiteral("anim"));
        anim->Picture()->LoadFromFile(testsupport::Fixture(QStringLiteral("html/two_frames.gif")));
        ASSERT_FALSE(item->Picture()->Empty());
        ASSERT_FALSE(anim->Picture()->Empty()) << anim->Picture()->LastError().toStdString();
    }
    int gh(int height = -12) const
    {
        TFont f = const_cast<TBitmap&>(bmp).Canvas().Font();
        f.SetHeight(height);
        return QFontMetrics(f.ToQFont()).height();
    }
    int w(const QString& s, int height = -12) const
    {
        TFont f = const_cast<TBitmap&>(bmp).Canvas().Font();
        f.SetHeight(height);
        return QFontMetrics(f.ToQFont()).horizontalAdvance(s);
    }
    THTMLPaintOptions options()
    {
        THTMLPaintOptions o;
        o.PictureContainer = &container;
        o.Images = &images;
        return o;
    }
    THTMLPaintResult measure(const QString& text)
    {
        THTMLPaintOptions o = options();
        o.MeasureOnly = true;
        THTMLPaintResult r;
        PaintHTMLText(bmp.Canvas(), text, TRect{0, 0, 391, 300}, o, r);
        return r;
    }
    void paint(const QString& text, const TRect& rect, THTMLPaintOptions o, THTMLLayoutCache* cache = nullptr)
    {
        THTMLPaintResult r;
        PaintHTMLTextCached(cache, bmp.Canvas(), text, rect, o, r);
    }

    TBitmap bmp;
    TPictureContainer container;
    TPictureItem* anim = nullptr;
    std::vector<QImage> images{QImage(12, 12, QImage::Format_RGB32)};
};

TEST(CanvasResolution, StartsAtTheScreensAndTakesOnlySaneValues)
{
    TBitmap b;
    EXPECT_EQ(b.Canvas().PixelsPerInchX(), 96);
    EXPECT_EQ(b.Canvas().PixelsPerInchY(), 96);
    b.Canvas().SetPixelsPerInch(192, 300);
    EXPECT_EQ(b.Canvas().PixelsPerInchX(), 192);
    EXPECT_EQ(b.Canvas().PixelsPerInchY(), 300);
    // Nothing a device could have: the screen's value.
    b.Canvas().SetPixelsPerInch(0, -5);
    EXPECT_EQ(b.Canvas().PixelsPerInchX(), 96);
    EXPECT_EQ(b.Canvas().PixelsPerInchY(), 96);
    b.Canvas().SetPixelsPerInch(1 << 30);
    EXPECT_EQ(b.Canvas().PixelsPerInchX(), 96);
}

// The same texts measured at 96 and at 192 dots per inch: pictures without a size of their own and point
// sizes grow with the resolution; pixel sizes written in the text and the canvas font do not.
TEST_F(HTMLPictures, SizesFollowTheCanvasResolution)
{
    struct Case {
        QString text;
        int width96, height96;
        int width192, height192;
    };
    const int a = w(QStringLiteral("a")), b = w(QStringLiteral("b"));
    const Case cases[] = {
        {QStringLiteral("plain text"), w(QStringLiteral("plain text")), gh(), w(QStringLiteral("plain text")), gh()},
        {QStringLiteral("a<IMG SRC=\"pic\">b"), a + 10 + b, std::max(gh(), 8), a + 20 + b, std::max(gh(), 16)},
        {QStringLiteral("<IMG SRC=\"idx:0\">"), 12, std::max(gh(), 12), 24, std::max(gh(), 24)},
        {QStringLiteral("<IMG SRC=\"SSYS:/tmp\">"), 16, std::max(gh(), 16), 32, std::max(gh(), 32)},
        {QStringLiteral("<IMG SRC=\"LSYS:x.txt\">"), 32, std::max(gh(), 32), 64, std::max(gh(), 64)},
        // An animated picture takes its logical screen, whichever frame it shows.
        {QStringLiteral("<IMG SRC=\"anim\">"), 12, std::max(gh(), 8), 24, std::max(gh(), 16)},
        // Sizes written in the text are pixels of the canvas.
        {QStringLiteral("<IMG SRC=\"pic\" WIDTH=\"20\">"), 20, std::max(gh(), 16), 20, std::max(gh(), 16)},
        {QStringLiteral("<IMG SRC=\"pic\" WIDTH=\"7\" HEIGHT=\"9\">"), 7, std::max(gh(), 9), 7, std::max(gh(), 9)},
        // 12 points are 16 pixels on screen and 32 at 192 dots per inch.
        {QStringLiteral("<FONT SIZE=\"3\">xy</FONT>"), w(QStringLiteral("xy"), -16), gh(-16), w(QStringLiteral("xy"), -32),
         gh(-32)},
        {QStringLiteral("<FONT SIZE=\"9\">xy</FONT>z"), w(QStringLiteral("xy"), -12) + w(QStringLiteral("z")), gh(),
         w(QStringLiteral("xy"), -24) + w(QStringLiteral("z")), gh(-24)},
    };
    anim->Picture()->SetFrame(2);
    for (const Case& c : cases) {
        bmp.Canvas().SetPixelsPerInch(96);
        const THTMLPaintResult r96 = measure(c.text);
        EXPECT_EQ(r96.MaxLineWidth, c.width96) << c.text.toStdString() << " at 96";
        EXPECT_EQ(r96.TotalHeight, c.height96) << c.text.toStdString() << " at 96";
        bmp.Canvas().SetPixelsPerInch(192);
        const THTMLPaintResult r192 = measure(c.text);
        EXPECT_EQ(r192.MaxLineWidth, c.width192) << c.text.toStdString() << " at 192";
        EXPECT_EQ(r192.TotalHeight, c.height192) << c.text.toStdString() << " at 192";
    }
}

// A layout kept at one resolution is not served at another.
TEST_F(HTMLPictures, KeptLayoutsBelongToTheirResolution)
{
    const QString text = QStringLiteral("<FONT SIZE=\"3\">xy</FONT> z");
    THTMLLayoutCache cache;
    auto draw = [&](int ppi, THTMLLayoutCache* kept) {
        pixeltest::makeBitmap(bmp, 120, 60);
        bmp.Canvas().SetPixelsPerInch(ppi);
        paint(text, TRect{0, 0, 120, 60}, THTMLPaintOptions{}, kept);
        return bmp.Image().copy();
    };
    draw(96, &cache);
    draw(96, &cache);
    ASSERT_EQ(cache.Count(), 1);
    const QImage fresh192 = draw(192, nullptr);
    EXPECT_EQ(draw(192, &cache), fresh192);
    EXPECT_EQ(draw(192, &cache), fresh192);
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_NE(draw(96, &cache), fresh192);
}

// Sizes written in the markup beyond what a screen can show are held to 100000 pixels either way, so the
// line's sums never overflow.
TEST_F(HTMLPictures, AbsurdSizesInTheMarkupAreHeldTo100000Pixels)
{
    const struct {
        const char* text;
        int width, height;
    } cases[] = {
        // The 10 x 8 picture: the other side follows the held one.
        {"<IMG SRC=\"pic\" WIDTH=\"99999999999\">", 100000, 80000},
        {"<IMG SRC=\"pic\" HEIGHT=\"99999999999\">", 100000, 100000},
        {"<IMG SRC=\"pic\" WIDTH=\"99999999999\" HEIGHT=\"99999999999\">", 100000, 100000},
        // A button sets its line to its height - 2.
        {"<CONTROL TYPE=\"BUTTON\" ID=\"b\" WIDTH=\"40\" HEIGHT=\"99999999999\">", 40, 99998},
    };
    for (const auto& c : cases) {
        const THTMLPaintResult r = measure(QString::fromLatin1(c.text));
        EXPECT_EQ(r.MaxLineWidth, c.width) << c.text;
        EXPECT_EQ(r.TotalHeight, c.height) << c.text;
    }
    // A paragraph indent moves the placed line by at most as much.
    for (const auto& [indent, left] : {std::pair{"99999999999", 100001}, std::pair{"-99999999999", -99999}}) {
        THTMLPaintOptions o = options();
        o.HitTestOnly = true;
        THTMLPaintResult r;
        r.ControlID = QStringLiteral("e");
        PaintHTMLText(bmp.Canvas(), QStringLiteral("<P INDENT=\"%1\"><CONTROL TYPE=\"EDIT\" ID=\"e\" WIDTH=\"40\">").arg(QLatin1String(indent)),
                      TRect{0, 0, 391, 300}, o, r);
        EXPECT_EQ(r.ControlRect.Left, left) << indent;
        EXPECT_EQ(r.ControlRect.Right, left + 40) << indent;
    }
}

TEST_F(HTMLPictures, PicturesArePaintedAtTheCanvasResolution)
{
    struct Case {
        int ppi;
        QString text;
        TRect red;  // where the picture lands (lines start 1 pixel right of the rectangle)
    };
    const Case cases[] = {
        {96, QStringLiteral("<IMG SRC=\"pic\">"), TRect{11, 10, 21, 18}},
        {192, QStringLiteral("<IMG SRC=\"pic\">"), TRect{11, 10, 31, 26}},
        {144, QStringLiteral("<IMG SRC=\"pic\">"), TRect{11, 10, 26, 22}},
        // A size of its own is kept whatever the resolution.
        {192, QStringLiteral("<IMG SRC=\"pic\" WIDTH=\"5\" HEIGHT=\"4\">"), TRect{11, 10, 16, 14}},
    };
    for (const Case& c : cases) {
        pixeltest::makeBitmap(bmp, 100, 60);
        bmp.Canvas().SetPixelsPerInch(c.ppi);
        paint(c.text, TRect{10, 10, 100, 60}, options());
        EXPECT_EQ(inkBox(bmp), c.red) << c.ppi << " " << c.text.toStdString();
        EXPECT_EQ(pixeltest::pixelsOf(bmp, Red).size(), std::size_t(c.red.Width() * c.red.Height()))
            << c.ppi << " " << c.text.toStdString();
    }
}

TEST_F(HTMLPictures, FrameImageIsTheShownFramesOwnRectangle)
{
    THTMLPicture& pic = *anim->Picture();
    ASSERT_EQ(pic.FrameCount(), 2);
    EXPECT_EQ(pic.FrameImage().size(), QSize(12, 8));
    EXPECT_EQ(pic.FrameImage().pixel(0, 0), qRgb(255, 0, 0));
    pic.SetFrame(2);
    ASSERT_EQ(pic.FrameImage().size(), QSize(4, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(pic.FrameImage().pixel(x, y), qRgb(0, 0, 255)) << x << "," << y;
    EXPECT_EQ(pic.MaxWidth(), 12);
    EXPECT_EQ(pic.MaxHeight(), 8);
    // Not a GIF: the picture itself.
    THTMLPicture still;
    loadBytes(still, png(3, 5, qRgb(0, 255, 0)));
    EXPECT_EQ(still.FrameImage().size(), QSize(3, 5));
}

// An animated picture wipes the room of its largest frame with the background the text started on, then
// draws the shown frame at its place; a still picture leaves what lies around it alone.
TEST_F(HTMLPictures, AnimatedPicturesDrawTheirFrameOnTheEntryBackground)
{
    struct Case {
        int ppi;
        int frame;
        TRect backdrop;
        TRect frameRect;
        TColor frameColour;
    };
    const Case cases[] = {
        {96, 2, TRect{21, 10, 33, 18}, TRect{27, 14, 31, 16}, Blue},
        {96, 1, TRect{21, 10, 33, 18}, TRect{21, 10, 33, 18}, Red},
        {192, 2, TRect{21, 10, 45, 26}, TRect{33, 18, 41, 22}, Blue},
    };
    for (const Case& c : cases) {
        // What the previous frame left: green everywhere.
        pixeltest::makeBitmap(bmp, 100, 60, Green);
        bmp.Canvas().SetPixelsPerInch(c.ppi);
        bmp.Canvas().Brush().SetColor(Yellow);  // the background the text is painted on
        anim->Picture()->SetFrame(c.frame);
        paint(QStringLiteral("<IMG SRC=\"anim\">"), TRect{20, 10, 100, 60}, options());
        saveScreen(bmp, QStringLiteral("html_anim_%1_%2.png").arg(c.ppi).arg(c.frame));
        const std::string what = std::to_string(c.ppi) + " dpi, frame " + std::to_string(c.frame);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x) {
                const bool inFrame = x >= c.frameRect.Left && x < c.frameRect.Right && y >= c.frameRect.Top &&
                                     y < c.frameRect.Bottom;
                const bool inBackdrop = x >= c.backdrop.Left && x < c.backdrop.Right && y >= c.backdrop.Top &&
                                        y < c.backdrop.Bottom;
                const TColor want = inFrame ? c.frameColour : inBackdrop ? Yellow : Green;
                ASSERT_EQ(bmp.Pixel(x, y), want) << what << " at " << x << "," << y;
            }
    }
    // The canvas keeps its own brush after the call.
    EXPECT_EQ(bmp.Canvas().Brush().Color(), Yellow);

    // A still picture: no backdrop.
    pixeltest::makeBitmap(bmp, 100, 60, Green);
    bmp.Canvas().Brush().SetColor(Yellow);
    paint(QStringLiteral("<IMG SRC=\"pic\">"), TRect{20, 10, 100, 60}, options());
    EXPECT_TRUE(pixeltest::pixelsOf(bmp, Yellow).empty());
}

// After an animated picture the text goes on over the entry background (a still picture leaves it clear).
TEST_F(HTMLPictures, TextAfterAnAnimatedPictureTakesTheEntryBackground)
{
    for (const bool animated : {true, false}) {
        pixeltest::makeBitmap(bmp, 100, 60, Green);
        bmp.Canvas().Brush().SetColor(Yellow);
        paint(animated ? QStringLiteral("<IMG SRC=\"anim\">WW") : QStringLiteral("<IMG SRC=\"pic\">WW"), TRect{20, 10, 100, 60},
              options());
        // Right of the picture (12 or 10 pixels wide from x 21) only the text's box can be yellow.
        bool yellowAfter = false;
        for (int y = 0; y < 60; ++y)
            for (int x = 34; x < 100; ++x)
                if (bmp.Pixel(x, y) == Yellow) yellowAfter = true;
        EXPECT_EQ(yellowAfter, animated) << (animated ? "animated" : "still");
    }
    EXPECT_EQ(bmp.Canvas().Brush().Color(), Yellow);
}

TEST_F(HTMLPictures, AnimationStepsMoveTheDrawnFrame)
{
    THTMLPicture& pic = *anim->Picture();
    pixeltest::makeBitmap(bmp, 60, 30);
    int steps = 0;
    while (pic.Frame() == 1 && steps < 10) {
        pic.Step();
        ++steps;
    }
    ASSERT_EQ(pic.Frame(), 2) << "the first frame lasts 10 hundredths";
    paint(QStringLiteral("a<IMG SRC=\"anim\">"), TRect{0, 0, 60, 30}, options());
    const int left = 1 + w(QStringLiteral("a"));
    EXPECT_EQ(pixeltest::pixelsOf(bmp, Blue).size(), 8u);
    EXPECT_EQ(bmp.Pixel(left + 6, 4), Blue);
    EXPECT_EQ(bmp.Pixel(left + 9, 5), Blue);
    EXPECT_TRUE(pixeltest::pixelsOf(bmp, Red).empty());
}

// Image-list pictures on paper are stretched by the print scale, pixel for pixel (no smoothing); on a
// canvas they fill their room at the canvas's resolution and the print scale does nothing.
TEST_F(HTMLPictures, ImageListPicturesAreStretchedOnPaper)
{
    QImage checker(2, 2, QImage::Format_RGB32);
    checker.setPixel(0, 0, qRgb(255, 0, 0));
    checker.setPixel(1, 0, qRgb(0, 255, 0));
    checker.setPixel(0, 1, qRgb(0, 0, 255));
    checker.setPixel(1, 1, qRgb(255, 255, 0));
    images = {checker};
    struct Case {
        bool printing;
        double scale;
        int ppi;
        int side;  // of the drawn square
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {false, 1.0, 96, 2}, {false, 3.0, 96, 2}, {false, 1.0, 192, 2}, {true, 3.0, 96, 6},
        {true, 4.0, 192, 8},  {true, 2.5, 96, 5},  {true, nan, 96, 2},   {true, -2.0, 96, 2},
    };
    // The same pictures from a grid's image list (its images take the list's size).
    TImageList list(2, 2);
    TBitmap listed;
    listed.LoadFromImage(checker);
    list.Add(listed);
    for (const bool fromList : {false, true})
    for (const Case& c : cases) {
        pixeltest::makeBitmap(bmp, 60, 40, 0x808080);
        bmp.Canvas().SetPixelsPerInch(c.ppi);
        THTMLPaintOptions o = options();
        if (fromList) {
            o.Images = nullptr;
            o.ImageList = &list;
        }
        o.Printing = c.printing;
        o.PrintScale = c.scale;
        paint(QStringLiteral("<IMG SRC=\"IDX:0\">"), TRect{4, 5, 60, 40}, o);
        const std::string what = (fromList ? "list, " : "") + std::string(c.printing ? "printed x" : "shown x") +
                                 std::to_string(c.scale) + " at " + std::to_string(c.ppi);
        EXPECT_EQ(inkBox(bmp, 0x808080), (TRect{5, 5, 5 + c.side, 5 + c.side})) << what;
        // Every pixel takes the colour of the source pixel it stands for.
        const TColor source[2][2] = {{Red, Green}, {Blue, Yellow}};
        for (int y = 0; y < c.side; ++y)
            for (int x = 0; x < c.side; ++x) {
                const int sx = x * 2 / c.side, sy = y * 2 / c.side;
                ASSERT_EQ(bmp.Pixel(5 + x, 5 + y), source[sy][sx]) << what << " at " << x << "," << y;
            }
    }
}

// A printed system icon is stretched by the print scale as given; a scale that is no number or not above 0
// counts as 1.
TEST(SystemIcons, PrintedIconsTakeThePrintScale)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        bool printing;
        double scale;
        int side;
    } cases[] = {{false, 3.0, 16}, {true, 2.5, 40}, {true, 150.0, 2400}, {true, nan, 16}, {true, -2.0, 16}};
    TBitmap bmp;
    for (const auto& c : cases) {
        const int extent = c.side + 20;
        pixeltest::makeBitmap(bmp, extent, extent, White);
        TSize size;
        DrawSystemIcon(bmp.Canvas(), 4, 4, QStringLiteral("x.txt"), false, true, c.printing, c.scale, size);
        EXPECT_EQ(size.cx, 16);
        const TRect ink = inkBox(bmp);
        const std::string what = std::to_string(c.scale) + (c.printing ? " printed" : " shown");
        ASSERT_LT(ink.Left, ink.Right) << what << ": no icon drawn";
        // The icon fills most of its square, and never more.
        EXPECT_GE(ink.Left, 4) << what;
        EXPECT_LE(ink.Right, 4 + c.side) << what;
        EXPECT_GT(ink.Right - 4, c.side * 3 / 4) << what;
    }
}

// Off paper an image-list picture and a system icon keep their own size on a finer canvas; only the room
// they take grows with the resolution (the text after them starts past it).
TEST_F(HTMLPictures, ListPicturesAndSystemIconsKeepTheirSizeOffPaper)
{
    QImage red(12, 12, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    images = {red};
    const struct {
        const char* text;
        int side;  // natural size
    } cases[] = {{"<IMG SRC=\"IDX:0\">", 12}, {"<IMG SRC=\"SSYS:x.txt\">", 16}, {"<IMG SRC=\"LSYS:x.txt\">", 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        pixeltest::makeBitmap(bmp, 200, 100);
        bmp.Canvas().SetPixelsPerInch(192);
        EXPECT_EQ(measure(QString::fromLatin1(c.text)).MaxLineWidth, 2 * c.side);
        paint(QString::fromLatin1(c.text), TRect{0, 0, 200, 100}, options());
        const TRect ink = inkBox(bmp);
        ASSERT_LT(ink.Left, ink.Right) << "nothing drawn";
        EXPECT_GE(ink.Left, 1);
        EXPECT_LE(ink.Right, 1 + c.side);
        EXPECT_LE(ink.Bottom, c.side);
        EXPECT_GT(ink.Right - 1, c.side * 3 / 4);
    }
}

TEST_F(HTMLPictures, ImageListNumbersOutsideTheListDrawAndMeasureNothing)
{
    TImageList list(10, 6);
    TBitmap red;
    pixeltest::makeBitmap(red, 10, 6, Red);
    list.Add(red);
    const struct {
        const char* text;
        int width;  // measured beyond "a"
        bool drawn;
    } cases[] = {
        {"a<IMG SRC=\"IDX:0\">", 10, true},
        {"a<IMG SRC=\"IDX:1\">", 0, false},
        {"a<IMG SRC=\"IDX:-1\">", 0, false},
        {"a<IMG SRC=\"IDX:x\">", 10, true},  // no number reads as 0
    };
    THTMLPaintOptions o;
    o.ImageList = &list;
    THTMLPaintOptions plain;
    plain.MeasureOnly = true;
    THTMLPaintResult base;
    PaintHTMLText(bmp.Canvas(), QStringLiteral("a"), TRect{0, 0, 391, 300}, plain, base);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        THTMLPaintOptions m = o;
        m.MeasureOnly = true;
        THTMLPaintResult r;
        PaintHTMLText(bmp.Canvas(), QString::fromLatin1(c.text), TRect{0, 0, 391, 300}, m, r);
        EXPECT_EQ(r.MaxLineWidth - base.MaxLineWidth, c.width);
        pixeltest::makeBitmap(bmp, 100, 40);
        paint(QString::fromLatin1(c.text), TRect{0, 0, 100, 40}, o);
        EXPECT_EQ(pixeltest::pixelsOf(bmp, Red).size(), c.drawn ? 60u : 0u);
    }
}

TEST_F(HTMLPictures, FilePicturesAreLoadedIntoTheCacheByTheirExactName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tile.Png"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png(5, 5, qRgb(255, 0, 0)));
    f.close();
    const struct {
        const char* what;
        QString text;
        int least;  // red pixels inside the rectangle
    } cases[] = {
        {"body background", QStringLiteral("<BODY BACKGROUND=\"FILE://%1\">x").arg(path), 150},
        {"picture", QStringLiteral("<IMG SRC=\"FILE://%1\">").arg(path), 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        THTMLPictureCache cache;
        THTMLPaintOptions o;
        o.PictureCache = &cache;
        pixeltest::makeBitmap(bmp, 40, 30);
        paint(c.text, TRect{0, 0, 20, 10}, o);
        ASSERT_EQ(cache.Count(), 1) << "the first paint loads the picture";
        EXPECT_TRUE(pixeltest::pixelsOf(bmp, Red, TRect{20, 0, 40, 30}).empty()) << "inside the rectangle only";
        EXPECT_GE(static_cast<int>(pixeltest::pixelsOf(bmp, Red, TRect{0, 0, 20, 10}).size()), c.least);
        paint(c.text, TRect{0, 0, 20, 10}, o);
        EXPECT_EQ(cache.Count(), 1) << "a second paint finds it";
    }
}

// Text under <R a="n"> turns counter-clockwise by n degrees about the top-left corner of its run, where the
// run would start unturned; </R> turns back.
TEST_F(HTMLPictures, RotatedRunsTurnAboutTheirStart)
{
    const QString word = QStringLiteral("WWWWWW");
    const int len = w(word), h = gh();
    const double s45 = std::sqrt(0.5);
    struct Case {
        QString angle;
        TRect expected;  // around the start point (200, 150)
    };
    const Case cases[] = {
        {QStringLiteral("0"), TRect{201, 150, 201 + len, 150 + h}},
        {QStringLiteral("90"), TRect{201, 150 - len, 201 + h, 150}},
        {QStringLiteral("180"), TRect{201 - len, 150 - h, 201, 150}},
        {QStringLiteral("270"), TRect{201 - h, 150, 201, 150 + len}},
        {QStringLiteral("-90"), TRect{201 - h, 150, 201, 150 + len}},
        {QStringLiteral("450"), TRect{201, 150 - len, 201 + h, 150}},
        {QStringLiteral("45"), TRect{201, 150 - int(len * s45), 201 + int((len + h) * s45) + 1, 150 + int(h * s45) + 1}},
    };
    for (const Case& c : cases) {
        pixeltest::makeBitmap(bmp, 400, 300);
        paint(QStringLiteral("<R a=\"") + c.angle + QStringLiteral("\">") + word + QStringLiteral("</R>"),
              TRect{200, 150, 400, 300}, THTMLPaintOptions{});
        const TRect ink = inkBox(bmp);
        const std::string what = c.angle.toStdString() + " degrees: ink " + str(ink) + ", expected " + str(c.expected);
        // Inside the turned cell (anti-aliasing may reach one pixel further) ...
        EXPECT_GE(ink.Left, c.expected.Left - 1) << what;
        EXPECT_GE(ink.Top, c.expected.Top - 1) << what;
        EXPECT_LE(ink.Right, c.expected.Right + 1) << what;
        EXPECT_LE(ink.Bottom, c.expected.Bottom + 1) << what;
        // ... and filling most of its long side.
        EXPECT_GE(std::max(ink.Width(), ink.Height()), std::max(c.expected.Width(), c.expected.Height()) * 8 / 10) << what;
    }
    // A background turns with its run: a tall band above the start point.
    pixeltest::makeBitmap(bmp, 400, 300);
    paint(QStringLiteral("<R a=\"90\"><FONT BGCOLOR=\"clYellow\">") + word + QStringLiteral("</FONT></R>"),
          TRect{200, 150, 400, 300}, THTMLPaintOptions{});
    const auto band = pixeltest::pixelsOf(bmp, Yellow);
    ASSERT_FALSE(band.empty());
    for (const auto& [x, y] : band) {
        EXPECT_TRUE(x >= 200 && x <= 201 + h && y >= 150 - len - 1 && y <= 150) << "yellow at " << x << "," << y;
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GE(band.size(), std::size_t(len * h / 2));

    // The text after </R> is level again and follows the turned run's width.
    pixeltest::makeBitmap(bmp, 400, 300);
    paint(QStringLiteral("<R a=\"90\">") + word + QStringLiteral("</R>") + word, TRect{200, 150, 400, 300}, THTMLPaintOptions{});
    const TRect ink = inkBox(bmp);
    EXPECT_LE(ink.Bottom, 150 + h + 1);
    EXPECT_GE(ink.Right, 201 + 2 * len - 3);
    EXPECT_LT(ink.Top, 150 - len / 2);
}

// A sheet of turned words to look at, each at the middle of its cell.
TEST_F(HTMLPictures, SheetOfRotatedRuns)
{
    pixeltest::makeBitmap(bmp, 600, 200);
    const int angles[] = {0, 45, 90, 180, 270};
    int cell = 0;
    for (int a : angles) {
        const int cx = 60 + cell * 120, cy = 100;
        bmp.Canvas().Pen().SetColor(0xC0C0C0);
        bmp.Canvas().MoveTo(cx - 40, cy);
        bmp.Canvas().LineTo(cx + 40, cy);
        bmp.Canvas().MoveTo(cx, cy - 40);
        bmp.Canvas().LineTo(cx, cy + 40);
        THTMLPaintOptions o;
        paint(QStringLiteral("<R a=\"%1\"><FONT COLOR=\"clRed\">%1 deg</FONT></R>").arg(a), TRect{cx - 1, cy, cx + 90, cy + 60}, o);
        ++cell;
    }
    saveScreen(bmp, QStringLiteral("html_rotated.png"));
    // Each word lies where its angle points from the start point: right, up-right, up, left, down.
    // Anti-aliased red: clearly more red than green or blue.
    pixeltest::Pixels red;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) {
            const TColor p = bmp.Pixel(x, y);
            const int r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
            if (r - std::max(g, b) > 60) red.insert({x, y});
        }
    struct Where {
        int angle;
        int minX, maxX, minY, maxY;  // relative to the cell's start point
    };
    const int h = gh();
    auto len = [&](int a) { return w(QStringLiteral("%1 deg").arg(a)); };
    const Where where[] = {
        {0, 0, len(0) + 1, 0, h + 1},
        {45, 0, len(45) + h, -len(45), h},
        {90, 0, h + 1, -len(90) - 1, 0},
        {180, -len(180) - 1, 0, -h - 1, 0},
        {270, -h - 1, 0, 0, len(270) + 1},
    };
    for (int i = 0; i < 5; ++i) {
        const int cx = 60 + i * 120, cy = 100;
        int reds = 0;
        for (const auto& [x, y] : red) {
            if (x < cx - 60 || x >= cx + 60) continue;
            ++reds;
            EXPECT_TRUE(x - cx >= where[i].minX && x - cx <= where[i].maxX && y - cy >= where[i].minY && y - cy <= where[i].maxY)
                << where[i].angle << " degrees: red pixel at " << x - cx << "," << y - cy;
        }
        EXPECT_GT(reds, 40) << where[i].angle << " degrees";
    }
}

}  // namespace

namespace {

// One line of text and pictures at 96 and at 192 dots per inch, one above the other, to look at.
TEST_F(HTMLPictures, SheetAtTwoResolutions)
{
    pixeltest::makeBitmap(bmp, 400, 120);
    images = {QImage(12, 12, QImage::Format_RGB32)};
    images[0].fill(qRgb(0, 128, 0));
    anim->Picture()->SetFrame(2);
    bmp.Canvas().Brush().SetColor(0xE0E0E0);
    const QString text = QStringLiteral("Text <IMG SRC=\"pic\"> <FONT SIZE=\"3\">big</FONT> <IMG SRC=\"idx:0\"> <IMG SRC=\"anim\"> end");
    int top = 4;
    for (int ppi : {96, 192}) {
        bmp.Canvas().SetPixelsPerInch(ppi);
        THTMLPaintOptions o = options();
        o.MeasureOnly = true;
        THTMLPaintResult r;
        PaintHTMLText(bmp.Canvas(), text, TRect{4, top, 396, 120}, o, r);
        o.MeasureOnly = false;
        PaintHTMLText(bmp.Canvas(), text, TRect{4, top, 396, top + r.TotalHeight}, o, r);
        // The red picture lies on this line at its resolution's size.
        const auto red = pixeltest::pixelsOf(bmp, Red, TRect{0, top, 400, top + r.TotalHeight});
        EXPECT_EQ(red.size(), std::size_t(10 * 8 * ppi / 96 * ppi / 96)) << ppi;
        top += r.TotalHeight + 6;
    }
    saveScreen(bmp, QStringLiteral("html_resolution.png"));
}

}  // namespace
