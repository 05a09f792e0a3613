// Filter condition matching: whether a cell text satisfies a condition expression typed by a user or set by
// code, for the grid's filter and its find-by-condition.
//
// The language: blanks outside double quotes are dropped and one leading "=" is ignored; "&" is and, "|",
// ";" and "^" are or, applied strictly left to right without precedence; "(" ... ")" groups. One condition
// is a comparison (">", ">=", "<", "<=" against an operand, as numbers when both sides are numbers and
// neither is a date, else as dates when both are, else as texts in code-unit order over at most 255
// characters) or, failing that, a pattern over the whole text: "*" any run, "?" one character, double
// quotes only protect blanks and operators, "!" negates; an empty pattern matches only an empty text.
// Without CaseSensitive both sides are upper-cased first.
#pragma once

#include "controls/foundation/AdvUtil_parse.h"

#include <QString>

// Locale values read once for this call.
bool MatchFilterExpression(const QString& Expression, const QString& Value, bool CaseSensitive);
// With the locale values given (a caller that tests many cells reads them once).
bool MatchFilterExpression(const QString& Expression, const QString& Value, bool CaseSensitive,
                           const LocaleSettings& Locale);
