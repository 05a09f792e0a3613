// A click-through layer over the whole of a control, above its children: it paints what the platform would
// draw over the control's own children or in its non-client area (frames, borders, sizing lines).
#pragma once

#include <QWidget>

#include <functional>

class TCanvas;

namespace platform {

class TPaintOverlay : public QWidget {
public:
    // Covers Host from now on (following its size) and paints through Paint on every paint of its own.
    TPaintOverlay(QWidget* Host, const QString& Name, std::function<void(TCanvas&)> Paint);

protected:
    bool eventFilter(QObject* Watched, QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* host_;
    std::function<void(TCanvas&)> paint_;
};

}  // namespace platform
