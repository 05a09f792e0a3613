// The text table: built-in texts, language-file lines, file encodings and the fallback to English.
#include "AppFixture.h"

#include "platform/Pictures.h"
#include "platform/SysUtils.h"

#include <QImage>
#include <QStringDecoder>

namespace {
// Drives the global text table Lang_Str through its ways of being filled: built-in texts, single
// STR lines, whole files as bytes, and the folder lookup of Load_Lang. Because the table outlives
// a test, this fixture resets it with Init_Default_Texts first, and the line and encoding fixtures
// inherit that, so their cases do not depend on order. Later tests write the English file from the
// built-in texts and read it back, then check which files the language folder receives. The
// AppFixture tests at the end choose a language by name and follow its texts into the main
// window's captions.
class LanguageTable : public ::testing::Test {
protected:
    void SetUp() override { Init_Default_Texts(); }
};

struct LineCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    QString line;
    // The entry to look at, which need not be the number in the line: "STR12=abc" is checked at 1,
    // where the text lands, and at 12, which must stay as it was.
    int number;
    QString expected;  // the entry's text afterwards
};

class LanguageLine : public LanguageTable, public ::testing::WithParamInterface<LineCase> {};

// Texts of the program's own wording, numbered after the specified texts of their window.
constexpr int kAddedTexts = 36;
}  // namespace

TEST_F(LanguageTable, BuiltInTextsCoverEveryNumber)
{
    // An ASSERT, because the reads below go up to index 1899. Entries from 1700 on exist but are
    // closed to language files.
    ASSERT_EQ(Lang_Str.Count(), 1900);
    EXPECT_EQ(Lang_Str_Limit, 1700);
    EXPECT_EQ(Lang_Str[0], QStringLiteral("Begin"));
    EXPECT_EQ(Lang_Str[9], QStringLiteral("None Configuration Opened "));
    EXPECT_EQ(Lang_Str[18], QStringLiteral("Error! Project not Valid"));
    EXPECT_EQ(Lang_Str[41], QStringLiteral("File already exists! Do you want to overwrite the file?"));
    EXPECT_EQ(Lang_Str[305], QStringLiteral("Page "));
    EXPECT_EQ(Lang_Str[306], QStringLiteral(" / "));
    EXPECT_EQ(Lang_Str[449], QStringLiteral("Insert the ID Device of the Master DeviceNer [0..63]"));
    EXPECT_EQ(Lang_Str[1773], QStringLiteral("Error Ethernet!! UDP Port must be between 0 and 65535 and different from 10000"));
    EXPECT_EQ(Lang_Str[1693], QStringLiteral("Enable or Disable the Swap Word of Data"));
    // Unlisted numbers hold one blank.
    for (int n : {53, 99, 112, 199, 1040, 1774, 1899}) EXPECT_EQ(Lang_Str[n], QStringLiteral(" ")) << n;
    int blanks = 0;
    for (int i = 0; i < Lang_Str.Count(); ++i) blanks += Lang_Str[i] == QStringLiteral(" ");
    // 1900 - 919 - 36 = 945 entries must hold exactly one blank. A new built-in text lowers that
    // count, so kAddedTexts and the ranges in the next test have to change with it.
    EXPECT_EQ(blanks, 1900 - 919 - kAddedTexts);
}

// The program's own texts stand right after the last text of their window's block, each a text of its own that a
// language file can replace.
TEST_F(LanguageTable, AddedTextsFollowTheirWindowsBlocks)
{
    // First and last number of each run, both included: 6 + 1 + 4 + 7 + 4 + 9 + 2 + 3 = 36.
    const std::pair<int, int> added[] = {{46, 51}, {111, 111}, {322, 325}, {532, 538}, {662, 665}, {768, 776}, {1038, 1039}, {1253, 1255}};
    int count = 0;
    for (const auto& [first, last] : added) {
        // The run must join its block without a gap, and the check after the inner loop wants a
        // blank entry behind it, so a text appended without extending its pair fails here.
        EXPECT_NE(Lang_Str[first - 1], QStringLiteral(" ")) << "the block's last specified text comes just before " << first;
        for (int n = first; n <= last; ++n, ++count) {
            EXPECT_NE(platform::Trim(Lang_Str[n]), QString()) << n;
            EXPECT_LT(n, Lang_Str_Limit) << n;
        }
        EXPECT_EQ(Lang_Str[last + 1], QStringLiteral(" ")) << last + 1;
    }
    EXPECT_EQ(count, kAddedTexts);
    Apply_Lang_Line(QStringLiteral("STR 662 = Bitte ein Byte waehlen"));
    EXPECT_EQ(Lang_Str[662], QStringLiteral("Bitte ein Byte waehlen"));
}

// A text without pilcrows is trimmed, and an empty one leaves the entry alone. Pilcrows protect
// the blanks between them, so a pair with nothing inside does empty the entry. The comment from
// "/#/" on is cut before the length is judged: 20000 letters of comment still let "ab" through.
TEST_P(LanguageLine, AppliesTheLineRules)
{
    const LineCase& c = GetParam();
    Apply_Lang_Line(c.line);
    EXPECT_EQ(Lang_Str[c.number], c.expected);
}

// Expected wherever a line must leave entry 9 untouched; the blank at the end belongs to the text.
const QString kText9 = QStringLiteral("None Configuration Opened ");
const QString kText12 = QStringLiteral("Information");

// Number rules among these rows: 1699 is accepted and 1700 is not, $9 and 0x0C are read as hex 9
// and 12, and a negative, unreadable or too large number changes nothing. A text of exactly
// Lang_Text_Limit letters is taken, one letter more is dropped whole and not shortened.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageLine,
    ::testing::Values(LineCase{"plain", QStringLiteral("STR 9 = Keine"), 9, QStringLiteral("Keine")},
                      LineCase{"no_blank_sets_text_1", QStringLiteral("STR12=abc"), 1, QStringLiteral("abc")},
                      LineCase{"no_blank_leaves_12", QStringLiteral("STR12=abc"), 12, kText12},
                      LineCase{"limit_is_excluded", QStringLiteral("STR 1700 = abc"), 1700, QStringLiteral("Set Communication")},
                      LineCase{"negative", QStringLiteral("STR -1 = abc"), 0, QStringLiteral("Begin")},
                      LineCase{"empty_text_keeps", QStringLiteral("STR 9 = "), 9, kText9},
                      LineCase{"pilcrows_make_empty", QStringLiteral("STR 9 = \u00B6\u00B6"), 9, QString()},
                      LineCase{"comment_only_keeps", QStringLiteral("STR 9 = /#/ only a comment"), 9, kText9},
                      LineCase{"comment_cut", QStringLiteral("STR 9 = Keine  /#/ Kommentar"), 9, QStringLiteral("Keine")},
                      LineCase{"pilcrow_keeps_blanks", QStringLiteral("STR 306 = \u00B6 / \u00B6"), 306, QStringLiteral(" / ")},
                      LineCase{"pilcrow_and_comment", QStringLiteral("STR 305 = \u00B6Page \u00B6 /#/ page label"), 305, QStringLiteral("Page ")},
                      LineCase{"small_letters_ignored", QStringLiteral("str 9 = abc"), 9, kText9},
                      LineCase{"leading_blanks_and_tabs", QStringLiteral(" \t STR 9 = x \t"), 9, QStringLiteral("x")},
                      LineCase{"hex_number", QStringLiteral("STR $9 = hex"), 9, QStringLiteral("hex")},
                      LineCase{"hex_0x_number", QStringLiteral("STR 0x0C = hex"), 12, QStringLiteral("hex")},
                      LineCase{"not_a_number", QStringLiteral("STR nine = abc"), 9, kText9},
                      LineCase{"no_equals", QStringLiteral("STR 9 abc"), 9, kText9},
                      LineCase{"equals_right_after_STR", QStringLiteral("STR=abc"), 0, QStringLiteral("Begin")},
                      LineCase{"second_equals_is_text", QStringLiteral("STR 9 = a=b"), 9, QStringLiteral("a=b")},
                      LineCase{"opening_pilcrow_only", QStringLiteral("STR 9 = \u00B6 open"), 9, QStringLiteral(" open")},
                      LineCase{"huge_number", QStringLiteral("STR 99999999999 = x"), 9, kText9},
                      LineCase{"last_allowed", QStringLiteral("STR 1699 = last"), 1699, QStringLiteral("last")},
                      LineCase{"longest_text", QStringLiteral("STR 9 = ") + QString(Lang_Text_Limit, QLatin1Char('x')), 9,
                               QString(Lang_Text_Limit, QLatin1Char('x'))},
                      LineCase{"text_too_long", QStringLiteral("STR 9 = ") + QString(Lang_Text_Limit + 1, QLatin1Char('x')), 9, kText9},
                      LineCase{"too_long_before_the_comment_cut", QStringLiteral("STR 9 = ¶ab¶ /#/") + QString(20000, QLatin1Char('c')),
                               9, QStringLiteral("ab")}),
    [](const ::testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

TEST_F(LanguageTable, LaterLineForTheSameNumberWins)
{
    // The exact comparison also shows that the carriage return does not end up in the text.
    Read_Lang_Bytes("STR 9 = first\r\nSTR 9 = second\r\n");
    EXPECT_EQ(Lang_Str[9], QStringLiteral("second"));
}

struct EncodingCase {
    const char* name;
    // The raw file content, byte order mark included where there is one.
    QByteArray bytes;
};

class LanguageEncoding : public LanguageTable, public ::testing::WithParamInterface<EncodingCase> {};

// The same line in every encoding a language file may have: the pilcrow and an accented letter survive.
TEST_P(LanguageEncoding, DecodesByByteOrderMark)
{
    Read_Lang_Bytes(GetParam().bytes);
    // The outer blanks survive only if the pilcrow was decoded as such; otherwise they would be
    // trimmed or stand beside stray characters.
    EXPECT_EQ(Lang_Str[9], QStringLiteral(" Fran\u00E7ais "));
}

namespace {
// Encodes the text by hand, byte order mark first. The pilcrow U+00B6 becomes B6 00 in little
// endian and 00 B6 in big endian. Bytes are appended singly because plain letters have a zero high
// byte, at which a QByteArray built from a C string would stop.
QByteArray utf16(const QString& s, bool le)
{
    QByteArray out = le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (QChar c : s) {
        const char lo = static_cast<char>(c.unicode() & 0xFF), hi = static_cast<char>(c.unicode() >> 8);
        if (le) out += lo, out += hi;
        else out += hi, out += lo;
    }
    return out;
}
// The heading has no STR and must be skipped without disturbing the line after it.
const QString kLine = QStringLiteral("Heading\r\nSTR 9 = \u00B6 Fran\u00E7ais \u00B6\r\n");
}  // namespace

// Bytes without a mark are read as Windows-1252, where B6 is the pilcrow and E7 the c with
// cedilla. The literal is split after \xE7 because the "a" that follows is a hex digit and would
// be drawn into the escape. In the last row a lone carriage return has to end a line.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageEncoding,
                         ::testing::Values(EncodingCase{"windows1252", QByteArray("Heading\nSTR 9 = \xB6 Fran\xE7" "ais \xB6\n")},
                                           EncodingCase{"utf8_bom", QByteArray("\xEF\xBB\xBF") + kLine.toUtf8()},
                                           EncodingCase{"utf16le_bom", utf16(kLine, true)},
                                           EncodingCase{"utf16be_bom", utf16(kLine, false)},
                                           EncodingCase{"cr_only_lines", QByteArray("x\rSTR 9 = \xB6 Fran\xE7" "ais \xB6\rSTR 1 = y")}),
                         [](const ::testing::TestParamInfo<EncodingCase>& i) { return std::string(i.param.name); });

TEST_F(LanguageTable, GarbageFileChangesNothingAndDoesNotCrash)
{
    QByteArray junk;
    // Repeatable junk: 7919 is odd, so each run of 256 steps yields all byte values, line ends and
    // zeros included. The largest product, 99999 * 7919, still fits an int.
    for (int i = 0; i < 100000; ++i) junk += static_cast<char>((i * 7919) & 0xFF);
    junk += QByteArray(200000, 'S');  // one huge line
    Read_Lang_Bytes(junk);
    // The length is given because the literal holds a zero byte; without it the array would end
    // after the mark and the half UTF-16 unit would be lost.
    Read_Lang_Bytes(QByteArray("\xFF\xFE\x00", 3));  // odd UTF-16 length
    EXPECT_EQ(Lang_Str.Count(), 1900);
    EXPECT_EQ(Lang_Str[9], kText9);
}

// ---- The language folder's own files -----------------------------------------------------------------

namespace {
// The numbers below the limit whose text is not the built-in one.
QStringList notBuiltIn()
{
    // Taken from Builtin_Texts and not from Lang_Str, so the comparison does not depend on what
    // was loaded before.
    const QStringList builtin = Builtin_Texts();
    QStringList numbers;
    for (int i = 0; i < Lang_Str_Limit; ++i)
        if (Lang_Str[i] != builtin[i]) numbers << QString::number(i);
    return numbers;
}

void fillWithOtherTexts()
{
    // Each entry gets a text with its own number, so one that a reader skipped can be recognised
    // afterwards. Over the built-in texts, a reader that did nothing would pass unnoticed.
    for (int i = 0; i < Lang_Str.Count(); ++i) Lang_Str.Put(i, QStringLiteral("other %1").arg(i));
}
}  // namespace

// English.lng, written from the built-in texts, reads back through the language-file reader as exactly
// those texts, over whatever texts the table held; numbers from the limit on are not in it.
TEST_F(LanguageTable, TheEnglishFileReadsBackAsTheBuiltInTexts)
{
    QString why;
    const QByteArray file = English_Lang_File(&why);
    ASSERT_FALSE(file.isEmpty()) << why.toStdString();
    // The mark is needed: without it the file would be read as Windows-1252 and each pilcrow, C2
    // B6 in UTF-8, would turn into two characters.
    EXPECT_TRUE(file.startsWith("\xEF\xBB\xBF"));
    fillWithOtherTexts();
    Read_Lang_Bytes(file);
    EXPECT_TRUE(notBuiltIn().isEmpty()) << notBuiltIn().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(Lang_Str[1700], QStringLiteral("other 1700"));
    EXPECT_EQ(Lang_Str[1899], QStringLiteral("other 1899"));
    // Texts with blanks at their ends or a single blank keep them, and no line is read as a comment.
    EXPECT_TRUE(file.contains("STR 9 = \xC2\xB6None Configuration Opened \xC2\xB6\r\n"));
    // Written bare, the single blank would be trimmed to an empty text, and the reader would keep
    // the old entry.
    EXPECT_TRUE(file.contains("STR 53 = \xC2\xB6 \xC2\xB6\r\n"));
    EXPECT_TRUE(file.contains("STR 662 = \xC2\xB6Select a byte, or None, for the high and the low part of the register.\xC2\xB6\r\n"));
    EXPECT_TRUE(file.contains("STR 810 = \xC2\xB6N\xC2\xB0\xC2\xB6\r\n"));
}

// The folder gets the files it lacks and keeps those it has; the default flag is a picture the program
// reads, 48 x 32: a dark edge, a light field and a question mark.
TEST(LanguageFolder, TheMissingFilesAreWrittenAndTheOthersKept)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("LANGUAGE"));
    QString why;
    // The folder does not exist yet, so the call has to create it as well.
    ASSERT_TRUE(Install_Language_Files(dir, &why)) << why.toStdString();
    EXPECT_EQ(testsupport::ReadAll(dir + QStringLiteral("/English.lng")), English_Lang_File());
    const QImage flag = platform::LoadPictureFromFile(dir + QStringLiteral("/DefaultFlag.bmp"), &why);
    ASSERT_FALSE(flag.isNull()) << why.toStdString();
    EXPECT_EQ(flag.size(), QSize(48, 32));
    EXPECT_EQ(flag.pixelColor(0, 0), QColor(0x50, 0x50, 0x50));
    EXPECT_EQ(flag.pixelColor(3, 16), QColor(0xE8, 0xE8, 0xE8));
    EXPECT_EQ(flag.pixelColor(23, 24), QColor(0x3C, 0x5A, 0x8C)) << "the dot of the question mark";

    // One file is changed and the other removed, so a single call must keep the first and restore
    // the second.
    testsupport::WriteAll(dir + QStringLiteral("/English.lng"), "STR 0 = Mine\n");
    ASSERT_TRUE(QFile::remove(dir + QStringLiteral("/DefaultFlag.bmp")));
    ASSERT_TRUE(Install_Language_Files(dir, &why)) << why.toStdString();
    EXPECT_EQ(testsupport::ReadAll(dir + QStringLiteral("/English.lng")), QByteArray("STR 0 = Mine\n"));
    EXPECT_EQ(testsupport::ReadAll(dir + QStringLiteral("/DefaultFlag.bmp")), Default_Flag_Bmp());

    // A plain file stands where the parent folder would have to be, so creating the folder fails
    // whatever rights the user has.
    testsupport::WriteAll(tmp.filePath(QStringLiteral("file")), "x");
    EXPECT_FALSE(Install_Language_Files(tmp.filePath(QStringLiteral("file/LANGUAGE")), &why));
    EXPECT_FALSE(why.isEmpty());
}

// The build leaves both in the language folder beside the program: an English.lng that sets every text
// a language file may set, and a default flag the program reads.
TEST(LanguageFolder, TheBuildInstallsThemBesideTheProgram)
{
    const QString dir = QStringLiteral(CFG_LANGUAGE_DIR);
    // No fixture resets the table here, and fillWithOtherTexts runs over the entries that exist,
    // so the table is set up first.
    Init_Default_Texts();
    fillWithOtherTexts();
    EXPECT_TRUE(Read_Lang_File(dir + QStringLiteral("/English.lng"))) << dir.toStdString();
    int unset = 0;
    // Counts entries that still hold their filler, which are the numbers the installed file did
    // not set; the wording itself is not compared.
    for (int i = 0; i < Lang_Str_Limit; ++i) unset += Lang_Str[i] == QStringLiteral("other %1").arg(i);
    EXPECT_EQ(unset, 0);
    // Lang_Str is shared by the whole process, so the built-in texts are put back after the last
    // use.
    Init_Default_Texts();
    EXPECT_EQ(platform::LoadPictureFromFile(dir + QStringLiteral("/DefaultFlag.bmp")).size(), QSize(48, 32));
}

TEST_F(AppFixture, LoadLangUsesTheChosenFileElseEnglishElseBuiltIn)
{
    Language_Dir = tmp.filePath(QStringLiteral("LANGUAGE"));
    QDir().mkpath(Language_Dir);
    testsupport::WriteAll(Language_Dir + QStringLiteral("/Italiano.lng"), "STR 0 = Inizio\nSTR 1 = Passo 1\n");
    // English sets entry 0 and leaves 1 out, so after the switch below entry 1 shows whether
    // "Passo 1" was cleared away.
    testsupport::WriteAll(Language_Dir + QStringLiteral("/English.lng"), "STR 0 = Start\n");

    Language_Name = QStringLiteral("Italiano");
    Load_Lang();
    EXPECT_EQ(Lang_Str[0], QStringLiteral("Inizio"));
    EXPECT_EQ(Language_Name, QStringLiteral("Italiano"));

    // A switch starts again from the built-in texts.
    Language_Name = QStringLiteral("Missing");
    Load_Lang();
    // The fallback also writes the name of the language really used back to Language_Name.
    EXPECT_EQ(Language_Name, QStringLiteral("English"));
    EXPECT_EQ(Lang_Str[0], QStringLiteral("Start"));
    EXPECT_EQ(Lang_Str[1], QStringLiteral("Step 1"));

    // A name that is not a plain file name reads nothing outside the folder.
    testsupport::WriteAll(tmp.filePath(QStringLiteral("Evil.lng")), "STR 0 = Evil\n");
    // Joined to the folder, this name would reach the Evil.lng that does exist, so a missing check
    // would show as "Evil" in entry 0.
    Language_Name = QStringLiteral("../Evil");
    Load_Lang();
    EXPECT_EQ(Lang_Str[0], QStringLiteral("Start"));

    // With neither the chosen file nor English present, the built-in texts remain.
    QFile::remove(Language_Dir + QStringLiteral("/English.lng"));
    Language_Name = QStringLiteral("Missing");
    Load_Lang();
    EXPECT_EQ(Lang_Str[0], QStringLiteral("Begin"));
}

TEST_F(AppFixture, LanguageFileAtStartUpReplacesTextsBelowTheLimitOnly)
{
    QDir().mkpath(tmp.filePath(QStringLiteral("LANGUAGE")));
    testsupport::WriteAll(tmp.filePath(QStringLiteral("LANGUAGE/Deutsch.lng")),
                          "/#/ Deutsch\nSTR 15 = Neue Konfiguration\nSTR 1773 = nope\nSTR 9 = \xB6Keine \xB6\n");
    // Settings and language file must both be in place before Start, which reads them and fills
    // the captions checked below.
    WriteSettings(SettingsXml(QString(), QStringLiteral("1.2.3.4"), QStringLiteral("Deutsch")));
    Start();
    EXPECT_EQ(Language_Name, QStringLiteral("Deutsch"));
    EXPECT_EQ(FDazeduzidoRaziVuzu->Btn_New->Caption(), QStringLiteral("Neue Konfiguration"));
    EXPECT_EQ(FDazeduzidoRaziVuzu->L_Name_Conf->Caption(), QStringLiteral("Keine "));
    // 1773 is above the limit of 1700, so the file's "nope" is ignored while its other lines
    // apply.
    EXPECT_EQ(Lang_Str[1773], QStringLiteral("Error Ethernet!! UDP Port must be between 0 and 65535 and different from 10000"));
}
