// Filter condition matching: comparisons (numbers, dates, texts and their mixes), wildcard patterns and
// negation, letter case, the expression rules (left-to-right operators, groups, quotes, the leading "="),
// empty and malformed expressions, locale separators, and inputs that must not cost exponential time or
// unbounded recursion.
#include "controls/foundation/AdvUtil_filter.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The fields run decimal separator, thousand separator, date separator, time separator, short date
// format. The two locales swap the meaning of dot and comma, so the same text reads as a different
// number: "1.000" is one here and a thousand under deLocale().
LocaleSettings usLocale() { return {u'.', u',', u'/', u':', QStringLiteral("M/d/yyyy")}; }
LocaleSettings deLocale() { return {u',', u'.', u'.', u':', QStringLiteral("dd.MM.yyyy")}; }

// The expression and the value are UTF-8 bytes, which runCases decodes, so a row can hold letters
// beyond ASCII as escapes. The last field is printed when the row fails.
struct Case {
    const char* expression;
    const char* value;
    bool expected;
    const char* why;
};

// One case mode and one locale hold for the whole table; rows that need another setting go into
// another call.
void runCases(const std::vector<Case>& cases, bool caseSensitive, const LocaleSettings& locale)
{
    // EXPECT rather than ASSERT, so one wrong row does not hide those after it.
    for (const Case& c : cases)
        EXPECT_EQ(MatchFilterExpression(QString::fromUtf8(c.expression), QString::fromUtf8(c.value), caseSensitive,
                                        locale),
                  c.expected)
            << "expression [" << c.expression << "] value [" << c.value << "]: " << c.why;
}

TEST(FilterComparisons, NumbersDatesAndTexts)
{
    // Several rows are chosen so that the wrong kind of comparison gives the opposite answer. "10"
    // against ">9" passes as numbers but would fail as texts, since '1' sorts before '9'.
    // "12/1/2023" would be greater than "1/15/2024" as texts, since '2' sorts after '/', yet as
    // dates it is the earlier one.
    runCases(
        {
            {">=10", "10", true, "inclusive"},
            {">=10", "12", true, "greater"},
            {">=10", "9", false, "smaller"},
            {">10", "10", false, "exclusive"},
            {"<10", "9", true, "less"},
            {"<=10", "10", true, "inclusive less"},
            {"<10", "10", false, "exclusive less"},
            {"> 5", "6", true, "the blank after the operator is dropped"},
            {">5", "5.5", true, "fractions"},
            {"<-1", "-2.5", true, "negative numbers"},
            {">1,000", "1,500.5", true, "thousand separators are ignored on both sides"},
            {">9", "10", true, "two numbers compare as numbers, not as texts"},
            {">9", "abc", true, "a text against a number compares as texts: 'a' follows '9'"},
            {"<9", "abc", false, "so the text is not less"},
            {">b", "c", true, "texts in code-unit order"},
            {">b", "B", false, "without case both sides are upper-cased: B is not after B"},
            {">1/15/2024", "12/1/2023", false, "two dates compare as dates (as texts it would pass)"},
            {"<1/15/2024", "12/1/2023", true, "the earlier date is less"},
            {">5", "1/2/2024", false, "a date is no number: compared as texts, then not matched as a pattern"},
            {">", "a", true, "an empty operand: every non-empty text is greater"},
            {">", "", false, "but the empty text is not"},
            {">10", ">10", true, "a failed comparison falls back to the condition as a pattern"},
            {">\"b c\"", "b d", true, "a quoted operand keeps its blank"},
            {">\"b c\"", "b a", false, "and compares with it"},
            {">=10&<=20", "20", true, "both bounds"},
            {">=10&<=20", "21", false, "above the upper bound"},
        },
        false, usLocale());
}

TEST(FilterComparisons, TextsCompareOverTheirFirst255Characters)
{
    // With 255 equal characters in front, the "a" and "z" added below are the 256th characters and
    // no longer count.
    const QString base(255, u'm');
    EXPECT_FALSE(MatchFilterExpression(">" + base + "a", base + "z", true, usLocale()))
        << "equal in the first 255 characters: not greater";
    // The same two texts count as equal, so the inclusive operator accepts what the exclusive one
    // has just refused.
    EXPECT_TRUE(MatchFilterExpression(">=" + base + "a", base + "z", true, usLocale()));
    // The other side of the limit: the operand has "a" as its 255th character where the value has
    // "m", and that last counted character still decides.
    EXPECT_TRUE(MatchFilterExpression(">" + base.left(254) + "a", base, true, usLocale()));
}

TEST(FilterPatterns, WildcardsQuotesAndNegation)
{
    // None of these conditions starts with "<" or ">", so the rows exercise the pattern rules and
    // not the comparisons. Except for the lone star, a pattern has to account for the whole text,
    // which is why "contains" needs a star on both ends.
    runCases(
        {
            {"abc", "abc", true, "a literal matches itself"},
            {"abc", "abcd", false, "and the whole text only"},
            {"a*", "abc", true, "a star matches any run"},
            {"a*", "a", true, "also an empty one"},
            {"a*", "bac", false, "the text must start with a"},
            {"*abc*", "xxabcxx", true, "contains"},
            {"*abc*", "ab", false, "does not contain"},
            {"*", "", true, "a lone star matches the empty text"},
            {"**", "anything", true, "star runs count as one"},
            {"*a*b*c*", "xaybzc", true, "stars between letters in order"},
            {"*a*b*c*", "cba", false, "not in order"},
            {"?", "x", true, "one character"},
            {"?", "xy", false, "exactly one"},
            {"?", "", false, "at least one"},
            {"a?c", "abc", true, "a question mark inside"},
            {"a?c", "ac", false, "takes one character"},
            {"*c", "abcc", true, "a star before the last letter"},
            {"!*abc*", "xxabcxx", false, "negation of contains"},
            {"!*abc*", "hello", true, "every text without abc"},
            {"!a", "b", true, "negated literal"},
            {"!a", "a", false, "negated literal"},
            {"\"a&b\"", "a&b", true, "quotes protect an operator and are not matched"},
            {"\"a b\"", "a b", true, "quotes protect a blank"},
            {"a b", "ab", true, "a blank outside quotes is dropped"},
            {"=x", "x", true, "one leading = is removed"},
            {"==x", "=x", true, "only one"},
        },
        false, usLocale());
}

// The pattern rule read step by step (recursive, exponential; for short texts only): "!" inverts the walk it
// is met in, a double quote is skipped, "*" tries the rest against every tail from the end backwards.
bool stepByStep(const QString& p, qsizetype i, const QString& v, qsizetype j)
{
    // Belongs to this walk only. The recursive call for the rest after a star starts uninverted,
    // so a "!" before a star negates the overall answer, while one after it negates only the match
    // of the tail.
    bool inverted = false;
    for (;;) {
        // At the end of the pattern the text must be used up too, and the inversion flips that
        // answer. "!a" on "ab" stops with one character left over, so the plain answer is false
        // and the result true.
        if (i == p.size()) return (j == v.size()) != inverted;
        const QChar c = p[i];
        if (c == u'!') {
            // Set, not toggled: "!!a" means the same as "!a".
            inverted = true;
            ++i;
        } else if (c == u'"') {
            ++i;
        } else if (c == u'*') {
            while (i < p.size() && p[i] == u'*') ++i;
            // Both ends are included: k == v.size() lets the star take everything, k == j lets it
            // take nothing. For "*!" on "x" the empty tail fails first, then the tail "x" passes.
            for (qsizetype k = v.size(); k >= j; --k)
                if (stepByStep(p, i, v, k)) return !inverted;
            // The recursive calls have already tried the whole rest of the pattern, so the walk
            // ends here and does not go on after the star.
            return inverted;
        } else if (j == v.size() || (c != u'?' && c != v[j])) {
            // A mismatch ends the walk at once with the negated answer, so "!a" on "b" is true.
            // The length test comes first because v[j] must not be read past the end.
            return inverted;
        } else {
            ++i;
            ++j;
        }
    }
}

TEST(FilterPatterns, AgreeWithTheStepByStepRuleOnRandomPatterns)
{
    // The fixed seed produces the same patterns in every run, so a failure can be repeated.
    std::mt19937 rng(12345);
    // These six characters include no operator, parenthesis, blank, "=" or comparison sign, so
    // each random expression reaches the matcher as one pattern and can be held against stepByStep
    // directly. The modulus 6 below leaves out the terminating null.
    const char16_t patternChars[] = u"ab*?!\"";
    for (int n = 0; n < 20000; ++n) {
        QString p, v;
        // Up to 8 pattern characters and up to 6 text characters keep the exponential reference
        // walk cheap over 20000 rounds.
        for (int i = int(rng() % 9); i > 0; --i) p += QChar(patternChars[rng() % 6]);
        for (int i = int(rng() % 7); i > 0; --i) v += QChar(rng() % 2 ? u'a' : u'b');
        ASSERT_EQ(MatchFilterExpression(p, v, true, usLocale()), stepByStep(p, 0, v, 0))
            << "pattern [" << p.toStdString() << "] text [" << v.toStdString() << "]";
    }
}

TEST(FilterCase, UpperCasedUnlessCaseSensitive)
{
    // Every row must match through letter case alone, because the same table is run again below
    // with the opposite expectation. A row whose two sides already agree in case would fail there.
    const std::vector<Case> cases = {
        {"abc", "ABC", true, "letters"},
        {"ABC*", "abcd", true, "with a wildcard"},
        {"\xC3\xA4*", "\xC3\x84x", true, "letters beyond ASCII by the locale's rules"},
        {"*B*", "abc", true, "contains"},
    };
    runCases(cases, false, usLocale());
    for (const Case& c : cases)
        EXPECT_FALSE(MatchFilterExpression(QString::fromUtf8(c.expression), QString::fromUtf8(c.value), true,
                                           usLocale()))
            << "case-sensitive: " << c.expression;
    // Counterpart to the refusals above: the case-sensitive mode still accepts equal letters.
    EXPECT_TRUE(MatchFilterExpression("abc", "abc", true, usLocale()));
}

TEST(FilterExpressions, OperatorsGroupsAndMalformedTexts)
{
    // "a|b&c" on "a" shows the order of evaluation: left to right, (a or b) is true and c is
    // false, giving false. If & bound tighter, a or (b and c) would give true.
    runCases(
        {
            {">10&<20", "15", true, "split at & into two conditions"},
            {">10&<20", "25", false, "both must hold"},
            {">10|<2", "1", true, "| is or"},
            {">10|<2", "5", false, "neither"},
            {">10;<2", "1", true, "; is or"},
            {">10^<2", "1", true, "^ is or"},
            {"a|b&c", "a", false, "left to right without precedence: (a or b) and c"},
            {"c&a|b", "b", true, "(c and a) or b"},
            {"(a|b)&c", "a", false, "the group first, then the and"},
            {"(a|b)&*", "b", true, "the group, and anything"},
            {"x|(a|b)", "b", true, "a group after an operator"},
            {"((a|b))", "b", true, "nested groups"},
            {"(a)b", "a", true, "text right after a group is not combined"},
            {"(a)b", "b", false, "so it cannot match on its own"},
            {"(=a)", "a", true, "a group drops its own leading ="},
            {"(a|b", "b", true, "an unclosed group runs to the end"},
            {"((a", "a", true, "unclosed twice"},
            {"a)", "a)", true, "a stray ) is an ordinary character"},
            {"()", "", true, "an empty group is an empty condition"},
            {"()", "x", false, "which matches only the empty text"},
            {"", "", true, "an empty expression matches the empty text"},
            {"", "x", false, "and only that"},
            {"   ", "", true, "blanks only"},
            {"=", "", true, "a lone ="},
            {"&", "", true, "empty conditions on both sides of an operator"},
            {"&", "x", false, "empty conditions do not match a text"},
            {"|x", "x", true, "an empty first condition"},
            {"\"", "", true, "a lone quote"},
            {"\"a|b", "a|b", true, "an unclosed quote protects to the end"},
        },
        false, usLocale());
}

TEST(FilterLocale, SeparatorsComeFromTheLocale)
{
    // "<1.000" on "999" passes only if the dot separates thousands; read as a decimal point the
    // operand would be 1. In the date row '2' sorts after '1', so a comparison as texts would give
    // the opposite answer.
    runCases(
        {
            {">1,5", "2", true, "decimal comma"},
            {">1.000", "1.500,5", true, "dot as thousand separator"},
            {"<1.000", "999", true, "thousand separator in the operand"},
            {">15.01.2024", "20.12.2023", false, "day-first dates compare as dates (as texts it would pass)"},
        },
        false, deLocale());
    // The override has to be a named object to stay in force for the next line. With the US
    // separators the comma would be dropped and ">1,5" would mean more than 15, which 2 is not.
    LocaleSettingsOverride scope(deLocale());
    EXPECT_TRUE(MatchFilterExpression(">1,5", "2", false)) << "the three-argument form reads the locale in force";
}

// Inputs that would take exponential time or unbounded recursion in a naive matcher; each must simply
// give its answer.
// The routines the expression walk is made of, callable on their own.
TEST(FilterRoutines, ConditionsAndTheirHelpers)
{
    // The routines below take no locale argument, so the one in force has to be set first.
    const LocaleSettingsOverride de(deLocale());
    // One condition: a comparison, or the condition as a pattern; letter case as asked.
    EXPECT_TRUE(MatchCondition(QStringLiteral(">=10"), QStringLiteral("12"), false));
    // As texts "9" would sort after "10" and pass, so this also shows that the numbers were
    // recognised.
    EXPECT_FALSE(MatchCondition(QStringLiteral(">=10"), QStringLiteral("9"), false));
    EXPECT_TRUE(MatchCondition(QStringLiteral("abc"), QStringLiteral("ABC"), false));
    EXPECT_FALSE(MatchCondition(QStringLiteral("abc"), QStringLiteral("ABC"), true));
    EXPECT_TRUE(MatchSimpleCondition(QStringLiteral("!*abc*"), QStringLiteral("xyz")));
    EXPECT_FALSE(MatchSimpleCondition(QStringLiteral("!*abc*"), QStringLiteral("xabcx")));
    // This routine has no case flag and compares letters as they are, whereas MatchCondition above
    // accepted the same pair when told to ignore case.
    EXPECT_FALSE(MatchSimpleCondition(QStringLiteral("abc"), QStringLiteral("ABC")));
    EXPECT_TRUE(MatchSimpleCondition(QStringLiteral("<1.000,5"), QStringLiteral("999,5")));  // the locale's separators

    // The quotes stay in the result, so later steps can still see what they protect.
    EXPECT_EQ(RemoveSpacesOutsideQuotes(QStringLiteral(" a b \"c d\" e ")), QStringLiteral("ab\"c d\"e"));

    // Positions count from 1, so 0 can stand for "no closing parenthesis". In "((a)|b)&c" the one
    // at 4 closes only the inner group and the answer is 7. A ")" before any "(" gives 0 even if a
    // proper pair follows.
    const struct {
        const char* text;
        int pos;
    } parens[] = {{"(a)", 3}, {"((a)|b)&c", 7}, {"(a", 0}, {"a)b", 0}, {"", 0}, {")(x))", 0}, {"x()", 3}};
    for (const auto& p : parens) EXPECT_EQ(ClosingParenPos(QString::fromLatin1(p.text)), p.pos) << p.text;

    const TCharSet ops = {u'(', u';', u'^', u'&', u'|'};
    EXPECT_TRUE(CharInCharSet(u'&', ops));
    EXPECT_FALSE(CharInCharSet(u'a', ops));
    EXPECT_FALSE(CharInCharSet(u'&', TCharSet{}));
    // Positions count from 1 here as well, but a miss is reported as -1 together with a null
    // character. In the second text the & at 3 is quoted, so the | at 6 is the first that counts.
    const struct {
        const char* text;
        char16_t ch;
        int pos;
    } firsts[] = {{"a&b|c", u'&', 2}, {"\"a&b\"|c", u'|', 6}, {"abc", 0, -1}, {"\"x|y", 0, -1}, {"", 0, -1}};
    for (const auto& f : firsts) {
        // A start value that no row expects, so a call that left the position unset would be
        // noticed.
        int p = 99;
        EXPECT_EQ(FirstCharOfSetOutsideQuotes(ops, QString::fromLatin1(f.text), p), QChar(f.ch)) << f.text;
        EXPECT_EQ(p, f.pos) << f.text;
    }

    EXPECT_EQ(FloatTextToDot(QStringLiteral("1.234.567,89")), QStringLiteral("1234567.89"));
    // Declared while the German override is still alive; the newer one must win for the next line
    // to hold.
    const LocaleSettingsOverride us(usLocale());
    EXPECT_EQ(FloatTextToDot(QStringLiteral("1,234.5")), QStringLiteral("1234.5"));
}

TEST(FilterCost, ManyStarsAndDeepGroupsGiveAnAnswer)
{
    QString stars;
    // Trying every way to place 40 letters among 60 would take about 4 * 10^15 attempts before the
    // missing "b" is certain, so plain backtracking would never finish.
    for (int i = 0; i < 40; ++i) stars += "*a";
    EXPECT_FALSE(MatchFilterExpression(stars + "*b", QString(60, u'a'), true, usLocale()));
    EXPECT_TRUE(MatchFilterExpression(stars + "*", QString(60, u'a'), true, usLocale()));
    EXPECT_TRUE(MatchFilterExpression(QString(5000, u'*') + "!", QString(5000, u'x'), true, usLocale()))
        << "a negation after the stars inverts only the tail match: any non-empty tail passes";
    EXPECT_FALSE(MatchFilterExpression(QString(5000, u'*') + "!", QString(), true, usLocale()))
        << "the empty text has only the empty tail";

    // Builds balanced groups: nested(2) is "((x))".
    auto nested = [](int depth) { return QString(depth, u'(') + "x" + QString(depth, u')'); };
    EXPECT_TRUE(MatchFilterExpression(nested(60), "x", true, usLocale()));
    EXPECT_FALSE(MatchFilterExpression(nested(20000), "x", true, usLocale()))
        << "groups nested beyond any sensible depth match nothing";
    // Without any closing parenthesis each group runs to the end of the text, so this takes the
    // unclosed path at the same depth. What counts is that the call returns.
    EXPECT_FALSE(MatchFilterExpression(QString(20000, u'('), "x", true, usLocale()));
}

}  // namespace
