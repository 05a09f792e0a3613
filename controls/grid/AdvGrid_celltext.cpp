// Grid: the text of a cell (plain, HTML, rich, link and password text with their glyphs and markers) and the
// measuring of a cell's text.
#include "controls/foundation/AdvUtil_cellgraphics.h"
#include "controls/foundation/AdvUtil_paint.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/foundation/AdvUtil_text.h"
#include "controls/foundation/AsgHTMLE_layoutcache.h"
#include "controls/grid/AdvGrid.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Outside any namespace: Q_INIT_RESOURCE names a global function.
static void initGridFilterResources()
{
    // The initializer of a function-local static runs once, on the first call, so painting can
    // call this for every glyph it draws and the resource is still registered a single time.
    static const bool done = [] {
        Q_INIT_RESOURCE(GridFilter);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// Side of the square the filter glyph takes at the top right of the cell's layout; plain text
// gives up the same width, HTML text 18 pixels.
constexpr int FilterGlyphSize = 16;

unsigned horzFlag(TAlignment HA)
{
    switch (HA) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    default: return DT_LEFT;
    }
}

unsigned vertFlag(TVAlignment VA)
{
    switch (VA) {
    case vtaCenter: return DT_VCENTER;
    case vtaBottom: return DT_BOTTOM;
    default: return DT_TOP;
    }
}

// A CR, a CR LF or a lone LF ends a line.
QStringList splitLines(const QString& S)
{
    // CR LF must be folded before the lone CR: the other way round "a\r\nb" would turn into
    // "a\n\nb" and count three lines instead of two. An empty string yields one empty line, so the
    // count is at least 1.
    QString t = S;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

QString firstLine(const QString& S)
{
    // Cuts at whichever break comes first, so "ab\r\ncd" and "ab\ncd" both give "ab"; text without
    // a break comes back whole.
    const qsizetype cr = S.indexOf(QLatin1Char('\r')), lf = S.indexOf(QLatin1Char('\n'));
    qsizetype cut = -1;
    if (cr >= 0) cut = cr;
    if (lf >= 0 && (cut < 0 || lf < cut)) cut = lf;
    return cut < 0 ? S : S.left(cut);
}

// The y the sort glyph is centred on in R.
int sortGlyphY(const TRect& R, TVAlignment VA)
{
    // For R from 0 to 20 the glyph centre is at 10 when centred, 12 at the bottom and 8 at the
    // top.
    switch (VA) {
    case vtaCenter: return R.Top + (R.Bottom - R.Top) / 2;
    case vtaBottom: return R.Bottom - 8;
    default: return R.Top + 8;
    }
}

// Restores the clip the canvas had before a cell clipped itself (rectangular clips only).
class CellClip {
public:
    // The old clip is read in the initializer list, before the body narrows it; moving the
    // intersection ahead of those reads would save the cell's clip instead of the caller's.
    CellClip(TCanvas& C, const TRect& R) : c_(C), had_(C.HasClip()), box_(C.ClipBox()) { C.IntersectClipRect(R); }
    ~CellClip()
    {
        // Intersecting can only shrink a clip, so the cell's clip has to be dropped first and the
        // saved box applied to the unclipped canvas.
        c_.ResetClip();
        if (had_) c_.IntersectClipRect(box_);
    }
    // A copy would restore the clip a second time, at a moment when other code may have set its
    // own.
    CellClip(const CellClip&) = delete;
    CellClip& operator=(const CellClip&) = delete;

private:
    TCanvas& c_;
    bool had_;
    TRect box_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Helpers

bool TZurIrovodUdav::columnFilterActive(int RCol)
{
    TFilter& f = Filter();
    for (int i = 0; i < f.Count(); ++i)
        if (f.Items(i)->Column() == RCol) return true;
    return false;
}

bool TZurIrovodUdav::drawsSortGlyphOf(int RCol)
{
    // Only the first entry of a multi-column sort shows its glyph unless every index is shown.
    const int pos = SortIndexes().FindIndex(RCol);
    // FindIndex below 0 means the column is not in the list, as with a plain single-column sort,
    // and counts like the first entry: -1 and 0 draw the glyph, 1 and up need IndexShow.
    return pos <= 0 || SortSettings().IndexShow();
}

bool TZurIrovodUdav::ShowsSortGlyph(int ACol, int ARow)
{
    TSortSettings& s = SortSettings();
    // Needs at least two rows below the fixed ones: with one fixed row, a RowCount of 2 shows no
    // glyph and 3 does.
    if (!s.Show() || RowCount() <= FixedRows() + 1) return false;
    int row = ARow;
    // A merged cell is judged by the last row it covers: base row 0 with a span of 1 is compared
    // as row 1, so a header merged downwards still matches the sort row.
    if (IsMergedCell(ACol, ARow)) row = BaseCell(ACol, ARow).y() + CellSpan(ACol, ARow).y();
    return row == s.Row();
}

// Narrows ShowsSortGlyph to the columns that take part in the sort. RCol is the real column, used
// for the sort lookups; ACol is the displayed one, used to tell the fixed columns, which show a
// glyph only when the sort settings allow it.
bool TZurIrovodUdav::showsSortGlyph(int ACol, int RCol, int ARow)
{
    TSortSettings& s = SortSettings();
    if (FixedRows() < 1 || !ShowsSortGlyph(RCol, ARow)) return false;
    if (RCol != s.Column() && SortIndexes().FindIndex(RCol) < 0) return false;
    return ACol >= FixedCols() || s.FixedCols();
}

TCanvas& TZurIrovodUdav::measureCanvas()
{
    // Created on first use and kept; one pixel is enough because the canvas serves for measuring
    // text, not for showing it. Its font stays from the last use, so a caller must set its own
    // before measuring.
    if (!cellText.FMeasure) {
        cellText.FMeasure = std::make_unique<TBitmap>();
        cellText.FMeasure->SetSize(1, 1);
    }
    return cellText.FMeasure->Canvas();
}

// ---------------------------------------------------------------------------------------------------------
// Painting

THTMLLayoutCache& TZurIrovodUdav::HTMLLayoutCache()
{
    if (!cellText.FLayoutCache) cellText.FLayoutCache = std::make_shared<THTMLLayoutCache>();
    return *cellText.FLayoutCache;
}

// Works in stages that build on each other: selection colours, text and its kind, filter glyph,
// backgrounds, selection rectangle, then the text itself. R is the working rectangle throughout
// and is put back from entryR at the end; the measured text extent goes back to the caller in
// C.TextWidth and C.TextHeight. Later stages paint over earlier ones, so their order matters.
void TZurIrovodUdav::PaintCellText(TCanvas& Canvas, TRect& R, TCellPaintContext& C)
{
    const int ACol = C.ACol, RCol = C.RCol, ARow = C.ARow;
    const TGridDrawState AState = C.AState;
    const int lw = GridLineWidth();
    const bool fixedCell = AState.Contains(gdFixed);
    const bool validCell = RCol >= 0 && RCol < TotalColCount() && ARow >= 0 && ARow < RowCount();
    // Leaves before anything is touched: R, the canvas and the extents in C stay as the caller had
    // them.
    if (!validCell) return;
    const TRect entryR = R;
    const TColor plainBrush = Canvas.Brush().Color(), plainFont = Canvas.Font().Color();
    const TFontStyles plainStyle = Canvas.Font().Style();
    const bool rightFixed = ACol >= ColCount() - FixedRightCols();
    // The disjunct selection below is applied only while no mouse button is held.
    const bool mouseUp = QGuiApplication::mouseButtons() == Qt::NoButton;

    // Selection colours of the text.
    TColor linkColor = URLColor();
    bool rowMarked = false;
    // SelRow is checked against TotalRowCount before it is used, so a row outside the grid's data
    // never reaches GetRowSelect.
    if (Options().Contains(goRowSelect) && !rightFixed && C.SelRow >= 0 && C.SelRow < TotalRowCount())
        rowMarked = GetRowSelect(C.SelRow);
    const bool drawnSelected = (AState.Contains(gdSelected) || rowMarked) && !fixedCell;
    if (drawnSelected) {
        const TCellType kind = C.Graphic ? C.Graphic->CellType() : ctEmpty;
        const bool checkCell = kind == ctCheckBox || kind == ctDataCheckBox || kind == ctTriStateCheckBox;
        if (ShowSelection()) {
            // A selection colour of clNone keeps the brush or font colour the caller had set.
            if (SelectionColor() != clNone) Canvas.Brush().SetColor(SelectionColor());
            if (SelectionTextColor() != clNone && Enabled()) Canvas.Font().SetColor(SelectionTextColor());
            linkColor = SelectionTextColor();
        } else if (!Focused() || checkCell) {
            Canvas.Brush().SetColor(plainBrush);
            Canvas.Font().SetColor(plainFont);
            linkColor = URLColor();
        }
    }

    // The text.
    QString S = GetFormattedCell(RCol, ARow);
    // Kind 1 is painted as HTML, 2 as rich text, and the rest as plain text.
    int kind = CellTextKind(S, EnableHTML());
    // Kind 3 is text that has to be calculated first. The result is classified again because it
    // may itself be HTML or rich text, which decides the branch taken below.
    if (kind == 3) {
        GetCalculatedCell(RCol, ARow, S);
        kind = CellTextKind(S, EnableHTML());
    }
    int errFrom = 0, errLen = 0;
    if (C.Graphic && (C.Graphic->CellType() == ctEmpty || C.Graphic->CellType() == ctValue)) {
        errFrom = C.Graphic->CellErrFrom();
        errLen = C.Graphic->CellErrLen();
    }
    bool password = false;
    DoIsPasswordCell(RCol, ARow, password);
    // A link is told by the stored text; a password cell shows its mask in the link's look.
    const bool urlText = HasURLScheme(S);
    if (password) FillStringWithChar(S, PasswordChar());

    // Right to left the cell is the mirror image of its left-to-right self: its inner layout (glyphs, offsets,
    // text side) is worked out in the left-to-right layout and mirrored back for drawing; text itself reads
    // as it is written.
    const bool rtl = UseRightToLeftAlignment();
    // Mirroring twice gives the original rectangle, so the same function leads from the drawn
    // position to the left-to-right layout and back.
    const auto shown = [this, rtl](const TRect& r) { return rtl ? MirrorRect(r) : r; };

    if (fixedCell) {
        // The leading side of the layout: the right one when mirrored.
        if (rtl) R.Right -= lw;
        else R.Left += lw;
        R.Top += lw;
    }
    // Taken before the scroll offset is applied, so the selection rectangle and the sort glyph of
    // plain text stay with the cell while its text scrolls.
    const TRect cellR = R;

    // Declared at method level so that the clip holds for all drawing below and is undone on both
    // later returns.
    std::unique_ptr<CellClip> clip;
    if (C.ScrollOffset > 0) {
        clip = std::make_unique<CellClip>(Canvas, R);
        // With Top at 40 and an offset of 15 the content starts at 25, and the clip hides the 15
        // pixels above the cell.
        R.Top -= C.ScrollOffset;
    }

    // Header filter glyph.
    if (C.FilterGlyph) {
        const TBitmap& g = columnFilterActive(RCol) ? FilterDropDown().GlyphActive() : FilterDropDown().Glyph();
        const TRect lr = shown(R);
        // Placed at the top right of the layout, then mirrored back, which puts the glyph at the
        // left edge of a right-to-left cell.
        const TRect gr = shown(TRect{lr.Right - FilterGlyphSize, lr.Top, lr.Right, lr.Top + FilterGlyphSize});
        if (!g.Empty()) {
            DrawBitmapTransparent(Canvas, g, clNone, gr);
        } else {
            initGridFilterResources();
            DrawResourceBitmapTransparent(Canvas, FixedColor(), gr, QStringLiteral("ASGFILT"));
        }
    }

    // Disjunct selection: rows or columns not marked show unselected.
    if (!fixedCell && mouseUp) {
        const TMouseActions& ma = MouseActions();
        const bool rowOff = ma.DisjunctRowSelect() && C.SelRow >= 0 && C.SelRow < TotalRowCount() &&
                            !GetRowSelect(C.SelRow);
        const bool colOff = ma.DisjunctColSelect() && ACol >= 0 && ACol < ColCount() && !GetColSelect(ACol);
        if (rowOff || colOff) {
            // Drops the selection colours set above and starts again from the grid's own, so that
            // DoGetCellColor colours the cell as an unselected one.
            Canvas.Brush().SetColor(Color());
            Canvas.Font().SetColor(Font().Color());
            const int size = Canvas.Font().Size();
            DoGetCellColor(RCol, ARow, AState, &Canvas.Brush(), &Canvas.Font());
            // The painter zoomed the font already: only a size the hook set is zoomed here.
            if (Canvas.Font().Size() != size && ZoomFactor() != 0)
                Canvas.Font().SetSize(Canvas.Font().Size() + ZoomFactor());
            linkColor = URLColor();
        }
    }

    // Background picture and gradient under a cell without a colour of its own.
    TBackGround& bg = BackGround();
    const bool ownColor = GetColors(RCol, ARow) != clNone;
    // Apart from bcAll, the background belongs to one group: bcFixed matches fixed cells, and any
    // other setting matches the cells that are not fixed.
    const bool bgMatches = bg.Cells() == bcAll || (bg.Cells() == bcFixed) == fixedCell;
    if (!bg.Bitmap().Empty() && !ownColor && bgMatches &&
        (!AState.Contains(gdSelected) || !ShowSelection())) {
        // Reaches back over the grid line at the left and top: nothing for a line width of 1, two
        // pixels for 3.
        const TRect br{R.Left - (lw - 1), R.Top - (lw - 1), R.Right, R.Bottom};
        if (bg.Display() == bdTile) PaintCellBackgroundTiles(Canvas, RCol, ARow, br);
        else PaintCellBackgroundImage(Canvas, br);
    }
    if (bg.Display() == bdGradientHorz || bg.Display() == bdGradientVert) {
        const TCellType g = C.Graphic ? C.Graphic->CellType() : ctEmpty;
        const bool controlGraphic = g == ctCheckBox || g == ctDataCheckBox || g == ctRadio || g == ctButton ||
                                    g == ctRadioButton;
        bool selected = AState.Contains(gdSelected);
        // Without goDrawFocusSelected the focused cell does not count as selected here, so the
        // gradient is painted under it.
        if (selected && AState.Contains(gdFocused) && !Options().Contains(goDrawFocusSelected)) selected = false;
        if (!ShowSelection()) selected = false;
        // Cells with a check box, radio or button graphic get the gradient even when they have a
        // colour of their own.
        if ((!ownColor || controlGraphic) && bgMatches && !selected)
            PaintCellBackgroundGradient(Canvas, TRect{R.Left - 1, R.Top - lw, R.Right, R.Bottom + lw - 1});
    }

    // Selection rectangle and resizer.
    if (SelectionRectangle() && !fixedCell) {
        TGridRect sel = Selection();
        bool inSel = ACol >= sel.Left && ACol <= sel.Right && ARow >= sel.Top && ARow <= sel.Bottom;
        bool left = ACol == sel.Left, right = ACol == sel.Right, top = ARow == sel.Top, bottom = ARow == sel.Bottom;
        const int selRealLeft = RealColOf(sel.Left);
        // Selection works in displayed columns, while the merge lookups take real ones, hence the
        // conversion and the check that it gave a valid column.
        if (selRealLeft >= 0 && sel.Top >= 0 && IsMergedCell(selRealLeft, sel.Top)) {
            const QPoint b = BaseCell(selRealLeft, sel.Top);
            // When the selection starts in a merged cell, only the base cell draws the frame, and
            // it draws all four sides, since the cells it covers have none of their own to show.
            inSel = left = right = top = bottom = RCol == b.x() && ARow == b.y();
        }
        if (inSel) {
            const TPen pen = Canvas.Pen();
            const TColor brush = Canvas.Brush().Color();
            const TBrushStyle brushStyle = Canvas.Brush().Style();
            const TRect& r = cellR;
            Canvas.Pen().SetStyle(psSolid);
            Canvas.Pen().SetMode(pmCopy);
            Canvas.Pen().SetWidth(2);
            Canvas.Pen().SetColor(SelectionRectangleColor());
            if (left) {
                Canvas.MoveTo(r.Left - lw + 1, r.Bottom);
                Canvas.LineTo(r.Left - lw + 1, r.Top - lw);
            }
            if (right) {
                Canvas.MoveTo(r.Right - 1, r.Bottom);
                Canvas.LineTo(r.Right - 1, r.Top - lw);
            }
            if (top) {
                Canvas.MoveTo(r.Left - lw, r.Top - lw + 1);
                // Where the right side is drawn too, the line stops at that side's x: with Right
                // at 100 it ends at 99 instead of 100.
                Canvas.LineTo(right ? r.Right - 1 : r.Right, r.Top - lw + 1);
            }
            if (bottom) {
                Canvas.MoveTo(r.Left - lw, r.Bottom);
                Canvas.LineTo(right ? r.Right - 1 : r.Right, r.Bottom);
            }
            if (SelectionResizer() && right && bottom) FillRectColor(Canvas, TRect{r.Right - 4, r.Bottom - 4, r.Right, r.Bottom},
                                                                      SelectionRectangleColor());
            Canvas.Pen().Assign(pen);
            Canvas.Pen().SetWidth(1);
            Canvas.Brush().SetColor(brush);
            Canvas.Brush().SetStyle(brushStyle);
        }
    }

    // Cleared first because several paths set no extent: text not shown, rich text, empty text,
    // and plain text without a graphic.
    C.TextWidth = 0;
    C.TextHeight = 0;
    if (!C.ShowText) {
        R = entryR;
        return;
    }

    // The text area beside the graphic, in the left-to-right layout.
    R = shown(R);
    const TRect layoutCellR = shown(cellR);
    const TPoint off = XYOffset();
    R.Left += off.X;
    R.Top += off.Y;
    // A horizontal offset of 3 turns 0 to 100 into 3 to 97, or into 3 to 100 when the offset
    // applies to the top left only.
    if (!XYOffsetTopLeftOnly()) R.Right -= off.X;
    int W = 0;
    if (C.Graphic) {
        switch (C.GraphicHA) {
        case haBeforeText: R.Left += C.GraphicWidth; break;
        case haAfterText: R.Right -= C.GraphicWidth; break;
        // With haLeft the text area is not narrowed; the width is kept in W so that the sort glyph
        // of left-aligned text is moved past the graphic.
        case haLeft: W = C.GraphicWidth; break;
        default: break;
        }
        switch (C.GraphicVA) {
        case vaAboveText: R.Top += C.GraphicHeight; break;
        case vaUnderText: R.Bottom -= C.GraphicHeight; break;
        default: break;
        }
    }
    if (RCol == 0 && HasNodeRows() && !IsNode(ARow)) R.Left += GetRowIndent(ARow);

    const bool sortGlyph = showsSortGlyph(ACol, RCol, ARow);

    if (kind == 1) {
        TRect hr = R;
        // Room is taken from the right for the glyphs: a right edge of 100 becomes 82 with the
        // filter glyph and 72 with the sort glyph as well, which is then drawn at 74.
        if (C.FilterGlyph) hr.Right -= 18;
        hr.Left += 1;
        if (sortGlyph) hr.Right -= 10;
        THTMLPaintOptions o;
        // Only texts with pictures need the picture stores; the others can be served by the layout cache.
        if (S.contains(QLatin1String("<IMG"), Qt::CaseInsensitive) ||
            S.contains(QLatin1String("BACKGROUND"), Qt::CaseInsensitive))
            SetCellHTMLPictures(o);
        o.ShadowColor = 0x808080;
        o.LinkColor = linkColor;
        // Only the cell under the mouse passes on the hovered link; others get -1, for no link.
        o.HoverLinkIndex = HoverHTMLCell() == TPoint{ACol, ARow} ? look.FHoverLink : -1;
        o.ControlDown = HoverCtrlDown();
        o.HoverOnlyStyle = URLUnderlineOnHover();
        o.BlinkOn = BlinkOn();
        o.WordWrap = !EnhTextSize();
        o.BiDiMode = rtl ? bdRightToLeft : bdLeftToRight;
        o.Printing = C.Printing;
        THTMLPaintResult res;
        // Printing passes no cache, so its layouts are not mixed with those kept for the screen.
        PaintHTMLTextCached(C.Printing ? nullptr : &HTMLLayoutCache(), Canvas, S, shown(hr), o, res);
        C.TextWidth = res.MaxLineWidth + 2;
        C.TextHeight = res.TotalHeight;
        if (sortGlyph && drawsSortGlyphOf(RCol)) DrawSortGlyph(Canvas, RCol, sortGlyphY(hr, C.VA), hr.Right + 2);
    } else if (kind == 2) {
        const bool selectedUnfocused = AState.Contains(gdSelected) && !AState.Contains(gdFocused);
        Canvas.Pen().SetColor(Canvas.Brush().Color());
        // A selected cell without focus is left unfilled when there is no selection colour, which
        // keeps what was painted under it.
        if (!(selectedUnfocused && SelectionColor() == clNone)) Canvas.FillRect(shown(R));
        Canvas.Brush().SetStyle(bsClear);
        PaintCellRichText(RCol, ARow, shown(R), Canvas);
        Canvas.Brush().SetStyle(bsSolid);
        Canvas.Font().SetColor(clBlack);
    } else {
        if (C.HA == taCenter && SortSettings().Show() && RCol == SortSettings().Column() &&
            ARow == SortSettings().Row())
            R.Left += 10;
        const bool url = URLShow() && urlText;
        if (url) {
            if (!URLFull()) StripURLScheme(S);
            TFontStyles st = Canvas.Font().Style();
            st.Include(fsUnderline);
            Canvas.Font().SetStyle(st);
            Canvas.Font().SetColor(linkColor);
        }

        const bool ww = C.WordWrap;
        const bool multi = MultilineCells();
        const int lines = multi ? int(splitLines(S).size()) : 1;
        const unsigned va = vertFlag(C.VA);
        unsigned flags = 0;
        if (lines == 1 && !ww) {
            // With multiline cells off, text that contains breaks shows up to the first one:
            // "ab\ncd" is drawn as "ab".
            S = firstLine(S);
            flags = DT_SINGLELINE | (EnhTextSize() ? DT_END_ELLIPSIS : 0);
        } else {
            flags = DT_EDITCONTROL | (ww && !multi && EnhTextSize() ? DT_END_ELLIPSIS : 0);
        }
        // Mirrored, the text keeps to the mirrored side of its cell.
        TAlignment side = C.HA;
        if (rtl && side == taLeftJustify) side = taRightJustify;
        else if (rtl && side == taRightJustify) side = taLeftJustify;
        flags |= DT_EXPANDTABS | DT_NOPREFIX | horzFlag(side) | va;
        flags |= (ww || multi) ? (DT_WORDBREAK | DT_EDITCONTROL) : DT_SINGLELINE;
        cellText.FCurrentVAFlag = va;

        const TBrushStyle brushStyle = Canvas.Brush().Style();
        // A clear brush keeps the text from filling its box over the background picture or
        // gradient; the style is put back once the text and its error line are drawn.
        Canvas.Brush().SetStyle(bsClear);
        if (C.FilterGlyph) R.Right -= FilterGlyphSize;

        // Only a graphic beside the text needs the text's extent.
        if (C.Graphic && !S.isEmpty()) {
            // Measured on a copy, because DT_CALCRECT writes the extent into the rectangle it is
            // given, and R is still needed for drawing.
            TRect calc = R;
            Canvas.DrawText(S, calc, flags | DT_CALCRECT);
            C.TextWidth = calc.Width() + 2;
            C.TextHeight = calc.Height();
        }
        TRect drawR = shown(R);
        if (!S.isEmpty()) Canvas.DrawText(S, drawR, flags);

        if (errLen > 0 && !S.isEmpty()) {
            // The wavy line runs under the first line, from where the text starts.
            const TRect& d = drawR;
            const int tw = Canvas.TextWidth(firstLine(S)), th = Canvas.TextHeight(QStringLiteral("gh"));
            // Works out where DrawText put the text, using the side already mirrored since drawR
            // is in drawn coordinates. Right-aligned text 40 wide with Right at 100 starts at 60.
            int x = d.Left;
            if (side == taRightJustify) x = d.Right - tw;
            else if (side == taCenter) x = d.Left + (d.Width() - tw) / 2;
            int y = d.Top;
            // Vertical alignment takes effect for single-line text; otherwise the text starts at
            // the top. A box 20 high with a text height of 14 gives an offset of 3 when centred
            // and 6 at the bottom.
            if (flags & DT_SINGLELINE) {
                if (va == DT_VCENTER) y = d.Top + (d.Height() - th) / 2;
                else if (va == DT_BOTTOM) y = d.Bottom - th;
            }
            DrawWavyUnderline(this, Canvas, firstLine(S), TRect{x, y, d.Right, d.Bottom}, th - 2, errFrom, errLen);
        }
        Canvas.Brush().SetStyle(brushStyle);

        // The sort glyph is placed within the whole cell, without the offsets and graphic space
        // taken from the text area.
        R = layoutCellR;
        if (C.FilterGlyph) R.Right -= FilterGlyphSize;
        if (sortGlyph && drawsSortGlyphOf(RCol)) {
            // The text width is capped to leave 16 pixels for the glyph: in a cell 60 wide, text
            // of 80 counts as 44, so the glyph goes to 54 for left-aligned text without a graphic
            // and to 6 for right-aligned text.
            const int P = std::max(0, std::min(Canvas.TextWidth(firstLine(S)), R.Right - R.Left - 16));
            int x = R.Left + 8;
            if (C.HA == taLeftJustify) x = R.Left + P + W + 10;
            else if (C.HA == taRightJustify) x = R.Right - P - 10;
            DrawSortGlyph(Canvas, RCol, sortGlyphY(R, C.VA), x);
        }
        // Takes off the underline added for the link, so that it does not carry over to what is
        // drawn next with this canvas.
        if (url) Canvas.Font().SetStyle(plainStyle);
    }

    R = entryR;
    // For plain text the caller gets R without the filter glyph's strip; HTML and rich text return
    // it at full width.
    if (C.FilterGlyph && kind != 1 && kind != 2) R.Right -= FilterGlyphSize;
}

// ---------------------------------------------------------------------------------------------------------
// Measuring

TSize TZurIrovodUdav::GetCellTextSize(int ACol, int ARow, bool VS, bool SB)
{
    if (ACol < 0 || ACol >= TotalColCount() || ARow < 0 || ARow >= RowCount()) return TSize{0, 0};
    const int displ = RealToDisplCol(ACol);
    QString S = GetFormattedCell(ACol, ARow);
    int kind = CellTextKind(S, EnableHTML());

    TCanvas& cv = measureCanvas();
    TGridDrawState st;
    const bool fixed = ARow < FixedRows() || displ < FixedCols();
    // Only the fixed state is set, so the measured size does not depend on whether the cell is
    // selected or focused at the moment.
    if (fixed) st.Include(gdFixed);
    TFont font;
    TBrush brush;
    GetFontProperties(displ, ACol, ARow, st, font, brush, true);
    // Fixed cells are measured in bold when the active cell's font is bold, so the size still fits
    // once that font is shown.
    if (fixed && ActiveCellShow() && ActiveCellFont().Style().Contains(fsBold)) {
        TFontStyles s = font.Style();
        s.Include(fsBold);
        font.SetStyle(s);
    }
    if (ZoomFactor() != 0) font.SetSize(font.Size() + ZoomFactor());
    cv.SetFont(font);
    if (kind == 3) {
        GetCalculatedCell(ACol, ARow, S);
        kind = CellTextKind(S, EnableHTML());
    }

    const TPoint ext = cellExtent(ACol, ARow);
    TRect R{0, 0, std::max(0, ext.X), std::max(0, ext.Y)};
    const TPoint off = XYOffset();
    R.Left += off.X;
    R.Top += off.Y;
    if (!XYOffsetTopLeftOnly()) {
        R.Right -= off.X;
        R.Bottom -= off.Y;
    }
    if (VS) R.Right -= InCellScrollBarWidth;

    if (kind == 1) {
        // The height is practically unbounded so that all of the HTML is laid out; the width is
        // opened up as well unless SB asks for the column's width.
        R.Bottom = 65535;
        if (!SB) R.Right = 65535;
        THTMLPaintOptions o;
        o.MeasureOnly = true;
        SetCellHTMLPictures(o);
        o.WordWrap = !EnhTextSize();
        THTMLPaintResult res;
        PaintHTMLText(cv, S, R, o, res);
        return TSize{res.MaxLineWidth + 2, res.TotalHeight + 2};
    }
    if (kind == 2) {
        if (IsDesigning()) return TSize{0, 0};
        // Sized to the text area (less the measuring margin with SB); wrapped there as the grid wraps.
        const int width = R.Width() - (SB ? 4 : 0);
        // The rich edit's requested size with the 4 pixels the cell needs below it.
        return GetCellRichTextSize(ACol, ARow, WordWrap() ? std::max(width, 1) : 0);
    }

    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    const bool rotated = g && g->CellType() == ctRotated;
    TSize size;
    if (SB) {
        R = TRect{R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2};
        // While the cell is being edited, a trailing line break gets a letter after it so that the
        // new, still empty line adds to the height.
        if (EditorMode() && displ == Col() && ARow == Row() && S.endsWith(QLatin1Char('\n')))
            S += QLatin1Char('w');
        TRect calc = R;
        const unsigned f = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_EDITCONTROL |
                           (rotated ? DT_SINGLELINE : DT_WORDBREAK);
        if (!S.isEmpty()) cv.DrawText(S, calc, f);
        else calc.Bottom = calc.Top + cv.TextHeight(QStringLiteral("gh"));
        // The width returned is that of the text area, not of the text; only the height comes from
        // the measurement.
        size = TSize{R.Right - R.Left, calc.Bottom - calc.Top};
    } else {
        QStringList lines;
        if (MultilineCells()) {
            QString t = S;
            t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
            lines = t.split(QLatin1Char('\r'));
        } else {
            lines << S;
        }
        const bool url = URLShow() && !URLFull() && HasURLScheme(S);
        int w = 0;
        for (QString l : lines) {
            // Works on the loop's own copy of the line, so S keeps its scheme; the width then
            // matches the shortened link that the painter shows.
            if (url) StripURLScheme(l);
            w = std::max(w, cv.TextWidth(l));
        }
        size = TSize{w, cv.TextHeight(QStringLiteral("gh")) * int(lines.size())};
    }

    if (rotated) {
        // The bounding box of the turned text block: sums of the projections, whatever the angle.
        const double a = g->CellAngle() * M_PI / 180.0;
        const long long X = size.cx, Y = size.cy;
        // Text 100 by 20 turned by 90 degrees gives sx = 20 + 0 and sy = 0 + 100, and with the
        // margin of 12 a size of 32 by 112.
        const long long sx = std::llabs(static_cast<long long>(std::trunc(Y * std::sin(a)))) +
                             std::llabs(static_cast<long long>(std::trunc(X * std::cos(a))));
        const long long sy = std::llabs(static_cast<long long>(std::trunc(Y * std::cos(a)))) +
                             std::llabs(static_cast<long long>(std::trunc(X * std::sin(a))));
        // The sums are capped while still 64-bit, so neither the conversion to int nor the added
        // margin can overflow.
        size = TSize{int(std::min<long long>(sx, 1 << 24)) + 12, int(std::min<long long>(sy, 1 << 24)) + 12};
    }
    return size;
}
