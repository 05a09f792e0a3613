// The clipboard engine: text form, formats, cut and the pastes of each format.
#include "controls/grid_data/GridClipboard.h"

#include "controls/foundation/AdvUtil_text.h"
#include "controls/foundation/BaseGrid_undo.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridCellStream.h"
#include "controls/grid_data/GridHtml.h"
#include "controls/grid_data/GridPlainWrite.h"
#include "controls/grid_data/GridSmartPaste.h"
#include "controls/grid_data/GridStoredText.h"
#include "platform/Streams.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMimeData>

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace gridclip {

// copyRectAsCells stores under this name and pasteData looks it up by the same call, so the
// fallback literal has to match the registered name exactly or a copied block is not found again.
QString cellsMime()
{
    // The grid unit's start-up registers the same name; a reader may run before any grid exists.
    return GridCellsClipFormat.isEmpty() ? QStringLiteral("application/x-qt-windows-mime;value=\"TZurIrovodUdav Cells\"")
                                         : GridCellsClipFormat;
}

QString columnMime()
{
    return QStringLiteral("application/x-qt-windows-mime;value=\"Grid Column\"");
}

// The identity is the process id plus bits 4 to 35 of the grid's address. pasteCells compares it
// with its own grid's identity; the number is not turned back into a pointer, so one from another
// process does no harm.
TGridIdentity gridIdentity(const TZurIrovodUdav* Grid)
{
    return TGridIdentity{static_cast<std::uint32_t>(QCoreApplication::applicationPid()),
                         static_cast<std::uint32_t>(reinterpret_cast<quintptr>(Grid) >> 4)};
}

namespace {

constexpr char kEnvelopeMagic[4] = {'Z', 'G', 'C', 'E'};
// Four magic bytes, then four 32-bit fields: a fixed 1 at offset 4, the stream length at 8, the
// process at 12 and the grid at 16, which makes 20. wrapCells and unwrapCells use these offsets as
// literals, so a new field means changing both.
constexpr qsizetype kEnvelopeHeader = 20;

// Writes the lowest byte first whatever the machine's own byte order: 0x01020304 becomes 04 03 02
// 01.
void putU32(char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t getU32(const char* p)
{
    std::uint32_t v = 0;
    // The detour through unsigned char matters where char is signed: a byte FF would otherwise
    // widen to 0xFFFFFFFF and overwrite the higher bytes already or yet to be merged in.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

}  // namespace

QByteArray wrapCells(const QByteArray& Stream, TGridIdentity Source)
{
    QByteArray b(kEnvelopeHeader, '\0');
    std::memcpy(b.data(), kEnvelopeMagic, 4);
    putU32(b.data() + 4, 1);
    // The length is stored although the block knows its size, so a block handed back with extra
    // bytes at its end still yields exactly the stream that was put in.
    putU32(b.data() + 8, static_cast<std::uint32_t>(Stream.size()));
    putU32(b.data() + 12, Source.process);
    putU32(b.data() + 16, Source.grid);
    b += Stream;
    return b;
}

// Stream and Source are assigned only after every check has passed, so a false result leaves both
// as the caller had them.
bool unwrapCells(const QByteArray& Block, QByteArray& Stream, TGridIdentity& Source)
{
    // The size test comes first: it covers the reads of all header fields below and keeps the
    // subtraction in the length check from going negative. A 30-byte block may declare at most 10
    // stream bytes.
    if (Block.size() < kEnvelopeHeader || std::memcmp(Block.constData(), kEnvelopeMagic, 4) != 0) return false;
    const char* p = Block.constData();
    if (getU32(p + 4) != 1) return false;
    const std::uint64_t n = getU32(p + 8);
    // The length is outside data: it must not reach past the block.
    if (n > std::uint64_t(Block.size() - kEnvelopeHeader)) return false;
    Source = TGridIdentity{getU32(p + 12), getU32(p + 16)};
    Stream = Block.mid(kEnvelopeHeader, static_cast<qsizetype>(n));
    return true;
}

namespace {

// Whether a text may be a wide, HTML or rich text (what cellValue converts).
bool hasCellMarks(QStringView T)
{
    // This is a cheap first filter and may say yes too often: "a < b" passes it, but cellValue
    // then looks for the exact marks and returns the text unchanged.
    return std::any_of(T.cbegin(), T.cend(), [](QChar ch) { return ch == u'|' || ch == u'<' || ch == u'{'; });
}

}  // namespace

// Writes one value of the text form that TTextReader::value reads back. Quotes are added just for
// a TAB or a line break, so a text such as 5" pipe goes out as it is, without doubled quotes.
void appendValue(QString& Out, QStringView Value, bool ExcelVT)
{
    bool quote = false;
    for (QChar ch : Value)
        if (ch == u'\t' || ch == u'\r' || ch == u'\n') {
            quote = true;
            break;
        }
    if (!quote) {
        Out += Value;
        return;
    }
    const QChar lineBreak = ExcelVT ? QChar(11) : QChar(u'\n');
    Out += u'"';
    const qsizetype n = Value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = Value[i];
        // Inside a quoted value a quote is doubled, which lets the reader tell it from the closing
        // one. The text a"b, CR LF, c is written as "a""b, LF, c".
        if (ch == u'"') {
            Out += QStringLiteral("\"\"");
        } else if (ch == u'\r') {
            Out += lineBreak;
            // CR LF is one line break, so its LF is skipped here and not written as a second one.
            if (i + 1 < n && Value[i + 1] == u'\n') ++i;
        } else if (ch == u'\n') {
            Out += lineBreak;
        } else {
            Out += ch;
        }
    }
    Out += u'"';
}

// Reads the value starting at i and returns the index of the TAB, line break or end behind it,
// without consuming that separator. With v null it just finds the end. The quoted branch appends
// to *v, so v has to come in empty.
qsizetype TTextReader::value(qsizetype i, QString* v) const
{
    const qsizetype n = t_.size();
    const auto isEnd = [&](qsizetype k) { return k >= n || t_[k] == u'\t' || t_[k] == u'\r' || t_[k] == u'\n'; };
    if (i < n && t_[i] == u'"') {
        // Quoted only when the quote closes right before a TAB, a line break or the end.
        qsizetype k = i + 1;
        bool closed = false;
        while (k < n) {
            // Lines end at every CR: a quoted value holds its line breaks as LF.
            if (t_[k] == u'\r') break;
            if (t_[k] == u'"') {
                // A doubled quote is content and both characters are skipped. The first single
                // quote ends the scan, and the value counts as quoted only if a separator or the
                // end follows at once: "a" b is plain text.
                if (k + 1 < n && t_[k + 1] == u'"') {
                    k += 2;
                    continue;
                }
                closed = isEnd(k + 1);
                break;
            }
            ++k;
        }
        // Foreign text keeps its quotes: only a value holding a TAB or a line break was quoted here.
        if (closed) {
            // With this test "abc" comes back as five characters including its quotes, while "a,
            // TAB, b" loses them and gives three. It mirrors the condition under which appendValue
            // adds quotes.
            bool held = false;
            for (qsizetype j = i + 1; j < k && !held; ++j)
                held = t_[j] == u'\t' || t_[j] == u'\r' || t_[j] == u'\n';
            closed = held;
        }
        if (closed) {
            if (!v) return k + 1;
            v->reserve(k - i);
            // Vertical tabs are line breaks in a value that holds an LF.
            bool lf = false;
            // The whole value is searched before any character is converted, because a vertical
            // tab may stand ahead of the LF that gives it its meaning.
            for (qsizetype j = i + 1; j < k && !lf; ++j) lf = t_[j] == u'\n';
            for (qsizetype j = i + 1; j < k; ++j) {
                const QChar ch = t_[j];
                if (ch == u'"') {
                    *v += u'"';
                    // The scan above stopped at the first undoubled quote, so a quote found before
                    // k is the first of a pair: one is written and its twin skipped.
                    ++j;
                } else if (ch == u'\r') {
                    *v += QStringLiteral("\r\n");
                    if (j + 1 < k && t_[j + 1] == u'\n') ++j;
                } else if (ch == u'\n' || (ch == QChar(11) && lf)) {
                    *v += QStringLiteral("\r\n");
                } else {
                    *v += ch;
                }
            }
            return k + 1;
        }
    }
    // Also the way out for a value that began with a quote but did not qualify: reading restarts
    // at i, so the opening quote stays in the text and the first TAB or line break ends the value.
    qsizetype k = i;
    while (!isEnd(k)) ++k;
    if (v) *v = t_.mid(i, k - i).toString();
    return k;
}

// Measures the text before anything is written, so that callers can grow the grid once. The column
// of a line's last piece gives its width, hence pieces that do not end a line are passed over.
TTextShape TTextReader::shape()
{
    TTextShape s;
    bool lastEmpty = false;
    walkImpl<false>([&](int line, int col, const QString&, bool eol, bool final, bool empty) {
        if (!eol) return;
        s.Lines = line + 1;
        s.MaxCols = std::max(s.MaxCols, col + 1);
        // An empty rest of the final piece is not written, so it grows nothing.
        s.GrowCols = std::max(s.GrowCols, final && empty ? col : col + 1);
        lastEmpty = final && col == 0 && empty;
    });
    // An empty final piece in column 0 is what remains after a closing line break; it counts in
    // Lines but not in WrittenLines, so it adds no row to the grid.
    s.WrittenLines = s.Lines - (lastEmpty ? 1 : 0);
    return s;
}

TTextDims textDimensions(QStringView Text)
{
    TTextDims d;
    int breaks = 0;
    int emptyLines = 0;
    TTextReader(Text).walk([&](int line, int col, const QString& v, bool eol, bool final) {
        if (!eol) return;
        d.Cols = std::max(d.Cols, col + 1);
        if (col == 0 && v.isEmpty()) ++emptyLines;
        // Only lines closed by a break raise this count, so a single line without one gives 0
        // rows. The max below keeps the result at 0 when the one line there is happens to be
        // empty.
        if (!final) breaks = line + 1;
    });
    d.Rows = std::max(0, breaks - emptyLines);
    return d;
}

bool offersText(const QMimeData& Data)
{
    // Qt answers text for a bare list of links too; only text the source offers counts here.
    const QStringList formats = Data.formats();
    // A prefix match, because the format name may carry parameters, as in
    // text/plain;charset=utf-8.
    return std::any_of(formats.begin(), formats.end(), [](const QString& f) { return f.startsWith(QStringLiteral("text/plain")); });
}

QString textOf(const QMimeData& Data)
{
    return offersText(Data) ? Data.text() : QString();
}

}  // namespace gridclip

using namespace gridclip;

namespace {

QClipboard* clipboard()
{
    return QGuiApplication::clipboard();
}

}  // namespace

namespace {

// The edit steps living per grid (GUI thread only).
std::unordered_map<const TZurIrovodUdav*, int>& livingSteps()
{
    static std::unordered_map<const TZurIrovodUdav*, int> steps;
    return steps;
}

}  // namespace

// Steps on one grid may nest, and only the outermost opens an undo sequence. In cutSelection the
// outer step raises the count to 1 and opens; each clearEditable inside finds it above 0 and
// joins, so the whole cut is undone at once.
TGridEditStep::TGridEditStep(TZurIrovodUdav& Grid, bool Lock) : g_(Grid), undo_(Grid.UndoRedo()), lock_(Lock)
{
    // The increment stands left of the && so that the step is counted even for a grid without
    // undo; the destructor decrements in either case.
    opened_ = livingSteps()[&g_]++ == 0 && undo_;
    if (opened_) undo_->StartSequence();
    if (lock_) g_.BeginUpdate();
}

TGridEditStep::~TGridEditStep()
{
    if (lock_) g_.EndUpdate();
    auto& steps = livingSteps();
    // The entry is removed with its last step, so the map holds no addresses of grids without
    // steps and a later grid at the same address starts from 0.
    if (const auto it = steps.find(&g_); it != steps.end() && --it->second <= 0) steps.erase(it);
    if (opened_ && undo_) undo_->StopSequence();
}

// ---------------------------------------------------------------------------------------------------------
// Copy

QString TGridClipboard::cellValue(int c, int r, bool* Converted)
{
    // c is a display column and is translated to the real one before any text is fetched.
    // Converted reports stripped HTML or rich text; decoding a wide text alone leaves it false,
    // and selectionToText then writes no vertical tabs.
    if (Converted) *Converted = false;
    const int rc = g_.DisplToRealCol(c);
    if (rc < 0) return {};
    QString t;
    g_.GetSaveCellText(rc, r, t);
    // Most cells hold none of the marks below: one pass over the text tells.
    if (!hasCellMarks(t)) return t;
    if (t.startsWith(QStringLiteral("|\\"))) t = DecodeWideCellText(t);
    // The test asks for a closing tag, so "a < b" or a lone opening tag is not stripped. With tags
    // to be kept, the text still goes on to the rich text test.
    if (!g_.Navigation().CopyHTMLTagsToClipboard() && t.contains(QStringLiteral("</"))) {
        t = g_.GetStrippedCell(rc, r);
        if (Converted) *Converted = true;
    } else if (t.contains(QStringLiteral("{\\"))) {
        t = g_.richPlainText(g_.Cells(rc, r));
        if (Converted) *Converted = true;
    }
    return t;
}

namespace {

// A stored text the copy takes as it stands, or null: a cell shown as stored whose save text is that text
// too (not empty, which may stand for a check box, and without the marks of wide, HTML and rich texts that
// cellValue converts).
std::optional<QStringView> storedValue(const TStoredTextReader& Stored, int RealCol, int StorageRow)
{
    if (RealCol < 0) return std::nullopt;
    const std::optional<QStringView> t = Stored.Text(RealCol, StorageRow);
    // A null result is no error: selectionToText then takes the slower way through cellValue,
    // which gives the same cell's text with its conversions.
    if (!t || t->isEmpty() || hasCellMarks(*t)) return std::nullopt;
    return t;
}

// The rows and columns of R a copy takes.
struct RangeWalk {
    // Display indexes in ascending order. selectionToText relies on that order when it steps
    // through rows beside the full range.
    std::vector<int> rows;
    std::vector<int> cols;
};

RangeWalk walkOf(TZurIrovodUdav& g, const TGridRect& R, bool Disjunct)
{
    RangeWalk w;
    TMouseActions& ma = g.MouseActions();
    for (int r = std::max(R.Top, 0); r <= R.Bottom && r < g.RowCount(); ++r) {
        // Rows are filtered only in a disjunct copy by rows. When column selection is on as well,
        // every row counts and the columns alone are filtered.
        bool counts = !Disjunct || !ma.DisjunctRowSelect() || ma.DisjunctColSelect();
        // A persistent row selection is kept by real row index, so the display row is translated
        // before it is asked for.
        if (!counts) counts = g.RowSelect(ma.RowSelectPersistent() ? g.RealRowIndex(r) : r);
        if (counts) w.rows.push_back(r);
    }
    for (int c = std::max(R.Left, 0); c <= R.Right && c < g.ColCount(); ++c)
        if (!Disjunct || !ma.DisjunctColSelect() || g.ColSelect(c)) w.cols.push_back(c);
    return w;
}

}  // namespace

QString TGridClipboard::selectionToText(const TGridRect& R, bool Disjunct)
{
    // Remembered for a later paste: CellsPasted is told where the copied range began.
    g_.exchange.FClipTopLeft = TPoint{R.Left, R.Top};
    g_.ExportNotification(esExportStart, -1);
    const RangeWalk w = walkOf(g_, R, Disjunct);
    // The spreadsheet form's vertical tabs are only for line breaks of stripped HTML and rich text, and only
    // where carriage returns count as lines.
    const bool excel = g_.ExcelClipboardFormat() && g_.MultilineCells();
    // Judged by the range, not by the rows chosen: a one-row range has no line break at its end,
    // while a disjunct copy that takes a single row out of several still gets one.
    const bool multiRow = R.Top < R.Bottom;
    QString out;
    // Room for typical short values up front: growing a text of millions of cells step by step copies it
    // again and again.
    out.reserve(qsizetype(w.rows.size()) * qsizetype(w.cols.size()) * 12);
    // Cells shown as stored are copied from where they are stored (see storedValue).
    const TStoredTextReader stored(g_);
    // (A formatted save text differs from the stored one only through the float format event.)
    const bool inPlace = stored.On() && !(g_.SaveVirtCells() && g_.OnGetFloatFormat) && !g_.OnSaveCell;
    // Translated once per column here rather than once per cell in the loop; realCols[k] belongs
    // to w.cols[k].
    std::vector<int> realCols;
    for (int c : w.cols) realCols.push_back(g_.DisplToRealCol(c));
    // Every row of the range is announced, also one a disjunct copy leaves out.
    std::size_t nextRow = 0;
    for (int r = std::max(R.Top, 0); r <= R.Bottom && r < g_.RowCount(); ++r) {
        g_.ExportNotification(esExportNewRow, r);
        // nextRow points at the next chosen row. With rows 2 and 5 chosen out of 2 to 5, rows 3
        // and 4 are announced and skipped, and the pointer waits at 5.
        if (nextRow >= w.rows.size() || w.rows[nextRow] != r) continue;
        ++nextRow;
        const int sr = inPlace ? stored.Store().RealRowOf(r) : -1;
        for (std::size_t k = 0; k < w.cols.size(); ++k) {
            const std::optional<QStringView> t = inPlace ? storedValue(stored, realCols[k], sr) : std::nullopt;
            if (t) {
                appendValue(out, *t, false);
            } else {
                bool converted = false;
                const QString v = cellValue(w.cols[k], r, &converted);
                // Vertical tabs need all three conditions. A cell that was stored with line breaks
                // and not converted keeps LF inside its quotes.
                appendValue(out, v, excel && converted && v.contains(u'\r'));
            }
            // A column left out of a disjunct copy adds nothing, so a TAB may end the row.
            if (w.cols[k] < R.Right) out += u'\t';
        }
        if (multiRow) out += QStringLiteral("\r\n");
    }
    g_.ExportNotification(esExportDone, -1);
    return out;
}

void TGridClipboard::copyRect(const TGridRect& R, bool Disjunct)
{
    auto* m = new QMimeData;
    m->setText(selectionToText(R, Disjunct));
    // This replaces the clipboard's whole content, so the text has to go first: the RTF and cell
    // formats are added to it afterwards, and the other order would lose them. Only the top left
    // cell is offered as RTF.
    clipboard()->setMimeData(m);
    TNavigation& nav = g_.Navigation();
    if (nav.AllowRTFClipboard()) g_.CopyCellAsRTF(R.Left, R.Top);
    if (g_.GetAllowFmtClipboard()) g_.CopyRectAsCells(R);
}

namespace {

// Adds one format to what the clipboard holds.
void addToClipboard(const QString& Mime, const QByteArray& Data)
{
    // The clipboard owns the object it hands out and drops it on setMimeData, so the old formats
    // are copied into a fresh object before that call. The new format is set last and so replaces
    // an older one of the same name.
    auto* m = new QMimeData;
    if (const QMimeData* old = clipboard()->mimeData())
        for (const QString& f : old->formats()) m->setData(f, old->data(f));
    m->setData(Mime, Data);
    clipboard()->setMimeData(m);
}

}  // namespace

void TGridClipboard::copyCellAsRTF(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0 || ACol >= g_.TotalColCount() || ARow >= g_.RowCount()) return;
    const QString rtf = g_.GetGridCell(ACol, ARow);
    if (rtf.contains(QStringLiteral("{\\"))) addToClipboard(QString::fromLatin1(kRtfMime), rtf.toLatin1());
}

void TGridClipboard::copyRectAsCells(const TGridRect& R)
{
    if (R.Left < 0 || R.Top < 0 || R.Right < R.Left || R.Bottom < R.Top) return;
    // The stream's own ID stays 0. The source grid is named in the envelope around it, and that is
    // what pasteCells compares.
    addToClipboard(cellsMime(), wrapCells(TGridCellStream(g_, 0).saveRectBytes(R), gridIdentity(&g_)));
}

void TGridClipboard::copySelection()
{
    // Done before any branch reads the selection, so that a merged cell is copied whole.
    g_.ExtendSelectionToMergedCells();
    TMouseActions& ma = g_.MouseActions();
    // The cell format carries one rectangle, so with it switched on disjunct rows or columns are
    // not picked out and the plain selection is copied.
    const bool fmt = g_.GetAllowFmtClipboard();
    if (ma.DisjunctRowSelect() && !fmt)
        copyRect(TGridRect{g_.FixedCols(), g_.SaveStartRow(), g_.ColCount() - g_.FixedRightCols() - 1, g_.SaveEndRow()}, true);
    else if (ma.DisjunctColSelect() && !fmt)
        copyRect(TGridRect{g_.SaveStartCol(), g_.SaveStartRow(), g_.SaveEndCol(), g_.SaveEndRow()}, true);
    else
        copyRect(g_.Selection(), false);
    g_.clip.FClipLastOp = coCopy;
}

void TGridClipboard::copyAll()
{
    copyRect(TGridRect{g_.SaveStartCol(), g_.SaveStartRow(), g_.SaveEndCol(), g_.SaveEndRow()}, false);
    g_.clip.FClipLastOp = coCopy;
}

void TGridClipboard::copyAsHTML()
{
    const TGridRect R{g_.SaveStartCol(), g_.SaveStartRow(), g_.SaveEndCol(), g_.SaveEndRow()};
    auto* m = new QMimeData;
    // The plain text is the range's text form, never the HTML with a clipboard header.
    m->setText(selectionToText(R, false));
    m->setHtml(TGridHtml(g_).clipboardDocument());
    clipboard()->setMimeData(m);
}

// ---------------------------------------------------------------------------------------------------------
// Cut

void TGridClipboard::clearEditable(const TGridRect& R, bool FreeProps, bool CellRulesOnly, bool MarkModified, bool Undo)
{
    // Clears the cells of R that may be edited, with R in display columns and clipped to the grid.
    // AllowClipboardAlways lifts the edit check altogether; otherwise CellRulesOnly asks
    // CanEditCell in place of IsEditable.
    const bool always = g_.Navigation().AllowClipboardAlways();
    const TGridEditStep step(g_, true);
    // Without Undo the cells are still cleared inside the step, but no change is registered.
    TAdvGridUndoRedo* undo = Undo ? step.undo() : nullptr;
    for (int c = std::max(R.Left, 0); c <= R.Right && c < g_.ColCount(); ++c) {
        const int rc = g_.DisplToRealCol(c);
        if (rc < 0) continue;
        for (int r = std::max(R.Top, 0); r <= R.Bottom && r < g_.RowCount(); ++r) {
            if (!always && !(CellRulesOnly ? g_.CanEditCell(rc, r) : g_.IsEditable(rc, r))) continue;
            const QString old = g_.Cells(rc, r);
            // An empty cell needs neither a write nor an undo entry, but it still reaches the
            // release of its properties below.
            if (!old.isEmpty()) {
                g_.SetCells(rc, r, QString());
                if (undo) undo->RegisterChange(rc, r, old, QString());
            }
            // Only the cells actually emptied give up their properties.
            if (FreeProps && g_.HasCellProperties(rc, r) && !g_.IsMergedCell(rc, r)) g_.FreeCellProperties(rc, r);
        }
    }
    // Every row of the clipped range is marked, also one in which no cell was cleared.
    if (MarkModified && g_.ShowModified().Enabled())
        for (int r = std::max(R.Top, 0); r <= R.Bottom && r < g_.RowCount(); ++r) g_.SetRowModified(r, true);
}

void TGridClipboard::cutAll()
{
    // The copy has to come first, while the cells still hold their texts. It also sets the last
    // operation to coCopy, which is why coCut is set at the end.
    copyAll();
    // The cut of the saved area is no undo step.
    clearEditable(TGridRect{g_.SaveStartCol(), g_.SaveStartRow(), g_.SaveEndCol(), g_.SaveEndRow()}, false, false, true, false);
    g_.clip.FClipLastOp = coCut;
}

void TGridClipboard::cutSelection()
{
    const TGridRect S = g_.Selection();
    copySelection();
    {
        // Disjunct rows or columns are cleared line by line, all as one undo step.
        const TGridEditStep step(g_, false);
        clearCut(S);
    }
    g_.clip.FClipLastOp = coCut;
    if (g_.OnCellsChanged) g_.OnCellsChanged(&g_, S);
    g_.Invalidate();
}

void TGridClipboard::clearCut(const TGridRect& S)
{
    // The cell format flag is handed on as FreeProps: properties are given up only when the format
    // that carries them is in use, while a text-only cut leaves them in the grid.
    TMouseActions& ma = g_.MouseActions();
    const bool fmt = g_.GetAllowFmtClipboard();
    if (ma.DisjunctRowSelect()) {
        for (int r = g_.FixedRows(); r < g_.RowCount(); ++r)
            if (g_.RowSelect(ma.RowSelectPersistent() ? g_.RealRowIndex(r) : r))
                clearEditable(TGridRect{g_.FixedCols(), r, g_.ColCount() - 1, r}, fmt);
    } else if (ma.DisjunctColSelect()) {
        for (int c = g_.FixedCols(); c < g_.ColCount(); ++c)
            // A cleared column marks no row modified: its rows keep their other cells.
            if (g_.ColSelect(c)) clearEditable(TGridRect{c, g_.FixedRows(), c, g_.RowCount() - 1}, fmt, false, false);
    } else {
        clearEditable(S, fmt);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Paste

bool TGridClipboard::mayWrite(int c, int r)
{
    if (g_.Navigation().AllowClipboardAlways()) return true;
    const int rc = g_.DisplToRealCol(c);
    return rc >= 0 && g_.IsEditable(rc, r);
}

bool TGridClipboard::writeValue(int c, int r, QString Value, int PlainCol)
{
    // A false result means that a before event refused the value. Value is the method's own copy,
    // so whatever a handler changes in it is what gets stored.
    bool Allow = true;
    if (Value.startsWith(QStringLiteral("|\\"))) {
        // Handlers of wide cells see the decoded text and may change it; it is encoded again on
        // the way into the cell.
        QString W = DecodeWideCellText(Value);
        if (g_.OnClipboardBeforePasteWideCell) g_.OnClipboardBeforePasteWideCell(&g_, c, r, W, Allow);
        if (!Allow) return false;
        g_.PasteCellText(c, r, EncodeWideCellText(W));
        if (g_.OnClipboardAfterPasteWideCell) g_.OnClipboardAfterPasteWideCell(&g_, c, r, W);
        return true;
    }
    if (g_.OnClipboardBeforePasteCell) g_.OnClipboardBeforePasteCell(&g_, c, r, Value, Allow);
    if (!Allow) return false;
    // PlainCol is the real column, or negative when the caller has not found the cell to be plain.
    // SetGridCell takes it, while the events and the repaint keep the display column c.
    if (PlainCol >= 0) {
        // What PasteCellText does for a plain cell.
        g_.SetGridCell(PlainCol, r, Value);
        if (PlainCol != c) g_.RepaintCell(c, r);
    } else {
        g_.PasteCellText(c, r, Value);
    }
    if (g_.OnClipboardAfterPasteCell) g_.OnClipboardAfterPasteCell(&g_, c, r, Value);
    return true;
}

void TGridClipboard::growForLines(int ARow, int Lines)
{
    // The footer row of a fixed-last-row floating footer stays the last row.
    const bool footer = g_.FloatingFooter().Visible() && g_.FloatingFooter().FooterStyle() == fsFixedLastRow;
    // With 10 rows, the last one a footer, the limit is 9. Three lines from row 8 need 11, so the
    // grid grows by 2 to 12 rows and the text fills rows 8 to 10, above the footer.
    const int limit = g_.RowCount() - (footer ? 1 : 0);
    // 64-bit, so the sum cannot overflow. Past MaxRowCount the grid does not grow at all, and the
    // callers drop the lines that find no row.
    const qint64 need = qint64(ARow) + Lines;
    if (need > limit && need - limit + g_.RowCount() <= TStringGrid::MaxRowCount)
        g_.SetRowCount(g_.RowCount() + int(need - limit));
}

int TGridClipboard::pasteText(int ACol, int ARow, int& Cols, int& Rows, const QString& Text)
{
    if (ACol < 0 || ARow < 0) return 0;
    TNavigation& nav = g_.Navigation();
    if (!g_.Options().Contains(Grids::goEditing) && !nav.AllowClipboardAlways() && !g_.MouseActions().RangeSelectAndEdit() &&
        !g_.EditDisable())
        return 0;
    TTextReader reader(Text);
    // The text is read twice: once to measure it, so that the grid can be resized before the first
    // write, and once to place the values.
    const TTextShape shape = reader.shape();
    Cols = 0;
    Rows = 0;
    int N = 0;
    // Starts as the anchor cell, so the notifications below name a valid range even if nothing was
    // written.
    TGridRect area{ACol, ARow, ACol, ARow};
    {
        // The block ends the step and the update lock before the notifications go out, so their
        // handlers see a finished grid.
        const TGridEditStep step(g_, true);
        // The grid grows once for the whole text, not row by row.
        if (nav.ClipboardPasteAction() == paInsert && shape.WrittenLines > 0) g_.InsertRows(ARow, shape.WrittenLines, true);
        if (nav.AllowClipboardRowGrow()) growForLines(ARow, shape.WrittenLines);
        if (nav.AllowClipboardColGrow() && ACol + shape.GrowCols > g_.ColCount() && ACol + shape.GrowCols <= kMaxPasteCols)
            g_.SetColCount(ACol + shape.GrowCols);
        const TGridImportState lineCode = g_.clip.FPasteAll ? isImportNewRow : isImportSelRow;
        // Cells that only take their text are written straight (PasteCellText records undo itself; a before
        // event may change the cell it is asked about).
        const TPlainCellWriter plain(g_);
        // While undo exists the direct way is closed, because it would store a text without
        // recording it.
        const bool plainOn = plain.On() && !step.undo() && !g_.OnClipboardBeforePasteCell;
        const bool always = nav.AllowClipboardAlways();
        reader.walk([&](int line, int col, const QString& v, bool eol, bool final) {
            const int r = ARow + line;
            if (col == 0) {
                Rows = line + 1;
                g_.ImportNotification(lineCode, r);
            }
            Cols = col + 1;
            // Counts each piece of the text, also those refused or outside the grid, so the result
            // is not the number of cells written.
            ++N;
            // A text that ends in a line break leaves an empty last piece. Pasted at row 5, "a"
            // and a break write row 5 and must not blank the cell in row 6.
            if (eol && final && v.isEmpty()) return;
            const int c = ACol + col;
            if (c >= g_.ColCount() || r >= g_.RowCount()) return;
            const int rc = plainOn ? g_.DisplToRealCol(c) : -1;
            if (rc >= 0 && plain.Plain(rc, r)) {
                if (!always && !plain.Editable(rc, r)) return;
                if (!writeValue(c, r, v, rc)) return;
            } else if (!mayWrite(c, r) || !writeValue(c, r, v)) {
                return;
            }
            area.Left = std::min(area.Left, c);
            area.Right = std::max(area.Right, c);
            area.Bottom = std::max(area.Bottom, r);
        });
    }
    g_.CellsPasted(g_.exchange.FClipTopLeft, area, g_.clip.FClipLastOp);
    // area holds display columns, as CellsPasted gets them; DoCellsChanged gets real ones.
    g_.DoCellsChanged(TGridRect{g_.DisplToRealCol(area.Left), area.Top, g_.DisplToRealCol(area.Right), area.Bottom});
    return N;
}

int TGridClipboard::pasteCells(int ACol, int ARow, int& Cols, int& Rows, const QByteArray& Envelope, TGridRect* Written)
{
    QByteArray stream;
    TGridIdentity source;
    if (ACol < 0 || ARow < 0 || !unwrapCells(Envelope, stream, source)) return 0;
    TNavigation& nav = g_.Navigation();
    const bool always = nav.AllowClipboardAlways();
    TAdvGridUndoRedo* undo = g_.UndoRedo();
    // The stream places its cells by real column, so the anchor is translated here; block and area
    // are kept in display columns.
    const int rc0 = g_.DisplToRealCol(ACol);
    if (rc0 < 0) return 0;
    int N = 0;
    // -1 means that no cell was accepted. The first one in Allow sets all four sides, and later
    // ones widen them.
    TGridRect area{-1, -1, -1, -1};
    TGridRect block{-1, -1, -1, -1};
    // Optional because the undo step may open only once the stream is checked and the size
    // accepted, and has to close at a chosen point in finish.
    std::optional<TGridEditStep> step;
    TCellPlaceGate gate;
    gate.Prepare = [&](int C, int R) {
        // Growth is bounded before anything changes; a block that cannot fit is refused whole.
        const qint64 needCols = qint64(ACol) + C;
        const qint64 needRows = qint64(ARow) + R;
        if (nav.AllowClipboardColGrow() && needCols > g_.ColCount() && needCols > kMaxPasteCols) return false;
        // Inserted rows come on top of those already there, so the present row count is added
        // before comparing with the limit. All refusals stand ahead of the first change to the
        // grid.
        if ((nav.AllowClipboardRowGrow() || nav.ClipboardPasteAction() == paInsert) &&
            needRows + (nav.ClipboardPasteAction() == paInsert ? g_.RowCount() : 0) > TStringGrid::MaxRowCount)
            return false;
        step.emplace(g_, false);
        g_.BeforePaste();
        if (nav.AllowClipboardColGrow() || nav.AllowClipboardRowGrow() || nav.ClipboardPasteAction() == paInsert) {
            if (nav.AllowClipboardColGrow() && needCols > g_.ColCount()) g_.SetColCount(int(needCols));
            if (nav.AllowClipboardRowGrow() && needRows > g_.RowCount()) g_.SetRowCount(int(needRows));
            Cols = g_.ColCount();
            Rows = g_.RowCount();
            if (nav.ClipboardPasteAction() == paInsert) g_.InsertRows(ARow, R, true);
        }
        N = C * R;
        block = TGridRect{ACol, ARow, ACol + C - 1, ARow + R - 1};
        return true;
    };
    gate.Allow = [&](int c, int r, QString& text) {
        if (r >= g_.RowCount() || c >= g_.TotalColCount()) return false;
        if (!always && !g_.IsEditable(c, r)) return false;
        const int dc = g_.DisplColIndex(c);
        // Allow runs before the text is placed, so the old one can still be read and registered
        // for undo here.
        const QString old = g_.GetGridCell(c, r);
        if (undo && old != text) undo->RegisterChange(c, r, old, text);
        if (area.Left < 0) area = TGridRect{dc, r, dc, r};
        area.Left = std::min(area.Left, dc);
        area.Right = std::max(area.Right, dc);
        area.Top = std::min(area.Top, r);
        area.Bottom = std::max(area.Bottom, r);
        return true;
    };
    platform::TMemoryStream ms(stream);
    bool prepared = false;
    // Closes the undo step and pairs AfterPaste with the BeforePaste made in Prepare. It does
    // nothing if Prepare refused or was not reached, since then there is nothing to close.
    auto finish = [&] {
        if (!prepared) return;
        step.reset();
        g_.AfterPaste();
    };
    try {
        // The copy is needed: gate.Prepare is replaced in the next statement, and a wrapper
        // calling it through gate would call itself without end.
        const auto prepare = gate.Prepare;
        gate.Prepare = [&](int C, int R) { return prepared = prepare(C, R); };
        TGridCellStream(g_, 0).loadAtPoint(QPoint(rc0, ARow), ms, &gate);
    } catch (...) {
        // A failure after Prepare can leave cells already placed, so the step is closed and
        // AfterPaste sent before the exception goes on to the caller.
        finish();
        throw;
    }
    g_.Invalidate();
    if (prepared) {
        // Cells copied from this grid report where their range began.
        const TPoint origin = source == gridIdentity(&g_) ? g_.exchange.FClipTopLeft : TPoint{-1, -1};
        g_.CellsPasted(origin, block, g_.clip.FClipLastOp);
    }
    // Called with the step still open, so edits a handler makes fall into the same undo sequence.
    if (area.Left >= 0) g_.DoCellsChanged(area);
    finish();
    if (Written) *Written = area;
    return N;
}

bool TGridClipboard::pasteOne(int ACol, int ARow, const QString& Value)
{
    if (ACol < 0 || ARow < 0 || ACol >= g_.ColCount() || ARow >= g_.RowCount() || !mayWrite(ACol, ARow)) return false;
    bool written = false;
    {
        const TGridEditStep step(g_, false);
        written = writeValue(ACol, ARow, Value);
    }
    if (written) {
        g_.PasteDone(TGridRect{ACol, ARow, ACol, ARow});
        const int rc = g_.DisplToRealCol(ACol);
        g_.DoCellsChanged(TGridRect{rc, ARow, rc, ARow});
    }
    return written;
}

int TGridClipboard::pasteData(int ACol, int ARow, int& Cols, int& Rows, const QMimeData& Data)
{
    TNavigation& nav = g_.Navigation();
    // The formats are tried from the richest to the plainest, and the first one present decides:
    // if the cell block is refused, neither RTF nor text is tried in its place.
    if (g_.UseCellsClipboardFormat() && Data.hasFormat(cellsMime()))
        return pasteCells(ACol, ARow, Cols, Rows, Data.data(cellsMime()));
    if (nav.AllowRTFClipboard()) {
        QByteArray rtf = Data.data(QString::fromLatin1(kRtfMime));
        if (rtf.isEmpty()) rtf = Data.data(QString::fromLatin1(kRtfMimeAlt));
        // The data may carry a terminating zero byte, which must not end up in the cell's text.
        if (const qsizetype z = rtf.indexOf('\0'); z >= 0) rtf.truncate(z);
        if (!rtf.isEmpty()) {
            const int rc = g_.DisplToRealCol(ACol);
            if (ACol >= 0 && ARow >= 0 && ACol < g_.ColCount() && ARow < g_.RowCount() && rc >= 0 && g_.IsEditable(rc, ARow)) {
                const TGridEditStep step(g_, false);
                g_.PasteCellText(ACol, ARow, QString::fromLatin1(rtf));
            }
            // Set to one cell even when that cell was not editable; the result 0 stands for an RTF
            // paste either way.
            Cols = 1;
            Rows = 1;
            return 0;
        }
    }
    const QString text = textOf(Data);
    if (!text.isEmpty()) return pasteText(ACol, ARow, Cols, Rows, text);
    return 0;
}

int TGridClipboard::pasteAt(int ACol, int ARow, int& Cols, int& Rows)
{
    const QMimeData* data = clipboard()->mimeData();
    if (!data) return 0;
    return pasteData(ACol, ARow, Cols, Rows, *data);
}

void TGridClipboard::pasteSelection()
{
    g_.ImportNotification(isImportStart, -1);
    g_.clip.FPasteAll = false;
    g_.ExtendSelectionToMergedCells();
    const TGridRect S = g_.Selection();
    // With whole-row selection the paste starts at the first column behind the fixed ones,
    // wherever the selection's left edge lies.
    const int c0 = g_.Options().Contains(Grids::goRowSelect) ? g_.FixedCols() : S.Left;
    int Cols = 0, Rows = 0;
    const int N = pasteAt(c0, S.Top, Cols, Rows);
    if (g_.Navigation().AllowSmartClipboard()) TGridSmartPaste(g_).run(N, Cols, Rows);
}

void TGridClipboard::pasteAll()
{
    g_.ImportNotification(isImportStart, -1);
    // pasteText reads this flag to announce its lines as isImportNewRow; it is taken back after
    // the paste so that later ones report isImportSelRow.
    g_.clip.FPasteAll = true;
    int Cols = 0, Rows = 0;
    pasteAt(g_.SaveStartCol(), g_.SaveStartRow(), Cols, Rows);
    g_.clip.FPasteAll = false;
    g_.ImportNotification(isImportDone, -1);
    g_.AllCellsChanged();
}

void TGridClipboard::setSelectionAsText(const QString& Value)
{
    const TGridRect S = g_.Selection();
    // An empty or unset selection has no anchor to write from, so nothing is changed.
    if (S.Left < 0 || S.Top < 0) return;
    TTextReader reader(Value);
    const TTextShape shape = reader.shape();
    // The grid always grows to take the text.
    if (S.Left + shape.MaxCols > g_.ColCount() && S.Left + shape.MaxCols <= kMaxPasteCols) g_.SetColCount(S.Left + shape.MaxCols);
    growForLines(S.Top, shape.WrittenLines);
    int maxC = S.Left, maxR = S.Top;
    g_.BeginUpdate();
    reader.walk([&](int line, int col, const QString& v, bool eol, bool final) {
        // As in pasteText, the empty rest after a closing line break writes nothing. Here neither
        // edit rules nor clipboard events are consulted: each value inside the grid is stored.
        if (eol && final && v.isEmpty()) return;
        const int c = S.Left + col, r = S.Top + line;
        if (c >= g_.ColCount() || r >= g_.RowCount()) return;
        g_.SetGridCell(c, r, v);
        maxC = std::max(maxC, c);
        maxR = std::max(maxR, r);
    });
    g_.EndUpdate();
    g_.DoCellsChanged(TGridRect{g_.DisplToRealCol(S.Left), S.Top, g_.DisplToRealCol(maxC), maxR});
}
