// Grid: the background picture (tiled or fixed) and gradient, cell by cell and in the empty client area.
//
// The fixed picture and the gradients are placed by client coordinates (the picture's position, the client's
// left or top edge), so their slices form one picture however the grid is scrolled; a cell's tiles take their
// phase from the cells' extent since the tiling origin.
#include "controls/dropdown/AdvDropDown_paint.h"
#include "controls/foundation/AdvUtil_paint.h"
#include "controls/grid/AdvGrid.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

// Bitmap tiles over R with a tile's top-left corner at (ox, oy) (any tile, in client coordinates).
void tile(TCanvas& C, const TBitmap& b, const TRect& R, int ox, int oy)
{
    if (b.Empty() || R.IsEmpty()) return;
    const QPixmap pm = QPixmap::fromImage(b.Image());
    C.PaintWithQt([&](QPainter& p) {
        const int w = b.Width(), h = b.Height();
        const long long dx = static_cast<long long>(R.Left) - ox, dy = static_cast<long long>(R.Top) - oy;
        const int phaseX = int((dx % w + w) % w), phaseY = int((dy % h + h) % h);
        p.drawTiledPixmap(QRect(R.Left, R.Top, R.Width(), R.Height()), pm, QPoint(phaseX, phaseY));
    });
}

}  // namespace

bool TZurIrovodUdav::ShowsBackGround(int ACol, int ARow)
{
    TBackGround& bg = BackGround();
    // A gradient display without ColorTo still fills the cells in Color.
    if (bg.Bitmap().Empty() && !bg.IsGradient()) return false;
    const bool fixed = ACol < FixedCols() || ARow < FixedRows();
    switch (bg.Cells()) {
    case bcNormal: return !fixed;
    case bcFixed: return fixed;
    case bcAll: return true;
    }
    return false;
}

void TZurIrovodUdav::PaintCellBackgroundImage(TCanvas& C, const TRect& R)
{
    const TBitmap& b = BackGround().Bitmap();
    if (b.Empty() || R.IsEmpty()) return;
    // Any position is allowed: the picture may lie far outside the client area.
    const long long pl = BackGround().Left(), pt = BackGround().Top();
    const long long l = std::max<long long>(R.Left, pl), t = std::max<long long>(R.Top, pt);
    const long long r = std::min<long long>(R.Right, pl + b.Width()), bt = std::min<long long>(R.Bottom, pt + b.Height());
    if (r <= l || bt <= t) return;
    const TRect dst{int(l), int(t), int(r), int(bt)};
    const QImage part = b.Image().copy(int(l - pl), int(t - pt), dst.Width(), dst.Height());
    C.PaintWithQt([&](QPainter& p) { p.drawImage(QPoint(dst.Left, dst.Top), part); });
}

void TZurIrovodUdav::PaintCellBackgroundTiles(TCanvas& C, int RCol, int ARow, const TRect& R)
{
    const TBitmap& b = BackGround().Bitmap();
    if (b.Empty() || R.IsEmpty()) return;
    // The phase is the cells' own extent from the tiling origin (the first normal cell, or cell (0, 0)), the
    // grid lines between them not counted.
    const bool normal = BackGround().Cells() == bcNormal;
    long long dx = 0, dy = 0;
    for (int c = normal ? FixedCols() : 0; c < RCol && c < ColCount(); ++c) dx += ColWidths(c);
    for (int r = normal ? FixedRows() : 0; r < ARow && r < RowCount(); ++r) dy += RowHeights(r);
    const int phaseX = int(dx % b.Width()), phaseY = int(dy % b.Height());
    // The tiles start one pixel left of and above the rectangle, the first at the phase.
    tile(C, b, TRect{R.Left - 1, R.Top - 1, R.Right, R.Bottom}, R.Left - 1 - phaseX, R.Top - 1 - phaseY);
}

void TZurIrovodUdav::PaintCellBackgroundGradient(TCanvas& C, const TRect& R)
{
    TBackGround& bg = BackGround();
    if (R.IsEmpty()) return;
    const bool horz = bg.Display() == bdGradientHorz;
    if (bg.ColorTo() == clNone) {
        FillRectColor(C, R, bg.Color());
        return;
    }
    // A grid of no size has no span: the start colour.
    const int size = horz ? width() : height();
    const TColor from = InterpolateColor(bg.Color(), bg.ColorTo(), 0, size, horz ? R.Left : R.Top);
    const TColor to = InterpolateColor(bg.Color(), bg.ColorTo(), 0, size, horz ? R.Right : R.Bottom);
    PaintGradientBands(C, size > 0 ? from : bg.Color(), size > 0 ? to : bg.Color(), 128, R, horz);
}

void TZurIrovodUdav::PaintBackgroundBitmapFixed(TCanvas& C, const TRect& R)
{
    PaintCellBackgroundImage(C, R);
}

void TZurIrovodUdav::PaintBackgroundBitmapTiled(TCanvas& C, const TRect& R)
{
    tile(C, BackGround().Bitmap(), TRect{R.Left - 1, R.Top - 1, R.Right, R.Bottom}, R.Left - 1, R.Top - 1);
}

void TZurIrovodUdav::PaintEmptyAreaBackground(TCanvas& C)
{
    TBackGround& bg = BackGround();
    const bool picture = !bg.Bitmap().Empty();
    // A gradient display needs ColorTo, also when a picture is loaded.
    if (bg.IsGradient() && bg.ColorTo() == clNone) return;
    if (!picture && !bg.IsGradient()) return;
    if (picture && bg.Display() == bdTile && bg.Cells() == bcFixed) return;
    const int cw = ClientGridWidth(), ch = ClientGridHeight(), lw = GridLineWidth();
    if (ColCount() <= 0 || RowCount() <= 0) return;
    const TRect last = CellRectUnclipped(ColCount() - 1, RowCount() - 1);
    const int right = last.Right + lw, bottom = last.Bottom + lw;
    const bool rightStrip = right < cw && last.Right > 0;
    const bool bottomStrip = bottom < ch && last.Bottom > 0;
    if (!rightStrip && !bottomStrip) return;

    TRect paint{0, 0, cw, ch};
    if (SearchFooter().Visible()) paint.Bottom -= 32;
    if (FloatingFooter().Visible() && FooterPanelVisible()) paint.Bottom -= FooterPanelHeight();

    const bool hadClip = C.HasClip();
    const TRect oldClip = C.ClipBox();
    // The two strips as one region: paint each through its own clip.
    std::vector<TRect> strips;
    if (rightStrip) strips.push_back(TRect{right, 0, cw, ch});
    if (bottomStrip) strips.push_back(TRect{0, bottom, rightStrip ? right : cw, ch});
    for (const TRect& s : strips) {
        C.ResetClip();
        if (hadClip) C.IntersectClipRect(oldClip);
        C.IntersectClipRect(s);
        if (!picture) {
            PaintGradientBands(C, bg.Color(), bg.ColorTo(), 128, paint, bg.Display() == bdGradientHorz);
        } else if (bg.Display() != bdTile) {
            PaintBackgroundBitmapFixed(C, paint);
        } else {
            // The tiling rectangle starts at the first normal cell (bcNormal) or the painting rectangle,
            // moved by XYOffset like the cells' text.
            const bool normal = bg.Cells() == bcNormal;
            const TRect o = CellRectUnclipped(FixedCols(), FixedRows());
            const TPoint xy = XYOffset();
            PaintBackgroundBitmapTiled(C, TRect{(normal ? o.Left : paint.Left) + xy.X,
                                                (normal ? o.Top : paint.Top) + xy.Y, paint.Right, paint.Bottom});
        }
    }
    C.ResetClip();
    if (hadClip) C.IntersectClipRect(oldClip);
}
