// The rich-text reader: plain text of a table of inputs, formats at chosen positions, code pages, and
// malformed input that must end with a clear result.
#include "platform/RichText.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using platform::ReadRichText;
using platform::RichDocumentPlainText;
using platform::RichTextOnOneLine;
using platform::RichTextToPlainText;

namespace {

// Since the instantiation below passes no name generator, GoogleTest numbers the cases, so names
// here may hold spaces and commas, which a generated test name could not. They serve only as
// labels in failure output.
struct PlainCase {
    const char* name;
    QString rtf;
    // Paragraph ends and \line are both expected as CR LF here, whatever the document uses inside.
    QString plain;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlainCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.name; }

// The character format of the character at Pos (0-based in the document).
QTextCharFormat formatAt(QTextDocument& doc, int Pos)
{
    // QTextCursor::charFormat reports the character just before the cursor, so the cursor has to
    // end at Pos + 1 to read the one at Pos. For Pos 0 that is position 1. Pos must be the place
    // of an existing character.
    QTextCursor c(&doc);
    c.setPosition(Pos);
    c.setPosition(Pos + 1, QTextCursor::KeepAnchor);
    return c.charFormat();
}

// Position of the first occurrence of Word in the document text.
int posOf(QTextDocument& doc, const QString& Word)
{
    // QTextDocument::find starts at the top, ignores case by default and also matches inside
    // longer words. A search word must therefore not occur earlier in the text as part of another
    // one. The result is -1 when nothing matches.
    const QTextCursor c = doc.find(Word);
    return c.isNull() ? -1 : c.selectionStart();
}

}  // namespace

// --- Plain text -------------------------------------------------------------------------------------------

class RichPlainText : public ::testing::TestWithParam<PlainCase> {};

TEST_P(RichPlainText, GivesTheTextAReaderOfTheFormatShows)
{
    const PlainCase& c = GetParam();
    EXPECT_EQ(RichTextToPlainText(c.rtf), c.plain) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RichPlainText,
    ::testing::Values(
        PlainCase{"simple", QStringLiteral("{\\rtf1\\ansi Hello}"), QStringLiteral("Hello")},
        PlainCase{"delimiting space eaten", QStringLiteral("{\\rtf1 \\b bold\\b0  plain}"), QStringLiteral("bold plain")},
        PlainCase{"font and colour tables hidden",
                  QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier New;}}"
                                 "{\\colortbl ;\\red255\\green0\\blue0;}\\f1\\cf1 Red}"),
                  QStringLiteral("Red")},
        PlainCase{"paragraphs as CR LF, last mark opens nothing",
                  QStringLiteral("{\\rtf1 one\\par two\\par\n}"), QStringLiteral("one\r\ntwo")},
        PlainCase{"empty paragraph kept", QStringLiteral("{\\rtf1 a\\par\\par b}"), QStringLiteral("a\r\n\r\nb")},
        PlainCase{"line break", QStringLiteral("{\\rtf1 a\\line b}"), QStringLiteral("a\r\nb")},
        PlainCase{"tab", QStringLiteral("{\\rtf1 a\\tab b}"), QStringLiteral("a\tb")},
        PlainCase{"raw CR LF ignored", QStringLiteral("{\\rtf1 a\r\nb}"), QStringLiteral("ab")},
        PlainCase{"backslash newline is a paragraph", QStringLiteral("{\\rtf1 a\\\nb}"), QStringLiteral("a\r\nb")},
        PlainCase{"escaped specials", QStringLiteral("{\\rtf1 \\\\ \\{x\\}}"), QStringLiteral("\\ {x}")},
        PlainCase{"hex escape in 1252", QStringLiteral("{\\rtf1\\ansi caf\\'e9 \\'80}"),
                  QStringLiteral("caf\u00e9 \u20ac")},
        PlainCase{"unicode with default skip", QStringLiteral("{\\rtf1 \\u8364?x}"), QStringLiteral("\u20acx")},
        PlainCase{"unicode negative", QStringLiteral("{\\rtf1 \\u-4064?}"), QString(QChar(char16_t(61472)))},
        PlainCase{"uc2 skips two", QStringLiteral("{\\rtf1\\uc2 \\u1046??x}"), QStringLiteral("\u0416x")},
        PlainCase{"uc skips a hex escape", QStringLiteral("{\\rtf1\\uc1 \\u233\\'e9!}"), QStringLiteral("\u00e9!")},
        PlainCase{"uc0 skips nothing", QStringLiteral("{\\rtf1\\uc0 \\u233 x}"), QStringLiteral("\u00e9x")},
        PlainCase{"uc is group scoped", QStringLiteral("{\\rtf1{\\uc2 \\u233??}\\u233?y}"),
                  QStringLiteral("\u00e9\u00e9y")},
        PlainCase{"skip ends at a brace", QStringLiteral("{\\rtf1\\uc3 {\\u233?}z}"), QStringLiteral("\u00e9z")},
        PlainCase{"surrogate pair", QStringLiteral("{\\rtf1 \\u-10179?\\u-8704?}"), QString::fromUcs4(U"\U0001F600")},
        PlainCase{"ignorable destination", QStringLiteral("{\\rtf1{\\*\\generator Riched20 10.0;}Text}"),
                  QStringLiteral("Text")},
        PlainCase{"unknown ignorable with nested groups",
                  QStringLiteral("{\\rtf1{\\*\\foo a{b{c}}d}Shown}"), QStringLiteral("Shown")},
        PlainCase{"unknown words skipped with parameters", QStringLiteral("{\\rtf1\\viewkind4\\lang1031\\foo-12 x}"),
                  QStringLiteral("x")},
        PlainCase{"stylesheet, info and picture hidden",
                  QStringLiteral("{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\pict\\pngblip 89504e47}ok}"),
                  QStringLiteral("ok")},
        PlainCase{"field result kept, instruction hidden",
                  QStringLiteral("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}"),
                  QStringLiteral("link")},
        PlainCase{"binary data skipped", QStringLiteral("{\\rtf1 a\\bin3 }{}b}"), QStringLiteral("ab")},
        PlainCase{"symbols", QStringLiteral("{\\rtf1 a\\~b\\emdash c\\bullet}"),
                  QStringLiteral("a\u00a0b\u2014c\u2022")},
        PlainCase{"text after the outer group ignored", QStringLiteral("{\\rtf1 in}out"), QStringLiteral("in")},
        PlainCase{"empty document", QStringLiteral("{\\rtf1}"), QString()},
        PlainCase{"characters above 255 kept", QStringLiteral("{\\rtf1 \u0416}"), QStringLiteral("\u0416")}));

TEST(RichText, CodePagesDecodeHexEscapesAndFontsChooseTheirOwn)
{
    // Windows-1251: 0xC0 is Cyrillic A; a font with charset 238 (1250) reads 0xB9 as a-ogonek.
    EXPECT_EQ(RichTextToPlainText(QStringLiteral("{\\rtf1\\ansi\\ansicpg1251 \\'c0}")), QStringLiteral("\u0410"));
    // The same byte appears twice, and only the font in force differs. Under \f0, which names no
    // charset, it stays U+00B9; under \f1 it becomes U+0105. Each byte must therefore be decoded
    // with the code page that applied where it was read, not the one in force at the end.
    EXPECT_EQ(RichTextToPlainText(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 Arial CE;}}"
                                                 "\\f0\\'b9\\f1\\'b9}")),
              QStringLiteral("\u00b9\u0105"));
    // A code page Qt cannot decode falls back to 1252 rather than losing the text.
    EXPECT_EQ(RichTextToPlainText(QStringLiteral("{\\rtf1\\ansicpg99999 \\'e9}")), QStringLiteral("\u00e9"));
    // Raw bytes above 127 are text in the code page too.
    EXPECT_EQ(RichTextToPlainText(QString::fromLatin1("{\\rtf1\\ansicpg1251 \xc0}")), QStringLiteral("\u0410"));
    // A double-byte code page joins its lead and trail bytes.
    EXPECT_EQ(RichTextToPlainText(QStringLiteral("{\\rtf1\\ansicpg932 \\'82\\'a0}")), QStringLiteral("\u3042"));
}

TEST(RichText, TheByteOverloadReadsEachByteAsOneCharacter)
{
    QTextDocument doc;
    // A lone 0xE9 is not valid UTF-8, so decoding the array as UTF-8 would lose the letter. The
    // closing brace also ends the C++ hex escape, because it is no hex digit.
    const auto r = ReadRichText(QByteArray("{\\rtf1 caf\xe9}"), doc);
    EXPECT_TRUE(r.WellFormed);
    EXPECT_EQ(RichDocumentPlainText(doc), QStringLiteral("caf\u00e9"));
}

// --- Formats ----------------------------------------------------------------------------------------------

TEST(RichText, CharacterFormatsHoldWhereTheyAreSetAndEndWithTheirGroup)
{
    QTextDocument doc;
    // The space after a control word belongs to the word, so this reads as "plain bold italic
    // underno gone big redauto marked mono on off". The searches below rely on that exact text,
    // with "under" and "no", and "red" and "auto", run together.
    const auto r = ReadRichText(
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                       "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                       "plain {\\b bold} {\\i italic} {\\ul under\\ulnone no} {\\strike gone} "
                       "{\\fs40 big} {\\cf1 red\\cf0 auto} {\\highlight2 marked} {\\f1 mono} "
                       "\\b on \\b0 off}"),
        doc);
    EXPECT_TRUE(r.WellFormed) << r.Problem.toStdString();

    EXPECT_NE(formatAt(doc, posOf(doc, "plain")).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(doc, posOf(doc, "bold")).fontWeight(), QFont::Bold);
    // "bold" has four letters, so the offset lands on the space behind the closing brace, where
    // the format from before the group must be back.
    EXPECT_FALSE(formatAt(doc, posOf(doc, "bold") + 4).fontWeight() == QFont::Bold) << "space after the group";
    EXPECT_TRUE(formatAt(doc, posOf(doc, "italic")).fontItalic());
    EXPECT_TRUE(formatAt(doc, posOf(doc, "under")).fontUnderline());
    EXPECT_FALSE(formatAt(doc, posOf(doc, "no")).fontUnderline());
    EXPECT_TRUE(formatAt(doc, posOf(doc, "gone")).fontStrikeOut());
    // \fs counts half points, so \fs40 means 20 points.
    EXPECT_DOUBLE_EQ(formatAt(doc, posOf(doc, "big")).fontPointSize(), 20.0);
    // The colour table opens with an empty entry, which takes index 0 and means automatic. Red is
    // thus index 1 and blue index 2, and \highlight2 below picks from the same table.
    EXPECT_EQ(formatAt(doc, posOf(doc, "red")).foreground().color(), QColor(255, 0, 0));
    EXPECT_FALSE(formatAt(doc, posOf(doc, "auto")).hasProperty(QTextFormat::ForegroundBrush)) << "\\cf0 is auto";
    EXPECT_EQ(formatAt(doc, posOf(doc, "marked")).background().color(), QColor(0, 0, 255));
    EXPECT_EQ(formatAt(doc, posOf(doc, "mono")).fontFamilies().toStringList(), QStringList{"Courier New"});
    // Searching for "on" alone would stop inside "gone", so the longer phrase is used; its start
    // is the bold word.
    EXPECT_EQ(formatAt(doc, posOf(doc, "on off")).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(doc, posOf(doc, "off")).fontWeight(), QFont::Bold) << "\\b0 ends bold";
}

TEST(RichText, ParagraphAlignmentFollowsThePropertiesAtTheParagraphMark)
{
    QTextDocument doc;
    // \par does not reset paragraph properties, so "left" would stay centred without \pard. The
    // last paragraph has no mark of its own and its group closes before the document does, yet it
    // must keep the centring set inside that group.
    ReadRichText(QStringLiteral("{\\rtf1\\qc centre\\par\\pard left\\par\\qr right\\par\\qj just\\par{\\qc group}}"),
                 doc);
    // This has to be an ASSERT: the loop below indexes expected by block, and a sixth block would
    // read past its end.
    ASSERT_EQ(doc.blockCount(), 5);
    const Qt::Alignment expected[] = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignRight, Qt::AlignJustify,
                                      Qt::AlignHCenter};
    int i = 0;
    // The mask leaves only the horizontal bits, so a vertical flag in the block format cannot
    // upset the comparison.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++i)
        EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, expected[i]) << b.text().toStdString();
}

TEST(RichText, PlainResetsTheCharacterFormatToTheDefaultFont)
{
    QTextDocument doc;
    // \deff1 makes Courier New the default while \f0 switches to Arial, so the test can tell a
    // return to the default font from a return to the first font in the table.
    ReadRichText(QStringLiteral("{\\rtf1\\deff1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f0\\b\\i x\\plain y}"),
                 doc);
    // The space after \plain is eaten, so the document is "xy" and y sits at position 1.
    const QTextCharFormat y = formatAt(doc, 1);
    EXPECT_NE(y.fontWeight(), QFont::Bold);
    EXPECT_FALSE(y.fontItalic());
    EXPECT_EQ(y.fontFamilies().toStringList(), QStringList{"Courier New"});
}

TEST(RichText, SizesAndColoursOutOfRangeAreHeldOrIgnored)
{
    QTextDocument doc;
    // Each group adds one character, so positions 0 to 3 are a, b, c and d. The colour parts are
    // held to 0 to 255: 999 becomes 255, -5 becomes 0, and 7 stays. The table has only indexes 0
    // and 1, so \cf77 names nothing.
    ReadRichText(QStringLiteral("{\\rtf1{\\colortbl;\\red999\\green-5\\blue7;}"
                                "{\\fs99999999999999 a}{\\fs0 b}{\\cf77 c}{\\cf1 d}}"),
                 doc);
    // The size is held at 1638 points, that is 3276 in the half points \fs uses.
    EXPECT_DOUBLE_EQ(formatAt(doc, 0).fontPointSize(), 1638.0);
    EXPECT_FALSE(formatAt(doc, 1).hasProperty(QTextFormat::FontPointSize)) << "\\fs0 is no size";
    EXPECT_FALSE(formatAt(doc, 2).hasProperty(QTextFormat::ForegroundBrush)) << "no such colour";
    EXPECT_EQ(formatAt(doc, 3).foreground().color(), QColor(255, 0, 7));
}

// --- Malformed input --------------------------------------------------------------------------------------

struct BadCase {
    const char* name;
    QString rtf;
    // The text that must survive in the document even though the input is reported as malformed.
    QString plain;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class RichMalformed : public ::testing::TestWithParam<BadCase> {};

// Malformed input must give three things together: a cleared WellFormed, a message in Problem, and
// a document that still holds the readable text.
TEST_P(RichMalformed, EndsWithTheTextItCouldReadAndSaysSo)
{
    const BadCase& c = GetParam();
    QTextDocument doc;
    const auto r = ReadRichText(c.rtf, doc);
    EXPECT_FALSE(r.WellFormed) << c.name;
    EXPECT_FALSE(r.Problem.isEmpty());
    EXPECT_EQ(RichDocumentPlainText(doc), c.plain) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RichMalformed,
    ::testing::Values(BadCase{"unclosed group", QStringLiteral("{\\rtf1 abc{\\b def"), QStringLiteral("abcdef")},
                      BadCase{"extra closing brace", QStringLiteral("}{\\rtf1 x}"), QStringLiteral("x")},
                      BadCase{"not rich text", QStringLiteral("{\\b bold} text"), QStringLiteral("bold")},
                      BadCase{"plain text", QStringLiteral("just text"), QStringLiteral("just text")},
                      BadCase{"lone backslash at the end", QStringLiteral("{\\rtf1 a\\"), QStringLiteral("a")},
                      BadCase{"broken hex escape", QStringLiteral("{\\rtf1 a\\'zq"), QStringLiteral("azq")},
                      BadCase{"hex escape cut off", QStringLiteral("{\\rtf1 a\\'e"), QStringLiteral("ae")},
                      BadCase{"binary length beyond the end", QStringLiteral("{\\rtf1 a\\bin999999999 xyz"),
                              QStringLiteral("a")},
                      BadCase{"unicode beyond 16 bits", QStringLiteral("{\\rtf1 \\u99999999999?"),
                              QString(QChar(0xFFFD))}));

TEST(RichText, DeepNestingIsCappedAndTheTextStillRead)
{
    // Deep enough that a reader using one stack frame per group could exhaust the stack.
    const int depth = 200000;
    QString rtf = QStringLiteral("{\\rtf1 ");
    rtf += QString(depth, u'{') + QStringLiteral("deep") + QString(depth, u'}') + QStringLiteral(" after}");
    QTextDocument doc;
    const auto r = ReadRichText(rtf, doc);
    EXPECT_FALSE(r.WellFormed);
    // This matches a word of the message, so rewording the message must keep "deep" in it.
    EXPECT_TRUE(r.Problem.contains(QLatin1String("deep"))) << r.Problem.toStdString();
    // Braces still balance past the cap: the text after the deep groups belongs to the document.
    EXPECT_EQ(RichDocumentPlainText(doc), QStringLiteral("deep after"));

    // Exactly at the cap is fine.
    QString ok = QString(platform::MaxRichTextDepth - 1, u'{');
    // The outer group counts as one level, so MaxRichTextDepth - 1 inner braces bring the nesting
    // to exactly MaxRichTextDepth.
    ok = QStringLiteral("{\\rtf1 ") + ok + QStringLiteral("x") + QString(platform::MaxRichTextDepth - 1, u'}') +
         QStringLiteral("}");
    QTextDocument doc2;
    EXPECT_TRUE(ReadRichText(ok, doc2).WellFormed);
    EXPECT_EQ(RichDocumentPlainText(doc2), QStringLiteral("x"));
}

TEST(RichText, HugeNumbersAndLongWordsNeitherOverflowNorShowAsText)
{
    const QString rtf = QStringLiteral("{\\rtf1\\uc99999999999999999999 \\b-99999999999999999999 a"
                                       "\\abcdefghijklmnopqrstuvwxyzabcdefghijklmnop12 b}");
    QTextDocument doc;
    const auto r = ReadRichText(rtf, doc);
    EXPECT_TRUE(r.WellFormed);
    // \b with a (clamped) non-zero parameter is on; the long word is unknown and skipped.
    EXPECT_EQ(RichDocumentPlainText(doc), QStringLiteral("ab"));
    EXPECT_EQ(formatAt(doc, 0).fontWeight(), QFont::Bold);
}

TEST(RichText, StructureCharactersNeverEnterTheDocumentAsText)
{
    // Characters Qt uses to mark frames and objects, and control characters, from \u or literal text.
    QTextDocument doc;
    // In hex the codes are U+FDD0, U+FFFC, 0 and U+2029. The first two and the last each become
    // U+FFFD, while the null and the literal U+0001 vanish, so c and d, and e and f, end up
    // adjacent.
    ReadRichText(QStringLiteral("{\\rtf1 a\\u64976?b\\u65532?c\\u0?d\\u8233?e\u0001f}"), doc);
    // U+2029 is Qt's paragraph separator; let through as it is, it could split the text into a
    // second block.
    EXPECT_EQ(doc.blockCount(), 1);
    EXPECT_EQ(RichDocumentPlainText(doc), QStringLiteral("a\ufffdb\ufffdcd\ufffdef"));
}

// --- One line ---------------------------------------------------------------------------------------------

TEST(RichText, OnOneLineDropsLineBreaksWithoutChangingWhatIsRead)
{
    // A line break may be what ends a control word, so dropping it must leave a space there:
    // "\par", break, "two" would otherwise become the unknown word "\partwo". No space is added
    // where one already follows the word, or after a hex escape or an escaped backslash, since
    // there it would show as text. In the \bin3 row the three dropped characters are CR, LF and x,
    // which leaves "yz".
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("{\\rtf1 a\r\nb}"), QStringLiteral("{\\rtf1 ab}")},
        {QStringLiteral("{\\rtf1 a\\par\r\ntwo}"), QStringLiteral("{\\rtf1 a\\par two}")},
        {QStringLiteral("{\\rtf1\\fs-24\r\nx}"), QStringLiteral("{\\rtf1\\fs-24 x}")},
        {QStringLiteral("{\\rtf1 a\\par \r\nb}"), QStringLiteral("{\\rtf1 a\\par b}")},
        {QStringLiteral("{\\rtf1 a\\par\r\n\r\nb}"), QStringLiteral("{\\rtf1 a\\par b}")},
        {QStringLiteral("{\\rtf1 a\\\\\r\nb}"), QStringLiteral("{\\rtf1 a\\\\b}")},
        {QStringLiteral("{\\rtf1 a\\\nb}"), QStringLiteral("{\\rtf1 a\\par b}")},
        {QStringLiteral("{\\rtf1 \\'e9\r\nx}"), QStringLiteral("{\\rtf1 \\'e9x}")},
        {QStringLiteral("{\\rtf1 end\\"), QStringLiteral("{\\rtf1 end\\")},
        // A minus after a word without parameter is text, also when a digit follows the line break.
        {QStringLiteral("{\\rtf1\\fs-\r\n2}"), QStringLiteral("{\\rtf1\\fs -2}")},
        // A broken escape and binary data are dropped without letting the word before them run on.
        {QStringLiteral("{\\rtf1\\b\\'zz}"), QStringLiteral("{\\rtf1\\b zz}")},
        {QStringLiteral("{\\rtf1\\b\\bin3 \r\nxyz}"), QStringLiteral("{\\rtf1\\b yz}")},
    };
    for (const auto& c : cases) {
        const QString one = RichTextOnOneLine(c.in);
        EXPECT_EQ(one, c.out) << c.in.toStdString();
        EXPECT_FALSE(one.contains(u'\r') || one.contains(u'\n'));
        // Checks each row independently of its expected string: the one-line form must read as the
        // same plain text as its source, so a wrong entry in out cannot hide a change of meaning.
        EXPECT_EQ(RichTextToPlainText(one), RichTextToPlainText(c.in)) << c.in.toStdString();
    }
}
