/*
 * Builds label, link label, shape and panel controls on Qt widgets through TControlT. The setters
 * hand their values to Qt at once, resizing or repainting where needed. Assigned click handlers
 * run inside platform::Guarded, and painting done here rather than by Qt runs inside
 * platform::GuardedPaint.
 */
#include "platform/StdCtrls.h"

#include "platform/EventGuard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

TLabel::TLabel(QWidget* parent) : TControlT<QLabel>(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const QString& c)
{
    setText(c);
    if (autoSize_) adjustSize();
}

void TLabel::SetAutoSize(bool a)
{
    autoSize_ = a;
    if (a) adjustSize();
}

void TLabel::SetEllipsisPosition(TEllipsisPosition e)
{
    ellipsis_ = e;
    update();
}

QString TLabel::ShownCaption() const
{
    // An auto-sized label grows to its caption, so only a fixed-width one is shortened, to the
    // width inside its margins.
    if (ellipsis_ == epNone || autoSize_) return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void TLabel::paintEvent(QPaintEvent* e)
{
    if (ellipsis_ == epNone || autoSize_) {
        QLabel::paintEvent(e);
        return;
    }
    platform::GuardedPaint(this, [this] {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        p.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, ShownCaption());
    });
}

void TLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // A release outside the label, after dragging off it, is no click. The base class handles the
    // event first, so the handler runs last.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
        platform::Guarded([this] { OnClick(this); });
}

TLinkLabel::TLinkLabel(QWidget* parent) : TControlT<QLabel>(parent)
{
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // QLabel emits linkActivated only while it does not open links itself, and OnLinkClick depends
    // on that signal.
    setOpenExternalLinks(false);
    connect(this, &QLabel::linkActivated, this, [this](const QString& link) {
        if (OnLinkClick) platform::Guarded([&] { OnLinkClick(this, link, sltURL); });
    });
}

void TLinkLabel::SetCaption(const QString& c)
{
    setText(c);
    adjustSize();
}

TShape::TShape(QWidget* parent) : TControlT<QWidget>(parent) { setAttribute(Qt::WA_TransparentForMouseEvents, false); }

void TShape::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [this] {
        QPainter p(this);
        const QRect r = rect();
        if (BrushStyle == bssSolid) p.fillRect(r, platform::ToQColor(BrushColor));
        p.setPen(platform::ToQColor(PenColor));
        // A shape one pixel thick has no interior, so it is filled as a line in the pen colour.
        if (r.height() <= 1 || r.width() <= 1) {
            p.fillRect(r, platform::ToQColor(PenColor));
            return;
        }
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height: a 40x20
        // shape draws 39x19 to keep its right and bottom edges visible.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    });
}

TPanel::TPanel(QWidget* parent) : TControlT<QFrame>(parent)
{
    applyBevels();
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    label_ = new QLabel(this);
    label_->setAlignment(Qt::AlignCenter);
    lay->addWidget(label_);
}

void TPanel::SetBevelOuter(TBevelCut b)
{
    bevelOuter_ = b;
    applyBevels();
}

void TPanel::SetBevelInner(TBevelCut b)
{
    bevelInner_ = b;
    applyBevels();
}

// QFrame draws one bevel; the outer one decides its shadow, the inner one only when the outer is flat.
void TPanel::applyBevels()
{
    const auto drawn = [](TBevelCut b) { return b == bvLowered || b == bvRaised; };
    // A raised outer bevel with a lowered inner one shows raised; with no outer bevel, the lowered
    // inner one shows sunken.
    const TBevelCut shown = drawn(bevelOuter_) ? bevelOuter_ : bevelInner_;
    if (!drawn(shown)) {
        setFrameShape(QFrame::NoFrame);
    } else {
        setFrameShape(QFrame::Panel);
        setFrameShadow(shown == bvLowered ? QFrame::Sunken : QFrame::Raised);
    }
    update();
}

void TPanel::SetCaption(const QString& c)
{
    caption_ = c;
    label_->setText(c);
}
