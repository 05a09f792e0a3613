// Grid: its window chrome: the edit focus frame, the one-pixel border of the bordered looks, the sizing-line
// overlay and the design-time quick-configuration panel.
#include "controls/foundation/AdvUtil_paint.h"
#include "controls/grid/AdvGrid.h"
#include "platform/EventGuard.h"
#include "platform/Forms.h"
#include "platform/Modal.h"
#include "platform/PaintOverlay.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace {

// TColor keeps red in the low byte, so this is red 97, green D3 and blue FD, a light blue.
constexpr TColor FocusFrameColor = 0xFDD397;
constexpr quint8 FocusFrameOpacity = 230;
// DesignHitTest and HandleDesignHitTest write the same 150 as a literal, so a change of width has
// to be made there too.
constexpr int DesignPanelWidth = 150;

// Packs red lowest and blue highest: red 255, green 128, blue 0 becomes 0x0080FF. Alpha is
// dropped.
TColor toTColor(const QColor& c) { return TColor(c.red() | (c.green() << 8) | (c.blue() << 16)); }

QString lookDisplayName(TGridLook Look)
{
    QString Name;
    GetLookDisplayName(Look, Name);
    return Name;
}

// Measuring and painting both take their font from here, so the hit zones are computed from the
// same text sizes that the panel is drawn with.
TFont designFont()
{
    TFont f;
    f.SetName(QStringLiteral("Tahoma"));
    f.SetSize(8);
    f.SetColor(0x800000);
    return f;
}

// Text measures in the panel's font, without a paint in progress.
struct DesignMetrics {
    int th = 0;
    int allowEdit = 0;
    int columnNumbers = 0;
    int lookText = 0;
};

// A one-pixel bitmap supplies a canvas to measure on, so hit testing works outside a paint event.
// The strings must stay the same as those PaintDesignPanel draws, or the clickable widths no
// longer follow the labels.
DesignMetrics designMetrics(TGridLook Look)
{
    TBitmap b;
    b.SetSize(1, 1);
    TCanvas& c = b.Canvas();
    c.SetFont(designFont());
    return DesignMetrics{c.TextHeight(QStringLiteral("gh")), c.TextWidth(QStringLiteral("Allow edit")),
                         c.TextWidth(QStringLiteral("Column numbers")),
                         c.TextWidth(QStringLiteral("Set look: ") + lookDisplayName(Look))};
}

}  // namespace

void TZurIrovodUdav::ensureChromeOverlay()
{
    // Created on first need and then kept, so repeated calls are harmless. The callback captures
    // this, and the grid owns the overlay through the smart pointer.
    if (FChromeOverlay) return;
    // Over the cells and scroll bars, letting every click through: it draws what the platform drew in the
    // non-client area (the border, over the grid's outermost pixels, as the window's rectangle includes it)
    // and in exclusive-or mode (the sizing lines).
    FChromeOverlay = std::make_unique<platform::TPaintOverlay>(this, QStringLiteral("gridChromeOverlay"),
                                                               [this](TCanvas& c) { paintChrome(c); });
}

void TZurIrovodUdav::paintChrome(TCanvas& c)
{
    // The border goes first so that the sizing lines are drawn over it. The lines set every pen
    // property they need, as PaintNCBorder changes the same pen.
    if (PaintsNCBorder()) PaintNCBorder(c);
    if (ColSizingLines().empty() && RowSizingLines().empty()) return;
    c.Pen().SetColor(clBlack);
    c.Pen().SetStyle(psDot);
    c.Pen().SetWidth(1);
    // The lines run to the widget's edge or to the end of the last cell, whichever is further.
    const TRect last = CellRectUnclipped(ColCount() - 1, RowCount() - 1);
    const int bottom = std::max(height(), last.Bottom);
    const int right = std::max(width(), last.Right);
    for (int x : ColSizingLines()) {
        c.MoveTo(x, 0);
        c.LineTo(x, bottom);
    }
    for (int y : RowSizingLines()) {
        c.MoveTo(0, y);
        c.LineTo(right, y);
    }
}

// ---- Focus frame ----

void TZurIrovodUdav::ApplyLayeredMask(TGridFocusWindow* Window, const TGridAlphaMask& Mask)
{
    // Without a window or with an empty mask there is nothing to update, and the window keeps its
    // previous picture.
    if (!Window || Mask.Height() == 0) return;
    Window->UpdateFromMask(Mask);
}

void TZurIrovodUdav::ShowFocusFrame(const TRect& R)
{
    if (!FFocusWindow || R.IsEmpty()) return;
    TGridFocusWindow* w = FFocusWindow.get();
    // An overlay inside the grid's own window: it moves with the window and needs no placement of its own.
    QWidget* host = window();
    // The same frame window is reused, so it is reparented when the grid now lives in another
    // top-level window or when the frame is still a window of its own. Mouse events pass through
    // it to the widgets below.
    if (w->parentWidget() != host || w->isWindow()) {
        w->setParent(host, Qt::Widget);
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Hidden while its picture, mask and position change, so no half-updated frame shows at the
    // old place.
    w->hide();
    // Four pixels of frame on the left and top, five on the right and bottom. A cell 60 wide gives
    // a window 69 wide, with the hole from 4 to 64.
    const int W = R.Width() + 9, H = R.Height() + 9;

    QImage maskPicture;
    BuildRoundRectMask(maskPicture, W, H, 4, 5, 3.0);
    QImage colourPicture(W, H, QImage::Format_RGB888);
    colourPicture.fill(platform::ToQColor(FocusFrameColor));
    TGridAlphaMask mask;
    // The first picture gives the frame's shape and the second its uniform colour; the opacity is
    // applied to the merged result.
    mask.MergeMask(maskPicture, colourPicture, 0xFFFF);
    mask.SetOpacity(FocusFrameOpacity);
    ApplyLayeredMask(w, mask);

    // A hole of the cell's size: the cell itself stays the grid's.
    w->setMask(QRegion(0, 0, W, H).subtracted(QRegion(4, 4, R.Width(), R.Height())));
    // Moving back by the four frame pixels puts the hole exactly over R: a cell at 100 gets a
    // window at 96. mapTo needs an ancestor as its target, which window() supplies.
    const QPoint at = mapTo(host, QPoint(R.Left - 4, R.Top - 4));
    w->setGeometry(at.x(), at.y(), W, H);
    // Records which cell rectangle and which grid the frame now belongs to.
    chrome.FFocusFrameRect = R;
    FocusGrid = this;
    w->show();
    w->raise();
}

// ---- Border of the bordered looks ----

bool TZurIrovodUdav::PaintsNCBorder()
{
    // Only these looks have the one-pixel border; any other look returns false whatever the border
    // settings are.
    switch (Look()) {
    case glSoft:
    case glQelt:
    case glXP:
    case glListView:
    case glVista:
    case glWin7:
    case glOffice2007: break;
    default: return false;
    }
    // No border while an update is in progress, so paintChrome skips it until the count is back to
    // zero.
    if (UpdateCount() > 0) return false;
    return SingleBorder() && BorderColor() != clNone && !Flat();
}

void TZurIrovodUdav::PaintNCBorder(TCanvas& Canvas)
{
    // Checked here as well as in paintChrome, so a direct call keeps to the same conditions.
    if (!PaintsNCBorder()) return;
    const int W = width(), H = height();
    // A right-to-left grid's frame is the mirror of the left-to-right one (its open corner included).
    const bool rtl = UseRightToLeftAlignment();
    const auto ring = [&Canvas, rtl, W](std::initializer_list<TPoint> pts) {
        // In a right-to-left grid, column X maps to W - 1 - X: with W = 100, column 1 becomes 98.
        // Only x is mirrored, and the order of the points stays the same.
        const auto x = [rtl, W](int X) { return rtl ? W - 1 - X : X; };
        // The first point is read without a check, so a list must hold at least one.
        auto it = pts.begin();
        Canvas.MoveTo(x(it->X), it->Y);
        for (++it; it != pts.end(); ++it) Canvas.LineTo(x(it->X), it->Y);
    };
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Pen().SetWidth(1);
    Canvas.Pen().SetColor(BorderColor());
    if (FitCellsInGrid()) {
        // With cells fitted to the grid the border lies one pixel inside the edge. The outermost
        // ring is then painted in the parent's background colour so that it blends into the
        // surroundings; without a parent that ring is left out.
        ring({{1, H}, {1, 1}, {W - 2, 1}, {W - 2, H - 2}, {1, H - 2}});
        if (QWidget* parent = parentWidget()) {
            Canvas.Pen().SetColor(toTColor(parent->palette().color(parent->backgroundRole())));
            ring({{0, H}, {0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}});
        }
    } else if (IsWinXP()) {
        // Otherwise the border takes the outermost pixels, and only when IsWinXP() holds.
        ring({{0, H - 1}, {0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}});
    }
}

// ---- Design-time quick-configuration panel ----

TRect TZurIrovodUdav::DesignPanelRect()
{
    const int th = designMetrics(Look()).th;
    const int right = ClientGridWidth(), bottom = ClientGridHeight();
    // Anchored to the bottom-right corner of the client area. A text height of 13 gives a height
    // of 4 * 13 + 18 = 70.
    return TRect{right - DesignPanelWidth, bottom - (4 * th + 18), right, bottom};
}

int TZurIrovodUdav::DesignHitTest(int X, int Y)
{
    // -1 means no item; 1 to 3 are the text lines and 4 is the close box. Line spacing and panel
    // height repeat the arithmetic of DesignPanelRect and PaintDesignPanel, so the three have to
    // change together.
    if (!IsDesigning() || !ShowDesignHelper()) return -1;
    const DesignMetrics m = designMetrics(Look());
    const int lh = m.th + 2, PH = 4 * m.th + 18;
    const int right = ClientGridWidth(), bottom = ClientGridHeight();
    const int top = bottom - PH;
    const auto inLine = [&](int n) { return top + n * lh + 4 < Y && Y < top + (n + 1) * lh + 4; };
    int hit = -1;
    if (X > right - 16 && top < Y && Y < top + 16) hit = 4;
    // The zone starts at the panel's left edge, so the check box responds as well as its label. A
    // later match overwrites an earlier one.
    if (right - 150 < X && X < right - 132 + m.allowEdit && inLine(1)) hit = 1;
    if (right - 150 < X && X < right - 132 + m.columnNumbers && inLine(2)) hit = 2;
    if (right - 150 < X && X < right - 150 + m.lookText && inLine(3)) hit = 3;
    return hit;
}

bool TZurIrovodUdav::HandleDesignHitTest(int X, int Y)
{
    if (!IsDesigning()) return false;
    const int hit = DesignHitTest(X, Y);
    // The underline follows FDesignHit, so a repaint is needed only when the item under the
    // pointer changes, not on every move. The area is 70 high, the panel's height for a text
    // height of 13.
    if (hit != chrome.FDesignHit) {
        const int right = ClientGridWidth(), bottom = ClientGridHeight();
        InvalidateRect(TRect{right - 150, bottom - 70, right, bottom});
    }
    chrome.FDesignHit = hit;
    return hit >= 1 && hit <= 4;
}

void TZurIrovodUdav::PaintDesignPanel(TCanvas& Canvas)
{
    if (!IsDesigning() || !ShowDesignHelper()) return;
    // Full copies, because the panel also changes colours, which PaintCheckBox does not put back.
    const TFont savedFont = Canvas.Font();
    const TBrush savedBrush = Canvas.Brush();
    const TPen savedPen = Canvas.Pen();
    Canvas.SetFont(designFont());
    const int th = Canvas.TextHeight(QStringLiteral("gh"));
    const TRect r = DesignPanelRect();

    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(clInfoBk);
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Pen().SetWidth(1);
    Canvas.Pen().SetColor(0x808080);
    Canvas.Rectangle(r);
    Canvas.Brush().SetStyle(bsClear);
    Canvas.TextOut(r.Left + 4, r.Top + 4, QStringLiteral("Quick config [v") + GetVersionString() + u']');
    DrawResourceBitmapTransparent(Canvas, clInfoBk, TRect{r.Right - 16, r.Top + 2, r.Right - 2, r.Top + 16},
                                  QStringLiteral("ASGCLOSE"));

    const auto item = [&](int n, const QString& text, int x, int y) {
        // The style is built afresh for each item, so the underline of the hit item does not carry
        // over to the next.
        TFontStyles st;
        if (chrome.FDesignHit == n) st.Include(fsUnderline);
        Canvas.Font().SetStyle(st);
        Canvas.Brush().SetStyle(bsClear);
        Canvas.TextOut(x, y, text);
    };
    // Always in the csWinXP style, whatever the grid's look. IsTriState is false, so the
    // cbUnchecked argument has no effect.
    PaintCheckBox(Canvas, TRect{r.Left + 4, r.Top + th + 4, r.Left + 20, r.Top + th + 20},
                  Options().Contains(goEditing), cbUnchecked, false, csWinXP, false, true);
    item(1, QStringLiteral("Allow edit"), r.Left + 22, r.Top + th + 6);
    PaintCheckBox(Canvas, TRect{r.Left + 4, r.Top + 2 * th + 6, r.Left + 20, r.Top + 2 * th + 22},
                  chrome.FShowColumnNumbers, cbUnchecked, false, csWinXP, false, true);
    item(2, QStringLiteral("Column numbers"), r.Left + 22, r.Top + 2 * th + 8);
    item(3, QStringLiteral("Set look: ") + lookDisplayName(Look()), r.Left + 4, r.Top + 3 * th + 10);

    Canvas.SetFont(savedFont);
    Canvas.Brush().Assign(savedBrush);
    Canvas.Pen().Assign(savedPen);
}

void TZurIrovodUdav::SetShowColumnNumbers(bool Value)
{
    // An unchanged value returns early and causes no repaint.
    if (chrome.FShowColumnNumbers == Value) return;
    chrome.FShowColumnNumbers = Value;
    Invalidate();
}

void TZurIrovodUdav::DesignClick(int X, int Y)
{
    const int hit = DesignHitTest(X, Y);
    switch (hit) {
    case 1: {
        // Works on a copy and hands it back through SetOptions, so the change takes the same path
        // as any other change of options.
        Grids::TGridOptions o = Options();
        if (o.Contains(goEditing)) o.Exclude(goEditing);
        else o.Include(goEditing);
        SetOptions(o);
        break;
    }
    case 2: SetShowColumnNumbers(!chrome.FShowColumnNumbers); break;
    case 3: {
        // Menu order and the look each entry stands for (command n sets the look of ordinal n - 1).
        static const int commands[] = {1, 2, 3, 4, 6, 9, 5, 7, 8};
        const QStringList items{QStringLiteral("Standard"),    QStringLiteral("Soft"),       QStringLiteral("Classic"),
                                QStringLiteral("Qelt"),        QStringLiteral("ListView"),   QStringLiteral("Office 2007"),
                                QStringLiteral("Windows XP"),  QStringLiteral("Windows Vista"),
                                QStringLiteral("Windows 7")};
        // Stays -1 when no entry stands for the current look. The bound 9 must match the length of
        // both lists. For example, entry 5, Office 2007, holds command 9 and so the look of
        // ordinal 8.
        int checked = -1;
        for (int i = 0; i < 9; ++i)
            if (TGridLook(commands[i] - 1) == Look()) checked = i;
        const QPoint at = mapToGlobal(QPoint(X, Y));
        const int chosen = PopupMenuAt(items, checked, at.x(), at.y());
        // A negative result means nothing was chosen and leaves the look as it is.
        if (chosen >= 0) SetLook(TGridLook(commands[chosen] - 1));
        break;
    }
    // Returns at once, so closing the panel skips the resize below, as does a click that hits no
    // item.
    case 4: SetShowDesignHelper(false); return;
    default: return;
    }
    // The form designer notices a change by the form's size.
    if (TForm* f = FindParentForm(this)) {
        // The second call reads the already reduced width, so a form 400 wide goes to 399 and back
        // to 400.
        f->resize(f->width() - 1, f->height());
        f->resize(f->width() + 1, f->height());
    }
}
