// The DeviceNet data sheet: the golden file byte for byte, its fixed line structure, the embedded icon,
// the date and time of writing from one clock reading, and a target that cannot be written.
#include "access/UDeviceNet_EDS.h"

#include "EdsSupport.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using edstest::FixedClock;
using testsupport::StrictScript;

namespace {

// Builds the value from its highest address down, so the lowest byte ends up least significant:
// the bytes A8 25 give 0x25A8 = 9640. The cast to quint8 keeps a byte of 0x80 or more from being
// sign-extended into the bits above it. At most four bytes fit the result.
quint32 le(const QByteArray& b, int at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<quint8>(b.at(at + i));
    return v;
}

// The bytes are read back before the temporary folder is removed at the end of the function. Each
// call also checks that the run read the clock exactly once.
QByteArray writtenAt(const QDateTime& when)
{
    FixedClock clock(when);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slave.eds"));
    StrictScript s;
    EXPECT_TRUE(Write_DeviceNet_EDS(path));
    EXPECT_EQ(clock.reads, 1);
    return testsupport::ReadAll(path);
}

}  // namespace

TEST(DeviceNetSheet, EqualsTheExpectedFileByteForByte)
{
    EXPECT_EQ(writtenAt(edstest::GoldenMoment()), testsupport::ReadAll(edstest::EdsFixture(QStringLiteral("devicenet/expected.eds"))));
}

TEST(DeviceNetSheet, FixedLineStructure)
{
    const QStringList lines = edstest::SheetLines(writtenAt(edstest::GoldenMoment()));
    // The checks below index the list directly, so a sheet of another length has to stop the test
    // here.
    ASSERT_EQ(lines.size(), 272);
    QList<int> empty;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].isEmpty()) empty << i + 1;
    EXPECT_EQ(empty, (QList<int>{8, 9, 239, 240, 243, 248, 257, 266, 267, 272}));
    struct Case {
        int line;
        const char* text;
    };
    const Case cases[] = {
        {1, "[File]"},
        {5, "        ModDate = 03-05-2025;"},
        {6, "        ModTime = 21:07:03;"},
        {10, "[Device]"},
        {20, "        IconContents ="},
        {236, "        DNetQC ="},
        {241, "[IO_Info]"},
        {242, "        Default = 0x0001;       $ Default IO Connection = Poll"},
        {247, "                1;              $ Output1"},
        {255, "                \"20 04 24 64 30 03\",    $ Assembly object, Inst 100, Attr 3"},
        {262, "                \"Consume\",              $ Name"},
        {264, "                \"20 04 24 96 30 03\",    $ Assembly object, Inst 150, Attr 3"},
        {268, "[ParamClass]"},
        {271, "        CfgAssembly = 0;                $ The config assembly is not supported."},
    };
    // The table counts lines from 1, the list from 0.
    for (const Case& c : cases) EXPECT_EQ(lines[c.line - 1], QLatin1String(c.text)) << "line " << c.line;
    // The "$" comments start at their columns (1-based).
    for (const auto& [line, column] : std::vector<std::pair<int, int>>{{242, 33}, {245, 33}, {246, 33}, {247, 33}, {250, 41},
                                                                     {254, 41}, {259, 41}, {263, 41}, {264, 41}, {269, 41}, {270, 41}})
        EXPECT_EQ(lines[line - 1].indexOf(QLatin1Char('$')) + 1, column) << "line " << line;
}

TEST(DeviceNetSheet, IconLinesDecodeToOne48By48ImageOf32Bits)
{
    const QStringList lines = edstest::SheetLines(writtenAt(edstest::GoldenMoment()));
    ASSERT_EQ(lines.size(), 272);
    QByteArray text;
    for (int i = 21; i <= 235; ++i) {
        QString l = lines[i - 1];
        ASSERT_TRUE(l.startsWith(QString(16, QLatin1Char(' ')) + QLatin1Char('"'))) << i;
        const bool last = i == 235;
        ASSERT_TRUE(l.endsWith(last ? QStringLiteral("\";") : QStringLiteral("\""))) << i;
        // Skips the 16 blanks and the opening quote, and drops the closing quote, on the last line
        // the semicolon too.
        const QString piece = l.mid(17, l.size() - 17 - (last ? 2 : 1));
        EXPECT_EQ(piece.size(), last ? 44 : 60) << i;
        text += piece.toLatin1();
    }
    EXPECT_EQ(text.size(), 12884);
    // Exactly one padding character: 12884 characters are 3221 groups of four, so 9663 bytes less
    // one, the 9662 expected below.
    EXPECT_TRUE(text.endsWith('=') && !text.endsWith("=="));
    // With this option a stray character makes decoding fail; by default it would be skipped and
    // the damage could go unseen.
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_TRUE(decoded);
    const QByteArray ico = *decoded;
    // 6 bytes of file header, 16 of directory entry, 40 of bitmap header, 48 * 48 * 4 = 9216 of
    // colour and 48 * 8 = 384 of mask.
    ASSERT_EQ(ico.size(), 9662);
    EXPECT_EQ(ico, DeviceNet_EDS_Icon());
    struct Field {
        const char* name;
        int at, bytes;
        quint32 value;
    };
    // The bitmap height is 96 for a picture of 48 because an icon counts the colour rows and the
    // mask rows together. The image bytes are everything after the first 22: 9662 - 22 = 9640.
    const Field fields[] = {
        {"reserved", 0, 2, 0},       {"type", 2, 2, 1},          {"images", 4, 2, 1},         {"width", 6, 1, 48},
        {"height", 7, 1, 48},        {"palette", 8, 1, 0},       {"planes", 10, 2, 1},        {"bits", 12, 2, 32},
        {"image bytes", 14, 4, 9640}, {"image offset", 18, 4, 22}, {"header size", 22, 4, 40}, {"bitmap width", 26, 4, 48},
        {"bitmap height", 30, 4, 96}, {"bitmap planes", 34, 2, 1}, {"bitmap bits", 36, 2, 32},
    };
    for (const Field& f : fields) EXPECT_EQ(le(ico, f.at, f.bytes), f.value) << f.name;
    // What a person sees of it: the picture is there, opaque in the middle and clear in the corners.
    QImage image(48, 48, QImage::Format_ARGB32);
    // Pixels begin at 22 + 40 = 62 and the bottom row is stored first, hence 47 - row. The four
    // bytes lie as blue, green, red, alpha, so read little-endian they give the 0xAARRGGBB value
    // that setPixel takes for this format.
    for (int row = 0; row < 48; ++row)
        for (int x = 0; x < 48; ++x) image.setPixel(x, 47 - row, le(ico, 62 + (row * 48 + x) * 4, 4));
    EXPECT_EQ(qAlpha(image.pixel(24, 24)), 255);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // Saving an image does not create its folder, so the folder is made first.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR)));
    EXPECT_TRUE(image.scaled(192, 192).save(QStringLiteral(CFG_SCREENS_DIR) + QStringLiteral("/devicenet_eds_icon.png")));
    // The mask marks the clear pixels and only those.
    for (int row = 0; row < 48; ++row)
        for (int x = 0; x < 48; ++x) {
            // The mask follows the 9216 colour bytes. A row of 48 bits needs 6 bytes but is padded
            // to 8, a multiple of four. The leftmost pixel is the highest bit: x = 10 is in byte
            // 1, shifted right by 5.
            const bool masked = (static_cast<quint8>(ico.at(62 + 9216 + row * 8 + x / 8)) >> (7 - x % 8)) & 1;
            ASSERT_EQ(masked, qAlpha(image.pixel(x, 47 - row)) == 0) << x << "," << row;
        }
}

TEST(DeviceNetSheet, DateAndTimeTexts)
{
    struct Case {
        QDate date;
        QTime time;
        const char* dateText;
        const char* timeText;
    };
    // Months, days and hours below ten need their leading zero, and midnight is hour 00 of a
    // 24-hour clock.
    const Case cases[] = {
        {{2025, 3, 5}, {9, 7, 3}, "03-05-2025", "09:07:03"},  {{2025, 3, 5}, {0, 0, 5}, "03-05-2025", "00:00:05"},
        {{2024, 12, 31}, {23, 59, 59}, "12-31-2024", "23:59:59"}, {{2024, 10, 11}, {12, 0, 0}, "10-11-2024", "12:00:00"},
    };
    for (const Case& c : cases) {
        const QDateTime when(c.date, c.time);
        EXPECT_EQ(EDS_Date_Text(when), QLatin1String(c.dateText));
        EXPECT_EQ(EDS_Time_Text(when), QLatin1String(c.timeText));
    }
}

TEST(DeviceNetSheet, DateAndTimeComeFromOneReadingOfTheClock)
{
    // A clock that has passed midnight by its next reading: date and time must still be of one moment.
    FixedClock clock(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slave.eds"));
    // Each reading moves the clock on by 1 ms. The first gives 23:59:59.999 on 12-31-2024, a
    // second one would give 00:00:00.000 on 01-01-2025, so a sheet made from two readings would
    // show mixed values.
    eds::SetClockForTesting([&] {
        const QDateTime now = clock.now;
        clock.now = clock.now.addMSecs(1);
        ++clock.reads;
        return now;
    });
    ASSERT_TRUE(Write_DeviceNet_EDS(path));
    EXPECT_EQ(clock.reads, 1);
    const QStringList lines = edstest::SheetLines(testsupport::ReadAll(path));
    EXPECT_EQ(lines[4], QStringLiteral("        ModDate = 12-31-2024;"));
    EXPECT_EQ(lines[5], QStringLiteral("        ModTime = 23:59:59;"));
}

TEST(DeviceNetSheet, WritingTwiceInOneSecondGivesTheSameFile)
{
    // Starting at 10 ms, another 900 ms stays within second 3, and the sheet shows no fractions.
    // One full second more changes the ModTime line.
    const QDateTime when(QDate(2025, 3, 5), QTime(9, 7, 3, 10));
    EXPECT_EQ(writtenAt(when), writtenAt(when.addMSecs(900)));
    EXPECT_NE(writtenAt(when), writtenAt(when.addSecs(1)));
}

TEST(DeviceNetSheet, AnUnwritableTargetKeepsThePreviousSheet)
{
    testsupport::FullDisk disk(testsupport::FullDisk::FileSizeLimit);
    if (!disk.Available()) GTEST_SKIP() << disk.Why().toStdString();
    // The earlier sheet has to be in place before the disk is filled, as it is what the failed run
    // must leave alone.
    disk.Put(QStringLiteral("slave.eds"), "previous");
    disk.Fill();
    FixedClock clock;
    edstest::EnglishMessages english;
    StrictScript s;
    // The answer for the one error message the run is expected to show.
    s.PushAnswer(mrOk);
    const bool ok = Write_DeviceNet_EDS(disk.FilePath(QStringLiteral("slave.eds")));
    // The result is kept in a variable so that the disk is freed before the checks run and the
    // sheet is read back.
    disk.Free();
    EXPECT_FALSE(ok);
    ASSERT_EQ(s.Log().size(), 1);
    EXPECT_TRUE(s.Log()[0].startsWith(QStringLiteral("error: Cannot create file \"") + disk.FilePath(QStringLiteral("slave.eds")) +
                                      QStringLiteral("\". ")))
        << s.Log()[0].toStdString();
    EXPECT_TRUE(s.Log()[0].endsWith(disk.Reason())) << s.Log()[0].toStdString();
    EXPECT_EQ(testsupport::ReadAll(disk.FilePath(QStringLiteral("slave.eds"))), QByteArray("previous"));
    // A partly written or temporary file with "slave" in its name would show up here beside the
    // sheet.
    EXPECT_EQ(edstest::FilesIn(disk.Path()).filter(QStringLiteral("slave")), QStringList{QStringLiteral("slave.eds")});
}

// A file that cannot be created is reported with the class library's message, the file named.
TEST(DeviceNetSheet, ATargetInAMissingFolderIsReportedWithTheClassLibrarysMessage)
{
    QTemporaryDir dir;
    edstest::EnglishMessages english;
    StrictScript s;
    s.PushAnswer(mrOk);
    const QString target = dir.filePath(QStringLiteral("gone/slave.eds"));
    EXPECT_FALSE(Write_DeviceNet_EDS(target));
    ASSERT_EQ(s.Log().size(), 1);
    EXPECT_TRUE(s.Log()[0].startsWith(QStringLiteral("error: Cannot create file \"") + target + QStringLiteral("\". ")))
        << s.Log()[0].toStdString();
    // The failed run must not have created the folder either.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("gone"))));
}
