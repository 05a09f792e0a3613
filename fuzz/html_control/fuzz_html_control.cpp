// Fuzzes the <CONTROL> tag routines: any text is parsed without crashing, a control's length limit is never
// negative, and a control that is found can be rewritten with any value and reads that value back, the rest
// of the text kept.
//
// Input: the text as UTF-8, then optionally a zero byte and the new value.
#include "controls/foundation/AsgHTMLE.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 16384) return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* zero = std::memchr(bytes, 0, size);
    const std::size_t textLen = zero ? std::size_t(static_cast<const char*>(zero) - bytes) : size;
    const QString text = QString::fromUtf8(bytes, qsizetype(textLen));
    const QString value = zero ? QString::fromUtf8(bytes + textLen + 1, qsizetype(size - textLen - 1)) : QStringLiteral("v");

    QString type, id, val, width, height, prop, maxLen;
    ParseHTMLControlTag(text, type, id, val, width, height, prop, maxLen);
    // Upper-cased a character at a time: a whole-string upper case would also turn ß into SS.
    for (const QChar c : type)
        if (c != c.toUpper()) __builtin_trap();
    (void)HasHTMLControl(text);
    if (HTMLControlMaxLen(text, id) < 0) __builtin_trap();
    (void)HTMLControlProp(text, id);
    (void)UncheckHTMLRadios(text);

    // Walk the edit controls; each step moves right, so the walk ends.
    QString after;
    for (int i = 0; i < 64; ++i) {
        after = NextHTMLEditControl(text, after);
        if (after.isEmpty()) break;
    }

    // The first control's ID: rewrite it and read the value back.
    const int pos = HTMLPosNoCase(QStringLiteral("<CONTROL "), text);
    if (pos == 0) return 0;
    const qsizetype at = pos - 1;
    const qsizetype gt = text.indexOf(QLatin1Char('>'), at);
    ParseHTMLControlTag(text.mid(at + 1, gt < 0 ? -1 : gt - at - 1), type, id, val, width, height, prop, maxLen);
    QString found;
    if (!HTMLControlValue(text, id, found)) return 0;
    QString rewritten = text;
    if (!SetHTMLControlValue(rewritten, id, value)) __builtin_trap();
    if (!rewritten.startsWith(text.left(at))) __builtin_trap();
    QString back;
    if (!HTMLControlValue(rewritten, id, back) || back != value) __builtin_trap();
    return 0;
}
