// Word-processor documents of the grid's table: WordprocessingML and OpenDocument text.
#include "controls/grid_data/GridDocument.h"

#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridFileIO.h"
#include "controls/grid_data/GridOffice.h"
#include "controls/grid_data/GridZip.h"
#include "platform/ClassErrors_grid.h"
#include "platform/Streams.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <vector>

namespace {

// Copies the grid's cells into a plain table and writes it as WordprocessingML or OpenDocument
// markup, into a new package or into an existing document. Both entry points first take the copy
// through gridTable, then build XML as strings; the suffix of the file name alone picks the
// format. Adding to a document edits its XML as text: a position is searched, markup is inserted
// there, and later searches run on the changed string. Helpers report an unusable document by
// throwing gridzip::Error, which append turns into the exception raised here. The target file is
// written last, after the whole result exists in memory.
[[noreturn]] void incorrectDocument(const QString& FileName)
{
    throw platform::Exception(QStringLiteral("Incorrect document file ") + FileName);
}


// One exported cell. Left is the default because neither format's paragraph builder writes
// alignment markup for it; only right and centre add any.
struct TableCell {
    QString text;
    TAlignment align = taLeftJustify;
};

// Cells lie row by row in one vector, so with cols = 3 the cell at(2, 1) is cells[7]. The row is
// widened to size_t before the multiplication, which keeps a large table from overflowing int.
// Nothing checks the indexes: callers stay within rows and cols, and gridTable must append in
// exactly this order.
struct Table {
    int rows = 0, cols = 0;
    std::vector<TableCell> cells;
    const TableCell& at(int r, int c) const { return cells[static_cast<size_t>(r) * cols + c]; }
};

// Looks only at the suffix, ignoring case: "Report.ODT" is OpenDocument, while any other suffix,
// or none, is handled as a Word document. The content of the file plays no part.
bool isOdt(const QString& FileName)
{
    return QFileInfo(FileName).suffix().compare(QLatin1StringView("odt"), Qt::CaseInsensitive) == 0;
}


// ---------------------------------------------------------------------------------------------------------
// WordprocessingML

const char* const kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// Runs of a text: line breaks and tabs become their elements.
QString wordRuns(const QString& Text)
{
    QString out = QStringLiteral("<w:r>");
    QString chunk;
    // Writes the collected characters as one text element and empties the buffer. It has to run
    // before each break or tab element, or the text before the break would land after it. Without
    // xml:space="preserve" a word processor may drop leading and trailing blanks of the text.
    auto flush = [&] {
        if (!chunk.isEmpty()) out += QStringLiteral("<w:t xml:space=\"preserve\">") + gridoffice::xmlText(chunk, false) + QStringLiteral("</w:t>");
        chunk.clear();
    };
    for (QChar ch : Text) {
        // Dropping CR makes a CR LF pair a single break: "a\r\nb" becomes the text a, one w:br and
        // the text b. A CR without LF disappears without leaving a break.
        if (ch == u'\r') continue;
        if (ch == u'\n') flush(), out += QStringLiteral("<w:br/>");
        else if (ch == u'\t') flush(), out += QStringLiteral("<w:tab/>");
        else chunk += ch;
    }
    // Text after the last break or tab is still in the buffer here.
    flush();
    return out + QStringLiteral("</w:r>");
}

// The properties element has to be the first child of the paragraph, so it is added before the
// runs. Empty text still yields a paragraph without runs; wordTable depends on that, since a table
// cell must contain at least one paragraph.
QString wordParagraph(const QString& Text, TAlignment Align = taLeftJustify)
{
    QString p = QStringLiteral("<w:p>");
    if (Align == taRightJustify) p += QStringLiteral("<w:pPr><w:jc w:val=\"right\"/></w:pPr>");
    else if (Align == taCenter) p += QStringLiteral("<w:pPr><w:jc w:val=\"center\"/></w:pPr>");
    if (!Text.isEmpty()) p += wordRuns(Text);
    return p + QStringLiteral("</w:p>");
}

QString wordTable(const Table& t)
{
    QString out = QStringLiteral(
        "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>"
        "<w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
        "<w:left w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
        "<w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
        "<w:right w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
        "<w:insideH w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
        "<w:insideV w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
        "</w:tblBorders><w:tblLook w:val=\"0000\"/></w:tblPr><w:tblGrid>");
    // Widths are in twentieths of a point and shared evenly by integer division: 4 columns get
    // 2250 each, 7 get 1285 with the remainder left unused. The total of 9000 fits the page
    // newDocx sets up, whose text area is 11906 - 1417 - 1417 = 9072 wide. The test avoids a
    // division by zero for a grid without columns.
    const int width = t.cols > 0 ? 9000 / t.cols : 9000;
    for (int c = 0; c < t.cols; ++c) out += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(width);
    out += QStringLiteral("</w:tblGrid>");
    for (int r = 0; r < t.rows; ++r) {
        out += QStringLiteral("<w:tr>");
        for (int c = 0; c < t.cols; ++c)
            out += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr>").arg(width) +
                   wordParagraph(t.at(r, c).text, t.at(r, c).align) + QStringLiteral("</w:tc>");
        out += QStringLiteral("</w:tr>");
    }
    return out + QStringLiteral("</w:tbl>");
}

// Spelling errors are hidden in the documents the grid writes, so a word processor does not underline the
// grid's codes and numbers: the settings part carries hideSpellingErrors.
const char* const kSettingsRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
const char* const kSettingsType = "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml";

// Serves two callers: newDocx, and docxSettingsParts when the existing document has no settings
// part to edit.
QByteArray newDocxSettings()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<w:settings xmlns:w=\"%1\"><w:hideSpellingErrors/></w:settings>")
        .arg(QLatin1StringView(kWordNs))
        .toUtf8();
}

// The settings that stand before hideSpellingErrors in the settings element's sequence (all empty elements).
const QStringList& settingsBeforeHideSpelling()
{
    // Only membership counts here, as hideSpellingErrors merely asks whether a name is in the
    // list. A name missing from it would make the new element land too early, ahead of a setting
    // that the schema wants before it.
    static const QStringList names = {
        "writeProtection", "view", "zoom", "removePersonalInformation", "removeDateAndTime", "doNotDisplayPageBoundaries",
        "displayBackgroundShape", "printPostScriptOverText", "printFractionalCharacterWidth", "printFormsData",
        "embedTrueTypeFonts", "embedSystemFonts", "saveSubsetFonts", "saveFormsData", "mirrorMargins", "alignBordersAndEdges",
        "bordersDoNotSurroundHeader", "bordersDoNotSurroundFooter", "gutterAtTop"};
    return names;
}

// Settings XML with spelling errors hidden: an element that says otherwise is replaced, else one is added at
// its place in the sequence.
QString hideSpellingErrors(QString Xml)
{
    // The first capture is the namespace prefix with its colon, such as "w:", or empty when the
    // document uses a default namespace. The rest of the function builds its tags with it. A
    // settings element that closes itself has no inside to insert into and counts as an error.
    static const QRegularExpression rootRe(QStringLiteral("<(\\w+:)?settings(\\s[^>]*)?>"));
    const auto root = rootRe.match(Xml);
    if (!root.hasMatch() || root.captured(0).endsWith(QStringLiteral("/>"))) throw gridzip::Error("no settings");
    const QString prefix = root.captured(1);
    const QString element = u'<' + prefix + QStringLiteral("hideSpellingErrors/>");
    // Matches both the self-closing form and a start tag with its end tag, so the replacement
    // takes out the whole element along with any value that switches it off. The bare element put
    // in its place means "on".
    const QRegularExpression existing(QStringLiteral("<%1hideSpellingErrors(\\s[^>]*)?(/>|>.*?</%1hideSpellingErrors>)")
                                          .arg(QRegularExpression::escape(prefix)),
                                      QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = existing.match(Xml, root.capturedEnd()); m.hasMatch()) return Xml.replace(m.capturedStart(), m.capturedLength(), element);
    // Walks the tags after the root and stops at the first closing tag or the first name not in
    // the list; the element goes right before it. With zoom followed by defaultTabStop it lands
    // between the two; with zoom alone it lands before the closing tag of the settings element.
    const QRegularExpression child(QStringLiteral("<(/?)%1(\\w+)").arg(QRegularExpression::escape(prefix)));
    qsizetype at = -1;
    for (auto it = child.globalMatch(Xml, root.capturedEnd()); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty() || !settingsBeforeHideSpelling().contains(m.captured(2))) {
            at = m.capturedStart();
            break;
        }
    }
    if (at < 0) throw gridzip::Error("no settings end");
    return Xml.insert(at, element);
}

// The parts of an existing .docx that hide its spelling errors: its settings part edited, or a new one with
// its relationship and content type.
std::vector<gridzip::TZipPart> docxSettingsParts(const gridzip::TZipReader& Zip)
{
    // A document without a relationships part starts from an empty one, which the code below fills
    // in. Each part read in this function is limited to 16 << 20 = 16777216 bytes.
    const QString relsName = QStringLiteral("word/_rels/document.xml.rels");
    QString rels = Zip.has(relsName) ? QString::fromUtf8(Zip.read(relsName, qint64(16) << 20))
                                     : QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>");
    static const QRegularExpression relRe(QStringLiteral("<Relationship\\s[^>]*>"));
    static const QRegularExpression targetRe(QStringLiteral("Target=\"([^\"]*)\""));
    QString target;
    // The search ends at the first settings relationship that has a target. Targets are relative
    // to the folder of the document part unless they begin with a slash: "settings.xml" and
    // "/word/settings.xml" both become "word/settings.xml", the form in which the archive names
    // its entries.
    for (auto it = relRe.globalMatch(rels); it.hasNext() && target.isEmpty();) {
        const QString rel = it.next().captured(0);
        if (!rel.contains(QStringLiteral("Type=\"%1\"").arg(QLatin1StringView(kSettingsRel)))) continue;
        target = targetRe.match(rel).captured(1);
        target = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("word/") + target;
    }
    // With the part present, its relationship and content type are left as they are and only the
    // edited part is returned.
    if (!target.isEmpty() && Zip.has(target))
        return {{target, hideSpellingErrors(QString::fromUtf8(Zip.read(target, qint64(16) << 20))).toUtf8()}};
    std::vector<gridzip::TZipPart> parts;
    if (target.isEmpty()) {
        // No settings part: a new one beside the document.
        target = QStringLiteral("word/settings.xml");
        // Relationship ids must be unique within the part, so the number rises past those already
        // used: if rIdGridSettings1 exists, the new one is rIdGridSettings2.
        int n = 1;
        while (rels.contains(QStringLiteral("Id=\"rIdGridSettings%1\"").arg(n))) ++n;
        const QString rel = QStringLiteral("<Relationship Id=\"rIdGridSettings%1\" Type=\"%2\" Target=\"settings.xml\"/>")
                                .arg(n)
                                .arg(QLatin1StringView(kSettingsRel));
        // An empty relationships element written as a single tag has no closing tag to insert
        // before. It is opened up instead: chopping two characters removes "/>", then ">", the new
        // relationship and a closing tag follow. Otherwise the relationship goes before the last
        // closing tag.
        static const QRegularExpression emptyRels(QStringLiteral("<Relationships(\\s[^>]*)?/>"));
        if (const auto e = emptyRels.match(rels); e.hasMatch())
            rels.replace(e.capturedStart(), e.capturedLength(), e.captured(0).chopped(2) + u'>' + rel + QStringLiteral("</Relationships>"));
        else if (const qsizetype end = rels.lastIndexOf(QStringLiteral("</Relationships>")); end >= 0)
            rels.insert(end, rel);
        else
            throw gridzip::Error("no relationships");
        parts.push_back({relsName, rels.toUtf8()});
    }
    // A relationship whose part is missing gets its part.
    QString types = QString::fromUtf8(Zip.read(QStringLiteral("[Content_Types].xml"), qint64(16) << 20));
    // Content types name parts from the package root with a leading slash, while archive entries
    // have none: "word/settings.xml" is looked up as "/word/settings.xml". A part may be listed
    // here although its entry is missing from the archive, and a second Override for the same name
    // would make the package invalid.
    const QString name = u'/' + target;
    if (!types.contains(QStringLiteral("PartName=\"%1\"").arg(name))) {
        const qsizetype end = types.lastIndexOf(QStringLiteral("</Types>"));
        if (end < 0) throw gridzip::Error("no content types");
        types.insert(end, QStringLiteral("<Override PartName=\"%1\" ContentType=\"%2\"/>").arg(gridoffice::xmlText(name, false), QLatin1StringView(kSettingsType)));
        parts.push_back({QStringLiteral("[Content_Types].xml"), types.toUtf8()});
    }
    // Reached both for a new relationship and for one whose part was missing; target holds the
    // right name in either case.
    parts.push_back({target, newDocxSettings()});
    return parts;
}

QByteArray newDocx(const Table& t, const QString& Text)
{
    const QString body = wordTable(t) + wordParagraph(Text) + QStringLiteral("<w:p/>");
    // Both values go in through one arg call, which replaces the markers in a single pass. Chained
    // calls would also replace a marker such as "%2" that happens to stand in a cell's text.
    const QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                       "<w:document xmlns:w=\"%1\"><w:body>%2<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                                       "<w:pgMar w:top=\"1417\" w:right=\"1417\" w:bottom=\"1134\" w:left=\"1417\" "
                                       "w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>")
                            .arg(QLatin1StringView(kWordNs), body);
    // A part has to be known in several places: here by its absolute name, and as the target of a
    // relationship. The targets are relative to the owner's folder, so the package refers to
    // "word/document.xml" and the document refers to just "settings.xml". Adding a part means
    // extending these together with the list given to writeZip.
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/settings.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/></Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    const QByteArray docRels =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" Type=\"%1\" Target=\"settings.xml\"/></Relationships>")
            .arg(QLatin1StringView(kSettingsRel))
            .toUtf8();
    return gridzip::writeZip({{QStringLiteral("[Content_Types].xml"), types},
                              {QStringLiteral("_rels/.rels"), rels},
                              {QStringLiteral("word/document.xml"), doc.toUtf8()},
                              {QStringLiteral("word/_rels/document.xml.rels"), docRels},
                              {QStringLiteral("word/settings.xml"), newDocxSettings()}});
}

// The start of the element that encloses Pos and is one of Tags (by local name with Prefix), or -1.
qsizetype enclosingStart(const QString& Xml, qsizetype Pos, const QString& Prefix, const QStringList& Tags)
{
    qsizetype best = -1;
    for (const QString& tag : Tags) {
        // The character after the name keeps a search for "p" from stopping at "pPr" or "pStyle".
        const QRegularExpression open(QStringLiteral("<%1%2[\\s>/]").arg(QRegularExpression::escape(Prefix), tag));
        qsizetype at = -1;
        // The loop runs through the matches and keeps the last one, the opening tag nearest before
        // Pos.
        for (auto it = open.globalMatch(QStringView(Xml).left(Pos)); it.hasNext();) at = it.next().capturedStart();
        if (at < 0) continue;
        // Enclosing only when it is not closed before Pos.
        const QString close = QStringLiteral("</%1%2>").arg(Prefix, tag);
        // The first closing tag after that opening decides: if it comes after Pos, or there is
        // none, the element is still open at Pos. A self-closing element such as <w:p/> cannot
        // enclose anything, and without the test below a closing tag belonging to a later
        // paragraph would make it seem open.
        const qsizetype closed = Xml.indexOf(close, at);
        const bool selfClosed = Xml.indexOf(u'>', at) > 0 && Xml[Xml.indexOf(u'>', at) - 1] == u'/';
        // The largest start wins, so with several tags the innermost enclosing element is
        // returned.
        if (!selfClosed && (closed < 0 || closed > Pos)) best = std::max(best, at);
    }
    return best;
}

QString addDocxTable(QString Xml, const Table& t, const QString& Text, const QString& Bookmark)
{
    static const QRegularExpression bodyRe(QStringLiteral("<(\\w+:)?body>"));
    const auto body = bodyRe.match(Xml);
    if (!body.hasMatch()) throw gridzip::Error("no body");
    const QString prefix = body.captured(1);
    // The builders write the prefix "w:", but a document may bind the same namespace to another
    // one. With "ns0:", <w:tbl> becomes <ns0:tbl> and the attribute w:val becomes ns0:val; without
    // this the inserted elements would use an undeclared prefix.
    auto withPrefix = [&](QString s) {
        if (prefix != u"w:") s.replace(QStringLiteral("<w:"), u'<' + prefix).replace(QStringLiteral("</w:"), QStringLiteral("</") + prefix)
                                 .replace(QStringLiteral(" w:"), u' ' + prefix);
        return s;
    };
    const QString table = withPrefix(wordTable(t));
    // The window text goes where a freshly opened document has its selection: at the start.
    const QString text = withPrefix(wordParagraph(Text));
    // This shifts everything behind it, so the bookmark and the end of the body are searched only
    // afterwards. Positions found before this line, apart from the one used here, no longer fit.
    Xml.insert(body.capturedEnd(), text);
    qsizetype at = -1;
    QString insert = table;
    if (!Bookmark.isEmpty()) {
        // The name is escaped twice, in this order: first as XML, since that is how it stands in
        // the document, then for the regular expression, so that a dot in it matches only a dot.
        const QRegularExpression mark(QStringLiteral("<%1bookmarkStart[^>]*%1name=\"%2\"")
                                          .arg(QRegularExpression::escape(prefix), QRegularExpression::escape(gridoffice::xmlText(Bookmark, false))));
        const auto m = mark.match(Xml);
        if (m.hasMatch()) {
            // A table cannot stand inside a paragraph, so it goes before the paragraph that holds
            // the bookmark. A bookmark outside any paragraph gives its own position.
            at = enclosingStart(Xml, m.capturedStart(), prefix, {QStringLiteral("p")});
            if (at < 0) at = m.capturedStart();
        }
    }
    // Taken when no bookmark was asked for and also when the named one does not exist, which is
    // not an error.
    if (at < 0) {
        // After a new last paragraph, before the body's section properties.
        const qsizetype end = Xml.lastIndexOf(QStringLiteral("</") + prefix + QStringLiteral("body>"));
        if (end < 0) throw gridzip::Error("no body end");
        at = end;
        const qsizetype sect = Xml.lastIndexOf(u'<' + prefix + QStringLiteral("sectPr"), end);
        // Section properties inside a paragraph mark an earlier section break and do not belong to
        // the body. In that case the table goes directly before the closing body tag.
        if (sect >= 0 && enclosingStart(Xml, sect, prefix, {QStringLiteral("p")}) < 0) at = sect;
        const QString p = withPrefix(QStringLiteral("<w:p/>"));
        // The empty paragraphs on both sides keep the table from joining a neighbouring table and
        // leave a place to type after it.
        insert = p + table + p;
    }
    Xml.insert(at, insert);
    return Xml;
}

// ---------------------------------------------------------------------------------------------------------
// OpenDocument text

const char* const kOdfNs = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";

// The result must begin with exactly "<text:p", because addOdtTable cuts off those seven
// characters to add namespace declarations. The paragraph declares none itself, so its prefixes
// have to be bound around it. The style names must match those in kOdfStyles. CR is dropped as in
// wordRuns, so CR LF gives one line break.
QString odfParagraph(const QString& Text, TAlignment Align)
{
    QString p = QStringLiteral("<text:p");
    if (Align == taRightJustify) p += QStringLiteral(" text:style-name=\"GridCellRight\"");
    else if (Align == taCenter) p += QStringLiteral(" text:style-name=\"GridCellCenter\"");
    p += u'>';
    for (QChar ch : Text) {
        if (ch == u'\r') continue;
        if (ch == u'\n') p += QStringLiteral("<text:line-break/>");
        else if (ch == u'\t') p += QStringLiteral("<text:tab/>");
        else p += gridoffice::xmlText(QString(ch), false);
    }
    return p + QStringLiteral("</text:p>");
}

// The table carries its own namespace declarations, so it can be inserted at any place of an
// existing document. Number makes the table name unique there. The repeat count must be positive,
// hence at least 1 even for a grid without columns.
QString odfTable(const Table& t, int Number)
{
    QString out = QStringLiteral("<table:table %1 table:name=\"GridTable%2\"><table:table-column table:number-columns-repeated=\"%3\"/>")
                      .arg(QLatin1StringView(kOdfNs))
                      .arg(Number)
                      .arg(std::max(1, t.cols));
    for (int r = 0; r < t.rows; ++r) {
        out += QStringLiteral("<table:table-row>");
        for (int c = 0; c < t.cols; ++c)
            out += QStringLiteral("<table:table-cell table:style-name=\"GridCell\" office:value-type=\"string\">") + odfParagraph(t.at(r, c).text, t.at(r, c).align) +
                   QStringLiteral("</table:table-cell>");
        out += QStringLiteral("</table:table-row>");
    }
    return out + QStringLiteral("</table:table>");
}

// Paragraph styles of the aligned cells and the cells' border.
const QString kOdfStyles = QStringLiteral(
    "<style:style xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" style:name=\"GridCellRight\" "
    "style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"end\"/></style:style>"
    "<style:style xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" style:name=\"GridCellCenter\" "
    "style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"center\"/></style:style>"
    "<style:style xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" style:name=\"GridCell\" "
    "style:family=\"table-cell\"><style:table-cell-properties fo:padding=\"0.05cm\" "
    "fo:border=\"0.5pt solid #000000\"/></style:style>");

// A new text document written here rather than through QTextDocumentWriter, whose ODF writer splits a
// cell of several paragraphs into several cells and writes a line separator as a tab.
QByteArray newOdt(const Table& t, const QString& Text)
{
    // The four values are replaced in one pass, so percent signs in cell texts or in the title
    // stay untouched.
    const QString content =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content %1 office:version=\"1.2\">"
                       "<office:automatic-styles>%2</office:automatic-styles><office:body><office:text>%3%4"
                       "</office:text></office:body></office:document-content>")
            .arg(QLatin1StringView(kOdfNs), kOdfStyles, odfTable(t, 1),
                 odfParagraph(Text, taLeftJustify));
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/></manifest:manifest>";
    // The OpenDocument packaging rules want the mimetype entry first and uncompressed, so the
    // order of this list matters. A further part would also need its own entry in the manifest.
    return gridzip::writeZip({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", true},
                              {QStringLiteral("content.xml"), content.toUtf8()},
                              {QStringLiteral("META-INF/manifest.xml"), manifest}});
}

QString addOdtTable(QString Xml, const Table& t, const QString& Text, const QString& Bookmark)
{
    static const QRegularExpression textRe(QStringLiteral("<office:text(\\s[^>]*)?>"));
    const auto body = textRe.match(Xml);
    if (!body.hasMatch()) throw gridzip::Error("no text body");
    const QString& styles = kOdfStyles;
    int number = 1;
    while (Xml.contains(QStringLiteral("table:name=\"GridTable%1\"").arg(number))) ++number;
    QString x = Xml;
    // mid(7) removes the leading "<text:p" of the built paragraph, and the same tag with the
    // namespace declarations takes its place; the rest, from a possible attribute or ">" on,
    // follows unchanged.
    x.insert(body.capturedEnd(), QStringLiteral("<text:p %1").arg(QLatin1StringView(kOdfNs)) + odfParagraph(Text, taLeftJustify).mid(7));
    qsizetype at = -1;
    QString insert = odfTable(t, number);
    if (!Bookmark.isEmpty()) {
        const QRegularExpression mark(
            QStringLiteral("<text:bookmark(-start)?\\s[^>]*text:name=\"%1\"").arg(QRegularExpression::escape(gridoffice::xmlText(Bookmark, false))));
        const auto m = mark.match(x);
        if (m.hasMatch()) {
            // Headings are considered as well as paragraphs, because a bookmark often stands in
            // one; the table goes before whichever encloses it most closely.
            at = enclosingStart(x, m.capturedStart(), QStringLiteral("text:"), {QStringLiteral("p"), QStringLiteral("h")});
            if (at < 0) at = m.capturedStart();
        }
    }
    if (at < 0) {
        at = x.lastIndexOf(QStringLiteral("</office:text>"));
        if (at < 0) throw gridzip::Error("no text end");
        const QString p = QStringLiteral("<text:p %1/>").arg(QLatin1StringView(kOdfNs));
        insert = p + insert + p;
    }
    x.insert(at, insert);
    // The automatic styles come before the body: inserting there leaves the positions above valid.
    static const QRegularExpression autoClose(QStringLiteral("</office:automatic-styles>"));
    static const QRegularExpression autoEmpty(QStringLiteral("<office:automatic-styles\\s*/>"));
    // There are three cases: styles are added at the end of a filled section, a self-closing
    // section is opened up to take them, or, with no section at all, one is created directly
    // before the body, where the format expects it.
    if (const auto m = autoClose.match(x); m.hasMatch()) x.insert(m.capturedStart(), styles);
    else if (const auto e = autoEmpty.match(x); e.hasMatch())
        x.replace(e.capturedStart(), e.capturedLength(), QStringLiteral("<office:automatic-styles>") + styles + QStringLiteral("</office:automatic-styles>"));
    else {
        static const QRegularExpression bodyOpen(QStringLiteral("<office:body[\\s>]"));
        const auto b = bodyOpen.match(x);
        if (!b.hasMatch()) throw gridzip::Error("no body");
        x.insert(b.capturedStart(), QStringLiteral("<office:automatic-styles>") + styles + QStringLiteral("</office:automatic-styles>"));
    }
    return x;
}

// The size is read once, before the start notification, and holds for the whole export. Rows go
// outside and columns inside, the order Table::at relies on. Progress is reported as 0 at the
// start, r + 1 for each row (1, 2, 3 for three rows) and -1 at the end. The text is asked for with
// the real column index, but Align receives the visible column c and must convert it itself.
Table gridTable(TZurIrovodUdav& g, const std::function<TAlignment(int, int)>& Align)
{
    Table t;
    t.rows = g.RowCount();
    t.cols = g.ColCount();
    t.cells.reserve(static_cast<size_t>(t.rows) * t.cols);
    g.ExportNotification(esExportStart, 0);
    for (int r = 0; r < t.rows; ++r) {
        g.ExportNotification(esExportNextRow, r + 1);
        for (int c = 0; c < t.cols; ++c) {
            TableCell cell;
            g.GetSaveCellText(g.RealColIndex(c), r, cell.text);
            cell.align = Align(c, r);
            t.cells.push_back(std::move(cell));
        }
    }
    g.ExportNotification(esExportDone, -1);
    return t;
}

}  // namespace

// Builds the complete file in memory and hands it to writeFile in one piece. The window title
// becomes the paragraph after the table.
void TGridDocument::save(const QString& FileName)
{
    gridoffice::THourGlass cursor;
    const Table t = gridTable(grid_, [this](int c, int r) { return grid_.ResolveCellAlignment(grid_.RealColIndex(c), r).first; });
    const QString text = grid_.windowTitle();
    gridfiles::writeFile(FileName, isOdt(FileName) ? newOdt(t, text) : newDocx(t, text));
}

// Returns only after the document has been replaced by its edited form, or leaves by an exception
// before writeFile is reached. The title goes to the start of the document, the table to the
// bookmark or the end.
void TGridDocument::append(const QString& FileName, const QString& Bookmark)
{
    gridoffice::THourGlass cursor;
    // The document is read before anything else: one that cannot be read is never replaced.
    const QByteArray bytes = gridfiles::readFile(FileName);
    const Table t = gridTable(grid_, [this](int c, int r) { return grid_.ResolveCellAlignment(grid_.RealColIndex(c), r).first; });
    const QString text = grid_.windowTitle();
    QByteArray out;
    try {
        gridzip::TZipReader zip(bytes);
        const QString part = isOdt(FileName) ? QStringLiteral("content.xml") : QStringLiteral("word/document.xml");
        if (!zip.has(part)) incorrectDocument(FileName);
        // The main part may be up to 256 << 20 = 268435456 bytes, far more than the 16 MiB allowed
        // for the small parts.
        const QString xml = QString::fromUtf8(zip.read(part, qint64(256) << 20));
        const QString edited = isOdt(FileName) ? addOdtTable(xml, t, text, Bookmark) : addDocxTable(xml, t, text, Bookmark);
        // Only changed or new parts are collected; editZip combines them with the original bytes.
        // An OpenDocument file needs just content.xml, while a Word document may also get
        // settings, relationships and content types.
        std::vector<gridzip::TZipPart> parts{{part, edited.toUtf8()}};
        if (!isOdt(FileName))
            for (gridzip::TZipPart& p : docxSettingsParts(zip)) parts.push_back(std::move(p));
        out = gridzip::editZip(bytes, parts, {});
    } catch (const gridzip::Error&) {
        incorrectDocument(FileName);
    }
    gridfiles::writeFile(FileName, out);
}
