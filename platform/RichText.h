// A reader of the rich text format for the subset rich-text cells hold, into a QTextDocument, and the plain
// text of such a document.
//
// Invariants:
// - Any input ends in a document and a result: the reader never reads outside the text, every step consumes
//   at least one character (so time is linear in the input), groups nest at most MaxRichTextDepth deep
//   (deeper groups are read as part of the deepest one) and numbers are held to a 32-bit range.
// - Text of ignorable destinations (\*), font and colour tables, pictures, headers and the like never
//   reaches the document.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

class QTextDocument;

namespace platform {

constexpr int MaxRichTextDepth = 1000;

struct TRichTextReadResult {
    // False when the input broke the format: no "{\rtf" start, unbalanced braces, nesting beyond the cap.
    // The document then holds what could be read.
    bool WellFormed = true;
    QString Problem;
};

// Reads Rtf into Document (cleared first; its default font stays the font of text without its own font or
// size). Characters below 256 are the bytes of the format; others are taken as they are, so a cell that
// holds non-Latin text in its RTF keeps it.
TRichTextReadResult ReadRichText(QStringView Rtf, QTextDocument& Document);
TRichTextReadResult ReadRichText(const QByteArray& Rtf, QTextDocument& Document);

// The text of a document: paragraphs and line breaks as CR LF, tabs kept.
QString RichDocumentPlainText(const QTextDocument& Document);
// The plain text of Rtf read as above.
QString RichTextToPlainText(QStringView Rtf);

// Rtf without CR and LF, read the same: a line break that ends a control word becomes the space that ends
// it, one after a lone backslash (a paragraph mark) becomes \par.
QString RichTextOnOneLine(QStringView Rtf);

}  // namespace platform
