// Timers.
#pragma once

#include "platform/Types.h"

#include <QObject>
#include <QTimer>

class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* owner = nullptr);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    int Interval() const { return interval_; }
    void SetInterval(int ms);

    TNotifyEvent OnTimer;
    // Runs the handler now, as if the interval had passed (tests use it).
    void Fire();

private:
    void restart();
    QTimer timer_;
    bool enabled_ = true;
    int interval_ = 1000;
};
