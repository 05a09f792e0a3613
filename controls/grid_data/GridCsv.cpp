// CSV writer and single-pass reader.
#include "controls/grid_data/GridCsv.h"

#include "controls/foundation/AdvUtil_text.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridExchangeErrors.h"
#include "controls/grid_data/GridFileIO.h"
#include "controls/grid_data/GridLoadGuards.h"
#include "controls/grid_data/GridTextCodec.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char16_t kVT = 11;
const char16_t kCandidates[] = {u',', u';', u'#', u'\t', u'|', u'@', u'*', u'-', u'+', u'&'};

template <class Ch>
bool isEol(Ch c)
{
    return c == Ch('\r') || c == Ch('\n');
}

// Turns a field's stored line-break form back into CR LF: with JavaCSV every "~" (and a lone "^" is an
// empty cell), else every character 11.
void convertField(QString& f, bool java)
{
    if (java) {
        if (f.contains(u'~')) f.replace(u'~', QStringLiteral("\r\n"));
        if (f == u"^") f.clear();
        return;
    }
    if (f.contains(QChar(kVT))) f.replace(QChar(kVT), QStringLiteral("\r\n"));
}

// The last field of a line that opens with a quote: the quote goes, one quote at its very end goes, and
// doubled quotes collapse.
void lastQuotedField(QString& f)
{
    if (f.endsWith(u'"')) f.chop(1);
    if (f.contains(QStringLiteral("\"\""))) f.replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

// Receives the records of a scan: begin() false stops the scan before that record.
struct RecordSink {
    virtual ~RecordSink() = default;
    virtual bool begin() = 0;
    virtual void field(int col, QString& text) = 0;
    virtual void end() = 0;
};

struct Warnings {
    int unclosed = 0;
    int firstUnclosedRecord = -1;
    QString text() const
    {
        if (unclosed == 0) return QString();
        return QStringLiteral("%1 quoted field(s) without a closing quote, the first in record %2; read up to the next "
                              "delimiter")
            .arg(unclosed)
            .arg(firstUnclosedRecord + 1);
    }
};

// One pass over code units p[0..n): fields cut as they are met, never by deleting from a line's front.
template <class Ch, class Dec>
void scan(const Ch* p, qsizetype n, int delim, bool java, const Dec& dec, RecordSink& sink, Warnings& warn)
{
    qsizetype i = 0;
    int record = 0;
    QString field;
    while (i < n) {
        if (!sink.begin()) return;
        int col = 0;
        for (;;) {
            const bool emptyRest = i >= n || isEol(p[i]);
            // Leading blanks go while the rest of the line holds at least two characters.
            while (i + 1 < n && p[i] == Ch(' ') && !isEol(p[i + 1])) ++i;
            if (i < n && p[i] == Ch('"')) {
                qsizetype j = i + 1, close = -1;
                bool doubled = false;
                while (j < n) {
                    if (p[j] == Ch('"')) {
                        if (j + 1 < n && p[j + 1] == Ch('"')) {
                            doubled = true;
                            j += 2;
                            continue;
                        }
                        close = j;
                        break;
                    }
                    ++j;
                }
                if (close >= 0) {
                    qsizetype e = close + 1;
                    while (e < n && static_cast<int>(p[e]) != delim && !isEol(p[e])) ++e;
                    const bool last = !(e < n && static_cast<int>(p[e]) == delim);
                    bool inner = false;
                    for (qsizetype k = i + 1; k < close && !inner; ++k) inner = static_cast<int>(p[k]) == delim;
                    if (last && e > close + 1 && !inner) {
                        // Text after the closing quote of a line's last field belongs to the field.
                        field = dec(p + i + 1, e - i - 1);
                        lastQuotedField(field);
                    } else {
                        field = dec(p + i + 1, close - i - 1);
                        if (doubled) field.replace(QStringLiteral("\"\""), QStringLiteral("\""));
                        if (last && e > close + 1) {
                            // A quoted field holding the delimiter ends there; what follows it at the end
                            // of the line is one more field.
                            convertField(field, java);
                            sink.field(col++, field);
                            qsizetype b = close + 1;
                            while (b + 1 < e && p[b] == Ch(' ')) ++b;
                            field = dec(p + b, e - b);
                        }
                    }
                    // Whatever stands between the closing quote and the delimiter is not part of the field.
                    i = e;
                } else {
                    if (warn.unclosed++ == 0) warn.firstUnclosedRecord = record;
                    qsizetype e = i + 1;
                    while (e < n && static_cast<int>(p[e]) != delim && !isEol(p[e])) ++e;
                    field = dec(p + i + 1, e - i - 1);
                    if (!(e < n && static_cast<int>(p[e]) == delim)) lastQuotedField(field);
                    i = e;
                }
            } else {
                qsizetype e = i;
                while (e < n && static_cast<int>(p[e]) != delim && !isEol(p[e])) ++e;
                field = dec(p + i, e - i);
                i = e;
            }
            convertField(field, java);
            if (i < n && static_cast<int>(p[i]) == delim) {
                sink.field(col++, field);
                ++i;
                if (i < n && !isEol(p[i])) continue;
                // A line that ends with the delimiter has no empty last field.
            } else if (!(col == 0 && emptyRest)) {
                sink.field(col, field);
            }
            if (i < n) {
                if (p[i] == Ch('\r') && i + 1 < n && p[i + 1] == Ch('\n')) ++i;
                ++i;
            }
            break;
        }
        sink.end();
        ++record;
    }
}

// The file's first two physical lines, decoded (for the delimiter detection).
void firstLines(const QString& text, QString& l1, QString& l2)
{
    auto lineEnd = [&](qsizetype from) {
        qsizetype e = from;
        while (e < text.size() && text[e] != u'\r' && text[e] != u'\n') ++e;
        return e;
    };
    const qsizetype e1 = lineEnd(0);
    l1 = text.left(e1);
    qsizetype s2 = e1;
    if (s2 < text.size() && text[s2] == u'\r') ++s2;
    if (s2 < text.size() && text[s2] == u'\n' && (s2 == e1 || text[s2 - 1] == u'\r')) ++s2;
    l2 = s2 < text.size() ? text.mid(s2, lineEnd(s2) - s2) : QString();
}

// Where the units of a file come from: bytes in UTF-8 or a code page (from offset on, after the byte order
// mark), or decoded UTF-16.
struct Source {
    QByteArray bytes;
    qsizetype offset = 0;
    const gridtext::TCodePage* cp = nullptr;  // null: UTF-8
    QString wide;                              // used instead when useWide
    bool useWide = false;
    int delim = -1;
    const unsigned char* units() const { return reinterpret_cast<const unsigned char*>(bytes.constData()) + offset; }
    qsizetype size() const { return bytes.size() - offset; }
};

// The decoded start of a file: its first two lines decide the delimiter, and 64 KB hold them in any
// sensible file.
QString headOf(const QByteArray& Bytes, const gridtext::TCodePage& cp)
{
    return gridtext::decodeBomOrCodePage(Bytes.left(65536 + 3), cp);
}

Source prepare(const QByteArray& Bytes, QChar Delimiter, const gridtext::TCodePage& cp)
{
    Source s;
    qsizetype skip = 0;
    const gridtext::TBom bom = gridtext::detectBom(Bytes, skip);
    if (bom == gridtext::TBom::Utf16LE || bom == gridtext::TBom::Utf16BE) {
        s.wide = gridtext::decodeFile(Bytes, cp);
        s.useWide = true;
    } else {
        s.bytes = Bytes;
        s.offset = skip;
        s.cp = bom == gridtext::TBom::Utf8 ? nullptr : &cp;
    }
    if (Delimiter.isNull()) return s;
    const char16_t d = Delimiter.unicode();
    if (s.useWide) {
        s.delim = d;
        return s;
    }
    const unsigned char b = s.cp ? s.cp->encode(d) : (d < 0x80 ? static_cast<unsigned char>(d) : 0);
    if (b != 0) {
        s.delim = b;
        return s;
    }
    // A delimiter that is not one byte in the file's encoding: the file is read as decoded text.
    const char* q = reinterpret_cast<const char*>(s.units());
    s.wide = s.cp ? s.cp->decode(q, s.size()) : gridtext::fromUtf8(q, s.size());
    s.bytes.clear();
    s.offset = 0;
    s.useWide = true;
    s.delim = d;
    return s;
}

void runScan(Source& s, bool java, RecordSink& sink, Warnings& warn)
{
    if (s.delim == '"' || s.delim == '\r' || s.delim == '\n') s.delim = -1;
    if (s.useWide) {
        auto dec = [](const char16_t* p, qsizetype n) { return QString(reinterpret_cast<const QChar*>(p), n); };
        scan(reinterpret_cast<const char16_t*>(s.wide.utf16()), s.wide.size(), s.delim, java, dec, sink, warn);
        return;
    }
    const unsigned char* p = s.units();
    if (s.cp) {
        const gridtext::TCodePage* cp = s.cp;
        auto dec = [cp](const unsigned char* q, qsizetype n) { return cp->decode(reinterpret_cast<const char*>(q), n); };
        scan(p, s.size(), s.delim, java, dec, sink, warn);
    } else {
        auto dec = [](const unsigned char* q, qsizetype n) { return gridtext::fromUtf8(reinterpret_cast<const char*>(q), n); };
        scan(p, s.size(), s.delim, java, dec, sink, warn);
    }
}

// Physical lines (a last line without its line end counts too): the rows a load will need, at most.
qsizetype countLines(const Source& s)
{
    if (s.useWide) {
        const qsizetype lf = s.wide.count(u'\n');
        const QChar last = s.wide.isEmpty() ? QChar() : s.wide.back();
        return (lf > 0 ? lf : s.wide.count(u'\r')) + (last == u'\n' || last == u'\r' || last.isNull() ? 0 : 1);
    }
    const QByteArrayView v(s.units(), s.size());
    const qsizetype lf = v.count('\n');
    const char last = v.isEmpty() ? '\n' : v.back();
    return (lf > 0 ? lf : v.count('\r')) + (last == '\n' || last == '\r' ? 0 : 1);
}

}  // namespace

QChar TGridCsv::detectDelimiter(const QString& L1, const QString& L2)
{
    int best = 0;
    QChar d;
    for (char16_t c : kCandidates) {
        const int k = CountUnescapedChars(QChar(c), L1);
        if (k == CountUnescapedChars(QChar(c), L2) && k > best) {
            d = QChar(c);
            best = k;
        }
    }
    if (best == 0)
        for (char16_t c : kCandidates) {
            const int k = CountCharInText(QChar(c), L1);
            if (k == CountCharInText(QChar(c), L2) && k > best) {
                d = QChar(c);
                best = k;
            }
        }
    if (best == 0)
        for (char16_t c : kCandidates) {
            const int c1 = CountCharInText(QChar(c), L1), c2 = CountCharInText(QChar(c), L2);
            if (c1 > best || c2 > best) {
                d = QChar(c);
                best = std::max(c1, c2);
            }
        }
    return d;
}

QString TGridCsv::encodeField(const QString& Text, QChar Delimiter, bool AlwaysQuotes, bool QuoteEmpty, bool Java)
{
    if (Text.isEmpty()) {
        if (AlwaysQuotes) return QStringLiteral("\"\"");
        if (Java) return QStringLiteral("^");
        return QuoteEmpty ? QStringLiteral("\"\"") : QString();
    }
    bool special = AlwaysQuotes || Text.startsWith(u' ') || Text.contains(u'"') || Text.contains(QChar(kVT)) ||
                   (!Delimiter.isNull() && Text.contains(Delimiter));
    if (Java) special = special || Text.contains(u'~') || Text.contains(u'^');
    const bool breaks = Text.contains(u'\r') || Text.contains(u'\n');
    if (!special && !breaks) return Text;
    if (Java && !special) {
        // The tilde form holds CR LF pairs only.
        QString t = Text;
        t.replace(QStringLiteral("\r\n"), QStringLiteral("~"));
        if (!t.contains(u'\r') && !t.contains(u'\n')) return t;
    }
    QString t = Text;
    t.replace(u'"', QStringLiteral("\"\""));
    // The reader turns "~" into CR LF in every JavaCSV field, quoted or not, and character 11 in others.
    if (breaks) t.replace(QStringLiteral("\r\n"), Java ? QStringLiteral("~") : QString(QChar(kVT)));
    return u'"' + t + u'"';
}

QByteArray TGridCsv::write(bool Unicode, const QString* Existing)
{
    TZurIrovodUdav& g = grid_;
    const int H = g.SaveHiddenCells() ? g.NumHiddenColumns() : 0;
    const QChar d = g.Delimiter().isNull() ? QChar(u',') : g.Delimiter();
    const gridtext::TCodePage& cp = g.OemConvert() ? gridtext::TCodePage::orDefault(g.OemCodePage(), 437)
                                                   : gridtext::TCodePage::orDefault(g.AnsiCodePage(), 1252);
    gridtext::TTextSink out(Unicode ? gridtext::TTextSink::Utf8Bom : gridtext::TTextSink::CodePage, &cp);
    if (Existing && !Existing->isEmpty()) {
        out.text(*Existing);
        if (!Existing->endsWith(u'\n') && !Existing->endsWith(u'\r')) out.ascii("\r\n");
    }
    const int r0 = g.SaveStartRow(), r1 = g.SaveEndRow();
    const int c0 = g.SaveStartCol(), c1 = g.SaveEndCol() + H;
    out.reserve(qsizetype(std::max(0, r1 - r0 + 1)) * std::max(1, c1 - c0 + 1) * 8);
    const bool always = g.AlwaysQuotes(), quoteEmpty = g.QuoteEmptyCells(), java = g.JavaCSV();
    g.ExportNotification(esExportStart, r0);
    gridfiles::TProgress progress(g, g.RowCount() - 1);
    QString s;
    for (int r = r0; r <= r1; ++r) {
        g.ExportNotification(esExportNextRow, r);
        for (int c = c0; c <= c1; ++c) {
            if (c > c0) out.text(QStringView(&d, 1));
            g.GetSaveCellText(H ? c : g.RealColIndex(c), r, s);
            bool plain = !s.isEmpty() && !always;
            // Most cells need no quoting: checked without building a new text.
            if (plain)
                for (QChar ch : s) {
                    const char16_t u = ch.unicode();
                    if (u == '"' || u == '\r' || u == '\n' || u == kVT || ch == d || (java && (u == '~' || u == '^'))) {
                        plain = false;
                        break;
                    }
                }
            if (plain && s.front() != u' ') out.text(s);
            else out.text(encodeField(s, d, always, quoteEmpty, java));
        }
        out.ascii("\r\n");
        progress.report(r);
    }
    g.ExportNotification(esExportDone, -1);
    return out.take();
}

namespace {

// Stores the records into the grid from (startCol, row) on.
class GridSink : public RecordSink {
public:
    GridSink(TZurIrovodUdav& g, int startCol, int row, int H, int footers, int maxRows, bool skipFirst, qsizetype lines)
        : g_(g), startCol_(startCol), row_(row), H_(H), footers_(footers), maxRows_(maxRows), skip_(skipFirst),
          progress_(g, static_cast<int>(std::min<qsizetype>(lines, 1 << 30)))
    {
    }
    bool begin() override
    {
        if (skip_) return true;
        if (maxRows_ > 0 && read_ >= maxRows_) return false;
        if (row_ >= g_.RowCount() - footers_) g_.SetRowCount(row_ + 1000);
        return true;
    }
    void field(int col, QString& text) override
    {
        if (skip_) return;
        if (col >= TGridCsv::MaxCsvColumns) {
            ++dropped_;
            return;
        }
        const int c = startCol_ + col;
        // The grid widens in steps while it loads and takes its exact width at the end.
        needCols_ = std::max(needCols_, c + 1 - H_);
        if (needCols_ > g_.ColCount())
            g_.SetColCount(std::min(TGridCsv::MaxCsvColumns + startCol_, std::max(needCols_, g_.ColCount() + g_.ColCount() / 2)));
        g_.DoLoadCell(c, row_, text);
    }
    void end() override
    {
        if (skip_) {
            skip_ = false;
            return;
        }
        ++row_;
        ++read_;
        if (g_.OnFileProgress) progress_.report(read_);
    }
    int row() const { return row_; }
    int neededCols() const { return needCols_; }
    int dropped() const { return dropped_; }

private:
    TZurIrovodUdav& g_;
    int startCol_, row_, H_, footers_, maxRows_;
    bool skip_;
    int read_ = 0;
    int dropped_ = 0;
    int needCols_ = 0;
    gridfiles::TProgress progress_;
};

}  // namespace

void TGridCsv::read(const QByteArray& Bytes, bool Insert, int MaxRows)
{
    TZurIrovodUdav& g = grid_;
    const gridtext::TCodePage& cp = g.OemConvert() ? gridtext::TCodePage::orDefault(g.OemCodePage(), 437)
                                                   : gridtext::TCodePage::orDefault(g.AnsiCodePage(), 1252);
    QChar delimiter = g.Delimiter();
    {
        const QString head = headOf(Bytes, cp);
        if (head.isEmpty()) gridx::raiseFileEmpty();
        if (delimiter.isNull()) {
            QString l1, l2;
            firstLines(head, l1, l2);
            delimiter = detectDelimiter(l1, l2);
        }
    }
    Source src = prepare(Bytes, delimiter, cp);

    gridx::UpdateGuard update(g);
    g.SetLastImportWarning(QString());
    const int startCol = g.SaveStartCol();
    int target = g.SaveStartRow();
    const int footers = g.FixedFooters();
    const bool footerRow = g.FloatingFooter().Visible() && footers > 0;
    // While the footer shows, every change of RowCount carries the last row along; the load places the
    // footer row itself, and without one (no fixed footer row) no loaded row may be carried off.
    gridx::FooterOff footerOff(g);
    QStringList footerTexts;
    if (Insert) {
        target = g.RowCount();
        if (footerRow && g.RowCount() > 0) {
            target = g.RowCount() - 1;
            for (int c = 0; c < g.AllColCount(); ++c) {
                footerTexts << g.GetGridCell(c, target);
                if (!footerTexts.back().isEmpty()) g.SetGridCell(c, target, QString());
            }
        }
    }
    const qsizetype lines = countLines(src);
    const qsizetype want = target + std::min<qsizetype>(lines, MaxRows > 0 ? MaxRows : lines) + footers;
    if (want > g.RowCount() && want < (qsizetype(1) << 30)) g.SetRowCount(static_cast<int>(want));

    const int H = g.SaveHiddenCells() ? g.NumHiddenColumns() : 0;
    const int colsBefore = g.ColCount();
    const qsizetype toRead = std::max<qsizetype>(0, lines - (g.LoadFirstRow() ? 0 : 1));
    GridSink sink(g, startCol, target, H, footers, MaxRows, !g.LoadFirstRow(), toRead);
    Warnings warn;
    runScan(src, g.JavaCSV(), sink, warn);

    g.SetColCount(std::max(colsBefore, sink.neededCols()));
    g.SetRowCount(sink.row() + footers);
    if (footerRow && g.RowCount() > 0) {
        const int last = g.RowCount() - 1;
        for (int c = 0; c < g.AllColCount(); ++c) g.SetGridCell(c, last, c < footerTexts.size() ? footerTexts[c] : QString());
    }
    QStringList notes;
    if (!warn.text().isEmpty()) notes << warn.text();
    if (sink.dropped() > 0)
        notes << QStringLiteral("%1 field(s) beyond column %2 not read").arg(sink.dropped()).arg(MaxCsvColumns);
    g.SetLastImportWarning(notes.join(QStringLiteral("; ")));
    g.DoCellsChanged(TGridRect{0, 0, g.ColCount(), g.RowCount()});
    g.AllCellsChanged();
}

QList<QStringList> TGridCsv::parse(const QByteArray& Bytes, const Options& O, QString* Warning)
{
    const gridtext::TCodePage& cp = O.oemCodePage > 0 ? gridtext::TCodePage::orDefault(O.oemCodePage, 437)
                                                      : gridtext::TCodePage::orDefault(O.ansiCodePage, 1252);
    QChar delimiter = O.delimiter;
    if (delimiter.isNull()) {
        QString l1, l2;
        firstLines(headOf(Bytes, cp), l1, l2);
        delimiter = detectDelimiter(l1, l2);
    }
    Source src = prepare(Bytes, delimiter, cp);
    struct ListSink : RecordSink {
        QList<QStringList> rows;
        bool begin() override
        {
            rows.append(QStringList());
            return true;
        }
        void field(int col, QString& text) override
        {
            while (rows.back().size() < col) rows.back().append(QString());
            rows.back().append(text);
        }
        void end() override {}
    } sink;
    Warnings warn;
    runScan(src, O.java, sink, warn);
    if (Warning) *Warning = warn.text();
    return sink.rows;
}
