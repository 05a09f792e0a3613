// A picture control: shows one picture, scaled into its bounds, and reports clicks.
#pragma once

#include "platform/Controls.h"
#include "platform/Pictures.h"

#include <QImage>
#include <QWidget>

class TImage : public TControlT<QWidget> {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    // Loads a picture file (BMP, PNG, ...); false, leaving the control empty, when it cannot be read.
    bool LoadFromFile(const QString& path, const platform::PictureLimits& limits = {});
    void SetPicture(const QImage& image);
    void Clear() { SetPicture(QImage()); }
    bool Empty() const { return image_.isNull(); }
    const QImage& Picture() const { return image_; }

    // Stretch fills the bounds; with Proportional the picture keeps its shape and is centred.
    bool Stretch = true;
    bool Proportional = true;

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QImage image_;
};
