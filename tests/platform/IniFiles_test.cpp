// INI files: lookups ignore letter case, values are trimmed, writes keep everything else of the file in its
// place, texts outside ASCII read back the same, and files that cannot be read or written say why.
#include "platform/IniFiles.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <tuple>
#include <vector>

namespace {

using platform::TMemIniFile;

TEST(IniFiles, ReadsSectionsAndValuesIgnoringLetterCase)
{
    const TMemIniFile ini = TMemIniFile::FromBytes("top=level\r\n"
                                                   "; a comment=with an equals sign\r\n"
                                                   "[Grid]\r\n"
                                                   "  CP0 =  3  \r\n"
                                                   "CP1=$1F\n"
                                                   "CP2=0x10\r"
                                                   "CP3=abc\r\n"
                                                   "noequals\r\n"
                                                   "=novalue\r\n"
                                                   "[ Other ]\r\n"
                                                   "cp0=9\r\n"
                                                   "[Grid]\r\n"
                                                   "CP4=second grid section\r\n");
    EXPECT_TRUE(ini.SectionExists("grid"));
    EXPECT_TRUE(ini.SectionExists("Other")) << "blanks round the section name do not count";
    EXPECT_FALSE(ini.SectionExists(""));
    EXPECT_EQ(ini.ReadInteger("GRID", "cp0", -1), 3);
    EXPECT_EQ(ini.ReadInteger("Grid", "CP1", -1), 31);
    EXPECT_EQ(ini.ReadInteger("Grid", "CP2", -1), 16);
    EXPECT_EQ(ini.ReadInteger("Grid", "CP3", -1), -1) << "not an integer: the default";
    EXPECT_EQ(ini.ReadString("Grid", "CP3", ""), "abc");
    EXPECT_EQ(ini.ReadInteger("Other", "CP0", -1), 9);
    EXPECT_EQ(ini.ReadInteger("Grid", "CP4", -1), -1) << "the first section of a name is the one read";
    EXPECT_FALSE(ini.ValueExists("Grid", "noequals"));
    EXPECT_FALSE(ini.ValueExists("", "top")) << "values before the first section belong to none";
    EXPECT_EQ(ini.ReadSection("Grid"), (QStringList{"CP0", "CP1", "CP2", "CP3"}));
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Grid", "Other", "Grid"}));
}

TEST(IniFiles, WritingKeepsTheRestOfTheFileInItsPlace)
{
    const QByteArray original = "; header comment\r\n"
                                "[A]\r\n"
                                "x=1\r\n"
                                "odd line\r\n"
                                "\r\n"
                                "[B]\r\n"
                                "y = 2\r\n";
    TMemIniFile ini = TMemIniFile::FromBytes(original);
    EXPECT_EQ(ini.ToBytes(), original) << "nothing written: the same bytes";
    ini.WriteInteger("a", "X", 5);
    ini.WriteString("A", "z", " spaced ");
    ini.WriteString("C", "new", "v");
    EXPECT_EQ(ini.ToBytes(), QByteArray("; header comment\r\n"
                                        "[A]\r\n"
                                        "x=5\r\n"
                                        "odd line\r\n"
                                        "z=spaced\r\n"
                                        "\r\n"
                                        "[B]\r\n"
                                        "y = 2\r\n"
                                        "[C]\r\n"
                                        "new=v\r\n"));
    ini.DeleteKey("A", "X");
    ini.EraseSection("b");
    EXPECT_FALSE(ini.ValueExists("A", "x"));
    EXPECT_FALSE(ini.SectionExists("B"));
    EXPECT_EQ(ini.ReadString("C", "new", ""), "v");
}

TEST(IniFiles, NamesAndValuesThatWouldBreakTheFileAreRefused)
{
    TMemIniFile ini = TMemIniFile::FromBytes("");
    for (const auto& [section, key, value] : std::vector<std::tuple<QString, QString, QString>>{
             {"S", "k", "two\nlines"}, {"S", "a=b", "v"}, {"S", "", "v"}, {"S]", "k", "v"}, {"", "k", "v"},
             {"S", "[k", "v"}, {"S", ";k", "v"}, {"S\r", "k", "v"}}) {
        EXPECT_THROW(ini.WriteString(section, key, value), platform::EIniFileException) << key.toStdString();
    }
    EXPECT_EQ(ini.ToBytes(), QByteArray());
}

// Texts are written in the ANSI code page (Windows-1252) where they fit it, else as UTF-8 with a
// byte-order mark; either way they read back the same.
TEST(IniFiles, TextsOutsideAsciiReadBackTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    struct Case {
        QString value;
        QByteArray written;  // how the file begins
    };
    const Case cases[] = {
        {QStringLiteral("Wert \u20AC \u0160\u0178"), "[Gr\xF6\xDF" "e]\r\nSchl\xFCssel=Wert \x80 \x8A\x9F\r\n"},
        {QStringLiteral("\u03A4\u00EDtle"), "\xEF\xBB\xBF[Gr\xC3\xB6\xC3\x9F" "e]"},
        // Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in the code page: other readers refuse them.
        {QStringLiteral("a\u0081b"), "\xEF\xBB\xBF[Gr\xC3\xB6\xC3\x9F" "e]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        TMemIniFile ini(dir.filePath("none.ini"));
        ini.WriteString("Größe", "Schlüssel", c.value);
        testsupport::WriteAll(path, ini.ToBytes());
        EXPECT_TRUE(testsupport::ReadAll(path).startsWith(c.written)) << testsupport::ReadAll(path).toStdString();
        const TMemIniFile back(path);
        EXPECT_EQ(back.ReadString("größe", "Schlüssel", ""), c.value);
        EXPECT_EQ(back.ToBytes(), ini.ToBytes());
    }

    // Text whose Windows-1252 bytes would begin like a byte-order mark ("ÿþ", "þÿ", "ï»¿") is written as
    // UTF-8, so that it does not read back as a mark.
    for (const QString& first : {QStringLiteral("\u00FF\u00FE"), QStringLiteral("\u00FE\u00FF"), QStringLiteral("\u00EF\u00BB\u00BF")}) {
        const TMemIniFile ini = TMemIniFile::FromBytes(QByteArray("\xEF\xBB\xBF") + (first + "=1\r\n[S]\r\nk=v\r\n").toUtf8());
        const QByteArray once = ini.ToBytes();
        EXPECT_TRUE(once.startsWith("\xEF\xBB\xBF"));
        EXPECT_EQ(TMemIniFile::FromBytes(once).ReadString("S", "k", ""), "v");
        EXPECT_EQ(TMemIniFile::FromBytes(once).ToBytes(), once);
    }

    // A stray surrogate (here from a UTF-16 file) has no encoding: it is written as "?", and the file's code page
    // is chosen for the text as it reads back, so the second save writes the same bytes as the first.
    {
        const TMemIniFile ini = TMemIniFile::FromBytes(QByteArray("\xFF\xFE\xDE\xDD\xFE\x00", 6));
        const QByteArray once = ini.ToBytes();
        EXPECT_EQ(once, QByteArray("?\xFE\r\n"));
        EXPECT_EQ(TMemIniFile::FromBytes(once).ToBytes(), once);
    }

    // A file of the system code page without a byte-order mark reads as such.
    testsupport::WriteAll(path, "[S]\r\nk=caf\xe9\r\n");
    EXPECT_EQ(TMemIniFile(path).ReadString("S", "k", ""), QStringLiteral("café"));
}

struct StableCase {
    const char* name;
    QByteArray bytes;
    QString firstLine;  // as read: the mark that chose the encoding gone, any further one kept
};

class IniLoadAndSave : public ::testing::TestWithParam<StableCase> {};

// Loading then saving gives the same bytes every time after the first save. A byte-order mark after the
// one that chose the encoding is text, and reading keeps it (a file once lost one mark at every load and
// save); a stray UTF-16 surrogate, written as "?", leaves a file of plain ASCII without a mark.
TEST_P(IniLoadAndSave, LoadingThenSavingIsStable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    testsupport::WriteAll(path, GetParam().bytes);
    const TMemIniFile first(path);
    first.UpdateFile();
    const QByteArray once = testsupport::ReadAll(path);
    EXPECT_EQ(QString::fromUtf8(once).split(QStringLiteral("\r\n")).first(), GetParam().firstLine);
    for (int cycle = 0; cycle < 3; ++cycle) {
        TMemIniFile(path).UpdateFile();
        EXPECT_EQ(testsupport::ReadAll(path), once) << "cycle " << cycle;
    }
    EXPECT_EQ(TMemIniFile(path).ReadString("S", "k", ""), "v");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniLoadAndSave,
    ::testing::Values(StableCase{"utf8_three_marks", "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF" "a=1\r\n[S]\r\nk=v\r\n", QStringLiteral("\uFEFF\uFEFFa=1")},
                      StableCase{"utf8_two_marks", "\xEF\xBB\xBF\xEF\xBB\xBF" "a=1\n[S]\nk=v", QStringLiteral("\uFEFFa=1")},
                      StableCase{"utf16le_two_marks", QByteArray("\xFF\xFE\xFF\xFE" "a\0=\0" "1\0\n\0[\0S\0]\0\n\0k\0=\0v\0", 26), QStringLiteral("\uFEFFa=1")},
                      StableCase{"utf16be_two_marks", QByteArray("\xFE\xFF\xFE\xFF\0a\0=\0" "1\0\n\0[\0S\0]\0\n\0k\0=\0v", 26), QStringLiteral("\uFEFFa=1")},
                      StableCase{"utf16le_stray_surrogate", QByteArray("\xFF\xFE" "a\0=\0\xDE\xDD\n\0[\0S\0]\0\n\0k\0=\0v\0", 24), QStringLiteral("a=?")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniFiles, FilesThatCannotBeReadOrWrittenSayWhy)
{
    QTemporaryDir dir;
    const TMemIniFile missing(dir.filePath("none.ini"));
    EXPECT_FALSE(missing.SectionExists("S")) << "a missing file reads as empty";
    QDir(dir.path()).mkdir("folder.ini");
    EXPECT_THROW(TMemIniFile(dir.filePath("folder.ini")), platform::EIniFileException);
    testsupport::WriteAll(dir.filePath("big.ini"), QByteArray(TMemIniFile::MaxFileBytes + 1, 'x'));
    EXPECT_THROW(TMemIniFile(dir.filePath("big.ini")), platform::EIniFileException);

    TMemIniFile ini(dir.filePath("sub/x.ini"));
    ini.WriteInteger("S", "k", 1);
    try {
        ini.UpdateFile();
        FAIL() << "a file in a missing folder cannot be written";
    } catch (const platform::EIniFileException& e) {
        EXPECT_TRUE(QString(e.what()).contains("sub/x.ini")) << e.what();
    }
    EXPECT_THROW(TMemIniFile::FromBytes("").UpdateFile(), platform::EIniFileException);
}

TEST(IniFiles, AFullDiskLeavesThePreviousFile)
{
    testsupport::FullDisk disk(testsupport::FullDisk::FileSizeLimit);
    if (!disk.Available()) GTEST_SKIP() << disk.Why().toStdString();
    disk.Put("l.ini", "[S]\r\nk=old\r\n");
    TMemIniFile ini(disk.FilePath("l.ini"));
    ini.WriteString("S", "k", "new");
    disk.Fill();
    EXPECT_THROW(ini.UpdateFile(), platform::EIniFileException);
    disk.Free();
    EXPECT_EQ(TMemIniFile(disk.FilePath("l.ini")).ReadString("S", "k", ""), "old");
}

}  // namespace
