// Typed cell values (integers, floats, dates, times), print metrics, the version text, block fills, the
// column and row headers, the footer row's counts and custom texts, and the owned objects' change handlers.
#include "controls/foundation/AdvErrors.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/foundation/AsgHTMLE.h"
#include "controls/foundation/AdvUtil_text.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"
#include "controls/grid_data/AdvGrid_calc.h"
#include "platform/Format.h"
#include "platform/SysUtils.h"

#include <QDate>
#include <QRandomGenerator>
#include <QTime>

#include <cmath>
#include <variant>

namespace {

using FormatArg = std::variant<long long, double>;

// The run-time's Format over number arguments, the decimal point and thousand separator the locale's.
QString formatText(const QString& Fmt, const std::vector<FormatArg>& Args)
{
    // Each number keeps its own kind on the way into the argument list, so a column index arrives
    // as an integer and a cell value as a float.
    std::vector<platform::TVarRec> args;
    args.reserve(Args.size());
    for (const FormatArg& a : Args)
        std::visit([&args](auto v) { args.emplace_back(v); }, a);
    const LocaleSettings locale = currentLocaleSettings();
    return platform::Format(Fmt, args, {locale.decimalSeparator, locale.thousandSeparator});
}

// Days are counted from 30 December 1899, which is 0; 1 January 1900 gives 2.0.
TDateTime dateTimeOf(const QDate& d)
{
    return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(d));
}

// Inverse of dateTimeOf. The floor drops the time of day, so 2.75 still gives 1 January 1900, and
// a negative value goes down to the earlier day: -0.25 gives 29 December 1899.
QDate dateOf(TDateTime v)
{
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(v)));
}

// A Qt time format without its time-zone fields (a time of day has none).
QString timeOnlyFormat(QString Fmt)
{
    Fmt.remove(QLatin1Char('t'));
    // Taking the zone field out of "HH:mm:ss t" leaves a space at the end, which would otherwise
    // stay part of the format.
    return Fmt.trimmed();
}

// Blank text and a lone minus sign count as 0. Other text that does not convert as a whole raises
// an error instead of giving a default.
int integerOf(const QString& Text)
{
    QString t = platform::Trim(Text);
    if (t.isEmpty() || t == QLatin1String("-")) return 0;
    int v = 0;
    if (!platform::TryStrToInt(t, v)) raiseNoIntegerValue();
    return v;
}

// Unlike integerOf, this has no case of its own for blank text: readCellFloat alone decides what
// counts as a number.
double floatOf(const QString& Text)
{
    double v = 0;
    if (!readCellFloat(Text, v)) raiseNoFloatValue();
    return v;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Integers and floats

int TZurIrovodUdav::GetInts(int ACol, int ARow)
{
    return integerOf(GetStrippedCell(ACol, ARow));
}

void TZurIrovodUdav::SetInts(int ACol, int ARow, int Value)
{
    SetCellEx(ACol, ARow, QString::number(Value));
    // ACol is a real column index. With hidden columns the same column can stand at another index
    // on screen, so the repaint needs the display index.
    if (NumHiddenColumns() > 0) RepaintCell(RealToDisplCol(ACol), ARow);
}

int TZurIrovodUdav::GetAllInts(int ACol, int ARow)
{
    return integerOf(GetCellsEx(ACol, ARow));
}

void TZurIrovodUdav::SetAllInts(int ACol, int ARow, int Value)
{
    SetCellsEx(ACol, ARow, QString::number(Value));
}

double TZurIrovodUdav::GetFloats(int ACol, int ARow)
{
    return floatOf(GetStrippedCell(ACol, ARow));
}

// The format comes from GetColumnFloatFormat, whereas SetAllFloats takes FloatFormat() directly.
// The cell stores the formatted text, so digits the format drops are gone when the value is read
// back.
void TZurIrovodUdav::SetFloats(int ACol, int ARow, double Value)
{
    QString fmt;
    GetColumnFloatFormat(ACol, ARow, fmt);
    SetCellEx(ACol, ARow, formatText(fmt, {Value}));
}

double TZurIrovodUdav::GetAllFloats(int ACol, int ARow)
{
    return floatOf(GetCellsEx(ACol, ARow));
}

void TZurIrovodUdav::SetAllFloats(int ACol, int ARow, double Value)
{
    SetCellsEx(ACol, ARow, formatText(FloatFormat(), {Value}));
}

// The column and row are ignored: every cell gets the grid-wide format.
void TZurIrovodUdav::GetColumnFloatFormat(int, int, QString& Format)
{
    Format = FloatFormat();
}

// ---------------------------------------------------------------------------------------------------------
// Dates and times

TDateTime TZurIrovodUdav::GetDates(int ACol, int ARow)
{
    const QString t = platform::Trim(GetCellEx(ACol, ARow));
    const QDate d = QDate::fromString(t, currentLocaleSettings().shortDateFormat);
    // The text has to match the locale's short date format; a blank cell does not and raises as
    // well.
    if (!d.isValid()) raiseInvalidDate(t);
    return dateTimeOf(d);
}

void TZurIrovodUdav::SetDates(int ACol, int ARow, TDateTime Value)
{
    // 0 and negative values count as null dates and empty the cell, unless null dates are shown; 0
    // is then written as 30 December 1899.
    if (Value > 0 || ShowNullDates())
        SetCellEx(ACol, ARow, dateOf(Value).toString(currentLocaleSettings().shortDateFormat));
    else
        SetCellEx(ACol, ARow, QString());
}

TDateTime TZurIrovodUdav::GetTimes(int ACol, int ARow)
{
    const QString t = platform::Trim(GetCellEx(ACol, ARow));
    const QTime tm = QTime::fromString(t, timeOnlyFormat(GetLongTimeFormat()));
    if (!tm.isValid()) raiseInvalidTime(t);
    // The result is the fraction of a day, without a date part: 06:00 is 21600000 ms and gives
    // 0.25.
    return tm.msecsSinceStartOfDay() / 86400000.0;
}

void TZurIrovodUdav::SetTimes(int ACol, int ARow, TDateTime Value)
{
    // Subtracting the floor keeps the fraction at 0 or above for negative values too: -0.25 gives
    // 0.75, which is 18:00.
    const double frac = Value - std::floor(Value);
    // A fraction just below 1 can round up to 86400000 ms, which is no valid time of day; the
    // remainder turns it into midnight.
    const QTime tm = QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::lround(frac * 86400000.0)) % 86400000);
    SetCellEx(ACol, ARow, tm.toString(timeOnlyFormat(GetLongTimeFormat())));
}

// ---------------------------------------------------------------------------------------------------------
// Values of the form controls in a cell

// The controls live in the text the cell stores (of a merged range, its base cell), not in what the display
// hooks make of it.
namespace {

// Columns are checked against the total count, so a hidden column is still accepted. Both checks
// come before the cell is read.
QString storedText(const TZurIrovodUdav& G, int ACol, int ARow)
{
    if (ACol < 0 || ACol >= G.TotalColCount()) raiseInvalidColumn();
    if (ARow < 0 || ARow >= G.RowCount()) raiseInvalidRow();
    return G.GridCells(ACol, ARow);
}

}  // namespace

// A failed lookup gives an empty string, so the caller cannot tell it from a control whose value
// is empty.
QString TZurIrovodUdav::GetCtrlVal(int ACol, int ARow, const QString& ID)
{
    QString value;
    if (!HTMLControlValue(storedText(*this, ACol, ARow), ID, value)) return QString();
    return value;
}

void TZurIrovodUdav::SetCtrlVal(int ACol, int ARow, const QString& ID, const QString& Value)
{
    QString text = storedText(*this, ACol, ARow);
    // The change is made in a copy of the text and written back only when SetHTMLControlValue
    // reports success; otherwise the cell is not touched.
    if (SetHTMLControlValue(text, ID, Value)) SetCellEx(ACol, ARow, text);
}

// ---------------------------------------------------------------------------------------------------------
// Print metrics and version

// The arrays hold one entry past the last column the metrics answer for (0..511 at least).
int TZurIrovodUdav::GetPrintColWidth(int ACol) const
{
    // The size is cast to int before 1 is taken off, so an empty array gives the limit -1 and
    // every index raises, where unsigned arithmetic would wrap to a huge limit.
    if (ACol < 0 || ACol >= static_cast<int>(MaxWidths.size()) - 1) raiseColumnsNotInRange();
    return MaxWidths[static_cast<std::size_t>(ACol)];
}

int TZurIrovodUdav::GetPrintColOffset(int ACol) const
{
    if (ACol < 0 || ACol >= static_cast<int>(Indents.size()) - 1) raiseColumnsNotInRange();
    return Indents[static_cast<std::size_t>(ACol)];
}

QString TZurIrovodUdav::Version()
{
    const auto v = static_cast<unsigned>(GetVersionNr());
    return QStringLiteral("%1.%2.%3.%4").arg((v >> 24) & 0xFF).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

// ---------------------------------------------------------------------------------------------------------
// Fills

void TZurIrovodUdav::fillBlock(bool DoFixed, const std::function<void(int ACol, int ARow)>& Write)
{
    // Both ends are inclusive. With 10 rows, 1 fixed row and 1 fixed footer, a fill without the
    // fixed cells covers rows 1 to 8. If the fixed parts leave no room, nothing is written.
    const int top = DoFixed ? 0 : FixedRows();
    const int bottom = DoFixed ? RowCount() - 1 : RowCount() - dims.FFixedFooters - 1;
    const int left = DoFixed ? 0 : FixedCols();
    const int right = DoFixed ? ColCount() - 1 : ColCount() - dims.FFixedRightCols - 1;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) Write(c, r);
    // Called once after the whole block, not for each cell.
    AllCellsChanged();
}

void TZurIrovodUdav::TextFill(bool DoFixed, const QString& Txt)
{
    fillBlock(DoFixed, [&](int c, int r) { SetCellEx(c, r, Txt); });
}

void TZurIrovodUdav::FormatFill(bool DoFixed, const QString& Fmt)
{
    // The column is the first argument and the row the second, so "%d-%d" writes "2-5" in column
    // 2, row 5.
    fillBlock(DoFixed, [&](int c, int r) { SetCellEx(c, r, formatText(Fmt, {c, r})); });
}

void TZurIrovodUdav::RandomFill(bool DoFixed, int Rnd)
{
    fillBlock(DoFixed, [&](int c, int r) {
        // Values run from 0 to Rnd - 1. The random generator needs a positive bound, so an Rnd of
        // 0 or less fills with 0.
        SetInts(c, r, Rnd > 0 ? static_cast<int>(QRandomGenerator::global()->bounded(Rnd)) : 0);
    });
}

void TZurIrovodUdav::LinearFill(bool DoFixed)
{
    fillBlock(DoFixed, [&](int c, int r) { SetCellEx(c, r, QStringLiteral("%1:%2").arg(c).arg(r)); });
}

// ---------------------------------------------------------------------------------------------------------
// Headers

void TZurIrovodUdav::ClearColumnHeaders()
{
    if (RowCount() == 0) return;
    for (int i = 0; i < ColCount(); ++i) SetCellEx(i, 0, QString());
}

void TZurIrovodUdav::ShowColumnHeaders()
{
    // Without a fixed row, row 0 holds data and must not be overwritten by header texts.
    if (FixedRows() == 0) return;
    // Surplus headers are ignored, and columns beyond the end of the list keep the text they have.
    const int n = std::min(FColumnHeaders.Count(), TotalColCount());
    for (int i = 0; i < n; ++i) SetCellEx(i, 0, UnescapeLineBreaks(FColumnHeaders[i]));
}

void TZurIrovodUdav::ClearRowHeaders()
{
    if (TotalColCount() == 0) return;
    for (int i = 0; i < RowCount(); ++i) SetCellEx(0, i, QString());
}

void TZurIrovodUdav::ShowRowHeaders()
{
    if (FixedCols() == 0) return;
    const int n = std::min(FRowHeaders.Count(), RowCount());
    for (int i = 0; i < n; ++i) SetCellEx(0, i, UnescapeLineBreaks(FRowHeaders[i]));
}

void TZurIrovodUdav::SetLookupItems(const TStringList* Value)
{
    // The items are copied from the list; a null pointer leaves the present ones in place.
    if (Value) FLookupItems = *Value;
}

// ---------------------------------------------------------------------------------------------------------
// Footer row

void TZurIrovodUdav::CalcFooter(int ACol)
{
    CalcFooterColumn(ACol);
}

void TZurIrovodUdav::CalcFooterColumn(int ACol)
{
    DoCalcFooter(ACol);
}

void TZurIrovodUdav::ColumnValuesChanged(int ACol)
{
    CalcFooter(ACol);
}

// Recalculates the footer cell of one column, or of all columns when ACol is -1, and writes the
// results into the grid's last row. CalcFooter, CalcFooterColumn and ColumnValuesChanged all end
// here.
void TZurIrovodUdav::DoCalcFooter(int ACol)
{
    if (!FFloatingFooter.Visible() || FFloatingFooter.FooterStyle() != fsFixedLastRow ||
        !FFloatingFooter.EnableCalculation() || RowCount() == 0)
        return;
    const int from = ACol == -1 ? 0 : ACol;
    const int to = ACol == -1 ? TotalColCount() - 1 : ACol;
    if (from < 0 || to >= TotalColCount()) return;
    const int footer = RowCount() - 1;
    const int hidden = FFloatingFooter.CalculateHiddenRows() ? NumHiddenRows() : 0;
    // The data rows, hidden ones included when they are counted, then read by real row up to the footer
    // row's.
    TGridCalculator& calc = calculator();
    // The footer row itself must stay out of its own totals. With 10 rows on view, 1 of them
    // fixed, the plain range is rows 1 to 8. With 3 more data rows hidden and counted, the
    // footer's real index is 12 and the range is real rows 1 to 11.
    const TGridCalculator::TRange range = hidden > 0 ? calc.RealRange(FixedRows(), RealRowIndex(footer) - 1)
                                                     : calc.Range(FixedRows(), RowCount() - 2);
    for (int c = from; c <= to; ++c) {
        const TCellProperties* p = GetGridObject(c, footer);
        // A column whose footer cell has no properties has no calculation set, so its text stays.
        if (!p) continue;
        // Only the low seven bits select the calculation; a higher bit set in the stored value
        // must not keep it from matching a case.
        const auto kind = static_cast<TColumnCalcType>(static_cast<unsigned>(p->CalcType()) & 0x7Fu);
        switch (kind) {
        case acSUM: SetFloats(c, footer, calc.Sum(c, range)); break;
        case acAVG: SetFloats(c, footer, calc.Avg(c, range)); break;
        case acMIN: SetFloats(c, footer, calc.Min(c, range)); break;
        case acMAX: SetFloats(c, footer, calc.Max(c, range)); break;
        case acSTDDEV: SetFloats(c, footer, calc.StdDev(c, range)); break;
        // The distinct count is written through SetFloats and so takes the float format, unlike
        // the row count below.
        case acDISTINCT: SetFloats(c, footer, calc.Distinct(c, range)); break;
        case acCOUNT:
            // This counts data rows, whether or not their cells are filled: 10 rows with 1 fixed
            // give 8, and 3 counted hidden rows make it 11.
            SetInts(c, footer, RowCount() - 1 - FixedRows() + hidden);
            break;
        case acCUSTOM: {
            QString value;
            // The grid's own handler takes precedence, and the footer's is asked only when the
            // grid has none. With neither, the empty value clears the cell. The row passed on
            // includes the counted hidden rows.
            if (OnCalcFooter)
                OnCalcFooter(this, c, RowCount() - 1 + hidden, value);
            else if (FFloatingFooter.OnCalcFooter)
                FFloatingFooter.OnCalcFooter(this, c, RowCount() - 1 + hidden, value);
            SetCellEx(c, footer, value);
            break;
        }
        default:
            // acNONE and acSPREAD leave the cell alone.
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Change handlers of the owned objects

void TZurIrovodUdav::AppearanceChanged(TObject*)
{
    Invalidate();
}

void TZurIrovodUdav::ColumnHeadersListChanged(TObject*)
{
    ColumnHeadersChanged();
    ShowColumnHeaders();
}

void TZurIrovodUdav::RowHeadersListChanged(TObject*)
{
    ShowRowHeaders();
}

void TZurIrovodUdav::MergedColumnsChanged(TObject*)
{
    // Existing merges are undone before the columns are merged again, so the new merge starts from
    // single cells.
    SplitAllColumnCells();
    RemergeColumnCells();
}

void TZurIrovodUdav::UpdateLastRow()
{
    // The base grid updates its last row first; the footer is refreshed after that.
    TBaseGrid::UpdateLastRow();
    UpdateFooter();
}

void TZurIrovodUdav::RepaintMultiImageCell(int ACol, int ARow)
{
    RepaintCell(ACol, ARow);
}

