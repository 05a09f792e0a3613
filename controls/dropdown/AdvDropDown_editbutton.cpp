// The drop-down button inside the edit's right edge: the container and its painted inner button.
#include "controls/dropdown/AdvDropDown.h"
#include "controls/foundation/AdvStyleIF.h"
#include "controls/foundation/AdvXPVS.h"
#include "platform/EventGuard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

TAdvDropDownSpeedButton::TAdvDropDownSpeedButton(TDropDownEditButton* AOwner)
    : TControlT<QWidget>(AOwner), FOwnerButton(AOwner)
{
    setAttribute(Qt::WA_Hover, true);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);  // not the edit's menu either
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
        if (face != clNone) {
            Canvas.Brush().SetColor(face);
            Canvas.FillRect(r);
        }
        if (dd && dd->BorderColor() != clNone) {
            Canvas.Pen().SetColor(dd->BorderColor());
            Canvas.MoveTo(0, 0);
            Canvas.LineTo(0, r.Bottom);
        }
        const TColor arrow = text == clNone ? clBlack : text;
        Canvas.Pen().SetColor(arrow);
        Canvas.Brush().SetColor(arrow);
        Canvas.Polygon({TPoint{5, 7}, TPoint{11, 7}, TPoint{8, 10}});
        return;
    }
    if (!FGlyph.Empty()) {
        Canvas.Brush().SetColor(clBtnFace);
        Canvas.Pen().SetColor(0x808080);
        Canvas.Rectangle(r);
        Canvas.Draw(0, 0, FGlyph);
        return;
    }
    const bool enabled = dd ? dd->isEnabled() && !dd->isReadOnly() : isEnabled();
    // The platform's combo-box arrow through the widget style.
    Canvas.PaintWithQt([&](QPainter& p) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = rect();
        opt.state = QStyle::State_None;
        if (enabled) opt.state |= QStyle::State_Enabled;
        if (Pressed()) opt.state |= QStyle::State_Sunken;
        else opt.state |= QStyle::State_Raised;
        if (FHot && enabled) opt.state |= QStyle::State_MouseOver;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &p, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = rect().adjusted(3, 3, -3, -3);
        arrow.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
    });
}

void TAdvDropDownSpeedButton::PaintButton(TCanvas& Canvas)
{
    if (FFlat && !(IsComCtl6() && AdvXPVS().ThemeActive())) {
        PaintFlatButton(Canvas);
        return;
    }
    const bool enabled = isEnabled();
    Canvas.PaintWithQt([&](QPainter& p) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = rect();
        opt.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
        opt.state |= Pressed() ? QStyle::State_Sunken : QStyle::State_Raised;
        if (FHot && enabled) opt.state |= QStyle::State_MouseOver;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &p, this);
    });
    int textLeft = 3;
    if (!FGlyph.Empty()) {
        const int d = Pressed() ? 1 : 0;
        const int x = FCaption.isEmpty() ? std::max(2, (width() - FGlyph.Width()) / 2) : 4;
        Canvas.Draw(x + d, std::max(2, (height() - FGlyph.Height()) / 2) + d, FGlyph);
        textLeft = x + FGlyph.Width() + 2;
    }
    if (!FCaption.isEmpty()) {
        const int d = Pressed() ? 1 : 0;
        TRect t{textLeft + d, 1 + d, width() - 3 + d, height() - 1 + d};
        Canvas.Brush().SetStyle(bsClear);
        Canvas.DrawText(FCaption, t, (FGlyph.Empty() ? DT_CENTER : DT_LEFT) | DT_SINGLELINE | DT_VCENTER);
    }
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
        FDown = true;
        update();
    }
}

void TAdvDropDownSpeedButton::mouseReleaseEvent(QMouseEvent* e)
{
    const bool wasDown = FDown;
    FDown = false;
    update();
    // The drop-down opens on the release of a press that began on the button, wherever it is released.
    if (wasDown && OnMouseUp) {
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

TDropDownEditButton::TDropDownEditButton(TAdvCustomDropDown* AOwner) : TControlT<QWidget>(AOwner), FDropDown(AOwner)
{
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    FButton = new TAdvDropDownSpeedButton(this);
    FButton->SetButtonStyle(bsDropDown);
    FButton->OnMouseUp = [this](TObject* Sender, Qt::MouseButton Button, int, int) { HandleButtonMouseUp(Sender, Button); };
    resize(16, 25);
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

void TDropDownEditButton::SetBounds(int ALeft, int ATop, int, int AHeight) { setGeometry(ALeft, ATop, FBWidth, AHeight); }

void TDropDownEditButton::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (width() != FBWidth) resize(FBWidth, height());
    FButton->setGeometry(0, 0, FBWidth, height());
}

void TDropDownEditButton::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) FButton->update();
}
