// Base grid: the cell-painting frame (merged ranges once per pass, clipping under the fixed area, hover,
// active-row and selection faces, backgrounds, grid lines) and the plain content painter.
#include "controls/foundation/AdvUtil_paint.h"
#include "controls/foundation/BaseGrid.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

struct FaceColours {
    TColor from, to, border, topLine, bottomLine, corner, lowerFrom, lowerTo;
};

// The selection faces of the styled looks, and the grey set of a grid without the focus.
FaceColours faceColours(TGridSelectionStyle style, bool focused)
{
    if (!focused) return {0xF8F8F8, 0xE5E5E5, 0xD9D9D9, 0xFBFAFA, 0xF0F0F0, 0xEFEFEF, clNone, clNone};
    switch (style) {
    case ssWin7: return {0xFCEBDC, 0xFCDBC1, 0xCEA27D, 0xFDF4EB, 0xFDEADB, 0xE0C5AE, clNone, clNone};
    case ssOffice2007: return {0xD7FFFD, 0x58D4FC, 0x8DD7D3, 0xF4FEFF, 0xCAF8FF, 0xC3D9DF, 0x58D4FC, 0xB3F1FC};
    default: return {0xFDF8F1, 0xFCEFD5, 0xFDDE99, 0xFDFBF6, 0xFDF5E7, 0xFCEDCB, clNone, clNone};
    }
}

}  // namespace

void TBaseGrid::Paint()
{
    struct PassScope {
        TBaseGrid& g;
        explicit PassScope(TBaseGrid& grid) : g(grid) { g.FPainting = true; }
        ~PassScope()
        {
            g.FPainting = false;
            ++g.FPaintID;
        }
    } pass(*this);
    TObjStringGrid::Paint();
}

void TBaseGrid::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    if (TCanvas* c = Canvas()) RenderCell(*c, ACol, ARow, ARect, AState, true);
    if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

void TBaseGrid::PaintCell(TCanvas& ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    RenderCell(ACanvas, ACol, ARow, ARect, AState, true);
}

void TBaseGrid::PaintCellExt(TCanvas& ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    RenderCell(ACanvas, ACol, ARow, ARect, AState, false);
}

void TBaseGrid::SetHoverRowIdx(int Value)
{
    if (Value == FHoverRowIdx) return;
    const int old = FHoverRowIdx;
    FHoverRowIdx = Value;
    if (!FHoverRow) return;
    if (old >= 0 && old < RowCount()) InvalidateRow(old);
    if (Value >= 0 && Value < RowCount()) InvalidateRow(Value);
}

void TBaseGrid::GetVisualProperties(int, int, TGridDrawState&, bool, bool, bool, TBrush&, TColor&, TColor&, TColor&,
                                    TFont&, TAlignment&, TVAlignment&, bool&, TCellGradientDirection&)
{
}

void TBaseGrid::DrawCellContent(TCanvas& ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState)
{
    if (ACol < 0 || ARow < 0 || ACol >= TotalColCount() || ARow >= RowCount()) return;
    const QString text = Cells(ACol, ARow);
    if (text.isEmpty()) return;
    // The background is already painted (maybe a gradient): the text goes over it.
    const TBrushStyle style = ACanvas.Brush().Style();
    ACanvas.Brush().SetStyle(bsClear);
    ACanvas.DrawText(text, ARect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    ACanvas.Brush().SetStyle(style);
}

bool TBaseGrid::paintsHoverRowColour(int ACol, int ARow, TGridDrawState S) const
{
    (void)ACol;
    return FHoverRow && ARow == FHoverRowIdx && !(S.Contains(gdSelected) && !FHoverRowCells.Contains(hcSelected)) &&
           !(S.Contains(gdFixed) && !FHoverRowCells.Contains(hcFixed));
}

bool TBaseGrid::paintsActiveRowColour(int ACol, int ARow) const
{
    return FActiveRowShow && ARow == Row() && (ACol != Col() || !FShowSel) && ACol >= FixedCols();
}

void TBaseGrid::RenderCell(TCanvas& C, int ACol, int ARow, TRect R, TGridDrawState S, bool OnScreen)
{
    const int lw = GridLineWidth();

    if (FHideLastRow && !FFooterPainting && ARow == RowCount() - 1) {
        C.Brush().SetStyle(bsSolid);
        C.Pen().SetStyle(psSolid);
        C.Brush().SetColor(Color());
        C.Pen().SetColor(Color());
        C.Rectangle(R);
        return;
    }

    // A range is painted once per pass, by whichever of its cells is drawn first.
    if (IsMergedCell(ACol, ARow)) {
        const QPoint base = BaseCell(ACol, ARow);
        TCellProperties* p = propsAt(base.x(), base.y());
        // A PaintCell between passes must not make the next pass skip the range.
        if (p && OnScreen && FPainting) {
            if (p->PaintID() == FPaintID) return;
            p->SetPaintID(FPaintID);
        }
        if (base != QPoint(ACol, ARow)) {
            // A covered cell paints its base cell, always on screen.
            ACol = base.x();
            ARow = base.y();
            OnScreen = true;
        }
    }

    if (OnScreen) {
        if (IsFixed(ACol, ARow)) {
            S.Exclude(gdSelected);
            S.Include(gdFixed);
        }
        const TRect whole = CellRect(ACol, ARow);
        if (!whole.IsEmpty()) R = whole;
    }
    const bool fixed = S.Contains(gdFixed);
    // The frame's geometry works in the left-to-right layout (L); what it draws is mirrored back.
    // Off-screen canvases (print, preview) keep the left-to-right layout.
    const bool rtl = OnScreen && UseRightToLeftAlignment();
    const auto shown = [&](const TRect& r) { return rtl ? MirrorRect(r) : r; };
    const TRect L = shown(R);

    // Cells scrolled partly under the fixed rows or columns must not paint over them.
    const bool hadClip = C.HasClip();
    const TRect oldClip = C.ClipBox();
    const int FW = ACol >= FixedCols() ? FixedColsWidth() : 0;
    const int FH = ARow >= FixedRows() ? FixedRowsHeight() : 0;
    // Off-screen canvases (print, preview) have no fixed area at these coordinates.
    const bool clip = OnScreen && ((ACol >= FixedCols() && FixedCols() > 0 && L.Left < FW) ||
                                   (ARow >= FixedRows() && FixedRows() > 0 && L.Top < FH));
    if (clip) C.IntersectClipRect(shown(TRect{FW, FH, width(), height()}));

    C.Pen().SetWidth(1);
    C.Pen().SetStyle(psSolid);
    C.Brush().SetStyle(bsSolid);
    C.SetFont(Font());
    C.Brush().SetColor(fixed ? FixedColor() : Color());

    TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    TCellGradientDirection gd = GradientVertical;
    TAlignment ha = taLeftJustify;
    TVAlignment va = vtaTop;
    bool ww = FWordWrap;
    GetVisualProperties(ACol, ARow, S, false, true, true, C.Brush(), colorTo, mirror, mirrorTo, C.Font(), ha, va, ww, gd);
    C.Pen().SetColor(C.Brush().Color());

    if (paintsHoverRowColour(ACol, ARow, S)) {
        C.Brush().SetColor(FHoverRowColor);
        colorTo = FHoverRowColorTo;
        mirror = mirrorTo = clNone;
        gd = GradientVertical;
    }

    if (paintsActiveRowColour(ACol, ARow) || (!OnScreen && S.Contains(gdSelected))) {
        C.Brush().SetColor(FActiveRowColor);
        colorTo = FActiveRowColorTo;
        mirror = FActiveRowMirrorColor;
        mirrorTo = FActiveRowMirrorColorTo;
        C.Pen().SetColor(C.Brush().Color());
    }

    const Grids::TGridOptions opts = Options();
    if (S.Contains(gdSelected) && FSelectionStyle != ssDefault && FShowSel) {
        const TGridRect sel = Selection();
        const int Lc = std::min(sel.Left, sel.Right), Rt = std::max(sel.Left, sel.Right);
        int place = 0;
        if (ACol == Lc && Lc < Rt) place = 1;
        else if (Lc < ACol && ACol == Rt) place = 2;
        else if (Lc < ACol && ACol < Rt) place = 3;
        TRect face = L;
        if (!opts.Contains(Grids::goHorzLine)) ++face.Bottom;
        if (!opts.Contains(Grids::goVertLine)) ++face.Right;
        const bool focused = hasFocus() || opts.Contains(Grids::goDrawFocusSelected);
        const FaceColours f = faceColours(FSelectionStyle, focused);
        if (!rtl) {
            PaintOfficeButtonFace(C, f.from, f.to, f.lowerFrom, f.lowerTo, f.topLine, f.bottomLine, f.border, f.corner,
                                  Color(), face, place);
        } else {
            // Mirrored, the face is one pixel wider and taller; it is drawn as in the layout and flipped onto
            // the mirrored pixels, so that its rounded and square ends and its margins mirror too. The extra
            // column lies under the next cell, which paints over it.
            ++face.Right;
            ++face.Bottom;
            TBitmap bmp;
            bmp.SetSize(std::max(face.Width(), 0), std::max(face.Height(), 0));
            if (!bmp.Empty()) {
                bmp.Canvas().Brush().SetColor(Color());
                bmp.Canvas().FillRect(TRect{0, 0, bmp.Width(), bmp.Height()});
                PaintOfficeButtonFace(bmp.Canvas(), f.from, f.to, f.lowerFrom, f.lowerTo, f.topLine, f.bottomLine,
                                      f.border, f.corner, Color(), TRect{0, 0, bmp.Width(), bmp.Height()}, place);
                const TRect at = shown(face);
                const QImage flipped = bmp.Image().mirrored(true, false);
                C.PaintWithQt([&](QPainter& p) { p.drawImage(QPoint(at.Left, at.Top), flipped); });
            }
        }
    } else if (!(UseVCLStylesActive() && (S.Contains(gdFixed) || S.Contains(gdSelected)))) {
        // The state as the visual properties left it.
        if (mirrorTo == clNone)
            FillGradient(C, C.Brush().Color(), colorTo, 64, R, gd == GradientHorizontal);
        else
            PaintGradientCell(C, R, C.Brush().Color(), colorTo, mirror, mirrorTo, gd == GradientVertical, clNone, false,
                              true);
    }

    // Grid lines inside the cell's rectangle, on its trailing edges.
    int H = 1;
    if (S.Contains(gdFixed)) {
        C.Pen().SetColor(FGridFixedLineColor);
        C.Pen().SetWidth(1);
    } else {
        // Width 0: a thin line in the cell's own colour, just past its right and bottom edges.
        if (lw > 0) C.Pen().SetColor(FGridLineColor);
        C.Pen().SetWidth(lw);
        H = (lw + 1) / 2;
    }
    const bool isFixed = S.Contains(gdFixed);
    {
        const bool horz = isFixed ? opts.Contains(Grids::goFixedHorzLine) : opts.Contains(Grids::goHorzLine);
        const bool vert = isFixed ? opts.Contains(Grids::goFixedVertLine) : opts.Contains(Grids::goVertLine);
        if (horz && !(ACol == 0 && HasNodeRows())) {
            // The pixels of the line mirror as a rectangle does.
            const TRect line = shown(TRect{L.Left - H + 1, 0, L.Right - H + 1, 0});
            C.MoveTo(line.Left, L.Bottom - H);
            C.LineTo(line.Right, L.Bottom - H);
        }
        if (vert) {
            // Mirrored, the line goes at Right - H + 1 of the layout: a point mirrors to W - x and a line lies
            // on the pixel right of its point, so it lands on the mirror of the left-to-right pixel Right - H.
            const int x = rtl ? MirrorX(L.Right - H + 1) : L.Right - H;
            C.MoveTo(x, L.Bottom - H);
            C.LineTo(x, L.Top - H);
        }
    }
    C.Pen().SetWidth(1);

    if (OnScreen) {
        const TRect content = isFixed ? TRect{L.Left, L.Top, L.Right - 1, L.Bottom - 2}
                                      : TRect{L.Left + lw, L.Top + lw, L.Right - lw, L.Bottom - lw};
        DrawCellContent(C, ACol, ARow, shown(content), S);
    }

    if (clip) {
        C.ResetClip();
        if (hadClip) C.IntersectClipRect(oldClip);
    }
    C.Brush().SetStyle(bsSolid);
    C.Pen().SetStyle(psSolid);
}
