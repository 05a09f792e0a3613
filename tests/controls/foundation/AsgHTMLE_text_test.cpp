// Entities, colour names, tag stripping, search marking and the <CONTROL> tag routines.
#include "controls/foundation/AsgHTMLE.h"

#include <gtest/gtest.h>

namespace {

// Rows shared by the entity and stripping tests. Both strings are UTF-8 literals, so each loop
// passes them through QString::fromUtf8 before comparing.
struct TextCase {
    const char* in;
    const char* out;
};

// Decoding is a single pass: in "&amp;lt;" the "&amp;" becomes "&", and scanning goes on with
// "lt;" instead of going back to the new "&". Text that forms no complete entity, such as "&am" or
// a lone "&", is copied through unchanged.
TEST(HTMLEntities, DecodeOncePerEntity)
{
    const TextCase cases[] = {
        {"&amp;lt;", "&lt;"},        // "&lt;" made by decoding is not decoded again
        {"&amp;amp;", "&amp;"},      // nor is a decoded "&"
        {"a&LT;b&Gt;c", "a<b>c"},    // entity case ignored
        {"&quot;x&quot;", "\"x\""},
        {"&eacute;&copy;", "&eacute;&copy;"},  // named entities only on request
        {"& lone &", "& lone &"},
        {"&am", "&am"},
    };
    // The input is streamed into the message because every row fails at this same line.
    for (const TextCase& c : cases) EXPECT_EQ(DecodeHTMLEntities(QString::fromUtf8(c.in), false), QString::fromUtf8(c.out)) << c.in;
    EXPECT_EQ(DecodeHTMLEntities(QStringLiteral("&eacute;&Eacute;&euro;&laquo;"), true), QString::fromUtf8("éÉ€«"));
    // Even with named entities switched on, a name the decoder does not know stays exactly as
    // written.
    EXPECT_EQ(DecodeHTMLEntities(QStringLiteral("&atilde;"), true), QStringLiteral("&atilde;"));
}

TEST(HTMLEntities, EncodeIsTheInverseOfDecode)
{
    EXPECT_EQ(EncodeHTMLEntities(QStringLiteral("a<b & c"), false), QStringLiteral("a&lt;b &amp; c"));
    EXPECT_EQ(EncodeHTMLEntities(QStringLiteral("say \"hi\""), false), QStringLiteral("say &quot;hi&quot;"));
    // A literal "*amp;" is text like any other.
    EXPECT_EQ(EncodeHTMLEntities(QStringLiteral("*amp;"), false), QStringLiteral("*amp;"));
    // The flag mirrors the decoder's: accented letters turn into names only when it is true, while
    // the markup characters are escaped either way.
    EXPECT_EQ(EncodeHTMLEntities(QString::fromUtf8("é"), true), QStringLiteral("&eacute;"));
    EXPECT_EQ(EncodeHTMLEntities(QString::fromUtf8("é"), false), QString::fromUtf8("é"));
    // A character without a known name passes through as itself. This matches the decoder leaving
    // "&atilde;" alone, so the round trip below still holds.
    EXPECT_EQ(EncodeHTMLEntities(QString::fromUtf8("ã"), true), QString::fromUtf8("ã"));
    // The round trip relies on decoding once. "a&amp;b" encodes to "a&amp;amp;b", and one pass
    // gives back "a&amp;b"; a second pass would wrongly give "a&b".
    for (const char* s : {"a&amp;b", "<x y=\"1\">&", "É€ &lt; *amp; &&", ""}) {
        const QString t = QString::fromUtf8(s);
        EXPECT_EQ(DecodeHTMLEntities(EncodeHTMLEntities(t, true), true), t) << s;
    }
    // Each blank in a run gets its own "&nbsp;", so the double space yields two.
    EXPECT_EQ(EncodeHTMLSpaces(QStringLiteral("a b  c")), QStringLiteral("a&nbsp;b&nbsp;&nbsp;c"));
}

TEST(HTMLColours, NamesAndHexadecimal)
{
    // Colours are stored with red in the lowest byte, then green, then blue, so red is 0x0000FF
    // and navy is 0x800000.
    EXPECT_EQ(ColorNameToColor(QStringLiteral("clred")), 0x0000FFu);
    EXPECT_EQ(ColorNameToColor(QStringLiteral("clRed")), 0u);  // callers lower-case first
    EXPECT_EQ(ColorNameToColor(QStringLiteral("clnavy")), 0x800000u);
    // System colours carry 0xFF in the top byte and their index in the low byte, which keeps them
    // apart from plain RGB values.
    EXPECT_EQ(ColorNameToColor(QStringLiteral("clbackground")), 0xFF000001u);
    EXPECT_EQ(ColorNameToColor(QStringLiteral("clhighlight")), 0xFF00000Du);
    EXPECT_EQ(ColorNameToColor(QStringLiteral("cl3dlight")), 0xFF000016u);
    EXPECT_EQ(ColorNameToColor(QStringLiteral("clinfobk")), 0xFF000018u);
    // An unknown name gives 0, the same value as black, so the result alone cannot tell a caller
    // that the lookup failed.
    EXPECT_EQ(ColorNameToColor(QStringLiteral("nonsense")), 0u);
    // The text is in red, green, blue order and the result is the reverse: FF, 80, 00 becomes
    // 0x0080FF.
    EXPECT_EQ(HexToColor(QStringLiteral("#FF8000")), 0x0080FFu);
    EXPECT_EQ(HexToColor(QStringLiteral("#")), 0u);
    EXPECT_EQ(HexByte(QStringLiteral("7F")), 0x7F);
    // HexByte needs two digits; a single one reads as 0, not as 10.
    EXPECT_EQ(HexByte(QStringLiteral("A")), 0);
    // Components are added unmasked: a letter past "F" gives a value above a byte.
    EXPECT_EQ(HexToColor(QStringLiteral("#ZZ0000")), 0x253u);
    // Parts far beyond a byte add up with 32-bit wrap-around rather than overflowing.
    EXPECT_EQ(HexToColor(QString(u'#') + QString(6, QChar(0xFFFF))), 0x0D554448u);
    // "Z" counts as 35, so "ZZ" is 35 * 16 + 35 = 595 = 0x253. In the green place it is multiplied
    // by 256, giving 0x25300, and the excess runs into the blue byte.
    EXPECT_EQ(HexToColor(QStringLiteral("#00ZZ00")), 0x253u * 256u);
}

TEST(HTMLStripping, PlainTextAndTagRemoval)
{
    // "<BR>" and "<HR>" become "\r\n" in plain text and other complete tags vanish. A "<" that
    // never meets its ">" is kept as text, as in "<b>x</b><i", which leaves "x<i".
    const TextCase plain[] = {
        {"a<BR>b<b>c</b>", "a\r\nbc"},
        {"a<br>b<hr>c", "a\r\nb\r\nc"},
        // Only the plain tags break the line; other spellings are tags like any other.
        {"a<BR/>b<br clear=\"all\">c<Hr>d", "abc\r\nd"},
        {"x<y", "x<y"},
        {"<b>x</b><i", "x<i"},
        {"no tags", "no tags"},
        {"", ""},
    };
    for (const TextCase& c : plain) EXPECT_EQ(HTMLToPlainText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // RemoveHTMLTags differs from HTMLToPlainText in dropping breaks without a trace: "a<BR>b"
    // joins up as "ab".
    const TextCase removed[] = {
        {"a<BR>b<b>c</b>", "abc"},
        {"x<y", "x<y"},
        {"a>b<i>c</i>", "a>b<i>c</i>"},  // a ">" before the next "<" ends the stripping
        {"<font color=\"red\">r</font>", "r"},
    };
    for (const TextCase& c : removed) EXPECT_EQ(RemoveHTMLTags(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(HTMLHighlight, MarksEveryOccurrenceInTheVisibleText)
{
    struct Case {
        const char* html;
        const char* find;
        bool caseSensitive;
        const char* out;
    };
    // Matches are found in the text without its tags, then placed back in the markup. The opening
    // mark goes straight after the preceding visible character, so it lands before any tags in
    // front of the match, as in "x<hi><i>ab". For "aaaaa" the first match covers 0 and 1, the
    // search resumes at 3, and the second covers 3 and 4.
    const Case cases[] = {
        {"<b>abc</b>abc", "bc", true, "<b>a<hi>bc</hi></b>a<hi>bc</hi>"},
        // A match ending at the last visible character closes after the trailing tags (appended).
        {"<b>abc</b>", "bc", true, "<b>a<hi>bc</b></hi>"},
        {"x<i>ab</i><br>", "AB", false, "x<hi><i>ab</i><br></hi>"},
        {"bcxbc", "bc", true, "<hi>bc</hi>x<hi>bc</hi>"},
        // The search resumes a character past a match, so an occurrence right after it stays unmarked.
        {"bcbc", "bc", true, "<hi>bc</hi>bc"},
        {"aaaaa", "aa", true, "<hi>aa</hi>a<hi>aa</hi>"},
        {"BcbC", "bc", false, "<hi>Bc</hi>bC"},
        {"BcxbC", "bc", false, "<hi>Bc</hi>x<hi>bC</hi>"},
        {"Bcbc", "bc", true, "Bc<hi>bc</hi>"},
        {"abc", "zz", true, "abc"},
        {"abc", "", true, "abc"},
        // A "<" without ">" cannot be told from markup: the visible text is escaped and marked.
        {"x<y", "x", true, "<hi>x</hi>&lt;y"},
    };
    for (const Case& c : cases) {
        const QString marked = HighlightHTMLText(QString::fromUtf8(c.html), QString::fromUtf8(c.find), QStringLiteral("hi"), c.caseSensitive);
        EXPECT_EQ(marked, QString::fromUtf8(c.out)) << c.html << " / " << c.find;
        // Removal must restore the source, and it is given "HI" to show that the tag name matches
        // in either case. Input with "<" but no ">" is left out, because its "<" was escaped to
        // "&lt;" and taking out the marks does not bring it back.
        if (!QString::fromUtf8(c.html).contains(QLatin1Char('<')) || QString::fromUtf8(c.html).contains(QLatin1Char('>')))
            EXPECT_EQ(RemoveHTMLHighlight(marked, QStringLiteral("HI")), QString::fromUtf8(c.html)) << c.html;
    }
}

TEST(HTMLHelpers, NumbersAndCaseFreeSearch)
{
    bool ok = false;
    // Reading stops at the first character that does not belong to the number, and trailing text
    // such as "px" is no error.
    EXPECT_EQ(HTMLReadNumber(QStringLiteral("12px"), &ok), 12);
    EXPECT_TRUE(ok);
    // Both "$" and "0x" introduce hexadecimal: 1F is 16 + 15 = 31.
    EXPECT_EQ(HTMLReadNumber(QStringLiteral("$1F"), &ok), 31);
    EXPECT_EQ(HTMLReadNumber(QStringLiteral("0x10"), &ok), 16);
    EXPECT_EQ(HTMLReadNumber(QStringLiteral("-7"), &ok), -7);
    EXPECT_EQ(HTMLReadNumber(QStringLiteral("abc"), &ok), 0);
    // The flag is what separates "no number" from a real 0.
    EXPECT_FALSE(ok);
    // Too large a number is held at the largest 32-bit int instead of wrapping. The flag argument
    // may be omitted.
    EXPECT_EQ(HTMLReadNumber(QStringLiteral("99999999999999999999")), 0x7FFFFFFF);
    // Positions count from 1: the match starts at index 1 of "x<Br>", so the result is 2.
    EXPECT_EQ(HTMLPosNoCase(QStringLiteral("<bR>"), QStringLiteral("x<Br>")), 2);
    QString t = QStringLiteral("a<B>b<b>");
    // The text is changed in place and only the first match is replaced; the result tells whether
    // there was one.
    EXPECT_TRUE(ReplaceFirstNoCase(QStringLiteral("<b>"), QStringLiteral("|"), t));
    EXPECT_EQ(t, QStringLiteral("a|b<b>"));
    EXPECT_FALSE(ReplaceFirstNoCase(QStringLiteral("<i>"), QStringLiteral("|"), t));
    SetHTMLHighlightColors(0x123456, 0x654321);
    EXPECT_EQ(HTMLHighlightBackColor(), 0x123456u);
    EXPECT_EQ(HTMLHighlightTextColor(), 0x654321u);
    // The highlight colours are shared by the whole process, so the test values must not carry
    // over into later tests.
    SetHTMLHighlightColors(clHighlight, clHighlightText);
}

// ---------------------------------------------------------------------------------------------------------

TEST(HTMLControls, ParseReadsEveryAttribute)
{
    // The same variables serve both parses, so a value left over from the first would show up in
    // the second.
    QString type, id, value, width, height, prop, maxLen;
    ParseHTMLControlTag(QStringLiteral("CONTROL type=\"edit\" ID=\"Ab\" VALUE=\"x &amp; &quot;y&quot;\" WIDTH=\"80\" "
                                       "HEIGHT=\"30\" PROP=\"99&lt;\" MAXLEN=\"12x\""),
                        type, id, value, width, height, prop, maxLen);
    // TYPE comes back in upper case whatever the source used, while ID keeps its case because IDs
    // are compared exactly.
    EXPECT_EQ(type, QStringLiteral("EDIT"));
    EXPECT_EQ(id, QStringLiteral("Ab"));
    EXPECT_EQ(value, QStringLiteral("x & \"y\""));
    EXPECT_EQ(width, QStringLiteral("80"));
    EXPECT_EQ(height, QStringLiteral("30"));
    EXPECT_EQ(prop, QStringLiteral("99<"));
    // MAXLEN is handed over as raw text; HTMLControlMaxLen is what turns it into a number.
    EXPECT_EQ(maxLen, QStringLiteral("12x"));
    // Outputs are cleared; unquoted values read as empty; a width written before the ID is not read as it.
    ParseHTMLControlTag(QStringLiteral("CONTROL WIDTH=\"5\" ID=\"k\" TYPE=CHECK"), type, id, value, width, height, prop, maxLen);
    EXPECT_EQ(type, QString());
    EXPECT_EQ(id, QStringLiteral("k"));
    EXPECT_EQ(width, QStringLiteral("5"));
    EXPECT_EQ(value, QString());
    EXPECT_EQ(prop, QString());
}

TEST(HTMLControls, RewriteKeepsTheRestOfTheText)
{
    QString text = QStringLiteral("pre <CONTROL TYPE=\"CHECK\" ID=\"c1\" VALUE=\"true\" WIDTH=\"20\"> post");
    ASSERT_TRUE(SetHTMLControlValue(text, QStringLiteral("c1"), QStringLiteral("FALSE")));
    // The tag is rebuilt, not patched: attributes come out in a fixed order with TYPE after WIDTH,
    // and PROP and MAXLEN are left out when the source had none.
    EXPECT_EQ(text, QStringLiteral("pre <CONTROL ID=\"c1\" VALUE=\"FALSE\" WIDTH=\"20\" TYPE=\"CHECK\"> post"));

    QString v;
    text = QStringLiteral("<control TYPE=\"edit\" ID=\"e\" VALUE=\"\" WIDTH=\"9\" PROP=\"a&quot;\" MAXLEN=\"4\" HEIGHT=\"40\">");
    ASSERT_TRUE(SetHTMLControlValue(text, QStringLiteral("e"), QStringLiteral("say \"x\"")));
    // The quotes in the new value must be written as "&quot;", or the first would end the
    // attribute. PROP is decoded on reading and encoded again on writing, so it comes out
    // unchanged.
    EXPECT_EQ(text, QStringLiteral("<CONTROL ID=\"e\" VALUE=\"say &quot;x&quot;\" WIDTH=\"9\" TYPE=\"EDIT\" PROP=\"a&quot;\" MAXLEN=\"4\">"));
    ASSERT_TRUE(HTMLControlValue(text, QStringLiteral("e"), v));
    EXPECT_EQ(v, QStringLiteral("say \"x\""));
    EXPECT_EQ(HTMLControlProp(text, QStringLiteral("e")), QStringLiteral("a\""));
    EXPECT_EQ(HTMLControlMaxLen(text, QStringLiteral("e")), 4);

    const QString before = text;
    EXPECT_FALSE(SetHTMLControlValue(text, QStringLiteral("E"), QStringLiteral("x")));  // IDs compare exactly
    EXPECT_EQ(text, before);
    v = QStringLiteral("untouched");
    EXPECT_FALSE(HTMLControlValue(text, QStringLiteral("none"), v));
    // A failed lookup leaves the output alone, unlike ParseHTMLControlTag, which clears its
    // outputs.
    EXPECT_EQ(v, QStringLiteral("untouched"));

    // An ID that reads like a keyword still rewrites and reads back.
    text = QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"VALUE\" VALUE=\"old\" WIDTH=\"9\">");
    ASSERT_TRUE(SetHTMLControlValue(text, QStringLiteral("VALUE"), QStringLiteral("new")));
    ASSERT_TRUE(HTMLControlValue(text, QStringLiteral("VALUE"), v));
    EXPECT_EQ(v, QStringLiteral("new"));

    // A tag without ">" runs to the end of the text.
    text = QStringLiteral("<CONTROL ID=\"t\" VALUE=\"1\" WIDTH=\"3\" TYPE=\"EDIT\"");
    ASSERT_TRUE(SetHTMLControlValue(text, QStringLiteral("t"), QStringLiteral("2")));
    // The rebuilt tag gains the ">" that the source lacked.
    EXPECT_EQ(text, QStringLiteral("<CONTROL ID=\"t\" VALUE=\"2\" WIDTH=\"3\" TYPE=\"EDIT\">"));
}

TEST(HTMLControls, NavigationRadiosAndQueries)
{
    const QString text = QStringLiteral("<CONTROL TYPE=\"BUTTON\" ID=\"b1\" WIDTH=\"40\">"
                                        "<CONTROL TYPE=\"EDIT\" ID=\"e1\" WIDTH=\"40\">"
                                        "<CONTROL TYPE=\"CHECK\" ID=\"c1\" VALUE=\"TRUE\" WIDTH=\"20\">"
                                        "<CONTROL TYPE=\"COMBO\" ID=\"e2\" WIDTH=\"40\">");
    // An empty ID asks for the first editable control. EDIT and COMBO qualify; the button before
    // "e1" and the check box after it are skipped.
    EXPECT_EQ(NextHTMLEditControl(text, QString()), QStringLiteral("e1"));
    EXPECT_EQ(NextHTMLEditControl(text, QStringLiteral("e1")), QStringLiteral("e2"));
    // There is no wrap-around: after the last editable control the result is empty, the same as
    // for an unknown ID.
    EXPECT_EQ(NextHTMLEditControl(text, QStringLiteral("e2")), QString());
    EXPECT_EQ(NextHTMLEditControl(text, QStringLiteral("zz")), QString());
    // A control without MAXLEN and an ID that does not exist both give 0.
    EXPECT_EQ(HTMLControlMaxLen(text, QStringLiteral("e1")), 0);
    EXPECT_EQ(HTMLControlMaxLen(text, QStringLiteral("zz")), 0);
    // Only the opening "<control" is looked for, in any case; the tag need not be complete.
    EXPECT_TRUE(HasHTMLControl(QStringLiteral("x<control")));
    EXPECT_FALSE(HasHTMLControl(QStringLiteral("x<contro")));

    const QString radios = QStringLiteral("<CONTROL TYPE=\"RADIO\" ID=\"r1\" VALUE=\"TRUE\" WIDTH=\"20\">"
                                          "<CONTROL TYPE=\"CHECK\" ID=\"c\" VALUE=\"TRUE\" WIDTH=\"20\">"
                                          "<CONTROL TYPE=\"RADIO\" ID=\"r2\" VALUE=\"true\" WIDTH=\"20\">");
    // The input is left as it is and a changed copy is returned. Every radio is cleared, whether
    // its value was "TRUE" or "true", and the check box keeps its state.
    const QString out = UncheckHTMLRadios(radios);
    QString v;
    ASSERT_TRUE(HTMLControlValue(out, QStringLiteral("r1"), v));
    EXPECT_EQ(v, QStringLiteral("FALSE"));
    ASSERT_TRUE(HTMLControlValue(out, QStringLiteral("r2"), v));
    EXPECT_EQ(v, QStringLiteral("FALSE"));
    ASSERT_TRUE(HTMLControlValue(out, QStringLiteral("c"), v));
    EXPECT_EQ(v, QStringLiteral("TRUE"));
    EXPECT_EQ(PasswordMask(QStringLiteral("abc")), QStringLiteral("***"));
}

// A control's MAXLEN counts the digits it starts with: a sign, a blank or a hexadecimal form reads as 0.
TEST(HTMLControls, MaxLenCountsTheLeadingDigits)
{
    // "0x10" gives 0 because its leading digits are just "0", whereas HTMLReadNumber reads the
    // same text as 16. The last row exceeds the int range and is held at 2147483647.
    const struct {
        const char* maxLen;
        int expected;
    } cases[] = {{"12", 12}, {"12x", 12}, {"0x10", 0}, {"$10", 0}, {"-5", 0}, {"+5", 0}, {" 7", 0}, {"", 0},
                 {"99999999999", 2147483647}};
    for (const auto& c : cases) {
        const QString text = QStringLiteral("a<CONTROL TYPE=\"EDIT\" ID=\"e\" WIDTH=\"20\" MAXLEN=\"%1\">b").arg(QLatin1String(c.maxLen));
        EXPECT_EQ(HTMLControlMaxLen(text, QStringLiteral("e")), c.expected) << c.maxLen;
    }
}

}  // namespace
