// Fuzzes the filter condition matcher: no expression or cell text may crash it, hang it or send it into
// deep recursion, and its answers must agree with what the condition language promises.
//
// Input: the first byte chooses case sensitivity (bit 0) and the locale values (bits 1-2); the rest is the
// expression, a zero byte, and the cell text (both UTF-8; without a zero byte the text is empty).
#include "controls/foundation/AdvUtil_filter.h"
#include "controls/foundation/AdvUtil_text.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

LocaleSettings pickLocale(std::uint8_t b)
{
    switch ((b >> 1) & 3) {
    case 0: return {u'.', u',', u'/', u':', QStringLiteral("M/d/yyyy")};
    case 1: return {u',', u'.', u'.', u':', QStringLiteral("dd.MM.yyyy")};
    case 2: return {u'.', QChar(0x00A0), u'-', u'.', QStringLiteral("yyyy-MM-dd")};
    default: return {u',', u',', u' ', u' ', QStringLiteral("hh")};  // clashing separators, no date fields
    }
}

void check(bool ok)
{
    if (!ok) std::abort();
}

// A text the language reads as one plain pattern: no operators, comparisons, negation, quotes, blanks or
// control characters, and no leading "=".
bool isPlainPattern(const QString& S)
{
    if (S.startsWith(u'=')) return false;
    for (QChar c : S)
        if (c.unicode() <= 32 || QStringLiteral("()<>;^&|!\"").contains(c)) return false;
    return true;
}

bool hasWildcard(const QString& S) { return S.contains(u'*') || S.contains(u'?'); }

// Every ")" closes an earlier "(", all are closed, and groups nest well below the matcher's depth limit.
bool balancedAndShallow(const QString& S)
{
    int open = 0;
    for (QChar c : S) {
        if (c == u'(' && ++open > 32) return false;
        if (c == u')' && --open < 0) return false;
    }
    return open == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Matching may cost (pattern length x text length) steps: keep each run short.
    if (size < 1 || size > 4096) return 0;
    const std::uint8_t mode = data[0];
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const std::size_t restSize = size - 1;
    const void* zero = std::memchr(rest, 0, restSize);
    const std::size_t exprSize = zero ? std::size_t(static_cast<const char*>(zero) - rest) : restSize;
    const QString expression = QString::fromUtf8(rest, qsizetype(exprSize));
    const QString value =
        zero ? QString::fromUtf8(rest + exprSize + 1, qsizetype(restSize - exprSize - 1)) : QString();
    const bool caseSensitive = mode & 1;
    const LocaleSettings locale = pickLocale(mode);

    const bool result = MatchFilterExpression(expression, value, caseSensitive, locale);

    // Without case sensitivity the answer is the case-sensitive one on upper-cased texts.
    if (!caseSensitive)
        check(result == MatchFilterExpression(upperCaseKeepLength(expression), upperCaseKeepLength(value), true,
                                              locale));
    // The locale values in force are the ones passed.
    {
        LocaleSettingsOverride scope(locale);
        check(result == MatchFilterExpression(expression, value, caseSensitive));
    }
    // Blanks around the whole expression and one leading "=" change nothing.
    if (!expression.isEmpty() && expression.at(0).unicode() > 32 && expression.at(0) != u'=')
        check(result == MatchFilterExpression(QStringLiteral(" =") + expression + QStringLiteral(" "), value,
                                              caseSensitive, locale));
    // A plain pattern: "!" inverts it, it matches itself, a literal matches only itself and with a "*" on
    // each side finds itself anywhere.
    if (isPlainPattern(expression)) {
        const bool plain = MatchFilterExpression(expression, value, true, locale);
        check(MatchFilterExpression(QStringLiteral("!") + expression, value, true, locale) == !plain);
        check(MatchFilterExpression(expression, expression, true, locale));
        if (!hasWildcard(expression)) {
            check(plain == (expression == value));
            check(MatchFilterExpression(QStringLiteral("*") + expression + QStringLiteral("*"), value, true, locale) ==
                  value.contains(expression));
        }
    }
    // A group that always holds, or-ed with the expression as a group, holds (when the expression's own
    // parentheses leave nothing after that group).
    if (balancedAndShallow(expression))
        check(MatchFilterExpression(QStringLiteral("(*)|(") + expression + QStringLiteral(")"), value, caseSensitive,
                                    locale));
    return 0;
}
