// Arrow and focus-frame windows, the alpha mask, the rounded-rectangle mask and the blur.
#include "controls/foundation/AdvObj_windows.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace {

QImage filled24(int w, int h, QRgb colour, QImage::Format format = QImage::Format_RGB888)
{
    QImage img(w, h, format);
    img.fill(QColor(colour));  // a colour, not a raw pixel value: the byte order differs between formats
    return img;
}

// The blur computed on every row and column, without copying row 15 and column 15 into the interior.
QImage referenceBlur(const QImage& src, double radius)
{
    const TBlurKernel k = MakeGaussianKernel(radius);
    QImage img = src.convertToFormat(QImage::Format_RGB888);
    auto blur = [&](std::vector<int>& line, int n) {
        std::vector<int> out(line.size());
        for (int x = 0; x < n; ++x) {
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (int o = -k.Size; o <= k.Size; ++o) {
                    const int s = std::clamp(x - o, 0, n - 1);
                    sum += double(k.Weight(o)) * line[size_t(s) * 3 + size_t(c)];
                }
                out[size_t(x) * 3 + size_t(c)] = sum < 0 ? 0 : sum >= 255 ? 255 : int(sum);
            }
        }
        line = out;
    };
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        std::vector<int> line(size_t(w) * 3);
        for (int i = 0; i < w * 3; ++i) line[size_t(i)] = img.constScanLine(y)[i];
        blur(line, w);
        for (int i = 0; i < w * 3; ++i) img.scanLine(y)[i] = uchar(line[size_t(i)]);
    }
    for (int x = 0; x < w; ++x) {
        std::vector<int> line(size_t(h) * 3);
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < 3; ++c) line[size_t(y) * 3 + size_t(c)] = img.constScanLine(y)[x * 3 + c];
        blur(line, h);
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < 3; ++c) img.scanLine(y)[x * 3 + c] = uchar(line[size_t(y) * 3 + size_t(c)]);
    }
    return img;
}

int red(const QImage& img, int x, int y) { return qRed(img.pixel(x, y)); }

}  // namespace

// ---- kernel and blur ----

TEST(GaussianBlur, KernelHalfWidthFollowsTheRadius)
{
    const std::pair<double, int> cases[] = {{0.5, 1}, {1, 2}, {2, 5}, {3, 8}, {5, 9}, {8, 9}, {50, 9}};
    for (auto [radius, half] : cases) {
        SCOPED_TRACE(radius);
        const TBlurKernel k = MakeGaussianKernel(radius);
        EXPECT_EQ(k.Size, half);
        double sum = 0;
        for (int o = -k.Size; o <= k.Size; ++o) {
            sum += k.Weight(o);
            EXPECT_FLOAT_EQ(k.Weight(o), k.Weight(-o));
        }
        EXPECT_NEAR(sum, 1.0, 1e-6);
        EXPECT_GT(k.Weight(0), k.Weight(1));
    }
}

// Black stays black. Other levels are truncated after each pass without any rounding margin: where the
// single-precision weights add up a hair below 1, a uniform level loses one step per pass (200 becomes 198
// at radius 3); where they do not, it stays.
TEST(GaussianBlur, UniformPicturesAreTruncatedOnEachPass)
{
    struct Case {
        int level;
        double radius;
        int after;
    };
    const Case cases[] = {{0, 0.5, 0}, {0, 3, 0},     {0, 7, 0},     {200, 3, 198}, {200, 2, 198},
                          {200, 1, 200}, {255, 5, 255}, {255, 3, 253}, {128, 3, 126}, {1, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " radius " << c.radius);
        QImage img = filled24(50, 45, qRgb(c.level, c.level, c.level));
        GaussianBlurBitmap(img, c.radius);
        for (int y = 0; y < img.height(); y += 7)
            for (int x = 0; x < img.width(); x += 7) ASSERT_EQ(img.pixel(x, y), qRgb(c.after, c.after, c.after)) << x << "," << y;
    }
}

// White at radius 3 comes out as 253: the kernel's 17 single-precision weights, scaled to sum 1, add up to a
// hair below 1 when added exactly, so 255 gives 254.99... on the row pass and 253.99... on the column pass,
// each truncated. That is the blur's own arithmetic, not a rounding of ours.
TEST(GaussianBlur, WhiteLosesAStepPerPassWhereTheSingleWeightsAddUpBelowOne)
{
    const TBlurKernel k = MakeGaussianKernel(3);
    ASSERT_EQ(k.Size, 8);
    double sum = 0;
    for (int o = -k.Size; o <= k.Size; ++o) sum += double(k.Weight(o));
    EXPECT_LT(sum, 1.0);
    EXPECT_EQ(int(255 * sum), 254);
    EXPECT_EQ(int(254 * sum), 253);
    QImage img = filled24(60, 50, qRgb(255, 255, 255));
    GaussianBlurBitmap(img, 3);
    EXPECT_EQ(img.pixel(0, 0), qRgb(253, 253, 253));
    EXPECT_EQ(img.pixel(30, 25), qRgb(253, 253, 253));
}

TEST(GaussianBlur, OnlyTwentyFourBitBitmapsAreAccepted)
{
    for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_Grayscale8, QImage::Format_Invalid}) {
        QImage img = f == QImage::Format_Invalid ? QImage() : QImage(30, 30, f);
        if (!img.isNull()) img.fill(Qt::white);
        const QImage before = img;
        try {
            GaussianBlurBitmap(img, 2);
            FAIL() << "no exception for format " << f;
        } catch (const platform::Exception& e) {
            // The class library's plain exception reaches a caller that catches that.
            EXPECT_STREQ(e.what(), "Blur only works for 24-bit bitmaps");
        }
        EXPECT_EQ(img, before);
    }
    // Both byte orders of 24-bit pixels are fine.
    QImage bgr = filled24(10, 10, qRgb(10, 20, 30), QImage::Format_BGR888);
    EXPECT_NO_THROW(GaussianBlurBitmap(bgr, 1));
    EXPECT_EQ(bgr.pixel(5, 5), qRgb(10, 20, 30));
    // A radius that is not positive spreads nothing.
    QImage dot = filled24(9, 9, qRgb(0, 0, 0));
    dot.setPixel(4, 4, qRgb(255, 255, 255));
    const QImage dotBefore = dot;
    GaussianBlurBitmap(dot, 0);
    GaussianBlurBitmap(dot, -3);
    EXPECT_EQ(dot, dotBefore);
}

TEST(GaussianBlur, ADotSpreadsSymmetricallyAndLosesBrightness)
{
    QImage img = filled24(15, 15, qRgb(0, 0, 0));
    img.setPixel(7, 7, qRgb(255, 255, 255));
    const QImage expected = referenceBlur(img, 1);
    GaussianBlurBitmap(img, 1);
    EXPECT_EQ(img, expected);
    const int centre = red(img, 7, 7);
    EXPECT_LT(centre, 255);
    EXPECT_GT(centre, red(img, 8, 7));
    EXPECT_EQ(red(img, 6, 7), red(img, 8, 7));
    EXPECT_EQ(red(img, 7, 6), red(img, 7, 8));
    EXPECT_EQ(red(img, 6, 7), red(img, 7, 6));
    EXPECT_EQ(red(img, 7, 11), 0);  // beyond the half-width of 2
    EXPECT_EQ(red(img, 0, 0), 0);
}

TEST(GaussianBlur, BandsAndCopiedInteriorMatchTheFullComputation)
{
    // Small pictures have no interior to copy; frame masks have an interior that repeats row and column 15.
    struct Case {
        int w, h, pen, radius;
        double blur;
    };
    const Case cases[] = {{30, 20, 2, 4, 2}, {41, 41, 2, 4, 3}, {90, 60, 2, 6, 3}, {64, 48, 4, 8, 5}, {120, 44, 1, 4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " blur " << c.blur);
        QImage mask;
        BuildRoundRectMask(mask, c.w, c.h, c.pen, c.radius, 0);
        const QImage expected = referenceBlur(mask, c.blur);
        GaussianBlurBitmap(mask, c.blur);
        ASSERT_EQ(mask.size(), expected.size());
        int differing = 0;
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x)
                if (mask.pixel(x, y) != expected.pixel(x, y)) ++differing;
        EXPECT_EQ(differing, 0);
    }
}

// ---- masks ----

// The outline stays inside its bounds as the filled shape does: with a one-pixel pen on a 40 x 30 mask the
// edges are columns 2 and 37 and rows 2 and 27, and with odd pens the frame is symmetric.
TEST(RoundRectMask, TheOutlineKeepsItsRightAndBottomEdgeInside)
{
    QImage one;
    BuildRoundRectMask(one, 40, 30, 1, 4, 0);
    for (int x = 0; x < 40; ++x) EXPECT_EQ(red(one, x, 15), x == 2 || x == 37 ? 255 : 0) << "column " << x;
    for (int y = 0; y < 30; ++y) EXPECT_EQ(red(one, 20, y), y == 2 || y == 27 ? 255 : 0) << "row " << y;
    QImage three;
    BuildRoundRectMask(three, 40, 30, 3, 6, 0);
    for (int x = 0; x < 40; ++x) EXPECT_EQ(red(three, x, 15), red(three, 39 - x, 15)) << "column " << x;
    for (int y = 0; y < 30; ++y) EXPECT_EQ(red(three, 20, y), red(three, 20, 29 - y)) << "row " << y;
}

TEST(RoundRectMask, FrameOrFilledRectangleOnBlack)
{
    QImage outline;
    BuildRoundRectMask(outline, 40, 30, 2, 4, 0);
    ASSERT_EQ(outline.size(), QSize(40, 30));
    EXPECT_TRUE(outline.format() == QImage::Format_RGB888);
    EXPECT_EQ(red(outline, 0, 0), 0);
    EXPECT_EQ(red(outline, 20, 15), 0);       // inside the frame
    EXPECT_EQ(red(outline, 20, 3), 255);      // the top edge: c + 2 = 3
    EXPECT_EQ(red(outline, 3, 15), 255);      // the left edge
    EXPECT_EQ(red(outline, 20, 1), 0);
    EXPECT_EQ(red(outline, 39, 29), 0);

    QImage filled;
    BuildRoundRectMask(filled, 40, 30, 0, 4, 0);
    EXPECT_EQ(red(filled, 20, 15), 255);
    EXPECT_EQ(red(filled, 1, 1), 0);

    // Filled, the shape covers its left and top edge but not its right and bottom one: for a width of 20,
    // columns 2 .. 17 (c = 0, from c + 2 to width - c - 2).
    QImage narrow;
    BuildRoundRectMask(narrow, 20, 20, 0, 2, 0);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(red(narrow, x, 10), x >= 2 && x <= 17 ? 255 : 0) << "column " << x;
    for (int y = 0; y < 20; ++y) EXPECT_EQ(red(narrow, 10, y), y >= 2 && y <= 17 ? 255 : 0) << "row " << y;

    QImage soft;
    BuildRoundRectMask(soft, 40, 30, 2, 4, 2);
    EXPECT_GT(red(soft, 20, 1), 0);           // the blur reaches outside the frame
    EXPECT_LT(red(soft, 20, 3), 255);

    // Sizes too small for the rectangle give a black picture, not a failure.
    QImage tiny;
    BuildRoundRectMask(tiny, 3, 3, 4, 2, 1);
    EXPECT_EQ(tiny.size(), QSize(3, 3));
    EXPECT_EQ(red(tiny, 1, 1), 0);
    QImage none;
    BuildRoundRectMask(none, -5, 10, 1, 1, 0);
    EXPECT_TRUE(none.isNull());
}

TEST(AlphaMask, MergeMaskPremultipliesByTheMasksRedChannel)
{
    const QImage bitmap = filled24(4, 3, qRgb(200, 100, 50));
    struct Case {
        QRgb mask;
        int alpha, r, g, b;
    };
    const Case cases[] = {
        {qRgb(255, 255, 255), 255, 200, 100, 50},
        {qRgb(0, 0, 0), 0, 0, 0, 0},
        {qRgb(128, 0, 0), 128, 100, 50, 25},
        {qRgb(0, 255, 255), 0, 0, 0, 0},  // only red counts
    };
    for (const Case& c : cases) {
        for (QImage::Format f : {QImage::Format_RGB888, QImage::Format_BGR888}) {
            TGridAlphaMask m;
            m.MergeMask(filled24(6, 6, c.mask, f), bitmap, clRed);
            ASSERT_EQ(m.Image().size(), QSize(4, 3));
            EXPECT_EQ(m.Image().format(), QImage::Format_ARGB32_Premultiplied);
            const QRgb p = reinterpret_cast<const QRgb*>(m.Image().constScanLine(2))[3];
            EXPECT_EQ(qAlpha(p), c.alpha);
            EXPECT_EQ(qRed(p), c.r);
            EXPECT_EQ(qGreen(p), c.g);
            EXPECT_EQ(qBlue(p), c.b);
        }
    }
}

TEST(AlphaMask, MergeMaskIgnoresOtherDepthsAndToleratesASmallMask)
{
    TGridAlphaMask m;
    m.MergeMask(filled24(4, 4, qRgb(255, 255, 255)), filled24(4, 4, qRgb(1, 2, 3)), clNone);
    const QImage before = m.Image();
    QImage rgb32(4, 4, QImage::Format_RGB32);
    rgb32.fill(Qt::red);
    m.MergeMask(filled24(4, 4, qRgb(255, 255, 255)), rgb32, clNone);
    EXPECT_EQ(m.Image(), before);

    // Where the mask has no pixels the result is transparent.
    m.MergeMask(filled24(2, 2, qRgb(255, 255, 255)), filled24(4, 4, qRgb(10, 10, 10)), clNone);
    ASSERT_EQ(m.Image().size(), QSize(4, 4));
    EXPECT_EQ(qAlpha(m.Image().pixel(1, 1)), 255);
    EXPECT_EQ(qAlpha(m.Image().pixel(3, 3)), 0);
    EXPECT_EQ(qAlpha(m.Image().pixel(1, 3)), 0);
    // A mask of another depth counts as black.
    m.MergeMask(rgb32, filled24(4, 4, qRgb(10, 10, 10)), clNone);
    EXPECT_EQ(qAlpha(m.Image().pixel(1, 1)), 0);
}

TEST(AlphaMask, AssignCopiesOpacityAndPixels)
{
    TGridAlphaMask a;
    EXPECT_EQ(a.Opacity(), 255);
    a.MergeMask(filled24(5, 4, qRgb(128, 0, 0)), filled24(5, 4, qRgb(255, 0, 0)), clNone);
    a.SetOpacity(90);
    TGridAlphaMask b;
    b.Assign(filled24(9, 9, qRgb(1, 1, 1)));
    b.Assign(a);
    EXPECT_EQ(b.Opacity(), 90);
    EXPECT_EQ(b.Image(), a.Image());
    EXPECT_EQ(b.Width(), 5);

    TGridAlphaMask c;
    c.Assign(filled24(3, 2, qRgb(7, 8, 9)));
    EXPECT_EQ(c.Image().format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(c.Image().pixel(2, 1), qRgb(7, 8, 9));
    EXPECT_EQ(c.Opacity(), 255);
}

// ---- windows ----

TEST(ArrowWindow, ShapesPointTheWayTheirTableSays)
{
    QWidget owner;
    struct Case {
        TArrowDirection dir;
        QPoint tip;     // inside, at the point of the arrow
        QPoint shaft;   // inside, on the shaft
        QPoint beside;  // outside, next to the shaft
    };
    const Case cases[] = {
        {arrUp, {5, 1}, {5, 8}, {1, 8}},
        {arrDown, {5, 7}, {5, 1}, {1, 1}},
        {arrLeft, {7, 5}, {1, 5}, {1, 1}},   // stands left of the insertion point, points right
        {arrRight, {1, 5}, {7, 5}, {7, 1}},  // stands right of it, points left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.dir));
        TArrowWindow w(&owner, c.dir);
        EXPECT_EQ(w.Dir(), c.dir);
        EXPECT_EQ(w.Arrow().size(), 7);
        EXPECT_EQ(w.Arrow(), TArrowWindow::ArrowOutline(c.dir));
        EXPECT_FALSE(w.Visible());
        EXPECT_EQ(w.Color(), clLime);
        EXPECT_EQ(w.parentWidget(), &owner);
        EXPECT_TRUE(w.isWindow());
        EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
        const QRegion shape = w.mask();
        EXPECT_TRUE(shape.contains(c.tip));
        EXPECT_TRUE(shape.contains(c.shaft));
        EXPECT_FALSE(shape.contains(c.beside));
    }
    const QPolygon left = TArrowWindow::ArrowOutline(arrLeft);
    EXPECT_EQ(left.point(4), QPoint(8, 5));  // the tip is the rightmost point
}

TEST(ArrowWindow, PaintsItsWholeClientAreaInItsColour)
{
    QWidget owner;
    TArrowWindow w(&owner, arrDown);
    w.SetColor(clBlue);
    const QImage img = w.grab().toImage();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixel(5, 2), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(5, 6), qRgb(0, 0, 255));
}

TEST(GridFocusWindow, IsAnEmptyDisabledTopMostToolWindowShowingItsMask)
{
    QWidget owner;
    TGridFocusWindow w(&owner);
    EXPECT_EQ(w.size(), QSize(0, 0));
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(w.Color(), clRed);
    EXPECT_TRUE(w.isWindow());
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(w.windowType(), Qt::Tool);
    EXPECT_TRUE(w.testAttribute(Qt::WA_TranslucentBackground));

    QImage frame;
    BuildRoundRectMask(frame, 30, 20, 2, 4, 0);
    QImage colour = filled24(30, 20, qRgb(255, 0, 0));
    TGridAlphaMask mask;
    mask.MergeMask(frame, colour, clRed);
    mask.SetOpacity(128);
    w.UpdateFromMask(mask);
    EXPECT_EQ(w.size(), QSize(30, 20));
    EXPECT_EQ(w.Picture(), mask.Image());
    EXPECT_NEAR(w.PictureOpacity(), 128 / 255.0, 1e-9);

    QImage shown(30, 20, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    w.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(shown.pixel(15, 10)), 0);       // the inside of the frame stays see-through
    EXPECT_NEAR(qAlpha(shown.pixel(15, 3)), 128, 2);  // the frame at half opacity
    EXPECT_GT(qRed(shown.pixel(15, 3)), 100);
}
