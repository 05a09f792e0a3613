// The HTML export: one table with a style sheet of per-cell classes, pictures as JPEG files beside the
// document, and links for texts that look like addresses.
//
// Cell texts are always escaped (& < > "), header cells too; only a cell that is HTML itself goes out as its
// markup, when SaveWithHTML is on. Links quote and escape their href. With XHTML the document is
// well-formed XML (lower-case elements, closed empty elements, character references instead of HTML's
// named entities). Picture files get one number per document and the document's name in theirs, so no
// export overwrites another's pictures; they are linked as "file://" followed by their path. A document
// made with an empty folder (the clipboard's) writes no picture files and links none.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class TZurIrovodUdav;

class TGridHtml {
public:
    explicit TGridHtml(TZurIrovodUdav& Grid) : grid_(Grid) {}

    // The document text; pictures go to Dir + "images/" + ImageBase + N + ".jpg" (numbers already taken by
    // a file are skipped when KeepExisting).
    QString document(const QString& Dir, const QString& ImageBase = QStringLiteral("img"), bool KeepExisting = false);
    // The document a copy puts on the clipboard: with Rows and Cols (display indexes, ascending) only those
    // cells and no export notifications, else the whole document. No picture files; each cell's colours,
    // bold and italic also as the attributes and tags of readers that take no style sheet (spreadsheets).
    QString clipboardDocument(const std::vector<int>* Rows = nullptr, const std::vector<int>* Cols = nullptr);
    // The whole file WriteHTML writes (the header and footer files around the document): UTF-16 LE with a
    // byte order mark when Unicode, else UTF-8 with its meta element. Existing: the current file when
    // appending (its decoded text).
    QByteArray file(const QString& FileName, bool Unicode, const QString* Existing);

private:
    TZurIrovodUdav& grid_;
};
