// The printing engine: page layout in 0.1 mm with y growing upwards (positions below the page's top edge are
// negative), cell measuring and painting for the printer, header, footer and page borders.
#include "controls/grid_data/GridPrinter.h"

#include "controls/foundation/AdvUtil_cellgraphics.h"
#include "controls/foundation/AdvUtil_paint.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/foundation/AdvUtil_text.h"
#include "controls/foundation/AsgHTMLE.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_richtext.h"
#include "controls/grid_data/AdvGrid_calc.h"
#include "controls/grid_edit/CellGraphic.h"
#include "platform/ClassErrors_grid.h"
#include "platform/Printers.h"
#include "platform/SysUtils.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

namespace {

constexpr double ScreenPixelsPerInch = 96.0;

// An icon as two pictures: its mask, white where the ground shows through and black elsewhere, and its
// colours, black where the ground shows through.
void iconMaskAndColours(const TIcon& Icon, TBitmap& Mask, TBitmap& Colours)
{
    const int w = Icon.Width(), h = Icon.Height();
    Mask.SetSize(w, h);
    Colours.SetSize(w, h);
    const TColor key = Icon.Transparent() ? Icon.TransparentColor() : clNone;
    const TColor ground = key == clNone ? clNone : platform::ColorToRGB(key);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TColor c = Icon.Pixel(x, y);
            const bool through = ground != clNone && c == ground;
            Mask.Canvas().SetPixels(x, y, through ? clWhite : clBlack);
            Colours.Canvas().SetPixels(x, y, through ? clBlack : c);
        }
}

// Delphi-style date and time format ("dd/mm/yyyy hh:nn") to Qt's: "m" right after an hour means minutes.
QString qtDateFormat(const QString& f)
{
    QString out;
    QChar lastLetter;
    for (qsizetype i = 0; i < f.size();) {
        if (f[i] == QLatin1Char('"') || f[i] == QLatin1Char('\'')) {
            const qsizetype end = f.indexOf(f[i], i + 1);
            out += QLatin1Char('\'') + f.mid(i + 1, end < 0 ? -1 : end - i - 1) + QLatin1Char('\'');
            i = end < 0 ? f.size() : end + 1;
            continue;
        }
        const QChar ch = f[i].toLower();
        qsizetype n = 1;
        while (i + n < f.size() && f[i + n].toLower() == ch) ++n;
        const auto rep = [](qsizetype k, char c) { return QString(k, QLatin1Char(c)); };
        if (ch == QLatin1Char('y')) out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        else if (ch == QLatin1Char('m')) out += lastLetter == QLatin1Char('h') ? rep(std::min<qsizetype>(n, 2), 'm') : rep(std::min<qsizetype>(n, 4), 'M');
        else if (ch == QLatin1Char('n')) out += rep(std::min<qsizetype>(n, 2), 'm');
        else if (ch == QLatin1Char('d')) out += rep(std::min<qsizetype>(n, 4), 'd');
        else if (ch == QLatin1Char('h')) out += rep(std::min<qsizetype>(n, 2), 'h');
        else if (ch == QLatin1Char('s')) out += rep(std::min<qsizetype>(n, 2), 's');
        else if (ch.isLetter()) out += QLatin1Char('\'') + f.mid(i, n) + QLatin1Char('\'');
        else out += f.mid(i, n);
        if (ch.isLetter()) lastLetter = ch;
        i += n;
    }
    return out;
}

QColor qcolor(TColor c) { return platform::ToQColor(c); }

// A rectangle of the page (y upwards, Top above Bottom) as a painter rectangle.
QRectF qrect(double l, double t, double r, double b) { return QRectF(l, -t, r - l, t - b); }

}  // namespace

// ---------------------------------------------------------------------------------------------------------

struct TGridPrinter::Impl {
    TZurIrovodUdav& G;
    TGridPrintState& S;
    TPrintSettings& PS;
    std::vector<int>& MaxWidths;
    std::vector<int>& Indents;

    int Mode = 0;
    bool SelectedOnly = false;
    int Total = 0;
    TCanvas* Canvas = nullptr;
    QPainter* P = nullptr;
    int W = 0, H = 0;
    double PixelToLoMetric = 254.0 / ScreenPixelsPerInch;
    double FitScale = 1.0;
    int Sp = 0;
    int HH = 0, FH = 0, LH = 0, S8 = 0, Pad = -1;  // Pad: -1 until a pass (or an HTML cell) needs it
    int Page = 0;         // pages finished
    int Strip = 0;        // strips finished
    int PageInStrip = 0;  // pages finished in the current strip
    int ColStart = 0, ColEnd = 0;
    bool MoreStrips = false;
    bool RepeatCols = false;
    int D = 0, F = 0;
    bool Cancel = false;
    // The page's clip in painter units (the page, a row clipped at the page's body): the painter does not report
    // it reliably once a canvas has switched its own clip off.
    QRectF ClipArea;
    int TitleT = 0;
    int htmlTitleHeight = -1;  // the HTML title's block height of this pass, -1 until measured
    int cachedRow = -1, cachedHeight = 0;
    // Row heights measured with the column widths (valid while the fit factor stays 1).
    std::vector<int> rowHeights;
    bool rowHeightsValid = false;
    QDateTime now;  // taken when the first header is drawn
    // HTML is laid out by the grid's renderer in screen pixels, as on the screen, and drawn scaled onto the
    // page: measured on a canvas of a screen's resolution in every pass, so that the passes agree on any device.
    std::unique_ptr<TBitmap> htmlMeasure;

    Impl(TZurIrovodUdav& g, TGridPrintState& s, std::vector<int>& mw, std::vector<int>& ind)
        : G(g), S(s), PS(g.PrintSettings()), MaxWidths(mw), Indents(ind)
    {
    }

    bool drawing() const { return Mode == pmPreviewDraw || Mode == pmPrintDraw; }
    bool inRange(int pageNr) const { return pageNr >= G.PrintPageFrom() && pageNr <= G.PrintPageTo(); }
    bool drawsPage() const { return drawing() && P && inRange(Page + 1); }

    // ---- fonts and text ----
    int mapFontHeight(int points) const { return TGridPrinter::MapFontHeight(points, S.Fontscalefactor); }
    QFont qfont(TFont f, int points) const
    {
        f.SetHeight(std::min(-1, mapFontHeight(points)));
        QFont q = f.ToQFont();
        q.setHintingPreference(QFont::PreferNoHinting);
        return q;
    }
    static int textHeight(const QFont& f) { return static_cast<int>(std::lround(QFontMetricsF(f).height())); }
    static int textWidth(const QFont& f, const QString& t)
    {
        return static_cast<int>(std::lround(QFontMetricsF(f).horizontalAdvance(t)));
    }

    // ---- printed rows and columns ----
    bool isPrintRow(int r)
    {
        if (!SelectedOnly) return true;
        if (r < G.FixedRows() && PS.FixedCellsAlways()) return true;
        if (G.MouseActions().DisjunctRowSelect()) {
            const int sr = G.MouseActions().RowSelectPersistent() ? G.RealRowIndex(r) : r;
            return G.RowSelect(sr);
        }
        const TGridRect sel = G.Selection();
        return r >= sel.Top && r <= sel.Bottom;
    }
    bool isPrintColumn(int c)
    {
        if (!SelectedOnly) return true;
        if (G.MouseActions().DisjunctRowSelect()) return true;
        if (c < G.FixedCols() && PS.FixedCellsAlways()) return true;
        if (G.MouseActions().DisjunctColSelect()) return G.ColSelect(c);
        const TGridRect sel = G.Selection();
        return c >= sel.Left && c <= sel.Right;
    }

    int colWidth(int c) const { return c >= 0 && c < static_cast<int>(MaxWidths.size()) ? MaxWidths[c] : 0; }
    void ensureTables(int cols)
    {
        const auto n = static_cast<std::size_t>(std::max(cols + 2, 512));
        if (MaxWidths.size() < n) MaxWidths.resize(n, 0);
        if (Indents.size() < n) Indents.resize(n, 0);
    }

    // ---- cell text ----
    struct CellText {
        QString text;
        int kind = 0;
    };
    CellText cellText(int rc, int row)
    {
        CellText t;
        if (!G.HasTextBoundGraphic(rc, row)) t.text = G.GetFormattedCell(rc, row);
        t.kind = CellTextKind(t.text, G.EnableHTML());
        if (t.kind == 3) {
            G.GetCalculatedCell(rc, row, t.text);
            t.kind = 0;
        } else if (t.kind == 2) {
            // Measured as its plain text; painting draws the rich text from the cell itself.
            TAdvRichEdit rich;
            rich.LoadRichText(t.text);
            t.text = rich.Text();
        } else if (t.kind != 1) {
            t.kind = 0;
        }
        return t;
    }
    QStringList lines(QString text)
    {
        QStringList out;
        if (!G.MultilineCells()) {
            out << text;
        } else {
            do {
                QString line;
                TakeFirstLine(text, true, line);
                out << line;
            } while (!text.isEmpty());
        }
        if (G.URLShow() && !G.URLFull()) {
            for (QString& l : out) StripURLScheme(l);
        }
        return out;
    }

    struct CellLook {
        TFont font;
        TBrush brush;
        TColor colorTo = clNone;
        TAlignment ha = taLeftJustify;
        TVAlignment va = vtaTop;
        bool wordWrap = false;
    };
    CellLook cellLook(int c, int row)
    {
        CellLook L;
        L.font.Assign(PS.Font());
        TGridDrawState st;
        TColor mirror = clNone, mirrorTo = clNone;
        TCellGradientDirection gd{};
        L.wordWrap = G.WordWrap();
        G.GetVisualProperties(c, row, st, true, false, false, L.brush, L.colorTo, mirror, mirrorTo, L.font, L.ha, L.va,
                              L.wordWrap, gd);
        G.DoGetWordWrap(G.RealColIndex(c), row, L.wordWrap);
        return L;
    }

    // ---- HTML through the grid's renderer ----
    int toPixels(double units) const { return static_cast<int>(std::lround(units / PixelToLoMetric)); }
    int toUnits(int pixels) const { return static_cast<int>(std::ceil(pixels * PixelToLoMetric)); }
    // F at Points (scaled with the table) in screen pixels.
    TFont htmlFont(TFont f, int points) const
    {
        f.SetHeight(-std::max(1, static_cast<int>(std::lround(points * S.Fontscalefactor * ScreenPixelsPerInch / 72.0))));
        return f;
    }
    // What the screen gives the renderer for a cell: the grid's pictures, link colour and reading order.
    THTMLPaintOptions htmlOptions()
    {
        THTMLPaintOptions o;
        G.SetCellHTMLPictures(o);
        o.LinkColor = G.URLColor();
        o.ShadowColor = 0x808080;
        o.WordWrap = !G.EnhTextSize();
        o.BiDiMode = G.UseRightToLeftAlignment() ? bdRightToLeft : bdLeftToRight;
        // Pictures at their screen size: the drawing's scale makes them the page's.
        o.Printing = true;
        o.PrintScale = 1.0;
        return o;
    }
    // The widest line and the height of Html in Font laid out in Width pixels.
    TSize measureHtml(const QString& html, const TFont& font, int width)
    {
        if (!htmlMeasure) {
            htmlMeasure = std::make_unique<TBitmap>();
            htmlMeasure->SetSize(1, 1);
        }
        TCanvas& c = htmlMeasure->Canvas();
        c.SetPixelsPerInch(static_cast<int>(ScreenPixelsPerInch));
        c.SetFont(font);
        THTMLPaintOptions o = htmlOptions();
        o.MeasureOnly = true;
        THTMLPaintResult res;
        PaintHTMLText(c, html, TRect{0, 0, std::max(1, width), 65535}, o, res);
        return TSize{res.MaxLineWidth, res.TotalHeight};
    }
    // The room an HTML text has in a cell Width units wide: it starts Pad in and keeps two screen pixels from
    // the right edge.
    int htmlRoom(double width)
    {
        if (Pad < 0) Pad = textWidth(qfont(PS.Font(), PS.Font().Size()), QStringLiteral("g")) / 2;
        return toPixels(width - Pad - 2 * PixelToLoMetric);
    }
    // Draws Html into Box (painter units of the page) Width screen pixels wide, clipped to Clip and the page.
    void paintHtml(const QString& html, const QRectF& box, int width, const TFont& font, TColor back, const QRectF& clip);
    // The printed width of a cell (of its merged range across columns), before fitting when the columns
    // keep their screen widths and were not laid out yet.
    double htmlCellWidth(int c, int row)
    {
        const QPoint ext = G.CellExt(c, row);
        double w = 0;
        for (int k = c; k <= c + std::max(0, ext.x()); ++k) {
            const int cw = colWidth(k) > 0 ? colWidth(k) : static_cast<int>(std::lround(G.ColWidths(k) * PixelToLoMetric));
            w += cw + Sp;
        }
        return w;
    }

    // A rotated cell's angle in degrees.
    bool isRotated(int rc, int row, int& angle)
    {
        const TCellGraphic* g = G.GetCellGraphic(rc, row);
        if (!g || g->CellType() != ctRotated) return false;
        angle = g->CellAngle();
        return true;
    }

    // ---- measuring ----
    TPoint extent(int c, int rc, int row)
    {
        const CellText t = cellText(rc, row);
        CellLook L = cellLook(c, row);
        const QFont f = qfont(L.font, L.font.Size());
        TPoint gsize{0, 0};
        if (PS.PrintGraphics() && G.GetCellGraphic(rc, row)) {
            // The graphic's own size: printing places it beside the text, whatever room the screen gives it.
            TCellVAlign gva{};
            TCellHAlign gha{};
            bool showText = true;
            int gh = 0, gw = 0;
            G.GetCellGraphicInfo(rc, row, gva, gha, showText, gh, gw);
            gsize = TPoint{static_cast<int>(std::lround(gw * PixelToLoMetric)),
                           static_cast<int>(std::lround(gh * PixelToLoMetric))};
        }
        TPoint ext;
        if (t.kind == 1) {
            // Laid out as painting lays it out: in the cell's room when the columns keep their widths, else
            // unbroken (the renderer's lines start a pixel in and need one more to stay unbroken).
            const int room = PS.NoAutoSize() ? htmlRoom(htmlCellWidth(c, row)) : 65535;
            const TSize s = measureHtml(t.text, htmlFont(L.font, L.font.Size()), room);
            ext = TPoint{toUnits(s.cx + 2), toUnits(s.cy) + S8};
        } else {
            const QString text = t.text.isEmpty() ? QStringLiteral("gh") : t.text;
            int angle = 0;
            const bool rotated = isRotated(rc, row, angle);
            if (L.wordWrap && PS.NoAutoSize() && !rotated) {
                const QPoint ce = G.CellExt(c, row);
                const double w = ce.x() > 0 ? 65535.0 : colWidth(c);
                const QRectF br = QFontMetricsF(f).boundingRect(QRectF(0, 0, std::max(1.0, w), 50),
                                                                Qt::TextWordWrap | Qt::TextWrapAnywhere, text);
                ext = TPoint{static_cast<int>(std::lround(w)), static_cast<int>(std::lround(br.height()))};
            } else {
                const QStringList ls = lines(text);
                int widest = 0;
                for (const QString& l : ls) widest = std::max(widest, textWidth(f, l));
                ext = TPoint{widest + gsize.X, textHeight(f) * static_cast<int>(ls.size())};
                if (rotated) {
                    const double th = angle * M_PI / 180.0;
                    const int w = std::abs(static_cast<int>(std::lround(std::cos(th) * ext.X))) +
                                  std::abs(static_cast<int>(std::lround(std::sin(th) * ext.Y)));
                    const int h = std::abs(static_cast<int>(std::lround(std::sin(th) * widest))) +
                                  std::abs(static_cast<int>(std::lround(std::cos(th) * ext.Y)));
                    ext = TPoint{w, h};
                }
            }
            ext.X = std::max(ext.X, gsize.X);
            ext.Y = std::max(ext.Y, gsize.Y);
        }
        // Nothing else sizes an HTML cell.
        if (t.kind != 1 && G.OnCustomCellSize) G.OnCustomCellSize(&G, Canvas, rc, row, ext, true);
        return ext;
    }

    // ---- column widths and fit ----
    void calcColumnWidths()
    {
        const TGridRect& R = S.FPrintRect;
        ensureTables(R.Right);
        for (int c = R.Left; c <= R.Right; ++c) MaxWidths[c] = 0;
        rowHeightsValid = false;
        if (PS.NoAutoSize()) {
            for (int c = R.Left; c <= R.Right; ++c)
                if (isPrintColumn(c)) MaxWidths[c] = static_cast<int>(std::lround(G.ColWidths(c) * PixelToLoMetric));
            return;
        }
        // The same measuring gives the row heights while the factor stays 1, so the layout need not repeat it.
        const bool keepHeights = !SelectedOnly && !PS.UseFixedWidth() && !PS.UseFixedHeight() && !PS.NoAutoSizeRow();
        rowHeights.clear();
        auto measureRow = [&](int row, bool keep) {
            int rowMax = 0, last = 0;
            bool any = false;
            for (int c = R.Left; c <= R.Right; ++c) {
                const bool printed = isPrintColumn(c);
                if (!printed && !keep) continue;
                const QPoint ext = G.CellExt(c, row);
                const QPoint base = G.BaseCell(c, row);
                const bool merged = ext.x() > 0 || base.x() != c || ext.y() > 0 || base.y() != row;
                TPoint e;
                if (PS.UseFixedWidth() && !keep) {
                    e.X = PS.FixedWidth();
                } else {
                    e = extent(c, G.RealColIndex(c), row);
                    if (PS.UseFixedWidth()) e.X = PS.FixedWidth();
                }
                const bool acrossCols = merged && (ext.x() > 0 || base.x() != c);
                const bool acrossRows = merged && (ext.y() > 0 || base.y() != row);
                if (printed && !acrossCols) MaxWidths[c] = std::max(MaxWidths[c], e.X);
                last = e.Y;
                if (!acrossRows) {
                    rowMax = std::max(rowMax, e.Y);
                    any = true;
                }
            }
            // A row whose cells are all merged across rows takes the last height measured, as the row
            // height does.
            return any ? rowMax : last;
        };
        if (PS.RepeatFixedRows())
            for (int r = 0; r < std::min(G.FixedRows(), G.RowCount()); ++r)
                if (r < R.Top || r > R.Bottom) measureRow(r, false);
        for (int r = R.Top; r <= R.Bottom; ++r) {
            const int h = measureRow(r, keepHeights);
            if (keepHeights) rowHeights.push_back(h);
        }
        rowHeightsValid = keepHeights;
    }

    void fitToPage()
    {
        const TGridRect& R = S.FPrintRect;
        long long total = 0;
        for (int c = R.Left; c <= R.Right; ++c)
            if (isPrintColumn(c)) total += MaxWidths[c] + Sp;
        if (PS.FitToPage() != fpNever) {
            const long long spaces = static_cast<long long>(R.Right - R.Left + 1) * Sp;
            if (total != spaces)
                FitScale = static_cast<double>(W - PS.RightSize() - PS.LeftSize() - spaces) /
                           static_cast<double>(total - spaces);
            if (FitScale <= 0) FitScale = 1.0;  // a page without room for any column
            switch (PS.FitToPage()) {
            case fpShrink: FitScale = std::min(FitScale, 1.0); break;
            case fpGrow: FitScale = std::max(FitScale, 1.0); break;
            case fpCustom:
                if (FitScale != 1.0) {
                    bool allow = true;
                    if (G.OnFitToPage) G.OnFitToPage(&G, FitScale, allow);
                    if (!allow) FitScale = 1.0;
                }
                break;
            default: break;
            }
            if (FitScale != 1.0) {
                for (int c = R.Left; c <= R.Right; ++c) MaxWidths[c] = static_cast<int>(MaxWidths[c] * FitScale);
                rowHeightsValid = false;
            }
        }
        if (G.OnPrintSetColumnWidth)
            for (int c = R.Left; c <= R.Right; ++c) G.OnPrintSetColumnWidth(&G, c, MaxWidths[c]);
    }

    // ---- row heights ----
    int rowHeight(int row)
    {
        if (PS.NoAutoSizeRow()) return static_cast<int>(std::lround(G.RowHeights(row) * PixelToLoMetric)) - 4;
        if (row == cachedRow) return cachedHeight;
        int h = 0;
        if (PS.UseFixedHeight()) {
            h = PS.FixedHeight();
        } else {
            const TGridRect& R = S.FPrintRect;
            if (rowHeightsValid && row >= R.Top && row - R.Top < static_cast<int>(rowHeights.size())) {
                h = rowHeights[static_cast<std::size_t>(row - R.Top)];
            } else {
                const double saved = S.Fontscalefactor;
                S.Fontscalefactor = FitScale;
                int last = 0;
                for (int c = R.Left; c <= R.Right; ++c) {
                    const QPoint ext = G.CellExt(c, row);
                    const QPoint base = G.BaseCell(c, row);
                    last = extent(c, G.RealColIndex(c), row).Y;
                    if (ext.y() > 0 || base.y() != row) continue;
                    h = std::max(h, last);
                }
                if (h == 0) h = last;
                S.Fontscalefactor = saved;
            }
            h += h / 8;
            if (G.OnPrintSetRowHeight) G.OnPrintSetRowHeight(&G, row, h);
        }
        cachedRow = row;
        cachedHeight = h;
        return h;
    }

    // ---- drawing helpers ----
    void setPen(TColor color, int width, TPenStyle style)
    {
        QPen pen(qcolor(color));
        pen.setWidthF(std::max(1, width));
        pen.setCapStyle(Qt::SquareCap);
        switch (style) {
        case psDash: pen.setStyle(Qt::DashLine); break;
        case psDot: pen.setStyle(Qt::DotLine); break;
        case psDashDot: pen.setStyle(Qt::DashDotLine); break;
        case psDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
        case psClear: pen.setStyle(Qt::NoPen); break;
        default: pen.setStyle(Qt::SolidLine); break;
        }
        P->setPen(pen);
    }
    void line(double x1, double y1, double x2, double y2) { P->drawLine(QPointF(x1, -y1), QPointF(x2, -y2)); }
    // Text with its top-left corner at (x, y).
    void textOut(const QFont& f, double x, double y, const QString& t)
    {
        P->setFont(f);
        P->drawText(QPointF(x, -y + QFontMetricsF(f).ascent()), t);
    }

    // ---- page borders ----
    void pageBorders(int y)
    {
        if (!drawsPage()) return;
        const int x0 = RepeatCols ? Indents[0] : Indents[ColStart];
        const int x1 = Indents[ColEnd + 1];
        const int top = -D - PS.TitleSpacing();
        const int bottom = y + S8 / 2;
        setPen(clBlack, PS.Borders() == pbDouble ? 10 : 2, PS.BorderStyle());
        P->setBrush(Qt::NoBrush);
        const TPrintBorders b = PS.Borders();
        if (b == pbAround || b == pbAroundVertical || b == pbAroundHorizontal) P->drawRect(qrect(x0, top, x1, bottom));
        if (b == pbDouble || b == pbHorizontal || b == pbAroundHorizontal) line(x0, bottom, x1, bottom);
        if ((b == pbDouble || b == pbVertical || b == pbAroundVertical) && RepeatCols)
            for (int c = 0; c < G.FixedCols(); ++c) line(Indents[c], top, Indents[c], bottom);
    }

    // ---- header and footer ----
    QString pageNumberString()
    {
        QString s = TGridPrinter::PageNumberText(Page + 1, PageInStrip + 1, Strip + 1, MoreStrips, PS.PageNumSep(),
                                                 Total, PS.PageNumberOffset(), PS.MaxPagesOffset());
        G.DoPrintGetPageNum(MoreStrips ? PageInStrip + 1 : Page + 1, Strip + 1, s);
        return s;
    }

    static bool isTop(TPrintPosition p) { return p == ppTopLeft || p == ppTopRight || p == ppTopCenter; }
    static bool isBottom(TPrintPosition p) { return p == ppBottomLeft || p == ppBottomRight || p == ppBottomCenter; }

    QStringList titleLines() const
    {
        QStringList out;
        for (int i = 0; i < PS.TitleLines().Count(); ++i) out << PS.TitleLines()[i];
        return out;
    }

    // The title lines as one HTML block: they are HTML and no TitleText stands in their place.
    bool isHtmlTitle() const
    {
        if (PS.Title() == ppNone || !PS.TitleText().isEmpty() || PS.TitleLines().Count() == 0) return false;
        return CellTextKind(titleLines().join(QString()), G.EnableHTML()) == 1;
    }
    // The HTML title's font: the header font (top) or the footer font (bottom), scaled with the table.
    TFont htmlTitleFont()
    {
        const double saved = S.Fontscalefactor;
        S.Fontscalefactor = FitScale;
        const TFont& font = isTop(PS.Title()) ? PS.HeaderFont() : PS.FooterFont();
        const TFont f = htmlFont(font, font.Size());
        S.Fontscalefactor = saved;
        return f;
    }
    // The HTML title is laid out in a band from the left margin to the page's right edge.
    int htmlTitleRoom() const { return toPixels(std::max(1, W - PS.LeftSize())); }
    // Its height in 0.1 mm (0 without an HTML title), the same for every page of the pass.
    int htmlTitleBlockHeight()
    {
        if (htmlTitleHeight < 0) {
            htmlTitleHeight = 0;
            if (isHtmlTitle())
                htmlTitleHeight = toUnits(measureHtml(titleLines().join(QString()), htmlTitleFont(), htmlTitleRoom()).cy);
        }
        return htmlTitleHeight;
    }
    // Draws the HTML title into its band: at the top below the header margin, at the bottom ending with the
    // footer line.
    void drawHtmlTitle(int footerTop)
    {
        const int T = htmlTitleBlockHeight();
        const int y = isTop(PS.Title()) ? -PS.HeaderSize() : footerTop + std::max(0, T - FH);
        paintHtml(titleLines().join(QString()), qrect(PS.LeftSize(), y, W, y - T), htmlTitleRoom(), htmlTitleFont(), clNone,
                  QRectF(0, 0, W, -H));
    }

    // Draws the page's header and footer; returns the height of a title block at the top (0 for none).
    int headerFooter()
    {
        const bool htmlTitle = isHtmlTitle();
        const int T = htmlTitle && isTop(PS.Title()) ? htmlTitleBlockHeight() : 0;
        if (!drawsPage()) return T;
        const double saved = S.Fontscalefactor;
        S.Fontscalefactor = FitScale;
        if (!now.isValid()) now = QDateTime::currentDateTime();
        QString slot[7];
        auto put = [&](TPrintPosition pos, const QString& item) {
            if (pos == ppNone) return;
            QString& s = slot[pos];
            if (pos == ppTopLeft || pos == ppBottomLeft) s = item + QLatin1Char(' ') + s;
            else s = s + QLatin1Char(' ') + item;
        };
        put(PS.Time(), now.toString(QStringLiteral("hh:mm")));
        put(PS.Date(), now.toString(qtDateFormat(PS.DateFormat())));
        if (PS.PageNr() != ppNone)
            put(PS.PageNr(), PS.PagePrefix() + QLatin1Char(' ') + pageNumberString() + QLatin1Char(' ') + PS.PageSuffix());
        // An HTML title is a block of its own, drawn below.
        const QStringList title = htmlTitle ? QStringList() : titleLines();
        if (PS.Title() != ppNone) {
            if (!PS.TitleText().isEmpty()) {
                put(PS.Title(), PS.TitleText());
            } else if (!title.isEmpty()) {
                QString& s = slot[PS.Title()];
                const QString& first = title.first();
                const bool left = PS.Title() == ppTopLeft || PS.Title() == ppBottomLeft;
                if (s.isEmpty() || first.isEmpty()) s = left ? first + s : s + first;
                else s = left ? first + QLatin1Char(' ') + s : s + QLatin1Char(' ') + first;
            }
        }

        const QFont hf = qfont(PS.HeaderFont(), PS.HeaderFont().Size());
        const QFont ff = qfont(PS.FooterFont(), PS.FooterFont().Size());
        P->setBackgroundMode(Qt::TransparentMode);
        auto draw = [&](TPrintPosition pos, const QFont& f, TColor color, int y) {
            const QString& t = slot[pos];
            if (t.isEmpty()) return;
            const int tw = textWidth(f, t);
            int x = PS.LeftSize();
            if (pos == ppTopRight || pos == ppBottomRight) x = W - tw - PS.RightSize() - 20;
            else if (pos == ppTopCenter || pos == ppBottomCenter) x = (W - tw) / 2;
            P->setPen(qcolor(color));
            textOut(f, x, y, t);
        };
        for (TPrintPosition pos : {ppTopLeft, ppTopRight, ppTopCenter})
            draw(pos, hf, PS.HeaderFont().Color(), -PS.HeaderSize());
        const int footerTop = H + FH + S8 + PS.FooterSize();
        for (TPrintPosition pos : {ppBottomLeft, ppBottomRight, ppBottomCenter})
            draw(pos, ff, PS.FooterFont().Color(), footerTop);
        if (PS.TitleText().isEmpty() && title.size() > 1 && PS.Title() != ppNone) {
            const bool top = isTop(PS.Title());
            const QFont& f = top ? hf : ff;
            const int step = top ? HH : FH;
            int y = top ? -PS.HeaderSize() : footerTop;
            for (qsizetype i = 1; i < title.size(); ++i) {
                y -= step;
                const int tw = textWidth(f, title[i]);
                int x = PS.LeftSize();
                if (PS.Title() == ppTopRight || PS.Title() == ppBottomRight) x = W - tw - PS.RightSize() - 20;
                else if (PS.Title() == ppTopCenter || PS.Title() == ppBottomCenter) x = (W - tw) / 2;
                P->setPen(qcolor(top ? PS.HeaderFont().Color() : PS.FooterFont().Color()));
                textOut(f, x, y, title[i]);
            }
        }
        S.Fontscalefactor = saved;
        if (htmlTitle) drawHtmlTitle(footerTop);
        return T;
    }

    void headerHeights(bool firstOfStrip)
    {
        const QStringList title = titleLines();
        const auto positions = {PS.Time(), PS.Date(), PS.PageNr(), PS.Title()};
        const bool anyTop = std::any_of(positions.begin(), positions.end(), isTop);
        const bool anyBottom = std::any_of(positions.begin(), positions.end(), isBottom);
        if (anyTop) {
            D = S8 + HH + PS.HeaderSize();
            if (!title.isEmpty() && isTop(PS.Title())) {
                if (firstOfStrip && TitleT != 0) D += TitleT + PS.HeaderSize();
                else D += static_cast<int>(title.size() - 1) * HH;
            }
        } else {
            D = PS.HeaderSize();
        }
        if (anyBottom) {
            F = 2 * (S8 + FH) + PS.FooterSize();
            // An HTML title at the bottom takes the footer line's place and as much more as it needs.
            if (isBottom(PS.Title()) && isHtmlTitle()) F += std::max(0, htmlTitleBlockHeight() - FH);
            else if (!title.isEmpty() && isBottom(PS.Title())) F += static_cast<int>(title.size() - 1) * FH;
        } else {
            F = S8 + FH + PS.FooterSize();
        }
    }

    // ---- pages ----
    void firePrintPage(int pageNr)
    {
        if (drawing() && inRange(pageNr) && G.OnPrintPage) G.OnPrintPage(&G, Canvas, pageNr, W, H);
    }

    void startNextPage()
    {
        const int next = Page + 2;
        if (!inRange(next)) return;
        if (Mode == pmPrintDraw && inRange(Page + 1) && S.FPrinter) {
            S.FPrinter->NewPage();
            // The preview's sheets start without the painter's settings: hand them all over again.
            if (P) {
                const QFont f = P->font();
                P->setFont(QFont(QStringLiteral("Sans"), 1));
                P->setFont(f);
                P->setClipping(false);
                P->setClipRect(QRectF(0, 0, W, -H));
            }
        }
        firePrintPage(next);
    }

    // ---- painting a row ----
    int printRow(int y, int colFrom, int colTo, int row);
    void paintCell(int y, int c, int row, int RowH, int colFrom, int colTo);
    void paintRichText(int rc, int row, const QRectF& box, const TFont& font);
    void paintGraphic(TCellGraphic& g, int rc, int row, const QRectF& r, const QRectF& cell, const TFont& cellFont,
                      TColor cellColor);
    void paintOnScreenLook(const QRectF& r, const TFont& font, TColor back,
                           const std::function<void(TCanvas&, const TRect&)>& paint);
    void onCanvas(const QTransform& Local, const QRectF& clip, const std::function<void()>& paint);
    void paintInScreenPixels(const QRectF& r, const QRectF& clip, const TFont& font, TColor back,
                             const std::function<void(TCanvas&, const TRect&)>& paint);

    int run(TCanvas* canvas, int mode, bool selectedOnly, int total);
    void layout();
};

int TGridPrinter::Impl::printRow(int y, int colFrom, int colTo, int row)
{
    S.Fontscalefactor = FitScale;
    const int RowH = rowHeight(row) + 2 * S8 + PS.RowSpacing();
    if (!drawsPage()) {
        S.Fontscalefactor = 1.0;
        return RowH;
    }
    for (int c = colFrom; c <= colTo; ++c)
        if (isPrintColumn(c)) paintCell(y, c, row, RowH, colFrom, colTo);
    S.Fontscalefactor = 1.0;
    return RowH;
}

void TGridPrinter::Impl::paintCell(int y, int c, int row, int RowH, int colFrom, int colTo)
{
    const int rc = G.RealColIndex(c);
    const QPoint base = G.BaseCell(c, row);
    const bool isBase = base == QPoint(c, row);
    const QPoint ext = isBase ? G.CellExt(c, row) : QPoint(0, 0);
    const int dx = std::max(0, ext.x()), dy = std::max(0, ext.y());

    int Wc = 0;
    for (int k = c; k <= std::min(c + dx, static_cast<int>(MaxWidths.size()) - 1); ++k) Wc += MaxWidths[k] + Sp;
    int Hc = 0;
    const auto extraRow = [&](int r) {
        const int t = static_cast<int>((G.RowHeights(r) - 4) * PixelToLoMetric);
        return t + t / 8 + 2 * S8 + PS.RowSpacing();
    };
    if (PS.NoAutoSizeRow()) {
        if (dy == 0) Hc = RowH;
        else
            for (int r = row; r <= std::min(row + dy, G.RowCount() - 1); ++r) Hc += extraRow(r);
    } else {
        Hc = RowH;
        for (int r = row + 1; r <= std::min(row + dy, G.RowCount() - 1); ++r) Hc += extraRow(r);
    }
    int left = Indents[c], right = left + Wc, top = y, bottom = y - Hc;

    // Which sides get a line, and with what pen.
    TCellBorders borders;
    switch (PS.Borders()) {
    case pbSingle:
    case pbDouble: borders = TCellBorders{cbTop, cbLeft, cbRight, cbBottom}; break;
    case pbHorizontal:
    case pbAroundHorizontal: borders = TCellBorders{cbTop, cbBottom}; break;
    case pbVertical:
    case pbAroundVertical: borders = TCellBorders{cbLeft, cbRight}; break;
    default: break;
    }
    TPen pen;
    pen.SetWidth(1);
    pen.SetColor(PS.BorderColor());
    G.DoGetCellPrintBorder(rc, row, &pen, borders);

    if (isBase) {
        CellLook L = cellLook(c, row);
        CellText t = cellText(rc, row);
        const QFont f = qfont(L.font, L.font.Size());
        const QFontMetricsF fm(f);

        // Background: 64 bands from the end colour at the bottom up to the cell colour (a plain fill without
        // an end colour), drawn with y upwards as the page counts it; a side without a line keeps two pen
        // widths free.
        if (L.brush.Style() != bsClear && L.brush.Color() != clNone) {
            const int inset = 2 * pen.Width();
            const TRect bg{left + (borders.Contains(cbLeft) ? 0 : inset), bottom, right,
                           top - (borders.Contains(cbTop) ? 0 : inset)};
            // A pen wider than the cell leaves nothing to fill (the gradient would turn the rectangle round).
            if (bg.Left < bg.Right && bg.Top < bg.Bottom) {
                const TPen savedPen = Canvas->Pen();
                const TBrush savedBrush = Canvas->Brush();
                P->save();
                P->scale(1, -1);
                FillGradient(*Canvas, L.colorTo, L.brush.Color(), 64, bg, false);
                P->restore();
                Canvas->Pen().Assign(savedPen);
                Canvas->Brush().Assign(savedBrush);
            }
        }

        TCellGraphic* g = PS.PrintGraphics() ? G.GetCellGraphic(rc, row) : nullptr;
        QRectF textRect = qrect(left, top, right, bottom);
        if (g) {
            // The graphic's own size (the room it takes beside the text is what measuring uses).
            TCellVAlign gva{};
            TCellHAlign gha{};
            bool showText = true;
            int gheight = 0, gwidth = 0;
            G.GetCellGraphicInfo(rc, row, gva, gha, showText, gheight, gwidth);
            const QRectF cell = qrect(left, top, right, bottom);
            // An object that reports no size draws over the cell's.
            const bool sizedByCell = g->CellType() == ctInterface;
            const double gw = sizedByCell && gwidth <= 0 ? cell.width() : std::lround(gwidth * PixelToLoMetric);
            const double gh = sizedByCell && gheight <= 0 ? cell.height() : std::lround(gheight * PixelToLoMetric);
            // A radio group draws its own texts; a progress bar shows its value as a percentage.
            if (g->CellType() == ctRadio || g->CellType() == ctProgress || g->CellType() == ctXPProgress) t.text.clear();
            QRectF gr(0, 0, gw, gh);
            const double onePixel = std::lround(PixelToLoMetric);
            const bool check = g->CellType() == ctCheckBox || g->CellType() == ctDataCheckBox ||
                               g->CellType() == ctVirtCheckBox || g->CellType() == ctRowCheckBox ||
                               g->CellType() == ctRadioButton;
            if (g->CellType() == ctProgress || g->CellType() == ctXPProgress) {
                // Up to where the text would end: a merged range that runs on past the page stops at the strip.
                double barRight = cell.right();
                if (right > W && colTo + 1 < static_cast<int>(Indents.size())) barRight = std::min<double>(barRight, Indents[colTo + 1]);
                gr = QRectF(QPointF(cell.left(), cell.top() + 2 * PixelToLoMetric),
                            QPointF(barRight, cell.bottom() - 4 * PixelToLoMetric));
            } else if (g->CellType() == ctRadio) {
                gr = cell;
            } else {
                TCellHAlign ha = g->CellHAlign();
                TCellVAlign va = g->CellVAlign();
                // Without a text a check box stands along the row as the cell's text would; it keeps its own
                // vertical place.
                if (check && t.text.isEmpty()) ha = L.ha == taRightJustify ? haRight : (L.ha == taCenter ? haCenter : haLeft);
                switch (ha) {
                case haLeft:
                case haBeforeText:
                    gr.moveLeft(cell.left() + onePixel);
                    textRect.setLeft(gr.right());
                    break;
                case haRight:
                case haAfterText:
                    gr.moveRight(cell.right());
                    textRect.setRight(gr.left());
                    break;
                case haCenter: gr.moveLeft(cell.left() + (cell.width() - gw) / 2); break;
                case haFull: gr.setLeft(cell.left()), gr.setWidth(cell.width()); break;
                }
                switch (va) {
                case vaTop: gr.moveTop(cell.top()); break;
                case vaBottom: gr.moveBottom(cell.bottom()); break;
                case vaCenter: gr.moveTop(cell.top() + (cell.height() - gh) / 2); break;
                case vaUnderText:
                    gr.moveBottom(cell.bottom());
                    textRect.setBottom(gr.top());
                    break;
                case vaAboveText:
                    gr.moveTop(cell.top());
                    textRect.setTop(gr.bottom());
                    break;
                case vaFull: gr.setTop(cell.top()), gr.setHeight(cell.height()); break;
                }
            }
            P->save();
            P->setClipRect(cell, Qt::IntersectClip);
            paintGraphic(*g, rc, row, gr, cell, L.font, L.brush.Style() == bsClear ? clNone : L.brush.Color());
            P->restore();
        }

        // Text.
        P->save();
        P->setClipRect(qrect(left, top, right, bottom), Qt::IntersectClip);
        P->setFont(f);
        P->setPen(qcolor(L.font.Color()));
        if (right > W && colTo + 1 < static_cast<int>(Indents.size())) textRect.setRight(std::min<double>(textRect.right(), Indents[colTo + 1]));
        if (t.kind == 1) {
            // In the cell's room, as measuring laid it out; a text measured unbroken keeps its lines where the
            // fit to the page left it a little less room.
            const TFont hf = htmlFont(L.font, L.font.Size());
            int room = htmlRoom(textRect.width());
            if (!PS.NoAutoSize()) room = std::max(room, measureHtml(t.text, hf, 65535).cx + 2);
            // From the cell's own corner; the room ends Pad and two screen pixels before its right edge.
            const QRectF box(textRect.topLeft(),
                             QPointF(textRect.right() - Pad - std::lround(2 * PixelToLoMetric),
                                     std::max(textRect.top(), textRect.bottom() - std::lround(S8 * PixelToLoMetric))));
            paintHtml(t.text, box, room, hf, L.brush.Style() == bsClear ? clNone : L.brush.Color(),
                      qrect(left, top, right, bottom));
        } else if (t.kind == 2) {
            paintRichText(rc, row, textRect, L.font);
        } else {
            int angle = 0;
            const bool rotated = isRotated(rc, row, angle);
            const QStringList ls = lines(t.text);
            int hflags = L.ha == taRightJustify ? Qt::AlignRight : (L.ha == taCenter ? Qt::AlignHCenter : Qt::AlignLeft);
            if (rotated) {
                // From the start point the cell's alignments give the rotated block, in the page's
                // top-down measure, inside the cell (as a straight line, it does not reach into the next row).
                const QString text = ls.join(QLatin1Char(' '));
                TRect R{static_cast<int>(std::lround(textRect.left())), static_cast<int>(std::lround(textRect.top())),
                        static_cast<int>(std::lround(textRect.right())), static_cast<int>(std::lround(textRect.bottom()))};
                const double e = angle * M_PI / 180.0, cx = fm.horizontalAdvance(text), cy = fm.height();
                const auto t = [](double v) { return static_cast<int>(std::min(std::fabs(std::trunc(v)), double(1 << 24))); };
                const int A = t(std::cos(e) * cy), B = t(std::sin(e) * cx), C = t(std::sin(e) * cy), D = t(std::cos(e) * cx);
                const int h = L.ha == taRightJustify ? 1 : (L.ha == taCenter ? 2 : 0);
                const int v = L.va == vtaBottom ? 2 : (L.va == vtaCenter ? 1 : 0);
                TZurIrovodUdav::RotatedTextRect(R, h, v, angle, D, C, B, A);
                P->translate(R.Left, R.Top);
                // A printer whose driver turns landscape the other way gets the text turned back with the fix.
                const bool turnBack = Mode == pmPrintDraw && G.PrinterDriverFix() && PrinterOrientationAngle() != 270;
                P->rotate(turnBack ? angle : -angle);
                P->drawText(QPointF(0, fm.ascent()), text);
            } else if (L.wordWrap && PS.NoAutoSize()) {
                const QRectF r = textRect.adjusted(2 * PixelToLoMetric + Pad, 0, -Pad, 0);
                // Broken as measuring broke it: a word longer than the line goes on over the next lines.
                P->drawText(r, hflags | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::TextExpandTabs, t.text);
            } else if (ls.size() <= 1) {
                QRectF r = textRect;
                r.setBottom(std::min(r.bottom(), static_cast<double>(-(y - RowH - PS.RowSpacing())) ));
                const QString text = ls.isEmpty() ? QString() : ls.first();
                if (G.EnhTextSize() && PS.NoAutoSize()) {
                    // XYOffset insets the line instead of the padding, in the page's units: its y grows
                    // upwards on the page.
                    r.translate(G.XYOffset().X, -G.XYOffset().Y);
                    P->drawText(r, hflags | Qt::AlignTop, fm.elidedText(text, Qt::ElideRight, r.width()));
                } else {
                    r.setTop(r.top() + S8);
                    if (L.ha != taRightJustify) r.setLeft(r.left() + Pad);
                    if (L.ha != taLeftJustify) r.setRight(r.right() - Pad);
                    int vflags = Qt::AlignTop;
                    if (L.va == vtaCenter) vflags = Qt::AlignVCenter;
                    else if (L.va == vtaBottom) vflags = Qt::AlignBottom;
                    P->drawText(r, hflags | vflags | Qt::TextDontClip, text);
                }
            } else {
                int LS = textHeight(f) + PS.RowSpacing();
                LS += LS / 8;
                const int block = (LS - PS.RowSpacing()) * static_cast<int>(ls.size());
                int offset = 0;
                if (dy == 0 && dx == 0) {
                    if (L.va == vtaCenter) offset = (RowH - block) / 2;
                    else if (L.va == vtaBottom) offset = RowH - block;
                }
                // A block taller than the row keeps its alignment: centred or bottom-aligned it starts above the
                // cell, whose clip shows its middle or its last lines.
                double ly = textRect.top() + offset;
                for (const QString& l : ls) {
                    const double lw = fm.horizontalAdvance(l);
                    double x = textRect.left() + Pad;
                    if (L.ha == taRightJustify) x = textRect.right() - Pad - lw;
                    else if (L.ha == taCenter) x = textRect.left() + (textRect.width() - lw) / 2;
                    P->drawText(QPointF(x, ly + fm.ascent()), l);
                    ly += LS - PS.RowSpacing();
                }
            }
        }
        P->restore();

        if (G.OnCustomCellDraw && Canvas) {
            // The handler draws in device units with the print font's size; the page's mapping, clip and
            // the canvas's font come back afterwards.
            const QRect dev = P->worldTransform().mapRect(qrect(left, y, right, y - RowH)).toAlignedRect();
            onCanvas(QTransform(), ClipArea, [&] {
                // Points at the device's resolution, as a font size on a printer's canvas is.
                const int px = static_cast<int>(std::lround(std::abs(PS.Font().Size()) * Canvas->PixelsPerInchY() / 72.0));
                Canvas->Font().SetHeight(-std::max(1, px));
                G.OnCustomCellDraw(&G, Canvas, rc, row, TGridDrawState(), TRect{dev.left(), dev.top(), dev.right() + 1, dev.bottom() + 1}, true);
            });
        }
    }

    // Lines: the base cell of a merged range outlines the whole range; a cell it covers keeps only the lines
    // on the range's outline.
    if (!isBase) {
        const QPoint whole = G.CellExt(base.x(), base.y());
        const int lastCol = base.x() + std::max(0, whole.x()), lastRow = base.y() + std::max(0, whole.y());
        if (c < lastCol) borders.Exclude(cbLeft), borders.Exclude(cbRight);
        if (row < lastRow) borders.Exclude(cbTop), borders.Exclude(cbBottom);
        if (row == lastRow && lastRow > base.y()) borders.Exclude(cbTop);
        if (c == lastCol && lastCol > base.x()) borders.Exclude(cbLeft);
    }
    if (borders.Empty()) return;
    const int pw = Mode == pmPrintDraw ? static_cast<int>(std::lround(pen.Width() * PixelToLoMetric)) : pen.Width();
    setPen(pen.Color(), pw, PS.BorderStyle());
    if (bottom < H + PS.FooterSize()) {
        bottom = y - RowH;
        borders.Exclude(cbBottom);
    }
    if (right > W && colTo + 1 < static_cast<int>(Indents.size())) right = Indents[colTo + 1];
    // Beyond the strip's first column the left line lies one pen width left of the edge, beside the right
    // line of the cell before, so a line between two cells is drawn wider than the outer ones.
    if (borders.Contains(cbLeft)) {
        const int lx = rc > colFrom ? left - pw : left;
        line(lx, top, lx, bottom);
    }
    if (borders.Contains(cbRight)) line(right, top, right, bottom);
    if (borders.Contains(cbTop)) line(left, top, right, top);
    if (borders.Contains(cbBottom)) line(left, bottom, right, bottom);
}

// The on-screen painters draw in screen pixels: on a bitmap of the graphic's screen size over the cell's
// colour, stretched into R (smoothly where the device is coarser than a screen, so thin strokes stay).
void TGridPrinter::Impl::paintOnScreenLook(const QRectF& r, const TFont& font, TColor back,
                                           const std::function<void(TCanvas&, const TRect&)>& paint)
{
    const int pw = static_cast<int>(std::lround(r.width() / PixelToLoMetric));
    const int ph = static_cast<int>(std::lround(r.height() / PixelToLoMetric));
    if (pw <= 0 || ph <= 0) return;
    TBitmap bmp;
    bmp.SetSize(pw, ph);
    TCanvas& c = bmp.Canvas();
    c.Brush().SetColor(back == clNone ? clWhite : back);
    c.FillRect(TRect{0, 0, pw, ph});
    c.SetFont(font);
    c.Brush().SetStyle(bsClear);
    paint(c, TRect{0, 0, pw, ph});
    P->save();
    if (P->worldTransform().m11() * PixelToLoMetric < 1) P->setRenderHint(QPainter::SmoothPixmapTransform, true);
    P->drawImage(r, bmp.Image());
    P->restore();
}

// The canvas's own calls draw through the page's painter in the system Local (device pixels of the painter's
// device at its identity): so the sizes they draw in whole pixels hold, and so do their checks against the
// device's size. Their clip calls replace the painter's clip: the canvas's clip starts as what the page, the
// row, Clip and the canvas's own clip leave. Its pen, brush, font and clip come back afterwards.
void TGridPrinter::Impl::onCanvas(const QTransform& Local, const QRectF& clip, const std::function<void()>& paint)
{
    const QTransform page = P->worldTransform();
    const QTransform toLocal = Local.inverted();
    const TPen savedPen = Canvas->Pen();
    const TBrush savedBrush = Canvas->Brush();
    const TFont savedFont = Canvas->Font();
    const bool hadClip = Canvas->HasClip();
    const TRect clipBox = Canvas->ClipBox();
    QRectF area = toLocal.mapRect(page.mapRect(clip & ClipArea));
    if (hadClip) area &= toLocal.mapRect(QRectF(clipBox.Left, clipBox.Top, clipBox.Width(), clipBox.Height()));
    if (area.isEmpty()) return;

    // Through the canvas, so that it knows the painter's font is taken back with the rest afterwards.
    Canvas->PaintWithQt([&](QPainter& p) {
        p.setWorldTransform(Local);
        p.setRenderHint(QPainter::Antialiasing, false);
        Canvas->ResetClip();
        const auto in = [](double v, bool up) { return static_cast<int>(up ? std::ceil(v) : std::floor(v)); };
        Canvas->IntersectClipRect(TRect{in(area.left(), true), in(area.top(), true), in(area.right(), false),
                                        in(area.bottom(), false)});
        paint();
        Canvas->ResetClip();
        if (hadClip) Canvas->IntersectClipRect(clipBox);
    });

    Canvas->Pen().Assign(savedPen);
    Canvas->Brush().Assign(savedBrush);
    Canvas->SetFont(savedFont);
}

// On a device at least as fine as a screen the text is drawn straight onto the page under a scale from
// screen pixels to the device's (sharp on paper; the renderer's own pixel sizes, indents, lists and form
// controls, keep their size on paper as pictures do). A coarser device would cut the canvas's clip at its
// own size in screen pixels: there the text is drawn on a picture of its screen size, scaled down.
void TGridPrinter::Impl::paintHtml(const QString& html, const QRectF& box, int width, const TFont& font, TColor back,
                                   const QRectF& clip)
{
    const QTransform page = P->worldTransform();
    const double kx = page.m11() * PixelToLoMetric, ky = page.m22() * PixelToLoMetric;
    const TRect r{0, 0, std::max(1, width), std::max(1, toPixels(box.height()))};
    const auto draw = [&](TCanvas& c) {
        const int ppiX = c.PixelsPerInchX(), ppiY = c.PixelsPerInchY();
        c.SetPixelsPerInch(static_cast<int>(ScreenPixelsPerInch));
        c.SetFont(font);
        c.Brush().SetColor(back == clNone ? clWhite : back);
        c.Brush().SetStyle(bsClear);
        THTMLPaintResult res;
        PaintHTMLText(c, html, r, htmlOptions(), res);
        c.SetPixelsPerInch(ppiX, ppiY);
    };
    if (kx > 0.999 && ky > 0.999) {
        const QPointF at = page.map(box.topLeft());
        onCanvas(QTransform(kx, 0, 0, ky, at.x(), at.y()), clip, [&] { draw(*Canvas); });
        return;
    }
    // The painter holds the cell's (or the page's) clip already.
    paintOnScreenLook(QRectF(box.topLeft(), QSizeF(r.Right * PixelToLoMetric, r.Bottom * PixelToLoMetric)), font, back,
                      [&](TCanvas& c, const TRect&) { draw(c); });
}

// A rich-text cell is drawn by the grid's own rich-text painter, laid out in screen pixels (its text without a
// size of its own in the cell's print font) and scaled onto the page, as the screen shows it.
void TGridPrinter::Impl::paintRichText(int rc, int row, const QRectF& box, const TFont& font)
{
    const QTransform page = P->worldTransform();
    const double kx = page.m11() * PixelToLoMetric, ky = page.m22() * PixelToLoMetric;
    const TRect r{0, 0, toPixels(box.width()), toPixels(box.height())};
    if (r.Right <= 0 || r.Bottom <= 0 || kx <= 0 || ky <= 0) return;
    const QPointF at = page.map(box.topLeft());
    const TFont savedFont = Canvas->Font();
    // Laid out in screen pixels: the canvas stands for the screen's resolution meanwhile.
    const int ppiX = Canvas->PixelsPerInchX(), ppiY = Canvas->PixelsPerInchY();
    Canvas->SetPixelsPerInch(static_cast<int>(ScreenPixelsPerInch));
    Canvas->SetFont(htmlFont(font, font.Size()));
    P->save();
    P->setWorldTransform(QTransform(kx, 0, 0, ky, at.x(), at.y()));
    G.PaintCellRichText(rc, row, r, *Canvas);
    P->restore();
    Canvas->SetPixelsPerInch(ppiX, ppiY);
    Canvas->SetFont(savedFont);
}

// The screen's painters draw straight onto the page in a system of whole screen pixels (device pixels where
// the device is coarser than a screen) with its origin a few units before R, so their pixel sizes hold. The
// canvas gets the cell's font in those units and the cell colour as its brush.
void TGridPrinter::Impl::paintInScreenPixels(const QRectF& r, const QRectF& clip, const TFont& font, TColor back,
                                             const std::function<void(TCanvas&, const TRect&)>& paint)
{
    constexpr int Margin = 4;  // room for the frames the painters draw around their rectangle
    const QTransform page = P->worldTransform();
    const double kx = std::max(1.0, page.m11() * PixelToLoMetric), ky = std::max(1.0, page.m22() * PixelToLoMetric);
    const QPointF at = page.map(r.topLeft());
    const QTransform local(kx, 0, 0, ky, std::round(at.x() - Margin * kx), std::round(at.y() - Margin * ky));
    const TRect pr{Margin, Margin, Margin + static_cast<int>(std::lround(r.width() * page.m11() / kx)),
                   Margin + static_cast<int>(std::lround(r.height() * page.m22() / ky))};
    if (pr.Right <= pr.Left || pr.Bottom <= pr.Top) return;
    // Nothing beyond the frames' margin around R.
    const QRectF reach = page.inverted().mapRect(local.mapRect(QRectF(0, 0, pr.Right + Margin, pr.Bottom + Margin)));
    onCanvas(local, clip & reach, [&] {
        TFont f;
        f.Assign(font);
        f.SetHeight(-std::max(1, static_cast<int>(std::lround(std::abs(mapFontHeight(font.Size())) * page.m22() / ky))));
        Canvas->SetFont(f);
        Canvas->Brush().SetStyle(bsSolid);
        Canvas->Brush().SetColor(back);
        paint(*Canvas, pr);
    });
}

void TGridPrinter::Impl::paintGraphic(TCellGraphic& g, int rc, int row, const QRectF& r, const QRectF& cell,
                                      const TFont& cellFont, TColor cellColor)
{
    const TImageList& images = G.GridImages();
    switch (g.CellType()) {
    case ctIcon:
        // Its mask copied and its colours laid over it: the icon stands on white, not on the cell's colour.
        // Combined on a picture of its screen size, as a page cannot combine pixels.
        if (const TIcon* i = g.CellIconObject(); i && !i->Empty()) {
            TBitmap mask, colours;
            iconMaskAndColours(*i, mask, colours);
            paintOnScreenLook(r, cellFont, clWhite, [&](TCanvas& c, const TRect& pr) {
                StretchBitmapToCanvas(c, pr, mask);
                StretchBitmapToCanvas(c, pr, colours, SRCINVERT);
            });
        }
        break;
    case ctImageList:
        paintOnScreenLook(r, cellFont, cellColor,
                          [&](TCanvas& c, const TRect&) { images.Draw(c, 0, 0, g.CellIndex()); });
        break;
    case ctDataImage: {
        // The cell text names the image. A text that is no whole number reads as 0, as a progress bar's
        // does: the job goes on.
        const int idx = platform::StrToIntDef(platform::Trim(G.GetStrippedCell(rc, row)), 0);
        if (idx >= 0 && idx < images.Count())
            paintOnScreenLook(r, cellFont, cellColor,
                              [&](TCanvas& c, const TRect&) { images.Draw(c, 0, 0, static_cast<int>(idx)); });
        break;
    }
    case ctImages:
        if (const TIntList* list = g.CellBitmapAs<TIntList>())
            paintOnScreenLook(r, cellFont, cellColor, [&](TCanvas& c, const TRect&) {
                int x = 0, y = 0;
                for (int i = 0; i < list->Count(); ++i) {
                    images.Draw(c, x, y, (*list)[i]);
                    if (g.CellBoolean()) x += images.Width();
                    else y += images.Height();
                }
            });
        break;
    case ctFilePicture:
        if (const TFilePicture* p = g.CellBitmapAs<TFilePicture>())
            paintOnScreenLook(r, cellFont, cellColor, [&](TCanvas& c, const TRect& pr) { p->DrawPicture(c, pr); });
        break;
    case ctRadio: {
        const TStringList* items = g.CellBitmapAs<TStringList>();
        const int count = items ? items->Count() : std::clamp(g.CellAngle(), 0, 1000);
        paintOnScreenLook(r, cellFont, cellColor, [&](TCanvas& c, const TRect& pr) {
            G.PaintRadioGroup(c, pr, count, g.CellIndex(), g.CellBoolean(), false, items, false, rc, row,
                              G.ControlLook().ControlStyle(), 1.0, false);
        });
        break;
    }
    case ctProgressPie:
        paintOnScreenLook(r, cellFont, cellColor, [&](TCanvas& c, const TRect& pr) {
            PaintProgressPie(c, pr, g.CellBitmapColor(), static_cast<int>(TZurIrovodUdav::LimitPercent(g.CellAngle())),
                             true);
        });
        break;
    case ctInterface:
        if (auto* ic = dynamic_cast<ICellGraphic*>(g.CellBitmapAs<TObject>()))
            paintOnScreenLook(r, cellFont, cellColor,
                              [&](TCanvas& c, const TRect& pr) { ic->Draw(c, pr, &G, rc, row, true); });
        break;
    case ctBitmap:
        if (const TBitmap* b = g.CellBitmapAs<TBitmap>(); b && !b->Image().isNull()) {
            const QRect rr = r.toAlignedRect();
            StretchBitmapToCanvas(*Canvas, TRect{rr.left(), rr.top(), rr.right() + 1, rr.bottom() + 1}, *b);
        }
        break;
    case ctPicture:
        if (TPicture* p = g.CellBitmapAs<TPicture>(); p && !p->Empty()) {
            const QRect rr = r.toAlignedRect();
            p->Draw(*P, TRect{rr.left(), rr.top(), rr.right() + 1, rr.bottom() + 1});
        }
        break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctRadioButton: {
        const bool radio = g.CellType() == ctRadioButton;
        const bool flat = G.ControlLook().ControlStyle() == csFlat;
        bool state = false;
        // A radio button keeps its state in the graphic, as the screen reads it.
        if (radio) state = g.CellBoolean();
        else G.GetCheckBoxState(rc, row, state);
        unsigned kind = radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
        if (state) kind |= DFCS_CHECKED;
        if (flat) kind |= DFCS_FLAT;
        QRectF box = r;
        if (radio) {
            // The button is the look's radio size (two more when flat) in the middle of its graphic's room.
            const double s = (G.ControlLook().RadioSize() + (flat ? 2 : 0)) * PixelToLoMetric;
            box = QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
        }
        paintInScreenPixels(box, cell, cellFont, cellColor, [&](TCanvas& c, const TRect& pr) {
            TRect frame = pr;
            DrawFrameControl(c, frame, DFC_BUTTON, kind);
        });
        break;
    }
    case ctNode: {
        const QRectF box(r.center().x() - 10, r.center().y() - 10, 20, 20);
        QPen pen(qcolor(G.CellNode().NodeColor()));
        pen.setWidthF(1.5);
        P->setPen(pen);
        P->setBrush(Qt::NoBrush);
        P->drawRect(box);
        P->drawLine(QPointF(box.left() + 4, box.center().y()), QPointF(box.right() - 4, box.center().y()));
        if (g.CellBoolean()) P->drawLine(QPointF(box.center().x(), box.top() + 4), QPointF(box.center().x(), box.bottom() - 4));
        break;
    }
    case ctProgress:
    case ctXPProgress: {
        // The value as the screen reads it; a text that is no number prints as 0: one odd cell must not end
        // the whole job.
        double value = 0;
        if (!readCellFloat(G.GetStrippedCell(rc, row), value)) value = 0;
        // The y axis runs down here, as on the screen: the text is placed as the screen places it.
        paintInScreenPixels(r, cell, cellFont, cellColor,
                            [&](TCanvas& c, const TRect& pr) { G.PaintCellProgressBar(c, pr, g, value, false); });
        break;
    }
    default: break;
    }
}

int TGridPrinter::Impl::run(TCanvas* canvas, int mode, bool selectedOnly, int total)
{
    Mode = mode;
    SelectedOnly = selectedOnly;
    Total = total;
    Canvas = canvas;
    S.Fontscalefactor = 1.0;
    const bool paints = (mode == pmPreviewDraw || mode == pmPrintDraw) && canvas;
    if (paints) {
        bool active = false;
        struct Drawing {
            bool& flag;
            ~Drawing() { flag = false; }
        } drawingPages{S.FPrintDrawing};
        S.FPrintDrawing = true;
        canvas->PaintWithQt([&](QPainter& p) {
            active = true;
            P = &p;
            const double sx = canvas->PixelsPerInchX() / 254.0, sy = canvas->PixelsPerInchY() / 254.0;
            QTransform t;
            t.translate(S.PrevRect.Left, S.PrevRect.Top);
            t.scale(sx, sy);
            p.setTransform(t);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            layout();
            P = nullptr;
        });
        S.FPrintDrawing = false;
        if (!active) layout();  // nothing to paint on: the pages are still counted
    } else {
        layout();
    }
    S.Fontscalefactor = 1.0;
    return Page;
}

void TGridPrinter::Impl::layout()
{
    const TGridRect& R = S.FPrintRect;
    const int ppiX = Canvas ? Canvas->PixelsPerInchX() : (S.FPrinter ? S.FPrinter->PixelsPerInchX() : 96);
    const int ppiY = Canvas ? Canvas->PixelsPerInchY() : (S.FPrinter ? S.FPrinter->PixelsPerInchY() : 96);
    W = static_cast<int>(std::lround(S.PrevRect.Width() * 254.0 / ppiX));
    H = -static_cast<int>(std::lround(S.PrevRect.Height() * 254.0 / ppiY));
    S.FPrintPageRect = TRect{0, 0, W, H};
    // Nothing lands outside the page (a preview shares its canvas with other things).
    if (P) P->setClipRect(QRectF(0, 0, W, -H), Qt::IntersectClip);
    ClipArea = QRectF(0, 0, W, -H);

    const QFont hf = qfont(PS.HeaderFont(), PS.HeaderFont().Size());
    const QFont ff = qfont(PS.FooterFont(), PS.FooterFont().Size());
    const QFont bf = qfont(PS.Font(), PS.Font().Size());
    HH = textHeight(hf);
    FH = textHeight(ff);
    LH = textHeight(bf);
    S8 = LH / 8;
    Pad = textWidth(bf, QStringLiteral("g")) / 2;
    cachedRow = -1;

    Sp = PS.UseFixedWidth() ? 0 : PS.ColumnSpacing() + 20;
    FitScale = 1.0;
    if (R.Left > R.Right || R.Top > R.Bottom || R.Left < 0 || R.Top < 0) return;
    calcColumnWidths();
    fitToPage();

    ColStart = ColEnd = R.Left;
    bool firstStrip = true;
    while (ColEnd <= R.Right && !Cancel) {
        RepeatCols = G.FixedCols() > 0 && PS.RepeatFixedCols() && (R.Left < ColStart || G.FixedCols() < R.Left);
        int fixedWidth = 0;
        if (RepeatCols)
            for (int c = 0; c < G.FixedCols(); ++c) fixedWidth += MaxWidths[c] + Sp;
        int filled = fixedWidth;
        while (ColEnd <= R.Right) {
            const int w = isPrintColumn(ColEnd) ? MaxWidths[ColEnd] + Sp : 0;
            if (filled + w > W - PS.RightSize()) break;
            filled += w;
            ++ColEnd;
        }
        --ColEnd;
        ColEnd = std::min(std::max(ColEnd, ColStart + 1), R.Right);
        if (ColEnd < R.Right) MoreStrips = true;
        S.FPrintPageWidth = filled;

        const int base = PS.Centered() ? 0 : PS.LeftSize();
        Indents[ColStart] = base;
        Indents[0] = base;
        for (int c = ColStart; c <= ColEnd; ++c) Indents[c + 1] = Indents[c] + (isPrintColumn(c) ? MaxWidths[c] + Sp : 0);
        if (RepeatCols)
            for (int c = 1; c <= G.FixedCols() && c < ColStart; ++c) Indents[c] = Indents[c - 1] + MaxWidths[c - 1] + Sp;
        if (PS.Centered() && filled < W) {
            const int shift = (W - filled) / 2;
            for (int c = ColStart; c <= ColEnd + 1; ++c) Indents[c] += shift;
            if (RepeatCols)
                for (int c = 0; c <= G.FixedCols() && c < ColStart; ++c) Indents[c] += shift;
        }
        for (int c = ColStart; c <= ColEnd + 1; ++c) Indents[c] += fixedWidth;
        S.FPrintColStart = ColStart;
        S.FPrintColEnd = ColEnd;

        headerHeights(true);
        int row = R.Top;
        int placed = 0;
        bool dataOnPage = false;
        int breakRow = -1;
        int y = 0;
        PageInStrip = 0;
        if (firstStrip) firePrintPage(Page + 1);
        firstStrip = false;
        const bool allRows = R.Top == G.FixedRows() && R.Bottom == G.RowCount() - 1 - G.FixedFooters();
        auto printAt = [&](int yy, int r) {
            if (RepeatCols) printRow(yy, 0, G.FixedCols() - 1, r);
            return printRow(yy, ColStart, ColEnd, r);
        };
        while (row <= R.Bottom && !Cancel) {
            G.ExportNotification(allRows ? esExportNewRow : esExportSelRow, row);
            if (placed == 0) {
                y = -D;
                TitleT = headerFooter();
                y -= PS.TitleSpacing() + TitleT;
                dataOnPage = false;
                if (row > 0 && (Page > 0 || R.Top >= G.FixedRows()) && PS.RepeatFixedRows() && G.FixedRows() > 0) {
                    for (int r = 0; r < std::min(G.FixedRows(), G.RowCount()); ++r) y -= printAt(y, r);
                    ++placed;
                }
            }
            if (isPrintRow(row)) {
                const int h = rowHeight(row);
                // A row taller than the whole page body prints clipped on a page of its own.
                // A row that ends exactly at the page body's bottom still fits (the page-full test below
                // agrees, so such a row is never left waiting on a page that does not end).
                if (y - h >= H + F || !dataOnPage) {
                    const bool clip = !(y - h >= H + F) && drawsPage();
                    const QRectF area = ClipArea;
                    if (clip) {
                        P->save();
                        P->setClipRect(qrect(-W, y, 2 * W, H + F), Qt::IntersectClip);
                        ClipArea &= qrect(-W, y, 2 * W, H + F);
                    }
                    y -= printAt(y, row);
                    if (clip) P->restore();
                    ClipArea = area;
                    ++placed;
                    dataOnPage = true;
                    ++row;
                }
            } else {
                ++row;
            }
            bool newPage = false;
            if (G.OnPrintNewPage) G.OnPrintNewPage(&G, row, newPage);
            // The next row that prints decides whether this page is full; every row skipped on the way is
            // offered a page break too.
            while (row <= R.Bottom && !isPrintRow(row) && !newPage) {
                G.ExportNotification(allRows ? esExportNewRow : esExportSelRow, row);
                ++row;
                if (G.OnPrintNewPage) G.OnPrintNewPage(&G, row, newPage);
            }
            const bool rowsLeft = row <= R.Bottom;
            const bool full = rowsLeft && y - rowHeight(row) < H + F;
            if ((full || !rowsLeft || newPage) && drawing() && inRange(Page + 1)) {
                if (G.OnPrintPageDone) G.OnPrintPageDone(&G, Canvas, row, y, Page + 1, W, H);
                if (G.OnPrintCancel) G.OnPrintCancel(&G, Page + 1, Cancel);
            }
            if ((full || newPage) && rowsLeft && !Cancel) {
                pageBorders(y);
                placed = 0;
                breakRow = row;
                startNextPage();
                if (S.FFastPrint && S.FIsPrintPreview && Page > G.PrintPageFrom()) row = R.Bottom + 1;
                ++Page;
                ++PageInStrip;
                headerHeights(false);
            }
        }
        if (breakRow != row) pageBorders(y);
        ColStart = ColEnd = ColEnd + 1;
        if (ColEnd <= R.Right && !Cancel) startNextPage();
        ++Page;
        ++Strip;
    }
}

// ---------------------------------------------------------------------------------------------------------

TGridPrinter::TGridPrinter(TZurIrovodUdav& Grid, TGridPrintState& State, std::vector<int>& MW, std::vector<int>& Ind)
    : G(Grid), S(State), MaxWidths(MW), Indents(Ind)
{
}

int TGridPrinter::PrintPages(TCanvas* Canvas, int Mode, bool SelectedOnly, int TotalPages)
{
    Impl impl(G, S, MaxWidths, Indents);
    return impl.run(Canvas, Mode, SelectedOnly, TotalPages);
}

TPoint TGridPrinter::CalcPrintCellExtent(int ACol, int ARow)
{
    Impl impl(G, S, MaxWidths, Indents);
    const QFont bf = impl.qfont(G.PrintSettings().Font(), G.PrintSettings().Font().Size());
    impl.S8 = Impl::textHeight(bf) / 8;
    return impl.extent(G.DisplColIndex(ACol), ACol, ARow);
}

QString TGridPrinter::PageNumberText(int Page, int PageInStrip, int Strip, bool MoreStrips, const QString& Sep,
                                     int Total, int PageOffset, int MaxOffset)
{
    if (MoreStrips) return QString::number(PageInStrip) + QLatin1Char('-') + QString::number(Strip);
    // A job printed without counting has no known total: the number stands alone.
    if (!Sep.isEmpty() && Total > 1 && Total != INT_MAX)
        return QString::number(Page + PageOffset) + Sep + QString::number(static_cast<long long>(Total) + MaxOffset);
    return QString::number(Page + PageOffset);
}

int TGridPrinter::MapFontHeight(int PointSize, double Scale)
{
    return -static_cast<int>(PointSize * 254.0 / 72.0 * Scale);
}

int TGridPrinter::MapFontSize(int Height)
{
    return static_cast<int>(Height * 72.0 / 254.0);
}

void StretchBitmapToCanvas(TCanvas& Canvas, const TRect& Rect, const TBitmap& Bitmap, TRasterOp Rop)
{
    if (Bitmap.Empty() || Rect.Right <= Rect.Left || Rect.Bottom <= Rect.Top) return;
    bool combinable = true;
    Canvas.PaintWithQt([&](QPainter& p) {
        if (Rop != SRCCOPY) {
            // Other engines take the raster modes but draw as if copying.
            combinable = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
            if (!combinable) return;
            p.setCompositionMode(Rop == SRCAND     ? QPainter::RasterOp_SourceAndDestination
                                 : Rop == SRCPAINT ? QPainter::RasterOp_SourceOrDestination
                                                   : QPainter::RasterOp_SourceXorDestination);
        }
        p.drawImage(QRectF(Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top), Bitmap.Image());
    });
    if (!combinable) throw platform::Exception(QStringLiteral("StretchBitmapToCanvas: this canvas cannot combine pixels"));
}

int PrinterOrientationAngle() { return Printer().OrientationAngle(); }
