// The grid's workbook exchange over the workbook readers, libxlsxwriter and part-level editing of .xlsx.
#include "controls/grid_data/GridXlsx.h"

#include "controls/foundation/AdvErrors.h"
#include "controls/foundation/AdvUtil_text.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridFileIO.h"
#include "controls/grid_data/GridOffice.h"
#include "controls/grid_data/GridWorkbook.h"
#include "controls/grid_data/GridZip.h"
#include "platform/ClassErrors_grid.h"
#include "platform/FileUtils.h"
#include "platform/Streams.h"
#include "platform/TempFolders.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// Every unreadable workbook ends here with the same text, whatever the cause. Being noreturn, it
// lets a catch block in a function that returns a value end without a return statement.
[[noreturn]] void incorrectFile()
{
    throw platform::Exception(QStringLiteral("Incorrect XLS file"));
}

[[noreturn]] void cannotCreate(const QString& FileName, const QString& Why)
{
    throw platform::EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, Why).toStdString());
}


// Turns only gridbook::Error into the "Incorrect XLS file" message; an exception of another type
// passes through unchanged.
std::unique_ptr<gridbook::TBookReader> openReadable(const QString& FileName, const QByteArray& Bytes)
{
    try {
        return gridbook::openBook(FileName, Bytes);
    } catch (const gridbook::Error&) {
        incorrectFile();
    }
}

// Column letters read as a base-26 number with digits 1 to 26, the reverse of
// gridbook::columnLetters. "XFD" goes 24, then 24*26+6 = 630, then 630*26+4 = 16384, the last
// column allowed. Empty text, a character outside A-Z in either case, or a larger column gives -1.
int lettersValue(QStringView Letters)
{
    int n = 0;
    for (QChar ch : Letters) {
        // The limit is tested before each multiplication, so a long run of letters stops early and
        // n cannot overflow.
        if (!ch.isLetter() || ch.unicode() > 127 || n > gridbook::MaxCols) return -1;
        n = n * 26 + (ch.toUpper().unicode() - 'A' + 1);
    }
    return Letters.isEmpty() || n > gridbook::MaxCols ? -1 : n;
}

// Gives -1 when the text is not a whole int. Zero and negative numbers come back as they are, so
// callers must test for a row above 0, as read does with its known flag.
int rowValue(QStringView Digits)
{
    bool ok = false;
    const int v = Digits.toInt(&ok);
    return ok ? v : -1;
}

// A text that a spreadsheet shows back the same as a number is written as one.
bool asNumber(const QString& Text, double& Value)
{
    // Compared on the stack: every cell of a saved grid comes through here.
    if (Text.isEmpty() || Text.size() > 32) return false;
    // Exactly as long as the longest text let through by the size test above; the two limits must
    // change together.
    char in[32];
    const qsizetype n = gridbook::asciiChars(Text, in, sizeof in);
    if (n < 0) return false;
    const char* end = in + n;
    const auto p = std::from_chars(in, end, Value);
    // The whole text has to be consumed, so "12 kg" stays a text. from_chars also accepts "inf"
    // and "nan", which a cell cannot hold as numbers; the isfinite test turns them away.
    if (p.ec != std::errc() || p.ptr != end || !std::isfinite(Value)) return false;
    char out[64];
    const auto w = std::to_chars(out, out + sizeof out, Value);
    // The value is printed again and must give the same characters. "1.5" passes, while "007"
    // prints as "7" and "1.50" as "1.5", so both stay texts and keep their zeros.
    return w.ec == std::errc() && std::string_view(out, w.ptr - out) == std::string_view(in, end - in);
}

// Text as UTF-8 in Buf, a buffer reused from cell to cell (most cells are plain ASCII).
const char* utf8(const QString& Text, QByteArray& Buf)
{
    // Sized for one byte per character, which holds while the text is ASCII. The first character
    // above 127 drops the partial copy and converts the whole text instead. The returned pointer
    // belongs to Buf and is good only until the next call with the same buffer.
    Buf.resize(Text.size());
    char* out = Buf.data();
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t ch = Text[i].unicode();
        if (ch > 127) {
            Buf = Text.toUtf8();
            return Buf.constData();
        }
        out[i] = static_cast<char>(ch);
    }
    return Buf.constData();
}

// The grid's block of texts: rows from SaveStartRow, columns from SaveStartCol, CR characters removed.
struct Block {
    // Both may be 0, when the grid has nothing past its save start. The texts are one flat array
    // of rows * cols entries: with 3 columns, at(2, 1) is entry 2*3+1 = 7. Rows and columns count
    // from 0 here, unlike the 1-based TBookCell.
    int rows = 0, cols = 0;
    std::vector<QString> texts;  // row by row
    const QString& at(int r, int c) const { return texts[static_cast<size_t>(r) * cols + c]; }
};

// Copies the grid's texts out once, so that both ways of writing work from the same snapshot.
// Empty cells are stored too, since at() finds a text by its position alone. The export
// notifications frame the walk: start, one for each row before its cells are asked for, then done.
Block gridBlock(TZurIrovodUdav& g)
{
    Block b;
    const int r0 = g.SaveStartRow(), c0 = g.SaveStartCol();
    // A save start beyond the last row or column would give a negative size; it becomes an empty
    // block.
    b.rows = std::max(0, g.RowCount() - r0);
    b.cols = std::max(0, g.ColCount() - c0);
    b.texts.reserve(static_cast<size_t>(b.rows) * b.cols);
    g.ExportNotification(esExportStart, 0);
    for (int r = r0; r < g.RowCount(); ++r) {
        g.ExportNotification(esExportNextRow, r);
        for (int c = c0; c < g.ColCount(); ++c) {
            QString t;
            g.GetSaveCellText(g.RealColIndex(c), r, t);
            b.texts.push_back(RemoveCRChars(t));
        }
    }
    g.ExportNotification(esExportDone, -1);
    return b;
}

// The last row used is FirstRow + rows - 1: 7 rows from row 1048570 end on 1048576 and fit, 8 do
// not. The sum is made in 64 bits. Columns need no offset, as a block starts at column A.
void checkFits(const QString& FileName, int FirstRow, const Block& b)
{
    if (b.cols > gridbook::MaxCols || qint64(FirstRow) + b.rows - 1 > gridbook::MaxRows)
        cannotCreate(FileName, QStringLiteral("The grid does not fit a worksheet."));
}

// A new workbook of one sheet through libxlsxwriter, in constant-memory mode (rows in order).
QByteArray newWorkbook(const QString& FileName, const QString& SheetName, const Block& b)
{
    // libxlsxwriter needs a folder for its parts; one named after this process, so that the folder of a
    // save killed half way is removed by the next save.
    platform::TProcessTempDir dir(QStringLiteral("gridbook"));
    if (!dir.IsValid()) cannotCreate(FileName, QStringLiteral("No temporary folder."));
    const QByteArray path = dir.FilePath(QStringLiteral("book.xlsx")).toLocal8Bit();
    QByteArray tmp = dir.Path().toLocal8Bit();
    lxw_workbook_options opt{};
    // Each row is flushed to a temporary file once a later one begins, which keeps memory flat for
    // large grids. The price is that a finished row can no longer be changed, so the loops below
    // must go down the sheet.
    opt.constant_memory = LXW_TRUE;
    opt.tmpdir = tmp.data();
    lxw_workbook* wb = workbook_new_opt(path.constData(), &opt);
    if (!wb) cannotCreate(FileName, QStringLiteral("The workbook cannot be made."));
    const QByteArray name = SheetName.toUtf8();
    // With a null name the library picks its own default name. A name it refuses gives a null
    // sheet, which skips the cell loop through ok and is reported after the workbook is closed.
    lxw_worksheet* ws = workbook_add_worksheet(wb, SheetName.isEmpty() ? nullptr : name.constData());
    // Texts of several lines wrap, as a spreadsheet shows a cell typed with line breaks; unwrapped, their
    // lines are drawn over the row above.
    lxw_format* wrap = workbook_add_format(wb);
    if (wrap) format_set_text_wrap(wrap);
    bool ok = ws != nullptr;
    QByteArray text;
    for (int r = 0; ok && r < b.rows; ++r) {
        // A spreadsheet does not grow a row to its lines when it opens the file: the row is told its height
        // (before its cells, as the rows are written in order).
        qsizetype lines = 1;
        // The tallest cell decides the height of the row; a text with two line breaks counts as
        // three lines.
        for (int c = 0; c < b.cols; ++c) lines = std::max(lines, b.at(r, c).count(u'\n') + 1);
        // 15 points for each line, so three lines make 45. The count stops at 27, or 405 points,
        // because a spreadsheet allows a row little more than 409.
        if (lines > 1) worksheet_set_row(ws, r, 15.0 * static_cast<double>(std::min<qsizetype>(lines, 27)), nullptr);
        for (int c = 0; ok && c < b.cols; ++c) {
            const QString& t = b.at(r, c);
            if (t.isEmpty()) continue;
            double v = 0;
            // The first failing cell, such as a text over the library's length limit, clears ok
            // and ends both loops.
            const lxw_error e = asNumber(t, v) ? worksheet_write_number(ws, r, static_cast<lxw_col_t>(c), v, nullptr)
                                               : worksheet_write_string(ws, r, static_cast<lxw_col_t>(c), utf8(t, text),
                                                                        t.contains(u'\n') ? wrap : nullptr);
            ok = e == LXW_NO_ERROR;
        }
    }
    // Closing also frees the workbook, so it has to run after a failed write too; the exceptions
    // are thrown only afterwards. The write error is reported before the closing one, as it is the
    // more telling of the two.
    const lxw_error closed = workbook_close(wb);
    if (!ok) cannotCreate(FileName, QStringLiteral("The sheet cannot be written (its name or a text is not allowed)."));
    if (closed != LXW_NO_ERROR) cannotCreate(FileName, QString::fromUtf8(lxw_strerror(closed)));
    QByteArray bytes;
    QString why;
    if (!platform::ReadFileBytes(QString::fromLocal8Bit(path), bytes, &why, gridfiles::MaxGridFileBytes))
        cannotCreate(FileName, why);
    return bytes;
}


bool validSheetName(const QString& Name)
{
    static const QRegularExpression bad(QStringLiteral("[\\[\\]:*?/\\\\]"));
    return !Name.isEmpty() && Name.size() <= 31 && !Name.contains(bad) && !Name.startsWith(u'\'') && !Name.endsWith(u'\'');
}

// The sheetData of Existing's cells with Block laid over rows FirstRow.. and columns A.., and its range.
QString sheetData(const gridbook::TBookCells& Existing, int FirstRow, const Block& b, QString& Dimension)
{
    // The block replaces its whole rectangle: existing cells inside it are dropped even where the
    // grid's text is empty, so an empty grid cell clears the sheet's cell. With a block of 2 by 2
    // from row 3, B4 is dropped while C3 and A5 stay.
    std::vector<gridbook::TBookCell> cells;
    cells.reserve(Existing.size() + b.texts.size());
    const int lastRow = FirstRow + b.rows - 1;
    for (const auto& c : Existing)
        if (c.row < FirstRow || c.row > lastRow || c.col > b.cols) cells.push_back(c);
    for (int r = 0; r < b.rows; ++r)
        for (int c = 0; c < b.cols; ++c)
            if (!b.at(r, c).isEmpty()) cells.push_back(gridbook::TBookCell{FirstRow + r, c + 1, b.at(r, c)});
    // The kept cells and the block's cells were appended one after the other, but the format wants
    // rows ascending and cells ascending within a row. The loop below relies on it too: it opens a
    // new row element whenever the row number changes.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto& x, const auto& y) { return x.row != y.row ? x.row < y.row : x.col < y.col; });
    QString out = QStringLiteral("<sheetData>");
    // Rows count from 1, so 0 means that no row is open yet (row) or that no cell has been seen
    // (r1).
    int row = 0, r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    for (const auto& c : cells) {
        if (c.row != row) {
            if (row) out += QStringLiteral("</row>");
            row = c.row;
            out += QStringLiteral("<row r=\"%1\">").arg(row);
        }
        if (!r1) r1 = c.row, c1 = c.col, r2 = c.row, c2 = c.col;
        // Rows arrive in ascending order, so the last one seen is the bottom; columns need a real
        // minimum and maximum. Cells B2 and A4 give the range "A2:B4".
        c1 = std::min(c1, c.col), c2 = std::max(c2, c.col), r2 = c.row;
        const QString ref = gridbook::columnLetters(c.col) + QString::number(c.row);
        double v = 0;
        // A text accepted by asNumber holds only number characters and goes in without escaping.
        // Others are written inline in the cell, which leaves the workbook's shared strings part
        // untouched.
        if (asNumber(c.text, v))
            out += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref, c.text);
        else
            out += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%2</t></is></c>").arg(ref, gridoffice::xmlText(c.text, true));
    }
    if (row) out += QStringLiteral("</row>");
    out += QStringLiteral("</sheetData>");
    // Without a single cell the range is given as "A1", the same as in kEmptySheet.
    Dimension = r1 ? gridbook::columnLetters(c1) + QString::number(r1) + u':' + gridbook::columnLetters(c2) + QString::number(r2)
                   : QStringLiteral("A1");
    return out;
}

const QString kEmptySheet = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<dimension ref=\"A1\"/><sheetData/></worksheet>");

// Sheet XML with its sheetData and dimension replaced; everything else (views, widths, merges, page set-up)
// stays.
QString replaceSheetData(QString Xml, const QString& Data, const QString& Dimension)
{
    // Two forms are matched: the self-closed element of an empty sheet, with its prefix in group
    // 1, and an opening tag up to the closing one, with its prefix in group 2. Line breaks inside
    // the data need the dot to match everything.
    static const QRegularExpression data(QStringLiteral("<(\\w+:)?sheetData\\s*/>|<(\\w+:)?sheetData[\\s>].*</(\\w+:)?sheetData>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression dim(QStringLiteral("<(\\w+:)?dimension\\s[^>]*/>"));
    const auto m = data.match(Xml);
    if (!m.hasMatch()) throw gridbook::Error("no sheet data");
    // The captured prefix includes its colon, so it can be put straight before an element name.
    QString prefix = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    QString d = Data;
    if (!prefix.isEmpty()) {
        // A prefixed main namespace: our elements take the same prefix.
        static const QRegularExpression tag(QStringLiteral("<(/?)(sheetData|row|c|v|is|t)\\b"));
        // With the prefix "x:", row becomes x:row in opening and closing tags alike. An element
        // that sheetData() starts to write has to be added to the list above, or it would fall
        // outside the main namespace in such files.
        d.replace(tag, QStringLiteral("<\\1") + prefix + QStringLiteral("\\2"));
    }
    Xml.replace(m.capturedStart(), m.capturedLength(), d);
    // Searched only after the data has been replaced, because a match holds positions in the text
    // as it was. A sheet without a dimension element stays without one.
    const auto dm = dim.match(Xml);
    if (dm.hasMatch())
        Xml.replace(dm.capturedStart(), dm.capturedLength(),
                    QStringLiteral("<%1dimension ref=\"%2\"/>").arg(dm.captured(1), Dimension));
    return Xml;
}

// Puts Element in as the last child of the first element closed under the name ClosingLocal,
// whatever its prefix. Throws when there is no such closing tag, which includes a self-closed
// parent.
QString insertBefore(QString Xml, const QString& ClosingLocal, const QString& Element)
{
    const QRegularExpression close(QStringLiteral("</(\\w+:)?%1>").arg(ClosingLocal));
    const auto m = close.match(Xml);
    if (!m.hasMatch()) throw gridbook::Error("no place for a new sheet");
    QString e = Element;
    // The prefix goes in at position 1, right after the opening bracket. Element must therefore
    // start with its tag and have no children, since only this one name is prefixed.
    if (!m.captured(1).isEmpty()) e.insert(1, m.captured(1));
    Xml.insert(m.capturedStart(), e);
    return Xml;
}

QString removeMatching(QString Xml, const QString& Pattern)
{
    Xml.remove(QRegularExpression(Pattern));
    return Xml;
}

// The workbook Bytes with the block written into sheet SheetIndex (or a new sheet SheetName when -1) from
// FirstRow; every other part is copied as it is. Formulas of a written sheet keep their last values.
QByteArray patchWorkbook(const QString& FileName, const QByteArray& Bytes, gridbook::TBookReader& Book, int SheetIndex,
                         const QString& SheetName, int FirstRow, const Block& b)
{
    gridzip::TZipReader zip(Bytes);
    const gridbook::TXlsxLayout l = gridbook::xlsxLayout(zip);
    std::vector<gridzip::TZipPart> parts;
    std::vector<QString> remove;
    QString sheetPart;
    QString xml;
    gridbook::TBookCells existing;
    if (SheetIndex >= 0) {
        // SheetIndex counts in the order of the layout's parts, and Book must have been opened
        // from the same Bytes, since the XML comes from one and the cells from the other. An index
        // out of range gives an empty name and is refused.
        sheetPart = l.parts.value(SheetIndex);
        if (sheetPart.isEmpty() || !zip.has(sheetPart)) throw gridbook::Error("sheet part missing");
        xml = QString::fromUtf8(zip.read(sheetPart, qint64(1) << 30));
        existing = Book.readSheet(SheetIndex).cells;
    } else {
        if (!validSheetName(SheetName)) cannotCreate(FileName, QStringLiteral("The sheet name is not allowed."));
        // Sheet names differ whatever their case; a second "Data" beside "DATA" makes a damaged workbook.
        for (const QString& taken : Book.sheetNames())
            if (taken.compare(SheetName, Qt::CaseInsensitive) == 0)
                cannotCreate(FileName, QStringLiteral("The sheet name is already taken."));
        // The first free part name, not the number of sheets: with sheet1 and sheet3 present the
        // new part is sheet2. It says nothing of the sheet's place in the workbook, where it is
        // added last.
        int n = 1;
        while (zip.has(QStringLiteral("xl/worksheets/sheet%1.xml").arg(n))) ++n;
        sheetPart = QStringLiteral("xl/worksheets/sheet%1.xml").arg(n);
        xml = kEmptySheet;
        const QString wbXml = QString::fromUtf8(zip.read(l.workbookPart, 64 << 20));
        int maxId = 0;
        static const QRegularExpression ids(QStringLiteral("sheetId=\"(\\d+)\""));
        // Sheet ids must be unique but may have gaps, so the new one is the largest plus one: ids
        // 1, 2 and 5 give 6.
        for (auto it = ids.globalMatch(wbXml); it.hasNext();) maxId = std::max(maxId, it.next().captured(1).toInt());
        const QString relId = QStringLiteral("rIdGrid%1").arg(n);
        // A new sheet has to be named in three places besides its own part: the workbook's sheet
        // list, the workbook's relationships, and the content types further down. The element
        // declares the r prefix itself, so it does not depend on what the workbook's root
        // declares.
        const QString wb = insertBefore(
            wbXml, QStringLiteral("sheets"),
            QStringLiteral("<sheet xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                           "name=\"%1\" sheetId=\"%2\" r:id=\"%3\"/>")
                .arg(gridoffice::xmlText(SheetName, true))
                .arg(maxId + 1)
                .arg(relId));
        parts.push_back({l.workbookPart, wb.toUtf8()});
        // The relationships of a part lie in a _rels folder beside it: "xl/workbook.xml" gives
        // "xl/_rels/workbook.xml.rels". For a part at the top of the archive lastIndexOf gives -1,
        // and the same sums yield an empty folder and the full name.
        const QString relsPart = l.workbookPart.left(l.workbookPart.lastIndexOf(u'/') + 1) + QStringLiteral("_rels/") +
                                 l.workbookPart.mid(l.workbookPart.lastIndexOf(u'/') + 1) + QStringLiteral(".rels");
        // The target starts with a slash, so it is taken from the root of the package and not from
        // the workbook's folder.
        const QString rels = insertBefore(
            QString::fromUtf8(zip.read(relsPart, 64 << 20)), QStringLiteral("Relationships"),
            QStringLiteral("<Relationship Id=\"%1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                           "relationships/worksheet\" Target=\"/%2\"/>")
                .arg(relId, sheetPart));
        parts.push_back({relsPart, rels.toUtf8()});
    }
    QString dimension;
    const QString data = sheetData(existing, FirstRow, b, dimension);
    parts.push_back({sheetPart, replaceSheetData(xml, data, dimension).toUtf8()});

    // Types of the new sheet; the calculation chain goes (it may name cells that no longer hold formulas and
    // the spreadsheet rebuilds it).
    QString types = QString::fromUtf8(zip.read(QStringLiteral("[Content_Types].xml"), 64 << 20));
    if (SheetIndex < 0)
        types = insertBefore(types, QStringLiteral("Types"),
                             QStringLiteral("<Override PartName=\"/%1\" ContentType=\"application/"
                                            "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>")
                                 .arg(sheetPart));
    const QString calc = l.workbookPart.left(l.workbookPart.lastIndexOf(u'/') + 1) + QStringLiteral("calcChain.xml");
    if (zip.has(calc)) {
        remove.push_back(calc);
        types = removeMatching(types, QStringLiteral("<(\\w+:)?Override[^>]*calcChain\\.xml\"[^>]*/>"));
        const QString relsPart = l.workbookPart.left(l.workbookPart.lastIndexOf(u'/') + 1) + QStringLiteral("_rels/") +
                                 l.workbookPart.mid(l.workbookPart.lastIndexOf(u'/') + 1) + QStringLiteral(".rels");
        // When a sheet was added, the relationships are already in parts with the new entry. That
        // copy must be edited further; starting again from the archive's would lose the new
        // sheet's relationship.
        auto it = std::find_if(parts.begin(), parts.end(), [&](const auto& p) { return p.name == relsPart; });
        QString rels = it != parts.end() ? QString::fromUtf8(it->bytes) : QString::fromUtf8(zip.read(relsPart, 64 << 20));
        rels = removeMatching(rels, QStringLiteral("<(\\w+:)?Relationship[^>]*calcChain\\.xml\"[^>]*/>"));
        if (it != parts.end()) it->bytes = rels.toUtf8();
        else parts.push_back({relsPart, rels.toUtf8()});
    }
    // Added last, once both possible changes to the content types are made: the new sheet's entry
    // and the removal of the calculation chain's.
    parts.push_back({QStringLiteral("[Content_Types].xml"), types.toUtf8()});
    return gridzip::editZip(Bytes, parts, remove);
}

}  // namespace

// Takes apart the address forms of TBookSheet. "$A$1:$C$4" gives columns 1 to 3 and rows 1 to 4;
// "$B$2" gives one cell with single set and both corners equal. A part that cannot be read becomes
// -1, which the caller has to test.
TGridXlsx::TUsedRange TGridXlsx::parseUsedRange(const QString& Address)
{
    TUsedRange u;
    auto side = [](QStringView s, int& col, int& row, bool& wholeRow) {
        if (s.startsWith(u'$')) s = s.mid(1);
        const qsizetype d = s.indexOf(u'$');
        // With the leading $ gone, a second one parts letters from digits: "C$4" splits into "C"
        // and "4". Without it the side names a whole row, and the column is left for the caller to
        // fill in.
        if (d < 0) {
            wholeRow = true;
            row = rowValue(s);
            return;
        }
        col = lettersValue(s.left(d));
        row = rowValue(s.mid(d + 1));
    };
    const qsizetype colon = Address.indexOf(u':');
    if (colon >= 0) {
        bool w1 = false, w2 = false;
        side(QStringView(Address).left(colon), u.firstCol, u.firstRow, w1);
        side(QStringView(Address).mid(colon + 1), u.lastCol, u.lastRow, w2);
        // Whole rows carry no letters, so the columns are set here: "$1:$4" is taken as columns 1
        // to 256 of rows 1 to 4.
        if (w1) u.firstCol = 1;
        if (w2) u.lastCol = 256;
        return u;
    }
    u.single = true;
    if (!Address.contains(u'$')) {
        u.firstCol = u.firstRow = u.lastCol = u.lastRow = 1;
        return u;
    }
    bool w = false;
    side(Address, u.firstCol, u.firstRow, w);
    if (w) u.firstCol = 1;
    u.lastCol = u.firstCol;
    u.lastRow = u.firstRow;
    return u;
}

// The address of a block of R rows and C columns starting in column A: FirstRow 5 with 3 rows and
// 2 columns gives "A5:B7".
QString TGridXlsx::blockAddress(int FirstRow, int R, int C)
{
    return QStringLiteral("A%1:%2%3").arg(FirstRow).arg(gridbook::columnLetters(C)).arg(FirstRow + R - 1);
}

TStringList TGridXlsx::sheets(const QString& FileName)
{
    gridoffice::THourGlass cursor;
    const QByteArray bytes = gridfiles::readFile(FileName);
    const auto book = openReadable(FileName, bytes);
    TStringList out;
    const QStringList names = book->sheetNames();
    // Chart sheets are passed over, so a position in this list may differ from the sheet's index
    // in the workbook. Sheets should be asked for by name.
    for (int i = 0; i < names.size(); ++i)
        if (book->isWorksheet(i)) out.Add(names[i]);
    return out;
}

void TGridXlsx::read(const QString& FileName, const QString* SheetName)
{
    TZurIrovodUdav& g = grid_;
    // Taken before the grid is resized, so that the same counts can be set again afterwards.
    const int fixedCols = g.FixedCols(), fixedRows = g.FixedRows();
    // The change notifications run once the cursor is back (the hourglass goes first), also after an error.
    struct Notify {
        TZurIrovodUdav& g;
        ~Notify()
        {
            g.DoCellsChanged(TGridRect{0, 0, g.ColCount(), g.RowCount()});
            g.AllCellsChanged();
        }
    } notify{g};
    gridoffice::THourGlass cursor;

    const QByteArray bytes = gridfiles::readFile(FileName);
    const auto book = openReadable(FileName, bytes);
    int index = book->activeSheet();
    if (SheetName) {
        // Compared with case, and the last sheet of that name is used.
        index = static_cast<int>(book->sheetNames().lastIndexOf(*SheetName));
        if (index < 0) throw EAdvGridError(QStringLiteral("Excel worksheet %1 not found").arg(*SheetName).toStdString());
    }
    gridbook::TBookSheet sheet;
    try {
        sheet = book->readSheet(index);
    } catch (const gridbook::Error&) {
        incorrectFile();
    } catch (const gridzip::Error&) {
        incorrectFile();
    }

    const TUsedRange u = parseUsedRange(sheet.address);
    // False when a side of the address could not be read. The grid then keeps its size and, unless
    // the address is a single cell, no value is loaded.
    const bool known = u.firstCol > 0 && u.firstRow > 0 && u.lastCol > 0 && u.lastRow > 0;
    // Where the values start: at 0 when the grid's settings count the fixed cells as data, else
    // just past them. With one fixed column left out, a range of 3 columns makes a grid of 4 and
    // fills columns 1 to 3.
    const int colOff = g.SaveFixedCells() || g.SaveFixedCols() ? 0 : fixedCols;
    const int rowOff = g.SaveFixedCells() || g.SaveFixedRows() ? 0 : fixedRows;
    // Everything that decides the grid's size is checked before it changes.
    if (known && (u.lastCol < u.firstCol || u.lastRow < u.firstRow ||
                  qint64(u.lastCol - u.firstCol + 1 + colOff) * (u.lastRow - u.firstRow + 1 + rowOff) > gridbook::MaxCells))
        incorrectFile();
    if (known) {
        g.SetColCount(u.lastCol - u.firstCol + 1 + colOff);
        g.SetRowCount(u.lastRow - u.firstRow + 1 + rowOff);
    }
    // Set again only while at least one ordinary column or row remains beside the fixed ones.
    if (fixedCols < g.ColCount()) g.SetFixedCols(fixedCols);
    if (fixedRows < g.RowCount()) g.SetFixedRows(fixedRows);

    const auto& cells = sheet.cells;
    // An empty sheet also comes this way, as its address is "$A$1": no cell matches, and one empty
    // text is loaded.
    if (u.single) {
        QString t;
        for (const auto& c : cells)
            if (c.row == u.firstRow && c.col == u.firstCol) t = c.text;
        g.DoLoadCell(colOff, rowOff, t);
        return;
    }
    if (!known) return;
    const int rows = g.RowCount() - rowOff, cols = g.ColCount() - colOff;
    // Cells come sorted by row and column, so i only moves forward and the sheet is walked once
    // beside the grid. Positions without a cell still get an empty text, which clears what the
    // grid held there.
    size_t i = 0;
    for (int r = 1; r <= rows; ++r) {
        const int sr = u.firstRow + r - 1;
        while (i < cells.size() && (cells[i].row < sr || (cells[i].row == sr && cells[i].col < u.firstCol))) ++i;
        for (int c = 1; c <= cols; ++c) {
            const int sc = u.firstCol + c - 1;
            while (i < cells.size() && cells[i].row == sr && cells[i].col < sc) ++i;
            const bool has = i < cells.size() && cells[i].row == sr && cells[i].col == sc;
            g.DoLoadCell(colOff + c - 1, rowOff + r - 1, has ? cells[i].text : QString());
        }
    }
}

void TGridXlsx::write(const QString& FileName, const QString* SheetName, bool CreateNewSheet)
{
    gridoffice::THourGlass cursor;
    TZurIrovodUdav& g = grid_;
    const bool exists = QFileInfo::exists(FileName);
    // The file that would be changed is read first: one that cannot be read is never replaced.
    QByteArray bytes;
    std::unique_ptr<gridbook::TBookReader> book;
    // A named sheet goes into an existing file whatever CreateNewSheet says. Without a name,
    // CreateNewSheet set means a fresh workbook in place of the old file, and not set means
    // writing into the active sheet.
    const bool intoExisting = exists && (SheetName || !CreateNewSheet);
    if (intoExisting) {
        bytes = gridfiles::readFile(FileName);
        book = openReadable(FileName, bytes);
        try {
            gridzip::TZipReader zip(bytes);
            // Called only for its exception, which marks a file that is not .xlsx. It comes before
            // gridBlock, so such a file is refused before any export notification is sent.
            gridbook::xlsxLayout(zip);
        } catch (const std::exception&) {
            incorrectFile();  // .ods and .xls are read, not written into
        }
    }
    int sheetIndex = -1;
    int firstRow = 1;
    if (intoExisting) {
        if (SheetName) {
            // A name that is not found leaves -1, which tells patchWorkbook to add the sheet. The
            // search minds case but the check there does not: "data" beside an existing "DATA" is
            // refused as taken.
            sheetIndex = static_cast<int>(book->sheetNames().lastIndexOf(*SheetName));
        } else {
            sheetIndex = book->activeSheet();
            try {
                gridzip::TZipReader zip(bytes);
                // Without a sheet name the block goes in at the row of the active cell, still from
                // column A. A named sheet is written from row 1.
                firstRow = gridbook::xlsxActiveRow(zip, gridbook::xlsxLayout(zip).parts.value(sheetIndex));
            } catch (const std::exception&) {
                incorrectFile();
            }
        }
    }
    const Block b = gridBlock(g);
    checkFits(FileName, firstRow, b);
    QByteArray out;
    if (intoExisting) {
        try {
            out = patchWorkbook(FileName, bytes, *book, sheetIndex, SheetName ? *SheetName : QString(), firstRow, b);
        } catch (const gridbook::Error&) {
            incorrectFile();
        } catch (const gridzip::Error&) {
            incorrectFile();
        }
    } else {
        if (SheetName && !validSheetName(*SheetName)) cannotCreate(FileName, QStringLiteral("The sheet name is not allowed."));
        out = newWorkbook(FileName, SheetName ? *SheetName : QString(), b);
    }
    // The whole result is in memory by now, so a failure in any step above leaves the file on disk
    // as it was.
    gridfiles::writeFile(FileName, out);
}
