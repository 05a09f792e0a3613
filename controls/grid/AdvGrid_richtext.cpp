// Rich-text cells: the hidden rich edit, loading a cell into it, painting and measuring RTF cells.
#include "controls/grid/AdvGrid_richtext.h"

#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/GridEditLink.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------------------------------------
// TAdvRichEdit

TAdvRichEdit::TAdvRichEdit()
{
    // The control formats into the rectangle it is given, without a margin of its own.
    FDocument.setDocumentMargin(0);
    FDocument.setUndoRedoEnabled(false);
}

platform::TRichTextReadResult TAdvRichEdit::LoadRichText(QStringView Rtf)
{
    return platform::ReadRichText(Rtf, FDocument);
}

void TAdvRichEdit::Clear()
{
    FDocument.clear();
    FReqWidth = 0;
    FReqHeight = 0;
}

QString TAdvRichEdit::Text() const
{
    return platform::RichDocumentPlainText(FDocument);
}

void TAdvRichEdit::ColorAllText(const QColor& Color)
{
    QTextCursor c(&FDocument);
    c.select(QTextCursor::Document);
    QTextCharFormat f;
    f.setForeground(Color);
    c.mergeCharFormat(f);
}

void TAdvRichEdit::RequestSize(int Width)
{
    const bool wrap = FWordWrap && Width > 0;
    FDocument.setTextWidth(wrap ? Width : -1);
    const QSizeF s = FDocument.size();
    FReqWidth = static_cast<int>(std::ceil(wrap ? s.width() : FDocument.idealWidth()));
    FReqHeight = static_cast<int>(std::ceil(s.height()));
}

void TAdvRichEdit::FormatRange(QPainter& Painter, const QRect& R, const QColor& TextColor)
{
    if (R.width() <= 0 || R.height() <= 0) return;
    FDocument.setTextWidth(R.width());
    // As much text as fits in whole lines; the first line shows even when the rectangle is lower than it.
    QAbstractTextDocumentLayout* layout = FDocument.documentLayout();
    qreal fits = 0;
    bool full = false;
    for (QTextBlock b = FDocument.begin(); b.isValid() && !full; b = b.next()) {
        const qreal top = layout->blockBoundingRect(b).top();
        const QTextLayout* tl = b.layout();
        for (int i = 0; tl && i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            const qreal bottom = top + line.y() + line.height();
            if (bottom > R.height()) {
                full = true;
                break;
            }
            fits = bottom;
        }
    }
    const int height = fits > 0 ? std::min(R.height(), static_cast<int>(std::ceil(fits))) : R.height();
    const QRect clip(R.left(), R.top(), R.width(), height);
    Painter.save();
    Painter.setClipRect(clip, Painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    Painter.translate(R.topLeft());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, TextColor);
    ctx.clip = QRectF(0, 0, R.width(), height);
    layout->draw(&Painter, ctx);
    Painter.restore();
}

// ---------------------------------------------------------------------------------------------------------
// The grid's rich-text cells

TAdvRichEdit& TZurIrovodUdav::RichEdit()
{
    if (!richText.FRichEdit) richText.FRichEdit = std::make_unique<TAdvRichEdit>();
    return *richText.FRichEdit;
}

void TZurIrovodUdav::CellToRich(int Col, int Row, TAdvRichEdit& RichEditor)
{
    if (Col < 0 || Col >= TotalColCount() || Row < 0 || Row >= RowCount()) {
        RichEditor.Clear();
        return;
    }
    const QString t = GetCellEx(Col, Row);
    if (t.isEmpty())
        RichEditor.Clear();
    else
        RichEditor.LoadRichText(t);
}

QString TZurIrovodUdav::RichToString(TAdvRichEdit& RichEditor)
{
    if (lifecycle.FDestroying) return QString();
    // The writer escapes every character above 7 bits, so each byte of the stream is one character.
    return QString::fromLatin1(RichDocumentToRTF(RichEditor.Document()).toLatin1());
}

void TZurIrovodUdav::RichToCell(int Col, int Row, TAdvRichEdit& RichEditor)
{
    SetCellEx(Col, Row, RichToString(RichEditor));
}

QString TZurIrovodUdav::richPlainText(const QString& Rtf)
{
    TAdvRichEdit& re = RichEdit();
    if (Rtf.isEmpty()) {
        re.Clear();
        return QString();
    }
    re.LoadRichText(Rtf);
    return re.Text();
}

bool TZurIrovodUdav::richCellSelected(int ACol, int ARow)
{
    const int dc = RealToDisplCol(ACol);
    if (dc < 0 || ARow < FixedRows()) return false;
    TMouseActions& ma = MouseActions();
    bool sel = false;
    if (!ma.DisjunctRowSelect()) {
        const TGridRect s = Selection();
        sel = dc >= s.Left && dc <= s.Right && ARow >= s.Top && ARow <= s.Bottom;
        // The focused current cell is drawn unselected unless the options select it too.
        if (dc == Col() && ARow == Row() && !Options().Contains(Grids::goDrawFocusSelected)) sel = false;
    } else {
        const int r = ma.RowSelectPersistent() ? DisplToRealRow(ARow) : ARow;
        sel = r >= 0 && r < TotalRowCount() && GetRowSelect(r);
    }
    if (!sel && ma.DisjunctColSelect() && dc < ColCount()) sel = GetColSelect(dc);
    return sel;
}

void TZurIrovodUdav::PaintCellRichText(int ACol, int ARow, TRect Rect, TCanvas& Canvas)
{
    if (IsDesigning()) return;
    TAdvRichEdit& re = RichEdit();
    re.SetDefaultFont(Canvas.Font().ToQFont());
    CellToRich(ACol, ARow, re);
    // Only the screen shows a selection.
    if (!print.FPrintDrawing && richCellSelected(ACol, ARow) && !SelectionRTFKeep() && SelectionTextColor() != clNone)
        re.ColorAllText(platform::ToQColor(SelectionTextColor()));
    // The X offset insets the text on all four sides, in the canvas's own resolution.
    const int inset = static_cast<int>(std::lround(XYOffset().X * Canvas.PixelsPerInchX() / 96.0));
    const QRect target(Rect.Left + inset, Rect.Top + inset, Rect.Width() - 2 * inset, Rect.Height() - 2 * inset);
    if (target.width() <= 0 || target.height() <= 0) return;
    const QColor text = platform::ToQColor(clWindowText);
    Canvas.PaintWithQt([&](QPainter& p) { re.FormatRange(p, target, text); });
}

TSize TZurIrovodUdav::GetCellRichTextSize(int ACol, int ARow, int WrapWidth)
{
    if (IsDesigning() || ACol < 0 || ACol >= TotalColCount() || ARow < 0 || ARow >= RowCount()) return TSize{};
    // The font the cell's text is measured in: fixed or normal, the colour hook's, grown by the zoom.
    const bool fixed = ARow < FixedRows() || RealToDisplCol(ACol) < FixedCols();
    TFont font = fixed ? FixedFont() : GetCellFont(ACol, ARow);
    if (fixed && ActiveCellShow() && ActiveCellFont().Style().Contains(fsBold)) {
        TFontStyles st = font.Style();
        st.Include(fsBold);
        font.SetStyle(st);
    }
    TBrush brush;
    DoGetCellColor(ACol, ARow, TGridDrawState(), &brush, &font);
    if (ZoomFactor() != 0) font.SetSize(font.Size() + ZoomFactor());
    TAdvRichEdit& re = RichEdit();
    re.SetDefaultFont(font.ToQFont());
    CellToRich(ACol, ARow, re);
    re.SetWordWrap(WrapWidth > 0);
    re.RequestSize(WrapWidth);
    // The control asks for its content's height; the cell needs 4 pixels more.
    return TSize{re.ReqWidth(), re.ReqHeight() + 4};
}
