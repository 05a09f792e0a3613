// Text classification, number and date parsing of cell texts, and the locale values they read.
#pragma once

#include "platform/DateUtils.h"

#include <QChar>
#include <QLocale>
#include <QPoint>
#include <QString>
#include <QStringView>

#include <optional>

// Separators and short date format of the current format settings. Read at every use; the routines with a
// LocaleSettings argument let a caller that classifies many texts in one pass (a sort) read them once.
struct LocaleSettings {
    QChar decimalSeparator = u'.';
    QChar thousandSeparator = u',';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString shortDateFormat = QStringLiteral("M/d/yyyy");
};

// The values of a Qt locale: first character of its separators, and the separators found in its short
// date and time formats.
LocaleSettings localeSettingsOf(const QLocale& locale);
// The test override when one is installed, else the system locale's values.
LocaleSettings currentLocaleSettings();

// Installs fixed locale values for its lifetime (tests and fuzzing), restoring the previous ones after.
class LocaleSettingsOverride {
public:
    explicit LocaleSettingsOverride(const LocaleSettings& settings);
    ~LocaleSettingsOverride();
    LocaleSettingsOverride(const LocaleSettingsOverride&) = delete;
    LocaleSettingsOverride& operator=(const LocaleSettingsOverride&) = delete;

private:
    std::optional<LocaleSettings> previous_;
};

QChar GetLocaleTimeSeparator();
QChar GetLocaleDateSeparator();
QChar GetLocaleThousandSeparator();
QChar GetLocaleDecimalSeparator();
QString GetLocaleShortDateFormat();

// Searching and clamping (positions 1-based, 0 when absent).
int PosInUpperCase(const QString& SubStr, const QString& S);
int CharPos(QChar Ch, const QString& S);
int CharPosVar(QChar Ch, const QString& S, int& P);
int PosVar(const QString& SubStr, const QString& S, int& P);
// Any rectangle type with Left, Top, Right and Bottom members (the grid's cell rectangle).
template <class TRect>
bool CellInGridRect(const TRect& R, int ACol, int ARow)
{
    return R.Left <= ACol && ACol <= R.Right && R.Top <= ARow && ARow <= R.Bottom;
}
int IntMax(int A, int B);
int IntMin(int A, int B);
int ClampToLimits(int Value, int Min, int Max);
bool HasURLScheme(const QString& S);
void StripURLScheme(QString& S);
// "R<row>C<col>": Point.X = column, Point.Y = row; Point is unchanged when false.
bool ParseCellReference(const QString& Text, QPoint& Point);

// Character classes.
bool IsDigitChar(QChar Ch);
bool IsDigitOrMinus(QChar Ch);
bool IsNumberTextChar(QChar Ch);
bool IsNumberTextChar(QChar Ch, const LocaleSettings& Locale);
bool IsSignedNumberTextChar(QChar Ch);
bool IsSignedNumberTextChar(QChar Ch, const LocaleSettings& Locale);
bool IsFloatTextChar(QChar Ch);
bool IsNameSeparatorChar(QChar Ch);

// Cell text kinds: 0 plain, 1 HTML, 2 rich text, 3 formula, 5 wide form.
int CellTextKind(const QString& Text, bool CheckHTML);

// Number kinds: 0 integer, 1 float, 2 text, 5 scientific.
QString NumberTextToFloatText(const QString& S);
QString NumberTextToFloatText(const QString& S, const LocaleSettings& Locale);
int ClassifyNumberText(QStringView S);
int ClassifyNumberText(QStringView S, const LocaleSettings& Locale);

// Dates. ParseDateTimeText leaves DateTime unchanged when the date or time cannot be encoded.
bool ParseDateTimeText(const QString& Text, TDateTime& DateTime);
bool ParseDateTimeText(const QString& Text, TDateTime& DateTime, const LocaleSettings& Locale);
// Sort keys of short dates; 0 for a malformed text; an impossible date raises platform::EConvertError.
TDateTime ParseShortDateMDY(const QString& Text);
TDateTime ParseShortDateDMY(const QString& Text);
bool LooksLikeDate(const QString& S);
bool LooksLikeDate(const QString& S, const LocaleSettings& Locale);
// Raises platform::EConvertError for a date that does not exist: a day its month lacks or a year outside 1..9999.
TDateTime AddDatePart(int Years, int Months, int Days, TDateTime Date, TDateTime Delta);

QString ToMixedCase(const QString& S);
