// Cell text conversions: line breaks, quoting, escapes, code pages, the wide form and the HTML helpers.
#include "controls/foundation/AdvUtil_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

namespace {

const QChar CR(13), LF(10);

// Reading stops at the first zero unit, so texts that contain a NUL are put together with QChar(0)
// and cannot be written as one literal.
QString S(const char16_t* s) { return QString::fromUtf16(s); }

struct Conversion {
    const char* name;
    // Holding the call in a std::function lets functions that return a new text share one table
    // with the lambdas that wrap functions changing their argument.
    std::function<QString(QString)> run;
    QString input;
    QString expected;
};

// Adapts a function that edits its argument to the form the table needs. The text is taken by
// value, so the shared test parameter stays unchanged.
QString viaVar(void (*f)(QString&), QString s)
{
    f(s);
    return s;
}

class LineBreakConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(LineBreakConversion, GivesExpectedText)
{
    const Conversion& c = GetParam();
    EXPECT_EQ(c.run(c.input), c.expected) << c.name;
}

// A vertical tab takes the place of each CR LF pair inside the quotes, and VTToCRLF turns it back.
// A lone CR or LF is left as it is.
const auto quoteMulti = [](QString s) { return viaVar(QuoteMultiLineText, s); };
const auto vtToCrlf = [](QString s) { return viaVar(VTToCRLF, s); };
const auto crlfToLf = [](QString s) { return viaVar(CRLFToLF, s); };
// Each CR becomes a tilde and each LF is dropped, so a lone LF vanishes and joins its neighbours.
// Going back, a tilde becomes CR LF, and a text that is just "^" stands for an empty one.
const auto toTilde = [](QString s) { return viaVar(LineBreaksToTilde, s); };
const auto fromTilde = [](QString s) { return viaVar(TildeToLineBreaks, s); };
// The flag selects between the whole text and its first line. Without it, decoding cuts at the
// first encoded break, a tab followed by character 8; tabs without that partner are ordinary text.
const auto decodeMulti = [](QString s) { return DecodeLineBreaks(s, true); };
const auto decodeFirst = [](QString s) { return DecodeLineBreaks(s, false); };

// The pairs of conversions are not all inverse. EscapeLineBreaks writes \n for a CR and drops each
// LF, while UnescapeLineBreaks returns a CR alone, so CR LF does not come back. EncodeLineBreaks
// acts only if the text has a CR: it then turns CR into a tab, LF into character 8 and NUL into
// character 1; otherwise even a NUL or a lone LF stays.
INSTANTIATE_TEST_SUITE_P(
    AdvUtilText, LineBreakConversion,
    ::testing::Values(
        Conversion{"DoubleQuoteChars", DoubleQuoteChars, S(u"a\"b\"\""), S(u"a\"\"b\"\"\"\"")},
        Conversion{"DoubleQuoteChars empty", DoubleQuoteChars, QString(), QString()},
        Conversion{"QuoteMultiLineText CRLF", quoteMulti, S(u"a\r\nb"), S(u"\"a\vb\"")},
        Conversion{"QuoteMultiLineText no break still quoted", quoteMulti, S(u"plain"), S(u"\"plain\"")},
        Conversion{"QuoteMultiLineText lone CR and LF kept", quoteMulti, S(u"a\rb\n"), S(u"\"a\rb\n\"")},
        Conversion{"VTToCRLF", vtToCrlf, S(u"a\vb\v"), S(u"a\r\nb\r\n")},
        Conversion{"VTToCRLF without VT", vtToCrlf, S(u"a\rb"), S(u"a\rb")},
        Conversion{"CRLFToLF keeps lone CR", crlfToLf, S(u"a\r\nb\rc\n"), S(u"a\nb\rc\n")},
        Conversion{"CRToLF", CRToLF, S(u"a\r\nb\r"), S(u"a\n\nb\n")},
        Conversion{"RemoveCRChars", RemoveCRChars, S(u"a\r\nb\r"), S(u"a\nb")},
        Conversion{"CRToBrTags keeps LF", CRToBrTags, S(u"a\r\nb"), S(u"a<br>\nb")},
        Conversion{"CRToBrTags without CR", CRToBrTags, S(u"a\nb"), S(u"a\nb")},
        Conversion{"EscapeLineBreaks", EscapeLineBreaks, S(u"a\r\nb\nc\r"), S(u"a\\nbc\\n")},
        Conversion{"UnescapeLineBreaks gives CR only", UnescapeLineBreaks, S(u"a\\nb\\n"), S(u"a\rb\r")},
        Conversion{"LineBreaksToTilde", toTilde, S(u"a\r\nb\nc\rd"), S(u"a~bc~d")},
        Conversion{"TildeToLineBreaks", fromTilde, S(u"a~b"), S(u"a\r\nb")},
        Conversion{"TildeToLineBreaks caret alone", fromTilde, S(u"^"), QString()},
        Conversion{"TildeToLineBreaks caret with more", fromTilde, S(u"^~"), S(u"^\r\n")},
        Conversion{"EncodeLineBreaks", EncodeLineBreaks, S(u"a\r\nb") + QChar(0) + S(u"c"),
                   S(u"a\t\bb") + QChar(1) + S(u"c")},
        Conversion{"EncodeLineBreaks LF only unchanged", EncodeLineBreaks, S(u"a\nb"), S(u"a\nb")},
        Conversion{"EncodeLineBreaks NUL without CR unchanged", EncodeLineBreaks, S(u"a") + QChar(0),
                   S(u"a") + QChar(0)},
        Conversion{"DecodeLineBreaks multi-line", decodeMulti, S(u"a\t\bb") + QChar(1) + S(u"c"),
                   S(u"a\r\nb") + QChar(0) + S(u"c")},
        Conversion{"DecodeLineBreaks first line", decodeFirst, S(u"a\t\bb\t\bc"), S(u"a")},
        Conversion{"DecodeLineBreaks tabs without 8 unchanged", decodeFirst, S(u"a\tb\tc"), S(u"a\tb\tc")},
        Conversion{"DecodeLineBreaks multi-line tabs unchanged", decodeMulti, S(u"a\tb"), S(u"a\tb")}),
    [](const ::testing::TestParamInfo<Conversion>& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names and needs
        // them to be unique, so two table names must differ in more than blanks or punctuation.
        // The cast is required because isalnum is undefined for negative char values.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(AdvUtilText, LineBreakEncodingRoundTripsCellTexts)
{
    // The text with a NUL also has a CR, so its NUL is replaced on encoding and has to be
    // restored. The plain text passes through both calls unchanged.
    for (const QString& text : {S(u"one\r\ntwo\r\nthree"), S(u"a\r\n"), S(u"x\r\n") + QChar(0) + S(u"y"), S(u"plain")})
        EXPECT_EQ(DecodeLineBreaks(EncodeLineBreaks(text), true), text);
    // The text file form holds no line break at all once encoded.
    const QString encoded = EncodeLineBreaks(S(u"a\r\nb"));
    EXPECT_FALSE(encoded.contains(CR) || encoded.contains(LF));
}

TEST(AdvUtilText, QuoteMultiLineTextAndVTToCRLFRoundTrip)
{
    QString s = S(u"a\r\nb\r\nc");
    QuoteMultiLineText(s);
    EXPECT_EQ(s, S(u"\"a\vb\vc\""));
    // VTToCRLF replaces only vertical tabs, so the surrounding quotes have to be cut off by the
    // caller.
    QString inner = s.mid(1, s.size() - 2);
    VTToCRLF(inner);
    EXPECT_EQ(inner, S(u"a\r\nb\r\nc"));
}

struct FirstLineCase {
    QString input;
    // When false, everything behind the first line is discarded and the source text ends up empty.
    bool keepRest;
    QString line;
    QString rest;
};

TEST(AdvUtilText, TakeFirstLineSplitsAtFirstCR)
{
    const FirstLineCase cases[] = {
        {S(u"abc"), true, S(u"abc"), QString()},
        {S(u"a\r\nb\r\nc"), true, S(u"a"), S(u"b\r\nc")},
        {S(u"a\r\nb\r\nc"), false, S(u"a"), QString()},
        {S(u"a\r\r\nb"), true, S(u"a"), S(u"\r\nb")},   // only an LF right after the CR goes
        {S(u"\r\nx"), true, QString(), S(u"x")},
        {S(u"a\n\nb\rc"), true, S(u"a\n\nb"), S(u"c")},  // LF alone is no line end
        {QString(), true, QString(), QString()},
    };
    for (const FirstLineCase& c : cases) {
        QString s = c.input;
        // A leftover value proves that the line is assigned even when it is empty, as for a text
        // that begins with a line break.
        QString line = S(u"stale");
        TakeFirstLine(s, c.keepRest, line);
        EXPECT_EQ(line, c.line) << c.input.toStdString();
        EXPECT_EQ(s, c.rest) << c.input.toStdString();
    }
}

TEST(AdvUtilText, CountTextLinesCountsCROnlyWhenMultiLine)
{
    // The count is the number of CRs plus one: two CRs give 3. An empty text is therefore one
    // line, and a text not treated as multi-line always counts as one.
    EXPECT_EQ(CountTextLines(S(u"a\r\nb\rc"), true), 3);
    EXPECT_EQ(CountTextLines(S(u"a\r\nb\rc"), false), 1);
    EXPECT_EQ(CountTextLines(S(u"a\nb"), true), 1);
    EXPECT_EQ(CountTextLines(QString(), true), 1);
}

TEST(AdvUtilText, UndoubleCharConsumesPairsLeftToRight)
{
    const QChar q(u'"');
    EXPECT_EQ(UndoubleChar(q, S(u"a\"\"b")), S(u"a\"b"));
    // The first two quotes collapse into one and the third has no partner, so two remain. An
    // output character is not paired again, otherwise four quotes would shrink to one.
    EXPECT_EQ(UndoubleChar(q, S(u"\"\"\"")), S(u"\"\""));
    EXPECT_EQ(UndoubleChar(q, S(u"\"\"\"\"")), S(u"\"\""));
    EXPECT_EQ(UndoubleChar(q, S(u"a\"b")), S(u"a\"b"));
    EXPECT_EQ(UndoubleChar(u'x', S(u"abc")), S(u"abc"));
}

struct UnescapedCase {
    QString text;
    int pos;
};

TEST(AdvUtilText, PosUnescapedCharSkipsEvenRuns)
{
    // A run counts by its length. Followed by other text, an even run is made of escaped pairs and
    // is skipped, while an odd run yields the position of its last character. A run that reaches
    // the end of the text yields its last position in either case. Positions start at 1, and 0
    // means none.
    const UnescapedCase cases[] = {
        {S(u"\"\"x\""), 4},      // doubled quote, x, closing quote
        {S(u"ab\"\""), 4},       // a doubled quote at the very end counts
        {S(u"\"\""), 2},
        {S(u"\"\"\"x"), 3},      // run of three ends an odd run at 3
        {S(u"\"\"\"\"x"), 0},    // run of four is all escaped
        {S(u"a\"b"), 2},
        {S(u"\""), 1},
        {S(u"abc"), 0},
        {QString(), 0},
    };
    for (const UnescapedCase& c : cases) {
        // The position is returned and also written to this variable, with 0 on a miss, so the
        // starting value must never survive.
        int p = -7;
        EXPECT_EQ(PosUnescapedChar(u'"', c.text, p), c.pos) << c.text.toStdString();
        EXPECT_EQ(p, c.pos) << c.text.toStdString();
    }
}

TEST(AdvUtilText, CountUnescapedCharsCountsEachFind)
{
    // The search resumes behind each find. The opening quote is the first, the doubled pair is
    // skipped, and the closing quote is the second. Four quotes alone are a single run reaching
    // the end, so they count once.
    EXPECT_EQ(CountUnescapedChars(u'"', S(u"\"a\"\"b\"")), 2);
    EXPECT_EQ(CountUnescapedChars(u'"', S(u"\"a\"b\"c\"")), 4);
    EXPECT_EQ(CountUnescapedChars(u'"', S(u"\"\"\"\"")), 1);
    EXPECT_EQ(CountUnescapedChars(u'"', S(u"abc")), 0);
    EXPECT_EQ(CountUnescapedChars(u'"', QString()), 0);
}

TEST(AdvUtilText, SmallTextHelpers)
{
    EXPECT_EQ(CountCharInText(u'a', S(u"banana")), 3);
    EXPECT_EQ(CountCharInText(u'z', S(u"banana")), 0);
    QString pw = S(u"secret");
    // The length is kept and every character replaced, so six letters give six asterisks.
    FillStringWithChar(pw, u'*');
    EXPECT_EQ(pw, S(u"******"));
    TStringList list;
    list.Add(S(u"a"));
    list.Add(S(u"\r\n"));
    list.Add(S(u"b"));
    // Nothing is put between the items; the line break in the result is the second item itself.
    EXPECT_EQ(JoinStringsPlain(list), S(u"a\r\nb"));
    EXPECT_EQ(JoinStringsPlain(TStringList()), QString());
}

struct CutCase {
    QString text;
    QString delimiter;
    QString token;
    QString rest;
};

TEST(AdvUtilText, CutTokenDeletesTokenAndFirstDelimiterChar)
{
    // A leading delimiter and a missing one both return an empty token. Only the remaining text
    // tells them apart: ";x" shrinks to "x", while "abc" stays whole. A loop that cuts tokens
    // therefore needs another test for its end.
    const CutCase cases[] = {
        {S(u"a;b;c"), S(u";"), S(u"a"), S(u"b;c")},
        {S(u"a::b"), S(u"::"), S(u"a"), S(u":b")},  // the delimiter's second character stays
        {S(u";x"), S(u";"), QString(), S(u"x")},
        {S(u"abc"), S(u";"), QString(), S(u"abc")},
        {S(u"abc"), QString(), QString(), S(u"abc")},
    };
    for (const CutCase& c : cases) {
        QString s = c.text;
        EXPECT_EQ(CutToken(s, c.delimiter), c.token) << c.text.toStdString();
        EXPECT_EQ(s, c.rest) << c.text.toStdString();
    }
}

// Every character of code page 850, in byte order 0x80..0xFF.
const QString kOemUpper = S(u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜø£Ø×ƒáíóúñÑªº¿®¬½¼¡«»░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐└┴┬├─┼ãÃ╚╔╩╦╠═╬¤ðÐÊËÈıÍÎÏ┘┌█▄¦Ì▀ÓßÔÒõÕµþÞÚÛÙýÝ¯´\u00AD±‗¾¶§÷¸°¨·¹³²■\u00A0");

TEST(AdvUtilText, StringToOEMGivesOemBytesAsSystemCodePageText)
{
    // The table must have one character for each byte from 0x80 to 0xFF. Checking this first keeps
    // a misread source encoding from showing up as a conversion error.
    ASSERT_EQ(kOemUpper.size(), 128);
    QString s = S(u"Aé€Ç");
    StringToOEM(s);
    // é is OEM byte 0x82, read back as Windows-1252 (low quote); € is not in the OEM page; Ç is 0x80 (euro).
    EXPECT_EQ(s, S(u"A\u201A?\u20AC"));
    // This is the way back: the low quote is byte 0x82 in Windows-1252, and code page 850 reads
    // that byte as é.
    QString back = S(u"\u201A");
    OEMToString(back);
    EXPECT_EQ(back, S(u"é"));
}

TEST(AdvUtilText, OEMConversionRoundTripsEveryOemCharacter)
{
    QString all;
    for (int c = 0; c < 128; ++c) all += QChar(c);
    all += kOemUpper;
    QString s = all;
    // All 256 byte values have to survive, including those Windows-1252 leaves unassigned. ü, for
    // one, is byte 0x81 in code page 850 and still needs a character of its own that can be mapped
    // back.
    StringToOEM(s);
    // The one question mark allowed is the genuine one from the ASCII half; any more would be
    // replacements.
    EXPECT_EQ(s.count(QChar(u'?')), 1) << "a character of the OEM page was lost";
    OEMToString(s);
    EXPECT_EQ(s, all);
    QString unmapped = S(u"漢😀");
    OEMToString(unmapped);
    EXPECT_EQ(unmapped, S(u"???"));  // each 16-bit unit outside the code page
    unmapped = S(u"漢😀");
    StringToOEM(unmapped);
    EXPECT_EQ(unmapped, S(u"???"));
}

TEST(AdvUtilText, WideFormEncodesHighThenLowByte)
{
    EXPECT_EQ(EncodeWideCellText(S(u"=")), S(u"|\\") + QChar(0) + S(u"="));
    // Every 16-bit unit becomes two characters, high byte first, so € (U+20AC) gives 0x20 and
    // 0xAC. Latin letters get a zero as high byte, so the encoded text contains NULs and cannot be
    // handled as a zero-terminated string.
    EXPECT_EQ(EncodeWideCellText(S(u"A€")), S(u"|\\") + QChar(0) + S(u"A") + QChar(0x20) + QChar(0xAC));
    EXPECT_EQ(EncodeWideCellText(QString()), S(u"|\\"));
}

TEST(AdvUtilText, WideFormRoundTripsAnyText)
{
    QString every;
    // The odd step varies the low byte while the loop walks through the whole 16-bit range. It
    // also hits lone surrogates, which must pass because the form works on single units, not on
    // whole characters.
    for (int c = 0; c < 0x10000; c += 251) every += QChar(static_cast<char16_t>(c));
    every += QChar(0xFFFF);
    // One text begins with the marker itself. Encoding adds a second marker, and decoding may take
    // off only that outer one.
    const QString texts[] = {QString(), S(u"plain"), S(u"=SUM(A1)"), S(u"ünï€"), S(u"|\\nested"), S(u"😀"),
                             QString(QChar(0)), every};
    for (const QString& t : texts) {
        const QString encoded = EncodeWideCellText(t);
        EXPECT_EQ(encoded.size(), 2 + 2 * t.size());
        // The scan starts behind the marker. Each further character has to fit in one byte,
        // because that is what the form is for.
        for (qsizetype i = 2; i < encoded.size(); ++i) EXPECT_LE(encoded.at(i).unicode(), 255);
        EXPECT_EQ(DecodeWideCellText(encoded), t);
    }
}

TEST(AdvUtilText, DecodeWideCellTextEdges)
{
    // The marker counts only at the very start; elsewhere it is normal text and nothing is
    // decoded.
    EXPECT_EQ(DecodeWideCellText(S(u"plain |\\ text")), S(u"plain |\\ text"));
    EXPECT_EQ(DecodeWideCellText(S(u"|\\")), QString());
    EXPECT_EQ(DecodeWideCellText(S(u"|\\") + QChar(0) + S(u"A") + QChar(0)), S(u"A"));  // odd last ignored
    // Pair members above 255 cannot come from the encoder; the result is still 16-bit.
    EXPECT_EQ(DecodeWideCellText(S(u"|\\") + QChar(0x0100) + S(u"A")), S(u"A"));
}

TEST(AdvUtilText, WidePosFindsWideSubstrings)
{
    EXPECT_EQ(WidePos(S(u"b"), S(u"abc")), 2);
    EXPECT_EQ(WidePos(S(u"€"), S(u"a€")), 2);
    EXPECT_EQ(WidePos(S(u"x"), S(u"abc")), 0);
    EXPECT_EQ(WidePos(QString(), S(u"abc")), 0);
}

// Reads the four offsets of a clipboard header and checks them against the text itself.
void expectConsistentClipboardText(const QString& fragment)
{
    QString text = fragment;
    BuildClipboardHTML(text);
    // Reads the eight digits that follow a label. Longer offsets would be cut short, so the
    // nine-digit case is tested on the header alone.
    auto number = [&](const QString& label) {
        const qsizetype p = text.indexOf(label);
        EXPECT_GE(p, 0) << label.toStdString();
        return text.mid(p + label.size(), 8).toLongLong();
    };
    const qint64 startHtml = number(S(u"StartHTML:")), endHtml = number(S(u"EndHTML:"));
    const qint64 startFragment = number(S(u"StartFragment:")), endFragment = number(S(u"EndFragment:"));
    // The header lines take 13, 20, 18, 24 and 22 characters, 97 in all. The HTML opening up to
    // the fragment adds 177, giving 274, and the closing part after the fragment adds 32, giving
    // 306. Changing any of these fixed texts changes the numbers expected here.
    EXPECT_EQ(startHtml, 97);
    EXPECT_EQ(startFragment, 274);
    EXPECT_EQ(endFragment, 274 + fragment.size());
    EXPECT_EQ(endHtml, 306 + fragment.size());
    EXPECT_EQ(endHtml, text.size());
    EXPECT_TRUE(text.mid(startHtml).startsWith(S(u"<!DOCTYPE HTML")));
    // The offsets count characters of the text. They equal byte offsets as long as each character
    // is written as one byte, which the fragment with é relies on.
    EXPECT_EQ(text.mid(startFragment, endFragment - startFragment), fragment);
    EXPECT_TRUE(text.left(startFragment).endsWith(S(u"<!--StartFragment-->")));
}

TEST(AdvUtilText, BuildClipboardHTMLEmptyFragment)
{
    QString text;
    BuildClipboardHTML(text);
    EXPECT_EQ(text,
              S(u"Version:1.0\r\nStartHTML:00000097\r\nEndHTML:00000306\r\nStartFragment:00000274\r\n"
                u"EndFragment:00000274\r\n"
                u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"
                u"<html><head><META http-equiv=Content-Type content=\"text/html; charset=iso-8859-1\"></head>"
                u"<body><!--StartFragment--><!--EndFragment--></body></html>"));
}

TEST(AdvUtilText, BuildClipboardHTMLOffsetsMatchText)
{
    expectConsistentClipboardText(QString());
    expectConsistentClipboardText(S(u"<table><tr><td>é</td></tr></table>"));
    expectConsistentClipboardText(QString(5000, QChar(u'x')));
}

TEST(AdvUtilText, ClipboardHeaderGrowsWithNineDigitOffsets)
{
    // A fragment past 99,999,693 characters needs a ninth digit; the header must still state its own length.
    const qint64 L = 100000000;
    // The header's length depends on its own numbers. Both end offsets need a ninth digit here, so
    // the header grows from 97 to 99 and moves every offset by 2: the fragment starts at 99 + 177
    // = 276 and ends at 100000276.
    const QString header = clipboardHTMLHeader(L);
    EXPECT_EQ(header.size(), 99);
    EXPECT_TRUE(header.contains(S(u"StartHTML:00000099\r\n")));
    EXPECT_TRUE(header.contains(S(u"StartFragment:00000276\r\n")));
    EXPECT_TRUE(header.contains(S(u"EndFragment:100000276\r\n")));
    EXPECT_TRUE(header.contains(S(u"EndHTML:100000308\r\n")));
    // 99999693 + 306 is 99999999, the largest eight-digit offset. One character more lengthens
    // EndHTML alone, since EndFragment still has eight digits, so the header gains a single
    // character.
    EXPECT_EQ(clipboardHTMLHeader(99999693).size(), 97);
    EXPECT_EQ(clipboardHTMLHeader(99999694).size(), 98);
}

TEST(AdvUtilText, ColorToHTMLHexIsRedGreenBlue)
{
    // A TColor keeps red in its lowest byte and HTML wants red first, so the bytes are reversed:
    // 0x00336699 has red 99, green 66 and blue 33 and becomes 996633.
    const std::pair<TColor, const char*> cases[] = {
        {0x00336699, "996633"}, {clRed, "FF0000"}, {clBlue, "0000FF"}, {clLime, "00FF00"},
        {0x00ABCDEF, "EFCDAB"}, {clBlack, "000000"}, {clBtnFace, "0F0000"},  // system colours stay unresolved
    };
    for (const auto& [color, hex] : cases) EXPECT_EQ(ColorToHTMLHex(color), QString::fromLatin1(hex)) << hex;
}

struct LinkCase {
    QString text;
    QString prefix;
    bool linked;
    QString html;
};

TEST(AdvUtilText, LinkifyURLMarksTheUrl)
{
    const QString untouched = S(u"untouched");
    // The URL runs from the prefix to the first character outside the accepted set: "?", "~", "[",
    // "!", a blank, a quote or é end it, while brackets such as ( and {, a backslash, % and @
    // belong to it. A quote has to end it because the URL is placed inside a quoted attribute.
    // Around the link, < and > are escaped, and the link keeps the original letter case.
    const LinkCase cases[] = {
        {S(u"see http://host/a/b?x=1&y=2 now"), S(u"HTTP://"), true,
         S(u"see <a href=\"http://host/a/b\">http://host/a/b</a>?x=1&y=2 now")},
        {S(u"<x> http://a.b <y>"), S(u"HTTP://"), true,
         S(u"&lt;x&gt; <a href=\"http://a.b\">http://a.b</a> &lt;y&gt;")},
        {S(u"Visit HTTP://Host.COM"), S(u"HTTP://"), true, S(u"Visit <a href=\"HTTP://Host.COM\">HTTP://Host.COM</a>")},
        {S(u"http://"), S(u"HTTP://"), true, S(u"<a href=\"http://\">http://</a>")},
        {S(u"http://a(b)c{d}e\\f%20g@h:8_0-1~z"), S(u"HTTP://"), true,
         S(u"<a href=\"http://a(b)c{d}e\\f%20g@h:8_0-1\">http://a(b)c{d}e\\f%20g@h:8_0-1</a>~z")},
        {S(u"http://a[b"), S(u"HTTP://"), true, S(u"<a href=\"http://a\">http://a</a>[b")},
        {S(u"http://aé"), S(u"HTTP://"), true, S(u"<a href=\"http://a\">http://a</a>é")},
        {S(u"http://a\"onclick"), S(u"HTTP://"), true, S(u"<a href=\"http://a\">http://a</a>\"onclick")},
        // Upper-casing "ß" must not shift the link.
        {S(u"straße http://x.y"), S(u"HTTP://"), true, S(u"straße <a href=\"http://x.y\">http://x.y</a>")},
        {S(u"mail mailto:a@b.c!"), S(u"MAILTO:"), true, S(u"mail <a href=\"mailto:a@b.c\">mailto:a@b.c</a>!")},
        // The URL is scanned from the prefix's first character, so a prefix holding a stop character
        // links only what comes before that character.
        {S(u"x a?b"), S(u"A?"), true, S(u"x <a href=\"a\">a</a>?b")},
        {S(u"go ?x"), S(u"?X"), true, S(u"go <a href=\"\"></a>?x")},
        {S(u"no link here"), S(u"HTTP://"), false, untouched},
        {S(u"http://x"), S(u"http://"), false, untouched},  // the prefix is matched against upper case
        {S(u"http://x"), QString(), false, untouched},
    };
    for (const LinkCase& c : cases) {
        // When no link is found the output must keep its old value, so a caller cannot use it
        // without testing the result.
        QString html = untouched;
        EXPECT_EQ(LinkifyURL(c.text, c.prefix, html), c.linked) << c.text.toStdString();
        EXPECT_EQ(html, c.html) << c.text.toStdString();
    }
}

TEST(AdvUtilText, UpperCaseKeepsPositions)
{
    // Full upper-casing would turn ß into two letters and give 10 characters. Keeping 9 means that
    // an index found in the upper-cased text is also valid in the original; letters with a single
    // upper-case form, such as é, are still converted.
    EXPECT_EQ(upperCaseKeepLength(S(u"straße ab")).size(), 9);
    EXPECT_EQ(upperCaseKeepLength(S(u"abc é")), S(u"ABC É"));
}

}  // namespace
