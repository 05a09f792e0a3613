// The painted speed button: press, hover and repeat tracking, and the plain face with glyph and caption.
#include "controls/grid_edit/AsgSpeedButton.h"

#include "controls/foundation/LbButtons.h"
#include "platform/EventGuard.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

// Tracks the mouse over a small button and paints it. The setters store a value and ask for a
// repaint; paintEvent then builds a canvas and hands it to Paint, which derived buttons can
// replace with their own look. FPressed links the mouse and the timer: a left press sets it, the
// release clears it, and repeatTick clicks only while it holds. OnClick therefore comes both from
// the timer and from a release over the button.
PaintedSpeedButton::PaintedSpeedButton(QWidget* AOwner) : QWidget(AOwner)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_Hover, true);
}

PaintedSpeedButton::~PaintedSpeedButton() = default;

void PaintedSpeedButton::SetFlat(bool Value)
{
    FFlat = Value;
    update();
}

void PaintedSpeedButton::SetIsWinXP(bool Value)
{
    FIsWinXP = Value;
    update();
}

void PaintedSpeedButton::SetTransparent(bool Value)
{
    FTransparent = Value;
    update();
}

void PaintedSpeedButton::SetCaption(const QString& Value)
{
    FCaption = Value;
    update();
}

void PaintedSpeedButton::SetGlyph(const TBitmap* Value)
{
    if (Value) FGlyph.Assign(*Value);
    else FGlyph.Clear();
    update();
}

void PaintedSpeedButton::SetNumGlyphs(int Value)
{
    // At least 1, since PaintGlyphAndCaption divides the strip's width by it.
    FNumGlyphs = std::max(1, Value);
    update();
}

void PaintedSpeedButton::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [&] {
        TCanvas canvas(this);
        // The editor's font (a child widget takes its parent's).
        TFont f;
        f.SetName(font().family());
        // Qt gives -1 as the pixel size of a font sized in points; the canvas font then keeps its
        // own default height.
        if (font().pixelSize() > 0) f.SetHeight(-font().pixelSize());
        canvas.SetFont(f);
        Paint(canvas);
    });
}

void PaintedSpeedButton::Paint(TCanvas& Canvas)
{
    TRect r{0, 0, width(), height()};
    PaintPlainFace(Canvas, r);
    PaintGlyphAndCaption(Canvas, r);
}

void PaintedSpeedButton::PaintPlainFace(TCanvas& Canvas, TRect& R)
{
    if (!FTransparent) {
        Canvas.Brush().SetStyle(bsSolid);
        Canvas.Brush().SetColor(clBtnFace);
        Canvas.FillRect(R);
    }
    if (!FFlat) {
        // DFCS_ADJUSTRECT shrinks R to the inside of the frame, which is where the glyph is then
        // centred.
        DrawFrameControl(Canvas, R, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (FPressed ? DFCS_PUSHED : 0));
        return;
    }
    if (FPressed || FHot) DrawEdge(Canvas, R, FPressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_SOFT);
    // Inset by one also while no edge is drawn, so the glyph stays put when the mouse enters.
    R = TRect{R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
}

void PaintedSpeedButton::PaintGlyphAndCaption(TCanvas& Canvas, const TRect& R)
{
    const int d = FPressed ? 1 : 0;
    if (!FGlyph.Empty()) {
        const int cw = FGlyph.Width() / FNumGlyphs;
        // Disabled is the second image, pressed the third, when the strip has them.
        int index = 0;
        if (!isEnabled() && FNumGlyphs > 1) index = 1;
        else if (FPressed && FNumGlyphs > 2) index = 2;
        const int x = R.Left + (R.Width() - cw) / 2 + d;
        const int y = R.Top + (R.Height() - FGlyph.Height()) / 2 + d;
        DrawGlyphCell(Canvas, FGlyph, x, y, index * cw, cw, FGlyph.Height());
    }
    if (!FCaption.isEmpty()) {
        TRect t{R.Left + d, R.Top + d, R.Right + d, R.Bottom + d};
        Canvas.Brush().SetStyle(bsClear);
        Canvas.Font().SetColor(clBlack);
        Canvas.DrawText(FCaption, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void PaintedSpeedButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !isEnabled()) return;
    FPressed = true;
    update();
    if (OnMouseDown) platform::Guarded([this] { OnMouseDown(); });
    if (FAllowTimer) {
        if (!FRepeatTimer) {
            FRepeatTimer = new QTimer(this);
            connect(FRepeatTimer, &QTimer::timeout, this, [this] { platform::Guarded([this] { repeatTick(); }); });
        }
        // Back to 400 ms for each new press, as an earlier hold may have left the interval at 100.
        FRepeatTimer->start(400);
    }
}

void PaintedSpeedButton::repeatTick()
{
    // Held for 750 ms, the button clicks at about 400, 500, 600 and 700 ms, and once more if
    // released over itself.
    FRepeatTimer->setInterval(100);
    if (!FPressed) return;
    try {
        if (OnClick) OnClick();
    } catch (...) {
        // A click that fails ends the repeat, or it could fail again every 100 ms until the
        // release.
        FRepeatTimer->stop();
        throw;
    }
}

void PaintedSpeedButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !FPressed) return;
    FPressed = false;
    if (FRepeatTimer) FRepeatTimer->stop();
    update();
    const bool over = rect().contains(e->position().toPoint());
    // OnMouseUp may destroy the button, so the position is taken first and the click needs self
    // still alive.
    QPointer<PaintedSpeedButton> self(this);
    if (OnMouseUp) platform::Guarded([this] { OnMouseUp(); });
    if (self && over && OnClick) platform::Guarded([this] { OnClick(); });
}

void PaintedSpeedButton::enterEvent(QEnterEvent* e)
{
    QWidget::enterEvent(e);
    FHot = true;
    update();
}

void PaintedSpeedButton::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    FHot = false;
    update();
}
