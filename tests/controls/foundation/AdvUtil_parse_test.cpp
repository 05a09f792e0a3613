// Text classification, number and date parsing, under fixed locale values.
#include "controls/foundation/AdvUtil_parse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The terminating zero ends the text, so no length is passed. A UTF-16 literal keeps characters
// such as € or É intact without going through a narrow encoding.
QString S(const char16_t* s) { return QString::fromUtf16(s); }

// The fields are filled by position: decimal, thousand, date and time separator, then the short
// date format. The first four all have the same type, so a changed field order would still compile
// and merely swap their meaning.
LocaleSettings usLocale() { return {u'.', u',', u'/', u':', QStringLiteral("M/d/yyyy")}; }
LocaleSettings deLocale() { return {u',', u'.', u'.', u':', QStringLiteral("dd.MM.yyyy")}; }
// The dot as time separator and the blank as thousand separator differ from the other two locales,
// so a text like "10.30" is read as a time only if the parser takes its separator from the
// settings.
LocaleSettings isoLocale() { return {u'.', u' ', u'-', u'.', QStringLiteral("yyyy-MM-dd")}; }

TDateTime date(int y, int m, int d) { return platform::EncodeDate(y, m, d); }
// The date is a whole number of days and the time a fraction of a day, so the two can be added;
// 12:00 would add 0.5. Milliseconds are fixed at 0.
TDateTime at(int y, int mo, int d, int h, int mi, int s) { return date(y, mo, d) + platform::EncodeTime(h, mi, s, 0); }

// ---- locale values

TEST(AdvUtilLocale, ValuesComeFromQtLocale)
{
    // A locale built from language and country takes its values from Qt's own locale data, so the
    // expected separators do not depend on how the machine is set up.
    const LocaleSettings de = localeSettingsOf(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(de.decimalSeparator, QChar(u','));
    EXPECT_EQ(de.thousandSeparator, QChar(u'.'));
    EXPECT_EQ(de.dateSeparator, QChar(u'.'));
    EXPECT_EQ(de.timeSeparator, QChar(u':'));
    const LocaleSettings us = localeSettingsOf(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.decimalSeparator, QChar(u'.'));
    EXPECT_EQ(us.thousandSeparator, QChar(u','));
    EXPECT_EQ(us.dateSeparator, QChar(u'/'));
    // Only the order of the letters is compared, so the number of letters, such as yy or yyyy,
    // does not matter. Upper-casing is needed because Qt writes day and year in lower case.
    const QString fmt = us.shortDateFormat.toUpper();
    EXPECT_LT(fmt.indexOf(u'M'), fmt.indexOf(u'D'));
    EXPECT_LT(fmt.indexOf(u'D'), fmt.indexOf(u'Y'));
}

TEST(AdvUtilLocale, SeparatorsFoundAmongFormatLetters)
{
    // Finnish uses a dot for both date and time, so the time separator cannot be assumed to be a
    // colon, and the two settings may be equal.
    const LocaleSettings fi = localeSettingsOf(QLocale(QLocale::Finnish, QLocale::Finland));
    EXPECT_EQ(fi.dateSeparator, QChar(u'.'));
    EXPECT_EQ(fi.timeSeparator, QChar(u'.'));  // "H.mm"
    const LocaleSettings ko = localeSettingsOf(QLocale(QLocale::Korean, QLocale::SouthKorea));
    EXPECT_EQ(ko.dateSeparator, QChar(u'.'));  // "yy. M. d."
    EXPECT_EQ(ko.timeSeparator, QChar(u':'));  // "AP h:mm": the blank before the hour is no separator
    // In the Korean format a dot beats the blank that follows it. Here nothing but blanks stands
    // between the letter groups, so the blank itself is taken instead of leaving the separator
    // empty.
    const LocaleSettings c = localeSettingsOf(QLocale::c());
    EXPECT_EQ(c.dateSeparator, QChar(u' '));   // "d MMM yyyy" has only blanks
}

TEST(AdvUtilLocale, WithoutOverrideValuesAreTheSystemLocales)
{
    // With no override alive the getters fall back on the system locale. The expected values are
    // worked out from that same locale at run time, so the test holds under any regional setting.
    const LocaleSettings sys = localeSettingsOf(QLocale::system());
    EXPECT_EQ(GetLocaleDecimalSeparator(), sys.decimalSeparator);
    EXPECT_EQ(GetLocaleThousandSeparator(), sys.thousandSeparator);
    EXPECT_EQ(GetLocaleDateSeparator(), sys.dateSeparator);
    EXPECT_EQ(GetLocaleTimeSeparator(), sys.timeSeparator);
    EXPECT_EQ(GetLocaleShortDateFormat(), QLocale::system().dateFormat(QLocale::ShortFormat));
}

TEST(AdvUtilLocale, ReadAtEachUseAndOverridesNest)
{
    // An override lasts as long as its object. The inner German one hides this one, and leaving
    // its block must bring back the US values, not the system's. Nothing is cached between calls,
    // so functions called without a locale argument follow each change at once.
    LocaleSettingsOverride us(usLocale());
    EXPECT_EQ(GetLocaleDecimalSeparator(), QChar(u'.'));
    EXPECT_EQ(ClassifyNumberText(S(u"1,234.5")), 1);
    {
        LocaleSettingsOverride de(deLocale());
        EXPECT_EQ(GetLocaleDecimalSeparator(), QChar(u','));
        EXPECT_EQ(GetLocaleThousandSeparator(), QChar(u'.'));
        EXPECT_EQ(GetLocaleDateSeparator(), QChar(u'.'));
        EXPECT_EQ(GetLocaleTimeSeparator(), QChar(u':'));
        EXPECT_EQ(GetLocaleShortDateFormat(), S(u"dd.MM.yyyy"));
        EXPECT_EQ(NumberTextToFloatText(S(u"1.234,5")), S(u"1234.5"));
    }
    EXPECT_EQ(GetLocaleThousandSeparator(), QChar(u','));
    EXPECT_EQ(NumberTextToFloatText(S(u"1,234.5")), S(u"1234.5"));
}

// ---- search and clamp

TEST(AdvUtilParse, PositionHelpers)
{
    // These helpers count from 1 and return 0 for a miss, unlike QString, which counts from 0 and
    // returns -1. Subtract 1 before using a result as a QString index. An empty search text is
    // never found.
    EXPECT_EQ(PosInUpperCase(S(u"ABC"), S(u"xabcx")), 2);
    EXPECT_EQ(PosInUpperCase(S(u"abc"), S(u"xabcx")), 0);  // the searched text alone is upper-cased
    // Upper-casing a whole string turns ß into the two letters SS. That must neither produce a
    // match at position 1 nor push the later positions along: ß, blank, then ss at 3.
    EXPECT_EQ(PosInUpperCase(S(u"SS"), S(u"ß ss")), 3);    // positions of the original text
    EXPECT_EQ(PosInUpperCase(QString(), S(u"x")), 0);
    EXPECT_EQ(CharPos(u'c', S(u"abcc")), 3);
    EXPECT_EQ(CharPos(u'z', S(u"abc")), 0);
    // No search here can return 42, so an unwanted write would show. On a miss CharPosVar leaves
    // the variable alone and PosVar sets it to 0, so after CharPosVar a caller has to test the
    // returned value; the variable may still hold an older position.
    int p = 42;
    EXPECT_EQ(CharPosVar(u'z', S(u"abc"), p), 0);
    EXPECT_EQ(p, 42);  // untouched when absent
    EXPECT_EQ(CharPosVar(u'b', S(u"abc"), p), 2);
    EXPECT_EQ(p, 2);
    EXPECT_EQ(PosVar(S(u"cd"), S(u"abcd"), p), 3);
    EXPECT_EQ(p, 3);
    EXPECT_EQ(PosVar(S(u"x"), S(u"abcd"), p), 0);
    EXPECT_EQ(p, 0);  // set also when absent
    EXPECT_EQ(IntMax(-3, 2), 2);
    EXPECT_EQ(IntMin(-3, 2), -3);
}

TEST(AdvUtilParse, CellInGridRectIncludesEdges)
{
    // A type local to this test is enough because only the four members are needed, whatever the
    // type is called. The two numbers passed with it are the column and then the row.
    struct Rect {
        int Left, Top, Right, Bottom;
    } r{1, 2, 3, 5};
    EXPECT_TRUE(CellInGridRect(r, 1, 2));
    EXPECT_TRUE(CellInGridRect(r, 3, 5));
    EXPECT_TRUE(CellInGridRect(r, 2, 4));
    // Each refused cell lies one step beyond a single edge: left, right, top and bottom in turn.
    // Columns 1 to 3 and rows 2 to 5 are inside, so right and bottom are not exclusive bounds.
    EXPECT_FALSE(CellInGridRect(r, 0, 3));
    EXPECT_FALSE(CellInGridRect(r, 4, 3));
    EXPECT_FALSE(CellInGridRect(r, 2, 1));
    EXPECT_FALSE(CellInGridRect(r, 2, 6));
}

TEST(AdvUtilParse, ClampToLimits)
{
    struct Case {
        int value, min, max, expected;
    };
    // A Min of 0 and a Max of -1 act as no limit: -5 stays -5 and 50 stays 50. Equal limits switch
    // clamping off, so 5 with 10 and 10 stays 5. Both limits are compared with the value as passed
    // in: with Min 20 and Max 10, the value 15 breaks both and ends at 10, while 5 breaks only Min
    // and ends at 20 without being lowered again.
    const Case cases[] = {
        {5, 10, 0, 10},   {50, 10, 20, 20}, {5, 10, 10, 5},  {15, 10, 20, 15}, {5, 0, 0, 5},
        {50, 0, 20, 20},  {5, -3, 20, 5},   {50, 10, -1, 50}, {-5, 0, 20, -5},
        {15, 20, 10, 10},  // Min > Max, value between: Max wins
        {5, 20, 10, 20},  {25, 20, 10, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampToLimits(c.value, c.min, c.max), c.expected) << c.value << " " << c.min << " " << c.max;
}

TEST(AdvUtilParse, URLSchemes)
{
    EXPECT_TRUE(HasURLScheme(S(u"http://x")));
    EXPECT_TRUE(HasURLScheme(S(u"write mailto:a@b")));
    EXPECT_FALSE(HasURLScheme(S(u"MAILTO:a@b")));
    EXPECT_FALSE(HasURLScheme(S(u"www.x.com")));
    const std::pair<QString, QString> strip[] = {
        {S(u"http://x/y"), S(u"x/y")},       {S(u"mailto:a@b"), S(u"a@b")},     {S(u"see mailto:a@b"), S(u"a@b")},
        {S(u"a://b://c"), S(u"b://c")},      {S(u"mailto:x://y"), S(u"y")},     {S(u"plain"), S(u"plain")},
    };
    for (const auto& [in, out] : strip) {
        QString s = in;
        StripURLScheme(s);
        EXPECT_EQ(s, out) << in.toStdString();
    }
}

TEST(AdvUtilParse, ParseCellReference)
{
    struct Case {
        QString text;
        bool ok;
        // The text names the row first, but the resulting point holds the column in x and the row
        // in y, so R1C2 becomes (2, 1).
        int col, row;
    };
    // The first C splits the text although C is also a hexadecimal digit: R$AC2 is row $A, which
    // is 10, and column 2. A blank may precede a number but not follow it, so "R 1C 2" is read and
    // "R1 C2" is not. A row too large for an integer fails instead of wrapping round.
    const Case cases[] = {
        {S(u"R1C2"), true, 2, 1},      {S(u"r10c3"), true, 3, 10},     {S(u"R 1C 2"), true, 2, 1},
        {S(u"R$AC2"), true, 2, 10},    // class library integers: "$" hexadecimal
        {S(u"R1C"), false, 0, 0},      {S(u"R1C2x"), false, 0, 0},     {S(u"X1C2"), false, 0, 0},
        {S(u"R12"), false, 0, 0},      {S(u"R1 C2"), false, 0, 0},     {S(u"R99999999999C1"), false, 0, 0},
        {S(u"RC12"), false, 0, 0},     {QString(), false, 0, 0},
    };
    for (const Case& c : cases) {
        // Two different negative values reveal both a write after a failed parse and a swap of
        // column and row. On failure the caller's point must keep what it held.
        QPoint p(-1, -2);
        EXPECT_EQ(ParseCellReference(c.text, p), c.ok) << c.text.toStdString();
        EXPECT_EQ(p, c.ok ? QPoint(c.col, c.row) : QPoint(-1, -2)) << c.text.toStdString();
    }
}

// ---- character classes and cell kinds

TEST(AdvUtilParse, CharacterClasses)
{
    // The one-argument forms read the current locale, so the override decides here that the comma
    // is the decimal and the dot the thousand separator.
    LocaleSettingsOverride de(deLocale());
    EXPECT_TRUE(IsDigitChar(u'7'));
    EXPECT_TRUE(IsDigitChar(QChar(0x0663)));  // Arabic-Indic three
    EXPECT_FALSE(IsDigitChar(u'a'));
    EXPECT_TRUE(IsDigitOrMinus(u'-'));
    EXPECT_FALSE(IsDigitOrMinus(u'+'));
    for (QChar c : S(u"09.,eE")) EXPECT_TRUE(IsNumberTextChar(c)) << int(c.unicode());
    for (QChar c : S(u"+-x $")) EXPECT_FALSE(IsNumberTextChar(c)) << int(c.unicode());
    for (QChar c : S(u"+-")) EXPECT_TRUE(IsSignedNumberTextChar(c));
    EXPECT_FALSE(IsSignedNumberTextChar(u'x'));
    // The apostrophe counts only when the settings passed in name it as thousand separator, and
    // these settings take precedence over the active override.
    EXPECT_FALSE(IsNumberTextChar(u'\'', deLocale()));
    EXPECT_TRUE(IsNumberTextChar(u'\'', {u'.', u'\'', u'.', u':', QStringLiteral("dd.MM.yyyy")}));
    // This set ignores the locale: under the German override it takes the dot and refuses the
    // comma. It suits the form that NumberTextToFloatText returns, where the decimal separator is
    // a dot in every locale.
    for (QChar c : S(u"5-.eE+")) EXPECT_TRUE(IsFloatTextChar(c)) << int(c.unicode());
    EXPECT_FALSE(IsFloatTextChar(u','));
    // These are the characters after which ToMixedCase raises the next letter, as in O'Neil-Smith.
    for (QChar c : S(u" ',-.")) EXPECT_TRUE(IsNameSeparatorChar(c)) << int(c.unicode());
    EXPECT_FALSE(IsNameSeparatorChar(u'_'));
}

TEST(AdvUtilParse, CellTextKind)
{
    // Builds the wide form by hand, so the expected kinds do not rest on the encoder: the two
    // marker characters, then the high and the low byte of each character. "=" becomes the marker,
    // a zero character and "=".
    auto wide = [](const QString& s) {
        QString r = QStringLiteral("|\\");
        for (QChar c : s) r += QChar(c.unicode() >> 8), r += QChar(c.unicode() & 0xFF);
        return r;
    };
    struct Case {
        QString text;
        bool checkHtml;
        int kind;
    };
    // The kinds are 0 plain, 1 HTML, 2 RTF, 3 formula and 5 wide text. A wide text is a formula
    // only if its first pair is a zero and "=". U+043D splits into 04 and 3D, and 3D is the code
    // of "=", so testing the low byte alone would mistake it for one. HTML is reported only on
    // request, and its tags are matched in upper case.
    const Case cases[] = {
        {QString(), true, 0},          {S(u"x"), true, 0},          {S(u"=A1+1"), false, 3},
        {S(u"="), true, 3},            {S(u"{\\rtf1 x}"), true, 2}, {S(u"{"), true, 0},
        {S(u"|"), true, 0},            {wide(S(u"abc")), true, 5},  {wide(S(u"=A1")), true, 3},
        {wide(S(u"=")), true, 5},      // nothing follows the "=" of the wide form
        {wide(S(u"\u043D1")), true, 5},  // low byte "=" of a non-Latin character is no formula
        {S(u"<B>x</B>"), true, 1},     {S(u"<B>x</B>"), false, 0},  {S(u"a</"), true, 1},
        {S(u"<C>"), true, 1},          {S(u"<I>"), true, 1},        {S(u"<i>x"), true, 0},
        {S(u"a < b"), true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellTextKind(c.text, c.checkHtml), c.kind) << c.text.toStdString() << " " << c.checkHtml;
}

// ---- numbers

struct NumberCase {
    QString text;
    int kind;
};

TEST(AdvUtilParse, ClassifyNumberTextWithDotDecimal)
{
    // The kinds are 0 for digits only, 1 with a separator, 2 for no number and 5 for scientific
    // notation. Only the shape is judged: twenty nines give 0 although they overflow an integer,
    // so a later conversion can still fail. A single thousand separator need not precede three
    // digits, so "1,2" gives 1, but between two of them there must be three: "1,23,4" gives 2.
    // Blanks, currency signs and a leading plus give 2.
    const NumberCase cases[] = {
        {QString(), 2},         {S(u"0"), 0},           {S(u"123"), 0},         {S(u"-123"), 0},
        {S(u"-"), 0},           // a lone minus counts as an integer
        {S(u"99999999999999999999"), 0},                {S(u"\u0661\u0662"), 0},  // Unicode digits
        {S(u"1.5"), 1},         {S(u"-1.5"), 1},        {S(u".5"), 1},          {S(u"1,234"), 1},
        {S(u"1,234,567"), 1},   {S(u",5"), 1},          {S(u"1,23,4"), 2},      {S(u"1,2"), 1},
        {S(u"1.2.3"), 2},       {S(u"1..5"), 2},        {S(u"--"), 2},          {S(u"1-2"), 2},
        {S(u"1e5"), 5},         {S(u"1E+5"), 5},        {S(u"-1.5e-3"), 5},     {S(u"1.5e3"), 5},
        {S(u"e5"), 2},          {S(u"1e"), 2},          {S(u"1e+"), 2},         {S(u"1e5e5"), 2},
        {S(u"1,000e5"), 2},     {S(u"1e5.5.5"), 2},     {S(u"+5"), 2},          {S(u" 12"), 2},
        {S(u"12 "), 2},         {S(u"$12"), 2},         {S(u"0x1F"), 2},        {S(u"12a"), 2},
        {S(u"1.5-"), 2},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(ClassifyNumberText(c.text, usLocale()), c.kind) << c.text.toStdString();
}

TEST(AdvUtilParse, ClassifyNumberTextWithCommaDecimal)
{
    // Dot and comma change roles here. "1.5" still gives 1, since a lone thousand separator is not
    // checked for position, while "1,2,3" fails because it has two decimal separators.
    const NumberCase cases[] = {
        {S(u"1.234,5"), 1}, {S(u"1,5"), 1}, {S(u"1.234.567"), 1}, {S(u"1.23.4"), 2},
        {S(u"1,2,3"), 2},   {S(u"1.5"), 1}, {S(u"1,5e3"), 5},     {S(u"1.5e3"), 2},  // a thousand separator is no part of a scientific number
    };
    for (const NumberCase& c : cases) EXPECT_EQ(ClassifyNumberText(c.text, deLocale()), c.kind) << c.text.toStdString();
}

struct FloatTextCase {
    QString text;
    QString expected;
};

TEST(AdvUtilParse, NumberTextToFloatText)
{
    // Parentheses mean a negative amount, so "(1,000)" becomes "-1000". Text is rewritten, not
    // converted, which keeps the last zero of "1234.50". The result can be empty or a lone minus,
    // so a caller has to expect texts that are still no number.
    const FloatTextCase us[] = {
        {QString(), QString()},    {S(u" (12) "), S(u"-12")}, {S(u"1,234.5"), S(u"1234.5")},
        {S(u"-5"), S(u"-5")},      {S(u"--3"), S(u"-3")},     {S(u"$1,234.50"), S(u"1234.50")},
        {S(u"(1,000)"), S(u"-1000")}, {S(u"+7"), S(u"7")},    {S(u"1e-5"), S(u"1e-5")},
        {S(u"12abc"), S(u"12")},   {S(u"abc"), QString()},    {S(u"x"), QString()},
        {S(u"-"), S(u"-")},        {S(u"\t 42 \r\n"), S(u"42")},
    };
    for (const FloatTextCase& c : us) EXPECT_EQ(NumberTextToFloatText(c.text, usLocale()), c.expected) << c.text.toStdString();
    // The dots in "1.000.000,01" are dropped and the comma becomes a dot. Done the other way
    // round, the new decimal dot would vanish together with the thousand separators.
    const FloatTextCase de[] = {
        {S(u"1.234,5"), S(u"1234.5")}, {S(u"(3,25)"), S(u"-3.25")}, {S(u"€ -1.000.000,01"), S(u"-1000000.01")},
    };
    for (const FloatTextCase& c : de) EXPECT_EQ(NumberTextToFloatText(c.text, deLocale()), c.expected) << c.text.toStdString();
}

// ---- dates

struct DateTimeCase {
    QString text;
    // Held apart from the next flag because the parser can return false and still have stored a
    // date.
    bool ok;
    bool set;  // DateTime receives a value
    TDateTime value;
};

void expectDateTimeCases(const LocaleSettings& locale, std::initializer_list<DateTimeCase> cases)
{
    // No case yields this negative fraction, so finding it afterwards proves that the parser wrote
    // nothing.
    const TDateTime sentinel = -12345.5;
    for (const DateTimeCase& c : cases) {
        TDateTime dt = sentinel;
        EXPECT_EQ(ParseDateTimeText(c.text, dt, locale), c.ok) << c.text.toStdString();
        // A stored value is a sum of days and a fraction and may differ in its last bits, hence
        // the tolerant comparison. The untouched value is compared exactly.
        if (c.set) EXPECT_DOUBLE_EQ(dt, c.value) << c.text.toStdString();
        else EXPECT_EQ(dt, sentinel) << c.text.toStdString();
    }
}

// Each field is read as an integer, so the "$" form works here too: $18 is 24 and $C is 12. A
// blank before a number is skipped, but one between a number and its separator makes the text
// fail. Years from 1 to 9999 are accepted, and two-digit years are taken literally.
TEST(AdvUtilParse, ParseDateTimeTextDayMonthYear)
{
    // False comes in two forms. If the part after the date has no time separator, the date is
    // stored all the same; if it has one but the hour, minute or second is bad, as in 24:00 or
    // 10:x, nothing is stored. A caller must therefore not take false to mean that its variable is
    // unchanged.
    expectDateTimeCases(deLocale(), {
        {S(u"24.12.2024 10:30"), true, true, at(2024, 12, 24, 10, 30, 0)},
        {S(u"24.12.2024"), true, true, date(2024, 12, 24)},
        {S(u"24.12.2024 10:30:15"), true, true, at(2024, 12, 24, 10, 30, 15)},
        {S(u"24.12.2024   10:30"), true, true, at(2024, 12, 24, 10, 30, 0)},
        {S(u" 24.12. 2024 "), true, true, date(2024, 12, 24)},
        {S(u"1.2.24"), true, true, date(24, 2, 1)},  // no century added
        {S(u"$18.$C.2024"), true, true, date(2024, 12, 24)},
        {S(u"24.12.2024 10"), false, true, date(2024, 12, 24)},  // no time separator: False, date kept
        {S(u"24.12.2024 ab"), false, true, date(2024, 12, 24)},
        {S(u"31.02.2024"), false, false, 0},
        {S(u"29.02.2023"), false, false, 0},
        {S(u"32.12.2024"), false, false, 0},
        {S(u"24.13.2024"), false, false, 0},
        {S(u"0.12.2024"), false, false, 0},
        {S(u"-1.12.2024"), false, false, 0},
        {S(u"24.12.0"), false, false, 0},
        {S(u"24.12.10000"), false, false, 0},
        {S(u"24.12.99999999999"), false, false, 0},
        {S(u"24.12"), false, false, 0},
        {S(u"24-12-2024"), false, false, 0},
        {S(u"24 .12.2024"), false, false, 0},
        {S(u"a.b.c"), false, false, 0},
        {S(u"24.12.2024 24:00"), false, false, 0},
        {S(u"24.12.2024 10:60"), false, false, 0},
        {S(u"24.12.2024 10:30:60"), false, false, 0},  // passes the range check, cannot be encoded
        {S(u"24.12.2024 10:30:61"), false, false, 0},
        {S(u"24.12.2024 -1:30"), false, false, 0},
        {S(u"24.12.2024 10:x"), false, false, 0},
        {S(u"24.12.2024 10:30:x"), false, false, 0},
        {QString(), false, false, 0},
    });
}

TEST(AdvUtilParse, ParseDateTimeTextFollowsFormatOrder)
{
    // The month comes first in this format, so 24/12/2024 asks for month 24 and fails; no other
    // order is tried.
    expectDateTimeCases(usLocale(), {
        {S(u"12/24/2024 1:05"), true, true, at(2024, 12, 24, 1, 5, 0)},
        {S(u"24/12/2024"), false, false, 0},
    });
    // With the year first, 24-12-2024 means year 24, month 12 and day 2024, which is no date.
    expectDateTimeCases(isoLocale(), {
        {S(u"2024-12-24 10.30"), true, true, at(2024, 12, 24, 10, 30, 0)},
        {S(u"24-12-2024"), false, false, 0},
    });
    // A format lacking a field gives no order to read by.
    expectDateTimeCases({u'.', u',', u'.', u':', QStringLiteral("dd.MM")}, {{S(u"24.12.2024"), false, false, 0}});
    // The two-argument form takes separators and field order from the active override.
    LocaleSettingsOverride de(deLocale());
    TDateTime dt = 0;
    EXPECT_TRUE(ParseDateTimeText(S(u"24.12.2024"), dt));
    EXPECT_EQ(dt, date(2024, 12, 24));
}

TEST(AdvUtilParse, ParseShortDates)
{
    struct Case {
        QString text;
        bool dmy;
        TDateTime value;
    };
    // Years up to 25 get 2000 added and later ones 1900, so 25 becomes 2025 and 26 becomes 1926.
    // The same sum turns 1999 into 3899. Of 65536 the low 16 bits are 0, which gives 2000. A text
    // that cannot be split and read as three numbers yields 0, so callers see 0 as "no date".
    const Case cases[] = {
        {S(u"05.12.24"), true, date(2024, 12, 5)},   {S(u"05-12-99"), true, date(1999, 12, 5)},
        {S(u"5/12/25"), true, date(2025, 12, 5)},    {S(u"5/12/26"), true, date(1926, 12, 5)},
        {S(u"1.2.0"), true, date(2000, 2, 1)},       {S(u"12/05/24"), false, date(2024, 12, 5)},
        // Every year gets its century, four-digit ones too; a year is taken as 16 bits.
        {S(u"12.5.1999"), false, date(3899, 12, 5)}, {S(u"05/12/2024"), true, date(3924, 12, 5)},
        {S(u"05.12.65536"), true, date(2000, 12, 5)},
        {S(u"05.12/24"), true, 0},                   // "/" is looked for first
        {S(u"05/12.24"), true, 0},                   // the second separator must be the same
        {QString(), true, 0},  {S(u"2024"), true, 0},  {S(u"05.12"), true, 0}, {S(u"a.b.c"), true, 0},
        {S(u"05.12.24 10:30"), true, 0},
    };
    for (const Case& c : cases) {
        const TDateTime v = c.dmy ? ParseShortDateDMY(c.text) : ParseShortDateMDY(c.text);
        EXPECT_EQ(v, c.value) << c.text.toStdString() << (c.dmy ? " DMY" : " MDY");
    }
    // An impossible date raises the conversion error to the caller.
    const std::pair<QString, bool> impossible[] = {
        {S(u"32.12.24"), true}, {S(u"05.13.24"), true}, {S(u"29.02.23"), true},
        {S(u"05.12.9000"), true}, {S(u"05.12.-1"), true}, {S(u"13/05/24"), false}, {S(u"0/5/24"), false},
    };
    // Unlike unreadable text, these fields are proper numbers that form no date, so the caller
    // gets an exception instead of 0. The year 9000 fails because 1900 is added, giving 10900,
    // past the last year 9999.
    for (const auto& [text, dmy] : impossible) {
        // EXPECT_THROW would check the type alone; the message is compared here as well.
        // ADD_FAILURE is reached only if the call returns normally.
        try {
            (void)(dmy ? ParseShortDateDMY(text) : ParseShortDateMDY(text));
            ADD_FAILURE() << text.toStdString() << " raised nothing";
        } catch (const platform::EConvertError& e) {
            EXPECT_STREQ(e.what(), "Invalid argument to date encode") << text.toStdString();
        }
    }
}

TEST(AdvUtilParse, ShortDateKeysOrderDatesOfOneYearWidth)
{
    // The results work as sort keys as long as all texts write the year with the same width. Here
    // 99 and 00 become 1999 and 2000, and below 1999 and 2000 become 3899 and 3900. Mixed widths
    // would break the order, as 31.12.1999 would sort after 01.01.00.
    EXPECT_LT(ParseShortDateDMY(S(u"31.12.99")), ParseShortDateDMY(S(u"01.01.00")));
    EXPECT_LT(ParseShortDateDMY(S(u"31.12.1999")), ParseShortDateDMY(S(u"01.01.2000")));
    EXPECT_LT(ParseShortDateMDY(S(u"12/31/2020")), ParseShortDateMDY(S(u"01/01/2021")));
}

TEST(AdvUtilParse, LooksLikeDate)
{
    // Two separators are needed, with something before the first and something between them. The
    // text may end right after the second, so "1/2/" passes.
    const std::pair<QString, bool> us[] = {
        {S(u"1/2/3"), true},  {S(u"12/24/2024"), true}, {S(u"1/2/"), true}, {S(u"/1/2"), false},
        {S(u"1//2"), false},  {S(u"1/2"), false},       {S(u"abc"), false}, {QString(), false},
    };
    for (const auto& [text, expected] : us) EXPECT_EQ(LooksLikeDate(text, usLocale()), expected) << text.toStdString();
    // From here the override supplies the separator: a text with slashes that passed above is
    // refused, and 1.5 has only one dot.
    LocaleSettingsOverride de(deLocale());
    EXPECT_TRUE(LooksLikeDate(S(u"24.12.2024")));
    EXPECT_FALSE(LooksLikeDate(S(u"1.5")));
    EXPECT_FALSE(LooksLikeDate(S(u"12/24/2024")));
}

TEST(AdvUtilParse, AddDatePartSteps)
{
    struct Case {
        int years, months, days;
        TDateTime from;
        // Added as plain days when the three steps are all zero or more than one is set. In the
        // cases with exactly one step, 99 would show up in the result if it were used by mistake.
        TDateTime delta;
        TDateTime expected;
    };
    const TDateTime d = date(2024, 3, 10);
    // The month sum is brought back into 1 to 12 by moving whole years. February minus 14 is -12;
    // two years are borrowed, giving 0 and then 12, so December 2022. November plus 14 is 25,
    // which is January two years on. A step in days keeps the time of day.
    const Case cases[] = {
        {0, 0, 7, d + 0.25, 99, d + 7.25},
        {2, 0, 0, date(2023, 5, 10), 99, date(2025, 5, 10)},
        {-1, 0, 0, date(2023, 5, 10), 99, date(2022, 5, 10)},
        {0, 1, 0, date(2024, 12, 15), 99, date(2025, 1, 15)},
        {0, -1, 0, date(2024, 1, 15), 99, date(2023, 12, 15)},  // a sum of 0 is December before
        {0, -3, 0, date(2024, 2, 10), 99, date(2023, 11, 10)},  // negative sums wrap too
        {0, -14, 0, date(2024, 2, 10), 99, date(2022, 12, 10)},
        {0, 14, 0, date(2024, 11, 1), 99, date(2026, 1, 1)},
        {1, 1, 0, d, 2.5, d + 2.5},
        {0, 1, 1, d, -3, d - 3},
        {0, 0, 0, d, 1, d + 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(AddDatePart(c.years, c.months, c.days, c.from, c.delta), c.expected)
            << c.years << " " << c.months << " " << c.days;
}

// A month or year step keeps the day; a month that lacks it has no such date, so the step raises
// rather than moving the day.
TEST(AdvUtilParse, AddDatePartToADayTheMonthLacksRaises)
{
    struct Case {
        int years, months;
        TDateTime from;
    };
    // The day is checked against the month reached after the year has been carried: 13 months from
    // January 2024 leads to February 2025, which has 28 days.
    const Case cases[] = {
        {0, 1, date(2024, 1, 31)},   // no 31 February
        {0, 1, date(2024, 3, 31)},   // no 31 April
        {0, -1, date(2024, 3, 30)},  // no 30 February
        {0, 13, date(2024, 1, 30)},  // no 30 February a year on
        {1, 0, date(2024, 2, 29)},   // no 29 February next year
        {-100, 0, date(2000, 2, 29)},  // 1900 is no leap year
    };
    for (const Case& c : cases)
        EXPECT_THROW(AddDatePart(c.years, c.months, 0, c.from, 99), platform::EConvertError)
            << c.years << " " << c.months;
    // The days that exist still step.
    EXPECT_DOUBLE_EQ(AddDatePart(0, 1, 0, date(2024, 1, 29), 99), date(2024, 2, 29));
    // The leap day is no obstacle in itself; 2028 has a 29 February, so the same day is found
    // again.
    EXPECT_DOUBLE_EQ(AddDatePart(4, 0, 0, date(2024, 2, 29), 99), date(2028, 2, 29));
}

TEST(AdvUtilParse, AddDatePartOutsideTheCalendarRaises)
{
    // The calendar runs from year 1 to 9999. A month step that crosses either end has to fail just
    // like a year step.
    EXPECT_THROW(AddDatePart(1, 0, 0, date(9999, 6, 1), 0), platform::EConvertError);
    EXPECT_THROW(AddDatePart(0, 12, 0, date(9999, 6, 1), 0), platform::EConvertError);
    EXPECT_THROW(AddDatePart(0, -1, 0, date(1, 1, 1), 0), platform::EConvertError);
    // 2024 plus this number exceeds a 32-bit int. The call has to raise and must not wrap round to
    // some other year.
    EXPECT_THROW(AddDatePart(0x7FFFFFFF, 0, 0, date(2024, 1, 1), 0), platform::EConvertError);
    EXPECT_THROW(AddDatePart(0, 0x7FFFFFFF, 0, date(2024, 1, 1), 0), platform::EConvertError);
    // Neither NaN nor 1e300 has a day number. Converting such a value to an integer type is
    // undefined in C++, so it has to be refused before it is split into year, month and day.
    EXPECT_THROW(AddDatePart(0, 1, 0, std::nan(""), 0), platform::EConvertError);
    EXPECT_THROW(AddDatePart(1, 0, 0, 1e300, 0), platform::EConvertError);
}

TEST(AdvUtilParse, ToMixedCase)
{
    // The text is put into lower case, then a letter is raised at the start, after a name
    // separator and after "Mc". In "henry iii" the blank raises the first i, that one the second,
    // and the second the third. This chain works at the end of the text only, which is why the
    // inner "ii" of "x ii y" becomes "Ii".
    const std::pair<QString, QString> cases[] = {
        {S(u"o'neil-smith"), S(u"O'Neil-Smith")},
        {S(u"mcdonald"), S(u"McDonald")},
        {S(u"JOHN MCDONALD"), S(u"John McDonald")},
        {S(u"ann mcrae mcdonald"), S(u"Ann McRae Mcdonald")},  // only the first " Mc" counts
        {S(u"henry iii"), S(u"Henry III")},
        {S(u"henry ii"), S(u"Henry II")},
        {S(u"henry iv"), S(u"Henry IV")},  // an "I" among the last three raises the next letter
        {S(u"x ii y"), S(u"X Ii Y")},  // numerals only at the end
        {S(u"a.b,c d"), S(u"A.B,C D")},
        {S(u"ÉLODIE ÇA"), S(u"Élodie Ça")},
        {S(u"mc"), S(u"Mc")},
        {S(u"1st place"), S(u"1st Place")},
        {QString(), QString()},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ToMixedCase(in), out) << in.toStdString();
}

}  // namespace
