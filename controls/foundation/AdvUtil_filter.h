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

#include <vector>

// The operator characters of an expression, and any other set of characters the routines below look for.
using TCharSet = std::vector<QChar>;

// Locale values read once for this call.
bool MatchFilterExpression(const QString& Expression, const QString& Value, bool CaseSensitive);
// With the locale values given (a caller that tests many cells reads them once).
bool MatchFilterExpression(const QString& Expression, const QString& Value, bool CaseSensitive,
                           const LocaleSettings& Locale);

// One condition: unless CaseSensitive both texts are upper-cased first.
bool MatchCondition(const QString& Condition, const QString& Value, bool CaseSensitive);
// One condition as it stands: a comparison, or failing that a pattern over the whole text.
bool MatchSimpleCondition(const QString& Condition, const QString& Value);
// A blank survives only while the double quotes seen so far (the current one included) are odd in number.
QString RemoveSpacesOutsideQuotes(const QString& S);
// 1-based position of the first ")" that balances every "(" before it; 0 when there is none.
int ClosingParenPos(const QString& S);
// The first character of Set outside double quotes, with its 1-based position in P; character 0 and P -1
// when there is none.
QChar FirstCharOfSetOutsideQuotes(const TCharSet& Set, const QString& S, int& P);
bool CharInCharSet(QChar Ch, const TCharSet& Set);
// The text without the locale's thousand separators and with its decimal separator written as ".".
QString FloatTextToDot(const QString& S);
