// Rich-text cells: the grid's hidden rich edit and the state of the rich-text area.
#pragma once

#include "platform/RichText.h"

#include <QFont>
#include <QString>
#include <QStringView>
#include <QTextDocument>

#include <memory>

class QColor;
class QPainter;
class QRect;

// The grid's rich-text control as the cell painter and the text conversions use it: a document read from a
// cell's RTF, measured and drawn into a rectangle. It is never shown, so it needs no window.
class TAdvRichEdit {
public:
    TAdvRichEdit();
    TAdvRichEdit(const TAdvRichEdit&) = delete;
    TAdvRichEdit& operator=(const TAdvRichEdit&) = delete;

    QTextDocument& Document() { return FDocument; }
    // Loads the text as RTF; the document holds what could be read even when the result is not well-formed.
    platform::TRichTextReadResult LoadRichText(QStringView Rtf);
    void Clear();
    // The plain text: paragraphs and line breaks as CR LF.
    QString Text() const;
    // The font of text that names neither its font nor its size.
    void SetDefaultFont(const QFont& Font) { FDocument.setDefaultFont(Font); }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value) { FWordWrap = Value; }
    // Every character in Color (a selected cell's text).
    void ColorAllText(const QColor& Color);
    // Lays the text out Width pixels wide (without word wrap or with Width <= 0 as wide as its longest line)
    // and keeps the size it needs in ReqWidth and ReqHeight.
    void RequestSize(int Width);
    int ReqWidth() const { return FReqWidth; }
    int ReqHeight() const { return FReqHeight; }
    // Draws the whole text into R, wrapped at R's width and clipped to it; text without a colour of its
    // own is drawn in TextColor.
    void FormatRange(QPainter& Painter, const QRect& R, const QColor& TextColor);

private:
    QTextDocument FDocument;
    bool FWordWrap = false;
    int FReqWidth = 0;
    int FReqHeight = 0;
};

// The grid's rich-text area.
struct TGridRichTextState {
    std::unique_ptr<TAdvRichEdit> FRichEdit;  // made on first use
    bool FSaveWithRTF = false;
    bool FSelectionRTFKeep = false;
};
