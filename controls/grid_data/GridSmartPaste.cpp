// The smart paste step: fill, series and pattern, and the repeat of a pasted line or column.
#include "controls/grid_data/GridSmartPaste.h"

#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridClipboard.h"
#include "platform/DateUtils.h"
#include "platform/SysUtils.h"

#include <QDate>

#include <cmath>
#include <optional>

namespace {

bool isWholeNumber(const QString& s, qint64& v)
{
    const QString t = s.trimmed();
    if (t.isEmpty()) return false;
    qsizetype i = (t[0] == u'-' || t[0] == u'+') ? 1 : 0;
    if (i >= t.size()) return false;
    for (qsizetype k = i; k < t.size(); ++k)
        if (!t[k].isDigit() || t[k].unicode() > '9') return false;
    bool ok = false;
    v = t.toLongLong(&ok);
    return ok;
}

int decimalsOf(const QString& s, QChar sep)
{
    const qsizetype p = s.indexOf(sep);
    if (p < 0) return 0;
    int n = 0;
    for (qsizetype k = p + 1; k < s.size() && s[k].isDigit(); ++k) ++n;
    return n;
}

// A time of day "h:mm" or "h:mm:ss" (the locale's separator) as a fraction of a day.
std::optional<double> parseTime(const QString& s, QChar sep, bool& seconds, bool& padded)
{
    const QStringList parts = s.trimmed().split(sep);
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    int v[3] = {0, 0, 0};
    for (qsizetype k = 0; k < parts.size(); ++k) {
        qint64 x = 0;
        if (!isWholeNumber(parts[k], x) || x < 0 || x > (k == 0 ? 23 : 59)) return std::nullopt;
        v[k] = int(x);
    }
    seconds = parts.size() == 3;
    padded = parts[0].size() == 2;
    return (v[0] * 3600.0 + v[1] * 60.0 + v[2]) / 86400.0;
}

}  // namespace

TGridSmartPaste::Kind TGridSmartPaste::kindOf(const QString& A, const QString& B)
{
    const LocaleSettings loc = currentLocaleSettings();
    const auto dateLike = [&](const QString& s) { return LooksLikeDate(s, loc) || s.contains(loc.timeSeparator); };
    if (dateLike(A) && dateLike(B)) return Kind::DateTime;
    if (A.contains(loc.decimalSeparator) || B.contains(loc.decimalSeparator)) return Kind::Float;
    qint64 a = 0, b = 0;
    if (isWholeNumber(A, a) && isWholeNumber(B, b)) return Kind::Integer;
    return Kind::Text;
}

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

bool TGridSmartPaste::series(const TGridRect& S, int N)
{
    const bool oneCol = S.Left == S.Right;
    const QString A = g_.Cells(g_.DisplToRealCol(S.Left), S.Top);
    const QString B = oneCol ? g_.Cells(g_.DisplToRealCol(S.Left), S.Top + 1) : g_.Cells(g_.DisplToRealCol(S.Left + 1), S.Top);
    const LocaleSettings loc = currentLocaleSettings();
    const Kind kind = kindOf(A, B);
    if (kind == Kind::Text) {
        // The pasted N - 1 values repeat.
        const int p = N - 1;
        if (p < 1) return false;
        if (oneCol) {
            const int rc = g_.DisplToRealCol(S.Left);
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

    // The value of the k-th visited cell, or nothing when the series cannot go on.
    std::function<std::optional<QString>(qint64)> at;
    if (kind == Kind::DateTime) {
        const bool isDate = A.contains(loc.dateSeparator);
        TDateTime a = 0, b = 0;
        bool secA = false, padA = false, secB = false, padB = false;
        if (isDate) {
            if (!ParseDateTimeText(A, a, loc) || !ParseDateTimeText(B, b, loc)) return g_.DoCellsChanged(S), true;
        } else {
            const auto ta = parseTime(A, loc.timeSeparator, secA, padA);
            const auto tb = parseTime(B, loc.timeSeparator, secB, padB);
            if (!ta || !tb) return g_.DoCellsChanged(S), true;
            a = *ta;
            b = *tb;
        }
        int ya = 0, ma = 0, da = 0, yb = 0, mb = 0, db = 0;
        if (!platform::TryDecodeDate(a, ya, ma, da) || !platform::TryDecodeDate(b, yb, mb, db)) return g_.DoCellsChanged(S), true;
        const int dy = yb - ya, dm = mb - ma, dd = db - da;
        const double D = b - a;
        const QString dateFormat = loc.shortDateFormat;
        const bool withSeconds = secA || secB;
        const bool padded = padA;
        at = [=](qint64 k) -> std::optional<QString> {
            TDateTime x = 0;
            try {
                x = isDate ? AddDatePart(int(dy * k), int(dm * k), int(dd * k), a, D * double(k)) : a + D * double(k);
            } catch (const std::exception&) {
                return std::nullopt;
            }
            if (isDate) {
                int y = 0, m = 0, d = 0;
                if (!platform::TryDecodeDate(x, y, m, d)) return std::nullopt;
                return QDate(y, m, d).toString(dateFormat);
            }
            // Times wrap around midnight.
            double f = std::fmod(x, 1.0);
            if (f < 0) f += 1.0;
            const int secs = int(std::llround(f * 86400.0)) % 86400;
            const QString sep = QString(loc.timeSeparator);
            QString t = padded ? QStringLiteral("%1").arg(secs / 3600, 2, 10, QChar(u'0')) : QString::number(secs / 3600);
            t += sep + QStringLiteral("%1").arg((secs / 60) % 60, 2, 10, QChar(u'0'));
            if (withSeconds) t += sep + QStringLiteral("%1").arg(secs % 60, 2, 10, QChar(u'0'));
            return t;
        };
    } else if (kind == Kind::Float) {
        double a = 0, b = 0;
        if (!platform::TryStrToFloat(A, a, loc.decimalSeparator) || !platform::TryStrToFloat(B, b, loc.decimalSeparator))
            return g_.DoCellsChanged(S), true;
        const int decimals = std::max(decimalsOf(A, loc.decimalSeparator), decimalsOf(B, loc.decimalSeparator));
        const double D = b - a;
        const QChar sep = loc.decimalSeparator;
        at = [=](qint64 k) -> std::optional<QString> {
            QString t = QString::number(a + D * double(k), 'f', decimals);
            if (sep != u'.') t.replace(u'.', sep);
            return t;
        };
    } else {
        qint64 a = 0, b = 0;
        isWholeNumber(A, a);
        isWholeNumber(B, b);
        const qint64 D = b - a;
        at = [=](qint64 k) -> std::optional<QString> { return QString::number(a + D * k); };
    }
    qint64 k = 0;
    for (int c = S.Left; c <= S.Right; ++c)
        for (int r = S.Top; r <= S.Bottom; ++r, ++k) {
            // The two seeds stay as they were typed.
            if (k < 2) continue;
            const std::optional<QString> v = at(k);
            if (!v) return g_.DoCellsChanged(S), true;
            if (g_.IsEditable(g_.DisplToRealCol(c), r)) cell(c, r, *v, S);
        }
    g_.DoCellsChanged(S);
    return true;
}

void TGridSmartPaste::run(int N, int Cols, int Rows)
{
    g_.ExtendSelectionToMergedCells();
    TGridRect S = g_.Selection();
    const qint64 M = qint64(S.Bottom - S.Top + 1) * (S.Right - S.Left + 1);
    if (M == qint64(N) - 1) return;
    g_.BeginPaste();
    const bool single = S.Left == S.Right && S.Top == S.Bottom;
    if (N == 1 && !single) {
        const int rc = g_.DisplToRealCol(S.Left);
        QString V = g_.Cells(rc, S.Top);
        if (g_.HasCheckBox(S.Left, S.Top)) {
            bool state = false;
            g_.GetCheckBoxState(S.Left, S.Top, state);
            V = state ? g_.CheckTrue() : g_.CheckFalse();
        }
        const bool always = g_.Navigation().AllowClipboardAlways();
        for (int c = S.Left; c <= S.Right; ++c)
            for (int r = S.Top; r <= S.Bottom; ++r)
                if (always || g_.IsEditable(g_.DisplToRealCol(c), r)) cell(c, r, V, S);
    }
    g_.EndPaste();
    if (N > 1 && (S.Left == S.Right || S.Top == S.Bottom)) {
        if (series(S, N)) return;
    }
    S = g_.Selection();
    TGridClipboard clip(g_);
    if (S.Bottom > S.Top && S.Left != S.Right && Rows == 1) {
        for (int r = S.Top + 1; r <= S.Bottom; ++r) {
            g_.SetRow(r);
            int c2 = 0, r2 = 0;
            clip.pasteAt(S.Left, r, c2, r2);
        }
        g_.SetSelection(S);
    }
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
