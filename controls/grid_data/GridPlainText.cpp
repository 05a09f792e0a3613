// Column-aligned text and fixed-width fields.
#include "controls/grid_data/GridPlainText.h"

#include "controls/foundation/AdvObj_lists.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridLoadGuards.h"
#include "controls/grid_data/GridTextCodec.h"

#include <algorithm>
#include <vector>

namespace {

const gridtext::TCodePage& ansi(TZurIrovodUdav& g)
{
    return gridtext::TCodePage::orDefault(g.AnsiCodePage(), 1252);
}

// Text longer than width is returned whole, never cut. Left-aligned text comes back without
// padding, which the caller adds with padTo.
QString aligned(QString t, int width, TAlignment a)
{
    if (a == taRightJustify) {
        if (t.size() < width) t.prepend(QString(width - t.size(), u' '));
    } else if (a == taCenter) {
        const int missing = width - static_cast<int>(t.size());
        if (missing > 0) {
            // One blank on each side at a time: an odd gap leaves the text one character wider.
            const int each = (missing + 1) / 2;
            // With width 10 and a text of 7, three are missing and each side gets 2, which makes
            // 11. That still fits the column, as writeAligned gives it width + 1, but uses up the
            // separating blank.
            t = QString(each, u' ') + t + QString(each, u' ');
        }
    }
    return t;
}

void padTo(QString& s, qsizetype n)
{
    if (s.size() < n) s.append(QString(n - s.size(), u' '));
}

QStringList linesOf(const QString& t)
{
    return t.split(QStringLiteral("\r\n"));
}

// A lone CR or LF ends the line here as well, unlike in writeAligned, because a fixed-width record
// must stay on one line.
QString firstLine(const QString& t)
{
    qsizetype e = 0;
    while (e < t.size() && t[e] != u'\r' && t[e] != u'\n') ++e;
    return e == t.size() ? t : t.left(e);
}


}  // namespace

QByteArray TGridPlainText::writeAligned(bool Unicode, const QString* Existing)
{
    TZurIrovodUdav& g = grid_;
    gridtext::TTextSink out(Unicode ? gridtext::TTextSink::Utf16Bom : gridtext::TTextSink::CodePage, &ansi(g));
    if (Existing && !Existing->isEmpty()) {
        out.text(*Existing);
        // Closes an unfinished last line, so the first appended row starts on a line of its own.
        if (!Existing->endsWith(u'\n') && !Existing->endsWith(u'\r')) out.ascii("\r\n");
    }
    const int H = g.SaveHiddenCells() ? g.NumHiddenColumns() : 0;
    // Must come before ColCount is read below, so that the loop covers the hidden columns too.
    const gridx::RaiseColCount raised(g, H);
    const int c0 = (g.SaveFixedCells() || g.SaveFixedCols()) ? 0 : g.FixedCols();
    const int r0 = (g.SaveFixedCells() || g.SaveFixedRows()) ? 0 : g.FixedRows();
    const int cEnd = g.ColCount();
    std::vector<int> real, width;
    for (int c = c0; c < cEnd; ++c) {
        // With hidden columns written, the index already counts every column and is used as it is;
        // otherwise it counts visible ones and has to be mapped.
        real.push_back(H ? c : g.RealColIndex(c));
        width.push_back(g.MaxColumnTextLength(real.back()));
    }
    const bool multi = g.MultilineCells();
    g.ExportNotification(esExportStart, r0);
    QString t, line;
    QStringList more;
    for (int r = r0; r < g.RowCount(); ++r) {
        g.ExportNotification(esExportNextRow, r);
        line.clear();
        more.clear();
        qsizetype colStart = 0;
        for (std::size_t k = 0; k < real.size(); ++k) {
            g.GetSaveCellText(real[k], r, t);
            const TAlignment a = g.ResolveCellAlignment(real[k], r).first;
            QString first = t;
            // Only CR LF parts lines; a lone CR or LF stays inside the text.
            if (const qsizetype crlf = t.indexOf(QStringLiteral("\r\n")); crlf >= 0) {
                // Without multi-line cells only the text before the first CR LF is kept, and the
                // loop below has nothing to do.
                const QStringList ls = multi ? linesOf(t) : QStringList{t.left(crlf)};
                first = ls.front();
                const qsizetype start = colStart;
                for (qsizetype i = 1; i < ls.size(); ++i) {
                    // One append is enough, because i rises by one from 1 and the list never lags
                    // by more than one entry.
                    if (more.size() < i) more.append(QString());
                    QString& cont = more[i - 1];
                    // Fills the room of earlier columns that had no text on this line. With widths
                    // 5 and 4 the second column starts at 6, so its continuation is padded to 6
                    // first.
                    padTo(cont, start);
                    cont += aligned(ls[i], width[k], a);
                }
            }
            QString cell = aligned(first, width[k], a);
            // The extra blank separates the columns; colStart below has to advance by the same
            // width + 1 to keep continuation lines in step.
            padTo(cell, width[k] + 1);
            line += cell;
            colStart += width[k] + 1;
        }
        out.text(line);
        out.ascii("\r\n");
        for (const QString& m : more) {
            out.text(m);
            out.ascii("\r\n");
        }
    }
    g.ExportNotification(esExportDone, -1);
    return out.take();
}

QByteArray TGridPlainText::writeFixed(TIntList& Widths)
{
    TZurIrovodUdav& g = grid_;
    gridtext::TTextSink out(gridtext::TTextSink::CodePage, &ansi(g));
    const int H = g.SaveHiddenCells() ? g.NumHiddenColumns() : 0;
    const gridx::RaiseColCount raised(g, H);
    const int c0 = g.SaveStartCol(), c1 = g.SaveEndCol();
    // Widths is filled up for the caller too: missing entries are added and given ones kept. For
    // columns 1 to 3 with two widths given, only column 3 gets a measured one, with a blank to
    // spare.
    for (int c = c0; c <= c1; ++c)
        if (Widths.Count() <= c - c0) Widths.Add(g.MaxColumnTextLength(c) + 1);
    g.ExportNotification(esExportStart, g.SaveStartRow());
    QString t, line;
    for (int r = g.SaveStartRow(); r <= g.SaveEndRow(); ++r) {
        g.ExportNotification(esExportNextRow, r);
        line.clear();
        for (int c = c0; c <= c1; ++c) {
            g.GetSaveCellText(H ? c : g.RealColIndex(c), r, t);
            // A negative width counts as 0, and the column then adds nothing to the line.
            const int w = std::max(0, Widths[c - c0]);
            QString f = firstLine(t).left(w);
            // A cut never leaves half of a character of two UTF-16 units: no encoding could write it.
            if (f.size() == w && w > 0 && f.back().isHighSurrogate()) f.chop(1);
            // Also restores the blank for a dropped half character, so the following fields keep
            // their positions.
            padTo(f, w);
            line += f;
        }
        out.text(line);
        out.ascii("\r\n");
    }
    g.ExportNotification(esExportDone, -1);
    return out.take();
}

// Positions are 1-based starts of fields, and the last one only ends the field before it: 1, 6, 11
// gives two fields of five characters. The caller's list is left sorted.
void TGridPlainText::readFixed(const QByteArray& Bytes, TIntList& Positions, bool DoTrim, int MaxRows)
{
    TZurIrovodUdav& g = grid_;
    std::vector<int> pos;
    for (int i = 0; i < Positions.Count(); ++i) pos.push_back(Positions[i]);
    std::sort(pos.begin(), pos.end());
    for (int i = 0; i < static_cast<int>(pos.size()); ++i) Positions.SetItems(i, pos[static_cast<std::size_t>(i)]);
    // No position reads no field: the grid still takes the file's lines and FixedCols - 1 columns.
    const int fields = static_cast<int>(pos.size()) - 1;

    const QString text = gridtext::decodeBomOrCodePage(Bytes, ansi(g));
    // The lines to read: MaxRows -1 reads all, any other value at least one line.
    std::vector<QStringView> lines;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype e = i;
        while (e < text.size() && text[e] != u'\r' && text[e] != u'\n') ++e;
        // The entries are views into text, which must stay alive and unchanged until the cells are
        // loaded.
        lines.push_back(QStringView(text).mid(i, e - i));
        // CR LF counts as one break. Empty lines in between are kept as rows, but a break at the
        // very end adds none.
        if (e < text.size() && text[e] == u'\r' && e + 1 < text.size() && text[e + 1] == u'\n') ++e;
        i = e + 1;
        if (MaxRows != -1 && static_cast<int>(lines.size()) >= std::max(1, MaxRows)) break;
    }

    gridx::UpdateGuard update(g);
    // Declared after the update guard and so destroyed before it: the footer returns while
    // painting is still held off.
    gridx::FooterOff footerOff(g);
    const int startCol = g.SaveStartCol(), startRow = g.SaveStartRow();
    g.SetColCount(g.FixedCols() + fields);
    const qsizetype rows = startRow + static_cast<qsizetype>(lines.size());
    // The row count only grows; rows below the loaded ones stay.
    if (rows > g.RowCount()) g.SetRowCount(static_cast<int>(std::min<qsizetype>(rows, 1 << 30)));
    int row = startRow;
    for (QStringView l : lines) {
        for (int k = 1; k <= fields; ++k) {
            const qsizetype from = std::max(1, pos[static_cast<std::size_t>(k - 1)]) - 1;
            const qsizetype to = std::max(1, pos[static_cast<std::size_t>(k)]) - 1;
            // A line that ends before the field gives an empty text, which is still loaded into
            // the cell. Two equal positions also give an empty field.
            QStringView f = from < l.size() ? l.mid(from, std::max<qsizetype>(0, to - from)) : QStringView();
            if (DoTrim) f = f.trimmed();
            g.DoLoadCell(startCol + k - 1, row, f.toString());
        }
        ++row;
    }
    g.DoCellsChanged(TGridRect{0, 0, g.ColCount(), g.RowCount()});
    g.AllCellsChanged();
}
