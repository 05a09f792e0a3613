// Filter condition matching: the expression walk, one condition's comparisons, and the wildcard pattern.
//
// Cost, for any input (conditions and cell texts come from users and imported files):
// - The pattern matcher never recurses and never backtracks over earlier choices. A pattern is cut at its
//   runs of "*" into segments, matched from the last to the first; each keeps one number, the last text
//   position from which the rest of the pattern can still match, so a segment is tried at each text
//   position at most once. A match takes at most (pattern length x text length) character steps in the
//   worst case and constant extra memory; for a pattern without "!" after its first "*" the segments search
//   disjoint stretches of the text, which is linear in the text for short segments, however many "*".
// - The expression walk scans each level once; groups recurse at most MaxGroupDepth levels deep, so the
//   whole expression costs at most that many passes over its text. A deeper expression matches nothing.
// - An unclosed "(" closes at the end of the expression, so every pass of the walk consumes text.
#include "controls/foundation/AdvUtil_filter.h"

#include "platform/SysUtils.h"

#include <QVarLengthArray>

namespace {

constexpr int MaxGroupDepth = 64;
constexpr int MaxCompareLength = 255;

bool isOperator(QChar c)
{
    return c == u'(' || c == u';' || c == u'^' || c == u'&' || c == u'|';
}

// A blank survives only inside double quotes.
QString removeSpacesOutsideQuotes(const QString& S)
{
    if (!S.contains(u' ')) return S;
    QString r(S.size(), Qt::Uninitialized);
    QChar* out = r.data();
    int quotes = 0;
    for (QChar c : S) {
        if (c == u'"') ++quotes;
        if (c == u' ' && quotes % 2 == 0) continue;
        *out++ = c;
    }
    r.truncate(out - r.constData());
    return r;
}

// The same upper-casing as upperCaseKeepLength, with ASCII letters done in place (one call per cell).
QString upperCased(const QString& S)
{
    QString r(S);
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (u >= u'a' && u <= u'z') c = QChar(char16_t(u - 32));
        } else {
            c = c.toUpper();
        }
    }
    return r;
}

// Index of the first operator at or after From outside double quotes (counted from From), or -1.
qsizetype firstOperatorOutsideQuotes(const QString& S, qsizetype From)
{
    int quotes = 0;
    for (qsizetype i = From; i < S.size(); ++i) {
        const QChar c = S.at(i);
        if (c == u'"') ++quotes;
        else if (quotes % 2 == 0 && isOperator(c)) return i;
    }
    return -1;
}

// Index of the ")" that balances the "(" at From (quotes not considered), or -1.
qsizetype closingParen(const QString& S, qsizetype From)
{
    int open = 0;
    for (qsizetype i = From; i < S.size(); ++i) {
        if (S.at(i) == u'(') ++open;
        else if (S.at(i) == u')' && --open == 0) return i;
    }
    return -1;
}

// The text with the thousand separators dropped and the decimal separator written as ".".
QString floatTextToDot(const QString& S, const LocaleSettings& L)
{
    QString r;
    r.reserve(S.size());
    for (QChar c : S) {
        if (c == L.thousandSeparator) continue;
        r += c == L.decimalSeparator ? QChar(u'.') : c;
    }
    return r;
}

bool isNumber(const QString& S, const LocaleSettings& L, double& Value)
{
    if (!platform::TryStrToFloat(floatTextToDot(S, L), Value, u'.')) return false;
    TDateTime d = 0;
    return !ParseDateTimeText(S, d, L);
}

// Value against Operand: greater (or less), inclusive or not.
bool compareValues(const QString& Value, const QString& Operand, bool Greater, bool Inclusive,
                   const LocaleSettings& L)
{
    auto decide = [&](auto a, auto b) {
        if (Greater) return Inclusive ? a >= b : a > b;
        return Inclusive ? a <= b : a < b;
    };
    double a = 0, b = 0;
    if (isNumber(Value, L, a) && isNumber(Operand, L, b)) return decide(a, b);
    TDateTime da = 0, db = 0;
    if (ParseDateTimeText(Value, da, L) && ParseDateTimeText(Operand, db, L)) return decide(da, db);
    const int cmp = QStringView(Value).left(MaxCompareLength).compare(QStringView(Operand).left(MaxCompareLength));
    return decide(cmp, 0);
}

// The operand from index I on: it ends at the end, at a blank, or at "&" or "|" outside double quotes; a
// leading double quote is skipped and a trailing one dropped. With BlankInQuotes a single blank inside
// quotes after another operand character belongs to it (a second blank in a row still ends it).
QString readOperand(const QString& C, qsizetype I, bool BlankInQuotes)
{
    while (I < C.size() && C.at(I) == u' ') ++I;
    QString op;
    int quotes = 0;
    if (I < C.size() && C.at(I) == u'"') {
        ++quotes;
        ++I;
    }
    for (; I < C.size(); ++I) {
        const QChar c = C.at(I);
        if (c == u'"') {
            ++quotes;
        } else if (c == u' ') {
            if (!(BlankInQuotes && quotes % 2 == 1 && !op.isEmpty() && op.back() != u' ')) break;
        } else if ((c == u'&' || c == u'|') && quotes % 2 == 0) {
            break;
        }
        op += c;
    }
    if (op.endsWith(u'"')) op.chop(1);
    return op;
}

// The pattern walk: "!" inverts the result of the walk it is met in, a double quote is skipped, "?" takes
// one character, "*" asks whether the rest matches any tail, any other character matches itself. A "*"
// starts a walk of its own, so a "!" after it inverts only that walk.
//
// "The rest matches some tail starting at j or later" is true for every j up to a threshold and false after
// it, so each segment between star runs needs only that threshold of the segments after it: the largest
// start from which the segment's own walk succeeds. Found from the right, the search for a segment without
// "!" starts where the later threshold leaves room for it, so the searches cover disjoint stretches of the
// text.
class PatternMatcher {
public:
    PatternMatcher(QStringView Pattern, QStringView Text) : P(Pattern), V(Text) {}

    bool match() const
    {
        struct Segment {
            qsizetype from, to;
        };
        QVarLengthArray<Segment, 16> segs;
        qsizetype a = 0;
        for (qsizetype i = 0;; ++i) {
            if (i == P.size()) {
                segs.push_back({a, i});
                break;
            }
            if (P[i] != u'*') continue;
            segs.push_back({a, i});
            while (i < P.size() && P[i] == u'*') ++i;
            a = i;
            --i;
        }
        const qsizetype n = V.size();
        qsizetype threshold = -1;  // the segments after the current one match some tail from j on iff j <= it
        for (qsizetype g = segs.size() - 1; g >= 1; --g) {
            const bool last = g + 1 == segs.size();
            qsizetype length = 0;
            bool negates = false;
            for (qsizetype i = segs[g].from; i < segs[g].to; ++i) {
                if (P[i] == u'!') negates = true;
                else if (P[i] != u'"') ++length;
            }
            // Without "!" the walk must consume its characters and still leave the later threshold reachable.
            qsizetype k = negates ? n : (last ? n : threshold) - length;
            qsizetype found = -1;
            for (; k >= 0; --k)
                if (walk(segs[g].from, segs[g].to, k, last, threshold)) {
                    found = k;
                    break;
                }
            threshold = found;
        }
        return walk(segs[0].from, segs[0].to, 0, segs.size() == 1, threshold);
    }

private:
    bool walk(qsizetype from, qsizetype to, qsizetype j, bool last, qsizetype threshold) const
    {
        bool inverted = false;
        for (qsizetype i = from; i < to; ++i) {
            const QChar c = P[i];
            if (c == u'!') {
                inverted = true;
                continue;
            }
            if (c == u'"') continue;
            if (j >= V.size() || (c != u'?' && c != V[j])) return inverted;
            ++j;
        }
        const bool ok = last ? j == V.size() : j <= threshold;
        return ok != inverted;
    }

    QStringView P;
    QStringView V;
};

bool matchSimpleCondition(const QString& C, const QString& Value, const LocaleSettings& L)
{
    bool greaterResult = true, lessResult = true;
    bool hasGreater = false, hasLess = false;
    const qsizetype gt = C.indexOf(u'>');
    if (gt >= 0) {
        qsizetype i = gt + 1;
        const bool inclusive = i < C.size() && C.at(i) == u'=';
        if (inclusive) ++i;
        greaterResult = compareValues(Value, readOperand(C, i, true), true, inclusive, L);
        hasGreater = true;
    }
    const qsizetype lt = C.indexOf(u'<');
    if (lt >= 0) {
        qsizetype i = lt + 1;
        const bool inclusive = i < C.size() && C.at(i) == u'=';
        if (inclusive) ++i;
        lessResult = compareValues(Value, readOperand(C, i, false), false, inclusive, L);
        hasLess = true;
    }
    if (C.contains(u'!')) {
        // The negation's operand is not compared: a negated condition is matched as a pattern below.
        if (gt < 0) hasGreater = true;
        if (lt < 0) hasLess = true;
    }
    if (C.contains(u'^') && (hasGreater || hasLess)) return lessResult || greaterResult;
    if (C.contains(u'&') && hasGreater && hasLess) return lessResult && greaterResult;
    if ((gt >= 0 && greaterResult) || (lt >= 0 && lessResult)) return true;
    // A comparison that failed falls back to the condition text as a pattern.
    return PatternMatcher(C, Value).match();
}

struct MatchContext {
    const QString& value;
    bool caseSensitive;
    const LocaleSettings& locale;
    QString upperValue;
    bool haveUpper = false;
    bool tooDeep = false;

    bool condition(const QString& C)
    {
        if (caseSensitive) return matchSimpleCondition(C, value, locale);
        if (!haveUpper) {
            upperValue = upperCased(value);
            haveUpper = true;
        }
        return matchSimpleCondition(upperCased(C), upperValue, locale);
    }

    // One level of the expression: its parts left to right, a group by recursion.
    bool expression(const QString& Expression, int depth)
    {
        QString E = removeSpacesOutsideQuotes(platform::Trim(Expression));
        if (E.startsWith(u'=')) E.remove(0, 1);
        bool R = true;
        QChar pending;  // none
        auto combine = [&](bool D) {
            if (pending.isNull()) R = D;
            else if (pending == u'&') R = R && D;
            else if (pending != u'(') R = R || D;
        };
        qsizetype pos = 0;
        for (;;) {
            const qsizetype p = firstOperatorOutsideQuotes(E, pos);
            if (p < 0) break;
            bool D = false;
            if (E.at(pos) == u'(') {
                if (depth >= MaxGroupDepth) {
                    tooDeep = true;
                    return false;
                }
                const qsizetype q = closingParen(E, pos);
                const qsizetype end = q < 0 ? E.size() : q;
                D = expression(E.mid(pos + 1, end - pos - 1), depth + 1);
                if (tooDeep) return false;
                pos = q < 0 ? E.size() : q + 1;
            } else {
                D = condition(E.mid(pos, p - pos));
                pos = p + 1;
            }
            combine(D);
            pending = E.at(p);
        }
        const bool D = condition(E.mid(pos));
        if (pending == u'(') return R;
        combine(D);
        return R;
    }
};

}  // namespace

bool MatchFilterExpression(const QString& Expression, const QString& Value, bool CaseSensitive,
                           const LocaleSettings& Locale)
{
    MatchContext ctx{Value, CaseSensitive, Locale, QString(), false, false};
    const bool r = ctx.expression(Expression, 0);
    return r && !ctx.tooDeep;
}

bool MatchFilterExpression(const QString& Expression, const QString& Value, bool CaseSensitive)
{
    return MatchFilterExpression(Expression, Value, CaseSensitive, currentLocaleSettings());
}

bool MatchCondition(const QString& Condition, const QString& Value, bool CaseSensitive)
{
    const LocaleSettings locale = currentLocaleSettings();
    if (CaseSensitive) return matchSimpleCondition(Condition, Value, locale);
    return matchSimpleCondition(upperCased(Condition), upperCased(Value), locale);
}

bool MatchSimpleCondition(const QString& Condition, const QString& Value)
{
    return matchSimpleCondition(Condition, Value, currentLocaleSettings());
}

QString RemoveSpacesOutsideQuotes(const QString& S) { return removeSpacesOutsideQuotes(S); }

int ClosingParenPos(const QString& S)
{
    const qsizetype i = closingParen(S, 0);
    return i < 0 ? 0 : static_cast<int>(i + 1);
}

bool CharInCharSet(QChar Ch, const TCharSet& Set)
{
    for (QChar c : Set)
        if (c == Ch) return true;
    return false;
}

QChar FirstCharOfSetOutsideQuotes(const TCharSet& Set, const QString& S, int& P)
{
    int quotes = 0;
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S.at(i);
        if (c == u'"') ++quotes;
        if (quotes % 2 == 0 && CharInCharSet(c, Set)) {
            P = static_cast<int>(i + 1);
            return c;
        }
    }
    P = -1;
    return QChar(0);
}

QString FloatTextToDot(const QString& S) { return floatTextToDot(S, currentLocaleSettings()); }
