// Shared by the tests of what a write repaints: the region a widget is asked to paint.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Collects the regions of the paint events a widget receives.
class PaintRegionRecorder : public QObject {
public:
    explicit PaintRegionRecorder(QWidget* w) : w_(w) { w->installEventFilter(this); }
    ~PaintRegionRecorder() override
    {
        if (w_) w_->removeEventFilter(this);
    }
    // Shows the widget, waits until it is on screen and lets its first paints pass.
    bool ShowAndSettle()
    {
        w_->show();
        if (!QTest::qWaitForWindowExposed(w_)) return false;
        Flush();
        return true;
    }
    // Delivers the pending paints and returns what was painted since the last call.
    QRegion Flush()
    {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        const QRegion r = region_;
        region_ = QRegion();
        return r;
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == w_ && e->type() == QEvent::Paint) region_ += static_cast<QPaintEvent*>(e)->region();
        return false;
    }

private:
    QPointer<QWidget> w_;
    QRegion region_;
};

}  // namespace testsupport
