// The drop-down button inside the edit's right edge: the container and its painted inner button.
#include "controls/dropdown/AdvDropDown.h"
#include "controls/dropdown/AdvDropDown_drag.h"
#include "controls/foundation/AdvObj_button.h"
#include "controls/foundation/AdvStyleIF.h"
#include "controls/foundation/AdvXPVS.h"
#include "platform/EventGuard.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>

#include <algorithm>

TAdvDropDownSpeedButton::TAdvDropDownSpeedButton(TDropDownEditButton* AOwner)
    : TControlT<QWidget>(AOwner), FOwnerButton(AOwner)
{
    setAttribute(Qt::WA_Hover, true);
    setFocusPolicy(Qt::NoFocus);
}

void TAdvDropDownSpeedButton::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [&] {
        TCanvas canvas(this);
        if (FButtonStyle == bsButton) PaintButton(canvas);
        else PaintDropDown(canvas);
    });
}

void TAdvDropDownSpeedButton::PaintDropDown(TCanvas& Canvas)
{
    const TDropDownEditButton* o = FOwnerButton;
    const TAdvCustomDropDown* dd = o ? o->DropDown() : nullptr;
    const TRect r{0, 0, width(), height()};
    if (o && o->ButtonColor() != clNone) {
        // A flat button in the scheme's colours, whatever the style.
        TColor face = o->ButtonColor(), text = o->ButtonTextColor();
        if (Pressed()) {
            face = o->ButtonColorDown();
            text = o->ButtonTextColorDown();
        } else if (FHot) {
            face = o->ButtonColorHot();
            text = o->ButtonTextColorHot();
        }
        Canvas.Brush().SetStyle(bsSolid);
        Canvas.Brush().SetColor(face);
        Canvas.FillRect(r);
        if (dd) {
            Canvas.Pen().SetColor(dd->BorderColor());
            Canvas.MoveTo(0, 0);
            Canvas.LineTo(0, r.Bottom);
        }
        Canvas.Pen().SetColor(text);
        Canvas.Brush().SetColor(text);
        Canvas.Polygon({TPoint{5, 7}, TPoint{11, 7}, TPoint{8, 10}});
        return;
    }
    if (!FGlyph.Empty()) {
        Canvas.Brush().SetStyle(bsSolid);
        Canvas.Brush().SetColor(clBtnFace);
        Canvas.Pen().SetColor(0x808080);
        Canvas.Rectangle(r);
        DrawAutoTransparent(Canvas, 0, 0, FGlyph);
        return;
    }
    // The classic look: enabled while the edit is enabled and not read-only; the speed button's own look
    // (with its caption), a highlight frame over its outer edge, and the arrow at a fixed place (it stays at
    // the left of a wider button).
    if (dd) {
        const bool enabled = dd->isEnabled() && !dd->isReadOnly();
        if (isEnabledTo(parentWidget()) != enabled) setEnabled(enabled);
        Canvas.SetFont(canvasFontOf(dd->font()));
    }
    PaintOwn(Canvas);
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Pen().SetWidth(1);
    Canvas.Pen().SetColor(clBtnFace);
    Canvas.MoveTo(width() - 2, 0);
    Canvas.LineTo(0, 0);
    Canvas.LineTo(0, height() - 1);
    Canvas.Pen().SetColor(clWhite);
    Canvas.MoveTo(width() - 3, 1);
    Canvas.LineTo(1, 1);
    Canvas.LineTo(1, height() - 2);
    Canvas.Pen().SetColor(clBlack);
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(clBlack);
    Canvas.Polygon({TPoint{5, 7}, TPoint{11, 7}, TPoint{8, 10}});
}

void TAdvDropDownSpeedButton::DrawAutoTransparent(TCanvas& Canvas, int X, int Y, const TBitmap& Glyph)
{
    TBitmap b;
    b.Assign(Glyph);
    b.SetTransparentMode(tmAuto);
    b.SetTransparent(true);
    Canvas.Draw(X, Y, b);
}

void TAdvDropDownSpeedButton::PaintFace(TCanvas& Canvas)
{
    TRect face{0, 0, width(), height()};
    DrawFrameControl(Canvas, face, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (Pressed() ? DFCS_PUSHED : 0u));
}

void TAdvDropDownSpeedButton::PaintButton(TCanvas& Canvas)
{
    if (const TAdvCustomDropDown* dd = FOwnerButton ? FOwnerButton->DropDown() : nullptr)
        Canvas.SetFont(canvasFontOf(dd->font()));
    if (FFlat && !(IsComCtl6() && AdvXPVS().ThemeActive())) {
        PaintFlatButton(Canvas);
        return;
    }
    PaintOwn(Canvas);
}

void TAdvDropDownSpeedButton::PaintOwn(TCanvas& Canvas)
{
    // Face, then glyph and caption centred together, the glyph at the left, 4 pixels apart.
    PaintFace(Canvas);
    const TRect client{2, 2, width() - 2, height() - 2};
    const int d = Pressed() ? 1 : 0;
    const TSize text = FCaption.isEmpty() ? TSize{0, 0} : Canvas.TextExtent(FCaption);
    TBitmap glyph;
    if (!FGlyph.Empty()) StateGlyph(glyph);
    const int gw = glyph.Empty() ? 0 : glyph.Width();
    const int spacing = glyph.Empty() || FCaption.isEmpty() ? 0 : 4;
    const int left = client.Left + (client.Width() - (gw + spacing + text.cx)) / 2;
    if (!glyph.Empty()) {
        const int x = left + d, y = client.Top + (client.Height() - glyph.Height() + 1) / 2 + d;
        if (glyph.Transparent()) Canvas.Draw(x, y, glyph);
        else DrawAutoTransparent(Canvas, x, y, glyph);
    }
    if (!FCaption.isEmpty()) {
        Canvas.Brush().SetStyle(bsClear);
        const int x = left + gw + spacing + d, y = client.Top + (client.Height() - text.cy + 1) / 2 + d;
        if (isEnabled()) {
            Canvas.TextOut(x, y, FCaption);
        } else {
            const TColor colour = Canvas.Font().Color();
            Canvas.Font().SetColor(clBtnHighlight);
            Canvas.TextOut(x + 1, y + 1, FCaption);
            Canvas.Font().SetColor(clBtnShadow);
            Canvas.TextOut(x, y, FCaption);
            Canvas.Font().SetColor(colour);
        }
    }
}

void TAdvDropDownSpeedButton::StateGlyph(TBitmap& Out) const
{
    // The glyph holds NumGlyphs images side by side: up, disabled, down.
    const int n = std::clamp(FNumGlyphs, 1, 4);
    const int w = FGlyph.Width() / n, h = FGlyph.Height();
    if (w <= 0) return;
    int index = 0;
    if (!isEnabled() && n >= 2) index = 1;
    else if (Pressed() && n >= 3) index = 2;
    Out.LoadFromImage(FGlyph.Image().copy(index * w, 0, w, h).convertToFormat(QImage::Format_RGB32));
    if (isEnabled() || n >= 2) return;
    // Without an image of its own the disabled glyph is embossed: its shape in the highlight colour one pixel
    // down and right, under the same shape in the shadow colour.
    const TColor key = Out.Pixel(0, h - 1);
    TBitmap grey;
    grey.SetSize(w + 1, h + 1);
    grey.Canvas().Brush().SetStyle(bsSolid);
    grey.Canvas().Brush().SetColor(0xFF00FF);
    grey.Canvas().FillRect(TRect{0, 0, w + 1, h + 1});
    for (const TColor c : {clBtnHighlight, clBtnShadow}) {
        const int o = c == clBtnHighlight ? 1 : 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (Out.Pixel(x, y) != key) grey.Canvas().SetPixels(x + o, y + o, c);
    }
    grey.SetTransparentColor(0xFF00FF);
    grey.SetTransparent(true);
    Out.Assign(grey);
}

void TAdvDropDownSpeedButton::PaintFlatButton(TCanvas& Canvas)
{
    const int w = width(), h = height();
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(clBtnFace);
    Canvas.FillRect(TRect{0, 0, w, h});
    const bool down = Pressed();
    TRect edge{0, 0, w + 1, h + 1};
    DrawEdge(Canvas, edge, FEtched ? EDGE_ETCHED : EDGE_RAISED, BF_RECT | (down ? BF_FLAT : 0u));
    const int d = down ? 1 : 0;
    if (!FGlyph.Empty()) DrawGlyphTransparent(Canvas, FGlyph, clBtnFace, TRect{3 + d, 3 + d, w - 3 + d, h - 3 + d});
    if (!FCaption.isEmpty()) {
        TRect t{3 + d, 1 + d, w - 3 + d, h - 1 + d};
        Canvas.Brush().SetStyle(bsClear);
        Canvas.DrawText(FCaption, t, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    }
}

void TAdvDropDownSpeedButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        FHeld = true;
        FDown = true;
        FPressPos = e->position().toPoint();
        update();
    }
}

void TAdvDropDownSpeedButton::mouseMoveEvent(QMouseEvent* e)
{
    // A held press shows pressed only while the pointer is over the button.
    if (!FHeld) return;
    if (FOwnerButton && FOwnerButton->DragMode() == dmAutomatic &&
        (e->position().toPoint() - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // The drag takes the press: its release does not click.
        FHeld = false;
        FDown = false;
        update();
        platform::Guarded([&] { FOwnerButton->AutoDrag(); });
        return;
    }
    const bool over = rect().contains(e->position().toPoint());
    if (over == FDown) return;
    FDown = over;
    update();
}

void TAdvDropDownSpeedButton::mouseReleaseEvent(QMouseEvent* e)
{
    // Only the left release ends the held press: another button pressed and released meanwhile does not.
    const bool left = e->button() == Qt::LeftButton;
    const bool wasHeld = FHeld;
    if (left) {
        FHeld = false;
        FDown = false;
        update();
    }
    // The drop-down opens on the release of a press that began on the button, wherever it is released.
    if ((wasHeld || !left) && OnMouseUp) {
        const QPoint p = e->position().toPoint();
        platform::Guarded([&] { OnMouseUp(this, e->button(), p.x(), p.y()); });
    }
}

void TAdvDropDownSpeedButton::enterEvent(QEnterEvent* e)
{
    QWidget::enterEvent(e);
    FHot = true;
    update();
}

void TAdvDropDownSpeedButton::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    FHot = false;
    update();
}

// ---- Container ----

TDropDownEditButton::TDropDownEditButton(TAdvCustomDropDown* AOwner)
    : TControlT<QWidget>(AOwner), OnDragDrop(FExtras->OnDragDrop), OnEndDrag(FExtras->OnEndDrag), FDropDown(AOwner)
{
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    // The drag events carry the edit's drag state (the same three values) and the container as sender; a
    // refused drag stays refused here and is not handed on to the edit beneath.
    FExtras->RefusedDragStays = true;
    FExtras->OnDragOver = [this](TObject*, TObject* Source, int X, int Y, TDragState State, bool& Accept) {
        if (!OnDragOver) {
            Accept = false;
            return;
        }
        OnDragOver(this, Source, X, Y, static_cast<std::uint8_t>(State), Accept);
    };
    FExtras->OnStartDrag = [this](TObject*, TObject*& DragObject) {
        if (OnStartDrag) OnStartDrag(this, DragObject);
    };
    CreateButton();
    FButton->SetButtonStyle(bsDropDown);
    resize(16, 25);
}

void TDropDownEditButton::CreateButton()
{
    FButton = new TAdvDropDownSpeedButton(this);
    FButton->OnMouseUp = [this](TObject* Sender, Qt::MouseButton Button, int, int) { HandleButtonMouseUp(Sender, Button); };
}

void TDropDownEditButton::AdjustWinSize(int& W, int& H)
{
    if (!FButton) return;
    W = FBWidth;
    FButton->setGeometry(0, 0, W, H);
}

void TDropDownEditButton::HandleButtonMouseUp(TObject* Sender, Qt::MouseButton Button)
{
    if (Button == Qt::LeftButton && OnClick && Sender == FButton) OnClick(this);
}

void TDropDownEditButton::SetButtonWidth(int Value)
{
    FBWidth = Value;
    resize(FBWidth, height());
}

void TDropDownEditButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    AdjustWinSize(AWidth, AHeight);
    setGeometry(ALeft, ATop, AWidth, AHeight);
    // An aligned container keeps its aligned place whatever bounds it is given.
    if (Align() != alNone && Align() != alCustom) SetAlign(Align());
}

void TDropDownEditButton::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    int w = width(), h = height();
    AdjustWinSize(w, h);
    if (w != width() || h != height()) resize(w, h);
}

void TDropDownEditButton::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    if (OnEnter) platform::Guarded([&] { OnEnter(this); });
}

void TDropDownEditButton::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    if (OnExit) platform::Guarded([&] { OnExit(this); });
}

void TDropDownEditButton::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // The inner button follows again, also after a read-only paint disabled it.
    if (e->type() == QEvent::EnabledChange) {
        FButton->setEnabled(isEnabled());
        FButton->update();
    }
}

void TDropDownEditButton::SetPopupMenu(QMenu* Value) { FPopupMenu = Value; }

void TDropDownEditButton::SetParentCtl3D(bool Value)
{
    FParentCtl3D = Value;
    if (Value) FCtl3D = true;  // the edit has the 3-D look
}

void TDropDownEditButton::SetCtl3D(bool Value)
{
    FCtl3D = Value;
    FParentCtl3D = false;
}

void TDropDownEditButton::contextMenuEvent(QContextMenuEvent* e)
{
    // Its own menu, or none: never the edit's.
    e->accept();
    if (FPopupMenu) FPopupMenu->popup(e->globalPos());
}

void TDropDownEditButton::AutoDrag() { FExtras->BeginDrag(); }
