// The grid's clipboard engine: the text form of a range, the formats put on the clipboard (text, HTML, RTF
// and the grid's own cell format), cut, and the pastes of each format. The grid's clipboard operations are
// thin calls into it; drag and drop reuses its formats and its pastes.
//
// Text form: values TAB-separated, rows ended by CR LF when the range has more than one row. A value
// holding a TAB or a line break is written inside double quotes with inner quotes doubled and each line
// break (CR LF, CR or LF) as one LF (ExcelClipboardFormat: as character 11). The reader is the same state
// machine: a value is unquoted only when it starts with a quote that closes, within its line, before a
// TAB, a line break or the end, and holds a TAB or an LF; inside it "" is a quote and each LF (and, in a
// value with an LF, each character 11) becomes the grid's CR LF. Anything else is taken as it stands.
//
// Cell format envelope of the clipboard: "ZGCE", u32 version 1, u32 n, u32 process id,
// u32 grid id, then the n bytes of the binary cell stream; a block whose n exceeds what follows is refused.
#pragma once

#include "controls/grid_data/AdvGrid_clipstate.h"
#include "platform/GridCellStore.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>

class QMimeData;
class TAdvGridUndoRedo;
class TZurIrovodUdav;

namespace gridclip {

// MIME types besides text/plain, and the stream inside the envelope.
QString cellsMime();
QString columnMime();
inline constexpr const char* kHtmlMime = "text/html";
inline constexpr const char* kRtfMime = "text/rtf";
inline constexpr const char* kRtfMimeAlt = "application/rtf";

// The identity of a grid in this process, as the envelope carries it.
struct TGridIdentity {
    std::uint32_t process = 0;
    std::uint32_t grid = 0;
    bool operator==(const TGridIdentity&) const = default;
};
TGridIdentity gridIdentity(const TZurIrovodUdav* Grid);

QByteArray wrapCells(const QByteArray& Stream, TGridIdentity Source);
// False for a block that is not a whole envelope of version 1.
bool unwrapCells(const QByteArray& Block, QByteArray& Stream, TGridIdentity& Source);

// One value of the text form (quoted when needed).
void appendValue(QString& Out, QStringView Value, bool ExcelVT);

// Shape of a text form: Lines counts every line, the empty piece after a final line break included;
// MaxCols the most values on a line; WrittenLines the lines that carry something to write (all but an
// empty final piece).
struct TTextShape {
    int Lines = 0;
    int MaxCols = 0;
    int WrittenLines = 0;
    // The columns a paste grows to take: MaxCols less an empty rest of the final piece.
    int GrowCols = 0;
};

// Walks a text form value by value: F(line, column, value, lastOfLine, finalPiece).
class TTextReader {
public:
    explicit TTextReader(QStringView Text) : t_(Text) {}
    template <class F>
    void walk(F&& f)
    {
        walkImpl<true>([&](int line, int col, const QString& v, bool eol, bool final, bool) { f(line, col, v, eol, final); });
    }
    TTextShape shape();

private:
    // Build false: values are only measured (v stays empty; Empty tells whether the value took no
    // characters), for a count of the text's shape without a string per value.
    template <bool Build, class F>
    void walkImpl(F&& f)
    {
        const qsizetype n = t_.size();
        qsizetype i = 0;
        int line = 0;
        for (;;) {
            int col = 0;
            for (;;) {
                QString v;
                const qsizetype end = value(i, Build ? &v : nullptr);
                const bool empty = end == i;
                i = end;
                const bool eol = i >= n || t_[i] == u'\r' || t_[i] == u'\n';
                const bool final = i >= n;
                f(line, col, v, eol, final, empty);
                if (!eol) {
                    ++i;  // the TAB
                    ++col;
                    continue;
                }
                break;
            }
            if (i >= n) return;
            if (t_[i] == u'\r' && i + 1 < n && t_[i + 1] == u'\n') ++i;
            ++i;
            ++line;
        }
    }
    // Reads the value starting at i (into v when given); returns the index of the TAB, line break or end
    // after it.
    qsizetype value(qsizetype i, QString* v) const;
    QStringView t_;
};

// Dimensions a text drop uses (TTextDims).
TTextDims textDimensions(QStringView Text);

// Whether Data carries plain text of its own (not only text Qt derives from its links).
bool offersText(const QMimeData& Data);
// The text a paste or a drop takes from Data: its plain text.
QString textOf(const QMimeData& Data);

}  // namespace gridclip

// One undo step of the grid's UndoRedo (when it has one) while the object lives, with the grid's update
// lock when Lock; both are released also when the work inside raises. A step made while another of the
// same grid lives joins it: the outermost is the one undo step.
class TGridEditStep {
public:
    TGridEditStep(TZurIrovodUdav& Grid, bool Lock);
    ~TGridEditStep();
    TGridEditStep(const TGridEditStep&) = delete;
    TGridEditStep& operator=(const TGridEditStep&) = delete;
    TAdvGridUndoRedo* undo() const { return undo_; }

private:
    TZurIrovodUdav& g_;
    QPointer<TAdvGridUndoRedo> undo_;
    bool lock_;
    bool opened_ = false;
};

class TGridClipboard {
public:
    explicit TGridClipboard(TZurIrovodUdav& Grid) : g_(Grid) {}

    // One cell's value before quoting (displayed column c); Converted tells whether it is the plain text
    // of an HTML cell stripped of its tags or of a rich-text cell.
    QString cellValue(int c, int r, bool* Converted = nullptr);
    QString selectionToText(const TGridRect& R, bool Disjunct);
    void copyRect(const TGridRect& R, bool Disjunct);
    void copySelection();
    void copyAll();
    void copyAsHTML();
    void cutSelection();
    void cutAll();
    // Empties the editable cells of a displayed rectangle (all with AllowClipboardAlways) as one undo step;
    // with FreeProps their properties go too. Rows of the rectangle are marked modified. CellRulesOnly asks
    // only the cells' own rules (read-only cells, the editable query), not the grid's editing switch: a
    // move drag starts only from a grid that does not edit in place.
    void clearEditable(const TGridRect& R, bool FreeProps, bool CellRulesOnly = false, bool MarkModified = true, bool Undo = true);
    void copyCellAsRTF(int ACol, int ARow);
    void copyRectAsCells(const TGridRect& R);

    int pasteAt(int ACol, int ARow, int& Cols, int& Rows);
    int pasteData(int ACol, int ARow, int& Cols, int& Rows, const QMimeData& Data);
    int pasteText(int ACol, int ARow, int& Cols, int& Rows, const QString& Text);
    // The cell format: bounded growth, editable cells only (unless AllowClipboardAlways), the before and
    // after events, one undo step. A malformed stream raises and changes nothing; an envelope that does
    // not hold its stream whole, or a block too large for the grid, is refused (0).
    int pasteCells(int ACol, int ARow, int& Cols, int& Rows, const QByteArray& Envelope, TGridRect* Written = nullptr);
    // One cell (displayed column): RTF or a URL written through the editability test and the events.
    bool pasteOne(int ACol, int ARow, const QString& Value);
    void pasteSelection();
    void pasteAll();
    void setSelectionAsText(const QString& Value);

    // The most columns a paste may grow the grid to.
    static constexpr int kMaxPasteCols = 16384;

private:
    void clearCut(const TGridRect& S);
    bool mayWrite(int c, int r);
    // Fires the before event (wide or plain), writes, and fires the after event; false when refused. A
    // PlainCol (the real column of a cell TPlainCellWriter finds plain) is written straight.
    bool writeValue(int c, int r, QString Value, int PlainCol = -1);
    void growForLines(int ARow, int Lines);
    TZurIrovodUdav& g_;
};
