// The grid's table as a word-processor document: .docx (WordprocessingML written here into a zip) or .odt
// (a new one through QTextDocumentWriter, an existing one edited in its content part), chosen by the file's
// extension. Every cell of the grid, fixed ones included, becomes a table cell with the grid's saved text;
// right and centred cells get right and centred paragraphs. The grid control's window text follows as a
// paragraph of its own.
//
// Appending opens the existing document (one that cannot be read is never replaced), types the window text
// at its start, and puts the table before the paragraph that holds the bookmark, or after a new last
// paragraph when there is no such bookmark.
#pragma once

#include <QString>

class TZurIrovodUdav;

class TGridDocument {
public:
    explicit TGridDocument(TZurIrovodUdav& Grid) : grid_(Grid) {}

    // A new document (without a running word processor there is no active document to write into).
    void save(const QString& FileName);
    void append(const QString& FileName, const QString& Bookmark);

private:
    TZurIrovodUdav& grid_;
};
