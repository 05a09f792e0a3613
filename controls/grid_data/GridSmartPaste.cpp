// The smart paste step: fill, series and pattern, and the repeat of a pasted line or column.
#include "controls/grid_data/GridSmartPaste.h"

#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridClipboard.h"
#include "platform/DateUtils.h"
#include "platform/Format.h"
#include "platform/SysUtils.h"

#include <QDate>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace {

// Accepts optional surrounding blanks, one sign and at least one digit, so "", "-" and "1 000"
// fail. Overflow of 64 bits is caught by toLongLong through ok, not by the digit loop.
bool isWholeNumber(const QString& s, qint64& v)
{
    const QString t = s.trimmed();
    if (t.isEmpty()) return false;
    qsizetype i = (t[0] == u'-' || t[0] == u'+') ? 1 : 0;
    if (i >= t.size()) return false;
    // isDigit is also true for digits of other scripts; the second test narrows the match to ASCII
    // 0 to 9.
    for (qsizetype k = i; k < t.size(); ++k)
        if (!t[k].isDigit() || t[k].unicode() > '9') return false;
    bool ok = false;
    v = t.toLongLong(&ok);
    return ok;
}

// A decimal whole number within 32 bits, as the run-time's integer conversion takes it.
bool isInt32(const QString& s, std::int32_t& v)
{
    qint64 w = 0;
    if (!isWholeNumber(s, w) || w < INT32_MIN || w > INT32_MAX) return false;
    v = std::int32_t(w);
    return true;
}

// A time of day "h:mm" or "h:mm:ss" (the locale's separator) as a fraction of a day.
std::optional<double> parseTime(const QString& s, QChar sep, bool& seconds, bool& padded)
{
    const QStringList parts = s.trimmed().split(sep);
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    int v[3] = {0, 0, 0};
    for (qsizetype k = 0; k < parts.size(); ++k) {
        qint64 x = 0;
        // Hours run to 23, the other parts to 59, so "24:00" is not a time here.
        if (!isWholeNumber(parts[k], x) || x < 0 || x > (k == 0 ? 23 : 59)) return std::nullopt;
        v[k] = int(x);
    }
    seconds = parts.size() == 3;
    padded = parts[0].size() == 2;
    // "6:30" gives (21600 + 1800) / 86400, about 0.2708.
    return (v[0] * 3600.0 + v[1] * 60.0 + v[2]) / 86400.0;
}

}  // namespace

// The order of the tests decides. Date or time needs both texts to qualify and goes first, which
// matters where date and decimal separators are the same character. One text with a decimal
// separator is enough for Float, so "1.5" beside "abc" is Float and series stops when "abc" does
// not parse. Whole numbers beyond 32 bits fall through to Text.
TGridSmartPaste::Kind TGridSmartPaste::kindOf(const QString& A, const QString& B)
{
    const LocaleSettings loc = currentLocaleSettings();
    const auto dateLike = [&](const QString& s) { return LooksLikeDate(s, loc) || s.contains(loc.timeSeparator); };
    if (dateLike(A) && dateLike(B)) return Kind::DateTime;
    if (A.contains(loc.decimalSeparator) || B.contains(loc.decimalSeparator)) return Kind::Float;
    std::int32_t a = 0, b = 0;
    if (isInt32(A, a) && isInt32(B, b)) return Kind::Integer;
    return Kind::Text;
}

// Writes one cell. The top left cell of S is written without the before and after events; for
// other cells the before handler can change the value or refuse the cell, and a refused cell gets
// neither the write nor any notification.
void TGridSmartPaste::cell(int c, int r, const QString& V, const TGridRect& S)
{
    const bool origin = c == S.Left && r == S.Top;
    QString value = V;
    bool Allow = true;
    if (!origin && g_.OnClipboardBeforePasteCell) g_.OnClipboardBeforePasteCell(&g_, c, r, value, Allow);
    if (!Allow) return;
    g_.PasteCellText(c, r, value);
    g_.CellsPasted(g_.exchange.FClipTopLeft, TGridRect{c, r, c, r}, coCopy);
    if (!origin && g_.OnClipboardAfterPasteCell) g_.OnClipboardAfterPasteCell(&g_, c, r, value);
}

// Continues the line from its first two cells. True means the work is finished, or was given up on
// bad input, and DoCellsChanged has been called; false, returned for text, tells run to carry on
// with its remaining steps. Cells written before a failure keep their new values.
bool TGridSmartPaste::series(const TGridRect& S, int N)
{
    const bool oneCol = S.Left == S.Right;
    // Past the last column or row the seed reads as empty text instead of indexing outside the
    // grid.
    auto stored = [this](int c, int r) {
        return c < g_.ColCount() && r < g_.RowCount() ? g_.Cells(g_.DisplToRealCol(c), r) : QString();
    };
    const QString A = stored(S.Left, S.Top);
    // A single cell takes B from its right, as a row does.
    const QString B = oneCol && S.Top != S.Bottom ? stored(S.Left, S.Top + 1) : stored(S.Left + 1, S.Top);
    const LocaleSettings loc = currentLocaleSettings();
    const Kind kind = kindOf(A, B);
    if (kind == Kind::Text) {
        // The pasted N - 1 values repeat.
        const int p = N - 1;
        if (p < 1) return false;
        if (oneCol) {
            const int rc = g_.DisplToRealCol(S.Left);
            // Ascending order matters, because later rows copy rows this loop has already filled.
            // With p = 2 and a, b on top, row 3 takes a, row 4 takes b and row 5 takes a from row
            // 3.
            for (int r = S.Top + p; r <= S.Bottom; ++r)
                if (g_.IsEditable(rc, r)) cell(S.Left, r, g_.Cells(rc, r - p), S);
            g_.CellsPasted(TPoint{S.Left, S.Top}, TGridRect{S.Left, S.Top + p, S.Left, S.Bottom}, coCopy);
        } else {
            for (int c = S.Left + p; c <= S.Right; ++c)
                if (g_.IsEditable(g_.DisplToRealCol(c), S.Top)) cell(c, S.Top, g_.Cells(g_.DisplToRealCol(c - p), S.Top), S);
            g_.CellsPasted(TPoint{S.Left, S.Top}, TGridRect{S.Left + p, S.Top, S.Right, S.Bottom}, coCopy);
        }
        return false;
    }

    // The text of the current value X, and the step to the next one (false: the series cannot go on).
    std::function<QString()> text;
    std::function<bool()> advance;
    // The closures hold x, f and n by reference, so these must live outside the branches that
    // build the closures; the steps and formats are captured by copy.
    TDateTime x = 0;
    double f = 0;
    std::int32_t n = 0;
    if (kind == Kind::DateTime) {
        const bool isDate = A.contains(loc.dateSeparator);
        TDateTime a = 0, b = 0;
        if (isDate) {
            // The comma form reports the change, then returns true, so run does nothing further.
            if (!ParseDateTimeText(A, a, loc) || !ParseDateTimeText(B, b, loc)) return g_.DoCellsChanged(S), true;
        } else {
            bool sec = false, pad = false;
            const auto ta = parseTime(A, loc.timeSeparator, sec, pad);
            const auto tb = parseTime(B, loc.timeSeparator, sec, pad);
            if (!ta || !tb) return g_.DoCellsChanged(S), true;
            a = *ta;
            b = *tb;
        }
        int ya = 0, ma = 0, da = 0, yb = 0, mb = 0, db = 0;
        if (!platform::TryDecodeDate(a, ya, ma, da) || !platform::TryDecodeDate(b, yb, mb, db)) return g_.DoCellsChanged(S), true;
        // The steps are 16-bit signed, as the run-time keeps them.
        const int dy = std::int16_t(yb - ya), dm = std::int16_t(mb - ma), dd = std::int16_t(db - da);
        const double D = b - a;
        const QString dateFormat = loc.shortDateFormat;
        const QString sep = QString(loc.timeSeparator);
        x = a;
        text = [&x, isDate, dateFormat, sep]() -> QString {
            int y = 0, m = 0, d = 0;
            if (isDate && platform::TryDecodeDate(x, y, m, d)) return QDate(y, m, d).toString(dateFormat);
            // The long time form: hours, minutes and seconds.
            double t = std::fmod(x, 1.0);
            // fmod keeps the sign, so a series running back past midnight needs the shift: -0.25
            // becomes 0.75, shown as 18:00:00.
            if (t < 0) t += 1.0;
            // Rounding absorbs the error of repeated additions; the remainder turns a value
            // rounded up to 86400 back into 0:00:00.
            const int secs = int(std::llround(t * 86400.0)) % 86400;
            return QString::number(secs / 3600) + sep + QStringLiteral("%1").arg((secs / 60) % 60, 2, 10, QChar(u'0')) + sep +
                   QStringLiteral("%1").arg(secs % 60, 2, 10, QChar(u'0'));
        };
        advance = [&x, dy, dm, dd, D]() {
            // A pure month or year step keeps the day: a month that lacks it raises and ends the series.
            try {
                x = AddDatePart(dy, dm, dd, x, D);
            } catch (const std::exception&) {
                return false;
            }
            return true;
        };
    } else if (kind == Kind::Float) {
        double a = 0, b = 0;
        if (!platform::TryStrToFloat(A, a, loc.decimalSeparator) || !platform::TryStrToFloat(B, b, loc.decimalSeparator))
            return g_.DoCellsChanged(S), true;
        const double D = b - a;
        const QString format = g_.FloatFormat();
        const platform::TFormatSeparators seps{loc.decimalSeparator, loc.thousandSeparator};
        f = a;
        text = [&f, format, seps]() {
            const platform::TVarRec arg(f);
            return platform::Format(format, std::span<const platform::TVarRec>(&arg, 1), seps);
        };
        advance = [&f, D]() {
            f += D;
            return true;
        };
    } else {
        std::int32_t a = 0, b = 0;
        isInt32(A, a);
        isInt32(B, b);
        // 32-bit integers that wrap around, as the run-time's do.
        const std::uint32_t D = std::uint32_t(b) - std::uint32_t(a);
        n = a;
        text = [&n]() { return QString::number(n); };
        advance = [&n, D]() {
            n = std::int32_t(std::uint32_t(n) + D);
            return true;
        };
    }
    // Every visited cell, the seeds too, gets the current value when editable; the value advances after
    // every visited cell, written or not.
    for (int c = S.Left; c <= S.Right; ++c)
        for (int r = S.Top; r <= S.Bottom; ++r) {
            if (g_.IsEditable(g_.DisplToRealCol(c), r)) {
                QString v;
                try {
                    v = text();
                } catch (const std::exception&) {
                    return g_.DoCellsChanged(S), true;
                }
                cell(c, r, v, S);
            }
            // The step is also taken after the last cell, where a failure ends the call just as
            // the normal exit does.
            if (!advance()) return g_.DoCellsChanged(S), true;
        }
    g_.DoCellsChanged(S);
    return true;
}

void TGridSmartPaste::run(int N, int Cols, int Rows)
{
    g_.ExtendSelectionToMergedCells();
    TGridRect S = g_.Selection();
    // Widened before multiplying, so a huge selection cannot overflow int.
    const qint64 M = qint64(S.Bottom - S.Top + 1) * (S.Right - S.Left + 1);
    // Leaves before BeforePaste, so that call is never left without its AfterPaste.
    if (M == qint64(N) - 1) return;
    g_.BeforePaste();
    const bool single = S.Left == S.Right && S.Top == S.Bottom;
    if (N == 1 && !single) {
        const int rc = g_.DisplToRealCol(S.Left);
        QString V = g_.Cells(rc, S.Top);
        // For a check box the value spread is the grid's text for its state, not the stored cell
        // text.
        if (g_.HasCheckBox(S.Left, S.Top)) {
            bool state = false;
            g_.GetCheckBoxState(S.Left, S.Top, state);
            V = state ? g_.CheckTrue() : g_.CheckFalse();
        }
        // This setting lets the fill reach cells that are not editable; series does not consult
        // it.
        const bool always = g_.Navigation().AllowClipboardAlways();
        for (int c = S.Left; c <= S.Right; ++c)
            for (int r = S.Top; r <= S.Bottom; ++r)
                if (always || g_.IsEditable(g_.DisplToRealCol(c), r)) cell(c, r, V, S);
    }
    g_.AfterPaste();
    if (N > 1 && (S.Left == S.Right || S.Top == S.Bottom)) {
        if (series(S, N)) return;
    }
    // Taken afresh, so the repeats below, and the selection they restore, follow the grid's state
    // after the fill or series.
    S = g_.Selection();
    TGridClipboard clip(g_);
    // A single pasted row is pasted again on each lower row of the block. The top row is skipped
    // as it already holds the data, and SetSelection undoes the moves made by SetRow.
    if (S.Bottom > S.Top && S.Left != S.Right && Rows == 1) {
        for (int r = S.Top + 1; r <= S.Bottom; ++r) {
            g_.SetRow(r);
            int c2 = 0, r2 = 0;
            clip.pasteAt(S.Left, r, c2, r2);
        }
        g_.SetSelection(S);
    }
    // The same for a single pasted column, repeated to the right from the second column on.
    if (S.Bottom != S.Top && S.Right > S.Left && Cols == 1) {
        for (int c = S.Left + 1; c <= S.Right; ++c) {
            g_.SetCol(c);
            int c2 = 0, r2 = 0;
            clip.pasteAt(c, S.Top, c2, r2);
        }
        g_.SetSelection(S);
    }
    g_.ImportNotification(isImportDone, -1);
    g_.DoCellsChanged(S);
    g_.AllCellsChanged();
}
