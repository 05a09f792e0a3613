// The run-time library's Format, parsed by hand (see Format.h for the directives and their errors).
#include "platform/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <cstdint>
#include <optional>

namespace platform {

namespace {

constexpr int MaxSize = 4096;

// Adds one unit in the last digit of a text of digits (a '.' may sit among them); "9.99" becomes "10.00".
QString incrementDigits(QString s)
{
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        if (s[i] == u'.') continue;
        if (s[i] == u'9') {
            s[i] = u'0';
            continue;
        }
        s[i] = QChar(s[i].unicode() + 1);
        return s;
    }
    return QLatin1Char('1') + s;
}

// Whether the exact value of a has nothing but zeros after its first Digits digits (fixed: decimals,
// scientific: significant digits), the last of them a 5: a tie that rounds away from zero. A double's exact
// expansion ends within 1100 digits of its point, so those are enough to tell.
bool exactTie(double a, int Digits, std::chars_format Form)
{
    std::string buf(static_cast<std::size_t>(Digits) + 1500, '\0');
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), a, Form, Digits + 1100);
    if (r.ec != std::errc()) return false;
    std::string_view s(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));
    if (Form == std::chars_format::scientific) s = s.substr(0, s.find('e'));
    const std::size_t point = s.find('.');
    if (point == std::string_view::npos) return false;
    const std::size_t last = Form == std::chars_format::scientific ? point + static_cast<std::size_t>(Digits) - 1
                                                                   : point + static_cast<std::size_t>(Digits);
    if (last + 1 > s.size() || s[last] != '5') return false;
    return s.find_first_not_of('0', last + 1) == std::string_view::npos;
}

// |v| with Decimals decimals, a tie rounded away from zero (the binary-exact printers round it to even).
QString fixedAbs(double a, int Decimals)
{
    const QString longer = QString::number(a, 'f', Decimals + 1);
    if (longer.endsWith(u'5') && exactTie(a, Decimals + 1, std::chars_format::fixed)) {
        QString cut = longer.left(longer.size() - 1);
        if (cut.endsWith(u'.')) cut.chop(1);
        return incrementDigits(cut);
    }
    return QString::number(a, 'f', Decimals);
}

// |v| as Digits significant digits (no point) and the decimal exponent of the first one, rounded as above.
void scientificAbs(double a, int Digits, QString& Mantissa, int& Exponent)
{
    auto split = [](const QString& e, QString& m, int& x) {
        const qsizetype at = e.indexOf(u'e');
        m = e.left(at);
        m.remove(u'.');
        x = e.mid(at + 1).toInt();
    };
    QString longer;
    int lx = 0;
    split(QString::number(a, 'e', Digits), longer, lx);
    if (longer.endsWith(u'5') && exactTie(a, Digits + 1, std::chars_format::scientific)) {
        Mantissa = incrementDigits(longer.left(Digits));
        Exponent = lx;
        if (Mantissa.size() > Digits) {  // 9.9 rounded up to 10: one digit more, one power higher
            Mantissa.chop(1);
            ++Exponent;
        }
        return;
    }
    split(QString::number(a, 'e', Digits - 1), Mantissa, Exponent);
}

QString withPoint(const QString& Digits, int IntDigits, QChar Decimal)
{
    if (IntDigits >= Digits.size()) return Digits;
    return Digits.left(IntDigits) + Decimal + Digits.mid(IntDigits);
}

QString groupThousands(const QString& IntPart, QChar Thousand)
{
    QString s = IntPart;
    for (qsizetype k = s.size() - 3; k > 0; k -= 3) s.insert(k, Thousand);
    return s;
}

QString formatFloat(QChar Type, double v, int Precision, TFormatSeparators Sep)
{
    if (std::isnan(v)) return QStringLiteral("NAN");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const bool neg = std::signbit(v) && v != 0;
    const double a = std::fabs(v);
    QString body;
    if (Type == u'f' || Type == u'n') {
        body = fixedAbs(a, Precision < 0 ? 2 : Precision);
        const qsizetype dot = body.indexOf(u'.');
        QString intPart = dot < 0 ? body : body.left(dot);
        const QString frac = dot < 0 ? QString() : body.mid(dot + 1);
        if (Type == u'n') intPart = groupThousands(intPart, Sep.Thousand);
        body = frac.isEmpty() ? intPart : intPart + Sep.Decimal + frac;
    } else if (Type == u'e') {
        const int digits = Precision < 0 ? 15 : std::max(Precision, 1);
        QString m;
        int x = 0;
        scientificAbs(a, digits, m, x);
        if (a == 0) x = 0;
        const QString ex = QString::number(std::abs(x)).rightJustified(3, u'0');
        body = withPoint(m, 1, Sep.Decimal) + QLatin1Char('E') + (x < 0 ? u'-' : u'+') + ex;
    } else {  // g
        const int digits = Precision < 0 ? 15 : std::max(Precision, 1);
        QString m;
        int x = 0;
        scientificAbs(a, digits, m, x);
        while (m.size() > 1 && m.endsWith(u'0')) m.chop(1);
        if (a == 0) {
            body = QStringLiteral("0");
        } else if (x < -4 || x >= digits) {
            body = withPoint(m, 1, Sep.Decimal) + QLatin1Char('E') + (x < 0 ? QStringLiteral("-") : QString()) +
                   QString::number(std::abs(x));
        } else if (x < 0) {
            body = QLatin1Char('0') + Sep.Decimal + QString(-x - 1, u'0') + m;
        } else {
            if (m.size() < x + 1) m += QString(x + 1 - m.size(), u'0');
            body = withPoint(m, x + 1, Sep.Decimal);
        }
    }
    return neg ? QLatin1Char('-') + body : body;
}

QString formatInteger(QChar Type, long long v, int Precision)
{
    QString s;
    bool neg = false;
    if (Type == u'd') {
        neg = v < 0;
        // Through unsigned arithmetic, so the smallest value has a magnitude too.
        const unsigned long long mag = neg ? 0ULL - static_cast<unsigned long long>(v) : v;
        s = QString::number(mag);
    } else {
        // An int's bit pattern reads as 32 bits, as the run-time's Integer argument does.
        const bool fits32 = v >= INT32_MIN && v <= INT32_MAX;
        const unsigned long long u = fits32 ? static_cast<std::uint32_t>(static_cast<std::int32_t>(v))
                                            : static_cast<unsigned long long>(v);
        s = Type == u'x' ? QString::number(u, 16).toUpper() : QString::number(u);
    }
    if (Precision > s.size()) s = QString(Precision - s.size(), u'0') + s;
    return neg ? QLatin1Char('-') + s : s;
}

class Parser {
public:
    Parser(const QString& Fmt, std::span<const TVarRec> Args) : fmt(Fmt), args(Args) {}

    // Digits or '*' at the position (the star takes the next argument); nothing when neither is there.
    std::optional<long long> number(qsizetype& i)
    {
        if (i < fmt.size() && fmt[i] == u'*') {
            ++i;
            return integerArg();
        }
        if (i >= fmt.size() || !fmt[i].isDigit() || fmt[i].unicode() > 0x7F) return std::nullopt;
        long long n = 0;
        while (i < fmt.size() && fmt[i].unicode() >= u'0' && fmt[i].unicode() <= u'9') {
            // Capped, so that no number can ask for an absurd amount of memory.
            n = std::min<long long>(n * 10 + (fmt[i].unicode() - u'0'), MaxSize);
            ++i;
        }
        return n;
    }

    const TVarRec& nextArg()
    {
        if (next >= args.size()) raiseFormatError(fmt);
        return args[next++];
    }

    long long integerArg()
    {
        const TVarRec& a = nextArg();
        if (!std::holds_alternative<long long>(a)) raiseFormatError(fmt);
        return std::get<long long>(a);
    }

    void setIndex(long long Index)
    {
        if (Index < 0 || static_cast<std::size_t>(Index) >= args.size()) raiseFormatError(fmt);
        next = static_cast<std::size_t>(Index);
    }

    const QString& fmt;
    std::span<const TVarRec> args;
    std::size_t next = 0;
};

}  // namespace

void raiseFormatError(const QString& Fmt)
{
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(Fmt).toStdString());
}

QString Format(const QString& Fmt, std::span<const TVarRec> Args, TFormatSeparators Separators)
{
    Parser p(Fmt, Args);
    QString out;
    const qsizetype n = Fmt.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (Fmt[i] != u'%') {
            out += Fmt[i];
            continue;
        }
        if (++i >= n) raiseFormatError(Fmt);
        if (Fmt[i] == u'%') {
            out += u'%';
            continue;
        }
        std::optional<long long> first = p.number(i);
        if (first && i < n && Fmt[i] == u':') {
            p.setIndex(*first);
            ++i;
            first.reset();
        }
        bool left = false;
        if (!first && i < n && Fmt[i] == u'-') {
            left = true;
            ++i;
        }
        long long width = 0;
        if (first)
            width = *first;
        else if (std::optional<long long> w = p.number(i))
            width = *w;
        width = std::min<long long>(width, MaxSize);
        long long precision = -1;
        if (i < n && Fmt[i] == u'.') {
            ++i;
            precision = std::min<long long>(p.number(i).value_or(0), MaxSize);
        }
        if (i >= n) raiseFormatError(Fmt);
        const QChar type = Fmt[i].toLower();
        const int prec = precision < 0 ? -1 : static_cast<int>(precision);
        QString piece;
        if (type == u'd' || type == u'u' || type == u'x') {
            piece = formatInteger(type, p.integerArg(), prec);
        } else if (type == u'f' || type == u'n' || type == u'e' || type == u'g') {
            const TVarRec& a = p.nextArg();
            if (!std::holds_alternative<double>(a)) raiseFormatError(Fmt);
            piece = formatFloat(type, std::get<double>(a), prec, Separators);
        } else if (type == u's') {
            const TVarRec& a = p.nextArg();
            if (!std::holds_alternative<QString>(a)) raiseFormatError(Fmt);
            piece = std::get<QString>(a);
            if (prec >= 0 && piece.size() > prec) piece.truncate(prec);
        } else {
            raiseFormatError(Fmt);
        }
        // A star width below zero counts as none.
        if (width > piece.size()) {
            const QString pad(width - piece.size(), u' ');
            piece = left ? piece + pad : pad + piece;
        }
        out += piece;
    }
    return out;
}

}  // namespace platform
