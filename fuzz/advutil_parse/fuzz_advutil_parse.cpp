// Fuzzes the cell text parsers and conversions: no input may crash them, and the reversible forms must
// give their text back.
//
// Input: the first byte chooses the locale values (bits 0-1) and whether the rest is UTF-8 or raw UTF-16
// (bit 2, so that any 16-bit unit can occur); the rest is the text.
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/foundation/AdvUtil_text.h"

#include <QPoint>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

LocaleSettings pickLocale(std::uint8_t b)
{
    switch (b & 3) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 4096) return 0;
    const std::uint8_t mode = data[0];
    QString text;
    if (mode & 4) {
        const std::size_t units = (size - 1) / 2;
        text.resize(static_cast<qsizetype>(units));
        for (std::size_t i = 0; i < units; ++i)
            text[static_cast<qsizetype>(i)] = QChar(static_cast<char16_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8)));
    } else {
        text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    }
    const LocaleSettings locale = pickLocale(mode);
    LocaleSettingsOverride scope(locale);

    // Classification and numbers.
    const int kind = ClassifyNumberText(text);
    check(kind == 0 || kind == 1 || kind == 2 || kind == 5);
    const QString plain = NumberTextToFloatText(text);
    check(plain.size() <= text.size() + 1);
    const int cellKind = CellTextKind(text, true);
    check(cellKind >= 0 && cellKind <= 5 && cellKind != 4);
    QPoint point(-1, -1);
    ParseCellReference(text, point);
    (void)LooksLikeDate(text);
    check(ToMixedCase(text).size() == text.size());

    // Dates: a failed parse leaves the value alone; a parsed one is a real calendar date.
    TDateTime dt = -1e9;
    const bool parsed = ParseDateTimeText(text, dt);
    if (parsed) {
        int y = 0, m = 0, d = 0;
        check(platform::TryDecodeDate(dt, y, m, d));
    }
    for (const bool dmy : {false, true}) {
        try {
            const TDateTime key = dmy ? ParseShortDateDMY(text) : ParseShortDateMDY(text);
            int y = 0, m = 0, d = 0;
            check(key == 0 || platform::TryDecodeDate(key, y, m, d));
        } catch (const platform::EConvertError&) {
        }
    }
    if (size >= 13) {
        std::int32_t years, months, days;
        std::memcpy(&years, data + 1, 4);
        std::memcpy(&months, data + 5, 4);
        std::memcpy(&days, data + 9, 4);
        const TDateTime base = parsed ? dt : 45000.5;
        try {
            (void)AddDatePart(years % 20000, months, days % 100000, base, 1.0);
        } catch (const platform::EConvertError&) {
        }
    }

    // Reversible forms.
    check(DecodeWideCellText(EncodeWideCellText(text)) == text);
    QString oem = text;
    StringToOEM(oem);
    OEMToString(oem);
    check(oem.size() == text.size());
    QString quoted = text;
    QuoteMultiLineText(quoted);
    QString line;
    QString rest = DecodeLineBreaks(text, true);
    TakeFirstLine(rest, true, line);
    check(line.size() + rest.size() <= text.size());
    int p = 0;
    const QChar quote = text.isEmpty() ? QChar(u'"') : text.at(0);
    PosUnescapedChar(quote, text, p);
    check(p >= 0 && p <= text.size());
    check(CountUnescapedChars(quote, text) <= CountCharInText(quote, text));
    QString cut = text;
    (void)CutToken(cut, text.left(2));
    QString html;
    if (LinkifyURL(text, QStringLiteral("HTTP://"), html)) check(html.contains(QStringLiteral("</a>")));
    QString frag = text;
    BuildClipboardHTML(frag);
    check(frag.size() == text.size() + 306);
    return 0;
}
