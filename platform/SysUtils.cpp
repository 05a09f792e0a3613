/*
 * Turns text into integers and doubles with hand-written scans that must use up the whole text.
 * Both TryStrToInt overloads and StrToIntDef end in the QStringView scan; TryStrToFloat trims and
 * then relies on ValFloat. A bad text is reported through the return value, and the caller's
 * variable is written only on success.
 */
#include "platform/SysUtils.h"

#include <cstdint>

namespace platform {

QString Trim(const QString& s) { return TrimRight(TrimLeft(s)); }

QString TrimLeft(const QString& s)
{
    // Compares UTF-16 code units, so tabs and line ends go too. A text of blanks alone stops at
    // size() and gives an empty string.
    qsizetype i = 0;
    while (i < s.size() && s.at(i).unicode() <= 32) ++i;
    return s.mid(i);
}

QString TrimRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).unicode() <= 32) --n;
    return s.left(n);
}

bool TryStrToInt(const QString& s, int& value) { return TryStrToInt(QStringView(s), value); }

bool TryStrToInt(QStringView s, int& value)
{
    // Only spaces are skipped here, unlike in Trim: a leading tab makes the conversion fail.
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s.at(i) == QLatin1Char(' ')) ++i;
    // The sign comes before the hexadecimal prefix: "-$10" gives -16.
    bool neg = false;
    if (i < n && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+'))) {
        neg = s.at(i) == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (i < n && s.at(i) == QLatin1Char('$')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && s.at(i) == QLatin1Char('0') && (s.at(i + 1) == QLatin1Char('x') || s.at(i + 1) == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    } else if (i < n && (s.at(i) == QLatin1Char('x') || s.at(i) == QLatin1Char('X'))) {
        hex = true;
        ++i;
    }
    // Catches an empty text, a lone sign and a prefix without digits such as "0x".
    if (i >= n) return false;
    std::uint64_t acc = 0;
    for (; i < n; ++i) {
        const char16_t c = s.at(i).unicode();
        int d;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (hex && c >= u'a' && c <= u'f') d = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F') d = c - u'A' + 10;
        else return false;
        acc = acc * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
        // Checking after each digit keeps acc within 32 bits before the next multiplication, so
        // the 64-bit accumulator cannot overflow however long the text is.
        if (acc > 0xFFFFFFFFull) return false;
    }
    if (hex) {
        // The 32-bit pattern is reinterpreted as signed: "$FFFFFFFF" gives -1, and "-$FFFFFFFF"
        // gives 1.
        auto u = static_cast<std::uint32_t>(acc);
        if (neg) u = 0u - u;
        value = static_cast<std::int32_t>(u);
        return true;
    }
    if (neg) {
        // The magnitude 2147483648 is valid only with a minus sign; it is negated in 64 bits
        // because int cannot hold it as a positive number.
        if (acc > 2147483648ull) return false;
        value = static_cast<int>(-static_cast<std::int64_t>(acc));
    } else {
        if (acc > 2147483647ull) return false;
        value = static_cast<int>(acc);
    }
    return true;
}

int StrToIntDef(const QString& s, int def)
{
    int v;
    return TryStrToInt(s, v) ? v : def;
}

int ValFloat(const QString& s, double& value, QChar decimalSeparator)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    const auto position = [](qsizetype at) { return static_cast<int>(at + 1); };
    while (i < n && s.at(i) == QLatin1Char(' ')) ++i;
    QString number;  // the number as the C locale writes it
    number.reserve(n - i);
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) number += s.at(i++);
    // Counts digits on both sides of the separator, so "5." and ".5" pass the test below while "."
    // does not.
    int digits = 0;
    while (i < n && s.at(i).isDigit()) {
        number += s.at(i++);
        ++digits;
    }
    if (i < n && s.at(i) == decimalSeparator) {
        number += QLatin1Char('.');
        ++i;
        while (i < n && s.at(i).isDigit()) {
            number += s.at(i++);
            ++digits;
        }
    }
    if (digits == 0) return position(i);
    if (i < n && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        number += s.at(i++);
        if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) number += s.at(i++);
        int expDigits = 0;
        while (i < n && s.at(i).isDigit()) {
            number += s.at(i++);
            ++expDigits;
        }
        // "1e" ends up here with i = 2 and returns 3, one past the end.
        if (expDigits == 0) return position(i);
    }
    // Trailing blanks count as misfits: "1.5 " returns 4.
    if (i < n) return position(i);
    // Digits of other scripts pass the scan but not the conversion; so does a value out of range.
    bool ok = false;
    const double v = number.toDouble(&ok);
    if (!ok) return position(n);
    value = v;
    return 0;
}

bool TryStrToFloat(const QString& s, double& value, QChar decimalSeparator)
{
    // Trimming first makes trailing blanks acceptable; the error position is reduced to a yes or
    // no.
    return ValFloat(Trim(s), value, decimalSeparator) == 0;
}

}  // namespace platform
