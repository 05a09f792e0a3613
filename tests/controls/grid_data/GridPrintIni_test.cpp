// The print settings INI section: its golden form, a round trip of every key, the defaults of a missing
// section, the reading rules of flags, positions, ranges and fonts, title lines with "\n", a load that writes
// the file back, and the file's code page as Python's configparser reads it.
#include "controls/grid/AdvGrid.h"

#include "controls/grid_data/GridFilesTestSupport.h"
#include "controls/grid_data/OutsideReaders.h"
#include "platform/IniFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using gridfilestest::expectGolden;

namespace {

// Each test gets a temporary directory of its own, so print.ini does not exist until a test, a
// save or a load creates it; the missing-file test depends on that.
class PrintIni : public testing::Test {
public:
    QString ini() const { return dir.filePath("print.ini"); }
    QTemporaryDir dir;
};

// Round trips show a lost key only where the value set here differs from the one a missing key
// gives, as 7 does from a column spacing of 20.
void customise(TPrintSettings& p)
{
    p.SetColumnSpacing(7);
    p.SetRowSpacing(8);
    p.SetTitleSpacing(9);
    p.SetFixedHeight(11);
    p.SetFixedWidth(12);
    p.SetCentered(false);
    p.SetNoAutoSize(true);
    p.SetUseFixedHeight(true);
    p.SetRepeatFixedRows(true);
    p.SetUseDisplayFont(true);
    p.SetBorders(pbCustom);
    // Three different bytes, so a mix-up of the colour channels would change the stored number.
    p.SetBorderColor(0x00112233);
    p.SetBorderStyle(psDashDot);
    p.SetDate(ppBottomRight);
    p.SetPageNr(ppTopCenter);
    p.SetTitle(ppTopLeft);
    p.SetTime(ppBottomCenter);
    p.SetDateFormat("yyyy-mm-dd");
    p.SetTitleText(QString::fromUtf8("Überschrift"));
    p.SetFooterSize(150);
    p.SetLeftSize(60);
    p.SetFitToPage(fpShrink);
    TFont f;
    f.SetName("DejaVu Serif");
    f.SetSize(14);
    f.SetStyle(TFontStyles{fsItalic, fsUnderline});
    f.SetColor(clNavy);
    p.SetHeaderFont(f);
    p.SetPageNumSep("/");
    p.SetPagePrefix("Page ");
    p.SetOrientation(poLandscape);
    TStringList lines;
    lines.Add("A");
    lines.Add("B");
    p.SetTitleLines(lines);
    p.SetPrintGraphics(true);
}

// Returns the raw bytes of the whole file, not just the section, so callers compare encoding and
// line ends too.
QByteArray sectionOf(TZurIrovodUdav& g, const QString& path)
{
    g.SavePrintSettings(path, "Print");
    return testsupport::ReadAll(path);
}

TEST_F(PrintIni, GoldenSectionsOfTheDefaultAndOfCustomisedSettings)
{
    TZurIrovodUdav plain;
    expectGolden("printini/default/print.ini", sectionOf(plain, ini()));
    TZurIrovodUdav custom;
    customise(custom.PrintSettings());
    // A second path keeps the default grid's file out of these bytes.
    expectGolden("printini/custom/print.ini", sectionOf(custom, dir.filePath("custom.ini")));
}

TEST_F(PrintIni, EveryKeyComesBackOnAnotherGrid)
{
    TZurIrovodUdav src;
    customise(src.PrintSettings());
    const QByteArray text = sectionOf(src, ini());
    // Each title line, the last one too, is followed by a backslash and the letter n as two
    // characters. Reading must not turn that last separator into a third, empty line.
    EXPECT_TRUE(text.contains("TitleLines=A\\nB\\n")) << text.toStdString();
    TZurIrovodUdav dst;
    dst.LoadPrintSettings(ini(), "Print");
    // Saving the loaded grid again checks all saved keys without naming them: one that the load
    // skips would keep the new grid's own value and change the bytes.
    EXPECT_EQ(sectionOf(dst, dir.filePath("again.ini")), text);
    EXPECT_EQ(dst.PrintSettings().TitleLines().Items(), (QStringList{"A", "B"}));
}

TEST_F(PrintIni, AMissingSectionGivesTheDefaultsAndLoadingWritesTheFileBack)
{
    TZurIrovodUdav g;
    // Starting from changed settings proves that the load itself puts the defaults back.
    customise(g.PrintSettings());
    g.LoadPrintSettings(ini(), "Print");
    ASSERT_TRUE(QFileInfo::exists(ini())) << "a missing file is left behind";
    EXPECT_EQ(QFileInfo(ini()).size(), 0);
    const TPrintSettings& p = g.PrintSettings();
    EXPECT_EQ(p.ColumnSpacing(), 20);
    EXPECT_EQ(p.TitleSpacing(), 20);
    EXPECT_EQ(p.HeaderSize(), 100);
    EXPECT_EQ(p.LeftSize(), 100);
    EXPECT_TRUE(p.Centered());
    EXPECT_EQ(p.Font().Name(), "Arial");
    EXPECT_EQ(p.Font().Size(), 10);
    EXPECT_EQ(p.DateFormat(), "");
    EXPECT_EQ(p.Borders(), pbNoborder);
    EXPECT_EQ(p.TitleLines().Count(), 0);

    testsupport::WriteAll(ini(), "[Other]\r\nx=1\r\n");
    g.LoadPrintSettings(ini(), "Print");
    EXPECT_EQ(testsupport::ReadAll(ini()), "[Other]\r\nx=1\r\n");
    // A folder in the file's place cannot be written to even by root, so the failure does not
    // depend on who runs the tests.
    QDir(dir.path()).mkdir("folder.ini");
    EXPECT_THROW(g.LoadPrintSettings(dir.filePath("folder.ini"), "Print"), std::exception) << "the write-back fails";
}

// The file is in the ANSI code page (Windows-1252) when every text fits it, else UTF-8 with a byte-order
// mark; either way another program's INI reader, told that encoding, reads the texts as they were.
TEST_F(PrintIni, ConfigparserReadsTheTextsInTheFilesCodePage)
{
    // configparser lowercases keys unless optionxform is replaced, and would treat a percent sign
    // as interpolation. json.dumps escapes non-ASCII characters, so the console's encoding cannot
    // spoil the result.
    static const char* script =
        "import configparser, json, sys\n"
        "c = configparser.ConfigParser(interpolation=None)\n"
        "c.optionxform = str\n"
        "with open(sys.argv[1], encoding=sys.argv[2], newline='') as f:\n"
        "    c.read_file(f)\n"
        "print(json.dumps(dict(c['Print'])))\n";
    // The euro sign is in Windows-1252 but not in Latin-1, while the Greek word fits neither and
    // forces UTF-8. The cases share one path, so the last save also has to change the encoding of
    // an existing file.
    const struct {
        const char* encoding;
        QString title;
        QString prefix;
    } cases[] = {
        {"cp1252", QString::fromUtf8("Títle"), QString::fromUtf8("Seite € ")},
        {"cp1252", "Title", "Page "},
        {"utf-8-sig", QString::fromUtf8("Títle Τίτλος"), QString::fromUtf8("Seite € ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding + (" " + c.title.toStdString()));
        TZurIrovodUdav g;
        g.PrintSettings().SetTitleText(c.title);
        g.PrintSettings().SetPagePrefix(c.prefix);
        const QByteArray bytes = sectionOf(g, ini());
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), QByteArray(c.encoding) == "utf-8-sig");
        const QJsonObject read = outside::runPython(script, {ini(), QString::fromLatin1(c.encoding)}).toObject();
        EXPECT_EQ(read.value("TitleText").toString(), c.title);
        // configparser strips blanks around a value, so the prefix's trailing blank is missing on
        // the Python side only.
        EXPECT_EQ(read.value("PagePrefix").toString(), c.prefix.trimmed());
        EXPECT_EQ(read.value("ColumnSpacing").toString(), QString::number(g.PrintSettings().ColumnSpacing()));
        TZurIrovodUdav back;
        back.LoadPrintSettings(ini(), "Print");
        EXPECT_EQ(back.PrintSettings().TitleText(), c.title);
    }
}

TEST_F(PrintIni, ValuesAreReadByTheirRules)
{
    testsupport::WriteAll(ini(),
                          "[Print]\r\nCentered=y\r\nPrintGraphics=Y\r\nDate=7\r\nTime=6\r\nBorders=9\r\nBorderStyle=8\r\n"
                          "FitToPage=5\r\nOrientation=2\r\nColumnSpacing=abc\r\nFontStyle=2\r\n"
                          "FontSize=1200\r\nHeaderFontSize=0\r\nFooterFontStyle=9\r\n");
    TZurIrovodUdav g;
    // The reference is taken before the load, so the checks below also need the load to change
    // these settings in place.
    TPrintSettings& p = g.PrintSettings();
    // The four values set here must survive, because their stored numbers are out of range. An
    // out-of-range date position gives ppNone instead.
    p.SetBorders(pbSingle);
    p.SetBorderStyle(psDot);
    p.SetFitToPage(fpGrow);
    p.SetOrientation(poLandscape);
    TFont bold;
    bold.SetStyle(TFontStyles{fsBold});
    p.SetFont(bold);
    g.LoadPrintSettings(ini(), "Print");
    // Only a capital Y counts as true; the lower-case y turns centring off.
    EXPECT_FALSE(p.Centered());
    EXPECT_TRUE(p.PrintGraphics());
    EXPECT_EQ(p.Date(), ppNone);
    EXPECT_EQ(p.Time(), ppBottomCenter);
    EXPECT_EQ(p.Borders(), pbSingle);
    EXPECT_EQ(p.BorderStyle(), psDot);
    EXPECT_EQ(p.FitToPage(), fpGrow);
    EXPECT_EQ(p.Orientation(), poLandscape);
    EXPECT_EQ(p.ColumnSpacing(), 20);
    // The stored style bits add to the font's own style.
    EXPECT_EQ(p.Font().Style(), (TFontStyles{fsBold, fsItalic}));
    // 9 is 1 + 8, bold and strikeout; this font had no bold set beforehand, so both come from the
    // file.
    EXPECT_EQ(p.FooterFont().Style(), (TFontStyles{fsBold, fsStrikeOut}));
    // Sizes are taken as stored.
    EXPECT_EQ(p.Font().Size(), 1200);
    EXPECT_EQ(p.HeaderFont().Size(), 0);
    // FooterFontSize is not in the file, so the default 10 applies, whereas the header's stored 0
    // is kept.
    EXPECT_EQ(p.FooterFont().Size(), 10);
}

}  // namespace
