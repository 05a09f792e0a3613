// The grid text file and stream: writer, validating readers and the exact cell-text encoding.
#include "controls/grid_data/GridTextFile.h"

#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"
#include "controls/grid_data/GridFileIO.h"
#include "controls/grid_data/GridPlainWrite.h"
#include "platform/DateUtils.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtEndian>

#include <algorithm>
#include <charconv>
#include <climits>
#include <chrono>
#include <functional>
#include <optional>
#include <cstring>

namespace {

constexpr char16_t kCR = 13;
constexpr char16_t kLF = 10;
constexpr char16_t kEsc = 27;
// What a number beyond the int range reads as: above every index and count a grid accepts.
constexpr std::int64_t kHuge = std::int64_t(1) << 40;

// Lines encoded as they are written: Windows-1252 (turning into UTF-8 at the first character that code
// page lacks, so no text is lost), or UTF-16 LE.
class LineOut {
public:
    enum Mode { Ansi, Utf8, Utf16 };
    explicit LineOut(Mode m) : mode_(m) {}
    Mode mode() const { return mode_; }
    QByteArray& bytes() { return b_; }

    void ascii(const char* s, qsizetype n)
    {
        if (mode_ != Utf16) {
            std::memcpy(room(n), s, static_cast<std::size_t>(n));
            return;
        }
        char* d = room(2 * n);
        for (qsizetype i = 0; i < n; ++i) {
            d[2 * i] = s[i];
            d[2 * i + 1] = 0;
        }
    }
    void ascii(const char* s) { ascii(s, static_cast<qsizetype>(std::strlen(s))); }
    void number(std::int64_t v)
    {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        ascii(buf, static_cast<qsizetype>(r.ptr - buf));
    }
    void text(const QString& t)
    {
        const char16_t* p = reinterpret_cast<const char16_t*>(t.utf16());
        const qsizetype n = t.size();
        if (mode_ == Utf16) {
            char* d = room(2 * n);
            for (qsizetype i = 0; i < n; ++i) {
                d[2 * i] = static_cast<char>(p[i] & 0xFF);
                d[2 * i + 1] = static_cast<char>(p[i] >> 8);
            }
            return;
        }
        qsizetype i = 0;
        const qsizetype at = b_.size();
        char* d = room(n);
        for (; i < n; ++i) {
            if (p[i] < 0x80) {
                d[i] = static_cast<char>(p[i]);
                continue;
            }
            if (mode_ == Utf8) break;
            const unsigned char c = gridfiles::encodeAnsiChar(p[i]);
            if (c == 0) break;
            d[i] = static_cast<char>(c);
        }
        if (i == n) return;
        // The rest of the text as UTF-8.
        b_.resize(at + i);
        if (mode_ == Ansi) toUtf8();
        b_.append(QStringView(t).mid(i).toUtf8());
    }

private:
    // Room for k more bytes, growing by doubling (millions of short writes).
    char* room(qsizetype k)
    {
        const qsizetype at = b_.size();
        if (at + k > b_.capacity()) b_.reserve(std::max(2 * b_.capacity(), at + k + 4096));
        b_.resize(at + k);
        return b_.data() + at;
    }
    // From here on UTF-8: the Windows-1252 bytes written so far become UTF-8 too.
    void toUtf8()
    {
        QString before(b_.size(), Qt::Uninitialized);
        for (qsizetype k = 0; k < b_.size(); ++k) before[k] = QChar(gridfiles::decodeAnsi(static_cast<unsigned char>(b_[k])));
        b_ = before.toUtf8();
        mode_ = Utf8;
    }

    QByteArray b_;
    Mode mode_;
};

// What one save writes: the size line, width lines for columns WidthFrom..WidthTo, then the cell lines of
// rows RowFrom..RowTo and columns ColFrom..ColTo (RealCol gives the column a cell is read from), each
// written at its index less the offsets.
struct SaveRange {
    int sizeCols, sizeRows;
    int widthFrom, widthTo;
    std::function<int(int)> width;
    int rowFrom, rowTo, colFrom, colTo;
    std::function<int(int)> realCol;
    int colOffset, rowOffset;
    bool progress;
};

void writeGrid(TZurIrovodUdav& g, LineOut& out, const SaveRange& s)
{
    out.number(s.sizeCols);
    out.ascii(",");
    out.number(s.sizeRows);
    out.ascii("\r\n");
    for (int c = s.widthFrom; c <= s.widthTo; ++c) {
        out.ascii("cw ");
        out.number(c);
        out.ascii(",");
        out.number(s.width(c));
        out.ascii("\r\n");
    }
    g.ExportNotification(esExportStart, s.rowFrom);
    gridfiles::TProgress progress(g, s.sizeRows - 1);
    QString text;
    for (int r = s.rowFrom; r <= s.rowTo; ++r) {
        g.ExportNotification(esExportNextRow, r);
        for (int c = s.colFrom; c <= s.colTo; ++c) {
            g.GetSaveCellText(s.realCol(c), r, text);
            if (text.isEmpty()) continue;
            out.number(c - s.colOffset);
            out.ascii(",");
            out.number(r - s.rowOffset);
            out.ascii(",");
            out.text(TGridTextFile::encodeCellText(text));
            out.ascii("\r\n");
        }
        if (s.progress) progress.report(r);
    }
    g.ExportNotification(esExportDone, -1);
}

// ---- Code units of a file or stream, whatever its encoding --------------------------------------------

// Bytes that are characters themselves (Windows-1252) or UTF-8: line ends and digits are single bytes.
struct Units8 {
    const unsigned char* p;
    qsizetype n;
    bool utf8;
    char16_t at(qsizetype i) const { return p[i]; }
    QString text(qsizetype from, qsizetype len) const
    {
        if (utf8) return gridfiles::decodeUtf8(reinterpret_cast<const char*>(p + from), len);
        QString s(len, Qt::Uninitialized);
        QChar* d = s.data();
        for (qsizetype i = 0; i < len; ++i) d[i] = QChar(gridfiles::decodeAnsi(p[from + i]));
        return s;
    }
};

// UTF-16 code units in either byte order (read byte by byte: the bytes need not be aligned).
struct Units16 {
    const unsigned char* p;
    qsizetype n;  // code units
    bool bigEndian;
    char16_t at(qsizetype i) const
    {
        const unsigned a = p[2 * i], b = p[2 * i + 1];
        return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    QString text(qsizetype from, qsizetype len) const
    {
        QString s(len, Qt::Uninitialized);
        if (!bigEndian && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            std::memcpy(s.data(), p + 2 * from, static_cast<std::size_t>(len) * 2);
            return s;
        }
        QChar* d = s.data();
        for (qsizetype i = 0; i < len; ++i) d[i] = QChar(at(from + i));
        return s;
    }
};

int toInt(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

template <class U>
qsizetype findComma(const U& u, qsizetype from, qsizetype end)
{
    for (qsizetype i = from; i < end; ++i)
        if (u.at(i) == u',') return i;
    return -1;
}

template <class U>
std::int64_t lenient(const U& u, qsizetype i, qsizetype end)
{
    while (i < end && u.at(i) == u' ') ++i;
    bool negative = false;
    if (i < end && (u.at(i) == u'-' || u.at(i) == u'+')) negative = u.at(i++) == u'-';
    int base = 10;
    if (i < end && u.at(i) == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < end && u.at(i) == u'0' && (u.at(i + 1) == u'x' || u.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    }
    std::int64_t v = 0;
    for (; i < end; ++i) {
        const char16_t c = u.at(i);
        int d = -1;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
        if (d < 0) return v;  // other characters follow: the digits before them, without the sign
        v = std::min(v * base + d, kHuge);
    }
    return negative ? -v : v;
}

// The stream reader's strict conversion; the text is what the conversion error names.
template <class U>
int strictNumber(const U& u, qsizetype from, qsizetype end)
{
    const QString s = u.text(from, end - from);
    int v = 0;
    if (!platform::TryStrToInt(s, v)) raiseInvalidIntegerValue(s);
    return v;
}

// The most rows a size line may ask for: far beyond any table, small enough that a few bytes of outside
// data cannot make the grid take gigabytes.
constexpr std::int64_t kMaxLoadRows = std::int64_t(1) << 24;
// Every column has its width line, so a file holds at least a few bytes per column.
std::int64_t maxLoadCols(qsizetype Bytes, int BytesPerColumn)
{
    return std::min<std::int64_t>(TStringGrid::MaxStorageColCount, std::max<std::int64_t>(256, Bytes / BytesPerColumn));
}

// Sets the loaded size and empties the texts of columns a.. and rows b.. (what a load rewrites): rows and
// columns the grid gains are empty already. Properties and graphics stay.
void resizeAndClear(TZurIrovodUdav& g, int cols, int rows, int a, int b)
{
    const int oldCols = g.AllColCount();
    const int oldRows = g.RowCount();
    const int keepRows = std::min(oldRows, rows);
    for (int r = b; r < keepRows; ++r)
        for (int c = a; c < oldCols; ++c)
            if (!g.GetGridCell(c, r).isEmpty()) g.SetGridCell(c, r, QString());
    g.SetColCount(cols);
    g.SetRowCount(rows);
}

class UpdateGuard {
public:
    explicit UpdateGuard(TZurIrovodUdav& g) : g_(&g) { g_->BeginUpdate(); }
    ~UpdateGuard()
    {
        if (g_) g_->EndUpdate();  // not when the grid was destroyed during the load
    }

private:
    QPointer<TZurIrovodUdav> g_;
};

// The file loads running on this thread, innermost first. The event loop a load runs between its lines may
// start another load or a Clear on the same grid, or destroy it: the earlier load then stops at once.
struct RunningLoad {
    const TZurIrovodUdav* grid;
    RunningLoad* outer;
    bool stopped = false;
};
thread_local RunningLoad* runningLoads = nullptr;

// Keeps the window responsive during a file load: the event loop runs once per cell line. Running it costs
// microseconds even with nothing to do, several times what a line costs, so after the first line (which
// lets whatever was posted before the load run) it runs again only once 10 ms have passed, the clock
// being read every 64 lines; an event waits at most that span.
class MessagePump {
public:
    explicit MessagePump(TZurIrovodUdav& g) : grid_(&g), self_{&g, runningLoads} { runningLoads = &self_; }
    ~MessagePump() { runningLoads = self_.outer; }
    MessagePump(const MessagePump&) = delete;
    MessagePump& operator=(const MessagePump&) = delete;

    // After a cell line; false when the load must stop (the grid went, was cleared or loaded anew).
    bool line()
    {
        if ((++lines_ & 63) != 1 && lines_ != 1) return true;
        const auto now = std::chrono::steady_clock::now();
        if (lines_ != 1 && now - last_ < std::chrono::milliseconds(10)) return true;
        QCoreApplication::processEvents();
        last_ = std::chrono::steady_clock::now();
        return grid_ && !self_.stopped;
    }

private:
    QPointer<TZurIrovodUdav> grid_;
    RunningLoad self_;
    std::uint64_t lines_ = 0;
    std::chrono::steady_clock::time_point last_{};
};

// Stores the loaded cells: straight where the grid would only store the text, else through DoLoadCell.
class CellLoader {
public:
    explicit CellLoader(TZurIrovodUdav& g) : g_(g), plain_(g), on_(plain_.On() && !g.OnLoadCell) {}
    void load(int col, int row, const QString& text)
    {
        if (on_ && plain_.Plain(col, row))
            plain_.Write(col, row, text);
        else
            g_.DoLoadCell(col, row, text);
    }

private:
    TZurIrovodUdav& g_;
    TPlainCellWriter plain_;
    bool on_;
};

void finishLoad(TZurIrovodUdav& g)
{
    g.DoCellsChanged(TGridRect{0, 0, g.ColCount(), g.RowCount()});
    g.AllCellsChanged();
}

// ---- File reader ----------------------------------------------------------------------------------------

template <class U>
class FileLines {
public:
    FileLines(const U& u, qsizetype start) : u_(u), pos_(start) {}
    // The next line [b, e) split at CR LF, CR or LF; false at the end.
    bool next(qsizetype& b, qsizetype& e)
    {
        if (pos_ >= u_.n) return false;
        b = pos_;
        e = pos_;
        while (e < u_.n && u_.at(e) != kCR && u_.at(e) != kLF) ++e;
        pos_ = e;
        if (pos_ < u_.n) pos_ += (u_.at(pos_) == kCR && pos_ + 1 < u_.n && u_.at(pos_ + 1) == kLF) ? 2 : 1;
        return true;
    }

private:
    const U& u_;
    qsizetype pos_;
};

template <class U>
void loadFileUnits(TZurIrovodUdav& g, const U& u, qsizetype start, const QString& FileName)
{
    const int a = g.SaveFixedCells() || g.SaveFixedCols() ? 0 : g.FixedCols();
    const int b = g.SaveFixedCells() || g.SaveFixedRows() ? 0 : g.FixedRows();
    FileLines<U> lines(u, start);
    qsizetype lb = 0, le = 0;
    // An empty file holds nothing to load, and a blank size line sets no size: the grid keeps its size and
    // its cells, and the file's cells (if any) are loaded into it.
    const bool sized = lines.next(lb, le) && le > lb;
    std::int64_t cols = g.ColCount(), rows = g.RowCount();
    if (sized) {
        const qsizetype comma = findComma(u, lb, le);
        cols = a + lenient(u, lb, comma < 0 ? le : comma);
        rows = b + (comma < 0 ? 0 : lenient(u, comma + 1, le));
    }
    if (cols <= 0 || rows <= 0 || (sized && (cols > maxLoadCols(u.n, 4) || rows > kMaxLoadRows)))
        raiseCorruptGridFile(FileName);

    // Nothing below can fail on the file's contents: the grid changes from here on.
    TGridTextFile::StopLoads(g);
    MessagePump pump(g);
    UpdateGuard update(g);
    if (sized) resizeAndClear(g, static_cast<int>(cols), static_cast<int>(rows), a, b);
    const bool multi = g.MultilineCells();
    CellLoader cells(g);
    gridfiles::TFormatColumns columns(g);
    gridfiles::TProgress progress(g, g.RowCount() - 1);
    while (lines.next(lb, le)) {
        if (le - lb >= 2 && u.at(lb) == u'c' && u.at(lb + 1) == u'w') {
            const qsizetype c = findComma(u, lb + 3, le);
            if (c < 0) continue;
            const std::int64_t index = lenient(u, std::min(lb + 3, le), c);
            const std::int64_t width = lenient(u, c + 1, le);
            if (index >= 0 && index < g.ColCount()) g.SetColWidths(static_cast<int>(index), toInt(width));
            continue;
        }
        const qsizetype c1 = findComma(u, lb, le);
        const qsizetype c2 = c1 < 0 ? -1 : findComma(u, c1 + 1, le);
        // Every line but a width line reports its row (0 where it has no row part).
        const std::int64_t row = c2 < 0 ? 0 : lenient(u, c1 + 1, c2);
        if (c1 > lb && c2 > c1 + 1) {
            const std::int64_t col = lenient(u, lb, c1);
            if (col >= 0 && row >= 0 && col < g.ColCount() && row < g.RowCount())
                cells.load(columns.storage(col), static_cast<int>(row), TGridTextFile::decodeCellText(u.text(c2 + 1, le - c2 - 1), multi));
        }
        progress.report(toInt(row));
        if (!pump.line()) return;
    }
    finishLoad(g);
}

// ---- Stream reader --------------------------------------------------------------------------------------

// Reads the stream variant into the grid, line by line as the stream holds it: a number that does not
// convert, a width line for a column outside the grid or a cell outside it raises, and what was stored
// before stays.
struct StreamWalk {
    const Units16& u;
    int startCol;
    int startRow;
    qsizetype end = 0;  // the unit after the last line read, or the start of the line that ended the block

    // A line up to a CR; the unit after the CR is consumed unseen.
    bool line(qsizetype& pos, qsizetype& b, qsizetype& e) const
    {
        if (pos >= u.n) return false;
        b = pos;
        e = pos;
        while (e < u.n && u.at(e) != kCR) ++e;
        pos = std::min(e + 2, u.n);
        return true;
    }

    void walk(TZurIrovodUdav& g)
    {
        qsizetype pos = 0, lb = 0, le = 0;
        const bool sized = line(pos, lb, le) && le > lb;
        end = pos;
        if (sized) {
            const qsizetype comma = findComma(u, lb, le);
            const int c = strictNumber(u, lb, comma < 0 ? le : comma);
            const int r = comma < 0 ? strictNumber(u, le, le) : strictNumber(u, comma + 1, le);
            const std::int64_t newCols = std::int64_t(c) + startCol;
            const std::int64_t newRows = std::int64_t(r) + startRow;
            if (newCols < 1 || newRows < 1 || newCols > maxLoadCols(u.n, 4) || newRows > kMaxLoadRows) EStringGridError::RaiseSize();
            resizeAndClear(g, static_cast<int>(newCols), static_cast<int>(newRows), startCol, startRow);
        }
        const bool multi = g.MultilineCells();
        CellLoader cells(g);
        gridfiles::TFormatColumns columns(g);
        while (end < u.n) {
            qsizetype next = end;
            line(next, lb, le);
            if (le - lb >= 2 && u.at(lb) == u'c' && u.at(lb + 1) == u'w') {
                end = next;
                const qsizetype c = findComma(u, lb + 3, le);
                const int index = strictNumber(u, std::min(lb + 3, le), c < 0 ? le : c);
                const int width = c < 0 ? strictNumber(u, le, le) : strictNumber(u, c + 1, le);
                if (index < 0 || index >= g.ColCount()) raiseInvalidColumn();
                g.SetColWidths(index, width);
                continue;
            }
            const qsizetype c1 = findComma(u, lb, le);
            const qsizetype c2 = c1 < 0 ? -1 : findComma(u, c1 + 1, le);
            // A line without its column or row part ends the block; the position stays at its start.
            if (c1 <= lb || c2 <= c1 + 1) break;
            end = next;
            const int col = columns.storage(std::int64_t(strictNumber(u, lb, c1)) + startCol);
            const int row = toInt(std::int64_t(strictNumber(u, c1 + 1, c2)) + startRow);
            const QString text = TGridTextFile::decodeCellText(u.text(c2 + 1, le - c2 - 1), multi);
            if (col >= 0 && row >= 0 && col < g.TotalColCount() && row < g.RowCount())
                cells.load(col, row, text);
            else
                g.DoLoadCell(col, row, text);  // raises the grid's index error
        }
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Cell texts

QString TGridTextFile::encodeCellText(const QString& Text)
{
    bool cr = false, lf = false, has8 = false, has19 = false, pairsOnly = true;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = Text.at(i).unicode();
        if (c > 13) continue;
        if (c == kCR) {
            cr = true;
            if (i + 1 >= n || Text.at(i + 1).unicode() != kLF) pairsOnly = false;
        } else if (c == kLF) {
            lf = true;
            if (i == 0 || Text.at(i - 1).unicode() != kCR) pairsOnly = false;
        } else if (c == 8) {
            has8 = true;
        } else if (c == 1 || c == 9) {
            has19 = true;
        }
    }
    const bool leadingEsc = n > 0 && Text.at(0).unicode() == kEsc;
    if (!cr && !lf && !has8 && !leadingEsc) return Text;
    if (cr && pairsOnly && !has8 && !has19 && !leadingEsc) {
        QString r(Text);
        for (QChar& c : r) {
            if (c.unicode() == kCR) c = QChar(9);
            else if (c.unicode() == kLF) c = QChar(8);
            else if (c.unicode() == 0) c = QChar(1);
        }
        return r;
    }
    QString r;
    r.reserve(n + 8);
    r.append(QChar(kEsc));
    for (const QChar c : Text) {
        if (c == u'\\') r.append(QLatin1String("\\\\"));
        else if (c.unicode() == kCR) r.append(QLatin1String("\\r"));
        else if (c.unicode() == kLF) r.append(QLatin1String("\\n"));
        else r.append(c);
    }
    return r;
}

QString TGridTextFile::decodeCellText(const QString& Text, bool MultiLine)
{
    QString r;
    if (!Text.isEmpty() && Text.at(0).unicode() == kEsc) {
        r.reserve(Text.size());
        for (qsizetype i = 1; i < Text.size(); ++i) {
            const QChar c = Text.at(i);
            if (c == u'\\' && i + 1 < Text.size()) {
                const QChar e = Text.at(i + 1);
                if (e == u'\\' || e == u'r' || e == u'n') {
                    r.append(e == u'\\' ? QChar(u'\\') : QChar(e == u'r' ? kCR : kLF));
                    ++i;
                    continue;
                }
            }
            r.append(c);
        }
    } else if (Text.contains(QChar(8))) {
        r = Text;
        for (QChar& c : r) {
            if (c.unicode() == 9) c = QChar(kCR);
            else if (c.unicode() == 8) c = QChar(kLF);
            else if (c.unicode() == 1) c = QChar(0);
        }
    } else {
        return Text;
    }
    if (MultiLine) return r;
    // One line only: the text before the first line break.
    for (qsizetype i = 0; i < r.size(); ++i)
        if (r.at(i).unicode() == kCR || r.at(i).unicode() == kLF) return r.left(i);
    return r;
}

std::int64_t TGridTextFile::lenientNumber(QStringView Text)
{
    struct View {
        QStringView s;
        char16_t at(qsizetype i) const { return s.at(i).unicode(); }
    };
    return lenient(View{Text}, 0, Text.size());
}

// ---------------------------------------------------------------------------------------------------------
// File

QByteArray TGridTextFile::saveFile(bool Unicode)
{
    TZurIrovodUdav& g = grid_;
    const int hidden = g.SaveHiddenCells() ? g.NumHiddenColumns() : 0;
    LineOut out(Unicode ? LineOut::Utf16 : LineOut::Ansi);
    const auto width = [&g](int c) { return c < g.ColCount() ? g.ColWidths(c) : g.DefaultColWidth(); };
    gridfiles::TFormatColumns columns(g);
    writeGrid(g, out,
              {g.SaveColCount() + hidden, g.SaveRowCount(), g.SaveStartCol(), g.SaveEndCol() + hidden, width, g.SaveStartRow(),
               g.SaveEndRow(), g.SaveStartCol(), g.SaveEndCol() + hidden, [&columns](int c) { return columns.storage(c); }, 0, 0,
               true});
    switch (out.mode()) {
    case LineOut::Utf16: return QByteArray("\xFF\xFE", 2) + out.bytes();
    case LineOut::Utf8: return QByteArray("\xEF\xBB\xBF") + out.bytes();
    case LineOut::Ansi: break;
    }
    return out.bytes();
}

void TGridTextFile::loadFile(const QByteArray& Bytes, const QString& FileName)
{
    const auto* p = reinterpret_cast<const unsigned char*>(Bytes.constData());
    const qsizetype n = Bytes.size();
    if (n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF))) {
        const Units16 u{p, n / 2, p[0] == 0xFE};
        loadFileUnits(grid_, u, 1, FileName);
    } else if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        const Units8 u{p, n, true};
        loadFileUnits(grid_, u, 3, FileName);
    } else {
        const Units8 u{p, n, false};
        loadFileUnits(grid_, u, 0, FileName);
    }
}

void TGridTextFile::StopLoads(const TZurIrovodUdav& Grid)
{
    for (RunningLoad* l = runningLoads; l; l = l->outer)
        if (l->grid == &Grid) l->stopped = true;
}

// ---------------------------------------------------------------------------------------------------------
// Stream

void TGridTextFile::saveStream(platform::TStream& Stream)
{
    TZurIrovodUdav& g = grid_;
    LineOut out(LineOut::Utf16);
    // The displayed columns of the save range: hidden ones stay behind.
    writeGrid(g, out,
              {g.SaveColCount(), g.SaveRowCount(), 0, g.ColCount() - 1, [&g](int c) { return g.ColWidths(c); }, g.SaveStartRow(),
               g.SaveEndRow(), g.SaveStartCol(), g.SaveEndCol(), [&g](int c) { return g.RealColIndex(c); }, g.SaveStartCol(),
               g.SaveStartRow(), false});
    Stream.Write(out.bytes());
}

void TGridTextFile::loadStream(platform::TStream& Stream)
{
    const qint64 start = Stream.Position();
    const QByteArray bytes = Stream.Read(Stream.Size() - start);
    const Units16 u{reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size() / 2, false};
    StopLoads(grid_);
    StreamWalk walk{u, grid_.SaveStartCol(), grid_.SaveStartRow()};
    try {
        UpdateGuard update(grid_);
        walk.walk(grid_);
    } catch (...) {
        Stream.SetPosition(start + 2 * walk.end);
        throw;
    }
    Stream.SetPosition(start + 2 * walk.end);
    finishLoad(grid_);
}
