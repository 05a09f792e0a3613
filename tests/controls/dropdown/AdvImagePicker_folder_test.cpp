// Pictures of a folder: what can be read is loaded, the rest stays an entry without a picture, bounded in
// size, and nothing blocks or fails.
#include "controls/dropdown/AdvImagePicker_folder.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <vector>

namespace {

QByteArray encoded(int w, int h, const char* format)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

std::map<QString, QImage> byName(const std::vector<TFolderPicture>& v)
{
    std::map<QString, QImage> m;
    for (const auto& p : v) m[p.FileName] = p.Picture;
    return m;
}

TEST(ImageFolder, LoadsWhatItCanAndKeepsTheRestAsEmptyEntries)
{
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    testsupport::WriteAll(d + "red.png", encoded(16, 12, "PNG"));
    testsupport::WriteAll(d + "red.bmp", encoded(8, 8, "BMP"));
    testsupport::WriteAll(d + "notes.txt", "not a picture");
    testsupport::WriteAll(d + "cut.png", encoded(16, 16, "PNG").left(40));
    testsupport::WriteAll(d + "wide.png", encoded(300, 2, "PNG"));  // wider than the limit below
    testsupport::WriteAll(d + "empty.png", {});
    QDir(d).mkdir("sub.png");
    testsupport::MakeFifo(d + "pipe.png");  // nobody writes: reading it would block
    TFolderPictureLimits limits;
    limits.Picture.maxSide = 256;
    std::vector<TFolderPicture> all;
    ASSERT_TRUE(testsupport::ReturnsWithoutBlocking({d + "pipe.png"}, [&] { all = ReadFolderPictures(d + "*", limits); }));
    const auto m = byName(all);
    EXPECT_EQ(m.size(), 10u);  // "." and ".." match "*" too
    EXPECT_EQ(m.at("red.png").size(), QSize(16, 12));
    EXPECT_EQ(m.at("red.bmp").size(), QSize(8, 8));
    for (const char* none : {"notes.txt", "cut.png", "wide.png", "empty.png", "sub.png", "pipe.png", ".", ".."})
        EXPECT_TRUE(m.at(none).isNull()) << none;
    // the mask chooses the entries
    const auto pngs = byName(ReadFolderPictures(d + "*.png", limits));
    EXPECT_EQ(pngs.size(), 6u);
    EXPECT_EQ(pngs.count("red.bmp"), 0u);
}

// Every entry the search returns is taken, however many; "*.*" takes names without a dot and folders too.
TEST(ImageFolder, TakesEveryEntryTheMaskMatches)
{
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    for (int i = 0; i < 4100; ++i) testsupport::WriteAll(d + QString("p%1.png").arg(i), {});
    EXPECT_EQ(ReadFolderPictures(d + "*.png").size(), 4100u) << "no cap on the entries";
    QTemporaryDir few;
    const QString f = few.path() + "/";
    testsupport::WriteAll(f + "README", "x");
    testsupport::WriteAll(f + "a.png", encoded(2, 2, "PNG"));
    testsupport::WriteAll(f + "a.b.c", "x");
    QDir(f).mkdir("sub");
    struct Case {
        QString mask;
        std::vector<QString> names;  // sorted
    };
    const Case cases[] = {
        {"*.*", {".", "..", "README", "a.b.c", "a.png", "sub"}},
        {"a*.*", {"a.b.c", "a.png"}},
        {"s*.*", {"sub"}},
        {"*.png", {"a.png"}},
        {"?.png", {"a.png"}},
        {"README.*", {"README"}},
    };
    for (const Case& c : cases) {
        std::vector<QString> names;
        for (const auto& p : ReadFolderPictures(f + c.mask)) names.push_back(p.FileName);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names) << c.mask.toStdString();
    }
}

// The mask is matched as the file search matches it: "*." takes names without an extension, letter case does
// not count, and a '?' at the end or before a dot can match nothing.
TEST(ImageFolder, TheMaskFollowsTheFileSearchRules)
{
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    for (const char* name : {"noext", "a.png", "b.PNG", "c.txt", "ab.png", "a.b.png"}) testsupport::WriteAll(d + name, "x");
    struct Case {
        QString mask;
        std::vector<QString> names;  // sorted
    };
    const Case cases[] = {
        {"*.", {".", "..", "noext"}},  // "." and ".." have nothing after their last dot
        {"*.png", {"a.b.png", "a.png", "ab.png", "b.PNG"}},
        {"*.PNG", {"a.b.png", "a.png", "ab.png", "b.PNG"}},
        {"A.png", {"a.png"}},
        {"a.png?", {"a.png"}},
        {"a?.png", {"a.png", "ab.png"}},
        {"??.png", {"a.png", "ab.png", "b.PNG"}},
        {"noext.", {"noext"}},
        {"noext.*", {"noext"}},
        {"c.*", {"c.txt"}},
        {"a.*", {"a.b.png", "a.png"}},
    };
    for (const Case& c : cases) {
        std::vector<QString> names;
        for (const auto& p : ReadFolderPictures(d + c.mask)) names.push_back(p.FileName);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names) << c.mask.toStdString();
    }
}

// The extension names the reader: a picture of another kind under it, or an extension without a reader,
// gives no picture.
TEST(ImageFolder, APictureIsReadOnlyByTheReaderItsExtensionNames)
{
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    testsupport::WriteAll(d + "png.bmp", encoded(4, 4, "PNG"));
    testsupport::WriteAll(d + "bmp.png", encoded(4, 4, "BMP"));
    testsupport::WriteAll(d + "png.dat", encoded(4, 4, "PNG"));
    testsupport::WriteAll(d + "jpeg.JPG", encoded(4, 4, "JPEG"));
    testsupport::WriteAll(d + "right.png", encoded(4, 4, "PNG"));
    const auto m = byName(ReadFolderPictures(d + "*"));
    for (const char* none : {"png.bmp", "bmp.png", "png.dat"}) EXPECT_TRUE(m.at(none).isNull()) << none;
    EXPECT_EQ(m.at("jpeg.JPG").size(), QSize(4, 4));
    EXPECT_EQ(m.at("right.png").size(), QSize(4, 4));
}

// The last part of the path is the mask: a folder named without one is found as the one entry it names, and
// "." and ".." are listed whenever the mask matches them.
TEST(ImageFolder, TheLastPartOfThePathIsTheMask)
{
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    QDir(d).mkdir("pics");
    testsupport::WriteAll(d + "pics/a.png", encoded(2, 2, "PNG"));
    testsupport::WriteAll(d + "pics/b.png", encoded(2, 2, "PNG"));
    struct Case {
        QString path;
        std::vector<QString> names;  // sorted
    };
    const Case cases[] = {
        {d + "pics/*", {".", "..", "a.png", "b.png"}},
        {d + "pics/*.png", {"a.png", "b.png"}},
        {d + "pics", {"pics"}},
        {d + "pics/a.png", {"a.png"}},
        {d + "pics/", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        std::vector<QString> names;
        for (const auto& p : ReadFolderPictures(c.path)) names.push_back(p.FileName);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names);
    }
    EXPECT_TRUE(byName(ReadFolderPictures(d + "pics")).at("pics").isNull()) << "a folder is no picture";
}

TEST(ImageFolder, AMissingFolderGivesNothing)
{
    EXPECT_TRUE(ReadFolderPictures("/nonexistent-folder-for-the-test/*.png").empty());
    EXPECT_TRUE(ReadFolderPictures("").size() < 100000);  // the current folder: no failure
}

}  // namespace
