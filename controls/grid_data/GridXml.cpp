// XML writer and the reader's walk over the element tree.
#include "controls/grid_data/GridXml.h"

#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridExchangeErrors.h"
#include "controls/grid_data/GridFileIO.h"
#include "controls/grid_data/GridLoadGuards.h"
#include "controls/grid_data/GridTextCodec.h"
#include "platform/Classes.h"

#include <QRegularExpression>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The characters XML 1.0 allows: tab, LF, CR and what lies from the space up, less the surrogate
// range, U+FFFE and U+FFFF. escapeText asks for single UTF-16 units and copies valid surrogate
// pairs before it gets here.
bool xmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Narrower than XML on one point: ":" is refused, so a caption such as "a:b" becomes "a_b" and
// cannot turn into a namespace prefix. It looks at one UTF-16 unit, so both halves of a surrogate
// pair fail and end as "_".
bool nameStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || (u >= 0xC0 && c.isLetter());
}

bool nameChar(QChar c)
{
    const char16_t u = c.unicode();
    return nameStart(c) || (u >= '0' && u <= '9') || u == '-' || u == '.' || (u >= 0xB7 && c.isLetterOrNumber());
}

QString fromPugi(const pugi::char_t* s)
{
    return gridfiles::decodeUtf8(s, static_cast<qsizetype>(std::strlen(s)));
}

// The text of a node's whole subtree, without recursion.
QString subtreeText(pugi::xml_node n)
{
    // Goes down to a first child if there is one, else to the next sibling, else up until a
    // sibling turns up. An element holding x, a nested element with y, and then z yields "xyz";
    // one without children yields an empty string.
    QString out;
    pugi::xml_node cur = n.first_child();
    while (cur && cur != n) {
        if (cur.type() == pugi::node_pcdata || cur.type() == pugi::node_cdata) out += fromPugi(cur.value());
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur != n && !cur.next_sibling()) cur = cur.parent();
        // The climb stops at n, whose own siblings belong to other cells; cur == n then ends the
        // loop.
        if (cur != n) cur = cur.next_sibling();
    }
    return out;
}

// Stops at two because visit only tells apart none, one and several. Text nodes count as children
// too, so a field with plain text gives 1.
int childCount(pugi::xml_node n)
{
    int k = 0;
    for (pugi::xml_node c = n.first_child(); c && k < 2; c = c.next_sibling()) ++k;
    return k;
}

// col_ and row_ count from the start of the data; colOff_ and rowOff_ are added when a cell is
// addressed. An object serves one run, since row_ and the high marks are not reset.
class Walk {
public:
    Walk(TZurIrovodUdav& g, bool levelToRow, bool fieldDescr, bool legacy)
        : g_(g), levelToRow_(levelToRow), fieldDescr_(fieldDescr), legacy_(legacy),
          names_(g.SaveFixedCells() || g.SaveFixedRows())
    {
        colOff_ = g.SaveStartCol();
        // With the fixed cells saved and LoadFieldDescr off, the first record itself fills row 0.
        // Otherwise records start below the fixed rows, at row 1 when there is one, which leaves
        // row 0 to the names.
        rowOff_ = (names_ && !fieldDescr) ? 0 : g.FixedRows();
        highCol_ = colOff_;
        highRow_ = rowOff_;
    }

    void run(pugi::xml_node root)
    {
        int i = 0;
        for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling(), ++i) {
            col_ = 0;
            level_ = 1;
            // In level mode visit raises row_ before it goes into a record's children, so starting
            // at -1 puts the first record in row 0 of the data. A first record with attributes
            // needs row 0 for them and keeps it.
            if (levelToRow_ && i == 0 && !child.first_attribute()) row_ = -1;
            walk(child);
            // Without LevelToRow a record is one row, however deep its elements go; with it, visit
            // moves the row on.
            if (!levelToRow_) ++row_;
        }
        // grow works in steps, so the counts may exceed the data. They are cut back to the
        // furthest recorded cell: rows grown to 150 with the last one at index 119 become 120.
        g_.SetColCount(highCol_ + 1);
        g_.SetRowCount(highRow_ + 1);
    }

private:
    QString unescape(QString t) const
    {
        if (legacy_) t.replace(QStringLiteral("$amp;"), QStringLiteral("&"));
        return t;
    }
    bool inRange() const
    {
        // row_ can be -1 in level mode. A cell refused here is skipped, but visit still moves col_
        // on, so the fields after it keep their columns.
        return row_ + rowOff_ >= 0 && col_ + colOff_ >= 0 && col_ + colOff_ < TGridXml::MaxXmlColumns &&
               static_cast<qint64>(row_) + rowOff_ < TGridXml::MaxXmlRows;
    }
    // Raises the counts to hold the position (in steps, so a long document does not grow row by row).
    void grow()
    {
        // Callers check inRange first, so c and r lie within the limits and the cap cannot cut off
        // the wanted cell. With 100 rows, asking for the 101st gives 150.
        const int c = col_ + colOff_ + 1, r = row_ + rowOff_ + 1;
        if (g_.ColCount() < c) g_.SetColCount(std::min(TGridXml::MaxXmlColumns, std::max(c, g_.ColCount() + g_.ColCount() / 2)));
        if (g_.RowCount() < r) g_.SetRowCount(std::min(TGridXml::MaxXmlRows, std::max(r, g_.RowCount() + g_.RowCount() / 2)));
    }
    void record()
    {
        // Grid coordinates, offsets included. Elements without children are not recorded, so they
        // do not extend the grid.
        highCol_ = std::max(highCol_, col_ + colOff_);
        highRow_ = std::max(highRow_, row_ + rowOff_);
    }
    void store(const QString& text)
    {
        g_.DoLoadCell(col_ + colOff_, row_ + rowOff_, text);
    }

    // One node's own part: attributes and a text leaf; true when its children are to be walked.
    bool visit(pugi::xml_node n)
    {
        bool startedRow = false;
        if (n.first_attribute()) {
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                if (inRange()) {
                    grow();
                    // The name is set only while its heading cell is empty, so the first record to
                    // reach a column names it.
                    if (names_ && g_.GetCellEx(col_ + colOff_, 0).isEmpty())
                        g_.DoLoadCell(col_ + colOff_, 0, fromPugi(a.name()));
                    store(unescape(fromPugi(a.value())));
                    record();
                }
                ++col_;
            }
            // The attributes have used up this row; the element's content starts on the next one,
            // indented by level_ columns. level_ only rises within a record, and run sets it back
            // to 1.
            if (levelToRow_) {
                ++row_;
                col_ = level_;
                startedRow = true;
            }
        }
        const int k = childCount(n);
        if (k > 1) {
            // startedRow keeps an element that has both attributes and several children from
            // moving the row on twice, which would leave a blank row.
            if (levelToRow_ && !startedRow) {
                ++row_;
                col_ = 0;
            }
            ++level_;
            return true;
        }
        // A single child, be it text or an element, makes one cell out of the whole subtree. An
        // inner element's name is not used as a heading.
        if (k == 1) {
            if (inRange()) {
                grow();
                if (names_ && fieldDescr_ && g_.GetCellEx(col_ + colOff_, 0).isEmpty())
                    g_.DoLoadCell(col_ + colOff_, 0, fromPugi(n.name()));
                QString t = unescape(subtreeText(n));
                // The counterpart of write, which puts two quote characters in place of an empty
                // text when QuoteEmptyCells is on.
                if (g_.QuoteEmptyCells() && t == QStringLiteral("\"\"")) t.clear();
                store(t);
                record();
            }
            ++col_;
            return false;
        }
        // No child: an empty cell, stored only inside the grid.
        if (inRange() && col_ + colOff_ < g_.ColCount() && row_ + rowOff_ < g_.RowCount()) store(QString());
        // The column is used up even when nothing was stored, so the next field does not slide
        // left.
        ++col_;
        return false;
    }

    void walk(pugi::xml_node top)
    {
        // Depth-first in document order without recursion.
        std::vector<pugi::xml_node> stack{top};
        while (!stack.empty()) {
            pugi::xml_node n = stack.back();
            stack.pop_back();
            if (!visit(n)) continue;
            std::vector<pugi::xml_node> kids;
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) kids.push_back(c);
            // Pushed in reverse so that the first child is popped first: children a, b, c go on as
            // c, b, a. visit numbers columns by the order of its calls, so another order would mix
            // up the fields.
            stack.insert(stack.end(), kids.rbegin(), kids.rend());
        }
    }

    TZurIrovodUdav& g_;
    bool levelToRow_, fieldDescr_, legacy_, names_;
    int colOff_ = 0, rowOff_ = 0, highCol_ = 0, highRow_ = 0;
    int col_ = 0, row_ = 0, level_ = 1;
};


}  // namespace

QString TGridXml::escapeText(const QString& Text)
{
    QString out;
    out.reserve(Text.size() + 8);
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        char32_t u = c.unicode();
        // A valid pair is copied whole, since the test further down drops any surrogate standing
        // alone.
        if (c.isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
            out += c;
            out += Text[++i];
            continue;
        }
        switch (u) {
        case '&': out += QStringLiteral("&amp;"); continue;
        case '<': out += QStringLiteral("&lt;"); continue;
        case '>': out += QStringLiteral("&gt;"); continue;
        case '"': out += QStringLiteral("&quot;"); continue;
        case '\r': out += QStringLiteral("&#13;"); continue;
        case '$':
            // Only the "$" is replaced and "amp;" follows as plain text. read looks for the
            // sequence in the raw bytes, so leaving it would make a new file pass for one of the
            // older writer.
            if (QStringView(Text).mid(i, 5) == u"$amp;") {
                out += QStringLiteral("&#36;");
                continue;
            }
            break;
        default: break;
        }
        // Control characters such as U+0001 are dropped, not escaped: XML 1.0 forbids them even as
        // character references.
        if (!xmlChar(u) || c.isSurrogate()) continue;
        out += c;
    }
    return out;
}

QString TGridXml::validName(const QString& Name)
{
    // "2nd item" becomes "_2nd_item", while "#1" becomes "_1" because "#" is replaced where it
    // stands. Different captions can therefore end up with the same name.
    if (Name.isEmpty()) return QStringLiteral("_");
    QString n = Name;
    // A name may not begin with a digit, "-" or ".": it gets a "_" in front.
    if (!nameStart(n[0]) && nameChar(n[0])) n.prepend(u'_');
    for (qsizetype i = 0; i < n.size(); ++i)
        if (i == 0 ? !nameStart(n[i]) : !nameChar(n[i])) n[i] = u'_';
    return n;
}

QByteArray TGridXml::write(const QString& ListDescr, const QString& RecordDescr, const TStringList* FieldDescr,
                           bool ExportEmptyCells)
{
    TZurIrovodUdav& g = grid_;
    const QString enc = g.XMLEncoding().trimmed();
    const QString upper = enc.toUpper();
    gridtext::TTextSink::Mode mode = gridtext::TTextSink::Utf8;
    const gridtext::TCodePage* cp = nullptr;
    QString declared = QStringLiteral("UTF-8");
    if (upper == u"UTF-16") {
        mode = gridtext::TTextSink::Utf16Bom;
        declared = enc;
    } else if (upper != u"UTF-8" && upper != u"UTF8" && !enc.isEmpty()) {
        // For an encoding the system does not know, cp stays null, and both the mode and the
        // declared name remain UTF-8, so the declaration matches the bytes.
        cp = gridtext::TCodePage::findByName(enc.toLatin1());
        if (cp) {
            mode = gridtext::TTextSink::CodePage;
            declared = enc;
        }
    }
    gridtext::TTextSink out(mode, cp, true);
    auto line = [&](const QString& s) {
        out.text(s);
        out.ascii("\r\n");
    };
    const QString list = validName(ListDescr), rec = validName(RecordDescr);
    line(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\" ?>").arg(declared.toHtmlEscaped()));
    line(u'<' + list + u'>');
    const int r0 = g.SaveStartRow(), r1 = g.SaveEndRow(), c0 = g.SaveStartCol();
    // With hidden columns to be saved, the range is widened by their number and c is the real
    // column: an end column of 4 with two hidden runs to 6. With H at 0, c is a displayed column
    // and RealColIndex translates it.
    const int H = g.SaveHiddenCells() ? g.NumHiddenColumns() : 0;
    const int c1 = g.SaveEndCol() + H;
    // Made once for all records and indexed from c0. Columns past the end of FieldDescr get a
    // numbered name: two descriptions over four columns leave FIELD2 and FIELD3.
    std::vector<QString> names;
    for (int c = c0; c <= c1; ++c)
        names.push_back(FieldDescr && c - c0 < FieldDescr->Count() ? validName(FieldDescr->Get(c - c0))
                                                                    : QStringLiteral("FIELD%1").arg(c - c0));
    g.ExportNotification(esExportStart, r0);
    gridfiles::TProgress progress(g, r1 - r0);
    QString t;
    for (int r = r0; r <= r1; ++r) {
        g.ExportNotification(esExportNextRow, r);
        line(u'<' + rec + u'>');
        for (int c = c0; c <= c1; ++c) {
            const int real = H ? c : g.RealColIndex(c);
            if (!g.IsBaseCell(real, r)) continue;
            g.GetSaveCellText(real, r, t);
            // A skipped cell leaves no element, and the reader finds columns by counting elements.
            // ExportEmptyCells is what keeps the fields of a sparse row in their columns.
            if (t.isEmpty() && !ExportEmptyCells) continue;
            if (t.isEmpty() && g.QuoteEmptyCells()) t = QStringLiteral("\"\"");
            const QString& n = names[static_cast<std::size_t>(c - c0)];
            line(u'<' + n + u'>' + escapeText(t) + QStringLiteral("</") + n + u'>');
        }
        line(QStringLiteral("</") + rec + u'>');
        progress.report(r);
    }
    line(QStringLiteral("</") + list + u'>');
    g.ExportNotification(esExportDone, -1);
    return out.take();
}

void TGridXml::read(const QByteArray& Bytes, bool LevelToRow, bool LoadFieldDescr)
{
    // pugixml reads UTF-8, UTF-16, UTF-32 and Latin-1 itself; a document in another single-byte code page
    // that it declares (windows-1252, ...) is turned into UTF-8 first.
    QByteArray utf8;
    pugi::xml_encoding encoding = pugi::encoding_auto;
    static const QRegularExpression declared(QStringLiteral(R"(^<\?xml[^>]*encoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
    // A UTF-16 document does not match, as its zero bytes break up the pattern, and goes to
    // pugixml's own detection. So does one whose code page is not found.
    const QRegularExpressionMatch m = declared.match(QString::fromLatin1(Bytes.left(256)));
    if (m.hasMatch()) {
        const QString name = m.captured(1).toUpper();
        const bool native = name.startsWith(u"UTF") || name == u"ISO-8859-1" || name == u"LATIN1" || name == u"ISO8859-1";
        if (!native)
            if (const gridtext::TCodePage* cp = gridtext::TCodePage::findByName(m.captured(1).toLatin1())) {
                utf8 = cp->decode(Bytes.constData(), Bytes.size()).toUtf8();
                // Fixed to UTF-8 because the converted text still declares its old code page.
                encoding = pugi::encoding_utf8;
            }
    }
    const QByteArray& text = encoding == pugi::encoding_utf8 ? utf8 : Bytes;
    pugi::xml_document doc;
    // parse_ws_pcdata_single keeps white space only where it is an element's sole content. A field
    // of blanks survives, while the line breaks between records do not become children and upset
    // childCount.
    const pugi::xml_parse_result res =
        doc.load_buffer(text.constData(), static_cast<std::size_t>(text.size()),
                        pugi::parse_default | pugi::parse_ws_pcdata_single, encoding);
    if (!res) {
        const qsizetype at = std::clamp<qsizetype>(static_cast<qsizetype>(res.offset), 0, text.size());
        gridx::raiseXMLParse(static_cast<int>(res.status), static_cast<int>(QByteArrayView(text.constData(), at).count('\n')) + 1);
    }
    TZurIrovodUdav& g = grid_;
    gridx::UpdateGuard update(g);
    gridx::FooterOff footerOff(g);
    // Tested on the raw bytes: once decoded, a "$amp;" that write had escaped would look just like
    // the older writer's.
    const bool legacy = Bytes.contains("$amp;");
    Walk w(g, LevelToRow, LoadFieldDescr, legacy);
    w.run(doc.document_element());
    g.AllCellsChanged();
}
