/*
 * Keeps one picture and paints it centred in the widget, scaled as Stretch and Proportional ask;
 * releasing the left button inside the bounds counts as a click.
 */
#include "platform/ImageCtrls.h"

#include "platform/EventGuard.h"

#include <QMouseEvent>
#include <QPainter>

TImage::TImage(QWidget* parent) : TControlT<QWidget>(parent) {}

bool TImage::LoadFromFile(const QString& path, const platform::PictureLimits& limits)
{
    SetPicture(platform::LoadPictureFromFile(path, nullptr, limits));
    return !image_.isNull();
}

void TImage::SetPicture(const QImage& image)
{
    image_ = image;
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [this] {
        if (image_.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QRect target(QPoint(0, 0), image_.size());
        if (Stretch) {
            QSize s = image_.size();
            // A 400 x 200 picture in a 100 x 100 control becomes 100 x 50 with Proportional and
            // 100 x 100 without.
            s.scale(size(), Proportional ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
            target = QRect(QPoint(0, 0), s);
        }
        target.moveCenter(rect().center());
        p.drawImage(target, image_);
    });
}

void TImage::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    // Qt sends the release here even when the pointer has left the widget, so the bounds are
    // tested.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
        platform::Guarded([this] { OnClick(this); });
}
