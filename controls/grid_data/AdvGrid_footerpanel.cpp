// The floating footer's panel: column geometry, painting in the four footer styles, the template, hints and
// clicks; and the grid's side: creating, placing and repainting the panel.
#include "controls/grid_data/AdvGrid_footerpanel.h"

#include "controls/foundation/AsgHTMLE.h"
#include "controls/grid/AdvGrid.h"
#include "platform/EventGuard.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

// Draws a strip at the bottom of the grid that stands in for its last row or previews the current
// one. Columns() rebuilds the column rectangles from the grid's widths and scroll position at each
// call; row painting, the painted width and the mouse handlers all take them from there, so what
// is drawn and what is hit agree without a cache. A paint goes from paintEvent through PaintPanel
// to the style's painter, which hands cells back to the grid or to the application's handler.
// createFooterPanel leaves the panel hidden until alignFooterPanel gives it a place.
TFooterPanel::TFooterPanel(TZurIrovodUdav* AOwner) : TPanel(AOwner), FGrid(AOwner)
{
    setFrameShape(QFrame::NoFrame);
    setLineWidth(0);
    setMouseTracking(true);
    // Qt no longer erases the background, so PaintPanel has to cover the whole panel in every
    // style; a gap would show stale pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// ---------------------------------------------------------------------------------------------------------
// Columns

std::vector<TFooterPanel::TFooterColumn> TFooterPanel::Columns() const
{
    // Fixed columns come first, then the scrolled ones from LeftCol on, so the result lists
    // columns in display order but may skip those scrolled out between them.
    std::vector<TFooterColumn> out;
    TZurIrovodUdav& g = *FGrid;
    const bool rtl = g.UseRightToLeftAlignment();
    int x = 0;
    // The grid's cells lie edge to edge (their lines inside them): the footer's columns likewise.
    const auto add = [&](int c) {
        const int w = g.ColWidths(c);
        TRect r{x, 0, x + w, height()};
        // Mirrors the rectangle about the panel: with a width of 300, a column at 0 to 50 moves to
        // 250 to 300, while x goes on counting from zero.
        if (rtl) r = TRect{width() - r.Right, 0, width() - r.Left, height()};
        out.push_back({c, r});
        x += w;
    };
    for (int c = 0; c < std::min(g.FixedCols(), g.ColCount()); ++c) add(c);
    // Starting no lower than FixedCols keeps a fixed column from being listed twice. The last
    // column may stick out past the panel's edge, since only its start is tested.
    for (int c = std::max(g.LeftCol(), g.FixedCols()); c < g.ColCount() && x < width(); ++c) add(c);
    return out;
}

int TFooterPanel::ColumnAt(int X) const
{
    // The right edge is exclusive, so an edge shared by two columns belongs to only one of them.
    // Merged cells are not considered: the column under X is returned, not the base of its range.
    for (const TFooterColumn& c : Columns())
        if (X >= c.Rect.Left && X < c.Rect.Right) return c.Col;
    return -1;
}

int TFooterPanel::FooterWidth() const
{
    int w = 0;
    for (const TFooterColumn& c : Columns()) w += c.Rect.Width();
    // The last column may reach past the panel, hence the limit.
    return std::min(w, width());
}

// ---------------------------------------------------------------------------------------------------------
// Painting

QString TFooterPanel::ExpandTemplate(const QString& Template, TZurIrovodUdav& Grid, int ARow)
{
    // Replaces each <#n> by the text of column n in ARow: if that cell holds 7, "Sum <#2>!" gives
    // "Sum 7!". A tag whose content is no number, or whose column or row is out of range, is
    // replaced by nothing. Inserted cell text is not searched for tags, as pos moves through
    // Template only.
    QString out;
    int pos = 0;
    for (;;) {
        const int open = Template.indexOf(QLatin1String("<#"), pos);
        if (open < 0) break;
        const int close = Template.indexOf(QLatin1Char('>'), open + 2);
        // An unclosed tag stays as it is written.
        if (close < 0) break;
        out += Template.mid(pos, open - pos);
        bool ok = false;
        const int col = Template.mid(open + 2, close - open - 2).trimmed().toInt(&ok);
        // The limit is TotalColCount, not ColCount, so the number in a tag counts hidden columns
        // too.
        if (ok && col >= 0 && col < Grid.TotalColCount() && ARow >= 0 && ARow < Grid.RowCount())
            out += Grid.Cells(col, ARow);
        pos = close + 1;
    }
    // After an unclosed tag pos still stands behind the last finished one, so the text before the
    // open tag is kept as well.
    out += Template.mid(pos);
    return out;
}

void TFooterPanel::paintColumns(TCanvas& Canvas, int W)
{
    TZurIrovodUdav& g = *FGrid;
    const int footer = g.RowCount() - 1;
    for (const TFooterColumn& col : Columns()) {
        const int c = col.Col;
        TRect r = col.Rect;
        if (footer < 0) continue;
        // A merged cell of the last row spans the columns of its range.
        if (g.IsMergedCell(c, footer)) {
            // The base cell paints the whole range; painting the others too would draw over it.
            if (!g.IsBaseCell(c, footer)) continue;
            const QPoint span = g.CellSpan(c, footer);
            // The span counts the columns beyond the base: a base at column 3 with a span of 2
            // adds the widths of columns 4 and 5.
            for (int i = 1; i <= span.x() && c + i < g.ColCount(); ++i) r.Right += g.ColWidths(c + i);
        }
        // Fixed columns skip both the colour event and OnFooterPaint.
        if (c < g.FixedCols()) {
            g.PaintFooterCell(Canvas, c, r);
            continue;
        }
        if (g.OnGetCellColor) {
            TBrush brush;
            // clNone marks "no answer": the fill happens only if the handler sets a colour. The
            // font it receives is dropped afterwards.
            brush.SetColor(clNone);
            TFont font;
            g.OnGetCellColor(&g, footer, c, TGridDrawState{}, &brush, &font);
            if (brush.Color() != clNone) {
                Canvas.Brush().SetColor(brush.Color());
                Canvas.FillRect(r);
            }
        }
        // A colour given to the footer cell itself shows under what the application paints.
        const int rc = g.RealColIndex(c);
        const TColor own = rc >= 0 && rc < g.TotalColCount() ? g.Colors(rc, footer) : clNone;
        if (own != clNone) {
            Canvas.Brush().SetColor(own);
            Canvas.FillRect(r);
        }
        if (g.FloatingFooter().OnFooterPaint)
            g.FloatingFooter().OnFooterPaint(this, c, Canvas, r);
        else
            g.PaintFooterCell(Canvas, c, r);
    }
    (void)W;
}

void TFooterPanel::paintPreview(TCanvas& Canvas, int W, bool Template)
{
    TZurIrovodUdav& g = *FGrid;
    const TRect area{0, 0, W, height()};
    Canvas.Brush().SetColor(g.FloatingFooter().Color());
    Canvas.FillRect(area);
    // A raised frame: white top and left, grey bottom and right.
    Canvas.Pen().SetColor(clWhite);
    Canvas.MoveTo(0, height() - 1);
    Canvas.LineTo(0, 0);
    Canvas.LineTo(W - 1, 0);
    Canvas.Pen().SetColor(clGray);
    Canvas.LineTo(W - 1, height() - 1);
    Canvas.LineTo(-1, height() - 1);
    // Both previews follow the grid's current row, so their content changes with the cursor.
    const int row = g.Row();
    const TRect inner{2, 2, W - 2, height() - 1};
    if (Template) {
        THTMLPaintOptions o;
        g.SetCellHTMLPictures(o);
        o.LinkColor = g.URLColor();
        o.BiDiMode = g.UseRightToLeftAlignment() ? bdRightToLeft : bdLeftToRight;
        THTMLPaintResult res;
        const QString text = ExpandTemplate(g.FloatingFooter().CustomTemplate(), g, row);
        // With a solid brush the text could bring its own background; the clear one leaves the
        // panel's colour visible. It is set back to solid for later fills.
        Canvas.Brush().SetStyle(bsClear);
        Canvas.Font().Assign(g.Font());
        PaintHTMLText(Canvas, text, TRect{inner.Left, 2, inner.Right, inner.Bottom}, o, res);
        Canvas.Brush().SetStyle(bsSolid);
        return;
    }
    const int col = g.FloatingFooter().Column();
    if (row < 0 || row >= g.RowCount() || col < 0 || col >= g.ColCount()) return;
    if (g.FloatingFooter().OnFooterPaint) {
        g.FloatingFooter().OnFooterPaint(this, col, Canvas, inner);
        return;
    }
    // The grid's own cell painter: the cell's colours, font, alignment, graphics and HTML as in the grid.
    // A selected current row would give its text the selection's colour, which is unreadable on the panel:
    // black meanwhile (set without a repaint, so painting the panel does not ask for another paint).
    TColor& selText = g.look.FSelectionTextColor;
    const TColor keptSelText = selText;
    selText = clBlack;
    // The destructor puts the colour back even if cell drawing throws; otherwise the grid would go
    // on drawing selected text in black.
    struct Restore {
        TColor& field;
        TColor value;
        ~Restore() { field = value; }
    } restore{selText, keptSelText};
    g.PaintCellExt(Canvas, col, row, inner, TGridDrawState{});
    Canvas.Brush().SetStyle(bsClear);
    g.DrawCellContent(Canvas, col, row, inner, TGridDrawState{});
    Canvas.Brush().SetStyle(bsSolid);
}

void TFooterPanel::PaintPanel(TCanvas& Canvas)
{
    TZurIrovodUdav& g = *FGrid;
    const TFooterStyle style = g.FloatingFooter().FooterStyle();
    // With a panel 300 wide and columns adding up to 180, W is 180 and the remaining 120 pixels
    // are filled separately below.
    const int W = style == fsCustomPaint ? width() : FooterWidth();
    // Only the footer row is mirrored in a right-to-left grid: the previews stand from the left edge, and the
    // rest of the panel beside them takes the grid's colour.
    const bool rtl = g.UseRightToLeftAlignment() && style == fsFixedLastRow;
    // The part beyond the columns takes the grid's colour.
    if (style != fsCustomPaint) {
        Canvas.Brush().SetColor(g.Color());
        Canvas.FillRect(rtl ? TRect{0, 0, width() - W, height()} : TRect{W, 0, width(), height()});
    }
    switch (style) {
    case fsFixedLastRow: {
        Canvas.Brush().SetColor(g.FloatingFooter().Color());
        Canvas.FillRect(rtl ? TRect{width() - W, 0, width(), height()} : TRect{0, 0, W, height()});
        paintColumns(Canvas, W);
        break;
    }
    case fsColumnPreview: paintPreview(Canvas, W, false); break;
    case fsCustomPreview: paintPreview(Canvas, W, true); break;
    case fsCustomPaint:
        // The application paints on the grid's colour, never on an undefined background.
        Canvas.Brush().SetColor(g.Color());
        Canvas.FillRect(TRect{0, 0, width(), height()});
        if (g.FloatingFooter().OnFooterPaint)
            g.FloatingFooter().OnFooterPaint(this, g.FloatingFooter().Column(), Canvas, TRect{0, 0, width(), height()});
        break;
    }
    // Drawn after the content, so the line along the top edge is not covered by cell fills.
    if (g.FloatingFooter().BorderColor() != clNone) {
        Canvas.Pen().SetColor(g.FloatingFooter().BorderColor());
        Canvas.MoveTo(rtl ? width() - W : 0, 0);
        Canvas.LineTo(rtl ? width() : W, 0);
    }
}

void TFooterPanel::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [this] {
        TCanvas c(this);
        PaintPanel(c);
        // The image behind Canvas() is laid over the finished panel at every paint, so what the
        // program drew there survives repaints.
        if (FDrawingCanvas) c.PaintWithQt([this](QPainter& p) { p.drawImage(0, 0, FDrawing); });
    });
}

TCanvas* TFooterPanel::Canvas()
{
    // At least one pixel each way, because a QImage of zero size is null and cannot be painted on.
    const QSize size(std::max(width(), 1), std::max(height(), 1));
    // A change of size starts an empty transparent image: earlier drawing is lost and the old
    // canvas pointer dies, so callers should fetch the canvas anew rather than keep it.
    if (!FDrawingCanvas || FDrawing.size() != size) {
        // The canvas draws on FDrawing and has to go before the image is replaced.
        FDrawingCanvas.reset();
        FDrawing = QImage(size, QImage::Format_ARGB32_Premultiplied);
        FDrawing.fill(Qt::transparent);
        FDrawingCanvas = std::make_unique<TCanvas>(&FDrawing);
        FDrawingCanvas->SetFont(FGrid->Font());
        // Connected last, so that the setup above does not itself ask for a repaint.
        FDrawingCanvas->OnChange = [this] { update(); };
    }
    return FDrawingCanvas.get();
}

void TFooterPanel::showEvent(QShowEvent* e)
{
    TPanel::showEvent(e);
    // The panel's window is made with the grid's (HandleCreateWnd tells the program), not when it shows.
    FCreated = true;
}

// ---------------------------------------------------------------------------------------------------------
// Hints and clicks

bool TFooterPanel::HintAt(int X, QString& Hint)
{
    const int col = ColumnAt(X);
    if (col < 0) return false;
    // The handler runs even when ShowHint is off; its text is then not shown.
    if (FGrid->OnGridHint) FGrid->OnGridHint(FGrid, FGrid->RowCount() - 1, col, Hint);
    const bool show = FGrid->FloatingFooter().ShowHint();
    // Holds a column index, not a pixel position; -1 means no hint is being followed.
    FLastHintX = show ? col : -1;
    return show;
}

void TFooterPanel::ReleasedAt(int X)
{
    if (FGrid->OnClick) FGrid->OnClick(FGrid);
    // Looked up after OnClick, so a handler that scrolls or resizes columns is already taken into
    // account. Beyond the last column only OnClick fires.
    const int col = ColumnAt(X);
    if (col >= 0 && FGrid->OnClickCell) FGrid->OnClickCell(FGrid, FGrid->RowCount() - 1, col);
}

void TFooterPanel::MovedTo(int X)
{
    // Moving within the hinted column keeps the hint; the first move onto another column, or past
    // them all, hides it and ends the following.
    if (!FGrid->FloatingFooter().ShowHint() || FLastHintX < 0) return;
    if (ColumnAt(X) != FLastHintX) {
        FLastHintX = -1;
        QToolTip::hideText();
    }
}

void TFooterPanel::Left()
{
    FLastHintX = -1;
}

void TFooterPanel::mouseReleaseEvent(QMouseEvent* e)
{
    const int x = static_cast<int>(e->position().x());
    platform::Guarded([this, x] { ReleasedAt(x); });
}

void TFooterPanel::mouseMoveEvent(QMouseEvent* e)
{
    const int x = static_cast<int>(e->position().x());
    platform::Guarded([this, x] { MovedTo(x); });
}

void TFooterPanel::leaveEvent(QEvent* e)
{
    TPanel::leaveEvent(e);
    Left();
}

bool TFooterPanel::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        QString hint;
        // Stays false if HintAt does not finish, which leads to hiding the tooltip.
        bool show = false;
        platform::Guarded([&] { show = HintAt(he->pos().x(), hint); });
        if (show && !hint.isEmpty())
            QToolTip::showText(he->globalPos(), hint, this);
        else
            QToolTip::hideText();
        return true;
    }
    return TPanel::event(e);
}

// ---------------------------------------------------------------------------------------------------------
// The grid's side

TCanvas* TZurIrovodUdav::FooterCanvas() const
{
    // Null until createFooterPanel has run, so callers must check.
    return footer.FFooterPanel ? footer.FFooterPanel->Canvas() : nullptr;
}

void TZurIrovodUdav::createFooterPanel()
{
    auto* p = new TFooterPanel(this);
    footer.FFooterPanel = p;
    p->hide();
    p->SetHeight(0);
}

void TZurIrovodUdav::alignFooterPanel()
{
    TFooterPanel* p = footer.FFooterPanel;
    if (!p) return;
    if (!footer.FFooterPanelVisible || footer.FFooterPanelHeight <= 0) {
        p->hide();
        return;
    }
    const int h = footer.FFooterPanelHeight;
    // The footer sits directly above the search panel: with a client height of 400, a search panel
    // of 30 and h of 25, its top is at 345.
    p->SetBounds(0, ClientGridHeight() - searchPanelHeight() - h, ClientGridWidth(), h);
    p->show();
    p->raise();
    p->update();
}

void TZurIrovodUdav::PaintFooterCell(TCanvas& Canvas, int ACol, const TRect& R)
{
    if (RowCount() <= 0 || ACol < 0 || ACol >= ColCount()) return;
    // The flag is on for both calls below, so the grid's painting code can tell a footer cell from
    // an ordinary one.
    const FlagScope painting(FFooterPainting, true);
    PaintCellExt(Canvas, ACol, RowCount() - 1, R, TGridDrawState{gdFixed});
    Canvas.Brush().SetStyle(bsClear);
    DrawCellContent(Canvas, ACol, RowCount() - 1, R, TGridDrawState{gdFixed});
    Canvas.Brush().SetStyle(bsSolid);
}

void TZurIrovodUdav::UpdateFooter()
{
    // Nothing is repainted while the grid is loading.
    if (footer.FFooterPanel && FFloatingFooter.Visible() && !lifecycle.FLoading) footer.FFooterPanel->update();
}
