// Fuzzes the run-time Format: any format text over any arguments either formats or raises the conversion
// error; nothing else may happen, and no width or precision may grow the text without bound.
//
// Input: the first byte gives the argument count (bits 0-2) and the separators (bit 3); then per argument a
// kind byte (integer, float, text) and eight value bytes (a text takes the bytes as Latin-1); the rest is
// the format in UTF-8.
#include "platform/Format.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 4096) return 0;
    const std::uint8_t head = data[0];
    const std::size_t count = head & 7;
    std::size_t at = 1;
    std::vector<platform::TVarRec> args;
    for (std::size_t k = 0; k < count && at + 9 <= size; ++k, at += 9) {
        const std::uint8_t kind = data[at] % 3;
        std::uint64_t bits = 0;
        std::memcpy(&bits, data + at + 1, 8);
        if (kind == 0) {
            args.emplace_back(static_cast<long long>(bits));
        } else if (kind == 1) {
            double v = 0;
            std::memcpy(&v, &bits, 8);
            args.emplace_back(v);
        } else {
            args.emplace_back(QString::fromLatin1(reinterpret_cast<const char*>(data + at + 1), 8));
        }
    }
    const QString fmt = QString::fromUtf8(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(size - at));
    const platform::TFormatSeparators sep = (head & 8) ? platform::TFormatSeparators{u',', u'.'}
                                                       : platform::TFormatSeparators{};
    try {
        const QString out = platform::Format(fmt, args, sep);
        // Every directive writes at most its capped width or what its argument needs (a float's fixed
        // digits reach about 4096 + 310 characters).
        if (out.size() > (fmt.size() + 1) * (4096 + 320)) std::abort();
    } catch (const platform::EConvertError&) {
    }
    return 0;
}
