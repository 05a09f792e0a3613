// Sorting the grid's rows: the single-column, indexed and group sorts, the unsort and the row cross-reference.
//
// Invariants:
// - A sort reads each compared cell once. Per sort level (a column and a direction) one key per row is built
//   in a single pass: numbers and dates parsed once, case folded once, one collation key per text. Only the
//   compare events (ssCustom, ssRaw) are asked per comparison.
// - Text keys are copies in one buffer per level (TextColumn), never views of the store: a hook may change
//   the store while keys are built or compared. A cell whose shown text is its stored text is read without
//   a string of its own; a column of numbers only is parsed as it is read, without copies. Walks over the
//   store ask for the rows a few places ahead (rows lie scattered in memory once sorted).
// - The style of a column is resolved once per sort and level (ssAutomatic looks at the whole column), so the
//   comparison is a strict weak order (ssAlphaNumeric's is not, and is sorted by merging, see
//   sortAlphaNumeric); the row's position is the last key, so every sort is stable.
// - The order is found on a permutation of positions; rows never move while it is found. A level after the
//   first is built only when the levels before it leave ties, and then only the tied runs are sorted by it.
// - Every exchange the order takes goes through SortSwapRows (one per row at most, cycle by cycle), so a
//   descendant keeps its own per-row data in step; the base notes each exchange on the order.
// - The rows are then moved once, as pointers in the cell store (texts, objects with their properties and
//   single-row merges, heights, tags), and every list kept per row beside the store (selection, modified and
//   enabled flags, selected rows and cells, cell controls, the cross-reference) is permuted the same way.
// - Fixed rows, footer rows and hidden rows keep their places; ranges merged over several rows that meet the
//   reordered rows are split first.
// - Event comparisons run through a merge sort that stays inside its range whatever the handler answers.
#include "controls/foundation/AdvErrors.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"
#include "controls/grid_edit/CellGraphic.h"
#include "platform/SysUtils.h"

#include <QCollator>
#include <QDate>
#include <QStringList>
#include <QLocale>
#include <QStringView>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace {

enum class KeyKind : std::uint8_t { Zero, Text, Number, Mixed, AlphaNumeric, Integer, Collated, Custom, Raw };

// The texts of a column for one sort level, in one buffer: a million short texts without a heap string
// each. Entry i is the text of position i.
class TextColumn {
public:
    void reserve(std::size_t n)
    {
        ends.reserve(n);
        buf.reserve(n * 8);  // most keys are short; longer ones grow it
    }
    std::size_t size() const { return ends.size(); }
    void push(QStringView s)
    {
        buf.insert(buf.end(), s.utf16(), s.utf16() + s.size());
        ends.push_back(buf.size());
    }
    // With ASCII letters upper-cased: the case-insensitive key.
    void pushUpperAscii(QStringView s)
    {
        const std::size_t from = buf.size();
        push(s);
        for (std::size_t i = from; i < buf.size(); ++i)
            if (buf[i] >= u'a' && buf[i] <= u'z') buf[i] = static_cast<char16_t>(buf[i] - 32);
    }
    QStringView operator[](std::size_t i) const
    {
        const std::size_t b = i ? ends[i - 1] : 0;
        return QStringView(buf.data() + b, static_cast<qsizetype>(ends[i] - b));
    }

private:
    std::vector<char16_t> buf;
    std::vector<std::size_t> ends;
};

// One sort level: the keys of the rows being sorted (indexed by their offset in the row list).
struct SortLevel {
    std::vector<int> rows;  // the displayed rows of the positions
    int col = 0;
    int sign = 1;  // 1 ascending, -1 descending
    bool built = false;
    KeyKind kind = KeyKind::Zero;
    TextColumn text;                  // Text, Mixed (texts), AlphaNumeric (every row)
    std::vector<QString> custom;      // Custom: the texts the compare event is handed
    std::vector<double> num;          // Number, Mixed, AlphaNumeric (numbers)
    std::vector<std::uint8_t> rank;   // Number: 1 = not a number; Mixed: 1 = text; AlphaNumeric: see alphaRank
    std::vector<std::int64_t> ints;   // Integer
    std::vector<QCollatorSortKey> coll;
    std::vector<std::uint8_t> blank;  // empty texts, only with IgnoreBlanks
};

int sgn(int v) { return (v > 0) - (v < 0); }
template <class T>
int cmp3(const T& a, const T& b)
{
    return (b < a) - (a < b);
}

// The rows of an AlphaNumeric level: numbers that convert, number texts that do not, other texts.
enum alphaRank : std::uint8_t { alphaNumber, alphaBadNumber, alphaText };

bool isCheckBoxKind(TCellType t)
{
    return t == ctCheckBox || t == ctDataCheckBox || t == ctVirtCheckBox || t == ctRowCheckBox;
}

bool isNumberText(QStringView s, const LocaleSettings& loc)
{
    // No number kind starts with a letter; most texts are told apart here without a scan.
    if (!s.isEmpty() && s[0].isLetter()) return false;
    const int k = ClassifyNumberText(s, loc);
    return k == 0 || k == 1 || k == 5;
}

// A separator at position 2 or 3 (1-based), not last, with digits on both sides.
bool separatorAtDatePlace(QStringView s, QChar sep)
{
    const qsizetype i = s.indexOf(sep);
    if (i < 1 || i > 2 || i >= s.size() - 1) return false;
    return s[i - 1].isDigit() && s[i + 1].isDigit();
}

// The numeric value of a text by the numeric styles: prefix and suffix taken off once, thousand separators
// out (ssFinancial), the decimal separator made ".". False when it does not convert.
// A plain decimal ("-12.50") read without the general parser's copies: the keys of a million rows are
// mostly such. False for anything else, which then goes the general way.
bool plainDecimal(QStringView text, double& v)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 40) return false;
    char buf[48];
    const QChar* p = text.constData();
    qsizetype i = p[0].unicode() == u'+' ? 1 : 0;
    int len = 0;
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && !point)
            point = true;
        else if (!(c == u'-' && i == 0))
            return false;
        buf[len++] = static_cast<char>(c);
    }
    if (digits == 0) return false;
    const std::from_chars_result r = std::from_chars(buf, buf + len, v);
    return r.ec == std::errc() && r.ptr == buf + len;
}

// A plain decimal without a "+" is a number text whatever the classification makes of longer forms (with
// "." the decimal separator and not the thousands one): classified and read at once.
bool plainNumberText(QStringView t, const LocaleSettings& loc, double& v)
{
    if (loc.decimalSeparator != u'.' || loc.thousandSeparator == u'.') return false;
    if (t.isEmpty() || t[0] == u'+') return false;
    return plainDecimal(t, v);
}

// The text with the first prefix and the first suffix taken out, and the thousand separators (ssFinancial).
QString numericStripped(QStringView text, const QString& prefix, const QString& suffix, bool financial,
                        const LocaleSettings& loc)
{
    QString s = text.toString();
    if (!prefix.isEmpty())
        if (const qsizetype i = s.indexOf(prefix); i >= 0) s.remove(i, prefix.size());
    if (!suffix.isEmpty())
        if (const qsizetype i = s.indexOf(suffix); i >= 0) s.remove(i, suffix.size());
    if (financial) s.remove(loc.thousandSeparator);
    return s;
}

bool numericValue(QStringView text, const QString& prefix, const QString& suffix, bool financial,
                  const LocaleSettings& loc, double& v)
{
    if (prefix.isEmpty() && suffix.isEmpty() && !financial && loc.decimalSeparator == u'.')
        return plainDecimal(text, v) || (platform::TryStrToFloat(text.toString(), v, u'.') && !std::isnan(v));
    QString s = numericStripped(text, prefix, suffix, financial, loc);
    if (loc.decimalSeparator != u'.')
        if (const qsizetype i = s.indexOf(loc.decimalSeparator); i >= 0) s[i] = u'.';
    if (!platform::TryStrToFloat(s, v, u'.') || std::isnan(v)) return false;
    return true;
}

// A time "h:m" or "h:m:s" (the locale's separator), on a 12-hour clock when "AM" or "PM" follows, as the
// fraction of a day.
bool timeValue(const QString& text, const LocaleSettings& loc, double& v)
{
    QString s = text.trimmed();
    int half = 0;  // 1: AM, 2: PM
    if (s.endsWith(QLatin1String("AM"), Qt::CaseInsensitive))
        half = 1;
    else if (s.endsWith(QLatin1String("PM"), Qt::CaseInsensitive))
        half = 2;
    if (half) s.chop(2);
    const QStringList parts = s.split(loc.timeSeparator);
    if (parts.size() < 2 || parts.size() > 3) return false;
    int f[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        f[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return false;
    }
    if (half) {
        if (f[0] < 0 || f[0] > 12) return false;
        f[0] = f[0] % 12 + (half == 2 ? 12 : 0);
    }
    TDateTime t = 0;
    if (!platform::TryEncodeTime(f[0], f[1], f[2], 0, t)) return false;
    v = t;
    return true;
}

// The value of a date, a date and time, a date without its year (this year) or a time alone; 0 for an
// empty or unparsable text.
double dateValue(const QString& s, const LocaleSettings& loc)
{
    if (s.isEmpty()) return 0;
    TDateTime d = 0;
    if (ParseDateTimeText(s, d, loc) && !std::isnan(d)) return d;
    double t = 0;
    if (timeValue(s, loc, t)) return t;
    // Day and month only: read with this year's number added in the short date format's order.
    const QString dayMonth = s.section(u' ', 0, 0);
    if (dayMonth.count(loc.dateSeparator) != 1) return 0;
    const QString fmt = loc.shortDateFormat.toUpper();
    const bool yearFirst = fmt.indexOf(u'Y') < fmt.indexOf(u'M') && fmt.indexOf(u'Y') < fmt.indexOf(u'D');
    const QString year = QString::number(QDate::currentDate().year());
    const QString full = yearFirst ? year + loc.dateSeparator + s : dayMonth + loc.dateSeparator + year + s.mid(dayMonth.size());
    if (ParseDateTimeText(full, d, loc) && !std::isnan(d)) return d;
    return 0;
}

// A stable merge sort on positions that only ever reads inside its range, whatever Less answers: for
// comparisons by event handlers, which need not be an order.
template <class Less>
void guardedMergeSort(std::vector<int>::iterator first, std::vector<int>::iterator last, Less less)
{
    const auto n = static_cast<std::size_t>(last - first);
    if (n < 2) return;
    std::vector<int> buf(n);
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n);
            const std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) buf[k++] = less(first[j], first[i]) ? first[j++] : first[i++];
            while (i < mid) buf[k++] = first[i++];
            while (j < hi) buf[k++] = first[j++];
        }
        std::copy(buf.begin(), buf.end(), first);
    }
}

}  // namespace

// Finds the order of a list of rows by a chain of levels. Rows are displayed indexes; positions are offsets
// into the list.
class TGridSorter {
public:
    TGridSorter(TZurIrovodUdav& G, std::vector<int> Rows) : g(G), rows(std::move(Rows)), loc(currentLocaleSettings())
    {
        const TSortSettings& s = g.FSortSettings;
        ignoreBlanks = s.IgnoreBlanks();
        blankFirst = s.BlankPos() == blFirst;
        virtualCells = s.SortOnVirtualCells();
    }

    void addLevel(int Col, bool Ascending)
    {
        SortLevel L;
        L.col = Col;
        L.sign = Ascending ? 1 : -1;
        levels.push_back(std::move(L));
    }

    // The order: entry i is the position of the row that goes to place i.
    std::vector<int> order()
    {
        std::vector<int> perm(rows.size());
        std::iota(perm.begin(), perm.end(), 0);
        if (!levels.empty()) sortRange(perm.begin(), perm.end(), 0);
        g.sorting.FCompares += static_cast<int>(std::min<long long>(compares, INT32_MAX - g.sorting.FCompares));
        return perm;
    }

    // Compares the rows at positions a and b over the levels (final order, direction applied).
    int compareRows(int a, int b)
    {
        for (SortLevel& L : levels) {
            if (!L.built) {
                L.rows = rows;
                build(L);
            }
            if (const int c = levelCompare(L, a, b)) return c;
        }
        return 0;
    }

private:
    // The texts of the rows as the sort compares them (what they show, with SortOnVirtualCells), copied.
    TextColumn readColumn(int col, const std::vector<int>& at)
    {
        TextColumn texts;
        texts.reserve(at.size());
        const bool stored = !virtualCells;
        const bool plain = virtualCells && g.displayTextIsStored(col);
        QStringView v;
        const std::size_t n = at.size();
        constexpr std::size_t ahead = TGridCellStore::PrefetchAhead;
        for (std::size_t i = 0; i < n; ++i) {
            if (i + ahead < n) g.PrefetchCell(col, at[i + ahead]);
            const int row = at[i];
            if (stored)
                texts.push(g.CellRef(col, row));
            else if (plain && g.PlainCellRef(col, row, v))
                texts.push(v);
            else
                texts.push(g.GetCellEx(col, row));
        }
        return texts;
    }

    bool isCheckBoxCell(int col, int row)
    {
        // Only a cell with an object (or column 0's row check boxes) has a type.
        if (col != 0 && !g.TStringGrid::Objects(col, row)) return false;
        return isCheckBoxKind(g.GetCellType(col, row));
    }

    int rawCompare(const SortLevel& L, int a, int b)
    {
        ++compares;
        const auto ua = static_cast<std::size_t>(a);
        const auto ub = static_cast<std::size_t>(b);
        switch (L.kind) {
        case KeyKind::Zero: return 0;
        case KeyKind::Text: return sgn(L.text[ua].compare(L.text[ub]));
        case KeyKind::Number:
            if (L.rank[ua] != L.rank[ub]) return L.rank[ua] ? 1 : -1;
            return L.rank[ua] ? 0 : cmp3(L.num[ua], L.num[ub]);
        case KeyKind::Mixed:
            if (L.rank[ua] != L.rank[ub]) return L.rank[ua] ? 1 : -1;
            if (L.rank[ua] == 0) return cmp3(L.num[ua], L.num[ub]);
            return sgn(L.text[ua].compare(L.text[ub]));
        case KeyKind::AlphaNumeric:
            // Two numbers by value (two that do not convert are equal), any other pair by text.
            if (L.rank[ua] != alphaText && L.rank[ub] != alphaText) {
                if (L.rank[ua] != L.rank[ub]) return L.rank[ua] == alphaBadNumber ? 1 : -1;
                return L.rank[ua] == alphaBadNumber ? 0 : cmp3(L.num[ua], L.num[ub]);
            }
            return sgn(L.text[ua].compare(L.text[ub]));
        case KeyKind::Integer: return cmp3(L.ints[ua], L.ints[ub]);
        case KeyKind::Collated: return sgn(L.coll[ua].compare(L.coll[ub]));
        case KeyKind::Custom: {
            int res = 0;
            if (g.OnCustomCompare) g.OnCustomCompare(&g, L.custom[ua], L.custom[ub], res);
            return sgn(res);
        }
        case KeyKind::Raw: {
            int res = 0;
            if (g.OnRawCompare) g.OnRawCompare(&g, L.col, L.rows[ua], L.rows[ub], res);
            return sgn(res);
        }
        }
        return 0;
    }

    int levelCompare(const SortLevel& L, int a, int b)
    {
        if (!L.blank.empty()) {
            const bool ea = L.blank[static_cast<std::size_t>(a)];
            const bool eb = L.blank[static_cast<std::size_t>(b)];
            // Blanks go to their place whatever the direction.
            if (ea != eb) return (ea ? -1 : 1) * (blankFirst ? 1 : -1);
        }
        return L.sign * rawCompare(L, a, b);
    }

    // Sorts the positions first..last by level k (keys built for these rows only), then each run it leaves
    // tied by level k + 1.
    void sortRange(std::vector<int>::iterator first, std::vector<int>::iterator last, std::size_t k)
    {
        const auto m = static_cast<std::size_t>(last - first);
        if (m < 2) return;
        SortLevel L;
        L.col = levels[k].col;
        L.sign = levels[k].sign;
        if (const SortLevel* W = k > 0 ? wholeLevel(k) : nullptr) {
            if (std::is_sorted(first, last)) {
                sortRangeByWhole(first, last, k, *W);
                return;
            }
            takeKeys(L, *W, first, last);
        } else {
            L.rows.reserve(m);
            for (auto it = first; it != last; ++it) L.rows.push_back(rows[static_cast<std::size_t>(*it)]);
            build(L);
        }
        std::vector<int> idx(m);
        std::iota(idx.begin(), idx.end(), 0);
        const bool plain = L.blank.empty();
        // Two rows that end up side by side were compared with each other, so a sort that never met an
        // equal pair left no tied run.
        sawTie = false;
        std::vector<std::uint8_t> tied;  // from the text sort: place i ties with place i - 1
        const bool nextLevel = k + 1 < levels.size();
        if (plain && L.kind == KeyKind::Text)
            sortTexts(idx.begin(), idx.end(), L, nextLevel ? &tied : nullptr);
        else if (plain && L.kind == KeyKind::Number)
            sortNumbers(idx.begin(), idx.end(), L);
        else if (L.kind == KeyKind::AlphaNumeric)
            sortAlphaNumeric(idx.begin(), idx.end(), L);
        else if (L.kind == KeyKind::Custom || L.kind == KeyKind::Raw)
            guardedMergeSort(idx.begin(), idx.end(), [&](int a, int b) {
                const int c = levelCompare(L, a, b);
                sawTie |= c == 0;
                return c < 0;
            });
        else if (L.kind != KeyKind::Zero)
            std::sort(idx.begin(), idx.end(), [&](int a, int b) {
                const int c = levelCompare(L, a, b);
                sawTie |= c == 0;
                return c != 0 ? c < 0 : a < b;
            });
        else
            sawTie = true;
        const bool ties = sawTie;
        if (L.kind != KeyKind::Zero) {
            const std::vector<int> seg(first, last);
            for (std::size_t i = 0; i < m; ++i) first[static_cast<std::ptrdiff_t>(i)] = seg[static_cast<std::size_t>(idx[i])];
        }
        if (!nextLevel || !ties) return;
        sortTiedRuns(first, m, k, [&](std::size_t a, std::size_t b) {
            return tied.empty() ? levelCompare(L, idx[a], idx[b]) == 0 : tied[b] != 0;
        });
    }

    // Runs of the m sorted positions from first on that level k leaves tied (Same tells two places apart)
    // go by the next level.
    template <class Same>
    void sortTiedRuns(std::vector<int>::iterator first, std::size_t m, std::size_t k, Same same)
    {
        std::vector<std::pair<std::size_t, std::size_t>> runs;
        std::size_t tied = 0;
        for (std::size_t i = 0; i < m;) {
            std::size_t j = i + 1;
            while (j < m && same(j - 1, j)) ++j;
            if (j - i > 1) {
                runs.emplace_back(i, j);
                tied += j - i;
            }
            i = j;
        }
        // Keys for all rows at once only pay when a large share of them goes on to the next level.
        if (tied * 4 >= rows.size()) wholeWanted(k + 1);
        for (const auto& [i, j] : runs)
            sortRange(first + static_cast<std::ptrdiff_t>(i), first + static_cast<std::ptrdiff_t>(j), k + 1);
    }

    // sortRange on keys built for all rows, read where they stand: the positions index them. The run's
    // positions ascend, so ordering ties by position keeps them as a run with keys of its own would.
    void sortRangeByWhole(std::vector<int>::iterator first, std::vector<int>::iterator last, std::size_t k,
                          const SortLevel& W)
    {
        const auto m = static_cast<std::size_t>(last - first);
        sawTie = false;
        std::vector<std::uint8_t> tied;
        if (W.blank.empty() && W.kind == KeyKind::Text)
            sortTexts(first, last, W, k + 1 < levels.size() ? &tied : nullptr);
        else if (W.blank.empty() && W.kind == KeyKind::Number)
            sortNumbers(first, last, W);
        else
            std::sort(first, last, [&](int a, int b) {
                const int c = levelCompare(W, a, b);
                sawTie |= c == 0;
                return c != 0 ? c < 0 : a < b;
            });
        if (k + 1 >= levels.size() || !sawTie) return;
        sortTiedRuns(first, m, k, [&](std::size_t a, std::size_t b) {
            if (!tied.empty()) return tied[b] != 0;
            return levelCompare(W, first[static_cast<std::ptrdiff_t>(a)], first[static_cast<std::ptrdiff_t>(b)]) == 0;
        });
    }

    void wholeWanted(std::size_t k)
    {
        // Sized once for every level: the keys handed out stay where they are.
        if (whole.size() < levels.size()) whole.resize(levels.size());
        if (k < whole.size()) whole[k].wanted = true;
    }

    // A following level sorts the many short runs the levels before it left tied. When every part of the
    // rows would get the same keys from its own build (the column's automatic style is the same for any
    // part of it), the keys are built once for all rows and each run takes its own from them. Null when
    // a run must build its own.
    const SortLevel* wholeLevel(std::size_t k)
    {
        if (whole.size() <= k || !whole[k].wanted) return nullptr;
        Whole& w = whole[k];
        if (!w.tried) {
            w.tried = true;
            w.L.col = levels[k].col;
            w.L.sign = levels[k].sign;
            w.usable = buildWhole(w.L);
        }
        return w.usable ? &w.L : nullptr;
    }

    bool buildWhole(SortLevel& L)
    {
        if (g.IsIgnoredColumn(L.col)) return false;
        const TSortSettings& s = g.FSortSettings;
        TSortStyle style = s.AutoFormat() ? ssAutomatic : (s.IgnoreCase() ? ssAlphaNoCase : ssAlphabetic);
        QString prefix, suffix;
        g.DoGetFormat(L.col, style, prefix, suffix);
        const TSortStyle textStyle = s.IgnoreCase() ? ssAlphaNoCase : ssAlphabetic;
        if (style != ssAutomatic && style != ssAlphabetic && style != ssAlphaCase && style != ssAlphaNoCase &&
            style != ssNumeric && style != ssFinancial)
            return false;
        const std::size_t n = rows.size();
        if (style == ssAutomatic && automaticNumbers(L, rows, prefix, suffix)) {
            L.rows = rows;
            return true;
        }
        TextColumn texts = readColumn(L.col, rows);
        if (style == ssAutomatic) {
            // Numbers only, or texts that are neither numbers, dates nor times only: any part of the column
            // resolves alike (or is empty, and then all its keys are equal either way).
            bool numbers = false, others = false;
            for (std::size_t i = 0; i < n; ++i) {
                const QStringView t = texts[i];
                if (t.isEmpty()) continue;
                if (isNumberText(t, loc))
                    numbers = true;
                else if (separatorAtDatePlace(t, loc.dateSeparator) || separatorAtDatePlace(t, loc.timeSeparator))
                    return false;
                else
                    others = true;
                if (numbers && others) return false;
            }
            for (std::size_t i = 0; i < n; ++i)
                if (isCheckBoxCell(L.col, rows[i])) return false;
            style = numbers ? ssNumeric : textStyle;
        }
        L.rows = rows;
        L.built = true;
        if (ignoreBlanks) {
            L.blank.resize(n);
            for (std::size_t i = 0; i < n; ++i) L.blank[i] = texts[i].isEmpty();
        }
        fillKeys(L, style, std::move(texts), prefix, suffix, textStyle);
        return L.kind == KeyKind::Text || L.kind == KeyKind::Number;
    }

    // The keys of the positions first .. last out of a level built for all rows.
    static void takeKeys(SortLevel& L, const SortLevel& W, std::vector<int>::iterator first, std::vector<int>::iterator last)
    {
        const auto m = static_cast<std::size_t>(last - first);
        L.built = true;
        L.kind = W.kind;
        L.rows.reserve(m);
        for (auto it = first; it != last; ++it) L.rows.push_back(W.rows[static_cast<std::size_t>(*it)]);
        if (W.kind == KeyKind::Text) {
            L.text.reserve(m);
            for (auto it = first; it != last; ++it) L.text.push(W.text[static_cast<std::size_t>(*it)]);
        } else {
            L.num.reserve(m);
            L.rank.reserve(m);
            for (auto it = first; it != last; ++it) {
                L.num.push_back(W.num[static_cast<std::size_t>(*it)]);
                L.rank.push_back(W.rank[static_cast<std::size_t>(*it)]);
            }
        }
        if (!W.blank.empty()) {
            L.blank.reserve(m);
            for (auto it = first; it != last; ++it) L.blank.push_back(W.blank[static_cast<std::size_t>(*it)]);
        }
    }

    // Sorts by plain text comparison. Each entry carries its text's first eight UTF-16 units packed into an
    // integer (first unit highest, missing units 0) when each of them is at most 0xFF: where two packed
    // prefixes differ they order their texts as the whole comparison would (a missing unit sorts before
    // any unit, as a shorter text before a longer one it begins), so short keys mostly compare as one
    // integer. Texts no longer than the prefix compare whole by it and their lengths; any other pair is
    // compared in full.
    // With ties, Tied (when given) gets a flag per place: equal to the text at the place before.
    void sortTexts(std::vector<int>::iterator first, std::vector<int>::iterator last, const SortLevel& L,
                   std::vector<std::uint8_t>* Tied = nullptr)
    {
        struct Entry {
            std::uint64_t pre;
            int i;
            std::uint32_t form;  // 0: not packed; 1: packed, longer than the prefix; 2 + length: packed whole
        };
        std::vector<Entry> v;
        v.reserve(static_cast<std::size_t>(last - first));
        for (auto it = first; it != last; ++it) {
            const QStringView t = L.text[static_cast<std::size_t>(*it)];
            const qsizetype len = t.size();
            const qsizetype m = std::min<qsizetype>(len, 8);
            std::uint64_t pre = 0;
            std::uint32_t form = len > 8 ? 1 : 2 + static_cast<std::uint32_t>(len);
            for (qsizetype k = 0; k < m; ++k) {
                const char16_t c = t.utf16()[k];
                if (c > 0xFF) {
                    form = 0;
                    pre = 0;
                    break;
                }
                pre |= static_cast<std::uint64_t>(c) << (56 - 8 * k);
            }
            v.push_back({pre, *it, form});
        }
        const auto order = [&L](const Entry& a, const Entry& b) {
            if (a.form != 0 && b.form != 0 && a.pre != b.pre) return a.pre < b.pre ? -1 : 1;
            if (a.form > 1 && b.form > 1) return cmp3(a.form, b.form);
            return L.text[static_cast<std::size_t>(a.i)].compare(L.text[static_cast<std::size_t>(b.i)]);
        };
        long long n = 0;
        bool tie = false;
        const int sign = L.sign;
        std::sort(v.begin(), v.end(), [&n, &tie, sign, &order](const Entry& a, const Entry& b) {
            ++n;
            const int c = order(a, b);
            if (c != 0) return sign > 0 ? c < 0 : c > 0;
            tie = true;
            return a.i < b.i;
        });
        compares += n;
        sawTie = tie;
        for (std::size_t i = 0; i < v.size(); ++i) first[static_cast<std::ptrdiff_t>(i)] = v[i].i;
        if (!tie || !Tied) return;
        Tied->assign(v.size(), 0);
        for (std::size_t i = 1; i < v.size(); ++i) (*Tied)[i] = order(v[i - 1], v[i]) == 0 ? 1 : 0;
    }

    void sortNumbers(std::vector<int>::iterator first, std::vector<int>::iterator last, const SortLevel& L)
    {
        struct Entry {
            double v;
            int i;
            std::uint8_t bad;
        };
        std::vector<Entry> v;
        v.reserve(static_cast<std::size_t>(last - first));
        for (auto it = first; it != last; ++it) {
            const auto u = static_cast<std::size_t>(*it);
            v.push_back({L.num[u], *it, L.rank[u]});
        }
        long long n = 0;
        bool tie = false;
        const int sign = L.sign;
        std::sort(v.begin(), v.end(), [&n, &tie, sign](const Entry& a, const Entry& b) {
            ++n;
            int c = a.bad != b.bad ? (a.bad ? 1 : -1) : a.bad ? 0 : cmp3(a.v, b.v);
            c *= sign;
            if (c != 0) return c < 0;
            tie = true;
            return a.i < b.i;
        });
        compares += n;
        sawTie = tie;
        for (std::size_t i = 0; i < v.size(); ++i) first[static_cast<std::ptrdiff_t>(i)] = v[i].i;
    }

    // Numbers among texts compare by value with each other and by text with the texts. That is no order
    // when a text falls between two numbers whose texts sort the other way round ("2" < "1a" < "10" by
    // text, 2 < 10 by value), so no comparison sort may be given it. The numbers sorted by value and the
    // texts sorted by text are merged by text instead: every pair of numbers and every pair of texts keeps
    // its order, and where the pairs do form an order the result is that order. Blanks kept apart by
    // IgnoreBlanks go to their end.
    void sortAlphaNumeric(std::vector<int>::iterator first, std::vector<int>::iterator last, const SortLevel& L)
    {
        std::vector<int> numbers, texts, blanks;
        for (auto it = first; it != last; ++it) {
            const auto u = static_cast<std::size_t>(*it);
            if (!L.blank.empty() && L.blank[u])
                blanks.push_back(*it);
            else
                (L.rank[u] == alphaText ? texts : numbers).push_back(*it);
        }
        const auto less = [&](int a, int b) {
            const int c = L.sign * rawCompare(L, a, b);
            return c != 0 ? c < 0 : a < b;
        };
        std::sort(numbers.begin(), numbers.end(), less);
        std::sort(texts.begin(), texts.end(), less);
        auto out = first;
        if (blankFirst) out = std::copy(blanks.begin(), blanks.end(), out);
        std::size_t i = 0, j = 0;
        while (i < numbers.size() && j < texts.size()) {
            ++compares;
            const auto un = static_cast<std::size_t>(numbers[i]);
            const auto ut = static_cast<std::size_t>(texts[j]);
            const int c = L.sign * sgn(L.text[un].compare(L.text[ut]));
            *out++ = c < 0 || (c == 0 && numbers[i] < texts[j]) ? numbers[i++] : texts[j++];
        }
        out = std::copy(numbers.begin() + static_cast<std::ptrdiff_t>(i), numbers.end(), out);
        out = std::copy(texts.begin() + static_cast<std::ptrdiff_t>(j), texts.end(), out);
        if (!blankFirst) std::copy(blanks.begin(), blanks.end(), out);
        // The runs left tied are found by comparing neighbours.
        sawTie = true;
    }

    // The style of a column for this sort, as the format hook leaves it; ssAutomatic is resolved from the
    // texts of all rows.
    void build(SortLevel& L)
    {
        L.built = true;
        const std::size_t n = L.rows.size();
        if (g.IsIgnoredColumn(L.col)) {
            L.kind = KeyKind::Zero;
            return;
        }
        const TSortSettings& s = g.FSortSettings;
        TSortStyle style = s.AutoFormat() ? ssAutomatic : (s.IgnoreCase() ? ssAlphaNoCase : ssAlphabetic);
        QString prefix, suffix;
        g.DoGetFormat(L.col, style, prefix, suffix);
        const TSortStyle textStyle = s.IgnoreCase() ? ssAlphaNoCase : ssAlphabetic;

        if (style == ssAutomatic && automaticNumbers(L, L.rows, prefix, suffix)) return;
        TextColumn texts;
        // Styles that compare without the texts still place blank cells by them.
        const bool needsTexts = ignoreBlanks || (style != ssRaw && style != ssImages && style != ssCheckBox);
        if (needsTexts && style == ssHTML) {
            texts.reserve(n);
            for (std::size_t i = 0; i < n; ++i) texts.push(g.GetStrippedCell(L.col, L.rows[i]));
        } else if (needsTexts) {
            texts = readColumn(L.col, L.rows);
        }

        if (style == ssAutomatic) style = resolveAutomatic(L, texts, textStyle);
        if (style == ssAlphaNumeric || style == ssAlphaNumericNoCase) {
            // A column of numbers only or of texts only sorts by one rule; only a mixed one needs both.
            std::size_t numbers = 0;
            for (std::size_t i = 0; i < n; ++i) numbers += isNumberText(texts[i], loc) ? 1 : 0;
            if (numbers == n)
                style = ssNumeric;
            else if (numbers == 0)
                style = style == ssAlphaNumeric ? ssAlphabetic : ssAlphaNoCase;
        }
        if (ignoreBlanks && needsTexts) {
            L.blank.resize(n);
            for (std::size_t i = 0; i < n; ++i) L.blank[i] = texts[i].isEmpty();
        }
        fillKeys(L, style, std::move(texts), prefix, suffix, textStyle);
    }

    // The keys of an automatic level of numbers (and blanks) only, read from the stored texts as the
    // column is walked: no text is copied and no hook can run while the views are read. False, L left as
    // it was, for a column this way does not fit (texts, hooks, cell objects, prefixes); the general way
    // then reads it.
    bool automaticNumbers(SortLevel& L, const std::vector<int>& at, const QString& prefix, const QString& suffix)
    {
        if (!virtualCells || L.col == 0 || !g.displayTextIsStored(L.col)) return false;
        const std::size_t n = at.size();
        std::vector<double> num(n, 0);
        std::vector<std::uint8_t> rank(n, 0);
        std::vector<std::uint8_t> blank;
        if (ignoreBlanks) blank.assign(n, 0);
        const bool plainFormat = prefix.isEmpty() && suffix.isEmpty();
        bool numbers = false;
        QStringView t;
        constexpr std::size_t ahead = TGridCellStore::PrefetchAhead;
        for (std::size_t i = 0; i < n; ++i) {
            if (i + ahead < n) g.PrefetchCell(L.col, at[i + ahead]);
            if (!g.PlainCellRef(L.col, at[i], t)) return false;
            if (t.isEmpty()) {
                if (ignoreBlanks) blank[i] = 1;
                continue;
            }
            if (plainFormat && plainNumberText(t, loc, num[i])) {
                numbers = true;
                continue;
            }
            if (!isNumberText(t, loc)) return false;
            numbers = true;
            if (!numericValue(t, prefix, suffix, false, loc, num[i])) {
                num[i] = 0;
                rank[i] = 1;
            }
        }
        if (!numbers) return false;
        L.built = true;
        L.kind = KeyKind::Number;
        L.num = std::move(num);
        L.rank = std::move(rank);
        L.blank = std::move(blank);
        return true;
    }

    TSortStyle resolveAutomatic(SortLevel& L, const TextColumn& texts, TSortStyle textStyle)
    {
        if (!L.rows.empty() && isCheckBoxKind(g.GetCellType(L.col, L.rows.front()))) return ssCheckBox;
        int numbers = 0, dates = 0, times = 0, others = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const QStringView t = texts[i];
            if (t.isEmpty()) continue;
            if (isNumberText(t, loc))
                ++numbers;
            else if (others > 0)
                ++others;  // the column is text or mixed already; only numbers still matter
            else if (separatorAtDatePlace(t, loc.dateSeparator))
                ++dates;
            else if (separatorAtDatePlace(t, loc.timeSeparator))
                ++times;
            else
                ++others;
        }
        const int nonEmpty = numbers + dates + times + others;
        if (nonEmpty == 0) return textStyle;
        if (numbers == nonEmpty) return ssNumeric;
        if (dates == nonEmpty) return ssDateTime;
        if (times == nonEmpty) return ssTime;
        if (numbers == 0) return textStyle;
        // Numbers and texts in one column: numbers first by value, then the texts.
        L.kind = KeyKind::Mixed;
        return ssAutomatic;
    }

    void fillKeys(SortLevel& L, TSortStyle style, TextColumn texts, const QString& prefix,
                  const QString& suffix, TSortStyle textStyle)
    {
        const std::size_t n = L.rows.size();
        if (L.kind == KeyKind::Mixed) {
            L.num.assign(n, 0);
            L.rank.assign(n, 1);
            L.text.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                double v = 0;
                if (texts[i].isEmpty() || isNumberText(texts[i], loc)) {
                    if (numericValue(texts[i], prefix, suffix, false, loc, v) || texts[i].isEmpty()) {
                        L.num[i] = v;
                        L.rank[i] = 0;
                        L.text.push(QStringView());
                        continue;
                    }
                }
                if (textStyle == ssAlphaNoCase)
                    L.text.pushUpperAscii(texts[i]);
                else
                    L.text.push(texts[i]);
            }
            return;
        }
        switch (style) {
        case ssNumeric:
        case ssFinancial: {
            L.kind = KeyKind::Number;
            L.num.assign(n, 0);
            L.rank.assign(n, 0);
            const bool financial = style == ssFinancial;
            const bool strips = !L.blank.empty() && (!prefix.isEmpty() || !suffix.isEmpty() || financial);
            for (std::size_t i = 0; i < n; ++i) {
                double v = 0;
                if (numericValue(texts[i], prefix, suffix, financial, loc, v)) {
                    L.num[i] = v;
                    continue;
                }
                if (!displayedEmpty(L.col, L.rows[i], texts[i])) L.rank[i] = 1;
                // A text of nothing but its prefix, suffix or separators is blank (it never converts).
                if (strips && !L.blank[i] && numericStripped(texts[i], prefix, suffix, financial, loc).isEmpty())
                    L.blank[i] = 1;
            }
            break;
        }
        case ssDate:
        case ssDateTime:
            L.kind = KeyKind::Number;
            L.num.resize(n);
            L.rank.assign(n, 0);
            for (std::size_t i = 0; i < n; ++i) L.num[i] = dateValue(texts[i].toString(), loc);
            break;
        case ssTime:
            L.kind = KeyKind::Number;
            L.num.assign(n, 0);
            L.rank.assign(n, 0);
            for (std::size_t i = 0; i < n; ++i) timeValue(texts[i].toString(), loc, L.num[i]);
            break;
        case ssShortDateEU:
        case ssShortDateUS:
            L.kind = KeyKind::Number;
            L.num.resize(n);
            L.rank.assign(n, 0);
            for (std::size_t i = 0; i < n; ++i) {
                const QString t = texts[i].toString();
                const double d = style == ssShortDateEU ? ParseShortDateDMY(t) : ParseShortDateMDY(t);
                L.num[i] = std::isnan(d) ? 0 : d;
            }
            break;
        case ssAlphaNumeric:
        case ssAlphaNumericNoCase:
            L.kind = KeyKind::AlphaNumeric;
            L.num.assign(n, 0);
            L.rank.assign(n, alphaText);
            L.text.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                if (isNumberText(texts[i], loc))
                    L.rank[i] = numericValue(texts[i], prefix, suffix, false, loc, L.num[i]) ? alphaNumber : alphaBadNumber;
                if (style == ssAlphaNumericNoCase)
                    L.text.pushUpperAscii(texts[i]);
                else
                    L.text.push(texts[i]);
            }
            break;
        case ssCustom:
            L.kind = KeyKind::Custom;
            L.custom.reserve(n);
            for (std::size_t i = 0; i < n; ++i) L.custom.push_back(texts[i].toString());
            break;
        case ssRaw: L.kind = KeyKind::Raw; break;
        case ssAnsiAlphaCase:
        case ssAnsiAlphaNoCase: {
            L.kind = KeyKind::Collated;
            QCollator c{QLocale()};
            c.setCaseSensitivity(style == ssAnsiAlphaCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
            L.coll.reserve(n);
            // Folded first: not every collation backend honours the case setting.
            const bool fold = style == ssAnsiAlphaNoCase;
            for (std::size_t i = 0; i < n; ++i) {
                const QString t = texts[i].toString();
                L.coll.push_back(c.sortKey(fold ? t.toCaseFolded() : t));
            }
            break;
        }
        case ssImages:
            L.kind = KeyKind::Integer;
            L.ints.resize(n);
            for (std::size_t i = 0; i < n; ++i) L.ints[i] = static_cast<std::int64_t>(g.GetImageSortKey(L.col, L.rows[i]));
            break;
        case ssCheckBox:
            L.kind = KeyKind::Integer;
            L.ints.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                bool state = false;
                g.GetCheckBoxState(L.col, g.RealRowIndex(L.rows[i]), state);
                L.ints[i] = state ? 1 : 0;
            }
            break;
        case ssAlphaNoCase:
            L.kind = KeyKind::Text;
            L.text.reserve(n);
            for (std::size_t i = 0; i < n; ++i) L.text.pushUpperAscii(texts[i]);
            break;
        default:  // ssAlphabetic, ssAlphaCase, ssHTML
            L.kind = KeyKind::Text;
            L.text = std::move(texts);
            break;
        }
    }

    // Whether the cell's displayed text is empty (such a cell counts as 0 in the numeric styles).
    bool displayedEmpty(int col, int row, QStringView compared)
    {
        if (virtualCells) return compared.isEmpty();
        return g.GetCellEx(col, row).isEmpty();
    }

    TZurIrovodUdav& g;
    std::vector<int> rows;
    std::vector<SortLevel> levels;
    struct Whole {
        bool wanted = false;
        bool tried = false;
        bool usable = false;
        SortLevel L;
    };
    std::vector<Whole> whole;
    LocaleSettings loc;
    bool ignoreBlanks = false;
    bool blankFirst = true;
    bool virtualCells = true;
    long long compares = 0;
    bool sawTie = false;
};

namespace {

// Rows FromRow .. LastRow as a list.
std::vector<int> rowList(int FromRow, int LastRow)
{
    std::vector<int> r(static_cast<std::size_t>(std::max(0, LastRow - FromRow + 1)));
    std::iota(r.begin(), r.end(), FromRow);
    return r;
}

// The levels of a single-column sort: the column, then with Full the following ones up to the last real
// column. An ignored column ends the chain.
void addColumnLevels(TGridSorter& S, TZurIrovodUdav& g, int Col, bool Ascending)
{
    const int last = g.SortSettings().Full() ? g.AllColCount() - 1 : Col;
    for (int c = Col; c <= last; ++c) {
        S.addLevel(c, Ascending);
        if (g.IsIgnoredColumn(c)) break;
    }
}

void addIndexLevels(TGridSorter& S, TZurIrovodUdav& g)
{
    const TSortIndexList& idx = g.SortIndexes();
    const int n = g.SortSettings().Full() ? idx.Count() : std::min(1, idx.Count());
    for (int i = 0; i < n; ++i) S.addLevel(idx.SortColumns(i), idx.SortDirections(i));
}

// Moves entries From .. From + Order.size() - 1 of a flag list (absent entries are 0) by Order.
template <class T>
void permuteList(std::vector<T>& v, int From, const std::vector<int>& Order)
{
    const auto n = Order.size();
    if (static_cast<int>(v.size()) <= From) return;
    if (v.size() < From + n) v.resize(From + n, T{});
    std::vector<T> old(v.begin() + From, v.begin() + From + static_cast<std::ptrdiff_t>(n));
    for (std::size_t i = 0; i < n; ++i) v[From + i] = old[static_cast<std::size_t>(Order[i])];
}

// Where each row of a range reordered by Order went: by displayed index, and by real index (rows hidden
// among them keep their places).
class RowDestinations {
public:
    RowDestinations(const TZurIrovodUdav& g, int FromRow, const std::vector<int>& Order)
        : from(FromRow), n(static_cast<int>(Order.size())), dest(Order.size()),
          realLo(g.RealRowIndex(FromRow)), realHi(g.RealRowIndex(FromRow + n - 1))
    {
        for (int i = 0; i < n; ++i) dest[static_cast<std::size_t>(Order[static_cast<std::size_t>(i)])] = i;
        if (g.HiddenRowCount() == 0) return;
        realDest.assign(static_cast<std::size_t>(realHi - realLo + 1), -1);
        std::vector<int> places(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) places[static_cast<std::size_t>(i)] = g.RealRowIndex(FromRow + i);
        for (int i = 0; i < n; ++i)
            realDest[static_cast<std::size_t>(places[static_cast<std::size_t>(i)] - realLo)] =
                places[static_cast<std::size_t>(dest[static_cast<std::size_t>(i)])];
    }
    int displ(int r) const { return r >= from && r < from + n ? from + dest[static_cast<std::size_t>(r - from)] : r; }
    int real(int r) const
    {
        if (realDest.empty()) return displ(r);
        if (r < realLo || r > realHi) return r;
        const int d = realDest[static_cast<std::size_t>(r - realLo)];
        return d < 0 ? r : d;
    }

private:
    int from;
    int n;
    std::vector<int> dest;
    std::vector<int> realDest;

public:
    const int realLo;
    const int realHi;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Applying an order

void TZurIrovodUdav::applyRowOrder(int FromRow, std::vector<int> Order, bool MoveXRef)
{
    // Only the part that changes moves (so merged ranges elsewhere stay whole).
    int lo = 0;
    int hi = static_cast<int>(Order.size()) - 1;
    while (lo <= hi && Order[static_cast<std::size_t>(lo)] == lo) ++lo;
    while (hi >= lo && Order[static_cast<std::size_t>(hi)] == hi) --hi;
    if (lo > hi) return;
    if (lo > 0 || hi < static_cast<int>(Order.size()) - 1) {
        std::vector<int> part(static_cast<std::size_t>(hi - lo + 1));
        for (int i = lo; i <= hi; ++i) part[static_cast<std::size_t>(i - lo)] = Order[static_cast<std::size_t>(i)] - lo;
        Order = std::move(part);
        FromRow += lo;
    }
    const int n = static_cast<int>(Order.size());
    // Where each row went (offsets).
    const RowDestinations moved(*this, FromRow, Order);
    const auto displDest = [&](int r) { return moved.displ(r); };
    const auto realMap = [&](int r) { return moved.real(r); };

    if (FSortSettings.SingleColumn() && FSortSettings.Column() >= 0) {
        // Only the sort column's cells move.
        const int c = FSortSettings.Column();
        std::vector<QString> texts(static_cast<std::size_t>(n));
        std::vector<std::unique_ptr<TCellObject>> objs(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const int real = RealRowIndex(FromRow + i);
            texts[static_cast<std::size_t>(i)] = StorageCells(c, real);
            objs[static_cast<std::size_t>(i)] = TakeStorageObject(c, real);
        }
        for (int i = 0; i < n; ++i) {
            const int real = RealRowIndex(FromRow + i);
            const auto s = static_cast<std::size_t>(Order[static_cast<std::size_t>(i)]);
            SetStorageCells(c, real, texts[s]);
            if (objs[s]) SetStorageObjects(c, real, std::move(objs[s]));
        }
    } else {
        // Column 0 stays with NormalCellsOnly.
        const bool keepCol0 = FSortSettings.NormalCellsOnly() && FixedCols() > 0;
        std::vector<QString> col0;
        std::vector<std::unique_ptr<TCellObject>> col0Objs;
        // The node levels stay with column 0's nodes.
        std::vector<int> col0Levels;
        if (keepCol0) {
            col0.resize(static_cast<std::size_t>(n));
            col0Objs.resize(static_cast<std::size_t>(n));
            col0Levels.resize(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                const int real = RealRowIndex(FromRow + i);
                col0[static_cast<std::size_t>(i)] = StorageCells(0, real);
                col0Objs[static_cast<std::size_t>(i)] = TakeStorageObject(0, real);
                col0Levels[static_cast<std::size_t>(i)] = tagNodeLevel(real);
            }
        }
        PermuteRows(FromRow, Order);
        if (keepCol0)
            for (int i = 0; i < n; ++i) {
                const int real = RealRowIndex(FromRow + i);
                setTagNodeLevel(real, col0Levels[static_cast<std::size_t>(i)]);
                SetStorageCells(0, real, col0[static_cast<std::size_t>(i)]);
                if (col0Objs[static_cast<std::size_t>(i)])
                    SetStorageObjects(0, real, std::move(col0Objs[static_cast<std::size_t>(i)]));
            }
        // Everything kept per row beside the store. A sort leaves the selection on its places unless rows
        // are selected one by one and the cursor goes with its row; the modified marks go with their rows
        // only while they are shown.
        moveRowFlags(FromRow, Order, !sorting.FSortMoving || (FMouseActions.DisjunctRowSelect() && FNavigation.MoveRowOnSort()),
                     !sorting.FSortMoving || FShowModified.Enabled());
        permuteList(selection.FEnabledRows, FromRow, Order);
        if (!sorting.FSortMoving && selection.FSelectedCells.Count() > 0) {
            const std::vector<TPoint> cells = selection.FSelectedCells.Cells();
            selection.FSelectedCells.Clear();
            for (const TPoint& p : cells) selection.FSelectedCells.Add(p.X, displDest(p.Y));
        }
        if (cellControls.FControlList.Count() > 0) {
            TControlList moved;
            for (int i = 0; i < cellControls.FControlList.Count(); ++i) {
                const TControlItem* item = cellControls.FControlList.Items(i);
                moved.AddControl(item->X(), realMap(item->Y()), item->Control());
            }
            cellControls.FControlList = std::move(moved);
        }
        if (sorting.FSortRow >= FromRow && sorting.FSortRow < FromRow + n) sorting.FSortRow = displDest(sorting.FSortRow);
    }
    if (MoveXRef) permuteSortXRef(FromRow, Order);
}

void TZurIrovodUdav::moveRowFlags(int FromRow, const std::vector<int>& Order, bool Selection, bool Modified)
{
    const int n = static_cast<int>(Order.size());
    if (Modified) permuteList(selection.FModifiedRows, FromRow, Order);
    if (!Selection || n == 0) return;
    const bool persistent = FMouseActions.RowSelectPersistent();
    if (static_cast<int>(selection.FRowSelect.size()) <= (persistent ? RealRowIndex(FromRow) : FromRow) &&
        selection.FSelectedRows.Count() == 0)
        return;
    const RowDestinations moved(*this, FromRow, Order);
    const auto displDest = [&](int r) { return moved.displ(r); };
    const auto realMap = [&](int r) { return moved.real(r); };
    const int realLo = moved.realLo;
    const int realHi = moved.realHi;
    if (persistent && HiddenRowCount() > 0) {
        std::vector<std::uint8_t>& v = selection.FRowSelect;
        if (static_cast<int>(v.size()) > realLo) {
            if (static_cast<int>(v.size()) <= realHi) v.resize(static_cast<std::size_t>(realHi) + 1, 0);
            std::vector<std::uint8_t> old(v.begin() + realLo, v.begin() + realHi + 1);
            for (int r = realLo; r <= realHi; ++r)
                v[static_cast<std::size_t>(realMap(r))] = old[static_cast<std::size_t>(r - realLo)];
        }
    } else {
        permuteList(selection.FRowSelect, FromRow, Order);
    }
    selection.FSelectedRows.Remap([&](int r) { return persistent ? realMap(r) : displDest(r); });
}

std::vector<int> TZurIrovodUdav::sortSwapsOf(int FromRow, const std::vector<int>& Order)
{
    const int n = static_cast<int>(Order.size());
    struct Announcing {
        TGridSortState& s;
        int from;
        std::vector<int> order;
        bool swapping;
        ~Announcing()
        {
            s.FSwapFrom = from;
            s.FSwapOrder = std::move(order);
            s.FSwapping = swapping;
        }
    } restore{sorting, sorting.FSwapFrom, std::move(sorting.FSwapOrder), sorting.FSwapping};
    sorting.FSwapFrom = FromRow;
    sorting.FSwapOrder.resize(static_cast<std::size_t>(n));
    std::iota(sorting.FSwapOrder.begin(), sorting.FSwapOrder.end(), 0);
    sorting.FSwapping = true;
    // Cycle by cycle: each exchange puts one row at its place, the last of a cycle two.
    std::vector<std::uint8_t> placed(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        if (placed[static_cast<std::size_t>(i)]) continue;
        int at = i;
        for (;;) {
            placed[static_cast<std::size_t>(at)] = 1;
            const int next = Order[static_cast<std::size_t>(at)];
            if (next == i) break;
            SortSwapRows(FromRow + at, FromRow + next);
            at = next;
        }
    }
    return std::move(sorting.FSwapOrder);
}

void TZurIrovodUdav::sortRowOrder(int FromRow, const std::vector<int>& Order, bool MoveXRef)
{
    std::vector<int> swapped = sortSwapsOf(FromRow, Order);
    const FlagScope moving(sorting.FSortMoving, true);
    applyRowOrder(FromRow, std::move(swapped), MoveXRef);
}

void TZurIrovodUdav::permuteSortXRef(int FromRow, const std::vector<int>& Order)
{
    // The cross-reference entries of the part that changes, when the list reaches that far.
    TIntList& x = sorting.FSortRowXRef;
    int lo = 0;
    int hi = static_cast<int>(Order.size()) - 1;
    while (lo <= hi && Order[static_cast<std::size_t>(lo)] == lo) ++lo;
    while (hi >= lo && Order[static_cast<std::size_t>(hi)] == hi) --hi;
    if (lo > hi || x.Count() <= FromRow + hi) return;
    std::vector<int> old(static_cast<std::size_t>(hi - lo + 1));
    for (int i = lo; i <= hi; ++i) old[static_cast<std::size_t>(i - lo)] = x[FromRow + i];
    for (int i = lo; i <= hi; ++i) x.SetItems(FromRow + i, old[static_cast<std::size_t>(Order[static_cast<std::size_t>(i)] - lo)]);
}

// ---------------------------------------------------------------------------------------------------------
// The sorts

void TZurIrovodUdav::resetStaleSortXRef()
{
    if (sorting.FSortRowXRef.Count() != RowCount()) InitSortXRef();
}

void TZurIrovodUdav::InitSortXRef()
{
    TIntList& x = sorting.FSortRowXRef;
    x.Clear();
    for (int i = 0; i < RowCount(); ++i) x.Insert(i, i);
}

bool TZurIrovodUdav::nodeGroupRange(int ARow, int& First, int& Last)
{
    TCellGraphic* gr = GetCellGraphic(0, ARow);
    if (!gr || gr->CellType() != ctNode || gr->CellBoolean()) return false;  // not an expanded node
    const int end = RowCount() - FixedFooters();
    // A node without a span of its own (0) has no group to sort.
    const int span = gr->CellIndex();
    First = ARow + 1;
    Last = std::min(ARow + span - 1, end - 1);
    return Last - First + 1 > 1;
}

void TZurIrovodUdav::runRowSort(TSortRun Kind, const TRowOrderStep& Apply)
{
    const int top = TopRow();
    const int oldRow = Row();
    BeginUpdate();
    struct Unlock {
        TZurIrovodUdav& g;
        ~Unlock() { g.EndUpdate(); }
    } unlock{*this};
    sorting.FSortRow = oldRow;
    sorting.FDirSign = FSortSettings.Direction() == sdDescending ? -1 : 1;
    const int first = FixedRows();
    const int last = RowCount() - 1 - FixedFooters();
    const bool indexed = Kind == TSortRun::Indexed || Kind == TSortRun::GroupIndexed;
    const auto sortRows = [&](int From, int To) {
        if (To - From < 1) return;
        TGridSorter S(*this, rowList(From, To));
        if (indexed)
            addIndexLevels(S, *this);
        else
            addColumnLevels(S, *this, FSortSettings.Column(), FSortSettings.Direction() == sdAscending);
        if (Apply)
            Apply(From, sortSwapsOf(From, S.order()));
        else
            sortRowOrder(From, S.order());
    };
    if (Kind == TSortRun::Column || Kind == TSortRun::Indexed) {
        sortRows(first, last);
    } else {
        // Groups of the deepest node level, top to bottom.
        int deepest = -1;
        for (int r = first; r <= last; ++r)
            if (IsNode(r)) deepest = std::max(deepest, RowNodeLevel(r));
        for (int r = first; r <= last; ++r) {
            if (!IsNode(r) || RowNodeLevel(r) != deepest) continue;
            int a = 0, b = 0;
            if (nodeGroupRange(r, a, b)) sortRows(a, b);
        }
    }
    // The cursor.
    if (Kind != TSortRun::Column || !FMouseActions.DisjunctRowSelect()) {
        if (FNavigation.MoveRowOnSort() && sorting.FSortRow >= 0 && sorting.FSortRow < RowCount()) {
            if (sorting.FSortRow != Row()) MoveColRow(Col(), sorting.FSortRow, true, false);
            if (Kind == TSortRun::Column) selection.FOldSelRow = -1;
        }
    }
    if (Kind == TSortRun::Column && OnRowUpdate && !FNavigation.MoveRowOnSort()) OnRowUpdate(this, oldRow, Row());
    if (FNavigation.KeepScrollOnSort()) SetTopRow(top);
    if (FFloatingFooter.Visible()) FLink.UpdateFooter();
}

void TZurIrovodUdav::QSort()
{
    // Group waits for this sort's order to place the rows once among its headers.
    TRowOrderStep arrange = std::move(sorting.FGroupArrange);
    sorting.FGroupArrange = nullptr;
    qsortThen(arrange);
}

void TZurIrovodUdav::qsortThen(const TRowOrderStep& Apply)
{
    if (FSortSettings.Column() < 0) return;
    if (FSortSettings.Column() >= AllColCount()) raiseInvalidColumn();
    resetStaleSortXRef();
    sorting.FSortIndexes.Clear();
    runRowSort(TSortRun::Column, Apply);
}

void TZurIrovodUdav::QSortIndexed()
{
    resetStaleSortXRef();
    if (sorting.FSortIndexes.Count() == 0) raiseNoSortIndexes();
    for (int i = 0; i < sorting.FSortIndexes.Count(); ++i)
        if (sorting.FSortIndexes.SortColumns(i) >= AllColCount()) raiseInvalidColumn();
    runRowSort(TSortRun::Indexed);
}

void TZurIrovodUdav::QSortGroup()
{
    if (FSortSettings.Column() < 0) return;
    if (FSortSettings.Column() >= AllColCount()) raiseInvalidColumn();
    resetStaleSortXRef();
    runRowSort(TSortRun::Group);
}

void TZurIrovodUdav::QSortGroupIndexed()
{
    resetStaleSortXRef();
    if (sorting.FSortIndexes.Count() == 0) raiseNoSortIndexes();
    for (int i = 0; i < sorting.FSortIndexes.Count(); ++i)
        if (sorting.FSortIndexes.SortColumns(i) >= AllColCount()) raiseInvalidColumn();
    runRowSort(TSortRun::GroupIndexed);
}

void TZurIrovodUdav::QUnSort()
{
    const TIntList& x = sorting.FSortRowXRef;
    const int n = std::min(x.Count(), RowCount());
    if (n < 2) return;
    std::vector<int> from(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) from[static_cast<std::size_t>(i)] = x[i];
    // The row that came from place p goes back to p: the inverse, when the list still is a permutation;
    // otherwise (rows were added or removed since) a stable sort by the remembered places.
    std::vector<int> order(static_cast<std::size_t>(n), -1);
    bool permutation = true;
    for (int i = 0; i < n && permutation; ++i) {
        const int p = from[static_cast<std::size_t>(i)];
        if (p < 0 || p >= n || order[static_cast<std::size_t>(p)] >= 0)
            permutation = false;
        else
            order[static_cast<std::size_t>(p)] = i;
    }
    if (!permutation) {
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return from[static_cast<std::size_t>(a)] < from[static_cast<std::size_t>(b)];
        });
    }
    BeginUpdate();
    struct Unlock {
        TZurIrovodUdav& g;
        ~Unlock() { g.EndUpdate(); }
    } unlock{*this};
    // With SingleColumn only the sort column's cells went, and only they come back.
    sortRowOrder(0, order);
}

void TZurIrovodUdav::Sort(int Column, TSortDirection Direction)
{
    FSortSettings.SetColumn(Column);
    FSortSettings.SetDirection(Direction);
    QSort();
}

void TZurIrovodUdav::SortByColumn(int Col)
{
    if (RowCount() <= 1) return;
    FSortSettings.SetColumn(Col);
    QSort();
}

void TZurIrovodUdav::QuickSort(int Col, int Left, int Right)
{
    if (Left < 0 || Right >= RowCount()) raiseInvalidRow();
    if (Col < 0 || Col >= AllColCount()) raiseInvalidColumn();
    if (Right <= Left) return;
    sorting.FDirSign = FSortSettings.Direction() == sdDescending ? -1 : 1;
    TGridSorter S(*this, rowList(Left, Right));
    addColumnLevels(S, *this, Col, FSortSettings.Direction() == sdAscending);
    sortRowOrder(Left, S.order());
}

void TZurIrovodUdav::QuickSortIndexed(int Left, int Right)
{
    if (Left < 0 || Right >= RowCount()) raiseInvalidRow();
    if (sorting.FSortIndexes.Count() == 0) raiseNoSortIndexes();
    if (Right <= Left) return;
    TGridSorter S(*this, rowList(Left, Right));
    addIndexLevels(S, *this);
    sortRowOrder(Left, S.order());
}

bool TZurIrovodUdav::SortLine(int Col, int ARow1, int ARow2)
{
    if (ARow1 < 0 || ARow1 >= RowCount() || ARow2 < 0 || ARow2 >= RowCount()) raiseInvalidRow();
    if (Col < 0 || Col >= AllColCount()) raiseInvalidColumn();
    // Before any sort the direction is ascending.
    const int sign = sorting.FDirSign == 0 ? 1 : sorting.FDirSign;
    // In the last sort's direction: the rows stand against it when the first belongs after the second, blanks
    // placed as BlankPos says whatever the direction.
    TGridSorter S(*this, {ARow1, ARow2});
    for (int c = Col; c < AllColCount(); ++c) S.addLevel(c, sign > 0);
    if (S.compareRows(0, 1) <= 0) return false;
    SortSwapRows(ARow1, ARow2);
    return true;
}

void TZurIrovodUdav::SortSwapRows(int ARow1, int ARow2)
{
    if (ARow1 < 0 || ARow1 >= RowCount() || ARow2 < 0 || ARow2 >= RowCount()) raiseInvalidRow();
    sorting.FSwaps += sorting.FSwaps < INT32_MAX ? 1 : 0;
    if (ARow1 == ARow2) return;
    // Within a sort's range the exchange is noted, and the rows move once when the sort has announced all.
    const int from = sorting.FSwapFrom;
    const int end = from + static_cast<int>(sorting.FSwapOrder.size());
    if (sorting.FSwapping && ARow1 >= from && ARow1 < end && ARow2 >= from && ARow2 < end) {
        std::swap(sorting.FSwapOrder[static_cast<std::size_t>(ARow1 - from)],
                  sorting.FSwapOrder[static_cast<std::size_t>(ARow2 - from)]);
        return;
    }
    const int lo = std::min(ARow1, ARow2);
    const int hi = std::max(ARow1, ARow2);
    std::vector<int> order(static_cast<std::size_t>(hi - lo + 1));
    std::iota(order.begin(), order.end(), 0);
    std::swap(order.front(), order.back());
    const FlagScope moving(sorting.FSortMoving, true);
    applyRowOrder(lo, std::move(order));
}

// ---------------------------------------------------------------------------------------------------------
// The cross-reference

int TZurIrovodUdav::SortedRowIndex(int ARow)
{
    const TIntList& x = sorting.FSortRowXRef;
    const int r = ARow >= 0 && ARow < x.Count() ? x[ARow] : ARow;
    return RealRowIndex(r);
}

int TZurIrovodUdav::UnSortedRowIndex(int ARow)
{
    const TIntList& x = sorting.FSortRowXRef;
    if (x.Count() == 0) return ARow;
    const int i = x.IndexOf(ARow);
    return i >= 0 ? i : x.Count();
}

QString TZurIrovodUdav::UnSortedCells(int i, int j)
{
    const TIntList& x = sorting.FSortRowXRef;
    const int r = x.Count() == 0 || j > x.Count() ? j : UnSortedRowIndex(j);
    return Cells(i, r);
}

void TZurIrovodUdav::SetUnSortedCells(int i, int j, const QString& Value)
{
    const TIntList& x = sorting.FSortRowXRef;
    const int r = x.Count() == 0 || j > x.Count() ? j : UnSortedRowIndex(j);
    SetCells(i, r, Value);
}
