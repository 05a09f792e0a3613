// The picture control: loading, scaling into its bounds, clicks.
#include "common/TestSupport.h"
#include "platform/ImageCtrls.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(ImageControl, LoadsPicturesAndRefusesWhatIsNotOne)
{
    QTemporaryDir tmp;
    QImage red(8, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString good = tmp.filePath(QStringLiteral("red.bmp"));
    ASSERT_TRUE(red.save(good, "BMP"));
    const QString bad = tmp.filePath(QStringLiteral("bad.bmp"));
    // Begins with the BMP signature, so it is the missing rest that must make the load fail.
    testsupport::WriteAll(bad, "BM but nothing more");

    TImage img;
    EXPECT_TRUE(img.Empty());
    EXPECT_TRUE(img.LoadFromFile(good));
    EXPECT_EQ(img.Picture().size(), QSize(8, 4));
    // Comes after a good load on purpose: there is a picture that the failure has to clear.
    EXPECT_FALSE(img.LoadFromFile(bad));
    EXPECT_TRUE(img.Empty()) << "a failed load leaves no stale picture";
    EXPECT_TRUE(img.LoadFromFile(good));
    platform::PictureLimits tiny;
    // Below the picture's width of 8, so the file that has just loaded is now refused for its size
    // alone.
    tiny.maxSide = 4;
    EXPECT_FALSE(img.LoadFromFile(good, tiny));
    EXPECT_FALSE(img.LoadFromFile(tmp.filePath(QStringLiteral("missing.bmp"))));
}

TEST(ImageControl, ScalesKeepingTheShapeCentredAndReportsClicks)
{
    QImage red(8, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    TImage img;
    // The 8 x 4 picture could grow 5 times in width and 10 times in height; the smaller factor
    // keeps its shape.
    img.SetBounds(0, 0, 40, 40);
    img.SetPicture(red);
    const QImage shot = QImage(testsupport::RenderToPng(&img, QStringLiteral("image_control_proportional"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(40, 40));
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(Qt::red));  // 40 x 20, centred: rows 10..29
    EXPECT_NE(shot.pixelColor(20, 5), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(20, 34), QColor(Qt::red));
    // Near the left edge, to show that the picture fills the whole width.
    EXPECT_EQ(shot.pixelColor(1, 15), QColor(Qt::red));

    int clicks = 0;
    img.OnClick = [&](TObject* s) {
        EXPECT_EQ(s, &img);
        ++clicks;
    };
    // Row 5 lies above the picture, so the empty margin takes clicks as well.
    QTest::mouseClick(&img, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(&img, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
}
