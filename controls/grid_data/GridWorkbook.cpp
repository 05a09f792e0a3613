// Workbook readers: .xlsx and .ods streamed from their zip archives through QXmlStreamReader, .xls through
// libfreexl.
#include "controls/grid_data/GridWorkbook.h"

#include "controls/grid_data/GridZip.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>

#include <freexl.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

namespace gridbook {

namespace {

// What one part may inflate to: ten times the largest sheet this reader takes in ordinary use.
constexpr qint64 MaxPartBytes = qint64(1) << 30;
// Cap for the parts that carry no cell text: relationships, workbook, styles and settings. Sheets,
// shared strings and content.xml are read under the larger MaxPartBytes.
constexpr qint64 MaxSmallPartBytes = qint64(64) << 20;

// Raises Error with Why as UTF-8 text. It does not return, so a function with a result, such as
// openBook, may end in a call to it.
[[noreturn]] void fail(const QString& Why)
{
    throw Error(Why.toStdString());
}

// Streams a part through the XML reader; OnToken sees each token and returns false to stop. A part that is
// not well-formed XML, or that ends before its root element does, fails.
void parseXml(const gridzip::TZipReader& Zip, const QString& Name, qint64 Limit,
              const std::function<bool(QXmlStreamReader&)>& OnToken, bool Namespaces = true)
{
    QXmlStreamReader x;
    x.setNamespaceProcessing(Namespaces);
    bool stop = false;
    int depth = 0;
    bool rootClosed = false;
    // The archive hands the part over in chunks that can cut a tag in two, so the tokens are
    // drained after each chunk and the reader keeps its state between calls.
    auto pump = [&] {
        while (!stop && !rootClosed) {
            x.readNext();
            if (x.hasError()) {
                // Running out of input in mid-document means here that this chunk is used up: pump
                // returns and the next addData resumes. A part that is really cut short is caught
                // after the streaming, when neither stop nor rootClosed is set.
                if (x.error() == QXmlStreamReader::PrematureEndOfDocumentError) return;
                fail(QStringLiteral("%1: %2").arg(Name, x.errorString()));
            }
            if (x.isStartElement()) ++depth;
            if (!OnToken(x)) stop = true;
            // depth counts the open elements, so <a><b/></a> goes 1, 2, 1, 0 and the 0 marks the
            // end of the root. OnToken has already seen the closing token by then.
            if (x.isEndElement() && --depth == 0) rootClosed = true;
        }
    };
    Zip.stream(Name, Limit, [&](const char* d, qsizetype n) {
        x.addData(QByteArray(d, n));
        pump();
        // False tells the archive to stop delivering. After a stop asked for by OnToken, the
        // remainder of the part is not parsed, which is what makes reading just the head of a
        // large sheet cheap.
        return !stop && !rootClosed;
    });
    if (!stop && !rootClosed) fail(Name + QStringLiteral(": ends early"));
}

// One cell's text may hold a million characters; a longer one is a damaged or hostile file.
constexpr qsizetype MaxTextChars = qsizetype(1) << 20;

// Adds one piece of text under the length limit. A single cell's text can arrive as many tokens,
// so the check is on the running total and comes before the append.
void appendText(QString& Text, QStringView More)
{
    if (Text.size() + More.size() > MaxTextChars) fail(QStringLiteral("text too long"));
    Text += More;
}

// Value of the first attribute with this local name, whatever its prefix; a null string when there
// is none. Number conversions on that null string give 0, which several callers rely on as their
// default.
QString attr(const QXmlStreamReader& x, QLatin1StringView Local)
{
    for (const QXmlStreamAttribute& a : x.attributes())
        if (a.name() == Local) return a.value().toString();
    return QString();
}

// Tells an absent attribute from one that is present but empty, which the callers of attr cannot
// see from an isEmpty test.
bool hasAttr(const QXmlStreamReader& x, QLatin1StringView Local)
{
    for (const QXmlStreamAttribute& a : x.attributes())
        if (a.name() == Local) return true;
    return false;
}

// The local part of a qualified name (sheets are read without namespace processing, which costs a third
// of the time).
QStringView localName(QStringView Qualified)
{
    // "x:row" gives "row", and a name without a colon comes back whole. The result is a view into
    // the argument, so it lives no longer than the reader's current token.
    const qsizetype colon = Qualified.lastIndexOf(u':');
    return colon < 0 ? Qualified : Qualified.mid(colon + 1);
}

// "AB12" → (12, 28); false for anything else, or outside the largest worksheet.
bool parseCellRef(QStringView Ref, int& Row, int& Col)
{
    // Reads an optional "$", letters, another optional "$" and digits, and must end exactly at the
    // end of the text. Row and Col are written at the very end, so on failure the caller's values
    // stay as they were; readSheet and xlsxActiveRow pass in defaults.
    qsizetype i = 0;
    qint64 col = 0, row = 0;
    if (i < Ref.size() && Ref[i] == u'$') ++i;
    const qsizetype letters = i;
    while (i < Ref.size() && Ref[i].isLetter() && Ref[i].unicode() < 128) {
        // Base 26 with digits 1 to 26: for "AB", A gives 1, then 1 * 26 + 2 = 28. Testing the
        // limit after each letter keeps a long run of letters from overflowing; the row digits are
        // treated likewise.
        col = col * 26 + (Ref[i].toUpper().unicode() - 'A' + 1);
        if (col > MaxCols) return false;
        ++i;
    }
    if (i == letters) return false;
    if (i < Ref.size() && Ref[i] == u'$') ++i;
    const qsizetype digits = i;
    while (i < Ref.size() && Ref[i] >= u'0' && Ref[i] <= u'9') {
        row = row * 10 + (Ref[i].unicode() - '0');
        if (row > MaxRows) return false;
        ++i;
    }
    if (i == digits || i != Ref.size() || row < 1) return false;
    Row = static_cast<int>(row);
    Col = static_cast<int>(col);
    return true;
}

// Converts the whole trimmed text to a finite number, without regard to locale. Empty text,
// trailing characters, a value out of range, "inf" and "nan" all give false. Value may have been
// written even then, so callers must test the result first.
bool parseNumber(QStringView Text, double& Value)
{
    // A number's text is short: it is narrowed on the stack (every cell of a sheet comes through here); a
    // longer one on the heap.
    Text = Text.trimmed();
    char buf[64];
    QByteArray longer;
    const char* begin = buf;
    const char* end = nullptr;
    if (Text.size() > qsizetype(sizeof buf)) {
        longer = Text.toLatin1();
        begin = longer.constData();
        end = begin + longer.size();
    } else {
        const qsizetype n = asciiChars(Text, buf, sizeof buf);
        if (n < 0) return false;
        end = buf + n;
    }
    // from_chars stops at the first character it cannot use, so "2024-01-02" would yield 2024;
    // comparing r.ptr with end rejects such partial matches.
    const auto r = std::from_chars(begin, end, Value);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(Value);
}

// Bounds of the used range while cells arrive.
struct Bounds {
    // Rows and columns count from 1, so firstRow == 0 means that nothing has been added yet.
    int firstRow = 0, firstCol = 0, lastRow = 0, lastCol = 0;
    void add(int r, int c, int r2, int c2)
    {
        if (firstRow == 0) {
            firstRow = r, firstCol = c, lastRow = r2, lastCol = c2;
            return;
        }
        firstRow = std::min(firstRow, r), firstCol = std::min(firstCol, c);
        lastRow = std::max(lastRow, r2), lastCol = std::max(lastCol, c2);
    }
};

// Last step of the three readers: widens the bounds by the cells, checks the size, puts the cells
// in row-major order and builds the address. B may already hold the sheet's declared dimension, so
// the address can cover more than the filled cells.
TBookSheet finish(TBookCells&& Cells, Bounds B)
{
    for (const TBookCell& c : Cells) B.add(c.row, c.col, c.row, c.col);
    // The area is computed in 64 bits, since rows times columns can exceed an int. A range that
    // reaches the last column is exempt from this test; the number of stored cells is still
    // limited by addCell.
    if (B.firstRow && qint64(B.lastRow - B.firstRow + 1) * (B.lastCol - B.firstCol + 1) > MaxCells &&
        B.lastCol != MaxCols)
        fail(QStringLiteral("sheet too large"));
    const auto before = [](const TBookCell& a, const TBookCell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; };
    // Sheets are usually written in order, so the sort is mostly skipped. A stable sort keeps two
    // entries for the same cell in the order in which they arrived.
    if (!std::is_sorted(Cells.begin(), Cells.end(), before)) std::stable_sort(Cells.begin(), Cells.end(), before);
    TBookSheet s;
    s.address = B.firstRow ? rangeAddress(B.firstRow, B.firstCol, B.lastRow, B.lastCol) : QStringLiteral("$A$1");
    s.cells = std::move(Cells);
    return s;
}

// Stores one cell and enforces MaxCells as cells arrive, before the list can outgrow the limit.
// Row and Col count from 1; Text is moved from.
void addCell(TBookCells& Cells, int Row, int Col, QString&& Text)
{
    if (static_cast<qint64>(Cells.size()) >= MaxCells) fail(QStringLiteral("too many cells"));
    Cells.push_back(TBookCell{Row, Col, std::move(Text)});
}

// ---------------------------------------------------------------------------------------------------------
// Office Open XML

// Built-in number formats that show dates or times.
bool builtinDateFormat(int Id)
{
    // Consulted by loadStyles for format numbers that the workbook does not define itself; a
    // definition in the file takes precedence.
    return (Id >= 14 && Id <= 22) || (Id >= 45 && Id <= 47) || (Id >= 27 && Id <= 36) || (Id >= 50 && Id <= 58);
}

// A format code that shows a date or a time: d, m, y, h or s outside quotes, brackets and escapes.
bool dateFormatCode(const QString& Code)
{
    // Scans the code until something decides. 0.0" days" gives false because the letters are
    // quoted, [Red]0.00 gives false because the bracket is skipped, and yyyy-mm gives true at its
    // first letter.
    bool quoted = false;
    for (qsizetype i = 0; i < Code.size(); ++i) {
        const QChar ch = Code[i];
        if (quoted) {
            quoted = ch != u'"';
            continue;
        }
        if (ch == u'"') quoted = true;
        else if (ch == u'\\' || ch == u'_' || ch == u'*') ++i;
        else if (ch == u'[') {
            // A bracket usually holds a colour, a condition or a locale and is skipped whole. [h],
            // [mm] and the like show elapsed time and therefore count as a time format. Without a
            // closing bracket the code is taken as no date.
            const qsizetype end = Code.indexOf(u']', i);
            if (end < 0) return false;
            const QString inner = Code.mid(i + 1, end - i - 1).toLower();
            if (inner == u"h" || inner == u"hh" || inner == u"m" || inner == u"mm" || inner == u"s" || inner == u"ss") return true;
            i = end;
        } else if (ch == u';') return false;  // only the first section decides
        else {
            const char16_t l = ch.toLower().unicode();
            if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u's') return true;
        }
    }
    return false;
}

// Resolves a relationship target against the folder of the part Base. "xl/workbook.xml" with
// "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml". A leading "/" means the archive root,
// and the slash is dropped because part names are stored without it.
QString joinPath(const QString& Base, QString Target)
{
    if (Target.startsWith(u'/')) return Target.mid(1);
    QString dir = Base.left(Base.lastIndexOf(u'/') + 1);
    while (Target.startsWith(QLatin1StringView("../"))) {
        Target.remove(0, 3);
        // Drops the trailing slash and then the last folder: "xl/worksheets/" becomes "xl/". At
        // the root dir is empty and both steps leave it empty, so surplus "../" stay at the root.
        dir.chop(1);
        dir = dir.left(dir.lastIndexOf(u'/') + 1);
    }
    return dir + Target;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the empty name gives "_rels/.rels",
// the relationships of the package itself.
QString relsOf(const QString& Part)
{
    const qsizetype slash = Part.lastIndexOf(u'/');
    return Part.left(slash + 1) + QStringLiteral("_rels/") + Part.mid(slash + 1) + QStringLiteral(".rels");
}

// Id → target part of a relationships part (empty when there is none).
QHash<QString, QString> readRels(const gridzip::TZipReader& Zip, const QString& Part, QString* OfficeDocument = nullptr)
{
    QHash<QString, QString> out;
    const QString rels = relsOf(Part);
    if (!Zip.has(rels)) return out;
    parseXml(Zip, rels, MaxSmallPartBytes, [&](QXmlStreamReader& x) {
        if (x.isStartElement() && x.name() == u"Relationship") {
            const QString target = joinPath(Part, attr(x, QLatin1StringView("Target")));
            // Targets are stored already resolved to part names in the archive. If an Id occurs
            // twice, the later one replaces the earlier.
            out.insert(attr(x, QLatin1StringView("Id")), target);
            if (OfficeDocument && attr(x, QLatin1StringView("Type")).endsWith(QLatin1StringView("/officeDocument")))
                *OfficeDocument = target;
        }
        return true;
    });
    return out;
}

}  // namespace

// Finds the parts of the workbook: the package relationships name the workbook part, and that
// part's own relationships turn sheet ids into part names. names and parts get one entry per sheet
// element and share the same index.
TXlsxLayout xlsxLayout(const gridzip::TZipReader& Zip)
{
    TXlsxLayout l;
    readRels(Zip, QString(), &l.workbookPart);
    // Packages that do not declare their main part get the customary name, which must then exist.
    if (l.workbookPart.isEmpty()) l.workbookPart = QStringLiteral("xl/workbook.xml");
    if (!Zip.has(l.workbookPart)) fail(QStringLiteral("no workbook part"));
    const QHash<QString, QString> rels = readRels(Zip, l.workbookPart);
    parseXml(Zip, l.workbookPart, MaxSmallPartBytes, [&](QXmlStreamReader& x) {
        if (!x.isStartElement()) return true;
        if (x.name() == u"sheet") {
            QString id;
            // The relationship id normally carries a prefix (r:id), so it is matched by its local
            // name; sheetId has a different local name and is not mistaken for it.
            for (const QXmlStreamAttribute& a : x.attributes())
                if (a.name() == u"id") id = a.value().toString();
            l.names << attr(x, QLatin1StringView("name"));
            // An unknown id yields an empty part name. The entry stays in the list so the indexes
            // keep matching, and isWorksheet reports false for it.
            l.parts << rels.value(id);
        } else if (x.name() == u"workbookView" && l.active < 0) {
            l.active = attr(x, QLatin1StringView("activeTab")).toInt();
        } else if (x.name() == u"workbookPr") {
            const QString v = attr(x, QLatin1StringView("date1904"));
            l.date1904 = v == u"1" || v == u"true";
        }
        return true;
    });
    // No workbookView, or an activeTab outside the list of sheets, falls back to the first sheet.
    if (l.active < 0 || l.active >= l.names.size()) l.active = 0;
    for (auto it = rels.begin(); it != rels.end(); ++it) {
        if (it.value().endsWith(QLatin1StringView("sharedStrings.xml"))) l.sharedPart = it.value();
        if (it.value().endsWith(QLatin1StringView("styles.xml"))) l.stylesPart = it.value();
    }
    return l;
}

// Row of the sheet's active cell, or 1 when the part is missing, has no selection or gives an
// unreadable reference.
int xlsxActiveRow(const gridzip::TZipReader& Zip, const QString& SheetPart)
{
    int row = 1;
    if (!Zip.has(SheetPart)) return row;
    parseXml(Zip, SheetPart, MaxPartBytes, [&](QXmlStreamReader& x) {
        if (!x.isStartElement()) return true;
        // The selection stands before the cell data in a worksheet, so reaching sheetData settles
        // that there is none and spares reading the cells.
        if (x.name() == u"sheetData") return false;
        if (x.name() == u"selection") {
            int r = 1, c = 1;
            if (parseCellRef(attr(x, QLatin1StringView("activeCell")), r, c)) row = r;
            return false;
        }
        return true;
    });
    return row;
}

namespace {

// Reads .xlsx. The constructor reads just the layout; shared strings and styles are loaded by the
// first readSheet and kept for later ones, which is why those members are mutable.
class XlsxReader final : public TBookReader {
public:
    explicit XlsxReader(const QByteArray& Bytes) : zip_(Bytes)
    {
        const TXlsxLayout l = xlsxLayout(zip_);
        names_ = l.names;
        parts_ = l.parts;
        active_ = l.active;
        date1904_ = l.date1904;
        sharedPart_ = l.sharedPart;
        stylesPart_ = l.stylesPart;
    }

    QStringList sheetNames() const override { return names_; }
    // Sheet entries can also be chart sheets and the like, so the test goes by the part's folder
    // and by the part being in the archive.
    bool isWorksheet(int Index) const override
    {
        return Index >= 0 && Index < parts_.size() && parts_[Index].contains(QLatin1StringView("worksheets/")) &&
               zip_.has(parts_[Index]);
    }
    int activeSheet() const override { return active_; }

    // Streams one sheet with a small state machine: row and cell starts set the position, v and t
    // elements collect the text, and the end of a cell converts and stores it. An index that is no
    // worksheet gives an empty sheet at $A$1 instead of an error.
    TBookSheet readSheet(int Index) const override
    {
        if (!isWorksheet(Index)) return finish({}, {});
        // Both tables must be in place before the cells are parsed, because cellText looks up
        // string and style indexes in them.
        loadShared();
        loadStyles();
        TBookCells cells;
        Bounds b;
        int row = 0, col = 0, style = 0;
        CellType type = CellType::Number;
        // Reused for every cell: its characters stay allocated between cells.
        QString value;
        bool inValue = false, inCell = false, inPhonetic = false, hasValue = false;
        parseXml(
            zip_, parts_[Index], MaxPartBytes,
            [&](QXmlStreamReader& x) {
                switch (x.tokenType()) {
                case QXmlStreamReader::StartElement: {
                    const QStringView n = localName(x.qualifiedName());
                    if (n == u"c") {
                        inCell = true;
                        hasValue = false;
                        value.resize(0);
                        QStringView ref, t, st;
                        const QXmlStreamAttributes attrs = x.attributes();
                        for (const QXmlStreamAttribute& a : attrs) {
                            const QStringView an = a.qualifiedName();
                            if (an == u"r") ref = a.value();
                            else if (an == u"t") t = a.value();
                            else if (an == u"s") st = a.value();
                        }
                        // References are optional: a cell without one goes to the right of the
                        // previous cell, so after B3 comes C3. parseCellRef overwrites these
                        // defaults only when it succeeds.
                        int r = row, c = col + 1;
                        if (!ref.isEmpty() && !parseCellRef(ref, r, c)) fail(QStringLiteral("bad cell reference"));
                        // r is still 0 when a cell without a reference turns up before any row; c
                        // can pass the limit by counting on from the last column.
                        if (r < 1 || c > MaxCols) fail(QStringLiteral("cell outside the sheet"));
                        row = r, col = c;
                        type = cellType(t);
                        style = st.toInt();
                    } else if (n == u"row") {
                        const QXmlStreamAttributes attrs = x.attributes();
                        const QStringView r = attrs.value(QLatin1StringView("r"));
                        bool ok = true;
                        // A row without a number follows the previous one. Resetting col to 0
                        // below makes its first cell without a reference land in column 1.
                        const qint64 v = r.isEmpty() ? qint64(row) + 1 : r.toLongLong(&ok);
                        if (!ok || v < 1 || v > MaxRows) fail(QStringLiteral("row outside the sheet"));
                        row = static_cast<int>(v);
                        col = 0;
                    } else if (inCell && (n == u"v" || n == u"t")) {
                        // Phonetic runs repeat the text as a reading aid and are left out. value
                        // is cleared at the start of the cell and not here, so the runs of a rich
                        // inline text join up. Formula text lies in another element and is not
                        // collected.
                        if (!inPhonetic) inValue = true, hasValue = true;
                    } else if (n == u"rPh") {
                        inPhonetic = true;
                    } else if (n == u"dimension") {
                        const QString ref = x.attributes().value(QLatin1StringView("ref")).toString();
                        const qsizetype colon = ref.indexOf(u':');
                        int r1, c1, r2, c2;
                        // A dimension past the sheet's limits is a damaged or hostile file.
                        if (colon < 0 ? parseCellRef(ref, r1, c1) && (r2 = r1, c2 = c1, true)
                                      : parseCellRef(QStringView(ref).left(colon), r1, c1) &&
                                            parseCellRef(QStringView(ref).mid(colon + 1), r2, c2)) {
                            // A1 alone says nothing about the extent, as an empty sheet can
                            // declare it too, so it is left out of the bounds. A reversed range is
                            // also passed over without failing.
                            if (r1 <= r2 && c1 <= c2 && !(r1 == 1 && c1 == 1 && r2 == 1 && c2 == 1)) {
                                b.add(r1, c1, r2, c2);
                            }
                        } else if (!ref.isEmpty()) {
                            fail(QStringLiteral("bad dimension ") + ref);
                        }
                    }
                    break;
                }
                case QXmlStreamReader::Characters:
                    if (inValue) appendText(value, x.text());
                    break;
                case QXmlStreamReader::EndElement: {
                    const QStringView n = localName(x.qualifiedName());
                    if (n == u"v" || n == u"t") inValue = false;
                    else if (n == u"rPh") inPhonetic = false;
                    else if (n == u"c") {
                        inCell = false;
                        // Cells that carry only a format have no v or t and are not stored. A null
                        // text from cellText also leaves the cell out.
                        if (hasValue) {
                            QString text = cellText(type, style, value);
                            if (!text.isNull()) addCell(cells, row, col, std::move(text));
                        }
                    }
                    break;
                }
                default: break;
                }
                return true;
            },
            false);
        return finish(std::move(cells), b);
    }

private:
    // Null for values that are left out (errors, unknown shared strings).
    enum class CellType { Number, Shared, Text, Boolean, Error };
    // Any unlisted type, and an absent one, counts as a number. If its text is not numeric,
    // cellText hands that text back as it stands.
    static CellType cellType(QStringView T)
    {
        if (T == u"s") return CellType::Shared;
        if (T == u"inlineStr" || T == u"str") return CellType::Text;
        if (T == u"b") return CellType::Boolean;
        if (T == u"e") return CellType::Error;
        return CellType::Number;
    }

    // Turns a cell's raw text into what the grid shows. A null result makes readSheet drop the
    // cell, whereas an empty text keeps it.
    QString cellText(CellType Type, int Style, const QString& Value) const
    {
        if (Type == CellType::Shared) {
            bool ok = false;
            const int i = QStringView(Value).trimmed().toInt(&ok);
            // The index refers to the order of the si elements in the shared table; if that table
            // was not found it is empty, and these cells drop out.
            return ok && i >= 0 && i < shared_.size() ? shared_[i] : QString();
        }
        // Copies of their own, so the reader's buffer is not shared and stays reusable.
        if (Type == CellType::Text) return Value.isEmpty() ? QStringLiteral("") : QString(Value.constData(), Value.size());
        if (Type == CellType::Boolean) return QStringView(Value).trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        if (Type == CellType::Error) return QString();
        double v = 0;
        if (!parseNumber(Value, v)) return Value.isEmpty() ? QStringLiteral("") : QString(Value.constData(), Value.size());
        // Dates are stored as plain numbers, and only the cell's style tells them apart. A style
        // index beyond the table means an ordinary number.
        if (Style >= 0 && static_cast<size_t>(Style) < dateStyles_.size() && dateStyles_[Style]) return dateText(v, date1904_);
        return numberText(v);
    }

    void loadShared() const
    {
        // Runs once per reader. The flag is separate from the list because a table that was read
        // may well be empty.
        if (sharedLoaded_ || sharedPart_.isEmpty() || !zip_.has(sharedPart_)) return;
        sharedLoaded_ = true;
        QString cur;
        qint64 sharedChars = 0;
        bool inText = false, inPhonetic = false;
        // Read without namespace processing, like the sheets: the table may hold a string for every cell.
        parseXml(
            zip_, sharedPart_, MaxPartBytes,
            [&](QXmlStreamReader& x) {
            if (x.isStartElement()) {
                const QStringView n = localName(x.qualifiedName());
                if (n == u"si") cur.clear();
                else if (n == u"rPh") inPhonetic = true;
                else if (n == u"t" && !inPhonetic) inText = true;
            } else if (x.isCharacters() && inText) {
                // A string with several formatted runs has several t elements; cur is cleared at
                // si, so the runs are joined.
                appendText(cur, x.text());
            } else if (x.isEndElement()) {
                const QStringView n = localName(x.qualifiedName());
                if (n == u"t") inText = false;
                else if (n == u"rPh") inPhonetic = false;
                else if (n == u"si") {
                    // The table is held whole: its size is bounded like the cells that use it.
                    sharedChars += cur.size();
                    if (shared_.size() >= MaxCells || sharedChars > MaxCells * 8) fail(QStringLiteral("shared strings too large"));
                    // Empty strings are added too, since a cell refers to its string by position.
                    shared_ << cur;
                }
            }
            return true;
            },
            false);
    }

    void loadStyles() const
    {
        if (stylesLoaded_ || stylesPart_.isEmpty() || !zip_.has(stylesPart_)) return;
        stylesLoaded_ = true;
        // Format id to "shows a date", for the formats defined in the file. They stand ahead of
        // cellXfs in the part, so one pass is enough.
        QHash<int, bool> custom;
        bool inXfs = false;
        parseXml(zip_, stylesPart_, MaxSmallPartBytes, [&](QXmlStreamReader& x) {
            if (x.isStartElement()) {
                if (x.name() == u"numFmt")
                    custom.insert(attr(x, QLatin1StringView("numFmtId")).toInt(),
                                  dateFormatCode(attr(x, QLatin1StringView("formatCode"))));
                else if (x.name() == u"cellXfs") inXfs = true;
                else if (x.name() == u"xf" && inXfs) {
                    const int id = attr(x, QLatin1StringView("numFmtId")).toInt();
                    // One entry per xf inside cellXfs, in file order, because a cell's s attribute
                    // is that position. The xf elements of other lists would shift the index,
                    // hence the inXfs test.
                    dateStyles_.push_back(custom.contains(id) ? custom.value(id) : builtinDateFormat(id));
                }
            } else if (x.isEndElement() && x.name() == u"cellXfs") {
                inXfs = false;
            }
            return true;
        });
    }

    gridzip::TZipReader zip_;
    QStringList names_, parts_;
    QString sharedPart_, stylesPart_;
    int active_ = -1;
    bool date1904_ = false;
    mutable bool sharedLoaded_ = false, stylesLoaded_ = false;
    mutable QStringList shared_;
    mutable std::vector<bool> dateStyles_;
};

// ---------------------------------------------------------------------------------------------------------
// OpenDocument

QString odfDateText(const QString& Value)
{
    // "2024-01-02" or "2024-01-02T10:30:00[.fraction]"
    const qsizetype t = Value.indexOf(u'T');
    // A pure date is returned unchanged. "2024-01-02T10:30:00.5" gives "2024-01-02 10:30:00":
    // eight characters after the T cut off the fraction.
    if (t < 0) return Value;
    QString time = Value.mid(t + 1).left(8);
    // Midnight is taken to mean a date without a time.
    if (time == u"00:00:00") return Value.left(t);
    return Value.left(t) + u' ' + time;
}

QString odfTimeText(const QString& Value)
{
    // "PT10H30M00S", possibly with fractions of seconds or a day part
    int h = 0, m = 0, s = 0;
    // Digits gather in num until a letter says what they were. "P1DT2H30M00S" adds 24 hours for
    // the day and 2 more and gives "26:30:00"; hours may therefore exceed 23. The cap keeps a long
    // run of digits from overflowing.
    qint64 num = 0;
    bool inTime = false;
    for (QChar ch : Value) {
        if (ch.isDigit()) num = std::min<qint64>(num * 10 + ch.digitValue(), 1000000);
        else if (ch == u'T') inTime = true, num = 0;
        else if (ch == u'D') h += static_cast<int>(num * 24), num = 0;
        else if (ch == u'H' && inTime) h += static_cast<int>(num), num = 0;
        else if (ch == u'M' && inTime) m = static_cast<int>(num), num = 0;
        else if (ch == u'S' || ch == u'.') {
            // At the decimal point the whole seconds are complete, and the loop ends, so the
            // fraction is cut and not rounded.
            if (ch == u'.') s = static_cast<int>(num);
            else if (s == 0) s = static_cast<int>(num);
            num = 0;
            if (ch == u'.') break;
        }
    }
    return QStringLiteral("%1:%2:%3").arg(h, 2, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')).arg(s, 2, 10, QChar(u'0'));
}

// Reads .ods. All sheets share content.xml, so the constructor walks it once for the names, and
// each readSheet walks it again for one table.
class OdsReader final : public TBookReader {
public:
    explicit OdsReader(const QByteArray& Bytes) : zip_(Bytes)
    {
        // The names must be known before the active table, which settings.xml gives by name, can
        // be turned into an index.
        walk(-1, nullptr);
        QString activeName;
        if (zip_.has(QStringLiteral("settings.xml"))) {
            bool inActive = false, found = false;
            parseXml(zip_, QStringLiteral("settings.xml"), MaxSmallPartBytes, [&](QXmlStreamReader& x) {
                if (x.isStartElement() && x.name() == u"config-item")
                    inActive = attr(x, QLatin1StringView("name")) == u"ActiveTable";
                else if (x.isCharacters() && inActive) appendText(activeName, x.text());
                else if (x.isEndElement() && inActive) return inActive = false, found = true, false;
                return !found;
            });
        }
        // indexOf gives -1 when the name is missing or unknown, which becomes the first sheet.
        active_ = std::max<int>(0, static_cast<int>(names_.indexOf(activeName)));
    }

    QStringList sheetNames() const override { return names_; }
    bool isWorksheet(int Index) const override { return Index >= 0 && Index < names_.size(); }
    int activeSheet() const override { return active_; }
    TBookSheet readSheet(int Index) const override
    {
        TBookCells cells;
        if (isWorksheet(Index)) const_cast<OdsReader*>(this)->walk(Index, &cells);
        return finish(std::move(cells), {});
    }

private:
    // One pass over content.xml: the table names (Target < 0), or the cells of table Target.
    void walk(int Target, TBookCells* Cells)
    {
        if (!zip_.has(QStringLiteral("content.xml"))) fail(QStringLiteral("no content part"));
        // In the pass for names Target is -1 and matches no table, so inTarget stays false and the
        // null Cells is not touched.
        const bool collectNames = Target < 0;
        if (collectNames) names_.clear();
        int table = -1, tableDepth = 0, depth = 0, cellDepth = 0;
        qint64 row = 0, col = 0, rowRepeat = 1, colRepeat = 1;
        std::vector<std::pair<qint64, QString>> rowCells;
        QString type, value, text;
        int paragraphs = 0;
        bool inTarget = false, done = false;
        parseXml(zip_, QStringLiteral("content.xml"), MaxPartBytes, [&](QXmlStreamReader& x) {
            switch (x.tokenType()) {
            case QXmlStreamReader::StartElement: {
                ++depth;
                const auto n = x.name();
                // Tables nested in another one are not counted, as tableDepth is set then. Both
                // passes count in the same way, so index i in names_ is also table i here.
                if (n == u"table" && x.namespaceUri().endsWith(u"table:1.0") && !tableDepth) {
                    ++table;
                    tableDepth = depth;
                    if (collectNames) names_ << attr(x, QLatin1StringView("name"));
                    inTarget = table == Target;
                    row = 0;
                } else if (!inTarget) {
                } else if (n == u"table-row" && !cellDepth) {
                    // A missing or zero repeat count reads as 1. row stands on the first row of
                    // the repeated block until the row ends.
                    rowRepeat = std::max<qint64>(1, attr(x, QLatin1StringView("number-rows-repeated")).toLongLong());
                    rowCells.clear();
                    col = 0;
                    ++row;
                } else if ((n == u"table-cell" || n == u"covered-table-cell") && !cellDepth) {
                    cellDepth = depth;
                    colRepeat = std::max<qint64>(1, attr(x, QLatin1StringView("number-columns-repeated")).toLongLong());
                    type = attr(x, QLatin1StringView("value-type"));
                    // For these types the stored value is preferred to the displayed paragraph,
                    // which depends on the cell's format. Other types leave value null and use the
                    // text.
                    value = type == u"date"          ? odfDateText(attr(x, QLatin1StringView("date-value")))
                            : type == u"time"        ? odfTimeText(attr(x, QLatin1StringView("time-value")))
                            : type == u"boolean"     ? attr(x, QLatin1StringView("boolean-value"))
                            : hasAttr(x, QLatin1StringView("value")) ? attr(x, QLatin1StringView("value"))
                                                                     : QString();
                    text.clear();
                    paragraphs = 0;
                    ++col;
                } else if (cellDepth) {
                    if (n == u"p" && depth == cellDepth + 1) {
                        // The line break goes in front of the second and later paragraphs, so the
                        // text has none at its end.
                        if (paragraphs++) appendText(text, u"\n");
                    } else if (n == u"s") {
                        // An absent count converts to 0 and is raised to 1; the upper limit stops
                        // a huge count from building a huge string.
                        const int c = std::clamp(attr(x, QLatin1StringView("c")).toInt(), 1, 1000);
                        appendText(text, QString(c, u' '));
                    } else if (n == u"tab") {
                        appendText(text, u"\t");
                    } else if (n == u"line-break") {
                        appendText(text, u"\n");
                    } else if (n == u"annotation" || n == u"table") {
                        ++skip_;  // comments and sub-tables hold no cell text
                    }
                }
                break;
            }
            case QXmlStreamReader::Characters:
                if (cellDepth && !skip_) appendText(text, x.text());
                break;
            case QXmlStreamReader::EndElement: {
                const auto n = x.name();
                // Elements are recognised at their end by the depth noted at their start, so depth
                // may be lowered only after these tests.
                if (depth == tableDepth) {
                    tableDepth = 0;
                    // Once the wanted table is closed, the rest of content.xml is not parsed.
                    if (inTarget) done = true;
                    inTarget = false;
                } else if (inTarget && cellDepth && depth == cellDepth) {
                    cellDepth = 0;
                    QString t = cellValue(type, value, text);
                    if (!t.isEmpty()) {
                        // Only filled cells are held to the limit. Empty ones merely move col on,
                        // because files often pad rows with one empty cell repeated up to the edge
                        // of the sheet.
                        if (col + colRepeat - 1 > MaxCols) fail(QStringLiteral("cell outside the sheet"));
                        for (qint64 i = 0; i < colRepeat; ++i) rowCells.emplace_back(col + i, t);
                    }
                    col = std::min<qint64>(col + colRepeat - 1, MaxCols + 1);
                } else if (inTarget && cellDepth && (n == u"annotation" || n == u"table")) {
                    --skip_;
                } else if (inTarget && !cellDepth && n == u"table-row") {
                    if (!rowCells.empty()) {
                        if (row + rowRepeat - 1 > MaxRows) fail(QStringLiteral("row outside the sheet"));
                        // Repeated rows are checked against the cell bound before they are expanded.
                        if (static_cast<qint64>(Cells->size()) + static_cast<qint64>(rowCells.size()) * rowRepeat > MaxCells)
                            fail(QStringLiteral("too many cells"));
                        for (qint64 r = 0; r < rowRepeat; ++r)
                            for (const auto& [c, t] : rowCells)
                                addCell(*Cells, static_cast<int>(row + r), static_cast<int>(c), QString(t));
                    }
                    // Moves to the last row of the block: row 5 repeated three times fills 5, 6
                    // and 7 and leaves row at 7, so the next row is 8. Empty rows may run past the
                    // limit without failing; the position then rests just beyond it.
                    row = std::min<qint64>(row + rowRepeat - 1, MaxRows + 1);
                }
                --depth;
                break;
            }
            default: break;
            }
            return !done;
        });
    }

    // Numbers are shown plain, so a percentage of 0.25 gives "0.25" and a currency has no symbol.
    // A number that does not parse falls through to the displayed text.
    static QString cellValue(const QString& Type, const QString& Value, const QString& Text)
    {
        if (Type == u"float" || Type == u"percentage" || Type == u"currency") {
            double v = 0;
            if (parseNumber(Value, v)) return numberText(v);
        }
        if (Type == u"boolean") return Value == u"true" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        if (Type == u"date" || Type == u"time") return Value;
        return Text;
    }

    gridzip::TZipReader zip_;
    QStringList names_;
    int active_ = 0;
    // Number of open annotations and sub-tables in the current cell; character data is ignored
    // while it is above zero.
    int skip_ = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Legacy .xls

class XlsReader final : public TBookReader {
public:
    explicit XlsReader(const QString& FileName)
    {
        if (freexl_open(FileName.toLocal8Bit().constData(), &h_) != FREEXL_OK) {
            // The destructor does not run when a constructor throws, so a handle left by a failed
            // open has to be closed here.
            if (h_) freexl_close(h_);
            h_ = nullptr;
            fail(QStringLiteral("not a readable .xls file"));
        }
        unsigned int count = 0;
        if (freexl_get_info(h_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) count = 0;
        for (unsigned int i = 0; i < count; ++i) {
            const char* name = nullptr;
            // A sheet whose name cannot be read still takes a place with a null name, so that
            // indexes agree with FreeXL's sheet numbers.
            names_ << (freexl_get_worksheet_name(h_, static_cast<unsigned short>(i), &name) == FREEXL_OK && name
                           ? QString::fromUtf8(name)
                           : QString());
        }
    }
    ~XlsReader() override
    {
        if (h_) freexl_close(h_);
    }

    QStringList sheetNames() const override { return names_; }
    bool isWorksheet(int Index) const override { return Index >= 0 && Index < names_.size(); }
    int activeSheet() const override { return 0; }
    TBookSheet readSheet(int Index) const override
    {
        TBookCells cells;
        unsigned int rows = 0;
        unsigned short cols = 0;
        // The sheet has to be selected first, since the dimensions and cell calls refer to the
        // selected one. Unlike the other two readers, a wrong index fails here.
        if (!isWorksheet(Index) || freexl_select_active_worksheet(h_, static_cast<unsigned short>(Index)) != FREEXL_OK ||
            freexl_worksheet_dimensions(h_, &rows, &cols) != FREEXL_OK)
            fail(QStringLiteral("damaged .xls sheet"));
        if (rows > unsigned(MaxRows) || cols > MaxCols) fail(QStringLiteral("sheet too large"));
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(h_, r, c, &v) != FREEXL_OK) continue;
                QString t;
                // Dates and times are taken as the text the library supplies. Empty cells and
                // other types reach the default branch and are skipped.
                switch (v.type) {
                case FREEXL_CELL_INT: t = QString::number(v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: t = numberText(v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: t = QString::fromUtf8(v.value.text_value); break;
                default: continue;
                }
                // FreeXL counts rows and columns from 0, the grid from 1. The loops run row by
                // row, so finish finds the cells already sorted.
                addCell(cells, static_cast<int>(r + 1), c + 1, std::move(t));
            }
        return finish(std::move(cells), {});
    }

private:
    const void* h_ = nullptr;
    QStringList names_;
};

}  // namespace

// Chooses the reader by content, not by the file's extension. The .xls branch passes on the name
// and not Bytes, so FileName must still lead to the same file.
std::unique_ptr<TBookReader> openBook(const QString& FileName, const QByteArray& Bytes)
{
    if (Bytes.startsWith("\xD0\xCF\x11\xE0")) return std::make_unique<XlsReader>(FileName);
    // An archive that is not OpenDocument goes to XlsxReader, whose constructor fails if there is
    // no workbook part.
    if (!Bytes.startsWith("PK")) fail(QStringLiteral("not a workbook"));
    try {
        {
            gridzip::TZipReader probe(Bytes);
            if (probe.has(QStringLiteral("content.xml")) && !probe.has(QStringLiteral("xl/workbook.xml")))
                return std::make_unique<OdsReader>(Bytes);
        }
        return std::make_unique<XlsxReader>(Bytes);
    } catch (const gridzip::Error& e) {
        // Archive errors raised while opening become Error, so callers handle one type. The catch
        // does not cover later calls of readSheet.
        fail(QString::fromUtf8(e.what()));
    }
}

QString columnLetters(int Col)
{
    QString out;
    // Letters come out from the right, with n - 1 because the digits run from 1 to 26. For 28: 27
    // % 26 = 1 gives B, then n = 27 / 26 = 1 gives A, so "AB". Zero or less gives an empty text.
    for (int n = Col; n > 0; n = (n - 1) / 26) out.prepend(QChar(u'A' + (n - 1) % 26));
    return out;
}

QString rangeAddress(int FirstRow, int FirstCol, int LastRow, int LastCol)
{
    // Full-width ranges are written as rows, such as $3:$7. Otherwise a single cell gives $B$2 and
    // a block $B$2:$D$9.
    if (FirstCol == 1 && LastCol == MaxCols) return QStringLiteral("$%1:$%2").arg(FirstRow).arg(LastRow);
    const QString a = QStringLiteral("$%1$%2").arg(columnLetters(FirstCol)).arg(FirstRow);
    if (FirstRow == LastRow && FirstCol == LastCol) return a;
    return a + QStringLiteral(":$%1$%2").arg(columnLetters(LastCol)).arg(LastRow);
}

// Narrows Text into Out and returns the count, or -1 if it does not fit or holds a character above
// 127. No terminating zero is written, so callers must use the count; after -1 Out may be partly
// filled.
qsizetype asciiChars(QStringView Text, char* Out, qsizetype OutSize)
{
    if (Text.size() > OutSize) return -1;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t ch = Text[i].unicode();
        if (ch > 127) return -1;
        Out[i] = static_cast<char>(ch);
    }
    return Text.size();
}

QString numberText(double Value)
{
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // with a point whatever the locale; 64 characters are ample for that.
    const auto r = std::to_chars(buf, buf + sizeof buf, Value);
    return QString::fromLatin1(buf, r.ptr - buf);
}

QString dateText(double Serial, bool Date1904)
{
    // Values that cannot be shown as a date are shown as the number they are.
    if (!std::isfinite(Serial) || Serial < 0 || Serial > 2958466) return numberText(Serial);
    double days = std::floor(Serial);
    // Noted before days is adjusted below, as the test is for a serial whose whole part is 0: 0.5
    // then gives "12:00:00" without a date.
    const bool timeOnly = days == 0 && !Date1904;
    // The 1900 date system counts a 29 February 1900 that never was.
    if (!Date1904 && days < 61) days += 1;
    // With this base serial 61 falls on 1900-03-01. Earlier serials would be a day short, and the
    // added day puts serial 1 on 1900-01-01.
    const QDate base = Date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const QDate d = base.addDays(static_cast<qint64>(days));
    const qint64 secs = std::llround((Serial - std::floor(Serial)) * 86400.0);
    if (secs == 0) return d.toString(QStringLiteral("yyyy-MM-dd"));
    // Rounding can reach 86400, which addSecs would wrap to 00:00:00 of the same day. The cap
    // gives 23:59:59 instead, as for a fraction of 0.999999.
    const QTime t = QTime(0, 0).addSecs(static_cast<int>(std::min<qint64>(secs, 86399)));
    if (timeOnly) return t.toString(QStringLiteral("hh:mm:ss"));
    return d.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + t.toString(QStringLiteral("hh:mm:ss"));
}

}  // namespace gridbook
