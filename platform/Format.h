// The run-time library's Format: a printf-like text built from a format and a list of typed arguments.
//
// Directive: "%" [index ":"] ["-"] [width] ["." precision] type, "%%" for a percent sign. Index, width and
// precision are digits or "*" (taken from the next argument, which must be an integer). Types:
//   d  integer, precision = least digits (zero filled)      u  the same, unsigned (32 bits for an int)
//   x  upper-case hexadecimal, precision as for d           s  text, precision = most characters
//   f  fixed, precision decimals (2)                        n  as f, with thousand separators
//   e  d.dddE+ddd, precision significant digits (15)        g  shortest of f and e, precision digits (15)
// A float rounds half away from zero. Type letters are case-insensitive.
//
// The format is parsed here and never handed to printf, so any text is safe: a directive that is
// malformed, unknown (m, p, ...), has no argument left, or meets an argument of another kind raises
// EConvertError "Format '<format>' invalid or incompatible with argument". Widths, precisions and indexes
// are capped at 4096, so no format can ask for an absurd amount of memory. Extra arguments are ignored.
#pragma once

#include "platform/DateUtils.h"

#include <QChar>
#include <QString>

#include <span>
#include <variant>

namespace platform {

using TVarRec = std::variant<long long, double, QString>;

// The separators a float is written with.
struct TFormatSeparators {
    QChar Decimal = u'.';
    QChar Thousand = u',';
};

QString Format(const QString& Fmt, std::span<const TVarRec> Args, TFormatSeparators Separators = {});

// Raises EConvertError with the format's fixed message.
[[noreturn]] void raiseFormatError(const QString& Fmt);

}  // namespace platform
