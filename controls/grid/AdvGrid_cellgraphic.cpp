// Grid: the size and place of a cell's graphic, and the painting of every graphic kind.
#include "controls/foundation/AdvUtil_cellgraphics.h"
#include "controls/foundation/AdvUtil_paint.h"
#include "controls/foundation/AdvUtil_theme.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_paintcontext.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// Outside any namespace: Q_INIT_RESOURCE names a global function.
static void initGridNodeResources()
{
    // The static's initialiser runs once, at the first call, so calling this before each node
    // drawing costs almost nothing. The bitmaps named in the node painting come from this
    // resource.
    static const bool done = [] {
        Q_INIT_RESOURCE(GridNodes);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// A button's size is packed into one index, width in the low 16 bits and height in the high ones:
// 0x00140032 is 50 wide and 20 high. Going through an unsigned type keeps the sign of a negative
// index out of the shift.
int packedLow(int Index)
{
    return static_cast<int>(static_cast<std::uint32_t>(Index) & 0xFFFFu);
}

int packedHigh(int Index)
{
    return static_cast<int>((static_cast<std::uint32_t>(Index) >> 16) & 0xFFFFu);
}

// Kinds whose checked state lives in the cell text; they sit at the edge, never beside the text.
bool isDataCheckKind(TCellType t)
{
    return t == ctDataCheckBox || t == ctVirtCheckBox || t == ctRowCheckBox;
}

TRect rectOf(int x, int y, int w, int h)
{
    return TRect{x, y, x + w, y + h};
}

// Colours kept as plain integers may be any 32-bit value; only the canvas must never see garbage.
TColor colourOf(int Value)
{
    return static_cast<TColor>(static_cast<std::uint32_t>(Value));
}

TColor inverted(TColor c)
{
    // clNone is not a colour and is passed on unchanged. Other colours are first resolved to RGB,
    // then each channel is flipped, so 0xFF0000 becomes 0x00FFFF.
    return c == clNone ? clNone : (platform::ColorToRGB(c) ^ 0xFFFFFFu);
}

}  // namespace

double TZurIrovodUdav::LimitPercent(double Value)
{
    // NaN has to go first, because std::clamp would hand it back and callers turn the result into
    // an integer. Infinite values end up at 0 or 100.
    if (std::isnan(Value)) return 0.0;
    return std::clamp(Value, 0.0, 100.0);
}

// ---------------------------------------------------------------------------------------------------------
// Size and alignment

TCellGraphic* TZurIrovodUdav::GetCellGraphicInfo(int ACol, int ARow, TCellVAlign& VA, TCellHAlign& HA,
                                                 bool& ShowText, int& Height, int& Width)
{
    // The results are set before the graphic is looked up, so a null return still leaves defined
    // values. A kind that sets no size below keeps 0 by 0.
    VA = vaTop;
    HA = haLeft;
    ShowText = true;
    Height = 0;
    Width = 0;
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) return nullptr;
    HA = g->CellHAlign();
    VA = g->CellVAlign();
    const TImageList& images = cellGraphics.inUse();
    switch (g->CellType()) {
    case ctBitmap:
        if (const TBitmap* b = g->CellBitmapAs<TBitmap>()) Width = b->Width(), Height = b->Height();
        break;
    case ctIcon:
        if (const TIcon* i = g->CellIconObject()) Width = i->Width(), Height = i->Height();
        break;
    case ctImageList:
        // An empty image list takes up no room, whatever its nominal image size.
        if (images.Count() > 0) Width = images.Width(), Height = images.Height();
        break;
    case ctDataImage:
        if (images.Count() > 0) Width = images.Width(), Height = images.Height();
        // The cell text is the image number here, so it must not be shown beside the image.
        ShowText = false;
        break;
    case ctCheckBox:
    case ctTriStateCheckBox: Width = Height = ControlLook().CheckSize(); break;
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
        Width = Height = ControlLook().CheckSize();
        // The text of these kinds stands for the checked state and is hidden; the plain check
        // boxes above keep theirs as a caption.
        ShowText = false;
        break;
    case ctRotated:
    case ctRadio:
    case ctProgress:
    case ctRangeIndicator:
    // These kinds fill the cell and are painted from its rectangle, so they report no size of
    // their own.
    case ctXPProgress: ShowText = false; break;
    case ctImages: {
        const TPoint e = imagesExtent(*g);
        Width = e.X, Height = e.Y;
        break;
    }
    case ctPicture:
    case ctFilePicture: {
        // The room offered to the picture is the cell less one pixel and the text offset on both
        // sides: a cell 100 wide with an offset of 2 leaves 95. The last argument tells whether
        // the cell also has text to share that room.
        const TPoint cs = cellExtent(ACol, ARow);
        const TPoint p = g->GetPictureSize(cs.X - 1 - 2 * XYOffset().X, cs.Y - 1 - 2 * XYOffset().Y,
                                           !GetCellEx(ACol, ARow).isEmpty());
        Width = p.X, Height = p.Y;
        break;
    }
    case ctButton:
    case ctBitButton:
        Width = packedLow(g->CellIndex());
        Height = packedHigh(g->CellIndex());
        break;
    // Has to agree with the 20 by 20 square that PaintCellGraphic draws the pie into.
    case ctProgressPie: Width = Height = 20; break;
    case ctInterface:
        // An object that does not implement ICellGraphic leaves the size at 0, and painting skips
        // it by the same test.
        if (auto* ic = dynamic_cast<ICellGraphic*>(g->CellBitmapAs<TObject>()))
            Width = ic->GetWidth(), Height = ic->GetHeight();
        break;
    case ctRadioButton: Width = Height = ControlLook().RadioSize() + 4; break;
    case ctShape:
        // A shape is a square fitted to the row height. The row is checked before its height is
        // read, and a row lower than the two offsets gives 0 instead of a negative size.
        Width = Height = std::max(0, (ARow >= 0 && ARow < RowCount() ? RowHeights(ARow) : 0) - 2 * XYOffset().Y);
        break;
    case ctRating:
        // Each star takes 16 pixels and a gap of 2, so five stars are 90 wide. Painting uses the
        // same limit of 1000 and the same step.
        Width = std::clamp(g->CellAngle(), 0, 1000) * 18;
        Height = 16;
        ShowText = false;
        break;
    default: break;
    }
    return g;
}

TRect TZurIrovodUdav::CalcCellGraphicLayout(const TRect& R, int W, int H, TCellHAlign HA, TCellVAlign VA,
                                            TAlignment TextHA, int TW) const
{
    // Plain arithmetic in left-to-right coordinates; right-to-left callers mirror the rectangle
    // before and the result after. TW is the text width used to place a graphic beside its text.
    const int rw = R.Right - R.Left, rh = R.Bottom - R.Top;
    TRect G;
    switch (HA) {
    case haLeft: G.Left = R.Left + 1; break;
    case haRight: G.Left = R.Right - 1 - W; break;
    // In a cell 100 wide starting at 0, a graphic of 16 starts at 42. One that does not fit starts
    // at the left edge plus 1, so its beginning stays visible.
    case haCenter: G.Left = W < rw ? R.Left + (rw - W) / 2 : R.Left + 1; break;
    case haBeforeText:
        // For centred text, graphic and text are centred together: with a width of 100, text of 40
        // and a graphic of 16 the graphic starts at (100 - 40 - 16) / 2 = 22. Right-aligned text
        // has the graphic directly to its left.
        if (TextHA == taRightJustify) G.Left = R.Right - TW - W;
        else if (TextHA == taCenter) G.Left = std::max(R.Left + 1, R.Left + (rw - TW - W) / 2);
        else G.Left = R.Left + 1;
        break;
    case haAfterText:
        // With the numbers used above, the centred text takes 22 to 62 and the graphic starts at
        // 62.
        if (TextHA == taRightJustify) G.Left = R.Right - 1 - W;
        else if (TextHA == taCenter) G.Left = R.Left + TW + (rw - TW - W) / 2;
        else G.Left = R.Left + TW;
        break;
    case haFull: G.Left = R.Left; break;
    }
    // A full alignment ignores the given size and runs to the far edge of the cell; the height is
    // treated in the same way below.
    G.Right = HA == haFull ? R.Right : G.Left + W;
    switch (VA) {
    case vaTop:
    case vaAboveText: G.Top = R.Top + 1; break;
    case vaBottom: G.Top = R.Bottom - 1 - H; break;
    case vaCenter: G.Top = H < rh ? R.Top + (rh - H) / 2 : R.Top + 1; break;
    // Sits on the bottom edge itself, while vaBottom leaves one pixel free.
    case vaUnderText: G.Top = R.Bottom - H; break;
    case vaFull: G.Top = R.Top; break;
    }
    G.Bottom = VA == vaFull ? R.Bottom : G.Top + H;
    return G;
}

bool TZurIrovodUdav::graphicCellEditable(int RCol, int ARow)
{
    // The cell counts as editable unless QueryCellEditable changes the flag.
    bool can = true;
    QueryCellEditable(RCol, ARow, can);
    return can;
}

// ---------------------------------------------------------------------------------------------------------
// Painting

void TZurIrovodUdav::PaintCellGraphic(TCanvas& Canvas, TRect& R, TCellPaintContext& C)
{
    // The graphic, its size and its alignment were worked out earlier and arrive in the context;
    // without a graphic nothing is drawn and R stays as it is.
    TCellGraphic* g = C.Graphic;
    if (!g) return;
    const TCellType kind = g->CellType();
    const int W = std::max(0, C.GraphicWidth), H = std::max(0, C.GraphicHeight);
    // Text gets 2 pixels of distance from the graphic. A cell without text must stay at 0, or the
    // gap would shift a graphic that stands alone.
    const int TW = C.TextWidth > 0 ? C.TextWidth + 2 : 0;
    // The four excepted kinds work from the whole cell. For the others R shrinks on each side by
    // the offset less 1, so an offset of 3 takes 2 pixels. R is a reference, so the caller sees
    // the smaller rectangle.
    if (kind != ctNode && kind != ctProgress && kind != ctRangeIndicator && kind != ctXPProgress) {
        const int dx = XYOffset().X - 1, dy = XYOffset().Y - 1;
        R = TRect{R.Left + dx, R.Top + dy, R.Right - dx, R.Bottom - dy};
    }
    // Right to left the graphic is placed in the cell's left-to-right layout and drawn at the mirrored place, as
    // the text is; pictures and images keep their own orientation.
    const bool rtl = UseRightToLeftAlignment() && !C.Printing;
    const TRect G = rtl ? MirrorRect(CalcCellGraphicLayout(MirrorRect(R), W, H, C.GraphicHA, C.GraphicVA, C.HA, TW))
                        : CalcCellGraphicLayout(R, W, H, C.GraphicHA, C.GraphicVA, C.HA, TW);
    const TImageList& images = cellGraphics.inUse();

    switch (kind) {
    case ctBitmap:
        if (TBitmap* b = g->CellBitmapAs<TBitmap>(); b && !b->Empty()) {
            // The bitmap belongs to the cell, so its own transparent setting is saved and put back
            // after drawing.
            const bool t = b->Transparent();
            if (g->CellTransparent()) b->SetTransparent(true);
            Canvas.Draw(G.Left, G.Top, *b);
            b->SetTransparent(t);
        }
        break;
    case ctIcon:
        if (const TIcon* i = g->CellIconObject(); i && !i->Empty()) Canvas.Draw(G.Left, G.Top, *i);
        break;
    case ctImageList: images.Draw(Canvas, G.Left, G.Top, g->CellIndex()); break;
    case ctDataImage: {
        // The cell text names the image (the stored index only filled an empty cell); a text that is no
        // whole number shows none rather than failing the paint.
        bool ok = false;
        // Markup and outer blanks are removed first. With five images " 3 " draws image 3, while
        // "3.5", "7" and "-1" draw nothing.
        const int idx = GetStrippedCell(C.ACol, C.ARow).trimmed().toInt(&ok);
        if (ok && idx >= 0 && idx < images.Count()) images.Draw(Canvas, G.Left, G.Top, idx);
        break;
    }
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctRadioButton:
    case ctTriStateCheckBox: paintCheckGraphic(Canvas, R, C, TW); break;
    case ctRotated: paintRotatedGraphic(Canvas, R, C); break;
    case ctNode: paintNodeGraphic(Canvas, R, C); break;
    case ctRadio: {
        const TStringList* items = g->CellBitmapAs<TStringList>();
        // With a list of captions the list gives the number of buttons; without one the number is
        // held in CellAngle and is limited before it is used.
        const int count = items ? items->Count() : std::clamp(g->CellAngle(), 0, 1000);
        paintRadioGroup(Canvas, R, count, g->CellIndex(), g->CellBoolean(), !graphicCellEditable(C.RCol, C.ARow),
                        items, C.AState.Contains(gdSelected), C.RCol, C.ARow, ControlLook().ControlStyle(), 1.0,
                        false, rtl);
        break;
    }
    case ctImages:
        if (const TIntList* list = g->CellBitmapAs<TIntList>()) {
            // Side by side they follow one another away from the leading edge.
            const int step = rtl ? -images.Width() : images.Width();
            // Mirrored, the first image ends at the right edge: with G.Right at 100 and images 16
            // wide, x goes 84, 68, 52. When CellBoolean is off, x stays and y grows by the image
            // height.
            int x = rtl ? G.Right - images.Width() : G.Left, y = G.Top;
            for (int i = 0; i < list->Count(); ++i) {
                images.Draw(Canvas, x, y, (*list)[i]);
                if (g->CellBoolean()) x += step;
                else y += images.Height();
            }
        }
        break;
    case ctPicture:
        if (TPicture* p = g->CellBitmapAs<TPicture>(); p && !p->Empty()) {
            // The place already has the size the stretch mode asks for: draw the picture to fill it.
            const bool stretched = p->Stretch();
            // Stretching is switched on just for this drawing; the picture's own setting is
            // restored below because the object outlives the paint.
            p->SetStretch(g->CellAngle() != noStretch);
            Canvas.PaintWithQt([&](QPainter& painter) { p->Draw(painter, G); });
            p->SetStretch(stretched);
        }
        break;
    case ctFilePicture:
        if (const TFilePicture* p = g->CellBitmapAs<TFilePicture>()) p->DrawPicture(Canvas, G);
        break;
    case ctProgress: {
        const double value = GetFloats(C.ACol, C.ARow);
        const TControlLook& cl = ControlLook();
        const TControlStyle style = cl.ControlStyle();
        // The themed bar needs a themed control style, an active theme and ProgressXP together.
        // Otherwise control falls through to PaintCellProgressBar.
        if ((style == csWinXP || style == csTheme) && AdvXPVS().ThemeActive() && cl.ProgressXP()) {
            TRect bar{R.Left + cl.ProgressMarginX(), R.Top + cl.ProgressMarginY(),
                      R.Right - cl.ProgressMarginX(), R.Bottom - cl.ProgressMarginY()};
            drawThemePart(Canvas, this, "progress", 1, 1, bar);
            // The chunk lies inside the groove, 2 pixels in from each side. Its width is the share
            // of that inner width: 96 pixels at 25 percent give 24.
            bar = TRect{bar.Left + 2, bar.Top + 2, bar.Right - 2, bar.Bottom - 2};
            const int w = static_cast<int>(std::lround((bar.Right - bar.Left) * LimitPercent(value) / 100.0));
            // Mirrored, the chunk grows from the right.
            const TRect chunk = rtl ? TRect{bar.Right - w, bar.Top, bar.Right, bar.Bottom}
                                    : TRect{bar.Left, bar.Top, bar.Left + w, bar.Bottom};
            drawThemePart(Canvas, this, "progress", 3, 1, chunk);
            break;
        }
        PaintCellProgressBar(Canvas, TRect{R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2}, *g, value, C.Printing);
        break;
    }
    case ctComment: {
        const TColor fallback = ControlLook().CommentColor();
        if (fallback == clNone) break;
        // The index holds the comment's own colour, with clNone standing for the general one. The
        // general colour also acts as a switch: when it is clNone no corner is drawn, even for a
        // comment with its own colour.
        const TColor own = colourOf(g->CellIndex());
        const TColor col = own != clNone ? own : fallback;
        // The corner at the cell's trailing top: the top-left one when mirrored.
        const TRect cr = rtl ? MirrorRect(C.CellRect) : C.CellRect;
        const auto px = [this, rtl](int x) { return rtl ? MirrorX(x) : x; };
        PlainCanvasTools tools(Canvas);
        tools.both(col);
        // With the right edge at 100 and the top at 0 the triangle has its corners at (93, 0),
        // (98, 0) and (98, 5). Each x is mirrored by itself, so the shape flips as a whole.
        Canvas.Polygon({TPoint{px(cr.Right - 7), cr.Top}, TPoint{px(cr.Right - 2), cr.Top},
                        TPoint{px(cr.Right - 2), cr.Top + 5}});
        break;
    }
    case ctButton:
    case ctBitButton: paintButtonGraphic(Canvas, R, G, C); break;
    case ctExpand: {
        const TRect L = rtl ? MirrorRect(R) : R;
        // The expand button is a fixed square of 13 pixels in the top right corner of the layout,
        // so the size and alignment in the context do not matter for it.
        const TRect square{L.Right - 13, L.Top, L.Right, L.Top + 13};
        paintButtonGraphic(Canvas, R, rtl ? MirrorRect(square) : square, C);
        break;
    }
    case ctProgressPie:
        PaintProgressPie(Canvas, rectOf(G.Left, G.Top, 20, 20), g->CellBitmapColor(),
                         static_cast<int>(LimitPercent(g->CellAngle())), C.Printing);
        break;
    case ctRangeIndicator: {
        const TControlLook& cl = ControlLook();
        const TRect bar{R.Left + cl.ProgressMarginX(), R.Top + cl.ProgressMarginY(),
                        R.Right - cl.ProgressMarginX(), R.Bottom - cl.ProgressMarginY()};
        const int value = GetInts(C.ACol, C.ARow);
        PaintRangeBar(Canvas, bar, value, g->CellIndex(), g->CellBoolean(), g->CellBitmapColor(),
                      g->CellIconColor(), rtl);
        // The value, limited to the range, centred over the bar.
        if (g->CellBoolean() && g->CellIndex() > 0) {
            // The range is known to be above 0 here, which std::clamp needs for ordered limits.
            // With a range of 50, a value of 80 is written as 50 and -80 as -50.
            const int range = g->CellIndex();
            const TBrushStyle style = Canvas.Brush().Style();
            // A clear brush lets the number stand on the bar without a filled box behind it; the
            // style is restored after the text.
            Canvas.Brush().SetStyle(bsClear);
            TRect text = bar;
            Canvas.DrawText(QString::number(std::clamp(value, -range, range)), text,
                            DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
            Canvas.Brush().SetStyle(style);
        }
        break;
    }
    case ctXPProgress: {
        const TGridProgressAppearance& pa = ProgressAppearance();
        // The settings are copied into the plain structure that PaintStyledProgressBar takes, so
        // the painter does not depend on the grid's own appearance class.
        TStyledProgressAppearance a;
        a.Level0Color = pa.Level0Color(), a.Level0ColorTo = pa.Level0ColorTo();
        a.Level1Color = pa.Level1Color(), a.Level1ColorTo = pa.Level1ColorTo();
        a.Level2Color = pa.Level2Color(), a.Level2ColorTo = pa.Level2ColorTo();
        a.Level3Color = pa.Level3Color(), a.Level3ColorTo = pa.Level3ColorTo();
        a.Level1Perc = pa.Level1Perc(), a.Level2Perc = pa.Level2Perc();
        a.ShowBorder = pa.ShowBorder(), a.BorderColor = pa.BorderColor();
        a.Stacked = pa.Stacked(), a.ShowPercentage = pa.ShowPercentage();
        a.CompletionSmooth = pa.CompletionSmooth(), a.ShowGradient = pa.ShowGradient();
        a.Font.Assign(Font());
        a.CompleteFontColor = pa.CompleteFontColor();
        a.Steps = pa.Steps();
        // With no colour set for the open part, the canvas brush colour shows there.
        a.UnCompleteColor = pa.UnCompleteColor() != clNone ? pa.UnCompleteColor() : Canvas.Brush().Color();
        const TControlLook& cl = ControlLook();
        // The pixel given up at the trailing side: the left one when mirrored.
        const int lead = rtl ? 1 : 0;
        // With R from 0 to 100 and a margin of 2 the bar runs from 2 to 97, or from 3 to 98 when
        // mirrored; its width is 95 both ways.
        const TRect bar{R.Left + cl.ProgressMarginX() + lead, R.Top + cl.ProgressMarginY(),
                        R.Right - cl.ProgressMarginX() - 1 + lead, R.Bottom - cl.ProgressMarginY() - 1};
        // The share of the way from minimum to maximum: a value short of the minimum is no progress, one
        // past the maximum shows its percentage over 100; an empty range is complete once reached.
        const double mn = g->CellErrFrom(), mx = g->CellErrLen(), v = GetInts(C.ACol, C.ARow);
        double share = mx != mn ? (v - mn) / (mx - mn) : (v >= mx ? 1.0 : 0.0);
        // The upper limit keeps the percentage at 1e9 or below, which still fits an int after the
        // rounding in the next step.
        share = std::clamp(share, 0.0, 1e7);
        PaintStyledProgressBar(Canvas, bar, static_cast<int>(std::lround(share * 100.0)), a, rtl);
        break;
    }
    case ctInterface:
        if (auto* ic = dynamic_cast<ICellGraphic*>(g->CellBitmapAs<TObject>()))
            ic->Draw(Canvas, TRect{R.Left - 1, R.Top - 1, R.Right, R.Bottom}, this, C.RCol, C.ARow, C.Printing);
        break;
    case ctShape: {
        const int shape = g->CellAngle();
        // The number must be checked before it is cast to the enum; one outside the known shapes
        // draws nothing.
        if (shape < csRectangle || shape > csHalfStar) break;
        PaintCellShape(Canvas, G.Left, G.Top, G.Right - G.Left - 1, G.Bottom - G.Top - 1,
                       static_cast<TCellShape>(shape), colourOf(g->CellIndex()), g->CellBitmapColor());
        break;
    }
    case ctRating: {
        const double value = GetFloats(C.ACol, C.ARow);
        // Cut to halves towards zero, so 3.7 counts as 3.5 stars. Infinite and NaN values count as
        // 0, and the limits keep the doubling within a sensible range.
        const double r = std::isfinite(value) ? std::trunc(std::clamp(value, -1e6, 1e6) * 2.0) / 2.0 : 0.0;
        const TColor lit = colourOf(g->CellIndex()), unlit = g->CellBitmapColor();
        const int stars = std::clamp(g->CellAngle(), 0, 1000);
        // Mirrored, the stars run from the right and a half star is lit on its right half (the lit star with
        // its left half unlit over it).
        int x = rtl ? G.Right - 16 : G.Left;
        // With 3.5 of 5 stars, 1 to 3 are lit. Star 4 is drawn unlit and then gets a lit half on
        // top, so the half must come second, and star 5 stays unlit.
        for (int i = 1; i <= stars; ++i, x += rtl ? -18 : 18) {
            const bool half = i - 1 < r && r < i;
            const TColor c = i > r && !(rtl && half) ? unlit : lit;
            PaintCellShape(Canvas, x, G.Top, 16, 16, csStar, c, c);
            if (half) PaintCellShape(Canvas, x, G.Top, 16, 16, csHalfStar, rtl ? unlit : lit, rtl ? unlit : lit);
        }
        break;
    }
    default: break;  // summary, scroll bar, balloon and marker graphics are drawn by other steps
    }
}

void TZurIrovodUdav::paintCheckGraphic(TCanvas& Canvas, const TRect& Cell, TCellPaintContext& C, int TW)
{
    // Right to left the box is placed in the cell's left-to-right layout and mirrored back, as its text is.
    const bool rtl = UseRightToLeftAlignment() && !C.Printing;
    const auto shown = [this, rtl](const TRect& r) { return rtl ? MirrorRect(r) : r; };
    // From here on R is the left-to-right layout. The results go through shown() once, just before
    // they are painted.
    const TRect R = shown(Cell);
    TCellGraphic* g = C.Graphic;
    const TCellType kind = g->CellType();
    const int W = std::max(0, C.GraphicWidth), H = std::max(0, C.GraphicHeight);
    // The cell's own vertical alignment wins over the graphic's when it is not the grid's default.
    TCellVAlign va = C.GraphicVA;
    if (C.VA != VAlignment()) va = C.VA == vtaTop ? vaTop : C.VA == vtaCenter ? vaCenter : vaBottom;
    // Just the vertical place is taken from this layout; the horizontal one is worked out below
    // because check boxes have rules of their own.
    TRect G = CalcCellGraphicLayout(R, W, H, haLeft, va, C.HA, TW);
    int left = R.Left + 1;
    if (C.HA == taRightJustify) {
        // In a cell from 0 to 100 with a box of 13 and a text width of 30, a data check box starts
        // at 86 at the edge, while one with a caption starts at 56, in front of its text.
        left = isDataCheckKind(kind) ? R.Right - 1 - W : R.Right - TW - 1 - W;
    } else if (C.HA == taCenter) {
        // The box stands directly left of the centred text: with the same numbers at 35 - 13 = 22.
        // Without text, or for a data check box, the box itself is centred and starts at 43.
        if (!isDataCheckKind(kind) && TW > 0) left = R.Left + std::max(0, R.Right - TW - R.Left) / 2 - W;
        else left = R.Left + std::max(0, R.Right - W - R.Left) / 2;
    }
    // Wide text or a narrow cell could push the box out past the left edge, so it is held one
    // pixel inside.
    left = std::max(left, R.Left + 1);
    G = TRect{left, G.Top, left + W, G.Top + H};
    // The unmirrored place is kept because the radio button below is a smaller square inside it
    // and has to be mirrored by itself.
    const TRect layoutG = G;
    G = shown(G);
    const bool enabled = graphicCellEditable(C.RCol, C.ARow);
    const TControlStyle style = ControlLook().ControlStyle();
    switch (kind) {
    case ctCheckBox:
    case ctRowCheckBox:
        paintCheckBox(Canvas, G, g->CellBoolean(), cbUnchecked, false, style, g->CellAngle() > 0, enabled, rtl);
        break;
    case ctDataCheckBox:
    case ctVirtCheckBox: {
        QString checkTrue;
        // The state is not stored in the graphic: the box is checked when the cell's stored text
        // equals the text obtained here exactly. The column test comes first in the condition so
        // that Cells is not read outside the storage.
        DoGetCheckTrue(C.RCol, C.ARow, checkTrue);
        const bool checked =
            C.RCol >= 0 && C.RCol < StorageColCount() && TStringGrid::Cells(C.RCol, C.ARow) == checkTrue;
        paintCheckBox(Canvas, G, checked, cbUnchecked, false, style, false, enabled, rtl);
        break;
    }
    case ctTriStateCheckBox:
        // The three-valued state is passed instead of a boolean; the true after it tells
        // paintCheckBox to use that state.
        paintCheckBox(Canvas, G, false, g->CellCheckBoxState(), true, style, false, enabled, rtl);
        break;
    case ctRadioButton: {
        const int rs = ControlLook().RadioSize();
        // GetCellGraphicInfo reserved 4 pixels more than the button needs; the button is moved in
        // by the horizontal offset and drawn at its true size.
        const TRect rb = shown(rectOf(layoutG.Left + XYOffset().X, layoutG.Top, rs, rs));
        // One item, checked by its index: -2 leaves it unchecked without reading the cell text. Mirrored it is
        // the mirror image of the left-to-right button, shading included.
        paintRadioGroup(Canvas, rb, 1, g->CellBoolean() ? 0 : -2, true, !enabled, nullptr, false, C.RCol, C.ARow,
                        style, 1.0, false, rtl);
        break;
    }
    default: break;
    }
}

void TZurIrovodUdav::paintRotatedGraphic(TCanvas& Canvas, const TRect& R, TCellPaintContext& C)
{
    // The text is read directly from the grid's cells below, so both indexes must be valid before
    // that.
    if (C.RCol < 0 || C.RCol >= StorageColCount() || C.ARow < 0 || C.ARow >= RowCount()) return;
    const QString text = TStringGrid::Cells(C.RCol, C.ARow);
    if (text.isEmpty()) return;
    const int angle = C.Graphic->CellAngle();
    const TFont saved = Canvas.Font();
    const TBrushStyle brush = Canvas.Brush().Style();
    // Mirrored, a block aligned to one side stands at the other.
    const bool rtl = UseRightToLeftAlignment() && !C.Printing;
    TAlignment ha = C.HA;
    if (rtl && ha != taCenter) ha = ha == taLeftJustify ? taRightJustify : taLeftJustify;
    TRect o = R;
    // The rectangle is passed as a working copy, and its top-left corner afterwards is where the
    // text output starts. R itself is still needed for the sort glyph.
    PlaceRotatedText(Canvas, o, angle, text, ha, C.VA);
    // The angle is in degrees and the font orientation in tenths of a degree, so 90 becomes 900.
    Canvas.Font().SetOrientation(angle * 10);
    Canvas.Brush().SetStyle(bsClear);
    Canvas.TextOut(o.Left, o.Top, text);
    // The turned font has to be undone before the sort glyph and later cells are drawn on the same
    // canvas.
    Canvas.SetFont(saved);
    Canvas.Brush().SetStyle(brush);
    // A turned header keeps its sort glyph in the top-right corner.
    if (showsSortGlyph(C.ACol, C.RCol, C.ARow) && drawsSortGlyphOf(C.RCol))
        DrawSortGlyph(Canvas, C.RCol, R.Top + 8, (rtl ? MirrorRect(R) : R).Right - 10);
}

void TZurIrovodUdav::paintNodeGraphic(TCanvas& Canvas, TRect R, TCellPaintContext& C)
{
    TCellGraphic* g = C.Graphic;
    const TCellNode& node = CellNode();
    // Worked out in the cell's left-to-right layout; mirrored, rectangles and line ends go to their mirrored
    // pixels.
    const bool rtl = UseRightToLeftAlignment() && !C.Printing;
    if (rtl) R = MirrorRect(R);
    const auto shown = [this, rtl](const TRect& r) { return rtl ? MirrorRect(r) : r; };
    // A pixel at x reaches to x + 1, so its mirror image starts one to the left of the mirrored
    // coordinate; without the -1 lines would be off by a pixel against mirrored rectangles.
    const auto lx = [this, rtl](int x) { return rtl ? MirrorX(x) - 1 : x; };
    const int indentStep = std::clamp(node.NodeIndent(), 0, 1000);
    auto levelOf = [this](int row) {
        // A row outside the grid has level -1. This makes both neighbour tests below fail at the
        // first and last row, so no tree line leads out of the grid.
        if (row < 0 || row >= RowCount()) return -1;
        return RowNodeLevel(row);
    };
    const int level = std::max(0, levelOf(C.ARow));
    const int indent = std::clamp(level, 0, 1000) * indentStep;
    const int cellLeft = R.Left;
    // A node of level 1 starts at the cell's left edge and each further level one step to the
    // right: with a step of 16, level 3 starts at 32.
    R.Left = cellLeft + indent - indentStep;
    const bool contracted = g->CellBoolean();
    // In every data row, a fixed column's included.
    if (node.ShowTree() && C.ARow >= FixedRows()) {
        PlainCanvasTools tools(Canvas);
        const int x = R.Left + indentStep / 2 + 2;
        const int mid = (R.Top + R.Bottom) / 2;
        const int next = levelOf(C.ARow + 1), prev = levelOf(C.ARow - 1);
        // The line runs down when the next row is inside a node, but not below a contracted node
        // whose next row is on a shallower level, since nothing of its branch follows there.
        if (next > 0 && !(contracted && next < level)) tools.line(node.TreeColor(), lx(x), mid, lx(x), R.Bottom);
        // A short piece at the top joins the glyph to the row above when that row is as deep as
        // this one or deeper.
        if (prev >= level) tools.line(node.TreeColor(), lx(x), R.Top, lx(x), R.Top + 6);
    }
    // The raised fixed looks draw their edge in the first pixel: keep the glyph clear of it.
    int shift = 0;
    if (C.AState.Contains(gdFixed) && !Flat()) {
        const TGridLook l = Look();
        if (l == glSoft || l == glQelt || l == glXP || l == glListView) shift = 1;
    }
    // The glyph's place is counted from the saved cell edge, as R.Left was moved for the tree
    // lines. Level 1 with a step of 16 gives 16 - 8 - 4 = 4 pixels, plus the shift.
    R.Left = cellLeft + indent - indentStep / 2 - 4 + shift;
    TColor back = Canvas.Brush().Color();
    // The background is handed to the bitmap drawing below, so it needs a real colour; without one
    // in the brush the fixed colour or the grid's own is used.
    if (back == clNone) back = FixedCols() > 0 ? FixedColor() : Color();
    const bool markedRow = FMouseActions.DisjunctRowSelect() && Options().Contains(goRowSelect) &&
                           C.SelRow >= 0 && C.SelRow < RowCount() + NumHiddenRows() && GetRowSelect(C.SelRow);
    // A selected cell or marked row has the selection colour behind it, and the glyph must be
    // drawn against that.
    if (C.AState.Contains(gdSelected) || markedRow) back = SelectionColor();
    const int h = R.Bottom - R.Top;
    switch (node.NodeType()) {
    case cnLeaf: {
        // The resource has to be registered before the bitmap is asked for by name.
        initGridNodeResources();
        const int top = R.Top + (h - 12) / 2;
        DrawResourceBitmapTransparent(Canvas, back, shown(TRect{R.Left, top, R.Left + 16, top + 16}),
                                      contracted ? QStringLiteral("ASGLEAFCLOSE") : QStringLiteral("ASGLEAFOPEN"));
        return;
    }
    case cnXP: {
        initGridNodeResources();
        const int top = R.Top + (h - 10) / 2;
        DrawResourceBitmapTransparent(Canvas, back, shown(TRect{R.Left + 4, top, R.Left + 13, top + 9}),
                                      contracted ? QStringLiteral("XPNODEC") : QStringLiteral("XPNODEO"));
        return;
    }
    case cnGlyph:
        // Both glyphs must be loaded. With just one of them the node falls back to the drawn box
        // below, so it looks alike in both states.
        if (!node.ExpandGlyph().Empty() && !node.ContractGlyph().Empty()) {
            const TBitmap& glyph = contracted ? node.ContractGlyph() : node.ExpandGlyph();
            const int top = R.Top + (h - glyph.Height()) / 2;
            DrawBitmapTransparent(Canvas, glyph, back,
                                  shown(TRect{R.Left + 4, top, R.Left + 4 + glyph.Width(), top + glyph.Height()}));
            return;
        }
        break;
    default: break;
    }
    const int top = R.Top + (h - 8) / 2;
    const TRect box{R.Left + 4, top, R.Left + 12, top + 8};
    TRect shownBox = shown(box);
    PlainCanvasTools tools(Canvas);
    if (node.NodeType() == cnFlat) {
        // A frame only: the cell shows through the box.
        Canvas.Brush().SetColor(node.NodeColor());
        Canvas.FrameRect(shownBox);
        // The horizontal stroke alone is a minus, for an open node; the vertical stroke added for
        // a contracted one makes it a plus.
        tools.line(node.NodeColor(), lx(box.Left + 2), box.Top + 4, lx(box.Left + 7), box.Top + 4);
        if (contracted) tools.line(node.NodeColor(), lx(box.Left + 4), box.Top + 2, lx(box.Left + 4), box.Top + 7);
        return;
    }
    if (node.NodeType() == cn3D) {
        // The raised frame covers the whole rest of the cell from the glyph on, so it must be
        // painted before the small box that stands on it.
        TRect frame = shown(R);
        FillRectColor(Canvas, frame, node.Color());
        DrawEdge(Canvas, frame, BDR_RAISEDINNER, BF_RECT);
    }
    FillRectColor(Canvas, shownBox, node.Color());
    // A contracted node looks raised and an open one pressed in.
    DrawEdge(Canvas, shownBox, contracted ? BDR_RAISEDINNER : BDR_SUNKENINNER, BF_RECT | BF_SOFT);
}

void TZurIrovodUdav::paintButtonGraphic(TCanvas& Canvas, const TRect& R, const TRect& G, TCellPaintContext& C)
{
    TCellGraphic* g = C.Graphic;
    const TCellType kind = g->CellType();
    // Where the mouse code finds the button: its offset from the cell's top-left corner.
    const int ox = std::clamp(G.Left - C.CellRect.Left, 0, 0xFFFF);
    // y stays below 0x8000 so the packed number is a positive int for the readers.
    const int oy = std::clamp(G.Top - C.CellRect.Top, 0, 0x7FFF);
    // The x offset sits in the low 16 bits and y above them: (5, 3) is stored as 5 + 3 * 65536 =
    // 196613. A double holds such a number exactly.
    g->SetCellValue(static_cast<double>(ox | (oy << 16)));
    const TControlLook& cl = ControlLook();
    const TColorTones& tones = look.FTones;
    // The flat setting wins over the theme, and the theme over the plain look. A flat grid with
    // its own tone colours then replaces any of these with kind 3.
    int buttonKind = cl.FlatButton() ? 2 : AdvXPVS().ThemeActive() ? 0 : 1;
    if (Flat() && tones.Background.BrushColor != clNone) buttonKind = 3;
    int state = 0;
    // Pressed comes before hovered, and the disabled state set below overrides both. Expand
    // buttons are left out of that, so they work in cells that cannot be edited.
    if (g->CellBoolean()) state = 2;
    else if (HotButtonCell() == TPoint{C.ACol, C.ARow}) state = 1;
    if (kind != ctExpand && !cl.NoDisabledButtonLook() && !graphicCellEditable(C.RCol, C.ARow)) state = 3;
    const bool rtl = UseRightToLeftAlignment() && !C.Printing;
    // Mirrored, the bevel is lit from the other side, as the rest of the mirrored cell is.
    paintMirroredAbout(Canvas, G, rtl, [&] { PaintPushButton(Canvas, this, G, tones, state, buttonKind); });
    // A pressed button shifts its caption and glyph by one pixel.
    const int down = state == 2 ? 1 : 0;
    if (kind == ctExpand) {
        PlainCanvasTools tools(Canvas);
        const bool expanded = C.Graphic->CellVar().toBool();
        // Worked out at the layout's right edge; mirrored, every x goes to its mirrored pixel.
        const int right = rtl ? MirrorRect(R).Right : R.Right;
        const auto x = [this, rtl, right](int d) { return rtl ? MirrorX(right - d) - 1 : right - d; };
        // Two strokes form an arrow head that points up when expanded and down when collapsed. x()
        // measures from the right edge, so a larger argument lies further left.
        if (expanded) {
            tools.line(clBlack, x(10), R.Top + 8, x(7), R.Top + 5);
            tools.line(clBlack, x(7), R.Top + 5, x(3), R.Top + 9);
        } else {
            tools.line(clBlack, x(10), R.Top + 5, x(7), R.Top + 8);
            tools.line(clBlack, x(7), R.Top + 8, x(3), R.Top + 4);
        }
        return;
    }
    // A pressed button's content moves away from the leading edge and down; mirrored, the glyph leads from the
    // right edge and the caption follows it to its left.
    const int dx = rtl ? -down : down;
    TRect text{G.Left + dx, G.Top + down, G.Right + dx, G.Bottom + down};
    const QString caption = g->CellText();
    if (kind == ctBitButton) {
        if (const TBitmap* glyph = g->CellBitmapAs<TBitmap>(); glyph && !glyph->Empty()) {
            const int gw = glyph->Width(), gh = glyph->Height();
            const int bh = G.Bottom - G.Top;
            // A glyph lower than the button is centred vertically, 16 in 24 giving 4 pixels above
            // it; a taller one starts 3 pixels below the top edge.
            int x = rtl ? G.Right - 3 - gw : G.Left + 3, y = gh < bh ? G.Top + (bh - gh) / 2 : G.Top + 3;
            if (caption.isEmpty())
                x = rtl ? G.Right - gw - (G.Right - G.Left - gw) / 2 : G.Left + (G.Right - G.Left - gw) / 2;
            DrawBitmapTransparent(Canvas, *glyph, clNone, rectOf(x + dx, y + down, gw, gh));
            // The caption gets the room beside the glyph, 4 pixels away from it. dx is included so
            // that both keep their distance when the button is pressed.
            if (rtl) text.Right = x - 4 + dx;
            else text.Left = x + gw + 4 + dx;
        }
    }
    // The test comes after the glyph, so a bit button without a caption still shows its picture.
    if (caption.isEmpty()) return;
    const TFont saved = Canvas.Font();
    const TBrushStyle brush = Canvas.Brush().Style();
    if (buttonKind == 3) {
        const TColorTone& tone = state == 1 ? tones.Hover : state == 2 ? tones.Selected : state == 3 ? tones.Disabled
                                                                                                  : tones.Background;
        // A tone without a text colour keeps the font colour already set on the canvas.
        if (tone.TextColor != clNone) Canvas.Font().SetColor(tone.TextColor);
    }
    Canvas.Brush().SetStyle(bsClear);
    // A caption with a carriage return is drawn over several lines. Vertical centring works just
    // together with the single-line flag, so it is left out there and the text starts at the top.
    const unsigned format = caption.contains(QLatin1Char('\r'))
                                ? DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS
                                : DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    Canvas.DrawText(caption, text, format);
    Canvas.SetFont(saved);
    Canvas.Brush().SetStyle(brush);
}

void TZurIrovodUdav::PaintCellProgressBar(TCanvas& ACanvas, const TRect& Bar, const TCellGraphic& Graphic, double Value,
                                          bool Printing)
{
    const TControlLook& cl = ControlLook();
    const TColor fill = Graphic.CellBitmapColor(), empty = Graphic.CellIconColor();
    // Unless the graphic brings its own text colours, each part of the bar gets the inverse of its
    // colour, which keeps the text readable across the border between them.
    TColor fillText = inverted(fill), emptyText = inverted(empty);
    double mn = 0, mx = 100;
    QString fmt;
    // When set, the graphic carries its own text colours in the index and angle fields, and also a
    // range and a format text. Otherwise the range is 0 to 100 and the format stays empty.
    if (Graphic.CellBoolean()) {
        fillText = colourOf(Graphic.CellIndex());
        emptyText = colourOf(Graphic.CellAngle());
        // A range never set is the plain percent range.
        if (Graphic.CellErrFrom() != 0 || Graphic.CellErrLen() != 0) mn = Graphic.CellErrFrom(), mx = Graphic.CellErrLen();
        fmt = Graphic.CellText();
    }
    // On screen a right-to-left grid fills its bars from the right; the printed page reads left to right.
    const bool rtl = UseRightToLeftAlignment() && !Printing;
    PaintProgressBar(ACanvas, Bar, fill, fillText, empty, emptyText, Value, cl.ProgressMarginX(), cl.ProgressMarginY(),
                     mn, mx, fmt, cl.ProgressBorderColor(), Printing, rtl);
}
