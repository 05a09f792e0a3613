// Column and row calculations: the range and counting rules, the parsed-column cache and the aggregates,
// and the grid's operations that call them.
#include "controls/grid_data/AdvGrid_calc.h"

#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"
#include "controls/grid_edit/AdvCGrid.h"
#include "controls/grid_edit/CellGraphic.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <typeinfo>

// Blank text and a lone minus sign succeed with the value 0, so the parsed column files them as
// numbers: an empty cell beside 5 and 7 makes the minimum 0.
bool readCellFloat(const QString& Text, double& Value)
{
    const QString t = NumberTextToFloatText(platform::Trim(Text));
    if (t.isEmpty() || t == QLatin1String("-")) {
        Value = 0;
        return true;
    }
    return platform::TryStrToFloat(t, Value);
}

// ---------------------------------------------------------------------------------------------------------
// Parsed columns

const TColumnValueCache::TColumn& TColumnValueCache::Column(const TZurIrovodUdav& Grid, int ACol)
{
    // The reference returned points into the cache's list. A later call may refill or drop that
    // entry, so callers should not keep it across calls.
    const TGridCellStore& store = Grid.Store();
    const std::uint64_t generation = store.TextGeneration();
    auto it = std::find_if(FColumns.begin(), FColumns.end(), [ACol](const TColumn& c) { return c.Col == ACol; });
    if (it != FColumns.end()) {
        // The list is ordered by last use. Moving a hit to the front leaves the iterator valid,
        // and the entry dropped when the list is full is the one unused for longest.
        FColumns.splice(FColumns.begin(), FColumns, it);
        // An unchanged text generation means that no row has to be parsed again; a stale entry is
        // refilled in place below.
        if (it->Generation == generation) return *it;
    } else {
        if (FColumns.size() >= MaxColumns) FColumns.pop_back();
        FColumns.emplace_front();
    }
    TColumn& c = FColumns.front();
    c.Col = ACol;
    c.Generation = generation;
    const int rows = store.StorageRowCount();
    // Presetting each row to the number 0 gives empty cells their result without parsing.
    c.Values.assign(static_cast<std::size_t>(rows), 0.0);
    c.Kinds.assign(static_cast<std::size_t>(rows), cvNumber);
    for (int r = 0; r < rows; ++r) {
        // Rows here are storage rows, hidden ones included, so readers must index the result with
        // real row numbers.
        const QStringView text = store.StorageCellRef(ACol, r);
        if (text.isEmpty()) continue;
        // Stripping markup or entities could change what the text reads as: those cells go the long way.
        if (text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('&'))) {
            c.Kinds[static_cast<std::size_t>(r)] = cvMarkup;
            continue;
        }
        double v = 0;
        if (readCellFloat(text.toString(), v))
            c.Values[static_cast<std::size_t>(r)] = v;
        else
            c.Kinds[static_cast<std::size_t>(r)] = cvNotNumber;
    }
    return c;
}

// ---------------------------------------------------------------------------------------------------------
// Ranges and counting

TGridCalculator::TRange TGridCalculator::Range(int FromRow, int ToRow) const
{
    TRange R;
    // A -1 at either end selects everything between fixed rows and footers: 10 rows with one fixed
    // and one footer give 1 to 8.
    if (FromRow == -1 || ToRow == -1) {
        FromRow = g.FixedRows();
        ToRow = g.RowCount() - g.FixedFooters() - 1;
    }
    // Beyond the displayed rows (the footer row, while the floating footer shows it, is not one of them)
    // the numbers are real rows.
    const int shown = g.FloatingFooter().Visible() ? g.RowCount() - 1 : g.RowCount();
    // With 10 rows shown and no floating footer, ToRow 10 still means displayed rows and is cut to
    // 9, while 11 switches both ends to real rows.
    R.Real = ToRow > shown;
    const int rows = R.Real ? g.TotalRowCount() : g.RowCount();
    R.From = std::max(FromRow, 0);
    R.To = std::min(ToRow, rows - 1);
    // A reversed or fully outside range has length 0, and the loops from From to To then do not
    // run.
    R.Length = std::max(R.To - R.From + 1, 0);
    return R;
}

TGridCalculator::TRange TGridCalculator::RealRange(int FromRow, int ToRow) const
{
    // There is no -1 shortcut here: a ToRow of -1 gives an empty range.
    TRange R;
    R.Real = true;
    R.From = std::max(FromRow, 0);
    R.To = std::min(ToRow, g.TotalRowCount() - 1);
    R.Length = std::max(R.To - R.From + 1, 0);
    return R;
}

int TGridCalculator::realRow(const TRange& R, int r) const
{
    return R.Real ? r : g.RealRowIndex(r);
}

bool TGridCalculator::counts(const TRange& R, int ACol, int r) const
{
    const int real = realRow(R, r);
    // Visible node and summary rows are left out, so group totals do not enter the result a second
    // time. The graphic in column 0 marks such a row.
    if (g.GroupColumn() != -1 && g.HasNodeRows()) {
        const auto* p = dynamic_cast<const TCellProperties*>(g.StorageObjects(0, real));
        const TCellGraphic* graphic = p ? asCellGraphic(p->GraphicObject()) : nullptr;
        const bool special = graphic && (graphic->CellType() == ctNode || graphic->CellType() == ctSummary);
        if (special && !g.IsHiddenRow(real)) return false;
    }
    // A merged area counts once, through its base cell. The hidden test comes first because a
    // hidden row has no displayed row to ask about.
    if (g.MergeCount() > 0 && !g.IsHiddenRow(real) && g.IsMergedNonBaseCell(ACol, g.RealToDisplRow(real)))
        return false;
    return true;
}

bool TGridCalculator::read(const TRange& R, int ACol, int r, double& Value) const
{
    try {
        // A cell the grid cannot read as a number turns into false; exceptions of other kinds pass
        // through to the caller.
        Value = R.Real ? g.AllFloats(ACol, r) : g.Floats(ACol, r);
        return true;
    } catch (const EAdvGridError&) {
        return false;
    }
}

double TGridCalculator::readOrRaise(const TRange& R, int ACol, int r) const
{
    return R.Real ? g.AllFloats(ACol, r) : g.Floats(ACol, r);
}

const TColumnValueCache::TColumn* TGridCalculator::parsed(int ACol)
{
    // Null sends the callers to the cell-by-cell way. Merged cells and display text that differs
    // from the stored text would make the parsed values wrong.
    if (ACol < 0 || ACol >= g.TotalColCount() || g.MergeCount() > 0 || !g.displayTextIsStored(ACol)) return nullptr;
    return &FCache.Column(g, ACol);
}

namespace {

// Combines the values from row r on while they are numbers; the row it stopped at. A function of its own,
// kept out of the callers' loops (which may call out and catch), so that the total stays in a register.
template <class Op>
[[gnu::noinline]] int foldNumbers(const double* Values, const std::uint8_t* Kinds, int r, int To, double& Acc, Op Combine)
{
    double a = Acc;
    while (r <= To && Kinds[r] == TColumnValueCache::cvNumber) a = Combine(a, Values[r++]);
    Acc = a;
    return r;
}

}  // namespace

// The grid classes of this library keep the grid's own notification, which does nothing: their rows need
// not be reported one by one. (Either class overriding it makes these fail to compile.)
static_assert(std::is_same_v<decltype(&TAdvColumnGrid::ExportNotification),
                             void (TZurIrovodUdav::*)(TGridExportState, int)>);
bool TGridCalculator::reportsRows() const
{
    // The exact class is compared, so a derived class, which may override ExportNotification, gets
    // its rows reported.
    return typeid(g) != typeid(TZurIrovodUdav) && typeid(g) != typeid(TAdvColumnGrid);
}

template <class Op>
double TGridCalculator::fold(int ACol, const TRange& R, double Init, Op Combine)
{
    double acc = Init;
    const bool special = g.GroupColumn() != -1 && g.HasNodeRows();
    const TColumnValueCache::TColumn* col = parsed(ACol);
    const bool report = reportsRows();
    // The plain case: every row counts and the values are parsed already.
    if (col && !special && (R.Real || g.NumHiddenRows() == 0)) {
        const double* values = col->Values.data();
        const std::uint8_t* kinds = col->Kinds.data();
        for (int r = R.From; r <= R.To; ++r) {
            if (!report) {
                // Jumps to the next cell that is no plain number. For rows 1 to 5 with markup in
                // row 3 it stops at 3, that row is read singly below, and the next call runs from
                // 4 to the end.
                r = foldNumbers(values, kinds, r, R.To, acc, Combine);
                if (r > R.To) break;
            } else {
                g.ExportNotification(esExportNextRow, r);
            }
            const std::uint8_t kind = kinds[r];
            if (kind == TColumnValueCache::cvNumber) {
                acc = Combine(acc, values[r]);
            } else if (kind == TColumnValueCache::cvMarkup) {
                double v = 0;
                // Markup is read through the grid; text known to be no number matches neither
                // branch and adds nothing.
                if (read(R, ACol, r, v)) acc = Combine(acc, v);
            }
        }
        return acc;
    }
    for (int r = R.From; r <= R.To; ++r) {
        if (!counts(R, ACol, r)) continue;
        if (report) g.ExportNotification(esExportNextRow, r);
        if (col) {
            const auto real = static_cast<std::size_t>(realRow(R, r));
            if (col->Kinds[real] == TColumnValueCache::cvNumber) {
                acc = Combine(acc, col->Values[real]);
                continue;
            }
            // Known non-numbers are passed over without a read, which would end in a thrown and
            // caught exception.
            if (col->Kinds[real] == TColumnValueCache::cvNotNumber) continue;
        }
        double v = 0;
        if (read(R, ACol, r, v)) acc = Combine(acc, v);
    }
    return acc;
}

// ---------------------------------------------------------------------------------------------------------
// Column aggregates

double TGridCalculator::Sum(int ACol, const TRange& R)
{
    g.ExportNotification(esExportStart, R.From);
    const double sum = fold(ACol, R, 0.0, [](double a, double v) { return a + v; });
    g.ExportNotification(esExportDone, -1);
    return sum;
}

double TGridCalculator::Avg(int ACol, const TRange& R)
{
    // Guards the division. For 10, a word and 20 the sum is 30 and the average 10, as the length
    // is 3.
    if (R.Length == 0) return 0;
    // Every row of the range is in the divisor, counted or not.
    return Sum(ACol, R) / R.Length;
}

double TGridCalculator::extreme(int ACol, const TRange& R, TExtreme Which)
{
    g.ExportNotification(esExportStart, R.From);
    // The start is the first counted row's value, read as Floats reads it (so a first cell that is no
    // number raises); a range without a counted row gives 0.
    int first = R.From;
    while (first <= R.To && !counts(R, ACol, first)) ++first;
    // fold starts again at R.From, but comparing the first value with itself changes nothing.
    double result = first <= R.To ? readOrRaise(R, ACol, first) : 0.0;
    if (Which == TExtreme::Min)
        result = fold(ACol, R, result, [](double a, double v) { return std::min(a, v); });
    else
        result = fold(ACol, R, result, [](double a, double v) { return std::max(a, v); });
    g.ExportNotification(esExportDone, -1);
    return result;
}

double TGridCalculator::Min(int ACol, const TRange& R)
{
    return extreme(ACol, R, TExtreme::Min);
}

double TGridCalculator::Max(int ACol, const TRange& R)
{
    return extreme(ACol, R, TExtreme::Max);
}

double TGridCalculator::StdDev(int ACol, const TRange& R)
{
    if (R.Length == 0) return 0;
    const double avg = Avg(ACol, R);
    double sum = 0;
    // Fetched after Avg, which uses the same cache and calls the grid's notifications; an earlier
    // pointer could be out of date.
    const TColumnValueCache::TColumn* col = parsed(ACol);
    // Every row of the range, counted or not; a cell that is no number raises.
    const bool direct = col && (R.Real || g.NumHiddenRows() == 0);
    int r = R.From;
    if (direct) {
        const double* values = col->Values.data();
        const std::uint8_t* kinds = col->Kinds.data();
        r = foldNumbers(values, kinds, r, R.To, sum, [avg](double a, double v) { return a + (v - avg) * (v - avg); });
    }
    // Goes on where foldNumbers stopped, or from the start if the direct way was closed.
    for (; r <= R.To; ++r) {
        double v = 0;
        const auto real = static_cast<std::size_t>(direct ? r : realRow(R, r));
        if (col && col->Kinds[real] == TColumnValueCache::cvNumber)
            v = col->Values[real];
        else
            v = readOrRaise(R, ACol, r);
        sum += (v - avg) * (v - avg);
    }
    // Divides by the full count, not by one less: 2, 4, 4, 4, 5, 5, 7, 9 have the average 5 and
    // squares adding up to 32, so the result is the root of 4, which is 2.
    return std::sqrt(sum / R.Length);
}

double TGridCalculator::Distinct(int ACol, const TRange& R)
{
    std::vector<QString> texts;
    texts.reserve(static_cast<std::size_t>(R.Length));
    for (int r = R.From; r <= R.To; ++r)
        texts.push_back((R.Real ? g.GetCellsEx(ACol, r) : g.GetCellEx(ACol, r)).toCaseFolded());
    // Sorting puts equal texts side by side, as std::unique needs. Case is folded and a blank is a
    // text like the others: "Ab", "ab" and "" give 2.
    std::sort(texts.begin(), texts.end());
    return static_cast<double>(std::unique(texts.begin(), texts.end()) - texts.begin());
}

// ---------------------------------------------------------------------------------------------------------
// Row aggregates

double TGridCalculator::RowSum(int ARow, int FromCol, int ToCol)
{
    double sum = 0;
    if (ARow < 0 || ARow >= g.RowCount()) return 0;
    const int to = std::min(ToCol, g.TotalColCount() - 1);
    for (int c = std::max(FromCol, 0); c <= to; ++c) {
        if (g.IsMergedNonBaseCell(c, ARow)) continue;
        try {
            // A cell that is no number is caught and left out, and the sum goes on with the next
            // column.
            sum += g.Floats(c, ARow);
        } catch (const EAdvGridError&) {
        }
    }
    return sum;
}

double TGridCalculator::RowAvg(int ARow, int FromCol, int ToCol)
{
    if (ToCol < FromCol) return 0;
    // The divisor is the number of columns asked for: columns 1 to 4 divide by 4, even if one of
    // them is merged away or holds a word.
    return RowSum(ARow, FromCol, ToCol) / (ToCol - FromCol + 1);
}

double TGridCalculator::rowExtreme(int ARow, int FromCol, int ToCol, TExtreme Which)
{
    // A start cell outside the grid gives 0 before anything is read.
    if (ARow < 0 || ARow >= g.RowCount() || FromCol < 0 || FromCol >= g.TotalColCount()) return 0;
    // The start is the first column's value, read without any test (also for an empty range).
    double result = g.Floats(FromCol, ARow);
    const int to = std::min(ToCol, g.TotalColCount() - 1);
    for (int c = FromCol; c <= to; ++c) {
        if (g.IsMergedNonBaseCell(c, ARow)) continue;
        try {
            const double v = g.Floats(c, ARow);
            result = Which == TExtreme::Min ? std::min(result, v) : std::max(result, v);
        } catch (const EAdvGridError&) {
        }
    }
    return result;
}

double TGridCalculator::RowMin(int ARow, int FromCol, int ToCol)
{
    return rowExtreme(ARow, FromCol, ToCol, TExtreme::Min);
}

double TGridCalculator::RowMax(int ARow, int FromCol, int ToCol)
{
    return rowExtreme(ARow, FromCol, ToCol, TExtreme::Max);
}

// ---------------------------------------------------------------------------------------------------------
// The grid's operations

double TZurIrovodUdav::ColumnSum(int ACol, int FromRow, int ToRow)
{
    TGridCalculator& c = calculator();
    return c.Sum(ACol, c.Range(FromRow, ToRow));
}

double TZurIrovodUdav::ColumnAvg(int ACol, int FromRow, int ToRow)
{
    TGridCalculator& c = calculator();
    return c.Avg(ACol, c.Range(FromRow, ToRow));
}

double TZurIrovodUdav::ColumnMin(int ACol, int FromRow, int ToRow)
{
    TGridCalculator& c = calculator();
    return c.Min(ACol, c.Range(FromRow, ToRow));
}

double TZurIrovodUdav::ColumnMax(int ACol, int FromRow, int ToRow)
{
    TGridCalculator& c = calculator();
    return c.Max(ACol, c.Range(FromRow, ToRow));
}

double TZurIrovodUdav::ColumnStdDev(int ACol, int FromRow, int ToRow)
{
    TGridCalculator& c = calculator();
    return c.StdDev(ACol, c.Range(FromRow, ToRow));
}

double TZurIrovodUdav::ColumnDistinct(int ACol, int FromRow, int ToRow)
{
    TGridCalculator& c = calculator();
    return c.Distinct(ACol, c.Range(FromRow, ToRow));
}

double TZurIrovodUdav::ColumnCustomCalc(int ACol, int FromRow, int ToRow)
{
    double res = 0;
    // The handler gets the row numbers as they were passed in, a -1 included, since Range is not
    // applied here. Without a handler the result is 0.
    if (OnColumnCalc) OnColumnCalc(this, ACol, FromRow, ToRow, res);
    return res;
}

double TZurIrovodUdav::RowSum(int ARow, int FromCol, int ToCol)
{
    return calculator().RowSum(ARow, FromCol, ToCol);
}

double TZurIrovodUdav::RowAvg(int ARow, int FromCol, int ToCol)
{
    return calculator().RowAvg(ARow, FromCol, ToCol);
}

double TZurIrovodUdav::RowMin(int ARow, int FromCol, int ToCol)
{
    return calculator().RowMin(ARow, FromCol, ToCol);
}

double TZurIrovodUdav::RowMax(int ARow, int FromCol, int ToCol)
{
    return calculator().RowMax(ARow, FromCol, ToCol);
}

bool TZurIrovodUdav::displayTextIsStored(int ACol)
{
    // A handler may supply text other than what is stored, and the parsed column is built from the
    // store alone.
    if (OnGetDisplText || OnGetDisplWideText) return false;
    // The group count is appended to column 1 of node rows.
    return !(ACol == 1 && FGrouping.ShowGroupCount() && HasNodeRows());
}

TGridCalculator& TZurIrovodUdav::calculator()
{
    // Made on first use and then kept, so that its parsed columns serve later calculations too. It
    // works on this grid by reference.
    if (!calcs.FCalculator) calcs.FCalculator = std::make_unique<TGridCalculator>(*this);
    return *calcs.FCalculator;
}
